// Start-up of the windows half: the application's event loop must exist before any window.
#pragma once

namespace platform {
// Creates the process's application object once (taking the program's arguments when given);
// later calls do nothing. Tests and programs call it before creating windows or drawing.
void EnsureUiRuntime(int argc = 0, char** argv = nullptr);
}  // namespace platform
