// The font-name combo box of the label, yaw-preview and custom-view dialogs: every screen (and
// printer) font in alphabetical order below a block of up to six recently chosen ones, with the
// highlighted name shown in its own face beside the dropped list.
#pragma once

#include "PlatformUi.h"

// One font name of the combo.
class CFontObj : public CObject {
public:
    CFontObj(int type) : m_nType(type) {}
    int m_bRecent = 0;  // 1 while the name has an entry in the recently-used block
    int m_nType = 0;    // 1 TrueType screen font, 0 another screen font, 2 printer font
};

// The pop-up beside the dropped list that shows a name in its own face.
class CTipWnd : public CWnd {
public:
    CTipWnd() = default;
    ~CTipWnd() override;

    BOOL CreateTip();
    void ShowTip(int x, int y, const CString& name);
    const CString& GetTipText() const { return m_strText; }

protected:
    CFont m_font;
    CString m_strText;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CFontCombo : public CComboBox {
public:
    CFontCombo() = default;
    ~CFontCombo() override;

    // Makes the tip, fills the list and starts the preview timer.
    void Initialize();
    // Shows a face: its entry when the list has it, else the name alone in the edit field.
    void SelectFace(const CString& face);

    static constexpr int kRecentMax = 6;
    CTipWnd m_wndTip;
    CString m_strTextAtFocus;
    CMapStringToPtr m_mapFonts;  // owns the CFontObj

protected:
    void FillFontList();
    void AddFont(const CString& name, int type);
    void CheckText();
    void DeleteFonts();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCloseUp();
    afx_msg void OnSetFocus();
    afx_msg void OnKillFocus();
    DECLARE_MESSAGE_MAP()

    friend int FontComboEnumProc(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM);
};
