// Why a port would not open: the errno read into a cause, the processes seen
// holding the device, and the paragraph the user reads.
#include <errno.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "link/cmcPortAdvice.h"
#include "link/cmcPortDiagnosis.h"
#include "text/BuiltinTable.h"
#include "text/cmcGTex.h"
#include "util/Cp932.h"

namespace {

namespace fs = std::filesystem;
using Cause = cmcPortFault::Cause;

class cmcPortDiagnosisTest : public ::testing::Test {
protected:
    cmcPortDiagnosisTest() {
        // The PID in the folder name keeps test binaries run at the same time apart, and
        // remove_all first clears anything an earlier run with the same PID left behind.
        dir = fs::temp_directory_path() / ("port-diagnosis-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "dev");
        for (const char* device : {"ttyUSB0", "ttyUSB1", "ttyUSB2"}) {
            // Each of the three files gets one byte so it exists as a regular file; Device relies
            // on this, since fs::canonical needs the path to exist.
            std::ofstream(dir / "dev" / device).put('\n');
        }
    }
    // Removing the one folder also removes every process folder a test made under it.
    ~cmcPortDiagnosisTest() override { fs::remove_all(dir); }

    // Resolves symlinks and dots so a device always has one spelling; the fd links that Process
    // makes point at this same string, and holder lookups compare against it.
    std::string Device(const char* name) const { return fs::canonical(dir / "dev" / name).string(); }

    // A process of a fake process folder, holding the devices named.
    void Process(const fs::path& proc, int pid, const char* name, std::vector<std::string> devices = {}) {
        // Lays out <proc>/<pid>/comm and <proc>/<pid>/fd in the shape of a kernel process folder;
        // comm holds the name followed by a newline.
        const fs::path folder = proc / std::to_string(pid);
        fs::create_directories(folder / "fd");
        std::ofstream(folder / "comm") << name << "\n";
        // Descriptor numbers start at 3 and rise by one for each device, so two devices give fd/3
        // and fd/4.
        int fd = 3;
        for (const std::string& device : devices) {
            fs::create_symlink(device, folder / "fd" / std::to_string(fd++));
        }
    }

    fs::path dir;
};

// The errno alone picks the cause. ENOENT, ENODEV and ENXIO mean missing, ENOTTY means not serial,
// and EIO and EINVAL fall to other; the path and errno come back unchanged.
TEST_F(cmcPortDiagnosisTest, ErrorsGiveTheirCauses) {
    const struct {
        int error;
        Cause cause;
    } cases[] = {{ENOENT, Cause::kMissing}, {ENODEV, Cause::kMissing}, {ENXIO, Cause::kMissing},
                 {ENOTTY, Cause::kNotSerial}, {EIO, Cause::kOther},
                 {EINVAL, Cause::kOther}};
    // The proc folder named here is never created, and no case depends on it.
    const cmcPortDiagnosis diagnosis((dir / "proc").string());
    for (const auto& c : cases) {
        const cmcPortFault fault = diagnosis.OfOpen("/dev/ttyUSB9", c.error);
        EXPECT_EQ(fault.cause, c.cause) << c.error;
        EXPECT_EQ(fault.path, "/dev/ttyUSB9");
        EXPECT_EQ(fault.error, c.error);
    }
}

// A busy port names who holds it where we can see it; a known grabbing
// service is named as such whether we see it holding the port or only running.
TEST_F(cmcPortDiagnosisTest, BusyPortsNameTheirHolder) {
    const fs::path withService = dir / "proc";
    // In withService, minicom holds ttyUSB0, ModemManager holds ttyUSB1, and bash holds nothing.
    Process(withService, 100, "minicom", {Device("ttyUSB0")});
    Process(withService, 200, "ModemManager", {Device("ttyUSB1")});
    Process(withService, 300, "bash");
    // In quiet, brltty is the only process holding anything, and it holds ttyUSB1; nothing there
    // holds ttyUSB0.
    const fs::path quiet = dir / "quiet-proc";
    Process(quiet, 300, "bash");
    Process(quiet, 400, "brltty", {Device("ttyUSB1")});
    // An ordinary holder gives kBusy, named with its PID. A known service gives kGrabbed and its
    // bare name, both when it holds the device and when it only runs, as for ttyUSB2 and quiet's
    // ttyUSB0.
    const struct {
        fs::path proc;
        const char* device;
        Cause cause;
        const char* holder;
    } cases[] = {
        {withService, "ttyUSB0", Cause::kBusy, "minicom (PID 100)"},
        {withService, "ttyUSB1", Cause::kGrabbed, "ModemManager"},
        {withService, "ttyUSB2", Cause::kGrabbed, "ModemManager"},  // seen running only
        {quiet, "ttyUSB1", Cause::kGrabbed, "brltty"},
        {quiet, "ttyUSB0", Cause::kGrabbed, "brltty"},
    };
    for (const auto& c : cases) {
        // A fresh diagnosis reads each case's own proc folder, and every case passes EBUSY.
        const cmcPortFault fault = cmcPortDiagnosis(c.proc.string()).OfOpen(Device(c.device), EBUSY);
        EXPECT_EQ(fault.cause, c.cause) << c.device;
        EXPECT_EQ(fault.holder, c.holder) << c.device;
    }
    // With no holder and no known service, the cause stays kBusy and the holder stays empty.
    const fs::path none = dir / "no-service-proc";
    Process(none, 300, "bash");
    const cmcPortFault unknown = cmcPortDiagnosis(none.string()).OfOpen(Device("ttyUSB0"), EBUSY);
    EXPECT_EQ(unknown.cause, Cause::kBusy);
    EXPECT_EQ(unknown.holder, "");
}

// HoldersOf resolves the link it is given, so both processes whose fd links point at ttyUSB0 are
// found; screen matches through its second descriptor, fd/4.
TEST_F(cmcPortDiagnosisTest, HoldersFollowLinksToTheDevice) {
    const fs::path proc = dir / "proc";
    Process(proc, 100, "minicom", {Device("ttyUSB0")});
    Process(proc, 101, "screen", {Device("ttyUSB1"), Device("ttyUSB0")});
    fs::create_symlink(dir / "dev" / "ttyUSB0", dir / "by-id-link");
    const auto holders = cmcPortDiagnosis(proc.string()).HoldersOf((dir / "by-id-link").string());
    // The indices assume minicom comes back first and screen second.
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0].name, "minicom");
    EXPECT_EQ(holders[1].pid, 101);
}

