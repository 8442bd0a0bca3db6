/*
 * Checks cmcPortMap, which turns a port number into a device path and a device name back into a
 * number. The default table puts 1–32 on ttyS0–31, 33–64 on ttyUSB0–31 and 65–96 on ttyACM0–31;
 * any other number gives an empty path. A string entry under "<root>\\Ports" overrides the table,
 * and SetProcess replaces the process-wide map that Process returns.
 */
#include "link/cmcPortMap.h"

#include <gtest/gtest.h>

#include "runtime/cmcMemoryKeyStore.h"

namespace {

struct PathCase {
    int port;
    const char* path;
};

class PortMapDefault : public ::testing::TestWithParam<PathCase> {};

TEST_P(PortMapDefault, NamesTheDevice) {
    const PathCase& c = GetParam();
    // Goes from number to path, then back from the name after "/dev/": substr(5) of "/dev/ttyUSB0"
    // is "ttyUSB0", which must give 33.
    EXPECT_EQ(cmcPortMap().DevicePath(c.port), c.path);
    // An empty path has no name to map back, so the reverse check is skipped.
    if (*c.path) {
        EXPECT_EQ(cmcPortMap::DefaultNumber(std::string(c.path).substr(5)), c.port);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PortMapDefault,
                         ::testing::Values(PathCase{1, "/dev/ttyS0"}, PathCase{32, "/dev/ttyS31"},
                                           PathCase{33, "/dev/ttyUSB0"},
                                           PathCase{64, "/dev/ttyUSB31"},
                                           PathCase{65, "/dev/ttyACM0"},
                                           PathCase{96, "/dev/ttyACM31"}, PathCase{97, ""},
                                           PathCase{256, ""}, PathCase{0, ""},
                                           PathCase{-3, ""}, PathCase{257, ""}));

TEST(PortMap, DeviceNamesOutsideTheTableHaveNoNumber) {
    // Only exact table names count. ttyS32 is past index 31, and leading zeros, a missing index,
    // trailing text, another prefix or an empty name all give 0.
    for (const char* name : {"ttyS32", "ttyUSB", "ttyS01", "ttyAMA0", "ttyUSB1x", "tty1", ""})
        EXPECT_EQ(cmcPortMap::DefaultNumber(name), 0) << name;
}

// COM3 and COM150 override with their paths, but COM300 still gives "". The empty COM4 and the
// integer COM5 fall back to the table, giving ttyS3 and ttyS4. 151 has neither an entry nor a
// table slot.
TEST(PortMap, SettingsEntryWinsOverTheTable) {
    cmcMemoryKeyStore store;
    store.WriteString("Soft\\App\\Ports", "COM3", "/dev/pts/7");
    store.WriteString("Soft\\App\\Ports", "COM150", "/dev/ttyAMA0");
    store.WriteString("Soft\\App\\Ports", "COM300", "/dev/pts/9");
    store.WriteString("Soft\\App\\Ports", "COM4", "");
    store.WriteInt("Soft\\App\\Ports", "COM5", 7);
    const cmcPortMap map(&store, "Soft\\App");
    EXPECT_EQ(map.DevicePath(3), "/dev/pts/7");
    EXPECT_EQ(map.DevicePath(150), "/dev/ttyAMA0");
    EXPECT_EQ(map.DevicePath(300), "");
    EXPECT_EQ(map.DevicePath(4), "/dev/ttyS3");
    EXPECT_EQ(map.DevicePath(5), "/dev/ttyS4");
    EXPECT_EQ(map.DevicePath(151), "");
}

TEST(PortMap, ProcessMapIsReplaceable) {
    cmcMemoryKeyStore store;
    store.WriteString("K\\Ports", "COM2", "/dev/pts/1");
    cmcPortMap::SetProcess(cmcPortMap(&store, "K"));
    EXPECT_EQ(cmcPortMap::Process().DevicePath(2), "/dev/pts/1");
    // Restoring a default map puts port 2 back on ttyS1 for later tests.
    cmcPortMap::SetProcess(cmcPortMap());
    EXPECT_EQ(cmcPortMap::Process().DevicePath(2), "/dev/ttyS1");
}

}  // namespace
