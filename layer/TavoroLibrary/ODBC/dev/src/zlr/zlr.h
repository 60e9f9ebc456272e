/*
 * zlr.h: closing cursors, fetching rows through the prefetch cache,
 * SQLGetData, positioning and cursor names.
 */
#ifndef _ZLR_H_
#define _ZLR_H_ 1

#include <zlDef.h>

stlStatus zlrClose( zlsStmt * aStmt, stlErrorStack * aErrorStack );
stlStatus zlcrClose( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack );
stlStatus zlrCloseWithoutHold( zlcDbc * aDbc, stlErrorStack * aErrorStack );

/*
 * The prefetch cache
 */
stlStatus zlcrReqFetch( zlsStmt * aStmt, stlErrorStack * aErrorStack );
stlStatus zlcrResFetch( zlsStmt * aStmt, stlErrorStack * aErrorStack );
stlStatus zlcrReallocLongVaryingMem( cmlHandle     * aHandle,
                                     dtlDataValue  * aDataValue,
                                     void          * aCallbackContext,
                                     stlErrorStack * aErrorStack );
stlBool   zlcrCanRetry( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack );
/* The cursor fields of a statement whose result has just been replaced. */
void      zlrResetCursor( zlsStmt * aStmt );
/* mRowStatus from the Fetch status of the row at the cache index. */
void      zlrTakeRowStatus( zlsStmt * aStmt );
/* The rows one Fetch command asks for: what every column block can hold. */
stlInt32  zlcrFetchCount( zlsStmt * aStmt );

/*
 * Fetching
 */
stlStatus zlrFetch( zlsStmt       * aStmt,
                    stlInt64        aRowsetSize,
                    stlInt64        aPosition,
                    stlBool       * aNoData,
                    stlBool       * aWithInfo,
                    stlErrorStack * aErrorStack );
stlStatus zlcrFetch( zlcDbc        * aDbc,
                     zlsStmt       * aStmt,
                     stlInt64        aRowsetSize,
                     stlInt64        aPosition,
                     stlBool       * aNoData,
                     stlBool       * aWithInfo,
                     stlErrorStack * aErrorStack );
/* The bulk-export fetch: the rowset moves on, then IM001, since nothing serves the export. */
stlStatus zlrFetch4Imp( zlsStmt * aStmt, stlBool * aNoData, stlErrorStack * aErrorStack );
stlStatus zlcrFetch4Imp( zlcDbc * aDbc, zlsStmt * aStmt, stlBool * aNoData, stlErrorStack * aErrorStack );
void      zlrInitRowStatusArray( zlsStmt * aStmt, stlInt64 aRowsetSize );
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
stlStatus zlcrGetData( zlcDbc * aDbc, zlsStmt * aStmt, stlBool * aNoData, stlErrorStack * aErrorStack );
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
