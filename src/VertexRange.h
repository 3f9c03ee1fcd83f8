// The one test of whether a number names a vertex of a graph with
// `vertexCount` vertices, numbered 0 to vertexCount - 1.
#pragma once

inline bool isVertexIn(int v, int vertexCount) { return 0 <= v && v < vertexCount; }
