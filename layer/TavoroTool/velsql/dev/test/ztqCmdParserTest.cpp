/*
 * ztqCmdParserTest.cpp: the command scanner, its keyword table and the
 * command grammar with the trees it builds.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <functional>
#include <gtest/gtest.h>
#include <ztqDef.h>
#include <ztqCmdParser.h>

namespace
{

// Gives each test its own region and error stack. The scanner and the parser get the region as
// their allocator, so tokens' values and trees must not be used after TearDown; the helpers below
// copy what they need into std::string.
class CmdParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because creating the region already reports its errors through this stack.
        STL_INIT_ERROR_STACK( &mErrorStack );
        // A fatal failure here keeps the test body from running, so no test works with a region
        // that was not created.
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1024 * 1024, 8192, &mErrorStack ), STL_SUCCESS );
    }

    void TearDown() override
    {
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
    }

    stlRegionMem  mRegion;
    stlErrorStack mErrorStack;
};

/*
 * Scanner
 */

struct Token
{
    stlInt32    mToken;
    // A copy of the scanner's value; a token that carries no value has an empty string here.
    std::string mValue;
    stlInt32    mColumn;
    stlInt32    mLength;
};

/* Every token of a text with its value and its location at the time it was returned. */
std::vector<Token> Scan( stlRegionMem * aRegion, stlErrorStack * aErrorStack, const char * aText,
                         ztqCmdParseContext * aContext = NULL )
{
    // Builds by hand the context a parse would set up and runs the scanner alone, so the tokens
    // can be checked without the grammar. Context and scanner point at each other, and both links
    // must be in place before the first ztqCmdlex.
    ztqCmdParseContext sContext;
    ztqCmdScanner      sScanner;
    std::vector<Token> sTokens;
    ztqCmdTokenValue   sValue;
    stlInt32           sToken;

    // Fields not set below, such as the error flag, the token length and the recorded offsets,
    // start from zero.
    stlMemset( &sContext, 0, sizeof( sContext ) );
    sContext.mScanner    = &sScanner;
    sContext.mAllocator  = aRegion;
    sContext.mErrorStack = aErrorStack;
    // mBuffer is not const, but the callers pass string literals, so this helper relies on the
    // scanner only reading the text.
    sContext.mBuffer     = (stlChar *)aText;
    sContext.mLength     = (stlInt32)strlen( aText );
    sContext.mLineNo     = 1;
    // Lines and columns count from 1, while the offsets kept in the context count from 0.
    sContext.mColumn     = 1;
    sScanner.mContext     = &sContext;
    sScanner.mCurrentLine = 1;

    // The end token stops the loop and is not stored, so a text with no tokens gives an empty
    // vector.
    while( ( sToken = ztqCmdlex( &sValue, &sScanner ) ) != ZTQ_TOK_END )
    {
        // The location has to be read right after the call that returned the token, since the
        // context holds only the latest one. NULL is replaced because a std::string cannot be
        // built from it.
        sTokens.push_back( { sToken, sValue == NULL ? "" : sValue, sContext.mColumn, sContext.mTokenLength } );
    }
    // Taken after the last token, so the caller sees the final line number and offsets. The copy's
    // mScanner points at the local scanner above, which is gone after the return; callers should
    // read only the plain fields.
    if( aContext != NULL )
    {
        *aContext = sContext;
    }
    return sTokens;
}

// Writes the tokens as kinds with their values in parentheses, parted by spaces, so that a whole
// scan compares as one string: the text "-5 +5" becomes INT(-5) INT(+5).
std::string Describe( const std::vector<Token> & aTokens )
{
    std::string sText;

    for( const Token & sToken : aTokens )
    {
        const char * sKind;
        switch( sToken.mToken )
        {
            case ZTQ_TOK_SET_WORD:              sKind = "SET"; break;
            case ZTQ_TOK_HISTORY_WORD:          sKind = "HI"; break;
            case ZTQ_TOK_HOST_WORD:             sKind = "HOST"; break;
            case ZTQ_TOK_SPOOL_WORD:            sKind = "SPOOL"; break;
            case ZTQ_TOK_EXEC_WORD:             sKind = "EXEC"; break;
            case ZTQ_TOK_IMPORT_WORD:           sKind = "IMPORT"; break;
            case ZTQ_TOK_IDESC_WORD:            sKind = "IDESC"; break;
            case ZTQ_TOK_DESC_WORD:             sKind = "DESC"; break;
            case ZTQ_TOK_LAST_HISTORY_WORD:     sKind = "LAST"; break;
            case ZTQ_TOK_HISTORY_NUMBER_WORD:   sKind = "HISTNUM"; break;
            case ZTQ_TOK_DDL_PUBLIC_SYNONYM_WORD: sKind = "DDLPUBSYN"; break;
            case ZTQ_TOK_AS:                    sKind = "AS"; break;
            case ZTQ_TOK_OPEN_PAREN:            sKind = "("; break;
            case ZTQ_TOK_CLOSE_PAREN:           sKind = ")"; break;
            case ZTQ_TOK_DOT:                   sKind = "."; break;
            case ZTQ_TOK_COMMA:                 sKind = ","; break;
            case ZTQ_TOK_BAR:                   sKind = "BAR"; break;
            case ZTQ_TOK_ASSIGN:                sKind = ":="; break;
            case ZTQ_TOK_HOST_VARIABLE:         sKind = "VAR"; break;
            case ZTQ_TOK_INTEGER:               sKind = "INT"; break;
            case ZTQ_TOK_IDENTIFIER:            sKind = "ID"; break;
            case ZTQ_TOK_QUOTED_IDENTIFIER:     sKind = "QID"; break;
            case ZTQ_TOK_STRING:                sKind = "STR"; break;
            case ZTQ_TOK_OTHER:                 sKind = "OTHER"; break;
            default:
                // Relies on the keyword tokens having the highest codes, from ZTQ_TOK_KW_ABORT up.
                // A command word with no case above, such as \q, falls below that and shows as
                // WORD; a new token kind needs its own case to be told apart.
                sKind = ( sToken.mToken >= ZTQ_TOK_KW_ABORT ) ? "KW" : "WORD";
                break;
        }
        if( !sText.empty() )
        {
            sText += " ";
        }
        sText += sKind;
        // An empty value gets no parentheses, so an empty string token shows as plain STR.
        if( !sToken.mValue.empty() )
        {
            sText += "(" + sToken.mValue + ")";
        }
    }
    return sText;
}

// The scanner takes the longest rule that matches at each position. \his is no whole \history, so
// the longest match is \hi and the s is left as an identifier; \idesc wins over \i, but \ihello is
// \i and hello. Three backslashes are longer as OTHER than the two of LAST, and := loses to OTHER
// in :== in the same way. A single bar fits both BAR and OTHER with equal length, and the earlier
// rule gives BAR.
TEST_F( CmdParserTest, ScannerTakesTheLongestMatchAndTheEarlierRuleOnATie )
{
    struct Case { const char * mText; const char * mTokens; };
    // The table also fixes where tokens end without a space. A sign belongs to a number only when
    // it touches it, so "- 5" is OTHER and INT. Fractions and exponents are not scanned as
    // numbers: 1.5 gives three tokens and 1e5 gives INT(1) and ID(e5). A dollar sign may continue
    // an identifier but not begin one, and an unclosed quote is OTHER with the scan going on
    // behind it.
    const Case sCases[] = {
        { "\\SeT LiNeSiZe 100",  "SET KW(LINESIZE) INT(100)" },
        { "\\set linesize 100",  "SET KW(LINESIZE) INT(100)" },
        { "\\his",               "HI ID(s)" },
        { "\\history",           "HI" },
        { "\\hos",               "HOST ID(s)" },
        { "\\hostname",          "HOST ID(name)" },
        { "\\!ls",               "HOST ID(ls)" },
        { "\\spoo",              "SPOOL ID(o)" },
        { "\\executes",          "EXEC ID(s)" },
        { "\\idesc t",           "IDESC ID(t)" },
        { "\\ihello",            "IMPORT ID(hello)" },
        { "\\3",                 "HISTNUM(3)" },
        { "\\\\",                "LAST" },
        { "\\\\\\",              "OTHER(\\\\\\)" },
        { "\\ddl_publicsynonym", "OTHER(\\) ID(ddl_publicsynonym)" },
        { "\\ddl_public_synonym x", "DDLPUBSYN ID(x)" },
        { "-5 +5",               "INT(-5) INT(+5)" },
        { "- 5",                 "OTHER(-) INT(5)" },
        { "1.5",                 "INT(1) . INT(5)" },
        { "1e5",                 "INT(1) ID(e5)" },
        { ":=",                  ":=" },
        { ":==",                 "OTHER(:==)" },
        { ":x",                  "VAR(x)" },
        { ":x$1 :_a",            "VAR(x$1) VAR(_a)" },
        { ":1",                  "OTHER(:) INT(1)" },
        { "|",                   "BAR" },
        { "||",                  "OTHER(||)" },
        { "x$y _a a$",           "ID(x$y) ID(_a) ID(a$)" },
        { "$a",                  "OTHER($) ID(a)" },
        { "user",                "KW(USER)" },
        { "as As ASYNC asx",     "AS AS KW(ASYNC) ID(asx)" },
        { "\"My Tab\"",          "QID(\"My Tab\")" },
        { "'it''s'",             "STR(it) STR(s)" },
        { "'abc",                "OTHER(') ID(abc)" },
        { "( ) . , |",           "( ) . , BAR" },
        { "\xc3\xa9t\xc3\xa9",   "ID(\xc3\xa9t\xc3\xa9)" },
        { "a\tb\r\nc",           "ID(a) ID(b) ID(c)" },
        { "#@!",                 "OTHER(#@!)" },
        { "_+",                  "OTHER(_+)" },
    };

    for( const Case & sCase : sCases )
    {
        // The text is added to the message because the comparison alone does not show which case
        // failed.
        EXPECT_EQ( Describe( Scan( &mRegion, &mErrorStack, sCase.mText ) ), sCase.mTokens ) << sCase.mText;
    }
}

