/*
 * zlciParamPeerTest.cpp: output parameters and the stand-alone parameter
 * exchanges against the test peer.  Scripted procedure calls answer their
 * output parameter as wide as they like: the value lands in the
 * application's C type whole, or the call says why not (22003, 01004),
 * never as a rounded or wrapped number.  The type the parameter was bound
 * with decides: an answer in another type is taken only where that type
 * holds it without loss, else the link is dropped (08S01).
 */
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

/* One output value: what the server answers, how the application bound it, what it gets. */
struct OutCase
{
    const char  * mName;
    const char  * mServerType;   /* the type the answer comes in */
    const char  * mValue;        /* the answer, as JSON */
    SQLSMALLINT   mCType;
    SQLSMALLINT   mSqlType;
    SQLULEN       mColumnSize;
    SQLLEN        mBufferLength;
    SQLRETURN     mReturn;
    const char  * mSqlState;     /* "" for none */
    const char  * mExpected;     /* the C value as text; "" where nothing may be written */
    SQLLEN        mIndicator;    /* checked when the call did not fail */
};

/* Each parameter is bound as the type the server answers in: what is checked here is the C type's range. */
const OutCase gOutCases[] = {
    /* signed and unsigned integers at their edges */
    { "SLONG top", "NUMBER", "2147483647", SQL_C_SLONG, SQL_NUMERIC, 38, 0, SQL_SUCCESS, "", "2147483647", 4 },
    { "SLONG top + 1", "NUMBER", "2147483648", SQL_C_SLONG, SQL_NUMERIC, 38, 0, SQL_ERROR, "22003", "", 0 },
    { "SLONG bottom", "NUMBER", "-2147483648", SQL_C_SLONG, SQL_NUMERIC, 38, 0, SQL_SUCCESS, "", "-2147483648", 4 },
    { "SLONG bottom - 1", "NUMBER", "-2147483649", SQL_C_SLONG, SQL_NUMERIC, 38, 0, SQL_ERROR, "22003", "", 0 },
    { "SLONG from a wide BIGINT", "NATIVE_BIGINT", "99999999999", SQL_C_SLONG, SQL_BIGINT, 0, 0, SQL_ERROR,
      "22003", "", 0 },
    { "SLONG from a wide NUMBER", "NUMBER", "99999999999", SQL_C_SLONG, SQL_NUMERIC, 38, 0, SQL_ERROR, "22003", "",
      0 },
    { "SLONG from a wide DOUBLE", "NATIVE_DOUBLE", "2147483648.0", SQL_C_SLONG, SQL_DOUBLE, 0, 0, SQL_ERROR,
      "22003", "", 0 },
    { "ULONG top", "NATIVE_BIGINT", "4294967295", SQL_C_ULONG, SQL_BIGINT, 0, 0, SQL_SUCCESS, "", "4294967295", 4 },
    { "ULONG top + 1", "NATIVE_BIGINT", "4294967296", SQL_C_ULONG, SQL_BIGINT, 0, 0, SQL_ERROR, "22003", "", 0 },
    { "ULONG negative", "NATIVE_INTEGER", "-1", SQL_C_ULONG, SQL_INTEGER, 0, 0, SQL_ERROR, "22003", "", 0 },
    { "SSHORT top", "NATIVE_INTEGER", "32767", SQL_C_SSHORT, SQL_INTEGER, 0, 0, SQL_SUCCESS, "", "32767", 2 },
    { "SSHORT top + 1", "NATIVE_INTEGER", "32768", SQL_C_SSHORT, SQL_INTEGER, 0, 0, SQL_ERROR, "22003", "", 0 },
    { "SSHORT bottom - 1", "NATIVE_INTEGER", "-32769", SQL_C_SSHORT, SQL_INTEGER, 0, 0, SQL_ERROR, "22003", "",
      0 },
    { "USHORT top", "NATIVE_INTEGER", "65535", SQL_C_USHORT, SQL_INTEGER, 0, 0, SQL_SUCCESS, "", "65535", 2 },
    { "USHORT top + 1", "NATIVE_INTEGER", "65536", SQL_C_USHORT, SQL_INTEGER, 0, 0, SQL_ERROR, "22003", "", 0 },
    { "STINYINT top", "NATIVE_SMALLINT", "127", SQL_C_STINYINT, SQL_TINYINT, 0, 0, SQL_SUCCESS, "", "127", 1 },
    { "STINYINT top + 1", "NATIVE_SMALLINT", "128", SQL_C_STINYINT, SQL_TINYINT, 0, 0, SQL_ERROR, "22003", "", 0 },
    { "STINYINT bottom - 1", "NATIVE_SMALLINT", "-129", SQL_C_STINYINT, SQL_TINYINT, 0, 0, SQL_ERROR, "22003", "",
      0 },
    { "UTINYINT top", "NATIVE_SMALLINT", "255", SQL_C_UTINYINT, SQL_TINYINT, 0, 0, SQL_SUCCESS, "", "255", 1 },
    { "UTINYINT top + 1", "NATIVE_SMALLINT", "256", SQL_C_UTINYINT, SQL_TINYINT, 0, 0, SQL_ERROR, "22003", "", 0 },
    { "UTINYINT negative", "NATIVE_SMALLINT", "-1", SQL_C_UTINYINT, SQL_TINYINT, 0, 0, SQL_ERROR, "22003", "", 0 },
    { "SBIGINT top", "NUMBER", "{\"number\": \"9223372036854775807\"}", SQL_C_SBIGINT, SQL_NUMERIC, 38, 0,
      SQL_SUCCESS, "", "9223372036854775807", 8 },
    /* the image of 2^63 is longer than a BIGINT's: the answer must still be read, and refused */
    { "SBIGINT top + 1", "NUMBER", "{\"number\": \"9223372036854775808\"}", SQL_C_SBIGINT, SQL_NUMERIC, 38, 0,
      SQL_ERROR, "22003", "", 0 },
    { "SBIGINT bottom", "NUMBER", "{\"number\": \"-9223372036854775808\"}", SQL_C_SBIGINT, SQL_NUMERIC, 38, 0,
      SQL_SUCCESS, "", "-9223372036854775808", 8 },
    { "SBIGINT bottom - 1", "NUMBER", "{\"number\": \"-9223372036854775809\"}", SQL_C_SBIGINT, SQL_NUMERIC, 38, 0,
      SQL_ERROR, "22003", "", 0 },
    { "SBIGINT from a DOUBLE of 2^63", "NATIVE_DOUBLE", "9223372036854775808.0", SQL_C_SBIGINT, SQL_DOUBLE, 0, 0,
      SQL_ERROR, "22003", "", 0 },
    { "UBIGINT top", "NUMBER", "{\"number\": \"18446744073709551615\"}", SQL_C_UBIGINT, SQL_NUMERIC, 38, 0,
      SQL_SUCCESS, "", "18446744073709551615", 8 },
    { "UBIGINT top + 1", "NUMBER", "{\"number\": \"18446744073709551616\"}", SQL_C_UBIGINT, SQL_NUMERIC, 38, 0,
      SQL_ERROR, "22003", "", 0 },
    /* floating targets */
    { "FLOAT largest single", "NATIVE_DOUBLE", "3.4028234663852886e38", SQL_C_FLOAT, SQL_DOUBLE, 0, 0, SQL_SUCCESS, "",
      "3.40282347e+38", 4 },
    { "FLOAT from a double beyond it", "NATIVE_DOUBLE", "1e300", SQL_C_FLOAT, SQL_DOUBLE, 0, 0, SQL_ERROR, "22003", "",
      0 },
    { "FLOAT from a NUMBER beyond it", "NUMBER", "{\"number\": \"1e39\"}", SQL_C_FLOAT, SQL_NUMERIC, 38, 0, SQL_ERROR,
      "22003", "", 0 },
    { "DOUBLE from a wide NUMBER", "NUMBER", "{\"number\": \"1.25e20\"}", SQL_C_DOUBLE, SQL_NUMERIC, 38, 0,
      SQL_SUCCESS, "", "1.25e+20", 8 },
    /* text: the buffer or the declared column cuts it; either way the whole length and 01004 */
    { "text of the column size fits", "VARCHAR", "\"abc\"", SQL_C_CHAR, SQL_VARCHAR, 3, 4, SQL_SUCCESS, "", "abc",
      3 },
    { "text one byte over the buffer", "VARCHAR", "\"abcd\"", SQL_C_CHAR, SQL_VARCHAR, 4, 4, SQL_SUCCESS_WITH_INFO,
      "01004", "abc", 4 },
    { "text longer than its column", "VARCHAR", "\"abcdef\"", SQL_C_CHAR, SQL_VARCHAR, 3, 20,
      SQL_SUCCESS_WITH_INFO, "01004", "abc", 6 },
    { "text from a long answer", "LONG VARCHAR", "\"abcdefghij\"", SQL_C_CHAR, SQL_VARCHAR, 3, 4,
      SQL_SUCCESS_WITH_INFO, "01004", "abc", 10 },
    { "CHAR padded to its column", "VARCHAR", "\"ab\"", SQL_C_CHAR, SQL_CHAR, 5, 20, SQL_SUCCESS, "", "ab   ", 5 },
    /* binary, shown as hex of the bytes the indicator covers within the buffer: all the buffer had room for */
    { "binary of the column size fits", "VARBINARY", "\"0A0B0C\"", SQL_C_BINARY, SQL_VARBINARY, 3, 3, SQL_SUCCESS,
      "", "0A0B0C", 3 },
    { "binary longer than its column", "VARBINARY", "\"0A0B0C\"", SQL_C_BINARY, SQL_VARBINARY, 2, 8,
      SQL_SUCCESS_WITH_INFO, "01004", "0A0B0C", 3 },
    { "binary longer than the buffer", "VARBINARY", "\"0A0B0C\"", SQL_C_BINARY, SQL_VARBINARY, 8, 2,
      SQL_SUCCESS_WITH_INFO, "01004", "0A0B", 3 },
};

