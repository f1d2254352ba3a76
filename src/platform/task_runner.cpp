#include "platform/task_runner.hpp"

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/build_target.hpp"

#ifdef ORRERY_LINUX
#include <pthread.h>
#include <sched.h>
#endif

namespace orrery {

namespace {

// How long an idle worker watches for the next job before it sleeps. The jobs of one cycle
// follow each other within a few microseconds, and the cycles of a frame follow at once; past
// that, a spinning worker only takes a core from the GL driver's threads drawing the frame.
// Measured against 500, 100 and 20 microseconds: the cycle on every thread is as fast at 50,
// and the windowed game spends a sixth less processor time a frame.
constexpr auto kWatch = std::chrono::microseconds(50);
// Pauses between looks at the clock while watching.
constexpr int kPausesPerLook = 64;

constexpr std::uint64_t kIndexBits = 0xFFFFFFFFull;

void Pause() {
#ifdef ORRERY_X86
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

std::uint32_t GenerationOf(std::uint64_t ticket) {
    return static_cast<std::uint32_t>(ticket >> 32);
}

// The processors the process may run on, in order; empty where threads cannot be kept to one.
std::vector<int> AllowedProcessors() {
    std::vector<int> cpus;
#ifdef ORRERY_LINUX
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    }
#endif
    return cpus;
}

void KeepTo(std::thread& thread, int cpu) {
#ifdef ORRERY_LINUX
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pthread_setaffinity_np(thread.native_handle(), sizeof one, &one);
#else
    (void)thread;
    (void)cpu;
#endif
}

int CurrentProcessor() {
#ifdef ORRERY_LINUX
    return sched_getcpu();
#else
    return -1;
#endif
}

}  // namespace

TaskRunner::TaskRunner(int threads) {
    Start(threads);
}

void TaskRunner::Start(int threads) {
    runs_ = std::vector<Run>(static_cast<std::size_t>(threads < 1 ? 1 : threads));
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this, i] { WorkerLoop(static_cast<std::size_t>(i)); });
    cpus_ = AllowedProcessors();
    if (cpus_.size() < runs_.size()) {
        cpus_.clear();
        return;
    }
    cpus_.resize(runs_.size());
    for (std::size_t i = 1; i < cpus_.size(); ++i)
        KeepTo(workers_[i - 1], cpus_[i]);
}

double TaskRunner::HandOffNanoseconds() const {
    if (workers_.empty()) return 0;
    // A few workers asleep cost the job little: the others start its chunks at once.
    const auto asleep = static_cast<std::size_t>(sleeping_.load(std::memory_order_relaxed));
    return 2 * asleep > workers_.size() ? kAsleepHandOff : kAwakeHandOff;
}

void TaskRunner::MakeRoomForCaller() {
    if (cpus_.empty()) return;
    const int cpu = CurrentProcessor();
    if (cpu == cpus_[0]) return;
    for (std::size_t i = 1; i < cpus_.size(); ++i) {
        if (cpus_[i] != cpu) continue;
        std::swap(cpus_[0], cpus_[i]);
        KeepTo(workers_[i - 1], cpus_[i]);
        return;
    }
}

TaskRunner::~TaskRunner() {
    Stop();
}

void TaskRunner::Stop() {
    stopping_.store(true);
    bell_.fetch_add(1);
    bell_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
}

void TaskRunner::Resize(int threads) {
    if (threads < 1) threads = 1;
    if (threads == threadCount()) return;
    Stop();
    // Every word the old workers shared goes back to how a new runner starts.
    posted_.ticket.store(kClosed);
    posted_.run.store(nullptr);
    posted_.context.store(nullptr);
    posted_.count.store(0);
    posted_.chunk.store(0);
    posted_.chunks.store(0);
    generation_ = 0;
    finished_.store(0);
    stopping_.store(false);
    Start(threads);
}

