// "Settings" page of the boat shape: how its size is taken, how the screen follows the boat,
// its line width and colour. Read from and written to the main settings file.
#pragma once

#include "ColorPicker.h"
#include "PlatformUi.h"

class CGlobalSettingPage : public CPropertyPage {
public:
    CGlobalSettingPage();

    int m_nShip = 0;         // "Ship": 0 actual, 1 screen, 2 fixed size
    int m_nScreen = 0;       // "Screen": 0 automatic, 1 manual, 2 following the mouse
    int m_nShipWidth = 1;    // "ShipWidth"
    int m_nShipColor = 255;  // "ShipColor"

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    CColorPicker m_btnShipColor;

    void ShowNotes();
    afx_msg void OnSelShip();
    afx_msg void OnSelScreen();
    afx_msg void OnSelShipWidth();
    afx_msg void OnShipColor();
    DECLARE_MESSAGE_MAP()
};
