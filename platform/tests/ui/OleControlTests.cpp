// Hosting a COM-like control: registration, creation by class id or ProgID as a child window,
// calls through InvokeHelper with each argument kind, events into the host's sink map, and
// the end of the control with its host.
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// The ids of the library and its two interfaces share all but the first field with the control's
// class id: A0 there, A1 to A3 here. The class id is also spelled out as text in a later test, so
// a change there has to be made in both places.
constexpr CLSID kTypeLib = {0x3E0C55A1, 0x11B2, 0x4C7D, {0x8E, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
constexpr IID kDispatchIid = {0x3E0C55A2, 0x11B2, 0x4C7D, {0x8E, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
constexpr IID kEventsIid = {0x3E0C55A3, 0x11B2, 0x4C7D, {0x8E, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};

// The order is free, but the 2 that ends kTypeLibInfo is the length of this array and has to
// follow it when an interface is added.
const platform::com::TypeLibInterface kInterfaces[] = {
    {kDispatchIid, "_DTestCtrl", "Dispatch interface for the test control"},
    {kEventsIid, "_DTestCtrlEvents", "Event interface for the test control"},
};
// Version 1.0 here is repeated in UpdateRegistry and in the call that unregisters the library; the
// three have to agree.
const platform::com::TypeLibInfo kTypeLibInfo = {kTypeLib, 1, 0, "TestCtrlLib", "Test control module", nullptr,
                                                 kInterfaces, 2};
const platform::TypeLibResource kTypeLibResource(kTypeLibInfo);

// A control of the test program with one method per argument kind of the dispatch interface.
class CTestCtrl : public COleControl {
    DECLARE_DYNCREATE(CTestCtrl)
    DECLARE_OLECREATE_EX(CTestCtrl)
public:
    // The base class is given the addresses of the ids, which stay valid because the constants
    // live as long as the program.
    CTestCtrl() {
        InitializeIIDs(&kDispatchIid, &kEventsIid);
        ++s_live;
    }
    ~CTestCtrl() override { --s_live; }

    // Keeps each argument in its own field, so a test can see which one went astray. The result is
    // TRUE only for a text that is not empty, which shows that a return value makes the way back
    // too.
    BOOL Configure(short a, LONG b, float c, double d, LPCTSTR text, BOOL flag) {
        m_a = a;
        m_b = b;
        m_c = c;
        m_d = d;
        m_text = text;
        m_flag = flag;
        return !m_text.IsEmpty();
    }
    // The answers derive from what Configure stored, so it has to run first: -7, 70000, 1.5 and
    // 2.25 come back as -6, 70001, 3.0 and 4.5. Changed values show that the control wrote them
    // rather than the caller's own arguments being left in place.
    void GetValues(short* a, LONG* b, float* c, double* d) {
        *a = static_cast<short>(m_a + 1);
        *b = m_b + 1;
        *c = m_c * 2;
        *d = m_d * 2;
    }
    // The buffer arrives as an unknown pointer that is really a byte address.
    short CopyRecords(LPUNKNOWN buffer) {
        const BYTE records[12] = {3, 45, 0x2C, 0x01, 40, 0, 17, 10, 0x10, 0x00, 33, 0};
        // Twelve bytes are written with no length passed, so the caller's buffer must hold at
        // least that many. The pointer is only cast back to an address; calling an interface
        // method on it would run into plain data.
        std::memcpy(reinterpret_cast<BYTE*>(buffer), records, sizeof records);
        return 2;
    }
    float Half(float x) { return x / 2; }
    // The string is newly allocated and passes to the caller, who has to free it.
    BSTR Describe() { return SysAllocString("测试控件"); }
    // Raises both events from inside a dispatched call, so the host's handlers run before
    // InvokeHelper returns and the test can look at the results without pumping messages.
    void Fire() {
        FireOnUpdate();
        FireOnValue(7, "seven");
    }
    // The window goes away while a method of this object is still on the stack, so the object has
    // to outlive the call.
    void DestroySelf() { DestroyWindow(); }

    // The event number has to match both the entry's place in the event map, counted from 1, and
    // the number in the host's sink map.
    void FireOnUpdate() { FireEvent(1, EVENT_PARAM(VTS_NONE)); }
    // The arguments after the kinds are variadic: the compiler does not check them against VTS_I2
    // VTS_BSTR, so the list and the signature have to change together.
    void FireOnValue(short n, LPCTSTR s) { FireEvent(2, EVENT_PARAM(VTS_I2 VTS_BSTR), n, s); }

    afx_msg void OnDestroy() {
        ++s_destroyed;
        COleControl::OnDestroy();
    }

    short m_a = 0;
    LONG m_b = 0;
    float m_c = 0;
    double m_d = 0;
    CString m_text;
    BOOL m_flag = FALSE;
    // Counts objects, while s_destroyed counts destroyed windows. Together they tell a control
    // whose window is gone from one that has been freed as well.
    static int s_live;
    static int s_destroyed;

    // The dispatch map ties the numbers given to InvokeHelper to methods: 3 is Configure, 42 is
    // CopyRecords. An entry repeats its method's return and argument kinds, so a changed signature
    // needs a changed entry and a changed list in the tests.
    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
};
int CTestCtrl::s_live = 0;
int CTestCtrl::s_destroyed = 0;

IMPLEMENT_DYNCREATE(CTestCtrl, COleControl)
IMPLEMENT_OLECREATE_EX(CTestCtrl, "Suite.TestCtrl.1", 0x3E0C55A0, 0x11B2, 0x4C7D, 0x8E, 0x01, 0x22, 0x33, 0x44, 0x55,
                       0x66, 0x77)

BOOL CTestCtrl::CTestCtrlFactory::UpdateRegistry(BOOL bRegister) {
    // RegisterAll reaches this through the factory list; the flag chooses between writing the
    // entries and removing them.
    if (bRegister)
        return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID, "Test Control", 1,
                                          afxRegApartmentThreading, 0x20191, kTypeLib, 1, 0);
    return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
}

BEGIN_MESSAGE_MAP(CTestCtrl, COleControl)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CTestCtrl, COleControl)
    DISP_FUNCTION_ID(CTestCtrl, "Configure", 3, Configure, VT_BOOL, VTS_I2 VTS_I4 VTS_R4 VTS_R8 VTS_BSTR VTS_BOOL)
    DISP_FUNCTION_ID(CTestCtrl, "GetValues", 4, GetValues, VT_EMPTY, VTS_PI2 VTS_PI4 VTS_PR4 VTS_PR8)
    DISP_FUNCTION_ID(CTestCtrl, "CopyRecords", 42, CopyRecords, VT_I2, VTS_UNKNOWN)
    DISP_FUNCTION_ID(CTestCtrl, "Half", 7, Half, VT_R4, VTS_R4)
    DISP_FUNCTION_ID(CTestCtrl, "Describe", 8, Describe, VT_BSTR, VTS_NONE)
    DISP_FUNCTION_ID(CTestCtrl, "Fire", 9, Fire, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CTestCtrl, "DestroySelf", 10, DestroySelf, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CTestCtrl, COleControl)
    EVENT_CUSTOM("OnUpdate", FireOnUpdate, VTS_NONE)
    EVENT_CUSTOM("OnValue", FireOnValue, VTS_I2 VTS_BSTR)
END_EVENT_MAP()

// A host window whose sink map takes the control's events.
class CHostWnd : public CWnd {
public:
    // The host must be visible itself, because IsWindowVisible on the control is true only if its
    // parents are visible too.
    BOOL CreateTop() {
        return CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr);
    }
    void OnCtrlUpdate() { ++updates; }
    // Copies the text, since the pointer need not outlive the event.
    BOOL OnCtrlValue(short n, LPCTSTR text) {
        values.emplace_back(n, CString(text));
        return TRUE;
    }
    CWnd m_ctrl;
    int updates = 0;
    std::vector<std::pair<short, CString>> values;
    DECLARE_EVENTSINK_MAP()
};

// An event is matched by control id and event number, so the 1000 here must be the id that the
// tests pass to CreateControl.
BEGIN_EVENTSINK_MAP(CHostWnd, CWnd)
    ON_EVENT(CHostWnd, 1000, 1, OnCtrlUpdate, VTS_NONE)
    ON_EVENT(CHostWnd, 1000, 2, OnCtrlValue, VTS_I2 VTS_BSTR)
END_EVENTSINK_MAP()

class OleControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        // The registry is kept under this directory, so each test starts with an empty one: the
        // fixture, and tmp with it, is made anew for each test.
        platform::SetConfigDir(tmp.dir().c_str());
        // The test program is no library to load: its factory is handed out in-process.
        ASSERT_EQ(CoRegisterClassObject(CTestCtrl::guid, static_cast<IClassFactory*>(&CTestCtrl::factory),
                                        CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie),
                  S_OK);
    }
    // Runs before tmp is destroyed, so the configuration no longer points into the directory when
    // that is removed.
    void TearDown() override {
        CoRevokeClassObject(m_cookie);
        platform::test::Pump();
        platform::SetConfigDir(nullptr);
    }
    // UpdateRegistryAll works on the factories of the current module, so the module state is
    // switched first; it switches back when the function returns.
    static BOOL RegisterAll(BOOL on) {
        AFX_MANAGE_STATE(_afxModuleAddrThis);
        return COleObjectFactory::UpdateRegistryAll(on);
    }

    testing_support::TempDir tmp;
    DWORD m_cookie = 0;
};

