#pragma once
// The program's entry: the subcommand its command line names, or a run.

namespace fm {

// The program entry, argv included; returns the exit status.
int principal(int argc, const char* const* argv);

}  // namespace fm
