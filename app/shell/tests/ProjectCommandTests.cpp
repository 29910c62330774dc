// The project commands through their dialogs: New project from the wizard, Save and Open of the
// project file, Open of a damaged file (a table of damages and a sweep of single-byte damages),
// and the commands that open a dialog or a sheet.
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "PoseParam.h"
#include "ProjectCoordinates.h"
#include "ReviseParams.h"
#include "TaskConvPage.h"
#include "TaskElevPage.h"
#include "TaskNewPage.h"
#include "TaskProjPage.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cmath>
#include <sstream>

namespace {

using platform::test::DialogDriver;

// The commands under test write to process-wide globals, so the fixture copies each of them in its
// member initialisers, which run before SetUp, and TearDown writes the copies back. A test that
// changes another global must add it to both places, or the change leaks into the tests that
// follow.
class ProjectCommandTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    CDatum m_datum = g_ProjectDatum;
    int m_trans = g_nDatumTransType, m_four = g_bFourParam, m_elev = g_bElevFit;
    FourParam m_fourParam = g_FourParam;
    ElevFit m_elevFit = g_ElevFit;
    ReviseParams m_revise = g_ReviseParams;
    SYSTEM_PARAMETERS m_system = vGetCurSystem();
    // Taken while the fixture is constructed, so it still holds the path from before SetUp points
    // the program at the temporary settings file.
    CString m_ini = theApp.m_strIniFile;

    // Makes the temporary folder the program folder, so default project paths land in it. WORK=3
    // and sPath=a.klb are deliberately not the values a new project leaves behind; without them
    // the reset checks could pass with nothing written.
    void SetUp() override {
        platform::SetProgramDir(m_dir.dir().c_str());
        theApp.m_strIniFile = Ini();
        testing_support::WriteBytes(std::string(Ini()), "[DevCom Setting]\r\nWORK=3\r\nTAG=1\r\n[Coordinate Lib]\r\nsPath=a.klb\r\n");
    }
    // GoogleTest runs this even when an ASSERT has ended the test early, so the globals are
    // restored on that path too. The folder m_dir is still there at this point, because members
    // are destroyed only with the fixture.
    void TearDown() override {
        g_ProjectDatum = m_datum;
        g_nDatumTransType = m_trans;
        g_bFourParam = m_four;
        g_bElevFit = m_elev;
        g_FourParam = m_fourParam;
        g_ElevFit = m_elevFit;
        g_ReviseParams = m_revise;
        SetSystem(m_system);
        theApp.m_strIniFile = m_ini;
        platform::SetProgramDir(nullptr);
    }
    CString Ini() const { return CString(m_dir.file("Quorvane.ini").c_str()); }

    // New project through the wizard, the project named `name` in the temp folder.
    void NewProject(CBrelmontDoc& doc, const char* name) {
        // The script has to be queued before OnNewProject, since the wizard is modal and the call
        // comes back only once the script has closed it. Capturing by reference works because the
        // script runs inside that call, while name is still alive.
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            auto* sheet = static_cast<CPropertySheet*>(d.Dialog());
            d.SetText(CTaskNewPage::IDC_PROJECT_NAME, name);
            d.SetText(CTaskNewPage::IDC_SAVE_PATH, m_dir.dir().c_str());
            d.SetText(CTaskNewPage::IDC_OPERATOR, "Li");
            // Each later page is made active before its controls are filled, as MFC creates a
            // property page's window on first activation. Index 2 is the projection page, 3 the
            // conversion page and 5 the elevation page; a change of page order in the wizard
            // breaks these numbers.
            sheet->SetActivePage(2);
            d.SetText(CTaskProjPage::IDC_PROJ_E0, "500000");
            sheet->SetActivePage(3);
            d.SelectComboIndex(CTaskConvPage::IDC_CONV_TYPE, 2);
            // The field takes parts per million: 2.5 typed here is expected in the datum as
            // 2.5e-6, just as the 12 typed for the elevation slope becomes 12e-6.
            d.SetText(CTaskConvPage::IDC_CONV_K, "2.5");
            sheet->SetActivePage(5);
            d.Click(CTaskElevPage::IDC_ELEV_ON);
            d.SetText(CTaskElevPage::IDC_ELEV_A1, "12");
            d.Ok();
        });
        doc.OnNewProject();
    }
};

