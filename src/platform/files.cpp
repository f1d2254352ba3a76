#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

// The descriptor of a file to read whole, or -1 with error set; sizeHint is its size on disk
// when it is a regular file.
int OpenToRead(const std::string& path, Files::Accept accept, std::string& error,
               std::size_t& sizeHint) {
    auto acceptable = [accept](mode_t mode) {
        return S_ISREG(mode) || (accept == Files::kPipesToo && S_ISFIFO(mode));
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = SystemError("cannot open", path);
        return -1;
    }
    const char* wanted = accept == Files::kPipesToo ? " is neither a regular file nor a pipe"
                                                    : " is not a regular file";
    if (!acceptable(info.st_mode)) {
        error = path + wanted;
        return -1;
    }
    // Without waiting for a writer; the type is checked again on what was opened, in case the
    // path changed in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = SystemError("cannot open", path);
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !acceptable(info.st_mode)) {
        ::close(fd);
        error = path + wanted;
        return -1;
    }
    // A pipe's writer may still be on its way: wait for its bytes, up to its end.
    if (S_ISFIFO(info.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    sizeHint = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
    return fd;
}

// The size on disk is not trusted: the file is read until its end and refused once past the
// cap. The size only spares growing the buffer, so that a big file takes its own size once.
template <class Buffer>
std::optional<Buffer> ReadUpTo(int fd, const std::string& name, std::size_t maxBytes,
                               std::size_t sizeHint, std::string& error) {
    constexpr std::size_t kChunk = 4096;
    Buffer bytes;
    // One byte more, so that the read that finds the end needs no room of its own.
    bytes.reserve(std::min(sizeHint, maxBytes) + 1);
    for (;;) {
        std::size_t size = bytes.size();
        std::size_t room = bytes.capacity() > size ? bytes.capacity() - size : kChunk;
        room = std::min(room, maxBytes + 1 - size);
        bytes.resize(size + room);
        ssize_t n = ::read(fd, bytes.data() + size, room);
        bytes.resize(size + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SystemError("cannot read", name);
            return std::nullopt;
        }
        if (n == 0) return bytes;
        if (bytes.size() > maxBytes) {
            error = name + " is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
    }
}

template <class Buffer>
std::optional<Buffer> ReadFile(const std::string& path, std::size_t maxBytes, std::string& error,
                               Files::Accept accept) {
    std::size_t sizeHint = 0;
    int fd = OpenToRead(path, accept, error, sizeHint);
    if (fd < 0) return std::nullopt;
    std::optional<Buffer> bytes = ReadUpTo<Buffer>(fd, path, maxBytes, sizeHint, error);
    ::close(fd);
    return bytes;
}

}  // namespace

int Files::OpenToRead(const std::string& path, Accept accept, std::string& error,
                      std::size_t& sizeOnDisk) {
    sizeOnDisk = 0;
    return orrery::OpenToRead(path, accept, error, sizeOnDisk);
}

std::optional<std::vector<std::uint8_t>> Files::Read(const std::string& path, std::size_t maxBytes,
                                                     std::string& error, Accept accept) {
    return ReadFile<std::vector<std::uint8_t>>(path, maxBytes, error, accept);
}

std::optional<std::string> Files::ReadText(const std::string& path, std::size_t maxBytes,
                                           std::string& error, Accept accept) {
    return ReadFile<std::string>(path, maxBytes, error, accept);
}

std::optional<std::string> Files::ReadDescriptorText(int fd, const std::string& name,
                                                     std::size_t maxBytes, std::string& error) {
    return ReadUpTo<std::string>(fd, name, maxBytes, 0, error);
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
