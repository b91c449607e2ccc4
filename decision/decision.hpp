#pragma once
// How one ant chooses its next move: the drives cast votes on the four moves
// of the current ant `num`, then a roulette wheel draws one in proportion.
#include <cstdint>

namespace fm {

// Votes and roulette.
std::int32_t calcul_vot();
std::int16_t choix_direction(std::int32_t vot_tot);
// One move's share of the wheel: arrondi(vote x tempo), tempo being
// 32767 / vot_tot held in single precision.
std::int32_t part_roue(std::int32_t vote, std::int32_t vot_tot);

// Pulls toward the destination and the nest.
// The rule that weighs the four moves toward a target from (x, y). The pulls
// read its weights from a table instead (attirances); it stays as the rule the
// tests check the table against.
std::int16_t meilleur_trajet(std::int16_t x_but, std::int16_t y_but, std::int16_t x, std::int16_t y);
void destination();
void retour_fourmiliere();
// destination then retour_fourmiliere, as the vote collection calls them:
// for most step counters both at once, the same sums in one pass.
void attirances();
void choix_dest(std::int16_t i);

// Food smell: along each of the eight rays from the ant, food next to it
// weighs ODEUR_CONTACT, food farther out to PORTEE_ODORAT pixels 1 each; the
// move toward the most food gains VOTE_ODEUR votes per unit smelt.
constexpr int PORTEE_ODORAT = 6;
constexpr std::int16_t ODEUR_CONTACT = 4;
constexpr std::int32_t VOTE_ODEUR = 7;
void sentir();
void detect_nourriture();

// Walls, backtracking, lost ants. From PAS_MUR_DROITE steps on, walls are
// always followed to the right; the move that goes round a wall gets
// VOTE_CONTOURNEMENT votes against 1 for each other. A lost ant wanders for
// rounds of DUREE_PERTE steps: all its votes 1 while more than
// ERRANCE_JUSQUA of the round are left, its own for those last steps.
constexpr std::int16_t PAS_MUR_DROITE = 9800;
constexpr std::int32_t VOTE_CONTOURNEMENT = 18;
constexpr std::int16_t DUREE_PERTE = 1000;
constexpr std::int16_t ERRANCE_JUSQUA = 199;
void regard_obstacle();
// regard_obstacle given the walls next to the ant, bit i for direction i,
// as sentir noted them in murs_voisins.
void regarder_murs(unsigned murs);
void contourner_obstacle();
void retour_arriere();
void deplac_perdu();

}  // namespace fm
