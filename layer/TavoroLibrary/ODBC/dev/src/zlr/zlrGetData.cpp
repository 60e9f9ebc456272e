/*
 * zlrGetData.cpp: reading columns of the current row piece by piece, the
 * default C type of each server type, positioning within the rowset and
 * the cursor's name.
 */
#include <zlDef.h>
#include <zlr.h>
#include <zlcr.h>
#include <zli.h>
#include <zld.h>
#include <zlc.h>
#include <zlv.h>
#include <zlvConvert.h>

// Delivers column values of the current row on request, in pieces if the buffer is small, and
// handles positioning and cursor names. zlrGetData locates the value in the cached blocks, settles
// the C type in mGetDataRec and hands the value to a conversion function. The column and offset
// kept in the statement let the next call go on where the last one stopped, until another column
// is asked for or zlrSetPos moves the row.
#define ZLR_DETAIL_OUTSIDE_RESULT \
    "A cursor was open on the StatementHandle, and SQLFetch or SQLFetchScroll had been called, but the cursor was positioned before the start of the result set or after the end of the result set."
#define ZLR_DETAIL_DELETED_ROW \
    "The row at the cursor was deleted; it has no column values."
#define ZLR_DETAIL_COLUMN_ZERO \
    "The value specified for the argument Col_or_Param_Num was 0, and the SQL_ATTR_USE_BOOKMARKS statement attribute was set to SQL_UB_OFF."
#define ZLR_DETAIL_COLUMN_TOO_BIG \
    "The value specified for the argument Col_or_Param_Num was greater than the number of columns in the result set."
#define ZLR_DETAIL_ARD_TYPE_NO_RECORD \
    "The TargetType argument was SQL_ARD_TYPE, and the value in the SQL_DESC_COUNT field of the ARD was less than the Col_or_Param_Num argument."
#define ZLR_DETAIL_NULL_WITHOUT_INDICATOR \
    "StrLen_or_IndPtr was a null pointer and NULL data was retrieved."
#define ZLR_DETAIL_TYPE_NOT_VALID  "Column's data type is not valid."

