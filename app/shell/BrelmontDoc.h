// The project document of the main program: the chart objects, the project strings, the project
// file (*.svp) with the project's coordinate and correction parameters, and the project commands.
#pragma once

#include "MapWindow.h"
#include "FloatPoint.h"
#include "Pline.h"
#include "PlatformUi.h"
#include "SurveyPoint.h"
#include "Text.h"

#include <vector>

class CBrelmontView;
// Read and written only through the project file.
extern int g_nReservedA;
extern int g_nReservedB;
// The line chosen in the lines manager.
extern CString g_strAxisName;
struct AxisLine {
    double dStartX = 0.0, dStartY = 0.0, dEndX = 0.0, dEndY = 0.0;
};
extern AxisLine g_AxisLine;

class CBrelmontDoc : public CDocument {
    DECLARE_DYNCREATE(CBrelmontDoc)
public:
    // Commands of the document that have no class-library id.
    enum {
        CMD_PROJECT_NEW = 57600,
        CMD_PROJECT_OPEN = 57601,
        CMD_PROJECT_SAVE = 57603,
        CMD_PROJECT_MODIFY = 32845,
        CMD_REUSE_TEMPLATE = 33279,
        CMD_RECORD_SETTINGS = 32856,
        CMD_ANTENNA_CORRECTION = 32887,
        CMD_FIXED_CORRECTION = 32900,
        CMD_DELAY_CORRECTION = 32903,
        CMD_YAW_SETTINGS = 33050,
        CMD_CUSTOM_VIEW = 33051,
        CMD_POINT_NUMBER_TO_NAME = 33270,
        CMD_LINES_MANAGER = 33367,
        CMD_IMAGE_INTERACTION = 33250,
        CMD_SITE_CALIBRATION = 33339,
        CMD_RESET_GRID = 33356,
        CMD_TOOL_COORDINATES = 33002,
        CMD_TOOL_FORWARD = 33130,
        CMD_TOOL_INVERSE = 33135,
        CMD_TOOL_PROJECTION = 33136,
        CMD_EDIT_POSITION_FILE = 32998,
        CMD_EDIT_DEPTH_FILE = 32992,
        CMD_SHIFT_POSITION_FILE = 32997,
        CMD_SHIFT_DEPTH_FILE = 32994,
        CMD_SHIFT_SAMPLE_FILE = 32996,
        CMD_DEPTH_SAMPLE = 33140,
        CMD_DEPTH_SCATTER = 33294,
        CMD_SOUNDER_DEVIATION = 33098,
        CMD_DYNAMIC_WATERLINE = 33099,
        CMD_EDIT_TIDE = 33252,
        CMD_TIDE_CORRECTION = 33251,
        CMD_DEPTH_CONVERSION = 33327,
        CMD_SECTION_DATA = 33286,
        CMD_CROSS_SECTION = 33254,
        CMD_STORAGE_CAPACITY = 33309,
        CMD_COMMON_CONVERSION = 33137,
        CMD_CUSTOM_CONVERSION = 33138,
    };

    CBrelmontDoc();
    ~CBrelmontDoc() override;

    BOOL OnNewDocument() override;
    // Opens a path given to the library (the command line) only when the whole file reads.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void Serialize(CArchive& ar) override;
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    void DeleteContents() override;

    void DeleteAllGraphs();
    void ResetProject();
    void SetModified(BOOL modified);
    void DrawGraphs(CDC* pDC, CChartViewBase* pView);
    BOOL GetGraphExtent(double* minX, double* minY, double* maxX, double* maxY);
    void PurgeDeletedGraphs();
    void ExportGraphsText(FILE* fp);
    void BuildPlineMgrList();
    CView* GetView(CRuntimeClass* pClass);
    // Writes "DxfShow", "DxfPath", "WORK", "TAG", "Status" and "sPath" of a new project, only
    // when the file exists.
    static void ResetIniForNewProject(const CString& iniPath);

