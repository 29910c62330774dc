// The time search of a replay: the recording's first and last record times, and a date and a
// time of day to move the replay to.
#pragma once

#include "PlatformUi.h"

class CSearch : public CDialog {
public:
    explicit CSearch(CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnApply();
    DECLARE_MESSAGE_MAP()
};
