/*
 * Lists, reads and saves the graph files of one folder, which the caller holds open as a directory
 * descriptor. Files and texts from the page both end in checkedGraph, which parses them and checks
 * size and weights. Problems are reported through a function passed in, so that a quiet read
 * yields nothing where another one refuses with a status code. A listing tries each file quietly
 * and remembers the verdicts in a map shared between threads under a mutex. Reading and saving
 * take the name as given, so testing it with badFileName or badNewFileName is up to the caller.
 */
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
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include "Console.h"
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
        // A negative number stands for a failed open, which leaves nothing to close.
        if (fd >= 0) close(fd);
    }
    // A copy would close the same number twice, and by the second time it might belong to another
    // open file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

}  // namespace

// Returns the reason against the name, or nothing when the name is acceptable.
std::optional<std::string> badFileName(const std::string& name) {
    if (name.empty()) return "Der Dateiname ist leer";
    if (name.size() > werkbankNameLimit) {
        return "Der Dateiname ist länger als " + std::to_string(werkbankNameLimit) + " Bytes";
    }
    // This also covers "." and ".." and the ".werkbank-" prefix that saveIn passes for its
    // writing, so none of these appear in a listing.
    if (name[0] == '.') return "Der Dateiname darf nicht mit einem Punkt beginnen";
    // Moves on by whole characters. Testing the first byte for control characters and slashes is
    // enough, since the later bytes of a well-formed sequence are 0x80 or above.
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x20 || byte == 0x7F) return "Der Dateiname enthält ein Steuerzeichen";
        if (byte == '/') return "Der Dateiname darf keinen Pfad enthalten, nur einen Namen im Ordner";
        std::size_t length = 0;
        decodeUtf8(name, at, length);
        // Has to return here: with length 0 the position would not advance and the loop would not
        // end.
        if (length == 0) return "Der Dateiname ist kein gültiges UTF-8";
        at += length;
    }
    return std::nullopt;
}

// Stricter than badFileName, which is the test a listing uses: an existing file with an invisible
// character in its name can still be listed.
std::optional<std::string> badNewFileName(const std::string& name) {
    if (std::optional<std::string> bad = badFileName(name)) return bad;
    // badFileName has already established valid UTF-8, so each length is at least 1 and the loop
    // ends.
    for (std::size_t at = 0; at < name.size();) {
        std::size_t length = 0;
        const unsigned c = decodeUtf8(name, at, length);
        if (readsAsOther(c)) {
            // The longest text, "<U+10FFFF>", takes 10 characters and the terminator. Short codes
            // are padded to four digits, as in "<U+00AD>".
            char code[16];
            std::snprintf(code, sizeof code, "<U+%04X>", c);
            return "Der Dateiname enthält " + std::string(code) +
                   ", ein Zeichen, das man nicht sieht oder das die Leserichtung ändert";
        }
        at += length;
    }
    return std::nullopt;
}

