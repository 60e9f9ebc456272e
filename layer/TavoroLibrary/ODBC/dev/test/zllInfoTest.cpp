/*
 * zllInfoTest.cpp: SQLGetInfo and SQLGetInfoW (forms, truncation, wide
 * lengths, refused InfoTypes), SQLGetFunctions and the entry points that
 * refuse at once.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <zlsPeerFixture.h>
#include <zlc.h>

namespace zltest
{

using InfoUnconnectedTest = EnvFixture;

// The fixture's connection handle is allocated but not connected. The two ODBC version strings are
// still answered, while facts about the server or the driver file are refused with 08003, recorded
// on the connection.
TEST_F( InfoUnconnectedTest, OnlyTheOdbcVersionsAnswerBeforeConnecting )
{
    static const struct
    {
        SQLUSMALLINT mInfoType;
        SQLRETURN    mReturn;
        // Which meaning applies follows from mReturn: with SQL_SUCCESS the text is compared with
        // the buffer and its length, otherwise with the first SQLSTATE on the connection.
        const char * mText;      /* the answer, or the SQLSTATE */
    } sCases[] = {
        { SQL_ODBC_VER, SQL_SUCCESS, "03.52" },
        { SQL_DRIVER_ODBC_VER, SQL_SUCCESS, "03.52" },
        { SQL_DBMS_NAME, SQL_ERROR, "08003" },
        { SQL_DRIVER_NAME, SQL_ERROR, "08003" },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mInfoType );
        // The buffer text and the length of -1 are markers: a call that returned SQL_SUCCESS
        // without writing its answer would fail both comparisons below.
        char        sValue[32] = "untouched";
        SQLSMALLINT sLength = -1;
        EXPECT_EQ( SQLGetInfo( mDbc, sCase.mInfoType, sValue, sizeof( sValue ), &sLength ), sCase.mReturn );
        if( sCase.mReturn == SQL_SUCCESS )
        {
            EXPECT_STREQ( sValue, sCase.mText );
            EXPECT_EQ( sLength, (SQLSMALLINT)strlen( sCase.mText ) );
        }
        else
        {
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), sCase.mText );
        }
    }

    // SQLGetFunctions reports a missing connection differently from SQLGetInfo: the state is
    // HY010, a sequence error, not 08003. The checks therefore stand outside the table.
    SQLUSMALLINT sSupported = 7;
    EXPECT_EQ( SQLGetFunctions( mDbc, SQL_API_SQLTABLES, &sSupported ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY010" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Function sequence error : SQLGetFunctions was called before SQLConnect, SQLBrowseConnect, or "
               "SQLDriverConnect." );
}

// The argument gives the peer its implementation-information rows.
// DictionaryAnswersComeFromTheServersTable takes its expected values from them, so changing those
// rows means changing that table too.
class InfoTest : public StmtPeerTest
{
protected:
    std::vector<std::string> PeerArgs() override { return { "--dictionary" }; }
};

