/*
 * cmlPeerTest.cpp: the protocol layer against the test peer, in both byte
 * orders and at small and large packet sizes: login, a SELECT chain in
 * autocommit refilled block by block, description, close and free, a
 * failure inside a group, and the peer's faults (a connection closed in the
 * middle of a result, malformed values).
 */
#include <fstream>
#include <sstream>

#include <velPeer.h>
#include <cmlPeerClient.h>

using namespace cmltest;

namespace
{

// Runs a real client session against a separately started peer process and checks both what
// arrives and what the client reports when something goes wrong. A shared fixture makes a
// temporary directory, starts the peer with its options on the command line and removes everything
// afterwards. Each test then opens a client, shakes hands, logs in and usually calls Query(),
// which writes a whole command chain, sends it once and reads the answers in the order of the
// commands. The client's error stack and the broken flag of its handle carry the outcome between
// steps: a refusal by the server leaves the connection usable, whereas a lost link or a malformed
// answer marks the handle broken and ends the exchange.
const char * const PASSWORD = "secret";
/* the peer is a Python program: under a loaded parallel test run it starts slowly */
const int PEER_START_TIMEOUT_MS = 90000;

// One combination of wire byte order and packet size; each PeerTest case runs once for every
// combination listed at its instantiation.
struct PeerParam
{
    bool mBigEndian;
    int  mPacketSize;
};

std::string ParamName( const ::testing::TestParamInfo<PeerParam> & aInfo )
{
    // Test names must be unique and alphanumeric, so both values are joined without separators: {
    // true, 64 } gives "BigEndianPacket64" and { false, 1024 } gives "NativePacket1024". "Native"
    // is the case in which the peer is started with little.
    return std::string( aInfo.param.mBigEndian ? "BigEndian" : "Native" ) + "Packet" +
           std::to_string( aInfo.param.mPacketSize );
}

// Not derived from a gtest class, so that suites with different parameter types can share it as a
// second base. The derived suite has to call startPeer() before using a client and TearDownPeer()
// at the end.
class PeerFixture
{
protected:
    void startPeer( bool aBigEndian, int aPacketSize, std::vector<std::string> aExtra = {} )
    {
        ASSERT_EQ( cmlInitialize(), STL_SUCCESS );
        // mkdtemp() overwrites the X characters in place, so this must be a writable array and not
        // a pointer to a literal. mDir is set only after it succeeds, which is how TearDownPeer()
        // knows that there is a directory to remove.
        char sTemplate[] = "/tmp/cmlpeerXXXXXX";
        ASSERT_NE( mkdtemp( sTemplate ), nullptr );
        mDir     = sTemplate;
        mLogPath = mDir + "/commands.log";
        std::vector<std::string> sArgs = { "--user", std::string( "U1=" ) + PASSWORD, "--log", mLogPath,
                                           "--byte-order", aBigEndian ? "big" : "little",
                                           "--packet-size", std::to_string( aPacketSize ) };
        // Extra options go after the standard ones; the fault tests pass their "--fault" pairs
        // this way.
        sArgs.insert( sArgs.end(), aExtra.begin(), aExtra.end() );
        ASSERT_TRUE( mPeer.start( sArgs, false, PEER_START_TIMEOUT_MS ) );
        mBigEndian  = aBigEndian;
        mPacketSize = aPacketSize;
    }

    // Needs the directory made by startPeer(). The temporary stream is destroyed at the end of its
    // statement, so the file is flushed and closed before the path is returned to a caller who
    // hands it to the peer.
    std::string writeRules( const std::string & aJson )
    {
        std::string sPath = mDir + "/rules.json";
        std::ofstream( sPath ) << aJson;
        return sPath;
    }

    /* A connected, logged-in client. */
    void loggedIn( PeerClient & aClient )
    {
        // The order is fixed: the connection must exist before the handshake, and the handshake
        // must be done before the login. The final depth check gives the tests an empty error
        // stack, so that later checks for a depth of 1 count only their own errors.
        ASSERT_TRUE( aClient.open( mPeer.port() ) );
        ASSERT_EQ( aClient.handshake(), STL_SUCCESS );
        ASSERT_EQ( aClient.login( "U1", PASSWORD ), STL_SUCCESS );
        ASSERT_EQ( stlGetErrorStackDepth( &aClient.mErrorStack ), 0 );
    }

    std::string commandLog()
    {
        std::ifstream     sFile( mLogPath );
        std::stringstream sText;
        sText << sFile.rdbuf();
        return sText.str();
    }

    void TearDownPeer()
    {
        // The peer is stopped first so that it no longer writes to the log while the files are
        // being deleted.
        mPeer.stop();
        if( !mDir.empty() )
        {
            unlink( mLogPath.c_str() );
            // Most tests write no rules file, and the failing unlink() is then simply ignored.
            // Both files have to go before rmdir(), which removes only an empty directory.
            unlink( ( mDir + "/rules.json" ).c_str() );
            rmdir( mDir.c_str() );
        }
    }

