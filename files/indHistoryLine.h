#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "files/indHistoryEntry.h"

// The history index's text: a header line naming the format and its
// version, then one line per entry, fields separated by tabs. Text fields
// are escaped so that a tab, a line end or a backslash in a name (a code
// page 932 trail byte may be a backslash) never breaks a line apart.
namespace indHistoryLine {

inline constexpr char kHeader[] = "mxr77c-history\t1\n";

// The entry's line with its line end; the number is not stored (it is the
// line's position).
std::string Format(const indHistoryEntry& entry);
// An entry from a line without its line end; none when the line does not
// parse. An image name that would leave the folder does not parse either.
std::optional<indHistoryEntry> Parse(std::string_view line);

std::string Escape(std::string_view text);
std::optional<std::string> Unescape(std::string_view text);

}  // namespace indHistoryLine
