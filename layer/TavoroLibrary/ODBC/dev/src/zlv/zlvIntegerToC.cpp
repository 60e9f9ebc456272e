/*
 * zlvIntegerToC.cpp: server SMALLINT, INTEGER, BIGINT and BOOLEAN values
 * to C.  No member warns: a value either fits its target whole or the
 * conversion fails.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvFamily.h>

/* The server image must have its type's width before it is read. */
static stlStatus zlvReadInteger( const dtlDataValue * aDataValue,
                                 stlInt32             aWidth,
                                 stlInt64           * aValue,
                                 stlErrorStack      * aErrorStack )
{
    stlInt16 sShort;
    stlInt32 sLong;

    // The length must match exactly, since the switch below reads aWidth bytes without looking at
    // mLength again. A 4-byte image in a SMALLINT column is thus an error and not a value cut to 2
    // bytes.
    if( ( aDataValue->mLength != aWidth ) || ( aDataValue->mValue == NULL ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
        return STL_FAILURE;
    }

    // Each width is widened to a signed 64-bit value, so the workers need only one source type.
    // aValue is written only after the length test has passed.
    switch( aWidth )
    {
        case 1:
            /* BOOLEAN: 1 is TRUE, every other byte FALSE */
            *aValue = ( *(const stlUInt8 *)aDataValue->mValue == 1 ) ? 1 : 0;
            break;
        case 2:
            // The bytes go through a typed local, which needs no alignment of the image, and the
            // assignment then extends the sign: a SMALLINT of -2 becomes a 64-bit -2.
            stlCopy2Bytes( &sShort, aDataValue->mValue );
            *aValue = sShort;
            break;
        case 4:
            stlCopy4Bytes( &sLong, aDataValue->mValue );
            *aValue = sLong;
            break;
        // Any other width is read as 8 bytes, so a member must not be declared with a width
        // outside 1, 2, 4 and 8.
        default:
            stlCopy8Bytes( aValue, aDataValue->mValue );
            break;
    }

    return STL_SUCCESS;
}

// Gives the absolute value for targets that keep the sign separately, as SQL_C_NUMERIC does.
static stlUInt64 zlvMagnitude( stlInt64 aValue )
{
    // The subtraction is unsigned so that the least BIGINT has a magnitude too: it yields 2^63,
    // which a signed 64-bit type cannot hold.
    return ( aValue < 0 ) ? ( 0 - (stlUInt64)aValue ) : (stlUInt64)aValue;
}

/* Decimal text "%ld" and its terminator, whole or not at all. */
static stlStatus zlvIntegerToChar( stlInt64        aValue,
                                   stlBool         aLongVarying,
                                   dtlDataValue  * aDataValue,
                                   stlInt64      * aOffset,
                                   void          * aTargetValuePtr,
                                   SQLLEN        * aIndicator,
                                   zldDescRec    * aArdRec,
                                   SQLRETURN     * aReturn,
                                   stlErrorStack * aErrorStack )
{
    // The longest text is "-9223372036854775808", 20 characters and a terminator, so 32 bytes
    // cannot overflow or be cut.
    stlChar  sText[32];
    stlInt64 sLength = stlSnprintf( sText, STL_SIZEOF( sText ), "%ld", aValue );

    // The size includes the terminator and the length does not. For -12 that is 4 and 3, so a
    // 3-byte buffer fails instead of receiving "-1", which would be a different number.
    return zlvWriteWhole( sText, sLength + 1, sLength, aLongVarying, aDataValue, aOffset, aTargetValuePtr,
                          aIndicator, aArdRec, aReturn, aErrorStack );
}

// Writes a short ASCII text as wide characters, whole or not at all. Integers and booleans both
// end here after choosing their text. aLength counts characters without the terminator.
static stlStatus zlvTextToWchar( const stlChar * aText,
                                 stlInt64        aLength,
                                 dtlDataValue  * aDataValue,
                                 stlInt64      * aOffset,
                                 void          * aTargetValuePtr,
                                 SQLLEN        * aIndicator,
                                 zldDescRec    * aArdRec,
                                 SQLRETURN     * aReturn,
                                 stlErrorStack * aErrorStack )
{
    // mOctetLength is in bytes, hence two for each character and two for the zero unit: "FALSE"
    // needs 12. This test is the only protection for the write below, because zlvWriteAsciiWide
    // does not know the buffer's size.
    if( aArdRec->mOctetLength < 2 * ( aLength + 1 ) )
    {
        return zlvPushWholeTruncated( aErrorStack );
    }

    zlvWriteAsciiWide( aTargetValuePtr, aText, aLength );
    // The length reported is in bytes and leaves out the zero unit: 10 for "FALSE".
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, 2 * aLength, STL_FALSE, aReturn );

    return STL_SUCCESS;
}

