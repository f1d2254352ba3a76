#include "app/lab/fleet_command.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/lab/json_reader.hpp"
#include "app/lab/play_command.hpp"
#include "fleet/fleet_reader.hpp"
#include "fleet/fleet_schema.hpp"
#include "fleet/fleet_sender.hpp"
#include "fleet/fleet_simulator.hpp"
#include "fleet/server_connection.hpp"
#include "frontend/db.hpp"

namespace orrery::lab {

namespace {

// How long the lab waits for the sender's thread to close its connection once told to end.
constexpr double kStopSeconds = 5;

constexpr const char* kUsage =
    "usage: orrery-lab fleet init URL | orrery-lab fleet simulate --kiosks N --days D "
    "[--connections N] URL";

bool ParseCount(const std::string& text, int low, int high, int& out) {
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), out);
    return status == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

int Init(const std::string& address, std::ostream& out, std::ostream& err) {
    std::string error;
    fleet::FleetConfig config = fleet::DirectConfig(address);
    std::unique_ptr<fleet::ServerConnection> server = fleet::ServerConnection::Open(config, error);
    if (server) error = fleet::PrepareSchema(*server, true);
    if (!error.empty()) {
        err << "orrery-lab fleet: " << OneLine(error) << '\n';
        return 2;
    }
    out << "fleet: the tables kiosk, session and game are ready at " << server->target() << '\n';
    return 0;
}

int SimulateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    fleet::SimulateOptions options;
    std::string address;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool hasValue = i + 1 < args.size();
        int* target = arg == "--kiosks"        ? &options.kiosks
                      : arg == "--days"        ? &options.days
                      : arg == "--connections" ? &options.connections
                                               : nullptr;
        if (target && hasValue && ParseCount(args[i + 1], 1, 100000, *target)) {
            ++i;
        } else if (!target && address.empty() && arg.rfind("--", 0) != 0) {
            address = arg;
        } else {
            err << "orrery-lab fleet: unexpected " << Quote(arg) << "; " << kUsage << '\n';
            return 2;
        }
    }
    if (address.empty()) {
        err << "orrery-lab fleet: simulate needs the server's URL; " << kUsage << '\n';
        return 2;
    }
    fleet::SimulateReport report = fleet::Simulate(fleet::DirectConfig(address), options);
    if (!report.error.empty()) {
        err << "orrery-lab fleet: " << OneLine(report.error) << '\n';
        return 2;
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "fleet simulate: %d kiosks, %d days: %lld sessions and %lld games in %.2f s "
                  "(%.0f rows/s)\n",
                  options.kiosks, options.days, report.sessions, report.games, report.seconds,
                  static_cast<double>(report.sessions + report.games) / report.seconds);
    out << line;
    return 0;
}

}  // namespace

int FleetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "init") return Init(args[1], out, err);
    if (!args.empty() && args[0] == "simulate") return SimulateCommand(args, out, err);
    err << "orrery-lab fleet: " << kUsage << '\n';
    return 2;
}

int PlayWithFleet(const std::string& script, const std::string& fleetFile, double waitSeconds,
                  std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<fleet::FleetConfig> config = fleet::ReadFleetConfig(fleetFile, error);
    if (!config) {
        err << "orrery-lab play: " << OneLine(error) << '\n';
        return 2;
    }
    auto sender = std::make_shared<fleet::FleetSender>(*config, DB::FilePath() + ".sent");
    int status = PlayCommand(script, out, err, sender);
    bool sent = sender->WaitSent(waitSeconds);
    for (const fleet::FleetSender::Message& message : sender->TakeMessages()) {
        if (message.warning) err << "orrery-lab play: " << OneLine(message.text) << '\n';
    }
    if (!sent) {
        err << "orrery-lab play: fleet: " << sender->Waiting()
            << " rows not sent yet; the next run sends them\n";
    }
    // A server that hangs keeps the thread: the lab ends without tearing down what it uses.
    if (!sender->Stop(kStopSeconds)) {
        out.flush();
        err.flush();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

bool IsServerAddress(const std::string& db) {
    return fleet::IsServerAddress(db);
}

ServerRead ReadServerKiosks(const std::string& address, std::optional<std::int64_t> from,
                            std::optional<std::int64_t> before) {
    fleet::FleetRead read = fleet::ReadFleet(fleet::DirectConfig(address), from, before);
    ServerRead result;
    result.error = read.error;
    for (const fleet::KioskSums& k : read.kiosks) {
        result.kiosks.push_back({k.name, k.sessions, k.games, k.stars, k.objects, k.comets,
                                 k.blackHoles, k.lastGame, k.error});
    }
    return result;
}

}  // namespace orrery::lab
