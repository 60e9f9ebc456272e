/*
 * zlcConnectTest.cpp: connecting to and disconnecting from the test peer,
 * connection attributes the server takes, transactions, and the statement
 * attributes kept on the server; the peer's command log shows what was
 * sent.
 */
#include <fstream>
#include <sstream>
#include <atomic>
#include <chrono>
#include <thread>
#include <arpa/inet.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "velPeer.h"
#include <zlTestSupport.h>
#include <zlc.h>
#include <zlv.h>

using namespace zltest;

namespace
{

// The ODBC handle is itself the address of the driver's connection object, so a cast is enough to
// read or force its internal fields. There is no null check: a caller must hold an allocated
// handle.
zlcDbc * Dbc( SQLHDBC aDbc )
{
    return (zlcDbc *)aDbc;
}

/* One line of the peer's command log: command name and its account of the fields. */
struct LogLine
{
    // Taken from field 2 of the log line, counted from 0, for example "PreHandshake" or
    // "SetConnAttr".
    std::string mName;
    // Taken from field 5, for example "attr=1 value=2". It is empty when the line has no such
    // field.
    std::string mText;
};

// Gives each test its own peer with its own log file, so counts and positions in the log start
// from nothing. The peer is started before the base fixture's set-up and stopped after the base
// fixture's tear-down. Tests compare what the driver returned with what the peer logged, and some
// write the driver's internal fields to reach a state without running SQL.
class PeerTest : public EnvFixture
{
protected:
    void SetUp() override
    {
        // mkstemp() writes the chosen name over the X characters, so the template has to be a
        // writable array and not a string literal.
        char sTemplate[] = "/tmp/zlpeerXXXXXX";
        int  sFd = mkstemp( sTemplate );

        ASSERT_GE( sFd, 0 );
        // Just the name is needed here, since the peer is given the path and not the descriptor.
        close( sFd );
        mLogPath = sTemplate;

        // The driver sends an unquoted user name in upper case, so "UID=u1" matches the account
        // U1. The account "lower" can be reached only by a quoted name.
        std::vector<std::string> sArgs = { "--user", "U1=secret", "--user", "lower=pw", "--log", mLogPath };
        // The extra arguments are read once, here. A derived fixture has to fill them before this
        // SetUp runs.
        sArgs.insert( sArgs.end(), mExtraArgs.begin(), mExtraArgs.end() );
        ASSERT_TRUE( mPeer.start( sArgs ) );
        EnvFixture::SetUp();
    }

    void TearDown() override
    {
        // A test may have freed the handle itself and set it to null, and Dbc() would then give a
        // null pointer. The null test therefore has to come first. States from ZLC_STATE_CONNECTED
        // upward are taken as holding a session.
        if( ( mDbc != SQL_NULL_HDBC ) && ( Dbc( mDbc )->mState >= ZLC_STATE_CONNECTED ) )
        {
            // Tests leave the state at values such as ZLC_STATE_TRANSACTION, in which
            // SQLDisconnect refuses with 25000. Putting it back to connected lets the disconnect
            // succeed whatever the test did.
            Dbc( mDbc )->mState = ZLC_STATE_CONNECTED;
            EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
        }
        EnvFixture::TearDown();
        mPeer.stop();
        unlink( mLogPath.c_str() );
    }

    std::string Server()
    {
        // The port is known once the peer has started. The closing semicolon lets callers append
        // further keywords directly.
        return "HOST=127.0.0.1;PORT=" + std::to_string( mPeer.port() ) + ";";
    }

    // Connects the fixture's own handle. The argument is everything after HOST and PORT, so a test
    // that needs another host or port builds its string itself.
    SQLRETURN Connect( const std::string & aRest = "UID=u1;PWD=secret" )
    {
        // The joined string is a temporary that lives until the end of this full expression, so
        // its pointer stays valid for the whole call.
        return SQLDriverConnect( mDbc, NULL, (SQLCHAR *)( Server() + aRest ).c_str(), SQL_NTS,
                                 NULL, 0, NULL, SQL_DRIVER_NOPROMPT );
    }

    // Reads the file afresh at each call, so the result is a snapshot. A test calls it again after
    // the step it wants to check.
    std::vector<LogLine> Log()
    {
        std::vector<LogLine> sLines;

        for( const std::vector<std::string> & sFields : ReadPeerLog( mLogPath ) )
        {
            /* a command without an account ends its line with the separator */
            if( sFields.size() >= 5 )
            {
                // A line of exactly five fields has no field 5, and its account becomes an empty
                // string. Shorter lines are dropped by the test above.
                sLines.push_back( { sFields[2], ( sFields.size() >= 6 ) ? sFields[5] : "" } );
            }
        }
        return sLines;
    }

    /* The accounts of the logged commands of one name, in order. */
    std::vector<std::string> Logged( const std::string & aName )
    {
        // The result is empty when no such command was logged. Callers that use [0] or back()
        // therefore rely on the command having been sent before.
        std::vector<std::string> sTexts;

        for( const LogLine & sLine : Log() )
        {
            if( sLine.mName == aName )
            {
                sTexts.push_back( sLine.mText );
            }
        }
        return sTexts;
    }

    // Gives the commands in the order they were logged, repeats included, for tests that check a
    // sequence and not just the presence of a command.
    std::vector<std::string> Names()
    {
        std::vector<std::string> sNames;

        for( const LogLine & sLine : Log() )
        {
            sNames.push_back( sLine.mName );
        }
        return sNames;
    }

