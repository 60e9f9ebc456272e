/*
 * ztqSqlParserTest.cpp: the SQL scanner (tokens, keywords, quotes,
 * comments, positions and caret texts) and the statement classifier
 * (statement and object types by leading words, host-variable references,
 * rejected forms).
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqSqlParser.h>

namespace
{

struct Token
{
    stlInt32    mCode;
    std::string mValue;   /* "-" for a token without a value */

    bool operator==( const Token & aOther ) const
    {
        return ( mCode == aOther.mCode ) && ( mValue == aOther.mValue );
    }
};

std::ostream & operator<<( std::ostream & aOut, const Token & aToken )
{
    return aOut << "{" << aToken.mCode << ", \"" << aToken.mValue << "\"}";
}

class SqlParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1024 * 1024, 8192, &mErrorStack ), STL_SUCCESS );
    }

    void TearDown() override
    {
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
    }

    std::vector<Token> Scan( const std::string & aText )
    {
        std::vector<Token> sTokens;
        void             * sValue;
        stlInt32           sLocation;
        stlInt32           sCode;

        mText = aText;
        ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
        while( ( sCode = ztqSqllex( &sValue, &sLocation, &mScanner ) ) != ZTQ_TOKEN_END )
        {
            sTokens.push_back( { sCode, sValue == NULL ? "-" : std::string( (const char *)sValue ) } );
        }
        return sTokens;
    }

    static stlInt32 Keyword( const char * aWord )
    {
        const ztqKeyWord * sKeyWord = ztqSqlScanKeyWordLookup( aWord );
        return ( sKeyWord == NULL ) ? -1 : sKeyWord->mTokenCode;
    }

    std::string          mText;
    stlErrorStack        mErrorStack;
    stlRegionMem         mRegion;
    ztqSqlParseContext   mContext;
    ztqSqlScanner        mScanner;
    ztqSqlAllocPair      mAllocator;
};

/* ---------------------------------------------------------------- keywords */

TEST_F( SqlParserTest, KeywordTableIsSortedWithOneCodeEach )
{
    std::vector<bool> sSeen( 1300, false );

    ASSERT_EQ( ztqSqlKeyWordCount, 934 );
    for( stlInt32 i = 0; i < ztqSqlKeyWordCount; i++ )
    {
        const ztqKeyWord & sRow = ztqSqlKeyWordList[i];
        if( i > 0 )
        {
            EXPECT_LT( strcmp( ztqSqlKeyWordList[i - 1].mKeyWord, sRow.mKeyWord ), 0 ) << sRow.mKeyWord;
        }
        EXPECT_GE( sRow.mTokenCode, 265 );
        EXPECT_LE( sRow.mTokenCode, 1201 );
        EXPECT_NE( sRow.mTokenCode, 267 );
        EXPECT_NE( sRow.mTokenCode, 274 );
        EXPECT_NE( sRow.mTokenCode, 275 );
        EXPECT_FALSE( sSeen[sRow.mTokenCode] ) << sRow.mKeyWord;
        sSeen[sRow.mTokenCode] = true;
        EXPECT_LE( strlen( sRow.mKeyWord ), 32u );
        EXPECT_EQ( ztqSqlScanKeyWordLookup( sRow.mKeyWord ), &sRow );
    }
}

TEST_F( SqlParserTest, KeywordLookupIsExactAndBounded )
{
    EXPECT_NE( Keyword( "SELECT" ), -1 );
    EXPECT_NE( Keyword( "CURRENT_TRANSFORM_GROUP_FOR_TYPE" ), -1 );
    EXPECT_NE( Keyword( "ZONE" ), -1 );
    EXPECT_EQ( Keyword( "select" ), -1 );
    EXPECT_EQ( Keyword( "SELEC" ), -1 );
    EXPECT_EQ( Keyword( "" ), -1 );
    EXPECT_EQ( Keyword( std::string( 64, 'A' ).c_str() ), -1 );
}

/* ----------------------------------------------------------------- tokens */