// Picks the C type from the value's own server type and writes it into aRec. With an unsupported
// type aRec is left as it was and the call fails.
stlStatus zlrGetDefaultCType( zlsStmt           * aStmt,
                              dtlDataValue      * aValue,
                              zlcValueBlockNode * aNode,
                              zldDescRec        * aRec,
                              stlErrorStack     * aErrorStack )
{
    SQLSMALLINT sType;

    switch( aValue->mType )
    {
        case DTL_TYPE_BOOLEAN:                  sType = SQL_C_BOOLEAN; break;
        case DTL_TYPE_NATIVE_SMALLINT:          sType = SQL_C_SSHORT; break;
        case DTL_TYPE_NATIVE_INTEGER:           sType = SQL_C_SLONG; break;
        case DTL_TYPE_NATIVE_BIGINT:            sType = SQL_C_SBIGINT; break;
        case DTL_TYPE_NATIVE_REAL:              sType = SQL_C_FLOAT; break;
        case DTL_TYPE_NATIVE_DOUBLE:
        case DTL_TYPE_FLOAT:                    sType = SQL_C_DOUBLE; break;
        // NUMBER goes out as text like the character types, not as a numeric structure.
        case DTL_TYPE_NUMBER:
        case DTL_TYPE_CHAR:
        case DTL_TYPE_VARCHAR:
        case DTL_TYPE_LONGVARCHAR:
        case DTL_TYPE_ROWID:                    sType = SQL_C_CHAR; break;
        case DTL_TYPE_BINARY:
        case DTL_TYPE_VARBINARY:
        case DTL_TYPE_LONGVARBINARY:            sType = SQL_C_BINARY; break;
        // DATE shares the timestamp structure, so a buffer read with the default type needs room
        // for a SQL_TIMESTAMP_STRUCT, not just a SQL_DATE_STRUCT.
        case DTL_TYPE_DATE:
        case DTL_TYPE_TIMESTAMP:                sType = SQL_C_TYPE_TIMESTAMP; break;
        case DTL_TYPE_TIME:                     sType = SQL_C_TYPE_TIME; break;
        case DTL_TYPE_TIME_WITH_TIME_ZONE:      sType = SQL_C_TIME_TZ; break;
        case DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE: sType = SQL_C_TIMESTAMP_TZ; break;
        case DTL_TYPE_INTERVAL_YEAR_TO_MONTH:
        case DTL_TYPE_INTERVAL_DAY_TO_SECOND:
            /* the column's own interval kind, checked before it becomes a type code */
            STL_TRY_THROW( ( aNode->mBlock->mIntervalIndicator >= 1 ) &&
                           ( aNode->mBlock->mIntervalIndicator <= 13 ), RAMP_ERR_TYPE );
            // The ODBC interval codes run from 101 to 113 in the same order: an indicator of 3
            // gives 103, SQL_C_INTERVAL_DAY.
            sType = (SQLSMALLINT)( 100 + aNode->mBlock->mIntervalIndicator );
            break;
        default:
            STL_THROW( RAMP_ERR_TYPE );
            break;
    }

    /* a binding made with SQL_C_DEFAULT kept its buffer length only as the octet length */
    zldDescSetTargetType( aStmt, aRec, sType, ( aRec->mLength != 0 ) ? aRec->mLength : aRec->mOctetLength );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TYPE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_SQL_TYPE, ZLR_DETAIL_TYPE_NOT_VALID, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// The status tells only whether the call failed; the ODBC return code, such as SQL_NO_DATA,
// travels in aReturn.
stlStatus zlrGetData( zlsStmt       * aStmt,
                      SQLUSMALLINT    aColumnNumber,
                      SQLSMALLINT     aTargetType,
                      SQLPOINTER      aTargetValuePtr,
                      SQLLEN          aBufferLength,
                      SQLLEN        * aStrLenOrIndPtr,
                      SQLRETURN     * aReturn,
                      stlErrorStack * aErrorStack )
{
    zldDescRec        * sRec = &aStmt->mGetDataRec;
    zldDescRec        * sArdRec = NULL;
    zlcValueBlockNode * sNode = aStmt->mColumnBlocks;
    dtlDataValue      * sValue;
    stlBool             sNoData = STL_FALSE;
    stlInt32            i;

    *aReturn = SQL_ERROR;

    /* no current row (before the first or after the last): nothing to read, nothing to ask for */
    STL_TRY_THROW( ( aStmt->mCacheIndex != STL_INT64_MIN ) && ( aStmt->mCacheIndex != STL_INT64_MAX ),
                   RAMP_ERR_OUTSIDE );

    // With a rowset of several rows the position is mCurrentRow, a row number in the result, and
    // the cache index has to be worked out from it. With a single row mCacheIndex is used as it
    // stands.
    if( aStmt->mCurArd->mArraySize > 1 )
    {
        STL_TRY_THROW( aStmt->mCurrentRow > 0, RAMP_ERR_OUTSIDE );

        // With mCacheFirstRow 101 and mCacheRowCount 50, row 120 is at index 19, while row 151
        // gives 50, just past the cache, and goes to zlcrGetData.
        if( ( aStmt->mCacheFirstRow != 0 ) &&
            ( aStmt->mCacheFirstRow <= aStmt->mCurrentRow ) &&
            ( aStmt->mCurrentRow - aStmt->mCacheFirstRow < aStmt->mCacheRowCount ) )
        {
            aStmt->mCacheIndex = aStmt->mCurrentRow - aStmt->mCacheFirstRow;
        }
        else
        {
            STL_TRY( zlcrGetData( aStmt->mDbc, aStmt, &sNoData, aErrorStack ) == STL_SUCCESS );
            if( sNoData == STL_TRUE )
            {
                *aReturn = SQL_NO_DATA;
                return STL_SUCCESS;
            }
        }
        // The index may have moved to another row, so the row status is taken again before the
        // deleted test below relies on it.
        zlcrTakeRowStatus( aStmt );
    }
    else
    {
        STL_TRY_THROW( ( aStmt->mCacheIndex != STL_INT64_MIN ) && ( aStmt->mCacheIndex != STL_INT64_MAX ),
                       RAMP_ERR_OUTSIDE );
    }

    /* a deleted row carries no values */
    STL_TRY_THROW( aStmt->mRowStatus != CML_ROW_STATUS_DELETED, RAMP_ERR_DELETED );

    STL_TRY_THROW( aColumnNumber != 0, RAMP_ERR_COLUMN_ZERO );
    // The blocks form a list in column order: column 3 takes two steps from the head. Running off
    // the end means the column number is too big.
    for( i = 1; ( i < aColumnNumber ) && ( sNode != NULL ); i++ )
    {
        sNode = sNode->mNext;
    }
    STL_TRY_THROW( sNode != NULL, RAMP_ERR_COLUMN_TOO_BIG );
    // This bounds the index by the block's own value count, since it is used directly as an array
    // subscript next.
    STL_TRY_THROW( ( aStmt->mCacheIndex >= 0 ) && ( aStmt->mCacheIndex < sNode->mBlock->mValueCount ),
                   RAMP_ERR_OUTSIDE );
    sValue = &sNode->mBlock->mValues[aStmt->mCacheIndex];

    // Another column drops the offset and the descriptor record of the previous one. The same
    // column keeps both, so a long value continues.
    if( aStmt->mGetDataColumn != (stlInt16)aColumnNumber )
    {
        zlrRestartGetData( aStmt );
        aStmt->mGetDataColumn = (stlInt16)aColumnNumber;
        stlMemset( sRec, 0, STL_SIZEOF( zldDescRec ) );
    }

    // Buffer, length and indicator are set anew on each call, because the application may pass
    // different ones for each piece.
    zldDescSetTargetType( aStmt, sRec, aTargetType, aBufferLength );
    // Stands in until zlvGetSqlToCFunc chooses the real conversion; a NULL value never gets that
    // far.
    sRec->mSqlToCFunc = zlvInvalidSqlToC;
    sRec->mOctetLength = aBufferLength;
    sRec->mIndicatorPtr = aStrLenOrIndPtr;
    sRec->mOctetLengthPtr = aStrLenOrIndPtr;
    sRec->mDataPtr = aTargetValuePtr;

    // sArdRec stays NULL for a column beyond the ARD's count, which SQL_ARD_TYPE below treats as
    // an error and the other types accept.
    if( aColumnNumber <= aStmt->mCurArd->mCount )
    {
        STL_IGNORE( zldDescFindRec( aStmt->mCurArd, aColumnNumber, &sArdRec ) );
    }

    switch( aTargetType )
    {
        case SQL_ARD_TYPE:
            STL_TRY_THROW( sArdRec != NULL, RAMP_ERR_ARD_TYPE );
            // Type, precision and scale come from the application's descriptor, but the buffer and
            // its length remain those of this call.
            sRec->mType = sArdRec->mType;
            sRec->mConciseType = sArdRec->mConciseType;
            sRec->mDatetimeIntervalPrecision = sArdRec->mDatetimeIntervalPrecision;
            sRec->mPrecision = sArdRec->mPrecision;
            sRec->mScale = sArdRec->mScale;
            break;
        case SQL_C_DEFAULT:
            STL_TRY( zlrGetDefaultCType( aStmt, sValue, sNode, sRec, aErrorStack ) == STL_SUCCESS );
            break;
        default:
            // An explicit type keeps the caller's choice and borrows only precision and scale from
            // a record the ARD has for the column.
            if( sArdRec != NULL )
            {
                sRec->mDatetimeIntervalPrecision = sArdRec->mDatetimeIntervalPrecision;
                sRec->mPrecision = sArdRec->mPrecision;
                sRec->mScale = sArdRec->mScale;
            }
            break;
    }

    // A length of 0 is how a value says it is NULL, so no conversion is looked up for it.
    if( sValue->mLength != 0 )
    {
        STL_TRY( zlvGetSqlToCFunc( aStmt, sValue, sRec->mConciseType, &sRec->mSqlToCFunc,
                                   aErrorStack ) == STL_SUCCESS );
        // The offset goes in by address so that progress through the value survives the call.
        // aReturn still holds SQL_ERROR here, and on this path only the conversion function can
        // replace it.
        STL_TRY( sRec->mSqlToCFunc( aStmt, sNode, sValue, &aStmt->mGetDataOffset, aTargetValuePtr,
                                    aStrLenOrIndPtr, sRec, NULL, aReturn, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY_THROW( aStrLenOrIndPtr != NULL, RAMP_ERR_NULL_INDICATOR );
        if( aStmt->mGetDataOffset == 0 )
        {
            *aStrLenOrIndPtr = SQL_NULL_DATA;
            // An offset of 1 marks the NULL as delivered: the first call returns SQL_SUCCESS with
            // SQL_NULL_DATA, a second on the same column SQL_NO_DATA.
            aStmt->mGetDataOffset = 1;
            *aReturn = SQL_SUCCESS;
        }
        else
        {
            *aReturn = SQL_NO_DATA;
        }
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_OUTSIDE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLR_DETAIL_OUTSIDE_RESULT, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_DELETED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_GENERAL_ERROR, ZLR_DETAIL_DELETED_ROW, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_COLUMN_ZERO )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLR_DETAIL_COLUMN_ZERO, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_COLUMN_TOO_BIG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLR_DETAIL_COLUMN_TOO_BIG,
                      aErrorStack );
    }

    STL_CATCH( RAMP_ERR_ARD_TYPE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLR_DETAIL_ARD_TYPE_NO_RECORD,
                      aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NULL_INDICATOR )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INDICATOR_VARIABLE_REQUIRED,
                      ZLR_DETAIL_NULL_WITHOUT_INDICATOR, aErrorStack );
    }

    // The failing paths meet here, and aReturn is set back to SQL_ERROR since a conversion
    // function may already have written to it.
    STL_FINISH;

    *aReturn = SQL_ERROR;

    return STL_FAILURE;
}

