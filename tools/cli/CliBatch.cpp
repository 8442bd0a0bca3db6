// batch TEMPLATE --radios RADIOS.csv [PORT...] [--log LOG.csv] [--wait S]:
// programs a fleet, one radio per port at a time, and logs every radio.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/indFleetBatch.h"
#include "app/indFleetObserver.h"
#include "files/FileErr.h"
#include "files/cmcFileProblem.h"
#include "files/indFleetLog.h"
#include "files/indFleetRadios.h"
#include "link/cmcPortMap.h"
#include "runtime/cmcPollTimerHost.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliClone.h"
#include "tools/cli/CliDocHost.h"
#include "tools/cli/CliHistory.h"
#include "tools/cli/CliInterruption.h"
#include "util/cmcStr.h"

namespace {

// The batch on a terminal: prompts and reports on standard error, one line
// per finished radio on standard output.
class CliFleetObserver : public indFleetObserver {
public:
    // A refused edit adds a note that the row is not written; any other outcome prints only the
    // edit report.
    void EditReported(int32_t row, const indCellEdit& edit, indCellEdit::Outcome outcome) override {
        const bool refused = outcome == indCellEdit::Outcome::Refused;
        std::fprintf(stderr, "row %d: %s%s\n", row, CliEditReport(edit, outcome, "the radio").c_str(),
                     refused ? "; the row is not written" : "");
    }
    void WaitingForRadio(int32_t row, const std::string& port) override {
        std::fprintf(stderr, "row %d: connect its radio to %s and switch it on (waiting)\n", row,
                     port.c_str());
    }
    void Programming(int32_t row, const std::string& port) override {
        std::fprintf(stderr, "row %d: %s answered; writing and verifying\n", row, port.c_str());
    }
    // With an empty port name the message is printed alone, with no "port: " prefix.
    void Message(const std::string& port, const std::string& text) override {
        CliPrintErr((port.empty() ? std::string() : port + ": ") + text + "\n");
    }
    // One tab-separated line per finished radio on standard output, flushed at once so a reader of
    // a pipe sees each radio as it finishes rather than when the buffer fills.
    void RowDone(const indFleetLog::Entry& e) override {
        CliPrintOut(cmcStr::Format("row %d\t%s\t%s\t", e.row, e.port.c_str(), e.deviceId.c_str()) +
                    e.model + "\t" + e.revision + "\t" + e.result + "\t" + e.verification + "\n");
        std::fflush(stdout);
    }
};

// A number of 0 means the settings' selected port. An empty device names the port after its
// number: number 3 gives "COM3". A given device keeps the device string as its name and takes the
// selected port's number.
indFleetStation::Port PortOf(int number, const std::string& device) {
    indFleetStation::Port port;
    port.number = number != 0 ? number : CliSelectedPort();
    port.name = device.empty() ? cmcStr::Format("COM%d", port.number) : device;
    port.port = CliMakePort(device);
    return port;
}

// Each radio's clones go to the history under its port's name and adapter.
indFleetStation::Recorder HistoryRecorder(const std::vector<indFleetStation::Port>& ports) {
    // Maps each port's name to the adapter path recorded in the history.
    std::map<std::string, std::string> devices;
    for (const indFleetStation::Port& port : ports) {
        // Names starting with "COM" are numbered ports and resolve through the process port map:
        // "COM3" gives DevicePath(3). Device-named ports map to themselves.
        const bool numbered = port.name.rfind("COM", 0) == 0;
        devices[port.name] = numbered ? cmcPortMap::Process().DevicePath(port.number) : port.name;
    }
    // The map is captured by copy because the ports are later moved into the batch, while the
    // recorder outlives this vector.
    return [devices](const indFleetStation& station, const std::string& operation,
                     const std::string& verified, const cmcEeprom& image) {
        // A station whose name is not in the map is recorded with an empty adapter path.
        const auto device = devices.find(station.Name());
        const CliHistoryPlace place{station.Name(),
                                    device != devices.end() ? device->second : std::string()};
        // Model and revision come from the station's latest log entry, not from the image.
        const indFleetLog::Entry& seen = station.LastEntry();
        indHistoryEntry entry = CliHistoryEntry(operation, place, seen.model, seen.revision, image);
        entry.verified = verified;
        CliRecordHistory(entry, image);
    };
}

// The summary's skipped count is printed as "verified before".
void PrintSummary(const indFleetBatch::Summary& s) {
    std::printf("verified %d, verified before %d, failed %d, not done %d\n", s.verified, s.skipped,
                s.failed, s.notDone);
    // The unlogged count is printed only when it is above zero.
    if (s.unlogged > 0) {
        std::printf("%d radios finished without their log line\n", s.unlogged);
    }
}

}  // namespace

