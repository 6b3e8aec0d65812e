/*
 * Checks the helpers that keep booleans and objects in a key-value store that holds integers and
 * text. A boolean is stored as 1 or 0, and an object as JSON text through its to_json and
 * from_json. Reading an object never throws for the bad inputs tried here but gives the caller's
 * default.
 */
#include <gtest/gtest.h>

#include "engine/core/MemoryKeyValueStore.h"
#include "shell/preferences/PreferencesEx.h"

using Core::Preferences::PreferencesEx;

namespace {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
void to_json(nlohmann::json& json, const Point& p) {
    json = {{"x", p.x}, {"y", p.y}};
}
// The JSON library finds this by argument-dependent lookup, so it must stay in the namespace of
// Point. at() throws for a missing key or a non-object.
void from_json(const nlohmann::json& json, Point& p) {
    json.at("x").get_to(p.x);
    json.at("y").get_to(p.y);
}

TEST(PreferencesEx, BooleansAreOnOnlyWhenTheStoredIntegerIsOne) {
    Engine::MemoryKeyValueStore store;
    PreferencesEx::SetBool(store, "flag", true);
    EXPECT_EQ(store.GetInt("flag", -1), 1);
    PreferencesEx::SetBool(store, "flag", false);
    EXPECT_EQ(store.GetInt("flag", -1), 0);

    store.SetInt("two", 2);
    // A stored 2 is off even though the default is 1: the default counts only when the key is
    // missing.
    EXPECT_FALSE(PreferencesEx::GetBool(store, "two", 1));
    EXPECT_TRUE(PreferencesEx::GetBool(store, "missing", 1));
    EXPECT_FALSE(PreferencesEx::GetBool(store, "missing", 0));
}

TEST(PreferencesEx, ObjectsRoundTripAndBadTextGivesTheDefault) {
    Engine::MemoryKeyValueStore store;
    PreferencesEx::SetObject(store, "point", Point{3, 4});
    EXPECT_EQ(store.GetString("point"), R"({"x":3,"y":4})");
    EXPECT_EQ(PreferencesEx::GetObject(store, "point", Point{}), (Point{3, 4}));

    // Differs from Point{}, so a value-initialized result would not pass for the default.
    const Point fallback{-1, -1};
    store.SetString("broken", "{\"x\": ");
    store.SetString("null", "null");
    store.SetString("wrong", "[1, 2]");
    for (const char* key : {"broken", "null", "wrong", "missing"}) {
        EXPECT_EQ(PreferencesEx::GetObject(store, key, fallback), fallback) << key;
    }
}

}  // namespace
