#pragma once
#include <string>

#include "files/indHistoryEntry.h"

class cmcEeprom;
class indCloneFlow;
struct CliPortArgs;

// Exit statuses of history beyond the file codes.
namespace CliHistoryExit {
constexpr int kNoEntry = 40;     // show: no entry with that number
constexpr int kUnreadable = 41;  // the index or the entry's image cannot be read
}  // namespace CliHistoryExit

// The history folder: the settings' "HistoryFolder" under Global, else
// $XDG_DATA_HOME/mxr77c/history (~/.local/share when it is not set).
std::string CliHistoryFolder();
// "YYYY-MM-DDTHH:MM:SSZ" of now.
std::string CliUtcNow();

// An entry of a clone that went well on a port: the time, the port and its
// adapter, the model and revision the radio reported, the device ID and
// name the image holds.
indHistoryEntry CliHistoryEntry(const std::string& operation, const CliPortArgs& port,
                                const indCloneFlow& flow, const cmcEeprom& image);
// Where a clone ran: the port as named, and its device path.
struct CliHistoryPlace {
    std::string name;
    std::string device;
};
indHistoryEntry CliHistoryEntry(const std::string& operation, const CliHistoryPlace& place,
                                const std::string& model, const std::string& revision,
                                const cmcEeprom& image);
// Records it with its image; a history that cannot be written is one
// warning line on standard error, never a failed clone.
void CliRecordHistory(indHistoryEntry entry, const cmcEeprom& image);
