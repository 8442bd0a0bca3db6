#pragma once
#include <string>

// One check of the connection test and what it found.
struct indPortCheck {
    enum class Verdict { kPass, kFail, kNotRun };
    // The checks, in the order they run; a failing one's number is the tool's
    // exit status.
    enum Number { kExists = 1, kPermission, kNotHeld, kNoGrabber, kAdapter, kLatency, kRadio };
    static constexpr int kCount = 7;

    int number = kExists;
    Verdict verdict = Verdict::kNotRun;
    std::string detail;  // what was found, for a pass as for a failure
    std::string advice;  // what to do about a failure or why it did not run
};
