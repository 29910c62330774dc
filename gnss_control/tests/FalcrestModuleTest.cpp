// The control library as its host sees it: loaded by name from the program folder, registered,
// found by ProgID, hosted as the child window 1000, and unregistered.
#include "KestromOcxIds.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

// Plays the host program's main window. The control's container is a member, so it goes away
// together with the frame, which the unload check in the last test relies on.
class CHostFrame : public CWnd {
public:
    BOOL CreateTop() {
        return CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    }
    CWnd m_ocx;
};

// Gives each test its own config and program folders, so registrations do not carry over between
// tests or touch the user's settings. The entry points are looked up by name in the loaded
// library, as a host would do it.
class FalcrestTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        platform::SetConfigDir(config.dir().c_str());
        platform::SetProgramDir(programDir.dir().c_str());  // nothing is written into the build
        // Lets LoadLibrary find the library by its bare name; the name Falcrest.ocx stands for
        // libFalcrest.so in this folder.
        platform::SetModuleDir(SUITE_BIN_DIR);
        module = LoadLibrary("Falcrest.ocx");
        ASSERT_NE(module, nullptr) << "libFalcrest.so not found in " << SUITE_BIN_DIR;
        reg = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, "DllRegisterServer"));
        unreg = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, "DllUnregisterServer"));
        canUnload = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can call
        // these pointers without checking them. DllGetClassObject is just looked up, not called.
        ASSERT_TRUE(reg && unreg && canUnload && GetProcAddress(module, "DllGetClassObject"));
    }
    void TearDown() override {
        // Pending messages are handled while the folders still point at the temporary ones; after
        // that the paths are reset for the next test.
        platform::test::Pump();
        platform::SetConfigDir(nullptr);
        platform::SetProgramDir(nullptr);
        platform::SetModuleDir(nullptr);
    }
    static bool KeyExists(const CString& path) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
    // Reads the key's unnamed value when name is null. The two marker texts let a failed
    // comparison show whether the key or the value was absent.
    static CString Default(const CString& path, const char* name = nullptr) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
        char buf[1024] = {};
        // One byte less than the zeroed buffer, so the text stays terminated even if the stored
        // value has no closing zero.
        DWORD size = sizeof buf - 1;
        LONG r = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(key);
        return r == ERROR_SUCCESS ? CString(buf) : CString("<no value>");
    }

    testing_support::TempDir config, programDir;
    HMODULE module = nullptr;
    LPFNREGISTERSERVER reg = nullptr, unreg = nullptr;
    LPFNCANUNLOADNOW canUnload = nullptr;
};

