/*
 * ztqOdbcBridgeTest.cpp: binding of the entry-point table, text for wide
 * drivers (against glibc's iconv), diagnostics printing, connection-string
 * values, dictionary queries against the stub driver and connecting
 * through the linked driver to the test peer.
 */
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <ztqDef.h>
#include <ztqDictionary.h>
#include <ztqDisplay.h>
#include <ztqOdbcBridge.h>
#include <ztqSession.h>
#include <ztqWideText.h>
#include <velPeer.h>
#include <velTestSupport.h>

namespace
{

// Used by one test, which skips itself when the file cannot be read.
const char * SQLITE_DRIVER = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Types of the control functions the stub drivers export. They are reached through dlsym, which
// knows nothing of signatures, so these must agree with the stub's definitions by hand.
typedef void (*StubSetRecordFunc)( int, const SQLWCHAR *, int, const SQLWCHAR * );
typedef void (*StubSetRecordCountFunc)( int );
typedef const SQLWCHAR * (*StubLastTextFunc)();
typedef void (*StubSetRowCountFunc)( int );
typedef int (*StubOpenStatementsFunc)();
typedef const char * (*StubLastParameterFunc)();

// Lets a u"" literal be passed where the driver interface wants SQLWCHAR. Nothing is copied, so
// the result is valid just as long as the argument.
const SQLWCHAR * W( const char16_t * aText )
{
    return reinterpret_cast<const SQLWCHAR *>( aText );
}

// Copies 16-bit units up to the terminating zero. Surrogate pairs are not joined: a character
// beyond U+FFFF arrives as two units, as in a u"" literal, so the two compare directly.
std::u16string FromWide( const SQLWCHAR * aText )
{
    std::u16string sText;
    for( ; *aText != 0; aText++ )
    {
        sText.push_back( (char16_t)*aText );
    }
    return sText;
}

// Base of the fixtures here. A test binds a driver first, then tells a stub through SetRecords
// what to report, and reads the printed text from ExecDirectPrinting and the status from mStatus.
class OdbcBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 65536, 8192, &mErrorStack ), STL_SUCCESS );
        // These settings are process-wide and tests change them, so they start from known values
        // here. A leftover exit flag, for example, would silence the diagnostics of the next test.
        gZtqExitProgram     = STL_FALSE;
        gZtqPrintErrorLevel = ZTQ_PRINT_ERROR_MESSAGE;
        gZtqSilent          = STL_FALSE;
        gZtqAdmin           = STL_FALSE;
        gZtqPrintTryCount   = 1;
        // TearDown closes whatever this holds, also when a test bound nothing or its open failed,
        // so it must start as NULL.
        mLibrary            = NULL;
    }

    void TearDown() override
    {
        // Closing is expected to succeed for a NULL library too, which is the state after binding
        // the linked driver or after a failed open.
        EXPECT_EQ( ztqCloseDriver( mLibrary, &mErrorStack ), STL_SUCCESS );
        gZtqExitProgram = STL_FALSE;
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
        STL_IGNORE( dtlTerminate() );
    }

    // An empty path selects the linked driver and leaves mLibrary NULL; another path is loaded. A
    // failing ASSERT in a helper returns from the helper alone, so the calling test runs on.
    void Bind( const char * aPath )
    {
        ASSERT_EQ( ztqOpenDriver( aPath, &mLibrary, &mErrorStack ), STL_SUCCESS );
    }

    // Finds a stub function in the library bound at the moment, so Bind with a stub driver has to
    // come first. The caller names the function type, since dlsym returns a bare pointer.
    template <typename T> T Stub( const char * aName )
    {
        return (T)dlsym( mLibrary, aName );
    }

    // Hands the stub its diagnostic records one by one, with the same native code for all, and
    // then their number. An empty list makes the next execution succeed; one or more records make
    // it fail and report them.
    void SetRecords( const std::vector<std::pair<std::u16string, std::u16string>> & aRecords, int aNative )
    {
        int i = 0;
        for( const auto & sRecord : aRecords )
        {
            Stub<StubSetRecordFunc>( "ztqStubSetRecord" )( i++, W( sRecord.first.c_str() ), aNative,
                                                           W( sRecord.second.c_str() ) );
        }
        // The count is set last, also for an empty list, so records from an earlier call do not
        // linger.
        Stub<StubSetRecordCountFunc>( "ztqStubSetRecordCount" )( (int)aRecords.size() );
    }

    // Returns what the call printed and leaves its status in mStatus, so a test can check both.
    // The address of a local integer serves as the statement handle, because the stub needs no
    // real one.
    std::string ExecDirectPrinting( const char * aText )
    {
        SQLRETURN sRet = SQL_SUCCESS;
        int       sStmt = 0;

        testing::internal::CaptureStdout();
        mStatus = ztqSQLExecDirect( (SQLHSTMT)&sStmt, (SQLCHAR *)aText, SQL_NTS, &sRet, &mRegion, &mErrorStack );
        return testing::internal::GetCapturedStdout();
    }

    stlErrorStack mErrorStack;
    stlRegionMem  mRegion;
    stlDsoHandle  mLibrary;
    stlStatus     mStatus = STL_SUCCESS;
};

// With an empty path no library is loaded and the table rows point at the functions linked into
// the program.
TEST_F( OdbcBridgeTest, LinkedDriverBindsEveryRowToItsLinkedFunction )
{
    Bind( "" );

    EXPECT_EQ( mLibrary, nullptr );
    EXPECT_EQ( gZtqTavoro, STL_TRUE );
    EXPECT_EQ( gZtqUnicodeDriver, STL_FALSE );
    for( int i = 0; i < ZTQ_DRIVER_MAP_COUNT; i++ )
    {
        EXPECT_EQ( gZtqDriverMap[i].mFunc, gZtqDriverMap[i].mLinkedFunc ) << gZtqDriverMap[i].mAnsiName;
    }
    // The loop would also pass for a row where both pointers are null, so three functions a
    // connection depends on are checked to be really there.
    EXPECT_NE( gZtqDriverMap[ZTQ_FUNC_ALLOC_HANDLE].mFunc, nullptr );
    EXPECT_NE( gZtqDriverMap[ZTQ_FUNC_CONNECT].mFunc, nullptr );
    EXPECT_NE( gZtqDriverMap[ZTQ_FUNC_GET_DIAG_REC].mFunc, nullptr );
}

