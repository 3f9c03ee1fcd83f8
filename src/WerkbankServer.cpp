#include "WerkbankServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "WerkbankHandler.h"
#include "WerkbankHttp.h"

namespace {

using Clock = std::chrono::steady_clock;

// From the first byte of a request to its blank line.
constexpr auto headDeadline = std::chrono::seconds(5);
// From the blank line to the body's last byte.
constexpr auto bodyDeadline = std::chrono::seconds(10);
// A kept-alive connection without a new request is closed after this.
constexpr auto idleDeadline = std::chrono::seconds(5);
// Writing one answer.
constexpr auto writeDeadline = std::chrono::seconds(10);
// Reading what a refused client still sends.
constexpr auto drainDeadline = std::chrono::seconds(2);
// Open connections; past this the longest idle one is closed first.
constexpr std::size_t connectionCap = 256;

// Sends all of `bytes` within the write deadline; false when the client
// does not take them.
bool sendAll(int fd, const std::string& bytes) {
    const Clock::time_point until = Clock::now() + writeDeadline;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return false;
            pollfd waiting{fd, POLLOUT, 0};
            poll(&waiting, 1, static_cast<int>(left));
            continue;
        }
        return false;
    }
    return true;
}
}  // namespace

// One reading thread keeps every connection: it reads heads and bodies
// without blocking, each against its deadline, and only a whole request
// goes to a worker. A slow or idle client so holds a slot of the
// connection cap, never a worker.
class WerkbankServer::Loop {
public:
    Loop(const WerkbankHandler& handler, std::vector<int> listeners)
        : handler(handler), listeners(std::move(listeners)) {
        if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error(std::strerror(errno));
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned k = 0; k < cores; ++k) workers.emplace_back([this] { work(); });
    }

    ~Loop() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        jobsWaiting.notify_all();
        for (std::thread& worker : workers) worker.join();
        for (const auto& [fd, connection] : connections) close(fd);
        for (const int fd : listeners) close(fd);
        close(wake[0]);
        close(wake[1]);
    }

    // Safe from any thread, and more than once.
    void stop() {
        stopRequested = true;
        const char byte = 's';
        [[maybe_unused]] const ssize_t n = write(wake[1], &byte, 1);
    }

    void serve() {
        while (!stopRequested) {
            std::vector<pollfd> watched;
            watched.push_back({wake[0], POLLIN, 0});
            for (const int fd : listeners) watched.push_back({fd, POLLIN, 0});
            Clock::time_point next = Clock::time_point::max();
            for (const auto& [fd, connection] : connections) {
                if (connection.state == State::busy) continue;
                watched.push_back({fd, POLLIN, 0});
                next = std::min(next, connection.deadline);
            }
            int timeout = -1;
            if (next != Clock::time_point::max()) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
                timeout = static_cast<int>(std::clamp<long long>(left + 1, 0, 60000));
            }
            if (poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) break;

            if (watched[0].revents) {
                char drained[64];
                while (read(wake[0], drained, sizeof drained) > 0) {
                }
            }
            takeBackFinished();
            for (std::size_t k = 1; k < watched.size(); ++k) {
                if (!watched[k].revents) continue;
                if (k <= listeners.size()) {
                    acceptFrom(watched[k].fd);
                } else {
                    readFrom(watched[k].fd);
                }
            }
            const Clock::time_point now = Clock::now();
            std::vector<int> late;
            for (const auto& [fd, connection] : connections) {
                if (connection.state != State::busy && connection.deadline <= now) late.push_back(fd);
            }
            for (const int fd : late) drop(fd);
        }
    }

