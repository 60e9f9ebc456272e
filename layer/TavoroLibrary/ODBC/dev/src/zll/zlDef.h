/*
 * zlDef.h: the driver's handle records (environment, connection,
 * statement, descriptor), their diagnostic areas, the value blocks and
 * the small list and lock helpers every module shares.
 *
 * Every handle record carries mHandleType; an entry point accepts a handle
 * only when that field holds the type it expects, and a freed record is
 * zero-filled before its memory goes back, so a stale handle fails the
 * check while the memory is not reused.
 */
#ifndef _ZL_DEF_H_
#define _ZL_DEF_H_ 1

#include <stl.h>
#include <dtl.h>
#include <cml.h>
#include <zll.h>

/*
 * A check of the driver's own bookkeeping that nothing an application or
 * a server sends can fail, run at every change of what it checks: debug
 * and test builds run it, a release leaves it out (VEL_SELF_CHECKS), as
 * it costs every statement.  What a release must refuse is no self-check.
 */
#if defined( VEL_SELF_CHECKS )
#define ZLL_SELF_CHECK( aExpression )  STL_ASSERT( aExpression )
#else
#define ZLL_SELF_CHECK( aExpression )  do { (void)sizeof( ( aExpression ) ? 1 : 0 ); } while( 0 )
#endif

/*
 * Handle markers
 */
#define ZLL_HANDLE_TYPE_NONE  0
#define ZLL_HANDLE_TYPE_ENV   1
#define ZLL_HANDLE_TYPE_DBC   2
#define ZLL_HANDLE_TYPE_STMT  3
#define ZLL_HANDLE_TYPE_DESC  4

/*
 * Driver error codes (layer 19: 19000 + row of its message table)
 */
#define ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER           19000
#define ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER   19001
#define ZLE_ERRCODE_CONNECTION_NOT_OPEN                   19002
#define ZLE_ERRCODE_DRIVER_NOT_SUPPORT_FUNCTION           19003
#define ZLE_ERRCODE_CONNECTION_NAME_IN_USE                19006
#define ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH       19007
#define ZLE_ERRCODE_INVALID_AUTHORIZATION_SPECIFICATION   19008
#define ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR               19009
#define ZLE_ERRCODE_INVALID_CURSOR_STATE                  19010
#define ZLE_ERRCODE_INVALID_TRANSACTION_OPERATION_CODE    19011
#define ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED      19012
#define ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX              19014
#define ZLE_ERRCODE_INVALID_SQL_DATA_TYPE                 19015
#define ZLE_ERRCODE_INVALID_PARAMETER_TYPE                19016
#define ZLE_ERRCODE_INVALID_ARGUMENT_VALUE                19017
#define ZLE_ERRCODE_ATTRIBUTE_CANNOT_BE_SET_NOW           19018
#define ZLE_ERRCODE_INVALID_ATTRIBUTE_VALUE               19019
#define ZLE_ERRCODE_INVALID_TRANSACTION_STATE             19020
#define ZLE_ERRCODE_GENERAL_ERROR                         19021
#define ZLE_ERRCODE_PREPARED_STATEMENT_NOT_CURSOR_SPEC    19022
#define ZLE_ERRCODE_ASSOCIATED_STATEMENT_IS_NOT_PREPARED  19024
#define ZLE_ERRCODE_OPTION_TYPE_OUT_OF_RANGE              19025
#define ZLE_ERRCODE_CANNOT_MODIFY_IRD                     19028
#define ZLE_ERRCODE_INVALID_DESCRIPTOR_FIELD_IDENTIFIER   19029
#define ZLE_ERRCODE_RESTRICTED_DATA_TYPE_VIOLATION        19030
#define ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING   19033
#define ZLE_ERRCODE_COMMUNICATION_LINK_FAILURE            19038
#define ZLE_ERRCODE_INVALID_DRIVER_COMPLETION             19042
#define ZLE_ERRCODE_DRIVER_KEYWORD_SYNTAX_ERROR           19043
#define ZLE_ERRCODE_CLIENT_UNABLE_TO_ESTABLISH_CONNECTION 19044
#define ZLE_ERRCODE_DATA_SOURCE_NOT_FOUND                 19046
#define ZLE_ERRCODE_INFORMATION_TYPE_OUT_OF_RANGE         19045
#define ZLE_ERRCODE_UNIQUENESS_OPTION_TYPE_OUT_OF_RANGE   19048
#define ZLE_ERRCODE_ACCURACY_OPTION_TYPE_OUT_OF_RANGE     19049
#define ZLE_ERRCODE_COLUMN_TYPE_OUT_OF_RANGE              19050
#define ZLE_ERRCODE_SCOPE_TYPE_OUT_OF_RANGE               19051
#define ZLE_ERRCODE_NULLABLE_TYPE_OUT_OF_RANGE            19052
#define ZLE_ERRCODE_INCONSISTENT_DESCRIPTOR_INFORMATION   19053
#define ZLE_ERRCODE_OPTION_VALUE_CHANGED                  19054
#define ZLE_ERRCODE_TIMEOUT_EXPIRED                       19057
#define ZLE_ERRCODE_INVALID_ODBC_INI_SPECIFICATION        19061
#define ZLE_ERRCODE_TRANSACTION_ROLLBACK                  19063
#define ZLE_ERRCODE_CONNECTION_FAILURE_DURING_TRANSACTION 19070
#define ZLE_ERRCODE_FAILOVER_COMMUNICATION_LINK_FAILURE   19065
#define ZLE_ERRCODE_INVALID_PRECISION_OR_SCALE_VALUE      19067
#define ZLE_ERRCODE_INVALID_USE_OF_DEFAULT_PARAMETER      19068
#define ZLE_ERRCODE_MEMORY_ALLOCATION_ERROR               19069
#define ZLE_ERRCODE_COUNT_FIELD_INCORRECT                 19071

/* Data at execution */
#define ZLE_ERRCODE_ATTEMPT_TO_CONCATENATE_NULL           19059
#define ZLE_ERRCODE_NON_CHARACTER_DATA_SENT_IN_PIECES     19060

