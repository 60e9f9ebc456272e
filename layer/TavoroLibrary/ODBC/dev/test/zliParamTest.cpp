/*
 * zliParamTest.cpp: SQLBindParameter, SQLBindParam and SQLSetParam
 * without a server: the argument checks in their order, the default C
 * type, what the APD and IPD records hold, the change detection that
 * decides whether the parameter types go to the server again, and an
 * array's input values against the conversion member they stand for.
 */
#include <algorithm>
#include <cstring>
#include <zlTestSupport.h>
#include <velSqlTextCases.h>
#include <velTestSupport.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <zlDef.h>
#include <zld.h>
#include <zli.h>
#include <zlvConvert.h>

using namespace zltest;

namespace
{

class ParamBindTest : public ConnectedFixture
{
protected:
    zlsStmt * Stmt() { return (zlsStmt *)mStmt; }

    zldDescRec * Rec( zldDesc * aDesc, stlInt32 aNumber )
    {
        zldDescRec * sRec = NULL;

        EXPECT_EQ( zldDescFindRec( aDesc, aNumber, &sRec ), STL_SUCCESS );
        return sRec;
    }

    /* What an execution leaves: the types were sent and the statement's flags cover the bindings. */
    void MarkTypesSent()
    {
        zldDescRec * sRec;

        ZLL_RING_FOREACH( &Stmt()->mIpd.mRecRing, zldDescRec, sRec )
        {
            sRec->mChanged = STL_FALSE;
        }
        Stmt()->mApd.mChanged = STL_FALSE;
        Stmt()->mParamsChanged = STL_FALSE;
        Stmt()->mHasInParams = STL_TRUE;
        Stmt()->mHasOutParams = STL_TRUE;
    }

    SQLINTEGER mValue = 0;
    SQLCHAR    mText[16] = { 0 };
    SQLLEN     mIndicator = 0;
};

struct BindCase
{
    const char   * mName;
    SQLUSMALLINT   mNumber;
    SQLSMALLINT    mIoType;
    SQLSMALLINT    mCType;
    SQLSMALLINT    mSqlType;
    bool           mWithValue;
    SQLLEN         mBufferLength;
    bool           mWithIndicator;
    SQLRETURN      mReturn;
    const char   * mSqlState;
    const char   * mMessage;
};

TEST_F( ParamBindTest, BindParameterChecksItsArgumentsInOrder )
{
    const BindCase sCases[] = {
        { "number 0 before a bad C type", 0, SQL_PARAM_INPUT, 9999, SQL_INTEGER, true, 0, true, SQL_ERROR, "07009",
          "Invalid descriptor index : " "The value specified for the argument ParameterNumber was less than 1." },
        { "unknown C type", 1, SQL_PARAM_INPUT, 9999, SQL_INTEGER, true, 0, true, SQL_ERROR, "HY003",
          "Invalid application buffer type : " "The value specified by the argument ValueType was not a valid C data type or SQL_C_DEFAULT." },
        { "GUID C type", 1, SQL_PARAM_INPUT, SQL_C_GUID, SQL_INTEGER, true, 0, true, SQL_ERROR, "HYC00",
          "Optional feature not implemented : " "The driver or data source does not support the conversion specified by the combination of the value "
          "specified for the argument ValueType and the driver-specific value specified for the argument ParameterType." },
        { "DECIMAL", 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, true, 0, true, SQL_ERROR, "HYC00",
          "Optional feature not implemented : " "The value specified for the argument ParameterType was a valid ODBC SQL data type identifier for the "
          "version of ODBC supported by the driver but was not supported by the driver or data source." },
        { "wide VARCHAR", 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_WVARCHAR, true, 0, true, SQL_ERROR, "HYC00",
          "Optional feature not implemented : " "The value specified for the argument ParameterType was a valid ODBC SQL data type identifier for the "
          "version of ODBC supported by the driver but was not supported by the driver or data source." },
        { "unknown SQL type", 1, SQL_PARAM_INPUT, SQL_C_CHAR, 555, true, 0, true, SQL_ERROR, "HY004",
          "Invalid SQL data type : " "The value specified for the argument ParameterType was neither a valid ODBC SQL data type identifier nor "
          "a driver-specific SQL data type identifier supported by the driver." },
        { "negative buffer length", 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, true, -1, true, SQL_ERROR, "HY090",
          "Invalid string or buffer length : " "The value in BufferLength was less than 0." },
        { "input without value and indicator", 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, false, 0, false,
          SQL_ERROR, "HY009",
          "Invalid argument value : " "The argument ParameterValuePtr was a null pointer, the argument StrLen_or_IndPtr was a null pointer, and "
          "the argument InputOutputType was not SQL_PARAM_OUTPUT." },
        { "text output without buffer", 1, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, false, 10, true, SQL_ERROR,
          "HY009",
          "Invalid argument value : " "SQL_PARAM_OUTPUT, where the argument ParameterValuePtr was a null pointer, the C type was char or binary, "
          "and the BufferLength was greater than 0." },
        { "direction 3", 1, 3, SQL_C_SLONG, SQL_INTEGER, true, 0, true, SQL_ERROR, "HY105",
          "Invalid parameter type : " "The value specified for the argument InputOutputType was invalid." },
        { "input-output stream", 1, SQL_PARAM_INPUT_OUTPUT_STREAM, SQL_C_SLONG, SQL_INTEGER, true, 0, true, SQL_ERROR,
          "HY105", "Invalid parameter type : " "The value specified for the argument InputOutputType was invalid." },
        { "output stream", 1, SQL_PARAM_OUTPUT_STREAM, SQL_C_SLONG, SQL_INTEGER, true, 0, true, SQL_ERROR, "HY105",
          "Invalid parameter type : " "The value specified for the argument InputOutputType was invalid." },
        { "output integer without buffer", 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, false, 0, true,
          SQL_SUCCESS, nullptr, nullptr },
        { "input integer", 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, true, 0, true, SQL_SUCCESS, nullptr, nullptr },
    };

    for( const BindCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        EXPECT_EQ( SQLBindParameter( mStmt, sCase.mNumber, sCase.mIoType, sCase.mCType, sCase.mSqlType, 10, 0,
                                     sCase.mWithValue ? (SQLPOINTER)mText : NULL, sCase.mBufferLength,
                                     sCase.mWithIndicator ? &mIndicator : NULL ),
                   sCase.mReturn );
        if( sCase.mSqlState != nullptr )
        {
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mSqlState );
            EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), sCase.mMessage );
        }
    }
}

