/*
 * zlvAllTypesPeerTest.cpp: one SELECT of the test peer returning a column
 * of each of the 25 server types, read with SQLGetData into every C type.
 * Pairs the conversion matrix accepts never answer 07006 and give the
 * value (or the data error the value calls for); refused pairs answer
 * 07006.  The text of every column and a few fixed-size results are pinned.
 */
#include <cstring>
#include <map>
#include <set>
#include <zlsPeerFixture.h>
#include <zllExtension.h>

using namespace zltest;

namespace
{

/* The 22 server types that have a value image; DECIMAL, CLOB and BLOB have none. */
constexpr int ALL_TYPES_COLUMN_COUNT = 22;

/* Every C type code an application may name, and four that no lookup accepts. */
const SQLSMALLINT gCTypes[] = {
    SQL_C_CHAR, SQL_C_WCHAR, SQL_C_LONGVARCHAR, SQL_C_BINARY, SQL_C_LONGVARBINARY,
    SQL_C_NUMERIC, SQL_C_BIT, SQL_C_BOOLEAN, SQL_C_STINYINT, SQL_C_TINYINT, SQL_C_UTINYINT,
    SQL_C_SSHORT, SQL_C_SHORT, SQL_C_USHORT, SQL_C_SLONG, SQL_C_LONG, SQL_C_ULONG, SQL_C_SBIGINT,
    SQL_C_UBIGINT, SQL_C_FLOAT, SQL_C_DOUBLE, SQL_C_TYPE_DATE, SQL_C_TYPE_TIME, SQL_C_TYPE_TIMESTAMP,
    SQL_C_TIME_TZ, SQL_C_TIMESTAMP_TZ, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113,
    3, 9, 10, 11,
};

/* The target groups of the server-to-application matrix, written out. */
const std::set<int> gText    = { SQL_C_CHAR, SQL_C_WCHAR, SQL_C_LONGVARCHAR, SQL_C_BINARY, SQL_C_LONGVARBINARY };
const std::set<int> gInts    = { SQL_C_STINYINT, SQL_C_TINYINT, SQL_C_UTINYINT, SQL_C_SSHORT, SQL_C_SHORT,
                                 SQL_C_USHORT, SQL_C_SLONG, SQL_C_LONG, SQL_C_ULONG, SQL_C_SBIGINT, SQL_C_UBIGINT };
const std::set<int> gFloats  = { SQL_C_FLOAT, SQL_C_DOUBLE };
// The TIME columns write out { 92, 93, 94, 95 } instead of using this set, because a time without
// a date cannot become 91, the plain date.
const std::set<int> gDates   = { 91, 92, 93, 94, 95 };
const std::set<int> gYm      = { 101, 102, 107 };
const std::set<int> gDs      = { 103, 104, 105, 106, 108, 109, 110, 111, 112, 113 };
// Overlaps gYm in 107 and gDs in 108 to 113. It is kept apart because approximate numbers accept
// these codes but not the single-field ones, and because ExpectedDataErrors walks it to list the
// pairs that are accepted and still fail.
const std::set<int> gMulti   = { 107, 108, 109, 110, 111, 112, 113 };
// Exactly gYm and gDs together, which share no code. A new interval code has to go into this set
// and into one of those two.
const std::set<int> gAllIv   = { 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113 };

// Merges the groups into one set. A code present in several groups is kept once, so overlapping
// arguments do no harm, and a bare inner brace list such as { SQL_C_NUMERIC, SQL_C_BIT } becomes a
// set of its own.
std::set<int> Union( std::initializer_list<std::set<int>> aSets )
{
    std::set<int> sAll;

    for( const std::set<int> & sSet : aSets )
    {
        sAll.insert( sSet.begin(), sSet.end() );
    }
    return sAll;
}

/* One column of the SELECT: its declaration for the peer, its value, the C types it accepts and its text. */
struct Column
{
    // Members of a JSON object without the braces: Rules puts the "name" member in front and
    // closes the object.
    const char    * mDeclaration;
    // Pasted unquoted into the row, so a string value has to bring its own JSON quotes, as "1"
    // does for CHAR where NUMBER has a bare 1.
    const char    * mValue;       /* JSON */
    // Holds the pairs the matrix lets through, including those that then fail on the value;
    // ExpectedDataErrors lists the latter. An entry there for a code missing here would never be
    // looked at, since the 07006 check comes first.
    std::set<int>   mAccepted;
    const char    * mText;        /* SQL_C_CHAR, nullptr where no text conversion exists */
};

// Has to stand after the groups and before gColumns: these objects are initialised at run time in
// the order of their definitions, and a set used earlier would not be constructed yet.
const std::set<int> gNumberTargets = Union( { gText, gInts, gFloats, { SQL_C_NUMERIC, SQL_C_BIT } } );

// The position in this table is the column number used everywhere else: ExpectedDataErrors names
// columns 1 to 10 and 20, the text test keeps a parallel array, and the fixed-size test picks 7,
// 16, 18, 19 and 20. Inserting a row in the middle means renumbering them all. With fewer rows
// than ALL_TYPES_COLUMN_COUNT the table still compiles, but the rest get null strings that Rules
// would append.
const Column gColumns[ALL_TYPES_COLUMN_COUNT] = {
    { R"("type": "BOOLEAN")", "true", Union( { gNumberTargets, { SQL_C_BOOLEAN } } ), "TRUE" },
    { R"("type": "NATIVE_SMALLINT")", "1", Union( { gNumberTargets, gAllIv } ), "1" },
    { R"("type": "NATIVE_INTEGER")", "1", Union( { gNumberTargets, gAllIv } ), "1" },
    { R"("type": "NATIVE_BIGINT")", "1", Union( { gNumberTargets, gAllIv } ), "1" },
    { R"("type": "NATIVE_REAL")", "1.0", Union( { gNumberTargets, gMulti } ), "1" },
    { R"("type": "NATIVE_DOUBLE")", "1.0", Union( { gNumberTargets, gMulti } ), "1" },
    { R"("type": "FLOAT", "precision": 53)", R"({"number": "1"})", Union( { gNumberTargets, gMulti } ), "1" },
    { R"("type": "NUMBER", "precision": 10, "scale": 0)", "1", Union( { gNumberTargets, gAllIv } ), "1" },
    { R"("type": "CHAR", "precision": 1)", R"("1")",
      Union( { gNumberTargets, gDates, gAllIv, { SQL_C_BOOLEAN } } ), "1" },
    { R"("type": "VARCHAR", "precision": 10)", R"("1")",
      Union( { gNumberTargets, gDates, gAllIv, { SQL_C_BOOLEAN } } ), "1" },
    { R"("type": "LONG VARCHAR")", R"("1")", Union( { gNumberTargets, gDates, gAllIv, { SQL_C_BOOLEAN } } ), "1" },
    { R"("type": "BINARY", "precision": 1)", R"("01")", gText, "01" },
    { R"("type": "VARBINARY", "precision": 4)", R"("01")", gText, "01" },
    { R"("type": "LONG VARBINARY")", R"("01")", gText, "01" },
    { R"("type": "DATE")", R"("2024-01-31")", Union( { gText, gDates } ), nullptr },
    { R"("type": "TIME", "precision": 6)", R"("12:34:56")", Union( { gText, { 92, 93, 94, 95 } } ), nullptr },
    { R"("type": "TIMESTAMP", "precision": 6)", R"("2024-01-31 12:34:56")", Union( { gText, gDates } ), nullptr },
    { R"("type": "TIME WITH TIME ZONE", "precision": 6)", R"("12:34:56+09:00")",
      Union( { gText, { 92, 93, 94, 95 } } ), nullptr },
    { R"("type": "TIMESTAMP WITH TIME ZONE", "precision": 6)", R"("2024-01-31 12:34:56+09:00")",
      Union( { gText, gDates } ), nullptr },
    { R"("type": "INTERVAL YEAR TO MONTH", "interval": "YEAR", "precision": 2)", R"("1")",
      Union( { gText, gInts, gYm, { SQL_C_NUMERIC } } ), nullptr },
    { R"("type": "INTERVAL DAY TO SECOND", "interval": "DAY TO SECOND", "precision": 2, "scale": 6)",
      R"("3 04:05:06.5")", Union( { gText, gDs } ), nullptr },
    { R"("type": "ROWID")", R"("AAAAAAAAAAAAAAAAAAAAAAA")", { SQL_C_CHAR, SQL_C_WCHAR, SQL_C_LONGVARCHAR }, nullptr },
};

// Rules turns gColumns into the peer's script, ReadAll runs the scripted SELECT and reads the row
// in one C type, and the tests compare the outcomes by column index. The statement, connection and
// peer come from the base fixture.
class AllTypesTest : public StmtPeerTest
{
protected:
    // Builds one JSON document: first the statement "SELECT ALL TYPES" with 22 columns and a
    // single row, then one "SELECT IMAGELESS ..." statement for each type without a value image.
    std::string Rules() override
    {
        std::string sColumns;
        std::string sRow;

        for( int i = 0; i < ALL_TYPES_COLUMN_COUNT; i++ )
        {
            // For column 0 this yields {"name": "C0", "type": "BOOLEAN"}; later columns get a
            // leading comma and space.
            sColumns += std::string( ( i == 0 ) ? "" : ", " ) + R"({"name": "C)" + std::to_string( i ) + R"(", )" +
                        gColumns[i].mDeclaration + "}";
            sRow += std::string( ( i == 0 ) ? "" : ", " ) + gColumns[i].mValue;
        }
        std::string sImageless;
        for( const char * sType : { "DECIMAL", "CLOB", "BLOB" } )
        {
            // The leading comma is unconditional because these entries always follow the ALL TYPES
            // statement in the array.
            sImageless += std::string( R"(, {"match": "SELECT IMAGELESS )" ) + sType +
                          R"(", "columns": [{"name": "X", "type": ")" + sType + R"("}], "rows": [[{"raw": "01"}]]})";
        }
        return R"({"statements": [{"match": "SELECT ALL TYPES", "columns": [)" + sColumns + R"(], "rows": [[)" +
               sRow + "]]}" + sImageless + "]}";
    }

    /* Runs the SELECT and reads every column into aCType; the return code and SQLSTATE of each. */
    struct Outcome
    {
        SQLRETURN   mReturn;
        std::string mSqlState;
        SQLLEN      mIndicator;
        // Aligned to 8 so that the driver may store any of the C structures straight into it, and
        // larger than the 200 bytes offered to SQLGetData.
        alignas( 8 ) unsigned char mBuffer[256];
    };

    // Executes the SELECT afresh on each call, so no read position is carried over from one C type
    // to the next. A column that fails does not end the loop: refused pairs are part of what the
    // callers check.
    std::vector<Outcome> ReadAll( SQLSMALLINT aCType )
    {
        std::vector<Outcome> sOutcomes( ALL_TYPES_COLUMN_COUNT );

        // Closes the cursor left open by an earlier ReadAll; executing again on an open cursor
        // would be an invalid cursor state. With no cursor open the call does nothing and still
        // succeeds.
        EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );
        EXPECT_EQ( ExecDirect( "SELECT ALL TYPES" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

        for( int i = 0; i < ALL_TYPES_COLUMN_COUNT; i++ )
        {
            Outcome                 & sOut = sOutcomes[i];
            // The two long varying C types take the address of this length-and-pointer record as
            // target, not the address of the data. It points at the same buffer, so callers find
            // the bytes in mBuffer either way.
            SQL_LONG_VARYING_BUFFER   sLong = { 200, sOut.mBuffer };
            void                    * sTarget = sOut.mBuffer;

            // The fill is not zero, so a text delivered without its terminator does not pass as a
            // correct string.
            std::memset( sOut.mBuffer, 0xEE, sizeof( sOut.mBuffer ) );
            if( ( aCType == SQL_C_LONGVARCHAR ) || ( aCType == SQL_C_LONGVARBINARY ) )
            {
                sTarget = &sLong;
            }
            // A value that is neither a length nor SQL_NULL_DATA (-1), so the matrix test can tell
            // that the indicator was really written.
            sOut.mIndicator = -99;
            sOut.mReturn = SQLGetData( mStmt, i + 1, aCType, sTarget, 200, &sOut.mIndicator );
            // Fetched before the next SQLGetData, because each ODBC call on the handle discards
            // the diagnostics of the one before.
            sOut.mSqlState = ( sOut.mReturn == SQL_SUCCESS ) ? "" : FirstSqlState( SQL_HANDLE_STMT, mStmt );
        }
        return sOutcomes;
    }
};

