#pragma once
// The outputs of a run: every one checked before the run starts, all written
// once it has ended, each through the one safe way of writing a file.
#include <string>

#include "program/plan/experience_ligne.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/sorties/film.hpp"
#include "program/options/options.hpp"
#include "program/sorties/releves.hpp"
#include "program/rejeu/rejeu.hpp"
#include "program/sorties/releve_fourmis.hpp"

namespace fm {

// Before anything runs: 0, or the status with its message said. An output
// added to the options is listed here too.
// `message`, when given, keeps the reason (a sweep's row carries it).
int verifier_sorties_course(const Options& o, std::string* message = nullptr);
// The outputs the options ask for, each with its option.
std::vector<SortieDemandee> sorties_demandees(const Options& o);
// Why the record of a later run of the window (`numerote`) cannot be
// written: it is the file of another output or an input. Empty when it can.
std::string enregistrement_en_conflit(const Options& o, const std::string& numerote);

// The temporary files that runs killed outright left beside the outputs
// asked for, removed (see restes.hpp).
void nettoyer_restes_course(const Options& o);

// How the loop of a run ended, for its record.
struct FinBoucle {
    // By the window's close button, between two cycles or while a slot
    // waited in step mode.
    bool fermee = false;
    // The status of the interruption that ended it (CourseInterrompue): 128 +
    // a signal, or 1 for a key script that ran out; 0 when none did.
    int interruption = 0;
    // By the display lost or the window destroyed from outside (status 1).
    bool perdue = false;
};

// The run that has just ended, as a replay: how it ended and where, a
// signal that came once its loop was over included.
Rejeu course_terminee(const FinBoucle& fin);

// The outputs asked for, once the run has ended (the movie finished, the
// replay, the snapshot, the dump, the statistics with their last row, the
// plot); false when one failed, each failure said on standard error and the
// first kept in `echec`. `diffusion`: the statistics streamed to the
// standard output, if they are.
// `fourmis`: the rows of --ants-every, if it is given.
// `depart`: the figures at the run's start, for --plot-food-share.
bool ecrire_sorties(const Options& o, const FinBoucle& fin, Film& film, DiffusionReleves* diffusion,
                    std::string& echec, ReleveFourmis* fourmis = nullptr, const Figures* depart = nullptr);

// --start-snapshot, once start-up has drawn the scene: the world as the
// ants meet it, a picture --world reads back. False when it could not be
// written (said, and kept in `echec`).
bool ecrire_depart(const Options& o, std::string& echec);

// Where run `numero` (from 1) of a session in one window keeps its record:
// the file named for the first, then the same name with -2, -3, ... before
// its extension (s.rep, s-2.rep, ...), so that no run's is lost; the
// standard output for every run when it is "-".
std::string enregistrement_numero(const std::string& chemin, int numero);

// The row of --result, header first; false when it could not be written (said).
bool ecrire_resultat(const std::string& chemin, const ResultatCourse& r);

}  // namespace fm