TEST_F( SqlParserTest, TokensByLongestMatchAndRuleOrder )
{
    const stlInt32 sSelect = Keyword( "SELECT" );
    const stlInt32 sEnd = Keyword( "END" );
    const stlInt32 sExec = Keyword( "EXEC" );
    const stlInt32 sWith = Keyword( "WITH" );
    const stlInt32 sData = Keyword( "DATA" );
    const stlInt32 sTime = Keyword( "TIME" );
    const stlInt32 sFull = Keyword( "FULL" );

    struct Case
    {
        std::string        mText;
        std::vector<Token> mTokens;
    };
    const std::vector<Case> sCases =
    {
        { "1..10",            { { 1237, "1" }, { 274, "-" }, { 1237, "10" } } },
        { "1.2.3",            { { 1239, "1.2" }, { 1239, ".3" } } },
        { "1e",               { { 1237, "1" }, { 1235, "E" } } },
        { "1e5 1.5E-3 1.e5",  { { 1240, "1e5" }, { 1240, "1.5E-3" }, { 1240, "1.e5" } } },
        { "'it''s'",          { { 1241, "it's" } } },
        { "''",               { { 1241, "" } } },
        { "'abc",             { { 1203, "-" }, { 1235, "ABC" } } },
        { "X'0A' x''",        { { 1238, "0A" }, { 1238, "" } } },
        { "X'ab cd'",         { { 1238, "ab cd" } } },
        { "X'GG'",            { { 1235, "X" }, { 1241, "GG" } } },
        { "X'012'",           { { 1235, "X" }, { 1241, "012" } } },
        { "/*+ FULL(q) */",   { { 1233, "-" }, { sFull, "FULL" }, { 262, "-" }, { 1235, "Q" }, { 263, "-" },
                                { 1234, "-" } } },
        { "/**/",             {} },
        { "q/* x */r",        { { 1235, "Q" }, { 1235, "R" } } },
        { "q -- c\nr // d",   { { 1235, "Q" }, { 1235, "R" } } },
        { "/* x",             { { 261, "-" }, { 260, "-" }, { 1235, "X" } } },
        { "with \n time  zone", { { 1244, "-" } } },
        { "WITH DATA",        { { 1245, "-" } } },
        { "with no data",     { { 1246, "-" } } },
        { "WITH /*x*/ DATA",  { { sWith, "WITH" }, { sData, "DATA" } } },
        { "WITH TIME",        { { sWith, "WITH" }, { sTime, "TIME" } } },
        { "not deferrable not enforced in reverse", { { 1247, "-" }, { 1248, "-" }, { 1249, "-" } } },
        { "INTO DESCRIPTOR USING DESCRIPTOR", { { 1251, "-" }, { 1250, "-" } } },
        { "END-EXEC",         { { 1252, "-" } } },
        { "END - EXEC",       { { sEnd, "END" }, { 259, "-" }, { sExec, "EXEC" } } },
        { "_ _a $q",          { { 1216, "-" }, { 1235, "_A" }, { 1227, "-" }, { 1235, "Q" } } },
        { "select",           { { sSelect, "SELECT" } } },
        { "my_col$1",         { { 1235, "MY_COL$1" } } },
        { "\"My Col\"",       { { 1242, "My Col" } } },
        { "\"a\"\"b\"",       { { 1242, "a" }, { 1242, "b" } } },
        { "\"opus",           { { 1204, "-" }, { 1235, "OPUS" } } },
        { "(+) ( + )",        { { 1230, "-" }, { 1230, "-" } } },
        { ":= : = ||",        { { 275, "-" }, { 1214, "-" }, { 1222, "-" }, { 267, "-" } } },
        { "<> != <= >= << >>", { { 1223, "-" }, { 1224, "-" }, { 1225, "-" }, { 1226, "-" }, { 1231, "-" },
                                 { 1232, "-" } } },
        { "?" "?( ?" "?) ? ^ | < > =", { { 1212, "-" }, { 1213, "-" }, { 1217, "-" }, { 1218, "-" }, { 1219, "-" },
                                        { 1220, "-" }, { 1221, "-" }, { 1222, "-" } } },
        { "+-* /,.;\\%&[]{}#@", { { 258, "-" }, { 259, "-" }, { 260, "-" }, { 261, "-" }, { 264, "-" },
                                 { 1202, "-" }, { 1215, "-" }, { 1205, "-" }, { 1206, "-" }, { 1207, "-" },
                                 { 1208, "-" }, { 1209, "-" }, { 1210, "-" }, { 1211, "-" }, { 1228, "-" },
                                 { 1229, "-" } } },
        { "! ~ `\x01",        { { 1243, "!" }, { 1243, "~" }, { 1243, "`" }, { 1243, "\x01" } } },
        { "\xED\x95\x9C\xEA\xB8\x80" "q", { { 1235, "\xED\x95\x9C\xEA\xB8\x80" "Q" } } },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        EXPECT_EQ( Scan( sCase.mText ), sCase.mTokens );
    }
}

