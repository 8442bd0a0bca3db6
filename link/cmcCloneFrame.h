#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The frames of the cloning protocol: the PC's, built whole, and the radio's,
// recognised as the framer keeps them (the leading 0xFE, no closing 0xFD).
namespace cmcCloneFrame {

using Frame = std::vector<uint8_t>;

// Commands, the PC's and the radio's answers.
constexpr uint8_t kIdentify = 0xE0;
constexpr uint8_t kIdentity = 0xE1;
constexpr uint8_t kRead = 0xE2;
constexpr uint8_t kWrite = 0xE3;
constexpr uint8_t kData = 0xE4;
constexpr uint8_t kEnd = 0xE5;
constexpr uint8_t kAccepted = 0xE6;
constexpr uint8_t kSpeed = 0xE8;

// Both sides close their data with this text.
inline constexpr uint8_t kEndText[] = {'N', 'o', 'r', 'v', ' ', 'I', 'n', 'c', '.'};
constexpr size_t kEndTextLength = sizeof(kEndText);

Frame Request(uint8_t command, int32_t codeA, int32_t codeB);
Frame Speed(int32_t codeA, int32_t codeB, uint16_t mode);
Frame Data(int32_t address, const uint8_t* bytes, size_t count);
// With withCount, the end frame also carries the number of data frames.
Frame End(bool withCount, int32_t frames);

bool IsFromRadio(const Frame& frame, uint8_t command);

}  // namespace cmcCloneFrame
