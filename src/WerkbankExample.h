// A fresh example graph for the Werkbank, the same for a seed on every
// platform.
#pragma once

#include <cstdint>

#include "WerkbankGraph.h"

// A connected simple graph on V vertices with E edges: a random tree first,
// then further pairs drawn until there are E, the weights between low and
// high (all different unless `equalWeights`), the edges in random order.
// The caller guarantees V - 1 <= E <= V (V - 1) / 2 and, without
// `equalWeights`, at least E integers in [low, high].
WerkbankGraph exampleGraph(std::uint32_t seed, int V, int E, int low, int high, bool equalWeights);
