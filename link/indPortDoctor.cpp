/*
 * Runs the full connection test: the system checks of indPortChecks, then check 7, which asks the
 * radio for its identification through its own clone manager and flow. The doctor serves as the
 * manager's observer and the flow's prompt, so any failure text from either lands in m_report and
 * becomes the radio check's advice. Done runs once the seven checks are settled.
 */
#include "link/indPortDoctor.h"

#include "link/cmcSerialPort.h"
#include "text/cmcGTex.h"

namespace {

const char kDoctorKey[] = "GI_AppInd_Doctor";
const char kChecksKey[] = "GI_AppInd_Doctor_Checks";
const char kAdviceKey[] = "GI_AppInd_Doctor_Advice";
constexpr int kPassLine = 1;
constexpr int kFailLine = 2;
constexpr int kNotRunLine = 3;
constexpr int kNotCheckedLine = 2;

}  // namespace

indPortDoctor::indPortDoctor(cmcGTex& texts, std::unique_ptr<cmcSerialPort> port, int portNumber,
                             std::string path, indPortChecks::Places places)
    : m_texts(texts),
      m_path(std::move(path)),
      m_system(texts, std::move(places)),
      m_manager(std::move(port), texts, *this),
      m_flow(m_manager, texts, *this) {
    m_manager.SetSelectedPort(portNumber);
    // The link and the acceptance checks are set up once here, so every Start can identify the
    // radio at once.
    m_flow.SetUpLink();
}

indPortDoctor::~indPortDoctor() = default;

void indPortDoctor::Start(Done done) {
    if (m_running) {
        return;
    }
    m_done = std::move(done);
    m_report.clear();
    bool opened = false;
    m_checks = m_system.Run(m_path, opened);
    m_checks.push_back({indPortCheck::kRadio, indPortCheck::Verdict::kNotRun, {}, {}});
    m_running = true;
    // The system port is closed again by then, and the radio check opens its own. When the port
    // did not open or the flow refuses, check 7 stays not run and done runs before Start returns.
    if (!opened || !m_flow.StartRadioInfo([this](int32_t result) { OnRadio(result); })) {
        m_checks.back().advice = m_texts.GetLine(kAdviceKey, kNotCheckedLine);
        Finish();
    }
}

void indPortDoctor::OnRadio(int32_t result) {
    indPortCheck& radio = m_checks.back();
    if (result == 0) {
        radio.verdict = indPortCheck::Verdict::kPass;
        radio.detail = m_flow.ModelNameText() + " " + m_flow.RevisionText();
    } else {
        radio.verdict = indPortCheck::Verdict::kFail;
        // The text captured from the manager's report or a flow message becomes the advice; the
        // manager shows its report before calling back.
        radio.advice = m_report;
    }
    Finish();
}

void indPortDoctor::Finish() {
    m_running = false;
    // done is moved out before it runs, so it may start the test again.
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done) {
        done();
    }
}

int indPortDoctor::FirstFailing() const {
    for (const indPortCheck& check : m_checks) {
        if (check.verdict == indPortCheck::Verdict::kFail) {
            return check.number;
        }
    }
    // This is 0 when no check failed; otherwise it gives the first failing check's number, its
    // exit status.
    return 0;
}

std::string indPortDoctor::CheckName(int number) {
    return m_texts.GetLine(kChecksKey, number - 1);
}

std::string indPortDoctor::VerdictText(indPortCheck::Verdict verdict) {
    switch (verdict) {
        case indPortCheck::Verdict::kPass:
            return m_texts.GetLine(kDoctorKey, kPassLine);
        case indPortCheck::Verdict::kFail:
            return m_texts.GetLine(kDoctorKey, kFailLine);
        case indPortCheck::Verdict::kNotRun:
            break;
    }
    return m_texts.GetLine(kDoctorKey, kNotRunLine);
}

void indPortDoctor::ShowReport(const std::string& text, const std::string&) {
    m_report = text;
}

cmcPrompt::Answer indPortDoctor::Message(const std::string& text, const std::string&, Icon, Buttons) {
    m_report = text;
    // Messages are kept as the report and answered Ok without asking anyone.
    return Answer::Ok;
}
