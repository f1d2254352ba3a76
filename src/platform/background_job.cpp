/*
 * Runs one piece of work at a time on a worker thread, or inside Start where there is none.
 * pending_, guarded by mutex_, is set by Start and cleared by Loop; Start, Wait and the worker all
 * sleep on the same condition variable, so a change wakes them all.
 */
#include "platform/background_job.hpp"

#include "platform/build_target.hpp"

namespace orrery {

BackgroundJob::BackgroundJob() {
    // A page's threads come from a pool the task runner already fills; a thread more could wait
    // for one, on the page's only thread.
    if constexpr (!kWebBuild) thread_ = std::thread([this] { Loop(); });
}

BackgroundJob::~BackgroundJob() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundJob::Start(std::function<void()> work) {
    if (!thread_.joinable()) {
        work();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    work_ = std::move(work);
    pending_ = true;
    lock.unlock();
    changed_.notify_all();
}

void BackgroundJob::Wait() {
    if (!thread_.joinable()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
}

bool BackgroundJob::Busy() {
    if (!thread_.joinable()) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
}

void BackgroundJob::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        // Work already handed over still runs before the thread ends.
        if (stopping_ && !pending_) return;
        std::function<void()> work = std::move(work_);
        // Unlocked while working, so that Busy can answer at once; pending_ stays true until the
        // work has returned.
        lock.unlock();
        work();
        lock.lock();
        pending_ = false;
        changed_.notify_all();
    }
}

}  // namespace orrery