/*
 * Accepted pairs whose value the C type cannot hold, with the data error
 * they answer instead (column, C type) -> SQLSTATE.
 */
std::map<std::pair<int, int>, std::string> ExpectedDataErrors()
{
    std::map<std::pair<int, int>, std::string> sErrors;

    // Columns 1 to 7 are the numeric ones. BOOLEAN, column 0, is left out because it accepts no
    // interval code at all and answers 07006.
    for( int sColumn : { 1, 2, 3, 4, 5, 6, 7 } )
    {
        for( int sCType : gMulti )
        {
            /* a number has no multi-field interval form */
            sErrors[{ sColumn, sCType }] = "22015";
        }
    }
    for( int sColumn : { 8, 9, 10 } )
    {
        /* "1" is no date, no boolean word and no multi-field interval literal (it reads as a time) */
        for( int sCType : Union( { { SQL_C_TYPE_DATE, SQL_C_BOOLEAN }, gMulti } ) )
        {
            sErrors[{ sColumn, sCType }] = "22018";
        }
    }
    /* 76 hours fit the default leading precision of 2; 4625 minutes and 277506 seconds do not */
    for( int sCType : { 105, 106, 113 } )
    {
        // From "3 04:05:06.5": 3 * 24 + 4 = 76 hours, 76 * 60 + 5 = 4625 minutes, 4625 * 60 + 6 =
        // 277506 seconds. Two digits hold the first but not the other two.
        sErrors[{ 20, sCType }] = "22015";
    }
    return sErrors;
}

