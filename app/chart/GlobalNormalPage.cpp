#include "GlobalNormalPage.h"

#include "GlobalSettingsIni.h"
#include "resource.h"

#include <cstdlib>

using namespace global_settings;

namespace {

// The lists' texts are the same in both languages.
const char* const kWidths[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
const char* const kStyles[] = {"实线", "虚线", "点线", "点划线", "双点划线"};
const char* const kPointSizes[] = {"3", "4", "5", "6", "7", "8", "9", "10", "12", "14", "16", "18", "20", "25", "30", "35", "40"};
const char* const kFontSizes[] = {"9", "10", "11", "12", "13", "14", "16", "18", "20", "22", "24"};

template <size_t N>
void Fill(CComboBox* combo, const char* const (&items)[N]) {
    for (const char* text : items) combo->AddString(text);
    combo->SetCurSel(0);
}

// The entry whose text is the number; the first entry stays selected when none is.
void SelectNumber(CComboBox* combo, int number) {
    CString text;
    text.Format("%d", number);
    const int index = combo->FindStringExact(-1, text);
    if (index >= 0) combo->SetCurSel(index);
}

int SelectedNumber(CComboBox* combo) {
    const int index = combo->GetCurSel();
    if (index < 0) return 0;
    CString text;
    combo->GetLBText(index, text);
    return std::atoi(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CGlobalNormalPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_GLOBAL_LINEWIDTH, &CGlobalNormalPage::OnSelLineWidth)
    ON_CBN_SELCHANGE(IDC_GLOBAL_LINESTYLE, &CGlobalNormalPage::OnSelLineStyle)
    ON_CBN_SELCHANGE(IDC_GLOBAL_POINTSIZE, &CGlobalNormalPage::OnSelPointSize)
    ON_CBN_SELCHANGE(IDC_GLOBAL_FONTSIZE, &CGlobalNormalPage::OnSelFontSize)
    ON_BN_CLICKED(IDC_GLOBAL_LINECOLOR, &CGlobalNormalPage::OnLineColor)
    ON_BN_CLICKED(IDC_GLOBAL_POINTCOLOR, &CGlobalNormalPage::OnPointColor)
    ON_BN_CLICKED(IDC_GLOBAL_FONTCOLOR, &CGlobalNormalPage::OnFontColor)
END_MESSAGE_MAP()

CGlobalNormalPage::CGlobalNormalPage() : CPropertyPage(IDD_GLOBAL_NORMAL) {}

void CGlobalNormalPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GLOBAL_LINECOLOR, m_btnLineColor);
    DDX_Control(pDX, IDC_GLOBAL_POINTCOLOR, m_btnPointColor);
    DDX_Control(pDX, IDC_GLOBAL_FONTCOLOR, m_btnFontColor);
}

void CGlobalNormalPage::ReadSettings(const CString& ini) {
    m_nLineColor = ReadInt(ini, "LineColor", "0");
    m_nLineWidth = ReadInt(ini, "LineWidth", "1");
    m_nLineStyle = ReadInt(ini, "LineStyle", "0");
    m_nPointColor = ReadInt(ini, "PointColor", "255");
    m_nPointSize = ReadInt(ini, "PointSize", "5");
    m_nFontColor = ReadInt(ini, "FontColor", "16711680");
    m_nFontSize = ReadInt(ini, "FontSize", "14");
    m_strFontFace = ReadText(ini, "FontFace", "Arial");
}

BOOL CGlobalNormalPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    auto* widths = static_cast<CComboBox*>(GetDlgItem(IDC_GLOBAL_LINEWIDTH));
    auto* styles = static_cast<CComboBox*>(GetDlgItem(IDC_GLOBAL_LINESTYLE));
    auto* pointSizes = static_cast<CComboBox*>(GetDlgItem(IDC_GLOBAL_POINTSIZE));
    auto* fontSizes = static_cast<CComboBox*>(GetDlgItem(IDC_GLOBAL_FONTSIZE));
    Fill(widths, kWidths);
    Fill(styles, kStyles);
    Fill(pointSizes, kPointSizes);
    Fill(fontSizes, kFontSizes);
    m_btnLineColor.SetColor(static_cast<COLORREF>(m_nLineColor));
    m_btnPointColor.SetColor(static_cast<COLORREF>(m_nPointColor));
    m_btnFontColor.SetColor(static_cast<COLORREF>(m_nFontColor));

    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        ReadSettings(ini);
        m_btnLineColor.SetColor(static_cast<COLORREF>(m_nLineColor));
        m_btnPointColor.SetColor(static_cast<COLORREF>(m_nPointColor));
        m_btnFontColor.SetColor(static_cast<COLORREF>(m_nFontColor));
    }
    // A number missing from its list keeps the first entry selected and the member unchanged.
    SelectNumber(widths, m_nLineWidth);
    styles->SetCurSel(m_nLineStyle);
    SelectNumber(pointSizes, m_nPointSize);
    SelectNumber(fontSizes, m_nFontSize);
    SetModified(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CGlobalNormalPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        WriteInt(ini, "LineColor", m_nLineColor);
        WriteInt(ini, "LineWidth", m_nLineWidth);
        WriteInt(ini, "LineStyle", m_nLineStyle);
        WriteInt(ini, "PointColor", m_nPointColor);
        WriteInt(ini, "PointSize", m_nPointSize);
        WriteInt(ini, "FontColor", m_nFontColor);
        WriteInt(ini, "FontSize", m_nFontSize);
        WriteText(ini, "FontFace", "Arial");
    }
    return CPropertyPage::OnApply();
}

void CGlobalNormalPage::OnSelLineWidth() {
    m_nLineWidth = SelectedNumber(static_cast<CComboBox*>(GetDlgItem(IDC_GLOBAL_LINEWIDTH)));
    SetModified();
}

void CGlobalNormalPage::OnSelLineStyle() {
    m_nLineStyle = static_cast<CComboBox*>(GetDlgItem(IDC_GLOBAL_LINESTYLE))->GetCurSel();
    SetModified();
}

void CGlobalNormalPage::OnSelPointSize() {
    m_nPointSize = SelectedNumber(static_cast<CComboBox*>(GetDlgItem(IDC_GLOBAL_POINTSIZE)));
    SetModified();
}

void CGlobalNormalPage::OnSelFontSize() {
    m_nFontSize = SelectedNumber(static_cast<CComboBox*>(GetDlgItem(IDC_GLOBAL_FONTSIZE)));
    SetModified();
}

void CGlobalNormalPage::OnLineColor() {
    m_nLineColor = static_cast<int>(m_btnLineColor.GetColor());
    SetModified();
}

void CGlobalNormalPage::OnPointColor() {
    m_nPointColor = static_cast<int>(m_btnPointColor.GetColor());
    SetModified();
}

void CGlobalNormalPage::OnFontColor() {
    m_nFontColor = static_cast<int>(m_btnFontColor.GetColor());
    SetModified();
}
