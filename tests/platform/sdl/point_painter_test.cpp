// Small bodies painted on the processor look as the GL points do: the same pixels, nearly the
// same colours, the same depth against planets; and the same picture on any number of threads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/screen.hpp"
#include "platform/sdl/point_painter.hpp"
#include "platform/sdl/point_placing_cases.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/task_runner.hpp"
#include "platform/world.hpp"
#include "support/offscreen_window.hpp"

namespace orrery {
namespace {

constexpr int kWidth = 480, kHeight = 270;

Matrix4 Projection() {
    float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f), nearClip = 0.3f, farClip = 1000;
    Matrix4 p(0.0f);
    p[0][0] = 1 / (16.0f / 9.0f * tanHalf);
    p[1][1] = 1 / tanHalf;
    p[2][2] = (farClip + nearClip) / (farClip - nearClip);
    p[2][3] = 1;
    p[3][2] = -(2 * farClip * nearClip) / (farClip - nearClip);
    return p;
}

// Points of many sizes, near and far, crowded enough that they overlap.
std::vector<PackedPoint> Crowd(int count) {
    std::vector<PackedPoint> points;
    placing_cases::UnitRandom next{3};
    for (int i = 0; i < count; ++i) {
        float radius = 0.01f + 0.12f * next() * next();
        points.push_back({12 * next() - 6, 7 * next() - 3.5f, 6 * next() - 3, ToHalf(radius),
                          static_cast<std::uint16_t>(next() * 65535)});
    }
    return points;
}

PointShading Shading() {
    PointShading s;
    s.view = Matrix4(1.0f);
    s.view[3] = Vector4(0, 0, 15, 1);
    s.projection = Projection();
    s.pixelsPerUnit = s.projection[1][1] * kHeight / 2;
    s.color = {0.6f, 0.55f, 0.5f, 1};
    s.ambient = 0.07f;
    s.lightCount = 2;
    s.lightPosition[0] = {-8, 2, -4, 40};
    s.lightColor[0] = {1.2f, 1.1f, 1, 1};
    s.lightPosition[1] = {6, -1, 2, 20};
    s.lightColor[1] = {0.3f, 0.4f, 0.9f, 1};
    return s;
}

std::vector<std::uint64_t> Painted(const PointPainter& painter) {
    return {painter.pixels(), painter.pixels() + kWidth * kHeight};
}

TEST(PointPainter, AnyNumberOfThreadsPaintsTheSamePictureAndTheRectanglesHoldAllOfIt) {
    const std::vector<PackedPoint> crowd = Crowd(20000), few = Crowd(300);
    PointShading glowing = Shading();
    glowing.emission = {0.2f, 0.1f, 0, 1};
    std::vector<std::vector<std::uint64_t>> pictures;
    for (int threads : {1, 2, 7}) {
        TaskRunner tasks(threads);
        PointPainter painter;
        // A frame of many points first, so that the frame compared is painted over a used
        // buffer, and of two batches, the second over the first.
        painter.Begin(kWidth, kHeight, tasks);
        painter.Paint(crowd, Shading(), tasks);
        painter.Begin(kWidth, kHeight, tasks);
        painter.Paint(few, Shading(), tasks);
        painter.Paint(crowd, glowing, tasks);
        pictures.push_back(Painted(painter));

        std::vector<bool> inRect(kWidth * kHeight, false);
        for (const PaintedRect& r : painter.painted())
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x)
                    inRect[static_cast<std::size_t>(y * kWidth + x)] = true;
        int painted = 0, outside = 0, unshaded = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            std::uint64_t p = pictures.back()[static_cast<std::size_t>(i)];
            if (p == PointPainter::kEmpty) continue;
            ++painted;
            outside += !inRect[static_cast<std::size_t>(i)];
            unshaded += (p & 0xff000000u) != 0;
        }
        EXPECT_GT(painted, kWidth * kHeight / 8) << threads << " threads";
        EXPECT_EQ(outside, 0) << threads << " threads";
        EXPECT_EQ(unshaded, 0) << threads << " threads";
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
    EXPECT_TRUE(pictures[0] == pictures[2]);
}

