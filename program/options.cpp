#include "program/options.hpp"

#include <string_view>

namespace fm {

const char* const USAGE =
    "usage: fourmiliere [options]\n"
    "  With no option, the colony runs in a window; the number of ants is typed there.\n"
    "\n"
    "  --headless        no window: the number of ants is read from standard input,\n"
    "                    keys come only from --keys; needs --cycles\n"
    "  --seed N          seed the random generator with N (0 ... 65535) instead of the clock\n"
    "  --cycles N        end the run at the end of cycle N (N >= 1)\n"
    "  --keys SCRIPT     headless only: keystrokes C:S:K separated by commas, in\n"
    "                    non-decreasing order; key K waits from the keyboard poll of\n"
    "                    ant slot S in cycle C (e.g. 10:1:a,12:3:x,50:1:f)\n"
    "  --snapshot FILE   at the end, write the graphics screen as a PNG (- for stdout)\n"
    "  --dump FILE       at the end, write the ants as tab-separated text (- for stdout)\n"
    "  --speed N         window only: at most N cycles a second (default 200, 0: no limit)\n"
    "  --scale N         window only: window pixels per screen pixel, 1 ... 8\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 normal end, 1 fatal error or unwritable output, 2 bad command line.\n";

const char* const VERSION = "fourmiliere " FOURMILIERE_VERSION "\n";

namespace {

// A whole decimal number in lo ... hi, digits only.
std::optional<std::int64_t> entier(std::string_view s, std::int64_t lo, std::int64_t hi) {
    if (s.empty() || s.size() > 18) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// The largest cycle a script or --cycles may name: far beyond any run, small
// enough that poll counts cannot overflow.
constexpr std::int64_t CYCLE_MAX = 1'000'000'000'000LL;

}  // namespace

std::optional<std::vector<ToucheScript>> lire_script(const std::string& texte, std::string& erreur) {
    std::vector<ToucheScript> touches;
    std::size_t p = 0;
    auto nombre = [&](const char* quoi) -> std::optional<std::int64_t> {
        const std::size_t debut = p;
        while (p < texte.size() && texte[p] >= '0' && texte[p] <= '9') ++p;
        auto v = entier(std::string_view(texte).substr(debut, p - debut), 1, CYCLE_MAX);
        if (!v) erreur = "--keys: bad " + std::string(quoi) + " in keystroke " +
                         std::to_string(touches.size() + 1) + " (a whole number from 1 is needed)";
        return v;
    };
    auto deux_points = [&]() {
        if (p < texte.size() && texte[p] == ':') {
            ++p;
            return true;
        }
        erreur = "--keys: keystroke " + std::to_string(touches.size() + 1) +
                 " is not of the form cycle:slot:key";
        return false;
    };
    if (texte.empty()) {
        erreur = "--keys: the script is empty";
        return std::nullopt;
    }
    for (;;) {
        auto c = nombre("cycle");
        if (!c || !deux_points()) return std::nullopt;
        auto s = nombre("slot");
        if (!s || !deux_points()) return std::nullopt;
        if (p >= texte.size() || texte[p] < 0x20 || texte[p] > 0x7E) {
            erreur = "--keys: keystroke " + std::to_string(touches.size() + 1) +
                     " needs one printable character after the second colon";
            return std::nullopt;
        }
        const ToucheScript t{*c, *s, texte[p++]};
        if (!touches.empty() && (t.cycle < touches.back().cycle ||
                                 (t.cycle == touches.back().cycle &&
                                  t.case_fourmi < touches.back().case_fourmi))) {
            erreur = "--keys: keystroke " + std::to_string(touches.size() + 1) +
                     " comes before the one ahead of it (the script must be in cycle:slot order)";
            return std::nullopt;
        }
        touches.push_back(t);
        if (p == texte.size()) return touches;
        if (texte[p] != ',') {
            erreur = "--keys: a comma is needed after keystroke " + std::to_string(touches.size());
            return std::nullopt;
        }
        ++p;
    }
}

std::optional<Options> lire_options(int argc, const char* const* argv, std::string& erreur) {
    Options o;
    std::vector<std::string> vues;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> valeur;
        if (const auto egal = arg.find('='); arg.rfind("--", 0) == 0 && egal != std::string::npos) {
            valeur = arg.substr(egal + 1);
            arg.resize(egal);
        }
        const bool avec_valeur = arg == "--seed" || arg == "--cycles" || arg == "--keys" ||
                                 arg == "--snapshot" || arg == "--dump" || arg == "--speed" ||
                                 arg == "--scale";
        const bool sans_valeur = arg == "--headless" || arg == "--help" || arg == "--version";
        if (!avec_valeur && !sans_valeur) {
            erreur = arg.rfind("-", 0) == 0 ? "unknown option " + arg
                                            : "unexpected argument " + arg;
            return std::nullopt;
        }
        for (const auto& v : vues)
            if (v == arg) {
                erreur = arg + " is given twice";
                return std::nullopt;
            }
        vues.push_back(arg);
        if (sans_valeur) {
            if (valeur) {
                erreur = arg + " takes no value";
                return std::nullopt;
            }
            if (arg == "--headless") o.headless = true;
            else if (arg == "--help") o.aide = true;
            else o.version = true;
            continue;
        }
        if (!valeur) {
            if (i + 1 >= argc) {
                erreur = arg + " needs a value";
                return std::nullopt;
            }
            valeur = argv[++i];
        }
        const std::string& v = *valeur;
        if (arg == "--seed") {
            auto n = entier(v, 0, 65535);
            if (!n) {
                erreur = "--seed must be a whole number from 0 to 65535, not '" + v + "'";
                return std::nullopt;
            }
            o.graine = static_cast<unsigned short>(*n);
        } else if (arg == "--cycles") {
            auto n = entier(v, 1, CYCLE_MAX);
            if (!n) {
                erreur = "--cycles must be a whole number from 1, not '" + v + "'";
                return std::nullopt;
            }
            o.cycles = *n;
        } else if (arg == "--keys") {
            auto s = lire_script(v, erreur);
            if (!s) return std::nullopt;
            o.touches = std::move(*s);
        } else if (arg == "--snapshot" || arg == "--dump") {
            if (v.empty()) {
                erreur = arg + " needs a file name";
                return std::nullopt;
            }
            (arg == "--snapshot" ? o.instantane : o.dump) = v;
        } else if (arg == "--speed") {
            auto n = entier(v, 0, 1'000'000'000);
            if (!n) {
                erreur = "--speed must be a whole number of cycles a second from 0, not '" + v + "'";
                return std::nullopt;
            }
            o.vitesse = static_cast<int>(*n);
        } else {
            auto n = entier(v, 1, 8);
            if (!n) {
                erreur = "--scale must be a whole number from 1 to 8, not '" + v + "'";
                return std::nullopt;
            }
            o.echelle = static_cast<int>(*n);
        }
    }
    if (o.aide || o.version) return o;
    if (o.headless) {
        if (o.cycles == 0) {
            erreur = "--headless needs --cycles: without a window nothing else ends the run";
            return std::nullopt;
        }
        if (o.vitesse || o.echelle) {
            erreur = std::string(o.vitesse ? "--speed" : "--scale") + " is for the window only";
            return std::nullopt;
        }
    } else if (!o.touches.empty()) {
        erreur = "--keys is for --headless runs only";
        return std::nullopt;
    }
    if (o.instantane && o.dump && *o.instantane == "-" && *o.dump == "-") {
        erreur = "--snapshot and --dump cannot both go to the standard output";
        return std::nullopt;
    }
    return o;
}

}  // namespace fm
