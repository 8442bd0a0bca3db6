#include "model/indImageHost.h"

#include "model/indActiveCell.h"
#include "sheet/cmcCellContext.h"
#include "sheet/cmcFCache.h"

indImageHost::indImageHost(cmcEeprom& image, cmcGTex& table, cmcPrompt* prompt)
    : m_image(image),
      m_table(table),
      m_events(m_timers),
      m_prompt(prompt != nullptr ? prompt : &m_silent) {
    m_initial.SetSize(image.GetSize());
    // A host inside another (a comparison inside the tool) uses the cache
    // already there rather than replacing it for the outer one.
    if (cmcFCache::Installed() == nullptr) {
        m_choices = std::make_unique<cmcFCache>(cmcCellContext{table, indActiveCell::Names()});
        cmcFCache::Install(m_choices.get());
    }
}

// The cache uninstalls itself as it goes.
indImageHost::~indImageHost() = default;

void indImageHost::SetRadioCodes(uint16_t model, uint16_t extra) {
    m_modelCode = model;
    m_extraCode = extra;
}

cmcPrompt::Answer indImageHost::SilentPrompt::Message(const std::string&, const std::string&, Icon,
                                                      Buttons buttons) {
    return buttons == Buttons::YesNo ? Answer::No
           : buttons == Buttons::Ok  ? Answer::Ok
                                     : Answer::Cancel;
}
