#pragma once
#include <cstdint>
#include <string>

// One clone read or write as the history keeps it. Texts are code page 932;
// the time is UTC as "YYYY-MM-DDTHH:MM:SSZ", so that text order is time order.
struct indHistoryEntry {
    int64_t number = 0;     // position in the index, from 1; stable, the index only grows
    std::string time;       // given by the caller: the core does not read the clock
    std::string operation;  // "read", "write", "memwrite", "verify", "before write"
    std::string port;       // as the person named it (COM3, /dev/ttyUSB0)
    std::string adapter;    // the port's adapter as the survey describes it; may be empty
    uint32_t makerId = 0;   // the radio's device ID as the image holds it
    uint32_t individualNo = 0;
    std::string deviceName;  // the radio's own name in the image
    std::string model;       // as the radio reported it when identified
    std::string revision;
    std::string verified;  // "same" or "differs" after a comparison; empty when none ran
    std::string image;     // the image file's name in the history folder
};
