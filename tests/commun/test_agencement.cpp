// Where the world and the panel go in the window, each at its own whole
// scale, and which pixel a click is on, without a display.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "display/commun/agencement.hpp"

namespace {

using fm::Agencement;
using fm::PlacePanneau;

TEST(Agencement, TheWorldTakesTheLargestScaleThatFitsWithThePanelBesideOrBelow) {
    struct Cas {
        int l, h;
        bool panneau;
        int echelle_max;
        Agencement attendu;  // echelle, x, y, place, echelle_panneau, xp, yp, largeur, hauteur
    };
    const Cas cas[] = {
        // 1280 x 1024 less the frame: the world alone at 2; with the panel, both at 1.
        {1280, 976, false, 8, {2, 0, 8, PlacePanneau::aucune, 1, 0, 0, 1280, 960}},
        {1280, 976, true, 8, {1, 128, 248, PlacePanneau::cote, 1, 768, 248, 1024, 480}},
        // 1080p: the world keeps scale 2, the panel at 1 beside it, level with its top.
        {1920, 1032, true, 8, {2, 128, 36, PlacePanneau::cote, 1, 1408, 36, 1664, 960}},
        // 4K: the panel at 3 beside a world at 4.
        {3840, 2112, true, 8, {4, 64, 96, PlacePanneau::cote, 3, 2624, 96, 3712, 1920}},
        // Tall: below fits at 3, beside only at 2.
        {2048, 2000, true, 8, {3, 64, 40, PlacePanneau::dessous, 1, 64, 1480, 1920, 1920}},
        // Nothing fits with it: over the world's right part, at the window's right edge.
        {800, 552, true, 8, {1, 0, 36, PlacePanneau::dessus, 1, 416, 36, 800, 480}},
        {640, 480, true, 8, {1, 0, 0, PlacePanneau::dessus, 1, 256, 0, 640, 480}},
        // A window larger than the picture: centred, black around.
        {1200, 700, true, 1, {1, 88, 110, PlacePanneau::cote, 1, 728, 110, 1024, 480}},
        // --scale 1: never larger.
        {1280, 976, false, 1, {1, 320, 248, PlacePanneau::aucune, 1, 0, 0, 640, 480}},
        {100000, 100000, false, 8, {8, 47440, 48080, PlacePanneau::aucune, 1, 0, 0, 5120, 3840}},
        // Smaller than scale 1: its top left part.
        {300, 200, false, 8, {1, 0, 0, PlacePanneau::aucune, 1, 0, 0, 640, 480}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.l << " x " << c.h << (c.panneau ? " with" : " without") << " the panel");
        const Agencement a = fm::agencer(c.l, c.h, c.panneau, c.echelle_max);
        EXPECT_EQ(a.echelle, c.attendu.echelle);
        EXPECT_EQ(std::pair(a.x, a.y), std::pair(c.attendu.x, c.attendu.y));
        EXPECT_EQ(a.place, c.attendu.place);
        if (c.panneau) {
            EXPECT_EQ(a.echelle_panneau, c.attendu.echelle_panneau);
            EXPECT_EQ(std::pair(a.xp, a.yp), std::pair(c.attendu.xp, c.attendu.yp));
            // Never off the window, when the window holds the world.
            if (c.l >= 640 && c.h >= 480) {
                EXPECT_LE(a.xp + fm::LARGEUR_PANNEAU * a.echelle_panneau, c.l);
                EXPECT_LE(a.yp + fm::HAUTEUR * a.echelle_panneau, c.h);
            }
        }
        EXPECT_EQ(std::pair(a.largeur, a.hauteur), std::pair(c.attendu.largeur, c.attendu.hauteur));
    }
}

TEST(Agencement, AScaleAskedForMustFitWithThePanelUnlessItFitsNowhere) {
    EXPECT_EQ(fm::echelle_avec_panneau(1280, 1024, false), 2);
    EXPECT_EQ(fm::echelle_avec_panneau(1280, 1024, true), 1);
    EXPECT_EQ(fm::echelle_avec_panneau(2048, 2000, true), 3);
    EXPECT_EQ(fm::echelle_avec_panneau(800, 600, true), 0);
    EXPECT_EQ(fm::echelle_avec_panneau(800, 600, false), 1);
    EXPECT_EQ(fm::echelle_avec_panneau(500, 400, false), 0);
}

TEST(Agencement, TheWindowFollowsThePanelAndHidingItGivesTheScaleBack) {
    struct Cas {
        int l, h;
        bool avant;  // the panel was shown
        int libre_l, libre_h, echelle_max;
        std::pair<int, int> attendue;
    };
    const Cas cas[] = {
        {640, 480, false, 1280, 976, 1, {1024, 480}},    // shown, at --scale 1
        {1024, 480, true, 1280, 976, 1, {640, 480}},     // and hidden again
        {1000, 700, false, 1600, 976, 1, {1384, 700}},   // black around kept
        {1384, 700, true, 1600, 976, 1, {1000, 700}},
        {1280, 960, false, 1280, 976, 8, {1024, 480}},   // 1280 x 1024: both at 1
        {1024, 480, true, 1280, 976, 8, {1280, 960}},    // hidden: scale 2 again
        {1280, 960, false, 1920, 1032, 8, {1664, 960}},  // 1080p: the world stays at 2
        {1664, 960, true, 1920, 1032, 8, {1280, 960}},
        {700, 480, false, 800, 552, 8, {800, 480}},      // 800 x 600: over the world, in the screen
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.l << " x " << c.h << (c.avant ? ", hidden" : ", shown"));
        const auto avant = fm::taille_naturelle(c.libre_l, c.libre_h, c.avant, c.echelle_max);
        const auto apres = fm::taille_naturelle(c.libre_l, c.libre_h, !c.avant, c.echelle_max);
        EXPECT_EQ(fm::taille_apres_panneau(c.l, c.h, avant, apres, c.libre_l, c.libre_h), c.attendue);
    }
}

