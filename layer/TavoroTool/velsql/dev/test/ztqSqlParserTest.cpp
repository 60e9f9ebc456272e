/*
 * ztqSqlParserTest.cpp: the SQL scanner (tokens, keywords, quotes,
 * comments, positions and caret texts) and the statement classifier
 * (statement and object types, host-variable references, rejected forms),
 * over a corpus of statements of every form and over random texts built
 * from the dialect's tokens.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqCommandLoop.h>
#include <ztqRecognize.h>
#include <ztqSqlParser.h>
#include <velSqlTextCases.h>
#include <velTestSupport.h>

namespace
{

/* The kind a classification takes: a COMMIT or ROLLBACK with nothing but WORK ends the transaction. */
stlInt32 KindOf( const std::string & aText )
{
    // The match is on the exact text, so a table that derives its expected kind from here must
    // write the plain forms in upper case without a ";" or extra blanks. "commit work;" would come
    // out as EXECUTE here, although the classifier gives it the transaction kind; such spellings
    // are tested with their kinds written out.
    static const char * const sPlain[] = { "COMMIT", "COMMIT WORK", "ROLLBACK", "ROLLBACK WORK" };

    for( const char * sText : sPlain )
    {
        // std::string against a C string compares the characters, not the pointers, and the whole
        // text: "ROLLBACK WORK TO s" starts with a plain form but is not equal to it, so it falls
        // through to the EXECUTE kind.
        if( aText == sText )
        {
            return ZTQ_SQL_KIND_TRANSACTION;
        }
    }
    return ZTQ_SQL_KIND_EXECUTE;
}

// One scanned token as the tests compare it: its code and a copy of its value. Scan() builds
// these, and the expected lists are written as the same pairs, so a whole statement is checked by
// comparing two vectors.
struct Token
{
    // A ZTQ_TOKEN_ constant, or for a keyword the code that Keyword() looks up in the keyword
    // table.
    stlInt32    mCode;
    std::string mValue;   /* "-" for a token without a value */

    // Needed by EXPECT_EQ on two vectors of Token, which compares them element by element. Both
    // members take part, so a token with the right code but a wrongly folded or wrongly unquoted
    // value still fails.
    bool operator==( const Token & aOther ) const
    {
        return ( mCode == aOther.mCode ) && ( mValue == aOther.mValue );
    }
};

// GoogleTest finds this operator through the namespace of Token and prints a mismatch as {code,
// "value"}. Without it a failed comparison would show the raw bytes of the struct, which say
// nothing about which token differs.
std::ostream & operator<<( std::ostream & aOut, const Token & aToken )
{
    return aOut << "{" << aToken.mCode << ", \"" << aToken.mValue << "\"}";
}

// State shared by the scanner and classifier tests: one memory region and one error stack, made
// afresh for each test, and the parse context, scanner and allocator pair that
// ztqSqlInitParseContext ties together. Scanner tests go through Scan() or call ztqSqllex
// themselves; classifier tests use the region and error stack with ztqSqlParseIt.
class SqlParserTest : public ::testing::Test
{
protected:
    // The error stack is initialised first because creating the region already reports into it.
    // The ASSERT ends the set-up when the region cannot be made, and GoogleTest then skips the
    // test body, so no test runs without a region.
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1024 * 1024, 8192, &mErrorStack ), STL_SUCCESS );
    }

    // Releases whatever the test left in the region in one step, which is why no test frees a
    // tree. The status is dropped on purpose: at this point there is nothing left to check with
    // it.
    void TearDown() override
    {
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
    }

    // Runs the scanner over a text from start to end and returns its tokens. A NULL value is
    // written as "-" while an empty value stays "", so the empty string literal '' can be told
    // apart from a token that carries no value.
    std::vector<Token> Scan( const std::string & aText )
    {
        std::vector<Token> sTokens;
        void             * sValue;
        stlInt32           sLocation;
        stlInt32           sCode;

        // The text is copied into the member so that the scanner gets a writable, zero-terminated
        // buffer that stays in place over the later ztqSqllex calls, whatever the caller passed, a
        // temporary included.
        mText = aText;
        ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
        // The end token stops the loop and is not stored. A text that holds nothing but a closed
        // comment therefore gives an empty vector, which is what the token table expects for it.
        while( ( sCode = ztqSqllex( &sValue, &sLocation, &mScanner ) ) != ZTQ_TOKEN_END )
        {
            // The value is copied into a std::string at once, so the returned tokens do not depend
            // on the scanner's memory or on the next call.
            sTokens.push_back( { sCode, sValue == NULL ? "-" : std::string( (const char *)sValue ) } );
        }
        return sTokens;
    }

    // Gives the token code of a keyword, or -1 when the lookup finds no row. The word must be in
    // upper case, since the lookup does not fold; a misspelt word in an expected list gives -1 and
    // shows up as a mismatch of that token.
    static stlInt32 Keyword( const char * aWord )
    {
        const ztqKeyWord * sKeyWord = ztqSqlScanKeyWordLookup( aWord );
        return ( sKeyWord == NULL ) ? -1 : sKeyWord->mTokenCode;
    }

    // Kept as a member, not a local, because its buffer is handed to ztqSqlInitParseContext and
    // the calls that follow work on that context. Do not assign to it between the set-up of the
    // context and the last ztqSqllex or ztqSqlerror call of a test.
    std::string          mText;
    stlErrorStack        mErrorStack;
    stlRegionMem         mRegion;
    // Tests read the place of the last token here: mLineNo and mColumn count from 1, mLength is
    // the token's length. ztqSqlerror leaves its result in mErrorStatus and mErrorMsg.
    ztqSqlParseContext   mContext;
    ztqSqlScanner        mScanner;
    ztqSqlAllocPair      mAllocator;
};

/* ---------------------------------------------------------------- keywords */

TEST_F( SqlParserTest, KeywordTableIsSortedWithOneCodeEach )
{
    // Indexed by token code, one flag for each code already used by a row. operator[] checks no
    // range, so the size must stay above the highest keyword code; a table whose codes reach 1300
    // needs a larger vector here.
    std::vector<bool> sSeen( 1300, false );

    // The exact count is pinned, so adding or removing a keyword has to be followed by a change
    // here. It is an ASSERT because the checks below make sense only for the table this test was
    // written for.
    ASSERT_EQ( ztqSqlKeyWordCount, 934 );
    for( stlInt32 i = 0; i < ztqSqlKeyWordCount; i++ )
    {
        const ztqKeyWord & sRow = ztqSqlKeyWordList[i];
        if( i > 0 )
        {
            // Strictly less, so the check covers two rules at once: the rows are in byte order,
            // and no word stands in the table twice, since equal neighbours compare as 0.
            EXPECT_LT( strcmp( ztqSqlKeyWordList[i - 1].mKeyWord, sRow.mKeyWord ), 0 ) << sRow.mKeyWord;
        }
        EXPECT_GE( sRow.mTokenCode, ZTQ_TOKEN_KEYWORD_FIRST );
        EXPECT_LE( sRow.mTokenCode, ZTQ_TOKEN_KEYWORD_LAST );
        // The codes of these operator tokens must not double as a keyword's code; otherwise the
        // grammar could not tell, say, a "||" from that keyword.
        EXPECT_NE( sRow.mTokenCode, ZTQ_TOKEN_CONCAT );
        EXPECT_NE( sRow.mTokenCode, ZTQ_TOKEN_DOUBLE_PERIOD );
        EXPECT_NE( sRow.mTokenCode, ZTQ_TOKEN_ASSIGN );
        // The flag is tested before it is set in the next step. The second row to carry a code
        // fails and is named by its own word, not by the word of the row that had the code first.
        EXPECT_FALSE( sSeen[sRow.mTokenCode] ) << sRow.mKeyWord;
        sSeen[sRow.mTokenCode] = true;
        // The longest word of the table must fit 32 characters. CURRENT_TRANSFORM_GROUP_FOR_TYPE,
        // looked up in the next test, has exactly 32 and so sits on the limit.
        EXPECT_LE( strlen( sRow.mKeyWord ), 32u );
        // Compares addresses: looking up a row's word must lead back to that very row, not merely
        // to one with an equal word. Run over each row, this shows that the lookup reaches every
        // entry, the first and the last included.
        EXPECT_EQ( ztqSqlScanKeyWordLookup( sRow.mKeyWord ), &sRow );
    }
}

TEST_F( SqlParserTest, KeywordLookupIsExactAndBounded )
{
    // Three words that must be found, among them one of the greatest length allowed, then words
    // that must not be. Lower case is refused because the lookup expects a word already folded:
    // the scanner turns "select" into SELECT before the keyword is recognised, as the token table
    // below shows.
    EXPECT_NE( Keyword( "SELECT" ), -1 );
    EXPECT_NE( Keyword( "CURRENT_TRANSFORM_GROUP_FOR_TYPE" ), -1 );
    EXPECT_NE( Keyword( "ZONE" ), -1 );
    EXPECT_EQ( Keyword( "select" ), -1 );
    // A prefix of a keyword must not match it, nor may the empty word match anything. The word of
    // 64 letters is twice the longest keyword and checks that the lookup copes with a length no
    // row can have.
    EXPECT_EQ( Keyword( "SELEC" ), -1 );
    EXPECT_EQ( Keyword( "" ), -1 );
    EXPECT_EQ( Keyword( std::string( 64, 'A' ).c_str() ), -1 );
}

/* ----------------------------------------------------------------- tokens */

TEST_F( SqlParserTest, TokensByLongestMatchAndRuleOrder )
{
    // Keyword codes are looked up by word because the keyword table is where the tests get them
    // from; the operator and literal tokens have named constants. The keyword token's value is the
    // folded word itself, as in { sSelect, "SELECT" } for "select".
    const stlInt32 sSelect = Keyword( "SELECT" );
    const stlInt32 sEnd = Keyword( "END" );
    const stlInt32 sExec = Keyword( "EXEC" );
    const stlInt32 sWith = Keyword( "WITH" );
    const stlInt32 sData = Keyword( "DATA" );
    const stlInt32 sTime = Keyword( "TIME" );
    const stlInt32 sFull = Keyword( "FULL" );

    // One text and the tokens it must give, in order and without the end token. The text is a
    // std::string so that it can be passed to Scan() and named in the trace of a failure.
    struct Case
    {
        std::string        mText;
        std::vector<Token> mTokens;
    };
    // The longest complete token wins. "1..10" is 1, "..", 10 and not a number "1."; "1.2.3" is
    // 1.2 and .3; "1e" lacks an exponent and falls back to 1 and the identifier E. An opening
    // quote without its partner becomes a token of its own and the scan goes on behind it. X'012'
    // has an odd number of digits, so it is the identifier X and a string. The question marks are
    // written as two literals because C++ before C++17 replaces trigraphs inside a string.
    const std::vector<Case> sCases =
    {
        { "1..10",           { { ZTQ_TOKEN_INTEGER, "1" }, { ZTQ_TOKEN_DOUBLE_PERIOD, "-" },
                               { ZTQ_TOKEN_INTEGER, "10" } } },
        { "1.2.3",           { { ZTQ_TOKEN_EXACT_NUMERIC, "1.2" }, { ZTQ_TOKEN_EXACT_NUMERIC, ".3" } } },
        { "1e",              { { ZTQ_TOKEN_INTEGER, "1" }, { ZTQ_TOKEN_IDENTIFIER, "E" } } },
        { "1e5 1.5E-3 1.e5", { { ZTQ_TOKEN_APPROX_NUMERIC, "1e5" }, { ZTQ_TOKEN_APPROX_NUMERIC, "1.5E-3" },
                               { ZTQ_TOKEN_APPROX_NUMERIC, "1.e5" } } },
        { "'it''s'",         { { ZTQ_TOKEN_STRING, "it's" } } },
        { "'x */ y''",       { { ZTQ_TOKEN_STRING, "x */ y" }, { ZTQ_TOKEN_QUOTE, "-" } } },
        { "'a'' ? ''''",     { { ZTQ_TOKEN_STRING, "a' ? '" }, { ZTQ_TOKEN_QUOTE, "-" } } },
        { "''",              { { ZTQ_TOKEN_STRING, "" } } },
        { "'abc",            { { ZTQ_TOKEN_QUOTE, "-" }, { ZTQ_TOKEN_IDENTIFIER, "ABC" } } },
        { "X'0A' x''",       { { ZTQ_TOKEN_HEX_STRING, "0A" }, { ZTQ_TOKEN_HEX_STRING, "" } } },
        { "X'ab cd'",        { { ZTQ_TOKEN_HEX_STRING, "ab cd" } } },
        { "X'GG'",           { { ZTQ_TOKEN_IDENTIFIER, "X" }, { ZTQ_TOKEN_STRING, "GG" } } },
        { "X'012'",          { { ZTQ_TOKEN_IDENTIFIER, "X" }, { ZTQ_TOKEN_STRING, "012" } } },
        { "/*+ FULL(q) */",  { { ZTQ_TOKEN_HINT_BEGIN, "-" }, { sFull, "FULL" }, { ZTQ_TOKEN_LEFT_PAREN, "-" },
                               { ZTQ_TOKEN_IDENTIFIER, "Q" }, { ZTQ_TOKEN_RIGHT_PAREN, "-" },
                               { ZTQ_TOKEN_HINT_END, "-" } } },
        { "/**/",            {} },
        { "q/* x */r",       { { ZTQ_TOKEN_IDENTIFIER, "Q" }, { ZTQ_TOKEN_IDENTIFIER, "R" } } },
        { "q -- c\nr // d",  { { ZTQ_TOKEN_IDENTIFIER, "Q" }, { ZTQ_TOKEN_IDENTIFIER, "R" } } },
        { "/* x",            { { ZTQ_TOKEN_SOLIDUS, "-" }, { ZTQ_TOKEN_ASTERISK, "-" },
                               { ZTQ_TOKEN_IDENTIFIER, "X" } } },
        { "with \n time  zone", { { ZTQ_TOKEN_WITH_TIME_ZONE, "-" } } },
        { "WITH DATA",       { { ZTQ_TOKEN_WITH_DATA, "-" } } },
        { "with no data",    { { ZTQ_TOKEN_WITH_NO_DATA, "-" } } },
        { "WITH /*x*/ DATA", { { sWith, "WITH" }, { sData, "DATA" } } },
        { "WITH TIME",       { { sWith, "WITH" }, { sTime, "TIME" } } },
        { "not deferrable not enforced in reverse", { { ZTQ_TOKEN_NOT_DEFERRABLE, "-" },
                                                      { ZTQ_TOKEN_NOT_ENFORCED, "-" },
                                                      { ZTQ_TOKEN_IN_REVERSE, "-" } } },
        { "INTO DESCRIPTOR USING DESCRIPTOR", { { ZTQ_TOKEN_INTO_DESCRIPTOR, "-" },
                                                { ZTQ_TOKEN_USING_DESCRIPTOR, "-" } } },
        { "END-EXEC",        { { ZTQ_TOKEN_END_EXEC, "-" } } },
        { "END - EXEC",      { { sEnd, "END" }, { ZTQ_TOKEN_MINUS, "-" }, { sExec, "EXEC" } } },
        { "_ _a $q",         { { ZTQ_TOKEN_UNDERSCORE, "-" }, { ZTQ_TOKEN_IDENTIFIER, "_A" }, { ZTQ_TOKEN_DOLLAR, "-" },
                               { ZTQ_TOKEN_IDENTIFIER, "Q" } } },
        { "select",          { { sSelect, "SELECT" } } },
        { "my_col$1",        { { ZTQ_TOKEN_IDENTIFIER, "MY_COL$1" } } },
        { "\"My Col\"",      { { ZTQ_TOKEN_QUOTED_IDENTIFIER, "My Col" } } },
        { "\"a\"\"b\"",      { { ZTQ_TOKEN_QUOTED_IDENTIFIER, "a" }, { ZTQ_TOKEN_QUOTED_IDENTIFIER, "b" } } },
        { "\"opus",          { { ZTQ_TOKEN_DOUBLE_QUOTE, "-" }, { ZTQ_TOKEN_IDENTIFIER, "OPUS" } } },
        { "(+) ( + )",       { { ZTQ_TOKEN_OUTER_JOIN, "-" }, { ZTQ_TOKEN_OUTER_JOIN, "-" } } },
        { ":= : = ||",       { { ZTQ_TOKEN_ASSIGN, "-" }, { ZTQ_TOKEN_COLON, "-" }, { ZTQ_TOKEN_EQUALS, "-" },
                               { ZTQ_TOKEN_CONCAT, "-" } } },
        { "<> != <= >= << >>", { { ZTQ_TOKEN_NOT_EQUALS, "-" }, { ZTQ_TOKEN_NOT_EQUALS2, "-" },
                                 { ZTQ_TOKEN_LESS_EQUALS, "-" }, { ZTQ_TOKEN_GREATER_EQUALS, "-" },
                                 { ZTQ_TOKEN_SHIFT_LEFT, "-" }, { ZTQ_TOKEN_SHIFT_RIGHT, "-" } } },
        { "?" "?( ?" "?) ? ^ | < > =", { { ZTQ_TOKEN_LEFT_TRIGRAPH, "-" }, { ZTQ_TOKEN_RIGHT_TRIGRAPH, "-" },
                                         { ZTQ_TOKEN_QUESTION_MARK, "-" }, { ZTQ_TOKEN_CIRCUMFLEX, "-" },
                                         { ZTQ_TOKEN_VERTICAL_BAR, "-" }, { ZTQ_TOKEN_LESS_THAN, "-" },
                                         { ZTQ_TOKEN_GREATER_THAN, "-" }, { ZTQ_TOKEN_EQUALS, "-" } } },
        { "+-* /,.;\\%&[]{}#@", { { ZTQ_TOKEN_PLUS, "-" }, { ZTQ_TOKEN_MINUS, "-" }, { ZTQ_TOKEN_ASTERISK, "-" },
                                  { ZTQ_TOKEN_SOLIDUS, "-" }, { ZTQ_TOKEN_COMMA, "-" }, { ZTQ_TOKEN_PERIOD, "-" },
                                  { ZTQ_TOKEN_SEMICOLON, "-" }, { ZTQ_TOKEN_BACKSLASH, "-" },
                                  { ZTQ_TOKEN_PERCENT, "-" }, { ZTQ_TOKEN_AMPERSAND, "-" },
                                  { ZTQ_TOKEN_LEFT_BRACKET, "-" }, { ZTQ_TOKEN_RIGHT_BRACKET, "-" },
                                  { ZTQ_TOKEN_LEFT_BRACE, "-" }, { ZTQ_TOKEN_RIGHT_BRACE, "-" },
                                  { ZTQ_TOKEN_SHARP, "-" }, { ZTQ_TOKEN_AT, "-" } } },
        { "! ~ `\x01",       { { ZTQ_TOKEN_OTHER, "!" }, { ZTQ_TOKEN_OTHER, "~" }, { ZTQ_TOKEN_OTHER, "`" },
                               { ZTQ_TOKEN_OTHER, "\x01" } } },
        { "\xED\x95\x9C\xEA\xB8\x80" "q", { { ZTQ_TOKEN_IDENTIFIER, "\xED\x95\x9C\xEA\xB8\x80" "Q" } } },
    };

    // Word pairs such as WITH DATA are one token when just white space, line breaks included,
    // stands between them; a comment between them leaves two keywords. Identifiers are folded to
    // upper case for ASCII letters while other bytes pass unchanged, and a quoted identifier keeps
    // its case and loses its quotes.
    for( const Case & sCase : sCases )
    {
        // Adds the text to any failure inside the loop, which would otherwise point at the same
        // source line for each case.
        SCOPED_TRACE( sCase.mText );
        EXPECT_EQ( Scan( sCase.mText ), sCase.mTokens );
    }
}

