/*
 * Checks cmcPortSurvey, which describes a device path as a cmcPortDevice using a sysfs tree and a
 * by-id folder. PortSurveyTree lays both out in a temporary folder: four usb-serial adapters, one
 * CDC-ACM device, two on-board UARTs, and a real pseudo-terminal with a link to it. Describe
 * resolves the path and sets its kind; for a tty found in sysfs it also fills the driver, USB ids
 * and strings, by-id link and latency. Label joins product, maker and driver, and PortLine puts
 * that label after the COM number taken from a cmcPortMap.
 */
#include "link/cmcPortSurvey.h"

#include "link/cmcPortMap.h"
#include "runtime/cmcMemoryKeyStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using Kind = cmcPortDevice::Kind;

// What the kernel says of one USB device.
struct UsbStrings {
    // Each field becomes one file of the USB device folder; Write skips nullptr, so any of these
    // strings can be absent.
    const char* vendor;
    const char* productId;
    const char* maker;  // nullptr: the device has no such string
    const char* product;
    const char* serial;
};

// A sysfs, /dev and /dev/serial/by-id laid out as the kernel and udev lay
// them out, in a temporary folder: usb-serial adapters (the tty's device is
// the port directory below the interface, with its own driver link),
// CDC-ACM (the tty's device is the interface itself) and an on-board UART.
class PortSurveyTree : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("mx_survey_" + std::to_string(::getpid()));
        fs::remove_all(root);
        sys = root / "sys";
        dev = root / "dev";
        byId = dev / "serial/by-id";
        fs::create_directories(byId);
        // All USB devices hang off one hub folder.
        const fs::path hub = sys / "devices/pci0000:00/0000:00:14.0/usb1";
        // Only the FTDI adapter gets a latency_timer, set to 16, and a by-id link. PL2303 and
        // CH340 have no serial, and CH340 has no maker either.
        UsbSerial(hub / "1-1", {"0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"}, "ftdi_sio",
                  "ttyUSB0", "16");
        UsbSerial(hub / "1-2",
                  {"067b", "2303", "Prolific Technology Inc.", "USB-Serial Controller", nullptr},
                  "pl2303", "ttyUSB1", nullptr);
        UsbSerial(hub / "1-3", {"1a86", "7523", nullptr, "USB2.0-Serial", nullptr}, "ch341",
                  "ttyUSB2", nullptr);
        UsbSerial(hub / "1-4",
                  {"10c4", "ea60", "Silicon Labs", "CP2102 USB to UART Bridge Controller", "0001"},
                  "cp210x", "ttyUSB3", nullptr);
        Acm(hub / "1-5", {"1209", "0001", "Example Works", "Radio Cable", "RC1"}, "ttyACM0");
        const fs::path uart = sys / "devices/platform/serial8250";
        // ttyS0 hangs directly off its platform device, whose driver link names serial8250.
        Driver(uart, "platform", "serial8250");
        TtyClass(uart, "ttyS0");
        Node("ttyS0");
        // Newer kernels put a port and a controller of the serial core
        // between the tty and the UART's own device.
        const fs::path pnp = sys / "devices/pnp0/00:01";
        // ttyS1's own device and its parent have serial-base drivers, port and ctrl. The expected
        // driver "serial" belongs to the pnp device two levels up, so the survey has to look past
        // both.
        Driver(pnp, "pnp", "serial");
        Driver(pnp / "00:01:0", "serial-base", "ctrl");
        Driver(pnp / "00:01:0/00:01:0.0", "serial-base", "port");
        TtyClass(pnp / "00:01:0/00:01:0.0", "ttyS1");
        Node("ttyS1");
        ByIdLink("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB0");
        ByIdLink("usb-Example_Works_Radio_Cable_RC1-if00", "ttyACM0");
        // A real pseudo-terminal is opened because Describe must class it as pseudo even without
        // sysfs; the radio link to it checks that links are resolved.
        pty = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(pty, 0);
        ASSERT_EQ(::grantpt(pty), 0);
        ASSERT_EQ(::unlockpt(pty), 0);
        ptyPath = ::ptsname(pty);
        fs::create_symlink(ptyPath, root / "radio");
    }
    void TearDown() override {
        // SetUp's ASSERTs can return before the pty opens, leaving -1, so it is closed only when
        // it is valid.
        if (pty >= 0)
            ::close(pty);
        fs::remove_all(root);
    }

    // Skipping nullptr leaves no file at all, which differs from a file holding an empty string.
    void Write(const fs::path& file, const char* text) {
        if (text != nullptr)
            std::ofstream(file) << text << "\n";
    }
    // The device's driver link points at sys/bus/<bus>/drivers/<name>, so the link target's last
    // component is the driver's name.
    void Driver(const fs::path& device, const std::string& bus, const std::string& name) {
        const fs::path driver = sys / "bus" / bus / "drivers" / name;
        fs::create_directories(driver);
        fs::create_directories(device);
        fs::create_directory_symlink(driver, device / "driver");
    }
    // The class entry is a link to the tty's class device, whose "device"
    // link leads back to the device that owns it.
    void TtyClass(const fs::path& device, const std::string& tty) {
        const fs::path classDevice = device / "tty" / tty;
        fs::create_directories(classDevice);
        fs::create_directory_symlink(device, classDevice / "device");
        fs::create_directories(sys / "class/tty");
        fs::create_directory_symlink(classDevice, sys / "class/tty" / tty);
    }
    // The survey only needs the node's path to exist, so a one-byte regular file is enough.
    void Node(const std::string& tty) { std::ofstream(dev / tty).put('\0'); }
    void ByIdLink(const std::string& name, const std::string& tty) {
        // The link targets are relative, "../../<tty>", so from dev/serial/by-id they resolve into
        // dev.
        fs::create_symlink("../../" + tty, byId / name);
    }
    void Usb(const fs::path& usb, const UsbStrings& strings) {
        fs::create_directories(usb);
        Write(usb / "idVendor", strings.vendor);
        Write(usb / "idProduct", strings.productId);
        Write(usb / "manufacturer", strings.maker);
        Write(usb / "product", strings.product);
        Write(usb / "serial", strings.serial);
    }
    void UsbSerial(const fs::path& usb, const UsbStrings& strings, const std::string& driver,
                   const std::string& tty, const char* latency) {
        Usb(usb, strings);
        // The interface folder is named after the device with ":1.0" added, for example 1-1:1.0.
        const fs::path interface = usb / (usb.filename().string() + ":1.0");
        Driver(interface, "usb", driver);
        // For usb-serial, the tty hangs off a port folder below the interface, and that folder has
        // its own usb-serial driver link.
        const fs::path port = interface / tty;
        Driver(port, "usb-serial", driver);
        // latency_timer is written only when a value is given, so ttyUSB0 is the only one with it.
        Write(port / "latency_timer", latency);
        TtyClass(port, tty);
        Node(tty);
    }
    void Acm(const fs::path& usb, const UsbStrings& strings, const std::string& tty) {
        Usb(usb, strings);
        const fs::path interface = usb / (usb.filename().string() + ":1.0");
        Driver(interface, "usb", "cdc_acm");
        // For CDC-ACM the tty's device is the interface itself, whose driver is cdc_acm.
        TtyClass(interface, tty);
        Node(tty);
    }

    fs::path root, sys, dev, byId;
    int pty = -1;
    std::string ptyPath;
};

