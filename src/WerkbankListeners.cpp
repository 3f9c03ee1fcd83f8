/*
 * Prepares what a server needs before it accepts its first connection: a random secret, a folder
 * cleared of leftover temporaries, and loopback sockets. The three parts share no state and can be
 * called independently. The cleanup passes each directory entry through a strict name test, then
 * checks its type and age before deleting it. The socket part opens IPv4 first, reads back the
 * port number it got, and asks for the same number on IPv6, starting over when that fails and the
 * caller named no port.
 */
#include "WerkbankListeners.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <stdexcept>

std::string werkbankSecret() {
    unsigned char bytes[32];
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues at `filled` until all 32 are there.
    while (filled < sizeof bytes) {
        const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(std::string("kein Zufall vom System: ") + std::strerror(errno));
        filled += static_cast<std::size_t>(n);
    }
    static const char hex[] = "0123456789abcdef";
    std::string secret;
    for (const unsigned char byte : bytes) {
        // High half first, so the byte 0xA7 becomes "a7" and 32 bytes give 64 digits.
        secret += hex[byte >> 4];
        secret += hex[byte & 15];
    }
    return secret;
}

bool isStaleTemporary(const std::string& name) {
    const std::string prefix = ".werkbank-";
    const std::string suffix = ".tmp";
    // The fixed parts take 10 and 4 characters, so a name needs at least 15: ".werkbank-.tmp"
    // fails for lack of a digit. The length test also keeps the later compare and iterator offsets
    // inside the string.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                       [](char c) { return c >= '0' && c <= '9'; });
}

int removeStaleTemporaries(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    // On success the stream owns `fd`, and closedir closes it; only the failure branch closes it
    // directly.
    DIR* listing = fdopendir(fd);
    if (!listing) {
        close(fd);
        return 0;
    }
    int removed = 0;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (!isStaleTemporary(name)) continue;
        struct stat status {};
        // Looking up names relative to `fd` stays in the opened folder even if its path is renamed
        // meanwhile. A symbolic link is examined itself, not its target, and so is skipped as not
        // regular.
        if (fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) continue;
        // A second Werkbank on the same folder may be writing this one now.
        if (now - status.st_mtime < werkbankStaleSeconds) continue;
        if (unlinkat(fd, name.c_str(), 0) == 0) ++removed;
    }
    closedir(listing);
    return removed;
}

namespace {

constexpr int listenBacklog = 128;

// A listening socket on the loopback address of `family`, or -1 with errno.
int listenOn(int family, int port) {
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // SO_REUSEADDR so that a restart need not wait for old connections;
    // never SO_REUSEPORT, which would let a second server share the port.
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    int bound = -1;
    if (family == AF_INET) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } else {
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(static_cast<std::uint16_t>(port));
        address.sin6_addr = in6addr_loopback;
        bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    if (bound != 0 || listen(fd, listenBacklog) != 0) {
        // close may overwrite errno, which the caller reads to tell a missing IPv6 from a taken
        // port.
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Finds the number the kernel chose when bind was given port 0. It reads an IPv4 address
// structure, so it suits only the AF_INET socket.
int portOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
    return ntohs(address.sin_port);
}

// The machine has no IPv6 loopback at all: then nobody can take [::1].
bool noIpv6(int error) { return error == EAFNOSUPPORT || error == EADDRNOTAVAIL; }

}  // namespace

// 127.0.0.1 and [::1] on one port, both or neither, so that "localhost"
// reaches this server whichever address a browser tries first.
WerkbankListeners bindWerkbankListeners(std::optional<int> port) {
    WerkbankListeners taken;
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int v4 = listenOn(AF_INET, port.value_or(0));
        if (v4 < 0) {
            taken.error = port ? "Port " + std::to_string(*port) + " auf 127.0.0.1 ist belegt oder gesperrt"
                               : "auf 127.0.0.1 ist kein Port frei";
            return taken;
        }
        const int number = portOf(v4);
        const int v6 = listenOn(AF_INET6, number);
        // errno is still that of the failed listenOn, so no call may come between the two.
        if (v6 >= 0 || noIpv6(errno)) {
            taken.fds.push_back(v4);
            if (v6 >= 0) taken.fds.push_back(v6);
            taken.port = number;
            return taken;
        }
        // The IPv4 socket is given up as well. With a free choice of port the next round draws
        // another number, up to 64 times; a requested port fails at once.
        close(v4);
        if (port) {
            taken.error = "Port " + std::to_string(*port) + " auf [::1] ist belegt oder gesperrt";
            return taken;
        }
    }
    taken.error = "auf 127.0.0.1 und [::1] ist kein Port frei";
    return taken;
}
