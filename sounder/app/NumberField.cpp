/*
 * Turns typed text into checked numbers and numbers back into text. ParseNumberText accepts the
 * form, NumberWithin adds the limits and ReadNumberField feeds it the text of a dialog's control;
 * each writes the caller's value only on success, so a refused text leaves the old number in
 * place. RefuseNumberField is for a caller whose check has failed.
 */
#include "NumberField.h"

#include "SounderGlobals.h"
#include "resource.h"

#include <cctype>
#include <cstdlib>
#include <string>

const NumberLimits kDraftLimits {0, 100, false, IDS_DRAFT_LIMITS};
// Water carries sound at about 1400 to 1600 m/s; a replay refuses records above 1700.
const NumberLimits kSpeedLimits {1300, SoundRecord::kMaxSoundSpeed, false, IDS_SPEED_LIMITS};
const NumberLimits kGainLimits {XSound::kMinGain, XSound::kMaxGain, true, IDS_GAIN_LIMITS};
const NumberLimits kFixDepthLimits {0, 500, false, IDS_FIXDEPTH_LIMITS};

// The characters are walked before strtod sees them, because strtod alone would also take
// exponents and hexadecimal: "5." gives 5 and ".5" gives 0.5, while "1e3" and a lone "-" are
// refused.
bool ParseNumberText(const char* text, bool integer, double& value) {
    if (!text) return false;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    int digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
    if (*p == '.' && !integer) {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
    }
    if (digits == 0) return false;
    const char* end = p;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p) return false;
    value = std::strtod(std::string(start, end).c_str(), nullptr);
    return true;
}

CString DecimalText(double value, int fewest) {
    CString text;
    // A value of 1.5 with fewest 2 stops at once with "1.50"; 0.125 needs a third decimal.
    for (int decimals = fewest; decimals <= 17; ++decimals) {
        text.Format("%.*f", decimals, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

bool NumberWithin(const char* text, const NumberLimits& limits, double& value) {
    double v = 0;
    // A number too large for a double comes back from strtod as infinity, which the upper limit
    // refuses.
    if (!ParseNumberText(text, limits.integer, v) || !(v >= limits.low && v <= limits.high)) return false;
    value = v;
    return true;
}

bool ReadNumberField(CWnd* dialog, int id, const NumberLimits& limits, double& value) {
    CString text;
    dialog->GetDlgItemText(id, text);
    return NumberWithin(text, limits, value);
}

void RefuseNumberField(CWnd* dialog, int id, const NumberLimits& limits, const CString& kept) {
    CString message;
    message.Format(SounderText(limits.message), limits.low, limits.high);
    SounderMessageBox(message, MB_ICONEXCLAMATION);
    dialog->SetDlgItemText(id, kept);
    if (auto* field = static_cast<CEdit*>(dialog->GetDlgItem(id))) {
        field->SetFocus();
        field->SetSel(0, -1);
    }
}
