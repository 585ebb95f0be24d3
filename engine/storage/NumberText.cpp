/*
 * Converts text to numbers and back with from_chars and to_chars, and narrows wide values by
 * testing the range before the cast. Parsing reads the same characters twice, as a real and as an
 * integer. The functions share no state, so they can be called in any order.
 */
#include "storage/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace ek {
namespace numtext {

Parsed parse(const std::string& text) {
    Parsed result;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')) {
        ++p;
    }
    // from_chars takes a '-' but not a '+'; a sign followed by another sign is not a number.
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-') ++p;
    if (p == end) return result;

    double real = 0.0;
    const auto realEnd = std::from_chars(p, end, real);
    if (realEnd.ec == std::errc::invalid_argument) return result;
    if (realEnd.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: from_chars leaves the value alone, so decide by the exponent's sign.
        bool negativeExponent = false;
        for (const char* q = p; q < realEnd.ptr; ++q) {
            if ((*q == 'e' || *q == 'E') && q + 1 < realEnd.ptr && *(q + 1) == '-') negativeExponent = true;
        }
        const double magnitude = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
        real = (*p == '-') ? -magnitude : magnitude;
    }
    result.ok = true;
    result.real = real;

    long long integer = 0;
    const auto intEnd = std::from_chars(p, end, integer);
    // Both readings must stop at the same character: "12abc" gives the integer 12, while "1e3"
    // stops the integer reading at the e and leaves only the real 1000. Digits too many for a long
    // long also keep just the real.
    if (intEnd.ec == std::errc() && intEnd.ptr == realEnd.ptr) {
        result.isInteger = true;
        result.integer = integer;
    }
    return result;
}

std::string formatDouble(double value) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string formatFloat(float value) {
    char buffer[64];
    // The float overload gives "0.1" for 0.1f; widened to double first, it would give
    // 0.10000000149011612.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

int clampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int addClamped(int value, int delta) {
    // Widened before adding, since INT_MAX + 1 would overflow an int.
    return clampToInt(static_cast<long long>(value) + static_cast<long long>(delta));
}

int clampToInt(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

float toFloat(double value) {
    const double limit = static_cast<double>(std::numeric_limits<float>::max());
    // Infinities and NaN skip this branch and pass through the cast unchanged; 1e39 becomes
    // infinity here.
    if (std::isfinite(value) && std::fabs(value) > limit) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

}  // namespace numtext
}  // namespace ek
