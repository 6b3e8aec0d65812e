#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics_modules/amplitude/AmplitudeClient.h"
#include "analytics_modules/delivery/ConsoleLine.h"
#include "analytics_modules/facebook/FacebookClient.h"

namespace Quorvel::Modules {
namespace {

using Delivery::ShowableBody;

constexpr const char* Key = "k3y-0123456789abcdefWXYZ";

// What the browser's console shows of a line holds no more of a key than its last four
// characters, for the bodies the clients really send.
TEST(ConsoleLine, TheClientsBodiesShowTheirKeysLastFourCharactersOnly) {
    const std::vector<std::string> events = {R"({"event_type":"start_level","user_id":"u1"})"};
    const std::string amplitude = AmplitudeSDK::AmplitudeUploadFormat("", Key).Build(events).body;
    const std::string facebook = Facebook::FacebookUploadFormat("", "1234567890", Key, "anon")
                                     .Build({R"({"_eventName":"start_level"})"})
                                     .body;
    for (const std::string& body : {amplitude, facebook}) {
        ASSERT_NE(body.find(Key), std::string::npos) << "the fixture sends no key: " << body;
        const std::string shown = ShowableBody(body);
        EXPECT_EQ(shown.find("0123456789"), std::string::npos) << shown;
        EXPECT_NE(shown.find("...WXYZ"), std::string::npos) << shown;
        EXPECT_NE(shown.find("start_level"), std::string::npos) << "the event itself is shown";
    }
}

TEST(ConsoleLine, MasksSecretsByTheirFieldsNameAnywhereAndLeavesTheRest) {
    struct Case {
        const char* body;
        const char* shown;
    };
    const Case cases[] = {
        {R"({"api_key":"abcdefghijkl","n":1})", R"({"api_key":"...ijkl","n":1})"},
        {R"({"e":[{"devKey":"abcdefghijkl"}]})", R"({"e":[{"devKey":"...ijkl"}]})"},
        {R"({"Client-Token":"abcdefghijkl"})", R"({"Client-Token":"...ijkl"})"},
        {R"({"access_token":"short"})", R"({"access_token":"..."})"},
        {R"({"api_key":""})", R"j({"api_key":"(none)"})j"},
        // Not a text: nothing to hide, shown as it is; a lookalike name is no secret.
        {R"({"api_key":42,"keyboard":"qwertyuiop"})", R"({"api_key":42,"keyboard":"qwertyuiop"})"},
        {R"({"x":"y")", "(a body that is not JSON, not shown)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShowableBody(c.body), c.shown) << c.body;
}

}  // namespace
}  // namespace Quorvel::Modules
