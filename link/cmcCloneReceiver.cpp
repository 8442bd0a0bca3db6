/*
 * Turns the port's bytes into the outcomes of the driver's steps. Bytes are pulled into m_input,
 * and the echo the cable hands back is checked off against m_echo, which is shared with the
 * sender. The remaining bytes then go one at a time through the framer. LastFrame serves the steps
 * that await a single answer. ReceiveData stores data frames in the record's image and received
 * map, and ends the read at the end frame with its text, count and coverage checks. Begin resets
 * the per-operation counters, and Clear drops buffered input and framer state.
 */
#include "link/cmcCloneReceiver.h"

#include <algorithm>
#include <utility>

#include "link/cmcCloneBlock.h"
#include "link/cmcCloneDrv.h"
#include "link/cmcCloneFrame.h"

namespace {

constexpr size_t kReadChunk = 256;

// True when both hex digits are decimal: 0x42 passes, 0x4A fails.
bool IsDecimalByte(uint8_t b) {
    return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}

}  // namespace

using cmcCloneFrame::IsFromRadio;

cmcCloneReceiver::cmcCloneReceiver(cmcSerialPort& port, const CloneOptions& options, cmcBuff& echo)
    : m_port(port), m_options(options), m_echo(echo) {}

void cmcCloneReceiver::Begin(std::optional<std::vector<AddrRange>> expected) {
    m_expected = std::move(expected);
    m_bytesReceived = 0;
    m_frames = 0;
    m_dataBytes = 0;
}

void cmcCloneReceiver::Clear() {
    m_input.Clear();
    m_framer.Reset();
}

// Empties the port without touching m_input, so nothing read here reaches the framer.
void cmcCloneReceiver::Discard() {
    uint8_t scratch[kReadChunk];
    while (m_port.Read(scratch, sizeof(scratch)) > 0) {
    }
}

bool cmcCloneReceiver::CheckOffEcho() {
    Pull();
    // Compares the fronts pairwise and stops when either side runs out, so leftover echo waits for
    // the next tick. A mismatch forgets all owed echo.
    while (!m_echo.Empty() && !m_input.Empty()) {
        if (m_input[0] != m_echo[0]) {
            m_echo.Clear();
            return false;
        }
        m_input.Drop(1);
        m_echo.Drop(1);
    }
    return true;
}

int cmcCloneReceiver::TakeByte() {
    Pull();
    return m_input.TakeFirst();
}

void cmcCloneReceiver::Pull() {
    uint8_t chunk[kReadChunk];
    const size_t n = m_port.Read(chunk, sizeof(chunk));
    m_input.Append(chunk, n);
}

// Consumes input only up to the first event, so bytes after a frame stay for the next call.
cmcFramer::Event cmcCloneReceiver::NextEvent() {
    while (!m_input.Empty()) {
        const cmcFramer::Event event = m_framer.Push(static_cast<uint8_t>(m_input.TakeFirst()));
        if (event != cmcFramer::Event::None) {
            return event;
        }
    }
    return cmcFramer::Event::None;
}

std::optional<cmcCloneReceiver::Frame> cmcCloneReceiver::LastFrame(bool& overflow) {
    Pull();
    std::optional<Frame> last;
    cmcFramer::Event event = NextEvent();
    // Several answers in one tick: the radio's last word counts.
    for (; event == cmcFramer::Event::Frame; event = NextEvent()) {
        last = m_framer.Frame();
    }
    // An overflow discards any frame found before it.
    overflow = event == cmcFramer::Event::Overflow;
    return overflow ? std::nullopt : last;
}

cmcCloneReceiver::ReadState cmcCloneReceiver::ReceiveData(CloneResult& record) {
    const size_t before = m_input.Length();
    Pull();
    // Counts only the bytes this call pulled, by measuring the buffer before and after.
    m_bytesReceived += static_cast<int32_t>(m_input.Length() - before);
    ReadState state;
    for (cmcFramer::Event event = NextEvent(); event != cmcFramer::Event::None;
         event = NextEvent()) {
        if (event == cmcFramer::Event::Overflow) {
            state.result = cmcCloneDrv::kBadFrame;
            return state;
        }
        // Stops at the first result; progress means at least one data frame was stored.
        state.result = TakeFrame(m_framer.Frame(), record);
        if (state.result) {
            return state;
        }
        state.progress = true;
    }
    return state;
}

// A data frame is kept, and the read goes on; any other frame ends it.
std::optional<int32_t> cmcCloneReceiver::TakeFrame(const Frame& frame, CloneResult& record) {
    if (IsFromRadio(frame, cmcCloneFrame::kData)) {
        const int32_t stored = StoreDataFrame(frame, record);
        return stored == cmcCloneDrv::kOk ? std::nullopt : std::optional<int32_t>(stored);
    }
    if (IsFromRadio(frame, cmcCloneFrame::kEnd)) {
        const int32_t end = CheckEndFrame(frame);
        // Even kOk is returned as a value, which ends the read. Without an expected list, a good
        // end frame succeeds without a coverage check.
        return end != cmcCloneDrv::kOk || !m_expected ? end : CoverageResult(record);
    }
    return cmcCloneDrv::kBadFrame;
}

