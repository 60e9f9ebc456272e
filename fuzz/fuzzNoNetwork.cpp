/*
 * fuzzNoNetwork.cpp: the connect targets' stand-ins for name lookup and
 * sockets.  A fuzzed connection string names any host: nothing may leave
 * the machine or wait on the network, so every lookup finds no host and
 * every socket is refused, and the driver takes its failure path at once.
 */
#include <cerrno>
#include <netdb.h>
#include <sys/socket.h>

extern "C" int getaddrinfo( const char *, const char *, const struct addrinfo *, struct addrinfo ** aResult )
{
    *aResult = nullptr;
    return EAI_NONAME;
}

extern "C" int socket( int, int, int )
{
    errno = EACCES;
    return -1;
}
