/*
 * dtlDataType.cpp: the type catalogue and the checks made against it.
 */
#include <dtd.h>

// Marks a table cell that has no meaning for the type in that row, such as a length for DATE. It
// must stay distinct from real limits, because 0 is a genuine minimum for scales and fractional
// digits.
#define NA  DTL_NOT_APPLICABLE
// The same marker cast to 32 bits for the precision, scale, fraction and leading columns of
// gDataTypeDefinition; the three length columns take the uncast NA.
#define NA32  ( (stlInt32)DTL_NOT_APPLICABLE )

// Indexed directly by type id, so the rows must keep the order of the dtlDataType values. Both
// interval types share one word here, so a message built from this table cannot tell them apart;
// gDataTypeDefinition holds their distinct names. The longest entry, TIMESTAMP WITHOUT TIME ZONE,
// needs 28 bytes with its terminator, which DTL_DATA_TYPE_NAME_MAX_SIZE has to cover.
const stlChar dtlDataTypeName[DTL_TYPE_MAX][DTL_DATA_TYPE_NAME_MAX_SIZE] =
{
    "BOOLEAN",
    "NATIVE_SMALLINT",
    "NATIVE_INTEGER",
    "NATIVE_BIGINT",
    "NATIVE_REAL",
    "NATIVE_DOUBLE",
    "FLOAT",
    "NUMBER",
    "DECIMAL",
    "CHARACTER",
    "CHARACTER VARYING",
    "CHARACTER LONG VARYING",
    "CHARACTER LARGE OBJECT",
    "BINARY",
    "BINARY VARYING",
    "BINARY LONG VARYING",
    "BINARY LARGE OBJECT",
    "DATE",
    "TIME WITHOUT TIME ZONE",
    "TIMESTAMP WITHOUT TIME ZONE",
    "TIME WITH TIME ZONE",
    "TIMESTAMP WITH TIME ZONE",
    "INTERVAL",                 /* messages about intervals print this word */
    "INTERVAL",
    "ROWID"
};

// Short names in the same id order. Unlike dtlDataTypeName, this table separates the two
// intervals, as INTERVAL_YM and INTERVAL_DS.
const stlChar dtlDataTypeNameForDumpFunc[DTL_TYPE_MAX][DTL_DATA_TYPE_DUMP_NAME_MAX_SIZE] =
{
    "BOOLEAN", "NATIVE_SMALLINT", "NATIVE_INTEGER", "NATIVE_BIGINT", "NATIVE_REAL",
    "NATIVE_DOUBLE", "FLOAT", "NUMBER", "DECIMAL", "CHAR", "VARCHAR", "LONG VARCHAR",
    "CLOB", "BINARY", "VARBINARY", "LONG VARBINARY", "BLOB", "DATE", "TIME", "TIMESTAMP",
    "TIME_TZ", "TIMESTAMP_TZ", "INTERVAL_YM", "INTERVAL_DS", "ROWID"
};

// Indexed by length unit: 0 is N/A, 1 CHARACTERS, 2 OCTETS. The domain rows for CHARACTER and
// CHARACTER VARYING accept units 1 to 2, so these positions and those limits must change together.
const stlChar * const gDtlLengthUnitString[DTL_STRING_LENGTH_UNIT_MAX] =
{
    "N/A", "CHARACTERS", "OCTETS"
};

// Indexed by interval indicator, from 0 for N/A to 13 for MINUTE TO SECOND. Single fields take 1
// to 6 and ranges 7 to 13; the interval rows of gDataTypeInfoDomain use 1 and 13 as their ends.
const stlChar * const gDtlIntervalIndicatorString[DTL_INTERVAL_INDICATOR_MAX] =
{
    "N/A", "YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND", "YEAR TO MONTH",
    "DAY TO HOUR", "DAY TO MINUTE", "DAY TO SECOND", "HOUR TO MINUTE", "HOUR TO SECOND",
    "MINUTE TO SECOND"
};