    velPeer                  mPeer;
    std::string              mLogPath;
    // Further command-line arguments for the peer, appended after the accounts and the log path.
    std::vector<std::string> mExtraArgs;
};

TEST_F( PeerTest, DriverConnectOpensASessionAndDisconnectEndsIt )
{
    ASSERT_EQ( Connect(), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, mDbc );
    EXPECT_EQ( Dbc( mDbc )->mState, ZLC_STATE_CONNECTED );
    // An open session has a positive id. After the disconnect the field is back at -1, which the
    // test checks below.
    EXPECT_GT( Dbc( mDbc )->mSessionId, 0 );
    EXPECT_EQ( Dbc( mDbc )->mLinkKind, 1 );

    /* the peer's database is UTF-8 like the client: the text slots pass through */
    EXPECT_EQ( Dbc( mDbc )->mDbCharset, (dtlCharacterSetID)DTL_UTF8 );
    // The pass-through function in this slot shows that no conversion was chosen for SQL text.
    EXPECT_EQ( Dbc( mDbc )->mConvertFuncVector.mConvertSQLFunc, zlvNonConvertSQL );

    // These three commands are the plain login. Their positions, 1 to 3, are also the numbers by
    // which the stall tests pick the command to hold up.
    EXPECT_EQ( Names(), ( std::vector<std::string>{ "PreHandshake", "Handshake", "Connect" } ) );
    EXPECT_EQ( Logged( "PreHandshake" )[0], "mode=3" );
    EXPECT_EQ( Logged( "Handshake" )[0], "role=" );
    std::string sConnect = Logged( "Connect" )[0];
    // Position 0 means the account begins with this text. The space after U1 keeps a longer name
    // such as U10 from matching.
    EXPECT_EQ( sConnect.find( "user=U1 " ), 0u ) << sConnect;
    EXPECT_NE( sConnect.find( " charset=1 " ), std::string::npos ) << sConnect;
    // The offset is compared with the one the connection holds and not with a constant, so the
    // test passes in any time zone.
    EXPECT_NE( sConnect.find( " tz=" + std::to_string( Dbc( mDbc )->mGmtOffset ) + " " ), std::string::npos );
    EXPECT_NE( sConnect.find( "constant=1 failover=0 reconnect=0" ), std::string::npos ) << sConnect;
    // The password must not show up in the account of the Connect command.
    EXPECT_EQ( sConnect.find( "secret" ), std::string::npos );

    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
    EXPECT_EQ( Dbc( mDbc )->mState, ZLC_STATE_ALLOCATED );
    EXPECT_EQ( Dbc( mDbc )->mSessionId, -1 );
    EXPECT_EQ( Names().back(), "Disconnect" );

    /* the handle connects again */
    EXPECT_EQ( Connect(), SQL_SUCCESS );
}

TEST_F( PeerTest, CompletedConnectionStringNamesTheServerAndUserButNeverThePassword )
{
    SQLCHAR     sOut[512];
    SQLCHAR     sShort[10];
    SQLSMALLINT sLength = 0;
    std::string sIn = Server() + "UID=u1;PWD=secret;CONNECTION_RETRY_COUNT=2";
    // The completed string leaves PWD out, keeps the user name as it was written, and adds the
    // retry, keep-alive and failover keywords with the values in force. The retry count of 2 comes
    // from the input; the other added values were not given there.
    std::string sExpected = Server() + "UID=u1;CONNECTION_RETRY_COUNT=2;CONNECTION_RETRY_DELAY=0;"
                            "KEEPALIVE_IDLE_TIME=0;KEEPALIVE_COUNT=10;KEEPALIVE_INTERVAL=6;"
                            "FAILOVER_TYPE=CONNECTION;FAILOVER_GRANULARITY=0;";

    ASSERT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sIn.c_str(), SQL_NTS, sOut, sizeof( sOut ), &sLength,
                                 SQL_DRIVER_NOPROMPT ), SQL_SUCCESS );
    EXPECT_EQ( std::string( (char *)sOut ), sExpected );
    // The reported length leaves out the terminating null.
    EXPECT_EQ( sLength, (SQLSMALLINT)sExpected.size() );
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );

    /* a 10-byte buffer gets 9 bytes, the full length and the truncation warning */
    ASSERT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sIn.c_str(), SQL_NTS, sShort, sizeof( sShort ), &sLength,
                                 SQL_DRIVER_COMPLETE ), SQL_SUCCESS_WITH_INFO );
    // Ten bytes hold nine characters and the null. The cut affects the returned text alone: the
    // session is open, which is why it is disconnected below.
    EXPECT_EQ( std::string( (char *)sShort ), sExpected.substr( 0, 9 ) );
    EXPECT_EQ( sLength, (SQLSMALLINT)sExpected.size() );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "01004" );
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );

    /* the wide form counts characters */
    SQLWCHAR sWide[512];
    // Widening byte by byte is correct here because the string is plain ASCII.
    std::u16string sWideIn( sIn.begin(), sIn.end() );
    // The buffer size is passed as 512 characters, not as the array's size in bytes. This session
    // is left open for TearDown to close.
    ASSERT_EQ( SQLDriverConnectW( mDbc, NULL, (SQLWCHAR *)sWideIn.c_str(), SQL_NTS, sWide, 512, &sLength,
                                  SQL_DRIVER_NOPROMPT ), SQL_SUCCESS );
    EXPECT_EQ( std::u16string( (char16_t *)sWide ), std::u16string( sExpected.begin(), sExpected.end() ) );
    EXPECT_EQ( sLength, (SQLSMALLINT)sExpected.size() );
}

TEST_F( PeerTest, UserNameIsUpperCasedUnlessWrittenInQuotes )
{
    // The quotes keep the case, so the name matches the account "lower", and they are not part of
    // the name that is sent.
    ASSERT_EQ( Connect( "UID=\"lower\";PWD=pw" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_DBC, mDbc );
    EXPECT_EQ( Logged( "Connect" )[0].find( "user=lower " ), 0u );
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );

    // Without quotes the same name goes out as LOWER, for which the peer has no account. The
    // Connect command is still logged, so the name can be checked after the refusal.
    EXPECT_EQ( Connect( "UID=lower;PWD=pw" ), SQL_ERROR );
    EXPECT_EQ( Logged( "Connect" ).back().find( "user=LOWER " ), 0u );
}

TEST_F( PeerTest, RefusedLoginReportsTheServersErrorAndLeavesTheHandleAllocated )
{
    EXPECT_EQ( Connect( "UID=u1;PWD=wrong" ), SQL_ERROR );

    std::vector<DiagRecord> sRecords = GetDiagRecords( SQL_HANDLE_DBC, mDbc );
    // The records are indexed below, so an empty list has to end the test here.
    ASSERT_FALSE( sRecords.empty() );
    EXPECT_EQ( sRecords[0].mSqlState, "28000" );
    EXPECT_EQ( sRecords[0].mNative, 90006 );
    EXPECT_EQ( Dbc( mDbc )->mState, ZLC_STATE_ALLOCATED );
    // A refused login has already exchanged messages with the server. The communication context
    // made for that must be gone when the call returns.
    EXPECT_EQ( Dbc( mDbc )->mHasContext, STL_FALSE );
    // The server read from the connection string stays on the handle after the failure.
    EXPECT_STREQ( Dbc( mDbc )->mPrimaryServer.mHost, "127.0.0.1" );

    /* the kept user name and password are those given */
    EXPECT_STREQ( Dbc( mDbc )->mUserName, "u1" );
    // Upper-casing applies to the name that is sent and not to the copy kept on the handle, so
    // "u1" stays as it was typed.
    EXPECT_STREQ( Dbc( mDbc )->mPassword, "wrong" );
}

TEST_F( PeerTest, ServerModeFollowsCsMode )
{
    // The keyword's value is matched without regard to case, hence the mixed spelling of the rows.
    // "default" gives mode=3, the same mode that a connection string without CS_MODE sends.
    struct Case { const char * mMode; const char * mLogged; };
    const Case sCases[] = { { "dedicated", "mode=1" }, { "SHARED", "mode=2" }, { "default", "mode=3" } };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mMode );
        ASSERT_EQ( Connect( std::string( "UID=u1;PWD=secret;CS_MODE=" ) + sCase.mMode ), SQL_SUCCESS );
        // The log grows over the loop, so the newest PreHandshake is the one that belongs to this
        // case.
        EXPECT_EQ( Logged( "PreHandshake" ).back(), sCase.mLogged );
        EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
    }
}

TEST_F( PeerTest, PrivilegeClauseSendsTheRoleAndStartupBeforeConnect )
{
    // The clause is written after the password within the PWD value. The peer knows the password
    // as "secret", so the login succeeds only if the clause is cut off before the password is
    // used.
    ASSERT_EQ( Connect( "UID=u1;PWD=secret AS sysdba WITH STARTUP" ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_DBC, mDbc );
    // Startup goes between Handshake and Connect, which makes Connect the fourth command of such a
    // login and not the third.
    EXPECT_EQ( Names(), ( std::vector<std::string>{ "PreHandshake", "Handshake", "Startup", "Connect" } ) );
    EXPECT_EQ( Logged( "Handshake" )[0], "role=SYSDBA" );
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );

    ASSERT_EQ( Connect( "UID=u1;PWD=secret AS ADMIN" ), SQL_SUCCESS );
    EXPECT_EQ( Logged( "Handshake" ).back(), "role=ADMIN" );
    // The count is still the 1 of the first connect: a role without WITH STARTUP sends no Startup.
    EXPECT_EQ( Logged( "Startup" ).size(), 1u );
}

