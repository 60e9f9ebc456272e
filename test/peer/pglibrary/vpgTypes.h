/*
 * vpgTypes.h: the data-type layer's values as PostgreSQL keeps them: which
 * types there are, their modifiers, text, wire images, comparison, hashing,
 * casts and arithmetic, and the catalogue the installer declares from.
 *
 * Nothing here knows PostgreSQL: the module (velpgtypes.cpp) hands plain
 * bytes in and takes plain bytes and an error stack back, so that a failure
 * is reported only after every call here has returned.  The fuzz target
 * calls the same functions.
 */
#ifndef _VPG_TYPES_H_
#define _VPG_TYPES_H_ 1

#include <dtl.h>

/*
 * The types: the module's own (schema vel_rules) first, then PostgreSQL's that
 * meet them in comparisons and casts.
 */
typedef stlInt32 vpgType;

#define VPG_NUMBER            0    /* NUMBER, FLOAT and DECIMAL: the modifier tells */
#define VPG_REAL              1
#define VPG_DOUBLE            2
#define VPG_CHAR              3
#define VPG_VARCHAR           4
#define VPG_LONGVARCHAR       5
#define VPG_BINARY            6
#define VPG_VARBINARY         7
#define VPG_LONGVARBINARY     8
#define VPG_DATE              9
#define VPG_TIME              10
#define VPG_TIMESTAMP         11
#define VPG_TIMETZ            12
#define VPG_TIMESTAMPTZ       13
#define VPG_INTERVAL_YM       14
#define VPG_INTERVAL_DS       15
#define VPG_OWN_COUNT         16
#define VPG_BOOL              16
#define VPG_INT2              17
#define VPG_INT4              18
#define VPG_INT8              19
#define VPG_TEXT              20
#define VPG_BYTEA             21
#define VPG_NUMERIC           22   /* a number literal: its text */
#define VPG_FLOAT8            23
#define VPG_FLOAT4            24
#define VPG_TYPE_COUNT        25
#define VPG_NO_TYPE           VPG_TYPE_COUNT

/* The session every value is read and written in: UTF-8, UTC, the default datetime models. */
#define VPG_SESSION_GMT_OFFSET  0

/* How PostgreSQL holds a type. */
typedef struct vpgTypeDef
{
    const stlChar * mKey;          /* short name of the type in the names of its functions */
    const stlChar * mSqlName;      /* the type as SQL names it */
    dtlDataType     mDataType;     /* the library's type of its values */
    stlInt32        mLength;       /* bytes, -1 variable */
    stlBool         mByValue;
    const stlChar * mAlign;
    const stlChar * mStorage;
    const stlChar * mTypmod;       /* kind of its modifier, NULL for none */
    const stlChar * mFamily;       /* operator family of its transitive comparisons, NULL for none */
    stlBool         mCompared;     /* meets other types in comparisons (else in casts only) */
} vpgTypeDef;

extern const vpgTypeDef gVpgTypes[VPG_TYPE_COUNT];

/*
 * A value: the bytes of its image (the module's own types and the native
 * partners), of its text (text, a number literal) or of its octets (bytea).
 */
typedef struct vpgValue
{
    vpgType      mType;
    stlInt32     mTypmod;          /* -1 when unknown */
    const void * mData;
    stlInt64     mLength;
} vpgValue;

/* The attributes the library reads of a value of a type and modifier. */
typedef struct vpgAttr
{
    dtlDataType          mType;
    stlInt64             mPrecision;
    stlInt64             mScale;
    dtlStringLengthUnit  mUnit;
    dtlIntervalIndicator mIndicator;
    stlBool              mOwnLength;   /* CHARACTER or BINARY of no length: as long as the value */
} vpgAttr;

/* Room every fixed-size result fits in (NUMBER's 21 bytes, the intervals' 16). */
#define VPG_SMALL_ROOM  32

/* Comparison operators, the library's numbers. */
#define VPG_OP_EQ  DTL_COMP_OPER_EQUAL
#define VPG_OP_NE  DTL_COMP_OPER_NOT_EQUAL
#define VPG_OP_LT  DTL_COMP_OPER_LESS_THAN
#define VPG_OP_LE  DTL_COMP_OPER_LESS_THAN_EQUAL
#define VPG_OP_GT  DTL_COMP_OPER_GREATER_THAN
#define VPG_OP_GE  DTL_COMP_OPER_GREATER_THAN_EQUAL

/* A CHARACTER's or CHARACTER VARYING's modifier counting its length n in octets: n | VPG_TYPMOD_OCTETS. */
#define VPG_TYPMOD_OCTETS  0x100000

stlStatus vpgInitialize( stlErrorStack * aErrorStack );
dtlFuncVector * vpgSessionVector();

/* Modifiers: the words of a declaration, and the text PostgreSQL shows after the type's name. */
stlStatus vpgTypmodIn( vpgType               aType,
                       stlInt32              aCount,
                       const stlChar * const * aWords,
                       stlInt32            * aTypmod,
                       stlErrorStack       * aErrorStack );
