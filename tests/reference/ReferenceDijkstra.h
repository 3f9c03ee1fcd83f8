// The former shortest-path search, kept verbatim as the oracle for the fast
// one: the keyed queue of PriorityQueue.h with change on every improvement,
// the tree edges in an ordered map, the cycle check every V relaxations.
// Time proportional to E * V with non-negative weights, unbounded with
// negative ones.
#pragma once

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "PriorityQueue.h"

// The constructor runs the whole search, and the queries afterwards only read what it left. A
// start outside the graph leaves every distance at the largest double, which stands for "not
// reached".
class ReferenceDijkstra {
public:
    ReferenceDijkstra(const EdgeWeightedDigraph& G, int s) : distToVect(G.getV(), std::numeric_limits<double>::max()) {
        if (s < 0 || s >= G.getV()) return;
        distToVect[s] = 0.0;
        pq.push(s, 0.0);
        while (!pq.empty() && !negativeCycle) {
            const int v = pq.top().value;
            pq.pop();
            relax(G, v);
        }
        // The check in relax runs only at every V-th improvement, so the tree left by the last few
        // is checked here.
        if (!negativeCycle) negativeCycle = treeHasCycle();
    }

    double distTo(int v) const { return distToVect[v]; }
    bool hasPathTo(int v) const { return distToVect[v] != std::numeric_limits<double>::max(); }
    bool hasNegativeCycle() const { return negativeCycle; }

    std::vector<DirectedEdge> pathTo(int v) const {
        std::vector<DirectedEdge> path;
        if (negativeCycle) return path;
        // Follows parent edges back until a vertex has none, so the start and unreached vertices
        // give an empty path. On a cyclic tree this loop would not end, hence the early return
        // above.
        for (auto entry = edgeTo.find(v); entry != edgeTo.end(); entry = edgeTo.find(entry->second.from())) {
            path.push_back(entry->second);
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

    long long relaxationCount() const { return successfulRelaxations; }

private:
    void relax(const EdgeWeightedDigraph& G, int v) {
        for (const DirectedEdge& e : G[v]) {
            const int w = e.to();
            // Strictly greater, so the first of two equally long paths keeps its edge: 1 + 4 does
            // not replace 2 + 3.
            if (distToVect[w] > distToVect[v] + e.weight()) {
                distToVect[w] = distToVect[v] + e.weight();
                edgeTo[w] = e;
                ++successfulRelaxations;
                // A vertex already popped can improve again when weights are negative, and is then
                // queued anew.
                if (pq.contains(w)) {
                    pq.change(w, distToVect[w]);
                } else {
                    pq.push(w, distToVect[w]);
                }
                if (++relaxations == G.getV()) {
                    relaxations = 0;
                    if (treeHasCycle()) {
                        negativeCycle = true;
                        return;
                    }
                }
            }
        }
    }

    // Walks from each entry towards its root. Meeting a vertex of the current walk means a cycle,
    // as with 1 from 2 and 2 from 1. Finished walks become done, so no vertex is walked twice.
    bool treeHasCycle() const {
        enum class State { unseen, onWalk, done };
        std::vector<State> state(distToVect.size(), State::unseen);
        for (const auto& entry : edgeTo) {
            std::vector<int> walk;
            for (int x = entry.first; state[x] != State::done;) {
                if (state[x] == State::onWalk) return true;
                state[x] = State::onWalk;
                walk.push_back(x);
                const auto parent = edgeTo.find(x);
                if (parent == edgeTo.end()) break;
                x = parent->second.from();
            }
            for (int x : walk) state[x] = State::done;
        }
        return false;
    }

    std::map<int, DirectedEdge> edgeTo;
    std::vector<double> distToVect;
    Utils::PriorityQueue<int> pq;
    int relaxations = 0;
    long long successfulRelaxations = 0;
    bool negativeCycle = false;
};
