#pragma once
// One reset of the process-wide services, for tests and fuzzers that run many games in one
// process: each run then starts from the state a fresh process has.
namespace orrery {

// Input, time, screen, the shared random generator, the log and the order in which handles are
// handed out. Call it with no world alive.
void ResetServices();

}  // namespace orrery
