#pragma once
// The runs of an experiment: the lists of numbers of ants and of seeds, the
// runs they make in their fixed order, the parts of a sweep spread over
// machines, and each run as the command that makes it alone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script_touches.hpp"

namespace fm {

// "25,100,250-999:250": whole numbers, ranges A-B and ranges with a step
// A-B:S, separated by commas, each within min ... max. The values come out
// sorted, each once. Nothing on error, with the line that says why (`nom` is
// the option named in it). A pure function of its text.
std::optional<std::vector<std::int64_t>> lire_liste(std::string_view texte, std::int64_t min,
                                                    std::int64_t max, const std::string& nom,
                                                    std::string& erreur);

// "I/N", 1 <= I <= N.
struct Part {
    std::int64_t numero = 1;
    std::int64_t nombre = 1;
};
std::optional<Part> lire_part(std::string_view texte, std::string& erreur);

// One run of a sweep: what makes it, all of it.
struct Course {
    int fourmis = 0;
    unsigned int graine = 0;
    std::int64_t cycles = 0;
    std::vector<ToucheScript> touches;
};

// The most runs one sweep may hold.
constexpr std::size_t COURSES_MAX = 1'000'000;

// The runs of a sweep without holding them: every number of ants with every
// seed, ants first then seed, in increasing order; of these, only the part
// asked for (run k, from 0, is in part k mod N + 1). Counted at once, each
// made when it is needed, so that a sweep holds its lists and its key script
// once whatever its size.
struct Plan {
    std::vector<std::int64_t> fourmis, graines;  // sorted, each once
    std::int64_t cycles = 0;
    std::vector<ToucheScript> touches;
    Part part;

    // The runs of the part.
    std::size_t taille() const;
    // Run j of the part, from 0.
    Course course(std::size_t j) const;
    // Where the run of `f` ants, seed `g` is in the part (the cycles and keys
    // being the plan's); nothing when it is not one of its runs.
    std::optional<std::size_t> indice(std::int64_t f, std::int64_t g) const;
};

// All the runs of the plan, in their order.
std::vector<Course> plan(const std::vector<std::int64_t>& fourmis, const std::vector<std::int64_t>& graines,
                         std::int64_t cycles, const std::vector<ToucheScript>& touches, Part part);

// The key script written back, the same whatever way it was typed.
std::string texte_script(const std::vector<ToucheScript>& touches);

// One argument for a POSIX shell: as it is when it holds only safe
// characters, in single quotes otherwise.
std::string pour_le_shell(const std::string& argument);

// The name of a run's files: "ants25_seed7" and the extension.
std::string nom_course(const Course& c, const char* extension);

// The run as one command line of the program alone: `programme --headless
// --ants A --seed S --cycles C [--keys K] [--snapshot F] [--stats F] --result -`,
// every argument quoted for the shell. The snapshot goes to
// `instantanes`/name.png and the statistics to `statistiques`/name.csv when
// those folders are not empty.
std::string commande_course(const std::string& programme, const Course& c, const std::string& instantanes,
                            const std::string& statistiques);

}  // namespace fm
