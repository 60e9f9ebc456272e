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
//
// Each peer is a process of its own, forked from one interpreter per test
// program that has the peer loaded (peerfork.py): Python starts once, not once
// a peer. With VEL_PEER_PYTHON set in the environment, every peer is that
// interpreter started afresh instead.
// Header-only, POSIX only; the target velpeer defines VEL_PEER_SCRIPT and
// VEL_PEER_PYTHON (the interpreter the build found).

#ifndef VEL_PEER_H
#define VEL_PEER_H

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#ifdef VEL_PEER_GTEST
#include <gtest/gtest.h>
#endif

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#if !defined( VEL_PEER_SCRIPT ) || !defined( VEL_PEER_PYTHON )
#error "link the velpeer target: it defines VEL_PEER_SCRIPT and VEL_PEER_PYTHON"
#endif

// The interpreter that forks the peers: started at the first peer, ended
// when the test program closes its end of the socket (at exit, or when the
// program dies). A child of the test program made by fork alone starts one
// of its own.
class velPeerForker
{
public:
    static velPeerForker & instance()
    {
        static velPeerForker sForker;
        return sForker;
    }

    // A new peer with aArgs whose standard output is aOut: its pid, or -1
    // when no peer could be forked.
    pid_t spawn( const std::vector<std::string> & aArgs, int aOut )
    {
        std::lock_guard<std::mutex> sLock( mMutex );
        if( mSock >= 0 && mOwner != getpid() )
        {
            // the parent's forker: its socket is shared, so leave it alone
            mSock = -1;
            mPid  = -1;
        }
        if( mSock < 0 && begin() == false )
        {
            return -1;
        }

        std::string sMessage;
        for( const std::string & sArg : aArgs )
        {
            sMessage += sArg;
            sMessage.push_back( '\0' );
        }
        struct iovec sIov = { sMessage.data(), sMessage.size() };
        alignas( struct cmsghdr ) char sControl[CMSG_SPACE( sizeof( int ) )];
        std::memset( sControl, 0, sizeof( sControl ) );
        struct msghdr sHeader;
        std::memset( &sHeader, 0, sizeof( sHeader ) );
        sHeader.msg_iov        = &sIov;
        sHeader.msg_iovlen     = 1;
        sHeader.msg_control    = sControl;
        sHeader.msg_controllen = sizeof( sControl );
        struct cmsghdr * sCmsg = CMSG_FIRSTHDR( &sHeader );
        sCmsg->cmsg_level = SOL_SOCKET;
        sCmsg->cmsg_type  = SCM_RIGHTS;
        sCmsg->cmsg_len   = CMSG_LEN( sizeof( int ) );
        std::memcpy( CMSG_DATA( sCmsg ), &aOut, sizeof( int ) );

        ssize_t sSent;
        while( ( sSent = sendmsg( mSock, &sHeader, MSG_NOSIGNAL ) ) < 0 && errno == EINTR )
        {
        }
        char    sReply[32];
        ssize_t sGot = -1;
        if( sSent == static_cast<ssize_t>( sMessage.size() ) )
        {
            while( ( sGot = recv( mSock, sReply, sizeof( sReply ) - 1, 0 ) ) < 0 && errno == EINTR )
            {
            }
        }
        if( sGot <= 0 )
        {
            end();
            return -1;
        }
        sReply[sGot] = '\0';
        long sPid = std::strtol( sReply, nullptr, 10 );
        return ( sPid > 0 ) ? static_cast<pid_t>( sPid ) : -1;
    }

    ~velPeerForker()
    {
        if( mOwner == getpid() )
        {
            end();
        }
    }

private:
    velPeerForker() = default;

    bool begin()
    {
        std::string sPeer   = VEL_PEER_SCRIPT;
        std::string sScript = sPeer.substr( 0, sPeer.rfind( '/' ) + 1 ) + "peerfork.py";
        std::string sPython = VEL_PEER_PYTHON;
        char *      sArgv[] = { sPython.data(), sScript.data(), nullptr };

        int sPair[2];
        if( socketpair( AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sPair ) != 0 )
        {
            return false;
        }
        pid_t sPid = fork();
        if( sPid < 0 )
        {
            close( sPair[0] );
            close( sPair[1] );
            return false;
        }
        if( sPid == 0 )
        {
            // its end of the socket becomes its standard input (dup2 drops close-on-exec)
            dup2( sPair[1], STDIN_FILENO );
            execvp( sArgv[0], sArgv );
            _exit( 127 );
        }
        close( sPair[1] );
        mSock  = sPair[0];
        mPid   = sPid;
        mOwner = getpid();
        return true;
    }

