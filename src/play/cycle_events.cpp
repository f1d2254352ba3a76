// The frame's cycles and what follows them. The cycles change only the state they test; the
// removals they report are shown here in their order (a star's new look, then the removal's
// effects and sound), so every random draw, sound and count comes as it would one body at a
// time, at any number of cycles per frame.
#include "platform/task_runner.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "visuals/planet_look.hpp"

namespace orrery {

namespace {
// A tail's turn takes about half a microsecond; a chunk of them is worth handing out.
constexpr std::size_t kTailsPerChunk = 16;
constexpr double kNanosecondsPerTail = 500;
}  // namespace

void GameScript::RunGame() {
    TaskRunner& tasks = world().tasks();
    HearPlacements();
    RunCycles(tasks);
    for (const CycleEvent& e : cycleEvents())
        Show(e);
    // A tail points away from the pull of the frame's last cycle. Its pose is worked out from
    // the comet's own values and written to the comet's own object and emitter, which nothing
    // else writes, so each tail turns on whichever thread works it out.
    if (cyclesPerDraw <= 0) return;
    tasks.ParallelFor(
        comets.size(), kTailsPerChunk,
        [this](std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                TurnTail(*comets[i]);
        },
        double(comets.size()) * kNanosecondsPerTail);
}

void GameScript::Show(const CycleEvent& e) {
    bool collapsed = false;
    if (e.kind == CycleEvent::Kind::kMerge && e.survivor->look) {
        bool wasCollapsed = e.survivor->novad;
        e.survivor->look->ShowMass(*e.survivor, e.mass, e.survivorAt);
        collapsed = !wasCollapsed && e.survivor->novad;
    }
    Hear(e, collapsed);
    ShowRemoval(*this, e);
}

// A removal made outside the cycle is shown at once and forgotten.
void GameScript::ShowLast() {
    if (events_.empty()) return;
    Show(events_.back());
    events_.pop_back();
}

void GameScript::PlanetCollision(int survivor, int absorbed) {
    MergePlanets(static_cast<std::size_t>(survivor), static_cast<std::size_t>(absorbed));
    ShowLast();
}

void GameScript::KillPlanet(Planet* p) {
    RemovePlanet(p, CycleEvent::Kind::kEscapedPlanet);
    ShowLast();
}

void GameScript::KillAsteroid(std::size_t r) {
    RemoveAsteroid(r, CycleEvent::Kind::kEscapedAsteroid);
    ShowLast();
}

}  // namespace orrery