/*
 * An answer in another type than the parameter was bound with: taken as the
 * bound type where it holds the value whole (text and bytes of the same
 * family, integers in range, a REAL as a DOUBLE), else refused as a
 * protocol error.
 */
struct TypedCase
{
    const char  * mName;
    const char  * mServerType;
    const char  * mValue;        /* JSON */
    SQLSMALLINT   mCType;
    SQLSMALLINT   mSqlType;
    SQLULEN       mColumnSize;
    bool          mTaken;
    const char  * mExpected;     /* the C value as text, when taken */
    SQLLEN        mIndicator;
};

const std::string gPastVarchar = "\"" + std::string( 16001, 'w' ) + "\"";

const TypedCase gTypedCases[] = {
    { "LONG VARCHAR into VARCHAR", "LONG VARCHAR", "\"abc\"", SQL_C_CHAR, SQL_VARCHAR, 10, true, "abc", 3 },
    { "CHAR into LONG VARCHAR", "CHARACTER", "\"ab \"", SQL_C_CHAR, SQL_LONGVARCHAR, 0, true, "ab ", 3 },
    { "VARBINARY into LONG VARBINARY", "VARBINARY", "\"0A0B\"", SQL_C_BINARY, SQL_LONGVARBINARY, 0, true, "0A0B", 2 },
    { "SMALLINT into INTEGER", "NATIVE_SMALLINT", "300", SQL_C_SLONG, SQL_INTEGER, 0, true, "300", 4 },
    { "BIGINT in range into INTEGER", "NATIVE_BIGINT", "-42", SQL_C_SLONG, SQL_INTEGER, 0, true, "-42", 4 },
    { "REAL into DOUBLE", "NATIVE_REAL", "1.5", SQL_C_DOUBLE, SQL_DOUBLE, 0, true, "1.5", 8 },
    { "NULL of another type", "NATIVE_DOUBLE", "null", SQL_C_SLONG, SQL_INTEGER, 0, true, "", SQL_NULL_DATA },
    { "INTEGER into VARCHAR", "NATIVE_INTEGER", "7", SQL_C_CHAR, SQL_VARCHAR, 10, false, "", 0 },
    { "DOUBLE with a fraction into BIGINT", "NATIVE_DOUBLE", "1.5", SQL_C_SBIGINT, SQL_BIGINT, 0, false, "", 0 },
    { "NUMBER into BIGINT", "NUMBER", "{\"number\": \"-42\"}", SQL_C_SBIGINT, SQL_BIGINT, 0, false, "", 0 },
    { "BIGINT beyond INTEGER", "NATIVE_BIGINT", "99999999999", SQL_C_SBIGINT, SQL_INTEGER, 0, false, "", 0 },
    { "DOUBLE into REAL", "NATIVE_DOUBLE", "1.5", SQL_C_DOUBLE, SQL_REAL, 0, false, "", 0 },
    { "VARCHAR into DATE", "VARCHAR", "\"2024-01-31\"", SQL_C_CHAR, SQL_TYPE_DATE, 0, false, "", 0 },
    { "LONG VARCHAR past VARCHAR's range", "LONG VARCHAR", gPastVarchar.c_str(), SQL_C_CHAR, SQL_VARCHAR, 4000, false,
      "", 0 },
};

