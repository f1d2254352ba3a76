#pragma once
// The O key and the play scene's button show or hide the orbit ahead: of a held body, of a
// comet being swiped, and of the body Cam Mode follows. The choice outlives the run.
#include "bodies/path_ahead.hpp"
#include "platform/component.hpp"
#include "platform/controls.hpp"
#include "platform/input.hpp"
#include "platform/rendering.hpp"

namespace orrery {

class OrbitAheadSwitch : public ComponentOf<OrbitAheadSwitch, ControlTarget> {
  public:
    Key key = Key::O;
    // The button's caption, which says whether the orbit ahead is shown.
    Ref<Text> label;

    void Start() override;
    void Update() override;
    void Toggle();
    bool CallControl(std::string_view action) override;

  private:
    void ShowLabel();
};

// In Cam Mode, the path ahead of the followed planet or star, on the line beside it.
class FollowedPathAhead : public ComponentOf<FollowedPathAhead> {
  public:
    Ref<Line> line;

    void Update() override;
    void OnDestroy() override;
    // Works out the path from the game as it stands now, and shows it.
    void FinishPath();

  private:
    const Planet* Followed() const;
    OwnPathAhead ahead_;
};

// While a comet is being swiped, the path a release in the next frame would launch it on.
class SwipePathAhead : public ComponentOf<SwipePathAhead> {
  public:
    Ref<Line> line;

    void Update() override;
    void OnDestroy() override;
    // Works out the path of a release in the next frame now, and shows it.
    void FinishPath();

  private:
    OwnPathAhead ahead_;
};

}  // namespace orrery