// The expectations are tried from the earliest refusal to the latest: unknown C type, pair outside
// the matrix, value that does not fit, success. The order matters because an earlier refusal hides
// the later ones.
TEST_F( AllTypesTest, EveryAcceptedPairConvertsAndEveryOtherAnswers07006 )
{
    const std::map<std::pair<int, int>, std::string> sDataErrors = ExpectedDataErrors();

    for( SQLSMALLINT sCType : gCTypes )
    {
        std::vector<Outcome> sOutcomes = ReadAll( sCType );

        for( int i = 0; i < ALL_TYPES_COLUMN_COUNT; i++ )
        {
            const Outcome & sOut = sOutcomes[i];
            auto            sError = sDataErrors.find( { i, sCType } );

            SCOPED_TRACE( "column " + std::to_string( i ) + " (" + gColumns[i].mDeclaration + ") C type " +
                          std::to_string( sCType ) );
            // Has to come before the mAccepted check: these four codes are in no accepted set, so
            // that branch would expect 07006 for them.
            if( ( sCType == 3 ) || ( ( sCType >= 9 ) && ( sCType <= 11 ) ) )
            {
                /* not a C type at all: refused by the call before any lookup */
                EXPECT_EQ( sOut.mReturn, SQL_ERROR );
                EXPECT_EQ( sOut.mSqlState, "HY003" );
            }
            else if( gColumns[i].mAccepted.count( sCType ) == 0 )
            {
                EXPECT_EQ( sOut.mReturn, SQL_ERROR );
                EXPECT_EQ( sOut.mSqlState, "07006" );
            }
            else if( sError != sDataErrors.end() )
            {
                EXPECT_EQ( sOut.mReturn, SQL_ERROR );
                EXPECT_EQ( sOut.mSqlState, sError->second );
            }
            else
            {
                // SQL_SUCCESS_WITH_INFO counts as converted, since an accepted pair may lose part
                // of its value, as a timestamp read as a plain date loses 12:34:56.
                EXPECT_TRUE( ( sOut.mReturn == SQL_SUCCESS ) || ( sOut.mReturn == SQL_SUCCESS_WITH_INFO ) )
                    << sOut.mReturn << " " << sOut.mSqlState << " " << FirstMessage( SQL_HANDLE_STMT, mStmt );
                EXPECT_NE( sOut.mIndicator, -99 );
            }
        }
    }
}

