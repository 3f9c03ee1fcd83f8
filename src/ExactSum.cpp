/*
 * Adds doubles without rounding by holding them as wide two's complement integers that count units
 * of 2^lowest. ExactScale::of first picks the unit and the word count from the values and the
 * number of terms; numbers that are added or compared must share that scale, because words are
 * matched by index alone. The sign lives in the top bit of the last word, and the conversions to
 * double and to text work on the magnitude and put the sign back. For 0.5 and 3 the unit is 2^-1,
 * the stored integers are 1 and 6, and their sum 7 reads as 3.5.
 */
#include "ExactSum.h"

#include <algorithm>
#include <cmath>

namespace {

// A finite non-zero double as mantissa * 2^exponent with an odd mantissa
// (at most 53 bits), and the exponent just above its highest bit.
struct Parts {
    std::uint64_t mantissa;
    int exponent;
    int above;  // |value| < 2^above
};

// For 3, frexp gives 0.75 and above = 2; the 53-bit mantissa 3 * 2^51 then sheds 51 zero bits,
// leaving 3 * 2^0. Callers leave out zero, whose mantissa would never become odd and end the loop.
Parts partsOf(double value) {
    int above = 0;
    const double fraction = std::frexp(std::fabs(value), &above);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int exponent = above - 53;
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    return {mantissa, exponent, above};
}

// Two's complement negation: invert and add one. The carry moves on only while words come out as
// 0.
void negate(std::vector<std::uint64_t>& word) {
    std::uint64_t carry = 1;
    for (std::uint64_t& w : word) {
        w = ~w + carry;
        carry = carry && w == 0;
    }
}

// Index of the highest set bit counted across the words, or -1 when the number is 0.
int highestBit(const std::vector<std::uint64_t>& word) {
    for (std::size_t k = word.size(); k-- > 0;) {
        if (word[k] == 0) continue;
        int bit = 63;
        while ((word[k] >> bit) == 0) --bit;
        return static_cast<int>(k) * 64 + bit;
    }
    return -1;
}

bool bitAt(const std::vector<std::uint64_t>& word, int i) {
    return ((word[static_cast<std::size_t>(i) / 64] >> (i % 64)) & 1) != 0;
}

bool anyBitBelow(const std::vector<std::uint64_t>& word, int i) {
    for (int k = 0; k < i / 64; ++k) {
        if (word[k] != 0) return true;
    }
    // The test of i % 64 comes first: at a word boundary no partial word is left to look at.
    return i % 64 != 0 && (word[i / 64] & ((std::uint64_t{1} << (i % 64)) - 1)) != 0;
}

// The nearest double of magnitude * 2^lowest, and whether it is exact.
double nearestOf(const std::vector<std::uint64_t>& magnitude, int lowest, bool& exact) {
    const int h = highestBit(magnitude);
    exact = true;
    if (h < 0) return 0.0;
    // Up to 53 bits are a double as they are: below 2^-1022 too, since every
    // multiple of 2^-1074 there is one.
    if (h <= 52) {
        const double value = std::ldexp(static_cast<double>(magnitude[0]), lowest);
        exact = std::isfinite(value);  // beyond the largest double it is none
        return value;
    }
    std::uint64_t mantissa = 0;
    // Takes the top 53 bits, h down to h - 52. The first dropped bit says whether at least half a
    // unit is lost, sticky whether anything lies below it.
    for (int i = h; i >= h - 52; --i) mantissa = mantissa << 1 | static_cast<std::uint64_t>(bitAt(magnitude, i));
    const bool half = bitAt(magnitude, h - 53);
    const bool sticky = anyBitBelow(magnitude, h - 53);
    exact = !half && !sticky;
    // Ties go to the even mantissa: 2^53 + 1 has half set, sticky clear and an even mantissa, so
    // it becomes 2^53. A carry up to 2^53 is still an exact double.
    if (half && (sticky || (mantissa & 1) != 0)) ++mantissa;
    const double value = std::ldexp(static_cast<double>(mantissa), h - 52 + lowest);
    exact = exact && std::isfinite(value);
    return value;
}

// Decimal digits of a whole number in 32-bit limbs, least significant
// first; the limbs are used up.
std::string digitsOf(std::vector<std::uint32_t> limbs) {
    std::string digits;
    while (!limbs.empty()) {
        std::uint64_t rest = 0;
        for (std::size_t k = limbs.size(); k-- > 0;) {
            // rest is below 10^9, so shifted by 32 bits it still fits in 64.
            const std::uint64_t current = rest << 32 | limbs[k];
            limbs[k] = static_cast<std::uint32_t>(current / 1000000000);
            rest = current % 1000000000;
        }
        while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
        for (int d = 0; d < 9; ++d) {
            digits += static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::reverse(digits.begin(), digits.end());
    return digits;
}

void multiply(std::vector<std::uint32_t>& limbs, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
}

}  // namespace

// The unit is the smallest exponent among the non-zero values, which makes them all whole
// multiples of it. Zeros are skipped, as they fit any unit.
ExactScale ExactScale::of(const std::vector<double>& values, long long terms) {
    ExactScale scale;
    int lowest = 0;
    int above = 0;
    bool any = false;
    for (const double value : values) {
        if (value == 0) continue;
        const Parts parts = partsOf(value);
        lowest = any ? std::min(lowest, parts.exponent) : parts.exponent;
        above = any ? std::max(above, parts.above) : parts.above;
        any = true;
    }
    // Enough bits that 2^carryBits exceeds terms, up to 63: two terms need 2, since 2^1 is not
    // above 2.
    int carryBits = 1;
    while (carryBits < 63 && (1LL << carryBits) <= terms) ++carryBits;
    // The magnitude, the carries of the sum, one bit for rounding up to a
    // power of two and the sign.
    const int bits = (any ? above - lowest : 1) + carryBits + 2;
    scale.lowest = lowest;
    scale.words = (bits + 63) / 64;
    return scale;
}

// The value must be a multiple of 2^lowest and fit the scale's words, as those given to
// ExactScale::of do; otherwise shift could be negative or at fall outside word.
ExactNumber::ExactNumber(double value, const ExactScale& scale) : word(scale.words, 0), lowest(scale.lowest) {
    if (value == 0) return;
    const Parts parts = partsOf(value);
    const int shift = parts.exponent - lowest;
    const auto at = static_cast<std::size_t>(shift / 64);
    const int offset = shift % 64;
    word[at] = parts.mantissa << offset;
    // The mantissa may straddle two words. With offset 0 nothing spills over, and a shift by 64
    // would be undefined.
    if (offset > 0 && at + 1 < word.size()) word[at + 1] = parts.mantissa >> (64 - offset);
    if (value < 0) negate(word);
}

ExactNumber ExactNumber::sumOf(const std::vector<double>& values) {
    const ExactScale scale = ExactScale::of(values, static_cast<long long>(values.size()));
    ExactNumber sum(0.0, scale);
    for (const double value : values) sum += ExactNumber(value, scale);
    return sum;
}

ExactNumber& ExactNumber::operator+=(const ExactNumber& other) {
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k < word.size(); ++k) {
        const std::uint64_t sum = word[k] + other.word[k];
        const std::uint64_t withCarry = sum + carry;
        // An unsigned sum that wrapped is smaller than its operand; either of the two additions
        // can wrap. The carry out of the last word is dropped, as two's complement requires.
        carry = (sum < word[k]) || (withCarry < sum) ? 1 : 0;
        word[k] = withCarry;
    }
    return *this;
}

int ExactNumber::compare(const ExactNumber& other) const {
    if (isNegative() != other.isNegative()) return isNegative() ? -1 : 1;
    // With equal signs two's complement orders as the unsigned words do.
    for (std::size_t k = word.size(); k-- > 0;) {
        if (word[k] != other.word[k]) return word[k] < other.word[k] ? -1 : 1;
    }
    return 0;
}

std::vector<std::uint64_t> ExactNumber::magnitude() const {
    std::vector<std::uint64_t> result = word;
    if (isNegative()) negate(result);
    return result;
}

// Rounding the magnitude gives the same result as rounding the signed value, because ties to even
// are symmetric around 0.
double ExactNumber::nearest() const {
    bool exact = false;
    const double value = nearestOf(magnitude(), lowest, exact);
    return isNegative() ? -value : value;
}

bool ExactNumber::isDouble() const {
    bool exact = false;
    nearestOf(magnitude(), lowest, exact);
    return exact;
}

std::string ExactNumber::decimal() const {
    const std::vector<std::uint64_t> m = magnitude();
    std::vector<std::uint32_t> limbs;
    for (const std::uint64_t w : m) {
        limbs.push_back(static_cast<std::uint32_t>(w));
        limbs.push_back(static_cast<std::uint32_t>(w >> 32));
    }
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
    if (limbs.empty()) return "0";
    const std::string sign = isNegative() ? "-" : "";
    if (lowest >= 0) {
        // The unit is a whole power of two here, so doubling lowest times gives the integer
        // itself.
        for (int k = 0; k < lowest; ++k) multiply(limbs, 2);
        return sign + digitsOf(limbs);
    }
    // m * 2^-k = m * 5^k / 10^k: k digits after the point.
    const int k = -lowest;
    for (int n = 0; n < k; ++n) multiply(limbs, 5);
    std::string digits = digitsOf(limbs);
    // Pads so that one digit stays before the point: 0.5 is 1 * 2^-1, giving digits 5 with k = 1,
    // padded to 05 and printed as 0.5.
    if (digits.size() <= static_cast<std::size_t>(k))
        digits.insert(0, static_cast<std::size_t>(k) + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - static_cast<std::size_t>(k)) + "." +
                       digits.substr(digits.size() - static_cast<std::size_t>(k));
    while (text.back() == '0') text.pop_back();
    // A whole sum ends here: 0.5 + 0.5 gives 1.0, then 1. after the zeros go, then 1.
    if (text.back() == '.') text.pop_back();
    return sign + text;
}
