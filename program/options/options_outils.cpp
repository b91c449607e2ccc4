#include "program/options/options_outils.hpp"

#include <algorithm>
#include <sstream>
#include <utility>

#include "program/plan/experience_ligne.hpp"

namespace fm::ligne_commande {

CLI::Option* option_mesures(CLI::App& app, std::uint16_t& cible, const std::string& aide) {
    const CLI::Validator mesures(
        [&cible](std::string& texte) -> std::string {
            std::string erreur;
            const auto m = lire_mesures(texte, erreur);
            if (!m) return erreur;
            cible = *m;
            return {};
        },
        "", "mesures");
    return app.add_option("--measures", aide)->type_name("LIST")->check(mesures);
}

// An option that names an output file; "-" is the standard output.
std::string defaut_nom_fichier(const std::string& option, const std::string& valeur) {
    if (valeur.empty()) return option + " needs a file name";
    // An option whose value was forgotten takes the next option's name:
    // never a file made of it. The program's options are all long ones.
    if (valeur.size() > 2 && valeur.compare(0, 2, "--") == 0)
        return option + " needs a file name, not " + valeur + " (a file of that name is ./" + valeur + ")";
    return {};
}

CLI::Option* option_fichier(CLI::App& app, const std::string& nom, std::optional<std::string>& cible,
                            const std::string& aide) {
    const CLI::Validator fichier([nom](std::string& texte) { return defaut_nom_fichier(nom, texte); }, "", "fichier");
    return app.add_option(nom, cible, aide)->type_name("FILE")->check(fichier);
}

// --keys: the key script, read by lire_script into `touches`.
CLI::Option* option_script(CLI::App& app, std::vector<ToucheScript>& touches, const std::string& aide) {
    const CLI::Validator script(
        [&touches](std::string& texte) -> std::string {
            std::string erreur;
            auto lu = lire_script(texte, erreur);
            if (!lu) return erreur;
            touches = std::move(*lu);
            return {};
        },
        "", "script");
    return app.add_option("--keys", aide)->type_name("SCRIPT")->check(script);
}

// A list of numbers ("1,5,10-20:5"), read by lire_liste into `cible`.
CLI::Option* option_liste(CLI::App& app, const std::string& nom, std::vector<std::int64_t>& cible,
                          std::int64_t min, std::int64_t max, const std::string& aide) {
    const CLI::Validator liste(
        [&cible, nom, min, max](std::string& texte) -> std::string {
            std::string erreur;
            auto lu = lire_liste(texte, min, max, nom, erreur);
            if (!lu) return erreur;
            cible = std::move(*lu);
            return {};
        },
        "", "liste");
    const std::string dite = aide + " (" + std::to_string(min) + " ... " + std::to_string(max) + ")";
    return app.add_option(nom, dite)
        ->type_name("LIST")
        ->check(liste);
}

CLI::Option* option_reglage(CLI::App& app, std::vector<Reglage>& reglages, const std::string& aide) {
    const CLI::Validator reglage(
        [&reglages](std::string& texte) -> std::string {
            std::string erreur;
            return ajouter_reglage(texte, reglages, erreur) ? std::string() : erreur;
        },
        "", "reglage");
    return app.add_option("--set", aide)
        ->type_name("NAME=VALUE")
        ->check(reglage)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

CLI::Option* option_axe(CLI::App& app, std::vector<AxeParametre>& axes, const std::string& aide) {
    const CLI::Validator axe(
        [&axes](std::string& texte) -> std::string {
            std::string erreur;
            auto a = lire_axe(texte, erreur);
            if (!a) return erreur;
            const auto place = std::find_if(axes.begin(), axes.end(), [&](const AxeParametre& autre) {
                return rang_parametre(autre.parametre) >= rang_parametre(a->parametre);
            });
            if (place != axes.end() && place->parametre == a->parametre)
                return std::string(a->parametre->nom) + " is set twice";
            axes.insert(place, std::move(*a));
            return {};
        },
        "", "axe");
    return app.add_option("--set", aide)
        ->type_name("NAME=LIST")
        ->check(axe)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

CLI::Option* option_jusqua(CLI::App& app, std::optional<Jusqua>& cible, const std::string& aide) {
    const CLI::Validator jusqua(
        [&cible](std::string& texte) -> std::string {
            std::string erreur;
            cible = lire_jusqua(texte, erreur);
            return cible ? std::string() : erreur;
        },
        "", "jusqua");
    return app.add_option("--until", aide)->type_name("COND")->check(jusqua);
}

// A folder where files are written, one per run.
CLI::Option* option_dossier(CLI::App& app, const std::string& nom, std::optional<std::string>& cible,
                            const std::string& aide) {
    const CLI::Validator dossier(
        [nom](std::string& texte) {
            if (texte.size() > 2 && texte.compare(0, 2, "--") == 0)
                return nom + " needs a folder name, not " + texte + " (a folder of that name is ./" + texte + ")";
            return texte.empty() ? nom + " needs a folder name" : std::string();
        },
        "", "dossier");
    return app.add_option(nom, cible, aide)->type_name("DIR")->check(dossier);
}

CLI::Option* option_periode_chemin(CLI::App& app, const std::string& nom, std::int64_t& periode,
                                  std::optional<std::string>& chemin, const std::string& quoi,
                                  const std::string& aide, const std::string& lettre) {
    auto lire = [&periode, &chemin, nom, quoi, lettre](const std::pair<std::string, std::string>& v) {
        const auto k = entier_decimal(v.first, 1, 1'000'000'000);
        if (!k)
            throw CLI::ValidationError(nom, nom + " takes " + lettre + ", a whole number from 1, then a " + quoi +
                                                ", not '" + v.first + "'");
        if (v.second.empty()) throw CLI::ValidationError(nom, nom + " needs a " + quoi + " name");
        periode = *k;
        chemin = v.second;
    };
    std::string type = lettre + (quoi == "folder" ? " DIR" : " FILE");
    return app.add_option_function<std::pair<std::string, std::string>>(nom, lire, aide)->type_name(type);
}

std::string arguments(const CLI::App& app) {
    std::string texte;
    for (const CLI::Option* p : app.get_options([](const CLI::Option* o) { return o->get_positional(); }))
        texte += " [" + p->get_type_name() + " ...]";
    return texte;
}

namespace {

// `texte` folded at blanks into lines of at most `largeur` characters, never
// inside parentheses.
std::string replier(const std::string& texte, std::size_t largeur) {
    std::vector<std::string> mots;
    int ouvertes = 0;
    std::istringstream lu(texte);
    for (std::string mot; lu >> mot;) {
        if (ouvertes > 0) mots.back() += " " + mot;
        else mots.push_back(mot);
        ouvertes += static_cast<int>(std::count(mot.begin(), mot.end(), '(')) -
                    static_cast<int>(std::count(mot.begin(), mot.end(), ')'));
    }
    std::string replie, ligne;
    for (const auto& mot : mots) {
        if (!ligne.empty() && ligne.size() + 1 + mot.size() > largeur) {
            replie += ligne + '\n';
            ligne.clear();
        }
        ligne += (ligne.empty() ? "" : " ") + mot;
    }
    return replie + ligne;
}

// The layout of the help: the usage line and the program's description, the
// options by group with their descriptions folded, the footer.
class Aide : public CLI::Formatter {
public:
    Aide() { column_width(COLONNE); }
    std::string make_description(const CLI::App*) const override { return {}; }
    std::string make_usage(const CLI::App* app, std::string nom) const override {
        return "usage: " + nom + " [options]" + arguments(*app) + "\n" + app->get_description() + "\n\n";
    }
    std::string make_group(std::string groupe, bool positionnel,
                           std::vector<const CLI::Option*> opts) const override {
        std::string texte = groupe + ":\n";  // CLI11 would begin with a second blank line
        for (const CLI::Option* opt : opts) texte += make_option(opt, positionnel);
        return texte;
    }
    std::string make_option_desc(const CLI::Option* opt) const override {
        return replier(opt->get_description(), LARGEUR - COLONNE);
    }
};

// The arguments as CLI11 is to read them (last first), and the problem found
// on the way that ends them, if any. CLI11 reads a command line otherwise than
// this program always has in three ways, set right here: it lets an option be
// given twice (it keeps one value, or counts a flag; --set alone is given
// again, for another parameter), it lets a flag take a
// value ("--headless=yes" for true), and it reads "--name=" as "--name" with
// the next argument as its value, where an empty value is meant. The scan
// follows CLI11's reading: an option of the program that takes a value takes
// the argument after it whatever it is, unless the value follows "="; all
// after "--" is no option. (Every option takes one value or none, but
// --ants-every, which takes its two.)
struct Arguments {
    std::vector<std::string> args;
    std::string probleme;
};

Arguments preparer(const CLI::App& app, int argc, const char* const* argv) {
    Arguments a;
    std::vector<const CLI::Option*> vues;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            a.args.insert(a.args.end(), argv + i, argv + argc);
            break;
        }
        const auto egal = arg.find('=');
        const std::string nom = arg.substr(0, egal);
        const CLI::Option* opt = arg.rfind("--", 0) == 0 ? app.get_option_no_throw(nom) : nullptr;
        if (!opt) {
            a.args.push_back(arg);  // CLI11 leaves it aside: see `inattendu`
            continue;
        }
        // --set is given once per parameter.
        const bool repetable = opt->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll;
        if (!repetable && std::find(vues.begin(), vues.end(), opt) != vues.end()) {
            a.probleme = nom + " is given twice";
            break;
        }
        vues.push_back(opt);
        if (opt->get_expected_max() == 0) {
            if (egal != std::string::npos) {
                a.probleme = nom + " takes no value";
                break;
            }
            a.args.push_back(arg);
        } else if (egal == std::string::npos) {
            a.args.push_back(arg);
            for (int k = 0; k < std::max(1, opt->get_items_expected_max()) && i + 1 < argc; ++k)
                a.args.push_back(argv[++i]);
        } else {
            a.args.push_back(nom);
            a.args.push_back(arg.substr(egal + 1));
        }
    }
    std::reverse(a.args.begin(), a.args.end());
    return a;
}

// An argument that is no option of the program.
std::string inattendu(std::string arg) {
    if (arg.rfind("-", 0) != 0) return "unexpected argument " + arg;
    if (const auto egal = arg.find('='); arg.rfind("--", 0) == 0 && egal != std::string::npos)
        arg.resize(egal);
    return "unknown option " + arg;
}

// The one line naming what is wrong with arguments CLI11 refused; `dernier`
// is the last argument it was given.
std::string probleme(const CLI::App& app, const CLI::Error& e, const std::string& dernier) {
    // An unknown argument CLI11 went past comes first on the line.
    if (const auto restes = app.remaining(); !restes.empty()) return inattendu(restes.front());
    const std::string message = e.what();
    if (dynamic_cast<const CLI::ValidationError*>(&e)) {
        // A check's own line, after the option's name that CLI11 puts first.
        for (const CLI::Option* opt : app.get_options())
            if (const std::string nom = opt->get_name() + ": "; message.rfind(nom, 0) == 0)
                return message.substr(nom.size());
    } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // An option lacks its value: it ends the line, as any argument after
        // it would have been its value.
        if (const CLI::Option* opt = app.get_option_no_throw(dernier))
            return opt->get_name() + " needs a value";
    }
    return message;
}

}  // namespace

std::shared_ptr<CLI::Formatter> mise_en_page() { return std::make_shared<Aide>(); }

bool lire_arguments(CLI::App& app, int argc, const char* const* argv, std::string& erreur) {
    Arguments a = preparer(app, argc, argv);
    const std::string dernier = a.args.empty() ? std::string() : a.args.front();
    try {
        app.parse(std::move(a.args));  // CLI11 ends no process: its errors come here
    } catch (const CLI::Error& e) {
        erreur = probleme(app, e, dernier);
        return false;
    }
    if (const auto restes = app.remaining(); !restes.empty()) {
        erreur = inattendu(restes.front());
        return false;
    }
    if (!a.probleme.empty()) {
        erreur = a.probleme;
        return false;
    }
    return true;
}

}  // namespace fm::ligne_commande
