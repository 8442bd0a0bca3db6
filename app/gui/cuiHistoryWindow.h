#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "files/indHistoryEntry.h"

class cmcEeprom;
class cmcGTex;
class cmcPrompt;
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
};
