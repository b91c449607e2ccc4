// The display of the browser page, on Emscripten: the hooks of the display
// interface. The run is paced on the browser's frames: each frame runs the
// cycles due by then and shows the picture, and none comes while the page is
// hidden, so the run stops there and starts again from its pace when it
// shows. Where the colony waits for a key or for a frame, the run yields to
// the browser (Asyncify unwinds and rewinds the stack), so the simulation's
// code is the one the desktop runs. The class is described in page_web.hpp.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "display/commun/rythme.hpp"
#include "display/web/page_web.hpp"
#include "display/web/pont_js.hpp"
#include "platform/palette.hpp"
#include "platform/script_touches.hpp"

namespace fm {

namespace {

// Pictures come at most this often: each frame of the browser costs, even
// when little has changed, and a run at its default pace looks the same at
// this rate.
constexpr auto INTERVALLE_IMAGES = std::chrono::milliseconds(50);
// Half a frame of the browser at 60 Hz: a wait for the frame at an instant
// waits on time until this much before it, then for the next frame.
constexpr auto DEMI_TRAME = std::chrono::microseconds(8333);
// Unpaced, or behind the pace, cycles run until this long before the next
// picture is due: the rest of the time is the browser's.
constexpr auto MARGE_IMAGE = std::chrono::milliseconds(4);

// RGBA as the canvas holds it, in memory order.
std::uint32_t rgba(int code) {
    const auto& c = palette_rgb[code & 15];
    return 0xFF000000u | (std::uint32_t{c[2]} << 16) | (std::uint32_t{c[1]} << 8) | c[0];
}

}  // namespace

Page::Page(const ReglagesPage& r)
    : Interaction(r.vitesse), reglages_(r), monde_(LARGEUR * HAUTEUR), monde_montre_(LARGEUR * HAUTEUR, 0xFF),
      panneau_(LARGEUR_PANNEAU * HAUTEUR), panneau_montre_(LARGEUR_PANNEAU * HAUTEUR, 0xFF),
      rgba_((LARGEUR + LARGEUR_PANNEAU) * HAUTEUR) {
    depart_en_pause_ = r.en_pause;
    for (int i = 0; i < 16; ++i) couleurs_[i] = rgba(i);
    js::a_propos(texte_legende(reglages_.table_parametres));
}

void Page::commencer(const CoursePage& course) {
    course_ = course;
    demande_ = {};
    rejeu_ = !course.texte_rejeu.empty();
    vers_colonie_ = !rejeu_;
    ligne_ = course.ligne;
    // A replay's number comes from its file, and starts the run at once.
    ligne_donnee_ = rejeu_;
    nouveau_script(course.script);
    lien_ = LienCourse(course.script);
    cle_lien_.reset();
    recommencer();
    tables_ = false;
    // What came for the last run stays with it.
    recues_.clear();
    pas_restants_ = 0;
    vue_.nouvelle_course();
    // What the model panel set for this run is its own now.
    modele_.nouvelle_course();
    js::message("");
    js::phase("saisie", 0);
    etat(true);
    controles();
}

// ------------------------------------------------------------ the number

// The address's or the field's number, as if typed: the entry checks it.
std::string Page::donnee() {
    std::string l = *ligne_;
    ligne_.reset();
    ligne_donnee_ = true;
    saisie_en_cours_ = false;
    return l;
}

std::optional<std::string> Page::ligne_donnee() {
    if (!ligne_) return std::nullopt;
    return donnee();
}

std::optional<std::string> Page::lire_ligne() {
    if (ligne_) return donnee();
    ligne_donnee_ = false;
    return Interaction::lire_ligne();
}

void Page::changement_mode(int mode) {
    if (mode != MODE_GRAPHIQUE) return;
    // The tables are made before the scene is drawn.
    phase_ = Phase::course;
    tables_ = true;
    image_ = fin_tranche_ = Horloge::now();
    js::phase("course", 0);
    etat(true);
    controles();
}

// ---------------------------------------------------------------- the run

// The picture as it stands, then the browser's next frame (not before the
// next picture is due, nor before `avant` when the next cycle is due later),
// and the events that came meanwhile.
void Page::image(Instant avant) {
    presenter(true);
    etat(false);
    const Instant t0 = Horloge::now();
    const Instant prevue = std::max(avant, image_ + INTERVALLE_IMAGES);
    js::image(std::chrono::duration<double, std::milli>(prevue - DEMI_TRAME - t0).count());
    const Instant t = Horloge::now();
    if (t - std::max(prevue, t0) > RETARD_MAX) {
        // Far later than the frame was due (the page was hidden, or the
        // machine busy): the pace starts again from here, without a burst.
        cadence_.repartir(faits_course().cycle, t);
        cadence_.oublier();
    }
    image_ = t;
    fin_tranche_ = t + INTERVALLE_IMAGES - MARGE_IMAGE;
    cadence_.noter(faits_course().cycle, t);
    recevoir();
    livrer(true);
}

// The next cycle is due at `due`: the frames until then show the picture,
// unless a key changes the pace.
void Page::attendre_cycle(Instant due) {
    vitesse_changee_ = false;
    do image(due);
    while (!vitesse_changee_ && Horloge::now() + ATTENTE_MIN < due);
}

void Page::fin_cycle(std::int64_t cycle) {
    vue_.fin_cycle(cycle);
    // Running ahead to a cycle asked for: unpaced, how far it is on the
    // frames, paused once there (or when paused on the way).
    if (avance_ >= 0 && pause_) avance_ = -1;
    if (avance_ >= 0 && cycle >= avance_) {
        avance_ = -1;
        pause_ = true;
        js::message("at cycle " + std::to_string(cycle));
        etat(true);
        controles();
        tenir();
    } else if (avance_ >= 0) {
        const Instant t = Horloge::now();
        if (t >= fin_tranche_) {
            js::message("running ahead to cycle " + std::to_string(avance_) + ": " + std::to_string(cycle) + " (" +
                        std::to_string(cycle * 100 / std::max<std::int64_t>(avance_, 1)) + " %)");
            image(t);
        }
        if (!rejeu_) SansAffichage::fin_cycle(cycle);
        return;
    }
    if (un_cycle_) {
        un_cycle_ = false;
        pause_ = true;
        etat(true);
        controles();
        tenir();
    }
    if (cadence_.horloge_a_lire()) {
        const Instant t = Horloge::now();
        if (const std::optional<Instant> due = cadence_.fin_cycle(cycle, t)) attendre_cycle(*due);
        // Unpaced, or behind the pace: the cycles run until the frame's share is used.
        else if (t >= fin_tranche_) image(t);
    }
    // Then the address's keys due at the coming poll, after those typed on
    // the page now, which the link writes first.
    if (!rejeu_) SansAffichage::fin_cycle(cycle);
}

// A step of one cycle lets each slot of the cycle go on in turn.
void Page::pas_suivant() {
    if (pas_restants_ == 0) return;
    --pas_restants_;
    pour_colonie('a');
}

// The address's keys come first, as in a headless run.
bool Page::touche_du_script() {
    if (script_fini()) return false;
    SansAffichage::attendre_touche();
    return true;
}

// ---------------------------------------------------------------- the end

// Ended: the last picture stays, with its panel, until a new run is asked;
// only a key pressed from now on asks.
void Page::fin_course() {
    avance_ = -1;
    SansAffichage::fin_course();
    pas_restants_ = 0;
    js::phase("fin", 0);
    Interaction::fin_course();
}

// The run put back at the end of cycle `cycle` by the timeline: paused
// there, the link made again of the keys the run received up to it (those of
// the branch left are no longer its own until it is gone to again).
void Page::retour_au_cycle(std::int64_t cycle) {
    case_attendue_ = 0;
    en_attente_ = false;
    pas_restants_ = 0;
    vue_.autre_moment(cycle);
    lien_des_touches_recues();
    cadence_.repartir(cycle, Horloge::now());
    cadence_.oublier();
    // Gone back from the end: the run goes on again from here.
    if (phase_ == Phase::fin) {
        phase_ = Phase::course;
        js::phase("course", 0);
    }
    pause_ = avance_ < 0;
    etat(true);
    controles();
    if (pause_) tenir();
}

// The link made again of the keys the run received so far.
void Page::lien_des_touches_recues() {
    std::vector<ToucheScript> recues;
    const std::int64_t n = std::max<std::int64_t>(1, faits_course().nombre_fourmis);
    for (const ToucheRecue& t : touches_recues) {
        const PositionPoll p = position_poll(t.poll, n);
        recues.push_back({p.cycle, p.case_fourmi, static_cast<char>(t.code)});
    }
    lien_ = LienCourse(std::move(recues));
    cle_lien_.reset();
}

// The replay taken over is the page's run: its link is the run's, made of
// the keys so far (the replay's), with the page's keys from now on.
void Page::rejeu_repris() {
    rejeu_ = false;
    course_.texte_rejeu.clear();
    lien_des_touches_recues();
    controles();
}

// A replay's last picture is the state it stops at, whichever frame was
// last shown.
void Page::arret_rejeu() {
    presenter();
    etat(true);
}

void Page::apres_course(int statut) {
    // The tables are gone: the picture is held as it was last shown.
    phase_ = Phase::fin;
    tables_ = pause_ = confirmation_ = en_attente_ = false;
    js::phase("fin", statut);
    etat(true);
    controles();
    try {
        for (;;) {
            attendre_evenement();
            livrer(true);
        }
    } catch (const NouvelleCourse&) {
        // The program starts what was asked.
    }
}

void Page::adresse_refusee(const std::string& erreur) { js::adresse_refusee(erreur); }

std::unique_ptr<AffichagePage> ouvrir_page(const ReglagesPage& reglages) {
    return std::make_unique<Page>(reglages);
}

std::string requete_page() { return js::texte("requete"); }

}  // namespace fm
