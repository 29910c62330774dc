// The layer's own texts (buttons, prompts, file dialogs) in the program's language.
#pragma once

namespace platform::ui {

// English while a resource module other than the program's own (its English library) is current.
bool LayerInEnglish();
inline const char* LayerText(const char* zh, const char* en) { return LayerInEnglish() ? en : zh; }
// The toolkit's own texts (its dialogs, the edit fields' menus) follow the layer's language: its
// Chinese translations are installed while the program's own resources are current.
void FollowLayerLanguage();

}  // namespace platform::ui
