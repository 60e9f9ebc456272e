/*
 * stlMemorysTest.cpp: heap, fixed-width copies, byte functions, powers,
 * version record and the small wrappers.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <spawn.h>
#include <sys/wait.h>

#include <stl.h>
#include <velStdoutCapture.h>

extern char ** environ;
// The release number is part of the symbol name, and C linkage keeps that name unmangled. The call
// in the version test therefore links only against a library that carries this exact release, so a
// version change must be repeated here.
extern "C" void ____VERSION_3_1_9_24583( void );

namespace
{

// Gives each test its own freshly initialised error stack. The depth checks rely on this: a depth
// of 0 or 1 counts only what the test itself caused.
class StlMemorysStack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
    }

    stlErrorStack mErrorStack;
};

/* ------------------------------------------------------------------ */
/* Heap                                                                */
/* ------------------------------------------------------------------ */

TEST_F( StlMemorysStack, AllocHeapOfZeroBytesSucceedsWithNull )
{
    // Starts as a non-null address, so the null check below passes only if the call really wrote
    // to the output pointer.
    void * sAddr = (void *)&mErrorStack;

    EXPECT_EQ( stlAllocHeap( &sAddr, 0, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sAddr, nullptr );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( StlMemorysStack, AllocHeapGivesUsableMemory )
{
    void * sAddr = NULL;

    ASSERT_EQ( stlAllocHeap( &sAddr, 4096, &mErrorStack ), STL_SUCCESS );
    ASSERT_NE( sAddr, nullptr );
    // Writes the whole block, so that a block shorter than requested shows up under a heap
    // checker.
    memset( sAddr, 0xA5, 4096 );
    stlFreeHeap( sAddr );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

/* Run only in a child started by the test below, where the sanitizer lets
 * malloc answer NULL instead of ending the process. */
TEST_F( StlMemorysStack, DISABLED_RefusedAllocationInChild )
{
    // Non-null on entry, to prove that a refused request also resets the output pointer.
    void * sAddr = (void *)&mErrorStack;

    // 1 << 62 bytes is far more than a process can address, so the request is refused whatever the
    // machine's memory. The stack must then hold one entry, whose detail text carries errno 12,
    // which is ENOMEM on Linux.
    ASSERT_EQ( stlAllocHeap( &sAddr, STL_UINT64_C( 1 ) << 62, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( sAddr, nullptr );
    ASSERT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_NOT_ENOUGH_MEMORY );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Not enough memory" );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stlAllocHeap() returned errno(12)" );
}

// Runs this same executable again as a child, with one disabled test selected. The sanitizer reads
// its options at process start, so they have to be in the environment before the program begins
// and cannot be switched on from inside a running test.
TEST( StlMemorysHeap, RefusedAllocationPushesNotEnoughMemoryWithErrno )
{
    std::vector<std::string> sEnv;
    std::string              sAsan = "ASAN_OPTIONS=allocator_may_return_null=1";
    for( char ** sVar = environ; *sVar != NULL; sVar++ )
    {
        // 13 is the length of "ASAN_OPTIONS=". An existing entry is held back and extended after a
        // colon, so the user's options survive and the child gets a single entry. Without one, the
        // default set above is used.
        if( strncmp( *sVar, "ASAN_OPTIONS=", 13 ) == 0 )
        {
            sAsan = std::string( *sVar ) + ":allocator_may_return_null=1";
        }
        else
        {
            sEnv.emplace_back( *sVar );
        }
    }
    sEnv.push_back( sAsan );
    // These pointers refer to the characters inside the strings of sEnv, so sEnv must be complete
    // before this loop and stay alive and unchanged until the spawn. Growing it could move the
    // strings and leave the pointers dangling.
    std::vector<char *> sEnvp;
    for( std::string & sVar : sEnv )
    {
        sEnvp.push_back( sVar.data() );
    }
    // The environment array, like the argument array below, has to end with a null pointer.
    sEnvp.push_back( NULL );

    // Must stay equal to the suite and test name above, including the DISABLED_ prefix. The second
    // flag is needed because googletest otherwise skips tests with that prefix.
    std::string sFilter = "--gtest_filter=StlMemorysStack.DISABLED_RefusedAllocationInChild";
    std::string sDisabled = "--gtest_also_run_disabled_tests";
    std::string sSelf = "/proc/self/exe";
    char * sArgv[] = { sSelf.data(), sFilter.data(), sDisabled.data(), NULL };

    pid_t sPid;
    // posix_spawn returns the error number itself, so 0 means the child was started.
    ASSERT_EQ( posix_spawn( &sPid, "/proc/self/exe", NULL, NULL, sArgv, sEnvp.data() ), 0 );
    int sStatus = 0;
    ASSERT_EQ( waitpid( sPid, &sStatus, 0 ), sPid );
    // A child killed by a signal has no exit status, so this is settled before the status is read.
    // googletest exits with 0 only when no selected test failed.
    ASSERT_TRUE( WIFEXITED( sStatus ) );
    EXPECT_EQ( WEXITSTATUS( sStatus ), 0 ) << "the refused allocation was not reported as expected";
}

TEST( StlMemorysHeapDeathTest, FreeHeapOfNullIsAnAssertion )
{
    // The statement runs in a child process and the pattern is matched against its stderr. The
    // parentheses are escaped because the pattern is a regular expression.
    EXPECT_DEATH( stlFreeHeap( NULL ), "ASSERT\\(aAddr != NULL\\)\nfailed in file .*stlMemorys" );
}

/* ------------------------------------------------------------------ */
/* Bytes                                                               */
/* ------------------------------------------------------------------ */

TEST( StlMemorysBytes, CopyTableCopiesExactlyTheIndexedCount )
{
    // Ordered by width, so that index n is the function copying n bytes. The loop below indexes
    // this array up to STL_COPY_FUNC_COUNT, so a new width needs an entry here too.
    const stlCopyFunc sNamed[] = { stlCopy0Bytes, stlCopy1Bytes, stlCopy2Bytes, stlCopy3Bytes, stlCopy4Bytes,
                                   stlCopy5Bytes, stlCopy6Bytes, stlCopy7Bytes, stlCopy8Bytes };
    unsigned char sSource[16];
    unsigned char sDest[16];

    for( int i = 0; i < 16; i++ )
    {
        // Every source byte is distinct and non-zero, so a misplaced byte or a write beyond the
        // width stands out against the zeroed destination.
        sSource[i] = (unsigned char)( 0xA0 + i );
    }
    for( int n = 0; n < STL_COPY_FUNC_COUNT; n++ )
    {
        EXPECT_EQ( gCopyFunc[n], sNamed[n] );
        /* Odd offsets: the copies are unaligned. */
        memset( sDest, 0, sizeof( sDest ) );
        gCopyFunc[n]( sDest + 3, sSource + 1 );
        for( int i = 0; i < 16; i++ )
        {
            // Destination offset 3 is fed from source offset 1, hence i - 2. For n = 2, bytes 3
            // and 4 must equal source bytes 1 and 2, and the other fourteen must still be 0.
            unsigned char sWant = ( i >= 3 && i < 3 + n ) ? sSource[i - 2] : 0;
            EXPECT_EQ( sDest[i], sWant ) << "width " << n << " byte " << i;
        }
    }
}

TEST( StlMemorysBytes, MemcmpAnswersMinusOneZeroOrOneOnUnsignedBytes )
{
    struct Case
    {
        const char * mLeft;
        const char * mRight;
        size_t       mCount;
        int          mExpected;
    };
    // The 0xFF and 0x80 rows would come out reversed if bytes were compared as signed char. "az"
    // against "zz" shows that the first difference decides, and the counts 2 and 0 that bytes past
    // the count are ignored.
    const Case sCases[] = {
        { "ab", "ac", 2, -1 }, { "ac", "ab", 2, 1 }, { "\xFF", "\x01", 1, 1 }, { "\x01", "\xFF", 1, -1 },
        { "az", "zz", 2, -1 }, { "abc", "abd", 2, 0 }, { "abc", "xyz", 0, 0 }, { "same", "same", 4, 0 },
        { "\x80", "\x7F", 1, 1 },
    };
    for( const Case & sCase : sCases )
    {
        EXPECT_EQ( stlMemcmp( sCase.mLeft, sCase.mRight, sCase.mCount ), sCase.mExpected )
            << sCase.mLeft << " vs " << sCase.mRight;
    }
}

TEST( StlMemorysBytes, MemchrMemmoveMemset )
{
    char sText[] = "abcdefgh";

    EXPECT_EQ( stlMemchr( sText, 'd', 8 ), sText + 3 );
    // The 'd' is at index 3, just outside the three bytes searched.
    EXPECT_EQ( stlMemchr( sText, 'd', 3 ), nullptr );
    // A count of 9 takes in the terminator at index 8, which is found like any other byte.
    EXPECT_EQ( stlMemchr( sText, '\0', 9 ), sText + 8 );

    /* Overlapping moves both ways. */
    EXPECT_EQ( stlMemmove( sText + 2, sText, 5 ), sText + 2 );
    EXPECT_STREQ( sText, "ababcdeh" );
    stlMemmove( sText, sText + 2, 5 );
    EXPECT_STREQ( sText, "abcdedeh" );

    EXPECT_EQ( stlMemset( sText + 1, 'x', 3 ), sText + 1 );
    EXPECT_STREQ( sText, "axxxedeh" );
}

/* ------------------------------------------------------------------ */
/* Numbers                                                             */
/* ------------------------------------------------------------------ */

TEST_F( StlMemorysStack, Get10PowMatchesCorrectlyRoundedDecimalReading )
{
    // Covers the whole table: k = -308 reads index 0, k = 0 index 308 and k = 308 index 616.
    for( int k = -308; k <= 308; k++ )
    {
        char       sText[16];
        stlFloat64 sResult = 0;
        snprintf( sText, sizeof( sText ), "1e%d", k );
        double sExpected = strtod( sText, NULL );

        ASSERT_TRUE( stlGet10Pow( k, &sResult, &mErrorStack ) ) << k;
        // Compares the bit patterns, so a result off by a single last bit fails. A tolerance would
        // hide that.
        EXPECT_EQ( memcmp( &sResult, &sExpected, sizeof( double ) ), 0 ) << k;
        EXPECT_EQ( memcmp( &stlPredefined10PowValues[k + 308], &sExpected, sizeof( double ) ), 0 ) << k;
    }
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( StlMemorysStack, Get10PowOutsideTheDoubleRangeAnswersFalseAndLeavesTheStack )
{
    stlFloat64 sResult = 0;

    // The largest double is about 1.8e308 and the smallest subnormal about 4.9e-324, so neither
    // 1e309 nor 1e-400 can be represented. The answer is false, with no entry left on the stack.
    EXPECT_FALSE( stlGet10Pow( 309, &sResult, &mErrorStack ) );
    EXPECT_FALSE( stlGet10Pow( -400, &sResult, &mErrorStack ) );
    EXPECT_FALSE( stlGet10Pow( STL_INT32_MAX, &sResult, &mErrorStack ) );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );

    /* A caller's own 11073 on top stays there. */
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OUT_OF_RANGE, "caller", &mErrorStack );
    // The caller's entry has the same code an out-of-range power would raise, so cleaning up by
    // code alone could remove it. Depth and detail text show that it is untouched.
    EXPECT_FALSE( stlGet10Pow( 309, &sResult, &mErrorStack ) );
    ASSERT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_OUT_OF_RANGE );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "caller" );

    /* Subnormal powers below the table are still given. */
    EXPECT_TRUE( stlGet10Pow( -310, &sResult, &mErrorStack ) );
    EXPECT_DOUBLE_EQ( sResult, 1e-310 );
}