TEST_F( SqlParserTest, LongWordIsAnIdentifierWithoutLookup )
{
    // 64 letters, twice as long as the longest keyword. The word must come back whole as one
    // identifier, neither cut to the size of a keyword nor split. It is written in upper case so
    // that folding leaves it equal to the input.
    std::string sWord( 64, 'S' );
    std::vector<Token> sTokens = Scan( sWord );

    ASSERT_EQ( sTokens.size(), 1u );
    EXPECT_EQ( sTokens[0].mCode, ZTQ_TOKEN_IDENTIFIER );
    EXPECT_EQ( sTokens[0].mValue, sWord );
}

/* ------------------------------------------------------ positions and carets */

TEST_F( SqlParserTest, TokenOnALaterLineGetsItsLineAndColumn )
{
    void     * sValue;
    stlInt32   sLocation;

    // Counted from 0, q is at offset 9 and bb at offset 16. SELECT and its line break take 0 to 6,
    // two blanks precede q, the comma is at 10, the line breaks at 11 and 12, and three blanks
    // precede bb. So sLocation is an offset from 0, while line and column start at 1.
    mText = "SELECT\n  q,\n\n   bb";
    ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
    ASSERT_NE( ztqSqllex( &sValue, &sLocation, &mScanner ), 0 );    /* SELECT */
    EXPECT_EQ( mContext.mLineNo, 1 );
    EXPECT_EQ( mContext.mColumn, 1 );
    // The length is that of the token alone: SELECT has 6 characters, and the line break and
    // blanks behind it do not count.
    EXPECT_EQ( mContext.mLength, 6 );
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), ZTQ_TOKEN_IDENTIFIER ); /* q */
    EXPECT_EQ( mContext.mLineNo, 2 );
    EXPECT_EQ( mContext.mColumn, 3 );
    EXPECT_EQ( sLocation, 9 );
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), ZTQ_TOKEN_COMMA );
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), ZTQ_TOKEN_IDENTIFIER ); /* bb */
    EXPECT_EQ( mContext.mLineNo, 4 );
    EXPECT_EQ( mContext.mColumn, 4 );
    EXPECT_EQ( mContext.mLength, 2 );
    EXPECT_EQ( sLocation, 16 );
}

TEST_F( SqlParserTest, CaretTextMarksTheLastToken )
{
    void     * sValue;
    stlInt32   sLocation;

    // FORM is the third token, at column 10 with a length of 4. The carets belong under its first
    // and last character, columns 10 and 13, which gives nine blanks, a caret, two blanks and a
    // caret in the expected text.
    mText = "SELECT * FORM t";
    ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
    // The error text marks the token read last, so reading exactly three tokens is what puts the
    // carets under FORM. A fourth call would move them to t.
    for( int i = 0; i < 3; i++ )
    {
        ztqSqllex( &sValue, &sLocation, &mScanner );
    }
    // The message passed in does not show up in the text built: that holds the statement's line,
    // the carets and the line number.
    ztqSqlerror( &sLocation, &mContext, &mScanner, "syntax error" );
    EXPECT_EQ( mContext.mErrorStatus, 1 );
    // Checked with an ASSERT because building a std::string from a null pointer in the next step
    // would bring the test down.
    ASSERT_NE( mContext.mErrorMsg, nullptr );
    EXPECT_EQ( std::string( mContext.mErrorMsg ), "\nSELECT * FORM t\n         ^  ^\nError at line 1" );
}

TEST_F( SqlParserTest, CaretOfAStringSpanningLinesStartsInColumnOneOfItsLastLine )
{
    void     * sValue;
    stlInt32   sLocation;

    mText = "SELECT\n\t'ab\ncd' x";
    ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
    ztqSqllex( &sValue, &sLocation, &mScanner );
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), ZTQ_TOKEN_STRING );
    // The line break inside the quotes is part of the value; the scanner neither drops it nor ends
    // the string there.
    EXPECT_STREQ( (const char *)sValue, "ab\ncd" );
    // The message may be NULL; the caret text is built just the same.
    ztqSqlerror( &sLocation, &mContext, &mScanner, NULL );
    EXPECT_EQ( std::string( mContext.mErrorMsg ), "\ncd' x\n^ ^\nError at line 3" );
}

TEST_F( SqlParserTest, SuppressedErrorBuildsNothing )
{
    void     * sValue;
    stlInt32   sLocation;

    // A single valid token is enough: ztqSqlerror is called by hand here, so the text itself need
    // not be wrong.
    mText = "x";
    ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
    ztqSqllex( &sValue, &sLocation, &mScanner );
    // Set after the context has been initialised and before the error is raised. With it on,
    // ztqSqlerror must leave both the status at 0 and the message at null, so a caller that tries
    // one reading and then another is not left with an error from the first.
    mContext.mNoError = STL_TRUE;
    ztqSqlerror( &sLocation, &mContext, &mScanner, NULL );
    EXPECT_EQ( mContext.mErrorStatus, 0 );
    EXPECT_EQ( mContext.mErrorMsg, nullptr );
}

/* ------------------------------------------------------------- classifier */

TEST_F( SqlParserTest, StatementKindByLeadingWords )
{
    // A text with the statement type, object type and name the tree must carry. A NULL name means
    // that the tree must have none, not that the name goes unchecked.
    struct Case
    {
        const char * mText;
        stlInt32     mStmtType;
        stlInt32     mObjectType;
        const char * mName;
    };
    // One or more texts for each statement form. An INTO inside a subquery leaves the statement a
    // plain query; only the outer INTO makes it QUERY_INTO. SAVEPOINT is typed as a CREATE and
    // RELEASE SAVEPOINT as a DROP of a savepoint. A name is expected for ALTER SESSION SET and for
    // declaring, opening and closing a cursor, folded to upper case, but not for FETCH, though a
    // cursor is named there as well.
    const Case sCases[] =
    {
        { "SELECT * FROM t",                                     ZTQ_STMT_QUERY,          ZTQ_OBJECT_TABLE,         NULL },
        { "(SELECT 1 FROM dual) UNION (SELECT 2 FROM dual)",     ZTQ_STMT_QUERY,          ZTQ_OBJECT_TABLE,         NULL },
        { "select a from t where b in (select c into x from u)", ZTQ_STMT_QUERY,          ZTQ_OBJECT_TABLE,         NULL },
        { "SELECT a INTO :x FROM t",                             ZTQ_STMT_QUERY_INTO,     ZTQ_OBJECT_TABLE,         NULL },
        { "SELECT /*+ NOSUCHHINT(x y z) */ * FROM t",            ZTQ_STMT_QUERY,          ZTQ_OBJECT_TABLE,         NULL },
        { "INSERT INTO t VALUES (1)",                            ZTQ_STMT_INSERT,         ZTQ_OBJECT_TABLE,         NULL },
        { "UPDATE /*+ x y */ t SET a = 1",                       ZTQ_STMT_UPDATE,         ZTQ_OBJECT_TABLE,         NULL },
        { "DELETE FROM t WHERE CURRENT OF c",                    ZTQ_STMT_DELETE,         ZTQ_OBJECT_TABLE,         NULL },
        { "CREATE GLOBAL TEMPORARY TABLE t (a INT)",             ZTQ_STMT_CREATE,         ZTQ_OBJECT_TABLE,         NULL },
        { "create table t (a int);",                             ZTQ_STMT_CREATE,         ZTQ_OBJECT_TABLE,         NULL },
        { "DROP TABLE t",                                        ZTQ_STMT_DROP,           ZTQ_OBJECT_TABLE,         NULL },
        { "ALTER FIXED TABLE t ADD x",                           ZTQ_STMT_ALTER,          ZTQ_OBJECT_TABLE,         NULL },
        { "ANALYZE TABLE t",                                     ZTQ_STMT_ANALYZE,        ZTQ_OBJECT_TABLE,         NULL },
        { "ANALYZE SYSTEM",                                      ZTQ_STMT_ANALYZE,        ZTQ_OBJECT_NONE,          NULL },
        { "TRUNCATE TABLE t",                                    ZTQ_STMT_TRUNCATE,       ZTQ_OBJECT_TABLE,         NULL },
        { "ALTER DATABASE MOUNT",                                ZTQ_STMT_ALTER,          ZTQ_OBJECT_DATABASE,      NULL },
        { "CREATE CLUSTER GROUP g",                              ZTQ_STMT_CREATE,         ZTQ_OBJECT_CLUSTER_GROUP, NULL },
        { "ALTER CLUSTER LOCATION x",                            ZTQ_STMT_ALTER,          ZTQ_OBJECT_NONE,          NULL },
        { "CREATE USER u IDENTIFIED BY p",                       ZTQ_STMT_CREATE,         ZTQ_OBJECT_USER,          NULL },
        { "DROP PROFILE p",                                      ZTQ_STMT_DROP,           ZTQ_OBJECT_PROFILE,       NULL },
        { "CREATE UNDO TABLESPACE ts",                           ZTQ_STMT_CREATE,         ZTQ_OBJECT_TABLESPACE,    NULL },
        { "CREATE SCHEMA s",                                     ZTQ_STMT_CREATE,         ZTQ_OBJECT_SCHEMA,        NULL },
        { "CREATE OR REPLACE VIEW v AS SELECT 1 FROM dual",      ZTQ_STMT_CREATE,         ZTQ_OBJECT_VIEW,          NULL },
        { "ALTER SEQUENCE s RESTART",                            ZTQ_STMT_ALTER,          ZTQ_OBJECT_SEQUENCE,      NULL },
        { "CREATE OR REPLACE PUBLIC SYNONYM s FOR t",            ZTQ_STMT_CREATE,         ZTQ_OBJECT_SYNONYM,       NULL },
        { "CREATE UNIQUE INDEX i ON t (a)",                      ZTQ_STMT_CREATE,         ZTQ_OBJECT_INDEX,         NULL },
        { "CREATE OR REPLACE PROCEDURE p AS BEGIN NULL; END",    ZTQ_STMT_CREATE,         ZTQ_OBJECT_PROCEDURE,     NULL },
        { "DROP FUNCTION f",                                     ZTQ_STMT_DROP,           ZTQ_OBJECT_FUNCTION,      NULL },
        { "GRANT SELECT ON t TO u",                              ZTQ_STMT_GRANT,          ZTQ_OBJECT_NONE,          NULL },
        { "REVOKE SELECT ON t FROM u",                           ZTQ_STMT_REVOKE,         ZTQ_OBJECT_NONE,          NULL },
        { "SAVEPOINT s",                                         ZTQ_STMT_CREATE,         ZTQ_OBJECT_SAVEPOINT,     NULL },
        { "RELEASE SAVEPOINT s",                                 ZTQ_STMT_DROP,           ZTQ_OBJECT_SAVEPOINT,     NULL },
        { "COMMIT WORK",                                         ZTQ_STMT_COMMIT,         ZTQ_OBJECT_NONE,          NULL },
        { "ROLLBACK TO SAVEPOINT s",                             ZTQ_STMT_ROLLBACK,       ZTQ_OBJECT_NONE,          NULL },
        { "ALTER SYSTEM SWITCH LOGFILE",                         ZTQ_STMT_ALTER,          ZTQ_OBJECT_SYSTEM,        NULL },
        { "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'",    ZTQ_STMT_ALTER,          ZTQ_OBJECT_SESSION,       "NLS_DATE_FORMAT" },
        { "LOCK TABLE t IN EXCLUSIVE MODE",                      ZTQ_STMT_LOCK_TABLE,     ZTQ_OBJECT_TABLE,         NULL },
        { "COMMENT ON TABLE t IS 'x'",                           ZTQ_STMT_COMMENT,        ZTQ_OBJECT_NONE,          NULL },
        { "SET CONSTRAINTS ALL DEFERRED",                        ZTQ_STMT_SET,            ZTQ_OBJECT_CONSTRAINTS,   NULL },
        { "SET LOCAL TRANSACTION READ ONLY",                     ZTQ_STMT_SET,            ZTQ_OBJECT_TRANSACTION,   NULL },
        { "SET TIME ZONE LOCAL",                                 ZTQ_STMT_SET,            ZTQ_OBJECT_SESSION,       NULL },
        { "DECLARE c CURSOR WITH HOLD FOR SELECT * FROM t",      ZTQ_STMT_DECLARE_CURSOR, ZTQ_OBJECT_NONE,          "C" },
        { "OPEN c",                                              ZTQ_STMT_OPEN_CURSOR,    ZTQ_OBJECT_NONE,          "C" },
        { "CLOSE c",                                             ZTQ_STMT_CLOSE_CURSOR,   ZTQ_OBJECT_NONE,          "C" },
        { "FETCH NEXT FROM c INTO :a",                           ZTQ_STMT_FETCH_CURSOR,   ZTQ_OBJECT_NONE,          NULL },
        { "TEST x",                                              ZTQ_STMT_TEST,           ZTQ_OBJECT_NONE,          NULL },
        { "CALL p(1)",                                           ZTQ_STMT_CALL,           ZTQ_OBJECT_PROCEDURE,     NULL },
        { "BEGIN NULL; END;",                                    ZTQ_STMT_PSM,            ZTQ_OBJECT_NONE,          NULL },
        { "DECLARE x INTEGER; BEGIN x := 1; END;",               ZTQ_STMT_PSM,            ZTQ_OBJECT_NONE,          NULL },
        { "<<lbl>> BEGIN NULL; END;",                            ZTQ_STMT_PSM,            ZTQ_OBJECT_NONE,          NULL },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        // ztqSqlParseIt takes a writable buffer, so each case is parsed from a copy and the
        // literals of the table stay untouched.
        std::string  sText = sCase.mText;
        ztqSqlTree * sTree = NULL;

        // Cleared for each case, so that an error left by one statement cannot be taken for the
        // next one's.
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ), STL_SUCCESS )
            << stlGetLastDetailErrorMessage( &mErrorStack );
        ASSERT_NE( sTree, nullptr );
        // ZTQ_SQL_TREE_NOTHING is a marker for "nothing to run", distinct from null and not a
        // tree. Both values have to be ruled out before a member is read, which is why these two
        // checks are ASSERTs.
        ASSERT_NE( sTree, ZTQ_SQL_TREE_NOTHING );
        // In this table "COMMIT WORK" is the one text with the transaction kind. "ROLLBACK TO
        // SAVEPOINT s" has the ROLLBACK statement type and yet the EXECUTE kind: the kind and the
        // type are separate answers.
        EXPECT_EQ( sTree->mKind, KindOf( sCase.mText ) );
        EXPECT_EQ( sTree->mStmtType, sCase.mStmtType );
        EXPECT_EQ( sTree->mObjectType, sCase.mObjectType );
        // The two outcomes are split because a name that should be there must be proved non-null
        // before its characters are compared.
        if( sCase.mName == NULL )
        {
            EXPECT_EQ( sTree->mName, nullptr );
        }
        else
        {
            ASSERT_NE( sTree->mName, nullptr );
            EXPECT_STREQ( sTree->mName, sCase.mName );
        }
    }
}

/* ODBC ends a transaction with SQLEndTran only: these go to the driver as that, not as statements. */
TEST_F( SqlParserTest, APlainCommitOrRollbackTakesTheTransactionKind )
{
    // The first group varies case, blanks, comments, line breaks and a final ";", none of which
    // may change the kind. The second adds a clause such as TO or FORCE: SQLEndTran has no way to
    // pass that on, so the text has to go out as a statement.
    const struct
    {
        const char * mText;
        stlInt32     mKind;
    } sCases[] = {
        { "COMMIT",                    ZTQ_SQL_KIND_TRANSACTION },
        { "commit work;",              ZTQ_SQL_KIND_TRANSACTION },
        { "  ROLLBACK  /* c */ ",      ZTQ_SQL_KIND_TRANSACTION },
        { "rollback\nwork",            ZTQ_SQL_KIND_TRANSACTION },
        { "ROLLBACK TO SAVEPOINT s",   ZTQ_SQL_KIND_EXECUTE },
        { "ROLLBACK WORK TO s",        ZTQ_SQL_KIND_EXECUTE },
        { "ROLLBACK FORCE 'text'",     ZTQ_SQL_KIND_EXECUTE },
        { "COMMIT FORCE 'text'",       ZTQ_SQL_KIND_EXECUTE },
        { "COMMIT WORK FORCE 'text', 10", ZTQ_SQL_KIND_EXECUTE },
        { "SELECT 1 FROM dual",        ZTQ_SQL_KIND_EXECUTE },
    };

    // The expected kind is written in the table rather than taken from KindOf(), whose exact
    // comparison knows neither lower case nor a trailing ";" or comment.
    for( const auto & sCase : sCases )
    {
        std::string  sText = sCase.mText;
        ztqSqlTree * sTree = NULL;

        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ), STL_SUCCESS ) << sCase.mText;
        // The kind is read from the tree right after this, so the marker for an empty statement
        // has to be excluded first.
        ASSERT_NE( sTree, ZTQ_SQL_TREE_NOTHING );
        EXPECT_EQ( sTree->mKind, sCase.mKind ) << sCase.mText;
    }
}

