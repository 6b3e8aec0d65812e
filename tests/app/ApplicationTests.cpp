/*
 * Runs the application headless from start to exit with small scenes made for the test, and checks
 * what the run hands to a scene and in what order. The registry's factories create the scenes
 * during RunApplication, so they report through g_probe, a static vector or a reference captured
 * by the factory. A test therefore sets up options and registry first, calls RunApplication, and
 * reads the records once it has returned. The fixture clears g_probe and gives each test its own
 * folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "shell/scenes/SceneContext.h"

namespace App {
namespace {

// What the probe scene saw, across its builds.
struct Probe {
    int builds = 0;
    int teardowns = 0;
    int quits = 0;
    int backs = 0;
    // Kept for comparing addresses; nothing is read through these pointers after the run.
    std::vector<const Engine::IKeyValueStore*> stores;
    std::vector<std::size_t> childrenAtBuild;
    // Read before the same build writes its own number: the first build finds the default 0 and
    // saves 1, the second finds that 1.
    std::vector<int> storedAtBuild;
    int frames = 0;
    std::vector<std::chrono::system_clock::time_point> utcAtBuild;
    std::vector<std::filesystem::path> dataDirAtBuild;
    int relayUpdates = 0;
    int updatesAfterTheRelay = 0;  // scene updates that came after the relay's OnUpdate
};

// Global so that event handlers without captures, and scenes the test has no pointer to, can all
// write to it. It outlives a test, hence the reset in SetUp.
Probe g_probe;

// Builds a node, counts frames; reloads itself after three frames the first time and quits
// after three frames the second time.
class ProbeScene final : public Core::Scenes::IScene {
public:
    // The order matters: the child count and the stored number are taken before this build adds
    // its node and saves, so they show what was there on arrival.
    void Build(Core::Scenes::SceneContext& context) override {
        _context = &context;
        ++g_probe.builds;
        g_probe.stores.push_back(&context.store);
        g_probe.utcAtBuild.push_back(context.clock.UtcNow());
        g_probe.dataDirAtBuild.push_back(context.launch.dataDir);
        g_probe.childrenAtBuild.push_back(context.canvas.Root().ChildCount());
        g_probe.storedAtBuild.push_back(context.store.GetInt("probe_builds", 0));
        context.store.SetInt("probe_builds", g_probe.builds);
        context.canvas.Root().AddChild("ProbeNode");
        // The tokens are kept for Teardown. On a broadcaster that outlives the scene, a handler
        // left behind by the first build would count the second build's events twice.
        _quitToken = context.eventsBroadcaster.ApplicationQuit.Add([] { ++g_probe.quits; });
        _backToken = context.keys.Back.Add([] { ++g_probe.backs; });
        _updateToken = context.eventsBroadcaster.OnUpdate.Add([] { ++g_probe.relayUpdates; });
    }
    void Update(float) override {
        ++g_probe.frames;
        // Both counters rise once per frame, so they are equal here if the relay has already
        // ticked. Were the scene updated first, frame 1 would compare 0 with 1.
        if (g_probe.relayUpdates == g_probe.frames) ++g_probe.updatesAfterTheRelay;
        // _frames belongs to the instance and starts again at 0 in the rebuilt scene, while
        // g_probe.frames runs on, giving 3 + 3 = 6.
        if (++_frames == 3) {
            // Without this choice by build number each new scene would ask for another reload and
            // the run would not end.
            if (g_probe.builds == 1) {
                _context->requestReload("");
            } else {
                _context->requestQuit();
            }
        }
    }
    void Teardown() override {
        ++g_probe.teardowns;
        _context->eventsBroadcaster.ApplicationQuit.Remove(_quitToken);
        _context->keys.Back.Remove(_backToken);
        _context->eventsBroadcaster.OnUpdate.Remove(_updateToken);
    }

private:
    Core::Scenes::SceneContext* _context = nullptr;
    int _frames = 0;
    Engine::Event<>::Token _quitToken = 0, _backToken = 0, _updateToken = 0;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_probe = {};
        // The test name separates tests from each other, and the process id separates test
        // processes running at the same time.
        dir = std::filesystem::temp_directory_path() /
              ("spotdiff-app-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        // Clears what an interrupted run with the same name and process id may have left. The data
        // folder is not created here, so a test starts without one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "assets");
        options.launch.headless = true;
        // Game time advances by the same step each frame however fast the machine is.
        options.fixedDt = 0.02;
        options.seed = 7;
        options.launch.dataDir = dir / "data";
        options.assetsDir = dir / "assets";
        registry.Add({"probe", {}, {}, [] { return std::make_unique<ProbeScene>(); }});
    }
    // GoogleTest calls this after a failed ASSERT in the test body too, so the folder does not
    // stay behind.
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    AppOptions options;
    SceneRegistry registry;
};

TEST_F(ApplicationTest, SceneReloadRebuildsTheSceneAndKeepsProcessWideObjects) {
    // The call returns when the scene has asked to quit; the counts below mean nothing if the run
    // itself failed, so the test stops here in that case.
    ASSERT_EQ(RunApplication(options, registry), ExitOk);
    EXPECT_EQ(g_probe.builds, 2);
    EXPECT_EQ(g_probe.teardowns, 2);
    EXPECT_EQ(g_probe.frames, 6);
    // The same store lives on, with what the first build saved; the canvas was emptied.
    ASSERT_EQ(g_probe.stores.size(), 2u);
    EXPECT_EQ(g_probe.stores[0], g_probe.stores[1]);
    EXPECT_EQ(g_probe.storedAtBuild, (std::vector<int>{0, 1}));
    EXPECT_EQ(g_probe.childrenAtBuild, (std::vector<std::size_t>{0, 0}));
    // The quit notice reached the live scene once, before its teardown.
    EXPECT_EQ(g_probe.quits, 1);
    // The one relay ticked every frame, before the scene's own update.
    EXPECT_EQ(g_probe.relayUpdates, 6);
    EXPECT_EQ(g_probe.updatesAfterTheRelay, 6);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "save.db"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "log.txt"));
}

// A save from a newer build is left alone and the run plays on a copy; the player is told on
// screen once, not again over the reloaded scene.
TEST_F(ApplicationTest, ASaveThatCannotBeKeptIsToldToThePlayerOnce) {
    {
        // The enclosing block ends this store's lifetime before the file is changed through plain
        // SQLite.
        Engine::SqliteKeyValueStore save(dir / "data");
        save.SetInt("Level", 40);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "save.db").c_str(), &db), SQLITE_OK);
    // SQLite keeps user_version in the file header for the application's own use; 99 makes the
    // save look newer than this build knows.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    Engine::Log::Capture log;
    ASSERT_EQ(RunApplication(options, registry), ExitOk);
    EXPECT_EQ(g_probe.builds, 2);
    // The second build reads the 1 written by the first, so the copy accepts writes during the
    // run.
    EXPECT_EQ(g_probe.storedAtBuild, (std::vector<int>{0, 1})) << "the run played on a copy";
    EXPECT_EQ(log.Count("Told the player: Your saved progress comes from a newer version"), 1u);
    // Opens the folder again after the run: the old value is still there and the run's own key is
    // missing, so none of its writes reached the newer file.
    Engine::SqliteKeyValueStore after(dir / "data");
    EXPECT_FALSE(after.IsPersistent()) << "the newer save is still there, untouched";
    EXPECT_EQ(after.GetInt("Level"), 40);
    EXPECT_FALSE(after.HasKey("probe_builds"));
}

TEST_F(ApplicationTest, TheScenesClockRunsAtTheLaunchOffsetAndTheDataFolderIsKnown) {
    // Two days of 86400 seconds, which is the 48 hours expected below.
    options.launch.clockOffsetSeconds = 2 * 86400;
    // Taken before the run, so the scene reads its clock later and the difference cannot fall
    // below 48 hours; the extra minute in the upper bound allows for startup.
    const auto before = std::chrono::system_clock::now();
    ASSERT_EQ(RunApplication(options, registry), ExitOk);
    ASSERT_FALSE(g_probe.utcAtBuild.empty());
    const auto ahead = g_probe.utcAtBuild.front() - before;
    EXPECT_GE(ahead, std::chrono::hours(48));
    EXPECT_LT(ahead, std::chrono::hours(48) + std::chrono::minutes(1));
    EXPECT_EQ(g_probe.dataDirAtBuild.front(), dir / "data");
}

TEST_F(ApplicationTest, ScriptKeysReachTheSceneAndTheScriptEndsAHeadlessRun) {
    const auto script = dir / "keys.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the run opens it.
    std::ofstream(script) << "key Escape\nframes 1\nkey back\nframes 1\n";
    options.scriptPath = script;
    // A scene that never quits by itself: the script's end stops the run.
    registry = {};
    registry.Add({"probe", {}, {}, [] {
                      struct Idle final : Core::Scenes::IScene {
                          Core::Scenes::SceneContext* context = nullptr;
                          Engine::Event<>::Token token = 0;
                          void Build(Core::Scenes::SceneContext& c) override {
                              context = &c;
                              token = c.keys.Back.Add([] { ++g_probe.backs; });
                          }
                          void Update(float) override { ++g_probe.frames; }
                          void Teardown() override { context->keys.Back.Remove(token); }
                      };
                      return std::make_unique<Idle>();
                  }});
    ASSERT_EQ(RunApplication(options, registry), ExitOk);
    // Escape and back both arrive as the Back event. The two frames come from the two "frames 1"
    // lines; the key lines add none.
    EXPECT_EQ(g_probe.backs, 2);
    EXPECT_EQ(g_probe.frames, 2);
}

TEST_F(ApplicationTest, TheOpenConsoleIsFocusLostToTheScene) {
    const auto script = dir / "console.txt";
    std::ofstream(script) << "key F1\nframes 2\nkey Up\nframes 1\nkey F1\nframes 2\n";
    options.scriptPath = script;
    options.launch.consoleEnabled = true;
    // Static because a local struct cannot use the function's ordinary local variables. It keeps
    // its contents if the test is repeated in one process, so it is cleared first.
    static std::vector<bool> focus;
    focus.clear();
    registry = {};
    registry.Add({"probe", {}, {}, [] {
                      struct Watch final : Core::Scenes::IScene {
                          Core::Scenes::SceneContext* context = nullptr;
                          Engine::Event<bool>::Token token = 0;
                          void Build(Core::Scenes::SceneContext& c) override {
                              context = &c;
                              token = c.eventsBroadcaster.ApplicationFocusChanged.Add(
                                  [](bool f) { focus.push_back(f); });
                          }
                          void Update(float) override {}
                          void Teardown() override {
                              context->eventsBroadcaster.ApplicationFocusChanged.Remove(token);
                          }
                      };
                      return std::make_unique<Watch>();
                  }});
    ASSERT_EQ(RunApplication(options, registry), ExitOk);
    // Opened by F1, a key for the console (no change), closed by F1: lost once, back once.
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

TEST_F(ApplicationTest, AReloadByNameBuildsThatSceneAndAnUnknownNameChangesNothing) {
    // "first" asks for "nope" (ignored), then for "second", which quits.
    std::vector<std::string> built;
    // One class plays both scenes, and the name decides what it asks for. It adds no event
    // handlers, so Teardown has nothing to remove.
    struct Asking final : Core::Scenes::IScene {
        // Refers to the test's own vector, which outlives the run and collects names from both
        // instances.
        std::vector<std::string>& built;
        std::string name;
        Core::Scenes::SceneContext* context = nullptr;
        int frames = 0;
        Asking(std::vector<std::string>& b, std::string n) : built(b), name(std::move(n)) {}
        void Build(Core::Scenes::SceneContext& c) override {
            context = &c;
            built.push_back(name);
        }
        void Update(float) override {
            ++frames;
            if (name == "second") {
                context->requestQuit();
            } else if (frames == 1) {
                // The refused request must leave this scene running, since the valid one is made
                // in its second frame.
                context->requestReload("nope");
            } else if (frames == 2) {
                context->requestReload("second");
            }
        }
        void Teardown() override {}
    };
    registry = {};
    registry.Add({"first", {}, {}, [&built] { return std::make_unique<Asking>(built, "first"); }});
    registry.Add(
        {"second", {}, {}, [&built] { return std::make_unique<Asking>(built, "second"); }});
    Engine::Log::Capture log;
    ASSERT_EQ(RunApplication(options, registry), ExitOk);
    // The exact list also rules out a rebuild of "first" after the unknown name, which would put
    // it in twice.
    EXPECT_EQ(built, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "no scene 'nope'"));
}

// A screen readied ahead: the callbacks wait for a frame (never run inside the call), all of
// one round run once, together and before that frame's drawing; one that asks again starts a
// round of its own, ready in a later frame.
TEST_F(ApplicationTest, AScreenReadiedAheadIsReportedReadyOnceInALaterFrame) {
    struct Calls {
        // Raised in Update, so a callback that ran before the first update would be recorded with
        // 0.
        int frame = 0;
        std::vector<std::pair<std::string, int>> ready;  // which, in which frame
    };
    Calls calls;
    registry = {};
    registry.Add({"probe", {}, {}, [&calls] {
                      struct Ahead final : Core::Scenes::IScene {
                          explicit Ahead(Calls& c) : calls(c) {}
                          Calls& calls;
                          Core::Scenes::SceneContext* context = nullptr;
                          void Build(Core::Scenes::SceneContext& c) override {
                              context = &c;
                              ASSERT_TRUE(c.prepareScreenAhead);
                              // Makes a callback that holds its own copy of the name but a plain
                              // pointer to the scene, which must still exist when the callback
                              // runs.
                              const auto note = [this](std::string which) {
                                  return [this, which] {
                                      calls.ready.emplace_back(which, calls.frame);
                                  };
                              };
                              c.prepareScreenAhead(note("first"));
                              c.prepareScreenAhead(note("second"));
                              // An empty callback is accepted and leaves no entry in the expected
                              // list.
                              c.prepareScreenAhead({});
                              // Captures note by value because this runs after Build has returned
                              // and its locals are gone.
                              c.prepareScreenAhead([this, note] {
                                  calls.ready.emplace_back("asks again", calls.frame);
                                  context->prepareScreenAhead(note("next round"));
                              });
                              EXPECT_TRUE(calls.ready.empty()) << "none inside the call";
                          }
                          void Update(float) override {
                              // Going on past frame 2, where the last callback is due, leaves
                              // frames in which a repeated call would add an entry.
                              if (++calls.frame == 5) context->requestQuit();
                          }
                          void Teardown() override {}
                      };
                      return std::make_unique<Ahead>(calls);
                  }});
    ASSERT_EQ(RunApplication(options, registry), ExitOk);
    // The canvas is empty, so the first slice finds everything ready.
    const std::vector<std::pair<std::string, int>> expected{
        {"first", 1}, {"second", 1}, {"asks again", 1}, {"next round", 2}};
    EXPECT_EQ(calls.ready, expected);
}

TEST_F(ApplicationTest, ABadScriptOrSceneNameFailsBeforeAnyFrame) {
    const auto script = dir / "bad.txt";
    // The first line is valid and the second is not, so the script has to be checked as a whole
    // before its first frame runs.
    std::ofstream(script) << "frames 1\njump 3\n";
    options.scriptPath = script;
    EXPECT_EQ(RunApplication(options, registry), ExitFailure);
    // Removes the first cause of failure, so the second run can fail on the scene name alone.
    options.scriptPath.clear();
    options.scene = "nope";
    EXPECT_EQ(RunApplication(options, registry), ExitFailure);
    // Covers both runs, as g_probe is not reset between them.
    EXPECT_EQ(g_probe.builds, 0);
}

}  // namespace
}  // namespace App
