/*
 * zlcDsnTest.cpp: settings from the data-source files and connection
 * strings, the privilege clause of the password, and the checks of
 * SQLConnect, SQLDriverConnect, SQLBrowseConnect and SQLDisconnect up to
 * the point where a server is needed.
 *
 * The servers named here do not listen (127.0.0.1 port 1): a connect that
 * gets that far fails with 08001, and what the strings set stays applied.
 */
#include <cstring>
#include <zlTestSupport.h>
#include <zlc.h>

using namespace zltest;

namespace
{

// The handle is the address of the driver's own zlcDbc, so a cast is enough to read or set its
// fields directly. It needs a handle that has been allocated, because the callers dereference the
// result at once.
zlcDbc * Dbc( SQLHDBC aDbc )
{
    return (zlcDbc *)aDbc;
}

// Each test calls Open first with the data-source files it needs, then works on mDbc. Afterwards
// TearDown removes the files while the handles are still allocated, and the destructor frees the
// handles through Close.
class DsnTest : public ::testing::Test
{
protected:
    // This runs even when a test stops at a failed ASSERT, so its files do not stay behind for the
    // next test.
    void TearDown() override
    {
        RemoveDsnFiles();
    }

    /* Allocates the environment after the files are written: the first environment reads them. */
    void Open( const std::string & aUserFile, const std::string & aSystemFile = "" )
    {
        // Files left from elsewhere would be searched too, so both go first. An empty argument
        // means that the file is not written at all, not that an empty one is created.
        RemoveDsnFiles();
        if( !aUserFile.empty() )
        {
            WriteUserDsnFile( aUserFile );
        }
        if( !aSystemFile.empty() )
        {
            WriteSystemDsnFile( aSystemFile );
        }
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv ), SQL_SUCCESS );
        // ODBC wants the version set before a connection is allocated on the environment; without
        // it the next call would fail with a sequence error.
        ASSERT_EQ( SQLSetEnvAttr( mEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &mDbc ), SQL_SUCCESS );
    }

    // The connection goes before the environment, since an environment that still has connections
    // cannot be freed. Setting each handle back to null makes a second call do nothing.
    void Close()
    {
        if( mDbc != SQL_NULL_HDBC )
        {
            // A connected handle cannot be freed, so a test that marks its handle as connected has
            // to disconnect it before it ends.
            EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, mDbc ), SQL_SUCCESS );
            mDbc = SQL_NULL_HDBC;
        }
        if( mEnv != SQL_NULL_HENV )
        {
            EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, mEnv ), SQL_SUCCESS );
            mEnv = SQL_NULL_HENV;
        }
    }

    ~DsnTest() override
    {
        Close();
    }

    // Passes the string as null-terminated and asks for no completed string back. The defaults
    // suit tests that expect no dialog, so only the completion tests give the last two arguments.
    SQLRETURN DriverConnect( const std::string & aText, SQLUSMALLINT aCompletion = SQL_DRIVER_NOPROMPT,
                             SQLHWND aWindow = NULL )
    {
        return SQLDriverConnect( mDbc, aWindow, (SQLCHAR *)aText.c_str(), SQL_NTS, NULL, 0, NULL, aCompletion );
    }

    // An unset host is a null pointer, from which a std::string must not be built, so it is
    // returned as an empty string.
    std::string PrimaryHost()
    {
        return ( Dbc( mDbc )->mPrimaryServer.mHost == NULL ) ? "" : Dbc( mDbc )->mPrimaryServer.mHost;
    }

    // Close frees only what is not null, so these starting values also cover a test in which Open
    // stopped halfway.
    SQLHENV mEnv = SQL_NULL_HENV;
    SQLHDBC mDbc = SQL_NULL_HDBC;
};

// The closing ";" lets a test append its own items directly. Port 1 makes the connect fail quickly
// with 08001, which the tests take as the sign that everything in the string was accepted.
const std::string NO_SERVER = "HOST=127.0.0.1;PORT=1;";

