// Number <-> text conversions shared by the settings store and the value tree.
//
// Parsing is locale-independent and forgiving in the way C's strtod is: leading blanks and a '+' are
// skipped, the longest numeric prefix is taken ("12abc" is 12), and text with no number in front
// reports ok == false. Formatting gives the shortest decimal text that reads back to the same value.
// Narrowing to int truncates toward zero and clamps to the int range (NaN gives 0), so no conversion
// is ever undefined.
#pragma once

#include <string>

namespace ek {
namespace numtext {

struct Parsed {
    bool ok = false;
    bool isInteger = false;  // the prefix had no fraction or exponent and fits a long long
    long long integer = 0;
    double real = 0.0;
};

Parsed parse(const std::string& text);

std::string formatDouble(double value);
std::string formatFloat(float value);

int clampToInt(long long value);
int clampToInt(double value);
// value + delta held at the int range: a stored counter near INT_MAX stays there on the next raise.
int addClamped(int value, int delta);
float toFloat(double value);  // out-of-range magnitudes become infinities

}  // namespace numtext
}  // namespace ek
