// Writing a file whole: first into a new file beside it, then renamed over
// its name, so that a failure (a full disk, a size limit, a kill) leaves
// the old file, or none, and never a fragment.
#pragma once

#include <sys/types.h>

#include <string>

struct WholeWrite {
    enum Failure { none, notCreated, notWritten, notRenamed } failed = none;
    int error = 0;  // errno of the step that failed
    explicit operator bool() const { return failed == none; }
};

// Writes `text` as `name` inside the folder of the descriptor `folder`,
// through the temporary file `temporaryPrefix` + a random number + ".tmp"
// there, created with `mode` (less the umask) and synced before the rename.
// With `replace`, the rename replaces a file of that name; without, it
// fails with EEXIST when there is one. A temporary that is not renamed is
// removed.
WholeWrite writeWholeAt(int folder, const std::string& name, const std::string& text, mode_t mode, bool replace,
                        const std::string& temporaryPrefix);
