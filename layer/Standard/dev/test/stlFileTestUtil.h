/*
 * stlFileTestUtil.h: a scratch directory per test, files written into it,
 * a child process run as an unprivileged user, and error-stack checks.
 */
#ifndef _STL_FILE_TEST_UTIL_H_
#define _STL_FILE_TEST_UTIL_H_ 1

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stl.h>

/* A directory under /tmp that goes away with the object. */
class StlTempDir
{
public:
    StlTempDir()
    {
        char sTemplate[] = "/tmp/stlTestXXXXXX";
        char * sPath = mkdtemp( sTemplate );
        mPath = ( sPath != NULL ) ? sPath : "";
    }

    ~StlTempDir()
    {
        std::error_code sError;
        if( !mPath.empty() )
        {
            std::filesystem::permissions( mPath, std::filesystem::perms::owner_all,
                                          std::filesystem::perm_options::add, sError );
            std::filesystem::remove_all( mPath, sError );
        }
    }

    const std::string & Path() const { return mPath; }

    std::string File( const std::string & aName ) const { return mPath + "/" + aName; }

    /* Writes aContents (bytes as given) to a file of the directory and returns its path. */
    std::string Write( const std::string & aName, const std::string & aContents ) const
    {
        std::string   sPath = File( aName );
        std::ofstream sOut( sPath, std::ios::binary | std::ios::trunc );
        sOut.write( aContents.data(), (std::streamsize)aContents.size() );
        return sPath;
    }

private:
    std::string mPath;
};

inline std::string StlReadWholeFile( const std::string & aPath )
{
    std::ifstream sIn( aPath, std::ios::binary );
    return std::string( std::istreambuf_iterator<char>( sIn ), std::istreambuf_iterator<char>() );
}

/*
 * Runs aBody in a forked child, as user and group aUserID (65534 unless
 * given) when the tests run as root (root passes every permission check),
 * and returns its exit status; 201: the child could not drop its privileges.
 */
inline int StlRunAsUnprivileged( const std::function<int()> & aBody, uid_t aUserID = 65534 )
{
    pid_t sPid = fork();
    int   sStatus = 0;

    if( sPid == 0 )
    {
        if( geteuid() == 0 )
        {
            if( ( setgroups( 0, NULL ) != 0 ) || ( setgid( aUserID ) != 0 ) || ( setuid( aUserID ) != 0 ) )
            {
                _exit( 201 );
            }
        }
        _exit( aBody() );
    }

    if( ( sPid < 0 ) || ( waitpid( sPid, &sStatus, 0 ) != sPid ) || !WIFEXITED( sStatus ) )
    {
        return 255;
    }
    return WEXITSTATUS( sStatus );
}

/* The stack holds exactly one entry with this code, message (as the stack cuts it) and detail. */
inline ::testing::AssertionResult StlHasOneError( stlErrorStack * aErrorStack,
                                                  stlInt32        aCode,
                                                  const std::string & aMessage,
                                                  const std::string & aDetail )
{
    if( stlGetErrorStackDepth( aErrorStack ) != 1 )
    {
        return ::testing::AssertionFailure() << "depth " << stlGetErrorStackDepth( aErrorStack );
    }
    if( ( stlGetLastErrorCode( aErrorStack ) != aCode ) ||
        ( aMessage.substr( 0, STL_MAX_ERROR_MESSAGE - 1 ) != stlGetLastErrorMessage( aErrorStack ) ) ||
        ( aDetail != stlGetLastDetailErrorMessage( aErrorStack ) ) ||
        ( stlGetLastErrorData( aErrorStack )->mErrorLevel != STL_ERROR_LEVEL_ABORT ) )
    {
        return ::testing::AssertionFailure()
            << "got " << stlGetLastErrorCode( aErrorStack )
            << " [" << stlGetLastErrorMessage( aErrorStack ) << "]"
            << " [" << stlGetLastDetailErrorMessage( aErrorStack ) << "]";
    }
    return ::testing::AssertionSuccess();
}

#endif /* _STL_FILE_TEST_UTIL_H_ */
