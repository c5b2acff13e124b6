#pragma once
// The socket and address calls the network utilities make of the system. Tests replace
// them, so that no test depends on the machine's interfaces, resolver or network.
#include <ifaddrs.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/types.h>

struct NetworkSystemCalls
{
    int (*getIfAddrs)(ifaddrs** list);
    void (*freeIfAddrs)(ifaddrs* list);
    int (*getAddrInfo)(const char* node, const char* service, const addrinfo* hints, addrinfo** result);
    void (*freeAddrInfo)(addrinfo* result);
    int (*openSocket)(int domain, int type, int protocol);
    int (*setSocketOption)(int fd, int level, int name, const void* value, socklen_t length);
    int (*connectSocket)(int fd, const sockaddr* address, socklen_t length);
    int (*getSocketName)(int fd, sockaddr* address, socklen_t* length);
    ssize_t (*sendData)(int fd, const void* data, size_t length, int flags);
    ssize_t (*receiveData)(int fd, void* data, size_t length, int flags);
    int (*closeSocket)(int fd);
};

// The system's calls.
const NetworkSystemCalls& GetDefaultNetworkSystemCalls();
// The calls in use; read on any thread (the ping thread too).
const NetworkSystemCalls& GetNetworkSystemCalls();
// Replaces the calls (null puts the system's back). The table must outlive its use; set it
// while no ping runs.
void SetNetworkSystemCalls(const NetworkSystemCalls* calls);
