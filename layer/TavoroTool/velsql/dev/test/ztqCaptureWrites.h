/*
 * ztqCaptureWrites.h: each write(2) a body makes on standard output, in
 * order, for the tests that count how the tool's output leaves.
 */
#ifndef _ZTQ_CAPTURE_WRITES_H_
#define _ZTQ_CAPTURE_WRITES_H_ 1

#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>

/* A packet socket keeps the writes apart. */
inline std::vector<std::string> CaptureWrites( const std::function<void()> & aBody )
{
    std::vector<std::string> sWrites;
    int                      sPair[2];

    fflush( stdout );
    EXPECT_EQ( socketpair( AF_UNIX, SOCK_SEQPACKET, 0, sPair ), 0 );
    int         sSaved = dup( 1 );
    std::thread sReader( [&sWrites, &sPair]()
    {
        std::vector<char> sBuffer( 1 << 20 );
        ssize_t           sCount;
        while( ( sCount = recv( sPair[1], sBuffer.data(), sBuffer.size(), 0 ) ) > 0 )
        {
            sWrites.emplace_back( sBuffer.data(), (size_t)sCount );
        }
    } );
    dup2( sPair[0], 1 );
    close( sPair[0] );
    aBody();
    dup2( sSaved, 1 );
    close( sSaved );
    sReader.join();
    close( sPair[1] );
    return sWrites;
}

#endif /* _ZTQ_CAPTURE_WRITES_H_ */