TEST_F( PeerTest, ConnectReadsItsDataSource )
{
    SQLHENV sEnv = SQL_NULL_HENV;
    SQLHDBC sDbc = SQL_NULL_HDBC;

    /* the files are read by the first environment: this test's own comes after them */
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, mDbc ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, mEnv ), SQL_SUCCESS );
    // The fixture's handles are freed by now. Null here makes TearDown skip its disconnect instead
    // of reading freed memory.
    mDbc = SQL_NULL_HDBC;
    mEnv = SQL_NULL_HENV;

    /* another driver's long line, and a data source of this one that has a long line, stop neither */
    const std::string sLongLine = "Key=" + std::string( 1200, 'x' ) + "\n";
    WriteUserDsnFile( "[OTHER]\nDriver=/elsewhere.so\n" + sLongLine +
                      "[PEER]\nHOST=localhost\nPORT=" + std::to_string( mPeer.port() ) + "\nUID=u1\nPWD=secret\n" +
                      "[BROKEN]\nHOST=127.0.0.1\n" + sLongLine );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &sEnv ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetEnvAttr( sEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, sEnv, &sDbc ), SQL_SUCCESS );
    // The files can go before the first connect: the connects below still find their data sources,
    // so the contents were taken in by then.
    RemoveDsnFiles();

    // The section is written [PEER] and asked for as "peer", so the look-up ignores case.
    EXPECT_EQ( SQLConnect( sDbc, (SQLCHAR *)"peer", SQL_NTS, NULL, 0, NULL, 0 ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_DBC, sDbc );
    // The name is kept as the caller spelled it, and the disconnect clears it.
    EXPECT_STREQ( Dbc( sDbc )->mDsnName, "peer" );
    EXPECT_EQ( SQLDisconnect( sDbc ), SQL_SUCCESS );
    EXPECT_EQ( Dbc( sDbc )->mDsnName, nullptr );

    /* the wide form with the user and password given */
    EXPECT_EQ( SQLConnectW( sDbc, (SQLWCHAR *)u"peer", SQL_NTS, (SQLWCHAR *)u"u1", SQL_NTS,
                            (SQLWCHAR *)u"secret", SQL_NTS ), SQL_SUCCESS );
    EXPECT_EQ( SQLDisconnect( sDbc ), SQL_SUCCESS );

    /* the data source with the long line fails when it is read, naming the file and line */
    EXPECT_EQ( SQLConnect( sDbc, (SQLCHAR *)"broken", SQL_NTS, NULL, 0, NULL, 0 ), SQL_ERROR );
    // The text is searched for in the messages of all the records joined together, so the test
    // does not depend on which record carries it.
    std::string sMessages;
    for( const DiagRecord & sRecord : GetDiagRecords( SQL_HANDLE_DBC, sDbc ) )
    {
        sMessages += sRecord.mMessage + "\n";
    }
    EXPECT_NE( sMessages.find( "invalid INI file format : " ), std::string::npos ) << sMessages;
    EXPECT_NE( sMessages.find( "/user.ini:11\n" ), std::string::npos ) << sMessages;

    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, sDbc ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, sEnv ), SQL_SUCCESS );
}

TEST_F( PeerTest, HostIsANameOrAnAddress )
{
    struct Case
    {
        const char * mHost;
        SQLRETURN    mReturn;
        const char * mMessage;
    };
    const Case sCases[] = {
        { "127.0.0.1", SQL_SUCCESS, nullptr },
        { "localhost", SQL_SUCCESS, nullptr },
        { "LOCALHOST", SQL_SUCCESS, nullptr },
    };

    for( const Case & sCase : sCases )
    {
        // The string is built here because Server() has a fixed host.
        std::string sText = std::string( "HOST=" ) + sCase.mHost + ";PORT=" + std::to_string( mPeer.port() ) +
                            ";UID=u1;PWD=secret";
        EXPECT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ), sCase.mReturn ) << sCase.mHost;
        if( sCase.mMessage == nullptr )
        {
            EXPECT_EQ( Dbc( mDbc )->mState, ZLC_STATE_CONNECTED ) << sCase.mHost;
            EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS ) << sCase.mHost;
        }
        else
        {
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08001" ) << sCase.mHost;
            EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ), sCase.mMessage ) << sCase.mHost;
            EXPECT_EQ( Dbc( mDbc )->mState, ZLC_STATE_ALLOCATED ) << sCase.mHost;
        }
    }
}

/*
 * A name that does not resolve fails the connect with 08001 naming it.  The
 * look-up runs in a child inside a network namespace of its own, so that a
 * name missing from the hosts file never becomes a query that leaves the
 * machine.
 */
TEST_F( PeerTest, UnknownHostNameFailsWithItsName )
{
    // The top-level domain "invalid" is reserved and never resolves. The second name begins like a
    // numeric address, so it checks that the whole text is looked at before a host is taken for an
    // address.
    const char * const sHosts[] = { "no-such-host.invalid", "127.0.0.1.invalid" };
    int                sStatus = 0;
    // The child works on its own copy of the connection handle. What it does to that copy does not
    // change the parent's handle, which TearDown still uses.
    pid_t              sChild = fork();

    ASSERT_GE( sChild, 0 );
    if( sChild == 0 )
    {
        int sFailures = 0;

        // From here on the child has no route to any network, the host's loopback included. The
        // call needs a privilege that the test may not have.
        if( unshare( CLONE_NEWNET ) != 0 )
        {
            // 77 tells the parent to skip the test. _exit() ends the child without running the
            // exit handlers or flushing the buffered output it copied from the parent.
            _exit( 77 );
        }
        for( const char * sHost : sHosts )
        {
            std::string sText = std::string( "HOST=" ) + sHost + ";PORT=" + std::to_string( mPeer.port() ) +
                                ";UID=u1;PWD=secret";
            std::string sExpected = std::string( "Client unable to establish connection : The host name(" ) +
                                    sHost + ") was not found.";
            SQLRETURN   sReturn = SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0,
                                                    NULL, SQL_DRIVER_NOPROMPT );
            std::string sState = FirstSqlState( SQL_HANDLE_DBC, mDbc );
            std::string sMessage = FirstMessage( SQL_HANDLE_DBC, mDbc );

            // Plain comparisons are used because a failed EXPECT in the child would be recorded in
            // the child's copy of the test framework and be lost. The exit status carries the
            // result instead.
            if( ( sReturn != SQL_ERROR ) || ( sState != "08001" ) || ( sMessage != sExpected ) ||
                ( Dbc( mDbc )->mState != ZLC_STATE_ALLOCATED ) )
            {
                // Standard error is unbuffered, so this text gets out even though _exit() flushes
                // nothing.
                fprintf( stderr, "%s: return %d, %s, %s\n", sHost, (int)sReturn, sState.c_str(), sMessage.c_str() );
                sFailures++;
            }
        }
        _exit( ( sFailures == 0 ) ? 0 : 1 );
    }

    ASSERT_EQ( waitpid( sChild, &sStatus, 0 ), sChild );
    // A child killed by a signal has no exit status to read, so a crash in the look-up is caught
    // here.
    ASSERT_TRUE( WIFEXITED( sStatus ) );
    // This has to be tested before the comparison with 0, or a machine that does not allow the
    // namespace would report a failure.
    if( WEXITSTATUS( sStatus ) == 77 )
    {
        GTEST_SKIP() << "no private network namespace here";
    }
    EXPECT_EQ( WEXITSTATUS( sStatus ), 0 );
}

/* The connection holds exactly one record, with these fields, and is left unconnected. */
static void ExpectOnlyRecord( SQLHDBC aDbc, const char * aSqlState, SQLINTEGER aNative, const std::string & aMessage )
{
    std::vector<DiagRecord> sRecords = GetDiagRecords( SQL_HANDLE_DBC, aDbc );
    // The index below needs the record. A failure here leaves this helper only, and the calling
    // test goes on.
    ASSERT_EQ( sRecords.size(), 1u );
    EXPECT_EQ( sRecords[0].mSqlState, aSqlState );
    EXPECT_EQ( sRecords[0].mNative, aNative );
    EXPECT_EQ( sRecords[0].mMessage, aMessage );
    EXPECT_EQ( Dbc( aDbc )->mState, ZLC_STATE_ALLOCATED );
}

