/*
 * Carries out the radio commands for the main window: reading, writing, radio information, port
 * choice and port search. It owns the port manager and the clone flow built on it. It is handed to
 * both as their host and answers their calls for messages, progress, reports and enabling the main
 * window. Read, write and radio information first apply the port from the settings unless a job is
 * running, and successful reads and writes are recorded in a history folder. Results arrive
 * through Done callbacks when the flow ends; each command returns whether the flow started.
 */
#include "app/gui/cuiRadioCommands.h"

#include <QWidget>
#include <utility>

#include "app/cmcPortChoice.h"
#include "app/gui/cuiInformation.h"
#include "app/gui/cuiPortSelect.h"
#include "app/gui/cuiProgress.h"
#include "app/indHistoryRecorder.h"
#include "files/indEnviron.h"
#include "link/cmcComm.h"
#include "link/cmcPortList.h"
#include "link/cmcPortMap.h"
#include "link/cmcPortWatch.h"
#include "model/indDocHost.h"
#include "runtime/cmcEvMan.h"
#include "runtime/cmcMemoryKeyStore.h"
#include "runtime/cmcPrompt.h"
#include "sheet/qt/cmcQtText.h"
#include "text/cmcGTex.h"
#include "util/Cp932.h"

namespace {

constexpr uint32_t kEvCommitEdit = 21;
const char kTitleKey[] = "GI_Sys_AppTitle";
const char kInfoSheet[] = "GI_Sheet_CloneInfo";

std::unique_ptr<cmcSerialPort> PortOrDevice(std::unique_ptr<cmcSerialPort> port) {
    // With no port given, a cmcComm is made.
    return port ? std::move(port) : std::make_unique<cmcComm>();
}

// The flows call their callback unconditionally.
cuiRadioCommands::Done OrNothing(cuiRadioCommands::Done done) {
    return done ? std::move(done) : [](int32_t) {};
}

QStringList ToQt(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) {
        // Numbers and the names the system gives its devices: file-system bytes.
        list << cmcQtText::FromPath(text);
    }
    return list;
}

cuiPortSelect::Lister ListerFor(cmcPortChoice::Variant variant) {
    switch (variant) {
        case cmcPortChoice::Variant::Registry:
            // Each lister reads the process's port map when called, so each drop-down sees the
            // ports present at that moment. Typed gets an empty lister, which Refill ignores.
            return [] { return ToQt(cmcPortList::ListRegistryPorts(cmcPortMap::Process())); };
        case cmcPortChoice::Variant::Named:
            return [] {
                const cmcPortMap& map = cmcPortMap::Process();
                return ToQt(cmcPortList::ListNamedPorts(cmcPortList::ListDevicePorts(map), map));
            };
        case cmcPortChoice::Variant::Typed:
            break;
    }
    return {};
}

}  // namespace

cuiRadioCommands::cuiRadioCommands(QWidget& mainWindow, indDocHost& host, indEnviron& settings,
                                   std::unique_ptr<cmcSerialPort> port)
    : m_mainWindow(mainWindow),
      m_host(host),
      m_settings(settings),
      m_manager(PortOrDevice(std::move(port)), host.Table(), *this),
      m_flow(m_manager, host.Table(), *this),
      m_scanner(&cuiRadioCommands::ScanPorts),
      m_history(host.Table(), host.Prompt(), indHistoryRecorder::Folder(cmcMemoryKeyStore())) {
    // The link is set up before the selected port is applied.
    m_flow.SetUpLink();
    UseSelectedPort();
}

cuiRadioCommands::~cuiRadioCommands() {
    // Deleting a null pointer does nothing, so this also holds when no progress window exists.
    delete m_progress.data();
}

void cuiRadioCommands::SetErrorCount(indCloneFlow::ErrorCount count) {
    // The counter is kept here too, because Write asks it before choosing how to start.
    m_errorCount = count;
    m_flow.SetErrorCount(std::move(count));
}

void cuiRadioCommands::UseSelectedPort() {
    // A running job keeps its port; the setting is applied on the next call made while idle.
    if (!m_manager.IsBusy()) {
        m_manager.SetSelectedPort(m_settings.comPort);
    }
}

