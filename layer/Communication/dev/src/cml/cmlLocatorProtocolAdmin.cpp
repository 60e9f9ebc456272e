/*
 * cmlLocatorProtocolAdmin.cpp: the locator messages of the location
 * service's own clients: location files, members, services and the
 * failover exchange.  Nothing in this system sends them; they complete the
 * one format that the client's two messages belong to.
 *
 * Record messages (location file import and export, service list) are built
 * by one writer call per record with flag 1 and a last call that sends, and
 * read one record per call until no field is left.
 */
#include <cmlLocatorProtocol.h>

/* Smallest record of a names list on the wire: an empty name. */
#define CML_LP_MIN_NAME_SIZE  2

// Pushes the invalid string length error and returns failure in every case. Callers rely on this
// in tests of the form "condition || cmlLpPushLength( ... ) == STL_SUCCESS": when the condition
// holds the push is skipped, otherwise the error is pushed and the whole expression is false, so
// STL_TRY leaves for STL_FINISH.
static stlStatus cmlLpPushLength( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, CML_ERRCODE_INVALID_STRING_LENGTH, NULL, aErrorStack );
    return STL_FAILURE;
}

/* A message of no fields, sent at once. */
static stlStatus cmlLpSendEmpty( cmlLpHandle * aHandle, stlInt16 aCmdType, stlErrorStack * aErrorStack )
{
    // With no field to write, no cursor is opened. The command type travels in the handle rather
    // than as an argument of the send, so it has to be set first, or the type of an earlier
    // message would still be there.
    aHandle->mCommandType = aCmdType;
    return cmgSendToLp( aHandle, aErrorStack );
}

