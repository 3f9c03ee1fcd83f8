// The graph file reader that both graph classes share: a stream of white
// space separated tokens, "V E" followed by "v w weight" triples.
#pragma once

#include <string>
#include <vector>

// One "v w weight" triple of a graph file.
struct FileEdge {
    int v;
    int w;
    double weight;
};

// What a graph file holds. A file that cannot be opened, or that holds no
// token at all, reads as 0 vertices and 0 declared edges.
struct GraphFile {
    int vertexCount = 0;
    int declaredEdges = 0;
    std::vector<FileEdge> edges;  // complete triples up to the first bad token
};

// Vertex counts above this are refused so that a typo cannot exhaust memory.
constexpr int maxVertexCount = 10000000;

// Whether `filename` names a regular file that can be opened for reading.
// Anything else (a missing file, a folder, a FIFO, a device) reads as a file
// that cannot be opened; it is never opened, so nothing waits for a writer.
bool canOpenGraphFile(const std::string& filename);

// Reads `filename`, skipping a UTF-8 byte order mark at its start. The two
// counts must be whole numbers (WholeNumber.h); then the triples are read up
// to the first token that is not a number of the expected kind, each number
// one whole token: v and w whole numbers in int range, the weight a token
// that the stream's number reading takes entirely (7, 7.0, .5, -4, 1e3). An
// incomplete last triple is dropped. Throws
// std::runtime_error with, in the order checked:
//   "Vertex count is not a whole number!"
//   "Negative vertex count!", "Too many vertices!" (above maxVertexCount)
//   "Edge count is not a whole number!"
//   "Missing edges!" for an edge count outside int range, which no file
//   can match.
// A file that ends after its vertex count holds isolated vertices.
GraphFile readGraphFile(const std::string& filename);

// The same reading of a file's bytes already in memory (the page that runs
// the reader in the browser has no files).
GraphFile readGraphText(const std::string& text);

// While one of these lives, readGraphFile keeps the parse of the last big
// text it read under each of a few names, and uses it again while the file
// holds exactly the same bytes: the self-check reads each of its files 22
// times. What a read returns or throws is the same either way.
class RememberedParses {
public:
    RememberedParses();
    ~RememberedParses();
    RememberedParses(const RememberedParses&) = delete;
    RememberedParses& operator=(const RememberedParses&) = delete;

private:
    bool owner = false;  // the outermost one forgets them again
};

// Throws std::runtime_error("Missing edges!") unless the counts agree.
void checkEdgeCount(int added, int declared);
