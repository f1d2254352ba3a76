// How a batch of small bodies is readied for drawing: what the view cannot show is left out,
// the size on screen chooses between a point and a traced sphere, both lists run near to far,
// and a body's shade belongs to it rather than to where it happens to be.
#include "platform/sdl/impostor_packing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

#include "platform/task_runner.hpp"

namespace orrery {
namespace {

// Numbers spread evenly over [0, 1), the same on every machine.
class Uniform {
  public:
    explicit Uniform(std::uint32_t seed) : state_(seed) {}
    float operator()() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }

  private:
    std::uint32_t state_;
};

// A camera 15 units before the origin looking along +z, 60 degrees high, 16:9, as the play
// scene has it.
ImpostorView FrontView() {
    ImpostorView v;
    v.view = Matrix4(1.0f);
    v.view[3] = Vector4(0, 0, 15, 1);
    float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f), nearClip = 0.3f, farClip = 1000;
    v.projection = Matrix4(0.0f);
    v.projection[0][0] = 1 / (16.0f / 9.0f * tanHalf);
    v.projection[1][1] = 1 / tanHalf;
    v.projection[2][2] = (farClip + nearClip) / (farClip - nearClip);
    v.projection[2][3] = 1;
    v.projection[3][2] = -(2 * farClip * nearClip) / (farClip - nearClip);
    v.screenHeight = 720;
    return v;
}

// Seeds 0, 1, 2 and so on, one a sphere.
std::vector<std::uint32_t> InOrder(const std::vector<Vector4>& spheres) {
    std::vector<std::uint32_t> seeds(spheres.size());
    for (std::uint32_t i = 0; i < seeds.size(); ++i)
        seeds[i] = i;
    return seeds;
}

TEST(ImpostorPacking, WhatTheViewCannotShowIsLeftOutAndTheSizeOnScreenChoosesTheDraw) {
    ImpostorView view = FrontView();
    // 720 / 2 / tan(30°) ≈ 624 pixels per unit at one unit away: 41.6 at 15.
    std::vector<Vector4> spheres = {
        {0, 0, 0, 0.06f},          // 5 pixels across: a point
        {0, 0, -20, 0.06f},        // behind the camera
        {40, 0, 0, 0.06f},         // far off to the right
        {0, 8.75f, 0, 0.15f},      // its centre just above the view, its lower edge inside
        {0, 0, 1200, 5.0f},        // past the far plane
        {0.2f, 0.2f, -14, 0.05f},  // one unit before the camera, 62 pixels across: traced
        {-2, 0, 0, 0.2f},          // 16.6 pixels across: traced
    };
    ImpostorPacker packer;
    packer.Pack(spheres, InOrder(spheres), view, 0);
    ASSERT_EQ(packer.points().size(), 2u);
    EXPECT_FLOAT_EQ(packer.points()[0].y, 0);  // the one at the centre
    EXPECT_FLOAT_EQ(packer.points()[1].y, 8.75f);
    ASSERT_EQ(packer.spheres().size(), 2u);
    // Near to far: the one before the camera comes first.
    EXPECT_FLOAT_EQ(packer.spheres()[0].sphere.z, -14);
    EXPECT_FLOAT_EQ(packer.spheres()[1].sphere.x, -2);

    view.tracedPixels = 1000;  // nothing is big enough now
    packer.Pack(spheres, InOrder(spheres), view, 0);
    EXPECT_EQ(packer.points().size(), 4u);
    EXPECT_TRUE(packer.spheres().empty());
}

TEST(ImpostorPacking, PointsRunNearToFarInSmallSteps) {
    ImpostorView view = FrontView();
    std::vector<Vector4> spheres;
    Uniform next(12345);
    for (int i = 0; i < 20000; ++i)
        spheres.emplace_back(next() * 8 - 4, next() * 4 - 2, next() * 60 - 10, 0.01f);
    ImpostorPacker packer;
    packer.Pack(spheres, InOrder(spheres), view, 0);
    const std::vector<PackedPoint>& points = packer.points();
    ASSERT_EQ(points.size(), spheres.size());
    auto [nearest, farthest] =
        std::minmax_element(points.begin(), points.end(),
                            [](const PackedPoint& a, const PackedPoint& b) { return a.z < b.z; });
    float step = (farthest->z - nearest->z) / 4000;
    for (std::size_t i = 1; i < points.size(); ++i)
        ASSERT_GE(points[i].z, points[i - 1].z - step) << "point " << i << " is out of order";
    EXPECT_NEAR(points.front().z, nearest->z, step);
    EXPECT_NEAR(points.back().z, farthest->z, step);
}

