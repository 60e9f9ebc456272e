/*
 * velTestSupport.h: what the test programs of every layer share: Python as
 * the oracle, and a UTF-8 encoder written apart from the layers' own.
 * VEL_PYTHON names the interpreter (vel_test_program defines it).
 */
#ifndef _VEL_TEST_SUPPORT_H_
#define _VEL_TEST_SUPPORT_H_ 1

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace veltest
{

/*
 * Runs a Python 3 script and returns what it printed; with aWithErrors its
 * standard error too, so that a failing oracle shows why.  "" when the
 * script could not be started.
 */
inline std::string RunPython( const std::string & aScript, bool aWithErrors = false )
{
    char        sPath[] = "/tmp/veltest_XXXXXX";
    int         sFd = mkstemp( sPath );
    std::string sOutput;
    char        sBuffer[65536];
    size_t      sRead;
    FILE      * sPipe;

    if( sFd < 0 )
    {
        return sOutput;
    }
    if( write( sFd, aScript.data(), aScript.size() ) != (ssize_t)aScript.size() )
    {
        close( sFd );
        unlink( sPath );
        return sOutput;
    }
    close( sFd );

    sPipe = popen( ( std::string( VEL_PYTHON " " ) + sPath + ( aWithErrors ? " 2>&1" : "" ) ).c_str(), "r" );
    if( sPipe != NULL )
    {
        while( ( sRead = fread( sBuffer, 1, sizeof( sBuffer ), sPipe ) ) > 0 )
        {
            sOutput.append( sBuffer, sRead );
        }
        pclose( sPipe );
    }
    unlink( sPath );
    return sOutput;
}

/* UTF-8 of a code point, written independently of the layers' own encoders. */
inline std::string Utf8Of( std::uint32_t aUcs )
{
    std::string sBytes;

    if( aUcs < 0x80 )
    {
        sBytes.push_back( (char)aUcs );
    }
    else if( aUcs < 0x800 )
    {
        sBytes.push_back( (char)( 0xC0 | ( aUcs >> 6 ) ) );
        sBytes.push_back( (char)( 0x80 | ( aUcs & 0x3F ) ) );
    }
    else if( aUcs < 0x10000 )
    {
        sBytes.push_back( (char)( 0xE0 | ( aUcs >> 12 ) ) );
        sBytes.push_back( (char)( 0x80 | ( ( aUcs >> 6 ) & 0x3F ) ) );
        sBytes.push_back( (char)( 0x80 | ( aUcs & 0x3F ) ) );
    }
    else
    {
        sBytes.push_back( (char)( 0xF0 | ( aUcs >> 18 ) ) );
        sBytes.push_back( (char)( 0x80 | ( ( aUcs >> 12 ) & 0x3F ) ) );
        sBytes.push_back( (char)( 0x80 | ( ( aUcs >> 6 ) & 0x3F ) ) );
        sBytes.push_back( (char)( 0x80 | ( aUcs & 0x3F ) ) );
    }
    return sBytes;
}

} // namespace veltest

#endif /* _VEL_TEST_SUPPORT_H_ */
