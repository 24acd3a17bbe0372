#include "search/skill.h"

double skill_strength = FULL_SKILL;

void set_skill(double strength)
{
    if (!(strength >= 0)) strength = 0;   // also a value that is no number
    if (strength > FULL_SKILL) strength = FULL_SKILL;
    skill_strength = strength;
}

bool skill_limited() { return skill_strength < FULL_SKILL; }

bool skill_by_rating = false;

bool skill_uses_full_width() { return skill_limited() || skill_by_rating; }

int skill_depth(double strength)
{
    if (strength >= FULL_SKILL) return 1000;
    if (strength < 0) strength = 0;
    return 1 + (int)(strength * 0.45);
}

int skill_lines(double) { return 4; }

int skill_spread(double strength)
{
    if (strength >= FULL_SKILL) return 0;
    if (strength < 0) strength = 0;
    const double gap = FULL_SKILL - strength;
    return (int)(20 * gap * gap);
}

int skill_choice(const int* values, int n, int spread, const float* draws)
{
    int best = 0;
    double best_value = 0;
    for (int i = 0; i < n; i++) {
        const double v = values[i] + (double)spread * draws[i];
        if (i == 0 || v > best_value) {
            best = i;
            best_value = v;
        }
    }
    return best;
}

// The measured levels (strength, rating on the scale where Fairy-Max is
// SKILL_ELO_ANCHOR), weakest first: the Elo differences of 40 games against
// Fairy-Max at 5 s + 0.05 s a game (the README's strength table). Level 17's
// figure lay within the error of level 15's and below it, though level 17
// beat level 15 directly: it is left out, and level 17 falls on the line
// from 15 to 20.
struct Skill_Rating {
    double strength;
    int    elo;
};
static constexpr Skill_Rating measured[] = {
    {10, SKILL_ELO_ANCHOR - 359}, {12, SKILL_ELO_ANCHOR - 117}, {15, SKILL_ELO_ANCHOR + 35},
    {20, SKILL_ELO_ANCHOR + 158},
};
static constexpr int MEASURED = (int)(sizeof measured / sizeof measured[0]);

const int    SKILL_ELO_MIN = measured[0].elo;
const int    SKILL_ELO_MAX = measured[MEASURED - 1].elo;
const double SKILL_ELO_WEAKEST = measured[0].strength;

double skill_strength_of_elo(int elo)
{
    if (elo <= measured[0].elo) return measured[0].strength;
    for (int i = 1; i < MEASURED; i++) {
        const Skill_Rating& a = measured[i - 1];
        const Skill_Rating& b = measured[i];
        if (elo <= b.elo)
            return a.strength + (b.strength - a.strength) * (elo - a.elo) / (double)(b.elo - a.elo);
    }
    return FULL_SKILL;
}

int skill_elo_of_strength(double strength)
{
    if (strength <= measured[0].strength) return measured[0].elo;
    for (int i = 1; i < MEASURED; i++) {
        const Skill_Rating& a = measured[i - 1];
        const Skill_Rating& b = measured[i];
        if (strength <= b.strength)
            return a.elo + (int)((b.elo - a.elo) * (strength - a.strength) / (b.strength - a.strength) + 0.5);
    }
    return SKILL_ELO_MAX;
}
