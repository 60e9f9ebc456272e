/*
 * cmlPeerStatementTest.cpp: prepared statements with parameters, output
 * parameters, statement attributes and cursor commands, and the XA
 * commands, against the test peer in both byte orders.
 */
#include <fstream>

#include <velPeer.h>
#include <cmlPeerClient.h>

using namespace cmltest;

namespace
{

const int PEER_START_TIMEOUT_MS = 90000;

// One combination the peer is started with; the client has no matching setting and learns the
// packet size in the handshake.
struct StatementParam
{
    bool mBigEndian;
    int  mPacketSize;
};

// Every test gets a fresh peer, rules file and logged-in session, so tables, statements and XA
// branches do not carry over from one test to another.
class PeerStatementTest : public ::testing::TestWithParam<StatementParam>
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here leaves SetUp and keeps the test body from running, so the bodies
        // can use mHandle and mStack without a null check. TearDown still runs.
        ASSERT_EQ( cmlInitialize(), STL_SUCCESS );
        // mkdtemp replaces the trailing X characters in place, so it needs a writable array and
        // not a string literal.
        char sTemplate[] = "/tmp/cmlstmtXXXXXX";
        ASSERT_NE( mkdtemp( sTemplate ), nullptr );
        mDir   = sTemplate;
        mRules = mDir + "/rules.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the peer is told to read it. The values matter to the tests: "hello" is
        // longer than the buffer offered for it, and the plan text is exactly 25 characters.
        std::ofstream( mRules ) << R"json({"statements": [
            {"match": "CALL P_OUT(?, ?)", "params": [{"io": 1}, {"io": 4}],
             "out": [null, "hello"], "out_types": [null, "VARCHAR"]},
            {"match": "SELECT PLAN FROM DUAL", "columns": [{"name": "PLAN", "type": "VARCHAR", "precision": 4}],
             "rows": [["p"], ["q"], ["r"]], "plan": "FULL SCAN OF DUAL, COST 1"}]})json";
        // The peer must be listening before the client can use port(), and the client steps below
        // depend on each other in the order open, handshake, login.
        ASSERT_TRUE( mPeer.start( { "--user", "U1=secret", "--rules", mRules, "--byte-order",
                                    GetParam().mBigEndian ? "big" : "little", "--packet-size",
                                    std::to_string( GetParam().mPacketSize ) }, false, PEER_START_TIMEOUT_MS ) );
        ASSERT_TRUE( mClient.open( mPeer.port() ) );
        ASSERT_EQ( mClient.handshake(), STL_SUCCESS );
        ASSERT_EQ( mClient.login( "U1", "secret" ), STL_SUCCESS );
        // Shortcuts into mClient, valid as long as the fixture itself; they are not owned.
        mHandle = &mClient.mHandle;
        mStack  = &mClient.mErrorStack;
    }

    void TearDown() override
    {
        // The client goes first so that it closes its session while the peer still runs. The rules
        // file is removed before its directory because rmdir only accepts an empty one.
        mClient.close();
        mPeer.stop();
        unlink( mRules.c_str() );
        rmdir( mDir.c_str() );
    }

    velPeer         mPeer;
    PeerClient      mClient;
    std::string     mDir;
    std::string     mRules;
    cmlHandle     * mHandle = nullptr;
    stlErrorStack * mStack = nullptr;
};