// Two-letter forms in the same order as gDtlIntervalIndicatorString. MI is MINUTE because MM is
// already MONTH, and MS stands for MINUTE TO SECOND, not milliseconds.
const stlChar * const gDtlIntervalIndicatorStringForDump[DTL_INTERVAL_INDICATOR_MAX] =
{
    "N/A", "YY", "MM", "DD", "HH", "MI", "SS", "YM", "DH", "DM", "DS", "HM", "HS", "MS"
};

// One row per type, and the first column repeats the row's own index, so a new type must be
// inserted at its id. Precision is counted in the row's radix: NATIVE_SMALLINT has 15 binary
// digits (16 bits less the sign), while NUMBER has 38 decimal digits. NUMBER has no default scale
// and the two VARYING types have no default length, which the marker shows.
const dtlDataTypeDefinition gDataTypeDefinition[DTL_TYPE_MAX] =
{
    /* id, concise, verbose, name, length max/min/def, searchable, radix,
       precision max/min/def, scale max/min/def, fraction max/min/def, leading max/min/def, flag */
    { 0, 16, 16, "BOOLEAN", NA, NA, NA, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 1, 5, 5, "NATIVE_SMALLINT", NA, NA, NA, 3, 2, 15, 15, 15, 0, 0, 0, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 2, 4, 4, "NATIVE_INTEGER", NA, NA, NA, 3, 2, 31, 31, 31, 0, 0, 0, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 3, -5, -5, "NATIVE_BIGINT", NA, NA, NA, 3, 2, 63, 63, 63, 0, 0, 0, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 4, 7, 7, "NATIVE_REAL", NA, NA, NA, 3, 2, 23, 23, 23, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 5, 8, 8, "NATIVE_DOUBLE", NA, NA, NA, 3, 2, 52, 52, 52, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 6, 6, 6, "FLOAT", NA, NA, NA, 3, 2, 126, 1, 126, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 7, 2, 2, "NUMBER", NA, NA, NA, 3, 10, 38, 1, 38, 127, -84, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 8, 3, 3, "DECIMAL", NA, NA, NA, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 0 },
    { 9, 1, 1, "CHARACTER", 2000, 1, 1, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 10, 12, 12, "CHARACTER VARYING", 4000, 1, NA, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 11, -1, -1, "CHARACTER LONG VARYING", 104857600, 1, 104857600, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 0 },
    { 12, 40, 2005, "CHARACTER LARGE OBJECT", NA, NA, NA, 0, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 0 },
    { 13, -2, -2, "BINARY", 2000, 1, 1, 2, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 14, -3, -3, "BINARY VARYING", 4000, 1, NA, 2, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 15, -4, -4, "BINARY LONG VARYING", 104857600, 1, 104857600, 2, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 0 },
    { 16, 30, 2004, "BINARY LARGE OBJECT", NA, NA, NA, 0, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 0 },
    { 17, 91, 91, "DATE", NA, NA, NA, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 1 },
    { 18, 92, 92, "TIME WITHOUT TIME ZONE", NA, NA, NA, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, 6, 0, 6, NA32, NA32, NA32, 1 },
    { 19, 93, 93, "TIMESTAMP WITHOUT TIME ZONE", NA, NA, NA, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, 6, 0, 6, NA32, NA32, NA32, 1 },
    { 20, 94, 92, "TIME WITH TIME ZONE", NA, NA, NA, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, 6, 0, 6, NA32, NA32, NA32, 1 },
    { 21, 95, 93, "TIMESTAMP WITH TIME ZONE", NA, NA, NA, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, 6, 0, 6, NA32, NA32, NA32, 1 },
    { 22, 100, 10, "INTERVAL YEAR TO MONTH", NA, NA, NA, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, 6, 0, 6, 6, 2, 2, 1 },
    { 23, 100, 10, "INTERVAL DAY TO SECOND", NA, NA, NA, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, 6, 0, 6, 6, 2, 2, 1 },
    { 24, -101, -8, "ROWID", NA, NA, NA, 3, 0, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, NA32, 1 }
};

/* {min precision, min scale, min unit, min indicator}, {max ...} */
#define DTD_DOMAIN_NONE  { { NA, NA, 0, 0 }, { NA, NA, 0, 0 } }

