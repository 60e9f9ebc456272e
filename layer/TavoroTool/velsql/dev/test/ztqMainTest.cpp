/*
 * ztqMainTest.cpp: the word reader, tool-command and PSM-block recognition,
 * the command loop's gathering, and credentials from the data-source files.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqCommandLoop.h>
#include <ztqRecognize.h>
#include <ztqSettingsFile.h>
#include <ztqSqlParser.h>

namespace
{

using namespace std::string_literals;

class MainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 65536, 8192, &mErrorStack ), STL_SUCCESS );
        char sDir[] = "/tmp/ztqMainTestXXXXXX";
        ASSERT_NE( mkdtemp( sDir ), nullptr );
        mDir = sDir;
        gZtqConnectionEstablished = STL_FALSE;
        gZtqSilent                = STL_FALSE;
        gZtqFinish                = STL_FALSE;
        gZtqExitProgram           = STL_FALSE;
        gZtqTime                  = STL_FALSE;
        gZtqPrintErrorLevel       = ZTQ_PRINT_ERROR_MESSAGE;
    }

    void TearDown() override
    {
        std::string sCommand = "rm -rf '" + mDir + "'";
        EXPECT_EQ( system( sCommand.c_str() ), 0 );
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
        STL_IGNORE( dtlTerminate() );
    }

    std::string WriteFile( const std::string & aName, const std::string & aText )
    {
        std::string sPath = mDir + "/" + aName;
        FILE * sFile = fopen( sPath.c_str(), "w" );
        EXPECT_NE( sFile, nullptr );
        /* every byte, NUL bytes among them */
        EXPECT_EQ( fwrite( aText.data(), 1, aText.size(), sFile ), aText.size() );
        fclose( sFile );
        return sPath;
    }

    /*
     * Runs a script through the command loop, unconnected, and returns what
     * it printed.  The reader is the tool's own for the file unless
     * aBlockSize names the block it reads through (1: a byte per read).
     */
    std::string RunStream( const std::string & aScript, bool aShowPrompt, stlStatus * aStatus,
                           stlSize aBlockSize = 0 )
    {
        std::string   sPath = WriteFile( "script.sql", aScript );
        stlFile       sFile;
        stlLineReader sReader;
        std::string   sBlock( aBlockSize, '\0' );

        EXPECT_EQ( stlOpenFile( &sFile, sPath.c_str(), STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, &mErrorStack ),
                   STL_SUCCESS );
        if( aBlockSize == 0 )
        {
            EXPECT_EQ( ztqInitInputReader( &sReader, &sFile, &mRegion, &mErrorStack ), STL_SUCCESS );
            EXPECT_EQ( sReader.mBlockSize, (stlSize)ZTQ_READ_BLOCK_SIZE );
        }
        else
        {
            stlInitLineReader( &sReader, &sFile, sBlock.data(), aBlockSize );
        }
        testing::internal::CaptureStdout();
        *aStatus = ztqProcessCommandStream( &sReader, aShowPrompt ? STL_TRUE : STL_FALSE, STL_TRUE, &mRegion,
                                            &mErrorStack );
        std::string sOut = testing::internal::GetCapturedStdout();
        EXPECT_EQ( stlCloseFile( &sFile, &mErrorStack ), STL_SUCCESS );
        return sOut;
    }

    stlErrorStack mErrorStack;
    stlRegionMem  mRegion;
    std::string   mDir;
};

std::vector<std::string> Tokens( const char * aText )
{
    std::vector<std::string> sTokens;
    std::string              sCopy( aText );
    stlChar                  sToken[ZTQ_MAX_TOKEN_SIZE];
    stlChar                * sCursor = sCopy.data();

    while( ztqGetToken( &sCursor, sToken ) == 0 )
    {
        sTokens.push_back( sToken );
    }
    return sTokens;
}

TEST( TokenTest, WordsAreUpperCasedAndCommentsSkipped )
{
    const struct
    {
        const char *             mText;
        std::vector<std::string> mTokens;
    } sCases[] = {
        { "set linesize 100", { "SET", "LINESIZE", "100" } },
        { "  -- comment ; \n select /* a ; b */ x;", { "SELECT", "X", ";" } },
        { "EXEC :abc := 1", { "EXEC", ":ABC", ":", "=", "1" } },
        { "_under_score :v1", { "_UNDER_SCORE", ":V1" } },
        { "<<label>> BEGIN", { "<<", "LABEL", ">>", "BEGIN" } },
        { "a+=12 b", { "A", "+=12", "B" } },
        { "x -- comment without a newline", { "X" } },
        { "x /* unclosed comment", { "X" } },
        /* a quote in a hint that starts no complete string is a token of its own there, as the classifier reads it */
        { "set /*+ it's */ linesize 100", { "SET", "LINESIZE", "100" } },
        { "x /*+ it's */ y 'z", { "X" } },
        { "\xC3\xA9t\xC3\xA9 y", { "\xC3\xA9", "T", "\xC3\xA9", "Y" } },
        { "", {} },
    };
    for( const auto & sCase : sCases )
    {
        EXPECT_EQ( Tokens( sCase.mText ), sCase.mTokens ) << sCase.mText;
    }
}

TEST( TokenTest, LongTokenIsCutTo8191Characters )
{
    std::string sText( 9000, 'a' );
    std::vector<std::string> sTokens = Tokens( sText.c_str() );
    ASSERT_EQ( sTokens.size(), 1u );
    EXPECT_EQ( sTokens[0], std::string( 8191, 'A' ) );
}

TEST( RecognitionTest, ToolCommandsGetTheirBackslashAndSqlStaysSql )
{
    const struct
    {
        const char * mText;
        bool         mIsTool;
        const char * mAfter;
    } sCases[] = {
        { "set linesize 100", true, "\\set linesize 100" },
        { "   SeT LineSize 100", true, "   \\SeT LineSize 100" },
        { "SET TIME ON", true, "\\SET TIME ON" },
        { "SET TIME ZONE 'x'", false, "SET TIME ZONE 'x'" },
        { "SET TRANSACTION READ ONLY", false, "SET TRANSACTION READ ONLY" },
        { "CONNECT hedda lumen", true, "\\CONNECT hedda lumen" },
        { "connect hedda lumen;", true, "\\connect hedda lumen;" },
        { "connect hedda lumen as sysdba", true, "\\connect hedda lumen as sysdba" },
        { "connect hedda", false, "connect hedda" },
        { "connect hedda;", false, "connect hedda;" },
        { "connect a b c d", false, "connect a b c d" },
        { "!ls -l", true, "\\!ls -l" },
        { "  \\quit", true, "  \\quit" },
        { "EXECUTE", true, "\\EXECUTE" },
        { "execute sql select 1", true, "\\execute sql select 1" },
        { "EXECUTE my_proc(1)", false, "EXECUTE my_proc(1)" },
        { "prepare sql select 1", true, "\\prepare sql select 1" },
        { "prepare s1 from x", false, "prepare s1 from x" },
        { "desc t1", true, "\\desc t1" },
        { "ddl_space", true, "\\ddl_space" },
        { "-- note\nquit", true, "\\-- note\nquit" },
        { "select 1 from dual", false, "select 1 from dual" },
        { "", false, "" },
    };
    for( const auto & sCase : sCases )
    {
        char sBuffer[256];
        stlStrncpy( sBuffer, sCase.mText, sizeof( sBuffer ) );
        EXPECT_EQ( ztqIsVELSQLCommand( sBuffer ) == STL_TRUE, sCase.mIsTool ) << sCase.mText;
        EXPECT_STREQ( sBuffer, sCase.mAfter ) << sCase.mText;
    }
}

TEST( RecognitionTest, PsmBlocksAreTheirFirstWords )
{
    const struct
    {
        const char * mText;
        bool         mIsBlock;
    } sCases[] = {
        { "BEGIN NULL; END;", true },
        { "<<outer>> BEGIN NULL; END;", true },
        { "declare v integer; begin null; end;", true },
        { "DECLARE c CURSOR FOR SELECT 1", false },
        { "DECLARE CURSOR", true },
        { "DECLARE TYPE", true },
        { "DECLARE", false },
        { "DECLARE v INTEGER", false },
        { "CREATE OR REPLACE FUNCTION f RETURN INT", true },
        { "CREATE PROCEDURE p", true },
        { "CREATE OR FUNCTION f", false },
        { "CREATE OR REPLACE", false },
        { "CREATE TABLE t (a INT)", false },
        { "-- comment\n  begin", true },
        { "SELECT 1", false },
        { "", false },
        /* after DECLARE the text is read as the classifier reads it */
        { "declare v varchar(10) := 'cursor'; begin null; end;", true },
        { "declare v integer -- the cursor\n; begin null; end;", true },
        { "declare v integer // the cursor\n; begin null; end;", true },
        { "declare \"c;\" cursor for select 1 from t", false },
        { "declare c /*+ ; */ cursor for select 1 from t", false },
        { "declare c /* ; */ cursor for select ';' from t;", false },
    };
    for( const auto & sCase : sCases )
    {
        EXPECT_EQ( ztqIsProcedualSql( sCase.mText ) == STL_TRUE, sCase.mIsBlock ) << sCase.mText;
    }
}

/*
 * Asked after each piece of a growing text, as the command loop asks, the
 * question ends with the answer it gives the whole text.
 */
TEST( RecognitionTest, APsmBlockIsKnownAlikeWholeAndPieceByPiece )
{
    static const char * const sAtoms[] = {
        "declare ", "begin ", "create ", "or ", "replace ", "function ", "cursor ", "type ", "c", " ", "\n", ";",
        "'", "\"", "--", "//", "/*", "*/", "/*+", "x", "<<"
    };
    std::mt19937 sRandom( 61 );

    for( stlInt32 sRound = 0; sRound < 20000; sRound++ )
    {
        std::string sText;
        stlInt32    sCount = 1 + (stlInt32)( sRandom() % 12 );
        for( stlInt32 i = 0; i < sCount; i++ )
        {
            /* most texts begin with the words that make the question long */
            sText += ( ( i == 0 ) && ( sRandom() % 2 == 0 ) ) ? "declare " : sAtoms[sRandom() % STL_ARRAY_SIZE( sAtoms )];
        }

        /* the reading of a line that grows, each piece read once, then of the line whole */
        ztqScanState sState;
        std::string  sSoFar;
        ztqResetScanState( &sState );
        for( size_t sAt = 0; sAt < sText.size(); )
        {
            size_t sPiece = 1 + sRandom() % 5;
            sSoFar += sText.substr( sAt, sPiece );
            sAt += sPiece;
            sState.mLineGrows = ( sAt < sText.size() ) ? STL_TRUE : STL_FALSE;
            STL_IGNORE( ztqScanCommandText( sSoFar.c_str(), 1, &sState ) );
        }
        bool sBlock = ( sState.mRead.mPsm == ZTQ_PSM_BLOCK );
        ASSERT_EQ( sBlock, ztqIsProcedualSql( sText.c_str() ) == STL_TRUE ) << "[" << sText << "]";
    }
}

/*
 * A line that comes in the reader's pieces is read once: a word the cuts
 * split, however long, is read on from where its reading stopped, and
 * the reading ends as that of the line whole.
 */
TEST( RecognitionTest, ALongWordCutByTheReaderIsReadOnce )
{
    const std::string sWord( 100000, 'w' );
    const std::string sTexts[] = {
        "/*+ " + sWord + " */\n",
        sWord + ";\n",
        "create " + sWord + " procedure;\n",
        "declare " + sWord + "1 integer;\nbegin\n",
        "/* c */ " + sWord + "_$2 x;\n",
    };

    for( const std::string & sText : sTexts )
    {
        ztqScanState sWhole;
        ztqResetScanState( &sWhole );
        stlBool sWholeEnds = ztqScanCommandText( sText.c_str(), 1, &sWhole );

        ztqScanState sState;
        std::string  sSoFar;
        stlBool      sEnds = STL_FALSE;
        ztqResetScanState( &sState );
        for( size_t sAt = 0; sAt < sText.size(); sAt += 8191 )
        {
            sSoFar += sText.substr( sAt, 8191 );
            sState.mLineGrows = ( sAt + 8191 < sText.size() ) ? STL_TRUE : STL_FALSE;
            sEnds = ztqScanCommandText( sSoFar.c_str(), 1, &sState );
            if( sState.mLineGrows == STL_TRUE )
            {
                /* all it was given is read: nothing is read again with the next piece */
                EXPECT_EQ( sState.mRead.mPosition, (stlInt64)sSoFar.size() ) << sText.substr( 0, 20 );
            }
        }
        EXPECT_EQ( sEnds, sWholeEnds ) << sText.substr( 0, 20 );
        EXPECT_EQ( sState.mRead.mPosition, sWhole.mRead.mPosition ) << sText.substr( 0, 20 );
        EXPECT_EQ( sState.mRead.mWordAt, sWhole.mRead.mWordAt ) << sText.substr( 0, 20 );
        EXPECT_EQ( sState.mRead.mPsm, sWhole.mRead.mPsm ) << sText.substr( 0, 20 );
    }
}

