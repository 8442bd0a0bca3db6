/*
 * Describes the device behind a serial path. It resolves the path to its tty node, looks for a
 * by-id link naming that node, then reads the node's sysfs device folder for its driver, USB
 * strings and latency timer. The kind is decided from what was found, checked in this order: USB
 * IDs, a sysfs device, a pseudo-terminal node, and otherwise other. Each read leaves its fields
 * empty on failure, and PortLine formats one port of a map through Describe.
 */
#include "link/cmcPortSurvey.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "link/cmcPortMap.h"
#include "util/cmcStr.h"

namespace fs = std::filesystem;

namespace {

// Unix98 pseudo-terminal slaves take these character device majors.
constexpr unsigned kFirstPtyMajor = 136;
constexpr unsigned kLastPtyMajor = 143;

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    // Trailing spaces, carriage returns and newlines are trimmed from the text read.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

bool IsPseudoTerminal(const fs::path& node) {
    struct stat info {};
    if (::stat(node.c_str(), &info) == 0 && S_ISCHR(info.st_mode)) {
        const unsigned majorNumber = major(info.st_rdev);
        if (majorNumber >= kFirstPtyMajor && majorNumber <= kLastPtyMajor)
            return true;
    }
    // A node directly under /dev/pts counts even when stat fails or its major lies outside the
    // range.
    return node.parent_path() == "/dev/pts";
}

// The directory itself or the nearest directory above it, up to the sysfs
// root, that holds `entry`; empty when none does.
fs::path NearestWith(fs::path dir, const fs::path& top, const char* entry) {
    std::error_code error;
    // The walk stops at the sysfs root, at the filesystem root, or at an empty path. The
    // is_symlink test also catches an entry that is a dangling link, which exists would miss.
    for (; !dir.empty() && dir != top && dir != dir.parent_path(); dir = dir.parent_path()) {
        if (fs::exists(dir / entry, error) || fs::is_symlink(dir / entry, error))
            return dir;
    }
    return {};
}

// The driver of the device or the nearest ancestor with one. Newer kernels
// put a port and a controller of the serial core ("serial-base" drivers
// "port" and "ctrl") between a tty and its UART; the UART's driver is the
// one that says what the port is.
std::string DriverOf(fs::path dir, const fs::path& top) {
    std::error_code error;
    for (; !dir.empty() && dir != top && dir != dir.parent_path(); dir = dir.parent_path()) {
        // A folder without a readable driver link is passed over, and the walk moves up.
        const fs::path driver = fs::read_symlink(dir / "driver", error);
        if (error)
            continue;
        // The link ends in …/<bus>/drivers/<name>, so its grandparent is the bus; a driver on the
        // "serial-base" bus is passed over in favour of one higher up.
        if (driver.parent_path().parent_path().filename() != "serial-base")
            return driver.filename().string();
    }
    return {};
}

void ReadUsb(const fs::path& usb, cmcPortDevice& device) {
    // Each string is read on its own, so an adapter without, say, a serial string keeps the
    // others.
    device.vendorId = FirstLine(usb / "idVendor");
    device.productId = FirstLine(usb / "idProduct");
    device.maker = FirstLine(usb / "manufacturer");
    device.product = FirstLine(usb / "product");
    device.serial = FirstLine(usb / "serial");
}

void ReadLatency(const fs::path& dir, cmcPortDevice& device) {
    const fs::path file = dir / "latency_timer";
    std::error_code error;
    // Without the file, latencyFile stays empty and latencyMs stays -1. A file whose text does not
    // parse is still recorded, with latencyMs left at -1.
    if (!fs::exists(file, error))
        return;
    device.latencyFile = file.string();
    const std::optional<int32_t> value = cmcStr::Decimal(FirstLine(file));
    if (value)
        device.latencyMs = *value;
}

}  // namespace

cmcPortSurvey::cmcPortSurvey(std::string sysRoot, std::string byIdDir)
    : m_sysRoot(std::move(sysRoot)), m_byIdDir(std::move(byIdDir)) {}

cmcPortDevice cmcPortSurvey::Describe(const std::string& path) const {
    cmcPortDevice device;
    device.path = path;
    std::error_code error;
    // canonical follows every link and fails on a missing path, which leaves the kind kMissing and
    // the device empty.
    const fs::path node = fs::canonical(path, error);
    if (error || path.empty())
        return device;
    device.device = node.string();
    const std::string name = node.filename().string();
    device.byId = ByIdLink(name);
    const bool inSysfs = ReadSysfs(name, device);
    // USB IDs outrank the plain sysfs case, because a USB adapter is in sysfs too.
    if (!device.vendorId.empty())
        device.kind = cmcPortDevice::Kind::kUsb;
    else if (inSysfs)
        device.kind = cmcPortDevice::Kind::kBuiltIn;
    else if (IsPseudoTerminal(node))
        device.kind = cmcPortDevice::Kind::kPseudo;
    else
        device.kind = cmcPortDevice::Kind::kOther;
    return device;
}

std::string cmcPortSurvey::PortLine(int port, const cmcPortMap& map) const {
    // A port with no mapped path gives an empty path, so Describe returns kMissing with an empty
    // label, and the line is empty.
    const std::string label = Describe(map.DevicePath(port)).Label();
    return label.empty() ? std::string() : "COM" + std::to_string(port) + ": " + label;
}

bool cmcPortSurvey::ReadSysfs(const std::string& name, cmcPortDevice& device) const {
    std::error_code error;
    // The root is made canonical so that the walks, which start from a canonical device folder,
    // can stop when they reach it.
    const fs::path top = fs::canonical(m_sysRoot, error);
    if (error)
        return false;
    const fs::path tty = top / "class/tty" / name;
    // The device link is absent for a tty with no hardware behind it, and then nothing is read.
    const fs::path dir = fs::canonical(tty / "device", error);
    if (error)
        return false;
    device.driver = DriverOf(dir, top);
    const fs::path usb = NearestWith(dir, top, "idVendor");
    if (!usb.empty())
        ReadUsb(usb, device);
    ReadLatency(dir, device);
    return true;
}

std::string cmcPortSurvey::ByIdLink(const std::string& name) const {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_byIdDir, error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        // Only the target's last component is compared, so a relative target such as ../../ttyUSB0
        // matches "ttyUSB0"; the first match in directory order wins.
        if (!error && target.filename() == name)
            return entry.path().string();
    }
    return {};
}
