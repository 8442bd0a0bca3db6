/*
 * Converts between UTF-8 strings and the text of Qt's INI settings files. Keys and values are
 * first decoded to UTF-16, as Qt holds them, then escaped or unescaped one code unit at a time and
 * encoded back to UTF-8. NextLine cuts the raw file into key lines, SectionGroup and SectionHeader
 * map header lines to group names and back, and UnescapedValue with Dword turn a value's text into
 * a typed value. Every function is stateless and works only on its arguments.
 */
#include "runtime/cmcIniFormat.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

// ---- Unicode: Qt keeps keys and values as UTF-16 and the file as UTF-8.

// UTF-8 to UTF-16 as Qt decodes it: a byte that starts no valid sequence
// becomes U+FFFD.
std::u16string ToUtf16(const std::string& utf8, bool* valid = nullptr) {
    std::u16string out;
    if (valid) {
        *valid = true;
    }
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The length comes from the lead byte alone; continuation bytes 0x80-0xBF and the bytes
        // 0xC0 and 0xC1 get 2 here and are then refused by the check below.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool ok = (lead < 0x80 || lead >= 0xC2) && lead <= 0xF4 && i + length <= utf8.size();
        for (size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // Overlong forms are refused by the per-length minimum: E0 80 80 decodes to 0, below
        // 0x800. Surrogate code points and values above 0x10FFFF are refused too.
        ok = ok && c >= least[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (!ok) {
            out += u'\uFFFD';
            // Only one byte is consumed on error, so the following bytes are retried as new leads;
            // a trailing E2 82 gives two U+FFFD, one for the cut-short E2 and one for the stray
            // 82.
            ++i;
            if (valid) {
                *valid = false;
            }
            continue;
        }
        if (c >= 0x10000) {
            // A code point above U+FFFF becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
            // giving 0xD83D and 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    // No check is made here; ToUtf8 replaces lone surrogates before calling, and ToUtf16 never
    // produces a value above 0x10FFFF.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A lone surrogate has no UTF-8 form; Qt writes the replacement character.
std::string ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        // A high surrogate joins the following unit only when that unit is a low surrogate; any
        // other surrogate, high or low, is written as U+FFFD.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c);
        }
    }
    return out;
}

const char kHex[] = "0123456789ABCDEF";

int HexValue(char16_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // ORing in 0x20 folds ASCII capitals to lower case, so 'F' (0x46) becomes 'f' (0x66) and both
    // give 15.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
        return (c | 0x20) - 'a' + 10;
    }
    return -1;
}

// A text as Qt's INI writer escapes it; raw (a byte array's Latin-1 text)
// escapes every byte outside ASCII instead of writing it as UTF-8.
std::string EscapedText(const std::u16string& text, bool raw) {
    std::string out;
    bool needsQuotes = false;
    // After \0 or a \x escape, a hex digit that follows would be read as part of that escape, so
    // it is escaped as well.
    bool escapeNextIfDigit = false;
    auto hex = [&out](char16_t c) {
        std::ostringstream s;
        s << std::hex << static_cast<unsigned>(c);
        out += "\\x" + s.str();
    };
    std::u16string pending;  // UTF-8 is written a run at a time, keeping pairs together
    auto flush = [&] {
        out += ToUtf8(pending);
        pending.clear();
    };
    for (const char16_t c : text) {
        needsQuotes = needsQuotes || c == ';' || c == ',' || c == '=';
        // The continue skips the reset of the flag, so a whole run of hex digits is escaped: a
        // control character 0x01 followed by "AB" becomes \x1\x41\x42.
        if (escapeNextIfDigit && HexValue(c) >= 0) {
            flush();
            hex(c);
            continue;
        }
        escapeNextIfDigit = false;
        // Qt's named escapes; after \0 a hex digit is escaped too.
        const size_t special = std::u16string_view(u"\0\a\b\f\n\r\t\v\"\\", 10).find(c);
        const std::string named = special == std::u16string_view::npos
                                      ? std::string()
                                      : std::string("\\") + "0abfnrtv\"\\"[special];
        escapeNextIfDigit = c == 0;
        // Other control characters are always written as \x escapes; 0x7F and above are written
        // that way only in raw mode and otherwise go out as UTF-8.
        if (!named.empty() || c <= 0x1F || (c >= 0x7F && raw)) {
            flush();
            if (!named.empty()) {
                out += named;
            } else {
                hex(c);
                escapeNextIfDigit = true;
            }
        } else {
            pending += c;
        }
    }
    flush();
    // Leading or trailing spaces are quoted because the reader trims unquoted spaces at both ends.
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) {
        out = '"' + out + '"';
    }
    return out;
}

