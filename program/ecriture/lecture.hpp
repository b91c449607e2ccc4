#pragma once
// The one way the program reads a file it is given (a table, a world, a
// replay): a regular file or a named pipe, nothing else; never more than the
// bound of what it may hold, so that a wrong name cannot fill the memory.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "program/ecriture/ecriture.hpp"

namespace fm {

// The seconds a named pipe is waited for, its reader for an output, its
// writer for an input: FOURMILIERE_PIPE_TIMEOUT, 30 when it is not set.
std::int64_t delai_tubes();

// The milliseconds the window holds the number taken before the world:
// FOURMILIERE_HOLD_MS (0 to 1000), a knob of the window tests; none when it
// is not set.
std::optional<std::int64_t> tenue_demandee();

// Why FOURMILIERE_PIPE_TIMEOUT or FOURMILIERE_GNUPLOT_TIMEOUT holds no
// number of seconds (1 to 1000000), or FOURMILIERE_HOLD_MS no number of
// milliseconds (0 to 1000), in one line; empty when all are sound or not set.
std::string defaut_environnement();

// An input opened for reading ("-": the standard input when `tiret` says
// so, otherwise a file of that name): a regular file, or
// a named pipe once its writer came (waited for as long as delai_tubes(),
// less once a signal asked the program to end). -1 with the line that says
// why (a folder, a device, no writer, the system's reason) in `erreur`.
int ouvrir_entree(const std::string& chemin, std::string& erreur, bool tiret = false);

// The bytes of an open input, read as a stream, at most `maximum` of them;
// past that, or on a read error, the stream ends, and `defaut` says why.
class FluxEntree : public std::streambuf {
public:
    FluxEntree(int fd, std::size_t maximum) : fd_(fd), reste_(maximum) {}
    FluxEntree(const FluxEntree&) = delete;
    FluxEntree& operator=(const FluxEntree&) = delete;
    // The system's error of a read that failed (0: none).
    int erreur() const { return erreur_; }
    // Whether there was more than `maximum` to read.
    bool trop_long() const { return trop_long_; }

protected:
    int_type underflow() override;

private:
    int fd_;
    std::size_t reste_;
    int erreur_ = 0;
    bool trop_long_ = false;
    char tampon_[1 << 16];
};

// The whole of the input `chemin` (see ouvrir_entree), at most `maximum`
// bytes: nothing, with one line naming the file and the reason, when it
// cannot be read or holds more (`sorte` names what it was to be: "a table").
std::optional<std::string> lire_entree(const std::string& chemin, std::size_t maximum, const std::string& sorte,
                                       std::string& erreur, bool tiret = false);

// An output of a command that is the file of one of its inputs (the same
// file, whatever the names; "-" the standard output and input): the line
// that says so, empty when none is.
std::string sortie_sur_entree(const std::vector<SortieDemandee>& sorties, const std::vector<SortieDemandee>& entrees);

// What a message calls an input: "the standard input" for "-" when `tiret`.
std::string nom_entree(const std::string& chemin, bool tiret = false);

}  // namespace fm
