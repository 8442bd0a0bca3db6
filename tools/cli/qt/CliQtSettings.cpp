/*
 * Gives the command line one Qt key store, made on first call from the settings place's
 * organisation, application and key path.
 */
#include "files/indSettingsPlace.h"
#include "runtime/qt/cmcQtKeyStore.h"
#include "tools/cli/CliSettings.h"

cmcKeyStore& CliKeyStore() {
    static cmcQtKeyStore store(QString::fromUtf8(indSettingsPlace::kOrganisation),
                               QString::fromUtf8(indSettingsPlace::kApplication),
                               indSettingsPlace::kKeyPath);
    return store;
}
