#pragma once
// The runs of an experiment, each in a worker process of its own (a fork of
// this program: the colony's state is global, so one process is one colony),
// as many at once as asked.
#include <csignal>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "program/plan/experience_plan.hpp"
#include "program/rejeu/modele.hpp"

namespace fm {

struct ReglagesTravail {
    int travailleurs = 1;
    std::string instantanes;   // the folder of the pictures, empty for none
    std::string statistiques;  // the folder of the statistics files, empty for none
    std::map<std::string, Monde> mondes;  // the sweep's worlds, by the file a run names
    std::int64_t periode_statistiques = 0;  // the statistics files' rows, from cycle 0; 0: every 10 from 10
    std::string fourmis;            // the folder of the ants' files (--ants-every), empty for none
    std::int64_t periode_fourmis = 0;
};

// Told of each run as it ends, in the order they end: its index among
// those to make, its row (line end included) and the seconds it took.
using RenduCourse = std::function<void(std::size_t indice, const std::string& ligne, double secondes)>;
// Told a few times a second while runs go on.
using Attente = std::function<void()>;

// Run i of those to make, made when its worker starts.
using CourseNumero = std::function<Course(std::size_t indice)>;

// Runs the `nombre` runs, or until `arret` is set (by a signal): the workers
// still running are then stopped and their runs forgotten. A worker that
// dies, or whose run a signal ended, gives a row saying how (a crash, which
// --resume makes again). Returns false when stopped.
bool executer_courses(std::size_t nombre, const CourseNumero& course, const ReglagesTravail& r,
                      const RenduCourse& rendu, const Attente& attente, const volatile std::sig_atomic_t& arret);

// The run made in this process (the worker's part), as its row.
std::string ligne_course(const Course& c, const ReglagesTravail& r);

// Cores this process may run on: those of its affinity, at most the
// SLURM_CPUS_PER_TASK of a Slurm task.
int coeurs_disponibles();

}  // namespace fm
