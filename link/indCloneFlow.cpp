/*
 * Drives this radio's clone jobs on top of indCloneMan. Each Start method checks that the manager
 * is free, sends an identify request and, once the answer is accepted, chains the read or write
 * over the model's range list; the job then reports one result code through Done. The checks
 * installed in the manager vet each driver result before the job's callback sees it. Identify and
 * probe records must carry the model code, an accepted extra code and an information block whose
 * first byte equals its length. A read image must pass the loaded-image rules. InstallChecks,
 * usually through SetUpLink, has to run before any Start.
 */
#include "link/indCloneFlow.h"

#include <algorithm>
#include <utility>

#include "model/indModelRules.h"
#include "text/cmcGTex.h"
#include "util/cmcStr.h"

namespace {

const char kTitleKey[] = "GI_Sys_AppTitle";
const char kCheckKey[] = "GI_Mess_CloneErr_Check";

}  // namespace

indCloneFlow::indCloneFlow(indCloneMan& manager, cmcGTex& texts, cmcPrompt& prompt)
    : m_manager(manager), m_texts(texts), m_prompt(prompt) {}

void indCloneFlow::SetUpLink() {
    m_manager.SetEchoCheck(false);
    m_manager.SetBlockSize(64);
    m_manager.SetSpeedSelector(0);
    m_manager.SetFixedSpeed(true);
    m_manager.SetImageSize(indModelRules::kImageSize);
    InstallChecks();
}

void indCloneFlow::InstallChecks() {
    m_manager.SetIdentityCheck(indCloneMan::Check(this, &indCloneFlow::IdentityCheck));
    m_manager.SetProbeCheck(indCloneMan::Check(this, &indCloneFlow::ProbeCheck));
    m_manager.SetReadCheck(indCloneMan::Check(this, &indCloneFlow::ReadCheck));
}

// A record that already failed is passed on unchanged. A rejected one gets kIdentityRejected. An
// accepted one has its first kInfoBytes copied into m_information, which also happens for probes.
bool indCloneFlow::AcceptIdentity(CloneResult& record, bool allowNoExtra) {
    if (record.result != 0) {
        return false;
    }
    const cmcBuff& info = record.information;
    const bool extraOk = record.extraCode == indModelRules::kExtraCode || (allowNoExtra && record.extraCode == 0);
    // Example: a 42-byte block must start with byte 42. Shorter blocks, or a first byte that
    // disagrees with the length, are rejected.
    const bool blockOk = info.Length() >= kInfoBytes && info[0] == info.Length();
    if (record.modelCode != indModelRules::kModelCode || !extraOk || !blockOk) {
        record.result = indCloneMan::kIdentityRejected;
        return false;
    }
    std::copy(info.Data(), info.Data() + kInfoBytes, m_information.begin());
    return true;
}

void indCloneFlow::IdentityCheck(CloneResult& record) {
    // A radio of extra code 0 is identified, so its information can be shown;
    // the write flows refuse it themselves.
    if (AcceptIdentity(record, true)) {
        // The codes are stored only for an accepted identification, so the information sheet keeps
        // the last good radio's values after a rejection.
        m_modelCode = static_cast<uint16_t>(record.modelCode);
        m_extraCode = static_cast<uint16_t>(record.extraCode);
    }
}

// A probe is held to the same identity rules as an identify. It does not store the codes.
void indCloneFlow::ProbeCheck(CloneResult& record) { AcceptIdentity(record, true); }

void indCloneFlow::ReadCheck(CloneResult& record) {
    // A successful read whose image breaks the loaded-image rules becomes kImageRejected before
    // the job's callback runs.
    if (record.result == 0 && !indModelRules::CheckLoadedImage(record.image)) {
        record.result = indCloneMan::kImageRejected;
    }
}

bool indCloneFlow::StartIdentify(uint16_t codeA, std::function<void(CloneResult&)> next) {
    // The second request code is always 0. A read, radio-info request or search asks with 0; a
    // write asks with the model code.
    m_manager.SetRequestCodes(codeA, 0);
    return m_manager.StartIdentify(indCloneMan::Callback(this, std::move(next)));
}