// The limits that dtlVaildateDataTypeInfo enforces, again one row per type id. The first number
// changes meaning with the type: binary digits for FLOAT, length for strings, fractional digits
// for times and leading digits for intervals; the second is the scale or the fractional digits of
// an interval. The limits repeat those in gDataTypeDefinition, such as 1 to 38 for NUMBER, so both
// tables must be edited together.
const dtlDataTypeInfoDomain gDataTypeInfoDomain[DTL_TYPE_MAX] =
{
    DTD_DOMAIN_NONE,                                        /* BOOLEAN */
    DTD_DOMAIN_NONE,                                        /* NATIVE_SMALLINT */
    DTD_DOMAIN_NONE,                                        /* NATIVE_INTEGER */
    DTD_DOMAIN_NONE,                                        /* NATIVE_BIGINT */
    DTD_DOMAIN_NONE,                                        /* NATIVE_REAL */
    DTD_DOMAIN_NONE,                                        /* NATIVE_DOUBLE */
    { { 1, NA, 0, 0 }, { 126, NA, 0, 0 } },                 /* FLOAT */
    { { 1, -84, 0, 0 }, { 38, 127, 0, 0 } },                /* NUMBER */
    DTD_DOMAIN_NONE,                                        /* DECIMAL */
    { { 1, NA, 1, 0 }, { 2000, NA, 2, 0 } },                /* CHARACTER */
    { { 1, NA, 1, 0 }, { 4000, NA, 2, 0 } },                /* CHARACTER VARYING */
    { { 104857600, NA, 2, 0 }, { 104857600, NA, 2, 0 } },   /* CHARACTER LONG VARYING */
    DTD_DOMAIN_NONE,                                        /* CLOB */
    { { 1, NA, 0, 0 }, { 2000, NA, 0, 0 } },                /* BINARY */
    { { 1, NA, 0, 0 }, { 4000, NA, 0, 0 } },                /* BINARY VARYING */
    { { 104857600, NA, 0, 0 }, { 104857600, NA, 0, 0 } },   /* BINARY LONG VARYING */
    DTD_DOMAIN_NONE,                                        /* BLOB */
    DTD_DOMAIN_NONE,                                        /* DATE */
    { { 0, NA, 0, 0 }, { 6, NA, 0, 0 } },                   /* TIME */
    { { 0, NA, 0, 0 }, { 6, NA, 0, 0 } },                   /* TIMESTAMP */
    { { 0, NA, 0, 0 }, { 6, NA, 0, 0 } },                   /* TIME WITH TIME ZONE */
    { { 0, NA, 0, 0 }, { 6, NA, 0, 0 } },                   /* TIMESTAMP WITH TIME ZONE */
    { { 2, NA, 0, 1 }, { 6, NA, 0, 13 } },                  /* INTERVAL YEAR TO MONTH */
    { { 2, 0, 0, 1 }, { 6, 6, 0, 13 } },                    /* INTERVAL DAY TO SECOND */
    DTD_DOMAIN_NONE                                         /* ROWID */
};

// Largest value image in bytes by type id. CHARACTER and CHARACTER VARYING work out to four bytes
// a character (2000 gives 8000, 4000 gives 16000), and the two bounded binaries have one byte more
// than their maximum length. The 21 for NUMBER is one more than the 20 digit bytes that
// dtlNumericDigitSize gives for precision 38. DECIMAL and the large objects, which validation
// refuses, have 0.
const stlInt32 dtlDataTypeMaxBufferSize[DTL_TYPE_MAX] =
{
    1, 2, 4, 8, 4, 8, 21, 21, 0, 8000, 16000, 2147483647, 0, 2001, 4001, 2147483647, 0,
    8, 8, 8, 12, 12, 8, 16, 16
};

// Widest text of each type in characters, with the marker where no figure is given, as for the
// binaries. BIGINT needs 20 for a sign and 19 digits, and NUMBER 45, which is 38 + 7 as in
// dtlGetDisplaySize. The two are not interchangeable: BOOLEAN is 5 here, the length of FALSE, but
// 6 there.
const stlInt64 dtlDataTypeToCharacterTypeMaxCharacterSize[DTL_TYPE_MAX] =
{
    5, 6, 11, 20, 12, 22, 45, 45, NA, 2000, 4000, 104857600, NA, NA, NA, NA, NA,
    560, 560, 560, 560, 560, 10, 23, 23
};

