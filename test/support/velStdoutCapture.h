/*
 * velStdoutCapture.h: catches what is written to descriptor 1, one record
 * per write(2) call, so tests can see where output was flushed.  The
 * records are read when capturing ends, so what is caught must fit in the
 * socket's buffer (some hundred KiB), and one record in 64 KiB.
 */
#ifndef _VEL_STDOUT_CAPTURE_H_
#define _VEL_STDOUT_CAPTURE_H_ 1

#include <cstdio>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>

namespace veltest
{

class StdoutCapture
{
public:
    StdoutCapture()
    {
        fflush( stdout );
        mReady = ( socketpair( AF_UNIX, SOCK_SEQPACKET, 0, mPair ) == 0 );
        if( mReady )
        {
            mSaved = dup( STDOUT_FILENO );
            dup2( mPair[1], STDOUT_FILENO );
        }
    }

    ~StdoutCapture()
    {
        Restore();
        if( mReady )
        {
            close( mPair[0] );
        }
    }

    bool Ready() const { return mReady; }

    /* Every write(2) made while capturing, in order. */
    std::vector<std::string> Records()
    {
        std::vector<std::string> sRecords;
        char                     sBuffer[65536];
        ssize_t                  sLen;

        Restore();
        while( mReady && ( sLen = recv( mPair[0], sBuffer, sizeof( sBuffer ), 0 ) ) > 0 )
        {
            sRecords.emplace_back( sBuffer, sLen );
        }
        return sRecords;
    }

    std::string Text()
    {
        std::string sText;
        for( const std::string & sRecord : Records() )
        {
            sText += sRecord;
        }
        return sText;
    }

private:
    void Restore()
    {
        if( mSaved >= 0 )
        {
            dup2( mSaved, STDOUT_FILENO );
            close( mSaved );
            close( mPair[1] );
            mSaved = -1;
        }
    }

    int  mPair[2] = { -1, -1 };
    int  mSaved = -1;
    bool mReady = false;
};

} // namespace veltest

#endif /* _VEL_STDOUT_CAPTURE_H_ */