// The buffer length counts the terminating zero, the reported length does not. For the
// 16-character driver name, 17 bytes are enough, 16 bytes hold 15 characters and the zero, and 5
// bytes hold "reze". The length is 16 in each of these cases, so a caller can size a second call
// from it.
TEST_F( InfoTest, TextAnswersAreCutTerminatedAndReportTheirFullLength )
{
    static const struct
    {
        const char * mName;
        SQLUSMALLINT mInfoType;
        SQLSMALLINT  mBufferLength;
        // When set, a null pointer is passed instead of the buffer. The call still counts as
        // truncated, with SQL_SUCCESS_WITH_INFO, but it reports the full length, which is how a
        // caller asks for the size alone.
        bool         mNullValue;
        SQLRETURN    mReturn;
        const char * mValue;
        SQLSMALLINT  mLength;
    } sCases[] = {
        { "driver name cut to four bytes", SQL_DRIVER_NAME, 5, false, SQL_SUCCESS_WITH_INFO, "reze", 16 },
        { "driver name, one byte short", SQL_DRIVER_NAME, 16, false, SQL_SUCCESS_WITH_INFO, "rezerododovuvu.", 16 },
        { "driver name fits", SQL_DRIVER_NAME, 17, false, SQL_SUCCESS, "rezerododovuvu.d", 16 },
        { "no buffer: the length alone", SQL_DRIVER_NAME, 0, true, SQL_SUCCESS_WITH_INFO, nullptr, 16 },
        { "driver version", SQL_DRIVER_VER, 64, false, SQL_SUCCESS, "03.01.0009", 10 },
        { "driver version cut", SQL_DRIVER_VER, 6, false, SQL_SUCCESS_WITH_INFO, "03.01", 10 },
        { "ODBC version", SQL_ODBC_VER, 64, false, SQL_SUCCESS, "03.52", 5 },
        { "driver manager version", SQL_DM_VER, 64, false, SQL_SUCCESS, "03.52.0002.0003", 15 },
        { "a connection without a data source has no name", SQL_DATA_SOURCE_NAME, 64, false, SQL_SUCCESS, "", 0 },
        { "nor a server name", SQL_SERVER_NAME, 64, false, SQL_SUCCESS, "", 0 },
        { "database name", SQL_DATABASE_NAME, 64, false, SQL_SUCCESS, "", 0 },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        char        sValue[64];
        SQLSMALLINT sLength = -1;
        // With the buffer full of 'x', a missing terminator shows up: a cut answer would read as
        // "rezexxx..." and not as "reze".
        memset( sValue, 'x', sizeof( sValue ) );
        EXPECT_EQ( SQLGetInfo( mDbc, sCase.mInfoType, sCase.mNullValue ? nullptr : sValue, sCase.mBufferLength,
                               &sLength ), sCase.mReturn );
        EXPECT_EQ( sLength, sCase.mLength );
        if( sCase.mValue != nullptr )
        {
            // strnlen stops at the end of the buffer, so an answer without a terminator fails the
            // comparison and is not read past the array.
            EXPECT_EQ( std::string( sValue, strnlen( sValue, sizeof( sValue ) ) ), sCase.mValue );
        }
        // Truncation is a warning and not an error, but it must still leave a 01004 record on the
        // connection.
        if( sCase.mReturn == SQL_SUCCESS_WITH_INFO )
        {
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "01004" );
        }
    }
}

// A numeric answer fills exactly 2, 4 or 8 bytes, depending on the InfoType, and not the 16 bytes
// offered. Writing more would damage the memory of a caller who passes a variable of just the
// right size.
TEST_F( InfoTest, NumbersAreWrittenInTheirInfoTypesWidth )
{
    static const struct
    {
        SQLUSMALLINT mInfoType;
        // This is the number of bytes the driver should write. It also serves as the index of the
        // first byte that must stay untouched.
        size_t       mWidth;
        SQLULEN      mValue;
    } sCases[] = {
        { SQL_GETDATA_EXTENSIONS, 4, SQL_GD_ANY_ORDER | SQL_GD_BLOCK | SQL_GD_BOUND },
        { SQL_ODBC_INTERFACE_CONFORMANCE, 4, SQL_OIC_CORE },
        { SQL_PARAM_ARRAY_ROW_COUNTS, 4, SQL_PARC_NO_BATCH },
        { SQL_PARAM_ARRAY_SELECTS, 4, SQL_PAS_NO_SELECT },
        { SQL_BATCH_SUPPORT, 4, 0 },
        { SQL_ASYNC_MODE, 4, 0 },
        { SQL_FILE_USAGE, 2, 0 },
        { SQL_ACTIVE_ENVIRONMENTS, 2, 0 },
        { SQL_DRIVER_HDBC, 8, 0 },
        { SQL_DRIVER_HDESC, 8, 0 },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mInfoType );
        unsigned char sValue[16];
        // The marker -7 must survive the call, because the string length output is left alone for
        // numeric answers.
        SQLSMALLINT   sLength = -7;
        memset( sValue, 0xEE, sizeof( sValue ) );
        ASSERT_EQ( SQLGetInfo( mDbc, sCase.mInfoType, sValue, sizeof( sValue ), &sLength ), SQL_SUCCESS );
        // The variable starts at zero because only mWidth bytes are copied into it. Reading a 2 or
        // 4 byte number this way relies on little-endian byte order, where the low bytes come
        // first.
        SQLULEN sRead = 0;
        memcpy( &sRead, sValue, sCase.mWidth );
        EXPECT_EQ( sRead, sCase.mValue );
        // The fill byte just behind the value acts as a guard. For a 2-byte answer it is
        // sValue[2], which a 4-byte write would have changed.
        EXPECT_EQ( sValue[sCase.mWidth], 0xEE ) << "wrote past the value's width";
        EXPECT_EQ( sLength, -7 ) << "a number has no length";
    }
}

