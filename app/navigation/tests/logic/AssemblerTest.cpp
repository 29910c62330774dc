// The three record assemblers, fed byte by byte and by spans as the main frame feeds them.
#include "GpsFormat.h"
#include "PoseFormat.h"
#include "SoundFormat.h"
#include "SoundParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

template <class Assembler>
std::vector<std::string> Feed(Assembler& a, const std::string& bytes) {
    std::vector<std::string> out;
    for (char c : bytes)
        if (a.AddChar(c)) out.emplace_back(a.m_szRecord, static_cast<size_t>(a.m_nLength));
    return out;
}

std::vector<std::string> FeedSound(CSoundFormat& a, const std::string& bytes) {
    std::vector<std::string> out;
    for (char c : bytes)
        if (a.AddChar(c, 64)) out.emplace_back(a.m_szRecord);
    return out;
}

std::string Frame(const std::string& payload, int lengthByte = -1, int checksumDelta = 0) {
    std::string f;
    f += '\x02';
    f += '\x11';  // b1
    f += '\x05';  // type
    f += static_cast<char>(lengthByte < 0 ? static_cast<int>(payload.size()) : lengthByte);
    f += payload;
    unsigned sum = 0;
    for (size_t i = 1; i < f.size(); ++i) sum += static_cast<unsigned char>(f[i]);
    f += static_cast<char>((sum + checksumDelta) & 0xFF);
    f += '\x03';  // end byte, not checked
    return f;
}

}  // namespace

TEST(GpsFormat, SentencesEndAtTheLineFeedWithTheirLineEnd) {
    CGpsFormat a;
    const auto records = Feed(a, "$GPHDT,274.07,T*03\r\n$GPGGA,1\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], "$GPHDT,274.07,T*03\r\n");
    EXPECT_EQ(records[1], "$GPGGA,1\n");
    EXPECT_EQ(a.m_nLength, 9);
}

TEST(GpsFormat, GarbageAndOverlongLinesNeverReachTheNextSentence) {
    CGpsFormat a;
    const std::string good = "$GPGGA,030719.000,3747.0873,S,17518.8938,E,1,08,1.1,59.9,M,23.7,M,,0000*7D\r\n";
    // Binary garbage without a line feed runs into the next sentence: its '$' starts afresh.
    auto records = Feed(a, std::string("\x17\xfe\x02zz\x80", 6) + good);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], good);
    // A line longer than the limit is dropped whole, the sentence after it comes out whole.
    records = Feed(a, std::string(350, 'x') + "\n" + good);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], good);
    records = Feed(a, std::string(300, 'y') + good);  // no line feed at all before the '$'
    ASSERT_EQ(records, std::vector<std::string>{good});
    // 299 characters and the line feed are still one record.
    const std::string longest = std::string(299, 'z') + "\n";
    EXPECT_EQ(Feed(a, longest), std::vector<std::string> {longest});
}

TEST(GpsFormat, ALineFillsTheRecordBufferAtMostWithItsTerminatingZero) {
    // 300 bytes of line and the zero fill the buffer exactly; one more character drops the line
    // (with a bound one too high, 300 characters and the line feed would be delivered and the
    // zero written one byte past the buffer).
    static_assert(sizeof(CGpsFormat{}.m_szRecord) == CGpsFormat::kMaxRecord + 1);
    const std::string next = "$GPHDT,274.07,T*03\r\n";
    struct Case { int characters; const char* end; bool delivered; } cases[] = {
        {299, "\n", true}, {300, "\n", false}, {301, "\n", false},
        {298, "\r\n", true}, {299, "\r\n", false}, {300, "\r\n", false}};
    for (const Case& c : cases) {
        CGpsFormat a;
        const std::string line = "$" + std::string(static_cast<size_t>(c.characters - 1), 'x') + c.end;
        const auto records = Feed(a, line + next);
        std::vector<std::string> expected;
        if (c.delivered) expected.push_back(line);
        expected.push_back(next);
        EXPECT_EQ(records, expected) << c.characters << " characters before " << (c.end[0] == '\r' ? "CR LF" : "LF");
        if (c.delivered) {
            // The record of the long line as it stood, before the next sentence replaced it.
            CGpsFormat b;
            Feed(b, line);
            EXPECT_EQ(b.m_nLength, static_cast<int>(line.size()));
            EXPECT_EQ(b.m_szRecord[line.size()], 0);
        }
    }
}

