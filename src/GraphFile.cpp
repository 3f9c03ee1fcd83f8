#include "GraphFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "DoubleChars.h"
#include "WholeNumber.h"

namespace {

// The file is parsed from one buffer. Every step takes what the standard
// stream's operator>> would take from the same position (for a string, an
// int, a double in the "C" locale), and fails where it would fail.
class Scanner {
public:
    explicit Scanner(std::string_view text) : at(text.data()), end(text.data() + text.size()) {}

    // Editors on some systems start UTF-8 files with these three bytes.
    void skipByteOrderMark() {
        if (end - at >= 3 && at[0] == '\xEF' && at[1] == '\xBB' && at[2] == '\xBF') at += 3;
    }

    // The next white-space delimited token; nothing at the end of the text.
    std::optional<std::string_view> token() {
        skipSpace();
        if (at == end) return std::nullopt;
        const char* first = at;
        while (at != end && !isSpace(*at)) ++at;
        return std::string_view(first, static_cast<std::size_t>(at - first));
    }

    // A sign and the digits that follow it, in int range.
    bool readInt(int& value) {
        skipSpace();
        const bool negative = at != end && *at == '-';
        if (at != end && (*at == '+' || *at == '-')) ++at;
        const char* digits = at;
        // Capped just past both ends of the int range, where it only has to stay.
        constexpr long long cap = static_cast<long long>(std::numeric_limits<int>::max()) + 2;
        long long magnitude = 0;
        for (; at != end && isDigit(*at); ++at) magnitude = std::min(magnitude * 10 + (*at - '0'), cap);
        if (at == digits) return false;
        const long long number = negative ? -magnitude : magnitude;
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
        value = static_cast<int>(number);
        return true;
    }

    // The characters the stream collects for a double: a sign, digits with
    // at most one decimal point, then, once a digit was seen, an exponent
    // mark with an optional sign and more digits. They must form a whole
    // number as strtod reads it, and a finite one.
    bool readDouble(double& value) {
        skipSpace();
        const char* first = at;
        if (at != end && (*at == '+' || *at == '-')) ++at;
        bool digit = false;
        bool point = false;
        bool exponent = false;
        while (at != end) {
            if (isDigit(*at)) {
                digit = true;
            } else if (*at == '.' && !point && !exponent) {
                point = true;
            } else if ((*at == 'e' || *at == 'E') && !exponent && digit) {
                exponent = true;
                if (at + 1 != end && (at[1] == '+' || at[1] == '-')) ++at;
            } else {
                break;
            }
            ++at;
        }
        const char* number = first != end && *first == '+' ? first + 1 : first;
        const auto result = DoubleChars::parse(number, at, value);
        if (result.ec == std::errc() && result.ptr == at) return true;
        // Rare forms (out of range, or not a number at all): ask strtod, as
        // the stream does, whose verdict from_chars may not share.
        const std::string collected(first, at);
        char* stop = nullptr;
        value = std::strtod(collected.c_str(), &stop);
        if (stop == collected.c_str() || *stop != '\0') return false;
        return value != HUGE_VAL && value != -HUGE_VAL;
    }

    // Whether the number just read was a whole token: the stream's reading
    // may stop inside one ("1.5" read as an int stops at the point).
    bool atTokenEnd() const { return at == end || isSpace(*at); }

private:
    static bool isSpace(char c) { return c == ' ' || ('\t' <= c && c <= '\r'); }
    static bool isDigit(char c) { return '0' <= c && c <= '9'; }
    void skipSpace() {
        while (at != end && isSpace(*at)) ++at;
    }

    const char* at;
    const char* end;
};

std::string contentsOf(const std::string& filename) {
    std::string text;
    if (!canOpenGraphFile(filename)) return text;
    std::ifstream in(filename, std::ios::binary);
    if (!in) return text;
    // One read for a file of known size; anything else is read in chunks.
    if (in.seekg(0, std::ios::end)) {
        const std::streamoff size = in.tellg();
        in.seekg(0);
        if (size > 0 && in) {
            text.resize(static_cast<std::size_t>(size));
            in.read(&text[0], size);
            text.resize(static_cast<std::size_t>(in.gcount()));
            if (in.gcount() < size) return text;
        }
    }
    in.clear();
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, static_cast<std::size_t>(in.gcount()));
    return text;
}

