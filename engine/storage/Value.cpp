/*
 * Implements the conversions, container access and comparison of a tagged value whose type field
 * decides which member holds the live content. Each read switches on that tag, and bools share the
 * integer member as 0 or 1. Text goes through the numtext helpers for parsing, clamping and
 * formatting. Reads that must return a reference but have nothing to give fall back on shared
 * constant empties.
 */
#include "storage/Value.h"

#include "storage/NumberText.h"

namespace ek {
namespace {

// Function-local static, so the returned reference stays valid after the Value that was asked is
// gone.
const ValueVector& emptyVector() {
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

const Value& nullValue() {
    static const Value null;
    return null;
}

bool stringAsBool(const std::string& s) {
    if (s == "true") return true;
    const numtext::Parsed n = numtext::parse(s);
    // The ok test comes first, so text that does not parse is false whatever the real field holds.
    return n.ok && n.real != 0.0;
}

}  // namespace

bool Value::asBool() const {
    switch (_type) {
        case Type::Bool:
        case Type::Integer:
            return _int != 0;
        case Type::Double:
            return _double != 0.0;
        case Type::String:
            return stringAsBool(_string);
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (_type) {
        case Type::Bool:
        case Type::Integer:
            return numtext::clampToInt(_int);
        case Type::Double:
            return numtext::clampToInt(_double);
        case Type::String: {
            const numtext::Parsed n = numtext::parse(_string);
            if (!n.ok) return 0;
            return n.isInteger ? numtext::clampToInt(n.integer) : numtext::clampToInt(n.real);
        }
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (_type) {
        case Type::Bool:
        case Type::Integer:
            // A double holds integers exactly only up to 2^53, so 9007199254740993 reads as
            // 9007199254740992.
            return static_cast<double>(_int);
        case Type::Double:
            return _double;
        case Type::String: {
            const numtext::Parsed n = numtext::parse(_string);
            return n.ok ? n.real : 0.0;
        }
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::Bool:
            return _int ? "true" : "false";
        case Type::Integer:
            return std::to_string(_int);
        case Type::Double:
            return numtext::formatDouble(_double);
        case Type::String:
            return _string;
        default:
            return std::string();
    }
}

const ValueVector& Value::asValueVector() const { return _type == Type::Vector ? _vector : emptyVector(); }

const ValueMap& Value::asValueMap() const { return _type == Type::Map ? _map : emptyMap(); }

ValueVector& Value::asValueVector() {
    if (_type == Type::Null) _type = Type::Vector;
    // Runs after the null case has changed the tag, so it catches only other kinds. Their tag
    // stays as it was, so items put in the scratch vector are ignored by the const accessor and by
    // ==.
    if (_type != Type::Vector) _vector.clear();
    return _vector;
}

ValueMap& Value::asValueMap() {
    if (_type == Type::Null) _type = Type::Map;
    if (_type != Type::Map) _map.clear();
    return _map;
}

const Value& Value::operator[](const std::string& key) const {
    if (_type != Type::Map) return nullValue();
    // Uses find because the map's own operator[] would insert missing keys and cannot be called on
    // a const map.
    const auto it = _map.find(key);
    return it == _map.end() ? nullValue() : it->second;
}

bool Value::operator==(const Value& other) const {
    if (_type != other._type) return false;
    switch (_type) {
        case Type::Null:
            return true;
        case Type::Bool:
        case Type::Integer:
            return _int == other._int;
        case Type::Double:
            // Plain floating-point comparison: 0.0 equals -0.0, and a NaN value differs even from
            // itself.
            return _double == other._double;
        case Type::String:
            return _string == other._string;
        case Type::Vector:
            return _vector == other._vector;
        case Type::Map:
            return _map == other._map;
    }
    return false;
}

}  // namespace ek
