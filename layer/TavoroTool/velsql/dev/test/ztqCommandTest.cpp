/*
 * ztqCommandTest.cpp: the tool's message table, the dispatch table, the
 * SET commands, \import, \host and \spool.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqCommand.h>
#include <ztqCommandLoop.h>
#include <ztqDisplay.h>
#include <ztqSession.h>
#include <ztqDesc.h>

namespace
{

// Reads a whole file in one go through its stream buffer. A file that cannot be opened gives an
// empty string rather than an error, so a caller that compares the result with non-empty text sees
// a missing file as a mismatch.
std::string ReadFile( const std::string & aPath )
{
    std::ifstream     sIn( aPath );
    std::stringstream sText;

    sText << sIn.rdbuf();
    return sText.str();
}

// Replaces whatever the file held. The stream is a local, so its destructor flushes and closes the
// file before the function returns, and a command run straight afterwards reads the full text.
void WriteFile( const std::string & aPath, const std::string & aText )
{
    std::ofstream sOut( aPath );
    sOut << aText;
}

/*
 * Message table
 */

std::string SqlStateOf( stlInt32 aCode )
{
    // An SQLSTATE is five characters, and the sixth byte holds the terminator that the conversion
    // to std::string relies on.
    char sState[6];

    // The state is derived from the external form of the code, so the internal code has to be
    // converted first.
    stlMakeSqlState( stlToExternalErrorCode( aCode ), sState );
    return sState;
}

// Walks the codes from the first to the last one and compares each SQLSTATE with the short list of
// exceptions. A code added inside the range with a state other than HY000 needs a row in that
// list, or the loop reports it.
TEST( ToolMessageTableTest, SixtyFourRowsWithTheirSqlStates )
{
    /* every row not listed here is HY000 */
    struct Row { stlInt32 mCode; const char * mState; };
    const Row sStates[] = {
        { ZTQ_ERRCODE_SYNTAX,                      "42000" },
        { ZTQ_ERRCODE_NOT_SUPPORTED_FEATURE,       "0A000" },
        { ZTQ_ERRCODE_TABLE_NOT_EXIST,             "42000" },
        { ZTQ_ERRCODE_INDEX_NOT_EXIST,             "42000" },
        { ZTQ_ERRCODE_SERVICE_NOT_AVAILABLE,       "RD000" },
        { ZTQ_ERRCODE_STMT_NOT_PREPARED,           "RD000" },
        { ZTQ_ERRCODE_DUPLICATE_STMT,              "42000" },
        { ZTQ_ERRCODE_STMT_NOT_EXIST,              "42000" },
        { ZTQ_ERRCODE_NAMED_STMT_NOT_PREPARED,     "42000" },
        { ZTQ_ERRCODE_INSUFFICIENT_PRIVILEGES,     "42000" },
        { ZTQ_ERRCODE_NOT_SUPPORTED_FUNCTION,      "42000" },
        { 40012,                                   "42000" },
        { ZTQ_ERRCODE_NOT_SUPPORTED_CONNECT_MODE,  "42000" },
        { 40014,                                   "40000" },
        { 40015,                                   "40000" },
        { 40016,                                   "40001" },
        { 40017,                                   "40002" },
        { 40018,                                   "40000" },
        { ZTQ_ERRCODE_CONNECTION_NOT_EXIST,        "08003" },
        { ZTQ_ERRCODE_UNTERMINATED_COMMENT,        "42000" },
        { ZTQ_ERRCODE_UNTERMINATED_COMMAND,        "42000" },
    };

    EXPECT_TRUE( stlIsValidErrorCode( ZTQ_ERRCODE_UNTERMINATED_COMMAND ) );
    // Pins the end of the table: the code right after the last one must be unknown. A message
    // appended behind ZTQ_ERRCODE_UNTERMINATED_COMMAND makes this check fail, which is the sign
    // that the end of the loop below has to move too.
    EXPECT_FALSE( stlIsValidErrorCode( ZTQ_ERRCODE_UNTERMINATED_COMMAND + 1 ) );

    for( stlInt32 sCode = ZTQ_ERRCODE_SYNTAX; sCode <= ZTQ_ERRCODE_UNTERMINATED_COMMAND; sCode++ )
    {
        // The default holds unless a listed row replaces it. Code 40016, for example, matches its
        // row and expects 40001, while a code without a row keeps HY000.
        std::string sExpected = "HY000";
        for( const Row & sRow : sStates )
        {
            if( sRow.mCode == sCode )
            {
                sExpected = sRow.mState;
            }
        }
        // The code is streamed into the failure text because the loop variable would otherwise not
        // show which row was wrong.
        EXPECT_EQ( SqlStateOf( sCode ), sExpected ) << sCode;
    }
}

