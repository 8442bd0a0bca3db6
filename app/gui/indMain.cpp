/*
 * The radio-specific main controller built on cuiMain: it fixes the model and extra codes, turns
 * off the high-speed link, and passes file commands and clone reads through the EditorRefuses
 * gate. Startup reads the command line, opens a named file and, with the write-after-open switch,
 * runs one write that closes the window when it ends. After a successful read or a model change it
 * rebuilds the tree and sends the image-replaced event, which its own listener hears in order to
 * prune tree nodes whose cells report an error.
 */
#include "app/gui/indMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/cmcPathName.h"
#include "app/gui/TForm1.h"
#include "app/gui/cmcEditorRun.h"
#include "app/indCommandLine.h"
#include "files/indEnviron.h"
#include "model/indActiveCell.h"
#include "model/indModelRules.h"
#include "model/iuiTree.h"
#include "runtime/cmcEvMan.h"
#include "runtime/cmcEvent.h"
#include "runtime/cmcPrompt.h"
#include "sheet/cmcCellCapsule.h"
#include "sheet/cuiSheet.h"
#include "sheet/qt/cmcQtText.h"
#include "text/cmcGTex.h"
#include "util/cmcStr.h"

namespace {

// Events this controller sends or hears beyond the document's.
constexpr uint32_t kEventChecked = 35;
// The images of bank nodes: invalid, invalid with entries, valid, valid
// with entries.
constexpr iuiTree::IconTable kBankIcons = {4, 5, 6, 7};

}  // namespace

// The listener ties the event manager to OnEvent, so image-replaced events sent by BuildTree come
// back to this object.
indMain::indMain(cmcGTex& table, indEnviron& settings, cmcEvMan& events, cmcPrompt& prompt)
    : cuiMain(table, settings, events, prompt, "MXR77C", indModelRules::kImageSize),
      m_listener(&events, cmcMethod<const cmcEvent&>(this, &indMain::OnEvent)) {
    InitModel();
}

void indMain::InitModel() {
    m_modelCode = indModelRules::kModelCode;
    m_extraCode = indModelRules::kExtraCode;
    // This radio has no high-speed link.
    Settings().comSpeedHigh = 0;
}

void indMain::Startup(TForm1& window, const QList<QIcon>& treeImages,
                      const QList<QIcon>& toolbarImages) {
    std::vector<std::string> args;
    for (const QString& argument : m_arguments) {
        args.push_back(cmcQtText::ToPath(argument));
    }
    // The lambda lets indCommandLine test whether a path is an existing file; fileExists and
    // fileGiven then tell a usable file apart from a named but missing one.
    indCommandLine line(
        args, cmcQtText::ToPath(QCoreApplication::applicationFilePath()),
        cmcQtText::ToPath(QDir::currentPath()),
        [](const std::string& path) { return QFileInfo(cmcQtText::FromPath(path)).isFile(); },
        Settings());
    m_writeAfterOpen = line.writeAfterOpen;
    cuiMain::Startup(window, treeImages, toolbarImages);
    // Run again after the base startup, so the codes and the zero high-speed setting are the last
    // values written before any file opens.
    InitModel();
    if (line.fileExists) {
        // OpenFile returns 0 on success, and 1 when the editor refuses, so the write runs only
        // after a real open.
        if (OpenFile(line.path, false) == 0 && m_writeAfterOpen) {
            CloneWrite();
        }
    } else if (line.fileGiven) {
        // A file was named but is not there: the path is filled into the message body and nothing
        // opens.
        Prompt().Message(cmcPathName::FillIn(Table().GetBody("GI_Mess_FileErr_FileExist"),
                                             cmcPathName::ForText(line.path)),
                         Table().GetLine("GI_Sys_AppTitle", 0), cmcPrompt::Icon::Exclamation,
                         cmcPrompt::Buttons::Ok);
    }
}

void indMain::CloneWrite() {
    if (!m_writeAfterOpen) {
        StartWrite(false, true);
        return;
    }
    // Started from the command line: one write without asking, then the
    // program ends whatever the outcome, once the job has let go of the
    // window.
    m_writeAfterOpen = false;
    StartWrite(false, false, [this](int) {
        if (Window()) {
            // The queued connection closes the window from the event loop after the callback has
            // returned, not from inside the write's own completion.
            QMetaObject::invokeMethod(Window(), "close", Qt::QueuedConnection);
        }
    });
}

void indMain::Teardown() {
    // The editor is stopped before the base teardown takes down what it may be using.
    if (Editor()) {
        Editor()->Stop();
    }
    cuiMain::Teardown();
}

int indMain::OpenWithDialog() {
    // Each of these file commands returns 1 without calling the base when EditorRefuses is true.
    return EditorRefuses() ? 1 : cuiMain::OpenWithDialog();
}

