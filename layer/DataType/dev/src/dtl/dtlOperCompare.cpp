/*
 * dtlOperCompare.cpp: the comparison built-ins, one per operator and type
 * pair, and the table dtlCompOperArg2FuncList that resolution reads them
 * from.  Each member writes one BOOLEAN byte and never fails.
 */
#include <cstring>
#include <type_traits>
#include <dtm.h>
#include <dtlDateTime.h>
#include <dtlOperCompare.h>

namespace
{

// Short names for the operator constants, passed as the template argument aOp. The operator is
// therefore fixed when a template is instantiated, and each switch on aOp below has a constant
// selector.
enum dtlCompOper
{
    DTL_COMP_EQ = DTL_COMP_OPER_EQUAL,
    DTL_COMP_NE = DTL_COMP_OPER_NOT_EQUAL,
    DTL_COMP_LT = DTL_COMP_OPER_LESS_THAN,
    DTL_COMP_LE = DTL_COMP_OPER_LESS_THAN_EQUAL,
    DTL_COMP_GT = DTL_COMP_OPER_GREATER_THAN,
    DTL_COMP_GE = DTL_COMP_OPER_GREATER_THAN_EQUAL
};

// Copies the bytes out instead of casting the pointer, so mValue needs no particular alignment. It
// reads sizeof( T ) bytes whatever mLength says; the caller must pick a T that the value really
// holds.
template <typename T> inline T dtlRead( const dtlDataValue * aValue )
{
    T sValue;
    std::memcpy( &sValue, aValue->mValue, sizeof( T ) );
    return sValue;
}

/* The operator applied to two values of one type (IEEE rules for floating point). */
template <int aOp, typename T> inline stlBool dtlApply( T aLeft, T aRight )
{
    // Applies the operator itself rather than a three-way order, because a NaN has no order: NaN
    // <> 1.0 is true here while the other five operators give false.
    switch( aOp )
    {
        case DTL_COMP_EQ: return aLeft == aRight;
        case DTL_COMP_NE: return aLeft != aRight;
        case DTL_COMP_LT: return aLeft < aRight;
        case DTL_COMP_LE: return aLeft <= aRight;
        case DTL_COMP_GT: return aLeft > aRight;
        // Greater-or-equal is the default so that each path returns a value. An operator added to
        // the enumeration would silently land here until it gets its own case.
        default:          return aLeft >= aRight;
    }
}

/* Rules 1 to 3: both sides brought to their common type (an integer met with a REAL becomes a float). */
template <int aOp, typename L, typename R> inline stlBool dtlCompareNative( const dtlDataValue * aLeft,
                                                                           const dtlDataValue * aRight )
{
    // With two integers the third type is stlInt64, so SMALLINT against INTEGER is compared in 64
    // bits. Otherwise the third type is L again and changes nothing: INTEGER with REAL gives
    // float, REAL with DOUBLE gives double. Float has 24 bits of precision, so the INTEGER
    // 16777217 becomes 16777216 and equals a REAL of 16777216.
    typedef std::common_type_t<L, R, std::conditional_t<std::is_integral_v<L> && std::is_integral_v<R>,
                                                        stlInt64, L>> C;
    // Each side is read in its own stored type first and converted afterwards; reading it directly
    // as C would take the wrong number of bytes.
    return dtlApply<aOp, C>( (C)dtlRead<L>( aLeft ), (C)dtlRead<R>( aRight ) );
}

/* Rule 4: NUMERIC images straight on their bytes. */
inline stlInt32 dtlCompareNumericImages( const dtlDataValue * aLeft, const dtlDataValue * aRight )
{
    const stlUInt8 * sLeft = (const stlUInt8 *)aLeft->mValue;
    const stlUInt8 * sRight = (const stlUInt8 *)aRight->mValue;
    // Both lengths are capped at DTL_NUMERIC_MAX_SIZE, so the loop below cannot run past the
    // largest image even if a longer length is passed in.
    stlInt64         sLeftLength = ( aLeft->mLength > DTL_NUMERIC_MAX_SIZE ) ? DTL_NUMERIC_MAX_SIZE : aLeft->mLength;
    stlInt64         sRightLength = ( aRight->mLength > DTL_NUMERIC_MAX_SIZE ) ? DTL_NUMERIC_MAX_SIZE :
                                                                                 aRight->mLength;
    stlInt64         sCommon;
    stlInt64         i;

    // The first byte also carries the sign, as the use of DTL_NUMERIC_IS_POSITIVE below shows, and
    // a difference in it settles the order at once. It is read before any length is looked at, so
    // an image must have at least one byte.
    if( sLeft[0] != sRight[0] )
    {
        return ( sLeft[0] < sRight[0] ) ? -1 : 1;
    }
    sCommon = ( sLeftLength < sRightLength ) ? sLeftLength : sRightLength;
    // Starts at 1 because byte 0 is already known to be equal. The bytes are compared unsigned and
    // the first difference decides, with no separate case for negative numbers: the image itself
    // has to sort correctly.
    for( i = 1; i < sCommon; i++ )
    {
        if( sLeft[i] != sRight[i] )
        {
            return ( sLeft[i] < sRight[i] ) ? -1 : 1;
        }
    }
    // From here on one image is a prefix of the other, or they are identical. Unequal lengths
    // never give 0, so equal numbers must arrive as images of equal length. In the return below a
    // longer left side gives 1 for a positive number and -1 for a negative one; a shorter left
    // side gives the reverse. That test compares two truth values, so DTL_NUMERIC_IS_POSITIVE has
    // to yield exactly 0 or 1.
    if( sLeftLength == sRightLength )
    {
        return 0;
    }
    /* more digits: further from zero */
    return ( ( sLeftLength > sRightLength ) == DTL_NUMERIC_IS_POSITIVE( sLeft[0] ) ) ? 1 : -1;
}

// Turns a three-way order into the operator's answer by comparing it with 0. Only the sign
// matters, so the raw result of stlMemcmp serves as well as -1, 0 or 1: an order of -5 makes
// less-than true and equal false.
template <int aOp> inline stlBool dtlApplyOrder( stlInt32 aOrder )
{
    return dtlApply<aOp, stlInt32>( aOrder, 0 );
}

template <int aOp> inline stlBool dtlCompareNumeric( const dtlDataValue * aLeft, const dtlDataValue * aRight )
{
    return dtlApplyOrder<aOp>( dtlCompareNumericImages( aLeft, aRight ) );
}

/* Rules 6 and 8: no padding; the shorter of two equal prefixes is the smaller. */
template <int aOp> inline stlBool dtlCompareVariable( const dtlDataValue * aLeft, const dtlDataValue * aRight )
{
    stlInt64 sCommon;
    stlInt32 sOrder;

    // Equality needs no order, so it takes a shorter path in which different lengths settle the
    // answer before a byte is read. It agrees with the general path below, where different lengths
    // never yield 0 either.
    if( ( aOp == DTL_COMP_EQ ) || ( aOp == DTL_COMP_NE ) )
    {
        if( aLeft->mLength != aRight->mLength )
        {
            // Lengths differ, so the values differ: true for not-equal, false for equal. 'A' and
            // 'A ' are therefore unequal under this rule.
            return aOp == DTL_COMP_NE;
        }
        // Two empty values count as equal without a call to stlMemcmp, so their value pointers are
        // not used at all.
        sOrder = ( aLeft->mLength > 0 ) ? stlMemcmp( aLeft->mValue, aRight->mValue, (stlSize)aLeft->mLength ) : 0;
        return ( aOp == DTL_COMP_EQ ) ? ( sOrder == 0 ) : ( sOrder != 0 );
    }
    // Only the shared prefix is compared by bytes. 'AB' against 'ABC' compares two bytes, finds
    // them equal and falls to the lengths, giving -1; 'B' against 'ABC' is decided by its first
    // byte and the lengths no longer matter. When one side is empty the prefix has length 0 and
    // the lengths alone decide.
    sCommon = ( aLeft->mLength < aRight->mLength ) ? aLeft->mLength : aRight->mLength;
    sOrder = ( sCommon > 0 ) ? stlMemcmp( aLeft->mValue, aRight->mValue, (stlSize)sCommon ) : 0;
    if( sOrder == 0 )
    {
        // The lengths are compared rather than subtracted, because the difference of two 64-bit
        // lengths need not fit the 32-bit order.
        sOrder = ( aLeft->mLength < aRight->mLength ) ? -1 : ( ( aLeft->mLength > aRight->mLength ) ? 1 : 0 );
    }
    return dtlApplyOrder<aOp>( sOrder );
}

/* Rules 5 and 7 through the padded workers. */
template <int aOp> inline stlBool dtlCompareFixedChar( const dtlDataValue * aLeft, const dtlDataValue * aRight )
{
    // Unlike dtlCompareVariable this computes no order of its own: there is one worker for each
    // operator, and the operands go in unswapped with both lengths, which may differ. Each case
    // must name the worker of its own operator, as nothing else ties the two together.
    const void * sL = aLeft->mValue;
    const void * sR = aRight->mValue;
    switch( aOp )
    {
        case DTL_COMP_EQ: return dtlIsEqualFixedLengthChar_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
        case DTL_COMP_NE: return dtlIsNotEqualFixedLengthChar_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
        case DTL_COMP_LT: return dtlIsLessThanFixedLengthChar_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
        case DTL_COMP_LE: return dtlIsLessThanEqualFixedLengthChar_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
        case DTL_COMP_GT: return dtlIsGreaterThanFixedLengthChar_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
        default:
            return dtlIsGreaterThanEqualFixedLengthChar_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
    }
}

template <int aOp> inline stlBool dtlCompareFixedBinary( const dtlDataValue * aLeft, const dtlDataValue * aRight )
{
    // Has the same shape as dtlCompareFixedChar but goes to the binary family of workers. The two
    // families must not be mixed, since the member built from the pair word has no other way of
    // telling character data from binary data.
    const void * sL = aLeft->mValue;
    const void * sR = aRight->mValue;
    switch( aOp )
    {
        case DTL_COMP_EQ: return dtlIsEqualFixedLengthBinary_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
        case DTL_COMP_NE: return dtlIsNotEqualFixedLengthBinary_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
        case DTL_COMP_LT: return dtlIsLessThanFixedLengthBinary_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
        case DTL_COMP_LE:
            return dtlIsLessThanEqualFixedLengthBinary_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
        case DTL_COMP_GT:
            return dtlIsGreaterThanFixedLengthBinary_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
        default:
            return dtlIsGreaterThanEqualFixedLengthBinary_INLINE( sL, aLeft->mLength, sR, aRight->mLength );
    }
}

/* Rules 9 to 11: the leading signed count of the value. */
template <int aOp, typename T> inline stlBool dtlCompareLeading( const dtlDataValue * aLeft,
                                                                 const dtlDataValue * aRight )
{
    // Only the first sizeof( T ) bytes take part and anything stored after them is ignored. DATE
    // and TIMESTAMP can be compared with each other without conversion because both pairs are read
    // as a leading stlInt64; the year-to-month interval is read as a stlInt32 instead.
    return dtlApply<aOp, T>( dtlRead<T>( aLeft ), dtlRead<T>( aRight ) );
}

/* Rule 12: days and microseconds as one count (wide enough for any day field). */
inline __int128 dtlIntervalMicroseconds( const dtlDataValue * aValue )
{
    // The whole struct is copied out, so the value must hold a complete dtlIntervalDayToSecondType
    // and not just its leading field.
    dtlIntervalDayToSecondType sInterval = dtlRead<dtlIntervalDayToSecondType>( aValue );
    // Folding both fields into one count makes different splits of the same span equal: day 1 with
    // time 0 gives the same count as day 0 with time DTL_USECS_PER_DAY. The cast comes before the
    // multiplication so that the product is formed in 128 bits; casting the finished product would
    // be too late to prevent an overflow.
    return (__int128)sInterval.mDay * DTL_USECS_PER_DAY + sInterval.mTime;
}

template <int aOp> inline stlBool dtlCompareDayToSecond( const dtlDataValue * aLeft, const dtlDataValue * aRight )
{
    // The counts go to the operator directly. Passing their difference through dtlApplyOrder would
    // cut a 128-bit value down to 32 bits and could change its sign.
    return dtlApply<aOp, __int128>( dtlIntervalMicroseconds( aLeft ), dtlIntervalMicroseconds( aRight ) );
}

template <int aOp> inline stlBool dtlCompareRowId( const dtlDataValue * aLeft, const dtlDataValue * aRight )
{
    // A row id has a fixed size, so DTL_ROWID_SIZE is used and mLength is not consulted. Both
    // values must hold that many bytes, and the order of two row ids is simply the order of their
    // bytes.
    return dtlApplyOrder<aOp>( stlMemcmp( aLeft->mValue, aRight->mValue, DTL_ROWID_SIZE ) );
}

/* For the NUMERIC and native pairs below: the worker calls by operator (n or x native, V NUMERIC). */
inline const stlUInt8 * dtlImage( const dtlDataValue * aValue )
{
    return (const stlUInt8 *)aValue->mValue;
}

// Generates both directions for one integer type. The equality workers take the NUMERIC first and
// serve both directions, as equality is symmetric. The ordering workers take the native value
// first, so with the NUMERIC on the left the operator is mirrored: V < n is asked as n > V. For V
// = 5 and n = 7, less-than calls the greater-than worker with 7 and 5 and gets true. Mirroring
// swaps LT with GT and LE with GE; it does not negate.
#define DTL_DEFINE_INTEGER_NUMERIC_PAIRS( aWord, aType )                                                          \
    template <int aOp> inline stlBool dtlCompare##aWord##ToNumeric( const dtlDataValue * aLeft,                  \
                                                                     const dtlDataValue * aRight )                \
    {                                                                                                             \
        aType sN = dtlRead<aType>( aLeft );                                                                       \
        switch( aOp )                                                                                             \
        {                                                                                                         \
            case DTL_COMP_EQ: return dtlIsEqualNumericTo##aWord##_INLINE( dtlImage( aRight ), aRight->mLength, sN ); \
            case DTL_COMP_NE:                                                                                     \
                return dtlIsNotEqualNumericTo##aWord##_INLINE( dtlImage( aRight ), aRight->mLength, sN );         \
            case DTL_COMP_LT:                                                                                     \
                return dtlIsLessThan##aWord##ToNumeric_INLINE( sN, dtlImage( aRight ), aRight->mLength );         \
            case DTL_COMP_LE:                                                                                     \
                return dtlIsLessThanEqual##aWord##ToNumeric_INLINE( sN, dtlImage( aRight ), aRight->mLength );    \
            case DTL_COMP_GT:                                                                                     \
                return dtlIsGreaterThan##aWord##ToNumeric_INLINE( sN, dtlImage( aRight ), aRight->mLength );      \
            default:                                                                                              \
                return dtlIsGreaterThanEqual##aWord##ToNumeric_INLINE( sN, dtlImage( aRight ), aRight->mLength ); \
        }                                                                                                         \
    }                                                                                                             \
    template <int aOp> inline stlBool dtlCompareNumericTo##aWord( const dtlDataValue * aLeft,                    \
                                                                   const dtlDataValue * aRight )                  \
    {                                                                                                             \
        aType sN = dtlRead<aType>( aRight );                                                                      \
        switch( aOp )                                                                                             \
        {                                                                                                         \
            case DTL_COMP_EQ: return dtlIsEqualNumericTo##aWord##_INLINE( dtlImage( aLeft ), aLeft->mLength, sN ); \
            case DTL_COMP_NE:                                                                                     \
                return dtlIsNotEqualNumericTo##aWord##_INLINE( dtlImage( aLeft ), aLeft->mLength, sN );           \
            case DTL_COMP_LT:                                                                                     \
                return dtlIsGreaterThan##aWord##ToNumeric_INLINE( sN, dtlImage( aLeft ), aLeft->mLength );        \
            case DTL_COMP_LE:                                                                                     \
                return dtlIsGreaterThanEqual##aWord##ToNumeric_INLINE( sN, dtlImage( aLeft ), aLeft->mLength );   \
            case DTL_COMP_GT: return dtlIsLessThan##aWord##ToNumeric_INLINE( sN, dtlImage( aLeft ), aLeft->mLength ); \
            default:                                                                                              \
                return dtlIsLessThanEqual##aWord##ToNumeric_INLINE( sN, dtlImage( aLeft ), aLeft->mLength );      \
        }                                                                                                         \
    }