// Two refusals are told apart. An InfoType the driver does not answer gives HY096 although the
// buffer is large enough, and a negative length gives HY090 for text InfoTypes that are otherwise
// valid.
TEST_F( InfoTest, RefusedInfoTypesAndLengths )
{
    static const struct
    {
        SQLUSMALLINT mInfoType;
        SQLSMALLINT  mBufferLength;
        const char * mSqlState;
    } sCases[] = {
        { 12, 64, "HY096" }, { 122, 64, "HY096" }, { 125, 64, "HY096" }, { 126, 64, "HY096" },
        { 174, 64, "HY096" }, { 10006, 64, "HY096" }, { 10020, 64, "HY096" },
        { SQL_DRIVER_NAME, -1, "HY090" }, { SQL_DBMS_NAME, -1, "HY090" },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mInfoType );
        char sValue[64];
        // The length pointer is null here, so the refusal must not depend on having one.
        EXPECT_EQ( SQLGetInfo( mDbc, sCase.mInfoType, sValue, sCase.mBufferLength, NULL ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), sCase.mSqlState );
    }
}

/* The fixture's implementation-information rows, read with one query per call on a statement of its own. */
TEST_F( InfoTest, DictionaryAnswersComeFromTheServersTable )
{
    static const struct
    {
        const char * mName;
        SQLUSMALLINT mInfoType;
        SQLSMALLINT  mBufferLength;
        SQLRETURN    mReturn;
        const char * mText;         /* a text answer, else null */
        // mNumber and mWidth count only in rows whose mText is null; text rows leave them at 0.
        SQLULEN      mNumber;
        size_t       mWidth;
        // For text this is the full length before cutting, so VELLUMBASE reports 10 even when four
        // bytes leave room for just "VEL". For numbers it is -7, the value set before the call,
        // since no length is written.
        SQLSMALLINT  mLength;
    } sCases[] = {
        { "text", SQL_DBMS_NAME, 64, SQL_SUCCESS, "VELLUMBASE", 0, 0, 10 },
        { "text cut", SQL_DBMS_NAME, 4, SQL_SUCCESS_WITH_INFO, "VEL", 0, 0, 10 },
        { "one character", SQL_IDENTIFIER_QUOTE_CHAR, 64, SQL_SUCCESS, "\"", 0, 0, 1 },
        { "a NULL text is empty", SQL_COLLATION_SEQ, 64, SQL_SUCCESS, "", 0, 0, 0 },
        { "the session's user", SQL_USER_NAME, 64, SQL_SUCCESS, "U1", 0, 0, 2 },
        { "the database name is asked for and not used", SQL_DATABASE_NAME, 64, SQL_SUCCESS, "", 0, 0, 0 },
        { "16-bit", SQL_TXN_CAPABLE, 64, SQL_SUCCESS, nullptr, SQL_TC_ALL, 2, -7 },
        { "16-bit keeps the low bits", SQL_MAX_COLUMN_NAME_LEN, 64, SQL_SUCCESS, nullptr, 128, 2, -7 },
        { "identifiers as long as column names", SQL_MAX_IDENTIFIER_LEN, 64, SQL_SUCCESS, nullptr, 128, 2, -7 },
        { "the default isolation", SQL_DEFAULT_TXN_ISOLATION, 64, SQL_SUCCESS, nullptr, SQL_TXN_READ_COMMITTED, 4,
          -7 },
        { "32-bit", SQL_SCROLL_OPTIONS, 64, SQL_SUCCESS, nullptr, SQL_SO_FORWARD_ONLY | SQL_SO_STATIC, 4, -7 },
        { "no row: 0", SQL_MAX_TABLE_NAME_LEN, 64, SQL_SUCCESS, nullptr, 0, 2, -7 },
        { "no row: empty text", SQL_PROCEDURE_TERM, 64, SQL_SUCCESS, "", 0, 0, 0 },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        unsigned char sValue[64];
        SQLSMALLINT   sLength = -7;
        memset( sValue, 0xEE, sizeof( sValue ) );
        // The peer's account of ExecDirect calls is counted before and after. The difference must
        // be exactly one, so answers are not cached between calls, and a query is sent even where
        // its result is not used or no row is found.
        size_t sStatements = Accounts( "ExecDirect" ).size();
        ASSERT_EQ( SQLGetInfo( mDbc, sCase.mInfoType, sValue, sCase.mBufferLength, &sLength ), sCase.mReturn )
            << FirstMessage( SQL_HANDLE_DBC, mDbc );
        EXPECT_EQ( Accounts( "ExecDirect" ).size(), sStatements + 1 );
        EXPECT_EQ( sLength, sCase.mLength );
        if( sCase.mText != nullptr )
        {
            EXPECT_STREQ( (char *)sValue, sCase.mText );
        }
        else
        {
            // As in the numbers test, only the expected width is read back, and the byte behind it
            // must still hold the fill value.
            SQLULEN sRead = 0;
            memcpy( &sRead, sValue, sCase.mWidth );
            EXPECT_EQ( sRead, sCase.mNumber );
            EXPECT_EQ( sValue[sCase.mWidth], 0xEE );
        }
    }
    // The value comes back through two output parameters, one for numbers and one for text, and
    // the third parameter selects the row. The statement text is therefore the same whichever
    // InfoType was asked for; checking the last one recorded is enough to pin its form.
    EXPECT_EQ( Accounts( "ExecDirect" ).back(),
               "SELECT INTEGER_VALUE, CHARACTER_VALUE INTO ?, ? FROM DICTIONARY_SCHEMA.IMPLEMENTATION_INFO@LOCAL "
               "WHERE IMPLEMENTATION_INFO_ID = ?" );

    /* the temporary statement is gone: the application's one is still the connection's only statement */
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mStmt ), SQL_SUCCESS );
    // The handle was freed by the test itself, so the member must not keep pointing at it.
    mStmt = SQL_NULL_HSTMT;
    // The connection goes back to the connected state when its last statement is freed through
    // SQLFreeHandle. A temporary statement left behind by one of the queries above would have kept
    // it in the statement state.
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mState, ZLC_STATE_CONNECTED );
}

