// What the window core asks of the control code: the widget of a system class, its text, the
// stand-in object of a control nobody subclassed, and the defaults of the control messages.
#pragma once

#include "WndState.h"

namespace platform::ui {

// The kind of a system class name ("BUTTON" with its style, "EDIT", ...); Generic for others.
Kind KindOfClass(const CString& className, DWORD style);
// Makes the widget of a control kind (null for Generic).
QWidget* CreateControlWidget(WndState* st, QWidget* parent, const CREATESTRUCT& cs);
// A new object of the class library's control class for the kind (CEdit for Edit, ...).
CWnd* NewStandIn(Kind kind);
void SetControlText(WndState* st, const CString& text);
CString GetControlText(WndState* st);
// The platform's default handling of a control's messages; false when the message is not one.
bool ControlDefault(WndState* st, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
void ControlStyleChanged(WndState* st, DWORD oldStyle);
// After creation: the control's own set-up that needs its siblings and geometry (spin buddies).
void ControlCreated(WndState* st);
// The size a control really takes for a requested one (a combo box is as high as its edit part).
void AdjustControlSize(WndState* st, int* width, int* height);
// Colours a control asks its parent for (WM_CTLCOLORxxx) before it paints.
void ApplyCtlColor(WndState* st);

}  // namespace platform::ui
