#pragma once
#include "app/cmcRevision.h"
#include "model/indImageHost.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliPrompt.h"

// The core's window-less document as the tool uses it: its questions and
// messages on standard error, the program's own revision.
class CliDocHost : public indImageHost {
public:
    explicit CliDocHost(cmcEeprom& image) : indImageHost(image, CliTable(), &StandardError()) {
        SetRevisionText(ProgramRevisionText());
    }

private:
    static CliPrompt& StandardError() {
        static CliPrompt prompt;
        return prompt;
    }
};
