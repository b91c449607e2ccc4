// The page's keys and controls. The keys with a character reach the colony
// by the rules the page shares with the window (display/commun/interaction.cpp:
// Space pauses while the colony runs, + and - change the pace on the way);
// the controls never reach it,
// except those that stand for a key of the colony (step, stop), which type
// that key.
#include <algorithm>
#include <chrono>
#include <string>

#include "display/commun/clavier.hpp"
#include "display/commun/ligne_etat.hpp"
#include "display/commun/rythme.hpp"
#include "display/web/page_web.hpp"
#include "display/web/pont_js.hpp"

namespace fm {

namespace {

// A seed as the field gives it: a whole number from 0 to 65535.
std::optional<unsigned short> lire_graine(const std::string& s) {
    if (s.empty() || s.size() > 5) return std::nullopt;
    unsigned v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 65535) return std::nullopt;
    return static_cast<unsigned short>(v);
}

}  // namespace

void Page::recevoir() {
    for (int k; (k = js::evenement()) != js::AUCUN;) {
        if (k < 0) {
            recues_.push_back({k, false});
            continue;
        }
        const char32_t point = static_cast<char32_t>(k & 0xFFFF);
        const bool repetition = (k & js::REPETITION) != 0;
        int code = -1;
        if (point == TOUCHE_ENTREE || point == TOUCHE_RETOUR_ARRIERE || point == TOUCHE_ECHAP)
            code = static_cast<int>(point);
        else if (point >= 0x20)
            code = octet_cp437(point);
        if (code >= 0) recues_.push_back({code, repetition});
    }
}

// Until `limite` or an event, whichever is first.
void Page::attendre(Instant limite) {
    js::attendre(std::chrono::duration<double, std::milli>(limite - Horloge::now()).count());
    recevoir();
}

void Page::attendre_evenement() {
    js::attendre_evenement();
    recevoir();
}

// A key for the colony, in the link of the run too.
void Page::taper(int code) {
    lien_.noter(code, faits_course(), case_attendue_);
    empiler_touche(code);
}

void Page::nouvelle_course(bool meme_graine) {
    DemandePage d;
    d.meme_graine = meme_graine;
    // The next run's number of ants and seed, set on the model panel.
    PanneauModele& m = modele();
    if (m.graine_suivante()) d.graine = static_cast<unsigned short>(*m.graine_suivante());
    if (m.fourmis_suivantes()) d.ligne = std::to_string(*m.fourmis_suivantes());
    d.reglages = m.reglages_suivants();
    d.reglages_donnes = !d.reglages.empty() || m.graine_suivante() || m.fourmis_suivantes();
    quitter(std::move(d));
}

void Page::basculer_panneau() {
    vue_.basculer_panneau();
    controles();
}

void Page::basculer_couleurs() {
    vue_.basculer_couleurs();
    controles();
}

[[noreturn]] void Page::quitter(DemandePage d) {
    demande_ = std::move(d);
    NouvelleCourse n;
    n.meme_graine = demande_.meme_graine;
    throw n;
}

// A stroke of the brush on the world: true when the code was one of its.
bool Page::pointeur(int code) {
    if (code <= COMMANDE_GLISSE_MONDE && code > COMMANDE_GLISSE_MONDE - LARGEUR * HAUTEUR) {
        const int p = COMMANDE_GLISSE_MONDE - code;
        if (mode_video == MODE_GRAPHIQUE) peindre_vers(p % LARGEUR, p / LARGEUR);
        return true;
    }
    if (code <= COMMANDE_APPUI_MONDE && code > COMMANDE_APPUI_MONDE - LARGEUR * HAUTEUR) {
        const int p = COMMANDE_APPUI_MONDE - code;
        // A press with the brush paints; the click that ends it then follows no ant.
        peint_ = mode_video == MODE_GRAPHIQUE && tables_ && peindre_depuis(p % LARGEUR, p / LARGEUR);
        return true;
    }
    if (code == COMMANDE_RELACHE_MONDE) {
        finir_trait();
        return true;
    }
    return false;
}

// The page shows the model panel as controls of its own (the Model group),
// never in the panel's canvas: what it holds is sent to them.
void Page::montrer_modele(bool) {
    panneau_modele();
    controles();
}

// The Model group's controls: a row set, the brush chosen, the start held;
// each through the model panel's logic, as the window's panel asks it.
bool Page::commande_modele_page(int code) {
    std::string message;
    if (code <= MODELE_VALEUR_PAGE && code > MODELE_VALEUR_PAGE - modele().nombre_rangees() * ETENDUE_VALEUR_PAGE) {
        const int n = MODELE_VALEUR_PAGE - code;
        // A paused replay is taken over by a change.
        sur_le_modele([&] { modele().fixer(n / ETENDUE_VALEUR_PAGE, n % ETENDUE_VALEUR_PAGE, message); });
    } else if (code <= MODELE_PINCEAU_PAGE && code > MODELE_PINCEAU_PAGE - 4) {
        modele().choisir_pinceau(MODELE_PINCEAU_PAGE - code, message);
    } else if (code <= MODELE_TAILLE_PAGE && code > MODELE_TAILLE_PAGE - 4) {
        modele().choisir_taille(MODELE_TAILLE_PAGE - code, message);
    } else if (code == DEPART_PAUSE_PAGE || code == DEPART_LIBRE_PAGE) {
        depart_en_pause_ = code == DEPART_PAUSE_PAGE;
        cle_lien_.reset();
        lien();
    } else {
        return false;
    }
    dire_au_modele(message);
    panneau_modele();
    return true;
}

