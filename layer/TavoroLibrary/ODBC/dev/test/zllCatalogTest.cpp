/*
 * zllCatalogTest.cpp: the catalog functions against the test peer's
 * dictionary fixture: the query each sends for its argument forms (read
 * from the peer's command log), the rows the fixture serves for it, and
 * the argument checks.
 */
#include <gtest/gtest.h>
#include <zlsPeerFixture.h>
#include <zlc.h>

namespace zltest
{

// Runs each catalog function through the statement handle the base class keeps in mStmt, then
// checks the two things it leaves behind: the SQL text in the peer's command log and the open
// result set. The LastQuery helpers read the newest log entry, so a test that wants an earlier
// text must save it before the next call. Rows reads the result to its end and closes the cursor,
// which the next catalog call on the same statement needs. CatalogIndexOrderTest reuses all of
// this with a table of its own.
class CatalogTest : public StmtPeerTest
{
protected:
    // The expected rows in the tests depend on this switch. The derived index test does not
    // override it, so it starts its peer in the same way.
    std::vector<std::string> PeerArgs() override { return { "--dictionary" }; }

    /* The text of the last ExecDirect, from " FROM " on (the part the arguments shape). */
    std::string LastQueryTail()
    {
        // The log is fetched again on every call, and the last entry is the most recent statement.
        std::vector<std::string> sTexts = Accounts( "ExecDirect" );
        if( sTexts.empty() == true )
        {
            // back() on an empty vector is undefined, so an empty log is answered here, with a
            // text that no expected query equals.
            return "(nothing sent)";
        }
        // The match starts at the space before FROM and the + 1 drops that space: "SELECT A FROM
        // T" is found at 8 and cut from 9, giving "FROM T". The first match counts, so a FROM
        // inside the select list would start the tail there. A text without the word comes back
        // whole.
        size_t sFrom = sTexts.back().find( " FROM " );
        return ( sFrom == std::string::npos ) ? sTexts.back() : sTexts.back().substr( sFrom + 1 );
    }

    // Gives the whole text, select list included, for tests that compare two queries with each
    // other or look for a literal ahead of the FROM.
    std::string LastQuery()
    {
        std::vector<std::string> sTexts = Accounts( "ExecDirect" );
        return sTexts.empty() ? "(nothing sent)" : sTexts.back();
    }