TEST_F( SqlParserTest, EmptyStatementIsNothingToExecute )
{
    // Nothing at all, a lone ";", and comments with and without a ";" are accepted, not refused.
    // The caller learns from the marker that there is nothing to send, so it must compare against
    // it before it uses the tree.
    for( const char * sText : { "", ";", "  -- only a comment\n", "/* c */ ;" } )
    {
        std::string  sCopy = sText;
        ztqSqlTree * sTree = NULL;

        ASSERT_EQ( ztqSqlParseIt( sCopy.data(), &mRegion, &sTree, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sTree, ZTQ_SQL_TREE_NOTHING );
    }
}

TEST_F( SqlParserTest, HostVariableReferencesInOrderWithTheirKinds )
{
    // One host variable as the test sees it, flattened from the parser's list so that the expected
    // ones can be written as plain values.
    struct Reference
    {
        // As written behind the ":", without folding: ":select" gives select, and a quoted name
        // keeps its quotes.
        std::string mName;
        stlInt32    mBindType;
        std::string mIndicator;  /* name of the indicator, empty for none */
    };
    struct Case
    {
        const char *           mText;
        std::vector<Reference> mReferences;
    };
    // An indicator is an entry of its own right behind its variable, which also points at it,
    // whether or not the word INDICATOR is written. Direction follows from the place: INTO,
    // RETURNING INTO and the left side of := give OUT, other values give IN, arguments of CALL
    // included. Behind LIMIT a second variable is read over and not listed. A ":" inside a string
    // literal starts nothing.
    const std::vector<Case> sCases =
    {
        { "SELECT a INTO :x INDICATOR :xi FROM t WHERE b = :y",
          { { "x", ZTQ_HOST_BIND_OUT, "xi" }, { "xi", ZTQ_HOST_BIND_INDICATOR, "" },
            { "y", ZTQ_HOST_BIND_IN, "" } } },
        { "SELECT a INTO :x :xi FROM t",
          { { "x", ZTQ_HOST_BIND_OUT, "xi" }, { "xi", ZTQ_HOST_BIND_INDICATOR, "" } } },
        { "SELECT a, b INTO :x, :y FROM t WHERE c = :z",
          { { "x", ZTQ_HOST_BIND_OUT, "" }, { "y", ZTQ_HOST_BIND_OUT, "" }, { "z", ZTQ_HOST_BIND_IN, "" } } },
        { "BEGIN :x := :y + 1; END;",
          { { "x", ZTQ_HOST_BIND_OUT, "" }, { "y", ZTQ_HOST_BIND_IN, "" } } },
        { "SELECT :1 FROM DUAL",            { { "1", ZTQ_HOST_BIND_IN, "" } } },
        { "SELECT :select FROM DUAL",       { { "select", ZTQ_HOST_BIND_IN, "" } } },
        { "SELECT : \"Mixed Name\" FROM DUAL", { { "\"Mixed Name\"", ZTQ_HOST_BIND_IN, "" } } },
        { "INSERT INTO t VALUES (:a, :b) RETURNING c INTO :c",
          { { "a", ZTQ_HOST_BIND_IN, "" }, { "b", ZTQ_HOST_BIND_IN, "" }, { "c", ZTQ_HOST_BIND_OUT, "" } } },
        { "FETCH c INTO :a, :b",            { { "a", ZTQ_HOST_BIND_OUT, "" }, { "b", ZTQ_HOST_BIND_OUT, "" } } },
        { "SELECT * FROM t LIMIT :n :ignored", { { "n", ZTQ_HOST_BIND_IN, "" } } },
        { "SELECT * FROM t OFFSET :o ROWS FETCH FIRST :f ROWS ONLY",
          { { "o", ZTQ_HOST_BIND_IN, "" }, { "f", ZTQ_HOST_BIND_IN, "" } } },
        { "UPDATE t SET a = :v WHERE b = ':notavar'", { { "v", ZTQ_HOST_BIND_IN, "" } } },
        { "CALL p(:a, :b)",                 { { "a", ZTQ_HOST_BIND_IN, "" }, { "b", ZTQ_HOST_BIND_IN, "" } } },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        std::string  sText = sCase.mText;
        ztqSqlTree * sTree = NULL;

        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ), STL_SUCCESS )
            << stlGetLastDetailErrorMessage( &mErrorStack );
        std::vector<Reference> sFound;
        // Walks the list in its own order, which must be the order of the variables in the text.
        // The names are copied into strings so that the comparison below prints them.
        for( ztqHostVariable * sVar = sTree->mHostVarList; sVar != NULL; sVar = sVar->mNext )
        {
            sFound.push_back( { sVar->mName, sVar->mBindType,
                                sVar->mIndicatorVariable == NULL ? "" : sVar->mIndicatorVariable->mName } );
            // The parser records the name, direction and indicator and nothing about types. These
            // four hold their "not set" values, which are -1 for indicator, precision and scale
            // but 0 for the SQL type.
            EXPECT_EQ( sVar->mIndicator, -1 );
            EXPECT_EQ( sVar->mSqlType, 0 );
            EXPECT_EQ( sVar->mPrecision, -1 );
            EXPECT_EQ( sVar->mScale, -1 );
        }
        // An ASSERT, because the loop below uses one index for both vectors and may do so only
        // when they have the same length.
        ASSERT_EQ( sFound.size(), sCase.mReferences.size() );
        for( size_t i = 0; i < sFound.size(); i++ )
        {
            EXPECT_EQ( sFound[i].mName, sCase.mReferences[i].mName );
            EXPECT_EQ( sFound[i].mBindType, sCase.mReferences[i].mBindType ) << sFound[i].mName;
            EXPECT_EQ( sFound[i].mIndicator, sCase.mReferences[i].mIndicator ) << sFound[i].mName;
        }
    }
}

/*
 * The texts the driver's reader and the test peer's are held to: the texts
 * marked for velsql are accepted, and every text accepted lists as many IN
 * and OUT references as the table counts parameters (an indicator goes
 * with its variable).
 */
TEST_F( SqlParserTest, HostVariablesAreTheParametersOfTheSharedTableOfTexts )
{
    // The table of texts is shared with other readers of SQL, so a case added there is run here as
    // well, without a change to this test.
    const std::vector<veltest::SqlTextCase> sCases = veltest::ReadSqlTextCases();

    // An empty table would let the loop run zero times and the test pass without checking
    // anything.
    ASSERT_FALSE( sCases.empty() );
    for( const veltest::SqlTextCase & sCase : sCases )
    {
        SCOPED_TRACE( "parameter_counts.txt line " + std::to_string( sCase.mLine ) + ": " + sCase.mText );
        // A negative count is how the reader of the table flags a line it could not take apart.
        // Stopping here keeps a typing error in the table from turning into a missing case.
        ASSERT_GE( sCase.mCount, 0 ) << "the line does not read as a case";
        std::string  sText = sCase.mText;
        ztqSqlTree * sTree = NULL;
        int          sCount = 0;

        STL_INIT_ERROR_STACK( &mErrorStack );
        // The table also holds texts that velsql may refuse. A refusal is an error just for a text
        // marked for velsql, and there is no tree to count in, so the loop goes on with the next
        // one.
        if( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ) != STL_SUCCESS )
        {
            EXPECT_FALSE( sCase.mVelsql ) << stlGetLastDetailErrorMessage( &mErrorStack );
            continue;
        }
        // An empty statement has no list to walk and stays at a count of 0, which must also be the
        // count in the table.
        if( sTree != ZTQ_SQL_TREE_NOTHING )
        {
            for( ztqHostVariable * sVar = sTree->mHostVarList; sVar != NULL; sVar = sVar->mNext )
            {
                // "INTO :x :xi" lists two entries but is one parameter: the indicator is left out
                // and the count is 1.
                sCount += ( sVar->mBindType != ZTQ_HOST_BIND_INDICATOR ) ? 1 : 0;
            }
        }
        EXPECT_EQ( sCount, sCase.mCount );
    }
}

TEST_F( SqlParserTest, RejectedFormsWithTheirErrorsAndCarets )
{
    struct Case
    {
        const char * mText;
        bool         mNotSupported;   /* STL_ERRCODE_NOT_SUPPORTED_QUERY beneath ZTQ_ERRCODE_SYNTAX */
        const char * mDetail;         /* NULL: not checked */
    };
    // A syntax error has a caret under the first and one under the last character of its token:
    // FROBNICATE gives columns 1 and 10, END-EXEC gives 18 and 25, and a single character such as
    // the "?" in column 27 gives one. A construct that is not supported gets a single caret at its
    // start, however long the word is.
    const Case sCases[] =
    {
        { "SELECT * FROM t WHERE a = ?",               false, "\nSELECT * FROM t WHERE a = ?\n                          ^\nError at line 1" },
        { "WITH x AS (SELECT 1 FROM DUAL) SELECT * FROM x", true, "\nWITH x AS (SELECT 1 FROM DUAL) SELECT * FROM x\n^\nError at line 1" },
        { "ROLLBACK WORK RELEASE",                     true,  "\nROLLBACK WORK RELEASE\n              ^\nError at line 1" },
        { "COMMIT RELEASE",                            true,  NULL },
        { "SELECT CURRENT_ROLE FROM dual",             true,  NULL },
        { "SELECT a FROM t UNION CORRESPONDING SELECT a FROM u", true, NULL },
        { "CREATE TABLE t (a NATIONAL CHARACTER(3))",  true,  NULL },
        { "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", true, NULL },
        { "CONNECT TO x",                              true,  NULL },
        { "PREPARE s FROM 'x'",                        true,  NULL },
        { "EXECUTE s",                                 true,  NULL },
        { "DECLARE s STATEMENT",                       true,  NULL },
        { "OPEN c USING :a",                           true,  NULL },
        { "EXECUTE SELECT 1 END-EXEC",                 false, "\nEXECUTE SELECT 1 END-EXEC\n                 ^      ^\nError at line 1" },
        { "SELECT /*+ FULL(t) * FROM t",               false, NULL },
        { "FROBNICATE t",                              false, "\nFROBNICATE t\n^        ^\nError at line 1" },
        { "SELECT a FROM t WHERE b = :",               false, NULL },
        { "SELECT a FROM t WHERE b = :(",              false, NULL },
        { "CREATE THING x",                            false, NULL },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        std::string  sText = sCase.mText;
        ztqSqlTree * sTree = NULL;

        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ), STL_FAILURE );
        // On failure the caller's pointer keeps the null it was set to, so a half-built tree
        // cannot be picked up by mistake.
        EXPECT_EQ( sTree, nullptr );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_SYNTAX );
        // Two entries when the construct is known but not supported: first the reason, then the
        // syntax error on top, which callers see as the last error. A plain syntax error has just
        // the one.
        EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), sCase.mNotSupported ? 2 : 1 );
        if( sCase.mNotSupported )
        {
            // Index 0 is the entry pushed first, so it holds the reason that lies beneath the
            // syntax error.
            EXPECT_EQ( mErrorStack.mErrorData[0].mErrorCode, STL_ERRCODE_NOT_SUPPORTED_QUERY );
        }
        if( sCase.mDetail != NULL )
        {
            // The whole detail text is compared, with its leading line break, the caret line and
            // the line number, so a shift of one blank in the caret line fails here.
            EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), sCase.mDetail );
        }
    }
}

TEST_F( SqlParserTest, IdentifierRuleForHostVariableNames )
{
    // The token code and the characters as written go in together with their length. Identifiers,
    // keywords, integers and quoted names may follow a ":", which is what lets ":select", ":1" and
    // a quoted name pass as host variables.
    EXPECT_TRUE( ztqSqlIsIdentifier( ZTQ_TOKEN_IDENTIFIER, "ABC", 3 ) );
    EXPECT_TRUE( ztqSqlIsIdentifier( Keyword( "SELECT" ), "select", 6 ) );
    EXPECT_TRUE( ztqSqlIsIdentifier( ZTQ_TOKEN_INTEGER, "12", 2 ) );
    // The length covers the quotes: two quotes and the three characters between them make 5.
    EXPECT_TRUE( ztqSqlIsIdentifier( ZTQ_TOKEN_QUOTED_IDENTIFIER, "\"a b\"", 5 ) );
    EXPECT_TRUE( ztqSqlIsIdentifier( Keyword( "SELECT" ), "a_1$", 4 ) );
    // A run of words scanned as one token is no name, though each of its words alone would be one.
    // A hexadecimal literal is refused as well, even though its text starts with a letter.
    EXPECT_FALSE( ztqSqlIsIdentifier( ZTQ_TOKEN_WITH_TIME_ZONE, "WITH TIME ZONE", 14 ) );
    EXPECT_FALSE( ztqSqlIsIdentifier( ZTQ_TOKEN_HEX_STRING, "X'0A'", 5 ) );
}

/* ----------------------------------------------------------------- corpus */

/*
 * One statement of the corpus.  An accepted one has its statement type,
 * object type, name (NULL for none) and references, written as
 * "name/kind" with kind in, out or ind, and ">indicator" after a variable
 * that has one.  A rejected one has its error (kSyntax, or kNotSupported
 * beneath kSyntax) and the line and column its first caret points at.
 * Empty text is accepted with kNothing as both types: nothing to run.
 */
struct CorpusCase
{
    // The statement as handed to the parser. For an accepted COMMIT or ROLLBACK it also goes
    // through KindOf(), so the plain forms have to be spelled in the table exactly as they are
    // there.
    const char * mText;
    stlInt32     mStmtType;
    stlInt32     mObjectType;
    const char * mName;
    // Compared as one string with what References() builds, so order and spacing count. An
    // accepted statement without host variables has "", not NULL.
    const char * mReferences;
    // 0 marks an accepted statement and decides which half of ExpectCorpusCase() runs; the line
    // and column are then not looked at.
    stlInt32     mError;
    stlInt32     mLine;
    stlInt32     mColumn;
};

// Builds a row that must be accepted. The defaults fit the commonest case, no name and no
// references. The default for the references is "" because it is compared with a std::string, for
// which a null pointer would not do.
constexpr CorpusCase Accept( const char * aText, stlInt32 aStmtType, stlInt32 aObjectType,
                             const char * aName = NULL, const char * aReferences = "" )
{
    return { aText, aStmtType, aObjectType, aName, aReferences, 0, 0, 0 };
}

// Builds a row that must be refused. The types are filled with -1 and the strings with NULL merely
// to complete the struct; ExpectCorpusCase() reads only the error, the line and the column of such
// a row.
constexpr CorpusCase Reject( const char * aText, stlInt32 aError, stlInt32 aLine, stlInt32 aColumn )
{
    return { aText, -1, -1, NULL, NULL, aError, aLine, aColumn };
}

// The outermost error of a refused statement, whatever the reason for the refusal.
constexpr stlInt32 kSyntax = ZTQ_ERRCODE_SYNTAX;
constexpr stlInt32 kNotSupported = STL_ERRCODE_NOT_SUPPORTED_QUERY;
// Differs from the -1 that Reject() fills in and from real statement types, which are 0 or more,
// so it cannot be confused with either.
constexpr stlInt32 kNothing = -2;

