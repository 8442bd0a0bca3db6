#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/SimConfig.h"

// The simulator's command line.
struct SimOptions {
    SimConfig radio;
    std::string device;      // empty: make a pseudo-terminal
    std::string memoryFile;  // the .rcf the memory lives in; empty: memory only
    std::string link;        // a symbolic link to the pseudo-terminal; empty: none
    int32_t baud = 9600;
    int32_t latency = 0;  // ms an adapter holds what goes to the PC; 0: no hold
    bool pace = true;
    bool once = false;
    bool help = false;

    // Fills options from argv (without the program name); false with a
    // message in error on a bad option.
    static bool Parse(const std::vector<std::string>& args, SimOptions& options,
                      std::string& error);
    static const char* HelpText();
};
