/*
 * Turns history entries into single tab-separated lines and back. Format writes eleven fields in a
 * fixed order, with text fields passed through Escape and the two numbers in decimal. Parse splits
 * a line into exactly those eleven fields, unescapes the text fields into a fresh entry and reads
 * the numbers, and it rejects the whole line if any step fails. Escape and Unescape are inverses
 * over backslash, tab, line feed and carriage return. The field order in Format and the texts
 * table in Parse must therefore stay in step.
 */
#include "files/indHistoryLine.h"

#include <array>
#include <charconv>
#include <utility>

namespace indHistoryLine {

namespace {

constexpr size_t kFields = 11;

// The whole field must be unsigned decimal digits: a sign, a space, trailing text or a value too
// large for uint32_t makes it none, so "12a" and "4294967296" are both rejected.
std::optional<uint32_t> Number(std::string_view text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

// The line's fields, without a vector per line: false unless it has
// exactly kFields of them.
bool Split(std::string_view line, std::array<std::string_view, kFields>& fields) {
    size_t start = 0;
    for (size_t i = 0; i < kFields; ++i) {
        const size_t tab = line.find('\t', start);
        const bool last = i + 1 == kFields;
        // Every field but the last must end at a tab, and the last must run to the line's end, so
        // a line with ten tabs passes while nine or eleven fail.
        if ((tab == std::string_view::npos) != last) {
            return false;
        }
        // For the last field tab is npos, so the length is huge and substr clamps it to the rest
        // of the line.
        fields[i] = line.substr(start, tab - start);
        start = tab + 1;
    }
    return true;
}

// Into a field of the entry; most fields have nothing escaped and are
// taken as they are.
bool UnescapeInto(std::string_view text, std::string& out) {
    // Without a backslash Unescape would copy the text unchanged, so it is assigned directly and
    // no temporary string is built.
    if (text.find('\\') == std::string_view::npos) {
        out.assign(text);
        return true;
    }
    std::optional<std::string> plain = Unescape(text);
    if (!plain) {
        return false;
    }
    out = std::move(*plain);
    return true;
}

// Image names are made by the store; anything else in an index someone
// edited must not reach outside the folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash as the last character has nothing to escape, so the text is rejected.
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            // Only the four escapes that Escape writes are accepted: a, backslash, t, b becomes a,
            // tab, b, while a backslash before any other letter rejects the text.
            default:
                return std::nullopt;
        }
    }
    return out;
}

std::string Format(const indHistoryEntry& e) {
    std::string line;
    // The first four text fields, each followed by its tab, in the order Parse's texts table
    // expects.
    for (const std::string* text : {&e.time, &e.operation, &e.port, &e.adapter}) {
        line += Escape(*text) + '\t';
    }
    // The numbers are written as bare decimal digits, which never need escaping.
    line += std::to_string(e.makerId) + '\t' + std::to_string(e.individualNo) + '\t';
    for (const std::string* text : {&e.deviceName, &e.model, &e.revision, &e.verified}) {
        line += Escape(*text) + '\t';
    }
    // The image is the eleventh field and ends the line, so it takes the line end instead of a
    // tab.
    return line + Escape(e.image) + '\n';
}

std::optional<indHistoryEntry> Parse(std::string_view line) {
    std::array<std::string_view, kFields> fields;
    if (!Split(line, fields)) {
        return std::nullopt;
    }
    // The entry is built in place with default members, and the two numbers are set only after
    // every check passes.
    std::optional<indHistoryEntry> e(std::in_place);
    // Null marks the two number fields at array positions 4 and 5; every position must match
    // Format's field order.
    std::string* const texts[kFields] = {&e->time,     &e->operation, &e->port,       &e->adapter,
                                         nullptr,      nullptr,       &e->deviceName, &e->model,
                                         &e->revision, &e->verified,  &e->image};
    // A number's field holds digits only, so it has nothing to unescape.
    for (size_t i = 0; i < kFields; ++i) {
        if (texts[i] != nullptr && !UnescapeInto(fields[i], *texts[i])) {
            return std::nullopt;
        }
    }
    const std::optional<uint32_t> maker = Number(fields[4]);
    const std::optional<uint32_t> individual = Number(fields[5]);
    // The image is checked after unescaping, so the name tested is the one the entry will hold. A
    // failing line returns none, and no partial entry is returned.
    if (!maker || !individual || !IsPlainName(e->image)) {
        return std::nullopt;
    }
    e->makerId = *maker;
    e->individualNo = *individual;
    return e;
}

}  // namespace indHistoryLine
