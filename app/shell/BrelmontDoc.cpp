/*
 * Holds one survey project: its settings, its lines, texts and points, and the menu commands that
 * work on them. Part of the project lives in globals (datum, fits, corrections, sentence layout),
 * which Serialize reads and writes along with the members. The new, open, modify and template
 * commands refuse to run during a recording, fill these values, install the coordinate system and
 * then regrid the last fix. Graph objects are owned by three arrays and their lists of deleted
 * objects, and DeleteAllGraphs frees them together. A file is read into a scratch document first,
 * so that a damaged one leaves the open project alone.
 */
#include "BrelmontDoc.h"

#include "ProjectFileDialog.h"
#include "AngleFields.h"
#include "AppUtilities.h"
#include "BrelmontApp.h"
#include "BrelmontView.h"
#include "MainFrm.h"
#include "PlineManagerDlg.h"
#include "ProjectCoordinates.h"
#include "PropertySheetWithLogoDlg.h"
#include "RecordSet.h"
#include "ReviseParams.h"
#include "PoseParam.h"
#include "LeeWaySetDlg.h"
#include "ViewCustomDlg.h"
#include "ReviseAnteDlg.h"
#include "ReviseDelayDlg.h"
#include "ReviseOrgiDlg.h"
#include "PointCheckDlg.h"
#include "ReviseResetDlg.h"
#include "SurveyModes.h"

#include "CoorMgrDlg.h"
#include "TaskConvPage.h"
#include "TaskElevPage.h"
#include "TaskFramePage.h"
#include "TaskLocalPage.h"
#include "TaskNewPage.h"
#include "TaskProjPage.h"
#include "ToolAngDlg.h"
#include "ToolCalDlg.h"
#include "ToolCoorDlg.h"
#include "ToolPrjDlg.h"

#include "ChartDxfExchange.h"
#include "CubageDlg.h"
#include "DealEditDatDlg.h"
#include "DealEditSSDlg.h"
#include "DealSampDlg.h"
#include "DealTideDlg.h"
#include "DealTideProcDlg.h"
#include "DealXyzDlg.h"
#include "DrawTransDlg.h"
#include "PostProcessCommands.h"
#include "SectionDlg.h"
#include "SectionLineDlg.h"
#include "ToolPlusDlg.h"
#include "ToolSpeDlg.h"
#include "TransDepDlg.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

// The two reserved integers of the project file. Serialize refills them from the projection height
// just before storing, so a value put here by other code does not reach the file.
int g_nReservedA = 0;
int g_nReservedB = 0;

namespace {

// The projection height is kept in the project file's two reserved integers (fields 14 and 15)
// as the eight bytes of the double, low half first: every reader of the layout takes them and
// writes them back unchanged, and a file from before holds 0 and 0 there, a height of 0.
void HeightToReserved(double height, int& low, int& high) {
    // Minus zero compares equal to 0.0 but has its sign bit set. Replacing it makes a height of
    // zero store as 0 and 0, the same pair older files hold.
    if (height == 0.0) height = 0.0;  // no minus zero
    uint64_t bits = 0;
    std::memcpy(&bits, &height, sizeof bits);
    // For a height of 1.0 the bits are 0x3FF0000000000000, so low is 0 and high is 0x3FF00000, or
    // 1072693248.
    low = static_cast<int>(static_cast<uint32_t>(bits));
    high = static_cast<int>(static_cast<uint32_t>(bits >> 32));
}

// A pair that is no height a project can have was not written as one: height 0.
double HeightFromReserved(int low, int high) {
    // Both halves pass through uint32_t first. A negative low would otherwise be sign-extended and
    // fill the upper half with ones.
    const uint64_t bits = static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 | static_cast<uint32_t>(low);
    double height = 0.0;
    std::memcpy(&height, &bits, sizeof height);
    // NaN fails both comparisons, so it ends as 0.0 like a value out of range.
    return height >= kHeightLowest && height <= kHeightHighest ? height : 0.0;
}

}  // namespace
// The axis chosen in the lines manager. OnLinesManager replaces the name and the end points
// together on OK; cancelling leaves the earlier choice in place.
CString g_strAxisName;
AxisLine g_AxisLine;

namespace {

// Language 1 means English; any other number gives the Chinese text.
CString Choose(const char* zh, const char* en) { return theApp.m_nLanguage == 1 ? CString(en) : CString(zh); }

CString ResOr(UINT id, const char* zh, const char* en) {
    // The string resource wins when it exists. The two literals are the fallback, so a missing
    // resource still gives readable text.
    CString s = LoadResString(id);
    return s.IsEmpty() ? Choose(zh, en) : s;
}

// Everything the project file sets outside the document, kept while a scratch read runs.
struct ProjectGlobals {
    // Construction takes the copy, through these initialisers, and Restore writes it back. A
    // global newly added to Serialize needs a member here and a line in Restore, or checking a
    // file would change the open project.
    CDatum datum = g_ProjectDatum;
    int transType = g_nDatumTransType;
    int fourOn = g_bFourParam;
    FourParam four = g_FourParam;
    int elevOn = g_bElevFit;
    ElevFit elev = g_ElevFit;
    ReviseParams revise = g_ReviseParams;
    PoseParam pose = g_PoseParam;
    int resA = g_nReservedA, resB = g_nReservedB;
    void Restore() const {
        g_ProjectDatum = datum;
        g_nDatumTransType = transType;
        g_bFourParam = fourOn;
        g_FourParam = four;
        g_bElevFit = elevOn;
        g_ElevFit = elev;
        g_ReviseParams = revise;
        g_PoseParam = pose;
        g_nReservedA = resA;
        g_nReservedB = resB;
    }
};

// Throws badClass for a null entry or an object of another class. The null case matters:
// DropRepeatedObjects marks a repeated object that way, and this check is what then refuses the
// file. Entries are read through CObArray so that nothing is cast before its class is known.
template <class Array, class Cls>
void CheckClasses(Array& arr, CRuntimeClass* rtc) {
    for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
        CObject* o = arr.CObArray::GetAt(i);
        if (o == nullptr || !o->IsKindOf(rtc)) throw CArchiveException(CArchiveException::badClass);
    }
    (void)sizeof(Cls);
}

// Frees the objects of an array and of its deleted list, once each, and empties both. An object
// can be in both, since flagging it does not take it out of the array. With arr {A, B} and deleted
// {B, C, C}, B is left to the second loop, the first C is deleted, the second C is found earlier
// in the list and skipped, and then A and B go.
template <class Array>
void DeleteWithDeleted(Array& arr, Array& deleted) {
    // Pointers are compared as they are stored: an entry deleted earlier in the loop is never
    // cast to its class again.
    for (INT_PTR i = 0; i < deleted.GetSize(); ++i) {
        CObject* o = deleted.CObArray::GetAt(i);
        bool inArray = false;
        for (INT_PTR j = 0; j < arr.GetSize() && !inArray; ++j) inArray = arr.CObArray::GetAt(j) == o;
        // An object removed by a purge and also listed twice is deleted once.
        for (INT_PTR k = 0; k < i && !inArray; ++k) inArray = deleted.CObArray::GetAt(k) == o;
        if (!inArray) delete o;
    }
    // Through the base: a refused file may have left an object of another class here.
    for (INT_PTR i = 0; i < arr.GetSize(); ++i) delete arr.CObArray::GetAt(i);
    arr.RemoveAll();
    deleted.RemoveAll();
}