TEST_F( SqlParserTest, LongWordIsAnIdentifierWithoutLookup )
{
    std::string sWord( 64, 'S' );
    std::vector<Token> sTokens = Scan( sWord );

    ASSERT_EQ( sTokens.size(), 1u );
    EXPECT_EQ( sTokens[0].mCode, 1235 );
    EXPECT_EQ( sTokens[0].mValue, sWord );
}

/* ------------------------------------------------------ positions and carets */

TEST_F( SqlParserTest, TokenOnALaterLineGetsItsLineAndColumn )
{
    void     * sValue;
    stlInt32   sLocation;

    mText = "SELECT\n  q,\n\n   bb";
    ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
    ASSERT_NE( ztqSqllex( &sValue, &sLocation, &mScanner ), 0 );    /* SELECT */
    EXPECT_EQ( mContext.mLineNo, 1 );
    EXPECT_EQ( mContext.mColumn, 1 );
    EXPECT_EQ( mContext.mLength, 6 );
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), 1235 ); /* q */
    EXPECT_EQ( mContext.mLineNo, 2 );
    EXPECT_EQ( mContext.mColumn, 3 );
    EXPECT_EQ( sLocation, 9 );
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), 264 );  /* , */
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), 1235 ); /* bb */
    EXPECT_EQ( mContext.mLineNo, 4 );
    EXPECT_EQ( mContext.mColumn, 4 );
    EXPECT_EQ( mContext.mLength, 2 );
    EXPECT_EQ( sLocation, 16 );
}

TEST_F( SqlParserTest, CaretTextMarksTheLastToken )
{
    void     * sValue;
    stlInt32   sLocation;

    mText = "SELECT * FORM t";
    ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
    for( int i = 0; i < 3; i++ )
    {
        ztqSqllex( &sValue, &sLocation, &mScanner );
    }
    ztqSqlerror( &sLocation, &mContext, &mScanner, "syntax error" );
    EXPECT_EQ( mContext.mErrorStatus, 1 );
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
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), 1241 );
    EXPECT_STREQ( (const char *)sValue, "ab\ncd" );
    ztqSqlerror( &sLocation, &mContext, &mScanner, NULL );
    EXPECT_EQ( std::string( mContext.mErrorMsg ), "\ncd' x\n^ ^\nError at line 3" );
}

TEST_F( SqlParserTest, SuppressedErrorBuildsNothing )
{
    void     * sValue;
    stlInt32   sLocation;

    mText = "x";
    ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
    ztqSqllex( &sValue, &sLocation, &mScanner );
    mContext.mNoError = STL_TRUE;
    ztqSqlerror( &sLocation, &mContext, &mScanner, NULL );
    EXPECT_EQ( mContext.mErrorStatus, 0 );
    EXPECT_EQ( mContext.mErrorMsg, nullptr );
}

/* ------------------------------------------------------------- classifier */

