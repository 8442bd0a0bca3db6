// Recording finished clones in the history, for read, write, memwrite,
// verify and batch.
#include <cstdio>
#include <ctime>

#include "app/indHistoryRecorder.h"
#include "files/indHistory.h"
#include "link/cmcPortMap.h"
#include "link/indCloneFlow.h"
#include "model/cmcEeprom.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliClone.h"
#include "tools/cli/CliHistory.h"
#include "tools/cli/CliSettings.h"
#include "util/cmcStr.h"

// Resolves the folder from the settings store on each call, so a HistoryFolder changed by another
// process is picked up by the next record.
std::string CliHistoryFolder() {
    return indHistoryRecorder::Folder(CliKeyStore());
}

// Uses gmtime_r rather than gmtime so the broken-down time is written into a local struct and not
// a shared static one. The 20-character stamp fits the 32-byte buffer.
std::string CliUtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

indHistoryEntry CliHistoryEntry(const std::string& operation, const CliPortArgs& port,
                                const indCloneFlow& flow, const cmcEeprom& image) {
    // A port of 0 means no --port was given, so the port selected in the settings is used.
    const int number = port.port != 0 ? port.port : CliSelectedPort();
    CliHistoryPlace place;
    // With --device, the path is both the name and the device. Otherwise --port 5 gives the name
    // "COM5" and the device path that the port map holds for 5.
    place.name = port.device.empty() ? cmcStr::Format("COM%d", number) : port.device;
    place.device = port.device.empty() ? cmcPortMap::Process().DevicePath(number) : port.device;
    return CliHistoryEntry(operation, place, flow.ModelNameText(), flow.RevisionText(), image);
}

indHistoryEntry CliHistoryEntry(const std::string& operation, const CliHistoryPlace& place,
                                const std::string& model, const std::string& revision,
                                const cmcEeprom& image) {
    return indHistoryRecorder::Entry(operation, {place.name, place.device}, model, revision, image,
                                     CliUtcNow());
}

// A failed Record only prints a warning and returns nothing, so the caller's clone status is
// unchanged.
void CliRecordHistory(indHistoryEntry entry, const cmcEeprom& image) {
    indHistory history(CliHistoryFolder(), CliTable());
    if (!history.Record(entry, image)) {
        std::fprintf(stderr, "mxr77c-cli: warning: %s: the history was not written: %s\n",
                     history.Folder().c_str(), history.Problem().c_str());
    }
}