void      vpgTypmodOut( vpgType aType, stlInt32 aTypmod, stlChar * aBuffer, stlInt32 aSize );
void      vpgGetAttr( vpgType aType, stlInt32 aTypmod, vpgAttr * aAttr );

/* Bytes a value of the type and modifier may take when read from aTextLength bytes of text. */
stlInt64  vpgInputRoom( vpgType aType, stlInt32 aTypmod, stlInt64 aTextLength );
stlStatus vpgInput( vpgType         aType,
                    stlInt32        aTypmod,
                    const stlChar * aText,
                    stlInt64        aTextLength,
                    void          * aBuffer,
                    stlInt64        aSize,
                    stlInt64      * aLength,
                    stlErrorStack * aErrorStack );

stlInt64  vpgOutputRoom( const vpgValue * aValue );
stlStatus vpgOutput( const vpgValue * aValue,
                     stlChar        * aBuffer,
                     stlInt64         aSize,
                     stlInt64       * aLength,
                     stlErrorStack  * aErrorStack );

/*
 * Wire images, fixed-width fields big-endian.  A received image is taken
 * only when it renders and reads back to the very same image (a DOUBLE or
 * REAL, whose text keeps fewer digits than its value, when it is finite).
 */
stlInt64  vpgReceiveRoom( vpgType aType, stlInt32 aTypmod, stlInt64 aWireLength );
stlStatus vpgReceive( vpgType         aType,
                      stlInt32        aTypmod,
                      const void    * aWire,
                      stlInt64        aWireLength,
                      void          * aBuffer,
                      stlInt64        aSize,
                      stlInt64      * aLength,
                      stlErrorStack * aErrorStack );
void      vpgSend( const vpgValue * aValue, void * aWire );

/*
 * Comparison by the library's rules: one operator, or the order (-1, 0, 1) for sorting.  A pair of types is
 * resolved once (the types the library compares them as, its built-ins) and then compares any two values.
 */
typedef struct vpgPair
{
    vpgType         mLeft;
    vpgType         mRight;
    dtlDataType     mLeftType;     /* the library's types of the operands */
    dtlDataType     mRightType;
    dtlDataType     mLeftTo;       /* the types it compares them as */
    dtlDataType     mRightTo;
    dtlDataTypeAttr mAttrs[2];
    dtlBuiltInFunc  mFuncs[DTL_COMP_OPER_COUNT];
    stlBool         mDirect;       /* both compared as they are */
} vpgPair;

stlStatus vpgPreparePair( vpgType aLeft, vpgType aRight, vpgPair * aPair, stlErrorStack * aErrorStack );
stlStatus vpgComparePair( const vpgPair  * aPair,
                          const vpgValue * aLeft,
                          const vpgValue * aRight,
                          stlInt32         aOperator,
                          stlBool        * aTruth,
                          stlErrorStack  * aErrorStack );
stlStatus vpgOrderPair( const vpgPair  * aPair,
                        const vpgValue * aLeft,
                        const vpgValue * aRight,
                        stlInt32       * aOrder,
                        stlErrorStack  * aErrorStack );
/*
 * The order of two images of a direct pair's types (a sort's inner loop): the caller has checked their
 * lengths with vpgIsImageLength.
 */
stlInt32  vpgOrderImages( const vpgPair * aPair, dtlDataValue * aLeft, dtlDataValue * aRight,
                          stlErrorStack * aErrorStack );
/* The same order, equality asked first: for values whose sort keys tie, which are most often equal. */
stlInt32  vpgOrderTiedImages( const vpgPair * aPair, dtlDataValue * aLeft, dtlDataValue * aRight,
                              stlErrorStack * aErrorStack );
stlBool   vpgIsImageLength( dtlDataType aType, stlInt64 aLength );
stlStatus vpgCompare( const vpgValue * aLeft,
                      const vpgValue * aRight,
                      stlInt32         aOperator,
                      stlBool        * aTruth,
                      stlErrorStack  * aErrorStack );
stlStatus vpgOrder( const vpgValue * aLeft,
                    const vpgValue * aRight,
                    stlInt32       * aOrder,
                    stlErrorStack  * aErrorStack );

/*
 * The bytes a value hashes as within its family, so that values the family
 * finds equal hash alike (NUMBER 1.0 and INTEGER 1, 'a' and 'a  ' of a
 * CHARACTER); a text hashes as the NUMBER it reads as in the number family
 * (aAsNumber), as its bytes elsewhere.  aRoom holds VPG_SMALL_ROOM bytes the
 * key may be made in.
 */
stlStatus vpgHashKey( const vpgValue * aValue,
                      stlBool          aAsNumber,
                      void           * aRoom,
                      const void    ** aKey,
                      stlInt64       * aKeyLength,
                      stlErrorStack  * aErrorStack );

/* Casts by the library's matrix, to a modifier (-1 none); a cast the matrix has not fails with 12120. */
stlInt64  vpgCastRoom( const vpgValue * aSource, vpgType aTarget, stlInt32 aTargetTypmod );
stlStatus vpgCast( const vpgValue * aSource,
                   vpgType          aTarget,
                   stlInt32         aTargetTypmod,
                   void           * aBuffer,
                   stlInt64         aSize,
                   stlInt64       * aLength,
                   stlErrorStack  * aErrorStack );
