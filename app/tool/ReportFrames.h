// A run's trace lines made compact for the report page: each frame keeps only what differs from the frame
// before it (the state fields that changed, the events and actions when they are not the same as before), with
// field and action names written once in a table. The page's script expands it back.
#pragma once

#include <string>
#include <vector>

struct CompactFrames {
    std::string table;  // a JSON array of the names the frames refer to by number
    std::string frames; // the frames, one JSON object a line, separated by ",\n"
    size_t kept = 0;    // trace lines read (a line that is not a JSON object is left out)
};

CompactFrames CompactTrace(const std::vector<std::string>& traceLines);
