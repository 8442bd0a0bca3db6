#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/cmcPortSurvey.h"

class cmcEvMan;
class cmcGTex;
class cmcPortWatch;
class indEnviron;

// Tells the user in the main window's status bar when the cable of the
// selected port is plugged in or pulled out, naming the adapter (or, for a
// device the system cannot name, its path). Other ports pass in silence.
class cuiPortNotices {
public:
    // The status text goes out as the status panel's event. Everything given
    // must outlive this object; the watch is kept.
    cuiPortNotices(cmcGTex& table, const indEnviron& settings, cmcEvMan& events,
                   std::unique_ptr<cmcPortWatch> watch, cmcPortSurvey survey = cmcPortSurvey());
    ~cuiPortNotices();
    cuiPortNotices(const cuiPortNotices&) = delete;
    cuiPortNotices& operator=(const cuiPortNotices&) = delete;

private:
    void OnChange(const std::vector<int>& appeared, const std::vector<int>& gone);
    // The adapter's label, else the device path; code page 932.
    std::string NameOf(int port) const;
    void Show(int line, int port, const std::string& name);

    cmcGTex& m_table;
    const indEnviron& m_settings;
    cmcEvMan& m_events;
    std::unique_ptr<cmcPortWatch> m_watch;
    cmcPortSurvey m_survey;
    // Names of the ports present, so that a pulled cable is still named.
    std::map<int, std::string> m_names;
};
