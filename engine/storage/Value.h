// A small value tree: what a property list (plist) reads into.
//
// A Value is null, a bool, a number (int or double), a string, an array or a dictionary (string keys,
// sorted). Reads are forgiving: asking a value for another type converts where it reasonably can
// (a number as a string gives its decimal text, a string "12" as an int gives 12) and gives the empty
// or zero value otherwise; a missing dictionary key reads as a null Value.
// - asBool: a non-zero number, or a string that is "true" or a non-zero number;
// - asInt: numbers truncate toward zero and clamp to the int range; strings take their numeric prefix;
// - asString: numbers as the shortest decimal text that reads back the same, bools as "true"/"false".
// The mutable container accessors turn a null Value into an empty container of that kind, so a tree
// can be built in place; on a value of another kind they give a scratch container that is cleared on
// every call.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ek {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Vector, Map };

    Value() = default;
    explicit Value(bool v) : _type(Type::Bool), _int(v ? 1 : 0) {}
    explicit Value(int v) : _type(Type::Integer), _int(v) {}
    explicit Value(long long v) : _type(Type::Integer), _int(v) {}
    explicit Value(double v) : _type(Type::Double), _double(v) {}
    explicit Value(const char* v) : _type(Type::String), _string(v) {}
    explicit Value(std::string v) : _type(Type::String), _string(std::move(v)) {}
    explicit Value(ValueVector v) : _type(Type::Vector), _vector(std::move(v)) {}
    explicit Value(ValueMap v) : _type(Type::Map), _map(std::move(v)) {}

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::Null; }

    bool asBool() const;
    int asInt() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    std::string asString() const;
    // Empty containers when the value is not of that type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    // Dictionary lookup; a null Value when absent or when this is not a dictionary.
    const Value& operator[](const std::string& key) const;

    // Same kind and same content (Integer 1 and Double 1.0 differ).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    Type _type = Type::Null;
    long long _int = 0;
    double _double = 0.0;
    std::string _string;
    ValueVector _vector;
    ValueMap _map;
};

}  // namespace ek
