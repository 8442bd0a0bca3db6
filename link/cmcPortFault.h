#pragma once
#include <string>

// Why a port failed, as far as the system lets us tell: the cause a user can
// act on, and the names the advice needs.
struct cmcPortFault {
    enum class Cause {
        kNone,
        kMissing,           // no such device: not plugged in, or the wrong port
        kNoPermission,      // the user is not in the device's group
        kLoginBeforeGroup,  // in the group, but this login began before joining
        kBusy,              // another process holds it
        kGrabbed,           // a service known to take serial adapters holds it
        kNotSerial,         // opens, but is no serial port
        kHungUp,            // the cable went while the port was open
        kOther,
    };

    Cause cause = Cause::kNone;
    std::string path;          // the device as it was opened
    bool givenAsPath = false;  // named by its path rather than a port number
    int error = 0;             // the errno behind it
    std::string group;         // kNoPermission, kLoginBeforeGroup: the device's group
    std::string user;          // kNoPermission: who runs this program
    std::string owner;         // kNoPermission without a group to join: the device's owner
    std::string holder;        // kBusy: "name (process N)", or "" when unreadable;
                               // kGrabbed: the service's name
};
