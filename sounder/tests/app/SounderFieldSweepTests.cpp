// The echo-sounder program's number fields swept as users type into them (FieldSweep.h;
// FIELD_SWEEP_REPORT=file writes the table): every form typed into each field of the draft,
// sound-speed, gain, anti-interference and parameter dialogs, a taken value read back from the
// engine and from the dialog opened again. The program's fields take plain decimals, no exponent.
#include "SounderAppFixture.h"

#include "FieldSweep.h"
#include "SET.h"
#include "SetDisturb.h"
#include "SetPlus.h"

namespace {

using platform::test::DialogDriver;
using testing_support::FieldKind;
using testing_support::SweptField;
using testing_support::FieldSweep;
using testing_support::Probe;
using testing_support::SweepTarget;
namespace detail = testing_support::sweep_detail;

class SounderFieldSweepTest : public SounderAppTest {
protected:
    void SetUp() override {
        SounderAppTest::SetUp();
        StartProgram();
    }
};

// The draft and the sound speed (modal): OK takes the value, a refusal keeps the dialog open.
TEST_F(SounderFieldSweepTest, DraftAndSoundSpeedDialogsKeepWhatIsTypedWithinItsLimits) {
    XSound& s = TheSound();
    struct Case {
        const char* name;
        UINT command, templateId;
        SweptField field;
        std::function<double()> engine;
        std::function<void()> reset;
    } cases[] = {
        {"Draft", ID_SET_EATWATER, IDD_SET_EATWT,
         {1002, 0, 100, 0.655, FieldKind::Decimal, false, "a boat's draft, within a hundred metres"},
         [&s] { return s.m_dDraft.Get(); }, [&s] { s.m_dDraft = 0.5; }},
        {"Sound speed", ID_SET_SPEED, IDD_SET_SPEED,
         {1002, 1300, 1700, 1482.55, FieldKind::Decimal, false, "sound in water; a replay takes up to 1700 m/s"},
         [&s] { return s.m_dSoundSpeed.Get(); }, [&s] { s.SetSoundSpeed(1500); }},
    };
    for (Case& c : cases) {
        SweepTarget t{c.name, c.templateId, [&] {
            Command(c.command);
            return IDOK;
        }};
        t.fields = {c.field};
        t.stored = [&c](int) -> std::optional<double> { return c.engine(); };
        t.reopens = true;
        t.reset = c.reset;
        testing_support::ExpectSweep(testing_support::SweepFields(t));
    }
}

// The modeless dialogs: the gain (OK takes it), the fixed bottom depth of the anti-interference
// dialog (OK takes it) and the four fields of the parameter dialog (taken as the focus leaves).
TEST_F(SounderFieldSweepTest, ModelessDialogsKeepWhatIsTypedWithinItsLimits) {
    XSound& s = TheSound();
    struct Field {
        const char* dialog;
        SweptField limits;
        std::function<CWnd*()> open;
        std::function<void(DialogDriver&, int)> commit;
        std::function<double()> engine;
    };
    const auto plus = [this] {
        Command(ID_SET_PLUS);
        return static_cast<CWnd*>(g_pPlusDlg);
    };
    const auto disturb = [this] {
        Command(ID_SET_DISTURB);
        CSetDisturb* dlg = Frame()->DisturbDialog();
        DialogDriver(dlg).Click(1014);  // a fixed bottom
        return static_cast<CWnd*>(dlg);
    };
    const auto parameters = [this] {
        if (!g_pSetDlg) Command(ID_SET_PARAM);
        return static_cast<CWnd*>(g_pSetDlg);
    };
    const auto ok = [](DialogDriver& d, int) { d.Ok(); };
    // The field is left for the other one; its check comes once the focus has settled.
    const auto leave = [](DialogDriver& d, int id) {
        d.Focus(id == 1040 ? 1045 : 1040);
        platform::test::Pump();
    };
    std::vector<Field> fields = {
        {"Gain", {1023, -40, 40, -12, FieldKind::Integer, false, "the sounder's gain steps"}, plus, ok,
         [&s] { return static_cast<double>(s.m_nGain); }},
        {"Anti-interference", {1002, 0, 500, 12.75, FieldKind::Decimal, false, "a fixed bottom within 500 m"}, disturb,
         ok, [&s] { return static_cast<double>(s.m_dFixDepth.Get()); }},
        {"Parameters", {1040, 0, 100, 0.655, FieldKind::Decimal, false, "a boat's draft"}, parameters, leave,
         [&s] { return s.m_dDraft.Get(); }},
        // Digits only: whole metres per second.
        {"Parameters", {1045, 1300, 1700, 1482, FieldKind::Integer, false, "sound in water, whole metres per second"},
         parameters, leave, [&s] { return s.m_dSoundSpeed.Get(); }},
        {"Parameters", {1064, -40, 40, 12, FieldKind::Integer, false, "the sounder's gain steps"}, parameters, leave,
         [&s] { return static_cast<double>(s.m_nGain); }},
        {"Parameters", {1003, 0, 500, 12.75, FieldKind::Decimal, false, "a fixed bottom within 500 m"}, parameters,
         leave, [&s] { return static_cast<double>(s.m_dFixDepth.Get()); }},
    };
    std::vector<FieldSweep> rows;
    for (const Field& f : fields) {
        FieldSweep row;
        row.dialog = f.dialog;
        row.limits = f.limits;
        for (const std::string& typed : detail::Forms(f.limits)) {
            Probe p;
            p.typed = typed;
            platform::test::Reset();
            s.SetSoundSpeed(1500);
            s.m_dDraft = 0.5;
            s.m_nGain = -15;
            s.m_dFixDepth = 10.0;
            if (g_pSetDlg) g_pSetDlg->DestroyWindow();
            platform::test::Pump();
            CWnd* dlg = f.open();
            ASSERT_NE(dlg, nullptr) << f.dialog;
            DialogDriver d(dlg);
            d.SetText(f.limits.id, typed.c_str());
            p.shown = d.Text(f.limits.id).GetString();
            f.commit(d, f.limits.id);
            platform::test::Pump();
            const auto& boxes = platform::test::MessageBoxes();
            p.taken = boxes.empty();
            if (!p.taken) {
                p.refusal = boxes[0].text.GetString();
                p.focusBack = CWnd::GetFocus() == d.Item(f.limits.id);
                if (dlg == g_pPlusDlg) d.Cancel();
            }
            const std::optional<double> value = detail::ValueOf(p.shown, f.limits.kind);
            p.expectTaken = value && *value >= f.limits.lo && *value <= f.limits.hi;
            if (value) p.value = *value;
            if (p.taken != p.expectTaken) {
                p.fault = p.taken ? "taken, the limits are " + detail::Number(f.limits.lo) + " .. " + detail::Number(f.limits.hi)
                                  : "refused (" + p.refusal + ")";
            } else if (!p.taken && !p.focusBack) {
                p.fault = "refused without the focus on the field (" + p.refusal + ")";
            }
            if (p.taken && value) {
                p.stored = f.engine();
                if (!detail::SameNumber(*p.stored, p.value, f.limits.kind)) p.fault = "kept " + detail::Number(*p.stored);
                // Shown again by the dialog opened anew.
                if (g_pSetDlg && dlg == g_pSetDlg) g_pSetDlg->DestroyWindow();
                platform::test::Pump();
                CWnd* again = f.open();
                p.reopened = detail::ValueOf(DialogDriver(again).Text(f.limits.id).GetString(), f.limits.kind);
                if (p.fault.empty() && (!p.reopened || !detail::SameNumber(*p.reopened, p.value, f.limits.kind)))
                    p.fault = "shown again as " + std::string(DialogDriver(again).Text(f.limits.id).GetString());
                if (again == g_pPlusDlg) DialogDriver(again).Cancel();
            }
            if (CSetDisturb* shown = Frame()->DisturbDialog())
                if (shown->IsWindowVisible()) DialogDriver(shown).Cancel();
            platform::test::Pump();
            row.probes.push_back(p);
        }
        rows.push_back(row);
    }
    testing_support::ExpectSweep(rows);
}

}  // namespace