// Describe writes no parentheses for an empty value, so this test looks at the token itself: the
// two quotes must come out as one string token and not as two stray quotes.
TEST_F( CmdParserTest, AnEmptyStringIsAStringTokenWithAnEmptyValue )
{
    std::vector<Token> sTokens = Scan( &mRegion, &mErrorStack, "''" );

    ASSERT_EQ( sTokens.size(), 1u );
    EXPECT_EQ( sTokens[0].mToken, ZTQ_TOK_STRING );
    EXPECT_EQ( sTokens[0].mValue, "" );
}

// The capitals show through where the grammar takes a keyword as a name: \print date yields the
// name DATE and \connect admin user yields ADMIN and USER, whereas an identifier in the same place
// keeps its case.
TEST_F( CmdParserTest, KeywordValuesAreCapitalsAndIdentifiersKeepTheirCase )
{
    std::vector<Token> sTokens = Scan( &mRegion, &mErrorStack, "user MyName" );

    ASSERT_EQ( sTokens.size(), 2u );
    EXPECT_EQ( sTokens[0].mToken, ZTQ_TOK_KW_USER );
    EXPECT_EQ( sTokens[0].mValue, "USER" );
    EXPECT_EQ( sTokens[1].mToken, ZTQ_TOK_IDENTIFIER );
    EXPECT_EQ( sTokens[1].mValue, "MyName" );
}

TEST_F( CmdParserTest, LocationsCountColumnsOnTheFirstLineAndRestartOnTheNext )
{
    ztqCmdParseContext sContext;
    std::vector<Token> sTokens = Scan( &mRegion, &mErrorStack, "\\set linesize abc", &sContext );

    ASSERT_EQ( sTokens.size(), 3u );
    // In "\set linesize abc" the command word fills columns 1 to 4, linesize 6 to 13 and abc 15 to
    // 17. The caret lines of syntax errors use these columns.
    EXPECT_EQ( sTokens[0].mColumn, 1 );
    EXPECT_EQ( sTokens[1].mColumn, 6 );
    EXPECT_EQ( sTokens[2].mColumn, 15 );
    EXPECT_EQ( sTokens[2].mLength, 3 );
    // Counted from 0, abc lies at offsets 14 to 16, so 17 is the offset just after the last token.
    EXPECT_EQ( sContext.mEndOffset, 17 );

    sTokens = Scan( &mRegion, &mErrorStack, "\\set\nlinesize x", &sContext );
    ASSERT_EQ( sTokens.size(), 3u );
    EXPECT_EQ( sTokens[1].mColumn, 1 );
    EXPECT_EQ( sTokens[2].mColumn, 10 );
    EXPECT_EQ( sContext.mLineNo, 2 );
}

// The assignment tree's expression begins at this offset. In "\exec :v := 1+2" the := lies at
// offsets 9 and 10, which gives 11, and so the expression text keeps its leading blank.
TEST_F( CmdParserTest, TheAssignmentOffsetIsJustAfterTheAssignment )
{
    ztqCmdParseContext sContext;

    Scan( &mRegion, &mErrorStack, "\\exec :v := 1+2", &sContext );
    EXPECT_EQ( sContext.mAssignOffset, 11 );
}

TEST_F( CmdParserTest, AControlCharacterIsPrintedAndSkipped )
{
    // Must start before the scan, because the scanner writes the character to standard output as
    // it meets it.
    testing::internal::CaptureStdout();
    std::vector<Token> sTokens = Scan( &mRegion, &mErrorStack, "\\q\x07" );
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "\x07" );
    // Only \q is left as a token; it shows as WORD as it has no case of its own in Describe.
    EXPECT_EQ( Describe( sTokens ), "WORD" );
}

/*
 * Keyword table
 */

TEST( CmdKeyWordTest, TheTableHolds115WordsSortedForTheBinarySearch )
{
    // Adding or removing a keyword means changing this number together with the table.
    ASSERT_EQ( ztqCmdKeyWordCount, 115 );
    for( stlInt32 i = 1; i < ztqCmdKeyWordCount; i++ )
    {
        // Strictly less, so the comparison rejects duplicates as well as a wrong order. It ignores
        // case, which the binary search needs to find a word typed in any case.
        EXPECT_LT( stlStrcasecmp( ztqCmdKeyWordList[i - 1].mKeyWord, ztqCmdKeyWordList[i].mKeyWord ), 0 )
            << ztqCmdKeyWordList[i].mKeyWord;
        // Token codes rise by one in table order, so a keyword put into the middle of the table
        // needs its token at the same place in the token list. Describe also depends on the
        // keyword codes lying together.
        EXPECT_EQ( ztqCmdKeyWordList[i].mTokenCode, ztqCmdKeyWordList[i - 1].mTokenCode + 1 );
    }
}

// Comparing addresses shows that the lookup returns the table's own entry for the word, not just
// some entry. The same word with an x added must fail, which rules out a match on a prefix; a new
// keyword that is another one plus x would break this check.
TEST( CmdKeyWordTest, EveryWordIsFoundInAnyCaseAndOthersAreNot )
{
    for( stlInt32 i = 0; i < ztqCmdKeyWordCount; i++ )
    {
        std::string sLower = ztqCmdKeyWordList[i].mKeyWord;
        for( char & c : sLower )
        {
            // The cast is needed because tolower is undefined for a negative char other than EOF.
            c = (char)tolower( (unsigned char)c );
        }
        EXPECT_EQ( ztqCmdScanKeyWordLookup( sLower.c_str() ), &ztqCmdKeyWordList[i] ) << sLower;
        EXPECT_EQ( ztqCmdScanKeyWordLookup( ( sLower + "x" ).c_str() ), nullptr ) << sLower;
    }
    // AS has a token of its own, ZTQ_TOK_AS, and so must not be in the keyword table as well.
    EXPECT_EQ( ztqCmdScanKeyWordLookup( "AS" ), nullptr );
    // NATIVE is no word by itself; it occurs only inside type names such as native_integer.
    EXPECT_EQ( ztqCmdScanKeyWordLookup( "NATIVE" ), nullptr );
    EXPECT_EQ( ztqCmdScanKeyWordLookup( "" ), nullptr );
    EXPECT_EQ( ztqCmdScanKeyWordLookup( "ZZZ" ), nullptr );
}

/*
 * Grammar
 */

std::string Quoted( const char * aText )
{
    // Keeps a missing text apart from an empty one: NULL shows as (none), an empty string as [].
    return aText == NULL ? "(none)" : std::string( "[" ) + aText + "]";
}

// Joins the list in its own order, which is outermost name first: s.t shows as S|T. A NULL list
// gives an empty text, as for \ddl_db, which names no object.
std::string Idents( ztqIdentifier * aList )
{
    std::string sText;

    for( ; aList != NULL; aList = aList->mNext )
    {
        sText += sText.empty() ? "" : "|";
        sText += aList->mIdentifier;
    }
    return sText;
}

// Shows an XID as format, length of the global part, length of the branch part, and the bytes of
// both in hex. The XID 12 becomes 0/2/1/313200: the characters 1 and 2 as 31 and 32, then a branch
// part of one zero byte.
std::string XidText( const XID & aXid )
{
    char sBuffer[512];
    std::string sData;

    // The second condition keeps the loop inside data even if a builder left wrong lengths, so the
    // test fails on its text and not by reading past the array.
    for( long i = 0; i < aXid.gtrid_length + aXid.bqual_length && i < XIDDATASIZE; i++ )
    {
        // Without the cast a byte from 80 up would be sign-extended and print as eight hex digits.
        snprintf( sBuffer, sizeof( sBuffer ), "%02x", (unsigned char)aXid.data[i] );
        sData += sBuffer;
    }
    snprintf( sBuffer, sizeof( sBuffer ), "%ld/%ld/%ld/%s",
              aXid.formatID, aXid.gtrid_length, aXid.bqual_length, sData.c_str() );
    return sBuffer;
}