bool cuiRadioCommands::Read(cmcEeprom& current, Done done) {
    if (IsBusy()) {
        return false;
    }
    m_host.Events().Send(kEvCommitEdit, 0, 0);
    UseSelectedPort();
    done = OrNothing(std::move(done));
    // current is captured by reference, so the image must outlive the read. On success the read is
    // recorded with the port and image before done runs.
    return m_flow.StartCloneRead(current, [this, &current, done](int32_t result) {
        if (result == 0) {
            m_history.Record("read", m_manager.SelectedPort(), m_flow, current);
        }
        done(result);
    });
}

bool cuiRadioCommands::Write(cmcEeprom& current, bool memoryOnly, bool confirm, Done done) {
    done = OrNothing(std::move(done));
    m_host.Events().Send(kEvCommitEdit, 0, 0);
    UseSelectedPort();
    // The flow shows the data-error box itself; the question comes only
    // when the settings could be written at all.
    if (m_errorCount && m_errorCount() > 0) {
        // Here done goes straight to the flow, with no question and no history entry.
        return m_flow.StartCloneWrite(current, memoryOnly, std::move(done));
    }
    if (IsBusy()) {
        return false;
    }
    // A declined question still counts as handled: done gets kCancelled and true is returned.
    if (confirm && !Confirmed(memoryOnly)) {
        done(kCancelled);
        return true;
    }
    m_host.Events().Send(kEvCommitEdit, 0, 0);
    return StartWriting(current, memoryOnly, std::move(done));
}

bool cuiRadioCommands::StartWriting(cmcEeprom& current, bool memoryOnly, Done done) {
    // written wraps done so that a successful write is recorded as "memwrite" or "write" first.
    Done written = [this, &current, memoryOnly, done](int32_t result) {
        if (result == 0) {
            m_history.Record(memoryOnly ? "memwrite" : "write", m_manager.SelectedPort(), m_flow, current);
        }
        done(result);
    };
    // With backupBeforeWrite 0 the write starts at once. Otherwise the radio is read into m_before
    // and that image is recorded as "before write". The write then starts from the read's
    // callback.
    if (m_settings.backupBeforeWrite == 0) {
        return m_flow.StartCloneWrite(current, memoryOnly, std::move(written));
    }
    // A radio whose settings could not be read first is not written.
    return m_flow.StartCloneRead(m_before, [this, &current, memoryOnly, written](int32_t result) {
        if (result != 0) {
            written(result);
            return;
        }
        m_history.Record("before write", m_manager.SelectedPort(), m_flow, m_before);
        // If the flow refuses the chained write, the caller still hears the end, with kBusy.
        if (!m_flow.StartCloneWrite(current, memoryOnly, written)) {
            written(indCloneFlow::kBusy);
        }
    });
}

bool cuiRadioCommands::Confirmed(bool memoryOnly) {
    cmcGTex& table = m_host.Table();
    // The memory-only question is a whole table body; the full write's is a single line.
    const std::string question = memoryOnly ? table.GetBody("GI_Mess_Confirm_CloneWrite_Memory_Ex")
                                            : table.GetLine("GI_Mess_Confirm_CloneWrite", 0);
    return m_host.Prompt().Message(question, table.GetLine(kTitleKey, 0),
                                   cmcPrompt::Icon::Exclamation,
                                   cmcPrompt::Buttons::OkCancel) == cmcPrompt::Answer::Ok;
}

bool cuiRadioCommands::RadioInfo(Done done) {
    if (IsBusy()) {
        return false;
    }
    UseSelectedPort();
    return m_flow.StartRadioInfo([this, done = std::move(done)](int32_t result) {
        if (result == 0) {
            ShowInformation();
        }
        if (done) {
            done(result);
        }
    });
}

void cuiRadioCommands::ShowInformation() {
    cuiInformation::Show(m_mainWindow, cmcQtText::FromCp932(m_host.Table().GetLine(kTitleKey, 0)),
                         m_host.Table(), kInfoSheet, cuiInformation::PanelFactory(m_host));
}

