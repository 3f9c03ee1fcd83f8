/*
 * Writes a text to a uniquely named temporary, syncs and closes it, and only then gives it the
 * final name. Each step runs only if the earlier ones succeeded, except that the descriptor is
 * closed in any case. All names are resolved relative to the folder descriptor, so the temporary
 * and the target share a directory.
 */
#include "WholeFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

WholeWrite writeWholeAt(int folder, const std::string& name, const std::string& text, mode_t mode, bool replace,
                        const std::string& temporaryPrefix) {
    WholeWrite result;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        std::uint64_t tag = 0;
        // getentropy, not getrandom: emscripten's C library has only the former.
        if (getentropy(&tag, sizeof tag) != 0) continue;
        temporary = temporaryPrefix + std::to_string(tag) + ".tmp";
        // O_EXCL refuses a name that already exists, and the next attempt draws a new tag.
        fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    }
    if (fd < 0) return {WholeWrite::notCreated, errno};
    bool written = true;
    // write may take only part: after 4 of 10 bytes the next call starts at byte 4. An empty text
    // skips the loop and yields an empty file.
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    written = written && fsync(fd) == 0;
    // close stands first so that it runs even after a failed write.
    written = close(fd) == 0 && written;
    int renamed = -1;
    if (written) {
        if (replace) {
            renamed = renameat(folder, temporary.c_str(), folder, name.c_str());
        } else {
#ifdef RENAME_NOREPLACE
            renamed = renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
#else
            // A C library without renameat2 (emscripten's): a hard link
            // refuses an existing name as that rename does.
            renamed = linkat(folder, temporary.c_str(), folder, name.c_str(), 0);
            if (renamed == 0) unlinkat(folder, temporary.c_str(), 0);
#endif
        }
    }
    if (renamed != 0) {
        // errno is saved before unlinkat can change it.
        result = {written ? WholeWrite::notRenamed : WholeWrite::notWritten, errno};
        unlinkat(folder, temporary.c_str(), 0);
        return result;
    }
    // Syncs the directory entry, since syncing the file does not cover its new name.
    fsync(folder);
    return result;
}
