#pragma once
// The one reader of decimal numbers of the program: the command line, the key
// script, the page's address, the replay file, an experiment's lists and table.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fm {

// A whole decimal number in lo ... hi, digits only (no sign, no blank, no 0x,
// 010 is ten), at most 18 of them, so that it cannot overflow.
std::optional<std::int64_t> entier_decimal(std::string_view s, std::int64_t lo, std::int64_t hi);

// The same, written as the program writes numbers: no leading zero (0 alone is
// one), so that what is read writes back as the same text.
std::optional<std::int64_t> entier_decimal_ecrit(std::string_view s, std::int64_t lo, std::int64_t hi);

// How many decimal digits `s` begins with.
std::size_t chiffres_en_tete(std::string_view s);

}  // namespace fm
