// The display of the browser page, on Emscripten.
//
// The program draws into the raster and the text screen of the platform
// layer; this backend copies them into a canvas of the page (the page's CSS
// scales it by a whole factor, kept sharp), turns the page's keys into the
// keyboard queue, and paces the cycle loop, by the rules it shares with the
// window (display/commun/). Where the colony waits for a key or a cycle ends,
// the run yields to the browser (Asyncify unwinds and rewinds the stack), so
// the simulation's code is the one the desktop runs. The page's half is
// interface.js; the link of the run is lien_web.cpp.
#include "display/web/affichage_web.hpp"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "display/commun/cadence.hpp"
#include "display/commun/clavier.hpp"
#include "display/commun/horloge.hpp"
#include "display/commun/ligne_ecran.hpp"
#include "display/commun/police.hpp"
#include "display/commun/rythme.hpp"
#include "display/commun/titre.hpp"
#include "display/web/lien_web.hpp"
#include "platform/palette.hpp"
#include "platform/plateforme.hpp"

namespace fm {

// ------------------------------------------------------------ the page's side

// Sleeps `ms` milliseconds (0: only lets the browser run once, < 0: without
// end) or until a key comes, whichever is first.
EM_ASYNC_JS(void, js_attendre, (double ms), {
    await Module.fourmiliere.attendre(ms);
});

// The next key of the page: its code point, plus 0x10000 when it was produced
// by holding the key down; -1 when none is waiting.
EM_JS(int, js_touche, (), { return Module.fourmiliere.touche(); });

EM_JS(void, js_presenter, (const std::uint32_t* pixels, int largeur, int hauteur), {
    Module.fourmiliere.presenter(HEAPU8.subarray(pixels, pixels + largeur * hauteur * 4), largeur, hauteur);
});

EM_JS(void, js_etat, (const char* texte), { Module.fourmiliere.etat(UTF8ToString(texte)); });

EM_JS(void, js_lien, (const char* requete, int complet), {
    Module.fourmiliere.lien(UTF8ToString(requete), complet != 0);
});

EM_JS(void, js_fin, (int statut, const char* message), {
    Module.fourmiliere.fin(statut, UTF8ToString(message));
});

namespace {

constexpr int HAUTEUR_TEXTE = 16 * LIGNES_TEXTE;  // 400: the text screen is 640 x 400

// The browser draws at 60 Hz; a picture more often would not be seen.
constexpr auto PERIODE_IMAGE = std::chrono::microseconds(16667);

struct Touche {
    int code;
    bool repetition;
};

class Page final : public SansAffichage {
public:
    explicit Page(const ReglagesPage& r)
        : SansAffichage(nullptr, r.script), reglages_(r), ligne_(r.ligne), lien_(r.script),
          cadence_(r.vitesse) {
        if (r.fermeture) fermer_a(r.fermeture->first, r.fermeture->second);
    }

    std::optional<std::string> lire_ligne() override;
    void attendre_touche() override;
    void changement_mode(int mode) override;
    void fin_saisie() override;
    void fin_cycle(std::int64_t cycle) override;
    void fin_course() override;

private:
    void recevoir();
    void attendre(Instant limite);
    void ceder();
    void attendre_sans_fin();
    void livrer(bool repetitions);

    void image(Instant t);
    void presenter();
    void dessiner_raster();
    void dessiner_texte();
    void etat(bool tout_de_suite);

    void dormir_jusqua(Instant echeance);
    void changer_vitesse(char touche);

    ReglagesPage reglages_;
    Phase phase_ = Phase::saisie;
    std::optional<std::string> ligne_;  // the address's number, until it is read
    bool ligne_de_l_adresse_ = false;   // the number taken came from the address
    std::deque<Touche> recues_;
    bool saisie_en_cours_ = false;
    bool curseur_visible_ = false;
    int case_attendue_ = 0;  // the ant slot a step-mode wait holds up

    std::uint32_t pixels_[HAUTEUR][LARGEUR] = {};
    Instant prochaine_image_{};
    SuiviTitre suivi_titre_;
    LienCourse lien_;
    std::string lien_montre_;

