// New planets, stars, belts and clusters: each a copy of a template under `system`, appended
// to its list, counted, and given its orbit.
#include <algorithm>
#include <cmath>

#include "bodies/spawning.hpp"
#include "platform/application.hpp"
#include "platform/float_functions.hpp"
#include "platform/random.hpp"
#include "platform/world.hpp"
#include "simulation/platform_rules.hpp"
#include "simulation/play_statistics.hpp"

namespace orrery {

namespace {

Planet* SpawnPlanet(GameState& game) {
    if (!game.planet || !game.system) return nullptr;
    SceneObject* body = game.world().Instantiate(*game.planet, &game.system->transform);
    return body->GetComponent<Planet>();
}

}  // namespace

Vector2 MapDropPoint(const GameState& game, float x, float y) {
    return {game.camOffset.x + (x - game.camOffset.x) * game.CAMDIFF,
            game.camOffset.y + (y - game.camOffset.y) * game.CAMDIFF};
}

std::optional<Asteroid> SpawnAsteroid(GameState& game, float x, float y) {
    if (!game.asteroid || !game.system) return std::nullopt;
    const auto* record = game.asteroid->GetComponent<AsteroidRecord>();
    if (!record) return std::nullopt;
    ShowAsteroidSwarm(game);
    Asteroid roid = record->values;
    roid.x = x;
    roid.y = y;
    return roid;
}

void AddPlanet(GameState& game, Vector3 pos, const Planet& obj) {
    Planet* body = SpawnPlanet(game);
    if (!body) return;
    body->title = obj.title;
    body->isStar = obj.isStar;
    body->planetMaterial = obj.planetMaterial;
    body->trailColor = obj.trailColor;
    body->mass = obj.mass;
    body->scale = obj.scale;
    body->radius = obj.radius;
    Vector2 p = MapDropPoint(game, pos.x, pos.y);
    body->x = p.x;
    body->y = p.y;
    game.planets.push_back(body);
    game.placements.push_back({GameState::Placement::Kind::kBody, obj.title});
    if (game.numPlanets == 1 && CurrentPlatform().playsTheme && game.theme) game.theme->Play();
    game.numPlanets += 1;
    if (obj.isStar) {
        game.starsAdded += 1;
    } else {
        game.objectsAdded += 1;
    }
    UpdateDatabase(game);
    UpdateSystem(game, game.numPlanets - 1);
    ObjectAdded(game);
}

void AddBelt(GameState& game, float x, float y) {
    Vector2 o(game.camOffset.x, game.camOffset.y);
    Vector2 p = MapDropPoint(game, x, y);
    float ex = p.x - o.x, ey = p.y - o.y;
    float R = std::sqrt(ex * ex + ey * ey);
    // Halves go to the even neighbour under the default rounding mode.
    int n = static_cast<int>(std::lrint(R * 10));
    for (int i = 0; i < n; ++i) {
        float theta = Random::Range(0.0f, 1.0f) * 6.28f;
        float t = Random::Range(0.0f, 1.0f);
        float rho = (R - R / 15) + ((R + R / 15) - (R - R / 15)) * t;
        std::optional<Asteroid> roid =
            SpawnAsteroid(game, rho * Cos(theta) + o.x * game.distPerUnit,
                          rho * Sin(theta) + o.y * game.distPerUnit);
        if (!roid) return;
        game.asteroids.push_back(*roid);
        game.numRoids += 1;
    }
    game.objectsAdded += 1;
    game.placements.push_back({GameState::Placement::Kind::kBelt, ""});
    UpdateDatabase(game);
    UpdateSystemRoids(game, static_cast<int>(game.asteroids.size()) - n);
    ObjectAdded(game);
}

void AddCluster(GameState& game, float x, float y) {
    Vector2 c = MapDropPoint(game, x, y);
    for (int i = 0; i < GameState::kClusterSize; ++i) {
        float theta = Random::Range(0.0f, 1.0f) * 6.28f;
        float t = Random::Range(0.0f, 1.0f);
        float rho = t * 0.5f;
        std::optional<Asteroid> roid =
            SpawnAsteroid(game, c.x + rho * Cos(theta), c.y + rho * Sin(theta));
        if (!roid) return;
        game.numRoids += 1;
        game.asteroids.push_back(*roid);
    }
    game.objectsAdded += 1;
    game.placements.push_back({GameState::Placement::Kind::kCluster, ""});
    UpdateDatabase(game);
    UpdateSystemRoids(game, static_cast<int>(game.asteroids.size()) - GameState::kClusterSize);
    ObjectAdded(game);
}

void AddPlanets(GameState& game) {
    for (int i = 0; i < 10; ++i) {
        float x = Random::Range(-100.0f, 100.0f);
        float y = Random::Range(-100.0f, 100.0f);
        Planet* body = SpawnPlanet(game);
        if (!body) return;
        body->x = x;
        body->y = y;
        game.planets.push_back(body);
        game.numPlanets += 1;
        UpdateSystem(game, game.numPlanets - 1);
    }
}

void AddPlanet(GameState& game, Vector3 pos) {
    Planet* body = SpawnPlanet(game);
    if (!body) return;
    body->x = pos.x + game.camOffset.x * game.distPerUnit;
    body->y = pos.y + game.camOffset.y * game.distPerUnit;
    game.planets.push_back(body);
    game.numPlanets += 1;
    UpdateSystem(game, game.numPlanets - 1);
    if (game.objCount) game.objCount->text = std::to_string(game.numPlanets) + " Objects";
}

void ObjectAdded(GameState& game) {
    if ((game.placeTutorialDone && !CurrentPlatform().repeatsTutorials) || game.dragged) return;
    game.dragged = true;
    SetShown(game.drag, false);
    SetShown(game.swipe, true);
}

void UpdateDatabase(GameState& game) {
    if (Application::isEditor || !CurrentPlatform().keepsStatistics) return;
    if (!(game.curIntTime > static_cast<float>(game.updateInterval))) return;
    // Without a loader there is nowhere to write; the counts are dropped as a write would.
    if (PlayStatistics* statistics = FindStatistics(game.world())) {
        statistics->AddObjects(game.starsAdded, game.objectsAdded, game.cometsAdded);
    }
    game.curIntTime = 0;
    game.objectsAdded = game.cometsAdded = game.starsAdded = 0;
}

}  // namespace orrery
