/*
 * ztqXaTest.cpp: the \xa wrappers against a switch of the test's own:
 * the XA code to tool error table, the recover count, and what a missing
 * switch gives.  The commands against a server are golden cases.
 */
#include <cstring>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqCommandLoop.h>
#include <ztqOdbcBridge.h>
#include <ztqSession.h>
#include <ztqRecognize.h>
#include <ztqXa.h>

namespace
{

/* What the test's switch returns, and what it was called with. */
int  gResult = XA_OK;
// The tests expect the wrappers to pass resource manager 0, so starting at -1 makes the check in
// ErrorOf fail if no fake has run since SetUp.
int  gRmId = -1;
long gFlags = -1;
// SetUp resets neither this nor gFlags, so a test may read them only after a call that has stored
// them.
long gCount = -1;
// Opens and closes share this counter, and the fixture does not reset it: a test sets it to 0 just
// before the calls it wants counted.
int  gInfoCalls = 0;     /* xa_open and xa_close */

// Fills both the open and the close slot of the switch, so the two answer the same gResult. A test
// that needs them to differ uses gHoldingSwitch.
int FakeInfo( char *, int aRmId, long aFlags )
{
    gInfoCalls++;
    gRmId = aRmId;
    gFlags = aFlags;
    return gResult;
}

// One function fits the slots that take an XID. It ignores the XID itself and records just the
// resource manager and the flags.
int FakeXid( XID *, int aRmId, long aFlags )
{
    gRmId = aRmId;
    gFlags = aFlags;
    return gResult;
}

// Answers gResult as the number of XIDs found but writes nothing into the array, so a test using
// it may check the count and must not read the XIDs.
int FakeRecover( XID *, long aCount, int aRmId, long aFlags )
{
    gCount = aCount;
    gRmId = aRmId;
    gFlags = aFlags;
    return gResult;
}

// The initialiser is positional and follows X/Open's order: open, close, start, end, rollback,
// prepare, commit, recover, forget, complete. FakeRecover therefore has to stand between commit
// and forget. The complete slot is null, so nothing run against this switch may call it.
struct xa_switch_t gFakeSwitch = { "FAKE", 0, 0, FakeInfo, FakeInfo, FakeXid, FakeXid, FakeXid, FakeXid,
                                   FakeXid, FakeRecover, FakeXid, nullptr };

struct xa_switch_t * FakeGetSwitch()
{
    return &gFakeSwitch;
}

// Replaces the global pointer through which the wrappers find the driver's switch, and puts the
// old one back after each test, so that the fake does not leak into other tests of the process.
class XaWrapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the assignment below, or TearDown would put the fake back instead of
        // the driver's function.
        mSavedSwitch = gZtqGetXaSwitchFunc;
        gZtqGetXaSwitchFunc = FakeGetSwitch;
        gResult = XA_OK;
        gRmId = -1;
        STL_INIT_ERROR_STACK( &mErrorStack );
        std::memset( &mXid, 0, sizeof( mXid ) );
    }

    // Runs even when an ASSERT has ended the test early, so the pointer is restored on that path
    // too.
    void TearDown() override
    {
        gZtqGetXaSwitchFunc = mSavedSwitch;
    }

    /* The error a wrapper of command aCmdType pushes for aResult; 0 when it succeeds. */
    stlInt32 ErrorOf( stlInt32 aCmdType, int aResult )
    {
        char     sInfo[1] = { '\0' };
        stlInt64 sFound = -1;
        XID      sXids[10];
        stlStatus sStatus = STL_SUCCESS;

        gResult = aResult;
        // Cleared for each call, because the code returned at the end must be this call's and not
        // one left by the row before.
        STL_INIT_ERROR_STACK( &mErrorStack );
        switch( aCmdType )
        {
            case ZTQ_CMD_TYPE_XA_OPEN:     sStatus = ztqOpenXa( sInfo, 0, &mErrorStack ); break;
            case ZTQ_CMD_TYPE_XA_CLOSE:    sStatus = ztqCloseXa( sInfo, 0, &mErrorStack ); break;
            case ZTQ_CMD_TYPE_XA_START:    sStatus = ztqStartXa( &mXid, 0, &mErrorStack ); break;
            case ZTQ_CMD_TYPE_XA_END:      sStatus = ztqEndXa( &mXid, 0, &mErrorStack ); break;
            case ZTQ_CMD_TYPE_XA_COMMIT:   sStatus = ztqCommitXa( &mXid, 0, &mErrorStack ); break;
            case ZTQ_CMD_TYPE_XA_ROLLBACK: sStatus = ztqRollbackXa( &mXid, 0, &mErrorStack ); break;
            case ZTQ_CMD_TYPE_XA_PREPARE:  sStatus = ztqPrepareXa( &mXid, 0, &mErrorStack ); break;
            case ZTQ_CMD_TYPE_XA_FORGET:   sStatus = ztqForgetXa( &mXid, 0, &mErrorStack ); break;
            // Any command type without a case of its own ends here as a recover. The room passed
            // is the size of sXids, 10, which makes a result of 10 a valid count and 11 an error.
            default:                       sStatus = ztqRecoverXa( sXids, 10, 0, &sFound, &mErrorStack ); break;
        }
        EXPECT_EQ( gRmId, 0 );
        // The error code is read only on failure; 0 is free to mean success because no row of the
        // table expects 0 as an error.
        return ( sStatus == STL_SUCCESS ) ? 0 : stlGetLastErrorCode( &mErrorStack );
    }

    ztqGetXaSwitchFuncType mSavedSwitch = nullptr;
    // Has to be initialised again before a call whose error code or message is to be read, as
    // errors of earlier calls may still be on it.
    stlErrorStack          mErrorStack;
    XID                    mXid;
};

