// The input logic the window and the page share: described in interaction.hpp.
#include "display/commun/interaction.hpp"

#include <algorithm>
#include <utility>

#include "display/commun/ligne_ecran.hpp"
#include "display/commun/rythme.hpp"
#include "platform/affichage.hpp"
#include "platform/modele.hpp"
#include "platform/plateforme.hpp"

namespace fm {

// ------------------------------------------------------------ the number

std::optional<std::string> Interaction::lire_ligne() {
    LigneEcran ligne;
    saisie_en_cours_ = curseur_visible_ = true;
    Instant clignotement = Horloge::now() + CLIGNOTEMENT;
    montrer_etat(true);
    for (;;) {
        presenter();
        attendre(clignotement);
        if (fermee()) {
            // The display is the input: closed, the input has ended.
            saisie_en_cours_ = false;
            return std::nullopt;
        }
        const Instant t = Horloge::now();
        if (t >= clignotement) {
            curseur_visible_ = !curseur_visible_;
            clignotement = t + CLIGNOTEMENT;
        }
        while (const std::optional<Touche> k = touche_suivante()) {
            curseur_visible_ = true;
            clignotement = t + CLIGNOTEMENT;
            if (ligne.touche(k->code)) {
                // Keys typed after Enter are dropped, as are those typed
                // while the number is shown: the run starts as its first
                // picture does, whatever was typed ahead of it.
                lacher_touches();
                saisie_en_cours_ = false;
                presenter();
                return ligne.ligne();
            }
        }
        if (std::optional<std::string> l = ligne_donnee()) return l;
    }
}

void Interaction::fin_saisie() {
    montrer_etat(true);
    if (tenir_nombre()) {
        presenter();
        const Instant fin = Horloge::now() + tenue_echo;
        while (Horloge::now() < fin) {
            attendre(fin);
            verifier_fermeture();
            lacher_touches();
            livrer(true);
            presenter();
        }
    }
    recevoir();
    lacher_touches();
}

// ------------------------------------------------------------ the keys

std::optional<Touche> Interaction::touche_suivante() {
    while (!recues_.empty()) {
        const Touche t = recues_.front();
        recues_.pop_front();
        if (t.code >= 0) return t;
        if (!t.repetition) commande(t.code);
    }
    return std::nullopt;
}

void Interaction::lacher_touches() {
    std::erase_if(recues_, [](const Touche& t) { return t.code >= 0; });
}

void Interaction::livrer(bool repetitions) {
    while (const std::optional<Touche> suivante = touche_suivante()) {
        const Touche t = *suivante;
        if (touche_du_modele(t)) continue;
        if (intercepter(t)) continue;
        if (confirmation_) {
            if (!t.repetition) repondre(t.code);
            continue;
        }
        if (phase_ == Phase::fin) {
            if (!t.repetition) touche_de_fin(t.code);
            if (quitter_) return;
            continue;
        }
        if (phase_ != Phase::course || (t.repetition && !repetitions)) continue;
        // Space pauses while the colony runs: reading it would change nothing
        // then, as a key read outside step mode only matters when it is a, F
        // or f; with a key still waiting for the colony, it is the colony's.
        if (t.code == ' ' && !faits_course().pas_a_pas && !touche_en_attente()) {
            if (!t.repetition) basculer_pause();
            continue;
        }
        if (t.code == '+' || t.code == '-') {
            changer_vitesse(static_cast<char>(t.code));
            // A replay's pace changes; the replay is not taken over for it.
            if (!vers_colonie_) continue;
        }
        pour_colonie(t.code);
    }
    if ((pause_ || confirmation_) && phase_ == Phase::course) tenir();
}

void Interaction::taper(int code) { empiler_touche(code); }

// A key for the colony: held during a pause; in a replay, where the colony
// reads the recorded keys, it goes nowhere, unless it takes the paused
// replay over (then it waits, as any key typed during a pause).
void Interaction::pour_colonie(int code) {
    if (!vers_colonie_ && !prendre_la_main()) return;
    if (pause_) retenues_.push_back(code);
    else taper(code);
}

// As a person pressing two keys together: the first ends the wait of step
// mode, the second is read at the next poll.
void Interaction::sortir_du_pas() {
    pour_colonie('r');
    pour_colonie('r');
}

void Interaction::basculer_pause() {
    pause_ = !pause_;
    if (!pause_) {
        const std::deque<int> retenues = std::move(retenues_);
        retenues_.clear();
        for (const int c : retenues) pour_colonie(c);
    }
    montrer_etat(true);
}

// The cycles held, by a pause or the question of a new run: the display
// shows its pictures and reads its events until they go on.
void Interaction::tenir() {
    if (en_tenue_) return;
    struct Garde {
        bool& b;
        ~Garde() { b = false; }
    } garde{en_tenue_};
    en_tenue_ = true;
    montrer_etat(true);
    while ((pause_ || confirmation_) && phase_ == Phase::course) {
        presenter();
        attendre_evenement();
        verifier_fermeture();
        livrer(true);
        montrer_etat(true);
    }
    presenter();
    reprendre();
}

// The answer to the question of a new run: n or s leave the run, any other
// key goes on with it.
void Interaction::repondre(int code) {
    confirmation_ = false;
    montrer_etat(true);
    if (code == 'n' || code == 'N') nouvelle_course(false);
    if (code == 's' || code == 'S') nouvelle_course(true);
}

// Ended: n or s for a new run, q or Escape to quit where the display may;
// other keys do nothing.
void Interaction::touche_de_fin(int code) {
    if (code == 'n' || code == 'N') nouvelle_course(false);
    if (code == 's' || code == 'S') nouvelle_course(true);
    if (quitter_permis() && (code == 'q' || code == 'Q' || code == TOUCHE_ECHAP)) quitter_ = true;
}

void Interaction::commande(int code) {
    if (code <= COMMANDE_VITESSE && code > COMMANDE_VITESSE - CRANS_VITESSE) {
        const int i = COMMANDE_VITESSE - code;
        regler_vitesse(i < CRANS_VITESSE - 1 ? ECHELONS_VITESSE[i] : 0);
        return;
    }
    switch (code) {
    case COMMANDE_QUESTION:
        if (phase_ == Phase::fin) nouvelle_course(false);
        if (phase_ == Phase::course && !confirmation_) confirmation_ = true;
        montrer_etat(true);
        break;
    case COMMANDE_VITESSE_DEFAUT: regler_vitesse(VITESSE_DEFAUT); break;
    case COMMANDE_LACHER_RETENUES:
        if (!retenues_.empty()) {
            retenues_.clear();
            montrer_etat(true);
        }
        break;
    case COMMANDE_SORTIE_PAS:
        if (phase_ == Phase::course && faits_course().pas_a_pas) sortir_du_pas();
        break;
    case COMMANDE_PANNEAU:
        basculer_panneau();
        break;
    case COMMANDE_MODELE:
    case COMMANDE_MODELE_HAUT:
    case COMMANDE_MODELE_BAS:
    case COMMANDE_MODELE_MOINS:
    case COMMANDE_MODELE_PLUS:
    case COMMANDE_MODELE_DEFAUTS: commande_du_modele(code); break;
    case COMMANDE_COULEURS: basculer_couleurs(); break;
    default: commande_propre(code); break;
    }
}

// ------------------------------------------------------- the model panel

PanneauModele& Interaction::modele() {
    const FaitsCourse f = faits_course();
    // A replay plays the edits of its file: what is set here is for a run
    // after it, unless the replay is paused, where a change takes it over.
    modele_.actualiser(f.nombre_fourmis, f.graine, phase_ == Phase::course && (vers_colonie_ || reprise_possible()));
    return modele_;
}

// While the model panel has the keys, the digits, Enter, Backspace and
// Escape are its own; every other key goes where it always went.
bool Interaction::touche_du_modele(const Touche& t) {
    if (!clavier_modele_ || !modele_affiche_) return false;
    std::string message;
    if (sur_le_modele([&] { return modele().touche(t.code, message); })) {
        dire_au_modele(message);
        montrer_etat(true);
        return true;
    }
    if (t.code == TOUCHE_ECHAP) {
        clavier_modele_ = false;
        dire_modele("the keys are the colony's again (F10: the model's)");
        return true;
    }
    return false;
}

bool Interaction::souris_modele(int x, int y, bool appui, bool relache) {
    if (!modele_affiche_) return false;
    std::string message;
    const bool pris = sur_le_modele([&] { return modele().souris(x, y, appui, relache, message); });
    dire_au_modele(message);
    if (pris) montrer_modele(true);
    return pris;
}

bool Interaction::peindre_depuis(int x, int y) {
    if (phase_ != Phase::course || modele().couleur_pinceau() < 0) return false;
    if (!vers_colonie_ && !prendre_la_main()) return false;
    std::string message;
    modele_.peindre(x, y, false, message);
    dire_au_modele(message);
    trait_ = true;
    return true;
}

void Interaction::peindre_vers(int x, int y) {
    if (!trait_ || phase_ != Phase::course) return;
    std::string message;
    modele().peindre(x, y, true, message);
    dire_au_modele(message);
}

void Interaction::commande_du_modele(int code) {
    std::string message;
    modele();
    switch (code) {
    case COMMANDE_MODELE:
        if (clavier_modele_ && modele_affiche_) {
            clavier_modele_ = modele_affiche_ = false;
        } else {
            clavier_modele_ = modele_affiche_ = true;
        }
        montrer_modele(modele_affiche_);
        return;
    case COMMANDE_MODELE_HAUT:
        if (!modele_affiche_) return;
        modele().monter();
        break;
    case COMMANDE_MODELE_BAS:
        if (!modele_affiche_) return;
        modele().descendre();
        break;
    case COMMANDE_MODELE_MOINS: sur_le_modele([&] { modele().pas(-1, message); }); break;
    case COMMANDE_MODELE_PLUS: sur_le_modele([&] { modele().pas(1, message); }); break;
    case COMMANDE_MODELE_DEFAUTS: sur_le_modele([&] { modele().defauts(message); }); break;
    default: return;
    }
    dire_au_modele(message);
    montrer_modele(modele_affiche_);
}

// ------------------------------------------------- a replay taken over

bool Interaction::reprise_possible() const {
    return !vers_colonie_ && phase_ == Phase::course && pause_ && !confirmation_ && services_course.reprendre != nullptr;
}

bool Interaction::prendre_la_main() {
    if (vers_colonie_) return true;
    if (phase_ != Phase::course || confirmation_) return false;
    if (services_course.reprendre == nullptr) {
        dire_modele("a replay plays its file's keys, changes and paints");
        return false;
    }
    if (!pause_) {
        dire_modele("F5 pauses; then a key, a change or a paint takes the replay over");
        return false;
    }
    std::string message;
    if (!services_course.reprendre(message)) {
        dire_modele(message);
        return false;
    }
    vers_colonie_ = true;
    rejeu_repris();
    // Inside a move of the model panel, said briefly before what the panel
    // says of it (the change and its cycle).
    if (relais_) annonce_reprise_ = "replay taken over";
    else dire_modele(message);
    montrer_etat(true);
    return true;
}

void Interaction::dire_au_modele(const std::string& message) {
    std::string m = annonce_reprise_;
    annonce_reprise_.clear();
    if (!message.empty()) m += (m.empty() ? "" : "; ") + message;
    if (!m.empty()) dire_modele(m);
}

namespace {
// The interaction whose panel is relayed, and the providers it stands in front of.
Interaction* relayee = nullptr;
std::string (*changement_relaye)(std::string_view) = nullptr;
std::string (*peinture_relayee)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, int) = nullptr;
}  // namespace

