// Test helper: the other program of a copy-data exchange.
//
//   copydata_peer RUNTIMEDIR serve TITLE OUTFILE [REPLYTITLE]
//       Shows a window titled TITLE. Each WM_COPYDATA's bytes are written to OUTFILE and answered
//       with PeerChecksum of them; with REPLYTITLE, the handler first sends "reply:" and the bytes
//       to the window of that title and writes that answer to OUTFILE.reply. The text "quit" ends
//       the program, and so does a minute without it (exit code 3), so that no peer outlives a
//       failed test.
//   copydata_peer RUNTIMEDIR send TITLE INFILE RESULTFILE
//       Finds the window titled TITLE (waiting up to 5 s), sends INFILE's bytes with dwData 7 and
//       writes the answer to RESULTFILE. Exit code 2 when no such window appears.
#include "PlatformUi.h"

#include <cstdio>
#include <string>

namespace {

LRESULT PeerChecksum(const char* bytes, DWORD size, ULONG_PTR dwData) {
    unsigned long long r = size;
    for (DWORD i = 0; i < size; ++i) r = (r * 31 + static_cast<unsigned char>(bytes[i])) & 0x3FFFFFFFull;
    return static_cast<LRESULT>(r + dwData);
}

class PeerWnd : public CWnd {
public:
    std::string outFile;
    std::string replyTitle;

    afx_msg BOOL OnCopyData(CWnd*, COPYDATASTRUCT* cds) {
        std::string text(static_cast<const char*>(cds->lpData), cds->cbData);
        platform::WriteFileAtomically(outFile.c_str(), text);
        if (text == "quit") {
            PostQuitMessage(0);
            return TRUE;
        }
        if (!replyTitle.empty()) {
            std::string reply = "reply:" + text;
            COPYDATASTRUCT back{0, static_cast<DWORD>(reply.size()), reply.data()};
            LRESULT answer = 0;
            if (HWND peer = ::FindWindow(nullptr, replyTitle.c_str()))
                answer = ::SendMessage(peer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&back));
            platform::WriteFileAtomically((outFile + ".reply").c_str(), std::to_string(answer));
        }
        return static_cast<BOOL>(PeerChecksum(text.data(), cds->cbData, cds->dwData));
    }
    afx_msg void OnTimer(UINT_PTR) { PostQuitMessage(3); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PeerWnd, CWnd)
    ON_WM_COPYDATA()
    ON_WM_TIMER()
END_MESSAGE_MAP()

int Serve(const char* title, const char* outFile, const char* replyTitle) {
    CWinApp app("copydata_peer");
    PeerWnd wnd;
    wnd.outFile = outFile;
    wnd.replyTitle = replyTitle ? replyTitle : "";
    if (!wnd.CreateEx(0, AfxRegisterWndClass(0), title, WS_POPUP, 0, 0, 100, 100, nullptr, nullptr)) return 4;
    wnd.SetTimer(1, 60000);
    return app.Run();
}

int Send(const char* title, const char* inFile, const char* resultFile) {
    std::string bytes;
    if (!platform::ReadWholeFile(inFile, bytes)) return 4;
    HWND target = nullptr;
    for (int i = 0; i < 250 && !target; ++i) {
        target = ::FindWindow(nullptr, title);
        if (!target) Sleep(20);
    }
    if (!target) return 2;
    COPYDATASTRUCT cds{7, static_cast<DWORD>(bytes.size()), bytes.data()};
    LRESULT answer = ::SendMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    return platform::WriteFileAtomically(resultFile, std::to_string(answer)) ? 0 : 5;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: copydata_peer RUNTIMEDIR serve TITLE OUTFILE [REPLYTITLE]\n"
                             "       copydata_peer RUNTIMEDIR send TITLE INFILE RESULTFILE\n");
        return 1;
    }
    platform::SetRuntimeDir(argv[1]);
    platform::EnsureUiRuntime(argc, argv);
    std::string mode = argv[2];
    if (mode == "serve") return Serve(argv[3], argv[4], argc > 5 ? argv[5] : nullptr);
    if (mode == "send" && argc > 5) return Send(argv[3], argv[4], argv[5]);
    return 1;
}
