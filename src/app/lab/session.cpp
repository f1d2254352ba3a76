#include "app/lab/session.hpp"

#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"

namespace orrery::lab {

Session::Session(const SessionOptions& options) : backend_(options.frameTime) {
    Globals::version = options.platform;
    Screen::width = options.screenWidth;
    Screen::height = options.screenHeight;
    Random::InitState(options.seed.value_or(0));
    Log::Clear();
    world_ = std::make_unique<World>(backend_);
    RegisterScenes(*world_);
}

Session::~Session() = default;

GameScript* Session::game() const {
    SceneObject* scripts = world_->Find("Scripts");
    return scripts ? scripts->GetComponent<GameScript>() : nullptr;
}

void WritePlanets(JsonWriter& json, const GameScript& game) {
    json.Key("planets").BeginArray();
    for (const Planet* p : game.planets) {
        json.BeginObject()
            .Field("title", std::string_view(p->title))
            .Field("isStar", p->isStar)
            .Field("mass", p->mass)
            .Field("scale", p->scale)
            .Field("radius", p->radius)
            .Field("x", p->x)
            .Field("y", p->y)
            .Field("z", p->z)
            .Field("vx", p->vx)
            .Field("vy", p->vy)
            .Field("novad", p->novad)
            .EndObject();
    }
    json.EndArray();
}

}  // namespace orrery::lab