/* Statement, result and cursor rows */
#define ZLE_ERRCODE_INVALID_APPLICATION_BUFFER_TYPE       19013
#define ZLE_ERRCODE_INDICATOR_VARIABLE_REQUIRED           19026
#define ZLE_ERRCODE_INVALID_SQL_TYPE                      19039
#define ZLE_ERRCODE_INVALID_CURSOR_NAME                   19040
#define ZLE_ERRCODE_FAILED_TO_ATOMIC_EXECUTION            19041
#define ZLE_ERRCODE_FETCH_TYPE_OUT_OF_RANGE               19047
#define ZLE_ERRCODE_INVALID_CURSOR_POSITION               19055
#define ZLE_ERRCODE_ROW_VALUE_OUT_OF_RANGE                19056
#define ZLE_ERRCODE_STATEMENT_COMPLETION_UNKNOWN          19064

/* Conversion rows: a value between the server and an application buffer */
#define ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED           19023
#define ZLE_ERRCODE_INTERVAL_FIELD_OVERFLOW               19031
#define ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE            19032
#define ZLE_ERRCODE_INVALID_CHARACTER_VALUE_FOR_CAST      19034
#define ZLE_ERRCODE_FRACTIONAL_TRUNCATION                 19035
#define ZLE_ERRCODE_DATETIME_FIELD_OVERFLOW               19036
#define ZLE_ERRCODE_INVALID_DATETIME_FORMAT               19037

/*
 * Intrusive doubly linked lists: the head keeps the first and last
 * element and where the link lies inside an element; elements are
 * appended at the tail (a diagnostic record may go in front of another).
 */
typedef struct zllRingLink
{
    void * mNext;
    void * mPrev;
} zllRingLink;

typedef struct zllRingHead
{
    void     * mFirst;
    void     * mLast;
    stlInt64   mLinkOffset;
} zllRingHead;

inline zllRingLink * zllRingGetLink( const zllRingHead * aHead, void * aElement )
{
    return (zllRingLink *)( (stlChar *)aElement + aHead->mLinkOffset );
}

inline void zllRingInit( zllRingHead * aHead, stlInt64 aLinkOffset )
{
    aHead->mFirst = NULL;
    aHead->mLast = NULL;
    aHead->mLinkOffset = aLinkOffset;
}

inline stlBool zllRingIsEmpty( const zllRingHead * aHead )
{
    return ( aHead->mFirst == NULL ) ? STL_TRUE : STL_FALSE;
}

inline void * zllRingGetFirst( const zllRingHead * aHead )
{
    return aHead->mFirst;
}

inline void * zllRingGetLast( const zllRingHead * aHead )
{
    return aHead->mLast;
}

inline void * zllRingGetNext( const zllRingHead * aHead, void * aElement )
{
    return zllRingGetLink( aHead, aElement )->mNext;
}

inline void zllRingAddLast( zllRingHead * aHead, void * aElement )
{
    zllRingLink * sLink = zllRingGetLink( aHead, aElement );

    sLink->mNext = NULL;
    sLink->mPrev = aHead->mLast;
    if( aHead->mLast == NULL )
    {
        aHead->mFirst = aElement;
    }
    else
    {
        zllRingGetLink( aHead, aHead->mLast )->mNext = aElement;
    }
    aHead->mLast = aElement;
}

/* Links the element in front of aNext, an element of the list. */
inline void zllRingAddBefore( zllRingHead * aHead, void * aNext, void * aElement )
{
    zllRingLink * sLink = zllRingGetLink( aHead, aElement );
    zllRingLink * sNextLink = zllRingGetLink( aHead, aNext );

    sLink->mNext = aNext;
    sLink->mPrev = sNextLink->mPrev;
    if( sNextLink->mPrev == NULL )
    {
        aHead->mFirst = aElement;
    }
    else
    {
        zllRingGetLink( aHead, sNextLink->mPrev )->mNext = aElement;
    }
    sNextLink->mPrev = aElement;
}

/* Unlinks the element; its link then points at the element itself. */
inline void zllRingUnlink( zllRingHead * aHead, void * aElement )
{
    zllRingLink * sLink = zllRingGetLink( aHead, aElement );

    if( sLink->mPrev == NULL )
    {
        aHead->mFirst = sLink->mNext;
    }
    else
    {
        zllRingGetLink( aHead, sLink->mPrev )->mNext = sLink->mNext;
    }
    if( sLink->mNext == NULL )
    {
        aHead->mLast = sLink->mPrev;
    }
    else
    {
        zllRingGetLink( aHead, sLink->mNext )->mPrev = sLink->mPrev;
    }
    sLink->mNext = aElement;
    sLink->mPrev = aElement;
}

#define ZLL_RING_FOREACH( aHead, aType, aElement )                        \
    for( aElement = (aType *)zllRingGetFirst( aHead );                    \
         aElement != NULL;                                                \
         aElement = (aType *)zllRingGetNext( aHead, aElement ) )

/*
 * The driver's locks: a 32-bit word taken by compare-and-swap from 0 to 1
 * and released by storing 0.  The handle locks yield between attempts;
 * a diagnostic area's lock is held only for a few list operations and
 * spins without yielding.
 */
typedef stlInt32 zllLock;

#define ZLL_LOCK_FREE    0
#define ZLL_LOCK_LOCKED  1

void zllAcquireLock( zllLock * aLock );
void zllAcquireBusyLock( zllLock * aLock );
void zllReleaseLock( zllLock * aLock );

class zllLockGuard
{
public:
    explicit zllLockGuard( zllLock * aLock ) : mLock( aLock ) { zllAcquireLock( mLock ); }
    ~zllLockGuard() { zllReleaseLock( mLock ); }
    zllLockGuard( const zllLockGuard & ) = delete;
    zllLockGuard & operator=( const zllLockGuard & ) = delete;
private:
    zllLock * mLock;
};

/*
 * Diagnostics
 */
#define ZLD_SQLSTATE_SIZE  6
#define ZLD_ORIGIN_SIZE    9

#define ZLD_DIAG_REGION_CHUNK_SIZE  8192

