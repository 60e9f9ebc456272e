/*
 * stmCommMgr.cpp: communication contexts: connecting, listening and
 * datagram endpoints, accepted connections, pairs, descriptor passing over
 * UNIX-domain sockets, framed messages and blocking and non-blocking
 * transfers.
 */
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stm.h>
#include <stn.h>

namespace
{

// Used for contexts that are created, paired or received; accepted ones take STM_ACCEPT_EVENTS.
// poll() reports POLLERR and POLLHUP whether asked for or not, so POLLIN is the bit that decides
// what a wait wakes up for.
#define STM_DEFAULT_EVENTS   ( POLLIN | POLLERR )
#define STM_ACCEPT_EVENTS    ( POLLIN | POLLERR | POLLHUP )
// Requested for both directions on sockets created or accepted here. Pairs and received
// descriptors keep the sizes they came with.
#define STM_BUFFER_SIZE      32768
#define STM_BLOCKED_NAP      10000    /* microseconds a full socket is left alone */

/* Credentials of at most this many passed descriptors are examined at once. */
#define STM_MAX_PASSED_FDS   4

/* Removes the file at a UNIX-domain path; a missing file is no error. */
stlStatus stmRemoveSocketFile( const stlChar * aPath, stlErrorStack * aErrorStack )
{
    // Filled by lstat, not stat, so a symbolic link is judged as a link and not by the file it
    // points to.
    struct stat sStat;

    /* only a socket file is the endpoint's to replace: any other file at the
     * path is left alone and the bind then reports the address in use */
    if( ( lstat( aPath, &sStat ) == 0 ) && ( S_ISSOCK( sStat.st_mode ) == 0 ) )
    {
        return STL_SUCCESS;
    }

    if( stlRemoveFile( aPath, aErrorStack ) != STL_SUCCESS )
    {
        // An empty path makes lstat fail as well and so gets here. Its error is popped, because a
        // success must not leave an entry on the caller's stack; with another error code the entry
        // stays and the call fails.
        STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_NO_SUCH_OBJECT );
        (void)stlPopError( aErrorStack );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Whether the context's socket is the one bound to its UNIX-domain path (a
 * listening or datagram endpoint): a connecting context's path is its peer's,
 * and an accepted connection shares its listener's, neither theirs to remove.
 */
stlBool stmOwnsSocketFile( const stlContext * aContext )
{
    stlSockAddr sName;
    socklen_t   sLength = sizeof( sName );
    stlInt32    sType   = 0;
    stlInt32    sListen = 0;
    socklen_t   sIntLen = sizeof( stlInt32 );

    // mSocket is -1 once a context is finalized, so a second finalize stops here. An empty first
    // path byte means that no file exists: the socket is unnamed, as the ends of a pair are, or
    // has an abstract name.
    if( ( aContext->mAddress.mSa.sa_family != AF_UNIX ) ||
        ( aContext->mSocket == -1 ) ||
        ( aContext->mIoKind == STL_IO_KIND_IB ) ||
        ( aContext->mAddress.mSaUn.sun_path[0] == '\0' ) )
    {
        return STL_FALSE;
    }

    // getsockname writes only as much as the name needs. For an unnamed socket that is the family
    // alone, and the zeroed path then compares as empty.
    memset( &sName, 0, sizeof( sName ) );
    // Compares the socket's own name with the stored path. A connecting socket did not bind to
    // that path, so it drops out here.
    if( ( getsockname( aContext->mSocket, &sName.mSa, &sLength ) != 0 ) ||
        ( sName.mSa.sa_family != AF_UNIX ) ||
        ( strncmp( sName.mSaUn.sun_path, aContext->mAddress.mSaUn.sun_path,
                   sizeof( sName.mSaUn.sun_path ) ) != 0 ) )
    {
        return STL_FALSE;
    }

    if( getsockopt( aContext->mSocket, SOL_SOCKET, SO_TYPE, &sType, &sIntLen ) != 0 )
    {
        return STL_FALSE;
    }
    // A socket of another type that carries the path as its own name is the bound endpoint itself;
    // only streams need the listening test.
    if( sType != SOCK_STREAM )
    {
        return STL_TRUE;
    }

    // getsockopt overwrites the length with the size it returned, so it is set anew for the second
    // call.
    sIntLen = sizeof( stlInt32 );
    if( getsockopt( aContext->mSocket, SOL_SOCKET, SO_ACCEPTCONN, &sListen, &sIntLen ) != 0 )
    {
        return STL_FALSE;
    }

    // An accepted connection reports its listener's path as its own name and passes the name test.
    // Only SO_ACCEPTCONN, which is nonzero after listen(), tells the two apart.
    return ( sListen != 0 ) ? STL_TRUE : STL_FALSE;
}

/* Closes a socket on a failure path; the first error stays the one reported. */
void stmCloseQuietly( stlInt32 aSocket, stlInt8 aIoKind )
{
    // Takes the error of the close and is dropped with it.
    stlErrorStack sErrorStack;

    if( aSocket != -1 )
    {
        STL_INIT_ERROR_STACK( &sErrorStack );
        (void)stlCloseSocket( aSocket, aIoKind, &sErrorStack );
    }
}

/*
 * The user a passed descriptor came from: the credentials the kernel
 * attached to the message, else those of the connected peer.
 */
stlBool stmGetSenderUser( stlInt32 aSocket, const struct ucred * aMessageCred, uid_t * aUser )
{
    struct ucred sCred;
    socklen_t    sLength = sizeof( sCred );

    // Message credentials go first because they belong to this very message, while SO_PEERCRED
    // names the process recorded when the connection was made.
    if( aMessageCred != NULL )
    {
        *aUser = aMessageCred->uid;
        return STL_TRUE;
    }

    // A pid of 0 means that no peer is recorded. *aUser is then left unwritten, so a caller may
    // read it only after STL_TRUE.
    if( ( getsockopt( aSocket, SOL_SOCKET, SO_PEERCRED, &sCred, &sLength ) == 0 ) &&
        ( sLength == sizeof( sCred ) ) && ( sCred.pid != 0 ) )
    {
        *aUser = sCred.uid;
        return STL_TRUE;
    }

    return STL_FALSE;
}

}  // namespace