TEST_F( SqlParserTest, StatementKindByLeadingWords )
{
    struct Case
    {
        const char * mText;
        stlInt32     mStmtType;
        stlInt32     mObjectType;
        const char * mName;
    };
    const Case sCases[] =
    {
        { "SELECT * FROM t",                                    0,  10, NULL },
        { "(SELECT 1 FROM dual) UNION (SELECT 2 FROM dual)",    0,  10, NULL },
        { "select a from t where b in (select c into x from u)", 0, 10, NULL },
        { "SELECT a INTO :x FROM t",                            1,  10, NULL },
        { "SELECT /*+ NOSUCHHINT(x y z) */ * FROM t",           0,  10, NULL },
        { "INSERT INTO t VALUES (1)",                           4,  10, NULL },
        { "UPDATE /*+ x y */ t SET a = 1",                      5,  10, NULL },
        { "DELETE FROM t WHERE CURRENT OF c",                   6,  10, NULL },
        { "CREATE GLOBAL TEMPORARY TABLE t (a INT)",            7,  10, NULL },
        { "create table t (a int);",                            7,  10, NULL },
        { "DROP TABLE t",                                       8,  10, NULL },
        { "ALTER FIXED TABLE t ADD x",                          9,  10, NULL },
        { "ANALYZE TABLE t",                                    10, 10, NULL },
        { "ANALYZE SYSTEM",                                     10, 19, NULL },
        { "TRUNCATE TABLE t",                                   11, 10, NULL },
        { "ALTER DATABASE MOUNT",                               9,  0,  NULL },
        { "CREATE CLUSTER GROUP g",                             7,  1,  NULL },
        { "ALTER CLUSTER LOCATION x",                           9,  19, NULL },
        { "CREATE USER u IDENTIFIED BY p",                      7,  11, NULL },
        { "DROP PROFILE p",                                     8,  18, NULL },
        { "CREATE UNDO TABLESPACE ts",                          7,  9,  NULL },
        { "CREATE SCHEMA s",                                    7,  6,  NULL },
        { "CREATE OR REPLACE VIEW v AS SELECT 1 FROM dual",     7,  12, NULL },
        { "ALTER SEQUENCE s RESTART",                           9,  3,  NULL },
        { "CREATE OR REPLACE PUBLIC SYNONYM s FOR t",           7,  17, NULL },
        { "CREATE UNIQUE INDEX i ON t (a)",                     7,  2,  NULL },
        { "CREATE OR REPLACE PROCEDURE p AS BEGIN NULL; END",   7,  7,  NULL },
        { "DROP FUNCTION f",                                    8,  8,  NULL },
        { "GRANT SELECT ON t TO u",                             15, 19, NULL },
        { "REVOKE SELECT ON t FROM u",                          16, 19, NULL },
        { "SAVEPOINT s",                                        7,  15, NULL },
        { "RELEASE SAVEPOINT s",                                8,  15, NULL },
        { "COMMIT WORK",                                        12, 19, NULL },
        { "ROLLBACK TO SAVEPOINT s",                            13, 19, NULL },
        { "ALTER SYSTEM SWITCH LOGFILE",                        9,  5,  NULL },
        { "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'",   9,  4,  "NLS_DATE_FORMAT" },
        { "LOCK TABLE t IN EXCLUSIVE MODE",                     24, 10, NULL },
        { "COMMENT ON TABLE t IS 'x'",                          25, 19, NULL },
        { "SET CONSTRAINTS ALL DEFERRED",                       17, 14, NULL },
        { "SET LOCAL TRANSACTION READ ONLY",                    17, 16, NULL },
        { "SET TIME ZONE LOCAL",                                17, 4,  NULL },
        { "DECLARE c CURSOR WITH HOLD FOR SELECT * FROM t",     18, 19, "C" },
        { "OPEN c",                                             19, 19, "C" },
        { "CLOSE c",                                            20, 19, "C" },
        { "FETCH NEXT FROM c INTO :a",                          21, 19, NULL },
        { "TEST x",                                             22, 19, NULL },
        { "CALL p(1)",                                          26, 7,  NULL },
        { "BEGIN NULL; END;",                                   27, 19, NULL },
        { "DECLARE x INTEGER; BEGIN x := 1; END;",              27, 19, NULL },
        { "<<lbl>> BEGIN NULL; END;",                           27, 19, NULL },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        std::string  sText = sCase.mText;
        ztqSqlTree * sTree = NULL;

        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ), STL_SUCCESS )
            << stlGetLastDetailErrorMessage( &mErrorStack );
        ASSERT_NE( sTree, nullptr );
        ASSERT_NE( sTree, ZTQ_SQL_TREE_NOTHING );
        EXPECT_EQ( sTree->mKind, 1 );
        EXPECT_EQ( sTree->mStmtType, sCase.mStmtType );
        EXPECT_EQ( sTree->mObjectType, sCase.mObjectType );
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

