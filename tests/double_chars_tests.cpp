// PortableDoubleChars.h against libstdc++'s floating-point to_chars and
// from_chars, which it stands in for on libraries that lack them: the same
// texts, byte for byte, and the same verdicts (error, end, bits of the
// value), on the edges that matter and on millions of random doubles and
// number texts. Built with libstdc++ only, where both exist.
#include <catch2/catch.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "PortableDoubleChars.h"

namespace {

using Writer = char* (*)(char*, char*, double);

std::string stdShortest(double value) {
    char text[400];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
std::string stdGeneral6(double value) {
    char text[400];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr);
}
std::string stdFixed6(double value) {
    char text[400];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr);
}
std::string ours(Writer write, double value) {
    char text[400];
    return std::string(text, write(text, text + sizeof text, value));
}

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every form each writer has to choose between: any bit pattern, whole
// numbers around 2^53 and up to where fixed stops being the shorter form,
// powers of ten and their neighbours, short decimals, subnormals and the
// largest doubles, and the weights the menu prints with six digits.
double randomDouble(std::mt19937_64& random) {
    std::uniform_int_distribution<int> kind(0, 7);
    switch (kind(random)) {
        case 0: {
            double value;
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case 1: return static_cast<double>(static_cast<std::int64_t>(random() >> (random() % 64)));
        case 2: return std::ldexp(static_cast<double>(random() >> 11), std::uniform_int_distribution<int>(0, 30)(random));
        case 3: {
            const double power = std::pow(10.0, std::uniform_int_distribution<int>(-325, 308)(random));
            const int step = std::uniform_int_distribution<int>(-2, 2)(random);
            return step == 0 ? power : std::nextafter(power, step < 0 ? 0.0 : HUGE_VAL);
        }
        case 4:
            return static_cast<double>(std::uniform_int_distribution<int>(-100000, 100000)(random)) /
                   std::pow(10.0, std::uniform_int_distribution<int>(0, 8)(random));
        case 5: return std::ldexp(static_cast<double>(random() >> 12), -1074) * (random() % 2 ? 1 : -1);
        case 6:
            return std::nextafter(std::numeric_limits<double>::max(), 0.0) *
                   (1.0 - std::ldexp(static_cast<double>(random() % 1024), -52));
        default:
            return std::uniform_real_distribution<double>(-1e7, 1e7)(random) *
                   std::pow(10.0, std::uniform_int_distribution<int>(-12, 12)(random));
    }
}

void requireSameTexts(double value) {
    INFO("bits " << bitsOf(value) << ", to_chars " << stdShortest(value));
    REQUIRE(ours(PortableDoubleChars::shortest, value) == stdShortest(value));
    REQUIRE(ours(PortableDoubleChars::general6, value) == stdGeneral6(value));
    REQUIRE(ours(PortableDoubleChars::fixed6, value) == stdFixed6(value));
}

void requireSameParse(const std::string& text) {
    double theirs = -7.25;
    double mine = -7.25;
    const std::from_chars_result expected = std::from_chars(text.data(), text.data() + text.size(), theirs);
    const std::from_chars_result got = PortableDoubleChars::parse(text.data(), text.data() + text.size(), mine);
    INFO("text \"" << text << "\"");
    REQUIRE(got.ptr == expected.ptr);
    REQUIRE(got.ec == expected.ec);
    if (expected.ec == std::errc()) REQUIRE(bitsOf(mine) == bitsOf(theirs));
}

// A number text of the kinds the reader collects (sign, digits, one point,
// an exponent) and the ones it does not (words, a second sign, a lone
// point), with long digit runs and exponents past either end of the range.
std::string randomText(std::mt19937_64& random) {
    static const char* const words[] = {"inf", "-inf", "INFINITY", "nan", "-nan(x1)", "+1", ".", "-", "e5", "0x1p3",
                                        "1e", "1e+", "--1", "1.2.3", "", " 1", "infinit", "1e-"};
    std::uniform_int_distribution<int> kind(0, 9);
    if (kind(random) == 0) return words[random() % (sizeof words / sizeof *words)];
    std::string text;
    if (random() % 3 == 0) text += '-';
    const auto digits = [&](int most) {
        for (int n = static_cast<int>(random() % (most + 1)); n > 0; --n)
            text += static_cast<char>('0' + (random() % 4 == 0 ? 0 : random() % 10));
    };
    if (random() % 4 == 0) text.append(random() % 400, '0');
    digits(random() % 8 == 0 ? 800 : 25);
    if (random() % 2) {
        text += '.';
        if (random() % 4 == 0) text.append(random() % 400, '0');
        digits(random() % 8 == 0 ? 800 : 25);
    }
    if (random() % 2) {
        text += random() % 2 ? 'e' : 'E';
        const unsigned sign = random() % 3;
        if (sign == 1) text += '-';
        if (sign == 2) text += '+';
        text += std::to_string(random() % 5 == 0 ? random() % 100000 : random() % 400);
    }
    if (random() % 10 == 0) text += "x";
    return text;
}

void randomComparisons(unsigned long long seed, int doubles, int texts) {
    std::mt19937_64 random(seed);
    for (int n = 0; n < doubles; ++n) requireSameTexts(randomDouble(random));
    for (int n = 0; n < texts; ++n) {
        requireSameParse(randomText(random));
        // The shortest text of a double reads back as the double itself.
        char text[64];
        const double value = randomDouble(random);
        requireSameParse(std::string(text, std::to_chars(text, text + sizeof text, value).ptr));
    }
}

}  // namespace

