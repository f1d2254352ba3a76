// The scene flow as scripted runs of the real scenes on the headless backend: from the loader
// through attract, menu, play, credits and back on each platform, the idle return, the menu's
// start steps and controls, and statistics that fail without stopping anything.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "frontend/db.hpp"
#include "frontend/intro.hpp"
#include "frontend/load_script.hpp"
#include "frontend/settings_file.hpp"
#include "frontend/statistics_reader.hpp"
#include "frontend/system_saver.hpp"
#include "platform/application.hpp"
#include "platform/clock.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "platform/services.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "play/shown_controls.hpp"
#include "play/systems_menu.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SceneFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::utcSource = [] { return 1700000000.0 + Time::time; };
        Random::InitState(3);
    }
    void TearDown() override {
        world.reset();
        Clock::utcSource = nullptr;
        DB::needsSession = true;
        Globals::mobile = "android";
        Globals::volumeOn = true;
        Screen::fullScreen = false;
        Application::quitRequested = false;
        Application::canQuit = true;
    }

    void Launch(const std::string& platform, std::string first = "") {
        Globals::version = platform;
        world = std::make_unique<World>(backend);
        RegisterScenes(*world);
        backend.feedInput = [this](int) {
            std::vector<std::function<void()>> now;
            now.swap(input);
            for (auto& action : now)
                action();
        };
        world->LoadSceneNow(first.empty() ? PlatformNamed(platform).firstScene() : first);
    }
    // Input of the coming frame, then the frame.
    void Frame(std::function<void()> action = nullptr) {
        if (action) input.push_back(std::move(action));
        world->Frame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    std::string Scene() const { return world->activeScene(); }

    // A press of the mouse on the named control, and its release in the next frame.
    void Click(const std::string& control) {
        SceneObject* object = world->Find(control);
        ASSERT_TRUE(object) << control << " in " << Scene();
        ScreenRect r = object->GetComponent<Button>()->Rect();
        Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
        Frame([at] {
            Input::MoveMouse(at);
            Input::PressMouse(0);
        });
        Frame([] { Input::ReleaseMouse(0); });
    }
    void ClickAnywhere() {
        Frame([] { Input::PressMouse(0); });
        Frame([] { Input::ReleaseMouse(0); });
    }
    void Escape() {
        Frame([] { Input::PressKey(Key::Escape); });
        Frame([] { Input::ReleaseKey(Key::Escape); });
    }
    Intro* Menu() const {
        SceneObject* menu = world->Find("Menu");
        return menu ? menu->GetComponent<Intro>() : nullptr;
    }
    GameScript* Game() const {
        SceneObject* scripts = world->Find("Scripts");
        return scripts ? scripts->GetComponent<GameScript>() : nullptr;
    }
    LoadScript* Idle() const {
        SceneObject* persistent = world->Find("Persistent");
        return persistent ? persistent->GetComponent<LoadScript>() : nullptr;
    }
    Statistics Rows() const {
        StatisticsRead read = ReadStatistics(DB::FilePath());
        EXPECT_TRUE(read.statistics) << read.error;
        return read.statistics.value_or(Statistics{});
    }
    // The loader, attract mode, and a release that opens the menu.
    void ToMenu(const std::string& platform) {
        Launch(platform);
        Frame();
        ASSERT_EQ(Scene(), "attract");
        ClickAnywhere();
        ASSERT_EQ(Scene(), "intro");
    }

    testing::TempDataDir folder;
    HeadlessBackend backend{kFrame};
    std::unique_ptr<World> world;
    std::vector<std::function<void()>> input;
};