// Creates the socket, sets its options and stores the address, then branches by type: a listening
// stream is bound and listens, another stream is left for stmConnectContext, and a datagram socket
// is bound whatever aIsListen says. A failure after the socket exists closes it and sets mSocket
// to -1.
stlStatus stmInitializeContext( stlContext    * aContext,
                                stlInt8         aIoKind,
                                stlInt32        aFamily,
                                stlInt32        aType,
                                stlInt32        aProtocol,
                                stlBool         aIsListen,
                                stlInt32        aBacklog,
                                const stlChar * aAddress,
                                stlInt32        aPort,
                                stlErrorStack * aErrorStack )
{
    stlChar sDetail[64];

    // Tested before the context is touched, so a missing address leaves it as the caller had it.
    STL_TRY_THROW( aAddress != NULL, RAMP_ERR_NO_ADDRESS );

    aContext->mIoKind  = aIoKind;
    aContext->mSocket  = -1;
    aContext->mRevents = 0;

    STL_TRY_THROW( stlCreateSocket( &aContext->mSocket, aIoKind, aFamily, aType, aProtocol, aErrorStack )
                   == STL_SUCCESS, RAMP_FINISH_NO_SOCKET );

    aContext->mEvents = STM_DEFAULT_EVENTS;

    // Has to come before the bind. It lets a TCP listener take its port again while connections of
    // an earlier run are still in TIME_WAIT.
    STL_TRY( stlSetSocketOption( aContext->mSocket, aIoKind, STL_SOPT_SO_REUSEADDR, 1, aErrorStack )
             == STL_SUCCESS );
    // Nagle's algorithm exists only in TCP. With it on, the payload that stmWritePacket sends
    // after its separate header could be held back until the peer acknowledges the header.
    if( ( aType == SOCK_STREAM ) && ( aFamily != AF_UNIX ) )
    {
        STL_TRY( stlSetSocketOption( aContext->mSocket, aIoKind, STL_SOPT_TCP_NODELAY, 1, aErrorStack )
                 == STL_SUCCESS );
    }
    STL_TRY( stlSetSocketOption( aContext->mSocket, aIoKind, STL_SOPT_SO_SNDBUF, STM_BUFFER_SIZE, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( stlSetSocketOption( aContext->mSocket, aIoKind, STL_SOPT_SO_RCVBUF, STM_BUFFER_SIZE, aErrorStack )
             == STL_SUCCESS );

    // The zeroes behind a UNIX path keep it terminated for the later comparison in
    // stmOwnsSocketFile.
    memset( &aContext->mAddress, 0, sizeof( aContext->mAddress ) );
    // aAddress is passed both as the address and as the path, so one parameter serves for an IP
    // address or a UNIX-domain path, depending on aFamily.
    STL_TRY( stlSetSockAddr( &aContext->mAddress, aFamily, aAddress, aPort, aAddress, aErrorStack )
             == STL_SUCCESS );

    if( aType == SOCK_STREAM )
    {
        // A jump to the success exit, not an error: a stream that does not listen is complete
        // here, with its peer's address in mAddress.
        STL_TRY_THROW( aIsListen == STL_TRUE, RAMP_SUCCESS );
        if( aFamily == AF_UNIX )
        {
            // bind() creates the file and fails if the path exists, so a socket file left by an
            // earlier run has to go first.
            STL_TRY( stmRemoveSocketFile( aContext->mAddress.mSaUn.sun_path, aErrorStack ) == STL_SUCCESS );
        }
        STL_TRY( stlBind( aContext->mSocket, aIoKind, &aContext->mAddress, aErrorStack ) == STL_SUCCESS );
        STL_TRY( stlListen( aContext->mSocket, aIoKind, aBacklog, aErrorStack ) == STL_SUCCESS );
    }
    else if( aType == SOCK_DGRAM )
    {
        if( aFamily == AF_UNIX )
        {
            // A bound datagram socket leaves the same kind of file behind as a listener.
            STL_TRY( stmRemoveSocketFile( aContext->mAddress.mSaUn.sun_path, aErrorStack ) == STL_SUCCESS );
        }
        STL_TRY( stlBind( aContext->mSocket, aIoKind, &aContext->mAddress, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        // The socket is open by now. The handler of this ramp has no return, so it runs on into
        // STL_FINISH, where the socket is closed.
        STL_THROW( RAMP_ERR_TYPE );
    }

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_ADDRESS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_ADDRESS_NOT_GIVEN, NULL, aErrorStack );
        // Leaves directly: mSocket has not been set yet, and the close below would act on whatever
        // number the caller's context held.
        return STL_FAILURE;
    }
    STL_CATCH( RAMP_ERR_TYPE )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "not supported type(%d)", aType );
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_SUPPORTED_FUNCTION, sDetail, aErrorStack );
    }
    STL_FINISH;

    stmCloseQuietly( aContext->mSocket, aIoKind );
    // Lets the failed context still go through stmFinalizeContext, which skips both the close and
    // the file for -1.
    aContext->mSocket = -1;

    // A failed socket creation enters here, past the close, since there is nothing to close.
    STL_RAMP( RAMP_FINISH_NO_SOCKET );

    return STL_FAILURE;
}

