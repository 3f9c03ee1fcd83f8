// Edges compared by their stored ends and weight, since the edge classes'
// own == looks at the weight alone.
#pragma once

#include <catch2/catch.hpp>
#include <string>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"

struct Ends {
    int first;  // either() of an Edge, from() of a DirectedEdge
    int second;
    double weight;
    bool operator==(const Ends& rhs) const {
        return first == rhs.first && second == rhs.second && weight == rhs.weight;
    }
};

inline std::vector<Ends> ends(const std::vector<Edge>& edges) {
    std::vector<Ends> result;
    for (const Edge& e : edges) result.push_back({e.either(), e.other(e.either()), e.weight()});
    return result;
}

inline std::vector<Ends> ends(const std::vector<DirectedEdge>& edges) {
    std::vector<Ends> result;
    for (const DirectedEdge& e : edges) result.push_back({e.from(), e.to(), e.weight()});
    return result;
}

namespace Catch {
template <>
struct StringMaker<Ends> {
    static std::string convert(const Ends& e) {
        return "(" + std::to_string(e.first) + ", " + std::to_string(e.second) + ", " + std::to_string(e.weight) + ")";
    }
};
}  // namespace Catch
