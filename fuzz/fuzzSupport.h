/*
 * fuzzSupport.h: what every fuzz target shares: the input as a terminated
 * text, a scratch file, and a check whose failure libFuzzer reports as a
 * crash with the input that caused it.
 */
#ifndef _FUZZ_SUPPORT_H_
#define _FUZZ_SUPPORT_H_ 1

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include <stl.h>

/* A violated property is a finding: print what broke, then crash. */
#define FUZZ_CHECK( aCondition )                                                        \
    do                                                                                  \
    {                                                                                   \
        if( !( aCondition ) )                                                           \
        {                                                                               \
            fprintf( stderr, "FUZZ_CHECK(%s) failed at %s:%d\n", #aCondition, __FILE__, \
                     __LINE__ );                                                        \
            abort();                                                                    \
        }                                                                               \
    } while( 0 )

/* The bytes with a NUL after them; the parsers read up to the first NUL. */
inline std::vector<char> FuzzText( const uint8_t * aData, size_t aSize, size_t aSpare = 1 )
{
    std::vector<char> sText( (const char *)aData, (const char *)aData + aSize );
    sText.resize( aSize + aSpare, '\0' );
    return sText;
}

/* One file per process, rewritten for every input. */
class FuzzScratchFile
{
public:
    explicit FuzzScratchFile( const char * aName )
    {
        mPath = std::string( "/tmp/velfuzz." ) + std::to_string( getpid() ) + "." + aName;
    }

    ~FuzzScratchFile() { unlink( mPath.c_str() ); }

    const char * write( const uint8_t * aData, size_t aSize )
    {
        FILE * sFile = fopen( mPath.c_str(), "wb" );
        FUZZ_CHECK( sFile != NULL );
        FUZZ_CHECK( fwrite( aData, 1, aSize, sFile ) == aSize );
        fclose( sFile );
        return mPath.c_str();
    }

    const char * path() const { return mPath.c_str(); }

private:
    std::string mPath;
};

/* A failed call leaves at least one entry on the stack. */
inline void FuzzCheckFailure( stlStatus aStatus, stlErrorStack * aErrorStack )
{
    if( aStatus != STL_SUCCESS )
    {
        FUZZ_CHECK( stlGetErrorStackDepth( aErrorStack ) > 0 );
    }
    STL_INIT_ERROR_STACK( aErrorStack );
}

#endif /* _FUZZ_SUPPORT_H_ */
