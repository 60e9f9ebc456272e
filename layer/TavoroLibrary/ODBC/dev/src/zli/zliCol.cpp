/*
 * zliCol.cpp: result columns: their description for SQLDescribeCol,
 * binding them to application buffers, and the addresses of a bound
 * row's buffers.
 */
#include <zlDef.h>
#include <zli.h>
#include <zld.h>
#include <zlv.h>

// Checks a list of single codes first, then two numeric ranges. SQL_C_DEFAULT passes as well,
// although it names no concrete type, so a caller that needs a width or a conversion still has to
// resolve it.
stlBool zliIsBindableCType( SQLSMALLINT aTargetType )
{
    switch( aTargetType )
    {
        case SQL_C_CHAR:
        case SQL_C_NUMERIC:
        case SQL_C_LONG:
        case SQL_C_SHORT:
        case SQL_C_FLOAT:
        case SQL_C_DOUBLE:
        case SQL_C_BOOLEAN:
        case SQL_C_DEFAULT:
        case SQL_C_LONGVARCHAR:
        case SQL_C_BINARY:
        case SQL_C_LONGVARBINARY:
        case SQL_C_TINYINT:
        case SQL_C_BIT:
        case SQL_C_WCHAR:
        case SQL_C_SSHORT:
        case SQL_C_SLONG:
        case SQL_C_USHORT:
        case SQL_C_ULONG:
        case SQL_C_SBIGINT:
        case SQL_C_STINYINT:
        case SQL_C_UBIGINT:
        case SQL_C_UTINYINT:
            return STL_TRUE;
        default:
            break;
    }

    // This is a plain comparison of codes, so it accepts whatever code lies between the two ends,
    // and a new type code placed there becomes bindable without a change here.
    if( ( aTargetType >= SQL_C_TYPE_DATE ) && ( aTargetType <= SQL_C_TIMESTAMP_TZ ) )
    {
        return STL_TRUE;
    }
    // ODBC numbers the interval types consecutively, from 101 for a year to 113 for minute to
    // second, so one range covers all thirteen.
    if( ( aTargetType >= SQL_C_INTERVAL_YEAR ) && ( aTargetType <= SQL_C_INTERVAL_MINUTE_TO_SECOND ) )
    {
        return STL_TRUE;
    }

    return STL_FALSE;
}

/* The width of one element of a column-wise bound array. */
stlInt64 zliGetElementSize( zldDescRec * aRec )
{
    // These widths are the distance between rows, so each must match the C structure the
    // application declares. A date is three 2-byte fields, 6 bytes; a timestamp adds three more
    // and a 4-byte fraction, 16 bytes. The long types step by a fixed 16, not by the bound length
    // as SQL_C_CHAR and SQL_C_BINARY do.
    switch( aRec->mConciseType )
    {
        case SQL_C_UTINYINT:
        case SQL_C_STINYINT:
        case SQL_C_BIT:
        case SQL_C_TINYINT:
        case SQL_C_BOOLEAN:
            return 1;
        case SQL_C_USHORT:
        case SQL_C_SSHORT:
        case SQL_C_SHORT:
            return 2;
        case SQL_C_ULONG:
        case SQL_C_SLONG:
        case SQL_C_LONG:
        case SQL_C_FLOAT:
            return 4;
        case SQL_C_UBIGINT:
        case SQL_C_SBIGINT:
        case SQL_C_DOUBLE:
            return 8;
        case SQL_C_TYPE_DATE:
        case SQL_C_TYPE_TIME:
            return 6;
        case SQL_C_GUID:
        case SQL_C_LONGVARBINARY:
        case SQL_C_LONGVARCHAR:
        case SQL_C_TYPE_TIMESTAMP:
        case SQL_C_TIME_TZ:
            return 16;
        case SQL_C_NUMERIC:
            return 19;
        case SQL_C_TIMESTAMP_TZ:
            return 20;
        default:
            break;
    }

    if( ( aRec->mConciseType >= SQL_C_INTERVAL_YEAR ) && ( aRec->mConciseType <= SQL_C_INTERVAL_MINUTE_TO_SECOND ) )
    {
        return 28;
    }

    /* character and binary buffers, and any type a descriptor call left: the bound length */
    return aRec->mLength;
}

