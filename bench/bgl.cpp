// The peer for the benchmark: the same algorithms on the same graph file with
// the Boost Graph Library. Prints the seconds it took to read the file and
// build the graph, the seconds the algorithm took, and a small checksum of
// the result, so that no work can be left out.
//
//   bgl FILE read | read-directed | dfs S | bfs S | prim S | kruskal | dijkstra S T

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/depth_first_search.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/graph/kruskal_min_spanning_tree.hpp>
#include <boost/graph/prim_minimum_spanning_tree.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Weight = boost::property<boost::edge_weight_t, double>;
using Undirected = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property, Weight>;
using Directed = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property, Weight>;
using Vertex = std::size_t;

struct FileGraph {
    std::size_t V = 0;
    std::vector<std::pair<Vertex, Vertex>> ends;
    std::vector<double> weights;
};

// Whole numbers for the counts and ends, decimal numbers for the weights.
FileGraph readFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const char* at = text.data();
    const char* end = at + text.size();
    const auto skip = [&] {
        while (at != end && (*at == ' ' || *at == '\n' || *at == '\t' || *at == '\r')) ++at;
    };
    const auto whole = [&] {
        skip();
        long value = 0;
        at = std::from_chars(at, end, value).ptr;
        return value;
    };
    FileGraph file;
    file.V = static_cast<std::size_t>(whole());
    const long E = whole();
    file.ends.reserve(static_cast<std::size_t>(E));
    file.weights.reserve(static_cast<std::size_t>(E));
    for (long i = 0; i < E; ++i) {
        const auto v = static_cast<Vertex>(whole());
        const auto w = static_cast<Vertex>(whole());
        skip();
        double weight = 0;
        at = std::from_chars(at, end, weight).ptr;
        file.ends.emplace_back(v, w);
        file.weights.push_back(weight);
    }
    return file;
}

struct DiscoverOrder : boost::default_dfs_visitor {
    std::vector<Vertex>* order;
    void discover_vertex(Vertex v, const Undirected&) const { order->push_back(v); }
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bgl FILE read|read-directed|dfs S|bfs S|prim S|kruskal|dijkstra S T\n");
        return 2;
    }
    const std::string command = argv[2];
    const auto vertexArg = [&](int i) { return static_cast<Vertex>(i < argc ? std::atol(argv[i]) : 0); };
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    Clock::time_point built = begin;
    Clock::time_point done = begin;  // set before the graph is destroyed
    const FileGraph file = readFile(argv[1]);
    double checksum = 0;
    if (command == "read-directed" || command == "dijkstra") {
        const Directed D(file.ends.begin(), file.ends.end(), file.weights.begin(), file.V);
        built = Clock::now();
        checksum = static_cast<double>(boost::num_edges(D));
        if (command == "dijkstra") {
            const Vertex s = vertexArg(3);
            const Vertex t = vertexArg(4);
            std::vector<Vertex> pred(file.V);
            std::vector<double> dist(file.V);
            boost::dijkstra_shortest_paths(D, s, boost::predecessor_map(pred.data()).distance_map(dist.data()));
            std::vector<Vertex> path;
            for (Vertex v = t; v != s && pred[v] != v; v = pred[v]) path.push_back(v);
            checksum = dist[t] + static_cast<double>(path.size());
        }
        done = Clock::now();
    } else if (command == "prim") {
        // BGL's Prim re-keys a vertex that is no longer queued when it meets
        // a loop edge there (and crashes), so it gets the graph without loop
        // edges, built in place of the whole one; no loop edge is in a tree.
        FileGraph noLoops;
        noLoops.V = file.V;
        for (std::size_t i = 0; i < file.ends.size(); ++i) {
            if (file.ends[i].first == file.ends[i].second) continue;
            noLoops.ends.push_back(file.ends[i]);
            noLoops.weights.push_back(file.weights[i]);
        }
        const Undirected G(noLoops.ends.begin(), noLoops.ends.end(), noLoops.weights.begin(), noLoops.V);
        built = Clock::now();
        std::vector<Vertex> pred(file.V);
        boost::prim_minimum_spanning_tree(G, pred.data(), boost::root_vertex(vertexArg(3)));
        checksum = static_cast<double>(pred[file.V - 1]);
        done = Clock::now();
    } else {
        const Undirected G(file.ends.begin(), file.ends.end(), file.weights.begin(), file.V);
        built = Clock::now();
        checksum = static_cast<double>(boost::num_edges(G));
        if (command == "dfs") {
            std::vector<Vertex> order;
            std::vector<boost::default_color_type> color(file.V, boost::white_color);
            DiscoverOrder visitor;
            visitor.order = &order;
            boost::depth_first_visit(G, vertexArg(3), visitor,
                                     boost::make_iterator_property_map(color.begin(), boost::get(boost::vertex_index, G)));
            checksum = static_cast<double>(order.size() + order.back());
        } else if (command == "bfs") {
            std::vector<Vertex> pred(file.V);
            boost::breadth_first_search(
                G, vertexArg(3),
                boost::visitor(boost::make_bfs_visitor(boost::record_predecessors(pred.data(), boost::on_tree_edge()))));
            checksum = static_cast<double>(pred[file.V - 1]);
        } else if (command == "kruskal") {
            std::vector<boost::graph_traits<Undirected>::edge_descriptor> tree;
            boost::kruskal_minimum_spanning_tree(G, std::back_inserter(tree));
            double total = 0;
            for (const auto& e : tree) total += boost::get(boost::edge_weight, G, e);
            checksum = total;
        } else if (command != "read") {
            std::fprintf(stderr, "bgl: unknown command %s\n", command.c_str());
            return 2;
        }
        done = Clock::now();
    }
    std::printf("%.6f %.6f %.17g\n", std::chrono::duration<double>(built - begin).count(),
                std::chrono::duration<double>(done - built).count(), checksum);
    return 0;
}
