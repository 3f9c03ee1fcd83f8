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

// Unicode's format characters (category Cf, Unicode 15): invisible, and some
// turn the text around them (U+202E writes what follows right to left).
inline bool isFormatCharacter(unsigned c) {
    static const unsigned ranges[][2] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (const auto& range : ranges) {
        if (c >= range[0] && c <= range[1]) return true;
    }
    return false;
}

// A character that changes how the text around it reads, or that no one
// sees: a format character or a C1 control (U+0080-U+009F).
inline bool readsAsOther(unsigned c) { return (c >= 0x80 && c <= 0x9F) || isFormatCharacter(c); }
