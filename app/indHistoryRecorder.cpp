/*
 * Finds the folder where clone history is kept and builds one history entry from a clone's image,
 * its port and what the radio reported; Folder prefers the stored setting over a path under the
 * user's data folder.
 */
#include "app/indHistoryRecorder.h"

#include <cstdlib>
#include <optional>

#include "files/indSettingsPlace.h"
#include "link/cmcPortSurvey.h"
#include "model/cmcEeprom.h"
#include "model/indRadioSettings.h"
#include "runtime/cmcKeyStore.h"

namespace {

std::string DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME counts only when it is an absolute path; otherwise $HOME/.local/share is used,
    // which becomes "/.local/share" when HOME is unset too.
    if (data != nullptr && data[0] == '/') {
        return data;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share";
}

}  // namespace

namespace indHistoryRecorder {

std::string Folder(const cmcKeyStore& store) {
    const std::optional<std::string> stored = store.ReadString(indSettingsPlace::kGlobalGroup, "HistoryFolder");
    if (stored && !stored->empty()) {
        return *stored;
    }
    return DataHome() + "/mxr77c/history";
}

indHistoryEntry Entry(const std::string& operation, const Place& place, const std::string& model,
                      const std::string& revision, const cmcEeprom& image, const std::string& time) {
    indHistoryEntry entry;
    entry.time = time;
    entry.operation = operation;
    entry.port = place.name;
    entry.adapter = cmcPortSurvey().Describe(place.device).Label();
    // The device ID and name are read out of a copy of the image, while model and revision come
    // from the caller as the radio reported them.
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

}  // namespace indHistoryRecorder
