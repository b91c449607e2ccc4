#include "simulation/cycle.hpp"

#include <algorithm>

#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "communication/compteurs.hpp"
#include "decision/decision.hpp"
#include "platform/affichage.hpp"
#include "colony/ecran.hpp"
#include "platform/plateforme.hpp"
#include "platform/script_touches.hpp"
#include "simulation/modifications.hpp"
#include "simulation/observateurs.hpp"

namespace fm {

FM_ETAT_CYCLE(FM_DEFINIR)

namespace {

const Globale globales[] = {FM_ETAT_CYCLE(FM_GLOBALE)};

// The step counter stops at PAS_MAX.
void avancer_pas(std::int16_t i) {
    // Without a branch: the comparison adds 1 or 0.
    pas_fourmi[i] = static_cast<std::int16_t>(pas_fourmi[i] + (pas_fourmi[i] < PAS_MAX));
}

}  // namespace

const Globales GLOBALES_CYCLE{globales};

FaitsCourse faits_simulation() {
    FaitsCourse f;
    f.nombre_fourmis = nb_fourmi;
    f.graine = derniere_graine;
    f.cycle = cycle_courant;
    f.pas_a_pas = nb == 'a';
    f.parametres_hors_defaut = modele_course.parametres_hors_defaut;
    f.nom_monde = modele_course.nom_monde;
    f.modifications = modele_course.modifications;
    f.parametres_en_vigueur = modele_course.change ? modele_course.en_vigueur : modele_course.parametres_hors_defaut;
    f.cycle_max = cycles_max;
    // Each cycle polls once per ant slot, so the polls made so far tell the slot.
    f.case_fourmi = static_cast<int>(case_du_dernier_poll(nombre_polls, cycle_courant, nb_fourmi));
    if (f.case_fourmi > 0 && x_fourmi != nullptr && y_fourmi != nullptr) {
        f.x_case = x_fourmi[f.case_fourmi];
        f.y_case = y_fourmi[f.case_fourmi];
    }
    return f;
}

void init_alea() {
    timeb temps{};
    _ftime(&temps);
    srand(temps.millitm);
}

void init_fourmi() {
    _fmemset(dir_fourmi, 0, OCTETS_TABLE);
    _fmemset(obstacle, 0, OCTETS_TABLE);
    _fmemset(perdu, 0, OCTETS_TABLE);
    for (std::int16_t i = 1; i <= nb_fourmi; ++i) {
        x_fourmi[i] = xf;
        y_fourmi[i] = yf;
        choix_dest(i);
        const int r = rand();
        const int etalement = parametres.etalement_depart;
        pas_fourmi[i] = static_cast<std::int16_t>(arrondi(r / ALEA_MAX_REEL * etalement) - etalement);
    }
}

void simul_fourmi() {
    const std::int32_t total = calcul_vot();
    const std::int16_t j = choix_direction(total);
    dir_fourmi[num] = j;
    affiche_fourmi(j);
    gestion_nourriture();
}

void gestion_nourriture() {
    if (x_fourmi[num] == xdes_fourmi[num] && y_fourmi[num] == ydes_fourmi[num] &&
        nour_detect == 0)
        choix_dest(num);
}

void gestion_retour() {
    _setcolor(0);
    _setpixel(xf, yf);
    // Most cycles no ant is back: a scan without a branch, which the
    // compiler can do several ants at a time, says so first.
    const std::int16_t *const x = x_fourmi, *const y = y_fourmi, *const pas = pas_fourmi;
    const int apres = parametres.retour_apres;
    unsigned retour = 0;
    for (int i = 1, n = nb_fourmi; i <= n; ++i)
        retour |= static_cast<unsigned>((pas[i] > apres) & (x[i] == xf) & (y[i] == yf));
    if (retour == 0) return;
    for (std::int16_t i = 1; i <= nb_fourmi; ++i) {
        if (pas_fourmi[i] > parametres.retour_apres && x_fourmi[i] == xf && y_fourmi[i] == yf) {
            pas_fourmi[i] = static_cast<std::int16_t>(-parametres.repos);
            if (mem_fourmi[i] > 0)
                mem_fourmi[i] = static_cast<std::int16_t>(mem_fourmi[i] - parametres.perte_memoire);
            else choix_dest(i);
        }
    }
}

void demarrage() {
    parametres_au_depart = parametres;
    saisie_parametres();
    init_alea();
    init_tables();
    init_ecran();
    init_fourmi();
}

void cycle() {
    cur_info = 1;
    contacts_avant += contacts_cycle;
    echanges_avant += echanges_cycle;
    contacts_cycle = echanges_cycle = 0;
    const std::int16_t n = nb_fourmi;  // no step changes it
    int sondage = 1;  // the next slot that polls the keyboard
    for (std::int16_t i = 1; i <= n; ++i) {
        avancer_pas(i);
        if (i >= sondage) {
            if (_kbhit()) nb = static_cast<char>(_getch());
            // Step mode: the key that ends this wait is discarded.
            if (nb == 'a') _getch();
            // The polls of the next slots before the display's next
            // deadline, with no key waiting and outside step mode, cannot
            // find a key (a key only arrives through the display, which an
            // ant step never calls): they are counted at once and skipped.
            std::uint64_t libres = 0;
            if (!touche_en_attente() && nb != 'a' && echeance_poll > nombre_polls)
                libres = std::min(echeance_poll - nombre_polls, static_cast<std::uint64_t>(n - i));
            nombre_polls += libres;
            sondage = i + 1 + static_cast<int>(libres);
        }
        if (pas_fourmi[i] > 0) {
            num = i;
            simul_fourmi();
        }
    }
    gestion_retour();
}

// Never inlined into its caller: there the cycles would sit in a path the
// compiler takes for rare (beside the handlers of a run's end) and optimises
// for size.
[[gnu::noinline]] void boucle() {
    for (;;) {
        // The edits of the cycle that ended, now that the run goes on.
        if (cycle_courant == cycle_modification) appliquer_modifications();
        cycle_en_cours = true;
        cycle();
        cycle_en_cours = false;
        ++cycle_courant;
        annoncer_fin_cycle(cycle_courant);
        {
            // Set for as long as the display has the end of the cycle, left by any way out of it.
            struct Entre {
                Entre() { entre_cycles = true; }
                ~Entre() { entre_cycles = false; }
                Entre(const Entre&) = delete;
                Entre& operator=(const Entre&) = delete;
            } entre;
            affichage->fin_cycle(cycle_courant);
        }
        if (nb == 'F' || nb == 'f') break;
        if (cycles_max > 0 && cycle_courant >= cycles_max) break;
    }
}

void arret() { libe_memoire(); }

void reinitialiser_cycle() { remettre_globales(GLOBALES_CYCLE); }

}  // namespace fm
