#pragma once
#include <string>
#include <vector>

#include "link/cmcPortSurvey.h"

class cmcPortMap;

// The port lists of the port dialog, from sysfs. Each list is texts in
// ascending port-number order: plain decimal numbers ("3"), or for the named
// list the number, ": " and a device name. The roots are parameters so that
// tests can point them at a fake tree; unreadable sources give shorter or
// empty lists, never an error.
class cmcPortList {
public:
    // The system's folders, as the survey reads them.
    static constexpr const char* kSysRoot = cmcPortSurvey::kSysRoot;
    static constexpr const char* kByIdDir = cmcPortSurvey::kByIdDir;

    // Numbers of the tty devices that have real hardware behind them (a
    // "device" entry under class/tty), as the port map names them, and of
    // the ports that the settings map to a device that exists (a mapped
    // by-id link counts while it leads to its device).
    static std::vector<std::string> ListRegistryPorts(const cmcPortMap& map,
                                                      const std::string& sysRoot = kSysRoot);
    // Numbers 1..256 whose mapped device path exists.
    static std::vector<std::string> ListDevicePorts(const cmcPortMap& map);
    // "n: label" for each number of `numbers` whose device the survey can
    // name ("33: FT232R USB UART (FTDI, ftdi_sio)"), else "n: by-id name
    // (COMn)" when a /dev/serial/by-id link points at it; others are left
    // out. A mapped link (a by-id path in the settings) is followed.
    static std::vector<std::string> ListNamedPorts(const std::vector<std::string>& numbers,
                                                   const cmcPortMap& map,
                                                   const std::string& sysRoot = kSysRoot,
                                                   const std::string& byIdDir = kByIdDir);

    // "COM12" gives 12; other texts their leading decimal number ("3: x"
    // gives 3); no digits give 0.
    static int PortNumberOfText(const std::string& text);
};
