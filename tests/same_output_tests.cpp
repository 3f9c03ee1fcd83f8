// The linear-time Kruskal and spanning-tree printing against their former
// versions, kept as references, on tie-heavy graphs, and the console's number
// writing against the stream's: the same edges in the same order, the same
// bytes.

#include <catch2/catch.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Console.h"
#include "EdgeEnds.h"
#include "EdgeWeightedGraph.h"
#include "KruskalMST.h"
#include "NumberText.h"
#include "PrimMST.h"
#include "RandomGraphs.h"
#include "reference/ReferenceKruskal.h"
#include "reference/ReferencePrintMst.h"

namespace {

// Collects what print_mst writes, so that it can be compared byte for byte with the reference's
// string.
std::string printed(const std::vector<Edge>& edges) {
    std::ostringstream text;
    print_mst(text, edges);
    return text.str();
}

}  // namespace

// With so many ties the weights alone do not fix the result. The sequences are compared, not sets
// or total weights, so among equal weights too the same edges must be accepted in the same order.
TEST_CASE("Kruskal accepts the reference's edges in the reference's order") {
    // Weights 0 to 9 on up to 30 vertices: many equal weights, loops and parallel edges.
    for (const EdgeWeightedGraph& G : randomGraphs(2000, 30, 314)) {
        REQUIRE(ends(KruskalMST(G).edges()) == ends(referenceKruskal(G)));
    }
}

// The text depends on the order of the list, since a group's line stands where its first end first
// appears. Kruskal's and Prim's lists therefore test different orders of edges, and the full edge
// list adds loops and parallel edges.
TEST_CASE("Spanning trees print exactly as the reference prints them") {
    for (const EdgeWeightedGraph& G : randomGraphs(500, 30, 271)) {
        const std::vector<Edge> kruskal = KruskalMST(G).edges();
        REQUIRE(printed(kruskal) == referencePrintMst(kruskal));
        const std::vector<Edge> prim = PrimMST(G, 0).edges();
        REQUIRE(printed(prim) == referencePrintMst(prim));
        // Any edge list, groups interleaved: every edge of the graph.
        const std::vector<Edge> all = G.edges();
        REQUIRE(printed(all) == referencePrintMst(all));
    }
    CHECK(printed({}) == "\n");
    // Vertex 3 comes first in the list, so its line comes first and also takes in the third edge,
    // although an edge from 0 lies between. Each entry ends in a blank and the next begins with
    // one, which gives the two blanks after [0.5].
    CHECK(printed({Edge(3, 1, 0.5), Edge(0, 2, 1e20), Edge(3, 0, -2)}) ==
          "\n3 -> 1 [0.5]  -> 0 [-2] \n0 -> 2 [1e+20] \n");
}

