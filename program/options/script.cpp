/*
 * Turns the text of a key script, keystrokes cycle:slot:key separated by commas, into a flat list
 * of single keystrokes. One cursor crosses the text once, left to right; two local helpers move it
 * past a number or a colon and write the error themselves, so the loop just gives up when one
 * fails. A repeated keystroke is spread into one entry per slot.
 */
#include "program/options/options.hpp"
#include "simulation/cycle.hpp"

// The key script, apart from the parser: the browser page reads it, and does
// not carry the parser.

namespace fm {

namespace {

// The most slots a keystroke C:S:K*N stands for: a cycle's slots and one.
constexpr std::int64_t FOIS_MAX = 1000;

}  // namespace

std::optional<std::vector<ToucheScript>> lire_script(const std::string& texte, std::string& erreur) {
    std::vector<ToucheScript> touches;
    std::size_t p = 0;
    auto nombre = [&](const char* quoi) -> std::optional<std::int64_t> {
        const std::string_view reste = std::string_view(texte).substr(p);
        const std::string_view chiffres = reste.substr(0, chiffres_en_tete(reste));
        p += chiffres.size();
        auto v = entier_decimal(chiffres, 1, CYCLE_MAX);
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
        // Bytes above 0x7E are refused whether char is signed or not: a signed one is negative and
        // falls under 0x20.
        if (p >= texte.size() || texte[p] < 0x20 || texte[p] > 0x7E) {
            erreur = "--keys: keystroke " + std::to_string(touches.size() + 1) +
                     " needs one printable character after the second colon";
            return std::nullopt;
        }
        // The key is taken before separators are looked for, so a comma, a colon or a star can be
        // one: 1:1:**3 types a star three times.
        const ToucheScript t{*c, *s, texte[p++]};
        // The entry compared is the end of a repeat: after 5:10:a*3, which ends at slot 12, 5:12:b
        // is taken and 5:11:b refused.
        if (!touches.empty() && (t.cycle < touches.back().cycle ||
                                 (t.cycle == touches.back().cycle &&
                                  t.case_fourmi < touches.back().case_fourmi))) {
            erreur = "--keys: keystroke " + std::to_string(touches.size() + 1) +
                     " comes before the one ahead of it (the script must be in cycle:slot order)";
            return std::nullopt;
        }
        // C:S:K*N: the key at N slots in a row of cycle C, from slot S (as a
        // person stepping through a cycle types it).
        std::int64_t fois = 1;
        // A star with no digit after it is left to the comma check below, which refuses it.
        if (p + 1 < texte.size() && texte[p] == '*' && texte[p + 1] >= '0' && texte[p + 1] <= '9') {
            ++p;
            const std::string_view reste = std::string_view(texte).substr(p);
            const std::string_view chiffres = reste.substr(0, chiffres_en_tete(reste));
            p += chiffres.size();
            const auto n = entier_decimal(chiffres, 1, FOIS_MAX);
            // The row's last slot is S+N-1: slot 8 with a count of 3 reaches slot 10, which must
            // stay within CYCLE_MAX.
            if (!n || *s + *n - 1 > CYCLE_MAX) {
                erreur = "--keys: bad count in keystroke " + std::to_string(touches.size() + 1) +
                         " (C:S:K*N, N a whole number from 1 to " + std::to_string(FOIS_MAX) + ")";
                return std::nullopt;
            }
            fois = *n;
        }
        for (std::int64_t i = 0; i < fois; ++i) touches.push_back({t.cycle, t.case_fourmi + i, t.touche});
        // The end of the text is accepted right after a keystroke; a trailing comma leads back to
        // asking for a cycle number.
        if (p == texte.size()) return touches;
        if (texte[p] != ',') {
            erreur = "--keys: a comma is needed after keystroke " + std::to_string(touches.size());
            return std::nullopt;
        }
        ++p;
    }
}

}  // namespace fm