/* The diagnostic area every handle embeds: the records of its last call and the header fields. */
typedef struct zldDiag
{
    /* the records (zldDiagRec): those of no row first, each group in the order added; the link is each record's first field */
    zllRingHead     mRecRing;
    /* records and their texts live here; emptied with the records */
    stlRegionMem    mRegionMem;
    /* SQL_DIAG_DYNAMIC_FUNCTION: text of the last statement's kind; the empty text when unknown */
    const stlChar * mDynamicFunction;
    /* SQL_DIAG_RETURNCODE of the last call on the handle */
    stlInt16        mReturnCode;
    /* the record SQLError returned last; 0 before the first */
    stlInt16        mReadCursor;
    /* guards mRecRing; spins without yielding, held for a few list operations */
    zllLock         mLock;
    /* SQL_DIAG_DYNAMIC_FUNCTION_CODE of the last statement; 0 unknown */
    stlInt32        mDynamicFunctionCode;
    /* SQL_DIAG_NUMBER: records in mRecRing */
    stlInt32        mRecCount;
    /* SQL_DIAG_ROW_COUNT of the last execution */
    stlInt64        mRowCount;
    /* SQL_DIAG_CURSOR_ROW_COUNT; -1 unknown */
    stlInt64        mCursorRowCount;
} zldDiag;

/* One diagnostic record; its texts are in the area's region, or the one shared empty text. */
typedef struct zldDiagRec
{
    /* next and previous record of the area */
    zllRingLink     mLink;
    /* SQL_DIAG_CONNECTION_NAME: the connection's data source, for records of a connection */
    const stlChar * mConnectionName;
    /* SQL_DIAG_MESSAGE_TEXT, in the client character set */
    const stlChar * mMessageText;
    /* SQL_DIAG_SERVER_NAME: the connection's data source, for records of a connection or a statement */
    const stlChar * mServerName;
    /* SQL_DIAG_COLUMN_NUMBER; -1 when the record belongs to no column */
    stlInt32        mColumnNumber;
    /* SQL_DIAG_NATIVE: the error's code, the server's native one or the driver's own (19000 + row) */
    stlInt32        mNativeError;
    /* SQL_DIAG_ROW_NUMBER: the parameter or rowset row, from 1; -1 when none */
    stlInt64        mRowNumber;
    /* SQL_DIAG_SQLSTATE: five characters and the terminator */
    stlChar         mSqlState[ZLD_SQLSTATE_SIZE];
    /* SQL_DIAG_CLASS_ORIGIN: "ISO 9075" or "ODBC 3.0" */
    stlChar         mClassOrigin[ZLD_ORIGIN_SIZE];
    /* SQL_DIAG_SUBCLASS_ORIGIN: always the class origin's text */
    stlChar         mSubclassOrigin[ZLD_ORIGIN_SIZE];
} zldDiagRec;

/*
 * Value blocks (zlcValueBlock, zlcValueBlockNode): the values of one
 * result column or parameter, as the protocol client's readers fill them.
 */

/*
 * Conversion function shapes
 */
struct zlsStmt;
struct zldDescRec;

typedef stlStatus (*zlvSqlToCFunc)( struct zlsStmt    * aStmt,
                                    zlcValueBlockNode * aValueBlock,
                                    dtlDataValue      * aDataValue,
                                    stlInt64          * aOffset,
                                    void              * aTargetValuePtr,
                                    SQLLEN            * aIndicator,
                                    struct zldDescRec * aArdRec,
                                    struct zldDescRec * aIpdRec,
                                    SQLRETURN         * aReturn,
                                    stlErrorStack     * aErrorStack );

typedef stlStatus (*zlvCToSqlFunc)( struct zlsStmt    * aStmt,
                                    void              * aParameterValuePtr,
                                    SQLLEN            * aIndicator,
                                    struct zldDescRec * aApdRec,
                                    struct zldDescRec * aIpdRec,
                                    dtlDataValue      * aDataValue,
                                    stlBool           * aSuccessWithInfo,
                                    stlErrorStack     * aErrorStack );

/*
 * Descriptors
 */
#define ZLD_DESC_TYPE_ARD  0
#define ZLD_DESC_TYPE_APD  1
#define ZLD_DESC_TYPE_IRD  2
#define ZLD_DESC_TYPE_IPD  3

#define ZLD_DESC_REC_REGION_CHUNK_SIZE  1024

/*
 * One descriptor record: a column or a parameter.  Texts are heap copies
 * owned by the record, null when absent; the application's pointers are
 * only kept.  A change of the type fields puts the conversion
 * placeholders back, so the next use looks the conversion up again.
 */
