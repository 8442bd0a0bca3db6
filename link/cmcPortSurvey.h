#pragma once
#include <string>

#include "link/cmcPortDevice.h"

class cmcPortMap;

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
    // "COM33: FT232R USB UART (FTDI, ftdi_sio)" for a port number whose
    // device has a label; empty otherwise. File-system bytes, as read.
    std::string PortLine(int port, const cmcPortMap& map) const;

private:
    // Driver, USB strings and latency timer of a tty from sysfs; false when
    // sysfs has no device behind it.
    bool ReadSysfs(const std::string& name, cmcPortDevice& device) const;
    // The by-id link that points at the tty, or empty.
    std::string ByIdLink(const std::string& name) const;

    std::string m_sysRoot;
    std::string m_byIdDir;
};
