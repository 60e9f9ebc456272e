/*
 * zliParamData.cpp: data at execution: finding the parameters whose value
 * the application hands over after the execution call, in parameter order
 * and within a parameter in row order, and gathering the pieces
 * SQLPutData delivers in a buffer per parameter row.
 */
#include <zlDef.h>
#include <zli.h>
#include <zld.h>

#define ZLI_DETAIL_NULL_PIECE_CONCATENATED \
    "SQLPutData was called more than once since the call that returned SQL_NEED_DATA, and in one of those calls, the StrLen_or_Ind argument contained SQL_NULL_DATA or SQL_DEFAULT_PARAM."
// The three hex escapes are the UTF-8 bytes of an en dash. An escape runs on for as long as hex
// digits follow, so it ends here only because the next letter is an s; a word starting with a to f
// directly after it would be swallowed into the escape.
#define ZLI_DETAIL_FIXED_VALUE_IN_PIECES \
    "SQLPutData was called more than once for a parameter or column, and it was not being used to send character C data to a column with a character, binary, or data source\xe2\x80\x93specific data type or to send binary C data to a column with a character, binary, or data source\xe2\x80\x93specific data type."
#define ZLI_DETAIL_NULL_PIECE \
    "The argument DataPtr was a null pointer, and the argument StrLen_or_Ind was not 0, SQL_DEFAULT_PARAM, or SQL_NULL_DATA."

/* Whether row aRow (from 1) of a parameter asks for its value at execution. */
static stlBool zliTakesPartAt( zlsStmt * aStmt, zldDescRec * aApdRec, zldDescRec * aIpdRec, stlInt64 aRow )
{
    SQLUSMALLINT * sOperation = (SQLUSMALLINT *)aStmt->mApd.mArrayStatusPtr;
    SQLLEN       * sIndicator;
    SQLLEN         sLength;

    // Only parameters that carry a value into the statement can ask for one, so pure output
    // parameters are skipped whatever their indicator holds.
    if( ( aIpdRec->mParameterType != SQL_PARAM_INPUT ) && ( aIpdRec->mParameterType != SQL_PARAM_INPUT_OUTPUT ) )
    {
        return STL_FALSE;
    }
    // The operation array is optional and counts from 0 while rows count from 1, so row 1 reads
    // entry 0. A row marked to be ignored is never asked for, even if its indicator requests data.
    if( ( sOperation != NULL ) && ( sOperation[aRow - 1] == SQL_PARAM_IGNORE ) )
    {
        return STL_FALSE;
    }

    sIndicator = zliGetIndicatorBuffer( &aStmt->mApd, aApdRec, aRow );
    if( sIndicator == NULL )
    {
        return STL_FALSE;
    }
    /* bytewise: a row-wise array need not keep its indicators aligned */
    stlCopy8Bytes( &sLength, sIndicator );

    // Two forms request the value: the plain constant, and a length encoded as the offset minus
    // that length. With the standard offset of -100, an announced length of 50 arrives as -150 and
    // passes, while SQL_NULL_DATA (-1) and SQL_NTS (-3) lie above the offset and do not.
    return ( ( sLength == SQL_DATA_AT_EXEC ) || ( sLength <= SQL_LEN_DATA_AT_EXEC_OFFSET ) ) ? STL_TRUE : STL_FALSE;
}

// An array size of 0 counts as one row, so a statement that binds no arrays still has its single
// row walked.
static stlInt64 zliParamRows( zlsStmt * aStmt )
{
    return STL_MAX( (stlInt64)aStmt->mApd.mArraySize, 1 );
}

/*
 * The last parameter the walk may reach: the server's count when known,
 * none beyond the execution's markers, and never past a record.
 */
