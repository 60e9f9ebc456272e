/*
 * cmlStaticAreaTest.cpp: the static-area record file: where it is looked
 * for, saving and loading it, and what a missing or short file gives.
 */
#include <string>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cml.h>

namespace
{

// Saves and loads a fixed-size record through the real file system and checks the path chosen, the
// file's mode and the error codes. Each test works in its own temporary root, where makeDataDir()
// prepares a directory with the conf subdirectory that the file goes into. The data directory
// variable belongs to the whole process, so its old value is kept in SetUp() and put back in
// TearDown().
class StaticAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        char sTemplate[] = "/tmp/cmlareaXXXXXX";
        ASSERT_NE( mkdtemp( sTemplate ), nullptr );
        mRoot = sTemplate;
        const char * sOld = getenv( CML_DATA_DIRECTORY_ENV );
        mHadData = ( sOld != nullptr );
        if( mHadData )
        {
            // Copied into a string because a later setenv() may invalidate the pointer returned by
            // getenv().
            mOldData = sOld;
        }
        for( int i = 0; i < CML_STATIC_AREA_INFO_SIZE; i++ )
        {
            // Bytes run 1, 4, 7 and so on and repeat only after 256 positions, so shifted or
            // partly read data would not compare equal.
            mRecord[i] = (char)( i * 3 + 1 );
        }
    }

    void TearDown() override
    {
        if( mHadData )
        {
            setenv( CML_DATA_DIRECTORY_ENV, mOldData.c_str(), 1 );
        }
        else
        {
            unsetenv( CML_DATA_DIRECTORY_ENV );
        }
        std::string sCommand = "rm -rf '" + mRoot + "'";
        ASSERT_EQ( system( sCommand.c_str() ), 0 );
    }

    /* <aDir>/conf, ready for the file */
    std::string makeDataDir( const std::string & aDir )
    {
        std::string sPath = mRoot + aDir;
        std::string sCommand = "mkdir -p '" + sPath + "/conf'";
        EXPECT_EQ( system( sCommand.c_str() ), 0 );
        return sPath;
    }

    stlErrorStack mErrorStack;
    std::string   mRoot;
    bool          mHadData = false;
    std::string   mOldData;
    char          mRecord[CML_STATIC_AREA_INFO_SIZE];
};

TEST_F( StaticAreaTest, SaveCreatesTheFileOwnerOnlyAndLoadReadsItBack )
{
    std::string sDir = makeDataDir( "/abs" );
    std::string sFile = sDir + "/conf/shmstatic_info";
    char        sRead[CML_STATIC_AREA_INFO_SIZE];

    // Loading before any save gives the missing-file error. The argument ends in a slash, while
    // the path expected in the message has just one before "conf".
    EXPECT_EQ( cmlLoadStaticAreaInfo( ( sDir + "/" ).c_str(), sRead, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), CML_ERRCODE_ATTACH_STATIC_AREA );
    EXPECT_EQ( std::string( stlGetLastErrorMessage( &mErrorStack ) ),
               "Unable to attach the shared memory segment. unable to access the file '" + sFile + "'" );

    STL_INIT_ERROR_STACK( &mErrorStack );
    ASSERT_EQ( cmlSaveStaticAreaInfo( ( sDir + "/" ).c_str(), mRecord, &mErrorStack ), STL_SUCCESS );
    struct stat sStat;
    ASSERT_EQ( stat( sFile.c_str(), &sStat ), 0 );
    // Only the permission bits are compared: read and write for the owner and nothing for others.
    EXPECT_EQ( sStat.st_mode & 0777, 0600u );
    EXPECT_EQ( sStat.st_size, CML_STATIC_AREA_INFO_SIZE );

    // Loaded without the trailing slash this time, so both spellings must lead to the same file.
    ASSERT_EQ( cmlLoadStaticAreaInfo( sDir.c_str(), sRead, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( memcmp( sRead, mRecord, sizeof( sRead ) ), 0 );
}

TEST_F( StaticAreaTest, RelativeAndMissingPathsAreTakenUnderTheDataDirectory )
{
    std::string sData = makeDataDir( "/srv" );
    makeDataDir( "/srv/db1" );
    char sRead[CML_STATIC_AREA_INFO_SIZE];

    setenv( CML_DATA_DIRECTORY_ENV, ( sData + "/" ).c_str(), 1 );
    // NULL when saving and an empty string when loading both mean the data directory itself.
    ASSERT_EQ( cmlSaveStaticAreaInfo( NULL, mRecord, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( access( ( sData + "/conf/shmstatic_info" ).c_str(), F_OK ), 0 );
    ASSERT_EQ( cmlLoadStaticAreaInfo( "", sRead, &mErrorStack ), STL_SUCCESS );

    setenv( CML_DATA_DIRECTORY_ENV, sData.c_str(), 1 );
    // A relative name is appended to the data directory, which gives /srv/db1 under the test root.
    ASSERT_EQ( cmlSaveStaticAreaInfo( "db1", mRecord, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( access( ( sData + "/db1/conf/shmstatic_info" ).c_str(), F_OK ), 0 );

    // Without the variable there is nothing to resolve against, so a relative name and NULL both
    // fail, with a code different from that of a missing file.
    unsetenv( CML_DATA_DIRECTORY_ENV );
    EXPECT_EQ( cmlLoadStaticAreaInfo( "db1", sRead, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), CML_ERRCODE_INVALID_DATA_DIRECTORY );
    EXPECT_EQ( cmlSaveStaticAreaInfo( NULL, mRecord, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), CML_ERRCODE_INVALID_DATA_DIRECTORY );
}

TEST_F( StaticAreaTest, ShortFileIsAnErrorNotARecord )
{
    std::string sDir = makeDataDir( "/short" );
    // The stream is a temporary, so the 40 bytes are flushed and the file closed before the load
    // starts.
    std::ofstream( sDir + "/conf/shmstatic_info", std::ios::binary ).write( mRecord, 40 );
    char sRead[CML_STATIC_AREA_INFO_SIZE];

    EXPECT_EQ( cmlLoadStaticAreaInfo( sDir.c_str(), sRead, &mErrorStack ), STL_FAILURE );
    // A truncated file gives the same code as a missing one.
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), CML_ERRCODE_ATTACH_STATIC_AREA );
}

}  // namespace
