// The wheel's shares, worked out in integers for the usual totals, against
// the rounding of the double product they stand for.
#include <gtest/gtest.h>

#include <cstdint>

#include "decision/decision.hpp"
#include "platform/plateforme.hpp"

namespace {

std::int32_t part_attendue(std::int32_t vote, std::int32_t vot_tot) {
    const float tempo = static_cast<float>(32767.0 / vot_tot);
    return fm::arrondi(static_cast<double>(vote) * static_cast<double>(tempo));
}

TEST(PartRoue, EveryVoteOfEveryTotalBelow4096) {
    long differentes = 0;
    for (std::int32_t total = 1; total < 4200; ++total)
        for (std::int32_t vote = 0; vote <= total; ++vote)
            if (fm::part_roue(vote, total) != part_attendue(vote, total) && ++differentes <= 5)
                ADD_FAILURE() << "vote " << vote << " of " << total << ": "
                              << fm::part_roue(vote, total) << ", not "
                              << part_attendue(vote, total);
    EXPECT_EQ(differentes, 0);
}

TEST(PartRoue, VotesOutsideTheirTotal) {
    // Negative votes, votes above the total, totals off the table.
    const std::int32_t cas[][2] = {{-1, 6}, {-7, 3}, {7, 6}, {100000, 5}, {3, -4},
                                   {5000, 100000}, {1, 2147483647}};
    for (const auto& c : cas)
        EXPECT_EQ(fm::part_roue(c[0], c[1]), part_attendue(c[0], c[1]))
            << "vote " << c[0] << " of " << c[1];
}

}  // namespace
