#pragma once
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "files/indHistory.h"
#include "files/indHistoryEntry.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class cmcEeprom;
class cmcGTex;
class cmcPrompt;
class cuiHistoryModel;
class cuiHistoryWatch;
class indEnviron;

// File > History: every image the program and the tool read from or wrote
// to a radio, newest first, with a search over device ID, device name, date
// and operation. An entry opens as a new untitled document, compares with
// the document, or goes back to the radio after a question naming it. The
// window follows entries as they are recorded, by this program or another.
class cuiHistoryWindow : public QDialog {
    Q_OBJECT

public:
    // What the window asks of the application for a chosen entry.
    struct Actions {
        std::function<void(const cmcEeprom& image)> open;
        std::function<void(const cmcEeprom& image)> compare;
        // Called once the person has said yes to the question.
        std::function<void(const indHistoryEntry& entry, const cmcEeprom& image)> write;
    };

    // folder: the history's; settings: its backup-before-write option, shown
    // as a check box.
    cuiHistoryWindow(QWidget* owner, cmcGTex& table, cmcPrompt& prompt, indEnviron& settings,
                     std::string folder, Actions actions);
    ~cuiHistoryWindow() override;

    // Shows the window, or brings the open one to the front.
    static cuiHistoryWindow* Show(QWidget* owner, cmcGTex& table, cmcPrompt& prompt,
                                  indEnviron& settings, std::string folder, Actions actions);
    // Reads the index again (the window does so itself when it changes).
    void Reload();

private:
    void Build();
    QTableView* BuildTable();
    void BuildButtons();
    // Shows the entries the search keeps, selecting the entry numbered so.
    void Fill(int64_t selected);
    // After the rows changed: the columns fit, the entry numbered so chosen.
    void Shown(int64_t selected);
    std::string Needle() const;
    void SelectNumber(int64_t number);
    // The selected entry's number, 0 for none.
    int64_t SelectedNumber() const;
    // The selected entry, or null.
    const indHistoryEntry* Selected() const;
    void UpdateButtons();
    // False (the error shown) when the entry's image cannot be read.
    bool ImageOf(const indHistoryEntry& entry, cmcEeprom& image);
    void Open();
    void Compare();
    void Write();

    cmcGTex& m_table;
    cmcPrompt& m_prompt;
    indEnviron& m_settings;
    indHistory m_history;
    Actions m_actions;
    cuiHistoryModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_compare = nullptr;
    QPushButton* m_write = nullptr;
    QCheckBox* m_backup = nullptr;
    cuiHistoryWatch* m_watch = nullptr;
};
