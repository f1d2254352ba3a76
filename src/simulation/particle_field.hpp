#pragma once
// The asteroids or comets of the play scene as flat arrays that persist from cycle to cycle, in
// list order. The arrays hold the state while a frame's cycles run; the bodies' own fields and
// scene positions are read when the frame's cycles begin and written once when they end, so
// between frames the bodies are what everything else reads and may change.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/task_runner.hpp"
#include "simulation/bodies.hpp"
#include "simulation/nbody_kernel.hpp"

namespace orrery {

class ParticleField {
  public:
    // Bodies per chunk when reading and writing the bodies, a multiple of the kernel's lanes.
    static constexpr std::size_t kCopyChunk = 4096;

    // Takes the list's bodies and their state.
    template <class Particle>
    void Join(const std::vector<Particle*>& list, TaskRunner& tasks) {
        Resize(list.size());
        chunkFlat_.assign((list.size() + kCopyChunk - 1) / kCopyChunk, 1);
        tasks.ParallelFor(list.size(), kCopyChunk,
                          [&](std::size_t chunk, std::size_t begin, std::size_t end) {
                              const Transform* flatParent = nullptr;
                              bool flat = true;
                              for (std::size_t i = begin; i < end; ++i) {
                                  MasslessBody& body = *list[i];
                                  Read(i, body);
                                  const Transform* parent = body.transform().parent();
                                  if (parent != flatParent) {
                                      flat = flat && IsFlatChain(parent);
                                      flatParent = parent;
                                  }
                              }
                              chunkFlat_[chunk] = flat ? 1 : 0;
                          });
        sceneCoordinates_ = GameScriptUnitIsOne();
        for (std::uint8_t flat : chunkFlat_)
            sceneCoordinates_ = sceneCoordinates_ && flat;
    }

    // Hands the state back to the bodies and places them in the scene.
    void WriteBack(TaskRunner& tasks);
    // One body's state and scene position, for bodies that need them during the cycles.
    void WriteBack(std::size_t index);

    std::size_t count() const { return bodies_.size(); }
    MasslessBody* body(std::size_t index) const { return bodies_[index]; }
    ParticleArrays arrays();
    // The particles' coordinates are scene coordinates: every parent of every body is placed
    // at the origin unturned and unscaled, and a simulation unit is a scene unit.
    bool sceneCoordinates() const { return sceneCoordinates_; }

    // Index of the first particle from `from` on whose distance from (px, py) is below reach,
    // or -1.
    std::int64_t FirstWithin(float px, float py, float reach, std::size_t from = 0) const;
    // Takes a body out for the rest of the frame. Its lane stays, at a position that is not a
    // number, so it touches nothing, never escapes and keeps the indices of the others; the
    // next Join closes the gap.
    void Retire(std::size_t index);
    // Bodies that have not been retired.
    std::size_t liveCount() const { return bodies_.size() - retired_; }

  private:
    void Resize(std::size_t count);
    void Read(std::size_t i, const MasslessBody& body);
    static bool IsFlatChain(const Transform* parent);
    static bool GameScriptUnitIsOne();

    std::vector<MasslessBody*> bodies_;
    std::vector<float> x_, y_, z_, vx_, vy_, dx_, dy_, cx_, cy_;
    std::vector<std::uint8_t> chunkFlat_;
    std::size_t retired_ = 0;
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
