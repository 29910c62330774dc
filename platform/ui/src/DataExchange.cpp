// Data exchange between a window's members and its controls, with the platform's refusals.
#include "Dialog.h"

#include "ControlsPrivate.h"
#include "MessageBox.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

using namespace platform::ui;

namespace {

// Moves values between a window's members and its controls, in a direction set by one flag: saving
// parses control contents into members, loading writes members out. UpdateData builds a
// CDataExchange and runs the window's DoDataExchange, where a DDX call prepares one control and
// transfers its value, and a DDV call then checks that value. Refusals and some DDV loads act on
// the control prepared last, so a DDV belongs directly after its DDX. A refusal shows a prompt,
// focuses that control and throws CUserException, which UpdateData turns into FALSE; members
// already transferred keep their new values.
const char* BuiltinPrompt(UINT id) {
    switch (id) {
    case AFX_IDP_PARSE_INT: return "Please enter an integer.";
    case AFX_IDP_PARSE_REAL: return "Please enter a number.";
    case AFX_IDP_PARSE_INT_RANGE: return "Please enter an integer between %1 and %2.";
    case AFX_IDP_PARSE_REAL_RANGE: return "Please enter a number between %1 and %2.";
    case AFX_IDP_PARSE_STRING_SIZE: return "Please enter no more than %1 characters.";
    case AFX_IDP_PARSE_RADIO_BUTTON: return "Please select a button.";
    case AFX_IDP_PARSE_BYTE: return "Please enter an integer between 0 and 255.";
    case AFX_IDP_PARSE_UINT: return "Please enter a positive integer.";
    case AFX_IDP_PARSE_DATETIME: return "Please enter a date and/or time.";
    default: return "";
    }
}

// A string resource with this id wins over the built-in English text; an id that neither knows
// gives an empty prompt.
CString Prompt(UINT id) {
    CString s;
    if (!s.LoadString(id)) s = BuiltinPrompt(id);
    return s;
}

// Does not return, because Fail throws; callers use the parsed value right after the call and
// depend on that. The box comes first, so the focus moves to the refused control after the
// message.
void Refuse(CDataExchange* pDX, UINT id) {
    AfxMessageBox(Prompt(id), MB_ICONEXCLAMATION, id);
    pDX->Fail();
}

// Takes the limits as text, so that integer and real callers can each format them their own way.
// Like Refuse, it leaves by the exception.
void RefuseRange(CDataExchange* pDX, UINT id, const CString& lo, const CString& hi) {
    CString prompt;
    AfxFormatString2(prompt, id, lo, hi);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, id);
    pDX->Fail();
}

CString TextOf(HWND h) {
    CWnd* w = CWnd::FromHandle(h);
    CString s;
    if (w) w->GetWindowText(s);
    return s;
}

void SetTextOf(HWND h, const CString& s) {
    if (CWnd* w = CWnd::FromHandle(h)) {
        CString old;
        w->GetWindowText(old);
        // Setting the same text again would only flicker and notify.
        if (old != s) w->SetWindowText(s);
    }
}

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// Whole-text integer as the class library reads it: blanks around, nothing else.
bool ParseInteger(const CString& text, bool isSigned, long long* out) {
    const char* p = SkipBlanks(text.GetString());
    char first = *p;
    // strtoull accepts a minus sign and wraps the result around, so "-1" must be turned away
    // before it is parsed as unsigned.
    if (!isSigned && first == '-') return false;
    if (first == 0) return false;
    char* end = nullptr;
    // The parse functions set errno on overflow but do not clear it on success; an ERANGE left
    // from earlier would refuse a good number.
    errno = 0;
    long long v = isSigned ? std::strtoll(p, &end, 10) : static_cast<long long>(std::strtoull(p, &end, 10));
    if (end == p || errno == ERANGE) return false;
    // Blanks may follow the digits, nothing else: " 42 " gives 42, while "42x" stops at the x and
    // is refused.
    end = const_cast<char*>(SkipBlanks(end));
    if (*end) return false;
    *out = v;
    return true;
}

