#pragma once
// The core's window-less document for the harnesses that go through the link
// handler, as a radio of this model would have identified itself; the input
// may fill its radio information block.
#include "FuzzSupport.h"
#include "model/indImageHost.h"
#include "model/indModelRules.h"

namespace fuzz {

class FuzzDocHost : public indImageHost {
public:
    explicit FuzzDocHost(cmcEeprom& image) : indImageHost(image, fuzz::Table()) {
        SetRadioCodes(indModelRules::kModelCode, indModelRules::kExtraCode);
    }
};

}  // namespace fuzz
