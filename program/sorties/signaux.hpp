#pragma once
// SIGINT, SIGTERM and SIGHUP during a run: the first one ends the run at the
// next keyboard poll, its outputs still written; a second one, or one
// that comes once the outputs are written, ends the program at once, without
// leaving a temporary file. The status is 128 + the signal either way.
// SIGPIPE, a reader of an output that went away, ends the run the same way
// (status 141), the other outputs still written; it never ends the program
// at once.
#include <string>
#include <vector>

namespace fm {

// From the start of the run; a signal that was ignored stays ignored.
void armer_signaux();
// The outputs are written: nothing is lost by ending at once.
void travail_sauve();
// A write of an output failed with EPIPE (its reader went away, SIGPIPE
// being ignored): the run ends at its next poll as on SIGPIPE.
void lecteur_parti();
// Back to the handlers there were before armer_signaux.
void desarmer_signaux();

// The outputs the run will write at its end ("--dump d.tsv"), so that a
// second signal that ends the program before they are written says which
// were not; each said written (or failed, which it said) once it is.
void sorties_a_ecrire(const std::vector<std::string>& sorties);
void sortie_ecrite(const char* option);

}  // namespace fm
