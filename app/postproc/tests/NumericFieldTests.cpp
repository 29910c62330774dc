// Every number field of the post-processing dialogs that OK reads swept as a user tries them: an
// empty field, a text and a value just beyond the field's range are refused, the range's ends are
// taken (FieldSweep.h; FIELD_SWEEP_REPORT=file writes the table).
#include "DealDialogTestSupport.h"
#include "DealReviPage.h"
#include "FieldSweep.h"
#include "SectionSetDlg.h"

namespace {

using testing_support::ExpectSweepRefusals;
using testing_support::SweepNumberFields;

class NumericFieldTest : public DealDialogTest {};

TEST_F(NumericFieldTest, ShiftPagesAndSectionSettingsRefuseEmptyTextAndJustBeyondTheirRanges) {
    const std::string pos = File("line.pos", "H,2021-03-15,L1,0,0\r\n12,08:30:00,-10.0000,20.0000,a,b,c,d,-1.00\r\n");
    const std::string dep = File("line.dep", "N1D03-15-2021T08:30:00B-10892050L-43260520S12.340E0H1.200\r\n");
    const char* names[] = {"Shift of a positioning file", "Shift of a depth file", "Shift of a sample file"};
    for (int mode = 0; mode < 3; ++mode) {
        ExpectSweepRefusals(SweepNumberFields(names[mode], CDealReviPage::IDD, [&] {
            CPropertySheet sheet("Test");
            CDealReviPage page;
            page.m_nMode = mode;
            page.m_strPath = (mode == 1 ? dep : pos).c_str();
            page.m_strDeltaX = "-1.5";
            sheet.AddPage(&page);
            platform::test::QueueMessageBoxAnswer(IDNO);  // the file is not rewritten
            return sheet.DoModal();
        }));
    }
    ExpectSweepRefusals(SweepNumberFields("Section search", IDD_SECTION_SET, [] {
        CSectionSetDlg dlg;
        return dlg.DoModal();
    }));
}

}  // namespace