// Pushes each code with fixed arguments and compares the finished message byte for byte, including
// line breaks and trailing blanks. A string argument shows up as X and a numeric one as 1, 50 or
// 10000, which makes the place of each argument in the text visible.
TEST( ToolMessageTableTest, MessagesKeepTheirExactTextsAndFillTheirArguments )
{
    struct Case { stlInt32 mCode; const char * mText; };
    const Case sCases[] = {
        { ZTQ_ERRCODE_SYNTAX,                      "syntax error" },
        { ZTQ_ERRCODE_HOST_VAR_NOT_DECLARED,       "Bind variable \"X\" not declared" },
        { ZTQ_ERRCODE_TABLE_NOT_EXIST,             "\"X\": table or view does not exist." },
        { ZTQ_ERRCODE_DUPLICATE_STMT,              "'X': duplicate statement" },
        { 40012,                                   "invalid ojbect for describe" },
        { ZTQ_ERRCODE_NOT_SUPPORTED_CONNECT_MODE,  "driver does not support the requested connection mode( X )" },
        { ZTQ_ERRCODE_CONNECTION_NOT_EXIST,        "connection does not exist" },
        { ZTQ_ERRCODE_INVALID_NUMSIZE,             "invalid NUMSIZE value: NUMSIZE must be between 1 and 50" },
        { ZTQ_ERRCODE_INVALID_PAGESIZE,            "invalid PAGESIZE value: PAGESIZE must be between 1 and 10000" },
        { ZTQ_ERRCODE_INVALID_HISTORY,             "invalid HISTORY value: HISTORY must be less equal than 1" },
        { ZTQ_ERRCODE_NOT_ENOUGH_DDLSIZE,          "not enough DDLSIZE. \nuse command: \\set ddlsize {n}" },
        { ZTQ_ERRCODE_MEMBER_NOT_IN_FILE,          "not exist member 'X' in file - 'X' " },
        { ZTQ_ERRCODE_RECONNECT_ORIGINAL_FAILED,   "failied to connect to original driver node 'X' after startup" },
        { ZTQ_ERRCODE_CONNECTED_NODE_INACTIVE,     "currently connected node is inactive" },
        { ZTQ_ERRCODE_MEMBER_NOT_REACHED,          "member 'X' was not reached and took no part" },
        { ZTQ_ERRCODE_DICTIONARY_NO_ROW,           "no row answered the query of X" },
        { ZTQ_ERRCODE_TOOL_LINE_TOO_LONG,          "tool command line is too long: a line holds at most 1 bytes" },
        { ZTQ_ERRCODE_INVALID_CONN_STRING,         "invalid connection string: X" },
        { ZTQ_ERRCODE_HOST_VAR_NAME_TOO_LONG,      "Bind variable name \"X\" is too long: a name holds at most 1 bytes" },
        { ZTQ_ERRCODE_DDL_PASSWORD_TOO_LONG,       "password in X is too long: it holds at most 1 bytes" },
        { ZTQ_ERRCODE_NUL_IN_LINE,                 "line 1 of the input holds a NUL byte: the command it is part of is not run" },
        { ZTQ_ERRCODE_UNTERMINATED_COMMENT,
          "unterminated comment at line 1: the input ends inside it and the command is not run" },
        { ZTQ_ERRCODE_INVALID_XA_RECOVER_COUNT,    "invalid XA RECOVER count: the count must be between 1 and 50" },
        { ZTQ_ERRCODE_UNTERMINATED_COMMAND,
          "unterminated command at line 1 of \"Y\": the input ends X and the command is not run" },
    };

    for( const Case & sCase : sCases )
    {
        // A new stack for each case ensures that the last message read below comes from this push
        // and not from an earlier one.
        stlErrorStack sStack;
        STL_INIT_ERROR_STACK( &sStack );

        /* a %d row gets 1 and 50 (NUMSIZE), 1 and 10000 (PAGESIZE), or 1 */
        if( ( sCase.mCode == ZTQ_ERRCODE_INVALID_NUMSIZE ) || ( sCase.mCode == ZTQ_ERRCODE_INVALID_XA_RECOVER_COUNT ) )
        {
            // The arguments are variadic, so the compiler does not match them to the row's format.
            // Their types and order must agree with the placeholders: a row that expects a number
            // must not fall through to the branch that passes strings, hence the selection by
            // code.
            stlPushError( STL_ERROR_LEVEL_ABORT, sCase.mCode, NULL, &sStack, 1, 50 );
        }
        else if( sCase.mCode == ZTQ_ERRCODE_INVALID_PAGESIZE )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, sCase.mCode, NULL, &sStack, 1, 10000 );
        }
        else if( ( sCase.mCode == ZTQ_ERRCODE_INVALID_HISTORY ) ||
                 ( sCase.mCode == ZTQ_ERRCODE_TOOL_LINE_TOO_LONG ) ||
                 ( sCase.mCode == ZTQ_ERRCODE_NUL_IN_LINE ) ||
                 ( sCase.mCode == ZTQ_ERRCODE_UNTERMINATED_COMMENT ) )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, sCase.mCode, NULL, &sStack, 1 );
        }
        else if( ( sCase.mCode == ZTQ_ERRCODE_HOST_VAR_NAME_TOO_LONG ) || ( sCase.mCode == ZTQ_ERRCODE_DDL_PASSWORD_TOO_LONG ) )
        {
            // The name comes before the limit, in the order in which the text uses them: Bind
            // variable name "X" first, at most 1 bytes last.
            stlPushError( STL_ERROR_LEVEL_ABORT, sCase.mCode, NULL, &sStack, "X", 1 );
        }
        else if( sCase.mCode == ZTQ_ERRCODE_UNTERMINATED_COMMAND )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, sCase.mCode, NULL, &sStack, 1, " of \"Y\"", "X" );
        }
        else
        {
            // Two strings cover the remaining rows. A row with two placeholders, such as the one
            // for a member missing from a file, uses both; rows with one or none leave the surplus
            // unread, which is allowed for variadic arguments.
            stlPushError( STL_ERROR_LEVEL_ABORT, sCase.mCode, NULL, &sStack, "X", "X" );
        }
        EXPECT_STREQ( stlGetLastErrorMessage( &sStack ), sCase.mText ) << sCase.mCode;
    }
}

/*
 * Commands
 */

