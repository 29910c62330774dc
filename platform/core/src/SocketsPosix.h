// Internal: the POSIX side of the socket layer, with neutral types so that it can be called from
// the file that defines the platform's socket names. Addresses are the 16-byte IPv4 socket
// address, whose layout both sides share. Failures return -1 and set the socket error.
#pragma once

#include "Types.h"

#include <sys/select.h>

#include <string>
#include <vector>

namespace platform::net {

enum class Option { ReuseAddr, Broadcast, KeepAlive, DontRoute, OobInline, RcvBuf, SndBuf, Error, Type, AcceptConn, NoDelay };

// Sets the socket error of the calling thread from errno and returns -1.
int Fail();
int Fail(int wsaError);
int WsaFromErrno(int err);

int Socket(int type, int protocol);
int Bind(int fd, const void* address);
int Listen(int fd, int backlog);
int Accept(int fd, void* address);
int Connect(int fd, const void* address);
int Send(int fd, const void* data, int length, int flags, const void* to);
int Receive(int fd, void* data, int length, int flags, void* from);
int Shutdown(int fd, int how);
int Close(int fd);
// Shuts both directions down, which ends the calls blocked on the socket; errors are ignored.
void Wake(int fd);
int SetNonBlocking(int fd, bool on);
int QueuedBytes(int fd, int& count);
int SetOption(int fd, Option option, int value);
int GetOption(int fd, Option option, int& value);
int SetLinger(int fd, bool on, int seconds);
int GetLinger(int fd, bool& on, int& seconds);
int SetTimeout(int fd, bool receive, DWORD milliseconds);
int GetTimeout(int fd, bool receive, DWORD& milliseconds);
int LocalAddress(int fd, void* address);
int PeerAddress(int fd, void* address);
int Select(fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout);

// Text and names.
bool ParseIPv4(const char* text, ULONG& networkOrder);
void FormatIPv4(ULONG networkOrder, char* out16);
// 0, or the socket error of a failed look-up.
int ResolveIPv4(const char* name, std::string& official, std::vector<ULONG>& addresses);
int LookUpService(const char* name, const char* protocol, std::string& official, WORD& portNetworkOrder,
                  std::string& protocolName);

}  // namespace platform::net
