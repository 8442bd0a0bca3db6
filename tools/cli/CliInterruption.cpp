/*
 * Notes SIGINT in a process-wide flag while a CliInterruption lives, then puts back the handler it
 * replaced.
 */
#include "tools/cli/CliInterruption.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}

}  // namespace

CliInterruption::CliInterruption() : m_former(std::signal(SIGINT, OnInterrupt)) {
    g_interrupted = 0;
}

CliInterruption::~CliInterruption() {
    // If installing the handler failed, the default handler is restored instead.
    std::signal(SIGINT, m_former == SIG_ERR ? SIG_DFL : m_former);
}

bool CliInterruption::Happened() const {
    return g_interrupted != 0;
}
