/*
 * Converts text between code page 1252 bytes, UTF-16 and UTF-8, always by way of code points.
 * AppendUtf8 writes one code point as UTF-8, NextCodePoint reads one from UTF-8, and UnitsToUtf8
 * pairs surrogates for any source of UTF-16 units. Bad input never stops a conversion: it becomes
 * U+FFFD, or '?' when the target is code page 1252.
 */
#include "platform/TextCodec.h"

#include <vector>

namespace tk3d {
namespace {

// Code points of bytes 0x80..0x9F in code page 1252 (0xFFFD: undefined).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Writes 1 to 4 bytes chosen by the code point's range; e.g. U+00E9 is below 0x800, so it takes
// two bytes: 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Only bytes 0x80..0x9F go through the table; every other byte is its own code point, as in
// Latin-1.
char32_t AnsiToCodePoint(uint8_t c) {
    if (c >= 0x80 && c < 0xA0) return kCp1252High[c - 0x80];
    return c;
}

// Decodes one UTF-8 sequence at s[i], advancing i; invalid input gives U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const uint8_t c = uint8_t(s[i++]);
    if (c < 0x80) return c;
    int extra;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        // A missing or wrong continuation byte is not consumed, so the next call starts decoding
        // at it.
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
    }
    // Values past U+10FFFF or in the surrogate range are not code points, so they become U+FFFD
    // like malformed bytes.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char ch : ansi) AppendUtf8(out, AnsiToCodePoint(uint8_t(ch)));
    return out;
}

namespace {

// n UTF-16 units, unit(i) giving the i-th.
template <class TUnit>
std::string UnitsToUtf8(TUnit unit, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = unit(i);
        // A high surrogate followed by a low one combines; e.g. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600, and i skips the low unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace

std::string Utf16ToUtf8(const char16_t* u, size_t n) {
    return UnitsToUtf8([u](size_t i) { return u[i]; }, n);
}

// Unit i is the little-endian pair at bytes 2i and 2i+1; count is in units, so bytes must hold 2 *
// count bytes.
std::string Utf16LEBytesToUtf8(const uint8_t* bytes, size_t count) {
    // Decoded in place: every text of a file comes through here.
    return UnitsToUtf8([bytes](size_t i) { return char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)); }, count);
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp = NextCodePoint(s, i);
        // Code points above U+FFFF split into a surrogate pair; the U+FFFD given for bad input
        // stays a single unit.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        const char32_t cp = NextCodePoint(s, i);
        // ASCII and 0xA0..0xFF map to the same byte; others search the table's 32 entries, where
        // entries marked U+FFFD never match.
        if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) {
            out += char(cp);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == cp && cp != 0xFFFD) mapped = char(0x80 + k);
        out += mapped;
    }
    return out;
}

}  // namespace tk3d
