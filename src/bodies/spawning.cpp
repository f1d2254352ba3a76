// New planets, stars, belts and clusters: each a copy of a template under `system`, appended
// to its list, counted, and given its orbit.
#include <algorithm>
#include <cmath>

#include "platform/application.hpp"
#include "platform/float_functions.hpp"
#include "platform/random.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "simulation/platform_rules.hpp"
#include "simulation/play_statistics.hpp"

namespace orrery {

namespace {

Planet* SpawnPlanet(GameScript& game) {
    if (!game.planet || !game.system) return nullptr;
    SceneObject* body = game.world().Instantiate(*game.planet, &game.system->transform);
    return body->GetComponent<Planet>();
}

}  // namespace

Vector2 GameScript::MapDropPoint(float x, float y) const {
    return {camOffset.x + (x - camOffset.x) * CAMDIFF, camOffset.y + (y - camOffset.y) * CAMDIFF};
}

std::optional<Asteroid> GameScript::SpawnAsteroid(float x, float y) {
    if (!asteroid || !system) return std::nullopt;
    const auto* record = asteroid->GetComponent<AsteroidRecord>();
    if (!record) return std::nullopt;
    ShowAsteroidSwarm();
    Asteroid roid = record->values;
    roid.x = x;
    roid.y = y;
    return roid;
}

void GameScript::AddPlanet(Vector3 pos, const Planet& obj) {
    Planet* body = SpawnPlanet(*this);
    if (!body) return;
    body->title = obj.title;
    body->isStar = obj.isStar;
    body->planetMaterial = obj.planetMaterial;
    body->trailColor = obj.trailColor;
    body->mass = obj.mass;
    body->scale = obj.scale;
    body->radius = obj.radius;
    Vector2 p = MapDropPoint(pos.x, pos.y);
    body->x = p.x;
    body->y = p.y;
    planets.push_back(body);
    if (numPlanets == 1 && CurrentPlatform().playsTheme && theme) theme->Play();
    numPlanets += 1;
    if (obj.isStar) {
        starsAdded += 1;
    } else {
        objectsAdded += 1;
    }
    UpdateDatabase();
    UpdateSystem(numPlanets - 1);
    ObjectAdded();
}

void GameScript::AddBelt(float x, float y) {
    Vector2 o(camOffset.x, camOffset.y);
    Vector2 p = MapDropPoint(x, y);
    float ex = p.x - o.x, ey = p.y - o.y;
    float R = std::sqrt(ex * ex + ey * ey);
    // Halves go to the even neighbour under the default rounding mode.
    int n = static_cast<int>(std::lrint(R * 10));
    for (int i = 0; i < n; ++i) {
        float theta = Random::Range(0.0f, 1.0f) * 6.28f;
        float t = Random::Range(0.0f, 1.0f);
        float rho = (R - R / 15) + ((R + R / 15) - (R - R / 15)) * t;
        std::optional<Asteroid> roid = SpawnAsteroid(rho * Cos(theta) + o.x * distPerUnit,
                                                     rho * Sin(theta) + o.y * distPerUnit);
        if (!roid) return;
        asteroids.push_back(*roid);
        numRoids += 1;
    }
    objectsAdded += 1;
    UpdateDatabase();
    UpdateSystemRoids(static_cast<int>(asteroids.size()) - n);
    ObjectAdded();
}

void GameScript::AddCluster(float x, float y) {
    Vector2 c = MapDropPoint(x, y);
    for (int i = 0; i < GameScript::kClusterSize; ++i) {
        float theta = Random::Range(0.0f, 1.0f) * 6.28f;
        float t = Random::Range(0.0f, 1.0f);
        float rho = t * 0.5f;
        std::optional<Asteroid> roid =
            SpawnAsteroid(c.x + rho * Cos(theta), c.y + rho * Sin(theta));
        if (!roid) return;
        numRoids += 1;
        asteroids.push_back(*roid);
    }
    objectsAdded += 1;
    UpdateDatabase();
    UpdateSystemRoids(static_cast<int>(asteroids.size()) - GameScript::kClusterSize);
    ObjectAdded();
}

void GameScript::AddPlanet() {
    for (int i = 0; i < 10; ++i) {
        float x = Random::Range(-100.0f, 100.0f);
        float y = Random::Range(-100.0f, 100.0f);
        Planet* body = SpawnPlanet(*this);
        if (!body) return;
        body->x = x;
        body->y = y;
        planets.push_back(body);
        numPlanets += 1;
        UpdateSystem(numPlanets - 1);
    }
}

void GameScript::AddPlanet(Vector3 pos) {
    Planet* body = SpawnPlanet(*this);
    if (!body) return;
    body->x = pos.x + camOffset.x * distPerUnit;
    body->y = pos.y + camOffset.y * distPerUnit;
    planets.push_back(body);
    numPlanets += 1;
    UpdateSystem(numPlanets - 1);
    if (objCount) objCount->text = std::to_string(numPlanets) + " Objects";
}

void GameScript::ObjectAdded() {
    if ((placeTutorialDone && !CurrentPlatform().repeatsTutorials) || dragged) return;
    dragged = true;
    SetShown(drag, false);
    SetShown(swipe, true);
}

void GameScript::UpdateDatabase() {
    if (Application::isEditor || !CurrentPlatform().keepsStatistics) return;
    if (!(curIntTime > static_cast<float>(updateInterval))) return;
    // Without a loader there is nowhere to write; the counts are dropped as a write would.
    if (PlayStatistics* statistics = FindStatistics(world())) {
        statistics->AddObjects(starsAdded, objectsAdded, cometsAdded);
    }
    curIntTime = 0;
    objectsAdded = cometsAdded = starsAdded = 0;
}

}  // namespace orrery
