// A sweep of a dialog's number and angle fields as users type into them. Each field has its limits
// written down from what the values mean (SweptField), not read from the program's refusals; every
// field gets, each in a freshly opened dialog followed by OK, an empty text, a word, a value with
// blanks around it, a decimal comma, an overflowing exponent, nan and inf, an exponent form, the
// values just beyond its limits and the limits themselves. A value the dialog takes is read back
// where the program keeps it (the member its caller reads, the setting or the file written) and,
// where the dialog shows what is kept, from the dialog opened again; it must equal, as a number,
// what the field held. The table of a sweep (FIELD_SWEEP_REPORT=file) gives, a line a field, each
// form typed, whether it was taken or refused, and the values read back.
#pragma once

#include "FieldRefusals.h"
#include "GridCtrl.h"
#include "PlatformUi.h"
#include "ResourceData.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Real and Integer take the forms of a C number (an exponent too); Decimal takes digits, a sign
// and a point only; the angle kinds take what the angle fields take (degrees).
enum class FieldKind { Real, Decimal, Integer, Latitude, Longitude, Turn };

// A field's limits as the meaning of its value sets them (ends included), a value of everyday use
// within them, and whether it may be left empty (what an empty field stands for is then 0 or
// nothing, and it is not read back).
struct SweptField {
    int id = 0;
    double lo = -DBL_MAX, hi = DBL_MAX;
    double typical = 0;
    FieldKind kind = FieldKind::Real;
    bool mayBeEmpty = false;
    const char* why = "";  // where the limits come from
};

// What typing one text and pressing OK did.
struct Probe {
    std::string typed;
    std::string shown;       // the field's text once typed (an angle field swallows some keys)
    std::string refusal;     // the message shown, empty when none
    bool focusBack = false;  // the refusal put the focus back on this field
    bool taken = false;      // the dialog ended with OK
    bool expectTaken = false;
    double value = 0;        // what the field held, as a number (when expectTaken)
    std::optional<double> stored, reopened;
    std::string fault;       // what went wrong, empty when the field did right
};

struct FieldSweep {
    std::string dialog;
    SweptField limits;
    std::string label;
    std::vector<Probe> probes;
};

// A dialog as its command opens it: `open` presets and runs it (its DoModal result returned),
// `stored` gives the value kept for a field after a taken OK (nullopt when the dialog keeps none
// for it), and with `reopens` the dialog shows what is kept, so a taken value is read back from
// it opened again. `host` finds the page of a property sheet that holds the fields (default: the
// active page, or the dialog itself).
struct SweepTarget {
    SweepTarget() = default;
    SweepTarget(std::string name, UINT id, std::function<INT_PTR()> opener)
        : dialog(std::move(name)), templateId(id), open(std::move(opener)) {}

    std::string dialog;
    UINT templateId = 0;
    std::function<INT_PTR()> open;
    std::vector<SweptField> fields;
    std::function<std::optional<double>(int id)> stored;
    bool reopens = false;
    std::function<CWnd*(platform::test::DialogDriver&)> host;
    // Puts back what the dialog keeps before each form is typed, so that one form's value does not
    // limit the next (a start row that must not exceed the end row).
    std::function<void()> reset;
    // For a field whose value drives a result: after a taken value, the result against an
    // independent computation of it; what differs, empty when they agree.
    std::function<std::string(int id, double value)> check;
    // What the user does first in the opened dialog to reach the fields (an option that enables
    // them).
    std::function<void(platform::test::DialogDriver&)> prepare;
    // What takes the typed value and ends the dialog (default: OK); a dialog left open refused it.
    std::function<void(platform::test::DialogDriver&)> commit;
};

// The values an opener keeps by field once its dialog ended with OK (what the caller reads), for
// SweepTarget::stored.
using KeptValues = std::map<int, double>;
inline std::function<std::optional<double>(int)> StoredIn(const KeptValues& kept) {
    return [&kept](int id) -> std::optional<double> {
        const auto it = kept.find(id);
        if (it == kept.end()) return std::nullopt;
        return it->second;
    };
}
// The number a text kept by a dialog stands for (its whole text, blanks around aside).
inline std::optional<double> NumberIn(const CString& text) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.GetString(), &end);
    if (*end || !std::isfinite(v)) return std::nullopt;
    return v;
}

