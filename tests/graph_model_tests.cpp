/*
 * Pins down how the undirected and the directed graph class read files, store edges, list them and
 * remove them. Where a file is needed, a test writes its text through TempGraphFile and hands the
 * path to the constructors; other tests build graphs in memory. Results are mostly compared
 * through ends(), which shows both end vertices and the weight, because the edges' own equality
 * looks at the weight alone. Each test builds its own graphs, so none depends on another having
 * run.
 */
#include <catch2/catch.hpp>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EdgeEnds.h"
#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphFile.h"
#include "TempGraphFile.h"

namespace {

// Runs the action and gives back the message of the std::runtime_error it threw. Other exception
// types, such as the std::invalid_argument of Edge::other, are not caught here and would end the
// test case as an unexpected exception.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

}  // namespace

// Every row goes through both constructors separately, so a class that read files by rules of its
// own would show up here. V and E are compared only for rows that read; in the error rows they are
// mere fillers.
TEST_CASE("Both graphs read a graph file alike or fail with the same error") {
    struct Row {
        const char* content;
        int V;
        int E;
        const char* error;  // empty when the file reads
    };
    // The byte order mark is a literal of its own because a hex escape swallows every hex digit
    // after it, so the 3 would join \xBF. A complete triple beyond the declared count is refused
    // with the same message as a missing one: "2 1 0 1 4 1 0 6" fails, while the two leftover
    // numbers in "3 1 0 1 2.5 1 2" do no harm. The row "3 2 0 1.5 2 1 2" would pass as 0 1 .5 and
    // 2 1 2 if a vertex number could end inside its token.
    const Row rows[] = {
        // Counts and triples as written.
        {"", 0, 0, ""},
        {" \n\t \n", 0, 0, ""},
        {"5", 5, 0, ""},
        {"+3 +0", 3, 0, ""},
        {"007 0", 7, 0, ""},
        {"-0 0", 0, 0, ""},
        {"3\n2\n0 1 7\n2 1 5\n", 3, 2, ""},
        {"\xEF\xBB\xBF"
         "3\n2\n0 1 7\n2 1 5\n",
         3, 2, ""},
        {"\xEF\xBB\xBF", 0, 0, ""},
        {"3\t2 0 1 7 2\n1\n5", 3, 2, ""},
        {"3 1 0 1 2.5 1 2", 3, 1, ""},
        {"2 1 1 1 3", 2, 1, ""},
        {"2 1 0 1 -4", 2, 1, ""},
        // The vertex count.
        {"x 2 0 1 4", 0, 0, "Vertex count is not a whole number!"},
        {"abc", 0, 0, "Vertex count is not a whole number!"},
        {"# Beispielgraph\n3\n1\n0 1 1\n", 0, 0, "Vertex count is not a whole number!"},
        {"Knoten: 4\n1\n0 1 1\n", 0, 0, "Vertex count is not a whole number!"},
        {"4,\n2,\n0,1,1\n", 0, 0, "Vertex count is not a whole number!"},
        {"7.0 0", 0, 0, "Vertex count is not a whole number!"},
        {"7x 0", 0, 0, "Vertex count is not a whole number!"},
        {"\xEF\xBB 3 0", 0, 0, "Vertex count is not a whole number!"},
        {"+ 0", 0, 0, "Vertex count is not a whole number!"},
        {"- 0", 0, 0, "Vertex count is not a whole number!"},
        {"-1 0", 0, 0, "Negative vertex count!"},
        {"-99999999999999999999 0", 0, 0, "Negative vertex count!"},
        {"10000001 0", 0, 0, "Too many vertices!"},
        {"99999999999 0", 0, 0, "Too many vertices!"},
        {"+00000000000000000000099999999999999", 0, 0, "Too many vertices!"},
        // The edge count.
        {"5 x", 0, 0, "Edge count is not a whole number!"},
        {"4\n2,\n0 1 1\n1 2 1\n", 0, 0, "Edge count is not a whole number!"},
        {"3 2x 0 1 1 1 2 1", 0, 0, "Edge count is not a whole number!"},
        {"3 2.0 0 1 1 1 2 1", 0, 0, "Edge count is not a whole number!"},
        {"3 -", 0, 0, "Edge count is not a whole number!"},
        {"3 +", 0, 0, "Edge count is not a whole number!"},
        {"1 99999999999 0 0 1", 0, 0, "Missing edges!"},
        {"1 -2147483649", 0, 0, "Missing edges!"},
        {"1 99999999999 0 5 1", 0, 0, "Missing edges!"},  // before any triple is looked at
        // The triples.
        {"2 1 0 1 4 1 0 6", 0, 0, "Missing edges!"},
        {"2 2 0 1 4", 0, 0, "Missing edges!"},
        {"3 2 0 1 x 1 2 4", 0, 0, "Missing edges!"},
        {"4 1 0,1,1", 0, 0, "Missing edges!"},
        {"2 1 0 1 1e999", 0, 0, "Missing edges!"},
        {"2 -1", 0, 0, "Missing edges!"},
        {"2 1 0 2 4", 0, 0, "Vertex is out of bounds!"},
        {"2 1 -1 0 4", 0, 0, "Vertex is out of bounds!"},
        {"0 1 0 0 1", 0, 0, "Vertex is out of bounds!"},
        // Each number of a triple is one whole token; reading ends at the
        // first token the number reading stops inside.
        {"2 5 0 1 7 0 1 7.0 1 0 .5 0 0 -4 1 1 1e3", 2, 5, ""},
        {"2 1 0 1 7 1 0 7,5", 2, 1, ""},  // the bad token comes after the declared edge
        {"3 2 0 1.5 2 1 2", 0, 0, "Missing edges!"},
        {"3 2 0 1.0 7 2 1 5", 0, 0, "Missing edges!"},
        {"2 1 +0 1 7,5", 0, 0, "Missing edges!"},
        {"2 1 0 1 5x", 0, 0, "Missing edges!"},
        {"2 1 0 1 1.5.3", 0, 0, "Missing edges!"},
        {"2 1 0 1 0x1p3", 0, 0, "Missing edges!"},
        {"2 1 0 1 7-3", 0, 0, "Missing edges!"},
        {"2 1 0 1x 7", 0, 0, "Missing edges!"},
    };
    for (const Row& row : rows) {
        // All rows share the same checks, so without this a failure would not tell which file text
        // caused it.
        INFO("file: " << row.content);
        TempGraphFile file(row.content);
        if (std::string(row.error).empty()) {
            const EdgeWeightedGraph graph(file.path());
            const EdgeWeightedDigraph digraph(file.path());
            CHECK(graph.getV() == row.V);
            CHECK(graph.getE() == row.E);
            CHECK(digraph.getV() == row.V);
            CHECK(digraph.getE() == row.E);
            // There is one list per vertex even when no edge touches it: the file "5" must give
            // five empty lists.
            CHECK(graph.getAdj().size() == static_cast<std::size_t>(row.V));
        } else {
            // The graph is built only for its exception and dropped at once. A constructor that
            // wrongly accepts the file fails the check too, since there is then no message to
            // match the row's.
            CHECK(errorOf([&] { EdgeWeightedGraph graph(file.path()); }) == row.error);
            CHECK(errorOf([&] { EdgeWeightedDigraph digraph(file.path()); }) == row.error);
        }
    }
}