class CommandTest : public ::testing::Test
{
protected:
    // Gives every test its own region, its own directory and a tool that is neither connected nor
    // finished. The flags are globals of the process, so they are set here instead of being taken
    // as an earlier test left them.
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1024 * 1024, 8192, &mErrorStack ), STL_SUCCESS );
        // mkdtemp writes the chosen name over the six X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char sTemplate[] = "/tmp/ztqCommandTest.XXXXXX";
        ASSERT_NE( mkdtemp( sTemplate ), nullptr );
        mDir = sTemplate;
        gZtqConnectionEstablished = STL_FALSE;
        gZtqFinish = STL_FALSE;
    }

    // Releases the region, removes the directory with everything the test wrote, and puts the two
    // flags back. Other settings, such as gZtqLineSize, are not restored here: they outlive a test
    // unless the test resets them itself.
    void TearDown() override
    {
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
        STL_IGNORE( system( ( "rm -rf '" + mDir + "'" ).c_str() ) );
        gZtqConnectionEstablished = STL_FALSE;
        gZtqFinish = STL_FALSE;
    }

    /* Parses and runs one command through its handler. */
    stlStatus Run( const std::string & aCommand )
    {
        // The parser and the handler take a writable buffer, so the constant command text is
        // copied first.
        std::vector<char> sText( aCommand.begin(), aCommand.end() );
        ztqCmdTree      * sTree = NULL;

        sText.push_back( '\0' );
        // Clearing the stack before each command lets a test read the last error right after the
        // call and know that it belongs to this command.
        STL_INIT_ERROR_STACK( &mErrorStack );
        // When parsing fails there is no usable tree to take a command type from, so the dispatch
        // below must not be reached. The parser's error stays in mErrorStack.
        if( ztqCmdParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ) != STL_SUCCESS )
        {
            return STL_FAILURE;
        }
        // Dispatches straight through the table and so bypasses the connection rule. That is why
        // \set autotrace on succeeds through Run without a connection, while Process refuses the
        // same text.
        return gZtqCmdFuncs[sTree->mCmdType]( sTree, sText.data(), &mRegion, &mErrorStack );
    }

    /* Runs one command the way the command loop does, with the connection rule. */
    stlStatus Process( const std::string & aCommand )
    {
        std::vector<char> sText( aCommand.begin(), aCommand.end() );

        // Leaves two NUL bytes behind the text, where Run adds one: the three characters of \ed
        // become a buffer of five bytes.
        sText.resize( sText.size() + 2, '\0' );
        STL_INIT_ERROR_STACK( &mErrorStack );
        // Parsing, the connection check and the dispatch all happen inside ztqProcessCommand, so
        // tests of the connection rule must come through here.
        return ztqProcessCommand( sText.data(), &mRegion, &mErrorStack );
    }

    // Serves the parser and the handlers for the whole of one test. SetUp creates it and TearDown
    // destroys it, so nothing allocated from it may be kept beyond the test.
    stlRegionMem  mRegion;
    // Holds the errors of the latest command only, because Run and Process reset it on entry.
    // Check it before the next command.
    stlErrorStack mErrorStack;
    // Directory private to one test. It is placed between single quotes in commands and shell
    // lines, which works because the template holds no quote.
    std::string   mDir;
};

// Checks that the table is filled from the first real command up to, but not including,
// ZTQ_CMD_TYPE_MAX. Run calls entries without testing them, so a gap would be a call through a
// null pointer.
TEST_F( CommandTest, EveryCommandIdHasAHandlerAndSlotsZeroAndOneAreEmpty )
{
    EXPECT_EQ( gZtqCmdFuncs[0], nullptr );
    EXPECT_EQ( gZtqCmdFuncs[1], nullptr );
    for( stlInt32 i = ZTQ_CMD_TYPE_EXEC_SQL; i < ZTQ_CMD_TYPE_MAX; i++ )
    {
        EXPECT_NE( gZtqCmdFuncs[i], nullptr ) << i;
    }
    // The loop above would accept two handlers in each other's place. These spot checks tie
    // selected ids to the handler they must reach.
    EXPECT_EQ( gZtqCmdFuncs[ZTQ_CMD_TYPE_SET_CALLSTACK], ztqCmdSetCallstack );
    EXPECT_EQ( gZtqCmdFuncs[ZTQ_CMD_TYPE_SET_ERROR], ztqCmdSetError );
    EXPECT_EQ( gZtqCmdFuncs[ZTQ_CMD_TYPE_QUIT], ztqCmdQuit );
    EXPECT_EQ( gZtqCmdFuncs[ZTQ_CMD_TYPE_HELP], ztqCmdHelp );
    EXPECT_EQ( gZtqCmdFuncs[ZTQ_CMD_TYPE_IMPORT], ztqCmdImport );
    EXPECT_EQ( gZtqCmdFuncs[ZTQ_CMD_TYPE_CONNECT], ztqCmdConnect );
    EXPECT_EQ( gZtqCmdFuncs[ZTQ_CMD_TYPE_SPOOL], ztqCmdSpool );
    EXPECT_EQ( gZtqCmdFuncs[ZTQ_CMD_TYPE_HOST], ztqCmdHost );
}

