/*
 * zllFetch.cpp: SQLBindCol, SQLFetch, SQLFetchScroll and SQLExtendedFetch:
 * binding result columns and positioning the rowset before the rows are
 * taken from the prefetch cache.
 */
#include <zlDef.h>
#include <zls.h>
#include <zllFrame.h>
#include <zllStmtCall.h>
#include <zllStmtState.h>
#include <zld.h>
#include <zlc.h>
#include <zli.h>
#include <zlr.h>

// Binds result columns and works out which row a rowset starts at before zlrFetch fills it. The
// ODBC fetch calls meet in zllFetchEntry, which checks the statement, picks the rowset size and
// calls zllRunFetch; there zllPositionScroll turns orientation and offset into a start row or a
// place outside the result. The position lasts between calls in mRowsetStart, mLastRowsetSize and
// mCacheIndex, where STL_INT64_MIN means before the first row and STL_INT64_MAX after the last.
// Rows count from 1; a negative start counts from the end of a result of unknown size.
#define ZLL_DETAIL_BUFFER_LENGTH_NEGATIVE \
    "The value specified for the argument BufferLength was less than 0."
#define ZLL_DETAIL_GUID_NOT_SUPPORTED \
    "The driver or data source does not support the conversion specified by the combination of the TargetType argument and the driver-specific SQL data type of the corresponding column."
#define ZLL_DETAIL_BIND_TYPE_INVALID \
    "The argument TargetType was neither a valid data type nor SQL_C_DEFAULT."
#define ZLL_DETAIL_BIND_COLUMN_ZERO \
    "The value specified for the argument ColumnNumber was 0, and the SQL_ATTR_USE_BOOKMARKS statement attribute was SQL_UB_OFF."
#define ZLL_DETAIL_FORWARD_ONLY \
    "The value of the SQL_ATTR_CURSOR_TYPE statement attribute was SQL_CURSOR_FORWARD_ONLY, and the value of argument FetchOrientation was not SQL_FETCH_NEXT."
#define ZLL_DETAIL_NONSCROLLABLE \
    "TThe value of the SQL_ATTR_CURSOR_SCROLLABLE statement attribute was SQL_NONSCROLLABLE, and the value of argument FetchOrientation was not SQL_FETCH_NEXT."
#define ZLL_DETAIL_BOOKMARK_NOT_SUPPORTED \
    "The driver associated with the StatementHandle does not support the function."
#define ZLL_DETAIL_ORIENTATION_INVALID \
    "The value specified for the argument FetchOrientation was invalid."

/* Where a positioning leaves the rowset. */
#define ZLL_POSITION_FETCH   0
#define ZLL_POSITION_BEFORE  1
#define ZLL_POSITION_AFTER   2

/*
 * SQLBindCol
 */
static SQLRETURN zllBindCol( zlsStmt       * aStmt,
                             SQLUSMALLINT    aColumnNumber,
                             SQLSMALLINT     aTargetType,
                             SQLPOINTER      aTargetValue,
                             SQLLEN          aBufferLength,
                             SQLLEN        * aStrLenOrInd,
                             stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_BIND_COL, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // SQL_C_GUID is a valid ODBC type that the driver does not convert, so it gets its own error;
    // other types refused here count as invalid.
    if( zliIsBindableCType( aTargetType ) == STL_FALSE )
    {
        if( aTargetType == SQL_C_GUID )
        {
            return zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ZLL_DETAIL_GUID_NOT_SUPPORTED,
                             aErrorStack );
        }
        return zllError( ZLE_ERRCODE_INVALID_APPLICATION_BUFFER_TYPE, ZLL_DETAIL_BIND_TYPE_INVALID, aErrorStack );
    }

    if( aBufferLength < 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_BUFFER_LENGTH_NEGATIVE,
                         aErrorStack );
    }

    /* no bookmarks: there is no record 0 to bind */
    if( aColumnNumber == 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_BIND_COLUMN_ZERO, aErrorStack );
    }

    if( zliBindCol( aStmt, aColumnNumber, aTargetType, aTargetValue, aBufferLength, aStrLenOrInd,
                    aErrorStack ) != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    return SQL_SUCCESS;
}

