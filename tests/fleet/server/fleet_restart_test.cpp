// A kiosk killed in the middle of a send, and the fleet read back: after a restart the server
// holds each of the file's rows once, and `stats` over the server says what `stats` over the
// kiosks' files says.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/lab/fleet_command.hpp"
#include "app/lab/stats_command.hpp"
#include "fleet/server/fleet_server.hpp"
#include "fleet/server/kiosk_run.hpp"
#include "platform/clock.hpp"

namespace orrery::fleet::testing {
namespace {

using Json = nlohmann::json;
using orrery::testing::TempFolder;

constexpr int kSessions = 20000;  // rows enough for the sender to be caught in the middle

// A kiosk's file with a long history that was never sent.
void FillHistory(const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql =
        "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kSessions) +
        ") INSERT INTO _session (timein, timeout, games) SELECT 1700000000 + i * 600, "
        "1700000000 + i * 600 + 300, 2 FROM n; "
        "INSERT INTO game (session_id, stars_added, objects_added, comets_added, black_holes, "
        "time) SELECT id, id % 5, id % 7, id % 3, id % 2, timein FROM _session; "
        "INSERT INTO game (session_id, stars_added, objects_added, comets_added, black_holes, "
        "time) SELECT id, 1, 2, 3, 0, timein + 200 FROM _session; COMMIT;";
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_free(message);
    sqlite3_close(db);
}

pid_t StartLab(const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        std::string binary = ORRERY_LAB_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

class Restarts : public FleetServer {};

TEST_F(Restarts, AKioskKilledInTheMiddleOfASendLosesAndDoublesNothing) {
    KioskRun kiosk;
    kiosk.Launch(std::nullopt);
    kiosk.Stop();
    FillHistory(kiosk.File());
    std::string script = kiosk.folder / "idle.json";
    orrery::testing::WriteText(script, R"({"platform":"pc","scene":"loader","frames":5})");
    std::string conf = WriteConf(kiosk.folder.path(), "kill");
    std::ostringstream out, err;
    ::setenv("PGPASSWORD", password.c_str(), 1);
    ASSERT_EQ(lab::FleetCommand({"init", Url()}, out, err), 0) << err.str();
    ::unsetenv("PGPASSWORD");
    std::vector<std::string> args = {"play", script,       "--fleet",
                                     conf,   "--data-dir", kiosk.folder.path()};
    pid_t lab = StartLab(args);
    long long total = 3LL * kSessions, seen = 0;
    bool midway = WaitUntil(
        [&] {
            seen = Count("SELECT (SELECT count(*) FROM session) + (SELECT count(*) FROM game)");
            return seen > 0;
        },
        30);
    ::kill(lab, SIGKILL);
    Wait(lab);
    ASSERT_TRUE(midway) << "the sender never started";
    long long atKill = Count("SELECT (SELECT count(*) FROM session) + (SELECT count(*) FROM game)");
    EXPECT_LT(atKill, total) << "the kill came after the last send; the case tests nothing";
    ASSERT_EQ(WEXITSTATUS(Wait(StartLab(args))), 0);
    Statistics file = kiosk.FileRows();
    Statistics server = ServerRows("kill", DatabaseIdOf("kill"));
    ASSERT_EQ(server.sessions.size(), file.sessions.size());
    ASSERT_EQ(server.games.size(), file.games.size());
    EXPECT_TRUE(server.sessions == file.sessions);
    EXPECT_TRUE(server.games == file.games);
    EXPECT_EQ(Count("SELECT count(*) FROM game"), 2LL * kSessions) << "no row twice";
}

Json Stats(std::vector<std::string> args) {
    std::ostringstream out, err;
    args.insert(args.begin(), "--json");
    int status = lab::StatsCommand(args, out, err);
    EXPECT_EQ(status, 0) << err.str();
    return status == 0 ? Json::parse(out.str()) : Json();
}

TEST_F(Restarts, StatsOverTheServerEqualStatsOverTheKiosksFiles) {
    const char* names[] = {"north", "south", "west"};
    std::vector<std::unique_ptr<KioskRun>> kiosks;
    double now = 1767225600;
    Clock::utcSource = [&] { return now += 4000; };  // the games spread over several days
    for (int k = 0; k < 3; ++k) {
        kiosks.push_back(std::make_unique<KioskRun>());
        kiosks[k]->Launch(Config(kiosks[k]->folder.path(), names[k]));
        for (int s = 0; s < 4; ++s)
            kiosks[k]->Play(2 + s % 2, 10 * k + s);
        ASSERT_TRUE(kiosks[k]->sender->WaitSent(20));
    }
    Clock::utcSource = nullptr;
    std::vector<std::vector<std::string>> ranges = {
        {},
        {"--since", "2026-01-02"},
        {"--until", "2026-01-02"},
        {"--since", "2026-01-02", "--until", "2026-01-03"}};
    for (const std::vector<std::string>& range : ranges) {
        std::vector<std::string> files = range, server = range;
        for (const auto& kiosk : kiosks) {
            files.push_back("--db");
            files.push_back(kiosk->File());
        }
        server.push_back("--db");
        server.push_back(Url());
        ::setenv("PGPASSWORD", password.c_str(), 1);
        Json fromFiles = Stats(files), fromServer = Stats(server);
        ::unsetenv("PGPASSWORD");
        ASSERT_EQ(fromServer["kiosks"].size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(fromServer["kiosks"][k]["db"], names[k]);
            EXPECT_EQ(fromServer["kiosks"][k]["totals"], fromFiles["kiosks"][k]["totals"]);
            EXPECT_EQ(fromServer["kiosks"][k]["last_game"], fromFiles["kiosks"][k]["last_game"]);
        }
        EXPECT_EQ(fromServer["fleet"], fromFiles["fleet"]);
        EXPECT_GT(fromFiles["fleet"]["totals"]["games"], 0) << "every range holds some games";
    }
}

// Sums of one 64-bit column each, of two kiosks, run with and without a server.
struct Report {
    int status;
    Json json;
    std::string err;
};

Report StatsOf(const std::vector<std::string>& dbs) {
    std::vector<std::string> args = {"--json"};
    for (const std::string& db : dbs) {
        args.push_back("--db");
        args.push_back(db);
    }
    std::ostringstream out, err;
    int status = lab::StatsCommand(args, out, err);
    return {status, out.str().empty() ? Json() : Json::parse(out.str()), err.str()};
}

// Changes every game of a file behind the game's back, and moves the marks of what was sent
// back to the first rows, so that the next start sends every row again (rows below the marks
// are taken as final).
void SetStars(const std::string& file, const char* value) {
    std::ifstream sent(file + ".sent");
    std::vector<std::string> lines;
    for (std::string line; std::getline(sent, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u);
    lines[4] = lines[5] = "1";
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    orrery::testing::WriteText(file + ".sent", text);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql = std::string("UPDATE game SET stars_added = ") + value;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(Restarts, SumsTooLargeToHoldAreRefusedAsTheFilesReaderRefusesThem) {
    KioskRun small, huge;
    small.Launch(Config(small.folder.path(), "small"));
    small.Play(2, 1);
    huge.Launch(Config(huge.folder.path(), "huge"));
    huge.Play(2, 2);
    ASSERT_TRUE(small.sender->WaitSent(20));
    ASSERT_TRUE(huge.sender->WaitSent(20));
    huge.Stop();
    // Each value fits in 64 bits; their sum does not, and the server keeps it exactly.
    SetStars(huge.File(), "9000000000000000000");
    huge.Launch(Config(huge.folder.path(), "huge"));  // a restart sends the rows again
    ASSERT_TRUE(small.sender->WaitSent(20));
    ASSERT_TRUE(huge.sender->WaitSent(20));
    ::setenv("PGPASSWORD", password.c_str(), 1);
    Report server = StatsOf({Url()});
    ::unsetenv("PGPASSWORD");
    Report files = StatsOf({huge.File(), small.File()});
    EXPECT_EQ(server.status, 1) << "some kiosks were read";
    EXPECT_EQ(files.status, 1);
    EXPECT_EQ(server.err,
              "orrery-lab stats: kiosk huge: the sum of stars_added is beyond what a 64-bit "
              "count holds\n");
    EXPECT_EQ(files.err, "orrery-lab stats: " + huge.File() +
                             ": the sum of stars_added is beyond what a 64-bit count holds\n");
    ASSERT_EQ(server.json["kiosks"].size(), 2u);
    EXPECT_EQ(server.json["kiosks"][0]["db"], "huge");
    EXPECT_TRUE(server.json["kiosks"][0].contains("error"));
    EXPECT_EQ(server.json["kiosks"][1]["totals"], files.json["kiosks"][1]["totals"]);
    EXPECT_EQ(server.json["fleet"], files.json["fleet"]);
    // Two kiosks that hold their own sums but not the fleet's: refused whole, both ways.
    small.Stop();
    huge.Stop();
    SetStars(small.File(), "4000000000000000000");
    SetStars(huge.File(), "4000000000000000000");
    small.Launch(Config(small.folder.path(), "small"));
    huge.Launch(Config(huge.folder.path(), "huge"));
    ASSERT_TRUE(small.sender->WaitSent(20));
    ASSERT_TRUE(huge.sender->WaitSent(20));
    ::setenv("PGPASSWORD", password.c_str(), 1);
    server = StatsOf({Url()});
    ::unsetenv("PGPASSWORD");
    files = StatsOf({huge.File(), small.File()});
    EXPECT_EQ(server.status, 2);
    EXPECT_EQ(files.status, 2);
    EXPECT_EQ(server.err, files.err);
    EXPECT_NE(server.err.find("the fleet's"), std::string::npos) << server.err;
}

TEST_F(Restarts, AServerThatCannotBeReadGetsOneLineAndStatusTwo) {
    struct Case {
        std::string url, password, says;
    };
    const Case cases[] = {
        {"postgresql://kiosk@127.0.0.1:1/orrery", password, "Connection refused"},
        {Url(), "wrong", "password authentication failed"},
        {Url(), password, "no fleet tables"},
    };
    for (const Case& c : cases) {
        ::setenv("PGPASSWORD", c.password.c_str(), 1);
        std::ostringstream out, err;
        EXPECT_EQ(lab::StatsCommand({"--db", c.url}, out, err), 2);
        ::unsetenv("PGPASSWORD");
        EXPECT_EQ(out.str(), "");
        std::string line = err.str();
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_EQ(line.find("wrong"), std::string::npos);
    }
}

}  // namespace
}  // namespace orrery::fleet::testing