Interaction::Relais::Relais(Interaction& i, bool actif) : actif_(actif && relayee == nullptr) {
    if (!actif_) return;
    relayee = &i;
    i.relais_ = true;
    changement_relaye = demander_changement_modele;
    peinture_relayee = demander_peinture_modele;
    if (changement_relaye != nullptr) demander_changement_modele = changer;
    if (peinture_relayee != nullptr) demander_peinture_modele = peindre;
}

Interaction::Relais::~Relais() {
    if (!actif_) return;
    demander_changement_modele = changement_relaye;
    demander_peinture_modele = peinture_relayee;
    relayee->relais_ = false;
    relayee = nullptr;
}

std::string Interaction::Relais::changer(std::string_view affectation) {
    if (!relayee->prendre_la_main()) return "the replay plays on: nothing is changed in it";
    return changement_relaye(affectation);
}

std::string Interaction::Relais::peindre(std::int32_t x, std::int32_t y, std::int32_t largeur, std::int32_t hauteur,
                                         int couleur) {
    if (!relayee->prendre_la_main()) return "the replay plays on: nothing is painted in it";
    return peinture_relayee(x, y, largeur, hauteur, couleur);
}

// ------------------------------------------------------------ the pace

void Interaction::changer_vitesse(char touche) {
    if (!cadence_.changer(touche, faits_course().cycle, Horloge::now())) return;
    vitesse_changee_ = true;
    montrer_etat(true);
}

