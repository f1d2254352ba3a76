#include "simulation/asteroid_list.hpp"

#include <cmath>
#include <limits>

#include "platform/world.hpp"

namespace orrery {

AsteroidList::Iterator::Iterator(const AsteroidList& list, std::size_t lane, std::size_t gap)
    : list_(&list), lane_(lane), gap_(gap) {
    SkipGaps();
}

AsteroidList::Iterator& AsteroidList::Iterator::operator++() {
    ++lane_;
    SkipGaps();
    return *this;
}

void AsteroidList::Iterator::SkipGaps() {
    const std::vector<std::size_t>& gaps = list_->gaps_;
    while (gap_ < gaps.size() && gaps[gap_] == lane_) {
        ++lane_;
        ++gap_;
    }
}

void AsteroidList::Resize(std::size_t lanes) {
    std::size_t padded = PaddedLanes(lanes);
    for (auto* column : {&x_, &y_, &z_, &vx_, &vy_, &dx_, &dy_, &cx_, &cy_}) {
        if (column->size() < padded) column->resize(padded);
        std::fill(column->begin() + static_cast<std::ptrdiff_t>(lanes),
                  column->begin() + static_cast<std::ptrdiff_t>(padded), 0.0f);
    }
    lanes_ = lanes;
}

void AsteroidList::Store(std::size_t lane, const Asteroid& a) {
    x_[lane] = a.x, y_[lane] = a.y, z_[lane] = a.z;
    cx_[lane] = a.cx, cy_[lane] = a.cy;
    vx_[lane] = a.vx, vy_[lane] = a.vy;
    dx_[lane] = a.dx, dy_[lane] = a.dy;
}

Asteroid AsteroidList::AtLane(std::size_t lane) const {
    return {x_[lane],  y_[lane],  z_[lane],  cx_[lane], cy_[lane],
            vx_[lane], vy_[lane], dx_[lane], dy_[lane]};
}

void AsteroidList::reserve(std::size_t lanes) {
    for (auto* column : {&x_, &y_, &z_, &vx_, &vy_, &dx_, &dy_, &cx_, &cy_})
        column->reserve(PaddedLanes(lanes));
}

void AsteroidList::push_back(const Asteroid& asteroid) {
    std::size_t lane = lanes_;
    if (world_) {
        std::uint64_t serial = world_->TakeSerial();
        if (runs_.empty() || runs_.back().serial + (lane - runs_.back().lane) != serial)
            runs_.push_back({lane, serial});
    }
    if (PaddedLanes(lane + 1) > x_.size()) {
        Resize(lane + 1);
    } else {
        lanes_ = lane + 1;
    }
    Store(lane, asteroid);
}

void AsteroidList::Write(std::size_t index, const Asteroid& asteroid) {
    if (index < size()) Store(LaneOf(index), asteroid);
}

void AsteroidList::Hide(std::size_t lane) {
    x_[lane] = y_[lane] = std::numeric_limits<float>::quiet_NaN();
    vx_[lane] = vy_[lane] = 0;
}

void AsteroidList::erase(std::size_t index) {
    if (index >= size()) return;
    std::size_t lane = LaneOf(index);
    Hide(lane);
    gaps_.insert(std::upper_bound(gaps_.begin(), gaps_.end(), lane), lane);
}

void AsteroidList::clear() {
    gaps_.clear();
    runs_.clear();
    Resize(0);
}

std::size_t AsteroidList::IndexOfLane(std::size_t lane) const {
    return lane - static_cast<std::size_t>(std::lower_bound(gaps_.begin(), gaps_.end(), lane) -
                                           gaps_.begin());
}

std::size_t AsteroidList::LaneOf(std::size_t index) const {
    // gaps_[j] - j, the live lanes before gap j, grows with j: the lane of an index lies past
    // every gap with no more live lanes before it than the index.
    std::size_t low = 0, high = gaps_.size();
    while (low < high) {
        std::size_t mid = (low + high) / 2;
        if (gaps_[mid] - mid > index) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return index + low;
}

bool AsteroidList::IsGap(std::size_t lane) const {
    return std::binary_search(gaps_.begin(), gaps_.end(), lane);
}

void AsteroidList::Take(std::size_t lane) {
    Hide(lane);
}

bool AsteroidList::Taken(std::size_t lane) const {
    // A lane in reach had a position; only taking it has hidden it since.
    return std::isnan(x_[lane]);
}

ParticleArrays AsteroidList::arrays() {
    return {x_.data(),  y_.data(),  z_.data(),  vx_.data(), vy_.data(),
            dx_.data(), dy_.data(), cx_.data(), cy_.data(), lanes_};
}

std::int64_t AsteroidList::FirstWithin(float px, float py, float reach, std::size_t from) const {
    return orrery::FirstWithin(x_.data(), y_.data(), from, lanes_, px, py, reach);
}

std::uint64_t AsteroidList::SerialAt(std::size_t lane) const {
    auto after = std::upper_bound(runs_.begin(), runs_.end(), lane,
                                  [](std::size_t at, const Run& run) { return at < run.lane; });
    if (after == runs_.begin()) return 0;  // made before the list counted
    const Run& run = *(after - 1);
    return run.serial + (lane - run.lane);
}

std::optional<std::uint64_t> AsteroidList::FirstSerial() const {
    if (empty() || runs_.empty()) return std::nullopt;
    return SerialAt(LaneOf(0));
}

void AsteroidList::Compact() {
    std::size_t kept = 0;
    std::vector<Run>& runs = keptRuns_;
    runs.clear();
    ForEachLane(0, lanes_, [&](std::size_t lane, std::size_t) {
        for (auto* column : {&x_, &y_, &z_, &vx_, &vy_, &dx_, &dy_, &cx_, &cy_})
            (*column)[kept] = (*column)[lane];
        if (!runs_.empty()) {
            std::uint64_t serial = SerialAt(lane);
            if (runs.empty() || runs.back().serial + (kept - runs.back().lane) != serial)
                runs.push_back({kept, serial});
        }
        ++kept;
    });
    gaps_.clear();
    runs_.swap(runs);
    Resize(kept);
}

void AsteroidList::Tidy() {
    if (!gaps_.empty() && gaps_.size() * 8 > lanes_) {
        Compact();
    } else {
        Resize(lanes_);
    }
}

}  // namespace orrery