TEST_F(OleControlTest, RegistrationWritesTheClassProgIdAndTypeLibraryAndRemovesThem) {
    ASSERT_TRUE(RegisterAll(TRUE));
    {
        AFX_MANAGE_STATE(_afxModuleAddrThis);
        ASSERT_TRUE(AfxOleRegisterTypeLib(AfxGetInstanceHandle(), kTypeLib));
    }
    CLSID found{};
    ASSERT_EQ(CLSIDFromProgID("Suite.TestCtrl.1", &found), S_OK);
    EXPECT_EQ(found, CTestCtrl::guid);
    CString path = platform::com::InprocServerPath(CTestCtrl::guid);
    EXPECT_EQ(path, platform::com::ModulePathOf(&kTypeLibInfo));  // this program's own path
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "CLSID\\" + platform::com::GuidToString(CTestCtrl::guid) + "\\Control", &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "Interface\\" + platform::com::GuidToString(kEventsIid), &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    ASSERT_TRUE(RegisterAll(FALSE));
    {
        AFX_MANAGE_STATE(_afxModuleAddrThis);
        ASSERT_TRUE(AfxOleUnregisterTypeLib(kTypeLib, 1, 0));
    }
    EXPECT_EQ(CLSIDFromProgID("Suite.TestCtrl.1", &found), CO_E_CLASSSTRING);
    EXPECT_TRUE(platform::com::InprocServerPath(CTestCtrl::guid).IsEmpty());
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "TypeLib\\" + platform::com::GuidToString(kTypeLib), &key),
              ERROR_FILE_NOT_FOUND);

    // A registry that cannot be written makes registration fail.
    testing_support::WriteBytes(tmp.file("file"), "x");
    // "file" is a plain file, so no directory can be made beneath it and every write fails.
    platform::SetConfigDir(tmp.file("file/config").c_str());
    EXPECT_FALSE(RegisterAll(TRUE));
}