bool indCloneFlow::StartCloneRead(cmcEeprom& image, Done done) {
    if (m_manager.IsBusy()) {
        return false;
    }
    // The image is captured by reference and must outlive the whole job. m_ranges is a member
    // because the manager reads the list until its callback has run.
    return StartIdentify(0, [this, &image, done](CloneResult& identity) {
        if (identity.result != 0) {
            done(identity.result);
            return;
        }
        m_ranges = indModelRules::GetRangeList(indModelRules::kRangeCloneRead);
        m_manager.SetImageSize(indModelRules::kImageSize);
        m_manager.StartRead(m_ranges, indCloneMan::Callback(this, [this, &image, done](CloneResult& read) {
            if (read.result == 0) {
                // The image is changed only on success. On failure the caller's image keeps its
                // old bytes.
                image.Assign(read.image);
                indModelRules::AfterLoad(image);
            }
            m_ranges.clear();
            done(read.result);
        }));
    });
}

bool indCloneFlow::StartCloneWrite(cmcEeprom& image, bool memoryOnly, Done done) {
    // This gate runs before the busy test and reports synchronously. done has already run with
    // kDataErrors when the call returns true.
    if (m_errorCount && m_errorCount() > 0) {
        Message(m_texts.GetBody("GI_Mess_DataError"), cmcPrompt::Icon::Stop);
        done(kDataErrors);
        return true;
    }
    if (m_manager.IsBusy()) {
        return false;
    }
    return StartIdentify(indModelRules::kModelCode, [this, &image, memoryOnly, done](CloneResult& identity) {
        if (identity.result != 0) {
            done(identity.result);
            return;
        }
        if (identity.extraCode != indModelRules::kExtraCode) {
            Message(m_texts.GetLine(kCheckKey, 7) + "\n\n" + m_texts.GetLine(kCheckKey, 0) + "\n" +
                        m_texts.GetLine(kCheckKey, 5),
                    cmcPrompt::Icon::Stop);
            done(kOtherExtraCode);
            return;
        }
        // The before-save rules change the caller's image itself, not a copy, before its bytes are
        // written.
        indModelRules::BeforeSave(image);
        m_ranges = indModelRules::GetRangeList(memoryOnly ? indModelRules::kRangeMemoryWrite
                                                          : indModelRules::kRangeCloneWrite);
        m_manager.SetImageSize(indModelRules::kImageSize);
        m_manager.StartWrite(image, m_ranges, indCloneMan::Callback(this, [this, done](CloneResult& write) {
            m_ranges.clear();
            if (write.result == 0) {
                Message(m_texts.GetBody("GI_Mess_CloneWrite_Succeeded"), cmcPrompt::Icon::Information);
            }
            done(write.result);
        }));
    });
}

bool indCloneFlow::StartRadioInfo(Done done) {
    if (m_manager.IsBusy()) {
        return false;
    }
    return StartIdentify(0, [done](CloneResult& identity) { done(identity.result); });
}

bool indCloneFlow::StartSearch(const std::vector<int32_t>& ports, Done done) {
    // An empty list never reaches the manager: the user is told, and done gets kNobodyAnswered
    // synchronously.
    if (ports.empty()) {
        Message(m_texts.GetLine("GI_Mess_PortErr_Search", 0), cmcPrompt::Icon::Stop);
        done(indCloneMan::kNobodyAnswered);
        return true;
    }
    if (m_manager.IsBusy()) {
        return false;
    }
    m_manager.SetCandidates(ports);
    m_manager.SetRequestCodes(0, 0);
    return m_manager.StartSearch(indCloneMan::Callback(this, [this, done](CloneResult& probe) {
        if (probe.result == 0) {
            const int32_t port = m_manager.AnsweringPort();
            // The answering port becomes the selected port for later jobs, and the user is told
            // which one it was.
            m_manager.SetSelectedPort(port);
            Message(cmcStr::Format(m_texts.GetLine("GI_Mess_PortSearch_Succeeded", 0).c_str(), port),
                    cmcPrompt::Icon::Information);
        }
        done(probe.result);
    }));
}

void indCloneFlow::Message(const std::string& text, cmcPrompt::Icon icon) {
    m_prompt.Message(text, m_texts.GetLine(kTitleKey, 0), icon, cmcPrompt::Buttons::Ok);
}

std::string indCloneFlow::ModelNameText() const {
    return m_texts.GetLine("GI_AppInd_Model", m_modelCode == indModelRules::kModelCode ? 0 : 2);
}

std::string indCloneFlow::RevisionText() const {
    // Example: information bytes 1 and 2 of 0x12 and 0x35 give "12.3". Only the high four bits of
    // byte 2 count.
    return cmcStr::Format("%X.%X", m_information[1], m_information[2] >> 4);
}
