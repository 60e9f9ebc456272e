/*
 * zlrGetDataTest.cpp: SQLGetData piece by piece, SQLCloseCursor, SQLSetPos
 * and the cursor names, against the test peer.
 */
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

/*
 * A long text of one-, two-, three- and four-byte UTF-8 characters, longer
 * than the first buffer a long value gets, so its buffer has to grow.
 */
std::string LongText( size_t aBytes = 20000 )
{
    // One piece for each UTF-8 length, 1 to 4 bytes, plus two more plain characters, so cuts at
    // fixed byte counts fall at changing places within characters.
    const char * sPieces[] = { "a", "\xc3\xa9", "\xed\x95\x9c", "\xf0\x9f\x98\x80", "Z", "0" };
    std::string  sText;

    // Stops at the first whole piece that reaches aBytes, so no character is cut and the text may
    // run up to three bytes over. 20000 gives 20001 bytes and 3000 gives 3002, which is why the
    // tests compare with sText.size() or a second LongText call and not with the number asked for.
    for( int i = 0; sText.size() < aBytes; i++ )
    {
        sText += sPieces[( i * 7 + i / 5 ) % 6];
    }
    return sText;
}

/* The UTF-16 form of a UTF-8 text (the test's own decoder). */
std::u16string ToUtf16( const std::string & aText )
{
    // The input must be well-formed UTF-8. The character's length is taken from its first byte
    // alone, and the bytes after it are neither checked nor compared with the end of the text.
    std::u16string sResult;
    size_t         i = 0;

    while( i < aText.size() )
    {
        unsigned char sByte = aText[i];
        char32_t      sCode;
        int           sLength = ( sByte < 0x80 ) ? 1 : ( sByte < 0xE0 ) ? 2 : ( sByte < 0xF0 ) ? 3 : 4;

        // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9 that leaves 3, and the loop below makes ( 3 << 6 ) | 0x29 =
        // 0xE9.
        sCode = ( sLength == 1 ) ? sByte : ( sByte & ( 0x3F >> ( sLength - 1 ) ) );
        for( int k = 1; k < sLength; k++ )
        {
            sCode = ( sCode << 6 ) | ( aText[i + k] & 0x3F );
        }
        if( sCode >= 0x10000 )
        {
            // A character above U+FFFF becomes two units. F0 9F 98 80 is U+1F600; less 0x10000 it
            // is 0xF600, whose upper bits give D83D and whose lower ten bits give DE00. It
            // therefore counts as two units, four bytes, in the lengths the wide read is checked
            // against.
            sCode -= 0x10000;
            sResult.push_back( (char16_t)( 0xD800 + ( sCode >> 10 ) ) );
            sResult.push_back( (char16_t)( 0xDC00 + ( sCode & 0x3FF ) ) );
        }
        else
        {
            sResult.push_back( (char16_t)sCode );
        }
        i += sLength;
    }
    return sResult;
}

/* Character values read as SQL_C_DOUBLE and SQL_C_FLOAT: the value, or the state refused with. */
struct ApproximateReadCase
{
    const char * mText;
    const char * mDoubleState;   /* "" when read */
    // Not looked at when mDoubleState names a state, and the same goes for mFloat with
    // mFloatState; the 0 there is only a filler.
    double       mDouble;
    const char * mFloatState;
    float        mFloat;
};

// The order matters: ApproximateRows makes one result row from each entry and the test fetches
// them in step with this table, so a new entry needs no other change. The two texts near
// 3.40282e38 lie on either side of the point halfway between FLT_MAX and the next power of two:
// the lower one rounds down to FLT_MAX, the higher one is out of range.
const ApproximateReadCase gApproximateReads[] = {
    { "0.3", "", 0.3, "", 0.3f },
    { "1234567", "", 1234567.0, "", 1234567.0f },
    { "123456789012345678", "", 123456789012345678.0, "", 123456789012345678.0f },
    { "-0.000123", "", -0.000123, "", -0.000123f },
    { "1.7976931348623157e308", "", DBL_MAX, "22003", 0 },
    { "3.4028235e38", "", 3.4028235e38, "", FLT_MAX },
    { "3.4028236e38", "", 3.4028236e38, "22003", 0 },
    { "1e-50", "", 1e-50, "", 0.0f },
    /* too small for a double is an underflow there, and still only too small for a float */
    { "2.4703282292062327e-324", "22003", 0, "", 0.0f },
    { "1e-400", "22003", 0, "", 0.0f },
};

