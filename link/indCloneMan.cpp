/*
 * Runs one clone job at a time over cmcCloneDrv and shows it to an indCloneObserver. Each Start
 * method refuses while busy, stores the job's callback and gives the driver OnDone in its place.
 * Read, write and search also open the progress window and start a 30 ms timer that refreshes the
 * bar. OnDone applies the check installed for the operation, and a failed probe moves on to the
 * next candidate. Otherwise Finish reports a failure, hides the progress window, re-enables the
 * main window and then calls the job's callback. A search starts no driver job itself; each probe
 * is started by a timer tick.
 */
#include "link/indCloneMan.h"

#include <utility>

#include "link/cmcPortAdvice.h"
#include "text/cmcGTex.h"

namespace {

constexpr int32_t kProgressMs = 30;
constexpr int kSegments = 33;
const char kNormalSpeed[] = "9600,N,8,1";
const char kHighSpeed[] = "38400,N,8,1";
const char kHeadKey[] = "GI_Mess_CloneErr_Head";
const char kCheckKey[] = "GI_Mess_CloneErr_Check";
const char kCaptionKey[] = "GI_AppInd_Progress_Caption";
const char kTitleKey[] = "GI_Sys_AppTitle";
constexpr int kReadCaption = 1;
constexpr int kWriteCaption = 2;
constexpr int kSearchCaption = 3;
constexpr int kFooterLine = 9;

// The check-list lines that help with each failure.
std::vector<int> CheckLines(int32_t code) {
    switch (code) {
        case 10:
            return {0, 2, 3};
        case 12:
            return {0, 1, 2, 3, 5, 6};
        case 13:
            return {0, 2, 3, 5};
        case 2:
            return {0, 1, 2, 3};
        default:
            return {0, 1, 2, 3, -1, kFooterLine};  // -1: an empty line
    }
}

int32_t RangeBytes(const AddrRangeList& ranges, int32_t imageSize) {
    // Ranges are inclusive. Example: a range from 0x00 to 0x3F counts 64 bytes, and the sum of all
    // valid ranges is the progress total.
    int32_t total = 0;
    ForEachValidRange(ranges, imageSize, [&total](const AddrRange& r) { total += r.last - r.first + 1; });
    return total;
}

}  // namespace

indCloneMan::indCloneMan(std::unique_ptr<cmcSerialPort> port, cmcGTex& texts, indCloneObserver& observer)
    : m_texts(texts), m_observer(observer), m_driver(std::move(port)) {
    m_progressTimer.SetHandler(cmcTask::Handler(this, &indCloneMan::OnProgressTick));
}

// Detaching the timer keeps a pending tick from calling into a destroyed manager.
indCloneMan::~indCloneMan() { m_progressTimer.Detach(); }

void indCloneMan::SetSelectedPort(int32_t port) {
    m_selectedPort = port;
    m_driver.SetSelectedPort(port);
}

void indCloneMan::SetCandidates(std::vector<int32_t> ports) {
    // While a job runs, a new list is ignored, so the candidate index keeps pointing into the list
    // being searched.
    if (!IsBusy()) {
        m_candidates = std::move(ports);
    }
}

int32_t indCloneMan::AnsweringPort() const {
    // This is 0 when the index has run past the list, as after every candidate failed.
    return m_candidateIndex < m_candidates.size() ? m_candidates[m_candidateIndex] : 0;
}

void indCloneMan::ConfigurePort(int32_t port) {
    // Selector 1 opens at 38400 and any other value at 9600. The settings are reapplied before
    // every job and probe.
    m_driver.SetPort(port, m_speedSelector == 1 ? kHighSpeed : kNormalSpeed);
    m_driver.SetWaitReady(false);
    m_driver.SetWaitAck(true);
    m_driver.SetCountOption(false);
}

bool indCloneMan::StartIdentify(Callback done) {
    if (IsBusy()) {
        return false;
    }
    // An identify shows no progress window; only the main window is disabled until Finish.
    ConfigurePort(m_selectedPort);
    m_kind = kIdentifyJob;
    m_jobCallback = std::move(done);
    m_driver.StartIdentify(Callback(this, &indCloneMan::OnDone));
    m_observer.EnableMainWindow(false);
    return true;
}

bool indCloneMan::StartRead(const AddrRangeList& ranges, Callback done) {
    if (IsBusy()) {
        return false;
    }
    ConfigurePort(m_selectedPort);
    m_jobCallback = std::move(done);
    m_driver.StartRead(ranges, Callback(this, &indCloneMan::OnDone));
    // StartJob runs after the driver has started. The total counts the bytes of the valid ranges,
    // so the bar fills as the driver's data bytes grow.
    StartJob(kReadJob, RangeBytes(ranges, m_imageSize), kReadCaption);
    return true;
}

bool indCloneMan::StartWrite(const cmcEeprom& image, const AddrRangeList& ranges, Callback done) {
    if (IsBusy()) {
        return false;
    }
    ConfigurePort(m_selectedPort);
    m_jobCallback = std::move(done);
    m_driver.StartWrite(image, ranges, Callback(this, &indCloneMan::OnDone));
    StartJob(kWriteJob, RangeBytes(ranges, m_imageSize), kWriteCaption);
    return true;
}

bool indCloneMan::StartSearch(Callback done) {
    if (IsBusy()) {
        return false;
    }
    m_candidateIndex = 0;
    m_jobCallback = std::move(done);
    // The total is the number of candidates; the first probe starts on the next timer tick.
    StartJob(kSearchJob, static_cast<int32_t>(m_candidates.size()), kSearchCaption);
    return true;
}