/*
 * The checks every fetch entry point shares; SQL_SUCCESS when it may go on.
 */
static SQLRETURN zllCheckFetch( zlsStmt * aStmt, stlBool aIsExtended, stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    sReturn = zllCheckStmtState( aStmt, ( aIsExtended == STL_TRUE ) ? ZLL_FUNC_EXTENDED_FETCH : ZLL_FUNC_FETCH,
                                 aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    if( aStmt->mRowStatus == 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_CURSOR_STATE, NULL, aErrorStack );
    }

    return SQL_SUCCESS;
}

/* The last row a fetch may reach: the result size lowered to MAX_ROWS, unbounded while unknown. */
static stlInt64 zllFetchLimit( zlsStmt * aStmt )
{
    // A size of -1 is an unknown size. With 100 rows and MAX_ROWS 30 the limit is 30, and with an
    // unknown size it is 30 as well; MAX_ROWS 0 sets no cap.
    stlInt64 sLimit = ( aStmt->mResultSize == -1 ) ? STL_INT64_MAX : aStmt->mResultSize;

    // Compared as unsigned, so a cap beyond STL_INT64_MAX cannot turn into a negative limit.
    if( ( aStmt->mMaxRows != 0 ) && ( (stlUInt64)aStmt->mMaxRows < (stlUInt64)sLimit ) )
    {
        sLimit = aStmt->mMaxRows;
    }

    return sLimit;
}

/*
 * The next rowset starts where the last one ended (its own size, whatever
 * the array size is now); it is past the end only when that start is.
 */
static stlInt32 zllPositionNext( zlsStmt * aStmt, stlInt64 aLimit, stlInt64 * aStart )
{
    stlInt64 sNext;

    // The two marks are tested first: mRowsetStart then still holds an older rowset's start and
    // must not be added to.
    if( aStmt->mCacheIndex == STL_INT64_MAX )
    {
        return ZLL_POSITION_AFTER;
    }
    if( aStmt->mCacheIndex == STL_INT64_MIN )
    {
        *aStart = 1;
        return ZLL_POSITION_FETCH;
    }

    // With a rowset at 11 of size 10 and a limit of 25, the next starts at 21 even if the array
    // size is now 50. Only rows 21 to 25 exist, yet that is a fetch; the one after, at 21 + 50 =
    // 71, is past the end. A stored start of 0 or less is no row to go on from, so row 1 is taken.
    sNext = aStmt->mRowsetStart + aStmt->mLastRowsetSize;
    if( ( aStmt->mRowsetStart > 0 ) && ( sNext > aLimit ) )
    {
        return ZLL_POSITION_AFTER;
    }

    *aStart = ( aStmt->mRowsetStart > 0 ) ? sNext : 1;

    return ZLL_POSITION_FETCH;
}

// STL_INT64_MIN has no positive counterpart and negating it would overflow, so STL_INT64_MAX is
// given instead.
static stlInt64 zllAbs( stlInt64 aValue )
{
    return ( aValue < 0 ) ? ( ( aValue == STL_INT64_MIN ) ? STL_INT64_MAX : -aValue ) : aValue;
}

