// `fourmiliere experiment PLAN.toml`: an experiment kept in one file beside
// its results, read by toml++ and made as the command lines it stands for.
#include <toml++/toml.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "program/experience/experience.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/options/options.hpp"

namespace fm {

namespace {

namespace fs = std::filesystem;

// The keys a plan or one of its experiments may hold, and their options.
struct CleDuPlan {
    const char* nom;
    const char* option;
    bool chemin;  // a path, taken from the plan's folder
    bool sortie;  // an output of the table: the union's, not a part's
    // Drawn from the runs' own files: a part's own, neither the plan's
    // parts' nor the union's (which --merge makes from the tables alone).
    bool propre = false;
    bool drapeau = false;  // an option without a value: true or false in the plan
};
// The order here is the order of the options on the command line that arguments() builds. The keys
// set, range, change, plot_survival, ants_every and out are absent because lire_niveau handles
// each of them itself.
const CleDuPlan CLES[] = {
    {"ants", "--ants", false, false},          {"seeds", "--seeds", false, false},
    {"cycles", "--cycles", false, false},      {"keys", "--keys", false, false},
    {"until", "--until", false, false},        {"thresholds", "--thresholds", false, false},
    {"flat", "--flat", false, false},          {"world", "--world", true, false},
    {"design", "--design", false, false},      {"sample", "--sample", false, false},
    {"sample_seed", "--sample-seed", false, false}, {"levels", "--levels", false, false},
    {"snapshots", "--snapshots", true, false}, {"stats_dir", "--stats-dir", true, false},
    {"stats_every", "--stats-every", false, false}, {"plot_morris", "--plot-morris", true, false},
    {"summary", "--summary", true, true},      {"plot", "--plot", true, true},
    {"plot_x", "--plot-x", false, true},       {"log", "--log", false, true},
    {"measures", "--measures", false, false},
    {"plot_food", "--plot-food", true, false, true},
    {"plot_food_share", "--plot-food-share", false, false, true, true},
};

// A value as the command line writes it: a number, a text, or a list of them joined by commas.
std::optional<std::string> texte(const toml::node& n) {
    if (const auto* s = n.as_string()) return s->get();
    if (const auto* i = n.as_integer()) return std::to_string(i->get());
    // "on" is the very text arguments() compares with to decide whether a flag is given.
    if (const auto* b = n.as_boolean()) return std::string(b->get() ? "on" : "off");
    // Lists go through the same function again, so [1, [2, 3]] comes out as "1,2,3". One element
    // without a text form makes the whole list fail.
    if (const auto* a = n.as_array()) {
        std::string t;
        for (const toml::node& e : *a) {
            const auto v = texte(e);
            if (!v) return std::nullopt;
            t += (t.empty() ? "" : ",") + *v;
        }
        return t;
    }
    return std::nullopt;
}

// What a part is made of: the plan's settings, then its own over them.
struct Partie {
    std::string nom;
    std::map<std::string, std::string> valeurs;  // by key
    // Keyed by name, so a part that sets a name again replaces the plan's value for it and keeps
    // the plan's other names.
    std::map<std::string, std::string> reglages, plages, changements;  // set, range, change ("C:NAME")
    // The second text holds two things, the number and the path, with a newline between them;
    // whoever builds a command line cuts it at the first newline.
    std::vector<std::pair<std::string, std::string>> paires;  // plot_survival, ants_every
};

// Reads one level of the plan into p, over what p already holds: an empty Partie for the plan
// itself, then a copy of it for each experiment, which is how a part inherits and overrides. On
// false, erreur says why and p may be half filled, so the callers give up.
bool lire_niveau(const toml::table& t, Partie& p, const fs::path& dossier, bool racine, std::string& erreur) {
    for (auto&& [cle, noeud] : t) {
        const std::string k(cle.str());
        // Skipped at the root only, where executer_plan walks it afterwards; inside an experiment
        // the same key ends as an unknown one.
        if (k == "experiments" && racine) continue;
        if (k == "set" || k == "range" || k == "change") {
            const toml::table* sous = noeud.as_table();
            if (sous == nullptr) {
                erreur = k + " is a table: [" + k + "] NAME = VALUES";
                return false;
            }
            // With [set] X = [1, 2], reglages["X"] becomes "1,2", and arguments() later writes
            // --set X=1,2.
            for (auto&& [nom, v] : *sous) {
                const auto valeur = texte(v);
                if (!valeur) {
                    erreur = k + "." + std::string(nom.str()) + " is not a value";
                    return false;
                }
                (k == "set" ? p.reglages : k == "range" ? p.plages : p.changements)[std::string(nom.str())] = *valeur;
            }
            continue;
        }
        if (k == "plot_survival" || k == "ants_every") {
            const toml::array* a = noeud.as_array();
            if (a == nullptr || a->size() != 2 || !texte(*a->get(0)) || !texte(*a->get(1))) {
                erreur = k + " is [" + (k == "plot_survival" ? "P" : "K") + ", \"PATH\"]";
                return false;
            }
            // Added to the list and not keyed, so a part's pair follows those it inherited. In the
            // folder plans, ants_every = [3, "a.csv"] is kept as 3, a newline, then plans/a.csv;
            // an absolute path stands as it is, since joining it drops the folder.
            p.paires.push_back({k, *texte(*a->get(0)) + "\n" + (dossier / *texte(*a->get(1))).lexically_normal().string()});
            continue;
        }
        if (k == "out") {
            const auto v = texte(noeud);
            if (!v) return erreur = "out is a file name", false;
            // Taken as a single path: unlike the path keys of CLES, it is not split at commas.
            p.valeurs[k] = (dossier / *v).lexically_normal().string();
            continue;
        }
        const CleDuPlan* c = nullptr;
        for (const CleDuPlan& x : CLES)
            if (k == x.nom) c = &x;
        const auto v = texte(noeud);
        if (c == nullptr || !v) {
            erreur = c == nullptr ? "unknown key " + k : k + " is not a value";
            return false;
        }
        // Without this test a text such as "yes" would pass as a value, and arguments() would drop
        // the flag without a word since it is not "on".
        if (c->drapeau && !noeud.is_boolean()) {
            erreur = k + " is true or false";
            return false;
        }
        if (c->chemin) {
            std::string chemins;
            // Each path of a comma list gets the folder: from plans, "a.toml,b.toml" becomes
            // "plans/a.toml,plans/b.toml". When no comma is left, min turns npos into the size, so
            // the last piece ends there and debut passes the end, which stops the loop.
            for (std::size_t debut = 0; debut <= v->size();) {
                const std::size_t virgule = std::min(v->find(',', debut), v->size());
                chemins += (chemins.empty() ? "" : ",") + (dossier / v->substr(debut, virgule - debut)).lexically_normal().string();
                debut = virgule + 1;
            }
            p.valeurs[k] = chemins;
        } else {
            p.valeurs[k] = *v;
        }
    }
    return true;
}

// The command line of a part (or of the whole, `union_` false with one part).
std::vector<std::string> arguments(const Partie& p, bool sorties, const std::vector<std::string>& en_plus) {
    std::vector<std::string> a{"experiment"};
    for (const CleDuPlan& c : CLES)
        if (const auto v = p.valeurs.find(c.nom); v != p.valeurs.end() && (sorties || !c.sortie)) {
            // An option with a value takes two arguments, a flag one; a flag set to false adds
            // nothing, which lets a part turn off what the plan turned on.
            if (!c.drapeau) a.insert(a.end(), {c.option, v->second});
            else if (v->second == "on") a.push_back(c.option);
        }
    for (const auto& [nom, v] : p.reglages) a.insert(a.end(), {"--set", nom + "=" + v});
    for (const auto& [nom, v] : p.plages) a.insert(a.end(), {"--range", nom + "=" + v});
    for (const auto& [nom, v] : p.changements) a.insert(a.end(), {"--change", nom + "=" + v});
    for (const auto& [k, v] : p.paires)
        if (sorties || k == "ants_every") {
            const std::size_t n = v.find('\n');
            a.insert(a.end(), {k == "ants_every" ? "--ants-every" : "--plot-survival", v.substr(0, n), v.substr(n + 1)});
        }
    if (const auto o = p.valeurs.find("out"); o != p.valeurs.end()) a.insert(a.end(), {"--out", o->second});
    // The words typed after the plan come last, once the plan's own options are written.
    a.insert(a.end(), en_plus.begin(), en_plus.end());
    return a;
}

int lancer(const std::vector<std::string>& a) {
    // These pointers borrow the strings of a, which must stay alive and unchanged until the
    // options have been read.
    std::vector<const char*> argv;
    for (const std::string& s : a) argv.push_back(s.c_str());
    std::string erreur;
    // A plan's values go through the same parser as a typed command line, so the keys need no
    // check of their ranges here; a refusal gives status 2.
    const auto e = lire_options_experience(static_cast<int>(argv.size()), argv.data(), erreur);
    if (!e) {
        std::fprintf(stderr, "fourmiliere: %s\n", texte_affichable(erreur).c_str());
        return 2;
    }
    return executer_experience(*e);
}

}  // namespace

// Turns the plan into command lines and runs them in this process through lancer. Without
// experiments there is one; otherwise each experiment runs in turn and a last --merge joins their
// tables. Returns 2 when the plan is refused, else the status of the last command run.
int executer_plan(const std::string& chemin, int argc, const char* const* argv) {
    toml::table plan;
    try {
        plan = toml::parse_file(chemin);
    } catch (const toml::parse_error& e) {
        std::fprintf(stderr, "fourmiliere: %s line %u: %s\n", texte_affichable(chemin).c_str(),
                     static_cast<unsigned>(e.source().begin.line), std::string(e.description()).c_str());
        return 2;
    }
    // What follows the plan on the command line goes to each part: --jobs, --resume, --timings.
    std::vector<std::string> en_plus(argv + 1, argv + argc);
    // A word that does not begin with a dash passes, which lets the 4 of "--jobs 4" through;
    // "--jobs=4" is refused.
    for (const std::string& a : en_plus)
        if (a != "--resume" && a != "--timings" && a != "--jobs" && (a.empty() || a[0] == '-')) {
            std::fprintf(stderr, "fourmiliere: %s: a plan takes --jobs, --resume and --timings beside it; the rest "
                                 "goes into the plan\n", texte_affichable(a).c_str());
            return 2;
        }
    // Empty for a plan named without a folder, and its paths then stay relative to the current
    // directory.
    const fs::path dossier = fs::path(chemin).parent_path();
    Partie racine;
    std::string erreur;
    if (!lire_niveau(plan, racine, dossier, true, erreur)) {
        std::fprintf(stderr, "fourmiliere: %s: %s\n", texte_affichable(chemin).c_str(), erreur.c_str());
        return 2;
    }
    const toml::table* experiences = plan["experiments"].as_table();
    // A lone experiment keeps all the outputs and the plan's own out, with no merge after it.
    if (experiences == nullptr || experiences->empty()) return lancer(arguments(racine, true, en_plus));
    if (!racine.valeurs.count("out")) {
        std::fprintf(stderr, "fourmiliere: %s: a plan of several experiments needs out, the table of all\n",
                     texte_affichable(chemin).c_str());
        return 2;
    }
    // Tested only once the plan is known to hold several experiments: a plan of one may give these
    // keys at its root.
    for (const CleDuPlan& c : CLES)
        if (c.propre && racine.valeurs.count(c.nom)) {
            std::fprintf(stderr, "fourmiliere: %s: %s draws the runs of one experiment: give it in "
                                 "[experiments.NAME]\n", texte_affichable(chemin).c_str(), c.nom);
            return 2;
        }
    // Each part into a table of its own beside the whole one, then the whole one their union.
    const std::string out = racine.valeurs["out"];
    // The extension goes so that the part's name can come before it: out = "res/all.csv" with an
    // experiment a gives res/all.a.csv.
    const fs::path base = fs::path(out).replace_extension();
    std::vector<std::string> fusion{"experiment", "--merge"};
    for (auto&& [nom, noeud] : *experiences) {
        const toml::table* t = noeud.as_table();
        if (t == nullptr) {
            std::fprintf(stderr, "fourmiliere: %s: experiments.%s is not a table\n", texte_affichable(chemin).c_str(),
                         std::string(nom.str()).c_str());
            return 2;
        }
        Partie p = racine;
        p.nom = nom.str();
        // Must come before the part is read: the plan's survival plots belong to the union, and
        // erasing later would also take away the part's own.
        std::erase_if(p.paires, [](const auto& q) { return q.first == "plot_survival"; });
        if (!lire_niveau(*t, p, dossier, false, erreur)) {
            std::fprintf(stderr, "fourmiliere: %s: experiments.%s: %s\n", texte_affichable(chemin).c_str(),
                         p.nom.c_str(), erreur.c_str());
            return 2;
        }
        // Set after reading the part, so that it replaces the inherited out; otherwise the part
        // would write into the table of the union.
        p.valeurs["out"] = base.string() + "." + p.nom + ".csv";
        // A part's own outputs are its own; those of the plan are the union's.
        for (const CleDuPlan& c : CLES)
            if (c.sortie && !t->contains(c.nom)) p.valeurs.erase(c.nom);
        std::fprintf(stderr, "fourmiliere: experiment %s\n", p.nom.c_str());
        // The first part that fails or is stopped ends the plan with its status, so the union is
        // never made from an incomplete set of tables.
        if (const int statut = lancer(arguments(p, true, en_plus)); statut != 0) return statut;
        fusion.push_back(p.valeurs["out"]);
    }
    fusion.insert(fusion.end(), {"--out", out});
    for (const CleDuPlan& c : CLES)
        if (const auto v = racine.valeurs.find(c.nom); c.sortie && v != racine.valeurs.end())
            fusion.insert(fusion.end(), {c.option, v->second});
    for (const auto& [k, v] : racine.paires)
        if (k == "plot_survival") {
            const std::size_t n = v.find('\n');
            fusion.insert(fusion.end(), {"--plot-survival", v.substr(0, n), v.substr(n + 1)});
        }
    // The words in en_plus are left out here: they went to the parts, which did the runs.
    return lancer(fusion);
}

}  // namespace fm
