// The former print_mst, kept as the oracle for the linear one: tree edges
// grouped by their first end through an ordered map.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EdgeWeightedGraph.h"

inline std::string referencePrintMst(const std::vector<Edge>& edges) {
    std::ostringstream out;
    std::vector<int> firstEnds;
    std::map<int, std::vector<Edge>> groups;
    for (const Edge& e : edges) {
        std::vector<Edge>& group = groups[e.either()];
        if (group.empty()) firstEnds.push_back(e.either());
        group.push_back(e);
    }
    out << '\n';
    for (const int firstEnd : firstEnds) {
        out << firstEnd;
        for (const Edge& f : groups[firstEnd]) out << " -> " << f.other(f.either()) << " [" << f.weight() << "] ";
        out << '\n';
    }
    return out.str();
}
