#pragma once
#include <string>

#include "link/cmcPortDevice.h"

// Reads what is behind a serial device from sysfs and /dev/serial/by-id. The
// roots are parameters so that tests describe fake trees; whatever cannot be
// read stays empty, never an error.
class cmcPortSurvey {
public:
    static constexpr const char* kSysRoot = "/sys";
    static constexpr const char* kByIdDir = "/dev/serial/by-id";

    explicit cmcPortSurvey(std::string sysRoot = kSysRoot, std::string byIdDir = kByIdDir);

    // The device at a path: a tty node, or a link to one (by-id, a settings
    // entry). A path that does not exist gives kind kMissing.
    cmcPortDevice Describe(const std::string& path) const;

private:
    std::string m_sysRoot;
    std::string m_byIdDir;
};
