// The time-to-event figure of a sweep: the Kaplan-Meier estimate against a
// worked example, and --plot-survival as users run it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "program/experience/experience_survie.hpp"
#include "tests/executable.hpp"

namespace {

// Checks kaplan_meier in memory on samples small enough to work out by hand, then runs the program
// itself through the Executable fixture. Those runs are judged from outside, by exit status, error
// text and the drawings they leave, which lire reads back from the path chemin gives. The drawings
// are searched for a few fragments, so labels and colours matter here while the layout may change.
// A refused command line must give status 2 and say which option is at fault.
TEST(Survie, KaplanMeierIsTheProductOfTheShareLeftAtEachEvent) {
    // Six runs: reached at 10, 20, 20 and 40; censored at 20 (counted at risk
    // there, after the events) and 30. S: 5/6, then 5/6 * 3/5 = 1/2, then
    // (at 40, one at risk) 0.
    const fm::CourbeSurvie c =
        fm::kaplan_meier({{20, true}, {10, true}, {30, false}, {20, false}, {40, true}, {20, true}});
    // The curve opens with a step at time 0 and share 1, then has one step for each distinct event
    // time: the two runs reached at 20 share one. The censored 30 adds none.
    const std::vector<std::pair<double, double>> marches{{0, 1}, {10, 5.0 / 6}, {20, 0.5}, {40, 0}};
    ASSERT_EQ(c.marches.size(), marches.size());
    for (std::size_t i = 0; i < marches.size(); ++i) {
        EXPECT_EQ(c.marches[i].first, marches[i].first) << i;
        EXPECT_NEAR(c.marches[i].second, marches[i].second, 1e-12) << i;
    }
    // A censored run is marked at the height left after the events of its own time, so the one at
    // 20 sits at 0.5 and not at 5/6. Marks come out by time, though 30 was given before 20.
    const std::vector<std::pair<double, double>> censures{{20, 0.5}, {30, 0.5}};
    EXPECT_EQ(c.censures, censures);
    // None reached: a flat line, every run marked.
    const fm::CourbeSurvie jamais = fm::kaplan_meier({{5, false}, {5, false}});
    EXPECT_EQ(jamais.marches.size(), 1u);
    // Marks of the same time are not merged, unlike events.
    EXPECT_EQ(jamais.censures.size(), 2u);
}

class TraceSurvie : public fm::test::Executable {};

TEST_F(TraceSurvie, ASweepDrawsItsCurvesAndRefusesAThresholdItHasNot) {
    const std::vector<std::string> b{"experiment", "--ants", "40,80", "--seeds", "1-3", "--cycles", "3000"};
    auto avec = b;
    avec.insert(avec.end(), {"--thresholds", "10,30", "--plot-survival", "30", "s.svg", "--out", "t.csv"});
    const fm::test::Resultat r = lancer(avec);
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    const std::string svg = fm::test::lire(chemin("s.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The 3 in brackets matches the three seeds run for each number of ants.
    EXPECT_NE(svg.find("ants 40 (3)"), std::string::npos);
    EXPECT_NE(svg.find("ants 80 (3)"), std::string::npos);
    auto sans = b;
    // 50 is not among the thresholds 10 and 30, so there is no curve to draw for it.
    sans.insert(sans.end(), {"--thresholds", "10,30", "--plot-survival", "50", "s.png"});
    const fm::test::Resultat refus = lancer(sans);
    EXPECT_EQ(refus.statut, 2);
    EXPECT_NE(refus.erreurs.find("P must be one of --thresholds"), std::string::npos) << refus.erreurs;
}

TEST_F(TraceSurvie, TheRunsPlotOnPaperIsWhiteAndAVectorFileWhenItsNameSaysSo) {
    const fm::test::Resultat r = lancer({"--headless", "--ants", "30", "--seed", "2", "--cycles", "300", "--plot",
                                         "p.svg", "--style", "paper"});
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    const std::string svg = fm::test::lire(chemin("p.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#ffffff\""), std::string::npos);
    EXPECT_EQ(svg.find("#FFFF55"), std::string::npos);  // the screen's yellow is no colour for paper
    const fm::test::Resultat ecran = lancer({"--headless", "--ants", "30", "--seed", "2", "--cycles", "300", "--plot",
                                             "e.svg"});
    ASSERT_EQ(ecran.statut, 0) << ecran.erreurs;
    EXPECT_NE(fm::test::lire(chemin("e.svg")).find("fill=\"#000000\""), std::string::npos);
    const fm::test::Resultat seul = lancer({"--headless", "--ants", "3", "--cycles", "3", "--style", "paper"});
    EXPECT_EQ(seul.statut, 2);
    EXPECT_NE(seul.erreurs.find("--style is for --plot"), std::string::npos);
    const fm::test::Resultat part = lancer({"--headless", "--ants", "3", "--cycles", "3", "--plot-food-share"});
    EXPECT_EQ(part.statut, 2);
    EXPECT_NE(part.erreurs.find("--plot-food-share is for --plot"), std::string::npos);
}

}  // namespace