template <class Array>
void RemoveDeleted(Array& arr) {
    // Runs backwards because RemoveAt moves the later entries down by one; going forwards would
    // skip the entry after a removed one. Just the pointer is removed. The object stays alive in
    // the matching deleted list, which DeleteWithDeleted frees.
    for (INT_PTR i = arr.GetSize() - 1; i >= 0; --i)
        if (arr.GetAt(i)->IsDeleted()) arr.RemoveAt(i);
}

}  // namespace

// Lets the document template create the document from its runtime class, for which the class needs
// a constructor without arguments.
IMPLEMENT_DYNCREATE(CBrelmontDoc, CDocument)

BEGIN_MESSAGE_MAP(CBrelmontDoc, CDocument)
    ON_COMMAND(CMD_PROJECT_NEW, &CBrelmontDoc::OnNewProject)
    ON_COMMAND(CMD_PROJECT_OPEN, &CBrelmontDoc::OnOpenProject)
    ON_COMMAND(CMD_PROJECT_SAVE, &CBrelmontDoc::OnFileSave)
    ON_COMMAND(CMD_PROJECT_MODIFY, &CBrelmontDoc::OnModifyProject)
    ON_COMMAND(CMD_REUSE_TEMPLATE, &CBrelmontDoc::OnReuseTemplate)
    ON_COMMAND(CMD_RECORD_SETTINGS, &CBrelmontDoc::OnRecordSettings)
    ON_COMMAND(CMD_ANTENNA_CORRECTION, &CBrelmontDoc::OnAntennaCorrection)
    ON_COMMAND(CMD_FIXED_CORRECTION, &CBrelmontDoc::OnFixedCorrection)
    ON_COMMAND(CMD_DELAY_CORRECTION, &CBrelmontDoc::OnDelayCorrection)
    ON_COMMAND(CMD_YAW_SETTINGS, &CBrelmontDoc::OnYawSettings)
    ON_COMMAND(CMD_CUSTOM_VIEW, &CBrelmontDoc::OnCustomView)
    ON_COMMAND(CMD_POINT_NUMBER_TO_NAME, &CBrelmontDoc::OnPointNumberToName)
    ON_COMMAND(CMD_LINES_MANAGER, &CBrelmontDoc::OnLinesManager)
    ON_COMMAND(CMD_IMAGE_INTERACTION, &CBrelmontDoc::OnImageInteraction)
    ON_COMMAND(CMD_SITE_CALIBRATION, &CBrelmontDoc::OnSiteCalibration)
    ON_COMMAND(CMD_RESET_GRID, &CBrelmontDoc::OnResetGrid)
    ON_COMMAND(CMD_TOOL_COORDINATES, &CBrelmontDoc::OnToolCoordinates)
    ON_COMMAND(CMD_TOOL_FORWARD, &CBrelmontDoc::OnToolForward)
    ON_COMMAND(CMD_TOOL_INVERSE, &CBrelmontDoc::OnToolInverse)
    ON_COMMAND(CMD_TOOL_PROJECTION, &CBrelmontDoc::OnToolProjection)
    ON_COMMAND(CMD_EDIT_POSITION_FILE, &CBrelmontDoc::OnEditPositionFile)
    ON_COMMAND(CMD_EDIT_DEPTH_FILE, &CBrelmontDoc::OnEditDepthFile)
    ON_COMMAND(CMD_SHIFT_POSITION_FILE, &CBrelmontDoc::OnShiftPositionFile)
    ON_COMMAND(CMD_SHIFT_DEPTH_FILE, &CBrelmontDoc::OnShiftDepthFile)
    ON_COMMAND(CMD_SHIFT_SAMPLE_FILE, &CBrelmontDoc::OnShiftSampleFile)
    ON_COMMAND(CMD_DEPTH_SAMPLE, &CBrelmontDoc::OnDepthSample)
    ON_COMMAND(CMD_DEPTH_SCATTER, &CBrelmontDoc::OnDepthScatter)
    ON_COMMAND(CMD_SOUNDER_DEVIATION, &CBrelmontDoc::OnSounderDeviation)
    ON_COMMAND(CMD_DYNAMIC_WATERLINE, &CBrelmontDoc::OnDynamicWaterline)
    ON_COMMAND(CMD_EDIT_TIDE, &CBrelmontDoc::OnEditTide)
    ON_COMMAND(CMD_TIDE_CORRECTION, &CBrelmontDoc::OnTideCorrection)
    ON_COMMAND(CMD_DEPTH_CONVERSION, &CBrelmontDoc::OnDepthConversion)
    ON_COMMAND(CMD_SECTION_DATA, &CBrelmontDoc::OnSectionData)
    ON_COMMAND(CMD_CROSS_SECTION, &CBrelmontDoc::OnCrossSection)
    ON_COMMAND(CMD_STORAGE_CAPACITY, &CBrelmontDoc::OnStorageCapacity)
    ON_COMMAND(CMD_COMMON_CONVERSION, &CBrelmontDoc::OnCommonConversion)
    ON_COMMAND(CMD_CUSTOM_CONVERSION, &CBrelmontDoc::OnCustomConversion)
END_MESSAGE_MAP()

CBrelmontDoc::CBrelmontDoc() = default;

CBrelmontDoc::~CBrelmontDoc() {
    // Also runs for the scratch document of IsReadableProject, and so frees whatever a trial read
    // managed to load.
    DeleteAllGraphs();
    if (m_fileRecHigh.IsOpen()) m_fileRecHigh.Close();
    if (m_fileRecLow.IsOpen()) m_fileRecLow.Close();
}

BOOL CBrelmontDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

BOOL CBrelmontDoc::IsModified() { return CDocument::IsModified(); }
void CBrelmontDoc::SetModifiedFlag(BOOL bModified) { CDocument::SetModifiedFlag(bModified); }