// Each line defines two evaluators, here dtlCompareSmallIntToNumeric and
// dtlCompareNumericToSmallInt. The names matter, because DTL_DEFINE_COMPARE_MEMBER finds an
// evaluator by pasting the pair word after dtlCompare. REAL and DOUBLE have a separate macro
// below, since their workers take the NUMERIC first for the ordering operators as well.
DTL_DEFINE_INTEGER_NUMERIC_PAIRS( SmallInt, stlInt16 )
DTL_DEFINE_INTEGER_NUMERIC_PAIRS( Integer, stlInt32 )
DTL_DEFINE_INTEGER_NUMERIC_PAIRS( BigInt, stlInt64 )

/* V against x; aFlip when the NUMERIC is the right operand (x op V is V flipped-op x). */
#define DTL_DEFINE_FLOAT_NUMERIC_PAIRS( aWord, aType )                                                            \
    template <int aOp> inline stlBool dtlApplyNumericTo##aWord( const stlUInt8 * aV, stlInt64 aLen, aType aX )   \
    {                                                                                                             \
        switch( aOp )                                                                                             \
        {                                                                                                         \
            case DTL_COMP_EQ: return dtlIsEqualNumericTo##aWord##_INLINE( aV, aLen, aX );                         \
            case DTL_COMP_NE: return dtlIsNotEqualNumericTo##aWord##_INLINE( aV, aLen, aX );                      \
            case DTL_COMP_LT: return dtlIsLessThanNumericTo##aWord##_INLINE( aV, aLen, aX );                      \
            case DTL_COMP_LE: return dtlIsLessThanEqualNumericTo##aWord##_INLINE( aV, aLen, aX );                 \
            case DTL_COMP_GT: return dtlIsGreaterThanNumericTo##aWord##_INLINE( aV, aLen, aX );                   \
            default:          return dtlIsGreaterThanEqualNumericTo##aWord##_INLINE( aV, aLen, aX );              \
        }                                                                                                         \
    }                                                                                                             \
    template <int aOp> inline stlBool dtlCompareNumericTo##aWord( const dtlDataValue * aLeft,                    \
                                                                   const dtlDataValue * aRight )                  \
    {                                                                                                             \
        return dtlApplyNumericTo##aWord<aOp>( dtlImage( aLeft ), aLeft->mLength, dtlRead<aType>( aRight ) );     \
    }                                                                                                             \
    template <int aOp> inline stlBool dtlCompare##aWord##ToNumeric( const dtlDataValue * aLeft,                  \
                                                                     const dtlDataValue * aRight )                \
    {                                                                                                             \
        constexpr int sFlipped = ( aOp == DTL_COMP_LT ) ? DTL_COMP_GT : ( aOp == DTL_COMP_LE ) ? DTL_COMP_GE :    \
                                 ( aOp == DTL_COMP_GT ) ? DTL_COMP_LT : ( aOp == DTL_COMP_GE ) ? DTL_COMP_LE :    \
                                 aOp;                                                                             \
        return dtlApplyNumericTo##aWord<sFlipped>( dtlImage( aRight ), aRight->mLength, dtlRead<aType>( aLeft ) ); \
    }

