/*
 * Checks how port numbers are gathered and labelled from a sysfs tree and from settings entries.
 * PortListTree builds sys/class/tty entries whose device links lead into sys/devices, writes USB
 * strings beside some of them, and maps COM200 in a memory key store. ListRegistryPorts turns the
 * tree, plus mapped entries whose device exists, into sorted numbers. ListNamedPorts labels a
 * chosen set of numbers, ListDevicePorts works from the map alone, and PortNumberOfText reads a
 * number out of free text. Each test gets its own tree under a PID-named temporary folder, removed
 * in TearDown.
 */
#include "link/cmcPortList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "link/cmcPortMap.h"
#include "runtime/cmcMemoryKeyStore.h"

namespace fs = std::filesystem;

namespace {

// A small sysfs and by-id tree: USB adapters with and without maker strings,
// on-board ports, a virtual console without hardware, and a device that only
// the settings entry gives a number.
class PortListTree : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("mx_sysfs_" + std::to_string(::getpid()));
        fs::remove_all(root);
        sys = root / "sys";
        byId = root / "by-id";
        // ttyUSB0's device is its port directory, two levels below the USB strings; ttyACM0's
        // device is the interface, one level below them.
        Device("ttyUSB0", "devices/usb1/1-1/1-1:1.0/ttyUSB0");
        Write("devices/usb1/1-1/product", "USB Serial\n");
        Write("devices/usb1/1-1/manufacturer", "Maker Co\n");
        Write("devices/usb1/1-1/idVendor", "0403\n");
        Device("ttyACM0", "devices/usb1/1-2/1-2:1.0");
        Write("devices/usb1/1-2/product", "Modem\n");
        Write("devices/usb1/1-2/idVendor", "1209\n");
        // None of these platform ttys has USB strings. By the default table, ttyS0, ttyS8 and
        // ttyS9 give 1, 9 and 10, and ttyAMA0 gives no number.
        Device("ttyS0", "devices/platform/serial8250/tty0");
        Device("ttyS8", "devices/platform/serial8250/tty8");
        Device("ttyS9", "devices/platform/serial8250/tty9");
        Device("ttyAMA0", "devices/platform/amba/uart0");
        // tty0 has a class entry but no device link, and it stays out of every list.
        fs::create_directories(sys / "class/tty/tty0");
        fs::create_directories(byId);
        // Gives ttyS0 a by-id name, which labels COM1 because it has no USB strings.
        fs::create_directory_symlink("../../ttyS0", byId / "usb-Board_Serial-if00");

        // The default table has no number for ttyAMA0, so only this entry can put 200 in a list.
        store.WriteString("App\\Ports", "COM200", "/dev/ttyAMA0");
    }
    void TearDown() override { fs::remove_all(root); }

    void Device(const std::string& tty, const std::string& devicePath) {
        fs::create_directories(sys / devicePath);
        fs::create_directories(sys / "class/tty" / tty);
        // The device link is absolute, pointing into sys/devices.
        fs::create_directory_symlink(sys / devicePath, sys / "class/tty" / tty / "device");
    }
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(sys / relative) << text;
    }
    // A stand-in device node: the survey needs the path to exist.
    void Node(const std::string& tty) { std::ofstream(root / tty).put('x'); }

    fs::path root, sys, byId;
    cmcMemoryKeyStore store;
    // The map reads "App\\Ports" from this store, so any entry a test writes takes effect in the
    // same map.
    cmcPortMap map{&store, "App"};
};

// The numbers are 1, 9 and 10 from ttyS0, ttyS8 and ttyS9, 33 from ttyUSB0, 65 from ttyACM0 and
// 200 from the settings, sorted by value so that 9 comes before 10.
TEST_F(PortListTree, ListsHardwarePortsInNumericOrder) {
    EXPECT_EQ(cmcPortList::ListRegistryPorts(map, sys.string()),
              (std::vector<std::string>{"1", "9", "10", "33", "65", "200"}));
}

TEST_F(PortListTree, NamesPortsByUsbStringsThenById) {
    // The devices themselves, as the settings point at them (this machine's
    // /dev need not have them).
    for (const auto& [port, tty] : {std::pair{"COM1", "ttyS0"}, std::pair{"COM33", "ttyUSB0"},
                                    std::pair{"COM65", "ttyACM0"}}) {
        // The node must exist as a file, because a settings entry counts only while its path
        // exists.
        Node(tty);
        store.WriteString("App\\Ports", port, (root / tty).string());
    }
    // The input is unsorted, but the output comes back in numeric order. 200, 5 and 9 are dropped,
    // since none of them has USB strings or a by-id name. Labels read product then maker, product
    // alone, or the by-id name followed by the COM number.
    const std::vector<std::string> numbers = {"200", "65", "5", "33", "1", "9"};
    EXPECT_EQ(cmcPortList::ListNamedPorts(numbers, map, sys.string(), byId.string()),
              (std::vector<std::string>{"1: usb-Board_Serial-if00 (COM1)",
                                        "33: USB Serial (Maker Co)", "65: Modem"}));
}

