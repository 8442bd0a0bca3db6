/*
 * Builds the port dialog's lists of port numbers as decimal texts. The registry list joins two
 * sources, translated to numbers through the port map: the tty devices that sysfs shows with
 * hardware behind them, and the settings entries whose path exists. The device list probes each
 * number's mapped path, and the named list asks cmcPortSurvey to label the numbers it is given.
 * The first two pass through AsTexts, so a number found by both sources appears once.
 */
#include "link/cmcPortList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "link/cmcPortMap.h"
#include "link/cmcPortSurvey.h"
#include "util/cmcStr.h"

namespace fs = std::filesystem;

namespace {

// The number a tty device name has under the map; 0 for none.
int NumberOfDevice(const cmcPortMap& map, const std::string& deviceName) {
    // Returns the lowest number whose mapped path equals /dev/<name>. A number that the settings
    // remap to another path no longer matches its default node.
    const std::string path = "/dev/" + deviceName;
    for (int n = cmcPortMap::kFirstPort; n <= cmcPortMap::kLastPort; ++n)
        if (map.DevicePath(n) == path)
            return n;
    return 0;
}

// Sorts and removes duplicates: {33, 3, 33} gives "3", "33".
std::vector<std::string> AsTexts(std::vector<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<std::string> texts;
    for (int n : numbers)
        texts.push_back(std::to_string(n));
    return texts;
}

}  // namespace

std::vector<std::string> cmcPortList::ListRegistryPorts(const cmcPortMap& map,
                                                        const std::string& sysRoot) {
    std::vector<int> numbers;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(sysRoot + "/class/tty", error)) {
        // A tty without a device entry, such as a pseudo-terminal, is skipped here; the settings
        // loop below may still add it.
        if (!fs::exists(entry.path() / "device", error))
            continue;
        const int n = NumberOfDevice(map, entry.path().filename().string());
        if (n > 0)
            numbers.push_back(n);
    }
    // A settings entry declares its port as the system's device map would,
    // whether or not sysfs knows the device (a pseudo-terminal does not).
    for (const int n : map.MappedPorts()) {
        // fs::exists follows links, so a mapped by-id link drops out once its adapter is gone.
        if (fs::exists(map.DevicePath(n), error))
            numbers.push_back(n);
    }
    return AsTexts(numbers);
}

std::vector<std::string> cmcPortList::ListDevicePorts(const cmcPortMap& map) {
    std::vector<int> numbers;
    std::error_code error;
    for (int n = cmcPortMap::kFirstPort; n <= cmcPortMap::kLastPort; ++n) {
        const std::string path = map.DevicePath(n);
        // An empty path means a number outside the default blocks that has no settings entry.
        if (!path.empty() && fs::exists(path, error))
            numbers.push_back(n);
    }
    return AsTexts(numbers);
}

std::vector<std::string> cmcPortList::ListNamedPorts(const std::vector<std::string>& numbers,
                                                     const cmcPortMap& map,
                                                     const std::string& sysRoot,
                                                     const std::string& byIdDir) {
    const cmcPortSurvey survey(sysRoot, byIdDir);
    std::vector<std::pair<int, std::string>> named;
    for (const std::string& text : numbers) {
        // "COM5" and "5" both give 5. A text without digits gives 0, which lies outside the map's
        // range, so its path is empty and it is skipped.
        const int n = PortNumberOfText(text);
        const std::string path = map.DevicePath(n);
        if (path.empty())
            continue;
        // A settings entry may itself be a by-id link: the survey follows it.
        const cmcPortDevice device = survey.Describe(path);
        const std::string label = device.Label();
        // The label is preferred, then the by-id link's file name with "(COMn)"; a number with
        // neither is dropped.
        if (!label.empty())
            named.emplace_back(n, std::to_string(n) + ": " + label);
        else if (!device.byId.empty())
            named.emplace_back(n, std::to_string(n) + ": " +
                                      fs::path(device.byId).filename().string() + " (COM" +
                                      std::to_string(n) + ")");
    }
    // A stable sort keeps the input order among repeated numbers, which are not merged here.
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> texts;
    for (auto& entry : named)
        texts.push_back(std::move(entry.second));
    return texts;
}

int cmcPortList::PortNumberOfText(const std::string& text) {
    // rfind at position 0 is a prefix test; "COM12" drops its three letters to give 12.
    if (text.rfind("COM", 0) == 0)
        return cmcStr::AtoI(std::string_view(text).substr(3));
    return cmcStr::AtoI(text);
}
