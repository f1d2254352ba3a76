#pragma once
// Work split over index ranges and run on worker threads. A range of `count` indices is cut
// into chunks of a fixed size that depends only on the caller, never on the number of threads,
// and each chunk is run exactly once by some thread; a caller that keeps one result per chunk
// and combines them in chunk order gets the same answer on one thread as on many. With one
// thread (the web build, or a runner made for one) every chunk runs inline on the caller's
// thread, in order. ParallelFor returns when every chunk has run; it allocates nothing.
//
// A cycle of the simulation hands out a few short jobs in a row, so the hand-off takes no lock:
// the caller publishes a job and takes chunks itself, idle workers watch for the next job for a
// while before they sleep, and the caller waits for the last chunks without sleeping.
#include <atomic>
#include <cstddef>
#include <cstdint>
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
    // Stops the workers and starts that many threads in the same runner, so that whoever holds
    // it keeps a live one. From the calling thread, between jobs, never from inside a task.
    void Resize(int threads);

    // Calls task(chunkIndex, begin, end) for each chunk [begin, end) of [0, count). One thread
    // at a time calls it, never from inside a task.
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
        if (workers_.empty() || chunks == 1) {
            for (std::size_t i = 0; i < chunks; ++i)
                run(&task, i, count, chunk);
            return;
        }
        RunJob({run, &task, count, chunk, chunks});
    }

    // The same for a job that takes about `nanoseconds` on one thread: one too short to pay
    // for handing it out runs on the caller alone, in order.
    template <class Task>
    void ParallelFor(std::size_t count, std::size_t chunk, const Task& task, double nanoseconds) {
        if (!Pays(nanoseconds)) {
            for (std::size_t begin = 0, index = 0; begin < count; begin += chunk, ++index)
                task(index, begin, begin + chunk < count ? begin + chunk : count);
            return;
        }
        ParallelFor(count, chunk, task);
    }

    // Whether a job that takes that long on one thread gains from the workers.
    bool Pays(double nanoseconds) const {
        // A job shorter than the cheapest hand-off is judged without asking after the workers,
        // whose flags lie in their own caches.
        return !workers_.empty() && nanoseconds >= kAwakeHandOff &&
               (nanoseconds >= kAsleepHandOff || nanoseconds >= HandOffNanoseconds());
    }

    // The processor that thread (0 is the caller) keeps to, or -1 where threads are not kept.
    int processorOf(int thread) const {
        return cpus_.empty() ? -1 : cpus_[static_cast<std::size_t>(thread)];
    }

    // The machine's hardware threads, at least 1.
    static int HardwareThreads();

  private:
    using RunChunk = void (*)(const void* context, std::size_t index, std::size_t count,
                              std::size_t chunk);
    struct Job {
        RunChunk run;
        const void* context;
        std::size_t count, chunk, chunks;
    };
    // The chunks of a job are shared out in one run of neighbouring chunks per thread, so that
    // a thread works on the same bodies from job to job and finds them in its own cache; a
    // thread that has finished its run takes chunks from the others'. `next` holds the
    // generation of the job above the offset of the run's next chunk; a generation older than
    // the job's means no chunk of the run has been taken yet, a later one that the job is over.
    struct alignas(64) Run {
        std::atomic<std::uint64_t> next{0};
    };
    // What a job costs to hand out beyond its chunks, measured with `orrery_bench --compare` at
    // the sizes where one thread and all come out even: the job's line and the chunk counters
    // crossing to the workers and the results back, and a sleeper's wake when one must be woken.
    static constexpr double kAwakeHandOff = 4000, kAsleepHandOff = 100000;

    // Each worker keeps to a processor of its own, and the caller's is left free. Left to
    // itself the scheduler may wake a worker on a busy processor, where it waits behind the
    // thread that woke it, or keep two threads on one while another stands idle; with one
    // each, a job's chunks run on every processor at once. The caller is not held anywhere:
    // when it has moved to a worker's processor, that worker moves to the one it left.
    void MakeRoomForCaller();
    void Start(int threads);
    void Stop();
    // What handing a job to the workers costs the caller beyond running it: more while some
    // worker sleeps and must be woken.
    double HandOffNanoseconds() const;
    void RunJob(const Job& job);
    void Publish(const Job& job);
    // Copies the job that `ticket` names; false when a later job replaced it meanwhile.
    bool ReadJob(std::uint64_t ticket, Job& job) const;
    // Runs chunks of the job of that generation while any are left, its own run first.
    void TakeChunks(const Job& job, std::uint32_t generation, std::size_t own);
    // Takes the next chunk of that run and returns its index, or false when none is left.
    bool TakeFrom(const Job& job, std::uint32_t generation, std::size_t run, std::size_t& index);
    void WorkerLoop(std::size_t own);
    // Sleeps until a job later than that generation comes, or the runner stops.
    void Sleep(std::uint32_t seen);

    std::vector<std::thread> workers_;
    std::vector<Run> runs_;
    // The processor of each thread, the caller's first; empty when the process may run on
    // fewer processors than the runner has threads, and they are not kept.
    std::vector<int> cpus_;

    // The generation of the running job above kOpen, or kClosed while a job's fields are
    // written. A worker reads the fields between two loads of the ticket and keeps them only if
    // its generation did not change; they share its cache line, so one transfer brings all.
    static constexpr std::uint32_t kOpen = 0, kClosed = 1;
    struct alignas(64) Posted {
        std::atomic<std::uint64_t> ticket{kClosed};
        std::atomic<RunChunk> run{nullptr};
        std::atomic<const void*> context{nullptr};
        std::atomic<std::size_t> count{0}, chunk{0}, chunks{0};
    };
    Posted posted_;
    std::uint32_t generation_ = 0;  // the caller's own count of jobs

    // Sleeping workers all wait on one word, which a job rings once for all of them: a wake
    // costs a system call, and one call wakes every sleeper at once, where a wake passed on
    // from thread to thread reached the last sleeper only after some tens of microseconds.
    alignas(64) std::atomic<std::uint32_t> bell_{0};
    std::atomic<int> sleeping_{0};
    alignas(64) std::atomic<std::size_t> finished_{0};
    std::atomic<bool> stopping_{false};
};

// The runner the simulation uses: all hardware threads unless SetWorkerThreads chose another
// number. Made on first use, and the same runner for the rest of the process, since worlds
// and backends hold it.
TaskRunner& Tasks();
// Resizes the shared runner in place; threads counts the caller and is at least 1.
void SetWorkerThreads(int threads);
// Gives the shared runner all hardware threads again.
void ResetWorkerThreads();

}  // namespace orrery