TEST(GpsFormat, FieldsCountTheTalkerAndHemisphereLetters) {
    CGpsFormat a;
    a.m_strText = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    struct Case { int n; const char* field; } cases[] = {
        {0, "G"}, {1, "GGA"}, {2, "123519"}, {3, "4807.038"}, {4, ""}, {5, ""}, {6, "01131.000"},
        {9, "1"}, {10, "08"}, {11, "0.9"}, {12, "545.4"}, {13, "M"}, {14, "46.9"}, {16, ""},
        {18, "47"}, {19, ""}, {-1, ""}};
    for (const Case& c : cases) EXPECT_EQ(a.GetField(c.n), CString(c.field)) << c.n;
    a.m_strText = "$GNGGA,1";
    EXPECT_EQ(a.GetField(1), CString("GGA"));
    a.m_strText = "$GPGSV,3,2,12,30,23,011,29*7C";
    EXPECT_EQ(a.GetField(3), CString("2"));
    EXPECT_EQ(a.GetField(5), CString("30"));
    a.m_strText = "";
    EXPECT_EQ(a.GetField(0), CString(""));
}

TEST(SoundFormat, RecordsEndAtTheEndCharacterALineFeedOrByLength) {
    const SoundParam saved = g_SoundParam;
    CSoundFormat a;
    g_SoundParam.nTail = 13;
    // A depth telegram: the record ends at the carriage return, the line feed is one of its own.
    EXPECT_EQ(FeedSound(a, "DT 001234\r\n"), (std::vector<std::string>{"DT 001234\r", "\n"}));
    g_SoundParam.nTail = 10;
    EXPECT_EQ(FeedSound(a, " et  01234\r\n"), (std::vector<std::string>{" et  01234\r\n"}));
    // A zero byte is stored as '-'; 65 characters without an end make a record.
    const std::string sixtyFive = std::string("AB\0CD", 5) + std::string(60, 'x');
    auto records = FeedSound(a, sixtyFive + "tail\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], "AB-CD" + std::string(60, 'x'));
    EXPECT_EQ(records[1], "tail\n");
    // An end character above 127 never matches a byte.
    g_SoundParam.nTail = 0xB5;
    EXPECT_EQ(FeedSound(a, "a\xB5" "b\n"), (std::vector<std::string>{"a\xB5" "b\n"}));
    g_SoundParam = saved;
}

TEST(PoseFormat, TextLinesAndCheckedFrames) {
    CPoseFormat a;
    auto records = Feed(a, "$HEHDT,123.4,T*2A\r\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(a.m_bTextLine, 1);
    EXPECT_EQ(a.RecordText(), CString("$HEHDT,123.4,T*2A\r\n"));

    records = Feed(a, Frame("12.5"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(a.m_bTextLine, 0);
    EXPECT_EQ(a.m_nLength, 10);
    EXPECT_EQ(a.RecordText(), CString("12.5"));
    Feed(a, Frame(std::string("1\0" "2", 3)));
    EXPECT_EQ(a.RecordText().str(), std::string("1\0" "2", 3));

    // A bad checksum yields nothing; the next text line comes out whole.
    records = Feed(a, Frame("99.9", -1, 1) + "$PTEST,a,b,87.5\n");
    EXPECT_EQ(records, std::vector<std::string>{"$PTEST,a,b,87.5\n"});
    // A frame start inside a line abandons the line.
    records = Feed(a, "$HEHDT,1" + Frame("45.0"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(a.RecordText(), CString("45.0"));
}

TEST(PoseFormat, AnEmptyFrameOrAnOverlongLineDoesNotSwallowTheNextRecord) {
    CPoseFormat a;
    const std::string next = "$HEHDT,200.5,T\n";
    // A header announcing no payload is a six-byte frame that yields nothing.
    auto records = Feed(a, Frame("", 0) + next + Frame("7.5"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], next);
    EXPECT_EQ(a.RecordText(), CString("7.5"));
    // A line past the limit is dropped up to its line feed instead of overwriting its start.
    records = Feed(a, std::string(400, 'q') + "\n" + next);
    EXPECT_EQ(records, std::vector<std::string>{next});
    const std::string longest = std::string(298, 'w') + "\n";
    EXPECT_EQ(Feed(a, longest), std::vector<std::string>{longest});
}

TEST(PoseFormat, FieldsAndChecksum) {
    CPoseFormat a;
    a.m_strText = "$GPHDT,123.4,T*00";
    EXPECT_EQ(a.GetField(0), CString("GPHDT"));
    EXPECT_EQ(a.GetField(1), CString("123.4"));
    EXPECT_EQ(a.GetField(2), CString("T"));
    EXPECT_EQ(a.GetField(3), CString("00"));
    EXPECT_EQ(a.GetField(4), CString(""));
    const std::string f = Frame("abc");
    EXPECT_TRUE(PoseFrameChecksumOk(f.data(), static_cast<int>(f.size())));
    EXPECT_FALSE(PoseFrameChecksumOk(Frame("abc", -1, 3).data(), static_cast<int>(f.size())));
    EXPECT_FALSE(PoseFrameChecksumOk(f.data(), 3));
}

namespace {

// Sentences, garbage, '$' inside lines, zero bytes and lines at and past the limit.
std::string AwkwardStream() {
    const std::string gga = "$GPGGA,030719.000,3747.0873,S,17518.8938,E,1,08,1.1,59.9,M,23.7,M,,0000*7D\r\n";
    std::string s = gga + "$GPHDT,274.07,T*03\r\n" + std::string("\x17\xfe\x02zz\x80", 6) + gga;
    s += "$GPGSA,A,3,0$GPHDT,1*00\r\n" + std::string("$GP\0ZDA,1\n", 10) + "no dollar line\n\n\r\n";
    for (int n : {298, 299, 300, 301, 599, 600, 601}) s += "$" + std::string(static_cast<size_t>(n), 'x') + "\n" + gga;
    s += std::string(700, 'y') + gga + std::string(250, 'z') + "$" + std::string(280, 'w') + "$" + gga;
    s += std::string(299, 'q') + "$GPVTG,1\n" + std::string(300, 'p') + "\n$" + std::string(299, 'r') + "$GPVTG,2\n";
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        const unsigned r = random() % 16;
        s += r == 0 ? '$' : r == 1 ? '\n' : r == 2 ? '\0' : static_cast<char>(random() & 0xFF);
        if (random() % 50 == 0) s += gga;
    }
    return s + "$GPGGA,cut";
}

const size_t kPieces[] = {1, 2, 7, 64, 299, 300, 301, 4096, 1u << 20};

}  // namespace

TEST(GpsFormat, ASpanGivesWhatItsBytesGiveOneByOne) {
    const std::string stream = AwkwardStream();
    for (size_t piece : kPieces) {
        CGpsFormat byByte, a;
        const auto expected = Feed(byByte, stream);
        ASSERT_GT(expected.size(), 60u);
        std::vector<std::string> records;
        for (size_t at = 0; at < stream.size(); at += piece)
            a.AddBytes(stream.data() + at, std::min(piece, stream.size() - at), [&](CGpsFormat& r) {
                records.emplace_back(r.m_szRecord, static_cast<size_t>(r.m_nLength));
                EXPECT_EQ(r.m_szRecord[r.m_nLength], 0);
                // The view reads as the copied text does, up to a zero byte.
                EXPECT_EQ(std::string(r.Record()), r.RecordText().str());
            });
        EXPECT_EQ(records, expected) << "pieces of " << piece;
        // The partial sentence at the end carries on as it does byte by byte.
        for (CGpsFormat* x : {&a, &byByte}) {
            EXPECT_TRUE(x->AddChar('\n'));
            EXPECT_EQ(std::string(x->Record()), "$GPGGA,cut\n");
        }
    }
}

TEST(SoundAndPoseFormat, ASpanGivesWhatItsBytesGiveOneByOne) {
    const SoundParam saved = g_SoundParam;
    g_SoundParam.nTail = 13;
    const std::string stream = AwkwardStream() + Frame("12.5") + "$HEHDT,1\n" + Frame("7", 0) + Frame("45.0");
    CSoundFormat sound;
    const auto sounds = FeedSound(sound, stream);
    CPoseFormat pose;
    const auto poses = Feed(pose, stream);
    ASSERT_GT(poses.size(), 60u);
    for (size_t piece : kPieces) {
        CSoundFormat s;
        CPoseFormat p;
        std::vector<std::string> gotSounds, gotPoses;
        for (size_t at = 0; at < stream.size(); at += piece) {
            const size_t n = std::min(piece, stream.size() - at);
            s.AddBytes(stream.data() + at, n, 64, [&](CSoundFormat& r) { gotSounds.emplace_back(r.m_szRecord); });
            p.AddBytes(stream.data() + at, n, [&](CPoseFormat& r) {
                gotPoses.emplace_back(r.m_szRecord, static_cast<size_t>(r.m_nLength));
            });
        }
        EXPECT_EQ(gotSounds, sounds) << piece;
        EXPECT_EQ(gotPoses, poses) << piece;
    }
    g_SoundParam = saved;
}
