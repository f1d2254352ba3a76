// The kernel's loops at sixteen lanes, on any processor: the loops are built over a lane type
// whose every operation is the plain IEEE operation on each of sixteen floats, so the shape of
// the sixteen-lane form (its masks, its 16x16 blocks of planet pairs, its tails of a range) is
// checked here bit for bit against one lane, where no AVX-512 processor is at hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "simulation/nbody_kernel.hpp"

namespace orrery {
namespace {

struct SixteenPlainLanes {
    struct F {
        float v[16];
    };
    using M = unsigned;
    static constexpr std::size_t W = 16;
    static constexpr unsigned kAll = 0xFFFF;

    template <class Op>
    static F Each(F a, F b, Op op) {
        F r;
        for (std::size_t i = 0; i < W; ++i)
            r.v[i] = op(a.v[i], b.v[i]);
        return r;
    }
    template <class Op>
    static M Compare(F a, F b, Op op) {
        M bits = 0;
        for (std::size_t i = 0; i < W; ++i)
            bits |= op(a.v[i], b.v[i]) ? 1u << i : 0u;
        return bits;
    }
    static F Set(float value) {
        F r;
        for (float& lane : r.v)
            lane = value;
        return r;
    }
    static F Load(const float* p) {
        F r;
        std::memcpy(r.v, p, sizeof r.v);
        return r;
    }
    static void Store(float* p, F a) { std::memcpy(p, a.v, sizeof a.v); }
    static F Lanes() {
        F r;
        for (std::size_t i = 0; i < W; ++i)
            r.v[i] = static_cast<float>(i);
        return r;
    }
    static F Add(F a, F b) {
        return Each(a, b, [](float x, float y) { return x + y; });
    }
    static F Sub(F a, F b) {
        return Each(a, b, [](float x, float y) { return x - y; });
    }
    static F Mul(F a, F b) {
        return Each(a, b, [](float x, float y) { return x * y; });
    }
    static F Div(F a, F b) {
        return Each(a, b, [](float x, float y) { return x / y; });
    }
    static F Sqrt(F a) {
        return Each(a, a, [](float x, float) { return std::sqrt(x); });
    }
    static F Abs(F a) {
        return Each(a, a, [](float x, float) { return std::fabs(x); });
    }
    static M Eq(F a, F b) {
        return Compare(a, b, [](float x, float y) { return x == y; });
    }
    static M Lt(F a, F b) {
        return Compare(a, b, [](float x, float y) { return x < y; });
    }
    static M Le(F a, F b) {
        return Compare(a, b, [](float x, float y) { return x <= y; });
    }
    static M Gt(F a, F b) {
        return Compare(a, b, [](float x, float y) { return x > y; });
    }
    static M Or(M a, M b) { return a | b; }
    static F Select(M m, F a, F b) {
        F r;
        for (std::size_t i = 0; i < W; ++i)
            r.v[i] = (m >> i & 1u) ? a.v[i] : b.v[i];
        return r;
    }
    static unsigned Bits(M m) { return m; }
    static unsigned LowestLane(unsigned bits) { return static_cast<unsigned>(__builtin_ctz(bits)); }
    static unsigned HighestLane(unsigned bits) {
        return 31u - static_cast<unsigned>(__builtin_clz(bits));
    }
    static void Transpose(F (&r)[W]) {
        for (std::size_t i = 0; i < W; ++i)
            for (std::size_t j = i + 1; j < W; ++j)
                std::swap(r[i].v[j], r[j].v[i]);
    }
};

#include "simulation/nbody_kernel_body.inc"

const KernelOps kSixteen = OpsOf<SixteenPlainLanes>();

// Planets over `span`, some pairs on one spot (the force floor) and, when `close`, two within
// touching distance; particles around them, a few on a planet's spot or within its reach.
struct Fixture {
    std::vector<float> px, py, mass, radius, reach;
    std::vector<std::uint8_t> isSun;
    std::vector<float> x, y, z, vx, vy, dx, dy, cx, cy;
    std::size_t planets, particles;

    Fixture(std::size_t n, std::size_t count, float span, bool close, unsigned seed)
        : planets(n), particles(count) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> place(-span, span), size(0.01f, 0.5f);
        for (auto* v : {&px, &py, &mass, &radius, &reach})
            v->assign(PaddedLanes(n), 0.0f);
        isSun.assign(PaddedLanes(n), 0);
        for (std::size_t i = 0; i < n; ++i) {
            px[i] = place(rng), py[i] = place(rng);
            mass[i] = size(rng) * 1000, radius[i] = size(rng), reach[i] = radius[i] / 10;
        }
        if (n > 0) isSun[0] = 1;
        for (std::size_t i = 7; i < n; i += 29)
            px[i] = px[i - 5], py[i] = py[i - 5];
        if (close && n > 40) px[40] = px[3] + 0.001f, py[40] = py[3];
        for (auto* v : {&x, &y, &z, &vx, &vy, &dx, &dy, &cx, &cy})
            v->assign(PaddedLanes(count), 0.0f);
        for (std::size_t i = 0; i < count; ++i) {
            x[i] = place(rng) * 1.5f, y[i] = place(rng) * 1.5f;
            vx[i] = place(rng) / 100, vy[i] = place(rng) / 100;
        }
        for (std::size_t i = 5; i < count && n > 0; i += 97)  // on a planet, or within its reach
            x[i] = px[i % n] + (i % 2 ? 0.0f : reach[i % n] / 2), y[i] = py[i % n];
        if (count > 30) x[30] = 5000;  // far enough to escape
    }
    PlanetArrays planetArrays() const {
        return {px.data(),    py.data(),    mass.data(), radius.data(),
                reach.data(), isSun.data(), planets};
    }
    ParticleArrays particleArrays() {
        return {x.data(),  y.data(),  z.data(),  vx.data(), vy.data(),
                dx.data(), dy.data(), cx.data(), cy.data(), particles};
    }
};

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b, std::size_t count) {
    return std::memcmp(a.data(), b.data(), count * sizeof(T)) == 0;
}

