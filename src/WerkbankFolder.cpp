#include "WerkbankFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "TracePage.h"
#include "WerkbankHandler.h"
#include "WerkbankRefusal.h"

namespace {

// A graph file larger than this holds far more than a page can show.
constexpr off_t fileSizeLimit = 4 << 20;

// A descriptor that closes itself.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// The length of the UTF-8 sequence at `at`, or 0 when none starts there: no
// overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t utf8Sequence(const std::string& text, std::size_t at) {
    const auto byte = [&text](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0; };
    const unsigned lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned next = byte(at + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

}  // namespace

std::optional<std::string> badFileName(const std::string& name) {
    if (name.empty()) return "Der Dateiname ist leer";
    if (name.size() > werkbankNameLimit) {
        return "Der Dateiname ist länger als " + std::to_string(werkbankNameLimit) + " Bytes";
    }
    if (name[0] == '.') return "Der Dateiname darf nicht mit einem Punkt beginnen";
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x20 || byte == 0x7F) return "Der Dateiname enthält ein Steuerzeichen";
        if (byte == '/') return "Der Dateiname darf keinen Pfad enthalten, nur einen Namen im Ordner";
        const std::size_t length = utf8Sequence(name, at);
        if (length == 0) return "Der Dateiname ist kein gültiges UTF-8";
        at += length;
    }
    return std::nullopt;
}

std::optional<WerkbankGraph> readGraphIn(int folder, const std::string& name, bool quiet) {
    const auto fail = [&](int status, const std::string& reason) -> std::optional<WerkbankGraph> {
        if (quiet) return std::nullopt;
        refuse(status, reason);
    };
    const Descriptor file(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.fd < 0 || fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return fail(404, name + ": keine lesbare Datei im Ordner");
    }
    if (status.st_size > fileSizeLimit) return fail(413, name + ": zu groß für eine Seite");
    try {
        // Through the descriptor, so that what was checked is what is read.
        const GraphFile contents = readGraphFile("/proc/self/fd/" + std::to_string(file.fd));
        const EdgeWeightedGraph G(contents);  // checks the edges as the menu does
        if (isTooLargeForPage(G.getV(), G.getE())) return fail(413, name + ": " + tooLargeReason(G.getV(), G.getE()));
        WerkbankGraph graph;
        graph.V = contents.vertexCount;
        graph.undirected = contents.edges;
        for (const FileEdge& e : graph.undirected) {
            if (!std::isfinite(e.weight)) return fail(400, name + ": ein Gewicht ist keine endliche Zahl");
        }
        graph.directed = contents.edges;
        return graph;
    } catch (const std::runtime_error& e) {
        return fail(400, name + " konnte nicht eingelesen werden: " + e.what());
    }
}

std::vector<std::string> graphFilesIn(int folder) {
    std::vector<std::string> names;
    // A descriptor of its own: a dup() would share the reading position
    // with every other listing at the same time.
    const int copy = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!listing) {
        if (copy >= 0) close(copy);
        refuse(500, "Der Ordner lässt sich nicht lesen");
    }
    rewinddir(listing);
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (!badFileName(name) && readGraphIn(folder, name, true)) names.push_back(name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

void saveIn(int folder, const std::string& name, const std::string& text, bool overwrite) {
    struct stat existing {};
    const bool exists = fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !overwrite) refuse(409, name + " gibt es schon; überschreiben?");
    if (exists && !S_ISREG(existing.st_mode)) refuse(409, name + " ist keine gewöhnliche Datei");

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        std::uint64_t tag = 0;
        if (getrandom(&tag, sizeof tag, 0) != static_cast<ssize_t>(sizeof tag)) continue;
        temporary = ".werkbank-" + std::to_string(tag) + ".tmp";
        fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    if (fd < 0) refuse(500, "Im Ordner lässt sich keine Datei anlegen: " + std::string(std::strerror(errno)));
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    int renamed = -1;
    if (written) {
        renamed = overwrite ? renameat(folder, temporary.c_str(), folder, name.c_str())
                            : renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
    }
    const int renameError = errno;
    if (renamed != 0) {
        unlinkat(folder, temporary.c_str(), 0);
        if (written && renameError == EEXIST) refuse(409, name + " gibt es schon; überschreiben?");
        refuse(500, name + " lässt sich nicht schreiben: " + std::strerror(renameError));
    }
    fsync(folder);
}
