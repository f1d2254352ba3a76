#pragma once
// What a backend gives the world: a frame clock, input, drawing, sound and screenshots.
#include <string>

namespace orrery {

class World;
class SoundSource;

class Backend {
  public:
    virtual ~Backend() = default;
    // Seconds the coming frame stands for.
    virtual float NextFrameDuration() = 0;
    // Fills Input and Screen for the coming frame.
    virtual void PollInput() = 0;
    virtual void Render(World& world) = 0;
    virtual void PlaySound(const SoundSource& sound) = 0;
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

}  // namespace orrery
