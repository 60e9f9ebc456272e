/*
 * stnSocket.cpp: socket operations over the operating system's sockets
 * (I/O kind 0) or the InfiniBand shim (I/O kind 1).
 *
 * A failed system call pushes the operation's code and appends the system
 * error under the module function's name.  Only EINTR is retried (and, in
 * connect, EAGAIN within the timeout).
 */
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <stn.h>
#include <stnIb.h>

namespace
{

// Tells the shim kind from the rest. A value other than STL_IO_KIND_IB, even one that is no known
// kind, counts as an operating system socket, so the functions below need only two branches.
inline stlBool stnIsIb( stlInt8 aIoKind )
{
    return ( aIoKind == STL_IO_KIND_IB ) ? STL_TRUE : STL_FALSE;
}

// Pushes the operation's code first and then attaches the system error, which belongs to the entry
// just pushed. The errno arrives as a plain argument, so its value is fixed before stlPushError
// runs and cannot be changed by what that call does.
void stnPushSystemError( stlInt32        aErrorCode,
                         const stlChar * aDetail,
                         stlInt32        aErrNo,
                         const stlChar * aFunction,
                         stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, aDetail, aErrorStack );
    steSetSystemError( aErrNo, aFunction, aErrorStack );
}

// Shared by the functions that take a destination or local address, for a family to which
// stnGetSockAddrLen gives no length. There is no system error to attach, because the failure is
// found before a system call is made.
void stnPushUnsupportedFormat( const stlSockAddr * aSockAddr, stlErrorStack * aErrorStack )
{
    // The fixed text takes 29 characters, and the family number and closing bracket only a few
    // more, so 64 bytes leave room to spare.
    stlChar sDetail[64];

    (void)stlSnprintf( sDetail, sizeof( sDetail ), "not supported address format(%d)",
                       (stlInt32)aSockAddr->mSa.sa_family );
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_SUPPORTED_FUNCTION, sDetail, aErrorStack );
}

/* fcntl of either kind, repeated on EINTR; -1 with errno on failure. */
stlStatus stnFcntl( stlInt32        aSocket,
                    stlInt8         aIoKind,
                    stlInt32        aCommand,
                    stlInt32        aArgument,
                    stlInt32      * aResult,
                    stlErrorStack * aErrorStack )
{
    // The status and the outcome are separate here. STL_FAILURE means only that the shim function
    // could not be obtained; a failed fcntl still returns STL_SUCCESS with -1 in aResult. Callers
    // must therefore check both, and must read errno before making another call.
    stnRFntlFunc sFntl = NULL;
    stlInt32     sResult;

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRFntl, sFntl, aErrorStack ) == STL_SUCCESS );
    }

    do
    {
        // The pointer doubles as the selector: it stays NULL for kind 0 and is filled by
        // STN_IB_GET for kind 1. The send and receive functions below choose their call in the
        // same way inside their retry loops.
        if( sFntl != NULL )
        {
            // F_GETFL takes no third argument, so aArgument is left out for it and callers simply
            // pass 0.
            sResult = ( aCommand == F_GETFL ) ? sFntl( aSocket, aCommand ) : sFntl( aSocket, aCommand, aArgument );
        }
        else
        {
            sResult = ( aCommand == F_GETFL ) ? fcntl( aSocket, aCommand ) : fcntl( aSocket, aCommand, aArgument );
        }
    } while( ( sResult == -1 ) && ( errno == EINTR ) );

    *aResult = sResult;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads one option through either kind without judging the outcome. As with stnFcntl, STL_FAILURE
// means the shim function was not obtained, while a failed getsockopt shows as a nonzero aResult
// with errno set. stnConnect uses it for SO_ERROR and stnGetSocketOption for the options of the
// table.
stlStatus stnRawGetSockOpt( stlInt32        aSocket,
                            stlInt8         aIoKind,
                            stlInt32        aLevel,
                            stlInt32        aOptName,
                            void          * aValue,
                            socklen_t     * aLength,
                            stlInt32      * aResult,
                            stlErrorStack * aErrorStack )
{
    stnRGetSockOptFunc sFunc = NULL;

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRGetSockOpt, sFunc, aErrorStack ) == STL_SUCCESS );
        *aResult = sFunc( aSocket, aLevel, aOptName, aValue, aLength );
    }
    else
    {
        *aResult = getsockopt( aSocket, aLevel, aOptName, aValue, aLength );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Microseconds left before aDeadline (-1: no limit), never below 0. */
stlInt64 stnRemaining( stlTime aDeadline )
{
    // With a deadline of 5000, a clock of 3000 gives 2000 and a clock of 7000 gives 0. Clamping
    // matters because a negative result would read as "no limit" to whoever waits on it.
    stlTime sNow;

    if( aDeadline < 0 )
    {
        return -1;
    }

    sNow = stlNow();

    return ( sNow >= aDeadline ) ? 0 : ( aDeadline - sNow );
}

/* One row of the option table. */
typedef enum stnOptionKind
{
    STN_OPTION_BOOL,        /* 1 or 0 */
    STN_OPTION_LINGER,
    STN_OPTION_NONBLOCK,
    STN_OPTION_INT,         /* the value itself */
    STN_OPTION_KEEPALIVE,   /* keep-alive timing: no effect on the InfiniBand kind */
    STN_OPTION_NONE         /* a code without an option */
} stnOptionKind;

// Ties a code of this module to the level and name that setsockopt and getsockopt expect. mKind
// decides how the value is converted and whether those two fields are used at all.
typedef struct stnOptionRow
{
    stlInt32      mCode;
    stnOptionKind mKind;
    stlInt32      mLevel;
    stlInt32      mName;
} stnOptionRow;

// Codes must be unique, since stnFindOption stops at the first match. A new plain integer option
// needs only a row here. The non-blocking row has zeros for level and name because it is handled
// through fcntl flags, and a STN_OPTION_NONE row makes its code known but reported as not
// implemented.
constexpr stnOptionRow STN_OPTION_TABLE[] =
{
    { STL_SOPT_SO_LINGER,        STN_OPTION_LINGER,    SOL_SOCKET,   SO_LINGER },
    { STL_SOPT_SO_KEEPALIVE,     STN_OPTION_BOOL,      SOL_SOCKET,   SO_KEEPALIVE },
    { STL_SOPT_SO_DEBUG,         STN_OPTION_BOOL,      SOL_SOCKET,   SO_DEBUG },
    { STL_SOPT_SO_NONBLOCK,      STN_OPTION_NONBLOCK,  0,            0 },
    { STL_SOPT_SO_REUSEADDR,     STN_OPTION_BOOL,      SOL_SOCKET,   SO_REUSEADDR },
    { STL_SOPT_SO_SNDBUF,        STN_OPTION_INT,       SOL_SOCKET,   SO_SNDBUF },
    { STL_SOPT_SO_RCVBUF,        STN_OPTION_INT,       SOL_SOCKET,   SO_RCVBUF },
    { STL_SOPT_TCP_NODELAY,      STN_OPTION_INT,       IPPROTO_TCP,  TCP_NODELAY },
    { 1024,                      STN_OPTION_NONE,      0,            0 },
    { STL_SOPT_IPV6_V6ONLY,      STN_OPTION_INT,       IPPROTO_IPV6, IPV6_V6ONLY },
    { STL_SOPT_TCP_DEFER_ACCEPT, STN_OPTION_INT,       IPPROTO_TCP,  TCP_DEFER_ACCEPT },
    { STL_SOPT_TCP_KEEPIDLE,     STN_OPTION_KEEPALIVE, IPPROTO_TCP,  TCP_KEEPIDLE },
    { STL_SOPT_TCP_KEEPCNT,      STN_OPTION_KEEPALIVE, IPPROTO_TCP,  TCP_KEEPCNT },
    { STL_SOPT_TCP_KEEPINTVL,    STN_OPTION_KEEPALIVE, IPPROTO_TCP,  TCP_KEEPINTVL },
};

// Returns a pointer into the constant table, valid for the whole run and not to be freed, or NULL
// for an unknown code. Callers turn NULL into an invalid argument error, which differs from the
// not implemented error of a STN_OPTION_NONE row.
const stnOptionRow * stnFindOption( stlInt32 aCode )
{
    for( const stnOptionRow & sRow : STN_OPTION_TABLE )
    {
        if( sRow.mCode == aCode )
        {
            return &sRow;
        }
    }

    return NULL;
}

}  // namespace

