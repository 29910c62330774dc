/*
 * Applies the tide correction to a list of depth files, using the station files checked in a
 * second list, and writes each result under its own file name into a chosen folder. The choose
 * handlers only fill the lists and the folder. OnStart does the work: it collects the checked
 * paths in m_listChecked, loads them into m_listTide, settles all output names, then processes
 * file after file and shows one report at the end.
 */
#include "DealTideProcDlg.h"

#include "BrelmontAppBase.h"
#include "DealOptPage.h"
#include "PostFileLines.h"
#include "PostMessages.h"
#include "ProgressStep.h"
#include "ProjectFileDialog.h"

CDealTideProcDlg::CDealTideProcDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDealTideProcDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TIDEPROC_STATIONS, m_listStations);
    DDX_Text(pDX, IDC_TIDEPROC_PATH, m_strPath);
    DDX_Text(pDX, IDC_TIDEPROC_FOLDER, m_strFolder);
    DDX_Control(pDX, IDC_TIDEPROC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_TIDEPROC_FILES, m_listFiles);
}

BEGIN_MESSAGE_MAP(CDealTideProcDlg, CDialog)
    ON_BN_CLICKED(IDC_TIDEPROC_BROWSE, &CDealTideProcDlg::OnChooseDepthFiles)
    ON_LBN_SELCHANGE(IDC_TIDEPROC_FILES, &CDealTideProcDlg::OnDepthFileSelect)
    ON_BN_CLICKED(IDC_TIDEPROC_CHOOSESTATIONS, &CDealTideProcDlg::OnChooseStations)
    ON_BN_CLICKED(IDC_TIDEPROC_BROWSEFOLDER, &CDealTideProcDlg::OnChooseOutputFolder)
    ON_BN_CLICKED(IDC_TIDEPROC_START, &CDealTideProcDlg::OnStart)
END_MESSAGE_MAP()

BOOL CDealTideProcDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the list controls to their windows; they
    // cannot be used before it.
    CDialog::OnInitDialog();
    m_listFiles.ResetContent();
    m_listStations.DeleteAllItems();
    InitStationList();
    return TRUE;
}

void CDealTideProcDlg::InitStationList() {
    // The check boxes decide which stations OnStart uses, so that style is needed for more than
    // looks.
    m_listStations.SetExtendedStyle(m_listStations.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES |
                                    LVS_EX_FULLROWSELECT);
    const bool english = theApp.m_nLanguage != 0;
    m_listStations.InsertColumn(0, english ? "Tide Station" : "验潮站", LVCFMT_CENTER, 80);
    m_listStations.InsertColumn(1, english ? "Tide Files" : "验潮文件", LVCFMT_LEFT, 240);
}

// Column 1 holds the full path and identifies the station; case is ignored, as in Windows file
// names. A station listed twice would be counted twice in OnStart and turn single off. New rows
// start checked.
void CDealTideProcDlg::AddStationFile(const CString& path) {
    for (int i = 0; i < m_listStations.GetItemCount(); ++i)
        if (m_listStations.GetItemText(i, 1).CompareNoCase(path) == 0) return;
    int row = m_listStations.InsertItem(m_listStations.GetItemCount(), postfile::FileTitleOfPath(path));
    m_listStations.SetItemText(row, 1, path);
    m_listStations.SetCheck(row, TRUE);
}

void CDealTideProcDlg::OnChooseDepthFiles() {
    UpdateData(TRUE);
    CProjectFileDialog dlg(TRUE, "zsm", nullptr, OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           theApp.GetFileFilter(10), this);
    if (dlg.DoModal() == IDOK) {
        POSITION pos = dlg.GetStartPosition();
        while (pos) {
            // After several files are chosen, the path field shows the last one.
            m_strPath = dlg.GetNextPathName(pos);
            m_listFiles.AddString(m_strPath);
        }
    }
    UpdateData(FALSE);
}

void CDealTideProcDlg::OnDepthFileSelect() {
    int sel = m_listFiles.GetCurSel();
    if (sel < 0) return;
    m_listFiles.GetText(sel, m_strPath);
    SetDlgItemText(IDC_TIDEPROC_PATH, m_strPath);
}

