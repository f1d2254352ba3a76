#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace orrery {

namespace {

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string ParentOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::uint8_t* data = bytes.data() + done;
        std::size_t size = bytes.size() - done;
        ssize_t n = Files::writeHook ? Files::writeHook(fd, data, size) : ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced costs only durability.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool Files::Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool Files::IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Files::CreateFolders(const std::string& path, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(path, code);
    if (IsFolder(path)) return true;
    error = "cannot create folder " + path + ": " + (code ? code.message() : "not a folder");
    return false;
}

Files::Kind Files::KindOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Kind::Missing;
    if (S_ISREG(info.st_mode)) return Kind::Regular;
    if (S_ISDIR(info.st_mode)) return Kind::Folder;
    if (S_ISFIFO(info.st_mode)) return Kind::Pipe;
    return Kind::Other;
}

std::optional<std::vector<std::uint8_t>> Files::Read(const std::string& path, std::size_t maxBytes,
                                                     std::string& error, Accept accept) {
    auto acceptable = [accept](mode_t mode) {
        return S_ISREG(mode) || (accept == kPipesToo && S_ISFIFO(mode));
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = SystemError("cannot open", path);
        return std::nullopt;
    }
    const char* wanted =
        accept == kPipesToo ? " is neither a regular file nor a pipe" : " is not a regular file";
    if (!acceptable(info.st_mode)) {
        error = path + wanted;
        return std::nullopt;
    }
    // Without waiting for a writer; the type is checked again on what was opened, in case the
    // path changed in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = SystemError("cannot open", path);
        return std::nullopt;
    }
    if (::fstat(fd, &info) != 0 || !acceptable(info.st_mode)) {
        ::close(fd);
        error = path + wanted;
        return std::nullopt;
    }
    // A pipe's writer may still be on its way: wait for its bytes, up to its end.
    if (S_ISFIFO(info.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::optional<std::vector<std::uint8_t>> bytes = ReadDescriptor(fd, path, maxBytes, error);
    ::close(fd);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> Files::ReadDescriptor(int fd, const std::string& name,
                                                               std::size_t maxBytes,
                                                               std::string& error) {
    // The size on disk is not trusted: the file is read in chunks until the cap is passed.
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SystemError("cannot read", name);
            return std::nullopt;
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = name + " is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

bool Files::WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                            std::string& error) {
    std::string folder = ParentOf(path);
    if (!CreateFolders(folder, error)) return false;
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = SystemError("cannot create a file beside", path);
        return false;
    }
    bool written = ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!written) error = SystemError("cannot write", temporary);
    if (::close(fd) != 0 && written) {
        written = false;
        error = SystemError("cannot write", temporary);
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = SystemError("cannot replace", path);
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace orrery
