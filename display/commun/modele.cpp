// The model panel: described in modele.hpp.
#include "display/commun/modele.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "display/commun/panneau.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

constexpr std::uint8_t NOIR = 0, CYAN = 3, GRIS_CLAIR = 7, GRIS = 8, VERT_CLAIR = 10, JAUNE = 14, BLANC = 15;
constexpr int MARGE = 8;
constexpr int COLONNE_VALEUR = 36;  // the value, right-aligned to column 41
constexpr int LIGNE_SENS = 22;

std::string texte_de(int v, bool interrupteur) {
    if (interrupteur) return v != 0 ? "on" : "off";
    return std::to_string(v);
}

// Columns count from MARGE in cells of 8 pixels, rows in cells of 16. Text stops before column 47:
// "next" at column 43 just fits, in 43 to 46.
void ecrire(std::uint8_t* image, int pas, int x0, int ligne, int colonne, const std::string& t, std::uint8_t c) {
    const int place = 47 - colonne;
    if (place <= 0) return;
    ecrire_glyphes(image, pas, x0 + MARGE + colonne * 8, ligne * 16,
                   t.size() > static_cast<std::size_t>(place) ? t.substr(0, static_cast<std::size_t>(place)) : t, c);
}

// Does no clipping, so the caller keeps x, y and the width within the image. A width of zero draws
// nothing, as for the filled part of a slider at its minimum.
void trait(std::uint8_t* image, int pas, int x, int y, int largeur, std::uint8_t c) {
    if (largeur > 0) std::memset(image + static_cast<std::ptrdiff_t>(y) * pas + x, c, static_cast<std::size_t>(largeur));
}

// A line of meaning cut at blanks into lines of `largeur` cells.
std::vector<std::string> couper(const std::string& t, std::size_t largeur) {
    std::vector<std::string> lignes;
    std::string reste = t;
    while (reste.size() > largeur) {
        // The search includes the position just past the width, so a word that ends exactly at the
        // width stays whole. Without a usable blank the cut falls at the width, inside the word.
        std::size_t coupe = reste.rfind(' ', largeur);
        if (coupe == std::string::npos || coupe == 0) coupe = largeur;
        lignes.push_back(reste.substr(0, coupe));
        reste = reste.substr(std::min(reste.size(), coupe + (reste[coupe] == ' ' ? 1 : 0)));
    }
    if (!reste.empty()) lignes.push_back(reste);
    return lignes;
}

}  // namespace

// Linear when the range fits the slider's pixels, cubic otherwise, which gives small values more
// room. With a width of 100, position 50 gives 25 on 0 ... 50, but 0.125 x 1000 = 125 on 0 ...
// 1000. Position 0 gives min and the full width gives max.
int valeur_du_curseur(int position, int largeur, int min, int max) {
    position = std::clamp(position, 0, largeur);
    if (largeur <= 0 || max <= min) return min;
    const double p = static_cast<double>(position) / largeur;
    const double etendue = static_cast<double>(max) - min;
    const double v = etendue <= largeur ? p * etendue : p * p * p * etendue;
    return std::clamp(min + static_cast<int>(std::lround(v)), min, max);
}

// Inverts valeur_du_curseur by scanning, which relies on its values not falling as the position
// grows. On 0 ... 1000 with a width of 100, value 1 lands on 8: 7 gives 0.343, rounded to 0, and 8
// gives 0.512, rounded to 1. If no earlier place reaches the value, the answer is the right end.
int position_du_curseur(int valeur, int largeur, int min, int max) {
    // The first place that gives the value or more: a knob drawn there,
    // pressed, gives back what it shows.
    for (int p = 0; p < largeur; ++p)
        if (valeur_du_curseur(p, largeur, min, max) >= valeur) return p;
    return std::max(0, largeur);
}

// The step grows with the value: 1 up to 99, 10 from 100, 100 from 1000. For 4000 the loop divides
// down to 400, then 40, and gives 100.
int pas_de(int valeur) {
    int pas = 1;
    for (int v = std::abs(valeur); v >= 100; v /= 10) pas *= 10;
    return pas;
}

