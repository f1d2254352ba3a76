#pragma once
// File and folder services. Reads are capped so that a damaged or foreign file can never make
// the caller allocate more than it asked for; writes replace a file whole or not at all.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orrery {

struct Files {
    static bool Exists(const std::string& path);
    static bool IsFolder(const std::string& path);
    // The folder and any missing parents; on failure error says why.
    static bool CreateFolders(const std::string& path, std::string& error);
    enum class Kind { Missing, Regular, Folder, Pipe, Other };
    // What is at path, links followed, found without opening it.
    static Kind KindOf(const std::string& path);
    // Pipes are for files a person names, such as scripts; the game's own files are regular.
    enum Accept { kRegularOnly, kPipesToo };
    // The whole of a regular file of at most maxBytes; none, with error set, otherwise. A
    // device, a socket or a folder is refused before it is opened, and a named pipe too unless
    // accepted: nothing here waits on a pipe with no writer or reads an endless device.
    static std::optional<std::vector<std::uint8_t>> Read(const std::string& path,
                                                         std::size_t maxBytes, std::string& error,
                                                         Accept accept = kRegularOnly);
    // The same as text, read straight into the string.
    static std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes,
                                               std::string& error, Accept accept = kRegularOnly);
    // A descriptor open to read path piece by piece, under the checks of Read, or -1 with error
    // set; sizeOnDisk is a regular file's size, 0 for a pipe. The caller closes it.
    static int OpenToRead(const std::string& path, Accept accept, std::string& error,
                          std::size_t& sizeOnDisk);
    // At most maxBytes from an open descriptor until its end, as text; name is for messages.
    static std::optional<std::string> ReadDescriptorText(int fd, const std::string& name,
                                                         std::size_t maxBytes, std::string& error);
    // Writes a new file beside path and renames it over path, so that a crash part way
    // leaves either the old file or the new one. Missing folders are created.
    static bool WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                std::string& error);

    // Every write to a file goes through this when it is set: tests put a failing write here
    // to stand for a full disk. It returns what write(2) returns, with errno set.
    using WriteFunction = std::function<long(int fd, const void* data, std::size_t size)>;
    static inline WriteFunction writeHook;
};

}  // namespace orrery