// Joining the group helps only where the group may read and write the device.
TEST_F(cmcPortDiagnosisTest, PermissionNamesTheGroupOrTheOwner) {
    // The group and user are looked up from the file's gid and the effective uid, so the
    // expectations fit whichever account runs the test.
    const std::string device = Device("ttyUSB0");
    struct stat info {};
    ASSERT_EQ(::stat(device.c_str(), &info), 0);
    const std::string group = ::getgrgid(info.st_gid)->gr_name;
    const std::string me = ::getpwuid(::geteuid())->pw_name;
    const cmcPortDiagnosis diagnosis((dir / "proc").string());

    // Mode 0660 lets the group read and write, so joining the group would help; the fault names
    // both the group and the user.
    fs::permissions(device, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write);
    const cmcPortFault shared = diagnosis.OfOpen(device, EACCES);
    // Which of the two causes comes out depends on the account running the test, so both are
    // accepted.
    EXPECT_TRUE(shared.cause == Cause::kNoPermission || shared.cause == Cause::kLoginBeforeGroup);
    EXPECT_EQ(shared.group, group);
    EXPECT_EQ(shared.user, me);

    // Mode 0600 leaves the group without access, so no group is named; the owner is the current
    // user, who created the file.
    fs::permissions(device, fs::perms::owner_read | fs::perms::owner_write);
    const cmcPortFault ownerOnly = diagnosis.OfOpen(device, EACCES);
    EXPECT_EQ(ownerOnly.cause, Cause::kNoPermission);
    EXPECT_EQ(ownerOnly.group, "");
    EXPECT_EQ(ownerOnly.owner, me);
}

// Sets only the cause and the path, so the other name fields keep their defaults; for example,
// givenAsPath stays unset until APortGivenByPathIsNamedByIt sets it.
cmcPortFault Fault(Cause cause, const char* path) {
    cmcPortFault fault;
    fault.cause = cause;
    fault.path = path;
    return fault;
}

