// The stream reader of graph files, kept as the oracle for the buffer
// reader: the counts as whitespace-separated tokens, the triples through
// operator>> exactly as the standard library reads an int and a double.
#pragma once

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "GraphFile.h"
#include "WholeNumber.h"

inline GraphFile referenceReadGraphFile(const std::string& filename) {
    GraphFile file;
    std::ifstream in(filename);
    if (!in) return file;
    char bom[3] = {};
    in.read(bom, 3);
    if (!(in.gcount() == 3 && bom[0] == '\xEF' && bom[1] == '\xBB' && bom[2] == '\xBF')) {
        in.clear();
        in.seekg(0);
    }

    std::string token;
    if (!(in >> token)) return file;
    if (!isWholeNumber(token)) throw std::runtime_error("Vertex count is not a whole number!");
    const std::optional<int> vertexCount = wholeNumberAsInt(token);
    if (vertexCount ? *vertexCount < 0 : token.front() == '-') throw std::runtime_error("Negative vertex count!");
    if (!vertexCount || *vertexCount > maxVertexCount) throw std::runtime_error("Too many vertices!");
    file.vertexCount = *vertexCount;

    if (!(in >> token)) return file;
    if (!isWholeNumber(token)) throw std::runtime_error("Edge count is not a whole number!");
    const std::optional<int> declaredEdges = wholeNumberAsInt(token);
    if (!declaredEdges) throw std::runtime_error("Missing edges!");
    file.declaredEdges = *declaredEdges;

    FileEdge edge{};
    while (in >> edge.v >> edge.w >> edge.weight) file.edges.push_back(edge);
    return file;
}