bool ParseReal(const CString& text, double* out) {
    const char* p = SkipBlanks(text.GetString());
    if (!*p) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(p, &end);
    // strtod reads "inf" and "nan" as numbers, hence the isfinite test; "1e999" overflows and is
    // caught by ERANGE. On a refusal *out keeps its old value.
    if (end == p || errno == ERANGE || !std::isfinite(v)) return false;
    end = const_cast<char*>(SkipBlanks(end));
    if (*end) return false;
    *out = v;
    return true;
}

// Shared body of the integer DDX_Text overloads whose type matches a printf format directly. The
// format has to fit T exactly, since value goes to Format as it is.
template <class T>
void IntegerText(CDataExchange* pDX, int nIDC, T& value, bool isSigned, long long lo, long long hi, UINT prompt,
                 const char* format) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        // An unsigned number above LLONG_MAX comes back from ParseInteger as a negative value, so
        // the lower limit of 0 refuses it as well.
        if (!ParseInteger(TextOf(h), isSigned, &v) || v < lo || v > hi) Refuse(pDX, prompt);
        // Reached only with v inside lo and hi, so the cast loses nothing and a refused text
        // leaves the member unchanged.
        value = static_cast<T>(v);
    } else {
        CString s;
        s.Format(format, value);
        SetTextOf(h, s);
    }
}

}  // namespace

// ------------------------------------------------------------------ CWnd::UpdateData

void CWnd::DoDataExchange(CDataExchange*) {}

// Returns FALSE without a window or when a control's content was refused. Only CUserException
// counts as a refusal; other exceptions pass through to the caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    if (!m_hWnd) return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    HWND& lockout = LockoutNotifyWindow();
    // The old lockout window is kept because DoDataExchange may itself lead to another UpdateData;
    // the inner call then hands the outer one its lockout back.
    HWND previous = lockout;
    lockout = m_hWnd;
    BOOL ok = TRUE;
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        ok = FALSE;
    }
    lockout = previous;
    return ok;
}

// Records the control even when it was not found, so that a later Fail cannot focus the control of
// an earlier DDX call.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND h = nullptr;
    if (m_pDlgWnd) m_pDlgWnd->GetDlgItem(nIDC, &h);
    m_idLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which resets this flag to FALSE.
    m_bEditLastControl = TRUE;
    return h;
}

// Ends the exchange by throwing, in both directions. The focus moves only when saving, since only
// then has the user typed something to correct.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl) {
        if (CWnd* c = CWnd::FromHandle(m_idLastControl)) {
            c->SetFocus();
            // Text exchange also works on controls that are not edits, so the kind is tested
            // before the cast. Selecting everything lets the next keystroke replace the refused
            // text.
            if (m_bEditLastControl && c->m_pState && c->m_pState->kind == Kind::Edit) static_cast<CEdit*>(c)->SetSel(0, -1);
        }
    }
    throw CUserException();
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1) {
    rString = Prompt(nIDS);
    rString.Replace("%1", lpsz1 ? lpsz1 : "");
}

// Fills %1 first and then %2 in the prompt for the id; a null argument counts as empty text.
void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2) {
    rString = Prompt(nIDS);
    rString.Replace("%1", lpsz1 ? lpsz1 : "");
    rString.Replace("%2", lpsz2 ? lpsz2 : "");
}

// ------------------------------------------------------------------ DDX

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) value = TextOf(h);
    else SetTextOf(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    IntegerText(pDX, nIDC, value, true, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT, "%d");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    IntegerText(pDX, nIDC, value, false, 0, UINT_MAX, AFX_IDP_PARSE_UINT, "%u");
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    IntegerText(pDX, nIDC, value, true, LONG_MIN, LONG_MAX, AFX_IDP_PARSE_INT, "%ld");
}

