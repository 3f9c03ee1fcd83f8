// Collects what std::cout receives while the object lives.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

class CaptureStdout {
public:
    CaptureStdout() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}
    // Puts the old buffer back before buffer_ is destroyed; nested captures must end in reverse
    // order.
    ~CaptureStdout() { std::cout.rdbuf(previous_); }
    CaptureStdout(const CaptureStdout&) = delete;
    CaptureStdout& operator=(const CaptureStdout&) = delete;

    std::string text() const { return buffer_.str(); }

private:
    // Must stay declared before previous_, whose initializer already points std::cout at this
    // buffer.
    std::ostringstream buffer_;
    std::streambuf* previous_;
};