int32_t cmcCloneReceiver::StoreDataFrame(const Frame& frame, CloneResult& record) {
    const auto block = cmcCloneBlock::Decode(frame.data() + 4, frame.size() - 4);
    if (!block) {
        return cmcCloneDrv::kBadFrame;
    }
    const int32_t count = static_cast<int32_t>(block->data.size());
    // With imageSize 0x100, a 16-byte block at 0xF8 ends at 0x108 and is refused.
    if (block->address + count > m_options.imageSize) {
        return cmcCloneDrv::kOverflow;
    }
    record.image.SetBlock(block->address, block->data.data(), count);
    cmcBuff& map = record.receivedMap;
    // One bit per address: address 10 sets bit 2 of map byte 1. The map grows as needed.
    for (int32_t a = block->address; a < block->address + count; ++a) {
        if (map.Length() <= static_cast<size_t>(a / 8)) {
            map.SetLength(static_cast<size_t>(a / 8) + 1);
        }
        map[static_cast<size_t>(a / 8)] |= static_cast<uint8_t>(1u << (a % 8));
    }
    ++m_frames;
    m_dataBytes += count;
    return cmcCloneDrv::kOk;
}

int32_t cmcCloneReceiver::CheckEndFrame(const Frame& frame) const {
    using cmcCloneFrame::kEndText;
    using cmcCloneFrame::kEndTextLength;
    // After the four kept bytes, the frame must hold exactly the text, plus two hex characters
    // when the count option is on.
    const size_t want = kEndTextLength + (m_options.countOption ? 2 : 0);
    if (frame.size() - 4 != want ||
        !std::equal(kEndText, kEndText + kEndTextLength, frame.begin() + 4)) {
        return cmcCloneDrv::kBadFrame;
    }
    if (m_options.countOption) {
        Frame count;
        cmcCloneBlock::AppendHexByte(count, static_cast<uint8_t>(m_frames));
        if (!std::equal(count.begin(), count.end(), frame.end() - 2)) {
            return cmcCloneDrv::kCountMismatch;
        }
    }
    return cmcCloneDrv::kOk;
}

int32_t cmcCloneReceiver::CoverageResult(const CloneResult& record) const {
    cmcBuff expected;
    for (const AddrRange& r : *m_expected) {
        expected.SetLength(std::max(expected.Length(), static_cast<size_t>(r.last / 8) + 1));
        for (int32_t a = r.first; a <= r.last; ++a) {
            expected[static_cast<size_t>(a / 8)] |= static_cast<uint8_t>(1u << (a % 8));
        }
    }
    const cmcBuff& got = record.receivedMap;
    const size_t n = std::max(expected.Length(), got.Length());
    bool missing = false;
    // Any bit received outside the expected ranges gives kOverflow, even after a gap. Otherwise a
    // missing expected bit gives kMissingData. For example, expected 0–15 with only 0–7 received
    // leaves byte 1 missing.
    for (size_t i = 0; i < n; ++i) {
        const uint8_t e = i < expected.Length() ? expected[i] : 0;
        const uint8_t g = i < got.Length() ? got[i] : 0;
        if (g & ~e) {
            return cmcCloneDrv::kOverflow;
        }
        missing = missing || (e & ~g) != 0;
    }
    return missing ? cmcCloneDrv::kMissingData : cmcCloneDrv::kOk;
}

int32_t cmcCloneReceiver::ReadIdentity(const Frame& f, CloneResult& record) {
    if (!IsFromRadio(f, cmcCloneFrame::kIdentity) || f.size() < 8 ||
        !std::all_of(f.begin() + 4, f.begin() + 8, IsDecimalByte)) {
        return cmcCloneDrv::kBadFrame;
    }
    // Two bytes per code, high first: 0x12 0x34 gives 4660. Bytes after the eighth become the
    // information.
    record.modelCode = f[4] * 256 + f[5];
    record.extraCode = f[6] * 256 + f[7];
    record.information.Clear();
    record.information.Append(f.data() + 8, f.size() - 8);
    return cmcCloneDrv::kOk;
}

int32_t cmcCloneReceiver::Acceptance(const Frame& frame) {
    // Accepted only when the frame is the command followed by exactly one 0x00.
    const bool accepted =
        IsFromRadio(frame, cmcCloneFrame::kAccepted) && frame.size() == 5 && frame[4] == 0x00;
    return accepted ? cmcCloneDrv::kOk : cmcCloneDrv::kNotAccepted;
}
