#pragma once
// The play scene's interface for every screen: the readout at the top left, the controls at
// the top right (with captions on a roomy screen, as icons in a row or, held upright, in a
// column on a phone), the save line and the camera's hints in the free space at the top, the
// placing hints just above the dock, the camera mode's line and button along the bottom, and
// the idle warning and the body panel in the space left between.
#include <vector>

#include "bodies/dock_layout.hpp"
#include "scenes/interface_layout.hpp"

namespace orrery {

// What the layout arranges, as the scene made it.
struct PlayInterface {
    Ref<Image> readout;
    std::vector<Ref<SceneObject>> buttons;  // Mode, Faster, Slower, Menu, Save
    std::vector<Vector2> roomyOffsets;      // each button's place from the top right
    Ref<Text> savedText;
    Ref<SceneObject> caption;  // none unless captions were asked for
    std::vector<Ref<SceneObject>> cameraHints, placingHints;
    Ref<Text> cameraModeText;
    Ref<SceneObject> releaseButton;
    Ref<Image> warning;
    Ref<Text> warningText;
    Ref<Image> bodyPanel;
    Ref<DockLayout> dock;
};

class PlayLayout : public ComponentOf<PlayLayout, InterfaceLayout>, public PlayInterface {
  public:
    void Arrange() override;

  private:
    struct Bands {
        float top = 0;     // the lowest edge of what stands along the top
        float bottom = 0;  // the highest edge of what stands along the bottom
    };
    float ArrangeButtons(bool roomy, bool upright);
    float ArrangeTopStack(bool roomy);
    float ArrangeBottom(bool roomy);
    void ArrangeWarning(const Bands& bands, bool roomy);
    void KeepBodyPanelIn(const Bands& bands);
    void DropHintsWithoutRoom(Bands& bands);
    std::size_t Signature() const;

    bool arranged_ = false;
    std::size_t signature_ = 0;
    Bands bands_;
    std::vector<Box> hintBoxes_;  // the camera's hints, then the placing hints
    float savedBottom_ = 0;       // the save line's lower edge, or the screen's top

    // Edges of the top's blocks during one arrangement, points.
    float readoutRight_ = 0, readoutBottom_ = 0;
    float blockLeft_ = 0;         // the controls' left edge
    float belowReadoutLeft_ = 0;  // the left edge of controls that reach below the readout
};

}  // namespace orrery