/* What the server is given of a statement: from its first token to its last, its terminator gone. */
TEST( RecognitionTest, AStatementIsCutToItsTokensWithoutTheCommentsAroundIt )
{
    const struct
    {
        const char * mText;
        char         mTerminator;
        const char * mCut;
    } sCases[] = {
        { "  /* a */ select 1 -- b\n", ';', "select 1" },
        { "select 1; -- b", ';', "select 1" },
        { "select 1; /* b\n c */ // d", ';', "select 1" },
        { "select 1 -- b\n;", ';', "select 1" },
        { "begin\n  null;\nend;\n-- c\n/", '/', "begin\n  null;\nend;" },
        { "select /*+ full(t) */ 1 /* c */ from t;", ';', "select /*+ full(t) */ 1 /* c */ from t" },
        { "/*+ full(t) */ select 1;", ';', "/*+ full(t) */ select 1" },
        { "select 'a; -- b' ;", ';', "select 'a; -- b'" },
        { "-- only a note\n", ';', "" },
        { ";", ';', "" },
        { "", ';', "" },
        /* what closes nothing is no comment to the classifier */
        { "select 1 /* open", ';', "select 1 /* open" },
        { "select 'it", ';', "select 'it" },
        /* a terminator that is the last byte of a longer token: that byte alone goes */
        { "x */", '/', "x *" },
        { "select 1 -- b", '\0', "select 1" },
    };
    for( const auto & sCase : sCases )
    {
        std::string sText = sCase.mText;
        ztqCutStatementText( sText.data(), sCase.mTerminator );
        EXPECT_EQ( std::string( sText.c_str() ), sCase.mCut ) << sCase.mText;
    }
}

TEST( RecognitionTest, OnlyTheListedCommandsRunWithoutAConnection )
{
    const stlInt32 sAllowed[] = { 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 22, 23, 24, 25, 26, 27, 30, 31, 32,
                                  39, 41, 42, 67 };
    for( stlInt32 sId = 0; sId < ZTQ_CMD_TYPE_MAX; sId++ )
    {
        bool sExpected = std::find( std::begin( sAllowed ), std::end( sAllowed ), sId ) != std::end( sAllowed );
        EXPECT_EQ( ztqIsCommandAllowedWithoutConnection( sId ) == STL_TRUE, sExpected ) << sId;
    }
}

TEST( MaskTest, ConnectPasswordsBecomeStarsOfTheirOwnLength )
{
    const struct
    {
        const char * mText;
        const char * mMasked;
    } sCases[] = {
        { "\\connect hedda lumen AS SYSDBA", "\\connect hedda ***** AS SYSDBA" },
        /* every blank that ends a word also separates words */
        { "\\connect hedda\vlumen\n", "\\connect hedda\v*****\n" },
        { "\\connect hedda lumen\f(lion)\n", "\\connect hedda *****\f******\n" },
        { "\\connect\vhedda lumen", "\\connect\vhedda *****" },
        { "\\connect hedda \v\f lumen\r\nselect 1 from dual;", "\\connect hedda \v\f *****\r\nselect 1 from dual;" },
        /* a password written after the user name and a slash */
        { "\\connect U1/secret", "\\connect U1/******" },
        { "\\connect U1/secret other", "\\connect U1/****** *****" },
        /* a comment in front of the command */
        { "/* as admin */ \\connect U1 secret", "/* as admin */ \\connect U1 ******" },
        { "/* a */ /* b */connect U1 secret;", "/* a */ /* b */connect U1 *******" },
        { "-- note\n\\connect U1 secret", "-- note\n\\connect U1 ******" },
        /* the recogniser's backslash in front of that comment */
        { "\\/* a */ connect U1 secret", "\\/* a */ connect U1 ******" },
        { "\\ /* a */ /* b */ connect U1 secret", "\\ /* a */ /* b */ connect U1 ******" },
        /* a comment right after the command word */
        { "connect/**/U9 Sup3rS3cret", "connect/**/U9 ***********" },
        { "\\connect/**/U9 Sup3rS3cret", "\\connect/**/U9 ***********" },
        { "\\connect /* who */ U9 Sup3rS3cret", "\\connect /* who */ U9 ***********" },
        /* a comment after the user name may hold what the scanner takes for the password */
        { "\\connect U9 /* note */ Sup3rS3cret", "\\connect U9 ********** ***********" },
        { "\\connect U9 Sup3r/*x*/S3cret", "\\connect U9 ****************" },
        { "\\connect U9 Sup3r--AS SYSDBA", "\\connect U9 ****************" },
        { "\\connect U9 /* open Sup3rS3cret", "\\connect U9 *******************" },
        /* a password that is one of the words a connect shows elsewhere */
        { "\\connect U8 sysdba", "\\connect U8 ******" },
        { "\\connect U8 ADMIN", "\\connect U8 *****" },
        { "\\connect U8 as", "\\connect U8 **" },
        { "\\connect U8 AS SYSDBA", "\\connect U8 ** ******" },
        { "\\connect U8 as as sysdba", "\\connect U8 ** as sysdba" },
        { "\\connect U8 sysdba AS ADMIN;", "\\connect U8 ****** AS ADMIN;" },
        { "\\connect U8 ;", "\\connect U8 ;" },
        { "connect one_word;", "connect one_word;" },
        { "\\connect U8 ;Sup3r", "\\connect U8 ******" },
        { "\\connect U8 Sup3r ;", "\\connect U8 ***** ;" },
        { "\\connect U8 Sup3r; ", "\\connect U8 ****** " },
        { "\\connect U8 Sup3r ; x", "\\connect U8 ***** * *" },
        { "\\connect U8 Sup3r ;/* x */", "\\connect U8 ***** ;*******" },
        /* any case, any blanks */
        { "CoNnEcT\tU8\t\tSup3r  aS\vSySdBa", "CoNnEcT\tU8\t\t*****  aS\vSySdBa" },
        /* quoted passwords, blanks and doubled quotes inside */
        { "\\connect U8 \"Sup3r S3cret\"", "\\connect U8 **************" },
        { "\\connect U8 \"pw\"\"x\" AS ADMIN", "\\connect U8 ******* AS ADMIN" },
        { "\\connect U8 'Sup3r S3cret' AS SYSDBA", "\\connect U8 ************** AS SYSDBA" },
        { "\\connect U8 'open S3cret", "\\connect U8 ************" },
        /* characters the scanner cuts a word at */
        { "\\connect U8 pa;ss", "\\connect U8 *****" },
        { "\\connect U8 Sup3r$x\xC3\xA4", "\\connect U8 *********" },
        { "\\connect U8 pw (n3w) AS SYSDBA", "\\connect U8 ** ***** AS SYSDBA" },
        { "\\connect U8 pw (n3w", "\\connect U8 ** ****" },
        { "\\connect U8 pw AS SYSDBA more", "\\connect U8 ** AS SYSDBA ****" },
        { "\\connect U8 pw AS hidden", "\\connect U8 ** AS ******" },
        /* no password */
        { "\\connect AS SYSDBA", "\\connect AS SYSDBA" },
        { "\\connect as Sup3r", "\\connect as *****" },
        { "\\connect U8", "\\connect U8" },
        /* wherever a command may begin on the line: after a ";", a comment or a hint's bracket, inside a comment */
        { "select 1 from t1; connect U1 secret", "select 1 from t1; connect U1 ******" },
        { "select 1 from t1; /* x */ connect U1 secret;", "select 1 from t1; /* x */ connect U1 *******" },
        { "*/ connect U1 secret", "*/ connect U1 ******" },
        { "select /*+ full(t1) */ \\connect U1 secret", "select /*+ full(t1) */ \\connect U1 ******" },
        { "-- connect U1 secret", "-- connect U1 ******" },
        { "/* connect U1 secret */ select 1", "/* connect U1 ****** */ select 1" },
        { "/* old: ; connect U1 secret */", "/* old: ; connect U1 ****** */" },
        { "select 1; xa open 'UID=U1;PWD=secret'", "select 1; xa open 'UID=U1;PWD=******'" },
        { "\\ connect U1 secret", "\\ connect U1 ******" },
        /* a word before it on its line, a string around it: no command */
        { "select 'x; connect U1 secret' from t1", "select 'x; connect U1 secret' from t1" },
        { "select a, connect from t1", "select a, connect from t1" },
        { "-- then connect to the server", "-- then connect to the server" },
        /* not a connect command */
        { "select connect from t1", "select connect from t1" },
        { "/* open", "/* open" },
        { "connectable U8 Sup3r", "connectable U8 Sup3r" },
    };
    for( const auto & sCase : sCases )
    {
        std::string sText = sCase.mText;
        ztqMaskConnectText( sText.data() );
        EXPECT_EQ( sText, sCase.mMasked ) << sCase.mText;
    }
}

TEST( MaskTest, AWholeConnectCommandIsMaskedOnEveryLineItSpans )
{
    const struct
    {
        const char * mText;
        bool         mIsConnect;
        const char * mMasked;
    } sCases[] = {
        { "connect hedda\nlumen and more", true, "connect hedda\n***** *** ****" },
        { "\\/* a */\nconnect\nhedda\nlumen AS SYSDBA", true, "\\/* a */\nconnect\nhedda\n***** AS SYSDBA" },
        { "  CONNECT hedda/lumen\n(lion)", true, "  CONNECT hedda/*****\n******" },
        /* the password is the word after the user name on a later line too */
        { "connect U8\n/* c */\nSup3r\nAS\nSYSDBA;", true, "connect U8\n*******\n*****\nAS\nSYSDBA;" },
        { "connect U8 --note\nSup3r;", true, "connect U8 ******\n******" },
        { "connect--x\nU9 Sup3rS3cret", true, "connect--x\nU9 ***********" },
        { "connect U8 \"Sup3r\nS3cret\"", true, "connect U8 ******\n*******" },
        { "connect U8 /* a\nb */ Sup3r", true, "connect U8 ****\n**** *****" },
        { "connect\r\nU8\r\nsysdba\r\n", true, "connect\r\nU8\r\n******\r\n" },
        /* anything else line by line, as ztqMaskConnectText does */
        { "select 1 from t\n\\connect hedda lumen", false, "select 1 from t\n\\connect hedda *****" },
        /* a connect after a statement's first words: over the lines up to the one of its ";" */
        { "select 1\n  from t /* c */ connect hedda\nlumen;\nselect 2;", false,
          "select 1\n  from t /* c */ connect hedda\n******\nselect 2;" },
        { "select 1 from t; /*\n*/ connect hedda lumen;", false, "select 1 from t; /*\n*/ connect hedda ******" },
        { "select connect\nfrom t", false, "select connect\nfrom t" },
    };
    for( const auto & sCase : sCases )
    {
        std::string sText = sCase.mText;
        EXPECT_EQ( ztqIsConnectCommandText( sText.data() ) == STL_TRUE, sCase.mIsConnect ) << sCase.mText;
        ztqMaskConnectCommand( sText.data() );
        EXPECT_EQ( sText, sCase.mMasked ) << sCase.mText;
    }
}

/*
 * A connect command masked line by line as its lines come, each line once,
 * ends as the whole text masked at once: what more text could change was
 * masked again.
 */