void Interaction::regler_vitesse(int vitesse) {
    if (!cadence_.regler(vitesse, faits_course().cycle, Horloge::now())) return;
    vitesse_changee_ = true;
    montrer_etat(true);
}

void Interaction::reprendre() {
    cadence_.repartir(faits_course().cycle, Horloge::now());
    cadence_.oublier();
}

// ------------------------------------------------------- step-mode waits

void Interaction::attendre_touche() {
    // The program waits in step mode, at the slot of the poll just made.
    case_attendue_ = faits_course().case_fourmi;
    en_attente_ = true;
    if (attente_servie()) {
        en_attente_ = false;
        case_attendue_ = 0;
        return;
    }
    recevoir();
    verifier_fermeture();
    livrer(true);
    if (!touche_en_attente()) pas_suivant();
    if (!touche_en_attente() && !touche_du_script()) {
        // The ant of the slot is marked on the picture (over it, not in the raster).
        marquer(true);
        presenter();
        montrer_etat(true);
        while (!touche_en_attente()) {
            attendre_evenement();
            verifier_fermeture();
            if (signal_recu != 0) interrompre_course();
            livrer(true);
            presenter();
        }
        marquer(false);
        // Keys pressed together with this one wait for the next poll; a key
        // held down is not pressed again.
        const Instant fin = Horloge::now() + ACCORD;
        while (Horloge::now() < fin) {
            attendre(fin);
            verifier_fermeture();
            livrer(false);
        }
    }
    en_attente_ = false;
    case_attendue_ = 0;
    reprendre();
}