/* The tree's fields as one line; free text is shown from its offset on. */
std::string DescribeTree( ztqCmdTree * aTree, const char * aText )
{
    char sBuffer[2048];

    // Has to come before mCmdType is read: the empty tree is a marker to compare with, and its
    // fields are not for use.
    if( aTree == ZTQ_EMPTY_CMD_TREE )
    {
        return "EMPTY";
    }

    // The command type decides which struct the pointer is cast to below, so a command listed
    // under the wrong case would have foreign fields read.
    stlInt32 sId = aTree->mCmdType;
    switch( sId )
    {
        case ZTQ_CMD_TYPE_EXEC_SQL:
        case ZTQ_CMD_TYPE_PREPARE_SQL:
            // The tree holds an offset, not a copy, so aText must be the very text that was
            // parsed. For "\exec sql select 1 from dual" the offset is 9, and the text shown
            // starts with the blank after sql.
            snprintf( sBuffer, sizeof( sBuffer ), "%d sql=[%s]", sId,
                      aText + ((ztqCmdSqlTree *)aTree)->mSqlStartPos );
            break;
        case ZTQ_CMD_TYPE_DYNAMIC_SQL:
        case ZTQ_CMD_TYPE_PRINT:
        case ZTQ_CMD_TYPE_ALLOC_STMT:
        case ZTQ_CMD_TYPE_FREE_STMT:
        case ZTQ_CMD_TYPE_USE_STMT_EXEC_PREPARED:
            snprintf( sBuffer, sizeof( sBuffer ), "%d name=[%s]", sId, ((ztqCmdNameTree *)aTree)->mName );
            break;
        case ZTQ_CMD_TYPE_EXEC_HISTORY:
        case ZTQ_CMD_TYPE_SET_LINESIZE:
        case ZTQ_CMD_TYPE_SET_PAGESIZE:
        case ZTQ_CMD_TYPE_SET_COLSIZE:
        case ZTQ_CMD_TYPE_SET_NUMSIZE:
        case ZTQ_CMD_TYPE_SET_DDLSIZE:
        case ZTQ_CMD_TYPE_SET_HISTORY:
            snprintf( sBuffer, sizeof( sBuffer ), "%d n=%lld", sId,
                      (long long)((ztqCmdNumberTree *)aTree)->mNumber );
            break;
        case ZTQ_CMD_TYPE_EXEC_ASSIGN:
            // The expression is an offset into aText like the SQL texts, while the variable's name
            // is stored in the tree.
            snprintf( sBuffer, sizeof( sBuffer ), "%d name=[%s] expr=[%s]", sId,
                      ((ztqCmdAssignTree *)aTree)->mName,
                      aText + ((ztqCmdAssignTree *)aTree)->mExprStartPos );
            break;
        case ZTQ_CMD_TYPE_SET_CALLSTACK:
        case ZTQ_CMD_TYPE_SET_VERTICAL:
        case ZTQ_CMD_TYPE_SET_TIME:
        case ZTQ_CMD_TYPE_SET_TIMING:
        case ZTQ_CMD_TYPE_SET_VERBOSE:
        case ZTQ_CMD_TYPE_SET_AUTOCOMMIT:
        case ZTQ_CMD_TYPE_SET_RESULT:
        case ZTQ_CMD_TYPE_SET_SERVEROUTPUT:
        case ZTQ_CMD_TYPE_SET_COLOR:
        case ZTQ_CMD_TYPE_SET_ERROR:
            snprintf( sBuffer, sizeof( sBuffer ), "%d on=%d", sId, ((ztqCmdOnOffTree *)aTree)->mOn );
            break;
        case ZTQ_CMD_TYPE_SET_AUTOTRACE:
            // The reserved field is printed as well, so the expected texts hold it at 0.
            snprintf( sBuffer, sizeof( sBuffer ), "%d mode=%d,%d", sId,
                      ((ztqCmdAutotraceTree *)aTree)->mMode, ((ztqCmdAutotraceTree *)aTree)->mReserved );
            break;
        case ZTQ_CMD_TYPE_QUIT:
        case ZTQ_CMD_TYPE_HELP:
        case ZTQ_CMD_TYPE_PRINT_HISTORY:
        case ZTQ_CMD_TYPE_EXEC_PREPARED:
            snprintf( sBuffer, sizeof( sBuffer ), "%d", sId );
            break;
        case ZTQ_CMD_TYPE_DESC:
        case ZTQ_CMD_TYPE_IDESC:
            // The temporary string lives until the end of the whole statement, so the pointer from
            // c_str stays valid during snprintf. The other cases that pass c_str of a result rely
            // on the same rule.
            snprintf( sBuffer, sizeof( sBuffer ), "%d obj=%s", sId,
                      Idents( ((ztqCmdDescTree *)aTree)->mIdentifierList ).c_str() );
            break;
        case ZTQ_CMD_TYPE_VAR:
        {
            ztqHostVarType * sType = ((ztqCmdVarTree *)aTree)->mDataType;
            // Prints data type, precision, scale and length unit in that order. The range type is
            // added only when it is not 0, which keeps the expected texts of the other types
            // short.
            snprintf( sBuffer, sizeof( sBuffer ), "%d name=[%s] type=%d,%d,%d,%d%s", sId,
                      ((ztqCmdVarTree *)aTree)->mName,
                      sType->mDataType, sType->mPrecision, sType->mScale, sType->mStringLengthUnit,
                      ( sType->mRangeType == 0 ) ? "" :
                      ( std::string( " range=" ) + std::to_string( sType->mRangeType ) ).c_str() );
            break;
        }
        case ZTQ_CMD_TYPE_IMPORT:
            snprintf( sBuffer, sizeof( sBuffer ), "%d file=[%s]", sId, ((ztqCmdImportTree *)aTree)->mFileName );
            break;
        case ZTQ_CMD_TYPE_EXPLAIN_PLAN:
            snprintf( sBuffer, sizeof( sBuffer ), "%d mode=%d sql=[%s]", sId,
                      ((ztqCmdExplainTree *)aTree)->mMode,
                      aText + ((ztqCmdExplainTree *)aTree)->mSqlStartPos );
            break;
        case ZTQ_CMD_TYPE_USE_STMT_EXEC_SQL:
        case ZTQ_CMD_TYPE_USE_STMT_PREPARE_SQL:
            snprintf( sBuffer, sizeof( sBuffer ), "%d name=[%s] sql=[%s]", sId,
                      ((ztqCmdUseStmtSqlTree *)aTree)->mName,
                      aText + ((ztqCmdUseStmtSqlTree *)aTree)->mSqlStartPos );
            break;
        case ZTQ_CMD_TYPE_STARTUP:
            snprintf( sBuffer, sizeof( sBuffer ), "%d phase=%d scope=%d target=%d", sId,
                      ((ztqCmdStartupTree *)aTree)->mPhase,
                      ((ztqCmdStartupTree *)aTree)->mOpenScope,
                      ((ztqCmdStartupTree *)aTree)->mTarget );
            break;
        case ZTQ_CMD_TYPE_SHUTDOWN:
            snprintf( sBuffer, sizeof( sBuffer ), "%d mode=%d target=%d", sId,
                      ((ztqCmdShutdownTree *)aTree)->mMode, ((ztqCmdShutdownTree *)aTree)->mTarget );
            break;
        case ZTQ_CMD_TYPE_CONNECT:
        {
            ztqCmdConnectTree * sConnect = (ztqCmdConnectTree *)aTree;
            // Parts left out of the command show as empty brackets, so a word stored in the wrong
            // field is visible at once.
            snprintf( sBuffer, sizeof( sBuffer ), "%d user=[%s] pw=[%s] new=[%s] mode=%d", sId,
                      sConnect->mUserName, sConnect->mPassword, sConnect->mNewPassword, sConnect->mConnectMode );
            break;
        }
        case ZTQ_CMD_TYPE_XA_OPEN:
        case ZTQ_CMD_TYPE_XA_CLOSE:
            // Flags are printed in hex because XA flags are single bits, and a combination can
            // then be read off directly.
            snprintf( sBuffer, sizeof( sBuffer ), "%d info=[%s] flags=%llx", sId,
                      ((ztqCmdXaInfoTree *)aTree)->mInfo, (long long)((ztqCmdXaInfoTree *)aTree)->mFlags );
            break;
        case ZTQ_CMD_TYPE_XA_START:
        case ZTQ_CMD_TYPE_XA_END:
        case ZTQ_CMD_TYPE_XA_COMMIT:
        case ZTQ_CMD_TYPE_XA_ROLLBACK:
        case ZTQ_CMD_TYPE_XA_PREPARE:
        case ZTQ_CMD_TYPE_XA_FORGET:
            snprintf( sBuffer, sizeof( sBuffer ), "%d flags=%llx xid=%s", sId,
                      (long long)((ztqCmdXaXidTree *)aTree)->mFlags,
                      XidText( ((ztqCmdXaXidTree *)aTree)->mXid ).c_str() );
            break;
        case ZTQ_CMD_TYPE_XA_RECOVER:
            snprintf( sBuffer, sizeof( sBuffer ), "%d count=%lld flags=%llx", sId,
                      (long long)((ztqCmdXaRecoverTree *)aTree)->mCount,
                      (long long)((ztqCmdXaRecoverTree *)aTree)->mFlags );
            break;
        case ZTQ_CMD_TYPE_EDIT:
            // A missing file name is NULL here, so "\ed 3" shows (none) beside its number.
            snprintf( sBuffer, sizeof( sBuffer ), "%d file=%s n=%lld", sId,
                      Quoted( ((ztqCmdEditTree *)aTree)->mFileName ).c_str(),
                      (long long)((ztqCmdEditTree *)aTree)->mHistoryNum );
            break;
        case ZTQ_CMD_TYPE_SPOOL:
            snprintf( sBuffer, sizeof( sBuffer ), "%d file=%s mode=%d", sId,
                      Quoted( ((ztqCmdSpoolTree *)aTree)->mFileName ).c_str(),
                      ((ztqCmdSpoolTree *)aTree)->mSpoolMode );
            break;
        case ZTQ_CMD_TYPE_HOST:
            snprintf( sBuffer, sizeof( sBuffer ), "%d cmd=%s", sId,
                      Quoted( ((ztqCmdHostTree *)aTree)->mCommand ).c_str() );
            break;
        default:
            // The DDL commands share one tree type and are picked by range, which holds only while
            // their command types stay in one block from ZTQ_CMD_TYPE_DDL_CLUSTER to
            // ZTQ_CMD_TYPE_DDL_PROCEDURE.
            if( ( sId >= ZTQ_CMD_TYPE_DDL_CLUSTER ) && ( sId <= ZTQ_CMD_TYPE_DDL_PROCEDURE ) )
            {
                snprintf( sBuffer, sizeof( sBuffer ), "%d obj=%s kind=%d", sId,
                          Idents( ((ztqCmdDDLTree *)aTree)->mIdentifierList ).c_str(),
                          ((ztqCmdDDLTree *)aTree)->mDDLKind );
            }
            else
            {
                // No expected text contains this word, so a command type without a case here fails
                // its test until a case is added.
                snprintf( sBuffer, sizeof( sBuffer ), "unknown %d", sId );
            }
            break;
    }
    return sBuffer;
}

