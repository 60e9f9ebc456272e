/*
 * driver_connect: any connection string through SQLDriverConnect, with an
 * out buffer of any length.  The link itself never comes up (see
 * fuzzNoNetwork.cpp): this is about reading the string, the data source it
 * names and writing the completed string back.
 *
 * Input: the out buffer's length byte, then the connection string.
 */
#include <cstring>
#include <sql.h>
#include <sqlext.h>

#include <fuzzSupport.h>

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * aData, size_t aSize )
{
    static SQLHENV sEnv = SQL_NULL_HENV;
    static FuzzScratchFile sIni( "odbc.ini" );

    if( sEnv == SQL_NULL_HENV )
    {
        /* the data sources come from a file of our own, never the machine's */
        static const char sSources[] = "[VEL]\nHOST=127.0.0.1\nPORT=40817\n";
        setenv( "ODBCINI", sIni.write( (const uint8_t *)sSources, sizeof( sSources ) - 1 ), 1 );
        setenv( "ODBCSYSINI", "/nonexistent", 1 );
        FUZZ_CHECK( SQL_SUCCEEDED( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &sEnv ) ) );
        FUZZ_CHECK( SQL_SUCCEEDED( SQLSetEnvAttr( sEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ) ) );
    }
    if( aSize < 1 || aSize > 4096 )
    {
        return 0;
    }
    /* a retry count is the user's to choose: millions of refused retries are slow, not wrong */
    std::string sText( (const char *)aData, aSize );
    for( char & sChar : sText )
    {
        sChar = (char)toupper( (unsigned char)sChar );
    }
    for( size_t sRetry = sText.find( "RETRY_COUNT=" ); sRetry != std::string::npos;
         sRetry = sText.find( "RETRY_COUNT=", sRetry + 1 ) )
    {
        if( strspn( sText.c_str() + sRetry + 12, "0123456789" ) > 3 )
        {
            return 0;
        }
    }

    SQLHDBC     sDbc = SQL_NULL_HDBC;
    SQLSMALLINT sOutLength = -1;
    SQLSMALLINT sRoom = aData[0];
    std::vector<SQLCHAR> sOut( (size_t)sRoom + 1, '@' );
    std::vector<SQLCHAR> sIn( aData + 1, aData + aSize );

    FUZZ_CHECK( SQL_SUCCEEDED( SQLAllocHandle( SQL_HANDLE_DBC, sEnv, &sDbc ) ) );
    SQLRETURN sReturn = SQLDriverConnect( sDbc, NULL, sIn.data(), (SQLSMALLINT)sIn.size(), sOut.data(), sRoom,
                                          &sOutLength, SQL_DRIVER_NOPROMPT );
    /* no server is reachable, so nothing connects */
    FUZZ_CHECK( !SQL_SUCCEEDED( sReturn ) );
    FUZZ_CHECK( sOut[(size_t)sRoom] == '@' );

    SQLCHAR     sState[6];
    SQLINTEGER  sNative;
    SQLCHAR     sMessage[SQL_MAX_MESSAGE_LENGTH];
    SQLSMALLINT sMessageLength;
    if( sReturn == SQL_ERROR )
    {
        FUZZ_CHECK( SQL_SUCCEEDED( SQLGetDiagRec( SQL_HANDLE_DBC, sDbc, 1, sState, &sNative, sMessage,
                                                  sizeof( sMessage ), &sMessageLength ) ) );
    }
    FUZZ_CHECK( SQL_SUCCEEDED( SQLFreeHandle( SQL_HANDLE_DBC, sDbc ) ) );
    return 0;
}