int vertexCountOf(std::string_view token) {
    if (!isWholeNumber(token)) throw std::runtime_error("Vertex count is not a whole number!");
    const std::optional<int> count = wholeNumberAsInt(token);
    // Outside int range only the sign matters.
    const bool negative = count ? *count < 0 : token.front() == '-';
    if (negative) throw std::runtime_error("Negative vertex count!");
    if (!count || *count > maxVertexCount) throw std::runtime_error("Too many vertices!");
    return *count;
}

int declaredEdgesOf(std::string_view token) {
    if (!isWholeNumber(token)) throw std::runtime_error("Edge count is not a whole number!");
    const std::optional<int> count = wholeNumberAsInt(token);
    if (!count) throw std::runtime_error("Missing edges!");
    return *count;
}

GraphFile parse(const std::string& text) {
    GraphFile file;
    Scanner scanner(text);
    scanner.skipByteOrderMark();

    const std::optional<std::string_view> vertexCount = scanner.token();
    if (!vertexCount) return file;
    file.vertexCount = vertexCountOf(*vertexCount);
    const std::optional<std::string_view> declaredEdges = scanner.token();
    if (!declaredEdges) return file;
    file.declaredEdges = declaredEdgesOf(*declaredEdges);

    // A guess for the vector only; the triples decide.
    if (file.declaredEdges > 0) file.edges.reserve(std::min<std::size_t>(file.declaredEdges, text.size() / 6 + 1));
    FileEdge edge{};
    // Each number of a triple is one whole token: a token the number reading
    // stops inside ("1.5" for a vertex, "7,5" for a weight) ends the reading,
    // as a token that is no number at all does.
    const auto whole = [&scanner](bool read) { return read && scanner.atTokenEnd(); };
    while (whole(scanner.readInt(edge.v)) && whole(scanner.readInt(edge.w)) && whole(scanner.readDouble(edge.weight))) {
        file.edges.push_back(edge);
    }
    return file;
}

// Parses of big texts kept while a RememberedParses lives; none otherwise.
struct Remembered {
    std::string filename;
    std::string text;
    GraphFile file;
    std::string error;  // what the parse threw; empty when it read
};
std::optional<std::vector<Remembered>>& rememberedParses() {
    static std::optional<std::vector<Remembered>> parses;
    return parses;
}

// Smaller files parse faster than they compare; a few names cover the
// self-check's three files.
constexpr std::size_t rememberedMinimumSize = 1 << 20;
constexpr std::size_t rememberedNames = 3;

}  // namespace

bool canOpenGraphFile(const std::string& filename) {
    // Only a regular file: a folder reports a size it cannot be read with,
    // and opening a FIFO would wait for a writer.
    std::error_code error;
    return std::filesystem::is_regular_file(filename, error) && std::ifstream(filename).is_open();
}

GraphFile readGraphFile(const std::string& filename) {
    std::string text = contentsOf(filename);
    std::optional<std::vector<Remembered>>& remembered = rememberedParses();
    if (!remembered || text.size() < rememberedMinimumSize) return parse(text);

    for (const Remembered& entry : *remembered) {
        if (entry.filename != filename || entry.text != text) continue;
        if (!entry.error.empty()) throw std::runtime_error(entry.error);
        return entry.file;
    }
    Remembered entry{filename, std::move(text), GraphFile{}, ""};
    try {
        entry.file = parse(entry.text);
    } catch (const std::runtime_error& e) {
        entry.error = e.what();
    }
    remembered->erase(std::remove_if(remembered->begin(), remembered->end(),
                                     [&](const Remembered& old) { return old.filename == filename; }),
                      remembered->end());
    if (remembered->size() == rememberedNames) remembered->erase(remembered->begin());
    remembered->push_back(std::move(entry));
    const Remembered& stored = remembered->back();
    if (!stored.error.empty()) throw std::runtime_error(stored.error);
    return stored.file;
}

GraphFile readGraphText(const std::string& text) { return parse(text); }

RememberedParses::RememberedParses() {
    if (!rememberedParses()) {
        rememberedParses().emplace();
        owner = true;
    }
}

RememberedParses::~RememberedParses() {
    if (owner) rememberedParses().reset();
}

void checkEdgeCount(int added, int declared) {
    if (added != declared) throw std::runtime_error("Missing edges!");
}