TEST_F(OleControlTest, TheHostCallsMethodsWithEveryArgumentKindAndSinksEvents) {
    ASSERT_TRUE(RegisterAll(TRUE));
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID("Suite.TestCtrl.1", &clsid), S_OK);
    CHostWnd host;
    ASSERT_TRUE(host.CreateTop());
    ASSERT_TRUE(host.m_ctrl.CreateControl(clsid, nullptr, WS_VISIBLE, CRect(10, 20, 210, 120), &host, 1000));
    EXPECT_EQ(host.GetDlgItem(1000), &host.m_ctrl);
    EXPECT_TRUE(host.m_ctrl.IsWindowVisible());
    ASSERT_EQ(CTestCtrl::s_live, 1);

    // The control's own window fills the wrapper and follows its size.
    CWnd* inner = host.m_ctrl.GetWindow(GW_CHILD);
    ASSERT_NE(inner, nullptr);
    // The control runs in this process, so the child window is the C++ object itself and its
    // fields can be read directly.
    auto* ctrl = dynamic_cast<CTestCtrl*>(inner);
    ASSERT_NE(ctrl, nullptr);
    CRect rc;
    inner->GetClientRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(200, 100));
    host.m_ctrl.MoveWindow(0, 0, 300, 150);
    platform::test::Pump();
    inner->GetClientRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(300, 150));

    // The VTS_ names are string literals that join into one; the array also takes the closing
    // zero, which ends the list.
    static BYTE configureParams[] = VTS_I2 VTS_I4 VTS_R4 VTS_R8 VTS_BSTR VTS_BOOL;
    BOOL ok = FALSE;
    // The casts matter because nothing converts variadic arguments to the listed kinds. 70000 does
    // not fit a short, so a LONG cut to 16 bits would show.
    host.m_ctrl.InvokeHelper(3, DISPATCH_METHOD, VT_BOOL, &ok, configureParams, static_cast<short>(-7),
                             static_cast<LONG>(70000), 1.5f, 2.25, "中文 text", TRUE);
    EXPECT_EQ(platform::LastInvokeResult(), S_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ctrl->m_a, -7);
    EXPECT_EQ(ctrl->m_b, 70000);
    EXPECT_EQ(ctrl->m_c, 1.5f);
    EXPECT_EQ(ctrl->m_d, 2.25);
    EXPECT_EQ(ctrl->m_text, CString("中文 text"));
    EXPECT_TRUE(ctrl->m_flag);

    static BYTE outParams[] = VTS_PI2 VTS_PI4 VTS_PR4 VTS_PR8;
    short s = 0;
    LONG l = 0;
    float f = 0;
    double d = 0;
    host.m_ctrl.InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, nullptr, outParams, &s, &l, &f, &d);
    EXPECT_EQ(platform::LastInvokeResult(), S_OK);
    EXPECT_EQ(s, -6);
    EXPECT_EQ(l, 70001);
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(d, 4.5);

    static BYTE unknownParam[] = VTS_UNKNOWN;
    BYTE buffer[72];
    // The fill makes stray writes visible: byte 11 is the last one copied, and byte 12 must still
    // be 0xEE.
    std::memset(buffer, 0xEE, sizeof buffer);
    short count = 0;
    host.m_ctrl.InvokeHelper(42, DISPATCH_METHOD, VT_I2, &count, unknownParam, reinterpret_cast<LPUNKNOWN>(buffer));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(buffer[0], 3);
    // Low byte first: 0x2C is 44, plus 1 * 256, gives 300.
    EXPECT_EQ(buffer[2] | (buffer[3] << 8), 300);
    EXPECT_EQ(buffer[11], 0);
    EXPECT_EQ(buffer[12], 0xEE);

    static BYTE floatParam[] = VTS_R4;
    float half = 0;
    host.m_ctrl.InvokeHelper(7, DISPATCH_METHOD, VT_R4, &half, floatParam, 5.0f);
    EXPECT_EQ(half, 2.5f);
    CString name;
    host.m_ctrl.InvokeHelper(8, DISPATCH_METHOD, VT_BSTR, &name, nullptr);
    EXPECT_EQ(name, CString("测试控件"));

    host.m_ctrl.InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    EXPECT_EQ(host.updates, 1);
    ASSERT_EQ(host.values.size(), 1u);
    EXPECT_EQ(host.values[0].first, 7);
    EXPECT_EQ(host.values[0].second, CString("seven"));
}