/* NUMBER values just off a halfway point between two doubles or two floats, and at the float's ends. */
const char * const gNumberReads[] = {
    "9007199254740993.00000001",
    "-9007199254740992.99999999",
    "16777217.0000000001",
    "0.1",
    "123456789012345678901234567890123456.78",
    "-5.5511151231257827021181583404541015625E-17",
    "7.21384057623410987123409871234E87",
    "-1.2345678901234567890123456789012345E-100",
    "9.9999999999999999999999999999999999999E125",
    "1E-130",
    "3.4028235677973366163753939545814256E38",
    "3.4028235677973366163753939545814257E38",
    "1.4E-45",
};

// Fixture for the tests here. Rules gives the peer its canned results, and a test picks one by
// executing the statement text in its "match" entry. Column types, row counts and values are
// relied on by the tests, so a change to a rule has to be matched in the test that runs it.
class GetDataTest : public StmtPeerTest
{
protected:
    std::string Rules() override
    {
        // The JSON is cut open where generated text goes in. Each raw string ends at )" and the
        // quote just before that belongs to the JSON, so the spliced value lands between quotes.
        // Nothing escapes it, so LongText and the tables may not contain a quote or a backslash.
        return std::string( R"({"statements": [
            {"match": "SELECT LONG TEXT", "columns": [{"name": "L", "type": "LONG VARCHAR"},
                                                      {"name": "V", "type": "VARCHAR", "precision": 4000}],
             "rows": [[")" ) + LongText() + R"(", ")" + LongText( 3000 ) + R"("], ["short", "s"]]},
            {"match": "SELECT TEN", "columns": [{"name": "T", "type": "VARCHAR", "precision": 10}],
             "rows": [["ABCDEFGHIJ"]]},
            {"match": "SELECT THREE COLUMNS", "columns": [{"name": "A", "type": "VARCHAR", "precision": 10},
                                                          {"name": "B", "type": "VARCHAR", "precision": 10},
                                                          {"name": "C", "type": "VARCHAR", "precision": 10}],
             "rows": [["aaaa", null, "cccccc"]]},
            {"match": "SELECT WITH DELETED", "columns": [{"name": "A", "type": "VARCHAR", "precision": 10}],
             "rows": [["one"], {"status": 4}, ["three"]]},
            {"match": "SELECT FIVE", "columns": [{"name": "A", "type": "VARCHAR", "precision": 10}],
             "rows": [["r1"], ["r2"], ["r3"], ["r4"], ["r5"]]},
            {"match": "SELECT FLOAT TEXTS", "columns": [{"name": "D", "type": "VARCHAR", "precision": 40},
                                                        {"name": "F", "type": "VARCHAR", "precision": 40}],
             "rows": [)" + ApproximateRows() + R"(]},
            {"match": "SELECT NUMBER VALUES", "columns": [{"name": "D", "type": "NUMBER"},
                                                          {"name": "F", "type": "NUMBER"}],
             "rows": [)" + NumberRows() + R"(]}
        ]})";
    }

    static std::string NumberRows()
    {
        std::string sRows;

        for( const char * sText : gNumberReads )
        {
            // The same number goes into both columns, so the double and the float reading each get
            // a column that has not been read yet. The separator is left out while sRows is empty.
            // For 0.1 the row is [{"number": "0.1"}, {"number": "0.1"}].
            sRows += std::string( sRows.empty() ? "" : ", " ) + "[{\"number\": \"" + sText + "\"}, {\"number\": \"" +
                     sText + "\"}]";
        }
        return sRows;
    }

    static std::string ApproximateRows()
    {
        std::string sRows;

        for( const ApproximateReadCase & sCase : gApproximateReads )
        {
            // Built like NumberRows, but with plain JSON strings, because these columns are
            // VARCHAR and the text itself has to reach the driver.
            sRows += std::string( sRows.empty() ? "" : ", " ) + "[\"" + sCase.mText + "\", \"" + sCase.mText + "\"]";
        }
        return sRows;
    }

    zlsStmt * Stmt() { return (zlsStmt *)mStmt; }

    /* Reads a column to its end in pieces of aBufferLength bytes; the pieces, and the lengths reported. */
    std::string ReadCharPieces( SQLUSMALLINT aColumn, SQLLEN aBufferLength, std::vector<SQLLEN> * aLengths )
    {
        // Each call gives at most aBufferLength - 1 bytes of text, since the terminator takes one.
        // The column is left read to its end, so a caller that wants it again must read another
        // column first.
        std::vector<char> sBuffer( aBufferLength );
        std::string       sWhole;
        SQLLEN            sLength = 0;
        SQLRETURN         sReturn;

        // SQL_SUCCESS_WITH_INFO means more is to come and SQL_SUCCESS marks the last piece.
        // SQL_NO_DATA on the very first call leaves the result empty, which the caller's
        // comparison then shows.
        while( ( sReturn = SQLGetData( mStmt, aColumn, SQL_C_CHAR, sBuffer.data(), aBufferLength, &sLength ) ) !=
               SQL_NO_DATA )
        {
            EXPECT_TRUE( ( sReturn == SQL_SUCCESS ) || ( sReturn == SQL_SUCCESS_WITH_INFO ) )
                << FirstMessage( SQL_HANDLE_STMT, mStmt );
            // The check above only records a failure, because a function that returns a value
            // cannot use ASSERT. Without this break an SQL_ERROR, which is not SQL_NO_DATA, would
            // keep the loop running.
            if( ( sReturn != SQL_SUCCESS ) && ( sReturn != SQL_SUCCESS_WITH_INFO ) )
            {
                break;
            }
            if( aLengths != nullptr )
            {
                aLengths->push_back( sLength );
            }
            // Appends up to the terminator, so the driver must end every piece with one. This has
            // to come before the extra call below, which is handed the same buffer and length.
            sWhole += sBuffer.data();
            if( sReturn == SQL_SUCCESS )
            {
                /* the last piece: the next call has nothing left */
                EXPECT_EQ( SQLGetData( mStmt, aColumn, SQL_C_CHAR, sBuffer.data(), aBufferLength, &sLength ),
                           SQL_NO_DATA );
                break;
            }
        }
        return sWhole;
    }
};