namespace sweep_detail {

inline std::string Trimmed(const std::string& text) {
    const size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}

inline bool IsAngle(FieldKind kind) {
    return kind == FieldKind::Latitude || kind == FieldKind::Longitude || kind == FieldKind::Turn;
}

// How an angle text of a kind reads in degrees: the program whose angle fields are swept sets it
// (FieldSweepAngles.h).
inline std::function<bool(const std::string&, FieldKind, double&)>& AngleReader() {
    static std::function<bool(const std::string&, FieldKind, double&)> reader;
    return reader;
}

// The number a text stands for in a field of the kind: a whole decimal number (an integer without
// point or exponent), or an angle in a form the angle fields take (degrees). Nothing else.
inline std::optional<double> ValueOf(const std::string& text, FieldKind kind) {
    const std::string t = Trimmed(text);
    if (t.empty()) return std::nullopt;
    if (IsAngle(kind)) {
        double degrees = 0;
        if (!AngleReader() || !AngleReader()(t, kind, degrees)) return std::nullopt;
        return degrees;
    }
    // Digits, a sign, a point and an exponent are the forms of a number; strtod would also read
    // nan, inf and hexadecimal.
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (*end || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    if (kind == FieldKind::Integer && t.find_first_of(".eE") != std::string::npos) return std::nullopt;
    if (kind == FieldKind::Decimal && t.find_first_of("eE") != std::string::npos) return std::nullopt;
    return v;
}

inline std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// Angles typed as an angle field takes them: degrees and a fraction of minutes and seconds run
// together, "DDD.MMSSsss".
inline std::string TypedAngle(double degrees) {
    const double magnitude = std::fabs(degrees);
    long long hundredths = std::llround(magnitude * 360000.0);  // of an arc-second
    char text[64];
    std::snprintf(text, sizeof text, "%s%lld.%02lld%02lld%02lld", degrees < 0 ? "-" : "", hundredths / 360000,
                  hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
    return text;
}

inline std::string Typed(double v, FieldKind kind) { return IsAngle(kind) ? TypedAngle(v) : Number(v); }

// The forms typed into a field.
inline std::vector<std::string> Forms(const SweptField& s) {
    std::vector<std::string> forms = {"", "abc", " " + Typed(s.typical, s.kind) + " ", "0,9996", "1e400", "nan", "inf",
                                      "-inf"};
    if (!IsAngle(s.kind)) {  // a Decimal or Integer field is to refuse it
        char exponent[64];
        std::snprintf(exponent, sizeof exponent, "%.12e", s.typical);
        std::string e = exponent;  // the mantissa without its trailing zeros
        const size_t mark = e.find('e');
        std::string mantissa = e.substr(0, mark);
        while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
        forms.push_back(mantissa + "E" + std::to_string(std::atoi(e.c_str() + mark + 1)));
    }
    const double step = s.kind == FieldKind::Integer ? 1.0 : IsAngle(s.kind) ? 1.0 / 3600 : 0.001;
    if (s.lo > -DBL_MAX) {
        forms.push_back(Typed(s.lo - step, s.kind));
        forms.push_back(Typed(s.lo, s.kind));
    }
    if (s.hi < DBL_MAX) {
        forms.push_back(Typed(s.hi, s.kind));
        forms.push_back(Typed(s.hi + step, s.kind));
    }
    return forms;
}

inline CWnd* FieldHost(platform::test::DialogDriver& d, const SweepTarget& t) {
    if (t.host) return t.host(d);
    CWnd* host = d.Dialog();
    if (auto* sheet = dynamic_cast<CPropertySheet*>(host)) host = sheet->GetActivePage();
    return host;
}

inline bool SameNumber(double a, double b, FieldKind kind) {
    const double tolerance = IsAngle(kind) ? 1e-9 : 1e-12 * std::max(1.0, std::fabs(a));
    return std::fabs(a - b) <= tolerance;
}

inline Probe Try(const SweepTarget& t, const SweptField& s, const std::string& typed) {
    Probe p;
    p.typed = typed;
    if (t.reset) t.reset();
    platform::test::Reset();
    size_t before = 0;
    bool ran = false, ended = false;
    std::string held;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        platform::test::DialogDriver fields(FieldHost(d, t));
        if (t.prepare) t.prepare(fields);
        before = platform::test::MessageBoxes().size();
        fields.SetText(s.id, typed.c_str());
        p.shown = fields.Text(s.id).GetString();
        ran = true;
        if (t.commit) t.commit(d);
        else d.Ok();
        // Still open: refused (or not ended at all). A dialog that asked a question or reported
        // its work after OK and ended has taken the value.
        ended = d.Ended();
        // An angle field converts its text once the focus leaves it (a field only passed through
        // keeps what it showed): that is what it holds.
        if (IsAngle(s.kind)) held = fields.Text(s.id).GetString();
        if (!ended) {
            p.focusBack = CWnd::GetFocus() == fields.Item(s.id);
            d.Cancel();
        }
    });
    t.open();
    p.taken = ran && ended;
    const auto& boxes = platform::test::MessageBoxes();
    if (!p.taken && boxes.size() > before) p.refusal = boxes[before].text.GetString();

    // What the field held once typed: a field that filters keys as they come (an angle field, a
    // field of digits only) holds its text, not the keys; a shown value left without a new text
    // counts as it shows.
    if (!IsAngle(s.kind)) held = p.shown;
    const std::optional<double> value = ValueOf(held, s.kind);
    if (Trimmed(held).empty()) {
        p.expectTaken = s.mayBeEmpty;
    } else if (value) {
        p.value = *value;
        p.expectTaken = *value >= s.lo && *value <= s.hi;
    }
    if (p.taken != p.expectTaken) {
        p.fault = p.taken ? "taken, the limits are " + Number(s.lo) + " .. " + Number(s.hi)
                          : "refused (" + p.refusal + ")";
    } else if (!p.taken && !p.focusBack) {
        p.fault = "refused without the focus on the field (" + p.refusal + ")";
    }
    if (!p.taken || !value) return p;
    if (t.stored) {
        p.stored = t.stored(s.id);
        if (!p.stored) p.fault = "nothing kept";
        else if (!SameNumber(*p.stored, p.value, s.kind)) p.fault = "kept " + Number(*p.stored);
    }
    if (t.check && p.fault.empty()) p.fault = t.check(s.id, p.value);
    if (t.reopens) {
        platform::test::Reset();
        std::string again;
        platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
            platform::test::DialogDriver fields(FieldHost(d, t));
            if (t.prepare) t.prepare(fields);
            again = fields.Text(s.id).GetString();
            d.Cancel();
        });
        t.open();
        p.reopened = ValueOf(again, s.kind);
        if (!p.reopened) {
            if (p.fault.empty()) p.fault = "shown again as \"" + again + "\"";
        } else if (!SameNumber(*p.reopened, p.value, s.kind) && p.fault.empty()) {
            p.fault = "shown again as " + again;
        }
    }
    return p;
}

