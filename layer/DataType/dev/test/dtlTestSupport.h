/*
 * dtlTestSupport.h: a session vector whose character set a test chooses,
 * error-stack helpers and the Python oracle runner.
 */
#ifndef _DTL_TEST_SUPPORT_H_
#define _DTL_TEST_SUPPORT_H_ 1

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>
#include <gtest/gtest.h>
#include <dtl.h>
#include <velTestSupport.h>

namespace dtltest
{

/* The vector argument: the set slot 0 reports and the buffers slot 2 handed out. */
struct Session
{
    dtlCharacterSetID   mCharacterSet = DTL_UTF8;
    stlInt32            mReallocCount = 0;
    stlInt32            mLastRequest  = 0;
    std::vector<void *> mBuffers;

    ~Session()
    {
        for( void * sBuffer : mBuffers )
        {
            free( sBuffer );
        }
    }
};

inline dtlCharacterSetID GetCharSet( void * aArgs )
{
    return ( (Session *)aArgs )->mCharacterSet;
}

inline stlInt32 GetGmtOffset( void * ) { return 0; }

inline stlStatus Realloc( void * aArgs, stlInt32 aSize, void ** aAddr, stlErrorStack * )
{
    Session * sSession = (Session *)aArgs;
    void    * sBuffer = malloc( aSize );

    sSession->mReallocCount++;
    sSession->mLastRequest = aSize;
    sSession->mBuffers.push_back( sBuffer );
    *aAddr = sBuffer;
    return STL_SUCCESS;
}

inline stlStatus ReallocAndMove( void *, dtlDataValue *, stlInt32, stlErrorStack * ) { return STL_SUCCESS; }

inline dtlFuncVector MakeVector()
{
    dtlFuncVector sVector{};
    sVector.mGetCharSetIDFunc = GetCharSet;
    sVector.mGetGMTOffsetFunc = GetGmtOffset;
    sVector.mReallocLongVaryingMemFunc = Realloc;
    sVector.mReallocAndMoveLongVaryingMemFunc = ReallocAndMove;
    return sVector;
}

/* An error stack with the last entry's code and message at hand. */
struct Errors
{
    stlErrorStack mStack;

    Errors() { STL_INIT_ERROR_STACK( &mStack ); }
    stlErrorStack * operator&() { return &mStack; }
    stlInt32 Code() const { return stlGetLastErrorCode( &mStack ); }
    std::string Message() const { return stlGetLastErrorMessage( &mStack ); }
    stlInt32 Depth() const { return stlGetErrorStackDepth( &mStack ); }
    void Clear() { STL_INIT_ERROR_STACK( &mStack ); }
};

/*
 * True when the exhaustive sweeps run (VEL_FULL_SWEEPS set, as the CTest
 * label "full" and ./run-tests --full do); otherwise a sweep takes a fixed
 * sample that keeps every edge of its range.
 */
inline bool FullSweeps()
{
    const char * sFull = getenv( "VEL_FULL_SWEEPS" );
    return ( sFull != nullptr ) && ( sFull[0] != '\0' ) && ( std::string( sFull ) != "0" );
}

/* Python as the oracle, and UTF-8 written apart from the layer's encoder. */
using veltest::RunPython;
using veltest::Utf8Of;

/* Lines of text split at tabs. */
inline std::vector<std::vector<std::string>> SplitLines( const std::string & aText )
{
    std::vector<std::vector<std::string>> sRows;
    size_t sStart = 0;

    while( sStart < aText.size() )
    {
        size_t sEnd = aText.find( '\n', sStart );
        if( sEnd == std::string::npos )
        {
            sEnd = aText.size();
        }
        std::vector<std::string> sFields;
        size_t sFieldStart = sStart;
        while( true )
        {
            size_t sTab = aText.find( '\t', sFieldStart );
            if( ( sTab == std::string::npos ) || ( sTab > sEnd ) )
            {
                sFields.push_back( aText.substr( sFieldStart, sEnd - sFieldStart ) );
                break;
            }
            sFields.push_back( aText.substr( sFieldStart, sTab - sFieldStart ) );
            sFieldStart = sTab + 1;
        }
        sRows.push_back( sFields );
        sStart = sEnd + 1;
    }
    return sRows;
}

/* Bytes as upper-case hex, two digits a byte, as images are written in the tests. */
inline std::string Hex( const void * aBytes, size_t aLength )
{
    static const char sDigits[] = "0123456789ABCDEF";
    std::string       sText;

    for( size_t i = 0; i < aLength; i++ )
    {
        stlUInt8 sByte = ( (const stlUInt8 *)aBytes )[i];
        sText += sDigits[sByte >> 4];
        sText += sDigits[sByte & 0x0F];
    }
    return sText;
}

inline std::string Hex( const std::string & aBytes )
{
    return Hex( aBytes.data(), aBytes.size() );
}

/* Hex text (two digits a byte, either case) back to its bytes. */
inline std::string FromHex( const std::string & aHex )
{
    std::string sBytes;

    for( size_t i = 0; i + 1 < aHex.size(); i += 2 )
    {
        sBytes.push_back( (char)std::stoi( aHex.substr( i, 2 ), nullptr, 16 ) );
    }
    return sBytes;
}

} // namespace dtltest

#endif /* _DTL_TEST_SUPPORT_H_ */
