// The program's entry point, a file of its own so that the command line,
// like the console, can be linked into the tests and the fuzzers, which
// bring their own main.

#include <string>
#include <vector>

#include "CommandLine.h"

int main(int argc, char* argv[]) { return runCommandLine(std::vector<std::string>(argv + 1, argv + argc)); }
