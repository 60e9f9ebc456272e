/*
 * zlvCBinaryToSql.cpp: application binary values (SQL_C_BINARY and
 * SQL_C_LONGVARBINARY) to server values.
 *
 * Binary targets get the bytes, character targets their hexadecimal text,
 * and every other target takes the bytes as its own value image: they must
 * have the image's exact width, or be a well-formed NUMBER image.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSqlShared.h>

/* The application's bytes and their count: StrLen_or_Ind, or up to the first zero byte. */
static void zlvGetBinarySource( const void    * aParameterValuePtr,
                                SQLLEN        * aIndicator,
                                stlBool         aLongVarying,
                                const stlInt8 ** aBytes,
                                stlInt64      * aLength )
{
    // The bytes are not copied here; *aBytes points into the application's memory, which has to
    // stay valid until the value is built.
    const stlInt8 * sBytes = (const stlInt8 *)aParameterValuePtr;

    if( aLongVarying == STL_TRUE )
    {
        // In the long varying structure the bytes begin at arr. The count still comes from
        // aIndicator, as for a plain buffer.
        sBytes = (const stlInt8 *)( (const SQL_LONG_VARYING_BUFFER *)aParameterValuePtr )->arr;
    }

    *aBytes = sBytes;
    *aLength = ( sBytes == NULL ) ? 0 : zlvGetCToSqlTextLength( sBytes, aIndicator, STL_FALSE );
}

/* The bytes as they are; the caller checked that the value's buffer holds them. */
static stlStatus zlvCopyBytes( const stlInt8 * aBytes, stlInt64 aLength, dtlDataValue * aDataValue )
{
    // For an empty value aBytes may be NULL, so nothing is copied and only the length is set.
    if( aLength > 0 )
    {
        stlMemmove( aDataValue->mValue, aBytes, (stlSize)aLength );
    }
    // The length is set for an empty value too, so that none from an earlier execution remains.
    aDataValue->mLength = aLength;
    return STL_SUCCESS;
}

/* An image of exactly aWidth bytes, else 22003. */
static stlStatus zlvCopyImage( const stlInt8 * aBytes,
                               stlInt64        aLength,
                               stlInt64        aWidth,
                               dtlDataValue  * aDataValue,
                               stlErrorStack * aErrorStack )
{
    // Neither shorter nor longer images are accepted, since padding or cutting would change the
    // value: 3 bytes for an INTEGER are refused, not widened. The bytes are not reordered, so they
    // must already be in the layout the server value has.
    if( ( aLength != aWidth ) || ( aDataValue->mBufferSize < aWidth ) )
    {
        return zlvPushParamWholeTruncated( aErrorStack );
    }
    return zlvCopyBytes( aBytes, aLength, aDataValue );
}

