// Recording finished clones in the history, for read, write, memwrite,
// verify and batch.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "files/indHistory.h"
#include "files/indSettingsPlace.h"
#include "link/cmcPortMap.h"
#include "link/cmcPortSurvey.h"
#include "link/indCloneFlow.h"
#include "model/cmcEeprom.h"
#include "model/indRadioSettings.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliClone.h"
#include "tools/cli/CliHistory.h"
#include "tools/cli/CliSettings.h"
#include "util/cmcStr.h"

namespace {

std::string DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return data;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share";
}

}  // namespace

std::string CliHistoryFolder() {
    const std::optional<std::string> stored =
        CliKeyStore().ReadString(indSettingsPlace::kGlobalGroup, "HistoryFolder");
    if (stored && !stored->empty()) {
        return *stored;
    }
    return DataHome() + "/mxr77c/history";
}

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
    const int number = port.port != 0 ? port.port : CliSelectedPort();
    CliHistoryPlace place;
    place.name = port.device.empty() ? cmcStr::Format("COM%d", number) : port.device;
    place.device = port.device.empty() ? cmcPortMap::Process().DevicePath(number) : port.device;
    return CliHistoryEntry(operation, place, flow.ModelNameText(), flow.RevisionText(), image);
}

indHistoryEntry CliHistoryEntry(const std::string& operation, const CliHistoryPlace& place,
                                const std::string& model, const std::string& revision,
                                const cmcEeprom& image) {
    indHistoryEntry entry;
    entry.time = CliUtcNow();
    entry.operation = operation;
    entry.port = place.name;
    entry.adapter = cmcPortSurvey().Describe(place.device).Label();
    cmcEeprom copy;
    copy.Assign(image);
    const indRadioSettings settings = indRadioSettings::Read(copy);
    entry.makerId = settings.makerId;
    entry.individualNo = settings.individualNo;
    entry.deviceName = settings.name;
    entry.model = model;
    entry.revision = revision;
    return entry;
}

void CliRecordHistory(indHistoryEntry entry, const cmcEeprom& image) {
    indHistory history(CliHistoryFolder(), CliTable());
    if (!history.Record(entry, image)) {
        std::fprintf(stderr, "mxr77c-cli: warning: %s: the history was not written: %s\n",
                     history.Folder().c_str(), history.Problem().c_str());
    }
}
