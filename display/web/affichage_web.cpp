// The display of the browser page, on Emscripten.
//
// The program draws into the raster and the text screen of the platform
// layer; this backend copies them into a canvas of the page (the page's CSS
// scales it by a whole factor, kept sharp), turns the page's keys into the
// keyboard queue with the window's rules, and paces the cycle loop. Where the
// colony waits for a key or a cycle ends, the run yields to the browser
// (Asyncify unwinds and rewinds the stack), so the simulation's code is the
// one the desktop runs. The page's half is interface.js.
#include "display/web/affichage_web.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>

#include "display/fenetre/clavier.hpp"
#include "display/fenetre/police.hpp"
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

// The window's times, in milliseconds (see display/fenetre/).
constexpr double CLIGNOTEMENT = 267;
constexpr int CURSEUR_HAUT = 13;
constexpr int CURSEUR_BAS = 14;
constexpr double TENUE_ECHO = 1000;
constexpr double ACCORD = 50;
constexpr double RETARD_MAX = 100;
// The browser draws at 60 Hz; a picture more often would not be seen.
constexpr double PERIODE_IMAGE = 1000.0 / 60;

struct Touche {
    int code;
    bool repetition;
};

double maintenant() { return emscripten_get_now(); }

// A code point as the code page 437 byte the program reads, as the window
// does; -1 when code page 437 has no such character.
int octet_de(std::uint32_t point) {
    std::string utf8;
    if (point < 0x80) {
        utf8 += static_cast<char>(point);
    } else if (point < 0x800) {
        utf8 += static_cast<char>(0xC0 | (point >> 6));
        utf8 += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (point >> 12));
        utf8 += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        return -1;
    }
    const std::string octets = octets_cp437(utf8);
    return octets.size() == 1 ? static_cast<unsigned char>(octets[0]) : -1;
}

// What an address may carry unencoded.
bool sur(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == ':';
}

class Page final : public SansAffichage {
public:
    explicit Page(const ReglagesPage& r)
        : SansAffichage(nullptr, r.script), reglages_(r), vitesse_(r.vitesse), ligne_(r.ligne),
          script_(r.script) {
        if (r.fermeture) fermer_a(r.fermeture->first, r.fermeture->second);
        for (const ToucheScript& t : r.script)
            if (t.touche < 0x20 || t.touche > 0x7E) lien_complet_ = false;
    }

    std::optional<std::string> lire_ligne() override;
    void attendre_touche() override;
    void changement_mode(int mode) override;
    void fin_saisie() override;
    void fin_cycle(std::int64_t cycle) override;
    void fin_course() override;

private:
    enum class Phase { saisie, course, fin };

    void recevoir();
    void attendre(double ms);
    void livrer(bool repetitions);
    void noter(int code);

    void image(double t);
    void presenter();
    void dessiner_raster();
    void dessiner_texte();
    void etat();

    std::vector<ToucheScript> touches_course() const;

    void cadencer(std::int64_t cycle);
    void dormir_jusqua(double echeance);
    void changer_vitesse(char touche);

    ReglagesPage reglages_;
    Phase phase_ = Phase::saisie;
    int vitesse_;
    std::optional<std::string> ligne_;  // the address's number, until it is read
    bool ligne_de_l_adresse_ = false;   // the number taken came from the address
    std::deque<Touche> recues_;
    bool saisie_en_cours_ = false;
    bool curseur_visible_ = false;
    int case_attendue_ = 0;

    std::uint32_t pixels_[HAUTEUR][LARGEUR] = {};
    double prochaine_image_ = 0;
    std::string etat_montre_;

    // The keys of the run as a script, for the link that replays it: the
    // address's, and those typed on the page, each where it reached the colony.
    std::vector<ToucheScript> script_;
    std::vector<ToucheScript> tapees_;
    bool lien_complet_ = true;  // false once a key no script can hold was typed
    std::string lien_montre_;

    // Pace: cycle `cycle_depart_` ended at `depart_` (milliseconds).
    bool en_course_ = false;
    bool vitesse_changee_ = false;
    double depart_ = 0;
    std::int64_t cycle_depart_ = 0;
    std::int64_t avant_horloge_ = 1;  // cycles until the clock is read
    std::int64_t pas_horloge_ = 1;
    double dernier_controle_ = 0;
};

