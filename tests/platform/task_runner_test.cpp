#include "platform/task_runner.hpp"

#include "platform/build_target.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#ifdef ORRERY_LINUX
#include <sched.h>
#endif

namespace orrery {
namespace {

TEST(TaskRunner, EveryChunkRunsOnceWithItsOwnBoundsOnAnyThreadCount) {
    struct Case {
        std::size_t count, chunk;
    };
    const Case cases[] = {{0, 8}, {1, 8}, {8, 8}, {9, 8}, {1000, 64}, {4096, 1}, {100, 1000}};
    for (int threads : {1, 2, 7}) {
        TaskRunner runner(threads);
        EXPECT_EQ(runner.threadCount(), threads);
        for (const Case& c : cases) {
            std::size_t chunks = (c.count + c.chunk - 1) / c.chunk;
            std::vector<std::atomic<int>> runs(chunks);
            std::vector<std::size_t> begins(chunks), ends(chunks);
            std::vector<std::atomic<int>> visits(c.count);
            runner.ParallelFor(c.count, c.chunk,
                               [&](std::size_t index, std::size_t b, std::size_t e) {
                                   ++runs[index];
                                   begins[index] = b;
                                   ends[index] = e;
                                   for (std::size_t i = b; i < e; ++i)
                                       ++visits[i];
                               });
            for (std::size_t i = 0; i < chunks; ++i) {
                EXPECT_EQ(runs[i], 1) << threads << " threads, chunk " << i;
                EXPECT_EQ(begins[i], i * c.chunk);
                EXPECT_EQ(ends[i], std::min(c.count, (i + 1) * c.chunk));
            }
            for (std::size_t i = 0; i < c.count; ++i)
                EXPECT_EQ(visits[i], 1) << threads << " threads, index " << i;
        }
    }
}

// A job shorter than its hand-off stays on the caller, in order, whatever the runner's size;
// one long enough goes to the workers and still runs each chunk once.
TEST(TaskRunner, AShortJobRunsOnTheCallerAndALongOneOnTheWorkers) {
    TaskRunner runner(4);
    EXPECT_FALSE(runner.Pays(100)) << "a tenth of a microsecond never pays for a hand-off";
    EXPECT_TRUE(runner.Pays(1e9)) << "a second always does";
    EXPECT_FALSE(TaskRunner(1).Pays(1e9)) << "a runner without workers keeps every job";
    const auto caller = std::this_thread::get_id();
    std::vector<std::size_t> order, bounds;
    bool elsewhere = false;
    runner.ParallelFor(
        95, 10,
        [&](std::size_t index, std::size_t b, std::size_t e) {
            order.push_back(index);
            bounds.push_back(e - b);
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        },
        100.0);
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(bounds.back(), 5u);
    EXPECT_FALSE(elsewhere);
    std::vector<std::atomic<int>> runs(64);
    runner.ParallelFor(
        64, 1, [&](std::size_t index, std::size_t, std::size_t) { ++runs[index]; }, 1e9);
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], 1) << "chunk " << i;
}

TEST(TaskRunner, OneThreadRunsTheChunksInOrderOnTheCallersThread) {
    TaskRunner runner(1);
    std::vector<std::size_t> order;
    const auto caller = std::this_thread::get_id();
    bool elsewhere = false;
    runner.ParallelFor(50, 10, [&](std::size_t index, std::size_t, std::size_t) {
        order.push_back(index);
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
    });
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(elsewhere);
}

TEST(TaskRunner, ManyRunsInARowEachWaitForAllTheirChunks) {
    TaskRunner runner(4);
    std::vector<int> sums(64);
    for (int round = 0; round < 500; ++round) {
        runner.ParallelFor(sums.size(), 4, [&](std::size_t, std::size_t b, std::size_t e) {
            for (std::size_t i = b; i < e; ++i)
                sums[i] += 1;
        });
    }
    for (int sum : sums)
        EXPECT_EQ(sum, 500);
}

// Jobs of every size from none to a few per thread, back to back, so that workers late for one
// job meet the next: each chunk of each job still runs exactly once.
TEST(TaskRunner, JobsOfChangingSizeBackToBackRunEachChunkOnce) {
    TaskRunner runner(7);
    std::vector<std::atomic<int>> runs(40);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t count = static_cast<std::size_t>(round % 41), chunk = 1 + round % 3;
        const std::size_t chunks = (count + chunk - 1) / chunk;
        for (auto& r : runs)
            r = 0;
        runner.ParallelFor(count, chunk,
                           [&](std::size_t index, std::size_t, std::size_t) { ++runs[index]; });
        for (std::size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i], i < chunks ? 1 : 0) << "round " << round << ", chunk " << i;
    }
}

// A runner resized between jobs, up and down and to its own size, runs every chunk of the jobs
// after it exactly once, with the new number of threads.
TEST(TaskRunner, AResizedRunnerRunsEveryChunkOnceAtItsNewSize) {
    TaskRunner runner(3);
    for (int threads : {7, 1, 4, 4, 2, 0, 7}) {
        runner.Resize(threads);
        ASSERT_EQ(runner.threadCount(), std::max(threads, 1));
        std::vector<std::atomic<int>> runs(97);
        for (int round = 0; round < 200; ++round) {
            for (auto& r : runs)
                r = 0;
            runner.ParallelFor(runs.size(), 1 + round % 5,
                               [&](std::size_t, std::size_t b, std::size_t e) {
                                   for (std::size_t i = b; i < e; ++i)
                                       ++runs[i];
                               });
            for (std::size_t i = 0; i < runs.size(); ++i)
                ASSERT_EQ(runs[i], 1) << threads << " threads, round " << round << ", index " << i;
        }
    }
}

