// Every test starts as a fresh process does: the game's one reset runs before each.
#include <gtest/gtest.h>

#include "play/reset_game.hpp"

namespace orrery::testing {
namespace {

class ResetEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetGame(); }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
    return true;
}();

}  // namespace
}  // namespace orrery::testing
