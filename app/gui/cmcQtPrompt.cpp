/*
 * Carries out cmcPrompt's message boxes and file dialogs with Qt widgets owned by m_owner. Texts
 * arrive in the table's code page and are converted with FromCp932, and paths go through
 * cmcQtText's path conversion both ways. The helpers translate icons, button sets and answers
 * between cmcPrompt and QMessageBox. They also turn the table's pipe-separated filter strings into
 * Qt name filters.
 */
#include "app/gui/cmcQtPrompt.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "sheet/qt/cmcQtText.h"

using cmcQtText::FromCp932;

namespace {

// Icon::None maps to NoIcon, as does any value outside the listed cases.
QMessageBox::Icon QtIcon(cmcPrompt::Icon icon) {
    switch (icon) {
    case cmcPrompt::Icon::Stop:
        return QMessageBox::Critical;
    case cmcPrompt::Icon::Exclamation:
        return QMessageBox::Warning;
    case cmcPrompt::Icon::Information:
        return QMessageBox::Information;
    case cmcPrompt::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(cmcPrompt::Buttons buttons) {
    switch (buttons) {
    case cmcPrompt::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case cmcPrompt::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case cmcPrompt::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case cmcPrompt::Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Only Yes, No and Ok come back as themselves; every other result, Cancel included, becomes
// Cancel.
cmcPrompt::Answer FromQt(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return cmcPrompt::Answer::Yes;
    case QMessageBox::No:
        return cmcPrompt::Answer::No;
    case QMessageBox::Ok:
        return cmcPrompt::Answer::Ok;
    default:
        return cmcPrompt::Answer::Cancel;
    }
}

QString StartPath(const cmcPrompt::FileRequest& request) {
    return QDir(cmcQtText::FromPath(request.folder))
        .filePath(cmcQtText::FromPath(request.fileName));
}

// An empty choice means the dialog was dismissed: the result is Cancel, and path is left
// unchanged.
cmcPrompt::Answer Chosen(const QString& chosen, std::string& path) {
    if (chosen.isEmpty()) {
        return cmcPrompt::Answer::Cancel;
    }
    path = cmcQtText::ToPath(chosen);
    return cmcPrompt::Answer::Ok;
}

}  // namespace

cmcPrompt::Answer cmcQtPrompt::Message(const std::string& text, const std::string& caption,
                                       Icon icon, Buttons buttons) {
    QMessageBox box(QtIcon(icon), FromCp932(caption), FromCp932(text), QtButtons(buttons),
                    m_owner);
    return FromQt(box.exec());
}

cmcPrompt::Answer cmcQtPrompt::OpenFileDialog(const FileRequest& request, std::string& path) {
    QString chosen = QFileDialog::getOpenFileName(m_owner, {}, StartPath(request),
                                                  Filter(request.filter));
    return Chosen(chosen, path);
}

cmcPrompt::Answer cmcQtPrompt::SaveFileDialog(const FileRequest& request, std::string& path) {
    QFileDialog dialog(m_owner, {}, StartPath(request), Filter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt appends this suffix when the typed name has none.
    dialog.setDefaultSuffix(FromCp932(request.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return Answer::Cancel;
    }
    return Chosen(dialog.selectedFiles().first(), path);
}

// The table filter alternates label and pattern, separated by '|', and a trailing label without a
// pattern is dropped. For "Clone|*.rcf;*.bak" the result is "Clone (*.rcf *.bak)", and several
// filters are joined with ";;". An empty string gives an empty filter.
QString cmcQtPrompt::Filter(const std::string& tableFilter) {
    QStringList parts = FromCp932(tableFilter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // Qt separates the patterns of one filter with spaces, not semicolons.
        pattern.replace(';', ' ');
        // Labels carry their pattern already; Qt reads the one in brackets.
        filters << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + pattern + ")");
    }
    return filters.join(";;");
}
