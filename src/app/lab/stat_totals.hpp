#pragma once
// The sums of a statistics database's rows, and of several databases. Counts are signed 64-bit
// as SQLite keeps them; a sum that 64 bits cannot hold is refused, naming its column, and
// never wraps.
#include <cstdint>
#include <stdexcept>

#include "frontend/statistics_reader.hpp"

namespace orrery::lab {

class TotalsOverflow : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Adds value to total, or throws TotalsOverflow naming the column when the sum cannot be held.
void AddCount(std::int64_t& total, std::int64_t value, const char* column);

struct Totals {
    std::int64_t sessions = 0, games = 0;
    std::int64_t stars = 0, objects = 0, comets = 0, blackHoles = 0;
    StatValue lastGame;  // when the latest game started

    Totals& operator+=(const Totals& other);
};

// The totals of every row; throws TotalsOverflow.
Totals Sum(const Statistics& stats);

}  // namespace orrery::lab
