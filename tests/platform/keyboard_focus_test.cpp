// Keyboard focus over a small set of buttons: the order Tab visits, what it skips, the wrap of
// Shift+Tab, what Enter and Space press, and the ring the draw list shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.hpp"
#include "platform/input.hpp"
#include "platform/world.hpp"

namespace orrery {
namespace {

// Drives a world through whole frames with keys fed in the way a device would. Tests queue an
// action, run a frame and then read the focus, the names of the pressed buttons or the draw list.
class FocusWorld : public ::testing::Test {
  protected:
    // Input is shared by all tests in the process, so it is reset before and after each one. The
    // backend calls this hook during a frame, which puts the queued actions where real input would
    // come in.
    void SetUp() override {
        Input::Reset();
        backend.feedInput = [this](int) {
            std::vector<std::function<void()>> now;
            // The queue is emptied before its actions run, so each runs in one frame only, and one
            // that queued another would not disturb the loop.
            now.swap(input);
            for (auto& action : now)
                action();
        };
    }
    void TearDown() override { Input::Reset(); }

    Button* Make(const std::string& name, Vector2 offset, bool bound = true) {
        SceneObject* object = world.CreateObject(name);
        auto* button = object->AddComponent<Button>();
        button->offset = offset;
        // A button without a handler is one that Tab must skip, so leaving this out is what makes
        // "unbound" unreachable. The name is captured by value because the handler outlives this
        // call.
        if (bound) button->onClick = [this, name] { pressed.push_back(name); };
        return button;
    }
    // Three reachable buttons with two that Tab must pass over between them.
    void MakeMenu() {
        // The buttons are made from top to bottom, 100 down to -100, so the order of creation and
        // the order on screen agree and the tests do not tell the two apart.
        Make("first", {0, 100});
        Make("unbound", {0, 50}, false);
        Make("second", {0, 0});
        Make("hidden", {0, -50})->gameObject().SetActive(false);
        Make("third", {0, -100});
        world.RunPendingStarts();
    }
    void Frame(std::function<void()> action = nullptr) {
        if (action) input.push_back(std::move(action));
        world.Frame();
    }
    // A key that goes down in one frame and up in the next.
    void Tap(Key key, bool shifted = false) {
        // Shift goes down before the key and comes up after it, so it is held at the moment Tab is
        // pressed.
        Frame([key, shifted] {
            if (shifted) Input::PressKey(Key::LeftShift);
            Input::PressKey(key);
        });
        // The release needs a frame of its own: a key still held would not count as a new press at
        // the next tap.
        Frame([key, shifted] {
            Input::ReleaseKey(key);
            if (shifted) Input::ReleaseKey(Key::LeftShift);
        });
    }
    std::string Focused() const {
        // No focus is given as an empty string, which none of the buttons here has for a name.
        const Button* button = world.keyboardFocus().focused();
        return button ? button->gameObject().name : "";
    }