// Formats the number as ASCII first and leaves the widening and the room test to zlvTextToWchar,
// so the digits are the same as in the SQL_C_CHAR result.
static stlStatus zlvIntegerToWchar( stlInt64        aValue,
                                    dtlDataValue  * aDataValue,
                                    stlInt64      * aOffset,
                                    void          * aTargetValuePtr,
                                    SQLLEN        * aIndicator,
                                    zldDescRec    * aArdRec,
                                    SQLRETURN     * aReturn,
                                    stlErrorStack * aErrorStack )
{
    stlChar  sText[32];
    stlInt64 sLength = stlSnprintf( sText, STL_SIZEOF( sText ), "%ld", aValue );

    return zlvTextToWchar( sText, sLength, aDataValue, aOffset, aTargetValuePtr,
                           aIndicator, aArdRec, aReturn, aErrorStack );
}

// Builds a SQL_NUMERIC_STRUCT from magnitude and sign. aPrecision is the decimal precision of the
// source type, handed in by the family macros, while the scale comes from the application's
// descriptor record.
static stlStatus zlvIntegerToNumeric( stlInt64        aValue,
                                      stlUInt8        aPrecision,
                                      zlsStmt       * aStmt,
                                      dtlDataValue  * aDataValue,
                                      stlInt64      * aOffset,
                                      void          * aTargetValuePtr,
                                      SQLLEN        * aIndicator,
                                      zldDescRec    * aArdRec,
                                      SQLRETURN     * aReturn,
                                      stlErrorStack * aErrorStack )
{
    // The scale is tested before the builder runs, so one that does not fit the structure's byte
    // fails with the target still untouched.
    STL_TRY( zlvCheckNumericScale( aArdRec->mScale, aErrorStack ) == STL_SUCCESS );

    // Magnitude and sign are passed separately: -12 goes in as 12 with STL_TRUE. The builder
    // reports failure through its status only and has no truncation flag, which is why the end
    // call below passes STL_FALSE.
    STL_TRY( zlvMakeCNumericFromInteger( aStmt,
                                         (SQL_NUMERIC_STRUCT *)aTargetValuePtr,
                                         zlvMagnitude( aValue ),
                                         aArdRec->mScale,
                                         aPrecision,
                                         ( aValue < 0 ) ? STL_TRUE : STL_FALSE,
                                         aErrorStack ) == STL_SUCCESS );

    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_NUMERIC, STL_FALSE, aReturn );

    return STL_SUCCESS;

    // Both STL_TRY steps leave through here when they fail, skipping zlvEndFixedSqlToC, so neither
    // the indicator nor the offset is updated for a failed value.
    STL_FINISH;

    return STL_FAILURE;
}

/* Range-checked store in the target's width; negative values never pass an unsigned target. */
static stlStatus zlvIntegerToInteger( stlInt64                aValue,
                                      const zlvIntegerRange * aTarget,
                                      dtlDataValue          * aDataValue,
                                      stlInt64              * aOffset,
                                      void                  * aTargetValuePtr,
                                      SQLLEN                * aIndicator,
                                      SQLRETURN             * aReturn,
                                      stlErrorStack         * aErrorStack )
{
    // The range belongs to the target and not to the source: a SMALLINT of 300 fails for
    // SQL_C_UTINYINT and passes for SQL_C_USHORT, and -1 fails for every unsigned target, the
    // 64-bit one included.
    if( zlvIsInIntegerRange( aValue, aTarget ) == STL_FALSE )
    {
        return zlvPushWholeTruncated( aErrorStack );
    }

    // After the range test the narrowing inside zlvStoreInteger loses nothing. The width comes
    // from the same range entry, so the test and the number of bytes written cannot disagree.
    zlvStoreInteger( aValue, aTarget->mWidth, aTargetValuePtr );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, aTarget->mWidth, STL_FALSE, aReturn );

    return STL_SUCCESS;
}

