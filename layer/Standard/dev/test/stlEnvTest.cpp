/*
 * stlEnvTest.cpp: user and group lookups against the C library's database
 * calls, environment variables, resource limits and the processor count,
 * and dynamically loaded libraries.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stl.h>
#include <sts.h>

namespace
{

// Checks the library's calls into the operating system by putting the same question to the C
// library and comparing the answers: accounts and groups, environment variables, resource limits,
// the processor count and dynamically loaded libraries. All tests but the death test run on a
// fixture that resets one error stack before the test body; the calls report into that stack, and
// the tests then read its depth, code, message and detail. A test that provokes several failures
// resets the stack between them. The environment and the open-file limit belong to the whole
// process, so tests that change them clear or restore them.
class ErrorStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // gtest builds a new fixture object for each test and the member has no initializer, so
        // this reset is what makes the stack readable as empty when a test body starts.
        STL_INIT_ERROR_STACK( &mErrorStack );
    }

    stlErrorStack mErrorStack;
};

/*
 * Users and groups
 */
struct UserEntry
{
    std::string mName;
    std::string mHome;
    uid_t       mUid;
    gid_t       mGid;
};

// Copies the whole password database before any lookup starts. The strings are owned copies
// because getpwent hands out static storage that the next call, or another lookup, may overwrite.
std::vector<UserEntry> ReadUsers()
{
    std::vector<UserEntry> sUsers;
    struct passwd *        sEntry;

    // Rewinds the enumeration, so that the list starts at the first entry even if something in the
    // process has already read part of the database.
    setpwent();
    while( ( sEntry = getpwent() ) != NULL )
    {
        sUsers.push_back( { sEntry->pw_name, sEntry->pw_dir, sEntry->pw_uid, sEntry->pw_gid } );
    }
    endpwent();
    return sUsers;
}

using UserTest = ErrorStackTest;

TEST_F( UserTest, CurrentIdsAreTheRealUserAndGroup )
{
    // Both ids start at a value the caller is unlikely to have, so a call that reports success
    // without writing its outputs shows up in the comparisons below.
    stlUserID  sUserID  = 12345;
    stlGroupID sGroupID = 12345;

    EXPECT_EQ( stlGetCurrentUserID( &sUserID, NULL, NULL, &sGroupID ), STL_SUCCESS );
    EXPECT_EQ( sUserID, getuid() );
    EXPECT_EQ( sGroupID, getgid() );
    EXPECT_TRUE( stlCompareUserID( sUserID, getuid() ) );
    // The neighbouring id checks that the comparison looks at the whole value: for user 1000 it
    // must refuse 1001.
    EXPECT_FALSE( stlCompareUserID( sUserID, getuid() + 1 ) );
    EXPECT_TRUE( stlCompareGroupID( sGroupID, getgid() ) );
    EXPECT_FALSE( stlCompareGroupID( sGroupID, getgid() + 1 ) );
}