TEST_CASE("The portable number texts are to_chars' on the edges of every form") {
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    for (const double value :
         {0.0, -0.0, 1.0, -1.0, 0.1, 0.30000000000000004, 1e-7, 1e-5, 1e-4, 1e-3, 0.5, 123456.0, 999999.5, 1e6, 1e15,
          1e16, 1e21, 1e22, 1e23, 9007199254740992.0, 9007199254740993.0 * 2, 18014398509481984.0,
          123456789012345683968.0, 1.2345678901234567e21, 4.35e20, max, -max, tiny, -tiny, 2.2250738585072014e-308,
          2.225073858507201e-308, 1.7976931348623157e+308 / 3, 123456789.25, 1e308, 1e-300, 5e-324 * 7,
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()})
        requireSameTexts(value);
    for (int exponent = -324; exponent <= 308; ++exponent) requireSameTexts(std::pow(10.0, exponent));
    for (int bit = 0; bit < 64; ++bit) requireSameTexts(std::ldexp(1.0, bit) - 1);
}

TEST_CASE("The portable reading is from_chars' on the edges, range errors included") {
    for (const char* text :
         {"0", "-0", "1", "1.", ".5", "-.5", "1e308", "1.7976931348623157e308", "1.7976931348623159e308", "1e309",
          "-1e309", "4.9e-324", "2.4703282292062328e-324", "2.4703282292062327e-324", "1e-400", "-1e-400", "0e999999",
          "0.000e-99999", "1e99999999999999999999", "1e-99999999999999999999", "9007199254740993",
          "123456789012345678901234567890", "inf", "-Infinity", "nan", "+1", "", "-", ".", "e1", "1e", "1e+", "1ee2",
          "0x10", "00012.5000e-0001"})
        requireSameParse(text);
}

TEST_CASE("The portable number texts and readings are the library's on random doubles and texts") {
    randomComparisons(1, 20000, 10000);
}

TEST_CASE("The portable number texts and readings are the library's on millions of random doubles and texts",
          "[slow][numbers]") {
    randomComparisons(2, 2000000, 1000000);
}

TEST_CASE("The portable reading gives the library's verdict on every number the reader could meet in the fuzz corpora") {
    // Each place of each file, read as the graph file reader collects a
    // number: a sign, then digits, one point and one exponent with its sign.
    std::size_t numbers = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KANTENWERK_FUZZ_CORPORA)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".cpp") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (std::size_t first = 0; first < bytes.size(); ++first) {
            std::size_t at = first;
            if (bytes[at] == '+' || bytes[at] == '-') ++at;
            bool digit = false, point = false, exponent = false;
            for (; at < bytes.size(); ++at) {
                const char c = bytes[at];
                if ('0' <= c && c <= '9') {
                    digit = true;
                } else if (c == '.' && !point && !exponent) {
                    point = true;
                } else if ((c == 'e' || c == 'E') && !exponent && digit) {
                    exponent = true;
                    if (at + 1 < bytes.size() && (bytes[at + 1] == '+' || bytes[at + 1] == '-')) ++at;
                } else {
                    break;
                }
            }
            const std::size_t from = bytes[first] == '+' ? first + 1 : first;
            INFO(entry.path().string() << " at " << first);
            requireSameParse(bytes.substr(from, at - from));
            ++numbers;
        }
    }
    REQUIRE(numbers > 1000);  // the corpora were found and read
}