// What the user reads: each cause in its own words with the names filled in,
// in both languages; causes we cannot explain add nothing.
TEST(cmcPortAdviceTest, EachCauseSaysWhatToDo) {
    // Each fault carries only the names its advice needs: group and user for joining, owner for an
    // owner-only device, group for logging in again, and holder for busy and grabbed.
    cmcPortFault join = Fault(Cause::kNoPermission, "/dev/ttyUSB0");
    join.group = "dialout";
    join.user = "alice";
    cmcPortFault owner = Fault(Cause::kNoPermission, "/dev/pts/3");
    owner.owner = "root";
    cmcPortFault relogin = Fault(Cause::kLoginBeforeGroup, "/dev/ttyUSB0");
    relogin.group = "dialout";
    cmcPortFault busy = Fault(Cause::kBusy, "/dev/ttyUSB0");
    busy.holder = "mxr77c (PID 42)";
    cmcPortFault grabbed = Fault(Cause::kGrabbed, "/dev/ttyACM0");
    grabbed.holder = "ModemManager";
    cmcPortFault braille = Fault(Cause::kGrabbed, "/dev/ttyUSB0");
    braille.holder = "brltty";
    // Each English expectation is a fragment found with find, so the full paragraph may say more
    // around it.
    const struct {
        cmcPortFault fault;
        const char* english;
    } cases[] = {
        {Fault(Cause::kMissing, "/dev/ttyUSB0"),
         "/dev/ttyUSB0 does not exist: the cable is not plugged in, or another port is chosen."},
        {join, "Join the group with this command, then log out and in again: sudo usermod -aG dialout alice"},
        {owner, "You may not open /dev/pts/3: only its owner (root) may."},
        {relogin, "you are in the group 'dialout', but this login began before you joined it."},
        {busy, "/dev/ttyUSB0 is in use by another program: mxr77c (PID 42)."},
        {Fault(Cause::kBusy, "/dev/ttyUSB0"), "(its name cannot be read)"},
        {grabbed, "sudo systemctl stop ModemManager"},
        {braille, "sudo apt remove brltty"},
        {Fault(Cause::kHungUp, "/dev/ttyUSB0"), "The cable was disconnected (/dev/ttyUSB0)."},
    };
    // The English table is searched directly; the paragraph from BuiltinTable::Lines is converted
    // from CP932 to UTF-8 before it is searched.
    cmcGTex english;
    english.SetLines(BuiltinTable::EnglishLines());
    cmcGTex japanese;
    japanese.SetLines(BuiltinTable::Lines());
    for (const auto& c : cases) {
        EXPECT_NE(cmcPortAdvice::Paragraph(c.fault, english).find(c.english), std::string::npos) << c.english;
        // The Japanese paragraph must still contain the path and must contain no '%', which checks
        // that the format marks were replaced.
        const std::string inJapanese = Cp932::ToUtf8(cmcPortAdvice::Paragraph(c.fault, japanese));
        EXPECT_NE(inJapanese.find(c.fault.path), std::string::npos) << inJapanese;
        EXPECT_EQ(inJapanese.find('%'), std::string::npos) << inJapanese;
    }
    // kNone, kOther and kNotSerial give an empty paragraph, so a caller adds nothing for them.
    for (const Cause silent : {Cause::kNone, Cause::kOther, Cause::kNotSerial}) {
        EXPECT_EQ(cmcPortAdvice::Paragraph(Fault(silent, "/dev/ttyUSB0"), english), "");
    }
}

// Without givenAsPath the heading names the port by its number, so port 1 gives "COM 1". With
// givenAsPath set, it uses the fault's path instead.
TEST(cmcPortAdviceTest, APortGivenByPathIsNamedByIt) {
    cmcGTex english;
    english.SetLines(BuiltinTable::EnglishLines());
    cmcPortFault fault = Fault(Cause::kMissing, "/dev/pts/0");
    EXPECT_EQ(cmcPortAdvice::OpenFailedHead(fault, 1, english), "COM 1 cannot be accessed.");
    fault.givenAsPath = true;
    EXPECT_EQ(cmcPortAdvice::OpenFailedHead(fault, 1, english), "/dev/pts/0 cannot be accessed.");
}

}  // namespace
