// CFontEdit: an edit box with its own font and colours.
#pragma once

#include "FontStyle.h"
#include "PlatformUi.h"

class CFontEdit : public CEdit, public CFontTextStyle {
public:
    CFontEdit() : CFontTextStyle("Tahoma", 14) {}

    CFont m_Font;
    CString m_strText;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