namespace {

// What a file of the folder and a text from the page share once its size was
// checked; `shown` names it in a refusal.
std::optional<WerkbankGraph> checkedGraph(const std::string& shown, const std::function<GraphFile()>& read,
                                          const std::function<void(int, const std::string&)>& fail) {
    try {
        const GraphFile contents = read();
        // Serves just for the checks and the counts; the result takes its edges from the file's
        // contents.
        const EdgeWeightedGraph G(contents);  // checks the edges as the menu does
        if (isTooLargeForPage(G.getV(), G.getE())) {
            fail(413, shown + ": " + tooLargeReason(G.getV(), G.getE()));
            return std::nullopt;
        }
        WerkbankGraph graph;
        graph.V = contents.vertexCount;
        graph.undirected = contents.edges;
        for (const FileEdge& e : graph.undirected) {
            if (!std::isfinite(e.weight)) {
                fail(400, shown + ": ein Gewicht ist keine endliche Zahl");
                return std::nullopt;
            }
        }
        // Both views start from the same list, so an edge has the same position in each.
        graph.directed = contents.edges;
        return graph;
    } catch (const std::runtime_error& e) {
        fail(400, shown + " konnte nicht eingelesen werden: " + e.what());
        return std::nullopt;
    }
}

std::optional<WerkbankGraph> readOpened(const Descriptor& file, const struct stat& status, const std::string& name,
                                        bool quiet) {
    const std::string shown = printableName(name, true);
    // When quiet, the reason is dropped and the caller gets the empty result returned after each
    // call of fail.
    const auto fail = [quiet](int code, const std::string& reason) {
        if (!quiet) refuse(code, reason);
    };
    if (file.fd < 0 || !S_ISREG(status.st_mode)) {
        fail(404, shown + ": keine lesbare Datei im Ordner");
        return std::nullopt;
    }
    // Tested before any reading. The limit is 4,194,304 bytes, and a file of exactly that size is
    // still read.
    if (status.st_size > fileSizeLimit) {
        fail(413, shown + ": zu groß für eine Seite");
        return std::nullopt;
    }
    // Through the descriptor, so that what was checked is what is read.
    return checkedGraph(
        shown, [&] { return readGraphFile("/proc/self/fd/" + std::to_string(file.fd)); }, fail);
}

int openIn(int folder, const std::string& name) {
    // O_NOFOLLOW makes the open fail on a symbolic link. O_NONBLOCK keeps it from waiting for a
    // writer on a named pipe, which the test for a regular file then turns away. O_CLOEXEC keeps
    // the descriptor out of programs started meanwhile.
    return openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Whether a file is listed, by the file's identity and state: a listing
// reads only what changed since the last one.
struct FileState {
    dev_t device;
    ino_t inode;
    off_t size;
    std::int64_t seconds;
    long nanoseconds;
    // The map finds a verdict by this order, so all five fields must take part: one left out would
    // let a changed file pass for the old one.
    bool operator<(const FileState& other) const {
        return std::tie(device, inode, size, seconds, nanoseconds) <
               std::tie(other.device, other.inode, other.size, other.seconds, other.nanoseconds);
    }
};
// 65,536 verdicts. Each change of a file adds a new key and the old one stays, so the map needs a
// bound.
constexpr std::size_t verdictLimit = 1 << 16;
std::mutex verdictsHeld;
std::map<FileState, bool> verdicts;

bool listed(int folder, const std::string& name) {
    const Descriptor file(openIn(folder, name));
    struct stat status {};
    if (file.fd < 0 || fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const FileState state{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
    {
        // Held just for the lookup, not while the file is read, so one slow file does not stop
        // other listings. Two threads may then read the same file and store its verdict twice.
        const std::lock_guard<std::mutex> hold(verdictsHeld);
        const auto known = verdicts.find(state);
        if (known != verdicts.end()) return known->second;
    }
    const bool verdict = readOpened(file, status, name, true).has_value();
    const std::lock_guard<std::mutex> hold(verdictsHeld);
    // Forgetting everything costs later listings a fresh reading of the files, nothing else.
    if (verdicts.size() >= verdictLimit) verdicts.clear();
    verdicts[state] = verdict;
    return verdict;
}

}  // namespace

std::optional<WerkbankGraph> readGraphIn(int folder, const std::string& name, bool quiet) {
    const Descriptor file(openIn(folder, name));
    struct stat status {};
    // Mode 0 is no regular file, so a failed fstat ends in the same 404 as a failed open.
    if (file.fd >= 0 && fstat(file.fd, &status) != 0) status.st_mode = 0;
    return readOpened(file, status, name, quiet);
}

WerkbankGraph graphOfText(const std::string& name, const std::string& text) {
    const std::string shown = printableName(name, true);
    if (text.size() > static_cast<std::size_t>(fileSizeLimit)) refuse(413, shown + ": zu groß für eine Seite");
    // The dereference relies on refuse not returning: after each call of fail, checkedGraph would
    // return an empty optional.
    return *checkedGraph(
        shown, [&] { return readGraphText(text); }, [](int status, const std::string& reason) { refuse(status, reason); });
}

std::vector<std::string> graphFilesIn(int folder) {
    std::vector<std::string> names;
    // A descriptor of its own: a dup() would share the reading position
    // with every other listing at the same time.
    const int copy = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!listing) {
        // fdopendir takes over the descriptor only when it succeeds. After that closedir closes
        // it, but on failure it has to be closed here.
        if (copy >= 0) close(copy);
        refuse(500, "Der Ordner lässt sich nicht lesen");
    }
    rewinddir(listing);
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        // The name is tested first, so that a rejected one is never opened.
        if (!badFileName(name) && listed(folder, name)) names.push_back(name);
    }
    closedir(listing);
    // readdir promises no order. This one compares bytes, which puts "B.txt" before "a.txt".
    std::sort(names.begin(), names.end());
    return names;
}

void saveIn(int folder, const std::string& name, const std::string& text, bool overwrite) {
    struct stat existing {};
    // Looks at a symbolic link itself, not at its target. A link thus counts as existing but not
    // as a regular file, and is refused even when overwriting is allowed.
    const bool exists = fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !overwrite) refuse(409, printableName(name, true) + " gibt es schon; überschreiben?");
    if (exists && !S_ISREG(existing.st_mode)) refuse(409, printableName(name, true) + " ist keine gewöhnliche Datei");

    const WholeWrite saved = writeWholeAt(folder, name, text, 0644, overwrite, ".werkbank-");
    if (saved.failed == WholeWrite::notCreated) {
        refuse(500, "Im Ordner lässt sich keine Datei anlegen: " + std::string(std::strerror(saved.error)));
    }
    // The file can appear between the test above and the end of the writing. The answer is then
    // the same as if it had been there from the start.
    if (saved.failed == WholeWrite::notRenamed && saved.error == EEXIST) {
        refuse(409, printableName(name, true) + " gibt es schon; überschreiben?");
    }
    if (!saved) refuse(500, printableName(name, true) + " lässt sich nicht schreiben: " + std::strerror(saved.error));
}