// Follows the wizard's values into the document, the globals and the settings file. The folder
// exists afterwards but the project file does not: its path is already set, and the file appears
// only with the first save.
TEST_F(ProjectCommandTest, NewProjectTakesTheWizardValuesAndMakesTheFolderOnly) {
    CBrelmontDoc doc;
    // The list of message boxes grows for the whole run and this fixture does not reset it, so the
    // tests compare its size before and after a command and not with a fixed number.
    const size_t boxes = platform::test::MessageBoxes().size();
    NewProject(doc, "Harbour");
    EXPECT_EQ(platform::test::MessageBoxes().size(), boxes);  // not modified: no save prompt
    const CString folder = CString(m_dir.dir().c_str());
    EXPECT_EQ(doc.m_strProjectName, "Harbour");
    EXPECT_EQ(doc.m_strOperator, "Li");
    // Eight characters cover the seven of the name and the closing slash, which the later
    // concatenation of folder and file name relies on.
    EXPECT_EQ(doc.m_strProjectDir.Right(8), "Harbour/");
    EXPECT_EQ(doc.m_strRecordDir, doc.m_strProjectDir);
    EXPECT_EQ(doc.m_strAuxDir1, doc.m_strProjectDir);
    EXPECT_EQ(doc.m_strProjectDate.GetLength(), 8);
    EXPECT_EQ(doc.m_strFileTitle, "Harbour.svp");
    EXPECT_EQ(doc.GetPathName(), doc.m_strProjectDir + "Harbour.svp");
    // The wizard sets white. A document that has not been through it keeps 0x808080, which the
    // cancel and open tests look for.
    EXPECT_EQ(doc.m_crBack, 0xFFFFFFu);
    EXPECT_TRUE(PathFileExists(doc.m_strProjectDir));
    EXPECT_FALSE(PathFileExists(doc.GetPathName()));
    EXPECT_DOUBLE_EQ(g_ProjectDatum.m_dE0, 500000.0);
    EXPECT_EQ(g_nDatumTransType, 2);
    // The tolerance leaves room for the rounding of the conversion from ppm, while a wrong factor
    // would miss by far more.
    EXPECT_NEAR(g_ProjectDatum.m_dK, 2.5e-6, 1e-15);
    EXPECT_EQ(g_bElevFit, 1);
    EXPECT_NEAR(g_ElevFit.dA1, 12e-6, 1e-15);
    EXPECT_FALSE(doc.IsModified());
    char value[64] = {};
    // SetUp wrote 3 here, so a 0 can only come from the new project.
    GetPrivateProfileString("DevCom Setting", "WORK", "", value, sizeof value, Ini());
    EXPECT_STREQ(value, "0");
    // The default "x" tells an emptied key from a missing one: a removed sPath would give "x", and
    // only a key that is present with no value gives the empty string.
    GetPrivateProfileString("Coordinate Lib", "sPath", "x", value, sizeof value, Ini());
    EXPECT_STREQ(value, "");
}

// Only the name is typed, so the save path stays the wizard's own default under the program
// folder. Nothing has created the Project folder there, so both Project and Fresh have to be made
// before the save can succeed.
TEST_F(ProjectCommandTest, NewProjectWithTheDefaultPathSavesIntoAFreshProgramFolder) {
    CBrelmontDoc doc;
    platform::test::QueueDialogScript([](DialogDriver& d) {
        d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "Fresh");
        d.Ok();
    });
    doc.OnNewProject();
    const CString expected = CString(m_dir.dir().c_str()) + "Project/Fresh/";
    EXPECT_EQ(doc.m_strProjectDir, expected);
    // No file dialog answer is queued: the save is expected to use the path the wizard set.
    doc.OnFileSave();
    EXPECT_TRUE(PathFileExists(expected + "Fresh.svp"));
    EXPECT_FALSE(doc.IsModified());
}