// An empty string or a latency of -1 marks a field the survey must leave unset.
struct SurveyCase {
    const char* what;
    std::string path;
    Kind kind;
    std::string device;
    const char* driver;
    const char* vendorId;
    const char* serial;
    std::string byId;
    int latencyMs;
    const char* label;
};

TEST_F(PortSurveyTree, DescribesEachKindOfPort) {
    const std::string ftdiById = (byId / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0").string();
    const std::string acmById = (byId / "usb-Example_Works_Radio_Cable_RC1-if00").string();
    const auto node = [this](const char* tty) { return (dev / tty).string(); };
    // path is echoed back as given, while device is the resolved node: the radio link resolves to
    // the pty, and the by-id path resolves to ttyUSB0 but keeps the link in byId. An on-board
    // UART's label is only its driver name. A missing node leaves every field empty.
    const SurveyCase cases[] = {
        {"FTDI", node("ttyUSB0"), Kind::kUsb, node("ttyUSB0"), "ftdi_sio", "0403", "A50285BI",
         ftdiById, 16, "FT232R USB UART (FTDI, ftdi_sio)"},
        {"PL2303", node("ttyUSB1"), Kind::kUsb, node("ttyUSB1"), "pl2303", "067b", "", "", -1,
         "USB-Serial Controller (Prolific Technology Inc., pl2303)"},
        {"CH340 without a maker string", node("ttyUSB2"), Kind::kUsb, node("ttyUSB2"), "ch341",
         "1a86", "", "", -1, "USB2.0-Serial (ch341)"},
        {"CP210x", node("ttyUSB3"), Kind::kUsb, node("ttyUSB3"), "cp210x", "10c4", "0001", "", -1,
         "CP2102 USB to UART Bridge Controller (Silicon Labs, cp210x)"},
        {"CDC-ACM", node("ttyACM0"), Kind::kUsb, node("ttyACM0"), "cdc_acm", "1209", "RC1", acmById,
         -1, "Radio Cable (Example Works, cdc_acm)"},
        {"on-board UART", node("ttyS0"), Kind::kBuiltIn, node("ttyS0"), "serial8250", "", "", "",
         -1, "serial8250"},
        {"on-board UART behind the serial core", node("ttyS1"), Kind::kBuiltIn, node("ttyS1"),
         "serial", "", "", "", -1, "serial"},
        {"pseudo-terminal", ptyPath, Kind::kPseudo, ptyPath, "", "", "", "", -1, ""},
        {"link to a pseudo-terminal", (root / "radio").string(), Kind::kPseudo, ptyPath, "", "", "",
         "", -1, ""},
        {"missing", node("ttyUSB9"), Kind::kMissing, "", "", "", "", "", -1, ""},
        {"by-id path", ftdiById, Kind::kUsb, node("ttyUSB0"), "ftdi_sio", "0403", "A50285BI",
         ftdiById, 16, "FT232R USB UART (FTDI, ftdi_sio)"},
    };
    const cmcPortSurvey survey(sys.string(), byId.string());
    for (const SurveyCase& c : cases) {
        // Tags every failed expectation below with the case's name.
        SCOPED_TRACE(c.what);
        const cmcPortDevice found = survey.Describe(c.path);
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.path, c.path);
        EXPECT_EQ(found.device, c.device);
        EXPECT_EQ(found.driver, c.driver);
        EXPECT_EQ(found.vendorId, c.vendorId);
        EXPECT_EQ(found.serial, c.serial);
        EXPECT_EQ(found.byId, c.byId);
        EXPECT_EQ(found.latencyMs, c.latencyMs);
        // latencyFile is empty exactly when no latency was read, that is when latencyMs is -1.
        EXPECT_EQ(found.latencyFile.empty(), c.latencyMs < 0);
        EXPECT_EQ(found.Label(), c.label);
    }
}

