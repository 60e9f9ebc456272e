/*
 * ztqStartupTest.cpp: cluster location (the location string, the location
 * file, the location service), member connection strings, the spread of
 * members over at most 64 jobs and the choice of the member to open from.
 * The commands against servers are golden cases; how often a cluster
 * start-up logs in to each member is checked here, against the peer's log.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>
#include <gtest/gtest.h>
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqLocation.h>
#include <ztqOdbcBridge.h>
#include <ztqSession.h>
#include <ztqStartup.h>
#include "velPeer.h"

namespace
{

// Takes the newest message from the stack, or "" when the stack is empty, so a test can compare
// the result or print it after a call that left no errors.
std::string LastMessage( stlErrorStack * aErrorStack )
{
    return ( stlGetErrorStackDepth( aErrorStack ) > 0 ) ? stlGetLastErrorMessage( aErrorStack ) : "";
}

// The tests built on this fixture share the global gZtqLocationMgr, which the location functions
// read and write instead of taking the location as an argument. A test sets the file, or the host
// and port, in that global and then asks for members, so the state has to be cleared between
// tests.
class LocationTest : public ::testing::Test
{
protected:
    void SetUp() override { STL_INIT_ERROR_STACK( &mErrorStack ); }

    void TearDown() override
    {
        // mPath is set when WriteIni made a file; the other tests leave it empty and have nothing
        // to delete.
        if( mPath.empty() == false )
        {
            unlink( mPath.c_str() );
        }
        // Zeroing the whole manager keeps one test's file, host or port out of the next. The
        // service tests, for example, set just host and port and count on mFile being empty.
        stlMemset( &gZtqLocationMgr, 0, sizeof( gZtqLocationMgr ) );
    }

    // Puts aText into a new temporary file and makes it the location file for the calls that
    // follow. An ASSERT that fails here returns from this helper alone; the calling test goes on.
    void WriteIni( const std::string & aText )
    {
        // mkstemp writes the generated name over the six X's, so the template has to be a writable
        // array and not a pointer to a literal.
        char sPath[] = "/tmp/ztqLocationXXXXXX";
        int  sFd     = mkstemp( sPath );
        ASSERT_GE( sFd, 0 );
        ASSERT_EQ( write( sFd, aText.data(), aText.size() ), (ssize_t)aText.size() );
        close( sFd );
        mPath = sPath;
        stlStrncpy( gZtqLocationMgr.mFile, sPath, sizeof( gZtqLocationMgr.mFile ) );
    }

    stlErrorStack mErrorStack;
    std::string   mPath;
};

TEST_F( LocationTest, LocationStringKeysIgnoreCaseAndAFileOrAHostWithAPortMakeItValid )
{
    struct Case
    {
        const char * mText;
        bool         mValid;
        const char * mFile;
        const char * mHost;
        unsigned     mPort;
        long long    mTimeout;
    };
    // Parsing succeeds for all of these, and validity is reported apart from it: a host without a
    // port or an empty FILE value is not enough. A part without "=" is passed over. The timeout is
    // given in the string in units a million times larger than the stored ones, so TimedOut=3
    // gives 3000000, and 5000000 stands when the key is absent.
    const Case sCases[] = {
        { "", false, "", "", 0, 5000000 },
        { "HOST=10.0.0.1", false, "", "10.0.0.1", 0, 5000000 },
        { "host=10.0.0.1;port=65535;SERVICE=svc", true, "", "10.0.0.1", 65535, 5000000 },
        { "FILE=/etc/members.ini", true, "/etc/members.ini", "", 0, 5000000 },
        { "FILE=;HOST=h", false, "", "h", 0, 5000000 },
        { "PORT=40000;TimedOut=3;HOST=h;", true, "", "h", 40000, 3000000 },
        { "NOEQUALS;HOST=h;PORT=1", true, "", "h", 1, 5000000 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        // Starting from STL_TRUE shows that the parser itself writes STL_FALSE for the invalid
        // strings.
        stlBool sValid = STL_TRUE;
        ASSERT_EQ( ztqParseLocationString( sCase.mText, &sValid, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sValid == STL_TRUE, sCase.mValid );
        EXPECT_STREQ( gZtqLocationMgr.mFile, sCase.mFile );
        EXPECT_STREQ( gZtqLocationMgr.mHost, sCase.mHost );
        EXPECT_EQ( gZtqLocationMgr.mPort, sCase.mPort );
        EXPECT_EQ( gZtqLocationMgr.mTimeout, sCase.mTimeout );
    }
}

TEST_F( LocationTest, APortOrTimeoutThatIsNoNumberFailsWithTheConversionError )
{
    // The refused numbers are plain text, digits with a tail (12x), a negative timeout, and the
    // two values just outside the port range 1 to 65535. Port 0 is an error when written out,
    // although a missing PORT merely leaves the location invalid.
    const char * sCases[] = { "HOST=h;PORT=abc", "HOST=h;PORT=12x", "TIMEDOUT=-1", "HOST=h;PORT=65536",
                              "HOST=h;PORT=0" };

    for( const char * sText : sCases )
    {
        SCOPED_TRACE( sText );
        stlBool sValid = STL_TRUE;
        // Without a fresh stack for each string, the depth check below would pass on errors left
        // by the string before it.
        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( ztqParseLocationString( sText, &sValid, &mErrorStack ), STL_FAILURE );
        EXPECT_EQ( sValid, STL_FALSE );
        EXPECT_GT( stlGetErrorStackDepth( &mErrorStack ), 0 );
    }
}

TEST_F( LocationTest, TheFileGivesPortsAsWrittenAndNamesWhatIsWrong )
{
    // The ports stand on both sides of the accepted range: 1024 (M7) and 65535 (M4) are taken, 80
    // (M2) and 65536 (M5) are refused. M3 has no PORT at all, and M6 has one that is not a number.
    WriteIni( "[M1]\nPORT=40817\nDB_HOME=/db/m1\n[M2]\nPORT=80\n[M3]\nDB_HOME=/db/m3\n"
              "[M4]\nPORT=65535\n[M5]\nPORT=65536\n[M6]\nPORT=22x\n[M7]\nPORT=1024\n" );

    struct Case
    {
        const char * mMember;
        bool         mOk;
        unsigned     mPort;
        const char * mDbHome;
        const char * mMessage;
    };
    // The message quotes the file's path, which is known only at run time. The string must outlive
    // sCases, which keeps a pointer into it, and its closing blank is part of the expected text.
    std::string sMissing = "not exist member 'M9' in file - '" + mPath + "' ";
    // "m4" finds section [M4], so member names are looked up without regard to case. A missing
    // DB_HOME is no error and gives an empty home, while a missing PORT fails with a message of
    // its own.
    const Case sCases[] = {
        { "M1", true, 40817, "/db/m1", "" },
        { "m4", true, 65535, "", "" },
        { "M7", true, 1024, "", "" },
        { "M2", false, 0, "", "invalid locator ini property - 'PORT=80'" },
        { "M5", false, 0, "", "invalid locator ini property - 'PORT=65536'" },
        { "M3", false, 0, "", "invalid locator ini property - 'not exist property PORT'" },
        { "M9", false, 0, "", sMissing.c_str() },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mMember );
        stlUInt16 sPort = 0;
        // The buffer starts with old text so that a member without DB_HOME passes only if the
        // lookup empties it.
        stlChar   sDbHome[ZTQ_DB_HOME_SIZE] = "left over";
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( ztqGetMemberLocation( sCase.mMember, &sPort, sDbHome, &mErrorStack ),
                   sCase.mOk ? STL_SUCCESS : STL_FAILURE );
        if( sCase.mOk )
        {
            EXPECT_EQ( sPort, sCase.mPort );
            EXPECT_STREQ( sDbHome, sCase.mDbHome );
        }
        else
        {
            EXPECT_EQ( LastMessage( &mErrorStack ), sCase.mMessage );
        }
    }

    // M6 is checked apart from the table because its error is told by code and not by message. It
    // calls the file lookup directly, without the choice between file and service that
    // ztqGetMemberLocation makes.
    STL_INIT_ERROR_STACK( &mErrorStack );
    stlUInt16 sPort = 0;
    stlChar   sDbHome[ZTQ_DB_HOME_SIZE];
    EXPECT_EQ( ztqGetLocationFromFile( "M6", &sPort, sDbHome, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_STRING_IS_NOT_NUMBER );
}

TEST_F( LocationTest, TheLocationServiceAnswersAMembersPortAndHome )
{
    velPeer sPeer;
    ASSERT_TRUE( sPeer.start( { "--lp-member", "M2=127.0.0.1:65000:/db/m2", "--lp-member", "M3=127.0.0.1:1025" },
                              true ) );
    // With mFile empty, the host and port send the lookup to the service. The port has to be read
    // from the peer after it has started.
    stlStrncpy( gZtqLocationMgr.mHost, "127.0.0.1", sizeof( gZtqLocationMgr.mHost ) );
    gZtqLocationMgr.mPort = (stlUInt16)sPeer.locatorPort();

    struct Case
    {
        const char * mMember;
        unsigned     mPort;
        const char * mDbHome;
    };
    // A member the service does not know is a success with port 0 and an empty home, unlike the
    // file lookup, which fails for a missing member. Callers therefore have to look at the port as
    // well as the status.
    const Case sCases[] = { { "M2", 65000, "/db/m2" }, { "M3", 1025, "" }, { "UNKNOWN", 0, "" } };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mMember );
        // Port 1 and the old text are answers the peer never gives here, so an output left
        // unwritten shows up as a mismatch.
        stlUInt16 sPort = 1;
        stlChar   sDbHome[ZTQ_DB_HOME_SIZE] = "left over";
        ASSERT_EQ( ztqGetMemberLocation( sCase.mMember, &sPort, sDbHome, &mErrorStack ), STL_SUCCESS )
            << LastMessage( &mErrorStack );
        EXPECT_EQ( sPort, sCase.mPort );
        EXPECT_STREQ( sDbHome, sCase.mDbHome );
    }
}

/*
 * A location service whose answer ends in an empty fragment (it flushed
 * its datagram before sending the last one), however its fragments
 * arrive: the member is located as from a one-datagram answer.
 */