// The values pass through the dialog's text fields and back although only the name is edited, so a
// field that shows too few digits would show up here as a changed ellipsoid.
TEST_F(ProjectCommandTest, ModifyProjectKeepsTheEllipsoidAndTheAnglesExactly) {
    CBrelmontDoc doc;
    doc.m_strProjectName = "Bay";
    doc.m_strProjectDir = m_dir.dir().c_str();
    g_ProjectDatum.m_dA = 6378137.0;
    // Twelve significant digits, compared exactly below; a fixed format with six decimals would
    // already lose the end of it.
    g_ProjectDatum.m_dF = 298.257222101;
    // Angles as project files hold them: whole degrees without colons, or signed D:M:S.
    g_ProjectDatum.m_strL0 = "-87";
    // The sign belongs to the whole angle: -37:30:00 is -37.5 degrees, and a parser that applied
    // it to the degrees alone would give -36.5.
    g_ProjectDatum.m_strB0 = "-37:30:00";
    platform::test::QueueDialogScript([](DialogDriver& d) {
        d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "Renamed");
        d.Ok();
    });
    doc.OnModifyProject();
    EXPECT_EQ(doc.m_strProjectName, "Renamed");
    EXPECT_EQ(g_ProjectDatum.m_dF, 298.257222101);
    EXPECT_EQ(g_ProjectDatum.m_dA, 6378137.0);
    LATITUDE b0;
    LONGITUDE l0;
    // The angles are compared as radians and not as text, so the dialog may write -87 in another
    // notation as long as the value is the same.
    EXPECT_NEAR(l0.dGet(g_ProjectDatum.m_strL0), -87 * M_PI / 180, 1e-12) << g_ProjectDatum.m_strL0;
    EXPECT_NEAR(b0.dGet(g_ProjectDatum.m_strB0), -37.5 * M_PI / 180, 1e-12) << g_ProjectDatum.m_strB0;
}

// Modify project shows every value so that OK, without a key pressed, takes it back unchanged:
// a datum shift to the millimetre, a slope to a hundredth of a ppm.
TEST_F(ProjectCommandTest, ModifyProjectWithoutAChangeKeepsEveryValue) {
    // The numbers have more decimals than a short display format keeps, for example
    // 10000000.0000005, which a double still tells apart from 10000000. The checks use exact
    // equality, so a slope such as 12.345e-6 has to come back as the very same double.
    CBrelmontDoc doc;
    doc.m_strProjectName = "Bay";
    doc.m_strProjectDir = m_dir.dir().c_str();
    g_nDatumTransType = 2;
    g_ProjectDatum.m_dDx = -15.415;
    g_ProjectDatum.m_dDy = 154.4125;
    g_ProjectDatum.m_dK = 2.5e-6;
    g_ProjectDatum.m_dN0 = 10000000.0000005;
    g_bFourParam = 1;
    g_FourParam = FourParam{3377000.1254, 500000.2, 12.5005, -7.25, 0.0001, 1.000012345678};
    g_bElevFit = 1;
    g_ElevFit = ElevFit{3377000, 500000, 12.345e-6, -3.25e-6, -2.1255};
    const CDatum datum = g_ProjectDatum;
    const FourParam four = g_FourParam;
    const ElevFit elev = g_ElevFit;
    const size_t boxes = platform::test::MessageBoxes().size();
    platform::test::QueueDialogScript([](DialogDriver& d) { d.Ok(); });
    doc.OnModifyProject();
    EXPECT_EQ(doc.m_strFileTitle, "Bay.svp");  // taken
    // A box here would mean that the dialog objected to one of its own values. The assertion stops
    // the test and prints the text of the last box, which names the problem better than the
    // differences below.
    ASSERT_EQ(platform::test::MessageBoxes().size(), boxes) << platform::test::MessageBoxes().back().text.GetString();
    EXPECT_EQ(g_ProjectDatum.m_dDx, datum.m_dDx);
    EXPECT_EQ(g_ProjectDatum.m_dDy, datum.m_dDy);
    EXPECT_EQ(g_ProjectDatum.m_dK, datum.m_dK);
    EXPECT_EQ(g_ProjectDatum.m_dN0, datum.m_dN0);
    EXPECT_EQ(g_FourParam.dX0, four.dX0);
    EXPECT_EQ(g_FourParam.dDx, four.dDx);
    EXPECT_EQ(g_FourParam.dK, four.dK);
    EXPECT_EQ(g_ElevFit.dA1, elev.dA1);
    EXPECT_EQ(g_ElevFit.dA0, elev.dA0);
}