typedef struct zldDescRec
{
    /* next and previous record; record 1 first */
    zllRingLink         mLink;
    /* server-to-application conversion; zlvInvalidSqlToC until looked up */
    zlvSqlToCFunc       mSqlToCFunc;
    /* application-to-server conversion; zlvInvalidCtoSql until looked up */
    zlvCToSqlFunc       mCToSqlFunc;
    /* the record's own allocator: the parameter value blocks live here */
    stlRegionMem        mRegionMem;
    /* a parameter's input values; null for a column */
    zlcValueBlockNode * mInValueBlock;
    /* where a parameter's output values arrive; the binding makes it mInValueBlock */
    zlcValueBlockNode * mOutValueBlock;
    /* SQL_DESC_BASE_COLUMN_NAME */
    stlChar           * mBaseColumnName;
    /* SQL_DESC_BASE_TABLE_NAME */
    stlChar           * mBaseTableName;
    /* SQL_DESC_CATALOG_NAME */
    stlChar           * mCatalogName;
    /* SQL_DESC_DATA_PTR */
    void              * mDataPtr;
    /* per parameter-array row: the buffer gathering a data-at-execution value; from the statement's mDynamicMem */
    void             ** mPutDataPieces;
    /* per row: bytes each of those buffers holds */
    stlInt64          * mPutDataCapacities;
    /* per row: bytes gathered so far; -1 after SQLPutData gave SQL_NULL_DATA */
    stlInt64          * mPutDataLengths;
    /* SQL_DESC_LABEL */
    stlChar           * mLabel;
    /* SQL_DESC_LITERAL_PREFIX */
    stlChar           * mLiteralPrefix;
    /* SQL_DESC_LITERAL_SUFFIX */
    stlChar           * mLiteralSuffix;
    /* SQL_DESC_LOCAL_TYPE_NAME */
    stlChar           * mLocalTypeName;
    /* SQL_DESC_NAME */
    stlChar           * mName;
    /* SQL_DESC_INDICATOR_PTR */
    SQLLEN            * mIndicatorPtr;
    /* SQL_DESC_OCTET_LENGTH_PTR */
    SQLLEN            * mOctetLengthPtr;
    /* SQL_DESC_SCHEMA_NAME */
    stlChar           * mSchemaName;
    /* SQL_DESC_TABLE_NAME */
    stlChar           * mTableName;
    /* SQL_DESC_TYPE_NAME */
    stlChar           * mTypeName;
    /* an IPD record's type fields changed since its BindType was sent */
    stlInt8             mChanged;
    /* an IPD record of an output CHAR or BINARY exchanged as VARCHAR or VARBINARY: outputs pad to mOutColumnSize */
    stlInt8             mFixedLength;
    /* SQL_DESC_CONCISE_TYPE */
    stlInt16            mConciseType;
    /* SQL_DESC_DATETIME_INTERVAL_CODE */
    stlInt16            mDatetimeIntervalCode;
    /* SQL_DESC_FIXED_PREC_SCALE */
    stlInt16            mFixedPrecScale;
    /* SQL_DESC_NULLABLE; SQL_NULLABLE_UNKNOWN in a new record */
    stlInt16            mNullable;
    /* SQL_DESC_PARAMETER_TYPE; 0 in a new record */
    stlInt16            mParameterType;
    /* SQL_DESC_PRECISION */
    stlInt16            mPrecision;
    /* SQL_DESC_ROWVER */
    stlInt16            mRowver;
    /* SQL_DESC_SCALE */
    stlInt16            mScale;
    /* SQL_DESC_SEARCHABLE */
    stlInt16            mSearchable;
    /* SQL_DESC_TYPE: the verbose type (SQL_DATETIME, SQL_INTERVAL for their families) */
    stlInt16            mType;
    /* SQL_DESC_UNNAMED */
    stlInt16            mUnnamed;
    /* SQL_DESC_UNSIGNED */
    stlInt16            mUnsigned;
    /* SQL_DESC_UPDATABLE; SQL_ATTR_READWRITE_UNKNOWN in a new record */
    stlInt16            mUpdatable;
    /* SQL_DESC_AUTO_UNIQUE_VALUE */
    stlInt32            mAutoUniqueValue;
    /* SQL_DESC_CASE_SENSITIVE */
    stlInt32            mCaseSensitive;
    /* SQL_DESC_DATETIME_INTERVAL_PRECISION: an interval's leading precision */
    stlInt32            mDatetimeIntervalPrecision;
    /* SQL_DESC_NUM_PREC_RADIX */
    stlInt32            mNumPrecRadix;
    /* SQL_DESC_CHAR_LENGTH_UNITS (16385): 0 the statement's unit, 1 characters, 2 octets */
    stlInt32            mCharLengthUnits;
    /* SQL_DESC_DISPLAY_SIZE */
    stlInt64            mDisplaySize;
    /* SQL_DESC_LENGTH */
    stlInt64            mLength;
    /* an IPD record of an output parameter: the column size declared for a character or binary type; else 0 */
    stlInt64            mOutColumnSize;
    /* SQL_DESC_OCTET_LENGTH */
    stlInt64            mOctetLength;
} zldDescRec;

typedef struct zldDesc
{
    stlInt16         mHandleType;   /* first in every handle record */
    zllRingHead      mRecRing;
    zllRingHead      mSpareRing;    /* emptied records, taken again before any is allocated */
    zldDiag          mDiag;
    struct zlsStmt * mStmt;
    void           * mArrayStatusPtr;
    SQLLEN         * mBindOffsetPtr;
    SQLULEN        * mRowsProcessedPtr;
    stlInt8          mChanged;
    stlInt16         mDescType;
    stlInt32         mBindType;
    stlInt16         mAllocType;
    stlInt16         mCount;
    stlInt64         mArraySize;
    stlInt64         mPutDataRowCount;
} zldDesc;

/*
 * Environment
 */
typedef struct zlnEnv
{
    stlInt16     mHandleType;   /* first in every handle record */
    zllRingHead  mDbcRing;
    zllRingLink  mEnvLink;
    zldDiag      mDiag;
    zllLock      mDbcRingLock;
    stlInt32     mOdbcVersion;
} zlnEnv;

/*
 * Connection
 */
#define ZLC_STATE_NONE         0
#define ZLC_STATE_C1           1
#define ZLC_STATE_ALLOCATED    2   /* C2 */
#define ZLC_STATE_NEED_DATA    3   /* C3 */
#define ZLC_STATE_CONNECTED    4   /* C4 */
#define ZLC_STATE_STATEMENT    5   /* C5 */
#define ZLC_STATE_TRANSACTION  6   /* C6 */

#define ZLC_DEFAULT_DSN                   "VELLUMBASE"
#define ZLC_DEFAULT_PREFETCH_ROWS         1000
#define ZLC_DEFAULT_KEEPALIVE_COUNT       10
#define ZLC_DEFAULT_KEEPALIVE_INTERVAL    6
#define ZLC_REGION_CHUNK_SIZE             8192

#define ZLC_ACCESS_MODE_READ_WRITE  1
#define ZLC_ACCESS_MODE_READ_ONLY   2

#define ZLC_TXN_ISOLATION_READ_UNCOMMITTED  0
#define ZLC_TXN_ISOLATION_READ_COMMITTED    1
#define ZLC_TXN_ISOLATION_SERIALIZABLE      2

#define ZLC_FAILOVER_TYPE_CONNECTION  0
#define ZLC_FAILOVER_TYPE_SESSION     1
#define ZLC_FAILOVER_TYPE_SELECT      2

#define ZLC_CS_MODE_DEDICATED  1
#define ZLC_CS_MODE_SHARED     2
#define ZLC_CS_MODE_DEFAULT    3

/* Native code of a server that is not running: its clients fail over as from a lost link */
#define ZLC_SERVER_NOT_RUNNING  25001

typedef struct zlcAlternateServer
{
    zllRingLink mLink;
    stlChar   * mHost;
    stlInt32    mHostSize;
    stlInt32    mPort;
    stlChar   * mHome;
    stlInt32    mHomeSize;
    /* named by the location service: replaced at the next connect, not kept */
    stlBool     mFromLocator;
} zlcAlternateServer;

/*
 * The XA association of a connection (zlo): none, working in a branch, or
 * working in a branch that went with a lost session (its statements are
 * refused until its end).  What each branch became is kept process-wide
 * by zlo, since any XA connection of the process may end it.
 */