// The same XA code can give different errors by command: XAER_RMERR is 40040 for an open, 40041
// for a close and 40031 for commit, start and recover.
TEST_F( XaWrapperTest, EachReturnCodeMapsToItsErrorByKindOfCommand )
{
    const stlInt32 O = ZTQ_CMD_TYPE_XA_OPEN, C = ZTQ_CMD_TYPE_XA_CLOSE, S = ZTQ_CMD_TYPE_XA_START,
                   E = ZTQ_CMD_TYPE_XA_END, K = ZTQ_CMD_TYPE_XA_COMMIT, R = ZTQ_CMD_TYPE_XA_RECOVER;
    struct Case { int mXaCode; stlInt32 mCmdType; stlInt32 mError; };
    // The codes 42 and -42 show the fallback error 40038. For a recover a positive result is a
    // count, not a code: XA_RBROLLBACK is 100 in X/Open's numbering, more than the 10 XIDs there
    // is room for, so it gives 40038 where a commit gives 40014.
    const Case sCases[] = {
        { XA_RBROLLBACK, K, 40014 }, { XA_RBROLLBACK, S, 40039 }, { XA_RBROLLBACK, E, 40039 },
        { XA_RBROLLBACK, O, 40014 }, { XA_RBCOMMFAIL, K, 40015 }, { XA_RBCOMMFAIL, E, 40015 },
        { XA_RBDEADLOCK, K, 40016 }, { XA_RBINTEGRITY, K, 40017 }, { XA_RBOTHER, S, 40018 },
        { XA_RBPROTO, K, 40019 }, { XA_RBTIMEOUT, K, 40020 }, { XA_RBTRANSIENT, E, 40021 },
        { XA_NOMIGRATE, E, 40023 }, { XA_HEURHAZ, K, 40024 }, { XA_HEURCOM, K, 40025 },
        { XA_HEURRB, ZTQ_CMD_TYPE_XA_ROLLBACK, 40026 }, { XA_HEURMIX, K, 40027 }, { XA_RETRY, K, 40028 },
        { XA_RDONLY, ZTQ_CMD_TYPE_XA_PREPARE, 40029 }, { XAER_ASYNC, K, 40030 },
        { XAER_RMERR, O, 40040 }, { XAER_RMERR, C, 40041 }, { XAER_RMERR, K, 40031 },
        { XAER_RMERR, S, 40031 }, { XAER_RMERR, R, 40031 }, { XAER_NOTA, ZTQ_CMD_TYPE_XA_FORGET, 40032 },
        { XAER_INVAL, S, 40033 }, { XAER_PROTO, K, 40034 }, { XAER_RMFAIL, R, 40035 },
        { XAER_DUPID, S, 40036 }, { XAER_OUTSIDE, K, 40037 }, { 42, K, 40038 }, { -42, E, 40038 },
        { -42, R, 40038 }, { XA_OK, K, 0 }, { XA_OK, O, 0 },
        /* recover: a count within the array is success, beyond it no count at all */
        { 10, R, 0 }, { XA_RBROLLBACK, R, 40038 }, { 11, R, 40038 },
    };

    for( const Case & sCase : sCases )
    {
        // An EXPECT, so one wrong row does not hide the rows after it; the message names the row
        // that failed.
        EXPECT_EQ( ErrorOf( sCase.mCmdType, sCase.mXaCode ), sCase.mError )
            << "code " << sCase.mXaCode << " command " << sCase.mCmdType;
    }
}