// Every input is checked before any port is made or radio touched: template image, radio list, log
// writability, then the log itself. Each rejection returns kFileRejected.
int CliBatch(const CliBatchArgs& args) {
    cmcEeprom image;
    if (CliOpenImage(args.templateFile, image) != FileErr::kNone) {
        return CliCloneExit::kFileRejected;
    }
    indFleetRadios radios;
    const std::string error = radios.Load(args.radios);
    if (!error.empty()) {
        CliNameProblem(args.radios, error);
        return CliCloneExit::kFileRejected;
    }
    // A log that cannot be written would stop the batch after its first
    // radio; say so before any radio is touched.
    if (!args.log.empty() && CliCheckWritable(args.log) != 0) {
        return CliCloneExit::kFileRejected;
    }
    indFleetLog log;
    if (!args.log.empty() && !log.Open(args.log)) {
        const std::string problem = cmcFileProblem::OfReading(args.log);
        // A log that fails to open while its file reads fine or does not exist is reported as not
        // a batch log; any other reading problem is reported as it stands.
        CliNameProblem(args.log, problem.empty() || problem == "does not exist"
                                     ? "is not a batch log"
                                     : problem);
        return CliCloneExit::kFileRejected;
    }
    // Must stay alive for the whole batch, since the codecs read labels from its choice lists.
    CliDocHost choices(image);  // the choice lists the codecs read labels from
    // The host and its scope come before the ports are made, because the ports pump their output
    // on this host.
    cmcPollTimerHost host;
    cmcTimerHost::Scope scope(host);
    CliFleetObserver observer;
    indFleetStation::Timing timing;
    // Seconds become milliseconds: --wait 30 gives 30000.
    timing.waitLimitMs = static_cast<uint32_t>(args.waitSeconds) * 1000u;
    indFleetBatch batch(CliTable(), observer, log, CliUtcNow, timing);
    std::vector<indFleetStation::Port> ports;
    // Numbered ports come first, then device paths. With neither, one port on the selected port is
    // used.
    for (int number : args.ports) {
        ports.push_back(PortOf(number, ""));
    }
    for (const std::string& device : args.devices) {
        ports.push_back(PortOf(0, device));
    }
    if (ports.empty()) {
        ports.push_back(PortOf(0, ""));
    }
    // The recorder is built from the ports before they are moved into the batch.
    batch.SetRecorder(HistoryRecorder(ports), args.backup);
    for (indFleetStation::Port& port : ports) {
        // A null port ends the command before Start. Ports already added never run.
        if (!port.port) {
            std::fprintf(stderr, "mxr77c-cli: this build has no serial port support\n");
            return CliCloneExit::kNoPort;
        }
        batch.AddPort(std::move(port));
    }
    // Ctrl+C: the radios being written are finished, no other is started.
    CliInterruption interruption;
    // Ensures the stopping message and Stop happen once, however many polls see the interruption.
    bool stopping = false;
    batch.Start(image, radios);
    // Polls until the batch reports done; after Stop, that is when the radios being written
    // finish.
    host.RunUntil([&] {
        if (interruption.Happened() && !stopping) {
            stopping = true;
            std::fprintf(stderr,
                         "mxr77c-cli: stopping: the radios being written are finished, no "
                         "other row is started\n");
            batch.Stop();
        }
        return batch.Done();
    });
    PrintSummary(batch.Result());
    // Exit 0 only when every radio verified; otherwise kNotAllVerified after the summary.
    return batch.AllVerified() ? 0 : CliCloneExit::kNotAllVerified;
}