void PanneauModele::actualiser(int fourmis, unsigned int graine, bool en_course) {
    fourmis_course_ = fourmis;
    graine_course_ = graine;
    en_course_ = en_course;
    const int n = nombre_parametres_modele();
    parametres_.resize(static_cast<std::size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) parametres_[static_cast<std::size_t>(i)] = parametre_modele(i);
    // Two more slots than parameters, so that a row number indexes them directly. Slots 0 and 1
    // stay empty: the ants and the seed are kept in fourmis_ and graine_.
    prochains_.resize(parametres_.size() + 2);
    demandes_.resize(parametres_.size() + 2);
    // A change the colony has taken is no longer waiting.
    for (std::size_t i = 0; i < parametres_.size(); ++i)
        if (demandes_[i + 2] && *demandes_[i + 2] == parametres_[i].valeur) demandes_[i + 2].reset();
    selection_ = std::clamp(selection_, 0, nombre_lignes() - 1);
}

// Row 0 is the ants, row 1 the seed, row i >= 2 parameter i - 2. The rows of the brush and of the
// defaults have no Ligne, so i must stay below the number of parameters plus 2. The default 0 of
// the first two rows is a filler: rangee does not compare with it and dessiner does not print it.
PanneauModele::Ligne PanneauModele::ligne(int i) const {
    if (i == 0) return {"ants", fourmis_course_, 0, 1, 999, false, true, "the number of ants of the next run, typed for you at its number screen"};
    if (i == 1) return {"seed", static_cast<int>(graine_course_), 0, 0, 65535, false, true, "the seed of the random generator of the next run"};
    const ParametreModele& p = parametres_[static_cast<std::size_t>(i - 2)];
    return {p.nom, p.valeur, p.defaut, p.min, p.max, p.interrupteur, p.au_depart, p.sens};
}

bool PanneauModele::au_depart(int i) const { return ligne(i).au_depart || !en_course_; }

// The value under a drag comes first, then one kept for the next run, then one asked of the
// running colony, and last the value in force. fixer, pas and defauts compare against this result,
// so the order decides whether they see a change.
int PanneauModele::valeur_montree(int i) const {
    if (glisse_ == i) return valeur_glissee_;
    const auto u = static_cast<std::size_t>(i);
    if (i == 0 && fourmis_) return *fourmis_;
    if (i == 1 && graine_) return static_cast<int>(*graine_);
    if (u < prochains_.size() && prochains_[u]) return *prochains_[u];
    if (u < demandes_.size() && demandes_[u]) return *demandes_[u];
    return ligne(i).valeur;
}

RangeeModele PanneauModele::rangee(int i) const {
    const Ligne l = ligne(i);
    RangeeModele r;
    r.nom = l.nom;
    r.valeur = valeur_montree(i);
    r.defaut = l.defaut;
    r.min = l.min;
    r.max = l.max;
    r.interrupteur = l.interrupteur;
    r.au_depart = au_depart(i);
    r.marquee = i >= 2 && r.valeur != l.defaut;
    const auto u = static_cast<std::size_t>(i);
    // A value kept for the next run hides a request still waiting, so a row shows one of the two
    // marks.
    r.suivante = (i == 0 && fourmis_) || (i == 1 && graine_) || (i >= 2 && prochains_[u].has_value());
    r.attente = !r.suivante && i >= 2 && demandes_[u].has_value();
    r.sans_valeur = i == 0 && r.valeur == 0;
    r.sens = l.sens;
    return r;
}

void PanneauModele::fixer(int i, int valeur, std::string& message) {
    if (i < 0 || i >= nombre_rangees()) return;
    choisir(i);
    // Zero shown and zero asked for the ants are equal, yet go on to regler, which answers with
    // the range.
    if (valeur == valeur_montree(i) && !rangee(i).sans_valeur) return;
    regler(i, valeur, message);
}

void PanneauModele::choisir_pinceau(int k, std::string& message) {
    if (k < 0 || k > 3) return;
    pinceau_ = k;
    message = std::string("brush: ") + NOMS_PINCEAU[k];
}

void PanneauModele::choisir_taille(int k, std::string& message) {
    if (k < 0 || k > 3) return;
    taille_ = k;
    message = "brush size: " + std::to_string(taille_pinceau());
}

// Drops a half-typed number first: saisie_ belongs to the selected row and would otherwise be
// applied to the new one.
void PanneauModele::choisir(int i) {
    saisie_.reset();
    selection_ = std::clamp(i, 0, nombre_lignes() - 1);
}