void CDealTideProcDlg::OnChooseStations() {
    UpdateData(TRUE);
    CProjectFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           theApp.GetFileFilter(9), this);
    if (dlg.DoModal() != IDOK) return;
    POSITION pos = dlg.GetStartPosition();
    while (pos) AddStationFile(dlg.GetNextPathName(pos));
}

void CDealTideProcDlg::OnChooseOutputFolder() {
    UpdateData(TRUE);
    m_strFolder = ChooseOutputFolder(m_hWnd, m_strFolder);
    UpdateData(FALSE);
}

// Clears the stations of the previous run before loading. With nothing checked the old ones stay,
// but OnStart then stops before using them.
void CDealTideProcDlg::LoadCheckedStations() {
    if (m_listChecked.IsEmpty()) return;
    m_listTide.clear();
    POSITION pos = m_listChecked.GetHeadPosition();
    while (pos) LoadStationFile(m_listChecked.GetNext(pos), m_listTide);
}

void CDealTideProcDlg::OnStart() {
    UpdateData(TRUE);
    const int n = m_listFiles.GetCount();
    if (n == 0) {
        MessageBox("没有选择待处理的水深文件", nullptr, MB_OK);
        return;
    }
    if (m_strFolder.IsEmpty()) {
        MessageBox("请选择保存处理后文件保存目录！", nullptr, MB_OK);
        return;
    }
    // Rebuilt at each start, so check marks changed since the last run take effect.
    m_listChecked.RemoveAll();
    for (int i = 0; i < m_listStations.GetItemCount(); ++i)
        if (m_listStations.GetCheck(i)) m_listChecked.AddTail(m_listStations.GetItemText(i, 1));
    LoadCheckedStations();
    const int m = static_cast<int>(m_listChecked.GetCount());
    if (m == 0) {
        MessageBox("没有选择验潮站文件！", nullptr, MB_OK);
        return;
    }
    const BOOL single = m == 1;
    std::vector<CString> inputs, outputs;
    for (int i = 0; i < n; ++i) {
        CString input;
        m_listFiles.GetText(i, input);
        inputs.push_back(input);
        // Folder and name are joined as they stand, so m_strFolder must end with a backslash:
        // "D:\out\" and "a.zsm" give "D:\out\a.zsm". Inputs and outputs share the same index.
        outputs.push_back(m_strFolder + postfile::FileNameOfPath(input));
    }
    // Asked once for the whole list, before the first file is processed; a refusal leaves every
    // file untouched.
    if (!AskReplaceFiles(m_hWnd, OutputsThatReplace(outputs, inputs))) return;
    // Each file takes 100 units of the bar. With three files the range is 0 to 300, and the second
    // file runs from 100 to 200.
    m_progress.SetRange32(0, 100 * n);
    m_progress.SetPos(0);
    FileReport report;
    for (int i = 0; i < n; ++i) {
        const CString& input = inputs[static_cast<size_t>(i)];
        const CString& output = outputs[static_cast<size_t>(i)];
        const TideOutcome done = ProcessTideFile(input, output, m_listTide, single, 100 * i,
                                                 [this](int pos) { StepProgress(m_progress, pos); });
        // A failed file does not stop the run. Its report line names the output when that could
        // not be written, otherwise the input.
        if (done) {
            CString line = PostText(IDS_REPORT_FILE_TIDE, output, PostNumber(done.lines), PostNumber(done.changed));
            if (done.unreadable > 0) line += "\n" + PostText(IDS_REPORT_TIDE_UNREADABLE, PostNumber(done.unreadable));
            report.Written(line);
        } else
            report.NotWritten(done.fault == postfile::FileFault::CannotWrite ? output : input, done.fault);
        // Brings the bar to the end of this file's share, even when processing failed early.
        StepProgress(m_progress, 100 * (i + 1));
    }
    StepProgress(m_progress, 100 * n);
    report.Show(m_hWnd);
}