    void end()
    {
        if( mSock >= 0 )
        {
            close( mSock );
            mSock = -1;
        }
        if( mPid > 0 )
        {
            while( waitpid( mPid, nullptr, 0 ) < 0 && errno == EINTR )
            {
            }
            mPid = -1;
        }
    }

    std::mutex mMutex;
    int        mSock  = -1;
    pid_t      mPid   = -1;
    pid_t      mOwner = -1;
};

class velPeer
{
public:
    velPeer() = default;
    velPeer( const velPeer & ) = delete;
    velPeer & operator=( const velPeer & ) = delete;
    ~velPeer() { stop(); }

    // Starts peer.py --port 0 with aArgs; false when it did not print its
    // port(s) within aTimeoutMs.
    bool start( const std::vector<std::string> & aArgs = {},
                bool                             aLocator = false,
                int                              aTimeoutMs = 60000 )
    {
        stop();
        std::vector<std::string> sArgs = { "--port", "0" };
        if( aLocator == true )
        {
            sArgs.push_back( "--locator" );
        }
        if( makeViolationsFile() == true )
        {
            sArgs.push_back( "--violations" );
            sArgs.push_back( mViolations );
        }
        sArgs.insert( sArgs.end(), aArgs.begin(), aArgs.end() );
        return launch( sArgs, aArgs, aLocator, aTimeoutMs, true );
    }

    // Starts another script of the peer's folder (PYTHON SCRIPT aArgs) that
    // prints its port on its first line, such as replay.py.
    bool startScript( const std::string              & aScript,
                      const std::vector<std::string> & aArgs,
                      int                              aTimeoutMs = 60000 )
    {
        std::string sPeer = VEL_PEER_SCRIPT;
        std::string sPath = sPeer.substr( 0, sPeer.rfind( '/' ) + 1 ) + aScript;
        std::vector<std::string> sArgs = { interpreter(), sPath };
        sArgs.insert( sArgs.end(), aArgs.begin(), aArgs.end() );
        return launch( sArgs, {}, false, aTimeoutMs, false );
    }

    // Waits up to aTimeoutMs for the child to end by itself; its exit status,
    // -1 when none was running (and for a forked peer, whose status its forker
    // takes). A child still running then is stopped, and the answer is -1.
    int wait( int aTimeoutMs = 60000 )
    {
        int sStatus = -1;
        if( mPid <= 0 )
        {
            return -1;
        }
        for( int sWaited = 0; ; sWaited += 10 )
        {
            bool sEnded;
            if( mForked == true )
            {
                sEnded = gone( mPid );
            }
            else
            {
                pid_t sDone = waitpid( mPid, &sStatus, WNOHANG );
                sEnded = ( sDone == mPid ) || ( sDone < 0 && errno != EINTR );
            }
            if( sEnded == true )
            {
                break;
            }
            if( sWaited >= aTimeoutMs )
            {
                stop();
                return -1;
            }
            usleep( 10000 );
        }
        bool sForked = mForked;
        mPid    = -1;
        mPort   = -1;
        mForked = false;
        reportViolations();
        return ( sForked == false && WIFEXITED( sStatus ) ) ? WEXITSTATUS( sStatus ) : -1;
    }

private:
    // The interpreter started afresh: VEL_PEER_PYTHON from the environment, else the build's.
    static std::string interpreter()
    {
        const char * sEnv = getenv( "VEL_PEER_PYTHON" );
        return ( sEnv != nullptr && sEnv[0] != '\0' ) ? sEnv : VEL_PEER_PYTHON;
    }

    // True once aPid has ended (a forked peer is reaped by its forker at once).
    static bool gone( pid_t aPid )
    {
        return kill( aPid, 0 ) < 0 && errno == ESRCH;
    }

