/*
 * Starts the model's hooks so that a display can call the readers before a simulation is
 * connected, finding no parameters and cycle 0.
 */
#include "platform/modele.hpp"

namespace fm {

namespace {
int aucun_parametre() { return 0; }
ParametreModele parametre_absent(int) { return {}; }
std::int64_t aucun_cycle() { return 0; }
}  // namespace

int (*nombre_parametres_modele)() = aucun_parametre;
ParametreModele (*parametre_modele)(int) = parametre_absent;
// Unlike the readers, both edit requests start null, so test them before calling.
std::string (*demander_changement_modele)(std::string_view) = nullptr;
std::string (*demander_peinture_modele)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, int) = nullptr;
std::int64_t (*cycle_demande_modele)() = aucun_cycle;

}  // namespace fm