/*
 * A value assigned to a column (an assignment cast): character text into a binary type is read as the type
 * reads its text (hexadecimal, the column's length), as the server writes a character value to a binary
 * column; any other value is cast (vpgCast).  aRoom: vpgAssignRoom.
 */
stlInt64  vpgAssignRoom( const vpgValue * aSource, vpgType aTarget, stlInt32 aTargetTypmod );
stlStatus vpgAssign( const vpgValue * aSource,
                     vpgType          aTarget,
                     stlInt32         aTargetTypmod,
                     void           * aBuffer,
                     stlInt64         aSize,
                     stlInt64       * aLength,
                     stlErrorStack  * aErrorStack );
/* The failure of a cast the library's matrix has not. */
stlStatus vpgRefuseCast( vpgType aSource, vpgType aTarget, stlErrorStack * aErrorStack );

/* Arithmetic: '+', '-', '*', '/' of two values, or '-' of aLeft alone (aRight NULL), into aResult's type. */
stlStatus vpgArithmetic( stlChar          aOperator,
                         const vpgValue * aLeft,
                         const vpgValue * aRight,
                         vpgType          aResult,
                         void           * aBuffer,
                         stlInt64         aSize,
                         stlInt64       * aLength,
                         stlErrorStack  * aErrorStack );

/*
 * The NUMBER two NUMBER(p, s) combine into (a CASE's, a COALESCE's or a UNION's results) by the library's
 * combination rule: its precision, and its scale or DTL_NOT_APPLICABLE where it has none.
 */
stlStatus vpgNumberCombination( stlInt64        aFirstPrecision,
                                stlInt64        aFirstScale,
                                stlInt64        aSecondPrecision,
                                stlInt64        aSecondScale,
                                stlInt64      * aPrecision,
                                stlInt64      * aScale,
                                stlErrorStack * aErrorStack );

/*
 * The character type two CHARACTER or CHARACTER VARYING results combine into (a CASE's, a COALESCE's or a
 * UNION's) by the library's combination rule: whether it varies, its length and whether that counts octets.
 */
stlStatus vpgCharacterCombination( stlBool         aFirstVarying,
                                   stlInt64        aFirstLength,
                                   stlBool         aFirstOctets,
                                   stlBool         aSecondVarying,
                                   stlInt64        aSecondLength,
                                   stlBool         aSecondOctets,
                                   stlBool       * aVarying,
                                   stlInt64      * aLength,
                                   stlBool       * aOctets,
                                   stlErrorStack * aErrorStack );

/*
 * Another system's datetime or interval broken down (PostgreSQL's own, by its server): a calendar year (-n the
 * year n BC), month, day, hour, minute, second and microsecond; an interval's months, or its microseconds.
 */
typedef struct vpgFields
{
    stlInt32 mYear;
    stlInt32 mMonth;
    stlInt32 mDay;
    stlInt32 mHour;
    stlInt32 mMinute;
    stlInt32 mSecond;
    stlInt32 mMicrosecond;
    stlInt64 mMonths;
    __int128 mMicroseconds;
} vpgFields;

/*
 * The value of a DATE, TIME, TIMESTAMP or interval type and modifier that holds those fields, made by the
 * library from them (a DATE of the whole seconds, an interval under its qualifier and leading precision), with
 * its errors.
 */
stlStatus vpgFromFields( vpgType           aTarget,
                         stlInt32          aTypmod,
                         const vpgFields * aFields,
                         void            * aBuffer,
                         stlInt64          aSize,
                         stlInt64        * aLength,
                         stlErrorStack   * aErrorStack );

/*
 * The catalogue the installer declares: one row per type, comparison, cast,
 * operator and aggregate.  Texts are constant; an absent one is NULL.
 */
typedef struct vpgCatalogRow
{
    const stlChar * mKind;     /* type, family, compare, hash, cast, operator, aggregate */
    const stlChar * mName;     /* type: its SQL name; family, hash: the family; operator: its symbol;
                                  aggregate: min or max */
    vpgType         mLeft;     /* compare, operator: left operand; cast: source; type, aggregate: the type */
    vpgType         mRight;    /* compare, operator: right operand (VPG_NO_TYPE for a prefix operator); cast: target */
    vpgType         mResult;   /* operator, aggregate: result type */
    const stlChar * mFamily;   /* compare: the family both operands are in */
    const stlChar * mContext;  /* cast: i (implicit), a (assignment), e (explicit); compare: merges when its
                                  family may merge-join it */
    const stlChar * mHow;      /* type: its modifier's kind; cast: function, binary, length, refused;
                                  compare: own, builtin; hash: plain, number (a text as its number) */
} vpgCatalogRow;

/* The rows, made once; *aCount is set to their number. */
const vpgCatalogRow * vpgCatalog( stlInt32 * aCount );

#endif /* _VPG_TYPES_H_ */
