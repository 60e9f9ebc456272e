/*
 * zlvWchar.cpp: moving text between the application's UTF-16 and a
 * narrow character set, for the wide entry points.
 */
#include <zlDef.h>
#include <zlv.h>

// Converts text between UTF-16 code units and a multi-byte character set, and reserves region
// buffers for either direction. A length is settled first: SQL_NTS means scan to the terminator,
// and another negative value pushes an error and ends the call. The conversion calls count bytes
// on both sides, so UTF-16 lengths are doubled on the way in and halved on the way out. The two
// allocators only work out a worst-case size and reserve it; they convert nothing, and filling the
// buffer is left to the caller.
static stlStatus zlvPushNegativeLength( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH,
                  ZLV_DETAIL_NEGATIVE_LENGTH,
                  aErrorStack );
    return STL_FAILURE;
}

/* An application length that no buffer of the call's region can hold. */
static stlStatus zlvCheckBufferSize( stlInt64 aSize, stlErrorStack * aErrorStack )
{
    // A size equal to the limit passes. Both allocators run this test before they narrow the size
    // to stlInt32 for the region call.
    if( aSize > STL_REGION_MAX_ALLOC_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH,
                      NULL,
                      aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

// Counts code units, not characters: a surrogate pair adds 2. There is no NULL test and no upper
// bound, so the text must be present and end in a zero unit; zlvGetWcharLength tests for NULL
// before it calls.
stlInt64 zlvStrlenW( const SQLWCHAR * aText )
{
    stlInt64 sLength = 0;

    while( aText[sLength] != 0 )
    {
        sLength++;
    }

    return sLength;
}

/* A wide text's length in code units: SQL_NTS up to the zero unit, 0 for no text. */
static stlStatus zlvGetWcharLength( const SQLWCHAR * aText,
                                    stlInt64         aLength,
                                    stlInt64       * aUnits,
                                    stlErrorStack  * aErrorStack )
{
    if( aLength == SQL_NTS )
    {
        *aUnits = ( aText == NULL ) ? 0 : zlvStrlenW( aText );
        return STL_SUCCESS;
    }

    // The helper always returns STL_FAILURE, so the right-hand side is never true. It is there to
    // push the error, and short-circuiting keeps it from running when the length is valid.
    STL_TRY( ( aLength >= 0 ) || ( zlvPushNegativeLength( aErrorStack ) == STL_SUCCESS ) );

    *aUnits = aLength;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// aBufferSize counts units with the terminator included, while *aOffset counts source bytes. aText
// is read from its start whatever *aOffset holds, so a caller fetching in pieces passes a pointer
// already moved on. *aConvertedLength gets the length of the whole text in units, even when only
// part of it was stored.
stlStatus zlvCharToWchar( dtlCharacterSetID   aCharacterSet,
                          const stlChar     * aText,
                          stlInt64            aLength,
                          SQLWCHAR          * aBuffer,
                          stlInt64            aBufferSize,
                          stlInt64          * aOffset,
                          stlInt64          * aConvertedLength,
                          stlErrorStack     * aErrorStack )
{
    stlInt64 sLength = aLength;
    // Bytes left for text once one unit is kept for the terminator: 10 units give 18 bytes. A size
    // of 1 gives no space for text but still receives its zero unit below.
    stlInt64 sSpace = ( aBufferSize < 1 ) ? 0 : 2 * ( aBufferSize - 1 );
    stlInt64 sDelivered = 0;
    stlInt64 sTotal = 0;
    stlInt64 sWritten = 0;

    if( aLength == SQL_NTS )
    {
        sLength = ( aText == NULL ) ? 0 : (stlInt64)stlStrlen( aText );
    }
    STL_TRY( ( sLength >= 0 ) || ( zlvPushNegativeLength( aErrorStack ) == STL_SUCCESS ) );

    // An empty text skips the conversion and leaves the counters at 0, so the code below stores a
    // lone terminator and reports length 0.
    if( sLength > 0 )
    {
        STL_TRY( dtlMbToUnicodeConversion( aCharacterSet,
                                           DTL_UNICODE_UTF16,
                                           aText,
                                           sLength,
                                           aBuffer,
                                           ( aBuffer == NULL ) ? 0 : sSpace,
                                           &sDelivered,
                                           &sTotal,
                                           aErrorStack ) == STL_SUCCESS );
    }

    if( ( aBuffer != NULL ) && ( aBufferSize > 0 ) )
    {
        /*
         * A cut text ends at the last whole character stored, which can be
         * short of the space (a surrogate pair or a character that does not
         * fit): the zero unit follows what was written.
         */
        sWritten = sTotal;
        // The text was cut, so sTotal no longer tells where the stored part ends. A second pass
        // without a buffer measures just the sDelivered source bytes. With 4 units (6 bytes of
        // space) and two characters that each need a surrogate pair, sTotal is 8, one character is
        // stored, sWritten becomes 4 and the terminator goes to index 2.
        if( sTotal > sSpace )
        {
            STL_TRY( dtlMbToUnicodeConversion( aCharacterSet,
                                               DTL_UNICODE_UTF16,
                                               aText,
                                               sDelivered,
                                               NULL,
                                               0,
                                               NULL,
                                               &sWritten,
                                               aErrorStack ) == STL_SUCCESS );
        }
        // sWritten is in bytes and the index in units. It never exceeds sSpace, so the index is at
        // most aBufferSize - 1.
        aBuffer[sWritten / 2] = 0;
        // The offset moves only when there was a buffer to fill; a call that just asks for the
        // length leaves it alone.
        if( aOffset != NULL )
        {
            *aOffset += sDelivered;
        }
    }

    if( aConvertedLength != NULL )
    {
        *aConvertedLength = sTotal / 2;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// aText must be terminated, since it is measured with SQL_NTS. aUnits is required here, unlike in
// zlvCharToWchar, because the cut is found by comparing it with aBufferUnits.
stlStatus zlvWidenAnswer( dtlCharacterSetID   aCharacterSet,
                          const stlChar     * aText,
                          SQLWCHAR          * aBuffer,
                          stlInt64            aBufferUnits,
                          const stlChar     * aTruncatedDetail,
                          stlInt64          * aUnits,
                          stlBool           * aTruncated,
                          stlErrorStack     * aErrorStack )
{
    *aTruncated = STL_FALSE;

    STL_TRY( zlvCharToWchar( aCharacterSet, aText, SQL_NTS, aBuffer, ( aBuffer == NULL ) ? 0 : aBufferUnits,
                             NULL, aUnits, aErrorStack ) == STL_SUCCESS );

    /* the terminator takes a unit of its own */
    if( *aUnits >= aBufferUnits )
    {
        *aTruncated = STL_TRUE;
        // A cut answer is still a success: 5 units of text in a 5-unit buffer give this warning
        // and *aTruncated, and 6 units would hold it.
        stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING, aTruncatedDetail,
                      aErrorStack );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * A text that does not fit is cut to whole characters inside the buffer:
 * the buffer is cleared first, so the stored characters end terminated.
 */
stlStatus zlvWcharToChar( const SQLWCHAR    * aText,
                          stlInt64            aLength,
                          dtlCharacterSetID   aCharacterSet,
                          stlChar           * aBuffer,
                          stlInt64            aBufferSize,
                          stlInt64          * aConvertedLength,
                          stlErrorStack     * aErrorStack )
{
    stlInt64 sUnits = 0;
    stlInt64 sTotal = 0;
    stlInt64 sDelivered = 0;
    stlBool  sHasBuffer = ( ( aBuffer != NULL ) && ( aBufferSize > 0 ) ) ? STL_TRUE : STL_FALSE;

    // Settled before the buffer is cleared, so a refused length leaves the caller's buffer as it
    // was.
    STL_TRY( zlvGetWcharLength( aText, aLength, &sUnits, aErrorStack ) == STL_SUCCESS );

    if( sHasBuffer == STL_TRUE )
    {
        // Clears all aBufferSize bytes, not just the first. The conversion may fill at most
        // aBufferSize - 1 of them, so the last byte stays zero.
        stlMemset( aBuffer, 0, aBufferSize );
    }

    if( sUnits > 0 )
    {
        STL_TRY( dtlUnicodeToMbConversion( DTL_UNICODE_UTF16,
                                           aCharacterSet,
                                           aText,
                                           2 * sUnits,
                                           ( sHasBuffer == STL_TRUE ) ? aBuffer : NULL,
                                           ( sHasBuffer == STL_TRUE ) ? aBufferSize - 1 : 0,
                                           &sDelivered,
                                           &sTotal,
                                           aErrorStack ) == STL_SUCCESS );
    }

    if( aConvertedLength != NULL )
    {
        *aConvertedLength = sTotal;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// For an empty text this succeeds without touching *aBuffer, so the caller must have set the
// pointer beforehand. *aSize is in bytes, whereas zlvCharToWchar takes its buffer size in units.
stlStatus zlvAllocWcharBuffer( const stlChar  * aText,
                               stlInt64         aLength,
                               SQLWCHAR      ** aBuffer,
                               stlInt64       * aSize,
                               stlRegionMem   * aRegionMem,
                               stlErrorStack  * aErrorStack )
{
    stlInt64 sLength = aLength;
    stlInt64 sSize;

    if( aSize != NULL )
    {
        *aSize = 0;
    }

    if( aLength == SQL_NTS )
    {
        sLength = ( aText == NULL ) ? 0 : (stlInt64)stlStrlen( aText );
    }
    STL_TRY( ( sLength >= 0 ) || ( zlvPushNegativeLength( aErrorStack ) == STL_SUCCESS ) );

    if( sLength > 0 )
    {
        // The raw length is tested before the doubling, so a huge value is refused before the
        // arithmetic could overflow.
        STL_TRY( zlvCheckBufferSize( sLength, aErrorStack ) == STL_SUCCESS );
        // Allows one code unit for each source byte plus the terminator: 5 bytes of text reserve
        // 12 bytes.
        sSize = 2 * sLength + 2;
        STL_TRY( zlvCheckBufferSize( sSize, aErrorStack ) == STL_SUCCESS );
        STL_TRY( stlAllocRegionMem( aRegionMem, (stlInt32)sSize, (void **)aBuffer, aErrorStack )
                 == STL_SUCCESS );
        if( aSize != NULL )
        {
            *aSize = sSize;
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// As in zlvAllocWcharBuffer, an empty text leaves *aBuffer untouched and *aSize at 0.
stlStatus zlvAllocCharBuffer( const SQLWCHAR    * aText,
                              stlInt64            aLength,
                              dtlCharacterSetID   aCharacterSet,
                              stlChar          ** aBuffer,
                              stlInt64          * aSize,
                              stlRegionMem      * aRegionMem,
                              stlErrorStack     * aErrorStack )
{
    stlInt64 sUnits = 0;
    stlInt64 sSize;

    if( aSize != NULL )
    {
        *aSize = 0;
    }

    STL_TRY( zlvGetWcharLength( aText, aLength, &sUnits, aErrorStack ) == STL_SUCCESS );

    if( sUnits > 0 )
    {
        STL_TRY( zlvCheckBufferSize( sUnits, aErrorStack ) == STL_SUCCESS );
        // Each unit, and the terminator too, is given the longest character of the target set: 3
        // units at 4 bytes reserve 16 bytes.
        sSize = ( sUnits + 1 ) * dtlGetMbMaxLength( aCharacterSet );
        STL_TRY( zlvCheckBufferSize( sSize, aErrorStack ) == STL_SUCCESS );
        STL_TRY( stlAllocRegionMem( aRegionMem, (stlInt32)sSize, (void **)aBuffer, aErrorStack )
                 == STL_SUCCESS );
        if( aSize != NULL )
        {
            *aSize = sSize;
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