// The colour is checked as well as the name, because a wizard that is accepted turns it white;
// 0x808080 shows that this step was not reached either.
TEST_F(ProjectCommandTest, CancelledWizardLeavesTheProject) {
    CBrelmontDoc doc;
    doc.m_strProjectName = "Old";
    platform::test::QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
    doc.OnNewProject();
    EXPECT_EQ(doc.m_strProjectName, "Old");
    EXPECT_EQ(doc.m_crBack, 0x808080u);
}

// The first half saves from one document and opens in another; the second half opens a file cut in
// half over the project just loaded. Both documents share the global parameters, so those are
// changed between the steps to show who wrote them.
TEST_F(ProjectCommandTest, SavedProjectOpensWithItsValuesAndADamagedOneKeepsTheOpenProject) {
    CBrelmontDoc doc;
    NewProject(doc, "Bay");
    auto* line = new CPline();
    line->m_strName = "L1";
    line->m_arrVertex.Add(CFloatPoint(1, 2));
    line->m_arrVertex.Add(CFloatPoint(3, 4));
    doc.m_arrPline.Add(line);
    g_ReviseParams.dDelay = 0.4;
    doc.OnFileSave();
    const CString path = doc.GetPathName();
    ASSERT_TRUE(PathFileExists(path));

    // Cleared after the save, so the 0.4 and 500000 found after opening must have been read from
    // the file.
    g_ReviseParams.dDelay = 0.0;
    g_ProjectDatum.m_dE0 = 0.0;
    CBrelmontDoc other;
    platform::test::QueueFileDialogAnswer(std::string(path));
    other.OnOpenProject();
    EXPECT_EQ(other.m_strProjectName, "Bay");
    EXPECT_EQ(other.m_strFileTitle, "Bay.svp");
    EXPECT_EQ(other.m_crBack, 0x808080u);  // the colour is not in the file
    EXPECT_DOUBLE_EQ(g_ReviseParams.dDelay, 0.4);
    EXPECT_DOUBLE_EQ(g_ProjectDatum.m_dE0, 500000.0);
    ASSERT_EQ(other.m_arrPline.GetSize(), 1);
    EXPECT_EQ(other.m_arrPline.GetAt(0)->m_strName, "L1");

    const std::string bytes = testing_support::ReadBytes(std::string(path));
    const std::string damaged = m_dir.file("damaged.svp");
    testing_support::WriteBytes(damaged, bytes.substr(0, bytes.size() / 2));
    // Differs from the 0.4 in the file: if the cut file got as far as the parameters before
    // failing, 0.4 left in the global would give it away.
    g_ReviseParams.dDelay = 0.7;
    const size_t boxes = platform::test::MessageBoxes().size();
    platform::test::QueueFileDialogAnswer(damaged);
    other.OnOpenProject();
    EXPECT_GT(platform::test::MessageBoxes().size(), boxes);  // the library's open message
    EXPECT_EQ(other.m_strProjectName, "Bay");
    EXPECT_EQ(other.GetPathName(), path);
    EXPECT_EQ(other.m_arrPline.GetSize(), 1);
    EXPECT_DOUBLE_EQ(g_ReviseParams.dDelay, 0.7);
}

// The objects, path and title of a document as one text, to compare before and after.
std::string Snapshot(CBrelmontDoc& doc) {
    // Numbers are written with the stream's default six significant digits, which is enough for
    // the small coordinates of these tests. The global parameters are not part of the text, so
    // callers check those separately.
    std::ostringstream out;
    out << "path=" << doc.GetPathName().GetString() << " title=" << doc.GetTitle().GetString()
        << " file=" << doc.m_strFileTitle.GetString() << " name=" << doc.m_strProjectName.GetString() << "\n";
    for (INT_PTR i = 0; i < doc.m_arrPline.GetSize(); ++i) {
        const CPline* l = doc.m_arrPline.GetAt(i);
        out << "line " << l->m_strName.GetString();
        for (INT_PTR v = 0; v < l->m_arrVertex.GetSize(); ++v)
            out << " " << l->m_arrVertex[v].x << "," << l->m_arrVertex[v].y;
        out << "\n";
    }
    for (INT_PTR i = 0; i < doc.m_arrText.GetSize(); ++i) {
        const CText* t = doc.m_arrText.GetAt(i);
        out << "text " << t->m_strText.GetString() << " " << t->m_dX << "," << t->m_dY << "\n";
    }
    for (INT_PTR i = 0; i < doc.m_arrPoint.GetSize(); ++i) {
        const CSurveyPoint* p = doc.m_arrPoint.GetAt(i);
        out << "point " << p->m_strName.GetString() << " " << p->m_dX << "," << p->m_dY << "\n";
    }
    return out.str();
}

