#pragma once
#include <cstdint>
#include <string>

class cmcEeprom;
class cmcGTex;
class cmcPrompt;
class indCloneFlow;

// Keeps every clone read and write that went well in the history. A history
// that cannot be written says so in a box afterwards; the clone has
// succeeded all the same.
class cuiCloneHistory {
public:
    cuiCloneHistory(cmcGTex& table, cmcPrompt& prompt, std::string folder);

    void SetFolder(std::string folder) { m_folder = std::move(folder); }
    const std::string& Folder() const { return m_folder; }

    // operation: "read", "write", "memwrite", "before write"; the flow says
    // what the radio reported of itself.
    void Record(const std::string& operation, int32_t port, const indCloneFlow& flow,
                const cmcEeprom& image);

private:
    cmcGTex& m_table;
    cmcPrompt& m_prompt;
    std::string m_folder;
};