int indMain::OpenFile(const std::string& path, bool ask) {
    return EditorRefuses() ? 1 : cuiMain::OpenFile(path, ask);
}

int indMain::SaveAsWithDialog() {
    return EditorRefuses() ? 1 : cuiMain::SaveAsWithDialog();
}

int indMain::SaveFile(const std::string& path) {
    return EditorRefuses() ? 1 : cuiMain::SaveFile(path);
}

void indMain::CloneRead() {
    if (!EditorRefuses()) {
        cuiMain::CloneRead();
    }
}

void indMain::CloneReadDone(int result) {
    cuiMain::CloneReadDone(result);
    // A failed read leaves the existing tree as it was.
    if (result == 0) {
        BuildTree();
    }
}

void indMain::OnKeyPress(char typed) {
    if (Document().AboutKey(typed)) {
        Prompt().Message(Document().VersionText(), std::string(), cmcPrompt::Icon::None,
                         cmcPrompt::Buttons::Ok);
    }
}

void indMain::BuildTree() {
    auto tree = std::make_unique<iuiTree>(Cells(), "GI_Tree_Main_HH", kBankIcons,
                                          iuiTree::BankEntries(), &Events());
    tree->Build();
    // An empty tree keeps its captions; otherwise the first top node gets the model name and a
    // trailing space appended, with no separator before it.
    if (!tree->TopNodes().empty()) {
        cuiTreeNode& first = *tree->TopNodes().front();
        first.caption +=
            cmcStr::Format("%s %s", Table().GetLine("GI_AppInd_Model", ModelIndex()).c_str(), "");
    }
    InstallTree(std::move(tree));
    CheckErrors();
    CloseSheet();
    // Send is synchronous: OnImageReplaced prunes the tree before SelectFirstNode runs, so the
    // selection lands on a node that stayed.
    Events().Send(cmcDocument::kImageReplaced, 0, 0);
    SelectFirstNode();
}

void indMain::RunWarningCheck(int& errors, int& warnings) {
    cuiMain::RunWarningCheck(errors, warnings);
    // These are posted, so listeners hear them after the check has returned.
    Events().Post(kEventChecked, 0, 0);
    Events().Post(cmcDocument::kEntryCountChanged, 0, 0);
}

void indMain::ModelChange(int32_t model, bool reset) {
    // Choosing the model already set does nothing: no prompt and no reload.
    if (Settings().modelType == model) {
        return;
    }
    // With reset, any answer other than Ok leaves the model as it was.
    if (reset &&
        Prompt().Message(Table().GetBody("GI_AppMess_ChangeModel"),
                         Table().GetLine("GI_Sys_AppTitle", 0), cmcPrompt::Icon::Exclamation,
                         cmcPrompt::Buttons::OkCancel) != cmcPrompt::Answer::Ok) {
        return;
    }
    Settings().modelType = model;
    InitModel();
    LoadInitialImage(model);
    // A reset turns the document into an unmodified, unnamed copy of the initial image with a
    // fresh history.
    if (reset) {
        Document().Current().Assign(Document().Initial());
        Document().ClearModified();
        Document().StartHistory();
        Document().SetDocumentFileName(std::string());
    }
    BuildTree();
    Events().Post(cuiSheet::kEvRepaintCategory, 0, 11);
}

void indMain::OnEvent(const cmcEvent& event) {
    if (event.code == cmcDocument::kImageReplaced) {
        OnImageReplaced();
    }
}

// The image was replaced: nodes whose links now report themselves gone
// leave the tree, and the selection moves on if its node went with them.
void indMain::OnImageReplaced() {
    cuiTree* tree = Tree();
    if (tree == nullptr) {
        return;
    }
    const cmcCellObj* selected = tree->SelectedCell();
    const std::string before = selected && selected->argument ? *selected->argument : std::string();
    // The scan restarts after each removal because removing a node changes AllNodes; it ends when
    // a full pass removes nothing.
    for (bool removed = true; removed;) {
        removed = false;
        for (cuiTreeNode* node : tree->AllNodes()) {
            if (node->cell && NodeGone(*node->cell)) {
                tree->RemoveNode(*node);
                removed = true;
                break;
            }
        }
    }
    TreeChanged();
    selected = tree->SelectedCell();
    // OnTreeSelection runs only when a selected cell's argument differs from before; an emptied
    // selection calls nothing.
    if (selected && selected->argument && *selected->argument != before) {
        OnTreeSelection();
    }
    Events().Send(cmcDocument::kEntryCountChanged, 0, 0);
}

bool indMain::NodeGone(cmcCellObj& cell) {
    cmcCellCapsule request;
    request.cell = &cell;
    // The handler is asked about the cell; the error bit in the returned state marks its node as
    // gone.
    indActiveCell(*this).Handle(request, false);
    return (request.state & cmcCellCapsule::kStateError) != 0;
}
