// An experiment's table read back, and the plan of a sweep without its runs:
// each row's fields as the program writes them, the rows that --resume keeps,
// the lines counted as the file's, and the plan's runs found by their place.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "program/plan/experience_ligne.hpp"
#include "program/plan/experience_plan.hpp"
#include "program/experience/experience_table.hpp"

namespace {

// Takes rows made by ligne_csv back through champs_csv, defaut_ligne, ligne_normale and
// lire_table, then holds a Plan against the list of runs that fm::plan makes. The table tests
// start from the full row of entiere and damage copies of it. defaut_ligne answers an empty text
// for a sound row, while lire_table returns false and fills its error text. champs drops the last
// character, the newline, and dereferences the parsed result at once, so it needs a non-empty line
// that parses.
std::vector<std::string> champs(const std::string& ligne) {
    return *fm::champs_csv(std::string_view(ligne).substr(0, ligne.size() - 1));
}

// A row as a run that went to its end gives it.
fm::ResultatCourse entiere() {
    fm::ResultatCourse r;
    // The values of this row must agree with one another, or it would not be sound: a run ended by
    // Fin::cycles stops at its planned cycle, 300, and half the food (120) goes before nine tenths
    // (250), both within the run.
    r.course = {25, 7, 300, {{10, 1, 'a'}, {10, 2, 'x'}}};
    r.fin = fm::Fin::cycles;
    r.cycle = 300;
    r.complet = true;
    r.figures = {1800, 380, 90, 20, 3, 1, 1, 0, false, {}, 0};
    r.moitie = 120;
    r.neuf_dixiemes = 250;
    r.pas = 6000;
    return r;
}

TEST(TableExperience, EachFieldOfARowIsCheckedAsTheProgramWritesIt) {
    const auto colonnes = champs(fm::entete_csv(false));
    const auto avec_secondes = champs(fm::entete_csv(true));
    const auto saine = champs(fm::ligne_csv(entiere()));
    ASSERT_EQ(fm::defaut_ligne(colonnes, saine), "");
    EXPECT_TRUE(fm::ligne_normale(colonnes, saine));
    EXPECT_EQ(fm::defaut_ligne(avec_secondes, champs(fm::ligne_csv(entiere(), 1.25))), "");

    // Rows the program writes for runs that did not go to their end are
    // sound, and not normal: --resume makes them again.
    fm::ResultatCourse r = entiere();
    r.fin = fm::Fin::plantage;
    r.statut = 137;
    // With complet false the row leaves its figures out, though r.figures is still filled. An
    // error row that kept them would be refused, as the last damaged case below shows.
    r.complet = false;
    r.message = "the worker was killed by signal 9 (Killed)";
    const auto plantage = champs(fm::ligne_csv(r));
    EXPECT_EQ(fm::defaut_ligne(colonnes, plantage), "");
    EXPECT_FALSE(fm::ligne_normale(colonnes, plantage));
    r.fin = fm::Fin::erreur;
    r.statut = 1;
    r.cycle = 12;
    const auto erreur = champs(fm::ligne_csv(r));
    EXPECT_EQ(fm::defaut_ligne(colonnes, erreur), "");
    EXPECT_FALSE(fm::ligne_normale(colonnes, erreur));
    r = entiere();
    // The end is still Fin::cycles here: a status other than 0 is enough for the row not to be
    // normal.
    r.statut = 1;  // an output that could not be written
    EXPECT_FALSE(fm::ligne_normale(colonnes, champs(fm::ligne_csv(r))));

    // A name that is not in the header gives colonnes.size(), one past the last field, so the
    // cases below must use real column names.
    const auto colonne = [&](const char* nom) {
        return static_cast<std::size_t>(std::find(colonnes.begin(), colonnes.end(), nom) - colonnes.begin());
    };
    // Numbers must have the very form the program writes, so 07 and 010 are refused for their
    // leading zero. Other cases break a tie between fields: cycle 301 is past the planned 300,
    // while 299 is within it but is not where a run ended by its cycles stops, hence another
    // message. Keys may not go back from cycle 10 to 9, and nine tenths at 100 would come before
    // half at 120.
    const struct {
        const char* colonne;
        const char* valeur;
        const char* dit;
    } abimes[] = {
        {"ants", "0", "ants"},
        {"ants", "1000", "ants"},
        {"seed", "65536", "seed"},
        {"seed", "07", "seed"},
        {"cycles", "", "cycles"},
        {"keys", "10:1:a,9:1:b", "keys"},
        {"keys", "010:1:a,10:2:x", "keys"},
        {"end", "xyz", "end"},
        {"status", "xyz", "status"},
        {"status", "256", "status"},
        {"cycle", "301", "cycle"},
        {"cycle", "299", "last cycle"},
        {"big_block", "18x0", "big_block"},
        {"lost", "", "in part"},
        {"ant_steps", "-1", "ant_steps"},
        {"half_food_cycle", "301", "half_food_cycle"},
        {"nine_tenths_food_cycle", "100", "nine_tenths_food_cycle"},
        {"end", "error", "has figures"},
    };
    for (const auto& a : abimes) {
        SCOPED_TRACE(std::string(a.colonne) + "=" + a.valeur);
        // A fresh copy for each case, so that damages do not add up and hide one another.
        auto c = saine;
        c[colonne(a.colonne)] = a.valeur;
        const std::string d = fm::defaut_ligne(colonnes, c);
        EXPECT_NE(d.find(a.dit), std::string::npos) << d;
    }
    auto courte = saine;
    courte.pop_back();
    EXPECT_NE(fm::defaut_ligne(colonnes, courte).find("fields"), std::string::npos);
    auto secondes = champs(fm::ligne_csv(entiere(), 1.25));
    // It starts as a valid number: the whole field has to be read, not just its beginning.
    secondes.back() = "1.2.5";
    EXPECT_NE(fm::defaut_ligne(avec_secondes, secondes).find("seconds"), std::string::npos);
}

TEST(TableExperience, LinesAreTheFilesAndDamagedRowsAreSaidOrRefused) {
    const std::string entete = fm::entete_csv(false);
    const std::string ligne = fm::ligne_csv(entiere());
    std::string abimee = ligne;
    // The 10 is the length of the text searched for. Taking the end and the status together makes
    // sure that the 0 replaced is the status and not another field's.
    abimee.replace(abimee.find(",cycles,0,"), 10, ",cycles,x,");
    fm::ResultatCourse autre = entiere();
    autre.course.graine = 8;
    const std::string seconde = fm::ligne_csv(autre);

    // A blank line before the header, and the header again before a row (the
    // listed commands' output): the rows, in their order.
    std::istringstream parties("\n" + entete + seconde + "\n" + entete + ligne);
    fm::Table t;
    std::string erreur;
    ASSERT_TRUE(fm::lire_table(parties, "t.csv", t, erreur)) << erreur;
    // Seed 8 was read first, yet seed 7 comes out first, and the repeated header is gone.
    EXPECT_EQ(fm::texte_de(t), entete + ligne + seconde);

    // Lines are counted as the file's, blank ones too.
    std::istringstream abime("\n" + entete + ligne + "\n" + abimee);
    fm::Table u;
    EXPECT_FALSE(fm::lire_table(abime, "t.csv", u, erreur));
    EXPECT_EQ(erreur, "t.csv line 5: a damaged row: status is not an exit status (0 to 255)");
    std::istringstream tolere("\n" + entete + seconde + "\n" + abimee);
    std::vector<std::string> abimees;
    fm::Table v;
    // Given a list, lire_table puts the damaged row's message there and goes on; without one, the
    // same row makes it fail.
    ASSERT_TRUE(fm::lire_table(tolere, "t.csv", v, erreur, &abimees)) << erreur;
    EXPECT_EQ(abimees, std::vector<std::string>{"t.csv line 5: a damaged row: status is not an exit status (0 to 255)"});
    EXPECT_EQ(fm::texte_de(v), entete + seconde);

    // The repeated run differs from the first by one added character: runs are told apart by what
    // they ran, not by the text of their row.
    const struct {
        std::string texte;
        const char* dit;
    } refus[] = {
        {"", "t.csv is empty"},
        {"\n\n", "t.csv is empty"},
        {"\nants,seed\n", "t.csv line 2: not the header"},
        {entete + "1,2\n", "t.csv line 2: not a row"},
        {entete + ligne + ligne.substr(0, ligne.size() - 1) + "x\n", "line 3: the run of 25 ants, seed 7 is there twice"},
        {entete + std::string(fm::LIGNE_TABLE_MAX + 1, 'a'), "t.csv line 2: longer than any row"},
        {"\x1b[2J\n", "t.csv line 1: not the header"},
    };
    for (const auto& r : refus) {
        std::istringstream f(r.texte);
        fm::Table w;
        EXPECT_FALSE(fm::lire_table(f, "t.csv", w, erreur));
        EXPECT_NE(erreur.find(r.dit), std::string::npos) << erreur;
        // An escape byte from the file must not reach the message, where a terminal would obey it.
        EXPECT_EQ(erreur.find('\x1b'), std::string::npos);
    }
}

TEST(TableExperience, APlanFindsEachRunByItsPlaceInEveryPart) {
    const std::vector<std::int64_t> fourmis{5, 9, 40}, graines{1, 2, 3, 4, 9};
    const std::vector<fm::ToucheScript> touches{{1, 1, 'a'}};
    // Builds a run's key without going through a plan, so that runs outside the part can be asked
    // for too.
    const auto cle = [&](std::int64_t f, std::int64_t g) {
        fm::Course c;
        c.fourmis = static_cast<int>(f);
        c.graine = static_cast<unsigned int>(g);
        c.cycles = 10;
        c.touches = touches;
        return fm::cle_de(c);
    };
    // There are 3 * 5 = 15 runs, so going up to 20 parts also tries more parts than runs.
    for (std::int64_t n = 1; n <= 20; ++n)
        for (std::int64_t i = 1; i <= n; ++i) {
            SCOPED_TRACE(std::to_string(i) + "/" + std::to_string(n));
            const fm::Plan plan{fourmis, {}, {}, graines, 10, touches, {i, n}};
            // The list made in full is the reference for the size, the order and each run of the
            // Plan.
            const auto tout = fm::plan(fourmis, graines, 10, touches, {i, n});
            ASSERT_EQ(plan.taille(), tout.size());
            for (std::size_t j = 0; j < tout.size(); ++j) {
                const fm::Course c = plan.course(j);
                EXPECT_EQ(fm::cle_de(c), fm::cle_de(tout[j]));
                EXPECT_EQ(plan.indice(fm::cle_de(c)), j);
            }
            // All 15 keys are asked for, and only as many as the part holds may be found: a run of
            // another part must give no index rather than a wrong one.
            std::size_t trouves = 0;
            for (const auto f : fourmis)
                for (const auto g : graines) trouves += plan.indice(cle(f, g)).has_value();
            EXPECT_EQ(trouves, tout.size());
            // 6 ants and seed 5 fall in gaps of their lists, between values that are there, so a
            // test of the bounds alone would accept them.
            EXPECT_FALSE(plan.indice(cle(6, 1)));
            EXPECT_FALSE(plan.indice(cle(5, 5)));
        }
    // With a parameter and worlds crossed in: every run found back at its place.
    fm::AxeParametre repos{fm::parametre_nomme("rest"), {10, 30}};
    // 3 * 2 * 2 * 5 = 60 runs in all, of which this is the second part of three.
    const fm::Plan croise{fourmis, {repos}, {"a.png", "b.png"}, graines, 10, touches, {2, 3}};
    for (std::size_t j = 0; j < croise.taille(); ++j) EXPECT_EQ(croise.indice(fm::cle_de(croise.course(j))), j);
    // Counted without being made: a million million runs would not fit.
    std::vector<std::int64_t> graines_toutes;
    for (std::int64_t g = 0; g <= 65535; ++g) graines_toutes.push_back(g);
    std::vector<std::int64_t> fourmis_toutes;
    for (std::int64_t f = 1; f <= 999; ++f) fourmis_toutes.push_back(f);
    const fm::Plan grand{fourmis_toutes, {}, {}, graines_toutes, 1, {}, {}};
    EXPECT_EQ(grand.taille(), 999u * 65536u);
    // The last place must hold the last value of both lists, which shows that neither the product
    // nor the index overflows at 65,470,464 runs.
    EXPECT_EQ(grand.course(grand.taille() - 1).fourmis, 999);
    EXPECT_EQ(grand.course(grand.taille() - 1).graine, 65535u);
}

}  // namespace
