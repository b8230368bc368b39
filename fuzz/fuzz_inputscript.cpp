// Fuzz target of the input scripts of headless runs: any bytes, parsed; a script that parses gives events in
// frame order, each a known kind with a frame from 1.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptEvent> events;
    std::string error;
    if (ParseInputScript(text, events, error)) {
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].frame < 1 || events[i].kind < ScriptEvent::KeyDown || events[i].kind > ScriptEvent::Close ||
                (i > 0 && events[i].frame < events[i - 1].frame))
                __builtin_trap();
        }
    } else if (error.rfind("line ", 0) != 0) {
        __builtin_trap(); // every refusal names its line
    }
    return 0;
}
