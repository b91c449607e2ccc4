/*
 * Lets a caller hold several ant colonies although the simulation keeps its state in globals,
 * where one colony at a time can live. The arguments are first read into a Depart, from which the
 * constructor starts a run. Methods that read or advance a colony then go through activer(), which
 * puts the colony in the globals aside with ranger() and brings this one in with mettre(). While
 * it runs, ClavierColonie feeds it the scripted keys and ends it by throwing, and Garde watches
 * the stop condition at each cycle's end. The reason for an end stays in the keyboard's `fin`, and
 * a colony with one set no longer advances.
 */
#include "python/colonie.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "colony/ecran.hpp"
#include "colony/etat.hpp"
#include "platform/couleurs.hpp"
#include "program/plan/experience_suivi.hpp"
#include "program/sorties/instantane.hpp"
#include "program/options/options.hpp"
#include "program/course/sorties.hpp"
#include "simulation/cycle.hpp"
#include "simulation/simulation.hpp"

namespace fm {

// The colony whose state is in the globals, null when none is. ranger() clears it and mettre()
// sets it, so the two must stay paired.
Colonie* Colonie::active = nullptr;

namespace {

// A message as one line: blanks for line ends, none at the ends, no prefix
// of the program's name.
std::string une_ligne(std::string t) {
    for (char& c : t)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    const auto debut = t.find_first_not_of(' ');
    // A text of blanks alone gives an empty message.
    if (debut == std::string::npos) return {};
    t = t.substr(debut, t.find_last_not_of(' ') - debut + 1);
    const std::string nom = "fourmiliere: ";
    // Looked for after the trim, so that a prefix behind leading blanks or line ends is found at
    // the start.
    if (t.compare(0, nom.size(), nom) == 0) t.erase(0, nom.size());
    return t;
}

// The run's cycles go by slices between two looks at the caller (a signal):
// boucle() takes them up where it left them, so the run is the same.
constexpr std::int64_t TRANCHE = 4096;

}  // namespace

// ---- the arguments, read as the command line reads them

Depart lire_depart(const std::vector<std::string>& arguments, bool fourmis_requises) {
    // These pointers borrow the text of `arguments` and of `fin`, which must both outlive the call
    // of lire_options.
    std::vector<const char*> argv{"fourmiliere", "--headless"};
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    // The run's end is the caller's: no last cycle of its own.
    const std::string fin = std::to_string(CYCLE_MAX);
    argv.push_back("--cycles");
    argv.push_back(fin.c_str());
    std::string erreur;
    const std::optional<Options> o = lire_options(static_cast<int>(argv.size()), argv.data(), erreur);
    if (!o) throw ArgumentRefuse{erreur};
    if (!o->fourmis && fourmis_requises) throw ArgumentRefuse{"a colony needs its number of ants (1 to 999)"};
    Depart d;
    // A missing number gets this far only when the caller does not require one; 1 then takes its
    // place.
    d.fourmis = o->fourmis.value_or(1);
    d.graine = o->graine;
    d.reglages = o->reglages;
    d.touches = o->touches;
    d.modifications = o->modifications;
    d.releve_depart = o->releve_depart;
    // Copied only when the option was given; otherwise the Depart keeps its own initial period.
    if (std::find(arguments.begin(), arguments.end(), "--stats-every") != arguments.end())
        d.periode_statistiques = o->periode_statistiques;
    // Loaded here, so that an unreadable world is refused as an argument, before any running
    // colony is disturbed.
    if (o->chemin_monde) {
        std::optional<Monde> m = charger_monde(*o->chemin_monde, erreur);
        if (!m) throw ArgumentRefuse{erreur};
        d.monde_demande = std::move(*m);
    }
    return d;
}

// The codes go row by row: with rows of 640, index 1285 is column 5 of row 2, quoted as (5, 2).
// The size is checked first, then each code, and the first bad one is named in the refusal.
Monde monde_de_codes(const std::vector<std::uint8_t>& codes) {
    if (codes.size() != static_cast<std::size_t>(LARGEUR) * HAUTEUR)
        throw ArgumentRefuse{"a world is 480 rows of 640 colour codes"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string ou = "(" + std::to_string(i % LARGEUR) + ", " + std::to_string(i / LARGEUR) + ")";
        if (codes[i] > 15) throw ArgumentRefuse{"world: " + ou + " is " + std::to_string(codes[i]) + ", not a colour code (0 ... 15)"};
        if (codes[i] == FOURMI) throw ArgumentRefuse{"world: " + ou + " is colour 15, the ants' own: a world holds none"};
    }
    Monde m;
    m.chemin = "array";
    m.codes = codes;
    m.somme = somme_monde(codes);
    return m;
}

Jusqua lire_condition(const std::string& condition) {
    std::string erreur;
    const std::optional<Jusqua> j = lire_jusqua(condition, erreur);
    if (!j) throw ArgumentRefuse{"--until: " + erreur};
    return *j;
}

std::vector<ToucheScript> lire_touches(const std::string& script) {
    std::string erreur;
    std::optional<std::vector<ToucheScript>> t = lire_script(script, erreur);
    if (!t) throw ArgumentRefuse{"--keys: " + erreur};
    return std::move(*t);
}

// ---- the keyboard: the headless display's rules for the number and the keys

std::optional<std::string> ClavierColonie::lire_ligne() {
    // The number is given once. A second request gets nothing, so a number that was not accepted
    // cannot be offered for ever.
    if (ligne_donnee) return std::nullopt;
    ligne_donnee = true;
    return std::to_string(fourmis);
}

void ClavierColonie::installation() {
    // The poll of a key depends on the number of ants, known only at the
    // first poll: the script is looked at then.
    echeance_poll = script.empty() && cycle_interruption == 0 ? UINT64_MAX : 0;
}

// Polls count from 0, one per ant slot. With 10 ants, key 3:4 falls on poll 2 * 10 + 3 = 23. A
// slot beyond the ants is brought back to the one after the last: 3:50 becomes slot 11, poll 30,
// which is also that of 4:1.
std::uint64_t ClavierColonie::poll_de(const ToucheScript& t) const {
    const std::int64_t cases = nb_fourmi;
    const std::int64_t s = t.case_fourmi > cases + 1 ? cases + 1 : t.case_fourmi;
    return static_cast<std::uint64_t>((t.cycle - 1) * cases + (s - 1));
}

std::uint64_t ClavierColonie::poll_interruption() const {
    // UINT64_MAX stands for never. An interruption that belongs to a step-mode wait is not tied to
    // a poll: attendre_touche() raises it.
    if (cycle_interruption == 0 || attente_interruption) return UINT64_MAX;
    const std::int64_t cases = nb_fourmi;
    return static_cast<std::uint64_t>((cycle_interruption - 1) * cases + (case_interruption - 1));
}

// To be called whenever `suivante` or the script changes, since echeance_poll holds the nearest
// event only. Looking at one key is enough because the script is in the order of its polls.
void ClavierColonie::prevoir() {
    echeance_poll = std::min(suivante < script.size() ? poll_de(script[suivante]) : UINT64_MAX, poll_interruption());
}

void ClavierColonie::echeance(std::uint64_t poll) {
    // Keys go in before the interruption is looked at, so one due at the very poll of the
    // interruption still reaches the run and its record.
    while (suivante < script.size() && poll_de(script[suivante]) <= poll)
        empiler_touche(static_cast<unsigned char>(script[suivante++].touche));
    if (poll >= poll_interruption()) {
        fin = "signal";
        throw CourseInterrompue{statut_interruption};
    }
    prevoir();
}

void ClavierColonie::livrer_arrivees() {
    // nombre_polls is the number of the coming poll, so this hands over early the keys that poll
    // would have brought. It can throw, through echeance().
    if (suivante < script.size() && poll_de(script[suivante]) <= nombre_polls) echeance(nombre_polls);
}

void ClavierColonie::attendre_touche() {
    const std::int64_t n = nb_fourmi;
    // During a wait the poll of slot s is already counted, hence s and not s - 1: with 10 ants, a
    // wait at 3:4 comes after 24 polls.
    const auto ici = [&](std::int64_t c, int s) { return static_cast<std::int64_t>(nombre_polls) == (c - 1) * n + s; };
    // A slot above 0 means a window closed during a wait; slot 0 means closed at the end of a
    // cycle, which fin_cycle() handles.
    if (case_fermeture > 0 && ici(cycle_fermeture, case_fermeture)) {
        livrer_arrivees();
        fin = "closed";
        throw FenetreFermee{};
    }
    if (attente_interruption && ici(cycle_interruption, case_interruption)) {
        livrer_arrivees();
        fin = "signal";
        throw CourseInterrompue{statut_interruption};
    }
    // A wait takes the next key at once, whatever its cycle and slot: no poll passes while the run
    // waits, so its time would not come.
    if (suivante < script.size()) {
        empiler_touche(static_cast<unsigned char>(script[suivante++].touche));
        prevoir();
        return;
    }
    fin = "script";
    message = "the run waits for a key in step mode, but the key script has no key left";
    throw CourseInterrompue{1};
}

void ClavierColonie::fin_cycle(std::int64_t c) {
    livrer_arrivees();
    if (case_fermeture == 0 && c == cycle_fermeture) {
        fin = "closed";
        throw FenetreFermee{};
    }
}

// ---- the stop conditions

void Garde::commencer() {
    // The starting amount is the base of the food percentage, so this must run once the colony has
    // its food, after demarrage().
    nourriture_depart = nourriture_avant = total_suivie;
    derniere_prise = 0;
}

// The rule of SuiviExperience::fin_cycle, for a condition that a caller
// may give at any cycle.
void Garde::fin_cycle(std::int64_t c) {
    const std::int64_t reste = total_suivie;
    // Less food than at the last cycle's end means some was taken. This is followed even without a
    // condition, so that one given later counts from the true last take.
    if (reste < nourriture_avant) derniere_prise = c;
    nourriture_avant = reste;
    if (!jusqua || !arret.empty()) return;
    // Multiplied out rather than divided, so nothing is rounded: from 2000 at the start, a
    // condition of 25 stops at 500, as 100 * 500 <= 25 * 2000. Food is tested before idleness and
    // gives the reason when both hold. For idleness, a last take at cycle 300 and a limit of 200
    // stop the run at 500.
    if (jusqua->nourriture && 100 * reste <= *jusqua->nourriture * nourriture_depart) arret = "food";
    else if (jusqua->sans_prise && c - derniere_prise >= *jusqua->sans_prise) arret = "idle";
    // Makes the current cycle the last one, so the loop ends here and not at the end of its slice.
    if (!arret.empty()) cycles_max = c;
}

// ---- the colony

Colonie::Colonie(const Depart& d) {
    // The colony in the globals must save its state before the reset on the next line wipes it.
    if (active != nullptr) active->ranger();
    reinitialiser_simulation();
    ClavierColonie& k = c_.clavier;
    k.fourmis = d.fourmis;
    k.script = d.touches;
    if (d.rejeu != nullptr) {
        const Rejeu& r = *d.rejeu;
        // A replay's keys take the place of those in the Depart, as its changes, parameters and
        // seed do below.
        k.script = r.touches;
        if (r.fin == FinRejeu::fermeture) k.cycle_fermeture = r.cycle, k.case_fermeture = r.case_fourmi;
        if (r.fin == FinRejeu::signal && r.case_fourmi > 0) {
            k.cycle_interruption = r.cycle;
            k.case_interruption = r.case_fourmi;
            k.attente_interruption = r.attente;
            // The usual exit status for a signal: SIGINT, 2, gives 130.
            k.statut_interruption = 128 + r.signal;
        }
    }
    appliquer_modele(parametres_de(d.reglages), d.monde_demande ? &*d.monde_demande : nullptr);
    prevoir_modifications(d.rejeu != nullptr ? d.rejeu->modifications : d.modifications);
    // Comes after appliquer_modele so that the replay's parameters have the last word.
    // parametres_hors_defaut is derived from them and has to be computed again.
    if (d.rejeu != nullptr) parametres = d.rejeu->parametres_depart, modele_course.parametres_hors_defaut = parametres_changes(parametres);
    millitm_impose = d.rejeu != nullptr ? std::optional<unsigned short>(d.rejeu->graine) : d.graine;
    relever_tous(d.periode_statistiques);
    ajouter_observateur(c_.garde);
    garder_touches = true;
    installer_affichage(&k);
    active = this;
    std::string imprime;
    try {
        Capture capture;
        try {
            demarrage();
        } catch (...) {
            // The text is taken before the exception leaves this block, because unwinding destroys
            // `capture`; the outer handlers put it in their message.
            imprime = capture.finir();
            throw;
        }
        imprime = capture.finir();
    } catch (const FinProgramme&) {
        // A constructor that throws gets no destructor call, so `active` is cleared here or it
        // would point to an object that never existed.
        active = nullptr;
        reinitialiser_simulation();
        throw ColonieArretee{une_ligne(imprime)};
    } catch (...) {
        active = nullptr;
        reinitialiser_simulation();
        throw ColonieArretee{"the colony could not start: " + une_ligne(imprime)};
    }
    if (!imprime.empty()) std::fputs(imprime.c_str(), stderr);
    if (d.releve_depart) relever_depart();
    c_.garde.commencer();
}

Colonie::Colonie(const Colonie& autre) {
    // The other's state as it stands, whether or not it is in the globals.
    Colonie& a = const_cast<Colonie&>(autre);
    // sauver() may move the other out of the globals and back, hence the cast; it ends as it was.
    // The new colony stays outside the globals until it is first used.
    c_ = a.sauver();
}

Colonie::~Colonie() {
    // A colony set aside owns nothing in the globals, which may hold another's run.
    if (active != this) return;
    active = nullptr;
    reinitialiser_simulation();
}

void Colonie::ranger() {
    c_.etat = prendre_etat();
    c_.parametres_courants = parametres;
    c_.codes_monde = monde;
    c_.nom_monde = modele_course.nom_monde;
    c_.releves = releves;
    c_.periode_releve = periode_releve;
    c_.touches_recues = touches_recues;
    c_.echeance = echeance_poll;
    c_.attente = attente_touche;
    c_.modifications = modifications();
    c_.parametres_depart = parametres_au_depart;
    // The observers and the display point into this object's c_, so they are detached once the
    // state is copied out.
    reinitialiser_observateurs();
    installer_affichage(nullptr);
    active = nullptr;
}

void Colonie::mettre() {
    // The tables exist while a colony has started; the last one gone, they
    // went with it.
    if (x_fourmi == nullptr) init_tables();
    parametres = c_.parametres_courants;
    monde = c_.codes_monde;
    modele_course.parametres_hors_defaut = parametres_changes(parametres);
    modele_course.nom_monde = c_.nom_monde;
    // Needs the tables made above when there were none.
    remettre_etat(c_.etat);
    releves = c_.releves;
    reinitialiser_observateurs();
    relever_tous(c_.periode_releve);
    ajouter_observateur(c_.garde);
    touches_recues = c_.touches_recues;
    garder_touches = true;
    installer_affichage(&c_.clavier);
    // Set after the display, because ClavierColonie::installation() writes its own first value to
    // echeance_poll and would lose the saved one.
    echeance_poll = c_.echeance;
    attente_touche = c_.attente;
    remplacer_modifications(c_.modifications);
    parametres_au_depart = c_.parametres_depart;
    // The checkpoint is the whole of it: nothing kept aside twice.
    c_.etat = EtatCourse{};
    c_.releves.clear();
    c_.touches_recues.clear();
    c_.modifications.clear();
    active = this;
}

void Colonie::activer() {
    if (active == this) return;
    // Going back and forth between two colonies copies a whole state each way, so long stretches
    // on one cost less.
    if (active != nullptr) active->ranger();
    mettre();
}

std::int64_t Colonie::avancer(std::int64_t cycles) {
    activer();
    if (cycles <= 0 || !c_.clavier.fin.empty()) return 0;
    const std::int64_t debut = cycle_courant;
    if (nb == 'F' || nb == 'f') return 0;
    // No run goes past the program's last cycle, where the poll counts still fit.
    if (cycles > CYCLE_MAX - cycle_courant) cycles = CYCLE_MAX - cycle_courant;
    if (cycles <= 0) return 0;
    // An absolute cycle, not a count: 100 cycles asked at cycle 500 give 600.
    cycles_max = cycle_courant + cycles;
    try {
        boucle();
    } catch (const CourseInterrompue&) {
        // The keyboard sets its reason before it throws; this fills in one only if none was set.
        if (c_.clavier.fin.empty()) c_.clavier.fin = "script";
    } catch (const FenetreFermee&) {
        if (c_.clavier.fin.empty()) c_.clavier.fin = "closed";
    } catch (const FinProgramme& f) {
        c_.clavier.fin = "fatal";
        c_.clavier.message = "the colony ended with status " + std::to_string(f.statut);
    }
    if (nb == 'F' || nb == 'f') c_.clavier.fin = "stop";
    cycles_max = 0;
    return cycle_courant - debut;
}

std::string Colonie::courir(std::optional<std::int64_t> dernier, std::optional<Jusqua> jusqua,
                            void (*entre)(void*), void* donnee) {
    activer();
    Garde& g = c_.garde;
    g.jusqua = jusqua;
    // Forgets the stop of an earlier call, which would otherwise end this one after its first
    // slice.
    g.arret.clear();
    struct Oubli {
        Garde& g;
        // Removes the condition on every way out, an exception from `entre` included, so that a
        // later avancer() is not stopped by it.
        ~Oubli() { g.jusqua.reset(); }
    } oubli{g};
    for (;;) {
        // An ended run reports its own reason, even when the last cycle asked for has been reached
        // too.
        if (!c_.clavier.fin.empty()) return c_.clavier.fin;
        if (dernier && cycle_courant >= *dernier) return "cycle";
        std::int64_t n = TRANCHE;
        // The last slice is cut to fit: from 0 to 10000 the slices are 4096, 4096 and 1808.
        if (dernier) n = std::min(n, *dernier - cycle_courant);
        avancer(n);
        if (!g.arret.empty()) return g.arret;
        if (entre != nullptr) entre(donnee);
    }
}

std::int64_t Colonie::cycle() {
    activer();
    return cycle_courant;
}

unsigned int Colonie::graine() {
    activer();
    return derniere_graine;
}

std::vector<std::uint8_t> Colonie::raster() {
    activer();
    // sizeof counts bytes, so the end pointer is right only while a raster cell takes one byte.
    return {&fm::raster[0][0], &fm::raster[0][0] + sizeof fm::raster};
}

TablesFourmis Colonie::tables() {
    activer();
    TablesFourmis t;
    const auto prendre = [&](std::vector<std::int16_t>& v, const std::int16_t* table) {
        // The simulation's tables start at 1, the vectors at 0: ant 1 is at index 0 in each of
        // them.
        v.assign(table + 1, table + 1 + nb_fourmi);
    };
    prendre(t.x, x_fourmi);
    prendre(t.y, y_fourmi);
    prendre(t.memoire, mem_fourmi);
    prendre(t.xdes, xdes_fourmi);
    prendre(t.ydes, ydes_fourmi);
    prendre(t.pas, pas_fourmi);
    prendre(t.dir, dir_fourmi);
    prendre(t.obstacle, obstacle);
    prendre(t.perdu, perdu);
    for (std::int16_t i = 1; i <= nb_fourmi; ++i) t.etat.push_back(static_cast<std::int8_t>(etat_fourmi(i)));
    return t;
}

Figures Colonie::figures() {
    activer();
    return figures_actuelles();
}

std::string Colonie::ligne_figures() {
    activer();
    return ligne_csv(figures_actuelles());
}

std::string Colonie::entete_figures() {
    activer();
    return entete_releves_course();
}

// With a period of 100 at cycle 250, the rows of 100 and 200 are followed by one for 250. That row
// goes into the text only, not into `releves`, so asking in mid-run leaves the record as it was.
std::string Colonie::statistiques() {
    activer();
    std::string t = entete_releves_course();
    for (const Figures& f : releves) t += ligne_csv(f);
    // The last row the program keeps at the run's end, unless it has it.
    if (periode_releve > 0 && (releves.empty() || releves.back().cycle != cycle_courant))
        t += ligne_csv(figures_actuelles());
    return t;
}

std::string Colonie::dump() {
    activer();
    return texte_fourmis();
}

std::string Colonie::png(int zoom) {
    activer();
    char* donnees = nullptr;
    std::size_t taille = 0;
    std::FILE* f = open_memstream(&donnees, &taille);
    if (f == nullptr) throw ColonieArretee{"no memory for the picture"};
    const bool ok = ecrire_png_agrandi(f, zoom);
    // open_memstream settles the pointer and the size when the stream is flushed or closed, so
    // they are read only after this.
    std::fclose(f);
    std::string octets(donnees != nullptr ? donnees : "", taille);
    std::free(donnees);
    if (!ok) throw ColonieArretee{"the picture could not be made"};
    return octets;
}

std::string Colonie::rejeu() {
    activer();
    FinBoucle fin;
    const std::string& f = c_.clavier.fin;
    // Gives back the status that attendre_touche() threw when the script ran out. Ends not named
    // here leave FinBoucle as it is built.
    if (f == "script") fin.interruption = 1;
    else if (f == "signal") fin.interruption = 128 + (c_.clavier.statut_interruption > 128 ? c_.clavier.statut_interruption - 128 : 0);
    else if (f == "closed") fin.fermee = true;
    return texte_rejeu(course_terminee(fin));
}

void Colonie::changer(const std::string& affectation) {
    activer();
    if (!c_.clavier.fin.empty()) throw ArgumentRefuse{"the run has ended: nothing changes in it any more"};
    // An empty answer means the change was accepted; otherwise it is the reason for the refusal.
    const std::string refus = demander_changement(affectation);
    if (!refus.empty()) throw ArgumentRefuse{refus};
}

void Colonie::peindre(std::int32_t x, std::int32_t y, std::int32_t l, std::int32_t h, std::int64_t couleur) {
    activer();
    if (!c_.clavier.fin.empty()) throw ArgumentRefuse{"the run has ended: nothing changes in it any more"};
    const std::string refus = demander_peinture(x, y, l, h, couleur);
    if (!refus.empty()) throw ArgumentRefuse{refus};
}

void Colonie::ajouter_touches(const std::vector<ToucheScript>& touches) {
    activer();
    ClavierColonie& k = c_.clavier;
    // All keys are checked before one is added, so a refusal leaves the script untouched.
    for (const ToucheScript& t : touches)
        if (k.poll_de(t) < nombre_polls)
            throw ArgumentRefuse{"key " + std::to_string(t.cycle) + ":" + std::to_string(t.case_fourmi) +
                                 " is before the run's next poll (cycle " + std::to_string(cycle_courant + 1) +
                                 ", slot 1)"};
    // Only the keys not yet delivered are sorted again; those before `suivante` stay in place,
    // which keeps that index right.
    std::vector<ToucheScript> suite(k.script.begin() + static_cast<std::ptrdiff_t>(k.suivante), k.script.end());
    suite.insert(suite.end(), touches.begin(), touches.end());
    // Stable, so keys for the same cycle and slot keep their order, the older ones ahead of those
    // just added.
    std::stable_sort(suite.begin(), suite.end(), [](const ToucheScript& a, const ToucheScript& b) {
        return a.cycle != b.cycle ? a.cycle < b.cycle : a.case_fourmi < b.case_fourmi;
    });
    k.script.resize(k.suivante);
    k.script.insert(k.script.end(), suite.begin(), suite.end());
    // Before the first poll the script is looked at there, as it is for a
    // colony started with keys; after it, from the coming poll.
    if (cycle_courant == 0 && nombre_polls == 0) echeance_poll = k.script.empty() ? UINT64_MAX : 0;
    else k.prevoir();
}

Contexte Colonie::sauver() {
    if (active == this) {
        // While a colony is active its c_ is mostly empty, the state being in the globals: it must
        // be put aside to be copied, then brought back.
        ranger();
        Contexte copie = c_;
        mettre();
        return copie;
    }
    return c_;
}

void Colonie::restaurer(const Contexte& c) {
    if (active == this) {
        // This colony's present state is dropped, not saved, since the checkpoint replaces it. Its
        // observers and keyboard are detached before c_ is overwritten under them.
        active = nullptr;
        reinitialiser_observateurs();
        installer_affichage(nullptr);
    } else if (active != nullptr) {
        // The colony in the globals keeps its state aside first.
        active->ranger();
    }
    // Copied, because mettre() empties c_ as it goes: the caller's checkpoint can be restored
    // again.
    c_ = c;
    mettre();
}

}  // namespace fm
