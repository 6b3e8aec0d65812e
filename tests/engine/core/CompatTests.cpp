// The stand-ins for what a lagging standard library lacks must take exactly what the standard
// takes: the number parser is checked against std::from_chars itself, which this build has.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/core/compat/CxxAbi.h"
#include "engine/core/compat/FromChars.h"

namespace {

using Engine::Compat::Detail::FloatFromChars;

// Runs both parsers over the same text and compares the error code, the number of characters
// consumed and the value, so no expected results need to be written by hand.
template <class T>
void ExpectSameAsStandard(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Both start at -7, which none of the cases spells, so a value left untouched on failure can
    // be recognised.
    T expected = T(-7), got = T(-7);
    const std::from_chars_result want = std::from_chars(first, last, expected);
    const std::from_chars_result have = FloatFromChars(first, last, got);
    EXPECT_EQ(have.ec, want.ec) << "'" << text << "'";
    EXPECT_EQ(have.ptr - first, want.ptr - first) << "'" << text << "'";
    if (want.ec == std::errc{}) {
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got)) << "'" << text << "'";
        } else {
            // Compared exactly, without a tolerance: a result that is one rounding step off fails.
            EXPECT_EQ(got, expected) << "'" << text << "'";
        }
    } else {
        EXPECT_EQ(got, T(-7)) << "'" << text << "' must leave the value alone";
    }
}

// The cases sit where a parser may stop early or refuse. "1e" is 1 with the "e" left unread,
// "0x1p3" is 0 and stops at the "x", while "+1" and " 1" are refused, as from_chars skips neither
// a plus sign nor a space.
TEST(FloatFromChars, TakesWhatTheStandardTakesAndStopsWhereItStops) {
    const char* cases[] = {"0",
                           "-0",
                           "1",
                           "1.5",
                           "-2.25",
                           ".5",
                           "5.",
                           "-.5",
                           "1e3",
                           "1E-3",
                           "2.5e+2",
                           "1e",
                           "1e+",
                           "1ex",
                           "12abc",
                           "0x1p3",
                           "0x",
                           "+1",
                           " 1",
                           "",
                           "-",
                           ".",
                           "-.",
                           "e5",
                           "inf",
                           "-INF",
                           "Infinity",
                           "infinit",
                           "nan",
                           "NaN(123)",
                           "nan(",
                           "1e400",
                           "-1e400",
                           "3.4028236e38",
                           "123456789012345678901234567890",
                           "0.000000000000000000000001",
                           "1,5",
                           "7 ",
                           "1.2.3"};
    for (const char* text : cases) {
        ExpectSameAsStandard<double>(text);
        // Float needs its own run because the ranges differ: 3.4028236e38 fits a double but is out
        // of range for a float.
        ExpectSameAsStandard<float>(text);
    }
}

// Base and Other are unrelated; the virtual destructors make them polymorphic, so an object's
// dynamic type can be found at run time.
struct Base {
    virtual ~Base() = default;
    int base = 1;
};
struct Other {
    virtual ~Other() = default;
    int other = 2;
};
// Other is the second base, so it lies at a different address from Base and a cast between them
// has to adjust the pointer.
struct Derived : Base, Other {
    int derived = 3;
};

TEST(AbiDynamicCast, FindsTheBaseOfTheDynamicTypeOrNothing) {
    Derived object;
    Base* asBase = &object;
    void* toOther = Engine::Compat::AbiDynamicCast(asBase, typeid(Base), typeid(Other));
    ASSERT_NE(toOther, nullptr);
    // Returning asBase unchanged would fail here, since the result must be the address of the
    // Other part.
    EXPECT_EQ(static_cast<Other*>(toOther), static_cast<Other*>(&object));
    EXPECT_EQ(static_cast<Other*>(toOther)->other, 2);

    // The dynamic type is now just Base, which holds no Other to find.
    Base plain;
    EXPECT_EQ(Engine::Compat::AbiDynamicCast(&plain, typeid(Base), typeid(Other)), nullptr);
}

}  // namespace
