/*
 * sql_parser: any text through the SQL scanner token by token, then the
 * classifier that decides how the tool runs a statement.
 */
#include <fuzzSupport.h>
#include <ztqSqlParser.h>

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * aData, size_t aSize )
{
    static stlRegionMem sRegion;
    static bool         sReady = false;
    stlErrorStack       sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( !sReady )
    {
        FUZZ_CHECK( stlCreateRegionAllocator( &sRegion, 64 * 1024, 64 * 1024, &sErrorStack ) == STL_SUCCESS );
        sReady = true;
    }
    stlRegionMarkGuard sGuard( &sRegion, STL_FALSE );

    {
        std::vector<char>  sText = FuzzText( aData, aSize );
        ztqSqlParseContext sContext;
        ztqSqlScanner      sScanner;
        ztqSqlAllocPair    sAllocator;
        void             * sValue;
        stlInt32           sLocation = 0;
        stlInt32           sLast = -1;
        stlInt32           sCode;
        size_t             sCount = 0;

        ztqSqlInitParseContext( &sContext, &sScanner, &sAllocator, sText.data(), &sRegion, &sErrorStack );
        while( ( sCode = ztqSqllex( &sValue, &sLocation, &sScanner ) ) != ZTQ_TOKEN_END )
        {
            /* every token starts inside the text, in order, and takes at least a byte */
            FUZZ_CHECK( sLocation >= 0 && (size_t)sLocation <= aSize );
            FUZZ_CHECK( sLocation >= sLast );
            FUZZ_CHECK( ++sCount <= aSize + 1 );
            sLast = sLocation;
            (void)sCode;
        }
    }

    std::vector<char> sText = FuzzText( aData, aSize );
    ztqSqlTree      * sTree = NULL;
    FuzzCheckFailure( ztqSqlParseIt( sText.data(), &sRegion, &sTree, &sErrorStack ), &sErrorStack );

    return 0;
}