// productId, maker and product come from the USB device folder above the interface. latencyFile is
// the canonical port folder followed by latency_timer.
TEST_F(PortSurveyTree, UsbIdsAndStringsComeFromTheUsbDevice) {
    const cmcPortDevice found =
        cmcPortSurvey(sys.string(), byId.string()).Describe((dev / "ttyUSB0").string());
    EXPECT_EQ(found.productId, "6001");
    EXPECT_EQ(found.maker, "FTDI");
    EXPECT_EQ(found.product, "FT232R USB UART");
    EXPECT_EQ(found.latencyFile,
              (fs::canonical(sys / "class/tty/ttyUSB0/device") / "latency_timer").string());
}

// Without a sysfs to read, a real node is still told apart by what it is.
TEST_F(PortSurveyTree, WithoutSysfsANodeIsOtherOrPseudo) {
    // With a sysfs folder that does not exist, the regular node is still classed as other, the pty
    // as pseudo, and the empty path as missing.
    const cmcPortSurvey survey((root / "none").string(), (root / "none").string());
    EXPECT_EQ(survey.Describe((dev / "ttyUSB0").string()).kind, Kind::kOther);
    EXPECT_EQ(survey.Describe(ptyPath).kind, Kind::kPseudo);
    EXPECT_EQ(survey.Describe("").kind, Kind::kMissing);
}

// The line the search adds to its report names the adapter behind the number.
TEST_F(PortSurveyTree, PortLineNamesTheAdapterOfANumber) {
    cmcMemoryKeyStore store;
    // COM33 leads to ttyUSB0. COM200 leads to the radio link, a pty with no label, so its line is
    // empty. 300 has no entry at all.
    store.WriteString("App\\Ports", "COM33", (dev / "ttyUSB0").string());
    store.WriteString("App\\Ports", "COM200", (root / "radio").string());
    const cmcPortMap map(&store, "App");
    const cmcPortSurvey survey(sys.string(), byId.string());
    // The line reads "COM<n>: " followed by the label.
    EXPECT_EQ(survey.PortLine(33, map), "COM33: FT232R USB UART (FTDI, ftdi_sio)");
    EXPECT_EQ(survey.PortLine(200, map), "");
    EXPECT_EQ(survey.PortLine(300, map), "");
}

TEST(PortDevice, LabelNamesWhatIsKnown) {
    const struct {
        const char* maker;
        const char* product;
        const char* driver;
        const char* label;
    } cases[] = {
        {"FTDI", "FT232R USB UART", "ftdi_sio", "FT232R USB UART (FTDI, ftdi_sio)"},
        {"", "USB2.0-Serial", "ch341", "USB2.0-Serial (ch341)"},
        {"Maker", "Cable", "", "Cable (Maker)"},
        {"Maker", "", "pl2303", "Maker (pl2303)"},
        {"", "", "serial8250", "serial8250"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        cmcPortDevice device;
        device.maker = c.maker;
        device.product = c.product;
        device.driver = c.driver;
        EXPECT_EQ(device.Label(), c.label) << c.product << "/" << c.driver;
    }
}

}  // namespace