/* The rules: one procedure per case, answering its one output parameter. */
std::string OutRules()
{
    std::string sRules = "{\"statements\": [";

    for( size_t i = 0; i < STL_ARRAY_SIZE( gOutCases ); i++ )
    {
        sRules += std::string( ( i > 0 ) ? "," : "" ) + "{\"match\": \"CALL P_OUT" + std::to_string( i ) +
                  "(?)\", \"params\": [{\"io\": 4}], \"row_count\": -1, \"out\": [" + gOutCases[i].mValue +
                  "], \"out_types\": [\"" + gOutCases[i].mServerType + "\"]}";
    }
    /* one procedure per answer in another type than the parameter's */
    for( size_t i = 0; i < STL_ARRAY_SIZE( gTypedCases ); i++ )
    {
        sRules += ",{\"match\": \"CALL P_TYPED" + std::to_string( i ) +
                  "(?)\", \"params\": [{\"io\": 4}], \"row_count\": -1, \"out\": [" + gTypedCases[i].mValue +
                  "], \"out_types\": [\"" + gTypedCases[i].mServerType + "\"]}";
    }
    /* an INPUT_OUTPUT one answering long text */
    sRules += R"json(,
        {"match": "CALL P_ECHO(?)", "params": [{"io": 2}], "row_count": -1,
         "out": ["a long answer to a short question"], "out_types": ["LONG VARCHAR"]},
        {"match": "CALL P_DESCRIBED(?, ?, ?)", "params": [{"io": 1}, {"io": 2}, {"io": 4}], "row_count": -1}
    ]})json";

    return sRules;
}