// Takes each enumerated entry and looks it up again by name and by id. The checks by name compare
// with the entry itself, so they rely on a user name appearing once in the database; the check by
// id allows several names for one id.
TEST_F( UserTest, EveryUserOfTheDatabaseLooksUpAsTheCLibrarySees )
{
    std::vector<UserEntry> sUsers = ReadUsers();

    // An empty list would let the loop pass without having checked anything.
    ASSERT_FALSE( sUsers.empty() );
    for( const UserEntry & sUser : sUsers )
    {
        stlChar    sBuffer[4096];
        stlUserID  sUserID  = 0;
        stlGroupID sGroupID = 0;
        struct passwd   sOracle;
        struct passwd * sFound = NULL;
        char            sScratch[4096];

        SCOPED_TRACE( sUser.mName );

        ASSERT_EQ( stlGetHomeDirByUserName( sBuffer, sizeof( sBuffer ), sUser.mName.c_str(), &mErrorStack ),
                   STL_SUCCESS );
        EXPECT_EQ( sBuffer, sUser.mHome );

        // The NULL arguments are outputs the test does not ask for; the lookup has to accept them
        // and still fill the two ids.
        ASSERT_EQ( stlGetUserIDByUserName( &sUserID, NULL, NULL, &sGroupID, NULL, NULL,
                                           sUser.mName.c_str(), &mErrorStack ),
                   STL_SUCCESS );
        EXPECT_EQ( sUserID, sUser.mUid );
        EXPECT_EQ( sGroupID, sUser.mGid );

        /* by id: the first entry with that id, as getpwuid_r finds it */
        ASSERT_EQ( getpwuid_r( sUser.mUid, &sOracle, sScratch, sizeof( sScratch ), &sFound ), 0 );
        // getpwuid_r returns 0 even when no entry matches, so the result pointer is what tells
        // whether the entry was found.
        ASSERT_NE( sFound, nullptr );
        ASSERT_EQ( stlGetUserNameByUserID( sBuffer, sizeof( sBuffer ), sUser.mUid, &mErrorStack ),
                   STL_SUCCESS );
        // Compared with the C library's answer and not with the enumerated name. If two names
        // share user id 0, the second entry in the list is still expected to give the first one's
        // name.
        EXPECT_STREQ( sBuffer, sOracle.pw_name );
    }
    // The stack was reset just once, before the loop, so a depth of 0 shows that no successful
    // lookup left an entry behind.
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

// Same scheme as for users: enumerate and copy first, then look up by name against the entry, and
// by id against getgrgid_r, which settles the case of several groups sharing an id.
TEST_F( UserTest, EveryGroupOfTheDatabaseLooksUpAsTheCLibrarySees )
{
    std::vector<std::pair<std::string, gid_t>> sGroups;
    struct group *                             sEntry;

    setgrent();
    while( ( sEntry = getgrent() ) != NULL )
    {
        sGroups.emplace_back( sEntry->gr_name, sEntry->gr_gid );
    }
    endgrent();
    ASSERT_FALSE( sGroups.empty() );

    for( const auto & [sName, sGid] : sGroups )
    {
        stlChar        sBuffer[1024];
        stlGroupID     sGroupID = 0;
        struct group   sOracle;
        struct group * sFound = NULL;
        // getgrgid_r stores the group's name and its whole member list here. A group too large for
        // it makes the call return ERANGE and fails the assertion on its result.
        char           sScratch[8192];

        SCOPED_TRACE( sName );
        ASSERT_EQ( stlGetGroupIDByGroupName( &sGroupID, NULL, NULL, sName.c_str(), &mErrorStack ),
                   STL_SUCCESS );
        EXPECT_EQ( sGroupID, sGid );

        ASSERT_EQ( getgrgid_r( sGid, &sOracle, sScratch, sizeof( sScratch ), &sFound ), 0 );
        ASSERT_NE( sFound, nullptr );
        ASSERT_EQ( stlGetGroupNameByGroupID( sBuffer, sizeof( sBuffer ), sGid, &mErrorStack ),
                   STL_SUCCESS );
        EXPECT_STREQ( sBuffer, sOracle.gr_name );
    }
}

// Runs each lookup with a name or id that does not exist. The message carries the name that was
// asked for; a lookup by id has no name to show, which leaves the parentheses empty.
TEST_F( UserTest, UnknownNamesAndIdsAreNoSuchObject )
{
    // These outputs only give the calls somewhere to write. Nothing reads them, because the test
    // looks at the status and the error stack alone.
    stlChar    sBuffer[256];
    stlUserID  sUserID;
    stlGroupID sGroupID;

    struct Case
    {
        const char *                              mWhat;
        // The call takes the stack as an argument and captures the outputs by reference, so one
        // loop can drive lookups with different signatures.
        std::function<stlStatus( stlErrorStack * )> mCall;
        const char *                              mMessage;
    };
    // The names ending in x9 and the id 3999999 must be unused on the machine that runs the test;
    // otherwise the lookup succeeds and the case fails.
    const Case sCases[] =
    {
        { "home dir",
          [&]( stlErrorStack * aStack )
          { return stlGetHomeDirByUserName( sBuffer, sizeof( sBuffer ), "no-such-user-x9", aStack ); },
          "No such object (no-such-user-x9)" },
        { "user id",
          [&]( stlErrorStack * aStack )
          { return stlGetUserIDByUserName( &sUserID, NULL, NULL, &sGroupID, NULL, NULL,
                                           "no-such-user-x9", aStack ); },
          "No such object (no-such-user-x9)" },
        { "user name (by id: no name to show)",
          [&]( stlErrorStack * aStack )
          { return stlGetUserNameByUserID( sBuffer, sizeof( sBuffer ), 3999999, aStack ); },
          "No such object ()" },
        { "group id",
          [&]( stlErrorStack * aStack )
          { return stlGetGroupIDByGroupName( &sGroupID, NULL, NULL, "no-such-group-x9", aStack ); },
          "No such object (no-such-group-x9)" },
        { "group name (by id: no name to show)",
          [&]( stlErrorStack * aStack )
          { return stlGetGroupNameByGroupID( sBuffer, sizeof( sBuffer ), 3999999, aStack ); },
          "No such object ()" },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mWhat );
        // Gives each case an empty stack, so the depth of 1 and the texts below belong to this
        // call alone.
        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( sCase.mCall( &mErrorStack ), STL_FAILURE );
        ASSERT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_NO_SUCH_OBJECT );
        EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), sCase.mMessage );
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "" );
    }
}