TEST_F( XaWrapperTest, RecoverStoresTheCountFoundAndZeroOnFailure )
{
    XID      sXids[4];
    stlInt64 sFound = -1;

    gResult = 3;
    // Three found with room for four is a success. The checks below also show that the array's
    // size and the scan flag reach the switch unchanged.
    ASSERT_EQ( ztqRecoverXa( sXids, 4, TMSTARTRSCAN, &sFound, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sFound, 3 );
    EXPECT_EQ( gCount, 4 );
    EXPECT_EQ( gFlags, TMSTARTRSCAN );

    // sFound still holds 3 from the call above, so finding 0 afterwards shows that the failing
    // call overwrote it.
    gResult = XAER_RMFAIL;
    EXPECT_EQ( ztqRecoverXa( sXids, 4, 0, &sFound, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( sFound, 0 );
}

TEST_F( XaWrapperTest, FlagsGoToTheSwitchAsGiven )
{
    // Two flags are joined so that a wrapper passing on just one of them, or none, is caught.
    ASSERT_EQ( ztqEndXa( &mXid, TMSUSPEND | TMFAIL, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( gFlags, TMSUSPEND | TMFAIL );
}

TEST_F( XaWrapperTest, WithoutTheSwitchEveryWrapperFailsWithNotSupported )
{
    char     sInfo[1] = { '\0' };
    XID      sXids[1];
    stlInt64 sFound = -1;
    // A made-up value that no driver gave out. The call is expected to fail, and nothing here uses
    // the handle as a connection.
    SQLHDBC  sDbc = (SQLHDBC)1;

    // SetUp has already saved the real pointer, so clearing it here is undone by TearDown.
    gZtqGetXaSwitchFunc = nullptr;
    EXPECT_EQ( ztqOpenXa( sInfo, 0, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_NOT_SUPPORTED_FUNCTION );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "driver does not support SQLGetXaSwitch function" );
    // The stack is not cleared between these calls, so from here on the status is checked and not
    // the error code, which could be that of the open above.
    EXPECT_EQ( ztqStartXa( &mXid, 0, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( ztqRecoverXa( sXids, 1, 0, &sFound, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( sFound, 0 );

    // The fixture looks after the switch pointer alone, so this one is saved and restored by the
    // test itself. The checks in between are EXPECTs, which do not leave the test before the
    // restore.
    ztqGetXaConnectionHandleFuncType sSaved = gZtqGetXaConnectionHandleFunc;
    gZtqGetXaConnectionHandleFunc = nullptr;
    STL_INIT_ERROR_STACK( &mErrorStack );
    EXPECT_EQ( ztqGetXaConnectionHandle( &sDbc, &mErrorStack ), STL_FAILURE );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ),
                  "driver does not support SQLGetXaConnectionHandle function" );
    gZtqGetXaConnectionHandleFunc = sSaved;
}

// Plays a driver whose xa_open succeeds but which then has no connection to hand out.
SQLHDBC NoConnection( stlInt32 * )
{
    return NULL;
}

// The open must undo itself: FakeInfo answers XA_OK to xa_open, the handle comes back NULL, and
// the command has to call xa_close before it fails, leaving neither an XA session nor a
// connection.
TEST_F( XaWrapperTest, NullConnectionHandleClosesWhatTheOpenMadeAndOpensNoSession )
{
    stlDsoHandle sLibrary = NULL;
    stlRegionMem sRegion;
    stlChar      sCmd[] = "\\xa open ''";

    ASSERT_EQ( ztqOpenDriver( "", &sLibrary, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlCreateRegionAllocator( &sRegion, 8192, 8192, &mErrorStack ), STL_SUCCESS );
    // Set after ztqOpenDriver, so the fakes are in place whatever pointers opening the driver
    // leaves behind.
    gZtqGetXaSwitchFunc = FakeGetSwitch;
    gZtqGetXaConnectionHandleFunc = NoConnection;
    gInfoCalls = 0;

    ztqCmdXaInfoTree sTree;
    // A zeroed tree with just the command type filled in is enough for ztqCmdXaOpen here; the
    // other fields stay at zero.
    std::memset( &sTree, 0, sizeof( sTree ) );
    sTree.mCmdType = ZTQ_CMD_TYPE_XA_OPEN;

    EXPECT_EQ( ztqCmdXaOpen( (ztqCmdTree *)&sTree, sCmd, &sRegion, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_CONNECTION_NOT_EXIST );
    /* xa_open, then xa_close of what it made */
    EXPECT_EQ( gInfoCalls, 2 );
    EXPECT_EQ( ztqIsXaSessionOpen(), STL_FALSE );
    EXPECT_EQ( gZtqConnectionEstablished, STL_FALSE );

    STL_INIT_ERROR_STACK( &mErrorStack );
    STL_IGNORE( ztqCloseDatabase( &mErrorStack ) );
    STL_IGNORE( stlDestroyRegionAllocator( &sRegion ) );
    gZtqGetXaSwitchFunc = FakeGetSwitch;
    EXPECT_EQ( ztqCloseDriver( sLibrary, &mErrorStack ), STL_SUCCESS );
}

/*
 * A driver whose xa_close may free its XA connection and still answer a
 * code that is not XA_OK, as the product's does when the server answered
 * a code or the link broke on the way.  The connection is a real handle
 * of the linked driver, so a use after the free is one ASan sees.
 */
SQLHDBC gHeldDbc = NULL;         /* the XA connection the fake driver holds */
// Independent of gCloseFrees, so a close can free the connection and still report a failure, or
// fail and keep it.
int     gCloseResult = XA_OK;
bool    gCloseFrees = true;

// Allocates under gZtqEnvHandle, so the driver has to be opened before a test runs an open through
// this switch. The XA signature has no error stack, hence the local one.
int HoldingOpen( char *, int, long )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    return ( ztqSQLAllocHandle( SQL_HANDLE_DBC, gZtqEnvHandle, (SQLHANDLE *)&gHeldDbc, &sErrorStack )
             == STL_SUCCESS ) ? XA_OK : XAER_RMERR;
}

int FreeingClose( char *, int, long )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    // The NULL test makes a second close harmless, and clearing gHeldDbc after the free lets
    // HeldConnection answer NULL and the test see that the connection is gone.
    if( ( gCloseFrees == true ) && ( gHeldDbc != NULL ) )
    {
        STL_IGNORE( ztqSQLFreeHandle( SQL_HANDLE_DBC, gHeldDbc, &sErrorStack ) );
        gHeldDbc = NULL;
    }
    return gCloseResult;
}

// Gives the handle as it stands now: NULL before an open and again after a freeing close.
SQLHDBC HeldConnection( stlInt32 * )
{
    return gHeldDbc;
}

struct xa_switch_t gHoldingSwitch = { "HOLDING", 0, 0, HoldingOpen, FreeingClose, FakeXid, FakeXid, FakeXid,
                                      FakeXid, FakeXid, FakeRecover, FakeXid, nullptr };

struct xa_switch_t * HoldingGetSwitch()
{
    return &gHoldingSwitch;
}

TEST_F( XaWrapperTest, AFailedCloseNeverLeavesTheToolAFreedConnection )
{
    struct Case { int mCode; bool mFrees; stlInt32 mError; };
    // XAER_RMFAIL stands here twice with the same error 40035, once freeing and once keeping the
    // connection: the return code alone does not say whether the handle is still good.
    const Case sCases[] = {
        { XA_RDONLY, true, 40029 },  { XA_RETRY, true, 40028 },  { XA_HEURMIX, true, 40027 },
        { XA_HEURRB, true, 40026 },  { XA_HEURCOM, true, 40025 }, { XA_HEURHAZ, true, 40024 },
        { XA_RBCOMMFAIL, true, 40015 },
        /* the link broke on the way: the driver dropped the connection */
        { XAER_RMFAIL, true, 40035 },
        /* refused: the driver keeps the connection, and the session goes on */
        { XAER_RMERR, false, 40041 }, { XAER_RMFAIL, false, 40035 },
    };
    stlDsoHandle sLibrary = NULL;
    stlRegionMem sRegion;
    stlChar      sOpen[] = "\\xa open ''";
    stlChar      sClose[] = "\\xa close ''";

    ASSERT_EQ( ztqOpenDriver( "", &sLibrary, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlCreateRegionAllocator( &sRegion, 8192, 8192, &mErrorStack ), STL_SUCCESS );
    // The fixture does not save this pointer, so the test keeps it and restores it at the end.
    ztqGetXaConnectionHandleFuncType sSavedHandleFunc = gZtqGetXaConnectionHandleFunc;
    gZtqGetXaSwitchFunc = HoldingGetSwitch;
    gZtqGetXaConnectionHandleFunc = HeldConnection;

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( ::testing::Message() << "code " << sCase.mCode << ( sCase.mFrees ? " freeing" : " keeping" ) );
        ztqCmdXaInfoTree sTree;
        std::memset( &sTree, 0, sizeof( sTree ) );
        sTree.mCmdType = ZTQ_CMD_TYPE_XA_OPEN;

        STL_INIT_ERROR_STACK( &mErrorStack );
        // An ASSERT, because the close below has no meaning without an open session; each row
        // opens its own and ends with none.
        ASSERT_EQ( ztqCmdXaOpen( (ztqCmdTree *)&sTree, sOpen, &sRegion, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( ztqIsXaSessionOpen(), STL_TRUE );
        ASSERT_EQ( gZtqDbcHandle, gHeldDbc );

        // Set just before the close, once the open has succeeded, so that it governs the close of
        // this row.
        gCloseResult = sCase.mCode;
        gCloseFrees = sCase.mFrees;
        sTree.mCmdType = ZTQ_CMD_TYPE_XA_CLOSE;
        // The close is reported as failed in both kinds of row; what differs is the state left
        // behind, checked in the two branches below.
        EXPECT_EQ( ztqCmdXaClose( (ztqCmdTree *)&sTree, sClose, &sRegion, &mErrorStack ), STL_FAILURE );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), sCase.mError );

        stlChar sSql[] = "select 1 from dual";
        // Drops the error of the close, so that the code read after ztqProcessSql is the
        // statement's own.
        STL_INIT_ERROR_STACK( &mErrorStack );
        if( sCase.mFrees == true )
        {
            EXPECT_EQ( ztqIsXaSessionOpen(), STL_FALSE );
            EXPECT_EQ( gZtqConnectionEstablished, STL_FALSE );
            EXPECT_EQ( gZtqDbcHandle, (SQLHDBC)NULL );
            /* the next statement is told there is no connection */
            EXPECT_EQ( ztqProcessSql( sSql, &sRegion, STL_FALSE, ';', &mErrorStack ), STL_FAILURE );
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_CONNECTION_NOT_EXIST );
        }
        else
        {
            EXPECT_EQ( ztqIsXaSessionOpen(), STL_TRUE );
            EXPECT_EQ( gZtqConnectionEstablished, STL_TRUE );
            EXPECT_EQ( gZtqDbcHandle, gHeldDbc );
            /* the closing at \connect and at the exit may close it now */
            gCloseResult = XA_OK;
            // Together with XA_OK this lets ztqCloseDatabase below really free the kept handle;
            // otherwise gHeldDbc would not be NULL at the end of the row.
            gCloseFrees = true;
        }

        /* what \connect and the exit do: nothing of the freed handle may be touched */
        STL_INIT_ERROR_STACK( &mErrorStack );
        // Has to succeed on both paths: with the connection already gone there is nothing to
        // close, and with a kept one the driver's close now works.
        EXPECT_EQ( ztqCloseDatabase( &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( gZtqDbcHandle, (SQLHDBC)NULL );
        EXPECT_EQ( gHeldDbc, (SQLHDBC)NULL );
    }

    STL_IGNORE( stlDestroyRegionAllocator( &sRegion ) );
    gZtqGetXaSwitchFunc = FakeGetSwitch;
    gZtqGetXaConnectionHandleFunc = sSavedHandleFunc;
    EXPECT_EQ( ztqCloseDriver( sLibrary, &mErrorStack ), STL_SUCCESS );
}

TEST( XaOpenEchoTest, PasswordsOfTheConnectionTextAreMasked )
{
    struct Case { const char * mLine; const char * mShown; };
    // The masking keeps the length, one asterisk a character: secret becomes six. Braces stay and
    // a semicolon between them does not end the value, so {a;b} becomes {***}. Blanks around a
    // value are masked with it, so the four characters of " s1 " give four asterisks. Text after
    // the closing quote, and commands other than open, stay as typed.
    const Case sCases[] = {
        { "\\xa open 'UID=U1;PWD=secret'", "\\xa open 'UID=U1;PWD=******'" },
        { "  \\XA  Open 'pwd=ab;HOST=h;PWD=c' nowait", "  \\XA  Open 'pwd=**;HOST=h;PWD=*' nowait" },
        { "\\xa open 'UID=U1;PWD='", "\\xa open 'UID=U1;PWD='" },
        { "\\xa open 'UID=U1;PWD={a;b}'", "\\xa open 'UID=U1;PWD={***}'" },
        { "\\xa open 'UID=U1; PWD = s1 ;X=y'", "\\xa open 'UID=U1; PWD =****;X=y'" },
        { "\\xa open UID=U1;PWD=s", "\\xa open UID=U1;PWD=*" },
        /* as typed, before the recogniser puts its backslash in front */
        { "xa open 'UID=U1;PWD=secret'", "xa open 'UID=U1;PWD=******'" },
        { " /* c */ XA open 'PWD=ab'", " /* c */ XA open 'PWD=**'" },
        { "\\xa open 'UID=U1'\nPWD=kept", "\\xa open 'UID=U1'\nPWD=kept" },
        { "\\xa start 1", "\\xa start 1" },
        { "\\xa opener 'PWD=x'", "\\xa opener 'PWD=x'" },
        { "select 'PWD=x' from dual;", "select 'PWD=x' from dual;" },
    };

    for( const Case & sCase : sCases )
    {
        // A copy, since ztqMaskConnectText writes into the buffer it is given and the table holds
        // string literals.
        std::string sText = sCase.mLine;
        ztqMaskConnectText( sText.data() );
        EXPECT_EQ( sText, sCase.mShown ) << sCase.mLine;
    }
}

} // namespace

namespace
{

/* A resource manager's scan over the XIDs it holds in doubt, as X/Open has it. */
std::vector<XID>                    gInDoubt;
// Index of the next XID to hand out. It must not exceed the size of gInDoubt, because ScanRecover
// subtracts it from that unsigned size.
size_t                              gScanPos = 0;
std::vector<std::pair<long, long>>  gRecoverCalls;   /* count, flags */
size_t                              gFailAtCall = 0; /* 1-based; 0: never */

int ScanRecover( XID * aXids, long aCount, int, long aFlags )
{
    // Recorded before the failure test, so a failing call counts too and gFailAtCall can be
    // compared with the number of calls so far.
    gRecoverCalls.emplace_back( aCount, aFlags );
    if( gRecoverCalls.size() == gFailAtCall )
    {
        return XAER_RMFAIL;
    }
    // Start rewinds before the copying and end rewinds after it, so one call with both flags
    // returns XIDs from the beginning and leaves the position at 0.
    if( aFlags & TMSTARTRSCAN )
    {
        gScanPos = 0;
    }
    // With 20 held and the position at 14, a request for 9 gets 6. A request for 0 copies nothing
    // but still obeys the flags.
    long sCount = std::min<long>( aCount, (long)( gInDoubt.size() - gScanPos ) );
    for( long i = 0; i < sCount; i++ )
    {
        aXids[i] = gInDoubt[gScanPos + i];
    }
    gScanPos += sCount;
    if( aFlags & TMENDRSCAN )
    {
        gScanPos = 0;
    }
    return (int)sCount;
}

struct xa_switch_t gScanSwitch = { "SCAN", 0, 0, FakeInfo, FakeInfo, FakeXid, FakeXid, FakeXid, FakeXid,
                                   FakeXid, ScanRecover, FakeXid, nullptr };

struct xa_switch_t * ScanGetSwitch()
{
    return &gScanSwitch;
}

// Makes XIDs that differ by formatID (7000, 7001 and on) and sets where the scan stands. Clearing
// the recorded calls restarts the numbering gFailAtCall relies on.
void HoldInDoubt( size_t aCount, size_t aScanPos )
{
    gInDoubt.assign( aCount, XID() );
    for( size_t i = 0; i < aCount; i++ )
    {
        std::memset( &gInDoubt[i], 0, sizeof( XID ) );
        gInDoubt[i].formatID = (long)( 7000 + i );
        gInDoubt[i].gtrid_length = 1;
        gInDoubt[i].bqual_length = 1;
        gInDoubt[i].data[0] = (char)( 'a' + i % 26 );
        gInDoubt[i].data[1] = (char)( '0' + i % 10 );
    }
    gScanPos = aScanPos;
    gRecoverCalls.clear();
}

std::string XidsText( const XID * aXids, stlInt64 aCount )
{
    std::string sText;
    for( stlInt64 i = 0; i < aCount; i++ )
    {
        // The two data bytes are the one-byte gtrid and the one-byte bqual, so the first XID reads
        // "7000a0 ". With a count of 0 the array is not touched, and the pointer may be null.
        sText += std::to_string( aXids[i].formatID ) + std::string( aXids[i].data, 2 ) + " ";
    }
    return sText;
}

/* The scanning switch in place and a region for the XIDs, both given back at the end. */
class XaRecoverPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = gZtqGetXaSwitchFunc;
        gZtqGetXaSwitchFunc = ScanGetSwitch;
        gFailAtCall = 0;
        STL_INIT_ERROR_STACK( &mErrorStack );
        // If this fails in SetUp, the body of the test is not run, so the tests may take the
        // region as made.
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 8192, 8192, &mErrorStack ), STL_SUCCESS );
    }

    void TearDown() override
    {
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
        gZtqGetXaSwitchFunc = mSaved;
        gFailAtCall = 0;
    }

    ztqGetXaSwitchFuncType mSaved = nullptr;
    stlErrorStack          mErrorStack;
    stlRegionMem           mRegion;
};

/* Pages of any size give what one call for the whole count gives, and leave the scan where it left it. */
TEST_F( XaRecoverPagesTest, PagesGiveWhatOneCallForTheWholeCountGives )
{
    // mHeld is how many XIDs the switch has in doubt and mScanPos where its scan stands before the
    // call, so a case can begin in the middle of a scan.
    struct Case { stlInt64 mCount; stlInt64 mPage; size_t mHeld; size_t mScanPos; stlInt64 mFlags; };
    // The cases cover nothing held, a last page that is full or partly filled, and a count within
    // one page. With 20 held at position 4, a count of 9 without flags finds 9 and leaves the scan
    // at 13; with TMSTARTRSCAN it starts from 0 and leaves it at 9.
    const Case sCases[] = {
        { 10, 3, 0, 0, TMNOFLAGS },               { 10, 3, 5, 0, TMNOFLAGS },
        { 10, 3, 9, 0, TMSTARTRSCAN },            { 10, 3, 10, 0, TMSTARTRSCAN | TMENDRSCAN },
        { 10, 3, 25, 0, TMSTARTRSCAN | TMENDRSCAN }, { 10, 5, 7, 0, TMSTARTRSCAN | TMENDRSCAN },
        { 9, 3, 9, 0, TMENDRSCAN },               { 9, 3, 20, 4, TMNOFLAGS },
        { 9, 3, 20, 4, TMSTARTRSCAN },            { 9, 3, 20, 14, TMENDRSCAN },
        { 4, 1, 3, 0, TMSTARTRSCAN | TMENDRSCAN }, { 4, 1, 2, 0, TMNOFLAGS },
        { 1, 2048, 5, 0, TMSTARTRSCAN },          { 3, 2048, 3, 0, TMSTARTRSCAN | TMENDRSCAN },
        { 5000, 2048, 4500, 0, TMSTARTRSCAN | TMENDRSCAN },
    };
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( ::testing::Message() << "count " << sCase.mCount << " page " << sCase.mPage << " held "
                      << sCase.mHeld << " at " << sCase.mScanPos << " flags " << std::hex << sCase.mFlags );

        /* the slow road: one call with room for the whole count */
        HoldInDoubt( sCase.mHeld, sCase.mScanPos );
        std::vector<XID> sWhole( sCase.mCount );
        stlInt64         sWholeFound = -1;
        ASSERT_EQ( ztqRecoverXa( sWhole.data(), sCase.mCount, sCase.mFlags, &sWholeFound, &mErrorStack ),
                   STL_SUCCESS );
        // Kept now, because the HoldInDoubt below sets the position back so that the paged call
        // starts from the same state.
        size_t sWholeScanPos = gScanPos;

        HoldInDoubt( sCase.mHeld, sCase.mScanPos );
        XID *    sXids = nullptr;
        stlInt64 sFound = -1;
        ASSERT_EQ( ztqRecoverXaByPages( sCase.mCount, sCase.mFlags, sCase.mPage, &sXids, &sFound, &mRegion,
                                        &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sFound, sWholeFound );
        EXPECT_EQ( XidsText( sXids, sFound ), XidsText( sWhole.data(), sWholeFound ) );
        // The position matters as much as the XIDs: a later recover without TMSTARTRSCAN goes on
        // from there.
        EXPECT_EQ( gScanPos, sWholeScanPos );

        /* no call asks for more than a page, only the first starts the scan */
        for( size_t i = 0; i < gRecoverCalls.size(); i++ )
        {
            EXPECT_LE( gRecoverCalls[i].first, sCase.mPage );
            if( i > 0 )
            {
                // A start flag on a later page would rewind the scan and return the first XIDs
                // again.
                EXPECT_EQ( gRecoverCalls[i].second & TMSTARTRSCAN, 0 ) << "call " << i;
            }
        }
        EXPECT_EQ( gRecoverCalls[0].second & TMSTARTRSCAN, sCase.mFlags & TMSTARTRSCAN );
        /* a count one page holds is one call with the flags as given */
        if( sCase.mCount <= sCase.mPage )
        {
            ASSERT_EQ( gRecoverCalls.size(), 1u );
            EXPECT_EQ( gRecoverCalls[0], std::make_pair( (long)sCase.mCount, (long)sCase.mFlags ) );
        }
        // Gives back the room of this case before the next one; sXids must not be read after this.
        ASSERT_EQ( stlClearRegionMem( &mRegion ), STL_SUCCESS );
    }
}

TEST_F( XaRecoverPagesTest, AFailedPageFailsTheWholeWithItsError )
{
    XID *    sXids = nullptr;
    stlInt64 sFound = -1;

    HoldInDoubt( 10, 0 );
    // The first page of 4 succeeds and the second fails with XAER_RMFAIL, hence 40035. The XIDs
    // already read do not count: the number found is 0.
    gFailAtCall = 2;
    EXPECT_EQ( ztqRecoverXaByPages( 10, TMSTARTRSCAN, 4, &sXids, &sFound, &mRegion, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), 40035 );
    EXPECT_EQ( sFound, 0 );
}

/* The largest count takes room for a page, not for the count: the command runs in a small region. */
TEST_F( XaRecoverPagesTest, TheLargestCountTakesRoomOnlyForWhatComesBack )
{
    ztqCmdTree * sTree = nullptr;
    stlChar      sCmd[] = "\\xa recover 14128181 start | end";

    // Three XIDs against a count of millions: room for the whole count would show up as extra
    // chunks in the region, which starts at 8192 bytes.
    HoldInDoubt( 3, 0 );

    ASSERT_EQ( ztqCmdParseIt( sCmd, &mRegion, &sTree, &mErrorStack ), STL_SUCCESS );
    ASSERT_NE( sTree, nullptr );
    ASSERT_EQ( ((ztqCmdXaRecoverTree *)sTree)->mCount, 14128181 );
    /* the parse takes no room for XIDs: the tree fits the region's first chunk */
    EXPECT_EQ( mRegion.mTotalChunkCount, 1u );
    // The end flag cannot go with the first page, as more could follow it; when that page comes
    // back short, a call for 0 XIDs carries the flag instead.
    EXPECT_EQ( ztqCmdXaRecover( sTree, sCmd, &mRegion, &mErrorStack ), STL_SUCCESS );
    /* a page, then the empty one that ends the scan that ran dry */
    EXPECT_EQ( gRecoverCalls, ( std::vector<std::pair<long, long>>{ { ZTQ_XA_RECOVER_PAGE, TMSTARTRSCAN },
                                                                     { 0, TMENDRSCAN } } ) );
}

} // namespace
