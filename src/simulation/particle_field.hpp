#pragma once
// The asteroids or comets of one integration cycle laid out flat, so that the planet-particle
// loops of the cycle run over contiguous floats. Each particle's sums are still taken over
// the planets in list order, so the results are the same bits as one body at a time.
#include <cstddef>
#include <vector>

namespace orrery {

class ParticleField {
  public:
    // Copies the positions and clears the pull. Grows only when the list outgrows it.
    template <class Particle>
    void Gather(const std::vector<Particle*>& particles) {
        Resize(particles.size());
        for (std::size_t i = 0; i < particles.size(); ++i) {
            x_[i] = particles[i]->x;
            y_[i] = particles[i]->y;
        }
    }

    // Hands the pull of this cycle back to the particles, in the same order.
    template <class Particle>
    void Scatter(const std::vector<Particle*>& particles) const {
        for (std::size_t i = 0; i < particles.size(); ++i) {
            particles[i]->dx = dx_[i];
            particles[i]->dy = dy_[i];
            particles[i]->cx = cx_[i];
            particles[i]->cy = cy_[i];
        }
    }

    // Index of the first particle whose distance from (px, py) is below reach, or -1.
    int FirstWithin(float px, float py, float reach) const;
    void Erase(std::size_t index);
    // Adds one planet's pull to every particle; a sun's also to the tail sums.
    void Pull(float px, float py, float mass, bool isSun);

  private:
    void Resize(std::size_t count);

    std::size_t count_ = 0;
    std::vector<float> x_, y_, dx_, dy_, cx_, cy_;
};

}  // namespace orrery