// The upper limit is UINT_MAX even where unsigned long has 64 bits, so 4294967296 is refused on
// every platform.
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value) {
    IntegerText(pDX, nIDC, value, false, 0, static_cast<long long>(UINT_MAX), AFX_IDP_PARSE_UINT, "%lu");
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        // The range is tested on the wide value before the cast: 40000 is refused here instead of
        // becoming -25536.
        if (!ParseInteger(TextOf(h), true, &v) || v < SHRT_MIN || v > SHRT_MAX) Refuse(pDX, AFX_IDP_PARSE_INT);
        value = static_cast<short>(v);
    } else {
        CString s;
        s.Format("%d", static_cast<int>(value));
        SetTextOf(h, s);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(TextOf(h), false, &v) || v > 255) Refuse(pDX, AFX_IDP_PARSE_BYTE);
        value = static_cast<BYTE>(v);
    } else {
        CString s;
        s.Format("%u", static_cast<unsigned>(value));
        SetTextOf(h, s);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseReal(TextOf(h), &v)) Refuse(pDX, AFX_IDP_PARSE_REAL);
        value = v;
    } else {
        CString s;
        // DBL_DIG digits are as many as a double keeps reliably, so 0.1 shows as "0.1" and not as
        // 0.10000000000000001.
        s.Format("%.*g", DBL_DIG, value);
        SetTextOf(h, s);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        // A double such as 1e39 parses well but does not fit a float, and converting it would be
        // undefined, so the size is tested first.
        if (!ParseReal(TextOf(h), &v) || std::fabs(v) > FLT_MAX) Refuse(pDX, AFX_IDP_PARSE_REAL);
        value = static_cast<float>(v);
    } else {
        CString s;
        // A float widened to double shows digits it never had: 0.1f is about 0.100000001490116.
        // FLT_DIG cuts that back to "0.1".
        s.Format("%.*g", FLT_DIG, static_cast<double>(value));
        SetTextOf(h, s);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
    } else {
        // Check states run from 0 to 2, the last being the indeterminate one; other values, such
        // as 7, load as unchecked.
        int v = value < 0 || value > 2 ? 0 : value;
        ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(v), 0);
    }
}

// nIDC names the first button of a group and value is the zero-based position of the checked one,
// with -1 for none. The walk follows the parent's child order from that button on, so the order in
// which controls were created decides the numbering.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    WndState* st = StateOf(h);
    if (!st) return;
    WndState* parent = StateOf(st->parent);
    if (!parent) return;
    if (pDX->m_bSaveAndValidate) value = -1;
    const auto& kids = parent->children;
    auto it = std::find(kids.begin(), kids.end(), h);
    int button = 0;
    for (; it != kids.end(); ++it) {
        WndState* c = StateOf(*it);
        if (!c) continue;
        // The next child with WS_GROUP starts another group and ends this one. The first button is
        // exempt, as it normally carries the style itself.
        if (*it != h && (c->style & WS_GROUP)) break;
        // Other controls between the buttons take no number: with radio, label, radio, the second
        // radio is button 1.
        if (c->kind != Kind::RadioButton) continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(*it, BM_GETCHECK, 0, 0) == BST_CHECKED) value = button;
        } else {
            ::SendMessage(*it, BM_SETCHECK, button == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++button;
    }
}

// The cast is unchecked here and in the list, scroll, slider and date versions below, so nIDC must
// name a control of the matching class. A load with -1 clears the selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    auto* c = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!c) return;
    if (pDX->m_bSaveAndValidate) index = c->GetCurSel();
    else c->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    auto* c = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!c) return;
    if (pDX->m_bSaveAndValidate) {
        c->GetWindowText(value);
        // When the window text is empty the selected item supplies the value, so a selection is
        // not lost by reading the text alone.
        if (value.IsEmpty()) {
            int i = c->GetCurSel();
            if (i != CB_ERR) c->GetLBText(i, value);
        }
    } else if (c->SelectString(-1, value) == CB_ERR) {
        c->SetWindowText(value);
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    auto* c = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!c) return;
    if (pDX->m_bSaveAndValidate) {
        // Saving has no inexact case, so it shares DDX_CBString, which prepares the same control
        // again. Only loading differs: it needs a whole-text match.
        DDX_CBString(pDX, nIDC, value);
    } else {
        int i = c->FindStringExact(-1, value);
        if (i == CB_ERR) c->SetWindowText(value);
        else c->SetCurSel(i);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    auto* l = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!l) return;
    if (pDX->m_bSaveAndValidate) index = l->GetCurSel();
    else l->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    auto* l = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!l) return;
    if (pDX->m_bSaveAndValidate) {
        int i = l->GetCurSel();
        // No selection saves as an empty string, and loading a text the list does not have clears
        // the selection, so "none" survives a round trip.
        if (i != LB_ERR) l->GetText(i, value);
        else value.Empty();
    } else if (l->SelectString(-1, value) == LB_ERR) {
        l->SetCurSel(-1);
    }
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    auto* l = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!l) return;
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
    } else {
        int i = l->FindStringExact(-1, value);
        l->SetCurSel(i == LB_ERR ? -1 : i);
    }
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
    auto* s = static_cast<CScrollBar*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!s) return;
    if (pDX->m_bSaveAndValidate) value = s->GetScrollPos();
    else s->SetScrollPos(value);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
    auto* s = static_cast<CSliderCtrl*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!s) return;
    if (pDX->m_bSaveAndValidate) value = s->GetPos();
    else s->SetPos(value);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
    auto* d = static_cast<CDateTimeCtrl*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!d) return;
    if (pDX->m_bSaveAndValidate) {
        // Anything but a valid time is refused, which includes a control whose date is switched
        // off.
        if (d->GetTime(value) != GDT_VALID) Refuse(pDX, AFX_IDP_PARSE_DATETIME);
    } else {
        d->SetTime(&value);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Attaches once: later exchanges find the member already bound and return before preparing a
    // control, leaving the last control as it was.
    if (rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h) rControl.SubclassWindow(h);
}

