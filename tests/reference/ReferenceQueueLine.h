// The former queue lines of the trace, kept as the oracle for the ones made
// without a copy of the queue: they pop a whole copy and show its first 12
// entries, so they show the queue's own order among equal keys.
#pragma once

#include <string>
#include <vector>

#include "EdgeWeightedGraph.h"
#include "StepTexts.h"
#include "TieOrderQueue.h"

inline std::string referenceContainerLine(const std::vector<std::string>& entries, std::size_t total) {
    std::string line = "Warteschlange:";
    if (total == 0) return line + " leer";
    for (std::size_t k = 0; k < entries.size(); ++k) line += (k == 0 ? " " : ", ") + entries[k];
    if (total > entries.size()) line += " ... und " + std::to_string(total - entries.size()) + " weitere";
    return line;
}

inline std::string referenceQueueLine(EdgePriorityQueue pq) {
    const std::size_t total = pq.size();
    std::vector<std::string> entries;
    for (; !pq.empty() && entries.size() < 12; pq.pop()) {
        const Edge& e = pq.top();
        entries.push_back(std::to_string(e.either()) + "-" + std::to_string(e.other(e.either())) + " [" +
                          exactNumber(e.weight()) + "]");
    }
    return referenceContainerLine(entries, total);
}

inline std::string referenceQueueLine(TieOrderQueue pq) {
    const std::size_t total = pq.size();
    std::vector<std::string> entries;
    for (; !pq.empty() && entries.size() < 12; pq.pop()) {
        const double key = pq.layoutKeys()[0];
        entries.push_back(std::to_string(pq.topValue()) + " (" +
                          (key == std::numeric_limits<double>::max() ? "∞" : exactNumber(key)) + ")");
    }
    return referenceContainerLine(entries, total);
}