// Nonzero for four types, ids 20 to 23: the two with a time zone and the two intervals, at 4 each.
// Like the other tables it is read by position, so a new type needs its own entry here.
const stlInt32 gDtlCompValueIgnoreSize[DTL_TYPE_MAX] =
{
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 0
};

// Binary digits carried by a decimal precision, at about 3.32 bits (the base 2 logarithm of 10)
// for each digit: 4 digits give 13, 38 give 126. Entry 0 only keeps the index equal to the
// precision. dtlBinaryToDecimalPrecision is the inverse of this table, so a change here has to be
// carried over there.
const stlInt32 dtlDecimalToBinaryPrecision[DTL_NUMERIC_MAX_PRECISION + 1] =
{
    0, 3, 6, 9, 13, 16, 19, 23, 26, 29, 33, 36, 39, 43, 46, 49, 53, 56, 59, 63,
    66, 69, 73, 76, 79, 83, 86, 89, 93, 96, 99, 103, 106, 109, 113, 116, 119, 123, 126
};

/* digit bytes of a NUMERIC image for a decimal precision: p/2 + 1 */
const stlInt32 dtlNumericDigitSize[DTL_NUMERIC_MAX_PRECISION + 1] =
{
    1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10,
    11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19, 20
};

/* binary precision b -> the smallest decimal precision d with dtlDecimalToBinaryPrecision[d] >= b */
const stlInt32 dtlBinaryToDecimalPrecision[DTL_FLOAT_MAX_PRECISION + 1] =
{
    0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5,
    5, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10,
    10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 15,
    15, 15, 16, 16, 16, 16, 17, 17, 17, 18, 18, 18, 19, 19, 19, 19,
    20, 20, 20, 21, 21, 21, 22, 22, 22, 22, 23, 23, 23, 24, 24, 24,
    25, 25, 25, 25, 26, 26, 26, 27, 27, 27, 28, 28, 28, 28, 29, 29,
    29, 30, 30, 30, 31, 31, 31, 31, 32, 32, 32, 33, 33, 33, 34, 34,
    34, 34, 35, 35, 35, 36, 36, 36, 37, 37, 37, 37, 38, 38, 38
};

// Prepares a value header without touching mValue: the caller must attach storage of at least
// aBufferSize bytes itself. The type id is stored unchecked; the dispatchers and
// dtlIsValidDataValue test it later.
void dtlInitDataValue( dtlDataType aType, stlInt32 aBufferSize, dtlDataValue * aValue )
{
    // The dispatchers that take a whole value, such as dtlToStringDataValue, choose their routine
    // from this field.
    aValue->mType       = aType;
    aValue->mBufferSize = aBufferSize;
    // Length 0 means no content yet, a state that dtlIsValidDataValue accepts for every known
    // type.
    aValue->mLength     = 0;
}

// Relies on the order of the ids: everything up to NATIVE_DOUBLE (0 to 5, BOOLEAN included) counts
// as static, plus ROWID at the far end. Dates, times and intervals do not, although their images
// are small. An id beyond the catalogue yields STL_FALSE rather than an error.
stlStatus dtlIsStaticType( dtlDataType aType, stlBool * aIsStatic, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    *aIsStatic = ( ( aType <= DTL_TYPE_NATIVE_DOUBLE ) || ( aType == DTL_TYPE_ROWID ) ) ? STL_TRUE : STL_FALSE;
    return STL_SUCCESS;
}