// Takes one table through the full prepared path: bound rows go in by column, and a second
// prepared statement reads them back. A value that is changed on the way in or out shows up in the
// final comparisons.
TEST_P( PeerStatementTest, PreparedInsertWithAParameterArrayThenPreparedSelect )
{
    // execDirect() also commits, so the table exists before the INSERT is prepared against it.
    ASSERT_EQ( mClient.execDirect( "CREATE TABLE P (ID INTEGER, NAME VARCHAR(20), BIG BIGINT)" ), STL_SUCCESS );

    /* prepare: Prepare (1), NumResultCols (0), NumParams (2) */
    const std::string sInsert = "INSERT INTO P VALUES (?, ?, ?)";
    // The statement id is -1 because the server has not assigned one yet. The two commands behind
    // it in the group also pass -1 and still answer for the statement being prepared.
    ASSERT_EQ( cmlWritePrepareCommand( mHandle, CML_CONTROL_HEAD, -1, sInsert.data(), sInsert.size(), mStack ),
               STL_SUCCESS );
    ASSERT_EQ( cmlWriteNumResultColsCommand( mHandle, CML_CONTROL_NONE, -1, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteNumParamsCommand( mHandle, CML_CONTROL_TAIL, -1, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    stlBool  sSkipped;
    stlInt64 sId = -1;
    stlInt32 sFunction = 0, sColumns = -1, sParams = -1;
    stlInt8  sFlags[5];
    // Results have to be read in the order the commands were written: Prepare, then NumResultCols,
    // then NumParams. Each read takes the next reply in the stream.
    ASSERT_EQ( cmlReadPrepareResult( mHandle, &sSkipped, &sId, &sFunction, &sFlags[0], &sFlags[1], &sFlags[2],
                                     &sFlags[3], &sFlags[4], mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlReadNumResultColsResult( mHandle, &sSkipped, &sColumns, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlReadNumParamsResult( mHandle, &sSkipped, &sParams, mStack ), STL_SUCCESS );
    EXPECT_GE( sId, 1 );
    // This flag is 0 for the INSERT and 1 for the SELECT prepared further down, in line with the
    // column counts of 0 and 3.
    EXPECT_EQ( sFlags[1], 0 );
    EXPECT_EQ( sColumns, 0 );
    EXPECT_EQ( sParams, 3 );

    /* execute two rows in one piece: BindType (3) x3, BindData (3), Execute (3), Transaction (3) */
    stlInt32     sIds[2]  = { 7, 8 };
    // 5000000000 does not fit in 32 bits, so it shows that all eight bytes travel and in the right
    // order. The -1 covers the sign; its bytes are all equal, so it could not reveal a byte order
    // mistake by itself.
    stlInt64     sBigs[2] = { STL_INT64_C( 5000000000 ), -1 };
    dtlDataValue sIdValues[2]   = { { DTL_TYPE_NATIVE_INTEGER, 4, 4, &sIds[0] },
                                    { DTL_TYPE_NATIVE_INTEGER, 4, 4, &sIds[1] } };
    // The second name is sent with length 0 and no buffer, and comes back below as a value of
    // length 0.
    dtlDataValue sNameValues[2] = { { DTL_TYPE_VARCHAR, 8, 5, (void *)"seven" }, { DTL_TYPE_VARCHAR, 8, 0, NULL } };
    dtlDataValue sBigValues[2]  = { { DTL_TYPE_NATIVE_BIGINT, 8, 8, &sBigs[0] },
                                    { DTL_TYPE_NATIVE_BIGINT, 8, 8, &sBigs[1] } };
    // The position counts from 1. The value after it is 1 for each input parameter here, the same
    // number the rules use for "io"; the output parameter in the CALL test passes 4.
    ASSERT_EQ( cmlWriteBindTypeCommand( mHandle, CML_CONTROL_ALONE, sId, 1, 1, DTL_TYPE_NATIVE_INTEGER, 10, 0, 0, 0,
                                        mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteBindTypeCommand( mHandle, CML_CONTROL_ALONE, sId, 2, 1, DTL_TYPE_VARCHAR, 20,
                                        DTL_NOT_APPLICABLE, 1, 0, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteBindTypeCommand( mHandle, CML_CONTROL_ALONE, sId, 3, 1, DTL_TYPE_NATIVE_BIGINT, 19, 0, 0, 0,
                                        mStack ), STL_SUCCESS );
    // Announces 3 parameters with 2 rows. The three calls that follow must supply them in
    // parameter order, each with both rows of one column, so the data runs 7, 8, then the names,
    // then the big values.
    ASSERT_EQ( cmlWriteBindDataBeginCommand( mHandle, CML_CONTROL_ALONE, sId, 3, 2, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteBindDataCommand( mHandle, STL_FALSE, 2, sIdValues, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteBindDataCommand( mHandle, STL_FALSE, 2, sNameValues, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteBindDataCommand( mHandle, STL_FALSE, 2, sBigValues, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteExecuteCommand( mHandle, CML_CONTROL_ALONE, sId, 1, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteTransactionCommand( mHandle, CML_CONTROL_ALONE, CML_TRANSACTION_COMMIT, mStack ),
               STL_SUCCESS );
    // Six commands leave in this one send, and six results are read below: three for BindType, and
    // one each for BindData, Execute and Transaction. The BindData pieces share a single result.
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    /* the caller's values are still the caller's */
    EXPECT_EQ( sIds[0], 7 );
    // Guards against a writer that converts byte order in the caller's memory. With a big-endian
    // peer, such a swap would turn the 7 above into 117440512.
    EXPECT_EQ( sBigs[0], STL_INT64_C( 5000000000 ) );
    for( int i = 0; i < 3; i++ )
    {
        // Set back to -1 on each pass, so a reader that leaves the id alone cannot pass on the
        // value of the previous round.
        stlInt64 sBoundId = -1;
        ASSERT_EQ( cmlReadBindTypeResult( mHandle, &sSkipped, &sBoundId, mStack ), STL_SUCCESS );
        EXPECT_EQ( sBoundId, sId );
    }
    ASSERT_EQ( cmlReadBindDataResult( mHandle, &sSkipped, mStack ), STL_SUCCESS );
    ExecOutcome sExec;
    ASSERT_EQ( cmlReadExecuteResult( mHandle, &sSkipped, &sExec.mRowCount, &sExec.mIsDescriptionChanged,
                                     &sExec.mHasResultSet, &sExec.mIsTransactionStarted, &sExec.mNoticeCount,
                                     sExec.mNotices, NULL, &sExec.mIsSessionEnded, &sExec.mIsTransactionEnded, mStack ),
               STL_SUCCESS );
    // One Execute reports both bound rows together.
    EXPECT_EQ( sExec.mRowCount, 2 );
    // The commit's reply has to be taken off the stream before the next Prepare result can be
    // read.
    ASSERT_EQ( cmlReadTransactionResult( mHandle, mStack ), STL_SUCCESS );

    /* a prepared query: Execute (1), TargetType (0), Fetch (2) */
    const std::string sSelect = "SELECT ID, NAME, BIG FROM P ORDER BY ID";
    // Prepared by itself this time, so that its id is known and can be named in the Execute,
    // TargetType and Fetch group.
    ASSERT_EQ( cmlWritePrepareCommand( mHandle, CML_CONTROL_ALONE, -1, sSelect.data(), sSelect.size(), mStack ),
               STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    stlInt64 sQueryId = -1;
    ASSERT_EQ( cmlReadPrepareResult( mHandle, &sSkipped, &sQueryId, &sFunction, &sFlags[0], &sFlags[1], &sFlags[2],
                                     &sFlags[3], &sFlags[4], mStack ), STL_SUCCESS );
    EXPECT_EQ( sFlags[1], 1 );
    // The INSERT has not been freed, so the new statement must get an id of its own.
    EXPECT_NE( sQueryId, sId );

    ASSERT_EQ( cmlWriteExecuteCommand( mHandle, CML_CONTROL_HEAD, sQueryId, 1, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteTargetTypeCommand( mHandle, CML_CONTROL_NONE, sQueryId, mStack ), STL_SUCCESS );
    // Asks for up to 10 rows, the same number build() is given below; the blocks must have a slot
    // for every row the fetch may return.
    ASSERT_EQ( cmlWriteFetchCommand( mHandle, CML_CONTROL_TAIL, sQueryId, 1, 10, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlReadExecuteResult( mHandle, &sSkipped, &sExec.mRowCount, &sExec.mIsDescriptionChanged,
                                     &sExec.mHasResultSet, &sExec.mIsTransactionStarted, &sExec.mNoticeCount,
                                     sExec.mNotices, NULL, &sExec.mIsSessionEnded, &sExec.mIsTransactionEnded, mStack ),
               STL_SUCCESS );
    EXPECT_EQ( sExec.mHasResultSet, 1 );
    stlInt8             sChanged;
    cmlTargetTypeInfo * sTypes;
    ASSERT_EQ( cmlReadTargetTypeResult( mHandle, &sSkipped, &sChanged, &sColumns, &sTypes, mStack ), STL_SUCCESS );
    ASSERT_EQ( sColumns, 3 );
    ResultBlocks sBlocks;
    // Has to happen between the two reads: the column types come from the TargetType result, and
    // the Fetch result needs finished blocks to write into.
    sBlocks.build( sTypes, sColumns, 10, 20 );
    stlInt64 sFirst, sLast;
    stlInt8  sClosed;
    // The callback and its context belong together; realloc() casts the context back to
    // ResultBlocks.
    ASSERT_EQ( cmlReadFetchResult( mHandle, &sSkipped, sBlocks.first(), &sFirst, &sLast, sBlocks.mRowStatus.data(),
                                   &sClosed, ResultBlocks::realloc, &sBlocks, mStack ), STL_SUCCESS );
    // Two of the ten slots are filled. This is an ASSERT because the checks below read rows 0 and
    // 1.
    ASSERT_EQ( sBlocks.rows(), 2 );
    // Column and row both count from 0, and ORDER BY ID makes row 0 the one with 7.
    EXPECT_EQ( sBlocks.number<stlInt32>( 0, 0 ), 7 );
    EXPECT_EQ( sBlocks.text( 1, 0 ), "seven" );
    EXPECT_EQ( sBlocks.number<stlInt64>( 2, 0 ), STL_INT64_C( 5000000000 ) );
    EXPECT_EQ( sBlocks.number<stlInt32>( 0, 1 ), 8 );
    EXPECT_EQ( sBlocks.value( 1, 1 ).mLength, 0 );
    EXPECT_EQ( sBlocks.number<stlInt64>( 2, 1 ), -1 );
}

// Binds before any statement is known, runs the call directly, and fetches the output value in the
// same send. The buffer offered for that value is too small on purpose, to drive the growth
// callback.
TEST_P( PeerStatementTest, OutputParameterComesBackThroughGetOutBindData )
{
    /* BindType (3) x2, BindData (3), ExecDirect (1), GetOutBindData (0), NumParams (2) */
    const std::string sCall = "CALL P_OUT(?, ?)";
    stlInt32     sInput = 5;
    dtlDataValue sInputValue = { DTL_TYPE_NATIVE_INTEGER, 4, 4, &sInput };
    // With no Prepare before it, the bind passes -1, and the id of the statement it belongs to
    // comes back in the result.
    ASSERT_EQ( cmlWriteBindTypeCommand( mHandle, CML_CONTROL_ALONE, -1, 1, 1, DTL_TYPE_NATIVE_INTEGER, 10, 0, 0, 0,
                                        mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteBindTypeCommand( mHandle, CML_CONTROL_ALONE, -1, 2, 4, DTL_TYPE_VARCHAR, 10,
                                        DTL_NOT_APPLICABLE, 1, 0, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteBindDataBeginCommand( mHandle, CML_CONTROL_ALONE, -1, 2, 1, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteBindDataCommand( mHandle, STL_FALSE, 1, &sInputValue, mStack ), STL_SUCCESS );
    // The output parameter still needs its place in the sequence, as two parameters were
    // announced, but it is sent with the flag set and no values.
    ASSERT_EQ( cmlWriteBindDataCommand( mHandle, STL_TRUE, 1, NULL, mStack ), STL_SUCCESS );
    // Opens a group of three, so the output value and the parameter count are requested before the
    // outcome of the call has been read.
    ASSERT_EQ( cmlWriteExecDirectCommand( mHandle, CML_CONTROL_HEAD, -1, 1, sCall.data(), sCall.size(), mStack ),
               STL_SUCCESS );
    ASSERT_EQ( cmlWriteGetOutBindDataCommand( mHandle, CML_CONTROL_NONE, -1, 2, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteNumParamsCommand( mHandle, CML_CONTROL_TAIL, -1, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );

    stlBool  sSkipped;
    // Two different starting values, so the comparison below cannot succeed when neither result
    // sets its id.
    stlInt64 sId1 = -1, sId2 = -2;
    ASSERT_EQ( cmlReadBindTypeResult( mHandle, &sSkipped, &sId1, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlReadBindTypeResult( mHandle, &sSkipped, &sId2, mStack ), STL_SUCCESS );
    EXPECT_EQ( sId1, sId2 );
    ASSERT_EQ( cmlReadBindDataResult( mHandle, &sSkipped, mStack ), STL_SUCCESS );
    ExecOutcome sExec;
    ASSERT_EQ( mClient.readExecDirect( &sExec ), STL_SUCCESS );
    // The call ran on the statement that the binds were attached to, not on a new one.
    EXPECT_EQ( sExec.mStatementId, sId1 );

    // Used only as owner of the grown buffer, so build() is not needed. After the read sOut.mValue
    // points into it, and it must outlive sOut.
    ResultBlocks sOwner;
    // Two bytes cannot hold the five of "hello", so the reader has to call realloc(). The count of
    // exactly 1 below shows that it asks for the full length at once.
    std::string  sBuffer( 2, '\0' );
    dtlDataValue sOut = { DTL_TYPE_VARCHAR, 2, 0, sBuffer.data() };
    ASSERT_EQ( cmlReadGetOutBindDataResult( mHandle, &sSkipped, &sOut, ResultBlocks::realloc, &sOwner, mStack ),
               STL_SUCCESS );
    EXPECT_FALSE( sSkipped );
    EXPECT_EQ( sOut.mType, (dtlDataType)DTL_TYPE_VARCHAR );
    EXPECT_EQ( std::string( (char *)sOut.mValue, sOut.mLength ), "hello" );
    EXPECT_EQ( sOwner.mReallocCount, 1 );
    stlInt32 sParams = -1;
    ASSERT_EQ( cmlReadNumParamsResult( mHandle, &sSkipped, &sParams, mStack ), STL_SUCCESS );
    EXPECT_EQ( sParams, 2 );
}

// Follows one statement from Prepare to Free and runs several commands per send. Later commands
// rely on earlier ones in the same batch having taken effect on the server.
TEST_P( PeerStatementTest, AttributesCursorNamesPositionCloseAndFree )
{
    const std::string sSelect = "SELECT PLAN FROM DUAL";
    stlInt32 sTimeout = 30;
    ASSERT_EQ( cmlWritePrepareCommand( mHandle, CML_CONTROL_ALONE, -1, sSelect.data(), sSelect.size(), mStack ),
               STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    stlBool  sSkipped;
    stlInt64 sId = -1, sReturned = -1;
    stlInt32 sFunction;
    stlInt8  sFlags[5];
    ASSERT_EQ( cmlReadPrepareResult( mHandle, &sSkipped, &sId, &sFunction, &sFlags[0], &sFlags[1], &sFlags[2],
                                     &sFlags[3], &sFlags[4], mStack ), STL_SUCCESS );

    // Attribute 9 is set and read back within one send, so the server must apply the first command
    // before it answers the second. The 4 is the size of sTimeout in bytes.
    ASSERT_EQ( cmlWriteSetStmtAttrCommand( mHandle, CML_CONTROL_ALONE, sId, 9, 2, &sTimeout, 4, mStack ),
               STL_SUCCESS );
    ASSERT_EQ( cmlWriteGetStmtAttrCommand( mHandle, CML_CONTROL_ALONE, sId, 9, 4, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteSetCursorNameCommand( mHandle, CML_CONTROL_ALONE, sId, "C1", mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteGetCursorNameCommand( mHandle, CML_CONTROL_ALONE, sId, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );

    ASSERT_EQ( cmlReadSetStmtAttrResult( mHandle, &sSkipped, &sReturned, mStack ), STL_SUCCESS );
    EXPECT_EQ( sReturned, sId );
    stlInt32 sAttr, sKind, sCopied, sLength, sValue = 0;
    ASSERT_EQ( cmlReadGetStmtAttrResult( mHandle, &sSkipped, &sReturned, &sAttr, &sKind, &sValue, 4, &sCopied,
                                         &sLength, mStack ), STL_SUCCESS );
    EXPECT_EQ( sAttr, 9 );
    EXPECT_EQ( sKind, 2 );
    // Read in the wrong byte order, 30 would appear as 503316480, so this also checks the
    // conversion of attribute values.
    EXPECT_EQ( sValue, 30 );
    EXPECT_EQ( sCopied, 4 );
    ASSERT_EQ( cmlReadSetCursorNameResult( mHandle, &sSkipped, &sReturned, mStack ), STL_SUCCESS );
    char sName[128];
    ASSERT_EQ( cmlReadGetCursorNameResult( mHandle, &sSkipped, &sReturned, sName, sizeof( sName ), mStack ),
               STL_SUCCESS );
    EXPECT_STREQ( sName, "C1" );

    /* open the cursor, read the plan in two steps, position on a row */
    ASSERT_EQ( cmlWriteExecuteCommand( mHandle, CML_CONTROL_ALONE, sId, 1, mStack ), STL_SUCCESS );
    // A buffer length of 0 asks only for the size of the value. Execute comes first in the same
    // send, so the plan is requested on an executed statement.
    ASSERT_EQ( cmlWriteGetStmtAttrCommand( mHandle, CML_CONTROL_ALONE, sId, 7, 0, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    ExecOutcome sExec;
    ASSERT_EQ( cmlReadExecuteResult( mHandle, &sSkipped, &sExec.mRowCount, &sExec.mIsDescriptionChanged,
                                     &sExec.mHasResultSet, &sExec.mIsTransactionStarted, &sExec.mNoticeCount,
                                     sExec.mNotices, NULL, &sExec.mIsSessionEnded, &sExec.mIsTransactionEnded, mStack ),
               STL_SUCCESS );
    ASSERT_EQ( cmlReadGetStmtAttrResult( mHandle, &sSkipped, &sReturned, &sAttr, &sKind, NULL, 0, &sCopied,
                                         &sLength, mStack ), STL_SUCCESS );
    EXPECT_EQ( sCopied, 0 );
    // "FULL SCAN OF DUAL, COST 1" has 25 characters. This is an ASSERT because the length sizes
    // the buffer for the second request.
    ASSERT_EQ( sLength, 25 );

    // One byte more than the text, 26 in all, leaves room for the terminator that the string
    // comparison below needs.
    std::string sPlan( sLength + 1, '\0' );
    ASSERT_EQ( cmlWriteGetStmtAttrCommand( mHandle, CML_CONTROL_ALONE, sId, 7, sLength + 1, mStack ), STL_SUCCESS );
    // Positioning needs the cursor that Execute opened, so it has to stand before CloseCursor.
    // FreeStmt comes last because the other three commands still name sId.
    ASSERT_EQ( cmlWriteSetPosCommand( mHandle, CML_CONTROL_ALONE, sId, 2, 0, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteCloseCursorCommand( mHandle, CML_CONTROL_ALONE, sId, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteFreeStmtCommand( mHandle, CML_CONTROL_ALONE, sId, 1, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlReadGetStmtAttrResult( mHandle, &sSkipped, &sReturned, &sAttr, &sKind, sPlan.data(), sLength + 1,
                                         &sCopied, &sLength, mStack ), STL_SUCCESS );
    EXPECT_EQ( sCopied, 25 );
    EXPECT_STREQ( sPlan.c_str(), "FULL SCAN OF DUAL, COST 1" );
    ASSERT_EQ( cmlReadSetPosResult( mHandle, &sSkipped, &sReturned, mStack ), STL_SUCCESS );
    EXPECT_EQ( sReturned, sId );
    ASSERT_EQ( cmlReadCloseCursorResult( mHandle, &sSkipped, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlReadFreeStmtResult( mHandle, &sSkipped, mStack ), STL_SUCCESS );
    // None of the exchanges left an error record behind, including the reads whose results are not
    // compared with anything.
    EXPECT_EQ( stlGetErrorStackDepth( mStack ), 0 );
}

// Takes one branch through two-phase commit, then commits it again to see how a refusal by the
// server is reported and that the session can still be used afterwards.
TEST_P( PeerStatementTest, XaBranchIsStartedEndedPreparedRecoveredAndCommitted )
{
    // Flag values as the XA standard defines them, combined with a bitwise OR in the recover call.
    const stlInt64 TMNOFLAGS = 0, TMSUCCESS = 0x04000000, TMSTARTRSCAN = 0x01000000, TMENDRSCAN = 0x00800000;
    XID sXid;
    // Zeroes the whole structure first, so the unused part of data is defined when the XID is
    // written.
    memset( &sXid, 0, sizeof( sXid ) );
    // 4660 is 0x1234, whose bytes all differ in place when reversed, so a missed conversion would
    // show in the recovered id.
    sXid.formatID     = 4660;
    sXid.gtrid_length = 3;
    sXid.bqual_length = 2;
    // The branch qualifier follows the global id without a gap: "gtr" fills the 3 bytes of
    // gtrid_length and "bq" the 2 of bqual_length.
    memcpy( sXid.data, "gtrbq", 5 );

    struct Step { stlInt16 mType; stlInt64 mFlags; stlInt32 mExpected; };
    // The order is fixed by XA: work must be ended before it can be prepared, and only a prepared
    // branch is listed by recover below.
    const Step sSteps[] = {
        { CML_COMMAND_XA_START, TMNOFLAGS, 0 }, { CML_COMMAND_XA_END, TMSUCCESS, 0 },
        { CML_COMMAND_XA_PREPARE, TMNOFLAGS, 0 },
    };
    for( const Step & sStep : sSteps )
    {
        ASSERT_EQ( cmlWriteXaCommand( mHandle, sStep.mType, &sXid, 0, sStep.mFlags, mStack ), STL_SUCCESS );
        ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
        stlInt16 sType = 0;
        // Starts at a value no step expects, so a code of 0 must have come from the reader.
        stlInt32 sCode = 99;
        ASSERT_EQ( cmlReadXaResult( mHandle, &sType, &sCode, mStack ), STL_SUCCESS ) << sStep.mType;
        EXPECT_EQ( sType, sStep.mType );
        EXPECT_EQ( sCode, sStep.mExpected );
    }

    XID      sFound[4];
    stlInt64 sCount = -1;
    stlInt32 sCode = 99;
    // Start and end of the scan are requested together, so one call covers the whole list. The 4
    // matches the size of sFound, both here and in the read.
    ASSERT_EQ( cmlWriteXaRecoverCommand( mHandle, 4, 0, TMSTARTRSCAN | TMENDRSCAN, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlReadXaRecoverResult( mHandle, &sCount, sFound, 4, &sCode, mStack ), STL_SUCCESS );
    // Must stop the test on failure, since sFound is not initialised and element 0 is only
    // meaningful when a branch was returned.
    ASSERT_EQ( sCount, 1 );
    EXPECT_EQ( sFound[0].formatID, 4660 );
    EXPECT_EQ( sFound[0].gtrid_length, 3 );
    EXPECT_EQ( sFound[0].bqual_length, 2 );
    EXPECT_EQ( std::string( sFound[0].data, 5 ), "gtrbq" );

    stlInt16 sType;
    // TMNOFLAGS, not the one-phase flag, because the branch has already been prepared.
    ASSERT_EQ( cmlWriteXaCommand( mHandle, CML_COMMAND_XA_COMMIT, &sXid, 0, TMNOFLAGS, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlReadXaResult( mHandle, &sType, &sCode, mStack ), STL_SUCCESS );
    EXPECT_EQ( sCode, 0 );

    /* the branch is gone: the server's XA code comes back with its record */
    ASSERT_EQ( cmlWriteXaCommand( mHandle, CML_COMMAND_XA_COMMIT, &sXid, 0, TMNOFLAGS, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    // The call fails, yet sCode is still filled in: -4 is XAER_NOTA, the XA code for an unknown
    // branch. The caller therefore gets the XA code and the server's error record from the same
    // read.
    EXPECT_EQ( cmlReadXaResult( mHandle, &sType, &sCode, mStack ), STL_FAILURE );
    EXPECT_EQ( sCode, -4 );
    EXPECT_EQ( TopCode( mStack ), 90012 );

    // Removes the expected error, so the records of the failed commit do not mix with those of the
    // steps that follow.
    STL_INIT_ERROR_STACK( mStack );
    ASSERT_EQ( cmlWriteXaCloseCommand( mHandle, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    // XaClose has no reader of its own; its reply is an ordinary XA result that carries the close
    // command's type.
    ASSERT_EQ( cmlReadXaResult( mHandle, &sType, &sCode, mStack ), STL_SUCCESS );
    EXPECT_EQ( sType, CML_COMMAND_XA_CLOSE );
    // A refused commit is only an error reply. The handle must not be marked broken by it, as the
    // completed XaClose exchange also shows.
    EXPECT_FALSE( mHandle->mIsBroken );
}

// Runs every test in both byte orders at two packet sizes. With 64 instead of 4096, the same
// exchanges are cut at different packet boundaries.
INSTANTIATE_TEST_SUITE_P( OrderAndSize, PeerStatementTest,
                          ::testing::Values( StatementParam{ false, 64 }, StatementParam{ true, 64 },
                                             StatementParam{ false, 4096 }, StatementParam{ true, 4096 } ),
                          []( const ::testing::TestParamInfo<StatementParam> & aInfo )
                          {
                              // googletest needs unique names made of letters, digits and
                              // underscores. These come out as NativePacket64, BigEndianPacket64,
                              // NativePacket4096 and BigEndianPacket4096; a new combination must
                              // differ in one of the two parts.
                              return std::string( aInfo.param.mBigEndian ? "BigEndian" : "Native" ) + "Packet" +
                                     std::to_string( aInfo.param.mPacketSize );
                          } );

}  // namespace
