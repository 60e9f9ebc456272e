/*
 * cmlLocatorProtocolMessage.cpp: the locator messages this system takes
 * part in: MEMBER_LOCATION and GET_SERVICE, request and response, both
 * sides.
 *
 * The MEMBER_LOCATION reader tests the sequence: a reply to another
 * request is not taken for the answer.  A GET_SERVICE reply is taken
 * whatever sequence it carries, since services answer with their own
 * numbering; what keeps a stranger's datagram out there is the endpoint,
 * connected to the service, and the sender check on every datagram.
 */
#include <cmlLocatorProtocol.h>

/* Smallest member location on the wire: three empty strings and a port. */
#define CML_LP_MIN_MEMBER_SIZE  8

// Turns a sequence mismatch into an error on the stack plus a failure status, so a caller can test
// it with STL_TRY like any other step. The sequence is judged from what the handle holds, so the
// datagram must have been received first.
stlStatus cmlLpCheckSequence( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    if( cmpIsValidSequence( aHandle ) == STL_TRUE )
    {
        return STL_SUCCESS;
    }
    stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_COMMAND_SEQUENCE_MISMATCH, NULL, aErrorStack );
    return STL_FAILURE;
}

// Receives one reply and accepts it only if its sequence matches. The MEMBER_LOCATION reader goes
// through here; the GET_SERVICE reader calls cmgRecvFromLpResult directly. A mismatch is reported
// as a failure, not skipped in favour of a later reply.
stlStatus cmlLpReceiveReply( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    STL_TRY( cmgRecvFromLpResult( aHandle, aErrorStack ) == STL_SUCCESS );
    // Has to follow the receive: before it, the handle still describes an earlier message.
    STL_TRY( cmlLpCheckSequence( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Builds and sends a message whose whole body is one string. Both request writers use it and
// differ only in the command type they pass.
stlStatus cmlLpWriteOneString( cmlLpHandle   * aHandle,
                               stlInt16        aCmdType,
                               const stlChar * aText,
                               stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    // The command type is passed in the handle, not as an argument to the write or send calls, so
    // each writer sets it anew; otherwise a reused handle would keep the type of its previous
    // message.
    aHandle->mCommandType = aCmdType;
    cmpBeginWriteLp( aHandle, &sCursor );
    STL_TRY( cmpWriteLpString( aHandle, &sCursor, aText, aErrorStack ) == STL_SUCCESS );
    // The cursor is local and the send sees only the handle, so writing must be closed before
    // cmgSendToLp.
    cmpEndWriteLp( aHandle, &sCursor );
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Counterpart of cmlLpWriteOneString. It does not receive: the request must already be in the
// handle when this is called. aSize is the room in the caller's buffer, while aMaxLength is the
// protocol's limit for this field.
stlStatus cmlLpReadOneString( cmlLpHandle   * aHandle,
                              stlChar       * aBuffer,
                              stlInt16        aSize,
                              stlInt64        aMaxLength,
                              stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    cmpBeginReadLp( aHandle, &sCursor );
    STL_TRY( cmpReadLpString( aHandle, &sCursor, aBuffer, aSize, aMaxLength, aErrorStack ) == STL_SUCCESS );
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    // The read is closed on the failure path too, so each cmpBeginReadLp is matched by exactly one
    // cmpEndReadLp.
    cmpEndReadLp( aHandle, &sCursor );

    return STL_FAILURE;
}

// Appends one member at the cursor in the order name, host, port, home. There are no field tags,
// so cmlLpReadMember must read in the same order, and a change to one needs the same change in the
// other. Opening, closing and sending stay with the caller, which lets GET_SERVICE write many
// members into one message.
stlStatus cmlLpWriteMember( cmlLpHandle   * aHandle,
                            cmpCursor     * aCursor,
                            const stlChar * aName,
                            const stlChar * aHost,
                            stlUInt16       aPort,
                            const stlChar * aHome,
                            stlErrorStack * aErrorStack )
{
    STL_TRY( cmpWriteLpString( aHandle, aCursor, aName, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpString( aHandle, aCursor, aHost, aErrorStack ) == STL_SUCCESS );
    // The port is sent as a signed 16-bit value with its bits unchanged: 50000 goes out as -15536,
    // and the reader's cast back to unsigned restores 50000.
    STL_TRY( cmpWriteLpInt16( aHandle, aCursor, (stlInt16)aPort, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpString( aHandle, aCursor, aHome, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads one member in the order cmlLpWriteMember wrote it, leaving the cursor at the start of the
// next. On failure the fields read so far may already be filled in, so the outputs count only on
// success. The caller closes the read in either case.
stlStatus cmlLpReadMember( cmlLpHandle   * aHandle,
                           cmpCursor     * aCursor,
                           stlChar       * aName,
                           stlInt64        aNameSize,
                           stlChar       * aHost,
                           stlInt64        aHostSize,
                           stlUInt16     * aPort,
                           stlChar       * aHome,
                           stlInt64        aHomeSize,
                           stlErrorStack * aErrorStack )
{
    stlInt16 sPort = 0;

    STL_TRY( cmpReadLpString( aHandle, aCursor, aName, aNameSize, CML_LP_NAME_MAX_LENGTH, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( cmpReadLpString( aHandle, aCursor, aHost, aHostSize, CML_LP_NAME_MAX_LENGTH, aErrorStack )
             == STL_SUCCESS );
    // Read into a signed local first because the wire type is signed; the cast afterwards brings
    // ports above 32767 back to their real value.
    STL_TRY( cmpReadLpInt16( aHandle, aCursor, &sPort, aErrorStack ) == STL_SUCCESS );
    *aPort = (stlUInt16)sPort;
    STL_TRY( cmpReadLpString( aHandle, aCursor, aHome, aHomeSize, CML_LP_HOME_MAX_LENGTH, aErrorStack )
             == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * MEMBER_LOCATION
 */

stlStatus cmlWriteMemberLocationRequest( cmlLpHandle * aHandle, const stlChar * aName, stlErrorStack * aErrorStack )
{
    return cmlLpWriteOneString( aHandle, CML_LP_CMD_MEMBER_LOCATION, aName, aErrorStack );
}

// Service side: takes the requested name from a datagram the caller has already received, unlike
// the response reader, which does its own receive.
stlStatus cmlReadMemberLocationRequest( cmlLpHandle   * aHandle,
                                        stlChar       * aName,
                                        stlInt16        aNameSize,
                                        stlErrorStack * aErrorStack )
{
    return cmlLpReadOneString( aHandle, aName, aNameSize, CML_LP_NAME_MAX_LENGTH, aErrorStack );
}

// Sends a single member with no count in front, so its body is not interchangeable with a
// GET_SERVICE response, which begins with a 64-bit count even for one member.
stlStatus cmlWriteMemberLocationResponse( cmlLpHandle   * aHandle,
                                          const stlChar * aName,
                                          const stlChar * aHost,
                                          stlUInt16       aPort,
                                          const stlChar * aHome,
                                          stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    aHandle->mCommandType = CML_LP_CMD_MEMBER_LOCATION;
    cmpBeginWriteLp( aHandle, &sCursor );
    STL_TRY( cmlLpWriteMember( aHandle, &sCursor, aName, aHost, aPort, aHome, aErrorStack ) == STL_SUCCESS );
    cmpEndWriteLp( aHandle, &sCursor );
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Client side: waits for the reply, checks its sequence, then reads the one member. *aPort is set
// only once the whole member has been read.
stlStatus cmlReadMemberLocationResponse( cmlLpHandle   * aHandle,
                                         stlChar       * aName,
                                         stlInt16        aNameSize,
                                         stlChar       * aHost,
                                         stlInt16        aHostSize,
                                         stlInt32      * aPort,
                                         stlChar       * aHome,
                                         stlInt16        aHomeSize,
                                         stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlUInt16 sPort = 0;
    // Records whether the cursor has been opened. A failed receive reaches the cleanup with
    // sCursor still uninitialised, and it must not be closed then.
    stlBool   sReading = STL_FALSE;

    /* one member location may still come in several fragments, the last of them empty */
    STL_TRY( cmlLpReceiveReply( aHandle, aErrorStack ) == STL_SUCCESS );

    cmpBeginReadLp( aHandle, &sCursor );
    sReading = STL_TRUE;
    // The port passes through an unsigned 16-bit local before it is widened to the caller's 32-bit
    // field, so 50000 arrives as 50000 and not as a negative number.
    STL_TRY( cmlLpReadMember( aHandle, &sCursor, aName, aNameSize, aHost, aHostSize, &sPort,
                              aHome, aHomeSize, aErrorStack ) == STL_SUCCESS );
    *aPort = sPort;
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    if( sReading == STL_TRUE )
    {
        cmpEndReadLp( aHandle, &sCursor );
    }

    return STL_FAILURE;
}

/*
 * GET_SERVICE
 */

stlStatus cmlWriteGetServiceRequest( cmlLpHandle * aHandle, const stlChar * aService, stlErrorStack * aErrorStack )
{
    return cmlLpWriteOneString( aHandle, CML_LP_CMD_GET_SERVICE, aService, aErrorStack );
}

stlStatus cmlReadGetServiceRequest( cmlLpHandle   * aHandle,
                                    stlChar       * aService,
                                    stlInt16        aServiceSize,
                                    stlErrorStack * aErrorStack )
{
    return cmlLpReadOneString( aHandle, aService, aServiceSize, CML_LP_NAME_MAX_LENGTH, aErrorStack );
}

// Sends the count, then that many members. The strings come in flat arrays of fixed-size slots,
// the same layout cmlReadGetServiceResponse produces, and entry i of each of the four arrays
// describes the same member.
stlStatus cmlWriteGetServiceResponse( cmlLpHandle     * aHandle,
                                      stlInt64          aCount,
                                      const stlChar   * aNames,
                                      const stlChar   * aHosts,
                                      const stlUInt16 * aPorts,
                                      const stlChar   * aHomes,
                                      stlErrorStack   * aErrorStack )
{
    cmpCursor sCursor;

    aHandle->mCommandType = CML_LP_CMD_GET_SERVICE;
    cmpBeginWriteLp( aHandle, &sCursor );
    // The count goes first because the reader needs it to size its arrays. With a count of 0 it is
    // the whole body and the arrays are never touched.
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aCount, aErrorStack ) == STL_SUCCESS );
    for( stlInt64 i = 0; i < aCount; i++ )
    {
        // Slots are found by stride, not by string length: member 2 has its name at 2 *
        // CML_LP_NAME_SLOT_SIZE and its home at 2 * CML_LP_HOME_SLOT_SIZE.
        STL_TRY( cmlLpWriteMember( aHandle,
                                   &sCursor,
                                   aNames + i * CML_LP_NAME_SLOT_SIZE,
                                   aHosts + i * CML_LP_NAME_SLOT_SIZE,
                                   aPorts[i],
                                   aHomes + i * CML_LP_HOME_SLOT_SIZE,
                                   aErrorStack ) == STL_SUCCESS );
    }
    cmpEndWriteLp( aHandle, &sCursor );
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Takes a block from the caller's region and clears it, so slots not yet read hold zeros and not
// old memory. Nothing in this file frees these blocks; they live as long as the region's owner
// keeps them.
static stlStatus cmlLpAllocZeroed( stlRegionMem  * aRegionMem,
                                   stlInt64        aSize,
                                   void         ** aAddr,
                                   stlErrorStack * aErrorStack )
{
    STL_TRY( stlAllocRegionMem( aRegionMem, (stlInt32)aSize, aAddr, aErrorStack ) == STL_SUCCESS );
    stlMemset( *aAddr, 0, aSize );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The count comes from the network: it must be one the rest of the
 * message can hold before it sizes the four arrays.
 */
stlStatus cmlReadGetServiceResponse( cmlLpHandle   * aHandle,
                                     stlRegionMem  * aRegionMem,
                                     stlInt64      * aCount,
                                     stlChar      ** aNames,
                                     stlChar      ** aHosts,
                                     stlUInt16    ** aPorts,
                                     stlChar      ** aHomes,
                                     stlErrorStack * aErrorStack )
{
    cmpCursor  sCursor;
    stlInt64   sCount = 0;
    stlChar  * sNames = NULL;
    stlChar  * sHosts = NULL;
    stlUInt16 * sPorts = NULL;
    stlChar  * sHomes = NULL;
    // Same role as in cmlReadMemberLocationResponse: the cursor is closed on failure only if it
    // was opened.
    stlBool    sReading = STL_FALSE;

    *aCount = 0;
    *aNames = NULL;
    *aHosts = NULL;
    *aPorts = NULL;
    *aHomes = NULL;

    STL_TRY( cmgRecvFromLpResult( aHandle, aErrorStack ) == STL_SUCCESS );

    cmpBeginReadLp( aHandle, &sCursor );
    sReading = STL_TRUE;
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, &sCount, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlLpCheckCount( sCount, aErrorStack ) == STL_SUCCESS );

    // An empty list is a success: the count is 0 and the four array pointers stay NULL, so callers
    // must look at the count before using them.
    if( sCount > 0 )
    {
        // The cursor is already past the count, so the difference is what remains for members.
        // With 40 bytes left, 40 / 8 allows at most 5 members, and a count of 6 is refused before
        // anything is allocated. Dividing the remainder avoids multiplying an unchecked count,
        // which could overflow.
        STL_TRY_THROW( sCount <= ( aHandle->mReadEnd - sCursor.mPos ) / CML_LP_MIN_MEMBER_SIZE, RAMP_ERR_COUNT );

        STL_TRY( cmlLpAllocZeroed( aRegionMem, sCount * CML_LP_NAME_SLOT_SIZE, (void **)&sNames, aErrorStack )
                 == STL_SUCCESS );
        STL_TRY( cmlLpAllocZeroed( aRegionMem, sCount * CML_LP_NAME_SLOT_SIZE, (void **)&sHosts, aErrorStack )
                 == STL_SUCCESS );
        STL_TRY( cmlLpAllocZeroed( aRegionMem, sCount * STL_SIZEOF( stlUInt16 ), (void **)&sPorts, aErrorStack )
                 == STL_SUCCESS );
        STL_TRY( cmlLpAllocZeroed( aRegionMem, sCount * CML_LP_HOME_SLOT_SIZE, (void **)&sHomes, aErrorStack )
                 == STL_SUCCESS );

        // Passing the size check does not prove the members are all there, since real strings take
        // more than the minimum. A member that cannot be read still fails the call, and the
        // caller's pointers, assigned only after the loop, stay NULL.
        for( stlInt64 i = 0; i < sCount; i++ )
        {
            STL_TRY( cmlLpReadMember( aHandle,
                                      &sCursor,
                                      sNames + i * CML_LP_NAME_SLOT_SIZE,
                                      CML_LP_NAME_SLOT_SIZE,
                                      sHosts + i * CML_LP_NAME_SLOT_SIZE,
                                      CML_LP_NAME_SLOT_SIZE,
                                      &sPorts[i],
                                      sHomes + i * CML_LP_HOME_SLOT_SIZE,
                                      CML_LP_HOME_SLOT_SIZE,
                                      aErrorStack ) == STL_SUCCESS );
        }

        *aNames = sNames;
        *aHosts = sHosts;
        *aPorts = sPorts;
        *aHomes = sHomes;
    }

    *aCount = sCount;
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_COUNT )
    {
        // Only the count check jumps here. The other failures go straight to the finish label,
        // their errors having been left to the calls that failed; this one has no such call and
        // must push its own.
        stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_INVALID_STRING_LENGTH, NULL, aErrorStack );
    }

    STL_FINISH;

    if( sReading == STL_TRUE )
    {
        cmpEndReadLp( aHandle, &sCursor );
    }

    return STL_FAILURE;
}
