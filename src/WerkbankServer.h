// The Werkbank's connection loop: one thread polls the listening sockets
// (WerkbankListeners.h) and every connection, each against its deadline and
// under a cap on connections, and hands only whole requests to the workers
// that answer them with the handler (WerkbankHandler.h).
#pragma once

#include <memory>
#include <vector>

class WerkbankHandler;

class WerkbankServer {
public:
    // Takes over `listeners`, listening and non-blocking, and closes them.
    WerkbankServer(const WerkbankHandler& handler, std::vector<int> listeners);
    ~WerkbankServer();
    WerkbankServer(const WerkbankServer&) = delete;
    WerkbankServer& operator=(const WerkbankServer&) = delete;

    // Serves until stop().
    void serve();
    // Safe from any thread, and more than once.
    void stop();

private:
    class Loop;
    std::unique_ptr<Loop> loop;
};
