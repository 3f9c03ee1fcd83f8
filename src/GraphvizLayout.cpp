#include "GraphvizLayout.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace {

// Measured with Graphviz 2.43 (README): dot's layered drawing, which the
// README's pictures show, takes up to 1.3 s within 100 vertices and 150
// edges, then grows steeply (3 to 7 s at 100 and 250, 32 s at 300 and
// 500). Beyond, neato with overlapping vertices pushed apart takes at most
// 2.4 s within the page's limit, far from the command line's time limit.
constexpr int layeredVertices = 100;
constexpr int layeredEdges = 150;

// Restores the previous handling of SIGPIPE when it ends: a dot that quits
// early must not end this program while it writes to it.
class IgnoredBrokenPipe {
public:
    IgnoredBrokenPipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previous);
    }
    ~IgnoredBrokenPipe() { sigaction(SIGPIPE, &previous, nullptr); }
    IgnoredBrokenPipe(const IgnoredBrokenPipe&) = delete;
    IgnoredBrokenPipe& operator=(const IgnoredBrokenPipe&) = delete;

private:
    struct sigaction previous {};
};

// A pipe whose ends close themselves.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() {
        if (pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
    }
    ~Pipe() {
        close(0);
        close(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool ok() const { return ends[0] >= 0; }
    void close(int k) {
        if (ends[k] >= 0) ::close(ends[k]);
        ends[k] = -1;
    }
};

}  // namespace

std::vector<std::string> layoutArguments(int vertexCount, int edgeCount) {
    if (vertexCount <= layeredVertices && edgeCount <= layeredEdges) return {"-Tsvg"};
    return {"-Kneato", "-Goverlap=scale", "-Tsvg"};
}

std::optional<std::string> layoutWithDot(const std::string& program, const std::vector<std::string>& arguments,
                                         int seconds, const std::string& dotText, std::string& error, bool& missing,
                                         const std::function<void()>& slow) {
    missing = false;
    const IgnoredBrokenPipe ignored;
    Pipe in;
    Pipe out;
    if (!in.ok() || !out.ok()) {
        error = "keine Pipe für " + program + ": " + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.ends[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.ends[1], 1);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    in.close(0);
    out.close(1);
    if (spawned != 0) {
        missing = spawned == ENOENT;
        error = program + " lässt sich nicht starten: " + std::strerror(spawned);
        return std::nullopt;
    }

    // Write and read in turns, so that neither side waits for the other
    // with a full pipe.
    fcntl(in.ends[1], F_SETFL, O_NONBLOCK);
    std::string svg;
    std::size_t written = 0;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::seconds(seconds);
    auto notice = slow ? started + std::chrono::seconds(2) : deadline;  // when to call slow; deadline once called
    bool timedOut = false;
    while (out.ends[0] >= 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            timedOut = true;
            break;
        }
        if (now >= notice) {
            slow();
            notice = deadline;
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(deadline, notice) - now);
        pollfd fds[2] = {{out.ends[0], POLLIN, 0}, {in.ends[1], POLLOUT, 0}};
        const nfds_t count = in.ends[1] >= 0 ? 2 : 1;
        if (poll(fds, count, static_cast<int>(wait.count()) + 1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(in.ends[1], dotText.data() + written, dotText.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == dotText.size()) in.close(1);
        }
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            char buffer[1 << 16];
            const ssize_t n = read(out.ends[0], buffer, sizeof buffer);
            if (n > 0) {
                svg.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                out.close(0);
            }
        }
    }
    in.close(1);
    out.close(0);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        error = program + " brauchte länger als " + std::to_string(seconds) + " Sekunden";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || written != dotText.size()) {
        error = program + " ist gescheitert";
        return std::nullopt;
    }
    // The page holds the drawing itself, without dot's XML prolog.
    const std::size_t begin = svg.find("<svg");
    if (begin == std::string::npos) {
        error = program + " schrieb kein SVG";
        return std::nullopt;
    }
    return svg.substr(begin);
}
