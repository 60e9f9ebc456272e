/*
 * cmlLocatorProtocolClient.cpp: a client's endpoint to one location
 * service, made and released as a unit for one exchange.
 */
#include <cml.h>

/* The datagram buffers come from the first chunk; requests are small. */
#define CML_LP_CLIENT_FIRST_CHUNK  ( 1024 * 1024 )
#define CML_LP_CLIENT_NEXT_CHUNK   ( 8 * 1024 )

stlStatus cmlOpenLpClient( cmlLpClient   * aClient,
                           const stlChar * aHost,
                           stlInt32        aPort,
                           stlErrorStack * aErrorStack )
{
    stlSockAddr sPeer;

    aClient->mState = 0;

    STL_TRY( stlCreateDynamicAllocator( &aClient->mAllocator, CML_LP_CLIENT_FIRST_CHUNK, CML_LP_CLIENT_NEXT_CHUNK,
                                        aErrorStack ) == STL_SUCCESS );
    aClient->mState = 1;
    STL_TRY( stlInitializeContext( &aClient->mContext, STL_IO_KIND_SOCKET, STL_AF_INET, STL_SOCK_DGRAM, 0,
                                   STL_FALSE, 0, "0.0.0.0", 0, aErrorStack ) == STL_SUCCESS );
    aClient->mState = 2;
    STL_TRY( cmlInitializeLpHandle( &aClient->mHandle, &aClient->mContext, &aClient->mAllocator, 1, aErrorStack )
             == STL_SUCCESS );
    aClient->mState = 3;

    STL_TRY( stlSetSocketOption( aClient->mContext.mSocket, aClient->mContext.mIoKind, STL_SOPT_SO_NONBLOCK, 1,
                                 aErrorStack ) == STL_SUCCESS );
    /*
     * The service sends a reply's fragments in one burst, before this side
     * reads any: a buffer of the default size drops all but the first few.
     * The kernel grants at most its own maximum; a larger reply may then
     * still be lost and ends in the receive timeout.
     */
    STL_TRY( stlSetSocketOption( aClient->mContext.mSocket, aClient->mContext.mIoKind, STL_SOPT_SO_RCVBUF,
                                 CML_LP_RECV_BUFFER_SIZE, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlSetSockAddr( &sPeer, STL_AF_INET, aHost, aPort, NULL, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlConnect( aClient->mContext.mSocket, aClient->mContext.mIoKind, &sPeer, -1, aErrorStack )
             == STL_SUCCESS );
    cmlSetLpPeerAddr( &aClient->mHandle, &sPeer );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlCloseLpClient( cmlLpClient * aClient, stlErrorStack * aErrorStack )
{
    stlStatus sStatus = STL_SUCCESS;

    if( ( aClient->mState >= 3 ) && ( cmlFinalizeLpHandle( &aClient->mHandle, aErrorStack ) != STL_SUCCESS ) )
    {
        sStatus = STL_FAILURE;
    }
    if( ( aClient->mState >= 2 ) && ( stlFinalizeContext( &aClient->mContext, aErrorStack ) != STL_SUCCESS ) )
    {
        sStatus = STL_FAILURE;
    }
    if( ( aClient->mState >= 1 ) && ( stlDestroyDynamicAllocator( &aClient->mAllocator, aErrorStack ) != STL_SUCCESS ) )
    {
        sStatus = STL_FAILURE;
    }
    aClient->mState = 0;

    return sStatus;
}
