#pragma once
// Whether a held body shows its orbit ahead, kept in a small file of its own beside the
// settings file ("orbit_ahead.txt", holding "on" or "off"), so that the settings file's bytes
// never change for it.
#include <string>

namespace orrery {

// Empty where the run has chosen no folders.
std::string OrbitAheadFilePath();
// True unless the file says "off"; a missing, damaged or unreadable file leaves it on.
bool ReadOrbitAheadShown();
// Writes the choice; false, with one line in the log, when it cannot be kept.
bool WriteOrbitAheadShown(bool shown);

}  // namespace orrery
