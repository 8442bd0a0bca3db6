#include "link/cmcCloneDrv.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "link/cmcCloneFrame.h"

namespace {

constexpr uint32_t kStepTimeoutMs = 1000;
constexpr uint32_t kAcceptTimeoutMs = 2000;
constexpr uint32_t kSettleMs = 100;
constexpr size_t kEchoSlackWhileSending = 128;
constexpr uint16_t kSpeedUp = 0x3031;
constexpr uint16_t kSpeedBack = 0x3030;
const char kHighSpeedSettings[] = "38400,N,8,1";

bool IsGoOn(int b) { return (b >= 0xF0 && b <= 0xF9) || b == 0xFB; }

}  // namespace

cmcCloneDrv::cmcCloneDrv(std::unique_ptr<cmcSerialPort> port)
    : m_port(std::move(port)),
      m_receiver(*m_port, m_options, m_echo),
      m_sender(*m_port, m_options, m_echo),
      m_waiter(*m_port, cmcMethod<>(this, &cmcCloneDrv::Tick)) {}

cmcCloneDrv::~cmcCloneDrv() {
    m_waiter.Stop();
    m_waiter.Detach();
    m_port->Close();
}

void cmcCloneDrv::SetRequestCodes(int32_t codeA, int32_t codeB) {
    m_options.codeA = codeA;
    m_options.codeB = codeB;
}

void cmcCloneDrv::SetPort(int32_t portNumber, const std::string& settings) {
    m_options.portNumber = portNumber;
    m_options.portSettings = settings;
}

void cmcCloneDrv::SetBlockSize(int32_t bytes) {
    if (bytes >= 1) {
        // A frame's count is one byte.
        m_options.blockSize = std::min(bytes, 255);
    }
}

bool cmcCloneDrv::StartProbe(Callback done) { return Start(kProbe, {}, std::move(done)); }

bool cmcCloneDrv::StartIdentify(Callback done) { return Start(kIdentify, {}, std::move(done)); }

bool cmcCloneDrv::StartRead(const AddrRangeList& ranges, Callback done) {
    return Start(kRead, ranges, std::move(done));
}

bool cmcCloneDrv::StartWrite(const cmcEeprom& image, const AddrRangeList& ranges, Callback done) {
    if (!Start(kWrite, ranges, std::move(done))) {
        return false;
    }
    // Later edits of the caller's image must not reach the radio.
    const int32_t n = std::min(image.GetSize(), m_record->image.GetSize());
    m_record->image.SetBlock(0, image.Data(), n);
    return true;
}

bool cmcCloneDrv::Start(Operation operation, const AddrRangeList& ranges, Callback done) {
    if (IsBusy()) {
        return false;
    }
    m_operation = operation;
    m_done = std::move(done);
    m_record = std::make_unique<CloneResult>();
    m_record->operation = operation;
    m_record->modelCode = m_options.codeA;
    m_record->extraCode = m_options.codeB;
    m_record->image.SetSize(m_options.imageSize);
    // Spans reaching outside the image end the list, so a write never reads
    // past the image and a read never expects what cannot arrive.
    std::vector<AddrRange> valid;
    ForEachValidRange(ranges, m_options.imageSize,
                      [&valid](const AddrRange& r) { valid.push_back(r); });
    m_receiver.Begin(ranges.empty() ? std::nullopt : std::make_optional(valid));
    m_sender.Begin(std::move(valid));
    ClearBuffers();
    m_speedBackSent = false;
    m_speedRaised = false;
    m_timeout = cmcTick();
    m_step = Step::Begin;
    m_waiter.Begin();
    Schedule();
    return true;
}

void cmcCloneDrv::Tick() {
    // A step never runs inside another, whatever woke it.
    if (m_ticking || !IsBusy()) {
        return;
    }
    m_ticking = true;
    const CloneResult* running = m_record.get();
    RunTick();
    m_ticking = false;
    if (IsBusy() && m_record.get() == running) {
        Schedule();
    }
}

void cmcCloneDrv::RunTick() {
    const bool expired = m_timeout.Remaining() == 0;
    const CloneResult* running = m_record.get();
    bool progress = false;
    if (!EchoOwedTooMuch()) {
        progress = RunStep();
    }
    if (m_record.get() != running) {
        return;  // completed inside the step, and perhaps a new one started
    }
    if (progress) {
        m_timeout.Start(m_step == Step::AwaitAccepted ? kAcceptTimeoutMs : kStepTimeoutMs);
    } else if (expired) {
        if (m_step == Step::Finish) {
            // The result is already set; a port that never drains must not hold
            // the operation forever.
            Complete();
            return;
        }
        Fail(m_options.echoCheck && !m_echo.Empty() ? kEchoError : kTimeout);
    }
    if (m_port->HasWriteError()) {
        m_record->result = kShortWrite;
        Complete();
    }
}