// ---------------------------------------------------------------- the end

void Interaction::fin_course() {
    phase_ = Phase::fin;
    pause_ = confirmation_ = en_attente_ = quitter_ = false;
    retenues_.clear();
    case_attendue_ = 0;
    marquer(false);
    // Only a key pressed from now on acts; the commands still serve.
    recevoir();
    if (fermee()) return;
    lacher_touches();
    presenter();
    montrer_etat(true);
    while (!fermee() && !quitter_) {
        attendre_evenement();
        livrer(true);
        presenter();
        montrer_etat(false);
    }
}

void Interaction::recommencer() {
    phase_ = Phase::saisie;
    pause_ = confirmation_ = en_attente_ = quitter_ = false;
    retenues_.clear();
    case_attendue_ = 0;
    // At the pace the last run had.
    cadence_ = Cadence(cadence_.vitesse());
}

FaitsTitre Interaction::faits_titre() const {
    const FaitsCourse f = faits_course();
    FaitsTitre faits;
    faits.phase = phase_;
    faits.nombre_fourmis = f.nombre_fourmis;
    faits.graine = f.graine;
    faits.cycle = f.cycle;
    faits.vitesse = cadence_.vitesse();
    faits.pas_a_pas = f.pas_a_pas;
    faits.case_attendue = case_attendue_;
    faits.pause = pause_;
    faits.confirmation = confirmation_;
    faits.touches_retenues = static_cast<int>(retenues_.size());
    // The model in force: a change made during the run shows as soon as it acts.
    faits.parametres_hors_defaut = f.parametres_en_vigueur;
    faits.nom_monde = f.nom_monde;
    if (phase_ == Phase::course && !pause_ && !confirmation_ && !f.pas_a_pas) faits.atteinte = cadence_.atteinte();
    return faits;
}

std::optional<std::int64_t> Interaction::cycle_vise(std::int64_t cycle, std::int64_t horizon, std::int64_t& avance,
                                                    std::string& annonce) {
    avance = -1;
    cycle = std::max<std::int64_t>(cycle, 0);
    // A run with a last cycle never goes past it; one that ended otherwise
    // (its stop key) goes on past its end only from a cycle before it.
    const std::int64_t derniere = faits_course().cycle_max;
    const bool au_dela = derniere > 0 && cycle > derniere;
    if (au_dela) cycle = derniere;
    if (au_dela && cycle <= horizon)
        annonce = "cycle " + std::to_string(derniere) + " is the run's last: it cannot run past it";
    else if (cycle > horizon && phase_ == Phase::fin)
        annonce = "the run ended at cycle " + std::to_string(horizon) +
                  ": to run past it, go back on the timeline and resume from there";
    if (cycle > horizon && phase_ == Phase::course) {
        avance = cycle;
        annonce = "running ahead to cycle " + std::to_string(cycle) +
                  (au_dela ? ", the run's last: it cannot run past it" : "");
        cycle = horizon;
        if (cycle == faits_course().cycle && case_attendue_ == 0) {
            if (pause_) basculer_pause();
            return std::nullopt;
        }
    }
    cycle = std::min(cycle, horizon);
    if (cycle == faits_course().cycle && case_attendue_ == 0) {
        if (phase_ == Phase::course && !pause_) basculer_pause();
        return std::nullopt;
    }
    pause_ = avance < 0;
    return cycle;
}

}  // namespace fm
