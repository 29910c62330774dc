/*
 * Checks Base64 coding and small helpers for names, numbers, byte swapping, polyline hits and
 * process starts against literal expected results. One decoder and one output buffer serve several
 * calls in a row, so anything left over from an earlier call would show. The process test starts a
 * real shell script and waits for the file it writes.
 */
#include "Base64.h"
#include "Utilities.h"

#include "TestSupport.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

TEST(Base64, EncodesWithPadding) {
    CBase64 b;
    EXPECT_EQ(b.Encode("abc", 3), "YWJj");
    EXPECT_EQ(b.Encode("ab", 2), "YWI=");
    EXPECT_EQ(b.Encode("a", 1), "YQ==");
    EXPECT_EQ(b.Encode(nullptr, 3), "");
    // The bytes 00 FF 10 80 regroup into sixes as 0, 15, 60, 16, 32, 0, giving AP8QgA; bytes above
    // 0x7F would spoil their neighbours if sign-extended.
    const char bin[] = {'\0', '\xFF', '\x10', '\x80'};
    EXPECT_EQ(b.Encode(bin, 4), "AP8QgA==");
}

TEST(Base64, DecodesAndRejectsForeignCharacters) {
    CBase64 b;
    char out[16];
    // The fill makes the zero expected in out[2] prove that Decode terminates its output.
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(b.Decode("YWI=", out), 2);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'b');
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(b.Decode("YW\nJj", out), 0);
    EXPECT_EQ(b.Decode("YW Jj", out), 0);
    EXPECT_EQ(b.Decode("", out), 0);
    EXPECT_EQ(b.Decode(nullptr, out), 0);
    // The bit store starts empty on every call.
    EXPECT_EQ(b.Decode("YQ", out), 1);
    EXPECT_EQ(b.Decode("AP8QgA==", out), 4);
    CBase64 fresh;
    char other[16];
    EXPECT_EQ(fresh.Decode("AP8QgA==", other), 4);
    EXPECT_EQ(std::memcmp(out, other, 4), 0);
    EXPECT_EQ(out[1], '\xFF');
}

TEST(Utilities, NextName) {
    struct Case { const char* name; int step; const char* next; };
    // Digits and letters carry within their own kind, and the name widens when the carry runs out,
    // as in A9 to A10 and Z to AA. Stepping below the first value wraps, as in A to ZZ.
    for (const Case& c : {Case{"P009", 1, "P010"}, Case{"A9", 1, "A10"}, Case{"9", 1, "10"}, Case{"Az", 1, "Ba"},
                          Case{"Z", 1, "AA"}, Case{"-", 1, "-1"}, Case{"K12-", 1, "K13-"}, Case{"P12", 10, "P22"},
                          Case{"X", 10, "X10"}, Case{"A12", 10, "A22"}, Case{"", 1, "1"}, Case{"P10", -1, "P09"},
                          Case{"B", -1, "A"}, Case{"Ba", -1, "Az"}, Case{"A", -1, "ZZ"}, Case{"0", -1, "99"}}) {
        CString name(c.name);
        EXPECT_EQ(strGetNextName(name, c.step), c.next) << c.name << " step " << c.step;
        EXPECT_EQ(name, c.name);
    }
}

TEST(Utilities, SmallHelpers) {
    EXPECT_EQ(nStringRNum("T015"), 15);
    EXPECT_EQ(nStringRNum("T015a"), 0);
    EXPECT_EQ(nStringRNum(""), 0);
    unsigned char v = 99;
    EXPECT_TRUE(bGetChar('B', v));
    EXPECT_EQ(v, 11);
    EXPECT_FALSE(bGetChar('b', v));
    EXPECT_EQ(v, 11);
    unsigned char bytes[] = {1, 2, 3, 4, 5};
    SwapWord(5, bytes);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(MapRand(0), 0u);
    for (int i = 0; i < 200; ++i) EXPECT_LE(MapRand(10), 10u);

    POINT line[] = {{0, 0}, {100, 0}, {100, 100}};
    EXPECT_TRUE(bPtInPolyline(line, 3, CPoint(50, 1)));
    EXPECT_TRUE(bPtInPolyline(line, 3, CPoint(101, 60)));
    // This point is 20 units from the first leg and 50 from the second; the hits above lie 1 unit
    // off.
    EXPECT_FALSE(bPtInPolyline(line, 3, CPoint(50, 20)));
    EXPECT_FALSE(bPtInPolyline(line, 1, CPoint(0, 0)));
}

// The argument reaches the program as one argument: quotes, blanks and shell syntax stay inert.
TEST(Utilities, RunProcessPassesTheArgumentVerbatim) {
    testing_support::TempDir dir;
    std::string script = dir.file("record.sh");
    testing_support::WriteBytes(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/out.txt\"\n");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    std::string arg = "a b\"; touch " + dir.file("pwned") + "; echo \"";
    ASSERT_TRUE(bRunProcess(script.c_str(), arg.c_str()));
    std::string out;
    // The script may still be running when the call returns, so poll for up to 2 seconds.
    for (int i = 0; i < 200 && out.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        out = testing_support::ReadBytes(dir.file("out.txt"));
    }
    EXPECT_EQ(out, "1|" + arg);
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
    EXPECT_FALSE(bRunProcess((dir.path() + "/absent").c_str(), "x"));
    // A shell would run the trailing true and report success.
    EXPECT_FALSE(WinExec((dir.path() + "/absent; true").c_str()));
    EXPECT_FALSE(WinExec(nullptr));
}

}  // namespace