/* A single holds the integer only when it converts back to the same integer. */
static stlStatus zlvIntegerToFloat( stlInt64        aValue,
                                    dtlDataValue  * aDataValue,
                                    stlInt64      * aOffset,
                                    void          * aTargetValuePtr,
                                    SQLLEN        * aIndicator,
                                    SQLRETURN     * aReturn,
                                    stlErrorStack * aErrorStack )
{
    // A single has 24 significant bits, so larger integers may round here: 16777216 stays exact,
    // while 16777217 becomes 16777216 and is caught by the comparison below.
    stlFloat32 sFloat = (stlFloat32)aValue;

    /* 2^63 is the single a BIGINT near its top rounds to, and no BIGINT */
    if( ( sFloat >= 9223372036854775808.0f ) || ( (stlInt64)sFloat != aValue ) )
    {
        return zlvPushWholeTruncated( aErrorStack );
    }

    stlCopy4Bytes( aTargetValuePtr, &sFloat );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, 4, STL_FALSE, aReturn );

    return STL_SUCCESS;
}

/* Nearest double; exact below 2^53. */
static stlStatus zlvIntegerToDouble( stlInt64        aValue,
                                     dtlDataValue  * aDataValue,
                                     stlInt64      * aOffset,
                                     void          * aTargetValuePtr,
                                     SQLLEN        * aIndicator,
                                     SQLRETURN     * aReturn )
{
    // Unlike the single, a rounded double is accepted without any diagnostic: 9007199254740993
    // (2^53 + 1) is delivered as 9007199254740992. SMALLINT and INTEGER values are exact here.
    // With no way to fail, the worker takes no error stack.
    stlFloat64 sDouble = (stlFloat64)aValue;

    stlCopy8Bytes( aTargetValuePtr, &sDouble );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, 8, STL_FALSE, aReturn );

    return STL_SUCCESS;
}

/* One field of an interval: the leading precision must hold the whole magnitude. */
static stlStatus zlvIntegerToInterval( stlInt64        aValue,
                                       SQLINTERVAL     aIntervalType,
                                       dtlDataValue  * aDataValue,
                                       stlInt64      * aOffset,
                                       void          * aTargetValuePtr,
                                       SQLLEN        * aIndicator,
                                       zldDescRec    * aArdRec,
                                       SQLRETURN     * aReturn,
                                       stlErrorStack * aErrorStack )
{
    // The structure is built directly in the application's buffer, and the leading precision is
    // the one set in its descriptor record. With precision 2, the value 99 is stored and 100 fails
    // with the buffer unchanged. The helper pushes the error itself, so only the status is passed
    // on.
    if( zlvMakeSingleFieldInterval( (SQL_INTERVAL_STRUCT *)aTargetValuePtr, aIntervalType, aValue,
                                    aArdRec->mDatetimeIntervalPrecision, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }

    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_INTERVAL, STL_FALSE, aReturn );

    return STL_SUCCESS;
}

// Serves the interval types with more than one field, for which a single integer has no
// conversion. It runs as a member's last step, so a finished read offset still returns success,
// and an image of the wrong length reports that error instead of this one.
static stlStatus zlvNoIntervalRepresentation( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_INTERVAL_FIELD_OVERFLOW, ZLV_DETAIL_NO_INTERVAL_REPRESENTATION, aErrorStack );
    return STL_FAILURE;
}

/*
 * A member: the read-offset test, the image read at the source's width,
 * then one worker.
 */