DTL_DEFINE_FLOAT_NUMERIC_PAIRS( Real, stlFloat32 )
DTL_DEFINE_FLOAT_NUMERIC_PAIRS( Double, stlFloat64 )

/* Evaluators of the pairs whose rule needs more than the pair's word. */
#define DTL_NATIVE_EVALUATOR( aPair, aLeftType, aRightType )                                                     \
    template <int aOp> inline stlBool dtlCompare##aPair( const dtlDataValue * aLeft, const dtlDataValue * aRight ) \
    {                                                                                                            \
        return dtlCompareNative<aOp, aLeftType, aRightType>( aLeft, aRight );                                    \
    }
#define DTL_LEADING_EVALUATOR( aPair, aType )                                                                    \
    template <int aOp> inline stlBool dtlCompare##aPair( const dtlDataValue * aLeft, const dtlDataValue * aRight ) \
    {                                                                                                            \
        return dtlCompareLeading<aOp, aType>( aLeft, aRight );                                                   \
    }
#define DTL_SAME_EVALUATOR( aPair, aRule )                                                                       \
    template <int aOp> inline stlBool dtlCompare##aPair( const dtlDataValue * aLeft, const dtlDataValue * aRight ) \
    {                                                                                                            \
        return aRule<aOp>( aLeft, aRight );                                                                      \
    }