/* A loopback port that refuses: bound, so nobody else takes it, and not listening. */
class ClosedPort
{
public:
    // Binds with port 0, so that the system picks a free port, then asks for the number it chose.
    // If either step fails mPort stays 0, and the test must check for that.
    ClosedPort()
    {
        struct sockaddr_in sAddress = {};
        socklen_t          sSize = sizeof( sAddress );

        mFd = socket( AF_INET, SOCK_STREAM, 0 );
        sAddress.sin_family = AF_INET;
        sAddress.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
        if( ( bind( mFd, (struct sockaddr *)&sAddress, sizeof( sAddress ) ) == 0 ) &&
            ( getsockname( mFd, (struct sockaddr *)&sAddress, &sSize ) == 0 ) )
        {
            mPort = ntohs( sAddress.sin_port );
        }
    }
    // The port is reserved only as long as the object lives, so it has to outlive the connect that
    // is to be refused.
    ~ClosedPort() { close( mFd ); }
    // A copy would close the same descriptor a second time.
    ClosedPort( const ClosedPort & ) = delete;
    ClosedPort & operator=( const ClosedPort & ) = delete;

    // The port as text, ready to be put into a connection string.
    std::string Text() const { return std::to_string( mPort ); }

    int mFd = -1;
    int mPort = 0;
};

/*
 * A refused connect is 08001 and nothing else, the socket's errno kept in
 * the detail; a failover over servers that all refuse reports the same.
 */
TEST_F( PeerTest, RefusedConnectIsClientUnableToEstablishConnection )
{
    // Three objects held at the same time are sure to have three different ports, so each server
    // in the failover list is a separate refusal.
    ClosedPort sPrimary;
    ClosedPort sFirst;
    ClosedPort sSecond;
    ASSERT_NE( sPrimary.mPort, 0 );
    ASSERT_NE( sFirst.mPort, 0 );
    ASSERT_NE( sSecond.mPort, 0 );

    const struct
    {
        const char * mName;
        std::string  mRest;
    } sCases[] = {
        { "one server", "" },
        { "every alternate refuses too",
          ";CONNECTION_RETRY_COUNT=1;CONNECTION_RETRY_DELAY=0;ALTERNATE_SERVERS=(HOST=127.0.0.1:PORT=" +
          sFirst.Text() + ",HOST=localhost:PORT=" + sSecond.Text() + ")" },
    };
    // The errno is taken from the system's own constant, since its number differs between
    // platforms. The message is compared whole, with its prefix and closing newline, because the
    // record's raw text is checked.
    const std::string sExpected = "[BRISKWARE][ODBC][VELLUMBASE]Client unable to establish connection : "
                                  "failed to connect to an host with a socket : connect() : "
                                  "stnConnect() returned errno(" + std::to_string( ECONNREFUSED ) + ")\n";

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        std::string sText = "HOST=127.0.0.1;PORT=" + sPrimary.Text() + ";UID=u1;PWD=secret" + sCase.mRest;
        EXPECT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ), SQL_ERROR );
        // With the alternates, several connects are refused, but exactly one record may remain.
        // Records left over from single attempts would make the count fail.
        ExpectOnlyRecord( mDbc, "08001", 19044, sExpected );
    }
}

TEST_F( PeerTest, LoginTimeoutEndsAConnectThatTheServerDoesNotAnswer )
{
    int                sListener = socket( AF_INET, SOCK_STREAM, 0 );
    struct sockaddr_in sAddress = {};
    socklen_t          sSize = sizeof( sAddress );
    // The filler sockets are kept so that the queue stays full until the connect under test has
    // returned.
    std::vector<int>   sFillers;

    /* a listener whose queue is full drops the connect's SYN */
    sAddress.sin_family = AF_INET;
    sAddress.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    ASSERT_EQ( bind( sListener, (struct sockaddr *)&sAddress, sizeof( sAddress ) ), 0 );
    // A backlog of 0 still lets Linux queue one finished connection, which is why the queue has to
    // be filled before it blocks anyone.
    ASSERT_EQ( listen( sListener, 0 ), 0 );
    ASSERT_EQ( getsockname( sListener, (struct sockaddr *)&sAddress, &sSize ), 0 );
    for( int i = 0; i < 3; i++ )
    {
        // Non-blocking, because the connects that do not fit in the queue would otherwise hang the
        // test itself. Their results are not looked at.
        int sFiller = socket( AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0 );
        connect( sFiller, (struct sockaddr *)&sAddress, sizeof( sAddress ) );
        sFillers.push_back( sFiller );
    }
    // Gives the fillers a tenth of a second to take their places in the queue before the driver
    // tries.
    usleep( 100000 );

    // The attribute's value is in seconds. It is set before the connect, since it governs the
    // login.
    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_LOGIN_TIMEOUT, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    std::string sText = "HOST=127.0.0.1;PORT=" + std::to_string( ntohs( sAddress.sin_port ) ) + ";UID=u1;PWD=x";
    EXPECT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                 SQL_DRIVER_NOPROMPT ), SQL_ERROR );
    // An expired timeout has its own state, HYT00, and is not reported as the 08001 of a refused
    // connect.
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HYT00" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Timeout expired : The timeout period expired before the connection to the data source completed. "
               "The timeout period is set through SQLSetConnectAttr, SQL_ATTR_LOGIN_TIMEOUT." );

    for( int sFiller : sFillers )
    {
        close( sFiller );
    }
    close( sListener );
}

/*
 * The login timeout bounds the whole login: a server that accepts and then
 * leaves one of the login's commands unanswered fails the connect with
 * HYT00 once the timeout has passed, the socket closed.  Without a timeout
 * a slow answer is awaited, and after the login reads wait again as long as
 * the server takes.
 */
TEST_F( PeerTest, LoginTimeoutBoundsEveryAnswerOfTheLogin )
{
    const struct
    {
        const char * mName;
        const char * mStall;        /* the peer's stall fault: command number[:seconds] */
        SQLULEN      mTimeout;      /* seconds, 0 none */
        // May carry a privilege clause as well. With AS SYSDBA WITH STARTUP the third command is
        // Startup, without it Connect, so the same fault "stall=3:20" holds up a different command
        // in the two rows.
        const char * mPassword;
        SQLRETURN    mReturn;
    } sCases[] = {
        /* "never" is 20 seconds, so that a connect that does wait ends and fails here */
        { "PreHandshake never answered", "stall=1:20", 1, "secret", SQL_ERROR },
        { "Handshake never answered", "stall=2:20", 1, "secret", SQL_ERROR },
        { "Startup never answered", "stall=3:20", 1, "secret AS SYSDBA WITH STARTUP", SQL_ERROR },
        { "Connect never answered", "stall=3:20", 1, "secret", SQL_ERROR },
        { "Connect answered within the timeout", "stall=3:0.2", 5, "secret", SQL_SUCCESS },
        { "no timeout: a slow answer is awaited", "stall=2:1.5", 0, "secret", SQL_SUCCESS },
    };
    const std::string sTimeoutText =
        "[BRISKWARE][ODBC][VELLUMBASE]Timeout expired : The timeout period expired before the connection to the "
        "data source completed. The timeout period is set through SQLSetConnectAttr, SQL_ATTR_LOGIN_TIMEOUT.\n";

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        // A new peer for each case: the fault is given when the peer starts and picks its command
        // by number.
        velPeer sSlow;
        ASSERT_TRUE( sSlow.start( { "--user", "U1=secret", "--fault", sCase.mStall } ) );
        // The value stays on the handle from one case to the next, so it is set each time. The
        // last row's 0 has to replace the 5 seconds of the row before.
        ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_LOGIN_TIMEOUT, (SQLPOINTER)sCase.mTimeout, 0 ), SQL_SUCCESS );

        std::string sText = "HOST=127.0.0.1;PORT=" + std::to_string( sSlow.port() ) + ";UID=u1;PWD=" +
                            sCase.mPassword;
        // The steady clock does not jump when the system time is changed.
        auto      sStart = std::chrono::steady_clock::now();
        SQLRETURN sReturn = SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                              SQL_DRIVER_NOPROMPT );
        auto      sElapsed = std::chrono::steady_clock::now() - sStart;
        EXPECT_EQ( sReturn, sCase.mReturn ) << FirstMessage( SQL_HANDLE_DBC, mDbc );
        /* generous: only a connect that waits for the stalled answer fails this */
        EXPECT_LT( sElapsed, std::chrono::seconds( 15 ) );

        if( sCase.mReturn == SQL_ERROR )
        {
            ExpectOnlyRecord( mDbc, "HYT00", 19057, sTimeoutText );
            // Together with the single record this shows that the login was given up completely,
            // so the same handle can be used for the next case.
            EXPECT_EQ( Dbc( mDbc )->mHasContext, STL_FALSE );
        }
        else
        {
            // The session belongs to this round's peer, which goes out of scope at the end of the
            // loop body.
            EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
        }
    }
}