// Each batch of a frame adds to the rectangles: a batch on the left and then one on the right
// leave both sides inside them.
TEST(PointPainter, TheRectanglesHoldEveryBatchOfAFrame) {
    std::vector<PackedPoint> left = Crowd(2000), right;
    for (PackedPoint& p : left) {
        p.x = -std::abs(p.x) - 0.5f;
        right.push_back(p);
        right.back().x = -p.x;
    }
    TaskRunner tasks(3);
    PointPainter painter;
    painter.Begin(kWidth, kHeight, tasks);
    painter.Paint(left, Shading(), tasks);
    painter.Paint(right, Shading(), tasks);
    int painted[2] = {0, 0}, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (painter.PixelAt(x, y) == PointPainter::kEmpty) continue;
            ++painted[x < kWidth / 2 ? 0 : 1];
            outside += std::none_of(painter.painted().begin(), painter.painted().end(),
                                    [x, y](const PaintedRect& r) {
                                        return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                                    });
        }
    }
    EXPECT_GT(painted[0], 1000);
    EXPECT_GT(painted[1], 1000);
    EXPECT_EQ(outside, 0);
}

TEST(PointPainter, ANewFrameStartsEmptyAndANewSizeToo) {
    TaskRunner tasks(3);
    PointPainter painter;
    painter.Begin(kWidth, kHeight, tasks);
    painter.Paint(Crowd(5000), Shading(), tasks);
    ASSERT_FALSE(painter.painted().empty());
    painter.Begin(kWidth, kHeight, tasks);
    EXPECT_TRUE(painter.painted().empty());
    EXPECT_TRUE(std::all_of(painter.pixels(), painter.pixels() + kWidth * kHeight,
                            [](std::uint64_t p) { return p == PointPainter::kEmpty; }));
    painter.Begin(kWidth / 2, kHeight + 3, tasks);
    EXPECT_EQ(painter.width(), kWidth / 2);
    EXPECT_TRUE(std::all_of(painter.pixels(), painter.pixels() + kWidth / 2 * (kHeight + 3),
                            [](std::uint64_t p) { return p == PointPainter::kEmpty; }));
}

// Where GL puts a point: the pixels whose centres lie in its square (the lower and left edges
// in, the upper and right out) and in its disc; the depth of its centre; nearer points first.
TEST(PointPainter, APointCoversThePixelsGlGivesItAndTheNearerPointWins) {
    TaskRunner tasks(1);
    PointPainter painter;
    PointShading s = Shading();
    s.lightCount = 0;
    s.ambient = 1;
    s.color = {1, 1, 1, 1};
    // The point whose centre lands on window position (x, y) at depth 15 + z, so many pixels
    // across.
    auto at = [&](float x, float y, float z, float across, std::uint16_t shade) {
        float depth = 15 + z;
        return PackedPoint{(x / kWidth * 2 - 1) * depth / s.projection[0][0],
                           (y / kHeight * 2 - 1) * depth / s.projection[1][1], z,
                           ToHalf(across * depth / (2 * s.pixelsPerUnit)), shade};
    };
    // A 4-pixel point centred on a pixel corner covers a 4 by 4 square less its corners; a
    // 1-pixel point in the middle of a pixel, that pixel; a near point before a far one hides
    // it.
    const std::vector<PackedPoint> points = {
        at(100, 100, 0, 4, 0), at(50.5f, 60.5f, 0, 1, 0), at(200, 150, 2, 6, 65535),  // far, bright
        at(200, 150, -2, 2, 0),  // near, dark, before its middle
    };
    painter.Begin(kWidth, kHeight, tasks);
    painter.Paint(points, s, tasks);
    auto painted = [&](int x, int y) { return painter.PixelAt(x, y) != PointPainter::kEmpty; };
    int square = 0;
    for (int y = 95; y < 105; ++y)
        for (int x = 95; x < 105; ++x)
            square += painted(x, y);
    EXPECT_EQ(square, 12);
    EXPECT_TRUE(painted(98, 99) && painted(99, 98) && painted(101, 100) && painted(100, 101));
    EXPECT_FALSE(painted(98, 98) || painted(101, 101) || painted(98, 101) || painted(101, 98));
    EXPECT_TRUE(painted(50, 60));
    EXPECT_FALSE(painted(49, 60) || painted(51, 60) || painted(50, 59) || painted(50, 61));

    auto red = [&](int x, int y) { return static_cast<int>(painter.PixelAt(x, y) & 0xffu); };
    auto depth = [&](int x, int y) {
        auto bits = static_cast<std::uint32_t>(painter.PixelAt(x, y) >> 32);
        float d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    };
    EXPECT_LT(red(199, 149), red(197, 149));  // the dark near one over the bright far one
    EXPECT_LT(depth(199, 149), depth(197, 149));
    Vector4 clip = s.projection * Vector4(0, 0, 15 + 2, 1);
    EXPECT_NEAR(depth(197, 149), clip.z / clip.w * 0.5f + 0.5f, 1e-6f);
}