bool cuiRadioCommands::PortDialog(int32_t variant) {
    // variant is cast straight to the enum.
    const auto chosen = static_cast<cmcPortChoice::Variant>(variant);
    cuiPortSelect dialog(&m_mainWindow, m_host.Table(), m_host.Prompt(), chosen, m_settings.comPort,
                         ListerFor(chosen));
    if (chosen != cmcPortChoice::Variant::Typed) {
        // The dialog owns the watch, so notifications stop when the dialog is destroyed at the end
        // of this method.
        dialog.Follow(std::make_unique<cmcPortWatch>(cmcPortMap::Process()));
    }
    // Only OK changes the setting, which is then applied to the manager if it is idle.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    m_settings.comPort = dialog.Port();
    UseSelectedPort();
    return true;
}

bool cuiRadioCommands::Search(Done done) {
    // A running job holds its port; scanning now would only miss it.
    if (IsBusy()) {
        return false;
    }
    // While this is set, Message adds the found port's line to information messages; it is cleared
    // when the search ends or fails to start.
    m_searching = true;
    const bool started = m_flow.StartSearch(m_scanner(), [this, done](int32_t result) {
        m_searching = false;
        if (result == 0) {
            // A successful search leaves the found port selected in the manager, and it becomes
            // the setting.
            m_settings.comPort = m_manager.SelectedPort();
        }
        if (done) {
            done(result);
        }
    });
    if (!started) {
        m_searching = false;
    }
    return started;
}

cmcPrompt::Answer cuiRadioCommands::Message(const std::string& text, const std::string& caption,
                                            Icon icon, Buttons buttons) {
    // In a search the one piece of good news is the port it found.
    std::string shown = text;
    if (m_searching && icon == Icon::Information) {
        // The port line is converted from UTF-8 to code page 932, or kept as UTF-8 if that fails;
        // an empty line adds nothing.
        const std::string line = m_survey.PortLine(m_manager.SelectedPort(), cmcPortMap::Process());
        if (!line.empty()) {
            shown += "\n\n" + Cp932::FromUtf8(line).value_or(line);
        }
    }
    return m_host.Prompt().Message(shown, caption, icon, buttons);
}

std::vector<int32_t> cuiRadioCommands::ScanPorts() {
    // ScanPorts fills the buffer of kLastPort entries and sets count.
    int ports[cmcPortMap::kLastPort];
    int count = 0;
    cmcComm().ScanPorts(ports, count);
    return std::vector<int32_t>(ports, ports + count);
}

void cuiRadioCommands::ShowProgress(const std::string& caption) {
    // One window is reused until HideProgress; each show resets the caption and the fill to 0.
    if (!m_progress) {
        m_progress = new cuiProgress(m_mainWindow, m_host.Table());
    }
    m_progress->SetCaption(caption);
    m_progress->SetFilled(0);
    m_progress->show();
}

void cuiRadioCommands::UpdateProgress(int filled) {
    if (m_progress) {
        m_progress->SetFilled(filled);
    }
}

void cuiRadioCommands::HideProgress() {
    if (m_progress) {
        m_progress->hide();
        // The event loop deletes the window later and the pointer is cleared now, so the next
        // ShowProgress makes a new one.
        m_progress->deleteLater();
        m_progress = nullptr;
    }
}

void cuiRadioCommands::EnableMainWindow(bool enable) {
    // A callback set by the owner takes over; otherwise the main window itself is enabled or
    // disabled.
    if (enableMainWindow) {
        enableMainWindow(enable);
    } else {
        m_mainWindow.setEnabled(enable);
    }
}

void cuiRadioCommands::ShowReport(const std::string& text, const std::string& caption) {
    // The progress window stays on top of everything and would cover the
    // report; the job is over, so it goes first.
    if (m_progress) {
        m_progress->hide();
    }
    m_host.Prompt().Message(text, caption, cmcPrompt::Icon::Stop, cmcPrompt::Buttons::Ok);
}
