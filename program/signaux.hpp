#pragma once
// SIGINT, SIGTERM and SIGHUP during a run: the first one ends the run at the
// next keyboard poll, its outputs still written; a second one, or one
// that comes once the outputs are written, ends the program at once, without
// leaving a temporary file. The status is 128 + the signal either way.
namespace fm {

// From the start of the run; a signal that was ignored stays ignored.
void armer_signaux();
// The outputs are written: nothing is lost by ending at once.
void travail_sauve();
// Back to the handlers there were before armer_signaux.
void desarmer_signaux();

}  // namespace fm
