/*
 * Checks the bytes that CArchive writes for strings, counts, numbers and objects, and that such
 * bytes load back. Store runs a writing callback against a.bin in the test's temporary folder and
 * returns the file's bytes, which a test compares as hex text through Hex. The file stays there,
 * so the load half of a test reopens it and must do so before the next Store replaces it. Shape
 * and its subclass Label give the object tests two serializable classes, and the refusal tests
 * write damaged bytes directly and expect CArchiveException.
 */
#include "PlatformCore.h"
#include "TestSupport.h"

#include <string>

namespace {

std::string Store(const std::function<void(CArchive&)>& write, testing_support::TempDir& tmp) {
    std::string path = tmp.file("a.bin");
    {
        // The inner block closes the file before ReadBytes opens it again, so no bytes are still
        // waiting in a buffer.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        write(ar);
        ar.Close();
    }
    return testing_support::ReadBytes(path);
}

class Shape : public CObject {
    DECLARE_SERIAL(Shape)
public:
    int m_n = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
};
// Schema 1 is written after the FFFF new-class tag as "0100", and a stream with another number is
// refused on load.
IMPLEMENT_SERIAL(Shape, CObject, 1)

class Label : public Shape {
    DECLARE_SERIAL(Label)
public:
    CString m_text;
    void Serialize(CArchive& ar) override {
        // The base part goes first in both directions, so a Label's bytes are m_n and then its
        // text.
        Shape::Serialize(ar);
        if (ar.IsStoring())
            ar << m_text;
        else
            ar >> m_text;
    }
};
IMPLEMENT_SERIAL(Label, Shape, 1)

std::string Hex(const std::string& s, size_t n) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < n && i < s.size(); ++i) {
        // Without the unsigned cast a byte such as 0xFF would be sign-extended to FFFFFFFF and cut
        // to "FFF" by the four-byte buffer.
        std::snprintf(b, sizeof b, "%02X", static_cast<unsigned char>(s[i]));
        out += b;
    }
    return out;
}

}  // namespace

// Lengths to 254 take one byte. From 255 an FF byte leads to a 16-bit length, and from 65534 a
// further FFFF leads to a 32-bit one: 70000 is 0x11170, giving FF, FFFF, 70110100.
TEST(Archive, StringLengthPrefixAtEachBoundary) {
    testing_support::TempDir tmp;
    struct Case {
        int length;
        std::string prefix;
    } cases[] = {{0, "00"},          {254, "FE"},         {255, "FFFF00"},
                 {65533, "FFFDFF"},  {65534, "FFFFFFFEFF0000"}, {70000, "FFFFFF70110100"}};
    for (const auto& c : cases) {
        CString s(static_cast<char>('x'), c.length);
        std::string bytes = Store([&](CArchive& ar) { ar << s; }, tmp);
        EXPECT_EQ(Hex(bytes, c.prefix.size() / 2), c.prefix) << c.length;
        EXPECT_EQ(bytes.size(), c.prefix.size() / 2 + static_cast<size_t>(c.length));
        CFile f(tmp.file("a.bin").c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back, s) << c.length;
    }
}

