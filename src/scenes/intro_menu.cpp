// The intro menu's content, shared by the three platform variants.
#include "frontend/intro.hpp"
#include "frontend/system_catalogue.hpp"
#include "scenes/front_end_scenes.hpp"
#include "scenes/interface_layout.hpp"
#include "scenes/menu_content.hpp"

namespace orrery {

namespace {

constexpr const char* kVolumeOnSprite = "volume-on";
constexpr const char* kVolumeOffSprite = "volume-off";
constexpr const char* kGoFullScreenSprite = "fullscreen-enter";
constexpr const char* kExitFullScreenSprite = "fullscreen-exit";

void MakeFullScreenControl(World& world, Intro& intro, const IntroControls& controls,
                           Transform& content) {
    const char* action = controls.fullScreenOnPress ? "" : "ToggleFS";
    Button* fs = MakeMenuButton(world, "Full Screen Button", action, {0, -150}, "Full screen",
                                kGoFullScreenSprite, &content);
    intro.fsBtn = fs;
    if (!controls.fullScreenOnPress) {
        BindControl(*fs, intro);
        return;
    }
    auto* onPress = fs->gameObject().AddComponent<StartButtonScript>();
    onPress->introScript = &intro;
    fs->onClick = [script = Ref<StartButtonScript>(onPress)] {
        if (script) script->OnPointerDown();
    };
}

}  // namespace

void BuildIntroMenu(World& world, const IntroControls& controls) {
    MakeMenuCamera(world);
    SceneObject* menu = world.CreateObject("Menu");
    auto* intro = menu->AddComponent<Intro>();
    intro->volumeOn = kVolumeOnSprite;
    intro->volumeOff = kVolumeOffSprite;
    intro->goFs = kGoFullScreenSprite;
    intro->exitFs = kExitFullScreenSprite;

    SceneObject* content = world.CreateObject("Content");
    intro->content = content;
    Transform& parent = content->transform;
    std::vector<Ref<SceneObject>> column;
    auto entry = [&column](UIElement* element) { column.emplace_back(&element->gameObject()); };
    entry(MakeMenuText(world, "Title", Anchor::Top, {0, -100}, "Orrery", 64, &parent));
    entry(
        MakeMenuText(world, "Subtitle", Anchor::Top, {0, -160}, "A gravity sandbox", 28, &parent));
    if (SystemCatalogue::shown != SystemsShown::None) {
        Button* systems = MakeMenuButton(world, "Systems Button", "ShowSystems", {0, 120},
                                         "Systems", "", &parent);
        BindControl(*systems, *intro);
        entry(systems);
    }
    Button* start =
        MakeMenuButton(world, "Start Button", "StartGame", {0, 60}, "Start", "play", &parent);
    BindControl(*start, *intro);
    entry(start);
    Button* credits =
        MakeMenuButton(world, "Credits Button", "ShowCredits", {0, 0}, "Credits", "", &parent);
    BindControl(*credits, *intro);
    entry(credits);
    Button* volume = MakeMenuButton(world, "Volume Button", "ToggleVolume", {0, -60}, "Sound",
                                    kVolumeOnSprite, &parent);
    BindControl(*volume, *intro);
    intro->volumeBtn = volume;
    entry(volume);
    if (controls.fullScreen) {
        MakeFullScreenControl(world, *intro, controls, parent);
        entry(intro->fsBtn.get());
    }
    if (controls.close) {
        Button* close =
            MakeMenuButton(world, "Close Button", "ExitGame", {0, -240}, "Quit", "close", &parent);
        BindControl(*close, *intro);
        intro->closeBtn = &close->gameObject();
        entry(close);
    }
    menu->AddComponent<ColumnLayout>()->entries = std::move(column);

    SceneObject* loading = world.CreateObject("Loading");
    MakeMenuText(world, "Loading Text", Anchor::Center, {0, 0}, "Loading...", 32,
                 &loading->transform);
    loading->SetActive(false);
    intro->loading = loading;
}

}  // namespace orrery
