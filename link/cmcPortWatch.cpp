/*
 * Tracks which port numbers are present and reports changes. The constructor adds the folder of
 * each mapped settings path to the watched list and takes a first look. When the timer host can
 * watch descriptors, it then opens an inotify descriptor, watches each folder or its nearest
 * existing ancestor, and registers OnReadable. Each wake-up drains the queue, re-adds watches,
 * recomputes the present numbers through cmcPortList and passes the sorted differences to the
 * callback.
 */
#include "link/cmcPortWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "link/cmcPortList.h"
#include "runtime/cmcTimerHost.h"
#include "util/cmcStr.h"

namespace fs = std::filesystem;

namespace {

// Covers creation, deletion and renames inside a folder, plus the folder itself going away;
// IN_ONLYDIR refuses a path that is not a folder.
constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                             IN_MOVE_SELF | IN_ONLYDIR;

std::vector<std::string> SystemFolders() {
    return {"/dev", "/dev/serial", "/dev/serial/by-id"};
}

std::string ExistingFolder(fs::path folder) {
    std::error_code error;
    // Climbs until a folder exists, so /dev/serial/by-id before any adapter is plugged in may give
    // /dev/serial or /dev; the climb stops at the root.
    while (!folder.empty() && !fs::is_directory(folder, error) && folder != folder.parent_path())
        folder = folder.parent_path();
    return folder.string();
}

std::vector<int> Difference(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> only;
    // Both inputs must be sorted, as Look returns them: a = {3, 33, 34} and b = {3, 34} give {33}.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
    return only;
}

}  // namespace

cmcPortWatch::cmcPortWatch(cmcPortMap map, std::string sysRoot)
    : cmcPortWatch(SystemFolders(), std::move(map), std::move(sysRoot)) {}

cmcPortWatch::cmcPortWatch(std::vector<std::string> folders, cmcPortMap map, std::string sysRoot)
    : m_folders(std::move(folders)), m_map(std::move(map)), m_sysRoot(std::move(sysRoot)) {
    // A link the settings name (a radio on a pseudo-terminal, a by-id path)
    // comes and goes in its own folder.
    for (const int n : m_map.MappedPorts()) {
        // A settings path's parent folder is watched as well, so its link appearing or vanishing
        // wakes the watch; folders already listed are not added twice.
        const std::string folder = fs::path(m_map.DevicePath(n)).parent_path().string();
        if (!folder.empty() &&
            std::find(m_folders.begin(), m_folders.end(), folder) == m_folders.end())
            m_folders.push_back(folder);
    }
    // Taken before Start so that the first wake-up compares against the state at construction, and
    // ports present then are not reported as appeared.
    m_present = Look();
    Start();
}

cmcPortWatch::~cmcPortWatch() {
    // The descriptor watch is removed from the timer host before the inotify descriptor closes.
    if (m_watch != 0 && cmcTimerHost::HasCurrent())
        cmcTimerHost::Current().StopWatch(m_watch);
    if (m_inotify >= 0)
        ::close(m_inotify);
}

void cmcPortWatch::Start() {
    if (!cmcTimerHost::HasCurrent() || !cmcTimerHost::Current().CanWatch())
        return;
    // Nonblocking, so the read loop in OnReadable ends on a failed read once the queue is empty
    // instead of waiting.
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0)
        return;
    AddWatches();
    m_watch = cmcTimerHost::Current().WatchReadable(m_inotify, [this] { OnReadable(); });
}

void cmcPortWatch::AddWatches() {
    for (const std::string& folder : m_folders) {
        const std::string existing = ExistingFolder(folder);
        if (existing.empty())
            continue;
        const auto known = m_watched.find(folder);
        // Skips a folder already watched by itself. A folder watched through its parent (-1) or
        // whose watch failed is tried again.
        if (known != m_watched.end() && known->second >= 0 && existing == folder)
            continue;
        // inotify_add_watch gives -1 on failure, which makes the folder a retry on the next pass.
        m_watched[folder] = ::inotify_add_watch(m_inotify, existing.c_str(), kEvents);
        if (existing != folder)
            m_watched[folder] = -1;  // only its parent for now: look again later
    }
}

void cmcPortWatch::OnReadable() {
    // Aligned so that events can be read in place; each record is the fixed header plus len bytes
    // of name.
    alignas(inotify_event) char buffer[4096];
    bool lost = false;
    for (;;) {
        const ssize_t got = ::read(m_inotify, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // IN_IGNORED arrives when a watched folder's watch ends, for example on removal, and
            // IN_Q_OVERFLOW when events were dropped.
            lost = lost || (event->mask & (IN_IGNORED | IN_Q_OVERFLOW)) != 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (lost)
        m_watched.clear();  // a folder went away with its watch: find it anew
    // Runs after every batch, which catches a folder newly created under a parent that is being
    // watched.
    AddWatches();
    std::vector<int> now = Look();
    const std::vector<int> appeared = Difference(now, m_present);
    const std::vector<int> gone = Difference(m_present, now);
    m_present = std::move(now);
    // The callback runs only on a real change and only when one has been set.
    if ((!appeared.empty() || !gone.empty()) && m_changed)
        m_changed(appeared, gone);
}

std::vector<int> cmcPortWatch::Look() const {
    std::vector<int> numbers;
    // Turns the decimal texts back into numbers; the sort keeps the ascending order that
    // Difference needs.
    for (const std::string& text : cmcPortList::ListRegistryPorts(m_map, m_sysRoot))
        numbers.push_back(cmcStr::AtoI(text));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