/* Each id's row: its id, whether the loop gathers it like SQL, whether it runs without a connection. */
TEST_F( CommandTest, EveryCommandIdHasARowWithItsGatheredAndConnectionFlags )
{
    // The expected flags are written out for each id instead of being computed, so a changed flag
    // in the real table has to be changed here as well. In these rows no gathered command may run
    // without a connection.
    struct Row { stlInt32 mId; bool mGathered; bool mWithoutConnection; };
    const Row sRows[] = {
        /* the two slots before the first command */
        { 0,                                   false, false },
        { 1,                                   false, false },
        { ZTQ_CMD_TYPE_EXEC_SQL,               true,  false },
        { ZTQ_CMD_TYPE_PREPARE_SQL,            true,  false },
        { ZTQ_CMD_TYPE_DYNAMIC_SQL,            false, false },
        { ZTQ_CMD_TYPE_EXEC_PREPARED,          false, false },
        { ZTQ_CMD_TYPE_EXEC_HISTORY,           false, false },
        { ZTQ_CMD_TYPE_EXEC_ASSIGN,            false, false },
        { ZTQ_CMD_TYPE_SET_CALLSTACK,          false, false },
        { ZTQ_CMD_TYPE_SET_VERTICAL,           false, true  },
        { ZTQ_CMD_TYPE_SET_TIME,               false, true  },
        { ZTQ_CMD_TYPE_SET_TIMING,             false, true  },
        { ZTQ_CMD_TYPE_SET_VERBOSE,            false, true  },
        { ZTQ_CMD_TYPE_SET_LINESIZE,           false, true  },
        { ZTQ_CMD_TYPE_SET_PAGESIZE,           false, true  },
        { ZTQ_CMD_TYPE_SET_COLSIZE,            false, true  },
        { ZTQ_CMD_TYPE_SET_NUMSIZE,            false, true  },
        { ZTQ_CMD_TYPE_SET_DDLSIZE,            false, true  },
        { ZTQ_CMD_TYPE_SET_AUTOCOMMIT,         false, false },
        { ZTQ_CMD_TYPE_SET_AUTOTRACE,          false, false },
        { ZTQ_CMD_TYPE_SET_RESULT,             false, true  },
        { ZTQ_CMD_TYPE_SET_SERVEROUTPUT,       false, false },
        { ZTQ_CMD_TYPE_SET_HISTORY,            false, true  },
        { ZTQ_CMD_TYPE_SET_COLOR,              false, true  },
        { ZTQ_CMD_TYPE_SET_ERROR,              false, true  },
        { ZTQ_CMD_TYPE_QUIT,                   false, true  },
        { ZTQ_CMD_TYPE_HELP,                   false, true  },
        { ZTQ_CMD_TYPE_PRINT,                  false, true  },
        { ZTQ_CMD_TYPE_DESC,                   false, false },
        { ZTQ_CMD_TYPE_IDESC,                  false, false },
        { ZTQ_CMD_TYPE_VAR,                    false, true  },
        { ZTQ_CMD_TYPE_IMPORT,                 false, true  },
        { ZTQ_CMD_TYPE_PRINT_HISTORY,          false, true  },
        { ZTQ_CMD_TYPE_EXPLAIN_PLAN,           true,  false },
        { ZTQ_CMD_TYPE_ALLOC_STMT,             false, false },
        { ZTQ_CMD_TYPE_FREE_STMT,              false, false },
        { ZTQ_CMD_TYPE_USE_STMT_EXEC_SQL,      true,  false },
        { ZTQ_CMD_TYPE_USE_STMT_PREPARE_SQL,   true,  false },
        { ZTQ_CMD_TYPE_USE_STMT_EXEC_PREPARED, false, false },
        { ZTQ_CMD_TYPE_STARTUP,                false, true  },
        { ZTQ_CMD_TYPE_SHUTDOWN,               false, false },
        { ZTQ_CMD_TYPE_CONNECT,                false, true  },
        { ZTQ_CMD_TYPE_XA_OPEN,                false, true  },
        { ZTQ_CMD_TYPE_XA_CLOSE,               false, false },
        { ZTQ_CMD_TYPE_XA_START,               false, false },
        { ZTQ_CMD_TYPE_XA_END,                 false, false },
        { ZTQ_CMD_TYPE_XA_COMMIT,              false, false },
        { ZTQ_CMD_TYPE_XA_ROLLBACK,            false, false },
        { ZTQ_CMD_TYPE_XA_PREPARE,             false, false },
        { ZTQ_CMD_TYPE_XA_RECOVER,             false, false },
        { ZTQ_CMD_TYPE_XA_FORGET,              false, false },
        { ZTQ_CMD_TYPE_DDL_CLUSTER,            false, false },
        { ZTQ_CMD_TYPE_DDL_DB,                 false, false },
        { ZTQ_CMD_TYPE_DDL_TABLESPACE,         false, false },
        { ZTQ_CMD_TYPE_DDL_PROFILE,            false, false },
        { ZTQ_CMD_TYPE_DDL_AUTH,               false, false },
        { ZTQ_CMD_TYPE_DDL_SCHEMA,             false, false },
        { ZTQ_CMD_TYPE_DDL_PUBLIC_SYNONYM,     false, false },
        { ZTQ_CMD_TYPE_DDL_TABLE,              false, false },
        { ZTQ_CMD_TYPE_DDL_VIEW,               false, false },
        { ZTQ_CMD_TYPE_DDL_SEQUENCE,           false, false },
        { ZTQ_CMD_TYPE_DDL_INDEX,              false, false },
        { ZTQ_CMD_TYPE_DDL_CONSTRAINT,         false, false },
        { ZTQ_CMD_TYPE_DDL_SYNONYM,            false, false },
        { ZTQ_CMD_TYPE_DDL_PROCEDURE,          false, false },
        { ZTQ_CMD_TYPE_EDIT,                   false, false },
        { ZTQ_CMD_TYPE_SPOOL,                  false, false },
        { ZTQ_CMD_TYPE_HOST,                   false, true  },
    };

    // Ids run from 0 to ZTQ_CMD_TYPE_MAX - 1, so a list with one row per id has exactly that many
    // rows. A new command without a row stops the test here.
    ASSERT_EQ( STL_ARRAY_SIZE( sRows ), ZTQ_CMD_TYPE_MAX );
    for( const Row & sRow : sRows )
    {
        // The table is indexed by id, so the id stored in a row must equal its position. A row
        // inserted out of order would otherwise send a command to its neighbour's handler. The two
        // empty slots follow the same rule.
        EXPECT_EQ( gZtqCmdFuncs[sRow.mId].mCmdType, sRow.mId );
        EXPECT_EQ( ztqHasCmdFlag( sRow.mId, ZTQ_CMD_FLAG_GATHERED ) == STL_TRUE, sRow.mGathered ) << sRow.mId;
        EXPECT_EQ( ztqHasCmdFlag( sRow.mId, ZTQ_CMD_FLAG_NO_CONNECTION ) == STL_TRUE, sRow.mWithoutConnection )
            << sRow.mId;
    }

    /* ids from outside the table have no row and no flag */
    for( stlInt32 sId : { -1, ZTQ_CMD_TYPE_MAX, STL_INT32_MAX } )
    {
        // ZTQ_CMD_TYPE_MAX is already one past the last row, and -1 lies before the first, so the
        // lookup has to test both ends before it indexes the table.
        EXPECT_EQ( ztqHasCmdFlag( sId, ZTQ_CMD_FLAG_GATHERED ), STL_FALSE ) << sId;
        EXPECT_EQ( ztqHasCmdFlag( sId, ZTQ_CMD_FLAG_NO_CONNECTION ), STL_FALSE ) << sId;
    }
}

