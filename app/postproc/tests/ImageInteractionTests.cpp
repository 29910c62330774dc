// "Image interaction" as a user meets it, in both languages: the path typed before or after the
// choice is made, and what every import or export says about what it took, what it skipped and
// why it took nothing.
#include "DrawTransDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

namespace {

using platform::test::DialogDriver;
using postproc_test::MessageTexts;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

const std::string kDxfDir = std::string(SUITE_TESTDATA_DIR) + "/dxf/";

class ImageInteractionTest : public postproc_test::DialogTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (GetParam() == 1) {
            ASSERT_TRUE(m_english.Use());
        }
    }
    void TearDown() override {
        m_english.Release();
        DialogTest::TearDown();
    }
    bool English() const { return GetParam() == 1; }
    const char* Say(const char* chinese, const char* english) const { return English() ? english : chinese; }

    // The command run with the choice and path given as the user does; the choice it ran.
    int Run(int choice, const std::string& path, ImportedChartObjects& imported, const ChartObjectRefs& objects = {}) {
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SelectComboIndex(IDC_DRAWTRANS_KIND, choice);
            platform::test::TypeText(path.c_str());
            d.Ok();
        });
        return RunImageInteraction(nullptr, objects, imported);
    }

    postproc_test::EnglishResources m_english;
};

// The path typed right after the choice is made, or before it, is the one used (typed after the
// choice, it once went into the closed list and the import then asked for a path).
TEST_P(ImageInteractionTest, TheTypedPathIsKeptWhicheverComesFirst) {
    const std::string drawing = File("in.dxf");
    WriteBytes(drawing, "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n1\n20\n2\n0\nENDSEC\n0\nEOF\n");
    for (const bool typedFirst : {false, true}) {
        SCOPED_TRACE(typedFirst ? "typed first" : "chosen first");
        platform::test::Reset();
        ImportedChartObjects imported;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            if (typedFirst) platform::test::TypeText(drawing.c_str());
            d.SelectComboIndex(IDC_DRAWTRANS_KIND, CDrawTransDlg::kImport);
            if (!typedFirst) platform::test::TypeText(drawing.c_str());
            EXPECT_EQ(d.Text(IDC_DRAWTRANS_PATH), CString(drawing.c_str()));
            d.Ok();
        });
        EXPECT_EQ(RunImageInteraction(nullptr, {}, imported), CDrawTransDlg::kImport);
        EXPECT_EQ(imported.points.size(), 1u);
        ASSERT_EQ(MessageTexts().size(), 1u);
        EXPECT_NE(MessageTexts()[0].find(Say("导入 1 个对象", "1 objects (lines: 0, points: 1")), std::string::npos) << MessageTexts()[0];
    }

    // No path for an import: asked for the file to read, and the dialog stays.
    platform::test::Reset();
    ImportedChartObjects imported;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(IDC_DRAWTRANS_KIND, CDrawTransDlg::kImport);
        d.Ok();
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        d.Cancel();
    });
    EXPECT_EQ(RunImageInteraction(nullptr, {}, imported), -1);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{Say("请选择要读入的 DXF 文件", "Please select the DXF file to read")}));
}

// Every import says what it took and what it skipped, or why it took nothing, and that a drawing
// was incomplete; the program's own export is imported whole.
TEST_P(ImageInteractionTest, EveryImportSaysWhatItTookAndWhatItSkipped) {
    const std::string real = kDxfDir + "issue1106.dxf";
    if (!PathFileExists(real.c_str())) GTEST_SKIP() << "test data not found: " << real;
    const std::string lines = ReadBytes(real);
    // Its entities: two ARCs, three CIRCLEs and five LINEs. The first LINE's first coordinate line
    // lost: that line is skipped, the other four are taken; cut inside the third LINE, two are.
    const size_t firstLine = lines.find("LINE", lines.find("ENTITIES"));
    const size_t lost = lines.find(" 10\n", firstLine);
    const size_t third = lines.find("\nLINE", lines.find("\nLINE", firstLine) + 1) + 30;

    // The program's own export of a line, a point and a label.
    CPline line;
    line.m_arrVertex.Add(CFloatPoint(100, 200, 0));
    line.m_arrVertex.Add(CFloatPoint(110, 205, 0));
    CSurveyPoint point;
    point.m_dX = 10;
    point.m_dY = 20;
    CText label(5, 6, 2.5, "P1", 0);
    ChartObjectRefs objects;
    objects.lines = {&line};
    objects.points = {&point};
    objects.texts = {&label};
    ImportedChartObjects none;
    ASSERT_EQ(Run(CDrawTransDlg::kExport, File("own.dxf"), none, objects), CDrawTransDlg::kExport);
    // It says what it wrote, and where.
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_NE(MessageTexts()[0].find(File("own.dxf")), std::string::npos) << MessageTexts()[0];
    EXPECT_NE(MessageTexts()[0].find(Say("3 个对象，线 1 条，点 1 个，标注 1 个", "3 objects (lines: 1, points: 1, labels: 1)")),
              std::string::npos)
        << MessageTexts()[0];

    const struct {
        const char* name;
        std::string bytes;  // none: no file
        size_t taken;
        std::vector<const char*> zh, en;  // in the one message, in this order
    } cases[] = {
        {"own export", ReadBytes(File("own.dxf")), 3, {"导入 3 个对象：线 1 条，点 1 个，标注 1 个"},
         {"3 objects (lines: 1, points: 1, labels: 1)"}},
        {"arcs and circles", lines, 5, {"导入 5 个对象", "跳过了 5 个"}, {"5 objects", "cannot be imported: 5"}},
        {"no entities", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", 0, {"中没有可导入的对象"},
         {"holds no objects that can be imported"}},
        {"not a drawing", "x,y,depth\n1,2,3\n", 0, {"不是 DXF 图形文件"}, {"is not a DXF drawing"}},
        {"missing", {}, 0, {"无法打开文件"}, {"Cannot open the file"}},
        {"cut", lines.substr(0, third), 2, {"导入 2 个对象", "跳过了 5 个", "图形不完整", "中断"},
         {"2 objects", "cannot be imported: 5", "The drawing is incomplete", "is cut short"}},
        {"damaged", lines.substr(0, lost) + lines.substr(lines.find('\n', lost) + 1), 4,
         {"导入 4 个对象", "跳过了 5 个", "图形不完整", "缺少或重复的行"},
         {"4 objects", "cannot be imported: 5", "The drawing is incomplete", "missing or repeated"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::test::Reset();
        const std::string path = File(std::string(c.name) + ".dxf");
        if (!c.bytes.empty()) WriteBytes(path, c.bytes);
        ImportedChartObjects imported;
        EXPECT_EQ(Run(CDrawTransDlg::kImport, path, imported), CDrawTransDlg::kImport);
        EXPECT_EQ(imported.Count(), c.taken);
        ASSERT_EQ(MessageTexts().size(), 1u);
        const std::string text = MessageTexts()[0];
        EXPECT_NE(text.find(path), std::string::npos) << text;
        size_t at = 0;
        for (const char* phrase : English() ? c.en : c.zh) {
            at = text.find(phrase, at);
            EXPECT_NE(at, std::string::npos) << phrase << " in " << text;
            if (at == std::string::npos) break;
        }
    }

    // An export that cannot be written says so.
    platform::test::Reset();
    EXPECT_EQ(Run(CDrawTransDlg::kExport, File("no/such/folder/out.dxf"), none, objects), CDrawTransDlg::kExport);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_NE(MessageTexts()[0].find(Say("无法写入文件", "Cannot write the file")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ImageInteractionTest, ::testing::Values(0, 1));

}  // namespace
