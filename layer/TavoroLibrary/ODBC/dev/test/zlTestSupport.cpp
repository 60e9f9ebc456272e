/*
 * zlTestSupport.cpp: see zlTestSupport.h.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <zlTestSupport.h>
#include <zlc.h>

namespace zltest
{

namespace
{

// Supplies the driver's tests with a private directory for data-source files, ODBC handles,
// diagnostic records, the peer's log and a worker thread. The global environment creates the
// directory and sets the variables before the first test, and the file writers and RemoveDsnFiles
// build their paths from it. The fixtures stack: ConnectedFixture takes EnvFixture's handles,
// marks the connection as connected without a server and adds a statement, and its teardown undoes
// this in reverse. GetDiagRecords feeds the two helpers that look at the first record, and what
// ReadPeerLog returns is the input of GroupPeerMessages.
std::string gDsnDirectory;

/*
 * Before any test: a private directory for the data-source files, and the
 * client character set fixed so that tests do not depend on the locale.
 */
class DriverTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the six X characters in place.
        char sTemplate[] = "/tmp/zltestXXXXXX";

        ASSERT_NE( mkdtemp( sTemplate ), nullptr );
        gDsnDirectory = sTemplate;
        // The last argument overwrites a value inherited from the shell, so the user's own data
        // sources stay out of the tests.
        setenv( "ODBCINI", ( gDsnDirectory + "/user.ini" ).c_str(), 1 );
        setenv( "ODBCSYSINI", gDsnDirectory.c_str(), 1 );
        setenv( "VELLUMBASE_NLS_CHARACTERSET", "UTF8", 1 );
    }

    void TearDown() override
    {
        // The files go first, since rmdir removes only an empty directory.
        RemoveDsnFiles();
        rmdir( gDsnDirectory.c_str() );
    }
};

// Runs during static initialization, so the environment is registered before the tests start.
// GoogleTest takes ownership and deletes the object.
const ::testing::Environment * gEnvironment =
    ::testing::AddGlobalTestEnvironment( new DriverTestEnvironment );

void WriteFile( const std::string & aPath, const std::string & aText )
{
    // Replaces the whole file, and the stream's destructor closes it on return, so the text is on
    // disk before the driver opens it.
    std::ofstream sFile( aPath, std::ios::trunc );
    sFile << aText;
}

} // namespace

void WriteUserDsnFile( const std::string & aText )
{
    WriteFile( gDsnDirectory + "/user.ini", aText );
}

void WriteSystemDsnFile( const std::string & aText )
{
    WriteFile( gDsnDirectory + "/odbc.ini", aText );
}

std::vector<std::vector<std::string>> ReadPeerLog( const std::string & aPath )
{
    std::vector<std::vector<std::string>> sLines;
    std::ifstream                         sFile( aPath );
    std::string                           sLine;

    // A file that cannot be opened ends the loop at once and gives an empty log, not a failure.
    while( std::getline( sFile, sLine ) )
    {
        std::vector<std::string> sFields;
        std::stringstream        sStream( sLine );
        std::string              sField;

        // Two tabs in a row give an empty field, but a tab at the end of a line adds none: "a",
        // tab, "b", tab is two fields. The field counts tested below depend on this.
        while( std::getline( sStream, sField, '\t' ) )
        {
            sFields.push_back( sField );
        }
        sLines.push_back( sFields );
    }
    return sLines;
}

std::vector<std::string> GroupPeerMessages( const std::vector<std::vector<std::string>> & aLines )
{
    std::vector<std::string> sMessages;
    std::string              sLast;

    for( const std::vector<std::string> & sLine : aLines )
    {
        if( sLine.size() < 3 )
        {
            continue;
        }
        // Lines belong to one message when fields 0 and 7 agree, giving a key such as "1/4". A
        // line without exactly eight fields gets "?" for the second part.
        std::string sKey = sLine[0] + "/" + ( ( sLine.size() == 8 ) ? sLine[7] : "?" );
        // Only neighbouring lines are joined. Names A and B under 1/4 followed by C under 2/1 give
        // "A B" and "C"; a later line under 1/4 would start a new entry.
        if( ( sMessages.empty() == true ) || ( sKey != sLast ) )
        {
            sMessages.push_back( sLine[2] );
        }
        else
        {
            sMessages.back() += " " + sLine[2];
        }
        sLast = sKey;
    }
    return sMessages;
}

