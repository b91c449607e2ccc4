// The help (F1) as cells of text: the model of the run when it is not the
// colony's own, and nothing more when it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/commun/aide.hpp"

namespace {

std::vector<std::string> texte(const fm::Cellules& c) {
    std::vector<std::string> lignes;
    for (const auto& rang : c) {
        std::string l;
        for (const fm::Cellule& k : rang) l += static_cast<char>(k.car);
        lignes.push_back(l.substr(0, l.find_last_not_of(' ') + 1));
    }
    return lignes;
}

TEST(Aide, TheModelOfTheRunIsListedOneParameterALineWithItsWorld) {
    const auto propre = texte(fm::cellules_aide());
    for (const auto& l : propre) EXPECT_EQ(l.find("model"), std::string::npos) << l;
    EXPECT_EQ(texte(fm::cellules_aide("", "")), propre);

    const auto autre = texte(fm::cellules_aide("rest=10 exchange=off", "maze.png"));
    ASSERT_EQ(autre.size(), propre.size() + 5);
    std::size_t i = 0;
    while (i < autre.size() && autre[i].find("This run's model") == std::string::npos) ++i;
    ASSERT_LT(i + 3, autre.size());
    EXPECT_EQ(autre[i + 1], "   rest=10");
    EXPECT_EQ(autre[i + 2], "   exchange=off");
    EXPECT_EQ(autre[i + 3], "   world maze.png");
    // Before the colours, after the keys.
    EXPECT_NE(autre[i + 5].find("Colours of the world"), std::string::npos) << autre[i + 5];

    const auto avec_monde = texte(fm::cellules_aide("", "patches.png"));
    ASSERT_EQ(avec_monde.size(), propre.size() + 3);
}

// In a replay the help says how to take it over, in the place of the end's
// keys (the replay's end box says those), and is no taller.
TEST(Aide, AReplaysHelpSaysHowToTakeItOver) {
    const auto course = texte(fm::cellules_aide());
    const auto rejeu = texte(fm::cellules_aide("", "", true));
    ASSERT_EQ(rejeu.size(), course.size());
    std::size_t differentes = 0;
    for (std::size_t i = 0; i < course.size(); ++i)
        if (course[i] != rejeu[i]) {
            ++differentes;
            EXPECT_NE(course[i].find("after the end"), std::string::npos) << course[i];
            EXPECT_NE(rejeu[i].find("a replay paused a key, a change or a paint takes it over"), std::string::npos)
                << rejeu[i];
        }
    EXPECT_EQ(differentes, 1u);
}

}  // namespace

TEST(Aide, TheEndBoxOfAReplaySaysThatNAndSPlayItAgain) {
    auto tout = [](const std::vector<std::string>& l) {
        std::string t;
        for (const auto& s : l) t += s + "\n";
        return t;
    };
    const std::string course = tout(texte(fm::cellules_fin(300)));
    const std::string rejeu = tout(texte(fm::cellules_fin(300, true)));
    EXPECT_NE(course.find("a new run, with the same seed"), std::string::npos) << course;
    EXPECT_NE(rejeu.find("The replay has ended, at cycle 300."), std::string::npos) << rejeu;
    EXPECT_NE(rejeu.find("n s the same replay again, from its start"), std::string::npos) << rejeu;
    EXPECT_EQ(rejeu.find("new seed"), std::string::npos) << rejeu;
    // What the end's keys do is what the box says: the timeline's when the
    // run keeps it, the colony's others nothing.
    const std::string temps = tout(texte(fm::cellules_fin(300, false, true)));
    EXPECT_NE(temps.find("Left PgUp Home, the bar: an earlier cycle; F5 goes on from it"), std::string::npos) << temps;
    for (const std::string& t : {course, rejeu, temps}) {
        EXPECT_EQ(t.find("Other keys do nothing"), std::string::npos) << t;
        EXPECT_NE(t.find("The colony's other keys do nothing."), std::string::npos) << t;
    }
    EXPECT_EQ(course.find("timeline"), std::string::npos) << course;
    EXPECT_EQ(course.find("earlier cycle"), std::string::npos) << course;
}