/* The C value at aBuffer as text, as far as the indicator says it is there. */
std::string Render( SQLSMALLINT aCType, const unsigned char * aBuffer, SQLLEN aBufferLength, SQLLEN aIndicator )
{
    char sText[64] = "";

    switch( aCType )
    {
        case SQL_C_SLONG:    { int32_t v; std::memcpy( &v, aBuffer, 4 ); std::snprintf( sText, 64, "%" PRId32, v ); break; }
        case SQL_C_ULONG:    { uint32_t v; std::memcpy( &v, aBuffer, 4 ); std::snprintf( sText, 64, "%" PRIu32, v ); break; }
        case SQL_C_SSHORT:   { int16_t v; std::memcpy( &v, aBuffer, 2 ); std::snprintf( sText, 64, "%d", v ); break; }
        case SQL_C_USHORT:   { uint16_t v; std::memcpy( &v, aBuffer, 2 ); std::snprintf( sText, 64, "%u", v ); break; }
        case SQL_C_STINYINT: std::snprintf( sText, 64, "%d", (int)(int8_t)aBuffer[0] ); break;
        case SQL_C_UTINYINT: std::snprintf( sText, 64, "%u", (unsigned)aBuffer[0] ); break;
        case SQL_C_SBIGINT:  { int64_t v; std::memcpy( &v, aBuffer, 8 ); std::snprintf( sText, 64, "%" PRId64, v ); break; }
        case SQL_C_UBIGINT:  { uint64_t v; std::memcpy( &v, aBuffer, 8 ); std::snprintf( sText, 64, "%" PRIu64, v ); break; }
        case SQL_C_FLOAT:    { float v; std::memcpy( &v, aBuffer, 4 ); std::snprintf( sText, 64, "%.9g", v ); break; }
        case SQL_C_DOUBLE:   { double v; std::memcpy( &v, aBuffer, 8 ); std::snprintf( sText, 64, "%.17g", v ); break; }
        case SQL_C_CHAR:     return std::string( (const char *)aBuffer );
        case SQL_C_BINARY:
            for( SQLLEN i = 0; i < std::min( aBufferLength, aIndicator ); i++ )
            {
                std::snprintf( sText + 2 * i, 3, "%02X", aBuffer[i] );
            }
            break;
        default:
            break;
    }
    return sText;
}