    /* Every row of the open result, the chosen columns as text joined by '|', NULL as "null". */
    std::vector<std::string> Rows( const std::vector<int> & aColumns )
    {
        std::vector<std::string> sRows;
        SQLRETURN                sReturn;

        // Anything but plain SQL_SUCCESS ends the loop, SQL_SUCCESS_WITH_INFO included. The check
        // after the loop then fails unless the end was SQL_NO_DATA, so a warning or an error in
        // mid-result cannot pass for a short result.
        while( ( sReturn = SQLFetch( mStmt ) ) == SQL_SUCCESS )
        {
            std::string sRow;
            for( size_t i = 0; i < aColumns.size(); i++ )
            {
                // Room for 511 characters and the terminator. A longer value would be cut and
                // reported as SQL_SUCCESS_WITH_INFO, which fails the check on SQLGetData.
                char   sValue[512];
                SQLLEN sIndicator = 0;
                // EXPECT is used because the ASSERT macros return without a value and so do not
                // compile in a function that returns a vector.
                EXPECT_EQ( SQLGetData( mStmt, (SQLUSMALLINT)aColumns[i], SQL_C_CHAR, sValue, sizeof( sValue ),
                                       &sIndicator ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
                // For a NULL column SQLGetData sets only the indicator and leaves the buffer
                // alone, so the indicator decides before sValue is read. The separator goes before
                // every column but the first: columns { 3, 4 } give "ENVOY|ENVOYNO". A column
                // holding the text null would look the same as a NULL.
                sRow += ( i > 0 ? "|" : "" ) + std::string( sIndicator == SQL_NULL_DATA ? "null" : sValue );
            }
            sRows.push_back( sRow );
        }
        EXPECT_EQ( sReturn, SQL_NO_DATA ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        // Without this the next catalog call on the same statement would be refused with 24000,
        // the state that RefusedArgumentsSendNothing provokes on purpose.
        SQLCloseCursor( mStmt );
        return sRows;
    }

    // Returns void because ASSERT_EQ needs it. A failed assertion leaves only this helper, and the
    // calling test goes on with the test marked as failed.
    void SetMetadataId( bool aOn )
    {
        // The attribute is an integer passed in a pointer argument. The step through SQLULEN
        // widens it to pointer size before the cast, and the length of 0 has no meaning for an
        // integer attribute.
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_METADATA_ID, (SQLPOINTER)(SQLULEN)( aOn ? SQL_TRUE : SQL_FALSE ),
                                   0 ), SQL_SUCCESS );
    }
};

// Expands to two arguments, the text and its length, so four uses after the handle fill all nine
// parameters of SQLTables. The cast also drops const, which the ODBC prototypes do not carry.
#define ZL_S( aText ) (SQLCHAR *)( aText ), SQL_NTS
// A null pointer means that the argument was not given and adds no condition. That differs from
// ZL_S( "" ), an empty string: SQLStatistics with an empty table name sends TABLE_NAME = '', while
// a null one is refused.
#define ZL_NONE       (SQLCHAR *)NULL, 0

// Joined to the literal before it by the preprocessor's string concatenation, so that literal must
// end in a space. The type sorts first, which is why the view ENVOY_V comes after every table in
// the expected rows, even after the one in schema SALES.
#define TABLES_ORDER "ORDER BY TABLE_TYPE, TABLE_CAT, TABLE_SCHEM, TABLE_NAME"
// The ordinal position comes last, so the expected rows of one table follow its column order and
// not the alphabet: DESKNO, TITLE, SITE.
#define COLUMNS_ORDER "ORDER BY TABLE_CAT, TABLE_SCHEM, TABLE_NAME, ORDINAL_POSITION"

// One line of the table below. The cases are filled by position, so a field added or moved here
// shifts the values of every case.
struct CatalogCase
{
    const char                     * mName;
    // Applied to the statement before the call. When it is on, names are compared with = after
    // case folding; when it is off, the pattern arguments are compared with LIKE.
    bool                             mMetadataId;
    // The statement comes in as a parameter, so the lambdas capture nothing and the list can be
    // built before the statement for each case is made ready.
    std::function<SQLRETURN( SQLHSTMT )> mCall;
    const char                     * mTail;      /* the sent text from "FROM" on */
    // Numbered from 1 as SQLGetData counts them, in the order they are to be joined. In the type
    // mapping case columns 5, 14 and 15 belong together: HIRED shows 91 with 9 and 1, and TENURE
    // shows 110 with 10 and 10, the concise type beside its verbose type and subcode.
    std::vector<int>                 mColumns;   /* result columns to render */
    // Must match in number and order. An empty list still demands a call that succeeds and a
    // result set that opens, only without rows. For NUMBER columns the buffer length is the column
    // size plus 2, for the sign and the decimal point: PAY has 7 and 9, DESKNO 2 and 4.
    std::vector<std::string>         mRows;
};

// The sent text is compared character for character, so double and trailing spaces count. WHERE 1
// = 1 lets every condition be appended in the same form, starting with its own space and AND,
// which is where the two spaces in "1 = 1  AND" come from. A change in the driver's spacing
// therefore fails these cases although the server would see the same query.
TEST_F( CatalogTest, EachFunctionSendsItsQueryAndTheFixtureAnswersIt )
{
    // Quotes inside an argument are doubled, so O'BRIEN is sent as 'O''BRIEN' and stays one
    // literal. Table types are split at commas first and stripped of enclosing quotes: "VIEW,x')
    // OR ('1'='1" becomes two LIKE terms, and only the view matches. The list forms of SQLTables
    // need "%" in one argument and empty strings in the other names; "%" as schema beside a table
    // name stays an ordinary table query with a LIKE '%' condition.
    const std::vector<CatalogCase> sCases = {
        { "all tables", false,
          []( SQLHSTMT h ) { return SQLTables( h, ZL_NONE, ZL_NONE, ZL_NONE, ZL_NONE ); },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL WHERE 1 = 1 " TABLES_ORDER, { 1, 2, 3, 4 },
          { "VELLUMDB|PUBLIC|DESK|TABLE", "VELLUMDB|PUBLIC|ENVOY|TABLE", "VELLUMDB|PUBLIC|O'BRIEN|TABLE",
            "VELLUMDB|PUBLIC|envoy|TABLE", "VELLUMDB|SALES|ORDERS|TABLE", "VELLUMDB|PUBLIC|ENVOY_V|VIEW" } },
        { "catalog list", false,
          []( SQLHSTMT h ) { return SQLTables( h, ZL_S( "%" ), ZL_S( "" ), ZL_S( "" ), ZL_NONE ); },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL " TABLES_ORDER, { 1, 2, 3, 4, 5 },
          { "VELLUMDB|null|null|null|null" } },
        { "schema list", false,
          []( SQLHSTMT h ) { return SQLTables( h, ZL_S( "" ), ZL_S( "%" ), ZL_S( "" ), ZL_NONE ); },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL " TABLES_ORDER, { 1, 2 }, { "null|PUBLIC", "null|SALES" } },
        { "type list", false,
          []( SQLHSTMT h ) { return SQLTables( h, ZL_S( "" ), ZL_S( "" ), ZL_S( "" ), ZL_S( "%" ) ); },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL " TABLES_ORDER, { 4 }, { "TABLE", "VIEW" } },
        { "schema % with a table name is a table query", false,
          []( SQLHSTMT h ) { return SQLTables( h, ZL_NONE, ZL_S( "%" ), ZL_S( "ENVOY%" ), ZL_NONE ); },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL WHERE 1 = 1  AND TABLE_SCHEMA LIKE '%'  AND TABLE_NAME LIKE "
          "'ENVOY%' " TABLES_ORDER, { 3 }, { "ENVOY", "ENVOY_V" } },
        { "two quoted table types", false,
          []( SQLHSTMT h ) { return SQLTables( h, ZL_NONE, ZL_NONE, ZL_S( "E%" ), ZL_S( "'TABLE', 'VIEW'" ) ); },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL WHERE 1 = 1  AND TABLE_NAME LIKE 'E%'  AND ( DBC_TABLE_TYPE LIKE "
          "'TABLE'  OR DBC_TABLE_TYPE LIKE 'VIEW' ) " TABLES_ORDER, { 3 }, { "ENVOY", "ENVOY_V" } },
        { "a table type cannot end the literal", false,
          []( SQLHSTMT h ) { return SQLTables( h, ZL_NONE, ZL_NONE, ZL_NONE, ZL_S( "x' OR '1'='1" ) ); },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL WHERE 1 = 1  AND ( DBC_TABLE_TYPE LIKE 'x'' OR ''1''=''1' ) "
          TABLES_ORDER, { 3 }, {} },
        { "a second table type cannot end the literal", false,
          []( SQLHSTMT h ) { return SQLTables( h, ZL_NONE, ZL_NONE, ZL_NONE, ZL_S( "VIEW,x') OR ('1'='1" ) ); },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL WHERE 1 = 1  AND ( DBC_TABLE_TYPE LIKE 'VIEW'  OR DBC_TABLE_TYPE "
          "LIKE 'x'') OR (''1''=''1' ) " TABLES_ORDER, { 3 }, { "ENVOY_V" } },
        { "a name holding a quote", false,
          []( SQLHSTMT h ) { return SQLTables( h, ZL_NONE, ZL_NONE, ZL_S( "O'BRIEN" ), ZL_NONE ); },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL WHERE 1 = 1  AND TABLE_NAME LIKE 'O''BRIEN' " TABLES_ORDER,
          { 3 }, { "O'BRIEN" } },
        { "empty type list adds nothing", false,
          []( SQLHSTMT h ) { return SQLTables( h, ZL_NONE, ZL_S( "SALES" ), ZL_NONE, ZL_S( "" ) ); },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL WHERE 1 = 1  AND TABLE_SCHEMA LIKE 'SALES' " TABLES_ORDER,
          { 3 }, { "ORDERS" } },
        { "metadata id: unquoted names are upper-cased", true,
          []( SQLHSTMT h ) { return SQLColumns( h, ZL_NONE, ZL_S( "public" ), ZL_S( "envoy" ), ZL_S( "envoyno" ) ); },
          "FROM INFORMATION_SCHEMA.COLUMNS@LOCAL WHERE 1 = 1  AND TABLE_SCHEMA = 'PUBLIC'  AND TABLE_NAME = 'ENVOY'  "
          "AND COLUMN_NAME = 'ENVOYNO' " COLUMNS_ORDER, { 3, 4 }, { "ENVOY|ENVOYNO" } },
        { "metadata id: quoted names keep their case", true,
          []( SQLHSTMT h ) {
              // The enclosing double quotes are removed and the case is kept, so "envoy" in quotes
              // finds the lower-case table. The same word without quotes would be sent as 'ENVOY',
              // which is another table of the dictionary. A single double quote has no partner to
              // close it and is therefore taken as the name itself, as the next case shows.
              return SQLColumns( h, ZL_NONE, ZL_S( "PUBLIC" ), ZL_S( "\"envoy\"" ), ZL_S( "\"id\"" ) );
          },
          "FROM INFORMATION_SCHEMA.COLUMNS@LOCAL WHERE 1 = 1  AND TABLE_SCHEMA = 'PUBLIC'  AND TABLE_NAME = 'envoy'  "
          "AND COLUMN_NAME = 'id' " COLUMNS_ORDER, { 3, 4 }, { "envoy|id" } },
        { "metadata id: a lone quote is a one-byte name", true,
          []( SQLHSTMT h ) { return SQLColumns( h, ZL_NONE, ZL_S( "\"" ), ZL_S( "'" ), ZL_S( "\"" ) ); },
          "FROM INFORMATION_SCHEMA.COLUMNS@LOCAL WHERE 1 = 1  AND TABLE_SCHEMA = '\"'  AND TABLE_NAME = ''''  "
          "AND COLUMN_NAME = '\"' " COLUMNS_ORDER, { 3 }, {} },
        { "catalog is compared with =", false,
          []( SQLHSTMT h ) { return SQLColumns( h, ZL_S( "VELLUMDB" ), ZL_NONE, ZL_S( "DESK" ), ZL_NONE ); },
          "FROM INFORMATION_SCHEMA.COLUMNS@LOCAL WHERE 1 = 1  AND CURRENT_CATALOG() = 'VELLUMDB'  AND TABLE_NAME "
          "LIKE 'DESK' " COLUMNS_ORDER, { 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18 },
          { "DESKNO|2|NUMBER|2|4|0|10|0|2|null|null|1|NO",
            "TITLE|12|CHARACTER VARYING|14|14|null|null|1|12|null|14|2|YES",
            "SITE|1|CHARACTER|13|13|null|null|1|1|null|13|3|YES" } },
        { "type mapping of every fixture type", false,
          []( SQLHSTMT h ) { return SQLColumns( h, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), ZL_NONE ); },
          "FROM INFORMATION_SCHEMA.COLUMNS@LOCAL WHERE 1 = 1  AND TABLE_NAME LIKE 'ENVOY' " COLUMNS_ORDER,
          { 4, 5, 6, 7, 8, 9, 14, 15, 13 },
          { "ENVOYNO|2|NUMBER|4|6|0|2|null|null", "EPITHET|12|CHARACTER VARYING|10|10|null|12|null|'nobody'",
            "HIRED|91|DATE|10|6|null|9|1|null", "PAY|2|NUMBER|7|9|2|2|null|null",
            "DESKNO|2|NUMBER|2|4|0|2|null|null", "SHIFT|92|TIME WITHOUT TIME ZONE|12|6|3|9|2|null",
            "SEEN|95|TIMESTAMP WITH TIME ZONE|32|20|6|9|5|null",
            "TENURE|110|INTERVAL DAY TO SECOND|18|34|6|10|10|null",
            "PAUSE|110|INTERVAL DAY TO SECOND|11|34|0|10|10|null", "ACTIVE|16|BOOLEAN|5|1|null|16|null|null",
            "PHOTO|-3|BINARY VARYING|100|100|null|-3|null|null",
            "NOTE|40|CHARACTER LARGE OBJECT|2147483647|2147483647|null|40|null|null",
            "CNT|4|NATIVE_INTEGER|32|4|0|4|null|null" } },
        { "all types", false, []( SQLHSTMT h ) { return SQLGetTypeInfo( h, SQL_ALL_TYPES ); },
          "FROM DEFINITION_SCHEMA.TYPE_INFO@LOCAL", { 1, 2 },
          { "BOOLEAN|16", "NATIVE_SMALLINT|5", "NATIVE_INTEGER|4", "NATIVE_BIGINT|-5", "NATIVE_REAL|7",
            "NATIVE_DOUBLE|8", "FLOAT|6", "NUMBER|2", "CHARACTER|1", "CHARACTER VARYING|12",
            "CHARACTER LONG VARYING|-1", "CHARACTER LARGE OBJECT|40", "BINARY|-2", "BINARY VARYING|-3",
            "BINARY LONG VARYING|-4", "BINARY LARGE OBJECT|30", "DATE|91", "TIME WITHOUT TIME ZONE|92",
            "TIMESTAMP WITHOUT TIME ZONE|93", "TIME WITH TIME ZONE|94", "TIMESTAMP WITH TIME ZONE|95",
            "INTERVAL YEAR|101", "INTERVAL MONTH|102", "INTERVAL DAY|103", "INTERVAL HOUR|104",
            "INTERVAL MINUTE|105", "INTERVAL SECOND|106", "INTERVAL YEAR TO MONTH|107", "INTERVAL DAY TO HOUR|108",
            "INTERVAL DAY TO MINUTE|109", "INTERVAL DAY TO SECOND|110", "INTERVAL HOUR TO MINUTE|111",
            "INTERVAL HOUR TO SECOND|112", "INTERVAL MINUTE TO SECOND|113", "ROWID|-101" } },
        { "one type", false, []( SQLHSTMT h ) { return SQLGetTypeInfo( h, -101 ); },
          "FROM DEFINITION_SCHEMA.TYPE_INFO@LOCAL WHERE ODBC_DATA_TYPE = -101", { 1, 2, 3 }, { "ROWID|-101|23" } },
        { "unique indexes", false,
          []( SQLHSTMT h ) { return SQLStatistics( h, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), SQL_INDEX_UNIQUE, 0 ); },
          "FROM INFORMATION_SCHEMA.STATISTICS@LOCAL WHERE 1 = 1  AND TABLE_NAME = 'ENVOY' AND ( NON_UNIQUE IS NULL "
          "OR NON_UNIQUE = FALSE ) ORDER BY NON_UNIQUE, TYPE, INDEX_QUALIFIER, INDEX_NAME, ORDINAL_POSITION",
          { 4, 6, 7, 9, 10 }, { "0|ENVOY_PK|3|ENVOYNO|A" } },
        { "all indexes", false,
          []( SQLHSTMT h ) { return SQLStatistics( h, ZL_NONE, ZL_S( "PUBLIC" ), ZL_S( "ENVOY" ), SQL_INDEX_ALL, 1 ); },
          "FROM INFORMATION_SCHEMA.STATISTICS@LOCAL WHERE 1 = 1  AND TABLE_SCHEMA = 'PUBLIC'  AND TABLE_NAME = "
          "'ENVOY' ORDER BY NON_UNIQUE, TYPE, INDEX_QUALIFIER, INDEX_NAME, ORDINAL_POSITION",
          { 4, 6, 9, 10 }, { "0|ENVOY_PK|ENVOYNO|A", "1|ENVOY_EPITHET_IDX|EPITHET|A" } },
        { "statistics of the empty name", false,
          []( SQLHSTMT h ) { return SQLStatistics( h, ZL_NONE, ZL_NONE, ZL_S( "" ), SQL_INDEX_ALL, 0 ); },
          "FROM INFORMATION_SCHEMA.STATISTICS@LOCAL WHERE 1 = 1  AND TABLE_NAME = '' ORDER BY NON_UNIQUE, TYPE, "
          "INDEX_QUALIFIER, INDEX_NAME, ORDINAL_POSITION", { 3 }, {} },
        { "best row id of a base table", false,
          []( SQLHSTMT h ) {
              // The caller asks for a row id valid at least for the current row and gets the wider
              // session scope, 2 in the first column. The last column, also 2, marks ROWID as a
              // pseudo column. The query pairs the table with the ROWID line of the type table, so
              // one base table gives one row.
              return SQLSpecialColumns( h, SQL_BEST_ROWID, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), SQL_SCOPE_CURROW,
                                        SQL_NULLABLE );
          },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL AS TAB, DEFINITION_SCHEMA.TYPE_INFO@LOCAL AS INFO WHERE "
          "TAB.TABLE_TYPE = 'BASE TABLE' AND INFO.TYPE_NAME = 'ROWID'  AND TAB.TABLE_NAME = 'ENVOY' ORDER BY SCOPE ",
          { 1, 2, 3, 4, 5, 6, 7, 8 }, { "2|ROWID|-101|ROWID|null|23|null|2" } },
        { "row version is empty", false,
          []( SQLHSTMT h ) {
              // No column is updated by itself with each row change, so the driver adds AND 1 = 0.
              // The application still gets a normal result set with its columns, only with no
              // rows, and not an error.
              return SQLSpecialColumns( h, SQL_ROWVER, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), SQL_SCOPE_CURROW, 0 );
          },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL AS TAB, DEFINITION_SCHEMA.TYPE_INFO@LOCAL AS INFO WHERE "
          "TAB.TABLE_TYPE = 'BASE TABLE' AND INFO.TYPE_NAME = 'ROWID'  AND TAB.TABLE_NAME = 'ENVOY'  AND 1 = 0 "
          "ORDER BY SCOPE ", { 1 }, {} },
        { "a view has no row id", false,
          []( SQLHSTMT h ) {
              // Nothing extra is added to the query for a view. The rows vanish because the
              // TABLE_TYPE = 'BASE TABLE' condition does not hold for ENVOY_V.
              return SQLSpecialColumns( h, SQL_BEST_ROWID, ZL_NONE, ZL_NONE, ZL_S( "ENVOY_V" ), SQL_SCOPE_TRANSACTION,
                                        0 );
          },
          "FROM INFORMATION_SCHEMA.TABLES@LOCAL AS TAB, DEFINITION_SCHEMA.TYPE_INFO@LOCAL AS INFO WHERE "
          "TAB.TABLE_TYPE = 'BASE TABLE' AND INFO.TYPE_NAME = 'ROWID'  AND TAB.TABLE_NAME = 'ENVOY_V' ORDER BY SCOPE ",
          { 1 }, {} },
        { "primary key", false,
          []( SQLHSTMT h ) { return SQLPrimaryKeys( h, ZL_NONE, ZL_S( "PUBLIC" ), ZL_S( "DESK" ) ); },
          "FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE@LOCAL AS K, INFORMATION_SCHEMA.TABLE_CONSTRAINTS@LOCAL AS P "
          "WHERE K.CONSTRAINT_CATALOG = P.CONSTRAINT_CATALOG AND K.CONSTRAINT_SCHEMA = P.CONSTRAINT_SCHEMA AND "
          "K.CONSTRAINT_NAME = P.CONSTRAINT_NAME AND P.CONSTRAINT_TYPE = 'PRIMARY KEY'  AND K.TABLE_SCHEMA = "
          "'PUBLIC'  AND K.TABLE_NAME = 'DESK' ORDER BY TABLE_CAT, TABLE_SCHEM, TABLE_NAME, KEY_SEQ",
          { 3, 4, 5, 6 }, { "DESK|DESKNO|1|DESK_PK" } },
        { "keys referencing a table", false,
          []( SQLHSTMT h ) {
              // The first three names are the primary key side and the last three the foreign key
              // side. With only the first side given, the query filters on the referenced table
              // and sorts by the referencing one. The 3 and 0 in the row are the update and delete
              // rules, no action and cascade.
              return SQLForeignKeys( h, ZL_NONE, ZL_NONE, ZL_S( "DESK" ), ZL_NONE, ZL_NONE, ZL_NONE );
          },
          "FROM INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS@LOCAL WHERE IS_PRIMARY_KEY = TRUE  AND "
          "UNIQUE_CONSTRAINT_TABLE_NAME = 'DESK' ORDER BY FKTABLE_CAT, FKTABLE_SCHEM, FKTABLE_NAME, KEY_SEQ",
          { 3, 4, 7, 8, 9, 10, 11, 12, 13, 14 }, { "DESK|DESKNO|ENVOY|DESKNO|1|3|0|ENVOY_DESK_FK|DESK_PK|7" } },
        { "keys of a table", false,
          []( SQLHSTMT h ) {
              // With only the foreign key side given the sort changes over to the primary key
              // columns, since those are what varies between the rows.
              return SQLForeignKeys( h, ZL_NONE, ZL_NONE, ZL_NONE, ZL_NONE, ZL_S( "PUBLIC" ), ZL_S( "ENVOY" ) );
          },
          "FROM INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS@LOCAL WHERE IS_PRIMARY_KEY = TRUE  AND "
          "CONSTRAINT_SCHEMA = 'PUBLIC'  AND CONSTRAINT_TABLE_NAME = 'ENVOY' ORDER BY PKTABLE_CAT, PKTABLE_SCHEM, "
          "PKTABLE_NAME, KEY_SEQ", { 3, 7 }, { "DESK|ENVOY" } },
        { "table privileges", false,
          []( SQLHSTMT h ) { return SQLTablePrivileges( h, ZL_NONE, ZL_S( "PUB%" ), ZL_S( "ENVOY" ) ); },
          "FROM INFORMATION_SCHEMA.TABLE_PRIVILEGES@LOCAL WHERE 1 = 1  AND TABLE_SCHEMA LIKE 'PUB%'  AND "
          "TABLE_NAME LIKE 'ENVOY' ORDER BY TABLE_CAT, TABLE_SCHEM, TABLE_NAME, PRIVILEGE, GRANTEE ",
          { 3, 4, 5, 6, 7 }, { "ENVOY|SYS|U2|SELECT|YES" } },
        { "column privileges", false,
          []( SQLHSTMT h ) { return SQLColumnPrivileges( h, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), ZL_S( "E%" ) ); },
          "FROM INFORMATION_SCHEMA.COLUMN_PRIVILEGES@LOCAL WHERE 1 = 1  AND TABLE_NAME = 'ENVOY'  AND COLUMN_NAME "
          "LIKE 'E%' ORDER BY TABLE_CAT, TABLE_SCHEM, TABLE_NAME, COLUMN_NAME, PRIVILEGE ",
          { 4, 7, 8 }, { "ENVOYNO|SELECT|YES", "EPITHET|SELECT|YES" } },
        { "procedures", false,
          []( SQLHSTMT h ) { return SQLProcedures( h, ZL_NONE, ZL_NONE, ZL_S( "%" ) ); },
          "FROM INFORMATION_SCHEMA.ROUTINES@LOCAL WHERE 1 = 1  AND SPECIFIC_NAME LIKE '%' ORDER BY PROCEDURE_CAT, "
          "PROCEDURE_SCHEM, PROCEDURE_NAME", { 3, 4, 8 }, { "NET|null|2", "RAISE_PAY|null|1" } },
        { "procedure columns", false,
          []( SQLHSTMT h ) { return SQLProcedureColumns( h, ZL_NONE, ZL_S( "PUBLIC" ), ZL_S( "%" ), ZL_NONE ); },
          "FROM INFORMATION_SCHEMA.PARAMETERS@LOCAL WHERE 1 = 1  AND SPECIFIC_SCHEMA LIKE 'PUBLIC'  AND "
          "SPECIFIC_NAME LIKE '%' ORDER BY PROCEDURE_CAT, PROCEDURE_SCHEM, PROCEDURE_NAME, COLUMN_TYPE, "
          "ORDINAL_POSITION ", { 3, 4, 5, 6, 8, 9, 10, 12, 19 },
          { "NET|P_GROSS|2|2|7|9|2|1|YES", "NET|RETURN_VALUE|5|2|7|9|2|1|YES", "RAISE_PAY|P_ENVOYNO|1|2|4|6|0|1|YES",
            "RAISE_PAY|P_NEW|4|2|7|9|2|1|YES" } },
    };