DTL_NATIVE_EVALUATOR( BooleanToBoolean, stlInt8, stlInt8 )
DTL_NATIVE_EVALUATOR( SmallIntToSmallInt, stlInt16, stlInt16 )
DTL_NATIVE_EVALUATOR( SmallIntToInteger, stlInt16, stlInt32 )
DTL_NATIVE_EVALUATOR( SmallIntToBigInt, stlInt16, stlInt64 )
DTL_NATIVE_EVALUATOR( IntegerToSmallInt, stlInt32, stlInt16 )
DTL_NATIVE_EVALUATOR( IntegerToInteger, stlInt32, stlInt32 )
DTL_NATIVE_EVALUATOR( IntegerToBigInt, stlInt32, stlInt64 )
DTL_NATIVE_EVALUATOR( BigIntToSmallInt, stlInt64, stlInt16 )
DTL_NATIVE_EVALUATOR( BigIntToInteger, stlInt64, stlInt32 )
DTL_NATIVE_EVALUATOR( BigIntToBigInt, stlInt64, stlInt64 )
DTL_NATIVE_EVALUATOR( SmallIntToReal, stlInt16, stlFloat32 )
DTL_NATIVE_EVALUATOR( SmallIntToDouble, stlInt16, stlFloat64 )
DTL_NATIVE_EVALUATOR( IntegerToReal, stlInt32, stlFloat32 )
DTL_NATIVE_EVALUATOR( IntegerToDouble, stlInt32, stlFloat64 )
DTL_NATIVE_EVALUATOR( BigIntToReal, stlInt64, stlFloat32 )
DTL_NATIVE_EVALUATOR( BigIntToDouble, stlInt64, stlFloat64 )
DTL_NATIVE_EVALUATOR( RealToSmallInt, stlFloat32, stlInt16 )
DTL_NATIVE_EVALUATOR( RealToInteger, stlFloat32, stlInt32 )
DTL_NATIVE_EVALUATOR( RealToBigInt, stlFloat32, stlInt64 )
DTL_NATIVE_EVALUATOR( DoubleToSmallInt, stlFloat64, stlInt16 )
DTL_NATIVE_EVALUATOR( DoubleToInteger, stlFloat64, stlInt32 )
DTL_NATIVE_EVALUATOR( DoubleToBigInt, stlFloat64, stlInt64 )
DTL_NATIVE_EVALUATOR( RealToReal, stlFloat32, stlFloat32 )
DTL_NATIVE_EVALUATOR( RealToDouble, stlFloat32, stlFloat64 )
DTL_NATIVE_EVALUATOR( DoubleToReal, stlFloat64, stlFloat32 )
DTL_NATIVE_EVALUATOR( DoubleToDouble, stlFloat64, stlFloat64 )
DTL_SAME_EVALUATOR( NumericToNumeric, dtlCompareNumeric )
DTL_SAME_EVALUATOR( FixedLengthChar, dtlCompareFixedChar )
DTL_SAME_EVALUATOR( VariableLengthChar, dtlCompareVariable )
DTL_SAME_EVALUATOR( CharAndLongvarchar, dtlCompareVariable )
DTL_SAME_EVALUATOR( VarcharAndLongvarchar, dtlCompareVariable )
DTL_SAME_EVALUATOR( LongvarcharAndChar, dtlCompareVariable )
DTL_SAME_EVALUATOR( LongvarcharAndVarchar, dtlCompareVariable )
DTL_SAME_EVALUATOR( LongvarcharAndLongvarchar, dtlCompareVariable )
DTL_SAME_EVALUATOR( FixedLengthBinary, dtlCompareFixedBinary )
DTL_SAME_EVALUATOR( VariableLengthBinary, dtlCompareVariable )
DTL_SAME_EVALUATOR( BinaryAndLongvarbinary, dtlCompareVariable )
DTL_SAME_EVALUATOR( VarbinaryAndLongvarbinary, dtlCompareVariable )
DTL_SAME_EVALUATOR( LongvarbinaryAndBinary, dtlCompareVariable )
DTL_SAME_EVALUATOR( LongvarbinaryAndVarbinary, dtlCompareVariable )
DTL_SAME_EVALUATOR( LongvarbinaryAndLongvarbinary, dtlCompareVariable )
DTL_LEADING_EVALUATOR( DateToDate, stlInt64 )
DTL_LEADING_EVALUATOR( DateToTimestamp, stlInt64 )
DTL_LEADING_EVALUATOR( TimestampToDate, stlInt64 )
DTL_LEADING_EVALUATOR( TimestampToTimestamp, stlInt64 )
DTL_LEADING_EVALUATOR( TimeToTime, stlInt64 )
DTL_LEADING_EVALUATOR( TimeTzToTimeTz, stlInt64 )
DTL_LEADING_EVALUATOR( TimestampTzToTimestampTz, stlInt64 )
DTL_LEADING_EVALUATOR( IntervalYearToMonth, stlInt32 )
DTL_SAME_EVALUATOR( IntervalDayToSecond, dtlCompareDayToSecond )
DTL_SAME_EVALUATOR( RowIdToRowId, dtlCompareRowId )

