// Message boxes for start-up and loading failures.
#pragma once

#include <string>

namespace platform {

enum class MessageBoxKind { Information, Error };

// Writes "caption: text" to standard error, then, when there is a real
// display (HasRealDisplay), shows a modal box (UTF-8 texts) with an OK button
// over the focused window of this process, if any. Headless runs never open
// a box and never block, nor does a run asked to stop (platform/signals.h).
// Works before and without the engine module.
void ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind);

}  // namespace platform
