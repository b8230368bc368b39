// ErrorReport: the collector of errors found in a game's content while a scene loads or an action runs.
#pragma once

#include <string>
#include <vector>

class ErrorReport {
public:
    ~ErrorReport() = default;

    // Files one report and writes its two log lines.
    void Add(const std::string& message, const std::string& imageName, const std::string& objectName,
             int eventIndex, int kind);

    std::vector<std::string> messages;
    std::vector<std::string> imageNames;
    std::vector<std::string> objectNames;
    std::vector<int> eventIndices; // -1 for reports made while loading a scene
    std::vector<int> kinds;        // 1: made by an action; 2: made while loading a scene
};
