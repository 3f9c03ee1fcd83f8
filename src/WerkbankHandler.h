// The Werkbank's request handling: one request in, one response out, no
// socket, so that the tests and the fuzzer drive it as the server does.
//
// The handler keeps no graph of its own: every request carries the graph as
// the page holds it (both views of the menu, each as its edges in the order
// they were added, see WerkbankGraph), and the answer is worked out from it
// alone. What lives in the handler is fixed at start: the folder, the
// secret, the port; so requests from many clients never wait for each other
// except in Graphviz.
//
// Every request must carry the secret (?key=...), a Host of
// 127.0.0.1:PORT or localhost:PORT, and no Origin but this server's; anything
// else gets 403 before it is read further. Bodies, graphs and file names are
// bounded; a request the handler refuses gets a status and one German line
// saying why. Files are read and written only directly inside the folder,
// through a descriptor of it opened at start; a save is written whole to a
// temporary file there and renamed.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct WerkbankRequest {
    std::string method;                          // "GET", "POST", ...
    std::string path;                            // without the query: "/", "/api/run"
    std::map<std::string, std::string> query;    // decoded query parameters
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct WerkbankResponse {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // beyond Content-Type
};

// Largest request body taken: a graph at the page's limit with both views
// and the drawing's positions needs less than a tenth of it.
constexpr std::size_t werkbankBodyLimit = 1 << 20;
// Longest file name taken, in bytes.
constexpr std::size_t werkbankNameLimit = 200;

// Why `name` is no plain file name the Werkbank reads or writes, or nothing
// when it is one: not empty, at most werkbankNameLimit bytes, valid UTF-8,
// no "/", no control byte, not starting with "." (no "..", no hidden files,
// none of the Werkbank's temporary files).
std::optional<std::string> badFileName(const std::string& name);
// Why `name` is no name to save under: a bad file name, or one that holds a
// character that reads as another text would (a format character such as
// U+202E, or a C1 control). Files already named so are listed and read.
std::optional<std::string> badNewFileName(const std::string& name);

// Graphviz as the handler calls it: DOT text and the arguments after the
// program's name in, SVG out, or nothing after one line on `error`.
using WerkbankLayout = std::function<std::optional<std::string>(
    const std::string& program, const std::vector<std::string>& arguments, const std::string& dot, std::string& error)>;
// The real one: layoutWithDot with the command line's time limit.
WerkbankLayout graphvizLayout();

// The headers every answer carries.
void addSecurityHeaders(WerkbankResponse& response);
// A refusal as the handler answers one: the status, {"fehler": reason} and
// the headers every answer carries.
WerkbankResponse werkbankRefusal(int status, const std::string& reason);
// The handler's pure part: the routes that need neither the folder nor the
// gate (a run, its page, an edit, an example, a graph file's text read or
// written), one request in, one answer out. The server reaches them behind
// its gate; the page that holds the WebAssembly build calls this directly.
WerkbankResponse handleWithoutFolder(const WerkbankRequest& request, const WerkbankLayout& layout);

class WerkbankHandler {
public:
    // `folder` must name a folder (throws std::runtime_error otherwise).
    WerkbankHandler(const std::string& folder, std::string secret, int port, WerkbankLayout layout);
    ~WerkbankHandler();
    WerkbankHandler(const WerkbankHandler&) = delete;
    WerkbankHandler& operator=(const WerkbankHandler&) = delete;

    // Safe to call from several threads at once.
    WerkbankResponse handle(const WerkbankRequest& request) const;
    // The gate alone, on a request's head (its body need not be there yet):
    // handle's answer to a request from elsewhere, or nothing.
    std::optional<WerkbankResponse> refuseStranger(const WerkbankRequest& request) const;

    // The port the server got, known only once it is bound.
    void setPort(int newPort) { port = newPort; }
    const std::string& secretForAddress() const { return secret; }

private:
    int folderDescriptor;  // the folder, opened once; every file is reached through it
    std::string secret;
    int port;
    WerkbankLayout layout;
};