// The offset is read through the application's pointer at each call, so a value changed between
// two fetches takes effect without binding again.
static stlInt64 zliGetBindOffset( zldDesc * aDesc )
{
    return ( aDesc->mBindOffsetPtr == NULL ) ? 0 : *aDesc->mBindOffsetPtr;
}

// With column-wise binding the step is the element's width, so row 3 of an SQL_C_SLONG array
// starts ( 3 - 1 ) * 4 = 8 bytes after mDataPtr. With row-wise binding mBindType is itself the
// size of one row: a size of 40 puts row 3 at byte 80.
void * zliGetDataBuffer( zldDesc * aDesc, zldDescRec * aRec, stlInt64 aRow )
{
    stlInt64 sStride;

    // Tested before the offset is added, since an unbound column with a non-zero offset would
    // otherwise give a pointer that is not null.
    if( aRec->mDataPtr == NULL )
    {
        return NULL;
    }

    sStride = ( aDesc->mBindType != SQL_BIND_BY_COLUMN ) ? aDesc->mBindType : zliGetElementSize( aRec );

    return (stlChar *)aRec->mDataPtr + zliGetBindOffset( aDesc ) + ( aRow - 1 ) * sStride;
}

// Adds the same bind offset as the data address does, but steps column-wise arrays by the size of
// SQLLEN, whatever the column's C type is.
SQLLEN * zliGetIndicatorBuffer( zldDesc * aDesc, zldDescRec * aRec, stlInt64 aRow )
{
    stlInt64 sStride;

    if( aRec->mIndicatorPtr == NULL )
    {
        return NULL;
    }

    sStride = ( aDesc->mBindType != SQL_BIND_BY_COLUMN ) ? aDesc->mBindType : STL_SIZEOF( SQLLEN );

    return (SQLLEN *)( (stlChar *)aRec->mIndicatorPtr + zliGetBindOffset( aDesc ) + ( aRow - 1 ) * sStride );
}