#define ZLC_XA_NONE                0
#define ZLC_XA_ACTIVE              1
#define ZLC_XA_LOST_ACTIVE         2

struct zlcDbc;

typedef stlStatus (*zlcConvertSQLFunc)( struct zlsStmt  * aStmt,
                                        stlChar         * aSql,
                                        stlInt32          aSqlLength,
                                        stlChar        ** aOutSql,
                                        stlErrorStack   * aErrorStack );
typedef stlStatus (*zlcConvertResultSetFunc)( struct zlsStmt * aStmt,
                                              stlInt64       * aOffset,
                                              dtlDataValue   * aValue,
                                              stlChar        * aBuffer,
                                              stlInt64         aBufferLength,
                                              stlInt64       * aReturnedLength,
                                              stlErrorStack  * aErrorStack );
typedef stlStatus (*zlcConvertErrorFunc)( struct zlsStmt     * aStmt,
                                          stlErrorData       * aErrorData,
                                          const stlChar      * aFurtherText,
                                          zldDiag            * aDiag,
                                          zldDiagRec         * aDiagRec,
                                          stlErrorStack      * aErrorStack );

typedef struct zlcConvertFuncVector
{
    zlcConvertSQLFunc       mConvertSQLFunc;
    zlcConvertResultSetFunc mConvertResultSetFunc;
    zlcConvertErrorFunc     mConvertErrorFunc;
} zlcConvertFuncVector;

/*
 * What a command written into a connection's message answers with: the
 * reader of each kind takes its answer.  The first two are deferred
 * commands (zlccDefer*), written by a call that waits for no answer and
 * read by whichever exchange sends the message next; the others belong
 * to the execution that wrote them (zlcx).
 */
typedef enum zlcOwedKind
{
    ZLC_OWED_CLOSE_CURSOR = 1,  /* a deferred CloseCursor */
    ZLC_OWED_FREE_STMT,         /* a deferred FreeStmt: drop or parameter reset */
    ZLC_OWED_BIND_TYPE,
    ZLC_OWED_BIND_DATA,
    ZLC_OWED_EXEC_DIRECT,
    ZLC_OWED_EXECUTE,
    ZLC_OWED_GET_OUT,           /* GetOutBindData */
    ZLC_OWED_NUM_PARAMS,
    ZLC_OWED_TARGET_TYPE,
    ZLC_OWED_FETCH,
    ZLC_OWED_COMMIT             /* the autocommit's Transaction commit */
} zlcOwedKind;

typedef struct zlcOwed
{
    stlInt32        mKind;      /* zlcOwedKind */
    union
    {
        stlInt64    mRow;       /* an execution's parameter row, from 1; 0 for none */
        stlInt64    mStmtId;    /* a deferred command's statement, by the server's id */
    };
    /* the thread that deferred a CloseCursor: a refusal belongs to its statement, not to another thread's call */
    stlThreadHandle mOwner;
} zlcOwed;

/*
 * One queue per connection: every command written owes one answer, read
 * in the order written; after a failure what is still owed is read and
 * dropped, so the link stays in step.  Entries [0, mSent) have left in a
 * message, [mNext, mSent) still owe their answers, and [mSent, mCount)
 * are written and wait for the next send.  Only one message is ever in
 * flight: every answer of a message is read before the next one is
 * written.  zlccIsOwedSound checks it at every change of the queue, in the
 * builds that run self-checks.
 */
typedef struct zlcOwedQueue
{
    zlcOwed  * mEntries;    /* heap, owned here; grows, freed with the connection */
    stlInt64   mCapacity;   /* entries mEntries holds */
    stlInt64   mCount;      /* entries written */
    stlInt64   mNext;       /* the next answer to read */
    stlInt64   mSent;       /* entries that left in a message */
    stlInt64   mDeferred;   /* deferred commands among those not sent yet */
} zlcOwedQueue;

