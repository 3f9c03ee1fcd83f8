#include "WerkbankFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "TracePage.h"
#include "Utf8.h"
#include "WerkbankHandler.h"
#include "WerkbankRefusal.h"
#include "WholeFile.h"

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
        std::size_t length = 0;
        decodeUtf8(name, at, length);
        if (length == 0) return "Der Dateiname ist kein gültiges UTF-8";
        at += length;
    }
    return std::nullopt;
}

namespace {

// What readGraphIn and graphOfText share once the file's size was checked.
std::optional<WerkbankGraph> checkedGraph(const std::string& name, const std::function<GraphFile()>& read,
                                          const std::function<void(int, const std::string&)>& fail) {
    try {
        const GraphFile contents = read();
        const EdgeWeightedGraph G(contents);  // checks the edges as the menu does
        if (isTooLargeForPage(G.getV(), G.getE())) {
            fail(413, name + ": " + tooLargeReason(G.getV(), G.getE()));
            return std::nullopt;
        }
        WerkbankGraph graph;
        graph.V = contents.vertexCount;
        graph.undirected = contents.edges;
        for (const FileEdge& e : graph.undirected) {
            if (!std::isfinite(e.weight)) {
                fail(400, name + ": ein Gewicht ist keine endliche Zahl");
                return std::nullopt;
            }
        }
        graph.directed = contents.edges;
        return graph;
    } catch (const std::runtime_error& e) {
        fail(400, name + " konnte nicht eingelesen werden: " + e.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<WerkbankGraph> readGraphIn(int folder, const std::string& name, bool quiet) {
    const auto fail = [&](int status, const std::string& reason) {
        if (!quiet) refuse(status, reason);
    };
    const Descriptor file(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.fd < 0 || fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        fail(404, name + ": keine lesbare Datei im Ordner");
        return std::nullopt;
    }
    if (status.st_size > fileSizeLimit) {
        fail(413, name + ": zu groß für eine Seite");
        return std::nullopt;
    }
    // Through the descriptor, so that what was checked is what is read.
    return checkedGraph(
        name, [&] { return readGraphFile("/proc/self/fd/" + std::to_string(file.fd)); }, fail);
}

WerkbankGraph graphOfText(const std::string& name, const std::string& text) {
    if (text.size() > static_cast<std::size_t>(fileSizeLimit)) refuse(413, name + ": zu groß für eine Seite");
    return *checkedGraph(
        name, [&] { return readGraphText(text); }, [](int status, const std::string& reason) { refuse(status, reason); });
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

    const WholeWrite saved = writeWholeAt(folder, name, text, 0644, overwrite, ".werkbank-");
    if (saved.failed == WholeWrite::notCreated) {
        refuse(500, "Im Ordner lässt sich keine Datei anlegen: " + std::string(std::strerror(saved.error)));
    }
    if (saved.failed == WholeWrite::notRenamed && saved.error == EEXIST) {
        refuse(409, name + " gibt es schon; überschreiben?");
    }
    if (!saved) refuse(500, name + " lässt sich nicht schreiben: " + std::strerror(saved.error));
}
