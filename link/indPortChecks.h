#pragma once
#include <string>
#include <vector>

#include "link/cmcPortDiagnosis.h"
#include "link/cmcPortSurvey.h"
#include "link/indPortCheck.h"

class cmcGTex;

// The checks of a connection test that the system answers, short of the
// radio: the port exists, may be opened, is not held, no service takes it,
// what adapter and driver are behind it, and its latency. The places of the
// system's folders are parameters so that tests describe fake ones.
class indPortChecks {
public:
    // A latency timer above this slows every acknowledged block.
    static constexpr int kLatencyLimitMs = 2;

    struct Places {
        std::string sysRoot = cmcPortSurvey::kSysRoot;
        std::string byIdDir = cmcPortSurvey::kByIdDir;
        std::string procRoot = cmcPortDiagnosis::kProcRoot;
    };

    explicit indPortChecks(cmcGTex& texts);
    indPortChecks(cmcGTex& texts, Places places);

    // Checks 1 to 6 of the device at path, in order; opened tells whether
    // the port opened, so that the radio can be asked next.
    std::vector<indPortCheck> Run(const std::string& path, bool& opened);

private:
    void FromOpen(std::vector<indPortCheck>& checks, const cmcPortFault& fault, bool opened);
    void Grabber(indPortCheck& check, const cmcPortFault& fault, const cmcPortDevice& device);
    void Adapter(indPortCheck& check, const cmcPortFault& fault, const cmcPortDevice& device);
    void Latency(indPortCheck& check, const cmcPortDevice& device);
    std::string Text(const char* key, int line, const std::vector<std::string>& values = {});

    cmcGTex& m_texts;
    Places m_places;
};
