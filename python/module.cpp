// The C++ half of the Python module `fourmiliere` (its Python half is
// python/fourmiliere/__init__.py): the colony, the experiment's engine run
// in a child process, the summary, and the program's errors as Python's.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "display/commun/calque.hpp"
#include "platform/figures.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/experience/comparaison.hpp"
#include "program/experience/experience.hpp"
#include "program/options/options.hpp"
#include "program/experience/resume.hpp"
#include "python/colonie.hpp"
#include "simulation/simulation.hpp"
#include "simulation/statistiques.hpp"

namespace py = pybind11;
using namespace fm;

namespace {

// Between two slices of a long run: Ctrl-C reaches the caller.
void regarder_signaux(void*) {
    // A non-zero result means a Python signal handler has raised: the exception is already set in
    // the interpreter, and error_already_set takes it up so that it unwinds through the C++ loop
    // that called here. The caller must hold the GIL.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

// The column names of a statistics file's header (the colony's own scene's by default).
std::vector<std::string> noms_figures(const std::string& entete = ENTETE_CSV) {
    std::vector<std::string> noms;
    std::string nom;
    for (const char* p = entete.c_str(); *p != '\0'; ++p) {
        // A name is closed by the comma or the newline after it, so the last column is kept
        // because the header ends with a newline: "a,b\n" gives a and b. The comma operator keeps
        // both actions under the one `if`, which the `else` below needs.
        if (*p == ',' || *p == '\n') noms.push_back(nom), nom.clear();
        else nom += *p;
    }
    return noms;
}

// Pairs names and values by position alone: the header and the row must come from the same colony,
// with the same columns in the same order. A value that does not start with an integer makes
// std::stoll throw.
py::dict figures_en_dict(const std::string& entete, const std::string& ligne) {
    const std::vector<std::string> noms = noms_figures(entete);
    py::dict d;
    std::size_t debut = 0;
    for (const std::string& nom : noms) {
        // In "12,5\n" the first value ends at index 2, so the second starts at 3 and ends at the
        // newline, index 4.
        const std::size_t fin = ligne.find_first_of(",\n", debut);
        d[py::str(nom)] = py::int_(std::stoll(ligne.substr(debut, fin - debut)));
        debut = fin + 1;
    }
    return d;
}

// Gives Python an array of its own, indexed row first (a[y, x]): cycles run later do not change
// it. The copy takes its length from the raster, which must therefore be exactly HAUTEUR * LARGEUR
// bytes.
py::array_t<std::uint8_t> raster_numpy(Colonie& c) {
    std::vector<std::uint8_t> r = c.raster();
    py::array_t<std::uint8_t> a({HAUTEUR, LARGEUR});
    std::memcpy(a.mutable_data(), r.data(), r.size());
    return a;
}

// Builds a structured array with one record per ant, filled a whole column at a time from a copy
// of the tables, so it stays as it was when the colony goes on.
py::object fourmis_numpy(Colonie& c) {
    const TablesFourmis t = c.tables();
    py::module_ np = py::module_::import("numpy");
    py::list champs;
    for (const char* nom : {"ant", "x", "y", "memory", "dest_x", "dest_y", "steps", "direction", "wall", "lost"})
        champs.append(py::make_tuple(nom, "<i2"));
    champs.append(py::make_tuple("state", "i1"));
    // The length of x serves for every column: each vector of the tables must hold at least n
    // values, since the arrays below read n items from its bare pointer.
    const std::size_t n = t.x.size();
    py::object a = np.attr("zeros")(n, np.attr("dtype")(champs));
    // This list and the names under it go in parallel, entry k of one with entry k of the other. A
    // field added or moved in one alone would put values under the wrong name with no error.
    const std::vector<std::int16_t>* colonnes[] = {&t.x, &t.y, &t.memoire, &t.xdes, &t.ydes, &t.pas, &t.dir, &t.obstacle, &t.perdu};
    const char* noms[] = {"x", "y", "memory", "dest_x", "dest_y", "steps", "direction", "wall", "lost"};
    std::vector<std::int16_t> numeros(n);
    // Ants are numbered from 1 for the caller: the record at index 0 is ant 1.
    for (std::size_t i = 0; i < n; ++i) numeros[i] = static_cast<std::int16_t>(i + 1);
    // Without a base object, array_t copies the data it is given, and the assignment copies it
    // again into the field, so nothing in the result points into these local vectors.
    a[py::str("ant")] = py::array_t<std::int16_t>(static_cast<py::ssize_t>(n), numeros.data());
    for (std::size_t k = 0; k < std::size(noms); ++k)
        a[py::str(noms[k])] = py::array_t<std::int16_t>(static_cast<py::ssize_t>(n), colonnes[k]->data());
    a[py::str("state")] = py::array_t<std::int8_t>(static_cast<py::ssize_t>(n), t.etat.data());
    return a;
}

// The experiment's engine on `arguments`, in a child process: the colony's
// state is the process's, and the engine ends its runs' workers with
// signals of its own, so this process keeps neither. Its table (--out, a
// file of a private folder unless the caller names one) and what it said.
py::tuple experience(const std::vector<std::string>& arguments, const std::string& sortie) {
    std::vector<std::string> tout{"fourmiliere", "experiment"};
    tout.insert(tout.end(), arguments.begin(), arguments.end());
    tout.push_back("--out");
    tout.push_back(sortie);
    // These pointers look into the strings of `tout`, which must not be changed from here until
    // the options are read.
    std::vector<const char*> argv;
    for (const std::string& a : tout) argv.push_back(a.c_str());
    std::string erreur;
    // The options are read in the parent, before any process exists, so a bad argument becomes a
    // Python ValueError instead of an exit status of the child.
    const std::optional<Options> o = lire_options(static_cast<int>(argv.size()), argv.data(), erreur);
    if (!o) throw ArgumentRefuse{erreur};
    if (!o->experience || o->experience->aide || o->experience->liste || o->experience->fusion)
        throw ArgumentRefuse{"experiment() makes a sweep: no --help, --list or --merge"};
    int tube[2];
    // With O_CLOEXEC a program started by another thread does not inherit the pipe: a stray copy
    // of its writing end would hold back the end of file the loop below waits for.
    if (pipe2(tube, O_CLOEXEC) != 0) throw ColonieArretee{std::string("cannot start the experiment: ") + std::strerror(errno)};
    // Text still in the stdio buffers would be duplicated by fork and written a second time when
    // the child flushes its own copy.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(tube[0]), close(tube[1]);
        throw ColonieArretee{std::string("cannot start the experiment: ") + std::strerror(errno)};
    }
    if (pid == 0) {
        // The child: the engine alone, its messages to the parent.
        dup2(tube[1], 2);
        // Descriptor 2 already goes to the pipe; input and ordinary output go to nowhere, so the
        // child neither reads the caller's terminal nor mixes its output with the caller's.
        const int nul = open("/dev/null", O_RDWR);
        if (nul >= 0) dup2(nul, 0), dup2(nul, 1);
        // Handlers are inherited through fork, and Python's only notes the signal for an
        // interpreter that no longer runs here: the default actions are put back, so the SIGINT
        // sent by the parent takes effect.
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(s, SIG_DFL);
        // The signal mask is inherited too: a signal blocked in the calling thread would stay
        // pending in the child.
        sigset_t tous;
        sigemptyset(&tous);
        sigprocmask(SIG_SETMASK, &tous, nullptr);
        int statut = 1;
        // No exception may leave this branch: it would unwind into the child's copy of the Python
        // caller, and two processes would go on with the same script. One that is caught leaves
        // the status at 1.
        try {
            statut = executer_experience(*o->experience);
        } catch (...) {
        }
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit skips the exit handlers and static destructors, which belong to the parent's
        // interpreter; it does not flush stdio either, hence the two calls before it.
        _exit(statut);
    }
    // The parent's copy of the writing end must go, or read would not report the end of file once
    // the child has finished.
    close(tube[1]);
    std::string messages;
    int statut = -1;
    bool interrompue = false;
    // Goes on until the pipe's end of file, which comes when no process holds its writing end any
    // more. After Ctrl-C it keeps reading, so the child can finish its work and its last messages
    // are received.
    for (;;) {
        ssize_t n = -1;
        int r = 0;
        char tampon[4096];
        {
            // Other threads go on while the sweep runs: nothing here touches Python.
            py::gil_scoped_release libre;
            pollfd p{tube[0], POLLIN, 0};
            // The wait is cut at 100 ms so that a silent sweep still lets signals be looked at
            // about ten times a second.
            r = ::poll(&p, 1, 100);
            if (r > 0) n = read(tube[0], tampon, sizeof tampon);
        }
        if (r > 0) {
            if (n > 0) {
                // Past 1 MiB the text is read but dropped: to stop reading would fill the pipe and
                // block the child on its next message.
                if (messages.size() < (1u << 20)) messages.append(tampon, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
        }
        // The flag keeps the child from being sent a second SIGINT. The Python exception set by
        // the check stays pending until the child has been waited for.
        if (!interrompue && PyErr_CheckSignals() != 0) {
            // Ctrl-C: the sweep is stopped as the command's is, its rows kept.
            interrompue = true;
            kill(pid, SIGINT);
        }
    }
    close(tube[0]);
    int w = 0;
    // A signal may cut the wait short; it is taken up again so that the child is reaped and leaves
    // no zombie.
    while (waitpid(pid, &w, 0) < 0 && errno == EINTR) {
    }
    // The shell's convention: an exit gives its own status, a death by signal 128 plus its number,
    // so SIGTERM (15) gives 143.
    statut = WIFEXITED(w) ? WEXITSTATUS(w) : 128 + WTERMSIG(w);
    // Raised only now, with the pipe closed and the child reaped, so an interrupted call leaves
    // neither behind.
    if (interrompue) throw py::error_already_set();
    return py::make_tuple(statut, messages);
}

// The colony's refusals and ends as Python's exceptions.
void traduire_exceptions() {
    // An exception that matches no clause leaves the lambda again, and pybind11 hands it to the
    // translators registered before this one, its own included.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const ArgumentRefuse& e) {
            PyErr_SetString(PyExc_ValueError, e.message.c_str());
        } catch (const ColonieArretee& e) {
            PyErr_SetString(PyExc_RuntimeError, e.message.c_str());
        } catch (const FinProgramme& e) {
            PyErr_SetString(PyExc_RuntimeError, ("the colony ended with status " + std::to_string(e.statut)).c_str());
        } catch (const CourseInterrompue& e) {
            PyErr_SetString(PyExc_RuntimeError, ("the run was interrupted with status " + std::to_string(e.statut)).c_str());
        } catch (const FenetreFermee&) {
            PyErr_SetString(PyExc_RuntimeError, "the run was closed");
        }
    });
}

