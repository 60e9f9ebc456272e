/*
 * command_parser: one input line through what the command loop does with
 * it: the recogniser, the password maskers and the command grammar.
 */
#include <cstring>

#include <fuzzSupport.h>
#include <ztqCmdParser.h>
#include <ztqRecognize.h>

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * aData, size_t aSize )
{
    static stlRegionMem sRegion;
    static bool         sReady = false;
    stlErrorStack       sErrorStack;
    ztqCmdTree        * sTree = NULL;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( !sReady )
    {
        FUZZ_CHECK( stlCreateRegionAllocator( &sRegion, 64 * 1024, 64 * 1024, &sErrorStack ) == STL_SUCCESS );
        sReady = true;
    }

    /* the recogniser may insert a backslash: one spare byte, as the loop leaves */
    std::vector<char> sLine = FuzzText( aData, aSize, 2 );
    stlBool sIsCommand = ztqIsVELSQLCommand( sLine.data() );
    (void)ztqIsProcedualSql( sLine.data() );

    /* masking keeps the length and touches nothing past the text */
    std::vector<char> sMasked = FuzzText( aData, aSize );
    size_t            sLength = strlen( sMasked.data() );
    ztqMaskConnectText( sMasked.data() );
    FUZZ_CHECK( strlen( sMasked.data() ) == sLength );
    ztqMaskPasswordValues( sMasked.data(), '*' );
    FUZZ_CHECK( strlen( sMasked.data() ) == sLength );

    if( sIsCommand == STL_TRUE )
    {
        stlRegionMarkGuard sGuard( &sRegion, STL_FALSE );
        if( ztqCmdParseIt( sLine.data(), &sRegion, &sTree, &sErrorStack ) != STL_SUCCESS )
        {
            /* the syntax error quotes the line: its passwords are hidden there */
            FUZZ_CHECK( stlGetErrorStackDepth( &sErrorStack ) > 0 );
            ztqMaskConnectText( stlGetLastErrorData( &sErrorStack )->mDetailErrorMessage );
        }
        else
        {
            FUZZ_CHECK( sTree != NULL );
        }
    }

    return 0;
}
