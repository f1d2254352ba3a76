#pragma once
// The live asteroids in list order, kept as the flat arrays the integration cycle works on: the
// arrays are the asteroids' state, so nothing is copied in or out from frame to frame, and an
// asteroid costs its nine numbers and no object of its own.
//
// The arrays hold one lane per asteroid. An asteroid that leaves the list leaves a gap: its lane
// stays, at a position that is not a number, so it touches nothing and never escapes while the
// others keep their lanes for the rest of the cycle; Tidy closes the gaps between frames once
// they are many.
//
// Each asteroid also takes its place in its world's order of creation, as its own object would
// have, so that whoever lists the scene's objects in that order can place the asteroids there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/math.hpp"
#include "simulation/bodies.hpp"
#include "simulation/nbody_kernel.hpp"

namespace orrery {

class World;

class AsteroidList {
  public:
    // Walks the asteroids in list order, each read as a record.
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Asteroid;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Asteroid;

        Iterator(const AsteroidList& list, std::size_t lane, std::size_t gap);
        Asteroid operator*() const { return list_->AtLane(lane_); }
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return lane_ == other.lane_; }

      private:
        void SkipGaps();
        const AsteroidList* list_;
        std::size_t lane_;
        std::size_t gap_;  // the first gap at or after lane_
    };

    std::size_t size() const { return lanes_ - gaps_.size(); }
    bool empty() const { return size() == 0; }
    Asteroid operator[](std::size_t index) const { return AtLane(LaneOf(index)); }
    void Write(std::size_t index, const Asteroid& asteroid);
    void push_back(const Asteroid& asteroid);
    // Room for that many lanes, so that a long list filled at once takes no more than it holds.
    void reserve(std::size_t lanes);
    // Takes the asteroid out; later ones move down one index. An index past the end removes
    // nothing.
    void erase(std::size_t index);
    void clear();
    Iterator begin() const { return {*this, 0, 0}; }
    Iterator end() const { return {*this, lanes_, gaps_.size()}; }

    // From now on every asteroid appended takes a place in that world's order of creation.
    void TakeSerialsFrom(World& world) { world_ = &world; }
    // The place in the order of creation of the first asteroid of the list, or none.
    std::optional<std::uint64_t> FirstSerial() const;
    // The asteroids in runs of consecutive places in the order of creation: visit(index,
    // serial) for the first of each, in list order. Asteroids made before the list counted
    // are in none.
    template <class Visit>
    void ForEachSerialRun(Visit visit) const;

    // The lanes, for the integration cycle: gaps are left where they are until Tidy.
    std::size_t lanes() const { return lanes_; }
    ParticleArrays arrays();
    std::size_t IndexOfLane(std::size_t lane) const;
    std::size_t LaneOf(std::size_t index) const;
    Asteroid AtLane(std::size_t lane) const;
    Vector3 PositionAt(std::size_t lane) const { return {x_[lane], y_[lane], z_[lane]}; }
    bool IsGap(std::size_t lane) const;
    // The lanes of [begin, end) that are not gaps, in order, with the list index of the first.
    template <class Visit>
    void ForEachLane(std::size_t begin, std::size_t end, Visit visit) const;
    // A planet swallowed it in this cycle: it touches nothing more, and leaves the list when
    // it is removed.
    void Take(std::size_t lane);
    // Whether a lane that a planet reached in this cycle has been taken since; only a lane
    // that was in reach can be asked.
    bool Taken(std::size_t lane) const;
    // Lane of the first asteroid from lane `from` on whose distance from (px, py) is below
    // reach, or -1.
    std::int64_t FirstWithin(float px, float py, float reach, std::size_t from = 0) const;
    // Between frames: closes the gaps once they are an eighth of the lanes, and clears the
    // lanes past the last, so that the kernel never computes with stale values there.
    void Tidy();

  private:
    void Resize(std::size_t lanes);
    void Compact();
    void Store(std::size_t lane, const Asteroid& asteroid);
    void Hide(std::size_t lane);
    std::uint64_t SerialAt(std::size_t lane) const;

    // Lanes from `lane` on, up to the next run, were made one right after another from
    // `serial` on.
    struct Run {
        std::size_t lane;
        std::uint64_t serial;
    };

    std::size_t lanes_ = 0;
    std::vector<float> x_, y_, z_, vx_, vy_, dx_, dy_, cx_, cy_;
    std::vector<std::size_t> gaps_;  // in order
    World* world_ = nullptr;
    std::vector<Run> runs_, keptRuns_;
};

template <class Visit>
void AsteroidList::ForEachSerialRun(Visit visit) const {
    std::size_t gap = 0;  // the gaps before `lane`
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const std::size_t end = r + 1 < runs_.size() ? runs_[r + 1].lane : lanes_;
        std::size_t lane = runs_[r].lane;
        while (gap < gaps_.size() && gaps_[gap] < lane)
            ++gap;
        // A gap breaks a run: the serial of the asteroid after it is not the next one.
        while (lane < end) {
            while (lane < end && gap < gaps_.size() && gaps_[gap] == lane)
                ++lane, ++gap;
            if (lane == end) break;
            visit(lane - gap, runs_[r].serial + (lane - runs_[r].lane));
            lane = gap < gaps_.size() ? std::min(gaps_[gap], end) : end;
        }
    }
}

template <class Visit>
void AsteroidList::ForEachLane(std::size_t begin, std::size_t end, Visit visit) const {
    std::size_t gap = static_cast<std::size_t>(std::lower_bound(gaps_.begin(), gaps_.end(), begin) -
                                               gaps_.begin());
    std::size_t index = begin - gap;
    for (std::size_t lane = begin; lane < end; ++lane) {
        if (gap < gaps_.size() && gaps_[gap] == lane) {
            ++gap;
            continue;
        }
        visit(lane, index++);
    }
}

}  // namespace orrery
