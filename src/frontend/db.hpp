#pragma once
// Play statistics of the desktop build, kept on the loader's "Persistent" object.
#include "platform/component.hpp"

namespace orrery {

class DB : public ComponentOf<DB> {
public:
    static inline bool needsSession = true;

    // The statistics component of "Persistent", or none when the run has no loader.
    static DB* DataBase();

    void AddObjects(int stars, int objects, int comets);
    void AddBlackHole();
};

}  // namespace orrery