    velPeer     mPeer;
    std::string mDir;
    std::string mLogPath;
    bool        mBigEndian = false;
    int         mPacketSize = 1024;
};

class PeerTest : public ::testing::TestWithParam<PeerParam>, public PeerFixture
{
protected:
    // Every case gets its own fresh peer, so tables created by one test cannot be seen by another.
    void SetUp() override { startPeer( GetParam().mBigEndian, GetParam().mPacketSize ); }
    void TearDown() override { TearDownPeer(); }
};

/* Reads the chain ExecDirect, NumParams, TargetType, Fetch, Transaction of Query(). */
struct QueryOutcome
{
    ExecOutcome mExec;
    // Statuses start as failures and numbers at -7, a value no test expects from an answer. If
    // Query() stops early, the steps not reached still read as failed; if a command is skipped, a
    // remaining -7 shows that its outputs were not touched.
    stlStatus   mExecStatus = STL_FAILURE;
    stlBool     mParamsSkipped = STL_FALSE;
    stlInt32    mParamCount = -7;
    stlStatus   mParamsStatus = STL_FAILURE;
    stlBool     mTargetSkipped = STL_FALSE;
    stlStatus   mTargetStatus = STL_FAILURE;
    stlInt32    mColumnCount = -7;
    stlBool     mFetchSkipped = STL_FALSE;
    stlStatus   mFetchStatus = STL_FAILURE;
    stlInt64    mFirstRow = -7;
    stlInt64    mLastRow = -7;
    stlInt8     mCursorClosed = -7;
    stlStatus   mCommitStatus = STL_FAILURE;
};

/* Sends a query's chain in autocommit: ExecDirect (1), NumParams (0), TargetType (0), Fetch (2), Transaction (3). */
void Query( PeerClient & aClient, const std::string & aSql, stlInt32 aFetchCount, ResultBlocks & aBlocks,
            QueryOutcome & aOut, stlInt32 aVaryingSize = 4, bool aWithNames = false )
{
    cmlHandle     * sHandle = &aClient.mHandle;
    stlErrorStack * sStack  = &aClient.mErrorStack;
    stlInt8         sChanged = 0;
    cmlTargetTypeInfo * sTypes = NULL;

    // The whole chain is written before any answer is read, so the statement id is not known yet.
    // The commands that follow in the group pass -1 in its place; the real id comes back in the
    // ExecDirect result.
    ASSERT_EQ( cmlWriteExecDirectCommand( sHandle, CML_CONTROL_HEAD, -1, 0, aSql.data(), aSql.size(), sStack ),
               STL_SUCCESS );
    ASSERT_EQ( cmlWriteNumParamsCommand( sHandle, CML_CONTROL_NONE, -1, sStack ), STL_SUCCESS );
    if( aWithNames )
    {
        ASSERT_EQ( cmlWriteTargetTypeWithNameCommand( sHandle, CML_CONTROL_NONE, -1, sStack ), STL_SUCCESS );
    }
    else
    {
        ASSERT_EQ( cmlWriteTargetTypeCommand( sHandle, CML_CONTROL_NONE, -1, sStack ), STL_SUCCESS );
    }
    // TAIL closes the group opened by HEAD. The commit after it is marked ALONE and therefore
    // still runs when something inside the group has failed.
    ASSERT_EQ( cmlWriteFetchCommand( sHandle, CML_CONTROL_TAIL, -1, 1, aFetchCount, sStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteTransactionCommand( sHandle, CML_CONTROL_ALONE, CML_TRANSACTION_COMMIT, sStack ),
               STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( sHandle, sStack ), STL_SUCCESS );

    // Answers are read in exactly the order in which the commands were written. After each one the
    // broken flag is tested, because no further answer can be expected on a broken connection; an
    // ordinary server error does not stop the reading, since the skipped commands still answer.
    aOut.mExecStatus = aClient.readExecDirect( &aOut.mExec );
    if( sHandle->mIsBroken ) return;
    aOut.mParamsStatus = cmlReadNumParamsResult( sHandle, &aOut.mParamsSkipped, &aOut.mParamCount, sStack );
    if( sHandle->mIsBroken ) return;
    // Both readers take the same arguments, so only the function is chosen here. It has to match
    // the command written above.
    aOut.mTargetStatus = ( aWithNames ? cmlReadTargetTypeWithNameResult : cmlReadTargetTypeResult )(
        sHandle, &aOut.mTargetSkipped, &sChanged, &aOut.mColumnCount, &sTypes, sStack );
    if( sHandle->mIsBroken ) return;
    // The buffers are laid out from the column types, so they can be built only after a real
    // TargetType answer and must exist before the Fetch answer is read. After a skipped or failed
    // answer sTypes and the column count hold nothing to build from.
    if( aOut.mTargetStatus == STL_SUCCESS && aOut.mTargetSkipped == STL_FALSE )
    {
        aBlocks.build( sTypes, aOut.mColumnCount, aFetchCount, aVaryingSize );
    }
    // The reader fills the blocks directly. The callback and its context, aBlocks, let it ask for
    // a larger buffer; the tests watch mReallocCount to see whether that happened.
    aOut.mFetchStatus = cmlReadFetchResult( sHandle, &aOut.mFetchSkipped, aBlocks.first(), &aOut.mFirstRow,
                                            &aOut.mLastRow, aBlocks.mRowStatus.data(), &aOut.mCursorClosed,
                                            ResultBlocks::realloc, &aBlocks, sStack );
    if( sHandle->mIsBroken ) return;
    aOut.mCommitStatus = cmlReadTransactionResult( sHandle, sStack );
}

TEST_P( PeerTest, LoginSendsTheDigestAndAWrongPasswordIsRefusedWithTheServersError )
{
    PeerClient sClient;
    loggedIn( sClient );
    EXPECT_GT( sClient.mSessionId, 0 );
    EXPECT_EQ( sClient.mDbCharset, 1 );
    // The byte order is a property of the session as agreed with the peer, so it is checked on the
    // handle after login, as is the packet size on the next line.
    EXPECT_EQ( sClient.mHandle.mWireByteOrder, mBigEndian ? 0x00 : 0xFF );
    EXPECT_EQ( sClient.mManager.mPacketSize, mPacketSize );

    PeerClient sIntruder;
    ASSERT_TRUE( sIntruder.open( mPeer.port() ) );
    ASSERT_EQ( sIntruder.handshake(), STL_SUCCESS );
    EXPECT_EQ( sIntruder.login( "U1", "guess" ), STL_FAILURE );
    // Exactly one entry: the server's own error reaches the client without a second, local error
    // on top of it.
    ASSERT_EQ( stlGetErrorStackDepth( &sIntruder.mErrorStack ), 1 );
    // Five characters of SQLSTATE and the terminator.
    char sState[6];
    stlMakeSqlState( stlGetLastExternalErrorCode( &sIntruder.mErrorStack ), sState );
    EXPECT_STREQ( sState, "28000" );
    EXPECT_EQ( TopCode( &sIntruder.mErrorStack ), 90006 );
    EXPECT_STREQ( stlGetLastErrorMessage( &sIntruder.mErrorStack ), "invalid user name or password" );
    // A refused login is an answer like any other, so the link itself stays intact.
    EXPECT_FALSE( sIntruder.mHandle.mIsBroken );

    /* neither the password nor its digest is ever in clear in what the peer logs */
    stlChar sDigest[STL_ENCRYPTED_PASSWORD_SIZE];
    // The same digest is computed here so that it can be searched for in the log; 6 is the length
    // of PASSWORD. The search for "Connect" below matters too: on an empty log the two "not found"
    // checks would pass without proving anything.
    ASSERT_EQ( stlMakeEncryptedPassword( PASSWORD, 6, sDigest, sizeof( sDigest ), &sClient.mErrorStack ),
               STL_SUCCESS );
    std::string sLog = commandLog();
    EXPECT_NE( sLog.find( "Connect" ), std::string::npos );
    EXPECT_EQ( sLog.find( PASSWORD ), std::string::npos );
    EXPECT_EQ( sLog.find( sDigest ), std::string::npos );
}

TEST_P( PeerTest, AutocommitSelectChainIsRefilledBlockByBlockThenDescribedClosedAndFreed )
{
    // The total is deliberately no multiple of the fetch size: 3000 rows at 700 per fetch give
    // four full blocks and a last one of 200.
    const stlInt32 sTotal = 3000;
    const stlInt32 sPerFetch = 700;
    PeerClient     sClient;
    loggedIn( sClient );
    cmlHandle     * sHandle = &sClient.mHandle;
    stlErrorStack * sStack  = &sClient.mErrorStack;

    ASSERT_EQ( sClient.execDirect( "CREATE TABLE T1 (ID INTEGER, NAME VARCHAR(40), V DOUBLE, BIG BIGINT)" ),
               STL_SUCCESS );
    ExecOutcome sInsert;
    // A recursive query generates all rows in one statement. N * 3000000000 exceeds 32 bits from
    // the first row on, so a truncated BIGINT shows at once, and N * 0.5 is exact in binary, so
    // doubles can be compared for equality.
    ASSERT_EQ( sClient.execDirect( "INSERT INTO T1 WITH RECURSIVE C(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM C "
                                   "WHERE N < " + std::to_string( sTotal ) + ") SELECT N, 'row-' || N, N * 0.5, "
                                   "N * 3000000000 FROM C", &sInsert ), STL_SUCCESS );
    EXPECT_EQ( sInsert.mRowCount, sTotal );

    ResultBlocks sBlocks;
    QueryOutcome sOut;
    Query( sClient, "SELECT ID, NAME, V, BIG FROM T1 ORDER BY ID", sPerFetch, sBlocks, sOut );
    ASSERT_EQ( sOut.mExecStatus, STL_SUCCESS );
    ASSERT_EQ( sOut.mFetchStatus, STL_SUCCESS );
    ASSERT_EQ( sOut.mCommitStatus, STL_SUCCESS );
    EXPECT_EQ( sOut.mExec.mHasResultSet, 1 );
    EXPECT_EQ( sOut.mParamCount, 0 );
    ASSERT_EQ( sOut.mColumnCount, 4 );
    EXPECT_EQ( sBlocks.mTypes[0].mDataType, DTL_TYPE_NATIVE_INTEGER );
    EXPECT_EQ( sBlocks.mTypes[1].mDataType, DTL_TYPE_VARCHAR );
    EXPECT_EQ( sBlocks.mTypes[1].mPrecision, 40 );
    EXPECT_EQ( sBlocks.mTypes[2].mDataType, DTL_TYPE_NATIVE_DOUBLE );
    EXPECT_EQ( sBlocks.mTypes[3].mDataType, DTL_TYPE_NATIVE_BIGINT );
    // From here on the statement is addressed by its real id, as the later commands travel in
    // messages of their own.
    stlInt64 sStatementId = sOut.mExec.mStatementId;
    EXPECT_GE( sStatementId, 1 );

    stlInt32 sSeen = 0;
    // The first block was already fetched by Query(), so the loop starts by checking it and counts
    // it as fetch number 1.
    stlInt64 sLastRow = sOut.mLastRow;
    stlInt64 sFirstRow = sOut.mFirstRow;
    stlInt32 sFetches = 1;
    while( true )
    {
        // Row positions start at 1 and continue across blocks: after 700 rows the next block must
        // report 701 as its first row.
        EXPECT_EQ( sFirstRow, sSeen + 1 );
        for( stlInt32 r = 0; r < sBlocks.rows(); r++ )
        {
            stlInt32 sId = sSeen + r + 1;
            ASSERT_EQ( sBlocks.mRowStatus[r], CML_ROW_STATUS_SUCCESS );
            /* fixed-width images arrive in the client's own order in both wire orders */
            ASSERT_EQ( sBlocks.number<stlInt32>( 0, r ), sId );
            ASSERT_EQ( sBlocks.text( 1, r ), "row-" + std::to_string( sId ) );
            ASSERT_EQ( sBlocks.number<stlFloat64>( 2, r ), sId * 0.5 );
            ASSERT_EQ( sBlocks.number<stlInt64>( 3, r ), sId * STL_INT64_C( 3000000000 ) );
        }
        sSeen += sBlocks.rows();
        // A negative last row means that the end is not known yet, so the loop goes on. In this
        // run it stops after the fifth block, when sSeen goes from 2800 to 3000 and reaches the
        // reported last row.
        if( sLastRow >= 0 && sSeen >= sLastRow )
        {
            break;
        }
        /* the refill: one Fetch alone for the next block */
        sBlocks.mBlocks[0].mRowCount = 0;
        ASSERT_EQ( cmlWriteFetchCommand( sHandle, CML_CONTROL_ALONE, sStatementId, sSeen + 1, sPerFetch, sStack ),
                   STL_SUCCESS );
        ASSERT_EQ( cmlSendPacket( sHandle, sStack ), STL_SUCCESS );
        // Preset to the opposite of what is expected, so that a reader that leaves the outputs
        // alone is caught by the checks below.
        stlBool sSkipped = STL_TRUE;
        stlInt8 sClosed = -1;
        ASSERT_EQ( cmlReadFetchResult( sHandle, &sSkipped, sBlocks.first(), &sFirstRow, &sLastRow,
                                       sBlocks.mRowStatus.data(), &sClosed, ResultBlocks::realloc, &sBlocks, sStack ),
                   STL_SUCCESS );
        EXPECT_FALSE( sSkipped );
        EXPECT_EQ( sClosed, 0 );
        sFetches++;
    }
    EXPECT_EQ( sSeen, sTotal );
    EXPECT_EQ( sLastRow, sTotal );
    // Rounds up: ( 3000 + 699 ) / 700 is 5 in integer division.
    EXPECT_EQ( sFetches, ( sTotal + sPerFetch - 1 ) / sPerFetch );
    /* the names fit the buffers built for VARCHAR(40): nothing went through the callback */
    EXPECT_EQ( sBlocks.mReallocCount, 0 );

    /* describe all columns in one message */
    const char * sNames[] = { "ID", "NAME", "V", "BIG" };
    const stlInt32 sTypes[] = { DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_VARCHAR, DTL_TYPE_NATIVE_DOUBLE,
                                DTL_TYPE_NATIVE_BIGINT };
    for( stlInt32 c = 1; c <= 4; c++ )
    {
        // Column 1 opens the group, column 4 closes it and those between carry no mark, so the
        // four commands form one group and go out with a single send.
        stlInt8 sControl = ( c == 1 ) ? CML_CONTROL_HEAD : ( c == 4 ) ? CML_CONTROL_TAIL : CML_CONTROL_NONE;
        ASSERT_EQ( cmlWriteDescribeColCommand( sHandle, sControl, sStatementId, c, sStack ), STL_SUCCESS );
    }
    ASSERT_EQ( cmlSendPacket( sHandle, sStack ), STL_SUCCESS );
    for( stlInt32 c = 0; c < 4; c++ )
    {
        // Every text and flag is a separate output of the reader, so each needs its own buffer
        // even though only two texts are compared below.
        char sTexts[CML_DESCRIBE_TEXT_COUNT][CML_DESCRIBE_TEXT_BUFFER_SIZE];
        stlBool sFlags[CML_DESCRIBE_FLAG_COUNT];
        stlBool  sSkipped = STL_TRUE;
        stlInt32 sType = -1, sUnit = -1, sPrecision = 0, sScale = 0;
        stlInt16 sInterval = -1, sRadix = 0, sDtPrecision = 0;
        stlInt64 sDisplay = 0, sCharLength = 0, sOctetLength = 0;
        ASSERT_EQ( cmlReadDescribeColResult( sHandle, &sSkipped, sTexts[0], sTexts[1], sTexts[2], sTexts[3],
                                             sTexts[4], sTexts[5], sTexts[6], sTexts[7], sTexts[8], &sType,
                                             &sInterval, &sRadix, &sDtPrecision, &sDisplay, &sUnit, &sCharLength,
                                             &sOctetLength, &sPrecision, &sScale, &sFlags[0], &sFlags[1],
                                             &sFlags[2], &sFlags[3], &sFlags[4], &sFlags[5], &sFlags[6],
                                             &sFlags[7], &sFlags[8], sStack ), STL_SUCCESS );
        EXPECT_FALSE( sSkipped );
        EXPECT_STREQ( sTexts[4], sNames[c] );
        EXPECT_STREQ( sTexts[5], sNames[c] );
        EXPECT_EQ( sType, sTypes[c] );
        EXPECT_EQ( sInterval, 0 );
    }

    /* close and free; the freed id is unknown to the server afterwards */
    ASSERT_EQ( cmlWriteCloseCursorCommand( sHandle, CML_CONTROL_ALONE, sStatementId, sStack ), STL_SUCCESS );
    // Both commands are marked ALONE although they share a packet, so a failing close would not
    // cause the free to be skipped.
    ASSERT_EQ( cmlWriteFreeStmtCommand( sHandle, CML_CONTROL_ALONE, sStatementId, 1, sStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( sHandle, sStack ), STL_SUCCESS );
    stlBool sSkipped = STL_TRUE;
    EXPECT_EQ( cmlReadCloseCursorResult( sHandle, &sSkipped, sStack ), STL_SUCCESS );
    EXPECT_EQ( cmlReadFreeStmtResult( sHandle, &sSkipped, sStack ), STL_SUCCESS );
    EXPECT_EQ( stlGetErrorStackDepth( sStack ), 0 );

    ASSERT_EQ( cmlWriteNumResultColsCommand( sHandle, CML_CONTROL_ALONE, sStatementId, sStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( sHandle, sStack ), STL_SUCCESS );
    stlInt32 sCount = -5;
    // The error is the server's own, so the count keeps its preset -5 and the connection stays
    // usable.
    EXPECT_EQ( cmlReadNumResultColsResult( sHandle, &sSkipped, &sCount, sStack ), STL_FAILURE );
    EXPECT_EQ( sCount, -5 );
    EXPECT_EQ( TopCode( sStack ), 90002 );
    EXPECT_FALSE( sHandle->mIsBroken );
}

TEST_P( PeerTest, FailureInsideAGroupSkipsTheRestOfTheGroupOnly )
{
    PeerClient sClient;
    loggedIn( sClient );

    ResultBlocks sBlocks;
    QueryOutcome sOut;
    Query( sClient, "SELECT A FROM NO_SUCH_TABLE", 100, sBlocks, sOut );

    EXPECT_EQ( sOut.mExecStatus, STL_FAILURE );
    // The error from ExecDirect is still the top and only entry after the whole chain has been
    // read, which shows that skipped commands add nothing to the stack.
    EXPECT_EQ( TopCode( &sClient.mErrorStack ), 90001 );
    char sState[6];
    stlMakeSqlState( stlGetLastExternalErrorCode( &sClient.mErrorStack ), sState );
    EXPECT_STREQ( sState, "42000" );
    EXPECT_EQ( stlGetErrorStackDepth( &sClient.mErrorStack ), 1 );

    /* the commands after it answer "skipped" and leave their outputs alone */
    EXPECT_EQ( sOut.mParamsStatus, STL_SUCCESS );
    EXPECT_TRUE( sOut.mParamsSkipped );
    EXPECT_EQ( sOut.mParamCount, -7 );
    EXPECT_EQ( sOut.mTargetStatus, STL_SUCCESS );
    EXPECT_TRUE( sOut.mTargetSkipped );
    EXPECT_EQ( sOut.mColumnCount, -7 );
    EXPECT_EQ( sOut.mFetchStatus, STL_SUCCESS );
    EXPECT_TRUE( sOut.mFetchSkipped );
    EXPECT_EQ( sOut.mFirstRow, -7 );
    EXPECT_EQ( sOut.mLastRow, -7 );
    /* the command standing alone after the group runs */
    EXPECT_EQ( sOut.mCommitStatus, STL_SUCCESS );
    EXPECT_FALSE( sClient.mHandle.mIsBroken );

    // The old error must be cleared by the caller before the stack is used for the next exchange.
    // The query that follows runs on the same connection and proves that no unread answer was left
    // behind by the failed group.
    STL_INIT_ERROR_STACK( &sClient.mErrorStack );
    ResultBlocks sDual;
    QueryOutcome sNext;
    Query( sClient, "SELECT DUMMY FROM DUAL", 10, sDual, sNext, 8 );
    ASSERT_EQ( sNext.mFetchStatus, STL_SUCCESS );
    ASSERT_EQ( sDual.rows(), 1 );
    EXPECT_EQ( sDual.text( 0, 0 ), "X" );
}

// 64 bytes forces even short results to be split across packets, while 65536 lets many rows travel
// in one; each size is run in both byte orders.
INSTANTIATE_TEST_SUITE_P( OrderAndSize, PeerTest,
                          ::testing::Values( PeerParam{ false, 64 }, PeerParam{ false, 1024 },
                                             PeerParam{ false, 65536 }, PeerParam{ true, 64 },
                                             PeerParam{ true, 1024 }, PeerParam{ true, 65536 } ),
                          ParamName );

/*
 * The peer's faults, in both byte orders.
 */
class PeerFaultTest : public ::testing::TestWithParam<bool>, public PeerFixture
{
protected:
    // There is no SetUp() here because the faults and the packet size differ from test to test;
    // each test starts the peer itself as its first step.
    void TearDown() override { TearDownPeer(); }
};

TEST_P( PeerFaultTest, ConnectionClosedMidResultGivesTheLinkFailure )
{
    /* commands are counted from the PreHandshake: 4 is the ExecDirect after Connect */
    startPeer( GetParam(), 64, { "--fault", "close-mid-result=4" } );
    PeerClient sClient;
    loggedIn( sClient );

    ResultBlocks sBlocks;
    QueryOutcome sOut;
    Query( sClient, "SELECT DUMMY FROM DUAL", 10, sBlocks, sOut );
    // The test does not fix the answer at which the link is lost. Query() returns at the first
    // read that finds the handle broken, and only the final state is checked.
    EXPECT_TRUE( sClient.mHandle.mIsBroken );
    char sState[6];
    stlMakeSqlState( stlGetLastExternalErrorCode( &sClient.mErrorStack ), sState );
    EXPECT_STREQ( sState, "08S01" );
    EXPECT_EQ( TopCode( &sClient.mErrorStack ), STL_ERRCODE_COMMUNICATION_LINK_FAILURE );

    /* and every later exchange says so at once */
    STL_INIT_ERROR_STACK( &sClient.mErrorStack );
    ASSERT_EQ( cmlWriteTransactionCommand( &sClient.mHandle, CML_CONTROL_ALONE, 1, &sClient.mErrorStack ),
               STL_SUCCESS );
    // Writing a command on a broken handle still succeeds; it is the send that reports the lost
    // link.
    EXPECT_EQ( cmlSendPacket( &sClient.mHandle, &sClient.mErrorStack ), STL_FAILURE );
    EXPECT_EQ( TopCode( &sClient.mErrorStack ), CML_ERRCODE_COMMUNICATION_LINK_FAILURE );
}

TEST_P( PeerFaultTest, TypeByteOutsideTheCatalogueIsRefused )
{
    startPeer( GetParam(), 1024, { "--fault", "malformed=bad-type" } );
    PeerClient sClient;
    loggedIn( sClient );

    ResultBlocks sBlocks;
    QueryOutcome sOut;
    Query( sClient, "SELECT DUMMY FROM DUAL", 10, sBlocks, sOut );
    EXPECT_EQ( sOut.mExecStatus, STL_SUCCESS );
    // ExecDirect has been read in full before the bad type byte is met. Query() then returns
    // without building blocks or reading the Fetch answer, as the position in the stream can no
    // longer be relied on.
    EXPECT_EQ( sOut.mTargetStatus, STL_FAILURE );
    EXPECT_TRUE( sClient.mHandle.mIsBroken );
    EXPECT_EQ( TopCode( &sClient.mErrorStack ), CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL );
}

TEST_P( PeerFaultTest, PacketLongerThanTheAgreedSizeIsRefused )
{
    startPeer( GetParam(), 256, { "--fault", "malformed=long-packet" } );
    PeerClient sClient;
    loggedIn( sClient );

    ExecOutcome sOut;
    EXPECT_EQ( sClient.execDirect( "SELECT DUMMY FROM DUAL", &sOut ), STL_FAILURE );
    EXPECT_TRUE( sClient.mHandle.mIsBroken );
    // Two errors are left: the link failure is on top and the protocol error that explains it lies
    // elsewhere on the stack, hence the search by code in the next check.
    EXPECT_EQ( TopCode( &sClient.mErrorStack ), CML_ERRCODE_COMMUNICATION_LINK_FAILURE );
    EXPECT_TRUE( stlCheckErrorCode( &sClient.mErrorStack, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL ) );
}

TEST_P( PeerFaultTest, LongNamesAndNoticeTextsAreCutAValueLongerThanItsColumnIsRefused )
{
    startPeer( GetParam(), 1024, { "--fault", "malformed=long-value", "--fault", "notice=5:abc" } );
    PeerClient sClient;
    loggedIn( sClient );
    ASSERT_EQ( sClient.execDirect( "CREATE TABLE L (S VARCHAR(10), N INTEGER)" ), STL_SUCCESS );
    ASSERT_EQ( sClient.execDirect( "INSERT INTO L VALUES ('a', 1)" ), STL_SUCCESS );

    ResultBlocks sBlocks;
    QueryOutcome sOut;
    // The text is compared over its full fixed size below, so the array starts from known bytes.
    memset( sOut.mExec.mNotices, 0, sizeof( sOut.mExec.mNotices ) );
    Query( sClient, "SELECT S, N FROM L", 10, sBlocks, sOut, 40, true );
    ASSERT_EQ( sOut.mExecStatus, STL_SUCCESS );
    ASSERT_EQ( sOut.mExec.mNoticeCount, 1 );
    EXPECT_EQ( sOut.mExec.mNotices[0].mKind, 5 );
    // Read with an explicit length because the cut text fills the whole field: "abc" and then x up
    // to the last byte, with no terminator inside it.
    EXPECT_EQ( std::string( sOut.mExec.mNotices[0].mValue.mText, CML_NOTICE_TEXT_SIZE ),
               "abc" + std::string( CML_NOTICE_TEXT_SIZE - 3, 'x' ) );
    ASSERT_EQ( sOut.mTargetStatus, STL_SUCCESS );
    ASSERT_EQ( sOut.mColumnCount, 2 );
    // The name is cut to 127 characters, "S" and 126 times "X".
    EXPECT_EQ( std::string( sBlocks.mTypes[0].mName ), "S" + std::string( 126, 'X' ) );
    /* 300 bytes in a VARCHAR(10) column: the buffer built for the column is never handed to the callback */
    EXPECT_EQ( sOut.mFetchStatus, STL_FAILURE );
    EXPECT_EQ( sBlocks.mReallocCount, 0 );
    EXPECT_TRUE( sClient.mHandle.mIsBroken );
    EXPECT_EQ( TopCode( &sClient.mErrorStack ), CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL );

    /* a fixed-width value of 300 bytes cannot be one */
    PeerClient sOther;
    // The first connection is broken, so a second client is needed; the table is still there
    // because both talk to the same peer. N is now selected first, so the first value read belongs
    // to the fixed-width column.
    loggedIn( sOther );
    Query( sOther, "SELECT N, S FROM L", 10, sBlocks, sOut, 40, true );
    EXPECT_EQ( sOut.mFetchStatus, STL_FAILURE );
    EXPECT_TRUE( sOther.mHandle.mIsBroken );
    EXPECT_EQ( TopCode( &sOther.mErrorStack ), CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL );
}

TEST_P( PeerFaultTest, NoticesCarry32BitOffsetsAndOnlyFourAreKept )
{
    // 50400 is above 32767 and -43200 is below -32768, so neither survives in a signed 16-bit
    // field. Five notices are requested to go one past the four that are kept.
    startPeer( GetParam(), 1024, { "--fault", "notice=2:50400", "--fault", "notice=2:-43200", "--fault",
                                   "notice=3:201", "--fault", "notice=6:zone", "--fault", "notice=1:0" } );
    PeerClient sClient;
    loggedIn( sClient );

    ExecOutcome sOut;
    memset( sOut.mNotices, 0, sizeof( sOut.mNotices ) );
    ASSERT_EQ( sClient.execDirect( "SELECT DUMMY FROM DUAL", &sOut ), STL_SUCCESS );
    ASSERT_EQ( sOut.mNoticeCount, 4 );
    EXPECT_EQ( sOut.mNotices[0].mKind, CML_NOTICE_TIME_ZONE );
    EXPECT_EQ( sOut.mNotices[0].mValue.mNumber, 50400 );
    EXPECT_EQ( sOut.mNotices[1].mValue.mNumber, -43200 );
    EXPECT_EQ( sOut.mNotices[2].mKind, CML_NOTICE_CHARACTER_SET );
    EXPECT_EQ( sOut.mNotices[2].mValue.mNumber, 201 );
    // A short text is terminated, unlike the cut one in the previous test, so it can be compared
    // as a string.
    EXPECT_STREQ( sOut.mNotices[3].mValue.mText, "zone" );
    /* the fifth is not kept, but what it says still counts */
    EXPECT_TRUE( sOut.mIsTransactionEnded );
    EXPECT_FALSE( sOut.mIsSessionEnded );
    EXPECT_FALSE( sClient.mHandle.mIsBroken );
}

TEST_P( PeerFaultTest, DeletedRowsKeepTheirOwnStatus )
{
    startPeer( GetParam(), 1024 );
    std::string sRules = writeRules(
        R"({"statements": [{"match": "SELECT A, B FROM GHOSTS",
             "columns": [{"name": "A", "type": "NATIVE_INTEGER"}, {"name": "B", "type": "VARCHAR", "precision": 8}],
             "rows": [[1, "one"], {"status": 4}, {"status": 3, "values": [3, "three"]}, [4, "four"],
                      {"status": 4}]}]})" );
    // The rules file lives in the directory that startPeer() creates, so the peer is started once
    // for that, stopped, and started again with the rules. Blocks of two rows split the five rows
    // into 2, 2 and 1, yet one fetch of 10 must gather them all.
    mPeer.stop();
    ASSERT_TRUE( mPeer.start( { "--user", std::string( "U1=" ) + PASSWORD, "--rules", sRules, "--byte-order",
                                GetParam() ? "big" : "little", "--fetch-block-rows", "2" },
                             false, PEER_START_TIMEOUT_MS ) );
    PeerClient sClient;
    loggedIn( sClient );

    ResultBlocks sBlocks;
    QueryOutcome sOut;
    Query( sClient, "SELECT A, B FROM GHOSTS", 10, sBlocks, sOut, 8 );
    ASSERT_EQ( sOut.mFetchStatus, STL_SUCCESS );
    ASSERT_EQ( sBlocks.rows(), 5 );
    // Rows given as plain values arrive with status 1; the others keep the status set in the
    // rules. The third row has both a status of 3 and values, so its number is checked as well.
    const stlInt8 sExpected[] = { 1, 4, 3, 1, 4 };
    for( int r = 0; r < 5; r++ )
    {
        EXPECT_EQ( sBlocks.mRowStatus[r], sExpected[r] ) << r;
    }
    EXPECT_EQ( sBlocks.number<stlInt32>( 0, 2 ), 3 );
    EXPECT_EQ( sBlocks.text( 1, 3 ), "four" );
    /* a deleted row's records keep what they held */
    EXPECT_EQ( sBlocks.value( 0, 1 ).mLength, 0 );
    // Deleted rows count as positions, so the last row is 5 although only three rows carry values.
    EXPECT_EQ( sOut.mLastRow, 5 );
}

TEST_P( PeerFaultTest, ConnectSucceedsWithTheCallersEarlierWarningsOnTheStack )
{
    startPeer( GetParam(), 1024 );
    PeerClient sClient;
    ASSERT_TRUE( sClient.open( mPeer.port() ) );
    /* what a failed locator lookup leaves before the session connects */
    stlPushError( STL_ERROR_LEVEL_WARNING, STL_ERRCODE_OPERATION_TIMED_OUT, NULL, &sClient.mErrorStack );
    EXPECT_EQ( sClient.handshake(), STL_SUCCESS );
    EXPECT_EQ( sClient.login( "U1", PASSWORD ), STL_SUCCESS );
    // The earlier warning must neither be taken for a failure of the connect steps nor be removed
    // by them: it is still the only entry afterwards.
    EXPECT_EQ( stlGetErrorStackDepth( &sClient.mErrorStack ), 1 );
    EXPECT_EQ( TopCode( &sClient.mErrorStack ), STL_ERRCODE_OPERATION_TIMED_OUT );
}

INSTANTIATE_TEST_SUITE_P( ByteOrder, PeerFaultTest, ::testing::Values( false, true ),
                          []( const ::testing::TestParamInfo<bool> & aInfo )
                          { return aInfo.param ? std::string( "BigEndian" ) : std::string( "Native" ); } );

}  // namespace
