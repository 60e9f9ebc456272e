/*
 * zlcdDescTest.cpp: the result description read from the test peer, as
 * SQLDescribeCol, SQLColAttribute and the implementation row descriptor
 * report it.
 */
#include <zlsPeerFixture.h>

using namespace zltest;

namespace
{

/* An interval column: what the server describes and what ODBC has the driver report. */
struct IntervalCase
{
    // Doubles as the column name in the scripted reply and as the text expected back from
    // SQLDescribeCol, so it has to fit the 64-byte name buffer with its terminator.
    const char  * mName;
    // A bare list of JSON members: Rules() supplies the comma before it and the closing brace
    // after it.
    const char  * mColumn;          /* the rule's column, after the name */
    SQLSMALLINT   mConciseType;
    SQLINTEGER    mLeading;         /* SQL_DESC_DATETIME_INTERVAL_PRECISION */
    SQLSMALLINT   mPrecision;       /* SQL_DESC_PRECISION: the fractional seconds precision */
    // Equals mPrecision in each row of the table, and is 0 where the interval has no seconds
    // field.
    SQLSMALLINT   mDecimalDigits;
};

/*
 * The columns marked "lead as precision" come from a server that puts
 * the leading precision in the description's precision field.
 */
const IntervalCase INTERVAL_CASES[] =
{
    { "DS", R"("type": "INTERVAL DAY TO SECOND", "interval": "DAY TO SECOND", "precision": 4, "scale": 3)",
      SQL_INTERVAL_DAY_TO_SECOND, 4, 3, 3 },
    { "DS_LEAD_AS_PRECISION", R"("type": "INTERVAL DAY TO SECOND", "interval": "DAY TO SECOND",
      "precision": 4, "scale": 3, "desc_precision": 4)", SQL_INTERVAL_DAY_TO_SECOND, 4, 3, 3 },
    { "S", R"("type": "INTERVAL DAY TO SECOND", "interval": "SECOND", "precision": 5, "scale": 6)",
      SQL_INTERVAL_SECOND, 5, 6, 6 },
    { "MS_LEAD_AS_PRECISION", R"("type": "INTERVAL DAY TO SECOND", "interval": "MINUTE TO SECOND",
      "precision": 2, "scale": 0, "desc_precision": 2)", SQL_INTERVAL_MINUTE_TO_SECOND, 2, 0, 0 },
    { "HM", R"("type": "INTERVAL DAY TO SECOND", "interval": "HOUR TO MINUTE", "precision": 3)",
      SQL_INTERVAL_HOUR_TO_MINUTE, 3, 0, 0 },
    { "D_LEAD_AS_PRECISION", R"("type": "INTERVAL DAY TO SECOND", "interval": "DAY", "precision": 6,
      "desc_precision": 6)", SQL_INTERVAL_DAY, 6, 0, 0 },
    { "YM", R"("type": "INTERVAL YEAR TO MONTH", "interval": "YEAR TO MONTH", "precision": 5)",
      SQL_INTERVAL_YEAR_TO_MONTH, 5, 0, 0 },
};

// Scripts one statement whose result has a column per entry of INTERVAL_CASES, in table order, so
// entry i is read back as column i + 1.
class DescribeTest : public StmtPeerTest
{
protected:
    std::string Rules() override
    {
        std::string sColumns;

        for( const IntervalCase & sCase : INTERVAL_CASES )
        {
            // The separator is left out only while the list is still empty. The first entry
            // becomes {"name": "DS", "type": "INTERVAL DAY TO SECOND", ...}.
            sColumns += std::string( sColumns.empty() ? "" : ", " ) + R"({"name": ")" + sCase.mName + R"(", )" +
                        sCase.mColumn + "}";
        }
        // No rows are needed, since the test reads only the description of the result and never
        // fetches.
        return R"({"statements": [{"match": "SELECT INTERVALS", "columns": [)" + sColumns + R"(], "rows": []}]})";
    }
};

TEST_F( DescribeTest, IntervalPrecisionIsTheFractionAndTheLeadingPrecisionHasItsOwnField )
{
    // This descriptor belongs to the statement, so the test only borrows the handle and must not
    // free it.
    SQLHDESC sIrd = SQL_NULL_HDESC;

    ASSERT_EQ( ExecDirect( "SELECT INTERVALS" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    ASSERT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_IMP_ROW_DESC, &sIrd, 0, NULL ), SQL_SUCCESS );

    for( size_t i = 0; i < sizeof( INTERVAL_CASES ) / sizeof( INTERVAL_CASES[0] ); i++ )
    {
        const IntervalCase & sCase = INTERVAL_CASES[i];
        // Result columns count from 1; number 0 is the bookmark column.
        SQLUSMALLINT         sColumn = (SQLUSMALLINT)( i + 1 );
        SQLCHAR              sName[64];
        SQLSMALLINT          sNameLength = 0;
        SQLSMALLINT          sType = 0;
        SQLULEN              sSize = 0;
        // Starts at -1 because 0 is an expected value in several cases; an output left unwritten
        // then fails the comparison.
        SQLSMALLINT          sDigits = -1;
        SQLSMALLINT          sNullable = 0;
        SQLSMALLINT          sPrecision = -1;
        // ODBC defines this field as a 32-bit SQLINTEGER, unlike SQL_DESC_PRECISION, so a
        // SQLSMALLINT here would be overrun.
        SQLINTEGER           sLeading = -1;
        SQLLEN               sNumeric = -1;

        SCOPED_TRACE( sCase.mName );
        ASSERT_EQ( SQLDescribeCol( mStmt, sColumn, sName, sizeof( sName ), &sNameLength, &sType, &sSize, &sDigits,
                                   &sNullable ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_STREQ( (const char *)sName, sCase.mName );
        EXPECT_EQ( sType, sCase.mConciseType );
        EXPECT_EQ( sDigits, sCase.mDecimalDigits );

        EXPECT_EQ( SQLGetDescField( sIrd, (SQLSMALLINT)sColumn, SQL_DESC_PRECISION, &sPrecision, 0, NULL ),
                   SQL_SUCCESS );
        // DS_LEAD_AS_PRECISION shows the difference: its description carries 4 in the precision
        // field and 3 as the scale, and 3 is expected here while 4 belongs to the leading
        // precision below.
        EXPECT_EQ( sPrecision, sCase.mPrecision );
        EXPECT_EQ( SQLGetDescField( sIrd, (SQLSMALLINT)sColumn, SQL_DESC_DATETIME_INTERVAL_PRECISION, &sLeading, 0,
                                    NULL ), SQL_SUCCESS );
        EXPECT_EQ( sLeading, sCase.mLeading );
        // A numeric attribute comes back through the last argument as a full SQLLEN, so the
        // character buffer arguments stay empty.
        EXPECT_EQ( SQLColAttribute( mStmt, sColumn, SQL_DESC_PRECISION, NULL, 0, NULL, &sNumeric ), SQL_SUCCESS );
        EXPECT_EQ( sNumeric, sCase.mPrecision );
    }
}

}