// Chunks sorted out on several threads give the lists one thread gives; for the painter the
// points stay in the batch's order, the same points.
TEST(ImpostorPacking, ThreadsGiveTheSameListsAndThePaintersPointsKeepTheBatchsOrder) {
    ImpostorView view = FrontView();
    std::vector<Vector4> spheres;
    Uniform next(777);
    for (int i = 0; i < 50000; ++i)
        spheres.emplace_back(next() * 30 - 15, next() * 20 - 10, next() * 40 - 14,
                             0.02f + 0.3f * next() * next());
    auto bytes = [](const auto& list) {
        const auto* first = reinterpret_cast<const unsigned char*>(list.data());
        return std::vector<unsigned char>(first, first + list.size() * sizeof(list[0]));
    };
    ImpostorPacker one, seven;
    TaskRunner sevenThreads(7);
    one.Pack(spheres, InOrder(spheres), view, 2.5f);
    seven.Pack(spheres, InOrder(spheres), view, 2.5f, sevenThreads);
    ASSERT_GT(one.spheres().size(), 100u);
    ASSERT_GT(one.points().size(), 10000u);
    EXPECT_EQ(bytes(one.points()), bytes(seven.points()));
    EXPECT_EQ(bytes(one.spheres()), bytes(seven.spheres()));

    view.pointsNearToFar = false;
    ImpostorPacker inOrder;
    inOrder.Pack(spheres, InOrder(spheres), view, 2.5f, sevenThreads);
    EXPECT_EQ(bytes(inOrder.spheres()), bytes(one.spheres()));
    const std::vector<PackedPoint>& points = inOrder.points();
    ASSERT_EQ(points.size(), one.points().size());
    std::map<std::tuple<float, float, float>, std::size_t> placeOf;
    for (std::size_t i = 0; i < spheres.size(); ++i)
        placeOf[{spheres[i].x, spheres[i].y, spheres[i].z}] = i;
    for (std::size_t i = 1; i < points.size(); ++i) {
        ASSERT_LT((placeOf[{points[i - 1].x, points[i - 1].y, points[i - 1].z}]),
                  (placeOf[{points[i].x, points[i].y, points[i].z}]))
            << "point " << i;
    }
    auto key = [](const PackedPoint& p) { return std::make_tuple(p.x, p.y, p.z, p.shade); };
    std::vector<PackedPoint> sortedA = points, sortedB = one.points();
    auto byKey = [&](const PackedPoint& a, const PackedPoint& b) { return key(a) < key(b); };
    std::sort(sortedA.begin(), sortedA.end(), byKey);
    std::sort(sortedB.begin(), sortedB.end(), byKey);
    EXPECT_EQ(bytes(sortedA), bytes(sortedB));
}

