// The soak's player: a seeded plan of strokes, keys and calls, made frame by frame as scripted
// events and fed through the play command's own run, so that the events it keeps are a play
// script of the run.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <random>

#include "app/lab/event_record.hpp"
#include "app/lab/play_command.hpp"
#include "app/lab/soak_command.hpp"
#include "bodies/drag_object.hpp"
#include "platform/application.hpp"
#include "platform/input.hpp"
#include "platform/screen.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::lab {

namespace {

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

PlayScript ScriptFor(const SoakOptions& options) {
    PlayScript script;
    script.session.platform = options.platform;
    script.session.seed = options.seed;
    script.scene = PlatformNamed(options.platform).firstScene();
    return script;
}

class Soak {
  public:
    explicit Soak(const SoakOptions& options)
        : options_(options),
          platform_(PlatformNamed(options.platform)),
          script_(ScriptFor(options)),
          run_(script_),
          random_(options.seed) {}

    SoakResult Run() {
        auto begin = std::chrono::steady_clock::now();
        run_.makeInput = [this](int frame) { Feed(frame); };
        for (long long frame = 0; frame < options_.frames; ++frame) {
            bool played = PlayFrame(frame);
            ++result_.frames;
            if (!played) break;
            Check(frame);
            Application::quitRequested = false;
            Keep(frame);
        }
        run_.makeInput = nullptr;
        result_.endKiB = GameKiB();
        result_.peakKiB = std::max(result_.peakKiB, result_.endKiB);
        CheckMemory();
        Keep(result_.frames - 1);
        if (result_.violationFrame && *result_.violationFrame < options_.scriptFrames) {
            // The memory check comes after the last frame.
            long long frames = std::min(*result_.violationFrame + 1, result_.frames);
            result_.script.frames = static_cast<int>(frames);
            result_.script.events = record_.EventsBefore(result_.script.frames);
        }
        result_.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        return result_;
    }

  private:
    // An event the game cannot take ends the run, as it ends the play of the script.
    bool PlayFrame(long long frame) {
        try {
            run_.Step();
            return true;
        } catch (const ScriptError& error) {
            Violation(frame, error.what());
            return false;
        }
    }

    // Moves the frame's events to the record; past the first violation, and past what a play
    // script holds, they are dropped.
    void Keep(long long frame) {
        std::vector<ScriptedEvent> applied = run_.input().TakeApplied();
        if (!keeping_) return;
        for (const ScriptedEvent& event : applied)
            record_.Add(event);
        if (result_.violationFrame || frame + 1 >= options_.scriptFrames) keeping_ = false;
    }

    // Resident memory less the soak's own record of events, which is not the game's.
    long long GameKiB() const {
        auto kept = static_cast<long long>(record_.bytes() / 1024);
        return std::max(0LL, ResidentKiB() - kept);
    }

    void Violation(long long frame, const std::string& what) {
        if (!result_.firstViolation) {
            result_.firstViolation = "frame " + std::to_string(frame) + ": " + what;
            result_.violationFrame = frame;
        }
        ++result_.violations;
    }

    void Check(long long frame) {
        GameScript* game = run_.session().game();
        if (!game) {
            inPlay_ = false;
            return;
        }
        ++result_.playFrames;
        if (!inPlay_) EnterPlay();
        if (auto fault = CheckPlayBooks(*game)) Violation(frame, *fault);
        if (options_.extraCheck) {
            if (auto fault = options_.extraCheck(*game)) Violation(frame, *fault);
        }
        int bodies =
            static_cast<int>(game->planets.size() + game->asteroids.size() + game->comets.size());
        result_.mostBodies = std::max(result_.mostBodies, bodies);
        if (bodies > options_.bodyCap && !escapeQueued_) {
            // The player walks off at once: nothing held reaches the next frame.
            plan_.clear();
            letGoDue_ = true;
            QueueEscape();
        }
        if (frame % 1024 == 0) result_.peakKiB = std::max(result_.peakKiB, GameKiB());
    }

