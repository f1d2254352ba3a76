#pragma once
// A sun with planets on rings and asteroids on a spiral belt, far enough apart not to merge: the
// system the frame and cycle benchmarks measure.
#include <cmath>
#include <string>

#include "platform/headless/headless_backend.hpp"
#include "platform/random.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"

namespace orrery {

struct BeltShape {
    float innerRadius = 4;
    float widening = 0.0004f;  // units outwards per asteroid
};

struct BenchSystem {
    HeadlessBackend backend;
    World world{backend};
    GameScript* game = nullptr;

    BenchSystem(int planets, int asteroids, BeltShape belt = {}) {
        Globals::version = "mobile";
        Random::InitState(3);
        RegisterScenes(world);
        world.LoadSceneNow("main mobile");
        game = world.Find("Scripts")->GetComponent<GameScript>();
        world.RunPendingStarts();
        AddPlanets(planets);
        AddBelt(asteroids, belt);
        world.RunPendingStarts();
    }

  private:
    void AddPlanets(int planets) {
        for (int i = 0; i < planets; ++i) {
            float angle = 0.7f * float(i), r = 3 + 1.5f * float(i);
            Planet record;
            // Assigning the char pointer itself trips a false -Wrestrict of GCC 12 at -O3.
            record.title = std::string("p");
            record.mass = 1;
            record.scale = 0.01f;
            record.radius = 0.03f;
            game->AddPlanet({r * std::cos(angle) / 1.5f, r * std::sin(angle) / 1.5f, 0}, record);
        }
    }

    void AddBelt(int asteroids, BeltShape belt) {
        int first = static_cast<int>(game->asteroids.size());
        for (int i = 0; i < asteroids; ++i) {
            float angle = 0.01f * float(i), r = belt.innerRadius + belt.widening * float(i);
            game->asteroids.push_back(
                *game->SpawnAsteroid(r * std::cos(angle), r * std::sin(angle)));
            game->numRoids += 1;
        }
        game->UpdateSystemRoids(first);
    }
};

}  // namespace orrery
