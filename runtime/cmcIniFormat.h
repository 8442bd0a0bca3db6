#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The text of the INI files Qt's settings keep, written and read the way Qt
// does it: keys escaped as %XX and %UXXXX with '\' between groups; values
// with backslash escapes, quotes around texts that need them and '@' before
// what is not a plain text; lines cut where Qt cuts them. Texts are UTF-8.
class cmcIniFormat {
public:
    // A value as Qt reads it; kOther is anything but a text or a byte array
    // (a list, a variant, an invalid value).
    struct Value {
        enum Kind { kText, kBytes, kOther };
        Kind kind = kOther;
        std::string data;
    };
    // One line of a file: where its text starts and ends, and its '='.
    struct Cut {
        size_t start = 0;
        size_t end = 0;
        std::optional<size_t> equals;
    };

    // A key path with '/' between groups, and back.
    static std::string EscapedKey(const std::string& key);
    static std::string UnescapedKey(const std::string& raw);
    // A text; bytes that are not UTF-8 are written as a byte array.
    static std::string EscapedValue(const std::string& value);
    static Value UnescapedValue(const std::string& raw);
    // An integer as the registry's DWORD holds it, from a text.
    static std::optional<int32_t> Dword(const Value& value);

    // The next line from pos on, skipping blank and comment lines; none at the end.
    static std::optional<Cut> NextLine(const std::string& data, size_t& pos);
    static std::string Trimmed(const std::string& text);
    // The group a section header line names ("" for the general section),
    // and the header line of a group.
    static std::string SectionGroup(const std::string& text);
    static std::string SectionHeader(const std::string& group);
};