TEST_F( DsnTest, ConnectWithoutANameReadsTheDefaultDataSource )
{
    Open( "[VELLUMBASE]\nHOST=127.0.0.1\nPORT=1\nUID=hedda\nPWD=lumen\nPREFETCH_ROWS=50\n" );

    // Name, user and password are all null, so each has to come from the default section: the name
    // becomes VELLUMBASE, and hedda is its UID.
    EXPECT_EQ( SQLConnect( mDbc, NULL, 0, NULL, 0, NULL, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08001" );
    EXPECT_EQ( Dbc( mDbc )->mPrefetchRows, 50 );
    EXPECT_STREQ( Dbc( mDbc )->mUserName, "hedda" );
    EXPECT_STREQ( Dbc( mDbc )->mDsnName, "VELLUMBASE" );
    EXPECT_EQ( PrimaryHost(), "127.0.0.1" );
    EXPECT_EQ( Dbc( mDbc )->mPrimaryServer.mPort, 1 );
    // A failed connect leaves the handle in the allocated state, which is why other tests can
    // connect several times on the same handle.
    EXPECT_EQ( Dbc( mDbc )->mState, ZLC_STATE_ALLOCATED );

    /* the record names the data source */
    SQLCHAR sName[32];
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_DBC, mDbc, 1, SQL_DIAG_SERVER_NAME, sName, 32, NULL ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sName, "VELLUMBASE" );
}

TEST_F( DsnTest, UnknownDataSourceIsNotFound )
{
    // The file exists and has a section, so the error comes from the name search and not from a
    // missing file.
    Open( "[OTHER]\nHOST=x\n" );

    EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"NOSUCH", SQL_NTS, (SQLCHAR *)"u", SQL_NTS, (SQLCHAR *)"p", SQL_NTS ),
               SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "IM002" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Data source not found and no default driver specified : The data source name(NOSUCH) specified in "
               "the argument ServerName was not found in the system information, nor was there a default "
               "driver specification." );
}

TEST_F( DsnTest, UserFileIsSearchedFirstAndTheSystemFileOnlyWithoutTheSection )
{
    // MAX_ROWS tells which section was read: 11 is the user file's [A], 99 the system file's [A],
    // and 22 the [B] that only the system file has.
    Open( "[A]\nHOST=127.0.0.1\nPORT=1\nMAX_ROWS=11\n",
          "[A]\nHOST=10.0.0.9\nMAX_ROWS=99\n[B]\nHOST=127.0.0.1\nPORT=1\nMAX_ROWS=22\n" );

    // The name is given as "a" and the section is [A], so this also shows that section names are
    // matched without regard to case.
    EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"a", SQL_NTS, (SQLCHAR *)"u", SQL_NTS, (SQLCHAR *)"p", SQL_NTS ),
               SQL_ERROR );
    EXPECT_EQ( Dbc( mDbc )->mMaxRows, 11 );
    EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"B", SQL_NTS, (SQLCHAR *)"u", SQL_NTS, (SQLCHAR *)"p", SQL_NTS ),
               SQL_ERROR );
    // The second connect on the same handle replaces the 11 of the first one, so settings of an
    // earlier data source do not stick.
    EXPECT_EQ( Dbc( mDbc )->mMaxRows, 22 );
    EXPECT_STREQ( Dbc( mDbc )->mDsnName, "B" );
}

