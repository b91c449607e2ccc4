#pragma once
// What the fuzzing targets share: the input read as a text or as a command
// line, and what a refusal must be to be shown as it is.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fm::fuzz {

inline std::string texte(const std::uint8_t* donnees, std::size_t taille) {
    return std::string(reinterpret_cast<const char*>(donnees), taille);
}

// One line that cannot drive a terminal: not empty, no control byte.
inline bool une_ligne_propre(std::string_view erreur) {
    if (erreur.empty()) return false;
    for (const unsigned char c : erreur)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

// A command line: its first words, then the input cut at its zero bytes. Not
// copied: argv points into the words.
class LigneCommande {
public:
    LigneCommande(std::vector<std::string> debut, const std::uint8_t* donnees, std::size_t taille)
        : mots_(std::move(debut)) {
        std::string courant;
        for (std::size_t i = 0; i < taille; ++i) {
            if (donnees[i] == 0) {
                mots_.push_back(courant);
                courant.clear();
            } else {
                courant += static_cast<char>(donnees[i]);
            }
        }
        mots_.push_back(courant);
        for (const auto& m : mots_) argv_.push_back(m.c_str());
        argv_.push_back(nullptr);
    }
    LigneCommande(const LigneCommande&) = delete;
    LigneCommande& operator=(const LigneCommande&) = delete;

    int argc() const { return static_cast<int>(mots_.size()); }
    const char* const* argv() const { return argv_.data(); }

private:
    std::vector<std::string> mots_;
    std::vector<const char*> argv_;
};

}  // namespace fm::fuzz
