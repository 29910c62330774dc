// "Constallation Chart": the satellites in view as a polar sky plot beside a table of number,
// elevation, azimuth and signal, with the receiver's position below; refreshed every second until
// paused. The satellites come from the GSV texts (receiver family -1) or from the receiver
// control's satellite table.
#pragma once

#include "PlatformUi.h"
#include "SkyPlot.h"

class CSViewDlg : public CDialog {
public:
    // The receiver family is the main frame's when there is one, else -1.
    explicit CSViewDlg(CWnd* pParent = nullptr);

    CString m_strLatitude;
    CString m_strLongitude;
    double m_dHeight = 0.0;
    int m_nSate = 0;
    int m_nPause = 0;
    int m_nGpsType = -1;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void FillTable();
    // The plot into the given rectangle, as the paint draws it off screen.
    void DrawPlot(CDC* pDC, CRect area);
    // The plot's place in the dialog: frame 1061's client rectangle moved by (10, 12).
    CRect PlotArea();

    // The control's records into a 72-byte buffer; the record count (0 to 12).
    virtual int FetchSatellites(BYTE* buffer);
    // The control's elevation mask in whole degrees.
    virtual int FetchElevationMask();

protected:
    CListCtrl m_listSat;

    void Refresh();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg void OnPause();
    afx_msg void OnCopy();
    afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
