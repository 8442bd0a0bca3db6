#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "link/CloneOptions.h"
#include "link/CloneResult.h"
#include "link/cmcFramer.h"
#include "link/cmcSerialPort.h"
#include "model/AddrRange.h"
#include "util/cmcBuff.h"

// What the port hands the clone driver: first the echo of what was sent,
// checked off, then the radio's frames. It judges those frames and keeps a
// read's data in the operation's record.
class cmcCloneReceiver {
public:
    using Frame = std::vector<uint8_t>;
    // Where a read stands after the bytes at hand: over once result is set.
    struct ReadState {
        bool progress = false;
        std::optional<int32_t> result;
    };

    // echo: the bytes sent that the cable still owes back.
    cmcCloneReceiver(cmcSerialPort& port, const CloneOptions& options, cmcBuff& echo);

    // A new operation. expected: the spans a read must cover exactly; none
    // when whatever the radio sends is taken.
    void Begin(std::optional<std::vector<AddrRange>> expected);
    // Forgets the bytes and the frame begun so far.
    void Clear();
    // Reads and drops whatever the port holds.
    void Discard();
    // Checks off the echo as far as it has come back. False on a byte that
    // differs; the echo is then forgotten.
    bool CheckOffEcho();
    // The next byte from the port, or -1 when none came.
    int TakeByte();

    // The radio's last word of this tick: none yet, or none after an
    // overflow (overflow is then set).
    std::optional<Frame> LastFrame(bool& overflow);
    ReadState ReceiveData(CloneResult& record);
    // The radio's identity into the record; kBadFrame, with the record
    // untouched, when the frame is not one.
    static int32_t ReadIdentity(const Frame& frame, CloneResult& record);
    static int32_t Acceptance(const Frame& frame);

    int32_t BytesReceived() const { return m_bytesReceived; }
    int32_t DataBytes() const { return m_dataBytes; }

private:
    void Pull();
    // Feeds the framer until it completes a frame or overflows; None once the
    // bytes at hand run out.
    cmcFramer::Event NextEvent();
    std::optional<int32_t> TakeFrame(const Frame& frame, CloneResult& record);
    int32_t StoreDataFrame(const Frame& frame, CloneResult& record);
    int32_t CheckEndFrame(const Frame& frame) const;
    int32_t CoverageResult(const CloneResult& record) const;

    cmcSerialPort& m_port;
    const CloneOptions& m_options;
    cmcBuff& m_echo;
    cmcBuff m_input;
    cmcFramer m_framer;
    std::optional<std::vector<AddrRange>> m_expected;
    int32_t m_bytesReceived = 0;
    int32_t m_frames = 0;
    int32_t m_dataBytes = 0;
};
