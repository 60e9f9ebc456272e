/*
 * cmlTargetType.cpp: the TargetType and TargetTypeWithName commands and
 * their results, the server types (and names) of a statement's result
 * columns, decoded into the connection's operation memory.
 */
#include <cmpProtocol.h>

// Decodes the description of a statement's result columns into an array of records, with or
// without column names. One reader serves both commands: the flag aWithName decides whether a name
// is expected in each entry and how small an entry can be. The count is bounded first, then memory
// for the whole array is taken, then the entries are decoded in wire order, with types and
// attributes checked on the way. The caller gets the array only when each entry has passed, and it
// lives in the connection's operation memory, so it is not freed here.
static stlStatus cmlReadTargetTypeAny( cmlHandle          * aHandle,
                                       stlBool              aWithName,
                                       stlBool            * aIsSkipped,
                                       stlInt8            * aIsChanged,
                                       stlInt32           * aColumnCount,
                                       cmlTargetTypeInfo ** aTargetTypes,
                                       stlErrorStack      * aErrorStack )
{
    cmpCursor           sCursor;
    stlBool             sIsDone    = STL_FALSE;
    stlInt32            sCount     = 0;
    stlInt8             sByte      = 0;
    stlInt8             sUnit      = 0;
    stlInt8             sIndicator = 0;
    void              * sMemory    = NULL;
    cmlTargetTypeInfo * sInfo;
    stlInt32            i;
    /* the shortest entry: type byte, two one-byte var-ints, two bytes; a name adds its one-byte length */
    stlInt64            sEntrySize = ( aWithName == STL_TRUE ) ? 6 : 5;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    // A done result leaves *aIsChanged, *aColumnCount and *aTargetTypes as they were, so the
    // caller cannot rely on them after success alone.
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsChanged, aErrorStack ) == STL_SUCCESS );
    /* the count sizes the records: checked before anything is taken for them */
    STL_TRY( cmpReadCount( aHandle, &sCursor, CML_MAX_TARGET_COLUMN_COUNT, sEntrySize, &sCount, aErrorStack )
             == STL_SUCCESS );
    *aColumnCount = sCount;

    // The cast comes before the multiplication, so the size is computed in 64 bits. With a count
    // of zero the loop below does nothing.
    STL_TRY( cmgAllocOperationMem( aHandle,
                                   (stlInt64)sCount * STL_SIZEOF( cmlTargetTypeInfo ),
                                   &sMemory,
                                   aErrorStack ) == STL_SUCCESS );

    // Wire order of an entry: data type, name if asked for, precision, scale, length unit,
    // interval indicator. The two variants differ only in the name.
    for( i = 0; i < sCount; i++ )
    {
        sInfo = &( (cmlTargetTypeInfo *)sMemory )[i];

        /* entries that run on into further packets are held to the message once its last one is at hand */
        STL_TRY( cmpCheckEntriesLeft( aHandle, &sCursor, sCount - i, sEntrySize, aErrorStack ) == STL_SUCCESS );

        // Bytes are read into a signed local, checked, and only then stored as unsigned in the
        // record.
        STL_TRY( cmpReadByte( aHandle, &sCursor, &sByte, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpCheckDataType( aHandle, sByte, aErrorStack ) == STL_SUCCESS );
        sInfo->mDataType = (stlUInt8)sByte;

        // Without names mName is not written at all, so a caller of the nameless variant must not
        // read it.
        if( aWithName == STL_TRUE )
        {
            /* a longer name is cut to 127 bytes */
            STL_TRY( cmpReadBytesBounded( aHandle,
                                          &sCursor,
                                          sInfo->mName,
                                          CML_TARGET_NAME_SIZE,
                                          STL_TRUE,
                                          NULL,
                                          NULL,
                                          aErrorStack ) == STL_SUCCESS );
        }

        STL_TRY( cmpReadVarInt64( aHandle, &sCursor, &sInfo->mPrecision, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpReadVarInt64( aHandle, &sCursor, &sInfo->mScale, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpReadByte( aHandle, &sCursor, &sUnit, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpReadByte( aHandle, &sCursor, &sIndicator, aErrorStack ) == STL_SUCCESS );
        // Both bytes are checked together before either is stored, so no record handed out holds a
        // pair that was refused.
        STL_TRY( cmpCheckTypeAttributes( aHandle, sUnit, sIndicator, aErrorStack ) == STL_SUCCESS );
        sInfo->mLengthUnit        = (stlUInt8)sUnit;
        sInfo->mIntervalIndicator = (stlUInt8)sIndicator;
    }

    *aTargetTypes = (cmlTargetTypeInfo *)sMemory;

    // *aColumnCount was already set before the entries were read, while *aTargetTypes is set just
    // above. After a failure in between, the count may be new and the pointer still old, so
    // neither is to be used unless the call succeeds.
    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Asks for types without names, so the answer has to be read with cmlReadTargetTypeResult.
stlStatus cmlWriteTargetTypeCommand( cmlHandle     * aHandle,
                                     stlInt8         aControl,
                                     stlInt64        aStatementId,
                                     stlErrorStack * aErrorStack )
{
    return cmpWriteShortCommand( aHandle, CML_COMMAND_TARGETTYPE, aControl, STL_TRUE, aStatementId, aErrorStack );
}

// Must be paired with the command without names. Were the entries to hold names, the name's length
// would be taken for the precision and the fields after it would be read from the wrong place.
stlStatus cmlReadTargetTypeResult( cmlHandle          * aHandle,
                                   stlBool            * aIsSkipped,
                                   stlInt8            * aIsChanged,
                                   stlInt32           * aColumnCount,
                                   cmlTargetTypeInfo ** aTargetTypes,
                                   stlErrorStack      * aErrorStack )
{
    return cmlReadTargetTypeAny( aHandle,
                                 STL_FALSE,
                                 aIsSkipped,
                                 aIsChanged,
                                 aColumnCount,
                                 aTargetTypes,
                                 aErrorStack );
}

// Same request as cmlWriteTargetTypeCommand under another command code, which is what makes the
// names part of the answer.
stlStatus cmlWriteTargetTypeWithNameCommand( cmlHandle     * aHandle,
                                             stlInt8         aControl,
                                             stlInt64        aStatementId,
                                             stlErrorStack * aErrorStack )
{
    return cmpWriteShortCommand( aHandle,
                                 CML_COMMAND_TARGETTYPEWITHNAME,
                                 aControl,
                                 STL_TRUE,
                                 aStatementId,
                                 aErrorStack );
}

// Expects a name in each entry, which raises the smallest entry from 5 to 6 bytes: 10 columns need
// at least 60 bytes instead of 50.
stlStatus cmlReadTargetTypeWithNameResult( cmlHandle          * aHandle,
                                           stlBool            * aIsSkipped,
                                           stlInt8            * aIsChanged,
                                           stlInt32           * aColumnCount,
                                           cmlTargetTypeInfo ** aTargetTypes,
                                           stlErrorStack      * aErrorStack )
{
    return cmlReadTargetTypeAny( aHandle,
                                 STL_TRUE,
                                 aIsSkipped,
                                 aIsChanged,
                                 aColumnCount,
                                 aTargetTypes,
                                 aErrorStack );
}
