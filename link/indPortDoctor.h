#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/indCloneFlow.h"
#include "link/indCloneMan.h"
#include "link/indCloneObserver.h"
#include "link/indPortCheck.h"
#include "link/indPortChecks.h"
#include "runtime/cmcPrompt.h"

class cmcGTex;
class cmcSerialPort;

// The connection test: the checks the system answers, then whether the radio
// answers identify, each with a plain pass or fail and what to do. The
// application's window and the tool's doctor command show what it finds.
class indPortDoctor : private indCloneObserver, private cmcPrompt {
public:
    using Done = std::function<void()>;

    // port: what the radio is asked through (opened by number, or a port that
    // opens its own device path); path: the device the system checks.
    indPortDoctor(cmcGTex& texts, std::unique_ptr<cmcSerialPort> port, int portNumber, std::string path,
                  indPortChecks::Places places = {});
    ~indPortDoctor() override;
    indPortDoctor(const indPortDoctor&) = delete;
    indPortDoctor& operator=(const indPortDoctor&) = delete;

    // Runs every check again. The radio is asked on the current timer host;
    // done runs once every check is known, perhaps before Start returns.
    void Start(Done done);
    bool IsRunning() const { return m_running; }
    const std::vector<indPortCheck>& Checks() const { return m_checks; }
    // The number of the first failing check, 0 when none failed.
    int FirstFailing() const;

    // The table's words for a check and a verdict.
    std::string CheckName(int number);
    std::string VerdictText(indPortCheck::Verdict verdict);

private:
    void OnRadio(int32_t result);
    void Finish();

    // The report of a failed identify becomes the radio check's advice
    // instead of a box; there is no progress window for an identify.
    void ShowProgress(const std::string&) override {}
    void UpdateProgress(int) override {}
    void HideProgress() override {}
    void EnableMainWindow(bool) override {}
    void ShowReport(const std::string& text, const std::string& caption) override;
    Answer Message(const std::string& text, const std::string& caption, Icon icon, Buttons buttons) override;

    cmcGTex& m_texts;
    std::string m_path;
    indPortChecks m_system;
    indCloneMan m_manager;
    indCloneFlow m_flow;
    std::vector<indPortCheck> m_checks;
    std::string m_report;
    Done m_done;
    bool m_running = false;
};
