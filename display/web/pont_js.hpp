#pragma once
// What the page's display asks of the page's script (interface.js), one C++
// function each; the JavaScript is in pont_js.cpp. Every wait is timed and
// never negative, or waits for an event and says so by its name.
#include <climits>
#include <cstdint>
#include <string>

namespace fm::js {

// No event waiting.
constexpr int AUCUN = INT_MIN;

// The next event of the page: a key (its code point, plus REPETITION when it
// was produced by holding the key down) or a control (a negative code, see
// page_web.hpp); AUCUN when none is waiting.
int evenement();
constexpr int REPETITION = 0x10000;

// Waits `ms` milliseconds (0: lets the browser run once), or until an event
// comes, whichever is first.
void attendre(double ms);
// Waits until an event comes, however long.
void attendre_evenement();
// Waits `ms` milliseconds (or an event), then for the browser's next frame,
// which never comes while the page is hidden.
void image(double ms);

// Part of a picture: the rectangle (x, y, l, h) of `rgba` (rows `pas` pixels
// apart, each pixel four bytes in memory order R, G, B, A) to canvas
// `ecran` (0: the screen, 1: the panel), whose first column is `colonne` of
// `rgba`.
void presenter(int ecran, const std::uint32_t* rgba, int pas, int colonne, int x, int y, int l, int h);

// The status line, and the same without the cycle (what is announced).
void etat(const std::string& complet, const std::string& sans_cycle);
// What the controls can do now (page_web.hpp), the pace's place on the
// slider and the pace shown beside it.
void controles(int drapeaux, int indice_vitesse, const std::string& allure);
// The run's link (the query) for the address bar; when it cannot be one,
// an empty query and `raison`.
void lien(const std::string& requete, const std::string& raison);
// The English of the colony's texts on the screen, one a line.
void sous_titres(const std::string& texte);
// A line of what went wrong, shown alone (empty: none).
void message(const std::string& texte);
// A file offered for download.
void telecharger(const std::string& nom, const std::string& type, const std::string& octets);
// The figures as the run sends them: none yet (a new run); the rows from
// cycle `cycle` on taken back; rows of cycles `debut` to `fin` added.
void chiffres_effacer();
void chiffres_couper(std::int64_t cycle);
void chiffres_ajouter(const std::string& lignes, std::int64_t debut, std::int64_t fin);
// The figures file offered for download: `entete`, the rows sent up to
// cycle `fin_cycle`, then `derniere` unless a row sent was of that cycle.
void telecharger_chiffres(const std::string& nom, const std::string& entete, const std::string& derniere,
                          std::int64_t fin_cycle);
// Where the page is: "saisie", "course", "fin"; `statut`: the run's, at its end.
void phase(const char* phase, int statut);
// The page's part about the colony, as texte_legende (legende.hpp) gives it.
void a_propos(const std::string& texte);
// The model of the run in words (its parameters that differ, its world).
void modele(const std::string& texte);
// The model panel for the page's own controls (Page::panneau_modele): its
// rows' structure, then what they hold.
void structure_modele(const std::string& texte);
void etat_modele(const std::string& texte);
// The panel's figures in words, for those who read text.
void chiffres(const std::string& texte);
// The address gives no run, and why.
void adresse_refusee(const std::string& erreur);

// The text of a field of the page ("fourmis", "graine"), the query of the
// address ("requete"), or the bytes of the replay file just opened ("rejeu").
std::string texte(const char* quoi);

}  // namespace fm::js