/* The tree's description, or "ERR code: detail" with the error stack's top entry. */
std::string Parse( stlRegionMem * aRegion, const char * aText )
{
    // A stack of its own for each parse, so that an earlier case's error cannot be taken for this
    // one's.
    stlErrorStack sErrorStack;
    ztqCmdTree  * sTree = NULL;
    std::string   sCommand = aText;
    // The parser takes a text it may write to, so the literal is copied and gets its terminating
    // zero back below.
    std::vector<char> sBuffer( sCommand.begin(), sCommand.end() );

    sBuffer.push_back( '\0' );
    STL_INIT_ERROR_STACK( &sErrorStack );

    if( ztqCmdParseIt( sBuffer.data(), aRegion, &sTree, &sErrorStack ) != STL_SUCCESS )
    {
        // The detail holds the caret text of a syntax error. A value refused by a builder has
        // none, and the result then ends after the code, which is how the tables below tell the
        // two kinds of failure apart.
        const char * sDetail = stlGetLastDetailErrorMessage( &sErrorStack );
        return "ERR " + std::to_string( stlGetLastErrorCode( &sErrorStack ) ) +
            ( ( sDetail != NULL && sDetail[0] != '\0' ) ? std::string( ":" ) + sDetail : std::string() );
    }
    // A parse that succeeds must leave nothing on the error stack. This is an EXPECT because an
    // ASSERT returns without a value and does not compile in a function returning a string.
    EXPECT_EQ( stlGetErrorStackDepth( &sErrorStack ), 0 ) << aText;
    // Done before sBuffer goes out of scope, since the tree's offsets are resolved against it.
    return DescribeTree( sTree, sBuffer.data() );
}

// mResult is the text Parse gives: a tree as DescribeTree writes it, or an error text that starts
// with ERR.
struct ParseCase
{
    const char * mText;
    const char * mResult;
};

// Goes on after a mismatch, so one run reports each wrong case of the table. The region is not
// reset between the cases.
void CheckParses( stlRegionMem * aRegion, const ParseCase * aCases, size_t aCount )
{
    for( size_t i = 0; i < aCount; i++ )
    {
        EXPECT_EQ( Parse( aRegion, aCases[i].mText ), aCases[i].mResult ) << aCases[i].mText;
    }
}

// Takes the array itself, as sizeof on a pointer would give a wrong count, and works only inside a
// CmdParserTest test because it uses mRegion.
#define CHECK_PARSES( aCases ) CheckParses( &mRegion, aCases, sizeof( aCases ) / sizeof( aCases[0] ) )

// SQL and shell text is not scanned for tokens; the tree keeps the place where it starts, or for
// \host the text itself. That is why stray characters, quotes and a control byte pass through
// unchanged here, although the scanner would print and skip the control byte.
TEST_F( CmdParserTest, FreeTextCommandsRecordWhereTheirTextStarts )
{
    // Where the text starts depends on the form. After exec sql or prepare sql it starts right
    // behind the word sql, with its leading blank. After "explain plan" without on or only it
    // starts at the first token that is not part of the command, so the three blanks of "plan
    // select 1" are gone, whereas "plan on select 1" keeps the blank behind on. \host drops
    // leading blanks, and \dynamic sql ignores the words after its variable.
    const ParseCase sCases[] = {
        { "\\exec",                               "5" },
        { "\\EXECUTE",                            "5" },
        { "\\exec sql select 1 from dual",        "2 sql=[ select 1 from dual]" },
        { "\\exec SQL select 'a''b' from dual",   "2 sql=[ select 'a''b' from dual]" },
        { "\\exec sql ### not scanned \x01",      "2 sql=[ ### not scanned \x01]" },
        { "\\prepare sql insert into t values(1)", "3 sql=[ insert into t values(1)]" },
        { "\\dynamic sql :stmt trailing words",   "4 name=[stmt]" },
        { "\\exec :v := 1+2",                     "7 name=[v] expr=[ 1+2]" },
        { "\\exec :abc:=10",                      "7 name=[abc] expr=[10]" },
        { "\\explain plan select 1",              "33 mode=1 sql=[select 1]" },
        { "\\explain plan   select 1",            "33 mode=1 sql=[select 1]" },
        { "\\explain plan on select 1",           "33 mode=1 sql=[ select 1]" },
        { "\\explain plan verbose select 1",      "33 mode=2 sql=[select 1]" },
        { "\\explain plan verbose on select 1",   "33 mode=2 sql=[ select 1]" },
        { "\\explain plan only select 1",         "33 mode=3 sql=[ select 1]" },
        { "\\explain plan (select 1)",            "33 mode=1 sql=[(select 1)]" },
        { "\\use s1 exec sql select 1",           "36 name=[s1] sql=[ select 1]" },
        { "\\use \"S1\" prepare sql select 1",    "37 name=[\"S1\"] sql=[ select 1]" },
        { "\\use s1 exec",                        "38 name=[s1]" },
        { "\\! ls -l",                            "67 cmd=[ls -l]" },
        { "\\ho   echo 'x' | wc",                 "67 cmd=[echo 'x' | wc]" },
        { "\\host",                               "67 cmd=(none)" },
        { "\\hostname",                           "67 cmd=[name]" },
        { "\\! ### \x01 '",                       "67 cmd=[### \x01 ']" },
    };

    CHECK_PARSES( sCases );
}

// The parser takes any number that fits in 64 bits, so a line size of -5 still gives a tree at
// this stage. A plus sign disappears in the number: +7 becomes 7.
TEST_F( CmdParserTest, SetCommandsBuildTheirSettingsTrees )
{
    // Several autotrace forms share a mode: on and "on explain" are 1, verbose with or without on
    // is 2, traceonly is 3 and off is 0. The last case is the largest signed 64-bit number and
    // must come through unchanged.
    const ParseCase sCases[] = {
        { "\\set callstack on",        "8 on=1" },
        { "\\set vertical OFF",        "9 on=0" },
        { "\\SET TIME on",             "10 on=1" },
        { "\\set timing on",           "11 on=1" },
        { "\\set verbose off",         "12 on=0" },
        { "\\set linesize 100",        "13 n=100" },
        { "\\set linesize -5",         "13 n=-5" },
        { "\\set pagesize +7",         "14 n=7" },
        { "\\set colsize 104857600",   "15 n=104857600" },
        { "\\set numsize 0",           "16 n=0" },
        { "\\set ddlsize 10485761",    "17 n=10485761" },
        { "\\set autocommit on",       "18 on=1" },
        { "\\set autotrace off",       "19 mode=0,0" },
        { "\\set autotrace on",        "19 mode=1,0" },
        { "\\set autotrace on explain", "19 mode=1,0" },
        { "\\set autotrace on verbose", "19 mode=2,0" },
        { "\\set autotrace verbose",   "19 mode=2,0" },
        { "\\set autotrace traceonly", "19 mode=3,0" },
        { "\\set result off",          "20 on=0" },
        { "\\set serveroutput on",     "21 on=1" },
        { "\\set history 50",          "22 n=50" },
        { "\\set color on",            "23 on=1" },
        { "\\set error off",           "24 on=0" },
        { "\\set linesize 9223372036854775807", "13 n=9223372036854775807" },
    };

    CHECK_PARSES( sCases );
}

// An empty text or one of blanks is a success with the empty tree, not an error, so callers have
// to check for that marker before they use a tree.
TEST_F( CmdParserTest, SimpleCommandsBuildTheirTrees )
{
    // Left-out parts get fixed values: two backslashes give history number 0 where \5 gives 5,
    // \print alone has an empty name, and \ed alone has neither file nor number. For \spool a file
    // name without an option means the same as replace, mode 1; create is 0, append 2, off 3, and
    // the bare command 4.
    const ParseCase sCases[] = {
        { "",                          "EMPTY" },
        { "   ",                       "EMPTY" },
        { "\\q",                       "25" },
        { "\\QUIT",                    "25" },
        /* a note after the quit word, a ";" before it, is no part of the command */
        { "\\quit -- bye",              "25" },
        { "\\quit /* bye */",           "25" },
        { "\\quit; -- bye",             "25" },
        { "\\q // bye",                 "25" },
        { "\\quit /* a */ -- b",        "25" },
        { "\\exit",                     "25" },
        { "\\exit -- bye",              "25" },
        { "\\help",                    "26" },
        { "\\print",                   "27 name=[]" },
        { "\\print abc",               "27 name=[abc]" },
        { "\\print date",              "27 name=[DATE]" },
        { "\\\\",                      "6 n=0" },
        { "\\5",                       "6 n=5" },
        { "\\hi",                      "32" },
        { "\\history",                 "32" },
        { "\\i 'a b.sql'",             "31 file=[a b.sql]" },
        { "\\import '/tmp/x.sql'",     "31 file=[/tmp/x.sql]" },
        { "\\alloc s1",                "34 name=[s1]" },
        { "\\free \"S1\"",             "35 name=[\"S1\"]" },
        { "\\ed",                      "65 file=(none) n=0" },
        { "\\edit 'f.sql'",            "65 file=[f.sql] n=0" },
        { "\\ed 3",                    "65 file=(none) n=3" },
        { "\\ed history 4",            "65 file=(none) n=4" },
        { "\\spo",                     "66 file=(none) mode=4" },
        { "\\spool 'out.txt'",         "66 file=[out.txt] mode=1" },
        { "\\spool 'out.txt' replace", "66 file=[out.txt] mode=1" },
        { "\\spool 'out.txt' CREATE",  "66 file=[out.txt] mode=0" },
        { "\\spool 'out.txt' append",  "66 file=[out.txt] mode=2" },
        { "\\spool off",               "66 file=(none) mode=3" },
    };

    CHECK_PARSES( sCases );
}

// A quoted name keeps its case and also its quotes, so later code can still tell "s" from S. Only
// ASCII letters are raised: in the name that begins with an e acute, its two bytes stay as they
// are and the t becomes T.
TEST_F( CmdParserTest, ObjectNamesAreCapitalisedUnlessQuoted )
{
    const ParseCase sCases[] = {
        { "\\desc t",                  "28 obj=T" },
        { "\\desc s.t",                "28 obj=S|T" },
        { "\\desc \"s\".t",            "28 obj=\"s\"|T" },
        { "\\desc \"My Table\"",       "28 obj=\"My Table\"" },
        { "\\desc user",               "28 obj=USER" },
        { "\\desc \xc3\xa9t",          "28 obj=\xc3\xa9T" },
        { "\\idesc s.idx1",            "29 obj=S|IDX1" },
    };

    CHECK_PARSES( sCases );
}

