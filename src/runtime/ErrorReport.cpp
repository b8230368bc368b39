// ErrorReport: each report is kept and written to the log at once.
#include "runtime/ErrorReport.h"

#include "runtime/Log.h"

void ErrorReport::Add(const std::string& message, const std::string& imageName, const std::string& objectName,
                      int eventIndex, int kind) {
    messages.push_back(message);
    imageNames.push_back(imageName);
    objectNames.push_back(objectName);
    eventIndices.push_back(eventIndex);
    kinds.push_back(kind);
    EcrireLog("Erreur reportée", message);
    EcrireLog("     concernant",
              "Image : " + imageName + ", Objet :" + objectName + ", Event n°" + std::to_string(eventIndex));
}
