/*
 * dtlDef.h: type ids, attribute codes, the value record, the session
 * callback vector and the small records the data-type layer shares.
 */
#ifndef _DTL_DEF_H_
#define _DTL_DEF_H_ 1

#include <stl.h>

/*
 * Type ids; every per-type table is indexed by them.
 */
typedef stlUInt32 dtlDataType;

#define DTL_TYPE_BOOLEAN                     0
#define DTL_TYPE_NATIVE_SMALLINT             1
#define DTL_TYPE_NATIVE_INTEGER              2
#define DTL_TYPE_NATIVE_BIGINT               3
#define DTL_TYPE_NATIVE_REAL                 4
#define DTL_TYPE_NATIVE_DOUBLE               5
#define DTL_TYPE_FLOAT                       6
#define DTL_TYPE_NUMBER                      7
#define DTL_TYPE_DECIMAL                     8
#define DTL_TYPE_CHAR                        9
#define DTL_TYPE_VARCHAR                     10
#define DTL_TYPE_LONGVARCHAR                 11
#define DTL_TYPE_CLOB                        12
#define DTL_TYPE_BINARY                      13
#define DTL_TYPE_VARBINARY                   14
#define DTL_TYPE_LONGVARBINARY               15
#define DTL_TYPE_BLOB                        16
#define DTL_TYPE_DATE                        17
#define DTL_TYPE_TIME                        18
#define DTL_TYPE_TIMESTAMP                   19
#define DTL_TYPE_TIME_WITH_TIME_ZONE         20
#define DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE    21
#define DTL_TYPE_INTERVAL_YEAR_TO_MONTH      22
#define DTL_TYPE_INTERVAL_DAY_TO_SECOND      23
#define DTL_TYPE_ROWID                       24
#define DTL_TYPE_MAX                         25   /* also: no type */

/* An attribute that does not apply or was not given. */
#define DTL_NOT_APPLICABLE  ( (stlInt64)STL_INT32_MIN )

/* Length unit of character types. */
typedef stlInt32 dtlStringLengthUnit;

#define DTL_STRING_LENGTH_UNIT_NA          0
#define DTL_STRING_LENGTH_UNIT_CHARACTERS  1
#define DTL_STRING_LENGTH_UNIT_OCTETS      2
#define DTL_STRING_LENGTH_UNIT_MAX         3

/* Interval indicator. */
typedef stlInt32 dtlIntervalIndicator;

#define DTL_INTERVAL_INDICATOR_NA                 0
#define DTL_INTERVAL_INDICATOR_YEAR               1
#define DTL_INTERVAL_INDICATOR_MONTH              2
#define DTL_INTERVAL_INDICATOR_DAY                3
#define DTL_INTERVAL_INDICATOR_HOUR               4
#define DTL_INTERVAL_INDICATOR_MINUTE             5
#define DTL_INTERVAL_INDICATOR_SECOND             6
#define DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH      7
#define DTL_INTERVAL_INDICATOR_DAY_TO_HOUR        8
#define DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE      9
#define DTL_INTERVAL_INDICATOR_DAY_TO_SECOND      10
#define DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE     11
#define DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND     12
#define DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND   13
#define DTL_INTERVAL_INDICATOR_MAX                14

/* Character sets and wide-text encodings. */
typedef stlUInt32 dtlCharacterSetID;

#define DTL_SQL_ASCII         0
#define DTL_UTF8              1
#define DTL_UHC               2
#define DTL_GB18030           3
#define DTL_CHARACTERSET_MAX  4   /* also: no character set */

typedef stlInt32 dtlUnicodeEncoding;

#define DTL_UNICODE_NONE   0
#define DTL_UNICODE_UTF16  1
#define DTL_UNICODE_UTF32  2
#define DTL_UNICODE_MAX    3

/*
 * The value record.  It does not own mValue; mLength 0 is SQL NULL.
 */
typedef struct dtlDataValue
{
    dtlDataType mType;
    stlInt32    mBufferSize;
    stlInt64    mLength;
    void      * mValue;
} dtlDataValue;

static_assert( sizeof( dtlDataValue ) == 24 );
static_assert( offsetof( dtlDataValue, mLength ) == 8 );
static_assert( offsetof( dtlDataValue, mValue ) == 16 );

/* Value image sizes of the fixed-width types. */
#define DTL_BOOLEAN_SIZE            1
#define DTL_NATIVE_SMALLINT_SIZE    2
#define DTL_NATIVE_INTEGER_SIZE     4
#define DTL_NATIVE_BIGINT_SIZE      8
#define DTL_NATIVE_REAL_SIZE        4
#define DTL_NATIVE_DOUBLE_SIZE      8
#define DTL_DATE_SIZE               8
#define DTL_TIME_SIZE               8
#define DTL_TIMESTAMP_SIZE          8
#define DTL_TIMETZ_SIZE             12
#define DTL_TIMESTAMPTZ_SIZE        12
#define DTL_INTERVAL_YEAR_TO_MONTH_SIZE  8
#define DTL_INTERVAL_DAY_TO_SECOND_SIZE  16
#define DTL_ROWID_SIZE              16

/* Long varying values: most bytes, and the size of a buffer as first handed out. */
#define DTL_LONGVARYING_MAX_PRECISION   104857600
#define DTL_LONGVARYING_INIT_STRING_SIZE 8192

