/*
 * Answers the stats command by reading one or more statistics databases, summing them and printing
 * the result as text or JSON. StatsCommand has ReadOptions turn the arguments into paths and a
 * time range. A single file then goes through ReadStatistics and Sum to WriteTable or WriteJson,
 * while several paths, or a server address, go to FleetCommand, which gathers one Kiosk per
 * database and a running fleet total. Nothing reaches out until reading and summing are over, so a
 * run that returns 2 leaves only lines on err.
 */
#include "app/lab/stats_command.hpp"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/lab/fleet_command.hpp"
#include "app/lab/json_reader.hpp"
#include "app/lab/stat_totals.hpp"
#include "app/lab/text_table.hpp"
#include "frontend/db.hpp"
#include "platform/json_writer.hpp"

namespace orrery::lab {

namespace {

constexpr const char* kUsage =
    "usage: orrery-lab stats [--json] [--db PATH]... [--since YYYY-MM-DD] [--until YYYY-MM-DD]";

// The options after "stats".
struct StatsOptions {
    bool asJson = false;
    std::vector<std::string> paths;
    // Kept beside range because the text heading, the JSON and the error message repeat the dates
    // as typed, while range holds seconds. ReadOptions sets both together.
    std::optional<std::string> since, until;  // as given
    TimeRange range;
};

// Days from 1970-01-01 to a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // The year is counted from March, which puts the leap day last: January and February belong to
    // the year before. 2026-01-01 becomes month 10 of 2025, giving era 5, yoe 25, doy 306 and doe
    // 9437, hence 730485 + 9437 - 719468 = 20454 days.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is shifted by 399 to round down. January
    // of year 0000 gets here as year -1 and must land in era -1 with yoe 399.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    // Gives the days before the month, counted from March, without a table: 0 for March, 31 for
    // April, 61 for May.
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // No term for the 400-year leap day is needed, since yoe stops at 399 and that day closes the
    // era.
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + doe - 719468;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// A UTC date written YYYY-MM-DD, as days since 1970; none when it is not one.
std::optional<std::int64_t> ParseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // With digits proved at these eight places, the std::stoi calls below cannot throw, nor accept
    // a sign or a space.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(5, 2)),
        d = std::stoi(text.substr(8, 2));
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays.
    if (m < 1 || m > 12 || d < 1) return std::nullopt;
    // February gains its 29th day only in a leap year, so 2024-02-29 passes and 2026-02-29 does
    // not.
    if (d > kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0)) return std::nullopt;
    return DaysFromCivil(y, m, d);
}

constexpr std::int64_t kSecondsPerDay = 86400;

// Empty when the options are usable; otherwise what is wrong with them.
std::string ReadOptions(const std::vector<std::string>& args, StatsOptions& o) {
    // Repeated --db options add up in the order given, while a repeated --since or --until
    // replaces the earlier one. On an error o may be partly filled, and StatsCommand stops there.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that lacks its value matches no branch below and is reported as unexpected,
        // together with the usage. A following word is taken as the value even if it begins with
        // dashes.
        bool hasValue = i + 1 < args.size();
        if (arg == "--json") {
            o.asJson = true;
        } else if (arg == "--db" && hasValue) {
            o.paths.push_back(args[++i]);
        } else if ((arg == "--since" || arg == "--until") && hasValue) {
            const std::string& date = args[++i];
            std::optional<std::int64_t> day = ParseDate(date);
            if (!day) return arg + " expects a date written YYYY-MM-DD, not " + Quote(date);
            if (arg == "--since") {
                o.since = date;
                o.range.from = *day * kSecondsPerDay;
            } else {
                o.until = date;
                // The end is the midnight after the named day, so that the whole day lies before
                // it: --until 2026-01-31 is day 20484 and gives 20485 * 86400 = 1769904000.
                o.range.before = (*day + 1) * kSecondsPerDay;
            }
        } else {
            return "unexpected " + Quote(arg) + "; " + kUsage;
        }
    }
    // The same date at both ends passes, as the range then spans 86400 seconds. A range end is set
    // only along with its text, so both strings can be read here.
    if (o.range.from && o.range.before && *o.range.from >= *o.range.before) {
        return "--since " + *o.since + " is after --until " + *o.until;
    }
    return "";
}

// "from 2026-01-01 to 2026-01-31", or the one end given; empty for no range.
std::string RangeText(const StatsOptions& o) {
    std::string text;
    if (o.since) text += "from " + *o.since;
    if (o.until) {
        // Appended piece by piece: a temporary built from a literal trips a false -Wrestrict of
        // GCC 12 at -O3.
        if (!text.empty()) text += ' ';
        text += "to ";
        text += *o.until;
    }
    return text;
}