#define ZLV_INTEGER_MEMBER( aName, aWidth, aCall )                               \
    ZLV_DECLARE_SQL_TO_C( aName )                                                \
    {                                                                            \
        stlInt64 sValue = 0;                                                     \
                                                                                 \
        (void)aStmt;                                                             \
        (void)aValueBlock;                                                       \
        (void)aTargetValuePtr;                                                   \
        (void)aIndicator;                                                        \
        (void)aArdRec;                                                           \
        (void)aIpdRec;                                                           \
                                                                                 \
        if( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_FALSE )        \
        {                                                                        \
            return STL_SUCCESS;                                                  \
        }                                                                        \
        if( zlvReadInteger( aDataValue, aWidth, &sValue, aErrorStack ) != STL_SUCCESS ) \
        {                                                                        \
            return STL_FAILURE;                                                  \
        }                                                                        \
        return aCall;                                                            \
    }

// These lists name the parameters of the generated member and expand inside its body. Their order
// must match the workers' parameter order: a worker's own arguments first, then this list, then
// the tail.
#define ZLV_ARGS_FIXED  aDataValue, aOffset, aTargetValuePtr, aIndicator
// Workers that do not need the descriptor record take aReturn and aErrorStack written out in place
// of this list.
#define ZLV_ARGS_TAIL   aArdRec, aReturn, aErrorStack

// Generates the members of one integer source type for the character, binary, numeric, integer and
// floating-point targets. aSource is pasted into each function name, so SmallInt gives
// zlvSqlSmallIntToCChar and so on. sValue in the calls is the local variable of the generated
// body, already read and checked. The binary members do not use it: they copy the server image,
// but still profit from the length test made while reading it. Text and binary members differ from
// their long forms only in the flag for a long varying target.
#define ZLV_INTEGER_FAMILY( aSource, aWidth, aPrecision )                                                    \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCChar, aWidth,                                                    \
                        zlvIntegerToChar( sValue, STL_FALSE, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )               \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCLongVarChar, aWidth,                                             \
                        zlvIntegerToChar( sValue, STL_TRUE, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )                \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCWchar, aWidth,                                                   \
                        zlvIntegerToWchar( sValue, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )                         \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCBinary, aWidth,                                                  \
                        zlvImageToBinary( STL_FALSE, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )                       \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCLongVarBinary, aWidth,                                           \
                        zlvImageToBinary( STL_TRUE, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )                        \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCNumeric, aWidth,                                                 \
                        zlvIntegerToNumeric( sValue, aPrecision, aStmt, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )    \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCBit, aWidth,                                                     \
                        zlvIntegerToInteger( sValue, &gZlvRangeBit, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )      \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCUTinyInt, aWidth,                                                \
                        zlvIntegerToInteger( sValue, &gZlvRangeUTinyInt, ZLV_ARGS_FIXED, aReturn, aErrorStack ) ) \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCSTinyInt, aWidth,                                                \
                        zlvIntegerToInteger( sValue, &gZlvRangeSTinyInt, ZLV_ARGS_FIXED, aReturn, aErrorStack ) ) \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCUShort, aWidth,                                                  \
                        zlvIntegerToInteger( sValue, &gZlvRangeUShort, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )   \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCSShort, aWidth,                                                  \
                        zlvIntegerToInteger( sValue, &gZlvRangeSShort, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )   \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCULong, aWidth,                                                   \
                        zlvIntegerToInteger( sValue, &gZlvRangeULong, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )    \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCSLong, aWidth,                                                   \
                        zlvIntegerToInteger( sValue, &gZlvRangeSLong, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )    \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCUBigInt, aWidth,                                                 \
                        zlvIntegerToInteger( sValue, &gZlvRangeUBigInt, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )  \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCSBigInt, aWidth,                                                 \
                        zlvIntegerToInteger( sValue, &gZlvRangeSBigInt, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )  \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCFloat, aWidth,                                                   \
                        zlvIntegerToFloat( sValue, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )                  \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCDouble, aWidth,                                                  \
                        zlvIntegerToDouble( sValue, ZLV_ARGS_FIXED, aReturn ) )

