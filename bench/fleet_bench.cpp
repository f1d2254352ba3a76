// What the fleet costs a kiosk: a row handed to the sender, the sender's memory once its outbox
// is full, and frames that write statistics while the server answers, is stopped, or hangs
// (SIGSTOP). The server is the one scripts/fleet-server.sh started in ORRERY_FLEET_SERVER
// (bench/fleet.sh does it); without it the frame figures are skipped.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fleet/fleet_sender.hpp"
#include "frontend/db.hpp"
#include "platform/application.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/world.hpp"
#include "scenes/scenes.hpp"

namespace {

using namespace orrery;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

std::string Line(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    std::getline(file, text);
    return text;
}

std::string ServerFolder() {
    const char* dir = std::getenv("ORRERY_FLEET_SERVER");
    return dir ? dir : "";
}

fleet::FleetConfig ServerConfig(const std::string& dir, const std::string& kiosk) {
    fleet::FleetConfig config;
    config.connection = "postgresql://kiosk@127.0.0.1:" + Line(dir + "/port") + "/orrery";
    config.kiosk = kiosk;
    config.settings = {{"password", Line(dir + "/kiosk.password")}};
    config.retrySeconds = 1;
    return config;
}

// In memory where it can be, so that the disk's flushes do not drown what the fleet costs.
std::string TempFolder() {
    std::string pattern = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                          std::string("/orrery-fleet-bench-XXXXXX");
    return ::mkdtemp(pattern.data()) ? pattern : "/tmp";
}

// Rows of play handed over with no server to take them: the outbox fills to its bound and stays
// there, and each hand-over costs the same.
void BM_HandOverWithNoServer(benchmark::State& state) {
    fleet::FleetConfig config;
    config.connection = "postgresql://kiosk@127.0.0.1:1/orrery";
    config.kiosk = "bench";
    std::string folder = TempFolder();
    fleet::FleetSender sender(config, folder + "/OVData.db.sent");
    sender.Attach("bench");
    sender.HandedOver();
    std::int64_t id = 0;
    double atBound = 0;
    for (auto _ : state) {
        ++id;
        sender.GameWritten({id, 1, 1767225600 + id, 1, 2, 3, 0});
        if (id == 10000) atBound = ResidentMegabytes();
    }
    state.counters["waiting"] = static_cast<double>(sender.Waiting());
    state.counters["dropped"] = static_cast<double>(sender.Dropped());
    state.counters["rss_mb_at_10k"] = atBound;
    state.counters["rss_mb_at_end"] = ResidentMegabytes();
}
BENCHMARK(BM_HandOverWithNoServer)->Iterations(2000000);

enum class Server { none, answering, hung };

struct FrameTimes {
    std::vector<double> all, writing;
};

// The loader's scenes run headless; every 30th frame also starts a game and adds bodies, as
// the menu and the play scene do, inside the frame's time.
FrameTimes RunFrames(Server server, int frames) {
    std::string folder = TempFolder();
    Application::UseDataDir(folder);
    HeadlessBackend backend;
    World world(backend);
    RegisterScenes(world);
    world.LoadSceneNow("loader");
    std::shared_ptr<fleet::FleetSender> sender;
    if (server != Server::none) {
        sender = std::make_shared<fleet::FleetSender>(ServerConfig(ServerFolder(), "frames"),
                                                      DB::FilePath() + ".sent");
        AttachRowSink(world, sender);
    }
    world.RunPendingStarts();
    DB* db = world.Find("Persistent")->GetComponent<DB>();
    FrameTimes times;
    for (int frame = 0; frame < frames; ++frame) {
        auto start = std::chrono::steady_clock::now();
        world.Frame();
        bool writes = frame % 30 == 0;
        if (writes) {
            DB::needsSession = frame % 300 == 0;
            if (DB::needsSession) db->StartSession();
            db->AddGame();
            db->AddObjects(1, 2, 3);
        }
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        times.all.push_back(ms);
        if (writes) times.writing.push_back(ms);
    }
    Application::UseDataDir("");
    return times;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

void Control(const char* what) {
    std::string command =
        std::string(ORRERY_SOURCE_DIR) + "/scripts/fleet-server.sh " + what + " " + ServerFolder();
    if (std::system(command.c_str()) != 0) std::abort();
}

void BM_FramesWritingStatistics(benchmark::State& state) {
    auto server = static_cast<Server>(state.range(0));
    if (server != Server::none && ServerFolder().empty()) {
        state.SkipWithError("no server: run bench/fleet.sh");
        return;
    }
    if (server == Server::hung) Control("pause");
    FrameTimes times;
    for (auto _ : state)
        times = RunFrames(server, 3000);
    if (server == Server::hung) Control("resume");
    state.counters["median_ms"] = Quantile(times.all, 0.5);
    state.counters["p99_ms"] = Quantile(times.all, 0.99);
    state.counters["max_ms"] = Quantile(times.all, 1.0);
    state.counters["writing_median_ms"] = Quantile(times.writing, 0.5);
    state.counters["writing_max_ms"] = Quantile(times.writing, 1.0);
}
BENCHMARK(BM_FramesWritingStatistics)
    ->ArgName("server_none0_answering1_hung2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
