// libFuzzer target: the console itself. The input is cut at "~~" into up to
// three graph files (graph1.txt to graph3.txt, absent when there are fewer
// parts) and the bytes typed at the menu (the last part). The real menu loop
// runs in process on them, standard input and output redirected, and must
// end at the end of what was typed (or at choice 10) with sane text: it
// starts with the menu, ends on a prompt, and shows no raw control byte.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Console.h"
#include "GraphFile.h"

namespace {

// Larger vertex counts are legal but make every command slow without
// reaching new code.
constexpr int maxVertices = 2000;

void require(bool condition, const char* what, const std::string& output) {
    if (!condition) {
        std::cerr << "violated: " << what << "\n--- console text (last 2000 bytes):\n"
                  << output.substr(output.size() > 2000 ? output.size() - 2000 : 0) << std::endl;
        std::abort();
    }
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A folder of its own to run in, made once: the menu reads graph files from
// the working folder.
void enterWorkFolder() {
    static const bool entered = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kantenwerk-console-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) std::abort();
        return true;
    }();
    static_cast<void>(entered);
}

std::vector<std::string> parts(const std::string& input) {
    std::vector<std::string> result;
    std::size_t from = 0;
    while (result.size() < 3) {
        const std::size_t cut = input.find("~~", from);
        if (cut == std::string::npos) break;
        result.push_back(input.substr(from, cut - from));
        from = cut + 2;
    }
    result.push_back(input.substr(from));
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enterWorkFolder();
    const std::vector<std::string> pieces = parts(std::string(reinterpret_cast<const char*>(data), size));
    const std::string& typed = pieces.back();
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string name = "graph" + std::to_string(k + 1) + ".txt";
        std::filesystem::remove(name);
        if (k + 1 >= pieces.size()) continue;
        std::ofstream(name, std::ios::binary) << pieces[k];
        try {
            if (readGraphFile(name).vertexCount > maxVertices) return 0;
        } catch (const std::runtime_error&) {
            // the menu reports it
        }
    }

    std::istringstream in(typed);
    std::ostringstream out;
    std::streambuf* const cinBuffer = std::cin.rdbuf(in.rdbuf());
    std::streambuf* const coutBuffer = std::cout.rdbuf(out.rdbuf());
    std::cin.clear();
    runMenu();
    const bool inputEnded = std::cin.eof();
    std::cin.rdbuf(cinBuffer);
    std::cout.rdbuf(coutBuffer);
    std::cin.clear();

    const std::string output = out.str();
    require(output.rfind("\nGraph nicht gefunden\n\nQuarnel 4: Graphenalgorithem:\n", 0) == 0, "starts with the menu",
            output);
    // Choice 10 ends the loop on the menu's prompt; the end of input ends it
    // on any prompt and a line break. Only choice 10 ends it before the end
    // of input.
    const bool chose10 = endsWith(output, "? > ");
    require(chose10 || endsWith(output, "> \n") || endsWith(output, ">\n"), "ends on a prompt", output);
    require(chose10 || inputEnded, "reads up to the end of input", output);
    for (const char c : output) {
        const auto byte = static_cast<unsigned char>(c);
        require(c == '\n' || (byte >= 0x20 && byte != 0x7F), "no raw control byte", output);
    }
    return 0;
}
