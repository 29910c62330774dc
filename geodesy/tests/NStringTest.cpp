/*
 * Pins down the edge behaviour of two string classes, an owning pointer array and the wide and
 * multibyte converters. The plain string is taken through growth, construction, comparison and
 * editing; the other string adds a tokeniser that keeps its tokens and a read offset between
 * calls, so the order of the search calls matters. Letter case in comparisons is a class-wide
 * switch that a test must set back. The array test counts destructor calls to prove ownership.
 */
#include "MyChar.h"
#include "MyObArray.h"
#include "NString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(NString, CapacityGrowsInStepsAndResetShrinks) {
    CNString s;
    // Capacities are 31 plus a multiple of 128. The 32nd character forces 159, and 32 + 128 = 160
    // characters no longer fit that, which gives 287.
    EXPECT_EQ(s.uCapacity(), 31u);
    s.Append(32u, 'x');
    EXPECT_EQ(s.uCapacity(), 159u);
    EXPECT_EQ(s.uSize(), 32u);
    s.Append(128u, 'y');
    EXPECT_EQ(s.uCapacity(), 287u);
    s.Reset();
    EXPECT_EQ(s.uCapacity(), 31u);
    EXPECT_TRUE(s.IsEmpty());
    // Shrinking keeps the text that fits.
    s = std::string(200, 'a').c_str();
    s.Fix(40);
    // 200 characters needed 287; the 40 that are left are too many for 31, so the capacity falls
    // back one step and not to the start.
    EXPECT_EQ(s.uCapacity(), 159u);
    EXPECT_EQ(std::string(s.Str()), std::string(40, 'a'));
}

TEST(NString, ConstructionForms) {
    EXPECT_STREQ(CNString("abcdef", 3u).Str(), "abc");
    // An asterisk ends the text as well as the given character, and so does the carriage return
    // two lines below.
    EXPECT_STREQ(CNString("ab*cd", 'x').Str(), "ab");
    EXPECT_STREQ(CNString("abxcd", 'x').Str(), "ab");
    EXPECT_STREQ(CNString("ab\r\ncd", 'x').Str(), "ab");
    CNString src("hello");
    EXPECT_STREQ(CNString(src, 1, 3).Str(), "ell");
    // A start beyond the text gives an empty string, not an error.
    EXPECT_STREQ(CNString(src, 9).Str(), "");
    EXPECT_STREQ(CNString(3u, 'z').Str(), "zzz");
    EXPECT_STREQ(CNString(static_cast<const char*>(nullptr)).Str(), "");
}

TEST(NString, AppendingKeepsLengthExactAndSelfAppendWorks) {
    CNString s("ab");
    s << "cd" << 'e';
    s += CNString("fg");
    EXPECT_STREQ(s.Str(), "abcdefg");
    EXPECT_EQ(s.Size(), 7);
    // With a string object the number is a start offset, so this adds "fg" from position 5. With a
    // character pointer, as in the next append, it is a count and adds the first two characters.
    s.Append(s, 5);  // appending from itself across a reallocation
    EXPECT_STREQ(s.Str(), "abcdefgfg");
    s.Append(s.Str(), 2u);
    EXPECT_STREQ(s.Str(), "abcdefgfgab");
    s.Append(CNString("xyz"), 3);  // start at the end: nothing
    s.Append(CNString("xyz"), 1, 0);
    EXPECT_EQ(s.uSize(), 11u);
    s.Append(0u, 'x');
    EXPECT_EQ(s.uSize(), 11u);
}

