// Class ids, variants, and registration and loading of classes through the layer's registry.
#include "PlatformCore.h"
#include "TestSupport.h"

#include <cmath>

namespace {

// All sixteen bytes differ, so a swapped or misplaced byte shows in the text form.
constexpr CLSID kClsid = {0x1A2B3C4D, 0x5E6F, 0x7081, {0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8, 0x09}};
// The small values show that the text form pads with zeros, as in the Interface key looked up
// below.
constexpr CLSID kOther = {0x00000001, 0x0002, 0x0003, {4, 5, 6, 7, 8, 9, 10, 11}};

TEST(Guid, TextFormRoundTripsAndBadTextsAreRefused) {
    char text[40];
    // The result counts the NUL: 38 characters with braces and dashes, plus one.
    ASSERT_EQ(StringFromGUID2(kClsid, text, sizeof text), 39);
    EXPECT_STREQ(text, "{1A2B3C4D-5E6F-7081-92A3-B4C5D6E7F809}");
    CLSID back{};
    ASSERT_EQ(CLSIDFromString("{1a2b3c4d-5e6f-7081-92a3-b4c5d6e7f809}", &back), S_OK);
    EXPECT_EQ(back, kClsid);
    // Each text breaks one rule: empty, no braces, a G among the hex digits, a dash moved while
    // the length stays 38, and one digit too many.
    for (const char* bad : {"", "1A2B3C4D-5E6F-7081-92A3-B4C5D6E7F809", "{1A2B3C4D-5E6F-7081-92A3-B4C5D6E7F80G}",
                            "{1A2B3C4D-5E6F-7081-92A3B4C5D6E7F809-}", "{1A2B3C4D-5E6F-7081-92A3-B4C5D6E7F8091}"})
        EXPECT_EQ(CLSIDFromString(bad, &back), CO_E_CLASSSTRING) << bad;
    EXPECT_EQ(StringFromGUID2(kClsid, text, 38), 0);  // no room for the NUL
}

TEST(Variant, TextStringsKeepTheirLengthAndBytes) {
    BSTR s = SysAllocStringLen("ab\0cd", 5);
    EXPECT_EQ(SysStringLen(s), 5u);
    // Six bytes are compared: the five given, with the zero inside them, and the terminating NUL.
    EXPECT_EQ(std::memcmp(s, "ab\0cd\0", 6), 0);
    COleVariant v;
    v.vt = VT_BSTR;
    // The variant takes over the string and frees it when destroyed, so there is no separate
    // SysFreeString.
    v.bstrVal = s;
    COleVariant copy(v);
    // The copy needs a string of its own, or both variants would free the same one.
    EXPECT_NE(copy.bstrVal, s);
    EXPECT_EQ(SysStringLen(copy.bstrVal), 5u);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
}

// One conversion and its expected outcome. When hr is a failure, number and text are not looked
// at; otherwise a non-null text selects the string comparison and a null one the numeric
// comparison.
struct ChangeCase {
    const char* what;
    COleVariant from;
    VARTYPE to;
    HRESULT hr;
    double number;       // expected value for numeric results
    const char* text;    // expected value for text results
};

TEST(Variant, ConversionsBetweenTheArgumentKinds) {
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. True is -1 as a number,
    // which is why 0.25 turned into a bool is expected as -1.
    const ChangeCase cases[] = {
        {"double to short rounds half to even", COleVariant(2.5), VT_I2, S_OK, 2, nullptr},
        {"double to short, odd half", COleVariant(3.5), VT_I2, S_OK, 4, nullptr},
        {"negative to long", COleVariant(-7.6), VT_I4, S_OK, -8, nullptr},
        {"short out of range", COleVariant(static_cast<LONG>(40000)), VT_I2, DISP_E_OVERFLOW, 0, nullptr},
        {"long out of range", COleVariant(3e10), VT_I4, DISP_E_OVERFLOW, 0, nullptr},
        {"float out of range", COleVariant(1e300), VT_R4, DISP_E_OVERFLOW, 0, nullptr},
        {"text to double", COleVariant(" 12.25 "), VT_R8, S_OK, 12.25, nullptr},
        {"text that is no number", COleVariant("12a"), VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
        {"empty text", COleVariant(""), VT_I2, DISP_E_TYPEMISMATCH, 0, nullptr},
        {"true to double", COleVariant(static_cast<short>(1), VT_BOOL), VT_R8, S_OK, -1, nullptr},
        {"number to bool", COleVariant(0.25), VT_BOOL, S_OK, -1, nullptr},
        {"zero to bool", COleVariant(static_cast<LONG>(0)), VT_BOOL, S_OK, 0, nullptr},
        {"double to text", COleVariant(2.5), VT_BSTR, S_OK, 0, "2.5"},
        {"short to text", COleVariant(static_cast<short>(-3)), VT_BSTR, S_OK, 0, "-3"},
        {"float to long", COleVariant(1.5f), VT_I4, S_OK, 2, nullptr},
    };
    for (const ChangeCase& c : cases) {
        COleVariant out;
        HRESULT hr = VariantChangeType(&out, &c.from, 0, c.to);
        EXPECT_EQ(hr, c.hr) << c.what;
        if (FAILED(hr)) {
            // A failed conversion must leave the target empty, with no half-made value in it.
            EXPECT_EQ(out.vt, VT_EMPTY) << c.what;
            continue;
        }
        ASSERT_EQ(out.vt, c.to) << c.what;
        if (c.text) {
            EXPECT_STREQ(out.bstrVal, c.text) << c.what;
            continue;
        }
        // Turning the result into a double lets one comparison serve short, long and bool results
        // alike.
        COleVariant asDouble;
        ASSERT_EQ(VariantChangeType(&asDouble, &out, 0, VT_R8), S_OK) << c.what;
        EXPECT_DOUBLE_EQ(asDouble.dblVal, c.number) << c.what;
    }

    // A by-reference variant converts from what it points to.
    SHORT target = 17;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_I2;
    ref.piVal = &target;
    COleVariant out;
    ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_R8), S_OK);
    EXPECT_EQ(out.dblVal, 17.0);

