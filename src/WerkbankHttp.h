// The Werkbank's HTTP/1.1, without a socket: a request's head in bytes to a
// WerkbankRequest, a WerkbankResponse to bytes. WerkbankServer.cpp moves the
// bytes; the tests and the fuzzer call these directly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "WerkbankHandler.h"

// Longest request head taken, request line and headers with the blank line.
constexpr std::size_t werkbankHeadLimit = 32 * 1024;

struct WerkbankHead {
    WerkbankRequest request;  // everything but the body
    std::size_t contentLength = 0;
    bool keepAlive = true;       // HTTP/1.1 without "Connection: close"
    bool expectsContinue = false;  // "Expect: 100-continue"
    bool headOnly = false;       // HEAD: answered as GET, without the body
    int status = 0;              // not 0: refused with this status ...
    std::string reason;          // ... and this line
};

// Reads `head`, the bytes up to and including the blank line that ends it.
// Refuses (status 400, 413, 431, 501) what this server does not take: a
// malformed line, a target that is not a path, a repeated Host, Origin or
// Content-Length, a Content-Length that is no number or past
// werkbankBodyLimit, any Transfer-Encoding.
WerkbankHead parseWerkbankHead(std::string_view head);

// Decodes %XX (and "+" as a space where `plusIsSpace`); a "%" without two
// hexadecimal digits stays as it is.
std::string percentDecoded(std::string_view text, bool plusIsSpace);

// Why a POST's Content-Type is no JSON, or empty when it is.
std::string notJson(const WerkbankRequest& request);

// The response as it goes out, in one piece: status line, Content-Type,
// the response's headers, Content-Length, "Connection: close" unless
// `keepAlive`, the body unless `headOnly`.
std::string werkbankResponseBytes(const WerkbankResponse& response, bool keepAlive, bool headOnly);