// A variable used twice is listed twice, as in the IF block whose five uses give five entries.
// When a statement breaks off, the caret stands under its last token, since the end has no
// characters to mark: "SELECT a FROM t WHERE" points at WHERE in column 17, and a trailing comment
// does not move it. Columns count from 1 on the line of the token.
const CorpusCase gCorpus[] =
{
    /* queries */
    Accept( "SELECT 1 FROM DUAL", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "select * from t", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a, b AS bb, c cc, t.* FROM s.t", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT DISTINCT a FROM t WHERE b > 1 AND NOT c IS NULL OR d <> 2", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t WHERE b BETWEEN 1 AND 10 AND c NOT IN (1, 2, 3) AND d LIKE 'x%' ESCAPE '\\'",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE u.d = t.d)", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u) AND b = ANY (SELECT c FROM u)",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t WHERE (a, b) IN ((1, 2), (3, 4))", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t WHERE b IS NOT TRUE AND c != 1 AND d ^= 2", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT t.a, u.b FROM t JOIN u ON t.id = u.id LEFT OUTER JOIN v USING (id)",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT * FROM t NATURAL JOIN u CROSS JOIN v RIGHT JOIN w ON 1 = 1 FULL OUTER JOIN x ON TRUE",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT * FROM t INNER JOIN (u JOIN v ON u.a = v.a) ON t.a = u.a", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT * FROM (SELECT a FROM t) AS x (c), (SELECT b FROM u) y", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT * FROM t, u WHERE t.a = u.a (+)", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a, COUNT(*), SUM(DISTINCT b) FROM t GROUP BY a HAVING COUNT(*) > 1 ORDER BY 2 DESC NULLS LAST, a",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t GROUP BY ROLLUP (a, b), CUBE (c), GROUPING SETS ((a), ())",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT CASE WHEN a > 0 THEN 'p' WHEN a < 0 THEN 'n' ELSE 'z' END FROM t",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT CASE a WHEN 1 THEN 'one' END, CAST(a AS VARCHAR(10)), CAST(b AS DOUBLE PRECISION) FROM t",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT CAST(a AS TIMESTAMP WITH TIME ZONE), CAST(b AS INTERVAL DAY(2) TO SECOND(3)) FROM t",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT TRIM(LEADING 'x' FROM a), SUBSTRING(a FROM 2 FOR 3), POSITION('a' IN b), EXTRACT(YEAR FROM d) FROM t",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT 1, -2.5, .5, 1e10, 'str', X'0A', DATE '2020-01-01', TIME '10:00:00', TIMESTAMP '2020-01-01 10:00:00' FROM DUAL",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT INTERVAL '1' DAY, INTERVAL '1-2' YEAR TO MONTH, NULL, TRUE, FALSE FROM DUAL",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT SYSDATE, SYSTIMESTAMP, CURRENT_DATE, CURRENT_TIMESTAMP(3), USER, ROWID, ROWNUM FROM DUAL",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a || b, a + b * c / d - e % f, (a + b) * c, -a, +b FROM t", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT s.NEXTVAL, s.CURRVAL FROM DUAL", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT LEFT(a, 2), RIGHT(a, 2), NVL(a, 0), DECODE(a, 1, 'x', 'y'), TO_CHAR(d, 'YYYY') FROM t",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT ROW_NUMBER() OVER (PARTITION BY a ORDER BY b), SUM(c) OVER w FROM t WINDOW w AS (ORDER BY a)",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT \"Mixed Col\" FROM \"My Table\"", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t UNION SELECT a FROM u", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t UNION ALL SELECT a FROM u EXCEPT SELECT a FROM v INTERSECT SELECT a FROM w MINUS SELECT 1 FROM DUAL",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "(SELECT 1 FROM dual) UNION (SELECT 2 FROM dual) ORDER BY 1", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "((SELECT 1 FROM dual))", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t ORDER BY a OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t FETCH FIRST 5 PERCENT ROWS WITH TIES", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t LIMIT 10", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t LIMIT 5, 10", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t FOR UPDATE OF a NOWAIT", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t FOR UPDATE WAIT 5", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t FOR READ ONLY", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t START WITH p IS NULL CONNECT BY PRIOR id = p", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT /*+ FULL(t) INDEX(t i) */ * FROM t", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT /*+ NOSUCHHINT(x y z) */ * FROM t", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    /* a hint elsewhere is one token where a run of tokens is read: nothing in it counts */
    Accept( "SELECT SUM(b) FILTER (WHERE /*+ X(:h) */ a = :v) FROM t", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL,
            "v/in" ),
    Accept( "SELECT CAST(:v AS VARCHAR(/*+ :h ( */ 10)) FROM t WHERE a = :w", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL,
            "v/in w/in" ),
    Accept( "BEGIN p(:v /*+ END; :h */, :w); END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "v/in w/in" ),
    Accept( "SELECT a -- the column\nFROM t /* comment */ WHERE b = 1;", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT (SELECT MAX(b) FROM u) FROM t", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT ((SELECT 1 FROM u) + 1) FROM t", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT COUNT(ALL a), f(x => 1), t.f() FROM t", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t WHERE b SIMILAR TO 'x' AND NOT EXISTS (SELECT 1 FROM u)",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT ts AT TIME ZONE 'UTC', ts AT LOCAL FROM t", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT * FROM TABLE(f(1)) x, t PARTITION (p1), u SAMPLE (10) s, v TABLESAMPLE BERNOULLI (5)",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT LISTAGG(a, ',') WITHIN GROUP (ORDER BY a), COUNT(*) FILTER (WHERE a > :m) FROM t",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL,
            "m/in" ),
    Accept( "SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= :n", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL, "n/in" ),

    /* queries with INTO */
    Accept( "SELECT a INTO :x FROM t", ZTQ_STMT_QUERY_INTO, ZTQ_OBJECT_TABLE, NULL, "x/out" ),
    Accept( "SELECT a INTO :x INDICATOR :xi FROM t WHERE b = :y",
            ZTQ_STMT_QUERY_INTO, ZTQ_OBJECT_TABLE, NULL, "x/out>xi xi/ind y/in" ),
    Accept( "SELECT a INTO :x :xi FROM t", ZTQ_STMT_QUERY_INTO, ZTQ_OBJECT_TABLE, NULL, "x/out>xi xi/ind" ),
    Accept( "SELECT a, b INTO :x, :y :yi FROM t WHERE c = :z INDICATOR :zi",
            ZTQ_STMT_QUERY_INTO, ZTQ_OBJECT_TABLE, NULL, "x/out y/out>yi yi/ind z/in>zi zi/ind" ),
    Accept( "select a from t where b in (select c into x from u)", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),

    /* host variables in values */
    Accept( "SELECT :1 FROM DUAL", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL, "1/in" ),
    Accept( "SELECT :select FROM DUAL", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL, "select/in" ),
    Accept( "SELECT : \"Mixed Name\" FROM DUAL", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL, "\"Mixed Name\"/in" ),
    Accept( "SELECT * FROM t LIMIT :n :ignored", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL, "n/in" ),
    Accept( "SELECT * FROM t LIMIT :n INDICATOR :ignored OFFSET :o",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL, "n/in o/in" ),
    Accept( "SELECT * FROM t OFFSET :o :oi ROWS FETCH FIRST :f ROWS ONLY",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL, "o/in f/in" ),
    Accept( "SELECT a FROM t WHERE b = ':notavar' AND c = :v", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL, "v/in" ),
    Accept( "SELECT CASE WHEN :a > 0 THEN :b END, f(:c) FROM t WHERE d IN (:e, :f)",
            ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE, NULL,
            "a/in b/in c/in e/in f/in" ),

    /* INSERT */
    Accept( "INSERT INTO t VALUES (1)", ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE ),
    Accept( "INSERT INTO s.t (a, b) VALUES (1, 'x'), (2, DEFAULT)", ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE ),
    Accept( "INSERT INTO t SELECT * FROM u", ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE ),
    Accept( "INSERT INTO t (a) (SELECT b FROM u)", ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE ),
    Accept( "INSERT INTO t DEFAULT VALUES", ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE ),
    Accept( "INSERT INSTANT TABLE INTO t VALUES (1)", ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE ),
    Accept( "INSERT INTO t VALUES (:a, :b :bi)", ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE, NULL, "a/in b/in>bi bi/ind" ),
    Accept( "INSERT INTO t VALUES (:a, :b) RETURNING c INTO :c",
            ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE, NULL, "a/in b/in c/out" ),
    Accept( "INSERT INTO t VALUES (1) RETURN c, d INTO :c, :d INDICATOR :di",
            ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE, NULL, "c/out d/out>di di/ind" ),

    /* UPDATE */
    Accept( "UPDATE t SET a = 1", ZTQ_STMT_UPDATE, ZTQ_OBJECT_TABLE ),
    Accept( "UPDATE /*+ x y */ t SET a = 1", ZTQ_STMT_UPDATE, ZTQ_OBJECT_TABLE ),
    Accept( "UPDATE t x SET x.a = x.a + 1, b = (SELECT c FROM u) WHERE x.d = 2", ZTQ_STMT_UPDATE, ZTQ_OBJECT_TABLE ),
    Accept( "UPDATE t SET (a, b) = (SELECT c, d FROM u)", ZTQ_STMT_UPDATE, ZTQ_OBJECT_TABLE ),
    Accept( "UPDATE t SET a = 1 WHERE CURRENT OF c", ZTQ_STMT_UPDATE, ZTQ_OBJECT_TABLE ),
    Accept( "UPDATE INSTANT TABLE t SET a = 1", ZTQ_STMT_UPDATE, ZTQ_OBJECT_TABLE ),
    Accept( "UPDATE t SET a = :v WHERE b = :w RETURNING a INTO :r",
            ZTQ_STMT_UPDATE, ZTQ_OBJECT_TABLE, NULL, "v/in w/in r/out" ),

    /* DELETE */
    Accept( "DELETE FROM t", ZTQ_STMT_DELETE, ZTQ_OBJECT_TABLE ),
    Accept( "DELETE t WHERE a = 1", ZTQ_STMT_DELETE, ZTQ_OBJECT_TABLE ),
    Accept( "DELETE /*+ FULL(t) */ FROM t WHERE CURRENT OF c", ZTQ_STMT_DELETE, ZTQ_OBJECT_TABLE ),
    Accept( "DELETE INSTANT TABLE FROM t", ZTQ_STMT_DELETE, ZTQ_OBJECT_TABLE ),
    Accept( "DELETE FROM t WHERE a = :a RETURNING b INTO :b", ZTQ_STMT_DELETE, ZTQ_OBJECT_TABLE, NULL, "a/in b/out" ),

    /* DDL */
    Accept( "CREATE TABLE t (a INT PRIMARY KEY, b VARCHAR(10) NOT NULL DEFAULT 'x', CONSTRAINT c CHECK (a > 0))",
            ZTQ_STMT_CREATE, ZTQ_OBJECT_TABLE ),
    Accept( "create table t (a int);", ZTQ_STMT_CREATE, ZTQ_OBJECT_TABLE ),
    Accept( "CREATE TABLE IF NOT EXISTS s.t (a NUMBER(10, 2)) TABLESPACE ts", ZTQ_STMT_CREATE, ZTQ_OBJECT_TABLE ),
    Accept( "CREATE TABLE t AS SELECT * FROM u WHERE a = :a", ZTQ_STMT_CREATE, ZTQ_OBJECT_TABLE, NULL, "a/in" ),
    Accept( "CREATE GLOBAL TEMPORARY TABLE t (a INT) ON COMMIT DELETE ROWS", ZTQ_STMT_CREATE, ZTQ_OBJECT_TABLE ),
    Accept( "CREATE LOCAL TEMPORARY TABLE t (a INT)", ZTQ_STMT_CREATE, ZTQ_OBJECT_TABLE ),
    Accept( "CREATE INSTANT TABLE t (a INT)", ZTQ_STMT_CREATE, ZTQ_OBJECT_TABLE ),
    Accept( "DROP TABLE t", ZTQ_STMT_DROP, ZTQ_OBJECT_TABLE ),
    Accept( "DROP TABLE IF EXISTS t CASCADE CONSTRAINTS", ZTQ_STMT_DROP, ZTQ_OBJECT_TABLE ),
    Accept( "DROP INSTANT TABLE t", ZTQ_STMT_DROP, ZTQ_OBJECT_TABLE ),
    Accept( "ALTER TABLE t ADD COLUMN c INT", ZTQ_STMT_ALTER, ZTQ_OBJECT_TABLE ),
    Accept( "ALTER FIXED TABLE t ADD x", ZTQ_STMT_ALTER, ZTQ_OBJECT_TABLE ),
    Accept( "ANALYZE TABLE t", ZTQ_STMT_ANALYZE, ZTQ_OBJECT_TABLE ),
    Accept( "ANALYZE SYSTEM", ZTQ_STMT_ANALYZE, ZTQ_OBJECT_NONE ),
    Accept( "TRUNCATE TABLE t", ZTQ_STMT_TRUNCATE, ZTQ_OBJECT_TABLE ),
    Accept( "TRUNCATE INSTANT TABLE t", ZTQ_STMT_TRUNCATE, ZTQ_OBJECT_TABLE ),
    Accept( "ALTER DATABASE MOUNT", ZTQ_STMT_ALTER, ZTQ_OBJECT_DATABASE ),
    Accept( "CREATE CLUSTER GROUP g CLUSTER MEMBER m HOST 'h' PORT 1", ZTQ_STMT_CREATE, ZTQ_OBJECT_CLUSTER_GROUP ),
    Accept( "DROP CLUSTER GROUP g", ZTQ_STMT_DROP, ZTQ_OBJECT_CLUSTER_GROUP ),
    Accept( "ALTER CLUSTER GROUP g ADD CLUSTER MEMBER m", ZTQ_STMT_ALTER, ZTQ_OBJECT_CLUSTER_GROUP ),
    Accept( "CREATE CLUSTER LOCATION 'x'", ZTQ_STMT_CREATE, ZTQ_OBJECT_NONE ),
    Accept( "ALTER CLUSTER LOCATION x", ZTQ_STMT_ALTER, ZTQ_OBJECT_NONE ),
    Accept( "DROP CLUSTER LOCATION x", ZTQ_STMT_DROP, ZTQ_OBJECT_NONE ),
    Accept( "CREATE USER u IDENTIFIED BY p", ZTQ_STMT_CREATE, ZTQ_OBJECT_USER ),
    Accept( "DROP USER u CASCADE", ZTQ_STMT_DROP, ZTQ_OBJECT_USER ),
    Accept( "ALTER USER u IDENTIFIED BY q", ZTQ_STMT_ALTER, ZTQ_OBJECT_USER ),
    Accept( "CREATE PROFILE p LIMIT FAILED_LOGIN_ATTEMPTS 3", ZTQ_STMT_CREATE, ZTQ_OBJECT_PROFILE ),
    Accept( "DROP PROFILE p", ZTQ_STMT_DROP, ZTQ_OBJECT_PROFILE ),
    Accept( "ALTER PROFILE p LIMIT PASSWORD_LIFE_TIME 10", ZTQ_STMT_ALTER, ZTQ_OBJECT_PROFILE ),
    Accept( "CREATE TABLESPACE ts DATAFILE 'f' SIZE 10M", ZTQ_STMT_CREATE, ZTQ_OBJECT_TABLESPACE ),
    Accept( "CREATE UNDO TABLESPACE ts", ZTQ_STMT_CREATE, ZTQ_OBJECT_TABLESPACE ),
    Accept( "CREATE TEMPORARY TABLESPACE ts MEMORY 'm' SIZE 1M", ZTQ_STMT_CREATE, ZTQ_OBJECT_TABLESPACE ),
    Accept( "CREATE DATA TABLESPACE ts", ZTQ_STMT_CREATE, ZTQ_OBJECT_TABLESPACE ),
    Accept( "ALTER TABLESPACE ts ADD DATAFILE 'g'", ZTQ_STMT_ALTER, ZTQ_OBJECT_TABLESPACE ),
    Accept( "DROP TABLESPACE ts INCLUDING CONTENTS", ZTQ_STMT_DROP, ZTQ_OBJECT_TABLESPACE ),
    Accept( "CREATE SCHEMA s", ZTQ_STMT_CREATE, ZTQ_OBJECT_SCHEMA ),
    Accept( "CREATE SCHEMA AUTHORIZATION u", ZTQ_STMT_CREATE, ZTQ_OBJECT_SCHEMA ),
    Accept( "DROP SCHEMA s CASCADE", ZTQ_STMT_DROP, ZTQ_OBJECT_SCHEMA ),
    Accept( "CREATE VIEW v AS SELECT 1 FROM dual", ZTQ_STMT_CREATE, ZTQ_OBJECT_VIEW ),
    Accept( "CREATE OR REPLACE VIEW v (a, b) AS SELECT a, b FROM t WITH READ ONLY", ZTQ_STMT_CREATE, ZTQ_OBJECT_VIEW ),
    Accept( "CREATE OR REPLACE FORCE VIEW v AS SELECT a FROM t", ZTQ_STMT_CREATE, ZTQ_OBJECT_VIEW ),
    Accept( "DROP VIEW v", ZTQ_STMT_DROP, ZTQ_OBJECT_VIEW ),
    Accept( "ALTER VIEW v COMPILE", ZTQ_STMT_ALTER, ZTQ_OBJECT_VIEW ),
    Accept( "CREATE SEQUENCE s START WITH 1 INCREMENT BY 1", ZTQ_STMT_CREATE, ZTQ_OBJECT_SEQUENCE ),
    Accept( "DROP SEQUENCE s", ZTQ_STMT_DROP, ZTQ_OBJECT_SEQUENCE ),
    Accept( "ALTER SEQUENCE s RESTART", ZTQ_STMT_ALTER, ZTQ_OBJECT_SEQUENCE ),
    Accept( "CREATE SYNONYM s FOR t", ZTQ_STMT_CREATE, ZTQ_OBJECT_SYNONYM ),
    Accept( "CREATE OR REPLACE PUBLIC SYNONYM s FOR t", ZTQ_STMT_CREATE, ZTQ_OBJECT_SYNONYM ),
    Accept( "DROP PUBLIC SYNONYM s", ZTQ_STMT_DROP, ZTQ_OBJECT_SYNONYM ),
    Accept( "DROP SYNONYM s", ZTQ_STMT_DROP, ZTQ_OBJECT_SYNONYM ),
    Accept( "CREATE INDEX i ON t (a)", ZTQ_STMT_CREATE, ZTQ_OBJECT_INDEX ),
    Accept( "CREATE UNIQUE INDEX i ON t (a DESC, b)", ZTQ_STMT_CREATE, ZTQ_OBJECT_INDEX ),
    Accept( "DROP INDEX i", ZTQ_STMT_DROP, ZTQ_OBJECT_INDEX ),
    Accept( "ALTER INDEX i RENAME TO j", ZTQ_STMT_ALTER, ZTQ_OBJECT_INDEX ),
    Accept( "CREATE PROCEDURE p (a IN INT) AS BEGIN NULL; END", ZTQ_STMT_CREATE, ZTQ_OBJECT_PROCEDURE ),
    Accept( "CREATE OR REPLACE PROCEDURE p AS BEGIN NULL; END", ZTQ_STMT_CREATE, ZTQ_OBJECT_PROCEDURE ),
    Accept( "ALTER PROCEDURE p COMPILE", ZTQ_STMT_ALTER, ZTQ_OBJECT_PROCEDURE ),
    Accept( "DROP PROCEDURE p", ZTQ_STMT_DROP, ZTQ_OBJECT_PROCEDURE ),
    Accept( "CREATE OR REPLACE FUNCTION f (a INT) RETURN INT AS BEGIN RETURN a + 1; END;",
            ZTQ_STMT_CREATE, ZTQ_OBJECT_FUNCTION ),
    Accept( "ALTER FUNCTION f COMPILE", ZTQ_STMT_ALTER, ZTQ_OBJECT_FUNCTION ),
    Accept( "DROP FUNCTION f", ZTQ_STMT_DROP, ZTQ_OBJECT_FUNCTION ),
    Accept( "ALTER SYSTEM SWITCH LOGFILE", ZTQ_STMT_ALTER, ZTQ_OBJECT_SYSTEM ),
    Accept( "ALTER SYSTEM SET x = 1", ZTQ_STMT_ALTER, ZTQ_OBJECT_SYSTEM ),

    /* privileges, savepoints, transactions */
    Accept( "GRANT SELECT ON t TO u", ZTQ_STMT_GRANT, ZTQ_OBJECT_NONE ),
    Accept( "GRANT CREATE SESSION TO u WITH ADMIN OPTION", ZTQ_STMT_GRANT, ZTQ_OBJECT_NONE ),
    Accept( "REVOKE SELECT ON t FROM u", ZTQ_STMT_REVOKE, ZTQ_OBJECT_NONE ),
    Accept( "SAVEPOINT s", ZTQ_STMT_CREATE, ZTQ_OBJECT_SAVEPOINT ),
    Accept( "RELEASE SAVEPOINT s", ZTQ_STMT_DROP, ZTQ_OBJECT_SAVEPOINT ),
    Accept( "COMMIT", ZTQ_STMT_COMMIT, ZTQ_OBJECT_NONE ),
    Accept( "COMMIT WORK", ZTQ_STMT_COMMIT, ZTQ_OBJECT_NONE ),
    Accept( "COMMIT FORCE 'text'", ZTQ_STMT_COMMIT, ZTQ_OBJECT_NONE ),
    Accept( "COMMIT WORK FORCE 'text', 10", ZTQ_STMT_COMMIT, ZTQ_OBJECT_NONE ),
    Accept( "ROLLBACK", ZTQ_STMT_ROLLBACK, ZTQ_OBJECT_NONE ),
    Accept( "ROLLBACK WORK", ZTQ_STMT_ROLLBACK, ZTQ_OBJECT_NONE ),
    Accept( "ROLLBACK TO SAVEPOINT s", ZTQ_STMT_ROLLBACK, ZTQ_OBJECT_NONE ),
    Accept( "ROLLBACK WORK TO s", ZTQ_STMT_ROLLBACK, ZTQ_OBJECT_NONE ),
    Accept( "ROLLBACK FORCE 'text'", ZTQ_STMT_ROLLBACK, ZTQ_OBJECT_NONE ),

    /* session and system */
    Accept( "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'", ZTQ_STMT_ALTER, ZTQ_OBJECT_SESSION, "NLS_DATE_FORMAT" ),
    Accept( "alter session set time_zone = '+09:00'", ZTQ_STMT_ALTER, ZTQ_OBJECT_SESSION, "TIME_ZONE" ),
    Accept( "ALTER SESSION SET \"Odd Name\" = 1", ZTQ_STMT_ALTER, ZTQ_OBJECT_SESSION, "Odd Name" ),
    Accept( "LOCK TABLE t IN EXCLUSIVE MODE", ZTQ_STMT_LOCK_TABLE, ZTQ_OBJECT_TABLE ),
    Accept( "LOCK TABLE t, u IN SHARE MODE NOWAIT", ZTQ_STMT_LOCK_TABLE, ZTQ_OBJECT_TABLE ),
    Accept( "COMMENT ON TABLE t IS 'x'", ZTQ_STMT_COMMENT, ZTQ_OBJECT_NONE ),
    Accept( "COMMENT ON COLUMN t.a IS 'y'", ZTQ_STMT_COMMENT, ZTQ_OBJECT_NONE ),
    Accept( "SET CONSTRAINT c DEFERRED", ZTQ_STMT_SET, ZTQ_OBJECT_CONSTRAINTS ),
    Accept( "SET CONSTRAINTS ALL DEFERRED", ZTQ_STMT_SET, ZTQ_OBJECT_CONSTRAINTS ),
    Accept( "SET TRANSACTION ISOLATION LEVEL SERIALIZABLE", ZTQ_STMT_SET, ZTQ_OBJECT_TRANSACTION ),
    Accept( "SET TRANSACTION ISOLATION LEVEL READ COMMITTED", ZTQ_STMT_SET, ZTQ_OBJECT_TRANSACTION ),
    Accept( "SET LOCAL TRANSACTION READ ONLY", ZTQ_STMT_SET, ZTQ_OBJECT_TRANSACTION ),
    Accept( "SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE", ZTQ_STMT_SET, ZTQ_OBJECT_SESSION ),
    Accept( "SET SESSION AUTHORIZATION u", ZTQ_STMT_SET, ZTQ_OBJECT_SESSION ),
    Accept( "SET TIME ZONE LOCAL", ZTQ_STMT_SET, ZTQ_OBJECT_SESSION ),
    Accept( "SET TIME ZONE INTERVAL '+09:00' HOUR TO MINUTE", ZTQ_STMT_SET, ZTQ_OBJECT_SESSION ),

    /* cursors */
    Accept( "DECLARE c CURSOR FOR SELECT * FROM t", ZTQ_STMT_DECLARE_CURSOR, ZTQ_OBJECT_NONE, "C" ),
    Accept( "DECLARE c CURSOR WITH HOLD FOR SELECT * FROM t", ZTQ_STMT_DECLARE_CURSOR, ZTQ_OBJECT_NONE, "C" ),
    Accept( "DECLARE c SCROLL CURSOR WITHOUT HOLD FOR SELECT * FROM t FOR UPDATE",
            ZTQ_STMT_DECLARE_CURSOR, ZTQ_OBJECT_NONE, "C" ),
    Accept( "DECLARE \"Cur\" INSENSITIVE CURSOR FOR SELECT * FROM t", ZTQ_STMT_DECLARE_CURSOR, ZTQ_OBJECT_NONE, "Cur" ),
    Accept( "DECLARE c CURSOR FOR SELECT * FROM t WHERE a = :a AND b = :b :bi",
            ZTQ_STMT_DECLARE_CURSOR, ZTQ_OBJECT_NONE, "C", "a/in b/in>bi bi/ind" ),
    Accept( "OPEN c", ZTQ_STMT_OPEN_CURSOR, ZTQ_OBJECT_NONE, "C" ),
    Accept( "CLOSE c", ZTQ_STMT_CLOSE_CURSOR, ZTQ_OBJECT_NONE, "C" ),
    Accept( "FETCH c", ZTQ_STMT_FETCH_CURSOR, ZTQ_OBJECT_NONE ),
    Accept( "FETCH c INTO :a, :b", ZTQ_STMT_FETCH_CURSOR, ZTQ_OBJECT_NONE, NULL, "a/out b/out" ),
    Accept( "FETCH NEXT FROM c INTO :a", ZTQ_STMT_FETCH_CURSOR, ZTQ_OBJECT_NONE, NULL, "a/out" ),
    Accept( "FETCH ABSOLUTE :n FROM c INTO :a :ai",
            ZTQ_STMT_FETCH_CURSOR, ZTQ_OBJECT_NONE, NULL, "n/in a/out>ai ai/ind" ),
    Accept( "FETCH PRIOR IN c INTO :a", ZTQ_STMT_FETCH_CURSOR, ZTQ_OBJECT_NONE, NULL, "a/out" ),

    /* TEST and CALL */
    Accept( "TEST x", ZTQ_STMT_TEST, ZTQ_OBJECT_NONE ),
    Accept( "CALL p", ZTQ_STMT_CALL, ZTQ_OBJECT_PROCEDURE ),
    Accept( "CALL p(1)", ZTQ_STMT_CALL, ZTQ_OBJECT_PROCEDURE ),
    Accept( "CALL s.p(:a, :b + 1, 'x')", ZTQ_STMT_CALL, ZTQ_OBJECT_PROCEDURE, NULL, "a/in b/in" ),

    /* PSM blocks */
    Accept( "BEGIN NULL; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Accept( "BEGIN :x := :y + 1; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "x/out y/in" ),
    Accept( "DECLARE x INTEGER; BEGIN x := 1; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Accept( "<<lbl>> BEGIN NULL; END lbl;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Accept( "<<lbl>> DECLARE x INT := :init; BEGIN NULL; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "init/in" ),
    Accept( "BEGIN SELECT a INTO :a FROM t WHERE b = :b; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "a/out b/in" ),
    Accept( "DECLARE CURSOR c IS SELECT a FROM t; v INT; BEGIN OPEN c; FETCH c INTO :v; CLOSE c; END;",
            ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL,
            "v/out" ),
    Accept( "DECLARE c CURSOR FOR SELECT a FROM t; BEGIN NULL; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Accept( "BEGIN IF :a > 0 THEN :b := 1; ELSIF :a < 0 THEN :b := -1; ELSE :b := 0; END IF; END;",
            ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL,
            "a/in b/out a/in b/out b/out" ),
    Accept( "BEGIN FOR i IN 1..10 LOOP INSERT INTO t VALUES (i); END LOOP; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Accept( "BEGIN FOR i IN REVERSE 1 .. :n LOOP NULL; END LOOP; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "n/in" ),
    Accept( "BEGIN FOR r IN (SELECT a FROM t) LOOP :s := :s + r.a; END LOOP; END;",
            ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "s/out s/in" ),
    Accept( "BEGIN WHILE x < 10 LOOP x := x + 1; EXIT WHEN x = 5; END LOOP; LOOP EXIT; END LOOP; END;",
            ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Accept( "BEGIN CASE :a WHEN 1 THEN NULL; ELSE :b := 2; END CASE; END;",
            ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "a/in b/out" ),
    Accept( "BEGIN UPDATE t SET a = :a; DELETE FROM t WHERE b = :b; COMMIT; END;",
            ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "a/in b/in" ),
    Accept( "BEGIN BEGIN NULL; END; p(1, :x); END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "x/in" ),
    Accept( "BEGIN NULL; EXCEPTION WHEN NO_DATA_FOUND OR OTHERS THEN :e := SQLCODE; RAISE; END;",
            ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL,
            "e/out" ),
    Accept( "BEGIN EXECUTE IMMEDIATE 'DROP TABLE t'; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Accept( "BEGIN RETURN CASE WHEN :a > 0 THEN 1 ELSE 0 END; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "a/in" ),
    Accept( "DECLARE PROCEDURE p (a INT) IS v INT; BEGIN v := a; END; BEGIN p(:x); END;",
            ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "x/in" ),
    Accept( "DECLARE FUNCTION f RETURN INT AS BEGIN RETURN 1; END f; BEGIN :r := f; END;",
            ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "r/out" ),

    /* empty */
    Accept( ";", kNothing, kNothing ),
    Accept( "", kNothing, kNothing ),

    /* text that is not SQL: the caret under the first token that cannot continue */
    Reject( "select from where", kSyntax, 1, 8 ),
    Reject( "update set", kSyntax, 1, 8 ),
    Reject( "insert t values", kSyntax, 1, 8 ),
    Reject( "create table (a int)", kSyntax, 1, 14 ),
    Reject( "SELECT * FORM t", kSyntax, 1, 10 ),
    Reject( "FROBNICATE t", kSyntax, 1, 1 ),
    Reject( "SELECT a FROM t WHERE", kSyntax, 1, 17 ),
    Reject( "SELECT a FROM t WHERE -- no condition\n  ", kSyntax, 1, 17 ),
    Reject( "SELECT a FROM t WHERE b = 1 c", kSyntax, 1, 29 ),
    Reject( "SELECT a FROM t\nWHERE (b = 1", kSyntax, 2, 12 ),
    Reject( "SELECT a FROM t WHERE b = 1)", kSyntax, 1, 28 ),
    Reject( "SELECT a, FROM t", kSyntax, 1, 11 ),
    Reject( "SELECT a FROM t GROUP a", kSyntax, 1, 23 ),
    Reject( "SELECT a FROM t t2 t3", kSyntax, 1, 20 ),
    Reject( "SELECT CASE WHEN a THEN b FROM t", kSyntax, 1, 27 ),
    Reject( "INSERT INTO t VALUES 1", kSyntax, 1, 22 ),
    Reject( "INSERT INTO t (a b) VALUES (1)", kSyntax, 1, 18 ),
    Reject( "UPDATE t SET a 1", kSyntax, 1, 16 ),
    Reject( "UPDATE t SET a = 1 WHERE", kSyntax, 1, 20 ),
    Reject( "DELETE FROM", kSyntax, 1, 8 ),
    Reject( "DROP TABLE", kSyntax, 1, 6 ),
    Reject( "CREATE THING x", kSyntax, 1, 8 ),
    Reject( "ALTER SESSION x", kSyntax, 1, 15 ),
    Reject( "ANALYZE t", kSyntax, 1, 9 ),
    Reject( "TRUNCATE t", kSyntax, 1, 10 ),
    Reject( "SAVEPOINT", kSyntax, 1, 1 ),
    Reject( "RELEASE s", kSyntax, 1, 9 ),
    Reject( "LOCK t", kSyntax, 1, 6 ),
    Reject( "COMMENT t", kSyntax, 1, 9 ),
    Reject( "SET x = 1", kSyntax, 1, 5 ),
    Reject( "ROLLBACK TO", kSyntax, 1, 10 ),
    Reject( "OPEN", kSyntax, 1, 1 ),
    Reject( "FETCH c INTO", kSyntax, 1, 9 ),
    Reject( "CALL (1)", kSyntax, 1, 6 ),
    Reject( "BEGIN NULL; END IF;", kSyntax, 1, 17 ),
    Reject( "BEGIN IF a THEN NULL; END; END;", kSyntax, 1, 26 ),
    Reject( "BEGIN :x = 1; END;", kSyntax, 1, 10 ),
    Reject( "BEGIN NULL END;", kSyntax, 1, 12 ),
    Reject( "BEGIN NULL;", kSyntax, 1, 11 ),
    Reject( "DECLARE c CURSOR FOR", kSyntax, 1, 18 ),
    Reject( "SELECT 1 FROM DUAL;;", kSyntax, 1, 20 ),
    Reject( "SELECT a FROM t; SELECT b FROM u", kSyntax, 1, 18 ),
    Reject( "GRANT", kSyntax, 1, 1 ),

    /* parameter markers, END-EXEC, hints */
    Reject( "SELECT * FROM t WHERE a = ?", kSyntax, 1, 27 ),
    Reject( "SELECT * FROM t LIMIT ?", kSyntax, 1, 23 ),
    Reject( "INSERT INTO t VALUES (1, ?)", kSyntax, 1, 26 ),
    Reject( "CREATE TABLE t AS SELECT * FROM u WHERE a = ?", kSyntax, 1, 45 ),
    Reject( "EXECUTE SELECT 1 END-EXEC", kSyntax, 1, 18 ),
    Reject( "SELECT /*+ FULL(t) * FROM t", kSyntax, 1, 27 ),
    Reject( "INSERT /*+ x */ INTO t VALUES (1)", kSyntax, 1, 8 ),
    Reject( "SELECT a FROM t WHERE a = /*+ :h */ :v", kSyntax, 1, 27 ),
    Reject( "ALTER SESSION SET x = /*+ :v", kSyntax, 1, 28 ),
    Reject( "SELECT CAST(:v AS VARCHAR(/*+ 10)) FROM t", kSyntax, 1, 41 ),
    Reject( "BEGIN p(/*+ :v); END;", kSyntax, 1, 21 ),

    /* bad host-variable names */
    Reject( "SELECT a FROM t WHERE b = :", kSyntax, 1, 27 ),
    Reject( "SELECT a FROM t WHERE b = :(", kSyntax, 1, 28 ),
    Reject( "SELECT a FROM t WHERE b = :'x'", kSyntax, 1, 28 ),
    Reject( "SELECT a INTO :x INDICATOR :'i' FROM t", kSyntax, 1, 29 ),

    /* constructs the product does not support */
    Reject( "WITH x AS (SELECT 1 FROM DUAL) SELECT * FROM x", kNotSupported, 1, 1 ),
    Reject( "WITH RECURSIVE x AS (SELECT 1 FROM DUAL) SELECT * FROM x", kNotSupported, 1, 1 ),
    Reject( "SELECT * FROM (WITH x AS (SELECT 1 FROM DUAL) SELECT * FROM x)", kNotSupported, 1, 16 ),
    Reject( "INSERT INTO t WITH x AS (SELECT 1 FROM DUAL) SELECT * FROM x", kNotSupported, 1, 15 ),
    Reject( "SELECT a FROM t UNION CORRESPONDING SELECT a FROM u", kNotSupported, 1, 23 ),
    Reject( "SELECT a FROM t EXCEPT ALL CORRESPONDING BY (a) SELECT a FROM u", kNotSupported, 1, 28 ),
    Reject( "SELECT CURRENT_ROLE FROM dual", kNotSupported, 1, 8 ),
    Reject( "SELECT a FROM t WHERE b = SYSTEM_USER", kNotSupported, 1, 27 ),
    Reject( "SELECT CURRENT_PATH FROM dual", kNotSupported, 1, 8 ),
    Reject( "CREATE TABLE t (a NATIONAL CHARACTER(3))", kNotSupported, 1, 19 ),
    Reject( "CREATE TABLE t (a NATIONAL CHAR VARYING(3))", kNotSupported, 1, 19 ),
    Reject( "CREATE TABLE t (a NCHAR(3))", kNotSupported, 1, 19 ),
    Reject( "ALTER TABLE t ADD b VARCHAR(3) COLLATE x", kNotSupported, 1, 32 ),
    Reject( "SELECT CAST(a AS NCHAR(3)) FROM t", kNotSupported, 1, 18 ),
    Reject( "SELECT CAST(a AS VARCHAR(3) COLLATE x) FROM t", kNotSupported, 1, 29 ),
    Reject( "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", kNotSupported, 1, 33 ),
    Reject( "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ", kNotSupported, 1, 33 ),
    Reject( "SET TRANSACTION DIAGNOSTICS SIZE 5", kNotSupported, 1, 17 ),
    Reject( "COMMIT RELEASE", kNotSupported, 1, 8 ),
    Reject( "COMMIT WORK RELEASE", kNotSupported, 1, 13 ),
    Reject( "ROLLBACK WORK RELEASE", kNotSupported, 1, 15 ),
    Reject( "DECLARE s STATEMENT", kNotSupported, 1, 1 ),
    Reject( "DECLARE c CURSOR FOR s", kNotSupported, 1, 22 ),
    Reject( "OPEN c USING :a", kNotSupported, 1, 8 ),
    Reject( "CONNECT TO x", kNotSupported, 1, 1 ),
    Reject( "DISCONNECT x", kNotSupported, 1, 1 ),
    Reject( "PREPARE s FROM 'x'", kNotSupported, 1, 1 ),
    Reject( "EXECUTE s", kNotSupported, 1, 1 ),
    Reject( "RETURN 1", kNotSupported, 1, 1 ),
    Reject( "VIEW x", kNotSupported, 1, 1 ),
};

std::string References( const ztqSqlTree * aTree )
{
    // Pairs a bind type with the short word used for it in the reference strings of the corpus.
    struct Kind { stlInt32 mBindType; const char * mName; };
    static const Kind   sKinds[] = {
        { ZTQ_HOST_BIND_IN, "in" }, { ZTQ_HOST_BIND_OUT, "out" }, { ZTQ_HOST_BIND_INOUT, "inout" },
        { ZTQ_HOST_BIND_INDICATOR, "ind" },
    };
    std::ostringstream  sOut;

    // Gives, for example, "x/out>xi xi/ind y/in" for a variable with an indicator followed by a
    // plain one. Each entry is written in list order, the indicator both behind its variable and
    // as an entry of its own.
    for( const ztqHostVariable * sVar = aTree->mHostVarList; sVar != NULL; sVar = sVar->mNext )
    {
        // The separator goes before every entry but the first, so the result has no blank at
        // either end and an empty list gives "".
        if( sVar != aTree->mHostVarList )
        {
            sOut << " ";
        }
        // Stays in the output when the bind type matches no row. No string in the corpus contains
        // a "?" kind, so an unknown type shows up as a mismatch instead of being passed over.
        const char * sKind = "?";
        for( const Kind & sRow : sKinds )
        {
            if( sRow.mBindType == sVar->mBindType )
            {
                sKind = sRow.mName;
            }
        }
        sOut << sVar->mName << "/" << sKind;
        if( sVar->mIndicatorVariable != NULL )
        {
            sOut << ">" << sVar->mIndicatorVariable->mName;
            // Besides the text, this holds the list to a rule: the indicator a variable points at
            // must be the very next node. The EXPECT works in a plain function too; it records the
            // failure and lets the string be finished.
            EXPECT_EQ( sVar->mNext, sVar->mIndicatorVariable ) << sVar->mName;
        }
    }
    return sOut.str();
}

/* Line and column of the first caret of a caret text. */
void CaretPosition( const char * aDetail, stlInt32 * aLine, stlInt32 * aColumn )
{
    // A null detail is turned into "", for which both searches find nothing, so the caller gets -1
    // for line and column and a readable mismatch instead of a crash.
    std::string sDetail = ( aDetail == NULL ) ? "" : aDetail;
    // The text is a line break, the statement's line, a line break, the carets, a line break and
    // "Error at line N". Starting at 1 steps over the leading break, so this finds the one in
    // front of the caret line.
    size_t      sMarker = sDetail.find( '\n', 1 );
    size_t      sCaret;
    // Searched from the end, because the statement's own line comes earlier and might hold the
    // same words. The number starts 14 characters further on, the length of "Error at line " with
    // its final blank.
    size_t      sAt = sDetail.rfind( "Error at line " );

    *aLine = -1;
    *aColumn = -1;
    if( ( sMarker == std::string::npos ) || ( sAt == std::string::npos ) )
    {
        return;
    }
    // Searching from the marker skips a "^" in the statement itself, as in "d ^= 2". The distance
    // to the marker is the column: for "SELECT * FORM t" the marker is at offset 16 and the caret
    // at 26, which gives column 10.
    sCaret = sDetail.find( '^', sMarker );
    if( sCaret == std::string::npos )
    {
        return;
    }
    *aColumn = (stlInt32)( sCaret - sMarker );
    *aLine = std::stoi( sDetail.substr( sAt + 14 ) );
}


/* Classifies one statement of a corpus and checks its outcome. */
void ExpectCorpusCase( const CorpusCase & aCase, stlRegionMem * aRegion, stlErrorStack * aErrorStack )
{
    // A failed ASSERT leaves this function only, not the test that calls it, so the loops over the
    // corpora go on with the next statement and one run reports each case that is wrong. The trace
    // names the statement for all checks below.
    SCOPED_TRACE( aCase.mText );
    std::string  sText = aCase.mText;
    ztqSqlTree * sTree = NULL;
    stlStatus    sStatus;

    // The stack belongs to the caller and is shared by all cases of a loop; without this the depth
    // checked below would include errors of earlier statements.
    STL_INIT_ERROR_STACK( aErrorStack );
    sStatus = ztqSqlParseIt( sText.data(), aRegion, &sTree, aErrorStack );

    if( aCase.mError == 0 )
    {
        ASSERT_EQ( sStatus, STL_SUCCESS ) << stlGetLastDetailErrorMessage( aErrorStack );
        // Has to come before the checks of the tree: for an empty statement the pointer is the
        // marker, which has no members to read.
        if( aCase.mStmtType == kNothing )
        {
            EXPECT_EQ( sTree, ZTQ_SQL_TREE_NOTHING );
            return;
        }
        ASSERT_NE( sTree, nullptr );
        ASSERT_NE( sTree, ZTQ_SQL_TREE_NOTHING );
        EXPECT_EQ( sTree->mKind, KindOf( aCase.mText ) );
        EXPECT_EQ( sTree->mStmtType, aCase.mStmtType );
        EXPECT_EQ( sTree->mObjectType, aCase.mObjectType );
        // EXPECT_STREQ takes null pointers: two nulls are equal, and a null differs from any
        // string, "" included. So a row without a name demands that the tree has none.
        EXPECT_STREQ( sTree->mName, aCase.mName );
        // One comparison covers the number, order, direction and indicators of the host variables,
        // and on failure prints both lists side by side.
        EXPECT_EQ( References( sTree ), aCase.mReferences );
        return;
    }

    stlInt32 sLine;
    stlInt32 sColumn;

    // From here on the statement has to be refused. The ASSERT stops when it was accepted, since
    // there would be no error text to take a position from.
    ASSERT_EQ( sStatus, STL_FAILURE );
    EXPECT_EQ( sTree, nullptr );
    EXPECT_EQ( stlGetLastErrorCode( aErrorStack ), kSyntax );
    // The depth tells the two kinds of refusal apart, as the last error is a syntax error in both.
    // It is checked before the first entry is read, so an unsupported construct reported as a
    // plain error is noticed too.
    EXPECT_EQ( stlGetErrorStackDepth( aErrorStack ), ( aCase.mError == kNotSupported ) ? 2 : 1 );
    if( aCase.mError == kNotSupported )
    {
        EXPECT_EQ( aErrorStack->mErrorData[0].mErrorCode, kNotSupported );
    }
    // Only the first caret is compared, because a syntax error may have a second one at the end of
    // its token while an unsupported construct has one alone. The full text is added to a failure,
    // so both can be seen.
    CaretPosition( stlGetLastDetailErrorMessage( aErrorStack ), &sLine, &sColumn );
    EXPECT_EQ( sLine, aCase.mLine ) << stlGetLastDetailErrorMessage( aErrorStack );
    EXPECT_EQ( sColumn, aCase.mColumn ) << stlGetLastDetailErrorMessage( aErrorStack );
}

TEST_F( SqlParserTest, EveryStatementClassifiedOrRejectedAtItsToken )
{
    // A new statement form needs just a new row in the table; the check itself is the same for
    // accepted, refused and empty texts.
    for( const CorpusCase & sCase : gCorpus )
    {
        ExpectCorpusCase( sCase, &mRegion, &mErrorStack );
    }
}

/*
 * Statements the server runs that name a table of one cluster member or of
 * every active one, and the implicit cursor's attributes in PSM blocks.
 */
const CorpusCase gMemberAndCursorCorpus[] =
{
    /* a member suffix wherever a table is named */
    Accept( "SELECT STATUS FROM X$INSTANCE@LOCAL", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT STATUS FROM FIXED_TABLE_SCHEMA.X$INSTANCE@LOCAL;", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT * FROM \"Crate Yard\".\"Pallet\"@LOCAL WHERE 1 = 0", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "select w.id from depot.widget@local w where w.id > 3", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a.X, b.Y FROM DEPOT.KEGS@LOCAL AS a, DEPOT.BARRELS@LOCAL AS b WHERE a.X = b.Y", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT MAX( s.PCT ) FROM DEPOT.BINS@GLOBAL[IGNORE_INACTIVE_MEMBER] s GROUP BY s.OWNER", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT * FROM DEPOT.BINS @GLOBAL [ IGNORE_INACTIVE_MEMBER ]", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT * FROM DEPOT.BINS@GLOBAL", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT k.A FROM DEPOT.KEGS@LOCAL k JOIN DEPOT.LIDS@GLOBAL[IGNORE_INACTIVE_MEMBER] l ON k.A = l.A "
            "LEFT OUTER JOIN DEPOT.TAPS@LOCAL USING (A)", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT A INTO :found FROM DEPOT.KEGS@LOCAL WHERE B = :wanted", ZTQ_STMT_QUERY_INTO, ZTQ_OBJECT_TABLE, NULL, "found/out wanted/in" ),
    Accept( "SELECT A FROM T1 WHERE B IN (SELECT B FROM DEPOT.KEGS@LOCAL)", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "INSERT INTO DEPOT.KEGS@LOCAL (A) VALUES (:a)", ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE, NULL, "a/in" ),
    Accept( "INSERT INTO DEPOT.KEGS@LOCAL SELECT * FROM DEPOT.KEGS@GLOBAL[IGNORE_INACTIVE_MEMBER]", ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE ),
    Accept( "UPDATE DEPOT.KEGS@LOCAL k SET A = 1 WHERE B = :b", ZTQ_STMT_UPDATE, ZTQ_OBJECT_TABLE, NULL, "b/in" ),
    Accept( "DELETE FROM DEPOT.KEGS@LOCAL WHERE A = 1", ZTQ_STMT_DELETE, ZTQ_OBJECT_TABLE ),
    Accept( "LOCK TABLE DEPOT.KEGS@LOCAL IN EXCLUSIVE MODE", ZTQ_STMT_LOCK_TABLE, ZTQ_OBJECT_TABLE ),
    Accept( "DECLARE cur CURSOR FOR SELECT A FROM DEPOT.KEGS@LOCAL", ZTQ_STMT_DECLARE_CURSOR, ZTQ_OBJECT_NONE, "CUR" ),
    Accept( "BEGIN SELECT A INTO :x FROM DEPOT.KEGS@LOCAL; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "x/out" ),
    Accept( "SELECT   CAST( xctrl.GROUP_ID AS NUMBER ), xctrl.MEMBER_NAME, CAST( xloc.HOST AS VARCHAR(128 OCTETS) )FROM   "
            "FIXED_TABLE_SCHEMA.X$CONTROLFILE_CLUSTER_MEMBER@LOCAL AS xctrl, FIXED_TABLE_SCHEMA.X$CLUSTER_LOCATION@LOCAL "
            "AS xloc WHERE xctrl.MEMBER_NAME IS NOT NULL   AND xctrl.MEMBER_NAME = xloc.MEMBER_NAME", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT TO_NUMBER( SPLIT_PART( VALUE_STR, '.', 1 ) ) FROM FIXED_TABLE_SCHEMA.X$SM_SYSTEM_INFO@LOCAL "
            "WHERE NAME = 'LOCAL_SCN'", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT loc.NAME, glob.PCT FROM DEPOT.BINS@LOCAL loc, "
            "( SELECT b.OWNER, MAX( b.PCT ) AS PCT FROM DEPOT.BINS@GLOBAL[IGNORE_INACTIVE_MEMBER] b, "
            "FIXED_TABLE_SCHEMA.X$BIN_CACHE@GLOBAL[IGNORE_INACTIVE_MEMBER] c "
            "WHERE b.CLUSTER_MEMBER_ID = c.CLUSTER_MEMBER_ID GROUP BY b.OWNER ) glob WHERE loc.NAME = glob.OWNER", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "BEGIN FOR r IN ( SELECT A FROM DEPOT.KEGS@LOCAL ) LOOP NULL; END LOOP; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Accept( "SELECT A FROM DEPOT.KEGS@LOCAL UNION ALL SELECT A FROM DEPOT.KEGS@GLOBAL ORDER BY 1", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Reject( "SELECT * FROM DEPOT.KEGS@", kSyntax, 1, 25 ),
    Reject( "SELECT * FROM DEPOT.KEGS@LOCAL@LOCAL", kSyntax, 1, 31 ),
    Reject( "SELECT * FROM DEPOT.KEGS@GLOBAL[IGNORE_INACTIVE_MEMBER", kSyntax, 1, 33 ),
    Reject( "SELECT * FROM DEPOT.KEGS@GLOBAL[]", kSyntax, 1, 33 ),
    Reject( "SELECT * FROM DEPOT.KEGS@'M1'", kSyntax, 1, 26 ),

    /* the implicit cursor's attributes */
    Accept( "BEGIN UPDATE KEGS SET A = 1; :n := SQL%ROWCOUNT; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "n/out" ),
    Accept( "BEGIN :n := sql % rowcount; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "n/out" ),
    Accept( "BEGIN DELETE FROM KEGS; IF SQL%FOUND THEN :gone := SQL%ROWCOUNT; END IF; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL,
            "gone/out" ),
    Accept( "BEGIN IF SQL%NOTFOUND OR NOT SQL%ISOPEN THEN NULL; END IF; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Accept( "BEGIN :k := CASE WHEN SQL%ROWCOUNT > 0 THEN SQL%ROWCOUNT * 2 ELSE 0 END; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE, NULL, "k/out" ),
    Accept( "DECLARE cnt INTEGER; BEGIN UPDATE KEGS SET A = 2; cnt := SQL%ROWCOUNT; :cnt := cnt; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE,
            NULL, "cnt/out" ),
    Accept( "BEGIN INSERT INTO LOG1 VALUES (SQL%ROWCOUNT); END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Accept( "BEGIN WHILE SQL%FOUND LOOP DELETE FROM KEGS WHERE ROWNUM < 10; END LOOP; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Accept( "BEGIN UPDATE KEGS SET A = 0; EXIT WHEN SQL%NOTFOUND; END;", ZTQ_STMT_PSM, ZTQ_OBJECT_NONE ),
    Reject( "BEGIN :n := SQL%; END;", kSyntax, 1, 17 ),
    Reject( "BEGIN :n := SQL%BOGUS; END;", kSyntax, 1, 17 ),
    Reject( "BEGIN :n := SQL; END;", kSyntax, 1, 13 ),
};

/* Typed literals of the zoned types, next to the plain ones. */
const CorpusCase gZonedLiteralCorpus[] =
{
    Accept( "SELECT TIME WITH TIME ZONE '14:07:09 +09:00' FROM DUAL", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT TIMESTAMP WITH TIME ZONE '2031-05-06 07:08:09 -04:30', TIMESTAMP '2031-05-06 07:08:09' FROM DUAL", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT a FROM t WHERE b < TIMESTAMP\n  WITH   TIME ZONE '2031-05-06 07:08:09 +01:00' AND c = :c", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE,
            NULL, "c/in" ),
    Accept( "INSERT INTO t VALUES (TIME WITH TIME ZONE '01:02:03 +00:00')", ZTQ_STMT_INSERT, ZTQ_OBJECT_TABLE ),
    Accept( "SELECT CAST(a AS TIMESTAMP WITH TIME ZONE) FROM t", ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE ),
    Reject( "SELECT TIME WITH TIME ZONE FROM DUAL", kSyntax, 1, 13 ),
    Reject( "SELECT DATE WITH TIME ZONE '2031-05-06' FROM DUAL", kSyntax, 1, 13 ),
};

TEST_F( SqlParserTest, ZonedTypedLiterals )
{
    // WITH TIME ZONE is scanned as one token, so when the literal behind it is missing the caret
    // stands at WITH in column 13 and not at the word that follows. DATE has no zoned form, and
    // the same token is refused there at the same column. White space and a line break inside the
    // three words make no difference.
    for( const CorpusCase & sCase : gZonedLiteralCorpus )
    {
        ExpectCorpusCase( sCase, &mRegion, &mErrorStack );
    }
}

TEST_F( SqlParserTest, MemberSuffixesAndImplicitCursorAttributes )
{
    // A member suffix that breaks off is marked at its last token, so a bare "@" at the end is
    // refused in column 25, the "@" itself. The words behind SQL% are not host variables and so
    // are missing from the reference strings; an unknown word there is marked itself, in column 17
    // of the BOGUS row.
    for( const CorpusCase & sCase : gMemberAndCursorCorpus )
    {
        ExpectCorpusCase( sCase, &mRegion, &mErrorStack );
    }
}

TEST_F( SqlParserTest, UnsupportedConstructIsMarkedWithOneCaret )
{
    // CORRESPONDING starts in column 16 of the second line: two blanks, FROM, t and UNION with
    // their blanks take the first 15. Only that line is shown, and the single caret marks the
    // start of the word.
    std::string  sText = "SELECT a\n  FROM t UNION CORRESPONDING SELECT a FROM u";
    ztqSqlTree * sTree = NULL;

    ASSERT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ), STL_FAILURE );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ),
                  "\n  FROM t UNION CORRESPONDING SELECT a FROM u\n"
                  "               ^\nError at line 2" );
}

TEST_F( SqlParserTest, DeepNestingIsASyntaxErrorNotACrash )
{
    // A nested text and whether it must be accepted. The accepted ones matter as much as the
    // others: they keep the bound from being reached by nesting that still has to work.
    struct Case
    {
        std::string mText;
        bool        mAccepted;
    };
    /*
     * "((" may open a subquery or an expression: a subquery that failed from
     * a token is not tried again there, or each level doubles the work and a
     * few hundred bytes take hours.
     */
    std::string sUnit = "SELECT ((SEL" + std::string( 20, '(' );
    // Opens and closes the same nesting: 20 times "f((" is 40 parentheses, and 20 times "))"
    // closes exactly those, so the texts built from the two are balanced unless a case leaves one
    // out on purpose.
    std::string sCall;
    std::string sClose;
    for( int i = 0; i < 20; i++ )
    {
        sCall += "f((";
        sClose += "))";
    }
    // The first text is 12 units of 32 characters, 384 in all, and would take too long to finish
    // if failed subqueries were tried again. In the fourth the inner subquery lacks its own ")",
    // so 40 of 41 are closed. Nesting of 150 must pass, while 3000 and 5000 must be refused in
    // order, even when balanced.
    const Case sCases[] =
    {
        { sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit, false },
        { "SELECT " + sCall + "1" + sClose + " FROM DUAL", true },
        { "SELECT " + sCall + "(SELECT 1 FROM DUAL)" + sClose + " FROM DUAL", true },
        { "SELECT " + sCall + "(SELECT 1 FROM DUAL" + sClose + " FROM DUAL", false },
        { "SELECT " + std::string( 150, '(' ) + "1" + std::string( 150, ')' ) + " FROM DUAL", true },
        { "SELECT " + std::string( 5000, '(' ) + "1" + std::string( 5000, ')' ) + " FROM DUAL", false },
        { "SELECT * FROM t WHERE " + std::string( 5000, '(' ) + "a = 1", false },
        { "CREATE TABLE t " + std::string( 5000, '(' ), false },
        { std::string( 3000, '(' ) + "SELECT 1 FROM DUAL" + std::string( 3000, ')' ), false },
    };

    for( const Case & sCase : sCases )
    {
        std::string  sText = sCase.mText;
        ztqSqlTree * sTree = NULL;

        STL_INIT_ERROR_STACK( &mErrorStack );
        // An EXPECT, so the remaining depths still run when one is wrong. The message is cut to 40
        // characters, since the longest texts here have some ten thousand.
        EXPECT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ),
                   sCase.mAccepted ? STL_SUCCESS : STL_FAILURE ) << sCase.mText.substr( 0, 40 );
        if( !sCase.mAccepted )
        {
            // Nesting that goes too deep is reported like any other error in the text, so a caller
            // needs no separate case for it.
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), kSyntax );
        }
    }
}

// Joins a text to itself aCount times; 0 gives "". It is used to build the very long chains of the
// next tests.
std::string Repeat( const std::string & aUnit, size_t aCount )
{
    std::string sText;

    // Takes the memory at once. With 100000 units the string would otherwise be moved to a larger
    // buffer again and again as it grows.
    sText.reserve( aUnit.size() * aCount );
    for( size_t i = 0; i < aCount; i++ )
    {
        sText += aUnit;
    }
    return sText;
}

/*
 * A prefix operator waits on the parse stack for its operand as a "(" does:
 * a chain of them fills the stack as surely, and is refused before anything
 * is sent.  Every construct that nests, whichever way the grammar reads it,
 * stops at the stack's bound instead of at the end of the C stack.
 */
TEST_F( SqlParserTest, ChainsDeeperThanTheParseStackAreSyntaxErrors )
{
    // Far above the 5000 operators that must still be accepted, so the refused cases do not depend
    // on where exactly the bound lies and need no change if it is moved a little.
    const size_t sDeep = 100000;
    struct Case
    {
        std::string mText;
        bool        mAccepted;
    };
    // Each kind of nesting appears at the full depth, and prefix operators also at 5000, where
    // they must still pass. The unit "- + " holds two operators, so half as many repeats give the
    // same depth. The last two texts are just as long, but AT TIME ZONE and a left-to-right "+"
    // finish each operand before the next one, so the stack does not grow with them.
    const Case sCases[] =
    {
        { "SELECT " + Repeat( "- ", 5000 ) + "1 FROM DUAL", true },
        { "SELECT 1 FROM DUAL WHERE " + Repeat( "NOT ", 5000 ) + "1 = 1", true },
        { "SELECT " + Repeat( "(- ", 150 ) + "1" + Repeat( ")", 150 ) + " FROM DUAL", true },
        { "SELECT " + Repeat( "- ", sDeep ) + "1 FROM DUAL", false },
        { "SELECT " + Repeat( "+ ", sDeep ) + "1 FROM DUAL", false },
        { "SELECT " + Repeat( "- + ", sDeep / 2 ) + "1 FROM DUAL", false },
        { "SELECT " + Repeat( "PRIOR ", sDeep ) + "a FROM t", false },
        { "SELECT 1 FROM DUAL WHERE " + Repeat( "NOT ", sDeep ) + "1 = 1", false },
        { "UPDATE t SET a = " + Repeat( "- ", sDeep ) + ":v", false },
        { "BEGIN :x := " + Repeat( "- ", sDeep ) + "1; END;", false },
        { "SELECT " + Repeat( "CASE WHEN 1 = 1 THEN ", sDeep ) + "1" + Repeat( " END", sDeep ) + " FROM DUAL", false },
        { "SELECT " + Repeat( "f(", sDeep ) + "1" + Repeat( ")", sDeep ) + " FROM DUAL", false },
        { "SELECT 1 FROM DUAL WHERE 1 IN " + Repeat( "(1 IN ", sDeep ) + "(1)" + Repeat( ")", sDeep ), false },
        { "SELECT 1 FROM DUAL WHERE 1 = ANY " + Repeat( "(1 = ANY ", sDeep ) + "(1)" + Repeat( ")", sDeep ), false },
        { "SELECT * FROM " + Repeat( "LATERAL (SELECT * FROM ", sDeep ) + "t" + Repeat( ")", sDeep ), false },
        { "SELECT * FROM " + Repeat( "(", sDeep ) + "t" + Repeat( ")", sDeep ), false },
        { "SELECT " + Repeat( "(SELECT ", sDeep ) + "1" + Repeat( " FROM DUAL)", sDeep ) + " FROM DUAL", false },
        { "SELECT 1 FROM DUAL WHERE " + Repeat( "EXISTS (SELECT 1 FROM DUAL WHERE ", sDeep ) + "1 = 1" +
          Repeat( ")", sDeep ), false },
        { "SELECT 1 FROM DUAL LIMIT " + Repeat( "(SELECT 1 FROM DUAL LIMIT ", sDeep ) + "1" + Repeat( ")", sDeep ), false },
        { Repeat( "BEGIN ", sDeep ) + Repeat( "END; ", sDeep ), false },
        { "BEGIN " + Repeat( "IF a THEN ", sDeep ) + "NULL;" + Repeat( " END IF;", sDeep ) + " END;", false },
        /* a chain that does not nest stays flat however long it is */
        { "SELECT a" + Repeat( " AT TIME ZONE a", sDeep ) + " FROM t", true },
        { "SELECT 1" + Repeat( " + 1", sDeep ) + " FROM DUAL", true },
    };

    for( const Case & sCase : sCases )
    {
        std::string   sText = sCase.mText;
        ztqSqlTree  * sTree = NULL;
        stlRegionMark sMark;

        // Marks the region before the parse so that what this text takes can be given back after
        // it. These texts run to megabytes, and without the mark their memory would pile up until
        // the end of the test.
        ASSERT_EQ( stlMarkRegionMem( &mRegion, &sMark ), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        // The message is limited to the first 60 characters, enough to tell the cases apart by
        // their opening words.
        EXPECT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ),
                   sCase.mAccepted ? STL_SUCCESS : STL_FAILURE ) << sCase.mText.substr( 0, 60 );
        if( !sCase.mAccepted )
        {
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), kSyntax ) << sCase.mText.substr( 0, 60 );
        }
        // Gives back what the parse took. The tree must not be touched after this point; sTree is
        // declared inside the loop, so the next round starts from null.
        ASSERT_EQ( stlRestoreRegionMem( &mRegion, &sMark, STL_FALSE ), STL_SUCCESS );
    }
}

/* The caret of a chain too deep stands at the operator the stack had no room for. */
TEST_F( SqlParserTest, TooDeepAChainIsMarkedAtItsOperator )
{
    struct Case
    {
        // Each operator stands on its own line, so the line number in the error text tells how
        // many operators came before it.
        std::string mUnit;     /* one operator of the chain, on a line of its own */
        std::string mTail;
    };
    const Case sCases[] =
    {
        { "-", "1 FROM DUAL" },
        { "+", "1 FROM DUAL" },
        { "PRIOR", "a FROM t" },
    };

    for( const Case & sCase : sCases )
    {
        std::string  sText = "SELECT\n" + Repeat( sCase.mUnit + "\n", 20000 ) + sCase.mTail;
        ztqSqlTree * sTree = NULL;
        stlInt32     sLine = 0;

        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ), STL_FAILURE ) << sCase.mUnit;
        ASSERT_EQ( stlGetLastErrorCode( &mErrorStack ), kSyntax );

        std::string sDetail = stlGetLastDetailErrorMessage( &mErrorStack );
        // The shown line is the operator alone and the first caret is under its first character.
        // Only this beginning is compared, because PRIOR has a second caret under its last letter
        // while "-" and "+" have one.
        std::string sExpected = "\n" + sCase.mUnit + "\n^";
        EXPECT_EQ( sDetail.substr( 0, sExpected.size() ), sExpected ) << sDetail;
        // The ASSERT makes sure a number was read; with the initial 0 left in sLine, the bounds
        // below would fail without showing why.
        ASSERT_EQ( sscanf( sDetail.c_str() + sDetail.rfind( "Error at line " ), "Error at line %d", &sLine ), 1 );
        /* the lines before it held the operators the stack took: thousands, not all */
        EXPECT_GT( sLine, 5000 ) << sCase.mUnit;
        // Below 20000 the refusal came while operators were still being read, not at the end of
        // the chain or in the text behind it.
        EXPECT_LT( sLine, 20000 ) << sCase.mUnit;
    }
}