// Gives the length to pass along with an address, chosen by its family alone. 0 means the family
// is not supported; stnBind, stnConnect and stnSendTo test for it before they touch the socket.
socklen_t stnGetSockAddrLen( const stlSockAddr * aSockAddr )
{
    switch( aSockAddr->mSa.sa_family )
    {
        case AF_INET:
            return STL_SOCKADDR_IN_SIZE;
        case AF_INET6:
            return STL_SOCKADDR_IN6_SIZE;
        case AF_UNIX:
            return STL_SOCKADDR_UN_SIZE;
        default:
            return 0;
    }
}

// Creates a socket and stores its descriptor in aSocket only on success. With STL_AF_UNSPEC an
// IPv6 socket is tried first and an IPv4 one if that fails, so a host without IPv6 still gets a
// socket. The caller owns the descriptor and releases it with stnCloseSocket, giving the same I/O
// kind.
stlStatus stnCreateSocket( stlInt32      * aSocket,
                           stlInt8         aIoKind,
                           stlInt32        aFamily,
                           stlInt32        aType,
                           stlInt32        aProtocol,
                           stlErrorStack * aErrorStack )
{
    stnRSocketFunc sRSocket = NULL;
    stlInt32       sFamily  = ( aFamily == STL_AF_UNSPEC ) ? AF_INET6 : aFamily;
    stlInt32       sType    = aType;
    stlInt32       sSocket;

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRSocket, sRSocket, aErrorStack ) == STL_SUCCESS );
        sSocket = sRSocket( sFamily, sType, aProtocol );
        // The test looks at the requested aFamily, not at sFamily: a caller that asked for
        // AF_INET6 by name gets the failure, not a silent IPv4 socket.
        if( ( sSocket == -1 ) && ( aFamily == STL_AF_UNSPEC ) )
        {
            sSocket = sRSocket( AF_INET, sType, aProtocol );
        }
    }
    else
    {
        /* a socket must not outlive an exec in a child */
        sType |= SOCK_CLOEXEC;
        sSocket = socket( sFamily, sType, aProtocol );
        if( ( sSocket == -1 ) && ( aFamily == STL_AF_UNSPEC ) )
        {
            sSocket = socket( AF_INET, sType, aProtocol );
        }
    }

    // After a fallback, errno is that of the second attempt, so the reported system error
    // describes the IPv4 try.
    STL_TRY_THROW( sSocket != -1, RAMP_ERR_SOCKET );

    *aSocket = sSocket;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SOCKET )
    {
        stnPushSystemError( STL_ERRCODE_CREATE_SOCKET, "socket()", errno, "stnCreateSocket", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Binds through either kind after checking the address family. Common causes get their own error
// codes, so callers can tell an address in use from a bad descriptor without looking at errno.
stlStatus stnBind( stlInt32            aSocket,
                   stlInt8             aIoKind,
                   const stlSockAddr * aSockAddr,
                   stlErrorStack     * aErrorStack )
{
    stnRBindFunc sRBind  = NULL;
    socklen_t    sLength = stnGetSockAddrLen( aSockAddr );
    stlInt32     sResult;
    stlInt32     sErrNo;

    STL_TRY_THROW( sLength != 0, RAMP_ERR_FORMAT );

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRBind, sRBind, aErrorStack ) == STL_SUCCESS );
        sResult = sRBind( aSocket, &aSockAddr->mSa, sLength );
    }
    else
    {
        sResult = bind( aSocket, &aSockAddr->mSa, sLength );
    }

    STL_TRY_THROW( sResult == 0, RAMP_ERR_BIND );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FORMAT )
    {
        stnPushUnsupportedFormat( aSockAddr, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_BIND )
    {
        // Kept in a local because errno may be changed by later library calls, while the value is
        // needed both for choosing the case and for the error entry.
        sErrNo = errno;
        switch( sErrNo )
        {
            case EBADF:
                stnPushSystemError( STL_ERRCODE_INVALID_FILE_DESCRIPTOR, NULL, sErrNo, "stnBind", aErrorStack );
                break;
            case EINVAL:
                // For bind, EINVAL is taken to mean a socket that already has an address, and the
                // detail text says so. stnAccept gives the same errno a different text, since
                // there it points to a socket that is not listening.
                stnPushSystemError( STL_ERRCODE_INVALID_ARGUMENT,
                                    "socket is already bound to an address",
                                    sErrNo, "stnBind", aErrorStack );
                break;
            case EADDRINUSE:
                stnPushSystemError( STL_ERRCODE_ADDRESS_IN_USE, NULL, sErrNo, "stnBind", aErrorStack );
                break;
            default:
                stnPushSystemError( STL_ERRCODE_BIND, "bind()", sErrNo, "stnBind", aErrorStack );
                break;
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Marks a bound socket as accepting connections. aBacklog goes to the system unchanged, and the
// system may cap it. EADDRINUSE can show up here as well as in stnBind, which is why it has a case
// of its own.
stlStatus stnListen( stlInt32 aSocket, stlInt8 aIoKind, stlInt32 aBacklog, stlErrorStack * aErrorStack )
{
    stnRListenFunc sRListen = NULL;
    stlInt32       sResult;
    stlInt32       sErrNo;

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRListen, sRListen, aErrorStack ) == STL_SUCCESS );
        sResult = sRListen( aSocket, aBacklog );
    }
    else
    {
        sResult = listen( aSocket, aBacklog );
    }

    STL_TRY_THROW( sResult == 0, RAMP_ERR_LISTEN );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LISTEN )
    {
        sErrNo = errno;
        switch( sErrNo )
        {
            case EBADF:
                stnPushSystemError( STL_ERRCODE_INVALID_FILE_DESCRIPTOR, NULL, sErrNo, "stnListen", aErrorStack );
                break;
            case EADDRINUSE:
                stnPushSystemError( STL_ERRCODE_ADDRESS_IN_USE, NULL, sErrNo, "stnListen", aErrorStack );
                break;
            default:
                stnPushSystemError( STL_ERRCODE_LISTEN, "listen()", sErrNo, "stnListen", aErrorStack );
                break;
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Takes one pending connection and hands its descriptor to the caller, who must close it. The
// peer's address is received but dropped; stnGetPeerName can fetch it later. On a non-blocking
// socket with nothing pending the result is STL_ERRCODE_AGAIN, which a caller can treat as "try
// later".
stlStatus stnAccept( stlInt32        aSocket,
                     stlInt8         aIoKind,
                     stlInt32      * aNewSocket,
                     stlErrorStack * aErrorStack )
{
    stnRAcceptFunc sRAccept = NULL;
    stlSockAddr    sPeer;
    socklen_t      sLength;
    stlInt32       sSocket;
    stlInt32       sErrNo;

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRAccept, sRAccept, aErrorStack ) == STL_SUCCESS );
    }

    do
    {
        // The call overwrites the length with the size of the address it stored, so it is set
        // again before every attempt. It states the room in sPeer.
        sLength = sizeof( sPeer );
        if( sRAccept != NULL )
        {
            sSocket = sRAccept( aSocket, &sPeer.mSa, &sLength );
        }
        else
        {
            /* marked close-on-exec in the same call: no window for a fork in between */
            sSocket = accept4( aSocket, &sPeer.mSa, &sLength, SOCK_CLOEXEC );
        }
    } while( ( sSocket == -1 ) && ( errno == EINTR ) );

    STL_TRY_THROW( sSocket != -1, RAMP_ERR_ACCEPT );

    *aNewSocket = sSocket;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ACCEPT )
    {
        sErrNo = errno;
        switch( sErrNo )
        {
            case EAGAIN:
                stnPushSystemError( STL_ERRCODE_AGAIN, "accept()", sErrNo, "stnAccept", aErrorStack );
                break;
            case EBADF:
                stnPushSystemError( STL_ERRCODE_INVALID_FILE_DESCRIPTOR, NULL, sErrNo, "stnAccept", aErrorStack );
                break;
            case EINVAL:
                stnPushSystemError( STL_ERRCODE_INVALID_ARGUMENT,
                                    "socket is not listening for connection",
                                    sErrNo, "stnAccept", aErrorStack );
                break;
            default:
                stnPushSystemError( STL_ERRCODE_ACCEPT, "accept()", sErrNo, "stnAccept", aErrorStack );
                break;
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Connects without blocking and waits for the outcome at most aTimeout
 * microseconds.  The outcome is the socket's pending error (SO_ERROR), read
 * after every wait: the returned poll flags alone do not tell a refused
 * connection from an established one on every system.  The descriptor's
 * flags are as before the call when it returns.
 */
stlStatus stnConnect( stlInt32            aSocket,
                      stlInt8             aIoKind,
                      const stlSockAddr * aSockAddr,
                      stlInt64            aTimeout,
                      stlErrorStack     * aErrorStack )
{
    // NULL selects the operating system's connect; the shim's function replaces it for kind 1. The
    // flags, in contrast, go through stnFcntl, which makes that choice itself.
    stnRConnectFunc sRConnect  = NULL;
    socklen_t       sLength    = stnGetSockAddrLen( aSockAddr );
    // The relative timeout becomes one fixed end time, so that retries and the final wait share a
    // single budget. If 300 of 1000 microseconds go by in retries, the wait gets about 700. A
    // negative timeout becomes -1, meaning no limit; 0 still allows one connect attempt.
    stlTime         sDeadline  = ( aTimeout < 0 ) ? -1 : ( stlNow() + aTimeout );
    stlInt32        sFlags     = 0;
    stlInt32        sResult    = 0;
    stlInt32        sErrNo     = 0;
    stlInt32        sSoError   = 0;
    socklen_t       sSoLength  = sizeof( sSoError );
    stlBool         sRetried   = STL_FALSE;
    // Set only once O_NONBLOCK has been applied. The failure path consults it so that it never
    // writes back an sFlags value that was not read properly.
    stlBool         sFlagsSet  = STL_FALSE;
    struct pollfd   sPollFd;

    STL_TRY_THROW( sLength != 0, RAMP_ERR_FORMAT );

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRConnect, sRConnect, aErrorStack ) == STL_SUCCESS );
    }

    // The old flags are kept whole, so a socket that was already non-blocking stays so after the
    // restore, and other status flags survive too.
    STL_TRY( stnFcntl( aSocket, aIoKind, F_GETFL, 0, &sFlags, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sFlags != -1, RAMP_ERR_GETFL );

    STL_TRY( stnFcntl( aSocket, aIoKind, F_SETFL, sFlags | O_NONBLOCK, &sResult, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sResult != -1, RAMP_ERR_SETFL );
    sFlagsSet = STL_TRUE;

    // Repeats connect until it succeeds, starts in the background or fails for good. Only EINTR
    // and EAGAIN go round again; for other errors the loop ends with the reason in sErrNo.
    while( STL_TRUE )
    {
        if( sRConnect != NULL )
        {
            sResult = sRConnect( aSocket, &aSockAddr->mSa, sLength );
        }
        else
        {
            sResult = connect( aSocket, &aSockAddr->mSa, sLength );
        }

        if( sResult == 0 )
        {
            break;
        }

        sErrNo = errno;
        if( sErrNo == EINTR )
        {
            // An interrupted connect may carry on inside the system. The next attempt can then
            // report EALREADY (still under way) or EISCONN (finished), and the flag is what lets
            // EISCONN count as success.
            sRetried = STL_TRUE;
            continue;
        }
        if( sErrNo == EAGAIN )
        {
            /* no room to start a connection now (a full UNIX-domain backlog):
             * try again shortly, but never past the caller's time */
            STL_TRY_THROW( stnRemaining( sDeadline ) != 0, RAMP_ERR_TIMEOUT );
            (void)stlSleep( 1000 );
            sRetried = STL_TRUE;
            continue;
        }
        // Without an earlier retry, EISCONN means the caller passed a socket that was connected
        // before this call, and it is reported as an error.
        if( ( sErrNo == EISCONN ) && ( sRetried == STL_TRUE ) )
        {
            /* an interrupted attempt that completed meanwhile */
            sResult = 0;
            break;
        }
        break;
    }

    if( sResult != 0 )
    {
        // EINPROGRESS is the normal answer of a non-blocking connect, and EALREADY that of a
        // repeated attempt. In both cases the outcome is still open and worth waiting for;
        // anything else is final.
        STL_TRY_THROW( ( sErrNo == EINPROGRESS ) || ( sErrNo == EALREADY ), RAMP_ERR_CONNECT );

        sPollFd.fd      = aSocket;
        sPollFd.events  = POLLOUT | POLLERR;
        sPollFd.revents = 0;
        // Waits for the socket to become writable, with whatever is left of the budget. At this
        // point stnRemaining may return 0, which leaves no time to wait, or -1 for no limit. A
        // failure of stlPoll leaves through the common exit, where the flags are restored.
        STL_TRY( stlPoll( &sPollFd, aIoKind, 1, NULL, stnRemaining( sDeadline ), NULL, aErrorStack )
                 == STL_SUCCESS );

        // Reading SO_ERROR also clears it, so the value must be taken once and kept. Two separate
        // failures are told apart below: the query itself failing, with the reason in errno, and
        // the connection having failed, with the reason in sSoError.
        STL_TRY( stnRawGetSockOpt( aSocket, aIoKind, SOL_SOCKET, SO_ERROR, &sSoError, &sSoLength,
                                   &sResult, aErrorStack ) == STL_SUCCESS );
        if( sResult != 0 )
        {
            sErrNo = errno;
            STL_THROW( RAMP_ERR_CONNECT );
        }
        if( sSoError != 0 )
        {
            // The pending error is itself an errno value, for example ECONNREFUSED. Copying it to
            // sErrNo lets the shared handler report it just like an immediate failure of connect.
            sErrNo = sSoError;
            STL_THROW( RAMP_ERR_CONNECT );
        }
    }

    (void)stnFcntl( aSocket, aIoKind, F_SETFL, sFlags, &sResult, aErrorStack );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FORMAT )
    {
        stnPushUnsupportedFormat( aSockAddr, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_GETFL )
    {
        stnPushSystemError( STL_ERRCODE_GET_FILE_STATUS_FLAGS, "fcntl(GETFL)", errno, "stnConnect", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_SETFL )
    {
        stnPushSystemError( STL_ERRCODE_SET_FILE_STATUS_FLAGS, "fcntl(SETFL)", errno, "stnConnect", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_TIMEOUT )
    {
        // No system error is attached: the last errno was EAGAIN, and what ended the attempt was
        // the caller's time running out.
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPERATION_TIMED_OUT, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_CONNECT )
    {
        stnPushSystemError( STL_ERRCODE_CONNECT, "connect()", sErrNo, "stnConnect", aErrorStack );
    }
    STL_FINISH;

    // Reached from every failure, after its error has been pushed. The restore comes last so that
    // its own fcntl calls cannot disturb the errno values which the handlers above read.
    if( sFlagsSet == STL_TRUE )
    {
        (void)stnFcntl( aSocket, aIoKind, F_SETFL, sFlags, &sResult, aErrorStack );
    }

    return STL_FAILURE;
}

// Closes a descriptor made by this module. aIoKind must be the kind it was created with, because
// it decides whether close or the shim's function gets the number. The descriptor must not be used
// again after success.
stlStatus stnCloseSocket( stlInt32 aSocket, stlInt8 aIoKind, stlErrorStack * aErrorStack )
{
    stnRCloseFunc sRClose = NULL;
    stlInt32      sResult;

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRClose, sRClose, aErrorStack ) == STL_SUCCESS );
        sResult = sRClose( aSocket );
    }
    else
    {
        sResult = close( aSocket );
    }

    /* an interrupted close has released the descriptor all the same; closing
     * again could close a descriptor another thread just opened */
    STL_TRY_THROW( ( sResult == 0 ) || ( errno == EINTR ), RAMP_ERR_CLOSE );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CLOSE )
    {
        stnPushSystemError( STL_ERRCODE_CLOSE_SOCKET, "close()", errno, "stnCloseSocket", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Ends one or both directions of a connection as told by aHow, which takes the system's SHUT_
// values. The descriptor stays open and still has to go to stnCloseSocket.
stlStatus stnShutdownSocket( stlInt32 aSocket, stlInt8 aIoKind, stlInt32 aHow, stlErrorStack * aErrorStack )
{
    stnRShutdownFunc sRShutdown = NULL;
    stlInt32         sResult;
    stlInt32         sErrNo;
    stlChar          sDetail[64];

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRShutdown, sRShutdown, aErrorStack ) == STL_SUCCESS );
        sResult = sRShutdown( aSocket, aHow );
    }
    else
    {
        sResult = shutdown( aSocket, aHow );
    }

    STL_TRY_THROW( sResult == 0, RAMP_ERR_SHUTDOWN );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SHUTDOWN )
    {
        // Saved before stlSnprintf runs, since formatting may change errno and the value is still
        // needed for the error entry.
        sErrNo = errno;
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "shutdown() returns errno(%d)", sErrNo );
        stnPushSystemError( STL_ERRCODE_SHUTDOWN_SOCKET, sDetail, sErrNo, "stnShutdownSocket", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Writes once and reports how much was taken. aSize is the number of bytes to send on entry and
// the number accepted on return, which may be less: of 8000 bytes perhaps 3000, and the caller
// must send the other 5000 itself. A full send buffer is success with *aIsWouldBlock set, or
// STL_ERRCODE_AGAIN if the caller passed NULL for that flag.
stlStatus stnSend( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   const void    * aData,
                   stlSize       * aSize,
                   stlBool       * aIsWouldBlock,
                   stlErrorStack * aErrorStack )
{
    stnRWriteFunc sRWrite = NULL;
    stlSsize      sCount;
    stlInt32      sErrNo;

    if( aIsWouldBlock != NULL )
    {
        *aIsWouldBlock = STL_FALSE;
    }

    if( stnIsIb( aIoKind ) )
    {
        // Looked up once, before the loop, so that a retry after EINTR repeats only the write.
        STL_TRY( STN_IB_GET( stnRWrite, sRWrite, aErrorStack ) == STL_SUCCESS );
    }

    do
    {
        if( sRWrite != NULL )
        {
            sCount = sRWrite( aSocket, aData, *aSize );
        }
        else
        {
            /* a write to a connection the peer reset must fail, not raise SIGPIPE */
            sCount = send( aSocket, aData, *aSize, MSG_NOSIGNAL );
        }
    } while( ( sCount == -1 ) && ( errno == EINTR ) );

    if( sCount == -1 )
    {
        sErrNo = errno;
        *aSize = 0;
        // The order of these two checks matters. Real failures are sorted out first whether or not
        // the flag pointer was given; only a full buffer reaches the second check, which asks
        // whether the caller can be told through the flag.
        STL_TRY_THROW( ( sErrNo == EAGAIN ) || ( sErrNo == EWOULDBLOCK ), RAMP_ERR_LINK );
        STL_TRY_THROW( aIsWouldBlock != NULL, RAMP_ERR_AGAIN );
        *aIsWouldBlock = STL_TRUE;
        return STL_SUCCESS;
    }

    *aSize = (stlSize)sCount;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_AGAIN )
    {
        stnPushSystemError( STL_ERRCODE_AGAIN, "write()", sErrNo, "stnSend", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_LINK )
    {
        stnPushSystemError( STL_ERRCODE_COMMUNICATION_LINK_FAILURE, NULL, sErrNo, "stnSend", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Reads once, up to *aSize bytes, and stores the count received in aSize. It may return fewer
// bytes than asked for, so callers that need a fixed amount must loop. A peer that has closed the
// connection is an error here, not a count of 0, so success with a nonzero request means at least
// one byte arrived.
stlStatus stnRecv( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   void          * aBuffer,
                   stlSize       * aSize,
                   stlInt32        aFlags,
                   stlBool       * aIsWouldBlock,
                   stlErrorStack * aErrorStack )
{
    stnRReadFunc sRRead = NULL;
    stlSsize     sCount;
    stlInt32     sErrNo = 0;

    if( aIsWouldBlock != NULL )
    {
        *aIsWouldBlock = STL_FALSE;
    }

    /* asking for nothing reads nothing; a count of 0 must not read as a closed peer */
    STL_TRY_THROW( *aSize > 0, RAMP_SUCCESS );

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRRead, sRRead, aErrorStack ) == STL_SUCCESS );
    }

    do
    {
        // Cleared so that a count of 0 can be judged afterwards. recv does not set errno when the
        // peer closes, so a nonzero value then was left by the call itself and is worth reporting.
        errno = 0;
        if( sRRead != NULL )
        {
            // The shim's read has no flags parameter, so aFlags takes effect on the operating
            // system's sockets only.
            sCount = sRRead( aSocket, aBuffer, *aSize );
        }
        else
        {
            sCount = recv( aSocket, aBuffer, *aSize, aFlags );
        }
    } while( ( sCount == -1 ) && ( errno == EINTR ) );

    sErrNo = errno;

    if( sCount == -1 )
    {
        *aSize = 0;
        // As in stnSend, an empty receive buffer is separated from a broken link first, and then
        // reported through the flag or, when that is NULL, as STL_ERRCODE_AGAIN. The size is
        // already 0 in each of these cases.
        STL_TRY_THROW( ( sErrNo == EAGAIN ) || ( sErrNo == EWOULDBLOCK ), RAMP_ERR_LINK );
        STL_TRY_THROW( aIsWouldBlock != NULL, RAMP_ERR_AGAIN );
        *aIsWouldBlock = STL_TRUE;
        return STL_SUCCESS;
    }

    /* the peer closed the connection */
    STL_TRY_THROW( sCount != 0, RAMP_ERR_CLOSED );

    *aSize = (stlSize)sCount;

    // Joins the early exit for an empty request with the normal path. That exit is taken before
    // the shim lookup, so a request for 0 bytes succeeds without touching the socket and leaves
    // *aSize at 0.
    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_AGAIN )
    {
        stnPushSystemError( STL_ERRCODE_AGAIN, "recv()", sErrNo, "stnRecv", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_LINK )
    {
        stnPushSystemError( STL_ERRCODE_COMMUNICATION_LINK_FAILURE, NULL, sErrNo, "stnRecv", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_CLOSED )
    {
        *aSize = 0;
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_COMMUNICATION_LINK_FAILURE, NULL, aErrorStack );
        // An orderly close leaves errno at 0, and then the entry carries no system error.
        // Attaching one regardless would add a meaningless "error 0".
        if( sErrNo != 0 )
        {
            steSetSystemError( sErrNo, "stnRecv", aErrorStack );
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Sends one message to the given address. aSize holds the length on entry and the count sent on
// return, and is set to 0 on every failure, including an unsupported family. There is no
// would-block flag as in stnSend: a temporary lack of room comes back as STL_ERRCODE_AGAIN.
stlStatus stnSendTo( stlInt32            aSocket,
                     stlInt8             aIoKind,
                     const stlSockAddr * aSockAddr,
                     stlInt32            aFlags,
                     const void        * aData,
                     stlSize           * aSize,
                     stlErrorStack     * aErrorStack )
{
    stnRSendToFunc sRSendTo = NULL;
    socklen_t      sLength  = stnGetSockAddrLen( aSockAddr );
    stlSsize       sCount;
    stlInt32       sErrNo;

    STL_TRY_THROW( sLength != 0, RAMP_ERR_FORMAT );

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRSendTo, sRSendTo, aErrorStack ) == STL_SUCCESS );
    }

    do
    {
        if( sRSendTo != NULL )
        {
            sCount = sRSendTo( aSocket, aData, *aSize, aFlags, &aSockAddr->mSa, sLength );
        }
        else
        {
            sCount = sendto( aSocket, aData, *aSize, aFlags | MSG_NOSIGNAL, &aSockAddr->mSa, sLength );
        }
    } while( ( sCount == -1 ) && ( errno == EINTR ) );

    if( sCount == -1 )
    {
        sErrNo = errno;
        // ENOBUFS is grouped with the would-block codes because it reports a shortage of buffer
        // space that can pass, so the same message may be sent again later.
        STL_TRY_THROW( ( sErrNo == ENOBUFS ) || ( sErrNo == EAGAIN ) || ( sErrNo == EWOULDBLOCK ),
                       RAMP_ERR_LINK );
        STL_THROW( RAMP_ERR_AGAIN );
    }

    *aSize = (stlSize)sCount;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FORMAT )
    {
        stnPushUnsupportedFormat( aSockAddr, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_AGAIN )
    {
        stnPushSystemError( STL_ERRCODE_AGAIN, "sendto()", sErrNo, "stnSendTo", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_LINK )
    {
        stnPushSystemError( STL_ERRCODE_COMMUNICATION_LINK_FAILURE, NULL, sErrNo, "stnSendTo", aErrorStack );
    }
    STL_FINISH;

    *aSize = 0;

    return STL_FAILURE;
}

// Receives one message and stores its sender in aSockAddr. Unlike in stnRecv, a count of 0 can be
// valid, since an empty datagram is a real message; aIsEmptyError lets the caller choose. With
// STL_FALSE it is success with *aSize 0, otherwise it is reported as a link failure.
stlStatus stnRecvFrom( stlInt32        aSocket,
                       stlInt8         aIoKind,
                       stlSockAddr   * aSockAddr,
                       stlInt32        aFlags,
                       void          * aBuffer,
                       stlSize       * aSize,
                       stlBool         aIsEmptyError,
                       stlErrorStack * aErrorStack )
{
    stnRRecvFromFunc sRRecvFrom = NULL;
    socklen_t        sLength;
    stlSsize         sCount;
    stlInt32         sErrNo = 0;

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRRecvFrom, sRRecvFrom, aErrorStack ) == STL_SUCCESS );
    }

    do
    {
        // Reset for each attempt because the call replaces it with the size of the stored address.
        // It is not handed back; the family in aSockAddr tells which form was filled in.
        sLength = sizeof( stlSockAddr );
        errno   = 0;
        if( sRRecvFrom != NULL )
        {
            sCount = sRRecvFrom( aSocket, aBuffer, *aSize, aFlags, &aSockAddr->mSa, &sLength );
        }
        else
        {
            sCount = recvfrom( aSocket, aBuffer, *aSize, aFlags, &aSockAddr->mSa, &sLength );
        }
    } while( ( sCount == -1 ) && ( errno == EINTR ) );

    sErrNo = errno;

    if( sCount == -1 )
    {
        *aSize = 0;
        STL_TRY_THROW( ( sErrNo == EAGAIN ) || ( sErrNo == EWOULDBLOCK ), RAMP_ERR_LINK );
        STL_THROW( RAMP_ERR_AGAIN );
    }

    // Only the pair of an empty message and a caller that refuses them fails. A count of 12 passes
    // either way, and a count of 0 passes when aIsEmptyError is STL_FALSE.
    STL_TRY_THROW( ( sCount != 0 ) || ( aIsEmptyError == STL_FALSE ), RAMP_ERR_EMPTY );

    *aSize = (stlSize)sCount;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_AGAIN )
    {
        stnPushSystemError( STL_ERRCODE_AGAIN, "recvfrom()", sErrNo, "stnRecvFrom", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_LINK )
    {
        stnPushSystemError( STL_ERRCODE_COMMUNICATION_LINK_FAILURE, NULL, sErrNo, "stnRecvFrom", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_EMPTY )
    {
        *aSize = 0;
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_COMMUNICATION_LINK_FAILURE, NULL, aErrorStack );
        if( sErrNo != 0 )
        {
            steSetSystemError( sErrNo, "stnRecvFrom", aErrorStack );
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Sends what aMsgHdr describes, its buffers and any control data, in one call. The number of bytes
// sent is not handed back, so the caller learns only that the call succeeded. Temporary conditions
// give STL_ERRCODE_AGAIN and other errors a link failure naming the descriptor.
stlStatus stnSendMsg( stlInt32              aSocket,
                      stlInt8               aIoKind,
                      const struct msghdr * aMsgHdr,
                      stlInt32              aFlags,
                      stlErrorStack       * aErrorStack )
{
    stnRSendMsgFunc sRSendMsg = NULL;
    stlSsize        sCount;
    stlInt32        sErrNo;
    stlChar         sDetail[64];

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRSendMsg, sRSendMsg, aErrorStack ) == STL_SUCCESS );
    }

    do
    {
        if( sRSendMsg != NULL )
        {
            sCount = sRSendMsg( aSocket, aMsgHdr, aFlags );
        }
        else
        {
            sCount = sendmsg( aSocket, aMsgHdr, aFlags | MSG_NOSIGNAL );
        }
    } while( ( sCount == -1 ) && ( errno == EINTR ) );

    STL_TRY_THROW( sCount != -1, RAMP_ERR_SENDMSG );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SENDMSG )
    {
        // Taken first, because the comparisons, the formatting and the push below all need the
        // value that sendmsg left.
        sErrNo = errno;
        if( ( sErrNo == EAGAIN ) || ( sErrNo == EWOULDBLOCK ) || ( sErrNo == ENOBUFS ) )
        {
            stnPushSystemError( STL_ERRCODE_AGAIN, "[stnSendMsg]", sErrNo, "stnSendMsg", aErrorStack );
        }
        else
        {
            (void)stlSnprintf( sDetail, sizeof( sDetail ), "descriptor(%d)", aSocket );
            stnPushSystemError( STL_ERRCODE_COMMUNICATION_LINK_FAILURE, sDetail, sErrNo, "stnSendMsg", aErrorStack );
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Counterpart of stnSendMsg. The system writes the results into aMsgHdr itself, such as the
// sender's address length, the control data length and the flags, so a caller that reuses the
// header must set those fields again. The byte count is not returned, and a count of 0 is success
// here.
stlStatus stnRecvMsg( stlInt32        aSocket,
                      stlInt8         aIoKind,
                      struct msghdr * aMsgHdr,
                      stlInt32        aFlags,
                      stlErrorStack * aErrorStack )
{
    stnRRecvMsgFunc sRRecvMsg = NULL;
    stlSsize        sCount;
    stlInt32        sErrNo;
    stlChar         sDetail[64];

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRRecvMsg, sRRecvMsg, aErrorStack ) == STL_SUCCESS );
    }

    do
    {
        if( sRRecvMsg != NULL )
        {
            sCount = sRRecvMsg( aSocket, aMsgHdr, aFlags );
        }
        else
        {
            sCount = recvmsg( aSocket, aMsgHdr, aFlags );
        }
    } while( ( sCount == -1 ) && ( errno == EINTR ) );

    STL_TRY_THROW( sCount != -1, RAMP_ERR_RECVMSG );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_RECVMSG )
    {
        sErrNo = errno;
        if( ( sErrNo == EAGAIN ) || ( sErrNo == EWOULDBLOCK ) )
        {
            stnPushSystemError( STL_ERRCODE_AGAIN, "[stnRecvMsg]", sErrNo, "stnRecvMsg", aErrorStack );
        }
        else
        {
            (void)stlSnprintf( sDetail, sizeof( sDetail ), "descriptor(%d)", aSocket );
            stnPushSystemError( STL_ERRCODE_COMMUNICATION_LINK_FAILURE, sDetail, sErrNo, "stnRecvMsg", aErrorStack );
        }
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Creates two sockets connected to each other and stores them in aSockets, which must have room
// for two descriptors. The caller owns both. The kind is checked before anything is created, so
// asking for the InfiniBand kind leaves aSockets untouched.
stlStatus stnSocketPair( stlInt32        aFamily,
                         stlInt32        aType,
                         stlInt32        aProtocol,
                         stlInt32      * aSockets,
                         stlInt8         aIoKind,
                         stlErrorStack * aErrorStack )
{
    stlInt32 sErrNo;
    stlChar  sDetail[64];

    STL_TRY_THROW( stnIsIb( aIoKind ) == STL_FALSE, RAMP_ERR_IB );

    STL_TRY_THROW( socketpair( aFamily, aType | SOCK_CLOEXEC, aProtocol, aSockets ) == 0, RAMP_ERR_PAIR );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_IB )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_NOT_SUPPORTED_FUNCTION,
                      "Infiniband Interfaces are not supported.",
                      aErrorStack );
    }
    STL_CATCH( RAMP_ERR_PAIR )
    {
        sErrNo = errno;
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "socketpair() returns errno(%d)", sErrNo );
        stnPushSystemError( STL_ERRCODE_CREATE_SOCKET, sDetail, sErrNo, "stnSocketPair", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Looks the option up in the table and converts aValue by its kind. Non-blocking mode goes through
// fcntl and returns early; the rest share one setsockopt call, with sValue and sLength pointing at
// either an integer or a linger structure. Codes missing from the table give an invalid argument
// error.
stlStatus stnSetSocketOption( stlInt32        aSocket,
                              stlInt8         aIoKind,
                              stlInt32        aOption,
                              stlInt32        aValue,
                              stlErrorStack * aErrorStack )
{
    const stnOptionRow * sRow     = stnFindOption( aOption );
    stnRSetSockOptFunc   sRSetOpt = NULL;
    stlInt32             sInt     = aValue;
    struct linger        sLinger;
    // Points at the integer unless the linger case redirects it. The integer may still be changed
    // below, since the pointer is followed only at the call.
    const void         * sValue   = &sInt;
    socklen_t            sLength  = sizeof( sInt );
    stlInt32             sFlags   = 0;
    stlInt32             sResult;

    STL_TRY_THROW( sRow != NULL, RAMP_ERR_INVALID );
    STL_TRY_THROW( sRow->mKind != STN_OPTION_NONE, RAMP_ERR_NOT_IMPLEMENTED );

    if( sRow->mKind == STN_OPTION_NONBLOCK )
    {
        STL_TRY( stnFcntl( aSocket, aIoKind, F_GETFL, 0, &sFlags, aErrorStack ) == STL_SUCCESS );
        STL_TRY_THROW( sFlags != -1, RAMP_ERR_FCNTL );
        // Changes a single bit of the flags just read and keeps the others. Writing O_NONBLOCK
        // alone would clear settings such as O_APPEND. Two threads doing this on one descriptor
        // can overwrite each other's change, as reading and writing are separate calls.
        sFlags = ( aValue != 0 ) ? ( sFlags | O_NONBLOCK ) : ( sFlags & ~O_NONBLOCK );
        STL_TRY( stnFcntl( aSocket, aIoKind, F_SETFL, sFlags, &sResult, aErrorStack ) == STL_SUCCESS );
        STL_TRY_THROW( sResult != -1, RAMP_ERR_FCNTL );
        return STL_SUCCESS;
    }

    if( stnIsIb( aIoKind ) )
    {
        /* the shim has no keep-alive timing */
        STL_TRY_THROW( sRow->mKind != STN_OPTION_KEEPALIVE, RAMP_SUCCESS );
        STL_TRY( STN_IB_GET( stnRSetSockOpt, sRSetOpt, aErrorStack ) == STL_SUCCESS );
    }

    if( sRow->mKind == STN_OPTION_BOOL )
    {
        // Reduces a truthy value to 1, so 5 and -1 both switch the option on. STN_OPTION_INT rows
        // skip this step and pass the number through, as a buffer size needs.
        sInt = ( aValue != 0 ) ? 1 : 0;
    }
    else if( sRow->mKind == STN_OPTION_LINGER )
    {
        // aValue only switches lingering on or off; the time is the fixed STL_SOCKET_LINGER_TIME.
        // stnGetSocketOption, by contrast, reports the time, so the value read back need not equal
        // the value set.
        sLinger.l_onoff  = aValue;
        sLinger.l_linger = STL_SOCKET_LINGER_TIME;
        sValue           = &sLinger;
        sLength          = sizeof( sLinger );
    }

    if( sRSetOpt != NULL )
    {
        sResult = sRSetOpt( aSocket, sRow->mLevel, sRow->mName, sValue, sLength );
    }
    else
    {
        sResult = setsockopt( aSocket, sRow->mLevel, sRow->mName, sValue, sLength );
    }

    STL_TRY_THROW( sResult == 0, RAMP_ERR_SETSOCKOPT );

    // Keep-alive timing on the InfiniBand kind arrives here directly, so callers may apply the
    // same list of options to both kinds without handling an error.
    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_NOT_IMPLEMENTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_IMPLEMENTED_FEATURE, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_FCNTL )
    {
        // The function name in the error entry follows the requested direction, so a reader can
        // see whether switching to non-blocking or to blocking mode failed.
        stnPushSystemError( STL_ERRCODE_FCNTL, "fcntl()", errno,
                            ( aValue != 0 ) ? "stnSetSoNonblock" : "stnSetSoBlock", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_SETSOCKOPT )
    {
        stnPushSystemError( STL_ERRCODE_SETSOCKOPT, "setsockopt()", errno, "stnSetSocketOption", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Mirror of stnSetSocketOption, using the same table and the same error codes for unknown and
// unimplemented options. *aValue is cleared at the start, so it is 0 on every failure and also for
// keep-alive timing on the InfiniBand kind, which succeeds without asking the shim.
stlStatus stnGetSocketOption( stlInt32        aSocket,
                              stlInt8         aIoKind,
                              stlInt32        aOption,
                              stlInt64      * aValue,
                              stlErrorStack * aErrorStack )
{
    const stnOptionRow * sRow    = stnFindOption( aOption );
    stlInt32             sInt    = 0;
    struct linger        sLinger = { 0, 0 };
    void               * sValue  = &sInt;
    socklen_t            sLength = sizeof( sInt );
    stlInt32             sFlags  = 0;
    stlInt32             sResult;

    *aValue = 0;

    STL_TRY_THROW( sRow != NULL, RAMP_ERR_INVALID );
    STL_TRY_THROW( sRow->mKind != STN_OPTION_NONE, RAMP_ERR_NOT_IMPLEMENTED );

    if( sRow->mKind == STN_OPTION_NONBLOCK )
    {
        /* flags that cannot be read are an error, not a guess */
        STL_TRY( stnFcntl( aSocket, aIoKind, F_GETFL, 0, &sFlags, aErrorStack ) == STL_SUCCESS );
        STL_TRY_THROW( sFlags != -1, RAMP_ERR_FCNTL );
        *aValue = ( ( sFlags & O_NONBLOCK ) != 0 ) ? 1 : 0;
        return STL_SUCCESS;
    }

    STL_TRY_THROW( ( stnIsIb( aIoKind ) == STL_FALSE ) || ( sRow->mKind != STN_OPTION_KEEPALIVE ),
                   RAMP_SUCCESS );

    if( sRow->mKind == STN_OPTION_LINGER )
    {
        // The buffer and its length must be switched together: getsockopt writes up to sLength
        // bytes, and a linger structure is larger than the integer that sValue points at by
        // default.
        sValue  = &sLinger;
        sLength = sizeof( sLinger );
    }

    STL_TRY( stnRawGetSockOpt( aSocket, aIoKind, sRow->mLevel, sRow->mName, sValue, &sLength,
                               &sResult, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sResult == 0, RAMP_ERR_GETSOCKOPT );

    // Lingering that is switched on with a time of 5 yields 5, and switched off it yields 0
    // whatever time is stored. The other kinds return the system's number as it is, which may
    // differ from the one set; Linux, for instance, doubles a requested buffer size.
    if( sRow->mKind == STN_OPTION_LINGER )
    {
        *aValue = ( sLinger.l_onoff != 0 ) ? sLinger.l_linger : 0;
    }
    else
    {
        *aValue = sInt;
    }

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_INVALID_ARGUMENT, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_NOT_IMPLEMENTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_IMPLEMENTED_FEATURE, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_FCNTL )
    {
        stnPushSystemError( STL_ERRCODE_FCNTL, "fcntl()", errno, "stnGetSocketOption", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_GETSOCKOPT )
    {
        stnPushSystemError( STL_ERRCODE_GETSOCKOPT, "getsockopt()", errno, "stnGetSocketOption", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Fetches the address of the other end of a connected socket. It fails on a socket without a peer,
// for example one that is only listening. The caller finds the form of the address from its
// family, and can get its length from stnGetSockAddrLen.
stlStatus stnGetPeerName( stlInt32        aSocket,
                          stlInt8         aIoKind,
                          stlSockAddr   * aSockAddr,
                          stlErrorStack * aErrorStack )
{
    stnRGetNameFunc sFunc   = NULL;
    // Room offered to the system, which replaces it with the actual length. stlSockAddr holds the
    // address forms this module supports, so their results are not cut short.
    socklen_t       sLength = sizeof( stlSockAddr );
    stlInt32        sResult;

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRGetPeerName, sFunc, aErrorStack ) == STL_SUCCESS );
        sResult = sFunc( aSocket, &aSockAddr->mSa, &sLength );
    }
    else
    {
        sResult = getpeername( aSocket, &aSockAddr->mSa, &sLength );
    }

    STL_TRY_THROW( sResult == 0, RAMP_ERR_NAME );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NAME )
    {
        stnPushSystemError( STL_ERRCODE_GETPEERNAME, "getpeername()", errno, "stnGetPeerName", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Fetches the socket's own address, in the same manner as stnGetPeerName. It is useful after
// binding to port 0, when the system has picked the port and this call reveals which one.
stlStatus stnGetSockName( stlInt32        aSocket,
                          stlInt8         aIoKind,
                          stlSockAddr   * aSockAddr,
                          stlErrorStack * aErrorStack )
{
    stnRGetNameFunc sFunc   = NULL;
    socklen_t       sLength = sizeof( stlSockAddr );
    stlInt32        sResult;

    if( stnIsIb( aIoKind ) )
    {
        STL_TRY( STN_IB_GET( stnRGetSockName, sFunc, aErrorStack ) == STL_SUCCESS );
        sResult = sFunc( aSocket, &aSockAddr->mSa, &sLength );
    }
    else
    {
        sResult = getsockname( aSocket, &aSockAddr->mSa, &sLength );
    }

    STL_TRY_THROW( sResult == 0, RAMP_ERR_NAME );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NAME )
    {
        stnPushSystemError( STL_ERRCODE_GETSOCKNAME, "getsockname()", errno, "stnGetSockName", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Stores the host's name in aBuffer, terminated, or fails with the buffer emptied. aSize counts
// the terminator, so a name of 8 characters needs at least 9 bytes.
stlStatus stnGetHostName( stlChar * aBuffer, stlSize aSize, stlErrorStack * aErrorStack )
{
    stlChar sName[256];

    STL_TRY_THROW( gethostname( aBuffer, aSize ) == 0, RAMP_ERR_HOSTNAME );
    // A name that is cut short need not be terminated, so success of gethostname is not enough.
    // strnlen stops at aSize: with 8 bytes and no terminator among them it returns 8, which is not
    // below 8, and the name counts as too long.
    STL_TRY_THROW( strnlen( aBuffer, aSize ) < aSize, RAMP_ERR_TOO_LONG );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_HOSTNAME )
    {
        stnPushSystemError( STL_ERRCODE_GET_HOSTNAME, "gethostname()", errno, "stnGetHostName", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        // Builds a terminated copy for the message, since aBuffer has no terminator in this case.
        // With an aSize of 64, 64 bytes are copied and the terminator goes to index 64; with 1024,
        // only 255 are copied and it goes to index 255, the last one.
        memcpy( sName, aBuffer, STL_MIN( sizeof( sName ) - 1, aSize ) );
        sName[STL_MIN( sizeof( sName ) - 1, aSize )] = '\0';
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NAME_TOO_LONG, NULL, aErrorStack, sName );
    }
    STL_FINISH;

    // Done after the handlers, because the one for long names still reads aBuffer. A buffer of
    // size 0 has no byte to write to and is left alone.
    if( aSize > 0 )
    {
        aBuffer[0] = '\0';
    }

    return STL_FAILURE;
}
