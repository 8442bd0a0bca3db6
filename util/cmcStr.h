#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cmcStr {

// Decimal conversion as the table's numeric settings and the file headers use
// it: leading blanks, an optional sign, digits up to the first non-digit; no
// digits give 0.
int32_t AtoI(std::string_view text);

// A whole text read as a decimal number: leading blanks, an optional sign,
// then digits to the very end. None when the text is anything else; a number
// beyond the 32-bit range gives the nearest limit rather than wrapping.
std::optional<int32_t> Decimal(std::string_view text);

// The value of one hexadecimal digit (either case), or -1.
int HexDigit(char c);

// The text without the spaces at either end (only spaces: cell texts are
// padded with them).
std::string Trim(const std::string& text);

// A table text with its "%s" and "%d" places filled, in order, by the given
// texts (a place without a value stays empty; "%%" is one "%"). Unlike
// Format, a table line with more places than values cannot read past them.
std::string Fill(const std::string& text, const std::vector<std::string>& values);

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace cmcStr
