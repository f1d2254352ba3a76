/*
 * Keeps the sender's progress as seven lines of text: a header, three names, two marks and the run
 * number. A file that does not parse in full counts as none, and ResumeFrom then starts from the
 * default marks, so damage costs repeated sending rather than lost rows.
 */
#include "fleet/send_state.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orrery::fleet {

namespace {

constexpr const char* kHeader = "orrery fleet sent 1";

// Eighteen digits always fit in 64 bits, so std::stoll cannot throw here. Signs, blanks and zero
// are refused.
std::optional<std::int64_t> Mark(const std::string& text) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    std::int64_t value = std::stoll(text);
    if (value < 1) return std::nullopt;
    return value;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal may interrupt the write before anything is taken; a short write simply goes
        // round again from `done`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<SendState> ReadSendState(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::string header, databaseId, kiosk, server, sessions, games, run;
    if (!std::getline(file, header) || header != kHeader || !std::getline(file, databaseId) ||
        !std::getline(file, kiosk) || !std::getline(file, server) ||
        !std::getline(file, sessions) || !std::getline(file, games) || !std::getline(file, run)) {
        return std::nullopt;
    }
    std::optional<std::int64_t> s = Mark(sessions), g = Mark(games), r = Mark(run);
    if (!s || !g || !r || databaseId.empty()) return std::nullopt;
    return SendState{databaseId, kiosk, server, {*s, *g}, *r};
}

std::string WriteSendState(const std::string& path, const SendState& state) {
    std::ostringstream text;
    text << kHeader << '\n'
         << state.databaseId << '\n'
         << state.kiosk << '\n'
         << state.server << '\n'
         << state.from.sessions << '\n'
         << state.from.games << '\n'
         << state.run << '\n';
    std::string aside = path + ".new";
    int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write " + aside + ": " + std::strerror(errno);
    // The data must be on disk before the rename, or a power cut could leave the new name on an
    // empty or partial file.
    bool written = WriteAll(fd, text.str()) && ::fsync(fd) == 0;
    // Saved at once, because close and unlink may overwrite errno before the message is built.
    int error = errno;
    ::close(fd);
    if (!written || ::rename(aside.c_str(), path.c_str()) != 0) {
        if (written) error = errno;
        ::unlink(aside.c_str());
        return "cannot write " + path + ": " + std::strerror(error);
    }
    return "";
}

RowsFrom ResumeFrom(const std::optional<SendState>& saved, const SendState& now) {
    // Marks are ids within one database as sent to one server under one name; if any of the three
    // changed, they say nothing about what is there now.
    if (!saved || saved->databaseId != now.databaseId || saved->kiosk != now.kiosk ||
        saved->server != now.server) {
        return RowsFrom{};
    }
    return saved->from;
}

}  // namespace orrery::fleet
