/*
 * zlccConnect.cpp: opening a session on a server, and asking the location
 * service where a service's servers are.
 */
#include <zlDef.h>
#include <zlcc.h>
#include <zlc.h>
#include <zld.h>

// Takes a connection from no socket to a logged-in session, and separately queries a locator
// through a client of its own. zlccConnect drives the login: it parses the server mode, records
// the primary server, opens the socket, then runs the version exchange, PreHandshake, Handshake,
// an optional Startup and the Connect command, in that order, over the one handle and context held
// in zlcDbc. The session fields of zlcDbc are filled once the Connect result is read and its
// character set checked. A failed login closes the socket and, outside a failover, hands over to
// zlcFailover, whose result becomes the connect's.
#define ZLCC_CS_MODE_COMPARE_LENGTH  128

// Case is ignored, and the compare length of 128 is longer than each keyword, so the whole word
// must match: "Shared" is accepted, while "share" and "shared1" are refused. NULL and the empty
// string mean the default mode. On failure *aMode is left as it was.
static stlStatus zlccGetServerMode( stlChar * aCsMode, stlInt32 * aMode, stlErrorStack * aErrorStack )
{
    if( ( aCsMode == NULL ) || ( aCsMode[0] == '\0' ) ||
        ( stlStrncasecmp( aCsMode, "default", ZLCC_CS_MODE_COMPARE_LENGTH ) == 0 ) )
    {
        *aMode = ZLC_CS_MODE_DEFAULT;
    }
    else if( stlStrncasecmp( aCsMode, "dedicated", ZLCC_CS_MODE_COMPARE_LENGTH ) == 0 )
    {
        *aMode = ZLC_CS_MODE_DEDICATED;
    }
    else if( stlStrncasecmp( aCsMode, "shared", ZLCC_CS_MODE_COMPARE_LENGTH ) == 0 )
    {
        *aMode = ZLC_CS_MODE_SHARED;
    }
    else
    {
        // The detail carries the name of the setting, not the value that was refused.
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_ODBC_INI_SPECIFICATION,
                      NULL,
                      aErrorStack,
                      "CS_MODE" );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

/* The server of the last connect made outside a failover. */
static stlStatus zlccRememberPrimary( zlcDbc        * aDbc,
                                      stlChar       * aHost,
                                      stlInt32        aPort,
                                      stlErrorStack * aErrorStack )
{
    // aHost must not be NULL here; zlccConnect passes an empty string in its place.
    stlInt64 sLength = stlStrlen( aHost );
    void   * sBuffer = NULL;

    if( ( aDbc->mPrimaryServer.mHost == NULL ) || ( aDbc->mPrimaryServer.mHostSize < sLength + 1 ) )
    {
        // The new buffer is obtained before the old one is freed, so a failed allocation leaves
        // the previous host and port intact.
        STL_TRY( stlAllocHeap( &sBuffer, sLength + 1, aErrorStack ) == STL_SUCCESS );
        if( aDbc->mPrimaryServer.mHost != NULL )
        {
            stlFreeHeap( aDbc->mPrimaryServer.mHost );
        }
        aDbc->mPrimaryServer.mHost = (stlChar *)sBuffer;
        aDbc->mPrimaryServer.mHostSize = (stlInt32)( sLength + 1 );
    }

    // The extra byte copies the terminator, so a shorter name leaves nothing of a longer one
    // visible behind it.
    stlMemmove( aDbc->mPrimaryServer.mHost, aHost, sLength + 1 );
    aDbc->mPrimaryServer.mPort = aPort;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

#define ZLCC_DETAIL_LOGIN_TIMEOUT \
    "The timeout period expired before the connection to the data source completed. The timeout period is set through SQLSetConnectAttr, SQL_ATTR_LOGIN_TIMEOUT."
#define ZLCC_DETAIL_UNKNOWN_HOST  "The host name(%s) was not found."
/* an IPv6 text with an embedded IPv4 address and its terminator */
#define ZLCC_ADDRESS_TEXT_SIZE  46

stlStatus zlccPreHandshake( zlcDbc * aDbc, stlInt32 aServerMode, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;

    STL_TRY( cmlWriteVersion( sHandle, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlSendVersion( sHandle, aErrorStack ) == STL_SUCCESS );

    // The handle outlives a session and is used again on reconnect, so both counters go back to
    // zero before the first packet of the new one. This comes after the version exchange and
    // before the PreHandshake command.
    sHandle->mSendSequence = 0;
    sHandle->mRecvSequence = 0;

    // The answer to this exchange settles the wire byte order, so the Handshake cannot be moved
    // ahead of it.
    STL_TRY( cmlWritePreHandshakeCommand( sHandle, aServerMode, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlSendPacket( sHandle, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlRecvPacket( sHandle, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadPreHandshakeResult( sHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The negotiated packet size rebuilds the packet buffers when it differs. */
stlStatus zlccHandshake( zlcDbc * aDbc, stlChar * aRole, stlInt32 * aPacketSize, stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;

    STL_TRY( cmlWriteHandshakeCommand( sHandle, aRole, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlSendPacket( sHandle, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlRecvPacket( sHandle, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadHandshakeResult( sHandle, aPacketSize, aErrorStack ) == STL_SUCCESS );

    // The comparison is with the size the buffers have now, which after a reconnect may be the one
    // agreed with the previous server. When both are equal the existing buffers are kept.
    if( *aPacketSize != aDbc->mMemoryManager.mPacketSize )
    {
        // The sentence was set up on the memory manager, so it is torn down first and rebuilt
        // last. The Handshake answer has been read by now, so nothing still needed sits in the old
        // buffers.
        STL_TRY( cmlFinalizeProtocolSentence( &aDbc->mSentence, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlFinalizeMemoryManager( &aDbc->mMemoryManager, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlInitializeMemoryManager( &aDbc->mMemoryManager,
                                             *aPacketSize,
                                             CML_DEFAULT_OPERATION_MEM_SIZE,
                                             aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlInitializeProtocolSentence( sHandle,
                                                &aDbc->mSentence,
                                                &aDbc->mMemoryManager,
                                                aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Replaces what a failing call pushed above aDepth with one error of the
 * driver, whose detail is the text of the call's own first error unless
 * aDetail names one.  An application, and a driver manager that reorders
 * records, then read one SQLSTATE for the failure.
 */
static void zlccRaiseAs( stlInt32        aDepth,
                         stlInt32        aErrorCode,
                         const stlChar * aDetail,
                         stlErrorStack * aErrorStack )
{
    stlChar        sDetail[STL_MAX_ERROR_DETAIL];
    stlErrorData * sData;

    sDetail[0] = '\0';
    // Records come off newest first and each overwrites sDetail, so the oldest one above aDepth
    // wins. With aDepth 1 and three records, the third is popped, then the second, and the second
    // supplies the text; the first stays on the stack.
    while( stlGetErrorStackDepth( aErrorStack ) > aDepth )
    {
        sData = stlPopError( aErrorStack );
        if( sData->mDetailErrorMessage[0] != '\0' )
        {
            (void)stlSnprintf( sDetail, STL_SIZEOF( sDetail ), "%s : %s",
                               sData->mErrorMessage, sData->mDetailErrorMessage );
        }
        else
        {
            (void)stlSnprintf( sDetail, STL_SIZEOF( sDetail ), "%s", sData->mErrorMessage );
        }
    }

    // One record is pushed even if nothing was popped; with no text from either source its detail
    // is NULL.
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  aErrorCode,
                  ( aDetail != NULL ) ? aDetail : ( ( sDetail[0] == '\0' ) ? NULL : sDetail ),
                  aErrorStack );
}

/* The socket to the server, with the session's options; the TCP connect ends by aDeadline unless it is 0. */
static stlStatus zlccOpenContext( zlcDbc        * aDbc,
                                  stlChar       * aHost,
                                  stlInt32        aPort,
                                  stlTime         aDeadline,
                                  stlErrorStack * aErrorStack )
{
    stlChar  sAddress[ZLCC_ADDRESS_TEXT_SIZE];
    stlChar  sDetail[STL_MAX_ERROR_DETAIL];
    // Taken before the first call that can fail, so records already on the stack, such as warnings
    // from the locator, survive zlccRaiseAs.
    stlInt32 sDepth = stlGetErrorStackDepth( aErrorStack );

    /* HOST may be a name as well as an address */
    STL_TRY_THROW( stlResolveHostAddr( aHost, STL_AF_INET, sAddress, STL_SIZEOF( sAddress ), aErrorStack )
                   == STL_SUCCESS, RAMP_ERR_UNKNOWN_HOST );

    STL_TRY_THROW( stlInitializeContext( &aDbc->mContext,
                                         STL_IO_KIND_SOCKET,
                                         STL_AF_INET,
                                         STL_SOCK_STREAM,
                                         0,
                                         STL_FALSE,
                                         0,
                                         sAddress,
                                         aPort,
                                         aErrorStack ) == STL_SUCCESS, RAMP_ERR_UNABLE_TO_CONNECT );
    // Set before the TCP connect is tried, so that zlccCloseContext releases the context even when
    // the server refuses. This method closes nothing itself on failure; zlccConnect does.
    aDbc->mHasContext = STL_TRUE;

    // -1 stands for no deadline, so a deadline already past must not yield a negative wait: with a
    // deadline of 5 and a clock at 7 the difference is -2, which is raised to 0.
    if( stlConnectContext( &aDbc->mContext,
                           ( aDeadline == 0 ) ? -1 : STL_MAX( aDeadline - stlNow(), 0 ),
                           aErrorStack ) != STL_SUCCESS )
    {
        // A timeout is told apart from a refusal here because the two are reported under different
        // driver error codes.
        STL_TRY_THROW( stlGetLastErrorCode( aErrorStack ) != STL_ERRCODE_OPERATION_TIMED_OUT, RAMP_ERR_TIMEOUT );
        STL_THROW( RAMP_ERR_UNABLE_TO_CONNECT );
    }

    // Failures from here to the end of the options keep the records their calls pushed; they are
    // not rewritten by zlccRaiseAs.
    STL_TRY( cmlInitSockOption( &aDbc->mContext, NULL, aErrorStack ) == STL_SUCCESS );
    // A value of 1 turns off the delay TCP adds to gather small writes, which matters for short
    // request and answer exchanges.
    STL_TRY( stlSetSocketOption( aDbc->mContext.mSocket,
                                 aDbc->mContext.mIoKind,
                                 STL_SOPT_TCP_NODELAY,
                                 ( aDbc->mTcpNoDelay == STL_TRUE ) ? 1 : 0,
                                 aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlSetKeepAliveSocketOptions( &aDbc->mContext,
                                           aDbc->mKeepAliveIdle,
                                           aDbc->mKeepAliveCount,
                                           aDbc->mKeepAliveInterval,
                                           aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_UNABLE_TO_CONNECT )
    {
        /* refused, unreachable: the errno stays in the detail */
        zlccRaiseAs( sDepth, ZLE_ERRCODE_CLIENT_UNABLE_TO_ESTABLISH_CONNECTION, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_TIMEOUT )
    {
        zlccRaiseAs( sDepth, ZLE_ERRCODE_TIMEOUT_EXPIRED, ZLCC_DETAIL_LOGIN_TIMEOUT, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_UNKNOWN_HOST )
    {
        (void)stlSnprintf( sDetail, STL_SIZEOF( sDetail ), ZLCC_DETAIL_UNKNOWN_HOST, aHost );
        // The detail names the host as the caller gave it, in place of the resolver's own text.
        zlccRaiseAs( sDepth, ZLE_ERRCODE_CLIENT_UNABLE_TO_ESTABLISH_CONNECTION, sDetail, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlccConnect( zlcDbc        * aDbc,
                       stlChar       * aHost,
                       stlInt32        aPort,
                       stlChar       * aCsMode,
                       stlChar       * aUserName,
                       stlChar       * aEncryptedPassword,
                       stlChar       * aRole,
                       stlChar       * aNewPassword,
                       stlChar       * aCurrentPassword,
                       stlBool         aWithStartup,
                       stlChar       * aDbHome,
                       stlInt32        aProcessId,
                       stlChar       * aProgramName,
                       stlBool       * aWithInfo,
                       stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aDbc->mCmlHandle;
    stlInt32    sMode = ZLC_CS_MODE_DEFAULT;
    stlInt32    sPacketSize = 0;
    stlInt8     sReconnect = 0;
    stlInt32    sSessionId = -1;
    stlInt64    sSessionValue = 0;
    stlInt32    sDbCharset = DTL_CHARACTERSET_MAX;
    stlInt32    sCharset2 = DTL_CHARACTERSET_MAX;
    stlInt32    sServerFlags = 0;
    // Marks where this connect's own records begin, for the timeout rewrite in the failure path.
    stlInt32    sDepth = stlGetErrorStackDepth( aErrorStack );
    stlTime     sDeadline = 0;

    (void)aDbHome;

    STL_TRY( zlccGetServerMode( aCsMode, &sMode, aErrorStack ) == STL_SUCCESS );
    aDbc->mCsMode = sMode;

    // Negative retry settings are treated as zero and stored back that way.
    if( aDbc->mRetryCount < 0 )
    {
        aDbc->mRetryCount = 0;
    }
    if( aDbc->mRetryDelay < 0 )
    {
        aDbc->mRetryDelay = 0;
    }

    // The primary is recorded before the host is checked or contacted, so it is known to a
    // failover that follows a failed first connect. Connects made during a failover leave it
    // alone, otherwise the alternate would replace it.
    if( aDbc->mInFailover == STL_FALSE )
    {
        STL_TRY( zlccRememberPrimary( aDbc, ( aHost == NULL ) ? (stlChar *)"" : aHost, aPort, aErrorStack )
                 == STL_SUCCESS );
    }
    else if( aDbc->mState >= ZLC_STATE_CONNECTED )
    {
        // Tells the server that an established session is being replaced. A failover that starts
        // during the first login has not reached ZLC_STATE_CONNECTED, so it sends 0.
        sReconnect = 1;
    }

    STL_TRY_THROW( ( aHost != NULL ) && ( aHost[0] != '\0' ) && ( aPort != 0 ), RAMP_ERR_NO_SERVER );

    /* the login timeout bounds the whole login: the TCP connect and every answer up to the Connect result */
    if( aDbc->mLoginTimeout > 0 )
    {
        // An absolute time lets the steps share one budget: with a timeout of 10, a TCP connect
        // that takes 4 leaves 6 for the answers. A timeout of zero or less leaves sDeadline at 0,
        // meaning no limit.
        sDeadline = stlNow() + aDbc->mLoginTimeout;
    }
    cmlSetRecvDeadline( sHandle, sDeadline );

    /* nothing deferred for an old session may reach a new one (the version exchange empties the message) */
    zlccForgetOwed( aDbc );
    // zlcDbc has room for a single context, so the old one must be released before zlccOpenContext
    // initializes it again.
    zlccCloseContext( aDbc );
    STL_TRY( zlccOpenContext( aDbc, aHost, aPort, sDeadline, aErrorStack ) == STL_SUCCESS );

    STL_TRY( zlccPreHandshake( aDbc, sMode, aErrorStack ) == STL_SUCCESS );
    // sPacketSize is not used after this call: zlccHandshake has already rebuilt the buffers if
    // the size changed.
    STL_TRY( zlccHandshake( aDbc, aRole, &sPacketSize, aErrorStack ) == STL_SUCCESS );

    // Startup travels in a packet of its own and its result must be a success before the Connect
    // command is written.
    if( aWithStartup == STL_TRUE )
    {
        STL_TRY( cmlWriteStartupCommand( sHandle, CML_CONTROL_ALONE, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlSendPacket( sHandle, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlReadStartupResult( sHandle, aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( cmlWriteConnectCommand( sHandle,
                                     CML_CONTROL_ALONE,
                                     aUserName,
                                     aEncryptedPassword,
                                     aNewPassword,
                                     aCurrentPassword,
                                     aProgramName,
                                     aProcessId,
                                     (stlInt16)aDbc->mClientCharset,
                                     aDbc->mGmtOffset,
                                     1,
                                     aDbc->mFailoverType,
                                     sReconnect,
                                     aErrorStack ) == STL_SUCCESS );
    // The packet is sent directly and not through zlccSendMessage. That is possible because
    // zlccForgetOwed emptied the ledger above and no deferred command has been written since, so
    // there are no owed answers to read first.
    STL_TRY( cmlSendPacket( sHandle, aErrorStack ) == STL_SUCCESS );
    // The answers go to local variables, so a refused login does not overwrite the session fields
    // of aDbc.
    STL_TRY( cmlReadConnectResult( sHandle,
                                   &sSessionId,
                                   &sSessionValue,
                                   &sDbCharset,
                                   &sCharset2,
                                   &sServerFlags,
                                   aErrorStack ) == STL_SUCCESS );

    /* the session's reads wait as long as the server takes */
    cmlSetRecvDeadline( sHandle, 0 );

    /* the server's character set indexes the per-set tables from now on */
    STL_TRY( dtlCheckCharacterSet( (dtlCharacterSetID)sDbCharset, aErrorStack ) == STL_SUCCESS );

    aDbc->mSessionId = sSessionId;
    aDbc->mServerSessionValue = sSessionValue;
    aDbc->mDbCharset = (dtlCharacterSetID)sDbCharset;
    aDbc->mServerCharset2 = (dtlCharacterSetID)sCharset2;
    // The length is that of the destination, so mServerFlags must not grow beyond the four bytes
    // of sServerFlags.
    stlMemmove( aDbc->mServerFlags, &sServerFlags, STL_SIZEOF( aDbc->mServerFlags ) );

    /* warnings of the server (and what the locator left) are recorded now */
    if( stlGetLastErrorData( aErrorStack ) != NULL )
    {
        // *aWithInfo is raised here but never cleared, so the caller has to set it to STL_FALSE
        // beforehand. A failure to record the warnings does not fail the login.
        STL_IGNORE( zldDiagAdds( SQL_HANDLE_DBC, aDbc, -1, -1, aErrorStack ) );
        *aWithInfo = STL_TRUE;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_SERVER )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_CLIENT_UNABLE_TO_ESTABLISH_CONNECTION,
                      NULL,
                      aErrorStack );
    }

    STL_FINISH;

    // The handle is kept for later attempts, so the deadline of this login must not stay on it.
    cmlSetRecvDeadline( sHandle, 0 );
    // Catches a server that accepted the TCP connect but did not answer in time. A timeout of the
    // TCP connect itself was already turned into the driver's error by zlccOpenContext.
    if( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_OPERATION_TIMED_OUT )
    {
        zlccRaiseAs( sDepth, ZLE_ERRCODE_TIMEOUT_EXPIRED, ZLCC_DETAIL_LOGIN_TIMEOUT, aErrorStack );
    }

    zlccCloseContext( aDbc );

    // The flag keeps failovers from nesting: an attempt made inside one simply reports its
    // failure. Outside one, the connect can still succeed on another server, and the records of
    // this attempt are on the stack when zlcFailover is called.
    if( aDbc->mInFailover == STL_FALSE )
    {
        return zlcFailover( aDbc, aErrorStack );
    }

    return STL_FAILURE;
}

/*
 * One GET_SERVICE exchange on an endpoint of its own, connected to the
 * locator, so the kernel already drops datagrams from anyone else.
 */
stlStatus zlccGetInfoFromLocator( stlRegionMem   * aRegionMem,
                                  stlChar        * aLocatorHost,
                                  stlInt32         aLocatorPort,
                                  stlChar        * aLocatorService,
                                  stlInt64       * aEntryCount,
                                  stlChar       ** aNames,
                                  stlChar       ** aHosts,
                                  stlUInt16     ** aPorts,
                                  stlChar       ** aHomes,
                                  stlErrorStack  * aErrorStack )
{
    // The client lives for this one call and has its own handle, so the exchange disturbs neither
    // the message nor the ledger of a connection.
    cmlLpClient sClient;

    *aEntryCount = 0;

    STL_TRY( cmlOpenLpClient( &sClient, aLocatorHost, aLocatorPort, aErrorStack ) == STL_SUCCESS );

    STL_TRY( cmlWriteGetServiceRequest( &sClient.mHandle, aLocatorService, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadGetServiceResponse( &sClient.mHandle, aRegionMem, aEntryCount, aNames, aHosts, aPorts, aHomes,
                                        aErrorStack ) == STL_SUCCESS );

    // A close that fails turns the whole call into a failure, even though the answer was read, and
    // the entry count goes back to 0.
    STL_TRY( cmlCloseLpClient( &sClient, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    // Errors of this close go to the same stack as the failure that led here. The count is then
    // reset, so a caller that goes by it looks at none of the output arrays.
    STL_IGNORE( cmlCloseLpClient( &sClient, aErrorStack ) );
    *aEntryCount = 0;

    return STL_FAILURE;
}
