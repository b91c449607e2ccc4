/*
 * Defines the colony's tables and state from macro lists, so that the variables, the array of
 * table addresses and the registry of globals stay in step. init_tables walks that array to
 * allocate each table, and libe_memoire walks it to release them. reinitialiser_colonie releases
 * the tables, then resets the registered globals.
 */
#include "colony/etat.hpp"

#include <string>

#include "colony/ecran.hpp"
#include "colony/parametres.hpp"
#include "platform/plateforme.hpp"

namespace fm {

#define FM_DEFINIR_TABLE(nom, fourmi) std::int16_t* nom = nullptr;
FM_TABLES_COLONIE(FM_DEFINIR_TABLE)
FM_ETAT_COLONIE(FM_DEFINIR)
FM_ETAT_ECRAN(FM_DEFINIR)

const TableColonie TABLES_COLONIE[12] = {
#define FM_TABLE(nom, fourmi) {&nom, #nom, fourmi},
    FM_TABLES_COLONIE(FM_TABLE)
};

namespace {

const Globale globales[] = {FM_TABLES_COLONIE(FM_TABLE_GLOBALE) FM_ETAT_COLONIE(FM_GLOBALE)
                             FM_ETAT_ECRAN(FM_GLOBALE)};

}  // namespace

const Globales GLOBALES_COLONIE{globales};

// Overwrites each pointer without freeing it, so tables already allocated must go through
// libe_memoire first.
void init_tables() {
    ++tour_info;
    for (const TableColonie& t : TABLES_COLONIE) {
        *t.adresse = static_cast<std::int16_t*>(_fmalloc(OCTETS_TABLE));
        if (*t.adresse == nullptr) {
            // "Allocation" is misspelt in the message as the program has always shown it.
            const std::string message =
                std::string("Alloction m\x82moire de ") + t.nom + " ne se fait pas";
            printf(message.c_str());
            exit(1);
        }
    }
}

void libe_memoire() {
    for (const TableColonie& t : TABLES_COLONIE) {
        _ffree(*t.adresse);
        *t.adresse = nullptr;
    }
}

void reinitialiser_colonie() {
    libe_memoire();
    remettre_globales(GLOBALES_COLONIE);
}

}  // namespace fm
