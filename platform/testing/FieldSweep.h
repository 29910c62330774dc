// A sweep of a dialog's number fields as a user tries them: every edit of the dialog's template
// that shows a number (or an angle) gets, each in a freshly opened dialog, an empty text, a text,
// a far-out number (whose refusal names the field's range), the values just beyond that range and
// the range's own ends, each typed through the toolkit and followed by OK. What each gave is
// kept per field, for the test's checks and for the sweep's table.
#pragma once

#include "PlatformUi.h"
#include "ResourceData.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// What typing a text and pressing OK did: the refusal shown (empty when none) and whether the
// dialog ended with OK.
struct Probe {
    std::string typed;
    std::string refusal;
    bool taken = false;
    bool focusBack = false;  // the refusal put the focus back on this field (not on another)
    std::string shown;  // the field's text once typed (a field that swallows letters shows less)
};

struct FieldSweep {
    std::string dialog;
    int field = 0;
    std::string label;
    Probe empty, text, below, above, low, high;
    bool ranged = false;
    std::string range;  // "lo .. hi" as the refusal names it
};

namespace sweep_detail {

inline bool ReadsAsNumber(const CString& text) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) return false;
    char* end = nullptr;
    std::strtod(t.GetString(), &end);
    return end && *end == 0;
}

inline bool ShowsAngle(const CString& text) { return text.Find("°") >= 0; }

// The host of the fields: the dialog, or the active page of a property sheet.
inline CWnd* FieldHost(platform::test::DialogDriver& d) {
    CWnd* host = d.Dialog();
    if (auto* sheet = dynamic_cast<CPropertySheet*>(host)) host = sheet->GetActivePage();
    return host;
}

inline Probe Try(const std::function<INT_PTR()>& open, int field, const std::string& typed) {
    Probe p;
    p.typed = typed;
    platform::test::Reset();
    size_t before = 0;
    bool ran = false;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        platform::test::DialogDriver fields(FieldHost(d));
        before = platform::test::MessageBoxes().size();
        fields.SetText(field, typed.c_str());
        p.shown = fields.Text(field).GetString();
        ran = true;
        d.Ok();
        if (platform::test::MessageBoxes().size() > before) {
            p.focusBack = CWnd::GetFocus() == fields.Item(field);
            d.Cancel();
        }
    });
    p.taken = open() == IDOK && ran;
    const auto& boxes = platform::test::MessageBoxes();
    if (boxes.size() > before) p.refusal = boxes[before].text.GetString();
    return p;
}

inline std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

}  // namespace sweep_detail

// Sweeps the fields of the dialog that `open` presets and runs (its DoModal result returned);
// templateId names the dialog's (or page's) template in the current resource module. Fields in
// `skip` are left out.
inline std::vector<FieldSweep> SweepNumberFields(const char* dialog, UINT templateId,
                                                 const std::function<INT_PTR()>& open, std::set<int> skip = {}) {
    using namespace sweep_detail;
    std::vector<FieldSweep> rows;
    const auto* t = platform::res::FindDialog(AfxGetResourceHandle(), MAKEINTRESOURCE(templateId));
    if (!t) return rows;
    // The fields as the dialog shows them when it opens.
    std::vector<std::pair<int, std::string>> fields;
    platform::test::Reset();
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        platform::test::DialogDriver host(FieldHost(d));
        CString label;
        for (const auto& item : t->items) {
            if (item.className.CompareNoCase("STATIC") == 0) label = item.text;
            if (item.className.CompareNoCase("EDIT") != 0 || (item.style & ES_READONLY) || skip.count(item.id)) continue;
            if (!host.Has(item.id) || !host.IsVisible(item.id) || !host.IsEnabled(item.id)) continue;
            const CString shown = host.Text(item.id);
            if (ReadsAsNumber(shown) || ShowsAngle(shown)) fields.emplace_back(item.id, label.GetString());
        }
        d.Cancel();
    });
    open();
    const std::regex range("(-?[0-9.e+]+) \\S+ (-?[0-9.e+]+)");
    for (const auto& [id, label] : fields) {
        FieldSweep row;
        row.dialog = dialog;
        row.field = id;
        row.label = label;
        row.empty = Try(open, id, "");
        row.text = Try(open, id, "abc");
        // Far out either way, and within the small integers' reach.
        std::vector<Probe> far;
        for (const char* typed : {"999999999", "-999999999", "-32768", "0"}) far.push_back(Try(open, id, typed));
        std::smatch m;
        for (const Probe& probe : far) {
            const Probe* p = &probe;
            if (row.ranged || !p->focusBack || !std::regex_search(p->refusal, m, range)) continue;
            row.ranged = true;
            const double lo = std::atof(m[1].str().c_str()), hi = std::atof(m[2].str().c_str());
            const bool integer = p->refusal.find("整数") != std::string::npos ||
                                 p->refusal.find("integer") != std::string::npos;
            const double step = integer ? 1.0 : 0.001;
            row.range = m[1].str() + " .. " + m[2].str();
            row.below = Try(open, id, Number(lo - step));
            row.above = Try(open, id, Number(hi + step));
            row.low = Try(open, id, Number(lo));
            row.high = Try(open, id, Number(hi));
        }
        rows.push_back(row);
    }
    return rows;
}