// The sequence of fields is the file format. Nothing in the header part names a field, so the
// storing and loading branches must list the same fields, with the same types, in the same order;
// a change to one side alone shifts the values after it. The corrections, datum, fits and sentence
// layout go straight to and from globals, so even a scratch document overwrites the open project's
// values.
void CBrelmontDoc::Serialize(CArchive& ar) {
    CDatum& d = g_ProjectDatum;
    ReviseParams& r = g_ReviseParams;
    PoseParam& p = g_PoseParam;
    PoseParam::Item* items[3] = {&p.heading, &p.roll, &p.pitch};
    if (ar.IsStoring()) {
        ar << m_strProjectName << m_strProjectDate << m_strProjectDir << m_strOperator << m_strComment;
        ar << m_nReserved1 << m_nReserved2;
        ar << m_strAuxDir1 << m_strRecordDir << m_strAuxDir2 << m_strAuxFile1 << m_strRecFileHigh << m_strAuxFile2;
        // Must come before the next line, which writes the pair filled here.
        HeightToReserved(d.m_dMapHigh, g_nReservedA, g_nReservedB);
        ar << g_nReservedA << g_nReservedB;
        ar << r.dCompass << r.dDepthDatum << r.dAntennaHeight << r.dAntennaDx << r.dAntennaDy << r.dDelay
           << r.dFixedDx << r.dFixedDy << r.dRefX0 << r.dRefY0;
        ar << m_strEllipsoidName << m_nProjIndex;
        ar << d.m_dA << d.m_dF << d.m_strB0 << d.m_strL0 << d.m_dM << d.m_dN0 << d.m_dE0;
        ar << g_nDatumTransType;
        ar << d.m_dDx << d.m_dDy << d.m_dDz << d.m_dEx << d.m_dEy << d.m_dEz << d.m_dK;
        ar << g_bFourParam;
        ar << g_FourParam.dX0 << g_FourParam.dY0 << g_FourParam.dDx << g_FourParam.dDy << g_FourParam.dK
           << g_FourParam.dAngle;
        ar << g_bElevFit;
        ar << g_ElevFit.dX0 << g_ElevFit.dY0 << g_ElevFit.dA1 << g_ElevFit.dA2 << g_ElevFit.dA0;
        ar << p.strHeader << p.nTail << p.nMult;
        for (auto* it : items) ar << it->strLetter << it->nStart << it->nLength << it->dDeviation;
        // Purges before the arrays are written below, so flagged objects and lines of a single
        // vertex stay out of the file.
        PurgeDeletedGraphs();
    } else {
        ar >> m_strProjectName >> m_strProjectDate >> m_strProjectDir >> m_strOperator >> m_strComment;
        ar >> m_nReserved1 >> m_nReserved2;
        ar >> m_strAuxDir1 >> m_strRecordDir >> m_strAuxDir2 >> m_strAuxFile1 >> m_strRecFileHigh >> m_strAuxFile2;
        ar >> g_nReservedA >> g_nReservedB;
        d.m_dMapHigh = HeightFromReserved(g_nReservedA, g_nReservedB);
        ar >> r.dCompass >> r.dDepthDatum >> r.dAntennaHeight >> r.dAntennaDx >> r.dAntennaDy >> r.dDelay >>
            r.dFixedDx >> r.dFixedDy >> r.dRefX0 >> r.dRefY0;
        ar >> m_strEllipsoidName >> m_nProjIndex;
        ar >> d.m_dA >> d.m_dF >> d.m_strB0 >> d.m_strL0 >> d.m_dM >> d.m_dN0 >> d.m_dE0;
        d.m_strBm = d.m_strB0;  // the height lifts the surface at the origin latitude, as the pages set it
        ar >> g_nDatumTransType;
        ar >> d.m_dDx >> d.m_dDy >> d.m_dDz >> d.m_dEx >> d.m_dEy >> d.m_dEz >> d.m_dK;
        ar >> g_bFourParam;
        ar >> g_FourParam.dX0 >> g_FourParam.dY0 >> g_FourParam.dDx >> g_FourParam.dDy >> g_FourParam.dK >>
            g_FourParam.dAngle;
        ar >> g_bElevFit;
        ar >> g_ElevFit.dX0 >> g_ElevFit.dY0 >> g_ElevFit.dA1 >> g_ElevFit.dA2 >> g_ElevFit.dA0;
        ar >> p.strHeader >> p.nTail >> p.nMult;
        for (auto* it : items) ar >> it->strLetter >> it->nStart >> it->nLength >> it->dDeviation;
    }
    if (ar.IsStoring()) {
        m_arrPline.Serialize(ar);
        m_arrText.Serialize(ar);
        m_arrPoint.Serialize(ar);
        return;
    }
    try {
        m_arrPline.Serialize(ar);
        m_arrText.Serialize(ar);
        m_arrPoint.Serialize(ar);
    } catch (...) {
        // A read that fails halfway may already have put one object in two places. Clearing the
        // repeats here keeps the later cleanup from deleting it twice.
        DropRepeatedObjects();
        throw;
    }
    // Every object is written once: a damaged tag naming an object already read would be
    // deleted twice. The emptied place fails the class check below.
    DropRepeatedObjects();
    // An object of the wrong class in an array would be used as the array's class later.
    CheckClasses<decltype(m_arrPline), CPline>(m_arrPline, RUNTIME_CLASS(CPline));
    CheckClasses<decltype(m_arrText), CText>(m_arrText, RUNTIME_CLASS(CText));
    CheckClasses<decltype(m_arrPoint), CSurveyPoint>(m_arrPoint, RUNTIME_CLASS(CSurveyPoint));
    // The points end the file: bytes after them mean the file was read out of step.
    BYTE extra = 0;
    if (ar.Read(&extra, 1) != 0) throw CArchiveException(CArchiveException::genericException);
}

void CBrelmontDoc::DropRepeatedObjects() {
    // One set serves the three arrays, so an object repeated in another array is found as well.
    // The first place keeps the pointer and later ones become null, which deletes harmlessly.
    // Entries are not removed, because a shortened array would pass the class check.
    std::set<CObject*> seen;
    auto drop = [&seen](CObArray& arr) {
        for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
            CObject* o = arr.GetAt(i);
            if (o != nullptr && !seen.insert(o).second) arr.SetAt(i, nullptr);
        }
    };
    drop(m_arrPline);
    drop(m_arrText);
    drop(m_arrPoint);
}

// The library calls this when it starts a new document or opens a file. It clears the graphs and
// the members but leaves the datum, fits and corrections in the globals, which the next load or
// sheet overwrites.
void CBrelmontDoc::DeleteContents() {
    DeleteAllGraphs();
    g_ScanLine = ScanLine();  // the line it was picked from is gone
    ResetProject();
}

void CBrelmontDoc::DeleteAllGraphs() {
    // Both point at lines owned by m_arrPline. They are cleared first, so that nothing follows
    // them into objects deleted below.
    m_pLiveTrack = m_pLiveTrace = nullptr;
    DeleteWithDeleted(m_arrPline, m_arrDelPline);
    DeleteWithDeleted(m_arrPoint, m_arrDelPoint);
    DeleteWithDeleted(m_arrText, m_arrDelText);
}

void CBrelmontDoc::ResetProject() {
    // Mid grey stands for no project; OnNewProject turns it white after its reset.
    m_crBack = 0x808080;
    m_strFileTitle.Empty();
    m_strProjectName.Empty();
    m_strProjectDate.Empty();
    m_strProjectDir.Empty();
    m_strOperator.Empty();
    m_strComment.Empty();
    m_strAuxDir1.Empty();
    m_strRecordDir.Empty();
    m_strAuxDir2.Empty();
    m_strAuxFile1.Empty();
    m_strRecFileHigh.Empty();
    m_strAuxFile2.Empty();
    m_strRecFileLow.Empty();
    m_strEllipsoidName.Empty();
    m_nProjIndex = 0;
    m_nReserved1 = 0;
    m_nReserved2 = 1;
    m_nRecFormat = 0;
    m_nDepFormat = 0;
    // The value 2 is IDCANCEL. Because a reset overwrites the answer, a command that calls
    // PromptSave has to read it before it calls DeleteContents.
    m_nSaveAnswer = 2;
    // The arrays are emptied by DeleteAllGraphs, which owns the objects; emptying here alone
    // would leak them.
    m_MapWindow = MakeInitialMapWindow(nullptr);
}

