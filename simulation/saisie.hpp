#pragma once
#include <optional>
#include <string_view>

namespace fm {

// A line of input as a number of ants: an optional sign and decimal digits,
// blanks around them allowed, value 1 ... 999, in a line of at most
// LIGNE_SAISIE_MAX characters. Anything else: nothing.
std::optional<int> lire_nombre_fourmis(std::string_view ligne);

// Texts of the entry screen, in code page 437.
extern const char* const TITRE;
extern const char* const QUESTION;
extern const char* const MESSAGE_REFUS;
extern const char* const MESSAGE_FIN_ENTREE;

}  // namespace fm