TEST_F( GetDataTest, LongTextReadInSmallBuffersArrivesWholeWithEachCharacterOnce )
{
    const std::string sText = LongText();

    ASSERT_EQ( ExecDirect( "SELECT LONG TEXT" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

    // 7 leaves six bytes of text per call, so the 20001 bytes take over 3000 calls; 8193 leaves
    // 8192 and takes at least three.
    for( SQLLEN sBufferLength : { 7, 64, 8193 } )
    {
        SCOPED_TRACE( sBufferLength );
        std::vector<SQLLEN> sLengths;
        // Works in every round only because the round before ended on column 2. Without that
        // switch column 1 would still be at its end and the result would be empty.
        EXPECT_EQ( ReadCharPieces( 1, sBufferLength, &sLengths ), sText );
        // Ends the test here if nothing was read, as the next check takes the first element.
        ASSERT_FALSE( sLengths.empty() );
        /* each call reports what was left before it */
        EXPECT_EQ( sLengths[0], (SQLLEN)sText.size() );

        /* reading another column and coming back starts again */
        EXPECT_EQ( ReadCharPieces( 2, 100, nullptr ), LongText( 3000 ) );
    }

    /* the wide form: UTF-16 pieces, lengths in bytes */
    std::u16string sWhole;
    // Room for four UTF-16 units and a terminator. Column 2 was read last, so column 1 starts from
    // its beginning again although the type asked for has changed.
    SQLWCHAR       sWide[5];
    SQLLEN         sLength = 0;
    SQLRETURN      sReturn;
    bool           sFirst = true;
    // SQLGetData takes the buffer length in bytes for wide text too, hence sizeof and not the
    // number of elements.
    while( ( sReturn = SQLGetData( mStmt, 1, SQL_C_WCHAR, sWide, sizeof( sWide ), &sLength ) ) != SQL_NO_DATA )
    {
        ASSERT_TRUE( ( sReturn == SQL_SUCCESS ) || ( sReturn == SQL_SUCCESS_WITH_INFO ) )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );
        if( sFirst == true )
        {
            // Only the first call reports the whole value, here 10910 units or 21820 bytes. Later
            // calls report what is left.
            EXPECT_EQ( sLength, (SQLLEN)( 2 * ToUtf16( sText ).size() ) );
            sFirst = false;
        }
        // The cast, like the factor of two above, rests on SQLWCHAR being a two-byte unit.
        // Appending stops at the terminator.
        sWhole += (char16_t *)sWide;
    }
    EXPECT_EQ( sWhole, ToUtf16( sText ) );

    /* the second row's value is short again: the grown buffer serves it */
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
    // Two characters fit beside the terminator, so the value comes as "sh", "or" and "t".
    EXPECT_EQ( ReadCharPieces( 1, 3, nullptr ), "short" );
}

TEST_F( GetDataTest, TextInAFourByteBufferComesThreeCharactersAtATime )
{
    SQLCHAR   sBuffer[4];
    SQLLEN    sLength = 0;
    struct Piece { SQLRETURN mReturn; const char * mText; SQLLEN mLength; };
    // The length is what remained before the call, not what was copied: 10, then 10 - 3 = 7, then
    // 4, then 1. The last character fits with its terminator, so that call alone returns
    // SQL_SUCCESS.
    const Piece sPieces[] =
    {
        { SQL_SUCCESS_WITH_INFO, "ABC", 10 },
        { SQL_SUCCESS_WITH_INFO, "DEF", 7 },
        { SQL_SUCCESS_WITH_INFO, "GHI", 4 },
        { SQL_SUCCESS, "J", 1 },
    };

    ASSERT_EQ( ExecDirect( "SELECT TEN" ), SQL_SUCCESS );
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
    for( const Piece & sPiece : sPieces )
    {
        SCOPED_TRACE( sPiece.mText );
        EXPECT_EQ( SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sLength ), sPiece.mReturn );
        EXPECT_STREQ( (char *)sBuffer, sPiece.mText );
        EXPECT_EQ( sLength, sPiece.mLength );
        if( sPiece.mReturn == SQL_SUCCESS_WITH_INFO )
        {
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "01004" );
        }
    }
    EXPECT_EQ( SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sLength ), SQL_NO_DATA );

    /* SQL_C_DEFAULT of a text column is text */
    EXPECT_EQ( SQLFetch( mStmt ), SQL_NO_DATA );
}