TEST_F( DsnTest, ConnectLengthChecks )
{
    Open( "[VELLUMBASE]\nHOST=127.0.0.1\nPORT=1\n" );

    // The three lengths belong to the data source name, the user name and the password, in the
    // order of the SQLConnect arguments.
    struct Case { SQLSMALLINT mLength1; SQLSMALLINT mLength2; SQLSMALLINT mLength3; const char * mMessage; };
    // SQL_NTS is itself negative (-3), so -5 is used as a negative length that is not SQL_NTS. A
    // user name length of 0 is refused with the same message as -5 in this data source, which has
    // no UID.
    const Case sCases[] = {
        { -5, SQL_NTS, SQL_NTS, "Invalid string or buffer length" },
        { SQL_NTS, -5, SQL_NTS, "Invalid string or buffer length : The value specified for argument NameLength2 was "
                                "less than 0 but not equal to SQL_NTS." },
        { SQL_NTS, 0, SQL_NTS, "Invalid string or buffer length : The value specified for argument NameLength2 was "
                               "less than 0 but not equal to SQL_NTS." },
        { SQL_NTS, SQL_NTS, -5, "Invalid string or buffer length : The value specified for argument NameLength3 was "
                                "less than 0 but not equal to SQL_NTS." },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mMessage );
        EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"VELLUMBASE", sCase.mLength1, (SQLCHAR *)"u", sCase.mLength2,
                               (SQLCHAR *)"p", sCase.mLength3 ), SQL_ERROR );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ), sCase.mMessage );
    }

    // No section has this name either, yet the state is HY090 and not IM002: the length is checked
    // before the name is looked up.
    std::string sLongName( 200, 'N' );
    EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)sLongName.c_str(), SQL_NTS, (SQLCHAR *)"u", SQL_NTS,
                           (SQLCHAR *)"p", SQL_NTS ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY090" );
}

TEST_F( DsnTest, PrivilegeClauseAloneTakesTheDataSourcesPassword )
{
    // The two sections differ only in PWD, so the different results below come from the stored
    // password alone.
    Open( "[WITHPWD]\nHOST=127.0.0.1\nPORT=1\nPWD=secret\n[NOPWD]\nHOST=127.0.0.1\nPORT=1\n" );

    // The password argument holds only the clause, so the section's password is put in front of it
    // with one space: "secret" and "AS SYSDBA" give "secret AS SYSDBA".
    EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"WITHPWD", SQL_NTS, (SQLCHAR *)"sys", SQL_NTS,
                           (SQLCHAR *)"AS SYSDBA", SQL_NTS ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08001" );
    EXPECT_STREQ( Dbc( mDbc )->mPassword, "secret AS SYSDBA" );

    // With no PWD in the section there is nothing to put before the clause, and the call reports
    // it as a bad password length although the argument itself is not empty.
    EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"NOPWD", SQL_NTS, (SQLCHAR *)"sys", SQL_NTS,
                           (SQLCHAR *)"AS SYSDBA", SQL_NTS ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Invalid string or buffer length : The value specified for argument NameLength3 was less than 0 "
               "but not equal to SQL_NTS." );

    /* a password with its clause is kept as given */
    EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"NOPWD", SQL_NTS, (SQLCHAR *)"sys", SQL_NTS,
                           (SQLCHAR *)"pw AS admin WITH STARTUP", SQL_NTS ), SQL_ERROR );
    EXPECT_STREQ( Dbc( mDbc )->mPassword, "pw AS admin WITH STARTUP" );
}

