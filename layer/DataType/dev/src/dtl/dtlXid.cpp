/*
 * dtlXid.cpp: XA transaction ids: validity, the text form "%ld.%s.%s"
 * (format id, hexadecimal global transaction id, hexadecimal branch
 * qualifier) both ways, and equality.
 */
#include <dtd.h>

#define DTL_XID_STRING_SCRATCH_SIZE  320
#define DTL_XID_HEX_SCRATCH_SIZE     256

/* Lengths an XID may carry: 1 to 64 bytes each (they size copies and comparisons). */
static stlBool dtlIsValidXidLength( long aLength, long aMax )
{
    return ( aLength >= 1 ) && ( aLength <= aMax );
}

stlBool dtlValidateXid( const XID * aXid )
{
    return ( dtlIsValidXidLength( aXid->gtrid_length, MAXGTRIDSIZE ) &&
             dtlIsValidXidLength( aXid->bqual_length, MAXBQUALSIZE ) ) ? STL_TRUE : STL_FALSE;
}

stlStatus dtlXidToString( const XID     * aXid,
                          stlInt32        aBufferSize,
                          stlChar       * aBuffer,
                          stlErrorStack * aErrorStack )
{
    stlChar sGtrid[DTL_XID_HEX_SCRATCH_SIZE];
    stlChar sBqual[DTL_XID_HEX_SCRATCH_SIZE];

    /* the lengths are checked before they say how many bytes to read */
    STL_TRY_THROW( dtlValidateXid( aXid ) == STL_TRUE, RAMP_ERR_INVALID_XID );

    stlBinary2HexString( (const stlUInt8 *)aXid->data, (stlInt32)aXid->gtrid_length,
                         sGtrid, sizeof( sGtrid ) );
    stlBinary2HexString( (const stlUInt8 *)aXid->data + aXid->gtrid_length, (stlInt32)aXid->bqual_length,
                         sBqual, sizeof( sBqual ) );

    if( aBufferSize > 0 )
    {
        (void)stlSnprintf( aBuffer, (stlSize)aBufferSize, "%ld.%s.%s", (stlInt64)aXid->formatID, sGtrid, sBqual );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_XID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_XID_STRING, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus dtlStringToXid( const stlChar * aString, XID * aXid, stlErrorStack * aErrorStack )
{
    stlChar    sScratch[DTL_XID_STRING_SCRATCH_SIZE];
    stlChar  * sCursor = NULL;
    stlChar  * sPiece[3];
    stlInt64   sFormatId;
    stlInt64   sGtridLength;
    stlInt64   sBqualLength;
    stlInt32   i;

    stlStrncpy( sScratch, aString, sizeof( sScratch ) );
    sScratch[sizeof( sScratch ) - 1] = '\0';

    sPiece[0] = stlStrtok( sScratch, ".", &sCursor );
    for( i = 1; i < 3; i++ )
    {
        sPiece[i] = ( sPiece[i - 1] != NULL ) ? stlStrtok( NULL, ".", &sCursor ) : NULL;
    }
    STL_TRY_THROW( ( sPiece[0] != NULL ) && ( sPiece[1] != NULL ) && ( sPiece[2] != NULL ), RAMP_ERR_INVALID_XID );

    STL_TRY( stlStrToInt64( sPiece[0], -1, NULL, 10, &sFormatId, aErrorStack ) == STL_SUCCESS );
    aXid->formatID = (long)sFormatId;

    STL_TRY( dtdToBinaryStringFromString( sPiece[1], stlStrlen( sPiece[1] ), MAXGTRIDSIZE,
                                          (stlInt8 *)aXid->data, &sGtridLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdToBinaryStringFromString( sPiece[2], stlStrlen( sPiece[2] ), MAXBQUALSIZE,
                                          (stlInt8 *)aXid->data + sGtridLength, &sBqualLength, aErrorStack )
             == STL_SUCCESS );

    /* a piece of white space alone decodes to no byte: no id */
    STL_TRY_THROW( ( sGtridLength > 0 ) && ( sBqualLength > 0 ), RAMP_ERR_INVALID_XID );

    aXid->gtrid_length = (long)sGtridLength;
    aXid->bqual_length = (long)sBqualLength;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_XID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_XID_STRING, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* The lengths of b say how much to compare; out-of-range lengths compare unequal. */
stlBool dtlIsEqualXid( const XID * aXid1, const XID * aXid2 )
{
    stlSize sSize;

    if( dtlValidateXid( aXid2 ) == STL_FALSE )
    {
        return STL_FALSE;
    }

    sSize = offsetof( XID, data ) + (stlSize)aXid2->gtrid_length + (stlSize)aXid2->bqual_length;

    return ( stlMemcmp( aXid1, aXid2, sSize ) == 0 ) ? STL_TRUE : STL_FALSE;
}
