/*
 * Reads and writes this radio's clone image files through cmcRcfFile, set up with the model's
 * identification codes and rule checks from indModelRules. Open and LoadInitial share Load, which
 * reads into a zeroed working copy and replaces the caller's image only after the read and all
 * checks succeed. Save applies the before-save rules and writes the save address ranges.
 */
#include "files/indImageFile.h"

#include "files/FileErr.h"
#include "files/cmcRcfFile.h"
#include "model/cmcEeprom.h"
#include "model/indModelRules.h"
#include "runtime/cmcPrompt.h"
#include "text/cmcGTex.h"

namespace rules = indModelRules;

indImageFile::indImageFile(cmcGTex& table, cmcPrompt* prompt) : m_table(table), m_prompt(prompt) {}

int indImageFile::Open(const std::string& path, cmcEeprom& image) {
    return Load(path, image, false);
}

int indImageFile::LoadInitial(const std::string& path, cmcEeprom& image) {
    return Load(path, image, true);
}

int indImageFile::Load(const std::string& path, cmcEeprom& image, bool initial) {
    cmcEeprom work;
    work.Assign(image);
    // The copy is zeroed first, so addresses the file does not hold end up as zero rather than as
    // the image's earlier bytes.
    work.Fill(0);
    cmcRcfFile file(m_table, m_prompt);
    file.SetImage(&work);
    file.SetIds(rules::kModelCode, rules::kExtraCode);
    file.SetModelCheck(CheckFileModel);
    file.SetMapRevCheck(rules::CheckMapRev);
    AddrRangeList coverage = rules::GetRangeList(rules::kRangeLoadCoverage);
    // Coverage is handed to the read only at start-up; both paths check it afterwards through
    // CheckCoverage.
    int result = file.ReadImage(path, initial ? &coverage : nullptr);
    if (result != FileErr::kNone) {
        return result;
    }
    // A failed image check gives kData and skips the coverage check. Either failure is shown here,
    // while a read failure has already returned without ShowFileError.
    result = rules::CheckLoadedImage(work) ? file.CheckCoverage(coverage) : FileErr::kData;
    if (result != FileErr::kNone) {
        file.ShowFileError(result);
        return result;
    }
    image.Assign(work);
    rules::AfterLoad(image);
    return FileErr::kNone;
}

int indImageFile::Save(const std::string& path, cmcEeprom& image) {
    // The rules change the caller's image before the write, so they stay applied even when the
    // write fails.
    rules::BeforeSave(image);
    cmcRcfFile file(m_table, m_prompt);
    file.SetImage(&image);
    file.SetIds(rules::kModelCode, rules::kExtraCode);
    file.SetMapRev(1);
    return file.WriteImage(path, rules::GetRangeList(rules::kRangeSave));
}

void indImageFile::ShowInitialFileError(const std::string& path) {
    if (m_prompt == nullptr) {
        return;
    }
    // The text names the file at its "%s"; replaced here rather than used as
    // a format, so a path with '%' in it stays as it is.
    std::string text = m_table.GetBody("GI_Mess_FileErr_OpenRcs");
    // Only the first "%s" is replaced; a text without one is shown as it is.
    size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, path);
    }
    m_prompt->Message(text, m_table.GetLine("GI_Sys_AppTitle", 0), cmcPrompt::Icon::Stop,
                      cmcPrompt::Buttons::Ok);
}

bool indImageFile::CheckFileModel(uint32_t model, uint32_t extra, int& result) {
    // The model code is compared first, so a file with both codes wrong reports kModel.
    if (model != rules::kModelCode) {
        result = FileErr::kModel;
        return false;
    }
    if (extra != rules::kExtraCode) {
        result = FileErr::kExtra;
        return false;
    }
    return true;
}