TEST( MaskTest, AConnectMaskedAsItsLinesComeEndsAsMaskedWhole )
{
    static const char * const sAtoms[] = {
        "u1", "lumen", " ", "\n", ";", "as", "AS", "sysdba", "admin", "(", ")", "/", "/*", "*/", "--", "'", "\"", "x"
    };
    std::mt19937 sRandom( 71 );

    for( stlInt32 sRound = 0; sRound < 20000; sRound++ )
    {
        std::string sText = ( sRandom() % 2 == 0 ) ? "connect " : "\\connect\n";
        stlInt32    sCount = 1 + (stlInt32)( sRandom() % 14 );
        for( stlInt32 i = 0; i < sCount; i++ )
        {
            sText += sAtoms[sRandom() % STL_ARRAY_SIZE( sAtoms )];
        }
        sText += "\n";

        std::string sWhole = sText;
        ztqMaskConnectCommand( sWhole.data() );

        /* line by line: the text so far, and the masked copy of it */
        ztqConnectMask sMask;
        std::string    sSoFar;
        std::string    sMasked;
        ztqStartConnectMask( sText.c_str(), 0, &sMask );
        for( size_t sAt = 0; sAt < sText.size(); )
        {
            size_t sEnd = sText.find( '\n', sAt ) + 1;
            sSoFar += sText.substr( sAt, sEnd - sAt );
            sMasked += sText.substr( sAt, sEnd - sAt );
            ztqMaskConnectOn( sMasked.data(), sSoFar.c_str(), &sMask );
            sAt = sEnd;
        }
        ASSERT_EQ( sMasked, sWhole ) << "[" << sText << "]";
    }
}

/*
 * Each line of a connect is masked once: inside a block comment over
 * many lines the mask goes on from the line it reached, not from where
 * the comment began.
 */
TEST( MaskTest, AConnectMaskGoesOnFromTheLineItReachedInsideAComment )
{
    for( const std::string & sHead : { std::string( "connect /* who\n" ), std::string( "connect u1 /* the\n" ) } )
    {
        std::string    sText = sHead;
        std::string    sMasked = sHead;
        ztqConnectMask sMask;

        ztqStartConnectMask( sText.c_str(), 0, &sMask );
        ztqMaskConnectOn( sMasked.data(), sText.c_str(), &sMask );
        for( stlInt32 sLine = 0; sLine < 20; sLine++ )
        {
            const std::string sNext = "  a note on the session, line " + std::to_string( sLine ) + "\n";
            size_t            sLineAt = sText.size();

            sText += sNext;
            sMasked += sNext;
            ztqMaskConnectOn( sMasked.data(), sText.c_str(), &sMask );
            EXPECT_GE( sMask.mAt, (stlInt64)sLineAt ) << sHead << "line " << sLine;
        }
        sText += " */ u1 lumen\n";
        sMasked += " */ u1 lumen\n";
        ztqMaskConnectOn( sMasked.data(), sText.c_str(), &sMask );

        std::string sWhole = sText;
        ztqMaskConnectCommand( sWhole.data() );
        EXPECT_EQ( sMasked, sWhole );
    }
}

TEST( MaskTest, PasswordValuesOfAConnectionStringAreFilled )
{
    const struct
    {
        const char * mText;
        char         mFill;
        const char * mMasked;
    } sCases[] = {
        { "HOST=h;UID=u;PWD=secret", ' ', "HOST=h;UID=u;PWD=      " },
        { "pwd=a;PWD = bb ;UID=u", '*', "pwd=*;PWD =****;UID=u" },
        { "PWD={se;cret};UID=u", '*', "PWD={*******};UID=u" },
        { " UID=pwd;XPWD=no;PWD=;DSN=x;", '*', " UID=pwd;XPWD=no;PWD=;DSN=x;" },
        { "PWD=a\nPWD=b", '*', "PWD=*\nPWD=b" },
        { "DSN;PWD=open{", '*', "DSN;PWD=*****" },
        { "", '*', "" },
    };
    for( const auto & sCase : sCases )
    {
        std::string sText = sCase.mText;
        ztqMaskPasswordValues( sText.data(), sCase.mFill );
        EXPECT_EQ( sText, sCase.mMasked ) << sCase.mText;
    }
}

/*
 * The command loop, without a connection: every SQL statement that reaches
 * the runner fails with 40044 and its text, which shows how lines were gathered.
 */
TEST_F( MainTest, SemicolonsInsideQuotesAndCommentsDoNotEndAStatement )
{
    stlStatus   sStatus;
    std::string sOut = RunStream( "select 'a;b\nc' from t1;\n"
                                  "select 1 -- ;\nfrom t2;\n"
                                  "select 1 /* ;\n; */ from t3;\n",
                                  false, &sStatus );
    EXPECT_EQ( sStatus, STL_SUCCESS );
    EXPECT_NE( sOut.find( "connection does not exist: select 'a;b\nc' from t1\n" ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "connection does not exist: select 1 -- ;\nfrom t2\n" ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "connection does not exist: select 1 /* ;\n; */ from t3\n" ), std::string::npos )
        << sOut;
}

TEST_F( MainTest, PsmBlockEndsAtASlashLineAfterASemicolon )
{
    stlStatus   sStatus;
    std::string sOut = RunStream( "BEGIN\n  NULL;\nEND;\n\n-- comment\n/\n"
                                  "BEGIN\n  x := 'a;\n/\nb';\nEND;\n/\n"
                                  "BEGIN\n  NULL;\n  x := 1\n/\n  + 2;\nEND;\n/\n",
                                  false, &sStatus );
    EXPECT_EQ( sStatus, STL_SUCCESS );
    /* the "/" terminator is removed, the ";" before it kept, and the comment lines before it stay with the tool */
    EXPECT_NE( sOut.find( "connection does not exist: BEGIN\n  NULL;\nEND;\n\n" ), std::string::npos ) << sOut;
    EXPECT_EQ( sOut.find( "connection does not exist: BEGIN\n  NULL;\nEND;\n\n-- comment" ), std::string::npos ) << sOut;
    /* a "/" inside a quote opened after a ";" does not end the block */
    EXPECT_NE( sOut.find( "connection does not exist: BEGIN\n  x := 'a;\n/\nb';\nEND;\n\n" ), std::string::npos )
        << sOut;
    /* a line of text without ";" keeps the next "/" as text */
    EXPECT_NE( sOut.find( "connection does not exist: BEGIN\n  NULL;\n  x := 1\n/\n  + 2;\nEND;\n\n" ),
               std::string::npos ) << sOut;
}

TEST_F( MainTest, ContinuationPromptsAreNumberedInThePromptWidth )
{
    stlStrncpy( gZtqPrompt, "abc>", sizeof( gZtqPrompt ) );
    gZtqPromptSize = 4;

    stlStatus   sStatus;
    std::string sOut = RunStream( "select 1\nfrom\nt;\n", true, &sStatus );
    EXPECT_EQ( sStatus, STL_SUCCESS );
    EXPECT_EQ( sOut.rfind( "abc> select 1\n   2 from\n   3 t;\n", 0 ), 0u ) << sOut;

    stlStrncpy( gZtqPrompt, ZTQ_DEFAULT_PROMPT, sizeof( gZtqPrompt ) );
    gZtqPromptSize = stlStrlen( gZtqPrompt );
}

TEST_F( MainTest, CommentLinesBetweenCommandsAreShownAndSkipped )
{
    stlStatus   sStatus;
    std::string sOut = RunStream( "-- only a comment ;\n   \n/* closed ; */ /* twice */\n/* open ;\n; */ select 1;\n",
                                  false, &sStatus );
    EXPECT_EQ( sStatus, STL_SUCCESS );
    EXPECT_NE( sOut.find( "-- only a comment ;\n   \n/* closed ; */ /* twice */\n/* open ;\n" ), std::string::npos )
        << sOut;
    /* the comment over the lines before its first word is no part of the statement run */
    EXPECT_NE( sOut.find( "connection does not exist: select 1\n" ), std::string::npos ) << sOut;
}

/*
 * The statements a script ran unconnected, each as its text's first aWidth
 * characters (after the blanks it begins with, with aFromWords), in order.
 */
static std::vector<std::string> StatementsRun( const std::string & aOut, size_t aWidth = 16, bool aFromWords = false )
{
    std::vector<std::string> sRun;
    const std::string        sHead = "connection does not exist: ";

    for( size_t sAt = aOut.find( sHead ); sAt != std::string::npos; sAt = aOut.find( sHead, sAt + 1 ) )
    {
        size_t sStart = sAt + sHead.size();
        if( aFromWords == true )
        {
            sStart = std::min( aOut.find_first_not_of( " \r\t", sStart ), aOut.size() );
        }
        sRun.push_back( aOut.substr( sStart, std::min<size_t>( aWidth, aOut.find( '\n', sStart ) - sStart ) ) );
    }
    return sRun;
}

TEST_F( MainTest, TheRestOfAnOverLongCommentLineStaysComment )
{
    /* the reader hands a line over in pieces of 8191 characters; a statement is known by its first characters */
    const std::string sFill( 8188, 'x' );
    const struct
    {
        std::string              mScript;
        std::vector<std::string> mRun;
    } sCases[] = {
        { "-- " + sFill + "delete from keep where a = 1;\nselect 2;\n", { "select 2" } },
        { "-- " + sFill + sFill + sFill + "delete from keep where a = 1;\nselect 2;\n", { "select 2" } },
        { "  -- " + sFill + "delete from keep where a = 1;\nselect 2;\n", { "select 2" } },
        { "select 1; -- " + sFill + "delete from keep where a = 1;\nselect 2;\n", { "select 1", "select 2" } },
        { "select 1; // " + sFill + "delete from keep where a = 1;\nselect 2;\n", { "select 1", "select 2" } },

        /* a line cut outside a comment goes on as the same line */
        { "select '" + sFill + "', 3 from t1;\nselect 2;\n", { "select 'xxxx", "select 2" } },
        { "select 1 /* " + sFill + " */, 3 from t1;\n", { "select 1 /* " } },
    };
    for( const auto & sCase : sCases )
    {
        stlStatus   sStatus;
        std::string sOut = RunStream( sCase.mScript, false, &sStatus );
        EXPECT_EQ( sStatus, STL_SUCCESS );
        EXPECT_EQ( StatementsRun( sOut, 12 ), sCase.mRun ) << sCase.mScript.substr( 0, 16 );
    }
}

/*
 * A command ends only at a ";" that the classifier reads as one: "//"
 * comments, hints and the strings inside them hide theirs, and a marker
 * the line reader cuts in two (at 8,191 bytes) is still that marker.
 */
TEST_F( MainTest, ACommandEndsOnlyWhereTheClassifierReadsASemicolon )
{
    /* the first byte of what follows stands at byte 8,191 of its line, the last byte of the reader's first piece */
    auto sAtCut = []( const std::string & aHead, const std::string & aTail )
    {
        return aHead + std::string( 8190 - aHead.size(), ' ' ) + aTail;
    };
    const struct
    {
        std::string              mScript;
        std::vector<std::string> mRun;
    } sCases[] = {
        { "delete from tdel where id = 5 // only the flagged rows;\n  and flag = 1;\nselect 2 from t2;\n",
          { "delete from tdel where id = 5 // only the flagged rows;\n  and flag = 1", "select 2 from t2" } },
        { "select 1 // it's\nfrom t1;\nselect 2 from t2;\n", { "select 1 // it's\nfrom t1", "select 2 from t2" } },
        { "delete /*+ x('a*/;') */ from tdel2 where id = 5\n  and flag = 1;\n",
          { "delete /*+ x('a*/;') */ from tdel2 where id = 5\n  and flag = 1" } },
        { "select /*+ I(T 'a*/b') */ 1 from t1;\nselect 2 from t2;\n",
          { "select /*+ I(T 'a*/b') */ 1 from t1", "select 2 from t2" } },
        /* a hint's own comment and quoted name hide the hint's end, and its ";" ends nothing */
        { "select /*+ a /* c */ \"n*/;\" ; */ 1 from t1;\n", { "select /*+ a /* c */ \"n*/;\" ; */ 1 from t1" } },
        /* a marker the cut splits */
        { sAtCut( "delete from tcut where id = 5", "-- the ; is a note\n  and flag = 1;\n" ),
          { sAtCut( "delete from tcut where id = 5", "-- the ; is a note\n  and flag = 1" ) } },
        { sAtCut( "delete from tcut where id = 5", "// the ; is a note\n  and flag = 1;\n" ),
          { sAtCut( "delete from tcut where id = 5", "// the ; is a note\n  and flag = 1" ) } },
        { sAtCut( "select 1 /* a ;", "*/ from t1;\n" ) + "select 2 from t2;\n",
          { sAtCut( "select 1 /* a ;", "*/ from t1" ), "select 2 from t2" } },
        { sAtCut( "select 1 ", "/* ; */ from t1;\n" ), { sAtCut( "select 1 ", "/* ; */ from t1" ) } },
        { sAtCut( "select", "/*+ ; */ 1 from t1;\n" ), { sAtCut( "select", "/*+ ; */ 1 from t1" ) } },
        { sAtCut( "select /*+ a ;", "*/ 1 from t1;\n" ) + "select 2 from t2;\n",
          { sAtCut( "select /*+ a ;", "*/ 1 from t1" ), "select 2 from t2" } },
        { sAtCut( "select 'it", "''s;' from t1;\n" ), { sAtCut( "select 'it", "''s;' from t1" ) } },
    };
    for( const auto & sCase : sCases )
    {
        for( stlSize sBlock : { (stlSize)0, (stlSize)1 } )
        {
            stlStatus   sStatus;
            std::string sOut = RunStream( sCase.mScript, false, &sStatus, sBlock );
            EXPECT_EQ( sStatus, STL_SUCCESS );
            /* each statement whole, its text up to the error detail's room, and nothing left over to refuse */
            EXPECT_EQ( StatementsRun( sOut ).size(), sCase.mRun.size() ) << sOut.substr( 0, 2000 );
            for( const std::string & sRun : sCase.mRun )
            {
                EXPECT_NE( sOut.find( "connection does not exist: " + sRun.substr( 0, 900 ) ), std::string::npos )
                    << sOut.substr( 0, 2000 );
            }
            EXPECT_EQ( sOut.find( "(40000)" ), std::string::npos ) << sOut.substr( 0, 2000 );
        }
    }
}