// Unlike object names, the user name and passwords keep the case they were typed in, and a quoted
// password keeps its quotes. Words that are keywords arrive in capitals from the scanner, which is
// why admin and user turn into ADMIN and USER.
TEST_F( CmdParserTest, ConnectTakesUserPasswordPrivilegeAndNewPassword )
{
    // Mode is 1 without an AS clause, 2 for SYSDBA and 3 for ADMIN. "AS SYSDBA" with no user is
    // accepted and leaves the three texts empty; the new password is the one in parentheses.
    const ParseCase sCases[] = {
        { "\\connect AS SYSDBA",            "41 user=[] pw=[] new=[] mode=2" },
        { "\\connect as admin",             "41 user=[] pw=[] new=[] mode=3" },
        { "\\connect hedda lumen",          "41 user=[hedda] pw=[lumen] new=[] mode=1" },
        { "\\connect sys ravelo as sysdba", "41 user=[sys] pw=[ravelo] new=[] mode=2" },
        { "\\connect u p AS ADMIN",         "41 user=[u] pw=[p] new=[] mode=3" },
        { "\\connect u old ( new1 )",       "41 user=[u] pw=[old] new=[new1] mode=1" },
        { "\\connect u \"p#w\"",            "41 user=[u] pw=[\"p#w\"] new=[] mode=1" },
        { "\\connect admin user",           "41 user=[ADMIN] pw=[USER] new=[] mode=1" },
    };

    CHECK_PARSES( sCases );
}

// The target is 1 for \startup and \shutdown and 2 for the forms with a leading c. Without a phase
// a startup means open, phase 2, and without a mode a shutdown means normal, mode 4.
TEST_F( CmdParserTest, StartupAndShutdownTakeTheirPhasesAndModes )
{
    // The scope becomes 2 only when \cstartup opens, by default or with global. With nomount or
    // mount it stays 1, as it does for "local open". Plain \startup has scope 1 throughout and
    // does not take the word local.
    const ParseCase sCases[] = {
        { "\\startup",                   "39 phase=2 scope=1 target=1" },
        { "\\startup nomount",           "39 phase=0 scope=1 target=1" },
        { "\\startup mount",             "39 phase=1 scope=1 target=1" },
        { "\\startup open",              "39 phase=2 scope=1 target=1" },
        { "\\cstartup",                  "39 phase=2 scope=2 target=2" },
        { "\\cstartup nomount",          "39 phase=0 scope=1 target=2" },
        { "\\cstartup mount",            "39 phase=1 scope=1 target=2" },
        { "\\cstartup open",             "39 phase=2 scope=2 target=2" },
        { "\\cstartup local open",       "39 phase=2 scope=1 target=2" },
        { "\\cstartup global open",      "39 phase=2 scope=2 target=2" },
        { "\\shutdown",                  "40 mode=4 target=1" },
        { "\\shutdown abort",            "40 mode=0 target=1" },
        { "\\shutdown operational",      "40 mode=1 target=1" },
        { "\\shutdown immediate",        "40 mode=2 target=1" },
        { "\\shutdown transactional",    "40 mode=3 target=1" },
        { "\\shutdown normal",           "40 mode=4 target=1" },
        { "\\cshutdown immediate",       "40 mode=2 target=2" },
        { "\\cshutdown",                 "40 mode=4 target=2" },
    };

    CHECK_PARSES( sCases );
}

// The four numbers are data type, precision, scale and length unit. The unit is 1 for char or
// characters and 2 for byte or octets, and 2 also applies when a character type names no unit;
// types that are not character types have 0.
TEST_F( CmdParserTest, VarTypesCarryTheirSqlTypesPrecisionsScalesAndUnits )
{
    // A plain type and its native form differ: integer is type 2 with ten decimal digits,
    // native_integer type 4 with 31 bits, and both carry range 4. The word number alone is type 6
    // with precision 126, but with a precision and scale it becomes type 2. An interval's leading
    // precision defaults to 2 and its fraction of a second to 6, so "interval second" is 2,6 and
    // "day(3) to second(1)" is 3,1.
    const ParseCase sCases[] = {
        { "\\var x boolean",                     "30 name=[x] type=16,-2147483648,0,0" },
        { "\\var x native_smallint",             "30 name=[x] type=5,15,0,0 range=5" },
        { "\\var x smallint",                    "30 name=[x] type=2,5,0,0 range=5" },
        { "\\var x native_integer",              "30 name=[x] type=4,31,0,0 range=4" },
        { "\\var x integer",                     "30 name=[x] type=2,10,0,0 range=4" },
        { "\\var x native_bigint",               "30 name=[x] type=-5,63,0,0 range=-5" },
        { "\\var x bigint",                      "30 name=[x] type=2,19,0,0 range=-5" },
        { "\\var x native_real",                 "30 name=[x] type=7,23,0,0" },
        { "\\var x real",                        "30 name=[x] type=6,24,0,0" },
        { "\\var x native_double",               "30 name=[x] type=8,52,0,0" },
        { "\\var x double",                      "30 name=[x] type=6,53,0,0" },
        { "\\var x double precision",            "30 name=[x] type=6,53,0,0" },
        { "\\var x float",                       "30 name=[x] type=6,126,0,0" },
        { "\\var x float(10)",                   "30 name=[x] type=6,10,0,0" },
        { "\\var x numeric",                     "30 name=[x] type=2,38,0,0" },
        { "\\var x numeric(10)",                 "30 name=[x] type=2,10,0,0" },
        { "\\var x numeric(10, -84)",            "30 name=[x] type=2,10,-84,0" },
        { "\\var x number",                      "30 name=[x] type=6,126,0,0" },
        { "\\var x number(38,127)",              "30 name=[x] type=2,38,127,0" },
        { "\\var x char",                        "30 name=[x] type=1,1,0,2" },
        { "\\var x character(2000)",             "30 name=[x] type=1,2000,0,2" },
        { "\\var x char(10 char)",               "30 name=[x] type=1,10,0,1" },
        { "\\var x char(10 characters)",         "30 name=[x] type=1,10,0,1" },
        { "\\var x char(10 octets)",             "30 name=[x] type=1,10,0,2" },
        { "\\var x varchar(4000 byte)",          "30 name=[x] type=12,4000,0,2" },
        { "\\var x character varying(5 char)",   "30 name=[x] type=12,5,0,1" },
        { "\\var x long varchar",                "30 name=[x] type=-1,2147483647,0,2" },
        { "\\var x long char varying",           "30 name=[x] type=-1,2147483647,0,2" },
        { "\\var x long character varying",      "30 name=[x] type=-1,2147483647,0,2" },
        { "\\var x binary",                      "30 name=[x] type=-2,1,0,0" },
        { "\\var x binary(2000)",                "30 name=[x] type=-2,2000,0,0" },
        { "\\var x varbinary(4000)",             "30 name=[x] type=-3,4000,0,0" },
        { "\\var x binary varying(3)",           "30 name=[x] type=-3,3,0,0" },
        { "\\var x long varbinary",              "30 name=[x] type=-4,2147483647,0,0" },
        { "\\var x long binary varying",         "30 name=[x] type=-4,2147483647,0,0" },
        { "\\var x date",                        "30 name=[x] type=91,0,0,0" },
        { "\\var x time",                        "30 name=[x] type=92,6,-2147483648,0" },
        { "\\var x time(0)",                     "30 name=[x] type=92,0,-2147483648,0" },
        { "\\var x time(3) with time zone",      "30 name=[x] type=94,3,-2147483648,0" },
        { "\\var x timestamp",                   "30 name=[x] type=93,6,-2147483648,0" },
        { "\\var x timestamp with time zone",    "30 name=[x] type=95,6,-2147483648,0" },
        { "\\var x interval year",               "30 name=[x] type=101,2,-2147483648,0" },
        { "\\var x interval month(6)",           "30 name=[x] type=102,6,-2147483648,0" },
        { "\\var x interval day",                "30 name=[x] type=103,2,-2147483648,0" },
        { "\\var x interval hour(3)",            "30 name=[x] type=104,3,-2147483648,0" },
        { "\\var x interval minute",             "30 name=[x] type=105,2,-2147483648,0" },
        { "\\var x interval second",             "30 name=[x] type=106,2,6,0" },
        { "\\var x interval second(4, 2)",       "30 name=[x] type=106,4,2,0" },
        { "\\var x interval year(4) to month",   "30 name=[x] type=107,4,-2147483648,0" },
        { "\\var x interval day to hour",        "30 name=[x] type=108,2,-2147483648,0" },
        { "\\var x interval day to minute",      "30 name=[x] type=109,2,-2147483648,0" },
        { "\\var x interval day(3) to second(1)", "30 name=[x] type=110,3,1,0" },
        { "\\var x interval hour to minute",     "30 name=[x] type=111,2,-2147483648,0" },
        { "\\var x interval hour to second",     "30 name=[x] type=112,2,6,0" },
        { "\\var x interval minute to second(0)", "30 name=[x] type=113,2,0,0" },
        { "\\var x rowid",                       "30 name=[x] type=-101,-2147483648,-2147483648,0" },
        { "\\var Mixed integer",                 "30 name=[Mixed] type=2,10,0,0 range=4" },
    };

    CHECK_PARSES( sCases );
}