// Sends a value down one of two paths. The ants, the seed and the rows au_depart names are kept
// for the next run; the rest is asked of the running colony, which may refuse. An out-of-range
// value stops at the top and changes nothing but the message.
void PanneauModele::regler(int i, int valeur, std::string& message) {
    const Ligne l = ligne(i);
    if (valeur < l.min || valeur > l.max) {
        message = std::string(l.nom) + " takes " + texte_de(l.min, l.interrupteur) + " ... " + texte_de(l.max, l.interrupteur);
        return;
    }
    utilise_ = true;
    const std::string affectation = std::string(l.nom) + "=" + texte_de(valeur, l.interrupteur);
    const auto u = static_cast<std::size_t>(i);
    if (i == 0) {
        fourmis_ = valeur;
    } else if (i == 1) {
        graine_ = static_cast<unsigned int>(valeur);
    } else if (au_depart(i)) {
        prochains_[u] = valeur;
    } else {
        if (demander_changement_modele == nullptr) {
            message = "no change can be asked in this run";
            return;
        }
        const std::int64_t cycle = cycle_demande_modele();
        const std::string refus = demander_changement_modele(affectation);
        if (!refus.empty()) {
            message = refus;
            return;
        }
        // Recorded after acceptance, so that a refusal leaves the shown value as it was. The
        // next-run value goes because it would hide the request in valeur_montree; actualiser
        // clears the request once the colony reports that value.
        demandes_[u] = valeur;
        prochains_[u].reset();
        message = affectation + " at the end of cycle " + std::to_string(cycle);
        return;
    }
    message = affectation + " at the next run (n, s)";
}

void PanneauModele::pas(int sens, std::string& message) {
    saisie_.reset();
    const int n = static_cast<int>(parametres_.size());
    if (selection_ == n + 2) {
        // Adding 3 modulo 4 steps back without a negative remainder: 0 goes to 3. The brush wraps
        // round, while the size stops at its ends.
        choisir_pinceau((pinceau_ + (sens > 0 ? 1 : 3)) % 4, message);
    } else if (selection_ == n + 3) {
        choisir_taille(std::clamp(taille_ + sens, 0, 3), message);
    } else if (selection_ < n + 2) {
        const Ligne l = ligne(selection_);
        const int v = valeur_montree(selection_);
        // Going down, the step is taken from v - 1, so that steps down retrace the steps up: 100
        // drops by 1 to 99, not by 10 to 90, and 110 drops by 10 to 100. A switch flips whatever
        // the direction.
        const int nouvelle = l.interrupteur ? (v != 0 ? 0 : 1) : std::clamp(v + sens * pas_de(v + (sens < 0 ? -1 : 0)), l.min, l.max);
        if (nouvelle != v || l.interrupteur) regler(selection_, nouvelle, message);
    }
}

// Needs saisie_ to be set. The text is copied before the reset, which closes the entry whatever
// follows. Enter on an empty entry cancels it, and six digits at most keep atoi within int.
void PanneauModele::valider_saisie(std::string& message) {
    const std::string t = *saisie_;
    saisie_.reset();
    if (t.empty() || t.size() > 6) {
        message = t.empty() ? "" : "too many digits";
        return;
    }
    regler(selection_, std::atoi(t.c_str()), message);
}

bool PanneauModele::touche(int code, std::string& message) {
    const int n = static_cast<int>(parametres_.size());
    if (saisie_) {
        if (code >= '0' && code <= '9') {
            if (saisie_->size() < 6) *saisie_ += static_cast<char>(code);
        } else if (code == TOUCHE_RETOUR_ARRIERE) {
            if (!saisie_->empty()) saisie_->pop_back();
        } else if (code == TOUCHE_ENTREE) {
            valider_saisie(message);
        } else if (code == TOUCHE_ECHAP) {
            saisie_.reset();
        }
        return true;
    }
    // The first digit opens the entry and replaces the shown value; the rows past the parameters
    // have no number to type.
    if (code >= '0' && code <= '9' && selection_ < n + 2) {
        saisie_ = std::string(1, static_cast<char>(code));
        return true;
    }
    if (code == TOUCHE_ENTREE) {
        if (selection_ == n + 4) defauts(message);
        else if (selection_ >= n + 2 || ligne(selection_).interrupteur) pas(1, message);
        else saisie_ = std::string();
        return true;
    }
    return false;
}

