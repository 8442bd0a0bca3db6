#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/CloneOptions.h"
#include "link/cmcSerialPort.h"
#include "model/AddrRange.h"
#include "model/cmcEeprom.h"
#include "util/cmcBuff.h"

// Everything the clone driver says to the radio goes out here, noting the
// echo the cable owes back. For a write it cuts the image's spans into data
// frames and hands them to the port while the port's output has room.
class cmcCloneSender {
public:
    // echo: the bytes sent that the cable still owes back.
    cmcCloneSender(cmcSerialPort& port, const CloneOptions& options, cmcBuff& echo);

    // A new operation; a write sends these spans of its image.
    void Begin(std::vector<AddrRange> ranges);
    // Forgets the data frames built but not sent.
    void Clear();

    void SendRequest(uint8_t command);
    void SendSpeed(uint16_t mode);
    void SendEnd();

    // Builds the next data frame. False when none was: a span just ended, or
    // all had.
    bool BuildNextFrame(const cmcEeprom& image);
    bool AllBuilt() const { return m_rangeIndex >= m_ranges.size(); }
    // Hands the frames built to the port when its output has room for them;
    // true when it did.
    bool SendBuilt();
    // Nothing waits to be sent and the output has drained.
    bool Drained();
    // The output bytes to drain before the next frame can go; 0 when it can
    // go at once.
    size_t BytesOverRoom();

    int32_t DataBytes() const { return m_dataBytes; }

private:
    void Send(const uint8_t* bytes, size_t length);
    void Send(const std::vector<uint8_t>& frame) { Send(frame.data(), frame.size()); }

    cmcSerialPort& m_port;
    const CloneOptions& m_options;
    cmcBuff& m_echo;
    cmcBuff m_built;  // data frames not yet handed to the port
    std::vector<AddrRange> m_ranges;
    size_t m_rangeIndex = 0;
    int32_t m_nextAddress = 0;
    int32_t m_frames = 0;
    int32_t m_dataBytes = 0;
};
