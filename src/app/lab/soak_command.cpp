#include "app/lab/soak_command.hpp"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <random>

#include "app/lab/json_reader.hpp"
#include "app/lab/session.hpp"
#include "bodies/drag_object.hpp"
#include "platform/application.hpp"
#include "platform/headless/scripted_input.hpp"
#include "platform/input.hpp"
#include "platform/json_writer.hpp"
#include "platform/screen.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::lab {

namespace {

constexpr const char* kUsage =
    "usage: orrery-lab soak [--frames N] [--seed N] [--platform pc|webgl|mobile]";
constexpr long long kMostFrames = 1000000000LL;
// Frames spent outside play, at the menu or the attract scene, before the player comes back.
constexpr int kFramesAway = 30;
// Resident memory may grow by this much between the first and the last fresh play scene: the
// allocator keeps some of what the busiest moment needed.
constexpr long long kMemorySlackKiB = 32 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryMeaningful = false;
#else
constexpr bool kMemoryMeaningful = true;
#endif
#else
constexpr bool kMemoryMeaningful = true;
#endif

long long ResidentKiB() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long long size = 0, resident = 0;
    int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    if (read != 2) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool Finite(float a, float b, float c, float d, float e) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(e);
}

// The lists hold planets and comets by pointer and asteroids as records.
template <class Body>
const Body& Values(const Body* body) {
    return *body;
}
const Asteroid& Values(const Asteroid& body) {
    return body;
}

template <class Bodies>
std::optional<std::string> FirstNaN(const Bodies& bodies, const char* kind) {
    std::size_t i = 0;
    for (const auto& body : bodies) {
        const auto& b = Values(body);
        if (!Finite(b.x, b.y, b.z, b.vx, b.vy)) {
            return std::string(kind) + " " + std::to_string(i) + " is not finite";
        }
        ++i;
    }
    return std::nullopt;
}

std::optional<std::string> CountFault(const char* counter, int count, const char* list,
                                      std::size_t length) {
    if (count == static_cast<int>(length)) return std::nullopt;
    return std::string(counter) + " is " + std::to_string(count) + " but " + list + " holds " +
           std::to_string(length);
}

}  // namespace

std::optional<std::string> CheckPlayBooks(const GameScript& game) {
    if (auto fault = CountFault("numPlanets", game.numPlanets, "planets", game.planets.size()))
        return fault;
    if (auto fault = CountFault("numRoids", game.numRoids, "asteroids", game.asteroids.size()))
        return fault;
    if (auto fault = CountFault("numComets", game.numComets, "comets", game.comets.size()))
        return fault;
    if (auto fault = FirstNaN(game.planets, "planet")) return fault;
    if (auto fault = FirstNaN(game.asteroids, "asteroid")) return fault;
    return FirstNaN(game.comets, "comet");
}

namespace {

class Soak {
  public:
    explicit Soak(const SoakOptions& options)
        : options_(options),
          platform_(PlatformNamed(options.platform)),
          session_(SessionFor(options)),
          random_(options.seed) {}

    SoakResult Run() {
        auto begin = std::chrono::steady_clock::now();
        Application::quitRequested = false;
        session_.LoadScene(platform_.firstScene());
        session_.world().RunPendingStarts();
        session_.backend().feedInput = [this](int) { Feed(); };
        for (long long frame = 0; frame < options_.frames; ++frame) {
            session_.world().Frame();
            ++result_.frames;
            Check(frame);
            Application::quitRequested = false;
        }
        session_.backend().feedInput = nullptr;
        result_.endKiB = ResidentKiB();
        result_.peakKiB = std::max(result_.peakKiB, result_.endKiB);
        CheckMemory();
        result_.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        return result_;
    }

  private:
    static SessionOptions SessionFor(const SoakOptions& options) {
        SessionOptions session;
        session.platform = options.platform;
        session.seed = options.seed;
        return session;
    }

    void Violation(long long frame, const std::string& what) {
        if (!result_.firstViolation) {
            result_.firstViolation = "frame " + std::to_string(frame) + ": " + what;
        }
        ++result_.violations;
    }

    void Check(long long frame) {
        GameScript* game = session_.game();
        if (!game) {
            inPlay_ = false;
            return;
        }
        ++result_.playFrames;
        if (!inPlay_) EnterPlay();
        if (auto fault = CheckPlayBooks(*game)) Violation(frame, *fault);
        int bodies =
            static_cast<int>(game->planets.size() + game->asteroids.size() + game->comets.size());
        result_.mostBodies = std::max(result_.mostBodies, bodies);
        if (bodies > options_.bodyCap && !escapeQueued_) {
            plan_.clear();
            ReleaseAll();
            QueueEscape();
        }
        if (frame % 1024 == 0) result_.peakKiB = std::max(result_.peakKiB, ResidentKiB());
    }

