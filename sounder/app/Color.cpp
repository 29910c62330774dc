/*
 * Lets the user change seven colours that live in the sound engine, not in the dialog. A button's
 * id is turned into an index, and the same index selects the engine's colour and the swatch that
 * shows it. A pick writes the engine's value first and then repaints the swatch from it; restoring
 * the defaults does so for all seven. Echogram colours also clear the echogram.
 */
#include "Color.h"

#include "MainFrame.h"
#include "SounderGlobals.h"
#include "SounderView.h"
#include "resource.h"

namespace {

// Buttons and their swatches, in the order of the engine's colours.
constexpr int kButtons[7] = {1031, 1033, 1037, 1039, 1041, 1043, 1045};
// Must keep the order of kButtons and of the table in Colour, because one index is used for all
// three.
constexpr int kSwatches[7] = {1032, 1034, 1038, 1040, 1042, 1044, 1046};
constexpr int IDC_DEFAULT = 1035;
constexpr int kMonitorColours = 5;  // from this index on: monitor colours

// Expects an index from 0 to 6 and does not check it. The table is local, but its pointers lead to
// engine members, so they stay valid after the return.
SharedValue<COLORREF>* Colour(int index) {
    XSound& s = TheSound();
    SharedValue<COLORREF>* colours[7] = {&s.m_crBack, &s.m_crWaveL1, &s.m_crDesk, &s.m_crLine1,
                            &s.m_crLine2, &s.m_crSeeBack, &s.m_crSeeEdit};
    return colours[index];
}

}  // namespace

BEGIN_MESSAGE_MAP(CColor, CDialog)
    ON_COMMAND_RANGE(1031, 1045, &CColor::OnPick)
END_MESSAGE_MAP()

CColor::CColor(CWnd* pParent) : CDialog(IDD_COLOR, pParent) {}

BOOL CColor::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < 7; ++i) m_swatches[i].SubclassDlgItem(kSwatches[i], this);
    ShowSwatches();
    return TRUE;
}

void CColor::ShowSwatches() {
    for (int i = 0; i < 7; ++i) m_swatches[i].SetColour(*Colour(i));
}

void CColor::ClearEchogram() {
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        if (CSounderView* view = frame->GetSounderView()) view->ClearEchogram();
}

// The message map sends a whole id range here, including ids that are not colour buttons, so the
// default button is sorted out first and ids without a table entry are ignored.
void CColor::OnPick(UINT nID) {
    if (nID == IDC_DEFAULT) {
        OnDefault();
        return;
    }
    int index = -1;
    for (int i = 0; i < 7; ++i)
        if (kButtons[i] == static_cast<int>(nID)) index = i;
    if (index < 0) return;
    // Opens on the colour it changes.
    CColorDialog dlg(*Colour(index), CC_RGBINIT, this);
    if (dlg.DoModal() != IDOK) return;
    *Colour(index) = dlg.GetColor();
    m_swatches[index].SetColour(*Colour(index));
    // Indexes 0 to 4 colour the echogram; 5 and 6 belong to the monitor window and leave the
    // echogram as it is.
    if (index < kMonitorColours) ClearEchogram();
}

void CColor::OnDefault() {
    const CString text = SounderText(IDS_RESTORE_DEFAULTS);
    if (::MessageBox(GetSafeHwnd(), text, "Tips", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    TheSound().SetDefaultColours();
    ShowSwatches();
    ClearEchogram();
}