typedef struct zlcDbc
{
    /* 2; first in every handle record; zlcAlloc sets it, zlcFree zeroes it */
    stlInt16              mHandleType;
    /* the statements (zlsStmt); zlsAlloc appends, zlsFree and zlcDisconnect unlink */
    zllRingHead           mStmtRing;
    /* link in the environment's mDbcRing; zlcAlloc links, zlcFree unlinks */
    zllRingLink           mDbcLink;
    /* alternate servers from the connection string or DSN; heap entries owned here */
    zllRingHead           mAltServerRing;
    /* the alternate server in use, an entry of mAltServerRing; null for the primary */
    zlcAlternateServer  * mCurAltServer;
    /* the server the last connect outside failover used; its texts are heap, owned here */
    zlcAlternateServer    mPrimaryServer;
    /* user of the last connect, kept for failover; heap, owned here */
    stlChar             * mUserName;
    /* password as the caller gave it, kept for failover; heap, owned here, never logged */
    stlChar             * mPassword;
    /* CONNECTION_RETRY_COUNT of the connect */
    stlInt32              mRetryCount;
    /* CONNECTION_RETRY_DELAY in seconds */
    stlInt32              mRetryDelay;
    /* size of mUserName */
    stlInt32              mUserNameCapacity;
    /* size of mPassword */
    stlInt32              mPasswordCapacity;
    /* link in gDbcNameHash while the connection has an XA name */
    stlStaticHashLink     mNameHashLink;
    /* name for XA; heap, owned here; null without one */
    stlChar             * mConnName;
    /* owning environment, set by zlcAlloc */
    zlnEnv              * mEnv;
    /* from the Connect result; kept, not used */
    stlInt64              mServerSessionValue;
    /* diagnostic area; the entry points fill it through zllFinish */
    zldDiag               mDiag;
    /* data-source section found at connect, also the server name of records; heap, owned here */
    stlChar             * mDsnName;
    /* scratch of one call on the connection; the entry frame marks and restores it */
    stlRegionMem          mRegionMem;
    /* XA resource manager id */
    stlInt32              mRmId;
    /* made by xa_open: only such connections are "my connection" of the XA entries */
    stlInt8               mIsXaDbc;
    /* server session id from the Connect result; -1 when not connected */
    stlInt32              mSessionId;
    /* 1 once connected over the socket: failover and the socket close need it */
    stlInt32              mLinkKind;
    /* ZLC_ACCESS_MODE_*, SQL_ATTR_ACCESS_MODE */
    stlInt32              mAccessMode;
    /* password change for the next connect; heap, freed after it succeeds */
    stlChar             * mNewPassword;
    /* microseconds, 0 for none */
    stlInt64              mLoginTimeout;
    /* ZLC_TXN_ISOLATION_* */
    stlInt32              mTxnIsolation;
    /* PREFETCH_ROWS: rows per Fetch command; new statements copy it */
    stlInt32              mPrefetchRows;
    /* CHAR_LENGTH_UNITS: 1 characters, 2 octets; new statements copy it */
    stlInt32              mLengthUnit;
    /* ZLC_STATE_*; zlcConnect, zlcDisconnect, zlsAlloc, SQLFreeHandle and the transaction paths move it */
    stlInt16              mState;
    /* session time zone, seconds east of UTC; the time-zone notice of a result changes it */
    stlInt32              mGmtOffset;
    /* from the Connect result; kept, not used */
    stlUInt8              mServerFlags[4];
    /* a statement may hold a cursor without hold; a transaction end then closes such cursors */
    stlInt8               mCursorOpened;
    /* SQL_ATTR_AUTOCOMMIT */
    stlInt8               mAutocommit;
    /* the link is lost or the connection was disconnected; zlcCheckSession fails on it */
    stlInt8               mBroken;
    /* SQL_ATTR_METADATA_ID; new statements copy it */
    stlInt8               mMetadataId;
    /* ZLC_FAILOVER_TYPE_* */
    stlInt8               mFailoverType;
    /* 0, 1 or 2 */
    stlInt8               mFailoverGranularity;
    /* set while zlcFailover runs, so a failing exchange inside it does not start another */
    stlInt8               mInFailover;
    /* the server reported an open transaction, even in autocommit */
    stlInt8               mTransactionPending;
    /* a failover took the open transaction with it and no call has told the application yet */
    stlInt8               mTransactionLost;
    /*
     * A cut call that may have committed by itself ran inside a transaction
     * older than it: whether that transaction was committed is unknown.
     * Until the application ends it, executions are refused and a commit
     * says 08007; set by the execution's settlement, cleared by the end
     * (zlctEndTran) and by a connect outside failover.
     */
    stlInt8               mTransactionUnknown;
    /* ZLC_XA_*, and the branch it names; only the connection's own calls change them */
    stlInt8               mXaAssociation;
    XID                   mXaActiveXid;
    /* ZLC_CS_MODE_* chosen at connect */
    stlInt32              mCsMode;
    /* MAX_ROWS; new statements copy it */
    stlInt64              mMaxRows;
    /* built from the LOCATOR_DSN section; heap, owned here */
    stlChar             * mLocationString;
    /* session datetime format texts and their compiled infos, null until set; heap, owned here */
    stlChar             * mDateFormat;
    dtlDateTimeFormatInfo * mDateFormatInfo;
    stlChar             * mTimeFormat;
    dtlDateTimeFormatInfo * mTimeFormatInfo;
    stlChar             * mTimeTzFormat;
    dtlDateTimeFormatInfo * mTimeTzFormatInfo;
    stlChar             * mTimestampFormat;
    dtlDateTimeFormatInfo * mTimestampFormatInfo;
    stlChar             * mTimestampTzFormat;
    dtlDateTimeFormatInfo * mTimestampTzFormatInfo;
    /* client character set */
    dtlCharacterSetID     mClientCharset;
    /* database character set from the Connect result */
    dtlCharacterSetID     mDbCharset;
    /* from the Connect result; kept, not used */
    dtlCharacterSetID     mServerCharset2;
    /* TCP keep-alive; an idle time of 0 leaves it off */
    stlInt32              mKeepAliveIdle;
    stlInt32              mKeepAliveCount;
    stlInt32              mKeepAliveInterval;
    /* TCP_NODELAY on the socket */
    stlInt8               mTcpNoDelay;
    /* ENABLE_SQLDESCRIBEPARAM */
    stlInt8               mEnableDescribeParam;
    /* ENABLE_SQLBINDPARAMETER_CONSISTENCY_CHECK */
    stlInt8               mEnableBindParamCheck;
    /* USE_TARGETTYPE_WITH_NAME: index of the gZlciTargetType tables */
    stlInt8               mUseTargetTypeWithName;
    /* the text conversions (SQL text, result text, messages), chosen at connect */
    zlcConvertFuncVector  mConvertFuncVector;
    /* thread of the last connect; the XA interface finds "my connection" by it */
    stlThread             mThread;
    /* NLS callbacks of the client side, installed by zlcAlloc */
    dtlFuncVector         mClientFuncVector;
    /* NLS callbacks of the database side, installed at connect */
    dtlFuncVector         mDbFuncVector;
    /* serialises calls on the connection, its statements and descriptors */
    zllLock               mApiLock;
    /* protocol handle every command to the server goes through */
    cmlHandle             mCmlHandle;
    /* the protocol message being written or read */
    cmlProtocolSentence   mSentence;
    /* the protocol buffers */
    cmlMemoryManager      mMemoryManager;
    /* the socket */
    stlContext            mContext;
    stlBool               mHasContext;      /* mContext holds an open socket */
    /* the answers owed by the commands written into the message, in the order written (zlcc) */
    zlcOwedQueue          mOwed;
} zlcDbc;

/*
 * Statement
 */
/* ODBC statement states (mStmtState); 0 only in a freed, zeroed record. */
#define ZLS_STATE_NONE      0
#define ZLS_STATE_S1        1   /* allocated, nothing prepared */
#define ZLS_STATE_S2        2   /* prepared, no result set expected */
#define ZLS_STATE_S3        3   /* prepared, result set expected */
#define ZLS_STATE_S4        4   /* executed, no result set (or one autocommit has closed) */
#define ZLS_STATE_S5        5   /* executed, cursor open, not yet positioned */
#define ZLS_STATE_S6        6   /* cursor positioned by SQLFetch or SQLFetchScroll */
#define ZLS_STATE_S7        7   /* cursor positioned by SQLExtendedFetch */
#define ZLS_STATE_S8        8   /* need data: an execution returned SQL_NEED_DATA; mSavedState holds 1 to 4 */
#define ZLS_STATE_S9        9   /* must put: SQLParamData returned a parameter's token */
#define ZLS_STATE_S10       10  /* can put: SQLPutData stored a piece */
#define ZLS_STATE_S11       11  /* still executing: never entered, a function sequence error */
#define ZLS_STATE_S12       12  /* asynchronously cancelled: never entered, likewise */

