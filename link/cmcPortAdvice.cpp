/*
 * Turns a port fault into text for the user. Paragraph picks a line of the cause table by
 * fault.cause and fills its placeholders with the path, group, owner or holder, and with system
 * commands that stay the same in every language. Causes without a line give an empty string.
 * OpenFailedHead gives the headline: a path form when the port was given as a path, else the clone
 * error head formatted with the port number.
 */
#include "link/cmcPortAdvice.h"

#include "text/cmcGTex.h"
#include "util/cmcStr.h"

namespace {

const char kCauseKey[] = "GI_Mess_PortErr_Cause";
const char kPathKey[] = "GI_Mess_PortErr_Path";
const char kHeadKey[] = "GI_Mess_CloneErr_Head";
// The clone error head's line for a failed open.
constexpr int kOpenFailedLine = 2;

// Lines of the cause table.
enum CauseLine {
    kMissingLine = 0,
    kJoinGroupLine = 1,
    kLoginAgainLine = 2,
    kHolderLine = 3,
    kUnknownHolderLine = 4,
    kModemManagerLine = 5,
    kBrlttyLine = 6,
    kHungUpLine = 7,
    kOwnerOnlyLine = 8,
};

std::string Line(cmcGTex& texts, int line, const std::vector<std::string>& values) {
    return cmcStr::Fill(texts.GetLine(kCauseKey, line), values);
}

std::string Permission(const cmcPortFault& fault, cmcGTex& texts) {
    // With no group only the owner may open the device; otherwise the usermod command is built,
    // e.g. group dialout and user u give "sudo usermod -aG dialout u".
    if (fault.group.empty()) {
        return Line(texts, kOwnerOnlyLine, {fault.path, fault.owner});
    }
    return Line(texts, kJoinGroupLine, {fault.path, fault.group, "sudo usermod -aG " + fault.group + " " + fault.user});
}

// The commands are the system's, the same in every language.
std::string Grabbed(const cmcPortFault& fault, cmcGTex& texts) {
    // Any holder other than brltty is answered with the ModemManager commands.
    if (fault.holder == "brltty") {
        return Line(texts, kBrlttyLine, {fault.path, "sudo apt remove brltty"});
    }
    return Line(texts, kModemManagerLine,
                {fault.path, "sudo systemctl stop ModemManager", "sudo systemctl disable ModemManager"});
}

}  // namespace

namespace cmcPortAdvice {

std::string Paragraph(const cmcPortFault& fault, cmcGTex& texts) {
    using Cause = cmcPortFault::Cause;
    switch (fault.cause) {
        case Cause::kMissing:
            return Line(texts, kMissingLine, {fault.path});
        case Cause::kNoPermission:
            return Permission(fault, texts);
        case Cause::kLoginBeforeGroup:
            return Line(texts, kLoginAgainLine, {fault.path, fault.group});
        case Cause::kBusy:
            // Without a known holder the busy line names only the path.
            return fault.holder.empty() ? Line(texts, kUnknownHolderLine, {fault.path})
                                        : Line(texts, kHolderLine, {fault.path, fault.holder});
        case Cause::kGrabbed:
            return Grabbed(fault, texts);
        case Cause::kHungUp:
            return Line(texts, kHungUpLine, {fault.path});
        // These causes have no paragraph and fall through to the empty string.
        case Cause::kNotSerial:
        case Cause::kOther:
        case Cause::kNone:
            break;
    }
    return {};
}

std::string OpenFailedHead(const cmcPortFault& fault, int portNumber, cmcGTex& texts) {
    if (fault.givenAsPath) {
        return cmcStr::Fill(texts.GetLine(kPathKey, 0), {fault.path});
    }
    // The port number fills the head line's format.
    return cmcStr::Format(texts.GetLine(kHeadKey, kOpenFailedLine).c_str(), portNumber);
}

}  // namespace cmcPortAdvice