TEST_F( StlMemorysStack, PowComputesAndReportsRangeErrors )
{
    stlFloat64 sResult = 0;

    EXPECT_EQ( stlPow( 2, 10, &sResult, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sResult, 1024.0 );
    EXPECT_EQ( stlPow( 0, 5, &sResult, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sResult, 0.0 );
    EXPECT_EQ( stlPow( 10, -3, &sResult, &mErrorStack ), STL_SUCCESS );
    EXPECT_DOUBLE_EQ( sResult, 0.001 );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );

    struct Case
    {
        double       mBase;
        double       mExponent;
        const char * mDetail;
    };
    const Case sCases[] = {
        { 10, 400, "stlPow() returned errno(34)" },     /* overflow */
        { 10, -400, "stlPow() returned errno(34)" },    /* underflow to zero */
        { -8, 0.5, "stlPow() returned errno(33)" },     /* domain */
    };
    for( const Case & sCase : sCases )
    {
        // Cleared for each case, otherwise entries would pile up and the depth of 1 would hold
        // only for the first.
        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( stlPow( sCase.mBase, sCase.mExponent, &sResult, &mErrorStack ), STL_FAILURE );
        ASSERT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_OUT_OF_RANGE );
        // All three cases share this code and message, the domain error included. Only the errno
        // in the detail text tells them apart: 34 is ERANGE and 33 is EDOM on Linux.
        EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ),
                      "converted value is out of range (overflow or underflow)" );
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), sCase.mDetail );
    }
}

