/*
 * Runs checks 1 to 6 of the connection test against a device path without asking the radio. It
 * opens the port once at 9600 and, if that fails, works out why from the open error. It surveys
 * the device while the port is still held, then fills each check's verdict, detail and advice from
 * these findings. Every check starts as not run. FromOpen settles checks 1 to 3 from the fault,
 * Grabber and Adapter settle 4 and 5, and Latency settles 6 only when the port opened. Texts come
 * from the doctor keys, with values filled into their placeholders.
 */
#include "link/indPortChecks.h"

#include <cstring>

#include "link/cmcComm.h"
#include "link/cmcPortAdvice.h"
#include "link/cmcPortDiagnosis.h"
#include "link/cmcPortSurvey.h"
#include "text/cmcGTex.h"
#include "util/cmcStr.h"

namespace {

using Verdict = indPortCheck::Verdict;
using Cause = cmcPortFault::Cause;

const char kDoctorKey[] = "GI_AppInd_Doctor";
const char kAdviceKey[] = "GI_AppInd_Doctor_Advice";
enum DoctorLine { kPseudoLine = 6, kBuiltInLine = 7, kUsbLine = 8, kNoTimerLine = 9, kTimerLine = 10 };
enum AdviceLine { kNotSerialLine = 0, kLatencyLine = 1, kNotCheckedLine = 2 };

// The check of the connection test that a cause of a failed open fails.
int CheckOfCause(Cause cause) {
    switch (cause) {
        case Cause::kMissing:
            return indPortCheck::kExists;
        case Cause::kNoPermission:
        case Cause::kLoginBeforeGroup:
            return indPortCheck::kPermission;
        case Cause::kBusy:
        case Cause::kGrabbed:
            return indPortCheck::kNotHeld;
        default:
            return indPortCheck::kAdapter;
    }
}

}  // namespace

indPortChecks::indPortChecks(cmcGTex& texts) : indPortChecks(texts, Places()) {}

indPortChecks::indPortChecks(cmcGTex& texts, Places places) : m_texts(texts), m_places(std::move(places)) {}

std::string indPortChecks::Text(const char* key, int line, const std::vector<std::string>& values) {
    return cmcStr::Fill(m_texts.GetLine(key, line), values);
}

std::vector<indPortCheck> indPortChecks::Run(const std::string& path, bool& opened) {
    std::vector<indPortCheck> checks;
    // This builds six entries numbered 1 to 6 at indexes 0 to 5; check 7, the radio, is left to
    // the caller.
    for (int number = indPortCheck::kExists; number < indPortCheck::kRadio; ++number) {
        checks.push_back({number, Verdict::kNotRun, {}, {}});
    }
    cmcComm port;
    opened = port.OpenPath(path, "9600,N,8,1");
    cmcPortFault fault = port.Fault();
    if (!opened) {
        // When the open fails, the fault comes from a diagnosis of the path and the system's open
        // error, not from the port.
        fault = cmcPortDiagnosis(m_places.procRoot).OfOpen(path, port.LastOpenError());
    }
    // The driver's latency is read while the port is ours: opening it asks
    // for low-latency mode, which some drivers answer by lowering the timer.
    const cmcPortDevice device = cmcPortSurvey(m_places.sysRoot, m_places.byIdDir).Describe(path);
    port.Close();
    // The detail shows where the path leads only when the survey found a different device.
    // Example: "/dev/ttyUSB0 -> ttyUSB0", or the bare path otherwise.
    checks[0].detail = path == device.device || device.device.empty() ? path : path + " -> " + device.device;
    FromOpen(checks, fault, opened);
    Grabber(checks[indPortCheck::kNoGrabber - 1], fault, device);
    Adapter(checks[indPortCheck::kAdapter - 1], fault, device);
    if (opened) {
        Latency(checks[indPortCheck::kLatency - 1], device);
    } else {
        // The latency check stays not run when the port did not open, since the timer was read
        // with no port held.
        checks[indPortCheck::kLatency - 1].advice = Text(kAdviceKey, kNotCheckedLine);
    }
    return checks;
}