// ------------------------------------------------------------------ events

void Page::recevoir() {
    for (int k; (k = js_touche()) >= 0;) {
        const std::uint32_t point = static_cast<std::uint32_t>(k & 0xFFFF);
        const bool repetition = (k & 0x10000) != 0;
        int code = -1;
        if (point == TOUCHE_ENTREE || point == TOUCHE_RETOUR_ARRIERE || point == TOUCHE_ECHAP) code = point;
        else if (point >= 0x20) code = octet_de(point);
        if (code >= 0) recues_.push_back({code, repetition});
    }
}

void Page::attendre(double ms) {
    js_attendre(ms);
    recevoir();
}

// Where a key handed on now would have to wait in a script to reach the
// colony at the same point: from the next poll.
void Page::noter(int code) {
    if (code < 0x20 || code > 0x7E) {
        lien_complet_ = false;
        return;
    }
    const FaitsCourse f = faits_course();
    ToucheScript t{f.cycle + 1, 1, static_cast<char>(code)};
    // In step mode the poll of the slot has been made: the key waits from
    // the next slot's (a slot past the last is the next cycle's first).
    if (case_attendue_ > 0) t.case_fourmi = case_attendue_ + 1;
    tapees_.push_back(t);
}

void Page::livrer(bool repetitions) {
    while (!recues_.empty()) {
        const Touche t = recues_.front();
        recues_.pop_front();
        if (t.repetition && !repetitions) continue;
        if (t.code == '+' || t.code == '-') changer_vitesse(static_cast<char>(t.code));
        // A replayed colony gets only the keys of its file.
        if (reglages_.rejeu) continue;
        noter(t.code);
        empiler_touche(t.code);
    }
}

// ----------------------------------------------------------------- picture

void Page::image(double t) {
    prochaine_image_ = t + PERIODE_IMAGE;
    presenter();
    etat();
    // The browser draws it and hands over its events meanwhile.
    attendre(0);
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

namespace {

// RGBA as the canvas holds it, in memory order.
std::uint32_t rgba(int code) {
    const auto& c = palette_rgb[code & 15];
    return 0xFF000000u | (std::uint32_t{c[2]} << 16) | (std::uint32_t{c[1]} << 8) | c[0];
}

}  // namespace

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
            const unsigned char* glyphe = police_cp437[cellule.car];
            const std::uint32_t encre = rgba(cellule.couleur), fond = rgba(cellule.fond);
            // The cursor takes the colour of the character under it.
            const bool curseur = avec_curseur && l == ligne_texte - 1 && c == colonne_texte - 1;
            for (int r = 0; r < 16; ++r) {
                unsigned bits = glyphe[r];
                if (curseur && r >= CURSEUR_HAUT && r <= CURSEUR_BAS) bits = 0xFF;
                std::uint32_t* p = &pixels_[l * 16 + r][c * 8];
                for (int b = 0; b < 8; ++b) p[b] = (bits & (0x80u >> b)) != 0 ? encre : fond;
            }
        }
    }
}

// The status line: the facts of the window's title, and the link of the run.
void Page::etat() {
    const FaitsCourse f = faits_course();
    const std::string fourmis = std::to_string(f.nombre_fourmis) + (f.nombre_fourmis == 1 ? " ant" : " ants");
    std::string s = "fourmiliere";
    if (phase_ == Phase::saisie) {
        s += f.nombre_fourmis > 0 ? " - " + fourmis : " - number of ants?";
    } else {
        const bool attente = case_attendue_ > 0;
        s += " - " + fourmis + " - seed " + std::to_string(f.graine) + " - cycle " +
             std::to_string(attente ? f.cycle + 1 : f.cycle) + " - " +
             (vitesse_ > 0 ? std::to_string(vitesse_) + (vitesse_ == 1 ? " cycle/s" : " cycles/s")
                           : std::string("unpaced")) +
             " - ";
        if (phase_ == Phase::fin) s += "ended";
        else if (f.pas_a_pas) s += attente ? "step by step, ant " + std::to_string(case_attendue_) : "step by step";
        else s += "running";
        const std::string l =
            requete_course(f.graine, f.nombre_fourmis, reglages_.cycles,
                           reglages_.vitesse_donnee ? std::optional<int>(reglages_.vitesse) : std::nullopt,
                           touches_course());
        if (l != lien_montre_) {
            js_lien(l.c_str(), lien_complet_);
            lien_montre_ = l;
        }
    }
    if (s != etat_montre_) {
        js_etat(s.c_str());
        etat_montre_ = s;
    }
}

