#include "tools/cli/CliHistoryJson.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "files/indHistory.h"
#include "util/Cp932.h"

namespace {

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The short escapes JSON has; the other control characters as \u00XX.
const char* ShortEscape(char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            return nullptr;
    }
}

void AppendEscaped(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    size_t plain = 0;  // start of the run not yet copied
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            continue;
        }
        out.append(utf8.data() + plain, i - plain);
        plain = i + 1;
        if (const char* escape = ShortEscape(utf8[i])) {
            out += escape;
        } else {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    out.append(utf8.data() + plain, utf8.size() - plain);
    out += '"';
}

void AppendNumber(std::string& out, int64_t value) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;  // 24 digits hold any int64_t
    out.append(digits, end);
}

// The member's name and colon, after a comma unless it is the first.
void Name(std::string& out, const char* name) {
    if (out.back() != '{') {
        out += ',';
    }
    out += '"';
    out += name;
    out += "\":";
}

void Text(std::string& out, const char* name, const std::string& cp932) {
    Name(out, name);
    CliHistoryJsonText(out, cp932);
}

// A file's path is the file system's bytes, UTF-8 on any system set up
// for it; only a path that is not UTF-8 is read as code page 932.
void Path(std::string& out, const char* name, const std::string& path) {
    Name(out, name);
    if (Cp932::IsUtf8(path)) {
        AppendEscaped(out, path);
    } else {
        CliHistoryJsonText(out, path);
    }
}

void Number(std::string& out, const char* name, int64_t value) {
    Name(out, name);
    AppendNumber(out, value);
}

void AppendEntry(std::string& out, const indHistoryEntry& e, const indHistory& history) {
    out += '{';
    Number(out, "number", e.number);
    Text(out, "time", e.time);
    Text(out, "operation", e.operation);
    Text(out, "port", e.port);
    Text(out, "adapter", e.adapter);
    Text(out, "deviceId", indHistory::DeviceId(e));
    Number(out, "makerId", e.makerId);
    Number(out, "individualNo", e.individualNo);
    Text(out, "name", e.deviceName);
    Text(out, "model", e.model);
    Text(out, "revision", e.revision);
    Text(out, "verified", e.verified);
    Path(out, "image", history.PathOf(e));
    out += '}';
}

}  // namespace

void CliHistoryJsonText(std::string& out, const std::string& cp932) {
    // ASCII reads the same in both codes: most texts skip the converter.
    if (IsAscii(cp932)) {
        AppendEscaped(out, cp932);
    } else {
        AppendEscaped(out, Cp932::ToUtf8(cp932));
    }
}

// Written in pieces as it goes: a long history never waits in memory whole.
void CliHistoryJson(const std::vector<indHistoryEntry>& entries, const indHistory& history,
                    std::FILE* to) {
    constexpr size_t kPiece = 64 * 1024;
    std::string out = "[";
    out.reserve(kPiece + 4096);
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        if (e != entries.rbegin()) {
            out += ',';
        }
        AppendEntry(out, *e, history);
        out += '\n';
        if (out.size() >= kPiece) {
            std::fwrite(out.data(), 1, out.size(), to);
            out.clear();
        }
    }
    out += "]\n";
    std::fwrite(out.data(), 1, out.size(), to);
}
