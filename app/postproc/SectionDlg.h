// "断面图": cuts cross-sections through the scatter along the lines of a section line file,
// writes their profiles and shows each in the section chart.
#pragma once

#include "SectionChart.h"
#include "SectionProfileFile.h"

#include "FloatPoint.h"
#include "PlatformUi.h"

#include <vector>

class CSectionDlg : public CDialog {
public:
    explicit CSectionDlg(CWnd* pParent = nullptr);

    enum { modeSingle = 0, modeAll = 1 };

    CString m_strScatterPath;  // edit 1363
    CString m_strLinePath;     // edit 1366
    CString m_strOutputPath;   // edit 1369
    // The output the save dialog has asked about replacing: the next start does not ask again.
    CString m_strConfirmedPath;
    std::vector<CFloatPoint> m_arrScatter;  // x, y, level
    std::vector<CString> m_arrLines;        // kept lines of the section line file, in file order
    InterpolationSettings m_settings;
    double m_dLevelMin = 0.0;
    double m_dLevelMax = 10.0;
    int m_nSamples = 10;  // edit 1384
    int m_nMode = modeSingle;
    // Pause after each section of an all-sections run, so the chart shows it.
    int m_nSectionPauseMs = 1000;

    void ReadScatterFile(const CString& path);
    void ReadSectionLineFile(const CString& path);
    void FillSectionList();
    // The first kept line whose name is the given one; empty when none.
    CString FindSectionLine(const CString& name) const;
    void GenerateSection(const CString& line, int n, CStdioFile& out);
    ScatterPoint SamplePoint(const SectionGeometry& section, int n, int i) const;
    void FindNeighbours(double x, double y, std::vector<ScatterPoint>& out);
    void InterpolateLevel(ScatterPoint& point);
    void WriteSectionBlock(CStdioFile& out, const CString& line, const std::vector<ScatterPoint>& samples);
    void ShowSection(const SectionGeometry& section, const std::vector<std::pair<double, double>>& points, int n);
    static void RoundLevelRange(double minLevel, double maxLevel, int& bottom, int& top);

    SectionChart& Chart() { return m_chart; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;  // Enter does not close the dialog

    afx_msg void OnPaint();
    afx_msg void OnSelchangeMode();
    afx_msg void OnOpenScatter();
    afx_msg void OnOpenSectionLines();
    afx_msg void OnSelchangeSections();
    afx_msg void OnSavePath();
    afx_msg void OnParameters();
    afx_msg void OnDisplaySettings();
    afx_msg void OnStart();

    // The interpolator follows the scatter points and the settings.
    void SyncInterpolator();

    CListBox m_listSections;
    CComboBox m_comboMode;
    CProgressCtrl m_progress;
    CSectionChartFrame m_chartFrame;
    SectionChart m_chart;
    LevelInterpolator m_interp;
    bool m_bInterpStale = true;

    DECLARE_MESSAGE_MAP()
};
