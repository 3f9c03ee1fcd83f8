// The buffer reader of graph files against the stream reader it replaced,
// kept as the reference: the same counts, the same triples to the last bit,
// the same error, on files made of the number forms that trip readers up.
// The buffer reader takes every number of a triple as a whole token, so it
// must read a file as the stream reads that file cut before its first token
// the stream would take only in part.

#include <sys/stat.h>
#include <catch2/catch.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "GraphFile.h"
#include "TempGraphFile.h"
#include "reference/ReferenceGraphFile.h"

namespace {

// What one read came to: the parsed file with an empty error, or the error text with the file left
// at its defaults.
struct Outcome {
    GraphFile file;
    std::string error;
};

// Takes either reader as a callable. Only std::runtime_error counts as an outcome to compare;
// another kind of exception passes through and fails the test.
template <typename Reader>
Outcome outcomeOf(Reader read, const std::string& path) {
    Outcome outcome;
    try {
        // If the reader throws, the assignment never happens, so the counts compared later are the
        // defaults on both sides.
        outcome.file = read(path);
    } catch (const std::runtime_error& e) {
        outcome.error = e.what();
    }
    return outcome;
}

// Stricter than == in that it tells -0.0 from 0.0, and it also lets a NaN equal itself when the
// bits agree.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The buffer reader gets the content whole, the stream reader the content cut before its first bad
// token. Both temporary files are held in named objects, so they outlive the two reads.
void requireSameOutcome(const std::string& content) {
    const TempGraphFile file(content);
    const TempGraphFile cut(cutBeforeFirstBadToken(content));
    const Outcome fast = outcomeOf(readGraphFile, file.path());
    const Outcome stream = outcomeOf(referenceReadGraphFile, cut.path());
    INFO("file: " << content);
    REQUIRE(fast.error == stream.error);
    REQUIRE(fast.file.vertexCount == stream.file.vertexCount);
    REQUIRE(fast.file.declaredEdges == stream.file.declaredEdges);
    REQUIRE(fast.file.edges.size() == stream.file.edges.size());
    for (std::size_t k = 0; k < fast.file.edges.size(); ++k) {
        INFO("triple " << k);
        REQUIRE(fast.file.edges[k].v == stream.file.edges[k].v);
        REQUIRE(fast.file.edges[k].w == stream.file.edges[k].w);
        REQUIRE(sameBits(fast.file.edges[k].weight, stream.file.edges[k].weight));
    }
}

}  // namespace

