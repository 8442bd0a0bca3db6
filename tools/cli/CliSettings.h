#pragma once

#include "runtime/cmcKeyStore.h"

// The user's settings store: the file the application keeps its settings in.
cmcKeyStore& CliKeyStore();
