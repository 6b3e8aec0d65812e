/*
 * Defines the behaviour shared by key-value stores as type-parameterised tests that reach the
 * store only through the IKeyValueStore interface. For each test GoogleTest builds a new fixture,
 * whose factory creates the store, so Create() must hand out one without the keys these tests use.
 * The tests then write, read back and delete through that one store. The rules they fix are that a
 * key holds one value of one type, and that a read which finds no value of the asked type returns
 * the caller's default.
 */
#pragma once

// What every IKeyValueStore must do, as a typed test suite. A store's test file instantiates
// it with a factory type:
//
//   struct MyStoreFactory { std::unique_ptr<Engine::IKeyValueStore> Create(); };
//   INSTANTIATE_TYPED_TEST_SUITE_P(MyStore, KeyValueStoreContract, MyStoreFactory);

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/IKeyValueStore.h"

namespace Engine::Testing {

template <class Factory>
class KeyValueStoreContract : public ::testing::Test {
protected:
    // Declared before store because members are initialised in this order and store's initialiser
    // calls Create(); in reverse order, the store is destroyed before its factory.
    Factory factory;
    std::unique_ptr<IKeyValueStore> store = factory.Create();
};

TYPED_TEST_SUITE_P(KeyValueStoreContract);

TYPED_TEST_P(KeyValueStoreContract, AMissingKeyReadsAsTheCallersDefault) {
    // The this-> is needed since the fixture is a base class that depends on a template parameter,
    // where plain name lookup does not search.
    IKeyValueStore& store = *this->store;
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_EQ(store.GetInt("Level", 7), 7);
    EXPECT_EQ(store.GetFloat("Level", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("Level", "none"), "none");
    EXPECT_EQ(store.GetInt("Level"), 0);
    EXPECT_EQ(store.GetString("Level"), "");
}

TYPED_TEST_P(KeyValueStoreContract, ValuesReadBackExactly) {
    IKeyValueStore& store = *this->store;
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    for (int v : ints) {
        store.SetInt("i", v);
        // The default 42 is none of the values written, so a lost value cannot pass as a stored
        // one.
        EXPECT_EQ(store.GetInt("i", 42), v);
    }
    const float floats[] = {0.1f, -0.0f, 1e-40f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity()};
    for (float v : floats) {
        store.SetFloat("f", v);
        const float back = store.GetFloat("f", 42.0f);
        // Bytes are compared because == treats -0.0f and 0.0f as equal.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
    }
    // NaN is unequal even to itself, so only its being a NaN is checked, not its exact bits.
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store.GetFloat("f", 42.0f))) << "a NaN is still a float value";
    // The explicit length 3 keeps the NUL inside the string; a store that handles text as C
    // strings would return just "a".
    const std::string strings[] = {"",
                                   "03/07/2024 18:05:09",
                                   "é ✓ 日本",
                                   std::string("a\0b", 3),
                                   std::string(100000, 'x'),
                                   "'); DROP TABLE kv; --"};
    for (const std::string& v : strings) {
        store.SetString("s", v);
        EXPECT_EQ(store.GetString("s", "default"), v);
        EXPECT_TRUE(store.HasKey("s"));
    }
}

TYPED_TEST_P(KeyValueStoreContract, ReadingUnderAnotherTypeGivesTheDefault) {
    IKeyValueStore& store = *this->store;
    store.SetInt("SoundsEnableed", 1);
    store.SetFloat("volume", 0.5f);
    store.SetString("HealthLossTime", "03/07/2024 18:05:09");
    store.SetString("digits", "12");

    EXPECT_EQ(store.GetFloat("SoundsEnableed", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("SoundsEnableed", "d"), "d");
    EXPECT_EQ(store.GetInt("volume", -1), -1);
    EXPECT_EQ(store.GetString("volume", "d"), "d");
    EXPECT_EQ(store.GetInt("HealthLossTime", -1), -1);
    EXPECT_EQ(store.GetFloat("HealthLossTime", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("digits", -1), -1) << "text that looks like a number is still text";
    // A read under the wrong type must leave the stored entry in place.
    for (const char* key : {"SoundsEnableed", "volume", "HealthLossTime"}) {
        EXPECT_TRUE(store.HasKey(key)) << key;
    }
}

TYPED_TEST_P(KeyValueStoreContract, SettingAKeyReplacesItsValueAndType) {
    IKeyValueStore& store = *this->store;
    store.SetInt("Hints", 3);
    store.SetString("Hints", "three");
    EXPECT_EQ(store.GetInt("Hints", -1), -1);
    EXPECT_EQ(store.GetString("Hints"), "three");
    store.SetFloat("Hints", 3.0f);
    EXPECT_EQ(store.GetString("Hints", "d"), "d");
    EXPECT_EQ(store.GetFloat("Hints"), 3.0f);
    store.SetInt("Hints", 4);
    EXPECT_EQ(store.GetInt("Hints"), 4);
}

TYPED_TEST_P(KeyValueStoreContract, DeletingRemovesOnlyWhatWasAskedFor) {
    IKeyValueStore& store = *this->store;
    store.SetInt("Level", 4);
    store.SetInt("Health", 2);
    store.DeleteKey("Level");
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_EQ(store.GetInt("Level", -1), -1);
    EXPECT_EQ(store.GetInt("Health"), 2);

    store.SetString("Tutorial", "");
    EXPECT_TRUE(store.HasKey("Tutorial")) << "an empty text is a value, not a missing key";
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Health"));
    EXPECT_FALSE(store.HasKey("Tutorial"));
    store.SetInt("Health", 5);
    EXPECT_EQ(store.GetInt("Health"), 5);
}

TYPED_TEST_P(KeyValueStoreContract, KeysAreExactAndCaseSensitive) {
    IKeyValueStore& store = *this->store;
    store.SetInt("level", 1);
    store.SetInt("Level", 2);
    store.SetInt("Level ", 3);
    // Seven characters with a NUL among them: cut at the NUL, this key would be "Level" and
    // overwrite the 2 with 4.
    store.SetInt(std::string("Level\0x", 7), 4);
    EXPECT_EQ(store.GetInt("level"), 1);
    EXPECT_EQ(store.GetInt("Level"), 2);
    EXPECT_EQ(store.GetInt("Level "), 3);
    EXPECT_EQ(store.GetInt(std::string("Level\0x", 7)), 4);
    EXPECT_EQ(store.GetInt(""), 0);
}

// Every TYPED_TEST_P above has to be listed here by name; GoogleTest reports one that is left out.
REGISTER_TYPED_TEST_SUITE_P(KeyValueStoreContract, AMissingKeyReadsAsTheCallersDefault,
                            ValuesReadBackExactly, ReadingUnderAnotherTypeGivesTheDefault,
                            SettingAKeyReplacesItsValueAndType, DeletingRemovesOnlyWhatWasAskedFor,
                            KeysAreExactAndCaseSensitive);

}  // namespace Engine::Testing