/* The widest text of a datetime under the vector's compiled format of the type. */
static stlInt32 dtlGetDateTimeDisplaySize( dtlDataType aType, dtlFuncVector * aVectorFunc, void * aVectorArg )
{
    // Stays NULL if the vector has no compiled format to offer, and the final return turns that
    // into 0.
    dtlDateTimeFormatInfo * sFormatInfo = NULL;

    // The format belongs to the vector, so without one no width can be worked out; 0 tells the
    // caller that it is unknown.
    if( aVectorFunc == NULL )
    {
        return 0;
    }
    switch( aType )
    {
        case DTL_TYPE_DATE:
            sFormatInfo = aVectorFunc->mGetDateFormatInfoFunc( aVectorArg );
            break;
        case DTL_TYPE_TIME:
            sFormatInfo = aVectorFunc->mGetTimeFormatInfoFunc( aVectorArg );
            break;
        case DTL_TYPE_TIMESTAMP:
            sFormatInfo = aVectorFunc->mGetTimestampFormatInfoFunc( aVectorArg );
            break;
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
            sFormatInfo = aVectorFunc->mGetTimeWithTimeZoneFormatInfoFunc( aVectorArg );
            break;
        // Reached for TIMESTAMP WITH TIME ZONE, the one datetime type left: dtlGetDisplaySize
        // calls this helper for the five datetime types alone.
        default:
            sFormatInfo = aVectorFunc->mGetTimestampWithTimeZoneFormatInfoFunc( aVectorArg );
            break;
    }
    return ( sFormatInfo != NULL ) ? sFormatInfo->mMaxResultLength : 0;
}

// Gives the number of characters needed to show any value of a type. aPrecision is read by type:
// binary digits for FLOAT, leading digits for intervals, length for strings. Apart from FLOAT's
// table index the arguments are not checked, so they should already have passed
// dtlVaildateDataTypeInfo. A result of 0 means no width is known, as for DECIMAL, the large
// objects and datetimes without a vector.
stlInt32 dtlGetDisplaySize( dtlDataType            aType,
                            stlInt64               aPrecision,
                            stlInt64               aScale,
                            dtlIntervalIndicator   aIntervalIndicator,
                            dtlFuncVector        * aVectorFunc,
                            void                 * aVectorArg )
{
    stlInt64 sLeading;

    switch( aType )
    {
        case DTL_TYPE_BOOLEAN:
        case DTL_TYPE_NATIVE_SMALLINT:
            // Six characters hold -32768, the longest SMALLINT; BOOLEAN shares the figure.
            return 6;
        case DTL_TYPE_NATIVE_INTEGER:
            // Ten digits and a sign, as in -2147483648.
            return 11;
        case DTL_TYPE_NATIVE_BIGINT:
            // Nineteen digits and a sign, as in -9223372036854775808.
            return 20;
        case DTL_TYPE_NATIVE_REAL:
            return 12;
        case DTL_TYPE_NATIVE_DOUBLE:
            return 22;
        case DTL_TYPE_FLOAT:
            /* a precision outside the table has no decimal width */
            if( ( aPrecision < 0 ) || ( aPrecision > DTL_FLOAT_MAX_PRECISION ) )
            {
                return 0;
            }
            // The binary precision is first turned into decimal digits, then 7 is added for the
            // other characters. Precision 24 maps to 8 digits and gives 15; the maximum of 126
            // maps to 38 and gives 45.
            return dtlBinaryToDecimalPrecision[aPrecision] + 7;
        case DTL_TYPE_NUMBER:
            // The precision is already decimal here, so no lookup is needed: 38 gives 45, the same
            // as the widest FLOAT.
            return (stlInt32)( aPrecision + 7 );
        case DTL_TYPE_CHAR:
        case DTL_TYPE_VARCHAR:
            // The declared length is returned as it stands. The length unit is not a parameter, so
            // a length in OCTETS gives the same number as one in CHARACTERS.
            return (stlInt32)aPrecision;
        case DTL_TYPE_BINARY:
        case DTL_TYPE_VARBINARY:
            // Two characters for each byte, as in hexadecimal text: BINARY(2000) needs 4000.
            return (stlInt32)( aPrecision * 2 );
        case DTL_TYPE_LONGVARCHAR:
        case DTL_TYPE_LONGVARBINARY:
            // The long types are treated as unbounded, so the largest 32-bit value is returned. A
            // caller must not allocate a buffer of this size blindly.
            return STL_INT32_MAX;
        case DTL_TYPE_DATE:
        case DTL_TYPE_TIME:
        case DTL_TYPE_TIMESTAMP:
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
        case DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE:
            return dtlGetDateTimeDisplaySize( aType, aVectorFunc, aVectorArg );
        case DTL_TYPE_INTERVAL_YEAR_TO_MONTH:
            // The 4 covers a sign, the hyphen and two month digits. Without a stated precision the
            // maximum of 6 leading digits is assumed, hence 6 + 4 = 10.
            return ( aPrecision == DTL_NOT_APPLICABLE ) ? 10 : (stlInt32)( aPrecision + 4 );
        case DTL_TYPE_INTERVAL_DAY_TO_SECOND:
            // An unstated leading precision is taken as 6, the largest that validation accepts, so
            // the width can be too large but not too small.
            sLeading = ( aPrecision == DTL_NOT_APPLICABLE ) ? 6 : aPrecision;
            switch( aIntervalIndicator )
            {
                // The four indicators that end in seconds can carry a fraction, so the scale
                // matters to them alone.
                case DTL_INTERVAL_INDICATOR_SECOND:
                case DTL_INTERVAL_INDICATOR_DAY_TO_SECOND:
                case DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND:
                case DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND:
                    if( aScale == DTL_NOT_APPLICABLE )
                    {
                        // Same as a scale of 6: 17 is the 11 below plus six fractional digits.
                        // With 6 leading digits this gives 23, the figure in
                        // dtlDataTypeToCharacterTypeMaxCharacterSize.
                        return (stlInt32)( sLeading + 17 );
                    }
                    // The 10 covers a sign and a tail such as " 12:34:56"; a nonzero scale adds
                    // its digits and the decimal point. Leading 2 with scale 3 gives 2 + 3 + 11 =
                    // 16, while scale 0 has no point and gives 12.
                    return (stlInt32)( ( aScale > 0 ) ? ( sLeading + aScale + 11 ) : ( sLeading + 10 ) );
                default:
                    // Intervals without a seconds field use the full width of a day and time
                    // without fraction, so shorter ones such as DAY get room to spare.
                    return (stlInt32)( sLeading + 10 );
            }
        case DTL_TYPE_ROWID:
            return DTL_ROWID_TO_STRING_LENGTH;
        default:
            return 0;
    }
}