// Keeps the star at the end of the main window's title in step with the modified flag. The title
// is handled first, since its tests need the flag's old state. "Altmere" becomes "Altmere*" on the
// first change, and a second change adds no further star. Clearing strips the stars at the end,
// even if several have gathered.
void CBrelmontDoc::SetModified(BOOL modified) {
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr) {
        CString title;
        main->GetWindowText(title);
        if (modified) {
            if (!IsModified() && (title.IsEmpty() || title.Right(1) != "*")) title += "*";
        } else if (IsModified() || title.Find('*') >= 0) {
            while (!title.IsEmpty() && title.Right(1) == "*") title = title.Left(title.GetLength() - 1);
        }
        main->SetWindowText(title);
    }
    SetModifiedFlag(modified);
}

// The order sets what lies on top: texts are drawn over lines, and points over both.
void CBrelmontDoc::DrawGraphs(CDC* pDC, CChartViewBase* pView) {
    for (INT_PTR i = 0; i < m_arrPline.GetSize(); ++i) m_arrPline.GetAt(i)->Draw(pDC, pView);
    for (INT_PTR i = 0; i < m_arrText.GetSize(); ++i) m_arrText.GetAt(i)->Draw(pDC, pView);
    for (INT_PTR i = 0; i < m_arrPoint.GetSize(); ++i) m_arrPoint.GetAt(i)->Draw(pDC, pView);
}

BOOL CBrelmontDoc::GetGraphExtent(double* minX, double* minY, double* maxX, double* maxY) {
    BOOL any = FALSE;
    // Objects flagged as deleted don't count towards the extent. If none is left the function
    // returns FALSE and the four values are as the caller passed them, so the result has to be
    // tested before they are used.
    auto widen = [&](CGraph* g) {
        if (g->IsDeleted()) return;
        g->GetBounds(minX, minY, maxX, maxY);
        any = TRUE;
    };
    for (INT_PTR i = m_arrPline.GetSize() - 1; i >= 0; --i) widen(m_arrPline.GetAt(i));
    for (INT_PTR i = m_arrPoint.GetSize() - 1; i >= 0; --i) widen(m_arrPoint.GetAt(i));
    for (INT_PTR i = m_arrText.GetSize() - 1; i >= 0; --i) widen(m_arrText.GetAt(i));
    return any;
}

void CBrelmontDoc::PurgeDeletedGraphs() {
    for (INT_PTR i = 0; i < m_arrPline.GetSize(); ++i) {
        CPline* line = m_arrPline.GetAt(i);
        // A line being recorded grows with its next fix.
        if (line == m_pLiveTrack || line == m_pLiveTrace) continue;
        // A line with a single vertex has no length to show and is treated as deleted. The test of
        // m_bDeleted keeps a line already flagged from being listed a second time here.
        if (line->GetVertexCount() == 1 && !line->m_bDeleted) {
            line->m_bDeleted = TRUE;
            // Listed so that clearing the project still deletes it once purged.
            m_arrDelPline.Add(line);
        }
    }
    RemoveDeleted(m_arrPline);
    RemoveDeleted(m_arrText);
    RemoveDeleted(m_arrPoint);
}

void CBrelmontDoc::ExportGraphsText(FILE* fp) {
    WriteChartObjectsText(fp, ChartObjectsOf(m_arrPline, m_arrPoint, m_arrText));
}

void CBrelmontDoc::BuildPlineMgrList() {
    // The list is rebuilt from nothing, so call this just before it is shown, as OnLinesManager
    // does. AddHead reverses the order: lines A, B, C in the array are listed as C, B, A.
    g_PlineMgrList.RemoveAll();
    for (INT_PTR i = 0; i < m_arrPline.GetSize(); ++i) {
        CPline* line = m_arrPline.GetAt(i);
        pline_mgr rec;
        rec.nKind = line->m_nKind;
        rec.strName = line->m_strName;
        rec.nCount = line->GetVertexCount();
        CFloatPoint first = line->FirstVertex();
        CFloatPoint last = line->LastVertex();
        rec.dStartX = first.x;
        rec.dStartY = first.y;
        rec.dEndX = last.x;
        rec.dEndY = last.y;
        g_PlineMgrList.AddHead(rec);
    }
}

// Tests just the first view of the document. If that one has another class, or there is no view,
// the user sees a message and the caller gets null.
CView* CBrelmontDoc::GetView(CRuntimeClass* pClass) {
    POSITION pos = GetFirstViewPosition();
    CView* view = pos ? GetNextView(pos) : nullptr;
    if (view != nullptr && view->IsKindOf(pClass)) return view;
    AfxMessageBox("Failed!", MB_OK);
    return nullptr;
}

void CBrelmontDoc::ResetIniForNewProject(const CString& iniPath) {
    // WritePrivateProfileString would create a missing file. The test before each group means an
    // existing settings file is updated, but none is made here.
    if (PathFileExists(iniPath)) {
        WritePrivateProfileString("Global Setting", "DxfShow", "0", iniPath);
        WritePrivateProfileString("Global Setting", "DxfPath", "", iniPath);
    }
    if (PathFileExists(iniPath)) {
        WritePrivateProfileString("DevCom Setting", "WORK", "0", iniPath);
        WritePrivateProfileString("DevCom Setting", "TAG", "0", iniPath);
        WritePrivateProfileString("DevCom Setting", "Status", "0", iniPath);
    }
    if (PathFileExists(iniPath)) WritePrivateProfileString("Coordinate Lib", "sPath", "", iniPath);
}

// Asks about unsaved changes and returns FALSE if the user cancels. The exact answer stays in
// m_nSaveAnswer for the caller, which does the saving itself on IDYES. An unmodified project gets
// IDNO without a question.
BOOL CBrelmontDoc::PromptSave() {
    if (IsModified()) {
        const CString text =
            JoinWords(m_strFileTitle, ResOr(43280, "已被修改，是否保存？", "has been modified. Do you want to save it?"));
        CString caption = ResOr(57344, "Quorvane", "Quorvane");
        CWnd* owner = nullptr;
        POSITION pos = GetFirstViewPosition();
        if (pos) owner = GetNextView(pos);
        m_nSaveAnswer = ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, caption, MB_YESNOCANCEL);
    } else {
        m_nSaveAnswer = IDNO;
    }
    return m_nSaveAnswer != IDCANCEL;
}

// Sets the flag that GetProjectFolder in the application tests, and brings up the toolbars and
// menu of an open project. Nothing happens while the main window is missing or of another class.
void CBrelmontDoc::MarkProjectOpen() {
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
        frame->m_bProjectOpen = TRUE;
        frame->ShowToolBars(TRUE);
        frame->SwitchMenu(TRUE);
    }
}