TEST(NString, ComparisonFollowsTheCaseSwitch) {
    CNString abc("ABC");
    EXPECT_FALSE(abc.CompareStr("abc"));
    // 0 makes comparisons ignore case for every string in the process. It must return to 1, or
    // later comparisons would also ignore case.
    CNString::Case(0);
    EXPECT_TRUE(abc.CompareStr("abc"));
    EXPECT_TRUE(abc.CompareStr(CNString("aBc")));
    CNString::Case(1);
    EXPECT_TRUE(abc == "ABC");
    EXPECT_FALSE(abc.CompareStr(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(CNString().CompareStr(""));

    CNString s("hello");
    // The arguments are text, start position and count; a count of 0 takes the whole text.
    EXPECT_TRUE(s.CompareStr("llo", 2, 0));
    EXPECT_TRUE(s.CompareStr("ll", 2, 2));
    EXPECT_FALSE(s.CompareStr("ll", 2, 3));    // count beyond the text
    EXPECT_FALSE(s.CompareStr("lo!", 3, 0));   // beyond the string
    EXPECT_FALSE(s.CompareStr("", 0, 0));      // a non-empty string never equals ""
    EXPECT_TRUE(CNString().CompareStr("", 0, 0));
    EXPECT_FALSE(CNString().CompareStr("a", 0, 0));
}

TEST(NString, FindAndIndexing) {
    CNString s("hello");
    EXPECT_EQ(s.Find("lo"), 3);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find('o', 5), -1);
    EXPECT_EQ(s.Find("hello!"), -1);
    // Only "o" is left from position 4, so the two characters cannot match.
    EXPECT_EQ(s.Find("lo", 4), -1);
    EXPECT_EQ(s.Find('l', 3), 3);
    EXPECT_EQ(s[1], 'e');
    // An index out of range yields the first character, so a bad index cannot be noticed from the
    // result.
    EXPECT_EQ(s[99], 'h');
    // Position 5 is the terminator and still valid; one further gives a null pointer, which
    // callers must check for.
    EXPECT_STREQ(s.Str(5), "");
    EXPECT_EQ(s.Str(6), nullptr);
    EXPECT_TRUE(s.bHasAlpha());
    EXPECT_FALSE(CNString("12 \xB0").bHasAlpha());
}

TEST(NString, Editing) {
    EXPECT_STREQ(CNString("ab").Fix(5).Str(), "ab   ");
    EXPECT_STREQ(CNString("ab").Fix(1).Str(), "a");
    // The byte above the ASCII range stays as it is; only a to z are raised.
    EXPECT_STREQ(CNString("aZ\xe9z1").MakeUpper().Str(), "AZ\xe9Z1");
    EXPECT_STREQ(CNString(" \t x y \r\n").TrimString().Str(), "x y");
    EXPECT_STREQ(CNString(" \t ").TrimString().Str(), "");
    EXPECT_STREQ(CNString("a \t\tb\n c").WhiteSpace().Str(), "a b c");
    // Focus trims the ends, reduces inner runs to one space and raises the letters in a single
    // call.
    EXPECT_STREQ(CNString("  gp \t gga ").Focus().Str(), "GP GGA");
    EXPECT_STREQ(CNString("abc").Reverse().Str(), "cba");
}

TEST(NString, TokenSplitsLikeStrtok) {
    CNString s("a, b,,c");
    CNString delims(", ");
    EXPECT_STREQ(s.Token(0, delims).Str(), "a");
    // Runs of delimiters count as one, so the tokens are a, b and c, and index 2 is c despite the
    // empty field between the commas.
    EXPECT_STREQ(s.Token(2, delims).Str(), "c");
    EXPECT_STREQ(s.Token(5, delims).Str(), "");
    EXPECT_STREQ(CNString(",,x").Token(0, delims).Str(), "x");
}

TEST(NString, BinaryEscapesBytes) {
    const unsigned char bytes[] = {0x41, 0x0D, 0x22, 0xB0, 0x00, 0x07, 0x1B};
    CNString s("=");
    s.Binary(bytes, sizeof bytes);
    // Binary appends after the "=" already there. Bytes with a short C escape use it, other
    // unprintable ones become \x and two digits, and a zero byte does not end the input when a
    // length is given.
    EXPECT_STREQ(s.Str(), "=A\\r\\\"\\xB0\\x00\\a\\x1B");
    CNString t;
    t.Binary(reinterpret_cast<const unsigned char*>("hi\n"), 0);  // length 0: up to the NUL
    EXPECT_STREQ(t.Str(), "hi\\n");
    t.Binary(reinterpret_cast<const unsigned char*>(""), 0);
    EXPECT_STREQ(t.Str(), "hi\\n");
}

TEST(NString, PrintfLimitsTheResultTo8191Characters) {
    CNString s("keep");
    std::string big(9000, 'x');
    // An oversized result returns all bits set and leaves the old text in place, so the return
    // value must be checked before the string is used.
    EXPECT_EQ(s.Printf("%s", big.c_str()), 0xFFFFFFFFu);
    EXPECT_STREQ(s.Str(), "keep");
    std::string ok(5000, 'y');
    EXPECT_EQ(s.Printf("%s", ok.c_str()), 5000u);
    EXPECT_EQ(std::string(s.Str()), ok);
    EXPECT_EQ(s.Printf(CNString("%d-%s"), 42, "z"), 4u);
    EXPECT_STREQ(s.Str(), "42-z");
    std::string edge(8191, 'e');
    EXPECT_EQ(s.Printf("%s", edge.c_str()), 8191u);
    EXPECT_EQ(s.Printf("%s!", edge.c_str()), 0xFFFFFFFFu);
}

TEST(NCString, SearchInBothModes) {
    struct Case {
        int mode;
        std::vector<std::string> fields;
    };
    // Mode 0 reports the empty field between two commas, mode 1 merges them. Both still give an
    // empty last field after the trailing comma.
    for (const Case& c : {Case{0, {"a", "", "b", ""}}, Case{1, {"a", "b", ""}}}) {
        CNCString s("a,,b,");
        s.SearchTokens(",", 0, c.mode);
        CNCString field;
        for (const std::string& expected : c.fields) {
            ASSERT_EQ(s.Search(&field, 0), 1) << "mode " << c.mode;
            EXPECT_EQ(std::string(field.Str()), expected) << "mode " << c.mode;
        }
        EXPECT_EQ(s.Search(&field, 0), 0) << "mode " << c.mode;
        // At the end the pointer form gives null with flag 0, which keeps the end distinct from an
        // empty field.
        EXPECT_EQ(s.Search(0), nullptr);
        EXPECT_STREQ(s.Search(1), "");  // with the at-end flag it never ends
    }
    CNCString t("x y");
    t.SearchTokens(" ");
    EXPECT_STREQ(t.Search(0), "x");
    // Reading the rest does not move the offset, so the next search still finds "y".
    EXPECT_STREQ(t.GetSearchRest().Str(), "y");
    EXPECT_STREQ(t.Search(0), "y");
    EXPECT_EQ(t.Search(0), nullptr);
}

TEST(NCString, SearchQuotesWithAndWithoutDecoding) {
    CNCString s(" \"x\\\"y\" rest");
    CNCString arg;
    // The last argument switches decoding on: the escaped quote does not end the argument and
    // comes out without its backslash.
    ASSERT_EQ(s.SearchQuotes(&arg, 0, 1), 1);
    EXPECT_STREQ(arg.Str(), "x\"y");
    // The offset stops just after the closing quote, at position 6, and not at the next word.
    EXPECT_EQ(s.GetSearchOffset(), 7);

    CNCString raw(" \"x\\\"y\" rest");
    EXPECT_STREQ(raw.SearchQuotes(0, 0), "x\\\"y");
    EXPECT_STREQ(raw.SearchQuotes(0, 0), "");  // next graphic character is no quote
    CNCString done("\"a\"");
    EXPECT_STREQ(done.SearchQuotes(0, 1), "a");
    EXPECT_EQ(done.SearchQuotes(0, 1), nullptr);
    EXPECT_STREQ(done.SearchQuotes(1, 1), "");
    // A missing closing quote is accepted, and the text runs to the end of the string.
    EXPECT_STREQ(CNCString("\"unterminated").SearchQuotes(0, 1), "unterminated");
}

TEST(NCString, AsciiDecodesEscapes) {
    CNCString s("A\\x41\\n");
    int count = 0;
    const unsigned char* bytes = s.ASCII(&count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(bytes[0], 0x41);
    EXPECT_EQ(bytes[1], 0x41);
    EXPECT_EQ(bytes[2], 0x0A);
    EXPECT_EQ(bytes[3], 0);
    // Unknown escapes vanish, bad hexadecimal gives 0, a short \x at the end takes what is there.
    CNCString t("a\\qb\\xzz\\x4");
    int n = 0;
    const unsigned char* d = t.ASCII(&n);
    // The count is needed here because decoded zero bytes are data; a search for the terminator
    // would stop after "ab".
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d), 4), std::string("ab\0\0", 4));
    EXPECT_STREQ(CNCString("t\\tx").ASCII(), "t\tx");
}

