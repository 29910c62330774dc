#include "ControlHooks.h"

namespace platform::ui {

Kind KindOfClass(const CString&, DWORD) { return Kind::Generic; }
QWidget* CreateControlWidget(WndState*, QWidget*, const CREATESTRUCT&) { return nullptr; }
CWnd* NewStandIn(Kind) { return new CWnd; }
void SetControlText(WndState* st, const CString& text) {
    st->text = text;
    if (!st->isChild() && st->top()) st->top()->setWindowTitle(QString::fromUtf8(text.GetString()));
}
CString GetControlText(WndState* st) { return st->text; }
bool ControlDefault(WndState*, UINT, WPARAM, LPARAM, LRESULT*) { return false; }
void ControlStyleChanged(WndState*, DWORD) {}
void ApplyCtlColor(WndState*) {}

}  // namespace platform::ui