/* Token texts of the dialect for the random statements: words, punctuation, literals, host variables. */
const char * const gRandomTokens[] =
{
    "SELECT", "FROM", "WHERE", "INTO", "INSERT", "UPDATE", "DELETE", "SET", "VALUES", "CREATE", "DROP", "ALTER",
    "TABLE", "VIEW", "INDEX", "AS", "ON", "AND", "OR", "NOT", "NULL", "IS", "IN", "BETWEEN", "LIKE", "CASE", "WHEN",
    "THEN", "ELSE", "END", "BEGIN", "DECLARE", "CURSOR", "FOR", "OPEN", "CLOSE", "FETCH", "IF", "LOOP", "WHILE",
    "EXCEPTION", "UNION", "ALL", "DISTINCT", "ORDER", "BY", "GROUP", "HAVING", "JOIN", "LEFT", "OUTER", "USING",
    "LIMIT", "OFFSET", "FIRST", "ROWS", "ONLY", "WITH", "COMMIT", "ROLLBACK", "SAVEPOINT", "GRANT", "CALL", "EXISTS",
    "CAST", "INTERVAL", "DAY", "TO", "SECOND", "RETURNING", "INDICATOR", "CURRENT", "OF", "SESSION", "TRANSACTION",
    "READ", "COUNT", "OVER", "PARTITION", "t", "a", "b", "\"Q x\"", "1", "2.5", "1e3", "'s'", "X'0A'", "(", ")",
    "(", ")", ",", ";", ".", "*", "+", "-", "/", "||", "=", "<>", "<", ">=", ":", ":x", ":1", ":=", "..", "?",
    "/*+", "*/", "<<", ">>", "(+)", "END-EXEC", "!", "%", "[", "$", "'", "\"",
};

