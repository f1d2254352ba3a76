#pragma once
// A sound that can be played. Clips are made by code; the backend plays or records them.
#include <string>

#include "platform/component.hpp"

namespace orrery {

// The one sound switch every source goes through: while it is off nothing starts, and a
// backend keeps what already plays silent.
struct AudioListener {
    static inline bool enabled = true;
};

class SoundSource : public ComponentOf<SoundSource> {
  public:
    std::string clip;  // name of a synthesised clip
    float volume = 1;
    bool loop = false;

    // Nothing while the switch is off; a looping source plays until Stop or its destruction.
    void Play();
    void Stop();
    void OnDestroy() override;

  private:
    bool playing_ = false;
};

}  // namespace orrery
