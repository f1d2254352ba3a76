#include "app/lab/stats_command.hpp"

#include <ctime>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/lab/json_writer.hpp"
#include "frontend/db.hpp"

namespace orrery::lab {

namespace {

constexpr const char* kUsage = "usage: orrery-lab stats [--json] [--db PATH]";

struct Totals {
    std::int64_t stars = 0, objects = 0, comets = 0, blackHoles = 0;
};

Totals Sum(const Statistics& stats) {
    Totals t;
    for (const GameRow& g : stats.games) {
        t.stars += g.starsAdded.value_or(0);
        t.objects += g.objectsAdded.value_or(0);
        t.comets += g.cometsAdded.value_or(0);
        t.blackHoles += g.blackHoles.value_or(0);
    }
    return t;
}

std::string Number(const StatValue& value) {
    return value ? std::to_string(*value) : std::string("-");
}

JsonWriter& Field(JsonWriter& json, const char* key, const StatValue& value) {
    json.Key(key);
    return value ? json.Value(*value) : json.Null();
}

void WriteTable(std::ostream& out, const Statistics& stats) {
    out << "Sessions (times in UTC)\n";
    out << std::setw(6) << "id"
        << "  " << std::left << std::setw(19) << "start"
        << "  " << std::setw(19) << "end" << std::right << std::setw(7) << "games" << '\n';
    for (const SessionRow& s : stats.sessions) {
        out << std::setw(6) << s.id << "  " << std::left << std::setw(19) << FormatUtc(s.timein)
            << "  " << std::setw(19) << FormatUtc(s.timeout) << std::right << std::setw(7)
            << Number(s.games) << '\n';
    }
    out << "\nGames (times in UTC)\n";
    out << std::setw(6) << "id" << std::setw(9) << "session"
        << "  " << std::left << std::setw(19) << "start" << std::right << std::setw(7) << "stars"
        << std::setw(9) << "objects" << std::setw(8) << "comets" << std::setw(13) << "black holes"
        << '\n';
    for (const GameRow& g : stats.games) {
        out << std::setw(6) << g.id << std::setw(9) << Number(g.sessionId) << "  " << std::left
            << std::setw(19) << FormatUtc(g.time) << std::right << std::setw(7)
            << Number(g.starsAdded) << std::setw(9) << Number(g.objectsAdded) << std::setw(8)
            << Number(g.cometsAdded) << std::setw(13) << Number(g.blackHoles) << '\n';
    }
    Totals t = Sum(stats);
    out << "\nTotals: " << stats.sessions.size() << " sessions, " << stats.games.size()
        << " games, " << t.stars << " stars, " << t.objects << " objects, " << t.comets
        << " comets, " << t.blackHoles << " black holes\n";
}

void WriteJson(std::ostream& out, const Statistics& stats) {
    JsonWriter json;
    json.BeginObject();
    WriteStatisticsRows(json, stats);
    Totals t = Sum(stats);
    json.Key("totals").BeginObject();
    json.Field("sessions", static_cast<std::int64_t>(stats.sessions.size()));
    json.Field("games", static_cast<std::int64_t>(stats.games.size()));
    json.Field("stars_added", t.stars).Field("objects_added", t.objects);
    json.Field("comets_added", t.comets).Field("black_holes", t.blackHoles);
    json.EndObject().EndObject();
    out << json.str() << '\n';
}

}  // namespace

std::string FormatUtc(const StatValue& seconds) {
    if (!seconds) return "-";
    auto time = static_cast<std::time_t>(*seconds);
    std::tm utc{};
    if (!gmtime_r(&time, &utc)) return std::to_string(*seconds);
    std::ostringstream text;
    text << std::put_time(&utc, "%Y-%m-%d %H:%M:%S");
    return text.str();
}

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
    bool asJson = false;
    std::string path = DB::FilePath();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            asJson = true;
        } else if (args[i] == "--db" && i + 1 < args.size()) {
            path = args[++i];
        } else {
            err << "orrery-lab stats: unexpected \"" << args[i] << "\"; " << kUsage << '\n';
            return 2;
        }
    }
    if (path.empty()) {
        err << "orrery-lab stats: no documents folder; name the file with --db PATH\n";
        return 2;
    }
    StatisticsRead read = ReadStatistics(path);
    if (!read.statistics) {
        err << "orrery-lab stats: " << read.error << '\n';
        return 2;
    }
    if (asJson) {
        WriteJson(out, *read.statistics);
    } else {
        WriteTable(out, *read.statistics);
    }
    return 0;
}

}  // namespace orrery::lab
