// ErrorReport: each report is kept and written to the log at once.
#include "base/ErrorReport.h"

#include "base/Log.h"

namespace {
// Reports kept in the lists. Nothing reads them back (their two log lines are what shows), and an action of an
// event that holds every frame reports every frame: past this many, a report is only written to the log, so
// that a long play of such a game does not make the lists grow for ever.
constexpr size_t kMaxKeptReports = 1000;
} // namespace

void ErrorReport::Add(const std::string& message, const std::string& imageName, const std::string& objectName,
                      int eventIndex, int kind) {
    if (messages.size() < kMaxKeptReports) {
        messages.push_back(message);
        imageNames.push_back(imageName);
        objectNames.push_back(objectName);
        eventIndices.push_back(eventIndex);
        kinds.push_back(kind);
    }
    EcrireLog("Erreur reportée", message);
    EcrireLog("     concernant",
              "Image : " + imageName + ", Objet :" + objectName + ", Event n°" + std::to_string(eventIndex));
}
