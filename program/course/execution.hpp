#pragma once
#include "program/plan/experience_ligne.hpp"
#include "program/rejeu/modele.hpp"
#include "program/options/options.hpp"

namespace fm {

// One run of the program as the options say; returns the exit status. When
// `resultat` is given (or --result asked for), the run is headless and
// followed, and what it gave is filled in there. `monde_donne`: the world of
// --world when it is read already (an experiment's worker).
int executer(const Options& options, ResultatCourse* resultat = nullptr, const Monde* monde_donne = nullptr);

}  // namespace fm
