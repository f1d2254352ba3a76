#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.hpp"
#include "platform/log.hpp"
#include "platform/task_runner.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"

namespace orrery {
namespace {

std::vector<std::string> events;

// Writes every hook it receives, prefixed with its tag, to `events`.
class Recorder : public ComponentOf<Recorder> {
  public:
    std::string tag;
    void Awake() override { events.push_back(tag + ".Awake"); }
    void Start() override { events.push_back(tag + ".Start"); }
    void Update() override { events.push_back(tag + ".Update"); }
    void OnPostRender() override { events.push_back(tag + ".PostRender"); }
    void OnDestroy() override { events.push_back(tag + ".Destroy"); }
};

class Spawner : public ComponentOf<Spawner> {
  public:
    Ref<SceneObject> original;
    void Update() override {
        if (Time::frameCount == 1) world().Instantiate(*original);
    }
};

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override { events.clear(); }
    Recorder* Make(const char* name, const char* tag, Transform* parent = nullptr) {
        SceneObject* object = world.CreateObject(name, parent);
        auto* recorder = object->AddComponent<Recorder>();
        recorder->tag = tag;
        events.clear();
        return recorder;
    }
    HeadlessBackend backend{0.5f};
    World world{backend};
};

TEST_F(WorldTest, FrameRunsStartsThenUpdatesInCreationOrderThenRoutinesRenderAndDestroy) {
    Recorder* a = Make("a", "a");
    Make("b", "b");
    world.StartRoutine(*a, [] {
        events.push_back("routine");
        return std::optional<float>(0.0f);
    });
    events.clear();
    world.Destroy(&a->gameObject());
    world.Frame();
    EXPECT_EQ(events,
              (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "routine",
                                        "a.PostRender", "b.PostRender", "a.Destroy"}));
    events.clear();
    world.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"b.Update", "b.PostRender"}));
}

TEST_F(WorldTest, HiddenObjectsNeitherStartNorUpdateUntilShown) {
    Recorder* sleeper = Make("sleeper", "s");
    sleeper->gameObject().SetActive(false);
    world.Frame();
    EXPECT_TRUE(events.empty());
    sleeper->gameObject().SetActive(true);
    world.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"s.Start", "s.Update", "s.PostRender"}));
}

TEST_F(WorldTest, InstantiateCopiesChildrenAndComponentsAndWakesThemOnceAllExist) {
    SceneObject* original = world.CreateTemplate("body");
    original->transform.localScale = Vector3(2);
    original->AddComponent<Recorder>()->tag = "parent";
    SceneObject* child = world.CreateObject("moon", &original->transform);
    child->transform.localPosition = {1, 0, 0};
    child->AddComponent<Recorder>()->tag = "child";
    EXPECT_TRUE(events.empty()) << "templates never wake";

    SceneObject* copy = world.Instantiate(*original, {5, 0, 0}, Identity());
    EXPECT_EQ(events, (std::vector<std::string>{"parent.Awake", "child.Awake"}));
    ASSERT_EQ(copy->transform.children().size(), 1u);
    Transform* moon = copy->transform.children()[0];
    EXPECT_EQ(moon->gameObject().name, "moon");
    EXPECT_EQ(moon->position(), Vector3(7, 0, 0)) << "child placed under the scaled copy";
    EXPECT_NE(moon->gameObject().GetComponent<Recorder>(), child->GetComponent<Recorder>());
    moon->gameObject().GetComponent<Recorder>()->tag = "changed";
    EXPECT_EQ(child->GetComponent<Recorder>()->tag, "child") << "the copy owns its fields";
    EXPECT_FALSE(copy->IsTemplate());
}