// Both lengths of the wide form count bytes, not characters. The 16-character name is 32 bytes and
// needs 34 with its zero. A buffer of 10 bytes holds five units, which is four characters and the
// zero, and 11 bytes hold no more because half a unit cannot be used.
TEST_F( InfoTest, WideAnswersCountBytesOfUtf16 )
{
    static const struct
    {
        const char * mName;
        SQLSMALLINT  mBufferLength;
        SQLRETURN    mReturn;
        const char * mValue;
    } sCases[] = {
        { "whole name", 34, SQL_SUCCESS, "rezerododovuvu.d" },
        { "four characters and a zero", 10, SQL_SUCCESS_WITH_INFO, "reze" },
        { "odd length rounds down", 11, SQL_SUCCESS_WITH_INFO, "reze" },
        { "room for the zero only", 2, SQL_SUCCESS_WITH_INFO, "" },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        SQLWCHAR    sValue[40];
        SQLSMALLINT sLength = -1;
        // Filling with 0x7F makes each unit 0x7F7F, which is not zero, so a missing terminator
        // cannot go unnoticed.
        memset( sValue, 0x7F, sizeof( sValue ) );
        EXPECT_EQ( SQLGetInfoW( mDbc, SQL_DRIVER_NAME, sValue, sCase.mBufferLength, &sLength ), sCase.mReturn );
        // The length is that of the uncut name in bytes, 16 characters times 2, whatever the
        // buffer size of the case.
        EXPECT_EQ( sLength, 32 );
        std::string sNarrow;
        for( size_t i = 0; sValue[i] != 0 && i < 40; i++ )
        {
            sNarrow += (char)sValue[i];
        }
        EXPECT_EQ( sNarrow, sCase.mValue );
    }

    SQLWCHAR    sValue[8];
    SQLSMALLINT sLength = -1;
    // A negative length is refused in the wide form with the same state as in the narrow one,
    // before it could be rounded or halved into a usable size.
    EXPECT_EQ( SQLGetInfoW( mDbc, SQL_DRIVER_NAME, sValue, -2, &sLength ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY090" );
}

/* A data source name in UTF-8 arrives as its characters, not one unit per byte. */
TEST_F( InfoTest, WideDataSourceNameIsConvertedFromTheClientCharacterSet )
{
    zlcDbc        * sDbc = (zlcDbc *)mDbc;
    stlErrorStack   sErrorStack;
    // The name has seven bytes but six characters, because the last character takes two bytes in
    // UTF-8. That difference is what the test measures: converting byte by byte would give 14
    // bytes of output, the right conversion gives 12.
    const char    * sName = "Daten\xC3\xA4";   /* "Datenä" */
    SQLWCHAR        sValue[16];
    SQLSMALLINT     sLength = -1;

    STL_INIT_ERROR_STACK( &sErrorStack );
    // This is a precondition: under another client character set the same bytes would stand for
    // other characters and the expected units below would be wrong.
    ASSERT_EQ( sDbc->mClientCharset, DTL_UTF8 );
    // The fixture connects without a data source, so the name is put into the connection directly.
    ASSERT_EQ( zlcReplaceText( &sDbc->mDsnName, sName, SQL_NTS, &sErrorStack ), STL_SUCCESS );

    ASSERT_EQ( SQLGetInfoW( mDbc, SQL_DATA_SOURCE_NAME, sValue, sizeof( sValue ), &sLength ), SQL_SUCCESS );
    EXPECT_EQ( sLength, 12 );
    // The comparison covers seven units with the terminator, and the two UTF-8 bytes must have
    // become the single unit 0xE4.
    const SQLWCHAR sExpected[] = { 'D', 'a', 't', 'e', 'n', 0xE4, 0 };
    EXPECT_EQ( memcmp( sValue, sExpected, sizeof( sExpected ) ), 0 );

    // The narrow form hands the stored bytes back unconverted, so its length is 7 where the wide
    // form reported 12.
    char sNarrow[16];
    ASSERT_EQ( SQLGetInfo( mDbc, SQL_DATA_SOURCE_NAME, sNarrow, sizeof( sNarrow ), &sLength ), SQL_SUCCESS );
    EXPECT_STREQ( sNarrow, sName );
    EXPECT_EQ( sLength, 7 );
}

// SQLGetFunctions has three forms: one function, the 100-element array of ODBC 2 and the bitmap of
// ODBC 3. An application may use whichever it likes, so the test asks for the same functions in
// each form and expects the same answers.
TEST_F( InfoTest, SupportedFunctionsComeFromOneTable )
{
    static const struct
    {
        SQLUSMALLINT mFunctionId;
        SQLUSMALLINT mSupported;
    } sCases[] = {
        { SQL_API_SQLMORERESULTS, SQL_TRUE }, { SQL_API_SQLTABLES, SQL_TRUE }, { SQL_API_SQLGETINFO, SQL_TRUE },
        { SQL_API_SQLFETCHSCROLL, SQL_TRUE }, { SQL_API_SQLALLOCHANDLE, SQL_TRUE },
        { SQL_API_SQLCANCEL, SQL_FALSE }, { SQL_API_SQLNATIVESQL, SQL_FALSE }, { SQL_API_SQLCOPYDESC, SQL_FALSE },
        { SQL_API_SQLBULKOPERATIONS, SQL_FALSE }, { SQL_API_SQLSETSCROLLOPTIONS, SQL_FALSE },
    };
    SQLUSMALLINT sAll[100];
    // One element more than the bitmap needs is reserved as a guard against writing past its end.
    SQLUSMALLINT sOdbc3[SQL_API_ODBC3_ALL_FUNCTIONS_SIZE + 1];

    sOdbc3[SQL_API_ODBC3_ALL_FUNCTIONS_SIZE] = 0xABCD;
    ASSERT_EQ( SQLGetFunctions( mDbc, SQL_API_ALL_FUNCTIONS, sAll ), SQL_SUCCESS );
    ASSERT_EQ( SQLGetFunctions( mDbc, SQL_API_ODBC3_ALL_FUNCTIONS, sOdbc3 ), SQL_SUCCESS );
    EXPECT_EQ( sOdbc3[SQL_API_ODBC3_ALL_FUNCTIONS_SIZE], 0xABCD ) << "wrote past 250 elements";
    // The bitmap keeps 16 functions per element. SQLFetchScroll has the number 1021, and 63 * 16 +
    // 13 = 1021. This checks the layout by hand, independently of the SQL_FUNC_EXISTS macro used
    // below.
    EXPECT_EQ( sOdbc3[63] & ( 1 << 13 ), 1 << 13 ) << "SQLFetchScroll is bit 13 of element 63";

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mFunctionId );
        // 7 is neither SQL_TRUE nor SQL_FALSE, so an output that was not written fails the
        // comparison.
        SQLUSMALLINT sOne = 7;
        ASSERT_EQ( SQLGetFunctions( mDbc, sCase.mFunctionId, &sOne ), SQL_SUCCESS );
        EXPECT_EQ( sOne, sCase.mSupported );
        EXPECT_EQ( SQL_FUNC_EXISTS( sOdbc3, sCase.mFunctionId ), sCase.mSupported );
        // The older array has elements 0 to 99 only; function numbers from 100 up, such as that of
        // SQLFetchScroll, exist just in the bitmap.
        if( sCase.mFunctionId < 100 )
        {
            EXPECT_EQ( sAll[sCase.mFunctionId], sCase.mSupported );
        }
    }
}