/* Statement heads, so that the random texts reach into every statement form. */
const char * const gRandomHeads[] =
{
    "", "SELECT", "SELECT a FROM t WHERE", "INSERT INTO t", "UPDATE t SET", "DELETE FROM t", "CREATE TABLE t",
    "BEGIN", "DECLARE c CURSOR FOR SELECT", "FETCH c INTO", "CALL p(", "SET TRANSACTION", "ALTER SESSION SET",
    "ROLLBACK", "COMMIT", "(SELECT", "<<l>> BEGIN", "DECLARE x INT; BEGIN",
};

TEST_F( SqlParserTest, RandomTextsEndInATreeOrASyntaxError )
{
    // The seed is fixed, so a failure comes back on the next run of the same program. The engine's
    // numbers are laid down by the C++ standard but those of the distributions are not, so another
    // standard library may produce other texts from the same seed.
    std::mt19937                            sRandom( 20261214 );
    // Both ends of the range are included, hence the size less one. The parentheses stand in the
    // table twice and are therefore drawn twice as often as the other entries.
    std::uniform_int_distribution<size_t>   sTokenPick( 0, STL_ARRAY_SIZE( gRandomTokens ) - 1 );
    std::uniform_int_distribution<size_t>   sHeadPick( 0, STL_ARRAY_SIZE( gRandomHeads ) - 1 );
    // 0 to 24 tokens behind the head. With no tokens and the empty head the text is empty, which
    // reaches the "nothing to run" outcome as well.
    std::uniform_int_distribution<int>      sLengthPick( 0, 24 );
    stlInt32                                sAccepted = 0;
    stlInt32                                sRejected = 0;

    for( stlInt32 i = 0; i < 20000; i++ )
    {
        std::string sText = gRandomHeads[sHeadPick( sRandom )];
        stlInt32    sLength = sLengthPick( sRandom );

        for( stlInt32 j = 0; j < sLength; j++ )
        {
            // White space goes in front of each token, a line break one time in five, so
            // neighbouring words do not run together. A lone quote from the table can still join
            // the tokens behind it into one literal, and a lone hint opening is left without an
            // end.
            sText += ( sRandom() % 5 == 0 ) ? "\n" : " ";
            sText += gRandomTokens[sTokenPick( sRandom )];
        }

        ztqSqlTree * sTree = NULL;
        stlRegionMark sMark;

        // 20000 texts are parsed in one test, so each gives its memory back at the end of its
        // round.
        ASSERT_EQ( stlMarkRegionMem( &mRegion, &sMark ), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        if( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ) == STL_SUCCESS )
        {
            // Success with a null tree must not occur: a text with nothing to run gives the
            // marker, which is not null.
            ASSERT_NE( sTree, nullptr ) << sText;
            if( sTree != ZTQ_SQL_TREE_NOTHING )
            {
                // The type has to lie from 0 up to, but not including, ZTQ_STMT_MAX. For random
                // text there is no expected type to compare with, so the range is what can be
                // checked.
                EXPECT_GE( sTree->mStmtType, 0 ) << sText;
                EXPECT_LT( sTree->mStmtType, ZTQ_STMT_MAX ) << sText;
            }
            sAccepted++;
        }
        else
        {
            // These are ASSERTs because a wrong error or a leftover tree here would probably
            // repeat for thousands of texts; the first one, printed in full, is enough.
            ASSERT_EQ( sTree, nullptr ) << sText;
            ASSERT_EQ( stlGetLastErrorCode( &mErrorStack ), kSyntax ) << sText;
            sRejected++;
        }
        // Reached on success and on refusal alike, as a refused text may have taken memory before
        // its error was found.
        ASSERT_EQ( stlRestoreRegionMem( &mRegion, &sMark, STL_TRUE ), STL_SUCCESS );
    }
    /* both outcomes occur, or the texts never reached the grammar */
    EXPECT_GT( sAccepted, 0 );
    EXPECT_GT( sRejected, 0 );
}

}  // namespace