// A value's text as Qt reads it; false when it is a list (an unquoted comma).
bool UnescapedText(const std::string& raw, std::u16string& out) {
    bool list = false;
    bool inQuotes = false;
    bool quoted = false;
    size_t i = 0;
    // Trailing blanks are trimmed only back to chopLimit, so characters that came from an escape
    // are never trimmed away.
    size_t chopLimit = 0;
    auto skipSpaces = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) {
            ++i;
        }
        chopLimit = out.size();
    };
    auto chop = [&] {
        while (out.size() > chopLimit && (out.back() == ' ' || out.back() == '\t')) {
            out.pop_back();
        }
    };
    skipSpaces();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= raw.size()) {
                break;
            }
            const char e = raw[i++];
            // The two strings are parallel: each escape letter's position in codes gives the
            // character it stands for in meant; '?', '\'' and '\\' stand for themselves.
            const std::string codes = "abfnrtv\"?'\\";
            const std::string meant = "\a\b\f\n\r\t\v\"?'\\";
            if (codes.find(e) != std::string::npos) {
                out += static_cast<char16_t>(meant[codes.find(e)]);
                chopLimit = out.size();
                continue;
            }
            // \x counts as hex only when a hex digit follows; otherwise the backslash and the 'x'
            // are dropped with nothing added.
            const bool hex = e == 'x' && i < raw.size() && HexValue(raw[i]) >= 0;
            if (hex || (e >= '0' && e <= '7')) {
                const unsigned base = hex ? 16 : 8;
                unsigned value = hex ? 0 : static_cast<unsigned>(e - '0');
                // Octal starts from the digit already read: \101 gives 1, then 1*8+0 = 8, then
                // 8*8+1 = 65, which is 'A'; a digit at or above the base ends the number.
                for (; i < raw.size(); ++i) {
                    const int v = HexValue(raw[i]);
                    if (v < 0 || static_cast<unsigned>(v) >= base) {
                        break;
                    }
                    value = value * base + static_cast<unsigned>(v);
                }
                out += static_cast<char16_t>(value);  // Qt keeps 16 bits of it
            } else if ((e == '\n' || e == '\r') && i < raw.size() &&
                       (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e) {
                ++i;  // a line continued
            }
            chopLimit = out.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            // Text inside quotes is kept as it is; after a closing quote, spaces up to the next
            // token are skipped.
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
            }
        } else if (c == ',' && !inQuotes) {
            // A comma outside quotes marks a list; parsing goes on, but the result is thrown away
            // and false is returned.
            list = true;
            out.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            // A plain run reaches to the next backslash, quote or comma and is decoded in one
            // piece, so a multibyte UTF-8 sequence is never split.
            const size_t end = raw.find_first_of("\\\",", i + 1);
            out += ToUtf16(raw.substr(i, end == std::string::npos ? end : end - i));
            i = end == std::string::npos ? raw.size() : end;
        }
    }
    // A quote anywhere in the value turns off the final trim of trailing blanks.
    if (!quoted) {
        chop();
    }
    return !list;
}

bool IsSpace(char c) {
    // Space and the characters \t through \r (tab, newline, vertical tab, form feed, carriage
    // return) count as blanks.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string cmcIniFormat::EscapedKey(const std::string& key) {
    std::string out;
    for (const char16_t c : ToUtf16(key)) {
        if (c == '/') {
            out += '\\';
        } else if ((c < 0x80 && std::isalnum(c)) || c == '_' || c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += {'%', kHex[c >> 4], kHex[c & 15]};
        } else {
            out +=
                {'%', 'U', kHex[c >> 12], kHex[(c >> 8) & 15], kHex[(c >> 4) & 15], kHex[c & 15]};
        }
    }
    return out;
}