    void EnterPlay() {
        inPlay_ = true;
        escapeQueued_ = false;
        ++result_.playEntries;
        long long resident = ResidentKiB();
        result_.peakKiB = std::max(result_.peakKiB, resident);
        // The first scenes warm the caches and the allocator; the third fresh scene is the base.
        if (result_.playEntries == 3) result_.startKiB = resident;
        if (result_.playEntries > 3) lastEntryKiB_ = resident;
    }

    void CheckMemory() {
        if (result_.startKiB == 0) result_.startKiB = firstKiB_;
        result_.memoryChecked = kMemoryMeaningful && lastEntryKiB_ > 0;
        if (result_.memoryChecked && lastEntryKiB_ > result_.startKiB + kMemorySlackKiB) {
            Violation(result_.frames, "resident memory grew from " +
                                          std::to_string(result_.startKiB) + " KiB to " +
                                          std::to_string(lastEntryKiB_) + " KiB");
        }
    }

    // Called by the backend when it polls input: one frame's worth of the plan.
    void Feed() {
        if (firstKiB_ == 0) firstKiB_ = ResidentKiB();
        World& world = session_.world();
        GameScript* game = session_.game();
        if (!game) {
            if (awaitingIdleReturn_ && world.activeScene() == "attract") ++result_.idleReturns;
            awaitingIdleReturn_ = false;
            plan_.clear();
            ReleaseAll();
            // The attract scene or the menu: the player comes back after a while.
            if (++framesAway_ >= kFramesAway) {
                framesAway_ = 0;
                world.LoadScene(platform_.playScene);
            }
            return;
        }
        framesAway_ = 0;
        if (plan_.empty()) PlanNext(*game);
        if (plan_.empty()) return;
        std::function<void()> step = std::move(plan_.front());
        plan_.pop_front();
        if (step) step();
    }

    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    float Real(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random_);
    }
    Vector2 ScreenPoint() {
        return {Real(0, static_cast<float>(Screen::width)),
                Real(0, static_cast<float>(Screen::height))};
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i)
            plan_.emplace_back();
    }

    void PlanNext(GameScript& game) {
        // A run sees the idle return once early on, then about once in three thousand actions,
        // which leaves most frames to play.
        bool idleDue = result_.idleReturns == 0 && result_.frames > options_.frames / 4;
        if (game.loadScript && (idleDue || Uniform(0, 2999) == 0)) return PlanIdleReturn(game);
        int pick = Uniform(0, 99);
        if (pick < 30) return PlanDrop(game);
        if (pick < 50) return PlanSwipe();
        if (pick < 75) return PlanCamera(game);
        if (pick < 90) return PlanControl(game);
        if (pick < 94) return QueueEscape();
        Idle(Uniform(1, 120));
    }

    // A press, a path of moves and a release, by the finger or the mouse as the build reads.
    void PlanStroke(Vector2 from, Vector2 to, int moves, int finger = 0) {
        bool mouse = platform_.readsMouse;
        plan_.emplace_back([mouse, from, finger] {
            if (mouse) {
                Input::MoveMouse(from);
                Input::PressMouse(0);
            } else {
                Input::FeedTouch(finger, TouchPhase::Began, from);
            }
        });
        for (int i = 1; i <= moves; ++i) {
            Vector2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
            plan_.emplace_back([mouse, at, finger] {
                if (mouse) {
                    Input::MoveMouse(at);
                } else {
                    Input::FeedTouch(finger, TouchPhase::Moved, at);
                }
            });
        }
        plan_.emplace_back([mouse, to, finger] {
            if (mouse) {
                Input::ReleaseMouse(0);
            } else {
                Input::FeedTouch(finger, TouchPhase::Ended, to);
            }
        });
    }

    void PlanDrop(GameScript& game) {
        if (GameScript::camMode) CallControlNamed(session_.world(), "SwapMode");
        std::vector<DragObject*> items = session_.world().FindAll<DragObject>();
        if (items.empty()) return Idle(1);
        DragObject* item =
            items[static_cast<std::size_t>(Uniform(0, static_cast<int>(items.size()) - 1))];
        Camera* camera = session_.world().mainCamera();
        if (!camera) return Idle(1);
        Vector2 from(camera->WorldToScreenPoint(item->transform().position()));
        (void)game;
        ++result_.drops;
        ++result_.dropsOf[item->gameObject().name];
        PlanStroke(from, ScreenPoint(), Uniform(2, 20));
    }

    void PlanSwipe() {
        if (GameScript::camMode) CallControlNamed(session_.world(), "SwapMode");
        Vector2 from = ScreenPoint();
        Vector2 to = from + Vector2(Real(-200, 200), Real(-200, 200));
        ++result_.swipes;
        PlanStroke(from, to, Uniform(2, 8));
    }

    void PlanCamera(GameScript& game) {
        (void)game;
        if (!GameScript::camMode) CallControlNamed(session_.world(), "SwapMode");
        ++result_.cameraMoves;
        switch (Uniform(0, 5)) {
            case 0:
                return PlanPinch(Real(0.3f, 3.0f));
            case 1:
                return PlanPan();
            case 2:
                return PlanStroke(ScreenPoint(), ScreenPoint(), Uniform(2, 20));
            case 3: {
                float notches = Real(-3, 3);
                plan_.emplace_back([notches] { Input::Scroll(notches); });
                return;
            }
            case 4:
                return PlanHeld(Uniform(0, 1) ? Key::W : Key::S, Uniform(1, 60));
            default: {
                constexpr Key kArrows[] = {Key::LeftArrow, Key::RightArrow, Key::UpArrow,
                                           Key::DownArrow};
                return PlanHeld(kArrows[Uniform(0, 3)], Uniform(1, 60));
            }
        }
    }

    void PlanHeld(Key key, int frames) {
        plan_.emplace_back([key] { Input::PressKey(key); });
        Idle(frames);
        plan_.emplace_back([key] { Input::ReleaseKey(key); });
    }

    // Two fingers that move apart (or together) about a point.
    void PlanPinch(float factor) {
        Vector2 centre = ScreenPoint();
        Vector2 half(Real(20, 150), Real(-50, 50));
        int moves = Uniform(2, 15);
        PlanTwoFingers(centre - half, centre + half, centre - half * factor, centre + half * factor,
                       moves);
    }

    // Two fingers that move together.
    void PlanPan() {
        Vector2 a = ScreenPoint(), shift(Real(-200, 200), Real(-200, 200));
        Vector2 b = a + Vector2(Real(30, 120), 0);
        PlanTwoFingers(a, b, a + shift, b + shift, Uniform(2, 15));
    }

    void PlanTwoFingers(Vector2 a0, Vector2 b0, Vector2 a1, Vector2 b1, int moves) {
        if (platform_.readsMouse) return PlanStroke(a0, a1, moves);
        plan_.emplace_back([a0, b0] {
            Input::FeedTouch(0, TouchPhase::Began, a0);
            Input::FeedTouch(1, TouchPhase::Began, b0);
        });
        for (int i = 1; i <= moves; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(moves);
            Vector2 a = a0 + (a1 - a0) * t, b = b0 + (b1 - b0) * t;
            plan_.emplace_back([a, b] {
                Input::FeedTouch(0, TouchPhase::Moved, a);
                Input::FeedTouch(1, TouchPhase::Moved, b);
            });
        }
        plan_.emplace_back([a1, b1] {
            Input::FeedTouch(0, TouchPhase::Ended, a1);
            Input::FeedTouch(1, TouchPhase::Ended, b1);
        });
    }

    void PlanControl(GameScript& game) {
        ++result_.controls;
        World& world = session_.world();
        switch (Uniform(0, 3)) {
            case 0:
                return CallSoon("SwapMode");
            // The time step stays within a few doublings of where it starts.
            case 1:
                return CallSoon(std::fabs(game.deltaT) < 0.5f ? "DeltaPlus" : "DeltaMinus");
            case 2:
                return CallSoon(std::fabs(game.deltaT) > 0.001f ? "DeltaMinus" : "DeltaPlus");
            default:
                return CallSoon(world.Find("Scripts") ? "ReleaseFocus" : "SwapMode");
        }
    }

    void CallSoon(const char* name) {
        plan_.emplace_back([this, name] { CallControlNamed(session_.world(), name); });
    }

    void QueueEscape() {
        escapeQueued_ = true;
        ++result_.escapes;
        plan_.emplace_back([] { Input::PressKey(Key::Escape); });
        plan_.emplace_back([] { Input::ReleaseKey(Key::Escape); });
    }

    // Nobody at the kiosk until the loader's timer runs out and the run goes to attract.
    void PlanIdleReturn(GameScript& game) {
        float seconds = game.loadScript->SecondsLeft() + 2;
        int frames = static_cast<int>(std::ceil(seconds * 60));
        plan_.emplace_back([this] { awaitingIdleReturn_ = true; });
        Idle(frames);
        plan_.emplace_back([this] { awaitingIdleReturn_ = false; });
    }

    void ReleaseAll() {
        for (int finger = 0; finger < 2; ++finger) {
            if (const Touch* touch = Input::FindTouch(finger)) {
                Input::FeedTouch(finger, TouchPhase::Ended, touch->position);
            }
        }
        if (Input::GetMouseButton(0)) Input::ReleaseMouse(0);
        for (Key key : {Key::W, Key::S, Key::LeftArrow, Key::RightArrow, Key::UpArrow,
                        Key::DownArrow, Key::Escape}) {
            if (Input::GetKey(key)) Input::ReleaseKey(key);
        }
    }

    SoakOptions options_;
    const Platform& platform_;
    Session session_;
    std::mt19937 random_;
    std::deque<std::function<void()>> plan_;
    SoakResult result_;
    bool inPlay_ = false;
    bool escapeQueued_ = false;
    int framesAway_ = 0;
    bool awaitingIdleReturn_ = false;
    long long firstKiB_ = 0;
    long long lastEntryKiB_ = 0;
};

