#include "simulation/asteroid_list.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/headless/headless_backend.hpp"
#include "platform/world.hpp"

namespace orrery {
namespace {

Asteroid Numbered(float n) {
    Asteroid a;
    a.x = n, a.y = -n, a.z = n / 2;
    a.cx = 1, a.cy = 2;
    a.vx = 3 * n, a.vy = 4;
    a.dx = 5, a.dy = 6;
    return a;
}

// The list against a plain vector of records under a long run of appends, removals anywhere,
// writes and tidying: the order, the values and the index of every lane agree at every step.
TEST(AsteroidList, KeepsListOrderThroughRemovalsAppendsAndTidying) {
    AsteroidList list;
    std::vector<float> model;
    std::mt19937 dice(11);
    float next = 0;
    for (int step = 0; step < 3000; ++step) {
        unsigned roll = dice() % 10;
        if (roll < 5 || model.empty()) {
            list.push_back(Numbered(next));
            model.push_back(next++);
        } else if (roll < 8) {
            std::size_t at = dice() % model.size();
            list.erase(at);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (roll < 9) {
            std::size_t at = dice() % model.size();
            Asteroid a = list[at];
            a.vx = -1;
            list.Write(at, a);
            if (model[at] >= 0) model[at] = -model[at] - 1;  // marks a written record
        } else {
            list.Tidy();
        }
        ASSERT_EQ(list.size(), model.size()) << step;
        if (step % 50 != 0) continue;
        std::size_t i = 0;
        for (const Asteroid& a : list) {
            float n = model[i] < 0 ? -model[i] - 1 : model[i];
            ASSERT_EQ(a.x, n) << step << " at " << i;
            EXPECT_EQ(a.vx, model[i] < 0 ? -1 : 3 * n);
            EXPECT_EQ(list[i].x, n);
            std::size_t lane = list.LaneOf(i);
            EXPECT_FALSE(list.IsGap(lane));
            EXPECT_EQ(list.IndexOfLane(lane), i);
            ++i;
        }
        EXPECT_EQ(i, model.size());
    }
}

TEST(AsteroidList, AGapTouchesNothingAndTidyClosesGapsOnceTheyAreMany) {
    AsteroidList list;
    for (int i = 0; i < 16; ++i)
        list.push_back(Numbered(float(i)));
    list.erase(3);  // the asteroid numbered 3
    EXPECT_EQ(list.lanes(), 16u);
    EXPECT_TRUE(list.IsGap(3));
    ParticleArrays arrays = list.arrays();
    EXPECT_TRUE(std::isnan(arrays.x[3]) && std::isnan(arrays.y[3]));
    EXPECT_EQ(list.FirstWithin(3, -3, 100), 0) << "the gap is never within reach";
    EXPECT_EQ(list.FirstWithin(3, -3, 0.5f), -1);
    list.Tidy();
    EXPECT_EQ(list.lanes(), 16u) << "one gap in sixteen stays";

    list.erase(4);  // numbered 5
    list.erase(4);  // numbered 6
    list.Tidy();
    ASSERT_EQ(list.lanes(), 13u) << "three gaps in sixteen are closed";
    arrays = list.arrays();
    EXPECT_EQ(arrays.count, 13u);
    EXPECT_EQ(arrays.x[3], 4);
    EXPECT_EQ(arrays.x[4], 7);
    for (std::size_t lane = 13; lane < 13 + kKernelLanes; ++lane)
        EXPECT_EQ(arrays.x[lane], 0) << "the padding holds zeros";
    list.erase(99);
    EXPECT_EQ(list.size(), 13u) << "an index past the end removes nothing";
}

TEST(AsteroidList, ATakenAsteroidStaysInTheListUntilItIsRemoved) {
    AsteroidList list;
    for (int i = 0; i < 4; ++i)
        list.push_back(Numbered(float(i)));
    list.Take(2);
    EXPECT_TRUE(list.Taken(2));
    EXPECT_FALSE(list.Taken(1));
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list.FirstWithin(2, -2, 0.5f), -1) << "taken, it touches nothing more";
    EXPECT_EQ(list.IndexOfLane(2), 2u);
    list.erase(list.IndexOfLane(2));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].x, 3);
}

// Each asteroid takes its place in the world's order of creation; the first live one's place
// survives removals and the closing of gaps.
TEST(AsteroidList, TheFirstAsteroidKeepsItsPlaceInTheOrderOfCreation) {
    HeadlessBackend backend;
    World world(backend);
    AsteroidList list;
    EXPECT_EQ(list.FirstSerial(), std::nullopt);
    list.TakeSerialsFrom(world);
    std::vector<std::uint64_t> made;
    for (int batch = 0; batch < 4; ++batch) {
        std::uint64_t before = world.CreateObject("between")->serial();
        for (int i = 0; i < 10; ++i) {
            made.push_back(before + 1 + static_cast<std::uint64_t>(i));
            list.push_back(Numbered(float(made.size())));
        }
    }
    EXPECT_EQ(world.CreateObject("after")->serial(), made.back() + 1) << "each took one";
    for (std::size_t removed = 0; removed < 35; ++removed) {
        list.erase(0);
        list.Tidy();
        ASSERT_EQ(list.FirstSerial(), made[removed + 1]) << removed;
    }
    list.clear();
    EXPECT_EQ(list.FirstSerial(), std::nullopt);
}

// Each live asteroid's place in the order of creation, one an index, from the list's runs.
std::vector<std::uint64_t> SerialsByRun(const AsteroidList& list) {
    std::vector<std::pair<std::size_t, std::uint64_t>> starts;
    list.ForEachSerialRun([&](std::size_t index, std::uint64_t serial) {
        if (!starts.empty()) {
            EXPECT_GT(index, starts.back().first) << "runs in list order";
        }
        starts.emplace_back(index, serial);
    });
    std::vector<std::uint64_t> serials;
    for (std::size_t r = 0; r < starts.size(); ++r) {
        EXPECT_EQ(starts[r].first, serials.size()) << "runs cover the list from its first";
        std::size_t end = r + 1 < starts.size() ? starts[r + 1].first : list.size();
        for (std::size_t i = starts[r].first; i < end; ++i)
            serials.push_back(starts[r].second + (i - starts[r].first));
    }
    return serials;
}

// An asteroid's place in the order of creation is its own for its life: the runs give every
// live asteroid its own through removals anywhere, taking, appends between other objects and
// the closing of gaps.
TEST(AsteroidList, RunsGiveEveryAsteroidItsOwnPlaceInTheOrderOfCreation) {
    HeadlessBackend backend;
    World world(backend);
    AsteroidList list;
    list.TakeSerialsFrom(world);
    std::vector<std::uint64_t> model;
    std::uint64_t next = world.TakeSerial() + 1;
    std::mt19937 dice(5);
    std::size_t compactions = 0;
    for (int step = 0; step < 3000; ++step) {
        unsigned roll = dice() % 12;
        if (roll < 5 || model.empty()) {
            if (roll == 0) world.TakeSerial(), ++next;  // something else was made between
            list.push_back(Numbered(float(step)));
            model.push_back(next++);
        } else if (roll < 9) {
            std::size_t at = dice() % model.size();
            if (roll == 8) list.Take(list.LaneOf(at));
            list.erase(at);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            std::size_t lanes = list.lanes();
            list.Tidy();
            compactions += list.lanes() < lanes;
        }
        ASSERT_EQ(SerialsByRun(list), model) << step;
    }
    EXPECT_GT(compactions, 10u);
    list.clear();
    EXPECT_TRUE(SerialsByRun(list).empty());
}

}  // namespace
}  // namespace orrery