// Calls the parser directly, so it needs neither the fixture nor any handle or file.
TEST( CheckAsTest, ClauseAtTheEndGivesTheRoleAndCutsThePassword )
{
    struct Case
    {
        const char * mText;
        // The text expected before the clause; without a clause it is the whole of mText.
        const char * mPassword;
        const char * mRole;       /* NULL: no clause */
        bool         mStartup;
    };
    // AS must be a word of its own with a role after it: "lumenAS SYSDBA", "AS" and "lumen AS"
    // have no clause. WITH STARTUP counts only after a role, so "lumen WITH STARTUP" is all
    // password. Case does not matter, and the role comes back in upper case.
    const Case sCases[] = {
        { "lumen AS SYSDBA", "lumen", "SYSDBA", false },
        { "lumen as sysdba", "lumen", "SYSDBA", false },
        { "AS admin", "", "ADMIN", false },
        { "AS SYSDBA WITH STARTUP", "", "SYSDBA", true },
        { "pw As SysDba with startup", "pw", "SYSDBA", true },
        { "two words AS SYSDBA", "two words", "SYSDBA", false },
        { "lumen", "lumen", NULL, false },
        { "lumen WITH STARTUP", "lumen WITH STARTUP", NULL, false },
        { "AS", "AS", NULL, false },
        { "lumen AS", "lumen AS", NULL, false },
        { "lumenAS SYSDBA", "lumenAS SYSDBA", NULL, false },
        { "", "", NULL, false },
    };

    for( const Case & sCase : sCases )
    {
        // The text is copied because a string literal must not be written to. The longest case has
        // 25 characters, so 64 is enough; a longer new case needs a larger array.
        char     sText[64];
        // Both outputs start with values that are wrong for a text without a clause, so the checks
        // fail if the call leaves either one unset.
        stlInt64 sLength = -1;
        stlBool  sStartup = STL_TRUE;

        SCOPED_TRACE( sCase.mText );
        strcpy( sText, sCase.mText );
        stlChar * sRole = zlcCheckAS( sText, strlen( sText ), &sLength, &sStartup );
        if( sCase.mRole == NULL )
        {
            EXPECT_EQ( sRole, nullptr );
            // Without a clause the length covers the whole text, for example 8 for "lumen AS".
            EXPECT_EQ( sLength, (stlInt64)strlen( sCase.mText ) );
        }
        else
        {
            // Stops here on a null role, which the next check could not compare with the expected
            // text.
            ASSERT_NE( sRole, nullptr );
            EXPECT_STREQ( sRole, sCase.mRole );
            // The password is the first sLength characters, without the space before the clause:
            // "lumen AS SYSDBA" gives 5, and "two words AS SYSDBA" gives 9.
            EXPECT_EQ( std::string( sText, sLength ), sCase.mPassword );
        }
        EXPECT_EQ( sStartup == STL_TRUE, sCase.mStartup );
    }
}

