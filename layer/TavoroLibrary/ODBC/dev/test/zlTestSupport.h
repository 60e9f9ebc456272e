/*
 * zlTestSupport.h: handles for the driver's tests, the diagnostic records
 * of a handle, and a private pair of ODBC data-source files.
 *
 * The driver is linked in: the tests call its entry points directly.
 */
#ifndef _ZL_TEST_SUPPORT_H_
#define _ZL_TEST_SUPPORT_H_ 1

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <zlDef.h>

namespace zltest
{

/* One diagnostic record as SQLGetDiagRec gives it. */
struct DiagRecord
{
    std::string mSqlState;
    SQLINTEGER  mNative;
    std::string mMessage;
};

std::vector<DiagRecord> GetDiagRecords( SQLSMALLINT aHandleType, SQLHANDLE aHandle );

/* The SQLSTATE of record 1, or "" when the handle has no record. */
std::string FirstSqlState( SQLSMALLINT aHandleType, SQLHANDLE aHandle );

/* The message of record 1 after the driver's prefix, without the newline. */
std::string FirstMessage( SQLSMALLINT aHandleType, SQLHANDLE aHandle );

/*
 * The data-source files the driver opens with its first environment:
 * the user file is $ODBCINI, the system file odbc.ini in $ODBCSYSINI.
 * Every test program run gets its own directory; a test writes the files
 * before it allocates its environment.
 */
void WriteUserDsnFile( const std::string & aText );
void WriteSystemDsnFile( const std::string & aText );
void RemoveDsnFiles();

/* The lines of the test peer's command log (--log), each split at its tabs. */
std::vector<std::vector<std::string>> ReadPeerLog( const std::string & aPath );

/* Command names of log lines, one message a line (by connection and message number), parted by blanks. */
std::vector<std::string> GroupPeerMessages( const std::vector<std::vector<std::string>> & aLines );

/* Fails the test for every command the peer logged as against the protocol's rules. */
void ExpectNoProtocolError( const std::string & aPath );

/*
 * Points VELLUMBASE_HOME at the stand-in conversion libraries the build
 * puts beside the test programs; false when aLibrary is not there.
 */
bool UseConversionLibraries( const char * aLibrary );

/* An environment of ODBC 3 with one allocated connection. */
class EnvFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    SQLHENV mEnv = SQL_NULL_HENV;
    SQLHDBC mDbc = SQL_NULL_HDBC;
};

/*
 * A connection taken to the connected state without a server: the state,
 * session id and database-side vector a successful connect leaves.  Only
 * what needs no exchange with a server can run on it.
 */
void MarkConnected( SQLHDBC aDbc, dtlCharacterSetID aDbCharset );
void MarkDisconnected( SQLHDBC aDbc );

class ConnectedFixture : public EnvFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    SQLHSTMT AllocStmt();

    SQLHSTMT mStmt = SQL_NULL_HSTMT;
};

/*
 * A thread of its own that runs each body handed to it and waits for it:
 * what belongs to one thread (an XA connection) used from the test's.
 */
class WorkerThread
{
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread( const WorkerThread & ) = delete;
    WorkerThread & operator=( const WorkerThread & ) = delete;

    void Run( const std::function<void()> & aBody );

private:
    void Loop();

    std::mutex              mMutex;
    std::condition_variable mWake;
    std::function<void()>   mBody;
    bool                    mStop = false;
    std::thread             mThread;
};

} // namespace zltest

#endif /* _ZL_TEST_SUPPORT_H_ */