// The table of a sweep, appended to the file named by FIELD_SWEEP_REPORT when it is set: one
// line a field with what each probe gave ("refused", "taken", "swallowed" for a text the field
// did not take).
inline void ReportSweep(const std::vector<FieldSweep>& rows) {
    const char* path = std::getenv("FIELD_SWEEP_REPORT");
    if (!path || !*path) return;
    std::ofstream out(path, std::ios::app);
    const auto word = [](const Probe& p) -> std::string {
        if (p.typed.empty() && p.refusal.empty() && !p.taken) return "-";
        if (!p.refusal.empty() && p.focusBack) return "refused";
        if (!p.refusal.empty()) {
            // Another field or a question spoke after this field took the value: its first line.
            return "taken, then \"" + p.refusal.substr(0, p.refusal.find('\n')) + "\"";
        }
        if (p.shown != p.typed) return p.taken ? "swallowed" : "kept";
        return p.taken ? "taken" : "open";
    };
    for (const FieldSweep& r : rows)
        out << r.dialog << " | " << r.label << " (" << r.field << ") | empty " << word(r.empty) << " | text "
            << word(r.text) << " | range " << (r.ranged ? r.range : "none") << " | below " << (r.ranged ? word(r.below) : "-")
            << " | above " << (r.ranged ? word(r.above) : "-") << " | ends " << (r.ranged ? word(r.low) + "/" + word(r.high) : "-")
            << "\n";
}

// The checks of a sweep: every field refuses an empty text (unless it may stay empty) and a text
// (an angle field does not take the letters at all and keeps its angle); a field with a range
// refuses the values just beyond it and takes its ends.
inline void ExpectSweepRefusals(const std::vector<FieldSweep>& rows, std::set<int> mayBeEmpty = {}) {
    ASSERT_FALSE(rows.empty());
    for (const FieldSweep& r : rows) {
        SCOPED_TRACE(r.dialog + ": " + r.label + " (" + std::to_string(r.field) + ")");
        if (!mayBeEmpty.count(r.field)) {
            EXPECT_NE(r.empty.refusal, "");
        }
        EXPECT_TRUE(!r.text.refusal.empty() || (r.text.shown != "abc" && r.text.taken)) << r.text.shown;
        if (!r.ranged) continue;
        EXPECT_NE(r.below.refusal, "") << r.below.typed;
        EXPECT_NE(r.above.refusal, "") << r.above.typed;
        // An end is taken by its field; another field may still refuse what it makes of it.
        EXPECT_TRUE(r.low.taken || !r.low.focusBack) << r.low.typed << " " << r.low.refusal;
        EXPECT_TRUE(r.high.taken || !r.high.focusBack) << r.high.typed << " " << r.high.refusal;
    }
    ReportSweep(rows);
}

}  // namespace testing_support
