/*
 * Puts process-wide state back to its starting values so that one run does not inherit another's.
 * ResetGame runs the shared services' reset first, then three local groups of static fields, then
 * the kernel and worker thread resets. A static field added elsewhere keeps its old value across
 * runs until it is set in one of these.
 */
#include "play/reset_game.hpp"

#include "frontend/settings_file.hpp"
#include "frontend/system_saver.hpp"
#include "platform/application.hpp"
#include "platform/services.hpp"
#include "platform/task_runner.hpp"
#include "play/announcements.hpp"
#include "simulation/display_options.hpp"
#include "simulation/game_state.hpp"
#include "simulation/globals.hpp"
#include "simulation/nbody_kernel.hpp"
#include "simulation/play_statistics.hpp"

namespace orrery {

namespace {

void ResetApplication() {
    Application::isEditor = false;
    Application::dataPath.clear();
    Application::persistentDataPath.clear();
    Application::documentsPath.clear();
    Application::screenshotsPath.clear();
    Application::shownRoot.clear();
    Application::quitRequested = false;
    Application::canQuit = true;
}

void ResetGlobals() {
    Globals::version = "mobile";
    Globals::mobile = "android";
    Globals::volumeOn = true;
    // This hook starts out pointing at SaveSettings, unlike the listeners in ResetPlayFields,
    // which start empty.
    Globals::writeSettings = &SaveSettings;
}

void ResetPlayFields() {
    GameState::distPerUnit = 1;
    GameState::camMode = false;
    GameState::placeTutorialDone = false;
    GameState::camTutorialDone = false;
    GameState::CAMDIFF = 1.5f;
    PlayStatistics::needsSession = true;
    SystemSaver::onSaved = nullptr;
    SystemSaver::savedLine.clear();
    SystemSaver::toldLine.clear();
    // Drops a listener left from an earlier run; TellNews tests for null before it calls.
    Announcer::onLine = nullptr;
    DisplayOptions::Reset();
}

}  // namespace

void ResetGame() {
    ResetServices();
    ResetApplication();
    ResetGlobals();
    ResetPlayFields();
    ResetIsa();
    ResetWorkerThreads();
}

}  // namespace orrery
