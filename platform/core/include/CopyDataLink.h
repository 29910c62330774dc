// The transport under FindWindow and WM_COPYDATA between programs: a titled top-level window
// listens on a local socket named after its title in the folder "windows" of the user's runtime
// folder (platform::RuntimeDir()); a sender connects, writes one request frame and waits for the
// answer frame.
//
// Request: "WMCD", version 1, message, 0, dwData (8 bytes), byte count, the bytes; answer:
// "WMCA", the result (8 bytes); numbers little-endian. Only peers of the same user are served,
// and a request larger than kMaxCopyDataBytes is refused.
//
// The window half (WindowLink.h) binds this to windows; the functions here know no windows.
#pragma once

#include "Strings.h"
#include "Types.h"

#include <functional>
#include <string>

namespace platform::link {

constexpr DWORD kMaxCopyDataBytes = 16u * 1024 * 1024;
constexpr DWORD kDefaultTimeoutMs = 5000;

// The folder of the windows' sockets, made (owner only) when missing; empty when it cannot be
// made or belongs to someone else.
CString SocketFolder();
// The socket of a title: the title with bytes outside [A-Za-z0-9._-] written as %XX, or a hash
// of the title when that would make the path too long for a socket.
CString SocketPathForTitle(const char* title);

// A listening socket of one title. Listen fails while a live program listens on the title; a
// socket left behind by a program that ended without closing it is removed first.
class Listener {
public:
    Listener() = default;
    ~Listener() { Close(); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    bool Listen(const char* title);
    // Stops listening and removes the socket (only while it is still this listener's).
    void Close();
    bool IsListening() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    const CString& Path() const { return m_path; }
    // A waiting connection from a peer of the same user, non-blocking; -1 when none is waiting.
    int Accept();

private:
    int m_fd = -1;
    CString m_path;
    unsigned long long m_inode = 0;
};

struct Request {
    DWORD message = 0;
    ULONGLONG dwData = 0;
    std::string bytes;
};

// One accepted connection: collects a request from what arrives, then sends its answer.
class Connection {
public:
    enum class State { NeedMore, Ready, Closed };
    explicit Connection(int fd) : m_fd(fd) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Fd() const { return m_fd; }
    // Reads what has arrived. Closed: the peer went away or sent no valid frame.
    State Pump();
    const Request& GetRequest() const { return m_request; }
    bool Answer(LONGLONG result);

private:
    int m_fd;
    std::string m_in;
    Request m_request;
    bool m_ready = false;
};

// Whether a program listens on the title.
bool Probe(const char* title);

enum class SendStatus { Ok, NoListener, Timeout, Broken, TooLarge };
// Sends one request and waits up to timeoutMs for its answer. While it waits, whileWaiting (when
// given) is called every few milliseconds, so that a sender can serve requests made to it in the
// meantime (two programs sending to each other at once then do not wait for each other).
SendStatus Send(const char* title, DWORD message, ULONGLONG dwData, const void* data, DWORD size, DWORD timeoutMs,
                LONGLONG* result, const std::function<void()>& whileWaiting = {});

}  // namespace platform::link