TEST_F( AllTypesTest, TextFormsOfEveryColumn )
{
    std::vector<Outcome> sOutcomes = ReadAll( SQL_C_CHAR );
    // Parallel to gColumns. The texts are the normalised forms, not the input: the date gains a
    // midnight time, precision 6 gives six fraction digits, and the interval "1" with leading
    // precision 2 becomes "+01-00".
    const char * sExpected[ALL_TYPES_COLUMN_COUNT] = {
        "TRUE", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "01", "01", "01",
        "2024-01-31 00:00:00", "12:34:56.000000", "2024-01-31 12:34:56.000000", "12:34:56.000000 +09:00",
        "2024-01-31 12:34:56.000000 +09:00", "+01-00", "+03 04:05:06.500000", "AAAAAAAAAAAAAAAAAAAAAAA",
    };

    for( int i = 0; i < ALL_TYPES_COLUMN_COUNT; i++ )
    {
        SCOPED_TRACE( "column " + std::to_string( i ) );
        EXPECT_EQ( sOutcomes[i].mReturn, SQL_SUCCESS );
        EXPECT_STREQ( (const char *)sOutcomes[i].mBuffer, sExpected[i] );
        // The indicator counts the characters without the terminator, so "TRUE" reports 4.
        EXPECT_EQ( sOutcomes[i].mIndicator, (SQLLEN)std::strlen( sExpected[i] ) );
    }
}

