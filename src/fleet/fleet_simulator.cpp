/*
 * Makes up sessions and games for numbered kiosks, sends them to the server from several threads,
 * and reports how much went in and how long it took. Simulate prepares the schema over a
 * connection of its own and closes it before the workers start. Each worker then keeps one
 * connection and draws kiosk numbers from a shared counter until they run out or its own sending
 * fails. The counts are hashed from kiosk and game numbers, so the same options give the same rows
 * on every run.
 */
#include "fleet/fleet_simulator.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "fleet/fleet_schema.hpp"
#include "fleet/server_connection.hpp"

namespace orrery::fleet {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::size_t kRowsPerStatement = 4000;

// The splitmix64 mixing step: neighbouring inputs give outputs that look unrelated. It keeps no
// state, so threads can call it in any order and still get the same rows.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Gives 0 to `most`, both included: `most` 6 takes the remainder by 7. Multiplying by 8 frees
// three low bits, so salts 0 to 7 draw separate values from one seed.
std::int64_t Count(std::uint64_t seed, int salt, int most) {
    return static_cast<std::int64_t>(Mix(seed * 8 + static_cast<std::uint64_t>(salt)) %
                                     static_cast<std::uint64_t>(most + 1));
}

std::string KioskName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "sim-%04d", index + 1);
    return name;
}

// One kiosk's rows, a day of sessions after another, each session with its games.
void MakeRows(int kiosk, const SimulateOptions& o, Batch& rows) {
    std::int64_t first = o.end - static_cast<std::int64_t>(o.days) * kDay;
    std::int64_t game = 0;
    // `session` is declared outside the day's loop, so ids run on from 1 across days instead of
    // starting again.
    for (std::int64_t day = 0, session = 0; day < o.days; ++day) {
        for (int s = 0; s < o.sessionsPerDay; ++s) {
            // Starts are 1500 seconds apart from 09:00 and a session lasts 1200, which leaves 300
            // between them; the twentieth runs from 16:55 to 17:15.
            std::int64_t timein = first + day * kDay + 9 * 3600 + s * 1500;
            ++session;
            rows.sessions.push_back({{session, timein, timein + 1200, o.gamesPerSession}, 1});
            for (int g = 0; g < o.gamesPerSession; ++g) {
                // The kiosk fills the upper 32 bits and the game's id the lower, so two kiosks'
                // games with the same id get different seeds.
                std::uint64_t seed = Mix(static_cast<std::uint64_t>(kiosk) << 32 |
                                         static_cast<std::uint64_t>(++game));
                rows.games.push_back({{game, session, timein + 60 + g * 600, Count(seed, 1, 6),
                                       Count(seed, 2, 20), Count(seed, 3, 12), Count(seed, 4, 1)},
                                      1});
            }
        }
    }
}

std::string SendKiosk(ServerConnection& server, int kiosk, const SimulateOptions& o,
                      std::atomic<long long>& sessions, std::atomic<long long>& games) {
    std::string error;
    std::optional<std::int64_t> id =
        KioskId(server, KioskName(kiosk), "simulated-" + std::to_string(kiosk + 1), error);
    if (!id) return error;
    Batch rows;
    MakeRows(kiosk, o, rows);
    // Two games a session make 4000 / 3 = 1333 sessions a part, 3999 rows with their games. The
    // floor of 1 keeps the loop moving when one session alone exceeds the limit.
    std::size_t perPart = std::max<std::size_t>(1, kRowsPerStatement / (1 + o.gamesPerSession));
    for (std::size_t at = 0; at < rows.sessions.size(); at += perPart) {
        std::size_t end = std::min(rows.sessions.size(), at + perPart);
        // Holds only because MakeRows adds exactly `gamesPerSession` games for each session, in
        // the sessions' order: sessions from 1333 on own the games from 2666 on.
        std::size_t g0 = at * static_cast<std::size_t>(o.gamesPerSession);
        std::size_t g1 = end * static_cast<std::size_t>(o.gamesPerSession);
        Batch part;
        part.sessions.assign(rows.sessions.begin() + static_cast<std::ptrdiff_t>(at),
                             rows.sessions.begin() + static_cast<std::ptrdiff_t>(end));
        part.games.assign(rows.games.begin() + static_cast<std::ptrdiff_t>(g0),
                          rows.games.begin() + static_cast<std::ptrdiff_t>(g1));
        if (error = UpsertRows(server, *id, part); !error.empty()) return error;
        // Counted after the upsert succeeded, so the totals leave out a part that failed but keep
        // those sent before it.
        sessions += static_cast<long long>(part.sessions.size());
        games += static_cast<long long>(part.games.size());
    }
    return "";
}

}  // namespace

SimulateReport Simulate(const FleetConfig& config, const SimulateOptions& o) {
    SimulateReport report;
    // The time includes connecting and preparing the schema; an early return leaves `seconds` at
    // 0.
    auto started = std::chrono::steady_clock::now();
    {
        std::unique_ptr<ServerConnection> server = ServerConnection::Open(config, report.error);
        if (!server) return report;
        if (report.error = PrepareSchema(*server, true); !report.error.empty()) return report;
    }
    std::atomic<int> next{0};
    std::atomic<long long> sessions{0}, games{0};
    std::mutex errorMutex;
    auto work = [&] {
        std::string error;
        std::unique_ptr<ServerConnection> server = ServerConnection::Open(config, error);
        // The atomic increment gives each kiosk to one worker only. An error ends this worker's
        // loop while the others carry on.
        for (int kiosk = next++; server && error.empty() && kiosk < o.kiosks; kiosk = next++)
            error = SendKiosk(*server, kiosk, o, sessions, games);
        // Several workers may fail at once; the first to get the lock has its error reported.
        std::lock_guard lock(errorMutex);
        if (!error.empty() && report.error.empty()) report.error = error;
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < std::min(o.connections, o.kiosks); ++i)
        workers.emplace_back(work);
    // The workers hold references to locals of this function, so they must all have ended before
    // the totals are read and it returns.
    for (std::thread& worker : workers)
        worker.join();
    report.sessions = sessions;
    report.games = games;
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

}  // namespace orrery::fleet
