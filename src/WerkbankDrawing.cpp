#include "WerkbankDrawing.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "GraphDot.h"
#include "TracePage.h"
#include "WerkbankRefusal.h"

namespace {

std::optional<double> attributeNumber(const std::string& svg, std::size_t from, std::size_t to, const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t at = svg.find(key, from);
    if (at == std::string::npos || at >= to) return std::nullopt;
    const char* begin = svg.c_str() + at + key.size();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || *end != '"' || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The DOT text with every vertex pinned where it was, and two invisible
// corners that keep the drawing's size.
std::string pinnedDot(std::string text, const Places& pinned) {
    text.erase(text.rfind('}'));
    for (std::size_t v = 0; v < pinned.vertices.size(); ++v) {
        text += "  " + std::to_string(v) + " [pos=\"" + dotNumber(pinned.vertices[v].first) + ',' +
                dotNumber(pinned.vertices[v].second) + "\"];\n";
    }
    text +=
        "  rahmen0 [pos=\"0,0\", style=invis, shape=point, width=0, label=\"\"];\n"
        "  rahmen1 [pos=\"" +
        dotNumber(pinned.width) + ',' + dotNumber(pinned.height) +
        "\", style=invis, shape=point, width=0, label=\"\"];\n}\n";
    return text;
}

}  // namespace

std::optional<Places> placesOf(const std::string& svg, int V) {
    Places places;
    const std::size_t root = svg.find("<svg");
    const std::size_t rootEnd = svg.find('>', root);
    if (root == std::string::npos || rootEnd == std::string::npos) return std::nullopt;
    // viewBox="0.00 0.00 W H", with dot's margin of 4 points on every side.
    const std::size_t box = svg.find("viewBox=\"", root);
    if (box == std::string::npos || box > rootEnd) return std::nullopt;
    std::istringstream numbers(svg.substr(box + 9, rootEnd - box - 9));
    double x0 = 0;
    double y0 = 0;
    if (!(numbers >> x0 >> y0 >> places.width >> places.height)) return std::nullopt;
    places.width -= 8;
    places.height -= 8;
    for (int v = 0; v < V; ++v) {
        const std::size_t group = svg.find("<g id=\"v" + std::to_string(v) + "\" class=\"node\"");
        if (group == std::string::npos) return std::nullopt;
        const std::size_t groupEnd = svg.find("</g>", group);
        const std::size_t ellipse = svg.find("<ellipse", group);
        if (ellipse == std::string::npos || ellipse > groupEnd) return std::nullopt;
        const std::optional<double> cx = attributeNumber(svg, ellipse, groupEnd, "cx");
        const std::optional<double> cy = attributeNumber(svg, ellipse, groupEnd, "cy");
        if (!cx || !cy) return std::nullopt;
        places.vertices.emplace_back(*cx, -*cy);
    }
    return places;
}

// With places, neato keeps every vertex where it was (-n2) and routes the
// edges of small graphs around the vertices.
std::string drawingOf(const WerkbankLayout& layout, const Trace& trace, const EdgeWeightedGraph& G,
                      const EdgeWeightedDigraph& D, const std::optional<Places>& pinned, bool* laidOutAnew) {
    std::ostringstream dot;
    DotResult ids;
    ids.ids = true;
    if (trace.directed) {
        writeDot(dot, D, {}, ids);
    } else {
        writeDot(dot, G, {}, ids);
    }
    if (laidOutAnew) *laidOutAnew = false;
    std::string error;
    std::optional<std::string> svg;
    if (pinned) {
        // Routing around the vertices takes neato minutes beyond the size
        // that dot draws in layers; larger drawings keep neato's straight
        // edges, as their first layout has them. Graphviz's neato aborts on
        // some parallel edges with splines: then straight edges.
        const bool layered = layoutArguments(G.getV(), G.getE()).size() == 1;
        const std::string text = pinnedDot(dot.str(), *pinned);
        if (layered) svg = layout("neato", {"-n2", "-Gsplines=true", "-Tsvg"}, text, error);
        if (!svg) svg = layout("neato", {"-n2", "-Tsvg"}, text, error);
    }
    // Without places, or when neato draws nothing with them: a layout of
    // its own, as --html draws it.
    if (!svg) {
        svg = layout("dot", layoutArguments(G.getV(), G.getE()), dot.str(), error);
        if (laidOutAnew) *laidOutAnew = pinned.has_value();
    }
    if (!svg) refuse(500, "Graphviz zeichnet den Graphen nicht: " + error);
    return *svg;
}

std::string pageOf(const Trace& trace, const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D, const std::string& svg,
                   const std::string& file) {
    std::ostringstream page;
    writeTracePage(page, trace, trace.directed ? pageGraph(D) : pageGraph(G), svg, file);
    return page.str();
}
