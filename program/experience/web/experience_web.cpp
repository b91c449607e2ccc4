// The experiment in the WebAssembly build, which cannot start processes: it
// is refused with the reason.
#include <cstdio>

#include "program/experience/experience.hpp"

namespace fm {

std::string nom_programme = "fourmiliere";

int executer_experience(const OptionsExperience&) {
    std::fputs("fourmiliere: this build of the program runs no experiment (it cannot start processes)\n",
               stderr);
    return 1;
}

int executer_plan(const std::string&, int, const char* const*) {
    std::fputs("fourmiliere: this build of the program runs no experiment (it cannot start processes)\n", stderr);
    return 1;
}

}  // namespace fm