/* Each size setting: its bounds pass, one past them and 0 or negatives fail with its row. */
TEST_F( CommandTest, SizeSettingsTakeTheirRangeAndARefusedValueChangesNothing )
{
    struct Case
    {
        const char * mCommand;
        // Points at the global the command writes, which lets one loop cover all five settings.
        stlInt32   * mSetting;
        stlInt32     mExpected;      /* -1: refused */
        stlInt32     mErrorCode;
        // NULL means that only the error code is compared. The full text is checked once for each
        // setting.
        const char * mMessage;
    };
    // The value 4294967376 is 2 to the power of 32 plus 80. Cut down to 32 bits it would become
    // 80, a valid line size, so this row proves that the range is checked before the number is
    // narrowed.
    const Case sCases[] = {
        { "\\set linesize 1",         &gZtqLineSize, 1,         0,                             NULL },
        { "\\set linesize 10000",     &gZtqLineSize, 10000,     0,                             NULL },
        { "\\set linesize 10001",     &gZtqLineSize, -1,        ZTQ_ERRCODE_INVALID_LINESIZE,
          "invalid LINESIZE value: LINESIZE must be between 1 and 10000" },
        { "\\set linesize 0",         &gZtqLineSize, -1,        ZTQ_ERRCODE_INVALID_LINESIZE,  NULL },
        { "\\set linesize -5",        &gZtqLineSize, -1,        ZTQ_ERRCODE_INVALID_LINESIZE,  NULL },
        { "\\set linesize 4294967376", &gZtqLineSize, -1,        ZTQ_ERRCODE_INVALID_LINESIZE,  NULL },
        { "\\set pagesize 1",         &gZtqPageSize, 1,         0,                             NULL },
        { "\\set pagesize 10000",     &gZtqPageSize, 10000,     0,                             NULL },
        { "\\set pagesize 0",         &gZtqPageSize, -1,        ZTQ_ERRCODE_INVALID_PAGESIZE,
          "invalid PAGESIZE value: PAGESIZE must be between 1 and 10000" },
        { "\\set pagesize -1",        &gZtqPageSize, -1,        ZTQ_ERRCODE_INVALID_PAGESIZE,  NULL },
        { "\\set pagesize 10001",     &gZtqPageSize, -1,        ZTQ_ERRCODE_INVALID_PAGESIZE,  NULL },
        { "\\set colsize 1",          &gZtqColSize,  1,         0,                             NULL },
        { "\\set colsize 104857600",  &gZtqColSize,  104857600, 0,                             NULL },
        { "\\set colsize 104857601",  &gZtqColSize,  -1,        ZTQ_ERRCODE_INVALID_COLSIZE,
          "invalid COLSIZE value: COLSIZE must be between 1 and 104857600" },
        { "\\set colsize 0",          &gZtqColSize,  -1,        ZTQ_ERRCODE_INVALID_COLSIZE,   NULL },
        { "\\set numsize 1",          &gZtqNumSize,  1,         0,                             NULL },
        { "\\set numsize 50",         &gZtqNumSize,  50,        0,                             NULL },
        { "\\set numsize 51",         &gZtqNumSize,  -1,        ZTQ_ERRCODE_INVALID_NUMSIZE,
          "invalid NUMSIZE value: NUMSIZE must be between 1 and 50" },
        { "\\set numsize 0",          &gZtqNumSize,  -1,        ZTQ_ERRCODE_INVALID_NUMSIZE,   NULL },
        { "\\set ddlsize 1",          &gZtqDdlSize,  1,         0,                             NULL },
        { "\\set ddlsize 10485760",   &gZtqDdlSize,  10485760,  0,                             NULL },
        { "\\set ddlsize 10485761",   &gZtqDdlSize,  -1,        ZTQ_ERRCODE_INVALID_DDLSIZE,
          "invalid DDLSIZE value: DDLSIZE must be between 1 and 10485760" },
        { "\\set ddlsize -10485760",  &gZtqDdlSize,  -1,        ZTQ_ERRCODE_INVALID_DDLSIZE,   NULL },
    };

    for( const Case & sCase : sCases )
    {
        // 7 lies within all five ranges and equals none of the expected values. If it is still
        // there after a refusal, nothing was written; if it is still there after a success, the
        // command did not store its value.
        const stlInt32 sBefore = 7;

        *sCase.mSetting = sBefore;
        stlStatus sStatus = Run( sCase.mCommand );
        if( sCase.mExpected >= 0 )
        {
            EXPECT_EQ( sStatus, STL_SUCCESS ) << sCase.mCommand;
            EXPECT_EQ( *sCase.mSetting, sCase.mExpected ) << sCase.mCommand;
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mCommand;
            // A refused value must leave the old one in place, not clamp it: \set numsize 51 keeps
            // 7 and does not become 50.
            EXPECT_EQ( *sCase.mSetting, sBefore ) << sCase.mCommand;
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), sCase.mErrorCode ) << sCase.mCommand;
            if( sCase.mMessage != NULL )
            {
                EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), sCase.mMessage );
            }
        }
    }

    // The settings are globals and the loop leaves them at 7 or at a bound. Without the reset,
    // later tests in the same process would format their output with these sizes.
    gZtqLineSize = ZTQ_DEFAULT_LINE_SIZE;
    gZtqPageSize = ZTQ_DEFAULT_PAGE_SIZE;
    gZtqColSize  = ZTQ_DEFAULT_COL_SIZE;
    gZtqNumSize  = ZTQ_DEFAULT_NUM_SIZE;
    gZtqDdlSize  = ZTQ_DEFAULT_DDL_SIZE;
}

TEST_F( CommandTest, OnOffSettingsSetTheirFlags )
{
    struct Case { const char * mCommand; stlBool * mFlag; stlBool mExpected; };
    // The order matters for what follows: the first four flags end up off, while gZtqPrintResult
    // ends up on, so later tests do not run with results suppressed.
    const Case sCases[] = {
        { "\\set vertical on",   &gZtqVerticalColumnHeaderOrder, STL_TRUE },
        { "\\set vertical off",  &gZtqVerticalColumnHeaderOrder, STL_FALSE },
        { "\\set time ON",       &gZtqTime,        STL_TRUE },
        { "\\set time off",      &gZtqTime,        STL_FALSE },
        { "\\set timing on",     &gZtqTiming,      STL_TRUE },
        { "\\set timing off",    &gZtqTiming,      STL_FALSE },
        { "\\set verbose on",    &gZtqVerbose,     STL_TRUE },
        { "\\set verbose off",   &gZtqVerbose,     STL_FALSE },
        { "\\set result off",    &gZtqPrintResult, STL_FALSE },
        { "\\set result on",     &gZtqPrintResult, STL_TRUE },
    };

    for( const Case & sCase : sCases )
    {
        *sCase.mFlag = !sCase.mExpected;
        // The flag was just set to the opposite of the expected value, so a command that reports
        // success without touching it fails the next check.
        EXPECT_EQ( Run( sCase.mCommand ), STL_SUCCESS ) << sCase.mCommand;
        EXPECT_EQ( *sCase.mFlag, sCase.mExpected ) << sCase.mCommand;
    }
}