TEST_F( DsnTest, LaterItemsOverrideAndADsnItemClearsTheServerGivenBeforeIt )
{
    Open( "[SRC]\nHOST=127.0.0.2\nPORT=1\nUID=a\nPWD=b\n" );

    EXPECT_EQ( DriverConnect( "DSN=SRC;HOST=127.0.0.1" ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08001" );
    EXPECT_EQ( PrimaryHost(), "127.0.0.1" );

    EXPECT_EQ( DriverConnect( "HOST=127.0.0.1;PORT=1;DSN=SRC" ), SQL_ERROR );
    EXPECT_EQ( PrimaryHost(), "127.0.0.2" );
}

TEST_F( DsnTest, ConnectionStringSyntaxErrors )
{
    struct Case { const char * mText; SQLSMALLINT mLength; const char * mState; };
    // Three groups of errors: an empty string, or a length of 0, gives HY090; a missing "=", an
    // unknown key, an open brace or text after a closing brace gives IM012; a port that is not a
    // number or is too large gives HY000.
    const Case sCases[] = {
        { "", SQL_NTS, "HY090" },
        { "HOST=x", 0, "HY090" },
        { ";", SQL_NTS, "IM012" },
        { ";;;", SQL_NTS, "IM012" },
        { "HOST", SQL_NTS, "IM012" },
        { "HOST=127.0.0.1;PORT", SQL_NTS, "IM012" },
        { "NOSUCHKEY=1", SQL_NTS, "IM012" },
        { "PWD={abc", SQL_NTS, "IM012" },
        { "PWD={abc}x;UID=u", SQL_NTS, "IM012" },
        { "PORT=abc", SQL_NTS, "HY000" },
        { "PORT=99999999999", SQL_NTS, "HY000" },
    };

    // No file is written, so whatever is set comes from the connection string alone.
    Open( "" );
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        EXPECT_EQ( SQLDriverConnect( mDbc, NULL, (SQLCHAR *)sCase.mText, sCase.mLength, NULL, 0, NULL,
                                     SQL_DRIVER_NOPROMPT ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), sCase.mState );
    }
    // This string is well formed but has no user or password, and that is reported instead of a
    // failure to reach the host.
    EXPECT_EQ( DriverConnect( "HOST=a" ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Invalid authorization specification : there is no user name or password" );
}

TEST_F( DsnTest, IgnoredKeysAreAcceptedAndKeysIgnoreCase )
{
    Open( "" );

    // An unknown key would give IM012, as in the syntax test, so reaching 08001 shows that each of
    // these keys is known in the case it is written in.
    EXPECT_EQ( DriverConnect( NO_SERVER + "driver=x;Protocol=TCP;conn_name=c;FILEDSN=f;SAVEFILE=s;uid=u;pwd=p" ),
               SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08001" );
    EXPECT_STREQ( Dbc( mDbc )->mUserName, "u" );
}

TEST_F( DsnTest, BracedValuesKeepTheirSeparatorsInsideTheValue )
{
    Open( "" );

    EXPECT_EQ( DriverConnect( NO_SERVER + "UID=u;PWD={a;HOST=10.9.9.9;}}b}" ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08001" );
    EXPECT_STREQ( Dbc( mDbc )->mPassword, "a;HOST=10.9.9.9;}b" );
    // The HOST inside the password was not taken as an item, so the server is still the one from
    // NO_SERVER.
    EXPECT_EQ( PrimaryHost(), "127.0.0.1" );

    /* without braces a value runs to the next ";" */
    EXPECT_EQ( DriverConnect( NO_SERVER + "UID=u;PWD=a{b}" ), SQL_ERROR );
    // A brace has its special meaning only as the first character of a value; here both braces
    // stay in the password.
    EXPECT_STREQ( Dbc( mDbc )->mPassword, "a{b}" );
}

TEST_F( DsnTest, KeysSetTheConnectionsSettings )
{
    Open( "" );

    EXPECT_EQ( DriverConnect( NO_SERVER + "UID=u;PWD=p;MAX_ROWS=7;PREFETCH_ROWS=64;CHAR_LENGTH_UNITS=octets;"
                              "CONNECTION_RETRY_COUNT=2;CONNECTION_RETRY_DELAY=3;FAILOVER_TYPE=select;"
                              "FAILOVER_GRANULARITY=2;KEEPALIVE_IDLE_TIME=30;KEEPALIVE_COUNT=4;KEEPALIVE_INTERVAL=5;"
                              "TCP_NODELAY=0;ENABLE_SQLDESCRIBEPARAM=0;ENABLE_SQLBINDPARAMETER_CONSISTENCY_CHECK=0;"
                              "USE_TARGETTYPE_WITH_NAME=0;CHARSET=SQL_ASCII;DB_HOME=/db;CS_MODE=shared" ),
               SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08001" );

    zlcDbc * sDbc = Dbc( mDbc );
    EXPECT_EQ( sDbc->mMaxRows, 7 );
    EXPECT_EQ( sDbc->mPrefetchRows, 64 );
    // The words octets, select and shared are given in lower case, so these checks also show that
    // such values are matched to their constants in that form.
    EXPECT_EQ( sDbc->mLengthUnit, DTL_STRING_LENGTH_UNIT_OCTETS );
    EXPECT_EQ( sDbc->mRetryCount, 2 );
    EXPECT_EQ( sDbc->mRetryDelay, 3 );
    EXPECT_EQ( sDbc->mFailoverType, ZLC_FAILOVER_TYPE_SELECT );
    EXPECT_EQ( sDbc->mFailoverGranularity, 2 );
    // The three keep-alive numbers differ, so a key that sets the wrong one of these fields is
    // noticed.
    EXPECT_EQ( sDbc->mKeepAliveIdle, 30 );
    EXPECT_EQ( sDbc->mKeepAliveCount, 4 );
    EXPECT_EQ( sDbc->mKeepAliveInterval, 5 );
    EXPECT_EQ( sDbc->mTcpNoDelay, STL_FALSE );
    EXPECT_EQ( sDbc->mEnableDescribeParam, STL_FALSE );
    EXPECT_EQ( sDbc->mEnableBindParamCheck, STL_FALSE );
    EXPECT_EQ( sDbc->mUseTargetTypeWithName, STL_FALSE );
    EXPECT_EQ( sDbc->mClientCharset, (dtlCharacterSetID)DTL_SQL_ASCII );
    EXPECT_EQ( sDbc->mCsMode, ZLC_CS_MODE_SHARED );
}

TEST_F( DsnTest, InvalidValuesOfEnumeratedKeys )
{
    struct Case { const char * mItem; const char * mMessage; };
    // The messages are compared exactly, including the space after the closing bracket. CS_MODE is
    // reported by its key, ALTERNATE_SERVERS by the rejected value. The server lists fail on port
    // 0, a missing ")" and the unknown item NAME.
    const Case sCases[] = {
        { "FAILOVER_TYPE=sometimes", "Invalid attribute value" },
        { "FAILOVER_GRANULARITY=3", "Invalid attribute value" },
        { "CHAR_LENGTH_UNITS=bits", "Invalid attribute value" },
        { "PREFETCH_ROWS=0", "Invalid attribute value" },
        { "CS_MODE=xyz", "Invalid 'odbc.ini' specification. property : [CS_MODE] " },
        { "ALTERNATE_SERVERS=(HOST=h:PORT=0)",
          "Invalid 'odbc.ini' specification. property : [(HOST=h:PORT=0)] " },
        { "ALTERNATE_SERVERS=(HOST=h:PORT=5", "Invalid 'odbc.ini' specification. property : [(HOST=h:PORT=5] " },
        { "ALTERNATE_SERVERS=(HOST=h:NAME=5)", "Invalid 'odbc.ini' specification. property : [(HOST=h:NAME=5)] " },
        { "CHARSET=NOPE", "invalid character set identifier" },
    };

    Open( "" );
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mItem );
        // The item under test comes last, after a complete and valid string, so the error can only
        // come from it.
        EXPECT_EQ( DriverConnect( NO_SERVER + "UID=u;PWD=p;" + sCase.mItem ), SQL_ERROR );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ), sCase.mMessage );
    }
}

TEST_F( DsnTest, AlternateServersReplaceTheListAndTheServerInUse )
{
    Open( "" );

    // A comma separates the servers and a colon the items of one server, because ";" would end the
    // whole value. DB_HOME is accepted inside an entry as well.
    EXPECT_EQ( DriverConnect( NO_SERVER + "UID=u;PWD=p;"
                              "ALTERNATE_SERVERS=(HOST=h1:PORT=11,HOST=h2:PORT=22:DB_HOME=/d)" ), SQL_ERROR );
    zlcDbc             * sDbc = Dbc( mDbc );
    // The ring keeps the order of the string, so h1 comes first and h2 second.
    zlcAlternateServer * sFirst = (zlcAlternateServer *)zllRingGetFirst( &sDbc->mAltServerRing );
    ASSERT_NE( sFirst, nullptr );
    EXPECT_STREQ( sFirst->mHost, "h1" );
    EXPECT_EQ( sFirst->mPort, 11 );
    zlcAlternateServer * sSecond = (zlcAlternateServer *)zllRingGetNext( &sDbc->mAltServerRing, sFirst );
    ASSERT_NE( sSecond, nullptr );
    EXPECT_STREQ( sSecond->mHost, "h2" );
    EXPECT_EQ( sSecond->mPort, 22 );
    // A null next entry marks the end, so the list holds exactly the two servers given.
    EXPECT_EQ( zllRingGetNext( &sDbc->mAltServerRing, sSecond ), nullptr );

    // Set by hand, as no failover took place. The next connect replaces the list, and this pointer
    // would then refer to an entry that is no longer in it; it has to be reset together with the
    // list.
    sDbc->mCurAltServer = sSecond;
    // "()" is a valid empty list and not a syntax error: it removes the servers set by the connect
    // before.
    EXPECT_EQ( DriverConnect( NO_SERVER + "UID=u;PWD=p;ALTERNATE_SERVERS=()" ), SQL_ERROR );
    EXPECT_TRUE( zllRingIsEmpty( &sDbc->mAltServerRing ) );
    EXPECT_EQ( sDbc->mCurAltServer, nullptr );
}

TEST_F( DsnTest, DataSourceKeysStopAtTheFirstFailingOne )
{
    // PREFETCH_ROWS is the bad key, with one good key before it and one after it. The order of
    // these lines is what the test depends on.
    Open( "[BAD]\nHOST=127.0.0.1\nPORT=1\nMAX_ROWS=5\nPREFETCH_ROWS=zz\nFAILOVER_TYPE=SESSION\n" );

    EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"BAD", SQL_NTS, (SQLCHAR *)"u", SQL_NTS, (SQLCHAR *)"p", SQL_NTS ),
               SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ), "given string is not number" );
    // Keys are applied in file order and not undone: MAX_ROWS came before the bad key and keeps
    // its 5, while the SESSION after it was never applied.
    EXPECT_EQ( Dbc( mDbc )->mMaxRows, 5 );
    EXPECT_EQ( Dbc( mDbc )->mFailoverType, ZLC_FAILOVER_TYPE_CONNECTION );
}