// A drag spans several calls: a press on a slider sets glisse_, later calls move valeur_glissee_,
// and the release hands the value to regler. The colony is thus asked at most once per drag, not
// at each move.
bool PanneauModele::souris(int x, int y, bool appui, bool relache, std::string& message) {
    const int n = static_cast<int>(parametres_.size());
    if (glisse_ >= 0) {
        valeur_glissee_ = [&] {
            const Ligne l = ligne(glisse_);
            return valeur_du_curseur(x - X_CURSEUR_MODELE, LARGEUR_CURSEUR_MODELE, l.min, l.max);
        }();
        if (relache) {
            const int i = glisse_, v = valeur_glissee_;
            // Cleared before the comparison: while glisse_ is i, valeur_montree gives the dragged
            // value itself, and the change would look like none.
            glisse_ = -1;
            if (v != valeur_montree(i)) regler(i, v, message);
        }
        return true;
    }
    if (!appui) return false;
    const int i = y / 16 - LIGNE_FOURMIS_MODELE;
    if (i < 0 || i >= nombre_lignes()) return false;
    choisir(i);
    const int colonne = (x - MARGE) / 8;
    if (i == n + 2) {
        // The brush's words: off food wall ground, from column 15.
        int c = 15;
        // Widths and one-column gaps repeat those of dessiner, and the two must change together:
        // "off" takes columns 15 to 17, "food" 19 to 22.
        for (int k = 0; k < 4; ++k) {
            const int fin = c + static_cast<int>(std::strlen(NOMS_PINCEAU[k]));
            if (colonne >= c && colonne < fin) choisir_pinceau(k, message);
            c = fin + 1;
        }
        return true;
    }
    if (i == n + 3) {
        int c = 15;
        for (int k = 0; k < 4; ++k) {
            const int fin = c + static_cast<int>(std::to_string(TAILLES_PINCEAU[k]).size());
            if (colonne >= c && colonne < fin) choisir_taille(k, message);
            c = fin + 1;
        }
        return true;
    }
    if (i == n + 4) {
        defauts(message);
        return true;
    }
    const Ligne l = ligne(i);
    if (x >= X_MOINS_MODELE && x < X_MOINS_MODELE + 8) {
        pas(-1, message);
    } else if (x >= X_PLUS_MODELE && x < X_PLUS_MODELE + 8) {
        pas(1, message);
    } else if (x >= X_CURSEUR_MODELE && x < X_CURSEUR_MODELE + LARGEUR_CURSEUR_MODELE) {
        if (l.interrupteur) {
            pas(1, message);
        } else {
            glisse_ = i;
            valeur_glissee_ = valeur_du_curseur(x - X_CURSEUR_MODELE, LARGEUR_CURSEUR_MODELE, l.min, l.max);
        }
    }
    return true;
}

// Goes through regler row by row, so that a parameter the running colony can take changes in this
// run and the others at the next. The ants and the seed just lose their next-run value.
void PanneauModele::defauts(std::string& message) {
    saisie_.reset();
    fourmis_.reset();
    graine_.reset();
    std::string dit;
    for (std::size_t k = 0; k < parametres_.size(); ++k) {
        const int i = static_cast<int>(k) + 2;
        // Cleared before the test, which then sees the requested or current value: if that is
        // already the default, nothing is asked.
        prochains_[static_cast<std::size_t>(i)].reset();
        const Ligne l = ligne(i);
        if (valeur_montree(i) == l.defaut) continue;
        std::string m;
        regler(i, l.defaut, m);
        if (m.find(" at the ") == std::string::npos) dit = m;  // a refusal is said
    }
    message = dit.empty() ? "every value back to its default" : dit;
    utilise_ = true;
}

void PanneauModele::peindre(int x, int y, bool suite, std::string& message) {
    const int couleur = couleur_pinceau();
    if (couleur < 0) return;
    if (demander_peinture_modele == nullptr) {
        message = "the world cannot be painted in this run";
        return;
    }
    const int t = taille_pinceau();
    const int x0 = suite ? x_trait_ : x, y0 = suite ? y_trait_ : y;
    // Squares at most half a side apart along the way, so that the stroke is whole.
    const int pas_max = std::max(1, t / 2);
    // The division rounds down, so a step can exceed pas_max but stays under twice that, which
    // leaves no gap. With t = 8, a move of 20 makes 5 steps of 4, and a move of 7 a single step of
    // 7.
    const int etapes = std::max(1, std::max(std::abs(x - x0), std::abs(y - y0)) / pas_max);
    // A continued stroke starts at 1, since its square 0 is where the previous call ended.
    for (int k = suite ? 1 : 0; k <= etapes; ++k) {
        const int xi = x0 + (x - x0) * k / etapes, yi = y0 + (y - y0) * k / etapes;
        const std::string refus = demander_peinture_modele(xi - t / 2, yi - t / 2, t, t, couleur);
        if (!refus.empty()) {
            message = refus;
            break;
        }
    }
    x_trait_ = x;
    y_trait_ = y;
}

