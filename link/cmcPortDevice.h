#pragma once
#include <string>

// What is behind a serial device, as the system describes it: the kind of
// port, its kernel driver and, for a USB adapter, the USB device's IDs and
// strings. Empty texts where the system says nothing.
struct cmcPortDevice {
    enum class Kind { kMissing, kPseudo, kBuiltIn, kUsb, kOther };

    Kind kind = Kind::kMissing;
    std::string path;       // as given (a by-id or settings link stays as it is)
    std::string device;     // the tty node itself, links followed: "/dev/ttyUSB0"
    std::string driver;     // "ftdi_sio", "pl2303", "ch341", "cp210x", "cdc_acm", "serial8250"
    std::string vendorId;   // USB, four hexadecimal digits: "0403"
    std::string productId;  // "6001"
    std::string maker;      // "FTDI"
    std::string product;    // "FT232R USB UART"
    std::string serial;     // "A50285BI"
    std::string byId;       // the /dev/serial/by-id link to it, or empty
    std::string latencyFile;  // the driver's latency_timer in sysfs, or empty
    int latencyMs = -1;       // its value; -1 without one

    // "FT232R USB UART (FTDI, ftdi_sio)": product, then maker and driver; a
    // device without USB strings gives its driver alone; nothing known, "".
    std::string Label() const;
};
