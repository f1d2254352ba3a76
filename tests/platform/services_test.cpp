#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/math.hpp"
#include "platform/random.hpp"
#include "platform/ref.hpp"
#include "platform/screen.hpp"
#include "platform/services.hpp"
#include "platform/time.hpp"

namespace orrery {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random::InitState(42);
    float a = Random::value();
    int b = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST(Random, RangesStayInsideTheirBoundsAndIntegersNeverReachTheTop) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        float f = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        int n = Random::Range(0, 4);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 4);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Text, VectorsAndFloatsReadAsTheEngineWritesThem) {
    EXPECT_EQ(ToString(Vector3(1, -2.5f, 0)), "(1.00, -2.50, 0.00)");
    EXPECT_EQ(ToString(-0.02f), "-0.02");
    EXPECT_EQ(ToString(-0.04f), "-0.04");
    EXPECT_EQ(ToString(8.888889f), "8.888889");
    EXPECT_EQ(ToString(-0.00015625f), "-0.00015625");
    EXPECT_EQ(ToString(-1.5625e-05f), "-1.5625E-05");
}

TEST(Log, KeepsEveryLineInOrder) {
    Log::Clear();
    Log::Info("one");
    Log::Warning("two");
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"one", "two"}));
}

// Whatever the runs before it left behind, a run after the reset starts as a fresh process does.
TEST(Services, OneResetPutsEveryServiceBack) {
    ResetServices();
    float firstDraw = Random::value();
    auto earlier = std::make_unique<Object>();
    std::uint32_t lowest = earlier->HandleIndex();
    earlier.reset();

    Random::InitState(9);
    Input::PressKey(Key::W);
    Input::FeedTouch(0, TouchPhase::Began, {5, 5});
    Input::touchSupported = true;
    Time::time = 5;
    Time::frameCount = 300;
    Screen::width = 10;
    Screen::fullScreen = true;
    Log::Info("left over");
    std::vector<std::unique_ptr<Object>> churn;
    for (int i = 0; i < 4; ++i)
        churn.push_back(std::make_unique<Object>());
    Ref<Object> gone(churn.front().get());
    churn.clear();  // frees the lowest slot first, so it would be handed out last

    ResetServices();
    EXPECT_EQ(Random::value(), firstDraw);
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::touchSupported);
    EXPECT_EQ(Time::time, 0);
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_EQ(Screen::width, Screen::kStartWidth);
    EXPECT_EQ(Screen::height, Screen::kStartHeight);
    EXPECT_FALSE(Screen::fullScreen);
    EXPECT_TRUE(Log::Lines().empty());
    auto next = std::make_unique<Object>();
    EXPECT_EQ(next->HandleIndex(), lowest);
    EXPECT_FALSE(gone) << "a handle from before the reset stays gone";
}

// However long the run, the log stays bounded: the oldest half goes and the newest lines stay.
TEST(Log, StaysBoundedKeepingTheNewestLines) {
    Log::Clear();
    for (int i = 0; i < 5 * static_cast<int>(Log::kMaxLines); ++i)
        Log::Info(std::to_string(i));
    EXPECT_LE(Log::Lines().size(), Log::kMaxLines);
    EXPECT_EQ(Log::Lines().back(), std::to_string(5 * Log::kMaxLines - 1));
    EXPECT_EQ(Log::Dropped() + Log::Lines().size(), 5 * Log::kMaxLines);
    Log::Clear();
    EXPECT_EQ(Log::Dropped(), 0u);
}

// A warning said again is written once, with its count; plain lines repeat as they come.
TEST(Log, ARepeatedWarningIsSaidOnceWithACount) {
    Log::Clear();
    for (int i = 0; i < 12; ++i) {
        Log::Warning("statistics not recorded: disk I/O error");
        Log::Info(":: Touch ended");
    }
    Log::Error("no scene named \"x\"");
    ASSERT_EQ(Log::Lines().size(), 14u);
    EXPECT_EQ(Log::Lines()[0], "statistics not recorded: disk I/O error (said 12 times)");
    EXPECT_EQ(std::count(Log::Lines().begin(), Log::Lines().end(), ":: Touch ended"), 12);
    EXPECT_EQ(Log::Lines().back(), "no scene named \"x\"");
}

// Once a counted line has been dropped, the warning is written anew and counts again.
TEST(Log, AWarningWhoseLineWasDroppedIsWrittenAgain) {
    Log::Clear();
    Log::Warning("w");
    for (std::size_t i = 0; i < Log::kMaxLines; ++i)
        Log::Info("x");
    Log::Warning("w");
    Log::Warning("w");
    EXPECT_EQ(Log::Lines().back(), "w (said 2 times)");
    EXPECT_EQ(std::count(Log::Lines().begin(), Log::Lines().end(), "w"), 0);
}

}  // namespace
}  // namespace orrery
