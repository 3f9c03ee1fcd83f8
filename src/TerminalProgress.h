// A progress line for long searches: "taken/total" on standard error,
// rewritten in place, shown only while standard error is a terminal and
// only once the work has run for about two seconds, and wiped when the
// object goes. Standard output is never touched, so the console's text is
// the same with or without it, and pipes and tests see nothing.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include <unistd.h>

class TerminalProgress {
public:
    TerminalProgress(std::string label, long long total)
        : label(std::move(label)), total(total), terminal(isatty(STDERR_FILENO) == 1) {}
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;
    ~TerminalProgress() {
        if (shownWidth > 0) std::fprintf(stderr, "\r%*s\r", shownWidth, "");
    }

    void show(long long done) {
        if (!terminal || std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) return;
        const int width = std::fprintf(stderr, "\r%s %lld/%lld", label.c_str(), done, total) - 1;
        if (width > shownWidth) shownWidth = width;
        std::fflush(stderr);
    }

private:
    std::string label;
    long long total;
    bool terminal;       // standard error is a terminal
    int shownWidth = 0;  // characters of the widest line shown, 0 while none is
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