void ExpectNoProtocolError( const std::string & aPath )
{
    for( const std::vector<std::string> & sLine : ReadPeerLog( aPath ) )
    {
        // Six fields are required because the text reported is field 5.
        if( ( sLine.size() >= 6 ) && ( sLine[2] == "ProtocolError" ) )
        {
            ADD_FAILURE() << "the peer saw a protocol violation: " << sLine[5];
        }
    }
}

void RemoveDsnFiles()
{
    unlink( ( gDsnDirectory + "/user.ini" ).c_str() );
    unlink( ( gDsnDirectory + "/odbc.ini" ).c_str() );
}

std::vector<DiagRecord> GetDiagRecords( SQLSMALLINT aHandleType, SQLHANDLE aHandle )
{
    std::vector<DiagRecord> sRecords;
    SQLCHAR                 sState[6];
    SQLCHAR                 sMessage[2048];
    SQLINTEGER              sNative = 0;
    SQLSMALLINT             sLength = 0;

    // Records count from 1, and the call after the last one returns SQL_NO_DATA, which ends the
    // loop.
    for( SQLSMALLINT i = 1;
         SQLGetDiagRec( aHandleType, aHandle, i, sState, &sNative, sMessage,
                        sizeof( sMessage ), &sLength ) == SQL_SUCCESS;
         i++ )
    {
        sRecords.push_back( { (char *)sState, sNative, (char *)sMessage } );
    }

    return sRecords;
}

std::string FirstSqlState( SQLSMALLINT aHandleType, SQLHANDLE aHandle )
{
    std::vector<DiagRecord> sRecords = GetDiagRecords( aHandleType, aHandle );

    return sRecords.empty() ? std::string() : sRecords[0].mSqlState;
}

std::string FirstMessage( SQLSMALLINT aHandleType, SQLHANDLE aHandle )
{
    const std::string       sPrefix = "[BRISKWARE][ODBC][VELLUMBASE]";
    std::vector<DiagRecord> sRecords = GetDiagRecords( aHandleType, aHandle );
    std::string             sMessage;

    if( sRecords.empty() )
    {
        return std::string();
    }

    sMessage = sRecords[0].mMessage;
    // The prefix is cut only where the message starts with it, so a text from elsewhere is
    // returned whole.
    if( sMessage.compare( 0, sPrefix.size(), sPrefix ) == 0 )
    {
        sMessage = sMessage.substr( sPrefix.size() );
    }
    if( !sMessage.empty() && ( sMessage.back() == '\n' ) )
    {
        sMessage.pop_back();
    }

    return sMessage;
}

void EnvFixture::SetUp()
{
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv ), SQL_SUCCESS );
    // ODBC wants the version declared before a connection is allocated. A failed assertion leaves
    // the later handles null, which TearDown tests for.
    ASSERT_EQ( SQLSetEnvAttr( mEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &mDbc ), SQL_SUCCESS );
}

void EnvFixture::TearDown()
{
    // The connection goes before its environment, which cannot be freed while it still has one.
    if( mDbc != SQL_NULL_HDBC )
    {
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, mDbc ), SQL_SUCCESS );
    }
    if( mEnv != SQL_NULL_HENV )
    {
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, mEnv ), SQL_SUCCESS );
    }
}

// Writes the fields of the driver's own object behind the handle, so a test must end with
// MarkDisconnected before the handle is freed.
void MarkConnected( SQLHDBC aDbc, dtlCharacterSetID aDbCharset )
{
    zlcDbc * sDbc = (zlcDbc *)aDbc;

    sDbc->mDbCharset = aDbCharset;
    sDbc->mSessionId = 1;
    sDbc->mState = ZLC_STATE_CONNECTED;
    sDbc->mBroken = STL_FALSE;
    // Comes after mDbCharset is set, because the conversion slots depend on the database's
    // character set.
    STL_IGNORE( zlcSetNlsDTFuncVector( sDbc ) );
}

