/*
 * Hands the command line to principal, whose result becomes the exit status.
 */
#include "program/commandes/principal.hpp"

int main(int argc, char** argv) { return fm::principal(argc, argv); }