TEST( StlMemorysNumbers, AbsInt64KeepsTheMostNegativeValue )
{
    EXPECT_EQ( stlAbsInt64( 0 ), 0 );
    EXPECT_EQ( stlAbsInt64( -5 ), 5 );
    EXPECT_EQ( stlAbsInt64( 5 ), 5 );
    EXPECT_EQ( stlAbsInt64( STL_INT64_MAX ), STL_INT64_MAX );
    EXPECT_EQ( stlAbsInt64( -STL_INT64_MAX ), STL_INT64_MAX );
    // The positive counterpart would be one more than STL_INT64_MAX, so the value comes back
    // unchanged and still negative. Callers cannot assume a result of zero or above.
    EXPECT_EQ( stlAbsInt64( STL_INT64_MIN ), STL_INT64_MIN );
}

/* ------------------------------------------------------------------ */
/* Version                                                             */
/* ------------------------------------------------------------------ */

TEST( StlMemorysVersion, RecordHoldsTheRelease )
{
    stlVersionInfo sInfo;

    // Filled with 0xFF first, so that a field the call leaves unset does not pass by chance.
    memset( &sInfo, 0xFF, sizeof( sInfo ) );
    stlGetVersionInfo( &sInfo );
    // Compared as four raw bytes, since the name has no terminator. The offset check below pins
    // mMajor directly after those four bytes.
    EXPECT_EQ( memcmp( sInfo.mCodeName, "Corv", 4 ), 0 );
    EXPECT_EQ( sInfo.mMajor, 3 );
    EXPECT_EQ( sInfo.mMinor, 1 );
    EXPECT_EQ( sInfo.mPatch, 9 );
    EXPECT_EQ( sInfo.mRevision, 24583 );
    EXPECT_EQ( offsetof( stlVersionInfo, mMajor ), 4u );

    /* The release also stands in the symbol table. */
    ____VERSION_3_1_9_24583();
}