// By default a stream writes a double with six significant digits and changes to an exponent when
// the number is too large or too small for that. The values below crowd around these changes.
TEST_CASE("Numbers are written exactly as the stream writes them with its default settings") {
    const auto streamed = [](auto value) {
        std::ostringstream out;
        out << value;
        return out.str();
    };
    const auto appended = [](auto value) {
        std::string text;
        appendNumber(text, value);
        return text;
    };
    // Rounding comes before the choice of notation: 999999.4 stays 999999, while 999999.5 rounds
    // up to seven digits and becomes 1e+06. At the small end 1e-4 is written 0.0001, but 1e-5 is
    // written 1e-05. Negative zero keeps its sign.
    std::vector<double> values{0.0,
                               -0.0,
                               1,
                               -1,
                               0.5,
                               999999,
                               -999999,
                               1e6,
                               -1e6,
                               999999.5,
                               999999.4,
                               9999995,
                               123456.75,
                               0.1,
                               1.0 / 3,
                               2.0 / 3,
                               1e-4,
                               1e-5,
                               0.000123456789,
                               1e15,
                               1e16,
                               9007199254740993.0,
                               1e308,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::lowest(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               -std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(11);
    for (int n = 0; n < 20000; ++n) {
        // Raw bits reach every exponent, and infinities and NaNs as well, which a draw from a
        // numeric range would not.
        const std::uint64_t bits = random();
        double fromBits = 0;
        std::memcpy(&fromBits, &bits, sizeof fromBits);
        values.push_back(fromBits);
        // Whole numbers from -2000000 to 1999999, on both sides of the six-digit limit. The
        // conversion to a signed type comes before the subtraction, which would wrap around in
        // unsigned arithmetic.
        values.push_back(static_cast<double>(static_cast<long long>(random() % 4000000) - 2000000));
        values.push_back(static_cast<double>(random() % 100000000) / 100);
        values.push_back(static_cast<double>(random() % 1000) / 1000 *
                         std::pow(10.0, static_cast<int>(random() % 40) - 20));
    }
    for (const double value : values) {
        // Hexadecimal notation shows the failing value exactly, where six digits could stand for
        // many doubles.
        INFO(std::hexfloat << value);
        REQUIRE(appended(value) == streamed(value));
    }
    // Integers have to come out with all their digits, never rounded to six, up to the largest
    // long long.
    for (const long long value : {0LL, 7LL, -1LL, 2147483647LL, -2147483648LL, 9223372036854775807LL}) {
        REQUIRE(appended(value) == streamed(value));
    }
}

TEST_CASE("std::to_chars in fixed format with six decimals writes what \"%f\" writes", "[slow]") {
    // The path line's weights: std::to_string(double) is "%f".
    const auto same = [](double x) {
        // The longest text is that of the lowest double: a sign, 309 digits, the point and six
        // decimals, 317 characters and a terminating zero.
        char expected[400];
        char actual[400];
        std::snprintf(expected, sizeof expected, "%f", x);
        const std::to_chars_result end = std::to_chars(actual, actual + sizeof actual, x, std::chars_format::fixed, 6);
        // std::to_chars writes no terminating zero, so the end of its text comes from the returned
        // pointer.
        return std::string(expected) == std::string(actual, end.ptr);
    };
    const double specials[] = {0.0,
                               -0.0,
                               0.0000005,
                               0.0000015,
                               0.0000025,
                               0.0078125,  // 2^-7: seven decimals ending in 5, a true tie at the sixth
                               -0.0078125,
                               0.5,
                               1e-7,
                               9.9999995,
                               95.35388801052521,
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    for (const double x : specials) {
        INFO(x);
        CHECK(same(x));
    }
    std::mt19937_64 random(66);
    int checked = 0;
    // Any bit pattern of a finite double, most of them far from the weights
    // a graph has.
    for (int n = 0; n < 20000; ++n) {
        std::uint64_t bits = random();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        // About one bit pattern in 2048 is an infinity or a NaN. These are skipped and not
        // counted.
        if (!std::isfinite(x)) continue;
        if (!same(x)) FAIL("differs for the bits " << bits);
        ++checked;
    }
    // Weights as files hold them: up to nine decimals, and sums of a few.
    // Multiples of 2^-k with k up to 10 end in a 5 at the seventh decimal or
    // later, where rounding to even matters.
    std::uniform_int_distribution<std::int64_t> digits(-2000000000000LL, 2000000000000LL);
    std::uniform_int_distribution<int> scale(0, 9);
    std::uniform_int_distribution<int> power(0, 10);
    for (int n = 0; n < 1900000; ++n) {
        const double decimal = static_cast<double>(digits(random)) / std::pow(10.0, scale(random));
        // For example 3 / 2^7 is 0.0234375, exactly halfway between two texts of six decimals. A
        // double holds such a value without error, so the rule for ties alone decides the last
        // digit.
        const double dyadic = std::ldexp(static_cast<double>(digits(random) % 100000), -power(random));
        const double x = n % 2 == 0 ? decimal : dyadic;
        if (!same(x)) FAIL("differs for " << std::hexfloat << x);
        ++checked;
    }
    // The second loop counts 1900000 values, so this also demands that more than 10000 of the
    // 20000 bit patterns were finite and compared. A loop that skipped nearly everything would
    // fail here.
    CHECK(checked > 1910000);
}
