/*
 * Writes one history entry for a clone operation into a folder. A failed write is shown to the
 * user instead of being returned.
 */
#include "app/gui/cuiCloneHistory.h"

#include <QDateTime>

#include "app/indHistoryRecorder.h"
#include "files/indHistory.h"
#include "link/cmcPortMap.h"
#include "link/indCloneFlow.h"
#include "runtime/cmcPrompt.h"
#include "text/cmcGTex.h"
#include "util/cmcStr.h"

cuiCloneHistory::cuiCloneHistory(cmcGTex& table, cmcPrompt& prompt, std::string folder)
    : m_table(table), m_prompt(prompt), m_folder(std::move(folder)) {}

void cuiCloneHistory::Record(const std::string& operation, int32_t port, const indCloneFlow& flow,
                             const cmcEeprom& image) {
    // The place keeps both the COM name and the device the current port map gives that port, so a
    // mapped port is recorded with its device too.
    const indHistoryRecorder::Place place{"COM" + std::to_string(port), cmcPortMap::Process().DevicePath(port)};
    // The time is taken in UTC and written in the yyyy-MM-ddTHH:mm:ssZ form.
    const std::string now =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toStdString();
    indHistoryEntry entry =
        indHistoryRecorder::Entry(operation, place, flow.ModelNameText(), flow.RevisionText(), image, now);
    indHistory history(m_folder, m_table);
    // Success ends here; only a failed write shows a message.
    if (history.Record(entry, image)) {
        return;
    }
    // The folder's name and the reason are the system's: file-system bytes.
    const std::string text =
        cmcStr::Fill(m_table.GetLine("GI_Mess_HistoryErr", 0), {history.Folder() + ": " + history.Problem()});
    m_prompt.Message(text, m_table.GetLine("GI_Sys_AppTitle", 0), cmcPrompt::Icon::Exclamation,
                     cmcPrompt::Buttons::Ok);
}