TEST_F(OleControlTest, CallsThatDoNotFitAreReportedAndLeaveAZeroResult) {
    CHostWnd host;
    ASSERT_TRUE(host.CreateTop());
    // Works without RegisterAll: a class id needs no ProgID lookup, and SetUp has already handed
    // out the factory.
    ASSERT_TRUE(host.m_ctrl.CreateControl("{3E0C55A0-11B2-4C7D-8E01-223344556677}", nullptr, WS_VISIBLE,
                                          CRect(0, 0, 50, 50), &host, 1000));
    static BYTE oneDouble[] = VTS_R8;
    // The count is right and the last three kinds fit GetValues; only the first differs, a double
    // pointer where a short pointer is expected. So the kind alone causes the error.
    static BYTE wrongPointer[] = VTS_PR8 VTS_PI4 VTS_PR4 VTS_PR8;
    static BYTE textForNumber[] = VTS_BSTR;
    struct Case {
        const char* what;
        DISPID id;
        const BYTE* params;
        HRESULT hr;
    };
    const Case cases[] = {
        {"no such member", 99, nullptr, DISP_E_MEMBERNOTFOUND},
        {"too few arguments", 3, oneDouble, DISP_E_BADPARAMCOUNT},
        {"a pointer of another kind", 4, wrongPointer, DISP_E_TYPEMISMATCH},
        {"a text that is no number", 7, textForNumber, DISP_E_TYPEMISMATCH},
    };
    double dd = 0;
    LONG ll = 0;
    float ff = 0;
    for (const Case& c : cases) {
        // Starts at a value no case produces, so the zero afterwards proves that the failed call
        // cleared it.
        float result = 99;
        // Comparing addresses is enough to tell the lists apart. Each branch passes what its list
        // announces; the case without a list also gets 1.0, which is not described to the call.
        if (c.params == wrongPointer)
            host.m_ctrl.InvokeHelper(c.id, DISPATCH_METHOD, VT_R4, &result, c.params, &dd, &ll, &ff, &dd);
        else if (c.params == textForNumber)
            host.m_ctrl.InvokeHelper(c.id, DISPATCH_METHOD, VT_R4, &result, c.params, "abc");
        else
            host.m_ctrl.InvokeHelper(c.id, DISPATCH_METHOD, VT_R4, &result, c.params, 1.0);
        EXPECT_EQ(platform::LastInvokeResult(), c.hr) << c.what;
        EXPECT_EQ(result, 0.0f) << c.what;
    }
    // A text that is a number converts like the platform's automation does.
    float half = 0;
    host.m_ctrl.InvokeHelper(7, DISPATCH_METHOD, VT_R4, &half, textForNumber, "9");
    EXPECT_EQ(half, 4.5f);
}

