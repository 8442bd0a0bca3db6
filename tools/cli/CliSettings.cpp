#include "tools/cli/CliSettings.h"
#include "files/indSettingsPlace.h"
#include "runtime/cmcIniKeyStore.h"

// The application's own settings file, read and written without Qt.
cmcKeyStore& CliKeyStore() {
    static cmcIniKeyStore store(
        cmcIniKeyStore::NativePath(indSettingsPlace::kOrganisation, indSettingsPlace::kApplication),
        indSettingsPlace::kKeyPath);
    return store;
}