// A negative offset counts back from the limit, so with MAX_ROWS 30 on 100 rows, -1 is row 30.
// zllPositionScroll also uses this for relative moves that begin outside the result.
static stlInt32 zllPositionAbsolute( zlsStmt * aStmt, stlInt64 aLimit, stlInt64 aRowsetSize,
                                     stlInt64 aOffset, stlInt64 * aStart )
{
    if( aLimit < aOffset )
    {
        return ZLL_POSITION_AFTER;
    }
    if( aOffset == 0 )
    {
        return ZLL_POSITION_BEFORE;
    }
    // With the size unknown a negative offset cannot be resolved here and goes on to zlrFetch as
    // it is.
    if( ( aOffset > 0 ) || ( aStmt->mResultSize == -1 ) )
    {
        *aStart = aOffset;
        return ZLL_POSITION_FETCH;
    }
    // With a limit of 100, offset -10 gives 100 - 10 + 1 = 91 and offset -100 gives row 1.
    if( aLimit >= zllAbs( aOffset ) )
    {
        *aStart = aLimit + aOffset + 1;
        return ZLL_POSITION_FETCH;
    }
    // The offset reaches back before row 1. If it is no larger than the rowset, the first rowset
    // is given: limit 5, offset -8 and rowset size 20 start at 1, while offset -30 ends before the
    // start.
    if( zllAbs( aOffset ) <= aRowsetSize )
    {
        *aStart = 1;
        return ZLL_POSITION_FETCH;
    }

    return ZLL_POSITION_BEFORE;
}