/* Statements the server never saw go without a word; the link is taken as gone. */
void MarkDisconnected( SQLHDBC aDbc )
{
    zlcDbc * sDbc = (zlcDbc *)aDbc;

    sDbc->mBroken = STL_TRUE;
    // ODBC refuses to disconnect while a transaction is open, so the state is lowered first.
    if( sDbc->mState == ZLC_STATE_TRANSACTION )
    {
        sDbc->mState = ZLC_STATE_STATEMENT;
    }
    EXPECT_EQ( SQLDisconnect( aDbc ), SQL_SUCCESS );
}

void ConnectedFixture::SetUp()
{
    EnvFixture::SetUp();
    MarkConnected( mDbc, DTL_UTF8 );
    mStmt = AllocStmt();
}

void ConnectedFixture::TearDown()
{
    // Skipped when the test has disconnected already. The statement is not freed here because
    // SQLDisconnect drops the statements of its connection.
    if( ( (zlcDbc *)mDbc )->mState >= ZLC_STATE_CONNECTED )
    {
        MarkDisconnected( mDbc );
    }
    EnvFixture::TearDown();
}

SQLHSTMT ConnectedFixture::AllocStmt()
{
    SQLHSTMT sStmt = SQL_NULL_HSTMT;

    EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );

    return sStmt;
}

} // namespace zltest

namespace zltest
{

bool UseConversionLibraries( const char * aLibrary )
{
    char    sPath[4096];
    // readlink writes no terminator, so one byte is held back for the one added below.
    ssize_t sLength = readlink( "/proc/self/exe", sPath, sizeof( sPath ) - 1 );

    if( sLength <= 0 )
    {
        return false;
    }
    sPath[sLength] = '\0';

    std::string sHome( sPath );
    // Strips the program's name and three directories: /b/x/y/z/prog becomes /b, and the libraries
    // are looked for under /b/cvt.
    for( int i = 0; i < 4; i++ )
    {
        sHome = sHome.substr( 0, sHome.rfind( '/' ) );
    }
    sHome += "/cvt";
    // Tested before the variable is set, so a false return leaves VELLUMBASE_HOME as it was.
    if( access( ( sHome + "/lib/" + aLibrary ).c_str(), R_OK ) != 0 )
    {
        return false;
    }
    setenv( "VELLUMBASE_HOME", sHome.c_str(), 1 );
    return true;
}

// The thread can enter Loop at once, so mThread must stay the last member of the class: the mutex,
// condition, body and stop flag are initialized before it.
WorkerThread::WorkerThread() : mThread( [this] { Loop(); } )
{
}

WorkerThread::~WorkerThread()
{
    {
        std::lock_guard<std::mutex> sGuard( mMutex );
        // Set under the mutex, or Loop could test the flag, miss the wake-up and sleep for good.
        mStop = true;
    }
    mWake.notify_all();
    // A thread that is still joinable when destroyed ends the program.
    mThread.join();
}

// Returns only after the body has run on the worker. There is room for one body, so calls must not
// overlap: a second one would overwrite mBody.
void WorkerThread::Run( const std::function<void()> & aBody )
{
    std::unique_lock<std::mutex> sLock( mMutex );
    mBody = aBody;
    mWake.notify_all();
    // An empty mBody is the sign that the work is done. The wait releases the mutex, which lets
    // the worker take the body.
    mWake.wait( sLock, [this] { return !mBody; } );
}

void WorkerThread::Loop()
{
    std::unique_lock<std::mutex> sLock( mMutex );
    while( true )
    {
        mWake.wait( sLock, [this] { return mStop || mBody; } );
        // A body is looked for before the stop flag, so work already handed over is still run.
        if( mBody )
        {
            std::function<void()> sBody = mBody;
            // The body runs on a copy and without the mutex. mBody stays set meanwhile, which
            // keeps Run waiting until it is cleared below.
            sLock.unlock();
            sBody();
            sLock.lock();
            mBody = nullptr;
            mWake.notify_all();
        }
        else if( mStop )
        {
            return;
        }
    }
}

} // namespace zltest
