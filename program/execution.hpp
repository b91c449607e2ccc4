#pragma once
#include "program/options.hpp"

namespace fm {

// One run of the program as the options say; returns the exit status.
int executer(const Options& options);

// The program entry, argv included; returns the exit status.
int principal(int argc, const char* const* argv);

}  // namespace fm