TEST_F( AllTypesTest, FixedSizeTargetsCarryTheValue )
{
    std::vector<Outcome> sLongs = ReadAll( SQL_C_SLONG );
    // These are exactly the columns whose mAccepted contains SQL_C_SLONG; the others answer 07006
    // and leave nothing to compare. Column 19 is the interval of one year, which converts as its
    // single field.
    for( int i : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19 } )
    {
        SQLINTEGER sValue;
        std::memcpy( &sValue, sLongs[i].mBuffer, sizeof( sValue ) );
        EXPECT_EQ( sValue, 1 ) << "column " << i;
        EXPECT_EQ( sLongs[i].mIndicator, 4 ) << "column " << i;
    }

    std::vector<Outcome> sStamps = ReadAll( SQL_C_TYPE_TIMESTAMP );
    SQL_TIMESTAMP_STRUCT sStamp;
    std::memcpy( &sStamp, sStamps[16].mBuffer, sizeof( sStamp ) );
    EXPECT_EQ( sStamp.year, 2024 );
    EXPECT_EQ( sStamp.month, 1 );
    EXPECT_EQ( sStamp.day, 31 );
    EXPECT_EQ( sStamp.hour, 12 );
    EXPECT_EQ( sStamp.minute, 34 );
    EXPECT_EQ( sStamp.second, 56 );
    // Six 2-byte fields and the 4-byte fraction make 16.
    EXPECT_EQ( sStamps[16].mIndicator, 16 );

    std::vector<Outcome> sZoned = ReadAll( SQL_C_TIMESTAMP_TZ );
    SQL_TIMESTAMP_TZ_STRUCT sZone;
    std::memcpy( &sZone, sZoned[18].mBuffer, sizeof( sZone ) );
    // The hour stays in the value's own zone: 12 with an offset of +9, not 3 as it would be in
    // UTC.
    EXPECT_EQ( sZone.hour, 12 );
    EXPECT_EQ( sZone.timezone_hour, 9 );
    EXPECT_EQ( sZone.timezone_minute, 0 );
    EXPECT_EQ( sZoned[18].mIndicator, 20 );

    std::vector<Outcome> sIntervals = ReadAll( 110 /* day to second */ );
    SQL_INTERVAL_STRUCT sInterval;
    std::memcpy( &sInterval, sIntervals[20].mBuffer, sizeof( sInterval ) );
    EXPECT_EQ( sInterval.interval_type, SQL_IS_DAY_TO_SECOND );
    EXPECT_EQ( sInterval.intval.day_second.day, 3u );
    EXPECT_EQ( sInterval.intval.day_second.hour, 4u );
    EXPECT_EQ( sInterval.intval.day_second.minute, 5u );
    EXPECT_EQ( sInterval.intval.day_second.second, 6u );
    // The size of the whole structure: 4 bytes of type, 2 of sign, 2 of padding and five 4-byte
    // fields.
    EXPECT_EQ( sIntervals[20].mIndicator, 28 );

    std::vector<Outcome> sNumerics = ReadAll( SQL_C_NUMERIC );
    SQL_NUMERIC_STRUCT sNumeric;
    std::memcpy( &sNumeric, sNumerics[7].mBuffer, sizeof( sNumeric ) );
    EXPECT_EQ( sNumeric.sign, 1 );
    // The magnitude is stored with the lowest byte first, so the value 1 lies in val[0]. The
    // structure is 19 bytes: precision, scale, sign and 16 bytes of magnitude.
    EXPECT_EQ( sNumeric.val[0], 1 );
    EXPECT_EQ( sNumerics[7].mIndicator, 19 );
}