TEST_F( CommandTest, ErrorOnOffChoosesThePrintLevelAndAutotraceItsMode )
{
    // Off is tested before on, which leaves the level at ZTQ_PRINT_ERROR_MESSAGE for later tests
    // that look for printed errors.
    EXPECT_EQ( Run( "\\set error off" ), STL_SUCCESS );
    EXPECT_EQ( gZtqPrintErrorLevel, ZTQ_PRINT_ERROR_NONE );
    EXPECT_EQ( Run( "\\set error on" ), STL_SUCCESS );
    EXPECT_EQ( gZtqPrintErrorLevel, ZTQ_PRINT_ERROR_MESSAGE );

    struct Case { const char * mCommand; stlInt16 mMode; };
    // Neighbouring rows expect different modes, so each command after the first has to change the
    // mode to pass. The rows also fix two equivalences: on explain means the same as on, and
    // verbose alone the same as on verbose. The last row switches tracing off again.
    const Case sCases[] = {
        { "\\set autotrace on",         ZTQ_AUTOTRACE_ON },
        { "\\set autotrace traceonly",  ZTQ_AUTOTRACE_TRACEONLY },
        { "\\set autotrace on verbose", ZTQ_AUTOTRACE_VERBOSE },
        { "\\set autotrace on explain", ZTQ_AUTOTRACE_ON },
        { "\\set autotrace verbose",    ZTQ_AUTOTRACE_VERBOSE },
        { "\\set autotrace off",        ZTQ_AUTOTRACE_OFF },
    };
    for( const Case & sCase : sCases )
    {
        EXPECT_EQ( Run( sCase.mCommand ), STL_SUCCESS ) << sCase.mCommand;
        EXPECT_EQ( gZtqAutotrace, sCase.mMode ) << sCase.mCommand;
    }
}

// Reads the outcome from the foreground colour alone. Off comes last, so errors printed by later
// tests carry no foreground colour.
TEST_F( CommandTest, ColorOnPaintsErrorsBoldYellowAndOffPlain )
{
    EXPECT_EQ( Run( "\\set color on" ), STL_SUCCESS );
    EXPECT_EQ( gZtqErrorPaintAttr.mForeColor, 7 );
    EXPECT_EQ( Run( "\\set color off" ), STL_SUCCESS );
    EXPECT_EQ( gZtqErrorPaintAttr.mForeColor, STL_PAINT_COLOR_NONE );
}

/* The connection rule of the runner: what may run unconnected runs, the rest fails with 40044. */
TEST_F( CommandTest, WithoutAConnectionOnlyTheAllowedCommandsRun )
{
    const char * sAllowed[] = {
        "\\set linesize 100", "\\set vertical off", "\\set result on", "\\set error on",
        "\\set color off", "\\help",
    };
    // These are refused before their handlers run. \spool shows the difference: it works without a
    // connection through Run in the spool tests, but the rule in ztqProcessCommand stops it here.
    const char * sRefused[] = {
        "\\set autocommit on", "\\set callstack on", "\\set serveroutput on",
        "\\set autotrace on", "\\desc t", "\\exec sql select 1", "\\spool 'x'", "\\ed",
    };

    // Keeps the output of commands such as \help out of the test log. The text is dropped below
    // because only the statuses and errors matter.
    testing::internal::CaptureStdout();
    for( const char * sCommand : sAllowed )
    {
        EXPECT_EQ( Process( sCommand ), STL_SUCCESS ) << sCommand;
    }
    for( const char * sCommand : sRefused )
    {
        EXPECT_EQ( Process( sCommand ), STL_FAILURE ) << sCommand;
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_CONNECTION_NOT_EXIST ) << sCommand;
        // The detail message carries the refused command as it was typed, so the user can see
        // which line of a script failed.
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), sCommand );
    }
    testing::internal::GetCapturedStdout();
    // The first allowed command really ran and left the line size at 100.
    gZtqLineSize = ZTQ_DEFAULT_LINE_SIZE;
}

/*
 * The connected flag set with no server behind it: each of these commands
 * parses, runs its handler and fails rather than report a success.
 */
TEST_F( CommandTest, CommandsFailWhenTheConnectedFlagHasNoServerBehindIt )
{
    const char * sCommands[] = {
        "\\desc t", "\\idesc i", "\\ddl_table t", "\\print x",
        "\\xa start 1", "\\shutdown",
    };

    // Raising the flag by hand takes the commands past the connection rule, so the failure has to
    // come from further on. TearDown lowers it again.
    gZtqConnectionEstablished = STL_TRUE;
    for( const char * sCommand : sCommands )
    {
        // Only the failure is checked, not its code.
        EXPECT_EQ( Process( sCommand ), STL_FAILURE ) << sCommand;
    }
}