// Generates the interval members of one integer source type. The six single-field targets store
// the integer in their one field. The seven multi-field targets are generated as well, so that
// each has a function to call, and they end in an interval field overflow whatever the value is.
#define ZLV_INTERVAL_FAMILY( aSource, aWidth )                                                               \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalYear, aWidth,                                            \
                        zlvIntegerToInterval( sValue, SQL_IS_YEAR, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )         \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalMonth, aWidth,                                           \
                        zlvIntegerToInterval( sValue, SQL_IS_MONTH, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )        \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalDay, aWidth,                                             \
                        zlvIntegerToInterval( sValue, SQL_IS_DAY, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )          \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalHour, aWidth,                                            \
                        zlvIntegerToInterval( sValue, SQL_IS_HOUR, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )         \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalMinute, aWidth,                                          \
                        zlvIntegerToInterval( sValue, SQL_IS_MINUTE, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )       \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalSecond, aWidth,                                          \
                        zlvIntegerToInterval( sValue, SQL_IS_SECOND, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )       \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalYearToMonth, aWidth,                                     \
                        zlvNoIntervalRepresentation( aErrorStack ) )                                         \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalDayToHour, aWidth,                                       \
                        zlvNoIntervalRepresentation( aErrorStack ) )                                         \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalDayToMinute, aWidth,                                     \
                        zlvNoIntervalRepresentation( aErrorStack ) )                                         \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalDayToSecond, aWidth,                                     \
                        zlvNoIntervalRepresentation( aErrorStack ) )                                         \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalHourToMinute, aWidth,                                    \
                        zlvNoIntervalRepresentation( aErrorStack ) )                                         \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalHourToSecond, aWidth,                                    \
                        zlvNoIntervalRepresentation( aErrorStack ) )                                         \
    ZLV_INTEGER_MEMBER( zlvSql##aSource##ToCIntervalMinuteToSecond, aWidth,                                  \
                        zlvNoIntervalRepresentation( aErrorStack ) )

// The last argument is the number of decimal digits of the type's largest value: 5 for 32767, 10
// for 2147483647 and 19 for 9223372036854775807. Only the SQL_C_NUMERIC member uses it. The width
// must be the type's own image size, because zlvReadInteger rejects any other length.
ZLV_INTEGER_FAMILY( SmallInt, DTL_NATIVE_SMALLINT_SIZE, 5 )
ZLV_INTERVAL_FAMILY( SmallInt, DTL_NATIVE_SMALLINT_SIZE )

ZLV_INTEGER_FAMILY( Integer, DTL_NATIVE_INTEGER_SIZE, 10 )
ZLV_INTERVAL_FAMILY( Integer, DTL_NATIVE_INTEGER_SIZE )

ZLV_INTEGER_FAMILY( BigInt, DTL_NATIVE_BIGINT_SIZE, 19 )
ZLV_INTERVAL_FAMILY( BigInt, DTL_NATIVE_BIGINT_SIZE )

/*
 * BOOLEAN: the value read as 1 (TRUE) or 0 (FALSE) serves every target.
 */
static stlStatus zlvBooleanToChar( stlInt64        aValue,
                                   stlBool         aLongVarying,
                                   dtlDataValue  * aDataValue,
                                   stlInt64      * aOffset,
                                   void          * aTargetValuePtr,
                                   SQLLEN        * aIndicator,
                                   zldDescRec    * aArdRec,
                                   SQLRETURN     * aReturn,
                                   stlErrorStack * aErrorStack )
{
    // The comparison with 1 is enough, since zlvReadInteger has already reduced the image to 1 or
    // 0.
    const stlChar * sText = ( aValue == 1 ) ? "TRUE" : "FALSE";
    stlInt64        sLength = stlStrlen( sText );

    // The two texts differ in length: "TRUE" needs 5 bytes with its terminator and "FALSE" needs
    // 6. A 5-byte buffer therefore works for one value and gets 22003 for the other, so
    // applications need room for the longer text.
    return zlvWriteWhole( sText, sLength + 1, sLength, aLongVarying, aDataValue, aOffset, aTargetValuePtr,
                          aIndicator, aArdRec, aReturn, aErrorStack );
}