// Uses the entry of user id 0 and sizes the buffer around its name. For the name "root", size 5
// holds the text and its terminator, size 4 gives "roo" with a truncation error, and size 1 gives
// an empty string with the same error.
TEST_F( UserTest, TextThatDoesNotFitIsCutAndTruncationIsReported )
{
    struct passwd * sRoot = getpwuid( 0 );
    ASSERT_NE( sRoot, nullptr );
    // Copied at once, because getpwuid returns static storage that the lookups under test may
    // overwrite.
    std::string     sName = sRoot->pw_name;
    std::string     sHome = sRoot->pw_dir;

    struct Case
    {
        // Size handed to the call, with the terminator counted in, so a name of length n needs n +
        // 1.
        stlInt32    mSize;
        stlStatus   mStatus;
        std::string mText;
    };
    const Case sCases[] =
    {
        { (stlInt32)sName.size() + 1, STL_SUCCESS, sName },
        { (stlInt32)sName.size(),     STL_FAILURE, sName.substr( 0, sName.size() - 1 ) },
        { 1,                          STL_FAILURE, "" },
    };

    for( const Case & sCase : sCases )
    {
        stlChar sBuffer[256];

        SCOPED_TRACE( sCase.mSize );
        STL_INIT_ERROR_STACK( &mErrorStack );
        // The fill makes stray writes visible. It also leaves no terminator in the buffer, so the
        // string comparison holds only if the call terminates its text, even when it cuts it.
        memset( sBuffer, 'Z', sizeof( sBuffer ) );
        EXPECT_EQ( stlGetUserNameByUserID( sBuffer, sCase.mSize, 0, &mErrorStack ), sCase.mStatus );
        EXPECT_EQ( std::string( sBuffer ), sCase.mText );
        // The first byte beyond the stated size must keep its fill: with size 4, "roo" and the
        // terminator take indexes 0 to 3 and index 4 stays 'Z'.
        EXPECT_EQ( sBuffer[sCase.mSize], 'Z' );
        if( sCase.mStatus == STL_FAILURE )
        {
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_TRUNCATION );
            EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Truncation occurred on I/O operation" );
        }
    }

    /* a size of 0 writes nothing at all */
    stlChar sByte = 'Z';
    STL_INIT_ERROR_STACK( &mErrorStack );
    EXPECT_EQ( stlGetHomeDirByUserName( &sByte, 0, sName.c_str(), &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( sByte, 'Z' );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_TRUNCATION );

    stlChar sHomeBuffer[4096];
    STL_INIT_ERROR_STACK( &mErrorStack );
    // The size equals the text length, one byte short because of the terminator, so "/root" with
    // size 5 gives "/roo". The step needs an account whose home directory is not empty.
    EXPECT_EQ( stlGetHomeDirByUserName( sHomeBuffer, (stlInt32)sHome.size(), sName.c_str(), &mErrorStack ),
               STL_FAILURE );
    EXPECT_EQ( std::string( sHomeBuffer ), sHome.substr( 0, sHome.size() - 1 ) );
}

