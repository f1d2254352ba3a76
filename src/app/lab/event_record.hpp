#pragma once
// Scripted events kept compactly, a fifth of their own size: a long soak keeps hundreds of
// thousands of them, and the memory they take is not the game's, which the soak measures.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/headless/scripted_input.hpp"

namespace orrery::lab {

class EventRecord {
  public:
    void Add(const ScriptedEvent& event);
    std::size_t size() const { return kept_.size(); }
    // About what the record takes: it grows in small blocks, never by copying itself.
    std::size_t bytes() const { return kept_.size() * sizeof(Kept); }
    // The events of the frames before that one, as they were added, each named by its place
    // ("events[N]") as a play script names it.
    std::vector<ScriptedEvent> EventsBefore(int frame) const;

  private:
    struct Kept {
        int frame = 0;
        std::uint8_t kind = 0;    // the index in ScriptedKind
        std::uint8_t code = 0;    // finger, key, pressed button, or a name's index
        std::uint8_t detail = 0;  // touch phase, key down, released button
        std::uint8_t has = 0;     // which optional parts are there: kPoint, kDown, kUp
        float x = 0, y = 0;       // a point, the wheel's notches, a screen size
    };
    static constexpr std::uint8_t kPoint = 1, kDown = 2, kUp = 4;

    std::uint8_t NameIndex(const std::string& name);
    ScriptedKind KindOf(const Kept& kept) const;

    std::deque<Kept> kept_;
    std::vector<std::string> names_;  // of calls and scenes, few
};

}  // namespace orrery::lab