/* The rowset a scrolling orientation asks for. */
static SQLRETURN zllPositionScroll( zlsStmt       * aStmt,
                                    SQLSMALLINT     aOrientation,
                                    stlInt64        aOffset,
                                    stlInt64        aRowsetSize,
                                    stlInt32      * aOutcome,
                                    stlInt64      * aStart,
                                    stlErrorStack * aErrorStack )
{
    stlInt64 sLimit = zllFetchLimit( aStmt );
    stlInt64 sStart = aStmt->mRowsetStart;
    stlBool  sBefore = ( aStmt->mCacheIndex == STL_INT64_MIN ) ? STL_TRUE : STL_FALSE;
    stlBool  sAfter = ( aStmt->mCacheIndex == STL_INT64_MAX ) ? STL_TRUE : STL_FALSE;
    stlInt64 sTarget;

    // Refusals come before any field of the statement is changed, so a refused call leaves the
    // position as it was. The cursor tests run before the orientation is validated, so an unknown
    // orientation on a forward-only cursor gets the forward-only text.
    if( aOrientation != SQL_FETCH_NEXT )
    {
        if( aStmt->mCursorType == SQL_CURSOR_FORWARD_ONLY )
        {
            return zllError( ZLE_ERRCODE_FETCH_TYPE_OUT_OF_RANGE, ZLL_DETAIL_FORWARD_ONLY, aErrorStack );
        }
        if( aStmt->mScrollable == SQL_NONSCROLLABLE )
        {
            return zllError( ZLE_ERRCODE_FETCH_TYPE_OUT_OF_RANGE, ZLL_DETAIL_NONSCROLLABLE, aErrorStack );
        }
    }

    switch( aOrientation )
    {
        case SQL_FETCH_NEXT:
        case SQL_FETCH_FIRST:
        case SQL_FETCH_LAST:
        case SQL_FETCH_PRIOR:
        case SQL_FETCH_ABSOLUTE:
        case SQL_FETCH_RELATIVE:
            break;
        case SQL_FETCH_BOOKMARK:
            return zllError( ZLE_ERRCODE_DRIVER_NOT_SUPPORT_FUNCTION, ZLL_DETAIL_BOOKMARK_NOT_SUPPORTED, aErrorStack );
        default:
            return zllError( ZLE_ERRCODE_FETCH_TYPE_OUT_OF_RANGE, ZLL_DETAIL_ORIENTATION_INVALID, aErrorStack );
    }

    /* a result known to be empty has no row anywhere */
    if( aStmt->mResultSize == 0 )
    {
        *aOutcome = ZLL_POSITION_AFTER;
        return SQL_SUCCESS;
    }

    // mServerCursorClosed is cleared for moves that may need rows other than the next ones.
    // SQL_FETCH_NEXT leaves it, and so do moves already known to fetch nothing: prior from before
    // the start, absolute 0 and absolute past the limit. SQL_FETCH_RELATIVE clears it without
    // knowing yet where it will land.
    switch( aOrientation )
    {
        case SQL_FETCH_FIRST:
        case SQL_FETCH_LAST:
        case SQL_FETCH_RELATIVE:
            aStmt->mServerCursorClosed = 0;
            break;
        case SQL_FETCH_PRIOR:
            if( sBefore == STL_FALSE )
            {
                aStmt->mServerCursorClosed = 0;
            }
            break;
        case SQL_FETCH_ABSOLUTE:
            if( ( aOffset != 0 ) && ( aOffset <= sLimit ) )
            {
                aStmt->mServerCursorClosed = 0;
            }
            break;
        default:
            break;
    }

    *aOutcome = ZLL_POSITION_FETCH;

    switch( aOrientation )
    {
        case SQL_FETCH_NEXT:
            *aOutcome = zllPositionNext( aStmt, sLimit, aStart );
            break;
        case SQL_FETCH_FIRST:
            *aStart = 1;
            break;
        case SQL_FETCH_LAST:
            // With the size unknown the start is minus the rowset size, counted from the end. With
            // a limit of 95 and size 10 it is 95 - 10 + 1 = 86, so the rowset ends on the last
            // row; a result shorter than the rowset starts at 1.
            if( aStmt->mResultSize == -1 )
            {
                *aStart = -aRowsetSize;
            }
            else
            {
                *aStart = ( sLimit < aRowsetSize ) ? 1 : sLimit - aRowsetSize + 1;
            }
            break;
        case SQL_FETCH_PRIOR:
            // Steps back by the rowset size now in force, not by that of the last fetch. From row
            // 21 with size 10 it starts at 11; from row 6 it is held at row 1, so the rowsets
            // overlap; from row 1 it ends before the start.
            if( sBefore == STL_TRUE )
            {
                *aOutcome = ZLL_POSITION_BEFORE;
            }
            else if( sAfter == STL_TRUE )
            {
                *aStart = ( sLimit < aRowsetSize ) ? 1 : sLimit - aRowsetSize + 1;
            }
            else if( sStart == 1 )
            {
                *aOutcome = ZLL_POSITION_BEFORE;
            }
            else
            {
                *aStart = ( aRowsetSize >= sStart ) ? 1 : sStart - aRowsetSize;
            }
            break;
        case SQL_FETCH_ABSOLUTE:
            *aOutcome = zllPositionAbsolute( aStmt, sLimit, aRowsetSize, aOffset, aStart );
            break;
        case SQL_FETCH_RELATIVE:
            // From outside the result there is no current row to add to, so an offset that points
            // back into the result is taken as absolute; zero or the other direction stays
            // outside.
            if( sBefore == STL_TRUE )
            {
                *aOutcome = ( aOffset > 0 ) ? zllPositionAbsolute( aStmt, sLimit, aRowsetSize, aOffset, aStart ) :
                    ZLL_POSITION_BEFORE;
            }
            else if( sAfter == STL_TRUE )
            {
                *aOutcome = ( aOffset < 0 ) ? zllPositionAbsolute( aStmt, sLimit, aRowsetSize, aOffset, aStart ) :
                    ZLL_POSITION_AFTER;
            }
            else if( ( sStart == 1 ) && ( aOffset < 0 ) )
            {
                *aOutcome = ZLL_POSITION_BEFORE;
            }
            else
            {
                // The move counts from the first row of the current rowset, so offset 0 gives the
                // same start again. From row 5 with offset -8 the target is -3: a rowset size of
                // 10 gives row 1, a size of 5 ends before the start.
                sTarget = sStart + aOffset;
                if( sLimit < sTarget )
                {
                    *aOutcome = ZLL_POSITION_AFTER;
                }
                else if( sTarget > 0 )
                {
                    *aStart = sTarget;
                }
                else if( zllAbs( aOffset ) <= aRowsetSize )
                {
                    *aStart = 1;
                }
                else
                {
                    *aOutcome = ZLL_POSITION_BEFORE;
                }
            }
            break;
        default:
            break;
    }

    return SQL_SUCCESS;
}

