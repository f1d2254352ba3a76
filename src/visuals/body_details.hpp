#pragma once
// The focused body's details in camera mode: a small panel beside the body with its title, its
// mass in Earth masses, for a star its class and the mass it needs for the next, its speed and
// its distance from the reference body. It follows the body on the screen and goes with the
// focus. It only reads the game: it never takes a pointer hit and changes nothing.
#include <string>
#include <vector>

#include "platform/scene_object.hpp"
#include "platform/ui.hpp"

namespace orrery {

class GameState;
class Planet;

// The panel's lines for a body, the reference body given; a planet has no class lines.
struct BodyDetailLines {
    std::string title, mass, starClass, nextClass, speed, distance;
};
BodyDetailLines DescribeBody(const Planet& body, const Planet& reference);

class BodyDetails : public ComponentOf<BodyDetails> {
  public:
    Ref<Image> panel;
    Ref<Text> title, mass, starClass, nextClass, speed, distance;
    float lineHeight = 26;
    float width = 320;
    Vector2 gap{24.0f, 0.0f};  // from the body's drawn edge on the screen to the panel's

    void Start() override;
    void Update() override;

  private:
    const Planet* FocusedBody() const;
    void Show(bool shown);
    void Fill(const BodyDetailLines& lines);
    void Place(Vector2 bodyOnScreen, float bodyRadius);
    std::vector<Ref<Text>> ShownLines() const;

    Ref<GameState> game;
};

}  // namespace orrery
