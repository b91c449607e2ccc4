#pragma once
// The link of the page's run: the keys of the run as a script, the address's
// and those typed on the page, each where it reached the colony, so that the
// link replays the run. Plain C++: the page shows what this gives.
#include <cstdint>
#include <vector>

#include "display/sans_affichage.hpp"
#include "platform/affichage.hpp"

namespace fm {

class LienCourse {
public:
    // `script`: the address's keys.
    explicit LienCourse(std::vector<ToucheScript> script);

    // Key `code` handed on to the colony now, `f` the facts of the run,
    // `case_attendue` the slot a step-mode wait holds up (0: none): it is
    // written where it would have to wait in a script to reach the colony at
    // the same point.
    void noter(int code, const FaitsCourse& f, int case_attendue);

    // Both scripts in one, in the order of the polls, for a run of
    // `nombre_fourmis` ants.
    std::vector<ToucheScript> touches(std::int64_t nombre_fourmis) const;

    // False once a key no script can hold was typed.
    bool complet() const { return complet_; }

private:
    std::vector<ToucheScript> script_;
    std::vector<ToucheScript> tapees_;
    bool complet_ = true;
};

}  // namespace fm