inline bool ReadsAsNumber(const CString& text) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) return false;
    char* end = nullptr;
    std::strtod(t.GetString(), &end);
    return end && *end == 0;
}

}  // namespace sweep_detail

// Sweeps the fields of the target. Every edit of the template that shows a number or an angle as
// the dialog opens must have its limits in the target's table; `leftOut` names edits that show a
// number but take none (a name, a field whose changes the dialog ignores).
inline std::vector<FieldSweep> SweepFields(const SweepTarget& t, std::set<int> leftOut = {}) {
    using namespace sweep_detail;
    std::vector<FieldSweep> rows;
    const auto* tpl = platform::res::FindDialog(AfxGetResourceHandle(), MAKEINTRESOURCE(t.templateId));
    EXPECT_NE(tpl, nullptr) << t.dialog;
    if (!tpl) return rows;
    std::vector<std::pair<int, std::string>> shown;  // the number fields as the dialog opens
    std::vector<std::pair<int, std::string>> labels;
    platform::test::Reset();
    std::vector<int> unreachable;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        platform::test::DialogDriver host(FieldHost(d, t));
        if (t.prepare) t.prepare(host);
        for (const SweptField& s : t.fields)
            if (!host.Has(s.id) || !host.IsVisible(s.id) || !host.IsEnabled(s.id)) unreachable.push_back(s.id);
        CString label;
        for (const auto& item : tpl->items) {
            if (item.className.CompareNoCase("STATIC") == 0) label = item.text;
            if (item.className.CompareNoCase("EDIT") != 0 || (item.style & ES_READONLY)) continue;
            labels.emplace_back(item.id, label.GetString());
            if (!host.Has(item.id) || !host.IsVisible(item.id) || !host.IsEnabled(item.id)) continue;
            if (host.Item(item.id)->GetStyle() & ES_READONLY) continue;  // only shown
            const CString text = host.Text(item.id);
            if (ReadsAsNumber(text) || text.Find("°") >= 0) shown.emplace_back(item.id, text.GetString());
        }
        d.Cancel();
    });
    t.open();
    for (int id : unreachable) ADD_FAILURE() << t.dialog << ": field " << id << " of the table cannot be typed into";
    std::set<int> listed;
    for (const SweptField& s : t.fields) listed.insert(s.id);
    for (const auto& [id, text] : shown)
        EXPECT_TRUE(listed.count(id) || leftOut.count(id))
            << t.dialog << ": field " << id << " shows \"" << text << "\" and has no limits in the table";
    for (const SweptField& s : t.fields) {
        FieldSweep row;
        row.dialog = t.dialog;
        row.limits = s;
        for (const auto& [id, label] : labels)
            if (id == s.id) row.label = label;
        for (const std::string& typed : Forms(s)) row.probes.push_back(Try(t, s, typed));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A table editor swept the same way, a column for a field (SweptField::id is the column): each
// form is typed into a cell of `row` (an in-place edit ended with Enter), the table is kept as the
// user keeps it (`save`, which also closes the editor) and the cell is read back from the file
// written and from the editor opened again. `open` runs the editor as its command does, `start`
// opens the stored file in it, `grid` is its table while it runs, and `reset` puts the stored file
// back before each form.
struct GridSweepTarget {
    std::string editor;
    std::function<INT_PTR()> open;
    std::function<void(platform::test::DialogDriver&)> start;
    std::function<CGridCtrl*()> grid;
    int row = 1;
    std::vector<SweptField> columns;
    std::function<void(platform::test::DialogDriver&)> save;
    std::function<std::optional<double>(int column)> stored;
    bool reopens = true;
    std::function<void()> reset;
};

namespace sweep_detail {

inline Probe TryCell(const GridSweepTarget& t, const SweptField& s, const std::string& typed) {
    Probe p;
    p.typed = typed;
    if (t.reset) t.reset();
    platform::test::Reset();
    bool refused = false, ran = false;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        if (t.start) t.start(d);
        CGridCtrl* grid = t.grid();
        const size_t before = platform::test::MessageBoxes().size();
        TypeIntoCell(*grid, t.row, s.id, typed.c_str());
        p.shown = grid->GetItemText(t.row, s.id).GetString();
        ran = true;
        const auto& boxes = platform::test::MessageBoxes();
        if (boxes.size() > before) {
            refused = true;
            p.refusal = boxes[before].text.GetString();
            const CCellID focus = grid->GetFocusCell();
            p.focusBack = focus.row == t.row && focus.col == s.id;
            platform::test::QueueMessageBoxAnswer(IDNO);  // nothing to keep
            d.Cancel();
            return;
        }
        // Kept as the user keeps a table: an editor that stays open refused a cell of it.
        const size_t saving = boxes.size();
        t.save(d);
        if (!d.Ended()) {
            refused = true;
            if (boxes.size() > saving) p.refusal = boxes[saving].text.GetString();
            const CCellID focus = grid->GetFocusCell();
            p.focusBack = focus.row == t.row && focus.col == s.id;
            platform::test::QueueMessageBoxAnswer(IDNO);
            d.Cancel();
        }
    });
    t.open();
    p.taken = ran && !refused;
    // A cell holds what was typed into it; a refused one keeps its text from before.
    const std::optional<double> value = ValueOf(typed, s.kind);
    if (Trimmed(typed).empty()) {
        p.expectTaken = s.mayBeEmpty;
    } else if (value) {
        p.value = *value;
        p.expectTaken = *value >= s.lo && *value <= s.hi;
    }
    if (p.taken != p.expectTaken) {
        p.fault = p.taken ? "taken, the limits are " + Number(s.lo) + " .. " + Number(s.hi)
                          : "refused (" + p.refusal + ")";
    } else if (!p.taken && !p.focusBack) {
        p.fault = "refused without the focus on the cell (" + p.refusal + ")";
    }
    if (!p.taken || !value) return p;
    p.stored = t.stored(s.id);
    if (!p.stored) p.fault = "nothing kept";
    else if (!SameNumber(*p.stored, p.value, s.kind)) p.fault = "kept " + Number(*p.stored);
    if (t.reopens) {
        platform::test::Reset();
        std::string again;
        platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
            if (t.start) t.start(d);
            again = t.grid()->GetItemText(t.row, s.id).GetString();
            platform::test::QueueMessageBoxAnswer(IDNO);
            d.Cancel();
        });
        t.open();
        p.reopened = ValueOf(again, s.kind);
        if (p.fault.empty() && (!p.reopened || !SameNumber(*p.reopened, p.value, s.kind)))
            p.fault = "shown again as \"" + again + "\"";
    }
    return p;
}

}  // namespace sweep_detail