TEST_F( ParamBindTest, OldStyleBindingsCheckPointersAndKeepTheirDirection )
{
    EXPECT_EQ( SQLBindParam( mStmt, 1, SQL_C_SLONG, SQL_INTEGER, 0, 0, NULL, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY009" );

    ASSERT_EQ( SQLBindParam( mStmt, 1, SQL_C_SLONG, SQL_INTEGER, 0, 0, &mValue, NULL ), SQL_SUCCESS );
    EXPECT_EQ( Rec( &Stmt()->mIpd, 1 )->mParameterType, SQL_PARAM_INPUT );
    EXPECT_EQ( Rec( &Stmt()->mApd, 1 )->mOctetLength, 0 );

    /* SQLSetParam binds with the buffer length -1 that SQLBindParameter itself refuses */
    ASSERT_EQ( SQLSetParam( mStmt, 2, SQL_C_CHAR, SQL_VARCHAR, 10, 0, mText, &mIndicator ), SQL_SUCCESS );
    EXPECT_EQ( Rec( &Stmt()->mIpd, 2 )->mParameterType, SQL_PARAM_INPUT_OUTPUT );
    EXPECT_EQ( Rec( &Stmt()->mApd, 2 )->mOctetLength, -1 );
}

TEST_F( ParamBindTest, DefaultCTypeFollowsTheSqlType )
{
    const struct
    {
        SQLSMALLINT mSqlType;
        SQLSMALLINT mCType;
    } sCases[] = {
        { SQL_INTEGER, SQL_C_SLONG },       { SQL_SMALLINT, SQL_C_SSHORT },   { SQL_BIGINT, SQL_C_SBIGINT },
        { SQL_TINYINT, SQL_C_STINYINT },    { SQL_BIT, SQL_C_BIT },           { SQL_REAL, SQL_C_FLOAT },
        { SQL_DOUBLE, SQL_C_DOUBLE },       { SQL_FLOAT, SQL_C_DOUBLE },      { SQL_VARCHAR, SQL_C_CHAR },
        { SQL_NUMERIC, SQL_C_CHAR },        { SQL_ROWID, SQL_C_CHAR },        { SQL_VARBINARY, SQL_C_BINARY },
        { SQL_TYPE_DATE, SQL_TYPE_DATE },   { SQL_BOOLEAN, SQL_C_BOOLEAN },
        { SQL_INTERVAL_DAY_TO_SECOND, SQL_C_INTERVAL_DAY_TO_SECOND },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mSqlType );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_DEFAULT, sCase.mSqlType, 10, 2, mText,
                                     sizeof( mText ), &mIndicator ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( Rec( &Stmt()->mApd, 1 )->mConciseType, sCase.mCType );
    }

    EXPECT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_DEFAULT, SQL_DECIMAL, 10, 2, mText,
                                 sizeof( mText ), &mIndicator ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HYC00" );
}

TEST_F( ParamBindTest, OutputCharBecomesFixedLengthVarchar )
{
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_CHAR, 8, 0, mText, sizeof( mText ),
                                 &mIndicator ), SQL_SUCCESS );
    EXPECT_EQ( Rec( &Stmt()->mIpd, 1 )->mConciseType, SQL_VARCHAR );
    EXPECT_EQ( Rec( &Stmt()->mIpd, 1 )->mFixedLength, STL_TRUE );
    EXPECT_EQ( Rec( &Stmt()->mIpd, 1 )->mOutColumnSize, 8 );

    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, 8, 0, mText, sizeof( mText ),
                                 &mIndicator ), SQL_SUCCESS );
    EXPECT_EQ( Rec( &Stmt()->mIpd, 2 )->mConciseType, SQL_CHAR );
    EXPECT_EQ( Rec( &Stmt()->mIpd, 2 )->mFixedLength, STL_FALSE );
}

