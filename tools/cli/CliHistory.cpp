// history [--device-id ID] [--name TEXT] [--since DATE] [--operation OP]
// [--json] and history show N -o FILE: the reads and writes the history
// holds, newest first, and an entry's image as an ordinary image file.
#include <cstdio>
#include <optional>

#include "files/FileErr.h"
#include "files/indHistory.h"
#include "model/cmcEeprom.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliClone.h"
#include "tools/cli/CliHistory.h"
#include "tools/cli/CliHistoryJson.h"
#include "util/Cp932.h"

namespace {

// True only if count digits start at from. A text too short gives false.
bool IsDigits(const std::string& text, size_t from, size_t count) {
    if (text.size() < from + count) {
        return false;
    }
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// "YYYY-MM-DD", optionally followed by "THH", ":MM", ":SS" and "Z".
bool IsDate(const std::string& text) {
    // Only the shape is checked, not the values: "2024-13-45" passes.
    if (!IsDigits(text, 0, 4) || text.size() < 10 || text[4] != '-' || !IsDigits(text, 5, 2) ||
        text[7] != '-' || !IsDigits(text, 8, 2)) {
        return false;
    }
    const std::string rest = text.substr(10);
    // A '0' in a form stands for any digit; every other character must match exactly.
    // "2024-05-01T12:00" leaves "T12:00", which matches "T00:00".
    const char* const forms[] = {"", "T00", "T00:00", "T00:00:00", "T00:00:00Z"};
    for (const char* form : forms) {
        const std::string shape = form;
        bool same = shape.size() == rest.size();
        for (size_t i = 0; same && i < rest.size(); ++i) {
            same = shape[i] == '0' ? rest[i] >= '0' && rest[i] <= '9' : shape[i] == rest[i];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

// Digits, a dash, then digits, both sides non-empty. "12-3456" passes; "12-", "-34" and "1-2-3"
// fail.
bool IsDeviceId(const std::string& text) {
    const size_t dash = text.find('-');
    return dash != std::string::npos && dash > 0 && IsDigits(text, 0, dash) &&
           text.size() > dash + 1 && IsDigits(text, dash + 1, text.size() - dash - 1);
}

// In pieces of whole lines, so a long history never waits in memory whole
// (a line end is never part of a double-byte character).
void PrintTable(const std::vector<indHistoryEntry>& entries) {
    // The buffer is printed whenever it reaches 64 KiB, so memory holds about one piece at a time.
    constexpr size_t kPiece = 64 * 1024;
    std::string out = "NUMBER\tTIME\tOPERATION\tDEVICE ID\tNAME\tMODEL\tREVISION\tVERIFIED\tPORT\n";
    // Walks the vector backwards, so its last entry is printed first.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        out += std::to_string(e->number) + "\t" + e->time + "\t" + e->operation + "\t" +
               indHistory::DeviceId(*e) + "\t" + e->deviceName + "\t" + e->model + "\t" +
               e->revision + "\t" + (e->verified.empty() ? "-" : e->verified) + "\t" + e->port +
               "\n";
        if (out.size() >= kPiece) {
            CliPrintOut(out);
            out.clear();
        }
    }
    // The remaining lines are printed after the loop; with no entries, only the header line
    // appears.
    CliPrintOut(out);
}

int Unreadable(const indHistory& history) {
    std::fprintf(stderr, "mxr77c-cli: %s: %s\n", history.Folder().c_str(),
                 history.Problem().c_str());
    return CliHistoryExit::kUnreadable;
}

}  // namespace

// All arguments are validated before the history folder is opened; a bad one returns a usage
// error.
int CliHistory(const CliHistoryArgs& args) {
    indHistory::Filter filter;
    if (!args.deviceId.empty() && !IsDeviceId(args.deviceId)) {
        return CliUsageError("--device-id takes MAKER-INDIVIDUAL, as 12-3456");
    }
    if (!args.since.empty() && !IsDate(args.since)) {
        return CliUsageError("--since takes a UTC date, as 2024-05-01 or 2024-05-01T12:00");
    }
    // The name filter is converted from UTF-8 to CP932, and fails on a character CP932 cannot
    // hold.
    const std::optional<std::string> name = Cp932::FromUtf8(args.name);
    if (!name) {
        return CliUsageError("--name holds a character a radio's name cannot hold");
    }
    filter.deviceId = args.deviceId;
    filter.name = *name;
    filter.since = args.since;
    filter.operation = args.operation;
    indHistory history(CliHistoryFolder(), CliTable());
    std::vector<indHistoryEntry> entries;
    if (!history.Search(filter, entries)) {
        return Unreadable(history);
    }
    if (args.json) {
        CliHistoryJson(entries, history, stdout);
    } else {
        PrintTable(entries);
    }
    return 0;
}

int CliHistoryShow(int64_t number, const std::string& out) {
    // Writability is checked before the history is read, so a bad output path costs nothing.
    if (CliCheckWritable(out) != 0) {
        return CliCloneExit::kFileRejected;
    }
    indHistory history(CliHistoryFolder(), CliTable());
    std::vector<indHistoryEntry> entries;
    if (!history.List(entries)) {
        return Unreadable(history);
    }
    const indHistoryEntry* found = nullptr;
    // No early break: with duplicate numbers, the last matching entry in the list wins.
    for (const indHistoryEntry& e : entries) {
        found = e.number == number ? &e : found;
    }
    if (found == nullptr) {
        std::fprintf(stderr, "mxr77c-cli: %s: no history entry %lld\n", history.Folder().c_str(),
                     static_cast<long long>(number));
        return CliHistoryExit::kNoEntry;
    }
    cmcEeprom image;
    const int result = history.Image(*found, image);
    if (result != FileErr::kNone) {
        // The file error code is printed with the entry's path, and the command exits as
        // unreadable.
        std::fprintf(stderr, "mxr77c-cli: %s: the entry's image cannot be read (file error %d)\n",
                     history.PathOf(*found).c_str(), result);
        return CliHistoryExit::kUnreadable;
    }
    return CliSaveImage(out, image) == FileErr::kNone ? 0 : CliCloneExit::kFileRejected;
}