// Pushes the error and returns STL_FAILURE, so a check can report and leave in one return
// statement. The type id indexes the name table, so it must already be known to be in range.
static stlStatus dtlPushOutOfRange( stlInt32        aErrorCode,
                                    dtlDataType     aType,
                                    stlInt64        aValue,
                                    stlInt64        aMin,
                                    stlInt64        aMax,
                                    stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack,
                  dtlDataTypeName[aType], aValue, aMin, aMax );
    return STL_FAILURE;
}

// Both ends are allowed. DTL_NOT_APPLICABLE gets no special treatment and is compared as a plain
// number, so callers that permit it must test for it first.
static stlBool dtlIsOutside( stlInt64 aValue, stlInt64 aMin, stlInt64 aMax )
{
    return ( aValue < aMin ) || ( aValue > aMax );
}

// Checks the declared parameters of a type against its row in gDataTypeInfoDomain and stops at the
// first violation, so at most one error is pushed per call. Only parameters that mean something
// for the type are looked at; a stray scale on a CHARACTER, for example, is ignored.
stlStatus dtlVaildateDataTypeInfo( dtlDataType            aType,
                                   stlInt64               aPrecision,
                                   stlInt64               aScale,
                                   dtlStringLengthUnit    aStringUnit,
                                   dtlIntervalIndicator   aIntervalIndicator,
                                   stlErrorStack        * aErrorStack )
{
    const dtlDataTypeInfo * sMin;
    const dtlDataTypeInfo * sMax;

    // Must come first, because the id indexes both the domain table and the name table below. The
    // message carries the number itself, as no name exists for it.
    if( aType >= DTL_TYPE_MAX )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_TYPE_OUT_OF_RANGE, NULL, aErrorStack,
                      (stlInt32)aType, 0, DTL_TYPE_MAX - 1 );
        return STL_FAILURE;
    }

    sMin = &gDataTypeInfoDomain[aType].mMinInfo;
    sMax = &gDataTypeInfoDomain[aType].mMaxInfo;

    switch( aType )
    {
        // These types have catalogue rows so that the ids stay contiguous, but no column or value
        // may be declared with them. They are refused before any parameter is read.
        case DTL_TYPE_DECIMAL:
        case DTL_TYPE_CLOB:
        case DTL_TYPE_BLOB:
            stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NOT_SUPPORTED_TYPE, NULL, aErrorStack,
                          dtlDataTypeName[aType] );
            return STL_FAILURE;

        case DTL_TYPE_FLOAT:
        case DTL_TYPE_BINARY:
        case DTL_TYPE_VARBINARY:
        case DTL_TYPE_TIME:
        case DTL_TYPE_TIMESTAMP:
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
        case DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE:
            // One test serves seven types because each keeps its single limit in mArgNum1: 1 to
            // 126 binary digits for FLOAT, 1 to 2000 or 4000 bytes for the binaries, 0 to 6
            // fractional digits for the times.
            if( dtlIsOutside( aPrecision, sMin->mArgNum1, sMax->mArgNum1 ) )
            {
                return dtlPushOutOfRange( DTL_ERRCODE_PRECISION_OUT_OF_RANGE, aType, aPrecision,
                                          sMin->mArgNum1, sMax->mArgNum1, aErrorStack );
            }
            break;

        case DTL_TYPE_NUMBER:
            if( dtlIsOutside( aPrecision, sMin->mArgNum1, sMax->mArgNum1 ) )
            {
                return dtlPushOutOfRange( DTL_ERRCODE_PRECISION_OUT_OF_RANGE, aType, aPrecision,
                                          sMin->mArgNum1, sMax->mArgNum1, aErrorStack );
            }
            // A NUMBER may be declared without a scale, so the marker is let through. Otherwise
            // -84 to 127 is allowed, independently of the precision: NUMBER(5, 10) passes.
            if( ( aScale != DTL_NOT_APPLICABLE ) && dtlIsOutside( aScale, sMin->mArgNum2, sMax->mArgNum2 ) )
            {
                return dtlPushOutOfRange( DTL_ERRCODE_SCALE_OUT_OF_RANGE, aType, aScale,
                                          sMin->mArgNum2, sMax->mArgNum2, aErrorStack );
            }
            break;

        case DTL_TYPE_CHAR:
        case DTL_TYPE_VARCHAR:
            if( dtlIsOutside( aPrecision, sMin->mArgNum1, sMax->mArgNum1 ) )
            {
                return dtlPushOutOfRange( DTL_ERRCODE_PRECISION_OUT_OF_RANGE, aType, aPrecision,
                                          sMin->mArgNum1, sMax->mArgNum1, aErrorStack );
            }
            // Unit 0 (N/A) fails here: a character length means nothing until it is known whether
            // it counts characters or bytes.
            if( dtlIsOutside( aStringUnit, sMin->mStringLengthUnit, sMax->mStringLengthUnit ) )
            {
                stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_LENGTH_UNIT_OUT_OF_RANGE, NULL, aErrorStack,
                              dtlDataTypeName[aType], aStringUnit,
                              sMin->mStringLengthUnit, sMax->mStringLengthUnit );
                return STL_FAILURE;
            }
            break;

        case DTL_TYPE_INTERVAL_YEAR_TO_MONTH:
        case DTL_TYPE_INTERVAL_DAY_TO_SECOND:
            // For intervals the precision is that of the leading field, 2 to 6, and it has its own
            // error code so that it is not mistaken for the fractional one.
            if( dtlIsOutside( aPrecision, sMin->mArgNum1, sMax->mArgNum1 ) )
            {
                return dtlPushOutOfRange( DTL_ERRCODE_LEADING_PRECISION_OUT_OF_RANGE, aType, aPrecision,
                                          sMin->mArgNum1, sMax->mArgNum1, aErrorStack );
            }
            // The type test is needed because the YEAR TO MONTH row has no scale limits, only the
            // marker, and a comparison with that would be meaningless. DAY TO SECOND allows 0 to 6
            // or no stated scale.
            if( ( aType == DTL_TYPE_INTERVAL_DAY_TO_SECOND ) &&
                ( aScale != DTL_NOT_APPLICABLE ) &&
                dtlIsOutside( aScale, sMin->mArgNum2, sMax->mArgNum2 ) )
            {
                return dtlPushOutOfRange( DTL_ERRCODE_FRACTIONAL_PRECISION_OUT_OF_RANGE, aType, aScale,
                                          sMin->mArgNum2, sMax->mArgNum2, aErrorStack );
            }
            // Accepts 1 to 13, so an interval without an indicator (0) is refused.
            if( dtlIsOutside( aIntervalIndicator, sMin->mIntervalIndicator, sMax->mIntervalIndicator ) )
            {
                stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERVAL_INDICATOR_OUT_OF_RANGE, NULL,
                              aErrorStack, dtlDataTypeName[aType], aIntervalIndicator,
                              sMin->mIntervalIndicator, sMax->mIntervalIndicator );
                return STL_FAILURE;
            }
            break;

        // BOOLEAN, the native numbers, DATE, ROWID and the two long types pass here with whatever
        // parameters they were given.
        default:
            break;
    }

    return STL_SUCCESS;
}

