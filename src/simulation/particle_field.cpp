#include "simulation/particle_field.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/transform.hpp"
#include "simulation/game_state.hpp"
#include "simulation/physics_rules.hpp"

namespace orrery {

void ParticleField::Resize(std::size_t count) {
    bodies_.resize(count);
    std::size_t padded = PaddedLanes(count);
    for (auto* column : {&x_, &y_, &z_, &vx_, &vy_, &dx_, &dy_, &cx_, &cy_}) {
        if (column->size() < padded) column->resize(padded);
        // The lanes past the last body hold zeros, so they never compute with stale values.
        std::fill(column->begin() + static_cast<std::ptrdiff_t>(count),
                  column->begin() + static_cast<std::ptrdiff_t>(padded), 0.0f);
    }
}

void ParticleField::Truncate(std::size_t count) {
    for (std::size_t i = count; i < bodies_.size(); ++i) {
        if (!bodies_[i]) --retired_;
    }
    if (count < bodies_.size()) Resize(count);
}

void ParticleField::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (!bodies_[i]) continue;
        bodies_[kept] = bodies_[i];
        for (auto* column : {&x_, &y_, &z_, &vx_, &vy_, &dx_, &dy_, &cx_, &cy_})
            (*column)[kept] = (*column)[i];
        ++kept;
    }
    retired_ = 0;
    Resize(kept);
}

void ParticleField::Read(std::size_t i, const MasslessBody& body) {
    bodies_[i] = const_cast<MasslessBody*>(&body);
    x_[i] = body.x;
    y_[i] = body.y;
    z_[i] = body.z;
    vx_[i] = body.vx;
    vy_[i] = body.vy;
}

void ParticleField::PrepareChunks(std::size_t joining) {
    std::size_t chunks = (joining + kCopyChunk - 1) / kCopyChunk;
    if (chunkParents_.size() < chunks) chunkParents_.resize(chunks);
}

void ParticleField::MergeParents(std::size_t joined) {
    if (liveCount() == joined) {
        // Every lane is new: the parent is found afresh.
        parentKnown_ = false;
        sharedParent_ = true;
    }
    std::size_t chunks = (joined + kCopyChunk - 1) / kCopyChunk;
    for (std::size_t c = 0; c < chunks && sharedParent_; ++c) {
        const ChunkParent& seen = chunkParents_[c];
        SceneObject* object = seen.parent ? &seen.parent->gameObject() : nullptr;
        if (!seen.shared) {
            sharedParent_ = false;
        } else if (!parentKnown_) {
            parentKnown_ = true;
            parent_ = object;
            atRoot_ = object == nullptr;
        } else if (atRoot_ ? object != nullptr : (!object || object != parent_.get())) {
            sharedParent_ = false;
        }
    }
}

void ParticleField::CheckCoordinates() {
    bool unitIsOne = GameState::distPerUnit == 1;
    if (liveCount() == 0 || (sharedParent_ && parentKnown_ && atRoot_)) {
        sceneCoordinates_ = unitIsOne;
        return;
    }
    SceneObject* parent = parent_.get();
    sceneCoordinates_ =
        unitIsOne && sharedParent_ && parentKnown_ && parent && parent->transform.IsIdentityChain();
}

void ParticleField::CopyOut(std::size_t i) {
    MasslessBody& body = *bodies_[i];
    body.x = x_[i];
    body.y = y_[i];
    body.vx = vx_[i];
    body.vy = vy_[i];
    body.dx = dx_[i];
    body.dy = dy_[i];
    body.cx = cx_[i];
    body.cy = cy_[i];
}

void ParticleField::WriteBack(std::size_t i) {
    if (!bodies_[i]) return;
    CopyOut(i);
    bodies_[i]->moved = true;
}

void ParticleField::WriteBack(TaskRunner& tasks, bool place) {
    // The bodies lie apart in memory: their lines are asked for well before they are written.
    constexpr std::size_t kAhead = 16;
    tasks.ParallelFor(count(), kCopyChunk, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (i + kAhead < end && bodies_[i + kAhead])
                __builtin_prefetch(&bodies_[i + kAhead]->x, 1);
            if (!bodies_[i]) continue;
            CopyOut(i);
            if (place) bodies_[i]->Place();
        }
    });
}

ParticleArrays ParticleField::arrays() {
    return {x_.data(),  y_.data(),  z_.data(),  vx_.data(), vy_.data(),
            dx_.data(), dy_.data(), cx_.data(), cy_.data(), count()};
}

std::int64_t ParticleField::FirstWithin(float px, float py, float reach, std::size_t from) const {
    return orrery::FirstWithin(x_.data(), y_.data(), from, count(), px, py, reach);
}

void ParticleField::Retire(std::size_t index) {
    if (!bodies_[index]) return;
    bodies_[index] = nullptr;
    x_[index] = y_[index] = std::numeric_limits<float>::quiet_NaN();
    vx_[index] = vy_[index] = 0;
    ++retired_;
}

void PlanetField::Gather(const std::vector<Planet*>& planets) {
    count_ = planets.size();
    std::size_t padded = PaddedLanes(count_);
    for (auto* column : {&x_, &y_, &mass_, &radius_, &reach_, &dx_, &dy_}) {
        if (column->size() < padded) column->resize(padded);
        std::fill(column->begin() + static_cast<std::ptrdiff_t>(count_), column->end(), 0.0f);
    }
    if (isSun_.size() < padded) isSun_.resize(padded);
    for (std::size_t m = 0; m < count_; ++m) {
        const Planet& p = *planets[m];
        x_[m] = p.x;
        y_[m] = p.y;
        mass_[m] = p.mass;
        radius_[m] = p.radius;
        reach_[m] = TouchReach(p.radius);
        isSun_[m] = p.title == "Sun" ? 1 : 0;
    }
}

PlanetArrays PlanetField::arrays() const {
    return {x_.data(),     y_.data(),     mass_.data(), radius_.data(),
            reach_.data(), isSun_.data(), count_};
}

}  // namespace orrery
