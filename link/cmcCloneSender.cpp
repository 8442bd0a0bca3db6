/*
 * Sends everything the clone driver says to the radio, and appends each byte sent to the shared
 * echo buffer so the receiver can check it off as the cable returns it. For a write, Begin takes
 * the spans, BuildNextFrame cuts them into data frames that never cross a blockSize boundary and
 * collects them in m_built, and SendBuilt hands that batch to the port only while its pending
 * output is at most four times the batch. BytesOverRoom says how much must drain before that
 * happens. SendEnd carries the count of data frames built since Begin.
 */
#include "link/cmcCloneSender.h"

#include <algorithm>
#include <utility>

#include "link/cmcCloneFrame.h"

namespace {

// How far the output may lag behind, in frames, before the next goes.
constexpr size_t kPendingFactor = 4;

}  // namespace

cmcCloneSender::cmcCloneSender(cmcSerialPort& port, const CloneOptions& options, cmcBuff& echo)
    : m_port(port), m_options(options), m_echo(echo) {}

void cmcCloneSender::Begin(std::vector<AddrRange> ranges) {
    m_ranges = std::move(ranges);
    m_rangeIndex = 0;
    // With no spans AllBuilt is true at once and BuildNextFrame never builds.
    m_nextAddress = m_ranges.empty() ? 0 : m_ranges.front().first;
    m_frames = 0;
    m_dataBytes = 0;
}

void cmcCloneSender::Clear() {
    m_built.Clear();
}

void cmcCloneSender::SendRequest(uint8_t command) {
    Send(cmcCloneFrame::Request(command, m_options.codeA, m_options.codeB));
}

void cmcCloneSender::SendSpeed(uint16_t mode) {
    Send(cmcCloneFrame::Speed(m_options.codeA, m_options.codeB, mode));
}

void cmcCloneSender::SendEnd() {
    Send(cmcCloneFrame::End(m_options.countOption, m_frames));
}

bool cmcCloneSender::BuildNextFrame(const cmcEeprom& image) {
    if (AllBuilt()) {
        return false;
    }
    const AddrRange& range = m_ranges[m_rangeIndex];
    // A finished span only moves on to the next one and returns false, so false does not mean the
    // write is done; AllBuilt tells that.
    if (m_nextAddress > range.last) {
        ++m_rangeIndex;
        if (m_rangeIndex < m_ranges.size()) {
            m_nextAddress = m_ranges[m_rangeIndex].first;
        }
        return false;
    }
    const int32_t block = m_options.blockSize;
    // Stops at the next block boundary or the span's end; with blockSize 64, m_nextAddress 100 and
    // range.last 300: min(64 - 36, 201) = 28, so the next frame starts aligned at 128.
    const int32_t n = std::min(block - m_nextAddress % block, range.last - m_nextAddress + 1);
    const std::vector<uint8_t> frame =
        cmcCloneFrame::Data(m_nextAddress, image.Data() + m_nextAddress, static_cast<size_t>(n));
    m_built.Append(frame.data(), frame.size());
    ++m_frames;
    m_nextAddress += n;
    m_dataBytes += n;
    return true;
}

bool cmcCloneSender::SendBuilt() {
    // With 40 bytes built the batch waits while more than 160 bytes are still pending.
    if (m_built.Empty() || m_port.OutputPending() > kPendingFactor * m_built.Length()) {
        return false;
    }
    Send(m_built.Data(), m_built.Length());
    m_built.Clear();
    return true;
}

bool cmcCloneSender::Drained() {
    return m_built.Empty() && m_port.OutputPending() == 0;
}

size_t cmcCloneSender::BytesOverRoom() {
    if (m_built.Empty() && !AllBuilt()) {
        return 0;  // the next frame is built at once
    }
    // Once all is built and nothing waits, allowed is 0, so every pending byte counts, as in
    // Drained.
    const size_t allowed = m_built.Empty() ? 0 : kPendingFactor * m_built.Length();
    const size_t pending = m_port.OutputPending();
    return pending > allowed ? pending - allowed : 0;
}

void cmcCloneSender::Send(const uint8_t* bytes, size_t length) {
    m_echo.Append(bytes, length);
    m_port.Write(bytes, length);
}
