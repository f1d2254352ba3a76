#pragma once
// The intro menu: start a game, switch the sounds and full screen, show the credits, quit.
#include <string>
#include <string_view>

#include "platform/controls.hpp"
#include "platform/scene_object.hpp"
#include "platform/ui.hpp"

namespace orrery {

class World;

class Intro : public ComponentOf<Intro, ControlTarget> {
  public:
    Ref<SceneObject> loading;
    Ref<Button> volumeBtn;
    Ref<Button> fsBtn;
    std::string volumeOn;
    std::string volumeOff;
    std::string goFs;
    std::string exitFs;
    Ref<SceneObject> content;
    Ref<SceneObject> closeBtn;

    void Start() override;
    void Update() override;

    void StartGame();
    void ToggleVolume();
    void ToggleFS();
    void ShowCredits();
    void ShowSystems();
    void ExitGame();
    bool CallControl(std::string_view action) override;

    bool fullScreenShown() const { return isFs; }

  private:
    void SwapVolGraphic();
    void SwapFSGraphic();

    bool isFs = false;
};

// Switches full screen from inside the pointer press itself, which is when a browser allows a
// page to take the whole screen. The scene binds its control's press to OnPointerDown.
class StartButtonScript : public ComponentOf<StartButtonScript> {
  public:
    Ref<Intro> introScript;

    void OnPointerDown();
};

// Counts a game (a session first where one is needed), then loads the platform's play scene.
void StartCountedGame(World& world);

// Sets the image a button shows, when the button has one.
void SetButtonImage(const Ref<Button>& button, const std::string& sprite);

}  // namespace orrery
