// The Node build's terminal test: Emscripten's own isatty takes its standard
// streams for terminals, so a run whose error stream goes to a file or a pipe
// would show its progress there. Node knows what the process's streams are.
#include <emscripten.h>

EM_JS(int, terminal_node, (int fd), { return require('tty').isatty(fd) ? 1 : 0; });

extern "C" int isatty(int fd) { return terminal_node(fd); }