/* A session made with a login timeout waits for a slow answer longer than the timeout. */
TEST_F( PeerTest, LoginTimeoutEndsWithTheLogin )
{
    velPeer sSlow;
    /* commands 1 to 3 are the login; 4 is the SetConnAttr */
    ASSERT_TRUE( sSlow.start( { "--user", "U1=secret", "--fault", "stall=4:2" } ) );
    // The timeout of 1 second is shorter than the 2-second stall of command 4. If it still applied
    // after the login, the SetConnAttr below would fail.
    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_LOGIN_TIMEOUT, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    std::string sText = "HOST=127.0.0.1;PORT=" + std::to_string( sSlow.port() ) + ";UID=u1;PWD=secret";
    ASSERT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                 SQL_DRIVER_NOPROMPT ), SQL_SUCCESS );

    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, (SQLPOINTER)SQL_TXN_SERIALIZABLE, 0 ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_DBC, mDbc );
    SQLULEN sLevel = 0;
    // Reading the level back shows that the late answer was taken in as a success.
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, &sLevel, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sLevel, (SQLULEN)SQL_TXN_SERIALIZABLE );
    // The peer is a local of this test and is gone before TearDown runs, so the session is closed
    // here.
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
}

TEST_F( PeerTest, IsolationLevelIsSentAndKeptOnlyWhenTheServerTakesIt )
{
    SQLUINTEGER sValue = 0;

    ASSERT_EQ( Connect(), SQL_SUCCESS );
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, (SQLPOINTER)SQL_TXN_SERIALIZABLE, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, &sValue, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sValue, (SQLUINTEGER)SQL_TXN_SERIALIZABLE );
    // Exactly one command was sent, so reading the level back did not ask the server. The value
    // sent is 2, a numbering of its own and not the ODBC constant.
    EXPECT_EQ( Logged( "SetConnAttr" ), ( std::vector<std::string>{ "attr=1 value=2" } ) );

    /* autocommit is the client's own */
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );
    // Still the one command from the isolation level, so switching autocommit sent nothing.
    EXPECT_EQ( Logged( "SetConnAttr" ).size(), 1u );

    /* a lost link fails the exchange, breaks the connection and leaves the level */
    mPeer.stop();
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, (SQLPOINTER)SQL_TXN_READ_COMMITTED, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08S01" );
    EXPECT_EQ( Dbc( mDbc )->mBroken, STL_TRUE );
    // The new level is stored only after the server has taken it. Here the exchange failed, so the
    // handle still says serializable, the last level that was accepted.
    EXPECT_EQ( Dbc( mDbc )->mTxnIsolation, ZLC_TXN_ISOLATION_SERIALIZABLE );
}

TEST_F( PeerTest, TimeZoneIsSentAsSecondsEastOfUtc )
{
    SQLCHAR sText[16];

    ASSERT_EQ( Connect(), SQL_SUCCESS );
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TIMEZONE, (SQLPOINTER)"+09:00", SQL_NTS ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_DBC, mDbc );
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TIMEZONE, (SQLPOINTER)"-05:30", SQL_NTS ), SQL_SUCCESS );
    // "+09:00" is 9 * 3600 = 32400. "-05:30" is -(5 * 3600 + 30 * 60) = -19800, so the sign
    // applies to the minutes as well as the hours.
    EXPECT_EQ( Logged( "SetConnAttr" ), ( std::vector<std::string>{ "attr=2 value=32400", "attr=2 value=-19800" } ) );
    // The attribute is read back as text in the form it was set, not as seconds.
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_TIMEZONE, sText, 16, NULL ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "-05:30" );

    /* not a whole quarter hour, or past 14 hours (a day part counts): refused before anything is sent */
    for( const char * sBad : { "+09:10", "+25:00", "-24:00", "+48:15", "+14:15" } )
    {
        EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TIMEZONE, (SQLPOINTER)sBad, SQL_NTS ), SQL_ERROR ) << sBad;
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "22009" ) << sBad;
    }
    EXPECT_EQ( Logged( "SetConnAttr" ).size(), 2u );
    // The refused values have not touched the offset, which is still that of "-05:30".
    EXPECT_EQ( Dbc( mDbc )->mGmtOffset, -19800 );
}

TEST_F( PeerTest, EndTranSendsATransactionOnlyOutsideAutocommitOrWhenOneIsPending )
{
    ASSERT_EQ( Connect(), SQL_SUCCESS );

    // In autocommit with nothing pending there is nothing to end, so the call succeeds without a
    // message to the server.
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_COMMIT ), SQL_SUCCESS );
    EXPECT_TRUE( Logged( "Transaction" ).empty() );

    // Set by hand to stand for work left open under autocommit. The rollback must then be sent,
    // and the flag cleared once it is done.
    Dbc( mDbc )->mTransactionPending = STL_TRUE;
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_ROLLBACK ), SQL_SUCCESS );
    EXPECT_EQ( Logged( "Transaction" ), ( std::vector<std::string>{ "rollback" } ) );
    EXPECT_EQ( Dbc( mDbc )->mTransactionPending, STL_FALSE );

    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );
    // Forces the state an open transaction would have, without running a statement.
    Dbc( mDbc )->mState = ZLC_STATE_TRANSACTION;
    // With a null environment SQLTransact works on the connection and goes the same way as
    // SQLEndTran.
    EXPECT_EQ( SQLTransact( SQL_NULL_HENV, mDbc, SQL_COMMIT ), SQL_SUCCESS );
    EXPECT_EQ( Logged( "Transaction" ), ( std::vector<std::string>{ "rollback", "commit" } ) );
    EXPECT_EQ( Dbc( mDbc )->mState, ZLC_STATE_STATEMENT );

    // SQL_COMMIT is 0 and SQL_ROLLBACK is 1, so 2 is the first value past both.
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, mDbc, 2 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY012" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Invalid transaction operation code : The value specified for the argument aCompletionType was "
               "neither SQL_COMMIT nor SQL_ROLLBACK." );
}

