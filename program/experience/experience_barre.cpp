/*
 * Catches the signals that stop a sweep and draws its progress line on stderr. Building a Signaux
 * puts one handler on the three signals and keeps the actions found there, which its destructor
 * puts back. In between, the handler does no more than store the signal's number in two globals,
 * and barre only formats the counts it is given.
 */
#include "program/experience/experience_barre.hpp"

#include <cstdio>
#include <iterator>
#include <string>

#include "platform/plateforme.hpp"

namespace fm {

volatile std::sig_atomic_t signal_balayage = 0;

namespace {

// Noted for the program's waits too (a named pipe's reader, gnuplot), which
// end on the first signal.
extern "C" void noter_signal(int s) {
    // The latest signal overwrites this one, while signal_recu keeps the first.
    signal_balayage = s;
    if (signal_recu == 0) signal_recu = s;
}

std::string duree(double s) {
    // Rounded before the unit is chosen, so 59.6 s prints 1m00s and not 60s.
    const long t = static_cast<long>(s + 0.5);
    char b[32];
    if (t >= 3600) std::snprintf(b, sizeof b, "%ldh%02ldm", t / 3600, t / 60 % 60);
    else if (t >= 60) std::snprintf(b, sizeof b, "%ldm%02lds", t / 60, t % 60);
    else std::snprintf(b, sizeof b, "%lds", t);
    return b;
}

}  // namespace

Signaux::Signaux() {
    struct sigaction a {};
    a.sa_handler = noter_signal;
    sigemptyset(&a.sa_mask);
    // Writes go on through a signal; the wait for the workers does not.
    a.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(signaux_); ++i) sigaction(signaux_[i], &a, &avant_[i]);
}

Signaux::~Signaux() {
    for (std::size_t i = 0; i < std::size(signaux_); ++i) sigaction(signaux_[i], &avant_[i], nullptr);
}

void barre(std::size_t faites, std::size_t total, std::size_t nouvelles, std::size_t a_faire, double secondes) {
    constexpr int LARGEUR_BARRE = 30;
    const int plein = total ? static_cast<int>(LARGEUR_BARRE * faites / total) : LARGEUR_BARRE;
    // Only the new runs count: 20 of them in 10 s make 2 runs/s, and with a_faire at 100 the 80
    // left take 40 s.
    const double rythme = secondes > 0 ? nouvelles / secondes : 0;
    std::string reste = "--";
    if (rythme > 0) reste = duree((a_faire - nouvelles) / rythme);
    std::fprintf(stderr, "\r[%s%s] %zu/%zu runs, %.1f runs/s, %s left \x1b[K", std::string(plein, '#').c_str(),
                 std::string(LARGEUR_BARRE - plein, '.').c_str(), faites, total, rythme, reste.c_str());
    std::fflush(stderr);
}

}  // namespace fm
