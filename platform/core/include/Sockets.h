// Windows Sockets 2 on POSIX sockets, IPv4: the calls, types and constants under the platform's
// names and with its behaviour (nfds of select ignored, errors through WSAGetLastError, no
// SIGPIPE on a broken connection, a datagram too long for the buffer reported as WSAEMSGSIZE,
// closesocket waking a thread blocked on the socket; the descriptor itself is closed when the
// last call on it has returned).
//
// Include this header where sockets are used; it is not part of PlatformCore.h because
// `select` and `h_addr` are macros here, and it must not meet the POSIX socket headers in one
// file. A SOCKET is the descriptor itself, so fd_set, FD_ZERO, FD_SET, FD_CLR and FD_ISSET are
// the system's.
#pragma once

#include "Errors.h"
#include "SocketErrors.h"
#include "Types.h"

#include <sys/select.h>
#include <sys/types.h>
#include <unistd.h>  // gethostname

using SOCKET = UINT_PTR;
constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
constexpr int SOCKET_ERROR = -1;

struct WSAData {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
using WSADATA = WSAData;
using LPWSADATA = WSAData*;

// Starts the library (any version from 1.1; the answer is at most 2.2). Returns 0 or an error
// code, WSAVERNOTSUPPORTED for an older version. Each start is ended by one WSACleanup; socket
// calls fail with WSANOTINITIALISED while the library is not started.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

constexpr int AF_UNSPEC = 0;
constexpr int AF_INET = 2;
constexpr int PF_INET = AF_INET;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_IP = 0;
constexpr int IPPROTO_TCP = 6;
constexpr int IPPROTO_UDP = 17;
constexpr ULONG INADDR_ANY = 0x00000000;
constexpr ULONG INADDR_LOOPBACK = 0x7F000001;
constexpr ULONG INADDR_BROADCAST = 0xFFFFFFFF;
constexpr ULONG INADDR_NONE = 0xFFFFFFFF;

constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_DEBUG = 0x0001;
constexpr int SO_ACCEPTCONN = 0x0002;
constexpr int SO_REUSEADDR = 0x0004;
constexpr int SO_KEEPALIVE = 0x0008;
constexpr int SO_DONTROUTE = 0x0010;
constexpr int SO_BROADCAST = 0x0020;
constexpr int SO_LINGER = 0x0080;
constexpr int SO_OOBINLINE = 0x0100;
constexpr int SO_DONTLINGER = ~SO_LINGER;
constexpr int SO_SNDBUF = 0x1001;
constexpr int SO_RCVBUF = 0x1002;
constexpr int SO_SNDTIMEO = 0x1005;  // DWORD milliseconds
constexpr int SO_RCVTIMEO = 0x1006;
constexpr int SO_ERROR = 0x1007;
constexpr int SO_TYPE = 0x1008;
constexpr int TCP_NODELAY = 0x0001;
constexpr int SOMAXCONN = 0x7FFFFFFF;

constexpr int MSG_OOB = 0x1;
constexpr int MSG_PEEK = 0x2;
constexpr int MSG_DONTROUTE = 0x4;

constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

constexpr LONG FIONREAD = 0x4004667F;
constexpr LONG FIONBIO = static_cast<LONG>(0x8004667EU);

struct in_addr {
    union {
        union {
            struct {
                u_char s_b1, s_b2, s_b3, s_b4;
            } S_un_b;
            struct {
                u_short s_w1, s_w2;
            } S_un_w;
            ULONG S_addr;
        } S_un;
        ULONG s_addr;  // network order
    };
};
using IN_ADDR = in_addr;

struct sockaddr {
    u_short sa_family;
    char sa_data[14];
};
using SOCKADDR = sockaddr;
using PSOCKADDR = sockaddr*;
using LPSOCKADDR = sockaddr*;

struct sockaddr_in {
    short sin_family;
    u_short sin_port;  // network order
    in_addr sin_addr;
    char sin_zero[8];
};
using SOCKADDR_IN = sockaddr_in;
using PSOCKADDR_IN = sockaddr_in*;
using LPSOCKADDR_IN = sockaddr_in*;
static_assert(sizeof(sockaddr_in) == 16 && sizeof(sockaddr) == 16);

struct linger {
    u_short l_onoff;
    u_short l_linger;
};
using LINGER = linger;

struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};
#define h_addr h_addr_list[0]
using HOSTENT = hostent;
using LPHOSTENT = hostent*;

struct servent {
    char* s_name;
    char** s_aliases;
    short s_port;  // network order
    char* s_proto;
};
using SERVENT = servent;
using LPSERVENT = servent*;

SOCKET socket(int af, int type, int protocol);
int bind(SOCKET s, const sockaddr* name, int nameLength);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* address, int* addressLength);
int connect(SOCKET s, const sockaddr* name, int nameLength);
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);
int sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength);
int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength);
int shutdown(SOCKET s, int how);
int closesocket(SOCKET s);
int ioctlsocket(SOCKET s, LONG command, u_long* argument);
int setsockopt(SOCKET s, int level, int name, const char* value, int length);
int getsockopt(SOCKET s, int level, int name, char* value, int* length);
int getsockname(SOCKET s, sockaddr* name, int* nameLength);
int getpeername(SOCKET s, sockaddr* name, int* nameLength);

// select as the platform has it: the first argument is ignored.
int WinsockSelect(int ignored, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout);
#define select WinsockSelect

// Byte order (the host is little-endian; u_long values are taken as 32 bits).
inline u_short htons(u_short v) { return static_cast<u_short>((v << 8) | (v >> 8)); }
inline u_short ntohs(u_short v) { return htons(v); }
inline u_long htonl(u_long v) { return __builtin_bswap32(static_cast<std::uint32_t>(v)); }
inline u_long ntohl(u_long v) { return htonl(v); }

// Dotted addresses ("a.b.c.d", and the shorter forms); INADDR_NONE for anything else.
ULONG inet_addr(const char* text);
// The dotted form, in a buffer of the calling thread kept until its next call.
char* inet_ntoa(in_addr address);
// IPv4 look-ups. The records belong to the calling thread until its next call; null on failure
// with WSAHOST_NOT_FOUND, WSATRY_AGAIN or WSANO_DATA. An empty or null name is the local host.
hostent* gethostbyname(const char* name);
servent* getservbyname(const char* name, const char* protocol);
