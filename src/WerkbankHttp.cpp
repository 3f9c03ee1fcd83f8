/*
 * Turns the bytes of a request head into a checked WerkbankHead, and a WerkbankResponse back into
 * bytes. The parser walks one shrinking view of the text: size and closing blank line first, then
 * the request line with its query, then the header lines, and last the headers that set body
 * length, persistence and expectation. The first fault ends the parse through refused(), so a
 * caller has to look at `status` before using `request`. `headOnly` and `keepAlive` from the
 * parsed head have matching parameters in werkbankResponseBytes. No changeable state is kept
 * between calls.
 */
#include "WerkbankHttp.h"

#include <cctype>
#include <cstdint>
#include <set>

namespace {

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 0x7f can be. Space is not in the set, so "Host : x" fails on its name.
bool isTokenChar(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Header names are stored in this form, so lookups in the header map must use lower-case names.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The result is a view into the caller's text and must not outlive it. Text made of spaces and
// tabs alone ends up empty.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Gives -1 for anything but a hexadecimal digit; a caller tests for that before calculating with
// the result.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The request stays empty and keepAlive is false: after a refused head it is not known where its
// body ends, so no next request can be read from the same connection.
WerkbankHead refused(int status, std::string reason) {
    WerkbankHead head;
    head.status = status;
    head.reason = std::move(reason);
    head.keepAlive = false;
    return head;
}

// A status without a case gets an empty phrase, which HTTP allows; the space after the number is
// still written.
const char* reasonPhrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 413: return "Payload Too Large";
        case 415: return "Unsupported Media Type";
        case 422: return "Unprocessable Entity";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        default: return "";
    }
}

}  // namespace