// The stream reader is the oracle as libstdc++'s streams read: the program
// keeps their rules on every library, while libc++'s streams refuse a number
// that underflows ("1e-400"), which libstdc++'s read as 0. The second build's
// comparison with this one holds the reader there.
#if defined(__GLIBCXX__)
TEST_CASE("The buffer reader reads every file as the stream reader reads it up to its first bad token", "[slow]") {
    // Forms where readers tend to differ: signs and leading zeros, a missing digit before or after
    // the point, exponents without digits, hexadecimal, and two numbers run together. Others sit
    // at the limits of int, such as 2147483647 and 2147483648, or beyond those of double, such as
    // 1e400 and 1e-400. Most are fine as a weight but not as a vertex, so it matters at which
    // place of a triple they land.
    const std::vector<std::string> numbers{"0",
                                           "1",
                                           "2",
                                           "-1",
                                           "+2",
                                           "007",
                                           "-0",
                                           "1.5",
                                           ".5",
                                           "5.",
                                           "-.5",
                                           "+.25",
                                           "1e5",
                                           "1E-3",
                                           "2e+2",
                                           "1e",
                                           "1e+",
                                           "1e-",
                                           "-",
                                           "+",
                                           ".",
                                           "e5",
                                           ".e5",
                                           "0x10",
                                           "1.2.3",
                                           "1e5.5",
                                           "1e5e3",
                                           "99999999999",
                                           "2147483647",
                                           "-2147483648",
                                           "2147483648",
                                           "-2147483649",
                                           "1e400",
                                           "-1e400",
                                           "1e-400",
                                           "4.9e-324",
                                           "2.2250738585072011e-308",
                                           "0.1",
                                           "0.30000000000000004",
                                           "123456789012345678",
                                           "1.7976931348623157e308",
                                           "1.7976931348623159e308",
                                           "00000000000000000000000000001.5",
                                           "3.14159265358979323846264338327950288",
                                           "x",
                                           "abc",
                                           "1x",
                                           "2,",
                                           "#",
                                           "inf",
                                           "nan",
                                           "1.0",
                                           "7,5",
                                           "5x",
                                           "1.5.3",
                                           "0x1p3",
                                           "7-3",
                                           "95.35388801052521",
                                           "0.1000000000000000055511151231257827"};
    // The plain space is listed three times, so it is drawn in three of nine picks and the rarer
    // separators are spread among ordinary ones.
    const std::vector<std::string> spaces{" ", " ", " ", "\n", "\t", "\r\n", "  ", "\v", "\f"};
    std::mt19937 random(42);
    // Captures the generator by reference: a copy would repeat the same pick on every call.
    const auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    for (int n = 0; n < 3000; ++n) {
        std::string content;
        // Every tenth file starts with the UTF-8 byte order mark, which stands ahead of the first
        // number.
        if (n % 10 == 0) content += "\xEF\xBB\xBF";
        // Mostly a plausible head, so that the triples are reached.
        const int V = std::uniform_int_distribution<int>(0, 6)(random);
        // Three files of four begin with V as both the vertex count and the declared edge count.
        // In the fourth the header itself comes from the random tokens, so broken and missing
        // counts are met too.
        if (n % 4 != 0) content += std::to_string(V) + pick(spaces) + std::to_string(V) + pick(spaces);
        const int tokens = std::uniform_int_distribution<int>(0, 24)(random);
        for (int k = 0; k < tokens; ++k) {
            // Two tokens of three are whole numbers from 0 to V, which fit any place in a triple.
            // The upper end V is one past the last vertex, so indices just out of range turn up as
            // well.
            const bool small = std::uniform_int_distribution<int>(0, 2)(random) > 0;
            content += small ? std::to_string(std::uniform_int_distribution<int>(0, V)(random)) : pick(numbers);
            // Now and then two tokens run together.
            if (std::uniform_int_distribution<int>(0, 9)(random) > 0) content += pick(spaces);
        }
        requireSameOutcome(content);
    }
}

#endif

TEST_CASE("Long decimals are read to the nearest double, as strtod reads them", "[slow]") {
    std::mt19937_64 random(7);
    // Fixed cases ahead of the random ones. 9007199254740993 is 2^53 + 1 and lies exactly between
    // two doubles, so it tests the rounding of ties; the last one is around the smallest positive
    // double.
    std::vector<std::string> decimals{"95.35388801052521",  "0.30000000000000004", "9007199254740993",
                                      "1.0000000000000002", "123456789012345.67",  "4.9406564584124654e-324"};
    for (int n = 0; n < 3000; ++n) {
        // 16 and 17 significant digits, the point anywhere among them.
        const int digits = 16 + n % 2;
        // The first digit is never 0, as a leading zero would not count as a significant digit.
        std::string text = std::to_string(std::uniform_int_distribution<int>(1, 9)(random));
        for (int k = 1; k < digits; ++k) text += static_cast<char>('0' + random() % 10);
        // With 16 digits the position runs from 1 to 16: from just behind the first digit to
        // behind the last, which gives a number ending in its point.
        text.insert(1 + random() % static_cast<unsigned>(digits), ".");
        decimals.push_back(text);
    }
    for (const std::string& decimal : decimals) {
        INFO("weight " << decimal);
        // Two vertices and one edge from 0 to 1. Nothing follows the weight, so the number ends
        // with the file.
        const TempGraphFile file("2 1 0 1 " + decimal);
        const GraphFile read = readGraphFile(file.path());
        REQUIRE(read.edges.size() == 1);
        REQUIRE(sameBits(read.edges[0].weight, std::strtod(decimal.c_str(), nullptr)));
    }
}