// The painter's rules the plain way, for a batch lit by its ambient light alone: every point
// in turn over the pixels of its square and disc, a nearer one replacing what is there and an
// equally near one not, each pixel then holding its point's depth and shade.
std::vector<std::uint64_t> PaintedPlainly(const std::vector<PackedPoint>& points,
                                          const PointShading& s, int width, int height) {
    std::vector<std::uint64_t> pixels(static_cast<std::size_t>(width * height),
                                      PointPainter::kEmpty);
    for (const PackedPoint& p : points) {
        Vector4 centre = s.view * Vector4(p.x, p.y, p.z, 1);
        Vector4 clip = s.projection * centre;
        if (!(clip.w > 0) || std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w ||
            std::abs(clip.z) > clip.w)
            continue;
        float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
        float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
        float size =
            std::max(2.0f * FromHalf(p.radius) * s.pixelsPerUnit / std::max(centre.z, 0.01f), 1.0f);
        float half = size * 0.5f;
        float depth = clip.z / clip.w * 0.5f + 0.5f;
        std::uint32_t depthBits;
        std::memcpy(&depthBits, &depth, sizeof depthBits);
        float shade = 0.75f + 0.5f * (static_cast<float>(p.shade) / 65535.0f);
        auto channel =
            static_cast<std::uint64_t>(std::clamp(shade * s.ambient, 0.0f, 1.0f) * 255 + 0.5f);
        const std::uint64_t value =
            static_cast<std::uint64_t>(depthBits) << 32 | channel | channel << 8 | channel << 16;
        for (int py = 0; py < height; ++py) {
            for (int px = 0; px < width; ++px) {
                float fx = static_cast<float>(px) + 0.5f, fy = static_cast<float>(py) + 0.5f;
                if (fx < x - half || fx >= x + half || fy < y - half || fy >= y + half) continue;
                float cx = (fx - x) * (1 / half), cy = (fy - y) * (1 / half);
                std::uint64_t& held = pixels[static_cast<std::size_t>(py * width + px)];
                if (cx * cx + cy * cy <= 1 &&
                    (held == PointPainter::kEmpty || value >> 32 < held >> 32))
                    held = value;
            }
        }
    }
    return pixels;
}

// Points spread over the view and a flat ring at one depth, where every overlap is a tie in
// depth, from dots to points that reach over several bands of rows; many more points than a
// chunk, so that the points of one pixel come from different chunks.
TEST(PointPainter, PaintsWhatPaintingEveryPointInTurnGives) {
    struct Case {
        int width, height, count;
        float radius;
        bool ring;
    };
    const Case cases[] = {
        {97, 61, 6000, 0.08f, false},  {160, 90, 5000, 0.02f, true},  {160, 90, 3000, 0.25f, true},
        {240, 135, 4000, 0.6f, false}, {33, 270, 2500, 0.05f, false},
    };
    for (const Case& c : cases) {
        PointShading s = Shading();
        s.pixelsPerUnit = s.projection[1][1] * static_cast<float>(c.height) / 2;
        s.lightCount = 0;
        s.ambient = 1;
        s.color = {1, 1, 1, 1};
        std::vector<PackedPoint> points = Crowd(c.count);
        for (std::size_t i = 0; i < points.size(); ++i) {
            PackedPoint& p = points[i];
            p.radius = ToHalf(c.radius * (0.5f + static_cast<float>(i % 7) / 6));
            if (!c.ring) continue;
            float a = 0.37f * static_cast<float>(i), r = 2 + 4 * static_cast<float>(i % 89) / 89;
            p.x = r * std::cos(a), p.y = r * std::sin(a) * 0.55f, p.z = 0;
        }
        const std::vector<std::uint64_t> plainly = PaintedPlainly(points, s, c.width, c.height);
        for (int threads : {1, 4}) {
            TaskRunner tasks(threads);
            PointPainter painter;
            // Twice: a fresh painter finds out how much room the bands take; the second frame
            // has it.
            for (int frame = 0; frame < 2; ++frame) {
                painter.Begin(c.width, c.height, tasks);
                painter.Paint(points, s, tasks);
                const std::vector<std::uint64_t> painted(painter.pixels(),
                                                         painter.pixels() + c.width * c.height);
                int differing = 0;
                for (std::size_t i = 0; i < painted.size(); ++i)
                    differing += painted[i] != plainly[i];
                EXPECT_EQ(differing, 0) << c.width << "x" << c.height << ", radius " << c.radius
                                        << ", " << threads << " threads, frame " << frame;
            }
        }
    }
}