TEST_F(SceneFlow, TheDesktopRunGoesThroughEveryScene) {
    Launch("pc");
    EXPECT_EQ(Scene(), "loader");
    Frame();
    EXPECT_EQ(Scene(), "attract");
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(world->Find("Persistent")->GetComponent<DB>()->IsOpen());
    Frame([] { Input::PressMouse(0); });
    EXPECT_EQ(Scene(), "attract") << "a press alone stays";
    Frame([] { Input::ReleaseMouse(0); });
    EXPECT_EQ(Scene(), "intro");

    Click("Start Button");
    EXPECT_EQ(Scene(), "main");
    EXPECT_EQ(Game()->loadScript.get(), Idle()) << "play finds the loader's idle timer";
    Escape();
    EXPECT_EQ(Scene(), "intro");
    Click("Credits Button");
    EXPECT_EQ(Scene(), "credits");
    Escape();
    EXPECT_EQ(Scene(), "intro");
    Click("Credits Button");
    Click("Back Button");
    EXPECT_EQ(Scene(), "intro");
    EXPECT_FALSE(Application::quitRequested);
    Escape();
    EXPECT_TRUE(Application::quitRequested) << "Escape quits from the menu";
    EXPECT_TRUE(Idle()) << "Persistent lives through every scene";
}

TEST_F(SceneFlow, EachPlatformMovesBetweenItsOwnScenes) {
    struct Case {
        const char* platform;
        const char* first;  // after the first frame
        const char* intro;
        const char* main;
        bool persistent;
    };
    const Case cases[] = {
        {"pc", "attract", "intro", "main", true},
        {"mobile", "attract", "intro mobile", "main mobile", true},
        {"webgl", "intro web", "intro web", "main web", false},
        {"kiosk", "attract", "intro", "main", true},
    };
    for (const Case& c : cases) {
        Launch(c.platform);
        Frame();
        ASSERT_EQ(Scene(), c.first) << c.platform;
        // The only way out of attract mode is "intro", whatever the platform.
        if (Scene() == "attract") ClickAnywhere();
        EXPECT_EQ(Scene(), Scene() == "intro web" ? "intro web" : "intro") << c.platform;
        Click("Start Button");
        EXPECT_EQ(Scene(), c.main) << c.platform;
        Escape();
        EXPECT_EQ(Scene(), c.intro) << c.platform;
        Click("Credits Button");
        EXPECT_EQ(Scene(), "credits") << c.platform;
        Click("Back Button");
        EXPECT_EQ(Scene(), c.intro) << c.platform;
        EXPECT_EQ(Idle() != nullptr, c.persistent) << c.platform;
        world.reset();
    }
    EXPECT_EQ(Rows().sessions.size(), 1u) << "only the desktop build records statistics";
    EXPECT_EQ(Rows().games.size(), 1u);
}

TEST_F(SceneFlow, TheWebBuildKeepsNoStatistics) {
    Launch("webgl");
    Frame();
    Click("Start Button");
    EXPECT_EQ(Scene(), "main web");
    EXPECT_FALSE(std::filesystem::exists(DB::FilePath()));
}

TEST_F(SceneFlow, StartsInOneSessionAndAfterAnIdleReturnANewOne) {
    ToMenu("pc");
    Click("Start Button");
    Escape();
    Click("Start Button");
    Statistics rows = Rows();
    ASSERT_EQ(rows.sessions.size(), 1u);
    EXPECT_EQ(rows.sessions[0].games, 2);
    ASSERT_EQ(rows.games.size(), 2u);
    EXPECT_EQ(rows.games[1].sessionId, 1);

    Idle()->curTime = static_cast<float>(Idle()->toLength) - kFrame / 2;
    Frame();
    EXPECT_EQ(Scene(), "attract");
    EXPECT_TRUE(DB::needsSession);
    ClickAnywhere();
    Click("Start Button");
    rows = Rows();
    ASSERT_EQ(rows.sessions.size(), 2u);
    EXPECT_EQ(rows.sessions[1].games, 1);
    EXPECT_EQ(rows.games.back().sessionId, 2);
}

