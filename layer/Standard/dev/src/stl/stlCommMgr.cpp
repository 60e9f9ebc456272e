/*
 * stlCommMgr.cpp: public entries of the communication-context module.
 */
#include <stl.h>
#include <stm.h>

// Forwards calls on communication contexts to the stm functions of the same name, with the
// arguments in the same order. The returned status and whatever was put on the error stack go back
// to the caller untouched. Nothing is checked, converted or stored here, so limits on the
// arguments and the order of calls are set by the stm layer. A changed signature has to be changed
// in both places.
stlStatus stlInitializeContext( stlContext    * aContext,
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
    return stmInitializeContext( aContext,
                                aIoKind,
                                aFamily,
                                aType,
                                aProtocol,
                                aIsListen,
                                aBacklog,
                                aAddress,
                                aPort,
                                aErrorStack );
}

// aTimeout goes through as it is, so its unit and its special values are those of
// stmConnectContext.
stlStatus stlConnectContext( stlContext * aContext, stlInt64 aTimeout, stlErrorStack * aErrorStack )
{
    return stmConnectContext( aContext, aTimeout, aErrorStack );
}

stlStatus stlFinalizeContext( stlContext * aContext, stlErrorStack * aErrorStack )
{
    return stmFinalizeContext( aContext, aErrorStack );
}

// Both context pointers are handed on without a NULL test.
stlStatus stlPollContext( stlContext    * aContext,
                          stlContext    * aNewContext,
                          stlInt64        aTimeout,
                          stlErrorStack * aErrorStack )
{
    return stmPollContext( aContext, aNewContext, aTimeout, aErrorStack );
}

// Here aContexts comes after the socket arguments and before aIoKind, while stlInitializeContext
// takes the context and aIoKind first.
stlStatus stlCreateContextPair( stlInt32        aFamily,
                                stlInt32        aType,
                                stlInt32        aProtocol,
                                stlContext    * aContexts,
                                stlInt8         aIoKind,
                                stlErrorStack * aErrorStack )
{
    return stmCreateContextPair( aFamily, aType, aProtocol, aContexts, aIoKind, aErrorStack );
}

// The peer address, the passed context and the data are all const, so only aContext can be changed
// through these arguments.
stlStatus stlSendContext( stlContext        * aContext,
                          const stlSockAddr * aPeerAddr,
                          const stlContext  * aPassContext,
                          const void        * aData,
                          stlSize             aDataLength,
                          stlErrorStack     * aErrorStack )
{
    return stmSendContext( aContext, aPeerAddr, aPassContext, aData, aDataLength, aErrorStack );
}

stlStatus stlRecvContext( stlContext    * aContext,
                          stlContext    * aNewContext,
                          void          * aBuffer,
                          stlSize         aBufferLength,
                          stlErrorStack * aErrorStack )
{
    return stmRecvContext( aContext, aNewContext, aBuffer, aBufferLength, aErrorStack );
}

// The length is an stlUInt32, while stlSendContext takes an stlSize. A larger value is narrowed
// silently at the call: 4294967296 would arrive as 0.
stlStatus stlWritePacket( stlContext    * aContext,
                          const void    * aData,
                          stlUInt32       aLength,
                          stlErrorStack * aErrorStack )
{
    return stmWritePacket( aContext, aData, aLength, aErrorStack );
}

stlStatus stlGetPacketLength( stlContext    * aContext,
                              stlUInt8      * aFirstByte,
                              stlUInt32     * aLength,
                              stlErrorStack * aErrorStack )
{
    return stmGetPacketLength( aContext, aFirstByte, aLength, aErrorStack );
}

// Takes a 32-bit length like stlWritePacket, so the same narrowing applies to an stlSize passed
// in.
stlStatus stlReadPacket( stlContext    * aContext,
                         void          * aBuffer,
                         stlUInt32       aLength,
                         stlErrorStack * aErrorStack )
{
    return stmReadPacket( aContext, aBuffer, aLength, aErrorStack );
}

// Takes a timeout, which stlRecvContext does not, so the two cannot be swapped without deciding on
// one.
stlStatus stlRecvBlocked( stlContext    * aContext,
                          void          * aBuffer,
                          stlSize         aLength,
                          stlInt64        aTimeout,
                          stlErrorStack * aErrorStack )
{
    return stmRecvBlocked( aContext, aBuffer, aLength, aTimeout, aErrorStack );
}

// Has the extra output aRemaining, which stlSendBlocked lacks. A caller that changes from one to
// the other must also change how it treats unsent data.
stlStatus stlSendNonBlocked( stlContext    * aContext,
                             const void    * aData,
                             stlSize         aLength,
                             stlSize       * aRemaining,
                             stlErrorStack * aErrorStack )
{
    return stmSendNonBlocked( aContext, aData, aLength, aRemaining, aErrorStack );
}

stlStatus stlSendBlocked( stlContext    * aContext,
                          const void    * aData,
                          stlSize         aLength,
                          stlErrorStack * aErrorStack )
{
    return stmSendBlocked( aContext, aData, aLength, aErrorStack );
}