TEST(ImpostorPacking, ABodysShadeIsItsOwnWhereverItIsAndHoweverTheCameraTurns) {
    std::vector<Vector4> spheres;
    for (int i = 0; i < 1000; ++i)
        spheres.emplace_back(static_cast<float>(i % 40) * 0.2f - 4,
                             static_cast<float>(i / 40) * 0.15f - 2, 0, 0.02f);
    auto shades = [](const ImpostorPacker& p, float shiftX) {
        std::map<std::pair<int, int>, std::uint16_t> byPlace;
        for (const PackedPoint& point : p.points()) {
            auto key = std::make_pair(static_cast<int>(std::lround((point.x - shiftX) * 5)),
                                      static_cast<int>(std::lround(point.y * 20)));
            byPlace[key] = point.shade;
        }
        return byPlace;
    };
    ImpostorView view = FrontView();
    ImpostorPacker packer;
    packer.Pack(spheres, InOrder(spheres), view, 0);
    auto first = shades(packer, 0);
    ASSERT_EQ(first.size(), spheres.size());

    // Every body moves a little and the camera turns: the depth order changes, the shades do
    // not.
    for (Vector4& s : spheres)
        s.x += 0.013f;
    view.view = glm::rotate(Matrix4(1.0f), 0.3f, Vector3(0, 1, 0)) * view.view;
    packer.Pack(spheres, InOrder(spheres), view, 5);
    EXPECT_EQ(shades(packer, 0.013f), first);

    auto [darkest, brightest] =
        std::minmax_element(first.begin(), first.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LT(darkest->second, 6554);  // the shades spread over the whole range
    EXPECT_GT(brightest->second, 58982);
    EXPECT_FLOAT_EQ(ShadeOf(7), ShadeOf(7));
    EXPECT_NE(ShadeOf(7), ShadeOf(8));
}

// The shade and the turn of the surface follow the seed, not the place in the batch: when some
// bodies leave the batch and the rest close up, or leave the view, every other body keeps its
// looks.
TEST(ImpostorPacking, ABodyKeepsItsLooksWhenOthersLeaveTheBatchOrTheView) {
    std::vector<Vector4> spheres;
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t i = 0; i < 600; ++i) {
        // Every tenth is near the camera, 20 pixels across: traced.
        bool big = i % 10 == 0;
        spheres.emplace_back(static_cast<float>(i % 30) * 0.25f - 3.7f,
                             static_cast<float>(i / 30) * 0.18f - 1.8f, big ? -10.0f : 0.0f,
                             big ? 0.08f : 0.02f);
        seeds.push_back(7000 + 3 * i);  // runs as a creation count gives them, with others between
    }
    auto looks = [](const ImpostorPacker& p) {
        std::map<std::pair<float, float>, std::pair<float, float>> byPlace;
        for (const PackedPoint& point : p.points())
            byPlace[{point.x, point.y}] = {static_cast<float>(point.shade), -1.0f};
        for (const PackedSphere& sphere : p.spheres())
            byPlace[{sphere.sphere.x, sphere.sphere.y}] = {sphere.look.x, sphere.look.y};
        return byPlace;
    };
    ImpostorView view = FrontView();
    ImpostorPacker packer;
    packer.Pack(spheres, seeds, view, 3);
    auto before = looks(packer);
    ASSERT_EQ(before.size(), spheres.size());
    ASSERT_EQ(packer.spheres().size(), 60u);

    // A third go, among them the first, and the list closes up; a few more move out of view.
    std::vector<Vector4> keptSpheres;
    std::vector<std::uint32_t> keptSeeds;
    std::size_t outOfView = 0;
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        if (i % 3 == 0) continue;
        keptSpheres.push_back(spheres[i]);
        keptSeeds.push_back(seeds[i]);
        if (i % 7 == 1) {
            keptSpheres.back().z = -30;  // behind the camera
            ++outOfView;
        }
    }
    packer.Pack(keptSpheres, keptSeeds, view, 3);
    auto after = looks(packer);
    ASSERT_EQ(after.size(), keptSpheres.size() - outOfView);
    std::size_t traced = 0;
    for (const auto& [place, look] : after) {
        auto was = before.find(place);
        ASSERT_NE(was, before.end());
        EXPECT_EQ(look, was->second) << "the body at " << place.first << ", " << place.second;
        traced += look.second >= 0;
    }
    EXPECT_GT(traced, 20u) << "traced spheres keep their shade and turn too";
    EXPECT_FLOAT_EQ(ShadeOf(7003), ShadeOf(7003));
    EXPECT_NE(ShadeOf(7003), ShadeOf(7006));
}

TEST(ImpostorPacking, HalfFloatsRoundToNearestEvenAndStayFinite) {
    EXPECT_EQ(ToHalf(1.0f), 0x3c00);
    EXPECT_EQ(ToHalf(0.5f), 0x3800);
    EXPECT_EQ(ToHalf(-2.0f), 0xc000);
    EXPECT_EQ(ToHalf(65504.0f), 0x7bff);
    EXPECT_EQ(ToHalf(1e9f), 0x7bff);
    EXPECT_EQ(ToHalf(INFINITY), 0x7bff);
    EXPECT_EQ(ToHalf(1e-6f), 0);
    // 1 + 2^-11 lies halfway between 1 and the next half: it goes to the even one, 1; 1 + 3 *
    // 2^-11 goes up to 1 + 2^-9.
    EXPECT_EQ(ToHalf(1.0f + 1.0f / 2048), 0x3c00);
    EXPECT_EQ(ToHalf(1.0f + 3.0f / 2048), 0x3c02);
    // 0.06, the radius of an asteroid in the play scene, within half a step of 2^-15.
    std::uint16_t h = ToHalf(0.06f);
    float back = std::ldexp(1.0f + static_cast<float>(h & 0x3ff) / 1024, ((h >> 10) & 0x1f) - 15);
    EXPECT_NEAR(back, 0.06f, std::ldexp(1.0f, -16));
    EXPECT_EQ(FromHalf(h), back);
    // Every finite half that ToHalf can give reads back as the float it stands for.
    for (std::uint32_t bits = 0; bits < 0x10000u; ++bits) {
        auto half = static_cast<std::uint16_t>(bits);
        std::uint32_t exponent = (bits >> 10) & 0x1f;
        if (exponent == 31 || (exponent == 0 && (bits & 0x3ff) != 0)) continue;
        EXPECT_EQ(ToHalf(FromHalf(half)), half) << std::hex << bits;
    }
    EXPECT_EQ(FromHalf(0x0001), std::ldexp(1.0f, -24));  // the smallest subnormal
}

}  // namespace
}  // namespace orrery