inline std::vector<FieldSweep> SweepGridCells(const GridSweepTarget& t) {
    std::vector<FieldSweep> rows;
    for (const SweptField& s : t.columns) {
        FieldSweep row;
        row.dialog = t.editor;
        row.limits = s;
        // The column's header, as the table shows it.
        platform::test::Reset();
        platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
            if (t.start) t.start(d);
            row.label = t.grid()->GetItemText(0, s.id).Trim().GetString();
            platform::test::QueueMessageBoxAnswer(IDNO);
            d.Cancel();
        });
        if (t.reset) t.reset();
        t.open();
        for (const std::string& typed : sweep_detail::Forms(s)) row.probes.push_back(sweep_detail::TryCell(t, s, typed));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The table of a sweep, appended to the file named by FIELD_SWEEP_REPORT when it is set: a line a
// field with its limits and, for each form typed, "taken" and the values read back (stored,
// shown again) or "refused", and any fault.
inline std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

inline void ReportSweep(const std::vector<FieldSweep>& rows) {
    const char* path = std::getenv("FIELD_SWEEP_REPORT");
    if (!path || !*path) return;
    std::ofstream out(path, std::ios::app);
    using sweep_detail::Number;
    for (const FieldSweep& r : rows) {
        out << r.dialog << " | " << r.label << " (" << r.limits.id << ") | limits "
            << (r.limits.lo > -DBL_MAX ? Number(r.limits.lo) : "-") << " .. " << (r.limits.hi < DBL_MAX ? Number(r.limits.hi) : "-");
        if (*r.limits.why) out << " (" << r.limits.why << ")";
        for (const Probe& p : r.probes) {
            out << " | \"" << p.typed << "\"";
            if (p.shown != p.typed) out << " shown \"" << p.shown << "\"";
            if (p.taken) {
                out << " taken " << Number(p.value);
                if (p.stored) out << " kept " << Number(*p.stored);
                if (p.reopened) out << " shown again " << Number(*p.reopened);
            } else {
                out << " refused";
            }
            if (!p.fault.empty()) out << " FAULT: " << OneLine(p.fault);
        }
        out << "\n";
    }
}

// The checks of a sweep: no form typed into any field does what its limits do not allow, and
// every taken value reads back as it was typed.
inline void ExpectSweep(const std::vector<FieldSweep>& rows) {
    ASSERT_FALSE(rows.empty());
    for (const FieldSweep& r : rows)
        for (const Probe& p : r.probes)
            EXPECT_EQ(p.fault, "") << r.dialog << ": " << r.label << " (" << r.limits.id << ") \"" << p.typed << "\"";
    ReportSweep(rows);
}

}  // namespace testing_support
