#ifndef ZOLT_SEARCH_SKILL_H
#define ZOLT_SEARCH_SKILL_H

// Playing below full strength, for people who want an opponent they can beat.
// Below full strength the search stops at a depth that grows with the
// strength, gives its best few root moves an exact value each (the root's
// several lines, search/brute.h) and chooses among them by a random draw that
// favours the better moves the more, the higher the strength. Nothing waits:
// a weak move comes as soon as the shallow search has found it. The draws
// come from the program's random generator (platform/rand.h), so after
// "set seed N" the same position and the same settings give the same move.

// The strength: 0 (weakest) to FULL_SKILL, the program's own search. It
// moves in steps finer than a level when it is set from an Elo rating.
const int FULL_SKILL = 20;
extern double skill_strength;

// Sets the strength, clamped to 0..FULL_SKILL.
void set_skill(double strength);
// Whether the strength is below full: only then does the search change.
bool skill_limited();
// Set while the strength is asked for by rating (UCI_LimitStrength): the
// rating scale was measured with the full-width search, so the strength
// limit plays that search at every rating, its top included.
extern bool skill_by_rating;
// Whether the search of the strength limit is on: below full strength, or
// by rating. The limit plays the full-width search, whose depths its levels
// were measured with; the selective search gives way to it.
bool skill_uses_full_width();

// Plies the search at this strength looks ahead (its iterations; the search's
// own depth limit still applies): 1 at 0, 9 just below full.
int skill_depth(double strength);
// Root moves given an exact value to choose among (the best one included).
int skill_lines(double strength);
// How far the draw may lift a move's value, in the search's units (a pawn is
// 1000): eight pawns at 0, shrinking with the square of the distance to full
// strength, so that the strong levels only choose among moves of almost the
// same value.
int skill_spread(double strength);

// The choice among n candidates (values for the side to move, draws in
// [0, 1), one for each): the one whose value plus spread times its draw is
// the largest, the first of equals. Returns its position, 0 when n < 1.
int skill_choice(const int* values, int n, int spread, const float* draws);

// The strength limit by rating (the engine protocol's UCI_Elo). The scale
// counts Fairy-Max, the Debian engine, as SKILL_ELO_ANCHOR; each level on it
// was measured in games against Fairy-Max (the README's strength table), and
// the ratings between two measured levels are taken on the straight line
// between them. The scale reaches down only to the weakest level whose
// rating the games could measure: the levels below it lost every game, and
// only the Skill Level reaches them.
const int SKILL_ELO_ANCHOR = 2000;
extern const int    SKILL_ELO_MIN;        // the rating of SKILL_ELO_WEAKEST
extern const int    SKILL_ELO_MAX;        // the rating of full strength
extern const double SKILL_ELO_WEAKEST;    // the weakest strength the scale reaches
// The strength of a rating (clamped to the range) and the rating of a strength.
double skill_strength_of_elo(int elo);
int    skill_elo_of_strength(double strength);

#endif
