// The sweep's figures as the scripts gnuplot is given, without gnuplot: the
// axis of a parameter in the unit of its table, the `k/n never` labels set
// where none lies on another, the food left as a share of each run's start food.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "colony/parametres.hpp"
#include "program/experience/experience_trace.hpp"
#include "program/plan/experience_design.hpp"
#include "program/plan/experience_ligne.hpp"
#include "program/sorties/etiquettes.hpp"

namespace {

// A table of runs: each row its settings and figures by column, the others empty.
struct Table {
    std::vector<std::string> entete;
    std::vector<std::vector<std::string>> rangees;

    void ajouter(const std::map<std::string, std::string>& valeurs) {
        std::vector<std::string> r;
        for (const std::string& c : entete) {
            const auto v = valeurs.find(c);
            r.push_back(v != valeurs.end() ? v->second : c == "end" ? "cycles" : c == "status" ? "0" : "");
        }
        rangees.push_back(r);
    }
};

Table table(const std::vector<const char*>& parametres) {
    fm::Axes a;
    for (const char* p : parametres) a.axes_parametres.push_back(fm::parametre_nomme(p));
    const std::string e = fm::entete_csv(false, a);
    return {*fm::champs_csv(std::string_view(e).substr(0, e.size() - 1)), {}};
}

std::string ligne_de(const std::string& script, const std::string& debut) {
    std::istringstream s(script);
    for (std::string l; std::getline(s, l);)
        if (l.rfind(debut, 0) == 0) return l;
    return {};
}

TEST(Figures, TheXAxisSaysTheUnitOfItsParameterFromTheParametersTable) {
    struct Cas {
        const char* x;               // --plot-x, as --set names it
        std::vector<const char*> noms_parametres;
        const char* xlabel;
    };
    const Cas cas[] = {
        {"ants", {"rest"}, "set xlabel 'number of ants'"},
        {"rest", {"rest"}, "set xlabel 'rest (cycles)'"},
        {"dest_max", {"dest_max"}, "set xlabel 'dest_max (pixels)'"},
        {"memory_loss", {"memory_loss"}, "set xlabel 'memory_loss (strength)'"},
        // A parameter whose column is set_NAME keeps its unit.
        {"crumbs", {"crumbs"}, "set xlabel 'set_crumbs (food pixels)'"},
        // A switch has none: its axis reads off and on.
        {"exchange", {"exchange"}, "set xlabel 'exchange'"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.x);
        Table t = table(c.noms_parametres);
        const fm::DescriptionParametre* d = fm::parametre_nomme(c.noms_parametres[0]);
        for (int fourmis : {10, 40})
            for (const std::int16_t v : {d->min, d->interrupteur ? d->max : static_cast<std::int16_t>(d->min + 5)})
                t.ajouter({{"ants", std::to_string(fourmis)}, {"seed", "1"}, {"cycles", "100"}, {"cycle", "100"},
                           {fm::colonne_parametre(*d), fm::texte_valeur(*d, v)}, {"half_food_cycle", "50"}});
        std::string erreur;
        const auto s = fm::script_experience("p.png", t.entete, t.rangees, fm::ReglagesTrace{std::string(c.x), {}}, erreur);
        ASSERT_TRUE(s) << erreur;
        EXPECT_EQ(ligne_de(s->script, "set xlabel"), c.xlabel);
    }
    // Every parameter but a switch names what its values count.
    for (const fm::DescriptionParametre& d : fm::DESCRIPTIONS_PARAMETRES)
        EXPECT_EQ(std::string(d.unite).empty(), d.interrupteur) << d.nom;
}

// A panel's frame, from its margins at screen (fractions of the canvas).
struct Panneau {
    fm::Boite cadre;
    std::vector<std::pair<fm::Boite, std::string>> etiquettes;
    std::size_t laissees = 0;  // said in its title
};

std::vector<Panneau> panneaux(const std::string& script, double hauteur) {
    std::vector<Panneau> p;
    std::istringstream s(script);
    double g = 0, d = 0, h = 0, b = 0;
    for (std::string l; std::getline(s, l);) {
        double v = 0;
        if (std::sscanf(l.c_str(), "set lmargin at screen %lf", &v) == 1) g = v * 1000;
        if (std::sscanf(l.c_str(), "set rmargin at screen %lf", &v) == 1) d = v * 1000;
        if (std::sscanf(l.c_str(), "set tmargin at screen %lf", &v) == 1) h = v * hauteur;
        if (std::sscanf(l.c_str(), "set bmargin at screen %lf", &v) == 1) {
            b = v * hauteur;
            p.push_back({{g, b, d, h}, {}, 0});
        }
        if (l.rfind("set label ", 0) == 0) {
            const std::size_t debut = l.find('\''), fin = l.find('\'', debut + 1);
            const std::string texte = l.substr(debut + 1, fin - debut - 1);
            double x = 0, y = 0;
            EXPECT_EQ(std::sscanf(l.c_str() + l.find(" at screen ") + 11, "%lf,%lf", &x, &y), 2) << l;
            p.back().etiquettes.push_back({fm::boite_texte(x * 1000, y * hauteur, texte.size(), 8), texte});
        }
        if (l.rfind("set title '", 0) == 0 && l.find(" labels left out for room") != std::string::npos)
            p.back().laissees = std::stoul(l.substr(l.find(" (") + 2));
    }
    return p;
}

TEST(Figures, NoTwoNeverLabelsLieOnOneAnotherAndEachIsPlacedOrSaid) {
    struct Cas {
        const char* nom;
        int reglages;                 // lines: values of rest
        std::vector<int> fourmis;     // x values
        int jamais;                   // of 6 runs at each point
        std::optional<std::string> log;
        bool toutes_placees;
    };
    std::vector<int> serrees;
    for (int n = 1; n <= 60; ++n) serrees.push_back(n);
    const Cas cas[] = {
        // Eight lines on one another, every point with its label.
        {"coincident", 8, {10, 20, 40, 80}, 6, std::nullopt, true},
        {"log x", 4, {1, 3, 10, 100, 999}, 3, std::string("x"), true},
        {"log y", 3, {10, 20, 30}, 2, std::string("xy"), true},
        // Sixty x values side by side: more labels than room, the rest said.
        {"crowded", 8, serrees, 6, std::nullopt, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Table t = table({"rest"});
        std::size_t jamais = 0;
        for (int r = 0; r < c.reglages; ++r)
            for (const int f : c.fourmis) {
                for (int g = 0; g < 6; ++g)
                    t.ajouter({{"ants", std::to_string(f)}, {"seed", std::to_string(g)}, {"cycles", "5000"},
                               {"rest", std::to_string(10 * r)}, {"cycle", "5000"},
                               {"half_food_cycle", g < c.jamais ? "" : std::to_string(1000 + 10 * g)},
                               {"nine_tenths_food_cycle", g < c.jamais ? "" : std::to_string(3000 + 10 * g)}});
                jamais += 2;  // one label a threshold
            }
        std::string erreur;
        const auto s = fm::script_experience("p.svg", t.entete, t.rangees, fm::ReglagesTrace{std::nullopt, c.log}, erreur);
        ASSERT_TRUE(s) << erreur;
        double largeur = 0, hauteur = 0;
        ASSERT_EQ(std::sscanf(ligne_de(s->script, "set terminal svg size").c_str(), "set terminal svg size %lf,%lf",
                              &largeur, &hauteur), 2);
        ASSERT_EQ(largeur, 1000);
        const auto p = panneaux(s->script, hauteur);
        ASSERT_EQ(p.size(), 2u);
        std::size_t vues = 0;
        for (const Panneau& q : p) {
            vues += q.etiquettes.size() + q.laissees;
            if (c.toutes_placees) {
                EXPECT_EQ(q.laissees, 0u);
            }
            for (std::size_t i = 0; i < q.etiquettes.size(); ++i) {
                const fm::Boite& b = q.etiquettes[i].first;
                EXPECT_TRUE(b.gauche >= q.cadre.gauche - 1e-6 && b.droite <= q.cadre.droite + 1e-6 &&
                            b.bas >= q.cadre.bas - 1e-6 && b.haut <= q.cadre.haut + 1e-6)
                    << q.etiquettes[i].second << " leaves its panel";
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(b.touche(q.etiquettes[j].first)) << "labels " << j << " and " << i << " overlap";
            }
        }
        EXPECT_EQ(vues, jamais);
        if (!c.toutes_placees) {
            EXPECT_GT(p[0].laissees, 0u);
        }
    }
}

TEST(Figures, MorrissNamesLieOnNoOtherName) {
    // Six parameters of one figure on one point, three of another spread out.
    std::string effets = "parameter,figure,effects,mu_star,mu,sigma\n";
    for (const char* p : {"rest", "home_after", "memory_loss", "exchange_loss", "food_bonus", "smell_until"})
        effets += std::string(p) + ",half_food_cycle,4,120.5,10,33\n";
    effets += "rest,nine_tenths_food_cycle,4,10,1,900\ndest_min,nine_tenths_food_cycle,4,4000,1,900\n"
              "dest_max,nine_tenths_food_cycle,4,4000,1,0\n";
    const fm::ScriptMorris m = fm::script_morris("m.png", effets);
    std::istringstream s(m.script);
    std::vector<std::vector<fm::Boite>> panneaux;
    std::vector<std::string> noms;
    const double hauteur = 2 * 420;
    for (std::string l; std::getline(s, l);) {
        if (l == "unset label") panneaux.emplace_back();
        if (l.rfind("set label ", 0) != 0) continue;
        const std::size_t debut = l.find('\''), fin = l.find('\'', debut + 1);
        noms.push_back(l.substr(debut + 1, fin - debut - 1));
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(l.c_str() + l.find(" at screen ") + 11, "%lf,%lf", &x, &y), 2) << l;
        // The names' font, as the PDF's taller panel draws it.
        panneaux.back().push_back(fm::boite_texte(x * 900, y * hauteur, noms.back().size(), 9 * (420.0 / 288) / (900.0 / 648)));
    }
    ASSERT_EQ(panneaux.size(), 2u);
    EXPECT_EQ(panneaux[0].size(), 6u);
    EXPECT_EQ(panneaux[1].size(), 3u);
    EXPECT_EQ(m.script.find("with labels"), std::string::npos);
    for (const auto& p : panneaux)
        for (std::size_t i = 0; i < p.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(p[i].touche(p[j])) << i << " and " << j;
}

TEST(Figures, TheFoodLeftIsAShareOfEachRunsStartFoodOnRequest) {
    // Two runs of one setting with other start food, a third whose start is not known.
    std::vector<fm::SerieNourriture> series{{"crumbs=0", {{10, 1000}, {20, 500}}, 2000},
                                            {"crumbs=0", {{10, 3000}, {20, 3000}}, 3000},
                                            {"crumbs=0", {{10, 7}, {20, 7}}, 0}};
    const fm::ScriptTrace pixels = fm::script_nourriture("f.png", series, false);
    const fm::ScriptTrace part = fm::script_nourriture("f.png", series, true);
    EXPECT_EQ(ligne_de(pixels.script, "set ylabel"), "set ylabel 'food left (pixels)'");
    EXPECT_EQ(ligne_de(part.script, "set ylabel"), "set ylabel 'food left (% of the start food)'");
    // cycle, median, quartiles, runs: 50 % and 100 % at cycle 10, 25 % and 100 % at cycle 20.
    EXPECT_EQ(part.fichiers.at(0).second, "10 75 62.5 87.5 2\n20 62.5 43.75 81.25 2\n\n\n");
    EXPECT_EQ(pixels.fichiers.at(0).second.substr(0, pixels.fichiers.at(0).second.find('\n')), "10 1000 503.5 2000 3");
    // No run of known start: an empty frame, not a failure of gnuplot's.
    const fm::ScriptTrace vide = fm::script_nourriture("f.png", {series[2]}, true);
    EXPECT_NE(vide.script.find("set xrange [0:1]\nset yrange [0:1]\nplot NaN notitle"), std::string::npos);

    // The start food of a table's rows: its column, or what was left and what went.
    struct Cas {
        const char* entete;
        const char* ligne;
        std::int64_t depart;
    };
    const Cas cas[] = {
        {"ants,seed,end,big_block,small_block,crumbs,start_food,food_eaten\n", "5,1,cycles,1900,300,90,2403,100\n", 2403},
        {"ants,seed,end,big_block,small_block,crumbs,food_eaten\n", "5,1,cycles,1900,300,90,110\n", 2400},
        {"ants,seed,world,end,patch_1,food_left,food_eaten\n", "5,1,w.png,cycles,40,40,60\n", 100},
        // A run without its figures (a crash), and a table without the food eaten.
        {"ants,seed,end,big_block,small_block,crumbs,food_eaten\n", "5,1,crash,,,,\n", 0},
        {"ants,seed,end,big_block,small_block,crumbs\n", "5,1,cycles,1900,300,90\n", 0},
    };
    for (const Cas& c : cas) EXPECT_EQ(fm::nourriture_depart(c.entete, {c.ligne}).at(0), c.depart) << c.entete;
}

// The food's figure draws a line for each setting of every axis that varies,
// a change's as the table names it: runs of other values are never one line.
TEST(Figures, TheFoodLeftIsALineForEachValueOfAChange) {
    const std::string dossier = testing::TempDir() + "series_changement";
    std::filesystem::create_directories(dossier);
    std::vector<fm::Course> courses(2);
    for (std::size_t i = 0; i < courses.size(); ++i) {
        fm::Course& c = courses[i];
        c.fourmis = 10;
        c.graine = 1;
        c.cycles = 20;
        fm::Modification m;
        m.cycle = 300;
        m.parametre = fm::parametre_nomme("exchange");
        m.valeur = static_cast<std::int16_t>(1 - i);
        c.changements.push_back(m);
        std::ofstream(dossier + "/" + fm::nom_course(c, ".csv")) << "cycle,big_block,small_block,crumbs\n10,1900,300,90\n";
    }
    const auto series = fm::series_nourriture(courses, dossier);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].reglage, "change_300_exchange=on");
    EXPECT_EQ(series[1].reglage, "change_300_exchange=off");
    std::filesystem::remove_all(dossier);
}

}  // namespace