// aRowNumber counts from 1 within the rowset. If the exchange fails, this function leaves the
// current row and the SQLGetData progress as they were.
stlStatus zlrSetPos( zlsStmt * aStmt, stlInt64 aRowNumber, stlErrorStack * aErrorStack )
{
    // Turns the rowset position into a row of the result: row 3 of a rowset starting at 101 is row
    // 103.
    stlInt64 sRow = aRowNumber + aStmt->mRowsetStart - 1;

    STL_TRY( zlcrSetPos( aStmt->mDbc, aStmt, sRow, aErrorStack ) == STL_SUCCESS );

    // The offset belongs to the row being left; kept, it would make a read of the same column on
    // the new row start in the middle.
    zlrRestartGetData( aStmt );
    stlMemset( &aStmt->mGetDataRec, 0, STL_SIZEOF( zldDescRec ) );
    aStmt->mCurrentRow = sRow;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The name need not be terminated, as aLength gives its extent. The caller must have checked the
// length: the assertion demands 1 to ZLS_CURSOR_NAME_SIZE - 1, which leaves room for the
// terminator.
stlStatus zlrSetCursorName( zlsStmt       * aStmt,
                            stlChar       * aName,
                            stlInt64        aLength,
                            stlErrorStack * aErrorStack )
{
    stlChar sName[ZLS_CURSOR_NAME_SIZE];

    STL_ASSERT( ( aLength > 0 ) && ( aLength < ZLS_CURSOR_NAME_SIZE ) );

    stlMemmove( sName, aName, aLength );
    sName[aLength] = '\0';

    // The exchange comes first, so a refused name leaves mCursorName and mCursorNameSet unchanged
    // here.
    STL_TRY( zlcrSetCursorName( aStmt->mDbc, aStmt, sName, aErrorStack ) == STL_SUCCESS );

    // The extra byte takes the terminator along.
    stlMemmove( aStmt->mCursorName, sName, aLength + 1 );
    aStmt->mCursorNameSet = STL_TRUE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// A name already set is in mCursorName and needs no exchange; otherwise zlcrGetCursorName is asked
// for it.
stlStatus zlrGetCursorName( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    if( aStmt->mCursorNameSet == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    return zlcrGetCursorName( aStmt->mDbc, aStmt, aErrorStack );
}
