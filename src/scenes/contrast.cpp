#include "scenes/contrast.hpp"

#include <algorithm>

#include "platform/ui.hpp"
#include "simulation/display_options.hpp"

namespace orrery {

namespace {

// A panel keeps its hue, darkened enough that white text on it reads at better than 10:1.
constexpr float kPanelShade = 0.35f;

bool HoldsText(const SceneObject& object) {
    if (object.GetComponent<Text>()) return true;
    return std::any_of(
        object.transform.children().begin(), object.transform.children().end(),
        [](const Transform* child) { return child->gameObject().GetComponent<Text>(); });
}

}  // namespace

void ApplyHighContrast(World& world) {
    for (Text* text : world.FindAll<Text>())
        text->color = kContrastText;
    for (Button* button : world.FindAll<Button>())
        button->color = kContrastButton;
    for (Image* image : world.FindAll<Image>()) {
        SceneObject& object = image->gameObject();
        if (object.GetComponent<Button>()) {
            image->color = kContrastButton;
        } else if (HoldsText(object)) {
            // A strip with nothing written on it (the dock's) stays as it is: what it holds is
            // drawn behind it.
            Color& c = image->color;
            c = {c.r * kPanelShade, c.g * kPanelShade, c.b * kPanelShade, 1};
        }
    }
}

void RegisterShownScene(World& world, std::string name, SceneBuilder builder) {
    world.RegisterScene(std::move(name), [builder = std::move(builder)](World& w) {
        builder(w);
        if (DisplayOptions::highContrast) ApplyHighContrast(w);
    });
}

}  // namespace orrery
