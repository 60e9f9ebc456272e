/*
 * zlcr.h: a result's exchanges with the server: the prefetch cache and its
 * refills, closing the cursor, the GetData re-fetch, SetPos and the cursor
 * names.
 */
#ifndef _ZLCR_H_
#define _ZLCR_H_ 1

#include <zlDef.h>

stlStatus zlcrClose( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack );

/*
 * The prefetch cache
 */
stlStatus zlcrReqFetch( zlsStmt * aStmt, stlErrorStack * aErrorStack );
stlStatus zlcrResFetch( zlsStmt * aStmt, stlErrorStack * aErrorStack );
stlStatus zlcrReallocLongVaryingMem( cmlHandle     * aHandle,
                                     dtlDataValue  * aDataValue,
                                     stlInt64        aKeepLength,
                                     void          * aCallbackContext,
                                     stlErrorStack * aErrorStack );
stlBool   zlcrCanRetry( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack );
/* mRowStatus from the Fetch status of the row at the cache index. */
void      zlcrTakeRowStatus( zlsStmt * aStmt );
/* The rows one Fetch command asks for: what every column block can hold. */
stlInt32  zlcrFetchCount( zlsStmt * aStmt );

/* Fills one rowset of aRowsetSize rows from position aPosition, refilling the cache as needed. */
stlStatus zlcrFetch( zlcDbc        * aDbc,
                     zlsStmt       * aStmt,
                     stlInt64        aRowsetSize,
                     stlInt64        aPosition,
                     stlBool       * aNoData,
                     stlBool       * aWithInfo,
                     stlErrorStack * aErrorStack );
stlStatus zlcrFetch4Imp( zlcDbc * aDbc, zlsStmt * aStmt, stlBool * aNoData, stlErrorStack * aErrorStack );

/*
 * GetData, positioning and cursor names
 */
/* A block starting at the current row, for a row of a block cursor outside the cache. */
stlStatus zlcrGetData( zlcDbc * aDbc, zlsStmt * aStmt, stlBool * aNoData, stlErrorStack * aErrorStack );
stlStatus zlcrSetPos( zlcDbc * aDbc, zlsStmt * aStmt, stlInt64 aRow, stlErrorStack * aErrorStack );
stlStatus zlcrSetCursorName( zlcDbc * aDbc, zlsStmt * aStmt, stlChar * aName, stlErrorStack * aErrorStack );
stlStatus zlcrGetCursorName( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack );

#endif /* _ZLCR_H_ */
