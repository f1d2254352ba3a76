// The front end from the keyboard alone: Tab walks every menu's buttons in the order they
// stand, Enter and Space press them, attract mode gives way to Enter and Space, and a player
// at the keys keeps the idle return away.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "frontend/db.hpp"
#include "frontend/load_script.hpp"
#include "platform/application.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/input.hpp"
#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "platform/world.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MenuKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        Random::InitState(3);
        Input::Reset();
    }
    void TearDown() override {
        world.reset();
        Input::Reset();
        Application::quitRequested = false;
    }
    void Launch(const std::string& platform) {
        Globals::version = platform;
        world = std::make_unique<World>(backend);
        RegisterScenes(*world);
        backend.feedInput = [this](int) {
            std::vector<std::function<void()>> now;
            now.swap(input);
            for (auto& action : now)
                action();
        };
        world->LoadSceneNow(PlatformNamed(platform).firstScene());
        Frame();
    }
    void Frame(std::function<void()> action = nullptr) {
        if (action) input.push_back(std::move(action));
        world->Frame();
    }
    void Tap(Key key, bool shifted = false) {
        Frame([key, shifted] {
            if (shifted) Input::PressKey(Key::RightShift);
            Input::PressKey(key);
        });
        Frame([key, shifted] {
            Input::ReleaseKey(key);
            if (shifted) Input::ReleaseKey(Key::RightShift);
        });
    }
    std::string Scene() const { return world->activeScene(); }
    std::string Focused() const {
        const Button* button = world->keyboardFocus().focused();
        return button ? button->gameObject().name : "";
    }
    // Tab pressed until the focus comes round again: the names in the order visited.
    std::vector<std::string> TabOrder() {
        std::vector<std::string> order;
        for (int i = 0; i < 20; ++i) {
            Tap(Key::Tab);
            if (!order.empty() && Focused() == order.front()) break;
            order.push_back(Focused());
        }
        return order;
    }
    // The shown buttons from the top of the screen down, as a player reads a column.
    std::vector<std::string> ButtonsTopDown() const {
        std::vector<const Button*> shown;
        for (const Button* button : FocusableButtons(*world))
            shown.push_back(button);
        std::stable_sort(shown.begin(), shown.end(), [](const Button* a, const Button* b) {
            return a->Rect().y > b->Rect().y;
        });
        std::vector<std::string> names;
        for (const Button* button : shown)
            names.push_back(button->gameObject().name);
        return names;
    }
    // Tab until the named button has the focus.
    void FocusOn(const std::string& name) {
        for (int i = 0; i < 20 && Focused() != name; ++i)
            Tap(Key::Tab);
        ASSERT_EQ(Focused(), name) << "in " << Scene();
    }
    // The loader, attract mode, then Enter to the menu.
    void ToMenuByKeys(const std::string& platform) {
        Launch(platform);
        if (Scene() == "attract") Tap(Key::Return);
        ASSERT_NE(Scene().find("intro"), std::string::npos) << platform;
    }

    testing::TempDataDir folder;
    HeadlessBackend backend{kFrame};
    std::unique_ptr<World> world;
    std::vector<std::function<void()>> input;
};

TEST_F(MenuKeys, TabWalksEveryMenuTopDownAndShiftTabWrapsToTheLast) {
    for (const char* platform : {"pc", "webgl", "mobile"}) {
        ToMenuByKeys(platform);
        std::vector<std::string> expected = ButtonsTopDown();
        ASSERT_GE(expected.size(), 3u) << platform;
        EXPECT_EQ(TabOrder(), expected) << platform;
        Frame([] { Input::PressMouse(0); });
        Frame([] { Input::ReleaseMouse(0); });
        Tap(Key::Tab, true);
        EXPECT_EQ(Focused(), expected.back()) << platform << ": Shift+Tab from no focus";
        Tap(Key::Tab, true);
        EXPECT_EQ(Focused(), expected[expected.size() - 2]) << platform;
        world.reset();
    }
}

TEST_F(MenuKeys, EnterAndSpacePressTheFocusedButtonAndEscapeBacksOut) {
    ToMenuByKeys("pc");
    FocusOn("Credits Button");
    Tap(Key::Space);
    ASSERT_EQ(Scene(), "credits");
    EXPECT_EQ(TabOrder(), ButtonsTopDown());
    FocusOn("Back Button");
    Tap(Key::Return);
    ASSERT_EQ(Scene(), "intro");

    FocusOn("Systems Button");
    Tap(Key::Return);
    ASSERT_EQ(Scene(), "systems");
    EXPECT_EQ(TabOrder().size(), FocusableButtons(*world).size())
        << "every entry of the list and its way back";
    Tap(Key::Escape);
    ASSERT_EQ(Scene(), "intro");

    FocusOn("Start Button");
    Tap(Key::Return);
    ASSERT_EQ(Scene(), "main");
    FocusOn("Menu Button");
    Tap(Key::Return);
    EXPECT_EQ(Scene(), "intro") << "the play scene's own buttons take the keys too";
}

TEST_F(MenuKeys, EnterOrSpaceLeavesAttractModeForTheMenu) {
    for (Key key : {Key::Return, Key::Space}) {
        Launch("pc");
        ASSERT_EQ(Scene(), "attract");
        Frame([] { Input::PressKey(Key::A); });
        Frame([] { Input::ReleaseKey(Key::A); });
        EXPECT_EQ(Scene(), "attract") << "another key stays";
        Tap(key);
        EXPECT_EQ(Scene(), "intro") << KeyName(key);
        world.reset();
    }
}

TEST_F(MenuKeys, APlayerAtTheKeysKeepsTheIdleReturnAway) {
    ToMenuByKeys("pc");
    FocusOn("Start Button");
    Tap(Key::Return);
    ASSERT_EQ(Scene(), "main");
    auto* idle = world->Find("Persistent")->GetComponent<LoadScript>();
    idle->curTime = 179;
    Frame([] { Input::PressKey(Key::RightArrow); });
    EXPECT_EQ(idle->curTime, kFrame);
    // Held, the key is no new press: the count runs on.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_GT(idle->curTime, 30 * kFrame);
    EXPECT_EQ(Scene(), "main");
}

}  // namespace
}  // namespace orrery
