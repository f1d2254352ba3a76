#include "play/systems_menu.hpp"

#include <charconv>

#include "frontend/intro.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "play/saved_system.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

namespace {
constexpr std::string_view kChoosePrefix = "ChooseSystem ";
}  // namespace

void ChosenSystemStart::Awake() {
    std::optional<SystemState> system = std::exchange(ChosenSystem::next, std::nullopt);
    SceneObject* scripts = world().Find("Scripts");
    GameScript* game = scripts ? scripts->GetComponent<GameScript>() : nullptr;
    if (system && game) StartSystem(world(), *game, *system);
}

std::string SystemsMenu::ChooseAction(std::size_t index) {
    return std::string(kChoosePrefix) + std::to_string(index);
}

void SystemsMenu::Update() {
    if (Input::GetKeyDown(Key::Escape)) Back();
}

void SystemsMenu::Back() {
    world().LoadScene(CurrentPlatform().introScene);
}

void SystemsMenu::Choose(std::size_t index) {
    if (index >= entries.size()) return;
    std::string error;
    std::optional<SystemState> system = SystemCatalogue::Load(entries[index], error);
    if (!system) {
        std::string line = "Cannot start " + entries[index].title + ": " + error;
        Log::Warning(line);
        if (statusText) statusText->text = line;
        return;
    }
    ChosenSystem::next = std::move(system);
    StartCountedGame(world());
}

bool SystemsMenu::CallControl(std::string_view action) {
    if (action == "Back") {
        Back();
        return true;
    }
    if (!action.starts_with(kChoosePrefix)) return false;
    std::string_view number = action.substr(kChoosePrefix.size());
    std::size_t index = 0;
    auto [rest, status] = std::from_chars(number.data(), number.data() + number.size(), index);
    if (status != std::errc() || rest != number.data() + number.size()) return false;
    Choose(index);
    return true;
}

}  // namespace orrery