const KernelOps& OneLane() {
    EXPECT_TRUE(ForceIsa(Isa::Scalar));
    return Kernel();
}

TEST(SixteenLanes, PlanetRowsGiveTheBitsOfOneLaneHoweverTheyAreCut) {
    struct Case {
        std::size_t planets;
        float span;
        bool close;
    };
    const Isa before = ActiveIsa();
    for (const Case& c : {Case{1, 10, false}, Case{17, 5, false}, Case{33, 50, false},
                          Case{101, 200, true}, Case{260, 900, false}, Case{260, 3, true}}) {
        const Fixture f(c.planets, 0, c.span, c.close, static_cast<unsigned>(c.planets));
        std::vector<float> oneX(f.px.size()), oneY(f.px.size());
        bool oneTouching = false;
        for (std::size_t k = 0; k < c.planets; ++k)
            oneTouching |=
                OneLane().pullPlanets(f.planetArrays(), oneX.data(), oneY.data(), k, k + 1);
        for (std::size_t rows : {c.planets, kKernelLanes, 3 * kKernelLanes}) {
            std::vector<float> wideX(f.px.size()), wideY(f.px.size());
            bool wideTouching = false;
            for (std::size_t b = 0; b < c.planets; b += rows)
                wideTouching |= kSixteen.pullPlanets(f.planetArrays(), wideX.data(), wideY.data(),
                                                     b, std::min(b + rows, c.planets));
            const std::string what =
                std::to_string(c.planets) + " planets in ranges of " + std::to_string(rows);
            EXPECT_TRUE(SameBits(wideX, oneX, c.planets)) << what;
            EXPECT_TRUE(SameBits(wideY, oneY, c.planets)) << what;
            EXPECT_EQ(wideTouching, oneTouching) << what;
        }
    }
    ForceIsa(before);
}

TEST(SixteenLanes, ParticlesArePulledHitAndMovedAsInOneLane) {
    const Isa before = ActiveIsa();
    // Ranges that end inside a vector, and a range starting past the first vector.
    struct Case {
        std::size_t planets, particles, begin;
    };
    for (const Case& c : {Case{5, 37, 0}, Case{101, 1000, 0}, Case{30, 333, 16}}) {
        Fixture one(c.planets, c.particles, 40, false, 11), wide = one;
        std::vector<std::int32_t> oneHits(c.planets), wideHits(c.planets);
        OneLane().pullParticles(one.planetArrays(), one.particleArrays(), c.begin, c.particles,
                                oneHits.data());
        kSixteen.pullParticles(wide.planetArrays(), wide.particleArrays(), c.begin, c.particles,
                               wideHits.data());
        const std::string what = std::to_string(c.particles) + " particles from " +
                                 std::to_string(c.begin) + " under " + std::to_string(c.planets) +
                                 " planets";
        EXPECT_EQ(wideHits, oneHits) << what;
        EXPECT_TRUE(std::any_of(oneHits.begin(), oneHits.end(), [](auto i) { return i >= 0; }))
            << what << ": the fixture should put a particle within some planet's reach";
        for (auto field : {&Fixture::dx, &Fixture::dy, &Fixture::cx, &Fixture::cy})
            EXPECT_TRUE(SameBits(wide.*field, one.*field, c.particles)) << what;
        const EscapeTest escape{0, 0, 0};
        const std::int64_t oneLast = OneLane().moveParticles(one.particleArrays(), c.begin,
                                                             c.particles, -0.02f, 0.5f, &escape);
        const std::int64_t wideLast = kSixteen.moveParticles(wide.particleArrays(), c.begin,
                                                             c.particles, -0.02f, 0.5f, &escape);
        EXPECT_EQ(wideLast, oneLast) << what;
        EXPECT_GE(oneLast, 30) << what << ": the fixture should send a particle away";
        for (auto field : {&Fixture::x, &Fixture::y, &Fixture::vx, &Fixture::vy})
            EXPECT_TRUE(SameBits(wide.*field, one.*field, c.particles)) << what;
    }
    ForceIsa(before);
}

}  // namespace
}  // namespace orrery