/* A command that carries SQL, its statement not yet on its first line, is gathered like SQL. */
TEST_F( MainTest, AnExplainPlanAloneOnItsLineTakesTheStatementOnTheNextLines )
{
    stlStatus   sStatus;
    std::string sOut = RunStream( "\\explain plan\nselect 1 from t1;\n"
                                  "explain plan verbose\nselect 2\nfrom t2;\n"
                                  "\\exec sql\nselect 3 from t3;\n"
                                  "\\explain plan;\nselect 4 from t4;\n",
                                  false, &sStatus );
    EXPECT_EQ( sStatus, STL_SUCCESS );
    EXPECT_NE( sOut.find( "connection does not exist: \\explain plan\nselect 1 from t1\n" ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "connection does not exist: \\explain plan verbose\nselect 2\nfrom t2\n" ), std::string::npos )
        << sOut;
    EXPECT_NE( sOut.find( "connection does not exist: \\exec sql\nselect 3 from t3\n" ), std::string::npos ) << sOut;
    /* with its ";" on the line it is whole, and refused */
    EXPECT_NE( sOut.find( "(40000)" ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "connection does not exist: select 4 from t4\n" ), std::string::npos ) << sOut;
}

/*
 * The classifier's scanner over a whole text: where the first command of
 * it ends (the offset just past its ";"), or npos.  A lone quote and an
 * unclosed block comment outside a hint, and an unclosed hint, are where
 * the command loop waits for more text, before the ";" (aOpen, and npos)
 * and after it alike (aOpen with the ";" found).  Inside a hint a lone
 * quote or "/" "*" is a token as any other.
 */
static size_t ClassifierEnd( const std::string & aText, bool * aOpen, stlRegionMem * aRegion, stlErrorStack * aStack )
{
    std::string          sText = aText;
    ztqSqlParseContext   sContext;
    ztqSqlScanner        sScanner;
    ztqSqlAllocPair      sAllocator;
    void               * sValue;
    stlInt32             sLocation;
    stlInt32             sToken;
    bool                 sInHint = false;
    size_t               sEnd = std::string::npos;

    *aOpen = false;
    ztqSqlInitParseContext( &sContext, &sScanner, &sAllocator, sText.data(), aRegion, aStack );
    while( ( sToken = ztqSqllex( &sValue, &sLocation, &sScanner ) ) != ZTQ_TOKEN_END )
    {
        if( ( sInHint == false ) &&
            ( ( sToken == ZTQ_TOKEN_QUOTE ) || ( sToken == ZTQ_TOKEN_DOUBLE_QUOTE ) ||
              ( ( sToken == ZTQ_TOKEN_SOLIDUS ) && ( sText[sLocation + 1] == '*' ) ) ) )
        {
            *aOpen = true;
            return sEnd;
        }
        if( sInHint == true )
        {
            sInHint = ( sToken != ZTQ_TOKEN_HINT_END );
        }
        else if( sToken == ZTQ_TOKEN_HINT_BEGIN )
        {
            sInHint = true;
        }
        else if( ( sToken == ZTQ_TOKEN_SEMICOLON ) && ( sEnd == std::string::npos ) )
        {
            sEnd = sLocation + 1;
        }
    }
    *aOpen = sInHint;
    return sEnd;
}

/* The seed of a random sweep: VEL_SWEEP_SEED when set, so that a run over many seeds can be made, else aSeed. */
static unsigned SweepSeed( unsigned aSeed )
{
    const char * sSeed = getenv( "VEL_SWEEP_SEED" );

    return ( ( sSeed != NULL ) && ( sSeed[0] != '\0' ) ) ? (unsigned)strtoul( sSeed, NULL, 10 ) : aSeed;
}

/*
 * The model: however the text arrives in pieces, the loop ends the command
 * where the classifier's scanner, reading the whole text, reads its ";".
 */
TEST_F( MainTest, TheLoopAndTheClassifierAgreeWhereACommandEnds )
{
    static const char * const sAtoms[] = {
        "a", "1", " ", "\n", ";", "'", "''", "\"", "--", "//", "/*", "*/", "/*+", "-", "/", "*", "+", "x'0a'", "e", "/*/"
    };
    std::mt19937 sRandom( SweepSeed( 20261216 ) );
    stlInt32     sEnds = 0;

    for( stlInt32 sRound = 0; sRound < 20000; sRound++ )
    {
        std::string sText;
        stlInt32    sCount = 1 + (stlInt32)( sRandom() % 24 );
        for( stlInt32 i = 0; i < sCount; i++ )
        {
            sText += sAtoms[sRandom() % STL_ARRAY_SIZE( sAtoms )];
        }

        bool   sOpen;
        size_t sExpected = ClassifierEnd( sText, &sOpen, &mRegion, &mErrorStack );

        /* the text in pieces cut anywhere, the last piece first on its own */
        for( stlInt32 sWay = 0; sWay < 2; sWay++ )
        {
            ztqScanState sState;
            std::string  sSoFar;
            size_t       sAt    = 0;
            size_t       sFound = std::string::npos;

            ztqResetScanState( &sState );
            while( sAt < sText.size() )
            {
                size_t sPiece = ( sWay == 0 ) ? sText.size() : 1 + sRandom() % 4;
                sSoFar += sText.substr( sAt, sPiece );
                sAt += sPiece;
                sState.mLineGrows = ( sAt < sText.size() ) ? STL_TRUE : STL_FALSE;
                if( ztqScanCommandText( sSoFar.c_str(), 1, &sState ) == STL_TRUE )
                {
                    sFound = (size_t)sState.mRead.mEndAt;
                }
            }
            ASSERT_EQ( sFound, sExpected ) << "[" << sText << "] in pieces: " << sWay;
            /* after its ";" the command goes on while the rest leaves a comment, hint, string or name open */
            if( sFound != std::string::npos )
            {
                EXPECT_EQ( ztqIsStatementComplete( &sState ) == STL_FALSE,
                           sOpen || ( ( sState.mRead.mQuote == ZTQ_SCAN_SINGLE_QUOTE ) && ( sText.back() == '\'' ) ) )
                    << "[" << sText << "] in pieces: " << sWay;
            }
            else
            {
                /*
                 * what the classifier would not read whole is what the loop
                 * waits in; the loop waits in a string too whose closing
                 * quote ends the text, as another quote may double it
                 */
                bool sWaits = ( sState.mRead.mQuote == ZTQ_SCAN_SINGLE_QUOTE ) ||
                              ( sState.mRead.mQuote == ZTQ_SCAN_DOUBLE_QUOTE ) ||
                              ( sState.mRead.mQuote == ZTQ_SCAN_BLOCK_COMMENT );
                EXPECT_EQ( sWaits, sOpen || ( ( sState.mRead.mQuote == ZTQ_SCAN_SINGLE_QUOTE ) && ( sText.back() == '\'' ) ) )
                    << "[" << sText << "]";
            }
        }
        sEnds += ( sExpected != std::string::npos ) ? 1 : 0;
        STL_INIT_ERROR_STACK( &mErrorStack );
    }
    /* the texts reach both outcomes often */
    EXPECT_GT( sEnds, 2000 );
    EXPECT_LT( sEnds, 16000 );
}

/*
 * A line is one line whatever its length: a "--" or "//" whose first byte
 * is the last of the reader's first piece still makes the rest of the line
 * a comment after the ";", and two statements on one line are one command,
 * refused whole, wherever the reader cut.
 */
TEST_F( MainTest, TheRestOfALineCutInAMarkerAfterASemicolonStaysComment )
{
    const std::string sHead = "select 1 from t1;";
    const std::string sPad( 8190 - sHead.size(), ' ' );
    const struct
    {
        std::string              mTail;
        size_t                   mRefused;
        std::vector<std::string> mRun;
    } sCases[] = {
        { "--delete from keep where a = 1;\n", 0, { "select 1 from t1", "select 2 from t2" } },
        { "//delete from keep where a = 1;\n", 0, { "select 1 from t1", "select 2 from t2" } },
        /* a "-" that is no comment begins a second statement on the line: the line is refused whole */
        { "-+ from keep;\n", 1, { "select 2 from t2" } },
        { "select 3 from keep;\n", 1, { "select 2 from t2" } },
    };
    for( const auto & sCase : sCases )
    {
        for( stlSize sBlock : { (stlSize)0, (stlSize)1 } )
        {
            stlStatus   sStatus;
            std::string sOut = RunStream( sHead + sPad + sCase.mTail + "select 2 from t2;\n", false, &sStatus, sBlock );
            size_t      sRefused = 0;
            for( size_t sAt = sOut.find( "(40000)" ); sAt != std::string::npos; sAt = sOut.find( "(40000)", sAt + 1 ) )
            {
                sRefused++;
            }
            EXPECT_EQ( sRefused, sCase.mRefused ) << sCase.mTail;
            EXPECT_EQ( StatementsRun( sOut ), sCase.mRun ) << sCase.mTail;
        }
    }
}

/* Whether the sweeps run whole (VEL_FULL_SWEEPS set, and not to 0) rather than as a sample. */
static bool FullSweeps()
{
    const char * sFull = getenv( "VEL_FULL_SWEEPS" );

    return ( sFull != NULL ) && ( sFull[0] != '\0' ) && ( std::string( sFull ) != "0" );
}

/* How often aNeedle stands in aText. */
static size_t CountOf( const std::string & aText, const std::string & aNeedle )
{
    size_t sCount = 0;

    for( size_t sAt = aText.find( aNeedle ); sAt != std::string::npos; sAt = aText.find( aNeedle, sAt + 1 ) )
    {
        sCount++;
    }
    return sCount;
}

/*
 * A comment-only line is one whatever its kind: a "//" line, like a "--"
 * line, neither splits the PSM block after it nor swallows the tool
 * command after it, and a hint line is read as the classifier reads it.
 */
