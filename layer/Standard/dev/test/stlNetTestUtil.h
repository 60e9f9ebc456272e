/*
 * stlNetTestUtil.h: loopback helpers of the socket, context and poll tests.
 * Every address used is on the loopback.
 */
#ifndef _STL_NET_TEST_UTIL_H_
#define _STL_NET_TEST_UTIL_H_ 1

#include <cstring>
#include <vector>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>

class NetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
    }

    /* The top entry has this code and detail; it is popped. */
    void ExpectTopError( stlInt32 aCode, const char * aDetail )
    {
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), aCode );
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), aDetail );
        (void)stlPopError( &mErrorStack );
    }

    stlErrorStack mErrorStack;
};

/* Whether ::1 can be bound here. */
inline bool LoopbackIpv6Available()
{
    struct sockaddr_in6 sAddr;
    int                 sSocket = socket( AF_INET6, SOCK_STREAM, 0 );
    bool                sOk;

    if( sSocket == -1 )
    {
        return false;
    }
    memset( &sAddr, 0, sizeof( sAddr ) );
    sAddr.sin6_family = AF_INET6;
    sAddr.sin6_addr   = in6addr_loopback;
    sOk = ( bind( sSocket, (struct sockaddr *)&sAddr, sizeof( sAddr ) ) == 0 );
    close( sSocket );
    return sOk;
}

/* A listening loopback socket on a free port; its address in aAddr. */
inline bool OpenListener( int aFamily, const char * aHost, int aBacklog, stlInt32 * aSocket, stlSockAddr * aAddr )
{
    socklen_t sLength = sizeof( *aAddr );
    int       sSocket = socket( aFamily, SOCK_STREAM | SOCK_CLOEXEC, 0 );

    if( sSocket == -1 )
    {
        return false;
    }
    memset( aAddr, 0, sizeof( *aAddr ) );
    if( aFamily == AF_INET )
    {
        aAddr->mSa4.sin_family = AF_INET;
        inet_pton( AF_INET, aHost, &aAddr->mSa4.sin_addr );
        sLength = sizeof( aAddr->mSa4 );
    }
    else
    {
        aAddr->mSa6.sin6_family = AF_INET6;
        inet_pton( AF_INET6, aHost, &aAddr->mSa6.sin6_addr );
        sLength = sizeof( aAddr->mSa6 );
    }
    if( ( bind( sSocket, &aAddr->mSa, sLength ) != 0 ) ||
        ( listen( sSocket, aBacklog ) != 0 ) ||
        ( getsockname( sSocket, &aAddr->mSa, &sLength ) != 0 ) )
    {
        close( sSocket );
        return false;
    }
    *aSocket = sSocket;
    return true;
}

/*
 * The address of a loopback port that nothing listens on; aHolder keeps it
 * bound (and so free of listeners) until the caller closes it.
 */
inline bool ClosedLoopbackPort( stlSockAddr * aAddr, int * aHolder )
{
    socklen_t sLength = sizeof( aAddr->mSa4 );
    int       sSocket = socket( AF_INET, SOCK_STREAM, 0 );

    memset( aAddr, 0, sizeof( *aAddr ) );
    aAddr->mSa4.sin_family      = AF_INET;
    aAddr->mSa4.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    /* bound but not listening: connects to it are refused */
    if( ( bind( sSocket, &aAddr->mSa, sLength ) != 0 ) || ( getsockname( sSocket, &aAddr->mSa, &sLength ) != 0 ) )
    {
        close( sSocket );
        return false;
    }
    *aHolder = sSocket;
    return true;
}

/*
 * A loopback listener whose accept queue is full: it never accepts, so a
 * further connect gets no answer (its SYN is dropped) until the listener is
 * gone.  No traffic leaves the host.
 */
struct FullListener
{
    stlInt32         mListen = -1;
    stlSockAddr      mAddr;
    std::vector<int> mFillers;

    bool Open()
    {
        if( OpenListener( AF_INET, "127.0.0.1", 0, &mListen, &mAddr ) == false )
        {
            return false;
        }
        /* fill until a connect stays pending */
        for( int i = 0; i < 16; i++ )
        {
            int           sFiller = socket( AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0 );
            struct pollfd sPoll   = { sFiller, POLLOUT, 0 };

            mFillers.push_back( sFiller );
            if( ( connect( sFiller, &mAddr.mSa, sizeof( mAddr.mSa4 ) ) != 0 ) && ( errno != EINPROGRESS ) )
            {
                return false;
            }
            if( poll( &sPoll, 1, 200 ) == 0 )
            {
                return true;
            }
        }
        return false;
    }

    ~FullListener()
    {
        for( int sFiller : mFillers )
        {
            close( sFiller );
        }
        if( mListen != -1 )
        {
            close( mListen );
        }
    }
};

#endif /* _STL_NET_TEST_UTIL_H_ */
