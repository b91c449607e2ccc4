#include "program/signaux.hpp"

#include <signal.h>
#include <unistd.h>

#include "platform/plateforme.hpp"
#include "program/ecriture.hpp"

namespace fm {

namespace {

constexpr int SIGNAUX[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction avant[3];
bool armes[3] = {};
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
    effacer_provisoire();
    _exit(128 + s);
}

}  // namespace

void armer_signaux() {
    sauve = 0;
    for (int i = 0; i < 3; ++i) {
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

void desarmer_signaux() {
    for (int i = 0; i < 3; ++i)
        if (armes[i]) sigaction(SIGNAUX[i], &avant[i], nullptr);
    for (bool& a : armes) a = false;
}

}  // namespace fm
