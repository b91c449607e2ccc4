// What the page shows: the screens and the panel as colour codes, sent to
// their canvases where they changed (the page's CSS scales the canvases,
// kept sharp); the status line, the controls' state, the link of the run in
// the address bar, and the English of the colony's French texts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "display/commun/aide.hpp"
#include "display/commun/disposition.hpp"
#include "display/commun/ligne_etat.hpp"
#include "display/commun/marque.hpp"
#include "display/commun/modele.hpp"
#include "display/commun/police.hpp"
#include "display/web/page_web.hpp"
#include "display/web/pont_js.hpp"
#include "platform/cp437.hpp"

namespace fm {

namespace {

// While the loop runs, the panel's canvas is sent at most this often: its
// figures are read as the cycle number, not watched move.
constexpr auto PERIODE_PANNEAU = std::chrono::milliseconds(200);
// The rows of the window's status strip that the page's bar shows: the bar
// and a row or two of black round it.
constexpr int PREMIERE_LIGNE_BARRE = Y_BARRE - 2, LIGNES_BARRE = HAUTEUR_BARRE + 4;
// The tiles by which what changed of a canvas is sent.
constexpr int TUILE_ENVOI = 32;
// Its figures in words change at most twice a second: they are announced.
constexpr auto PERIODE_CHIFFRES = std::chrono::milliseconds(500);

}  // namespace

void Page::presenter(bool en_course) {
    // The model panel shows the run as it stands.
    if (modele_affiche_) modele();
    const Instant t = Horloge::now();
    const bool panneau = !en_course || t - panneau_envoye_ >= PERIODE_PANNEAU;
    if (mode_video == MODE_GRAPHIQUE) {
        // Once the tables are gone the picture stays as it was last shown.
        if (!tables_) return;
        composer_monde(panneau);
    } else if (mode_video == MODE_TEXTE) {
        composer_texte();
    } else {
        return;
    }
    envoyer(0, monde_.data(), monde_montre_.data(), LARGEUR, 0);
    if (panneau) {
        envoyer(1, panneau_.data(), panneau_montre_.data(), LARGEUR_PANNEAU, LARGEUR);
        panneau_envoye_ = t;
    }
    sous_titres();
    chiffres();
    composer_barre();
}

// The timeline's bar under the world, drawn as the window's status line
// draws it (the cycles one may go to in grey, the one shown in white), sent
// when it changed; black where there is none.
void Page::composer_barre() {
    FaitsEtat f;
    f.titre.cycle = faits_course().cycle;
    if (mode_video == MODE_GRAPHIQUE && tables_ && (phase_ == Phase::course || phase_ == Phase::fin)) f.horizon = horizon();
    bande_.resize(static_cast<std::size_t>(LARGEUR) * HAUTEUR_BANDE);
    barre_.resize(static_cast<std::size_t>(LARGEUR) * LIGNES_BARRE);
    std::fill(barre_.begin(), barre_.end(), std::uint8_t{0});
    if (f.horizon > 0) {
        dessiner_bande(bande_.data(), f);
        std::memcpy(barre_.data(), bande_.data() + static_cast<std::ptrdiff_t>(PREMIERE_LIGNE_BARRE) * LARGEUR,
                    barre_.size());
    }
    if (barre_ == barre_montree_) return;
    barre_montree_ = barre_;
    rgba_barre_.resize(barre_.size());
    for (std::size_t i = 0; i < barre_.size(); ++i) rgba_barre_[i] = couleurs_[barre_[i] & 15];
    js::presenter(2, rgba_barre_.data(), LARGEUR, 0, 0, 0, LARGEUR, LIGNES_BARRE);
}

// The panel's figures as text, when they changed, at most every PERIODE_CHIFFRES.
void Page::chiffres() {
    const Instant t = Horloge::now();
    if (t - chiffres_envoyes_ < PERIODE_CHIFFRES) return;
    std::string s = vue_.panneau() && mode_video == MODE_GRAPHIQUE ? vue_.texte_panneau() : std::string();
    if (s == chiffres_montres_) return;
    chiffres_montres_ = std::move(s);
    chiffres_envoyes_ = t;
    js::chiffres(chiffres_montres_);
}

// The raster, with what the Vue draws over its copy, and the panel when it
// is to be sent; the mark of a step-mode wait over the world.
void Page::composer_monde(bool avec_panneau) {
    const std::uint8_t* vue = vue_.composer_monde();
    for (int y = 0; y < HAUTEUR; ++y)
        std::memcpy(&monde_[static_cast<std::size_t>(y) * LARGEUR],
                    vue != nullptr ? vue + static_cast<std::ptrdiff_t>(y) * LARGEUR : raster[y], LARGEUR);
    if (avec_panneau) {
        if (const std::uint8_t* panneau = vue_.composer_panneau(cadence_.vitesse()))
            std::memcpy(panneau_.data(), panneau, panneau_.size());
        else
            std::fill(panneau_.begin(), panneau_.end(), std::uint8_t{0});
    }
    if (en_attente_ && case_attendue_ > 0) {
        const FaitsCourse f = faits_course();
        dessiner_marque(monde_.data(), LARGEUR, f.x_case, f.y_case);
    }
    if (aide_) dessiner_aide();
}

// The help of the window (F1) over the middle of the world, in the text
// screen's glyphs.
void Page::dessiner_aide() {
    const FaitsCourse f = faits_course();
    const Cellules cellules = cellules_aide(f.parametres_en_vigueur, f.nom_monde, rejeu_);
    const int lignes = static_cast<int>(cellules.size());
    const int colonnes = lignes > 0 ? static_cast<int>(cellules[0].size()) : 0;
    const int x0 = std::max(0, (LARGEUR - colonnes * 8) / 2), y0 = std::max(0, (HAUTEUR - lignes * 16) / 2);
    for (int l = 0; l < lignes; ++l)
        for (int c = 0; c < colonnes; ++c) {
            const Cellule& cellule = cellules[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)];
            if (x0 + c * 8 + 8 > LARGEUR || y0 + l * 16 + 16 > HAUTEUR) continue;
            for (int r = 0; r < 16; ++r) {
                const unsigned bits = rangee_cellule(cellule.car, r, false);
                std::uint8_t* p = &monde_[static_cast<std::size_t>(y0 + l * 16 + r) * LARGEUR + x0 + c * 8];
                for (int b = 0; b < 8; ++b) p[b] = (bits & (0x80u >> b)) != 0 ? cellule.couleur & 15 : cellule.fond & 15;
            }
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

// What changed of `codes` since `montres` (both `largeur` codes a row),
// sent to canvas `ecran` through the columns of rgba_ from `colonne`: by
// tiles of TUILE_ENVOI pixels, the changed tiles of a row of tiles joined
// where they touch, so that a few ants moving over the whole world send a
// few small rectangles, not the world.
void Page::envoyer(int ecran, const std::uint8_t* codes, std::uint8_t* montres, int largeur, int colonne) {
    constexpr int T = TUILE_ENVOI;
    constexpr int PAS = LARGEUR + LARGEUR_PANNEAU;
    const int tuiles = (largeur + T - 1) / T;
    std::vector<bool> changee(static_cast<std::size_t>(tuiles));
    for (int y0 = 0; y0 < HAUTEUR; y0 += T) {
        const int y1 = std::min(HAUTEUR, y0 + T);
        bool une = false;
        for (int t = 0; t < tuiles; ++t) {
            const int x0 = t * T, l = std::min(largeur, x0 + T) - x0;
            bool c = false;
            for (int y = y0; y < y1 && !c; ++y)
                c = std::memcmp(codes + static_cast<std::ptrdiff_t>(y) * largeur + x0,
                                montres + static_cast<std::ptrdiff_t>(y) * largeur + x0, static_cast<std::size_t>(l)) != 0;
            changee[static_cast<std::size_t>(t)] = c;
            une = une || c;
        }
        if (!une) continue;
        for (int t = 0; t < tuiles;) {
            if (!changee[static_cast<std::size_t>(t)]) {
                ++t;
                continue;
            }
            int f = t;
            while (f + 1 < tuiles && changee[static_cast<std::size_t>(f + 1)]) ++f;
            const int x0 = t * T, x1 = std::min(largeur, (f + 1) * T);
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* a = codes + static_cast<std::ptrdiff_t>(y) * largeur;
                std::uint32_t* p = &rgba_[static_cast<std::size_t>(y) * PAS + static_cast<std::size_t>(colonne)];
                for (int x = x0; x < x1; ++x) p[x] = couleurs_[a[x] & 15];
                std::memcpy(montres + static_cast<std::ptrdiff_t>(y) * largeur + x0, a + x0,
                            static_cast<std::size_t>(x1 - x0));
            }
            js::presenter(ecran, rgba_.data(), PAS, colonne, x0, y0, x1 - x0, y1 - y0);
            t = f + 1;
        }
    }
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
    // What the model panel said of a change, for a moment.
    if (!message_.empty() && Horloge::now() < message_fin_) {
        t.complet += " - " + message_;
        resume += " - " + message_;
    }
    if (suivi_titre_.a_ecrire(t, tout_de_suite, Horloge::now())) js::etat(t.complet, resume);
    // The model in force beside the controls: a change shows once it acts.
    const FaitsCourse f = faits_course();
    std::string modele;
    for (std::string_view p = f.parametres_en_vigueur; !p.empty();) {
        const std::size_t blanc = std::min(p.find(' '), p.size());
        modele += (modele.empty() ? "" : ", ") + std::string(p.substr(0, blanc));
        p.remove_prefix(std::min(blanc + 1, p.size()));
    }
    modele = modele.empty() ? "The colony's own: every parameter at its default." : "This run: " + modele + ", every other parameter at its default.";
    if (!f.nom_monde.empty()) modele += " World: " + std::string(f.nom_monde) + ".";
    if (modele != modele_montre_) {
        modele_montre_ = modele;
        js::modele(modele);
    }
    panneau_modele();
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

// The model panel for the page's controls (interface.js), each row a line
// of fields apart by tabs. Its structure, once: the rows' names, bounds,
// defaults, meanings and, for a range wider than a slider, the value at
// each of its places (the panel's own slider); then, when it changed, what
// the rows hold, their marks and tags, and the brush.
void Page::panneau_modele() {
    PanneauModele& m = modele();
    // The rows' structure depends on the colony's table only: made once.
    if (structure_modele_montree_.empty()) {
        std::string structure;
        for (std::size_t k = 0; k < std::size(NOMS_PINCEAU); ++k)
            structure += (k > 0 ? "," : "") + std::string(NOMS_PINCEAU[k]);
        structure += '\t';
        for (std::size_t k = 0; k < std::size(TAILLES_PINCEAU); ++k)
            structure += (k > 0 ? "," : "") + std::to_string(TAILLES_PINCEAU[k]);
        structure += '\n';
        for (int i = 0; i < m.nombre_rangees(); ++i) {
            const RangeeModele r = m.rangee(i);
            structure += std::string(r.nom) + '\t' + std::to_string(r.min) + '\t' + std::to_string(r.max) + '\t' +
                         std::to_string(r.defaut) + '\t' + (r.interrupteur ? "1" : "0") + '\t' +
                         (i >= 2 ? "1" : "0") + '\t' + r.sens + '\t';
            if (!r.interrupteur && r.max - r.min > LARGEUR_CURSEUR_MODELE)
                for (int p = 0; p <= LARGEUR_CURSEUR_MODELE; ++p)
                    structure +=
                        (p > 0 ? "," : "") + std::to_string(valeur_du_curseur(p, LARGEUR_CURSEUR_MODELE, r.min, r.max));
            structure += '\n';
        }
        structure_modele_montree_ = std::move(structure);
        etat_modele_montre_.clear();
        js::structure_modele(structure_modele_montree_);
    }
    std::string etat = std::to_string(m.pinceau()) + '\t' + std::to_string(m.taille()) + '\n';
    for (int i = 0; i < m.nombre_rangees(); ++i) {
        const RangeeModele r = m.rangee(i);
        const int p = r.interrupteur || r.max - r.min <= LARGEUR_CURSEUR_MODELE
                          ? r.valeur
                          : position_du_curseur(r.valeur, LARGEUR_CURSEUR_MODELE, r.min, r.max);
        etat += (r.sans_valeur ? std::string() : std::to_string(r.valeur)) + '\t' + std::to_string(p) + '\t' +
                (r.marquee ? "1" : "0") + '\t' + (r.suivante ? "next run" : r.attente ? "wait" : "") + '\t' +
                quand_agit(r.au_depart) + '\n';
    }
    if (etat == etat_modele_montre_) return;
    etat_modele_montre_ = etat;
    js::etat_modele(etat);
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
    if (vue_.destinations()) d |= PAGE_DESTINATIONS;
    if (vue_.chaleur()) d |= PAGE_CHALEUR;
    if (vue_.traces()) d |= PAGE_TRACES;
    if (aide_) d |= PAGE_AIDE;
    if (clavier_modele_ && modele_affiche_) d |= PAGE_MODELE;
    if (depart_en_pause_) d |= PAGE_DEPART_PAUSE;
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
    const CleLien cle{lien_.version(), commencee,
                      commencee         ? static_cast<long>(f.graine)
                      : millitm_impose ? static_cast<long>(*millitm_impose)
                                        : -1L,
                      std::string(f.modifications)};
    if (cle == cle_lien_) return;
    cle_lien_ = cle;
    std::string q, raison;
    if (rejeu_) {
        q = requete_rejeu(course_.texte_rejeu, reglages_.vitesse_adresse);
    } else if (commencee) {
        q = requete_course(f.graine, f.nombre_fourmis, reglages_.cycles, reglages_.vitesse_adresse,
                           lien_.touches(f.nombre_fourmis), f.parametres_hors_defaut, f.modifications);
        if (!lien_.complet())
            raison = "keys other than printable characters were typed: the link does not hold them; "
                     "the replay file does";
    } else {
        // Before the number: what is known of the run.
        std::optional<unsigned int> graine;
        if (millitm_impose) graine = *millitm_impose;
        q = requete_course(graine, 0, reglages_.cycles, reglages_.vitesse_adresse, course_.script, f.parametres_hors_defaut,
                           f.modifications);
    }
    // The page's paused start, as the address gave it or its box has it now.
    if (depart_en_pause_ && !rejeu_) q += std::string(q.empty() ? "" : "&") + "paused";
    if (q.size() > LONGUEUR_LIEN_MAX) {
        raison = "this " + std::string(rejeu_ ? "replay" : "run") + "'s link would be " + std::to_string(q.size()) +
                 " characters long, more than an address holds (" + std::to_string(LONGUEUR_LIEN_MAX) +
                 "): there is no link to it; its replay file (Save replay) gives it";
        q = MARQUE_TROP_LONG;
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