TEST_CASE("A file that cannot be opened gives the empty graph") {
    // An unreadable path is not an error to the constructors, unlike malformed text: nothing is
    // thrown, and the result cannot be told from that of an empty file.
    for (const std::string name : {"", "no-such-folder/graph1.txt"}) {
        const EdgeWeightedGraph graph(name);
        const EdgeWeightedDigraph digraph(name);
        CHECK(graph.getV() == 0);
        CHECK(graph.getE() == 0);
        CHECK(graph.getAdj().empty());
        CHECK(graph.edges().empty());
        CHECK(digraph.getV() == 0);
        CHECK(digraph.getAdj().empty());
        CHECK(digraph.edges().empty());
    }
}

TEST_CASE("The largest allowed vertex count is read") {
    // This is the accepting side of the limit whose refusing side is the row with 10000001. Only
    // the file reader is called, so no graph with ten million adjacency lists is built.
    TempGraphFile file("10000000 0");
    CHECK(readGraphFile(file.path()).vertexCount == maxVertexCount);
}

TEST_CASE("Edge endpoints and the weight-only comparisons") {
    const Edge e(2, 5, 1.5);
    CHECK(e.other(5) == 2);
    CHECK(e.other(2) == 5);
    // A vertex that is neither end is refused rather than answered with one of the ends. Message
    // and type take two checks, as each macro tests only one of them.
    CHECK_THROWS_WITH(e.other(3), "Illegal endpoint");
    CHECK_THROWS_AS(e.other(3), std::invalid_argument);
    // At a loop the other end is the vertex itself, so code walking along edges needs no special
    // case for it.
    CHECK(Edge(4, 4, 1).other(4) == 4);

    // Equality ignores the ends: 0-1 and 3-4 are equal because both weigh 7. Comparing edges with
    // == therefore never proves that the right edge was returned.
    CHECK(Edge(0, 1, 7) == Edge(3, 4, 7));
    CHECK_FALSE(Edge(0, 1, 7) == Edge(0, 1, 8));
    CHECK(Edge(0, 1, 5) < Edge(2, 3, 6));
    CHECK_FALSE(Edge(0, 1, 5) > Edge(2, 3, 6));
    CHECK(Edge(2, 3, 6) > Edge(0, 1, 5));
    // With equal weights neither edge comes before the other. Sorting and heaps need such a strict
    // order; a comparison that was true both ways would break them.
    CHECK_FALSE(Edge(0, 1, 5) < Edge(2, 3, 5));
    CHECK_FALSE(Edge(0, 1, 5) > Edge(2, 3, 5));

    CHECK(DirectedEdge(0, 3, 5) == DirectedEdge(4, 1, 5));
    CHECK_FALSE(DirectedEdge(0, 3, 5) == DirectedEdge(0, 3, 6));
    // A default edge looks just like a loop at vertex 0 with weight 0, so nothing in it marks it
    // as absent.
    const DirectedEdge none;
    CHECK(none.from() == 0);
    CHECK(none.to() == 0);
    CHECK(none.weight() == 0.0);
}