    void EnterPlay() {
        inPlay_ = true;
        escapeQueued_ = false;
        ++result_.playEntries;
        long long resident = GameKiB();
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

    // The events of one frame, applied as they are made, since what comes next may depend on
    // what they did.
    void Emit(ScriptedKind kind) {
        std::string path = "events[" + std::to_string(eventsMade_++) + "]";
        run_.input().Add({frame_, std::move(kind), std::move(path)});
        run_.input().Feed(run_.session().world(), frame_);
    }

    // Called as the frame reads its input: one frame's worth of the plan.
    void Feed(int frame) {
        frame_ = frame;
        if (firstKiB_ == 0) firstKiB_ = GameKiB();
        if (letGoDue_) Emit(ScriptedLetGo{});
        letGoDue_ = false;
        World& world = run_.session().world();
        GameScript* game = run_.session().game();
        if (!game) {
            if (awaitingIdleReturn_ && world.activeScene() == "attract") ++result_.idleReturns;
            awaitingIdleReturn_ = false;
            plan_.clear();
            ReleaseAll();
            // The attract scene or the menu: the player comes back after a while.
            if (++framesAway_ >= kFramesAway) {
                framesAway_ = 0;
                Emit(ScriptedLoad{platform_.playScene});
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
    void Later(ScriptedKind kind) {
        plan_.emplace_back([this, kind = std::move(kind)] { Emit(kind); });
    }
    void Later(ScriptedKind first, ScriptedKind second) {
        plan_.emplace_back([this, first = std::move(first), second = std::move(second)] {
            Emit(first);
            Emit(second);
        });
    }

    void PlanNext(GameScript& game) {
        // A run sees the idle return once early on, then about once in three thousand actions,
        // which leaves most frames to play.
        bool idleDue = result_.idleReturns == 0 && result_.frames > options_.frames / 4;
        if (game.loadScript && (idleDue || Uniform(0, 2999) == 0)) return PlanIdleReturn(game);
        int pick = Uniform(0, 99);
        if (pick < 30) return PlanDrop();
        if (pick < 50) return PlanSwipe();
        if (pick < 75) return PlanCamera();
        if (pick < 90) return PlanControl(game);
        if (pick < 94) return QueueEscape();
        Idle(Uniform(1, 120));
    }

    // A press, a path of moves and a release, by the finger or the mouse as the build reads.
    void PlanStroke(Vector2 from, Vector2 to, int moves) {
        bool mouse = platform_.readsMouse;
        auto at = [mouse](Vector2 point, TouchPhase phase) -> ScriptedKind {
            if (mouse) return ScriptedMouse{point, std::nullopt, std::nullopt};
            return ScriptedTouch{0, phase, point};
        };
        if (mouse) {
            Later(ScriptedMouse{from, 0, std::nullopt});
        } else {
            Later(at(from, TouchPhase::Began));
        }
        for (int i = 1; i <= moves; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(moves);
            Later(at(from + (to - from) * t, TouchPhase::Moved));
        }
        if (mouse) {
            Later(ScriptedMouse{std::nullopt, std::nullopt, 0});
        } else {
            Later(at(to, TouchPhase::Ended));
        }
    }

    // Play is in placing mode when the plan drops or swipes, and in Cam Mode when it moves the
    // camera.
    void EnsureCamMode(bool on) {
        if (GameScript::camMode != on) Emit(ScriptedCall{"SwapMode"});
    }

    void PlanDrop() {
        EnsureCamMode(false);
        World& world = run_.session().world();
        std::vector<DragObject*> items = world.FindAll<DragObject>();
        if (items.empty()) return Idle(1);
        DragObject* item =
            items[static_cast<std::size_t>(Uniform(0, static_cast<int>(items.size()) - 1))];
        Camera* camera = world.mainCamera();
        if (!camera) return Idle(1);
        Vector2 from(camera->WorldToScreenPoint(item->transform().position()));
        ++result_.drops;
        ++result_.dropsOf[item->gameObject().name];
        PlanStroke(from, ScreenPoint(), Uniform(2, 20));
    }

    void PlanSwipe() {
        EnsureCamMode(false);
        Vector2 from = ScreenPoint();
        Vector2 to = from + Vector2(Real(-200, 200), Real(-200, 200));
        ++result_.swipes;
        PlanStroke(from, to, Uniform(2, 8));
    }

    void PlanCamera() {
        EnsureCamMode(true);
        ++result_.cameraMoves;
        switch (Uniform(0, 5)) {
            case 0:
                return PlanPinch(Real(0.3f, 3.0f));
            case 1:
                return PlanPan();
            case 2:
                return PlanStroke(ScreenPoint(), ScreenPoint(), Uniform(2, 20));
            case 3:
                return Later(ScriptedWheel{Real(-3, 3)});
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
        Later(ScriptedKey{key, true});
        Idle(frames);
        Later(ScriptedKey{key, false});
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
        auto both = [this](TouchPhase phase, Vector2 a, Vector2 b) {
            Later(ScriptedTouch{0, phase, a}, ScriptedTouch{1, phase, b});
        };
        both(TouchPhase::Began, a0, b0);
        for (int i = 1; i <= moves; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(moves);
            both(TouchPhase::Moved, a0 + (a1 - a0) * t, b0 + (b1 - b0) * t);
        }
        both(TouchPhase::Ended, a1, b1);
    }

    void PlanControl(GameScript& game) {
        ++result_.controls;
        switch (Uniform(0, 3)) {
            case 0:
                return Later(ScriptedCall{"SwapMode"});
            // The time step stays within a few doublings of where it starts.
            case 1:
                return Later(
                    ScriptedCall{std::fabs(game.deltaT) < 0.5f ? "DeltaPlus" : "DeltaMinus"});
            case 2:
                return Later(
                    ScriptedCall{std::fabs(game.deltaT) > 0.001f ? "DeltaMinus" : "DeltaPlus"});
            default:
                return Later(ScriptedCall{run_.session().world().Find("Scripts") ? "ReleaseFocus"
                                                                                 : "SwapMode"});
        }
    }

    void QueueEscape() {
        escapeQueued_ = true;
        ++result_.escapes;
        Later(ScriptedKey{Key::Escape, true});
        Later(ScriptedKey{Key::Escape, false});
    }

    // Nobody at the kiosk until the loader's timer runs out and the run goes to attract.
    void PlanIdleReturn(GameScript& game) {
        float seconds = game.loadScript->SecondsLeft() + 2;
        int frames = static_cast<int>(std::ceil(seconds * 60));
        plan_.emplace_back([this] { awaitingIdleReturn_ = true; });
        Idle(frames);
        plan_.emplace_back([this] { awaitingIdleReturn_ = false; });
    }

    // The player lifts whatever is still down, and the game hears of it.
    void ReleaseAll() {
        for (int finger = 0; finger < 2; ++finger) {
            if (const Touch* touch = Input::FindTouch(finger)) {
                Emit(ScriptedTouch{finger, TouchPhase::Ended, touch->position});
            }
        }
        if (Input::GetMouseButton(0)) Emit(ScriptedMouse{std::nullopt, std::nullopt, 0});
        for (Key key : {Key::W, Key::S, Key::LeftArrow, Key::RightArrow, Key::UpArrow,
                        Key::DownArrow, Key::Escape}) {
            if (Input::GetKey(key)) Emit(ScriptedKey{key, false});
        }
    }

    SoakOptions options_;
    const Platform& platform_;
    PlayScript script_;
    PlayRun run_;
    std::mt19937 random_;
    std::deque<std::function<void()>> plan_;
    SoakResult result_;
    EventRecord record_;
    int frame_ = 0;
    std::size_t eventsMade_ = 0;
    bool keeping_ = true;
    bool letGoDue_ = false;
    bool inPlay_ = false;
    bool escapeQueued_ = false;
    int framesAway_ = 0;
    bool awaitingIdleReturn_ = false;
    long long firstKiB_ = 0;
    long long lastEntryKiB_ = 0;
};

}  // namespace

SoakResult RunSoak(const SoakOptions& options) {
    SoakResult result = Soak(options).Run();
    PlayScript script = ScriptFor(options);
    script.frames = result.script.frames;
    script.events = std::move(result.script.events);
    result.script = std::move(script);
    return result;
}

}  // namespace orrery::lab
