// The player's two settings, from the build configuration, overridable by environment variables of the
// same names: LUDOVANT_PASSPHRASE and LUDOVANT_DEV_GAME. The pass phrase is never printed or logged.
#pragma once

#include <string>

std::string PassPhrase();
std::string DevGamePath();