// The settings may name a port by its /dev/serial/by-id link, which stays
// while the adapter is plugged in: the lists follow the link.
TEST_F(PortListTree, ByIdEntryIsListedWhileItsLinkLeadsToTheDevice) {
    Node("ttyUSB0");
    const fs::path link = byId / "usb-Maker_Co_USB_Serial_A1-if00-port0";
    fs::create_symlink(root / "ttyUSB0", link);
    // The default table has no number 120, so 120 can appear only through this entry, and only
    // while the link resolves.
    store.WriteString("App\\Ports", "COM120", link.string());
    const auto has120 = [](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), "120") != list.end();
    };
    EXPECT_TRUE(has120(cmcPortList::ListRegistryPorts(map, sys.string())));
    // The label comes from ttyUSB0's USB strings, found through the link's target.
    EXPECT_EQ(cmcPortList::ListNamedPorts({"120"}, map, sys.string(), byId.string()),
              std::vector<std::string>{"120: USB Serial (Maker Co)"});
    // Once the link is removed, 120 leaves both lists.
    fs::remove(link);
    EXPECT_FALSE(has120(cmcPortList::ListRegistryPorts(map, sys.string())));
    EXPECT_TRUE(cmcPortList::ListNamedPorts({"120"}, map, sys.string(), byId.string()).empty());
}

TEST_F(PortListTree, MissingSourcesGiveEmptyLists) {
    EXPECT_TRUE(cmcPortList::ListRegistryPorts(map, (root / "none").string()).empty());
    EXPECT_TRUE(
        cmcPortList::ListNamedPorts({"33"}, map, (root / "none").string(), (root / "none").string())
            .empty());
}

// 150 is listed because fake0 exists, and 151 is not because fake1 was never made. Other mapped
// numbers may also appear, and the check only requires that the list is sorted by numeric value.
TEST_F(PortListTree, DevicePortsAreTheNumbersWhoseDeviceExists) {
    std::ofstream(root / "fake0").put('x');
    store.WriteString("App\\Ports", "COM150", (root / "fake0").string());
    store.WriteString("App\\Ports", "COM151", (root / "fake1").string());
    const std::vector<std::string> list = cmcPortList::ListDevicePorts(map);
    EXPECT_NE(std::find(list.begin(), list.end(), "150"), list.end());
    EXPECT_EQ(std::find(list.begin(), list.end(), "151"), list.end());
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return std::stoi(a) < std::stoi(b);
    }));
}

// The settings' entries stand beside the hardware ports: a pseudo-terminal
// has no sysfs device but is listed once its entry points at it.
TEST_F(PortListTree, PortsTheSettingsMapToAnExistingDeviceAreListed) {
    std::ofstream(root / "pty7").put('x');
    store.WriteString("App\\Ports", "COM5", (root / "pty7").string());
    store.WriteString("App\\Ports", "COM150", (root / "pty7").string());
    store.WriteString("App\\Ports", "COM151", (root / "gone").string());
    // 5 and 150 both point at pty7 and both appear; 151 is dropped because its target does not
    // exist.
    EXPECT_EQ(cmcPortList::ListRegistryPorts(map, sys.string()),
              (std::vector<std::string>{"1", "5", "9", "10", "33", "65", "150", "200"}));
    // MappedPorts gives every mapped number in ascending order, whether or not its device exists,
    // so 151 is included.
    EXPECT_EQ(map.MappedPorts(), (std::vector<int>{5, 150, 151, 200}));
}

TEST(PortList, PortNumberOfText) {
    // Only an upper-case "COM" prefix or a bare leading number counts, and leading spaces are
    // skipped. "com4", "abc" and a bare "COM" give 0, and 256 is read as it stands.
    const std::pair<const char*, int> cases[] = {
        {"COM12", 12}, {"COM3: x", 3}, {"com4", 0}, {"3: USB Serial (COM3)", 3},
        {"  7", 7},    {"abc", 0},     {"COM", 0},  {"256", 256}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(cmcPortList::PortNumberOfText(text), number) << text;
}

}  // namespace
