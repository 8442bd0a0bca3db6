#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/CloneOptions.h"
#include "link/CloneResult.h"
#include "link/cmcCloneReceiver.h"
#include "link/cmcCloneSender.h"
#include "link/cmcCloneWaiter.h"
#include "link/cmcSerialPort.h"
#include "model/AddrRange.h"
#include "runtime/cmcTick.h"
#include "util/cmcBuff.h"
#include "util/cmcMethod.h"

// Speaks the radio's cloning protocol over one port, one operation at a time,
// as a step machine run by the timer host. Between steps it sleeps until the
// step can go on (bytes arrived, output drained, a delay over) or its
// time-out falls due; on a port or host that cannot say when bytes arrive it
// polls every 10 ms instead. It shows nothing: every outcome is a result
// code in the record handed to the callback.
class cmcCloneDrv {
public:
    enum Operation { kProbe = 1, kIdentify = 2, kRead = 3, kWrite = 4 };
    enum Result {
        kOk = 0,
        kOpenFailed = 2,
        kEchoError = 3,
        kTimeout = 4,
        kBadFrame = 5,
        kCountMismatch = 6,
        kMissingData = 7,
        kOverflow = 8,
        kNotAccepted = 10,
        kShortWrite = 11,
    };
    // The record may be changed by the callee (acceptance checks do).
    using Callback = cmcMethod<CloneResult&>;

    explicit cmcCloneDrv(std::unique_ptr<cmcSerialPort> port);
    ~cmcCloneDrv();
    cmcCloneDrv(const cmcCloneDrv&) = delete;
    cmcCloneDrv& operator=(const cmcCloneDrv&) = delete;

    void SetRequestCodes(int32_t codeA, int32_t codeB);
    void SetPort(int32_t portNumber, const std::string& settings);
    void SetImageSize(int32_t bytes) { m_options.imageSize = bytes; }
    void SetBlockSize(int32_t bytes);
    void SetEchoCheck(bool on) { m_options.echoCheck = on; }
    void SetCountOption(bool on) { m_options.countOption = on; }
    void SetWaitReady(bool on) { m_options.waitReady = on; }
    void SetWaitAck(bool on) { m_options.waitAck = on; }
    void SetFixedSpeed(bool on) { m_options.fixedSpeed = on; }
    // The application-wide values a speed change reads.
    void SetHighSpeed(bool on) { m_options.highSpeed = on; }
    void SetSelectedPort(int32_t portNumber) { m_options.selectedPort = portNumber; }

    bool StartProbe(Callback done);
    bool StartIdentify(Callback done);
    // An empty list reads whatever the radio sends, without a coverage check.
    bool StartRead(const AddrRangeList& ranges, Callback done);
    bool StartWrite(const cmcEeprom& image, const AddrRangeList& ranges, Callback done);

    bool IsBusy() const { return m_step != Step::Idle; }
    // A read counts the bytes that arrived, a write those it sent.
    int32_t DataBytes() const { return m_receiver.DataBytes() + m_sender.DataBytes(); }
    int32_t BytesReceived() const { return m_receiver.BytesReceived(); }
    int32_t PortNumber() const { return m_options.portNumber; }
    // Why the port of the last operation failed, if it did.
    cmcPortFault PortFault() const { return m_port->Fault(); }
    // Runs one step; the step timer calls it.
    void Tick();

private:
    enum class Step {
        Idle, Begin, Open, Settle, SpeedUp, Reopen, SendIdentify, AwaitIdentity, SendRead,
        ReceiveData, SendWrite, AwaitReady, SendData, AwaitAck, SendEnd, AwaitAccepted,
        Finish, Done,
    };
    // What a step waits on between ticks: bytes from the port, or a moment
    // (at once, the end of the settling, room in the output, a drained output).
    enum class Wake { Now, Data, Settled, Room, Drained };
    // A step's row in the table.
    struct StepRow {
        Step step;
        bool (cmcCloneDrv::*run)();  // true when the step made progress
        Wake wake;
        uint32_t timeoutMs;  // for the step's silence, counted from the last progress
    };
    static const StepRow& Row(Step step);

    bool Start(Operation operation, const AddrRangeList& ranges, Callback done);
    void RunTick();
    bool EchoOwedTooMuch();
    bool EchoCounts() const;
    // The echo a step may leave owed and still go on.
    size_t EchoSlack() const;
    bool RunStep();

    bool StepIdle();
    bool StepBegin();
    bool StepOpen();
    bool StepSettle();
    bool StepSpeedUp();
    bool StepSendIdentify();
    bool StepAwaitIdentity();
    bool StepSendRead();
    bool StepReceiveData();
    bool StepSendWrite();
    bool StepAwaitGoOn();
    bool StepSendData();
    bool StepSendEnd();
    bool StepAwaitAccepted();
    bool StepFinish();
    bool StepDone();

    // Sends a request and goes on to the step that awaits its answer.
    bool Request(uint8_t command, Step next);
    Step AfterOpen() const;
    Step FirstRequest() const;
    bool UsesSpeedFrames() const;
    void Complete();
    bool GoTo(Step next);
    bool Fail(int32_t result);
    void ClearBuffers();

    // Arms what wakes the machine for its next step.
    void Schedule();
    bool WaitsForData() const;
    // Milliseconds until the step that does not wait for data can go on.
    uint32_t NextStepMs();

    std::unique_ptr<cmcSerialPort> m_port;
    CloneOptions m_options;
    cmcBuff m_echo;  // sent, and not yet handed back by the cable
    cmcCloneReceiver m_receiver;
    cmcCloneSender m_sender;

    Step m_step = Step::Idle;
    Operation m_operation = kProbe;
    Callback m_done;
    std::unique_ptr<CloneResult> m_record;
    bool m_speedBackSent = false;
    bool m_speedRaised = false;
    cmcTick m_timeout;
    cmcTick m_settle;
    cmcCloneWaiter m_waiter;
    bool m_ticking = false;
};
