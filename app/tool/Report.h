// The report page of a run: its trace lines made into one self-contained HTML page (ludovant-tool report, and
// run --report).
#pragma once

#include <string>
#include <vector>

// Writes the page to `path`; `traceLines` are the trace's JSON lines, `plots` the fields to plot. False, with
// the reason, when it cannot be written. `framesKept`, when given, receives the number of trace lines the page
// holds (a line that is not a JSON object is left out).
bool WriteReport(const std::string& path, const std::string& title, const std::vector<std::string>& traceLines,
                 const std::vector<std::string>& plots, std::string& error, size_t* framesKept = nullptr);