// Hands the current datum to SetSystem. Filling g_ProjectDatum alone does not do this, so call it
// after the datum's fields have changed.
void CBrelmontDoc::InstallSystem() { SetSystem(g_ProjectDatum.GetSystemParameters()); }

namespace {

// The property sheet shared by the new and modify commands. It keeps pointers to its pages, so the
// pages are declared before it: members are destroyed in reverse order, and the sheet goes first.
struct ProjectSheet {
    CTaskNewPage pageNew;
    CTaskFramePage pageFrame;
    CTaskProjPage pageProj;
    CTaskConvPage pageConv;
    CTaskLocalPage pageLocal;
    CTaskElevPage pageElev;
    CPropertySheetWithLogoDlg sheet;
    explicit ProjectSheet(const CString& caption) : sheet(static_cast<LPCTSTR>(caption)) {
        // Removes the Apply button. The callers read the pages once, after DoModal returns IDOK,
        // so there is no moment at which an applied value would be taken.
        sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
        sheet.SetLogoText("Quorvane");
        sheet.AddPage(&pageNew);
        sheet.AddPage(&pageFrame);
        sheet.AddPage(&pageProj);
        sheet.AddPage(&pageConv);
        sheet.AddPage(&pageLocal);
        sheet.AddPage(&pageElev);
    }
};

// Steps 7 to 11 of taking the sheet's values: ellipsoid, projection, datum shift, fits.
void TakeCoordinatePages(ProjectSheet& s, CString& ellipsoidName, int& projIndex) {
    // The name and the projection index come back through the two references, and the other values
    // go to the globals. Number fields pass through atof, which gives 0 for an empty field or text
    // that is no number.
    CDatum& d = g_ProjectDatum;
    ellipsoidName = s.pageFrame.m_strEllipseName;
    d.m_strName = s.pageFrame.m_strEllipseName;
    d.m_dA = atof(s.pageFrame.m_strA);
    d.m_dF = atof(s.pageFrame.m_strF);
    projIndex = s.pageProj.m_nProjType;
    d.m_strB0 = FieldTextToColonForm(s.pageProj.m_strB0);
    d.m_strL0 = FieldTextToColonForm(s.pageProj.m_strL0);
    // Follows the origin latitude here just as it does when Serialize loads a file, so a project
    // behaves the same before and after it is saved.
    d.m_strBm = d.m_strB0;
    d.m_dM = atof(s.pageProj.m_strScale);
    d.m_dN0 = atof(s.pageProj.m_strN0);
    d.m_dE0 = atof(s.pageProj.m_strE0);
    d.m_dMapHigh = atof(s.pageProj.m_strHeight);
    g_nDatumTransType = s.pageConv.m_nTransType;
    d.m_dDx = atof(s.pageConv.m_strDx);
    d.m_dDy = atof(s.pageConv.m_strDy);
    d.m_dDz = atof(s.pageConv.m_strDz);
    d.m_dEx = FieldTextToRadians(s.pageConv.m_strEx);
    d.m_dEy = FieldTextToRadians(s.pageConv.m_strEy);
    d.m_dEz = FieldTextToRadians(s.pageConv.m_strEz);
    // The page shows the scale difference in parts per million: "12.5" is stored as 0.0000125.
    d.m_dK = atof(s.pageConv.m_strK) * 1e-6;
    // Runs once the datum is complete; a field set after this line would not be part of the
    // installed system.
    SetSystem(d.GetSystemParameters());
    g_bFourParam = s.pageLocal.m_bHorAdj;
    g_FourParam.dX0 = atof(s.pageLocal.m_strOrgX);
    g_FourParam.dY0 = atof(s.pageLocal.m_strOrgY);
    g_FourParam.dDx = atof(s.pageLocal.m_strTransX);
    g_FourParam.dDy = atof(s.pageLocal.m_strTransY);
    g_FourParam.dK = atof(s.pageLocal.m_strScale);
    g_FourParam.dAngle = FieldTextToRadians(s.pageLocal.m_strRotation);
    g_bElevFit = s.pageElev.m_bVerAdj;
    g_ElevFit.dX0 = atof(s.pageElev.m_strX0);
    g_ElevFit.dY0 = atof(s.pageElev.m_strY0);
    g_ElevFit.dA0 = atof(s.pageElev.m_strA0);
    // The two slopes are entered in parts per million, so "3" becomes 0.000003. The constant dA0
    // above is taken as typed.
    g_ElevFit.dA1 = atof(s.pageElev.m_strA1) * 1e-6;
    g_ElevFit.dA2 = atof(s.pageElev.m_strA2) * 1e-6;
}

}  // namespace

// Finds the first chart view with a recording under way. A paused recording counts too, since it
// can go on and must find the same project and grid.
CBrelmontView* CBrelmontDoc::RecordingView() {
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* view = dynamic_cast<CBrelmontView*>(GetNextView(pos));
        if (!view) continue;
        const int state = view->m_modes.m_nRecordState;
        if (state == SurveyModes::kRecording || state == SurveyModes::kPaused) return view;
    }
    return nullptr;
}

// TRUE means the command was refused and the user has been told, so the caller must return at
// once. Commands that replace the project or its grid call this before they change anything.
BOOL CBrelmontDoc::RefuseWhileRecording() {
    CBrelmontView* view = RecordingView();
    if (!view) return FALSE;
    MessageBoxById(view->GetSafeHwnd(), kIdsStopRecordFirst, MB_OK);
    return TRUE;
}

BOOL CBrelmontDoc::SaveModified() {
    // The library's own opening (a file dropped on the window) replaces the project as well.
    if (RefuseWhileRecording()) return FALSE;
    return CDocument::SaveModified();
}

