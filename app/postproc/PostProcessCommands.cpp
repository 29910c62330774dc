/*
 * Runs two commands that each open a modal property sheet. The depth correction gathers its
 * settings on two pages, then takes the inputs from the global g_DealFileList, writes a corrected
 * file for each and reports them together. The system shift only prepares its page and opens the
 * sheet; it does nothing with the sheet's answer.
 */
#include "PostProcessCommands.h"

#include "BrelmontAppBase.h"
#include "DealDepthPage.h"
#include "DealOptPage.h"
#include "DealReviPage.h"
#include "DealWaterPage.h"
#include "DepthCorrection.h"
#include "PostFileLines.h"
#include "PostMessages.h"
#include "PropertySheetWithLogoDlg.h"

namespace {

const char kLogoText[] = "Quorvane";

CString ResText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

}  // namespace

void RunDepthCorrectionCommand(DepthCorrectionKind kind) {
    CPropertySheetWithLogoDlg sheet(ResText(kind == SounderDeviation ? IDS_SOUNDER_DEVIATION : IDS_DYNAMIC_WATERLINE),
                                    nullptr);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.SetLogoText(kLogoText);
    // The sheet keeps pointers to its pages, so they must live until DoModal has returned. Both
    // correction pages are built, but only the one for this kind is added.
    CDealDepthPage depthPage;
    CDealWaterPage waterPage;
    CDealOptPage optPage;
    if (kind == SounderDeviation)
        sheet.AddPage(&depthPage);
    else
        sheet.AddPage(&waterPage);
    sheet.AddPage(&optPage);
    if (sheet.DoModal() != IDOK) return;
    if (!optPage.m_bAdopt) {
        ShowPostMessage(nullptr, PostText(IDS_REPORT_NOT_ADOPTED));
        return;
    }
    if (g_DealFileList.IsEmpty()) {
        ShowPostMessage(nullptr, PostText(IDS_REPORT_NO_FILES), MB_OK | MB_ICONWARNING);
        return;
    }
    CString folder = optPage.m_strFolder;
    folder.Trim();
    // A blank folder or a lone slash is refused before a file is processed, and the list is
    // emptied here too, so these inputs do not stay for a later run.
    if (folder.IsEmpty() || folder == "\\" || folder == "/") {
        ShowPostMessage(nullptr, PostText(IDS_REPORT_NO_FOLDER), MB_OK | MB_ICONWARNING);
        g_DealFileList.RemoveAll();
        return;
    }

    // The file page asked before any file of these names was replaced.
    FileReport report;
    // GetNext returns the current entry and moves pos on; pos becomes null after the last one. A
    // file that fails is noted and the loop goes on with the next.
    for (POSITION pos = g_DealFileList.GetHeadPosition(); pos;) {
        const CString input = g_DealFileList.GetNext(pos);
        const CString output = CorrectionOutputPath(optPage.m_strFolder, input);
        const postfile::FileOutcome done = kind == SounderDeviation
                                               ? ApplySounderDeviation(input, output, theApp.m_strParFile)
                                               : ApplyDynamicWaterline(input, output, theApp.m_strParFile);
        if (done)
            report.Written(PostText(IDS_REPORT_FILE_CORRECTED, output, PostNumber(done.changed)));
        else
            report.NotWritten(done.fault == postfile::FileFault::CannotWrite ? output : input, done.fault);
    }
    g_DealFileList.RemoveAll();
    report.Show(nullptr);
}

void RunSystemShiftCommand(int mode, const CString& presetPath, const std::vector<CString>& recording) {
    static const UINT kCaptions[] = {IDS_SHIFT_POSITION_FILE, IDS_SHIFT_DEPTH_FILE, IDS_SHIFT_SAMPLE_FILE};
    // Keeps the index into kCaptions within 0 to 2.
    if (mode < 0 || mode > 2) return;
    CPropertySheetWithLogoDlg sheet(ResText(kCaptions[mode]), nullptr);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.SetLogoText(kLogoText);

    CDealReviPage page;
    // pszTitle holds only a pointer to this string's characters, so title must stay alive and
    // unchanged while the sheet is open.
    const CString title = theApp.m_nLanguage != 0 ? "Parameter" : (mode == 2 ? "改正数设置" : "参数设置");
    page.m_psp.dwFlags |= PSP_USETITLE;
    page.m_psp.pszTitle = title;
    page.m_nMode = mode;
    // Mode 2 takes no preset path. In modes 0 and 1 an empty preset leaves m_strPath empty, and
    // the next line then sets m_bOtherFiles.
    if (mode != 2) page.m_strPath = page.m_strProjectFile = presetPath;
    if (page.m_strPath.IsEmpty()) page.m_bOtherFiles = 1;
    page.m_arrRecording = recording;
    sheet.AddPage(&page);
    sheet.DoModal();
}
