// What the player put in and what the cycles removed, handed to the announcer, and the lines it
// tells: to the page's live region always, and as captions and log lines when asked for.
#include "platform/log.hpp"
#include "platform/time.hpp"
#include "play/game_script.hpp"
#include "simulation/display_options.hpp"

namespace orrery {

namespace {
// Long enough to read a line of five words twice.
constexpr double kCaptionSeconds = 4;

News PlacementNews(const GameState::Placement& placed) {
    using Kind = GameState::Placement::Kind;
    switch (placed.kind) {
        case Kind::kBody:
            return {News::Kind::kPlaced, placed.title.empty() ? "a planet" : placed.title, {}};
        case Kind::kBelt:
            return {News::Kind::kPlaced, "asteroid belt", {}};
        case Kind::kCluster:
            return {News::Kind::kPlaced, "star cluster", {}};
        case Kind::kComet:
            break;
    }
    return {News::Kind::kLaunched, {}, {}};
}
}  // namespace

void GameScript::HearPlacements() {
    for (const Placement& placed : placements)
        announcer.Hear(PlacementNews(placed));
    placements.clear();
}

void GameScript::Hear(const CycleEvent& e, bool collapsed) {
    using Kind = CycleEvent::Kind;
    switch (e.kind) {
        case Kind::kMerge:
            announcer.Hear(
                {News::Kind::kMerged, BodyName(e.planet->title), BodyName(e.survivor->title)});
            if (collapsed) announcer.Hear({News::Kind::kCollapsed, {}, {}});
            break;
        case Kind::kEscapedPlanet:
            announcer.Hear({News::Kind::kBodyLost, BodyName(e.planet->title), {}});
            break;
        case Kind::kSwallowedAsteroid:
        case Kind::kEscapedAsteroid:
            announcer.Hear({News::Kind::kAsteroidLost, {}, {}});
            break;
        case Kind::kSwallowedComet:
        case Kind::kEscapedComet:
            announcer.Hear({News::Kind::kCometLost, {}, {}});
            break;
    }
}

void GameScript::TellNews() {
    double frame = Time::unscaledDeltaTime;
    if (captionLeft_ > 0) {
        captionLeft_ -= frame;
        if (captionLeft_ <= 0) SetShown(caption, false);
    }
    std::optional<std::string> line = announcer.Advance(frame);
    if (!line) return;
    if (Announcer::onLine) Announcer::onLine(*line);
    if (!DisplayOptions::captions) return;
    Log::Info(*line);
    if (captionText) {
        captionText->text = *line;
        SetShown(caption, true);
        captionLeft_ = kCaptionSeconds;
    }
}

}  // namespace orrery
