#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace {

struct LevelRecord {
    std::string id;
    int frames = 0;
};

void from_json(const Engine::Json::Value& json, LevelRecord& level) {
    json.at("id").get_to(level.id);
    json.at("frames").get_to(level.frames);
}

TEST(Json, ParsesAnObjectIntoAnUntypedTable) {
    auto parsed = Engine::Json::ParseObject(R"({"max_health": 3, "bounce_hint": 2.5})", "cfg");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    EXPECT_EQ((*parsed)["max_health"].get<int>(), 3);
    EXPECT_DOUBLE_EQ((*parsed)["bounce_hint"].get<double>(), 2.5);
}

TEST(Json, SyntaxErrorsNameTheSourceLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru }", "line 3, column 11"},
        {"{\"a\": 1", "line 1, column 8"},  // just past the end
        {"", "line 1, column 1"},
        {"[1,\n2,\n\n  ]", "line 4, column 3"},
        // Columns count characters: "é" is two bytes but one column.
        {"{\"é\": x}", "line 1, column 7"},
    };
    for (const Case& c : cases) {
        auto parsed = Engine::Json::Parse(c.text, "Levels.json");
        ASSERT_FALSE(parsed) << c.text;
        const std::string& message = parsed.ErrorMessage();
        EXPECT_EQ(message.rfind(std::string("Levels.json: ") + c.where + ": ", 0), 0u) << message;
        EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    }
}

TEST(Json, AnObjectIsRequiredWhereATableIsExpected) {
    auto parsed = Engine::Json::ParseObject("[1, 2]", "RemoteConfig");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.ErrorMessage(), "RemoteConfig: expected a JSON object, found array");
}

TEST(Json, ReadsAListOfRecordsByMemberName) {
    auto levels = Engine::Json::ParseRecords<LevelRecord>(
        R"([{"id": "12", "frames": 5}, {"frames": 7, "id": "13"}])", "levels");
    ASSERT_TRUE(levels) << levels.ErrorMessage();
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ((*levels)[1].id, "13");
    EXPECT_EQ((*levels)[1].frames, 7);
}

TEST(Json, RecordErrorsNameTheSourceAndTheFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"id": "1"}])", "levels: key 'frames' not found"},
        {R"([{"id": "1", "frames": "five"}])", "levels: type must be number, but is string"},
        {R"({"id": "1", "frames": 5})", "levels: expected a JSON array of records"},
        {R"([{"id": "1", "frames": 5},])", "levels: line 1, column 27: "},
    };
    for (const Case& c : cases) {
        auto levels = Engine::Json::ParseRecords<LevelRecord>(c.text, "levels");
        ASSERT_FALSE(levels) << c.text;
        EXPECT_EQ(levels.ErrorMessage().substr(0, std::string(c.message).size()), c.message);
    }
}

}  // namespace
