// CSockAddrIn: an IPv4 socket address of exactly 16 bytes (family, port and address in network
// order, eight zero bytes); comparisons look at the first eight bytes only.
#pragma once

#include "Sockets.h"

#include <cstring>

class CSockAddrIn : public sockaddr_in {
public:
    CSockAddrIn() { Clear(); }
    CSockAddrIn(const CSockAddrIn& o) { Copy(o); }
    CSockAddrIn& operator=(const CSockAddrIn& o) { return Copy(o); }
    CSockAddrIn& operator=(const sockaddr_in& o) { SetAddr(&o); return *this; }

    void Clear() { std::memset(static_cast<sockaddr_in*>(this), 0, sizeof(sockaddr_in)); }
    CSockAddrIn& Copy(const CSockAddrIn& o) {
        std::memcpy(static_cast<sockaddr_in*>(this), static_cast<const sockaddr_in*>(&o), sizeof(sockaddr_in));
        return *this;
    }
    void SetAddr(const sockaddr_in* o) {
        if (o) std::memcpy(static_cast<sockaddr_in*>(this), o, sizeof(sockaddr_in));
    }
    bool IsNull() const { return sin_addr.s_addr == 0 && sin_port == 0; }
    ULONG GetIPAddr() const { return sin_addr.s_addr; }  // network order
    u_short GetPort() const { return sin_port; }         // network order
    static int Size() { return static_cast<int>(sizeof(sockaddr_in)); }
    operator sockaddr*() { return reinterpret_cast<sockaddr*>(static_cast<sockaddr_in*>(this)); }
    operator const sockaddr*() const {
        return reinterpret_cast<const sockaddr*>(static_cast<const sockaddr_in*>(this));
    }

    bool IsEqual(const CSockAddrIn& o) const { return Compare(o) == 0; }
    bool IsGreater(const CSockAddrIn& o) const { return Compare(o) > 0; }
    bool IsLower(const CSockAddrIn& o) const { return Compare(o) < 0; }
    bool operator==(const CSockAddrIn& o) const { return Compare(o) == 0; }
    bool operator!=(const CSockAddrIn& o) const { return Compare(o) != 0; }
    bool operator<(const CSockAddrIn& o) const { return Compare(o) < 0; }
    bool operator>(const CSockAddrIn& o) const { return Compare(o) > 0; }
    bool operator<=(const CSockAddrIn& o) const { return Compare(o) <= 0; }
    bool operator>=(const CSockAddrIn& o) const { return Compare(o) >= 0; }

    // Address from CCESocket::GetIPAddress (null: this host), port from GetPortNumber; false when
    // both come out 0.
    bool CreateFrom(const char* address, const char* service, int family = AF_INET);

private:
    // Family, port and address as unsigned bytes in memory order.
    int Compare(const CSockAddrIn& o) const {
        return std::memcmp(static_cast<const sockaddr_in*>(this), static_cast<const sockaddr_in*>(&o), 8);
    }
};
static_assert(sizeof(CSockAddrIn) == 16);
