#pragma once
// The comets of the play scene as flat arrays that persist from frame to frame, in list order.
// (Asteroids need no copy: their list is itself such arrays, AsteroidList.) A body's state is
// read from it once, when it joins the list; from then on the arrays hold it and are written
// back to the bodies, which comets need every cycle for their tails. A body leaves by being
// retired, or by leaving the list between frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ref.hpp"
#include "platform/task_runner.hpp"
#include "simulation/bodies.hpp"
#include "simulation/nbody_kernel.hpp"

namespace orrery {

class ParticleField {
  public:
    // Bodies per chunk when reading and writing the bodies, a multiple of the kernel's lanes.
    static constexpr std::size_t kCopyChunk = 4096;

    // Follows the list: bodies that left it leave the arrays, and bodies that joined it since
    // the last call are read. The list changes only by removals and by bodies added at its end,
    // so the arrays keep their order; any other change reads the list again from where it
    // differs.
    template <class Particle>
    void Join(const std::vector<Particle*>& list, TaskRunner& tasks) {
        std::size_t matched = MatchPrefix(
            list.size(), [&](std::size_t j) { return static_cast<MasslessBody*>(list[j]); });
        std::size_t first = count();
        Resize(first + (list.size() - matched));
        PrepareChunks(list.size() - matched);
        tasks.ParallelFor(list.size() - matched, kCopyChunk,
                          [&](std::size_t chunk, std::size_t begin, std::size_t end) {
                              ReadChunk(chunk, first, begin, end, [&](std::size_t k) {
                                  return static_cast<MasslessBody*>(list[matched + k]);
                              });
                          });
        MergeParents(list.size() - matched);
        CheckCoordinates();
    }

    // Hands the state back to the bodies; with place, also their scene positions.
    void WriteBack(TaskRunner& tasks, bool place);
    // One body's state and scene position, for bodies that need them during the cycles.
    void WriteBack(std::size_t index);

    // Lanes, retired ones included.
    std::size_t count() const { return bodies_.size(); }
    // The body of a lane, or none once retired.
    MasslessBody* body(std::size_t index) const { return bodies_[index]; }
    ParticleArrays arrays();
    // The particles' coordinates are scene coordinates: every body hangs from the same parent,
    // placed at the origin unturned and unscaled like all its own parents, and a simulation
    // unit is a scene unit.
    bool sceneCoordinates() const { return sceneCoordinates_; }

    // Index of the first particle from `from` on whose distance from (px, py) is below reach,
    // or -1.
    std::int64_t FirstWithin(float px, float py, float reach, std::size_t from = 0) const;
    // Takes a body out. Its lane stays, at a position that is not a number, so it touches
    // nothing, never escapes and keeps the indices of the others; a later Join closes the gap.
    void Retire(std::size_t index);
    // Bodies that have not been retired.
    std::size_t liveCount() const { return bodies_.size() - retired_; }

  private:
    // One body's state, without its scene position.
    void CopyOut(std::size_t index);

    // The parent every body of a chunk hangs from, if they share one.
    struct ChunkParent {
        const Transform* parent = nullptr;
        bool shared = true;
    };

    // Keeps the lanes whose bodies open the list in order and returns how many list entries
    // they are; drops the rest.
    template <class BodyAt>
    std::size_t MatchPrefix(std::size_t listSize, BodyAt bodyAt) {
        std::size_t i = 0, j = 0;
        while (i < bodies_.size() && j < listSize) {
            if (!bodies_[i]) {
                ++i;
            } else if (bodies_[i] == bodyAt(j)) {
                ++i, ++j;
            } else {
                break;
            }
        }
        Truncate(i);
        if (retired_ > 0 && (retired_ * 8 > bodies_.size() || j < listSize)) Compact();
        return j;
    }
    template <class BodyAt>
    void ReadChunk(std::size_t chunk, std::size_t first, std::size_t begin, std::size_t end,
                   BodyAt bodyAt) {
        ChunkParent seen;
        for (std::size_t k = begin; k < end; ++k) {
            MasslessBody& body = *bodyAt(k);
            Read(first + k, body);
            const Transform* parent = body.transform().parent();
            if (k == begin) seen.parent = parent;
            if (parent != seen.parent) seen.shared = false;
        }
        chunkParents_[chunk] = seen;
    }

    void Resize(std::size_t count);
    void Truncate(std::size_t count);
    void Compact();
    void Read(std::size_t i, const MasslessBody& body);
    void PrepareChunks(std::size_t joining);
    void MergeParents(std::size_t joined);
    void CheckCoordinates();

    std::vector<MasslessBody*> bodies_;
    std::vector<float> x_, y_, z_, vx_, vy_, dx_, dy_, cx_, cy_;
    std::size_t retired_ = 0;
    std::vector<ChunkParent> chunkParents_;
    // The parent every body hangs from: its object, or none for bodies at the root.
    Ref<SceneObject> parent_;
    bool parentKnown_ = false;
    bool atRoot_ = false;
    bool sharedParent_ = true;
    bool sceneCoordinates_ = false;
};

// The planets of one cycle as flat arrays, gathered at the start of every cycle; there are few
// of them beside the particles.
class PlanetField {
  public:
    void Gather(const std::vector<Planet*>& planets);
    PlanetArrays arrays() const;
    std::size_t count() const { return count_; }
    float* dx() { return dx_.data(); }
    float* dy() { return dy_.data(); }

  private:
    std::size_t count_ = 0;
    std::vector<float> x_, y_, mass_, radius_, reach_, dx_, dy_;
    std::vector<std::uint8_t> isSun_;
};

}  // namespace orrery