// A dash keeps a missing value apart from a stored 0 in the tables; Field does the same in JSON
// with null.
std::string Number(const StatValue& value) {
    return value ? std::to_string(*value) : std::string("-");
}

JsonWriter& Field(JsonWriter& json, const char* key, const StatValue& value) {
    json.Key(key);
    return value ? json.Value(*value) : json.Null();
}

std::string Count(std::int64_t value) {
    return std::to_string(value);
}

// The cells of a row must follow the order of the columns passed to WriteTextTable, here and in
// WriteGames.
void WriteSessions(std::ostream& out, const Statistics& stats) {
    std::vector<TextRow> rows;
    for (const SessionRow& s : stats.sessions)
        rows.push_back({Count(s.id), FormatUtc(s.timein), FormatUtc(s.timeout), Number(s.games)});
    out << "Sessions (times in UTC)\n";
    WriteTextTable(
        out, {{"id", 6}, {"start", 19, true, "  "}, {"end", 19, true, "  "}, {"games", 7}}, rows);
}

void WriteGames(std::ostream& out, const Statistics& stats) {
    std::vector<TextRow> rows;
    for (const GameRow& g : stats.games) {
        rows.push_back({Count(g.id), Number(g.sessionId), FormatUtc(g.time), Number(g.starsAdded),
                        Number(g.objectsAdded), Number(g.cometsAdded), Number(g.blackHoles)});
    }
    out << "\nGames (times in UTC)\n";
    WriteTextTable(out,
                   {{"id", 6},
                    {"session", 9},
                    {"start", 19, true, "  "},
                    {"stars", 7},
                    {"objects", 9},
                    {"comets", 8},
                    {"black holes", 13}},
                   rows);
}

void WriteTable(std::ostream& out, const Statistics& stats, const Totals& t,
                const std::string& range) {
    if (!range.empty()) out << "Rows " << range << " (UTC dates)\n\n";
    WriteSessions(out, stats);
    WriteGames(out, stats);
    // Sessions and games are counted from the rows just listed; the other figures come from the
    // checked sums in t.
    out << "\nTotals: " << stats.sessions.size() << " sessions, " << stats.games.size()
        << " games, " << t.stars << " stars, " << t.objects << " objects, " << t.comets
        << " comets, " << t.blackHoles << " black holes\n";
}

// Needs an open object in json, to which it adds one nested object. The time of the last game is
// not part of it, so WriteFleetJson writes that beside it.
void WriteTotals(JsonWriter& json, const Totals& t) {
    json.Key("totals").BeginObject();
    json.Field("sessions", t.sessions).Field("games", t.games);
    json.Field("stars_added", t.stars).Field("objects_added", t.objects);
    json.Field("comets_added", t.comets).Field("black_holes", t.blackHoles);
    json.EndObject();
}

// An end that was not given leaves its key out altogether, rather than writing null.
void WriteRange(JsonWriter& json, const StatsOptions& o) {
    if (o.since) json.Field("since", std::string_view(*o.since));
    if (o.until) json.Field("until", std::string_view(*o.until));
}

void WriteJson(std::ostream& out, const Statistics& stats, const Totals& totals,
               const StatsOptions& o) {
    JsonWriter json;
    json.BeginObject();
    WriteRange(json, o);
    WriteStatisticsRows(json, stats);
    WriteTotals(json, totals);
    json.EndObject();
    out << json.str() << '\n';
}

// One kiosk's database: its totals, or why it could not be read.
struct Kiosk {
    std::string path;
    // Set exactly when the kiosk was read; otherwise error holds the reason. The fleet writers
    // choose between a full row and a failure by this field alone.
    std::optional<Totals> totals;
    std::string error;
};

