// The play scene: the sun, the camera rig, the orbital plane, the controller on "Scripts",
// the head-up display, the hints, the sounds and the dock. The camera saves screenshots.
#include "bodies/dock_layout.hpp"
#include "bodies/drag_object.hpp"
#include "frontend/system_saver.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "play/game_script.hpp"
#include "play/key_placement.hpp"
#include "play/orbit_ahead_switch.hpp"
#include "play/systems_menu.hpp"
#include "scenes/contrast.hpp"
#include "scenes/menu_content.hpp"
#include "scenes/play_layout.hpp"
#include "scenes/scenes.hpp"
#include "scenes/templates.hpp"
#include "simulation/display_options.hpp"
#include "visuals/body_details.hpp"
#include "visuals/camera_script.hpp"
#include "visuals/capture_screen.hpp"
#include "visuals/planet_look.hpp"
#include "visuals/view_angle.hpp"

namespace orrery {

namespace {

constexpr float kDockDepth = 10;  // the dock sits 10 units in front of the camera
constexpr float kDockItemScale = 0.55f;
constexpr float kDockStripHeight = 96;
constexpr Vector2 kLabelSize{360, 32};
constexpr float kLabelFontSize = 24;
constexpr Vector2 kButtonSize{170, 44};
// The dock's items are lit as the interface is, not by the system's stars.
constexpr int kDockLayer = 5;

struct DockBody {
    const char* title;
    float mass;  // Earth masses
    float scale;
    Color color;
    const char* surface;  // the renderer's procedural surface
    bool isStar = false;
};

// A solar system's planets and a star; the star is about the Sun's mass.
constexpr DockBody kDockBodies[] = {
    {"Mercury", 0.055f, 0.10f, {0.65f, 0.6f, 0.55f, 1}, "cratered"},
    {"Venus", 0.815f, 0.15f, {0.9f, 0.8f, 0.55f, 1}, "cloudy"},
    {"Earth", 1.0f, 0.16f, {0.3f, 0.5f, 0.9f, 1}, "earth"},
    {"Mars", 0.107f, 0.12f, {0.85f, 0.4f, 0.25f, 1}, "rocky"},
    {"Jupiter", 317.8f, 0.40f, {0.85f, 0.7f, 0.55f, 1}, "banded"},
    {"Saturn", 95.2f, 0.35f, {0.9f, 0.8f, 0.6f, 1}, "banded"},
    {"Uranus", 14.5f, 0.25f, {0.6f, 0.85f, 0.9f, 1}, "icy"},
    {"Neptune", 17.1f, 0.25f, {0.3f, 0.45f, 0.95f, 1}, "icy"},
    {"Star", 333000, 0.9f, {1, 0.95f, 0.4f, 1}, "star", true},
};

SceneObject* MakeCameraRig(World& world, SceneObject*& camera) {
    SceneObject* holder = world.CreateObject("Cam Holder");
    camera = world.CreateObject("Main Camera", &holder->transform);
    camera->tag = "MainCamera";
    camera->transform.localPosition = {0, 0, -kCameraDistance};
    auto* view = camera->AddComponent<Camera>();
    view->fieldOfView = 60;
    // The dock hangs in the scene but is never hidden by it: a very large star stays behind.
    view->overlayLayer = kDockLayer;
    camera->AddComponent<ViewAngle>()->Fit();
    camera->AddComponent<CameraScript>()->holder = holder;
    camera->AddComponent<CaptureScreen>();
    return holder;
}

SceneObject* MakeSun(World& world, SceneObject& system, const BodyTemplates& templates) {
    SceneObject* sun = world.CreateObject("Sun", &system.transform);
    auto* surface = sun->AddComponent<MeshRenderer>();
    surface->material = Material{{1, 0.85f, 0.3f, 1}, "star", {0, 0, 0, 1}, Look::Star};
    surface->meshRadius = kBodyMeshRadius;
    surface->minRadiusPoints = kBodyMinPoints;
    AddBodyTrail(*sun);
    auto* body = sun->AddComponent<Planet>();
    body->title = "Sun";
    body->isStar = true;
    body->mass = 333000;
    body->scale = 1;
    body->trailColor = {1, 0.8f, 0.3f};
    templates.LinkEffects(*body);
    return sun;
}

SceneObject* MakeOrbitalPlane(World& world) {
    SceneObject* plane = world.CreateObject("Orbital Plane");
    plane->AddComponent<Collider>()->shape = ColliderShape::Plane;
    plane->AddComponent<PhysicsBody>();
    return plane;
}

Text* MakeLabel(World& world, const char* name, Anchor anchor, Vector2 offset, std::string text,
                Transform* parent = nullptr) {
    return MakeText(world, name, anchor, offset, std::move(text), kLabelSize, kLabelFontSize,
                    parent);
}

// The button calls the controller's operation of that name, as the scene editor binds it.
// Its image shows an icon at the left; a caption, when given, sits beside it.
SceneObject* MakeButton(World& world, ControlTarget& target, const char* name, const char* action,
                        Anchor anchor, Vector2 offset, const char* icon, const char* caption,
                        Transform* parent = nullptr) {
    constexpr Color kColor{0.15f, 0.2f, 0.35f, 0.85f};
    SceneObject* object = world.CreateObject(name, parent);
    auto* image = object->AddComponent<Image>();
    image->anchor = anchor;
    image->offset = offset;
    image->size = kButtonSize;
    image->color = kColor;
    image->sprite = icon;
    BindControl(*AddButton(*object, action, anchor, offset, kButtonSize), target);
    if (*caption) {
        Text* label = MakeLabel(world, (std::string(name) + " Text").c_str(), anchor,
                                offset + Vector2(18, 0), caption, &object->transform);
        label->size = {kButtonSize.x - 36, kButtonSize.y};
        label->fontSize = 20;
    }
    return object;
}

SceneObject* MakeHint(World& world, const char* name, std::string text, float height,
                      Transform* parent = nullptr) {
    SceneObject* hint = world.CreateObject(name, parent);
    auto* panel = hint->AddComponent<Image>();
    panel->offset = {0, height};
    panel->size = {static_cast<float>(text.size()) * 14 + 60, 54};
    panel->color = {0.05f, 0.08f, 0.16f, 0.7f};
    panel->raycastTarget = false;  // a hint never stops a touch
    Text* label = MakeLabel(world, (std::string(name) + " Text").c_str(), Anchor::Center,
                            {0, height}, std::move(text), &hint->transform);
    label->size = panel->size;
    label->fontSize = 26;
    return hint;
}

Ref<SoundSource> MakeSound(World& world, const char* name, const char* clip, bool loop = false) {
    SceneObject* object = world.CreateObject(name);
    auto* sound = object->AddComponent<SoundSource>();
    sound->clip = clip;
    sound->loop = loop;
    return sound;
}

SceneObject* MakeDockItem(World& world, Transform& dock, const char* name, const char* type) {
    SceneObject* item = world.CreateObject(name, &dock);
    item->tag = "DockPlanet";
    item->layer = kDockLayer;
    item->transform.localScale = Vector3(kDockItemScale);
    item->AddComponent<Collider>()->radius = 0.6f;
    item->AddComponent<DragObject>()->type = type;
    return item;
}

Material MaterialOf(const DockBody& entry) {
    return {entry.color, entry.surface, {0, 0, 0, 1}, entry.isStar ? Look::Star : Look::Surface};
}

void MakeDockBody(World& world, Transform& dock, const DockBody& entry,
                  const BodyTemplates& templates) {
    SceneObject* item = MakeDockItem(world, dock, entry.title, "planet");
    item->AddComponent<MeshRenderer>()->material = MaterialOf(entry);
    // A trail starts once a body is in space: the item leaves no streak while it is dragged
    // or goes back to its slot.
    item->AddComponent<Trail>()->enabled = false;
    // The faint path a release would give the body.
    auto* ahead = item->AddComponent<Line>();
    ahead->color = {0.75f, 0.8f, 1.0f, 0.35f};
    ahead->width = 0.03f;
    auto* body = item->AddComponent<Planet>();
    body->look = &BodyLook::Instance();
    body->title = entry.title;
    body->fromDock = true;
    body->isStar = entry.isStar;
    body->dockStar = entry.isStar;
    body->mass = entry.mass;
    body->scale = entry.scale;
    body->planetMaterial = MaterialOf(entry);
    body->trailColor = {entry.color.r, entry.color.g, entry.color.b};
    templates.LinkEffects(*body);
    if (entry.isStar) {
        SceneObject* halo = world.CreateObject("Halo", &item->transform);
        halo->layer = kDockLayer;
        halo->AddComponent<PointLight>()->range = 1.6f;
        auto* glow = halo->AddComponent<MeshRenderer>();
        glow->mesh = Mesh::Disc;
        glow->material = Material{{1, 0.9f, 0.5f, 0.5f}, "", {0, 0, 0, 1}, Look::Glow};
        glow->meshRadius = 1.3f;
    }
}

// The dock hangs in front of the camera so that it stays in view; its strip of screen sits
// under the items and turns releases over it into no-ops.
std::vector<Ref<DockItem>> MakeDock(World& world, SceneObject& camera,
                                    const BodyTemplates& templates) {
    SceneObject* dock = world.CreateObject("Dock", &camera.transform);
    dock->transform.localPosition = {0, 0, kDockDepth};
    auto* layout = dock->AddComponent<DockLayout>();
    layout->depth = kDockDepth;
    layout->stripHeight = kDockStripHeight;
    layout->itemScale = kDockItemScale;
    SceneObject* strip = world.CreateObject("Dock Strip", &dock->transform);
    auto* panel = strip->AddComponent<Image>();
    panel->anchor = Anchor::BottomStretch;
    panel->size = {0, kDockStripHeight};
    panel->offset = {0, kDockStripHeight / 2};
    panel->color = {0.1f, 0.14f, 0.26f, 0.35f};
    layout->strip = panel;
    for (const DockBody& body : kDockBodies)
        MakeDockBody(world, dock->transform, body, templates);
    SceneObject* belt = MakeDockItem(world, dock->transform, "Belt", "belt");
    belt->AddComponent<MeshRenderer>()->mesh = Mesh::Ring;
    belt->GetComponent<MeshRenderer>()->material =
        Material{{0.75f, 0.7f, 0.6f, 0.9f}, "", {0, 0, 0, 1}, Look::Rings};
    belt->AddComponent<Line>()->color = {0.7f, 0.7f, 0.8f, 0.6f};
    SceneObject* cluster = MakeDockItem(world, dock->transform, "Cluster", "cluster");
    cluster->AddComponent<MeshRenderer>()->material = Material{{0.7f, 0.65f, 0.6f, 1}, "rock"};
    cluster->AddComponent<Line>()->color = {0.7f, 0.7f, 0.8f, 0.6f};

    std::vector<Ref<DockItem>> items;
    for (Transform* child : dock->transform.children()) {
        if (auto* item = child->gameObject().GetComponent<DragObject>()) items.emplace_back(item);
    }
    return items;
}

void MakeHud(World& world, GameScript& game, PlayInterface& layout) {
    SceneObject* readout = world.CreateObject("Readout Panel");
    auto* back = readout->AddComponent<Image>();
    back->anchor = Anchor::TopLeft;
    back->offset = {122, -60};
    back->size = {228, 104};
    back->color = {0.05f, 0.08f, 0.16f, 0.55f};
    back->raycastTarget = false;
    layout.readout = back;
    Transform* on = &readout->transform;
    game.objCount = MakeLabel(world, "Object Count", Anchor::TopLeft, {122, -28}, "1 Objects", on);
    game.fpsCount = MakeLabel(world, "FPS Count", Anchor::TopLeft, {122, -60}, "0 FPS", on);
    game.deltaText =
        MakeLabel(world, "Delta Text", Anchor::TopLeft, {122, -92}, "Delta: -0.02", on);
    for (Text* label : {game.objCount.get(), game.fpsCount.get(), game.deltaText.get()}) {
        label->align = TextAlign::Left;
        label->fontSize = 22;
        label->size.x = 212;
    }

    SceneObject* warn = world.CreateObject("Reset Warning");
    auto* panel = warn->AddComponent<Image>();
    panel->size = {520, 90};
    panel->color = {0.3f, 0.05f, 0.05f, 0.85f};
    game.resetWarn = warn;
    game.resetText = MakeLabel(world, "Reset Text", Anchor::Center, {0, 0}, "", &warn->transform);
    warn->SetActive(false);
    layout.warning = panel;
    layout.warningText = game.resetText;

    struct Control {
        const char *name, *action, *icon, *caption;
        Vector2 offset;  // from the top right, where the screen is roomy
    };
    constexpr Control kControls[] = {
        {"Mode Button", "SwapMode", "mode", "Cam Mode", {-100, -32}},
        {"Delta Plus", "DeltaPlus", "faster", "Faster", {-100, -84}},
        {"Delta Minus", "DeltaMinus", "slower", "Slower", {-100, -136}},
        {"Menu Button", "ResetFamilies", "back", "Menu", {-100, -188}},
    };
    for (const Control& c : kControls) {
        layout.buttons.emplace_back(MakeButton(world, game, c.name, c.action, Anchor::TopRight,
                                               c.offset, c.icon, c.caption));
        layout.roomyOffsets.push_back(c.offset);
    }
    game.camPlaceButtonText = layout.buttons.front()
                                  ->transform.Find("Mode Button Text")
                                  ->gameObject()
                                  .GetComponent<Text>();
}

// The placing hints belong to placing mode, so they go with its group; the camera's hints
// teach in both modes what camera mode does.
void MakeHints(World& world, GameScript& game, PlayInterface& layout) {
    Transform* placing = &game.planetMode->transform;
    game.drag = MakeHint(world, "Drag Hint", "Drag a body from the dock into space", 150, placing);
    game.swipe =
        MakeHint(world, "Swipe Hint", "Swipe across space to launch a comet", 150, placing);
    game.pinch = MakeHint(world, "Pinch Hint", "In Cam Mode, pinch or scroll to zoom", -170);
    game.dragCamera = MakeHint(world, "Drag Camera Hint", "Drag to orbit the view", -170);
    game.pan = MakeHint(world, "Pan Hint", "Drag with two fingers or use the arrows to pan", -170);
    layout.placingHints = {game.drag, game.swipe};
    layout.cameraHints = {game.pinch, game.dragCamera, game.pan};
}

// The save button beside the mode button, F5, and the line that says where the system went.
void MakeSaveControl(World& world, PlayInterface& layout) {
    auto* saver = world.CreateObject("System Saver")->AddComponent<SystemSaver>();
    Text* line = MakeLabel(world, "Saved Text", Anchor::Top, {0, -80}, "");
    line->size = {720, 28};
    line->fontSize = 18;
    saver->savedText = line;
    layout.savedText = line;
    constexpr Vector2 kBesideMode{-280, -32};
    layout.buttons.emplace_back(MakeButton(world, *saver, "Save Button", "SaveSystem",
                                           Anchor::TopRight, kBesideMode, "save", "Save System"));
    layout.roomyOffsets.push_back(kBesideMode);
}

// What happens, in a line under the save line, when captions are asked for; without them the
// scene holds nothing of it.
void MakeCaption(World& world, GameScript& game, PlayInterface& layout) {
    if (!DisplayOptions::captions) return;
    SceneObject* caption = MakeHint(world, "Caption", "", -112);
    caption->SetActive(false);
    game.caption = caption;
    game.captionText = caption->transform.Find("Caption Text")->gameObject().GetComponent<Text>();
    layout.caption = caption;
}

// The orbit ahead's switch under the menu button, and O; each path ahead has its faint line.
void MakeOrbitAheadControls(World& world, SceneObject& scripts, PlayInterface& layout) {
    auto* toggle = scripts.AddComponent<OrbitAheadSwitch>();
    constexpr Vector2 kUnderMenu{-100, -240};
    SceneObject* button = MakeButton(world, *toggle, "Orbit Button", "ToggleOrbitAhead",
                                     Anchor::TopRight, kUnderMenu, "orbit", "Orbit: On");
    toggle->label = button->transform.Find("Orbit Button Text")->gameObject().GetComponent<Text>();
    layout.buttons.emplace_back(button);
    layout.roomyOffsets.push_back(kUnderMenu);
    auto faint = [&scripts] {
        Line* line = scripts.AddComponent<Line>();
        line->color = {0.75f, 0.8f, 1.0f, 0.35f};
        line->width = 0.03f;
        return line;
    };
    scripts.AddComponent<FollowedPathAhead>()->line = faint();
    scripts.AddComponent<SwipePathAhead>()->line = faint();
}

// The focused body's panel in camera mode; its lines hang under it, so they show with it.
void MakeBodyDetails(World& world, PlayInterface& layout) {
    auto* details = world.CreateObject("Body Details")->AddComponent<BodyDetails>();
    SceneObject* panel = world.CreateObject("Body Panel", &details->transform());
    auto* image = panel->AddComponent<Image>();
    image->color = {0.05f, 0.08f, 0.16f, 0.8f};
    // The panel lies over space the player taps and drags: it must never take a pointer.
    image->raycastTarget = false;
    details->panel = image;
    layout.bodyPanel = image;
    auto line = [&](const char* name, float fontSize) {
        Text* text = MakeLabel(world, name, Anchor::BottomLeft, {0, 0}, "", &panel->transform);
        text->fontSize = fontSize;
        return Ref<Text>(text);
    };
    details->title = line("Body Title", 22);
    details->mass = line("Body Mass", 17);
    details->starClass = line("Body Class", 17);
    details->nextClass = line("Body Next Class", 17);
    details->speed = line("Body Speed", 17);
    details->distance = line("Body Distance", 17);
}

void MakeSounds(World& world, GameScript& game) {
    game.theme = MakeSound(world, "Theme", "theme", true);
    game.boom = MakeSound(world, "Boom", "boom");
    game.plink = MakeSound(world, "Plink", "plink");
    game.pop = MakeSound(world, "Pop", "pop");
}

}  // namespace

void LayOutDock(World& world) {
    for (DockLayout* layout : world.FindAll<DockLayout>())
        layout->LayOut();
}

void BuildPlayScene(World& world) {
    BodyTemplates templates = MakeBodyTemplates(world);
    SceneObject* camera = nullptr;
    SceneObject* holder = MakeCameraRig(world, camera);
    SceneObject* system = world.CreateObject("System");
    SceneObject* sun = MakeSun(world, *system, templates);

    SceneObject* scripts = world.CreateObject("Scripts");
    auto* game = scripts->AddComponent<GameScript>();
    game->system = system;
    game->sun = sun;
    game->planet = templates.planet;
    game->asteroid = templates.asteroid;
    game->comet = templates.comet;
    game->explosion = templates.explosion;
    game->orbitalPlane = MakeOrbitalPlane(world);
    game->camHolder = holder;

    game->dockObjects = MakeDock(world, *camera, templates);
    game->planetMode = world.Find("Dock");
    game->dockLayout = game->planetMode->GetComponent<DockLayout>();
    SceneObject* viewing = world.CreateObject("Camera Mode");
    // The layout is made last, so that it arranges what the frame's other routines show.
    PlayInterface layout;
    layout.dock = game->planetMode->GetComponent<DockLayout>();
    layout.cameraModeText =
        MakeLabel(world, "Camera Mode Text", Anchor::Bottom, {0, 40},
                  "Orbit, pan and zoom the view; tap a body to follow it", &viewing->transform);
    layout.releaseButton =
        MakeButton(world, *game, "Release Focus", "ReleaseFocus", Anchor::BottomRight, {-100, 40},
                   "focus", "Release", &viewing->transform);
    game->cameraMode = viewing;
    MakeHud(world, *game, layout);
    MakeHints(world, *game, layout);
    MakeSounds(world, *game);
    MakeSaveControl(world, layout);
    MakeCaption(world, *game, layout);
    MakeOrbitAheadControls(world, *scripts, layout);
    MakeBodyDetails(world, layout);
    LayOutDock(world);
    auto* arranger = scripts->AddComponent<PlayLayout>();
    static_cast<PlayInterface&>(*arranger) = layout;
    arranger->Arrange();
    auto* keys = scripts->AddComponent<KeyPlacement>();
    for (Ref<Line>& tick : keys->crossTicks)
        tick = scripts->AddComponent<Line>();
    keys->aimShaft = scripts->AddComponent<Line>();
    keys->aimHead = scripts->AddComponent<Line>();
    // Last, so that every other part of the scene is awake when the chosen system goes in.
    if (ChosenSystem::next) scripts->AddComponent<ChosenSystemStart>();
}

void RegisterScenes(World& world) {
    for (const char* name : {"main", "main web", "main mobile"}) {
        RegisterShownScene(world, name, BuildPlayScene);
    }
    RegisterFrontEndScenes(world);
    DefineSoundClips();
}

}  // namespace orrery
