/*
 * Watches the system's serial ports and sends a status panel text when the port chosen in the
 * settings appears or disappears. The constructor names every port already present and subscribes
 * OnChange to the watch. OnChange names newly appeared ports first, decides which message to show,
 * and only then forgets the ports that went away, so a pulled port can still be named. A name is
 * the survey's label for the device path, or the path itself, converted to code page 932.
 */
#include "app/gui/cuiPortNotices.h"

#include <algorithm>

#include "app/cmcDocument.h"
#include "files/indEnviron.h"
#include "link/cmcPortWatch.h"
#include "runtime/cmcEvMan.h"
#include "sheet/cmcColor.h"
#include "sheet/cuiSheetPaint.h"
#include "text/cmcGTex.h"
#include "util/Cp932.h"
#include "util/cmcStr.h"

namespace {

const char kTextKey[] = "GI_Mess_PortWatch";
// Line indices within the kTextKey text.
constexpr int kPluggedIn = 0;
constexpr int kPulledOut = 1;

bool Holds(const std::vector<int>& ports, int port) {
    return std::find(ports.begin(), ports.end(), port) != ports.end();
}

}  // namespace

cuiPortNotices::cuiPortNotices(cmcGTex& table, const indEnviron& settings, cmcEvMan& events,
                               std::unique_ptr<cmcPortWatch> watch, cmcPortSurvey survey)
    : m_table(table),
      m_settings(settings),
      m_events(events),
      m_watch(std::move(watch)),
      m_survey(std::move(survey)) {
    for (const int port : m_watch->Present()) {
        m_names[port] = NameOf(port);
    }
    m_watch->OnChange([this](const std::vector<int>& appeared, const std::vector<int>& gone) {
        OnChange(appeared, gone);
    });
}

cuiPortNotices::~cuiPortNotices() = default;

void cuiPortNotices::OnChange(const std::vector<int>& appeared, const std::vector<int>& gone) {
    for (const int port : appeared) {
        m_names[port] = NameOf(port);
    }
    const int selected = m_settings.comPort;
    // Only the selected port is reported; a port in both lists gets the plugged-in message, since
    // that test comes first.
    if (Holds(appeared, selected)) {
        Show(kPluggedIn, selected, m_names[selected]);
    } else if (Holds(gone, selected)) {
        const auto known = m_names.find(selected);
        // A port that went away without ever being seen has no stored name, so it is named afresh.
        Show(kPulledOut, selected, known != m_names.end() ? known->second : NameOf(selected));
    }
    for (const int port : gone) {
        m_names.erase(port);
    }
}

std::string cuiPortNotices::NameOf(int port) const {
    const cmcPortMap& map = m_watch->Map();
    std::string name = m_survey.Describe(map.DevicePath(port)).Label();
    if (name.empty()) {
        name = map.DevicePath(port);
    }
    // The system's names are UTF-8 (mostly ASCII); the table's texts are not.
    return Cp932::FromUtf8(name).value_or(name);
}

void cuiPortNotices::Show(int line, int port, const std::string& name) {
    const std::string text =
        cmcStr::Fill(m_table.GetLine(kTextKey, line), {std::to_string(port), name});
    m_events.SendData(cmcDocument::kStatusPanel, static_cast<int32_t>(cmcColor::kWindowText),
                      static_cast<int32_t>(cuiSheetPaint::kBtnFace), text);
}