TEST_F( ParamBindTest, OnlyAChangeTheServerSeesMarksTheParametersChanged )
{
    struct RebindCase
    {
        const char  * mName;
        SQLSMALLINT   mIoType;
        SQLSMALLINT   mCType;
        SQLSMALLINT   mSqlType;
        SQLULEN       mSize;
        SQLSMALLINT   mDigits;
        bool          mChanged;
    };
    const RebindCase sCases[] = {
        { "same binding", SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, false },
        { "other C type only", SQL_PARAM_INPUT, SQL_C_SLONG, SQL_VARCHAR, 10, 0, false },
        { "other input size", SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 11, 0, true },
        { "other SQL type", SQL_PARAM_INPUT, SQL_C_CHAR, SQL_LONGVARCHAR, 10, 0, true },
        { "other direction", SQL_PARAM_INPUT_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, true },
    };

    for( const RebindCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, mText,
                                     sizeof( mText ), &mIndicator ), SQL_SUCCESS );
        MarkTypesSent();
        ASSERT_EQ( SQLBindParameter( mStmt, 1, sCase.mIoType, sCase.mCType, sCase.mSqlType, sCase.mSize,
                                     sCase.mDigits, mText, sizeof( mText ), &mIndicator ), SQL_SUCCESS );
        EXPECT_EQ( Stmt()->mParamsChanged != 0, sCase.mChanged );
    }

    /* an output size never reaches the server: only the conversions use it */
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, mText, sizeof( mText ),
                                 &mIndicator ), SQL_SUCCESS );
    MarkTypesSent();
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 12, 0, mText, sizeof( mText ),
                                 &mIndicator ), SQL_SUCCESS );
    EXPECT_EQ( Stmt()->mParamsChanged, 0 );
    EXPECT_EQ( Rec( &Stmt()->mIpd, 1 )->mOutColumnSize, 12 );

    /* a parameter bound for the first time is a change */
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &mValue, 0, NULL ),
               SQL_SUCCESS );
    EXPECT_EQ( Stmt()->mParamsChanged, 1 );
}

/*
 * The markers of a text an execution counts, cut as the dialect's scanner
 * cuts it, for every text of the table the test peer and velsql are held
 * to as well: "?" and host variables outside literals, quoted names,
 * comments and optimizer hints, an indicator one parameter with its
 * variable.
 */
