#include "fuzz_promise.hpp"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace orrery::fuzz {

bool AsksForManyFrames(const std::string& text, double most) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return false;
    double frames = 0, latestFrame = 0, cycles = 1;
    // Walked with a stack of its own: a deeply nested input must not overflow this one.
    std::vector<const nlohmann::json*> pending = {&json};
    while (!pending.empty()) {
        const nlohmann::json* value = pending.back();
        pending.pop_back();
        if (value->is_array()) {
            for (const auto& element : *value)
                pending.push_back(&element);
            continue;
        }
        if (!value->is_object()) continue;
        for (const auto& [key, element] : value->items()) {
            if (element.is_number()) {
                double n = element.get<double>();
                if (key == "frames") frames += n;
                if (key == "frame") latestFrame = std::max(latestFrame, n);
                if (key == "cyclesPerDraw") cycles = std::max(cycles, n);
            }
            pending.push_back(&element);
        }
    }
    return std::max(frames, latestFrame) * cycles > most;
}

std::string ScratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/orrery-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    // Removed when the fuzzer ends; after a crash it stays for a look.
    static const bool cleaned = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(folder, ignored);
               }) == 0;
    }();
    (void)cleaned;
    return folder;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) std::abort();
}

}  // namespace orrery::fuzz