std::string percentDecoded(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: in "%4" the index i + 2 is past the end, so the
        // percent sign is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. Skipping the two digits means the text is
            // decoded once: "%2541" becomes "%41", not "A".
            decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (text[i] == '+' && plusIsSpace) {
            decoded += ' ';
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

WerkbankHead parseWerkbankHead(std::string_view text) {
    if (text.size() > werkbankHeadLimit) return refused(431, "Die Kopfzeilen der Anfrage sind zu lang");
    // The length test comes first because size() - 4 would wrap for shorter text and substr would
    // throw.
    if (text.size() < 4 || text.substr(text.size() - 4) != "\r\n\r\n") {
        return refused(400, "Die Anfrage endet nicht mit einer Leerzeile");
    }
    text.remove_suffix(2);  // each line below ends with its own CRLF

    // Cuts the next line off the front of `text` and says whether it is well formed. It must be
    // called with `text` not empty: what remains then ends with CRLF, so find() succeeds and end +
    // 2 stays in range.
    const auto nextLine = [&text](std::string_view& line) {
        const std::size_t end = text.find("\r\n");
        line = text.substr(0, end);
        text.remove_prefix(end + 2);
        // A lone CR or LF inside a line splits it differently for other readers.
        return line.find_first_of("\r\n") == std::string_view::npos;
    };

    WerkbankHead head;
    std::string_view line;
    if (!nextLine(line)) return refused(400, "Die erste Zeile der Anfrage ist ungültig");
    // The line needs exactly two spaces. In "GET /graph HTTP/1.1" they are at 3 and 10, so the
    // target starts at 4 and is 10 - 3 - 1 = 6 characters long.
    const std::size_t firstSpace = line.find(' ');
    const std::size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
    if (secondSpace == std::string_view::npos || line.find(' ', secondSpace + 1) != std::string_view::npos) {
        return refused(400, "Die erste Zeile der Anfrage ist ungültig");
    }
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = line.substr(secondSpace + 1);
    // The loop below would let an empty method through.
    if (method.empty()) return refused(400, "Die erste Zeile der Anfrage ist ungültig");
    for (const char c : method) {
        if (!std::isupper(static_cast<unsigned char>(c))) return refused(400, "Die Art der Anfrage ist ungültig");
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return refused(400, "Nur HTTP/1.0 und 1.1");
    if (target.empty() || target.front() != '/') return refused(400, "Das Ziel der Anfrage ist kein Pfad");
    // Looks at the bytes as sent, before decoding; other characters have to arrive
    // percent-encoded, and the decoded path can hold any byte value.
    for (const char c : target) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7f) return refused(400, "Das Ziel der Anfrage enthält ungültige Zeichen");
    }

    // A handler sees HEAD as GET and needs no case for it; headOnly remembers the difference for
    // the answer.
    head.request.method = method == "HEAD" ? "GET" : std::string(method);
    head.headOnly = method == "HEAD";
    // Split before decoding, so an encoded "%3F" stays part of the path. A "+" in the path stays a
    // plus, unlike in the query.
    const std::size_t question = target.find('?');
    head.request.path = percentDecoded(target.substr(0, question), false);
    if (question != std::string_view::npos) {
        std::string_view query = target.substr(question + 1);
        // Pairs are also split before decoding, so "%26" and "%3D" belong to a name or value.
        // "a=1&&b" gives a = "1" and b = "", the empty pair between being skipped.
        for (;;) {
            const std::size_t amp = query.find('&');
            const std::string_view pair = query.substr(0, amp);
            if (!pair.empty()) {
                const std::size_t equals = pair.find('=');
                const std::string name = percentDecoded(pair.substr(0, equals), true);
                const std::string value =
                    equals == std::string_view::npos ? std::string() : percentDecoded(pair.substr(equals + 1), true);
                head.request.query.emplace(name, value);  // the first of a repeated name counts
            }
            if (amp == std::string_view::npos) break;
            query.remove_prefix(amp + 1);
        }
    }

    // Headers that decide where a request goes or how long it is, taken
    // twice, are read differently by different readers.
    static const std::set<std::string> single{"host", "origin", "content-length"};
    // HTTP/1.0 closes by default and HTTP/1.1 stays open; a Connection header can change this
    // below.
    bool close = version == "HTTP/1.0";
    while (!text.empty()) {
        if (!nextLine(line)) return refused(400, "Eine Kopfzeile der Anfrage ist ungültig");
        const std::size_t colon = line.find(':');
        // An empty line has no colon, so a blank line before the final one is refused here. A
        // continuation line starting with a space fails here or at the name check.
        if (colon == 0 || colon == std::string_view::npos) return refused(400, "Eine Kopfzeile der Anfrage ist ungültig");
        for (const char c : line.substr(0, colon)) {
            if (!isTokenChar(static_cast<unsigned char>(c))) {
                return refused(400, "Eine Kopfzeile der Anfrage ist ungültig");
            }
        }
        const std::string value(trimmed(line.substr(colon + 1)));
        for (const char c : value) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < ' ' && byte != '\t') || byte == 0x7f) {
                return refused(400, "Eine Kopfzeile der Anfrage enthält Steuerzeichen");
            }
        }
        const std::string name = lowerCase(line.substr(0, colon));
        // Tested before the line is stored, and on the lower-case name, so "Host" and "HOST" count
        // as a repetition.
        if (single.count(name) && head.request.headers.count(name)) {
            return refused(400, "Die Kopfzeile " + name + " steht mehr als einmal in der Anfrage");
        }
        head.request.headers.emplace(name, value);
    }

    // The pointer leads into the header map and holds as long as that entry stays there; null
    // means the header was not sent.
    const auto found = [&head](const char* name) -> const std::string* {
        const auto at = head.request.headers.find(name);
        return at == head.request.headers.end() ? nullptr : &at->second;
    };
    // Body length is taken from Content-Length alone, so this comes first: a request with both
    // headers gets 501.
    if (found("transfer-encoding")) return refused(501, "Anfragen mit Transfer-Encoding nimmt die Werkbank nicht an");
    if (const std::string* length = found("content-length")) {
        // Eighteen digits stay below 10^18, which fits 64 bits, so the sum below cannot overflow.
        // Signs and lists such as "5, 5" fail the digit test.
        if (length->empty() || length->size() > 18) return refused(400, "Content-Length ist keine Zahl");
        std::uint64_t value = 0;
        for (const char c : *length) {
            if (c < '0' || c > '9') return refused(400, "Content-Length ist keine Zahl");
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        // Compared in 64 bits, before the value is narrowed to std::size_t.
        if (value > werkbankBodyLimit) {
            return refused(413, "Die Anfrage ist größer als " + std::to_string(werkbankBodyLimit) + " Bytes");
        }
        head.contentLength = static_cast<std::size_t>(value);
    }
    if (const std::string* connection = found("connection")) {
        const std::string option = lowerCase(*connection);
        if (option.find("close") != std::string::npos) close = true;
        if (version == "HTTP/1.0" && option.find("keep-alive") != std::string::npos) close = false;
    }
    if (const std::string* expect = found("expect")) head.expectsContinue = lowerCase(*expect) == "100-continue";
    head.keepAlive = !close;
    return head;
}

std::string notJson(const WerkbankRequest& request) {
    if (request.method != "POST") return {};
    const auto type = request.headers.find("content-type");
    if (type != request.headers.end()) {
        const std::string_view value = type->second;
        // Parameters are cut off first: "Application/JSON; charset=utf-8" is compared as
        // "application/json".
        if (lowerCase(trimmed(value.substr(0, value.find(';')))) == "application/json") return {};
    }
    return "Die Werkbank nimmt nur JSON an (Content-Type: application/json)";
}

std::string werkbankResponseBytes(const WerkbankResponse& response, bool keepAlive, bool headOnly) {
    std::string bytes = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    bytes += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& [name, value] : response.headers) bytes += name + ": " + value + "\r\n";
    // Counts the whole body even when headOnly leaves it out, since HEAD reports the length GET
    // would send.
    bytes += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (!keepAlive) bytes += "Connection: close\r\n";
    bytes += "\r\n";
    if (!headOnly) bytes += response.body;
    return bytes;
}
