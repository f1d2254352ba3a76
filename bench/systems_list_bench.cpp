// The Systems list's saved folder: how long a folder of 10,000 files takes to list, newest first,
// step by step as the menu does it one step a frame, and how long its longest step takes; and a
// large saved file counted a step at a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "frontend/system_catalogue.hpp"

namespace orrery {
namespace {

class Folder {
  public:
    explicit Folder(int files) {
        path_ = std::filesystem::temp_directory_path() /
                ("orrery-list-bench-" + std::to_string(files) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
        for (int i = 0; i < files; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "system_2026-01-01_00-00-00_%05d.json", i);
            std::ofstream(path_ / name)
                << "{\"planets\": [{\"title\":\"Sun\",\"mass\":1,\"x\":0}]}";
        }
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Until every name is known and the first page of twelve is read: what the list shows.
void BM_ListTenThousandFiles(benchmark::State& state) {
    Folder folder(static_cast<int>(state.range(0)));
    double longestListing = 0, longestReading = 0, steps = 0;
    for (auto _ : state) {
        SavedSystemScan scan(folder.path());
        steps = 0;
        while (!scan.done()) {
            bool listing = !scan.listed();
            auto start = std::chrono::steady_clock::now();
            scan.Step();
            double took = Milliseconds(std::chrono::steady_clock::now() - start);
            double& longest = listing ? longestListing : longestReading;
            longest = std::max(longest, took);
            ++steps;
            std::size_t read = 0;
            for (const SystemEntry& e : scan.entries())
                read += e.read ? 1 : 0;
            if (scan.listed() && read >= std::min<std::size_t>(12, scan.entries().size())) break;
        }
    }
    state.counters["longest_listing_step_ms"] = longestListing;
    state.counters["longest_reading_step_ms"] = longestReading;
    state.counters["steps"] = steps;
}
BENCHMARK(BM_ListTenThousandFiles)->Arg(10000)->Unit(benchmark::kMillisecond);

// One saved system of a million asteroids: every step's bytes and time.
void BM_CountAMillionAsteroids(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("orrery-list-bench-large-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "system_2026-01-01_00-00-00.json");
        out << "{\"planets\": [{\"title\":\"Sun\",\"mass\":1,\"x\":0}],\n\"asteroids\": [\n";
        for (int i = 0; i < 1000000; ++i)
            out << "{\"x\":5.25,\"y\":1.5,\"z\":0,\"vx\":0.125,\"vy\":2.5}"
                << (i + 1 < 1000000 ? ",\n" : "\n");
        out << "]}\n";
    }
    double longest = 0, steps = 0;
    for (auto _ : state) {
        SavedSystemScan scan(folder.string());
        steps = 0;
        while (!scan.done()) {
            auto start = std::chrono::steady_clock::now();
            scan.Step();
            longest = std::max(longest, Milliseconds(std::chrono::steady_clock::now() - start));
            ++steps;
        }
        benchmark::DoNotOptimize(scan.entries().front().detail);
    }
    std::filesystem::remove_all(folder);
    state.counters["longest_step_ms"] = longest;
    state.counters["steps"] = steps;
}
BENCHMARK(BM_CountAMillionAsteroids)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orrery