static stlInt32 zliLastParam( zlsStmt * aStmt )
{
    // Both descriptors must have a record for a parameter, so the smaller count bounds the walk. A
    // negative value in either of the two statement counts means unknown and is left out: with 5
    // and 4 records, a used count of 3 and a parameter count of -1, the result is 3.
    stlInt32 sLast = STL_MIN( aStmt->mApd.mCount, aStmt->mIpd.mCount );

    if( aStmt->mUsedParamCount >= 0 )
    {
        sLast = STL_MIN( sLast, aStmt->mUsedParamCount );
    }
    return ( aStmt->mParamCount < 0 ) ? sLast : STL_MIN( sLast, (stlInt32)aStmt->mParamCount );
}

/*
 * The first row at or after (aParam, aRow) that takes part, walking the
 * parameters up to aLastParam; false when there is none.
 */
static stlBool zliFindDataAtExec( zlsStmt      * aStmt,
                                  stlInt32       aParam,
                                  stlInt64       aRow,
                                  stlInt32       aLastParam,
                                  zldDescRec  ** aApdRec,
                                  zldDescRec  ** aIpdRec,
                                  stlInt32     * aFoundParam,
                                  stlInt64     * aFoundRow )
{
    zldDescRec * sApdRec = NULL;
    zldDescRec * sIpdRec = NULL;
    stlInt64     sRows = zliParamRows( aStmt );
    stlInt32     sParam;
    stlInt64     sRow = aRow;

    // The starting row applies to the first parameter only; each later one begins again at row 1.
    // A start row past the last one is fine: with 3 rows, a search from parameter 2, row 4 finds
    // the inner loop empty and goes on at parameter 3, row 1.
    for( sParam = aParam; sParam <= aLastParam; sParam++, sRow = 1 )
    {
        // A missing record on either side ends the whole search instead of skipping one parameter.
        // The output arguments are written only on a match, so callers must check the result
        // before using them.
        if( ( zldDescFindRec( &aStmt->mApd, sParam, &sApdRec ) != STL_SUCCESS ) ||
            ( zldDescFindRec( &aStmt->mIpd, sParam, &sIpdRec ) != STL_SUCCESS ) )
        {
            break;
        }
        /* without an indicator array no row of the parameter can be data at execution */
        for( ; ( sApdRec->mIndicatorPtr != NULL ) && ( sRow <= sRows ); sRow++ )
        {
            if( zliTakesPartAt( aStmt, sApdRec, sIpdRec, sRow ) == STL_TRUE )
            {
                *aApdRec = sApdRec;
                *aIpdRec = sIpdRec;
                *aFoundParam = sParam;
                *aFoundRow = sRow;
                return STL_TRUE;
            }
        }
    }

    return STL_FALSE;
}

// Parameter, row and both records have to change together: zliPutData takes the record and the row
// from here without looking them up again.
static void zliSetDataAtExecPosition( zlsStmt    * aStmt,
                                      zldDescRec * aApdRec,
                                      zldDescRec * aIpdRec,
                                      stlInt32     aParam,
                                      stlInt64     aRow )
{
    aStmt->mDaeApdRec = aApdRec;
    aStmt->mDaeIpdRec = aIpdRec;
    aStmt->mDaeParamNo = aParam;
    aStmt->mDaeRowNo = aRow;
}

// Searches from the very first parameter and row. A match becomes the current position, from which
// zliReadyDataAtExec then starts; without a match the earlier position is left as it was.
stlStatus zliHasDataAtExecIndicator( zlsStmt * aStmt, stlBool * aFound )
{
    zldDescRec * sApdRec = NULL;
    zldDescRec * sIpdRec = NULL;
    stlInt32     sParam = 0;
    stlInt64     sRow = 0;

    *aFound = zliFindDataAtExec( aStmt, 1, 1, zliLastParam( aStmt ), &sApdRec, &sIpdRec, &sParam, &sRow );
    if( *aFound == STL_TRUE )
    {
        zliSetDataAtExecPosition( aStmt, sApdRec, sIpdRec, sParam, sRow );
    }

    return STL_SUCCESS;
}

