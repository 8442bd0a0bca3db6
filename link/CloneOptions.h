#pragma once
#include <cstdint>
#include <string>

// How the clone driver speaks to the radio, as its caller set it. The driver
// and its parts read it live, so a setting takes effect at the next step.
struct CloneOptions {
    int32_t codeA = 0;
    int32_t codeB = 0;
    int32_t portNumber = 1;                   // the port opened next
    std::string portSettings = "9600,n,8,1";  // and its line settings
    int32_t imageSize = 0;
    int32_t blockSize = 16;    // data bytes per frame a write sends
    bool echoCheck = false;    // the cable hands back every byte sent
    bool countOption = false;  // the end frame carries the frame count
    bool waitReady = false;    // a write waits for the radio's go-on first
    bool waitAck = true;       // and after each data frame
    bool fixedSpeed = true;
    bool highSpeed = false;    // the application-wide choice a speed change reads
    int32_t selectedPort = 1;  // the port a speed change reopens
};