/*
 * A result column of a type that has no value image cannot be laid out:
 * the statement fails with a diagnostic and the connection, whose reply
 * was left half read, reports the broken link instead of reading on.
 */
TEST_F( AllTypesTest, ResultsOfTypesWithoutAValueImageFailPlainly )
{
    for( const char * sType : { "DECIMAL", "CLOB", "BLOB" } )
    {
        SCOPED_TRACE( sType );
        EXPECT_EQ( ExecDirect( std::string( "SELECT IMAGELESS " ) + sType ), SQL_ERROR );
        EXPECT_NE( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "" );
        // This statement is valid and works on a healthy connection, so 08S01 here shows that the
        // link itself was given up, not just the one result.
        EXPECT_EQ( ExecDirect( "SELECT ALL TYPES" ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" );

        // The broken connection cannot be reused, so each round ends with a new one. The statement
        // goes first, as it belongs to the connection being closed.
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mStmt ), SQL_SUCCESS );
        // If one of the ASSERTs below leaves the test, mStmt must not still hold the freed handle.
        mStmt = SQL_NULL_HSTMT;
        EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
        std::string sIn = "HOST=127.0.0.1;PORT=" + std::to_string( mPeer.port() ) + ";UID=u1;PWD=secret;";
        ASSERT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sIn.c_str(), SQL_NTS, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ), SQL_SUCCESS );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &mStmt ), SQL_SUCCESS );
    }
    // After the last reconnect the full SELECT works again, so the failures stayed with the old
    // connections.
    std::vector<Outcome> sOutcomes = ReadAll( SQL_C_CHAR );
    EXPECT_STREQ( (const char *)sOutcomes[0].mBuffer, "TRUE" );
}

}  // namespace
