/*
 * Edits the description of an echo sounder's record and keeps a list of named formats to choose
 * from. Selecting a row copies that format into the members and then into the controls; adding
 * goes the other way and appends a new entry. Rows are tied to entries by the format's index,
 * carried as item data. Additions and deletions stay in memory until OK writes the list file, and
 * OK also stores the current fields in the main ini.
 */
#include "FormatSoundPage.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "GlobalSettingsIni.h"
#include "SoundFormatList.h"
#include "resource.h"

#include <cstdlib>

using namespace global_settings;

namespace {
constexpr const char* kOwnSection = "DatFmt Setting";
}  // namespace

BEGIN_MESSAGE_MAP(CFormatSoundPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_SND_LIST, &CFormatSoundPage::OnSelchangeList)
    ON_CBN_SELCHANGE(IDC_SND_ERRKIND, &CFormatSoundPage::OnSelchangeErrorKind)
    ON_BN_CLICKED(IDC_SND_ADD, &CFormatSoundPage::OnAdd)
    ON_BN_CLICKED(IDC_SND_DELETE, &CFormatSoundPage::OnDelete)
END_MESSAGE_MAP()

CFormatSoundPage::CFormatSoundPage() : CPropertyPage(IDD_FORMAT_SOUND) {}

// The format's nIndex is not taken over, so the page's fields are a copy with no link back to the
// list entry they came from.
void CFormatSoundPage::FromSoundParam(const SoundParam& p) {
    m_bUseFormat = p.nEnable;
    m_strName = p.strName;
    m_strHead = p.strHead;
    m_strTail.Format("%d", p.nTail);
    m_nBegin = p.nBegin;
    m_nEnd = p.nEnd;
    m_dMult = p.dMult;
    m_dWrap = p.dWrap;
    m_strError = p.strError;
    m_nErrPos = p.nErrPos;
    m_nErrAnd = p.nErrAnd;
}

// Leaves nIndex untouched; the caller has to set it, as OnAdd does.
void CFormatSoundPage::ToSoundParam(SoundParam& p) const {
    p.nEnable = m_bUseFormat;
    p.strName = m_strName;
    p.strHead = m_strHead;
    p.nTail = std::atoi(m_strTail);
    p.nBegin = m_nBegin;
    p.nEnd = m_nEnd;
    p.dMult = m_dMult;
    p.dWrap = m_dWrap;
    p.strError = m_strError;
    p.nErrPos = m_nErrPos;
    p.nErrAnd = m_nErrAnd;
}

void CFormatSoundPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SND_USE, m_bUseFormat);
    DDX_Text(pDX, IDC_SND_NAME, m_strName);
    DDX_Text(pDX, IDC_SND_HEAD, m_strHead);
    DDX_Text(pDX, IDC_SND_TAIL, m_strTail);
    DDV_MinMaxInt(pDX, DDV_Integer(pDX, m_strTail), 0, 255);  // a character code
    // The value's place in the record: a depth needs at least one character.
    DDX_Text(pDX, IDC_SND_BEGIN, m_nBegin);
    DDV_MinMaxInt(pDX, m_nBegin, 0, 255);
    // Despite its name, m_nEnd is exchanged with the length field, so begin 10 and end 5 mean five
    // characters and not a range that ends at 5.
    DDX_Text(pDX, IDC_SND_LENGTH, m_nEnd);
    DDV_MinMaxInt(pDX, m_nEnd, 1, 255);
    // depth = (value + adjustment) × multiplier: units of a tenth of a millimetre to ten
    // kilometres, an adjustment below a hundred kilometres either way.
    DDX_Text(pDX, IDC_SND_MULT, m_dMult);
    DDV_MinMaxDouble(pDX, m_dMult, 0.0001, 10000.0);
    DDX_Text(pDX, IDC_SND_WRAP, m_dWrap);
    DDV_MinMaxDouble(pDX, m_dWrap, -100000.0, 100000.0);
    DDX_Text(pDX, IDC_SND_ERRPOS, m_nErrPos);
    DDV_MinMaxInt(pDX, m_nErrPos, 0, 255);
    DDX_Text(pDX, IDC_SND_ERRAND, m_nErrAnd);
    DDV_MinMaxInt(pDX, m_nErrAnd, 0, 255);  // a character code
}

BOOL CFormatSoundPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // A failed read only shows a message; the page still opens with whatever the list holds.
    if (!ReadSoundFormatList(theApp.m_strSoundFmtFile, m_listFormats))
        MessageBox(JoinWords(LoadResString(IDS_CANT_OPEN_DEVICE_FILE), theApp.m_strSoundFmtFile), "", MB_OK);
    FillList();
    ShowErrorKind();
    // The use flag is forced on and its box disabled below, so the user cannot switch it off here.
    // The base class has already filled the controls, hence the second UpdateData to show the
    // change.
    m_bUseFormat = 1;
    UpdateData(FALSE);
    GetDlgItem(IDC_SND_USE)->EnableWindow(FALSE);
    GetDlgItem(IDC_SND_DELETE)->EnableWindow(FALSE);
    return TRUE;
}

void CFormatSoundPage::FillList() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SND_LIST));
    list->ResetContent();
    for (POSITION pos = m_listFormats.GetHeadPosition(); pos;) {
        const SoundParam& f = m_listFormats.GetNext(pos);
        // The index travels with the row, using the position AddString returns, so a row finds its
        // entry even if the box orders its rows differently from the list.
        list->SetItemData(list->AddString(f.strName), static_cast<DWORD_PTR>(f.nIndex));
    }
}