// Setup, then go: the start world shown, scene drawn and ants at the nest,
// held until Go, Go once or Step an ant; what is set or painted meanwhile
// acts before the first cycle.
void Page::debut_course() {
    if (!depart_en_pause_) return;
    pause_ = true;
    // A replay held there can be taken over at its start.
    dire_modele(vers_colonie_ ? "paused before the first cycle: Go (F5), Go once (F9), Step an ant (F8)"
                              : "paused before the first cycle: Go (F5) plays the replay, a key takes it over");
    controles();
    tenir();
}

void Page::dire_modele(const std::string& message) {
    message_ = message;
    message_fin_ = Horloge::now() + std::chrono::seconds(4);
    etat(true);
}

// The page's own controls; those it shares with the window are taken by
// Interaction::commande.
void Page::commande_propre(int code) {
    if (pointeur(code) || commande_modele_page(code)) {
        controles();
        return;
    }
    if (code <= BARRE_PAGE && code > BARRE_PAGE - LARGEUR) {
        if ((phase_ == Phase::course || phase_ == Phase::fin) && tables_ && !confirmation_)
            if (const std::optional<std::int64_t> c = cycle_sous(BARRE_PAGE - code, horizon())) aller(*c);
        return;
    }
    if (commande_temps(code)) {
        controles();
        return;
    }
    if (code <= COMMANDE_CLIC) {
        const int p = COMMANDE_CLIC - code;
        if (mode_video == MODE_GRAPHIQUE && tables_ && p < LARGEUR * HAUTEUR && !peint_) vue_.cliquer(p % LARGEUR, p / LARGEUR);
        peint_ = false;
        return;
    }
    switch (code) {
    // With what the model panel set for the next run.
    case COMMANDE_NOUVELLE: nouvelle_course(false);
    case COMMANDE_MEME_GRAINE:
        // The seed of a run that has begun.
        if (phase_ != Phase::saisie) nouvelle_course(true);
        break;
    case COMMANDE_DEMARRER: demarrer(); break;
    case COMMANDE_OUVRIR: ouvrir_rejeu(); break;
    case COMMANDE_REJEU: telecharger(Telechargement::rejeu); break;
    case COMMANDE_IMAGE: telecharger(Telechargement::image); break;
    case COMMANDE_CHIFFRES: telecharger(Telechargement::chiffres); break;
    case COMMANDE_DESTINATIONS: vue_.basculer_destinations(); break;
    case COMMANDE_CHALEUR: vue_.basculer_chaleur(); break;
    case COMMANDE_TRACES: vue_.basculer_traces(); break;
    case COMMANDE_AIDE: aide_ = !aide_; break;
    default: commande_course(code); break;
    }
    controles();
}

// The controls that stand for keys of the colony.
void Page::commande_course(int code) {
    if (phase_ != Phase::course) return;
    const FaitsCourse f = faits_course();
    switch (code) {
    case COMMANDE_BASCULER:
        if (f.pas_a_pas && !rejeu_) sortir_du_pas();
        else basculer_pause();
        break;
    case COMMANDE_REPRENDRE:
        // Go: out of step mode, or on from a pause; running, nothing.
        if (f.pas_a_pas && !rejeu_) sortir_du_pas();
        else if (pause_) basculer_pause();
        break;
    case COMMANDE_PAS_FOURMI:
    case COMMANDE_PAS_CYCLE:
    case COMMANDE_CASE:   // F8, as in the window: one slot
    case COMMANDE_CYCLE:  // F9: one cycle
        // A paused replay is taken over by a step.
        if (rejeu_ && !prendre_la_main()) break;
        if (pause_) basculer_pause();
        // In a wait, the rest of the cycle: one key at each of its slots.
        if ((code == COMMANDE_PAS_CYCLE || code == COMMANDE_CYCLE) && en_attente_)
            pas_restants_ = f.nombre_fourmis - case_attendue_;
        pour_colonie('a');
        break;
    case COMMANDE_ARRET:
        // A replay stops where it is, as when its window is closed.
        if (rejeu_) throw FenetreFermee{};
        if (pause_) basculer_pause();
        // In step mode a first key ends the wait, and f is read next.
        if (f.pas_a_pas) pour_colonie('f');
        pour_colonie('f');
        break;
    default: break;
    }
}

// ------------------------------------------------------------ the timeline

std::int64_t Page::horizon() const {
    return services_course.retour && services_course.horizon != nullptr ? services_course.horizon() : 0;
}

