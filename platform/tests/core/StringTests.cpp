/*
 * Checks the string class, the code page conversions and the mapping of Windows module names to
 * shared libraries. The string tests fix the edge behaviour callers depend on: clamped ranges,
 * byte lengths and return values. The conversion tests run both ways between UTF-8 and older
 * encodings, including malformed input. The module test changes process-wide folders and resets
 * them before it ends.
 */
#include "PlatformCore.h"
#include "TestSupport.h"

#include <cstring>

TEST(CStringTest, ExtractionClampsOutOfRange) {
    CString s("Altmere");
    EXPECT_EQ(s.Left(3), "Alt");
    EXPECT_EQ(s.Left(99), "Altmere");
    EXPECT_EQ(s.Right(4), "mere");
    EXPECT_EQ(s.Mid(3), "mere");
    EXPECT_EQ(s.Mid(3, 2), "me");
    EXPECT_EQ(s.Mid(20), "");
    // A negative start counts as 0 and leaves the count alone, so the result is three characters,
    // not one.
    EXPECT_EQ(s.Mid(-2, 3), "Alt");
    EXPECT_EQ(s.Find('m'), 3);
    EXPECT_EQ(s.Find("ere"), 4);
    EXPECT_EQ(s.Find('m', 50), -1);
    EXPECT_EQ(s.ReverseFind('e'), 6);
}

TEST(CStringTest, EditingAndFormatting) {
    CString s("  a,b,,c \r\n");
    s.Trim();
    EXPECT_EQ(s, "a,b,,c");
    // Returns the number of replacements. Inserted text is not searched again, and the two
    // adjacent commas become four semicolons.
    EXPECT_EQ(s.Replace(",", ";;"), 3);
    EXPECT_EQ(s, "a;;b;;;;c");
    s.Format("%.4d%.2d%.2d %s", 2026, 12, 7, "x");
    EXPECT_EQ(s, "20261207 x");
    CString big;
    big.Format("%0600d", 1);
    EXPECT_EQ(big.GetLength(), 600);
    CString utf("测量");
    EXPECT_EQ(utf.GetLength(), 6);  // bytes
    int pos = 0;
    CString t("a  b c");
    // Runs of delimiters are skipped, so the double space yields no empty token. Once the text is
    // used up, the position becomes -1, which tells the end from a real token.
    EXPECT_EQ(t.Tokenize(" ", pos), "a");
    EXPECT_EQ(t.Tokenize(" ", pos), "b");
    EXPECT_EQ(t.Tokenize(" ", pos), "c");
    EXPECT_EQ(t.Tokenize(" ", pos), "");
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(CString("abc").CompareNoCase("ABC"), 0);
    char* b = s.GetBuffer(10);
    strcpy(b, "xyz");
    // Sets the length again from the terminator that strcpy wrote into the raw buffer.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "xyz");
}

TEST(CodePage, GbkFilesReadAsUtf8) {
    std::string gbk("\xB2\xE2\xC1\xBF", 4);  // "测量" in GBK
    EXPECT_FALSE(platform::IsValidUtf8(gbk.data(), gbk.size()));
    EXPECT_EQ(platform::TextFromEitherCodePage(gbk), "测量");
    EXPECT_EQ(platform::TextFromEitherCodePage("测量"), "测量");
    std::string back;
    ASSERT_TRUE(platform::Utf8ToGbk("测量", back));
    EXPECT_EQ(back, gbk);
    wchar_t w[8];
    // With a length of -1 the terminator is converted and counted: two characters plus one. The
    // way back gives 5, from three bytes, one byte and the terminator.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "测a", -1, w, 8), 3);
    EXPECT_EQ(w[0], 0x6D4B);
    char m[8];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, w, -1, m, 8, nullptr, nullptr), 5);
    EXPECT_STREQ(m, "测a");
}

TEST(CodePage, WindowsCodePagesReadAsUtf8) {
    // In the first row the literal is split after \xDF because the following e would otherwise be
    // read as another hex digit.
    const struct {
        UINT page;
        std::string bytes;
        bool ok;
        const char* utf8;
    } cases[] = {
        {1252, "Stra\xDF" "e \x80", true, "Straße €"},
        {936, "\xB2\xE2\xC1\xBF", true, "测量"},
        {950, "\xB4\xFA\xB6\x71", true, "測量"},
        {65001, "测量", true, "测量"},
        {65001, "\xB2\xE2", false, ""},
        {936, "\xB2", false, ""},       // a lead byte without its second byte
        {1252, "\x81", false, ""},      // a byte the page leaves out
        {0, "abc", false, ""},
        {70000, "abc", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The old content must be gone even when the conversion fails, so each failing row expects
        // an empty result.
        std::string out = "left over";
        EXPECT_EQ(platform::CodePageToUtf8(c.page, c.bytes, out), c.ok);
        EXPECT_EQ(out, c.utf8);
    }
}

TEST(Modules, NamesMapToSharedLibrariesInTheProgramFolder) {
    // Any folder is dropped and the extension is matched without regard to case. A library gains
    // the lib prefix and .so, while a program just loses its extension.
    EXPECT_EQ(platform::ModuleFileName("Falcrest.ocx"), "libFalcrest.so");
    EXPECT_EQ(platform::ModuleFileName("C:\\x\\Ostrelle.DLL"), "libOstrelle.so");
    EXPECT_EQ(platform::ModuleFileName("Sounder.exe"), "Sounder");
    testing_support::TempDir tmp;
    platform::SetProgramDir(tmp.path().c_str());
    platform::SetModuleDir(tmp.path().c_str());
    EXPECT_EQ(platform::ProgramDir(), CString(tmp.dir()));
    EXPECT_EQ(LoadLibrary("Missing.dll"), nullptr);
    char path[512];
    GetModuleFileName(nullptr, path, sizeof path);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(std::string(path).rfind(tmp.dir(), 0), 0u);
    platform::SetProgramDir(nullptr);
    platform::SetModuleDir(nullptr);
}