#define ZLS_REGION_CHUNK_SIZE         8192
#define ZLS_DYNAMIC_CHUNK_SIZE        16384
#define ZLS_CURSOR_NAME_SIZE          128

/* Server statement attributes of SetStmtAttr and GetStmtAttr. */
#define ZLS_SERVER_ATTR_PARAMSET_SIZE     0
#define ZLS_SERVER_ATTR_CONCURRENCY       1
#define ZLS_SERVER_ATTR_SCROLLABLE        2
#define ZLS_SERVER_ATTR_SENSITIVITY       3
#define ZLS_SERVER_ATTR_CURSOR_TYPE       4
#define ZLS_SERVER_ATTR_ATOMIC_EXECUTION  5
#define ZLS_SERVER_ATTR_AUTOTRACE         6
#define ZLS_SERVER_ATTR_EXPLAIN_PLAN_TEXT 7
#define ZLS_SERVER_ATTR_HOLDABILITY       8
#define ZLS_SERVER_ATTR_QUERY_TIMEOUT     9

/*
 * A character SQLGetData handed out only in part: the piece before ended
 * inside its converted bytes.  The read offset stays at the character, and
 * the next piece of the same form begins with the bytes still owed.
 */
typedef struct zlsSplitChar
{
    /* where the character starts in the value */
    stlInt64            mOffset;
    /* its converted bytes already handed out; 0: no character is split */
    stlInt8             mDelivered;
    /* counted in UTF-16 (SQL_C_WCHAR), else in the client character set */
    stlBool             mWide;
} zlsSplitChar;

/*
 * The converted length of a value read in pieces, from a point of it to
 * its end: measured once, by the value's first piece, and carried from
 * piece to piece, so that a piece costs what it delivers, not what is
 * left.  It holds for the value (bytes and length) it was measured on.
 */
typedef struct zlsPieceRest
{
    /* the value's bytes and length */
    const void        * mValue;
    stlInt64            mValueLength;
    /* where in the value the rest starts */
    stlInt64            mOffset;
    /* its converted bytes */
    stlInt64            mLength;
    /* STL_FALSE: nothing measured */
    stlBool             mKnown;
    /* counted in UTF-16 (SQL_C_WCHAR), else in the client character set */
    stlBool             mWide;
} zlsPieceRest;

/*
 * What a statement's next calls report that other calls found out: one
 * record per statement, read by the entry frame (zllFinish) alone.  A
 * lost transaction is no statement's: the connection keeps it
 * (mTransactionLost), since the transaction is one and is told once, by
 * whichever call next meets it (an execution on any statement, or the
 * end of the transaction), and it stops that call's work instead of
 * joining its outcome.
 */
typedef struct zlsReports
{
    /*
     * Records of a refused CloseCursor of the statement that another
     * thread's call carried, or a drop read: they join the statement's
     * next call as its warnings, whatever that call's outcome.  Heap,
     * owned here; null when none wait.
     */
    stlErrorStack     * mWarnings;
    /*
     * A failover another call ran took the statement back from an
     * executed state (S4 to S7): the error its next call that the state
     * refuses with a function sequence error gives instead (ZLE_ERRCODE_*,
     * 0 none), and the kind of failover text (ZLX_FAILOVER_*).  While it
     * waits, the execution's row count stays answerable.  Given once, and
     * forgotten when the statement prepares, executes or closes again.
     */
    stlInt32            mFailoverCode;
    stlInt32            mFailoverKind;
    /* the state check of the running call refused it where mFailoverCode answers instead */
    stlBool             mRefused;
} zlsReports;

