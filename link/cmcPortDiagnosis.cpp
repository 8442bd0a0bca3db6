/*
 * Turns the errno of a failed open into a cmcPortFault that a user can act on. OfOpen sorts each
 * errno into a cause. A permission error goes on to stat the device and compare its group against
 * both the group database and this process's groups. A busy error scans the process folder for
 * descriptors that link to the device, and when none is visible it falls back to any running
 * grabber service. The process folder given at construction is the only state; both scans read it,
 * and nothing is cached, so each call looks at the system afresh.
 */
#include "link/cmcPortDiagnosis.h"

#include <errno.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// These are command names as they appear in a process's comm file, and IsGrabber matches them
// exactly and case-sensitively.
constexpr const char* kGrabbers[] = {"ModemManager", "brltty"};

// True for "1234" but false for "" and "self", which keeps the non-process entries of the process
// folder out of both scans.
bool IsNumber(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Gives "" when the file cannot be opened; getline drops the newline, so a comm file yields the
// bare command name.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Falls back to the path as given when it cannot be resolved, so HoldersOf then compares
// descriptor links against the unresolved text.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Gives the numeric text when the group database has no entry, so gid 1234 gives "1234".
std::string GroupName(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

// Gives the numeric text when the user database has no entry, as GroupName does for groups.
std::string UserName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

// Whether the group database counts the user in the group, whatever this
// login's own groups are.
bool ListedInGroup(uid_t uid, gid_t gid) {
    const passwd* user = ::getpwuid(uid);
    if (user == nullptr) {
        return false;
    }
    // A user whose passwd entry names this group as primary belongs to it without appearing in
    // gr_mem.
    if (user->pw_gid == gid) {
        return true;
    }
    const std::string name = user->pw_name;
    const group* entry = ::getgrgid(gid);
    if (entry == nullptr) {
        return false;
    }
    // gr_mem ends with a null pointer; each member is a user name and is compared as text.
    for (char** member = entry->gr_mem; *member != nullptr; ++member) {
        if (name == *member) {
            return true;
        }
    }
    return false;
}

bool InSessionGroups(gid_t gid) {
    // The effective group counts as well as the supplementary list, which may not include it.
    if (::getegid() == gid) {
        return true;
    }
    // With size 0, getgroups only reports the count, and the second call fills the vector. If
    // either call fails, got is not positive and the answer is false.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

}  // namespace

cmcPortDiagnosis::cmcPortDiagnosis(std::string procRoot) : m_procRoot(std::move(procRoot)) {}

// ENOENT, ENODEV and ENXIO mean the node or its hardware is absent, and ENOTTY means the node is
// not a terminal. Unlisted codes fall to kOther with the errno kept. Only permission and busy
// errors need a further look at the system.
cmcPortFault cmcPortDiagnosis::OfOpen(const std::string& path, int error) const {
    cmcPortFault fault;
    fault.path = path;
    fault.error = error;
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            fault.cause = cmcPortFault::Cause::kMissing;
            break;
        case EACCES:
        case EPERM:
            DescribePermission(fault);
            break;
        case EBUSY:
            DescribeBusy(fault);
            break;
        case ENOTTY:
            fault.cause = cmcPortFault::Cause::kNotSerial;
            break;
        default:
            fault.cause = cmcPortFault::Cause::kOther;
            break;
    }
    return fault;
}

// Joining the device's group helps only where the group may read and write
// it; otherwise only its owner may.
void cmcPortDiagnosis::DescribePermission(cmcPortFault& fault) const {
    // Set first so that a failed stat still leaves kNoPermission with the user's name filled in.
    fault.cause = cmcPortFault::Cause::kNoPermission;
    fault.user = UserName(::geteuid());
    struct stat info {};
    if (::stat(fault.path.c_str(), &info) != 0) {
        return;
    }
    // Both group read and group write are required: mode 0660 passes, while 0640 or 0600 do not,
    // and then the owner is named instead of a group.
    if ((info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) {
        fault.owner = UserName(info.st_uid);
        return;
    }
    fault.group = GroupName(info.st_gid);
    // Listed in the database but absent from this process's groups means the group was joined
    // after this login began; a user listed nowhere stays kNoPermission with the group to join.
    if (ListedInGroup(::geteuid(), info.st_gid) && !InSessionGroups(info.st_gid)) {
        fault.cause = cmcPortFault::Cause::kLoginBeforeGroup;
    }
}

void cmcPortDiagnosis::DescribeBusy(cmcPortFault& fault) const {
    // Stays plain kBusy with an empty holder when no holder is visible and no grabber runs.
    fault.cause = cmcPortFault::Cause::kBusy;
    const std::vector<Holder> holders = HoldersOf(fault.path);
    if (!holders.empty()) {
        // HoldersOf sorts by PID, so the lowest PID is named. A grabber is named by its bare name;
        // any other holder is named with its PID, for example "minicom (PID 4211)".
        const Holder& first = holders.front();
        if (IsGrabber(first.name)) {
            fault.cause = cmcPortFault::Cause::kGrabbed;
            fault.holder = first.name;
        } else {
            fault.holder = first.name + " (PID " + std::to_string(first.pid) + ")";
        }
        return;
    }
    // A service of another user cannot be seen holding the port, only running.
    const std::string grabber = RunningGrabber();
    if (!grabber.empty()) {
        fault.cause = cmcPortFault::Cause::kGrabbed;
        fault.holder = grabber;
    }
}

std::vector<cmcPortDiagnosis::Holder> cmcPortDiagnosis::HoldersOf(const std::string& path) const {
    std::vector<Holder> holders;
    // Resolved once so that a by-id link and the tty node it leads to match the same descriptor
    // targets.
    const std::string device = RealPath(path);
    const std::string self = std::to_string(::getpid());
    std::error_code error;
    // An unreadable process folder gives no iterations and so no holders, rather than an error.
    for (const fs::directory_entry& process : fs::directory_iterator(m_procRoot, error)) {
        const std::string pid = process.path().filename().string();
        // This process is skipped so that its own descriptor on the device does not count as
        // another holder.
        if (!IsNumber(pid) || pid == self) {
            continue;
        }
        std::error_code unreadable;
        // Another user's fd folder cannot be listed; the error code absorbs that and the process
        // is passed over.
        for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", unreadable)) {
            std::error_code gone;
            // A descriptor that closes between listing and reading gives an empty path, which does
            // not match the resolved device.
            if (fs::read_symlink(fd.path(), gone).string() == device) {
                holders.push_back({static_cast<int>(std::strtol(pid.c_str(), nullptr, 10)), FirstLine(process.path() / "comm")});
                // One matching descriptor is enough, so a process holding several is listed once.
                break;
            }
        }
    }
    std::sort(holders.begin(), holders.end(), [](const Holder& a, const Holder& b) { return a.pid < b.pid; });
    return holders;
}

std::string cmcPortDiagnosis::RunningGrabber() const {
    std::error_code error;
    // Only comm files are read here, which other users' processes also expose; the first grabber
    // in directory order is returned.
    for (const fs::directory_entry& process : fs::directory_iterator(m_procRoot, error)) {
        if (!IsNumber(process.path().filename().string())) {
            continue;
        }
        const std::string name = FirstLine(process.path() / "comm");
        if (IsGrabber(name)) {
            return name;
        }
    }
    return {};
}

bool cmcPortDiagnosis::IsGrabber(const std::string& name) {
    return std::find(std::begin(kGrabbers), std::end(kGrabbers), name) != std::end(kGrabbers);
}