TEST_F( LocationTest, AnswerEndingInAnEmptyFragmentLocatesTheMember )
{
    // A home of 1009 characters (9 for "/cluster/" and 1000 for the d's) makes M4's answer long,
    // while M5's stays short, so fragments are put together for both sizes. The value must come
    // back whole, so ZTQ_DB_HOME_SIZE has to leave room for it and its terminator.
    const std::string sLongHome = "/cluster/" + std::string( 1000, 'd' );
    const std::vector<std::vector<std::string>> sFaultSets = {
        { "lp-fragment" },
        { "lp-fragment", "lp-reorder" },
        { "lp-fragment", "lp-duplicate" },
        { "lp-fragment", "lp-reorder", "lp-duplicate" },
    };

    for( const std::vector<std::string> & sFaults : sFaultSets )
    {
        std::vector<std::string> sArgs = { "--lp-member", "M4=127.0.0.1:61001:" + sLongHome,
                                           "--lp-member", "M5=127.0.0.1:61002" };
        std::string              sTrace;
        for( const std::string & sFault : sFaults )
        {
            // Each fault needs its own "--fault" argument, so a set with three faults adds six
            // words to the command line.
            sArgs.insert( sArgs.end(), { "--fault", sFault } );
            sTrace += sFault + " ";
        }
        SCOPED_TRACE( sTrace );
        velPeer sPeer;
        ASSERT_TRUE( sPeer.start( sArgs, true ) );
        stlStrncpy( gZtqLocationMgr.mHost, "127.0.0.1", sizeof( gZtqLocationMgr.mHost ) );
        // Each fault set runs against a new peer, so the port is taken again on each pass; the one
        // from the pass before belongs to a peer that is gone.
        gZtqLocationMgr.mPort = (stlUInt16)sPeer.locatorPort();

        struct Case
        {
            const char * mMember;
            unsigned     mPort;
            std::string  mDbHome;
        };
        const Case sCases[] = { { "M4", 61001, sLongHome }, { "M5", 61002, "" }, { "NOBODY", 0, "" } };
        for( const Case & sCase : sCases )
        {
            SCOPED_TRACE( sCase.mMember );
            STL_INIT_ERROR_STACK( &mErrorStack );
            stlUInt16 sPort = 1;
            stlChar   sDbHome[ZTQ_DB_HOME_SIZE] = "left over";
            ASSERT_EQ( ztqGetMemberLocation( sCase.mMember, &sPort, sDbHome, &mErrorStack ), STL_SUCCESS )
                << LastMessage( &mErrorStack );
            EXPECT_EQ( sPort, sCase.mPort );
            EXPECT_EQ( std::string( sDbHome ), sCase.mDbHome );
        }
    }
}

