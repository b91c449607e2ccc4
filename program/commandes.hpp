#pragma once
// The subcommands that run no colony: `fourmiliere summary`.
namespace fm {

// `fourmiliere summary TABLE.csv ... [--out FILE]`: the summary of tables an
// experiment made (its parts, merged or not); argv[0] is "summary".
int executer_resume(int argc, const char* const* argv);

}  // namespace fm