private:
    // draining: answered and shut for writing; what the client still sends
    // is read and dropped for a moment, so that closing with unread bytes
    // does not reset the connection before the client has read the answer.
    enum class State { idle, head, body, busy, draining };

    struct Connection {
        State state = State::idle;
        std::string buffer;
        std::size_t scanned = 0;  // bytes of `buffer` known to hold no blank line
        WerkbankHead head;
        std::size_t headLength = 0;
        Clock::time_point since;  // when the state began
        Clock::time_point deadline;
    };

    struct Job {
        int fd;
        WerkbankHead head;
    };

    const WerkbankHandler& handler;
    std::vector<int> listeners;
    int wake[2] = {-1, -1};
    std::map<int, Connection> connections;  // the reading thread's alone
    std::atomic<bool> stopRequested{false};

    std::mutex mutex;
    std::condition_variable jobsWaiting;
    std::deque<Job> jobs;
    std::vector<std::pair<int, bool>> finished;  // a worker's connection back, and whether it stays open
    bool stopping = false;
    std::vector<std::thread> workers;

    void drop(int fd) {
        connections.erase(fd);
        close(fd);
    }

    void acceptFrom(int listener) {
        for (;;) {
            const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) return;
            // An answer goes out in one write; without Nagle's wait for the
            // client's delayed acknowledgement of the one before.
            const int yes = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            if (connections.size() >= connectionCap) dropLongestWaiting();
            Connection& connection = connections[fd];
            connection.since = Clock::now();
            connection.deadline = connection.since + idleDeadline;
        }
    }

    // Makes room: a refused one, else the connection idle the longest, else
    // the one that has been sending its request the longest.
    void dropLongestWaiting() {
        const auto rank = [](State state) { return state == State::draining ? 0 : state == State::idle ? 1 : 2; };
        int chosen = -1;
        int chosenRank = 3;
        Clock::time_point chosenSince = Clock::time_point::max();
        for (const auto& [fd, connection] : connections) {
            if (connection.state == State::busy) continue;
            const int r = rank(connection.state);
            if (r < chosenRank || (r == chosenRank && connection.since < chosenSince)) {
                chosen = fd;
                chosenRank = r;
                chosenSince = connection.since;
            }
        }
        if (chosen >= 0) drop(chosen);
    }

    void readFrom(int fd) {
        const auto found = connections.find(fd);
        if (found == connections.end()) return;
        Connection& connection = found->second;
        char chunk[65536];
        for (;;) {
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                connection.buffer.append(chunk, static_cast<std::size_t>(n));
                if (static_cast<std::size_t>(n) < sizeof chunk) break;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            drop(fd);  // closed by the client, or broken
            return;
        }
        if (connection.state == State::draining) {
            connection.buffer.clear();
            return;
        }
        advance(fd, connection);
    }

    // Answers at once from the reading thread and closes: for refusals,
    // which are short enough for the socket's buffer.
    void refuseAndClose(int fd, const WerkbankResponse& response) {
        const std::string bytes = werkbankResponseBytes(response, false, false);
        [[maybe_unused]] const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        shutdown(fd, SHUT_WR);
        Connection& connection = connections[fd];
        connection.state = State::draining;
        connection.buffer.clear();
        connection.since = Clock::now();
        connection.deadline = connection.since + drainDeadline;
    }

    void advance(int fd, Connection& connection) {
        const Clock::time_point now = Clock::now();
        if (connection.state == State::idle && !connection.buffer.empty()) {
            connection.state = State::head;
            connection.since = now;
            connection.deadline = now + headDeadline;
            connection.scanned = 0;
        }
        if (connection.state == State::head) {
            const std::size_t from = connection.scanned >= 3 ? connection.scanned - 3 : 0;
            const std::size_t end = connection.buffer.find("\r\n\r\n", from);
            if (end == std::string::npos) {
                connection.scanned = connection.buffer.size();
                if (connection.buffer.size() > werkbankHeadLimit) {
                    refuseAndClose(fd, werkbankRefusal(431, "Die Kopfzeilen der Anfrage sind zu lang"));
                }
                return;
            }
            connection.headLength = end + 4;
            connection.head = parseWerkbankHead(std::string_view(connection.buffer).substr(0, connection.headLength));
            if (connection.head.status != 0) {
                refuseAndClose(fd, werkbankRefusal(connection.head.status, connection.head.reason));
                return;
            }
            // The gate before the body: a stranger's body is never read.
            if (std::optional<WerkbankResponse> refused = handler.refuseStranger(connection.head.request)) {
                refuseAndClose(fd, *refused);
                return;
            }
            if (const std::string why = notJson(connection.head.request); !why.empty()) {
                refuseAndClose(fd, werkbankRefusal(415, why));
                return;
            }
            if (connection.head.expectsContinue && connection.head.contentLength > 0) {
                static const std::string goOn = "HTTP/1.1 100 Continue\r\n\r\n";
                [[maybe_unused]] const ssize_t n = send(fd, goOn.data(), goOn.size(), MSG_NOSIGNAL);
            }
            connection.state = State::body;
            connection.since = now;
            connection.deadline = now + bodyDeadline;
        }
        if (connection.state == State::body) {
            const std::size_t whole = connection.headLength + connection.head.contentLength;
            if (connection.buffer.size() < whole) return;
            Job job{fd, std::move(connection.head)};
            job.head.request.body = connection.buffer.substr(connection.headLength, job.head.contentLength);
            connection.buffer.erase(0, whole);  // a pipelined next request stays
            connection.state = State::busy;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                jobs.push_back(std::move(job));
            }
            jobsWaiting.notify_one();
        }
    }

    void takeBackFinished() {
        std::vector<std::pair<int, bool>> back;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            back.swap(finished);
        }
        const Clock::time_point now = Clock::now();
        for (const auto& [fd, open] : back) {
            Connection& connection = connections[fd];
            if (!open) {
                drop(fd);
                continue;
            }
            connection.state = State::idle;
            connection.since = now;
            connection.deadline = now + idleDeadline;
            advance(fd, connection);
        }
    }

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                jobsWaiting.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            bool sent = false;
            try {
                const WerkbankResponse response = handler.handle(job.head.request);
                sent = sendAll(job.fd, werkbankResponseBytes(response, job.head.keepAlive, job.head.headOnly));
            } catch (const std::exception&) {
                // No memory for the answer's bytes: the connection closes unanswered.
            }
            {
                const std::lock_guard<std::mutex> lock(mutex);
                finished.emplace_back(job.fd, sent && job.head.keepAlive);
            }
            const char byte = 'f';
            [[maybe_unused]] const ssize_t n = write(wake[1], &byte, 1);
        }
    }
};

WerkbankServer::WerkbankServer(const WerkbankHandler& handler, std::vector<int> listeners)
    : loop(std::make_unique<Loop>(handler, std::move(listeners))) {}

WerkbankServer::~WerkbankServer() = default;

void WerkbankServer::serve() { loop->serve(); }

void WerkbankServer::stop() { loop->stop(); }