typedef struct zlsStmt
{
    /* 3; first in every handle record; zlsAlloc sets it, zlsFree zeroes the record */
    stlInt16            mHandleType;
    /* link in the connection's mStmtRing */
    zllRingLink         mStmtLink;
    /* owning connection, set by zlsAlloc */
    zlcDbc            * mDbc;
    /* last statement text, for re-preparing after a failover; heap, owned here */
    stlChar           * mSqlText;
    /* capacity of mSqlText */
    stlInt64            mSqlTextSize;
    /* server statement id; -1 until a result carries one, then every result may replace it */
    stlInt64            mStmtId;
    /* diagnostic area; the entry points and the execution fill it */
    zldDiag             mDiag;
    /* value blocks of the result columns (the prefetch cache); in mCsRegionMem, built from the TargetType result */
    zlcValueBlockNode * mColumnBlocks;
    /* region of the server side: result value blocks live here; zlcsAlloc creates, zlcsFree(SQL_DROP) destroys */
    stlRegionMem        mCsRegionMem;
    /* absolute row the cursor is on (first row of the rowset); 0 when on none */
    stlInt64            mCurrentRow;
    /* index of the current row in the blocks; INT64_MIN before the first row, INT64_MAX after the last */
    stlInt64            mCacheIndex;
    /* rows in the blocks */
    stlInt64            mCacheRowCount;
    /* absolute row where the current rowset starts */
    stlInt64            mRowsetStart;
    /* absolute row of the blocks' first row; 0 while the cache is empty */
    stlInt64            mCacheFirstRow;
    /* rows of the result when the server knows it, else -1 */
    stlInt64            mResultSize;
    /* Fetch status of the current row; 0 when no cursor can be fetched from */
    stlUInt8            mRowStatus;
    /* the server closed the cursor after the last Fetch: the close sends nothing */
    stlUInt8            mServerCursorClosed;
    /* an execution opened a cursor on the server that no CloseCursor has closed since */
    stlUInt8            mServerCursorOpen;
    /* BindType or BindData went to the server since its last reset: a reset has something to drop */
    stlUInt8            mServerHasParams;
    /* what the statement's next calls report that other calls found out (zlsReports) */
    zlsReports          mReports;
    /* one Fetch row status per cached row; in mCsRegionMem beside the blocks */
    stlInt8           * mCacheRowStatus;
    /* rows every Fetch of the result asks for: the row status array's size and the most the blocks grow to */
    stlInt32            mColumnBlockRows;
    /* scratch of one call on the statement or its descriptors; the entry frame marks and restores it */
    stlRegionMem        mRegionMem;
    /* implicit ARD */
    zldDesc             mArd;
    /* implicit APD */
    zldDesc             mApd;
    /* ARD in use: always &mArd */
    zldDesc           * mCurArd;
    /* APD in use: always &mApd */
    zldDesc           * mCurApd;
    /* implicit IRD: the result description, and the row status array of a fetch */
    zldDesc             mIrd;
    /* implicit IPD */
    zldDesc             mIpd;
    /* APD record of the data-at-execution parameter being served */
    zldDescRec        * mDaeApdRec;
    /* its IPD record */
    zldDescRec        * mDaeIpdRec;
    /* its row in the parameter array, from 1 */
    stlInt64            mDaeRowNo;
    /* SQL_ROWSET_SIZE: rowset of SQLExtendedFetch */
    stlInt64            mRowsetSize;
    /* ARD record SQLGetData converts through */
    zldDescRec          mGetDataRec;
    /* bytes of the column SQLGetData has handed out; SQLSetPos and every fetch reset it */
    stlInt64            mGetDataOffset;
    /* the character at mGetDataOffset when the last piece ended inside it; reset with the offset */
    zlsSplitChar        mGetDataSplit;
    /* the converted length left of the column's value; reset with the offset */
    zlsPieceRest        mGetDataRest;
    /* rows affected by the last execution; -1 unknown */
    stlInt64            mRowCount;
    /* parameter markers the server reported; -1 unknown */
    stlInt16            mParamCount;
    /* parameters the execution at hand reads and sends: the markers of an ExecDirect text, a prepared
     * statement's count; -1 every binding.  Set by zliUseParams only. */
    stlInt32            mUsedParamCount;
    /* INPUT_OUTPUT and OUTPUT parameters of the last BindType set; -1 unknown */
    stlInt16            mOutParamCount;
    /* ZLS_STATE_*; changed only by the prepare, execute, fetch, close and failover paths */
    stlInt16            mStmtState;
    /* column SQLGetData read last; 0 none */
    stlInt16            mGetDataColumn;
    /* statement attribute 16385 */
    stlInt16            mAutoTrace;
    /* 1: a parameter array goes in one command */
    stlInt16            mAtomicExecution;
    /* a bound parameter is INPUT or INPUT_OUTPUT */
    stlInt8             mHasInParams;
    /* a bound parameter is INPUT_OUTPUT or OUTPUT */
    stlInt8             mHasOutParams;
    /* rows one Fetch asks for; copied from the connection, attribute 16388 */
    stlInt32            mPrefetchRows;
    /* size of the last rowset fetched: where SQL_FETCH_NEXT continues */
    stlInt64            mLastRowsetSize;
    /* the application named the cursor */
    stlInt8             mCursorNameSet;
    /* bindings changed since BindType was last sent */
    stlInt8             mParamsChanged;
    /* the IRD must be read again before use */
    stlInt8             mDescribeNeeded;
    /* the text was prepared (1) or executed directly (0) */
    stlInt8             mPrepared;
    /* SQL_ATTR_METADATA_ID */
    stlInt8             mMetadataId;
    /* SQL_ATTR_CONCURRENCY; 0 not set; the server's value while a result is in hand */
    stlInt8             mConcurrency;
    /* SQL_ATTR_CURSOR_SCROLLABLE */
    stlInt8             mScrollable;
    /* SQL_ATTR_CURSOR_SENSITIVITY; the server's value while a result is in hand */
    stlInt8             mSensitivity;
    /* SQL_ATTR_CURSOR_TYPE */
    stlInt8             mCursorType;
    /* attribute -3: 0 not holdable, 1 holdable, -1 not known yet */
    stlInt8             mHoldability;
    /* the application's values of the three cursor attributes, back on close */
    stlInt8             mSavedConcurrency;
    stlInt8             mSavedSensitivity;
    stlInt8             mSavedHoldability;
    /* the server's values for the last Prepare, applied at each Execute */
    stlInt8             mPreparedConcurrency;
    stlInt8             mPreparedSensitivity;
    stlInt8             mPreparedHoldability;
    /* data-at-execution parameter being served, from 1 */
    stlInt32            mDaeParamNo;
    /* copied from the connection: 1 characters, 2 octets */
    stlInt32            mLengthUnit;
    /* SQL_ATTR_QUERY_TIMEOUT; -1 not known, asked of the server */
    stlInt32            mQueryTimeout;
    /* size of mRowSent */
    stlInt32            mRowSentSize;
    /* one byte per parameter row: its execute went into the current message; heap, owned here */
    stlUInt8          * mRowSent;
    /* SQL_ATTR_RETRIEVE_DATA */
    stlInt8             mRetrieveData;
    /* state to return to when a data-at-execution sequence ends (1 to 4) */
    stlInt16            mSavedState;
    /* cursor name, set by the application or read from the server */
    stlChar             mCursorName[ZLS_CURSOR_NAME_SIZE];
    /* SQL_ATTR_MAX_ROWS, 0 no limit */
    stlInt64            mMaxRows;
    /* long-lived pieces: data-at-execution buffers, long values of the result */
    stlDynamicAllocator mDynamicMem;
} zlsStmt;

/*
 * Handle helpers.  The marker is the first field of every handle record,
 * so testing a handle of another kind never reads beyond its record.
 */
static_assert( offsetof( zlnEnv, mHandleType ) == 0 );
static_assert( offsetof( zlcDbc, mHandleType ) == 0 );
static_assert( offsetof( zlsStmt, mHandleType ) == 0 );
static_assert( offsetof( zldDesc, mHandleType ) == 0 );

inline stlBool zllIsHandle( const void * aHandle, stlInt16 aHandleType )
{
    if( aHandle == NULL )
    {
        return STL_FALSE;
    }

    return ( *(const stlInt16 *)aHandle == aHandleType ) ? STL_TRUE : STL_FALSE;
}

/* An ODBC text argument's length: SQL_NTS is the text's length, 0 for a null text. */
inline stlInt64 zllTextLength( const void * aText, stlInt64 aLength )
{
    if( aLength == SQL_NTS )
    {
        return ( aText == NULL ) ? 0 : (stlInt64)stlStrlen( (const stlChar *)aText );
    }
    return aLength;
}

#endif /* _ZL_DEF_H_ */
