// CMyStatic: a static text that ignores mouse clicks.
#pragma once

#include "PlatformUi.h"

class CMyStatic : public CStatic {
public:
    CMyStatic() = default;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
