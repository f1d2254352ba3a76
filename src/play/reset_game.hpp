#pragma once
// One reset for the whole game: every class-wide field and shared service back to what a fresh
// process holds. A run calls it once at its start (the lab, a test, a fuzz input); loading a
// scene never does, since the class-wide fields outlive scene loads.
namespace orrery {

void ResetGame();

}  // namespace orrery