// Gives name=value pairs from the values shown, so those in force, requested or kept for the next
// run count alike. The list stays empty until regler or defauts has set utilise_, and the ants and
// the seed are left out.
std::vector<std::string> PanneauModele::reglages_suivants() const {
    std::vector<std::string> r;
    if (!utilise_) return r;
    for (std::size_t k = 0; k < parametres_.size(); ++k) {
        const int i = static_cast<int>(k) + 2;
        const Ligne l = ligne(i);
        const int v = valeur_montree(i);
        if (v != l.defaut) r.push_back(std::string(l.nom) + "=" + texte_de(v, l.interrupteur));
    }
    return r;
}

// Drops what was pending for the parameters, whose values actualiser reads again, and ends a drag
// or a typed number. It leaves fourmis_ and graine_ alone; defauts clears those.
void PanneauModele::nouvelle_course() {
    for (std::size_t u = 0; u < prochains_.size(); ++u) {
        // What the last run was given to start with is the new run's own now.
        prochains_[u].reset();
        demandes_[u].reset();
    }
    glisse_ = -1;
    saisie_.reset();
}

// Lists the state the drawing depends on: with the same table of parameters, equal keys mean an
// equal picture. The -1 for an unset ant count or seed cannot be a set value, as their ranges
// start at 1 and 0.
std::vector<int> PanneauModele::cle() const {
    std::vector<int> k{selection_, pinceau_, taille_, glisse_, fourmis_course_, static_cast<int>(graine_course_),
                       fourmis_ ? *fourmis_ : -1, graine_ ? static_cast<int>(*graine_) : -1, en_course_ ? 1 : 0};
    if (saisie_) {
        // Tells an open but empty entry from no entry.
        k.push_back(-2);
        for (const char c : *saisie_) k.push_back(c);
    }
    for (int i = 0; i < nombre_lignes() - 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        k.push_back(valeur_montree(i));
        // 1 for a next-run value, 2 for a request, 3 when both are held.
        k.push_back((u < prochains_.size() && prochains_[u] ? 1 : 0) + (u < demandes_.size() && demandes_[u] ? 2 : 0));
    }
    return k;
}

