/*
 * dtdNativeInteger.h: the operations NATIVE_SMALLINT, NATIVE_INTEGER and
 * NATIVE_BIGINT share, written once over the image type.
 */
#ifndef _DTD_NATIVE_INTEGER_H_
#define _DTD_NATIVE_INTEGER_H_ 1

#include <cmath>
#include <limits>
#include <dtd.h>

/* Implements a native integer type once over its C++ image type T. Input arrives as an integer, a
   real or text, is checked against the limits of T and reaches the value through store; output
   goes back through load, which widens the image to 64 bits before it is turned into decimal text.
   The length functions apply a range check as well, so they can fail instead of reporting a size.
   DTD_DEFINE_NATIVE_INTEGER_OPS wraps these members in functions with the common signatures,
   dropping unused arguments and clearing aSuccessWithInfo before a set. */
template <typename T>
struct dtdNativeInteger
{
    /* Size and limits are kept as stlInt64, so comparisons run in 64 bits and an input is never
       narrowed before it is checked. A 2-byte T gives -32768 and 32767. */
    static constexpr stlInt64 SIZE = sizeof( T );
    static constexpr stlInt64 MIN  = std::numeric_limits<T>::min();
    static constexpr stlInt64 MAX  = std::numeric_limits<T>::max();
    /* doubles at or beyond these bounds are out of range; MAX + 1 is exact in a double */
    static constexpr stlFloat64 REAL_MIN = (stlFloat64)MIN;
    /* For an 8-byte T the cast of MAX already rounds up to 2^63, and adding 1.0 leaves it there.
       For a 4-byte T the sum is exactly 2147483648. In both cases the bound is the first value
       that no longer fits. */
    static constexpr stlFloat64 REAL_MAX_EXCLUSIVE = (stlFloat64)MAX + 1.0;

