// Build-time tool: writes the manual page fourmiliere(1) and the bash
// completion from the command line as the program declares it (the App of
// CLI11 that description() makes: the options by group, the subcommands of
// sous_commandes() with theirs), the window's keys and the parameters' table,
// so that both say what the program takes, and an option, a subcommand or a
// parameter added is in them with no edit here.
//   fourmiliere_documentation man VERSION      the page, in roff
//   fourmiliere_documentation completion       the completion, for bash

#include <algorithm>
#include <cstdio>
#include <memory>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "colony/parametres.hpp"
#include "display/touches.hpp"
#include "program/commandes/principal.hpp"
#include "program/options/options_outils.hpp"

namespace {

// The whole command line as CLI11 holds it: the program's options, and each
// subcommand of sous_commandes() as a subcommand of CLI11 with its own
// options and texts (its description the long one, its resume in the
// registry). The manual page and the completion are written from it.
std::unique_ptr<CLI::App> description() {
    auto app = std::make_unique<CLI::App>();
    fm::decrire_options(*app);
    for (const fm::SousCommande& s : fm::sous_commandes()) {
        CLI::App* sous = app->add_subcommand(s.nom, s.resume);
        s.decrire(*sous);
        // Its help names it whole ("fourmiliere experiment"); here it is a
        // word of the program's command line.
        sous->name(s.nom);
    }
    return app;
}

using fm::SousCommande;

// ------------------------------------------------------------ the manual

// Text as roff reads it: backslashes and hyphens kept, no line taken for a
// request.
std::string roff(std::string_view texte) {
    std::string r;
    for (char c : texte) {
        if (c == '\\') r += "\\e";
        else if (c == '-') r += "\\-";
        else r += c;
    }
    std::string sortie;
    std::size_t debut = 0;
    while (debut <= r.size()) {
        std::size_t fin = r.find('\n', debut);
        if (fin == std::string::npos) fin = r.size();
        std::string ligne = r.substr(debut, fin - debut);
        if (!ligne.empty() && (ligne[0] == '.' || ligne[0] == '\'')) ligne = "\\&" + ligne;
        sortie += ligne;
        if (fin < r.size()) sortie += '\n';
        debut = fin + 1;
    }
    return sortie;
}

// A help's paragraph as one line: its lines joined, the indent gone.
std::string joint(const std::string& texte) {
    std::string r;
    bool blanc = true;
    for (char c : texte) {
        const bool espace = c == ' ' || c == '\n' || c == '\t';
        if (espace) {
            if (!blanc) r += ' ';
            blanc = true;
        } else {
            r += c;
            blanc = false;
        }
    }
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

// What the footer says after "Exit status:", if it says it.
std::string statut(const CLI::App& app) {
    const std::string pied = app.get_footer();
    const std::size_t i = pied.find("Exit status:");
    return i == std::string::npos ? std::string() : joint(pied.substr(i + 12));
}

// The options a reader sees (positional arguments and hidden ones apart).
std::vector<const CLI::Option*> visibles(const CLI::App& app) {
    return app.get_options(
        [](const CLI::Option* o) { return !o->get_positional() && !o->get_group().empty(); });
}

// The groups of `app` in the order of their first option.
std::vector<std::string> groupes(const CLI::App& app) {
    std::vector<std::string> g;
    for (const CLI::Option* o : visibles(app))
        if (std::find(g.begin(), g.end(), o->get_group()) == g.end()) g.push_back(o->get_group());
    return g;
}

// An option as a tagged paragraph: its name bold, its value's kind italic.
std::string entree(const CLI::Option* o) {
    std::string t = ".TP\n\\fB" + roff(o->get_name()) + "\\fR";
    if (o->get_expected_max() != 0) t += " \\fI" + roff(o->get_type_name()) + "\\fR";
    return t + "\n" + roff(o->get_description()) + "\n";
}

std::string options_par_groupe(const CLI::App& app, const char* titre) {
    std::string t;
    for (const std::string& g : groupes(app)) {
        t += std::string(titre) + " " + roff(g) + "\n";
        for (const CLI::Option* o : visibles(app))
            if (o->get_group() == g) t += entree(o);
    }
    return t;
}

std::string synopsis(const std::string& nom, const CLI::App& app) {
    std::string t = ".B " + roff(nom) + "\n.RI [ options";
    std::string fin = " ]";
    for (const CLI::Option* p : app.get_options([](const CLI::Option* o) { return o->get_positional(); })) {
        t += " \"] [\" " + roff(p->get_type_name());
        fin = " \" ...]\"";
    }
    return t + fin + "\n";
}

template <std::size_t N>
std::string touches(const char* titre, const fm::AideTouche (&liste)[N]) {
    std::string t = ".SS " + roff(titre) + "\n";
    for (const fm::AideTouche& k : liste) t += ".TP\n\\fB" + roff(k.touches) + "\\fR\n" + roff(k.effet) + "\n";
    return t;
}

std::string section_parametres() {
    std::string t;
    for (const fm::DescriptionParametre& d : fm::DESCRIPTIONS_PARAMETRES) {
        const std::string plage =
            d.interrupteur ? "on or off" : std::to_string(d.min) + " ... " + std::to_string(d.max);
        t += ".TP\n\\fB" + roff(d.nom) + "\\fR (default " + roff(fm::texte_valeur(d, d.defaut)) + ", " +
             roff(plage) + ")\n" + roff(d.sens) + "\n";
    }
    return t + ".PP\n" + roff(joint(fm::BORNES_PARAMETRES)) + "\n";
}

std::string manuel(const std::string& version) {
    const std::unique_ptr<CLI::App> app = description();
    std::string t = ".TH FOURMILIERE 1 \"\" \"fourmiliere " + roff(version) + "\" \"User Commands\"\n";
    t += ".SH NAME\nfourmiliere \\- an ant colony foraging around its nest, on a 640 \\(mu 480, 16\\-colour screen\n";
    t += ".SH SYNOPSIS\n" + synopsis("fourmiliere", *app);
    for (const SousCommande& s : fm::sous_commandes())
        t += ".br\n" + synopsis(std::string("fourmiliere ") + s.nom, *app->get_subcommand(s.nom));
    t += ".SH DESCRIPTION\n"
         "The ants leave the nest in the middle of the screen, each toward a place of its\n"
         "own; they smell the food, remember the richest place they have found and are\n"
         "pulled toward it, and back home the longer they stay out. They follow the\n"
         "walls, wander at random when they have been out far too long, and when two ants\n"
         "touch, the one with the weaker memory takes the stronger one's.\n"
         ".PP\n"
         "The screen is the world: an ant knows only the colours of the pixels around\n"
         "it. A run is a pure function of its seed, its number of ants and the keys the\n"
         "colony read: the same on every machine, pixel for pixel.\n"
         ".PP\n" +
         roff(joint(app->get_description())) + "\n";
    for (const SousCommande& s : fm::sous_commandes())
        t += ".TP\n\\fBfourmiliere " + roff(s.nom) + "\\fR\n" + roff(s.resume) + " (see SUBCOMMANDS)\n";
    t += ".SH OPTIONS\n" + options_par_groupe(*app, ".SS");
    t += ".SH KEYS\n" + touches("Keys in the window, read by the colony", fm::TOUCHES_COLONIE) +
         touches("Keys in the window, kept by the window (the colony sees only what F6 F8 F9 type)",
                 fm::TOUCHES_FENETRE);
    t += ".SH SUBCOMMANDS\n";
    for (const SousCommande& s : fm::sous_commandes()) {
        const CLI::App& sous = *app->get_subcommand(s.nom);
        t += ".SS fourmiliere " + roff(s.nom) + "\n" + synopsis(std::string("fourmiliere ") + s.nom, sous) +
             ".PP\n" + roff(joint(sous.get_description())) + "\n" + options_par_groupe(sous, ".PP\n.I");
    }
    t += ".SH PARAMETERS\n"
         "What \\fB\\-\\-set\\fR \\fINAME\\fR=\\fIVALUE\\fR sets, and \\fBexperiment \\-\\-set\\fR "
         "\\fINAME\\fR=\\fILIST\\fR sweeps; each at its default is the colony's own rule.\n" +
         section_parametres();
    t += ".SH EXAMPLES\n"
         "A headless run of 25 ants for 3000 cycles, the ants' table on the standard\n"
         "output and the picture in a file:\n"
         ".PP\n.nf\n.RS\n"
         "echo 25 | fourmiliere \\-\\-headless \\-\\-seed 7 \\-\\-cycles 3000 \\-\\-snapshot world.png \\-\\-dump \\-\n"
         ".RE\n.fi\n.PP\n"
         "A session kept, then watched again, then made into a movie:\n"
         ".PP\n.nf\n.RS\n"
         "fourmiliere \\-\\-record session.rep\n"
         "fourmiliere \\-\\-replay session.rep\n"
         "fourmiliere \\-\\-headless \\-\\-replay session.rep \\-\\-movie session.gif\n"
         ".RE\n.fi\n.PP\n"
         "A sweep of 5 numbers of ants and 20 seeds, its table, its picture and its summary:\n"
         ".PP\n.nf\n.RS\n"
         "fourmiliere experiment \\-\\-ants 25,100,250\\-999:250 \\-\\-seeds 1\\-20 \\-\\-cycles 20000 \\e\n"
         "    \\-\\-out sweep.csv \\-\\-plot sweep.png\n"
         "fourmiliere summary sweep.csv\n"
         ".RE\n.fi\n";
    t += ".SH EXIT STATUS\n.B fourmiliere:\n" + roff(statut(*app)) + "\n";
    for (const SousCommande& s : fm::sous_commandes())
        if (const std::string dit = statut(*app->get_subcommand(s.nom)); !dit.empty())
            t += ".PP\n.B fourmiliere " + roff(s.nom) + ":\n" + roff(dit) + "\n";
    t += ".SH FILES\n"
         "The program reads no file but those named on its command line. Its README and\n"
         "the pages of its documentation, among them the recipes that spread a sweep over\n"
         "GNU parallel and Slurm\n.RI ( docs/cluster.md ),\nare installed in\n"
         ".I share/doc/fourmiliere/\nunder the installation's prefix\n"
         ".RI ( /usr/share/doc/fourmiliere/\nfrom the Debian package).\n"
         ".SH SEE ALSO\n.BR gnuplot (1),\n.BR parallel (1),\n.BR sbatch (1)\n";
    return t;
}

// ------------------------------------------------------------ the completion

// The kind of value an option takes, for the completion: a file, a folder, a
// parameter's name, something else (a number, a list, a script), or none.
const char* genre(const CLI::Option* o) {
    if (o->get_expected_max() == 0) return "";
    const std::string type = o->get_type_name();
    if (type == "FILE") return "fichier";
    if (type == "DIR") return "dossier";
    if (type.rfind("NAME=", 0) == 0) return "parametre";
    return "valeur";
}

// The words of `app`'s options of a kind ("" all of them), between blanks.
std::string mots(const CLI::App& app, const std::string& quoi) {
    std::string t;
    for (const CLI::Option* o : visibles(app))
        if (quoi.empty() || genre(o) == quoi) {
            if (!t.empty()) t += ' ';
            t += o->get_name();
        }
    return t;
}

// The case of one command line (the program's, or a subcommand's) in the
// completion's function.
std::string cas(const std::string& motif, const CLI::App& app) {
    const bool positionnels = !app.get_options([](const CLI::Option* o) { return o->get_positional(); }).empty();
    return "        " + motif + ")\n"
           "            options='" + mots(app, "") + "'\n"
           "            fichiers=' " + mots(app, "fichier") + " '\n"
           "            dossiers=' " + mots(app, "dossier") + " '\n"
           "            parametres=' " + mots(app, "parametre") + " '\n"
           "            valeurs=' " + mots(app, "valeur") + " '\n"
           "            arguments=" + (positionnels ? "fichiers" : "") + " ;;\n";
}

std::string completion() {
    const std::unique_ptr<CLI::App> app = description();
    std::string sous, noms, interrupteurs;
    for (const SousCommande& s : fm::sous_commandes()) {
        sous += cas(s.nom, *app->get_subcommand(s.nom));
        noms += std::string(noms.empty() ? "" : " ") + s.nom;
    }
    std::string noms_parametres;
    for (const fm::DescriptionParametre& d : fm::DESCRIPTIONS_PARAMETRES) {
        noms_parametres += std::string(noms_parametres.empty() ? "" : " ") + d.nom + "=";
        if (d.interrupteur) interrupteurs += std::string(interrupteurs.empty() ? "" : " ") + d.nom;
    }
    return "# bash completion for fourmiliere: its options, its subcommands and theirs, the\n"
           "# parameters' names after --set. Written at build time from the program's own\n"
           "# declaration of its command line. Its subcommands: " + noms + ".\n"
           "\n"
           "_fourmiliere() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
           "    [ \"$COMP_CWORD\" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    local options fichiers dossiers parametres valeurs arguments commande=\n"
           "    [ \"$COMP_CWORD\" -gt 1 ] && commande=${COMP_WORDS[1]}\n"
           "    case \"$commande\" in\n" +
           sous + cas("*", *app) +
           "    esac\n"
           "    COMPREPLY=()\n"
           "    case \"$fichiers\" in *\" $prev \"*)\n"
           "        compopt -o filenames 2>/dev/null\n"
           "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
           "        return 0 ;;\n"
           "    esac\n"
           "    case \"$dossiers\" in *\" $prev \"*)\n"
           "        compopt -o filenames 2>/dev/null\n"
           "        mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")\n"
           "        return 0 ;;\n"
           "    esac\n"
           "    # NAME=VALUE cut at its = (= in COMP_WORDBREAKS, as bash has it by default):\n"
           "    # the value of a switch.\n"
           "    if [ \"$prev\" = = ] && [ \"$COMP_CWORD\" -gt 2 ] &&\n"
           "        [[ \"$parametres\" == *\" ${COMP_WORDS[COMP_CWORD - 3]} \"* ]]; then\n"
           "        [[ \" " + interrupteurs + " \" == *\" ${COMP_WORDS[COMP_CWORD - 2]} \"* ]] &&\n"
           "            mapfile -t COMPREPLY < <(compgen -W \"on off\" -- \"$cur\")\n"
           "        return 0\n"
           "    fi\n"
           "    case \"$parametres\" in *\" $prev \"*)\n"
           "        # NAME=, then on or off for a switch.\n"
           "        compopt -o nospace 2>/dev/null\n"
           "        local nom=${cur%%=*}\n"
           "        if [[ $cur == *=* ]]; then\n"
           "            [[ \" " + interrupteurs + " \" == *\" $nom \"* ]] &&\n"
           "                mapfile -t COMPREPLY < <(compgen -W \"$nom=on $nom=off\" -- \"$cur\")\n"
           "        else\n"
           "            mapfile -t COMPREPLY < <(compgen -W \"" + noms_parametres + "\" -- \"$cur\")\n"
           "        fi\n"
           "        return 0 ;;\n"
           "    esac\n"
           "    # A number, a list, a key script: nothing to offer.\n"
           "    case \"$valeurs\" in *\" $prev \"*) return 0 ;; esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
           "    elif [ \"$COMP_CWORD\" -eq 1 ]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -W \"" + noms + " $options\" -- \"$cur\")\n"
           "    elif [ -n \"$arguments\" ]; then\n"
           "        # The files a subcommand reads (the tables of summary and --merge).\n"
           "        compopt -o filenames 2>/dev/null\n"
           "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
           "    fi\n"
           "    return 0\n"
           "}\n"
           "complete -F _fourmiliere fourmiliere\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string quoi = argc > 1 ? argv[1] : "";
    if (quoi == "man" && argc == 3) {
        std::cout << manuel(argv[2]);
    } else if (quoi == "completion" && argc == 2) {
        std::cout << completion();
    } else {
        std::fputs("usage: fourmiliere_documentation man VERSION | completion\n", stderr);
        return 2;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