TEST_F( PeerTest, EndTranClosesTheCursorsNotOpenedWithHold )
{
    SQLHSTMT sHeld;
    SQLHSTMT sNotHeld;
    SQLHSTMT sPrepared;

    ASSERT_EQ( Connect(), SQL_SUCCESS );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sHeld ), SQL_SUCCESS );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sNotHeld ), SQL_SUCCESS );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sPrepared ), SQL_SUCCESS );
    ( (zlsStmt *)sHeld )->mStmtState = ZLS_STATE_S6;
    ( (zlsStmt *)sHeld )->mHoldability = SQL_HOLDABLE;
    ( (zlsStmt *)sNotHeld )->mStmtState = ZLS_STATE_S5;
    ( (zlsStmt *)sNotHeld )->mHoldability = SQL_NONHOLDABLE;
    ( (zlsStmt *)sPrepared )->mStmtState = ZLS_STATE_S7;
    ( (zlsStmt *)sPrepared )->mHoldability = SQL_NONHOLDABLE;
    ( (zlsStmt *)sPrepared )->mPrepared = STL_TRUE;
    // Autocommit is switched off and the open-cursor mark set directly on the connection, to match
    // the statement states forced above. No cursor exists on the server.
    Dbc( mDbc )->mCursorOpened = STL_TRUE;
    Dbc( mDbc )->mAutocommit = STL_FALSE;

    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_COMMIT ), SQL_SUCCESS );
    // The held cursor keeps its state through the commit. Of the two others, the unprepared
    // statement falls back to S1, while the prepared one goes to S3 and so keeps its preparation.
    EXPECT_EQ( ( (zlsStmt *)sHeld )->mStmtState, ZLS_STATE_S6 );
    EXPECT_EQ( ( (zlsStmt *)sNotHeld )->mStmtState, ZLS_STATE_S1 );
    EXPECT_EQ( ( (zlsStmt *)sPrepared )->mStmtState, ZLS_STATE_S3 );
    // The connection's mark is cleared by the commit even though the held statement is still in
    // S6.
    EXPECT_EQ( Dbc( mDbc )->mCursorOpened, STL_FALSE );
}

TEST_F( PeerTest, EndTranChecksTheHandle )
{
    SQLHENV sEnv = mEnv;

    EXPECT_EQ( SQLEndTran( SQL_HANDLE_ENV, sEnv, SQL_COMMIT ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_ENV, sEnv ), "HY092" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_ENV, sEnv ),
               "Invalid attribute/option identifier : The value specified for the argument HandleType was not "
               "SQL_HANDLE_DBC." );
    // With a null connection SQLTransact falls to the environment, which is refused in the same
    // way as above.
    EXPECT_EQ( SQLTransact( sEnv, SQL_NULL_HDBC, SQL_COMMIT ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_ENV, sEnv ), "HY092" );

    // The fixture allocates the connection but does not connect it, so a valid handle still gives
    // 08003 here.
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_COMMIT ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08003" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Connection not open : The HandleType was SQL_HANDLE_DBC, and the Handle was not in a connected state." );
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_STMT, mDbc, SQL_COMMIT ), SQL_ERROR );
    // The handle is checked against the type that was named. An environment passed as a connection
    // is an invalid handle, not an ordinary error.
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, mEnv, SQL_COMMIT ), SQL_INVALID_HANDLE );
}

/*
 * Connections of one environment used from several threads at once: each
 * thread has its own connection and statements; the environment's lists
 * and the message tables are shared.
 */
TEST_F( PeerTest, ConnectionsFromSeveralThreadsAtOnceEachKeepTheirSession )
{
    constexpr int       sThreadCount = 8;
    constexpr int       sRounds      = 5;
    // The threads just count what went wrong, and the total is judged after they have all been
    // joined.
    std::atomic<int>    sFailures{ 0 };
    std::vector<std::thread> sThreads;

    for( int i = 0; i < sThreadCount; i++ )
    {
        // The thread's number is captured by value because the loop goes on changing it. The other
        // variables are captured by reference, which holds because they outlive the joined
        // threads.
        sThreads.emplace_back( [&, i]()
        {
            for( int sRound = 0; sRound < sRounds; sRound++ )
            {
                SQLHDBC  sDbc  = SQL_NULL_HDBC;
                SQLHSTMT sStmt = SQL_NULL_HSTMT;
                bool     sOk   = true;
                /* half of the threads give a wrong password every other round */
                bool     sBad  = ( ( i % 2 ) == 1 ) && ( ( sRound % 2 ) == 0 );
                std::string sText = Server() + ( sBad ? "UID=u1;PWD=wrong" : "UID=u1;PWD=secret" );

                // Each step is joined to the result so far with &&. After the first failure the
                // later calls are skipped, so none of them works on a handle that was not made.
                sOk = sOk && ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &sDbc ) == SQL_SUCCESS );
                if( sOk == false )
                {
                    sFailures++;
                    // Without a connection handle there is nothing to use or free in this round.
                    continue;
                }
                SQLRETURN sRet = SQLDriverConnect( sDbc, NULL, (SQLCHAR *)sText.c_str(), SQL_NTS,
                                                   NULL, 0, NULL, SQL_DRIVER_NOPROMPT );
                if( sBad )
                {
                    // The refusal must be found on this thread's own handle, while other threads
                    // are logging in successfully.
                    sOk = sOk && ( sRet == SQL_ERROR ) && ( FirstSqlState( SQL_HANDLE_DBC, sDbc ) == "28000" );
                }
                else
                {
                    sOk = sOk && ( sRet == SQL_SUCCESS );
                    sOk = sOk && ( SQLSetConnectAttr( sDbc, SQL_ATTR_AUTOCOMMIT,
                                                      (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ) == SQL_SUCCESS );
                    sOk = sOk && ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ) == SQL_SUCCESS );
                    // Each thread sets a different value, 1 to 8, so a statement that got mixed up
                    // with another thread's would read back the wrong number.
                    sOk = sOk && ( SQLSetStmtAttr( sStmt, SQL_ATTR_QUERY_TIMEOUT,
                                                   (SQLPOINTER)(SQLLEN)( i + 1 ), 0 ) == SQL_SUCCESS );
                    SQLULEN sTimeout = 0;
                    sOk = sOk && ( SQLGetStmtAttr( sStmt, SQL_ATTR_QUERY_TIMEOUT, &sTimeout, 0, NULL ) == SQL_SUCCESS );
                    sOk = sOk && ( sTimeout == (SQLULEN)( i + 1 ) );
                    // Alternates between commit and rollback. With autocommit off both go to the
                    // server, and the disconnect that follows needs the transaction ended.
                    sOk = sOk && ( SQLEndTran( SQL_HANDLE_DBC, sDbc,
                                               ( sRound % 2 ) ? SQL_COMMIT : SQL_ROLLBACK ) == SQL_SUCCESS );
                    sOk = sOk && ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ) == SQL_SUCCESS );
                    sOk = sOk && ( SQLDisconnect( sDbc ) == SQL_SUCCESS );
                }
                sOk = sOk && ( SQLFreeHandle( SQL_HANDLE_DBC, sDbc ) == SQL_SUCCESS );
                if( sOk == false )
                {
                    sFailures++;
                }
            }
        } );
    }
    // All threads must have finished before the failures are read and the log is counted.
    for( std::thread & sThread : sThreads )
    {
        sThread.join();
    }
    EXPECT_EQ( sFailures.load(), 0 );
    /* every attempt reached the server; only the accepted ones disconnect */
    EXPECT_EQ( Logged( "Connect" ).size(), (size_t)( sThreadCount * sRounds ) );
    // Rounds 0, 2 and 4 of the four odd-numbered threads are refused, which makes 4 * 3 = 12. Of 8
    // * 5 = 40 attempts, 28 are left to disconnect. The fixture's own handle is not connected in
    // this test and adds nothing.
    EXPECT_EQ( Logged( "Disconnect" ).size(), (size_t)( sThreadCount * sRounds - ( sThreadCount / 2 ) * 3 ) );
}

TEST_F( PeerTest, LostLinkDuringATransactionLetsTheConnectionBeDisconnected )
{
    ASSERT_EQ( Connect(), SQL_SUCCESS );
    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );
    Dbc( mDbc )->mState = ZLC_STATE_TRANSACTION;

    // An open transaction has to be ended first: the disconnect is refused and the session stays.
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "25000" );

    /* without failover the commit's end is unknown and the lost link recorded; the transaction is gone with it */
    mPeer.stop();
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_COMMIT ), SQL_ERROR );
    std::vector<DiagRecord> sRecords = GetDiagRecords( SQL_HANDLE_DBC, mDbc );
    // Two records are expected in this order: the unknown outcome of the commit first, then the
    // lost link that caused it.
    ASSERT_EQ( sRecords.size(), 2u );
    EXPECT_EQ( sRecords[0].mSqlState, "08007" );
    EXPECT_EQ( sRecords[1].mSqlState, "08S01" );
    // Were the state left in the transaction, the disconnect would be refused with 25000 and the
    // handle could not be given up.
    EXPECT_EQ( Dbc( mDbc )->mState, ZLC_STATE_CONNECTED );
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
}