TEST_F( MainTest, ACommentLineOfAnyKindLeavesTheBlockOrToolCommandAfterItAsItIs )
{
    const std::string sLeads[] = {
        "// fill the table\n", "-- fill the table\n", "// fill; the table\n", "// it's the table\n",
        "/*+ 'it*/s' */\n", "/* a ; */ // and 'more\n", "  // indented\n", "/* a */ /*+ \"b*/\" */ -- c;\n",
    };
    const std::string sBlocks[] = {
        "begin\ninsert into tr4 values (1);\ninsert into tr4 values (2);\nend;\n/\n",
        "declare\n  v integer;\nbegin\ninsert into tr4 values (1);\ninsert into tr4 values (2);\nend;\n/\n",
        "create procedure p4 as\nbegin\ninsert into tr4 values (1);\ninsert into tr4 values (2);\nend;\n/\n",
    };
    for( const std::string & sLead : sLeads )
    {
        for( const std::string & sBlock : sBlocks )
        {
            stlStatus   sStatus;
            std::string sOut = RunStream( sLead + sBlock + "select 3 from t3;\n", false, &sStatus );
            /* the block whole, the "/" removed, then the next statement: nothing refused, no body statement alone */
            EXPECT_NE( sOut.find( "connection does not exist: " + sBlock.substr( 0, sBlock.size() - 2 ) ),
                       std::string::npos ) << sLead << sOut;
            EXPECT_EQ( StatementsRun( sOut, 30 ),
                       ( std::vector<std::string>{ sBlock.substr( 0, sBlock.find( '\n' ) ), "select 3 from t3" } ) )
                << sLead << sOut;
            EXPECT_EQ( sOut.find( "(40000)" ), std::string::npos ) << sLead << sOut;
        }

        for( const char * sTool : { "\\set linesize 100\n", "set linesize 100\n", "SET LINESIZE 100;\n" } )
        {
            stlStatus   sStatus;
            gZtqLineSize = 80;
            std::string sOut = RunStream( sLead + sTool + "select 1 as one from dual;\n", false, &sStatus );
            EXPECT_EQ( gZtqLineSize, 100 ) << sLead << sTool << sOut;
            EXPECT_EQ( StatementsRun( sOut, 40 ), std::vector<std::string>{ "select 1 as one from dual" } )
                << sLead << sOut;
            EXPECT_EQ( sOut.find( "ERR-" + std::string( "42000(40000)" ) ), std::string::npos ) << sLead << sOut;
        }
    }
    gZtqLineSize = ZTQ_DEFAULT_LINE_SIZE;
}

/*
 * The reader hands a line of more than 8,191 bytes over in pieces; the loop
 * runs what the whole line says, as it does for the same line short: a
 * comment, hint, string or quoted name after a ";" that runs past the cut,
 * a comment line after a block's END whose marker the cut splits, a second
 * statement on the line.  Each shape is tried with its critical byte at
 * every index around the first and the second cut.
 */
TEST_F( MainTest, ALineLongerThanTheReadersPiecesRunsAsTheSameLineShort )
{
    const std::string sNext = "insert into tr1 values (2);\ninsert into tr1 values (3);\n";
    const struct
    {
        std::string              mHead;    /* before the filler */
        std::string              mTail;    /* after it: its first byte is the one moved across the cut */
        bool                     mAllRun;  /* every statement runs; else only the one after the line */
        char                     mFiller = 0;   /* what fills the line up to the cut, when not the usual */
        int                      mRuns = -1;    /* how many statements run, when neither */
        const char *             mSecret = nullptr;   /* a password the line holds, which nothing shows */
    } sShapes[] = {
        { "insert into tr1 values (1); /* note: ", " it's the first row */\n", true },
        { "insert into tr1 values (1); /* note: ", "*/ -- it's\n", true },
        { "insert into tr1 values (1); -- note: ", " it's the first row\n", true },
        { "insert into tr1 values (1); // note: ", " it's the first row\n", true },
        { "insert into tr1 values (1);", "-- note\n", true },
        { "insert into tr1 values (1);", "// note\n", true },
        { "insert into tr1 values (1);", "/* note */\n", true },
        { "insert into tr1 values (1); /*+ note: ", " it's */\n", false },
        { "insert into tr1 values (1); 'note: ", " it''s'\n", false },
        { "insert into tr1 values (1); \"note: ", " it's\"\n", false },
        { "insert into tr1 values (1);", "insert into tr1 values (9);\n", false },
        /* inside a block: the line between END; and "/" */
        { "begin\ninsert into tr1 values (1);\nend;\n", "-- note\n/\n", true },
        { "begin\ninsert into tr1 values (1);\nend;\n", "// note\n/\n", true },
        { "begin\ninsert into tr1 values (1);\nend;\n", "/* note */\n/\n", true },
        { "begin\ninsert into tr1 values (1);\nend;\n-- ", " note ; it's\n/\n", true },
        { "begin\ninsert into tr1 values (1);\nend; /* ", " */\n/\n", true },
        /* a block on one line: its ";" in the reader's first piece still counts for the "/" line */
        { "begin insert into tr1 values (1); end; -- ", " note\n/\n", true },
        /* a carriage return is a blank: before a statement, after a comment and before a block */
        { "/* a note on the row that comes next", " */\rinsert into tr1 values (1);\n", true },
        { "/* a note on the block that follows", " */\rbegin\ninsert into tr1 values (1);\nend;\n/\n", true },
        /* the first words after a block comment over lines, or after blanks */
        { "/* a\n note on the width of the lines", " */ set linesize 100\ninsert into tr1 values (1);\n", true },
        { "/* a\n note */", "set linesize 100\ninsert into tr1 values (1);\n", true, ' ' },
        { "", "\\set linesize 100\ninsert into tr1 values (1);\n", true, ' ' },
        { "/* a\n note on the block */", "begin\ninsert into tr1 values (1);\nend;\n/\n", true, ' ' },
        /* a lone quote in a hint, of a statement and alone on its line */
        { "delete /*+ no index, it is small, it's", " small */ from tr1 where a = 1;\n", true },
        { "/*+ it's", " a note */\ninsert into tr1 values (1);\n", true },
        /* a block holding a NUL byte is refused whole; one holding bytes that are no UTF-8 runs */
        { "begin\ninsert into tr1 values (1);\nnull\0;\nend;\n-- "s, " note\n/\n", false },
        { "begin\ninsert into tr1 values ('\xff\xfe');\nend; /* ", " */\n/\n", true },
        /* a block comment opened after a ";" runs over lines holding what would be commands, all of this one */
        { "insert into tr1 values (1);", "/* put aside\ndelete from keep;\n/\n\\quit\n*/\n", true },
        { "insert into tr1 values (1); /* put aside", " it's\ndelete from keep;\n*/ -- done\n", true },
        /* "/\*\/" in a hint is a "/" and the hint's end */
        { "delete /*+ full(tr1) index(tr1 ix1) ", "/*/ from tr1 where a = 1;\n", true },
        /* a NUL byte inside a block's first word or a comment before it refuses the whole block */
        { "", "beg\0in\ninsert into tr1 values (1);\nend;\n/\n"s, false, ' ' },
        { "", "decl\0are v integer;\nbegin\ninsert into tr1 values (1);\nend;\n/\n"s, false, ' ' },
        { "", "/*\0+ the block */ begin\ninsert into tr1 values (1);\nend;\n/\n"s, false, ' ' },
        /* a byte-order mark before the line */
        { "\xEF\xBB\xBF/* a note on the row that comes next", " */ insert into tr1 values (1);\n", true },
        /*
         * a NUL byte beside or inside a two-byte token neither makes it nor ends a comment, nor parts a word:
         * the line is refused, and what comes after it runs as the bytes on either side read
         */
        { "insert into tr1 values (1) ", "-\0- a note ;\n"s, false, ' ' },
        { "insert into tr1 values (1) ", "--\0 a note ;\n"s, false, ' ', 1 },
        { "insert into tr1 values (1) ", "\0-- a note ;\n"s, false, ' ', 1 },
        { "insert into tr1 values (1) ", "/\0/ a note ;\n"s, false, ' ' },
        { "insert into tr1 values (1); ", "/\0* put aside\n"s, false, ' ' },
        { "insert into tr1 values (1); ", "/*\0 put aside\ndelete from keep;\n*/\n"s, false, ' ' },
        { "insert into tr1 values (1); /* put aside ", "*\0/\ndelete from keep;\n*/\n"s, false },
        { "insert into tr1 values (1) ", "/\0*+ a note */;\n"s, false, ' ' },
        { "insert into tr1 values ('it", "'\0's ; x');\n"s, false },
        { "select 1 from tr1 where 1 ", "<\0> 2;\n"s, false, ' ' },
        { "begin\n  v ", ":\0= 1;\n  delete from keep;\nend;\n/\n"s, false, ' ' },
        { "", "sel\0ect 1 from tr1;\n"s, false, ' ' },
        /* a connect or an \\xa open after a comment or a statement on its line, in a comment after a ";" */
        { "insert into tr1 values (1); /* who ", "*/ connect U9 Sup3rCut;\n", false, 0, -1, "Sup3rCut" },
        { "insert into tr1 values (1); /* who */ ", "connect U9 Sup3rCut;\n", false, ' ', -1, "Sup3rCut" },
        { "insert into tr1 values (1); /* the branch */ ", "xa open 'DSN=D;UID=U9;PWD=Sup3rCut';\n", false, ' ', -1,
          "Sup3rCut" },
        { "select a\n  from tr1 /* who */ ", "\\connect U9\nSup3rCut;\n", false, ' ', -1, "Sup3rCut" },
        { "-- a note; ", "connect U9 Sup3rCut ; it's\n", false, ' ', -1, "Sup3rCut" },
        { "insert into tr1 values (1); /* ", "connect U9 Sup3rCut\n*/\n", true, ' ', -1, "Sup3rCut" },
    };
    bool sFull = FullSweeps();

    for( const auto & sShape : sShapes )
    {
        /* blanks before a marker or a statement, else letters of the comment, string or name */
        const char  sFiller = ( sShape.mFiller != 0 ) ? sShape.mFiller :
                              ( ( sShape.mTail[0] == '-' ) || ( sShape.mTail[0] == '/' ) || ( sShape.mTail[0] == 'i' ) ) ?
                              ' ' : 'q';
        /* the short copy: what the line says */
        stlStatus   sStatus;
        std::string sShort    = RunStream( sShape.mHead + std::string( 2, sFiller ) + sShape.mTail + sNext, false,
                                           &sStatus );
        auto        sShortRun = StatementsRun( sShort, 26, true );
        if( sShape.mRuns >= 0 )
        {
            EXPECT_EQ( sShortRun.size(), (size_t)sShape.mRuns ) << sShape.mHead << sShort;
        }
        else if( sShape.mAllRun == true )
        {
            EXPECT_EQ( sShortRun.size(), 3u ) << sShape.mHead << sShort;
            EXPECT_EQ( CountOf( sShort, "(40000)" ), 0u ) << sShape.mHead << sShort;
        }
        else
        {
            EXPECT_EQ( sShortRun.size(), 2u ) << sShape.mHead << sShort;
        }
        if( sShape.mTail.find( '\0' ) != std::string::npos )
        {
            EXPECT_EQ( CountOf( sShort, "(40068)" ), 1u ) << sShape.mHead << sShort;
        }
        if( sShape.mSecret != nullptr )
        {
            EXPECT_EQ( CountOf( sShort, sShape.mSecret ), 0u ) << sShape.mHead << sShort;
        }

        const size_t sLineStart = sShape.mHead.rfind( '\n' ) + 1;
        for( size_t sCut : { (size_t)8191, (size_t)16382 } )
        {
            for( size_t sIndex = sCut - 6; sIndex <= sCut + 4; sIndex++ )
            {
                /* the tail's first byte at index sIndex of its line, from 0: the first piece ends before index 8191 */
                std::string sFill( sIndex - ( sShape.mHead.size() - sLineStart ), sFiller );
                std::string sScript = sShape.mHead + sFill + sShape.mTail + sNext;
                bool        sSlow   = sFull || ( sIndex == sCut - 1 ) || ( sIndex == sCut );
                for( stlSize sBlock : { (stlSize)0, (stlSize)1 } )
                {
                    if( ( sBlock == 1 ) && ( sSlow == false ) )
                    {
                        continue;
                    }
                    std::string sOut = RunStream( sScript, false, &sStatus, sBlock );
                    EXPECT_EQ( sStatus, STL_SUCCESS );
                    auto sRun = StatementsRun( sOut, 26, true );
                    /* the same statements run, the long one known by its first bytes */
                    EXPECT_EQ( sRun, sShortRun ) << sShape.mHead << " at " << sIndex << " block " << sBlock;
                    EXPECT_EQ( CountOf( sOut, "(40000)" ), CountOf( sShort, "(40000)" ) )
                        << sShape.mHead << " at " << sIndex;
                    EXPECT_EQ( CountOf( sOut, "(40071)" ), 0u ) << sShape.mHead << " at " << sIndex;
                    EXPECT_EQ( CountOf( sOut, "(40068)" ), CountOf( sShort, "(40068)" ) ) << sShape.mHead << " at " << sIndex;
                    if( sShape.mSecret != nullptr )
                    {
                        EXPECT_EQ( CountOf( sOut, sShape.mSecret ), 0u ) << sShape.mHead << " at " << sIndex;
                    }
                    STL_INIT_ERROR_STACK( &mErrorStack );
                }
            }
        }
    }
}

