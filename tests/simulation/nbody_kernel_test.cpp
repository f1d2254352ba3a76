// The planet rows take each pair once within a range and from both sides across ranges; every
// form and every way of cutting the rows must give the bits of one row at a time in one lane.
#include "simulation/nbody_kernel.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace orrery {
namespace {

struct Planets {
    std::vector<float> x, y, mass, radius, reach;
    std::vector<std::uint8_t> isSun;
    std::size_t count;

    // Planets spread over `span`, a few pairs of them in the same place and some within
    // touching distance when `close`.
    Planets(std::size_t n, float span, bool close, unsigned seed) : count(n) {
        const std::size_t padded = PaddedLanes(n);
        for (auto* v : {&x, &y, &mass, &radius, &reach})
            v->assign(padded, 0.0f);
        isSun.assign(padded, 0);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> place(-span, span), size(0.01f, 0.5f);
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = place(rng);
            y[i] = place(rng);
            mass[i] = size(rng) * 1000;
            radius[i] = size(rng);
            reach[i] = radius[i] / 10;
        }
        for (std::size_t i = 7; i < n; i += 29) {  // on top of another: the distance floor
            x[i] = x[i - 5];
            y[i] = y[i - 5];
        }
        if (close && n > 40) x[40] = x[3] + 0.001f, y[40] = y[3];
    }
    PlanetArrays arrays() const {
        return {x.data(), y.data(), mass.data(), radius.data(), reach.data(), isSun.data(), count};
    }
};

struct Pull {
    std::vector<float> dx, dy;
    bool touching = false;
};

// Rows cut into ranges of `rows` (the whole when 0), with the form `isa`.
Pull PullWith(Isa isa, const Planets& planets, std::size_t rows) {
    const Isa before = ActiveIsa();
    EXPECT_TRUE(ForceIsa(isa));
    Pull pull{std::vector<float>(planets.x.size()), std::vector<float>(planets.x.size())};
    const std::size_t step = rows == 0 ? planets.count : rows;
    for (std::size_t b = 0; b < planets.count; b += step) {
        const std::size_t e = std::min(b + step, planets.count);
        pull.touching |=
            Kernel().pullPlanets(planets.arrays(), pull.dx.data(), pull.dy.data(), b, e);
    }
    ForceIsa(before);
    pull.dx.resize(planets.count);
    pull.dy.resize(planets.count);
    return pull;
}

void ExpectSameBits(const Pull& a, const Pull& b, const std::string& what) {
    ASSERT_EQ(a.dx.size(), b.dx.size());
    EXPECT_EQ(a.touching, b.touching) << what;
    EXPECT_EQ(std::memcmp(a.dx.data(), b.dx.data(), a.dx.size() * sizeof(float)), 0) << what;
    EXPECT_EQ(std::memcmp(a.dy.data(), b.dy.data(), a.dy.size() * sizeof(float)), 0) << what;
}

std::vector<Isa> FormsHere() {
    std::vector<Isa> forms;
    for (Isa isa : {Isa::Scalar, Isa::Sse, Isa::Avx2, Isa::Avx512, Isa::Simd128})
        if (IsaSupported(isa)) forms.push_back(isa);
    return forms;
}

TEST(NbodyKernel, PlanetRowsGiveTheSameBitsHoweverTheyAreCutAndWhicheverFormRuns) {
    struct Case {
        std::size_t planets;
        float span;
        bool close;
    };
    for (const Case& c : {Case{1, 10, false}, Case{15, 5, false}, Case{33, 50, false},
                          Case{101, 200, true}, Case{260, 900, false}, Case{260, 3, true}}) {
        const Planets planets(c.planets, c.span, c.close, static_cast<unsigned>(c.planets));
        // One row per range takes every pair from both sides, in one lane.
        const Pull expected = PullWith(Isa::Scalar, planets, 1);
        for (Isa isa : FormsHere()) {
            for (std::size_t rows : {std::size_t{0}, kKernelLanes, 3 * kKernelLanes}) {
                ExpectSameBits(PullWith(isa, planets, rows), expected,
                               std::string(IsaName(isa)) + ", " + std::to_string(c.planets) +
                                   " planets in ranges of " + std::to_string(rows));
            }
        }
    }
}

TEST(NbodyKernel, TouchingPlanetsAreFoundInEveryRange) {
    Planets planets(200, 900, false, 5);
    for (std::size_t i = 7; i < planets.count; i += 29)  // none on top of another
        planets.x[i] += 50;
    for (std::size_t far : {std::size_t{2}, std::size_t{20}, std::size_t{150}}) {
        Planets close = planets;
        close.x[far] = close.x[1] + 0.01f;  // well within a tenth of the radii
        close.y[far] = close.y[1];
        for (Isa isa : FormsHere()) {
            EXPECT_TRUE(PullWith(isa, close, 0).touching) << IsaName(isa) << " " << far;
            EXPECT_TRUE(PullWith(isa, close, kKernelLanes).touching) << IsaName(isa) << " " << far;
        }
    }
    for (Isa isa : FormsHere())
        EXPECT_FALSE(PullWith(isa, planets, 0).touching) << IsaName(isa);
}

TEST(NbodyKernel, SixteenLanesRunOnlyWhereTheProcessorHasThem) {
    if (!IsaSupported(Isa::Avx512)) {
        EXPECT_FALSE(ForceIsa(Isa::Avx512));
        EXPECT_NE(ActiveIsa(), Isa::Avx512);
        GTEST_SKIP() << "this processor has no AVX-512 (F and VL): its form is not run here";
    }
    const Planets planets(300, 400, true, 9);
    ExpectSameBits(PullWith(Isa::Avx512, planets, 0), PullWith(Isa::Scalar, planets, 1),
                   "avx512 against one lane");
}

}  // namespace
}  // namespace orrery