// A colony made from its arguments, from another, from a replay.
void declarer_creations(py::class_<Colonie>& classe) {
    // pybind11 tries the constructors in the order they are declared. A replay's text does not
    // match the first, because a Python str is not accepted as a list of strings.
    classe
        .def(py::init([](const std::vector<std::string>& arguments, py::object codes) {
                 Depart d = lire_depart(arguments);
                 if (!codes.is_none()) {
                     // Whatever array is given, this one is contiguous, row by row, in bytes: the
                     // range from data() to data() + size() below relies on it.
                     py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast> a(codes);
                     // The number of dimensions is tested first, since shape(1) throws on an array
                     // that has only one.
                     if (a.ndim() != 2 || a.shape(0) != HAUTEUR || a.shape(1) != LARGEUR)
                         throw ArgumentRefuse{"a world is an array of 480 rows of 640 colour codes"};
                     // An array takes the place of a world named in the arguments.
                     d.monde_demande = monde_de_codes({a.data(), a.data() + a.size()});
                 }
                 return new Colonie(d);
             }),
             py::arg("arguments"), py::arg("world") = py::none())
        .def(py::init([](const Colonie& autre) { return new Colonie(autre); }))
        .def(py::init([](const std::string& texte, const std::vector<std::string>& arguments) {
                 std::string erreur;
                 const std::optional<Rejeu> r = lire_rejeu(texte, erreur);
                 if (!r) throw ArgumentRefuse{erreur};
                 Depart d = lire_depart(arguments, false);
                 // A replay that carries a world's sum needs that very world: none given, or one
                 // with another sum, is refused before a colony is made.
                 if (r->somme_monde && (!d.monde_demande || d.monde_demande->somme != *r->somme_monde))
                     throw ArgumentRefuse{d.monde_demande ? "the world given is not the world of the replay"
                                                  : "the replay is of a world of the user's: give its world"};
                 // A replay without a sum was not made on a user's world, so one found in the
                 // arguments is dropped rather than refused.
                 if (!r->somme_monde) d.monde_demande.reset();
                 d.fourmis = r->fourmis;
                 // The pointer is to a local of this lambda, which outlives both the constructor
                 // and the run to the replay's cycle.
                 d.rejeu = &*r;
                 // Not kept if Ctrl-C stops the replay on its way.
                 std::unique_ptr<Colonie> c(new Colonie(d));
                 c->courir(r->cycle, std::nullopt, regarder_signaux, nullptr);
                 // Ownership passes to pybind11 only once the replay has reached its end without
                 // throwing.
                 return c.release();
             }),
             py::arg("replay"), py::arg("arguments"));
}

