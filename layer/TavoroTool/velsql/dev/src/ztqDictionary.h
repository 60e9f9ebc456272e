/*
 * ztqDictionary.h: one query of the server's dictionary on a statement of
 * its own: parameters bound, rows fetched into bound columns and handed to
 * a callback one at a time, the statement freed on every path.
 */
#ifndef _ZTQ_DICTIONARY_H_
#define _ZTQ_DICTIONARY_H_ 1

#include <ztqDef.h>

/* An input parameter, as SQLBindParameter takes it. */
typedef struct ztqDictParam
{
    SQLSMALLINT   mValueType;       /* C type of mValue */
    SQLSMALLINT   mParameterType;   /* SQL type the server sees */
    SQLULEN       mColumnSize;
    SQLPOINTER    mValue;           /* owned by the caller, read at execution */
    SQLLEN        mBufferLength;
    SQLLEN      * mIndicator;       /* NULL for a NUL-terminated text */
} ztqDictParam;

/* A result column, as SQLBindCol takes it; the callback reads the buffer. */
typedef struct ztqDictColumn
{
    SQLSMALLINT   mTargetType;
    SQLPOINTER    mTarget;          /* owned by the caller, filled by each fetch */
    SQLLEN        mBufferLength;
    SQLLEN      * mIndicator;       /* length or SQL_NULL_DATA of the fetched value */
} ztqDictColumn;

/* Called after each fetched row; a failure ends the query with that failure. */
typedef stlStatus (*ztqDictRowFunc)( void * aContext, stlErrorStack * aErrorStack );

/*
 * Runs aQuery on the session connection.  A loud query prints the driver's
 * diagnostics and fails when the execution, a bind or a fetch fails; a
 * quiet one prints nothing and simply has no (further) rows when any of
 * them does not answer SQL_SUCCESS, as a probe of a server that may lack
 * the table should.
 */
stlStatus ztqRunDictQuery( const stlChar       * aQuery,
                           const ztqDictParam  * aParams,
                           stlInt32              aParamCount,
                           const ztqDictColumn * aColumns,
                           stlInt32              aColumnCount,
                           ztqDictRowFunc        aRowFunc,
                           void                * aContext,
                           stlBool               aQuiet,
                           stlRegionMem        * aAllocator,
                           stlErrorStack       * aErrorStack );

/* The same on another connection than the session's (a cluster member's). */
stlStatus ztqRunDictQueryOn( SQLHDBC               aDbc,
                             const stlChar       * aQuery,
                             const ztqDictParam  * aParams,
                             stlInt32              aParamCount,
                             const ztqDictColumn * aColumns,
                             stlInt32              aColumnCount,
                             ztqDictRowFunc        aRowFunc,
                             void                * aContext,
                             stlBool               aQuiet,
                             stlRegionMem        * aAllocator,
                             stlErrorStack       * aErrorStack );

#endif /* _ZTQ_DICTIONARY_H_ */