/* Gives back a record's piece buffers (made for aRows rows) and its three arrays. */
static void zliFreePieces( zlsStmt * aStmt, zldDescRec * aApdRec, stlInt64 aRows )
{
    stlDynamicAllocator * sMem = &aStmt->mDynamicMem;
    stlInt64              i;

    // aRows has to be the row count the arrays were made with, because it alone bounds the loop.
    // The pointers are cleared afterwards since zliReadyDataAtExec takes a null piece array as the
    // sign to allocate anew.
    if( aApdRec->mPutDataPieces != NULL )
    {
        for( i = 0; i < aRows; i++ )
        {
            if( aApdRec->mPutDataPieces[i] != NULL )
            {
                STL_IGNORE( stlFreeDynamicMem( sMem, aApdRec->mPutDataPieces[i] ) );
            }
        }
        STL_IGNORE( stlFreeDynamicMem( sMem, aApdRec->mPutDataPieces ) );
        aApdRec->mPutDataPieces = NULL;
    }
    if( aApdRec->mPutDataCapacities != NULL )
    {
        STL_IGNORE( stlFreeDynamicMem( sMem, aApdRec->mPutDataCapacities ) );
        aApdRec->mPutDataCapacities = NULL;
    }
    if( aApdRec->mPutDataLengths != NULL )
    {
        STL_IGNORE( stlFreeDynamicMem( sMem, aApdRec->mPutDataLengths ) );
        aApdRec->mPutDataLengths = NULL;
    }
}

