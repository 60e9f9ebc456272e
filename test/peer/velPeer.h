// Starts the test peer (peer.py: the server side of the session protocol and
// a location-service stub, on 127.0.0.1) for a C++ test:
//
//     velPeer sPeer;
//     ASSERT_TRUE( sPeer.start( { "--user", "U1=secret", "--packet-size", "64" } ) );
//     ... connect to 127.0.0.1:sPeer.port() ...
//
// The child learns nothing from the test but its options; it prints its
// session port on its first line (and the locator's UDP port on the second
// with aLocator). The destructor stops it with SIGTERM and reaps it; the peer
// also stops by itself when the test process dies.
// Header-only, POSIX only; the target velpeer defines VEL_PEER_SCRIPT.

#ifndef VEL_PEER_H
#define VEL_PEER_H

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef VEL_PEER_SCRIPT
#error "link the velpeer target: it defines VEL_PEER_SCRIPT"
#endif

class velPeer
{
public:
    velPeer() = default;
    velPeer( const velPeer & ) = delete;
    velPeer & operator=( const velPeer & ) = delete;
    ~velPeer() { stop(); }

    // Starts python3 peer.py --port 0 with aArgs; false when it did not
    // print its port(s) within aTimeoutMs.
    bool start( const std::vector<std::string> & aArgs = {},
                bool                             aLocator = false,
                int                              aTimeoutMs = 60000 )
    {
        std::vector<std::string> sArgs = { "python3", VEL_PEER_SCRIPT, "--port", "0" };
        if( aLocator == true )
        {
            sArgs.push_back( "--locator" );
        }
        sArgs.insert( sArgs.end(), aArgs.begin(), aArgs.end() );
        return launch( sArgs, aArgs, aLocator, aTimeoutMs );
    }

    // Starts another script of the peer's folder (python3 SCRIPT aArgs) that
    // prints its port on its first line, such as replay.py.
    bool startScript( const std::string              & aScript,
                      const std::vector<std::string> & aArgs,
                      int                              aTimeoutMs = 60000 )
    {
        std::string sPeer = VEL_PEER_SCRIPT;
        std::string sPath = sPeer.substr( 0, sPeer.rfind( '/' ) + 1 ) + aScript;
        std::vector<std::string> sArgs = { "python3", sPath };
        sArgs.insert( sArgs.end(), aArgs.begin(), aArgs.end() );
        return launch( sArgs, {}, false, aTimeoutMs );
    }

    // Waits for the child to end by itself; its exit status, -1 when none was running.
    int wait()
    {
        int sStatus = -1;
        if( mPid <= 0 )
        {
            return -1;
        }
        while( waitpid( mPid, &sStatus, 0 ) < 0 && errno == EINTR )
        {
        }
        mPid  = -1;
        mPort = -1;
        return WIFEXITED( sStatus ) ? WEXITSTATUS( sStatus ) : -1;
    }

private:
    bool launch( std::vector<std::string>         sArgs,
                 const std::vector<std::string> & aArgs,
                 bool                             aLocator,
                 int                              aTimeoutMs )
    {
        stop();

        // argv is built before fork: the child only calls what exec allows
        std::vector<char *> sArgv;
        for( std::string & sArg : sArgs )
        {
            sArgv.push_back( sArg.data() );
        }
        sArgv.push_back( nullptr );

        int sPipe[2];
        if( pipe( sPipe ) != 0 )
        {
            return false;
        }
        pid_t sPid = fork();
        if( sPid < 0 )
        {
            close( sPipe[0] );
            close( sPipe[1] );
            return false;
        }
        if( sPid == 0 )
        {
            dup2( sPipe[1], STDOUT_FILENO );
            close( sPipe[0] );
            close( sPipe[1] );
            execvp( sArgv[0], sArgv.data() );
            _exit( 127 );
        }
        close( sPipe[1] );
        mPid = sPid;

        std::string sLine;
        bool sOk = readLine( sPipe[0], sLine, aTimeoutMs ) && parsePort( sLine, &mPort );
        if( sOk == true && aLocator == true )
        {
            sOk = readLine( sPipe[0], sLine, aTimeoutMs ) && parsePort( sLine, &mLocatorPort );
        }
        // one more line per --server
        mServerPorts.clear();
        for( const std::string & sArg : aArgs )
        {
            int sPort = -1;
            if( sOk == true && sArg == "--server" )
            {
                sOk = readLine( sPipe[0], sLine, aTimeoutMs ) && parsePort( sLine, &sPort );
                mServerPorts.push_back( sPort );
            }
        }
        close( sPipe[0] );
        if( sOk == false )
        {
            stop();
        }
        return sOk;
    }

public:
    int port() const { return mPort; }
    int locatorPort() const { return mLocatorPort; }
    // The port of the aIndex-th --server listener, in the order given.
    int serverPort( size_t aIndex ) const { return aIndex < mServerPorts.size() ? mServerPorts[aIndex] : -1; }
    pid_t pid() const { return mPid; }

    // SIGTERM, then SIGKILL when the child has not ended after five seconds.
    void stop()
    {
        if( mPid <= 0 )
        {
            return;
        }
        kill( mPid, SIGTERM );
        for( int sTry = 0; sTry < 500; sTry++ )
        {
            pid_t sDone = waitpid( mPid, nullptr, WNOHANG );
            if( sDone == mPid || ( sDone < 0 && errno != EINTR ) )
            {
                mPid = -1;
                break;
            }
            usleep( 10000 );
        }
        if( mPid > 0 )
        {
            kill( mPid, SIGKILL );
            while( waitpid( mPid, nullptr, 0 ) < 0 && errno == EINTR )
            {
            }
            mPid = -1;
        }
        mPort = -1;
        mLocatorPort = -1;
        mServerPorts.clear();
    }

private:
    static bool readLine( int aFd, std::string & aLine, int aTimeoutMs )
    {
        aLine.clear();
        while( aLine.size() < 32 )
        {
            struct pollfd sPoll = { aFd, POLLIN, 0 };
            int sReady = poll( &sPoll, 1, aTimeoutMs );
            if( sReady < 0 && errno == EINTR )
            {
                continue;
            }
            if( sReady <= 0 )
            {
                return false;
            }
            char sChar;
            ssize_t sGot = read( aFd, &sChar, 1 );
            if( sGot < 0 && errno == EINTR )
            {
                continue;
            }
            if( sGot <= 0 )
            {
                return false;
            }
            if( sChar == '\n' )
            {
                return true;
            }
            aLine.push_back( sChar );
        }
        return false;
    }

    static bool parsePort( const std::string & aLine, int * aPort )
    {
        if( aLine.empty() == true || aLine.size() > 5 )
        {
            return false;
        }
        int sPort = 0;
        for( char sChar : aLine )
        {
            if( sChar < '0' || sChar > '9' )
            {
                return false;
            }
            sPort = sPort * 10 + ( sChar - '0' );
        }
        if( sPort <= 0 || sPort > 65535 )
        {
            return false;
        }
        *aPort = sPort;
        return true;
    }

    pid_t mPid = -1;
    int   mPort = -1;
    int   mLocatorPort = -1;
    std::vector<int> mServerPorts;
};

#endif