// Both scripts in one, in their order. A key typed on the page reached the
// queue before the address's keys of the same poll, which wait from that poll.
std::vector<ToucheScript> Page::touches_course() const {
    std::vector<ToucheScript> t;
    std::size_t a = 0, b = 0;
    // A slot past the last waits from the next cycle's first poll: written so,
    // the order of the positions is the order of the polls.
    const std::int64_t n = faits_course().nombre_fourmis;
    auto poll = [n](ToucheScript x) {
        if (x.case_fourmi > n) x = {x.cycle + 1, 1, x.touche};
        return x;
    };
    auto avant = [](const ToucheScript& x, const ToucheScript& y) {
        return x.cycle < y.cycle || (x.cycle == y.cycle && x.case_fourmi <= y.case_fourmi);
    };
    while (a < script_.size() || b < tapees_.size()) {
        if (b < tapees_.size() && (a == script_.size() || avant(poll(tapees_[b]), poll(script_[a]))))
            t.push_back(poll(tapees_[b++]));
        else
            t.push_back(poll(script_[a++]));
    }
    return t;
}

// -------------------------------------------------------------------- pace

void Page::dormir_jusqua(double echeance) {
    vitesse_changee_ = false;
    for (;;) {
        const double t = maintenant();
        if (t >= prochaine_image_) image(t);
        if (vitesse_changee_ || maintenant() >= echeance) return;
        attendre(std::min(echeance, prochaine_image_) - maintenant());
        livrer(true);
    }
}

void Page::changer_vitesse(char touche) {
    const double t = maintenant();
    double mesuree = 0;
    if (en_course_ && t > depart_)
        mesuree = static_cast<double>(faits_course().cycle - cycle_depart_) * 1000.0 / (t - depart_);
    const int v = vitesse_apres(vitesse_, touche, mesuree);
    if (v == vitesse_) return;
    vitesse_ = v;
    vitesse_changee_ = true;
    depart_ = t;
    cycle_depart_ = faits_course().cycle;
    avant_horloge_ = pas_horloge_ = 1;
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
    const int ligne = ligne_texte;
    Cellule avant[COLONNES_TEXTE];
    std::memcpy(avant, texte[ligne - 1], sizeof avant);
    std::string tape;
    auto effacer_un = [&] {
        tape.pop_back();
        _settextposition(static_cast<std::int16_t>(ligne), static_cast<std::int16_t>(colonne_texte - 1));
        texte[ligne - 1][colonne_texte - 1] = avant[colonne_texte - 1];
    };
    saisie_en_cours_ = true;
    curseur_visible_ = true;
    double clignotement = maintenant() + CLIGNOTEMENT;
    etat();
    for (;;) {
        presenter();
        attendre(clignotement - maintenant());
        const double t = maintenant();
        if (t >= clignotement) {
            curseur_visible_ = !curseur_visible_;
            clignotement = t + CLIGNOTEMENT;
        }
        while (!recues_.empty()) {
            const int c = recues_.front().code;
            recues_.pop_front();
            curseur_visible_ = true;
            clignotement = t + CLIGNOTEMENT;
            if (c == TOUCHE_ENTREE) {
                // Keys typed after Enter are dropped, as the window does: the
                // run starts as its first picture does.
                recues_.clear();
                saisie_en_cours_ = false;
                presenter();
                return tape;
            }
            if (c == TOUCHE_RETOUR_ARRIERE) {
                if (!tape.empty()) effacer_un();
            } else if (c == TOUCHE_ECHAP) {
                while (!tape.empty()) effacer_un();
            } else if (c >= 0x20 && colonne_texte < COLONNES_TEXTE) {
                // The last column stays free: the line never wraps.
                const char un[2] = {static_cast<char>(c), '\0'};
                _outtext(un);
                tape += static_cast<char>(c);
            }
        }
    }
}

