#pragma once
// File and folder services. Reads are capped so that a damaged or foreign file can never make
// the caller allocate more than it asked for; writes replace a file whole or not at all.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orrery {

struct Files {
    static bool Exists(const std::string& path);
    static bool IsFolder(const std::string& path);
    // The folder and any missing parents; on failure error says why.
    static bool CreateFolders(const std::string& path, std::string& error);
    // The whole of a regular file of at most maxBytes; none, with error set, otherwise.
    static std::optional<std::vector<std::uint8_t>> Read(const std::string& path,
                                                         std::size_t maxBytes, std::string& error);
    // Writes a new file beside path and renames it over path, so that a crash part way
    // leaves either the old file or the new one. Missing folders are created.
    static bool WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                std::string& error);
};

}  // namespace orrery