/* ROWID: four big-endian parts of 64, 16, 32 and 16 bits. */
typedef struct dtlRowId
{
    stlUInt8 mDigits[DTL_ROWID_SIZE];
} dtlRowId;

static_assert( sizeof( dtlRowId ) == DTL_ROWID_SIZE );

#define DTL_ROWID_TO_STRING_LENGTH  23

/* BOOLEAN image and the constant values. */
typedef stlUInt8 dtlBooleanType;

#define DTL_BOOLEAN_TRUE   ( (dtlBooleanType)1 )
#define DTL_BOOLEAN_FALSE  ( (dtlBooleanType)0 )

/*
 * Session callback vector.  Every slot gets the caller's vector argument
 * first.  The datetime format records are compiled elsewhere; here they
 * are only passed through.
 */
typedef struct dtlDateTimeFormatInfo dtlDateTimeFormatInfo;

typedef dtlCharacterSetID (*dtlGetCharSetIDFunc)( void * aArgs );
typedef stlInt32 (*dtlGetGMTOffsetFunc)( void * aArgs );
typedef stlStatus (*dtlReallocLongVaryingMemFunc)( void          * aArgs,
                                                   stlInt32        aAllocSize,
                                                   void         ** aAddr,
                                                   stlErrorStack * aErrorStack );
typedef stlStatus (*dtlReallocAndMoveLongVaryingMemFunc)( void          * aArgs,
                                                          dtlDataValue  * aDataValue,
                                                          stlInt32        aAllocSize,
                                                          stlErrorStack * aErrorStack );
typedef stlChar * (*dtlGetFormatStringFunc)( void * aArgs );
typedef dtlDateTimeFormatInfo * (*dtlGetFormatInfoFunc)( void * aArgs );

typedef struct dtlFuncVector
{
    dtlGetCharSetIDFunc                  mGetCharSetIDFunc;
    dtlGetGMTOffsetFunc                  mGetGMTOffsetFunc;
    dtlReallocLongVaryingMemFunc         mReallocLongVaryingMemFunc;
    dtlReallocAndMoveLongVaryingMemFunc  mReallocAndMoveLongVaryingMemFunc;
    dtlGetFormatStringFunc               mGetDateFormatStringFunc;
    dtlGetFormatInfoFunc                 mGetDateFormatInfoFunc;
    dtlGetFormatStringFunc               mGetTimeFormatStringFunc;
    dtlGetFormatInfoFunc                 mGetTimeFormatInfoFunc;
    dtlGetFormatStringFunc               mGetTimeWithTimeZoneFormatStringFunc;
    dtlGetFormatInfoFunc                 mGetTimeWithTimeZoneFormatInfoFunc;
    dtlGetFormatStringFunc               mGetTimestampFormatStringFunc;
    dtlGetFormatInfoFunc                 mGetTimestampFormatInfoFunc;
    dtlGetFormatStringFunc               mGetTimestampWithTimeZoneFormatStringFunc;
    dtlGetFormatInfoFunc                 mGetTimestampWithTimeZoneFormatInfoFunc;
} dtlFuncVector;

static_assert( sizeof( dtlFuncVector ) == 14 * sizeof( void * ) );

/* A bump allocator over a caller buffer (the format-info builders use it). */
typedef struct dtlAllocator
{
    void   * mStartAddr;
    void   * mCurrAddr;
    stlInt32 mTotalSize;
} dtlAllocator;

/*
 * Catalogue rows.
 */
typedef struct dtlDataTypeDefinition
{
    stlInt32        mDataType;
    stlInt32        mSqlType;
    stlInt32        mSqlVerboseType;
    const stlChar * mTypeName;
    stlInt64        mMaxLength;
    stlInt64        mMinLength;
    stlInt64        mDefLength;
    stlInt32        mSearchable;
    stlInt32        mNumPrecRadix;
    stlInt32        mMaxNumPrec;
    stlInt32        mMinNumPrec;
    stlInt32        mDefNumPrec;
    stlInt32        mMaxScale;
    stlInt32        mMinScale;
    stlInt32        mDefScale;
    stlInt32        mMaxFractionalSecondPrec;
    stlInt32        mMinFractionalSecondPrec;
    stlInt32        mDefFractionalSecondPrec;
    stlInt32        mMaxIntervalPrec;
    stlInt32        mMinIntervalPrec;
    stlInt32        mDefIntervalPrec;
    stlInt32        mFlag;
} dtlDataTypeDefinition;

typedef struct dtlDataTypeInfo
{
    stlInt64             mArgNum1;      /* precision (intervals: leading precision) */
    stlInt64             mArgNum2;      /* scale (intervals: fractional-second precision) */
    dtlStringLengthUnit  mStringLengthUnit;
    dtlIntervalIndicator mIntervalIndicator;
} dtlDataTypeInfo;

typedef struct dtlDataTypeInfoDomain
{
    dtlDataTypeInfo mMinInfo;
    dtlDataTypeInfo mMaxInfo;
} dtlDataTypeInfoDomain;

/*
 * X/Open XA transaction id (also defined by an XA header; the layouts agree).
 */
#ifndef XIDDATASIZE
#define XIDDATASIZE  128
#define MAXGTRIDSIZE 64
#define MAXBQUALSIZE 64

struct xid_t
{
    long formatID;
    long gtrid_length;
    long bqual_length;
    char data[XIDDATASIZE];
};
typedef struct xid_t XID;
#endif

static_assert( sizeof( XID ) == 152 );

#endif /* _DTL_DEF_H_ */