void indCloneMan::StartJob(Job kind, int32_t total, int captionLine) {
    m_kind = kind;
    m_total = total;
    m_observer.EnableMainWindow(false);
    m_observer.ShowProgress(m_texts.GetLine(kCaptionKey, captionLine));
    m_progressShown = true;
    m_progressTimer.SetInterval(kProgressMs);
}

int indCloneMan::ProgressFilled() const {
    if (m_total <= 0) {
        return 0;
    }
    const int64_t done = m_kind == kSearchJob ? static_cast<int64_t>(m_candidateIndex) + 1 : m_driver.DataBytes();
    // Example: 64 of 128 bytes fill 33*64/128 = 16 segments. The first of 3 search candidates
    // fills 33*1/3 = 11. A total of 0 or less fills none.
    return static_cast<int>(kSegments * done / m_total);
}

void indCloneMan::OnProgressTick(cmcTask& task) {
    // A probe starts only while the driver is idle. Once it runs, the driver is busy and the timer
    // goes on refreshing the bar.
    if (m_kind == kSearchJob && m_candidateIndex < m_candidates.size() && !m_driver.IsBusy()) {
        ConfigurePort(m_candidates[m_candidateIndex]);
        m_driver.StartProbe(Callback(this, &indCloneMan::OnDone));
    }
    m_observer.UpdateProgress(ProgressFilled());
    if (!m_driver.IsBusy()) {
        // The timer stops as soon as the driver is idle. For a search, NextCandidate restarts it
        // before the next probe.
        task.SetInterval(-1);
    }
}

void indCloneMan::ApplyCheck(const Check& check, CloneResult& record, int32_t fallback) {
    if (check) {
        check(record);
    } else {
        // Without an installed check every result becomes the fallback code, so a manager with no
        // checks fails each identify, read and probe.
        record.result = fallback;
    }
}

void indCloneMan::OnDone(CloneResult& record) {
    switch (record.operation) {
        case cmcCloneDrv::kIdentify:
            ApplyCheck(m_identityCheck, record, kIdentityRejected);
            break;
        case cmcCloneDrv::kRead:
            ApplyCheck(m_readCheck, record, cmcCloneDrv::kMissingData);
            break;
        case cmcCloneDrv::kProbe:
            ApplyCheck(m_probeCheck, record, kNobodyAnswered);
            if (NextCandidate(record)) {
                // The search goes on, so Finish is not called and the job's callback waits for a
                // later probe.
                return;
            }
            break;
        default:
            break;
    }
    Finish(record);
}

bool indCloneMan::NextCandidate(CloneResult& record) {
    if (record.result == cmcCloneDrv::kOk) {
        m_progressTimer.SetInterval(-1);
        return false;
    }
    ++m_candidateIndex;
    if (m_candidateIndex < m_candidates.size()) {
        // The progress timer is still running and probes the next one.
        m_progressTimer.SetInterval(kProgressMs);
        return true;
    }
    // The last probe's own result is replaced, so an exhausted search always reports
    // kNobodyAnswered.
    record.result = kNobodyAnswered;
    m_progressTimer.SetInterval(-1);
    return false;
}

void indCloneMan::Finish(CloneResult& record) {
    if (record.result != cmcCloneDrv::kOk) {
        // The failure report is shown once, here, before the job's callback runs.
        m_observer.ShowReport(ReportText(record.result), m_texts.GetLine(kTitleKey, 0));
    }
    if (m_progressShown) {
        m_observer.UpdateProgress(ProgressFilled());
        m_observer.HideProgress();
        m_progressShown = false;
    }
    // The job is cleared and the callback moved out before it runs. A callback can then start the
    // next job, as the clone flows do after identify, without the new callback being overwritten.
    m_kind = kNone;
    m_observer.EnableMainWindow(true);
    Callback done = std::move(m_jobCallback);
    m_jobCallback = Callback();
    if (done) {
        done(record);
    }
}

std::string indCloneMan::ReportText(int32_t code) const {
    if (code == cmcCloneDrv::kOk) {
        return {};
    }
    const cmcPortFault fault = m_driver.PortFault();
    // The head line is looked up by the result code. A failed open replaces it with the port
    // advice head for the selected port.
    std::string text = m_texts.GetLine(kHeadKey, code);
    if (code == cmcCloneDrv::kOpenFailed) {
        text = cmcPortAdvice::OpenFailedHead(fault, m_selectedPort, m_texts);
    }
    text += "\n\n";
    const std::string cause = CauseParagraph(code, fault);
    if (!cause.empty()) {
        text += cause + "\n\n";
    }
    const std::vector<int> lines = CheckLines(code);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += "\n";
        }
        if (lines[i] >= 0) {
            text += m_texts.GetLine(kCheckKey, lines[i]);
        }
    }
    return text;
}

// What the system tells of a port that would not open, or of a cable pulled
// during the job; the codes keep their meaning and their check lists.
std::string indCloneMan::CauseParagraph(int32_t code, const cmcPortFault& fault) const {
    const bool hungUp = fault.cause == cmcPortFault::Cause::kHungUp;
    // Port advice is added only for a failed open not caused by a hang-up, or for a time-out that
    // a hang-up caused.
    if ((code == cmcCloneDrv::kOpenFailed && !hungUp) || (code == cmcCloneDrv::kTimeout && hungUp)) {
        return cmcPortAdvice::Paragraph(fault, m_texts);
    }
    return {};
}