/*
 * Environment variables
 */
class EnvTest : public ErrorStackTest
{
protected:
    // Runs even when a fatal assertion has ended the test body early, so the variable does not
    // leak into a later test.
    void TearDown() override
    {
        unsetenv( "STL_ENV_TEST_VAR" );
    }
};

// Walks value lengths around the buffer size. A value is reported as found only when it was copied
// whole; a cut value gives a failure with the found flag false, although the variable is set.
TEST_F( EnvTest, ValueIsCopiedWhenItFitsAndCutWithTruncationWhenNot )
{
    struct Case
    {
        stlInt32    mValueLength;   /* -1: the variable is not set */
        stlInt32    mSize;
        stlStatus   mStatus;
        stlBool     mFound;
        stlInt32    mCopied;        /* characters in the buffer afterwards, -1 untouched */
    };
    // Size 128 holds 127 characters and the terminator, so length 127 passes and length 128 is cut
    // to 127. Size 1 has room for the terminator alone, and size 0 writes nothing. A variable that
    // is not set is a success with the flag false and the buffer untouched.
    const Case sCases[] =
    {
        { 127, 128, STL_SUCCESS, STL_TRUE,  127 },
        { 128, 128, STL_FAILURE, STL_FALSE, 127 },
        { 500, 128, STL_FAILURE, STL_FALSE, 127 },
        { 0,   128, STL_SUCCESS, STL_TRUE,  0 },
        { 0,   1,   STL_SUCCESS, STL_TRUE,  0 },
        { 1,   1,   STL_FAILURE, STL_FALSE, 0 },
        { 1,   0,   STL_FAILURE, STL_FALSE, -1 },
        { -1,  128, STL_SUCCESS, STL_FALSE, -1 },
    };

    for( const Case & sCase : sCases )
    {
        stlChar     sBuffer[600];
        // Starts true, so the cases that expect false pass only if the call writes the flag.
        stlBool     sFound = STL_TRUE;
        std::string sValue;

        SCOPED_TRACE( "length " + std::to_string( sCase.mValueLength ) + " size " +
                      std::to_string( sCase.mSize ) );
        STL_INIT_ERROR_STACK( &mErrorStack );
        for( stlInt32 i = 0; i < sCase.mValueLength; i++ )
        {
            // The repeating alphabet makes a copy from a wrong position visible, which a run of
            // one letter would hide. A length of 0 or -1 leaves the value empty.
            sValue += (char)( 'a' + i % 26 );
        }
        if( sCase.mValueLength < 0 )
        {
            unsetenv( "STL_ENV_TEST_VAR" );
        }
        else
        {
            // The last argument asks for replacement. The previous case usually leaves the
            // variable set, and without it the old value would stay.
            setenv( "STL_ENV_TEST_VAR", sValue.c_str(), 1 );
        }
        memset( sBuffer, 'Z', sizeof( sBuffer ) );
        // Bounds the string built from the buffer below: should a call leave out its terminator,
        // reading stops at the last byte of the array.
        sBuffer[sizeof( sBuffer ) - 1] = '\0';

        EXPECT_EQ( stlGetEnv( sBuffer, sCase.mSize, "STL_ENV_TEST_VAR", &sFound, &mErrorStack ),
                   sCase.mStatus );
        EXPECT_EQ( sFound, sCase.mFound );
        if( sCase.mCopied >= 0 )
        {
            EXPECT_EQ( std::string( sBuffer ), sValue.substr( 0, sCase.mCopied ) );
        }
        else
        {
            EXPECT_EQ( sBuffer[0], 'Z' );
        }
        if( sCase.mStatus == STL_FAILURE )
        {
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_TRUNCATION );
        }
        else
        {
            // A variable that is not set counts as an answer and not as an error, so nothing may
            // be pushed for it.
            EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
        }
    }
}

