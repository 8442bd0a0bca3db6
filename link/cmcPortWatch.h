#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "link/cmcPortMap.h"

// Follows cables plugged in and pulled out: it watches the folders where
// device nodes and their links appear (inotify, through the timer host's
// descriptor watch, so it sleeps until something changes there) and, on
// each change, recomputes the port numbers present as the port dialog's
// system list gives them and reports which appeared and which went.
class cmcPortWatch {
public:
    using Changed =
        std::function<void(const std::vector<int>& appeared, const std::vector<int>& gone)>;

    // /dev, /dev/serial and /dev/serial/by-id, plus the folders of the
    // paths the map's settings entries name.
    explicit cmcPortWatch(cmcPortMap map, std::string sysRoot = "/sys");
    // The given folders (and those of the map's settings entries) instead
    // of the system's.
    cmcPortWatch(std::vector<std::string> folders, cmcPortMap map, std::string sysRoot = "/sys");
    ~cmcPortWatch();
    cmcPortWatch(const cmcPortWatch&) = delete;
    cmcPortWatch& operator=(const cmcPortWatch&) = delete;

    // Called after a change with what changed; never with nothing.
    void OnChange(Changed changed) { m_changed = std::move(changed); }
    // False when the system or the timer host cannot watch.
    bool IsWatching() const { return m_watch != 0; }
    // The numbers present at the last look, ascending.
    const std::vector<int>& Present() const { return m_present; }
    const cmcPortMap& Map() const { return m_map; }

private:
    void Start();
    // Watches each folder, or the nearest one above it that exists, so that
    // a folder made later (/dev/serial) is seen being made.
    void AddWatches();
    void OnReadable();
    std::vector<int> Look() const;

    std::vector<std::string> m_folders;
    cmcPortMap m_map;
    std::string m_sysRoot;
    Changed m_changed;
    int m_inotify = -1;
    int m_watch = 0;
    std::map<std::string, int> m_watched;  // folder -> inotify watch
    std::vector<int> m_present;
};