TEST_F(WorldTest, ObjectsMadeDuringUpdateStartNextFrame) {
    SceneObject* original = world.CreateTemplate("late");
    original->AddComponent<Recorder>()->tag = "late";
    world.CreateObject("spawner")->AddComponent<Spawner>()->original = original;
    world.Frame();
    EXPECT_EQ(events, std::vector<std::string>{"late.Awake"});
    world.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"late.Awake", "late.Start", "late.Update",
                                                "late.PostRender"}));
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrameAndTakesChildren) {
    Recorder* parent = Make("parent", "p");
    Make("child", "c", &parent->transform());
    Ref<SceneObject> handle = &parent->gameObject();
    world.Destroy(handle.get());
    EXPECT_TRUE(handle) << "still there until the frame ends";
    EXPECT_EQ(world.Find("parent"), nullptr) << "but no longer found";
    world.Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_NE(std::find(events.begin(), events.end(), "c.Destroy"), events.end());
}

TEST_F(WorldTest, DestroyingSomeChildrenKeepsTheOthersInOrderUnderTheirParent) {
    SceneObject* parent = world.CreateObject("parent");
    std::vector<SceneObject*> children;
    for (int i = 0; i < 9; ++i) {
        SceneObject* child = world.CreateObject("child" + std::to_string(i), &parent->transform);
        world.CreateObject("grandchild" + std::to_string(i), &child->transform);
        children.push_back(child);
    }
    for (int i = 0; i < 9; i += 2)
        world.Destroy(children[static_cast<std::size_t>(i)]);
    world.Frame();
    std::vector<std::string> left;
    for (Transform* child : parent->transform.children())
        left.push_back(child->gameObject().name);
    EXPECT_EQ(left, (std::vector<std::string>{"child1", "child3", "child5", "child7"}));
    EXPECT_EQ(world.objectCount(), 1u + 4u * 2u) << "destroyed children took their own children";
    for (Transform* child : parent->transform.children()) {
        EXPECT_EQ(child->parent(), &parent->transform);
        ASSERT_EQ(child->children().size(), 1u);
        EXPECT_EQ(child->children()[0]->parent(), child);
    }
}

// A base with a frame hook of its own and a component that only inherits it.
class Counting : public Component {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};
class InheritsUpdate : public ComponentOf<InheritsUpdate, Counting> {};
class NoFrameWork : public ComponentOf<NoFrameWork> {
  public:
    void Start() override {}
};

TEST_F(WorldTest, TheFrameVisitsTheHooksAComponentHasIncludingInheritedOnes) {
    EXPECT_EQ(NoFrameWork().FrameHooks(), 0u);
    EXPECT_EQ(Recorder().FrameHooks(), Component::kUpdate | Component::kPostRender);
    EXPECT_EQ(InheritsUpdate().FrameHooks(), Component::kUpdate);
    SceneObject* object = world.CreateObject("ticker");
    auto* ticker = object->AddComponent<InheritsUpdate>();
    object->AddComponent<NoFrameWork>();
    Recorder* late = Make("late", "l");
    world.RunFrames(3);
    EXPECT_EQ(ticker->updates, 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "l.Update"), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "l.PostRender"), 3);
    world.Destroy(object);
    world.Destroy(&late->gameObject());
    world.RunFrames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "l.Update"), 4)
        << "updated in the frame it was destroyed, then gone";
}

TEST_F(WorldTest, DelayedDestroyWaitsForItsTime) {
    Ref<SceneObject> handle = &Make("flash", "f")->gameObject();
    world.Destroy(handle.get(), 1.2f);  // frames are 0.5 s long
    world.RunFrames(2);
    EXPECT_TRUE(handle);
    world.Frame();
    EXPECT_FALSE(handle);
}

TEST_F(WorldTest, ReferencesToDestroyedObjectsTestAsGoneEvenWhenTheSlotIsReused) {
    Ref<SceneObject> old = world.CreateObject("old");
    Ref<Recorder> component = Make("holder", "h");
    world.Destroy(old.get());
    world.Destroy(&component->gameObject());
    world.Frame();
    SceneObject* fresh = world.CreateObject("fresh");
    EXPECT_FALSE(old);
    EXPECT_FALSE(component);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(fresh));
}

