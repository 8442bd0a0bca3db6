// info, read, write, memwrite and search: the clone jobs of the application,
// run against a radio on a serial port. The command itself is the
// confirmation; the exit status is the clone result code.
#include "tools/cli/CliClone.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "files/FileErr.h"
#include "files/indSettingsPlace.h"
#include "link/cmcPortMap.h"
#include "link/cmcPortSurvey.h"
#include "link/indCloneFlow.h"
#include "link/indCloneMan.h"
#include "model/indActiveCell.h"
#include "model/indImageDiff.h"
#include "model/indWarningCheck.h"
#include "runtime/cmcPollTimerHost.h"
#include "text/cmcGTex.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliCloneObserver.h"
#include "tools/cli/CliDocHost.h"
#include "tools/cli/CliHistory.h"
#include "tools/cli/CliInterruption.h"
#include "tools/cli/CliPrompt.h"
#include "tools/cli/CliSettings.h"

namespace {

constexpr int kDefaultPort = 1;  // the settings' default selected port
constexpr int kLastPort = 256;

// One clone job with its manager, run on a small event loop that sleeps
// until the port has bytes or a timer falls due.
class CloneSession {
public:
    explicit CloneSession(const CliPortArgs& args) : m_scope(m_host) {
        std::unique_ptr<cmcSerialPort> port = CliMakePort(args.device);
        if (!port) {
            return;
        }
        m_man = std::make_unique<indCloneMan>(std::move(port), CliTable(), m_observer);
        m_man->SetSelectedPort(args.port != 0 ? args.port : CliSelectedPort());
        m_flow = std::make_unique<indCloneFlow>(*m_man, CliTable(), m_prompt);
        m_flow->SetUpLink();
    }
    bool HasPort() const { return m_flow != nullptr; }
    indCloneFlow& Flow() { return *m_flow; }
    indCloneMan& Manager() { return *m_man; }
    // Each job's report is its own: a session may run a read, then a write.
    indCloneFlow::Done Keep() {
        m_result.reset();
        return [this](int32_t result) { m_result = result; };
    }

    // Runs until the job reports or Ctrl+C; the job's own time-outs bound
    // the wait. An interrupted job is dropped with its port.
    int Run(bool started) {
        if (!started) {
            return indCloneFlow::kBusy;
        }
        CliInterruption interruption;
        m_host.RunUntil([this, &interruption] {
            return m_result.has_value() || interruption.Happened();
        });
        if (!m_result && interruption.Happened()) {
            m_observer.HideProgress();
            return CliExit::kInterrupted;
        }
        // A job always reports; should it fall silent, it failed.
        return m_result.value_or(indCloneFlow::kBusy);
    }

private:
    cmcPollTimerHost m_host;
    cmcTimerHost::Scope m_scope;
    CliCloneObserver m_observer;
    CliPrompt m_prompt;
    std::unique_ptr<indCloneMan> m_man;
    std::unique_ptr<indCloneFlow> m_flow;
    std::optional<int32_t> m_result;
};

// The last word of a job that went well, for a person at a terminal; a
// script reads the exit status.
void Closing(const std::string& what) {
    if (::isatty(STDERR_FILENO) == 1) {
        std::fprintf(stderr, "mxr77c-cli: %s\n", what.c_str());
    }
}

// Opens a session on the port and runs the job in it.
int InSession(const CliPortArgs& parsed, const std::function<int(CloneSession&)>& job) {
    CloneSession session(parsed);
    if (!session.HasPort()) {
        std::fprintf(stderr, "mxr77c-cli: this build has no serial port support\n");
        return CliCloneExit::kNoPort;
    }
    // A port that would not open says why in the job's report.
    return job(session);
}

// A refusal of the flows gets the tool's own status, a clone result its code.
int ExitStatus(int32_t result) {
    switch (result) {
        case indCloneFlow::kDataErrors:
            return CliCloneExit::kDataErrors;
        case indCloneFlow::kOtherExtraCode:
            return CliCloneExit::kOtherExtraCode;
        default:
            return result;
    }
}

// write --backup: what the radio holds before it is overwritten, kept in the
// history; nothing is written unless that succeeded.
int ReadBackup(CloneSession& session, const CliPortArgs& port) {
    cmcEeprom radio;
    const int result = session.Run(session.Flow().StartCloneRead(radio, session.Keep()));
    if (result == CliExit::kInterrupted) {
        std::fprintf(stderr, "mxr77c-cli: backup read interrupted; nothing was written\n");
    } else if (result != 0) {
        std::fprintf(stderr, "mxr77c-cli: the backup read failed; nothing was written\n");
    } else {
        CliRecordHistory(CliHistoryEntry("before write", port, session.Flow(), radio), radio);
    }
    return result;
}

int WriteCommand(const std::string& file, const CliPortArgs& port, bool memoryOnly, bool backup) {
    cmcEeprom image;
    if (CliOpenImage(file, image) != FileErr::kNone) {
        return CliCloneExit::kFileRejected;
    }
    // The data-check gate asks the same checks the sheets mark, over the
    // image about to be written.
    CliDocHost host(image);
    const cmcCellLink link = indActiveCell::LinkFor(host);
    return InSession(port, [&](CloneSession& session) {
        session.Flow().SetErrorCount(
            [&] { return indWarningCheck::Run(CliTable(), indActiveCell::Names(), link).errors; });
        if (backup) {
            const int read = ReadBackup(session, port);
            if (read != 0) {
                return ExitStatus(read);
            }
        }
        const int result =
            session.Run(session.Flow().StartCloneWrite(image, memoryOnly, session.Keep()));
        if (result == CliExit::kInterrupted) {
            std::fprintf(stderr,
                         "mxr77c-cli: write interrupted; the radio may hold an incomplete image: "
                         "write %s to it again\n",
                         file.c_str());
        } else if (result == 0) {
            CliRecordHistory(
                CliHistoryEntry(memoryOnly ? "memwrite" : "write", port, session.Flow(), image),
                image);
            Closing("wrote " + file + " to the radio");
        }
        return ExitStatus(result);
    });
}

}  // namespace

