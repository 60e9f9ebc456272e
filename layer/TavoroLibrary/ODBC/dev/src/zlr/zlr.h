/*
 * zlr.h: closing cursors, fetching rows through the prefetch cache,
 * SQLGetData, positioning and cursor names: the statement's side (the
 * server exchanges are zlcr's).
 */
#ifndef _ZLR_H_
#define _ZLR_H_ 1

#include <zlDef.h>

stlStatus zlrClose( zlsStmt * aStmt, stlErrorStack * aErrorStack );
stlStatus zlrCloseWithoutHold( zlcDbc * aDbc, stlErrorStack * aErrorStack );


/* The cursor fields of a statement whose result has just been replaced. */
void      zlrResetCursor( zlsStmt * aStmt );

/* SQLGetData reads its next column from the start: no column, no offset, no character split, nothing measured. */
inline void zlrRestartGetData( zlsStmt * aStmt )
{
    aStmt->mGetDataColumn = 0;
    aStmt->mGetDataOffset = 0;
    aStmt->mGetDataSplit.mDelivered = 0;
    aStmt->mGetDataRest.mKnown = STL_FALSE;
}

/*
 * Fetching
 */
stlStatus zlrFetch( zlsStmt       * aStmt,
                    stlInt64        aRowsetSize,
                    stlInt64        aPosition,
                    stlBool       * aNoData,
                    stlBool       * aWithInfo,
                    stlErrorStack * aErrorStack );
/* The bulk-export fetch: the rowset moves on, then IM001, since nothing serves the export. */
stlStatus zlrFetch4Imp( zlsStmt * aStmt, stlBool * aNoData, stlErrorStack * aErrorStack );
void      zlrInitRowStatusArray( zlsStmt * aStmt, stlInt64 aRowsetSize );

/* Row aRow (from 1) of the application's row-status array, when it has one. */
inline void zlrSetRowStatus( zlsStmt * aStmt, stlInt64 aRow, SQLUSMALLINT aStatus )
{
    SQLUSMALLINT * sStatus = (SQLUSMALLINT *)aStmt->mIrd.mArrayStatusPtr;

    if( sStatus != NULL )
    {
        sStatus[aRow - 1] = aStatus;
    }
}

stlStatus zlrAddNullIndicatorError( zlsStmt       * aStmt,
                                    stlInt64        aRow,
                                    stlInt32        aColumn,
                                    stlErrorStack * aErrorStack );

/*
 * GetData, default C types, positioning and cursor names
 */
stlStatus zlrGetData( zlsStmt       * aStmt,
                      SQLUSMALLINT    aColumnNumber,
                      SQLSMALLINT     aTargetType,
                      SQLPOINTER      aTargetValuePtr,
                      SQLLEN          aBufferLength,
                      SQLLEN        * aStrLenOrIndPtr,
                      SQLRETURN     * aReturn,
                      stlErrorStack * aErrorStack );
stlStatus zlrGetDefaultCType( zlsStmt           * aStmt,
                              dtlDataValue      * aValue,
                              zlcValueBlockNode * aNode,
                              zldDescRec        * aRec,
                              stlErrorStack     * aErrorStack );
stlStatus zlrSetPos( zlsStmt * aStmt, stlInt64 aRowNumber, stlErrorStack * aErrorStack );
stlStatus zlrSetCursorName( zlsStmt       * aStmt,
                            stlChar       * aName,
                            stlInt64        aLength,
                            stlErrorStack * aErrorStack );
stlStatus zlrGetCursorName( zlsStmt * aStmt, stlErrorStack * aErrorStack );

#endif /* _ZLR_H_ */
