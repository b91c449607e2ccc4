#include "program/web/adresse.hpp"

#include <utility>

#include "display/web/lien_web.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/options/options.hpp"
#include "simulation/cycle.hpp"

namespace fm {

namespace {

int valeur_hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A name or a value of the query, decoded; false when a '%' is not followed
// by two hexadecimal digits.
bool decoder(std::string_view s, std::string& sortie) {
    sortie.clear();
    sortie.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            sortie += ' ';
        } else if (s[i] != '%') {
            sortie += s[i];
        } else {
            if (i + 2 >= s.size()) return false;
            const int h = valeur_hex(s[i + 1]), l = valeur_hex(s[i + 2]);
            if (h < 0 || l < 0) return false;
            sortie += static_cast<char>(h * 16 + l);
            i += 2;
        }
    }
    return true;
}

// A value as a message quotes it: cut when long, control bytes as \xNN.
std::string citer(const std::string& v) {
    constexpr std::size_t LONGUEUR = 40;
    return "'" + texte_affichable(v.size() > LONGUEUR ? v.substr(0, LONGUEUR) : v) + (v.size() > LONGUEUR ? "...'" : "'");
}

bool connu(std::string_view nom) {
    for (std::string_view n : NOMS_ADRESSE)
        if (n == nom) return true;
    return false;
}

// A whole number of the address in lo ... hi, or nothing with `erreur` saying
// what `nom` must be.
std::optional<std::int64_t> nombre(const std::string& nom, const std::string& v, std::int64_t lo,
                                   std::int64_t hi, const char* quoi, std::string& erreur) {
    const auto n = entier_decimal(v, lo, hi);
    if (!n) erreur = nom + " must be " + quoi + ", not " + citer(v);
    return n;
}

// One value, checked as the command line's option of the same name checks it.
bool lire_valeur(const std::string& nom, const std::string& v, DemandeAdresse& d, std::string& erreur) {
    if (parametre_nomme(nom) != nullptr) {
        // As --set takes it.
        if (!ajouter_reglage(nom + "=" + v, d.reglages, erreur)) return false;
    } else if (nom == "ants") {
        // As if typed: the entry judges it, and a refused number is asked again.
        d.fourmis = v;
    } else if (nom == "seed") {
        const auto n = nombre(nom, v, 0, 65535, "a whole number from 0 to 65535", erreur);
        if (!n) return false;
        d.graine = static_cast<unsigned short>(*n);
    } else if (nom == "cycles") {
        const auto n = nombre(nom, v, 1, CYCLE_MAX, "a whole number from 1", erreur);
        if (!n) return false;
        d.cycles = *n;
    } else if (nom == "speed") {
        const auto n = nombre(nom, v, 0, 1'000'000'000, "a whole number of cycles a second from 0", erreur);
        if (!n) return false;
        d.vitesse = static_cast<int>(*n);
    } else if (nom == "paused") {
        if (v != "" && v != "on" && v != "off") {
            erreur = "paused takes no value (or on, off), not " + citer(v);
            return false;
        }
        d.en_pause = v != "off";
    } else if (nom == "keys") {
        auto s = lire_script(v, erreur);
        if (!s) {
            // The address's name, not the option's.
            if (erreur.rfind("--", 0) == 0) erreur.erase(0, 2);
            return false;
        }
        d.touches = std::move(*s);
    } else if (nom == "change" || nom == "paint") {
        // At cycle 0 as well, as the replay file has them: what a paused
        // start set or painted before the first cycle, which no parameter of
        // the start stands for (the ants' first destinations are drawn before
        // it). The rest is read as the option reads it.
        const bool au_depart = v.rfind("0:", 0) == 0;
        const std::string lu = au_depart ? "1" + v.substr(1) : v;
        auto m = nom == "change" ? lire_changement(lu, erreur) : lire_peinture(lu, erreur);
        if (m && au_depart) m->cycle = 0;
        // A refusal quotes what was given.
        if (const std::size_t k = erreur.find("'" + lu + "'"); !m && au_depart && k != std::string::npos)
            erreur.replace(k + 1, lu.size(), v);
        if (!m) {
            // The address's name, not the option's, and its first cycle, 0.
            if (erreur.rfind("--", 0) == 0) erreur.erase(0, 2);
            for (const std::string de_l_option : {", C a cycle from 1 (at cycle 0, a parameter is --set),",
                                                  ", C a cycle from 1,"})
                if (const std::size_t k = erreur.find(de_l_option); k != std::string::npos) {
                    erreur.replace(k, de_l_option.size(), ", C a cycle from 0,");
                    break;
                }
            return false;
        }
        d.modifications.push_back(*m);
    } else if (nom == "replay") {
        auto r = lire_rejeu(v, erreur);
        if (!r) {
            erreur = "replay: " + erreur;
            return false;
        }
        d.rejeu = std::move(r);
        d.texte_rejeu = v;
    }
    return true;
}

}  // namespace

std::optional<DemandeAdresse> lire_adresse(std::string_view requete, std::string& erreur) {
    if (!requete.empty() && requete.front() == '?') requete.remove_prefix(1);
    DemandeAdresse d;
    std::vector<std::pair<std::string, std::string>> vus;
    while (!requete.empty()) {
        const std::size_t et = requete.find('&');
        const std::string_view paire = requete.substr(0, et);
        requete = et == std::string_view::npos ? std::string_view() : requete.substr(et + 1);
        // An empty pair (a '&' doubled or at the end) gives nothing.
        if (paire.empty()) continue;
        const std::size_t egal = paire.find('=');
        std::string nom, valeur;
        if (!decoder(paire.substr(0, egal), nom)) {
            erreur = "a name of the address has a % not followed by two hexadecimal digits";
            return std::nullopt;
        }
        if (nom == MARQUE_TROP_LONG) {
            erreur = "this address stood for a run too long for a link: its replay file, saved on the page "
                     "(Save replay) and opened there (Open replay), gives it";
            return std::nullopt;
        }
        if (!connu(nom) && parametre_nomme(nom) == nullptr) {
            erreur = "the address has no value named " + citer(nom) +
                     " (it takes seed, ants, cycles, speed, keys, replay, change, paint, paused and the colony's parameters)";
            return std::nullopt;
        }
        if (!decoder(egal == std::string_view::npos ? std::string_view() : paire.substr(egal + 1), valeur)) {
            erreur = nom + " has a % not followed by two hexadecimal digits";
            return std::nullopt;
        }
        for (const auto& [n, v] : vus)
            if (n == nom && nom != "change" && nom != "paint") {
                erreur = nom + " is given twice (" + citer(v) + " and " + citer(valeur) + "): give it once";
                return std::nullopt;
            }
        if (valeur.find('\0') != std::string::npos) {
            erreur = nom + " holds a NUL byte (%00), which no value has";
            return std::nullopt;
        }
        if (!lire_valeur(nom, valeur, d, erreur)) return std::nullopt;
        vus.emplace_back(nom, nom == "replay" ? std::string("...") : valeur);
    }
    if (d.rejeu) {
        for (const auto& [n, v] : vus)
            if (n != "replay" && n != "speed" && n != "paused") {
                erreur = "replay gives its run's seed, ants, keys, parameters, changes and end: " + n +
                         " cannot go with it";
                return std::nullopt;
            }
        // The page reads no picture: a run on a world of its own cannot be shown.
        if (d.rejeu->somme_monde) {
            erreur = "replay: the run it replays had a world of its own, which the page cannot read";
            return std::nullopt;
        }
    }
    return d;
}

}  // namespace fm
