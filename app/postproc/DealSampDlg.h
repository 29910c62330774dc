// "水深取样": thins a recorded depth file to points spaced along the track, shows the depth
// profile over time, lets single depths be dragged to new values, and saves the samples with a
// companion depth file of every record.
#pragma once

#include "DepthSampling.h"

#include "PlatformUi.h"

#include <vector>

class CDealSampDlg : public CDialog {
public:
    explicit CDealSampDlg(CWnd* pParent = nullptr);
    ~CDealSampDlg() override;

    using CDepth = DepthRecord;
    using CSample = DepthTrackPoint;

    std::vector<CDepth> m_arrDepth;
    std::vector<CSample> m_arrSample;
    CString m_strFilePath;       // the opened depth file
    CString m_strSamplePath;     // fixed by the first save
    CString m_strCompanionPath;  // "<sample name>_E.dep", empty when the name has no ".zsm"
    CString m_strDate;           // edit 1227
    CString m_strTime;           // edit 1099
    CString m_strInterval;       // edit 1286
    CString m_strDepth;          // edit 1287
    BOOL m_bSampled = FALSE;
    BOOL m_bSavedOnce = FALSE;

    // Graph state.
    double m_dHOffset = 0.0;  // seconds
    double m_dHScale = 40.0;  // seconds across the graph
    double m_dVOffset = 0.0;  // metres
    double m_dVScale = 100.0; // metres down the graph
    double m_dViewStart = 0.0;
    int m_nFirstVisible = 1;
    int m_nLastVisible = 0;
    BOOL m_bDragging = FALSE;
    int m_nScaleStrip = 0;   // width of each scale strip, from the fonts (pixels)
    int m_nScaleLabels = 0;  // the part of a strip its labels take

    void ReadDepthFile(const CString& path);
    void BuildSamples();
    void GetRecordPosition(const CString& latitude, const CString& longitude, const CString& height, XYH* out);
    void ApplyEditedDepths();
    postfile::FileOutcome WriteSampleFile(const CString& path);
    postfile::FileOutcome WriteDepthFile(const CString& path);
    void UpdateVisibleRange();
    void DrawGraph(CDC* pDC, const CRect& rect);
    CPoint ToScreen(const CRect& rect, double time, double depth) const;
    void FromScreen(const CRect& rect, int x, int y, double* time, double* depth) const;
    // The graph rectangle in the dialog's client coordinates (the place of control 1061).
    CRect GetGraphRect() const;
    // The part of the graph the fixes are drawn in: between the strips at both sides that hold
    // the depth scale, so that no fix and no fix number lies under the scale. ToScreen and
    // FromScreen map into it.
    CRect GetPlotArea(const CRect& graph) const;
    // The texts of the two status parts.
    CString GetStatusText(int part) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;  // Enter does nothing
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnPaint();
    afx_msg void OnOpenFile();
    afx_msg void OnSave();
    afx_msg void OnSample();
    afx_msg void OnSelchangeHScale();
    afx_msg void OnSelchangeVScale();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    void SetStatusText(int part, const CString& text);
    // Writes the sample file and its companion and reports both.
    void SaveFiles();
    // Paints the graph off-screen and copies it to the dialog in one step.
    void RedrawGraph(CDC* pDC);
    void ShowRecordTexts(const CString& date, const CString& time, const CString& depth);
    int LastTimeSpan() const;

    CStatic m_graphFrame;
    CScrollBar m_vScroll;
    CComboBox m_comboHScale;
    CComboBox m_comboVScale;
    CProgressCtrl m_progress;
    CEdit m_editDepth;
    CFont m_fontDepth;
    CStatic m_status[2];

    DECLARE_MESSAGE_MAP()
};