// The windowed renderer on SDL's offscreen driver with a planet and a belt of rocks about it.
class PaintedPointsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        backend = testing::OpenOffscreen(kWidth, kHeight, error);
        ASSERT_TRUE(backend) << error;
        world = std::make_unique<World>(*backend);
        testing::AddMainCamera(*world);
        SceneObject* lamp = world->CreateObject("lamp");
        lamp->transform.localPosition = {-8, 3, -6};
        auto* light = lamp->AddComponent<PointLight>();
        light->color = {1, 0.95f, 0.9f, 1};
        light->intensity = 1.4f;
        light->range = 60;
    }
    void TearDown() override {
        world.reset();
        backend.reset();
    }
    void AddPlanet(Vector3 at, float radius) {
        SceneObject* planet = world->CreateObject("planet");
        planet->transform.localPosition = at;
        auto* mesh = planet->AddComponent<MeshRenderer>();
        mesh->meshRadius = radius;
        mesh->material = Material{{0.3f, 0.5f, 0.9f, 1}, "rocky"};
    }
    // A swarm of rocks of one size at those places.
    void AddRocks(const std::vector<Vector3>& places, float radius, const char* look,
                  Color emission = {0, 0, 0, 1}) {
        auto* swarm = world->CreateObject("rocks")->AddComponent<ImpostorSwarm>();
        swarm->meshRadius = radius;
        swarm->material = Material{{0.6f, 0.55f, 0.5f, 1}, look, emission};
        swarm->positions = places;
    }
    // The last frame's draw list drawn again, that way.
    Pixels Draw(PointDrawing how) {
        backend->renderer().pointDrawing = how;
        Pixels pixels;
        EXPECT_TRUE(backend->RenderToPixels(kWidth, kHeight, pixels));
        return pixels;
    }
    Vector3 OnScreen(Vector3 at) { return world->mainCamera()->WorldToScreenPoint(at); }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<World> world;
};

int Channel(const Pixels& p, int x, int y, int c) {
    return p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                   static_cast<std::size_t>(x)) *
                      4 +
                  static_cast<std::size_t>(c)];
}

int Difference(const Pixels& a, const Pixels& b, int x, int y) {
    int most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(Channel(a, x, y, c) - Channel(b, x, y, c)));
    return most;
}

