// doctor: the connection test of the application, on a terminal. Each check
// on its own line with its verdict and what it found; what to do under a
// failure. The exit status is the number of the first check that failed.
#include <memory>
#include <string>

#include "link/cmcPortMap.h"
#include "link/indPortDoctor.h"
#include "runtime/cmcPollTimerHost.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliClone.h"
#include "tools/cli/CliInterruption.h"

namespace {

void PrintCheck(indPortDoctor& doctor, const indPortCheck& check) {
    std::string line = std::to_string(check.number) + ". " + doctor.CheckName(check.number) + ": " +
                       doctor.VerdictText(check.verdict);
    if (!check.detail.empty()) {
        line += " (" + check.detail + ")";
    }
    CliPrintOut(line + "\n");
    if (check.verdict != indPortCheck::Verdict::kPass && !check.advice.empty()) {
        std::string advice = "   " + check.advice;
        for (size_t at = advice.find('\n'); at != std::string::npos; at = advice.find('\n', at + 4)) {
            advice.insert(at + 1, "   ");
        }
        CliPrintOut(advice + "\n");
    }
}

}  // namespace

int CliDoctor(const CliPortArgs& args) {
    // The ports pump their output on the host, so it comes first.
    cmcPollTimerHost host;
    cmcTimerHost::Scope scope(host);
    std::unique_ptr<cmcSerialPort> port = CliMakePort(args.device);
    if (!port) {
        CliPrintErr("mxr77c-cli: this build has no serial port support\n");
        return CliCloneExit::kNoPort;
    }
    const int number = args.port != 0 ? args.port : CliSelectedPort();
    const std::string path = !args.device.empty() ? args.device : cmcPortMap::Process().DevicePath(number);
    indPortDoctor doctor(CliTable(), std::move(port), number, path);
    bool done = false;
    doctor.Start([&done] { done = true; });
    CliInterruption interruption;
    host.RunUntil([&] { return done || interruption.Happened(); });
    if (!done) {
        return CliExit::kInterrupted;
    }
    for (const indPortCheck& check : doctor.Checks()) {
        PrintCheck(doctor, check);
    }
    return doctor.FirstFailing();
}
