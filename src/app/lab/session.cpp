#include "app/lab/session.hpp"

#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "platform/services.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"

namespace orrery::lab {

std::optional<std::uint32_t> ReadSeed(const FieldReader& f) {
    if (!f.Has("seed")) return std::nullopt;
    return static_cast<std::uint32_t>(f.Integer("seed", 0, -2147483648LL, 4294967295LL));
}

float ReadFrameTime(const FieldReader& f) {
    float frameTime = f.Float("frameTime", SessionOptions().frameTime);
    if (!(frameTime > 0)) throw ScriptError("frameTime: expected a number above 0");
    return frameTime;
}

float ReadPixelRatio(const FieldReader& f) {
    float ratio = f.Float("pixelRatio", SessionOptions().pixelRatio);
    if (!Screen::IsPixelRatio(ratio)) {
        throw ScriptError("pixelRatio: expected a number above 0 and at most " +
                          std::to_string(static_cast<int>(Screen::kMaxPixelRatio)));
    }
    return ratio;
}

Session::Session(const SessionOptions& options) : backend_(options.frameTime) {
    // A session's services start as a fresh process's do: nothing held, the pointer at the
    // origin, no log. The game's class-wide fields are reset once per run (ResetGame), since
    // they outlive the scene loads within one.
    ResetServices();
    backend_.frameDurations = options.frameTimes;
    Globals::version = options.platform;
    Screen::width = options.screenWidth;
    Screen::height = options.screenHeight;
    Screen::pixelRatio = options.pixelRatio;
    Random::InitState(options.seed.value_or(0));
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