TEST(NCString, AssignmentIndexingAndPrune) {
    CNCString s("a,b");
    s.SearchTokens(",");
    s.Search(0);
    // The search also consumes the delimiter, so the offset is 2 and not 1.
    EXPECT_EQ(s.GetSearchOffset(), 2);
    s = "c,d";  // resets the offset, keeps the tokens
    EXPECT_EQ(s.GetSearchOffset(), 0);
    EXPECT_STREQ(s.Search(0), "c");

    CNCString w("hello");
    EXPECT_EQ(w.Size(), 5);
    w[2] = 0;  // writing a terminator: the next size query counts again
    EXPECT_EQ(w.Size(), 2);
    EXPECT_STREQ(CNCString("hello").Str(1, 3), "ell");
    EXPECT_EQ(CNCString("hello").Str(6, 1), nullptr);
    EXPECT_STREQ(CNCString("(x)").Prune().Str(), "x");
    // Prune drops the outermost characters whatever they are, so a single character leaves
    // nothing.
    EXPECT_STREQ(CNCString("x").Prune().Str(), "");
}

// Adds one to an outside counter when destroyed. The counter is only pointed to, so it must
// outlive the object; the test declares it outside the array's scope.
struct Counted : CObject {
    explicit Counted(int* c) : count(c) {}
    ~Counted() override { ++*count; }
    int* count;
};