    CTypedPtrArray<CObArray, CPline*> m_arrPline;
    CTypedPtrArray<CObArray, CSurveyPoint*> m_arrPoint;
    CTypedPtrArray<CObArray, CText*> m_arrText;
    CArray<CFloatPoint, const CFloatPoint&> m_arrTrack;
    CTypedPtrArray<CObArray, CPline*> m_arrDelPline;
    CTypedPtrArray<CObArray, CSurveyPoint*> m_arrDelPoint;
    CTypedPtrArray<CObArray, CText*> m_arrDelText;
    // The track lines of the line being recorded (the second traces the target of two
    // receivers), owned by m_arrPline: the purge of one-vertex lines spares them, and deleting
    // the objects forgets them.
    CPline* m_pLiveTrack = nullptr;
    CPline* m_pLiveTrace = nullptr;
    COLORREF m_crBack = 0x808080;
    MapWindow m_MapWindow = MakeInitialMapWindow(nullptr);
    // The chart's map window: a fresh record for a client rectangle (null: 1024 x 768), a copy,
    // and its replacement (only the view's ApplyMapWindow replaces it).
    void InitMapWindow(const RECT* rcClient) { m_MapWindow = MakeInitialMapWindow(rcClient); }
    void GetMapWindow(MapWindow* out) const {
        if (out) *out = m_MapWindow;
    }
    void SetMapWindow(MapWindow value) { m_MapWindow = value; }
    int m_nSaveAnswer = 2;
    CString m_strFileTitle;
    CString m_strProjectName;
    CString m_strProjectDate;
    CString m_strProjectDir;
    CString m_strOperator;
    CString m_strComment;
    CString m_strAuxDir1;
    CString m_strRecordDir;
    CString m_strAuxDir2;
    CString m_strAuxFile1;
    CString m_strRecFileHigh;
    CString m_strAuxFile2;
    CString m_strRecFileLow;
    CString m_strPosFilePath;  // the positioning record file of the view's recording, when any
    CFile m_fileRecHigh;  // the two depth record files, opened by the view's recording
    CFile m_fileRecLow;
    // The record files open for the recording (none while it is stopped).
    std::vector<CString> RecordingFiles() const;
    int m_nReserved1 = 0;
    int m_nReserved2 = 1;
    CString m_strEllipsoidName;
    int m_nProjIndex = 0;
    int m_nRecFormat = 0;
    int m_nDepFormat = 0;

    afx_msg void OnNewProject();
    afx_msg void OnOpenProject();
    afx_msg void OnFileSave();
    afx_msg void OnModifyProject();
    afx_msg void OnReuseTemplate();
    afx_msg void OnRecordSettings();
    afx_msg void OnAntennaCorrection();
    afx_msg void OnFixedCorrection();
    afx_msg void OnDelayCorrection();
    afx_msg void OnYawSettings();
    afx_msg void OnCustomView();
    afx_msg void OnPointNumberToName();
    afx_msg void OnLinesManager();
    afx_msg void OnImageInteraction();
    afx_msg void OnSiteCalibration();
    afx_msg void OnResetGrid();
    afx_msg void OnToolCoordinates();
    afx_msg void OnToolForward();
    afx_msg void OnToolInverse();
    afx_msg void OnToolProjection();
    afx_msg void OnEditPositionFile();
    afx_msg void OnEditDepthFile();
    afx_msg void OnShiftPositionFile();
    afx_msg void OnShiftDepthFile();
    afx_msg void OnShiftSampleFile();
    afx_msg void OnDepthSample();
    afx_msg void OnDepthScatter();
    afx_msg void OnSounderDeviation();
    afx_msg void OnDynamicWaterline();
    afx_msg void OnEditTide();
    afx_msg void OnTideCorrection();
    afx_msg void OnDepthConversion();
    afx_msg void OnSectionData();
    afx_msg void OnCrossSection();
    afx_msg void OnStorageCapacity();
    afx_msg void OnCommonConversion();
    afx_msg void OnCustomConversion();

    // Refused while a line records, like every command that replaces the project.
    BOOL SaveModified() override;
    // A line that records (or is paused) belongs to this project, its grid and its receivers: the
    // commands that replace the project, change its grid or the receivers are refused with
    // "Please stop record" until it is stopped. TRUE when refused.
    BOOL RefuseWhileRecording();
    // A line records or is paused.
    BOOL LineOpen() { return RecordingView() != nullptr; }

protected:
    CBrelmontView* RecordingView();
    // The save prompt of New and Open project; FALSE when it was cancelled.
    BOOL PromptSave();
    // The project-open state of the main frame: flag, tool bars and full menu.
    void MarkProjectOpen();
    // Reads the file into a scratch document first, so a damaged file leaves the open project.
    BOOL IsReadableProject(const CString& path);
    // Empties every array place that repeats an object read earlier.
    void DropRepeatedObjects();
    void InstallSystem();
    // The chart view's project reset and repaint, at the end of New and Open project.
    void ResetChartView();
    // The last fix of the live survey placed in the project's grid once it changed.
    void RegridLiveFix();
    DECLARE_MESSAGE_MAP()
};