TEST_F( SqlParserTest, EmptyStatementIsNothingToExecute )
{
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
    struct Reference
    {
        std::string mName;
        stlInt32    mBindType;
        std::string mIndicator;  /* name of the indicator, empty for none */
    };
    struct Case
    {
        const char *           mText;
        std::vector<Reference> mReferences;
    };
    const std::vector<Case> sCases =
    {
        { "SELECT a INTO :x INDICATOR :xi FROM t WHERE b = :y",
          { { "x", 2, "xi" }, { "xi", 4, "" }, { "y", 1, "" } } },
        { "SELECT a INTO :x :xi FROM t",
          { { "x", 2, "xi" }, { "xi", 4, "" } } },
        { "SELECT a, b INTO :x, :y FROM t WHERE c = :z",
          { { "x", 2, "" }, { "y", 2, "" }, { "z", 1, "" } } },
        { "BEGIN :x := :y + 1; END;",
          { { "x", 2, "" }, { "y", 1, "" } } },
        { "SELECT :1 FROM DUAL",            { { "1", 1, "" } } },
        { "SELECT :select FROM DUAL",       { { "select", 1, "" } } },
        { "SELECT : \"Mixed Name\" FROM DUAL", { { "\"Mixed Name\"", 1, "" } } },
        { "INSERT INTO t VALUES (:a, :b) RETURNING c INTO :c",
          { { "a", 1, "" }, { "b", 1, "" }, { "c", 2, "" } } },
        { "FETCH c INTO :a, :b",            { { "a", 2, "" }, { "b", 2, "" } } },
        { "SELECT * FROM t LIMIT :n :ignored", { { "n", 1, "" } } },
        { "SELECT * FROM t OFFSET :o ROWS FETCH FIRST :f ROWS ONLY", { { "o", 1, "" }, { "f", 1, "" } } },
        { "UPDATE t SET a = :v WHERE b = ':notavar'", { { "v", 1, "" } } },
        { "CALL p(:a, :b)",                 { { "a", 1, "" }, { "b", 1, "" } } },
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
        for( ztqHostVariable * sVar = sTree->mHostVarList; sVar != NULL; sVar = sVar->mNext )
        {
            sFound.push_back( { sVar->mName, sVar->mBindType,
                                sVar->mIndicatorVariable == NULL ? "" : sVar->mIndicatorVariable->mName } );
            EXPECT_EQ( sVar->mIndicator, -1 );
            EXPECT_EQ( sVar->mSqlType, 0 );
            EXPECT_EQ( sVar->mPrecision, -1 );
            EXPECT_EQ( sVar->mScale, -1 );
        }
        ASSERT_EQ( sFound.size(), sCase.mReferences.size() );
        for( size_t i = 0; i < sFound.size(); i++ )
        {
            EXPECT_EQ( sFound[i].mName, sCase.mReferences[i].mName );
            EXPECT_EQ( sFound[i].mBindType, sCase.mReferences[i].mBindType ) << sFound[i].mName;
            EXPECT_EQ( sFound[i].mIndicator, sCase.mReferences[i].mIndicator ) << sFound[i].mName;
        }
    }
}

TEST_F( SqlParserTest, RejectedFormsWithTheirErrorsAndCarets )
{
    struct Case
    {
        const char * mText;
        bool         mNotSupported;   /* 11090 beneath 40000 */
        const char * mDetail;         /* NULL: not checked */
    };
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
        EXPECT_EQ( sTree, nullptr );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), 40000 );
        EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), sCase.mNotSupported ? 2 : 1 );
        if( sCase.mNotSupported )
        {
            EXPECT_EQ( mErrorStack.mErrorData[0].mErrorCode, 11090 );
        }
        if( sCase.mDetail != NULL )
        {
            EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), sCase.mDetail );
        }
    }
}

TEST_F( SqlParserTest, IdentifierRuleForHostVariableNames )
{
    EXPECT_TRUE( ztqSqlIsIdentifier( 1235, "ABC", 3 ) );
    EXPECT_TRUE( ztqSqlIsIdentifier( 992, "select", 6 ) );
    EXPECT_TRUE( ztqSqlIsIdentifier( 1237, "12", 2 ) );
    EXPECT_TRUE( ztqSqlIsIdentifier( 1242, "\"a b\"", 5 ) );
    EXPECT_TRUE( ztqSqlIsIdentifier( 992, "a_1$", 4 ) );
    EXPECT_FALSE( ztqSqlIsIdentifier( 1244, "WITH TIME ZONE", 14 ) );
    EXPECT_FALSE( ztqSqlIsIdentifier( 1238, "X'0A'", 5 ) );
}

}  // namespace