TEST_CASE("A path that is no regular file reads as a file that cannot be opened") {
    // The random suffix keeps runs that share the temporary directory from meeting in one folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kantenwerk-odd-" + std::to_string(std::random_device()()));
    // Creates the parent too. The inner directory has the name of a text file, so a reader that
    // went by the ending would be misled.
    std::filesystem::create_directories(folder / "folder.txt");
    const std::string fifo = (folder / "fifo.txt").string();
    REQUIRE(mkfifo(fifo.c_str(), 0600) == 0);
    // Opening a FIFO without a writer would wait for one: the test hangs
    // unless the reader looks before it opens.
    for (const std::string& path : {(folder / "folder.txt").string(), fifo, std::string("/dev/null"),
                                    std::string("/dev/zero"), folder.string()}) {
        INFO("path " << path);
        // The check must answer without opening the path for good. /dev/zero is the hardest case
        // after the FIFO: it opens at once but never reaches an end.
        CHECK_FALSE(canOpenGraphFile(path));
        const GraphFile read = readGraphFile(path);
        CHECK(read.vertexCount == 0);
        CHECK(read.declaredEdges == 0);
        CHECK(read.edges.empty());
    }
    std::filesystem::remove_all(folder);
}

TEST_CASE("The buffer reader handles files the stream reader handles in special ways") {
    // Empty content, a byte order mark cut short and one with nothing behind it, then NUL bytes
    // after and inside a number. The length 4 is needed there, as the string would otherwise stop
    // at the NUL. The next two differ only in the final newline, and the last has a weight of -0,
    // whose sign only the bitwise comparison sees.
    for (const std::string& content :
         {std::string(""), std::string("\xEF\xBB"), std::string("\xEF\xBB\xBF"), std::string("3 1 0 1 2") + '\0',
          std::string("3\0 1", 4), std::string("2 1 0 1 4"), std::string("2 1 0 1 4\n"), std::string("1 1 0 0 -0")}) {
        requireSameOutcome(content);
    }
    // The folder is missing as well as the file; the result is an empty graph, not an exception.
    const std::string name = "no-such-folder/graph1.txt";
    CHECK(readGraphFile(name).vertexCount == 0);
    CHECK(readGraphFile(name).edges.empty());
}

TEST_CASE("Remembered parses give what a fresh read gives, also after the file changed") {
    // Big enough to be remembered: over a megabyte of triples.
    std::string big = "1000 150000\n";
    // The shortest line, "0 0 1.5" with its newline, has 8 characters, so 150000 lines give at
    // least 1200000 bytes, above the 1048576 checked next. The product i * 7 stays near a million
    // and fits an int.
    for (int i = 0; i < 150000; ++i) big += std::to_string(i % 1000) + " " + std::to_string((i * 7) % 1000) + " 1.5\n";
    REQUIRE(big.size() > (1u << 20));
    const TempGraphFile file(big);
    // A named object, not a temporary, so that it lives through all the reads below.
    const RememberedParses parses;

    const GraphFile first = readGraphFile(file.path());
    // The second read of unchanged bytes must match the first.
    const GraphFile again = readGraphFile(file.path());
    CHECK(again.edges.size() == 150000);
    CHECK(again.edges.size() == first.edges.size());
    CHECK(again.edges.back().w == first.edges.back().w);

    // Same size, other bytes: one weight changed, then the count broken.
    std::string changed = big;
    // The text ends in "1.5" and a newline, so the fourth character from the end is the 1, and the
    // last weight becomes 7.5. The size stays the same and cannot give the change away.
    changed[changed.size() - 4] = '7';
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the next read.
    std::ofstream(file.path(), std::ios::binary) << changed;
    CHECK(readGraphFile(file.path()).edges.back().weight == 7.5);
    // "-100" replaces the four characters of "1000", which again keeps the size.
    changed.replace(0, 4, "-100");
    std::ofstream(file.path(), std::ios::binary) << changed;
    // Read twice, because an error must come back on a repeated read just as on the first.
    for (int read = 0; read < 2; ++read) CHECK_THROWS_WITH(readGraphFile(file.path()), "Negative vertex count!");
    // Back to the first content: the weight must be 1.5 again, and neither the 7.5 nor the error
    // may linger.
    std::ofstream(file.path(), std::ios::binary) << big;
    CHECK(readGraphFile(file.path()).edges.back().weight == 1.5);
}