    // Members are built in the order they are declared, and the world is constructed from the
    // backend, so the backend must stay first.
    HeadlessBackend backend{1.0f / 60.0f};
    World world{backend};
    std::vector<std::function<void()>> input;
    std::vector<std::string> pressed;
};

TEST_F(FocusWorld, TabVisitsTheReachableButtonsInOrderAndWrapsBothWays) {
    MakeMenu();
    struct Step {
        bool backwards;
        const char* focused;
    };
    // The focus carries over from step to step. The fourth Tab wraps from "third" to "first", and
    // the first Shift+Tab wraps straight back from there.
    const Step steps[] = {
        {false, "first"}, {false, "second"}, {false, "third"}, {false, "first"},
        {true, "third"},  {true, "second"},  {true, "first"},  {true, "third"},
    };
    EXPECT_EQ(Focused(), "") << "no focus until a key moves it";
    for (const Step& step : steps) {
        Tap(Key::Tab, step.backwards);
        EXPECT_EQ(Focused(), step.focused) << (step.backwards ? "Shift+Tab" : "Tab");
    }
    EXPECT_TRUE(pressed.empty()) << "moving the focus presses nothing";
}

TEST_F(FocusWorld, ShiftTabFromNoFocusGoesToTheLastButton) {
    MakeMenu();
    Tap(Key::Tab, true);
    EXPECT_EQ(Focused(), "third");
}

TEST_F(FocusWorld, EnterAndSpacePressTheFocusedButtonOncePerPress) {
    MakeMenu();
    Tap(Key::Return);
    EXPECT_TRUE(pressed.empty()) << "Enter without a focus presses nothing";
    Tap(Key::Tab);
    Tap(Key::Return);
    Tap(Key::Tab);
    Tap(Key::Space);
    EXPECT_EQ(pressed, (std::vector<std::string>{"first", "second"}));

    // Held down for many frames, with the repeats a keyboard sends, Enter is one press.
    Frame([] { Input::PressKey(Key::Return); });
    // Thirty presses with no release between them: if each counted, "second" would be pressed over
    // and over. With the two presses before, the total must be three.
    for (int i = 0; i < 30; ++i)
        Frame([] { Input::PressKey(Key::Return); });
    Frame([] { Input::ReleaseKey(Key::Return); });
    EXPECT_EQ(pressed.size(), 3u);
    EXPECT_EQ(pressed.back(), "second");
}

TEST_F(FocusWorld, AKeyThatPressedAButtonIsTakenFromLaterReaders) {
    MakeMenu();
    Tap(Key::Tab);
    bool seenByLaterReader = true;
    Frame([] { Input::PressKey(Key::Return); });
    // The world has finished its frame, but the frame's input can still be read, as the check on
    // any key below shows. So a false answer here means that the press was used up, not that it
    // had passed.
    seenByLaterReader = Input::GetKeyDown(Key::Return);
    EXPECT_FALSE(seenByLaterReader);
    EXPECT_TRUE(Input::AnyKeyPressed()) << "the press still counts as someone at the keys";
}

TEST_F(FocusWorld, APointerPressHidesTheFocusAndAHiddenButtonLosesIt) {
    MakeMenu();
    Tap(Key::Tab);
    ASSERT_EQ(Focused(), "first");
    Frame([] {
        Input::MoveMouse({5, 5});
        Input::PressMouse(0);
    });
    Frame([] { Input::ReleaseMouse(0); });
    EXPECT_EQ(Focused(), "");
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "first") << "Tab starts again from the first";

    // The focus is read again with no frame in between, so it must be gone as soon as the button
    // is hidden. The next Tab then lands on "second", now the first button that can be reached.
    world.Find("first")->SetActive(false);
    EXPECT_EQ(Focused(), "");
    Tap(Key::Return);
    EXPECT_TRUE(pressed.empty()) << "a hidden button is not pressed";
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "second");
}

TEST_F(FocusWorld, TheDrawListRingsTheFocusedButtonOnlyWhileItHasTheFocus) {
    backend.buildDrawLists = true;
    MakeMenu();
    // Reads the list of the last frame that ran, so it is only of use after a Frame or a Tap.
    auto rings = [this] {
        std::vector<ScreenRect> found;
        for (const UIDraw& item : world.drawList().interface) {
            if (item.kind == UIKind::FocusRing) found.push_back(item.rect);
        }
        return found;
    };
    Frame();
    EXPECT_TRUE(rings().empty());
    Tap(Key::Tab);
    Tap(Key::Tab);
    ASSERT_EQ(rings().size(), 1u);
    ScreenRect second = world.Find("second")->GetComponent<Button>()->Rect();
    EXPECT_EQ(rings()[0].x, second.x);
    EXPECT_EQ(rings()[0].y, second.y);
    EXPECT_EQ(rings()[0].width, second.width);
    EXPECT_EQ(world.drawList().interface.back().kind, UIKind::FocusRing)
        << "the ring is drawn over everything else";
    // The button is only pressed, not released: the ring must go in the very frame of the press.
    Frame([] { Input::PressMouse(0); });
    EXPECT_TRUE(rings().empty());
}

TEST_F(FocusWorld, WithNoButtonsTabFocusesNothing) {
    world.RunPendingStarts();
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "");
}

}  // namespace
}  // namespace orrery