// Unlike a string length, a count of 0xFFFE still fits the 16-bit form; only 0xFFFF and above need
// the FFFF escape.
TEST(Archive, CountFormAtItsBoundary) {
    testing_support::TempDir tmp;
    for (auto [count, hex] : {std::pair<DWORD, std::string>{0, "0000"}, {0xFFFE, "FEFF"},
                              {0xFFFF, "FFFFFFFF0000"}, {0x12345, "FFFF45230100"}}) {
        std::string bytes = Store([&](CArchive& ar) { ar.WriteCount(count); }, tmp);
        EXPECT_EQ(Hex(bytes, 16), hex);
        CFile f(tmp.file("a.bin").c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        EXPECT_EQ(ar.ReadCount(), count);
    }
}

TEST(Archive, NumbersAreLittleEndian) {
    testing_support::TempDir tmp;
    std::string bytes = Store([](CArchive& ar) {
        ar << static_cast<int>(0x01020304) << static_cast<WORD>(0xA1B2) << 1.0 << static_cast<BYTE>(7);
    }, tmp);
    // The 15 bytes are 4 for the int, 2 for the WORD, 8 for the double and 1 for the BYTE.
    EXPECT_EQ(Hex(bytes, 15), "04030201B2A1000000000000F03F07");
}

TEST(Archive, ClassAndObjectTagsNumberTogetherFromOne) {
    testing_support::TempDir tmp;
    Shape a, b;
    Label c;
    a.m_n = 1;
    b.m_n = 2;
    c.m_n = 3;
    c.m_text = "txt";
    std::string bytes = Store([&](CArchive& ar) {
        ar << static_cast<CObject*>(&a) << static_cast<CObject*>(&b) << static_cast<CObject*>(&c)
           << static_cast<CObject*>(&a) << static_cast<CObject*>(nullptr);
    }, tmp);
    // Shape: new class (index 1), object a (2); b: class tag 0x8001, object 3; Label new class (4), c (5);
    // a again: its object index 2; null: 0.
    std::string expect = "FFFF"  "0100" "0500" + Hex("Shape", 5) + "01000000"
                         "0180" "02000000"
                         "FFFF" "0100" "0500" + Hex("Label", 5) + "03000000" "03" + Hex("txt", 3) +
                         "0200" "0000";
    EXPECT_EQ(Hex(bytes, bytes.size()), expect);

    CFile f(tmp.file("a.bin").c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    Shape *ra, *rb, *ra2, *rnull;
    Label* rc;
    ar >> ra >> rb >> rc >> ra2 >> rnull;
    EXPECT_EQ(ra->m_n, 1);
    EXPECT_EQ(rb->m_n, 2);
    EXPECT_EQ(rc->m_n, 3);
    EXPECT_EQ(rc->m_text, "txt");
    // The repeated tag yields the object already loaded, not a second copy, so ra2 must not be
    // deleted as well.
    EXPECT_EQ(ra2, ra);
    EXPECT_EQ(rnull, nullptr);
    delete ra;
    delete rb;
    delete rc;
}

TEST(Archive, ShortReadRaisesEndOfFile) {
    testing_support::TempDir tmp;
    // The literal is split so that "ab" is not taken into the hex escape. The prefix promises five
    // characters and only two follow.
    testing_support::WriteBytes(tmp.file("a.bin"), std::string("\x05" "ab", 3));
    CFile f(tmp.file("a.bin").c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CString s;
    try {
        ar >> s;
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(Archive, BadStreamsAreRefusedNotCrashed) {
    testing_support::TempDir tmp;
    // The explicit lengths keep the zero bytes, at which a plain C string would end.
    const std::string cases[] = {
        std::string("\x05\x00", 2),                          // object index never loaded
        std::string("\x01\x80", 2),                          // class index never loaded
        std::string("\xFF\xFF\x01\x00\x03\x00" "Zzz", 9),    // unknown class
        std::string("\xFF\xFF\x07\x00\x05\x00" "Shape", 11), // wrong schema
        std::string("\xFF\xFF\x01\x00\x05\x00" "Sha", 9),    // class name cut short
    };
    for (const auto& bytes : cases) {
        testing_support::WriteBytes(tmp.file("a.bin"), bytes);
        CFile f(tmp.file("a.bin").c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        CObject* ob = nullptr;
        EXPECT_THROW(ar >> ob, CArchiveException);
    }
}

TEST(Archive, ObjectArrayRoundTrip) {
    testing_support::TempDir tmp;
    CObArray arr;
    for (int i = 0; i < 3; ++i) {
        auto* s = new Shape;
        s->m_n = i * 10;
        arr.Add(s);
    }
    Store([&](CArchive& ar) { arr.Serialize(ar); }, tmp);
    // The array does not own its elements, so both the stored and the loaded objects are deleted
    // by hand.
    for (CObject* o : arr) delete o;
    CFile f(tmp.file("a.bin").c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CObArray back;
    back.Serialize(ar);
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(static_cast<Shape*>(back[2])->m_n, 20);
    for (CObject* o : back) delete o;
}