    // An unknown pointer is neither counted nor freed by a clear.
    COleVariant unk;
    unk.vt = VT_UNKNOWN;
    // The pointer leads to a plain short, not to an object, so a Release call through it would go
    // wrong at once.
    unk.punkVal = reinterpret_cast<IUnknown*>(&target);
    unk.Clear();
    EXPECT_EQ(unk.vt, VT_EMPTY);
    // Passes when ChangeType returns anything but FALSE; the cleared variant then holds the 17
    // that ref points to.
    EXPECT_FALSE(unk.ChangeType(VT_I2, &ref) == FALSE);
    EXPECT_EQ(unk.iVal, 17);
}

// Gives each test a temporary folder as the layer's configuration folder. TearDown resets the
// setting first, and the tmp member removes the folder afterwards, when the fixture is destroyed.
class ComRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetConfigDir(tmp.dir().c_str()); }
    void TearDown() override { platform::SetConfigDir(nullptr); }
    testing_support::TempDir tmp;
};

TEST_F(ComRegistryTest, ClassesAreFoundByProgIdUntilUnregistered) {
    platform::com::ClassRegistration reg;
    reg.clsid = kClsid;
    reg.progId = "Maker.Thing.1";
    reg.userTypeName = "Thing Control";
    reg.modulePath = "/opt/x/libThing.so";
    reg.threadingModel = "Apartment";
    reg.isControl = true;
    // Read back below as decimal text: 0x20191 is 131072 + 401 = 131473.
    reg.miscStatus = 0x20191;
    ASSERT_TRUE(platform::com::RegisterClass(reg));

    CLSID found{};
    // The lower-case spelling shows that the ProgID lookup ignores case.
    ASSERT_EQ(CLSIDFromProgID("maker.thing.1", &found), S_OK);
    EXPECT_EQ(found, kClsid);
    EXPECT_EQ(platform::com::InprocServerPath(kClsid), CString("/opt/x/libThing.so"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "CLSID\\{1A2B3C4D-5E6F-7081-92A3-B4C5D6E7F809}\\MiscStatus\\1", &key),
              ERROR_SUCCESS);
    char buf[32] = {};
    DWORD size = sizeof buf;
    ASSERT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "131473");
    RegCloseKey(key);

    // Unregistering leaves a ProgID that another class has taken meanwhile.
    reg.clsid = kOther;
    ASSERT_TRUE(platform::com::RegisterClass(reg));
    ASSERT_TRUE(platform::com::UnregisterClass(kClsid, "Maker.Thing.1"));
    EXPECT_TRUE(platform::com::InprocServerPath(kClsid).IsEmpty());
    ASSERT_EQ(CLSIDFromProgID("Maker.Thing.1", &found), S_OK);
    EXPECT_EQ(found, kOther);
    ASSERT_TRUE(platform::com::UnregisterClass(kOther, "Maker.Thing.1"));
    EXPECT_EQ(CLSIDFromProgID("Maker.Thing.1", &found), CO_E_CLASSSTRING);
    // Removing what is not there is no failure.
    EXPECT_TRUE(platform::com::UnregisterClass(kOther, "Maker.Thing.1"));
}

