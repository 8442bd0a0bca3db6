#pragma once
#include <string>

#include "files/indHistoryEntry.h"

class cmcEeprom;
class cmcKeyStore;

// What the application and the tool keep of a clone that went well: where
// the history lives, and the entry of a read or a write (the radio's device
// ID and name from the image, the port and its adapter, what the radio said
// of itself).
namespace indHistoryRecorder {

// Where a clone ran: the port as the person named it, and its device path.
struct Place {
    std::string name;
    std::string device;
};

// The settings' "HistoryFolder" under Global when set, else
// $XDG_DATA_HOME/mxr77c/history (~/.local/share when it is not set).
std::string Folder(const cmcKeyStore& store);

// The entry; time is UTC as "YYYY-MM-DDTHH:MM:SSZ", given by the caller.
indHistoryEntry Entry(const std::string& operation, const Place& place, const std::string& model,
                      const std::string& revision, const cmcEeprom& image, const std::string& time);

}  // namespace indHistoryRecorder
