#include "platform/task_runner.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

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

}  // namespace
}  // namespace orrery
