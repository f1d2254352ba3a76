#include "platform/task_runner.hpp"

#include <memory>

namespace orrery {

namespace {
void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}
}  // namespace

TaskRunner::TaskRunner(int threads) {
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this] { WorkerLoop(); });
}

TaskRunner::~TaskRunner() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

int TaskRunner::HardwareThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;  // a web build without threads runs every chunk inline
#endif
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

void TaskRunner::TakeChunks(const Job& job, std::uint32_t generation) {
    const std::uint64_t base = std::uint64_t(generation) << 32;
    std::uint64_t ticket = ticket_.load();
    for (;;) {
        if ((ticket & ~0xFFFFFFFFull) != base || (ticket & 0xFFFFFFFFull) >= job.chunks) return;
        if (!ticket_.compare_exchange_weak(ticket, ticket + 1)) continue;
        job.run(job.context, static_cast<std::size_t>(ticket & 0xFFFFFFFFull), job.count,
                job.chunk);
        if (finished_.fetch_add(1) + 1 == job.chunks) {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_all();
        }
        ticket = ticket_.load();
    }
}

void TaskRunner::RunJob(const Job& job) {
    std::uint32_t generation;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        generation = ++generation_;
        finished_.store(0);
        ticket_.store(std::uint64_t(generation) << 32);
        published_.store(generation);
    }
    wake_.notify_all();
    TakeChunks(job, generation);
    // The caller returns once every chunk has run; a worker that wakes later finds none left.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_.load() == job.chunks; });
}

void TaskRunner::WorkerLoop() {
    constexpr int kWatch = 4000;
    std::uint32_t seen = 0;
    for (;;) {
        for (int i = 0; i < kWatch && published_.load(std::memory_order_relaxed) == seen; ++i)
            Pause();
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            job = job_;
        }
        TakeChunks(job, seen);
    }
}

namespace {
std::unique_ptr<TaskRunner>& SharedRunner() {
    static std::unique_ptr<TaskRunner> runner;
    return runner;
}
}  // namespace

TaskRunner& Tasks() {
    auto& runner = SharedRunner();
    if (!runner) runner = std::make_unique<TaskRunner>(TaskRunner::HardwareThreads());
    return *runner;
}

void SetWorkerThreads(int threads) {
    auto& runner = SharedRunner();
    runner.reset();
    runner = std::make_unique<TaskRunner>(threads < 1 ? 1 : threads);
}

}  // namespace orrery
