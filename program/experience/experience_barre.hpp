#pragma once
// What a sweep shows and hears while it runs: the signals that stop it, and
// the bar on the terminal.
#include <csignal>
#include <cstddef>

namespace fm {

// The signal that asked the sweep to stop, 0 for none.
extern volatile std::sig_atomic_t signal_balayage;

// The signals that stop a sweep (INT, TERM, HUP), caught for as long as it
// lives; noted for the program's waits too (a named pipe's reader, gnuplot),
// which end on the first one.
class Signaux {
public:
    Signaux();
    ~Signaux();
    Signaux(const Signaux&) = delete;
    Signaux& operator=(const Signaux&) = delete;

private:
    static constexpr int signaux_[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction avant_[3] {};
};

// The bar on the terminal: runs done, runs a second, time left; one line
// redrawn in place.
void barre(std::size_t faites, std::size_t total, std::size_t nouvelles, std::size_t a_faire, double secondes);

}  // namespace fm