TEST( MarkerCountTest, MarkersAreCountedAsTheDialectScansTheText )
{
    const std::vector<veltest::SqlTextCase> sCases = veltest::ReadSqlTextCases();

    ASSERT_FALSE( sCases.empty() );
    for( const veltest::SqlTextCase & sCase : sCases )
    {
        SCOPED_TRACE( "parameter_counts.txt line " + std::to_string( sCase.mLine ) + ": " + sCase.mText );
        ASSERT_GE( sCase.mCount, 0 ) << "the line does not read as a case";
        EXPECT_EQ( zliCountMarkers( sCase.mText.c_str() ), sCase.mCount );
    }
    EXPECT_EQ( zliCountMarkers( NULL ), 0 );
}

/* aCount texts of 1 to aMostPieces pieces each, drawn from aPieces. */
std::vector<std::string> RandomTexts( const std::vector<const char *> & aPieces, int aCount, int aMostPieces,
                                      std::mt19937 * aRandom )
{
    std::vector<std::string> sTexts;

    for( int i = 0; i < aCount; i++ )
    {
        std::string sText;
        for( int j = 1 + (int)( (*aRandom)() % aMostPieces ); j > 0; j-- )
        {
            sText += aPieces[(*aRandom)() % aPieces.size()];
        }
        sTexts.push_back( sText );
    }
    return sTexts;
}

/* The parameters the test peer's reader finds in each text, one line each. */
std::string PeerCounts( const std::vector<std::string> & aTexts )
{
    std::string sScript;
    std::string sInput;
    char        sHex[3];

    sScript = std::string( "import os, sys\nsys.path.insert(0, os.path.dirname('" ) + VEL_PEER_SCRIPT + "'))\n"
              "from peerlib import sqltext\n"
              "for sLine in sys.stdin.read().split():\n"
              "    print(len(sqltext.references(bytes.fromhex(sLine).decode())))\n";
    for( const std::string & sText : aTexts )
    {
        for( unsigned char sByte : sText )
        {
            snprintf( sHex, sizeof( sHex ), "%02x", sByte );
            sInput += sHex;
        }
        sInput += "\n";
    }
    return veltest::RunPython( "import io, sys\nsys.stdin = io.StringIO('''" + sInput + "''')\n" + sScript, true );
}

/* Each text counts as the peer's reader counts it. */
void ExpectPeersCounts( const std::vector<std::string> & aTexts )
{
    std::string        sCounts = PeerCounts( aTexts );
    std::istringstream sLines( sCounts );
    std::string        sLine;

    for( const std::string & sText : aTexts )
    {
        SCOPED_TRACE( sText );
        ASSERT_TRUE( std::getline( sLines, sLine ) ) << sCounts;
        EXPECT_EQ( std::to_string( zliCountMarkers( sText.c_str() ) ), sLine );
    }
}

/*
 * Random texts built from the pieces the scanner's rules tell apart, read
 * by the driver and by the test peer's reader, which was written from the
 * same rules apart from this code: the two counts agree on every text.
 */
TEST( MarkerCountTest, RandomTextsCountAsThePeersReaderCountsThem )
{
    std::mt19937 sRandom( 20261216 );

    ExpectPeersCounts( RandomTexts( { "?", ":", ":=", " ", "\n", "v", "1", ".", "5", "e", "'", "''", "\"", "/*+",
                                      "*/", "/*", "//", "--", "*", "/", "+", "-", "INDICATOR", "(", "?" "?(",
                                      "?" "?)", "x'0A'", "_", "..", "\"n\"", "\r", "X'0A'", "\xd9\xa3", "\xc4\xb1" },
                                    2000, 14, &sRandom ) );
}

/*
 * Long texts full of openers that nothing or something far off closes:
 * read in one pass, each token is the one a reading that starts afresh
 * at its place finds (knowing nothing of the text ahead), and the count
 * is the peer's.
 */