// Adds an open session and one statement to the peer fixture. The log therefore already holds the
// three login commands when a test begins, so most tests here filter it by command name.
class PeerStatementTest : public PeerTest
{
protected:
    void SetUp() override
    {
        PeerTest::SetUp();
        ASSERT_EQ( Connect(), SQL_SUCCESS );
        // The fixture does not free this statement itself. The disconnect in TearDown drops the
        // statements still on the connection.
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &mStmt ), SQL_SUCCESS );
    }

    // As with Dbc(), the handle is the address of the driver's object. It must not be used after
    // the statement or its session is gone.
    zlsStmt * Stmt() { return (zlsStmt *)mStmt; }

    SQLHSTMT mStmt = SQL_NULL_HSTMT;
};

TEST_F( PeerStatementTest, RowVersionConcurrencyIsReadOnlyOnTheServerWithAWarning )
{
    SQLULEN sValue = 0;

    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_CONCURRENCY, (SQLPOINTER)SQL_CONCUR_ROWVER, 0 ), SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "01S02" );
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_CONCURRENCY, &sValue, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sValue, (SQLULEN)SQL_CONCUR_ROWVER );
    // The client and the server differ on purpose: the getter returns the row-version value the
    // application set, while the server was sent 1, read-only. The warning tells the application
    // about the difference.
    EXPECT_EQ( Logged( "SetStmtAttr" ), ( std::vector<std::string>{ "attr=1 value=1" } ) );

    /* the statement now has the id the server gave it */
    EXPECT_GT( Stmt()->mStmtId, 0 );

    /* the ODBC 2 form does not report the change */
    EXPECT_EQ( SQLSetStmtOption( mStmt, SQL_ATTR_CONCURRENCY, SQL_CONCUR_VALUES ), SQL_SUCCESS );
}

TEST_F( PeerStatementTest, ScrollableOnAForwardOnlyCursorStaysNotScrollableOnTheServer )
{
    SQLULEN sValue = 0;

    // The cursor type is not set here, so the statement still has its forward-only default.
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_CURSOR_SCROLLABLE, (SQLPOINTER)SQL_SCROLLABLE, 0 ),
               SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "01S02" );
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_CURSOR_SCROLLABLE, &sValue, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sValue, (SQLULEN)SQL_SCROLLABLE );
    // The server is sent 1, not scrollable, although the getter above returns SQL_SCROLLABLE. A
    // static cursor, which does scroll, sends 2 for the same attribute.
    EXPECT_EQ( Logged( "SetStmtAttr" ), ( std::vector<std::string>{ "attr=2 value=1" } ) );
}

TEST_F( PeerStatementTest, CursorTypeSendsTypeScrollabilityAndSensitivity )
{
    SQLULEN sValue = 0;

    // Set first because the cursor type takes it over below. The array size is not sent to the
    // server, as the list of logged commands shows.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)20, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_CURSOR_TYPE, (SQLPOINTER)SQL_CURSOR_STATIC, 0 ), SQL_SUCCESS );
    // One call sends three attributes, in this order: the type, the scrollability and the
    // sensitivity. A static cursor thus becomes scrollable without the application asking for it.
    EXPECT_EQ( Logged( "SetStmtAttr" ),
               ( std::vector<std::string>{ "attr=4 value=2", "attr=2 value=2", "attr=3 value=3" } ) );
    // The static cursor prefetches as many rows as the row array holds.
    EXPECT_EQ( Stmt()->mPrefetchRows, 20 );
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_CURSOR_SCROLLABLE, &sValue, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sValue, (SQLULEN)SQL_SCROLLABLE );

    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_CURSOR_TYPE, (SQLPOINTER)SQL_CURSOR_DYNAMIC, 0 ), SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "01S02" );
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_CURSOR_TYPE, &sValue, 0, NULL ), SQL_SUCCESS );
    // Though the call gave a warning, the type that was asked for is the one read back.
    EXPECT_EQ( sValue, (SQLULEN)SQL_CURSOR_DYNAMIC );

    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_CURSOR_HOLDABLE, (SQLPOINTER)SQL_NONHOLDABLE, 0 ), SQL_SUCCESS );
    EXPECT_EQ( Logged( "SetStmtAttr" ).back(), "attr=8 value=2" );
}

TEST_F( PeerStatementTest, QueryTimeoutIsAskedOnceAndMaySetInEveryState )
{
    // A start value that no answer gives, so that the 0 below must have been written by the call.
    SQLULEN sValue = 99;

    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_QUERY_TIMEOUT, &sValue, 0, NULL ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( sValue, 0u );
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_QUERY_TIMEOUT, &sValue, 0, NULL ), SQL_SUCCESS );
    // The first call fetched the value from the server, and the second was answered from the copy
    // kept on the statement.
    EXPECT_EQ( Logged( "GetStmtAttr" ).size(), 1u );

    // The states are consecutive numbers, so the loop can count through them. The state's own
    // number serves as the timeout, which makes 7 the last value set.
    for( stlInt16 sState = ZLS_STATE_S1; sState <= ZLS_STATE_S7; sState++ )
    {
        Stmt()->mStmtState = sState;
        EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_QUERY_TIMEOUT, (SQLPOINTER)(SQLLEN)sState, 0 ), SQL_SUCCESS );
    }
    // The forced states had no cursor behind them. The statement goes back to its starting state
    // before it is used normally.
    Stmt()->mStmtState = ZLS_STATE_S1;
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_QUERY_TIMEOUT, &sValue, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sValue, 7u );
    EXPECT_EQ( Logged( "SetStmtAttr" ).back(), "attr=9 value=7" );
}

TEST_F( PeerStatementTest, AtomicExecutionSizesTheServersParameterArray )
{
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)4, 0 ), SQL_SUCCESS );
    // Without atomic execution the parameter set size stays with the client.
    EXPECT_TRUE( Logged( "SetStmtAttr" ).empty() );

    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)SQL_ATOMIC_EXECUTION_ON, 0 ),
               SQL_SUCCESS );
    // Switching atomic execution on makes the size set earlier, 4, the server's array size. From
    // then on a new size is sent at once, and switching it off puts the array back to 1.
    EXPECT_EQ( Stmt()->mIpd.mArraySize, 4 );
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)6, 0 ), SQL_SUCCESS );
    EXPECT_EQ( Stmt()->mIpd.mArraySize, 6 );
    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)SQL_ATOMIC_EXECUTION_OFF, 0 ),
               SQL_SUCCESS );
    EXPECT_EQ( Stmt()->mIpd.mArraySize, 1 );
    // When atomic execution changes, attribute 5 goes first and the array size follows as
    // attribute 0. The change from 4 to 6 sends the size alone.
    EXPECT_EQ( Logged( "SetStmtAttr" ), ( std::vector<std::string>{ "attr=5 value=1", "attr=0 value=4",
                                                                    "attr=0 value=6", "attr=5 value=0",
                                                                    "attr=0 value=1" } ) );

    SQLSMALLINT sAtomic = 9;
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_ATOMIC_EXECUTION, &sAtomic, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sAtomic, SQL_ATOMIC_EXECUTION_OFF );
}

