// The chart view of the main program: grey while no project is open.
#pragma once

#include "ChartViewBase.h"
#include "LiveSurvey.h"
#include "PlatformUi.h"
#include "PointNavigation.h"
#include "RealTimeProcessor.h"
#include "ShipModel.h"
#include "ShipTracker.h"
#include "SurveyModes.h"
#include "ViewSettings.h"

#include <memory>

class CBrelmontDoc;

class CBrelmontView : public CView, public CChartViewBase {
    DECLARE_DYNCREATE(CBrelmontView)
public:
    CBrelmontView();
    ~CBrelmontView() override;

    CBrelmontDoc* GetDocument() const;

    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;

    // CChartViewBase
    void GetMapWindow(MapWindow* out) const override;
    CWnd* GetChartWnd() override { return this; }
    int GetFixNumber() const override { return 0; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    // ------------------------------------------------------------------ live survey
    // The device records, the view's timers (demo step, output sentence, backup), demo mode and
    // its keys, recording and the navigation commands: BrelmontViewUpdate.cpp. The work is done
    // by LiveSurvey and the processors; these members connect them to the window.
public:
    void OnInitialUpdate() override;
    // Connects the live survey to the view and the document; at the end of the first update.
    void InitLiveSurvey();
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL ProcessSecondGps(CString sentence, int work) { return m_live.ProcessSecondGps(sentence, work); }
    void DemoStep() { m_live.DemoStep(); }
    void RecordFix() { m_live.RecordFix(); }
    void UpdateTrackLine(int mode, CFloatPoint point) { m_live.UpdateTrackLine(mode, point); }
    // The ship symbol moved by inverting drawing, the scan-line values and the navigation circles.
    void UpdateShip(CFloatPoint pos, double heading);
    // Re-centres the chart on the point when it nears the edge (modes 0 to 2).
    void KeepShipInView(const CFloatPoint& point, int mode);
    // The output sentence on the main frame's output port, when that port is open and enabled.
    void SendOutputSentence();

    RealTimeProcessor m_processor;
    SurveyModes m_modes{*this};
    LiveSurvey m_live{*this, m_modes, m_processor};
    ViewSettings m_settings;
    PointNavigation m_Navigation;
    ShipTracker m_ShipTracker;
    std::unique_ptr<ShipModel> m_pShip;
    std::unique_ptr<NavTrackSink> m_pTrackSink;  // the document's track for the position processor

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMeasureMode();
    afx_msg void OnDrawMode();
    afx_msg void OnDemoMode();
    afx_msg void OnStartRecord();
    afx_msg void OnPauseRecord();
    afx_msg void OnStopRecord();
    afx_msg void OnFastSwitchLane();
    afx_msg void OnRecordsLimitation();
    afx_msg void OnPointNavigation();
    afx_msg void OnStopNavigation();
    afx_msg void OnShowNavInfo();
    afx_msg void OnNavInfoSettings();
    afx_msg void OnControlHeading();
    afx_msg void OnDepthChart();
    afx_msg void OnSkyPlot();
    afx_msg void OnDataOutput();
    afx_msg void OnUpdateLiveCommand(CCmdUI* pCmdUI);
    // ------------------------------------------------------------------ end of live survey

    DECLARE_MESSAGE_MAP()
};

// The message-map entries of the live survey's commands and timers (BrelmontViewUpdate.cpp).
#define LIVE_SURVEY_MESSAGE_ENTRIES                                                        \
    ON_WM_TIMER()                                                                          \
    ON_COMMAND(kIdModeMeasure, &CBrelmontView::OnMeasureMode)                              \
    ON_COMMAND(kIdModeDraw, &CBrelmontView::OnDrawMode)                                    \
    ON_COMMAND(kIdModeDemo, &CBrelmontView::OnDemoMode)                                    \
    ON_COMMAND(kIdStartRecord, &CBrelmontView::OnStartRecord)                              \
    ON_COMMAND(kIdRecordPause, &CBrelmontView::OnPauseRecord)                              \
    ON_COMMAND(kIdStopRecord, &CBrelmontView::OnStopRecord)                                \
    ON_COMMAND(kIdFastSwitchLane, &CBrelmontView::OnFastSwitchLane)                        \
    ON_COMMAND(kIdRecordsLimitation, &CBrelmontView::OnRecordsLimitation)                  \
    ON_COMMAND(kIdPointNavigation, &CBrelmontView::OnPointNavigation)                      \
    ON_COMMAND(kIdStopNavigation, &CBrelmontView::OnStopNavigation)                        \
    ON_COMMAND(kIdShowNavInfo, &CBrelmontView::OnShowNavInfo)                              \
    ON_COMMAND(kIdNavInfoSettings, &CBrelmontView::OnNavInfoSettings)                      \
    ON_COMMAND(kIdControlHeading, &CBrelmontView::OnControlHeading)                        \
    ON_COMMAND(kIdDepthChart, &CBrelmontView::OnDepthChart)                                \
    ON_COMMAND(kIdSkyPlot, &CBrelmontView::OnSkyPlot)                                      \
    ON_COMMAND(kIdDataOutput, &CBrelmontView::OnDataOutput)                                \
    ON_UPDATE_COMMAND_UI_RANGE(kIdModeMeasure, kIdStopRecord, &CBrelmontView::OnUpdateLiveCommand) \
    ON_UPDATE_COMMAND_UI(kIdFastSwitchLane, &CBrelmontView::OnUpdateLiveCommand)          \
    ON_UPDATE_COMMAND_UI(kIdPointNavigation, &CBrelmontView::OnUpdateLiveCommand)         \
    ON_UPDATE_COMMAND_UI(kIdStopNavigation, &CBrelmontView::OnUpdateLiveCommand)          \
    ON_UPDATE_COMMAND_UI(kIdShowNavInfo, &CBrelmontView::OnUpdateLiveCommand)             \
    ON_UPDATE_COMMAND_UI(kIdNavInfoSettings, &CBrelmontView::OnUpdateLiveCommand)         \
    ON_UPDATE_COMMAND_UI(kIdDataOutput, &CBrelmontView::OnUpdateLiveCommand)
