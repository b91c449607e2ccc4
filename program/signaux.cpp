#include "program/signaux.hpp"

#include <signal.h>
#include <unistd.h>

#include "platform/plateforme.hpp"
#include "program/ecriture.hpp"
#include "program/gnuplot.hpp"

namespace fm {

namespace {

// A reader that went away (SIGPIPE) ends the run as the others do, but
// never the program at once: the outputs still to write meet it again, each
// write then failing on its own.
constexpr int SIGNAUX[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int NOMBRE = sizeof SIGNAUX / sizeof SIGNAUX[0];
struct sigaction avant[NOMBRE];
bool armes[NOMBRE] = {};
volatile std::sig_atomic_t sauve = 0;

extern "C" void sur_signal(int s) {
    if (signal_recu == 0 && sauve == 0) {
        signal_recu = s;
        // The next poll made goes to the display's deadline, where the flag
        // is looked at (an aligned 64-bit store, one instruction on the
        // machines this runs on).
        echeance_poll = 0;
        return;
    }
    if (s == SIGPIPE) return;
    abandonner_gnuplot();
    effacer_provisoire();
    _exit(128 + s);
}

}  // namespace

void armer_signaux() {
    sauve = 0;
    for (int i = 0; i < NOMBRE; ++i) {
        struct sigaction a {};
        a.sa_handler = sur_signal;
        sigemptyset(&a.sa_mask);
        for (int s : SIGNAUX) sigaddset(&a.sa_mask, s);
        a.sa_flags = SA_RESTART;
        armes[i] = sigaction(SIGNAUX[i], nullptr, &avant[i]) == 0 && avant[i].sa_handler != SIG_IGN &&
                   sigaction(SIGNAUX[i], &a, nullptr) == 0;
    }
}

void travail_sauve() { sauve = 1; }

void lecteur_parti() {
    if (signal_recu != 0 || sauve != 0) return;
    signal_recu = SIGPIPE;
    echeance_poll = 0;
}

void desarmer_signaux() {
    for (int i = 0; i < NOMBRE; ++i)
        if (armes[i]) sigaction(SIGNAUX[i], &avant[i], nullptr);
    for (bool& a : armes) a = false;
}

}  // namespace fm