/* The fetch proper under the API lock, and what it leaves of the statement. */
static SQLRETURN zllRunFetch( zlsStmt       * aStmt,
                              SQLSMALLINT     aOrientation,
                              stlInt64        aOffset,
                              stlInt64        aRowsetSize,
                              stlBool         aIsExtended,
                              stlErrorStack * aErrorStack )
{
    stlInt32  sOutcome = ZLL_POSITION_FETCH;
    stlInt64  sStart = 1;
    stlBool   sNoData = STL_FALSE;
    stlBool   sWithInfo = STL_FALSE;
    stlStatus sStatus;
    SQLRETURN sReturn;

    zlsStmtInvariantGuard sInvariant( aStmt );

    sReturn = zllPositionScroll( aStmt, aOrientation, aOffset, aRowsetSize, &sOutcome, &sStart, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // Outside the result nothing is fetched and mStmtState stays as it was. mRowsetStart keeps its
    // old value; the moves that depend on it look at the mark in mCacheIndex first.
    switch( sOutcome )
    {
        case ZLL_POSITION_BEFORE:
            aStmt->mCacheIndex = STL_INT64_MIN;
            aStmt->mLastRowsetSize = aRowsetSize;
            return SQL_NO_DATA;
        case ZLL_POSITION_AFTER:
            aStmt->mCacheIndex = STL_INT64_MAX;
            aStmt->mLastRowsetSize = aRowsetSize;
            return SQL_NO_DATA;
        default:
            break;
    }

    aStmt->mRowsetStart = sStart;

    sStatus = zlrFetch( aStmt, aRowsetSize, sStart, &sNoData, &sWithInfo, aErrorStack );

    if( sStatus != STL_SUCCESS )
    {
        // The size is recorded on failure too, so that it stays the partner of the start stored
        // above.
        aStmt->mLastRowsetSize = aRowsetSize;
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    // S7 is ODBC's state for a cursor moved by SQLExtendedFetch, S6 for SQLFetch and
    // SQLFetchScroll. It is set even when no row came back, but not after an error.
    aStmt->mStmtState = ( aIsExtended == STL_TRUE ) ? ZLS_STATE_S7 : ZLS_STATE_S6;

    if( sNoData == STL_TRUE )
    {
        // With an unknown size and no MAX_ROWS, zllPositionNext has no end to compare with, so
        // running out of rows shows only here; the mark lets the next SQL_FETCH_NEXT answer
        // without a fetch. Other orientations leave mCacheIndex as zlrFetch left it.
        if( aOrientation == SQL_FETCH_NEXT )
        {
            aStmt->mCacheIndex = STL_INT64_MAX;
        }
        aStmt->mLastRowsetSize = aRowsetSize;
        return SQL_NO_DATA;
    }

    aStmt->mLastRowsetSize = aRowsetSize;

    return ( sWithInfo == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

/*
 * The rowset size of SQLFetch and SQLFetchScroll is the ARD's array size,
 * that of SQLExtendedFetch SQL_ROWSET_SIZE.
 */
static SQLRETURN zllFetchEntry( zlsStmt       * aStmt,
                                SQLSMALLINT     aOrientation,
                                stlInt64        aOffset,
                                stlBool         aIsExtended,
                                SQLULEN       * aRowCount,
                                SQLUSMALLINT  * aRowStatus,
                                stlErrorStack * aErrorStack )
{
    SQLRETURN       sReturn;
    void          * sSavedStatus;
    SQLULEN       * sSavedProcessed;
    stlInt64        sRowsetSize;

    sReturn = zllCheckFetch( aStmt, aIsExtended, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    sRowsetSize = ( aIsExtended == STL_TRUE ) ? aStmt->mRowsetSize : (stlInt64)aStmt->mCurArd->mArraySize;
    // An array size of 0 counts as 1, so the positioning never works with an empty rowset.
    sRowsetSize = STL_MAX( sRowsetSize, 1 );

    // zlrFetch takes no status or count pointers, so those of SQLExtendedFetch are lent to the IRD
    // for this call. A null argument leaves the IRD's own pointer in use.
    sSavedStatus = aStmt->mIrd.mArrayStatusPtr;
    sSavedProcessed = aStmt->mIrd.mRowsProcessedPtr;
    if( aIsExtended == STL_TRUE )
    {
        if( aRowStatus != NULL )
        {
            aStmt->mIrd.mArrayStatusPtr = aRowStatus;
        }
        if( aRowCount != NULL )
        {
            aStmt->mIrd.mRowsProcessedPtr = aRowCount;
        }
    }

    sReturn = zllRunFetch( aStmt, aOrientation, aOffset, sRowsetSize, aIsExtended, aErrorStack );

    // Put back after success, no data and error alike; otherwise a later SQLFetch would still have
    // the arrays passed to this call.
    aStmt->mIrd.mArrayStatusPtr = sSavedStatus;
    aStmt->mIrd.mRowsProcessedPtr = sSavedProcessed;

    return sReturn;
}

extern "C" {

SQLRETURN SQL_API SQLBindCol( SQLHSTMT       StatementHandle,
                              SQLUSMALLINT   ColumnNumber,
                              SQLSMALLINT    TargetType,
                              SQLPOINTER     TargetValue,
                              SQLLEN         BufferLength,
                              SQLLEN       * StrLen_or_Ind )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllBindCol( aStmt, ColumnNumber, TargetType, TargetValue, BufferLength, StrLen_or_Ind, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLFetch( SQLHSTMT StatementHandle )
{
    // Serialized rather than locked: scratch memory taken by a fetch has to outlive the call, so
    // no region mark may give it back at the end. SQLBindCol runs under a mark.
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllFetchEntry( aStmt, SQL_FETCH_NEXT, 0, STL_FALSE, NULL, NULL, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLFetchScroll( SQLHSTMT StatementHandle, SQLSMALLINT FetchOrientation, SQLLEN FetchOffset )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllFetchEntry( aStmt, FetchOrientation, FetchOffset, STL_FALSE, NULL, NULL, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLExtendedFetch( SQLHSTMT         StatementHandle,
                                    SQLUSMALLINT     FetchOrientation,
                                    SQLLEN           FetchOffset,
                                    SQLULEN        * RowCountPtr,
                                    SQLUSMALLINT   * RowStatusArray )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllFetchEntry( aStmt, (SQLSMALLINT)FetchOrientation, FetchOffset, STL_TRUE,
                              RowCountPtr, RowStatusArray, aErrorStack );
    } );
}

/* Bulk export: exported for an unloader that the system does not have; no ODBC entry reaches it. */
SQLRETURN SQL_API zllFetch4Exp( SQLHSTMT StatementHandle )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        stlBool   sNoData = STL_FALSE;
        // zllRunFetch is not used here, so no rowset is positioned and mStmtState is not set; a
        // failure of zlrFetch4Imp is answered before sNoData is looked at.
        SQLRETURN sReturn = zllCheckFetch( aStmt, STL_FALSE, aErrorStack );

        if( sReturn == SQL_SUCCESS )
        {
            sReturn = ( zlrFetch4Imp( aStmt, &sNoData, aErrorStack ) != STL_SUCCESS ) ? SQL_ERROR
                      : ( sNoData == STL_TRUE ) ? SQL_NO_DATA : SQL_SUCCESS;
        }
        return sReturn;
    } );
}

} /* extern "C" */