// What a damage can lose: how many objects of each kind, and each line's vertex count.
std::string ObjectCounts(CBrelmontDoc& doc) {
    // For the project made by SaveProject this gives "3 lines: 2 3 4 texts 2 points 2".
    std::ostringstream out;
    out << doc.m_arrPline.GetSize() << " lines:";
    for (INT_PTR i = 0; i < doc.m_arrPline.GetSize(); ++i) out << " " << doc.m_arrPline.GetAt(i)->m_arrVertex.GetSize();
    out << " texts " << doc.m_arrText.GetSize() << " points " << doc.m_arrPoint.GetSize();
    return out.str();
}

// Offset of the length byte of the n-th string (from 1) of a project file whose strings before
// it are short; the five leading strings are followed by two 32-bit numbers.
size_t StringLengthOffset(const std::string& bytes, int n) {
    // Each step skips one length byte and the characters it counts: a file that starts with 02
    // "P1" has its second string at offset 3. This holds only for short strings, since a longer
    // one is stored with 0xFF and a wider length after it. A walk past the end throws from at().
    size_t at = 0;
    for (int i = 1; i < n; ++i) {
        // Without the cast a length above 127 would be negative where char is signed, and the
        // offset would move backwards.
        at += 1 + static_cast<unsigned char>(bytes.at(at));
        // The two numbers lie between the fifth and the sixth string, so the eight bytes count
        // only for n of 6 or more.
        if (i == 5) at += 8;
    }
    return at;
}

// Adds a saved project with all three kinds of object, so that a damage has something of each kind
// to lose.
class ProjectDamageTest : public ProjectCommandTest {
protected:
    // A project saved by the program: lines, texts and points under the folder Bay/.
    std::string SaveProject(CBrelmontDoc& doc) {
        NewProject(doc, "Bay");
        for (int i = 0; i < 3; ++i) {
            auto* line = new CPline();
            line->m_strName.Format("L%d", i + 1);
            // Line i gets i + 2 vertices, so 2, 3 and 4. The counts differ so that a mix-up
            // between lines shows, and none is below two because saving drops lines with a single
            // vertex.
            for (int v = 0; v <= i + 1; ++v) line->m_arrVertex.Add(CFloatPoint(100.0 * i + v, 20.0 * v));
            doc.m_arrPline.Add(line);
        }
        doc.m_arrText.Add(new CText(5.0, 6.0, 2.0, "pier", 0.0));
        doc.m_arrText.Add(new CText(7.0, 8.0, 2.0, "buoy", 90.0));
        for (int i = 0; i < 2; ++i) {
            auto* point = new CSurveyPoint();
            point->m_strName.Format("P%d", i + 1);
            point->m_dX = 10.0 + i;
            point->m_dY = 30.0 - i;
            doc.m_arrPoint.Add(point);
        }
        doc.OnFileSave();
        return testing_support::ReadBytes(std::string(doc.GetPathName()));
    }
};