TEST( MarkerCountTest, OneReadingOfATextFullOfOpenersCutsItAsReadingsStartedAtEachTokenDo )
{
    std::mt19937                   sRandom( 1216 );
    const std::vector<std::string> sTexts =
        RandomTexts( { "/*", "/*", "/*", "/*+", "*/", "'", "''", "\"", "x'", "X'0", "--", "//", "\n", ":", "?",
                       " ", "v", "1", "*", "/", "e", ".", "INDICATOR", ":v" },
                     400, 160, &sRandom );

    for( const std::string & sText : sTexts )
    {
        SCOPED_TRACE( sText );
        zliReader sOnce;
        zliReader sAfresh;
        zliToken  sToken;
        zliToken  sExpected;

        zliStartReading( &sOnce, sText.c_str() );
        do
        {
            zliStartReading( &sAfresh, sOnce.mPos );
            zliScanToken( &sAfresh, &sExpected );
            zliScanToken( &sOnce, &sToken );
            ASSERT_EQ( sToken.mKind, sExpected.mKind ) << "at byte " << ( sExpected.mStart - sText.c_str() );
            ASSERT_EQ( sToken.mStart, sExpected.mStart );
            ASSERT_EQ( sToken.mLength, sExpected.mLength );
            ASSERT_EQ( sOnce.mPos, sAfresh.mPos );
        } while( sToken.mKind != ZLI_TOKEN_END );
    }
    ExpectPeersCounts( sTexts );
}

/*
 * A text runs again after a failover only when it reads and changes
 * nothing: its first word, comments, optimizer hints and opening
 * parentheses passed over, is SELECT.  A WITH may lead a data change, so
 * it never is.
 */
TEST( MarkerCountTest, OnlyATextWhoseFirstWordIsSelectIsAQuery )
{
    const struct
    {
        const char * mSql;
        stlBool      mIsSelect;
    } sCases[] = {
        { "SELECT 1 FROM DUAL", STL_TRUE },
        { "  select 1 FROM DUAL", STL_TRUE },
        { "-- lead\nSELECT 1 FROM DUAL", STL_TRUE },
        { "// lead\n/* and */ SELECT 1 FROM DUAL", STL_TRUE },
        { "((SELECT 1 FROM DUAL))", STL_TRUE },
        { "WITH c AS (SELECT 5 AS A) SELECT A FROM c", STL_FALSE },
        { "WITH c AS (SELECT 5 AS A) INSERT INTO T SELECT A FROM c", STL_FALSE },
        { "SELECTED", STL_FALSE },
        { "INSERT INTO T SELECT 1 FROM DUAL", STL_FALSE },
        { "/* SELECT */ DELETE FROM T", STL_FALSE },
        { "'SELECT'", STL_FALSE },
        { "\"SELECT\" FROM T", STL_FALSE },
        { "/* unclosed SELECT", STL_FALSE },
        { "SELECT /*+ FULL(T) */* FROM T", STL_TRUE },
        { "/*+ X */ SELECT 1 FROM DUAL", STL_TRUE },
        { "/*+ INDEX(T '*/') */ SELECT 1 FROM DUAL", STL_TRUE },
        { "/*+ SELECT */ DELETE FROM T", STL_FALSE },
        { "/*+ unclosed SELECT", STL_FALSE },
        { "/**/SELECT 1 FROM DUAL", STL_TRUE },
        { "*//* SELECT */ DELETE FROM T", STL_FALSE },
        { "", STL_FALSE },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mSql );
        EXPECT_EQ( zliIsSelectText( sCase.mSql ), sCase.mIsSelect );
    }
    EXPECT_EQ( zliIsSelectText( NULL ), STL_FALSE );
}

/*
 * A text cut on a lost session runs again when nothing of it can have
 * committed: a query, a data change or DDL leaves its work to a commit,
 * and a savepoint or its release commits nothing; a hint before the first
 * word is read past as a comment is.
 * COMMIT itself, a block or a call (which may commit inside), words the
 * driver does not know and a text with a second statement may have
 * committed.
 */