TEST_F(SceneFlow, PlayReturnsToAttractAfter180SecondsWithACountdown) {
    ToMenu("pc");
    Click("Start Button");
    ASSERT_EQ(Scene(), "main");
    GameScript* game = Game();
    // The count restarted with the press on Start and has run for the frame of its release.
    float counted = kFrame + kFrame;
    ASSERT_EQ(Idle()->curTime, counted);
    int framesLeft = 0;
    for (float t = counted; t < 180.0f; t += kFrame)
        ++framesLeft;

    std::vector<std::string> texts;
    for (int i = 1; i < framesLeft; ++i) {
        Frame();
        float r = 180.0f - Idle()->curTime;
        EXPECT_EQ(game->resetWarn->activeSelf(), r < 10) << r;
        if (r < 10 && (texts.empty() || texts.back() != game->resetText->text)) {
            texts.push_back(game->resetText->text);
        }
    }
    ASSERT_EQ(Scene(), "main") << "one frame before the time is reached";
    EXPECT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts.front(), "The simulation will reset in 10 seconds,\ntap anywhere to cancel");
    EXPECT_EQ(texts[8], "The simulation will reset in 2 seconds,\ntap anywhere to cancel");
    EXPECT_EQ(texts.back(), "The simulation will reset in 1 second,\ntap anywhere to cancel");
    Frame();
    EXPECT_EQ(Scene(), "attract");
    EXPECT_EQ(Idle()->curTime, 0);
    EXPECT_TRUE(DB::needsSession);
}

TEST_F(SceneFlow, ATouchCancelsTheCountdown) {
    ToMenu("pc");
    Click("Start Button");
    Idle()->curTime = 175;
    Frame();
    EXPECT_TRUE(Game()->resetWarn->activeSelf());
    Frame([] { Input::FeedTouch(0, TouchPhase::Began, {400, 300}); });
    EXPECT_FALSE(Game()->resetWarn->activeSelf());
    EXPECT_EQ(Idle()->curTime, kFrame);
}

TEST_F(SceneFlow, TouchesHeldResetTheCountButAHeldButtonDoesNot) {
    ToMenu("pc");
    Frame([] { Input::FeedTouch(0, TouchPhase::Began, {10, 10}); });
    Frames(30);
    EXPECT_EQ(Idle()->curTime, kFrame) << "a finger on the screen holds the count at one frame";
    Frame([] { Input::FeedTouch(0, TouchPhase::Ended, {10, 10}); });
    Frame([] { Input::PressMouse(0); });
    float afterPress = Idle()->curTime;
    Frames(30);
    EXPECT_GT(Idle()->curTime, afterPress + 29 * kFrame);
}

TEST_F(SceneFlow, InAttractModeTheCountOnlyRestarts) {
    Launch("pc");
    Frame();
    Idle()->toLength = 1;
    int frames = 0;
    for (float t = 0; t < 1.0f; t += kFrame)
        ++frames;
    Idle()->curTime = 0;
    DB::needsSession = false;
    Frames(frames);
    EXPECT_EQ(Scene(), "attract");
    EXPECT_EQ(Idle()->curTime, 0);
    EXPECT_FALSE(DB::needsSession);
}

TEST_F(SceneFlow, TheMobileMenuReadsTheSettingsAndTheOthersDoNot) {
    testing::WriteBytes(SettingsFilePath(), EncodeSave({false, true, true}));
    Launch("pc", "intro");
    Frame();
    EXPECT_TRUE(Globals::volumeOn);
    EXPECT_EQ(Menu()->volumeBtn->GetComponent<Image>()->sprite, "volume-on");

    Launch("mobile", "intro mobile");
    Frame();
    EXPECT_FALSE(Globals::volumeOn);
    EXPECT_TRUE(GameScript::placeTutorialDone);
    EXPECT_TRUE(GameScript::camTutorialDone);
    EXPECT_EQ(Menu()->volumeBtn->GetComponent<Image>()->sprite, "volume-off");
}

TEST_F(SceneFlow, AnUnreadableSettingsFileLeavesTheMenuWorking) {
    testing::WriteText(SettingsFilePath(), "damaged");
    Launch("mobile", "intro mobile");
    Frame();
    EXPECT_TRUE(Globals::volumeOn);
    Click("Start Button");
    EXPECT_EQ(Scene(), "main mobile");
}

TEST_F(SceneFlow, TheWebMenuShowsItsSpritesAndSwitchesFullScreenOnThePress) {
    Screen::fullScreen = true;
    Globals::volumeOn = false;
    Launch("webgl");
    Frame();
    Image* fs = Menu()->fsBtn->GetComponent<Image>();
    EXPECT_EQ(fs->sprite, "fullscreen-exit");
    EXPECT_EQ(Menu()->volumeBtn->GetComponent<Image>()->sprite, "volume-off");
    SceneObject* control = world->Find("Full Screen Button");
    ScreenRect r = control->GetComponent<Button>()->Rect();
    Frame([&] {
        Input::MoveMouse({r.x + 1, r.y + 1});
        Input::PressMouse(0);
    });
    EXPECT_FALSE(Screen::fullScreen) << "switched on the press, before any release";
    EXPECT_EQ(fs->sprite, "fullscreen-enter");
    Frame([] { Input::ReleaseMouse(0); });
    EXPECT_FALSE(Screen::fullScreen);
    Menu()->ToggleFS();
    EXPECT_TRUE(Screen::fullScreen) << "the menu's operation flips the same state";
}