/*
 * Members located together (every request out before the first answer is
 * read) get what asking one by one gets, in their own order; a service that
 * answers wrongly fails the lot with the first member's errors alone.
 */
TEST_F( LocationTest, MembersLocatedTogetherGetWhatEachAloneGets )
{
    // M2 stands twice and an unknown name sits in the middle. Answers matched to the wrong member,
    // or given to just one of two equal names, would then show in the slots that follow.
    const char * sNames[] = { "M2", "UNKNOWN", "M3", "M2" };
    stlRegionMem sRegion;
    ASSERT_EQ( stlCreateRegionAllocator( &sRegion, ZTQ_REGION_INIT_SIZE, ZTQ_REGION_NEXT_SIZE, &mErrorStack ),
               STL_SUCCESS );

    // The first round compares the values found, the second the errors. Both use the same region,
    // which is cleared after each round and destroyed once at the end.
    for( bool sWrongVersion : { false, true } )
    {
        SCOPED_TRACE( sWrongVersion ? "wrong version" : "sound answers" );
        velPeer sPeer;
        std::vector<std::string> sArgs = { "--lp-member", "M2=127.0.0.1:65000:/db/m2",
                                           "--lp-member", "M3=127.0.0.1:1025" };
        if( sWrongVersion )
        {
            sArgs.insert( sArgs.end(), { "--fault", "lp-wrong-version" } );
        }
        ASSERT_TRUE( sPeer.start( sArgs, true ) );
        stlStrncpy( gZtqLocationMgr.mHost, "127.0.0.1", sizeof( gZtqLocationMgr.mHost ) );
        gZtqLocationMgr.mPort = (stlUInt16)sPeer.locatorPort();

        ztqParallelMember   sMembers[STL_ARRAY_SIZE( sNames )];
        ztqParallelMember * sList[STL_ARRAY_SIZE( sNames )];
        for( size_t i = 0; i < STL_ARRAY_SIZE( sNames ); i++ )
        {
            stlMemset( &sMembers[i], 0, sizeof( sMembers[i] ) );
            stlStrncpy( sMembers[i].mAddress.mName, sNames[i], sizeof( sMembers[i].mAddress.mName ) );
            // Old text in mDbHome shows that the joint lookup empties the home of M3 and of
            // UNKNOWN, as the single lookup does.
            stlStrncpy( sMembers[i].mAddress.mDbHome, "left over", sizeof( sMembers[i].mAddress.mDbHome ) );
            sList[i] = &sMembers[i];
        }

        stlErrorStack sTogether;
        STL_INIT_ERROR_STACK( &sTogether );
        stlStatus sStatus = ztqLocateMembers( sList, STL_ARRAY_SIZE( sNames ), &sRegion, &sTogether );

        // The single lookups write to a stack of their own so that the two sets of errors can be
        // laid side by side.
        stlErrorStack sAlone;
        STL_INIT_ERROR_STACK( &sAlone );
        for( size_t i = 0; i < STL_ARRAY_SIZE( sNames ); i++ )
        {
            SCOPED_TRACE( sNames[i] );
            stlUInt16 sPort = 1;
            stlChar   sDbHome[ZTQ_DB_HOME_SIZE] = "left over";
            // The loop stops at the first member that fails alone, so sAlone holds that member's
            // errors and no others. Equal depths then prove that the joint call did not pile up
            // errors from the remaining members.
            if( ztqGetMemberLocation( sNames[i], &sPort, sDbHome, &sAlone ) != STL_SUCCESS )
            {
                EXPECT_EQ( sStatus, STL_FAILURE );
                EXPECT_EQ( stlGetErrorStackDepth( &sTogether ), stlGetErrorStackDepth( &sAlone ) );
                EXPECT_EQ( stlGetLastErrorCode( &sTogether ), stlGetLastErrorCode( &sAlone ) );
                EXPECT_EQ( LastMessage( &sTogether ), LastMessage( &sAlone ) );
                break;
            }
            ASSERT_EQ( sStatus, STL_SUCCESS ) << LastMessage( &sTogether );
            EXPECT_EQ( sMembers[i].mAddress.mPort, sPort );
            EXPECT_STREQ( sMembers[i].mAddress.mDbHome, sDbHome );
        }
        // Comparing the two ways is not enough, since both could fail on sound answers or both
        // accept the wrong version. This line ties the outcome to the round.
        EXPECT_EQ( sWrongVersion, sStatus == STL_FAILURE );
        STL_IGNORE( stlClearRegionMem( &sRegion ) );
    }

    STL_IGNORE( stlDestroyRegionAllocator( &sRegion ) );
}