/*
 * A comment line between commands is read past piece by piece, not kept:
 * it is shown as it is, and one whose start the echo masks (it holds what
 * looks like a connect) is masked to its end, as the line whole would be.
 */
TEST_F( MainTest, ACommentLineReadPastIsShownAsTheLineWhole )
{
    const std::string sLong( 20000, 'c' );
    const std::string sLines[] = { "-- " + sLong + "\n", "  // " + sLong + "\r\n", "/* a */\r-- " + sLong + "\n" };

    for( const std::string & sLine : sLines )
    {
        stlStatus   sStatus;
        std::string sOut = RunStream( sLine + "select 1 from t1;\n", false, &sStatus );
        EXPECT_EQ( sStatus, STL_SUCCESS );
        EXPECT_EQ( sOut.rfind( sLine + "select 1 from t1;\n", 0 ), 0u ) << sLine.substr( 0, 12 );
        EXPECT_EQ( StatementsRun( sOut ), std::vector<std::string>{ "select 1 from t1" } ) << sLine.substr( 0, 12 );
    }

    stlStatus   sStatus;
    std::string sOut = RunStream( "/* a */ -- connect hedda lumen " + sLong + " lumen\nselect 1 from t1;\n", false,
                                  &sStatus );
    EXPECT_EQ( sOut.find( "lumen" ), std::string::npos ) << sOut.substr( 0, 200 );
    EXPECT_EQ( StatementsRun( sOut ), std::vector<std::string>{ "select 1 from t1" } );
}

/* A continuation prompt counts lines, however long a line is. */
TEST_F( MainTest, ContinuationPromptsCountLinesNotPieces )
{
    stlStrncpy( gZtqPrompt, "abc>", sizeof( gZtqPrompt ) );
    gZtqPromptSize = 4;

    const std::string sLong( 20000, 'x' );
    stlStatus         sStatus;
    std::string       sOut = RunStream( "select 1,\n'" + sLong + "'\nfrom t;\nselect 2;\n", true, &sStatus );
    EXPECT_EQ( sStatus, STL_SUCCESS );
    EXPECT_EQ( sOut.rfind( "abc> select 1,\n   2 '" + sLong + "'\n   3 from t;\n", 0 ), 0u ) << sOut.substr( 0, 200 );
    EXPECT_NE( sOut.find( "abc> select 2;\n" ), std::string::npos );
    EXPECT_EQ( sOut.find( "   4 " ), std::string::npos );

    stlStrncpy( gZtqPrompt, ZTQ_DEFAULT_PROMPT, sizeof( gZtqPrompt ) );
    gZtqPromptSize = stlStrlen( gZtqPrompt );
}

/* A command left open in an imported file is reported with the file's name as well as its line. */
TEST_F( MainTest, ACommandLeftOpenInAnImportedFileNamesTheFile )
{
    const std::string sInner = WriteFile( "left_open.sql", "select 1 from t1;\nselect 2\n" );
    stlStatus         sStatus;
    std::string       sOut = RunStream( "\\i '" + sInner + "'\nselect 3\nfrom t3", false, &sStatus );
    EXPECT_EQ( sStatus, STL_SUCCESS );
    EXPECT_NE( sOut.find( "(40071): unterminated command at line 2 of \"" + sInner +
                          "\": the input ends before its \";\" and the command is not run" ),
               std::string::npos ) << sOut;
    /* the tool's own input names no file */
    EXPECT_NE( sOut.find( "(40071): unterminated command at line 2: the input ends before its \";\"" ),
               std::string::npos ) << sOut;
    EXPECT_EQ( StatementsRun( sOut ), std::vector<std::string>{ "select 1 from t1" } ) << sOut;
}

/* The numbers of the lines that the loop refused for a NUL byte, in order. */
static std::vector<int> NulLinesRefused( const std::string & aOut )
{
    std::vector<int>  sLines;
    const std::string sHead = "ERR-HY000(40068): line ";

    for( size_t sAt = aOut.find( sHead ); sAt != std::string::npos; sAt = aOut.find( sHead, sAt + 1 ) )
    {
        sLines.push_back( atoi( aOut.c_str() + sAt + sHead.size() ) );
    }
    return sLines;
}

/*
 * Random scripts: statements, PSM blocks and tool commands, with comment
 * lines of every kind before and inside them ("--", "//", block comments
 * and hints, holding ";" and quotes), lines whose length falls around the
 * reader's cuts at 8,191 and 16,382 bytes, carriage returns inside lines,
 * block comments over several lines before a command's first word (and
 * hints holding a lone quote before a tool command), blocks holding
 * bytes that are no UTF-8 or a NUL byte, and a byte-order mark.  The loop
 * runs exactly the commands the file holds, in order, each with its whole
 * text, and refuses a block holding a NUL byte whole, naming its line.
 */
class RandomScript
{
public:
    explicit RandomScript( std::mt19937 & aRandom ) : mRandom( aRandom ) {}

    std::string mScript;
    std::vector<std::string> mRun;       /* what each command hands the runner, in order */
    std::vector<int>         mRefused;   /* the lines refused for a NUL byte, in order */
    std::vector<std::string> mSecrets;   /* passwords of connects after comments and statements: never shown */
    size_t                   mSyntaxErrors = 0;   /* commands the classifier refuses (a connect after a statement) */
    size_t                   mNuls = 0;           /* NUL bytes put beside a two-byte token or into a word */

    void Build( int aCommands )
    {
        if( Pick( 4 ) == 0 )
        {
            mScript += "\xEF\xBB\xBF";
        }
        for( int sId = 1; sId <= aCommands; sId++ )
        {
            size_t sKind    = Pick( 6 );
            int    sNulLine = 0;
            while( Pick( 3 ) == 0 )
            {
                /* a NUL in a comment line before a command of one command's lines: the command goes with it */
                if( ( sNulLine == 0 ) && ( sKind < 4 ) && ( Pick( 5 ) == 0 ) )
                {
                    sNulLine = NextLine();
                    mScript += CommentLine( true, true );
                    continue;
                }
                mScript += CommentLine( true );
            }

            size_t sRuns    = mRun.size();
            size_t sRefused = mRefused.size();
            switch( sKind )
            {
                case 0:
                    Statement( sId );
                    break;
                case 1:
                    Block( sId );
                    break;
                case 2:
                    ToolCommand( sId );
                    break;
                case 3:
                    LongStatement( sId );
                    break;
                case 4:
                    NulCommand( sId );
                    break;
                default:
                    ConnectAfterComment( sId );
                    break;
            }
            if( sNulLine > 0 )
            {
                mRun.resize( sRuns );
                mRefused.resize( sRefused );
                mRefused.push_back( sNulLine );
            }
        }
    }

private:
    size_t Pick( size_t aCount ) { return mRandom() % aCount; }

    /* the number the next line of the script will have */
    int NextLine() const { return 1 + (int)std::count( mScript.begin(), mScript.end(), '\n' ); }

    /* a padding that brings a line of aSoFar bytes to a random length, often around a cut */
    std::string Pad( size_t aSoFar, char aFill )
    {
        size_t sTarget;
        switch( Pick( 4 ) )
        {
            case 0:
                sTarget = 8191 - 8 + Pick( 17 );
                break;
            case 1:
                sTarget = 16382 - 8 + Pick( 17 );
                break;
            default:
                sTarget = aSoFar + Pick( 30 );
                break;
        }
        return std::string( ( sTarget > aSoFar ) ? sTarget - aSoFar : 0, aFill );
    }

    /*
     * A line holding comments only, of any kind, sometimes long, with a
     * carriage return among its blanks; a hint only between commands
     * (inside one the grammar takes it for a hint), a lone quote in it.
     */
    std::string CommentLine( bool aBetween = false, bool aNul = false )
    {
        static const char * const sHeads[] = { "-- note ; it's ", "// note ; \"q ", "/* note ; ' ", "/*+ 'it*/s' ; ",
                                               "/* a */ -- b ; '", "  // c '; ", "", "/* cr */\r-- d ",
                                               " \r /* e */ ", "/*+ it's ; " };
        static const char * const sTails[] = { "\n", "\n", " */\n", " */\n", "\n", "\n", "\n", "\n", "\r\n", " */\n" };
        size_t      sKind = Pick( STL_ARRAY_SIZE( sHeads ) );
        if( ( ( sKind == 3 ) || ( sKind == 9 ) ) && ( aBetween == false ) )
        {
            sKind = 2;
        }
        std::string sHead = sHeads[sKind] + ( aNul ? std::string( 1, '\0' ) : std::string() );
        return sHead + Pad( sHead.size() + 4, ( ( sKind == 6 ) || ( sKind == 8 ) ) ? ' ' : 'n' ) + sTails[sKind];
    }

    /*
     * What may stand before a command's first word on its lines: nothing,
     * blanks with a carriage return, or a block comment over several lines
     * (with aHint, a hint holding a lone quote may stand there too).
     */
    std::string Lead( bool aHint )
    {
        switch( Pick( aHint ? 5 : 4 ) )
        {
            case 0:
                return "   \r";
            case 1:
                return "/* a note ; it's\n  over " + Pad( 10, 'o' ) + "\n  lines */ ";
            case 2:
                return "/* a note\r*/ ";
            case 4:
                return "/*+ it's a hint\n  " + Pad( 2, 'h' ) + " ; */\r";
            default:
                return "";
        }
    }

    /*
     * what may follow a ";" on its line: nothing, blanks or a comment running
     * past a cut, or a block comment running over lines that hold what would
     * be commands (";" and "/" lines, a DELETE, a block), all part of this one
     */
    std::string AfterSemicolon( bool aNoCommentEnd = false )
    {
        static const size_t sWithoutEnd[] = { 0, 1, 2, 4 };
        /* never a ";" last: the runner takes a last ";" for the terminator, wherever it stands */
        static const char * const sHeads[] = { "", " -- it's ; c ", " // \"x ; c ", " /* it's ; c ", "   ",
                                               " /* put aside ; ", " /*" };
        static const char * const sTails[] = { "", "", "", " */", "",
                                               "\ndelete from keep;\n/\n;\nbegin\n  null;\nend;\n/\n it's */",
                                               "\n\\quit\n*/ -- done" };
        size_t      sKind = aNoCommentEnd ? sWithoutEnd[Pick( STL_ARRAY_SIZE( sWithoutEnd ) )] :
                                            Pick( STL_ARRAY_SIZE( sHeads ) );
        std::string sHead = sHeads[sKind];
        return ( sKind == 0 ) ? "" : sHead + Pad( 40, ( sKind == 4 ) ? ' ' : 'm' ) + sTails[sKind];
    }

    void Statement( int aId )
    {
        std::string sText;
        std::string sLead   = Lead( false );
        bool        sInsert = ( Pick( 3 ) != 0 );
        if( sInsert == false )
        {
            /* a hint in which "/\*\/" is a "/" and the hint's end, inline or on a line of its own */
            sText = std::string( "delete" ) + ( ( Pick( 2 ) == 0 ) ? " " : "\n" ) + "/*+ full(t" + std::to_string( aId ) +
                    ") /*/" + ( ( Pick( 2 ) == 0 ) ? " " : "\n" ) + "from t" + std::to_string( aId ) + " where a = " +
                    std::to_string( aId );
        }
        else
        {
            sText = "insert into t" + std::to_string( aId ) + "\r values (" + std::to_string( aId ) + ")";
        }
        if( ( sInsert == true ) && ( Pick( 2 ) == 0 ) )
        {
            /* over lines, a comment line among them */
            sText += "\n" + CommentLine() + "  , (0)";
        }
        /* a "*\/" after the "/\*\/" would make it a comment's start to the classifier: none here */
        /* the comments before its first word and after its ";" are no part of what runs */
        mScript += sLead + sText + ";" + AfterSemicolon( sInsert == false ) + "\n";
        mRun.push_back( sText );
    }