// The timeline's commands, as the window's; false for the others.
bool Page::commande_temps(int code) {
    switch (code) {
    case COMMANDE_DEBUT: case COMMANDE_DERNIER: case COMMANDE_RECUL_1: case COMMANDE_AVANCE_1:
    case COMMANDE_RECUL_100: case COMMANDE_AVANCE_100: case COMMANDE_RECUL_1000: case COMMANDE_AVANCE_1000:
    case COMMANDE_ALLER: break;
    default: return false;
    }
    // A finished run keeps its timeline while its tables are there.
    if ((phase_ != Phase::course && (phase_ != Phase::fin || !tables_)) || confirmation_) return true;
    const std::int64_t ici = faits_course().cycle + (case_attendue_ > 0 ? 1 : 0);
    switch (code) {
    case COMMANDE_DEBUT: aller(0); break;
    case COMMANDE_DERNIER: aller(horizon()); break;
    case COMMANDE_RECUL_1: reculer(1); break;
    case COMMANDE_RECUL_100: reculer(100); break;
    case COMMANDE_RECUL_1000: reculer(1000); break;
    case COMMANDE_AVANCE_100: reculer(-100); break;
    case COMMANDE_AVANCE_1000: reculer(-1000); break;
    case COMMANDE_AVANCE_1:
        // At the furthest cycle run, paused, forward is the next cycle.
        if (phase_ == Phase::course && ici >= horizon() && case_attendue_ == 0 && pause_ &&
            !faits_course().pas_a_pas) {
            un_cycle_ = true;
            basculer_pause();
        } else {
            reculer(-1);
        }
        break;
    case COMMANDE_ALLER: {
        // Ctrl+G: the cycle typed in the page's field.
        const std::string t = js::texte("cycle-voulu");
        std::int64_t n = 0;
        const bool chiffres = !t.empty() && t.size() <= 13 && std::all_of(t.begin(), t.end(), [&n](char c) {
            n = n * 10 + (c - '0');
            return c >= '0' && c <= '9';
        });
        if (!chiffres) {
            js::message("a cycle is a whole number from 0, not '" + t + "'");
            break;
        }
        js::message("");
        aller(n);
        break;
    }
    default: break;
    }
    return true;
}

void Page::reculer(std::int64_t cycles) {
    const std::int64_t ici = faits_course().cycle + (case_attendue_ > 0 ? 1 : 0);
    aller(std::min(ici - cycles, horizon()));
}

// The run shown at the end of cycle `cycle`, paused there: the program puts
// it back there (AllerAuCycle) and tells the page (retour_au_cycle).
void Page::aller(std::int64_t cycle) {
    if (!services_course.retour) {
        js::message(services_course.sans_retour.empty() ? std::string("no timeline here")
                                                         : services_course.sans_retour);
        return;
    }
    // Past the furthest cycle reached, the run goes on to it from there
    // (not past the end of a finished one).
    std::string annonce;
    const std::optional<std::int64_t> vise = cycle_vise(cycle, horizon(), avance_, annonce);
    if (!annonce.empty()) js::message(annonce);
    if (!vise) return;
    un_cycle_ = false;
    pas_restants_ = 0;
    retenues_.clear();
    throw AllerAuCycle{*vise};
}

// The ants and seed fields: before the number is taken, they give this
// run's; afterwards, a new run of them.
void Page::demarrer() {
    const std::string fourmis = js::texte("fourmis"), champ_graine = js::texte("graine");
    const std::optional<unsigned short> graine = lire_graine(champ_graine);
    if (!champ_graine.empty() && !graine) {
        js::message("seed must be a whole number from 0 to 65535, not '" + champ_graine + "'");
        return;
    }
    js::message("");
    if (phase_ == Phase::saisie && !rejeu_) {
        if (graine) millitm_impose = graine;
        if (!fourmis.empty()) ligne_ = fourmis;
        etat(true);
        return;
    }
    DemandePage d;
    d.graine = graine;
    if (!fourmis.empty()) d.ligne = fourmis;
    d.reglages = modele().reglages_suivants();
    d.reglages_donnes = !d.reglages.empty();
    quitter(std::move(d));
}

void Page::ouvrir_rejeu() {
    std::string contenu = js::texte("rejeu"), erreur;
    if (!reglages_.verifier_rejeu || !reglages_.verifier_rejeu(contenu, erreur)) {
        js::message("replay: " + erreur);
        return;
    }
    DemandePage d;
    d.texte_rejeu = std::move(contenu);
    quitter(std::move(d));
}

void Page::telecharger(Telechargement t) {
    std::string erreur;
    const std::optional<FichierPage> f = reglages_.telecharger ? reglages_.telecharger(t, erreur) : std::nullopt;
    if (!f) {
        js::message(erreur.empty() ? std::string("nothing to download yet") : erreur);
        return;
    }
    if (!f->entete.empty()) js::telecharger_chiffres(f->nom, f->entete, f->octets, f->fin_cycle);
    else js::telecharger(f->nom, f->type, f->octets);
}

}  // namespace fm
