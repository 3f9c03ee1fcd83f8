#include "GraphFile.h"

#include <fstream>
#include <stdexcept>

GraphFile readGraphFile(const std::string& filename) {
    GraphFile file;
    std::ifstream in(filename);
    int vertexCount = 0;
    if (!(in >> vertexCount)) return file;
    if (vertexCount < 0) throw std::runtime_error("Negative vertex count!");
    if (vertexCount > maxVertexCount) throw std::runtime_error("Too many vertices!");
    file.vertexCount = vertexCount;

    int declaredEdges = 0;
    if (!(in >> declaredEdges)) return file;
    file.declaredEdges = declaredEdges;

    FileEdge edge{};
    while (in >> edge.v >> edge.w >> edge.weight) file.edges.push_back(edge);
    return file;
}

void checkEdgeCount(int added, int declared) {
    if (added != declared) throw std::runtime_error("Missing edges!");
}