TEST(MyObArray, OwnsItsElements) {
    int deleted = 0;
    {
        CMyObArray a;
        for (int i = 0; i < 3; ++i) a.Add(new Counted(&deleted));
        a.Add(nullptr);
        EXPECT_FALSE(a.bRemoveAt(-1));
        EXPECT_FALSE(a.bRemoveAt(4));
        EXPECT_EQ(deleted, 0);
        EXPECT_TRUE(a.bRemoveAt(0));
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(a.GetSize(), 3);
        EXPECT_TRUE(a.bRemoveAt(2));  // a null slot
        // Two objects are left at this point, which takes the count from 1 to 3; removing the null
        // slot added nothing.
        a.vRemoveAll();
        EXPECT_EQ(deleted, 3);
        EXPECT_EQ(a.GetSize(), 0);
        // Left in place on purpose: the array's own destructor must delete it and bring the count
        // to 4.
        a.Add(new Counted(&deleted));
    }
    EXPECT_EQ(deleted, 4);
}

TEST(MyChar, ConvertsBetweenWideAndMultibyte) {
    const char* utf8 = "\xE6\xB7\xB1\xE5\xBA\xA6 depth";  // two Chinese characters
    CMyWchar wide(utf8);
    // Two Chinese characters and the six of " depth" make 8 wide characters, whereas the multibyte
    // length counts bytes: 2 * 3 + 6 = 12.
    EXPECT_EQ(std::wcslen(wide), 8u);
    EXPECT_EQ(static_cast<const wchar_t*>(wide)[0], L'\x6DF1');
    CMyChar back(static_cast<const wchar_t*>(wide));
    EXPECT_STREQ(back, utf8);
    EXPECT_EQ(back.GetLength(), static_cast<int>(std::strlen(utf8)));
    CMyTChar t(L"abc");
    EXPECT_STREQ(t, "abc");
}

}  // namespace
