#pragma once
#include <string>

// Why a file given by name cannot be used, in words for a line after the
// program's own message: the program's messages name neither the file nor
// the cause. Empty when nothing is wrong that the system can tell.
namespace cmcFileProblem {

// A file to be read: missing, a folder, not readable.
std::string OfReading(const std::string& path);
// A file to be written (created or replaced): its folder missing or not
// writable, the name taken by a folder, the file itself read-only.
std::string OfWriting(const std::string& path);
// What a clone image file holds that the program refused, after a read that
// ended in file error code `code`: the system's reason first, then the
// content's (empty, not text, another radio's file, a newer format, or a
// file that is damaged or no clone image file).
std::string OfImageFile(const std::string& path, int code);

}  // namespace cmcFileProblem
