// What a removal from the cycle shows: a merge's explosion and boom, a swallow's sound, and the
// removed body's object going, with the camera's focus when it was that body.
#include "bodies/spawning.hpp"
#include "platform/world.hpp"

namespace orrery {

namespace {

void PlayCue(const Ref<SoundSource>& sound) {
    if (sound) sound->Play();
}

void Explode(GameState& game, const CycleEvent& merge) {
    if (!game.explosion) return;
    SceneObject* burst = game.world().Instantiate(*game.explosion, merge.absorbedAt, Identity());
    burst->transform.localScale = Vector3(merge.planet->scale);
    game.world().Destroy(burst, 2);
}

void DestroyPlanet(GameState& game, Planet* p) {
    SceneObject* object = &p->gameObject();
    game.world().Destroy(object);
    if (game.focus.get() == object) game.ReleaseFocus();
}

// The swarm that shows the asteroids goes with the last of them, as their objects would.
void HideEmptySwarm(GameState& game, const CycleEvent& removal) {
    if (removal.lastAsteroid && game.roidSwarm) game.world().Destroy(&game.roidSwarm->gameObject());
}

}  // namespace

void ShowRemoval(GameState& game, const CycleEvent& e) {
    using Kind = CycleEvent::Kind;
    switch (e.kind) {
        case Kind::kMerge:
            Explode(game, e);
            DestroyPlanet(game, e.planet);
            PlayCue(game.boom);
            break;
        case Kind::kEscapedPlanet:
            DestroyPlanet(game, e.planet);
            break;
        case Kind::kSwallowedAsteroid:
            HideEmptySwarm(game, e);
            PlayCue(game.pop);
            break;
        case Kind::kEscapedAsteroid:
            HideEmptySwarm(game, e);
            break;
        case Kind::kSwallowedComet:
            game.world().Destroy(&e.comet->gameObject());
            PlayCue(game.plink);
            break;
        case Kind::kEscapedComet:
            game.world().Destroy(&e.comet->gameObject());
            break;
    }
}

}  // namespace orrery