TEST_F(OleControlTest, TheControlEndsWithItsHostAndUnknownClassesAreRefused) {
    // The counter is never reset and earlier tests add to it, so only the difference counts.
    int destroyedBefore = CTestCtrl::s_destroyed;
    {
        CHostWnd host;
        ASSERT_TRUE(host.CreateTop());
        ASSERT_TRUE(host.m_ctrl.CreateControl(CTestCtrl::guid, nullptr, WS_VISIBLE, CRect(0, 0, 50, 50), &host, 1000));
        EXPECT_NE(host.m_ctrl.GetControlUnknown(), nullptr);
        EXPECT_EQ(CTestCtrl::s_live, 1);
        host.DestroyWindow();
        EXPECT_EQ(CTestCtrl::s_destroyed, destroyedBefore + 1);
        EXPECT_EQ(CTestCtrl::s_live, 0);
        EXPECT_EQ(host.m_ctrl.m_hWnd, nullptr);
        float r = 5;
        static BYTE floatParam[] = VTS_R4;
        // The wrapper outlives the control. A call through it fails and still sets the result to
        // zero, here from 5.
        host.m_ctrl.InvokeHelper(7, DISPATCH_METHOD, VT_R4, &r, floatParam, 2.0f);
        EXPECT_TRUE(FAILED(platform::LastInvokeResult()));
        EXPECT_EQ(r, 0.0f);
    }
    {
        // A method that destroys its own window: the call returns, then the control is gone.
        CHostWnd host;
        ASSERT_TRUE(host.CreateTop());
        ASSERT_TRUE(host.m_ctrl.CreateControl(CTestCtrl::guid, nullptr, WS_VISIBLE, CRect(0, 0, 50, 50), &host, 1000));
        host.m_ctrl.InvokeHelper(10, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
        EXPECT_EQ(platform::LastInvokeResult(), S_OK);
        EXPECT_EQ(CTestCtrl::s_live, 0);
        EXPECT_EQ(host.m_ctrl.GetControlUnknown(), nullptr);
    }

    CHostWnd host;
    ASSERT_TRUE(host.CreateTop());
    constexpr CLSID unknown = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_FALSE(host.m_ctrl.CreateControl(unknown, nullptr, WS_VISIBLE, CRect(0, 0, 50, 50), &host, 1000));
    EXPECT_FALSE(host.m_ctrl.CreateControl("No.Such.ProgId", nullptr, WS_VISIBLE, CRect(0, 0, 50, 50), &host, 1000));
    // After both refusals the wrapper has no window and the host no child with that id, so a
    // failed creation leaves nothing half made.
    EXPECT_EQ(host.m_ctrl.m_hWnd, nullptr);
    EXPECT_EQ(host.GetDlgItem(1000), nullptr);
}

}  // namespace