stlStatus stmConnectContext( stlContext * aContext, stlInt64 aTimeout, stlErrorStack * aErrorStack )
{
    return stlConnect( aContext->mSocket, aContext->mIoKind, &aContext->mAddress, aTimeout, aErrorStack );
}

// Works in a fixed order: find out who owns the file, close the socket, remove the file.
stlStatus stmFinalizeContext( stlContext * aContext, stlErrorStack * aErrorStack )
{
    // Has to be asked before the close, because getsockname and getsockopt need the open
    // descriptor.
    stlBool  sOwnsFile = stmOwnsSocketFile( aContext );
    stlInt32 sErrNo;

    if( aContext->mSocket != -1 )
    {
        if( stlCloseSocket( aContext->mSocket, aContext->mIoKind, aErrorStack ) != STL_SUCCESS )
        {
            // Saved at once, before another call can change errno; the test relies on
            // stlCloseSocket leaving the value of the failed close in it.
            sErrNo = errno;
            /* closed already: nothing is wrong */
            STL_TRY_THROW( sErrNo == EBADF, RAMP_ERR_FINALIZE );
            (void)stlPopError( aErrorStack );
        }
        /* the number may be reused at once: this context holds it no more */
        aContext->mSocket = -1;
    }

    if( sOwnsFile == STL_TRUE )
    {
        // The socket is already closed and mSocket is -1, so a failure here concerns the file
        // alone.
        STL_TRY_THROW( stmRemoveSocketFile( aContext->mAddress.mSaUn.sun_path, aErrorStack ) == STL_SUCCESS,
                       RAMP_ERR_FINALIZE );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FINALIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_FINALIZE_CONTEXT,
                      "fail to finalize communication context", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Waits on the listening context, accepts one connection and builds aNewContext around it. If a
// later step fails, the accepted socket is closed again and the listener goes on unchanged.
stlStatus stmPollContext( stlContext    * aContext,
                          stlContext    * aNewContext,
                          stlInt64        aTimeout,
                          stlErrorStack * aErrorStack )
{
    stlInt8 sIoKind = aContext->mIoKind;

    STL_TRY_THROW( stlPoll( STL_GET_CONTEXT_POLLFD( aContext ), sIoKind, 1, NULL, aTimeout, NULL, aErrorStack )
                   == STL_SUCCESS, RAMP_FINISH_NO_SOCKET );

    // Written only after the wait succeeded; a failed poll leaves aNewContext untouched.
    aNewContext->mSocket = -1;
    STL_TRY_THROW( stlAccept( aContext->mSocket, sIoKind, &aNewContext->mSocket, aErrorStack ) == STL_SUCCESS,
                   RAMP_FINISH_NO_SOCKET );
    aNewContext->mIoKind  = sIoKind;
    aNewContext->mEvents  = STM_ACCEPT_EVENTS;
    aNewContext->mRevents = 0;

    memset( &aNewContext->mAddress, 0, sizeof( aNewContext->mAddress ) );
    // This is the local name, not the peer's. For a UNIX-domain connection it is the listener's
    // path, so a filled mAddress does not prove ownership of the file.
    STL_TRY( stlGetSockName( aNewContext->mSocket, sIoKind, &aNewContext->mAddress, aErrorStack ) == STL_SUCCESS );

    // The listener's family decides, as an accepted socket has the same one.
    if( aContext->mAddress.mSa.sa_family != AF_UNIX )
    {
        STL_TRY( stlSetSocketOption( aNewContext->mSocket, sIoKind, STL_SOPT_TCP_NODELAY, 1, aErrorStack )
                 == STL_SUCCESS );
    }
    STL_TRY( stlSetSocketOption( aNewContext->mSocket, sIoKind, STL_SOPT_SO_SNDBUF, STM_BUFFER_SIZE, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( stlSetSocketOption( aNewContext->mSocket, sIoKind, STL_SOPT_SO_RCVBUF, STM_BUFFER_SIZE, aErrorStack )
             == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    stmCloseQuietly( aNewContext->mSocket, sIoKind );
    aNewContext->mSocket = -1;

    STL_RAMP( RAMP_FINISH_NO_SOCKET );

    return STL_FAILURE;
}

// Both contexts are built from one socket pair, and each owns its end: they are finalized
// separately.
stlStatus stmCreateContextPair( stlInt32        aFamily,
                                stlInt32        aType,
                                stlInt32        aProtocol,
                                stlContext    * aContexts,
                                stlInt8         aIoKind,
                                stlErrorStack * aErrorStack )
{
    stlInt32 sSockets[2] = { -1, -1 };
    stlInt32 i;

    STL_TRY_THROW( stlSocketPair( aFamily, aType, aProtocol, sSockets, aIoKind, aErrorStack ) == STL_SUCCESS,
                   RAMP_FINISH_NO_SOCKET );

    for( i = 0; i < STL_ARRAY_SIZE( sSockets ); i++ )
    {
        aContexts[i].mIoKind  = aIoKind;
        aContexts[i].mSocket  = sSockets[i];
        aContexts[i].mEvents  = STM_DEFAULT_EVENTS;
        aContexts[i].mRevents = 0;
        memset( &aContexts[i].mAddress, 0, sizeof( aContexts[i].mAddress ) );
        // The ends of a UNIX-domain pair are unnamed, so the path in mAddress stays empty and
        // finalizing them removes no file.
        STL_TRY( stlGetPeerName( sSockets[i], aIoKind, &aContexts[i].mAddress, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    // Works from sSockets and not from the contexts: if the first peer name fails, the second
    // descriptor has not been stored in aContexts[1] yet but still has to be closed.
    for( i = 0; i < STL_ARRAY_SIZE( sSockets ); i++ )
    {
        stmCloseQuietly( sSockets[i], aIoKind );
        aContexts[i].mSocket = -1;
    }

    STL_RAMP( RAMP_FINISH_NO_SOCKET );

    return STL_FAILURE;
}

// Passes the descriptor as SCM_RIGHTS control data. The kernel gives the receiver a descriptor of
// its own for the same open socket; the sender's stays open and still has to be finalized. Only
// mSocket travels, and stmRecvContext sets the other fields anew.
stlStatus stmSendContext( stlContext        * aContext,
                          const stlSockAddr * aPeerAddr,
                          const stlContext  * aPassContext,
                          const void        * aData,
                          stlSize             aDataLength,
                          stlErrorStack     * aErrorStack )
{
    // The union gives the character buffer the alignment of struct cmsghdr, through which the CMSG
    // macros reach it.
    union
    {
        struct cmsghdr mHeader;
        stlChar        mBuffer[CMSG_SPACE( sizeof( stlInt32 ) )];
    } sControl;
    // On 64-bit Linux a 16-byte header and a 4-byte descriptor make 20 bytes, padded to 24.
    // cmsg_len below takes the unpadded 20.
    static_assert( sizeof( sControl.mBuffer ) == 24 );

    struct msghdr    sMsg;
    struct iovec     sIov;
    struct cmsghdr * sCmsg;
    stlChar          sFiller = 'Z';
    stlChar          sDetail[64];

    memset( &sMsg, 0, sizeof( sMsg ) );
    memset( &sControl, 0, sizeof( sControl ) );

    if( aPeerAddr != NULL )
    {
        sMsg.msg_name    = (void *)aPeerAddr;
        sMsg.msg_namelen = stnGetSockAddrLen( aPeerAddr );
        // 0 is the answer of stnGetSockAddrLen for a family it does not handle; nothing has been
        // sent yet at this point.
        STL_TRY_THROW( sMsg.msg_namelen != 0, RAMP_ERR_FORMAT );
    }

    if( aData != NULL )
    {
        sIov.iov_base = (void *)aData;
        sIov.iov_len  = aDataLength;
    }
    else
    {
        // A stream socket needs at least one byte of ordinary data to carry control data, so a
        // filler goes along. Its value does not matter.
        sIov.iov_base = &sFiller;
        sIov.iov_len  = 1;
    }
    sMsg.msg_iov    = &sIov;
    sMsg.msg_iovlen = 1;

    sMsg.msg_control    = sControl.mBuffer;
    sMsg.msg_controllen = sizeof( sControl.mBuffer );
    // CMSG_FIRSTHDR reads msg_control and msg_controllen, so both have to be set before it.
    sCmsg               = CMSG_FIRSTHDR( &sMsg );
    sCmsg->cmsg_len     = CMSG_LEN( sizeof( stlInt32 ) );
    sCmsg->cmsg_level   = SOL_SOCKET;
    sCmsg->cmsg_type    = SCM_RIGHTS;
    // Copied bytewise, since CMSG_DATA is not guaranteed to be aligned for an integer.
    memcpy( CMSG_DATA( sCmsg ), &aPassContext->mSocket, sizeof( stlInt32 ) );

    STL_TRY( stlSendMsg( aContext->mSocket, aContext->mIoKind, &sMsg, 0, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FORMAT )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "not supported address format(%d)",
                           (stlInt32)aPeerAddr->mSa.sa_family );
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_SUPPORTED_FUNCTION, sDetail, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Receives a passed descriptor.  It is taken only from a sender of this
 * process's own user: the credentials the kernel attached to the message
 * (the socket asks for them), else those of the connected peer.  Every
 * descriptor of a message that is refused is closed again.
 */
stlStatus stmRecvContext( stlContext    * aContext,
                          stlContext    * aNewContext,
                          void          * aBuffer,
                          stlSize         aBufferLength,
                          stlErrorStack * aErrorStack )
{
    // Has room for four descriptors and one set of credentials: on 64-bit Linux 32 + 32 = 64
    // bytes. If the control data does not fit, the kernel sets MSG_CTRUNC and the message is
    // refused below.
    union
    {
        struct cmsghdr mHeader;
        stlChar        mBuffer[CMSG_SPACE( sizeof( stlInt32 ) * STM_MAX_PASSED_FDS ) +
                               CMSG_SPACE( sizeof( struct ucred ) )];
    } sControl;

    struct msghdr        sMsg;
    struct iovec         sIov;
    struct cmsghdr     * sCmsg;
    struct ucred         sCred;
    const struct ucred * sMessageCred = NULL;
    stlInt32             sFds[STM_MAX_PASSED_FDS];
    stlInt32             sFdCount     = 0;
    stlInt32             sCount;
    stlBool              sIsRights    = STL_FALSE;
    stlChar              sFiller;
    stlInt32             sOn          = 1;
    uid_t                sSender      = 0;
    stlChar              sDetail[96];
    stlInt32             i;

    // Set first, so that aNewContext holds no socket after a failure at whatever step.
    aNewContext->mSocket = -1;

    STL_TRY_THROW( aContext->mIoKind != STL_IO_KIND_IB, RAMP_ERR_PEER_UNKNOWN );

    /* the kernel attaches the sender's credentials to messages that arrive
     * from here on */
    (void)setsockopt( aContext->mSocket, SOL_SOCKET, SO_PASSCRED, &sOn, sizeof( sOn ) );

    memset( &sMsg, 0, sizeof( sMsg ) );
    memset( &sControl, 0, sizeof( sControl ) );

    if( aBuffer != NULL )
    {
        sIov.iov_base = aBuffer;
        sIov.iov_len  = aBufferLength;
    }
    else
    {
        // Matches the filler byte of stmSendContext. If the sender passed data instead, a stream
        // socket keeps the rest of it for the next read.
        sIov.iov_base = &sFiller;
        sIov.iov_len  = 1;
    }
    sMsg.msg_iov        = &sIov;
    sMsg.msg_iovlen     = 1;
    sMsg.msg_control    = sControl.mBuffer;
    sMsg.msg_controllen = sizeof( sControl.mBuffer );

    // MSG_CMSG_CLOEXEC marks the descriptors close-on-exec as they arrive, leaving no moment in
    // which another thread's fork and exec could inherit them.
    STL_TRY( stlRecvMsg( aContext->mSocket, aContext->mIoKind, &sMsg, MSG_CMSG_CLOEXEC, aErrorStack )
             == STL_SUCCESS );

    // Credentials and descriptors come under separate headers, so nothing is decided before the
    // whole list has been walked.
    for( sCmsg = CMSG_FIRSTHDR( &sMsg ); sCmsg != NULL; sCmsg = CMSG_NXTHDR( &sMsg, sCmsg ) )
    {
        if( sCmsg->cmsg_level != SOL_SOCKET )
        {
            continue;
        }
        if( sCmsg->cmsg_type == SCM_RIGHTS )
        {
            // On 64-bit Linux two descriptors give cmsg_len 24, and ( 24 - 16 ) / 4 = 2. Both are
            // collected although only one is acceptable, because the failure path can close only
            // what is in sFds.
            sCount = (stlInt32)( ( sCmsg->cmsg_len - CMSG_LEN( 0 ) ) / sizeof( stlInt32 ) );
            for( i = 0; ( i < sCount ) && ( sFdCount < STM_MAX_PASSED_FDS ); i++ )
            {
                memcpy( &sFds[sFdCount], CMSG_DATA( sCmsg ) + i * sizeof( stlInt32 ), sizeof( stlInt32 ) );
                sFdCount++;
            }
            // True only for a header with exactly one descriptor: cmsg_len 20 on 64-bit Linux. The
            // 24 of two descriptors gives STL_FALSE.
            sIsRights = ( sCmsg->cmsg_len == CMSG_LEN( sizeof( stlInt32 ) ) ) ? STL_TRUE : STL_FALSE;
        }
        else if( ( sCmsg->cmsg_type == SCM_CREDENTIALS ) &&
                 ( sCmsg->cmsg_len == CMSG_LEN( sizeof( struct ucred ) ) ) )
        {
            memcpy( &sCred, CMSG_DATA( sCmsg ), sizeof( sCred ) );
            /* pid 0: sent before the socket asked for credentials, none known */
            if( sCred.pid != 0 )
            {
                // Points to the copy in this function, which stays valid until stmGetSenderUser
                // has used it.
                sMessageCred = &sCred;
            }
        }
    }

    /* exactly one descriptor, and the whole of the control data */
    STL_TRY_THROW( ( sIsRights == STL_TRUE ) && ( sFdCount == 1 ) && ( sFds[0] != -1 ) &&
                   ( ( sMsg.msg_flags & MSG_CTRUNC ) == 0 ), RAMP_ERR_RECV );

    STL_TRY_THROW( stmGetSenderUser( aContext->mSocket, sMessageCred, &sSender ) == STL_TRUE,
                   RAMP_ERR_PEER_UNKNOWN );
    // The match has to be exact, with no exception for root: a receiver running as user 1000
    // refuses a descriptor from user 0.
    STL_TRY_THROW( sSender == geteuid(), RAMP_ERR_PEER );

    aNewContext->mIoKind  = aContext->mIoKind;
    aNewContext->mSocket  = sFds[0];
    aNewContext->mEvents  = STM_DEFAULT_EVENTS;
    aNewContext->mRevents = 0;
    memset( &aNewContext->mAddress, 0, sizeof( aNewContext->mAddress ) );
    // From here aNewContext already holds the descriptor. On failure it is taken out again and
    // sFds[0] is closed below, so the descriptor is closed once and the context keeps no dead
    // number.
    if( stlGetPeerName( sFds[0], aNewContext->mIoKind, &aNewContext->mAddress, aErrorStack ) != STL_SUCCESS )
    {
        aNewContext->mSocket = -1;
        STL_THROW( RAMP_ERR_RECV );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_PEER_UNKNOWN )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_RECV_CONTEXT,
                      "the sender's credentials are unknown", aErrorStack );
    }
    STL_CATCH( RAMP_ERR_PEER )
    {
        (void)stlSnprintf( sDetail, sizeof( sDetail ), "descriptor from an unexpected user(%d)",
                           (stlInt32)sSender );
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_RECV_CONTEXT, sDetail, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_RECV )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_RECV_CONTEXT, NULL, aErrorStack );
    }
    STL_FINISH;

    // sFdCount is still 0 when the failure came before the control data was read, and the loop
    // then does nothing.
    for( i = 0; i < sFdCount; i++ )
    {
        if( sFds[i] != -1 )
        {
            (void)close( sFds[i] );
        }
    }

    return STL_FAILURE;
}

// Writes one frame: four bytes of 0xFF, the payload length in four bytes with the highest first,
// then the payload. A length of 0 sends the header alone. A failure in the payload leaves the peer
// with part of a frame.
stlStatus stmWritePacket( stlContext    * aContext,
                          const void    * aData,
                          stlUInt32       aLength,
                          stlErrorStack * aErrorStack )
{
    stlUInt8        sHeader[STL_PACKET_HEADER_SIZE];
    const stlChar * sData    = (const stlChar *)aData;
    stlSize         sWritten = 0;
    stlSize         sSize;

    sHeader[0] = 0xFF;
    sHeader[1] = 0xFF;
    sHeader[2] = 0xFF;
    sHeader[3] = 0xFF;
    // The shifts fix the byte order whatever the machine's own is: 70000 is 0x00011170 and goes
    // out as 00 01 11 70.
    sHeader[4] = (stlUInt8)( aLength >> 24 );
    sHeader[5] = (stlUInt8)( aLength >> 16 );
    sHeader[6] = (stlUInt8)( aLength >> 8 );
    sHeader[7] = (stlUInt8)aLength;

    sSize = STL_PACKET_HEADER_SIZE;
    STL_TRY( stlSend( aContext->mSocket, aContext->mIoKind, sHeader, &sSize, NULL, aErrorStack ) == STL_SUCCESS );
    // The header is not resumed after a partial write, unlike the payload below.
    STL_TRY_THROW( sSize == STL_PACKET_HEADER_SIZE, RAMP_ERR_SHORT_HEADER );

    while( sWritten < aLength )
    {
        // sSize goes in as the bytes offered and comes back as the bytes taken, so it is computed
        // anew for each piece.
        sSize = STL_MIN( (stlSize)STL_CONTEXT_MAX_PIECE, aLength - sWritten );
        STL_TRY( stlSend( aContext->mSocket, aContext->mIoKind, sData + sWritten, &sSize, NULL, aErrorStack )
                 == STL_SUCCESS );
        sWritten += sSize;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SHORT_HEADER )
    {
        /* the stream is out of step with its frames: say so */
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_WRITE_PACKET, "short header write", aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Undoes the header of stmWritePacket: 00 01 11 70 in bytes 4 to 7 gives 70000. Judging the first
// byte and the length is left to the caller, who does so before passing the length to
// stmReadPacket.
stlStatus stmGetPacketLength( stlContext    * aContext,
                              stlUInt8      * aFirstByte,
                              stlUInt32     * aLength,
                              stlErrorStack * aErrorStack )
{
    stlUInt8 sHeader[STL_PACKET_HEADER_SIZE];
    stlSize  sReceived = 0;
    stlSize  sSize;

    // A stream may deliver the 8 header bytes in parts, for example 3 and then 5, so the loop runs
    // until the header is full.
    while( sReceived < STL_PACKET_HEADER_SIZE )
    {
        sSize = STL_PACKET_HEADER_SIZE - sReceived;
        STL_TRY( stlRecv( aContext->mSocket, aContext->mIoKind, sHeader + sReceived, &sSize, 0, NULL,
                          aErrorStack ) == STL_SUCCESS );
        sReceived += sSize;
    }

    *aFirstByte = sHeader[0];
    *aLength    = ( (stlUInt32)sHeader[4] << 24 ) | ( (stlUInt32)sHeader[5] << 16 ) |
                  ( (stlUInt32)sHeader[6] << 8 ) | (stlUInt32)sHeader[7];

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Continues where stmGetPacketLength stopped. Reading fewer bytes than the frame announced would
// make the next header read start inside this payload. A length of 0 reads nothing and succeeds.
stlStatus stmReadPacket( stlContext    * aContext,
                         void          * aBuffer,
                         stlUInt32       aLength,
                         stlErrorStack * aErrorStack )
{
    stlChar * sBuffer   = (stlChar *)aBuffer;
    stlSize   sReceived = 0;
    stlSize   sSize;

    while( sReceived < aLength )
    {
        // The piece is also capped by what is still missing, so the read does not reach into the
        // next frame.
        sSize = STL_MIN( (stlSize)STL_CONTEXT_MAX_PIECE, aLength - sReceived );
        STL_TRY( stlRecv( aContext->mSocket, aContext->mIoKind, sBuffer + sReceived, &sSize, 0, NULL,
                          aErrorStack ) == STL_SUCCESS );
        sReceived += sSize;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Reads exactly aLength bytes, waiting as needed, but no longer than
 * aTimeout microseconds in all (-1: no limit).
 */
stlStatus stmRecvBlocked( stlContext    * aContext,
                          void          * aBuffer,
                          stlSize         aLength,
                          stlInt64        aTimeout,
                          stlErrorStack * aErrorStack )
{
    stlChar * sBuffer    = (stlChar *)aBuffer;
    // The limit is kept as a point in time, so that several short waits cannot add up to more than
    // aTimeout.
    stlTime   sDeadline  = ( aTimeout < 0 ) ? -1 : ( stlNow() + aTimeout );
    stlInt64  sRemaining = aTimeout;
    stlSize   sReceived  = 0;
    stlSize   sSize;
    stlBool   sTimedOut;

    STL_TRY( aContext->mSocket != -1 );

    while( sReceived < aLength )
    {
        if( sDeadline >= 0 )
        {
            // With a limit of 1000000 and the first bytes after 400000, the next wait gets 600000.
            // A limit of 0 fails here before the first poll if bytes are wanted.
            sRemaining = sDeadline - stlNow();
            STL_TRY_THROW( sRemaining > 0, RAMP_ERR_TIMEOUT );
        }

        STL_TRY( stlPoll( STL_GET_CONTEXT_POLLFD( aContext ), aContext->mIoKind, 1, NULL, sRemaining,
                          &sTimedOut, aErrorStack ) == STL_SUCCESS );
        if( sTimedOut == STL_TRUE )
        {
            // Not an error yet: the next round finds the deadline passed and raises the timeout
            // there, while without a limit the wait starts over.
            continue;
        }

        sSize = STL_MIN( (stlSize)STL_CONTEXT_MAX_PIECE, aLength - sReceived );
        if( stnRecv( aContext->mSocket, aContext->mIoKind, sBuffer + sReceived, &sSize, 0, NULL, aErrorStack )
            != STL_SUCCESS )
        {
            // Readiness from poll is only a hint, and the read may still find nothing. That one
            // error is popped and the wait repeated; another one ends the call.
            STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_AGAIN );
            (void)stlPopError( aErrorStack );
            continue;
        }
        sReceived += sSize;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TIMEOUT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OPERATION_TIMED_OUT, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Sends until the socket takes no more and reports the rest. Of 100000 bytes with 60000 taken,
// *aRemaining is 40000 and the caller resumes at aData + 60000. On failure *aRemaining is not
// written.
stlStatus stmSendNonBlocked( stlContext    * aContext,
                             const void    * aData,
                             stlSize         aLength,
                             stlSize       * aRemaining,
                             stlErrorStack * aErrorStack )
{
    const stlChar * sData    = (const stlChar *)aData;
    stlSize         sWritten = 0;
    stlSize         sSize;
    stlBool         sWouldBlock;

    STL_TRY( aContext->mSocket != -1 );

    while( sWritten < aLength )
    {
        sSize = aLength - sWritten;
        STL_TRY( stnSend( aContext->mSocket, aContext->mIoKind, sData + sWritten, &sSize, &sWouldBlock,
                          aErrorStack ) == STL_SUCCESS );
        // A send that took 0 bytes counts as a full socket too; otherwise the loop would spin
        // without progress.
        if( ( sWouldBlock == STL_TRUE ) || ( sSize == 0 ) )
        {
            break;
        }
        sWritten += sSize;
    }

    *aRemaining = aLength - sWritten;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Like stmSendNonBlocked, but it waits out a full socket instead of returning the rest.
stlStatus stmSendBlocked( stlContext    * aContext,
                          const void    * aData,
                          stlSize         aLength,
                          stlErrorStack * aErrorStack )
{
    const stlChar * sData    = (const stlChar *)aData;
    stlSize         sWritten = 0;
    stlSize         sSize;
    stlBool         sWouldBlock;

    STL_TRY( aContext->mSocket != -1 );

    while( sWritten < aLength )
    {
        sSize = aLength - sWritten;
        STL_TRY( stnSend( aContext->mSocket, aContext->mIoKind, sData + sWritten, &sSize, &sWouldBlock,
                          aErrorStack ) == STL_SUCCESS );
        // Sleeps 10 milliseconds and offers the same rest again; sWritten has not moved, so no
        // byte is skipped or sent twice.
        if( ( sWouldBlock == STL_TRUE ) || ( sSize == 0 ) )
        {
            (void)stlSleep( STM_BLOCKED_NAP );
            continue;
        }
        sWritten += sSize;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
