#include "files/indHistoryLine.h"

#include <charconv>
#include <vector>

namespace indHistoryLine {

namespace {

constexpr size_t kFields = 11;

std::optional<uint32_t> Number(std::string_view text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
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
            default:
                return std::nullopt;
        }
    }
    return out;
}

std::string Format(const indHistoryEntry& e) {
    std::string line;
    for (const std::string* text : {&e.time, &e.operation, &e.port, &e.adapter}) {
        line += Escape(*text) + '\t';
    }
    line += std::to_string(e.makerId) + '\t' + std::to_string(e.individualNo) + '\t';
    for (const std::string* text : {&e.deviceName, &e.model, &e.revision, &e.verified}) {
        line += Escape(*text) + '\t';
    }
    return line + Escape(e.image) + '\n';
}

std::optional<indHistoryEntry> Parse(std::string_view line) {
    const std::vector<std::string_view> fields = Split(line);
    if (fields.size() != kFields) {
        return std::nullopt;
    }
    std::optional<std::string> texts[kFields];
    for (size_t i = 0; i < kFields; ++i) {
        texts[i] = Unescape(fields[i]);
        if (!texts[i]) {
            return std::nullopt;
        }
    }
    const std::optional<uint32_t> maker = Number(fields[4]);
    const std::optional<uint32_t> individual = Number(fields[5]);
    if (!maker || !individual || !IsPlainName(*texts[10])) {
        return std::nullopt;
    }
    indHistoryEntry e;
    e.time = *texts[0];
    e.operation = *texts[1];
    e.port = *texts[2];
    e.adapter = *texts[3];
    e.makerId = *maker;
    e.individualNo = *individual;
    e.deviceName = *texts[6];
    e.model = *texts[7];
    e.revision = *texts[8];
    e.verified = *texts[9];
    e.image = *texts[10];
    return e;
}

}  // namespace indHistoryLine