/* A NUMBER image for decimal precision aPrecision: zero alone, or digit bytes in the sign's range. */
static stlStatus zlvCopyNumberImage( const stlInt8 * aBytes,
                                     stlInt64        aLength,
                                     stlInt64        aPrecision,
                                     dtlDataValue  * aDataValue,
                                     stlErrorStack * aErrorStack )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aBytes;
    stlInt64         sMax;
    stlUInt8         sLow;
    stlUInt8         sHigh;
    stlInt64         i;

    // aPrecision is the index into dtlNumericDigitSize below, so its range has to be checked
    // first.
    STL_TRY_THROW( ( aPrecision >= 1 ) && ( aPrecision <= DTL_NUMERIC_MAX_PRECISION ), RAMP_ERR_IMAGE );
    // One byte more than the digit bytes, for byte 0, which carries the sign.
    sMax = dtlNumericDigitSize[aPrecision] + 1;
    // An empty image is refused here, which also makes the reading of byte 0 below possible.
    STL_TRY_THROW( ( aLength >= 1 ) && ( aLength <= sMax ) && ( aLength <= aDataValue->mBufferSize ),
                   RAMP_ERR_IMAGE );

    // A single byte has no digits, so the only number it can stand for is zero.
    if( aLength == 1 )
    {
        STL_TRY_THROW( sImage[0] == DTL_NUMERIC_ZERO_BYTE, RAMP_ERR_IMAGE );
    }
    else
    {
        // Digit bytes are stored with a shift that depends on the sign: 1 to 100 in a positive
        // number, 2 to 101 in a negative one. The byte 101 is thus good only after a negative
        // first byte, and 1 only after a positive one.
        sLow = DTL_NUMERIC_IS_POSITIVE( sImage[0] ) ? 1 : 2;
        sHigh = DTL_NUMERIC_IS_POSITIVE( sImage[0] ) ? 100 : 101;
        // Starts at 1, because byte 0 is not a digit and follows other rules.
        for( i = 1; i < aLength; i++ )
        {
            STL_TRY_THROW( ( sImage[i] >= sLow ) && ( sImage[i] <= sHigh ), RAMP_ERR_IMAGE );
        }
    }

    // Reached only when the checks have passed; until then aDataValue is unchanged, so a refused
    // image leaves the earlier value in place.
    return zlvCopyBytes( aBytes, aLength, aDataValue );

    STL_CATCH( RAMP_ERR_IMAGE )
    {
        (void)zlvPushParamWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* The hexadecimal text of the bytes, made in the IPD record's region and released on every exit. */
static stlStatus zlvBinaryToHexText( zlsStmt       * aStmt,
                                     const stlInt8 * aBytes,
                                     stlInt64        aLength,
                                     SQLSMALLINT     aSqlType,
                                     zldDescRec    * aIpdRec,
                                     dtlDataValue  * aDataValue,
                                     stlErrorStack * aErrorStack )
{
    // The guard marks the region before the text is allocated and gives the memory back when it
    // goes out of scope, on failures too. Nothing may therefore rely on sText after the return.
    stlRegionMarkGuard sGuard( &aIpdRec->mRegionMem, STL_FALSE );
    stlChar          * sText = NULL;
    stlInt64           sTextLength = 0;

    // The column's length is compared with the digits, not with the bytes: 10 bytes need 20
    // characters, so a column of 19 refuses them. SQL_LONGVARCHAR has no such limit here and is
    // bounded by the region below.
    if( ( aSqlType != SQL_LONGVARCHAR ) && ( 2 * aLength > aIpdRec->mLength ) )
    {
        return zlvPushParamTruncated( aErrorStack );
    }

    // Tested in 64 bits before the size is narrowed to stlInt32 for the allocation, which would
    // otherwise receive a wrapped number.
    STL_TRY_THROW( 2 * aLength + 1 <= STL_REGION_MAX_ALLOC_SIZE, RAMP_ERR_TOO_LONG );
    STL_TRY( stlAllocRegionMem( &aIpdRec->mRegionMem, (stlInt32)( 2 * aLength + 1 ), (void **)&sText,
                                aErrorStack ) == STL_SUCCESS );
    // The limit is 2 * aLength, one less than was allocated, which leaves the last byte for the
    // terminator.
    STL_TRY( dtlGetStringFromBinaryString( aBytes, aLength, 2 * aLength, sText, &sTextLength,
                                           aErrorStack ) == STL_SUCCESS );
    sText[sTextLength] = '\0';

    // From here on the digits are treated like any character parameter, so the rules for the
    // target type are those of zlvSetTextToSql.
    return zlvSetTextToSql( aStmt, aSqlType, sText, sTextLength, aIpdRec, aDataValue, aErrorStack );

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        (void)zlvPushParamTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// The single place where the target type decides how the bytes are used; the generated members
// below differ only in the constants they pass. Data too long for its target is an error in this
// direction, where zlvBinaryToC.cpp delivers a piece and warns.
static stlStatus zlvBinaryToSql( zlsStmt       * aStmt,
                                 const void    * aParameterValuePtr,
                                 SQLLEN        * aIndicator,
                                 stlBool         aLongVarying,
                                 SQLSMALLINT     aSqlType,
                                 zldDescRec    * aIpdRec,
                                 dtlDataValue  * aDataValue,
                                 stlErrorStack * aErrorStack )
{
    const stlInt8 * sBytes = NULL;
    stlInt64        sLength = 0;
    stlInt64        sPrecision;

    zlvGetBinarySource( aParameterValuePtr, aIndicator, aLongVarying, &sBytes, &sLength );

    switch( aSqlType )
    {
        case SQL_BINARY:
        case SQL_VARBINARY:
            // Two limits: the declared column length and the memory the value really has. A
            // shorter value keeps its own length and is not padded here, for SQL_BINARY either.
            if( ( sLength > aIpdRec->mLength ) || ( sLength > aDataValue->mBufferSize ) )
            {
                return zlvPushParamTruncated( aErrorStack );
            }
            return zlvCopyBytes( sBytes, sLength, aDataValue );
        case SQL_LONGVARBINARY:
            // Comes before the casts to stlInt32 below, which need a length that is known to be in
            // range.
            if( sLength > DTL_LONGVARYING_MAX_PRECISION )
            {
                return zlvPushParamTruncated( aErrorStack );
            }
            // The buffer grows only when it is too small, so a large one is reused by later
            // values.
            if( aDataValue->mBufferSize < sLength )
            {
                STL_TRY( aStmt->mDbc->mClientFuncVector.mReallocLongVaryingMemFunc(
                             aStmt, (stlInt32)sLength, &aDataValue->mValue, aErrorStack ) == STL_SUCCESS );
                // Set only after the reallocation has succeeded; otherwise mBufferSize would
                // promise memory that is not there.
                aDataValue->mBufferSize = (stlInt32)sLength;
            }
            return zlvCopyBytes( sBytes, sLength, aDataValue );
        case SQL_BIT:
        case SQL_BOOLEAN:
            return zlvCopyImage( sBytes, sLength, DTL_BOOLEAN_SIZE, aDataValue, aErrorStack );
        case SQL_TINYINT:
            // The exact width is checked before sBytes[0] is read, as an empty value may come with
            // a NULL pointer.
            if( sLength != 1 )
            {
                return zlvPushParamWholeTruncated( aErrorStack );
            }
            // The byte goes in as a number, not as an image. It is read as a signed stlInt8, so
            // 0xFF means -1, not 255.
            return zlvSetSqlFromInteger( aStmt, aSqlType, sBytes[0], aIpdRec, aDataValue, aErrorStack );
        case SQL_SMALLINT:
            // From here on the width expected is the server image's own, not that of a C
            // structure: an application that sends a date as bytes must send DTL_DATE_SIZE of
            // them.
            return zlvCopyImage( sBytes, sLength, DTL_NATIVE_SMALLINT_SIZE, aDataValue, aErrorStack );
        case SQL_INTEGER:
            return zlvCopyImage( sBytes, sLength, DTL_NATIVE_INTEGER_SIZE, aDataValue, aErrorStack );
        case SQL_BIGINT:
            return zlvCopyImage( sBytes, sLength, DTL_NATIVE_BIGINT_SIZE, aDataValue, aErrorStack );
        case SQL_REAL:
            return zlvCopyImage( sBytes, sLength, DTL_NATIVE_REAL_SIZE, aDataValue, aErrorStack );
        case SQL_DOUBLE:
            return zlvCopyImage( sBytes, sLength, DTL_NATIVE_DOUBLE_SIZE, aDataValue, aErrorStack );
        case SQL_NUMERIC:
            // mPrecision is decimal here and can be used as it stands; its range is checked in
            // zlvCopyNumberImage.
            return zlvCopyNumberImage( sBytes, sLength, aIpdRec->mPrecision, aDataValue, aErrorStack );
        case SQL_FLOAT:
            sPrecision = aIpdRec->mPrecision;
            // A FLOAT precision counts binary digits, while the image check wants decimal ones, so
            // it is translated by table. One outside the table becomes 0, which zlvCopyNumberImage
            // refuses, so the table is not read out of range and the error is the usual one.
            sPrecision = ( ( sPrecision >= 1 ) && ( sPrecision <= DTL_FLOAT_MAX_PRECISION ) ) ?
                dtlBinaryToDecimalPrecision[sPrecision] : 0;
            return zlvCopyNumberImage( sBytes, sLength, sPrecision, aDataValue, aErrorStack );
        case SQL_TYPE_DATE:
            return zlvCopyImage( sBytes, sLength, DTL_DATE_SIZE, aDataValue, aErrorStack );
        case SQL_TYPE_TIME:
            return zlvCopyImage( sBytes, sLength, DTL_TIME_SIZE, aDataValue, aErrorStack );
        case SQL_TYPE_TIMESTAMP:
            return zlvCopyImage( sBytes, sLength, DTL_TIMESTAMP_SIZE, aDataValue, aErrorStack );
        case SQL_TIME_TZ:
            return zlvCopyImage( sBytes, sLength, DTL_TIMETZ_SIZE, aDataValue, aErrorStack );
        case SQL_TIMESTAMP_TZ:
            return zlvCopyImage( sBytes, sLength, DTL_TIMESTAMPTZ_SIZE, aDataValue, aErrorStack );
        // The members below bring only the character types here; a new target type without its own
        // case would be treated as text as well.
        default:
            return zlvBinaryToHexText( aStmt, sBytes, sLength, aSqlType, aIpdRec, aDataValue, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// The expression uses the parameter names of the function that ZLV_C_TO_SQL_MEMBER declares, so
// the two macros have to agree on them.
#define ZLV_BINARY_MEMBER( aName, aLongVarying, aSqlType )                                       \
    ZLV_C_TO_SQL_MEMBER( aName, STL_TRUE, zlvBinaryToSql( aStmt, aParameterValuePtr, aIndicator, \
                                                aLongVarying, aSqlType, aIpdRec, aDataValue,     \
                                                aErrorStack ) )

// One conversion for each target type, with aWord in its name, such as zlvCBinaryToSqlBit. A type
// added here needs its case in zlvBinaryToSql too, unless hexadecimal text is wanted.
#define ZLV_BINARY_MEMBERS( aWord, aLongVarying )                                                   \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlBinary, aLongVarying, SQL_BINARY )                         \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlVarBinary, aLongVarying, SQL_VARBINARY )                   \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlLongVarBinary, aLongVarying, SQL_LONGVARBINARY )           \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlBit, aLongVarying, SQL_BIT )                               \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlBoolean, aLongVarying, SQL_BOOLEAN )                       \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlTinyInt, aLongVarying, SQL_TINYINT )                       \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlSmallInt, aLongVarying, SQL_SMALLINT )                     \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlInteger, aLongVarying, SQL_INTEGER )                       \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlBigInt, aLongVarying, SQL_BIGINT )                         \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlReal, aLongVarying, SQL_REAL )                             \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlDouble, aLongVarying, SQL_DOUBLE )                         \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlNumeric, aLongVarying, SQL_NUMERIC )                       \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlFloat, aLongVarying, SQL_FLOAT )                           \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlDate, aLongVarying, SQL_TYPE_DATE )                        \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlTime, aLongVarying, SQL_TYPE_TIME )                        \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlTimestamp, aLongVarying, SQL_TYPE_TIMESTAMP )              \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlTimeTz, aLongVarying, SQL_TIME_TZ )                        \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlTimestampTz, aLongVarying, SQL_TIMESTAMP_TZ )              \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlChar, aLongVarying, SQL_CHAR )                             \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlVarChar, aLongVarying, SQL_VARCHAR )                       \
    ZLV_BINARY_MEMBER( zlvC##aWord##ToSqlLongVarChar, aLongVarying, SQL_LONGVARCHAR )

// Both sets run the same code; the flag only decides whether the bytes are taken from the buffer
// itself or from the arr of a long varying structure.
ZLV_BINARY_MEMBERS( Binary, STL_FALSE )
ZLV_BINARY_MEMBERS( LongVarBinary, STL_TRUE )