// These entry points return a fixed result without doing any work and without leaving a diagnostic
// record behind.
TEST_F( InfoTest, EntriesFoundByNameOnlyRefuseAtOnce )
{
    SQLINTEGER sLength = 0;
    char       sOut[16];

    EXPECT_EQ( SQLMoreResults( mStmt ), SQL_NO_DATA );
    // Passing a connection where a statement belongs gives the same answer, which shows that the
    // handle is not examined.
    EXPECT_EQ( SQLMoreResults( (SQLHSTMT)mDbc ), SQL_NO_DATA );
    EXPECT_EQ( SQLNativeSql( mDbc, (SQLCHAR *)"SELECT 1", SQL_NTS, (SQLCHAR *)sOut, sizeof( sOut ), &sLength ),
               SQL_ERROR );
    // The SQL_ERROR just returned has no explanation on the connection: there is no first record
    // to read.
    EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_DBC, mDbc, 1, NULL, NULL, NULL, 0, NULL ), SQL_NO_DATA );
    EXPECT_EQ( SQLNativeSqlW( mDbc, NULL, 0, NULL, 0, NULL ), SQL_ERROR );
    EXPECT_EQ( SQLCopyDesc( NULL, NULL ), SQL_ERROR );
    EXPECT_EQ( SQLSetScrollOptions( mStmt, SQL_CONCUR_READ_ONLY, SQL_SCROLL_STATIC, 1 ), SQL_ERROR );
}

