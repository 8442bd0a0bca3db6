/*
 * Puts into words why a named file cannot be read or written, or why its content was refused, from
 * file status, access checks and, for image files, the file's first bytes; an empty string means
 * no cause was found.
 */
#include "files/cmcFileProblem.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "files/FileErr.h"

namespace cmcFileProblem {

namespace fs = std::filesystem;

namespace {

std::string SystemReason(int error) {
    // Missing files and the two permission errors get short wording; other codes use the system's
    // own text.
    switch (error) {
        case ENOENT:
            return "does not exist";
        case EACCES:
        case EPERM:
            return "permission denied";
        default:
            return std::strerror(error);
    }
}

// The first bytes of the file, enough to tell text from anything else.
std::string Head(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // At most 512 bytes; for a shorter or unreadable file, gcount trims the buffer to what was
    // read.
    std::string head(512, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

bool LooksLikeText(const std::string& bytes) {
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Carriage return, line feed and tab are allowed, and bytes at 0x80 and above count as
        // text.
        if (b < 0x20 && b != '\r' && b != '\n' && b != '\t') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string OfReading(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
        // A status error other than a missing entry is named by its own code; everything else
        // reads as missing.
        return SystemReason(error && error.value() != ENOENT ? error.value() : ENOENT);
    }
    if (fs::is_directory(status)) {
        return "is a folder";
    }
    if (::access(path.c_str(), R_OK) != 0) {
        return SystemReason(errno);
    }
    return {};
}

std::string OfWriting(const std::string& path) {
    std::error_code error;
    const fs::path target(path);
    if (fs::is_directory(target, error)) {
        return "is a folder";
    }
    // A bare name has its folder in the current directory.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::exists(folder, error)) {
        return "its folder " + folder.string() + " does not exist";
    }
    if (!fs::is_directory(folder, error)) {
        return folder.string() + " is not a folder";
    }
    // Written beside the target and renamed over it: the folder must take a
    // new file, whatever the target's own permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "permission denied in its folder " + folder.string();
    }
    // Only an existing target needs its own write permission; a new file needs only the folder's.
    if (fs::exists(target, error) && ::access(path.c_str(), W_OK) != 0) {
        return "permission denied";
    }
    return {};
}

std::string OfImageFile(const std::string& path, int code) {
    const std::string system = OfReading(path);
    if (!system.empty()) {
        return system;
    }
    // The system's reason comes first, then the three codes that name the content's cause; any
    // other code falls back to inspecting the file's head.
    switch (code) {
        case FileErr::kModel:
            return "a clone image file of another radio model";
        case FileErr::kExtra:
            return "a clone image file of another variant of this radio";
        case FileErr::kMapRev:
            return "written by a newer version of the program";
        default:
            break;
    }
    const std::string head = Head(path);
    if (head.empty()) {
        return "is empty";
    }
    if (!LooksLikeText(head)) {
        return "is not a clone image file (not a text file)";
    }
    return "is not a clone image file, or is damaged";
}

}  // namespace cmcFileProblem