// Running it, and what it is at the cycle it stands at.
void declarer_marche(py::class_<Colonie>& classe) {
    classe
        .def(
            "step",
            [](Colonie& c, std::int64_t cycles) {
                // Long steps by slices, Ctrl-C looked at between two.
                std::int64_t faits = 0;
                // A step of 10000 makes two slices of 4096 here and leaves 1808 for the last call;
                // one of 4096 or fewer goes straight to that call.
                while (cycles - faits > 4096) {
                    const std::int64_t n = c.avancer(4096);
                    faits += n;
                    // A short slice means the run has ended: asking for more would make no further
                    // cycle.
                    if (n < 4096) return faits;
                    // If this throws, the cycles made stay in the colony; only their count is lost
                    // to the caller.
                    regarder_signaux(nullptr);
                }
                return faits + c.avancer(cycles - faits);
            },
            py::arg("cycles") = 1,
             "Runs `cycles` cycles (fewer if the run ends); returns the cycles made.")
        .def(
            "run",
            [](Colonie& c, std::optional<std::int64_t> jusqua_cycle, std::optional<std::string> jusqua) {
                std::optional<Jusqua> j;
                // Both limits are checked before the first cycle, so a refused call leaves the
                // colony where it was. With neither given, only the run's own end or a signal
                // stops it.
                if (jusqua) j = lire_condition(*jusqua);
                if (jusqua_cycle && *jusqua_cycle < 0) throw ArgumentRefuse{"until_cycle must be 0 or more"};
                return c.courir(jusqua_cycle, j, regarder_signaux, nullptr);
            },
            py::arg("until_cycle") = py::none(), py::arg("until") = py::none(),
            "Runs to the end of cycle `until_cycle` or the first cycle where `until` (food=P, idle=K) holds, or "
            "the run's end; returns what stopped it: 'cycle', 'food', 'idle', 'stop', 'script', 'closed'.")
        .def_property_readonly("cycle", &Colonie::cycle)
        .def_property_readonly("seed", &Colonie::graine)
        .def_property_readonly("ant_count", &Colonie::fourmis)
        .def_property_readonly("ended",
                               [](const Colonie& c) -> py::object {
                                   if (c.fin().empty()) return py::none();
                                   return py::str(c.fin());
                               })
        .def_property_readonly("raster", &raster_numpy)
        .def_property_readonly("ants", &fourmis_numpy)
        .def_property_readonly("figures", [](Colonie& c) { return figures_en_dict(c.entete_figures(), c.ligne_figures()); });
}