TEST_F(SceneFlow, TheDesktopMenuSetsNoSpriteUntilAToggle) {
    Screen::fullScreen = true;
    Launch("pc", "intro");
    Frame();
    Image* fs = Menu()->fsBtn->GetComponent<Image>();
    EXPECT_EQ(fs->sprite, "fullscreen-enter") << "the scene's own image stands";
    EXPECT_TRUE(Menu()->fullScreenShown());
    Click("Full Screen Button");
    EXPECT_FALSE(Screen::fullScreen);
    EXPECT_EQ(fs->sprite, "fullscreen-enter");
    Click("Full Screen Button");
    EXPECT_TRUE(Screen::fullScreen);
    EXPECT_EQ(fs->sprite, "fullscreen-exit");
}

TEST_F(SceneFlow, TheVolumeButtonFlipsTheSoundAndSavesAllThreeValues) {
    GameScript::camTutorialDone = true;
    Launch("pc", "intro");
    Frame();
    Click("Volume Button");
    EXPECT_FALSE(Globals::volumeOn);
    EXPECT_EQ(Menu()->volumeBtn->GetComponent<Image>()->sprite, "volume-off");
    DecodedSave saved = ReadSettingsFile(SettingsFilePath());
    ASSERT_TRUE(saved.save) << saved.error;
    EXPECT_FALSE(saved.save->volumeOn);
    EXPECT_FALSE(saved.save->placeTutorialDone);
    EXPECT_TRUE(saved.save->camTutorialDone);
    Click("Volume Button");
    EXPECT_TRUE(Globals::volumeOn);
    EXPECT_TRUE(ReadSettingsFile(SettingsFilePath()).save->volumeOn);
}

TEST_F(SceneFlow, TheCloseButtonIsHiddenOnlyOnIosInTheMobileBuild) {
    struct Case {
        const char* platform;
        const char* scene;
        const char* system;
        bool shown;
    };
    for (const Case& c :
         {Case{"mobile", "intro mobile", "ios", false},
          Case{"mobile", "intro mobile", "android", true}, Case{"pc", "intro", "ios", true},
          Case{"mobile", "intro", "ios", false}}) {
        Globals::mobile = c.system;
        Launch(c.platform, c.scene);
        Frame();
        EXPECT_EQ(Menu()->closeBtn->activeSelf(), c.shown) << c.platform << " " << c.scene;
    }
}

// A page cannot close itself: where the program cannot quit, neither Escape nor a close button
// in the menu ends the run, whichever build's scenes it plays.
TEST_F(SceneFlow, WhereTheProgramCannotQuitTheMenuOffersNoQuit) {
    for (const char* platform : {"webgl", "mobile", "pc"}) {
        Application::canQuit = false;
        Launch(platform, PlatformNamed(platform).introScene);
        Frame();
        SceneObject* close = Menu()->closeBtn.get();
        EXPECT_TRUE(close == nullptr || !close->activeSelf()) << platform;
        Escape();
        Menu()->ExitGame();
        Frame();
        EXPECT_FALSE(Application::quitRequested) << platform;
        EXPECT_EQ(Scene(), PlatformNamed(platform).introScene) << platform;
    }
}

TEST_F(SceneFlow, StartingAGameHidesTheMenuAndShowsLoading) {
    Launch("mobile", "intro mobile");
    Frame();
    Intro* menu = Menu();
    EXPECT_FALSE(menu->loading->activeSelf());
    menu->StartGame();
    EXPECT_FALSE(menu->content->activeSelf());
    EXPECT_TRUE(menu->loading->activeSelf());
    Frame();
    EXPECT_EQ(Scene(), "main mobile");
}