void CBrelmontDoc::OnNewProject() {
    if (RefuseWhileRecording()) return;
    ProjectSheet s(ResOr(43300, "新建工程", "New Project"));
    // Offers the current project's folder as the starting place. The sheet keeps its own copy,
    // which survives the reset below.
    s.pageNew.m_strFolder = m_strProjectDir;
    if (!PromptSave()) return;
    if (m_nSaveAnswer == IDYES) {
        // The name, the answer and the folder are used here while they still belong to the old
        // project; the DeleteContents call below clears them.
        m_strFileTitle = m_strProjectName + ".svp";
        CProjectFileDialog dlg(FALSE, "svp", m_strFileTitle, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                               "Brelmont(*.svp)|*.svp||");
        if (dlg.DoModal() == IDOK) m_strProjectDir = dlg.GetPathName();
        // A cancelled dialog leaves a folder path: the save fails with its message and the
        // command goes on.
        DoSave(m_strProjectDir);
    }
    if (s.sheet.DoModal() == IDOK) {
        MarkProjectOpen();
        DeleteContents();
        // The library's version calls DeleteContents again and clears the path, so the new
        // project's fields have to be filled after it.
        CDocument::OnNewDocument();
        m_strProjectName = s.pageNew.m_strProjectName;
        struct tm parts {};
        time_t t = s.pageNew.m_Time.GetTime();
        // The struct tm counts years from 1900 and months from 0: year 124, month 0, day 5 gives
        // "20240105". A time that can't be converted gives "00000000".
        if (localtime_r(&t, &parts) != nullptr)
            m_strProjectDate.Format("%.4d%.2d%.2d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
        else
            m_strProjectDate.Format("%.4d%.2d%.2d", 0, 0, 0);
        m_strProjectDir = s.pageNew.m_strSavePath;
        m_strOperator = s.pageNew.m_strOperator;
        m_strComment = s.pageNew.m_strComments;
        m_strProjectDir = EnsureSubFolder(m_strProjectDir, m_strProjectName);
        // The record folder and both auxiliary folders start as the project's own folder, with its
        // name already added.
        m_strAuxDir2 = m_strRecordDir = m_strAuxDir1 = m_strProjectDir;
        m_strAuxFile2.Empty();
        m_strRecFileHigh.Empty();
        m_strAuxFile1.Empty();
        m_strRecFileLow.Empty();
        // Has to follow the reset, which empties the ellipsoid name and the projection index set
        // here.
        TakeCoordinatePages(s, m_strEllipsoidName, m_nProjIndex);
        m_strFileTitle = m_strProjectName + ".svp";
        m_crBack = 0xFFFFFF;
        // Folder and title are joined as they are, so the folder must end in a separator. FALSE
        // keeps the path out of the recent file list.
        SetPathName(m_strProjectDir + m_strFileTitle, FALSE);
        // Comes after SetPathName, because the library retitles the frame window when the
        // document's path changes.
        if (CWnd* main = AfxGetMainWnd()) main->SetWindowText("Altmere");
        ResetIniForNewProject(theApp.m_strIniFile);
        UpdateAllViews(nullptr);
        ResetChartView();
    }
    SetModifiedFlag(FALSE);
}

// The library's open empties the document before it reads the file. The trial read therefore comes
// first, while the open project can still be kept. A null path becomes an empty one, fails the
// existence test and goes on to the library.
BOOL CBrelmontDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    const CString path = lpszPathName ? lpszPathName : "";
    // A missing file is reported by the library's open; a damaged one leaves the open project.
    if (PathFileExists(path) && !IsReadableProject(path)) {
        CArchiveException e(CArchiveException::genericException, path);
        ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    return CDocument::OnOpenDocument(lpszPathName);
}

BOOL CBrelmontDoc::IsReadableProject(const CString& path) {
    // Serialize writes to the globals whichever document it runs on. They are copied before the
    // trial read and put back after it, whether the read succeeds or fails.
    ProjectGlobals saved;
    BOOL ok = FALSE;
    CFile file;
    // Returning without Restore is fine here, as nothing has been read yet.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
    // An empty file is no project: the library would open it as an empty one.
    if (file.GetLength() != 0) {
        CBrelmontDoc scratch;
        try {
            // If Serialize throws, the archive is destroyed during unwinding; the flag stops its
            // destructor from flushing at that point.
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
            scratch.Serialize(ar);
            ar.Close();
            ok = TRUE;
        } catch (const CArchiveException&) {
        } catch (const CFileException&) {
        }
        file.Close();
    }
    saved.Restore();
    return ok;
}

void CBrelmontDoc::OnOpenProject() {
    if (RefuseWhileRecording()) return;
    if (!PromptSave()) return;
    BOOL saved = FALSE;
    // Stays FALSE if the user answers no or the save does not succeed, and the early
    // DeleteContents below is then left out.
    if (m_nSaveAnswer == IDYES) saved = DoSave(GetPathName());
    CProjectFileDialog dlg(TRUE, "svp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "Quorvane Files(*.svp)|*.svp|All Files(*.*)|*.*||");
    if (dlg.DoModal() != IDOK) return;
    CString path = dlg.GetPathName();
    // A file that cannot be read is reported by the library's open and the open project stays.
    if (!IsReadableProject(path)) {
        CArchiveException e(CArchiveException::genericException, path);
        ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return;
    }
    MarkProjectOpen();
    if (saved) {
        DeleteContents();
        SetModifiedFlag(FALSE);
        UpdateAllViews(nullptr);
    }
    // The path is set before the load and emptied again if the load fails, so a later save can't
    // write to a file that was not read. The base class is called directly because the trial read
    // has already been done above.
    SetPathName(path, FALSE);
    if (!CDocument::OnOpenDocument(path)) SetPathName("", FALSE);
    // Loading fills g_ProjectDatum but does not install it, so without this call the chart would
    // go on with the previous project's system.
    InstallSystem();
    int slash = path.ReverseFind('/');
    int back = path.ReverseFind('\\');
    // Done after the load, which empties the title. For "C:\a\b.svp" the last separator is at 4
    // and Mid(5) gives "b.svp". With no separator both positions are -1, and Mid(0) keeps the
    // whole text.
    m_strFileTitle = path.Mid((slash > back ? slash : back) + 1);
    if (CWnd* main = AfxGetMainWnd()) main->SetWindowText("Altmere");
    UpdateAllViews(nullptr);
    ResetChartView();
    SetModifiedFlag(FALSE);
}

void CBrelmontDoc::ResetChartView() {
    // Not through GetView, which reports a document without a chart view.
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        if (auto* view = dynamic_cast<CBrelmontView*>(GetNextView(pos))) {
            view->LoadProjectDisplay();
            view->OnViewRefresh();
        }
    }
    // Comes last: callers have installed the new system by now, and the last fix is converted with
    // it.
    RegridLiveFix();
}

void CBrelmontDoc::RegridLiveFix() {
    // The information bar and the ship show the last fix in the grid now in force, not in the one
    // it was read in. The demo boat has no fix of its own to place.
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (auto* view = dynamic_cast<CBrelmontView*>(GetNextView(pos)); view && view->m_nWorkMode != SurveyModes::kDemo)
            view->m_processor.RegridLastFix();
}

void CBrelmontDoc::OnFileSave() {
    // A document without a path has no project file yet. DoSave would ask for a name in that case,
    // so the command does nothing instead.
    if (GetPathName().IsEmpty()) return;
    DoSave(GetPathName());
    SetModified(FALSE);
}

namespace {

// The value with the decimals given ("%f": six), and more where these would change it when it is
// read back: OK takes what a page shows again, as atof of the text times `taken` (1e-6 for a value
// shown in ppm).
CString ExactFixed(double value, int fewest = 6, double taken = 1.0) {
    // Adds decimals until the text reads back as the same double. With six decimals 0.1234567
    // gives "0.123457", which differs; seven give "0.1234567", which matches. If 17 decimals still
    // don't match, the last text is returned. The factor passed as `taken` must be the one
    // TakeCoordinatePages multiplies by, or pressing OK on an untouched sheet would change the
    // project.
    CString text;
    for (int decimals = fewest; decimals <= 17; ++decimals) {
        text.Format("%.*f", decimals, value / taken);
        if (atof(text) * taken == value) break;
    }
    return text;
}

}  // namespace

void CBrelmontDoc::OnModifyProject() {
    if (RefuseWhileRecording()) return;
    ProjectSheet s(ResOr(43301, "修改工程", "Modify project"));
    const CDatum& d = g_ProjectDatum;
    // The pages receive copies as text. Members and globals are first written after OK, so
    // cancelling leaves the project as it was.
    s.pageNew.m_strProjectName = m_strProjectName;
    s.pageNew.m_strSavePath = m_strProjectDir;
    s.pageNew.m_strOperator = m_strOperator;
    s.pageNew.m_strComments = m_strComment;
    s.pageFrame.m_strEllipseName = m_strEllipsoidName;
    s.pageFrame.m_strA = ExactFixed(d.m_dA);
    s.pageFrame.m_strF = ExactFixed(d.m_dF);
    s.pageProj.m_nProjType = m_nProjIndex;
    s.pageProj.m_strB0 = RecordAngleToFieldText(d.m_strB0);
    s.pageProj.m_strL0 = RecordAngleToFieldText(d.m_strL0);
    s.pageProj.m_strScale = ExactFixed(d.m_dM, 8);
    s.pageProj.m_strN0 = ExactFixed(d.m_dN0, 6);
    s.pageProj.m_strE0 = ExactFixed(d.m_dE0, 6);
    s.pageProj.m_strHeight = ExactFixed(d.m_dMapHigh, 6);
    s.pageConv.m_strDx = ExactFixed(d.m_dDx, 2);
    s.pageConv.m_strDy = ExactFixed(d.m_dDy, 2);
    s.pageConv.m_strDz = ExactFixed(d.m_dDz, 2);
    s.pageConv.m_nTransType = g_nDatumTransType;
    s.pageConv.m_strEx = RadiansToFieldText(d.m_dEx);
    s.pageConv.m_strEy = RadiansToFieldText(d.m_dEy);
    s.pageConv.m_strEz = RadiansToFieldText(d.m_dEz);
    // The factor 1e-6 pairs with the one applied to this field in TakeCoordinatePages. The two
    // elevation slopes below follow the same rule.
    s.pageConv.m_strK = ExactFixed(d.m_dK, 8, 1e-6);
    s.pageLocal.m_bHorAdj = g_bFourParam;
    s.pageLocal.m_strOrgX = ExactFixed(g_FourParam.dX0, 3);
    s.pageLocal.m_strOrgY = ExactFixed(g_FourParam.dY0, 3);
    s.pageLocal.m_strTransX = ExactFixed(g_FourParam.dDx, 3);
    s.pageLocal.m_strTransY = ExactFixed(g_FourParam.dDy, 3);
    s.pageLocal.m_strScale = ExactFixed(g_FourParam.dK, 8);
    s.pageLocal.m_strRotation = RadiansToFieldText(g_FourParam.dAngle);
    s.pageElev.m_bVerAdj = g_bElevFit;
    s.pageElev.m_strX0 = ExactFixed(g_ElevFit.dX0, 3);
    s.pageElev.m_strY0 = ExactFixed(g_ElevFit.dY0, 3);
    s.pageElev.m_strA0 = ExactFixed(g_ElevFit.dA0, 3);
    s.pageElev.m_strA1 = ExactFixed(g_ElevFit.dA1, 8, 1e-6);
    s.pageElev.m_strA2 = ExactFixed(g_ElevFit.dA2, 8, 1e-6);
    if (s.sheet.DoModal() != IDOK) return;
    m_strProjectName = s.pageNew.m_strProjectName;
    m_strProjectDir = s.pageNew.m_strSavePath;
    m_strOperator = s.pageNew.m_strOperator;
    m_strComment = s.pageNew.m_strComments;
    TakeCoordinatePages(s, m_strEllipsoidName, m_nProjIndex);
    m_strFileTitle = m_strProjectName + ".svp";
    // TakeCoordinatePages has installed the new system by now, so the last fix can be placed in
    // it.
    RegridLiveFix();
}

void CBrelmontDoc::OnReuseTemplate() {
    if (RefuseWhileRecording()) return;
    CCoorMgrDlg dlg;
    // OK alone is not enough: the dialog must also report that the chosen entry is to be reused.
    if (dlg.DoModal() != IDOK || !dlg.m_bReuse) return;
    const CDatumParam set = dlg.m_SelParam;
    CDatum& d = g_ProjectDatum;
    m_strEllipsoidName = set.m_datum.m_strName;
    m_nProjIndex = set.m_nProjType;
    // The template's values are copied as they stand. The unit conversions in TakeCoordinatePages
    // belong to text typed on the pages and must not be applied here.
    d.m_dA = set.m_datum.m_dA;
    d.m_dF = set.m_datum.m_dF;
    d.m_strB0 = set.m_datum.m_strB0;
    d.m_strL0 = set.m_datum.m_strL0;
    d.m_strBm = set.m_datum.m_strBm;
    d.m_dM = set.m_datum.m_dM;
    d.m_dN0 = set.m_datum.m_dN0;
    d.m_dE0 = set.m_datum.m_dE0;
    d.m_dMapHigh = set.m_datum.m_dMapHigh;
    d.m_dDx = set.m_datum.m_dDx;
    d.m_dDy = set.m_datum.m_dDy;
    d.m_dDz = set.m_datum.m_dDz;
    d.m_dEx = set.m_datum.m_dEx;
    d.m_dEy = set.m_datum.m_dEy;
    d.m_dEz = set.m_datum.m_dEz;
    d.m_dK = set.m_datum.m_dK;
    g_nDatumTransType = set.m_nTransType;
    // Called after the last datum field is copied, and before the regrid at the end, which needs
    // the installed system.
    InstallSystem();
    g_bFourParam = set.m_bHorAdj;
    g_FourParam.dX0 = set.m_Hor.dOrgx;
    g_FourParam.dY0 = set.m_Hor.dOrgy;
    g_FourParam.dDx = set.m_Hor.dTransx;
    g_FourParam.dDy = set.m_Hor.dTransy;
    g_FourParam.dK = set.m_Hor.dCk;
    g_FourParam.dAngle = set.m_Hor.dCa;
    g_bElevFit = set.m_bVerAdj;
    g_ElevFit.dX0 = set.m_Ver.dX0;
    g_ElevFit.dY0 = set.m_Ver.dY0;
    g_ElevFit.dA1 = set.m_Ver.dA1;
    g_ElevFit.dA2 = set.m_Ver.dA2;
    g_ElevFit.dA0 = set.m_Ver.dA0;
    RegridLiveFix();
}

void CBrelmontDoc::OnPointNumberToName() {
    // Replaces the names with positions counted from 1, so the third point in the array becomes
    // "3". Earlier names are lost.
    for (INT_PTR i = 0; i < m_arrPoint.GetSize(); ++i) m_arrPoint.GetAt(i)->m_strName.Format("%d", static_cast<int>(i + 1));
}

void CBrelmontDoc::OnLinesManager() {
    BuildPlineMgrList();
    CPlineManagerDlg dlg;
    if (dlg.DoModal() != IDOK) return;
    g_strAxisName = dlg.m_strName;
    g_AxisLine = {dlg.m_dStartX, dlg.m_dStartY, dlg.m_dEndX, dlg.m_dEndY};
}

void CBrelmontDoc::OnImageInteraction() {
    ImportedChartObjects imported;
    int choice = RunImageInteraction(nullptr, ChartObjectsOf(m_arrPline, m_arrPoint, m_arrText), imported);
    // A negative choice or an empty import leaves the arrays and the modified flag untouched, so
    // looking at the dialog does not prompt a save later.
    if (choice < 0 || imported.Count() == 0) return;
    AppendImportedObjects(imported, m_arrPline, m_arrPoint, m_arrText);
    SetModified(TRUE);
    UpdateAllViews(nullptr);
}

namespace {
// For commands whose dialog takes nothing from the document and whose result is not needed. A
// command that fills the dialog first, or acts on OK, creates the dialog itself.
template <class Dlg>
void RunModal() {
    Dlg dlg;
    dlg.DoModal();
}
}  // namespace

void CBrelmontDoc::OnRecordSettings() { RunModal<CRecordSet>(); }
void CBrelmontDoc::OnYawSettings() { RunModal<CLeeWaySetDlg>(); }
void CBrelmontDoc::OnCustomView() { RunModal<CViewCustomDlg>(); }
void CBrelmontDoc::OnSiteCalibration() {
    // Its solution becomes the project's plane transform: a new grid.
    if (RefuseWhileRecording()) return;
    CPointCheckDlg dlg;
    // Cancelling installs no new transform, so the last fix is regridded on OK alone.
    if (dlg.DoModal() == IDOK) RegridLiveFix();
}
// The reset-grid values are collected but not used.
void CBrelmontDoc::OnResetGrid() { RunModal<CReviseResetDlg>(); }

void CBrelmontDoc::OnAntennaCorrection() {
    // A reference to the global, so the assignments after OK change the corrections directly. They
    // are saved in the project file, which is why the command ends by marking the project
    // modified; cancelling does neither.
    ReviseParams& r = g_ReviseParams;
    CReviseAnteDlg dlg;
    dlg.m_strDx.Format("%.3f", r.dAntennaDx);
    dlg.m_strDy.Format("%.3f", r.dAntennaDy);
    dlg.m_strHeight.Format("%.3f", r.dAntennaHeight);
    dlg.m_strDatum.Format("%.3f", r.dDepthDatum);
    dlg.m_strCompass.Format("%.3f", r.dCompass);
    if (dlg.DoModal() != IDOK) return;
    r.dAntennaDx = atof(dlg.m_strDx);
    r.dAntennaDy = atof(dlg.m_strDy);
    r.dAntennaHeight = atof(dlg.m_strHeight);
    r.dDepthDatum = atof(dlg.m_strDatum);
    r.dCompass = atof(dlg.m_strCompass);
    SetModified(TRUE);
}

void CBrelmontDoc::OnFixedCorrection() {
    // Works like the antenna command: the dialog gets text copies with four decimals, and the
    // global is written after OK.
    ReviseParams& r = g_ReviseParams;
    CReviseOrgiDlg dlg;
    dlg.m_strDx.Format("%.4f", r.dFixedDx);
    dlg.m_strDy.Format("%.4f", r.dFixedDy);
    dlg.m_strX0.Format("%.4f", r.dRefX0);
    dlg.m_strY0.Format("%.4f", r.dRefY0);
    if (dlg.DoModal() != IDOK) return;
    r.dFixedDx = atof(dlg.m_strDx);
    r.dFixedDy = atof(dlg.m_strDy);
    r.dRefX0 = atof(dlg.m_strX0);
    r.dRefY0 = atof(dlg.m_strY0);
    SetModified(TRUE);
}

void CBrelmontDoc::OnDelayCorrection() {
    CReviseDelayDlg dlg;
    dlg.m_strDelay.Format("%.2f", g_ReviseParams.dDelay);
    if (dlg.DoModal() != IDOK) return;
    g_ReviseParams.dDelay = atof(dlg.m_strDelay);
    SetModified(TRUE);
}
void CBrelmontDoc::OnToolCoordinates() { RunModal<CToolCoorDlg>(); }
void CBrelmontDoc::OnToolForward() { RunModal<CToolCalDlg>(); }
void CBrelmontDoc::OnToolInverse() { RunModal<CToolAngDlg>(); }
void CBrelmontDoc::OnToolProjection() { RunModal<CToolPrjDlg>(); }
void CBrelmontDoc::OnEditPositionFile() { RunModal<CDealEditDatDlg>(); }
void CBrelmontDoc::OnEditDepthFile() {
    CDealEditSSDlg dlg;
    // Tells the dialog which depth files are being written at the moment. The list is taken when
    // the command starts.
    dlg.m_arrRecording = RecordingFiles();
    dlg.DoModal();
}
std::vector<CString> CBrelmontDoc::RecordingFiles() const {
    std::vector<CString> files;
    // The open handle decides, not the name: a file name stays set after its recording has closed.
    // With no recording the list is empty.
    if (m_fileRecHigh.IsOpen()) files.push_back(m_strRecFileHigh);
    if (m_fileRecLow.IsOpen()) files.push_back(m_strRecFileLow);
    return files;
}
// The first argument selects the kind of file: 0 position, 1 depth, 2 sample. The second hands
// over a path the document already knows; for samples it has none and passes an empty one.
void CBrelmontDoc::OnShiftPositionFile() { RunSystemShiftCommand(0, m_strPosFilePath, RecordingFiles()); }
void CBrelmontDoc::OnShiftDepthFile() { RunSystemShiftCommand(1, m_strRecFileHigh, RecordingFiles()); }
void CBrelmontDoc::OnShiftSampleFile() { RunSystemShiftCommand(2, "", RecordingFiles()); }
void CBrelmontDoc::OnDepthSample() { RunModal<CDealSampDlg>(); }
void CBrelmontDoc::OnDepthScatter() { RunModal<CDealXyzDlg>(); }
// Both depth corrections run through the same routine and differ just in the argument.
void CBrelmontDoc::OnSounderDeviation() { RunDepthCorrectionCommand(SounderDeviation); }
void CBrelmontDoc::OnDynamicWaterline() { RunDepthCorrectionCommand(DynamicWaterline); }
void CBrelmontDoc::OnEditTide() { RunModal<CDealTideDlg>(); }
void CBrelmontDoc::OnTideCorrection() { RunModal<CDealTideProcDlg>(); }
void CBrelmontDoc::OnDepthConversion() { RunModal<CTransDepDlg>(); }
void CBrelmontDoc::OnSectionData() { RunModal<CSectionLineDlg>(); }
void CBrelmontDoc::OnCrossSection() { RunModal<CSectionDlg>(); }
void CBrelmontDoc::OnStorageCapacity() { RunModal<CCubageDlg>(); }
void CBrelmontDoc::OnCommonConversion() { RunModal<CToolPlusDlg>(); }
void CBrelmontDoc::OnCustomConversion() { RunModal<CToolSpeDlg>(); }
