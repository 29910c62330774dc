// Receiver type page of the "Data format settings" sheet: NMEA parsed by the program (-1), a
// receiver family of the control (0 to 8), or "V110" (NMEA with heading sentences on the same
// port, which sets the frame's heading flag at once).
#pragma once

#include "PlatformUi.h"

class CFormatGpsPage : public CPropertyPage {
public:
    CFormatGpsPage();

    int m_nGpsType = -1;
    // The frame's m_bGgaWithHeading; the main frame's when it exists (tests point it elsewhere).
    BOOL* m_pGgaWithHeading = nullptr;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The list position that shows a type (and the heading flag), and back.
    static int PositionOfType(int type, BOOL ggaWithHeading);
    static int TypeOfPosition(int position);

protected:
    void ShowNote();
    afx_msg void OnSelchangeType();
    DECLARE_MESSAGE_MAP()
};

// The position of "V110" in the receiver list.
constexpr int kV110Position = 10;