TEST_CASE("Adjacency lists keep insertion order and the stored orientation") {
    // Three vertices with the edges 0-1 of weight 7 and 2-1 of weight 5. The second has its larger
    // end first, so a class that sorted the ends would be noticed.
    TempGraphFile file("3 2 0 1 7 2 1 5");

    SECTION("undirected: each edge in the lists of both ends") {
        const EdgeWeightedGraph graph(file.path());
        CHECK(ends(graph.getAdj(0)) == std::vector<Ends>{{0, 1, 7}});
        CHECK(ends(graph.getAdj(1)) == std::vector<Ends>{{0, 1, 7}, {2, 1, 5}});
        CHECK(ends(graph.getAdj(2)) == std::vector<Ends>{{2, 1, 5}});
        CHECK(ends(graph[1]) == ends(graph.getAdj(1)));
        // 2-1 is taken from the list of 1, its smaller end, but keeps 2 first.
        CHECK(ends(graph.edges()) == std::vector<Ends>{{0, 1, 7}, {2, 1, 5}});
    }
    SECTION("directed: each edge in the list of its source only") {
        const EdgeWeightedDigraph digraph(file.path());
        CHECK(ends(digraph.getAdj(0)) == std::vector<Ends>{{0, 1, 7}});
        CHECK(digraph.getAdj(1).empty());
        CHECK(ends(digraph[2]) == std::vector<Ends>{{2, 1, 5}});
        CHECK(ends(digraph.edges()) == std::vector<Ends>{{0, 1, 7}, {2, 1, 5}});
    }
}