// Chooses the same words as zlvBooleanToChar and lets zlvTextToWchar test the room: 10 bytes for
// "TRUE" and 12 for "FALSE", the zero unit included.
static stlStatus zlvBooleanToWchar( stlInt64        aValue,
                                    dtlDataValue  * aDataValue,
                                    stlInt64      * aOffset,
                                    void          * aTargetValuePtr,
                                    SQLLEN        * aIndicator,
                                    zldDescRec    * aArdRec,
                                    SQLRETURN     * aReturn,
                                    stlErrorStack * aErrorStack )
{
    const stlChar * sText = ( aValue == 1 ) ? "TRUE" : "FALSE";

    return zlvTextToWchar( sText, stlStrlen( sText ), aDataValue, aOffset, aTargetValuePtr,
                           aIndicator, aArdRec, aReturn, aErrorStack );
}

// Needs no test for a lossless conversion, unlike zlvIntegerToFloat, because 0 and 1 are exact in
// a single. It therefore cannot fail and takes no error stack.
static stlStatus zlvBooleanToFloat( stlInt64        aValue,
                                    dtlDataValue  * aDataValue,
                                    stlInt64      * aOffset,
                                    void          * aTargetValuePtr,
                                    SQLLEN        * aIndicator,
                                    SQLRETURN     * aReturn )
{
    stlFloat32 sFloat = (stlFloat32)aValue;

    stlCopy4Bytes( aTargetValuePtr, &sFloat );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, 4, STL_FALSE, aReturn );

    return STL_SUCCESS;
}

// Fixes the source width so that the image goes through the one-byte case of zlvReadInteger.
// Everything else, including the read-offset test and the length check, is the same as for the
// integer members.
#define ZLV_BOOLEAN_MEMBER( aName, aCall )  ZLV_INTEGER_MEMBER( aName, DTL_BOOLEAN_SIZE, aCall )

// The members below reuse the integer workers wherever 1 and 0 need no special form, and both
// values lie within every integer range, so those range tests pass. SQL_C_NUMERIC gets precision
// 1, enough for a single digit. The binary members hand out the server's byte as it is and not the
// value read from it: a byte of 2 counts as FALSE for the other targets but is copied as 2. No
// interval members are generated for this source.
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCChar,
                    zlvBooleanToChar( sValue, STL_FALSE, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCLongVarChar,
                    zlvBooleanToChar( sValue, STL_TRUE, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCWchar,
                    zlvBooleanToWchar( sValue, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCBinary,
                    zlvImageToBinary( STL_FALSE, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCLongVarBinary,
                    zlvImageToBinary( STL_TRUE, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCNumeric,
                    zlvIntegerToNumeric( sValue, 1, aStmt, ZLV_ARGS_FIXED, ZLV_ARGS_TAIL ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCBit,
                    zlvIntegerToInteger( sValue, &gZlvRangeBit, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCBoolean,
                    zlvIntegerToInteger( sValue, &gZlvRangeBit, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCUTinyInt,
                    zlvIntegerToInteger( sValue, &gZlvRangeUTinyInt, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCSTinyInt,
                    zlvIntegerToInteger( sValue, &gZlvRangeSTinyInt, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCUShort,
                    zlvIntegerToInteger( sValue, &gZlvRangeUShort, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCSShort,
                    zlvIntegerToInteger( sValue, &gZlvRangeSShort, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCULong,
                    zlvIntegerToInteger( sValue, &gZlvRangeULong, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCSLong,
                    zlvIntegerToInteger( sValue, &gZlvRangeSLong, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCUBigInt,
                    zlvIntegerToInteger( sValue, &gZlvRangeUBigInt, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCSBigInt,
                    zlvIntegerToInteger( sValue, &gZlvRangeSBigInt, ZLV_ARGS_FIXED, aReturn, aErrorStack ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCFloat,
                    zlvBooleanToFloat( sValue, ZLV_ARGS_FIXED, aReturn ) )
ZLV_BOOLEAN_MEMBER( zlvSqlBooleanToCDouble,
                    zlvIntegerToDouble( sValue, ZLV_ARGS_FIXED, aReturn ) )
