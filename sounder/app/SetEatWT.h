// The draft dialog: the transducer depth below the surface. OK sets the typed value when it lies
// within the program's limits (else it says so and keeps the old one); a change makes the
// echogram print header pending.
#pragma once

#include "PlatformUi.h"

class CSetEatWT : public CDialog {
public:
    explicit CSetEatWT(CWnd* pParent = nullptr);
    BOOL m_bChanged = FALSE;  // OK gave the engine another value

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString OldText() const;
    double m_dOld = 0;
};
