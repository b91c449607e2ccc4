/*
 * Turns text into a bounded integer, refusing it unless its leading digits span the whole text.
 */
#include "program/ecriture/decimal.hpp"

namespace fm {

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::size_t chiffres_en_tete(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && chiffre(s[n])) ++n;
    return n;
}

std::optional<std::int64_t> entier_decimal(std::string_view s, std::int64_t lo, std::int64_t hi) {
    // Eighteen nines stay below 2^63 (about 9.2e18), so the loop needs no overflow check.
    if (s.empty() || s.size() > 18 || chiffres_en_tete(s) != s.size()) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<std::int64_t> entier_decimal_ecrit(std::string_view s, std::int64_t lo, std::int64_t hi) {
    // "0" passes, "07" does not; empty text is left for entier_decimal to refuse.
    if (s.size() > 1 && s[0] == '0') return std::nullopt;
    return entier_decimal(s, lo, hi);
}

}  // namespace fm