TEST(Agencement, AClickFindsTheWorldPixelUnderItAndNotThePanels) {
    struct Cas {
        int x, y;
        Agencement a;
        std::optional<std::pair<int, int>> pixel_monde, panneau;
    };
    const Agencement un = fm::agencer(1024, 480, true, 1);
    const Agencement deux = fm::agencer(1280, 960, false);
    const Agencement trois{3, 0, 0};
    const Agencement centre = fm::agencer(1200, 700, true);   // at (88, 110), scale 1
    const Agencement centre2 = fm::agencer(2100, 1000, true);  // both at 2: the world from (26, 20)
    const Agencement dessus = fm::agencer(800, 552, true);     // the panel over the world from x 416
    const auto rien = std::nullopt;
    const Cas cas[] = {
        {0, 0, un, std::pair{0, 0}, rien},          {639, 479, un, std::pair{639, 479}, rien},
        {640, 10, un, rien, std::pair{0, 10}},      {10, 480, un, rien, rien},
        {1279, 959, deux, std::pair{639, 479}, rien}, {1280, 0, deux, rien, rien},
        {7, 11, trois, std::pair{2, 3}, rien},      {-1, 5, un, rien, rien},
        {88, 110, centre, std::pair{0, 0}, rien},   {87, 200, centre, rien, rien},  // the black around
        {100, 109, centre, rien, rien},             {727, 589, centre, std::pair{639, 479}, rien},
        {728, 300, centre, rien, std::pair{0, 190}},
        {27, 21, centre2, std::pair{0, 0}, rien},   {25, 21, centre2, rien, rien},
        {26 + 1279, 20 + 959, centre2, std::pair{639, 479}, rien},
        {26 + 1280 + 767, 20 + 959, centre2, rien, std::pair{383, 479}},
        {26 + 1280 + 768, 20, centre2, rien, rien},
        {415, 36, dessus, std::pair{415, 0}, rien}, {416, 36, dessus, rien, std::pair{0, 0}},
        {100, 35, dessus, rien, rien},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " at " << c.a.echelle << " from " << c.a.x << ", "
                                        << c.a.y);
        EXPECT_EQ(fm::pixel_sous(c.x, c.y, c.a), c.pixel_monde);
        EXPECT_EQ(fm::pixel_panneau(c.x, c.y, c.a), c.panneau);
    }
}

}  // namespace
