// The Werkbank's HTTP without a socket: what a head becomes, what is
// refused, and the answer's bytes.
#include <catch2/catch.hpp>

#include <string>

#include "WerkbankHttp.h"

namespace {

std::string head(const std::string& requestLine, const std::string& headers = "Host: 127.0.0.1:1\r\n") {
    return requestLine + "\r\n" + headers + "\r\n";
}

}  // namespace

TEST_CASE("a head's target, query and headers as the handler reads them") {
    const WerkbankHead taken = parseWerkbankHead(
        head("GET /api/fil%65s?key=a%2Bb+c&x=1&key=second&flag HTTP/1.1",
             "Host: 127.0.0.1:1\r\nX-Mixed-Case:  padded value \t\r\nX-Mixed-Case: second\r\n"));
    REQUIRE(taken.status == 0);
    CHECK(taken.request.method == "GET");
    CHECK(taken.request.path == "/api/files");
    CHECK(taken.request.query.at("key") == "a+b c");  // the first of a repeated name
    CHECK(taken.request.query.at("x") == "1");
    CHECK(taken.request.query.at("flag").empty());
    CHECK(taken.request.headers.at("x-mixed-case") == "padded value");
    CHECK(taken.keepAlive);
    CHECK_FALSE(taken.headOnly);
    CHECK(taken.contentLength == 0);

    CHECK(percentDecoded("%41%zz%4", false) == "A%zz%4");
    CHECK(percentDecoded("a+b", false) == "a+b");

    const WerkbankHead headOnly = parseWerkbankHead(head("HEAD / HTTP/1.1", "Host: h\r\nContent-Length: 12\r\n"));
    CHECK(headOnly.request.method == "GET");
    CHECK(headOnly.headOnly);
    CHECK(headOnly.contentLength == 12);

    CHECK_FALSE(parseWerkbankHead(head("GET / HTTP/1.0")).keepAlive);
    CHECK(parseWerkbankHead(head("GET / HTTP/1.0", "Connection: Keep-Alive\r\n")).keepAlive);
    CHECK_FALSE(parseWerkbankHead(head("GET / HTTP/1.1", "Connection: close\r\n")).keepAlive);
    CHECK(parseWerkbankHead(head("POST / HTTP/1.1", "Expect: 100-continue\r\nContent-Length: 5\r\n")).expectsContinue);
}

TEST_CASE("heads this server refuses with their statuses") {
    const std::string big = std::to_string(werkbankBodyLimit + 1);
    const struct {
        std::string text;
        int status;
    } cases[] = {
        {head("GET / HTTP/1.1", "Host: a\r\nhost: b\r\n"), 400},
        {head("GET / HTTP/1.1", "Origin: a\r\nOrigin: a\r\n"), 400},
        {head("POST / HTTP/1.1", "Content-Length: 1\r\nContent-Length: 1\r\n"), 400},
        {head("POST / HTTP/1.1", "Content-Length: +1\r\n"), 400},
        {head("POST / HTTP/1.1", "Content-Length: \r\n"), 400},
        {head("POST / HTTP/1.1", "Content-Length: 99999999999999999999\r\n"), 400},
        {head("POST / HTTP/1.1", "Content-Length: " + big + "\r\n"), 413},
        {head("POST / HTTP/1.1", "Transfer-Encoding: chunked\r\n"), 501},
        {head("GET http://127.0.0.1:1/ HTTP/1.1"), 400},
        {head("GET * HTTP/1.1"), 400},
        {head("GET / HTTP/2.0"), 400},
        {head("get / HTTP/1.1"), 400},
        {head("GET  / HTTP/1.1"), 400},
        {head("GET /a b HTTP/1.1"), 400},
        {head("GET /\x7f HTTP/1.1"), 400},
        {head("GET / HTTP/1.1", " folded: line\r\n"), 400},
        {head("GET / HTTP/1.1", "Name : value\r\n"), 400},
        {head("GET / HTTP/1.1", ": value\r\n"), 400},
        {head("GET / HTTP/1.1", "No-Colon\r\n"), 400},
        {head("GET / HTTP/1.1", "X: a\rb\r\n"), 400},
        {head("GET / HTTP/1.1", "X: a\nHost: b\r\n"), 400},
        {head("GET / HTTP/1.1", std::string("X: a\0b\r\n", 8)), 400},
        {head("GET / HTTP/1.1", "X: " + std::string(werkbankHeadLimit, 'a') + "\r\n"), 431},
        {"GET / HTTP/1.1\r\n", 400},
    };
    for (const auto& c : cases) {
        INFO(c.text.substr(0, 120));
        const WerkbankHead taken = parseWerkbankHead(c.text);
        CHECK(taken.status == c.status);
        CHECK_FALSE(taken.reason.empty());
        CHECK_FALSE(taken.keepAlive);
    }
}

TEST_CASE("only JSON is posted, and an answer goes out whole in one piece") {
    WerkbankRequest post;
    post.method = "POST";
    CHECK_FALSE(notJson(post).empty());
    post.headers["content-type"] = "text/plain";
    CHECK_FALSE(notJson(post).empty());
    post.headers["content-type"] = "application/jsonp";
    CHECK_FALSE(notJson(post).empty());
    post.headers["content-type"] = " Application/JSON ; charset=utf-8";
    CHECK(notJson(post).empty());
    WerkbankRequest get;
    get.method = "GET";
    CHECK(notJson(get).empty());

    WerkbankResponse response;
    response.status = 413;
    response.body = "{\"error\":\"x\"}";
    response.headers.emplace_back("Cache-Control", "no-store");
    CHECK(werkbankResponseBytes(response, true, false) ==
          "HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json; charset=utf-8\r\n"
          "Cache-Control: no-store\r\nContent-Length: 13\r\n\r\n{\"error\":\"x\"}");
    CHECK(werkbankResponseBytes(response, false, true) ==
          "HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json; charset=utf-8\r\n"
          "Cache-Control: no-store\r\nContent-Length: 13\r\nConnection: close\r\n\r\n");
    CHECK(werkbankRefusal(400, "x").headers.size() == 4);
}
