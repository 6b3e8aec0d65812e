/*
 * Covers four independent helpers: text kept as Base64 of its UTF-16 bytes, the address with its
 * query string, the global cancellation token, and awaiting an operation that reports its end
 * through a callback. The first two are checked against fixed tables. The last two depend on
 * order: tokens are taken before the cancel, and the coroutine is suspended before the callback
 * runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Task.h"
#include "service_host/ArgumentException.h"
#include "service_host/networking/SimpleAddressProvider.h"
#include "service_host/utils/AsyncOperationExtensions.h"
#include "service_host/utils/ObfuscationUtils.h"
#include "tests/service_host/HostTestSupport.h"

namespace Quorvel::Foundation {
namespace {

using Networking::SimpleAddressProvider;
using Utils::ObfuscationUtils;

TEST(ObfuscationUtilsTest, KnownEncodingsOfUtf16LittleEndian) {
    struct Case {
        const char* text;
        const char* base64;
    };
    // "A" is 41 00; "é" is E9 00; "😀" is the surrogate pair 3D D8 00 DE.
    for (Case c : {Case{"A", "QQA="}, Case{"hi", "aABpAA=="}, Case{"é", "6QA="},
                   Case{"\xF0\x9F\x98\x80", "PdgA3g=="}, Case{"", ""}}) {
        // For example "hi" is 68 00 69 00, four bytes, which gives six Base64 digits and two
        // padding signs.
        EXPECT_EQ(ObfuscationUtils::ObfuscateBase64(c.text), c.base64) << c.text;
        EXPECT_EQ(ObfuscationUtils::DeobfuscateBase64(c.base64), c.text) << c.base64;
    }
}

// The texts "a", "ab" and "abc" become 2, 4 and 6 bytes, which need one, two and no padding signs.
TEST(ObfuscationUtilsTest, RoundTripsAnyText) {
    for (const char* text : {"level 12 of 25", "Привет, мир", "日本語のテキスト", "مرحبا",
                             "emoji 🎯 and 🧩", "a", "ab", "abc", "tabs\tand\nnewlines"}) {
        EXPECT_EQ(ObfuscationUtils::DeobfuscateBase64(ObfuscationUtils::ObfuscateBase64(text)),
                  text);
    }
}

TEST(ObfuscationUtilsTest, RejectsTextThatIsNotBase64) {
    // In turn: a length that is not a multiple of four, a character outside the alphabet, a digit
    // after padding, and padding at the start.
    for (const char* bad : {"QQA", "Q!A=", "QQ=A", "=QQA"}) {
        EXPECT_THROW(ObfuscationUtils::DeobfuscateBase64(bad), ArgumentException) << bad;
    }
}

// is_debug is written in every case, while an empty app id, platform or version is left out with
// its name. The order is app_id, platform, version, with the platform coming from the call and not
// from the constructor.
TEST(SimpleAddressProviderTest, BuildsTheQueryFromTheSetFields) {
    struct Case {
        SimpleAddressProvider provider;
        std::string_view platform;
        std::string address;
    };
    const Case cases[] = {
        {SimpleAddressProvider("https://b.example/api", "42", "", false), "android",
         "https://b.example/api?is_debug=false&app_id=42&platform=android"},
        {SimpleAddressProvider("B", "", "", true), "", "B?is_debug=true"},
        {SimpleAddressProvider("B"), "", "B?is_debug=false"},
        {SimpleAddressProvider("B", "7", "1.2.0", true), "ios",
         "B?is_debug=true&app_id=7&platform=ios&version=1.2.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.provider.AddressFor(c.platform), c.address);
    // This machine is neither Apple nor Android.
    EXPECT_EQ(SimpleAddressProvider::PlatformName(), "");
    // With an empty platform name, Address gives the same text as AddressFor with an empty
    // platform.
    EXPECT_EQ(SimpleAddressProvider("B").Address(), "B?is_debug=false");
}

TEST(EngineCancellationTokenSourceTest, TheGlobalTokenIsOneSource) {
    // The source is shared by the whole process, so it is reset before the first token is taken.
    Utils::EngineCancellationTokenSourceTestAccess::Reset();
    Engine::CancellationToken first = Utils::EngineCancellationTokenSource::GlobalToken();
    Engine::CancellationToken second = Utils::EngineCancellationTokenSource::GlobalToken();
    EXPECT_FALSE(first.IsCancellationRequested());
    Utils::EngineCancellationTokenSourceTestAccess::CancelGlobal();
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_TRUE(second.IsCancellationRequested());
}

TEST(AsyncOperationExtensionsTest, AwaitingAnOperationResumesWhenItReportsCompletion) {
    // Has just what the awaiter needs: OnCompleted stores the callback, and the test decides when
    // to call it.
    struct Load {
        void OnCompleted(std::function<void()> callback) { done = std::move(callback); }
        std::function<void()> done;
    };
    Load load;
    bool resumed = false;
    // The operation and the flag are passed by reference and stay referenced while the coroutine
    // is suspended, so both are declared before the task.
    auto waiter = [](Load& operation, bool& flag) -> Engine::Task<> {
        co_await Utils::AsyncOperationExtensions::GetAwaiter(operation);
        flag = true;
    };
    // The task runs at once up to the co_await, which fills load.done. Otherwise the call below
    // would find an empty function and throw.
    Engine::Task<> task = waiter(load, resumed);
    EXPECT_FALSE(resumed);
    load.done();
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace Quorvel::Foundation