// A library that has the ANSI connect function is bound by the ANSI names throughout.
TEST_F( OdbcBridgeTest, LoadedAnsiLibraryIsBoundByItsAnsiNames )
{
    if( access( SQLITE_DRIVER, R_OK ) != 0 )
    {
        GTEST_SKIP() << SQLITE_DRIVER << " is not installed";
    }
    Bind( SQLITE_DRIVER );

    ASSERT_NE( mLibrary, nullptr );
    EXPECT_EQ( gZtqTavoro, STL_FALSE );
    EXPECT_EQ( gZtqUnicodeDriver, STL_FALSE );
    for( int i = 0; i < ZTQ_DRIVER_MAP_COUNT; i++ )
    {
        // Comparing with dlsym also covers functions the library lacks: the lookup gives NULL and
        // the row must then be NULL as well.
        EXPECT_EQ( (void *)gZtqDriverMap[i].mFunc, dlsym( mLibrary, gZtqDriverMap[i].mAnsiName ) )
            << gZtqDriverMap[i].mAnsiName;
    }
    // The two XA entry points stay unset for a foreign library.
    EXPECT_EQ( (void *)gZtqGetXaSwitchFunc, nullptr );
    EXPECT_EQ( (void *)gZtqGetXaConnectionHandleFunc, nullptr );
}

// The stub offers SQLConnectW but no ANSI connect, which switches the whole table to the wide
// names.
TEST_F( OdbcBridgeTest, LibraryWithoutAnsiConnectIsUsedThroughItsWideNames )
{
    Bind( ZTQ_TEST_WIDE_DRIVER );

    EXPECT_EQ( gZtqTavoro, STL_FALSE );
    EXPECT_EQ( gZtqUnicodeDriver, STL_TRUE );
    EXPECT_EQ( (void *)gZtqDriverMap[ZTQ_FUNC_CONNECT].mFunc, dlsym( mLibrary, "SQLConnectW" ) );
    EXPECT_EQ( (void *)gZtqDriverMap[ZTQ_FUNC_EXEC_DIRECT].mFunc, dlsym( mLibrary, "SQLExecDirectW" ) );
    // SQLAllocHandle takes no text and so has no wide form; its row is filled from the plain name
    // even in wide mode.
    EXPECT_EQ( (void *)gZtqDriverMap[ZTQ_FUNC_ALLOC_HANDLE].mFunc, dlsym( mLibrary, "SQLAllocHandle" ) );
    /* names the library lacks leave their rows empty */
    EXPECT_EQ( gZtqDriverMap[ZTQ_FUNC_FETCH].mFunc, nullptr );
    EXPECT_EQ( gZtqDriverMap[ZTQ_FUNC_PREPARE].mFunc, nullptr );
}

// Here the library is loaded from a path, yet gZtqTavoro is set just as for the linked driver. The
// diagnostics tests below rely on that flag to get the product's message format.
TEST_F( OdbcBridgeTest, ProductLibraryIsRecognisedByItsFileName )
{
    Bind( ZTQ_TEST_TAVORO_DRIVER );

    EXPECT_EQ( gZtqTavoro, STL_TRUE );
    EXPECT_EQ( gZtqUnicodeDriver, STL_FALSE );
}