// A bare number is taken as text: format 0, its digits as the global part and one zero byte as the
// branch part. A quoted XID has three parts set apart by dots, a decimal format and two hex
// strings, so 5.0a0b.01 gives format 5, the bytes 0a 0b and the byte 01.
TEST_F( CmdParserTest, XaCommandsTakeXidsAndFlags )
{
    // Two flags joined by a bar are combined bit by bit: join is 200000 and resume 8000000,
    // together 8200000; for recover, start 1000000 and end 800000 give 1800000.
    const ParseCase sCases[] = {
        { "\\xa open 'db=x' ",                 "42 info=[db=x] flags=0" },
        { "\\xa open '' nowait",               "42 info=[] flags=10000000" },
        { "\\xa close 'db=x' async",           "43 info=[db=x] flags=80000000" },
        { "\\xa start 1",                      "44 flags=0 xid=0/1/1/3100" },
        { "\\xa start 1 join | resume",        "44 flags=8200000 xid=0/1/1/3100" },
        { "\\xa start 12 migrate",             "44 flags=100000 xid=0/2/1/313200" },
        { "\\xa end 1 success",                "45 flags=4000000 xid=0/1/1/3100" },
        { "\\xa end 1 suspend | fail",         "45 flags=22000000 xid=0/1/1/3100" },
        { "\\xa commit 7 onephase",            "46 flags=40000000 xid=0/1/1/3700" },
        { "\\xa rollback 7",                   "47 flags=0 xid=0/1/1/3700" },
        { "\\xa prepare '5.0a0b.01'",          "48 flags=0 xid=5/2/1/0a0b01" },
        { "\\xa forget 7",                     "50 flags=0 xid=0/1/1/3700" },
        { "\\xa recover 10",                   "49 count=10 flags=0" },
        { "\\xa recover 10 start | end",       "49 count=10 flags=1800000" },
        { "\\xa recover 1 multiple",           "49 count=1 flags=400000" },
    };

    CHECK_PARSES( sCases );
}

// The option word picks the kind, and without one the command has a default kind of its own.
// "schema path" is the one option of two words: \ddl_auth gives 17 for schema and 18 for schema
// path, so the grammar has to look at the next token before it settles.
TEST_F( CmdParserTest, DdlCommandsSelectTheirKindByTheOptionWord )
{
    // Kinds do not follow the order of the command types: \ddl_constraint is command 62 with kinds
    // 48 to 50, while \ddl_view is command 59 with kinds 54 to 57. \ddl_cluster and \ddl_db share
    // kind 1, so a kind is not enough to identify the command. Neither of these two names an
    // object, hence the empty obj.
    const ParseCase sCases[] = {
        { "\\ddl_cluster",                      "51 obj= kind=1" },
        { "\\ddl_db",                           "52 obj= kind=1" },
        { "\\ddl_db grant",                     "52 obj= kind=2" },
        { "\\ddl_db comment",                   "52 obj= kind=3" },
        { "\\ddl_tablespace ts",                "53 obj=TS kind=4" },
        { "\\ddl_tablespace ts create",         "53 obj=TS kind=5" },
        { "\\ddl_tablespace ts alter",          "53 obj=TS kind=6" },
        { "\\ddl_tablespace ts table",          "53 obj=TS kind=7" },
        { "\\ddl_tablespace ts constraint",     "53 obj=TS kind=8" },
        { "\\ddl_tablespace ts index",          "53 obj=TS kind=9" },
        { "\\ddl_tablespace ts grant",          "53 obj=TS kind=10" },
        { "\\ddl_tablespace ts comment",        "53 obj=TS kind=11" },
        { "\\ddl_profile p",                    "54 obj=P kind=12" },
        { "\\ddl_profile p create",             "54 obj=P kind=13" },
        { "\\ddl_profile p comment",            "54 obj=P kind=14" },
        { "\\ddl_auth u",                       "55 obj=U kind=15" },
        { "\\ddl_auth u create",                "55 obj=U kind=16" },
        { "\\ddl_auth u schema",                "55 obj=U kind=17" },
        { "\\ddl_auth u schema path",           "55 obj=U kind=18" },
        { "\\ddl_auth u table",                 "55 obj=U kind=19" },
        { "\\ddl_auth u constraint",            "55 obj=U kind=20" },
        { "\\ddl_auth u index",                 "55 obj=U kind=21" },
        { "\\ddl_auth u view",                  "55 obj=U kind=22" },
        { "\\ddl_auth u sequence",              "55 obj=U kind=23" },
        { "\\ddl_auth u synonym",               "55 obj=U kind=24" },
        { "\\ddl_auth u procedure",             "55 obj=U kind=25" },
        { "\\ddl_auth u comment",               "55 obj=U kind=26" },
        { "\\ddl_schema s",                     "56 obj=S kind=27" },
        { "\\ddl_schema s create",              "56 obj=S kind=28" },
        { "\\ddl_schema s table",               "56 obj=S kind=29" },
        { "\\ddl_schema s constraint",          "56 obj=S kind=30" },
        { "\\ddl_schema s index",               "56 obj=S kind=31" },
        { "\\ddl_schema s view",                "56 obj=S kind=32" },
        { "\\ddl_schema s sequence",            "56 obj=S kind=33" },
        { "\\ddl_schema s synonym",             "56 obj=S kind=34" },
        { "\\ddl_schema s procedure",           "56 obj=S kind=35" },
        { "\\ddl_schema s grant",               "56 obj=S kind=36" },
        { "\\ddl_schema s comment",             "56 obj=S kind=37" },
        { "\\ddl_public_synonym p",             "57 obj=P kind=38" },
        { "\\ddl_public_synonym p create",      "57 obj=P kind=39" },
        { "\\ddl_table s.t",                    "58 obj=S|T kind=40" },
        { "\\ddl_table t create",               "58 obj=T kind=41" },
        { "\\ddl_table t constraint",           "58 obj=T kind=42" },
        { "\\ddl_table t index",                "58 obj=T kind=43" },
        { "\\ddl_table t identity",             "58 obj=T kind=44" },
        { "\\ddl_table t supplemental",         "58 obj=T kind=45" },
        { "\\ddl_table t grant",                "58 obj=T kind=46" },
        { "\\ddl_table \"s\".\"t\" comment",    "58 obj=\"s\"|\"t\" kind=47" },
        { "\\ddl_view v",                       "59 obj=V kind=54" },
        { "\\ddl_view v create",                "59 obj=V kind=55" },
        { "\\ddl_view v grant",                 "59 obj=V kind=56" },
        { "\\ddl_view v comment",               "59 obj=V kind=57" },
        { "\\ddl_sequence q",                   "60 obj=Q kind=58" },
        { "\\ddl_sequence q create",            "60 obj=Q kind=59" },
        { "\\ddl_sequence q restart",           "60 obj=Q kind=60" },
        { "\\ddl_sequence q grant",             "60 obj=Q kind=61" },
        { "\\ddl_sequence q comment",           "60 obj=Q kind=62" },
        { "\\ddl_index i",                      "61 obj=I kind=51" },
        { "\\ddl_index i create",               "61 obj=I kind=52" },
        { "\\ddl_index i comment",              "61 obj=I kind=53" },
        { "\\ddl_constraint c",                 "62 obj=C kind=48" },
        { "\\ddl_constraint c alter",           "62 obj=C kind=49" },
        { "\\ddl_constraint c comment",         "62 obj=C kind=50" },
        { "\\ddl_synonym y",                    "63 obj=Y kind=63" },
        { "\\ddl_synonym y create",             "63 obj=Y kind=64" },
        { "\\ddl_procedure p",                  "64 obj=P kind=65" },
        { "\\ddl_procedure p create",           "64 obj=P kind=66" },
        { "\\ddl_procedure p grant",            "64 obj=P kind=67" },
        { "\\ddl_procedure s.p comment",        "64 obj=S|P kind=68" },
    };

    CHECK_PARSES( sCases );
}