// ------------------------------------------------------------------ DDV

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    // Saving compares the length and refuses; loading instead sets the limit on the edit prepared
    // last, so that too much cannot be typed. After a DDX that used PrepareCtrl alone, such as a
    // combo box, loading does nothing.
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString n;
            n.Format("%d", nChars);
            CString prompt;
            AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, n);
            AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
            pDX->Fail();
        }
    } else if (pDX->m_idLastControl && pDX->m_bEditLastControl) {
        ::SendMessage(pDX->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}

namespace {
// Checks only when saving; both limits are allowed values. The format must fit T, because the
// limits are printed with it for the prompt.
template <class T>
void MinMax(CDataExchange* pDX, T value, T lo, T hi, const char* format) {
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
    CString a, b;
    a.Format(format, lo);
    b.Format(format, hi);
    RefuseRange(pDX, AFX_IDP_PARSE_INT_RANGE, a, b);
}
}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { MinMax(pDX, value, minVal, maxVal, "%d"); }
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) { MinMax(pDX, value, minVal, maxVal, "%u"); }
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) { MinMax(pDX, value, minVal, maxVal, "%ld"); }
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) { MinMax(pDX, value, minVal, maxVal, "%u"); }
// T is given explicitly so that the limits are passed and printed as int, which is what "%d"
// reads.
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
    MinMax<int>(pDX, value, minVal, maxVal, "%d");
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
    MinMax<unsigned>(pDX, value, minVal, maxVal, "%u");
}
void DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
    if (!pDX->m_bSaveAndValidate) {
        // Loading sets the slider's range.
        if (auto* s = static_cast<CSliderCtrl*>(CWnd::FromHandle(pDX->m_idLastControl)))
            s->SetRange(static_cast<int>(minVal), static_cast<int>(maxVal));
        return;
    }
    MinMax(pDX, value, minVal, maxVal, "%u");
}

// A NaN fails both comparisons and is therefore refused like a value outside the limits.
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString a, b;
    a.Format("%.*g", DBL_DIG, minVal);
    b.Format("%.*g", DBL_DIG, maxVal);
    RefuseRange(pDX, AFX_IDP_PARSE_REAL_RANGE, a, b);
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString a, b;
    a.Format("%.*g", FLT_DIG, static_cast<double>(minVal));
    b.Format("%.*g", FLT_DIG, static_cast<double>(maxVal));
    RefuseRange(pDX, AFX_IDP_PARSE_REAL_RANGE, a, b);
}

// Parses text that is already in a member instead of a control. Loading returns 0 without looking
// at the text, so the result means something only when saving.
double DDV_Number(CDataExchange* pDX, const CString& text) {
    if (!pDX->m_bSaveAndValidate) return 0.0;
    double v = 0.0;
    if (!ParseReal(text, &v)) Refuse(pDX, AFX_IDP_PARSE_REAL);
    return v;
}

int DDV_Integer(CDataExchange* pDX, const CString& text) {
    if (!pDX->m_bSaveAndValidate) return 0;
    long long v = 0;
    if (!ParseInteger(text, true, &v) || v < INT_MIN || v > INT_MAX) Refuse(pDX, AFX_IDP_PARSE_INT);
    return static_cast<int>(v);
}
