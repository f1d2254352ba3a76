#pragma once
// A headless play scene built from the game's own scene content, with helpers to put bodies
// into it the way the spawning code does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/headless_backend.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "platform/services.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::testing {

struct BodySpec {
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float mass = 0;
    float scale = 0.2f;
    bool isStar = false;
    std::string title;
};

class PlayScene {
  public:
    explicit PlayScene(const std::string& platform = "mobile", float frameTime = 1.0f / 60.0f)
        : backend(frameTime) {
        Globals::version = platform;
        Random::InitState(1);
        world = std::make_unique<World>(backend);
        RegisterScenes(*world);
        world->LoadSceneNow(PlatformNamed(platform).playScene);
        game = world->Find("Scripts")->GetComponent<GameScript>();
        sun = game->sun->GetComponent<Planet>();
    }

    // Before play starts: the reference body's values.
    void SetSun(const BodySpec& s) { Apply(*sun, s); }
    void Begin() { world->RunPendingStarts(); }

    // A planet placed directly into the list, unseeded, as a scene would hold it.
    Planet* AddPlanet(const BodySpec& s) {
        SceneObject* object = world->Instantiate(*game->planet, &game->system->transform);
        auto* p = object->GetComponent<Planet>();
        Apply(*p, s);
        game->planets.push_back(p);
        game->numPlanets += 1;
        return p;
    }
    // Returns the asteroid's index in the list.
    std::size_t AddAsteroid(float x, float y, float vx = 0, float vy = 0) {
        Asteroid a = *game->SpawnAsteroid(x, y);
        a.vx = vx, a.vy = vy;
        game->asteroids.push_back(a);
        game->numRoids += 1;
        return game->asteroids.size() - 1;
    }
    Comet* AddComet(float x, float y, float vx = 0, float vy = 0) {
        auto* c = world->Instantiate(*game->comet, &game->system->transform)->GetComponent<Comet>();
        c->x = x, c->y = y, c->vx = vx, c->vy = vy;
        game->comets.push_back(c);
        game->numComets += 1;
        return c;
    }
    // Lets new bodies finish their set-up, as the next frame would.
    void Settle() { world->RunPendingStarts(); }

    int Count(const std::string& name) const {
        int n = 0;
        for (auto* renderer : world->FindAll<MeshRenderer>()) {
            if (renderer->gameObject().name == name && !renderer->gameObject().IsDestroyPending())
                ++n;
        }
        return n;
    }

    static void Apply(Planet& p, const BodySpec& s) {
        p.x = s.x, p.y = s.y, p.vx = s.vx, p.vy = s.vy;
        p.mass = s.mass, p.scale = s.scale, p.isStar = s.isStar, p.title = s.title;
    }

    HeadlessBackend backend;
    std::unique_ptr<World> world;
    GameScript* game = nullptr;
    Planet* sun = nullptr;
};

}  // namespace orrery::testing
