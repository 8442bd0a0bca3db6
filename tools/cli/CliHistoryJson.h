#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "files/indHistoryEntry.h"

class indHistory;

// The history as JSON, newest first: an array with one object per entry on
// a line of its own. Written straight into text rather than built as a tree
// of values, so that a long history lists quickly; the members, their order
// and the escapes are those of the tool's other JSON.
void CliHistoryJson(const std::vector<indHistoryEntry>& entries, const indHistory& history,
                    std::FILE* to);

// A code page 932 text as a quoted JSON string in UTF-8, appended to out.
void CliHistoryJsonText(std::string& out, const std::string& cp932);
