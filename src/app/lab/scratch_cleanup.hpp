#pragma once
// Removes the lab's scratch folder when SIGINT, SIGTERM or SIGHUP ends the program, then lets
// the signal end it as it would have. The handler only makes system calls, since a signal can
// arrive in the middle of anything.
#include <string>

namespace orrery::lab {

// Watches `folder` (an absolute path) until Forget; one folder at a time.
void RemoveOnSignal(const std::string& folder);
void ForgetOnSignal();

}  // namespace orrery::lab