TEST_F( DsnTest, LocatorDataSourceBecomesTheLocationString )
{
    // LOCATOR_DSN names another section, whose keys become the location string. USELOC points to
    // the existing [LOC], while EMPTYLOC points to NONE, for which there is no section.
    Open( "[LOC]\nHOST=loc.example\nPORT=7000\nSERVICE=svc\nFILE=/tmp/members\n"
          "[USELOC]\nLOCATOR_DSN=LOC\nHOST=127.0.0.1\nPORT=1\n[EMPTYLOC]\nLOCATOR_DSN=NONE\nHOST=127.0.0.1\nPORT=1\n" );
    SQLCHAR sText[256];

    EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"USELOC", SQL_NTS, (SQLCHAR *)"u", SQL_NTS, (SQLCHAR *)"p", SQL_NTS ),
               SQL_ERROR );
    // The attribute can be read although the connect failed, since it is a setting of the handle
    // and needs no server.
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_LOCATION_STRING, sText, 256, NULL ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "HOST=loc.example;PORT=7000;SERVICE=svc;FILE=/tmp/members" );

    // The handle still holds the location string of USELOC. A locator without a section has to
    // replace it with an empty one, not leave the old text in place.
    EXPECT_EQ( SQLConnect( mDbc, (SQLCHAR *)"EMPTYLOC", SQL_NTS, (SQLCHAR *)"u", SQL_NTS, (SQLCHAR *)"p", SQL_NTS ),
               SQL_ERROR );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_LOCATION_STRING, sText, 256, NULL ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "" );
}

