#pragma once
#include <string>
#include <vector>

#include "link/cmcPortFault.h"

// Tells why a serial device would not open, from the error and what the
// system shows of the device, its group and the processes that hold it. The
// process folder is a parameter so that tests describe fake processes.
class cmcPortDiagnosis {
public:
    static constexpr const char* kProcRoot = "/proc";

    struct Holder {
        int pid = 0;
        std::string name;  // its command name
    };

    explicit cmcPortDiagnosis(std::string procRoot = kProcRoot);

    // The fault of an open of path that failed with errno error.
    cmcPortFault OfOpen(const std::string& path, int error) const;
    // The other processes we can see holding the device open (links
    // followed); processes of other users are unreadable and not listed.
    std::vector<Holder> HoldersOf(const std::string& path) const;
    // A running service known to take or probe USB serial adapters
    // ("ModemManager", "brltty"), or "".
    std::string RunningGrabber() const;
    static bool IsGrabber(const std::string& name);

private:
    void DescribePermission(cmcPortFault& fault) const;
    void DescribeBusy(cmcPortFault& fault) const;

    std::string m_procRoot;
};