TEST( MemberConnString, ValuesFromOutsideCanNeverAddOrOverrideAKey )
{
    struct Case
    {
        const char * mHost;
        const char * mDbHome;
        const char * mPassword;
        bool         mStartUp;
        const char * mExpected;
    };
    // A value that holds ";" or "}" is put in braces, and a "}" inside it is doubled: "/a}b;UID=x"
    // becomes "{/a}}b;UID=x}", one value and no second UID. An opening brace is not doubled. The
    // role words belong to the PWD value and so go inside the braces with the password. An empty
    // home leaves the DB_HOME key out.
    const Case sCases[] = {
        { "10.0.0.2", "/db/m2", "pw", false, "HOST=10.0.0.2;PORT=65535;DB_HOME=/db/m2;UID=SYS;PWD=pw AS SYSDBA;" },
        { "10.0.0.2", "", "pw", true, "HOST=10.0.0.2;PORT=65535;UID=SYS;PWD=pw AS SYSDBA WITH STARTUP;" },
        { "h;PWD=stolen", "", "pw", false, "HOST={h;PWD=stolen};PORT=65535;UID=SYS;PWD=pw AS SYSDBA;" },
        { "h", "/a}b;UID=x", "pw", false, "HOST=h;PORT=65535;DB_HOME={/a}}b;UID=x};UID=SYS;PWD=pw AS SYSDBA;" },
        { "h", "", "p;w{", false, "HOST=h;PORT=65535;UID=SYS;PWD={p;w{ AS SYSDBA};" },
    };
    stlErrorStack sErrorStack;
    stlChar       sSavedUser[ZTQ_MAX_USER_NAME_SIZE];
    stlChar       sSavedPassword[ZTQ_MAX_PASSWORD_SIZE];

    STL_INIT_ERROR_STACK( &sErrorStack );
    // The user name and password reach the connection string through globals, so the values found
    // here are kept and put back after the loop for the tests that run later.
    stlStrncpy( sSavedUser, gZtqUserName, sizeof( sSavedUser ) );
    stlStrncpy( sSavedPassword, gZtqPassword, sizeof( sSavedPassword ) );
    stlStrncpy( gZtqUserName, "SYS", sizeof( gZtqUserName ) );

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mExpected );
        stlChar sText[ZTQ_MAX_CONN_STRING_SIZE];
        stlStrncpy( gZtqPassword, sCase.mPassword, sizeof( gZtqPassword ) );
        ASSERT_EQ( ztqMakeMemberConnString( sText, sizeof( sText ), sCase.mDbHome, sCase.mHost, 65535,
                                            sCase.mStartUp ? STL_TRUE : STL_FALSE, &sErrorStack ), STL_SUCCESS );
        EXPECT_STREQ( sText, sCase.mExpected );
    }

    stlStrncpy( gZtqUserName, sSavedUser, sizeof( gZtqUserName ) );
    stlStrncpy( gZtqPassword, sSavedPassword, sizeof( gZtqPassword ) );
}

