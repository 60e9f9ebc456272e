/*
 * odbc_ini: any bytes as the user's odbc.ini, and connects by the name of
 * its first section through it.  The driver reads the file when the first
 * environment is made, so each input gets an environment of its own.  The
 * link never comes up (see fuzzNoNetwork.cpp).
 */
#include <cstring>
#include <sql.h>
#include <sqlext.h>

#include <fuzzSupport.h>

namespace
{

/* The text between the first brackets (at most 64 bytes), else VEL. */
std::string FirstSection( const uint8_t * aData, size_t aSize )
{
    const uint8_t * sOpen = (const uint8_t *)memchr( aData, '[', aSize );
    if( sOpen != NULL )
    {
        size_t          sLeft  = aSize - (size_t)( sOpen - aData ) - 1;
        const uint8_t * sClose = (const uint8_t *)memchr( sOpen + 1, ']', std::min<size_t>( sLeft, 65 ) );
        if( ( sClose != NULL ) && ( memchr( sOpen + 1, '\0', (size_t)( sClose - sOpen - 1 ) ) == NULL ) )
        {
            return std::string( (const char *)sOpen + 1, (size_t)( sClose - sOpen - 1 ) );
        }
    }
    return "VEL";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * aData, size_t aSize )
{
    static FuzzScratchFile sIni( "odbc.ini" );
    static bool            sReady = false;
    SQLHENV                sEnv = SQL_NULL_HENV;
    SQLHDBC                sDbc = SQL_NULL_HDBC;

    if( !sReady )
    {
        setenv( "ODBCINI", sIni.path(), 1 );
        setenv( "ODBCSYSINI", "/nonexistent", 1 );
        sReady = true;
    }
    sIni.write( aData, aSize );

    std::string sDsn = FirstSection( aData, aSize );
    std::string sConnection = "DSN=" + sDsn + ";UID=U1;PWD=secret";

    /* a file the reader refuses fails the environment: a failure, as it should be */
    if( !SQL_SUCCEEDED( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &sEnv ) ) )
    {
        return 0;
    }
    FUZZ_CHECK( SQL_SUCCEEDED( SQLSetEnvAttr( sEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ) ) );
    FUZZ_CHECK( SQL_SUCCEEDED( SQLAllocHandle( SQL_HANDLE_DBC, sEnv, &sDbc ) ) );
    FUZZ_CHECK( !SQL_SUCCEEDED( SQLConnect( sDbc, (SQLCHAR *)sDsn.data(), (SQLSMALLINT)sDsn.size(),
                                            (SQLCHAR *)"U1", SQL_NTS, (SQLCHAR *)"secret", SQL_NTS ) ) );
    FUZZ_CHECK( !SQL_SUCCEEDED( SQLDriverConnect( sDbc, NULL, (SQLCHAR *)sConnection.data(),
                                                  (SQLSMALLINT)sConnection.size(), NULL, 0, NULL,
                                                  SQL_DRIVER_NOPROMPT ) ) );
    FUZZ_CHECK( SQL_SUCCEEDED( SQLFreeHandle( SQL_HANDLE_DBC, sDbc ) ) );
    FUZZ_CHECK( SQL_SUCCEEDED( SQLFreeHandle( SQL_HANDLE_ENV, sEnv ) ) );
    return 0;
}