// Checks 1 to 3 pass up to the one the open failed at; past it, what needs
// the open port did not run.
void indPortChecks::FromOpen(std::vector<indPortCheck>& checks, const cmcPortFault& fault, bool opened) {
    // An opened port sets the failing number to 6, so checks 1 to 3 all pass. Example: a busy port
    // maps to 3, so checks 1 and 2 pass and 3 fails. A cause that maps to 5 also passes all three.
    const int failed = opened ? indPortCheck::kLatency : CheckOfCause(fault.cause);
    for (int number = indPortCheck::kExists; number <= indPortCheck::kNotHeld; ++number) {
        indPortCheck& check = checks[static_cast<size_t>(number - 1)];
        if (number < failed) {
            check.verdict = Verdict::kPass;
        } else if (number == failed) {
            check.verdict = Verdict::kFail;
            check.advice = cmcPortAdvice::Paragraph(fault, m_texts);
        } else {
            check.advice = Text(kAdviceKey, kNotCheckedLine);
        }
    }
}

// A service that probes USB serial adapters gets in the way of any of
// them, whether or not it holds the port this moment.
void indPortChecks::Grabber(indPortCheck& check, const cmcPortFault& fault, const cmcPortDevice& device) {
    cmcPortFault grabbed = fault;
    // A fault that already names a grabber fails at once with its holder. Otherwise a running
    // grabber fails the check only for a USB device.
    if (grabbed.cause != Cause::kGrabbed) {
        grabbed.cause = Cause::kGrabbed;
        grabbed.holder = cmcPortDiagnosis(m_places.procRoot).RunningGrabber();
        if (grabbed.holder.empty() || device.kind != cmcPortDevice::Kind::kUsb) {
            check.verdict = Verdict::kPass;
            return;
        }
    }
    check.verdict = Verdict::kFail;
    check.detail = grabbed.holder;
    check.advice = cmcPortAdvice::Paragraph(grabbed, m_texts);
}

void indPortChecks::Adapter(indPortCheck& check, const cmcPortFault& fault, const cmcPortDevice& device) {
    switch (device.kind) {
        case cmcPortDevice::Kind::kPseudo:
            check.detail = Text(kDoctorKey, kPseudoLine);
            break;
        case cmcPortDevice::Kind::kBuiltIn:
            check.detail = Text(kDoctorKey, kBuiltInLine) + ": " + device.Label();
            break;
        case cmcPortDevice::Kind::kUsb:
            check.detail = Text(kDoctorKey, kUsbLine) + ": " + device.Label();
            break;
        default:
            check.detail = device.Label();
            break;
    }
    // A device that is not serial, or an unexplained open error, fails check 5. Any other failure
    // cause leaves it not run, with the not-checked advice.
    const bool refused = fault.cause == Cause::kNotSerial || fault.cause == Cause::kOther;
    if (refused) {
        check.verdict = Verdict::kFail;
        check.advice = Text(kAdviceKey, kNotSerialLine, {fault.path});
        if (fault.cause == Cause::kOther) {
            // The system's message for the saved error number is appended in parentheses.
            check.advice += " (" + std::string(std::strerror(fault.error)) + ")";
        }
    } else if (fault.cause == Cause::kNone) {
        check.verdict = Verdict::kPass;
    } else {
        check.advice = Text(kAdviceKey, kNotCheckedLine);
    }
}

void indPortChecks::Latency(indPortCheck& check, const cmcPortDevice& device) {
    // A negative latency means the device has no latency timer, which passes.
    if (device.latencyMs < 0) {
        check.verdict = Verdict::kPass;
        check.detail = Text(kDoctorKey, kNoTimerLine);
        return;
    }
    const std::string ms = std::to_string(device.latencyMs);
    check.detail = Text(kDoctorKey, kTimerLine, {ms});
    // Example: a 1 ms timer passes; 16 ms fails, with advice naming the device, the value and the
    // file that holds it.
    if (device.latencyMs <= kLatencyLimitMs) {
        check.verdict = Verdict::kPass;
        return;
    }
    check.verdict = Verdict::kFail;
    check.advice = Text(kAdviceKey, kLatencyLine, {device.device, ms, device.latencyFile});
}
