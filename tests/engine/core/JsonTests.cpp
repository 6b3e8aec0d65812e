/*
 * Checks the JSON helpers that loaders use: Parse, ParseObject, ParseRecords and Excerpt. A failed
 * parse gives a result that tests false, with a message that starts with the source name the
 * caller passed. Syntax, overflow and depth faults add a line and column, so the tests compare
 * message text as well as failure. LevelRecord and its from_json show how ParseRecords turns array
 * elements into a typed struct.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace {

struct LevelRecord {
    std::string id;
    int frames = 0;
};

// The library finds this function by its name and argument types, so it must stay in the namespace
// of LevelRecord. at throws for a missing key and get_to for a wrong type, which ParseRecords
// reports as an error result.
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
        // rfind with position 0 tests whether the message starts with this text; the library's
        // wording after it is left open.
        EXPECT_EQ(message.rfind(std::string("Levels.json: ") + c.where + ": ", 0), 0u) << message;
        EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    }
}

// A number too large for a double is bad data like a syntax error, placed at its last digit;
// the library reports it as a different kind of error, which once escaped every loader.
TEST(Json, ANumberTooLargeForADoubleIsAnErrorWithItsPosition) {
    struct Case {
        const char* text;
        const char* message;
    };
    // In the first case the key takes columns 3 to 14, the colon is at 15 and the number runs from
    // 17 to 21, so column 21 is its last digit.
    const Case cases[] = {
        {"{\n  \"max_health\": 1e400\n}",
         "RemoteConfig.json: line 2, column 21: "
         "number overflow parsing '1e400'"},
        {"[0, -1e400]", "RemoteConfig.json: line 1, column 10: number overflow parsing '-1e400'"},
        {"1E999", "RemoteConfig.json: line 1, column 5: number overflow parsing '1E999'"},
    };
    for (const Case& c : cases) {
        auto parsed = Engine::Json::Parse(c.text, "RemoteConfig.json");
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.ErrorMessage(), c.message);
    }
    auto object = Engine::Json::ParseObject("{\"a\": 1e400}", "x.json");
    ASSERT_FALSE(object);
    EXPECT_NE(object.ErrorMessage().find("x.json: line 1, column"), std::string::npos);
    // Big integers are not an overflow: they become doubles.
    auto big = Engine::Json::Parse("123456789012345678901234567890", "x.json");
    ASSERT_TRUE(big) << big.ErrorMessage();
    EXPECT_TRUE(big->is_number_float());
}

// A value nested far deeper than any of our files is refused where it goes too deep, before
// anything walks it: printing or converting it would recurse once per level.
TEST(Json, NestingDeeperThanTheLimitIsRefusedWithItsPosition) {
    const std::size_t limit = Engine::Json::MaxDepth;
    // Exactly the limit is still accepted; the cases below go one level further or far beyond.
    const std::string atLimit = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_TRUE(Engine::Json::Parse(atLimit, "deep.json"));

    struct Case {
        std::string text;
        std::string where;
    };
    // The column is that of the first bracket too many. In the third case 19 characters precede
    // the brackets and the object itself is one level, so the bracket numbered limit is already
    // too deep, at limit + 19. None of these texts is closed, yet depth is the fault reported.
    const Case cases[] = {
        {std::string(limit + 1, '['), "line 1, column " + std::to_string(limit + 1)},
        {std::string(100000, '['), "line 1, column " + std::to_string(limit + 1)},
        // Brackets inside strings do not count; objects count like arrays.
        {"{\"a\": \"[[[[\", \"b\": " + std::string(limit, '[') + "}",
         "line 1, column " + std::to_string(limit + 19)},
        {"{\"x\":" + std::string(100000, '['), "line 1, column " + std::to_string(limit + 5)},
    };
    for (const Case& c : cases) {
        auto parsed = Engine::Json::Parse(c.text, "AppHostSettings.json");
        // Cut to 40 characters so that a failure does not print 100,000 brackets.
        ASSERT_FALSE(parsed) << c.text.substr(0, 40);
        EXPECT_EQ(parsed.ErrorMessage(), "AppHostSettings.json: " + c.where +
                                             ": arrays and objects nest deeper than " +
                                             std::to_string(limit) + " levels");
    }
}

TEST(Json, AnExcerptQuotesAShortPrefixOfAValueOfAnySize) {
    using Engine::Json::Value;
    struct Case {
        Value value;
        std::string excerpt;
    };
    // A million elements here and fifty million characters below, while the excerpt needs only the
    // start of each.
    Value big = Value::array();
    for (int i = 0; i < 1000000; ++i) big.push_back(i);
    // Long values are cut at 40 bytes of their printed form: the opening quote and 39 x, then
    // three dots. Shorter ones are printed whole, without dots.
    const Case cases[] = {
        {Value(12), "12"},
        {Value("short"), "\"short\""},
        {Value::parse(R"({"a":[1,2],"b":null})"), R"({"a":[1,2],"b":null})"},
        {Value(std::string(50'000'000, 'x')), "\"" + std::string(39, 'x') + "..."},
        {big, "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,1..."},
        // A cut never splits a character: each "é" is two bytes.
        {Value("ééééééééééééééééééééééééé"), "\"ééééééééééééééééééé..."},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::Json::Excerpt(c.value), c.excerpt);
}

TEST(Json, AnObjectIsRequiredWhereATableIsExpected) {
    auto parsed = Engine::Json::ParseObject("[1, 2]", "RemoteConfig");
    ASSERT_FALSE(parsed);
    // The text is valid JSON, so the message names the type that was found and not a position.
    EXPECT_EQ(parsed.ErrorMessage(), "RemoteConfig: expected a JSON object, found array");
}

TEST(Json, ReadsAListOfRecordsByMemberName) {
    auto levels = Engine::Json::ParseRecords<LevelRecord>(
        R"([{"id": "12", "frames": 5}, {"frames": 7, "id": "13"}])", "levels");
    ASSERT_TRUE(levels) << levels.ErrorMessage();
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ((*levels)[1].id, "13");
    // The second record gives frames before id, and is still read correctly because members are
    // matched by key.
    EXPECT_EQ((*levels)[1].frames, 7);
}

TEST(Json, RecordErrorsNameTheSourceAndTheFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Faults found while converting a record carry no position; a syntax fault does. In the last
    // case the comma is at column 26 and the bracket that should not follow it at 27.
    const Case cases[] = {
        {R"([{"id": "1"}])", "levels: key 'frames' not found"},
        {R"([{"id": "1", "frames": "five"}])", "levels: type must be number, but is string"},
        {R"({"id": "1", "frames": 5})", "levels: expected a JSON array of records"},
        {R"([{"id": "1", "frames": 5},])", "levels: line 1, column 27: "},
    };
    for (const Case& c : cases) {
        auto levels = Engine::Json::ParseRecords<LevelRecord>(c.text, "levels");
        ASSERT_FALSE(levels) << c.text;
        // Compares only as much of the message as the case spells out, so the last case can stop
        // before the library's own wording.
        EXPECT_EQ(levels.ErrorMessage().substr(0, std::string(c.message).size()), c.message);
    }
}

}  // namespace
