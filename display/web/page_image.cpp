// What the page shows: the screens and the panel as colour codes, sent to
// their canvases where they changed (the page's CSS scales the canvases,
// kept sharp); the status line, the controls' state, the link of the run in
// the address bar, and the English of the colony's French texts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "display/commun/disposition.hpp"
#include "display/commun/marque.hpp"
#include "display/commun/police.hpp"
#include "display/web/page_web.hpp"
#include "display/web/pont_js.hpp"
#include "platform/cp437.hpp"

namespace fm {

namespace {

// While the loop runs, the panel's canvas is sent at most this often: its
// figures are read as the cycle number, not watched move.
constexpr auto PERIODE_PANNEAU = std::chrono::milliseconds(100);

}  // namespace

void Page::presenter(bool en_course) {
    if (mode_video == MODE_GRAPHIQUE) {
        // Once the tables are gone the picture stays as it was last shown.
        if (!tables_) return;
        composer_monde();
    } else if (mode_video == MODE_TEXTE) {
        composer_texte();
    } else {
        return;
    }
    envoyer(0, monde_.data(), monde_montre_.data(), LARGEUR, 0);
    const Instant t = Horloge::now();
    if (!en_course || t - panneau_envoye_ >= PERIODE_PANNEAU) {
        envoyer(1, panneau_.data(), panneau_montre_.data(), LARGEUR_PANNEAU, LARGEUR);
        panneau_envoye_ = t;
    }
    sous_titres();
}

// The raster, with what the Vue draws over its copy and the panel; the mark
// of a step-mode wait over it.
void Page::composer_monde() {
    const std::uint8_t* vue = vue_.composer_monde();
    for (int y = 0; y < HAUTEUR; ++y)
        std::memcpy(&monde_[static_cast<std::size_t>(y) * LARGEUR],
                    vue != nullptr ? vue + static_cast<std::ptrdiff_t>(y) * LARGEUR : raster[y], LARGEUR);
    if (const std::uint8_t* panneau = vue_.composer_panneau(cadence_.vitesse()))
        std::memcpy(panneau_.data(), panneau, panneau_.size());
    else
        std::fill(panneau_.begin(), panneau_.end(), std::uint8_t{0});
    if (en_attente_ && case_attendue_ > 0) {
        const FaitsCourse f = faits_course();
        dessiner_marque(monde_.data(), LARGEUR, f.x_case, f.y_case);
    }
}

// The text screen, 640 x 400, in the world's place (the same canvas for both
// screens), black above and below; the cursor blinks while a number is typed.
void Page::composer_texte() {
    std::fill(monde_.begin(), monde_.end(), std::uint8_t{0});
    std::fill(panneau_.begin(), panneau_.end(), std::uint8_t{0});
    const bool avec_curseur = phase_ == Phase::saisie && saisie_en_cours_ && curseur_visible_;
    for (int l = 0; l < LIGNES_TEXTE; ++l) {
        for (int c = 0; c < COLONNES_TEXTE; ++c) {
            const Cellule& cellule = texte[l][c];
            const std::uint8_t encre = cellule.couleur & 15, fond = cellule.fond & 15;
            const bool curseur = avec_curseur && l == ligne_texte - 1 && c == colonne_texte - 1;
            for (int r = 0; r < HAUTEUR_CELLULE; ++r) {
                const unsigned bits = rangee_cellule(cellule.car, r, curseur);
                std::uint8_t* p = &monde_[static_cast<std::size_t>(MARGE_TEXTE + l * HAUTEUR_CELLULE + r) * LARGEUR + c * LARGEUR_CELLULE];
                for (int b = 0; b < LARGEUR_CELLULE; ++b) p[b] = (bits & (0x80u >> b)) != 0 ? encre : fond;
            }
        }
    }
}

// What changed of `codes` since `montres` (both `largeur` codes a row), as
// one rectangle sent to canvas `ecran`, through the columns of rgba_ from
// `colonne`.
void Page::envoyer(int ecran, const std::uint8_t* codes, std::uint8_t* montres, int largeur, int colonne) {
    int x0 = largeur, x1 = -1, y0 = HAUTEUR, y1 = -1;
    for (int y = 0; y < HAUTEUR; ++y) {
        const std::uint8_t* a = codes + static_cast<std::ptrdiff_t>(y) * largeur;
        const std::uint8_t* b = montres + static_cast<std::ptrdiff_t>(y) * largeur;
        if (std::memcmp(a, b, static_cast<std::size_t>(largeur)) == 0) continue;
        int g = 0, d = largeur - 1;
        while (a[g] == b[g]) ++g;
        while (a[d] == b[d]) --d;
        x0 = std::min(x0, g);
        x1 = std::max(x1, d);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (y1 < 0) return;
    constexpr int PAS = LARGEUR + LARGEUR_PANNEAU;
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* a = codes + static_cast<std::ptrdiff_t>(y) * largeur;
        std::uint32_t* p = &rgba_[static_cast<std::size_t>(y) * PAS + static_cast<std::size_t>(colonne)];
        for (int x = x0; x <= x1; ++x) p[x] = couleurs_[a[x] & 15];
        std::memcpy(montres + static_cast<std::ptrdiff_t>(y) * largeur + x0, a + x0,
                    static_cast<std::size_t>(x1 - x0 + 1));
    }
    js::presenter(ecran, rgba_.data(), PAS, colonne, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// The status line: the window's title, the page's end; the pace beside the
// slider; the link, which the status goes with.
void Page::etat(bool tout_de_suite) {
    FaitsTitre faits = faits_titre();
    // The page's end has its buttons and keys (n, s), said below.
    faits.relance = false;
    Titre t = titre_fenetre(faits);
    if (phase_ == Phase::fin) {
        const char* suite = ": n new run, s same seed";
        t.complet += suite;
        t.sans_cycle += suite;
    }
    // What the tab's title and the announcements say: the status without its
    // cycle, nor the pace reached, which change all the time.
    FaitsTitre calme = faits;
    calme.atteinte.reset();
    std::string resume = titre_fenetre(calme).sans_cycle;
    if (phase_ == Phase::fin) resume += ": n new run, s same seed";
    if (suivi_titre_.a_ecrire(t, tout_de_suite, Horloge::now())) js::etat(t.complet, resume);
    // The pace beside its slider, as the status says it.
    std::string allure = cadence_.vitesse() > 0 ? std::to_string(cadence_.vitesse()) + " cycles/s" : "unpaced";
    if (faits.atteinte) {
        const long long r = std::llround(*faits.atteinte);
        if (cadence_.vitesse() == 0) allure += ", " + std::to_string(r) + " cycles/s";
        else if (std::abs(*faits.atteinte - cadence_.vitesse()) > ECART_VITESSE * cadence_.vitesse())
            allure = std::to_string(r) + " of " + allure;
    }
    if (allure != allure_montree_) {
        allure_montree_ = allure;
        indice_montre_ = -1;
        controles();
    }
    lien();
}

void Page::montrer_etat(bool tout_de_suite) {
    etat(tout_de_suite);
    controles();
}

void Page::controles() {
    const FaitsCourse f = faits_course();
    int d = 0;
    if (phase_ == Phase::course) d |= PAGE_COURSE;
    if (phase_ == Phase::fin) d |= PAGE_FIN;
    if (pause_) d |= PAGE_PAUSE;
    if (phase_ == Phase::course && f.pas_a_pas) d |= PAGE_PAS_A_PAS;
    if (rejeu_) d |= PAGE_REJEU;
    if (vue_.panneau()) d |= PAGE_PANNEAU;
    if (vue_.couleurs_etat()) d |= PAGE_COULEURS;
    if (tables_ || phase_ == Phase::fin) d |= PAGE_SORTIES;
    if (confirmation_) d |= PAGE_QUESTION;
    // The pace's step on the slider: the ladder's, the next one up for a
    // pace between two, unpaced last.
    const int v = cadence_.vitesse();
    int i = CRANS_VITESSE - 1;
    if (v > 0) {
        i = 0;
        while (i < CRANS_VITESSE - 2 && ECHELONS_VITESSE[i] < v) ++i;
    }
    if (d == controles_montres_ && i == indice_montre_) return;
    controles_montres_ = d;
    indice_montre_ = i;
    js::controles(d, i, allure_montree_);
}

// The link of the run in the address bar, when what it holds has changed:
// the seed, the number of ants, the keys so far; a replay's file.
void Page::lien() {
    const FaitsCourse f = faits_course();
    const bool commencee = phase_ != Phase::saisie;
    // What the link is made of: it changes only with one of them.
    const CleLien cle{lien_.version(), commencee, commencee ? static_cast<long>(f.graine)
                                                            : millitm_impose ? static_cast<long>(*millitm_impose) : -1L};
    if (cle == cle_lien_) return;
    cle_lien_ = cle;
    std::string q, raison;
    if (rejeu_) {
        q = requete_rejeu(course_.texte_rejeu, reglages_.vitesse_adresse);
    } else if (commencee) {
        q = requete_course(f.graine, f.nombre_fourmis, reglages_.cycles, reglages_.vitesse_adresse,
                           lien_.touches(f.nombre_fourmis), f.parametres);
        if (!lien_.complet())
            raison = "keys other than printable characters were typed: the link does not hold them; "
                     "the replay file does";
    } else {
        // Before the number: what is known of the run.
        std::optional<unsigned int> graine;
        if (millitm_impose) graine = *millitm_impose;
        q = requete_course(graine, 0, reglages_.cycles, reglages_.vitesse_adresse, course_.script, f.parametres);
    }
    if (q.size() > LONGUEUR_LIEN_MAX) {
        raison = "this " + std::string(rejeu_ ? "replay" : "run") + "'s link would be " + std::to_string(q.size()) +
                 " characters long, more than an address holds (" + std::to_string(LONGUEUR_LIEN_MAX) +
                 "): keep its replay file instead";
        q.clear();
    }
    if (q == requete_montree_ && raison.empty()) return;
    requete_montree_ = q;
    js::lien(q, raison);
}

// The colony's French texts on the text screen, in English, in the order of
// their rows.
void Page::sous_titres() {
    std::string s;
    if (mode_video == MODE_TEXTE) {
        for (int l = 0; l < LIGNES_TEXTE; ++l) {
            std::string rangee(COLONNES_TEXTE, ' ');
            for (int c = 0; c < COLONNES_TEXTE; ++c) rangee[static_cast<std::size_t>(c)] = static_cast<char>(texte[l][c].car);
            for (const auto& [francais, anglais] : reglages_.sous_titres)
                if (!francais.empty() && rangee.find(francais) != std::string::npos) {
                    // The French as it reads, then its English.
                    s += cp437_vers_utf8(francais);
                    s += '\t';
                    s += anglais;
                    s += '\n';
                }
        }
    }
    if (s == sous_titres_montres_) return;
    sous_titres_montres_ = s;
    js::sous_titres(s);
}

}  // namespace fm
