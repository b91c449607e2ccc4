/*
 * Asks for the number of ants on a blue text screen and stores the answer in nb_fourmi.
 * saisie_parametres draws the screen, then loops: the display supplies a line, lire_nombre_fourmis
 * judges it without touching any state, and a refusal shows a message, blanks the answer and asks
 * again. If the input ends before a valid number, the process exits with status 1.
 */
#include "simulation/saisie.hpp"

#include <cstdio>
#include <string>

#include "simulation/cycle.hpp"
#include "colony/etat.hpp"
#include "platform/affichage.hpp"
#include "platform/cp437.hpp"
#include "platform/plateforme.hpp"

namespace fm {

const char* const TITRE = " Simulation d'une fourmili\x8Are. ";
const char* const QUESTION = "Nombre de fourmi pour cette simulation : ";
const char* const MESSAGE_REFUS = "Nombre refus\x82 : tapez un nombre entier de 1 \x85 999.";
// The literal is split after \x82 because a hexadecimal escape takes in every hex digit that
// follows, and the next letter, e, is one.
const char* const MESSAGE_FIN_ENTREE =
    "Entr\x82" "e termin\x82" "e avant le nombre de fourmis : rien n'est simul\x82.\n";

namespace {

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Where the typed number appears, right after the question.
constexpr int LIGNE_QUESTION = 3;
// The question is 41 characters long from column 1, so the answer starts at column 42.
constexpr int COLONNE_REPONSE = 42;
constexpr int LIGNE_MESSAGE = 5;
// Colours of the entry screen: red text on blue.
constexpr std::int32_t BLEU = 1;
constexpr std::int32_t NOIR = 0;
constexpr std::int16_t ROUGE = 4;

void effacer_reponse() {
    // Back to the blue of the cleared screen, then on with black.
    const std::int32_t fond = _setbkcolor(BLEU);
    _settextposition(LIGNE_QUESTION, COLONNE_REPONSE);
    _outtext(std::string(80 - COLONNE_REPONSE, ' ').c_str());
    _setbkcolor(fond);
    _settextposition(LIGNE_QUESTION, COLONNE_REPONSE);
}

}  // namespace

std::optional<int> lire_nombre_fourmis(std::string_view ligne) {
    // Checked before trimming, so surrounding blanks count towards the limit.
    if (ligne.size() > LIGNE_SAISIE_MAX) return std::nullopt;
    std::size_t debut = 0, fin = ligne.size();
    while (debut < fin && blanc(ligne[debut])) ++debut;
    while (fin > debut && blanc(ligne[fin - 1])) --fin;
    bool negatif = false;
    if (debut < fin && (ligne[debut] == '+' || ligne[debut] == '-')) {
        negatif = ligne[debut] == '-';
        ++debut;
    }
    // Refuses an empty line, blanks alone and a sign without digits.
    if (debut == fin) return std::nullopt;
    int valeur = 0;
    for (std::size_t i = debut; i < fin; ++i) {
        if (ligne[i] < '0' || ligne[i] > '9') return std::nullopt;
        valeur = valeur * 10 + (ligne[i] - '0');
        // "1000" is refused at its fourth digit, while "0007" passes as 7.
        if (valeur > 999) return std::nullopt;  // also keeps long digit runs from overflowing
    }
    // A minus sign is read like a plus and refused only here, so "-5" and "0" both give nothing.
    if (negatif || valeur < 1) return std::nullopt;
    return valeur;
}

void saisie_parametres() {
    _setvideomode(MODE_TEXTE);
    _setbkcolor(BLEU);
    _clearscreen(0);
    _setbkcolor(NOIR);
    _settextcolor(ROUGE);
    _settextposition(1, 10);
    _outtext(TITRE);
    _settextposition(LIGNE_QUESTION, 1);
    _outtext(QUESTION);
    for (;;) {
        affichage->question_saisie(QUESTION);
        const std::optional<std::string> ligne = affichage->lire_ligne();
        if (!ligne) {
            // On the standard error: the standard output may carry a dump.
            std::fputs(cp437_vers_utf8(MESSAGE_FIN_ENTREE).c_str(), stderr);
            std::fflush(stderr);
            exit(1);
        }
        if (const std::optional<int> n = lire_nombre_fourmis(*ligne)) {
            nb_fourmi = static_cast<std::int16_t>(*n);
            break;
        }
        _settextposition(LIGNE_MESSAGE, 1);
        _outtext(MESSAGE_REFUS);
        affichage->saisie_refusee(MESSAGE_REFUS);
        effacer_reponse();
    }
    // Three digits at most make six characters and the terminator, which fit in ten.
    char chain[10];
    std::snprintf(chain, sizeof chain, " %d \n", nb_fourmi);
    _settextposition(LIGNE_QUESTION, 50);
    _outtext(chain);
    affichage->fin_saisie();
}

}  // namespace fm