TEST_F(WorldTest, SceneLoadsAtTheEndOfTheFrameAndKeepsSurvivors) {
    world.RegisterScene("one", [](World& w) { w.CreateObject("in one"); });
    world.RegisterScene("two", [](World& w) { w.CreateObject("in two"); });
    world.LoadSceneNow("one");
    SceneObject* keeper = world.CreateObject("keeper");
    world.CreateObject("kept child", &keeper->transform);
    world.DontDestroyOnLoad(keeper);

    world.LoadScene("two");
    EXPECT_EQ(world.activeScene(), "one");
    EXPECT_NE(world.Find("in one"), nullptr);
    world.Frame();
    EXPECT_EQ(world.activeScene(), "two");
    EXPECT_EQ(world.Find("in one"), nullptr);
    EXPECT_NE(world.Find("in two"), nullptr);
    EXPECT_EQ(world.Find("keeper"), keeper);
    EXPECT_NE(world.Find("kept child"), nullptr);
}

TEST_F(WorldTest, UnknownSceneIsLoggedAndIgnored) {
    world.RegisterScene("one", [](World& w) { w.CreateObject("in one"); });
    world.LoadSceneNow("one");
    Log::Clear();
    world.LoadScene("nowhere");
    world.Frame();
    EXPECT_EQ(world.activeScene(), "one");
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("nowhere"), std::string::npos);
}

TEST_F(WorldTest, SceneContentWakesAfterTheWholeSceneIsBuilt) {
    world.RegisterScene("scene", [](World& w) {
        w.CreateObject("first")->AddComponent<Recorder>()->tag = "first";
        events.push_back("built first");
        w.CreateObject("second")->AddComponent<Recorder>()->tag = "second";
    });
    world.LoadSceneNow("scene");
    EXPECT_EQ(events, (std::vector<std::string>{"built first", "first.Awake", "second.Awake"}));
}

TEST_F(WorldTest, RoutinesWaitAtLeastOneFrameAndStopWithTheirOwner) {
    Recorder* owner = Make("owner", "o");
    int steps = 0;
    world.StartRoutine(*owner, [&steps]() -> std::optional<float> {
        ++steps;
        if (steps == 4) return std::nullopt;
        return steps == 2 ? 0.9f : 0.01f;  // frames are 0.5 s long
    });
    EXPECT_EQ(steps, 1) << "the first step runs at once";
    world.Frame();
    EXPECT_EQ(steps, 2);
    world.Frame();
    EXPECT_EQ(steps, 2) << "0.9 s is not over after one 0.5 s frame";
    world.RunFrames(3);
    EXPECT_EQ(steps, 4) << "the routine ended and never ran again";

    int orphanSteps = 0;
    Recorder* doomed = Make("doomed", "d");
    world.StartRoutine(*doomed, [&orphanSteps] {
        ++orphanSteps;
        return std::optional<float>(0.0f);
    });
    world.Destroy(&doomed->gameObject());
    world.RunFrames(3);
    EXPECT_EQ(orphanSteps, 2) << "one step at start, one in the frame it was destroyed";
}

// A world made on the shared runner keeps working when the thread count changes under it, as
// the lab's --threads and the reset before each run change it.
TEST(WorldRunner, AWorldOnTheSharedRunnerStaysOnALiveOneWhenItsThreadsChange) {
    HeadlessBackend backend{0.5f};
    World world{backend};
    TaskRunner* held = &world.tasks();
    auto visitsEachOnce = [&world] {
        std::vector<std::atomic<int>> visits(500);
        world.tasks().ParallelFor(visits.size(), 7, [&](std::size_t, std::size_t b, std::size_t e) {
            for (std::size_t i = b; i < e; ++i)
                ++visits[i];
        });
        return std::all_of(visits.begin(), visits.end(), [](const auto& v) { return v == 1; });
    };
    for (int threads : {3, 1, 5}) {
        SetWorkerThreads(threads);
        EXPECT_EQ(&world.tasks(), held);
        EXPECT_EQ(&Tasks(), held);
        EXPECT_EQ(world.tasks().threadCount(), threads);
        EXPECT_TRUE(visitsEachOnce()) << threads << " threads";
    }
    ResetWorkerThreads();
    EXPECT_EQ(world.tasks().threadCount(), TaskRunner::HardwareThreads());
    EXPECT_TRUE(visitsEachOnce()) << "after the reset";
}

}  // namespace
}  // namespace orrery
