/*
 * Decimal reading, hex digits, space trimming and text building for table settings and file
 * headers. The two decimal readers share one blank-and-sign skipper but differ on overflow: AtoI
 * wraps, Decimal holds at the nearest limit. Fill is a place-filler that never reads past its
 * value list, and Format is the printf-style one.
 */
#include "util/cmcStr.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace cmcStr {

namespace {

// Leading blanks and a sign, as both decimal readers allow them; returns
// where the digits begin.
size_t SkipBlanksAndSign(std::string_view text, bool& negative) {
    // Only spaces and tabs count as blanks, so " \t-12" leaves i at 3 with negative set.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

}  // namespace

int32_t AtoI(std::string_view text) {
    bool negative = false;
    size_t i = SkipBlanksAndSign(text, negative);
    // Accumulate in unsigned so an overlong number wraps instead of overflowing.
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    }
    if (negative) {
        // Negation in unsigned arithmetic: "-5" gives 4294967291, which the cast turns back into
        // -5.
        value = 0u - value;
    }
    return static_cast<int32_t>(value);
}

std::optional<int32_t> Decimal(std::string_view text) {
    bool negative = false;
    size_t i = SkipBlanksAndSign(text, negative);
    // Empty text, or text of nothing but blanks and a sign, gives none.
    if (i == text.size()) {
        return std::nullopt;
    }
    // Counted in 64 bits and held at the limit once past it, so no length of
    // digits can overflow.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    }
    if (negative) {
        // kLimit is INT32_MAX + 1, so "-2147483648" and any larger magnitude both give INT32_MIN.
        return static_cast<int32_t>(-value);
    }
    // A positive value held at kLimit comes back as INT32_MAX, e.g. "3000000000" gives 2147483647.
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This first pass only measures the length, on a copy, because args cannot be walked twice. A
    // result of zero or below gives an empty string.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

std::string Fill(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' as the last character has nothing after it and is copied as it stands.
        const char place = i + 1 < text.size() && text[i] == '%' ? text[i + 1] : '\0';
        if (place == 's' || place == 'd') {
            if (next < values.size()) {
                out += values[next];
            }
            // next advances even past the last value, so each later place stays empty instead of
            // taking a shifted value.
            ++next;
            ++i;
        } else if (place == '%') {
            out += '%';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace cmcStr