void Page::fin_saisie() {
    etat();
    // A number the address gave starts the run at once; a typed one stays on
    // the screen for a moment, as in the window.
    // Keys typed while the number is shown are dropped, as in the window.
    if (!ligne_de_l_adresse_) {
        presenter();
        const double fin = maintenant() + TENUE_ECHO;
        while (maintenant() < fin) attendre(fin - maintenant());
    }
    recevoir();
    recues_.clear();
}

void Page::changement_mode(int mode) {
    if (mode == MODE_GRAPHIQUE) phase_ = Phase::course;
}

void Page::fin_cycle(std::int64_t cycle) {
    cadencer(cycle);
    // Then the address's keys due at the coming poll, after those typed on
    // the page now, which the link writes first.
    SansAffichage::fin_cycle(cycle);
}

void Page::cadencer(std::int64_t cycle) {
    // Unpaced, a short cycle costs little more than reading the clock: it is
    // read every pas_horloge_ cycles, adjusted to about once a millisecond.
    if (--avant_horloge_ > 0) return;
    const double t = maintenant();
    avant_horloge_ = 1;
    if (vitesse_ == 0) {
        const double ecoule = t - dernier_controle_;
        dernier_controle_ = t;
        if (ecoule < 1) pas_horloge_ = std::min<std::int64_t>(2 * pas_horloge_, 1 << 20);
        else if (ecoule > 4) pas_horloge_ = std::max<std::int64_t>(1, pas_horloge_ / 2);
        avant_horloge_ = pas_horloge_;
    }
    if (!en_course_) {
        en_course_ = true;
        depart_ = t;
        cycle_depart_ = cycle;
    }
    if (vitesse_ > 0) {
        const double due = depart_ + static_cast<double>(cycle - cycle_depart_) * 1000.0 / vitesse_;
        if (due - t > 0.5) {
            dormir_jusqua(due);
            return;
        }
        if (t - due > RETARD_MAX) {
            depart_ = t;
            cycle_depart_ = cycle;
        }
    }
    if (t >= prochaine_image_) image(t);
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
            etat();
            while (!touche_en_attente()) {
                attendre(-1);
                livrer(true);
            }
            // Keys pressed together with this one wait for the next poll; a
            // key held down is not pressed again.
            const double fin = maintenant() + ACCORD;
            while (maintenant() < fin) {
                attendre(fin - maintenant());
                livrer(false);
            }
        }
    }
    case_attendue_ = 0;
    // The pace starts again from here, not from before the wait.
    depart_ = maintenant();
    cycle_depart_ = faits_course().cycle;
}

void Page::fin_course() {
    SansAffichage::fin_course();
    phase_ = Phase::fin;
    presenter();
    etat();
}

}  // namespace

std::string requete_course(unsigned int graine, int fourmis, std::int64_t cycles, std::optional<int> vitesse,
                           const std::vector<ToucheScript>& touches) {
    std::string q = "seed=" + std::to_string(graine) + "&ants=" + std::to_string(fourmis);
    if (cycles > 0) q += "&cycles=" + std::to_string(cycles);
    if (vitesse) q += "&speed=" + std::to_string(*vitesse);
    if (!touches.empty()) {
        q += "&keys=";
        static const char hex[] = "0123456789ABCDEF";
        for (std::size_t i = 0; i < touches.size(); ++i) {
            const ToucheScript& t = touches[i];
            if (i > 0) q += "%2C";
            q += std::to_string(t.cycle) + ":" + std::to_string(t.case_fourmi) + ":";
            const unsigned char c = static_cast<unsigned char>(t.touche);
            if (sur(static_cast<char>(c))) {
                q += static_cast<char>(c);
            } else {
                q += '%';
                q += hex[c >> 4];
                q += hex[c & 15];
            }
        }
    }
    return q;
}

std::unique_ptr<Affichage> ouvrir_page(const ReglagesPage& reglages) { return std::make_unique<Page>(reglages); }

void page_finie(int statut, const std::string& message) { js_fin(statut, message.c_str()); }

}  // namespace fm