// Compares what came back with what was sent. True when the step must wait.
bool cmcCloneDrv::EchoOwedTooMuch() {
    if (!m_options.echoCheck) {
        m_echo.Clear();
        return false;
    }
    if (!EchoCounts() || m_echo.Empty()) {
        return false;
    }
    if (!m_receiver.CheckOffEcho()) {
        Fail(kEchoError);
        return true;
    }
    return m_echo.Length() > EchoSlack();
}

// Once the result is set, whatever comes back no longer matters.
bool cmcCloneDrv::EchoCounts() const {
    return m_step != Step::Finish && m_step != Step::Done;
}

size_t cmcCloneDrv::EchoSlack() const {
    return m_step == Step::SendData ? kEchoSlackWhileSending : 0;
}

bool cmcCloneDrv::RunStep() {
    switch (m_step) {
        case Step::Idle:
            return StepIdle();
        case Step::Begin:
            return StepBegin();
        case Step::Open:
        case Step::Reopen:
            return StepOpen();
        case Step::Settle:
            return StepSettle();
        case Step::SpeedUp:
            return StepSpeedUp();
        case Step::SendIdentify:
            return StepSendIdentify();
        case Step::AwaitIdentity:
            return StepAwaitIdentity();
        case Step::SendRead:
            return StepSendRead();
        case Step::ReceiveData:
            return StepReceiveData();
        case Step::SendWrite:
            return StepSendWrite();
        case Step::AwaitReady:
        case Step::AwaitAck:
            return StepAwaitGoOn();
        case Step::SendData:
            return StepSendData();
        case Step::SendEnd:
            return StepSendEnd();
        case Step::AwaitAccepted:
            return StepAwaitAccepted();
        case Step::Finish:
            return StepFinish();
        case Step::Done:
            return StepDone();
    }
    return false;
}

bool cmcCloneDrv::StepIdle() {
    return false;
}

bool cmcCloneDrv::StepBegin() {
    return GoTo(Step::Open);
}

bool cmcCloneDrv::StepOpen() {
    m_port->Close();
    if (!m_port->Open(m_options.portNumber, m_options.portSettings)) {
        return Fail(kOpenFailed);
    }
    // The cable may emit noise while the lines settle; let it pass first.
    m_settle.Start(kSettleMs);
    return GoTo(Step::Settle);
}

bool cmcCloneDrv::StepSettle() {
    if (m_settle.Remaining() > 0) {
        return true;  // waiting on purpose, not silence
    }
    m_receiver.Discard();
    ClearBuffers();
    return GoTo(AfterOpen());
}

bool cmcCloneDrv::StepSpeedUp() {
    m_sender.SendSpeed(kSpeedUp);
    m_options.portNumber = m_options.selectedPort;
    m_options.portSettings = kHighSpeedSettings;
    m_speedRaised = true;
    return GoTo(Step::Reopen);
}

bool cmcCloneDrv::StepSendIdentify() {
    return Request(cmcCloneFrame::kIdentify, Step::AwaitIdentity);
}

bool cmcCloneDrv::StepAwaitIdentity() {
    bool overflow = false;
    const std::optional<cmcCloneReceiver::Frame> last = m_receiver.LastFrame(overflow);
    if (overflow) {
        return Fail(kBadFrame);
    }
    if (!last) {
        return false;
    }
    return Fail(cmcCloneReceiver::ReadIdentity(*last, *m_record));
}

bool cmcCloneDrv::StepSendRead() {
    return Request(cmcCloneFrame::kRead, Step::ReceiveData);
}

bool cmcCloneDrv::StepReceiveData() {
    const cmcCloneReceiver::ReadState state = m_receiver.ReceiveData(*m_record);
    return state.result ? Fail(*state.result) : state.progress;
}

bool cmcCloneDrv::StepSendWrite() {
    return Request(cmcCloneFrame::kWrite, m_options.waitReady ? Step::AwaitReady : Step::SendData);
}