// Its outputs, the gestures that act at a cycle's end, its checkpoints.
void declarer_sorties_et_gestes(py::class_<Colonie>& classe) {
    classe
        .def("stats", &Colonie::statistiques, "The --stats file of the run as if it ended now.")
        .def("dump", &Colonie::dump, "The --dump table of the ants.")
        .def(
            "_png", [](Colonie& c, int zoom) { return py::bytes(c.png(zoom)); }, py::arg("zoom") = 1)
        .def(
            "_write",
            [](Colonie& c, const std::string& chemin, const std::string& octets) {
                (void)c;
                std::string erreur;
                if (!ecrire_texte_sur(chemin, octets, erreur)) throw ColonieArretee{erreur};
            },
            py::arg("path"), py::arg("data"))
        .def("replay", &Colonie::rejeu, "The replay file of the run so far, which `fourmiliere --replay` replays.")
        .def(
            "keys", [](Colonie& c, const std::string& texte) { c.ajouter_touches(lire_touches(texte)); },
            py::arg("script"), "Keys added to the key script, in the --keys notation (cycle:slot:key,...).")
        .def(
            "set",
            [](Colonie& c, const std::string& nom, const std::string& valeur) { c.changer(nom + "=" + valeur); },
            py::arg("name"), py::arg("value"), "A parameter given a value at the end of the current cycle (--change).")
        .def(
            "paint",
            [](Colonie& c, std::int64_t x, std::int64_t y, std::int64_t l, std::int64_t h, std::int64_t couleur) {
                // The program's bounds of a paint's rectangle, its refusal's words.
                const auto hors = [](std::int64_t v, std::int64_t a, std::int64_t b) { return v < a || v > b; };
                // Tested in 64 bits, before the casts to 32: cast first, 4294967296 would become 0
                // and pass as a good coordinate.
                if (hors(x, COORDONNEE_MIN, COORDONNEE_MAX) || hors(y, COORDONNEE_MIN, COORDONNEE_MAX) ||
                    hors(l, 0, COTE_MAX) || hors(h, 0, COTE_MAX))
                    throw ArgumentRefuse{"a paint's X and Y are from -32768 to 32767, its W and H from 0 to 32767"};
                // The colour is not bounded here: it goes on in its full 64 bits for peindre to
                // judge.
                c.peindre(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(l),
                          static_cast<std::int32_t>(h), couleur);
            },
            py::arg("x"), py::arg("y"), py::arg("w"), py::arg("h"), py::arg("colour"),
            "A rectangle painted at the end of the current cycle (--paint); the ants keep their pixels.")
        .def("save", &Colonie::sauver, "The whole state as it stands (a checkpoint).")
        .def("restore", &Colonie::restaurer, py::arg("state"), "Puts back a state of save().");
}

}  // namespace