    for( const CatalogCase & sCase : sCases )
    {
        // Puts the case name into each failure message of this pass, including failures inside
        // Rows, which would otherwise show only the helper's own line.
        SCOPED_TRACE( sCase.mName );
        // Each case starts in state 1, with no cursor open, whatever the case before it left
        // behind.
        FreshStatementInState( 1 );
        // Set for false as well as true, so no case depends on the attribute's default. It has to
        // come before the call, which reads it while building the query.
        SetMetadataId( sCase.mMetadataId );
        // A failure here ends the whole test, not just this case, so the cases after it are not
        // run.
        ASSERT_EQ( sCase.mCall( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( LastQueryTail(), sCase.mTail );
        // Also closes the cursor the call opened.
        EXPECT_EQ( Rows( sCase.mColumns ), sCase.mRows );
    }
}

TEST_F( CatalogTest, ResultColumnsCarryTheCatalogNamesAndTypes )
{
    // A sample of five columns, numbered from 1. The names are those of ODBC 3; under ODBC 2 the
    // first would be TABLE_QUALIFIER and the seventh PRECISION.
    struct
    {
        SQLUSMALLINT mColumn;
        const char * mName;
        SQLSMALLINT  mType;
    } sCases[] = {
        { 1, "TABLE_CAT", SQL_VARCHAR },   { 5, "DATA_TYPE", SQL_SMALLINT }, { 7, "COLUMN_SIZE", SQL_INTEGER },
        { 11, "NULLABLE", SQL_SMALLINT },  { 18, "IS_NULLABLE", SQL_VARCHAR },
    };

    // The cursor is open but nothing is fetched: the column count and descriptions belong to the
    // result set and are available before the first row.
    ASSERT_EQ( SQLColumns( mStmt, ZL_NONE, ZL_NONE, ZL_S( "DESK" ), ZL_NONE ), SQL_SUCCESS );
    SQLSMALLINT sCount = 0;
    ASSERT_EQ( SQLNumResultCols( mStmt, &sCount ), SQL_SUCCESS );
    // SQLColumns is defined with 18 columns, IS_NULLABLE being the last, so a driver column added
    // at the end would show here.
    EXPECT_EQ( sCount, 18 );
    for( const auto & sCase : sCases )
    {
        SQLCHAR     sName[64];
        SQLSMALLINT sNameLength = 0;
        SQLSMALLINT sType = 0;
        SQLULEN     sSize = 0;
        SQLSMALLINT sDigits = 0;
        SQLSMALLINT sNullable = 0;
        // An ASSERT, because after a failed call the name buffer would hold nothing fit to
        // compare.
        ASSERT_EQ( SQLDescribeCol( mStmt, sCase.mColumn, sName, sizeof( sName ), &sNameLength, &sType, &sSize,
                                   &sDigits, &sNullable ), SQL_SUCCESS );
        EXPECT_STREQ( (char *)sName, sCase.mName );
        EXPECT_EQ( sType, sCase.mType ) << sCase.mName;
    }
}

TEST_F( CatalogTest, WideFormsSendTheSameQueryAsTheAnsiForms )
{
    // Written letter by letter because an L"" literal is made of wchar_t, which is four bytes on
    // many systems where SQLWCHAR is two.
    SQLWCHAR sEnvoy[] = { 'E', 'N', 'V', 'O', 'Y', 0 };
    SQLWCHAR sPattern[] = { 'E', '%', 0 };

    ASSERT_EQ( SQLColumns( mStmt, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), ZL_S( "E%" ) ), SQL_SUCCESS );
    // Saved now, since after the wide call LastQuery gives that call's text.
    std::string sAnsi = LastQuery();
    std::vector<std::string> sAnsiRows = Rows( { 4 } );
    // The two length forms are mixed on purpose of coverage: the table name ends at its
    // terminator, and the pattern is given as 2, which counts characters and not bytes.
    ASSERT_EQ( SQLColumnsW( mStmt, NULL, 0, NULL, 0, sEnvoy, SQL_NTS, sPattern, 2 ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( LastQuery(), sAnsi );
    EXPECT_EQ( Rows( { 4 } ), sAnsiRows );
    // Comparing the two row lists with each other would also pass if both were empty, so one of
    // them is checked against known names too.
    EXPECT_EQ( sAnsiRows, ( std::vector<std::string>{ "ENVOYNO", "EPITHET" } ) );

    // An explicit length of 5 covers the whole name. There is no wildcard in it, so neither
    // ENVOY_V nor the lower-case envoy is returned.
    ASSERT_EQ( SQLTablesW( mStmt, NULL, 0, NULL, 0, sEnvoy, 5, NULL, 0 ), SQL_SUCCESS );
    EXPECT_EQ( Rows( { 3 } ), ( std::vector<std::string>{ "ENVOY" } ) );
    // A negative length is valid only when it is SQL_NTS, which is -3. The cursor was closed by
    // Rows just before, so the error is about the length and not about the cursor state.
    ASSERT_EQ( SQLTablesW( mStmt, NULL, 0, NULL, 0, sEnvoy, -5, NULL, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY090" );
}

TEST_F( CatalogTest, RefusedArgumentsSendNothing )
{
    // Long enough to overflow the query buffer without any quote in it. Both strings must outlive
    // the list below, whose lambdas hold references to them.
    std::string sLong( 3000, 'A' );
    // Doubling turns these 1100 quotes into 2200 bytes, so the case shows that the length after
    // doubling is what counts.
    std::string sQuotes( 1100, '\'' );

    // The number after the name is the statement state to call from: 1 has no cursor, 5 has one
    // not yet fetched from and 6 one already fetched from. The lambdas read mStmt when they run,
    // so they use the handle of that moment. Some cases fix the order of the checks: Unique 2 with
    // a null table name must give HY100 and not HY009.
    const std::vector<RefusedCall> sCases = {
        { "negative length", 1,
          [&]() { return SQLTables( mStmt, (SQLCHAR *)"X", -1, ZL_NONE, ZL_NONE, ZL_NONE ); }, SQL_ERROR, "HY090",
          "Invalid string or buffer length : The value of one of the length "
          "arguments was less than 0 but not equal to SQL_NTS." },
        { "a query longer than its buffer is refused, not cut", 1,
          [&]() { return SQLTables( mStmt, ZL_NONE, ZL_NONE, (SQLCHAR *)sLong.c_str(), SQL_NTS, ZL_NONE ); },
          SQL_ERROR, "HY090",
          "Invalid string or buffer length : The arguments make the catalog query "
          "longer than the driver's buffer for it." },
        { "doubled quotes count toward the buffer", 1,
          [&]() { return SQLPrimaryKeys( mStmt, ZL_NONE, ZL_NONE, (SQLCHAR *)sQuotes.c_str(), SQL_NTS ); },
          SQL_ERROR, "HY090",
          "Invalid string or buffer length : The arguments make the catalog query "
          "longer than the driver's buffer for it." },
        { "statistics without a table name", 1,
          [&]() { return SQLStatistics( mStmt, ZL_NONE, ZL_NONE, ZL_NONE, SQL_INDEX_ALL, 0 ); }, SQL_ERROR, "HY009",
          "Invalid use of null pointer : The TableName argument was a null pointer." },
        { "unique 2 comes before the missing name", 1,
          [&]() { return SQLStatistics( mStmt, ZL_NONE, ZL_NONE, ZL_NONE, 2, 0 ); }, SQL_ERROR, "HY100",
          "Uniqueness option type out of range : An invalid Unique value was "
          "specified." },
        { "reserved 2", 1,
          [&]() { return SQLStatistics( mStmt, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), 0, 2 ); }, SQL_ERROR, "HY101",
          "Accuracy option type out of range : An invalid Reserved value was "
          "specified." },
        { "identifier type 3", 1,
          [&]() { return SQLSpecialColumns( mStmt, 3, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), 0, 0 ); }, SQL_ERROR,
          "HY097", "Column type out of range : An invalid IdentifierType value was "
          "specified." },
        { "scope 3", 1,
          [&]() { return SQLSpecialColumns( mStmt, SQL_BEST_ROWID, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), 3, 0 ); },
          SQL_ERROR, "HY098", "Scope type out of range : An invalid Scope value was "
          "specified." },
        { "nullable 2", 1,
          [&]() { return SQLSpecialColumns( mStmt, SQL_BEST_ROWID, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), 0, 2 ); },
          SQL_ERROR, "HY099", "Nullable type out of range : An invalid Nullable "
          "value was specified." },
        { "foreign keys without either table", 1,
          [&]() { return SQLForeignKeys( mStmt, ZL_NONE, ZL_NONE, ZL_NONE, ZL_NONE, ZL_NONE, ZL_NONE ); },
          SQL_ERROR, "HY009", "Invalid use of null pointer : The arguments "
          "PKTableName and FKTableName were both null pointers." },
        { "open cursor, not fetched", 5,
          [&]() { return SQLTables( mStmt, ZL_NONE, ZL_NONE, ZL_NONE, ZL_NONE ); }, SQL_ERROR, "24000",
          "Invalid cursor state : A cursor was open on the StatementHandle, but "
          "SQLFetch or SQLFetchScroll had not been called." },
        { "open cursor, fetched", 6,
          [&]() { return SQLGetTypeInfo( mStmt, SQL_ALL_TYPES ); }, SQL_ERROR, "24000",
          "Invalid cursor state : A cursor was open on the StatementHandle, and "
          "SQLFetch or SQLFetchScroll had been called." },
    };

    // The log grows over the whole test, so only the difference from this count tells what the
    // calls below have sent.
    size_t sSent = Accounts( "ExecDirect" ).size();
    CheckRefusedCalls( sCases );
    /* the two cursor states executed one query each to get there */
    EXPECT_EQ( Accounts( "ExecDirect" ).size(), sSent + 2 );
}

/* The message of a name that SQL_ATTR_METADATA_ID requires and the call left null. */
#define ZL_MD_NULL( aNames ) \
    "Invalid use of null pointer : The SQL_ATTR_METADATA_ID statement attribute was set to SQL_TRUE, and the " \
    aNames " argument was a null pointer."

// Once the attribute is on, names that may otherwise be null become required. Each case leaves out
// one of them and gives the rest, so the error can come only from that name. The catalog is null
// throughout and no message mentions it.
TEST_F( CatalogTest, MetadataIdRequiresTheNamesOdbcRequires )
{
    // The same wording that ZL_MD_NULL builds, written out in full. Some cases below do this too,
    // so a slip in the macro's shared text would show as a difference between cases of one
    // function.
    const char * sSchemaTable = "Invalid use of null pointer : The "
                                "SQL_ATTR_METADATA_ID statement attribute was set to SQL_TRUE, and the SchemaName "
                                "or TableName argument was a null pointer.";
    // The message lists all names the function requires and does not say which was missing, so the
    // three SQLColumns cases expect the same text.
    const char * sColumns          = ZL_MD_NULL( "SchemaName or TableName or ColumnName" );
    const char * sSchema           = ZL_MD_NULL( "SchemaName" );
    const char * sForeignKeys      = ZL_MD_NULL( "FKSchemaName, PKSchemaName, FKTableName, or PKTableName" );
    const char * sColumnPrivileges = ZL_MD_NULL( "SchemaName or ColumnName" );
    const char * sProcedures       = ZL_MD_NULL( "SchemaName or ProcName" );
    const char * sProcedureColumns = ZL_MD_NULL( "SchemaName, ProcName, or ColumnName" );
    const std::vector<RefusedCall> sCases = {
        { "tables", 1, [&]() { return SQLTables( mStmt, ZL_NONE, ZL_S( "PUBLIC" ), ZL_NONE, ZL_NONE ); },
          SQL_ERROR, "HY009", sSchemaTable },
        { "columns", 1, [&]() { return SQLColumns( mStmt, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), ZL_S( "X" ) ); },
          SQL_ERROR, "HY009",
          "Invalid use of null pointer : The SQL_ATTR_METADATA_ID statement attribute "
          "was set to SQL_TRUE, and the SchemaName or TableName or ColumnName argument was a null pointer." },
        { "primary keys", 1, [&]() { return SQLPrimaryKeys( mStmt, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ) ); },
          SQL_ERROR, "HY009",
          "Invalid use of null pointer : The SQL_ATTR_METADATA_ID statement attribute "
          "was set to SQL_TRUE, and the SchemaName argument was a null pointer." },
        { "foreign keys", 1,
          [&]() { return SQLForeignKeys( mStmt, ZL_NONE, ZL_S( "P" ), ZL_S( "T" ), ZL_NONE, ZL_NONE, ZL_S( "E" ) ); },
          SQL_ERROR, "HY009",
          "Invalid use of null pointer : The SQL_ATTR_METADATA_ID statement attribute "
          "was set to SQL_TRUE, and the FKSchemaName, PKSchemaName, FKTableName, or PKTableName argument was a null "
          "pointer." },
        /* every other name a function requires, one missing at a time */
        { "tables without a schema", 1,
          [&]() { return SQLTables( mStmt, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), ZL_NONE ); },
          SQL_ERROR, "HY009", sSchemaTable },
        { "columns without a table", 1,
          [&]() { return SQLColumns( mStmt, ZL_NONE, ZL_S( "PUBLIC" ), ZL_NONE, ZL_S( "X" ) ); },
          SQL_ERROR, "HY009", sColumns },
        { "columns without a column", 1,
          [&]() { return SQLColumns( mStmt, ZL_NONE, ZL_S( "PUBLIC" ), ZL_S( "ENVOY" ), ZL_NONE ); },
          SQL_ERROR, "HY009", sColumns },
        { "statistics", 1,
          [&]() { return SQLStatistics( mStmt, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), SQL_INDEX_ALL, SQL_QUICK ); },
          SQL_ERROR, "HY009", sSchema },
        { "special columns", 1,
          [&]() { return SQLSpecialColumns( mStmt, SQL_BEST_ROWID, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ),
                                            SQL_SCOPE_CURROW, SQL_NULLABLE ); },
          SQL_ERROR, "HY009", sSchema },
        { "foreign keys without the PK schema", 1,
          [&]() { return SQLForeignKeys( mStmt, ZL_NONE, ZL_NONE, ZL_S( "T" ), ZL_NONE, ZL_S( "F" ), ZL_S( "E" ) ); },
          SQL_ERROR, "HY009", sForeignKeys },
        { "foreign keys without the PK table", 1,
          [&]() { return SQLForeignKeys( mStmt, ZL_NONE, ZL_S( "P" ), ZL_NONE, ZL_NONE, ZL_S( "F" ), ZL_S( "E" ) ); },
          SQL_ERROR, "HY009", sForeignKeys },
        { "foreign keys without the FK table", 1,
          [&]() { return SQLForeignKeys( mStmt, ZL_NONE, ZL_S( "P" ), ZL_S( "T" ), ZL_NONE, ZL_S( "F" ), ZL_NONE ); },
          SQL_ERROR, "HY009", sForeignKeys },
        { "table privileges", 1,
          [&]() { return SQLTablePrivileges( mStmt, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ) ); },
          SQL_ERROR, "HY009", sSchemaTable },
        { "column privileges without a schema", 1,
          [&]() { return SQLColumnPrivileges( mStmt, ZL_NONE, ZL_NONE, ZL_S( "ENVOY" ), ZL_S( "X" ) ); },
          SQL_ERROR, "HY009", sColumnPrivileges },
        { "column privileges without a column", 1,
          [&]() { return SQLColumnPrivileges( mStmt, ZL_NONE, ZL_S( "PUBLIC" ), ZL_S( "ENVOY" ), ZL_NONE ); },
          SQL_ERROR, "HY009", sColumnPrivileges },
        { "procedures", 1,
          [&]() { return SQLProcedures( mStmt, ZL_NONE, ZL_S( "PUBLIC" ), ZL_NONE ); },
          SQL_ERROR, "HY009", sProcedures },
        { "procedure columns without a procedure", 1,
          [&]() { return SQLProcedureColumns( mStmt, ZL_NONE, ZL_S( "PUBLIC" ), ZL_NONE, ZL_S( "X" ) ); },
          SQL_ERROR, "HY009", sProcedureColumns },
        { "procedure columns without a column", 1,
          [&]() { return SQLProcedureColumns( mStmt, ZL_NONE, ZL_S( "PUBLIC" ), ZL_S( "P" ), ZL_NONE ); },
          SQL_ERROR, "HY009", sProcedureColumns },
    };

    // Has its own loop because the attribute must be set between preparing the statement and
    // making the call. The state stored in the cases is not read here; each of them gives 1, the
    // value passed below.
    for( const RefusedCall & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        FreshStatementInState( 1 );
        SetMetadataId( true );
        // EXPECT lets the remaining cases run after a mismatch, unlike the ASSERT in the query
        // test.
        EXPECT_EQ( sCase.mCall(), sCase.mReturn );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mSqlState );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), sCase.mMessage );
    }
}