    /* Pushes whichever code it is given and returns STL_FAILURE; store and toString also use it to
       report a buffer that is too small. */
    static stlStatus pushRange( stlInt32 aCode, stlErrorStack * aErrorStack )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, aCode, NULL, aErrorStack );
        return STL_FAILURE;
    }

    /* Both ends are included. For an 8-byte T the test passes for any input, since stlInt64 has
       the same limits. */
    static stlBool isIntegerInRange( stlInt64 aInteger )
    {
        return ( aInteger >= MIN ) && ( aInteger <= MAX );
    }

    /*
     * The range of a double before it is rounded.  SMALLINT and INTEGER
     * accept up to MAX itself; BIGINT's bound 2^63 is checked again after
     * rounding so the cast never sees it.
     */
    static stlBool isRealInRange( stlFloat64 aReal )
    {
        /* NaN has to be stopped here. The second check in setFromReal uses < and >=, which are
           both false for NaN, so it would go on to the integer cast. */
        if( std::isnan( aReal ) )
        {
            return STL_FALSE;
        }
        /* MAX of an 8-byte T has no exact double, so the comparison uses 2^63 and lets that value
           through; setFromReal turns it away after rounding. */
        if( SIZE == 8 )
        {
            return ( aReal >= REAL_MIN ) && ( aReal <= REAL_MAX_EXCLUSIVE );
        }
        /* The test sees the value before rounding, so a fraction past the limit is refused even if
           it would round back: with a 2-byte T, 32767.4 fails although it is nearest to 32767. */
        return ( aReal >= REAL_MIN ) && ( aReal <= (stlFloat64)MAX );
    }

    /* The size is constant; the value is examined so that an integer setFromInteger would refuse
       gets an error here rather than a length. */
    static stlStatus getLengthFromInteger( stlInt64 aInteger, stlInt64 * aBufferSize, stlErrorStack * aErrorStack )
    {
        if( !isIntegerInRange( aInteger ) )
        {
            return pushRange( DTL_ERRCODE_VALUE_OUT_OF_RANGE, aErrorStack );
        }
        *aBufferSize = SIZE;
        return STL_SUCCESS;
    }

    /* Uses the check made before rounding; the rounding itself and the second check belong to
       setFromReal. */
    static stlStatus getLengthFromReal( stlFloat64 aReal, stlInt64 * aBufferSize, stlErrorStack * aErrorStack )
    {
        if( !isRealInRange( aReal ) )
        {
            return pushRange( DTL_ERRCODE_VALUE_OUT_OF_RANGE, aErrorStack );
        }
        *aBufferSize = SIZE;
        return STL_SUCCESS;
    }

    /* The text is parsed in full just to validate it, and the number is then discarded;
       setFromString parses it again. */
    static stlStatus getLengthFromString( const stlChar * aString,
                                          stlInt64        aStringLength,
                                          stlInt64      * aBufferSize,
                                          stlErrorStack * aErrorStack )
    {
        stlInt64 sInteger;

        if( dtdToInt64FromString( aString, aStringLength, &sInteger, aErrorStack ) != STL_SUCCESS )
        {
            return STL_FAILURE;
        }
        /* Parsing covers the full 64-bit range, so a smaller T needs its own test: 70000 parses
           well but does not fit 2 bytes. The code differs from the one for numeric input, which
           tells the caller that a string was at fault. */
        if( !isIntegerInRange( sInteger ) )
        {
            return pushRange( DTL_ERRCODE_STRING_OUT_OF_RANGE, aErrorStack );
        }
        *aBufferSize = SIZE;
        return STL_SUCCESS;
    }

    /* The setters all end here. It does no range check, so aImage must already have been tested
       before it was cast to T. */
    static stlStatus store( T                aImage,
                            stlInt64         aAvailableSize,
                            dtlDataValue   * aValue,
                            stlErrorStack  * aErrorStack )
    {
        if( aAvailableSize < SIZE )
        {
            return pushRange( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
        }
        /* Copying bytes puts no alignment demand on mValue, which a store through a T pointer
           would. The image keeps the machine's own byte order. */
        stlMemmove( aValue->mValue, &aImage, SIZE );
        aValue->mLength = SIZE;
        return STL_SUCCESS;
    }

    static stlStatus setFromInteger( stlInt64        aInteger,
                                     stlInt64        aAvailableSize,
                                     dtlDataValue  * aValue,
                                     stlErrorStack * aErrorStack )
    {
        if( !isIntegerInRange( aInteger ) )
        {
            return pushRange( DTL_ERRCODE_VALUE_OUT_OF_RANGE, aErrorStack );
        }
        /* The range check above makes this narrowing cast lossless. */
        return store( (T)aInteger, aAvailableSize, aValue, aErrorStack );
    }

    /* Rounds half away from zero. */
    static stlStatus setFromReal( stlFloat64      aReal,
                                  stlInt64        aAvailableSize,
                                  dtlDataValue  * aValue,
                                  stlErrorStack * aErrorStack )
    {
        stlFloat64 sRounded;

        if( !isRealInRange( aReal ) )
        {
            return pushRange( DTL_ERRCODE_VALUE_OUT_OF_RANGE, aErrorStack );
        }
        /* Half is added away from zero and the fraction then dropped: 2.5 becomes 3.0 and gives 3,
           -2.5 becomes -3.0 and gives -3, and 2.4 becomes 2.9 and gives 2. */
        sRounded = std::trunc( ( aReal >= 0.0 ) ? ( aReal + 0.5 ) : ( aReal - 0.5 ) );
        /* Catches 2^63 for an 8-byte T, where adding 0.5 is lost in the precision of a double and
           the value stays at the bound. The lower limit -2^63 is exact and passes. */
        if( ( sRounded < REAL_MIN ) || ( sRounded >= REAL_MAX_EXCLUSIVE ) )
        {
            return pushRange( DTL_ERRCODE_VALUE_OUT_OF_RANGE, aErrorStack );
        }
        /* Converting a double that does not fit the integer type is undefined in C++, so both
           checks have to come before this line. */
        return store( (T)(stlInt64)sRounded, aAvailableSize, aValue, aErrorStack );
    }

    static stlStatus setFromString( const stlChar * aString,
                                    stlInt64        aStringLength,
                                    stlInt64        aAvailableSize,
                                    dtlDataValue  * aValue,
                                    stlErrorStack * aErrorStack )
    {
        stlInt64 sInteger;

        if( dtdToInt64FromString( aString, aStringLength, &sInteger, aErrorStack ) != STL_SUCCESS )
        {
            return STL_FAILURE;
        }
        /* Same test and code as in getLengthFromString, so both give the same answer for the same
           text. */
        if( !isIntegerInRange( sInteger ) )
        {
            return pushRange( DTL_ERRCODE_STRING_OUT_OF_RANGE, aErrorStack );
        }
        return store( (T)sInteger, aAvailableSize, aValue, aErrorStack );
    }

    /* Counterpart of store. It reads SIZE bytes without looking at mLength, so callers run
       dtdCheckImageLength first. */
    static stlInt64 load( const dtlDataValue * aValue )
    {
        T sImage;
        /* Copied into a local because mValue need not be aligned for T; the cast that follows
           keeps the sign while widening. */
        stlMemmove( &sImage, aValue->mValue, SIZE );
        return (stlInt64)sImage;
    }

    /* The whole decimal text; a buffer too small for it fails instead of being overrun. */
    static stlStatus toString( dtlDataValue  * aValue,
                               stlInt64        aAvailableSize,
                               void          * aBuffer,
                               stlInt64      * aLength,
                               stlErrorStack * aErrorStack )
    {
        /* Sized for 64-bit integers, so the text of a smaller T fits as well. */
        stlChar  sText[DTD_INT64_STRING_MAX_SIZE + 1];
        stlInt64 sLength;

        if( dtdCheckImageLength( aValue, SIZE, aErrorStack ) != STL_SUCCESS )
        {
            return STL_FAILURE;
        }
        dtdInt64ToString( load( aValue ), sText, &sLength );
        /* Compares the real text length, so the same buffer can do for one value and not for
           another: -32768 takes 6 bytes and fails with 5, while 32767 fits. */
        if( sLength > aAvailableSize )
        {
            return pushRange( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
        }
        /* Just the characters are copied, without a terminator; the caller has to rely on aLength. */
        stlMemmove( aBuffer, sText, sLength );
        *aLength = sLength;
        return STL_SUCCESS;
    }

    /* Differs from toString in the short-buffer case: the text is cut to aAvailableSize and the
       call still succeeds. Forming it in a local array first lets the cut work on complete text. */
    static stlStatus toStringForAvailableSize( dtlDataValue  * aValue,
                                               stlInt64        aAvailableSize,
                                               void          * aBuffer,
                                               stlInt64      * aLength,
                                               stlErrorStack * aErrorStack )
    {
        stlChar  sText[DTD_INT64_STRING_MAX_SIZE + 1];
        stlInt64 sLength;

        if( dtdCheckImageLength( aValue, SIZE, aErrorStack ) != STL_SUCCESS )
        {
            return STL_FAILURE;
        }
        dtdInt64ToString( load( aValue ), sText, &sLength );
        *aLength = dtdCopyCut( sText, sLength, aAvailableSize, aBuffer );
        return STL_SUCCESS;
    }

    /* Swaps the whole image in place as one unit, since it holds a single number. aValue must
       point to SIZE bytes, and nothing here can fail. */
    static stlStatus reverseByteOrder( void * aValue, stlBool aIsSameEndian )
    {
        if( !aIsSameEndian )
        {
            dtdReverseByteOrder( aValue, SIZE, aValue );
        }
        return STL_SUCCESS;
    }
};

/* The operation bodies of one native integer type, named dtd + stem + operation. */
#define DTD_DEFINE_NATIVE_INTEGER_OPS( aStem, aImageType )                                    \
    using aStem##Ops = dtdNativeInteger<aImageType>;                                          \
                                                                                              \
    DTD_DECLARE_GET_LENGTH( dtd##aStem##GetLength )                                           \
    {                                                                                         \
        (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;             \
        (void)aErrorStack;                                                                    \
        *aBufferSize = aStem##Ops::SIZE;                                                      \
        return STL_SUCCESS;                                                                   \
    }                                                                                         \
    DTD_DECLARE_GET_LENGTH_FROM_STRING( dtd##aStem##GetLengthFromString )                     \
    {                                                                                         \
        (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aVectorFunc;                 \
        (void)aVectorArg;                                                                     \
        return aStem##Ops::getLengthFromString( aString, aStringLength, aBufferSize,          \
                                                aErrorStack );                                \
    }                                                                                         \
    DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtd##aStem##GetLengthFromInteger )                   \
    {                                                                                         \
        (void)aPrecision; (void)aScale;                                                       \
        return aStem##Ops::getLengthFromInteger( aInteger, aBufferSize, aErrorStack );        \
    }                                                                                         \
    DTD_DECLARE_GET_LENGTH_FROM_REAL( dtd##aStem##GetLengthFromReal )                         \
    {                                                                                         \
        (void)aPrecision; (void)aScale;                                                       \
        return aStem##Ops::getLengthFromReal( aReal, aBufferSize, aErrorStack );              \
    }                                                                                         \
    DTL_DECLARE_SET_FROM_STRING( dtd##aStem##SetValueFromString )                             \
    {                                                                                         \
        (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;          \
        (void)aSourceVectorFunc; (void)aSourceVectorArg; (void)aDestVectorFunc;               \
        (void)aDestVectorArg;                                                                 \
        *aSuccessWithInfo = STL_FALSE;                                                        \
        return aStem##Ops::setFromString( aString, aStringLength, aAvailableSize, aValue,     \
                                          aErrorStack );                                      \
    }                                                                                         \
    DTL_DECLARE_SET_FROM_INTEGER( dtd##aStem##SetValueFromInteger )                           \
    {                                                                                         \
        (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;          \
        (void)aVectorFunc; (void)aVectorArg;                                                  \
        *aSuccessWithInfo = STL_FALSE;                                                        \
        return aStem##Ops::setFromInteger( aInteger, aAvailableSize, aValue, aErrorStack );   \
    }                                                                                         \
    DTL_DECLARE_SET_FROM_REAL( dtd##aStem##SetValueFromReal )                                 \
    {                                                                                         \
        (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;          \
        (void)aVectorFunc; (void)aVectorArg;                                                  \
        *aSuccessWithInfo = STL_FALSE;                                                        \
        return aStem##Ops::setFromReal( aReal, aAvailableSize, aValue, aErrorStack );         \
    }                                                                                         \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToString )                                             \
    {                                                                                         \
        (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;                  \
        return aStem##Ops::toString( aValue, aAvailableSize, aBuffer, aLength, aErrorStack ); \
    }                                                                                         \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToStringForAvailableSize )                             \
    {                                                                                         \
        (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;                  \
        return aStem##Ops::toStringForAvailableSize( aValue, aAvailableSize, aBuffer,         \
                                                     aLength, aErrorStack );                  \
    }                                                                                         \
    DTD_DECLARE_REVERSE_BYTE_ORDER( dtd##aStem##ReverseByteOrder )                            \
    {                                                                                         \
        (void)aErrorStack;                                                                    \
        return aStem##Ops::reverseByteOrder( aValue, aIsSameEndian );                         \
    }

#endif /* _DTD_NATIVE_INTEGER_H_ */