    Cadence cadence_;
    bool vitesse_changee_ = false;
};

// ------------------------------------------------------------------ events

void Page::recevoir() {
    for (int k; (k = js_touche()) >= 0;) {
        const char32_t point = static_cast<char32_t>(k & 0xFFFF);
        const bool repetition = (k & 0x10000) != 0;
        int code = -1;
        if (point == TOUCHE_ENTREE || point == TOUCHE_RETOUR_ARRIERE || point == TOUCHE_ECHAP)
            code = static_cast<int>(point);
        else if (point >= 0x20)
            code = octet_cp437(point);
        if (code >= 0) recues_.push_back({code, repetition});
    }
}

// Until `limite` or a key, whichever is first; once past it, the browser
// still runs once.
void Page::attendre(Instant limite) {
    const double ms = std::chrono::duration<double, std::milli>(limite - Horloge::now()).count();
    js_attendre(std::max(ms, 0.0));
    recevoir();
}

void Page::ceder() {
    js_attendre(0);
    recevoir();
}

void Page::attendre_sans_fin() {
    js_attendre(-1);
    recevoir();
}

void Page::livrer(bool repetitions) {
    while (!recues_.empty()) {
        const Touche t = recues_.front();
        recues_.pop_front();
        if (t.repetition && !repetitions) continue;
        if (t.code == '+' || t.code == '-') changer_vitesse(static_cast<char>(t.code));
        // A replayed colony gets only the keys of its file.
        if (reglages_.rejeu) continue;
        lien_.noter(t.code, faits_course(), case_attendue_);
        empiler_touche(t.code);
    }
}

// ----------------------------------------------------------------- picture

void Page::image(Instant t) {
    prochaine_image_ = t + PERIODE_IMAGE;
    presenter();
    cadence_.noter(faits_course().cycle, t);
    etat(false);
    // The browser draws it and hands over its events meanwhile.
    ceder();
    livrer(true);
}

void Page::presenter() {
    if (mode_video == MODE_GRAPHIQUE) {
        dessiner_raster();
        js_presenter(&pixels_[0][0], LARGEUR, HAUTEUR);
    } else if (mode_video == MODE_TEXTE) {
        dessiner_texte();
        js_presenter(&pixels_[0][0], LARGEUR, HAUTEUR_TEXTE);
    }
}

// RGBA as the canvas holds it, in memory order.
std::uint32_t rgba(int code) {
    const auto& c = palette_rgb[code & 15];
    return 0xFF000000u | (std::uint32_t{c[2]} << 16) | (std::uint32_t{c[1]} << 8) | c[0];
}

void Page::dessiner_raster() {
    std::uint32_t couleurs[16];
    for (int i = 0; i < 16; ++i) couleurs[i] = rgba(i);
    for (int y = 0; y < HAUTEUR; ++y)
        for (int x = 0; x < LARGEUR; ++x) pixels_[y][x] = couleurs[raster[y][x] & 15];
}

void Page::dessiner_texte() {
    const bool avec_curseur = phase_ == Phase::saisie && saisie_en_cours_ && curseur_visible_;
    for (int l = 0; l < LIGNES_TEXTE; ++l) {
        for (int c = 0; c < COLONNES_TEXTE; ++c) {
            const Cellule& cellule = texte[l][c];
            const std::uint32_t encre = rgba(cellule.couleur), fond = rgba(cellule.fond);
            const bool curseur = avec_curseur && l == ligne_texte - 1 && c == colonne_texte - 1;
            for (int r = 0; r < 16; ++r) {
                const unsigned bits = rangee_cellule(cellule.car, r, curseur);
                std::uint32_t* p = &pixels_[l * 16 + r][c * 8];
                for (int b = 0; b < 8; ++b) p[b] = (bits & (0x80u >> b)) != 0 ? encre : fond;
            }
        }
    }
}

// The status line: the window's title, and the link of the run. The page
// has no pause and no new run of its own.
void Page::etat(bool tout_de_suite) {
    const FaitsCourse f = faits_course();
    FaitsTitre faits;
    faits.phase = phase_;
    faits.nombre_fourmis = f.nombre_fourmis;
    faits.graine = f.graine;
    faits.cycle = f.cycle;
    faits.vitesse = cadence_.vitesse();
    faits.pas_a_pas = f.pas_a_pas;
    faits.case_attendue = case_attendue_;
    faits.relance = false;
    faits.parametres = f.parametres;
    if (phase_ == Phase::course && !f.pas_a_pas) faits.atteinte = cadence_.atteinte();
    const Titre t = titre_fenetre(faits);
    if (suivi_titre_.a_ecrire(t, tout_de_suite, Horloge::now())) js_etat(t.complet.c_str());
    if (phase_ == Phase::saisie) return;
    const std::string l =
        requete_course(f.graine, f.nombre_fourmis, reglages_.cycles,
                       reglages_.vitesse_donnee ? std::optional<int>(reglages_.vitesse) : std::nullopt,
                       lien_.touches(f.nombre_fourmis), f.parametres);
    if (l != lien_montre_) {
        js_lien(l.c_str(), lien_.complet());
        lien_montre_ = l;
    }
}

// -------------------------------------------------------------------- pace

// As the window does: sleeps until `echeance`, showing pictures on time
// meanwhile, and returns early when a key has changed the pace; a cycle due
// before the next picture runs at once.
void Page::dormir_jusqua(Instant echeance) {
    vitesse_changee_ = false;
    for (;;) {
        const Instant t = Horloge::now();
        if (t >= prochaine_image_) image(t);
        if (vitesse_changee_ || t >= echeance || echeance <= prochaine_image_) return;
        attendre(std::min(echeance, prochaine_image_));
        livrer(true);
    }
}

void Page::changer_vitesse(char touche) {
    if (!cadence_.changer(touche, faits_course().cycle, Horloge::now())) return;
    vitesse_changee_ = true;
    etat(true);
}

// ------------------------------------------------------------------- hooks

std::optional<std::string> Page::lire_ligne() {
    if (ligne_) {
        // The address's number, as if typed: the entry checks it.
        std::string l = *ligne_;
        ligne_.reset();
        ligne_de_l_adresse_ = true;
        return l;
    }
    ligne_de_l_adresse_ = false;
    LigneEcran ligne;
    saisie_en_cours_ = true;
    curseur_visible_ = true;
    Instant clignotement = Horloge::now() + CLIGNOTEMENT;
    etat(true);
    for (;;) {
        presenter();
        attendre(clignotement);
        const Instant t = Horloge::now();
        if (t >= clignotement) {
            curseur_visible_ = !curseur_visible_;
            clignotement = t + CLIGNOTEMENT;
        }
        while (!recues_.empty()) {
            const int c = recues_.front().code;
            recues_.pop_front();
            curseur_visible_ = true;
            clignotement = t + CLIGNOTEMENT;
            if (ligne.touche(c)) {
                // Keys typed after Enter are dropped, as the window does: the
                // run starts as its first picture does.
                recues_.clear();
                saisie_en_cours_ = false;
                presenter();
                return ligne.ligne();
            }
        }
    }
}

void Page::fin_saisie() {
    etat(true);
    // A number the address gave starts the run at once; a typed one stays on
    // the screen for a moment, as in the window.
    if (!ligne_de_l_adresse_) {
        presenter();
        const Instant fin = Horloge::now() + TENUE_ECHO;
        while (Horloge::now() < fin) attendre(fin);
    }
    // Keys typed while the number is shown are dropped, as in the window.
    recevoir();
    recues_.clear();
}

void Page::changement_mode(int mode) {
    if (mode == MODE_GRAPHIQUE) phase_ = Phase::course;
}

void Page::fin_cycle(std::int64_t cycle) {
    if (cadence_.horloge_a_lire()) {
        const Instant t = Horloge::now();
        const std::optional<Instant> due = cadence_.fin_cycle(cycle, t);
        if (due && *due > prochaine_image_) dormir_jusqua(*due);
        else if (t >= prochaine_image_) image(t);
    }
    // Then the address's keys due at the coming poll, after those typed on
    // the page now, which the link writes first.
    SansAffichage::fin_cycle(cycle);
}

void Page::attendre_touche() {
    // The program waits in step mode, at the slot of the poll just made.
    case_attendue_ = faits_course().case_fourmi;
    recevoir();
    livrer(true);
    if (!touche_en_attente()) {
        if (!script_fini() || reglages_.rejeu) {
            // The address's keys come first, as in a headless run.
            SansAffichage::attendre_touche();
        } else {
            presenter();
            etat(true);
            while (!touche_en_attente()) {
                attendre_sans_fin();
                livrer(true);
            }
            // Keys pressed together with this one wait for the next poll; a
            // key held down is not pressed again.
            const Instant fin = Horloge::now() + ACCORD;
            while (Horloge::now() < fin) {
                attendre(fin);
                livrer(false);
            }
        }
    }
    case_attendue_ = 0;
    // The pace starts again from here, not from before the wait.
    cadence_.repartir(faits_course().cycle, Horloge::now());
    cadence_.oublier();
}

void Page::fin_course() {
    SansAffichage::fin_course();
    phase_ = Phase::fin;
    presenter();
    etat(true);
}

}  // namespace

std::unique_ptr<Affichage> ouvrir_page(const ReglagesPage& reglages) { return std::make_unique<Page>(reglages); }

void page_finie(int statut, const std::string& message) { js_fin(statut, message.c_str()); }

}  // namespace fm