// A plain yes or no without an error stack. Content is examined for TIME alone; for other
// supported types STL_TRUE says no more than that the id is known.
stlBool dtlIsValidDataValue( const dtlDataValue * aValue )
{
    stlInt64 sTime;

    if( ( aValue == NULL ) || ( aValue->mType >= DTL_TYPE_MAX ) )
    {
        return STL_FALSE;
    }
    // Tested before the type switch, so an empty value is valid even for DECIMAL or a large
    // object, and mValue is not read.
    if( aValue->mLength == 0 )
    {
        return STL_TRUE;
    }

    switch( aValue->mType )
    {
        case DTL_TYPE_DECIMAL:
        case DTL_TYPE_CLOB:
        case DTL_TYPE_BLOB:
            return STL_FALSE;
        case DTL_TYPE_TIME:
            /* an image of another length is no TIME */
            if( aValue->mLength != DTL_TIME_SIZE )
            {
                return STL_FALSE;
            }
            // Copied into a local instead of read through a cast pointer, because mValue need not
            // be aligned for a 64-bit integer. The length test above guards this read.
            stlMemmove( &sTime, aValue->mValue, sizeof( sTime ) );
            // The limit is one day in microseconds less one: 86400 * 1000000 - 1, that is
            // 23:59:59.999999.
            return ( sTime <= STL_INT64_C( 86399999999 ) ) ? STL_TRUE : STL_FALSE;
        default:
            return STL_TRUE;
    }
}

