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
    stlBool       mWhole = STL_FALSE;   /* a text that must come whole: a cut one stops the query */
} ztqDictColumn;

/*
 * Called after each fetched row with the fetch's code (SQL_SUCCESS, or
 * SQL_SUCCESS_WITH_INFO when a bound value was cut); a failure ends the
 * query with that failure, *aStop set ends it with success.
 */
typedef stlStatus (*ztqDictRowFunc)( void          * aContext,
                                     SQLRETURN       aFetchReturn,
                                     stlBool       * aStop,
                                     stlErrorStack * aErrorStack );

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

/*
 * The dictionary holds names of up to ZTQ_DICT_NAME_MAX bytes; they are
 * read into and looked up from fields of ZTQ_DICT_NAME_SIZE bytes, and a
 * name with its quotes doubled needs twice the room.
 */
#define ZTQ_DICT_NAME_MAX           128
#define ZTQ_DICT_NAME_SIZE          ( ZTQ_DICT_NAME_MAX + 1 )
#define ZTQ_DICT_QUOTED_NAME_SIZE   ( 2 * ZTQ_DICT_NAME_MAX + 1 )
/* A name as the terminal shows it: each byte at most four (\xNN). */
#define ZTQ_DICT_SHOWN_NAME_SIZE    ( 4 * ZTQ_DICT_NAME_MAX + 1 )

/* Id arrays grow by this many ids. */
#define ZTQ_DICT_ID_STEP            100

/* A name handed to a query as a parameter value (NUL-terminated, at most ZTQ_DICT_NAME_MAX bytes). */
ztqDictParam  ztqDictNameParam( const stlChar * aName );
/* A text column into aBuffer of aSize bytes, and a signed 64-bit column. */
ztqDictColumn ztqDictTextColumn( stlChar * aBuffer, SQLLEN aSize, SQLLEN * aIndicator );
/*
 * A text column that must come whole: a loud query whose row holds a longer
 * value fails with 40051 naming the column and the value, since a cut name
 * would stand for another object.  A name column is one of
 * ZTQ_DICT_NAME_SIZE bytes.
 */
ztqDictColumn ztqDictWholeTextColumn( stlChar * aBuffer, SQLLEN aSize, SQLLEN * aIndicator );
ztqDictColumn ztqDictNameColumn( stlChar * aBuffer, SQLLEN * aIndicator );
ztqDictColumn ztqDictBigintColumn( stlInt64 * aValue, SQLLEN * aIndicator );

/* What the first fetch of a one-row read brought. */
#define ZTQ_DICT_ROW_NONE     0   /* no row */
#define ZTQ_DICT_ROW_PLAIN    1   /* a row, every value whole */
#define ZTQ_DICT_ROW_WARNED   2   /* a row with a warning: a value was cut */

/* Runs a loud query and keeps its first row in the bound columns. */
stlStatus ztqFetchDictRow( const stlChar       * aQuery,
                           const ztqDictParam  * aParams,
                           stlInt32              aParamCount,
                           const ztqDictColumn * aColumns,
                           stlInt32              aColumnCount,
                           stlInt32            * aRowKind,
                           stlRegionMem        * aAllocator,
                           stlErrorStack       * aErrorStack );

/* Reads every row's first column as a signed 64-bit id into region memory. */
stlStatus ztqFetchDictIds( const stlChar       * aQuery,
                           const ztqDictParam  * aParams,
                           stlInt32              aParamCount,
                           stlInt64           ** aIds,
                           stlInt32            * aCount,
                           stlRegionMem        * aAllocator,
                           stlErrorStack       * aErrorStack );

/*
 * Doubles every aQuote in the NUL-terminated aText in place, so that it can
 * stand between two of them; aCapacity must hold twice the text's length
 * plus one.
 */
void ztqDoubleQuotes( stlChar * aText, stlSize aCapacity, stlChar aQuote );

#endif /* _ZTQ_DICTIONARY_H_ */