TEST_F(ComRegistryTest, LoadingAClassReportsEachWayItCanFail) {
    // Starts as a non-null dummy, so the null check after the failed call proves that the call
    // itself cleared the output.
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoGetClassObject(kClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &factory),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(factory, nullptr);

    platform::com::ClassRegistration reg;
    reg.clsid = kClsid;
    reg.userTypeName = "Thing";
    struct Case {
        CString path;
        HRESULT hr;
    };
    const Case cases[] = {
        {CString(tmp.file("libMissing.so").c_str()), CO_E_DLLNOTFOUND},
        {"libThing.so", CO_E_DLLNOTFOUND},  // never searched for by a bare name
        {CString(tmp.file("notalib.so").c_str()), CO_E_DLLNOTFOUND},
        // The layer's own library loads but has no class entry.
        {platform::com::ModulePathOf(reinterpret_cast<const void*>(&SysAllocString)), CO_E_ERRORINDLL},
    };
    // The file must exist before the loop, so that this case tests a file that is no library and
    // not another missing one.
    testing_support::WriteBytes(tmp.file("notalib.so"), "plain text");
    for (const Case& c : cases) {
        reg.modulePath = c.path;
        // Registering the same class id again replaces its module path, so each turn loads from
        // its own case's path.
        ASSERT_TRUE(platform::com::RegisterClass(reg));
        EXPECT_EQ(CoGetClassObject(kClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &factory), c.hr)
            << c.path.GetString();
        IUnknown* obj = nullptr;
        // Creating an instance must report the same error as fetching the class factory.
        EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&obj)), c.hr);
        EXPECT_EQ(obj, nullptr);
    }
    // Confirms that the last case really named the layer's library; otherwise its error code could
    // have come from some other module.
    EXPECT_NE(cases[3].path.Find("libplatform_core.so"), -1);
}

TEST_F(ComRegistryTest, TypeLibrariesRegisterTheirInterfaces) {
    const platform::com::TypeLibInterface itfs[] = {{kOther, "_DThing", "Dispatch interface for Thing"}};
    // The 1 and 0 after the id form the version key "1.0" opened below, and the last 1 is the
    // number of entries in itfs.
    const platform::com::TypeLibInfo lib = {kClsid, 1, 0, "ThingLib", "Thing module", "Thing.hlp", itfs, 1};
    ASSERT_TRUE(platform::com::RegisterTypeLib(lib, "/opt/x/libThing.so"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "TypeLib\\{1A2B3C4D-5E6F-7081-92A3-B4C5D6E7F809}\\1.0\\0\\linux", &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "Interface\\{00000001-0002-0003-0405-060708090A0B}\\TypeLib", &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // No interface ids are passed separately; those to remove come from the itfs list inside lib.
    ASSERT_TRUE(platform::com::UnregisterTypeLib(lib));
    // Opening the library's top key, above the version, shows that the whole branch is gone. Both
    // opens here fail, so there is no key to close.
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "TypeLib\\{1A2B3C4D-5E6F-7081-92A3-B4C5D6E7F809}", &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "Interface\\{00000001-0002-0003-0405-060708090A0B}", &key),
              ERROR_FILE_NOT_FOUND);
    // A second removal finds nothing left and still counts as success, as with classes.
    EXPECT_TRUE(platform::com::UnregisterTypeLib(lib));
}

}  // namespace
