/*
 * Builds the PC's frames whole and recognises the radio's. Each PC frame is the header FE FE EE EF
 * and a command, then its payload, then FD. Request carries the two codes, Speed adds AA 81 and a
 * mode word, Data wraps the block encoding, and End carries the closing text with an optional
 * frame count. IsFromRadio matches received frames, whose address pair is the reverse of the PC's.
 */
#include "link/cmcCloneFrame.h"

#include "link/cmcCloneBlock.h"

namespace cmcCloneFrame {

namespace {

Frame Header(uint8_t command) {
    return {0xFE, 0xFE, 0xEE, 0xEF, command};
}

// Only the low 16 bits are sent, high byte first: 0x1234 gives 12 34, and anything above 0xFFFF
// loses its upper bits.
void AppendWord(Frame& frame, int32_t value) {
    frame.push_back(static_cast<uint8_t>(value >> 8));
    frame.push_back(static_cast<uint8_t>(value));
}

}  // namespace

Frame Request(uint8_t command, int32_t codeA, int32_t codeB) {
    Frame frame = Header(command);
    AppendWord(frame, codeA);
    AppendWord(frame, codeB);
    frame.push_back(0xFD);
    return frame;
}

Frame Speed(int32_t codeA, int32_t codeB, uint16_t mode) {
    Frame frame = Header(kSpeed);
    AppendWord(frame, codeA);
    AppendWord(frame, codeB);
    frame.push_back(0xAA);
    frame.push_back(0x81);
    AppendWord(frame, mode);
    frame.push_back(0xFD);
    return frame;
}

Frame Data(int32_t address, const uint8_t* bytes, size_t count) {
    Frame frame = Header(kData);
    const Frame text = cmcCloneBlock::Encode(address, bytes, count);
    frame.insert(frame.end(), text.begin(), text.end());
    frame.push_back(0xFD);
    return frame;
}

Frame End(bool withCount, int32_t frames) {
    Frame frame = Header(kEnd);
    frame.insert(frame.end(), kEndText, kEndText + kEndTextLength);
    if (withCount) {
        // The count wraps at 256: 300 frames send 0x2C. The receiver casts its own count the same
        // way.
        cmcCloneBlock::AppendHexByte(frame, static_cast<uint8_t>(frames));
    }
    frame.push_back(0xFD);
    return frame;
}

// A received frame as the framer keeps it: FE, then the radio's address pair.
bool IsFromRadio(const Frame& frame, uint8_t command) {
    return frame.size() >= 4 && frame[0] == 0xFE && frame[1] == 0xEF && frame[2] == 0xEE &&
           frame[3] == command;
}

}  // namespace cmcCloneFrame