/* A response that is the LP error result of the caller's own stack. */
static stlStatus cmlLpSendErrorResult( cmlLpHandle * aHandle, stlInt16 aCmdType, stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    aHandle->mCommandType = aCmdType;
    cmpBeginWriteLp( aHandle, &sCursor );
    // The stack is input here as well as output: the errors it holds at this moment are what the
    // response carries, so the caller must not clear it before calling.
    STL_TRY( cmpWriteLpErrorResult( aHandle, &sCursor, aErrorStack ) == STL_SUCCESS );
    // The cursor is closed before the send because cmgSendToLp gets only the handle and knows
    // nothing of this local cursor.
    cmpEndWriteLp( aHandle, &sCursor );
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Receives a reply, tests its sequence and reads its error result onto the stack. */
static stlStatus cmlLpReadErrorReply( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    // The reply is received and its sequence tested before any field is read, so that the error
    // result of some other request is never taken for the answer to this one.
    STL_TRY( cmlLpReceiveReply( aHandle, aErrorStack ) == STL_SUCCESS );
    cmpBeginReadLp( aHandle, &sCursor );
    // The other side's errors come onto the same stack that takes local failures, so a caller
    // finds both in one place.
    STL_TRY( cmpReadLpErrorResult( aHandle, &sCursor, aErrorStack ) == STL_SUCCESS );
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Member location and the int16 value after it. */
static stlStatus cmlLpWriteMemberValue( cmlLpHandle   * aHandle,
                                        cmpCursor     * aCursor,
                                        const stlChar * aName,
                                        const stlChar * aHost,
                                        stlUInt16       aPort,
                                        const stlChar * aHome,
                                        stlInt16        aValue,
                                        stlErrorStack * aErrorStack )
{
    // Fields are matched by position, so this order, location first and value second, must stay
    // the same as in cmlLpReadMemberValue. Record messages, ADD_MEMBER_LOCATION and
    // NOTIFY_SELF_LOCATION all pass through this pair.
    STL_TRY( cmlLpWriteMember( aHandle, aCursor, aName, aHost, aPort, aHome, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt16( aHandle, aCursor, aValue, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Counterpart of cmlLpWriteMemberValue. aOut holds pointers to the caller's own buffers and
// variables with the buffer sizes beside them; all of them must be set before the call, since
// nothing is allocated here. After a failure some of them may already have been overwritten.
static stlStatus cmlLpReadMemberValue( cmlLpHandle        * aHandle,
                                       cmpCursor          * aCursor,
                                       cmlLpMemberBuffers * aOut,
                                       stlErrorStack      * aErrorStack )
{
    STL_TRY( cmlLpReadMember( aHandle, aCursor, aOut->mName, aOut->mNameSize, aOut->mHost, aOut->mHostSize,
                              aOut->mPort, aOut->mHome, aOut->mHomeSize, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt16( aHandle, aCursor, aOut->mValue, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* One record appended to the open message (flag 1), or the message sent (any other flag). */
static stlStatus cmlLpWriteMemberRecord( cmlLpHandle   * aHandle,
                                         stlInt16        aCmdType,
                                         const stlChar * aName,
                                         const stlChar * aHost,
                                         stlUInt16       aPort,
                                         const stlChar * aHome,
                                         stlInt16        aValue,
                                         stlInt8         aFlag,
                                         stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    // The type is set on every call, the sending one included, so a message without records still
    // goes out with the right type.
    aHandle->mCommandType = aCmdType;
    // On the sending call the name, host, port, home and value are ignored. Two records therefore
    // take three calls: flag 1, flag 1, then for example flag 0. A lone call with flag 0 sends an
    // empty list.
    if( aFlag != 1 )
    {
        return cmgSendToLp( aHandle, aErrorStack );
    }
    cmpBeginWriteLp( aHandle, &sCursor );
    STL_TRY( cmlLpWriteMemberValue( aHandle, &sCursor, aName, aHost, aPort, aHome, aValue, aErrorStack )
             == STL_SUCCESS );
    // Closing the cursor without sending leaves the message open in the handle, and the next call
    // with flag 1 goes on behind this record.
    cmpEndWriteLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * One record of a record message, or more = 0 at its end.  aReceive (flag
 * 1 of a response reader) receives the message first; a response reader
 * tests the sequence on every call.
 */
static stlStatus cmlLpReadMemberRecord( cmlLpHandle        * aHandle,
                                        stlBool              aIsResponse,
                                        stlInt8              aFlag,
                                        cmlLpMemberBuffers * aOut,
                                        stlInt8            * aMore,
                                        stlErrorStack      * aErrorStack )
{
    cmpCursor sCursor;
    // Tells the failure path whether the cursor was ever begun; a failed receive or sequence test
    // leaves sCursor uninitialized.
    stlBool   sReading = STL_FALSE;

    *aMore = 0;
    // A request reader works on a message that has already been placed in the handle, so it
    // neither receives nor tests a sequence, and its aFlag has no effect.
    if( aIsResponse == STL_TRUE )
    {
        // Only the first call may receive. Receiving again on a later call would wait for another
        // message while records of this one are still unread, so later calls just repeat the
        // sequence test.
        STL_TRY( ( ( aFlag == 1 ) ?
                   cmlLpReceiveReply( aHandle, aErrorStack ) :
                   cmlLpCheckSequence( aHandle, aErrorStack ) ) == STL_SUCCESS );
    }

    cmpBeginReadLp( aHandle, &sCursor );
    sReading = STL_TRUE;
    // The format has no record count: the end is reached when no field is left. For a message of
    // two records, calls one and two set more to 1 and call three sets it to 0 and leaves aOut
    // untouched.
    if( cmpIsReadable( aHandle, &sCursor ) == STL_TRUE )
    {
        *aMore = 1;
        // More is already 1 at this point, so after a failure it does not mean that a record was
        // read. Callers must look at the returned status before they look at more.
        STL_TRY( cmlLpReadMemberValue( aHandle, &sCursor, aOut, aErrorStack ) == STL_SUCCESS );
    }
    // The cursor is local to this call, so the handle is the only thing that can carry the read
    // position on to the next record.
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    // Reached from a failed receive or sequence test as well as from a failed read; only in the
    // latter case is there a cursor to end.
    if( sReading == STL_TRUE )
    {
        cmpEndReadLp( aHandle, &sCursor );
    }

    return STL_FAILURE;
}

/*
 * A list of names: count, then the names.  The count comes from the other
 * side and must be one the rest of the message can hold before it sizes
 * the array.
 */
static stlStatus cmlLpReadNameList( cmlLpHandle   * aHandle,
                                    cmpCursor     * aCursor,
                                    stlRegionMem  * aRegionMem,
                                    stlInt64      * aCount,
                                    stlChar      ** aNames,
                                    stlErrorStack * aErrorStack )
{
    // Count and array are kept in locals until all names are read. A caller that sees a failure
    // finds a count of 0 and a NULL array, never a half-filled list.
    stlInt64  sCount = 0;
    void    * sNames = NULL;

    *aCount = 0;
    *aNames = NULL;
    STL_TRY( cmpReadLpInt64( aHandle, aCursor, &sCount, aErrorStack ) == STL_SUCCESS );
    // The negative test has to come before the upper bound, because a count such as -1 would pass
    // the "<=" below.
    STL_TRY( cmlLpCheckCount( sCount, aErrorStack ) == STL_SUCCESS );
    // Each name takes at least CML_LP_MIN_NAME_SIZE bytes, so the unread bytes limit how many
    // names can follow. With 10 bytes left, up to 5 names are possible: a count of 5 passes, a
    // count of 6 is refused before any memory is taken. Dividing the bytes, rather than
    // multiplying the count, keeps a huge count from overflowing the test.
    STL_TRY( ( sCount <= ( aHandle->mReadEnd - aCursor->mPos ) / CML_LP_MIN_NAME_SIZE ) ||
             ( cmlLpPushLength( aErrorStack ) == STL_SUCCESS ) );

    /* an empty list is an array of no slots */
    STL_TRY( stlAllocRegionMem( aRegionMem, (stlInt32)STL_MAX( sCount * CML_LP_NAME_SLOT_SIZE, 1 ), &sNames,
                                aErrorStack ) == STL_SUCCESS );
    // Clears the same size as was allocated, which is one byte for an empty list. Unused bytes of
    // a slot behind a short name are therefore zero.
    stlMemset( sNames, 0, STL_MAX( sCount * CML_LP_NAME_SLOT_SIZE, 1 ) );
    for( stlInt64 i = 0; i < sCount; i++ )
    {
        // Name i starts at i * CML_LP_NAME_SLOT_SIZE, whatever the length of the names before it.
        // The array is one flat block from the region, so it lives as long as the region's memory
        // does and is not freed name by name.
        STL_TRY( cmpReadLpString( aHandle, aCursor, (stlChar *)sNames + i * CML_LP_NAME_SLOT_SIZE,
                                  CML_LP_NAME_SLOT_SIZE, CML_LP_NAME_MAX_LENGTH, aErrorStack ) == STL_SUCCESS );
    }
    *aCount = sCount;
    *aNames = (stlChar *)sNames;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Writes a service name, the count and that many names. aNames must have the layout that
// cmlLpReadNameList produces, a flat array of CML_LP_NAME_SLOT_SIZE slots, and must hold at least
// aCount of them. The service name is written here but is not read by cmlLpReadNameList; the
// readers take it themselves before they call that method.
static stlStatus cmlLpWriteNameList( cmlLpHandle   * aHandle,
                                     cmpCursor     * aCursor,
                                     const stlChar * aService,
                                     stlInt64        aCount,
                                     const stlChar * aNames,
                                     stlErrorStack * aErrorStack )
{
    STL_TRY( cmpWriteLpString( aHandle, aCursor, aService, aErrorStack ) == STL_SUCCESS );
    // The count goes ahead of the names because the reader needs it to check and size its array.
    // For a count of 0 the loop writes nothing and the list ends here; aNames is then not read.
    STL_TRY( cmpWriteLpInt64( aHandle, aCursor, aCount, aErrorStack ) == STL_SUCCESS );
    for( stlInt64 i = 0; i < aCount; i++ )
    {
        // Only the string in the slot goes out, not the whole slot, so short names stay short on
        // the wire while the array keeps its fixed step.
        STL_TRY( cmpWriteLpString( aHandle, aCursor, aNames + i * CML_LP_NAME_SLOT_SIZE, aErrorStack )
                 == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * IMPORT_LOCATION_FILE (2) and EXPORT_LOCATION_FILE (3)
 */

stlStatus cmlWriteFileImportRequest( cmlLpHandle   * aHandle,
                                     const stlChar * aName,
                                     const stlChar * aHost,
                                     stlUInt16       aPort,
                                     const stlChar * aHome,
                                     stlInt16        aValue,
                                     stlInt8         aFlag,
                                     stlErrorStack * aErrorStack )
{
    // Call once per record with aFlag 1, then once with another flag to send. The last call's
    // member arguments are not used.
    return cmlLpWriteMemberRecord( aHandle, CML_LP_CMD_IMPORT_LOCATION_FILE, aName, aHost, aPort, aHome, aValue,
                                   aFlag, aErrorStack );
}

// Reads the next record of a request that is already in the handle. Call it until aMore is 0; the
// buffers of aOut are reused on each call, so a record must be copied or used before the next one
// is read.
stlStatus cmlReadFileImportRequest( cmlLpHandle        * aHandle,
                                    cmlLpMemberBuffers * aOut,
                                    stlInt8            * aMore,
                                    stlErrorStack      * aErrorStack )
{
    return cmlLpReadMemberRecord( aHandle, STL_FALSE, 0, aOut, aMore, aErrorStack );
}

// Answers the import with whatever errors aErrorStack holds, so it belongs after the import has
// run and before the stack is cleared.
stlStatus cmlWriteFileImportResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpSendErrorResult( aHandle, CML_LP_CMD_IMPORT_LOCATION_FILE, aErrorStack );
}

// Receives the reply itself, unlike the request readers, which expect the message to be in place.
stlStatus cmlReadFileImportResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpReadErrorReply( aHandle, aErrorStack );
}

stlStatus cmlWriteFileExportRequest( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpSendEmpty( aHandle, CML_LP_CMD_EXPORT_LOCATION_FILE, aErrorStack );
}

// The request has no fields, its command type says everything. There is nothing to parse, and the
// handle is left as it is.
stlStatus cmlReadFileExportRequest( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    (void)aHandle;
    (void)aErrorStack;
    return STL_SUCCESS;
}

// Sends the location file back in the same record form as the import request, with the same flag
// protocol: 1 appends a record, any other value sends.
stlStatus cmlWriteFileExportResponse( cmlLpHandle   * aHandle,
                                      const stlChar * aName,
                                      const stlChar * aHost,
                                      stlUInt16       aPort,
                                      const stlChar * aHome,
                                      stlInt16        aValue,
                                      stlInt8         aFlag,
                                      stlErrorStack * aErrorStack )
{
    return cmlLpWriteMemberRecord( aHandle, CML_LP_CMD_EXPORT_LOCATION_FILE, aName, aHost, aPort, aHome, aValue,
                                   aFlag, aErrorStack );
}

// Pass aFlag 1 on the first call, which receives the reply, and another value on each later call,
// which only tests the sequence and reads on. Stop when aMore is 0. Passing 1 again in the middle
// would receive anew and lose the place in the list.
stlStatus cmlReadFileExportResponse( cmlLpHandle        * aHandle,
                                     stlInt8              aFlag,
                                     cmlLpMemberBuffers * aOut,
                                     stlInt8            * aMore,
                                     stlErrorStack      * aErrorStack )
{
    return cmlLpReadMemberRecord( aHandle, STL_TRUE, aFlag, aOut, aMore, aErrorStack );
}

/*
 * ADD_MEMBER_LOCATION (4) and DROP_MEMBER_LOCATION (5)
 */

stlStatus cmlWriteAddMemberRequest( cmlLpHandle   * aHandle,
                                    const stlChar * aName,
                                    const stlChar * aHost,
                                    stlUInt16       aPort,
                                    const stlChar * aHome,
                                    stlInt16        aValue,
                                    stlErrorStack * aErrorStack )
{
    // The constant flag 1 only appends the record. The send is a separate step, so this
    // single-record message has the same layout as one record of a location file message.
    STL_TRY( cmlLpWriteMemberRecord( aHandle, CML_LP_CMD_ADD_MEMBER_LOCATION, aName, aHost, aPort, aHome, aValue,
                                     1, aErrorStack ) == STL_SUCCESS );
    // Sends with the command type that the record writer has just put into the handle.
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads the one record of the request through the record reader. An empty message, which is the
// normal end for a list, is an error here.
stlStatus cmlReadAddMemberRequest( cmlLpHandle * aHandle, cmlLpMemberBuffers * aOut, stlErrorStack * aErrorStack )
{
    stlInt8 sMore = 0;

    // The reader reports a message without fields as success with more = 0, so its status alone
    // does not show that aOut was filled; the test below does that.
    STL_TRY( cmlLpReadMemberRecord( aHandle, STL_FALSE, 0, aOut, &sMore, aErrorStack ) == STL_SUCCESS );
    /* the request is one record: an empty one is too short */
    STL_TRY( ( sMore == 1 ) || ( cmlLpPushLength( aErrorStack ) == STL_SUCCESS ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The outcome of adding the member is taken from aErrorStack, which must still hold it when this
// is called.
stlStatus cmlWriteAddMemberResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpSendErrorResult( aHandle, CML_LP_CMD_ADD_MEMBER_LOCATION, aErrorStack );
}

stlStatus cmlReadAddMemberResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpReadErrorReply( aHandle, aErrorStack );
}

// Only the name goes out; host, port and home are not needed to drop a member.
stlStatus cmlWriteDropMemberRequest( cmlLpHandle * aHandle, const stlChar * aName, stlErrorStack * aErrorStack )
{
    return cmlLpWriteOneString( aHandle, CML_LP_CMD_DROP_MEMBER_LOCATION, aName, aErrorStack );
}

// Two limits apply to the name: aSize is the room in the caller's buffer and
// CML_LP_NAME_MAX_LENGTH is what the protocol admits, however large the buffer is.
stlStatus cmlReadDropMemberRequest( cmlLpHandle * aHandle, stlChar * aName, stlInt16 aSize, stlErrorStack * aErrorStack )
{
    return cmlLpReadOneString( aHandle, aName, aSize, CML_LP_NAME_MAX_LENGTH, aErrorStack );
}

stlStatus cmlWriteDropMemberResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpSendErrorResult( aHandle, CML_LP_CMD_DROP_MEMBER_LOCATION, aErrorStack );
}

stlStatus cmlReadDropMemberResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    // Receives the reply, tests its sequence and puts the errors it carries onto aErrorStack.
    return cmlLpReadErrorReply( aHandle, aErrorStack );
}

/*
 * ADD_SERVICE (11), DROP_SERVICE (12) and LIST_SERVICE (14)
 */

stlStatus cmlWriteAddServiceRequest( cmlLpHandle   * aHandle,
                                     const stlChar * aService,
                                     stlInt64        aCount,
                                     const stlChar * aNames,
                                     stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    aHandle->mCommandType = CML_LP_CMD_ADD_SERVICE;
    cmpBeginWriteLp( aHandle, &sCursor );
    // Writes the service name, the count and the member names in the order in which
    // cmlReadAddServiceRequest takes them.
    STL_TRY( cmlLpWriteNameList( aHandle, &sCursor, aService, aCount, aNames, aErrorStack ) == STL_SUCCESS );
    cmpEndWriteLp( aHandle, &sCursor );
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads a request already in the handle. The service name goes to the caller's buffer, while the
// names array is allocated from aRegionMem, because its size is known only from the message.
stlStatus cmlReadAddServiceRequest( cmlLpHandle   * aHandle,
                                    stlRegionMem  * aRegionMem,
                                    stlChar       * aService,
                                    stlInt16        aServiceSize,
                                    stlInt64      * aCount,
                                    stlChar      ** aNames,
                                    stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    cmpBeginReadLp( aHandle, &sCursor );
    // If this fails, aCount and aNames have not been touched yet, since they are reset only inside
    // cmlLpReadNameList. They may be used only after success.
    STL_TRY( cmpReadLpString( aHandle, &sCursor, aService, aServiceSize, CML_LP_NAME_MAX_LENGTH, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( cmlLpReadNameList( aHandle, &sCursor, aRegionMem, aCount, aNames, aErrorStack ) == STL_SUCCESS );
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    // The cursor was begun before the first STL_TRY, so it can be ended here without a flag such
    // as the one the response readers need.
    cmpEndReadLp( aHandle, &sCursor );

    return STL_FAILURE;
}

stlStatus cmlWriteAddServiceResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpSendErrorResult( aHandle, CML_LP_CMD_ADD_SERVICE, aErrorStack );
}

stlStatus cmlReadAddServiceResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpReadErrorReply( aHandle, aErrorStack );
}

// The service name is the whole request; the member names of the service are not sent.
stlStatus cmlWriteDropServiceRequest( cmlLpHandle * aHandle, const stlChar * aService, stlErrorStack * aErrorStack )
{
    return cmlLpWriteOneString( aHandle, CML_LP_CMD_DROP_SERVICE, aService, aErrorStack );
}

stlStatus cmlReadDropServiceRequest( cmlLpHandle   * aHandle,
                                     stlChar       * aService,
                                     stlInt16        aSize,
                                     stlErrorStack * aErrorStack )
{
    return cmlLpReadOneString( aHandle, aService, aSize, CML_LP_NAME_MAX_LENGTH, aErrorStack );
}

// Like the other error result responses, this must be called while aErrorStack still holds the
// outcome of the drop.
stlStatus cmlWriteDropServiceResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpSendErrorResult( aHandle, CML_LP_CMD_DROP_SERVICE, aErrorStack );
}

stlStatus cmlReadDropServiceResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpReadErrorReply( aHandle, aErrorStack );
}

stlStatus cmlWriteListServiceRequest( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpSendEmpty( aHandle, CML_LP_CMD_LIST_SERVICE, aErrorStack );
}

// LIST_SERVICE is asked for by its command type alone, so there is no field to read.
stlStatus cmlReadListServiceRequest( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    (void)aHandle;
    (void)aErrorStack;
    return STL_SUCCESS;
}

// One call appends one service with its names, and a final call sends. Three services take four
// calls, the first three with aFlag 1; a single call with another flag sends a list of no
// services.
stlStatus cmlWriteListServiceResponse( cmlLpHandle   * aHandle,
                                       const stlChar * aService,
                                       stlInt64        aCount,
                                       const stlChar * aNames,
                                       stlInt8         aFlag,
                                       stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    aHandle->mCommandType = CML_LP_CMD_LIST_SERVICE;
    if( aFlag != 1 )
    {
        // Service, count and names are not looked at on the sending call.
        return cmgSendToLp( aHandle, aErrorStack );
    }
    cmpBeginWriteLp( aHandle, &sCursor );
    STL_TRY( cmlLpWriteNameList( aHandle, &sCursor, aService, aCount, aNames, aErrorStack ) == STL_SUCCESS );
    // Ends this record only. The message stays open in the handle until a call with another flag
    // sends it.
    cmpEndWriteLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads one service per call: aFlag 1 receives the reply first, any other value continues in the
// message already received. Each service read gets its own names array from aRegionMem, so earlier
// arrays stay valid while the region keeps its memory. The aService buffer, in contrast, is
// overwritten by each record.
stlStatus cmlReadListServiceResponse( cmlLpHandle   * aHandle,
                                      stlRegionMem  * aRegionMem,
                                      stlInt8         aFlag,
                                      stlChar       * aService,
                                      stlInt16        aServiceSize,
                                      stlInt64      * aCount,
                                      stlChar      ** aNames,
                                      stlInt8       * aMore,
                                      stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    // Stays false until the cursor is begun, so that a failed receive does not lead to ending an
    // uninitialized cursor.
    stlBool   sReading = STL_FALSE;

    *aMore = 0;
    STL_TRY( ( ( aFlag == 1 ) ?
               cmlLpReceiveReply( aHandle, aErrorStack ) :
               cmlLpCheckSequence( aHandle, aErrorStack ) ) == STL_SUCCESS );

    cmpBeginReadLp( aHandle, &sCursor );
    sReading = STL_TRUE;
    // With no field left the call succeeds with more = 0 and leaves aService, aCount and aNames as
    // they were. They may still show the previous service, so the caller must test more before
    // using them.
    if( cmpIsReadable( aHandle, &sCursor ) == STL_TRUE )
    {
        *aMore = 1;
        // More was set to 1 before the record was read, so it also stays 1 when this read or the
        // next one fails; the status decides.
        STL_TRY( cmpReadLpString( aHandle, &sCursor, aService, aServiceSize, CML_LP_NAME_MAX_LENGTH, aErrorStack )
                 == STL_SUCCESS );
        STL_TRY( cmlLpReadNameList( aHandle, &sCursor, aRegionMem, aCount, aNames, aErrorStack ) == STL_SUCCESS );
    }
    // Hands the position back to the handle, where the next call picks up the following service.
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
 * FAILOVER (6), FAILOVER_QUERY (7), FAILOVER_RESULT (8),
 * FAILOVER_RESULT_BROADCAST (9) and NOTIFY_SELF_LOCATION (10): carried
 * as they are, nothing here gives their values a meaning.
 */

stlStatus cmlWriteFailoverRequest( cmlLpHandle   * aHandle,
                                   stlInt16        aValue16,
                                   const stlChar * aText1,
                                   const stlChar * aText2,
                                   stlInt64        aValueA,
                                   stlInt64        aValueB,
                                   stlInt64        aValueC,
                                   stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    aHandle->mCommandType = CML_LP_CMD_FAILOVER;
    cmpBeginWriteLp( aHandle, &sCursor );
    // The six fields go out one after another, matched by position. The three int64 values cannot
    // be told apart by type, so swapping two of them here would not be noticed by the reader.
    STL_TRY( cmpWriteLpInt16( aHandle, &sCursor, aValue16, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpString( aHandle, &sCursor, aText1, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpString( aHandle, &sCursor, aText2, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aValueA, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aValueB, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aValueC, aErrorStack ) == STL_SUCCESS );
    cmpEndWriteLp( aHandle, &sCursor );
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Its two strings are bounded by the caller's buffers alone. */
stlStatus cmlReadFailoverRequest( cmlLpHandle   * aHandle,
                                  stlInt16      * aValue16,
                                  stlChar       * aText1,
                                  stlInt16        aSize1,
                                  stlChar       * aText2,
                                  stlInt16        aSize2,
                                  stlInt64      * aValueA,
                                  stlInt64      * aValueB,
                                  stlInt64      * aValueC,
                                  stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    cmpBeginReadLp( aHandle, &sCursor );
    STL_TRY( cmpReadLpInt16( aHandle, &sCursor, aValue16, aErrorStack ) == STL_SUCCESS );
    // The length limit is one below the buffer size, which leaves room for the terminating zero: a
    // buffer of 64 bytes takes at most 63 bytes of text. The protocol's name limit is not applied
    // to these two strings.
    STL_TRY( cmpReadLpString( aHandle, &sCursor, aText1, aSize1, aSize1 - 1, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpString( aHandle, &sCursor, aText2, aSize2, aSize2 - 1, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, aValueA, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, aValueB, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, aValueC, aErrorStack ) == STL_SUCCESS );
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    // Outputs read before the failing field keep their new values, so none of them should be used
    // after a failure.
    cmpEndReadLp( aHandle, &sCursor );

    return STL_FAILURE;
}

// Sends one int64. The response comes under the same command type, FAILOVER_QUERY, so the
// direction of a message has to be known from the exchange and not from the type.
stlStatus cmlWriteFailoverQueryRequest( cmlLpHandle * aHandle, stlInt64 aValue, stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    aHandle->mCommandType = CML_LP_CMD_FAILOVER_QUERY;
    cmpBeginWriteLp( aHandle, &sCursor );
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aValue, aErrorStack ) == STL_SUCCESS );
    cmpEndWriteLp( aHandle, &sCursor );
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads from the message already placed in the handle; it does not receive one.
stlStatus cmlReadFailoverQueryRequest( cmlLpHandle * aHandle, stlInt64 * aValue, stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    cmpBeginReadLp( aHandle, &sCursor );
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, aValue, aErrorStack ) == STL_SUCCESS );
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    cmpEndReadLp( aHandle, &sCursor );

    return STL_FAILURE;
}

/* The record goes in its wire order, which is not its order in memory. */
stlStatus cmlWriteFailoverQueryResponse( cmlLpHandle             * aHandle,
                                         stlInt64                  aValue64,
                                         stlInt16                  aValue16,
                                         const cmlLpFailoverInfo * aInfo,
                                         stlErrorStack           * aErrorStack )
{
    cmpCursor sCursor;
    // A negative data length is treated as no data. With mDataLength = -1, both the length field
    // and the byte count below become 0, so the two always agree and the reader does not wait for
    // bytes that were not written.
    stlInt64  sLength = STL_MAX( aInfo->mDataLength, 0 );

    aHandle->mCommandType = CML_LP_CMD_FAILOVER_QUERY;
    cmpBeginWriteLp( aHandle, &sCursor );
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aValue64, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt16( aHandle, &sCursor, aValue16, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt32( aHandle, &sCursor, aInfo->mInt32A, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt32( aHandle, &sCursor, aInfo->mInt32B, aErrorStack ) == STL_SUCCESS );
    // The length is sent well ahead of the bytes it describes: two int32 values, three int64
    // values and the name lie between. The narrowing cast loses nothing, because sLength comes
    // from an int32 field.
    STL_TRY( cmpWriteLpInt32( aHandle, &sCursor, (stlInt32)sLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt32( aHandle, &sCursor, aInfo->mInt32C, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt32( aHandle, &sCursor, aInfo->mInt32D, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aInfo->mInt64A, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aInfo->mInt64B, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aInfo->mInt64C, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpString( aHandle, &sCursor, aInfo->mName, aErrorStack ) == STL_SUCCESS );
    // Uses sLength and not mDataLength, so that the bytes written match the length sent above.
    STL_TRY( cmpWriteLpBytes( aHandle, &sCursor, aInfo->mData, sLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt32( aHandle, &sCursor, aInfo->mInt32E, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt32( aHandle, &sCursor, aInfo->mInt32F, aErrorStack ) == STL_SUCCESS );
    // Adds the errors that aErrorStack holds at this point, behind the last field of the record.
    STL_TRY( cmpWriteLpErrorResult( aHandle, &sCursor, aErrorStack ) == STL_SUCCESS );
    cmpEndWriteLp( aHandle, &sCursor );
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads a response that is already in the handle: unlike the readers built on cmlLpReadErrorReply,
// it neither receives nor tests the sequence, so that has to be done before. mName must be storage
// within aInfo or set up by the caller, with room for CML_LP_NAME_SLOT_SIZE bytes, while mData is
// set from aRegionMem.
stlStatus cmlReadFailoverQueryResponse( cmlLpHandle       * aHandle,
                                        stlRegionMem      * aRegionMem,
                                        stlInt64          * aValue64,
                                        stlInt16          * aValue16,
                                        cmlLpFailoverInfo * aInfo,
                                        stlErrorStack     * aErrorStack )
{
    cmpCursor sCursor;

    cmpBeginReadLp( aHandle, &sCursor );
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, aValue64, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt16( aHandle, &sCursor, aValue16, aErrorStack ) == STL_SUCCESS );
    // From here the fields follow the order of the writer. A change on one side must be made on
    // the other, as several neighbours have the same type and an exchange of two would pass
    // unnoticed.
    STL_TRY( cmpReadLpInt32( aHandle, &sCursor, &aInfo->mInt32A, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt32( aHandle, &sCursor, &aInfo->mInt32B, aErrorStack ) == STL_SUCCESS );
    // Stored first and used only after the name has been read, when the bytes themselves come up.
    STL_TRY( cmpReadLpInt32( aHandle, &sCursor, &aInfo->mDataLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt32( aHandle, &sCursor, &aInfo->mInt32C, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt32( aHandle, &sCursor, &aInfo->mInt32D, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, &aInfo->mInt64A, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, &aInfo->mInt64B, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, &aInfo->mInt64C, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpString( aHandle, &sCursor, aInfo->mName, CML_LP_NAME_SLOT_SIZE, CML_LP_NAME_MAX_LENGTH,
                              aErrorStack ) == STL_SUCCESS );
    /* the length comes from the other side: the bytes must be in the message before they size a block */
    STL_TRY( cmpReadLpBytes( aHandle, &sCursor, aInfo->mDataLength, &aInfo->mData, aRegionMem, aErrorStack )
             == STL_SUCCESS );
    STL_TRY( cmpReadLpInt32( aHandle, &sCursor, &aInfo->mInt32E, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt32( aHandle, &sCursor, &aInfo->mInt32F, aErrorStack ) == STL_SUCCESS );
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    cmpEndReadLp( aHandle, &sCursor );

    return STL_FAILURE;
}

// Sends an int8, three int64 values and the sender's current errors. aErrorStack is thus part of
// the message and must hold the result to be reported when this is called.
stlStatus cmlWriteFailoverResultRequest( cmlLpHandle   * aHandle,
                                         stlInt8         aValue8,
                                         stlInt64        aValueA,
                                         stlInt64        aValueB,
                                         stlInt64        aValueC,
                                         stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    aHandle->mCommandType = CML_LP_CMD_FAILOVER_RESULT;
    cmpBeginWriteLp( aHandle, &sCursor );
    STL_TRY( cmpWriteLpInt8( aHandle, &sCursor, aValue8, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aValueA, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aValueB, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpInt64( aHandle, &sCursor, aValueC, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteLpErrorResult( aHandle, &sCursor, aErrorStack ) == STL_SUCCESS );
    cmpEndWriteLp( aHandle, &sCursor );
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads the fields in the writer's order. The errors reported by the sender end up on the caller's
// own aErrorStack, so a non-empty stack after the call need not come from a local failure.
stlStatus cmlReadFailoverResultRequest( cmlLpHandle   * aHandle,
                                        stlInt8       * aValue8,
                                        stlInt64      * aValueA,
                                        stlInt64      * aValueB,
                                        stlInt64      * aValueC,
                                        stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    cmpBeginReadLp( aHandle, &sCursor );
    STL_TRY( cmpReadLpInt8( aHandle, &sCursor, aValue8, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, aValueA, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, aValueB, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt64( aHandle, &sCursor, aValueC, aErrorStack ) == STL_SUCCESS );
    // Comes last, so the four values have already been stored when the sender's errors are read.
    STL_TRY( cmpReadLpErrorResult( aHandle, &sCursor, aErrorStack ) == STL_SUCCESS );
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    cmpEndReadLp( aHandle, &sCursor );

    return STL_FAILURE;
}

// The answer is a bare acknowledgement. Errors on aErrorStack are not sent, in contrast to the
// responses built by cmlLpSendErrorResult.
stlStatus cmlWriteFailoverResultResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpSendEmpty( aHandle, CML_LP_CMD_FAILOVER_RESULT, aErrorStack );
}

// Does no work: it neither receives the reply nor tests its sequence, so its success says nothing
// about whether an answer has arrived.
stlStatus cmlReadFailoverResultResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    (void)aHandle;
    (void)aErrorStack;
    return STL_SUCCESS;
}

// Sends a single int8 and no error result, which sets it apart from the FAILOVER_RESULT request.
stlStatus cmlWriteFailoverResultBroadcastRequest( cmlLpHandle * aHandle, stlInt8 aValue, stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    aHandle->mCommandType = CML_LP_CMD_FAILOVER_RESULT_BROADCAST;
    cmpBeginWriteLp( aHandle, &sCursor );
    STL_TRY( cmpWriteLpInt8( aHandle, &sCursor, aValue, aErrorStack ) == STL_SUCCESS );
    cmpEndWriteLp( aHandle, &sCursor );
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads the one int8 of a message already in the handle. A message without it fails in the read,
// and the cursor is ended on that path too.
stlStatus cmlReadFailoverResultBroadcastRequest( cmlLpHandle * aHandle, stlInt8 * aValue, stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    cmpBeginReadLp( aHandle, &sCursor );
    STL_TRY( cmpReadLpInt8( aHandle, &sCursor, aValue, aErrorStack ) == STL_SUCCESS );
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    cmpEndReadLp( aHandle, &sCursor );

    return STL_FAILURE;
}

// Acknowledges the broadcast with a message of no fields, so nothing on aErrorStack reaches the
// other side.
stlStatus cmlWriteFailoverResultBroadcastResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmlLpSendEmpty( aHandle, CML_LP_CMD_FAILOVER_RESULT_BROADCAST, aErrorStack );
}

// With no field in the response there is nothing to take out of the handle, and nothing is
// received here.
stlStatus cmlReadFailoverResultBroadcastResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack )
{
    (void)aHandle;
    (void)aErrorStack;
    return STL_SUCCESS;
}

// Sends one member location with an int16 and an int8 after it. It writes the location directly
// and not through cmlLpWriteMemberRecord, because the extra int8 has to go into the same message
// before it is sent.
stlStatus cmlWriteNotifySelfLocation( cmlLpHandle   * aHandle,
                                      const stlChar * aName,
                                      const stlChar * aHost,
                                      stlUInt16       aPort,
                                      const stlChar * aHome,
                                      stlInt16        aValue16,
                                      stlInt8         aValue8,
                                      stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    aHandle->mCommandType = CML_LP_CMD_NOTIFY_SELF_LOCATION;
    cmpBeginWriteLp( aHandle, &sCursor );
    STL_TRY( cmlLpWriteMemberValue( aHandle, &sCursor, aName, aHost, aPort, aHome, aValue16, aErrorStack )
             == STL_SUCCESS );
    // The int8 follows the part shared with the member records, so that part can be written and
    // read by the common methods.
    STL_TRY( cmpWriteLpInt8( aHandle, &sCursor, aValue8, aErrorStack ) == STL_SUCCESS );
    cmpEndWriteLp( aHandle, &sCursor );
    STL_TRY( cmgSendToLp( aHandle, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads a notification already placed in the handle. The buffers and sizes in aOut must be set up
// by the caller, as for the member records; the trailing int8 has its own output because
// cmlLpMemberBuffers is filled only up to the int16.
stlStatus cmlReadNotifySelfLocation( cmlLpHandle        * aHandle,
                                     cmlLpMemberBuffers * aOut,
                                     stlInt8            * aValue8,
                                     stlErrorStack      * aErrorStack )
{
    cmpCursor sCursor;

    cmpBeginReadLp( aHandle, &sCursor );
    // Takes the location and the int16 and leaves the cursor on the int8 that the next line reads.
    STL_TRY( cmlLpReadMemberValue( aHandle, &sCursor, aOut, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadLpInt8( aHandle, &sCursor, aValue8, aErrorStack ) == STL_SUCCESS );
    cmpEndReadLp( aHandle, &sCursor );

    return STL_SUCCESS;

    STL_FINISH;

    cmpEndReadLp( aHandle, &sCursor );

    return STL_FAILURE;
}
