#include "WerkbankRun.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "WerkbankHandler.h"
#include "WerkbankListeners.h"
#include "WerkbankServer.h"

int runWerkbank(const std::string& folder, std::optional<int> port) {
    std::optional<WerkbankHandler> handler;
    try {
        handler.emplace(folder, werkbankSecret(), port.value_or(0), graphvizLayout());
    } catch (const std::runtime_error& e) {
        std::cerr << "kantenwerk: " << e.what() << '\n';
        return 2;  // no folder: a wrong call, as for the menu
    }
    removeStaleTemporaries(folder);

    // Only the thread that waits for them takes the signals; the server's
    // threads, started below, inherit the mask.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    signal(SIGPIPE, SIG_IGN);

    const WerkbankListeners listeners = bindWerkbankListeners(port);
    if (listeners.port <= 0) {
        std::cerr << "kantenwerk: " << listeners.error << '\n';
        return 1;
    }
    handler->setPort(listeners.port);

    std::optional<WerkbankServer> server;
    try {
        server.emplace(*handler, listeners.fds);
    } catch (const std::exception& e) {
        std::cerr << "kantenwerk: der Server startet nicht: " << e.what() << '\n';
        return 1;
    }
    std::atomic<bool> signalled{false};
    std::thread waiter([&server, &stopping, &signalled] {
        int received = 0;
        sigwait(&stopping, &received);
        signalled = true;
        server->stop();
    });
    std::cout << "Werkbank: http://127.0.0.1:" << listeners.port << "/?key=" << handler->secretForAddress()
              << "  (Strg-C beendet)" << std::endl;
    server->serve();
    // Ended otherwise than by a signal: wake the waiter with one.
    if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
