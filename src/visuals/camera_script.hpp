#pragma once
// The camera controller on the main camera, active in camera mode: two fingers pan or zoom,
// one finger (or the mouse on the web build) orbits, arrow keys pan, W and S or the scroll
// wheel zoom. Orbiting turns the holder, panning moves it, zooming moves the camera along its
// view axis between 1 and 30 units from the holder.
#include "platform/scene_object.hpp"
#include "simulation/camera_controller.hpp"

namespace orrery {

class GameState;

// How far behind its holder the camera views the plane of play, as placing mode has it.
inline constexpr float kCameraDistance = 15;

class CameraScript : public ComponentOf<CameraScript, CameraController> {
  public:
    Ref<SceneObject> holder;

    void Awake() override;
    void Update() override;
    // Puts the view back: holder at the view centre without rotation, camera kCameraDistance
    // behind it.
    void Reset() override;

  private:
    void TrackPointers();
    void TwoFingerGesture();
    void MouseOrbit();
    void OneFingerOrbit();
    void ArrowKeys();
    // False when a refused step ends this frame's handling.
    bool WAndSKeys();
    void ScrollWheel();
    void Zoom(float step);
    void Pinched();
    void Dragged();
    void Panned();

    Ref<GameState> gameScript;
    bool mouseIsDown = false;
    bool touchIsDown = false;
    float startDistance = 0;
};

}  // namespace orrery