TEST_F(SceneFlow, ThePreloadSceneGoesOnToMain) {
    Launch("mobile", kPreloadScene);
    Frame();
    EXPECT_EQ(Scene(), "main");
}

TEST_F(SceneFlow, StatisticsThatCannotBeWrittenStopNeitherMenuNorPlay) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"documents folder is a file",
         [this] { testing::WriteText(folder / "documents", "in the way"); }},
        {"database file is not a database",
         [] { testing::WriteText(DB::FilePath(), std::string(2000, 'z')); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder / "documents");
        c.spoil();
        DB::needsSession = true;
        ToMenu("pc");
        Click("Start Button");
        ASSERT_EQ(Scene(), "main") << c.what;
        Planet body;
        body.mass = 1;
        body.scale = 0.2f;
        body.radius = 0.6f;
        Game()->curIntTime = 11;
        Game()->AddPlanet({2, 0, 0}, body);
        Frames(5);
        EXPECT_EQ(Game()->numPlanets, 2) << c.what;
        EXPECT_FALSE(Log::Lines().empty()) << c.what;
        world.reset();
        Log::Clear();
    }
}

TEST_F(SceneFlow, AddedBodiesReachTheDatabaseAtMostOncePerTenSeconds) {
    ToMenu("pc");
    Click("Start Button");
    GameScript* game = Game();
    Planet body;
    body.mass = 1;
    body.scale = 0.1f;
    body.radius = 0.3f;
    game->AddPlanet({3, 0, 0}, body);
    EXPECT_EQ(Rows().games[0].objectsAdded, 0) << "the first seconds only gather";
    int tenSeconds = 0;
    for (float t = game->curIntTime; !(t > 10.0f); t += kFrame)
        ++tenSeconds;
    Frames(tenSeconds);
    body.isStar = true;
    body.mass = 400000;
    game->AddPlanet({-3, 0, 0}, body);
    EXPECT_EQ(Rows().games[0].objectsAdded, 1);
    EXPECT_EQ(Rows().games[0].starsAdded, 1);
    game->AddComet({0, 4, 0}, 0.5f, 0);
    Frames(60);
    game->AddComet({0, -4, 0}, -0.5f, 0);
    EXPECT_EQ(Rows().games[0].cometsAdded, 0) << "within ten seconds of the last flush";
}

}  // namespace
}  // namespace orrery

