/*
 * zllXaBench.cpp: one XA branch cycle (start, end, prepare, commit: four
 * round trips) beside one SQLEndTran(COMMIT) round trip, both against the
 * test peer on the loopback.  The cycle should cost about four commits:
 * anything more is work the switch adds beyond its exchanges.
 */
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "velPeer.h"
#include <zlDef.h>

namespace
{

/* One peer, one environment and one connection of each kind for the run. */
struct XaBenchServer
{
    // Each step runs only if the ones before it succeeded: && stops at the first failure, mReady
    // ends up false, and handles not yet allocated keep the null value that the destructor tests.
    // Nothing is thrown; the benchmarks read mReady and skip themselves.
    XaBenchServer()
    {
        mReady = mPeer.start( { "--user", "U1=secret" } );
        if( mReady == false )
        {
            return;
        }
        std::string sInfo = "HOST=127.0.0.1;PORT=" + std::to_string( mPeer.port() ) + ";UID=U1;PWD=secret";

        mReady = ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv ) == SQL_SUCCESS ) &&
                 ( SQLSetEnvAttr( mEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ) == SQL_SUCCESS ) &&
                 ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &mDbc ) == SQL_SUCCESS ) &&
                 ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sInfo.c_str(), SQL_NTS, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ) == SQL_SUCCESS ) &&
                 /* without autocommit every SQLEndTran goes to the server */
                 ( SQLSetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 )
                   == SQL_SUCCESS );

        mSwitch = SQLGetXaSwitch();
        // The XA side opens from the same connection string, under resource manager id 0, which
        // every later call through the switch has to repeat.
        mReady = mReady && ( mSwitch->xa_open_entry( sInfo.data(), 0, TMNOFLAGS ) == XA_OK );
    }

    // mPeer is a member, so it is destroyed after this body and still exists while the connections
    // are closed.
    ~XaBenchServer()
    {
        if( mSwitch != nullptr )
        {
            mSwitch->xa_close_entry( (char *)"", 0, TMNOFLAGS );
        }
        if( mDbc != SQL_NULL_HDBC )
        {
            SQLDisconnect( mDbc );
            SQLFreeHandle( SQL_HANDLE_DBC, mDbc );
        }
        if( mEnv != SQL_NULL_HENV )
        {
            SQLFreeHandle( SQL_HANDLE_ENV, mEnv );
        }
    }

    velPeer              mPeer;
    bool                 mReady = false;
    SQLHENV              mEnv = SQL_NULL_HENV;
    SQLHDBC              mDbc = SQL_NULL_HDBC;
    struct xa_switch_t * mSwitch = nullptr;
};

// The first benchmark to call this pays for the setup, ahead of its timed loop; the other gets the
// same object. A failed setup is not retried.
XaBenchServer & Server()
{
    static XaBenchServer sServer;
    return sServer;
}

void BM_XaBranchCycle( benchmark::State & aState )
{
    XaBenchServer & sServer = Server();
    XID             sXid;
    long            sBranch = 0;

    if( sServer.mReady == false )
    {
        aState.SkipWithError( "the test peer or the XA open failed" );
        return;
    }

    // Zeroing also fixes the single branch qualifier byte at 0, since the loop rewrites only the
    // id in front of it: with an 8-byte long the id is data[0..7] and the qualifier data[8].
    std::memset( &sXid, 0, sizeof( sXid ) );
    sXid.formatID = 1;
    sXid.gtrid_length = sizeof( sBranch );
    sXid.bqual_length = 1;

    for( auto _ : aState )
    {
        sBranch++;
        std::memcpy( sXid.data, &sBranch, sizeof( sBranch ) );
        // XA fixes this order: a branch is ended before it is prepared, and prepared before a
        // two-phase commit, which TMNOFLAGS asks for here instead of TMONEPHASE. The || chain
        // stops at the first result other than XA_OK, so XA_RDONLY from the prepare would count as
        // a failure too.
        if( ( sServer.mSwitch->xa_start_entry( &sXid, 0, TMNOFLAGS ) != XA_OK ) ||
            ( sServer.mSwitch->xa_end_entry( &sXid, 0, TMSUCCESS ) != XA_OK ) ||
            ( sServer.mSwitch->xa_prepare_entry( &sXid, 0, TMNOFLAGS ) != XA_OK ) ||
            ( sServer.mSwitch->xa_commit_entry( &sXid, 0, TMNOFLAGS ) != XA_OK ) )
        {
            aState.SkipWithError( "an XA call failed" );
            break;
        }
    }
}
BENCHMARK( BM_XaBranchCycle );

void BM_EndTranCommit( benchmark::State & aState )
{
    XaBenchServer & sServer = Server();

    // mReady covers the XA open as well, so this benchmark is also skipped when only that open
    // failed.
    if( sServer.mReady == false )
    {
        aState.SkipWithError( "the test peer or the connect failed" );
        return;
    }

    for( auto _ : aState )
    {
        if( SQLEndTran( SQL_HANDLE_DBC, sServer.mDbc, SQL_COMMIT ) != SQL_SUCCESS )
        {
            aState.SkipWithError( "SQLEndTran failed" );
            break;
        }
    }
}
BENCHMARK( BM_EndTranCommit );

} // namespace