TEST_F( CommandTest, ImportOfAMissingFileFailsAndChangesNothing )
{
    // Sets a known value so that the last check can tell whether the failed import touched it.
    gZtqLineSize = 80;
    EXPECT_EQ( Run( "\\import '" + mDir + "/missing.sql'" ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_NO_SUCH_OBJECT );
    EXPECT_EQ( gZtqLineSize, 80 );
}

TEST_F( CommandTest, ImportRunsTheFileEchoingItsLinesAndQuitEndsTheTool )
{
    // One line for each case: the first is accepted, the second is refused because 0 is out of
    // range, the third ends the tool, and the fourth must not be reached.
    WriteFile( mDir + "/a.sql", "\\set linesize 120\n\\set pagesize 0\n\\quit\n\\set linesize 130\n" );

    testing::internal::CaptureStdout();
    // The import succeeds although one of its lines failed. The error is printed and the file goes
    // on, which the \quit after it proves.
    EXPECT_EQ( Run( "\\i '" + mDir + "/a.sql'" ), STL_SUCCESS );
    std::string sOut = testing::internal::GetCapturedStdout();

    EXPECT_EQ( gZtqLineSize, 120 );
    EXPECT_TRUE( gZtqFinish );
    EXPECT_NE( sOut.find( "\\set linesize 120\n" ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "ERR-HY000(40046)" ), std::string::npos ) << sOut;
    // 130 occurs only in the line after \quit. Its absence shows that the line was not even
    // echoed, let alone run.
    EXPECT_EQ( sOut.find( "130" ), std::string::npos ) << sOut;
    // The depth must return to 0 even when \quit cuts the file short, or later imports would start
    // with part of their limit used up.
    EXPECT_EQ( gZtqImportDepth, 0 );
    gZtqLineSize = ZTQ_DEFAULT_LINE_SIZE;
}

/* A file importing itself stops at the depth limit with an error instead of exhausting the stack. */
TEST_F( CommandTest, ImportThatImportsItselfStopsAtTheDepthLimit )
{
    std::string sSelf = mDir + "/self.sql";
    std::string sOther = mDir + "/other.sql";

    // The two files call each other, so the loop is caught by counting depth and not by spotting a
    // file that names itself.
    WriteFile( sSelf, "\\i '" + sOther + "'\n" );
    WriteFile( sOther, "\\i '" + sSelf + "'\n" );

    testing::internal::CaptureStdout();
    // Still a success: the refusal is printed as an error of the innermost file, and the files
    // around it then end normally.
    EXPECT_EQ( Run( "\\i '" + sSelf + "'" ), STL_SUCCESS );
    std::string sOut = testing::internal::GetCapturedStdout();

    // The files alternate, with self.sql at depths 1, 3, 5 and so on and other.sql at 2, 4 up to
    // 32. The refused import is the 33rd, an odd depth, so the message names self.sql.
    const std::string sMessage = "Invalid argument: \\import nested deeper than 32 files at '" + sSelf + "'";
    size_t sFirst = sOut.find( sMessage );
    EXPECT_NE( sFirst, std::string::npos ) << sOut.substr( 0, 2000 );
    // The message must appear once only. A second copy would mean that the error was printed again
    // while the nested imports unwound.
    EXPECT_EQ( sOut.find( sMessage, sFirst + 1 ), std::string::npos );
    EXPECT_EQ( gZtqImportDepth, 0 );
}

/* \host runs SHELL with "-c" and the command; no command: the shell runs itself. */
TEST_F( CommandTest, HostRunsTheUsersCommandWithTheirShell )
{
    std::string sShell = mDir + "/shell.sh";
    std::string sLog   = mDir + "/args.txt";
    // The pointer from getenv may become invalid once setenv changes the variable, so the value is
    // copied now. Later the pointer is only compared with NULL, to tell an unset variable from an
    // empty one.
    const char * sOldShell = getenv( "SHELL" );
    std::string  sSaved = ( sOldShell != NULL ) ? sOldShell : "";

    WriteFile( sShell, "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '[%s]' \"$a\" >> " + sLog + "; done\necho >> " + sLog + "\n" );
    // A file written through a stream is not executable, and the script could not be started
    // without this bit.
    chmod( sShell.c_str(), 0700 );
    setenv( "SHELL", sShell.c_str(), 1 );

    testing::internal::CaptureStdout();
    EXPECT_EQ( Run( "\\! echo 'a b' | wc -c" ), STL_SUCCESS );
    EXPECT_EQ( Run( "\\host" ), STL_SUCCESS );
    std::string sOut = testing::internal::GetCapturedStdout();

    // The quotes and the pipe arrive unchanged within one argument, so the tool does not split or
    // interpret the command. The second line shows that a bare \host passes the shell's own path
    // as the command.
    EXPECT_EQ( ReadFile( sLog ),
               "[" + sShell + "][-c][echo 'a b' | wc -c]\n[" + sShell + "][-c][" + sShell + "]\n" );
    // The script writes only to its log, so these two newlines come from the tool, one for each
    // command.
    EXPECT_EQ( sOut, "\n\n" );

    /* without SHELL: /bin/sh runs the command */
    unsetenv( "SHELL" );
    testing::internal::CaptureStdout();
    EXPECT_EQ( Run( "\\ho echo made > '" + mDir + "/made.txt'" ), STL_SUCCESS );
    testing::internal::GetCapturedStdout();
    EXPECT_EQ( ReadFile( mDir + "/made.txt" ), "made\n" );

    /* a shell that cannot start only ends its child */
    setenv( "SHELL", ( mDir + "/no-such-shell" ).c_str(), 1 );
    testing::internal::CaptureStdout();
    // The status tells that a child was started and waited for, not that its command worked, so an
    // absent shell still gives success.
    EXPECT_EQ( Run( "\\! true" ), STL_SUCCESS );
    testing::internal::GetCapturedStdout();

    // The environment belongs to the whole process. A variable that was unset before must be
    // removed, since an empty SHELL is not the same as none.
    if( sOldShell != NULL )
    {
        setenv( "SHELL", sSaved.c_str(), 1 );
    }
    else
    {
        unsetenv( "SHELL" );
    }
}

TEST_F( CommandTest, SpoolCreatesOwnerOnlyFilesAndCreateRefusesAnExistingOne )
{
    std::string sPath = mDir + "/out.txt";

    testing::internal::CaptureStdout();
    EXPECT_EQ( Run( "\\spool '" + sPath + "' create" ), STL_SUCCESS );
    EXPECT_EQ( Run( "\\spool" ), STL_SUCCESS );
    EXPECT_EQ( Run( "\\spool off" ), STL_SUCCESS );
    // The file is left over from the first spool, and create accepts only a new one. The bare
    // \spool after it shows that the failed attempt did not switch spooling on.
    EXPECT_EQ( Run( "\\spool '" + sPath + "' create" ), STL_FAILURE );
    EXPECT_EQ( Run( "\\spool" ), STL_SUCCESS );
    std::string sOut = testing::internal::GetCapturedStdout();

    struct stat sStat;
    ASSERT_EQ( stat( sPath.c_str(), &sStat ), 0 );
    // The mask drops the file type bits and keeps the permissions. Spooled results can hold table
    // data, so group and others get no access.
    EXPECT_EQ( sStat.st_mode & 0777, 0600u );
    EXPECT_NE( sOut.find( "currently spooling to " + sPath ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "not spooling currently" ), std::string::npos ) << sOut;

    /* create never follows a link planted where the file would be */
    std::string sLink = mDir + "/link.txt";
    // The link points to a file that does not exist. An ordinary open for writing would follow it
    // and create the target, so the last check looks for target.txt.
    ASSERT_EQ( symlink( ( mDir + "/target.txt" ).c_str(), sLink.c_str() ), 0 );
    EXPECT_EQ( Run( "\\spool '" + sLink + "' create" ), STL_FAILURE );
    EXPECT_NE( access( ( mDir + "/target.txt" ).c_str(), F_OK ), 0 );
}

TEST_F( CommandTest, QuitSetsTheFinishFlagAndEndsSpooling )
{
    std::string sPath = mDir + "/q.txt";

    EXPECT_EQ( Run( "\\spool '" + sPath + "'" ), STL_SUCCESS );
    // Proves that spooling was on before \q, since otherwise the final check would pass without \q
    // doing anything.
    EXPECT_TRUE( gZtqSpoolOn );
    EXPECT_EQ( Run( "\\q" ), STL_SUCCESS );
    EXPECT_TRUE( gZtqFinish );
    EXPECT_FALSE( gZtqSpoolOn );
}

} // namespace

