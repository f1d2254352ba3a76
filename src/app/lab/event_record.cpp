/*
 * Packs scripted events into small entries of one fixed layout and rebuilds them on request. Add
 * and KindOf are mirror images: the variant index stored in kind decides what code, detail, x and
 * y mean, so a change to one needs the same change in the other. Call and scene names share one
 * table, and entries hold only an index into it. Events must be added in frame order, since
 * EventsBefore stops at the first one that is too late.
 */
#include "app/lab/event_record.hpp"

#include <algorithm>
#include <stdexcept>

namespace orrery::lab {

namespace {

// KindOf reads the kind back by its index in the variant.
template <std::size_t index, class Kind>
constexpr bool kAt = std::is_same_v<std::variant_alternative_t<index, ScriptedKind>, Kind>;
// Adding or reordering alternatives stops the build here, until the case numbers in KindOf are
// brought into line.
static_assert(kAt<0, ScriptedTouch> && kAt<1, ScriptedMouse> && kAt<2, ScriptedWheel> &&
              kAt<3, ScriptedKey> && kAt<4, ScriptedResize> && kAt<5, ScriptedCall> &&
              kAt<6, ScriptedLoad> && kAt<7, ScriptedLetGo> &&
              std::variant_size_v<ScriptedKind> == 8);

// The flag bit tells a point at 0, 0 from no point at all.
std::optional<Vector2> PointOf(std::uint8_t has, std::uint8_t flag, float x, float y) {
    if (!(has & flag)) return std::nullopt;
    return Vector2(x, y);
}

}  // namespace

// Returns the index of a known name or appends a new one. Indices 0 to 255 fill the byte, so the
// 257th different name throws, before either the table or the record has changed.
std::uint8_t EventRecord::NameIndex(const std::string& name) {
    auto found = std::find(names_.begin(), names_.end(), name);
    if (found != names_.end()) return static_cast<std::uint8_t>(found - names_.begin());
    if (names_.size() > 255) throw std::length_error("an event record holds 256 names at most");
    names_.push_back(name);
    return static_cast<std::uint8_t>(names_.size() - 1);
}

void EventRecord::Add(const ScriptedEvent& event) {
    Kept k;
    k.frame = event.frame;
    k.kind = static_cast<std::uint8_t>(event.kind.index());
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            auto point = [&k](const std::optional<Vector2>& at) {
                if (!at) return;
                k.has |= kPoint;
                k.x = at->x;
                k.y = at->y;
            };
            // ScriptedLetGo has no branch, as only its frame and kind are stored.
            if constexpr (std::is_same_v<T, ScriptedTouch>) {
                k.code = static_cast<std::uint8_t>(e.id);
                k.detail = static_cast<std::uint8_t>(e.phase);
                point(e.at);
            } else if constexpr (std::is_same_v<T, ScriptedMouse>) {
                point(e.at);
                // One mouse event may both press and release, so the two buttons use separate
                // fields, and the flags tell button 0 from none.
                if (e.down) {
                    k.has |= kDown;
                    k.code = static_cast<std::uint8_t>(*e.down);
                }
                if (e.up) {
                    k.has |= kUp;
                    k.detail = static_cast<std::uint8_t>(*e.up);
                }
            } else if constexpr (std::is_same_v<T, ScriptedWheel>) {
                k.x = e.notches;
            } else if constexpr (std::is_same_v<T, ScriptedKey>) {
                k.code = static_cast<std::uint8_t>(e.key);
                k.detail = e.down ? 1 : 0;
            } else if constexpr (std::is_same_v<T, ScriptedResize>) {
                k.x = static_cast<float>(e.width);  // screen sides are exact in a float
                k.y = static_cast<float>(e.height);
            } else if constexpr (std::is_same_v<T, ScriptedCall>) {
                k.code = NameIndex(e.name);
            } else if constexpr (std::is_same_v<T, ScriptedLoad>) {
                k.code = NameIndex(e.scene);
            }
        },
        event.kind);
    kept_.push_back(k);
}

ScriptedKind EventRecord::KindOf(const Kept& k) const {
    switch (k.kind) {
        case 0:
            return ScriptedTouch{k.code, static_cast<TouchPhase>(k.detail),
                                 PointOf(k.has, kPoint, k.x, k.y)};
        case 1: {
            ScriptedMouse mouse{PointOf(k.has, kPoint, k.x, k.y), std::nullopt, std::nullopt};
            if (k.has & kDown) mouse.down = k.code;
            if (k.has & kUp) mouse.up = k.detail;
            return mouse;
        }
        case 2:
            return ScriptedWheel{k.x};
        case 3:
            return ScriptedKey{static_cast<Key>(k.code), k.detail != 0};
        case 4:
            return ScriptedResize{static_cast<int>(k.x), static_cast<int>(k.y)};
        case 5:
            return ScriptedCall{names_[k.code]};
        case 6:
            return ScriptedLoad{names_[k.code]};
        default:
            // Index 7, ScriptedLetGo, the one alternative left.
            return ScriptedLetGo{};
    }
}

std::vector<ScriptedEvent> EventRecord::EventsBefore(int frame) const {
    std::vector<ScriptedEvent> events;
    for (const Kept& k : kept_) {
        // With events at frames 1, 4 and 9, asking for frame 9 returns the first two.
        if (k.frame >= frame) break;
        // The size before the push is the event's place in the whole record too, because reading
        // starts at the front and skips nothing.
        events.push_back({k.frame, KindOf(k), "events[" + std::to_string(events.size()) + "]"});
    }
    return events;
}

}  // namespace orrery::lab