TEST( MarkerCountTest, OnlyQueriesChangesAndDdlLeaveTheirWorkToACommit )
{
    const struct
    {
        const char * mSql;
        stlBool      mLeftToCommit;
    } sCases[] = {
        { "INSERT INTO T VALUES (1)", STL_TRUE },
        { "  update T SET A = 1", STL_TRUE },
        { "/* lead */ DELETE FROM T", STL_TRUE },
        { "MERGE INTO T USING U ON (T.A = U.A) WHEN MATCHED THEN UPDATE SET B = 1", STL_TRUE },
        { "WITH c AS (SELECT 5 AS A) INSERT INTO T SELECT A FROM c", STL_TRUE },
        { "((SELECT 1 FROM DUAL))", STL_TRUE },
        { "-- lead\nCREATE TABLE T (A INTEGER)", STL_TRUE },
        { "ALTER TABLE T ADD COLUMN B INTEGER", STL_TRUE },
        { "DROP TABLE T", STL_TRUE },
        { "INSERT INTO T VALUES (1);", STL_TRUE },
        { "INSERT INTO T VALUES (';') ; ;", STL_TRUE },
        { "INSERT INTO T VALUES (1) /* ; COMMIT */", STL_TRUE },
        { "/*+ APPEND */ INSERT INTO T VALUES (1)", STL_TRUE },
        { "(/*+ APPEND */ INSERT INTO T VALUES (1))", STL_TRUE },
        { "SAVEPOINT S1", STL_TRUE },
        { "release savepoint S1", STL_TRUE },
        { "/*+ INSERT */ COMMIT", STL_FALSE },
        { "/*+ APPEND INSERT INTO T VALUES (1)", STL_FALSE },
        { "INSERT INTO T VALUES (1); COMMIT", STL_FALSE },
        { "CREATE PROCEDURE P AS BEGIN COMMIT; END;", STL_FALSE },
        { "COMMIT", STL_FALSE },
        { "commit work", STL_FALSE },
        { "BEGIN INSERT INTO T VALUES (1); COMMIT; END;", STL_FALSE },
        { "CALL P()", STL_FALSE },
        { "TRUNCATE TABLE T", STL_FALSE },
        { "INSERTED", STL_FALSE },
        { "'INSERT'", STL_FALSE },
        { "/* INSERT */ COMMIT", STL_FALSE },
        { "/* unclosed INSERT", STL_FALSE },
        { "", STL_FALSE },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mSql );
        EXPECT_EQ( zliIsLeftToCommitText( sCase.mSql ), sCase.mLeftToCommit );
    }
    EXPECT_EQ( zliIsLeftToCommitText( NULL ), STL_FALSE );
}

TEST_F( ParamBindTest, DisabledConsistencyCheckClampsSizes )
{
    const struct
    {
        SQLSMALLINT mSqlType;
        SQLULEN     mSize;
        SQLSMALLINT mDigits;
        stlInt64    mLength;
        stlInt16    mPrecision;
        stlInt16    mScale;
    } sCases[] = {
        { SQL_VARCHAR, 0, 0, 1, 0, 0 },
        { SQL_VARCHAR, 10000, 0, 4000, 0, 0 },
        { SQL_CHAR, 5000, 0, 2000, 0, 0 },
        { SQL_NUMERIC, 50, 200, 0, 38, 127 },
        { SQL_NUMERIC, 0, -100, 0, 1, -84 },
        { SQL_FLOAT, 300, 0, 0, 126, 0 },
        { SQL_TYPE_TIMESTAMP, 0, 9, 0, 6, 0 },
    };

    /* with the check on, the sizes are refused */
    EXPECT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10000, 0, mText,
                                 sizeof( mText ), &mIndicator ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY104" );

    Stmt()->mDbc->mEnableBindParamCheck = 0;
    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mSqlType );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, sCase.mSqlType, sCase.mSize,
                                     sCase.mDigits, mText, sizeof( mText ), &mIndicator ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );
        zldDescRec * sRec = Rec( &Stmt()->mIpd, 1 );
        if( sCase.mLength != 0 )
        {
            EXPECT_EQ( sRec->mLength, sCase.mLength );
        }
        else
        {
            EXPECT_EQ( sRec->mPrecision, sCase.mPrecision );
            if( sCase.mSqlType == SQL_NUMERIC )
            {
                EXPECT_EQ( sRec->mScale, sCase.mScale );
            }
        }
    }
}