void CFormatSoundPage::ShowErrorKind() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SND_ERRKIND));
    // -1 means leave the visibility of the character field as it is, which happens when m_strError
    // is neither "1" nor "E".
    int show = -1;
    if (m_strError == "1") {
        combo->SetCurSel(0);
        show = SW_HIDE;
    } else if (m_strError == "E") {
        combo->SetCurSel(1);
        show = SW_SHOW;
    } else {
        combo->SetCurSel(-1);
    }
    if (show >= 0) {
        GetDlgItem(IDC_SND_ERRAND_LABEL)->ShowWindow(show);
        GetDlgItem(IDC_SND_ERRAND)->ShowWindow(show);
    }
}

void CFormatSoundPage::OnSelchangeList() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SND_LIST));
    const int sel = list->GetCurSel();
    if (sel < 0) return;
    const int index = static_cast<int>(list->GetItemData(sel));
    for (POSITION pos = m_listFormats.GetHeadPosition(); pos;) {
        const SoundParam& f = m_listFormats.GetNext(pos);
        if (f.nIndex != index) continue;
        // FromSoundParam overwrites the use flag with the stored one, so the page's own value is
        // saved and put back.
        const int use = m_bUseFormat;
        FromSoundParam(f);
        m_bUseFormat = use;
        UpdateData(FALSE);
        // The error kind is not part of DoDataExchange, so UpdateData does not refresh its combo
        // box.
        ShowErrorKind();
        break;
    }
    // This compares the row, not the format's index: it relies on the fixed formats filling the
    // first rows, up to kLastFixedSoundFormat.
    GetDlgItem(IDC_SND_DELETE)->EnableWindow(sel > kLastFixedSoundFormat);
}

// Only the member and the visibility change. Without an UpdateData here, text typed in the other
// fields stays in the controls.
void CFormatSoundPage::OnSelchangeErrorKind() {
    const int sel = static_cast<CComboBox*>(GetDlgItem(IDC_SND_ERRKIND))->GetCurSel();
    if (sel == 0) m_strError = "1";
    if (sel == 1) m_strError = "E";
    ShowErrorKind();
}

void CFormatSoundPage::OnAdd() {
    // A field that fails its check stops the addition before the list is touched.
    if (!UpdateData(TRUE)) return;
    int largest = 0;
    for (POSITION pos = m_listFormats.GetHeadPosition(); pos;) {
        const int index = m_listFormats.GetNext(pos).nIndex;
        if (index > largest) largest = index;
    }
    SoundParam f;
    ToSoundParam(f);
    f.nEnable = 1;
    // One above the largest index keeps it unique even after deletions: with 0, 1 and 4 in the
    // list the new format gets 5. An empty list gives 1.
    f.nIndex = largest + 1;
    m_listFormats.AddTail(f);
    FillList();
}

void CFormatSoundPage::OnDelete() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SND_LIST));
    const int sel = list->GetCurSel();
    if (sel < 0) return;
    const int index = static_cast<int>(list->GetItemData(sel));
    for (POSITION pos = m_listFormats.GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following entry, so the current position is kept for
        // RemoveAt.
        const POSITION at = pos;
        const SoundParam& f = m_listFormats.GetNext(pos);
        if (f.nIndex != index) continue;
        if (MessageBox(JoinWords(LoadResString(IDS_WHETHER_DELETE), f.strName), "", MB_YESNO) == IDYES)
            m_listFormats.RemoveAt(at);
        // Leaving the loop matters after a removal, since f then refers to an entry that is gone.
        break;
    }
    // Refilling drops the selection, even when the answer was no, so the delete button is disabled
    // with it.
    FillList();
    GetDlgItem(IDC_SND_DELETE)->EnableWindow(FALSE);
}

void CFormatSoundPage::OnOK() {
    UpdateData(TRUE);
    WriteSoundFormatList(theApp.m_strSoundFmtFile, m_listFormats);
    const CString ini = ExistingMainIni();
    // With no main ini the settings are skipped, but the format list has already been written.
    if (!ini.IsEmpty()) {
        CString text;
        WriteInt(ini, "DevEnable", m_bUseFormat, kOwnSection);
        WriteText(ini, "DevName", m_strName, kOwnSection);
        WriteText(ini, "DevHead", m_strHead, kOwnSection);
        WriteText(ini, "DevTail", m_strTail, kOwnSection);
        WriteInt(ini, "DevBegin", m_nBegin, kOwnSection);
        WriteInt(ini, "DevEnd", m_nEnd, kOwnSection);
        // Five decimals are enough for the smallest multiplier allowed: 0.0001 is stored as
        // "0.00010".
        text.Format("%.5lf", m_dMult);
        WriteText(ini, "DevMult", text, kOwnSection);
        WriteText(ini, "DevError", m_strError, kOwnSection);
        WriteInt(ini, "DevErrPos", m_nErrPos, kOwnSection);
        WriteInt(ini, "DevErrAnd", m_nErrAnd, kOwnSection);
        text.Format("%.5lf", m_dWrap);
        WriteText(ini, "DevWrap", text, kOwnSection);
    }
    CPropertyPage::OnOK();
}