class OutParamPeerTest : public StmtPeerTest
{
protected:
    std::string Rules() override { return OutRules(); }
};

TEST_F( OutParamPeerTest, OutValuesFitTheirCTypeOrSayWhyNot )
{
    SQLUSMALLINT sStatus = 9;

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_STATUS_PTR, &sStatus, 0 ), SQL_SUCCESS );

    for( size_t i = 0; i < STL_ARRAY_SIZE( gOutCases ); i++ )
    {
        const OutCase & sCase = gOutCases[i];
        unsigned char   sBuffer[32];
        SQLLEN          sIndicator = 12345;

        SCOPED_TRACE( sCase.mName );
        std::memset( sBuffer, 0x55, sizeof( sBuffer ) );
        sStatus = 9;
        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, sCase.mCType, sCase.mSqlType, sCase.mColumnSize, 0,
                                     sBuffer, sCase.mBufferLength, &sIndicator ), SQL_SUCCESS );

        EXPECT_EQ( ExecDirect( "CALL P_OUT" + std::to_string( i ) + "(?)" ), sCase.mReturn )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mSqlState );
        if( sCase.mReturn == SQL_ERROR )
        {
            /* nothing rounded or wrapped reaches the application */
            EXPECT_EQ( sBuffer[0], 0x55 );
            EXPECT_EQ( sBuffer[7], 0x55 );
            EXPECT_EQ( sIndicator, 12345 );
            EXPECT_EQ( sStatus, SQL_PARAM_ERROR );
        }
        else
        {
            EXPECT_EQ( Render( sCase.mCType, sBuffer, sCase.mBufferLength, sIndicator ), sCase.mExpected );
            EXPECT_EQ( sIndicator, sCase.mIndicator );
            EXPECT_EQ( sStatus, ( sCase.mReturn == SQL_SUCCESS ) ? SQL_PARAM_SUCCESS : SQL_PARAM_SUCCESS_WITH_INFO );
        }
        if( sCase.mBufferLength > 0 )
        {
            EXPECT_EQ( sBuffer[sCase.mBufferLength], 0x55 ) << "written past the buffer";
        }
    }

    /* the answers of wider types did not break the link */
    SQLSMALLINT sCount = -1;
    ASSERT_EQ( Prepare( "SELECT 1 FROM DUAL" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( SQLNumResultCols( mStmt, &sCount ), SQL_SUCCESS );
}

TEST_F( OutParamPeerTest, TheBoundTypeDecidesAndAnotherIsTakenOnlyWithoutLoss )
{
    for( size_t i = 0; i < STL_ARRAY_SIZE( gTypedCases ); i++ )
    {
        const TypedCase & sCase = gTypedCases[i];
        unsigned char     sBuffer[32];
        SQLLEN            sIndicator = 12345;

        SCOPED_TRACE( sCase.mName );
        std::memset( sBuffer, 0x55, sizeof( sBuffer ) );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, sCase.mCType, sCase.mSqlType, sCase.mColumnSize, 0,
                                     sBuffer, sizeof( sBuffer ) - 1, &sIndicator ), SQL_SUCCESS );

        SQLRETURN sReturn = ExecDirect( "CALL P_TYPED" + std::to_string( i ) + "(?)" );
        if( sCase.mTaken )
        {
            EXPECT_EQ( sReturn, SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
            EXPECT_EQ( sIndicator, sCase.mIndicator );
            if( sIndicator != SQL_NULL_DATA )
            {
                EXPECT_EQ( Render( sCase.mCType, sBuffer, sizeof( sBuffer ) - 1, sIndicator ), sCase.mExpected );
            }
            ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
            continue;
        }

        /* the server answered a type it was not asked for: nothing of it reaches the application */
        EXPECT_EQ( sReturn, SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" );
        EXPECT_EQ( sBuffer[0], 0x55 );
        EXPECT_EQ( sIndicator, 12345 );
        /* the statement and its parameter buffers go back as what they are */
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mStmt ), SQL_SUCCESS );
        mStmt = SQL_NULL_HSTMT;
        Reconnect();
    }
}