int CliSelectedPort() {
    const std::optional<int32_t> stored =
        CliKeyStore().ReadInt(indSettingsPlace::kGlobalGroup, "ComPort");
    return stored && *stored >= 1 && *stored <= kLastPort ? *stored : kDefaultPort;
}

int CliInfo(const CliPortArgs& port) {
    return InSession(port, [](CloneSession& session) {
        const int result = session.Run(session.Flow().StartRadioInfo(session.Keep()));
        if (result == 0) {
            CliPrintOut(session.Flow().ModelNameText() + "\n" + session.Flow().RevisionText() +
                        "\n");
        }
        return ExitStatus(result);
    });
}

int CliRead(const std::string& out, const CliPortArgs& port) {
    // Known before the radio is read, not after: a read takes seconds.
    if (CliCheckWritable(out) != 0) {
        return CliCloneExit::kFileRejected;
    }
    return InSession(port, [&](CloneSession& session) {
        cmcEeprom image;
        const int result = session.Run(session.Flow().StartCloneRead(image, session.Keep()));
        if (result == CliExit::kInterrupted) {
            std::fprintf(stderr, "mxr77c-cli: read interrupted; nothing was saved\n");
        }
        if (result != 0) {
            return ExitStatus(result);
        }
        CliRecordHistory(CliHistoryEntry("read", port, session.Flow(), image), image);
        // Nothing is written unless the whole read succeeded.
        if (CliSaveImage(out, image) != FileErr::kNone) {
            return CliCloneExit::kFileRejected;
        }
        Closing("read the radio into " + out);
        return 0;
    });
}

int CliWrite(const std::string& file, const CliPortArgs& port, bool backup) {
    return WriteCommand(file, port, false, backup);
}

int CliMemWrite(const std::string& file, const CliPortArgs& port) {
    return WriteCommand(file, port, true, false);
}

int CliVerify(const std::string& path, const CliPortArgs& port) {
    cmcEeprom file;
    if (CliOpenImage(path, file) != FileErr::kNone) {
        return CliCloneExit::kFileRejected;
    }
    return InSession(port, [&](CloneSession& session) {
        cmcEeprom radio;
        const int result = session.Run(session.Flow().StartCloneRead(radio, session.Keep()));
        if (result == CliExit::kInterrupted) {
            std::fprintf(stderr, "mxr77c-cli: verify interrupted; nothing was compared\n");
        }
        if (result != 0) {
            return ExitStatus(result);
        }
        const bool same = indImageDiff::WrittenDifferences(file, radio).empty();
        indHistoryEntry entry = CliHistoryEntry("verify", port, session.Flow(), radio);
        entry.verified = same ? "same" : "differs";
        CliRecordHistory(entry, radio);
        if (same) {
            Closing("the radio holds what " + path + " holds");
            return 0;
        }
        CliDocHost choices(radio);  // the choice lists the codecs read labels from
        const cmcEeprom expected = indImageDiff::ExpectedAfterWrite(file, radio);
        CliPrintDifferences(indImageDiff(CliTable()).Compare(expected, radio), false);
        return CliCloneExit::kDiffers;
    });
}

int CliSearch() {
    // Every port that opens is a candidate: a port of the user's makes no sense.
    return InSession(CliPortArgs{}, [](CloneSession& session) {
        const int result = session.Run(session.Flow().StartSearch(CliScanPorts(), session.Keep()));
        if (result == 0) {
            std::printf("%d\n", session.Manager().SelectedPort());
            // Scripts read the number; a person also learns which adapter it is.
            const std::string adapter =
                cmcPortSurvey().PortLine(session.Manager().SelectedPort(), cmcPortMap::Process());
            if (!adapter.empty()) {
                std::fprintf(stderr, "%s\n", adapter.c_str());
            }
            CliKeyStore().WriteInt(indSettingsPlace::kGlobalGroup, "ComPort",
                                   session.Manager().SelectedPort());
        }
        return ExitStatus(result);
    });
}
