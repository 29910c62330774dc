// The property sheet behind every settings sheet and the project wizard: it paints a logo text,
// engraved, in the free space left of its buttons.
#pragma once

#include "PlatformUi.h"

#include <functional>

class CPropertySheetWithLogoDlg : public CPropertySheet {
public:
    explicit CPropertySheetWithLogoDlg(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheetWithLogoDlg(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // Nothing is painted while the text is empty.
    void SetLogoText(const CString& text) { m_strLogo = text; }
    const CString& GetLogoText() const { return m_strLogo; }
    void SetLogoFont(const CString& face, int height, int weight = FW_BOLD, BYTE italic = TRUE,
                     BYTE underline = FALSE);

    BOOL OnInitDialog() override;

    // What the sheet's opener does with the pages' values after OK, run after Apply as well, so
    // that Apply takes effect without closing the sheet.
    std::function<void()> m_fnApplied;

protected:
    void OnApplied() override {
        if (m_fnApplied) m_fnApplied();
    }
    CFont m_fontLogo;
    CString m_strLogo;

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