TEST( ParallelJobs, MembersSpreadOverAtMost64JobsInTheOrderAdded )
{
    struct Case
    {
        int mMembers;
        int mJobs;
        int mFirstJobMembers;
        int mLastJobMembers;
    };
    // Members are dealt out in turn over 64 jobs. With 65, the last one returns to job 0, giving 2
    // there and 1 in the last job. With 130 = 2 * 64 + 2, jobs 0 and 1 get a third member and the
    // last job has 2.
    const Case sCases[] = { { 0, 0, 0, 0 }, { 2, 2, 1, 1 }, { 3, 3, 1, 1 }, { 64, 64, 1, 1 },
                            { 65, 64, 2, 1 }, { 130, 64, 3, 2 } };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mMembers );
        static ztqParallelJobs sJobs;
        // The vector gets its full size at once because the jobs keep pointers to its elements;
        // growing it while adding would leave them dangling.
        std::vector<ztqParallelMember> sMembers( sCase.mMembers );

        // sJobs is static and carries over from case to case, so without this call the counts and
        // chains of the case before would still be there.
        ztqClearParallelJobs( &sJobs, ZTQ_PARALLEL_PHASE_SHUTDOWN );
        for( int i = 0; i < sCase.mMembers; i++ )
        {
            ztqClusterNode sNode = {};
            sNode.mAddress.mMemberId = i;
            ztqInitParallelJob( &sNode, &sMembers[i] );
            ztqAddParallelMember( &sJobs, &sMembers[i] );
        }

        EXPECT_EQ( ztqGetParallelJobCount( &sJobs ), sCase.mJobs );
        if( sCase.mJobs > 0 )
        {
            EXPECT_EQ( sJobs.mJob[0].mCount, sCase.mFirstJobMembers );
            EXPECT_EQ( sJobs.mJob[sCase.mJobs - 1].mCount, sCase.mLastJobMembers );
            EXPECT_EQ( sJobs.mJob[0].mFirst->mAddress.mMemberId, 0 );
            if( sCase.mMembers > 64 )
            {
                /* member 65 shares the first job, after member 1 */
                EXPECT_EQ( sJobs.mJob[0].mFirst->mNext->mAddress.mMemberId, 64 );
            }
        }
        // The jobs past the count must be empty, so the count and the per-job figures cannot
        // disagree.
        for( int i = sCase.mJobs; i < ZTQ_MAX_PARALLEL_JOBS; i++ )
        {
            EXPECT_EQ( sJobs.mJob[i].mCount, 0 );
        }
    }
}

