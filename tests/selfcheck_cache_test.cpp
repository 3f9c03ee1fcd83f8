// The self-check keeps the parses of big graph files only while it runs:
// afterwards the menu's own reads must not find them, and their memory must
// be free again. This program runs the real self-check runner over one test
// case of its own that reads a big file twice, and counts the bytes that
// operator new holds before, during and after.

#include <malloc.h>

#include <atomic>
#include <catch2/catch.hpp>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "GraphFile.h"
#include "SelfCheckRunner.h"
#include "TempGraphFile.h"

namespace {

std::atomic<long long> liveBytes{0};  // held through operator new now

long long held() { return liveBytes.load(); }

std::string bigFile;       // the graph file the self-check reads
long long heldDuring = 0;  // bytes still held after the self-check's reads, their results gone
long long heldBefore = 0;  // bytes held when it began

}  // namespace

// Every plain form of new and delete, so that all of them count and none
// is paired with the sanitizers' own.
void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    liveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t /*size*/) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t& /*tag*/) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t& /*tag*/) noexcept { operator delete(p); }

TEST_CASE("A big graph file read twice in the self-check") {
    const long long before = held();
    {
        const GraphFile first = readGraphFile(bigFile);
        const GraphFile second = readGraphFile(bigFile);
        REQUIRE(first.edges.size() == second.edges.size());
    }
    heldDuring = held() - before;
}

int main() {
    // Over a megabyte, so that it is remembered.
    std::string text = "1000\n200000\n";
    for (int i = 0; i < 200000; ++i) text += std::to_string(i % 1000) + " " + std::to_string(i * 7 % 1000) + " 2.5\n";
    const TempGraphFile file(text);
    bigFile = file.path();
    const long long size = static_cast<long long>(text.size());
    text = std::string();

    heldBefore = held();
    runSelfCheck();
    const long long heldAfter = held() - heldBefore;

    // While the self-check ran, its parse of the file (the text and the
    // edges, more than the file's size) stayed after the results were gone.
    std::printf("file %lld bytes; held during the self-check %lld, after it %lld\n", size, heldDuring, heldAfter);
    bool ok = true;
    if (heldDuring < size) {
        std::printf("the self-check did not keep its parse while it ran\n");
        ok = false;
    }
    if (heldAfter > size / 8) {
        std::printf("the parse outlived the self-check\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
