// libFuzzer target: the Werkbank's request handler, without a socket. The
// input's first byte picks the address and which of the secret, the Host
// and the Origin are right; the rest is the body. With its high bit set,
// the rest is a request in HTTP's bytes instead, read as the server reads
// it (parseWerkbankHead, the gate, JSON only), and what follows the body is
// the stand-in layout's drawing, so that the reading of places from a
// drawing is fuzzed on real drawings too. Else the stand-in draws each
// vertex as dot does, in a group of its own. A request that fails the
// gate must get 403; any other must get a status the handler documents and
// never an internal error; every refusal is one JSON line with its German
// reason; and after every request the folder holds its files unchanged or
// files the handler saved, whole, under plain names, and nothing appears
// beside the folder.

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "GraphFile.h"
#include "WerkbankHandler.h"
#include "WerkbankHttp.h"

namespace fs = std::filesystem;

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::cerr << "violated: " << what << std::endl;
        std::abort();
    }
}

const std::string graph1 = "7\n11\n0 1 7\n0 3 5\n1 2 8\n1 3 9\n1 4 7\n2 4 5\n3 4 15\n3 5 6\n4 5 8\n4 6 9\n5 6 11\n";

struct Place {
    fs::path base;
    fs::path folder;
    Place() {
        base = fs::temp_directory_path() / ("kantenwerk-werkbank-fuzz-" + std::to_string(getpid()));
        folder = base / "werk";
        fs::remove_all(base);
        fs::create_directories(folder);
        reset();
    }
    // Back to graph1.txt alone, after a request saved something.
    void reset() const {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename() != "graph1.txt") fs::remove_all(entry.path());
        }
        std::ofstream(folder / "graph1.txt", std::ios::binary | std::ios::trunc) << graph1;
    }
};

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The raw request's drawing, when it brings one.
std::string drawing;

std::optional<std::string> fakeLayout(const std::string&, const std::vector<std::string>&, const std::string& dot,
                                      std::string& error) {
    if (drawing == "-") {
        error = "der Stellvertreter scheitert";
        return std::nullopt;
    }
    if (!drawing.empty()) return drawing;
    std::string svg = "<svg width=\"108pt\" height=\"108pt\" viewBox=\"0.00 0.00 108.00 108.00\">";
    int v = 0;
    for (std::size_t at = dot.find("id=\"v"); at != std::string::npos; at = dot.find("id=\"v", at + 1), ++v) {
        svg += "<g id=\"v" + std::to_string(v) + "\" class=\"node\"><title>" + std::to_string(v) +
               "</title><ellipse cx=\"" + std::to_string(10 * v) + "\" cy=\"-" + std::to_string(v) +
               ".5\" rx=\"27\" ry=\"18\"/></g>";
    }
    return svg + "</svg>";
}

// Whether `bytes` is one answer as the server sends it.
bool wholeAnswer(const std::string& bytes, const WerkbankResponse& response) {
    const std::size_t end = bytes.find("\r\n\r\n");
    const std::string length = "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    return bytes.rfind("HTTP/1.1 " + std::to_string(response.status) + " ", 0) == 0 && end != std::string::npos &&
           bytes.find(length) < end && bytes.size() == end + 4 + response.body.size();
}

