#include "simulation/globals.hpp"

namespace orrery {

// The settings file is not written yet: these are the places where saves and loads arrive.
void Globals::SaveGame() {}
void Globals::LoadGame() {}

}  // namespace orrery