// The same document stays open through all cases, so each refusal must leave it intact for the
// next one as well.
TEST_F(ProjectDamageTest, EveryDamagedVariantIsRefusedAndTheOpenProjectStays) {
    CBrelmontDoc doc;
    const std::string bytes = SaveProject(doc);
    ASSERT_GT(bytes.size(), 200u);
    const size_t sixth = StringLengthOffset(bytes, 6);
    // Ties the computed offset to the real layout: if the fields before it change, the test stops
    // here and does not flip some unrelated byte.
    ASSERT_EQ(static_cast<unsigned char>(bytes[sixth]), doc.m_strAuxDir1.GetLength());
    std::string flipped = bytes;
    // Inverting turns a length of 20 into 235, so the string would swallow the fields that follow
    // it.
    flipped[sixth] = static_cast<char>(~flipped[sixth]);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The appended variants begin with a complete, readable project; they can be refused only by
    // noticing that bytes are left over. The cut ones run out of data at different depths, from
    // nothing at all to a single missing byte.
    const Case cases[] = {
        {"sixth string's length flipped", flipped},
        {"1000 bytes appended", bytes + std::string(1000, '\x5A')},
        {"one zero byte appended", bytes + std::string(1, '\0')},
        {"zero bytes", ""},
        {"cut to one byte", bytes.substr(0, 1)},
        {"cut inside the header", bytes.substr(0, 40)},
        {"cut at a third", bytes.substr(0, bytes.size() / 3)},
        {"cut at two thirds", bytes.substr(0, bytes.size() * 2 / 3)},
        {"last byte cut", bytes.substr(0, bytes.size() - 1)},
    };
    const std::string before = Snapshot(doc);
    // Set after the save and checked separately, because the snapshot does not cover it.
    const double delay = g_ReviseParams.dDelay = 0.25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir.file("damaged.svp");
        std::remove(path.c_str());
        testing_support::WriteBytes(path, c.bytes);
        const size_t boxes = platform::test::MessageBoxes().size();
        platform::test::QueueMessageBoxAnswer(IDOK);
        platform::test::QueueFileDialogAnswer(path);
        doc.OnOpenProject();
        // Exactly one more: a refusal reported twice fails as well as a silent one.
        EXPECT_EQ(platform::test::MessageBoxes().size(), boxes + 1);
        // EXPECT does not end the test, so without this condition back() could read an older box,
        // or an empty list.
        if (platform::test::MessageBoxes().size() > boxes) {
            const auto& box = platform::test::MessageBoxes().back();
            EXPECT_TRUE(box.answered);
            // The library's message, in the program's language.
            EXPECT_TRUE(box.text == "Failed to open document." || box.text == "打开文档失败。") << box.text.GetString();
        }
        EXPECT_EQ(Snapshot(doc), before);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_DOUBLE_EQ(g_ReviseParams.dDelay, delay);

        // The library's open (a path on the command line) refuses it the same way.
        const size_t shown = platform::test::MessageBoxes().size();
        platform::test::QueueMessageBoxAnswer(IDOK);
        // The stock CDocument::OnOpenDocument empties the document before it reads, so the
        // unchanged snapshot below shows that the objects outlive a failure on this path too.
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        EXPECT_EQ(platform::test::MessageBoxes().size(), shown + 1);
        if (platform::test::MessageBoxes().size() > shown) {
            EXPECT_TRUE(platform::test::MessageBoxes().back().answered);
        }
        EXPECT_EQ(Snapshot(doc), before);
    }
}

// Every single-byte damage of a saved project either opens with every object there or is refused
// with the message; none opens with objects lost.
TEST_F(ProjectDamageTest, NoSingleByteDamageOpensWithObjectsLost) {
    CBrelmontDoc doc;
    const std::string bytes = SaveProject(doc);
    const std::string counts = ObjectCounts(doc);
    const std::string path = m_dir.file("damaged.svp");
    int refused = 0, opened = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        // The masks invert the whole byte, its lowest bit and its top bit: a count of 3 becomes
        // 252, 2 and 131. The near miss of one is the hardest to notice, as the rest of the file
        // may still look plausible.
        for (unsigned char mask : {0xFF, 0x01, 0x80}) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            std::remove(path.c_str());  // a new file: truncating one in place waits for the disk
            testing_support::WriteBytes(path, damaged);
            // A fresh document for each variant, so that its objects can only come from this file.
            CBrelmontDoc probe;
            probe.m_strProjectName = "probe";
            const size_t boxes = platform::test::MessageBoxes().size();
            platform::test::QueueFileDialogAnswer(path);
            probe.OnOpenProject();
            // A new message box is taken as the sign of a refusal. The probe must then be as it
            // was before: its name kept, no path and no objects.
            if (platform::test::MessageBoxes().size() > boxes) {
                ++refused;
                EXPECT_EQ(probe.m_strProjectName, "probe") << "offset " << at << " mask " << int(mask);
                EXPECT_TRUE(probe.GetPathName().IsEmpty());
                EXPECT_EQ(probe.m_arrPline.GetSize() + probe.m_arrText.GetSize() + probe.m_arrPoint.GetSize(), 0);
            } else {
                ++opened;
                // Only counts are compared, because a damaged coordinate or letter still makes a
                // readable file with a different value.
                EXPECT_EQ(ObjectCounts(probe), counts) << "offset " << at << " mask " << int(mask);
                EXPECT_EQ(probe.GetPathName(), CString(path.c_str()));
            }
        }
    }
    // Both outcomes must occur, otherwise one branch of the loop would never have been checked.
    EXPECT_GT(refused, 0);
    EXPECT_GT(opened, 0);
    RecordProperty("refused", refused);
    RecordProperty("opened", opened);
}

