/*
 * Holds the run's edits in one vector sorted by cycle, where `prochaine` splits those done from
 * those waiting. A request is checked, stamped with its cycle and inserted; `boucle` later calls
 * appliquer_modifications, which carries out the edits due and moves the index on.
 * cycle_modification mirrors the cycle at that index, so whatever moves the index or alters the
 * queue must end with noter_prochaine, and with nommer when the contents differ.
 */
#include "simulation/modifications.hpp"

#include <algorithm>

#include "colony/etat.hpp"
#include "platform/couleurs.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"

namespace fm {

FM_ETAT_MODIFICATIONS(FM_DEFINIR)

namespace {

// The queue, in the order the edits act; the first not done (found again
// with the cycle of the next when a state is put back); the edits asked so far.
#define FM_ETAT_FILE(X)                                    \
    X(std::vector<Modification>, file, , , cadre)          \
    X(std::size_t, prochaine, , 0, cache)                  \
    X(std::uint64_t, demandees, , 0, cadre)
FM_ETAT_FILE(FM_DEFINIR)
const Globale globales[] = {FM_ETAT_MODIFICATIONS(FM_GLOBALE) FM_ETAT_FILE(FM_GLOBALE)};

// With nothing waiting the largest value stands in, which cycle_courant does not reach, so the
// comparison in `boucle` stays false.
void noter_prochaine() {
    cycle_modification = prochaine < file.size() ? file[prochaine].cycle : std::numeric_limits<std::int64_t>::max();
}

// The displays' view of the queue (ModeleCourse::modifications), made again
// when an edit comes or goes, never on a cycle.
void nommer() {
    std::string& t = modele_course.modifications;
    t.clear();
    for (const Modification& m : file) {
        if (!t.empty()) t += ' ';
        t += (m.peinture() ? "paint=" : "change=") + texte_modification(m);
    }
}

// After every edit of its cycle or before, so that those of one cycle keep
// the order they were given in.
void inserer(const Modification& m) {
    const auto place = std::upper_bound(file.begin(), file.end(), m.cycle,
                                        [](std::int64_t c, const Modification& autre) { return c < autre.cycle; });
    // Taken before the insertion, which may reallocate the vector and leave `place` dangling.
    const auto rang = static_cast<std::size_t>(place - file.begin());
    file.insert(place, m);
    // An edit put among those done shifts the waiting ones by one. At rank `prochaine` itself
    // nothing shifts: with cycles 3 and 7 and the index at 1, a new 5 becomes the next to act.
    if (rang < prochaine) ++prochaine;
    noter_prochaine();
    nommer();
}

// The run ends at the end of the current cycle, between two cycles: what is
// asked now would never act.
bool fin_a_ce_cycle() {
    return (nb == 'F' || nb == 'f') || (cycles_max > 0 && cycle_courant >= cycles_max);
}

std::string demander(Modification m, std::int64_t* cycle) {
    m.cycle = cycle_de_la_demande();
    // Only a request made between two cycles can be refused here: while one runs, m.cycle is
    // cycle_courant + 1.
    if (m.cycle == cycle_courant && fin_a_ce_cycle())
        return "the run ends at this cycle: nothing changes in it any more";
    m.demandee = true;
    inserer(m);
    ++demandees;
    if (cycle != nullptr) *cycle = m.cycle;
    return {};
}

}  // namespace

const Globales GLOBALES_MODIFICATIONS{globales};

std::string refus_changement(const DescriptionParametre& d) {
    if (d.champ == &Parametres::miettes || d.champ == &Parametres::etalement_depart)
        return std::string(d.nom) + " acts only when a run starts: it cannot be changed during one (set it with --set)";
    return {};
}

std::string texte_modification(const Modification& m) {
    std::string t = std::to_string(m.cycle) + ":";
    if (!m.peinture()) return t + m.parametre->nom + "=" + texte_valeur(*m.parametre, m.valeur);
    // to_string promotes the 8-bit colour to int, so 4 comes out as a digit and not as a
    // character.
    return t + std::to_string(m.x) + "," + std::to_string(m.y) + "," + std::to_string(m.largeur) + "," +
           std::to_string(m.hauteur) + ":" + std::to_string(m.couleur);
}

// Takes the wide type so that the test comes before the narrowing to 8 bits, where 260 would turn
// into 4.
std::string refus_couleur(std::int64_t couleur) {
    if (couleur >= 0 && couleur <= 14) return {};
    return "a paint's colour is a colour code from 0 to 14 (15 is the ants'), not " + std::to_string(couleur);
}

void prevoir_modifications(const std::vector<Modification>& liste) {
    file.clear();
    prochaine = 0;
    for (const Modification& m : liste) inserer(m);
    // The insertions ran with the index at 0; this moves it past edits of cycles already over.
    recaler_modifications();
    // Needed for an empty list, where no insertion has renamed the queue.
    nommer();
}

const std::vector<Modification>& modifications() { return file; }

std::vector<Modification> modifications_en_attente() {
    return {file.begin() + static_cast<std::ptrdiff_t>(prochaine), file.end()};
}

std::int64_t cycle_de_la_demande() { return cycle_en_cours ? cycle_courant + 1 : cycle_courant; }

std::string demander_changement(std::string_view affectation, std::int64_t* cycle) {
    Modification m;
    std::string refus = lire_parametre(affectation, m.parametre, m.valeur);
    // refus_changement dereferences the parameter, so it runs only once lire_parametre has
    // accepted the text.
    if (refus.empty()) refus = refus_changement(*m.parametre);
    if (!refus.empty()) return refus;
    return demander(m, cycle);
}

std::string demander_peinture(std::int32_t x, std::int32_t y, std::int32_t largeur, std::int32_t hauteur,
                              std::int64_t couleur, std::int64_t* cycle) {
    std::string refus = refus_couleur(couleur);
    if (!refus.empty()) return refus;
    // These bounds also keep x + largeur within 65534, so the sums in peindre_rectangle cannot
    // overflow.
    if (x < COORDONNEE_MIN || x > COORDONNEE_MAX || y < COORDONNEE_MIN || y > COORDONNEE_MAX)
        return "a paint's corner is from -32768 to 32767 each way";
    if (largeur < 0 || hauteur < 0 || largeur > COTE_MAX || hauteur > COTE_MAX)
        return "a paint's width and height are from 0 to 32767";
    Modification m;
    m.x = x;
    m.y = y;
    m.largeur = largeur;
    m.hauteur = hauteur;
    m.couleur = static_cast<std::uint8_t>(couleur);
    return demander(m, cycle);
}

std::uint64_t modifications_demandees() { return demandees; }

void peindre_rectangle(std::int32_t x, std::int32_t y, std::int32_t largeur, std::int32_t hauteur,
                       std::uint8_t couleur) {
    // Clips to the screen: x = -3 with a width of 5 leaves columns 0 and 1. A rectangle wholly
    // outside gives an empty range, and the loops do nothing.
    const std::int32_t x1 = std::max(x, 0), y1 = std::max(y, 0);
    const std::int32_t x2 = std::min(x + largeur, LARGEUR), y2 = std::min(y + hauteur, HAUTEUR);
    for (std::int32_t j = y1; j < y2; ++j)
        for (std::int32_t i = x1; i < x2; ++i)
            if (raster[j][i] != FOURMI) poser_pixel(i, j, couleur);
}

void appliquer(const Modification& m) {
    if (m.peinture()) {
        peindre_rectangle(m.x, m.y, m.largeur, m.hauteur, m.couleur);
        return;
    }
    parametres.*m.parametre->champ = m.valeur;
    // What the displays name as the model in force: made again only when a change acts.
    modele_course.en_vigueur = parametres_changes(parametres);
    // From now on faits_simulation gives en_vigueur instead of the starting parameters.
    modele_course.change = true;
}

void appliquer_modifications() {
    while (prochaine < file.size() && file[prochaine].cycle <= cycle_courant) {
        // Edits of earlier cycles are passed over without acting. At cycle 10, a queue of 10, 10,
        // 15 runs two edits and leaves cycle_modification at 15.
        if (file[prochaine].cycle == cycle_courant) appliquer(file[prochaine]);
        ++prochaine;
    }
    noter_prochaine();
}

// Edits of cycle_courant itself count as waiting, because `boucle` applies them at the top of its
// next turn: with cycles 3, 10, 12 at cycle 10, the index becomes 1.
void recaler_modifications() {
    prochaine = static_cast<std::size_t>(
        std::lower_bound(file.begin(), file.end(), cycle_courant,
                         [](const Modification& m, std::int64_t c) { return m.cycle < c; }) -
        file.begin());
    noter_prochaine();
}

// `liste` must already be sorted by cycle: nothing sorts it here, and the binary searches rely on
// that order.
void remplacer_modifications(std::vector<Modification> liste) {
    file = std::move(liste);
    recaler_modifications();
    nommer();
}

void reinitialiser_modifications() {
    remettre_globales(GLOBALES_MODIFICATIONS);
    // The text lives in the run control's state, outside the list reset above.
    modele_course.modifications.clear();
}

}  // namespace fm
