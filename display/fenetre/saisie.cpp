// The window while the number of ants is typed: the line at the blinking
// cursor, then the number taken held on the screen a moment.
#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "display/commun/ligne_ecran.hpp"
#include "display/commun/rythme.hpp"
#include "display/fenetre/fenetre_sdl.hpp"
#include "platform/plateforme.hpp"

namespace fm {

std::optional<std::string> Fenetre::lire_ligne() {
    LigneEcran ligne;
    saisie_en_cours_ = true;
    curseur_visible_ = true;
    Instant clignotement = Horloge::now() + CLIGNOTEMENT;
    titre(true);
    for (;;) {
        presenter();
        attendre(clignotement);
        if (fermee_) {
            // The window is the input: closed, the input has ended.
            saisie_en_cours_ = false;
            return std::nullopt;
        }
        const Instant t = Horloge::now();
        if (t >= clignotement) {
            curseur_visible_ = !curseur_visible_;
            clignotement = t + CLIGNOTEMENT;
        }
        while (!recues_.empty()) {
            const int c = recues_.front().code;
            const bool repetition = recues_.front().repetition;
            recues_.pop_front();
            if (c < 0) {
                if (!repetition) commande(c);
                continue;
            }
            curseur_visible_ = true;
            clignotement = t + CLIGNOTEMENT;
            if (ligne.touche(c)) {
                // Keys typed after Enter are dropped, as are those typed
                // while the number is shown: the run starts as its first
                // picture does, whatever was typed ahead of it.
                std::erase_if(recues_, [](const Touche& k) { return k.code >= 0; });
                saisie_en_cours_ = false;
                presenter();
                return ligne.ligne();
            }
        }
    }
}

void Fenetre::fin_saisie() {
    // The number taken stays on the screen for a moment before the world.
    titre(true);
    presenter();
    const Instant fin = Horloge::now() + TENUE_ECHO;
    while (Horloge::now() < fin) {
        attendre(fin);
        verifier_fermeture();
        std::erase_if(recues_, [](const Touche& k) { return k.code >= 0; });
        livrer(true);
        presenter();
    }
}

}  // namespace fm
