// Sums of doubles without rounding. Every finite double is a whole number
// times a power of two, at least 2^-1074, so the sums of a computation are
// fixed-point numbers: a whole number of units of the lowest bit any of its
// values has. ExactScale fixes that unit and how many 64-bit words hold the
// sums (two's complement); ExactNumber is one such number. Adding and
// comparing cost the number of words, at most about 35 (weights from 1e308
// down to 5e-324), one or two for the usual weights.
//
// The shortest-path search uses them where rounding could decide a verdict:
// whether the cycle its tree edges close is negative, and the Bellman-Ford
// rounds it falls back to when such a cycle is not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the point lies and how wide the numbers of one computation are.
struct ExactScale {
    int lowest = 0;  // exponent of the unit: every value is a whole multiple of 2^lowest
    int words = 1;   // 64-bit words per number, sign included

    // A scale for sums of up to `terms` of the finite `values` (zero and the
    // values' negations included).
    static ExactScale of(const std::vector<double>& values, long long terms);
};

class ExactNumber {
public:
    // `value` must be finite and a multiple of the scale's unit, within its
    // width (as every value the scale was made of is).
    ExactNumber(double value, const ExactScale& scale);

    ExactNumber& operator+=(const ExactNumber& other);
    friend ExactNumber operator+(ExactNumber a, const ExactNumber& b) { return a += b; }
    // -1, 0 or 1 as this is below, equal to or above `other` (same scale).
    int compare(const ExactNumber& other) const;
    bool operator<(const ExactNumber& other) const { return compare(other) < 0; }
    bool operator==(const ExactNumber& other) const { return compare(other) == 0; }
    bool isNegative() const { return (word.back() >> 63) != 0; }

    // The sum of `values`, on a scale of their own.
    static ExactNumber sumOf(const std::vector<double>& values);

    // The double nearest to the number, ties to even, as IEEE addition rounds;
    // beyond the largest double an infinity.
    double nearest() const;
    // Whether nearest() is the number itself.
    bool isDouble() const;
    // The number in decimal, every digit ("-0.3000000000000000166533453693773481063544750213623046875").
    std::string decimal() const;

private:
    ExactNumber() = default;
    // The magnitude's words, least significant first.
    std::vector<std::uint64_t> magnitude() const;

    std::vector<std::uint64_t> word;  // two's complement, least significant first, scale.words long
    int lowest = 0;                   // the scale's unit
};