/* Every diagnostic record of a statement as "row state native message" lines. */
std::string AllDiag( SQLHSTMT aStmt )
{
    std::string sAll;
    SQLCHAR     sState[6];
    SQLCHAR     sText[512];
    SQLINTEGER  sNative;
    SQLSMALLINT sLength;
    SQLLEN      sRow;

    for( SQLSMALLINT i = 1;
         SQLGetDiagRec( SQL_HANDLE_STMT, aStmt, i, sState, &sNative, sText, sizeof( sText ), &sLength ) ==
             SQL_SUCCESS;
         i++ )
    {
        sRow = -1;
        SQLGetDiagField( SQL_HANDLE_STMT, aStmt, i, SQL_DIAG_ROW_NUMBER, &sRow, 0, NULL );
        sAll += std::to_string( sRow ) + " " + (char *)sState + " " + std::to_string( sNative ) + " " +
                (char *)sText + "\n";
    }
    return sAll;
}

/*
 * DATE text in an array goes by a road of its own when the session's DATE
 * model is the default one.  Each row's value, status and diagnostics
 * must be what the SQL_C_CHAR to DATE member gives for the same text.
 */
TEST_F( ParamBindTest, DateTextRowsMatchTheMemberUnderEveryDateFormat )
{
    struct Text
    {
        const char * mText;
        SQLLEN       mLength;   /* SQL_NTS or the bytes of mText to read */
    };
    static const Text sTexts[] = {
        { "2024-02-29", SQL_NTS },
        { "2024-02-29 13:45:59", SQL_NTS },
        { "0001-01-01", SQL_NTS },
        { "9999-12-31 23:59:59", SQL_NTS },
        { "0000-01-01", SQL_NTS },
        { "2023-02-29", SQL_NTS },
        { "2024-13-01", SQL_NTS },
        { "2024-00-10", SQL_NTS },
        { "2024-01-32", SQL_NTS },
        { "2024-1-05", SQL_NTS },
        { "2024-01-05 ", SQL_NTS },
        { " 2024-01-05", SQL_NTS },
        { "2024-01-05 24:00:00", SQL_NTS },
        { "2024-01-05 12:60:00", SQL_NTS },
        { "2024-01-05 12:00:60", SQL_NTS },
        { "2024-01-05 12:00", SQL_NTS },
        { "2024-01-05T12:00:00", SQL_NTS },
        { "2024-01-05 12:00:00.5", SQL_NTS },
        { "2024/01/05", SQL_NTS },
        { "05-01-2024", SQL_NTS },
        { "-2024-01-05", SQL_NTS },
        { "+2024-01-05", SQL_NTS },
        { "2024-01-05xyz", 10 },
        { "2024-01-05xyz", 13 },
        { "2024-01-05 10:11:12", 10 },
        { "2024-0a-05", SQL_NTS },
        { "", SQL_NTS },
        { "yesterday", SQL_NTS },
    };
    struct Format
    {
        const char * mFormat;   /* NULL: the connection's own default */
        zliInRoad    mRoad;
    };
    static const Format sFormats[] = {
        { NULL, ZLI_IN_ROAD_DATE_TEXT },
        { "SYYYY-MM-DD HH24:MI:SS", ZLI_IN_ROAD_DATE_TEXT },
        { "YYYY-MM-DD", ZLI_IN_ROAD_MEMBER },
        { "DD-MM-YYYY", ZLI_IN_ROAD_MEMBER },
    };
    constexpr SQLULEN sRows = STL_ARRAY_SIZE( sTexts );
    constexpr SQLLEN  sWidth = 32;

    for( const auto & sFormat : sFormats )
    {
        SCOPED_TRACE( sFormat.mFormat == NULL ? "default" : sFormat.mFormat );
        if( sFormat.mFormat != NULL )
        {
            ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, (SQLPOINTER)sFormat.mFormat, SQL_NTS ),
                       SQL_SUCCESS );
        }

        SQLHSTMT          sRoadStmt = AllocStmt();
        SQLHSTMT          sMemberStmt = AllocStmt();
        zlsStmt         * sStmt = (zlsStmt *)sRoadStmt;
        std::vector<char> sBuffer( sRows * sWidth, 0 );
        SQLLEN            sLengths[sRows];
        SQLUSMALLINT      sStatus[sRows];

        for( SQLULEN i = 0; i < sRows; i++ )
        {
            std::memcpy( &sBuffer[i * sWidth], sTexts[i].mText, std::strlen( sTexts[i].mText ) );
            sLengths[i] = sTexts[i].mLength;
        }
        ASSERT_EQ( SQLSetStmtAttr( sRoadStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)sRows, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( sRoadStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_DATE, 0, 0,
                                     sBuffer.data(), sWidth, sLengths ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sRoadStmt );

        zldDescRec *         sApdRec = Rec( &sStmt->mApd, 1 );
        zldDescRec *         sIpdRec = Rec( &sStmt->mIpd, 1 );
        dtlDataType          sType;
        stlInt64             sArg1;
        stlInt64             sArg2;
        dtlStringLengthUnit  sUnit;
        dtlIntervalIndicator sIndicator;
        stlErrorStack        sErrorStack;
        zliParamPlan         sPlan;

        STL_INIT_ERROR_STACK( &sErrorStack );
        ASSERT_EQ( zliInitParamBlock( sStmt, sApdRec, sIpdRec, &sType, &sArg1, &sArg2, &sUnit, &sIndicator,
                                      &sErrorStack ), STL_SUCCESS );
        ASSERT_EQ( zliPlanParamValueIN( sStmt, &sPlan, &sErrorStack ), STL_SUCCESS );
        ASSERT_EQ( sPlan.mInCount, 1 );
        EXPECT_EQ( sPlan.mIn[0].mRoad, sFormat.mRoad );

        for( SQLULEN i = 0; i < sRows; i++ )
        {
            SCOPED_TRACE( sTexts[i].mText );
            stlInt16       sRowStatus = -1;
            /* one value a row in atomic execution, else each row in the first */
            dtlDataValue * sValue = &sPlan.mIn[0].mValues[( sPlan.mIn[0].mValueCount > 1 ) ? i : 0];

            STL_INIT_ERROR_STACK( &sErrorStack );
            ASSERT_EQ( zliSetParamValueIN( sStmt, &sPlan, (stlInt64)i + 1, &sRowStatus, &sErrorStack ), STL_SUCCESS );
            sStatus[i] = (SQLUSMALLINT)sRowStatus;

            /* the member on the same text into a value of the same size */
            std::vector<stlUInt8> sOwn( sValue->mBufferSize, 0 );
            dtlDataValue          sRef = *sValue;
            stlBool               sWarning = STL_FALSE;
            stlStatus             sMemberStatus;

            sRef.mValue = sOwn.data();
            sRef.mLength = 0;
            STL_INIT_ERROR_STACK( &sErrorStack );
            sMemberStatus = zlvCCharToSqlDate( sStmt, &sBuffer[i * sWidth], &sLengths[i], sApdRec, sIpdRec, &sRef,
                                               &sWarning, &sErrorStack );
            if( stlGetErrorStackDepth( &sErrorStack ) > 0 )
            {
                zldDiagAdds( SQL_HANDLE_STMT, sMemberStmt, (stlInt64)i + 1, 1, &sErrorStack );
            }

            if( sMemberStatus != STL_SUCCESS )
            {
                EXPECT_EQ( sRowStatus, SQL_PARAM_ERROR );
                continue;
            }
            EXPECT_EQ( sRowStatus, ( sWarning == STL_TRUE ) ? SQL_PARAM_SUCCESS_WITH_INFO : SQL_PARAM_SUCCESS );
            ASSERT_EQ( sValue->mLength, sRef.mLength );
            EXPECT_EQ( std::memcmp( sValue->mValue, sRef.mValue, (size_t)sRef.mLength ), 0 );
        }
        EXPECT_EQ( AllDiag( sRoadStmt ), AllDiag( sMemberStmt ) );

        /* the table holds both outcomes under every model */
        EXPECT_NE( std::count( sStatus, sStatus + sRows, SQL_PARAM_SUCCESS ), 0 );
        EXPECT_NE( std::count( sStatus, sStatus + sRows, SQL_PARAM_ERROR ), 0 );

        SQLFreeHandle( SQL_HANDLE_STMT, sMemberStmt );
        SQLFreeHandle( SQL_HANDLE_STMT, sRoadStmt );
    }
}

} // namespace
