#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/cmcEeprom.h"
#include "model/datClipCh.h"
#include "model/indDocHost.h"
#include "runtime/cmcEvMan.h"
#include "runtime/cmcPrompt.h"
#include "runtime/cmcVirtualTimerHost.h"

class cmcFCache;

// A document with no window over one image: what the link handler needs to
// read and edit an image outside the main controller (the command-line tool,
// comparisons, fleet edits, the fuzzing harnesses). Commands, sheets and the
// radio are not there. Questions go to the prompt given, or get the answer
// that changes nothing. When no choice-list cache is installed (the codecs
// read their labels from it), the host installs its own for its life.
class indImageHost : public indDocHost {
public:
    indImageHost(cmcEeprom& image, cmcGTex& table, cmcPrompt* prompt = nullptr);
    ~indImageHost() override;
    indImageHost(const indImageHost&) = delete;
    indImageHost& operator=(const indImageHost&) = delete;

    // What the document reports of itself and of the radio: the program's
    // revision, and the identification and information a radio gave.
    void SetRevisionText(std::string text) { m_revision = std::move(text); }
    void SetRadioCodes(uint16_t model, uint16_t extra);
    RadioInfo& Information() { return m_info; }

    cmcEeprom& CurrentImage() override { return m_image; }
    cmcEeprom& InitialImage() override { return m_initial; }
    cmcGTex& Table() override { return m_table; }
    cmcEvMan& Events() override { return m_events; }
    cmcPrompt& Prompt() override { return *m_prompt; }
    datClipCh& Clipboard() override { return m_clipboard; }
    void RestartChangeTimer() override {}
    void TestModified() override {}
    bool CommandState(int32_t, cmcCellCapsule&) override { return false; }
    void ExecuteCommand(int32_t, cmcCellCapsule&) override {}
    void CallSheet(const std::string&) override {}
    int32_t EditMenuItemCount() override { return 0; }
    uint16_t RadioModelCode() override { return m_modelCode; }
    uint16_t RadioExtraCode() override { return m_extraCode; }
    const RadioInfo& RadioInformation() override { return m_info; }
    int32_t ModelIndex() override { return 0; }
    std::string RevisionText() override { return m_revision; }

private:
    class SilentPrompt : public cmcPrompt {
    public:
        Answer Message(const std::string&, const std::string&, Icon, Buttons buttons) override;
    };

    cmcEeprom& m_image;
    cmcGTex& m_table;
    cmcEeprom m_initial;
    cmcVirtualTimerHost m_timers;
    cmcEvMan m_events;
    SilentPrompt m_silent;
    cmcPrompt* m_prompt;
    datClipCh m_clipboard;
    RadioInfo m_info{};
    uint16_t m_modelCode = 0;
    uint16_t m_extraCode = 0;
    std::string m_revision;
    std::unique_ptr<cmcFCache> m_choices;
};
