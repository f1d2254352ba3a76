#include "app/lab/scratch_cleanup.hpp"

#include <csignal>
#include <cstring>

#include "platform/build_target.hpp"

#ifdef ORRERY_LINUX
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orrery::lab {

#ifdef ORRERY_LINUX
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
char watched[4096];
struct sigaction previous[3];

// Removes `name` under the folder `parent`, and everything in it; deep trees stop at a depth
// no scratch folder reaches.
void RemoveTree(int parent, const char* name, int depth) {
    int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ::unlinkat(parent, name, 0);
        return;
    }
    alignas(8) char buffer[4096];
    // Entries removed while the folder is read may hide others, so it is read until empty.
    for (bool removed = true; removed && depth < 16;) {
        removed = false;
        ::lseek(fd, 0, SEEK_SET);
        for (long n; (n = ::getdents64(fd, buffer, sizeof buffer)) > 0;) {
            for (long at = 0; at < n;) {
                auto* entry = reinterpret_cast<dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* child = entry->d_name;
                if (!std::strcmp(child, ".") || !std::strcmp(child, "..")) continue;
                if (entry->d_type == DT_DIR)
                    RemoveTree(fd, child, depth + 1);
                else
                    ::unlinkat(fd, child, 0);
                removed = true;
            }
        }
    }
    ::close(fd);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

void OnSignal(int signal) {
    if (watched[0] != '\0') RemoveTree(AT_FDCWD, watched, 0);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

}  // namespace

void RemoveOnSignal(const std::string& folder) {
    if (folder.empty() || folder.size() >= sizeof watched) return;
    std::memcpy(watched, folder.c_str(), folder.size() + 1);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        sigaddset(&action.sa_mask, s);
    // A signal the caller ignores (nohup's SIGHUP) stays ignored.
    for (int i = 0; i < 3; ++i) {
        ::sigaction(kSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
    }
}

void ForgetOnSignal() {
    if (watched[0] == '\0') return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
    watched[0] = '\0';
}
#else
// Elsewhere (the lab under node) the host ends the program and keeps its own files.
void RemoveOnSignal(const std::string&) {}
void ForgetOnSignal() {}
#endif

}  // namespace orrery::lab