/* Syntax errors carry the error line, a caret line and the line number. */
TEST_F( CmdParserTest, SyntaxErrorsPointAtTheOffendingToken )
{
    const ParseCase sCases[] = {
        { "\\set linesize abc",        "ERR 40000:\n\\set linesize abc\n..............^ ^\nError at line 1" },
        { "\\set linesize",            "ERR 40000:\n\\set linesize\n.....^      ^\nError at line 1" },
        { "\\set linesize 100 200",    "ERR 40000:\n\\set linesize 100 200\n..................^ ^\nError at line 1" },
        { "\\set foo on",              "ERR 40000:\n\\set foo on\n.....^ ^\nError at line 1" },
        { "\\set time zone",           "ERR 40000:\n\\set time zone\n..........^  ^\nError at line 1" },
        { "\\quit now",                "ERR 40000:\n\\quit now\n......^ ^\nError at line 1" },
        /* a note left open, or a word after one, is still no quit */
        { "\\quit /* bye",              "ERR 40000:\n\\quit /* bye\n......^^\nError at line 1" },
        { "\\quit /* bye */ now",       "ERR 40000:\n\\quit /* bye */ now\n......^^\nError at line 1" },
        { "\\exec foo",                "ERR 40000:\n\\exec foo\n......^ ^\nError at line 1" },
        { "\\exec :v = 1",             "ERR 40000:\n\\exec :v = 1\n.........^\nError at line 1" },
        { "\\desc local",              "ERR 40000:\n\\desc local\n......^   ^\nError at line 1" },
        { "\\desc s.t.u",              "ERR 40000:\n\\desc s.t.u\n.........^\nError at line 1" },
        { "\\print 5",                 "ERR 40000:\n\\print 5\n.......^\nError at line 1" },
        { "\\connect a",               "ERR 40000:\n\\connect a\n.........^\nError at line 1" },
        /* the caret text shows a connect's words after the user name as stars of their length */
        { "\\connect a b c",           "ERR 40000:\n\\connect a * *\n.............^\nError at line 1" },
        { "\\connect a p#w",           "ERR 40000:\n\\connect a ***\n............^\nError at line 1" },
        { "\\connect as dba",          "ERR 40000:\n\\connect as ***\n............^ ^\nError at line 1" },
        { "\\xa start 1 join | resume | fail", "ERR 40000:\n\\xa start 1 join | resume | fail\n..........................^\nError at line 1" },
        { "\\xa start 1 | join",       "ERR 40000:\n\\xa start 1 | join\n............^\nError at line 1" },
        { "\\xa start 1 |",            "ERR 40000:\n\\xa start 1 |\n............^\nError at line 1" },
        { "\\xa start",                "ERR 40000:\n\\xa start\n....^   ^\nError at line 1" },
        { "\\his",                     "ERR 40000:\n\\his\n...^\nError at line 1" },
        { "\\ddl_publicsynonym x",     "ERR 40000:\n\\ddl_publicsynonym x\n^\nError at line 1" },
        { "\\\\\\",                    "ERR 40000:\n\\\\\\\n^ ^\nError at line 1" },
        { "linesize 100",              "ERR 40000:\nlinesize 100\n^      ^\nError at line 1" },
        { "\\spool 'f' foo",           "ERR 40000:\n\\spool 'f' foo\n...........^ ^\nError at line 1" },
        { "\\spool foo",               "ERR 40000:\n\\spool foo\n.......^ ^\nError at line 1" },
        { "\\i x.sql",                 "ERR 40000:\n\\i x.sql\n...^\nError at line 1" },
        { "\\var x",                   "ERR 40000:\n\\var x\n.....^\nError at line 1" },
        { "\\var x text",              "ERR 40000:\n\\var x text\n.......^  ^\nError at line 1" },
        { "\\var x varchar",           "ERR 40000:\n\\var x varchar\n.......^     ^\nError at line 1" },
        { "\\var x char varying(5)",   "ERR 40000:\n\\var x char varying(5)\n............^     ^\nError at line 1" },
        { "\\var x interval year to second", "ERR 40000:\n\\var x interval year to second\n........................^    ^\nError at line 1" },
        { "\\ddl_table t drop",        "ERR 40000:\n\\ddl_table t drop\n.............^  ^\nError at line 1" },
        { "\\ddl_db x",                "ERR 40000:\n\\ddl_db x\n........^\nError at line 1" },
        { "\\ddl_cluster x",           "ERR 40000:\n\\ddl_cluster x\n.............^\nError at line 1" },
        { "\\ddl_schema s.t",          "ERR 40000:\n\\ddl_schema s.t\n.............^\nError at line 1" },
        { "\\startup local open",      "ERR 40000:\n\\startup local open\n.........^   ^\nError at line 1" },
        { "\\explain plan",            "ERR 40000:\n\\explain plan\n.........^  ^\nError at line 1" },
        { "\\explain select 1",        "ERR 40000:\n\\explain select 1\n.........^    ^\nError at line 1" },
        { "\\use s",                   "ERR 40000:\n\\use s\n.....^\nError at line 1" },
        { "\\use s prepare",           "ERR 40000:\n\\use s prepare\n.......^     ^\nError at line 1" },
        { "\\dynamic sql x",           "ERR 40000:\n\\dynamic sql x\n.............^\nError at line 1" },
        { "\\set\nlinesize abc",       "ERR 40000:\nlinesize abc\n.........^ ^\nError at line 2" },
    };

    CHECK_PARSES( sCases );
}

/* Values a builder refuses fail with 40000 and no caret text. */
TEST_F( CmdParserTest, OutOfRangeValuesFailWithoutACaretText )
{
    // These texts fit the grammar, and it is the builder that turns down the value. Read with the
    // accepted cases above, they mark the limits: char takes 1 to 2000, varchar up to 4000,
    // numeric a precision up to 38 and a scale from -84 to 127, float up to 126. An interval's
    // leading precision is at least 2 and its fraction at most 6.
    const ParseCase sCases[] = {
        { "\\set linesize 99999999999999999999", "ERR 40000" },
        { "\\99999999999999999999",              "ERR 40000" },
        { "\\var v timestamp(9)",                "ERR 40000" },
        { "\\var x varchar(4001)",               "ERR 40000" },
        { "\\var x char(0)",                     "ERR 40000" },
        { "\\var x char(2001)",                  "ERR 40000" },
        { "\\var x binary(2001)",                "ERR 40000" },
        { "\\var x varbinary(0)",                "ERR 40000" },
        { "\\var x float(127)",                  "ERR 40000" },
        { "\\var x numeric(39)",                 "ERR 40000" },
        { "\\var x number(10,128)",              "ERR 40000" },
        { "\\var x number(10,-85)",              "ERR 40000" },
        { "\\var x interval year(1)",            "ERR 40000" },
        { "\\var x interval second(2,7)",        "ERR 40000" },
        { "\\var x interval day to second(7)",   "ERR 40000" },
        { "\\xa start 'not an xid'",             "ERR 40000" },
        { "\\xa start 1234567890123456789012345678901234567890123456789012345678901234", "ERR 40000" },
        { "\\xa recover 0",                      "ERR 40000" },
        { "\\xa recover -1",                     "ERR 40000" },
        { "\\xa recover 100000000",              "ERR 40000" },
    };

    CHECK_PARSES( sCases );
}

// Parse reports only the top error, so this test calls the parser itself to see what lies beneath.
TEST_F( CmdParserTest, ARefusedXidTextLeavesTheConvertersErrorBeneath )
{
    stlErrorStack sErrorStack;
    ztqCmdTree  * sTree = NULL;
    // An array and not a pointer to the literal, because the parser takes a text that is not
    // const.
    char          sText[] = "\\xa start 'zz'";

    STL_INIT_ERROR_STACK( &sErrorStack );
    ASSERT_EQ( ztqCmdParseIt( sText, &mRegion, &sTree, &sErrorStack ), STL_FAILURE );
    // The XID converter pushes its own error first and the builder puts the syntax error on top,
    // so callers that look only at the top see the same code as for other bad commands.
    ASSERT_EQ( stlGetErrorStackDepth( &sErrorStack ), 2 );
    EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), ZTQ_ERRCODE_SYNTAX );
    // Popping the syntax error makes the converter's the last one, which the next line reads.
    STL_IGNORE( stlPopError( &sErrorStack ) );
    EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), 12162 );
}

// As with a refused XID, the reason lies under the general syntax error; here it is the tool's own
// message with the permitted range.
TEST_F( CmdParserTest, ARefusedRecoverCountSaysWhatTheCountMayBe )
{
    for( const char * sCount : { "0", "-1", "100000000" } )
    {
        stlErrorStack sErrorStack;
        ztqCmdTree  * sTree = NULL;
        // A fresh string in each round, whose data() gives the parser a text that it may write to.
        std::string   sText = std::string( "\\xa recover " ) + sCount;

        STL_INIT_ERROR_STACK( &sErrorStack );
        ASSERT_EQ( ztqCmdParseIt( sText.data(), &mRegion, &sTree, &sErrorStack ), STL_FAILURE );
        // Checked before the pop, so that the lines below do not read a stack that holds fewer
        // entries than expected.
        ASSERT_EQ( stlGetErrorStackDepth( &sErrorStack ), 2 ) << sCount;
        EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), ZTQ_ERRCODE_SYNTAX );
        STL_IGNORE( stlPopError( &sErrorStack ) );
        EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), ZTQ_ERRCODE_INVALID_XA_RECOVER_COUNT );
        // The limit is part of the message, so a change to it must be made here as well. With XIDs
        // of 152 bytes, three 8-byte longs and 128 data bytes, 14128181 of them come to 2147483512
        // bytes, and one more would pass 2147483647.
        EXPECT_STREQ( stlGetLastErrorMessage( &sErrorStack ),
                      "invalid XA RECOVER count: the count must be between 1 and 14128181" );
    }
}

// An overlong name or info text is cut and no error is raised, unlike an overlong numeric XID,
// which is refused.
TEST_F( CmdParserTest, LongNamesAreCutToTheirFields )
{
    std::string sLong( 300, 'a' );
    std::string sText = "\\print " + sLong;
    // Of the 300 letters 127 stay.
    std::string sExpected = "27 name=[" + sLong.substr( 0, 127 ) + "]";

    EXPECT_EQ( Parse( &mRegion, sText.c_str() ), sExpected );

    std::string sInfo = "\\xa open '" + std::string( 400, 'i' ) + "'";
    // The info text of \xa open has more room than a name: of its 400 letters 255 stay.
    EXPECT_EQ( Parse( &mRegion, sInfo.c_str() ), "42 info=[" + std::string( 255, 'i' ) + "] flags=0" );
}

// Uses the greatest number of digits the parser accepts for a numeric XID. They are kept as
// characters, not as a binary number, so the length of the global part equals the number of
// digits.
TEST_F( CmdParserTest, AnIntegerXidHoldsItsTextAndAZeroQualifier )
{
    std::string sDigits( ZTQ_MAX_XID_NUMBER_LENGTH, '9' );
    std::string sText = "\\xa start " + sDigits;
    std::string sData;

    for( size_t i = 0; i < sDigits.size(); i++ )
    {
        // 39 is the character 9 in hex, as XidText writes it.
        sData += "39";
    }
    // The final 00 is the branch part, the one zero byte that a numeric XID gets.
    EXPECT_EQ( Parse( &mRegion, sText.c_str() ),
               "44 flags=0 xid=0/" + std::to_string( sDigits.size() ) + "/1/" + sData + "00" );
}