TEST_F( GetDataTest, NullsAndSwitchingColumns )
{
    // Smaller than both texts of the row, so each read of them is cut short and leaves the column
    // partly read. The switching checks below depend on that.
    SQLCHAR sBuffer[4];
    SQLLEN  sLength = 0;

    ASSERT_EQ( ExecDirect( "SELECT THREE COLUMNS" ), SQL_SUCCESS );
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );

    /* a NULL: SQL_NULL_DATA once, then nothing; without an indicator 22002 */
    EXPECT_EQ( SQLGetData( mStmt, 2, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sLength ), SQL_SUCCESS );
    EXPECT_EQ( sLength, SQL_NULL_DATA );
    EXPECT_EQ( SQLGetData( mStmt, 2, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sLength ), SQL_NO_DATA );
    // The NULL has already been handed out and the call before this one returned SQL_NO_DATA, yet
    // a missing indicator is still reported as an error.
    EXPECT_EQ( SQLGetData( mStmt, 2, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), NULL ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "22002" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Indicator variable required but not supplied : StrLen_or_IndPtr was a null pointer and NULL data "
               "was retrieved." );

    /* column 3, then 1, then 3 again: 3 starts from its beginning */
    EXPECT_EQ( SQLGetData( mStmt, 3, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sLength ), SQL_SUCCESS_WITH_INFO );
    // Three of the six characters are left unread when the test moves on to column 1.
    EXPECT_STREQ( (char *)sBuffer, "ccc" );
    EXPECT_EQ( SQLGetData( mStmt, 1, SQL_C_DEFAULT, sBuffer, sizeof( sBuffer ), &sLength ), SQL_SUCCESS_WITH_INFO );
    EXPECT_STREQ( (char *)sBuffer, "aaa" );
    EXPECT_EQ( sLength, 4 );
    EXPECT_EQ( SQLGetData( mStmt, 3, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sLength ), SQL_SUCCESS_WITH_INFO );
    EXPECT_STREQ( (char *)sBuffer, "ccc" );
    // This length and the return code show the restart. The text cannot, because the rest of the
    // value is "ccc" as well; a continued read would have returned SQL_SUCCESS and a length of 3.
    EXPECT_EQ( sLength, 6 );
}