std::string cmcIniFormat::UnescapedKey(const std::string& raw) {
    const std::u16string key = ToUtf16(raw);
    std::u16string out;
    for (size_t i = 0; i < key.size();) {
        if (key[i] == '\\') {
            out += u'/';
            ++i;
            continue;
        }
        // A 'U' right after the '%' selects the four-digit form.
        const size_t digits = i + 1 < key.size() && key[i + 1] == 'U' ? 4 : 2;
        const size_t first = i + 1 + (digits == 4 ? 1 : 0);
        unsigned value = 0;
        bool ok = key[i] == '%' && first + digits <= key.size();
        for (size_t k = 0; ok && k < digits; ++k) {
            const int v = HexValue(key[first + k]);
            ok = v >= 0;
            value = value * 16 + static_cast<unsigned>(v);
        }
        // A '%' without enough valid hex digits is kept as a literal, and scanning resumes at the
        // next character, so "%G1" stays "%G1".
        if (!ok) {
            out += key[i++];
            continue;
        }
        out += static_cast<char16_t>(value);
        i = first + digits;
    }
    // Surrogates written as two %U escapes are joined back into one character here.
    return ToUtf8(out);
}

std::string cmcIniFormat::EscapedValue(const std::string& value) {
    bool valid = false;
    std::u16string text = ToUtf16(value, &valid);
    if (!valid) {
        // Bytes that are not UTF-8 are kept as a byte array, as the Qt store does.
        std::u16string latin1(u"@ByteArray(");
        // Each byte becomes the Latin-1 character of the same value, so raw mode writes every byte
        // from 0x80 up as a \x escape.
        for (const char c : value) {
            latin1 += static_cast<char16_t>(static_cast<unsigned char>(c));
        }
        return EscapedText(latin1 + u")", true);
    }
    if (text.find(u'\0') != std::u16string::npos) {
        text = u"@String(" + text + u")";
    } else if (!text.empty() && text.front() == '@') {
        text = u"@" + text;
    }
    return EscapedText(text, false);
}

// What Qt makes of a value's text: '@' starts a byte array, a text with a
// NUL, a variant or another type; '@@' an '@'.
cmcIniFormat::Value cmcIniFormat::UnescapedValue(const std::string& raw) {
    std::u16string s;
    if (!UnescapedText(raw, s)) {
        return {};
    }
    auto starts = [&s](std::u16string_view p) { return s.starts_with(p); };
    // A type marker counts only when the text also ends in ')'; "@foo" without one stays the plain
    // text "@foo".
    if (starts(u"@") && s.ends_with(u")")) {
        if (starts(u"@ByteArray(")) {
            std::string bytes;
            // 11 is the length of "@ByteArray(" and 12 adds the closing ')'; code units above 0xFF
            // have no byte and become '?'.
            for (const char16_t c : s.substr(11, s.size() - 12)) {
                bytes += c <= 0xFF ? static_cast<char>(c) : '?';
            }
            return {Value::kBytes, bytes};
        }
        if (starts(u"@String(")) {
            return {Value::kText, ToUtf8(s.substr(8, s.size() - 9))};
        }
        // These types and "@Invalid()" give the default value, kind kOther.
        for (const auto* other : {u"@Variant(", u"@DateTime(", u"@Rect(", u"@Size(", u"@Point("}) {
            if (starts(other)) {
                return {};
            }
        }
        if (s == u"@Invalid()") {
            return {};
        }
    }
    return {Value::kText, ToUtf8(starts(u"@@") ? s.substr(1) : s)};
}

