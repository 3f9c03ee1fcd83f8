// Graphviz as this program runs it: the arguments for a graph's size, and
// the layout program as a child process with a time limit.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The arguments that make Graphviz's dot draw a graph of this size as SVG:
// small graphs in dot's own layers (as the README's pictures show them),
// larger ones with neato's layout (`-Kneato`), which is far faster there.
std::vector<std::string> layoutArguments(int vertexCount, int edgeCount);

// Graphviz's SVG of the DOT text, from `program` with `arguments` run as a
// child process (found on PATH, fixed arguments, no shell) and killed after
// `seconds`, or nothing after one line on `error`. With `missing` set when
// there is no such program to run. The command line runs "dot". When the
// program is still at work after two seconds, `slow` is called once, so
// that the caller can say what is going on.
std::optional<std::string> layoutWithDot(const std::string& program, const std::vector<std::string>& arguments,
                                         int seconds, const std::string& dotText, std::string& error, bool& missing,
                                         const std::function<void()>& slow = {});