/* A server whose implementation-information query fails with two records. */
class InfoQueryFailsTest : public StmtPeerTest
{
protected:
    // The rule matches on the table name inside the driver's query, so just the dictionary queries
    // fail and other statements are unaffected. The two records differ in state, code and message
    // so that the test can tell which one the driver picked up.
    std::string Rules() override
    {
        return R"({"statements": [{"regex": "IMPLEMENTATION_INFO",
                    "error": [{"sqlstate": "42S02", "code": 4711, "message": "no info table", "detail": "gone"},
                              {"sqlstate": "42000", "code": 4712, "message": "second record", "detail": ""}]}]})";
    }
};

/*
 * A failed dictionary query is reported on the connection as HY000 whose
 * detail is the record the temporary statement held first (the server's
 * newest), whatever form the answer takes; the application's statement is
 * left without records.
 */
TEST_F( InfoQueryFailsTest, FailedDictionaryQueryGivesAnHy000Record )
{
    static const struct
    {
        const char * mName;
        SQLUSMALLINT mInfoType;
        bool         mWide;
    } sCases[] = {
        { "text", SQL_DBMS_NAME, false },
        { "wide text", SQL_DBMS_NAME, true },
        { "16-bit", SQL_TXN_CAPABLE, false },
        { "32-bit", SQL_SCROLL_OPTIONS, false },
        { "wide 32-bit", SQL_SCROLL_OPTIONS, true },
        { "database name, asked and not used", SQL_DATABASE_NAME, false },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        // One buffer serves both forms. It is declared wide so that it is suitably aligned for
        // SQLGetInfoW, and its size is passed in bytes either way.
        SQLWCHAR    sValue[64];
        SQLSMALLINT sLength = 0;
        SQLRETURN   sReturn = sCase.mWide ?
            SQLGetInfoW( mDbc, sCase.mInfoType, sValue, sizeof( sValue ), &sLength ) :
            SQLGetInfo( mDbc, sCase.mInfoType, sValue, sizeof( sValue ), &sLength );
        EXPECT_EQ( sReturn, SQL_ERROR );

        std::vector<DiagRecord> sRecords = GetDiagRecords( SQL_HANDLE_DBC, mDbc );
        // The checks that follow index the first record, so the test has to stop here if there is
        // none.
        ASSERT_GE( sRecords.size(), 1u );
        EXPECT_EQ( sRecords[0].mSqlState, "HY000" );
        // The native code is the driver's own and not 4711 or 4712 from the server. What remains
        // of the server's error is the message text in the detail.
        EXPECT_EQ( sRecords[0].mNative, 19021 );
        EXPECT_EQ( sRecords[0].mMessage, "[BRISKWARE][ODBC][VELLUMBASE]General error : second record\n" );

        SQLCHAR    sState[6] = "";
        SQLINTEGER sNative = 0;
        // Reading the records above did not use them up, so SQLError still finds one. Without a
        // message buffer the text counts as truncated, hence SQL_SUCCESS_WITH_INFO, but the state
        // is still delivered.
        EXPECT_EQ( SQLError( SQL_NULL_HENV, mDbc, SQL_NULL_HSTMT, sState, &sNative, NULL, 0, NULL ),
                   SQL_SUCCESS_WITH_INFO );
        EXPECT_STREQ( (char *)sState, "HY000" );
    }
    EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_STMT, mStmt, 1, NULL, NULL, NULL, 0, NULL ), SQL_NO_DATA );

    /* the driver's own answers need no query */
    char        sName[32];
    SQLSMALLINT sLength = 0;
    // It also shows that the connection stays usable after the failed queries above.
    EXPECT_EQ( SQLGetInfo( mDbc, SQL_DRIVER_NAME, sName, sizeof( sName ), &sLength ), SQL_SUCCESS );
}

} // namespace zltest