// Serves the pointer, capacity and length arrays alike, as each uses 8 bytes per row. Dividing the
// limit by 8 keeps the product within the 32-bit size the allocator takes. The zero fill matters:
// a null piece means no buffer yet, and a zero length means nothing received.
static stlStatus zliAllocPieceArray( zlsStmt * aStmt, stlInt64 aRows, void ** aArray, stlErrorStack * aErrorStack )
{
    STL_TRY_THROW( aRows <= STL_INT32_MAX / 8, RAMP_ERR_SIZE );
    STL_TRY( stlAllocDynamicMem( &aStmt->mDynamicMem, (stlInt32)( aRows * 8 ), aArray, aErrorStack ) == STL_SUCCESS );
    stlMemset( *aArray, 0, aRows * 8 );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_MEMORY_ALLOCATION_ERROR, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Prepares the piece arrays before any value is delivered. It starts at the current position if
// one is set, otherwise at parameter 1, row 1, and makes arrays for each parameter that has at
// least one requesting row from there on. It reports whether there was any, and sets the position
// only if none was set before.
stlStatus zliReadyDataAtExec( zlsStmt * aStmt, stlBool * aFound, stlErrorStack * aErrorStack )
{
    zldDescRec * sApdRec = NULL;
    zldDescRec * sIpdRec = NULL;
    stlInt64     sRows = zliParamRows( aStmt );
    stlInt32     sLast = zliLastParam( aStmt );
    stlInt32     sParam = ( aStmt->mDaeParamNo > 0 ) ? aStmt->mDaeParamNo : 1;
    stlInt64     sRow = ( aStmt->mDaeParamNo > 0 ) ? aStmt->mDaeRowNo : 1;
    stlInt32     sFoundParam = 0;
    stlInt64     sFoundRow = 0;
    stlInt64     i;

    *aFound = STL_FALSE;

    /* pieces of an earlier array size are no use; those of the same size are kept and emptied */
    ZLL_RING_FOREACH( &aStmt->mApd.mRecRing, zldDescRec, sApdRec )
    {
        // The buffers are released with the old row count, which is why that count is reset only
        // after every record has been visited.
        if( aStmt->mApd.mPutDataRowCount != sRows )
        {
            zliFreePieces( aStmt, sApdRec, aStmt->mApd.mPutDataRowCount );
        }
        else if( sApdRec->mPutDataLengths != NULL )
        {
            for( i = 0; i < sRows; i++ )
            {
                // This also wipes the -1 that marks a NULL from the previous execution, which
                // would otherwise make zliPutData reject the first piece. Buffers and capacities
                // stay for reuse.
                sApdRec->mPutDataLengths[i] = 0;
            }
        }
    }
    if( aStmt->mApd.mPutDataRowCount != sRows )
    {
        aStmt->mApd.mPutDataRowCount = 0;
    }

    while( zliFindDataAtExec( aStmt, sParam, sRow, sLast, &sApdRec, &sIpdRec, &sFoundParam, &sFoundRow ) == STL_TRUE )
    {
        // The three arrays are made together, so testing the first one answers for all of them.
        if( sApdRec->mPutDataPieces == NULL )
        {
            STL_TRY( zliAllocPieceArray( aStmt, sRows, (void **)&sApdRec->mPutDataPieces, aErrorStack ) == STL_SUCCESS );
            STL_TRY( zliAllocPieceArray( aStmt, sRows, (void **)&sApdRec->mPutDataCapacities,
                                         aErrorStack ) == STL_SUCCESS );
            STL_TRY( zliAllocPieceArray( aStmt, sRows, (void **)&sApdRec->mPutDataLengths,
                                         aErrorStack ) == STL_SUCCESS );
        }
        if( *aFound == STL_FALSE )
        {
            if( aStmt->mDaeParamNo == 0 )
            {
                zliSetDataAtExecPosition( aStmt, sApdRec, sIpdRec, sFoundParam, sFoundRow );
            }
            *aFound = STL_TRUE;
        }
        // One requesting row is enough, since the arrays cover all rows of the parameter. The
        // search therefore moves to the next parameter instead of the next row.
        sParam = sFoundParam + 1;
        sRow = 1;
    }

    if( *aFound == STL_TRUE )
    {
        // Recorded only once every array exists, as zliPutData checks its row index against this
        // count.
        aStmt->mApd.mPutDataRowCount = sRows;
    }

    return STL_SUCCESS;

    STL_FINISH;

    /* arrays made for some records only: the row count must not claim them all */
    ZLL_RING_FOREACH( &aStmt->mApd.mRecRing, zldDescRec, sApdRec )
    {
        zliFreePieces( aStmt, sApdRec, 0 );
    }
    aStmt->mApd.mPutDataRowCount = 0;

    return STL_FAILURE;
}

// Steps to the next requesting row after the current one, crossing into later parameters when the
// rows run out: with 2 rows, parameter 1, row 2 leads to parameter 2, row 1. When nothing is left
// the position does not move, so the last record stays current.
stlStatus zliProecessDataAtExec( zlsStmt * aStmt, stlBool * aFound )
{
    zldDescRec * sApdRec = NULL;
    zldDescRec * sIpdRec = NULL;
    stlInt32     sParam = 0;
    stlInt64     sRow = 0;

    *aFound = zliFindDataAtExec( aStmt, aStmt->mDaeParamNo, aStmt->mDaeRowNo + 1, zliLastParam( aStmt ),
                                 &sApdRec, &sIpdRec, &sParam, &sRow );
    if( *aFound == STL_TRUE )
    {
        zliSetDataAtExecPosition( aStmt, sApdRec, sIpdRec, sParam, sRow );
    }

    return STL_SUCCESS;
}

/* The bytes of a NUL-terminated text piece: up to the first zero byte, or zero 16-bit unit for wide text. */
static stlInt64 zliPieceTextLength( SQLSMALLINT aCType, const void * aData )
{
    const SQLWCHAR * sWide = (const SQLWCHAR *)aData;
    stlInt64         sUnits = 0;

    if( aCType != SQL_C_WCHAR )
    {
        return (stlInt64)stlStrlen( (const stlChar *)aData );
    }

    while( sWide[sUnits] != 0 )
    {
        sUnits++;
    }

    // Lengths are kept in bytes, so two 16-bit units give 4. The terminator is not counted.
    return sUnits * STL_SIZEOF( SQLWCHAR );
}

/* A zeroed piece buffer of aSize bytes; the size stays a 32-bit quantity. */
static stlStatus zliAllocPiece( zlsStmt * aStmt, stlInt64 aSize, void ** aBuffer, stlErrorStack * aErrorStack )
{
    // The test must come before the cast below, which would otherwise cut off a larger size.
    STL_TRY_THROW( aSize <= STL_INT32_MAX, RAMP_ERR_SIZE );
    STL_TRY( stlAllocDynamicMem( &aStmt->mDynamicMem, (stlInt32)aSize, aBuffer, aErrorStack ) == STL_SUCCESS );
    stlMemset( *aBuffer, 0, aSize );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_MEMORY_ALLOCATION_ERROR, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* Appends a text or binary piece behind the row's bytes, growing its buffer as needed. */
static stlStatus zliAppendPiece( zlsStmt       * aStmt,
                                 zldDescRec    * aApdRec,
                                 stlInt64        aIndex,
                                 const void    * aData,
                                 stlInt64        aLength,
                                 stlErrorStack * aErrorStack )
{
    stlChar  * sOld = (stlChar *)aApdRec->mPutDataPieces[aIndex];
    stlChar  * sNew = NULL;
    stlInt64   sHeld = aApdRec->mPutDataLengths[aIndex];
    stlInt64   sCapacity = aApdRec->mPutDataCapacities[aIndex];
    stlInt64   sNeeded;

    /* the whole value and its closing zero must stay addressable by a 32-bit size */
    STL_TRY_THROW( aLength <= (stlInt64)STL_INT32_MAX - 1 - sHeld, RAMP_ERR_TOO_LONG );
    // One byte more than the data is reserved for the closing zero, so even an empty piece gets a
    // buffer of one byte.
    sNeeded = sHeld + aLength + 1;

    if( sOld == NULL )
    {
        STL_TRY( zliAllocPiece( aStmt, sNeeded, (void **)&sNew, aErrorStack ) == STL_SUCCESS );
        aApdRec->mPutDataPieces[aIndex] = sNew;
        aApdRec->mPutDataCapacities[aIndex] = sNeeded;
    }
    else if( sNeeded > sCapacity )
    {
        // Doubling keeps many small pieces from copying the value each time. With 10 bytes held, a
        // capacity of 11 and a piece of 5, 16 are needed and 22 are allocated. The cap at the
        // 32-bit maximum cannot fall below the need, which was checked above. The old buffer is
        // freed only after the new one exists, so a failed allocation leaves the earlier pieces
        // intact.
        STL_TRY( zliAllocPiece( aStmt, STL_MIN( STL_MAX( sCapacity * 2, sNeeded ), (stlInt64)STL_INT32_MAX ),
                                (void **)&sNew, aErrorStack ) == STL_SUCCESS );
        stlMemmove( sNew, sOld, sHeld );
        STL_IGNORE( stlFreeDynamicMem( &aStmt->mDynamicMem, sOld ) );
        aApdRec->mPutDataPieces[aIndex] = sNew;
        // Must be the same size as the one allocated above, since later calls rely on it to decide
        // whether a piece still fits.
        aApdRec->mPutDataCapacities[aIndex] = STL_MIN( STL_MAX( sCapacity * 2, sNeeded ), (stlInt64)STL_INT32_MAX );
    }

    // Read again from the record because sNew is still null when the existing buffer had room.
    sNew = (stlChar *)aApdRec->mPutDataPieces[aIndex];
    if( aLength > 0 )
    {
        stlMemmove( sNew + sHeld, aData, aLength );
    }
    aApdRec->mPutDataLengths[aIndex] = sHeld + aLength;
    // The closing zero lies outside the recorded length, so the next piece overwrites it and the
    // value continues without a gap.
    sNew[sHeld + aLength] = '\0';

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_MEMORY_ALLOCATION_ERROR, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Stores one delivery for the current row. It needs a position set by the search functions and
// arrays made by zliReadyDataAtExec. The row's length entry carries the state: 0 for nothing yet,
// -1 for NULL, otherwise the bytes held. Character and binary types append, while other types take
// exactly one value.
stlStatus zliPutData( zlsStmt       * aStmt,
                      SQLPOINTER      aData,
                      SQLLEN          aLength,
                      stlErrorStack * aErrorStack )
{
    zldDescRec * sApdRec = aStmt->mDaeApdRec;
    stlInt64     sIndex = aStmt->mDaeRowNo - 1;
    SQLSMALLINT  sCType = sApdRec->mConciseType;
    stlBool      sInPieces = ( ( sCType == SQL_C_CHAR ) || ( sCType == SQL_C_WCHAR ) || ( sCType == SQL_C_BINARY ) ) ?
        STL_TRUE : STL_FALSE;
    stlInt64     sSize;

    STL_ASSERT( ( sApdRec->mPutDataLengths != NULL ) && ( sIndex >= 0 ) &&
                ( sIndex < aStmt->mApd.mPutDataRowCount ) );

    // Once a row is NULL every further call for it fails, a second NULL included.
    STL_TRY_THROW( sApdRec->mPutDataLengths[sIndex] != -1, RAMP_ERR_AFTER_NULL );

    /* a fixed-size value comes in one piece: a buffer kept from an earlier execution does not count */
    STL_TRY_THROW( ( sInPieces == STL_TRUE ) || ( sApdRec->mPutDataLengths[sIndex] == 0 ), RAMP_ERR_PIECES );

    if( aLength == SQL_NULL_DATA )
    {
        // Only the length changes; a buffer the row already has stays allocated for a later
        // execution.
        sApdRec->mPutDataLengths[sIndex] = -1;
        return STL_SUCCESS;
    }

    if( sInPieces == STL_TRUE )
    {
        // The append step works with byte counts, so a NUL-terminated piece is measured first. A
        // null pointer counts as an empty piece here.
        if( aLength == SQL_NTS )
        {
            aLength = ( aData == NULL ) ? 0 : zliPieceTextLength( sCType, aData );
        }
        STL_TRY( zliAppendPiece( aStmt, sApdRec, sIndex, aData, aLength, aErrorStack ) == STL_SUCCESS );
        return STL_SUCCESS;
    }

    // For a fixed-size type the byte count comes from the bound record and not from aLength.
    sSize = zliGetElementSize( sApdRec );
    STL_ASSERT( ( sSize > 0 ) && ( sSize <= 32 ) );
    STL_TRY_THROW( aData != NULL, RAMP_ERR_NULL_PIECE );

    // A buffer kept from an earlier execution may have been made for a smaller type, so it is
    // reused only if the value fits.
    if( ( sApdRec->mPutDataPieces[sIndex] == NULL ) || ( sApdRec->mPutDataCapacities[sIndex] < sSize ) )
    {
        if( sApdRec->mPutDataPieces[sIndex] != NULL )
        {
            STL_IGNORE( stlFreeDynamicMem( &aStmt->mDynamicMem, sApdRec->mPutDataPieces[sIndex] ) );
            // Cleared before the new allocation, so that if it fails the record does not keep a
            // pointer to freed memory that would be freed again later.
            sApdRec->mPutDataPieces[sIndex] = NULL;
        }
        STL_TRY( zliAllocPiece( aStmt, sSize, &sApdRec->mPutDataPieces[sIndex], aErrorStack ) == STL_SUCCESS );
        sApdRec->mPutDataCapacities[sIndex] = sSize;
    }
    stlMemmove( sApdRec->mPutDataPieces[sIndex], aData, sSize );
    // The non-zero length is what makes a second call for this row fail as a value sent in pieces.
    sApdRec->mPutDataLengths[sIndex] = sSize;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_AFTER_NULL )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_ATTEMPT_TO_CONCATENATE_NULL,
                      ZLI_DETAIL_NULL_PIECE_CONCATENATED, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_PIECES )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_NON_CHARACTER_DATA_SENT_IN_PIECES,
                      ZLI_DETAIL_FIXED_VALUE_IN_PIECES, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NULL_PIECE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, ZLI_DETAIL_NULL_PIECE,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
