// The layer's own texts (buttons, prompts, file dialogs) in the program's language.
#pragma once

namespace platform::ui {

// English while a resource module other than the program's own (its English library) is current.
bool LayerInEnglish();
inline const char* LayerText(const char* zh, const char* en) { return LayerInEnglish() ? en : zh; }

}  // namespace platform::ui
