/*
 * Adds up statistics counts with overflow checks: Sum folds one database's rows into a Totals, and
 * operator+= folds one Totals into another, both through AddCount.
 */
#include "app/lab/stat_totals.hpp"

#include <string>

namespace orrery::lab {

void AddCount(std::int64_t& total, std::int64_t value, const char* column) {
    // The builtin stores the wrapped result in total even when it reports overflow, so a caller
    // that catches the exception must discard total.
    if (__builtin_add_overflow(total, value, &total)) {
        throw TotalsOverflow(std::string("the sum of ") + column +
                             " is beyond what a 64-bit count holds");
    }
}

Totals& Totals::operator+=(const Totals& other) {
    AddCount(sessions, other.sessions, "sessions");
    AddCount(games, other.games, "games");
    AddCount(stars, other.stars, "stars_added");
    AddCount(objects, other.objects, "objects_added");
    AddCount(comets, other.comets, "comets_added");
    AddCount(blackHoles, other.blackHoles, "black_holes");
    // A missing time never replaces a known one.
    if (other.lastGame && (!lastGame || *other.lastGame > *lastGame)) lastGame = other.lastGame;
    return *this;
}

Totals Sum(const Statistics& stats) {
    Totals t;
    t.sessions = static_cast<std::int64_t>(stats.sessions.size());
    t.games = static_cast<std::int64_t>(stats.games.size());
    for (const GameRow& g : stats.games) {
        // A missing count adds nothing, so a row with gaps still counts as one game.
        AddCount(t.stars, g.starsAdded.value_or(0), "stars_added");
        AddCount(t.objects, g.objectsAdded.value_or(0), "objects_added");
        AddCount(t.comets, g.cometsAdded.value_or(0), "comets_added");
        AddCount(t.blackHoles, g.blackHoles.value_or(0), "black_holes");
        if (g.time && (!t.lastGame || *g.time > *t.lastGame)) t.lastGame = g.time;
    }
    return t;
}

}  // namespace orrery::lab
