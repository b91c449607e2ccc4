// The summary's reader, from memory: a table summarised gives rows of as
// many fields as its header, the same bytes every time, and the same
// summary when the table is given twice (a run counts once); a table
// refused says why in one line that cannot drive a terminal.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "program/plan/experience_ligne.hpp"
#include "program/experience/resume.hpp"

#include "fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string texte = fm::fuzz::texte(donnees, taille);
    std::string erreur;
    const auto resume = fm::resumer_table(texte, erreur);
    if (!resume) {
        if (!fm::fuzz::une_ligne_propre(erreur)) std::abort();
        return 0;
    }
    std::string encore;
    if (fm::resumer_table(texte, encore) != resume) std::abort();
    std::size_t colonnes = 0, debut = 0;
    while (debut < resume->size()) {
        const std::size_t fin = resume->find('\n', debut);
        if (fin == std::string::npos) std::abort();  // every row ends its line
        const auto champs = fm::champs_csv(std::string_view(*resume).substr(debut, fin - debut));
        if (!champs) std::abort();
        if (colonnes == 0) colonnes = champs->size();
        if (champs->size() != colonnes) std::abort();
        debut = fin + 1;
    }
    const auto deux_fois = fm::resumer_table(texte + "\n" + texte, erreur);
    if (!deux_fois || *deux_fois != *resume) std::abort();
    return 0;
}