/* Texts assembled from the language's own pieces and stray bytes: a tree or 40000, never a crash. */
TEST_F( CmdParserTest, RandomTextsEndInATreeOrASyntaxError )
{
    // Whole command words and keywords get the random texts past the first token and into the
    // grammar, while lone quotes, a number too large for 64 bits, a control byte and a two-byte
    // letter reach the scanner's and the builders' edge cases.
    const char * sPieces[] = {
        "\\set", "\\xa", "\\var", "\\connect", "\\exec", "\\explain", "\\use", "\\ddl_auth", "\\spool",
        "\\!", "\\\\", "\\12", "linesize", "on", "off", "start", "|", "(", ")", ",", ".", ":=", ":v",
        "'s'", "\"Q\"", "'", "\"", "12", "-3", "99999999999999999999", "interval", "day", "to", "second",
        "char", "varchar", "as", "sysdba", "plan", "verbose", "sql", "path", "schema", "\n", " ", "\t",
        "\x01", "\xc3\xa9", "#", "local", "recover", "'1.0a.0b'",
    };
    const size_t  sCount = sizeof( sPieces ) / sizeof( sPieces[0] );
    // The fixed seed with rand_r gives the same texts in each run on a platform, so a failure can
    // be repeated.
    unsigned int  sSeed  = 20261214;
    stlRegionMark sMark;

    /* stray control bytes are echoed by the scanner */
    testing::internal::CaptureStdout();
    for( int i = 0; i < 20000; i++ )
    {
        std::string sText;
        // From 0 to 7 pieces; with 0 the text is empty and the parse must give the empty tree.
        int         sLength = rand_r( &sSeed ) % 8;

        for( int j = 0; j < sLength; j++ )
        {
            // About half of the joints get no blank, so pieces also run together, such as 12 and
            // -3 or a command word and the word behind it.
            if( j > 0 && rand_r( &sSeed ) % 2 == 0 )
            {
                sText += " ";
            }
            sText += sPieces[rand_r( &sSeed ) % sCount];
        }

        std::vector<char> sBuffer( sText.begin(), sText.end() );
        stlErrorStack     sErrorStack;
        ztqCmdTree      * sTree = NULL;

        sBuffer.push_back( '\0' );
        STL_INIT_ERROR_STACK( &sErrorStack );
        // Marks the region before each parse, and the restore at the end of the round gives back
        // what the parse took. Otherwise 20000 trees would pile up in it. Nothing of the tree may
        // be used after the restore.
        ASSERT_EQ( stlMarkRegionMem( &mRegion, &sMark ), STL_SUCCESS );

        stlStatus sStatus = ztqCmdParseIt( sBuffer.data(), &mRegion, &sTree, &sErrorStack );

        if( sStatus == STL_SUCCESS )
        {
            // Success has to come with a tree even for a text without a command, where it is the
            // empty marker; NULL would mean that a rule forgot to set its result.
            ASSERT_NE( sTree, nullptr ) << sText;
            // The marker is sorted out first because the checks inside read a field of the tree.
            if( sTree != ZTQ_EMPTY_CMD_TREE )
            {
                EXPECT_GE( sTree->mCmdType, ZTQ_CMD_TYPE_EXEC_SQL ) << sText;
                EXPECT_LT( sTree->mCmdType, ZTQ_CMD_TYPE_MAX ) << sText;
            }
        }
        else
        {
            // Whatever went wrong beneath, the error on top must be the syntax error, which is the
            // one code callers have to expect from a failed parse.
            ASSERT_EQ( stlGetLastErrorCode( &sErrorStack ), ZTQ_ERRCODE_SYNTAX ) << sText;
        }
        ASSERT_EQ( stlRestoreRegionMem( &mRegion, &sMark, STL_FALSE ), STL_SUCCESS );
    }
    // Ends the capture and drops the echoed bytes, so later tests print to standard output again.
    testing::internal::GetCapturedStdout();
}

/* A context such as a parse sets up, for calling builders directly. */
ztqCmdParseContext BuilderContext( stlRegionMem * aRegion, stlErrorStack * aErrorStack )
{
    // Has no scanner, so it suits only builders that work from their arguments. The region and the
    // error stack stay the caller's and must outlive the context.
    ztqCmdParseContext sContext;

    stlMemset( &sContext, 0, sizeof( sContext ) );
    sContext.mAllocator  = aRegion;
    sContext.mErrorStack = aErrorStack;
    // An empty text and not NULL, so that code which looks at the buffer finds a terminated
    // string.
    sContext.mBuffer     = (stlChar *)"";
    sContext.mLineNo     = 1;
    sContext.mColumn     = 1;
    return sContext;
}

/* A builder that cannot make its tree returns NULL with the error flag set; the parse then fails. */
TEST_F( CmdParserTest, BuildersRefuseValuesByReturningNullWithTheErrorFlag )
{
    // Each case is one direct call of a builder with the tree it should make, so that a refusal
    // can be seen in the context itself and not only as a failed parse.
    struct Case
    {
        const char *                               mName;
        // A std::function because one of the cases captures the XID below, which a plain function
        // pointer could not do.
        std::function<ztqCmdTree *( ztqCmdParseContext * )> mBuild;
        const char *                               mTree;   /* NULL: refused */
    };
    XID sXid;

    // With both lengths 0 the XID has no bytes to show, and the expected text ends after the third
    // slash.
    stlMemset( &sXid, 0, sizeof( sXid ) );
    // NULL stands for a part left out: the history builder turns it into number 0 and the print
    // builder into an empty name. Numbers past 64 bits and recover counts outside the permitted
    // range are refused, while -5 is a valid history size for the builder.
    const Case sCases[] = {
        { "linesize 80", []( ztqCmdParseContext * c ) { return ztqMakeCmdSetLinesizeTree( c, "80" ); }, "13 n=80" },
        { "linesize past 64 bits",
          []( ztqCmdParseContext * c ) { return ztqMakeCmdSetLinesizeTree( c, "99999999999999999999" ); }, NULL },
        { "history -5", []( ztqCmdParseContext * c ) { return ztqMakeCmdSetHistoryTree( c, "-5" ); }, "22 n=-5" },
        { "last history", []( ztqCmdParseContext * c ) { return ztqMakeCmdExecHistoryTree( c, NULL ); }, "6 n=0" },
        { "history number past 64 bits",
          []( ztqCmdParseContext * c ) { return ztqMakeCmdExecHistoryTree( c, "99999999999999999999" ); }, NULL },
        { "edit number past 64 bits",
          []( ztqCmdParseContext * c ) { return ztqMakeCmdEditTree( c, NULL, "99999999999999999999" ); }, NULL },
        { "recover 10", []( ztqCmdParseContext * c ) { return ztqMakeCmdXaRecoverTree( c, "10", 0 ); },
          "49 count=10 flags=0" },
        { "recover 0", []( ztqCmdParseContext * c ) { return ztqMakeCmdXaRecoverTree( c, "0", 0 ); }, NULL },
        { "recover beyond the region's largest array",
          []( ztqCmdParseContext * c ) { return ztqMakeCmdXaRecoverTree( c, "100000000", 0 ); }, NULL },
        { "print without a name", []( ztqCmdParseContext * c ) { return ztqMakeCmdPrintTree( c, NULL ); },
          "27 name=[]" },
        { "xa start", [&sXid]( ztqCmdParseContext * c ) { return ztqMakeCmdXaStartTree( c, &sXid, TMJOIN ); },
          "44 flags=200000 xid=0/0/0/" },
    };

    for( const Case & sCase : sCases )
    {
        // A new stack and context for each case, since the error flag of a refused case would
        // otherwise still be set in the next one.
        stlErrorStack      sErrorStack;
        ztqCmdParseContext sContext;

        STL_INIT_ERROR_STACK( &sErrorStack );
        sContext = BuilderContext( &mRegion, &sErrorStack );

        ztqCmdTree * sTree = sCase.mBuild( &sContext );

        if( sCase.mTree == NULL )
        {
            EXPECT_EQ( sTree, nullptr ) << sCase.mName;
            // Both signs are required: the rule gets NULL back, and the flag is what makes the
            // whole parse fail.
            EXPECT_EQ( sContext.mError, 1 ) << sCase.mName;
        }
        else
        {
            ASSERT_NE( sTree, nullptr ) << sCase.mName;
            EXPECT_EQ( sContext.mError, 0 ) << sCase.mName;
            // The empty text is enough here, as none of the trees in the table holds an offset
            // into the command.
            EXPECT_EQ( DescribeTree( sTree, "" ), sCase.mTree ) << sCase.mName;
        }
        // Checked for refused and accepted cases alike: a builder hands back its tree and leaves
        // mParseTree alone.
        EXPECT_EQ( sContext.mParseTree, nullptr ) << sCase.mName << ": the rule, not the builder, sets the result";
    }
}

// Two quotes in a row inside a quoted identifier do not end it. The value keeps both of them and
// the outer quotes, exactly as typed, so code that needs the bare name has to undo the doubling
// itself.
TEST_F( CmdParserTest, DoubledQuoteInsideAQuotedIdentifierIsPartOfIt )
{
    struct Case { const char * mText; const char * mTokens; };
    // Four quotes are one identifier holding a doubled quote, and two quotes are an empty one. In
    // the unterminated case the first quote falls out as OTHER, a becomes a plain identifier, and
    // the two quotes left over form an empty quoted identifier.
    const Case sCases[] = {
        { "\"a\"\"b\"",              "QID(\"a\"\"b\")" },
        { "\"\"\"lit\"\"\"",          "QID(\"\"\"lit\"\"\")" },
        { "\"\"\"\"",                "QID(\"\"\"\")" },
        { "\"\"",                    "QID(\"\")" },
        { "\"x\" \"y\"",             "QID(\"x\") QID(\"y\")" },
        { "\"x\".\"y\"\"z\"",         "QID(\"x\") . QID(\"y\"\"z\")" },
        /* unterminated: the quote is no identifier's */
        { "\"a\"\"",                 "OTHER(\") ID(a) QID(\"\")" },
        /* strings keep their rule: '' ends one string and starts the next */
        { "'it''s'",                "STR(it) STR(s)" },
    };

    for( const Case & sCase : sCases )
    {
        EXPECT_EQ( Describe( Scan( &mRegion, &mErrorStack, sCase.mText ) ), sCase.mTokens ) << sCase.mText;
    }

    // The same names taken through the grammar: the doubled quote reaches the tree unchanged, and
    // capitalising touches only the unquoted s in front of the dot.
    const ParseCase sParses[] = {
        { "\\desc s.\"q\"\"t\"",        "28 obj=S|\"q\"\"t\"" },
        { "\\idesc \"i\"\"x\"",         "29 obj=\"i\"\"x\"" },
    };

    CHECK_PARSES( sParses );
}

} // namespace
