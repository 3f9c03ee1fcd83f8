#include "GraphFile.h"

#include <fstream>
#include <optional>
#include <stdexcept>

#include "WholeNumber.h"

namespace {

// Editors on some systems start UTF-8 files with these three bytes.
void skipByteOrderMark(std::istream& in) {
    char bom[3] = {};
    in.read(bom, 3);
    if (in.gcount() == 3 && bom[0] == '\xEF' && bom[1] == '\xBB' && bom[2] == '\xBF') return;
    in.clear();
    in.seekg(0);
}

int vertexCountOf(const std::string& token) {
    if (!isWholeNumber(token)) throw std::runtime_error("Vertex count is not a whole number!");
    const std::optional<int> count = wholeNumberAsInt(token);
    // Outside int range only the sign matters.
    const bool negative = count ? *count < 0 : token.front() == '-';
    if (negative) throw std::runtime_error("Negative vertex count!");
    if (!count || *count > maxVertexCount) throw std::runtime_error("Too many vertices!");
    return *count;
}

int declaredEdgesOf(const std::string& token) {
    if (!isWholeNumber(token)) throw std::runtime_error("Edge count is not a whole number!");
    const std::optional<int> count = wholeNumberAsInt(token);
    if (!count) throw std::runtime_error("Missing edges!");
    return *count;
}

}  // namespace

GraphFile readGraphFile(const std::string& filename) {
    GraphFile file;
    std::ifstream in(filename);
    if (!in) return file;
    skipByteOrderMark(in);

    std::string token;
    if (!(in >> token)) return file;
    file.vertexCount = vertexCountOf(token);
    if (!(in >> token)) return file;
    file.declaredEdges = declaredEdgesOf(token);

    FileEdge edge{};
    while (in >> edge.v >> edge.w >> edge.weight) file.edges.push_back(edge);
    return file;
}

void checkEdgeCount(int added, int declared) {
    if (added != declared) throw std::runtime_error("Missing edges!");
}
