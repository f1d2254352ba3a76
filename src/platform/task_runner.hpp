#pragma once
// Work split over index ranges and run on worker threads. A range of `count` indices is cut
// into chunks of a fixed size that depends only on the caller, never on the number of threads,
// and each chunk is run exactly once by some thread; a caller that keeps one result per chunk
// and combines them in chunk order gets the same answer on one thread as on many. With one
// thread (the web build, or a runner made for one) every chunk runs inline on the caller's
// thread, in order. ParallelFor returns when every chunk has run; it allocates nothing.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace orrery {

class TaskRunner {
  public:
    // threads counts the caller: 1 runs everything inline.
    explicit TaskRunner(int threads);
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;
    ~TaskRunner();

    int threadCount() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls task(chunkIndex, begin, end) for each chunk [begin, end) of [0, count).
    template <class Task>
    void ParallelFor(std::size_t count, std::size_t chunk, const Task& task) {
        if (count == 0) return;
        std::size_t chunks = (count + chunk - 1) / chunk;
        auto run = [](const void* context, std::size_t index, std::size_t count,
                      std::size_t chunk) {
            std::size_t begin = index * chunk;
            std::size_t end = begin + chunk < count ? begin + chunk : count;
            (*static_cast<const Task*>(context))(index, begin, end);
        };
        Job job{run, &task, count, chunk, chunks};
        if (workers_.empty() || chunks == 1) {
            for (std::size_t i = 0; i < chunks; ++i)
                run(&task, i, count, chunk);
            return;
        }
        RunJob(job);
    }

    // The machine's hardware threads, at least 1.
    static int HardwareThreads();

  private:
    struct Job {
        void (*run)(const void* context, std::size_t index, std::size_t count, std::size_t chunk);
        const void* context;
        std::size_t count, chunk, chunks;
    };

    void RunJob(const Job& job);
    void WorkerLoop();
    // Runs chunks of the job of that generation while any are left.
    void TakeChunks(const Job& job, std::uint32_t generation);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    Job job_{};
    std::uint32_t generation_ = 0;
    bool stopping_ = false;
    // The generation of the running job above the index of its next chunk, so that a worker
    // that wakes late can never take a chunk of a later job.
    std::atomic<std::uint64_t> ticket_{0};
    std::atomic<std::size_t> finished_{0};
    // The latest generation, readable without the lock: workers watch it for a moment before
    // they sleep, as the next job of a frame usually follows at once.
    std::atomic<std::uint32_t> published_{0};
};

// The runner the simulation uses: all hardware threads unless SetWorkerThreads chose another
// number. Made on first use.
TaskRunner& Tasks();
// Replaces the shared runner; threads counts the caller and is at least 1.
void SetWorkerThreads(int threads);

}  // namespace orrery