TEST_F(ProjectCommandTest, DialogCommandsOpenTheirDialog) {
    CBrelmontDoc doc;
    // Every command listed must open exactly one modal dialog on an empty document; one that first
    // needs a file or asks a question does not fit this table.
    const UINT ids[] = {
        CBrelmontDoc::CMD_PROJECT_MODIFY,     CBrelmontDoc::CMD_REUSE_TEMPLATE,    CBrelmontDoc::CMD_RECORD_SETTINGS,
        CBrelmontDoc::CMD_LINES_MANAGER,      CBrelmontDoc::CMD_IMAGE_INTERACTION, CBrelmontDoc::CMD_TOOL_COORDINATES,
        CBrelmontDoc::CMD_TOOL_FORWARD,       CBrelmontDoc::CMD_TOOL_INVERSE,      CBrelmontDoc::CMD_TOOL_PROJECTION,
        CBrelmontDoc::CMD_EDIT_POSITION_FILE, CBrelmontDoc::CMD_EDIT_DEPTH_FILE,   CBrelmontDoc::CMD_SHIFT_POSITION_FILE,
        CBrelmontDoc::CMD_SHIFT_DEPTH_FILE,   CBrelmontDoc::CMD_SHIFT_SAMPLE_FILE, CBrelmontDoc::CMD_DEPTH_SAMPLE,
        CBrelmontDoc::CMD_DEPTH_SCATTER,      CBrelmontDoc::CMD_SOUNDER_DEVIATION, CBrelmontDoc::CMD_DYNAMIC_WATERLINE,
        CBrelmontDoc::CMD_EDIT_TIDE,          CBrelmontDoc::CMD_TIDE_CORRECTION,   CBrelmontDoc::CMD_DEPTH_CONVERSION,
        CBrelmontDoc::CMD_SECTION_DATA,       CBrelmontDoc::CMD_CROSS_SECTION,     CBrelmontDoc::CMD_STORAGE_CAPACITY,
        CBrelmontDoc::CMD_COMMON_CONVERSION,  CBrelmontDoc::CMD_CUSTOM_CONVERSION, CBrelmontDoc::CMD_ANTENNA_CORRECTION,
        CBrelmontDoc::CMD_FIXED_CORRECTION,   CBrelmontDoc::CMD_DELAY_CORRECTION,  CBrelmontDoc::CMD_YAW_SETTINGS,
        CBrelmontDoc::CMD_SITE_CALIBRATION,   CBrelmontDoc::CMD_RESET_GRID,        CBrelmontDoc::CMD_CUSTOM_VIEW,
    };
    g_ReviseParams.dAntennaDx = 1.25;
    g_ReviseParams.dFixedDy = -3.5;
    g_ReviseParams.dDelay = 0.4;
    // Compared byte for byte after the loop, so ReviseParams has to stay a plain struct for the
    // check to mean anything.
    const ReviseParams revise = g_ReviseParams;
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        const size_t before = platform::test::ModalDialogs().size();
        // Queued anew for each command, before it is sent, as the modal dialog would otherwise
        // have nothing to close it.
        platform::test::QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
        EXPECT_TRUE(doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(platform::test::ModalDialogs().size(), before + 1);
    }
    // Cancel in the correction dialogs stores nothing.
    EXPECT_EQ(memcmp(&revise, &g_ReviseParams, sizeof revise), 0);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
