#include "frontend/intro.hpp"

#include "frontend/settings_file.hpp"

#include "platform/application.hpp"
#include "platform/input.hpp"
#include "platform/scene_object.hpp"
#include "platform/screen.hpp"
#include "platform/world.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"
#include "simulation/play_statistics.hpp"

namespace orrery {

void SetButtonImage(const Ref<Button>& button, const std::string& sprite) {
    if (!button) return;
    if (auto* image = button->GetComponent<Image>()) image->sprite = sprite;
}

void Intro::Start() {
    isFs = Screen::fullScreen;
    const Platform& platform = CurrentPlatform();
    if (platform.menuShowsSwitches) {
        SwapVolGraphic();
        SwapFSGraphic();
    } else if (platform.menuReadsSettings) {
        LoadSettings();
        SwapVolGraphic();
    }
    if (Globals::mobile == "ios" && platform.mobileSystem) SetShown(closeBtn, false);
    if (!Application::canQuit) SetShown(closeBtn, false);
}

void Intro::Update() {
    if (Input::GetKeyDown(Key::Escape)) Application::Quit();
}

void Intro::StartGame() {
    SetShown(content, false);
    SetShown(loading, true);
    StartCountedGame(world());
}

void StartCountedGame(World& world) {
    if (CurrentPlatform().keepsStatistics) {
        if (PlayStatistics::needsSession) {
            if (PlayStatistics* statistics = FindStatistics(world)) statistics->StartSession();
        }
        if (PlayStatistics* statistics = FindStatistics(world)) statistics->AddGame();
    }
    world.LoadScene(CurrentPlatform().playScene);
}

void Intro::ToggleVolume() {
    Globals::volumeOn = !Globals::volumeOn;
    SwapVolGraphic();
    SaveSettings();
}

void Intro::ToggleFS() {
    isFs = !isFs;
    Screen::RequestFullScreen(isFs);
    SwapFSGraphic();
}

void Intro::ShowCredits() {
    world().LoadScene("credits");
}

void Intro::ShowSystems() {
    world().LoadScene("systems");
}

void Intro::ExitGame() {
    Application::Quit();
}

void Intro::SwapVolGraphic() {
    SetButtonImage(volumeBtn, Globals::volumeOn ? volumeOn : volumeOff);
}

void Intro::SwapFSGraphic() {
    SetButtonImage(fsBtn, isFs ? exitFs : goFs);
}

namespace {
constexpr ControlBinding<Intro> kMenuControls[] = {
    {"StartGame", &Intro::StartGame},     {"ToggleVolume", &Intro::ToggleVolume},
    {"ToggleFS", &Intro::ToggleFS},       {"ShowCredits", &Intro::ShowCredits},
    {"ShowSystems", &Intro::ShowSystems}, {"ExitGame", &Intro::ExitGame},
};
}  // namespace

bool Intro::CallControl(std::string_view action) {
    return CallBinding(*this, kMenuControls, action);
}

void StartButtonScript::OnPointerDown() {
    if (introScript) introScript->ToggleFS();
}

}  // namespace orrery