TEST_F( GetDataTest, DeletedRowFailsWithARecord )
{
    SQLCHAR sBuffer[8];
    SQLLEN  sLength = 0;

    ASSERT_EQ( ExecDirect( "SELECT WITH DELETED" ), SQL_SUCCESS );
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sLength ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sBuffer, "one" );

    // Fetching the deleted row succeeds; the error comes only when its data is asked for.
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sLength ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY000" );

    // The failed read leaves the cursor usable, and the next fetch moves on to the third row.
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sLength ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sBuffer, "three" );
}

TEST_F( GetDataTest, SetPosChoosesTheRowGetDataReads )
{
    SQLCHAR sBuffer[8];
    SQLLEN  sLength = 0;

    /* the server may adjust the cursor type with it (01S02) */
    ASSERT_TRUE( SQL_SUCCEEDED( SQLSetStmtAttr( mStmt, SQL_ATTR_CURSOR_SCROLLABLE, (SQLPOINTER)SQL_SCROLLABLE, 0 ) ) )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // Both attributes are set before the execution, since they shape the cursor it opens. With two
    // rows per fetch, the five rows come as 1 and 2, 3 and 4, then 5.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)2, 0 ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( "SELECT FIVE" ), SQL_SUCCESS );
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );

    /* the second rowset holds rows 3 and 4: position 2 is row 4 */
    EXPECT_EQ( SQLSetPos( mStmt, 2, SQL_POSITION, SQL_LOCK_NO_CHANGE ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Accounts( "SetPos" ).size(), 1u );
    EXPECT_EQ( SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sLength ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_STREQ( (char *)sBuffer, "r4" );

    // One past the two rows of the rowset. The row number counts within the rowset, so 3 is
    // refused although the result has a third row.
    EXPECT_EQ( SQLSetPos( mStmt, 3, SQL_POSITION, SQL_LOCK_NO_CHANGE ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY107" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Row value out of range : The value specified for the argument RowNumber was greater than the number "
               "of rows in the rowset." );
}

TEST_F( GetDataTest, CursorNamesFromTheApplicationOrTheServer )
{
    SQLCHAR     sName[200];
    SQLSMALLINT sLength = 0;

    /* without a name of its own the server names the cursor */
    EXPECT_EQ( SQLGetCursorName( mStmt, sName, sizeof( sName ), &sLength ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // Position 0 means the name starts with SQL_CUR. That prefix is kept for generated names:
    // RefusedCallsReportTheirStateAndText has an application's own name with it turned down.
    EXPECT_EQ( std::string( (char *)sName ).find( "SQL_CUR" ), 0u );
    EXPECT_EQ( sLength, (SQLSMALLINT)strlen( (char *)sName ) );

    // The longest name accepted; 128 characters are refused with 34000 in the test of refused
    // calls.
    std::string sLongest( 127, 'n' );
    EXPECT_EQ( SQLSetCursorName( mStmt, (SQLCHAR *)sLongest.c_str(), SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( SQLGetCursorName( mStmt, sName, sizeof( sName ), &sLength ), SQL_SUCCESS );
    EXPECT_EQ( std::string( (char *)sName ), sLongest );
    EXPECT_EQ( Accounts( "SetCursorName" ).size(), 1u );

    // Ten bytes hold nine characters and the terminator, while the length still reports all 127 so
    // that a caller can size its buffer.
    EXPECT_EQ( SQLGetCursorName( mStmt, sName, 10, &sLength ), SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( std::string( (char *)sName ), sLongest.substr( 0, 9 ) );
    EXPECT_EQ( sLength, 127 );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "String data, right truncated : The buffer *CursorName was not large enough to return the entire "
               "cursor name, so the cursor name was truncated. The length of the untruncated cursor name is "
               "returned in *NameLengthPtr." );

    SQLWCHAR sWide[8];
    EXPECT_EQ( SQLSetCursorNameW( mStmt, (SQLWCHAR *)u"wide\u00e9", SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The buffer length here counts characters, unlike the byte count SQLGetData takes, so it is 8
    // and not sizeof( sWide ). The length returned is in characters as well: 5, although the last
    // one takes two bytes in UTF-8.
    EXPECT_EQ( SQLGetCursorNameW( mStmt, sWide, 8, &sLength ), SQL_SUCCESS );
    EXPECT_EQ( std::u16string( (char16_t *)sWide ), u"wide\u00e9" );
    EXPECT_EQ( sLength, 5 );
}

TEST_F( GetDataTest, RefusedCallsReportTheirStateAndText )
{
    SQLCHAR sBuffer[16];
    SQLLEN  sLength;
    // One character over the longest name. The calls below hold references to these locals, so
    // they must stay alive until CheckRefusedCalls returns.
    std::string sTooLong( 128, 'n' );
    // Shared by the name that is too long and the two with a reserved start. "sql_cur9" shows that
    // the prefix is matched without regard to case.
    const char * sCursorInvalid =
        "Invalid cursor name : The cursor name specified in *CursorName was invalid because it exceeded the maximum "
        "length as defined by the driver, or it started with \"SQLCUR\" or \"SQL_CUR\".";

    // The number after each name is the ODBC state the statement is in when the call is made: 1
    // allocated, 3 prepared, 4 executed without a result set, 5 cursor open but nothing fetched, 6
    // on a fetched row. Several cases share a state such as 24000 or 07009, so the message text is
    // what tells their causes apart. The result has one column, which makes column 2 the first one
    // out of range.
    const std::vector<RefusedCall> sCases =
    {
        { "GetData before execute", 3, [&]{ return SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, 16, &sLength ); },
          SQL_ERROR, "HY010",
          "Function sequence error : The specified StatementHandle was not in an executed state. The function was "
          "called without first calling SQLExecDirect, SQLExecute or a catalog function." },
        { "GetData without result", 4, [&]{ return SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, 16, &sLength ); },
          SQL_ERROR, "24000",
          "Invalid cursor state : The StatementHandle was in an executed state but no result set was associated "
          "with the StatementHandle." },
        { "GetData before fetch", 5, [&]{ return SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, 16, &sLength ); },
          SQL_ERROR, "24000",
          "Invalid cursor state : The function was called without first calling SQLFetch or SQLFetchScroll to "
          "position the cursor on the row of data required." },
        { "GetData column 0", 6, [&]{ return SQLGetData( mStmt, 0, SQL_C_CHAR, sBuffer, 16, &sLength ); },
          SQL_ERROR, "07009",
          "Invalid descriptor index : The value specified for the argument Col_or_Param_Num was 0, and the "
          "SQL_ATTR_USE_BOOKMARKS statement attribute was set to SQL_UB_OFF." },
        { "GetData column too big", 6, [&]{ return SQLGetData( mStmt, 2, SQL_C_CHAR, sBuffer, 16, &sLength ); },
          SQL_ERROR, "07009",
          "Invalid descriptor index : The value specified for the argument Col_or_Param_Num was greater than the "
          "number of columns in the result set." },
        { "GetData null target", 6, [&]{ return SQLGetData( mStmt, 1, SQL_C_CHAR, NULL, 16, &sLength ); },
          SQL_ERROR, "HY009", "Invalid use of null pointer : The argument TargetValuePtr was a null pointer." },
        { "GetData negative buffer", 6, [&]{ return SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, -1, &sLength ); },
          SQL_ERROR, "HY090",
          "Invalid string or buffer length : The value specified for the argument BufferLength was less than 0." },
        { "GetData GUID", 6, [&]{ return SQLGetData( mStmt, 1, SQL_C_GUID, sBuffer, 16, &sLength ); },
          SQL_ERROR, "HYC00",
          "Optional feature not implemented : The driver or data source does not support the conversion specified "
          "by the combination of the TargetType argument and the driver-specific SQL data type of the "
          "corresponding column." },
        { "GetData type 3", 6, [&]{ return SQLGetData( mStmt, 1, 3, sBuffer, 16, &sLength ); }, SQL_ERROR, "HY003",
          "Invalid application buffer type : The argument TargetType was not a valid data type, SQL_C_DEFAULT, "
          "SQL_ARD_TYPE (in case of retrieving column data), or SQL_APD_TYPE (in case of retrieving parameter "
          "data)." },
        { "GetData ARD type without record", 6,
          [&]{ return SQLGetData( mStmt, 1, SQL_ARD_TYPE, sBuffer, 16, &sLength ); }, SQL_ERROR, "07009",
          "Invalid descriptor index : The TargetType argument was SQL_ARD_TYPE, and the value in the "
          "SQL_DESC_COUNT field of the ARD was less than the Col_or_Param_Num argument." },
        { "CloseCursor without cursor", 4, [&]{ return SQLCloseCursor( mStmt ); }, SQL_ERROR, "24000",
          "Invalid cursor state : No cursor was open on the StatementHandle." },
        { "SetPos before execute", 3, [&]{ return SQLSetPos( mStmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE ); },
          SQL_ERROR, "HY010",
          "Function sequence error : The specified StatementHandle was not in an executed state. The function was "
          "called without first calling SQLExecDirect, SQLExecute or a catalog function." },
        { "SetPos without result", 4, [&]{ return SQLSetPos( mStmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE ); },
          SQL_ERROR, "24000",
          "Invalid cursor state : The StatementHandle was in an executed state, but no result set was associated "
          "with the StatementHandle." },
        { "SetPos before fetch", 5, [&]{ return SQLSetPos( mStmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE ); },
          SQL_ERROR, "24000",
          "Invalid cursor state : A cursor was open on the StatementHandle, but SQLFetch or SQLFetchScroll had not "
          "been called." },
        { "SetPos forward only", 6, [&]{ return SQLSetPos( mStmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE ); },
          SQL_ERROR, "HY109",
          "Invalid cursor position : The cursor associated with the StatementHandle was defined as forward-only, "
          "so the cursor could not be positioned within the rowset." },
        { "SetCursorName executed", 4, [&]{ return SQLSetCursorName( mStmt, (SQLCHAR *)"c1", SQL_NTS ); },
          SQL_ERROR, "24000",
          "Invalid cursor state : The statement corresponding to StatementHandle was already in an executed or "
          "cursor-positioned state." },
        { "SetCursorName null", 1, [&]{ return SQLSetCursorName( mStmt, NULL, SQL_NTS ); }, SQL_ERROR, "HY009",
          "Invalid use of null pointer : The argument CursorName was a null pointer." },
        { "SetCursorName zero length", 1, [&]{ return SQLSetCursorName( mStmt, (SQLCHAR *)"c1", 0 ); }, SQL_ERROR,
          "HY090",
          "Invalid string or buffer length : The argument NameLength was less than 0 but not equal to SQL_NTS." },
        { "SetCursorName 128 bytes", 1,
          [&]{ return SQLSetCursorName( mStmt, (SQLCHAR *)sTooLong.c_str(), SQL_NTS ); }, SQL_ERROR, "34000",
          sCursorInvalid },
        { "SetCursorName SQL_CUR", 1, [&]{ return SQLSetCursorName( mStmt, (SQLCHAR *)"sql_cur9", SQL_NTS ); },
          SQL_ERROR, "34000", sCursorInvalid },
        { "SetCursorName SQLCUR", 1, [&]{ return SQLSetCursorName( mStmt, (SQLCHAR *)"SQLCURSOR", SQL_NTS ); },
          SQL_ERROR, "34000", sCursorInvalid },
        { "GetCursorName negative buffer", 1,
          [&]{ return SQLGetCursorName( mStmt, sBuffer, -1, NULL ); }, SQL_ERROR, "HY090",
          "Invalid string or buffer length : The value specified for the argument BufferLength was less than 0." },
    };

    CheckRefusedCalls( sCases );

    /* after the end of the result there is no row to read */
    FreshStatementInState( 6 );
    // One more row follows the one state 6 stands on; the fetch after it runs off the end.
    EXPECT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLFetch( mStmt ), SQL_NO_DATA );
    EXPECT_EQ( SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, 16, &sLength ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "24000" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Invalid cursor state : A cursor was open on the StatementHandle, and SQLFetch or SQLFetchScroll had "
               "been called, but the cursor was positioned before the start of the result set or after the end of "
               "the result set." );

    /* closing returns the statement to where it was before the execution */
    EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    EXPECT_EQ( StmtState(), ZLS_STATE_S1 );
    // The statement before ended in S1, with nothing prepared to go back to. A prepared one keeps
    // its plan through the close and returns to S3, from where it can be executed again.
    FreshStatementInState( 3 );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    EXPECT_EQ( StmtState(), ZLS_STATE_S3 );
}

/* One SQLGetData of a character column into a double or a float: the value, or the state refused with. */
template <typename tValue>
void ExpectApproximateRead( SQLHSTMT aStmt, SQLUSMALLINT aColumn, SQLSMALLINT aCType, const char * aState,
                            tValue aExpected, tValue aLibc )
{
    tValue    sValue = 0;
    SQLLEN    sLength = 0;
    // The buffer length is 0 because ODBC ignores it for fixed-length types; the size follows from
    // aCType, which therefore has to match tValue.
    SQLRETURN sReturn = SQLGetData( aStmt, aColumn, aCType, &sValue, 0, &sLength );

    // An empty aState means the value must be read. Otherwise only the refusal is checked, and
    // both expected values are ignored.
    if( aState[0] != '\0' )
    {
        EXPECT_EQ( sReturn, SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, aStmt ), aState );
        return;
    }
    // Leaves only this function when it fails; the calling test goes on to its next column or row.
    ASSERT_EQ( sReturn, SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, aStmt );
    EXPECT_EQ( sLength, (SQLLEN)sizeof( tValue ) );
    // Compares bits, so a neighbouring value fails and so does a zero of the wrong sign. The
    // NUMBER -1.23...E-100 read as a float must come back as negative zero.
    EXPECT_EQ( std::memcmp( &sValue, &aExpected, sizeof( tValue ) ), 0 ) << sValue;
    EXPECT_EQ( std::memcmp( &sValue, &aLibc, sizeof( tValue ) ), 0 );
}

/* The text is read to the nearest double or float, every digit counting, as
 * glibc's strtod and strtof read it. */
TEST_F( GetDataTest, CharacterValuesReadAsDoubleAndFloatAreTheNearestValue )
{
    ASSERT_EQ( ExecDirect( "SELECT FLOAT TEXTS" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    for( const ApproximateReadCase & sCase : gApproximateReads )
    {
        SCOPED_TRACE( sCase.mText );
        // Keeps the result in step with the table. Going on after a failed fetch would compare
        // each later case with the wrong row.
        ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
        ExpectApproximateRead<double>( mStmt, 1, SQL_C_DOUBLE, sCase.mDoubleState, sCase.mDouble,
                                       std::strtod( sCase.mText, NULL ) );
        ExpectApproximateRead<float>( mStmt, 2, SQL_C_FLOAT, sCase.mFloatState, sCase.mFloat,
                                      std::strtof( sCase.mText, NULL ) );
    }
    // The result has exactly as many rows as the table has entries.
    EXPECT_EQ( SQLFetch( mStmt ), SQL_NO_DATA );
}

/* A NUMBER column read as a double or a float is the value nearest to its decimal, every digit counting, as
 * glibc's strtod and strtof read it; only a float beyond its range is refused. */
TEST_F( GetDataTest, NumberValuesReadAsDoubleAndFloatAreTheNearestValue )
{
    ASSERT_EQ( ExecDirect( "SELECT NUMBER VALUES" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    for( const char * sText : gNumberReads )
    {
        SCOPED_TRACE( sText );
        // 9007199254740993.00000001 shows why each digit counts: it lies just above the middle of
        // two doubles and reads as 9007199254740994. Without its last digits it would be a tie and
        // go to the even neighbour, 9007199254740992.
        double sDouble = std::strtod( sText, NULL );
        // Converted from the text, not from sDouble, since rounding twice can differ.
        // 16777217.0000000001 becomes exactly 16777217 as a double, a tie that would then give
        // 16777216; the nearest float is 16777218.
        float  sFloat = std::strtof( sText, NULL );

        ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
        ExpectApproximateRead<double>( mStmt, 1, SQL_C_DOUBLE, "", sDouble, sDouble );
        // strtof returns infinity when the value is too large for a float, and that picks the
        // refusal. Of the two long values near 3.40282356779733661E38, the one ending in 256 still
        // rounds to FLT_MAX and the one ending in 257 does not. A value too small for a float is
        // read as zero, not refused.
        ExpectApproximateRead<float>( mStmt, 2, SQL_C_FLOAT, std::isinf( sFloat ) ? "22003" : "", sFloat, sFloat );
    }
    EXPECT_EQ( SQLFetch( mStmt ), SQL_NO_DATA );
}

} // namespace
