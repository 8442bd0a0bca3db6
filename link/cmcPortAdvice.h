#pragma once
#include <string>

#include "link/cmcPortFault.h"

class cmcGTex;

// Says a port fault to the user from the text table: the cause and what to
// do about it, in the table's language.
namespace cmcPortAdvice {

// The paragraph for a fault; "" when there is nothing to say beyond the
// clone report (no fault, or an error we cannot explain).
std::string Paragraph(const cmcPortFault& fault, cmcGTex& texts);

// The first line of the report of a port that would not open: by number as
// the report always named it, or by the device path the user gave.
std::string OpenFailedHead(const cmcPortFault& fault, int portNumber, cmcGTex& texts);

}  // namespace cmcPortAdvice
