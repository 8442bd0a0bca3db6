#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/indHistoryEntry.h"

class cmcEeprom;
class cmcGTex;

// The history of clone reads and writes in one folder: every image as an
// ordinary clone image file, and an index with one line per entry. Several
// processes may record at once; an entry is whole or absent after a crash or
// a full disk, because its image is complete on disk before its line is
// appended, and the line goes in with one write under a lock. Readers take
// only lines that end in a line end, so they need no lock.
class indHistory {
public:
    // What Search keeps; an empty field keeps every entry.
    struct Filter {
        std::string deviceId;   // "MAKER-INDIVIDUAL", as the fleet log writes it
        std::string name;       // part of the device name; ASCII letters in either case
        std::string since;      // UTC date or time ("2024-05-01", "2024-05-01T12:00"); from then on
        std::string operation;  // exactly
    };

    // The table serves the image file layer; nothing is shown.
    indHistory(std::string folder, cmcGTex& table);

    // Stores the image, then the entry (its time filled by the caller; its
    // image name is set here). False, with Problem() saying why, when the
    // history cannot be written; then no entry is listed.
    bool Record(indHistoryEntry& entry, const cmcEeprom& image);
    // Every entry, oldest first, numbered by position. False when the index
    // cannot be read or is not one this program knows; no index yet is an
    // empty history.
    bool List(std::vector<indHistoryEntry>& entries);
    bool Search(const Filter& filter, std::vector<indHistoryEntry>& entries);
    // The entry's image, with every check of File > Open; a FileErr code.
    int Image(const indHistoryEntry& entry, cmcEeprom& image);
    std::string PathOf(const indHistoryEntry& entry) const;

    const std::string& Folder() const { return m_folder; }
    const std::string& IndexPath() const { return m_index; }
    // Why the last Record or List failed, in words after the folder's name.
    const std::string& Problem() const { return m_problem; }

    // Test seam: runs after the image is stored and before its line is
    // appended, where a crash leaves an image no entry names.
    void SetBeforeIndex(std::function<void()> hook) { m_beforeIndex = std::move(hook); }

    static bool Matches(const Filter& filter, const indHistoryEntry& entry);
    // "MAKER-INDIVIDUAL".
    static std::string DeviceId(const indHistoryEntry& entry);

private:
    bool StoreImage(indHistoryEntry& entry, const cmcEeprom& image);
    bool Append(const std::string& line);
    bool Fail(const std::string& what);

    std::string m_folder;
    std::string m_index;
    cmcGTex& m_table;
    std::string m_problem;
    std::function<void()> m_beforeIndex;
};