TEST_F(FalcrestTest, RegistersItsClassesAndTypeLibraryAndRemovesThem) {
    ASSERT_EQ(reg(), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID("KestromOCX.KestromOcxCtrl.1", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_KestromOcx);

    char real[PATH_MAX];
    // The registered path is expected with links resolved, so the comparison needs the real path,
    // not SUITE_BIN_DIR as it was given.
    ASSERT_NE(::realpath((std::string(SUITE_BIN_DIR) + "/libFalcrest.so").c_str(), real), nullptr);
    const CString control = "CLSID\\" + platform::com::GuidToString(CLSID_KestromOcx);
    const CString page = "CLSID\\" + platform::com::GuidToString(CLSID_KestromOcxPropPage);
    const CString lib = "TypeLib\\" + platform::com::GuidToString(LIBID_KestromOCXLib) + "\\1.0";
    EXPECT_EQ(Default(control), CString("KestromOcx Control"));
    EXPECT_EQ(Default(control + "\\InprocServer32"), CString(real));
    EXPECT_EQ(Default(control + "\\InprocServer32", "ThreadingModel"), CString("Apartment"));
    EXPECT_EQ(Default(control + "\\ProgID"), CString("KestromOCX.KestromOcxCtrl.1"));
    EXPECT_EQ(Default(control + "\\MiscStatus\\1"), CString("131473"));
    EXPECT_EQ(Default(control + "\\TypeLib"), platform::com::GuidToString(LIBID_KestromOCXLib));
    EXPECT_EQ(Default(control + "\\Version"), CString("1.0"));
    EXPECT_EQ(Default(page), CString("KestromOcx Property Page"));
    EXPECT_EQ(Default(page + "\\InprocServer32"), CString(real));
    EXPECT_EQ(Default(lib), CString("KestromOcx ActiveX Control module"));
    EXPECT_EQ(Default(lib, "Name"), CString("KestromOCXLib"));
    EXPECT_EQ(Default(lib + "\\0\\linux"), CString(real));
    EXPECT_EQ(Default("Interface\\" + platform::com::GuidToString(IID_DKestromOcx)), CString("_DKestromOcx"));
    EXPECT_EQ(Default("Interface\\" + platform::com::GuidToString(IID_DKestromOcxEvents)),
              CString("_DKestromOcxEvents"));

    // Registering at every start rewrites the same entries.
    ASSERT_EQ(reg(), S_OK);
    // One call must undo two registrations: they are not counted.
    ASSERT_EQ(unreg(), S_OK);
    EXPECT_EQ(CLSIDFromProgID("KestromOCX.KestromOcxCtrl.1", &clsid), CO_E_CLASSSTRING);
    EXPECT_FALSE(KeyExists(control));
    EXPECT_FALSE(KeyExists(page));
    // Looks at the key above "\\1.0", so removing just the version and leaving an empty library
    // key behind would fail.
    EXPECT_FALSE(KeyExists("TypeLib\\" + platform::com::GuidToString(LIBID_KestromOCXLib)));
    EXPECT_FALSE(KeyExists("Interface\\" + platform::com::GuidToString(IID_DKestromOcx)));
    // An exit after a failed start unregisters what is not registered: no failure.
    EXPECT_EQ(unreg(), S_OK);
}

TEST_F(FalcrestTest, FailuresAreReportedAsNegativeResults) {
    // The registry cannot be written: the type library step fails first.
    testing_support::WriteBytes(config.file("file"), "x");
    // The path runs through "file", which is an ordinary file, so no folder can be created there
    // and writing the registry must fail.
    platform::SetConfigDir(config.file("file/config").c_str());
    HRESULT hr = reg();
    EXPECT_EQ(hr, SELFREG_E_TYPELIB);
    EXPECT_TRUE(FAILED(hr));

    // A library that is not in the program folder does not load.
    platform::SetModuleDir(programDir.dir().c_str());
    // The program folder of this test is empty. The copy loaded in SetUp stays in use, so reg can
    // still be called below.
    EXPECT_EQ(LoadLibrary("Falcrest.ocx"), nullptr);

    // A registration that names a library that has gone: the control is not created.
    platform::SetConfigDir(config.dir().c_str());
    // The config folder is usable again, and a full registration is made first so that the library
    // path is the one thing wrong with it.
    ASSERT_EQ(reg(), S_OK);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "CLSID\\" + platform::com::GuidToString(CLSID_KestromOcx) + "\\InprocServer32",
                         &key),
              ERROR_SUCCESS);
    std::string gone = programDir.file("libFalcrest.so");
    // A null name means the key's default value, and the size of a REG_SZ value includes the
    // closing zero, hence the + 1.
    RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(gone.c_str()),
                  static_cast<DWORD>(gone.size() + 1));
    RegCloseKey(key);
    CHostFrame frame;
    ASSERT_TRUE(frame.CreateTop());
    EXPECT_FALSE(frame.m_ocx.CreateControl(CLSID_KestromOcx, nullptr, WS_VISIBLE, CRect(0, 0, 0, 0), &frame, 1000));
    EXPECT_EQ(frame.GetDlgItem(1000), nullptr);
    unreg();
}

TEST_F(FalcrestTest, TheHostCreatesTheControlAsChildWindow1000) {
    ASSERT_EQ(reg(), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID("KestromOCX.KestromOcxCtrl.1", &clsid), S_OK);
    {
        // The inner block destroys the frame, and the control with it, before the library is asked
        // again whether it can be unloaded.
        CHostFrame frame;
        ASSERT_TRUE(frame.CreateTop());
        ASSERT_TRUE(frame.m_ocx.CreateControl(clsid, nullptr, WS_VISIBLE, CRect(0, 0, 0, 0), &frame, 1000));
        EXPECT_EQ(frame.GetDlgItem(1000), &frame.m_ocx);
        CWnd* inner = frame.m_ocx.GetWindow(GW_CHILD);
        ASSERT_NE(inner, nullptr);
        frame.m_ocx.MoveWindow(0, 0, 120, 40);
        platform::test::Pump();
        CRect rc;
        inner->GetClientRect(&rc);
        // The control was created with an empty rectangle, so 120 by 40 can come just from the
        // container passing its new size on to the inner window.
        EXPECT_EQ(rc.Size(), CSize(120, 40));

        // The object answers the dispatch interface by its id; unknown members are reported.
        IUnknown* unk = frame.m_ocx.GetControlUnknown();
        ASSERT_NE(unk, nullptr);
        IDispatch* disp = nullptr;
        ASSERT_EQ(unk->QueryInterface(IID_DKestromOcx, reinterpret_cast<void**>(&disp)), S_OK);
        // Gives back the reference that QueryInterface added; if it were kept, the object would
        // outlive the frame. GetControlUnknown adds none, so unk is not released.
        disp->Release();
        // Starts as TRUE so that the check below shows the failed call setting it to FALSE.
        BOOL result = TRUE;
        frame.m_ocx.InvokeHelper(12345, DISPATCH_METHOD, VT_BOOL, &result, nullptr);
        EXPECT_EQ(platform::LastInvokeResult(), DISP_E_MEMBERNOTFOUND);
        EXPECT_FALSE(result);
        EXPECT_EQ(canUnload(), S_FALSE);  // a control is alive
    }
    // With the frame gone no object is left, so the answer must change from S_FALSE to S_OK.
    EXPECT_EQ(canUnload(), S_OK);
    EXPECT_EQ(unreg(), S_OK);
}

}  // namespace
