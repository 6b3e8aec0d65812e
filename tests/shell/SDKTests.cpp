/*
 * Checks that the SDK object owns one configuration store and starts its load once. Initialize
 * returns immediately and sets the SDK's own flag, while the store becomes ready two simulated
 * seconds later, so the two Initialized calls can disagree in between.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "shell/sdk/SDK.h"
#include "tests/engine/core/TempDirectory.h"

namespace {

TEST(SDK, InitializeStartsTheLoadOnceAndReturnsAtOnce) {
    Engine::TestFrameContext frames;
    Engine::Testing::TempDirectory assets;
    assets.Write("RemoteConfig.json", R"({"max_health": 5})");
    Engine::Resources resources{assets.Path()};
    Core::SDK::SDK sdk{resources};

    Core::SDK::RemoteConfig& store = sdk.RemoteConfig();
    EXPECT_EQ(&store, &sdk.RemoteConfig()) << "one store for the SDK's life";
    EXPECT_FALSE(sdk.Initialized());

    sdk.Initialize();
    EXPECT_TRUE(sdk.Initialized());
    EXPECT_FALSE(store.Initialized()) << "Initialize does not wait for the load";
    frames.driver.AdvanceSeconds(2.0);
    ASSERT_TRUE(store.Initialized());
    EXPECT_EQ(store.GetInt("max_health", 0), 5);

    // A second Initialize must not reload: the file changed on disk, the store did not.
    assets.Write("RemoteConfig.json", R"({"max_health": 9})");
    sdk.Initialize();
    frames.driver.AdvanceSeconds(3.0);
    EXPECT_EQ(store.GetInt("max_health", 0), 5);
    // With no delay waiting, the second call cannot have started a load that would finish later.
    EXPECT_EQ(frames.scheduler.PendingDelayCount(), 0u);
}

}  // namespace
