/*
 * stlFileTest.cpp: standard streams and writes.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <stl.h>

namespace
{

// Each test gets a new fixture object, and SetUp() prepares its error stack before the body runs,
// so a depth of 0 at the end shows that no call in that test left an error behind. The tests hand
// this stack to the stl file calls and check both the returned status and what was pushed.
class StlFileWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
    }

    stlErrorStack mErrorStack;
};

TEST_F( StlFileWrite, StandardStreamOpenersFillDescriptorsZeroOneTwo )
{
    // Starting from -1 means the checks for 0, 1 and 2 pass only if each opener stores its own
    // descriptor.
    stlFile sFile = { -1 };

    EXPECT_EQ( stlOpenStdinFile( &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sFile.mFileDesc, 0 );
    EXPECT_EQ( stlOpenStdoutFile( &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sFile.mFileDesc, 1 );
    EXPECT_EQ( stlOpenStderrFile( &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sFile.mFileDesc, 2 );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( StlFileWrite, PutStringWritesTheTextWithoutItsNul )
{
    int sPipe[2];
    ASSERT_EQ( pipe( sPipe ), 0 );
    stlFile sFile = { sPipe[1] };

    EXPECT_EQ( stlPutStringFile( "line one\n", &sFile, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlPutStringFile( "", &sFile, &mErrorStack ), STL_SUCCESS );
    stlSize sWritten = 99;
    // The length is explicit, so the NUL in the middle counts as data and all 4 bytes must be
    // written.
    EXPECT_EQ( stlWriteFile( &sFile, "ab\0c", 4, &sWritten, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sWritten, 4u );
    EXPECT_EQ( stlWriteFile( &sFile, "zz", 0, &sWritten, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sWritten, 0u );
    EXPECT_EQ( stlWriteFile( &sFile, "x", 1, NULL, &mErrorStack ), STL_SUCCESS );
    // Everything written so far is 9 + 0 + 4 + 0 + 1 = 14 bytes, which fits in the pipe, so the
    // writes finish without a reader and one read() collects them all.
    close( sPipe[1] );

    char sBuffer[64];
    ssize_t sLen = read( sPipe[0], sBuffer, sizeof( sBuffer ) );
    close( sPipe[0] );
    EXPECT_EQ( std::string( sBuffer, sLen ), std::string( "line one\nab\0cx", 14 ) );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( StlFileWrite, FailuresNameTheModuleFunctionAndErrno )
{
    struct Case
    {
        const char * mPath;        /* NULL: a closed descriptor */
        bool         mPutString;
        stlInt32     mCode;
        const char * mDetail;
    };
    // On Linux errno 28 is ENOSPC, which /dev/full gives for every write, and 9 is EBADF from the
    // closed descriptor. Each failure runs through both calls because the detail text names a
    // different function.
    const Case sCases[] = {
        { "/dev/full", false, STL_ERRCODE_DISK_FULL, "stfWrite() returned errno(28)" },
        { "/dev/full", true, STL_ERRCODE_DISK_FULL, "stfPutString() returned errno(28)" },
        { NULL, false, STL_ERRCODE_WRITE_FILE, "stfWrite() returned errno(9)" },
        { NULL, true, STL_ERRCODE_WRITE_FILE, "stfPutString() returned errno(9)" },
    };
    for( const Case & sCase : sCases )
    {
        // Resetting per case keeps the depth check below at exactly 1 instead of growing with each
        // pass.
        STL_INIT_ERROR_STACK( &mErrorStack );
        stlFile sFile;
        if( sCase.mPath != NULL )
        {
            sFile.mFileDesc = open( sCase.mPath, O_WRONLY );
            ASSERT_GE( sFile.mFileDesc, 0 );
        }
        else
        {
            sFile.mFileDesc = dup( 0 );
            close( sFile.mFileDesc );
        }

        // The 99 can only become 0 if the failing call stores a count itself.
        stlSize sWritten = 99;
        stlStatus sStatus = sCase.mPutString ? stlPutStringFile( "data", &sFile, &mErrorStack )
                                             : stlWriteFile( &sFile, "data", 4, &sWritten, &mErrorStack );
        EXPECT_EQ( sStatus, STL_FAILURE );
        if( !sCase.mPutString )
        {
            EXPECT_EQ( sWritten, 0u );
        }
        ASSERT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), sCase.mCode );
        EXPECT_EQ( stlGetLastErrorData( &mErrorStack )->mErrorLevel, STL_ERROR_LEVEL_ABORT );
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), sCase.mDetail );
        if( sCase.mPath != NULL )
        {
            close( sFile.mFileDesc );
        }
    }
}

// An empty handler is needed because SIG_IGN would discard the signal without interrupting the
// blocked write.
void IgnoreSignal( int )
{
}

TEST_F( StlFileWrite, ShortWritesAndInterruptionsContinueUntilAllIsWritten )
{
    int sPipe[2];
    ASSERT_EQ( pipe( sPipe ), 0 );
    // A capacity far below the 1 MiB payload makes the writer block until the reader drains the
    // pipe.
    ASSERT_GT( fcntl( sPipe[1], F_SETPIPE_SZ, 4096 ), 0 );

    /* Without SA_RESTART a signal makes a blocked write return early or fail with EINTR. */
    struct sigaction sAction;
    struct sigaction sPrevious;
    memset( &sAction, 0, sizeof( sAction ) );
    sAction.sa_handler = IgnoreSignal;
    sigemptyset( &sAction.sa_mask );
    // This must precede the reader thread, since the default action of SIGUSR2 ends the process.
    ASSERT_EQ( sigaction( SIGUSR2, &sAction, &sPrevious ), 0 );

    const size_t      sTotal = 1 << 20;
    std::string       sData( sTotal, 'q' );
    std::string       sReceived;
    // Taken here, on the writing thread, because pthread_self() inside the lambda would name the
    // reader.
    pthread_t         sWriter = pthread_self();

    for( size_t i = 0; i < sTotal; i++ )
    {
        // The letters run a, h, o, v, c and repeat every 26 bytes. A lost or repeated 4096-byte
        // piece shifts the pattern by 14, so the final comparison notices it.
        sData[i] = (char)( 'a' + ( i * 7 ) % 26 );
    }

    std::thread sReader( [&]() {
        char sBuffer[1000];
        /* The writer fills the pipe and waits: the first signal cuts its
         * write short, the second meets a write that has written nothing. */
        for( int sPoke = 0; sPoke < 2; sPoke++ )
        {
            usleep( 50000 );
            pthread_kill( sWriter, SIGUSR2 );
        }
        usleep( 50000 );
        for( ; ; )
        {
            ssize_t sLen = read( sPipe[0], sBuffer, sizeof( sBuffer ) );
            if( sLen <= 0 )
            {
                break;
            }
            sReceived.append( sBuffer, sLen );
        }
    } );

    stlFile sFile = { sPipe[1] };
    stlSize sWritten = 0;
    EXPECT_EQ( stlWriteFile( &sFile, sData.data(), sTotal, &sWritten, &mErrorStack ), STL_SUCCESS );
    // Closing the write end gives the reader its end of file. Joining first would hang, as read()
    // would keep waiting.
    close( sPipe[1] );
    sReader.join();
    close( sPipe[0] );
    // Restored only after the join, when no more signals can be sent.
    sigaction( SIGUSR2, &sPrevious, NULL );

    EXPECT_EQ( sWritten, sTotal );
    EXPECT_TRUE( sReceived == sData );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

} /* namespace */
