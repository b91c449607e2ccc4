// The run's state declared once: every global a run changes is in a list of
// its layer, the checkpoints put back every byte of what they keep, and the
// reset every byte of what it resets. Undeclared state is found by comparing
// the whole of the program's writable data (the .data and .bss of this test
// executable, where every layer is linked) between two moments, each byte
// that changed named by the linker's symbol that holds it.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <elf.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "display/sans_affichage.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"
#include "simulation/sauvegarde.hpp"
#include "simulation/simulation.hpp"
#include "simulation/statistiques.hpp"

namespace {

using fm::Globale;
using fm::Sorte;

// The objects the executable's symbol table places in its writable data
// (the program's own: namespace fm, the tests' helpers aside).
struct Objet {
    std::uintptr_t adresse;
    std::size_t taille;
    std::string nom;
};

std::uintptr_t decalage_executable() {
    std::uintptr_t d = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* donnees) {
            *static_cast<std::uintptr_t*>(donnees) = info->dlpi_addr;
            return 1;
        },
        &d);
    return d;
}

std::string demeler(std::string nom) {
    // Link-time optimisation adds ".lto_priv.N" to the names it makes local.
    if (const std::size_t point = nom.find('.'); point != std::string::npos) nom.resize(point);
    int statut = 0;
    char* clair = abi::__cxa_demangle(nom.c_str(), nullptr, nullptr, &statut);
    if (statut != 0 || clair == nullptr) return nom;
    std::string r(clair);
    std::free(clair);
    return r;
}

// The data objects of namespace fm in the executable's symbol table, in its
// writable sections (.data, .bss), where the executable was loaded (the
// first object dl_iterate_phdr gives).
std::vector<Objet> lire_objets() {
    std::ifstream f("/proc/self/exe", std::ios::binary);
    const std::string elf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<Objet> objets;
    if (elf.size() < sizeof(ElfW(Ehdr))) return objets;
    ElfW(Ehdr) en_tete;
    std::memcpy(&en_tete, elf.data(), sizeof en_tete);
    const auto section = [&](std::size_t i) {
        ElfW(Shdr) s;
        std::memcpy(&s, elf.data() + en_tete.e_shoff + i * sizeof s, sizeof s);
        return s;
    };
    const std::uintptr_t decalage = decalage_executable();
    for (std::size_t i = 0; i < en_tete.e_shnum; ++i) {
        const ElfW(Shdr) table = section(i);
        if (table.sh_type != SHT_SYMTAB) continue;
        const ElfW(Shdr) noms = section(table.sh_link);
        for (std::size_t k = 0; k < table.sh_size / sizeof(ElfW(Sym)); ++k) {
            ElfW(Sym) s;
            std::memcpy(&s, elf.data() + table.sh_offset + k * sizeof s, sizeof s);
            if (ELF64_ST_TYPE(s.st_info) != STT_OBJECT || s.st_size == 0 || s.st_shndx >= en_tete.e_shnum)
                continue;
            if ((section(s.st_shndx).sh_flags & SHF_WRITE) == 0) continue;
            const std::string nom = demeler(elf.data() + noms.sh_offset + s.st_name);
            if (nom.rfind("fm::", 0) != 0 || nom.rfind("fm::test::", 0) == 0) continue;
            objets.push_back({decalage + s.st_value, s.st_size, nom});
        }
    }
    return objets;
}

const std::vector<Objet>& objets_du_programme() {
    static const std::vector<Objet> objets = lire_objets();
    return objets;
}

// The program's writable data as it stands, object by object (within each
// object only, as a sanitizer of addresses allows), and the colony's tables.
struct Photo {
    std::vector<std::vector<unsigned char>> objets;
    std::vector<std::vector<std::int16_t>> tables;
};

Photo photographier() {
    Photo p;
    for (const Objet& o : objets_du_programme()) {
        const auto* const debut = reinterpret_cast<const unsigned char*>(o.adresse);
        p.objets.emplace_back(debut, debut + o.taille);
    }
    for (const fm::TableColonie& t : fm::TABLES_COLONIE)
        p.tables.push_back(*t.adresse != nullptr ? std::vector<std::int16_t>(*t.adresse, *t.adresse + fm::TAILLE_TABLE)
                                                 : std::vector<std::int16_t>{});
    return p;
}

const Globale* declaree_en(std::uintptr_t a) {
    for (const fm::Globales& liste : fm::etat_declare())
        for (const Globale& g : liste) {
            const auto debut = reinterpret_cast<std::uintptr_t>(g.adresse);
            if (a >= debut && a < debut + g.octets) return &g;
        }
    return nullptr;
}

// What `verdict` says of each object of the program whose bytes differ
// between the two photos: empty when that is as it should be.
template <class Verdict>
std::set<std::string> ecarts(const Photo& avant, const Photo& apres, Verdict verdict) {
    std::set<std::string> fautes;
    const std::vector<Objet>& objets = objets_du_programme();
    EXPECT_FALSE(objets.empty()) << "no symbol table in the test executable";
    for (std::size_t k = 0; k < objets.size(); ++k)
        for (std::size_t i = 0; i < objets[k].taille; ++i) {
            if (avant.objets[k][i] == apres.objets[k][i]) continue;
            const std::string v = verdict(objets[k].nom, declaree_en(objets[k].adresse + i));
            if (!v.empty()) fautes.insert(v);
        }
    return fautes;
}