    void LongStatement( int aId )
    {
        std::string sHead = "insert into t" + std::to_string( aId ) + " values ('";
        std::string sText = sHead + Pad( sHead.size(), Pick( 2 ) == 0 ? 's' : ';' ) + "', '--', '/*')";
        mScript += sText + ";\n";
        mRun.push_back( sText );
    }

    /*
     * a block, at times with bytes that are no UTF-8 in it, or a NUL byte
     * that refuses it whole: in its body, inside its first word (BEGIN or
     * DECLARE) or inside a comment before it
     */
    void Block( int aId )
    {
        static const std::string sStarts[] = { "begin", "begin", "beg\0in"s, "/*\0+ b */ begin"s,
                                               "decl\0are v integer;\nbegin"s, "begin", "begin" };
        std::string sLead  = Lead( false );
        int         sFirst = NextLine() + (int)std::count( sLead.begin(), sLead.end(), '\n' );
        size_t      sBytes = Pick( STL_ARRAY_SIZE( sStarts ) );
        std::string sOdd   = ( sBytes == 0 ) ? std::string( "\xff\xfe" ) : ( sBytes == 1 ) ? std::string( 1, '\0' ) : "";
        std::string sBlock = sStarts[sBytes] + " -- b" + std::to_string( aId ) + "\n  insert into t" + std::to_string( aId ) +
                             " values ('1" + sOdd + "');\n" + ( Pick( 2 ) == 0 ? CommentLine() : "" ) + "end;";
        std::string sText  = sLead + sBlock + AfterSemicolon() + "\n";
        while( Pick( 2 ) == 0 )
        {
            sText += CommentLine();
        }
        mScript += sText + "/\n";
        if( sBytes == 1 )
        {
            mRefused.push_back( sFirst + 1 );
        }
        else if( ( sBytes >= 2 ) && ( sBytes <= 4 ) )
        {
            mRefused.push_back( sFirst );
        }
        else
        {
            mRun.push_back( sBlock );
        }
    }

    /*
     * A command with a NUL byte inside, before or after a two-byte token
     * ("--", "//", "/\*", "*\/", a hint's mark, a doubled quote, the
     * operators), or inside a word: the NUL never makes the token, ends a
     * comment nor parts a word, so the command whose lines hold it is
     * refused, its first NUL line named, and what follows runs as the bytes
     * on either side of the NUL read.
     */
    void NulCommand( int aId )
    {
        static const char * const sOperators[] = { "..", "<>", "!=", "<=", ">=", "||", "<<", ">>", ":=" };
        const std::string sTable = "t" + std::to_string( aId );
        const std::string sNext  = "insert into " + sTable + " values (" + std::to_string( aId ) + ")";
        const std::string sNul( 1, '\0' );
        const size_t      sWhere = Pick( 3 );   /* inside the token, before it, after it */
        const int         sLine  = NextLine();
        auto              sWith  = [&]( const std::string & aToken )
        {
            size_t sAt = ( sWhere == 0 ) ? 1 + Pick( aToken.size() - 1 ) : ( sWhere == 1 ) ? 0 : aToken.size();
            return aToken.substr( 0, sAt ) + sNul + aToken.substr( sAt );
        };

        mNuls++;
        switch( Pick( 8 ) )
        {
            case 0:
                mScript += "select a " + sWith( sOperators[Pick( STL_ARRAY_SIZE( sOperators ) )] ) + " b from " + sTable +
                           ";\n";
                mRefused.push_back( sLine );
                break;
            case 1:
                /* no comment with the NUL inside its mark: the note's ";" ends the statement */
                mScript += "select a from " + sTable + " " + sWith( ( Pick( 2 ) == 0 ) ? "--" : "//" ) + " a note ;\n" +
                           sNext + ";\n";
                mRefused.push_back( sLine );
                if( sWhere == 0 )
                {
                    mRun.push_back( sNext );
                }
                break;
            case 2:
                /* a comment opened after the ";", or, with the NUL inside its mark, none: the lines after it run */
                mScript += "select a from " + sTable + "; " + sWith( "/*" ) + " put aside\ndelete from keep;\n" +
                           ( ( sWhere == 0 ) ? "" : "*/\n" ) + sNext + ";\n";
                mRefused.push_back( sLine );
                if( sWhere == 0 )
                {
                    mRun.push_back( "delete from keep" );
                }
                mRun.push_back( sNext );
                break;
            case 3:
                /* no end of the comment with the NUL inside it: the comment goes on to the next "*\/" */
                mScript += "select a from " + sTable + "; /* put aside\ndelete from keep; " + sWith( "*/" ) + "\n" +
                           ( ( sWhere == 0 ) ? "*/\n" : "" ) + sNext + ";\n";
                mRefused.push_back( sLine + 1 );
                mRun.push_back( sNext );
                break;
            case 4:
                mScript += "select " + sWith( "/*+" ) + " full(" + sTable + ") */ a from " + sTable + ";\n";
                mRefused.push_back( sLine );
                break;
            case 5:
                mScript += "select 'it" + sWith( "''" ) + "s ; x' from " + sTable + ";\n" + sNext + ";\n";
                mRefused.push_back( sLine );
                mRun.push_back( sNext );
                break;
            case 6:
                /* the block is one, to its "/" line */
                mScript += "begin\n  v " + sWith( ":=" ) + " 1;\n  delete from keep;\nend;\n/\n";
                mRefused.push_back( sLine + 1 );
                break;
            default:
                mScript += "sel" + sNul + "ect a from " + sTable + ";\n" + sNext + ";\n";
                mRefused.push_back( sLine );
                mRun.push_back( sNext );
                break;
        }
    }

    /*
     * A connect or an \\xa open after a comment or a statement on its line,
     * or inside a comment: the classifier refuses the statement with it,
     * the statement before a comment runs alone, and no text shows the
     * password.
     */
    void ConnectAfterComment( int aId )
    {
        const std::string sTable  = "t" + std::to_string( aId );
        const std::string sSecret = "Quartz" + std::to_string( aId ) + "pw";

        mSecrets.push_back( sSecret );
        switch( Pick( 6 ) )
        {
            case 0:
                mScript += "select a from " + sTable + "; /* who */ connect U9 " + sSecret + ";\n";
                mSyntaxErrors++;
                break;
            case 1:
                mScript += "select a from " + sTable + "; /*\n  who */ connect U9 " + sSecret + " as sysdba;\n";
                mSyntaxErrors++;
                break;
            case 2:
                mScript += "select a\n  from " + sTable + " /* who */ \\connect U9\n" + sSecret + ";\n";
                mSyntaxErrors++;
                break;
            case 3:
                mScript += "select a from " + sTable + "; /* the branch */ xa open 'DSN=D;UID=U9;PWD=" + sSecret + "';\n";
                mSyntaxErrors++;
                break;
            case 4:
                mScript += "insert into " + sTable + " values (1); /*\nconnect U9 " + sSecret + "\n*/\n";
                mRun.push_back( "insert into " + sTable + " values (1)" );
                break;
            default:
                mScript += "/* a */ -- connect U9 " + sSecret + " ; it's\n";
                break;
        }
    }

    void ToolCommand( int aId )
    {
        static const char * const sForms[] = { "desc t", "\\desc t", "DESC t" };
        size_t sForm = Pick( STL_ARRAY_SIZE( sForms ) );
        mScript += Lead( true ) + sForms[sForm] + std::to_string( aId ) + ( Pick( 2 ) == 0 ? ";\n" : "\n" );
        mRun.push_back( std::string( "\\" ) + ( sForm == 2 ? "DESC t" : "desc t" ) + std::to_string( aId ) );
    }

    std::mt19937 & mRandom;
};

TEST_F( MainTest, ARandomScriptRunsExactlyTheCommandsItHolds )
{
    std::mt19937 sRandom( SweepSeed( 20261217 ) );
    const int    sScripts = FullSweeps() ? 200 : 24;
    const size_t sShown   = 200;   /* of each command's text: the error detail holds a part of a long one */
    size_t       sCommands = 0;
    size_t       sRefused  = 0;
    size_t       sNuls     = 0;
    size_t       sSecrets  = 0;

    for( int sRound = 0; sRound < sScripts; sRound++ )
    {
        RandomScript sScript( sRandom );
        sScript.Build( 8 + (int)( sRandom() % 8 ) );

        for( stlSize sBlock : { (stlSize)0, (stlSize)1 } )
        {
            if( ( sBlock == 1 ) && ( sRound % 8 != 0 ) )
            {
                continue;
            }
            stlStatus   sStatus;
            std::string sOut = RunStream( sScript.mScript, false, &sStatus, sBlock );
            EXPECT_EQ( sStatus, STL_SUCCESS );

            /* each command whole, in order, and nothing else run or refused */
            const std::string sHead = "connection does not exist: ";
            size_t            sAt   = 0;
            for( const std::string & sRun : sScript.mRun )
            {
                sAt = sOut.find( sHead + sRun.substr( 0, sShown ), sAt );
                ASSERT_NE( sAt, std::string::npos ) << "round " << sRound << " block " << sBlock << ": "
                                                    << sRun.substr( 0, 80 ) << "\n" << sOut.substr( 0, 4000 );
                sAt++;
            }
            EXPECT_EQ( CountOf( sOut, sHead ), sScript.mRun.size() ) << "round " << sRound;
            EXPECT_EQ( NulLinesRefused( sOut ), sScript.mRefused ) << "round " << sRound;
            EXPECT_EQ( CountOf( sOut, "ERR-42000(" ), sScript.mSyntaxErrors )
                << "round " << sRound << "\n" << sOut.substr( 0, 4000 );
            for( const std::string & sSecret : sScript.mSecrets )
            {
                EXPECT_EQ( CountOf( sOut, sSecret ), 0u )
                    << "round " << sRound << ": " << sSecret << "\n"
                    << "[[" << sOut.substr( sOut.find( sSecret ) - std::min<size_t>( sOut.find( sSecret ), 120 ), 200 ) << "]]";
            }
            EXPECT_EQ( CountOf( sOut, "ERR-HY000(" ), sScript.mRefused.size() )
                << "round " << sRound << "\n" << sOut.substr( 0, 4000 );
            STL_INIT_ERROR_STACK( &mErrorStack );
        }
        sCommands += sScript.mRun.size();
        sRefused += sScript.mRefused.size();
        sNuls += sScript.mNuls;
        sSecrets += sScript.mSecrets.size();
    }
    RecordProperty( "scripts", sScripts );
    RecordProperty( "commands_run", (int)sCommands );
    RecordProperty( "commands_refused", (int)sRefused );
    RecordProperty( "nuls_beside_tokens", (int)sNuls );
    RecordProperty( "connects_after_comments", (int)sSecrets );
}

/*
 * A script read in blocks gives exactly what it gives read a byte at a
 * time: the gathered statements, the echo, the prompts' line numbers, the
 * errors and where the loop stops.
 */
TEST_F( MainTest, AScriptReadInBlocksRunsAsReadByteByByte )
{
    const std::string sInner = WriteFile( "inner.sql", "select 'inner' from t4;\n\\set linesize 81" );
    const std::string sOuter = WriteFile( "outer.sql", "select 'outer'\nfrom t3;\n\\i '" + sInner + "'\n"
                                                       "select 'after inner' from t5;\n" );
    const std::string sLong( 9000, 'w' );
    const std::string sScripts[] = {
        "select 1\nfrom\nt1;\nselect 2 from t2;\n",
        "select 'no final newline' from t1;\nselect 2\nfrom t2;",
        "select 'crlf'\r\nfrom t1;\r\n\\set linesize 90\r\n",
        std::string( "select 'a\0b' from t1;\nselect 'c' from t2;\n\0\nselect 3;\n", 52 ),
        "select '" + sLong + "' from t1;\nselect '" + sLong + sLong + "'\nfrom t2;\n",
        "\\set linesize 8" + sLong + "\nselect 4 from t1;\n",
        "-- " + sLong + "; select 5;\nselect 6 from t1;\n",
        "select '\xff\xfe' from t1;\nselect '\xc3' from t2;\n",
        "BEGIN\n  NULL;\nEND;\n/\nselect 7 from t1;\n",
        "\\i '" + sOuter + "'\nselect 'after outer' from t6;\n",
        "select 8 from t1;\n\\quit\nselect 'never run' from t2;\n",
        "\\set pagesize 0\nselect 9 from t1;\n\\set linesize x\n",
        "select 'the input ends inside\nthis statement",
        "",
    };
    for( bool sPrompt : { false, true } )
    {
        for( const std::string & sScript : sScripts )
        {
            stlStatus   sSlowStatus;
            std::string sSlow = RunStream( sScript, sPrompt, &sSlowStatus, 1 );
            stlInt32    sSlowDepth = stlGetErrorStackDepth( &mErrorStack );
            gZtqFinish = STL_FALSE;
            for( stlSize sBlock : { (stlSize)0, (stlSize)5, (stlSize)4096 } )
            {
                STL_INIT_ERROR_STACK( &mErrorStack );
                stlStatus   sStatus;
                std::string sOut = RunStream( sScript, sPrompt, &sStatus, sBlock );
                EXPECT_EQ( sOut, sSlow ) << "block " << sBlock << ": " << sScript.substr( 0, 24 );
                EXPECT_EQ( sStatus, sSlowStatus ) << sScript.substr( 0, 24 );
                EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), sSlowDepth ) << sScript.substr( 0, 24 );
                gZtqFinish = STL_FALSE;
            }
            STL_INIT_ERROR_STACK( &mErrorStack );
        }
    }
}

