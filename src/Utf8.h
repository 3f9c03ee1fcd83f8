// The one UTF-8 decoder of the program, for the console's names and the
// Werkbank's file names.
#pragma once

#include <cstddef>
#include <string>

// The code point of the well-formed UTF-8 sequence at `at` and its length,
// or length 0 when none starts there: no overlong forms, no surrogates,
// nothing past U+10FFFF.
inline unsigned decodeUtf8(const std::string& text, std::size_t at, std::size_t& length) {
    const auto byte = [&text](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(at);
    length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    unsigned c = 0;
    std::size_t needed = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 3;
        c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 4;
        c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < needed; ++k) {
        const unsigned next = byte(at + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
        c = c << 6 | (next & 0x3F);
    }
    length = needed;
    return c;
}