// A belt of rocks 1 to 12 pixels across before, about and behind a planet, and a few that
// shine: painted, it differs from the GL points' picture by little anywhere and by nothing the
// eye sees on the whole, and where either shows a rock the other shows one within a pixel.
TEST_F(PaintedPointsTest, PaintedRocksLookAsTheGlPointsDo) {
    AddPlanet({0.5f, 0, 0}, 2);
    placing_cases::UnitRandom next{9};
    const float radii[] = {0.02f, 0.05f, 0.1f, 0.2f};  // 0.7 to 7 pixels across at 15 units
    for (float radius : radii) {
        std::vector<Vector3> places;
        for (int i = 0; i < 1500; ++i)
            places.push_back({14 * next() - 7, 6 * next() - 3, 10 * next() - 5});
        AddRocks(places, radius, "rock");
    }
    AddRocks({{-4, 2, -2}, {3, -2, -1}}, 0.1f, "ice", {0.4f, 0.3f, 0.2f, 1});
    world->RunFrames(2);
    const Pixels gl = Draw(PointDrawing::GlPoints);
    ASSERT_FALSE(backend->renderer().PaintsPoints());
    const Pixels painted = Draw(PointDrawing::Painted);
    ASSERT_TRUE(backend->renderer().PaintsPoints());
    for (SceneObject* o = world->Find("rocks"); o; o = world->Find("rocks"))
        world->Destroy(o), world->RunFrames(1);
    const Pixels bare = Draw(PointDrawing::Painted);

    double sum = 0;
    int rockPixels = 0, farOff = 0, unmatched = 0;
    auto rock = [&](const Pixels& p, int x, int y) { return Difference(p, bare, x, y) > 12; };
    auto near = [&](const Pixels& p, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = std::clamp(x + dx, 0, kWidth - 1), ny = std::clamp(y + dy, 0, kHeight - 1);
                if (rock(p, nx, ny)) return true;
            }
        return false;
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int d = Difference(gl, painted, x, y);
            sum += d;
            farOff += d > 40;
            bool inGl = rock(gl, x, y), inPainted = rock(painted, x, y);
            rockPixels += inGl;
            unmatched += (inGl && !near(painted, x, y)) || (inPainted && !near(gl, x, y));
        }
    }
    EXPECT_GT(rockPixels, kWidth * kHeight / 10) << "the belt is drawn";
    EXPECT_LT(sum / (kWidth * kHeight), 1.0) << "mean difference";
    EXPECT_LT(farOff, rockPixels / 100) << "pixels far off";
    EXPECT_LT(unmatched, rockPixels / 200) << "rock pixels with none within a pixel";
}

// Depth against the planets as the GL points have it: a rock behind a planet is hidden, one
// before it shows, whichever way the rocks are drawn.
TEST_F(PaintedPointsTest, APlanetHidesTheRocksBehindItAndNotThoseBeforeIt) {
    AddPlanet({0, 0, 0}, 2);
    const Vector3 behind{0.6f, 0.4f, 3}, before{-0.8f, -0.5f, -3};
    AddRocks({behind, before}, 0.15f, "rock", {0.6f, 0.1f, 0.1f, 1});
    SceneObject* rocks = world->Find("rocks");
    for (PointDrawing how : {PointDrawing::Painted, PointDrawing::GlPoints}) {
        world->RunFrames(2);
        const Pixels shown = Draw(how);
        rocks->SetActive(false);
        world->RunFrames(1);
        const Pixels planetOnly = Draw(how);
        rocks->SetActive(true);
        Vector3 b = OnScreen(behind), f = OnScreen(before);
        auto bx = static_cast<int>(b.x), by = static_cast<int>(b.y);
        auto fx = static_cast<int>(f.x), fy = static_cast<int>(f.y);
        bool painted = how == PointDrawing::Painted;
        EXPECT_LE(Difference(shown, planetOnly, bx, by), 2) << "painted " << painted;
        EXPECT_GT(Difference(shown, planetOnly, fx, fy), 30) << "painted " << painted;
        EXPECT_GT(Channel(shown, fx, fy, 0), Channel(shown, fx, fy, 2)) << "painted " << painted;
    }
}

TEST_F(PaintedPointsTest, TheRendererPaintsTheSamePictureOnOneThreadAndOnSeven) {
    AddPlanet({1, 0, 1}, 1.5f);
    std::vector<Vector3> places;
    for (int i = 0; i < 6000; ++i) {
        float a = 0.37f * static_cast<float>(i), r = 3 + 4 * static_cast<float>(i % 89) / 89;
        places.push_back({r * std::cos(a), r * std::sin(a) * 0.5f, r * std::sin(a) * 0.6f});
    }
    AddRocks(places, 0.06f, "rock");
    world->RunFrames(2);
    DrawList list;
    BuildDrawList(*world, list);
    backend->renderer().pointDrawing = PointDrawing::Painted;
    TaskRunner oneThread(1), sevenThreads(7);
    Pixels one, seven;
    ASSERT_TRUE(backend->renderer().DrawToPixels(list, kWidth, kHeight, oneThread, one));
    ASSERT_TRUE(backend->renderer().DrawToPixels(list, kWidth, kHeight, sevenThreads, seven));
    EXPECT_TRUE(one.rgba == seven.rgba);
}

}  // namespace
}  // namespace orrery