TEST( StlMemorysVersion, MatchNeedsEveryFieldEqual )
{
    stlVersionInfo sBase;
    stlGetVersionInfo( &sBase );
    EXPECT_TRUE( stlMatchVersion( &sBase, &sBase ) );

    for( int sField = 0; sField < 5; sField++ )
    {
        // A fresh copy each round, so exactly one field differs from the base.
        stlVersionInfo sOther = sBase;
        switch( sField )
        {
            case 0: sOther.mCodeName[3] = 'x'; break;
            case 1: sOther.mMajor++; break;
            case 2: sOther.mMinor++; break;
            case 3: sOther.mPatch++; break;
            default: sOther.mRevision++; break;
        }
        EXPECT_FALSE( stlMatchVersion( &sBase, &sOther ) ) << "field " << sField;
    }
}

TEST( StlMemorysVersion, VersionTexts )
{
    char sBuffer[64];

    stlGetVersionString( sBuffer, sizeof( sBuffer ) );
    EXPECT_STREQ( sBuffer, "Release Corvo.3.1.9 revision(24583)" );
    // Eight bytes hold seven characters and the terminator, so the text is cut after "Release".
    stlGetVersionString( sBuffer, 8 );
    EXPECT_STREQ( sBuffer, "Release" );

    veltest::StdoutCapture sCapture;
    stlShowVersionInfo();
    EXPECT_EQ( sCapture.Text(), " Release Corvo.3.1.9 revision(24583)\n" );
}