TEST_F( PeerStatementTest, AutotraceIsSentAndPlanTextOfANeverExecutedStatementIsEmpty )
{
    SQLSMALLINT sMode = 0;
    SQLCHAR     sPlan[10];
    SQLINTEGER  sLength = 99;

    EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_AUTOTRACE, (SQLPOINTER)SQL_AUTOTRACE_TRACEONLY, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_AUTOTRACE, &sMode, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sMode, SQL_AUTOTRACE_TRACEONLY );
    EXPECT_EQ( Logged( "SetStmtAttr" ), ( std::vector<std::string>{ "attr=6 value=3" } ) );

    // Nothing has been executed, so there is no plan. That is a success with an empty text and
    // length 0, not an error.
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_EXPLAIN_PLAN_TEXT, sPlan, 10, &sLength ), SQL_SUCCESS );
    EXPECT_EQ( sLength, 0 );
    EXPECT_STREQ( (char *)sPlan, "" );

    SQLWCHAR sWide[10];
    // The wide call takes its buffer size in bytes, hence sizeof and not the 10 elements.
    EXPECT_EQ( SQLGetStmtAttrW( mStmt, SQL_ATTR_EXPLAIN_PLAN_TEXT, sWide, sizeof( sWide ), &sLength ), SQL_SUCCESS );
    EXPECT_EQ( sLength, 0 );
}

/*
 * A plan text cut to the application's buffer says so with 01004, in the
 * narrow form and the wide one, with or without a length pointer; the
 * length is the whole text's (bytes for the wide form).
 */
TEST_F( PeerStatementTest, APlanTextCutToItsBufferReportsTheTruncation )
{
    SQLCHAR    sPlan[512];
    SQLWCHAR   sWide[512];
    SQLINTEGER sLength = 0;
    SQLINTEGER sWideLength = 0;

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_AUTOTRACE, (SQLPOINTER)SQL_AUTOTRACE_ON, 0 ), SQL_SUCCESS );
    // The table has to exist for the query below to have a plan. A statement without a result set
    // is expected to return SQL_NO_DATA here.
    ASSERT_EQ( SQLExecDirect( mStmt, (SQLCHAR *)"CREATE TABLE PLANNED (A INTEGER)", SQL_NTS ), SQL_NO_DATA );
    ASSERT_EQ( SQLExecDirect( mStmt, (SQLCHAR *)"SELECT A FROM PLANNED", SQL_NTS ), SQL_SUCCESS );
    ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );

    // The whole text, read into a buffer that is large enough, is the standard against which the
    // cut ones are compared.
    ASSERT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_EXPLAIN_PLAN_TEXT, sPlan, sizeof( sPlan ), &sLength ), SQL_SUCCESS );
    const std::string sWhole( (char *)sPlan );
    // The shortest buffers below hold ten characters with the null, so the text must be longer
    // than that to be cut.
    ASSERT_GT( sWhole.size(), 10u );
    ASSERT_EQ( sLength, (SQLINTEGER)sWhole.size() );
    ASSERT_EQ( SQLGetStmtAttrW( mStmt, SQL_ATTR_EXPLAIN_PLAN_TEXT, sWide, sizeof( sWide ), &sWideLength ),
               SQL_SUCCESS );
    // The wide length is in bytes, two for each character.
    EXPECT_EQ( sWideLength, 2 * sLength );

    struct Case
    {
        bool       mWide;
        SQLINTEGER mBufferLength;
        bool       mWithLength;
        size_t     mKept;          /* characters the buffer receives */
    };
    // The null takes one place: 10 bytes keep 9 characters, and 20 wide bytes hold 10 units, so
    // also 9. The odd byte of 21 is not used. In the last row the buffer is exactly the text's
    // size without its null, so a single character is lost.
    const Case sCases[] = {
        { false, 10, true, 9 },
        { false, 10, false, 9 },
        { true, 20, true, 9 },
        { true, 21, false, 9 },
        { true, 2 * sLength, true, (size_t)sLength - 1 },
    };
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( std::string( sCase.mWide ? "wide " : "narrow " ) + std::to_string( sCase.mBufferLength ) );
        SQLINTEGER sOut = -1;
        SQLRETURN  sReturn = sCase.mWide ?
            SQLGetStmtAttrW( mStmt, SQL_ATTR_EXPLAIN_PLAN_TEXT, sWide, sCase.mBufferLength,
                             sCase.mWithLength ? &sOut : NULL ) :
            SQLGetStmtAttr( mStmt, SQL_ATTR_EXPLAIN_PLAN_TEXT, sPlan, sCase.mBufferLength,
                            sCase.mWithLength ? &sOut : NULL );
        EXPECT_EQ( sReturn, SQL_SUCCESS_WITH_INFO );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "01004" );
        if( sCase.mWithLength )
        {
            EXPECT_EQ( sOut, sCase.mWide ? 2 * sLength : sLength );
        }
        // The wide text is narrowed unit by unit, up to the expected number of characters, so that
        // both forms can be compared with the same string.
        std::string sKept = sCase.mWide ? std::string( sWide, sWide + sCase.mKept ) : std::string( (char *)sPlan );
        EXPECT_EQ( sKept, sWhole.substr( 0, sCase.mKept ) );
        // The cut text must end with a null directly after the characters kept.
        EXPECT_EQ( sCase.mWide ? (int)sWide[sCase.mKept] : (int)sPlan[sCase.mKept], 0 );
    }
}

TEST_F( PeerStatementTest, StatementsTheServerKnowsAreFreedThere )
{
    SQLHSTMT sOther;

    /* the server learns of a statement with its first command */
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sOther ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeStmt( sOther, SQL_DROP ), SQL_SUCCESS );
    // No command was sent for this statement, so the server has nothing to free and the drop stays
    // within the client.
    EXPECT_TRUE( Logged( "FreeStmt" ).empty() );

    // This command makes the statement known to the server, so its drop has to reach the server
    // later.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_QUERY_TIMEOUT, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mStmt ), SQL_SUCCESS );
    // With its last statement freed, the connection is back in the plain connected state.
    EXPECT_EQ( Dbc( mDbc )->mState, ZLC_STATE_CONNECTED );

    /* the drop waits for the connection's next message; no parameter nor cursor was there to reset or close */
    EXPECT_TRUE( Logged( "FreeStmt" ).empty() );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sOther ), SQL_SUCCESS );
    // The waiting drop of the first statement travels with this command, which is why a FreeStmt
    // is in the log afterwards.
    EXPECT_EQ( SQLSetStmtAttr( sOther, SQL_ATTR_QUERY_TIMEOUT, (SQLPOINTER)4, 0 ), SQL_SUCCESS );
    EXPECT_EQ( Logged( "FreeStmt" ), ( std::vector<std::string>{ "option=1" } ) );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sOther ), SQL_SUCCESS );

    /* the disconnect sends the drop waiting then ahead of it, in a message of its own */
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
    EXPECT_EQ( Logged( "CloseCursor" ).size(), 0u );
    // The second entry is the drop of the other statement, freed just before the disconnect with
    // no command in between to carry it.
    EXPECT_EQ( Logged( "FreeStmt" ), ( std::vector<std::string>{ "option=1", "option=1" } ) );
}

/* The disconnect frees the statements the server knows before the Disconnect, which stands alone. */
TEST_F( PeerStatementTest, DisconnectFreesTheStatementsWithTheSession )
{
    // Without a command of its own the statement would be unknown to the server, and no FreeStmt
    // would appear in the sequence below.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_QUERY_TIMEOUT, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
    EXPECT_EQ( Names(), ( std::vector<std::string>{ "PreHandshake", "Handshake", "Connect", "SetStmtAttr",
                                                     "FreeStmt", "Disconnect" } ) );
    // The disconnect has also released the statements on the client side, so the fixture's
    // statement handle must not be used after it.
    EXPECT_TRUE( zllRingIsEmpty( &Dbc( mDbc )->mStmtRing ) );
}

} // namespace
