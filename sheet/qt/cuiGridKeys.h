#pragma once
#include <optional>

#include "sheet/cuiSheet.h"

class QKeyEvent;

// How Qt keys reach the sheet: the keys it knows by name, which the grid and
// its editor share, and the control characters a key types.
namespace cuiGridKeys {

std::optional<cuiSheet::Key> KeyOf(int qtKey);

// The control character a key types into a cell, or -1: Enter, Backspace,
// Esc and the Ctrl+letter characters 1 to 26 go to the cell like any other
// character.
int ControlByteOf(const QKeyEvent& event);

}  // namespace cuiGridKeys
