#pragma once
// `orrery-lab stats`: the statistics database for whoever runs a kiosk, as a readable table
// or as JSON; with several databases, one line of totals per kiosk and the fleet's. It only
// reads.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/statistics_reader.hpp"
#include "platform/json_writer.hpp"

namespace orrery::lab {

// args are the words after "stats": [--json] [--db PATH]... [--since DATE] [--until DATE],
// dates in UTC written YYYY-MM-DD, both ends included. Returns 0 with the report on out, or 2
// with one line on err; with several databases, 1 when some but not all could be read, each
// unread one named in a line on err.
int StatsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "2026-12-23 01:15:33", the UTC time of whole seconds since 1970; "-" for none.
std::string FormatUtc(const StatValue& seconds);

// Both tables, row by row, under the two keys given.
void WriteStatisticsRows(JsonWriter& json, const Statistics& stats,
                         std::string_view sessionsKey = "sessions",
                         std::string_view gamesKey = "games");

}  // namespace orrery::lab