PYBIND11_MODULE(_fourmiliere, m) {
    m.doc() = "The colony's engine (see the package fourmiliere).";
    // Done at import, before Python can make a colony.
    brancher_simulation();
    nom_programme = "fourmiliere";

    traduire_exceptions();

    // Declared before the colony's class so that the signatures of save and restore show this
    // type's Python name. It has no constructor: a script gets one from save(). Its nbytes counts
    // the checkpoint alone, not the keys, edits or kept figures beside it.
    py::class_<Contexte>(m, "State", "A colony's whole state at the end of a cycle (Colony.save()).")
        .def_property_readonly("cycle", [](const Contexte& c) { return c.etat.cycle_courant; })
        .def_property_readonly("nbytes", [](const Contexte& c) { return c.etat.octets(); });

    py::class_<Colonie> colonie(m, "_Colony");
    declarer_creations(colonie);
    declarer_marche(colonie);
    declarer_sorties_et_gestes(colonie);

    m.def("_experiment", &experience, py::arg("arguments"), py::arg("out"));
    m.def(
        "_summary",
        [](const std::string& table) {
            std::string erreur;
            const std::optional<std::string> r = resumer_table(table, erreur);
            if (!r) throw ArgumentRefuse{erreur};
            return *r;
        },
        py::arg("table"));
    m.def(
        "_compare",
        [](const std::string& table, const std::string& par) {
            std::string erreur;
            const std::optional<std::string> r = comparer_table(table, par, erreur);
            if (!r) throw ArgumentRefuse{erreur};
            return *r;
        },
        py::arg("table"), py::arg("by"));
    m.def("_write", [](const std::string& chemin, const std::string& texte) {
        std::string erreur;
        if (!ecrire_texte_sur(chemin, texte, erreur)) throw ColonieArretee{erreur};
    });
    // These are the columns of the default header. A colony in a drawn world can have other food
    // columns, which is why its `figures` property reads its own header instead.
    py::list noms;
    for (const std::string& n : noms_figures()) noms.append(n);
    m.attr("FIGURES") = noms;
    py::list etats;
    // The order is the enumeration's, so a state's number is its index in this list.
    for (int e = 0; e < NOMBRE_ETATS; ++e) etats.append(nom_etat(static_cast<EtatFourmi>(e)));
    m.attr("STATES") = etats;
}