namespace
{

/*
 * Golden run of the program: the per-user ini file is read from the home
 * directory of the user database, so the run gets a home of its own by a
 * bind mount in a private mount namespace.
 */
const char * SQLITE_DRIVER = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Runs a shell command and returns its standard output, with the wait status in aStatus, or -1
// when no pipe could be opened. It reads to the end before pclose so that the child cannot stall
// on a full pipe. Lines longer than the buffer arrive in pieces and are joined again. Error output
// is included only if the command redirects it.
std::string RunCapture( const std::string & aCommand, int * aStatus )
{
    std::string sOut;
    char        sBuffer[4096];
    FILE      * sPipe = popen( aCommand.c_str(), "r" );

    if( sPipe == NULL )
    {
        *aStatus = -1;
        return sOut;
    }
    while( fgets( sBuffer, sizeof( sBuffer ), sPipe ) != NULL )
    {
        sOut += sBuffer;
    }
    *aStatus = pclose( sPipe );
    return sOut;
}

// Runs the real program on a SQLite database and compares its complete output. It skips itself
// where the driver or private mounts are not available, so a pass on such a machine says nothing
// about the table layout.
TEST( IniGoldenTest, IniSettingsAndSetCommandsShapeTheNextResultTable )
{
    int sStatus = 0;

    if( access( SQLITE_DRIVER, R_OK ) != 0 )
    {
        GTEST_SKIP() << SQLITE_DRIVER << " is not installed";
    }

    // Root can create a mount namespace directly. Another user first needs a user namespace in
    // which it is mapped to root, which -U and -r provide.
    const char * sUnshare = ( geteuid() == 0 ) ? "unshare -m" : "unshare -Urm";
    // A trial run with true finds out whether the kernel and its settings permit this, before any
    // files are made.
    RunCapture( std::string( sUnshare ) + " true 2>/dev/null", &sStatus );
    if( sStatus != 0 )
    {
        GTEST_SKIP() << "no private mount namespace here (" << sUnshare << ")";
    }

    char sTemplate[] = "/tmp/ztqIniGolden.XXXXXX";
    ASSERT_NE( mkdtemp( sTemplate ), nullptr );
    std::string sDir  = sTemplate;
    std::string sHome = sDir + "/home";
    ASSERT_EQ( mkdir( sHome.c_str(), 0700 ), 0 );

    /* LINESIZE out of range is ignored; the other section is not read */
    WriteFile( sHome + "/.velsql.ini",
               "[VELLUMBASE]\nLINESIZE=20000\nPAGESIZE=2\nNUMSIZE=3\n[OTHER]\nPAGESIZE=1\n" );
    WriteFile( sDir + "/script.sql",
               "create table t(a integer, b varchar(20));\n"
               "insert into t values(1,'one');\n"
               "insert into t values(12345,'twenty-two');\n"
               "insert into t values(3,'three');\n"
               "select * from t;\n"
               "\\set numsize 10\n"
               "\\set pagesize 5\n"
               "select * from t;\n"
               "\\set linesize 12\n"
               "select * from t;\n" );

    // The bind mount needs the home directory from the user database, because the HOME variable
    // may name a different one.
    struct passwd * sPasswd = getpwuid( getuid() );
    ASSERT_NE( sPasswd, nullptr );

    // The inner sh receives the two directories as $1 and $2, mounts one over the other, drops
    // them with shift 2 and replaces itself with the program and its remaining arguments. The
    // mount exists only in the private namespace, so the real home is untouched. Empty input and
    // 2>&1 keep the run free of a terminal and put errors into the compared text.
    std::string sCommand = std::string( sUnshare ) +
        " sh -c 'mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\"' sh '" + sHome + "' '" +
        sPasswd->pw_dir + "' '" + ZTQ_TEST_VELSQL + "' u p --no-prompt --driver " + SQLITE_DRIVER +
        " --conn-string 'Database=" + sDir + "/db.sqlite' --import '" + sDir + "/script.sql' </dev/null 2>&1";
    // With 2 rows to a page, the 3 rows print two headings, and widths are taken per page: b is 10
    // wide for twenty-two, then 5 for three. At NUMSIZE 3 the five digits of 12345 do not fit and
    // become ###. At NUMSIZE 10 column a needs only 5, so a line takes 5 + 1 + 10 = 16 characters.
    // That exceeds LINESIZE 12, so b moves to a line of its own.
    std::string sOut = RunCapture( sCommand, &sStatus );

    EXPECT_EQ( sStatus, 0 );
    /* PAGESIZE 2 and NUMSIZE 3 from the file, LINESIZE 80 kept; then the SET values */
    EXPECT_EQ( sOut, R"(create table t(a integer, b varchar(20));

Table created.

insert into t values(1,'one');

1 row created.

insert into t values(12345,'twenty-two');

1 row created.

insert into t values(3,'three');

1 row created.

select * from t;

  a b         
--- ----------
  1 one       
### twenty-two

a b    
- -----
3 three

3 rows selected.

\set numsize 10
\set pagesize 5
select * from t;

    a b         
----- ----------
    1 one       
12345 twenty-two
    3 three     

3 rows selected.

\set linesize 12
select * from t;

    a
-----
b         
----------
    1
one       
12345
twenty-two
    3
three     

3 rows selected.

)" );

    // The comparisons above do not end the test when they fail, so the directory is removed after
    // a mismatch too.
    STL_IGNORE( system( ( "rm -rf '" + sDir + "'" ).c_str() ) );
}

} // namespace
