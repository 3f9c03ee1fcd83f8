// A graph file with the given text, removed again when the object goes.
#pragma once

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class TempGraphFile {
public:
    explicit TempGraphFile(const std::string& content) {
        static std::atomic<int> counter{0};
        path_ = (std::filesystem::temp_directory_path() /
                 ("kantenwerk-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".txt"))
                    .string();
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempGraphFile() {
        std::error_code ignored;  // a file that is already gone is fine
        std::filesystem::remove(path_, ignored);
    }
    TempGraphFile(const TempGraphFile&) = delete;
    TempGraphFile& operator=(const TempGraphFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
