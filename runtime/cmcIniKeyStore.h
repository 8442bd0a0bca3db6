#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/cmcKeyStore.h"

// The key-value store on the INI file that Qt's settings keep on Linux, read
// and written as they do it, with the standard library alone: the tool then
// shares the application's settings without the Qt libraries. Keys below the
// root key become groups, as in cmcQtKeyStore. Writes wait in memory until
// Flush (or the end of the store), which merges them into the file as it is
// on disk then and renames a complete copy over it; lines and values this
// store does not understand are kept as they were.
class cmcIniKeyStore : public cmcKeyStore {
public:
    cmcIniKeyStore(std::string path, std::string rootKey);
    ~cmcIniKeyStore() override;
    cmcIniKeyStore(const cmcIniKeyStore&) = delete;
    cmcIniKeyStore& operator=(const cmcIniKeyStore&) = delete;

    // The file Qt's native settings use for this organisation and application:
    // $XDG_CONFIG_HOME/ORG/APP.conf, else $HOME/.config/ORG/APP.conf.
    static std::string NativePath(const std::string& organisation, const std::string& application);

    bool CanOpen(const std::string& key) const override;
    std::optional<int32_t> ReadInt(const std::string& key, const std::string& name) const override;
    std::optional<std::string> ReadString(const std::string& key,
                                          const std::string& name) const override;

    bool CreateKey(const std::string& key) override;
    bool WriteInt(const std::string& key, const std::string& name, int32_t value) override;
    bool WriteString(const std::string& key, const std::string& name,
                     const std::string& value) override;
    bool Flush() override;

    const std::string& Path() const { return m_path; }

private:
    // One line of the file as readIniLine cuts it: what came before it (blank
    // lines, comments), its own text and, for a value, the full key it sets.
    struct Line {
        enum Kind { kSection, kValue, kOther };
        std::string before;
        std::string text;
        Kind kind = kOther;
        std::string path;  // the section's group, or the value's full key
        size_t valueStart = 0;
    };

    bool Load();
    void Parse(const std::string& data);
    void Apply(const std::string& path, const std::string& value);
    std::string Text() const;
    bool Save();
    const Line* Find(const std::string& path) const;
    std::optional<std::string> Group(const std::string& key) const;
    std::optional<std::string> ValuePath(const std::string& key, const std::string& name) const;

    std::string m_path;
    std::string m_rootKey;
    std::vector<Line> m_lines;
    std::string m_tail;  // after the last line
    // Writes not yet in the file, in order: full key and escaped value.
    std::vector<std::pair<std::string, std::string>> m_pending;
};
