#pragma once
// SIGINT, SIGTERM and SIGHUP during a run: the first one ends the run at the
// next keyboard poll, its outputs still written; a second one, or one
// that comes once the outputs are written, ends the program at once, without
// leaving a temporary file. The status is 128 + the signal either way.
// SIGPIPE, a reader of an output that went away, ends the run the same way
// (status 141), the other outputs still written; it never ends the program
// at once.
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

}  // namespace fm