// Kept a part and not a plain value: compared by what they hold.
const std::set<std::string> COMPARES_PAR_CONTENU = {"clavier", "modele_course", "releves"};

std::string contenu_a_part() {
    std::ostringstream s;
    for (const int c : fm::clavier_en_attente()) s << c << ' ';
    s << '|' << fm::modele_course.parametres_hors_defaut << '|' << fm::modele_course.nom_monde << '|';
    for (const fm::Figures& f : fm::releves) s << fm::ligne_csv(f);
    return s.str();
}

// Keys of every sort, a parameter set: a run that goes through most of the
// state (contacts, walls, food, step mode, the figures).
const std::vector<fm::ToucheScript> SCRIPT = {{30, 3, '+'}, {60, 2, 'a'}, {60, 2, 'x'}, {60, 3, 'y'},
                                              {60, 3, 'r'}, {260, 1, 'q'}, {300, 5, 'a'}, {300, 5, 'b'},
                                              {300, 6, 'c'}, {300, 6, 'r'}};

struct Course {
    std::istringstream entree{"150\n"};
    fm::SansAffichage ecran{&entree, SCRIPT};

    Course() {
        fm::reinitialiser_simulation();
        fm::installer_affichage(&ecran);
        fm::millitm_impose = 7;
        fm::garder_touches = true;
        fm::relever_tous(10);
        EXPECT_EQ(fm::regler_parametre("rest=12"), "");
        fm::demarrage();
    }
    void jusqua(std::int64_t cycle) {
        fm::cycles_max = cycle;
        fm::boucle();
    }
};

class EtatCourse : public ::testing::Test {
protected:
    void TearDown() override { fm::reinitialiser_simulation(); }
};

TEST_F(EtatCourse, ACheckpointPutsBackEveryByteOfTheStateARunChanges) {
    Course c;
    c.jusqua(250);
    const fm::EtatCourse e = fm::prendre_etat();
    const Photo avant = photographier();
    const std::string a_part = contenu_a_part();
    // Run on, the parameters and the names of the model changed on the way.
    c.jusqua(280);
    EXPECT_EQ(fm::regler_parametre("exchange_loss=9"), "");
    fm::modele_course.parametres_hors_defaut = fm::parametres_changes(fm::parametres);
    c.jusqua(420);
    fm::remettre_etat(e);
    const Photo apres = photographier();

    const std::set<std::string> fautes = ecarts(avant, apres, [](const std::string& nom, const Globale* g) {
        if (g == nullptr) return nom + " changed and is in no list of the run's state";
        const bool garde = g->sorte == Sorte::gardee || g->sorte == Sorte::a_part;
        if (!garde) return std::string();
        if (g->octets_valeur) return std::string(g->nom) + " is kept by the checkpoints but was not put back";
        if (COMPARES_PAR_CONTENU.count(g->nom) == 0)
            return std::string(g->nom) + " is kept a part: compare what it holds here";
        return std::string();
    });
    for (const std::string& f : fautes) ADD_FAILURE() << f;
    for (std::size_t k = 0; k < avant.tables.size(); ++k)
        EXPECT_TRUE(avant.tables[k] == apres.tables[k]) << fm::TABLES_COLONIE[k].nom;
    EXPECT_EQ(contenu_a_part(), a_part);
    EXPECT_EQ(fm::parametres.perte_echange, 4);
}

TEST_F(EtatCourse, TheResetPutsBackEveryByteOfTheState) {
    fm::reinitialiser_simulation();
    const Photo avant = photographier();
    {
        Course c;
        c.jusqua(350);
        fm::arret();
    }
    fm::reinitialiser_simulation();
    const Photo apres = photographier();
    const std::set<std::string> fautes = ecarts(avant, apres, [](const std::string& nom, const Globale* g) {
        if (g == nullptr) return nom + " changed and is in no list of the run's state";
        // A container's bytes are not its value: its reset gives it a new one.
        if (g->octets_valeur) return std::string(g->nom) + " is not put back by the reset";
        return std::string();
    });
    for (const std::string& f : fautes) ADD_FAILURE() << f;
}

TEST_F(EtatCourse, EachGlobalIsDeclaredOnceAndTheCheckpointHoldsTheKeptOnes) {
    std::map<const void*, std::string> vues;
    std::size_t gardes = 0;
    for (const fm::Globales& liste : fm::etat_declare())
        for (const Globale& g : liste) {
            EXPECT_TRUE(vues.emplace(g.adresse, g.nom).second) << g.nom << " is declared twice";
            if (g.sorte == Sorte::gardee) gardes += g.octets;
        }
    Course c;
    c.jusqua(20);
    const fm::EtatCourse e = fm::prendre_etat();
    EXPECT_EQ(e.globales.size(), gardes);
    EXPECT_EQ(e.tables.size(), std::size(fm::TABLES_COLONIE) * fm::TAILLE_TABLE);
    EXPECT_GE(e.octets(), gardes + e.tables.size() * sizeof(std::int16_t) + e.raster.size());
}

}  // namespace
