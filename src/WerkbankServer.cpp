#include "WerkbankServer.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/socket.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "WerkbankHandler.h"

std::string werkbankSecret() {
    unsigned char bytes[32];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(std::string("kein Zufall vom System: ") + std::strerror(errno));
        filled += static_cast<std::size_t>(n);
    }
    static const char hex[] = "0123456789abcdef";
    std::string secret;
    for (const unsigned char byte : bytes) {
        secret += hex[byte >> 4];
        secret += hex[byte & 15];
    }
    return secret;
}

namespace {

WerkbankRequest requestOf(const httplib::Request& request) {
    WerkbankRequest taken;
    taken.method = request.method;
    taken.path = request.path;
    for (const auto& [name, value] : request.params) taken.query.emplace(name, value);
    for (const auto& [name, value] : request.headers) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        taken.headers.emplace(lower, value);
    }
    taken.body = request.body;
    return taken;
}

}  // namespace

int runWerkbank(const std::string& folder, std::optional<int> port) {
    std::optional<WerkbankHandler> handler;
    try {
        handler.emplace(folder, werkbankSecret(), port.value_or(0), graphvizLayout());
    } catch (const std::runtime_error& e) {
        std::cerr << "kantenwerk: " << e.what() << '\n';
        return 2;  // no folder: a wrong call, as for the menu
    }

    // Only the thread that waits for them takes the signals; the server's
    // threads, started below, inherit the mask.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    // cpp-httplib's default, SO_REUSEPORT, would let a second server of the
    // same user bind the same port and take part of the requests; only
    // SO_REUSEADDR, so that a restart need not wait for old connections.
    server.set_socket_options([](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_payload_max_length(werkbankBodyLimit);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    const auto serve = [&handler](const httplib::Request& request, httplib::Response& response) {
        const WerkbankResponse answer = handler->handle(requestOf(request));
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers) response.set_header(name, value);
        response.set_content(answer.body, answer.contentType.c_str());
    };
    server.Get(".*", serve);
    server.Post(".*", serve);
    server.Put(".*", serve);
    server.Patch(".*", serve);
    server.Delete(".*", serve);
    server.Options(".*", serve);

    int bound = -1;
    if (port) {
        bound = server.bind_to_port("127.0.0.1", *port) ? *port : -1;
    } else {
        bound = server.bind_to_any_port("127.0.0.1");
    }
    if (bound <= 0) {
        if (port) {
            std::cerr << "kantenwerk: Port " << *port << " auf 127.0.0.1 ist belegt oder gesperrt\n";
        } else {
            std::cerr << "kantenwerk: auf 127.0.0.1 ist kein Port frei\n";
        }
        return 1;
    }
    handler->setPort(bound);

    std::atomic<bool> signalled{false};
    std::thread waiter([&server, &stopping, &signalled] {
        int received = 0;
        sigwait(&stopping, &received);
        signalled = true;
        server.stop();
    });
    std::cout << "Werkbank: http://127.0.0.1:" << bound << "/?key=" << handler->secretForAddress()
              << "  (Strg-C beendet)" << std::endl;
    server.listen_after_bind();
    // Ended otherwise than by a signal: wake the waiter with one.
    if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