int TaskRunner::HardwareThreads() {
    if constexpr (kSingleThreadBuild) return 1;  // every chunk runs inline
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

void TaskRunner::Publish(const Job& job) {
    const std::uint64_t base = std::uint64_t(++generation_) << 32;
    // Closed first: a worker that reads any field of this job sees the generation change, as
    // each field is released after the close.
    posted_.ticket.store(base | kClosed, std::memory_order_relaxed);
    posted_.run.store(job.run, std::memory_order_release);
    posted_.context.store(job.context, std::memory_order_release);
    posted_.count.store(job.count, std::memory_order_release);
    posted_.chunk.store(job.chunk, std::memory_order_release);
    posted_.chunks.store(job.chunks, std::memory_order_release);
    finished_.store(0, std::memory_order_relaxed);
    posted_.ticket.store(base | kOpen);
    // Sequentially consistent with a sleeper's count and its look at the ticket: either it sees
    // the job, or it is counted here and the bell wakes it.
    if (sleeping_.load() > 0) {
        bell_.fetch_add(1);
        bell_.notify_all();
    }
}

bool TaskRunner::ReadJob(std::uint64_t ticket, Job& job) const {
    job.run = posted_.run.load(std::memory_order_acquire);
    job.context = posted_.context.load(std::memory_order_acquire);
    job.count = posted_.count.load(std::memory_order_acquire);
    job.chunk = posted_.chunk.load(std::memory_order_acquire);
    job.chunks = posted_.chunks.load(std::memory_order_acquire);
    return GenerationOf(posted_.ticket.load(std::memory_order_relaxed)) == GenerationOf(ticket);
}

bool TaskRunner::TakeFrom(const Job& job, std::uint32_t generation, std::size_t run,
                          std::size_t& index) {
    const std::size_t threads = runs_.size();
    const std::size_t begin = run * job.chunks / threads;
    const std::size_t size = (run + 1) * job.chunks / threads - begin;
    std::atomic<std::uint64_t>& next = runs_[run].next;
    std::uint64_t seen = next.load(std::memory_order_relaxed);
    for (;;) {
        const auto age = static_cast<std::int32_t>(generation - GenerationOf(seen));
        if (age < 0) return false;  // a later job has begun: this one is over
        const std::size_t offset = age == 0 ? static_cast<std::size_t>(seen & kIndexBits) : 0;
        if (offset >= size) return false;
        const std::uint64_t taken = (std::uint64_t(generation) << 32) | (offset + 1);
        if (next.compare_exchange_weak(seen, taken, std::memory_order_acq_rel,
                                       std::memory_order_relaxed)) {
            index = begin + offset;
            return true;
        }
    }
}

void TaskRunner::TakeChunks(const Job& job, std::uint32_t generation, std::size_t own) {
    std::size_t index = 0, done = 0;
    while (TakeFrom(job, generation, own, index)) {
        job.run(job.context, index, job.count, job.chunk);
        ++done;
    }
    if (done > 0) finished_.fetch_add(done, std::memory_order_release);
    const std::size_t threads = runs_.size();
    // The other runs' counters lie in other threads' caches: asked for all at once, they come
    // in the time of one.
    for (std::size_t k = 1; k < threads; ++k)
        __builtin_prefetch(&runs_[(own + k) % threads].next);
    for (std::size_t k = 1; k < threads; ++k) {
        const std::size_t other = (own + k) % threads;
        while (TakeFrom(job, generation, other, index)) {
            job.run(job.context, index, job.count, job.chunk);
            finished_.fetch_add(1, std::memory_order_release);
        }
    }
}

void TaskRunner::RunJob(const Job& job) {
    MakeRoomForCaller();
    Publish(job);
    TakeChunks(job, generation_, 0);
    // The last chunks are running on other threads and end soon; sleeping here would cost more
    // than they take.
    for (int spins = 0; finished_.load(std::memory_order_acquire) != job.chunks; ++spins) {
        if (spins < (1 << 16)) {
            Pause();
        } else {
            std::this_thread::yield();  // a worker was preempted: give it the core
        }
    }
}

void TaskRunner::Sleep(std::uint32_t seen) {
    const std::uint32_t rung = bell_.load();
    sleeping_.fetch_add(1);
    if (!stopping_.load() && GenerationOf(posted_.ticket.load()) == seen) bell_.wait(rung);
    sleeping_.fetch_sub(1);
}

void TaskRunner::WorkerLoop(std::size_t own) {
    using Clock = std::chrono::steady_clock;
    std::uint32_t seen = 0;
    for (;;) {
        std::uint64_t ticket = 0;
        auto since = Clock::now();
        for (int pauses = 1;; ++pauses) {
            if (stopping_.load(std::memory_order_relaxed)) return;
            ticket = posted_.ticket.load();
            if (GenerationOf(ticket) != seen && (ticket & kIndexBits) == kOpen) break;
            Pause();
            if (pauses % kPausesPerLook == 0 && Clock::now() - since > kWatch) {
                Sleep(seen);
                since = Clock::now();
            }
        }
        Job job;
        if (!ReadJob(ticket, job)) continue;
        seen = GenerationOf(ticket);
        TakeChunks(job, seen, own);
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

void ResetWorkerThreads() {
    if (SharedRunner()) SetWorkerThreads(TaskRunner::HardwareThreads());
}

void SetWorkerThreads(int threads) {
    auto& runner = SharedRunner();
    if (runner) {
        runner->Resize(threads);
    } else {
        runner = std::make_unique<TaskRunner>(threads < 1 ? 1 : threads);
    }
}

}  // namespace orrery
