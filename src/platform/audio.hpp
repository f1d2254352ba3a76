#pragma once
// A sound that can be played. Clips are made by code; the backend plays or records them.
#include <string>

#include "platform/component.hpp"

namespace orrery {

class SoundSource : public ComponentOf<SoundSource> {
  public:
    std::string clip;  // name of a synthesised clip
    float volume = 1;
    bool loop = false;

    void Play();
};

}  // namespace orrery