std::string Pad(const std::string& text, std::size_t width) {
    // Sizes are unsigned, so the comparison must guard the subtraction. Text already wider than
    // width comes back whole.
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// Serves both the kiosks and the closing fleet line, so the two share one cell order, which must
// match the columns in WriteFleetTable.
TextRow FleetRow(const std::string& name, const Totals& t) {
    return {name,
            Count(t.sessions),
            Count(t.games),
            Count(t.stars),
            Count(t.objects),
            Count(t.comets),
            Count(t.blackHoles),
            FormatUtc(t.lastGame)};
}

void WriteFleetTable(std::ostream& out, const std::vector<Kiosk>& kiosks, const Totals& fleet,
                     int read, const std::string& range) {
    std::string fleetName =
        "fleet (" + std::to_string(read) + " of " + std::to_string(kiosks.size()) + " kiosks)";
    const std::vector<TextColumn> columns = {
        {"kiosk", 0, true}, {"sessions", 10}, {"games", 7},        {"stars", 7},
        {"objects", 9},     {"comets", 8},    {"black holes", 13}, {"last game", 0, true, "  "}};
    std::vector<TextRow> rows;
    for (const Kiosk& k : kiosks)
        rows.push_back(k.totals ? FleetRow(k.path, *k.totals) : TextRow{k.path});
    rows.push_back(FleetRow(fleetName, fleet));
    // Widths are taken after the fleet row is added, so its long first cell and the paths of
    // unread kiosks count towards the alignment. This is also why the rows are written one by one
    // here: unread ones need a different ending.
    std::vector<std::size_t> widths = ColumnWidths(columns, rows);
    out << "Kiosks" << (range.empty() ? "" : ", " + range) << " (times in UTC)\n";
    TextRow header;
    for (const TextColumn& column : columns)
        header.push_back(column.header);
    WriteTextRow(out, columns, widths, header);
    for (const TextRow& row : rows) {
        if (row.size() == 1) {
            out << Pad(row[0], widths[0]) << "  not read\n";
        } else {
            WriteTextRow(out, columns, widths, row);
        }
    }
}

void WriteFleetJson(std::ostream& out, const std::vector<Kiosk>& kiosks, const Totals& fleet,
                    int read, const StatsOptions& o) {
    JsonWriter json;
    json.BeginObject();
    WriteRange(json, o);
    json.Key("kiosks").BeginArray();
    for (const Kiosk& k : kiosks) {
        // Each entry has the db key and then either totals with last_game or error, never both.
        json.BeginObject().Field("db", std::string_view(k.path));
        if (k.totals) {
            WriteTotals(json, *k.totals);
            Field(json, "last_game", k.totals->lastGame);
        } else {
            json.Field("error", std::string_view(k.error));
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("fleet").BeginObject();
    // Inside the fleet object, kiosks is a number that includes those not read; the difference
    // from read is how many failed.
    json.Field("kiosks", static_cast<int>(kiosks.size())).Field("read", read);
    WriteTotals(json, fleet);
    Field(json, "last_game", fleet.lastGame);
    json.EndObject().EndObject();
    out << json.str() << '\n';
}

// The kiosks a fleet's server holds, by name, each as a file's kiosk would be; false, with one
// line on err, when the server cannot be read at all.
bool ReadServer(const std::string& address, const StatsOptions& o, std::vector<Kiosk>& kiosks,
                Totals& fleet, int& read, std::ostream& err) {
    ServerRead server = ReadServerKiosks(address, o.range.from, o.range.before);
    if (!server.error.empty()) {
        // A failure of the whole server adds no kiosk and makes FleetCommand return 2, even if
        // earlier paths were read.
        err << "orrery-lab stats: " << OneLine(server.error) << '\n';
        return false;
    }
    for (const ServerKiosk& k : server.kiosks) {
        if (!k.error.empty()) {
            err << "orrery-lab stats: " << OneLine(k.error) << '\n';
            // One bad kiosk is recorded with its reason and the loop goes on, so the final status
            // becomes 1 rather than 2 if another was read.
            kiosks.push_back({k.name, std::nullopt, k.error});
            continue;
        }
        // The server's figures are already sums, so Sum is not called. The initializer is
        // positional and must follow the order of the fields in Totals.
        Totals t{k.sessions, k.games, k.stars, k.objects, k.comets, k.blackHoles, k.lastGame};
        try {
            fleet += t;
        } catch (const TotalsOverflow& overflow) {
            err << "orrery-lab stats: the fleet's " << OneLine(overflow.what()) << '\n';
            // A fleet sum that overflows also ends the command: fleet may be half added by then
            // and must not be printed.
            return false;
        }
        ++read;
        kiosks.push_back({k.name, t, ""});
    }
    return true;
}

// Every kiosk is read even when some cannot be: each of those gets its line on err, and the
// status is 1 when some were read, 2 when none was.
int FleetCommand(const StatsOptions& o, std::ostream& out, std::ostream& err) {
    std::vector<Kiosk> kiosks;
    Totals fleet;
    int read = 0;
    // Output keeps the order of the options, with a server's kiosks standing where its address was
    // given. A path given twice is read and counted twice.
    for (const std::string& path : o.paths) {
        if (IsServerAddress(path)) {
            if (!ReadServer(path, o, kiosks, fleet, read, err)) return 2;
            continue;
        }
        StatisticsRead r = ReadStatistics(path, o.range);
        if (!r.statistics) {
            err << "orrery-lab stats: " << OneLine(r.error) << '\n';
            kiosks.push_back({path, std::nullopt, r.error});
            continue;
        }
        Totals t;
        // An overflow within one database costs only that kiosk, while one in the fleet's sum,
        // below, ends the command. They need separate try blocks for that reason.
        try {
            t = Sum(*r.statistics);
        } catch (const TotalsOverflow& overflow) {
            // The exception names only the column, so the path is put in front to tell which
            // database it was.
            std::string error = path + ": " + overflow.what();
            err << "orrery-lab stats: " << OneLine(error) << '\n';
            kiosks.push_back({path, std::nullopt, error});
            continue;
        }
        try {
            fleet += t;
        } catch (const TotalsOverflow& overflow) {
            err << "orrery-lab stats: the fleet's " << OneLine(overflow.what()) << '\n';
            return 2;
        }
        ++read;
        kiosks.push_back({path, t, ""});
    }
    // This also covers a server that answered with no kiosks: there is nothing to show, so out
    // stays empty.
    if (read == 0) return 2;
    if (o.asJson) {
        WriteFleetJson(out, kiosks, fleet, read, o);
    } else {
        WriteFleetTable(out, kiosks, fleet, read, RangeText(o));
    }
    // Each kiosk read raised the counter once and each failed one only lengthened the list, so
    // equality means that none failed.
    return read == static_cast<int>(kiosks.size()) ? 0 : 1;
}

}  // namespace

std::string FormatUtc(const StatValue& seconds) {
    if (!seconds) return "-";
    auto time = static_cast<std::time_t>(*seconds);
    std::tm utc{};
    // The conversion fails when the year does not fit in a tm; the raw number of seconds is shown
    // then, so the value is not lost. An ordinary value such as 1769904000 becomes 2026-02-01
    // 00:00:00.
    if (!gmtime_r(&time, &utc)) return std::to_string(*seconds);
    std::ostringstream text;
    text << std::put_time(&utc, "%Y-%m-%d %H:%M:%S");
    return text.str();
}

// Adds two arrays to an object the caller has already opened and will close. Missing values are
// written as null, so every row has the same keys.
void WriteStatisticsRows(JsonWriter& json, const Statistics& stats, std::string_view sessionsKey,
                         std::string_view gamesKey) {
    json.Key(sessionsKey).BeginArray();
    for (const SessionRow& s : stats.sessions) {
        json.BeginObject().Field("id", s.id);
        Field(json, "timein", s.timein);
        Field(json, "timeout", s.timeout);
        Field(json, "games", s.games);
        json.EndObject();
    }
    json.EndArray();
    json.Key(gamesKey).BeginArray();
    for (const GameRow& g : stats.games) {
        json.BeginObject().Field("id", g.id);
        Field(json, "session_id", g.sessionId);
        Field(json, "time", g.time);
        Field(json, "stars_added", g.starsAdded);
        Field(json, "objects_added", g.objectsAdded);
        Field(json, "comets_added", g.cometsAdded);
        Field(json, "black_holes", g.blackHoles);
        json.EndObject();
    }
    json.EndArray();
}

int StatsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    StatsOptions o;
    if (std::string problem = ReadOptions(args, o); !problem.empty()) {
        err << "orrery-lab stats: " << OneLine(problem) << '\n';
        return 2;
    }
    // Even a single server address takes the fleet path, since one server may hold many kiosks.
    bool server = std::any_of(o.paths.begin(), o.paths.end(), IsServerAddress);
    if (o.paths.size() > 1 || server) return FleetCommand(o, out, err);
    // Without --db the game's own database is read; an empty path means there is none to fall back
    // on.
    std::string path = o.paths.empty() ? DB::FilePath() : o.paths.front();
    if (path.empty()) {
        err << "orrery-lab stats: no documents folder; name the file with --db PATH\n";
        return 2;
    }
    StatisticsRead read = ReadStatistics(path, o.range);
    if (!read.statistics) {
        err << "orrery-lab stats: " << OneLine(read.error) << '\n';
        return 2;
    }
    Totals totals;
    try {
        // Summing comes before any writing, so an overflow cannot leave half a table or broken
        // JSON on out.
        totals = Sum(*read.statistics);
    } catch (const TotalsOverflow& overflow) {
        err << "orrery-lab stats: " << OneLine(path + ": " + overflow.what()) << '\n';
        return 2;
    }
    if (o.asJson) {
        WriteJson(out, *read.statistics, totals, o);
    } else {
        WriteTable(out, *read.statistics, totals, RangeText(o));
    }
    return 0;
}

}  // namespace orrery::lab