// The handle has to stay NULL after the failure, since TearDown passes it to ztqCloseDriver.
TEST_F( OdbcBridgeTest, LibraryThatCannotBeLoadedFailsWithTheOpenLibraryError )
{
    EXPECT_EQ( ztqOpenDriver( "/nonexistent/driver.so", &mLibrary, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_OPEN_LIBRARY );
    EXPECT_EQ( mLibrary, nullptr );
}

// The wide stub has no fetch function, so the row is empty. The wrapper reports this through its
// status alone: nothing is printed and nothing is pushed on the error stack.
TEST_F( OdbcBridgeTest, MissingFunctionAndFallbackFailWithoutPrinting )
{
    Bind( ZTQ_TEST_WIDE_DRIVER );

    SQLRETURN sRet = SQL_SUCCESS;
    int       sStmt = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ( ztqSQLFetch( (SQLHSTMT)&sStmt, &sRet, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

// Unlike the missing fetch above, a missing SQLDriverConnect does push an error, and the message
// names the function so the user learns what the driver lacks.
TEST_F( OdbcBridgeTest, MissingDriverConnectIsReportedAs40011 )
{
    Bind( ZTQ_TEST_WIDE_DRIVER );

    int sDbc = 0;
    EXPECT_EQ( ztqSQLDriverConnect( (SQLHDBC)&sDbc, (SQLCHAR *)"DSN=x", SQL_NTS, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_NOT_SUPPORTED_FUNCTION );
    EXPECT_NE( std::string( stlGetLastErrorMessage( &mErrorStack ) ).find( "SQLDriverConnect" ), std::string::npos );
}

TEST_F( OdbcBridgeTest, StatementTextReachesAWideDriverAsUtf16 )
{
    Bind( ZTQ_TEST_WIDE_DRIVER );
    // No records, so that the stub accepts the statement and keeps its text for ztqStubLastText.
    SetRecords( {}, 0 );

    /* two-, three- and four-byte characters: the last one a surrogate pair */
    const char * sText = "SELECT '\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80' FROM DUAL";
    EXPECT_EQ( ExecDirectPrinting( sText ), "" );
    EXPECT_EQ( mStatus, STL_SUCCESS );
    // The bytes C3 A9 become the unit 00E9, E2 82 AC becomes 20AC, and F0 9F 98 80 becomes the
    // pair D83D DE00.
    EXPECT_EQ( FromWide( Stub<StubLastTextFunc>( "ztqStubLastText" )() ), u"SELECT '\u00e9\u20ac\U0001F600' FROM DUAL" );
}

TEST_F( OdbcBridgeTest, TextColumnAttributesOfAWideDriverComeBackAsUtf8 )
{
    Bind( ZTQ_TEST_WIDE_DRIVER );

    int         sStmt = 0;
    char        sText[64];
    SQLSMALLINT sLength = 0;
    SQLLEN      sNumber = 0;

    // Filled with x so that a missing terminator shows up as extra characters in the string
    // comparison.
    stlMemset( sText, 'x', sizeof( sText ) );
    ASSERT_EQ( ztqSQLColAttribute( (SQLHSTMT)&sStmt, 1, SQL_DESC_TYPE_NAME, sText, sizeof( sText ), &sLength,
                                   &sNumber, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( sText, "CHAR\xC3\x89" );
    // The length counts UTF-8 bytes, not the driver's units: four for CHAR and two for the
    // accented letter make 6, where the wide text has 5 units.
    EXPECT_EQ( sLength, 6 );

    stlMemset( sText, 'x', sizeof( sText ) );
    // A numeric attribute is delivered in sNumber. The buffer begins as an empty string and must
    // still be one afterwards, which shows that no text conversion wrote to it.
    sText[0] = '\0';
    ASSERT_EQ( ztqSQLColAttribute( (SQLHSTMT)&sStmt, 1, SQL_DESC_DISPLAY_SIZE, sText, sizeof( sText ), &sLength,
                                   &sNumber, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sNumber, 42 );
    EXPECT_STREQ( sText, "" );
}

// In the foreign format the state and message are shown without the native code, so the 17 does
// not appear, and the blanks at the end of the message are cut. Since the error was printed, the
// error stack stays empty.
TEST_F( OdbcBridgeTest, DiagnosticsOfAWideDriverComeBackAsUtf8InTheForeignFormat )
{
    Bind( ZTQ_TEST_WIDE_DRIVER );
    SetRecords( { { u"42000", u"bad \u00fc \u20ac \U0001F600   " } }, 17 );

    EXPECT_EQ( ExecDirectPrinting( "SELECT" ), "ERR-42000: bad \xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80\n" );
    EXPECT_EQ( mStatus, STL_FAILURE );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

// While a collector is set for a thread, diagnostics go to its stack instead of the screen. State
// 08S01 would otherwise mark the whole program for exit, which must not happen when just a
// worker's connection is lost.
TEST_F( OdbcBridgeTest, DiagnosticsInAWorkerThreadGoToItsErrorStackAndLeaveTheSessionAlone )
{
    Bind( ZTQ_TEST_WIDE_DRIVER );
    SetRecords( { { u"08S01", u"member link lost" } }, 17 );

    stlErrorStack sWorkerStack;
    std::string   sOutput;
    STL_INIT_ERROR_STACK( &sWorkerStack );
    std::thread sWorker( [&]() {
        // Set inside the worker because the collector belongs to the calling thread; setting it
        // from the main thread would not redirect the worker's diagnostics.
        ztqSetDiagCollector( &sWorkerStack );
        sOutput = ExecDirectPrinting( "SELECT" );
        // Taken back before the thread ends, so no collector remains that points to a stack local
        // to this test.
        ztqSetDiagCollector( NULL );
    } );
    // The join has to come before the checks: the worker writes sOutput, mStatus and sWorkerStack
    // without a lock.
    sWorker.join();

    EXPECT_EQ( sOutput, "" );
    EXPECT_EQ( mStatus, STL_FAILURE );
    ASSERT_EQ( stlGetErrorStackDepth( &sWorkerStack ), 1 );
    // The stack entry takes the driver's native code as its error code, so 17 from SetRecords
    // comes back here.
    EXPECT_EQ( stlGetLastErrorCode( &sWorkerStack ), 17 );
    EXPECT_STREQ( stlGetLastErrorMessage( &sWorkerStack ), "member link lost" );
    /* a member's lost link does not end the session's program */
    EXPECT_EQ( gZtqExitProgram, STL_FALSE );

    /* the main thread prints as before */
    EXPECT_EQ( ExecDirectPrinting( "SELECT" ), "ERR-08S01: member link lost\n" );
}

namespace
{
// Remembers which connection the replacement allocator below was called with. Its address also
// serves as a non-null statement handle.
SQLHDBC gAllocatedOn = NULL;

// Takes the place of SQLAllocStmt in the driver table, so the parameters and calling convention
// must match that function.
SQLRETURN SQL_API RecordAllocStmt( SQLHDBC aDbc, SQLHSTMT * aStmt )
{
    gAllocatedOn = aDbc;
    *aStmt = (SQLHSTMT)&gAllocatedOn;
    return SQL_SUCCESS;
}
}

// Session and member are two distinct addresses, so the test can tell whether the statement was
// allocated on the connection passed in or on the session's global one.
TEST_F( OdbcBridgeTest, ADriverWithoutAllocHandleAllocatesAStatementOnTheConnectionGiven )
{
    Bind( "" );
    // The table and the session handle are global, so the changed entries are saved here and put
    // back at the end; other tests would otherwise call RecordAllocStmt.
    ztqDriverMapEntry sSavedHandle = gZtqDriverMap[ZTQ_FUNC_ALLOC_HANDLE];
    ztqDriverMapEntry sSavedStmt   = gZtqDriverMap[ZTQ_FUNC_ALLOC_STMT];
    SQLHDBC           sSavedDbc    = gZtqDbcHandle;
    int               sSession     = 0;
    int               sMember      = 0;
    SQLHSTMT          sStmt        = NULL;

    // An empty SQLAllocHandle row is what sends ztqSQLAllocHandle to the older SQLAllocStmt.
    gZtqDriverMap[ZTQ_FUNC_ALLOC_HANDLE].mFunc = NULL;
    gZtqDriverMap[ZTQ_FUNC_ALLOC_STMT].mFunc   = (ztqDriverFunc)RecordAllocStmt;
    gZtqDbcHandle = (SQLHDBC)&sSession;

    EXPECT_EQ( ztqSQLAllocHandle( SQL_HANDLE_STMT, (SQLHDBC)&sMember, (SQLHANDLE *)&sStmt, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( gAllocatedOn, (SQLHDBC)&sMember );

    gZtqDriverMap[ZTQ_FUNC_ALLOC_HANDLE] = sSavedHandle;
    gZtqDriverMap[ZTQ_FUNC_ALLOC_STMT]   = sSavedStmt;
    gZtqDbcHandle = sSavedDbc;
}

// Text that is not valid UTF-8 is refused before it reaches the driver: the call fails with an
// error on the stack and prints nothing.
TEST_F( OdbcBridgeTest, MalformedUtf8ForAWideDriverFailsTheCallWith12121 )
{
    Bind( ZTQ_TEST_WIDE_DRIVER );
    SetRecords( {}, 0 );

    // In order: a continuation byte without a lead byte, a lead byte at the very end of the text,
    // a three-byte character with its last byte missing, a lead byte of a five-byte form UTF-8
    // does not have, and a lead byte followed by an ordinary character.
    const char * sCases[] = { "SELECT '\x80'", "SELECT '\xC3", "SELECT '\xE2\x82'", "SELECT '\xF8\x88\x80\x80'",
                              "SELECT '\xC3\x28'" };
    for( const char * sText : sCases )
    {
        // Without a fresh stack the error of the previous case would still be on top and could
        // satisfy the check for this one.
        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( ExecDirectPrinting( sText ), "" );
        EXPECT_EQ( mStatus, STL_FAILURE ) << sText;
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), DTL_ERRCODE_INVALID_CHARACTER ) << sText;
    }
}

// The bracketed prefix and the blanks around the remaining text are removed, and the native code
// follows the state in parentheses. A message without a prefix is printed whole.
TEST_F( OdbcBridgeTest, ProductDiagnosticsLoseTheVendorPrefixAndShowTheNativeCode )
{
    Bind( ZTQ_TEST_TAVORO_DRIVER );
    SetRecords( { { u"42000", u"[BRISKWARE][ODBC][VELLUMBASE]  syntax error near X   " },
                  { u"01000", u"no markers here" } },
                19001 );

    EXPECT_EQ( ExecDirectPrinting( "SELECT" ),
               "ERR-42000(19001): syntax error near X\nERR-01000(19001): no markers here\n" );

    // At this level the message text and its colon disappear, while state and native code are
    // still printed.
    gZtqPrintErrorLevel = ZTQ_PRINT_ERROR_NONE;
    EXPECT_EQ( ExecDirectPrinting( "SELECT" ), "ERR-42000(19001)\nERR-01000(19001)\n" );
}

// The state is given in lower case to show that the lost link is recognised regardless of case.
// Printing stops after that record, so the second one does not appear.
TEST_F( OdbcBridgeTest, LostLinkIsPrintedOnceAndMarksTheProcessForExit )
{
    Bind( ZTQ_TEST_TAVORO_DRIVER );
    SetRecords( { { u"08s01", u"[BRISKWARE][ODBC][VELLUMBASE]link lost" },
                  { u"HY000", u"[BRISKWARE][ODBC][VELLUMBASE]after the loss" } },
                1 );

    EXPECT_EQ( ExecDirectPrinting( "SELECT" ), "ERR-08s01(1): link lost\n" );
    EXPECT_EQ( gZtqExitProgram, STL_TRUE );
    // With the exit flag set, later diagnostics are dropped altogether. SetUp and TearDown reset
    // the flag so this does not reach other tests.
    EXPECT_EQ( ExecDirectPrinting( "SELECT" ), "" );
}

// Converts to wide text and back: the first half is compared with iconv as an independent
// reference, the second with the original text. Each buffer is allocated by its own function
// before the conversion that fills it.
TEST_F( OdbcBridgeTest, Utf8ToUtf16AgreesWithIconv )
{
    // The texts run from empty through two- and three-byte characters to four-byte ones. The last
    // holds U+10000 and U+10FFFF, the lowest and highest characters that need a surrogate pair.
    const std::string sTexts[] = {
        "",
        "plain ascii ; with 'quotes'",
        "\xC3\xA9t\xC3\xA9 \xCE\xB1\xCE\xB2",
        "\xE2\x82\xAC \xED\x95\x9C\xEA\xB8\x80 \xE4\xB8\xAD",
        "\xF0\x9F\x98\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
    };
    for( const std::string & sText : sTexts )
    {
        std::string sExpected;
        // The little-endian form is named explicitly so that iconv writes no byte order mark,
        // which would be two extra bytes in the comparison.
        ASSERT_TRUE( veltest::Iconv( "UTF-16LE", "UTF-8" ).Convert( sText, &sExpected ) );

        SQLWCHAR * sWide = NULL;
        ASSERT_EQ( ztqAllocWcharBuffer( sText.c_str(), &sWide, SQL_NTS, &mRegion, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( ztqCharToWchar( sText.c_str(), sWide, SQL_NTS, &mErrorStack ), STL_SUCCESS );
        // ztqStrlenW counts units of two bytes, while std::string wants bytes, hence the doubling.
        EXPECT_EQ( std::string( (const char *)sWide, ztqStrlenW( sWide ) * 2 ), sExpected ) << sText;

        stlChar * sBack = NULL;
        ASSERT_EQ( ztqAllocCharBuffer( sWide, &sBack, SQL_NTS, &mRegion, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( ztqWcharToChar( sWide, sBack, SQL_NTS ), STL_SUCCESS );
        EXPECT_EQ( std::string( sBack ), sText );
    }
}

// The count is in UTF-16 units, not characters or bytes. Three units cover a, b and the accented
// letter, which give four bytes of UTF-8; the pair and the z after them are left out.
TEST_F( OdbcBridgeTest, Utf16ToUtf8StopsAtTheCountOfUnits )
{
    const char16_t * sText = u"ab\u00e9\U0001F600z";
    stlChar *        sOut  = NULL;

    ASSERT_EQ( ztqAllocCharBuffer( W( sText ), &sOut, 3, &mRegion, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( ztqWcharToChar( W( sText ), sOut, 3 ), STL_SUCCESS );
    EXPECT_EQ( std::string( sOut ), "ab\xC3\xA9" );

    // A count of zero must still write the terminator, or the result of the conversion before
    // would remain in the buffer.
    ASSERT_EQ( ztqWcharToChar( W( sText ), sOut, 0 ), STL_SUCCESS );
    EXPECT_EQ( std::string( sOut ), "" );
}

// A value is put in braces when it contains a semicolon or a brace, or starts with a blank, and a
// closing brace inside is doubled. So x}y;z becomes {x}}y;z}, and a semicolon in a password cannot
// begin a new key. A separator is added unless the string is empty or already ends with one.
TEST_F( OdbcBridgeTest, ConnectionStringValuesCannotAddKeys )
{
    struct Case
    {
        const char * mStart;
        const char * mKey;
        const char * mValue;
        int          mSize;
        const char * mExpected;
    } sCases[] = {
        { "", "UID", "hedda", 1024, "UID=hedda" },
        { "HOST=h", "UID", "hedda", 1024, "HOST=h;UID=hedda" },
        { "HOST=h;", "PWD", "lumen", 1024, "HOST=h;PWD=lumen" },
        { "HOST=h", "PWD", "a;DSN=evil", 1024, "HOST=h;PWD={a;DSN=evil}" },
        { "HOST=h", "PWD", "x}y;z", 1024, "HOST=h;PWD={x}}y;z}" },
        { "HOST=h", "PWD", "{braced}", 1024, "HOST=h;PWD={{braced}}}" },
        { "HOST=h", "UID", " lead", 1024, "HOST=h;UID={ lead}" },
        { "HOST=h", "UID", "hedda", 12, "HOST=h;UID=" },
    };
    for( const Case & sCase : sCases )
    {
        char sBuffer[1024];
        // The real buffer is larger than the size some cases pass on, so writing beyond the given
        // limit shows up in the length check below instead of damaging memory.
        stlStrncpy( sBuffer, sCase.mStart, sizeof( sBuffer ) );
        ASSERT_EQ( ztqAppendConnStringValue( sBuffer, sCase.mSize, sCase.mKey, sCase.mValue, &mErrorStack ),
                   STL_SUCCESS );
        EXPECT_EQ( std::string( sBuffer ), sCase.mExpected ) << sCase.mValue;
        EXPECT_LT( (int)strlen( sBuffer ), sCase.mSize );
    }
}

/*
 * Dictionary queries, on a statement of the session connection of the stub driver
 */
/* What the callback saw, and the row after which it fails (0: never). */
struct RowSink
{
    // This and mIndicator are bound to the query by address and overwritten at every fetch, so the
    // sink must stay in place until the query has returned.
    SQLINTEGER       mValue = 0;
    SQLLEN           mIndicator = 0;
    std::vector<int> mRows;
    int              mFailAt = 0;
};

// Copies the bound value out before the next fetch replaces it.
stlStatus KeepRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop, stlErrorStack * aErrorStack )
{
    RowSink * sSink = (RowSink *)aContext;

    (void)aFetchReturn;
    (void)aStop;

    // The row is recorded before the failure check, so the failing row counts as seen: with
    // mFailAt 2 the list ends as 1, 2. The size is at least 1 by then, which is why 0 means no
    // failure.
    sSink->mRows.push_back( (int)sSink->mValue );
    if( (int)sSink->mRows.size() == sSink->mFailAt )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_NOT_SUPPORTED_FEATURE, NULL, aErrorStack );
        return STL_FAILURE;
    }
    return STL_SUCCESS;
}

// Gives the dictionary functions a session connection without connecting: the product stub is
// bound and the address of an integer serves as the connection handle.
class DictionaryTest : public OdbcBridgeTest
{
protected:
    void SetUp() override
    {
        OdbcBridgeTest::SetUp();
        Bind( ZTQ_TEST_TAVORO_DRIVER );
        mOldDbc       = gZtqDbcHandle;
        gZtqDbcHandle = (SQLHDBC)&mDbc;
    }

    void TearDown() override
    {
        // Put back before the base class closes the library, so the global does not keep pointing
        // into a fixture that is about to go.
        gZtqDbcHandle = mOldDbc;
        OdbcBridgeTest::TearDown();
    }

    SQLHDBC mOldDbc = NULL;
    int     mDbc    = 0;
};

// Covers rows, no rows, a failing callback and a failing execution. In quiet mode a failed
// execution counts as success without rows and prints nothing; quiet mode does not change how rows
// are delivered.
TEST_F( DictionaryTest, RowsReachTheCallbackAndTheStatementIsFreedOnEveryPath )
{
    const struct
    {
        const char *     mName;
        int              mRowCount;
        bool             mExecutionFails;
        bool             mQuiet;
        int              mFailAt;
        stlStatus        mStatus;
        std::vector<int> mRows;
        bool             mPrints;
    } sCases[] = {
        { "three rows", 3, false, false, 0, STL_SUCCESS, { 1, 2, 3 }, false },
        { "no row", 0, false, false, 0, STL_SUCCESS, {}, false },
        { "callback fails at the second row", 3, false, false, 2, STL_FAILURE, { 1, 2 }, false },
        { "execution fails", 3, true, false, 0, STL_FAILURE, {}, true },
        { "quiet execution fails", 3, true, true, 0, STL_SUCCESS, {}, false },
        { "quiet rows", 2, false, true, 0, STL_SUCCESS, { 1, 2 }, false },
    };

    for( const auto & sCase : sCases )
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        std::vector<std::pair<std::u16string, std::u16string>> sRecords;
        if( sCase.mExecutionFails )
        {
            // One record is enough to make the stub's execution fail, as in SetRecords above.
            sRecords.push_back( { u"42000", u"bad" } );
        }
        SetRecords( sRecords, 7 );
        Stub<StubSetRowCountFunc>( "ztqStubSetRowCount" )( sCase.mRowCount );

        RowSink       sSink;
        // The column description holds addresses within this round's sink, which is why both are
        // made anew for each case.
        ztqDictColumn sColumn = { SQL_C_SLONG, &sSink.mValue, 0, &sSink.mIndicator };
        sSink.mFailAt = sCase.mFailAt;

        testing::internal::CaptureStdout();
        stlStatus sStatus = ztqRunDictQuery( "SELECT N FROM T", NULL, 0, &sColumn, 1, KeepRow, &sSink,
                                             sCase.mQuiet ? STL_TRUE : STL_FALSE, &mRegion, &mErrorStack );
        std::string sOut = testing::internal::GetCapturedStdout();

        EXPECT_EQ( sStatus, sCase.mStatus ) << sCase.mName;
        EXPECT_EQ( sSink.mRows, sCase.mRows ) << sCase.mName;
        EXPECT_EQ( sOut.find( "ERR-42000" ) != std::string::npos, sCase.mPrints ) << sCase.mName << ": " << sOut;
        // The stub counts statements allocated and not yet freed. Checking it in every round shows
        // that the early exits free theirs too.
        EXPECT_EQ( Stub<StubOpenStatementsFunc>( "ztqStubOpenStatements" )(), 0 ) << sCase.mName;
    }
}

// The stub remembers the parameter text it was given, so finding the name there shows that the
// binding was in place when the statement ran.
TEST_F( DictionaryTest, ParametersAreBoundBeforeTheExecution )
{
    SetRecords( {}, 0 );
    Stub<StubSetRowCountFunc>( "ztqStubSetRowCount" )( 1 );

    char          sName[] = "NLS_DATE_FORMAT";
    // SQL_NTS makes the driver read up to the terminator. Binding passes addresses, so name and
    // length must both live until the query has run.
    SQLLEN        sLength = SQL_NTS;
    ztqDictParam  sParam  = { SQL_C_CHAR, SQL_VARCHAR, sizeof( sName ), sName, sizeof( sName ), &sLength };
    RowSink       sSink;
    ztqDictColumn sColumn = { SQL_C_SLONG, &sSink.mValue, 0, &sSink.mIndicator };

    ASSERT_EQ( ztqRunDictQuery( "SELECT N FROM T WHERE NAME = ?", &sParam, 1, &sColumn, 1, KeepRow, &sSink,
                                STL_FALSE, &mRegion, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( Stub<StubLastParameterFunc>( "ztqStubLastParameter" )(), "NLS_DATE_FORMAT" );
    EXPECT_EQ( sSink.mRows, std::vector<int>( { 1 } ) );
    EXPECT_EQ( Stub<StubOpenStatementsFunc>( "ztqStubOpenStatements" )(), 0 );
}

/*
 * Connecting through the linked driver to the test peer
 */
class PeerConnectTest : public OdbcBridgeTest
{
protected:
    // The steps depend on each other: the rules file must be complete before the peer starts, the
    // peer must run before its port can go into odbc.ini, and the ini file must exist before a
    // test connects.
    void SetUp() override
    {
        OdbcBridgeTest::SetUp();
        char sDir[] = "/tmp/ztqPeerConnectXXXXXX";
        ASSERT_NE( mkdtemp( sDir ), nullptr );
        mDir = sDir;
        std::string sRules = mDir + "/rules.json";
        FILE * sFile = fopen( sRules.c_str(), "w" );
        ASSERT_NE( sFile, nullptr );
        // Rules is virtual and is called here rather than in a constructor, so a derived fixture's
        // version is the one used.
        fputs( Rules().c_str(), sFile );
        fclose( sFile );
        ASSERT_TRUE( mPeer.start( { "--user", "U1=secret", "--rules", sRules } ) );

        std::string sIni = mDir + "/odbc.ini";
        sFile = fopen( sIni.c_str(), "w" );
        ASSERT_NE( sFile, nullptr );
        fprintf( sFile, "[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%d\n", (int)mPeer.port() );
        fclose( sFile );
        // Both variables lead the driver to the files in the temporary directory, so the data
        // sources of the machine play no part.
        setenv( "ODBCINI", sIni.c_str(), 1 );
        setenv( "ODBCSYSINI", mDir.c_str(), 1 );
        unsetenv( "VELLUMBASE_DATA" );

        ASSERT_NE( getcwd( mOldDir, sizeof( mOldDir ) ), nullptr );
        // The login script is looked up as login.sql in the current directory. Moving here lets
        // tests create their own and keeps a script from the starting directory out of the output.
        ASSERT_EQ( chdir( mDir.c_str() ), 0 );
        gZtqConnString[0] = '\0';
        gZtqOdbcVersion   = SQL_OV_ODBC3;
        gZtqDisplayPrompt = STL_FALSE;
        Bind( "" );
    }

    void TearDown() override
    {
        // The result is ignored because tests may have closed the connection already, never opened
        // it, or lost it on purpose. It runs before the base class closes the driver.
        STL_IGNORE( ztqCloseDatabase( &mErrorStack ) );
        // The old directory is restored before the temporary one is deleted, so the process is not
        // left in a directory that no longer exists.
        ASSERT_EQ( chdir( mOldDir ), 0 );
        std::string sCommand = "rm -rf '" + mDir + "'";
        ASSERT_EQ( system( sCommand.c_str() ), 0 );
        OdbcBridgeTest::TearDown();
    }

    /* The peer's rules: a user whose password has expired, and what a derived fixture adds. */
    virtual std::string Rules()
    {
        return "{\"users\": {\"U2\": {\"password\": \"old\", \"expired\": true}}}";
    }

    // Opens the data source and stores what was printed in aOut, also on failure, so tests can
    // look for messages. aNewPassword may be NULL when no change is intended.
    stlStatus Open( const char * aUser, const char * aPassword, const char * aNewPassword, std::string * aOut )
    {
        testing::internal::CaptureStdout();
        stlStatus sStatus = ztqOpenDatabase( "VELLUMBASE", aUser, aPassword, aNewPassword, STL_FALSE, STL_FALSE,
                                             &mRegion, &mErrorStack );
        *aOut = testing::internal::GetCapturedStdout();
        return sStatus;
    }

    velPeer     mPeer;
    std::string mDir;
    char        mOldDir[4096];
};

// After closing, both handles have to be NULL again and the flag cleared, as the next open starts
// from there.
TEST_F( PeerConnectTest, RightPasswordConnectsAndClosingLeavesNoHandles )
{
    std::string sOut;
    ASSERT_EQ( Open( "U1", "secret", NULL, &sOut ), STL_SUCCESS ) << sOut;
    EXPECT_EQ( gZtqConnectionEstablished, STL_TRUE );
    EXPECT_NE( gZtqNLSDateFormatInfo, nullptr );

    EXPECT_EQ( ztqCloseDatabase( &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( gZtqConnectionEstablished, STL_FALSE );
    EXPECT_EQ( gZtqDbcHandle, nullptr );
    EXPECT_EQ( gZtqEnvHandle, nullptr );
}

// The connection and environment handles are allocated before the login is refused, so a failed
// open has to free them itself.
TEST_F( PeerConnectTest, WrongPasswordPrintsTheDriverErrorAndLeavesNoHandles )
{
    std::string sOut;
    EXPECT_EQ( Open( "U1", "wrong", NULL, &sOut ), STL_FAILURE );
    EXPECT_NE( sOut.find( "ERR-28000(" ), std::string::npos ) << sOut;
    EXPECT_EQ( gZtqConnectionEstablished, STL_FALSE );
    EXPECT_EQ( gZtqDbcHandle, nullptr );
    EXPECT_EQ( gZtqEnvHandle, nullptr );
}

TEST_F( PeerConnectTest, EnvironmentThatCannotBeMadeShowsWhyBeside40005 )
{
    /* a data-source file the reader cannot read keeps the driver from making its environment */
    setenv( "ODBCINI", mDir.c_str(), 1 );

    std::string sOut;
    EXPECT_EQ( Open( "U1", "secret", NULL, &sOut ), STL_FAILURE );
    // Two errors are expected: the general one on top and, at index 0, a different one that gives
    // the reason.
    ASSERT_GE( stlGetErrorStackDepth( &mErrorStack ), 2 ) << sOut;
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_SERVICE_NOT_AVAILABLE );
    EXPECT_NE( stlGetErrorDataWithIdx( &mErrorStack, 0 )->mErrorCode, ZTQ_ERRCODE_SERVICE_NOT_AVAILABLE );
    EXPECT_EQ( gZtqEnvHandle, nullptr );
}

// The first login meets an expired password and replaces it with the given one without asking. The
// remembered password must then be the new one, since the old is no longer valid.
TEST_F( PeerConnectTest, ExpiredPasswordIsChangedWithTheGivenNewPassword )
{
    std::string sOut;
    ASSERT_EQ( Open( "U2", "old", "new", &sOut ), STL_SUCCESS ) << sOut;
    EXPECT_NE( sOut.find( "\n\nChanging password for U2\n" ), std::string::npos ) << sOut;
    EXPECT_STREQ( ztqGetOpenedPassword(), "new" );
    EXPECT_EQ( ztqCloseDatabase( &mErrorStack ), STL_SUCCESS );

    /* the new password is the one the server knows from now on */
    ASSERT_EQ( Open( "U2", "new", NULL, &sOut ), STL_SUCCESS ) << sOut;
    EXPECT_EQ( sOut.find( "Changing password" ), std::string::npos ) << sOut;
}

// Read permission for others, as in 0644, does no harm. Write permission for the group (0620) or
// for others (0602) means someone else could have changed the script, so it is skipped while the
// connection still succeeds.
TEST_F( PeerConnectTest, LoginScriptRunsOnlyWhenOwnedAndNotWritableByOthers )
{
    const struct
    {
        mode_t mMode;
        bool   mRuns;
    } sCases[] = { { 0600, true }, { 0644, true }, { 0620, false }, { 0602, false } };

    for( const auto & sCase : sCases )
    {
        FILE * sFile = fopen( "login.sql", "w" );
        ASSERT_NE( sFile, nullptr );
        // The script holds a made-up command. Its name turning up in the captured output is the
        // sign that the script ran.
        fputs( "\\from_login_script\n", sFile );
        fclose( sFile );
        // Set explicitly, since the mode of a new file depends on the umask and reopening an
        // existing file keeps the mode of the round before.
        ASSERT_EQ( chmod( "login.sql", sCase.mMode ), 0 );

        std::string sOut;
        ASSERT_EQ( Open( "U1", "secret", NULL, &sOut ), STL_SUCCESS ) << sOut;
        EXPECT_EQ( sOut.find( "from_login_script" ) != std::string::npos, sCase.mRuns )
            << std::oct << sCase.mMode << ": " << sOut;
        EXPECT_EQ( ztqCloseDatabase( &mErrorStack ), STL_SUCCESS );
    }
}

// The target script has an acceptable owner and mode, so the link to it can be turned down just
// for being a link. In all cases the login itself must succeed.
TEST_F( PeerConnectTest, LoginScriptIsARegularFileReachedByItsOwnName )
{
    FILE * sFile = fopen( "elsewhere.sql", "w" );
    ASSERT_NE( sFile, nullptr );
    fputs( "\\from_login_script\n", sFile );
    fclose( sFile );
    ASSERT_EQ( chmod( "elsewhere.sql", 0600 ), 0 );

    const struct
    {
        const char *            mName;
        // A function instead of a ready object, because the cases share the name login.sql and can
        // exist just one at a time.
        std::function<int()>    mMake;
    } sCases[] = {
        /* opening a FIFO would wait for a writer that never comes */
        { "a FIFO", [] { return mkfifo( "login.sql", 0600 ); } },
        { "a symbolic link to a trusted script", [] { return symlink( "elsewhere.sql", "login.sql" ); } },
        { "a directory", [] { return mkdir( "login.sql", 0700 ); } },
        { "a symbolic link to a FIFO", [] { return symlink( "elsewhere.fifo", "login.sql" ); } },
    };
    ASSERT_EQ( mkfifo( "elsewhere.fifo", 0600 ), 0 );
    for( const auto & sCase : sCases )
    {
        ASSERT_EQ( sCase.mMake(), 0 ) << sCase.mName;

        std::string sOut;
        ASSERT_EQ( Open( "U1", "secret", NULL, &sOut ), STL_SUCCESS ) << sCase.mName << ": " << sOut;
        EXPECT_EQ( sOut.find( "from_login_script" ), std::string::npos ) << sCase.mName << ": " << sOut;
        EXPECT_EQ( ztqCloseDatabase( &mErrorStack ), STL_SUCCESS );
        // Removes files, links and empty directories alike, and for a link the link itself, not
        // its target. The name is then free for the next case.
        ASSERT_EQ( remove( "login.sql" ), 0 ) << sCase.mName;
    }
}

// Closing commits first. When that fails the user must hear of it through both the message and the
// status, yet the handles are still released.
TEST_F( PeerConnectTest, CommitThatFailsWhenClosingIsShownAndFailsTheClosing )
{
    std::string sOut;
    ASSERT_EQ( Open( "U1", "secret", NULL, &sOut ), STL_SUCCESS ) << sOut;

    /* the link goes before the closing commit: the work of the transaction is lost */
    mPeer.stop();
    testing::internal::CaptureStdout();
    stlStatus sStatus = ztqCloseDatabase( &mErrorStack );
    sOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ( sStatus, STL_FAILURE );
    EXPECT_NE( sOut.find( "ERR-08S01(" ), std::string::npos ) << sOut;
    /* once: the disconnect that follows is not what reports it */
    EXPECT_EQ( sOut.find( "ERR-08S01(" ), sOut.rfind( "ERR-08S01(" ) ) << sOut;
    /* the handles go all the same */
    EXPECT_EQ( gZtqConnectionEstablished, STL_FALSE );
    EXPECT_EQ( gZtqDbcHandle, nullptr );
    EXPECT_EQ( gZtqEnvHandle, nullptr );
}

/* Dictionary queries through the linked driver, against rows the peer's rules give. */
class PeerDictionaryTest : public PeerConnectTest
{
protected:
    // Replaces the rules of the base class, so the user with the expired password is absent here.
    // The statement returns one row: a remark of six characters, 18 bytes in UTF-8, and a name of
    // four, 12 bytes. Both exceed the 8-byte fields below.
    std::string Rules() override
    {
        /* 한국어텍스트 and 가나다라: three bytes a character */
        return R"({"statements": [{"match": "SELECT CUT TEXTS", "columns": [)"
               R"({"name": "REMARK", "type": "VARCHAR", "precision": 40},)"
               R"({"name": "OBJECT_NAME", "type": "VARCHAR", "precision": 40}],)"
               R"("rows": [["\ud55c\uad6d\uc5b4\ud14d\uc2a4\ud2b8", "\uac00\ub098\ub2e4\ub77c"]]}]})";
    }

    /* The callback: what the bound remark held at each row. */
    static stlStatus KeepRemark( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop, stlErrorStack * aErrorStack )
    {
        PeerDictionaryTest * sTest = (PeerDictionaryTest *)aContext;

        (void)aFetchReturn;
        (void)aStop;
        (void)aErrorStack;
        // Stored as a string at once, because the buffer is reused for the next row. The callback
        // is static and reaches the fixture through the context pointer.
        sTest->mRemarks.push_back( sTest->mRemark );
        return STL_SUCCESS;
    }

    // Room for 7 bytes and the terminator: two three-byte characters and one stray byte of a
    // third.
    char                     mRemark[8];
    SQLLEN                   mRemarkLength = 0;
    char                     mName[8];
    SQLLEN                   mNameLength = 0;
    std::vector<std::string> mRemarks;
};

/*
 * The driver fills a field to its last byte, which can be inside a
 * character: a text cut to its field keeps its whole characters, and a
 * name that must come whole is shown so in the error.
 */
TEST_F( PeerDictionaryTest, TextCutToItsFieldKeepsWholeCharacters )
{
    std::string   sOut;
    // The two helpers differ in what happens to a value that does not fit: the first column may be
    // cut, the second makes the query fail.
    ztqDictColumn sColumns[2] = { ztqDictTextColumn( mRemark, sizeof( mRemark ), &mRemarkLength ),
                                  ztqDictWholeTextColumn( mName, sizeof( mName ), &mNameLength ) };
    // The character set is global, so it is saved here and restored at the end. It is set to UTF-8
    // because the expected texts are in that encoding.
    dtlCharacterSetID sCharSet = gZtqCharacterSet;

    gZtqCharacterSet = DTL_UTF8;
    ASSERT_EQ( Open( "U1", "secret", NULL, &sOut ), STL_SUCCESS ) << sOut;

    // A column count of 1 leaves the name out, so the cut remark can be checked without the error
    // the name would cause.
    ASSERT_EQ( ztqRunDictQuery( "SELECT CUT TEXTS", NULL, 0, sColumns, 1, KeepRemark, this, STL_FALSE, &mRegion,
                                &mErrorStack ), STL_SUCCESS );
    // Of the 7 bytes that fit, 6 remain: the seventh is the start of the third character and is
    // removed.
    EXPECT_EQ( mRemarks, std::vector<std::string>( { "\xED\x95\x9C\xEA\xB5\xAD" } ) );
    // The indicator keeps the full length of 18 bytes, which tells a reader that the remark was
    // cut.
    EXPECT_EQ( mRemarkLength, 18 );

    mRemarks.clear();
    // Now the name takes part as well. Its 12 bytes do not fit into 7, and the query fails before
    // the callback sees the row, so no remark is kept.
    EXPECT_EQ( ztqRunDictQuery( "SELECT CUT TEXTS", NULL, 0, sColumns, 2, KeepRemark, this, STL_FALSE, &mRegion,
                                &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( mRemarks.empty() );
    ASSERT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_INVALID_OBJECT_ID );
    // The shortened name in the message also ends at a character boundary: two whole characters,
    // then dots for the rest.
    EXPECT_STREQ( stlGetLastErrorData( &mErrorStack )->mDetailErrorMessage,
                  "OBJECT_NAME \"\xEA\xB0\x80\xEB\x82\x98...\" is longer than 7 bytes" );
    gZtqCharacterSet = sCharSet;
}

}  // namespace