stlStatus zliBindCol( zlsStmt       * aStmt,
                      SQLUSMALLINT    aColumnNumber,
                      SQLSMALLINT     aTargetType,
                      SQLPOINTER      aTargetValuePtr,
                      SQLLEN          aBufferLength,
                      SQLLEN        * aStrLenOrIndPtr,
                      stlErrorStack * aErrorStack )
{
    zldDesc    * sArd = aStmt->mCurArd;
    zldDescRec * sRec = NULL;

    // A number past the last record makes the descriptor grow; a lower one reuses its record, and
    // the new binding overwrites the fields of the old one.
    if( aColumnNumber > sArd->mCount )
    {
        STL_TRY( zldDescAllocRec( sArd, aColumnNumber, &sRec, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( zldDescFindRec( sArd, aColumnNumber, &sRec ) == STL_SUCCESS );
    }

    zldDescSetTargetType( aStmt, sRec, aTargetType, aBufferLength );
    // Puts the sentinel back, so that a conversion chosen for an earlier target type is not
    // applied to the new buffer.
    sRec->mSqlToCFunc = zlvInvalidSqlToC;
    sRec->mOctetLength = aBufferLength;
    sRec->mDataPtr = aTargetValuePtr;
    // SQLBindCol has one StrLen_or_Ind argument, while a descriptor keeps the indicator and the
    // length apart; both fields get the same address.
    sRec->mIndicatorPtr = aStrLenOrIndPtr;
    sRec->mOctetLengthPtr = aStrLenOrIndPtr;

    // Checked last, because the record has to hold the whole new binding by then. A failure does
    // not put the former binding back.
    STL_TRY( zldDescCheckConsistency( sArd, sRec, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zliDescribeCol( zlsStmt       * aStmt,
                          SQLUSMALLINT    aColumnNumber,
                          SQLCHAR       * aColumnName,
                          SQLSMALLINT     aBufferLength,
                          SQLSMALLINT   * aNameLength,
                          SQLSMALLINT   * aDataType,
                          SQLULEN       * aColumnSize,
                          SQLSMALLINT   * aDecimalDigits,
                          SQLSMALLINT   * aNullable,
                          stlBool       * aTruncated,
                          stlErrorStack * aErrorStack )
{
    zldDescRec    * sRec = NULL;
    const stlChar * sLabel;
    stlInt64        sLength;

    *aTruncated = STL_FALSE;

    // The column records are built on the first description that needs them. The flag is cleared
    // after the build has succeeded, so a failed build is tried again by the next call.
    if( aStmt->mDescribeNeeded == STL_TRUE )
    {
        STL_TRY( zldDescBuildResult( aStmt, STL_FALSE, aErrorStack ) == STL_SUCCESS );
        aStmt->mDescribeNeeded = STL_FALSE;
    }

    STL_TRY( zldDescFindRec( &aStmt->mIrd, aColumnNumber, &sRec ) == STL_SUCCESS );

    sLabel = ( sRec->mLabel == NULL ) ? "" : sRec->mLabel;
    sLength = stlStrlen( sLabel );

    if( ( aColumnName != NULL ) && ( aBufferLength > 0 ) )
    {
        stlStrncpy( (stlChar *)aColumnName, sLabel, aBufferLength );
    }
    // Reports the label's full length, not the copied one, so the application can size a larger
    // buffer; it is capped at the largest SQLSMALLINT.
    if( aNameLength != NULL )
    {
        *aNameLength = (SQLSMALLINT)STL_MIN( sLength, STL_INT16_MAX );
    }
    // An equal length counts as truncated because the terminator needs a byte too: a 10-character
    // label fits a buffer of 11, not one of 10.
    if( sLength >= aBufferLength )
    {
        *aTruncated = STL_TRUE;
    }

    if( aDataType != NULL )
    {
        *aDataType = sRec->mConciseType;
    }

    // Numeric types give their precision as the column size; the others, text and date/time types
    // among them, give mLength.
    if( aColumnSize != NULL )
    {
        switch( sRec->mConciseType )
        {
            case SQL_TINYINT:
            case SQL_BIGINT:
            case SQL_NUMERIC:
            case SQL_DECIMAL:
            case SQL_INTEGER:
            case SQL_SMALLINT:
            case SQL_FLOAT:
            case SQL_REAL:
            case SQL_DOUBLE:
                *aColumnSize = (SQLULEN)sRec->mPrecision;
                break;
            default:
                *aColumnSize = (SQLULEN)sRec->mLength;
                break;
        }
    }

    // The digits are the scale for exact numerics and the fractional seconds precision, kept in
    // mPrecision, for types with a time or seconds part. Other types, the approximate numerics
    // among them, give 0.
    if( aDecimalDigits != NULL )
    {
        switch( sRec->mConciseType )
        {
            case SQL_TINYINT:
            case SQL_BIGINT:
            case SQL_NUMERIC:
            case SQL_DECIMAL:
            case SQL_INTEGER:
            case SQL_SMALLINT:
                *aDecimalDigits = sRec->mScale;
                break;
            case SQL_TYPE_DATE:
            case SQL_TYPE_TIME:
            case SQL_TYPE_TIMESTAMP:
            case SQL_TIME_TZ:
            case SQL_TIMESTAMP_TZ:
            case SQL_INTERVAL_SECOND:
            case SQL_INTERVAL_DAY_TO_SECOND:
            case SQL_INTERVAL_HOUR_TO_SECOND:
            case SQL_INTERVAL_MINUTE_TO_SECOND:
                *aDecimalDigits = sRec->mPrecision;
                break;
            default:
                *aDecimalDigits = 0;
                break;
        }
    }

    if( aNullable != NULL )
    {
        *aNullable = sRec->mNullable;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