/* ------------------------------------------------ agreement with the driver and the peer */

/* The driver's reader of SQL text (zliSqlText.cpp), linked whole into this program. */
stlInt32 zliCountMarkers( const stlChar * aSql );

namespace
{

/*
 * Statements of every form the classifier reads clause by clause or as
 * runs, their slots filled at random: {V} a value (literals, quoted names,
 * host variables with or without indicators, a hint now and then where no
 * value may be), {R} a run of tokens (values, hints, words, comments), {O}
 * an INTO target, {L} a row limit, {H} a hint or nothing.  Every blank
 * between two tokens may become a comment or a line break, and so may the
 * room between a ":" and its name.
 */
const char * const gShapes[] =
{
    "SELECT{H} {V} , B FROM T WHERE A = {V} AND B <> {V}",
    "SELECT{H} A FROM T WHERE A IN ( {V} , {V} ) ORDER BY A",
    "SELECT{H} A , B INTO {O} , {O} FROM T WHERE B = {V}",
    "SELECT{H} CASE WHEN A = {V} THEN {V} ELSE {V} END FROM T",
    "SELECT{H} SUM(B) FILTER ( WHERE {R} ) FROM T WHERE A = {V}",
    "SELECT{H} ROW_NUMBER() OVER ( ORDER BY {R} ) FROM T",
    "SELECT{H} MAX(A) KEEP ( DENSE_RANK FIRST ORDER BY {R} ) FROM T WHERE B = {V}",
    "SELECT{H} PERCENTILE_CONT(0.5) WITHIN GROUP ( ORDER BY {R} ) FROM T",
    "SELECT{H} CAST( {V} AS VARCHAR( {R} ) ) FROM DUAL",
    "SELECT{H} A FROM T TABLESAMPLE BERNOULLI ( {R} ) WHERE A = {V}",
    "SELECT{H} A FROM T WHERE A = {V} FETCH FIRST {L} ROWS ONLY",
    "SELECT{H} A FROM T WHERE B = {V} LIMIT {L}",
    "SELECT{H} A FROM T WHERE A = {V} UNION SELECT{H} B FROM T WHERE B = {V}",
    "DELETE{H} FROM T WHERE A = ( SELECT{H} MAX(A) FILTER ( WHERE {R} ) FROM T WHERE B = {V} )",
    "DELETE{H} FROM T WHERE A = {V} RETURNING A INTO {O}",
    "INSERT INTO T VALUES ( {V} , {V} )",
    "INSERT INTO T ( A , B ) SELECT{H} {V} , B FROM T WHERE A = {V}",
    "UPDATE{H} T SET A = {V} , B = {V} WHERE A = {V}",
    "DECLARE C CURSOR FOR SELECT{H} A FROM T WHERE A = {V}",
    "CALL P( {V} , {V} )",
    "ALTER SESSION SET X = {R}",
    "CREATE TABLE T2 ( A INTEGER DEFAULT {R} )",
    "CREATE VIEW V2 AS SELECT{H} A FROM T WHERE A = {V}",
    "ALTER TABLE T ADD ( B VARCHAR( {R} ) )",
    "GRANT SELECT ON T TO {R}",
    "LOCK TABLE T IN {R} MODE",
    "COMMENT ON TABLE T IS {R}",
    "COMMIT {R}",
    "BEGIN P( {R} ) ; END ;",
    "BEGIN {O} := {V} ; END ;",
    "BEGIN SELECT{H} A INTO {O} FROM T WHERE B = {V} ; P( {R} ) ; UPDATE{H} T SET A = {V} ; END ;",
    "SELECT{H} A FROM T WHERE A BETWEEN {V} AND {V} OR B LIKE {V} ESCAPE {V}",
    "SELECT{H} F( {V} , G( {V} ) ) FROM T GROUP BY A HAVING COUNT(*) > {V} ORDER BY {V}",
    "SELECT{H} A FROM T WHERE EXISTS ( SELECT{H} 1 FROM U WHERE U.A = {V} ) OFFSET {L} ROWS",
    "SELECT{H} A FROM T WHERE A = ANY ( SELECT{H} B FROM U WHERE C = {V} ) AND D IS NOT NULL",
    "INSERT INTO T SELECT{H} * FROM U WHERE A = {V} RETURNING A INTO {O}",
    "UPDATE{H} T SET ( A , B ) = ( SELECT{H} {V} , B FROM U WHERE C = {V} ) WHERE CURRENT OF C",
    "FETCH C INTO {O} , {O}",
    "DECLARE X INTEGER := {V} ; BEGIN IF X = {V} THEN {O} := X ; ELSIF {V} IS NULL THEN NULL ; END IF ; END ;",
    "BEGIN WHILE {V} > 0 LOOP {O} := {V} ; EXIT WHEN {V} ; END LOOP ; FOR I IN 1 .. {V} LOOP P( {R} ) ; END LOOP ; END ;",
    "BEGIN CASE {V} WHEN 1 THEN P( {R} ) ; ELSE NULL ; END CASE ; END ;",
    "DELETE{H} FROM T WHERE A IN ( {V} , {V} ) AND B = CAST( {V} AS NUMBER( {R} ) )",
    "CREATE INDEX I ON T ( A ) {R}",
    "SET TRANSACTION {R}",
};

// Makes random statements from the shapes: Next() copies a shape, turns each blank into a Gap()
// and each slot into the text of Slot(), which calls the generators for values, runs, hosts and
// hints. The fillers are full of ":c", "?" and ";" in comments, strings and hints, where they must
// not count, so a reader that loses its place gives a wrong number of parameters.
class ShapedTexts
{
public:
    // One generator object gives one sequence of texts. The same seed repeats it in the same
    // program; the operands of "+" may be evaluated in another order by another compiler, so texts
    // are not comparable between builds.
    explicit ShapedTexts( stlUInt32 aSeed ) : mRandom( aSeed ) {}

    /* A statement of a random shape; an unclosed hint is put at its end now and then. */
    std::string Next( bool * aUnclosed )
    {
        std::string sShape = gShapes[Pick( STL_ARRAY_SIZE( gShapes ) )];
        std::string sText;

        // Both flags describe the text now being built and are set by the hint generators while
        // the slots are filled, so they have to be cleared before the first slot.
        mLoneQuote = false;
        mSlashEnd  = false;
        // One text in six starts with comment lines. The leads hold quotes, ";" and markers, and
        // one uses a carriage return before and after the comment, so that the first word is found
        // only by a reader that skips comments in the right way.
        if( Pick( 6 ) == 0 )
        {
            /* comment lines of any kind before the first word */
            static const char * const sLeads[] = { "-- :c ; '\n", "// :c \"\n", "-- :c\n// ; ?\n", "/* :c ;\n ? */\n",
                                                   "\r-- :c\r\n" };
            sText += sLeads[Pick( STL_ARRAY_SIZE( sLeads ) )];
        }

        for( size_t i = 0; i < sShape.size(); i++ )
        {
            // Only the blanks of the shape become gaps. A slot's own text is put in as it is, so
            // the blanks inside a string literal or a quoted name stay what they were.
            if( sShape[i] == ' ' )
            {
                sText += Gap();
            }
            else if( ( sShape[i] == '{' ) && ( i + 2 < sShape.size() ) && ( sShape[i + 2] == '}' ) )
            {
                sText += Slot( sShape[i + 1] );
                // Skips the letter and the closing brace, and the loop's own step the opening one,
                // three characters in all.
                i += 2;
            }
            else
            {
                sText += sShape[i];
            }
        }
        /*
         * a lone quote in a hint before may pair with a quote in the last one and close it, and a "*\/" in
         * the last one may make a "/\*\/" before the start of a comment that swallows its start
         */
        *aUnclosed = ( Pick( 20 ) == 0 ) && ( mLoneQuote == false ) && ( mSlashEnd == false );
        // This can be decided only now that the slots are filled and the two flags are final.
        // About one text in twenty is considered, and less than that gets the open hint, as texts
        // with a lone quote or a slash end are left out.
        if( *aUnclosed )
        {
            // No lone quotes in this body: one could pair with a quote in front of it and change
            // where the hint reads as closed. The caller expects this text to be refused, so it
            // must really be open.
            sText += " /*+" + HintBody( false );
        }
        else if( Pick( 4 ) == 0 )
        {
            /* the ";" that ends the command, and what may follow it on its line */
            sText += ";" + Trail();
        }
        return sText;
    }

private:
    std::mt19937 mRandom;
    bool         mLoneQuote = false;   /* a hint of this text holds a lone quote */
    bool         mSlashEnd  = false;   /* a hint of this text ends with "/\*\/" */

    // A number from 0 to aCount - 1; aCount must not be 0. Being a plain remainder, it draws just
    // from the engine. "Pick( n ) == 0" is used throughout for "one time in n".
    size_t Pick( size_t aCount ) { return mRandom() % aCount; }

    /* filler that brings a comment or line to a length around one of the line reader's cuts */
    std::string Long( char aFill )
    {
        // The result has 8183 to 8199 or 16374 to 16390 characters: one or two pieces of 8191,
        // less 8, plus 0 to 16. Comments of these lengths end just before, at and just behind a
        // cut, where a reader that works in pieces could lose track of being inside one.
        return std::string( ( Pick( 2 ) == 0 ? 8191 : 16382 ) - 8 + Pick( 17 ), aFill );
    }

    /* after the ";": nothing, a comment of any kind (one now and then longer than the reader's pieces) */
    std::string Trail()
    {
        // The values 4 and 5 both fall to the default, so a third of the endings have nothing
        // behind the ";". The first two comments have no line break and run to the end of the
        // text. Each trail holds a second ";" or a ":t" that must not be read as part of a
        // command.
        switch( Pick( 6 ) )
        {
            case 0:
                return " -- ; :t ' ?" + ( Pick( 4 ) == 0 ? Long( 't' ) : std::string() );
            case 1:
                return " // ; :t \" ?" + ( Pick( 4 ) == 0 ? Long( 't' ) : std::string() );
            case 2:
                return " /* ; :t ' ? " + ( Pick( 4 ) == 0 ? Long( 't' ) : std::string() ) + "*/";
            case 3:
                return "\n-- :t ;";
            default:
                return "";
        }
    }

