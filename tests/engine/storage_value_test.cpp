/*
 * Pins down how a Value reads back as other types, what lookups give when they miss, and when two
 * values are equal. The scalar conversions run from one table, every row checked through the same
 * four reads, so a new conversion rule only needs a new row. The other tests build small trees by
 * hand. They need no engine fixture and share no state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "storage/Value.h"

namespace {

using ek::Value;
using ek::ValueMap;
using ek::ValueVector;

// One row: a value and what each scalar read must give for it. The name appears in the failure
// output through SCOPED_TRACE.
struct ValueCase {
    const char* name;
    Value value;
    bool asBool;
    int asInt;
    double asDouble;
    const char* asString;
};

// Reads out of the int range clamp to its ends while the double keeps the size: 5000000000 gives
// INT_MAX and 5e9. Fractions are cut toward zero, so -2.75 gives -2.
TEST(StorageValue, ScalarReadsConvertForgivingly) {
    const ValueCase cases[] = {
        {"null", Value(), false, 0, 0.0, ""},
        {"true", Value(true), true, 1, 1.0, "true"},
        {"false", Value(false), false, 0, 0.0, "false"},
        {"int", Value(42), true, 42, 42.0, "42"},
        {"zero", Value(0), false, 0, 0.0, "0"},
        {"wide int clamps", Value(5000000000LL), true, INT_MAX, 5e9, "5000000000"},
        {"double truncates", Value(-2.75), true, -2, -2.75, "-2.75"},
        {"double short text", Value(0.1), true, 0, 0.1, "0.1"},
        {"huge double clamps", Value(-1e300), true, INT_MIN, -1e300, "-1e+300"},
        {"string number", Value("12"), true, 12, 12.0, "12"},
        {"string real", Value("3.5"), true, 3, 3.5, "3.5"},
        {"string true", Value("true"), true, 0, 0.0, "true"},
        {"string zero", Value("0"), false, 0, 0.0, "0"},
        {"string word", Value("abc"), false, 0, 0.0, "abc"},
        {"string huge", Value("99999999999"), true, INT_MAX, 99999999999.0, "99999999999"},
        {"vector", Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
        {"map", Value(ValueMap{{"a", Value(1)}}), false, 0, 0.0, ""},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(StorageValue, ContainersAndLookups) {
    const Value map(ValueMap{{"list", Value(ValueVector{Value(1), Value(2)})}, {"name", Value("x")}});
    EXPECT_EQ(map["name"].asString(), "x");
    EXPECT_TRUE(map["absent"].isNull());
    // A lookup on a string gives null instead of failing, so chained lookups need no check at each
    // step.
    EXPECT_TRUE(map["name"]["deeper"].isNull());
    EXPECT_EQ(map["list"].asValueVector().size(), 2u);
    EXPECT_TRUE(map["name"].asValueVector().empty());
    EXPECT_TRUE(map["list"].asValueMap().empty());
    EXPECT_TRUE(Value(3)["key"].isNull());
}

TEST(StorageValue, MutableAccessorsBuildTreesFromNull) {
    Value root;
    root.asValueMap()["levels"].asValueVector().push_back(Value(7));
    EXPECT_EQ(root.getType(), Value::Type::Map);
    EXPECT_EQ(root["levels"].getType(), Value::Type::Vector);
    EXPECT_EQ(root["levels"].asValueVector().at(0).asInt(), 7);

    // A value of another kind is not changed by them.
    Value text("keep");
    // The pushed element must not stick: the next read is empty again and the text is intact.
    text.asValueVector().push_back(Value(1));
    EXPECT_EQ(text.getType(), Value::Type::String);
    EXPECT_TRUE(text.asValueVector().empty());
    EXPECT_EQ(text.asString(), "keep");
}

// The kind counts before the content, so 1, 1.0 and true all differ although each reads as int 1.
TEST(StorageValue, EqualityComparesKindAndContent) {
    EXPECT_EQ(Value(1), Value(1));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(), Value());
    EXPECT_EQ(Value(ValueVector{Value("a")}), Value(ValueVector{Value("a")}));
    EXPECT_NE(Value(ValueMap{{"a", Value(1)}}), Value(ValueMap{{"a", Value(2)}}));
}

}  // namespace
