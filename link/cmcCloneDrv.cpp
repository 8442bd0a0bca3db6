#include "link/cmcCloneDrv.h"

#include <algorithm>
#include <iterator>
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
    // A pulled cable ends the operation at once, as the silent radio it now
    // is, rather than after the step's time-out.
    if (m_port->IsOpen() && m_port->HasHungUp()) {
        m_record->result = kTimeout;
        Complete();
        return;
    }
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
        m_timeout.Start(Row(m_step).timeoutMs);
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

// The step machine: every step in the order an operation meets them, with
// what runs it, what it waits on between ticks and how long it may go
// without progress.
const cmcCloneDrv::StepRow& cmcCloneDrv::Row(Step step) {
    using S = cmcCloneDrv;
    static constexpr StepRow kTable[] = {
        {Step::Idle, &S::StepIdle, Wake::Now, kStepTimeoutMs},
        {Step::Begin, &S::StepBegin, Wake::Now, kStepTimeoutMs},
        {Step::Open, &S::StepOpen, Wake::Now, kStepTimeoutMs},
        {Step::Settle, &S::StepSettle, Wake::Settled, kStepTimeoutMs},
        {Step::SpeedUp, &S::StepSpeedUp, Wake::Now, kStepTimeoutMs},
        {Step::Reopen, &S::StepOpen, Wake::Now, kStepTimeoutMs},
        {Step::SendIdentify, &S::StepSendIdentify, Wake::Now, kStepTimeoutMs},
        {Step::AwaitIdentity, &S::StepAwaitIdentity, Wake::Data, kStepTimeoutMs},
        {Step::SendRead, &S::StepSendRead, Wake::Now, kStepTimeoutMs},
        {Step::ReceiveData, &S::StepReceiveData, Wake::Data, kStepTimeoutMs},
        {Step::SendWrite, &S::StepSendWrite, Wake::Now, kStepTimeoutMs},
        {Step::AwaitReady, &S::StepAwaitGoOn, Wake::Data, kStepTimeoutMs},
        {Step::SendData, &S::StepSendData, Wake::Room, kStepTimeoutMs},
        {Step::AwaitAck, &S::StepAwaitGoOn, Wake::Data, kStepTimeoutMs},
        {Step::SendEnd, &S::StepSendEnd, Wake::Now, kStepTimeoutMs},
        {Step::AwaitAccepted, &S::StepAwaitAccepted, Wake::Data, kAcceptTimeoutMs},
        {Step::Finish, &S::StepFinish, Wake::Drained, kStepTimeoutMs},
        {Step::Done, &S::StepDone, Wake::Now, kStepTimeoutMs},
    };
    static_assert(
        [] {
            for (size_t i = 0; i < std::size(kTable); ++i) {
                if (kTable[i].step != static_cast<Step>(i)) {
                    return false;
                }
            }
            return std::size(kTable) == static_cast<size_t>(Step::Done) + 1;
        }(),
        "one row per step, in the order of the steps");
    return kTable[static_cast<size_t>(step)];
}

bool cmcCloneDrv::RunStep() {
    return (this->*Row(m_step).run)();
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
    return Row(m_step).wake == Wake::Data;
}

uint32_t cmcCloneDrv::NextStepMs() {
    const std::string& line = m_options.portSettings;
    switch (Row(m_step).wake) {
        case Wake::Settled:
            return m_settle.Remaining();
        case Wake::Room:
            return cmcCloneWaiter::DrainMs(m_sender.BytesOverRoom(), line);
        case Wake::Drained:
            return cmcCloneWaiter::DrainMs(m_port->OutputPending(), line);
        default:
            return 0;
    }
}
