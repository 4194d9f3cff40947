// Reading a stage event file from the pack, and the message shown when the
// pack does not hold it.
#pragma once

#include <string>

namespace Selene {
class IPackReader;
}

// The file's text up to its first zero byte; false when the pack reader does
// not hold the file or cannot open it.
bool ReadPackFile(Selene::IPackReader& pack, const std::string& name, std::string* text);

// The loading box ".\stageevent (line 280)" (headless: standard error only).
void ShowStageFileMissing();
