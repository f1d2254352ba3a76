#include "platform/task_runner.hpp"

#include <memory>

namespace orrery {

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

void TaskRunner::TakeChunks(const Job& job) {
    for (std::size_t i = next_.fetch_add(1); i < job.chunks; i = next_.fetch_add(1))
        job.run(job.context, i, job.count, job.chunk);
}

void TaskRunner::RunJob(const Job& job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        next_.store(0);
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    TakeChunks(job);
    // Every worker has left the job before the caller's task object goes out of scope.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
}

void TaskRunner::WorkerLoop() {
    unsigned long seen = 0;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            job = job_;
        }
        TakeChunks(job);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) done_.notify_one();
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
