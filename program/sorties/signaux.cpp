#include "program/sorties/signaux.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/plateforme.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/sorties/gnuplot.hpp"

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

// What a second signal says of the outputs not written: made beforehand,
// the handler can only write it.
struct SortieAttendue {
    char texte[256] = {};
    std::size_t longueur = 0;
    volatile std::sig_atomic_t ecrite = 1;
};
SortieAttendue attendues[10];

void ecrire_tout(const char* t, std::size_t n) {
    while (n > 0) {
        const ssize_t k = ::write(STDERR_FILENO, t, n);
        if (k <= 0) return;
        t += k;
        n -= static_cast<std::size_t>(k);
    }
}

// Safe in a signal handler.
void dire_non_ecrites() {
    bool une = false;
    for (const SortieAttendue& a : attendues) {
        if (a.ecrite) continue;
        if (!une) {
            constexpr char debut[] = "fourmiliere: ended at once by a second signal; not written:";
            ecrire_tout(debut, sizeof debut - 1);
        }
        ecrire_tout(une ? ", " : " ", une ? 2 : 1);
        ecrire_tout(a.texte, a.longueur);
        une = true;
    }
    if (une) ecrire_tout("\n", 1);
}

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
    if (sauve == 0) dire_non_ecrites();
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

void sorties_a_ecrire(const std::vector<std::string>& sorties) {
    std::size_t i = 0;
    for (const std::string& t : sorties) {
        if (i == sizeof attendues / sizeof attendues[0]) break;
        SortieAttendue& a = attendues[i++];
        a.ecrite = 1;
        a.longueur = std::min(t.size(), sizeof a.texte);
        std::memcpy(a.texte, t.data(), a.longueur);
        a.ecrite = 0;
    }
    for (; i < sizeof attendues / sizeof attendues[0]; ++i) attendues[i].ecrite = 1;
}

void sortie_ecrite(const char* option) {
    const std::size_t n = std::strlen(option);
    for (SortieAttendue& a : attendues)
        if (a.longueur > n && std::memcmp(a.texte, option, n) == 0 && a.texte[n] == ' ') a.ecrite = 1;
}

void desarmer_signaux() {
    for (int i = 0; i < NOMBRE; ++i)
        if (armes[i]) sigaction(SIGNAUX[i], &avant[i], nullptr);
    for (bool& a : armes) a = false;
}

}  // namespace fm