    // Gives what stands between two tokens. Whatever is chosen starts and ends with white space,
    // so two words of a shape are never joined by it, and a "-" or "/" at the edge of a token
    // cannot merge with a comment.
    std::string Gap()
    {
        /* a carriage return ends no comment and is white space elsewhere */
        static const char * const sGaps[] = { " /* :c ? */ ", "\n", " -- :c ?\n", " // :c '\n", " /**/ ", "\t",
                                              " // :c\r ? :d\n", "\r", " -- ?\r:c\n" };
        if( Pick( 80 ) == 0 )
        {
            /* a hint between any two tokens: refused, or it holds nothing */
            return " /*+ :c */ ";
        }
        // Drawn rarely because each of these adds thousands of characters, and the texts are also
        // passed to the peer in hexadecimal at twice their size.
        if( Pick( 400 ) == 0 )
        {
            /* a comment line longer than the line reader's pieces */
            switch( Pick( 3 ) )
            {
                case 0:
                    return "\n-- :c ; '" + Long( 'c' ) + "\n";
                case 1:
                    return "\n// :c ; \"" + Long( 'c' ) + "\n";
                default:
                    return " /* :c ; ' " + Long( 'c' ) + " */ ";
            }
        }
        // Four gaps in five are a single blank, which keeps the statements recognisable; the rest
        // come from the nine fillers. In those with a carriage return the comment goes on to the
        // line break, so the ":d" and ":c" behind the return are still inside it.
        return ( Pick( 5 ) != 0 ) ? " " : sGaps[Pick( STL_ARRAY_SIZE( sGaps ) )];
    }

    // Names for host variables and indicators: plain words, a quoted one holding a ":", a keyword
    // and a number. Those with bytes outside ASCII check that the three readers agree on where a
    // word ends.
    std::string Name()
    {
        /* digits and letters are ASCII's: an Arabic-Indic digit is a letter of a word, a dotless i no I */
        static const char * const sNames[] = { "v", "W_2", "x$", "\"q:r\"", "SELECT", "1", "h", "1\xd9\xa3", "\xc4\xb1",
                                               "ind\xc4\xb1" "cator" };
        return sNames[Pick( STL_ARRAY_SIZE( sNames ) )];
    }

    std::string Host()
    {
        // One time in six a gap stands between the ":" and the name. Comments and line breaks
        // there do not separate the two, so the reference still has to be found with its name.
        return ":" + ( ( Pick( 6 ) == 0 ) ? Gap() : std::string() ) + Name();
    }

    /* ":v", ":v :i" or ":v INDICATOR :i" */
    std::string HostWithIndicator()
    {
        // Each of the two written forms of an indicator comes up one time in five. The values 3
        // and 4, and most of the draws of 2, give a variable on its own.
        switch( Pick( 5 ) )
        {
            case 0:
                return Host() + Gap() + Host();
            case 1:
                return Host() + Gap() + "INDICATOR" + Gap() + Host();
            case 2:
                // Looks like INDICATOR but is not that keyword, so the second variable must not be
                // taken for an indicator by way of it. The literal is cut in two because the C
                // behind the escape would be read as another hexadecimal digit.
                return ( Pick( 4 ) == 0 ) ? Host() + Gap() + "IND\xc4\xb1" "CATOR" + Gap() + Host() : Host();
            default:
                return Host();
        }
    }

    /* with aLoneQuotes, a lone quote may stand in it too */
    std::string HintBody( bool aLoneQuotes = true )
    {
        // Several pieces hold a comment end inside quotes or behind a line comment. A hint is read
        // token by token, so such an end does not close it; a reader that simply searches for the
        // next one stops too early and finds the ":b" or ":c" behind it.
        static const char * const sPieces[] = {
            ":h", "?", "'a*/:b'", "\"q:r*/\"", "-- */ :c\n", "(", ")", "END", ";", "/* :c */", "X(T)", ": i", "INDEX",
            /* a carriage return is a blank; the last two, lone quotes, open nothing complete */
            "\r", "// */ :c\n", "it's", "\"q",
        };
        std::string sBody;
        // No piece up to three pieces. With none, the body is a single blank and the hint is
        // empty.
        for( size_t i = Pick( 4 ); i > 0; i-- )
        {
            // Without lone quotes the last two entries are left out of the draw. This rests on
            // their place in the table: a new piece has to go in front of them, and another lone
            // quote would need both 2s here changed.
            size_t sPiece = Pick( STL_ARRAY_SIZE( sPieces ) - ( aLoneQuotes ? 0 : 2 ) );
            // The flag only ever goes from false to true within a text; one lone quote in any of
            // its hints is enough to rule out an open hint at the end.
            mLoneQuote = mLoneQuote || ( sPiece + 2 >= STL_ARRAY_SIZE( sPieces ) );
            sBody += std::string( " " ) + sPieces[sPiece];
        }
        return sBody + " ";
    }

    /* now and then ended by "/\*\/": a "/" and the end, unless a "*\/" after it makes it a comment's start */
    std::string Hint()
    {
        // The ending is chosen and noted before the body is made. Like the other flag it stays set
        // for the rest of the text, because a later comment end may pair with this one.
        bool sSlashEnd = ( Pick( 6 ) == 0 );
        mSlashEnd = mSlashEnd || sSlashEnd;
        return "/*+" + HintBody() + ( sSlashEnd ? "/*/" : "*/" );
    }

    // A value for a place where an expression may stand. Half of the draws are host variables with
    // or without an indicator, a quarter literals, and the remaining quarter a sum in parentheses
    // or a host variable that may have a hint in front.
    std::string Value()
    {
        // Strings and quoted names with ":", comment and hint signs inside, where a reader must
        // find no parameter. The last three are no numbers or names to an ASCII reader: a ":"
        // before a hexadecimal literal, and an Arabic-Indic digit behind a period. The statement
        // is then refused or read alike by all.
        static const char * const sLiterals[] = {
            "1", "2.5e3", "'it''s :x ?'", "'a*/b'", "X'0A'", "\"Q:x\"", "B", "NULL", "'/*+ :x'", "\"a--:b\"", "'//'",
            ":X'0A'", ".\xd9\xa3", ":.\xd9\xa3",
        };
        switch( Pick( 8 ) )
        {
            case 0:
            case 1:
                return sLiterals[Pick( STL_ARRAY_SIZE( sLiterals ) )];
            case 2:
                // Calls itself twice, but one time in eight, so a value contains a quarter of a
                // nested value on average and the recursion dies out quickly without a depth
                // limit.
                return "( " + Value() + " + " + Value() + " )";
            case 3:
                /* a hint where only a value may stand: refused, or it holds nothing */
                return ( Pick( 4 ) == 0 ) ? Hint() + " " + Host() : Host();
            default:
                return HostWithIndicator();
        }
    }

    // Tokens for the places the classifier reads over as a run instead of parsing them. Host
    // variables in a run still count, those in its hints do not.
    std::string Run()
    {
        static const char * const sWords[] = { "SHARE", "10", "U1", "X", "A = 1", "'s'", "( B )" };
        std::string sRun;
        // One to three pieces, so a run is never empty. Half of them are values, a quarter hints
        // and a quarter plain words, each with a gap behind it to keep it apart from the next.
        for( size_t i = 1 + Pick( 3 ); i > 0; i-- )
        {
            switch( Pick( 4 ) )
            {
                case 0:
                    sRun += Hint();
                    break;
                case 1:
                    sRun += sWords[Pick( STL_ARRAY_SIZE( sWords ) )];
                    break;
                default:
                    sRun += Value();
                    break;
            }
            sRun += Gap();
        }
        return sRun;
    }

    std::string Slot( char aKind )
    {
        // The letter is the one between the braces in a shape. An INTO target is always a host
        // variable, never a literal.
        switch( aKind )
        {
            case 'V':
                return Value();
            case 'R':
                return Run();
            case 'O':
                return HostWithIndicator();
            case 'L':
                return ( Pick( 2 ) == 0 ) ? Host() : "5";
            default:
                // Any other letter, which in the shapes is H. The blank belongs to the slot
                // because the shapes write it directly behind the keyword, as in "SELECT{H}", so
                // without a hint nothing at all is added.
                return ( Pick( 2 ) == 0 ) ? " " + Hint() : "";
        }
    }
};

/* Where the command loop ends a command of this text: just past its ";", or -1. */
long CommandEnd( const std::string & aText )
{
    // Scans the text as the command loop does, starting from a freshly reset state so that no
    // quote or comment left open by an earlier text has an effect.
    ztqScanState sState;

    ztqResetScanState( &sState );
    // The end is a byte offset just behind the ";", the same measure the peer reports: its ";"
    // position in bytes plus 1, and -1 when there is none. "COMMIT;" gives 7 on both sides.
    return ( ztqScanCommandText( aText.c_str(), 1, &sState ) == STL_TRUE ) ? (long)sState.mRead.mEndAt : -1;
}

/* A reference as "name>indicator" (nothing after ">" for none). */
std::string ReferenceText( const std::string & aName, const std::string & aIndicator )
{
    // Both sides are brought into this one form, so that two lists can be compared as vectors of
    // strings, with name, indicator and order in a single step.
    return aName + ">" + aIndicator;
}

/*
 * Statement-shaped texts are read by velsql's classifier, the driver's
 * reader and the test peer's (written from the scanner's rules apart from
 * both): for every text velsql accepts, its IN and OUT references, in
 * order with their indicators, are the peer's references, and the driver
 * counts as many.  A text that ends in an unclosed hint is refused, and the
 * other two find nothing in that hint.  The shortest text of each
 * disagreement is reported.  VEL_FULL_SWEEPS=1 reads many more texts.
 */
TEST_F( SqlParserTest, StatementShapedTextsHoldTheParametersTheDriverAndThePeerFind )
{
    // Unset, empty and "0" all mean the short run of 4000 texts; any other value gives 200000.
    const char * sFull = getenv( "VEL_FULL_SWEEPS" );
    const int    sCount = ( ( sFull != NULL ) && ( sFull[0] != '\0' ) && ( std::string( sFull ) != "0" ) ) ?
        200000 : 4000;
    const char * sSeed = getenv( "VEL_SWEEP_SEED" );   /* another seed, for a run over many */
    // Without a seed from outside, the fixed one makes the ordinary run repeat itself. Text that
    // is not a number is read by strtoul as 0, which is a seed like any other.
    ShapedTexts                 sShapes( ( ( sSeed != NULL ) && ( sSeed[0] != '\0' ) ) ? (unsigned)strtoul( sSeed, NULL, 10 ) :
                                         20261216 );
    std::vector<std::string>    sTexts;
    // For each text, whether it ends in an open hint; the index is the same as in sTexts.
    std::vector<bool>           sUnclosed;
    std::string                 sInput;
    // Two hexadecimal digits and the terminating zero.
    char                        sHex[3];

    for( int i = 0; i < sCount; i++ )
    {
        bool sOpen = false;
        sTexts.push_back( sShapes.Next( &sOpen ) );
        sUnclosed.push_back( sOpen );
        // Read as unsigned, because a negative char would be widened and print as more than two
        // digits. In hexadecimal the line breaks, quotes and non-ASCII bytes of a text pass
        // unharmed through the Python literal and its split(); no text is empty, so each one keeps
        // its line.
        for( unsigned char sByte : sTexts.back() )
        {
            snprintf( sHex, sizeof( sHex ), "%02x", sByte );
            sInput += sHex;
        }
        sInput += "\n";
    }

    /* the peer's named references of each text on a line, "-" for none, else hex(name)>hex(indicator),...; then its count */
    std::string sOutput = veltest::RunPython(
        std::string( "import os, sys\nsys.path.insert(0, os.path.dirname('" ) + VEL_PEER_SCRIPT + "'))\n"
        "from peerlib import sqltext\n"
        "for sLine in '''" + sInput + "'''.split():\n"
        "    sText = bytes.fromhex(sLine).decode()\n"
        "    sRefs = sqltext.references(sText)\n"
        "    try:\n"
        "        # in bytes, as velsql counts\n"
        "        sEnds = [len(sText[:t.mStart].encode()) + 1 for t in sqltext.tokenize(sText) if t.mText == ';']\n"
        "    except sqltext.ScanError:\n"
        "        sEnds = []\n"
        "    print(','.join(r.mName.encode().hex() + '>' + (r.mIndicator or '').encode().hex()\n"
        "                   for r in sRefs if r.mName is not None) or '-', len(sRefs), (sEnds or [-1])[0])\n", true );
    // One line for each text, in the order sent, with three fields: the named references, the
    // number of parameters and the end of the command. All texts go through one Python run, since
    // starting it for each text would take far longer than the reading.
    std::istringstream sLines( sOutput );
    std::string        sLine;
    // The shortest text for each of the five kinds of disagreement. Empty means that the kind did
    // not occur, which works because no generated text is empty.
    std::string        sShortest[5];
    int                sAccepted = 0;
    int                sRefused = 0;
    int                sWithReferences = 0;

    for( size_t i = 0; i < sTexts.size(); i++ )
    {
        const std::string & sText = sTexts[i];
        // A line short means that the script stopped early. The start of its output is shown, as
        // that is where its own error message would be.
        ASSERT_TRUE( std::getline( sLines, sLine ) ) << sOutput.substr( 0, 2000 );

        /* the peer's named references, and how many parameters it counts with its markers */
        std::istringstream       sFields( sLine );
        std::vector<std::string> sPeer;
        std::string              sField;
        std::string              sList;
        int                      sPeerCount = -1;
        long                     sPeerEnd = -1;
        // The list itself contains no blanks, being hexadecimal with commas and ">", so reading by
        // white space splits the line into its three fields.
        sFields >> sList >> sPeerCount >> sPeerEnd;
        // "-" stands for a text without named references and must not be taken for an item.
        std::istringstream sItems( sList == "-" ? "" : sList );
        while( std::getline( sItems, sField, ',' ) )
        {
            // Names are in hexadecimal, so neither "," nor ">" can occur in them and the split is
            // certain. "78>7869" has its bar at 2: the first loop turns "78" into x, the second
            // starts at 3 and turns "7869" into xi, which gives "x>xi". Nothing behind the bar
            // means no indicator.
            size_t      sBar = sField.find( '>' );
            std::string sName;
            std::string sIndicator;
            for( size_t j = 0; j + 1 < sBar; j += 2 )
            {
                sName += (char)std::stoi( sField.substr( j, 2 ), NULL, 16 );
            }
            for( size_t j = sBar + 1; j + 1 < sField.size(); j += 2 )
            {
                sIndicator += (char)std::stoi( sField.substr( j, 2 ), NULL, 16 );
            }
            sPeer.push_back( ReferenceText( sName, sIndicator ) );
        }

        std::string  sCopy = sText;
        ztqSqlTree * sTree = NULL;
        stlRegionMark sMark;
        // Taken before the parse and restored after the references have been copied, so that a run
        // over 200000 texts does not fill the region.
        ASSERT_EQ( stlMarkRegionMem( &mRegion, &sMark ), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        stlStatus sStatus = ztqSqlParseIt( sCopy.data(), &mRegion, &sTree, &mErrorStack );
        std::vector<std::string> sVelsql;
        // A refused text has no tree and an empty statement just the marker; in both cases the
        // list stays empty.
        if( ( sStatus == STL_SUCCESS ) && ( sTree != ZTQ_SQL_TREE_NOTHING ) )
        {
            for( ztqHostVariable * sVar = sTree->mHostVarList; sVar != NULL; sVar = sVar->mNext )
            {
                // Indicators are entries of the list but no parameters; they are compared as part
                // of their variable's text instead.
                if( sVar->mBindType != ZTQ_HOST_BIND_INDICATOR )
                {
                    sVelsql.push_back( ReferenceText( sVar->mName, sVar->mIndicatorVariable == NULL ?
                                                      "" : sVar->mIndicatorVariable->mName ) );
                }
            }
        }
        // Stands behind the loop on purpose: sVelsql holds copies in std::string, while the tree
        // and the names it points to must not be read any more.
        ASSERT_EQ( stlRestoreRegionMem( &mRegion, &sMark, STL_TRUE ), STL_SUCCESS );

        /* each kind of disagreement keeps its shortest text */
        int sDisagreement = -1;
        // Checked for each text, also for those velsql refuses, because the driver and the peer
        // count without judging the grammar. The checks form a chain, so a text is filed under the
        // first kind it falls into, and a wrong count is not reported a second time as wrong
        // references.
        if( zliCountMarkers( sText.c_str() ) != sPeerCount )
        {
            sDisagreement = 0;
        }
        else if( sUnclosed[i] && ( sStatus == STL_SUCCESS ) )
        {
            // The flag is set by the generator, which adds an open hint just when nothing in front
            // of it can close it, so acceptance here is always a disagreement.
            sDisagreement = 1;
        }
        else if( ( sStatus == STL_SUCCESS ) && ( sVelsql != sPeer ) )
        {
            // Names, order and indicators all have to match. It applies to accepted texts only,
            // since a refused one has no list to compare.
            sDisagreement = 2;
        }
        else if( ( sStatus == STL_SUCCESS ) && ( (int)sVelsql.size() != sPeerCount ) )
        {
            // The peer's count includes unnamed "?" markers but its list does not. When the lists
            // agree and the counts differ, velsql has accepted a text with a marker, which it
            // should have refused.
            sDisagreement = 3;
        }
        else if( ( sStatus == STL_SUCCESS ) && ( ztqIsProcedualSql( sText.c_str() ) == STL_FALSE ) &&
                 ( CommandEnd( sText ) != sPeerEnd ) )
        {
            // Left out for procedural texts, where a ";" ends a statement inside the block and the
            // first one is not the end of the command. For the others the loop must stop at the
            // first ";" that is a token of its own.
            sDisagreement = 4;
        }
        // Strictly shorter replaces, so among texts of equal length the first one found is kept. A
        // short text is much easier to trace by hand than the comment-laden ones of many thousand
        // characters.
        if( ( sDisagreement >= 0 ) &&
            ( sShortest[sDisagreement].empty() || ( sText.size() < sShortest[sDisagreement].size() ) ) )
        {
            sShortest[sDisagreement] = sText;
        }
        if( sStatus == STL_SUCCESS )
        {
            sAccepted++;
            // Counts texts, not references, so that the check at the end can tell how many of the
            // accepted ones tested anything beyond an empty list.
            sWithReferences += sVelsql.empty() ? 0 : 1;
        }
        else
        {
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_SYNTAX ) << sText;
            sRefused++;
        }
    }

    // Written to the GoogleTest report, where the mix of texts can be followed when the shapes or
    // the odds are changed, even while the test passes.
    RecordProperty( "accepted", sAccepted );
    RecordProperty( "refused", sRefused );
    RecordProperty( "with_references", sWithReferences );
    // Comparing with "" makes a failure print the offending text itself. Each kind is checked on
    // its own, so one run shows up to five different disagreements.
    EXPECT_EQ( sShortest[0], "" ) << "the driver and the peer count differently";
    EXPECT_EQ( sShortest[1], "" ) << "velsql accepts an unclosed hint";
    EXPECT_EQ( sShortest[2], "" ) << "velsql's references are not the peer's";
    EXPECT_EQ( sShortest[3], "" ) << "velsql's references are not the peer's count (a marker among them?)";
    EXPECT_EQ( sShortest[4], "" ) << "the command loop ends the command elsewhere than the peer's first \";\"";
    /* the shapes make statements velsql takes, most with references, and some it refuses */
    EXPECT_GT( sAccepted, sCount / 2 ) << sRefused;
    // Comparing the readers proves little when most lists are empty; a change to the generators
    // that drops the host variables from most texts fails here.
    EXPECT_GT( sWithReferences, sAccepted / 2 );
    // The odd names, stray hints and open hints must lead to some refusals, or the checks for
    // refused texts have not been exercised.
    EXPECT_GT( sRefused, 0 );
}

}  // namespace