// Paints the whole panel anew, background first, and changes no state. rangee supplies the values
// and marks; souris tests its hits against the same columns, so moving a control here means moving
// it there.
void PanneauModele::dessiner(std::uint8_t* image, int pas, int x0) const {
    for (int y = 0; y < HAUTEUR; ++y) {
        trait(image, pas, x0, y, LARGEUR_PANNEAU, NOIR);
        image[static_cast<std::ptrdiff_t>(y) * pas + x0] = GRIS;
    }
    ecrire(image, pas, x0, 0, 0, "MODEL", BLANC);
    ecrire(image, pas, x0, 0, 6, "F10 keys  Up Down Left Right Enter", GRIS);
    const int n = static_cast<int>(parametres_.size());
    for (int i = 0; i < n + 2; ++i) {
        const Ligne l = ligne(i);
        const RangeeModele rg = rangee(i);
        const int r = LIGNE_FOURMIS_MODELE + i;
        const int v = rg.valeur;
        const bool choisie = i == selection_;
        if (choisie) ecrire(image, pas, x0, r, 0, ">", JAUNE);
        // A value away from its default is marked.
        if (rg.marquee) ecrire(image, pas, x0, r, 1, "*", JAUNE);
        ecrire(image, pas, x0, r, 2, l.nom, choisie ? BLANC : GRIS_CLAIR);
        ecrire(image, pas, x0, r, 15, "-", GRIS);
        ecrire(image, pas, x0, r, 34, "+", GRIS);
        const int y = r * 16 + 8;
        if (l.interrupteur) {
            ecrire(image, pas, x0, r, 17, v != 0 ? "[on ]  off " : " on   [off]", v != 0 ? VERT_CLAIR : GRIS_CLAIR);
        } else if (!rg.sans_valeur) {
            const int p = position_du_curseur(v, LARGEUR_CURSEUR_MODELE, l.min, l.max);
            trait(image, pas, x0 + X_CURSEUR_MODELE, y, LARGEUR_CURSEUR_MODELE, GRIS);
            trait(image, pas, x0 + X_CURSEUR_MODELE, y, p, CYAN);
            // The knob is 2 pixels wide and 9 high; the min keeps it within the bar when p is the
            // full width.
            for (int dy = -4; dy <= 4; ++dy)
                trait(image, pas, x0 + X_CURSEUR_MODELE + std::min(p, LARGEUR_CURSEUR_MODELE - 2), y + dy, 2, BLANC);
        }
        std::string valeur = rg.sans_valeur ? "-" : texte_de(v, l.interrupteur);
        if (choisie && saisie_) valeur = *saisie_ + "_";
        // Right-aligned to end at column 41: "250" starts at 42 - 3 = 39. Six typed digits and
        // their cursor take seven cells and start at 35, just after the plus sign at 34.
        ecrire(image, pas, x0, r, COLONNE_VALEUR + 6 - static_cast<int>(valeur.size()), valeur, choisie && saisie_ ? JAUNE : BLANC);
        if (rg.suivante) ecrire(image, pas, x0, r, 43, "next", JAUNE);
        else if (rg.attente) ecrire(image, pas, x0, r, 43, "wait", JAUNE);
    }
    const int rb = LIGNE_FOURMIS_MODELE + n + 2;
    ecrire(image, pas, x0, rb, 0, selection_ == n + 2 ? ">" : "", JAUNE);
    ecrire(image, pas, x0, rb, 2, "brush", selection_ == n + 2 ? BLANC : GRIS_CLAIR);
    int c = 15;
    for (int k = 0; k < 4; ++k) {
        ecrire(image, pas, x0, rb, c, NOMS_PINCEAU[k], k == pinceau_ ? JAUNE : GRIS);
        c += static_cast<int>(std::strlen(NOMS_PINCEAU[k])) + 1;
    }
    ecrire(image, pas, x0, rb + 1, 0, selection_ == n + 3 ? ">" : "", JAUNE);
    ecrire(image, pas, x0, rb + 1, 2, "brush size", selection_ == n + 3 ? BLANC : GRIS_CLAIR);
    c = 15;
    for (int k = 0; k < 4; ++k) {
        const std::string t = std::to_string(TAILLES_PINCEAU[k]);
        ecrire(image, pas, x0, rb + 1, c, t, k == taille_ ? JAUNE : GRIS);
        c += static_cast<int>(t.size()) + 1;
    }
    ecrire(image, pas, x0, rb + 2, 0, selection_ == n + 4 ? ">" : "", JAUNE);
    ecrire(image, pas, x0, rb + 2, 2, "[ all back to the defaults ]", selection_ == n + 4 ? BLANC : GRIS_CLAIR);

    // The row chosen, in words.
    int r = std::max(LIGNE_SENS, rb + 4);
    // The text starts two rows below the defaults row or lower, so a long table pushes it down
    // instead of running into it.
    if (selection_ < n + 2) {
        const Ligne l = ligne(selection_);
        std::string borne = std::string(l.nom) + ": " + texte_de(l.min, l.interrupteur) + " ... " +
                            texte_de(l.max, l.interrupteur);
        if (selection_ >= 2) borne += ", default " + texte_de(l.defaut, l.interrupteur);
        ecrire(image, pas, x0, r++, 0, borne, BLANC);
        // The last row is held back for the line that tells when a change acts, so a meaning too
        // long for the panel loses its end.
        for (const std::string& s : couper(l.sens, 46))
            if (r < LIGNES_PANNEAU - 1) ecrire(image, pas, x0, r++, 0, s, GRIS_CLAIR);
        ecrire(image, pas, x0, std::min(r, LIGNES_PANNEAU - 1), 0,
               quand_agit(au_depart(selection_)), GRIS);
    } else if (selection_ < n + 4) {
        ecrire(image, pas, x0, r++, 0, "drag on the world to paint it", GRIS_CLAIR);
        ecrire(image, pas, x0, r++, 0, "(the ants read it from the end of the cycle)", GRIS_CLAIR);
    }
}

}  // namespace fm