TEST_F( EnvTest, SetAddsOrReplacesAndRefusesInvalidNames )
{
    stlChar sBuffer[64];
    stlBool sFound = STL_FALSE;

    // Makes sure the first call below adds the variable and the second replaces it.
    unsetenv( "STL_ENV_TEST_VAR" );
    ASSERT_EQ( stlSetEnv( "STL_ENV_TEST_VAR", "first", &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( getenv( "STL_ENV_TEST_VAR" ), "first" );
    ASSERT_EQ( stlSetEnv( "STL_ENV_TEST_VAR", "second value", &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( getenv( "STL_ENV_TEST_VAR" ), "second value" );
    ASSERT_EQ( stlGetEnv( sBuffer, sizeof( sBuffer ), "STL_ENV_TEST_VAR", &sFound, &mErrorStack ),
               STL_SUCCESS );
    EXPECT_TRUE( sFound );
    EXPECT_STREQ( sBuffer, "second value" );

    // setenv refuses an empty name and a name containing '=' with EINVAL, which is 22 on Linux,
    // and that number appears in the detail text.
    for( const char * sBadName : { "", "A=B" } )
    {
        SCOPED_TRACE( sBadName );
        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( stlSetEnv( sBadName, "x", &mErrorStack ), STL_FAILURE );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
        EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Invalid argument" );
        EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stiSetEnv() returned errno(22)" );
    }
    // The refused "A=B" must not have been taken as an assignment to A. This holds only if the
    // test process was started without a variable of that name.
    EXPECT_EQ( getenv( "A" ), nullptr );
}

// EXPECT_DEATH runs the call in a child process and matches its standard error, so neither the
// abort nor a change to PATH reaches the other tests.
TEST( stlDelEnvDeathTest, RemovingAVariableIsAFatalAssertion )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    EXPECT_DEATH( stlDelEnv( "PATH", &sErrorStack ), "ASSERT\\(" );
}

/*
 * Resource limits and processors
 */
using LimitTest = ErrorStackTest;

// Compares both values of three resources with getrlimit, then lowers the current open-file limit,
// reads it back and restores it.
TEST_F( LimitTest, LimitsReadAsTheSystemReportsThemAndSetRoundTrips )
{
    for( stlInt32 sResource : { STL_RESOURCE_OPEN_FILES, STL_RESOURCE_CORE_SIZE, STL_RESOURCE_STACK_SIZE } )
    {
        stlResourceLimit sLimit;
        struct rlimit    sOracle;

        SCOPED_TRACE( sResource );
        ASSERT_EQ( stsGetResourceLimit( sResource, &sLimit, &mErrorStack ), STL_SUCCESS );
        // The library's resource constant is cast straight to the type glibc's getrlimit takes in
        // C++, so the test also depends on the constants having the system's own numbers.
        ASSERT_EQ( getrlimit( (__rlimit_resource_t)sResource, &sOracle ), 0 );
        EXPECT_EQ( sLimit.mCurrent, (stlUInt64)sOracle.rlim_cur );
        EXPECT_EQ( sLimit.mMax, (stlUInt64)sOracle.rlim_max );
    }

    stlResourceLimit sSaved;
    stlResourceLimit sLower;
    stlResourceLimit sRead;

    ASSERT_EQ( stsGetResourceLimit( STL_RESOURCE_OPEN_FILES, &sSaved, &mErrorStack ), STL_SUCCESS );
    sLower = sSaved;
    // Picks a value below the present one: 1024 gives min(1024, 200) - 1 = 199, and 100 gives 99.
    // Only the current limit moves; a process without privileges could not raise a lowered maximum
    // again.
    sLower.mCurrent = STL_MIN( sSaved.mCurrent, (stlUInt64)200 ) - 1;
    ASSERT_EQ( stsSetResourceLimit( STL_RESOURCE_OPEN_FILES, &sLower, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stsGetResourceLimit( STL_RESOURCE_OPEN_FILES, &sRead, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sRead.mCurrent, sLower.mCurrent );
    // The limit applies to the whole process, so later tests would otherwise run with fewer
    // descriptors.
    ASSERT_EQ( stsSetResourceLimit( STL_RESOURCE_OPEN_FILES, &sSaved, &mErrorStack ), STL_SUCCESS );
}

TEST_F( LimitTest, FailuresMapToInvalidArgumentOrPermissionDenied )
{
    stlResourceLimit sLimit;

    ASSERT_EQ( stsGetResourceLimit( 9999, &sLimit, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stsGetResourceLimit : invalid argument" );

    /* current above maximum */
    STL_INIT_ERROR_STACK( &mErrorStack );
    // This reading supplies the maximum for the bad pair below and is the reference for the final
    // check that nothing changed.
    ASSERT_EQ( stsGetResourceLimit( STL_RESOURCE_OPEN_FILES, &sLimit, &mErrorStack ), STL_SUCCESS );
    // With a maximum of 4096 this asks for current 4096 and maximum 4095, a pair that setrlimit
    // rejects as invalid.
    stlResourceLimit sBad = { sLimit.mMax, sLimit.mMax - 1 };
    ASSERT_EQ( stsSetResourceLimit( STL_RESOURCE_OPEN_FILES, &sBad, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stsSetResourceLimit : invalid argument" );

    /* open files can never go unlimited, not even for root (fs.nr_open) */
    STL_INIT_ERROR_STACK( &mErrorStack );
    stlResourceLimit sUnlimited = { STL_RESOURCE_LIMIT_INFINITY, STL_RESOURCE_LIMIT_INFINITY };
    ASSERT_EQ( stsSetResourceLimit( STL_RESOURCE_OPEN_FILES, &sUnlimited, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_ACCESS );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Permission denied 'setrlimit'" );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "stsSetResourceLimit : Permission denied" );

    stlResourceLimit sAfter;
    ASSERT_EQ( stsGetResourceLimit( STL_RESOURCE_OPEN_FILES, &sAfter, &mErrorStack ), STL_SUCCESS );
    // Both refused settings must have left the limit as it was read before them, with neither half
    // applied.
    EXPECT_EQ( sAfter.mCurrent, sLimit.mCurrent );
    EXPECT_EQ( sAfter.mMax, sLimit.mMax );
}

TEST_F( LimitTest, CpuCountIsTheOnlineProcessorCount )
{
    stlInt64 sCount = 0;

    ASSERT_EQ( stsGetCpuInfo( &sCount, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sCount, sysconf( _SC_NPROCESSORS_ONLN ) );
    // sysconf reports a failure as -1, and a count of -1 would then pass the comparison above.
    // This check rules that out, along with a count left at its initial 0.
    EXPECT_GE( sCount, 1 );
}

/*
 * Dynamically loaded libraries
 */
using LibraryTest = ErrorStackTest;

// Goes through the whole life of a library handle: open, find a symbol, call it, close. The call
// shows that the address is usable, which a check for a non-null pointer would not.
TEST_F( LibraryTest, OpenFindCallAndClose )
{
    stlDsoHandle    sLibrary = NULL;
    stlDsoSymHandle sSymbol  = NULL;

    ASSERT_EQ( stlOpenLibrary( "libm.so.6", &sLibrary, &mErrorStack ), STL_SUCCESS );
    ASSERT_NE( sLibrary, nullptr );
    ASSERT_EQ( stlGetSymbol( sLibrary, "cos", &sSymbol, &mErrorStack ), STL_SUCCESS );
    ASSERT_NE( sSymbol, nullptr );

    double (*sCos)( double ) = reinterpret_cast<double (*)( double )>( sSymbol );
    EXPECT_EQ( sCos( 0.5 ), std::cos( 0.5 ) );

    // Closing comes after the last use of the function pointer, since the address may no longer be
    // mapped once the library is closed.
    EXPECT_EQ( stlCloseLibrary( sLibrary, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
}

// Counts by probing: fcntl with F_GETFD fails on a number that is not open. Probing opens nothing
// itself, so it does not disturb the count. Descriptors from 4096 upwards are not seen.
size_t CountOpenDescriptors()
{
    size_t sCount = 0;

    for( int sFd = 0; sFd < 4096; sFd++ )
    {
        if( fcntl( sFd, F_GETFD ) != -1 )
        {
            sCount++;
        }
    }
    return sCount;
}

TEST_F( LibraryTest, LoadingLeavesNoDescriptorOpen )
{
    stlDsoHandle sLibrary = NULL;
    size_t       sBefore  = CountOpenDescriptors();

    ASSERT_EQ( stlOpenLibrary( "libm.so.6", &sLibrary, &mErrorStack ), STL_SUCCESS );
    // Counted while the library is still loaded, so a descriptor that is released only on closing
    // would be noticed too.
    EXPECT_EQ( CountOpenDescriptors(), sBefore );
    EXPECT_EQ( stlCloseLibrary( sLibrary, &mErrorStack ), STL_SUCCESS );
}

TEST_F( LibraryTest, MissingLibraryNamesThePathLeavesANullHandleAndCanBeRetried )
{
    // Starts as a non-null address, so finding null afterwards shows that the failed open wrote
    // the handle.
    stlDsoHandle sLibrary = (stlDsoHandle)&sLibrary;

    ASSERT_EQ( stlOpenLibrary( "/nonexistent/libnothing.so", &sLibrary, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( sLibrary, nullptr );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_OPEN_LIBRARY );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "failed to open library (/nonexistent/libnothing.so)" );
    /* the loader's own text is the detail */
    EXPECT_NE( strstr( stlGetLastDetailErrorMessage( &mErrorStack ), "/nonexistent/libnothing.so" ), nullptr );
    EXPECT_NE( strstr( stlGetLastDetailErrorMessage( &mErrorStack ), "No such file or directory" ), nullptr );

    /* a null handle is refused, not handed to the loader */
    STL_INIT_ERROR_STACK( &mErrorStack );
    // The handle is null here because the failed open has set it so.
    EXPECT_EQ( stlCloseLibrary( sLibrary, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_CLOSE_LIBRARY );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "failed to close library" );

    STL_INIT_ERROR_STACK( &mErrorStack );
    // Reuses the same handle variable, to show that one failed open does not prevent the next from
    // succeeding.
    ASSERT_EQ( stlOpenLibrary( "libm.so.6", &sLibrary, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlCloseLibrary( sLibrary, &mErrorStack ), STL_SUCCESS );
}

TEST_F( LibraryTest, MissingSymbolNamesTheSymbolWithTheLoaderText )
{
    stlDsoHandle    sLibrary = NULL;
    // Not null at the start, so the null check after the failed lookup shows that the call cleared
    // it.
    stlDsoSymHandle sSymbol  = (stlDsoSymHandle)&sSymbol;

    ASSERT_EQ( stlOpenLibrary( "libm.so.6", &sLibrary, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetSymbol( sLibrary, "no_such_symbol_x9", &sSymbol, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( sSymbol, nullptr );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_GET_SYMBOL_ADDRESS );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "failed to get symbol address (no_such_symbol_x9)" );
    // Searches for a part of the detail only, because the loader may put the library's path in
    // front of this text.
    EXPECT_NE( strstr( stlGetLastDetailErrorMessage( &mErrorStack ), "undefined symbol: no_such_symbol_x9" ),
               nullptr );

    /* a later lookup on the same handle still works */
    STL_INIT_ERROR_STACK( &mErrorStack );
    EXPECT_EQ( stlGetSymbol( sLibrary, "sin", &sSymbol, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( stlCloseLibrary( sLibrary, &mErrorStack ), STL_SUCCESS );
}

}  // namespace