bool cmcCloneDrv::StepAwaitGoOn() {
    const int byte = m_receiver.TakeByte();
    if (IsGoOn(byte)) {
        GoTo(Step::SendData);
        // Build the next frame now: one tick per frame is all the radio waits.
        StepSendData();
        return true;
    }
    if (byte == 0xFA) {
        return Fail(kBadFrame);
    }
    return false;
}

bool cmcCloneDrv::StepSendData() {
    const bool built = m_sender.BuildNextFrame(m_record->image);
    const bool allBuilt = m_sender.AllBuilt();
    if (m_sender.SendBuilt()) {
        if (m_options.waitAck) {
            return GoTo(Step::AwaitAck);
        }
        return true;
    }
    if (allBuilt && m_sender.Drained()) {
        return GoTo(Step::SendEnd);
    }
    return built;
}

bool cmcCloneDrv::StepSendEnd() {
    m_sender.SendEnd();
    return GoTo(Step::AwaitAccepted);
}

bool cmcCloneDrv::StepAwaitAccepted() {
    bool overflow = false;
    const std::optional<cmcCloneReceiver::Frame> last = m_receiver.LastFrame(overflow);
    if (overflow) {
        return Fail(kBadFrame);
    }
    if (!last) {
        return false;
    }
    return Fail(cmcCloneReceiver::Acceptance(*last));
}

bool cmcCloneDrv::StepFinish() {
    if (UsesSpeedFrames() && !m_speedBackSent) {
        // Once: repeating it each tick would keep the output from draining.
        m_sender.SendSpeed(kSpeedBack);
        m_speedBackSent = true;
    }
    if (m_port->OutputPending() == 0) {
        return GoTo(Step::Done);
    }
    return false;
}

bool cmcCloneDrv::StepDone() {
    Complete();
    return true;
}

// Whatever came before a request is not its answer.
bool cmcCloneDrv::Request(uint8_t command, Step next) {
    m_sender.SendRequest(command);
    m_receiver.Clear();
    return GoTo(next);
}

bool cmcCloneDrv::UsesSpeedFrames() const {
    return !m_options.fixedSpeed && m_options.highSpeed;
}

cmcCloneDrv::Step cmcCloneDrv::AfterOpen() const {
    if (m_operation == kProbe || !UsesSpeedFrames() || m_speedRaised) {
        return FirstRequest();
    }
    return Step::SpeedUp;
}

cmcCloneDrv::Step cmcCloneDrv::FirstRequest() const {
    switch (m_operation) {
        case kRead:
            return Step::SendRead;
        case kWrite:
            return Step::SendWrite;
        default:
            return Step::SendIdentify;
    }
}

void cmcCloneDrv::Complete() {
    m_waiter.Stop();
    m_port->Close();
    m_step = Step::Idle;
    m_waiter.StopPolling();
    // The callback may start the next operation, which schedules itself.
    m_ticking = false;
    ClearBuffers();
    // Tidy up before the call, which may start the next operation at once.
    std::unique_ptr<CloneResult> record = std::move(m_record);
    Callback done = std::move(m_done);
    m_done = Callback();
    if (done) {
        done(*record);
    }
}

bool cmcCloneDrv::GoTo(Step next) {
    m_step = next;
    return true;
}

bool cmcCloneDrv::Fail(int32_t result) {
    m_record->result = result;
    return GoTo(Step::Finish);
}

void cmcCloneDrv::ClearBuffers() {
    m_receiver.Clear();
    m_echo.Clear();
    m_sender.Clear();
}

// Waiting.

void cmcCloneDrv::Schedule() {
    const auto nextMs = [this] { return NextStepMs(); };
    m_waiter.Arm(WaitsForData(), nextMs, m_timeout);
}

bool cmcCloneDrv::WaitsForData() const {
    if (!EchoCounts()) {
        return false;
    }
    if (m_options.echoCheck && m_echo.Length() > EchoSlack()) {
        return true;
    }
    switch (m_step) {
        case Step::AwaitIdentity:
        case Step::ReceiveData:
        case Step::AwaitReady:
        case Step::AwaitAck:
        case Step::AwaitAccepted:
            return true;
        default:
            return false;
    }
}

uint32_t cmcCloneDrv::NextStepMs() {
    const std::string& line = m_options.portSettings;
    switch (m_step) {
        case Step::Settle:
            return m_settle.Remaining();
        case Step::SendData:
            return cmcCloneWaiter::DrainMs(m_sender.BytesOverRoom(), line);
        case Step::Finish:
            return cmcCloneWaiter::DrainMs(m_port->OutputPending(), line);
        default:
            return 0;
    }
}