// The server's reading of a request, from its bytes.
void rawRequest(const WerkbankHandler& handler, const std::string& bytes) {
    const std::size_t end = bytes.find("\r\n\r\n");
    if (end == std::string::npos) return;
    const WerkbankHead head = parseWerkbankHead(std::string_view(bytes).substr(0, end + 4));
    const std::set<int> refused{400, 413, 431, 501};
    if (head.status != 0) {
        require(refused.count(head.status) == 1 && !head.reason.empty() && !head.keepAlive, "a refused head");
        const WerkbankResponse answer = werkbankRefusal(head.status, head.reason);
        require(wholeAnswer(werkbankResponseBytes(answer, false, false), answer), "a refusal's bytes");
        return;
    }
    require(head.contentLength <= werkbankBodyLimit, "a body within the limit");
    for (const auto& [name, value] : head.request.headers) {
        for (const char c : name) require(!(c >= 'A' && c <= 'Z'), "header names in lower case");
        require(value.find_first_of("\r\n") == std::string::npos, "no line break in a header");
    }
    require(!head.request.path.empty() && head.request.path[0] == '/', "a path");
    WerkbankRequest request = head.request;
    const std::size_t bodyStart = end + 4;
    request.body = bytes.substr(bodyStart, head.contentLength);
    drawing = bytes.size() > bodyStart + head.contentLength ? bytes.substr(bodyStart + head.contentLength) : "";
    WerkbankResponse response;
    if (std::optional<WerkbankResponse> stranger = handler.refuseStranger(request)) {
        require(stranger->status == 403, "a stranger gets 403");
        response = *stranger;
    } else if (!notJson(request).empty()) {
        response = werkbankRefusal(415, notJson(request));
    } else {
        response = handler.handle(request);
        const std::set<int> known{200, 400, 404, 405, 409, 413, 500};
        require(known.count(response.status) == 1, "a documented status");
        // Only a drawing from the stand-in that Graphviz would not give may fail.
        if (response.status == 500) require(!drawing.empty(), "no internal error but from the stand-in's drawing");
    }
    require(wholeAnswer(werkbankResponseBytes(response, head.keepAlive, false), response), "an answer's bytes");
    drawing.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Place place;
    static const WerkbankHandler handler(place.folder.string(), "schluessel0123", 8080, fakeLayout);
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    if (choice & 0x80) {
        rawRequest(handler, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
        place.reset();
        return 0;
    }
    static const char* const paths[][2] = {
        {"GET", "/"},           {"GET", "/api/files"}, {"POST", "/api/open"},   {"POST", "/api/run"},
        {"POST", "/api/page"}, {"POST", "/api/edge"},  {"POST", "/api/save"}, {"POST", "/api/example"}};
    WerkbankRequest request;
    request.method = paths[(choice >> 4) & 7][0];
    request.path = paths[(choice >> 4) & 7][1];
    const bool rightSecret = (choice & 1) == 0;
    const bool rightHost = (choice & 2) == 0;
    const bool rightOrigin = (choice & 4) == 0;
    request.query["key"] = rightSecret ? "schluessel0123" : "schluessel0124";
    request.headers["host"] = rightHost ? "127.0.0.1:8080" : "127.0.0.1:8081";
    if (choice & 8) request.headers["origin"] = rightOrigin ? "http://localhost:8080" : "http://localhost";
    request.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);

    const WerkbankResponse response = handler.handle(request);
    const bool admitted = rightSecret && rightHost && (rightOrigin || !(choice & 8));
    if (!admitted) require(response.status == 403, "a request from elsewhere gets 403");
    const std::set<int> known{200, 400, 403, 404, 405, 409, 413};
    require(known.count(response.status) == 1, "a documented status, never an internal error");
    if (response.status != 200) {
        const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
        require(body.is_object() && body.contains("error") && body["error"].is_string(), "a refusal says why");
        const std::string reason = body["error"];
        require(!reason.empty() && reason.find('\n') == std::string::npos, "in one line");
    }

    // Nothing beside the folder; in it graph1.txt as it was, or what a save
    // wrote there whole, each a graph file the reader takes.
    std::size_t beside = 0;
    for (const auto& entry : fs::directory_iterator(place.base)) beside += entry.path() != place.folder;
    require(beside == 0, "nothing is written beside the folder");
    bool saved = false;
    for (const auto& entry : fs::directory_iterator(place.folder)) {
        const std::string name = entry.path().filename().string();
        require(!badNewFileName(name), "only plain names that read as themselves are written");
        require(entry.is_regular_file(), "only files are written");
        if (name == "graph1.txt" && contents(entry.path()) == graph1) continue;
        require(response.status == 200 && request.path == "/api/save", "only a save writes");
        const std::string text = contents(entry.path());
        require(!text.empty() && text.back() == '\n', "a saved file is whole");
        const GraphFile file = readGraphFile(entry.path().string());
        require(static_cast<int>(file.edges.size()) == file.declaredEdges, "a saved file reads back whole");
        saved = true;
    }
    if (saved) place.reset();
    return 0;
}
