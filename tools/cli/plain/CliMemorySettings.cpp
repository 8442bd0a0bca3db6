/*
 * Gives the command line one key store held in memory only, made on first call.
 */
#include "runtime/cmcMemoryKeyStore.h"
#include "tools/cli/CliSettings.h"

cmcKeyStore& CliKeyStore() {
    static cmcMemoryKeyStore store;
    return store;
}