// An integer as the registry's DWORD holds it, from its decimal text.
std::optional<int32_t> cmcIniFormat::Dword(const Value& value) {
    if (value.kind != Value::kText) {
        return std::nullopt;
    }
    const std::string blank = " \t\n\v\f\r";
    const size_t first = value.data.find_first_not_of(blank);
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::string digits =
        value.data.substr(first, value.data.find_last_not_of(blank) + 1 - first);
    // At most one sign is allowed, and only before the digits.
    const size_t at = digits[0] == '-' || digits[0] == '+' ? 1 : 0;
    // An empty text, a bare sign, or any non-digit between the trimmed ends, as in "12a", gives no
    // value.
    if (at == digits.size() || digits.find_first_not_of("0123456789", at) != std::string::npos) {
        return std::nullopt;
    }
    errno = 0;
    const long long number = std::strtoll(digits.c_str(), nullptr, 10);
    // Values from -2^31 up to 2^32-1 are accepted; very long inputs set ERANGE and are refused
    // too.
    if (errno == ERANGE || number < std::numeric_limits<int32_t>::min() ||
        number > static_cast<long long>(std::numeric_limits<uint32_t>::max())) {
        return std::nullopt;
    }
    // Values above INT32_MAX wrap as a DWORD does: "4294967295" gives -1 and "3000000000" gives
    // -1294967296.
    return static_cast<int32_t>(static_cast<uint32_t>(number));
}

std::optional<cmcIniFormat::Cut> cmcIniFormat::NextLine(const std::string& data, size_t& pos) {
    Cut cut;
    cut.start = pos;
    while (cut.start < data.size() && IsSpace(data[cut.start])) {
        ++cut.start;
    }
    bool inQuotes = false;
    size_t i = cut.start;
    while (i < data.size()) {
        const char c = data[i++];
        // Only the first '=' outside quotes is recorded; a later one is part of the value.
        if (c == '=' && !inQuotes && !cut.equals) {
            cut.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == cut.start + 1) {
                ++cut.start;
            } else if (!inQuotes) {
                // Stepping back leaves pos on the line break, which the next call skips as a
                // blank.
                --i;
                break;
            }
        } else if (c == '\\' && i < data.size()) {
            const char next = data[i++];
            if (i < data.size() &&
                ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n'))) {
                ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            // A ';' as the first character makes a comment: the rest of its line and the blanks
            // after it are skipped, and the line starts again there, so a run of comment lines is
            // skipped in one call.
            if (i == cut.start + 1) {
                while (i < data.size() && data[i] != '\n' && data[i] != '\r') {
                    ++i;
                }
                while (i < data.size() && IsSpace(data[i])) {
                    ++i;
                }
                cut.start = i;
            } else if (!inQuotes) {
                // A ';' later in the line and outside quotes ends the line; the next call starts
                // at that ';' and skips the rest as a comment.
                --i;
                break;
            }
        }
    }
    pos = i;
    cut.end = i;
    // When only blanks or comments remain, nothing is returned and pos is left at the end of the
    // data.
    if (cut.end <= cut.start) {
        return std::nullopt;
    }
    return cut;
}

std::string cmcIniFormat::Trimmed(const std::string& s) {
    size_t first = 0;
    size_t last = s.size();
    while (first < last && IsSpace(s[first])) {
        ++first;
    }
    while (last > first && IsSpace(s[last - 1])) {
        --last;
    }
    return s.substr(first, last - first);
}

// The group a section header names; "" for the general one.
std::string cmcIniFormat::SectionGroup(const std::string& text) {
    const size_t close = text.find(']');
    // The name runs from after the '[' to the first ']', or to the end of the text when there is
    // none.
    const std::string name =
        Trimmed(text.substr(1, close == std::string::npos ? close : close - 1));
    std::string lower = name;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "general") {
        return "";
    }
    // "%general", in any case, is returned without its '%' and is not unescaped, so "[%General]"
    // names the group "General".
    return lower == "%general" ? name.substr(1) : UnescapedKey(name);
}

std::string cmcIniFormat::SectionHeader(const std::string& group) {
    const std::string name = EscapedKey(group);
    if (name.empty()) {
        return "[General]";
    }
    // A group that reads as the general section is marked as not being it.
    return SectionGroup("[" + name + "]").empty() ? "[%" + name + "]" : "[" + name + "]";
}
