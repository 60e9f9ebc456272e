/*
 * velTestSupport.h: what the test programs of every layer share: Python and
 * glibc's iconv as oracles, and a UTF-8 encoder written apart from the
 * layers' own.
 * VEL_PYTHON names the interpreter (vel_test_program defines it).
 */
#ifndef _VEL_TEST_SUPPORT_H_
#define _VEL_TEST_SUPPORT_H_ 1

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <unistd.h>
#include <vector>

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

/* glibc's iconv from one encoding into another, all or nothing; one descriptor serves many texts. */
class Iconv
{
public:
    Iconv( const char * aTo, const char * aFrom ) : mCd( iconv_open( aTo, aFrom ) ) {}
    ~Iconv()
    {
        if( mCd != (iconv_t)-1 )
        {
            iconv_close( mCd );
        }
    }
    Iconv( const Iconv & ) = delete;
    Iconv & operator=( const Iconv & ) = delete;

    bool Usable() const { return mCd != (iconv_t)-1; }

    bool Convert( const std::string & aIn, std::string * aOut )
    {
        std::vector<char> sBuffer( aIn.size() * 4 + 16 );
        char            * sIn = const_cast<char *>( aIn.data() );
        size_t            sInLeft = aIn.size();
        char            * sOut = sBuffer.data();
        size_t            sOutLeft = sBuffer.size();

        if( Usable() == false )
        {
            return false;
        }
        iconv( mCd, NULL, NULL, NULL, NULL );
        if( ( iconv( mCd, &sIn, &sInLeft, &sOut, &sOutLeft ) == (size_t)-1 ) || ( sInLeft != 0 ) )
        {
            return false;
        }
        aOut->assign( sBuffer.data(), sBuffer.size() - sOutLeft );
        return true;
    }

private:
    iconv_t mCd;
};

} // namespace veltest

#endif /* _VEL_TEST_SUPPORT_H_ */
