// The splash window: a borderless pop-up showing the splash bitmap 1:1, centred on the screen.
#pragma once

#include "PlatformUi.h"

class CMySplashWnd : public CWnd {
public:
    CMySplashWnd();
    ~CMySplashWnd() override;

    BOOL CreateSplash(CWnd* pParent);

    CDC m_dcMemory;
    CBitmap m_bitmap;
    CSize m_size{0, 0};

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