namespace orrery {
namespace {

// Every shipped system chosen from the Systems list starts the play scene with its bodies,
// and counts as a game as Start does.
TEST_F(SceneFlow, EveryShippedSystemStartsFromTheListAsAGame) {
    ToMenu("pc");
    const std::size_t shipped = ShippedSystems().size();
    ASSERT_EQ(shipped, 6u);
    for (std::size_t i = 0; i < shipped; ++i) {
        Click("Systems Button");
        ASSERT_EQ(Scene(), "systems");
        std::string error;
        std::optional<SystemState> wanted = SystemCatalogue::Load(
            world->Find("Systems")->GetComponent<SystemsMenu>()->entries[i], error);
        ASSERT_TRUE(wanted) << error;
        Click("System " + std::to_string(i));
        ASSERT_EQ(Scene(), "main") << ShippedSystems()[i].name;
        GameScript* game = Game();
        ASSERT_TRUE(game);
        EXPECT_EQ(game->planets.size(), wanted->planets.size()) << ShippedSystems()[i].name;
        EXPECT_EQ(game->asteroids.size(), wanted->asteroids.size());
        EXPECT_EQ(game->comets.size(), wanted->comets.size());
        EXPECT_EQ(game->planets[0]->mass, wanted->planets[0].mass);
        Escape();
        ASSERT_EQ(Scene(), "intro");
    }
    EXPECT_EQ(Rows().games.size(), shipped);
    EXPECT_FALSE(ChosenSystem::next) << "the chosen system went into its scene";
}

// Saved systems join the list as the folder is read, a page at a time for the screen: every
// system on exactly one page, the newest saved first after the shipped ones, a damaged file
// named and refused without leaving the list, and a link copied where the page offers one.
TEST_F(SceneFlow, TheListsPagesHoldEverySystemOnceAndADamagedOneStaysInTheList) {
    Screen::width = 640;
    Screen::height = 480;
    const std::string systems = SystemSaver::FolderPath();
    const std::string text(ShippedSystems()[1].text);
    for (const char* name : {"system_2026-12-20_08-00-00.json", "system_2026-12-21_08-00-00.json",
                             "system_2026-12-22_08-00-00.json"})
        testing::WriteText(systems + "/" + name, text);
    testing::WriteText(systems + "/system_2026-12-23_08-00-00.json", "{\"planets\": [");
    std::vector<std::pair<std::string, std::string>> copied;
    SystemsMenu::onCopyLink = [&](const std::string& title, const std::string& link) {
        copied.emplace_back(title, link);
    };
    Launch("webgl");
    Frame();
    ASSERT_EQ(Scene(), "intro web");
    Click("Systems Button");
    ASSERT_EQ(Scene(), "systems");
    Frames(3);
    SystemsMenu* menu = world->Find("Systems")->GetComponent<SystemsMenu>();
    const std::size_t total = ShippedSystems().size() + 4;
    ASSERT_EQ(menu->entries.size(), total);
    ASSERT_LT(menu->pageSize, total) << "a small screen pages the list";
    // A screen reader hears each card in one line, and what each link is for.
    for (const ShownControl& control : ShownControls(*world))
        EXPECT_EQ(control.label.find('\n'), std::string::npos) << control.label;
    EXPECT_EQ(menu->slots[0].card->GetComponent<Button>()->label,
              std::string(ShippedSystems()[0].title) + ", " + menu->entries[0].detail);
    EXPECT_EQ(menu->slots[0].link->GetComponent<Button>()->label,
              "Copy the link to " + std::string(ShippedSystems()[0].title));
    std::vector<std::string> seen;
    for (std::size_t page = 0; page < menu->pageCount(); ++page) {
        for (std::size_t k = 0; k < menu->slots.size(); ++k) {
            if (!menu->slots[k].card->activeSelf()) continue;
            seen.push_back(
                menu->slots[k].caption->text.substr(0, menu->slots[k].caption->text.find('\n')));
        }
        Click("Older Button");
    }
    ASSERT_EQ(seen.size(), total);
    for (std::size_t i = 0; i < ShippedSystems().size(); ++i)
        EXPECT_EQ(seen[i], ShippedSystems()[i].title);
    EXPECT_EQ(seen[ShippedSystems().size()], "2026-12-23 08:00:00");
    EXPECT_EQ(seen.back(), "2026-12-20 08:00:00");
    EXPECT_EQ(menu->page, menu->pageCount() - 1) << "the last page stays the last";

    // The damaged one: named, refused, and the list stays.
    std::size_t damaged = ShippedSystems().size();
    while (menu->page * menu->pageSize > damaged)
        Click("Newer Button");
    std::size_t slot = damaged - menu->page * menu->pageSize;
    EXPECT_NE(menu->slots[slot].caption->text.find("unreadable"), std::string::npos);
    EXPECT_FALSE(menu->slots[slot].link->activeSelf()) << "nothing to share";
    Click("System " + std::to_string(slot));
    EXPECT_EQ(Scene(), "systems");
    EXPECT_NE(menu->statusText->text.find("Cannot start"), std::string::npos);

    // The newest readable one, shared as a link: its file as it stands.
    Click("System Link " + std::to_string(slot + 1));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].first, "2026-12-22 08:00:00");
    EXPECT_EQ(copied[0].second, text);
    SystemsMenu::onCopyLink = nullptr;
}

TEST_F(SceneFlow, TheSystemsListBacksOutAndAKioskCanHideIt) {
    ToMenu("pc");
    Click("Systems Button");
    Escape();
    EXPECT_EQ(Scene(), "intro");
    Click("Systems Button");
    Click("Back Button");
    EXPECT_EQ(Scene(), "intro");

    SystemCatalogue::shown = SystemsShown::None;
    world->LoadSceneNow("intro");
    EXPECT_EQ(world->Find("Systems Button"), nullptr);
    EXPECT_TRUE(world->Find("Start Button"));
    SystemCatalogue::shown = SystemsShown::All;
}

}  // namespace
}  // namespace orrery