inline stlStatus dtlSetBooleanResult( dtlDataValue * aResult, stlBool aTruth )
{
    *(stlUInt8 *)aResult->mValue = aTruth ? 1 : 0;
    // The length matches the single byte just written. The caller provides the buffer behind
    // mValue; nothing is allocated here.
    aResult->mLength = 1;
    return STL_SUCCESS;
}

} // namespace

/* The members: dtlOperIs<operator><pair>. */
#define DTL_DEFINE_COMPARE_MEMBER( aOpWord, aOp, aPair )                                                        \
    stlStatus dtlOperIs##aOpWord##aPair( stlInt32          aArgumentCount,                                    \
                                         dtlDataValue   ** aArguments,                                        \
                                         dtlDataValue    * aResult,                                           \
                                         dtlDataTypeAttr * aArgumentAttrs,                                    \
                                         dtlFuncVector   * aVectorFunc,                                       \
                                         void            * aVectorArg,                                        \
                                         stlErrorStack   * aErrorStack )                                      \
    {                                                                                                         \
        (void)aArgumentCount; (void)aArgumentAttrs; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;  \
        return dtlSetBooleanResult( aResult, dtlCompare##aPair<aOp>( aArguments[0], aArguments[1] ) );        \
    }

// One pair word yields six functions, one for each operator. IntegerToBigInt, for example, gives
// dtlOperIsEqualIntegerToBigInt, dtlOperIsLessThanIntegerToBigInt and four more, all instantiating
// dtlCompareIntegerToBigInt. An evaluator of that name has to be declared above, or the expansion
// does not compile.
#define DTL_DEFINE_COMPARE_PAIR( aPair )                                        \
    DTL_DEFINE_COMPARE_MEMBER( Equal, DTL_COMP_EQ, aPair )                      \
    DTL_DEFINE_COMPARE_MEMBER( NotEqual, DTL_COMP_NE, aPair )                   \
    DTL_DEFINE_COMPARE_MEMBER( LessThan, DTL_COMP_LT, aPair )                   \
    DTL_DEFINE_COMPARE_MEMBER( LessThanEqual, DTL_COMP_LE, aPair )              \
    DTL_DEFINE_COMPARE_MEMBER( GreaterThan, DTL_COMP_GT, aPair )                \
    DTL_DEFINE_COMPARE_MEMBER( GreaterThanEqual, DTL_COMP_GE, aPair )

// The two types are dropped because the functions depend on the pair word alone; type pairs that
// share a word share its six functions.
#define DTL_COMPARE_PAIR_WORD( aLeft, aRight, aPair )  DTL_DEFINE_COMPARE_PAIR( aPair )
// Expands to nothing for a slot whose word has already been defined. Expanding it like the others
// would define the same six functions twice, which is a compile error.
#define DTL_COMPARE_PAIR_NONE( aLeft, aRight, aPair )

/* Each distinct pair word once: the first slot that names it defines it. */
DTL_COMPARE_PAIRS( DTL_COMPARE_PAIR_WORD, DTL_COMPARE_PAIR_NONE )

struct dtlCompOperTable
{
    // Indexed [left type][right type][operator]. The order of the operands counts: a pair and its
    // reverse are separate slots, as IntegerToBigInt and BigIntToInteger show. The struct exists
    // so that the array can be returned by value.
    dtlBuiltInFunc mFuncs[DTL_TYPE_MAX][DTL_TYPE_MAX][DTL_COMP_OPER_COUNT];
};

static constexpr dtlCompOperTable dtlMakeCompOperTable()
{
    // Starts with all slots null, so a type pair missing from DTL_COMPARE_PAIRS keeps null for all
    // six operators, and a reader of the table can tell that no comparison exists.
    dtlCompOperTable sTable{};

// Fills the six operator slots of one type pair. The function names are pasted exactly as in
// DTL_DEFINE_COMPARE_PAIR, so the two macros must change together; here the operator word has to
// match the slot index, as both are plain function pointers and the compiler would not notice a
// mix-up. It refers to the local sTable, hence the #undef right after its use.
#define DTL_COMPARE_SLOT( aLeft, aRight, aPair )                                                   \
    sTable.mFuncs[aLeft][aRight][DTL_COMP_OPER_EQUAL] = dtlOperIsEqual##aPair;                    \
    sTable.mFuncs[aLeft][aRight][DTL_COMP_OPER_NOT_EQUAL] = dtlOperIsNotEqual##aPair;             \
    sTable.mFuncs[aLeft][aRight][DTL_COMP_OPER_LESS_THAN] = dtlOperIsLessThan##aPair;             \
    sTable.mFuncs[aLeft][aRight][DTL_COMP_OPER_LESS_THAN_EQUAL] = dtlOperIsLessThanEqual##aPair;  \
    sTable.mFuncs[aLeft][aRight][DTL_COMP_OPER_GREATER_THAN] = dtlOperIsGreaterThan##aPair;       \
    sTable.mFuncs[aLeft][aRight][DTL_COMP_OPER_GREATER_THAN_EQUAL] = dtlOperIsGreaterThanEqual##aPair;

    // Unlike the pass that defines the functions, this one uses the same macro for both callbacks:
    // a slot with a repeated word needs no new functions but still needs its pointers. With
    // DTL_COMPARE_PAIR_NONE as the second callback those type pairs would stay null.
    DTL_COMPARE_PAIRS( DTL_COMPARE_SLOT, DTL_COMPARE_SLOT )
#undef DTL_COMPARE_SLOT
    return sTable;
}

// The constexpr makes the compiler evaluate the table, so it is constant data and does not depend
// on the order in which files are initialised.
static constexpr dtlCompOperTable gDtlCompOperTable = dtlMakeCompOperTable();

// A reference to the array inside the struct, not a copy, so users index it as
// [left][right][operator] without knowing about dtlCompOperTable. Its dimensions have to stay the
// same as those of mFuncs for the reference to bind.
const dtlBuiltInFunc ( &dtlCompOperArg2FuncList )[DTL_TYPE_MAX][DTL_TYPE_MAX][DTL_COMP_OPER_COUNT] =
    gDtlCompOperTable.mFuncs;