TEST_F( MainTest, ALineHoldingANulByteIsRefusedWithItsCommandNeverRunInPart )
{
    const std::string sLong( 9000, 'n' );
    const struct
    {
        std::string              mScript;
        std::vector<int>         mRefused;
        std::vector<std::string> mRun;
    } sCases[] = {
        /* the statement is not cut at the NUL and finished by the next ";" */
        { "delete from k\0 where a = 1;\n;\nselect 2;\n"s, { 1 }, { "select 2" } },
        /* a comment line read before a command is a line of it: the command goes with it */
        { "-- a \0 comment\ndelete from k where a = 2;\nselect 3;\n"s, { 1 }, { "select 3" } },
        { "\0-- note\n\n// more\ndelete from k where a = 2;\nselect 3;\n"s, { 1 }, { "select 3" } },
        /* comment lines that no command follows are still told */
        { "select 3;\n-- the end \0\n"s, { 2 }, { "select 3" } },
        /* a tool command is not cut short, and takes no line with it */
        { "\\print\0 x\nselect 3;\n"s, { 1 }, { "select 3" } },
        /* a later line drops the whole statement being built */
        { "select 1\nfrom\0 k;\nselect 4;\n"s, { 2 }, { "select 4" } },
        /* nothing of the block runs; the lines after the refused one come as commands of their own */
        { "BEGIN\n  NULL;\0\nEND;\n/\n"s, { 2 }, {} },
        /* the NUL in the second piece of a long line: the whole line goes, and it counts as one line */
        { "select 1;\nselect '" + sLong + "\0';\nselect 6;\n"s, { 2 }, { "select 1", "select 6" } },
        { "-- " + sLong + "\0 tail\nselect 7;\nselect 8;\n"s, { 1 }, { "select 8" } },
        /* a NUL makes no comment's mark of the bytes beside it, and ends none: nothing commented out runs */
        { "/* put aside *\0/\ndelete from k where a = 3;\n*/\nselect 8;\nselect 9;\n"s, { 1 }, { "select 9" } },
        { "select 1 -\0- a note ;\nselect 10;\n"s, { 1 }, { "select 10" } },
        { "select 1; /\0* a note\nselect 11;\n"s, { 1 }, { "select 11" } },
        { "select 1 //\0 a note ;\n from k;\nselect 12;\n"s, { 1 }, { "select 12" } },
        { "/*\0+ full(k) */ select 13 from k;\nselect 14;\n"s, { 1 }, { "select 14" } },
        { "select 'it'\0's;' from k;\nselect 15;\n"s, { 1 }, { "select 15" } },
        /* nor parts a word: the block stays one, to its "/" line */
        { "beg\0in\n  v :\0= 1;\n  delete from k;\nend;\n/\nselect 16;\n"s, { 1 }, { "select 16" } },
    };
    for( const auto & sCase : sCases )
    {
        for( stlSize sBlock : { (stlSize)0, (stlSize)1 } )
        {
            stlStatus   sStatus;
            std::string sOut = RunStream( sCase.mScript, false, &sStatus, sBlock );
            EXPECT_EQ( sStatus, STL_SUCCESS );
            EXPECT_EQ( NulLinesRefused( sOut ), sCase.mRefused ) << sOut;
            EXPECT_EQ( StatementsRun( sOut ), sCase.mRun ) << sOut;
            STL_INIT_ERROR_STACK( &mErrorStack );
        }
    }
}

TEST_F( MainTest, ACommandLeftOpenAtTheEndOfTheInputIsReportedWithItsLine )
{
    const struct
    {
        std::string              mScript;
        const char             * mError;
        std::vector<std::string> mRun;
    } sCases[] = {
        { "select 1;\nselect /*+ index(t) 2 from t;\nselect 3;\n", "40069): unterminated comment at line 2", { "select 1" } },
        { "select 1 /* from\n\nt;\n", "40069): unterminated comment at line 1", {} },
        { "select /* a */ 1\n/* b */ from /* c\n;\n", "40069): unterminated comment at line 2", {} },
        /* a quote left open is no comment: the statement is the one left unfinished, inside its quote */
        { "select 1;\nselect 'open\n;\n",
          "40071): unterminated command at line 2: the input ends inside the quoted string opened at line 2",
          { "select 1" } },
        { "select 1\nfrom \"open;\n;\n",
          "40071): unterminated command at line 1: the input ends inside the quoted name opened at line 2", {} },
        /* a hint is open to its end, whatever it holds */
        { "select /*+ x('*/;') \n from t;\n", "40069): unterminated comment at line 1", {} },
        { "select 1 /* closed */\n", "40071): unterminated command at line 1: the input ends before its \";\"", {} },
        { "BEGIN\n  NULL;\nEND;\n", "40071): unterminated command at line 1: the input ends before its \"/\" line", {} },
        /* nothing but comments is no command left unfinished */
        { "select 1;\n/* closed */", NULL, { "select 1" } },
    };
    for( const auto & sCase : sCases )
    {
        stlStatus   sStatus;
        std::string sOut = RunStream( sCase.mScript, false, &sStatus );
        EXPECT_EQ( sStatus, STL_SUCCESS );
        if( sCase.mError != NULL )
        {
            EXPECT_NE( sOut.find( std::string( "ERR-42000(" ) + sCase.mError ), std::string::npos ) << sOut;
        }
        else
        {
            EXPECT_EQ( sOut.find( "ERR-42000(" ), std::string::npos ) << sOut;
        }
        EXPECT_EQ( StatementsRun( sOut ), sCase.mRun ) << sOut;
        EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
    }
}

TEST_F( MainTest, InputEndingInsideAStatementDoesNotRunIt )
{
    stlStatus   sStatus;
    std::string sOut = RunStream( "select 'never\nends", false, &sStatus );
    EXPECT_EQ( sStatus, STL_SUCCESS );
    EXPECT_EQ( sOut.find( "connection does not exist" ), std::string::npos ) << sOut;
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

TEST_F( MainTest, AToolCommandIsParsedOnceSoAStrayControlByteShowsOnce )
{
    stlStatus   sStatus;
    std::string sOut = RunStream( "set linesize 80\x01\n", false, &sStatus );
    EXPECT_EQ( sStatus, STL_SUCCESS );
    /* once in the echo of the line, once from the command scanner */
    EXPECT_EQ( std::count( sOut.begin(), sOut.end(), '\x01' ), 2 ) << sOut;
}

TEST_F( MainTest, ConnectPasswordsAreMaskedInTheEchoAndInSyntaxErrors )
{
    stlStatus   sStatus;
    std::string sOut = RunStream( "\\connect hedda lumen (lion) AS SYSDBA\nCONNECT hedda lumen;\n"
                                  "\\connect hedda lumen then a syntax error\n"
                                  "/* a */ connect hedda lumen\n"
                                  "connect hedda\nlumen and more;\n",
                                  false, &sStatus );
    EXPECT_EQ( sOut.rfind( "\\connect hedda ***** ****** AS SYSDBA\n", 0 ), 0u ) << sOut;
    EXPECT_NE( sOut.find( "CONNECT hedda ******\n" ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "syntax error" ), std::string::npos ) << sOut;
    EXPECT_EQ( sOut.find( "lumen" ), std::string::npos ) << sOut;
    EXPECT_EQ( sOut.find( "lion" ), std::string::npos ) << sOut;
    /* the connect after a comment (a tool command by its first words) and the one over two lines are still shown */
    EXPECT_NE( sOut.find( "/* a */ connect hedda *****\n" ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "connect hedda\n***** *** *****" ), std::string::npos ) << sOut;
}

TEST_F( MainTest, CredentialsComeFromTheDataSourceFilesAndTheConnectionString )
{
    std::string sUserIni = WriteFile( "user.ini", "[VELLUMBASE]\nUID=fromuser\n[OTHER]\nUID=otheruser\nPWD=otherpwd\n" );
    WriteFile( "odbc.ini", "[VELLUMBASE]\nUID=fromsystem\nPWD=systempwd\n" );
    setenv( "ODBCINI", sUserIni.c_str(), 1 );
    setenv( "ODBCSYSINI", mDir.c_str(), 1 );
    stlStrncpy( gZtqDsn, "VELLUMBASE", sizeof( gZtqDsn ) );

    const struct
    {
        const char * mConnString;
        const char * mUser;
        const char * mPassword;
        const char * mExpectedUser;
        const char * mExpectedPassword;
    } sCases[] = {
        /* the user file first, the system file for what is still empty */
        { "", "", "", "fromuser", "systempwd" },
        { "", "given", "", "given", "systempwd" },
        /* a later PWD item wins over the DSN section named before it */
        { "DSN=OTHER;PWD=itempwd", "given", "given-pw", "given", "given-pw" },
        { "HOST=h;DSN=OTHER;PWD=itempwd", "", "", "fromuser", "systempwd" },
    };
    for( const auto & sCase : sCases )
    {
        stlChar sUser[ZTQ_MAX_USER_NAME_SIZE];
        stlChar sPassword[ZTQ_MAX_PASSWORD_SIZE];
        stlBool sFound = STL_FALSE;

        stlStrncpy( gZtqConnString, sCase.mConnString, sizeof( gZtqConnString ) );
        stlStrncpy( sUser, sCase.mUser, sizeof( sUser ) );
        stlStrncpy( sPassword, sCase.mPassword, sizeof( sPassword ) );
        ASSERT_EQ( ztqFindIniAuthInfo( sUser, sPassword, &sFound, &mErrorStack ), STL_SUCCESS );
        EXPECT_STREQ( sUser, sCase.mExpectedUser ) << sCase.mConnString;
        EXPECT_STREQ( sPassword, sCase.mExpectedPassword ) << sCase.mConnString;
        EXPECT_EQ( sFound, STL_TRUE );
    }

    /* with both files silent the connection string decides */
    WriteFile( "user.ini", "[OTHER]\nUID=otheruser\nPWD=otherpwd\n" );
    WriteFile( "odbc.ini", "" );
    const struct
    {
        const char * mConnString;
        const char * mExpectedUser;
        const char * mExpectedPassword;
    } sStringCases[] = {
        { "DSN=OTHER;PWD=itempwd", "otheruser", "itempwd" },
        { "PWD=first;DSN=OTHER", "otheruser", "otherpwd" },
        { "UID=u1;broken;PWD=p1", "u1", "" },
    };
    for( const auto & sCase : sStringCases )
    {
        stlChar sUser[ZTQ_MAX_USER_NAME_SIZE] = "";
        stlChar sPassword[ZTQ_MAX_PASSWORD_SIZE] = "";
        stlBool sFound = STL_FALSE;

        stlStrncpy( gZtqConnString, sCase.mConnString, sizeof( gZtqConnString ) );
        ASSERT_EQ( ztqFindIniAuthInfo( sUser, sPassword, &sFound, &mErrorStack ), STL_SUCCESS );
        EXPECT_STREQ( sUser, sCase.mExpectedUser ) << sCase.mConnString;
        EXPECT_STREQ( sPassword, sCase.mExpectedPassword ) << sCase.mConnString;
    }

    gZtqConnString[0] = '\0';
    unsetenv( "ODBCINI" );
    unsetenv( "ODBCSYSINI" );
}

}  // namespace