// The choice takes two steps: the largest mScn[0] picks a group, then the largest mScn[1] within
// that group picks the member. The connected server settles a tie in either step if it is among
// those tied; otherwise the first member met wins.
TEST( ParallelJobs, TheOpenMemberHasTheLargestScnsAndTiesGoToTheConnectedServer )
{
    struct Member
    {
        long long          mGroup;
        long long          mId;
        unsigned long long mScn1;
        unsigned long long mScn2;
    };
    struct Case
    {
        const char *        mName;
        std::vector<Member> mMembers;
        long long           mConnectedId;
        long long           mChosenId;
    };
    // In the first case member 2 has the largest first part, 7, which picks group 2; there member
    // 3 wins with 9 against 1, although its own first part is just 6. In the second all three tie
    // on 7, so connected member 1 brings in group 1, where member 2 leads with 9 against 3, and
    // the 20 in group 2 does not count.
    const Case sCases[] = {
        { "the largest first part picks the group, its largest second part the member",
          { { 1, 1, 5, 9 }, { 2, 2, 7, 1 }, { 2, 3, 6, 9 } }, 1, 3 },
        { "tie on the first part: the connected server's group, then its second part",
          { { 1, 1, 7, 3 }, { 1, 2, 7, 9 }, { 2, 3, 7, 20 } }, 1, 2 },
        { "the connected server keeps the session when it also leads its group",
          { { 2, 3, 7, 9 }, { 1, 1, 7, 9 }, { 1, 2, 7, 4 } }, 1, 1 },
        { "without the connected server in a tie the first one met wins",
          { { 2, 3, 7, 2 }, { 1, 2, 7, 9 }, { 1, 1, 6, 9 } }, 1, 3 },
        { "the second part only counts within the chosen group",
          { { 1, 1, 9, 1 }, { 2, 2, 8, 99 } }, 2, 1 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        static ztqParallelJobs sJobs;
        std::vector<ztqParallelMember> sMembers( sCase.mMembers.size() );

        ztqClearParallelJobs( &sJobs, 0 );
        for( size_t i = 0; i < sCase.mMembers.size(); i++ )
        {
            ztqClusterNode sNode = {};
            sNode.mAddress.mGroupId  = sCase.mMembers[i].mGroup;
            sNode.mAddress.mMemberId = sCase.mMembers[i].mId;
            ztqInitParallelJob( &sNode, &sMembers[i] );
            // The two numbers are written into the member after its set-up from the node, in the
            // place where ztqChooseOpenMember reads them.
            sMembers[i].mScn[0] = sCase.mMembers[i].mScn1;
            sMembers[i].mScn[1] = sCase.mMembers[i].mScn2;
            ztqAddParallelMember( &sJobs, &sMembers[i] );
        }

        ztqParallelMember * sChosen = ztqChooseOpenMember( &sJobs, sCase.mConnectedId );
        ASSERT_NE( sChosen, nullptr );
        EXPECT_EQ( sChosen->mAddress.mMemberId, sCase.mChosenId );
    }
}

TEST( ParallelJobs, OpenStatusTextsMapWithoutRegardToCase )
{
    // The whole text has to match: "OPENED" is not taken for "OPEN", and a second blank in "LOCAL
    // OPEN" makes it unknown. Unknown and empty texts give 0, which no real status uses.
    const std::pair<const char *, int> sCases[] = {
        { "STARTED", 1 }, { "mounted", 2 }, { "Local Open", 3 }, { "OPEN", 4 }, { "OPENED", 0 }, { "", 0 },
        { "LOCAL  OPEN", 0 } };

    for( const auto & sCase : sCases )
    {
        EXPECT_EQ( ztqOpenStatusOf( sCase.first ), sCase.second ) << sCase.first;
    }
}

/*
 * A cluster of three members on three listeners of one peer, all down: the
 * start-up reaches each member in three phases (mount, recover, open) but
 * logs in to it only in the first phase it takes part in (the login refused
 * before the one WITH STARTUP included), and leaves it once.
 */
TEST( ClusterStartup, EachMemberIsLoggedInToOncePerCommand )
{
    char sDir[] = "/tmp/ztqClusterStartupXXXXXX";
    ASSERT_NE( mkdtemp( sDir ), nullptr );
    const std::string sRules = std::string( sDir ) + "/rules.json";
    const std::string sLog   = std::string( sDir ) + "/commands.log";
    const std::string sIni   = std::string( sDir ) + "/odbc.ini";

    // The stream is a temporary, closed at the end of the statement, so the rules are complete on
    // disk before the peer starts. The ports are written as "@0" to "@2", by listener, because the
    // real numbers are not known yet.
    std::ofstream( sRules ) <<
        "{\"cluster\": {\"members\": ["
        "{\"name\": \"M1\", \"group\": 1, \"id\": 1, \"listener\": 0, \"scn\": \"7.3\"},"
        "{\"name\": \"M2\", \"group\": 1, \"id\": 2, \"listener\": 1, \"scn\": \"7.3\"},"
        "{\"name\": \"M3\", \"group\": 2, \"id\": 3, \"listener\": 2, \"scn\": \"5.1\"}]},"
        " \"locator\": {\"members\": {\"M1\": {\"host\": \"127.0.0.1\", \"port\": \"@0\"},"
        " \"M2\": {\"host\": \"127.0.0.1\", \"port\": \"@1\"}, \"M3\": {\"host\": \"127.0.0.1\", \"port\": \"@2\"}}}}";

    velPeer sPeer;
    ASSERT_TRUE( sPeer.start( { "--user", "U1=secret", "--state", "DOWN", "--rules", sRules, "--log", sLog,
                                "--server", "DOWN", "--server", "DOWN", "--lp-service", "SVC=M1" }, true ) );
    // This file has to wait until the peer runs, as it needs the peer's real ports. The CLUSTER
    // entry names the LOCATOR entry, through which the other members are found.
    std::ofstream( sIni ) << "[CLUSTER]\nHOST=127.0.0.1\nPORT=" << sPeer.port()
                          << "\nLOCATOR_DSN=LOCATOR\n[LOCATOR]\nHOST=127.0.0.1\nPORT=" << sPeer.locatorPort()
                          << "\nSERVICE=SVC\n";

    // A later setenv may invalidate what getenv returned, so the texts are copied. The pointers
    // are used afterwards just to tell a variable that was unset from one that was empty.
    const char * sSavedIni    = getenv( "ODBCINI" );
    const char * sSavedSysIni = getenv( "ODBCSYSINI" );
    std::string  sKeptIni     = sSavedIni ? sSavedIni : "";
    std::string  sKeptSysIni  = sSavedSysIni ? sSavedSysIni : "";
    setenv( "ODBCINI", sIni.c_str(), 1 );
    setenv( "ODBCSYSINI", sDir, 1 );

    stlErrorStack sErrorStack;
    stlRegionMem  sRegion;
    stlDsoHandle  sLibrary = nullptr;
    STL_INIT_ERROR_STACK( &sErrorStack );
    ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
    ASSERT_EQ( stlCreateRegionAllocator( &sRegion, ZTQ_REGION_INIT_SIZE, ZTQ_REGION_NEXT_SIZE, &sErrorStack ),
               STL_SUCCESS );
    ASSERT_EQ( ztqOpenDriver( "", &sLibrary, &sErrorStack ), STL_SUCCESS );
    // The command takes its connection from these globals: the data source is the CLUSTER section
    // written above, and the user and password match the peer's "--user" argument.
    gZtqAdmin = STL_TRUE;
    stlStrncpy( gZtqDsn, "CLUSTER", sizeof( gZtqDsn ) );
    stlStrncpy( gZtqUserName, "U1", sizeof( gZtqUserName ) );
    stlStrncpy( gZtqPassword, "secret", sizeof( gZtqPassword ) );

    ztqCmdStartupTree sTree = { ZTQ_CMD_TYPE_STARTUP, ZTQ_STARTUP_PHASE_OPEN, ZTQ_STARTUP_OPEN_LOCAL,
                                ZTQ_TARGET_CLUSTER };
    testing::internal::CaptureStdout();
    stlStatus sStatus = ztqCmdStartup( (ztqCmdTree *)&sTree, (stlChar *)"", &sRegion, &sErrorStack );
    std::string sOut = testing::internal::GetCapturedStdout();
    // The checks from here on are EXPECT and not ASSERT, so a failed start-up still runs the
    // clean-up and restores the environment.
    EXPECT_EQ( sStatus, STL_SUCCESS ) << LastMessage( &sErrorStack );
    EXPECT_NE( sOut.find( "Startup success" ), std::string::npos ) << sOut;

    STL_INIT_ERROR_STACK( &sErrorStack );
    // Closing goes in the reverse order of opening: database, driver, then region. It also comes
    // before the log is read.
    STL_IGNORE( ztqCloseDatabase( &sErrorStack ) );
    STL_IGNORE( ztqCloseDriver( sLibrary, &sErrorStack ) );
    STL_IGNORE( stlDestroyRegionAllocator( &sRegion ) );
    gZtqAdmin = STL_FALSE;
    gZtqDsn[0] = gZtqUserName[0] = gZtqPassword[0] = '\0';
    // A variable that was not set before is removed again, since setting it to an empty text would
    // be a different state.
    if( sSavedIni != nullptr ) { setenv( "ODBCINI", sKeptIni.c_str(), 1 ); } else { unsetenv( "ODBCINI" ); }
    if( sSavedSysIni != nullptr ) { setenv( "ODBCSYSINI", sKeptSysIni.c_str(), 1 ); } else { unsetenv( "ODBCSYSINI" ); }

    /* connection, code, name, wire sid, sid, text, listener port; tab-separated */
    std::map<int, std::map<std::string, int>> sCommands;
    std::ifstream sLogFile( sLog );
    for( std::string sLine; std::getline( sLogFile, sLine ); )
    {
        std::vector<std::string> sFields;
        std::stringstream        sStream( sLine );
        for( std::string sField; std::getline( sStream, sField, '\t' ); )
        {
            sFields.push_back( sField );
        }
        if( sFields.size() >= 7 )
        {
            // The counts are kept by listener port and then by command name. The port is taken as
            // the last field and not by its index, so a tab inside the command text cannot shift
            // it; the name stands before the text and keeps its place.
            sCommands[std::atoi( sFields.back().c_str() )][sFields[2]]++;
        }
    }
    // The ports are read while the peer still runs. They belong to the two extra servers, so the
    // member reached through the CLUSTER entry is not counted below.
    const int sMemberPorts[] = { sPeer.serverPort( 0 ), sPeer.serverPort( 1 ) };
    sPeer.stop();
    unlink( sRules.c_str() );
    unlink( sLog.c_str() );
    unlink( sIni.c_str() );
    rmdir( sDir );

    /* the other members: refused without STARTUP, then logged in WITH STARTUP for all three phases */
    for( int sPort : sMemberPorts )
    {
        SCOPED_TRACE( sPort );
        // Looking up a missing port or name in the map adds it with count 0, so a member that was
        // never reached fails the comparisons and does not stop the test.
        std::map<std::string, int> & sMember = sCommands[sPort];
        EXPECT_EQ( sMember["Connect"], 2 );
        EXPECT_EQ( sMember["Disconnect"], 1 );
        EXPECT_EQ( sMember["ExecDirect"], 7 );   /* each phase its status, then MOUNT; RECOVER and the SCN; OPEN */
    }
}

} // namespace