TEST_F( DsnTest, CompletionModesNeedAServerUserAndPasswordAndNoDialogIsShown )
{
    // Only its address is used, as a window handle that is not null; no real window is needed
    // because no dialog opens.
    int sWindow = 0;

    Open( "" );

    // The string names no server, so it would have to be completed by a dialog, and without a
    // window handle that is refused with HY092.
    EXPECT_EQ( DriverConnect( "UID=u;PWD=p", SQL_DRIVER_COMPLETE ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY092" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Invalid attribute/option identifier : WindowHandle was a null pointer, and DriverCompletion was not "
               "SQL_DRIVER_NO_PROMPT." );
    // The same incomplete string with a window gets past that check and ends with HYC00, because
    // the dialog itself is not offered.
    EXPECT_EQ( DriverConnect( "UID=u;PWD=p", SQL_DRIVER_COMPLETE_REQUIRED, (SQLHWND)&sWindow ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HYC00" );
    // With server, user and password all given there is nothing to ask for, so the null window
    // does not matter and the connect is tried.
    EXPECT_EQ( DriverConnect( NO_SERVER + "UID=u;PWD=p", SQL_DRIVER_COMPLETE ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08001" );

    // SQL_DRIVER_PROMPT always asks for a dialog, so here the null window is an error even though
    // the string is complete.
    EXPECT_EQ( DriverConnect( NO_SERVER + "UID=u;PWD=p", SQL_DRIVER_PROMPT ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Invalid attribute/option identifier : The DriverCompletion argument was SQL_DRIVER_PROMPT, and the "
               "WindowHandle argument was a null pointer." );
    // 7 is none of the completion values that ODBC defines (0 to 3).
    EXPECT_EQ( DriverConnect( NO_SERVER + "UID=u;PWD=p", 7 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY110" );
}

TEST_F( DsnTest, WideDriverConnectConvertsTheString )
{
    std::u16string sText = u"HOST=127.0.0.1;PORT=1;UID=\u00e9t\u00e9;PWD=p";

    Open( "" );
    EXPECT_EQ( SQLDriverConnectW( mDbc, NULL, (SQLWCHAR *)sText.c_str(), SQL_NTS, NULL, 0, NULL,
                                  SQL_DRIVER_NOPROMPT ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08001" );
    // The name is stored as UTF-8: each U+00E9 becomes the two bytes C3 A9, so three characters
    // take five bytes. The "t" is not a hex digit and so ends the escape before it.
    EXPECT_STREQ( Dbc( mDbc )->mUserName, "\xC3\xA9t\xC3\xA9" );
}

TEST_F( DsnTest, ConnectedHandleIsInUseAndBrowsingIsNotOffered )
{
    Open( "" );

    // On a handle that is not connected the answer is that the function is not supported; the same
    // call further down gives 08002, so the connection state is checked first.
    EXPECT_EQ( SQLBrowseConnect( mDbc, (SQLCHAR *)"DSN=x", SQL_NTS, NULL, 0, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "IM001" );
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Connection not open : The connection specified in the argument ConnectionHandle was not open." );

    // Puts the handle into the connected state without a server, so that the checks for a handle
    // in use can be reached.
    MarkConnected( mDbc, DTL_UTF8 );
    EXPECT_EQ( SQLBrowseConnectW( mDbc, (SQLWCHAR *)u"DSN=x", SQL_NTS, NULL, 0, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08002" );
    EXPECT_EQ( SQLConnect( mDbc, NULL, 0, (SQLCHAR *)"u", SQL_NTS, (SQLCHAR *)"p", SQL_NTS ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08002" );
    EXPECT_EQ( DriverConnect( NO_SERVER + "UID=u;PWD=p" ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08002" );

    /* an open transaction keeps the connection until the link is gone */
    Dbc( mDbc )->mState = ZLC_STATE_TRANSACTION;
    // The refused disconnect must leave the transaction state as it is, since the lost link below
    // starts from it.
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "25000" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Invalid transaction state : There was a transaction in process on the connection specified by the "
               "argument ConnectionHandle. The transaction remains active." );

    /* a lost link seen by any call cleans the state up, and then disconnect succeeds */
    Dbc( mDbc )->mBroken = STL_TRUE;
    SQLUINTEGER sValue;
    // The call that notices the lost link fails itself, but moves the state from transaction to
    // connected. It does not go back to allocated, so a disconnect is still needed.
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, &sValue, 0, NULL ), SQL_ERROR );
    EXPECT_EQ( Dbc( mDbc )->mState, ZLC_STATE_CONNECTED );
    // Besides being checked, this brings the handle back to the allocated state, which Close needs
    // in order to free it.
    EXPECT_EQ( SQLDisconnect( mDbc ), SQL_SUCCESS );
    EXPECT_EQ( Dbc( mDbc )->mState, ZLC_STATE_ALLOCATED );
}

} // namespace