TEST_F( OutParamPeerTest, AnAnswerInAnotherTypeLeavesTheInputAsBound )
{
    SQLCHAR sText[64] = "short";
    SQLLEN  sIndicator = SQL_NTS;

    ASSERT_EQ( Prepare( "CALL P_ECHO(?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, sText,
                                 sizeof( sText ), &sIndicator ), SQL_SUCCESS );

    for( int i = 0; i < 2; i++ )
    {
        SCOPED_TRACE( i );
        std::snprintf( (char *)sText, sizeof( sText ), "%s", "short" );
        sIndicator = SQL_NTS;
        EXPECT_EQ( SQLExecute( mStmt ), SQL_SUCCESS_WITH_INFO ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "01004" );
        EXPECT_STREQ( (char *)sText, "a long ans" );
        EXPECT_EQ( sIndicator, 33 );
        /* the input still goes out as the VARCHAR it was bound as */
        EXPECT_EQ( Accounts( "BindData" ).back(), "params=1 rows=1 types=10" );
    }

    /* the record's buffers go back as what they are */
    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
}

/*
 * zllExtendedDescribeParam: SQLDescribeParam's four values and the
 * direction the server gives each parameter, for a statement prepared
 * and not yet executed.
 */
TEST_F( OutParamPeerTest, ExtendedDescribeParamAddsTheServersDirection )
{
    struct Case
    {
        SQLUSMALLINT mNumber;
        SQLSMALLINT  mDirection;
    };
    const Case sCases[] = { { 1, SQL_PARAM_INPUT }, { 2, SQL_PARAM_INPUT_OUTPUT }, { 3, SQL_PARAM_OUTPUT } };

    ASSERT_EQ( Prepare( "CALL P_DESCRIBED(?, ?, ?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    for( const Case & sCase : sCases )
    {
        SQLSMALLINT sDirection = -1;
        SQLSMALLINT sType = 0;
        SQLULEN     sSize = 0;
        SQLSMALLINT sDigits = -1;
        SQLSMALLINT sNullable = -1;

        SCOPED_TRACE( sCase.mNumber );
        size_t sBefore = LogSize();
        ASSERT_EQ( zllExtendedDescribeParam( mStmt, sCase.mNumber, &sDirection, &sType, &sSize, &sDigits,
                                             &sNullable ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( sDirection, sCase.mDirection );
        EXPECT_EQ( sType, SQL_VARCHAR );
        EXPECT_EQ( sSize, 4000u );
        EXPECT_EQ( sDigits, 0 );
        EXPECT_EQ( sNullable, SQL_NULLABLE );
        EXPECT_EQ( NamesSince( sBefore ), std::vector<std::string>{ "ParameterType" } );
        EXPECT_EQ( Accounts( "ParameterType" ).back(), "param=" + std::to_string( sCase.mNumber ) );
    }

    /* every out pointer may be null; the server is asked all the same */
    size_t sBefore = LogSize();
    EXPECT_EQ( zllExtendedDescribeParam( mStmt, 3, NULL, NULL, NULL, NULL, NULL ), SQL_SUCCESS );
    EXPECT_EQ( NamesSince( sBefore ), std::vector<std::string>{ "ParameterType" } );

    /* unlike SQLDescribeParam it does not depend on the connection's switch */
    SQLSMALLINT sDirection = -1;
    ( (zlsStmt *)mStmt )->mDbc->mEnableDescribeParam = 0;
    EXPECT_EQ( zllExtendedDescribeParam( mStmt, 2, &sDirection, NULL, NULL, NULL, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sDirection, SQL_PARAM_INPUT_OUTPUT );
}

TEST_F( OutParamPeerTest, ExtendedDescribeParamRefusesStatesAndNumbers )
{
    SQLSMALLINT sDirection = -1;
    auto        sCall = [&]( SQLUSMALLINT aNumber ) {
        return [&, aNumber]() {
            return zllExtendedDescribeParam( mStmt, aNumber, &sDirection, NULL, NULL, NULL, NULL );
        };
    };
    const char * sSequence = "Function sequence error";
    const char * sUnprepared = "Function sequence error : The function was called before calling SQLPrepare or "
                               "SQLExecDirect for the StatementHandle.";
    const char * sZero = "Invalid descriptor index : The value specified for the argument ParameterNumber is less "
                         "than 1.";
    const char * sHigh = "Invalid descriptor index : The value specified for the argument ParameterNumber was "
                         "greater than the number of parameters in the associated SQL statement.";
    const std::vector<RefusedCall> sCases = {
        { "allocated", 1, sCall( 1 ), SQL_ERROR, "HY010", sUnprepared },
        { "executed without result", 4, sCall( 1 ), SQL_ERROR, "HY010", sSequence },
        { "cursor open", 5, sCall( 1 ), SQL_ERROR, "HY010", sSequence },
        { "positioned", 6, sCall( 1 ), SQL_ERROR, "HY010", sSequence },
        { "number 0 when prepared", 2, sCall( 0 ), SQL_ERROR, "07009", sZero },
        { "number above the count when prepared", 2, sCall( 1 ), SQL_ERROR, "07009", sHigh },
        { "number above the count of a query", 3, sCall( 1 ), SQL_ERROR, "07009", sHigh },
    };

    size_t sBefore = LogSize();
    CheckRefusedCalls( sCases );
    /* none of them reached the server */
    std::vector<std::string> sNames = NamesSince( sBefore );
    EXPECT_EQ( std::count( sNames.begin(), sNames.end(), "ParameterType" ), 0 );
    EXPECT_EQ( sDirection, -1 );

    /* states 8 to 12 are refused without detail as well */
    ASSERT_EQ( Prepare( "CALL P_DESCRIBED(?, ?, ?)" ), SQL_SUCCESS );
    for( stlInt16 sState = ZLS_STATE_S8; sState <= ZLS_STATE_S12; sState++ )
    {
        SCOPED_TRACE( sState );
        ( (zlsStmt *)mStmt )->mStmtState = sState;
        EXPECT_EQ( sCall( 1 )(), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), sSequence );
    }
    ( (zlsStmt *)mStmt )->mStmtState = ZLS_STATE_S2;
}

} // namespace