TEST_CASE("Loop and parallel edges") {
    SECTION("a loop edge is stored twice undirected, once directed, and listed once") {
        TempGraphFile file("2 1 1 1 3");
        const EdgeWeightedGraph graph(file.path());
        CHECK(graph.getAdj(0).empty());
        // The edge is put into the lists of both its ends, and for a loop these are the same list.
        // Hence edges() has to drop one of the two copies, and getE() must not be derived by
        // counting entries.
        CHECK(ends(graph.getAdj(1)) == std::vector<Ends>{{1, 1, 3}, {1, 1, 3}});
        CHECK(ends(graph.edges()) == std::vector<Ends>{{1, 1, 3}});
        const EdgeWeightedDigraph digraph(file.path());
        CHECK(ends(digraph.getAdj(1)) == std::vector<Ends>{{1, 1, 3}});
        CHECK(digraph.getE() == 1);
    }
    SECTION("two loops at one vertex are both listed, each once") {
        // The list of vertex 1 becomes 3, 3, 2, 4, 4 by weight. edges() must turn the four loop
        // entries into two, and it goes by vertex, so 0-1 comes first although it was added
        // second.
        const EdgeWeightedGraph graph(2, {Edge(1, 1, 3), Edge(0, 1, 2), Edge(1, 1, 4)});
        CHECK(ends(graph.edges()) == std::vector<Ends>{{0, 1, 2}, {1, 1, 3}, {1, 1, 4}});
        CHECK(graph.getE() == 3);
    }
    SECTION("parallel edges all appear") {
        TempGraphFile file("2 2 0 1 4 1 0 6");
        const EdgeWeightedGraph graph(file.path());
        CHECK(ends(graph.edges()) == std::vector<Ends>{{0, 1, 4}, {1, 0, 6}});
        const EdgeWeightedDigraph digraph(file.path());
        CHECK(ends(digraph.edges()) == std::vector<Ends>{{0, 1, 4}, {1, 0, 6}});
    }
}

TEST_CASE("Undirected del_Edge removes the first edge joining two vertices") {
    SECTION("from both lists, whatever the weight and the order of the ends") {
        EdgeWeightedGraph graph(3, {Edge(0, 1, 7), Edge(2, 1, 5)});
        // The argument only names the two ends: they are reversed here and the weight is 0 instead
        // of 7, yet the edge 0-1 is found.
        CHECK(graph.del_Edge(Edge(1, 0, 0)));
        CHECK(graph.getE() == 1);
        CHECK(graph.getAdj(0).empty());
        CHECK(ends(graph.getAdj(1)) == std::vector<Ends>{{2, 1, 5}});
        // Nothing to remove gives false, whether the edge is already gone, was never there, or
        // names a vertex outside the graph such as 3 or -1. This differs from add, which throws
        // for such a vertex.
        CHECK_FALSE(graph.del_Edge(Edge(0, 1, 0)));
        CHECK_FALSE(graph.del_Edge(Edge(0, 2, 0)));
        CHECK_FALSE(graph.del_Edge(Edge(0, 3, 0)));
        CHECK_FALSE(graph.del_Edge(Edge(-1, 0, 0)));
        CHECK(graph.getE() == 1);
    }
    SECTION("of parallel edges, the one added first") {
        EdgeWeightedGraph graph(2, {Edge(0, 1, 4), Edge(0, 1, 9)});
        CHECK(graph.del_Edge(Edge(0, 1, 0)));
        // Both lists have to lose the same one of the parallel edges. Were 4 taken from one list
        // and 9 from the other, the ends would disagree about which edge is left.
        CHECK(ends(graph.getAdj(0)) == std::vector<Ends>{{0, 1, 9}});
        CHECK(ends(graph.getAdj(1)) == std::vector<Ends>{{0, 1, 9}});
        CHECK(graph.getE() == 1);
    }
    SECTION("a loop edge with both of its copies, leaving other edges in place") {
        EdgeWeightedGraph graph(2, {Edge(1, 1, 3), Edge(0, 1, 2)});
        CHECK(graph.del_Edge(Edge(1, 1, 0)));
        CHECK(ends(graph.getAdj(1)) == std::vector<Ends>{{0, 1, 2}});
        // Two entries leave the list of vertex 1, but the edge count falls by one only, from 2 to
        // 1.
        CHECK(graph.getE() == 1);
    }
}