#undef ZL_MD_NULL

/* The arguments reach the server in the database character set, as any SQL text does. */
TEST_F( CatalogTest, QueryTextIsConvertedLikeAnySqlText )
{
    // Three bytes per syllable in UTF-8, six in all. UHC uses two bytes for each, so the converted
    // literal must differ from this one.
    const std::string sName = "\xED\x95\x9C\xEA\xB8\x80";   /* UTF-8 of two Hangul syllables */
    // The test reaches into the driver's own connection structure behind the ODBC handle, as it
    // has to change the database character set without reconnecting.
    zlcDbc          * sDbc = (zlcDbc *)mDbc;

    // Checked before anything on the connection is changed, so a skipped test leaves nothing to
    // restore.
    if( UseConversionLibraries( "libvellumbasecvtUHC_64.so" ) == false )
    {
        GTEST_SKIP() << "the UHC conversion library is not built";
    }
    // The conversion functions have to be chosen again after every change of the character set,
    // here and at the end of the test.
    sDbc->mDbCharset = DTL_UHC;
    zlcChooseConvertFuncVector( sDbc );

    // An ordinary statement shows how the driver converts this text. Its literal becomes the
    // expected value, so no converted bytes are written into the test.
    ASSERT_EQ( ExecDirect( "SELECT '" + sName + "' AS N FROM DUAL" ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    SQLCloseCursor( mStmt );
    std::string sSent = LastQuery();
    // Takes what lies between the first two quotes: the first stands at offset 7, after "SELECT ".
    // No byte of a UHC double-byte character has the value of a quote, so the search cannot stop
    // inside a syllable.
    std::string sLiteral = sSent.substr( sSent.find( '\'' ) + 1 );
    sLiteral = sLiteral.substr( 0, sLiteral.find( '\'' ) );

    ASSERT_EQ( SQLTables( mStmt, ZL_NONE, ZL_NONE, (SQLCHAR *)sName.c_str(), SQL_NTS, ZL_NONE ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // Without this the next check would also pass if neither path converted anything and both sent
    // the UTF-8 bytes.
    EXPECT_NE( sLiteral, sName );
    // The closing quote and the space after it are part of the search, so a literal that merely
    // begins with the expected bytes does not match.
    EXPECT_NE( LastQueryTail().find( "TABLE_NAME LIKE '" + sLiteral + "' " ), std::string::npos ) << LastQuery();
    SQLCloseCursor( mStmt );

    // Puts the connection back to UTF-8 together with the matching functions.
    sDbc->mDbCharset = DTL_UTF8;
    zlcChooseConvertFuncVector( sDbc );
}

/* The catalog list is an ODBC 3 answer: other versions are refused. */
TEST_F( CatalogTest, CatalogListNeedsOdbcVersion3 )
{
    // Both states mean that an optional feature is not implemented: S1C00 is the ODBC 2 spelling
    // of HYC00. Version 3.80 is refused as well, so a version above 3 is not enough.
    static const struct
    {
        SQLINTEGER   mVersion;
        const char * mSqlState;
    } sCases[] = { { SQL_OV_ODBC2, "S1C00" }, { SQL_OV_ODBC3_80, "HYC00" } };

    // The version is written straight into the environment structure, because SQLSetEnvAttr
    // refuses to change it while a connection is allocated on that environment.
    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mVersion );
        ( (zlcDbc *)mDbc )->mEnv->mOdbcVersion = sCase.mVersion;
        // The same arguments succeed in the "catalog list" case under version 3. The refusal opens
        // no cursor, so the next pass can reuse the statement.
        EXPECT_EQ( SQLTables( mStmt, ZL_S( "%" ), ZL_S( "" ), ZL_S( "" ), ZL_NONE ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mSqlState );
    }
    ( (zlcDbc *)mDbc )->mEnv->mOdbcVersion = SQL_OV_ODBC3;
}

/* A table of its own whose index keys run both ways. */
class CatalogIndexOrderTest : public CatalogTest
{
protected:
    // Adds one table with a three-column index. Only the columns named under "descending" run
    // downwards; here that is the middle one, so an order taken from the first or last key column
    // would be noticed.
    std::string Rules() override
    {
        // The json delimiter is needed: VARCHAR(20) is followed by a quote, and that pair of
        // characters would end a plain raw string.
        return R"json({"dictionary": {"tables": [{"schema": "SALES", "name": "LEDGER",
                   "columns": [["ENTRY_NO", "NATIVE_BIGINT", false], ["BOOKED", "DATE"], ["MEMO", "VARCHAR(20)"]],
                   "indexes": [{"name": "LEDGER_BOOKED_IDX", "columns": ["ENTRY_NO", "BOOKED", "MEMO"],
                                "descending": ["BOOKED"]}]}]}})json";
    }
};

/* Each key column's order is the one its index was made with. */
TEST_F( CatalogIndexOrderTest, StatisticsGiveEachKeyColumnsOrder )
{
    ASSERT_EQ( SQLStatistics( mStmt, ZL_NONE, ZL_S( "SALES" ), ZL_S( "LEDGER" ), SQL_INDEX_ALL, 0 ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // Column 8 is the position within the index and column 10 the order, A or D. The rows for
    // ENTRY_NO and MEMO must stay A on both sides of the D for BOOKED.
    EXPECT_EQ( Rows( { 6, 8, 9, 10 } ), ( std::vector<std::string>{ "LEDGER_BOOKED_IDX|1|ENTRY_NO|A",
                                                                     "LEDGER_BOOKED_IDX|2|BOOKED|D",
                                                                     "LEDGER_BOOKED_IDX|3|MEMO|A" } ) );
}

} // namespace zltest