// Handing a job to sleeping workers costs their wakes: a job of some tens of microseconds is
// worth it while they watch for work, not once they sleep; a long one always is, and a short
// one never.
TEST(TaskRunner, WhetherAJobPaysFollowsWhetherTheWorkersSleep) {
    TaskRunner runner(5);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Many short chunks keep every worker busy to the job's end; a busy machine may take a few
    // tries before the workers are seen watching.
    std::atomic<std::uint64_t> sink{0};
    bool watching = false;
    while (!watching && std::chrono::steady_clock::now() < deadline) {
        runner.ParallelFor(20000, 1, [&](std::size_t i, std::size_t, std::size_t) {
            sink.fetch_add(i, std::memory_order_relaxed);
        });
        watching = runner.Pays(50000);
    }
    EXPECT_TRUE(watching) << "workers just done with a job watch for the next";
    while (runner.Pays(50000) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(runner.Pays(50000)) << "workers idle for long sleep, and waking them costs more";
    EXPECT_TRUE(runner.Pays(1e7)) << "ten milliseconds of work pay for any wake";
    EXPECT_FALSE(runner.Pays(1000)) << "a microsecond never pays";
}

// A chunk that takes long holds up its thread: the others take the rest of its share, and the
// call still returns only after the slow chunk is done.
TEST(TaskRunner, OtherThreadsTakeTheShareOfAThreadHeldUpAndTheCallWaitsForIt) {
    TaskRunner runner(4);
    const std::size_t chunks = 64;
    std::vector<std::atomic<int>> runs(chunks);
    std::vector<std::thread::id> ranOn(chunks);
    std::atomic<bool> slowDone{false};
    runner.ParallelFor(chunks, 1, [&](std::size_t index, std::size_t, std::size_t) {
        ranOn[index] = std::this_thread::get_id();
        if (index == 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            slowDone = true;
        }
        ++runs[index];
    });
    EXPECT_TRUE(slowDone);
    for (std::size_t i = 0; i < chunks; ++i)
        EXPECT_EQ(runs[i], 1) << "chunk " << i;
    // The slow chunk's neighbours in its share were run by other threads meanwhile.
    std::size_t elsewhere = 0;
    for (std::size_t i = 21; i < 32; ++i)
        elsewhere += ranOn[i] != ranOn[20];
    EXPECT_GT(elsewhere, 0u);
}

// Workers that found no work for a while sleep; the next job wakes them, and a job finds every
// chunk run even if they have not woken yet.
TEST(TaskRunner, JobsAfterIdlePausesRunEveryChunk) {
    TaskRunner runner(5);
    std::vector<int> sums(100);
    for (int round = 0; round < 5; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        runner.ParallelFor(sums.size(), 3, [&](std::size_t, std::size_t b, std::size_t e) {
            for (std::size_t i = b; i < e; ++i)
                sums[i] += 1;
        });
    }
    for (int sum : sums)
        EXPECT_EQ(sum, 5);
}

// The wake reaches every sleeping worker: after idle pauses, each thread takes part again. The
// rounds go on until it has, so that a busy machine only makes the test slower.
TEST(TaskRunner, EverySleepingWorkerIsWokenForAJobAfterIdle) {
    const int threads = 5;
    TaskRunner runner(threads);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int sleeper = 1; sleeper < threads; ++sleeper) {
        std::set<std::thread::id> ran;
        while (static_cast<int>(ran.size()) < threads &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            std::mutex lock;
            runner.ParallelFor(threads * 8, 1, [&](std::size_t, std::size_t, std::size_t) {
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                std::lock_guard<std::mutex> hold(lock);
                ran.insert(std::this_thread::get_id());
            });
        }
        ASSERT_EQ(static_cast<int>(ran.size()), threads);
    }
}

#ifdef ORRERY_LINUX
// Workers keep to processors of their own, and when the caller runs on a worker's processor
// that worker moves to the one the caller left.
TEST(TaskRunner, WorkersKeepToTheirOwnProcessorsAndLeaveTheCallersFree) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    if (CPU_COUNT(&before) < 3) GTEST_SKIP() << "fewer than 3 processors";
    {
        TaskRunner runner(3);
        const int taken = runner.processorOf(1);
        ASSERT_GE(taken, 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(taken, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        runner.ParallelFor(30, 1, [](std::size_t, std::size_t, std::size_t) {});
        ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
        EXPECT_EQ(runner.processorOf(0), taken);
        const std::set<int> kept{runner.processorOf(0), runner.processorOf(1),
                                 runner.processorOf(2)};
        EXPECT_EQ(kept.size(), 3u);
    }
    // More threads than processors to keep them to: none is kept, and jobs still run.
    TaskRunner crowded(CPU_COUNT(&before) + 1);
    EXPECT_EQ(crowded.processorOf(1), -1);
    std::atomic<int> runs{0};
    crowded.ParallelFor(100, 1, [&](std::size_t, std::size_t, std::size_t) { ++runs; });
    EXPECT_EQ(runs, 100);
}
#endif

}  // namespace
}  // namespace orrery