TEST_CASE("Directed del_Edge removes only the edge in the given direction") {
    EdgeWeightedDigraph digraph(3);
    digraph.add(DirectedEdge(0, 1, 4));
    digraph.add(DirectedEdge(1, 0, 6));
    digraph.add(DirectedEdge(0, 1, 9));
    CHECK(digraph.del_Edge(DirectedEdge(1, 0, 0)));
    // Two edges 0 to 1 are still stored at this point, so a removal that ignored direction would
    // wrongly succeed.
    CHECK_FALSE(digraph.del_Edge(DirectedEdge(1, 0, 0)));
    CHECK(digraph.del_Edge(DirectedEdge(0, 1, 0)));
    CHECK(ends(digraph.edges()) == std::vector<Ends>{{0, 1, 9}});
    CHECK(digraph.getE() == 1);
    CHECK_FALSE(digraph.del_Edge(DirectedEdge(0, 5, 0)));
}

TEST_CASE("Vertices outside the graph are refused") {
    EdgeWeightedGraph graph(3);
    CHECK_THROWS_WITH(graph[3], "Vertex is out of bounds!");
    CHECK_THROWS_WITH(graph[-1], "Vertex is out of bounds!");
    CHECK(graph[2].empty());
    // Each call has one valid end, so both ends must be checked before anything is stored. If the
    // edge went into the list of 0 first and the check of 3 came after, half an edge would remain;
    // the count and the list of 0 are looked at below for that reason.
    CHECK_THROWS_WITH(graph.add(Edge(0, 3, 1)), "Vertex is out of bounds!");
    CHECK_THROWS_WITH(graph.add(Edge(3, 0, 1)), "Vertex is out of bounds!");
    CHECK(graph.getE() == 0);
    CHECK(graph.getAdj(0).empty());

    EdgeWeightedDigraph digraph(3);
    CHECK_THROWS_WITH(digraph.add(DirectedEdge(0, 3, 1)), "Vertex is out of bounds!");
    CHECK_THROWS_WITH(digraph.add(DirectedEdge(-1, 0, 1)), "Vertex is out of bounds!");
    CHECK(digraph.getE() == 0);
    CHECK(digraph.getAdj(0).empty());
}

TEST_CASE("Lists handed out are copies") {
    EdgeWeightedGraph graph(2, {Edge(0, 1, 4)});
    // The returned list is cleared, not the graph's own. If a reference to the internal list were
    // handed out, vertex 0 would lose its edge while vertex 1 and the count still had it.
    graph.getAdj(0).clear();
    graph.getAdj()[1].clear();
    std::vector<Edge> list = graph[0];
    list.push_back(Edge(0, 0, 1));
    CHECK(graph.getAdj(0).size() == 1);
    CHECK(graph.getAdj(1).size() == 1);

    EdgeWeightedDigraph digraph(2);
    digraph.add(DirectedEdge(0, 1, 4));
    digraph.getAdj(0).clear();
    digraph.getAdj()[0].clear();
    std::vector<DirectedEdge> copy = digraph[0];
    copy.clear();
    CHECK(digraph.getAdj(0).size() == 1);
}

TEST_CASE("Graphs are independent values") {
    EdgeWeightedGraph original(2, {Edge(0, 1, 4)});
    EdgeWeightedGraph copy = original;
    // The added loop must raise only the copy's count to 2; with shared lists or a shared counter
    // the original would change as well.
    copy.add(Edge(1, 1, 2));
    CHECK(original.getE() == 1);
    CHECK(copy.getE() == 2);
}
