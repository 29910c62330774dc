// The English resource library's one object. It has no behaviour of its own: the library only
// hands over its resources. Being a library's, it must not take the place of the program's
// application object (AfxGetApp), so it is a thread object of the class library, not a CWinApp.
#include "PlatformUi.h"

class COstrelleApp : public CWinThread {
public:
    COstrelleApp() = default;
    BOOL InitInstance() override {
        CWinThread::InitInstance();
        return TRUE;
    }
};

COstrelleApp theOstrelleApp;
