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
#define ZLE_ERRCODE_INCONSISTENT_DESCRIPTOR_INFORMATION   19053
#define ZLE_ERRCODE_OPTION_VALUE_CHANGED                  19054
#define ZLE_ERRCODE_TIMEOUT_EXPIRED                       19057
#define ZLE_ERRCODE_INVALID_ODBC_INI_SPECIFICATION        19061
#define ZLE_ERRCODE_TRANSACTION_ROLLBACK                  19063
#define ZLE_ERRCODE_FAILOVER_COMMUNICATION_LINK_FAILURE   19065
#define ZLE_ERRCODE_INVALID_PRECISION_OR_SCALE_VALUE      19067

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
 * appended at the tail.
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

typedef struct zldDiag
{
    zllRingHead     mRecRing;
    stlRegionMem    mRegionMem;
    const stlChar * mDynamicFunction;
    stlInt16        mReturnCode;
    stlInt16        mReadCursor;
    zllLock         mLock;
    stlInt32        mDynamicFunctionCode;
    stlInt32        mRecCount;
    stlInt64        mRowCount;
    stlInt64        mCursorRowCount;
} zldDiag;

typedef struct zldDiagRec
{
    zllRingLink     mLink;
    const stlChar * mConnectionName;
    const stlChar * mMessageText;
    const stlChar * mServerName;
    stlInt32        mColumnNumber;
    stlInt32        mNativeError;
    stlInt64        mRowNumber;
    stlChar         mSqlState[ZLD_SQLSTATE_SIZE];
    stlChar         mClassOrigin[ZLD_ORIGIN_SIZE];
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

typedef struct zldDescRec
{
    zllRingLink         mLink;
    zlvSqlToCFunc       mSqlToCFunc;
    zlvCToSqlFunc       mCToSqlFunc;
    stlRegionMem        mRegionMem;
    zlcValueBlockNode * mInValueBlock;
    zlcValueBlockNode * mOutValueBlock;
    stlChar           * mBaseColumnName;
    stlChar           * mBaseTableName;
    stlChar           * mCatalogName;
    void              * mDataPtr;
    void             ** mPutDataPieces;
    stlInt64          * mPutDataCapacities;
    stlInt64          * mPutDataLengths;
    stlChar           * mLabel;
    stlChar           * mLiteralPrefix;
    stlChar           * mLiteralSuffix;
    stlChar           * mLocalTypeName;
    stlChar           * mName;
    SQLLEN            * mIndicatorPtr;
    SQLLEN            * mOctetLengthPtr;
    stlChar           * mSchemaName;
    stlChar           * mTableName;
    stlChar           * mTypeName;
    stlInt8             mChanged;
    stlInt8             mFixedLength;
    stlInt16            mConciseType;
    stlInt16            mDatetimeIntervalCode;
    stlInt16            mFixedPrecScale;
    stlInt16            mNullable;
    stlInt16            mParameterType;
    stlInt16            mPrecision;
    stlInt16            mRowver;
    stlInt16            mScale;
    stlInt16            mSearchable;
    stlInt16            mType;
    stlInt16            mUnnamed;
    stlInt16            mUnsigned;
    stlInt16            mUpdatable;
    stlInt32            mAutoUniqueValue;
    stlInt32            mCaseSensitive;
    stlInt32            mDatetimeIntervalPrecision;
    stlInt32            mNumPrecRadix;
    stlInt32            mCharLengthUnits;
    stlInt64            mDisplaySize;
    stlInt64            mLength;
    stlInt64            mOutColumnSize;
    stlInt64            mOctetLength;
} zldDescRec;

typedef struct zldDesc
{
    stlInt16         mHandleType;   /* first in every handle record */
    zllRingHead      mRecRing;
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

typedef struct zlcAlternateServer
{
    zllRingLink mLink;
    stlChar   * mHost;
    stlInt32    mHostSize;
    stlInt32    mPort;
    stlChar   * mHome;
    stlInt32    mHomeSize;
} zlcAlternateServer;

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

typedef struct zlcDbc
{
    stlInt16              mHandleType;   /* first in every handle record */
    zllRingHead           mStmtRing;
    zllRingLink           mDbcLink;
    zllRingHead           mAltServerRing;
    zlcAlternateServer  * mCurAltServer;
    zlcAlternateServer    mPrimaryServer;
    stlChar             * mUserName;
    stlChar             * mPassword;
    stlInt32              mRetryCount;
    stlInt32              mRetryDelay;
    stlInt32              mUserNameCapacity;
    stlInt32              mPasswordCapacity;
    stlStaticHashLink     mNameHashLink;
    stlChar             * mConnName;
    zlnEnv              * mEnv;
    stlInt64              mServerSessionValue;
    zldDiag               mDiag;
    stlChar             * mDsnName;
    stlRegionMem          mRegionMem;
    stlInt32              mRmId;
    stlInt32              mSessionId;
    stlInt32              mLinkKind;
    stlInt32              mAccessMode;
    stlChar             * mNewPassword;
    stlInt64              mLoginTimeout;
    stlInt32              mTxnIsolation;
    stlInt32              mPrefetchRows;
    stlInt32              mLengthUnit;
    stlInt16              mState;
    stlInt32              mGmtOffset;
    stlUInt8              mServerFlags[4];
    stlInt8               mCursorOpened;
    stlInt8               mAutocommit;
    stlInt8               mBroken;
    stlInt8               mMetadataId;
    stlInt8               mFailoverType;
    stlInt8               mFailoverGranularity;
    stlInt8               mInFailover;
    stlInt8               mTransactionPending;
    stlInt32              mCsMode;
    stlInt64              mMaxRows;
    stlChar             * mLocationString;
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
    dtlCharacterSetID     mClientCharset;
    dtlCharacterSetID     mDbCharset;
    dtlCharacterSetID     mServerCharset2;
    stlInt32              mKeepAliveIdle;
    stlInt32              mKeepAliveCount;
    stlInt32              mKeepAliveInterval;
    stlInt8               mTcpNoDelay;
    stlInt8               mEnableDescribeParam;
    stlInt8               mEnableBindParamCheck;
    stlInt8               mUseTargetTypeWithName;
    zlcConvertFuncVector  mConvertFuncVector;
    stlThread             mThread;
    dtlFuncVector         mClientFuncVector;
    dtlFuncVector         mDbFuncVector;
    zllLock               mApiLock;
    cmlHandle             mCmlHandle;
    cmlProtocolSentence   mSentence;
    cmlMemoryManager      mMemoryManager;
    stlContext            mContext;
    stlBool               mHasContext;      /* mContext holds an open socket */
} zlcDbc;

/*
 * Statement
 */
#define ZLS_STATE_NONE      0
#define ZLS_STATE_S1        1   /* allocated */
#define ZLS_STATE_S2        2   /* prepared, no result set */
#define ZLS_STATE_S3        3   /* prepared, result set expected */
#define ZLS_STATE_S4        4   /* executed, no result set */
#define ZLS_STATE_S5        5   /* cursor open */
#define ZLS_STATE_S6        6   /* positioned by SQLFetch or SQLFetchScroll */
#define ZLS_STATE_S7        7   /* positioned by SQLExtendedFetch */
#define ZLS_STATE_S8        8   /* need data */
#define ZLS_STATE_S9        9   /* must put */
#define ZLS_STATE_S10       10  /* can put */
#define ZLS_STATE_S11       11
#define ZLS_STATE_S12       12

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

typedef struct zlsStmt
{
    stlInt16            mHandleType;   /* first in every handle record */
    zllRingLink         mStmtLink;
    zlcDbc            * mDbc;
    stlChar           * mSqlText;
    stlInt64            mSqlTextSize;
    stlInt64            mStmtId;
    zldDiag             mDiag;
    zlcValueBlockNode * mColumnBlocks;
    stlRegionMem        mCsRegionMem;
    stlInt64            mCurrentRow;
    stlInt64            mCacheIndex;
    stlInt64            mCacheRowCount;
    stlInt64            mRowsetStart;
    stlInt64            mCacheFirstRow;
    stlInt64            mResultSize;
    stlUInt8            mRowStatus;
    stlUInt8            mServerCursorClosed;
    stlInt8           * mCacheRowStatus;    /* one Fetch row status per cached row */
    stlRegionMem        mRegionMem;
    zldDesc             mArd;
    zldDesc             mApd;
    zldDesc           * mCurArd;
    zldDesc           * mCurApd;
    zldDesc             mIrd;
    zldDesc             mIpd;
    zldDescRec        * mDaeApdRec;
    zldDescRec        * mDaeIpdRec;
    stlInt64            mDaeRowNo;
    stlInt64            mRowsetSize;
    zldDescRec          mGetDataRec;
    stlInt64            mGetDataOffset;
    stlInt64            mRowCount;
    stlInt16            mParamCount;
    stlInt16            mOutParamCount;
    stlInt16            mStmtState;
    stlInt16            mGetDataColumn;
    stlInt16            mAutoTrace;
    stlInt16            mAtomicExecution;
    stlInt8             mHasInParams;
    stlInt8             mHasOutParams;
    stlInt32            mPrefetchRows;
    stlInt64            mLastRowsetSize;
    stlInt8             mCursorNameSet;
    stlInt8             mParamsChanged;
    stlInt8             mDescribeNeeded;
    stlInt8             mPrepared;
    stlInt8             mMetadataId;
    stlInt8             mConcurrency;
    stlInt8             mScrollable;
    stlInt8             mSensitivity;
    stlInt8             mCursorType;
    stlInt8             mHoldability;
    stlInt8             mSavedConcurrency;
    stlInt8             mSavedSensitivity;
    stlInt8             mSavedHoldability;
    stlInt8             mPreparedConcurrency;
    stlInt8             mPreparedSensitivity;
    stlInt8             mPreparedHoldability;
    stlInt32            mDaeParamNo;
    stlInt32            mLengthUnit;
    stlInt32            mQueryTimeout;
    stlInt32            mRowSentSize;
    stlUInt8          * mRowSent;
    stlInt8             mRetrieveData;
    stlInt16            mSavedState;
    stlChar             mCursorName[ZLS_CURSOR_NAME_SIZE];
    stlInt64            mMaxRows;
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