std::optional<long long> WholeNumber(const std::string& text, long long low, long long high) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    long long value = 0;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-') value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

int Refuse(std::ostream& err, const std::string& message) {
    err << "orrery-lab soak: " << OneLine(message) << "; " << kUsage << '\n';
    return 2;
}

}  // namespace

SoakResult RunSoak(const SoakOptions& options) {
    return Soak(options).Run();
}

std::string SoakReport(const SoakOptions& options, const SoakResult& r) {
    JsonWriter json;
    json.BeginObject()
        .Field("platform", std::string_view(options.platform))
        .Field("seed", static_cast<std::int64_t>(options.seed))
        .Field("frames", static_cast<std::int64_t>(r.frames))
        .Field("playFrames", static_cast<std::int64_t>(r.playFrames))
        .Field("playEntries", r.playEntries)
        .Field("drops", r.drops);
    json.Key("dropsOf").BeginObject();
    for (const auto& [name, count] : r.dropsOf)
        json.Field(name, count);
    json.EndObject()
        .Field("swipes", r.swipes)
        .Field("cameraMoves", r.cameraMoves)
        .Field("controls", r.controls)
        .Field("escapes", r.escapes)
        .Field("idleReturns", r.idleReturns)
        .Field("mostBodies", r.mostBodies)
        .Field("violations", static_cast<std::int64_t>(r.violations));
    json.Key("firstViolation");
    if (r.firstViolation) {
        json.Value(std::string_view(*r.firstViolation));
    } else {
        json.Null();
    }
    json.Key("memory")
        .BeginObject()
        .Field("startKiB", static_cast<std::int64_t>(r.startKiB))
        .Field("peakKiB", static_cast<std::int64_t>(r.peakKiB))
        .Field("endKiB", static_cast<std::int64_t>(r.endKiB))
        .Field("checked", r.memoryChecked)
        .EndObject();
    json.Field("seconds", static_cast<float>(r.seconds)).EndObject();
    return json.str();
}

int SoakCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SoakOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag != "--frames" && flag != "--seed" && flag != "--platform") {
            return Refuse(err, "unexpected " + Quote(flag));
        }
        if (i + 1 >= args.size()) return Refuse(err, flag + " needs a value");
        const std::string& value = args[++i];
        if (flag == "--frames") {
            std::optional<long long> frames = WholeNumber(value, 1, kMostFrames);
            if (!frames) {
                return Refuse(err, "--frames: expected a whole number from 1 to " +
                                       std::to_string(kMostFrames) + ", not " + Quote(value));
            }
            options.frames = *frames;
        } else if (flag == "--seed") {
            std::optional<long long> seed = WholeNumber(value, 0, 4294967295LL);
            if (!seed) return Refuse(err, "--seed: expected a whole number from 0 to 4294967295");
            options.seed = static_cast<std::uint32_t>(*seed);
        } else {
            if (!IsKnownPlatform(value)) {
                return Refuse(err, "--platform: expected pc, webgl or mobile, not " + Quote(value));
            }
            options.platform = value;
        }
    }
    SoakResult result = RunSoak(options);
    out << SoakReport(options, result) << '\n';
    if (result.violations == 0) return 0;
    err << "orrery-lab soak: " << OneLine(*result.firstViolation) << '\n';
    return 1;
}

}  // namespace orrery::lab