    // sArgs: the peer's options when aPeer (forked, or run by the
    // interpreter), else the whole command.
    bool launch( std::vector<std::string>         sArgs,
                 const std::vector<std::string> & aArgs,
                 bool                             aLocator,
                 int                              aTimeoutMs,
                 bool                             aPeer )
    {
        stop();
        mForked = false;

        // close-on-exec: no other child started meanwhile keeps the write end open
        int sPipe[2];
        if( pipe2( sPipe, O_CLOEXEC ) != 0 )
        {
            return false;
        }
        pid_t sPid = -1;
        if( aPeer == true && getenv( "VEL_PEER_PYTHON" ) == nullptr )
        {
            sPid = velPeerForker::instance().spawn( sArgs, sPipe[1] );
            mForked = ( sPid > 0 );
        }
        if( sPid <= 0 )
        {
            if( aPeer == true )
            {
                sArgs.insert( sArgs.begin(), { interpreter(), VEL_PEER_SCRIPT } );
            }
            // argv is built before fork: the child only calls what exec allows
            std::vector<char *> sArgv;
            for( std::string & sArg : sArgs )
            {
                sArgv.push_back( sArg.data() );
            }
            sArgv.push_back( nullptr );

            sPid = fork();
            if( sPid < 0 )
            {
                close( sPipe[0] );
                close( sPipe[1] );
                return false;
            }
            if( sPid == 0 )
            {
                dup2( sPipe[1], STDOUT_FILENO );
                execvp( sArgv[0], sArgv.data() );
                _exit( 127 );
            }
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
            if( mForked == true )
            {
                if( gone( mPid ) == true )
                {
                    mPid = -1;
                    break;
                }
                usleep( 10000 );
                continue;
            }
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
            // a killed peer vanishes at once unless something holds it: give up after five seconds
            for( int sTry = 0; sTry < 500 && mForked == true && gone( mPid ) == false; sTry++ )
            {
                usleep( 10000 );
            }
            while( mForked == false && waitpid( mPid, nullptr, 0 ) < 0 && errno == EINTR )
            {
            }
            mPid = -1;
        }
        mForked = false;
        mPort = -1;
        mLocatorPort = -1;
        mServerPorts.clear();
        reportViolations();
    }

    // A test that sends what the protocol forbids on purpose: the peer's violations are no failure.
    void allowViolations() { mAllowViolations = true; }

    // The protocol violations the running peer has seen so far, one line each.
    std::vector<std::string> violations() const
    {
        std::vector<std::string> sLines;
        std::ifstream            sFile( mViolations );
        std::string              sLine;
        while( mViolations.empty() == false && std::getline( sFile, sLine ) )
        {
            sLines.push_back( sLine );
        }
        return sLines;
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

    // Every peer writes the client's protocol violations here; any line fails the test when the peer stops.
    bool makeViolationsFile()
    {
        const char * sDir  = getenv( "TMPDIR" );
        std::string  sPath = std::string( ( sDir != nullptr && sDir[0] != '\0' ) ? sDir : "/tmp" ) +
                            "/velpeer-violations-XXXXXX";
        int sFd = mkstemp( sPath.data() );
        if( sFd < 0 )
        {
            return false;
        }
        close( sFd );
        mViolations = sPath;
        return true;
    }

    void reportViolations()
    {
        if( mViolations.empty() == true )
        {
            return;
        }
        std::ifstream sFile( mViolations );
        std::string   sLine;
        while( std::getline( sFile, sLine ) )
        {
            if( mAllowViolations == true )
            {
                continue;
            }
#ifdef VEL_PEER_GTEST
            ADD_FAILURE() << "the test peer saw a protocol violation: " << sLine;
#else
            fprintf( stderr, "the test peer saw a protocol violation: %s\n", sLine.c_str() );
            abort();
#endif
        }
        unlink( mViolations.c_str() );
        mViolations.clear();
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
    bool  mForked = false;
    std::string mViolations;         // the violations file of the running peer, empty when none
    bool  mAllowViolations = false;
    int   mPort = -1;
    int   mLocatorPort = -1;
    std::vector<int> mServerPorts;
};

#endif