// The cast to unsigned lets one comparison reject both sides: -1 becomes the largest 64-bit value
// and fails just as 2 does. The verdict is returned through aIsValid; the status is success either
// way.
stlStatus dtlValidateBoolean( stlInt64 aValue, stlBool * aIsValid, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    *aIsValid = ( (stlUInt64)aValue <= 1 ) ? STL_TRUE : STL_FALSE;
    return STL_SUCCESS;
}

// Hands out the next piece of a fixed block by moving mCurrAddr forward. Pieces cannot be returned
// one by one, and the allocator is changed without a lock, so threads must not share it unguarded.
// On failure neither *aAddr nor the allocator changes and no error is pushed, so the caller has to
// report it.
stlStatus dtlAllocMem( dtlAllocator * aAllocator, stlInt32 aSize, void ** aAddr )
{
    // Widened before rounding, so that a size near the 32-bit maximum does not overflow. With an
    // 8-byte default alignment, 13 bytes take 16.
    stlInt64 sSize = STL_ALIGN_DEFAULT( (stlInt64)aSize );
    stlInt64 sLeft = ( (stlChar *)aAllocator->mStartAddr + aAllocator->mTotalSize ) -
                     (stlChar *)aAllocator->mCurrAddr;

    // The rounded size is compared, so a request can fail although its exact size would still fit.
    // A size of 0 succeeds and returns the current address, which the next call then returns too.
    if( ( aSize < 0 ) || ( sSize > sLeft ) )
    {
        return STL_FAILURE;
    }

    *aAddr = aAllocator->mCurrAddr;
    // Moving by the rounded size keeps the next address aligned, provided that the block itself
    // started aligned.
    aAllocator->mCurrAddr = (stlChar *)aAllocator->mCurrAddr + sSize;

    return STL_SUCCESS;
}