TEST( StlMemorysVersion, CopyrightIsOneLine )
{
    veltest::StdoutCapture sCapture;
    stlShowCopyright();
    std::string sText = sCapture.Text();

    ASSERT_FALSE( sText.empty() );
    EXPECT_EQ( sText.back(), '\n' );
    // The first newline is also the last character, so there is no other line break in the text.
    EXPECT_EQ( sText.find( '\n' ), sText.size() - 1 );
}

/* ------------------------------------------------------------------ */
/* Others                                                              */
/* ------------------------------------------------------------------ */

TEST( StlMemorysOthers, IgnorePrintfPrintsNothing )
{
    // Assigning to a pointer of this type makes the compiler check that the function has a
    // printf-like signature.
    stlInt32 (*sPrint)( const stlChar *, ... ) = stlIgnorePrintf;

    veltest::StdoutCapture sCapture;
    EXPECT_EQ( sPrint( "%s %d\n", "nothing", 42 ), 0 );
    EXPECT_TRUE( sCapture.Records().empty() );
}

stlInt32 CompareInt( const void * aLeft, const void * aRight )
{
    int sLeft = *(const int *)aLeft;
    int sRight = *(const int *)aRight;
    // Gives -1, 0 or 1 from the two comparisons. Subtracting the values instead could overflow for
    // operands far apart.
    return ( sLeft > sRight ) - ( sLeft < sRight );
}

TEST( StlMemorysOthers, BSearchAndRand )
{
    // Must stay in ascending order, as a binary search requires. The key 7 is at index 3, while 4
    // falls between 3 and 5 and is not found.
    const int sItems[] = { 1, 3, 5, 7, 11 };
    int       sKey = 7;

    EXPECT_EQ( stlBSearch( &sKey, sItems, 5, sizeof( int ), CompareInt ), &sItems[3] );
    sKey = 4;
    EXPECT_EQ( stlBSearch( &sKey, sItems, 5, sizeof( int ), CompareInt ), nullptr );

    std::vector<stlInt32> sFirst;
    std::vector<stlInt32> sSecond;
    stlSRand( 1234 );
    for( int i = 0; i < 5; i++ )
    {
        sFirst.push_back( stlRand() );
    }
    // Seeding again with the same value has to restart the same sequence. The numbers themselves
    // are not checked, as they depend on the generator.
    stlSRand( 1234 );
    for( int i = 0; i < 5; i++ )
    {
        sSecond.push_back( stlRand() );
    }
    EXPECT_EQ( sFirst, sSecond );
}

} /* namespace */
