/*
 * vpgTypes.cpp: the data-type layer's values as PostgreSQL keeps them.
 *
 * Every rule is the library's: text through its setters and renderers,
 * comparison through its conversion pairs (dtlCompOperArgType) and built-ins
 * (dtlCompOperArg2FuncList), casts through its matrix (dtlCastFunctionList),
 * NUMBER arithmetic through dtfNumeric, a point in time moved through its
 * adjustments and broken-down time.  What the module adds is how the
 * values are held: the modifiers, the wire images and which comparisons may
 * share an index (see the family table below).
 */
#include <cstring>
#include <vpgTypes.h>
#include <dtdDateTime.h>

/*
 * The families: comparisons that are transitive across their types, so that
 * PostgreSQL may sort, index and hash them together.  A DOUBLE meets a NUMBER
 * at 15 digits and an INTEGER as a double, a CHARACTER meets a CHARACTER
 * blank-padded but a CHARACTER VARYING as it is: those pairs keep their
 * operators but no family.
 */
const vpgTypeDef gVpgTypes[VPG_TYPE_COUNT] =
{
    { "number", "vel_rules.\"NUMBER\"", DTL_TYPE_NUMBER, -1, STL_FALSE, "int4", "main", "number",
      "vel_number_ops", STL_TRUE },
    { "real", "vel_rules.\"NATIVE_REAL\"", DTL_TYPE_NATIVE_REAL, 4, STL_TRUE, "int4", "plain", NULL,
      "vel_native_float_ops", STL_TRUE },
    { "double", "vel_rules.\"NATIVE_DOUBLE\"", DTL_TYPE_NATIVE_DOUBLE, 8, STL_TRUE, "double", "plain", NULL,
      "vel_native_float_ops", STL_TRUE },
    { "char", "vel_rules.\"CHARACTER\"", DTL_TYPE_CHAR, -1, STL_FALSE, "int4", "extended", "length",
      "vel_character_ops", STL_TRUE },
    { "varchar", "vel_rules.\"CHARACTER VARYING\"", DTL_TYPE_VARCHAR, -1, STL_FALSE, "int4", "extended", "length",
      "vel_character_varying_ops", STL_TRUE },
    { "longvarchar", "vel_rules.\"CHARACTER LONG VARYING\"", DTL_TYPE_LONGVARCHAR, -1, STL_FALSE, "int4",
      "extended", NULL, "vel_character_varying_ops", STL_TRUE },
    { "binary", "vel_rules.\"BINARY\"", DTL_TYPE_BINARY, -1, STL_FALSE, "int4", "extended", "octets",
      "vel_binary_ops", STL_TRUE },
    { "varbinary", "vel_rules.\"BINARY VARYING\"", DTL_TYPE_VARBINARY, -1, STL_FALSE, "int4", "extended", "octets",
      "vel_binary_varying_ops", STL_TRUE },
    { "longvarbinary", "vel_rules.\"BINARY LONG VARYING\"", DTL_TYPE_LONGVARBINARY, -1, STL_FALSE, "int4",
      "extended", NULL, "vel_binary_varying_ops", STL_TRUE },
    { "date", "vel_rules.\"DATE\"", DTL_TYPE_DATE, 8, STL_TRUE, "double", "plain", NULL, "vel_datetime_ops",
      STL_TRUE },
    { "time", "vel_rules.\"TIME WITHOUT TIME ZONE\"", DTL_TYPE_TIME, 8, STL_TRUE, "double", "plain", "fraction",
      "vel_time_ops", STL_TRUE },
    { "timestamp", "vel_rules.\"TIMESTAMP WITHOUT TIME ZONE\"", DTL_TYPE_TIMESTAMP, 8, STL_TRUE, "double", "plain",
      "fraction", "vel_datetime_ops", STL_TRUE },
    { "timetz", "vel_rules.\"TIME WITH TIME ZONE\"", DTL_TYPE_TIME_WITH_TIME_ZONE, 12, STL_FALSE, "double",
      "plain", "fraction", "vel_time_ops", STL_TRUE },
    { "timestamptz", "vel_rules.\"TIMESTAMP WITH TIME ZONE\"", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, 12, STL_FALSE,
      "double", "plain", "fraction", "vel_datetime_ops", STL_TRUE },
    { "iym", "vel_rules.\"INTERVAL YEAR TO MONTH\"", DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 8, STL_FALSE, "int4",
      "plain", "year_month", "vel_interval_year_to_month_ops", STL_TRUE },
    { "ids", "vel_rules.\"INTERVAL DAY TO SECOND\"", DTL_TYPE_INTERVAL_DAY_TO_SECOND, 16, STL_FALSE, "double",
      "plain", "day_second", "vel_interval_day_to_second_ops", STL_TRUE },
    /*
     * PostgreSQL's own: their rules are the library's where they meet each other.  An integer becomes a NUMBER
     * implicitly, exactly, which is how the library meets the two; it meets the native floating types itself.
     */
    { "bool", "pg_catalog.bool", DTL_TYPE_BOOLEAN, 1, STL_TRUE, "char", "plain", NULL, NULL, STL_TRUE },
    { "int2", "pg_catalog.int2", DTL_TYPE_NATIVE_SMALLINT, 2, STL_TRUE, "int2", "plain", NULL, NULL, STL_TRUE },
    { "int4", "pg_catalog.int4", DTL_TYPE_NATIVE_INTEGER, 4, STL_TRUE, "int4", "plain", NULL, NULL, STL_TRUE },
    { "int8", "pg_catalog.int8", DTL_TYPE_NATIVE_BIGINT, 8, STL_TRUE, "double", "plain", NULL, NULL, STL_TRUE },
    /* a text (a bound parameter) is read as the other side's type, a CHARACTER VARYING against a character value */
    { "text", "pg_catalog.text", DTL_TYPE_VARCHAR, -1, STL_FALSE, "int4", "extended", NULL, NULL, STL_TRUE },
    { "bytea", "pg_catalog.bytea", DTL_TYPE_LONGVARBINARY, -1, STL_FALSE, "int4", "extended", NULL,
      "vel_binary_varying_ops", STL_TRUE },
    /*
     * PostgreSQL's own numbers of a literal: a numeric becomes implicitly the NUMBER its text is; floating point
     * is only assigned (an implicit way beside PostgreSQL's own would leave its integers' operators ambiguous)
     */
    { "numeric", "pg_catalog.numeric", DTL_TYPE_NUMBER, -1, STL_FALSE, "int4", "main", NULL, NULL, STL_FALSE },
    { "float8", "pg_catalog.float8", DTL_TYPE_NATIVE_DOUBLE, 8, STL_TRUE, "double", "plain", NULL, NULL, STL_FALSE },
    { "float4", "pg_catalog.float4", DTL_TYPE_NATIVE_REAL, 4, STL_TRUE, "int4", "plain", NULL, NULL, STL_FALSE }
};

namespace
{

/* ------------------------------------------------------------------ session */

dtlCharacterSetID vpgSessionCharSet( void * aArgs )
{
    (void)aArgs;
    // The character set is fixed here and not asked of the host session. vpgInputRoom and
    // vpgReceive name DTL_UTF8 themselves when they size a buffer or verify received text, so a
    // change of set has to be made in those places as well as here.
    return DTL_UTF8;
}

stlInt32 vpgSessionGmtOffset( void * aArgs )
{
    (void)aArgs;
    // The offset is in seconds: vpgHashKey and vpgInstant multiply the same constant by
    // DTL_USECS_PER_SEC to bring a local value to UTC. The library gets it from this callback, so
    // both sides must keep using one constant, or a local and a zoned value that compare equal
    // would hash differently.
    return VPG_SESSION_GMT_OFFSET;
}

/* Every buffer is given its whole room beforehand: a value never grows one. */
stlStatus vpgSessionRealloc( void * aArgs, stlInt32 aSize, void ** aAddr, stlErrorStack * aErrorStack )
{
    (void)aArgs; (void)aSize; (void)aAddr;
    // The buffer belongs to the caller, who would not learn of a new address, so a request to grow
    // is answered with an error instead of memory. It reaches the caller as a failed call with the
    // same code that vpgStore pushes for a result that does not fit.
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER, NULL, aErrorStack );
    return STL_FAILURE;
}

// The variant that would also carry the old bytes over refuses in the same way, leaving the value
// as it was.
stlStatus vpgSessionReallocAndMove( void * aArgs, dtlDataValue * aValue, stlInt32 aSize, stlErrorStack * aErrorStack )
{
    (void)aArgs; (void)aValue; (void)aSize;
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER, NULL, aErrorStack );
    return STL_FAILURE;
}

// The five getters hand out the library's fixed ODBC formats, so date and time text does not
// depend on a setting that could change between two calls. vpgReceive counts on this: it renders
// an image and reads the text back, which only works while input and output share one format.
dtlDateTimeFormatInfo * vpgDateFormat( void * ) { return gDtlNLSDateFormatInfoForODBC; }
dtlDateTimeFormatInfo * vpgTimeFormat( void * ) { return gDtlNLSTimeFormatInfoForODBC; }
dtlDateTimeFormatInfo * vpgTimeTzFormat( void * ) { return gDtlNLSTimeWithTimeZoneFormatInfoForODBC; }
dtlDateTimeFormatInfo * vpgTimestampFormat( void * ) { return gDtlNLSTimestampFormatInfoForODBC; }
dtlDateTimeFormatInfo * vpgTimestampTzFormat( void * ) { return gDtlNLSTimestampWithTimeZoneFormatInfoForODBC; }

// One vector serves the whole module and is passed to the library calls that take one. It is
// zeroed storage until vpgInitialize fills it, so that function has to succeed before a value is
// read, rendered, cast or compared.
dtlFuncVector gVpgVector;
// Set only at the end of a successful vpgInitialize, so a failed start is tried again by the next
// call.
stlBool       gVpgInitialized = STL_FALSE;

/* ------------------------------------------------------------------ helpers */

inline const dtlFuncDataTypeInfo * vpgDefault( dtlDataType aType )
{
    // A plain index into the library's table: aType must be a real type. DTL_TYPE_MAX, which
    // vpgArithmetic uses for an operand that is absent, must not come here.
    return &gResultDataTypeDef[aType];
}

inline stlBool vpgIsInterval( dtlDataType aType )
{
    return ( aType == DTL_TYPE_INTERVAL_YEAR_TO_MONTH ) || ( aType == DTL_TYPE_INTERVAL_DAY_TO_SECOND );
}

inline stlBool vpgIsYearMonthIndicator( stlInt64 aIndicator )
{
    return ( aIndicator == DTL_INTERVAL_INDICATOR_YEAR ) || ( aIndicator == DTL_INTERVAL_INDICATOR_MONTH ) ||
           ( aIndicator == DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH );
}

// A range test with a hole. In the order of gVpgIndicatorWords the single fields come first (DAY 3
// to SECOND 6), then YEAR TO MONTH at 7, then the day and time ranges from 8 to 13, so 7 lies
// inside the range and has to be taken out by name.
inline stlBool vpgIsDaySecondIndicator( stlInt64 aIndicator )
{
    return ( aIndicator >= DTL_INTERVAL_INDICATOR_DAY ) && ( aIndicator < DTL_INTERVAL_INDICATOR_MAX ) &&
           ( aIndicator != DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH );
}

template <typename T> inline T vpgRead( const void * aData )
{
    // The bytes are copied out because an image may stand at an address that is not aligned for T,
    // where reading through a cast pointer would be undefined. There is no length check here:
    // aData must hold at least sizeof( T ) bytes.
    T sValue;
    std::memcpy( &sValue, aData, sizeof( T ) );
    return sValue;
}

/* The indicator an interval image carries, when it is one of its type's. */
dtlIntervalIndicator vpgImageIndicator( dtlDataType aType, const void * aData, stlInt64 aLength )
{
    // The length is compared before the struct is read, so a short image is not read past its end.
    // A wrong length and an indicator of the other interval kind both give
    // DTL_INTERVAL_INDICATOR_NA, which callers take as a sign to keep the type's default.
    if( aType == DTL_TYPE_INTERVAL_YEAR_TO_MONTH && aLength == DTL_INTERVAL_YEAR_TO_MONTH_SIZE )
    {
        stlInt32 sIndicator = vpgRead<dtlIntervalYearToMonthType>( aData ).mIndicator;
        return vpgIsYearMonthIndicator( sIndicator ) ? sIndicator : DTL_INTERVAL_INDICATOR_NA;
    }
    if( aType == DTL_TYPE_INTERVAL_DAY_TO_SECOND && aLength == DTL_INTERVAL_DAY_TO_SECOND_SIZE )
    {
        stlInt32 sIndicator = vpgRead<dtlIntervalDayToSecondType>( aData ).mIndicator;
        return vpgIsDaySecondIndicator( sIndicator ) ? sIndicator : DTL_INTERVAL_INDICATOR_NA;
    }
    return DTL_INTERVAL_INDICATOR_NA;
}

void vpgSetDefaultAttr( dtlDataType aType, dtlDataTypeAttr * aAttr )
{
    // These are the attributes of a type written without a modifier. Comparison and arithmetic
    // convert with them, so that the modifier of one operand does not cut the other.
    aAttr->mPrecision = vpgDefault( aType )->mPrecision;
    aAttr->mScale = vpgDefault( aType )->mScale;
    aAttr->mStringLengthUnit = vpgDefault( aType )->mStringLengthUnit;
    aAttr->mIntervalIndicator = vpgDefault( aType )->mIntervalIndicator;
}

/* A value's attributes: its modifier's, an interval's indicator its image's when no modifier says. */
void vpgValueAttr( const vpgValue * aValue, vpgAttr * aAttr )
{
    // The modifier is applied first and the image consulted only for an interval without one. With
    // a modifier the column's qualifier rules, even if the image carries another; without one, an
    // HOUR TO MINUTE value would otherwise be rendered under the type's default qualifier.
    vpgGetAttr( aValue->mType, aValue->mTypmod, aAttr );
    if( vpgIsInterval( aAttr->mType ) && ( aValue->mTypmod < 0 ) )
    {
        dtlIntervalIndicator sIndicator = vpgImageIndicator( aAttr->mType, aValue->mData, aValue->mLength );
        if( sIndicator != DTL_INTERVAL_INDICATOR_NA )
        {
            aAttr->mIndicator = sIndicator;
        }
    }
}

inline void vpgToTypeAttr( const vpgAttr * aAttr, dtlDataTypeAttr * aTypeAttr )
{
    // The type and the own-length flag of a vpgAttr have no place in the library's attributes. A
    // caller has to act on them itself, as vpgCast does when it picks the type to cast to.
    aTypeAttr->mPrecision = aAttr->mPrecision;
    aTypeAttr->mScale = aAttr->mScale;
    aTypeAttr->mStringLengthUnit = aAttr->mUnit;
    aTypeAttr->mIntervalIndicator = aAttr->mIndicator;
}

/* The library's record of a value (its bytes are not written through it). */
inline void vpgMakeDataValue( dtlDataType aType, const void * aData, stlInt64 aLength, dtlDataValue * aValue )
{
    aValue->mType = aType;
    // Lengths here are 64 bits wide but the library's buffer size is 32, so a larger length is
    // held at STL_INT32_MAX instead of wrapping to a negative size. mLength keeps the true length.
    aValue->mBufferSize = (stlInt32)( ( aLength > STL_INT32_MAX ) ? STL_INT32_MAX : aLength );
    aValue->mLength = aLength;
    aValue->mValue = (void *)aData;
}

inline void vpgMakeResult( dtlDataType aType, void * aBuffer, stlInt64 aSize, dtlDataValue * aValue )
{
    // The record is initialised first and pointed at the caller's buffer afterwards, since the
    // initialisation knows nothing of that buffer. The length starts at 0 and is set by whatever
    // writes the value; code that fills the buffer by hand, such as vpgOperand, must set it after
    // this call.
    dtlInitDataValue( aType, (stlInt32)( ( aSize > STL_INT32_MAX ) ? STL_INT32_MAX : aSize ), aValue );
    aValue->mValue = aBuffer;
    aValue->mLength = 0;
}

stlStatus vpgPush( stlInt32 aCode, stlErrorStack * aErrorStack )
{
    // Returning STL_FAILURE lets a caller push and leave in one statement, while the catch blocks
    // discard the result because they go on to return the failure themselves.
    stlPushError( STL_ERROR_LEVEL_ABORT, aCode, NULL, aErrorStack );
    return STL_FAILURE;
}

/* The library's type of a value of ours, a text partner's as the character value it is. */
inline dtlDataType vpgDataType( vpgType aType )
{
    // Several of our types share one library type: text and varchar are both DTL_TYPE_VARCHAR,
    // numeric and number both DTL_TYPE_NUMBER. The answer therefore does not tell how the bytes
    // are laid out; a numeric holds text, and code that reads bytes has to test for VPG_NUMERIC
    // first.
    return gVpgTypes[aType].mDataType;
}

inline stlBool vpgIsCharacter( dtlDataType aType )
{
    return ( aType == DTL_TYPE_CHAR ) || ( aType == DTL_TYPE_VARCHAR ) || ( aType == DTL_TYPE_LONGVARCHAR );
}

inline stlBool vpgIsBinary( dtlDataType aType )
{
    return ( aType == DTL_TYPE_BINARY ) || ( aType == DTL_TYPE_VARBINARY ) || ( aType == DTL_TYPE_LONGVARBINARY );
}

/*
 * A value cast by the library from one of its types to another, with the
 * source's and the target's attributes.
 */
stlStatus vpgLibraryCast( const dtlDataValue    * aSource,
                          const dtlDataTypeAttr * aSourceAttr,
                          dtlDataType             aTarget,
                          const dtlDataTypeAttr * aTargetAttr,
                          void                  * aBuffer,
                          stlInt64                aSize,
                          dtlDataValue          * aResult,
                          stlErrorStack         * aErrorStack )
{
    // The matrix is indexed by source, then target, and an empty entry means that the library has
    // no such cast. The attributes travel as a pair in the same order, source at 0 and target at
    // 1; swapping them would apply the target's precision to the source.
    dtlBuiltInFunc  sFunc = dtlCastFunctionList[aSource->mType][aTarget];
    dtlDataValue  * sArgs[1] = { (dtlDataValue *)aSource };
    dtlDataTypeAttr sAttrs[2] = { *aSourceAttr, *aTargetAttr };

    if( sFunc == NULL )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CONVERSION_NOT_APPLICABLE, NULL, aErrorStack,
                      dtlDataTypeName[aSource->mType], dtlDataTypeName[aTarget] );
        return STL_FAILURE;
    }
    vpgMakeResult( aTarget, aBuffer, aSize, aResult );
    // Anything but STL_SUCCESS is folded into STL_FAILURE, so callers have just two outcomes to
    // test for.
    return ( sFunc( 2, sArgs, aResult, sAttrs, &gVpgVector, NULL, aErrorStack ) == STL_SUCCESS ) ?
        STL_SUCCESS : STL_FAILURE;
}

/*
 * A value in the library's terms: the partners' own bytes become the image
 * of their library type (a number literal's text is read as a NUMBER).
 */
stlStatus vpgLibraryValue( const vpgValue * aValue,
                           void           * aRoom,
                           dtlDataValue   * aResult,
                           stlErrorStack  * aErrorStack )
{
    // A numeric's mData is its decimal text, not a NUMBER image, so it is parsed into aRoom, which
    // must hold DTL_NUMERIC_MAX_SIZE bytes. Precision is the widest and no scale is asked for, so
    // the text is not rounded to a declared scale on the way in.
    if( aValue->mType == VPG_NUMERIC )
    {
        stlBool sInfo = STL_FALSE;
        vpgMakeResult( DTL_TYPE_NUMBER, aRoom, DTL_NUMERIC_MAX_SIZE, aResult );
        return dtlSetValueFromString( DTL_TYPE_NUMBER, (const stlChar *)aValue->mData, aValue->mLength,
                                      DTL_NUMERIC_MAX_PRECISION, DTL_NOT_APPLICABLE, DTL_STRING_LENGTH_UNIT_NA,
                                      DTL_INTERVAL_INDICATOR_NA, DTL_NUMERIC_MAX_SIZE, aResult, &sInfo,
                                      &gVpgVector, NULL, &gVpgVector, NULL, aErrorStack ) == STL_SUCCESS ?
            STL_SUCCESS : STL_FAILURE;
    }
    // No copy is made: the result points at the caller's bytes and lasts only as long as they do.
    // aRoom stays untouched on this path, and vpgPairOperands uses that to tell the two cases
    // apart by comparing pointers.
    vpgMakeDataValue( vpgDataType( aValue->mType ), aValue->mData, aValue->mLength, aResult );
    return STL_SUCCESS;
}

/* Whether the image's bytes may stand for a value of the type: its length is one the type has. */
stlBool vpgPlausibleLength( dtlDataType aType, stlInt64 aLength )
{
    // The test looks at the length alone, not at the bytes. A NUMBER varies between 1 byte and the
    // maximum, so an empty one is refused; strings may be empty; the remaining types have one
    // exact size. Code that reads a fixed struct from an image relies on this having passed.
    switch( aType )
    {
        case DTL_TYPE_NUMBER:
        case DTL_TYPE_FLOAT:
            return ( aLength >= 1 ) && ( aLength <= DTL_NUMERIC_MAX_SIZE );
        case DTL_TYPE_CHAR:
        case DTL_TYPE_VARCHAR:
        case DTL_TYPE_LONGVARCHAR:
        case DTL_TYPE_BINARY:
        case DTL_TYPE_VARBINARY:
        case DTL_TYPE_LONGVARBINARY:
            return aLength >= 0;
        default:
            return aLength == dtlDataTypeMaxBufferSize[aType];
    }
}

} // namespace

/* ------------------------------------------------------------------ set-up */

stlStatus vpgInitialize( stlErrorStack * aErrorStack )
{
    // Further calls return at once, so callers may ask for the set-up before each use without
    // rebuilding the vector.
    if( gVpgInitialized == STL_TRUE )
    {
        return STL_SUCCESS;
    }
    /* the layer's tables and formats only: no signal handler is put into the host process */
    STL_TRY( dtlInitializeForInternal( aErrorStack ) == STL_SUCCESS );

    // The library's vector without session settings is copied whole and single entries are
    // replaced after that. The copy must come first, or it would wipe the replacements, and it
    // must follow the library's own initialisation above. Entries not named here keep the
    // library's behaviour.
    gVpgVector = gDtlNoNLSVector;
    gVpgVector.mGetCharSetIDFunc = vpgSessionCharSet;
    gVpgVector.mGetGMTOffsetFunc = vpgSessionGmtOffset;
    gVpgVector.mReallocLongVaryingMemFunc = vpgSessionRealloc;
    gVpgVector.mReallocAndMoveLongVaryingMemFunc = vpgSessionReallocAndMove;
    gVpgVector.mGetDateFormatInfoFunc = vpgDateFormat;
    gVpgVector.mGetTimeFormatInfoFunc = vpgTimeFormat;
    gVpgVector.mGetTimeWithTimeZoneFormatInfoFunc = vpgTimeTzFormat;
    gVpgVector.mGetTimestampFormatInfoFunc = vpgTimestampFormat;
    gVpgVector.mGetTimestampWithTimeZoneFormatInfoFunc = vpgTimestampTzFormat;
    gVpgInitialized = STL_TRUE;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

dtlFuncVector * vpgSessionVector()
{
    // The address of the shared vector, not a copy: a caller that wrote through it would change
    // the behaviour of the whole module. It is only useful after vpgInitialize has succeeded.
    return &gVpgVector;
}

/* ------------------------------------------------------------------ modifiers */

/*
 * Modifier layouts (-1: none given):
 *   number      NUMBER(p[,s]): p << 8 | (s + 128); FLOAT[(p)]: VPG_TYPMOD_FLOAT | p
 *   length      n, VPG_TYPMOD_OCTETS when counted in octets
 *   octets      n
 *   fraction    p
 *   year_month  indicator << 8 | leading precision
 *   day_second  indicator << 8 | leading precision << 4 | fractional precision
 */
#define VPG_TYPMOD_FLOAT   0x100000

namespace
{

/* An upper-cased word of at most 31 characters, blanks and underscores as single blanks. */
void vpgWord( const stlChar * aText, stlChar * aWord )
{
    // A blank is remembered and written only when another character follows, so runs collapse and
    // blanks at either end vanish. For example " year_to__month " becomes YEAR TO MONTH. aWord
    // must have 32 bytes: at most 31 characters and the terminator.
    stlInt32 sLength = 0;
    stlBool  sBlank = STL_FALSE;

    for( const stlChar * sChar = aText; ( *sChar != '\0' ) && ( sLength < 31 ); sChar++ )
    {
        stlChar sCurrent = *sChar;
        if( ( sCurrent == ' ' ) || ( sCurrent == '_' ) || ( sCurrent == '\t' ) )
        {
            sBlank = ( sLength > 0 ) ? STL_TRUE : STL_FALSE;
            continue;
        }
        // The blank is followed at once by a character, so both must fit below 31. At a length of
        // 30 the blank is dropped and the character takes the last place, which keeps the
        // terminator inside the 32 bytes.
        if( sBlank && ( sLength < 30 ) )
        {
            aWord[sLength++] = ' ';
        }
        sBlank = STL_FALSE;
        aWord[sLength++] = ( ( sCurrent >= 'a' ) && ( sCurrent <= 'z' ) ) ? (stlChar)( sCurrent - 'a' + 'A' ) :
                                                                             sCurrent;
    }
    aWord[sLength] = '\0';
}

/* A whole decimal number of at most 9 digits, or -1. */
stlInt32 vpgNumberWord( const stlChar * aText )
{
    // An optional minus sign and one to nine digits are accepted, nothing else. What cannot be
    // read gives STL_INT32_MIN and not a small negative number, because a negative value such as
    // the scale in NUMBER(5,-2) is a real answer and must stay distinguishable from a bad word.
    stlInt32 sValue = 0;
    stlInt32 sDigits = 0;
    stlBool  sNegative = STL_FALSE;

    if( *aText == '-' )
    {
        sNegative = STL_TRUE;
        aText++;
    }
    for( ; *aText != '\0'; aText++ )
    {
        // Nine digits reach 999999999 at most, which fits in 32 bits, so the multiplication below
        // cannot overflow. The digit count is raised inside the test and therefore includes
        // leading zeros: a tenth digit is refused even in 0000000001.
        if( ( *aText < '0' ) || ( *aText > '9' ) || ( ++sDigits > 9 ) )
        {
            return STL_INT32_MIN;
        }
        sValue = sValue * 10 + ( *aText - '0' );
    }
    // No digits at all, as in an empty word or a lone minus sign, counts as unreadable and not as
    // zero.
    return ( sDigits == 0 ) ? STL_INT32_MIN : ( sNegative ? -sValue : sValue );
}

// The position in this array is the indicator's value: vpgIndicatorWord returns the index it
// finds, and vpgTypmodOut indexes with the stored indicator. The order must therefore follow the
// library's constants, with index 0 kept empty for no indicator.
const stlChar * const gVpgIndicatorWords[DTL_INTERVAL_INDICATOR_MAX] =
{
    "", "YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND", "YEAR TO MONTH", "DAY TO HOUR", "DAY TO MINUTE",
    "DAY TO SECOND", "HOUR TO MINUTE", "HOUR TO SECOND", "MINUTE TO SECOND"
};

stlInt32 vpgIndicatorWord( const stlChar * aText )
{
    // The word is normalised before it is looked up, so day_to_second and DAY TO SECOND both give
    // 10. The search starts at 1 because entry 0 is the empty string: an empty word would match
    // it, and it falls through to the explicit answer for no indicator instead.
    stlChar sWord[32];
    vpgWord( aText, sWord );
    for( stlInt32 i = 1; i < DTL_INTERVAL_INDICATOR_MAX; i++ )
    {
        if( std::strcmp( sWord, gVpgIndicatorWords[i] ) == 0 )
        {
            return i;
        }
    }
    return DTL_INTERVAL_INDICATOR_NA;
}

stlStatus vpgBadModifier( vpgType aType, stlErrorStack * aErrorStack )
{
    // One error for a modifier that is malformed or given to a type that takes none, naming the
    // library's type. A modifier that is well formed but out of range gets its error from
    // dtlVaildateDataTypeInfo.
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NOT_SUPPORTED_TYPE, NULL, aErrorStack,
                  dtlDataTypeName[gVpgTypes[aType].mDataType] );
    return STL_FAILURE;
}

} // namespace

// Packs the words of a type modifier into the one integer PostgreSQL stores with a column. The
// type's kind in gVpgTypes picks the syntax, the library checks the ranges, and only a modifier
// that passed is packed; on failure *aTypmod is not written. vpgGetAttr unpacks the same bits and
// vpgTypmodOut prints them, so a change of layout has to be made in all three together.
stlStatus vpgTypmodIn( vpgType                 aType,
                       stlInt32                aCount,
                       const stlChar * const * aWords,
                       stlInt32              * aTypmod,
                       stlErrorStack         * aErrorStack )
{
    const stlChar * sKind = gVpgTypes[aType].mTypmod;
    stlChar         sWord[32];
    // The first three words are read as numbers before it is known whether they are. A word such
    // as FLOAT or OCTETS merely gives STL_INT32_MIN here, and each branch below decides whether it
    // needed a number in that place.
    stlInt32        sFirst = ( aCount > 0 ) ? vpgNumberWord( aWords[0] ) : STL_INT32_MIN;
    stlInt32        sSecond = ( aCount > 1 ) ? vpgNumberWord( aWords[1] ) : STL_INT32_MIN;
    stlInt32        sThird = ( aCount > 2 ) ? vpgNumberWord( aWords[2] ) : STL_INT32_MIN;

    // A type without a modifier kind refuses any modifier, and a type that has one refuses an
    // empty list. The absence of a modifier is written as -1 by PostgreSQL and does not pass
    // through here.
    if( ( sKind == NULL ) || ( aCount < 1 ) )
    {
        return vpgBadModifier( aType, aErrorStack );
    }
    if( std::strcmp( sKind, "number" ) == 0 )
    {
        vpgWord( aWords[0], sWord );
        // FLOAT is stored as a flavour of NUMBER, so it comes in as the word FLOAT with an
        // optional precision behind it. The word is tested before the numeric form, which would
        // refuse it because its first word is not a number.
        if( std::strcmp( sWord, "FLOAT" ) == 0 )
        {
            // The precision is the second word here, since the first one is FLOAT itself; with no
            // second word the widest precision is taken. An unreadable one arrives as
            // STL_INT32_MIN and is left to the library's range check below.
            sFirst = ( aCount > 1 ) ? sSecond : DTL_FLOAT_MAX_PRECISION;
            STL_TRY_THROW( aCount <= 2, RAMP_ERR_MODIFIER );
            STL_TRY( dtlVaildateDataTypeInfo( DTL_TYPE_FLOAT, sFirst, DTL_NOT_APPLICABLE, DTL_STRING_LENGTH_UNIT_NA,
                                              DTL_INTERVAL_INDICATOR_NA, aErrorStack ) == STL_SUCCESS );
            *aTypmod = VPG_TYPMOD_FLOAT | sFirst;
            return STL_SUCCESS;
        }
        STL_TRY_THROW( ( aCount <= 2 ) && ( sFirst != STL_INT32_MIN ), RAMP_ERR_MODIFIER );
        // A scale that was left out is 0, as in NUMBER(10), while one that was given but cannot be
        // read stays STL_INT32_MIN and is refused on the next line.
        sSecond = ( aCount > 1 ) ? sSecond : 0;
        STL_TRY_THROW( sSecond != STL_INT32_MIN, RAMP_ERR_MODIFIER );
        // The range check has to come before packing, because the scale is shifted by 128 into
        // eight bits and the precision sits above it. NUMBER(10,2) packs to 10 * 256 + 130 = 2690,
        // and NUMBER(10,-2) to 2560 + 126 = 2686; the shift is what keeps a negative scale from
        // spilling into the precision.
        STL_TRY( dtlVaildateDataTypeInfo( DTL_TYPE_NUMBER, sFirst, sSecond, DTL_STRING_LENGTH_UNIT_NA,
                                          DTL_INTERVAL_INDICATOR_NA, aErrorStack ) == STL_SUCCESS );
        *aTypmod = ( sFirst << 8 ) | ( sSecond + 128 );
        return STL_SUCCESS;
    }
    if( std::strcmp( sKind, "length" ) == 0 )
    {
        // Characters are the unit unless OCTETS is written. CHARACTERS and CHAR may also be
        // spelled out, but they leave no trace in the packed value: CHARACTER(5) and CHARACTER(5
        // CHARACTERS) are the same modifier and print alike.
        dtlStringLengthUnit sUnit = DTL_STRING_LENGTH_UNIT_CHARACTERS;
        STL_TRY_THROW( ( aCount <= 2 ) && ( sFirst != STL_INT32_MIN ), RAMP_ERR_MODIFIER );
        if( aCount == 2 )
        {
            vpgWord( aWords[1], sWord );
            if( std::strcmp( sWord, "OCTETS" ) == 0 )
            {
                sUnit = DTL_STRING_LENGTH_UNIT_OCTETS;
            }
            else
            {
                STL_TRY_THROW( ( std::strcmp( sWord, "CHARACTERS" ) == 0 ) || ( std::strcmp( sWord, "CHAR" ) == 0 ),
                               RAMP_ERR_MODIFIER );
            }
        }
        // The unit is validated together with the length because the limit may depend on it.
        // Afterwards the octet flag is joined to the length by a bitwise or, which holds only
        // while lengths stay within the 20 bits that vpgGetAttr masks out.
        STL_TRY( dtlVaildateDataTypeInfo( gVpgTypes[aType].mDataType, sFirst, DTL_NOT_APPLICABLE, sUnit,
                                          DTL_INTERVAL_INDICATOR_NA, aErrorStack ) == STL_SUCCESS );
        *aTypmod = sFirst | ( ( sUnit == DTL_STRING_LENGTH_UNIT_OCTETS ) ? VPG_TYPMOD_OCTETS : 0 );
        return STL_SUCCESS;
    }
    if( ( std::strcmp( sKind, "octets" ) == 0 ) || ( std::strcmp( sKind, "fraction" ) == 0 ) )
    {
        // Binary lengths and fractional second precisions need no packing: the single number is
        // the modifier. Both kinds can share the branch because the type itself is passed to the
        // validation, which applies the right limit.
        STL_TRY_THROW( ( aCount == 1 ) && ( sFirst != STL_INT32_MIN ), RAMP_ERR_MODIFIER );
        STL_TRY( dtlVaildateDataTypeInfo( gVpgTypes[aType].mDataType, sFirst, DTL_NOT_APPLICABLE,
                                          DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA,
                                          aErrorStack ) == STL_SUCCESS );
        *aTypmod = sFirst;
        return STL_SUCCESS;
    }
    /* intervals: the qualifier, then the leading and (DAY TO SECOND) the fractional precision */
    {
        // The kinds handled above have returned, so what arrives here is year_month or day_second.
        // The first word is the qualifier as text, for which vpgNumberWord has already given a
        // useless STL_INT32_MIN in sFirst.
        stlInt32 sIndicator = vpgIndicatorWord( aWords[0] );
        stlBool  sYearMonth = ( std::strcmp( sKind, "year_month" ) == 0 ) ? STL_TRUE : STL_FALSE;
        // Left out, the leading precision is 2 and the fractional precision 6. These are the
        // values that get stored, so an interval declared without them and one declared with 2 and
        // 6 have the same modifier.
        stlInt32 sLeading = ( aCount > 1 ) ? sSecond : 2;
        stlInt32 sFraction = ( aCount > 2 ) ? sThird : 6;

        // The qualifier must belong to the type's own kind: DAY TO HOUR is refused for a
        // year-month interval and YEAR for a day-second one. An unknown word gives no indicator
        // and fails either test.
        STL_TRY_THROW( sYearMonth ? vpgIsYearMonthIndicator( sIndicator ) : vpgIsDaySecondIndicator( sIndicator ),
                       RAMP_ERR_MODIFIER );
        // A year-month interval takes two words at most, since it has no fractional seconds, and a
        // day-second interval takes three.
        STL_TRY_THROW( ( aCount <= ( sYearMonth ? 2 : 3 ) ) && ( sLeading != STL_INT32_MIN ) &&
                       ( sFraction != STL_INT32_MIN ), RAMP_ERR_MODIFIER );
        // Both kinds pack the leading precision at bit 4, under the indicator at bit 8; the low
        // four bits hold the fractional precision, or 0 for year-month. DAY TO SECOND with 2 and 6
        // gives 10 * 256 + 2 * 16 + 6 = 2598, YEAR TO MONTH with 2 gives 7 * 256 + 32 = 1824.
        // Precisions must fit in four bits each.
        STL_TRY( dtlVaildateDataTypeInfo( gVpgTypes[aType].mDataType, sLeading,
                                          sYearMonth ? DTL_NOT_APPLICABLE : sFraction, DTL_STRING_LENGTH_UNIT_NA,
                                          sIndicator, aErrorStack ) == STL_SUCCESS );
        *aTypmod = ( sIndicator << 8 ) | ( sLeading << 4 ) | ( sYearMonth ? 0 : sFraction );
        return STL_SUCCESS;
    }

    STL_CATCH( RAMP_ERR_MODIFIER )
    {
        (void)vpgBadModifier( aType, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

// Prints a modifier in the form vpgTypmodIn reads, so that a type name written out, in a dump for
// instance, can be read in again. Defaults come out spelled in full: NUMBER(10) is printed as
// (10,0).
void vpgTypmodOut( vpgType aType, stlInt32 aTypmod, stlChar * aBuffer, stlInt32 aSize )
{
    const stlChar * sKind = gVpgTypes[aType].mTypmod;
    vpgAttr         sAttr;

    // The buffer holds an empty string before anything is decided, so a type without a modifier
    // prints nothing after its name.
    aBuffer[0] = '\0';
    if( ( sKind == NULL ) || ( aTypmod < 0 ) )
    {
        return;
    }
    // The bits are unpacked by vpgGetAttr rather than here, which leaves the layout known to one
    // reader. From 2690 it gives precision 10 and scale 2, printed as (10,2).
    vpgGetAttr( aType, aTypmod, &sAttr );
    if( std::strcmp( sKind, "number" ) == 0 )
    {
        if( sAttr.mType == DTL_TYPE_FLOAT )
        {
            // The word comes first and the precision second, the order the FLOAT branch of
            // vpgTypmodIn expects.
            stlSnprintf( aBuffer, aSize, "(FLOAT,%ld)", (long)sAttr.mPrecision );
        }
        else
        {
            stlSnprintf( aBuffer, aSize, "(%ld,%ld)", (long)sAttr.mPrecision, (long)sAttr.mScale );
        }
    }
    else if( std::strcmp( sKind, "length" ) == 0 )
    {
        // The unit is printed only for octets; a bare length means characters on the way in.
        stlSnprintf( aBuffer, aSize, ( sAttr.mUnit == DTL_STRING_LENGTH_UNIT_OCTETS ) ? "(%ld,OCTETS)" : "(%ld)",
                     (long)sAttr.mPrecision );
    }
    else if( ( std::strcmp( sKind, "octets" ) == 0 ) || ( std::strcmp( sKind, "fraction" ) == 0 ) )
    {
        stlSnprintf( aBuffer, aSize, "(%ld)", (long)sAttr.mPrecision );
    }
    else if( std::strcmp( sKind, "year_month" ) == 0 )
    {
        // The qualifier is quoted because it contains blanks and has to stay a single modifier
        // when the text is parsed again. The indicator indexes the word table directly, so it must
        // be one that vpgTypmodIn let through.
        stlSnprintf( aBuffer, aSize, "('%s',%ld)", gVpgIndicatorWords[sAttr.mIndicator], (long)sAttr.mPrecision );
    }
    else
    {
        stlSnprintf( aBuffer, aSize, "('%s',%ld,%ld)", gVpgIndicatorWords[sAttr.mIndicator], (long)sAttr.mPrecision,
                     (long)sAttr.mScale );
    }
}

// Finds the precision and scale of a NUMBER wide enough for two declared ones by asking the
// library's result type rules. The outputs are written only on success.
stlStatus vpgNumberCombination( stlInt64        aFirstPrecision,
                                stlInt64        aFirstScale,
                                stlInt64        aSecondPrecision,
                                stlInt64        aSecondScale,
                                stlInt64      * aPrecision,
                                stlInt64      * aScale,
                                stlErrorStack * aErrorStack )
{
    // Only precision and scale matter for a NUMBER, so the unit and the indicator are marked as
    // not applicable and the two remaining members are left at 0.
    dtlFuncDataTypeInfo sFirst = { aFirstPrecision, aFirstScale, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA,
                                   0, 0 };
    dtlFuncDataTypeInfo sSecond = { aSecondPrecision, aSecondScale, DTL_STRING_LENGTH_UNIT_NA,
                                    DTL_INTERVAL_INDICATOR_NA, 0, 0 };
    dtlFuncDataTypeInfo sResult;
    dtlDataType         sType;
    stlInt32            sRadix;

    STL_TRY( dtlGetResultTypeCombination( DTL_TYPE_NUMBER, &sFirst, DTL_TYPE_NUMBER, &sSecond, &sType, &sResult,
                                          &sRadix, aErrorStack ) == STL_SUCCESS );
    *aPrecision = sResult.mPrecision;
    *aScale = sResult.mScale;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// The same question for two character types, where the answer may change the type as well as the
// length: the result can be varying although one side is fixed. The booleans spare the caller the
// library's type and unit constants.
stlStatus vpgCharacterCombination( stlBool         aFirstVarying,
                                   stlInt64        aFirstLength,
                                   stlBool         aFirstOctets,
                                   stlBool         aSecondVarying,
                                   stlInt64        aSecondLength,
                                   stlBool         aSecondOctets,
                                   stlBool       * aVarying,
                                   stlInt64      * aLength,
                                   stlBool       * aOctets,
                                   stlErrorStack * aErrorStack )
{
    dtlFuncDataTypeInfo sFirst = { aFirstLength, DTL_NOT_APPLICABLE,
                                   aFirstOctets ? DTL_STRING_LENGTH_UNIT_OCTETS : DTL_STRING_LENGTH_UNIT_CHARACTERS,
                                   DTL_INTERVAL_INDICATOR_NA, 0, 0 };
    dtlFuncDataTypeInfo sSecond = { aSecondLength, DTL_NOT_APPLICABLE,
                                    aSecondOctets ? DTL_STRING_LENGTH_UNIT_OCTETS : DTL_STRING_LENGTH_UNIT_CHARACTERS,
                                    DTL_INTERVAL_INDICATOR_NA, 0, 0 };
    dtlFuncDataTypeInfo sResult;
    dtlDataType         sType;
    stlInt32            sRadix;

    // The unit goes in with each length, so the library can weigh a length in octets against one
    // in characters. The radix is returned by the call but has no use here.
    STL_TRY( dtlGetResultTypeCombination( aFirstVarying ? DTL_TYPE_VARCHAR : DTL_TYPE_CHAR, &sFirst,
                                          aSecondVarying ? DTL_TYPE_VARCHAR : DTL_TYPE_CHAR, &sSecond, &sType,
                                          &sResult, &sRadix, aErrorStack ) == STL_SUCCESS );
    *aVarying = ( sType == DTL_TYPE_VARCHAR ) ? STL_TRUE : STL_FALSE;
    *aLength = sResult.mPrecision;
    *aOctets = ( sResult.mStringLengthUnit == DTL_STRING_LENGTH_UNIT_OCTETS ) ? STL_TRUE : STL_FALSE;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Builds a value from separate fields instead of from text: dates, times and timestamps from their
// calendar fields, intervals from one signed count of months or microseconds. The modifier is
// applied by the library's setters as they assemble the value, so the result already has its
// precision. *aLength is written only when that succeeded.
stlStatus vpgFromFields( vpgType           aTarget,
                         stlInt32          aTypmod,
                         const vpgFields * aFields,
                         void            * aBuffer,
                         stlInt64          aSize,
                         stlInt64        * aLength,
                         stlErrorStack   * aErrorStack )
{
    vpgAttr      sAttr;
    dtlDataValue sResult;
    stlBool      sReduced = STL_FALSE;

    vpgGetAttr( aTarget, aTypmod, &sAttr );
    // The type comes from the attributes and the buffer is the caller's, so the setters below
    // write the image straight into its final place.
    vpgMakeResult( sAttr.mType, aBuffer, aSize, &sResult );
    switch( aTarget )
    {
        case VPG_DATE:
            STL_TRY( dtlDateSetValueFromTimeInfo( aFields->mYear, aFields->mMonth, aFields->mDay, aFields->mHour,
                                                  aFields->mMinute, aFields->mSecond, aSize, &sResult,
                                                  vpgSessionVector(), NULL, aErrorStack ) == STL_SUCCESS );
            break;
        case VPG_TIME:
            STL_TRY( dtlTimeSetValueFromTimeInfo( aFields->mHour, aFields->mMinute, aFields->mSecond,
                                                  aFields->mMicrosecond, sAttr.mPrecision, aSize, &sResult,
                                                  vpgSessionVector(), NULL, aErrorStack ) == STL_SUCCESS );
            break;
        case VPG_TIMESTAMP:
            STL_TRY( dtlTimestampSetValueFromTimeInfo( aFields->mYear, aFields->mMonth, aFields->mDay, aFields->mHour,
                                                       aFields->mMinute, aFields->mSecond, aFields->mMicrosecond,
                                                       sAttr.mPrecision, aSize, &sResult, vpgSessionVector(), NULL,
                                                       aErrorStack ) == STL_SUCCESS );
            break;
        case VPG_INTERVAL_YM:
        {
            // The sign is taken off in unsigned arithmetic, because the smallest 64-bit number has
            // no positive counterpart and negating it as a signed value would overflow. The setter
            // takes the sign separately: -14 months goes in as 1 year, 2 months and negative.
            stlUInt64 sAbs = ( aFields->mMonths < 0 ) ? -(stlUInt64)aFields->mMonths : (stlUInt64)aFields->mMonths;

            // The years are narrowed to 32 bits in the call below, so a larger count has to be
            // refused before it can be cut to a wrong but plausible number.
            STL_TRY_THROW( sAbs / 12 <= STL_INT32_MAX, RAMP_ERR_YEAR_MONTH );
            STL_TRY( dtlIntervalYearToMonthSetValueFromTimeInfo( (stlInt32)( sAbs / 12 ), (stlInt32)( sAbs % 12 ),
                                                                 ( aFields->mMonths < 0 ) ? STL_TRUE : STL_FALSE,
                                                                 sAttr.mPrecision, sAttr.mIndicator, aSize, &sResult,
                                                                 &sReduced, aErrorStack ) == STL_SUCCESS );
            break;
        }
        case VPG_INTERVAL_DS:
        {
            // As with the months, the magnitude is taken unsigned, here in 128 bits. The fields
            // are then cut from it: -90061000001 microseconds is 1 day with 3661000001 left, which
            // is 1 hour, 1 minute, 1 second and 1 microsecond, passed with the sign set.
            unsigned __int128 sAbs = ( aFields->mMicroseconds < 0 ) ? -(unsigned __int128)aFields->mMicroseconds :
                                                                      (unsigned __int128)aFields->mMicroseconds;
            unsigned __int128 sDays = sAbs / DTL_USECS_PER_DAY;
            stlInt64 sRest = (stlInt64)( sAbs % DTL_USECS_PER_DAY );

            // Checked before the cast to 32 bits in the call, for the same reason as the years
            // above.
            STL_TRY_THROW( sDays <= (unsigned __int128)STL_INT32_MAX, RAMP_ERR_DAY_SECOND );
            STL_TRY( dtlIntervalDayToSecondSetValueFromTimeInfo(
                         (stlInt32)sDays, (stlInt32)( sRest / DTL_USECS_PER_HOUR ),
                         (stlInt32)( ( sRest / DTL_USECS_PER_MINUTE ) % 60 ),
                         (stlInt32)( ( sRest / DTL_USECS_PER_SEC ) % 60 ), (stlInt32)( sRest % DTL_USECS_PER_SEC ),
                         ( aFields->mMicroseconds < 0 ) ? STL_TRUE : STL_FALSE, sAttr.mPrecision, sAttr.mScale,
                         sAttr.mIndicator, aSize, &sResult, &sReduced, aErrorStack ) == STL_SUCCESS );
            /* a value the leading field could not hold whole is refused, as its text would be */
            STL_TRY_THROW( sReduced == STL_FALSE, RAMP_ERR_DAY_SECOND );
            break;
        }
        default:
            // Types that are not assembled from fields are refused with the ordinary cast error,
            // which names text as the source.
            return vpgRefuseCast( VPG_TEXT, aTarget, aErrorStack );
    }
    *aLength = sResult.mLength;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_YEAR_MONTH )
    {
        (void)vpgPush( DTL_ERRCODE_INTERVAL_YEAR_TO_MONTH_TRUNCATED, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_DAY_SECOND )
    {
        (void)vpgPush( DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_TRUNCATED, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

// Unpacks a modifier into the attributes the library works with. The type's defaults are filled in
// first and only what the modifier says replaces them, so the result is complete whether or not
// one was given. It can also change the type: a NUMBER column declared as FLOAT comes back as
// DTL_TYPE_FLOAT, so callers should use mType from here and not the type they asked about.
void vpgGetAttr( vpgType aType, stlInt32 aTypmod, vpgAttr * aAttr )
{
    dtlDataType sType = gVpgTypes[aType].mDataType;

    aAttr->mType = sType;
    aAttr->mPrecision = vpgDefault( sType )->mPrecision;
    aAttr->mScale = vpgDefault( sType )->mScale;
    aAttr->mUnit = vpgDefault( sType )->mStringLengthUnit;
    aAttr->mIndicator = vpgDefault( sType )->mIntervalIndicator;
    aAttr->mOwnLength = STL_FALSE;
    // The flag marks a fixed-length type without a length. vpgInput and vpgCast answer it by going
    // through the varying type, so that the value is not padded to the default length. It is set
    // before the early return below, which is the path such a type takes.
    if( ( aType == VPG_CHAR ) || ( aType == VPG_BINARY ) )
    {
        aAttr->mOwnLength = ( aTypmod < 0 ) ? STL_TRUE : STL_FALSE;
    }
    // PostgreSQL's own types from VPG_OWN_COUNT on may carry a modifier in PostgreSQL's layout,
    // which must not be unpacked as one of ours, so they keep the defaults.
    if( ( aTypmod < 0 ) || ( aType >= VPG_OWN_COUNT ) || ( gVpgTypes[aType].mTypmod == NULL ) )
    {
        return;
    }
    switch( aType )
    {
        case VPG_NUMBER:
            // The flag is tested first because the low bits mean different things under it: with
            // it they are the precision, without it they are the scale plus 128.
            if( ( aTypmod & VPG_TYPMOD_FLOAT ) != 0 )
            {
                aAttr->mType = DTL_TYPE_FLOAT;
                aAttr->mPrecision = aTypmod & 0xFF;
                aAttr->mScale = DTL_NOT_APPLICABLE;
            }
            else
            {
                // The inverse of the packing: 2686 gives 2686 >> 8 = 10 for the precision and 126
                // - 128 = -2 for the scale.
                aAttr->mPrecision = ( aTypmod >> 8 ) & 0xFF;
                aAttr->mScale = ( aTypmod & 0xFF ) - 128;
            }
            break;
        case VPG_CHAR:
        case VPG_VARCHAR:
            // The low 20 bits are the length. The mask removes the octet flag, which would
            // otherwise be read as part of a huge length.
            aAttr->mPrecision = aTypmod & 0xFFFFF;
            aAttr->mUnit = ( ( aTypmod & VPG_TYPMOD_OCTETS ) != 0 ) ? DTL_STRING_LENGTH_UNIT_OCTETS :
                                                                      DTL_STRING_LENGTH_UNIT_CHARACTERS;
            break;
        case VPG_INTERVAL_YM:
            // The leading precision is read from bit 4 as for the day-second type below, but the
            // low four bits are ignored, since this type has no fraction. 1824 gives indicator 7
            // and precision 2.
            aAttr->mIndicator = ( aTypmod >> 8 ) & 0xFF;
            aAttr->mPrecision = ( aTypmod >> 4 ) & 0xF;
            break;
        case VPG_INTERVAL_DS:
            aAttr->mIndicator = ( aTypmod >> 8 ) & 0xFF;
            aAttr->mPrecision = ( aTypmod >> 4 ) & 0xF;
            aAttr->mScale = aTypmod & 0xF;
            break;
        default:
            // For the kinds octets and fraction the modifier is the bare number, so it is taken
            // over whole.
            aAttr->mPrecision = aTypmod;
            break;
    }
}

/* ------------------------------------------------------------------ text */

stlInt64 vpgInputRoom( vpgType aType, stlInt32 aTypmod, stlInt64 aTextLength )
{
    // Tells a caller how many bytes to reserve before vpgInput. The buffer cannot grow afterwards,
    // so the answer has to cover what the setter may need while it works and not only the finished
    // value.
    vpgAttr sAttr;

    vpgGetAttr( aType, aTypmod, &sAttr );
    switch( sAttr.mType )
    {
        case DTL_TYPE_CHAR:
        case DTL_TYPE_VARCHAR:
        case DTL_TYPE_LONGVARCHAR:
            /* a CHARACTER is padded with up to 4 bytes a character; never more than the type's buffer */
            if( sAttr.mType == DTL_TYPE_CHAR )
            {
                return dtlDataTypeMaxBufferSize[DTL_TYPE_CHAR] + aTextLength;
            }
            // The setter's demand can exceed the text itself. If the widest character has 4 bytes,
            // a text of 10 bytes is given max( 10, 4 * 6 ) + 1 = 25 bytes.
            if( sAttr.mType == DTL_TYPE_LONGVARCHAR )
            {
                /* its setter takes room for the text in the set's widest characters before it copies */
                return STL_MAX( aTextLength, dtlGetMbMaxLength( DTL_UTF8 ) * ( aTextLength / 2 + 1 ) ) + 1;
            }
            return aTextLength + 1;
        case DTL_TYPE_BINARY:
            return dtlDataTypeMaxBufferSize[DTL_TYPE_BINARY] + aTextLength / 2 + 1;
        case DTL_TYPE_VARBINARY:
            // Binary text spends two digits on one byte, so half its length is enough, and the
            // extra bytes cover an odd digit and the rounding down. A text of 10 digits gets 7
            // bytes for its 5.
            return aTextLength / 2 + 2;
        case DTL_TYPE_LONGVARBINARY:
            /* its setter wants room for the whole text before it decodes */
            return aTextLength + 2;
        default:
            // Numbers, dates, times and intervals have short images whatever the length of their
            // text, so a constant covers them.
            return VPG_SMALL_ROOM;
    }
}

stlStatus vpgInput( vpgType         aType,
                    stlInt32        aTypmod,
                    const stlChar * aText,
                    stlInt64        aTextLength,
                    void          * aBuffer,
                    stlInt64        aSize,
                    stlInt64      * aLength,
                    stlErrorStack * aErrorStack )
{
    // Reads text into an image through the library's setter for the type, with the attributes of
    // the modifier. Syntax, range, padding and rounding are thus decided in the library; what is
    // decided here is only the type and the precision it is asked with. aBuffer must have the room
    // vpgInputRoom names.
    vpgAttr      sAttr;
    dtlDataValue sValue;
    dtlDataType  sSetAs;
    stlBool      sInfo = STL_FALSE;

    vpgGetAttr( aType, aTypmod, &sAttr );
    sSetAs = sAttr.mType;
    // The value is set as the varying type of the same family, which stores just the bytes given.
    // The column still counts as fixed-length: a comparison pads as the pair demands, and
    // vpgHashKey drops trailing blanks or zero bytes so that unpadded and padded values get one
    // key.
    if( sAttr.mOwnLength )
    {
        /* a CHARACTER or BINARY of no length keeps the value's own length: nothing is padded */
        sSetAs = ( sAttr.mType == DTL_TYPE_CHAR ) ? DTL_TYPE_VARCHAR : DTL_TYPE_VARBINARY;
        sAttr.mPrecision = dtlDataTypeMaxBufferSize[sAttr.mType] - ( ( sAttr.mType == DTL_TYPE_BINARY ) ? 1 : 0 );
        if( sAttr.mType == DTL_TYPE_CHAR )
        {
            sAttr.mPrecision = vpgDefault( DTL_TYPE_CHAR )->mPrecision;
        }
    }
    if( ( sSetAs == DTL_TYPE_LONGVARCHAR ) || ( sSetAs == DTL_TYPE_LONGVARBINARY ) )
    {
        // The long types take no modifier, so the precision passed is the library's limit for them
        // instead of the table's default. vpgCast makes the same replacement.
        sAttr.mPrecision = DTL_LONGVARYING_MAX_PRECISION;
    }
    vpgMakeResult( sSetAs, aBuffer, aSize, &sValue );
    STL_TRY( dtlSetValueFromString( sSetAs, aText, aTextLength, sAttr.mPrecision, sAttr.mScale, sAttr.mUnit,
                                    sAttr.mIndicator, aSize, &sValue, &sInfo, &gVpgVector, NULL, &gVpgVector, NULL,
                                    aErrorStack ) == STL_SUCCESS );
    *aLength = sValue.mLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Gives the bytes vpgOutput needs with its terminator. A character value is its own text, a binary
// one takes two digits a byte, so 5 bytes need 11; for the other types the library's table knows
// the longest text.
stlInt64 vpgOutputRoom( const vpgValue * aValue )
{
    dtlDataType sType = vpgDataType( aValue->mType );

    switch( sType )
    {
        case DTL_TYPE_CHAR:
        case DTL_TYPE_VARCHAR:
        case DTL_TYPE_LONGVARCHAR:
            return aValue->mLength + 1;
        case DTL_TYPE_BINARY:
        case DTL_TYPE_VARBINARY:
        case DTL_TYPE_LONGVARBINARY:
            return aValue->mLength * 2 + 1;
        default:
            return vpgDefault( sType )->mTextSize + 1;
    }
}

// Renders a value as text with a terminating zero that *aLength does not count. The attributes
// come from vpgValueAttr, so an interval without a modifier is printed under the qualifier its own
// image carries. vpgReceive uses this function to test images from the wire, which is why bad ones
// must fail here and not be printed somehow.
stlStatus vpgOutput( const vpgValue * aValue,
                     stlChar        * aBuffer,
                     stlInt64         aSize,
                     stlInt64       * aLength,
                     stlErrorStack  * aErrorStack )
{
    dtlDataValue sValue;
    vpgAttr      sAttr;
    // One byte is held back from the renderers for the terminator, which is written behind the
    // text at the end.
    stlInt64     sRoom = aSize - 1;

    vpgValueAttr( aValue, &sAttr );
    switch( sAttr.mType )
    {
        case DTL_TYPE_CHAR:
        case DTL_TYPE_VARCHAR:
        case DTL_TYPE_LONGVARCHAR:
            /* the value is its text */
            STL_TRY_THROW( aValue->mLength <= sRoom, RAMP_ERR_ROOM );
            // The copy is skipped for an empty value, whose data pointer need not point anywhere:
            // memcpy requires valid pointers even for zero bytes.
            if( aValue->mLength > 0 )
            {
                std::memcpy( aBuffer, aValue->mData, (size_t)aValue->mLength );
            }
            *aLength = aValue->mLength;
            break;
        case DTL_TYPE_BINARY:
        case DTL_TYPE_VARBINARY:
        case DTL_TYPE_LONGVARBINARY:
            STL_TRY( dtlGetStringFromBinaryString( (const stlInt8 *)aValue->mData, aValue->mLength, sRoom, aBuffer,
                                                   aLength, aErrorStack ) == STL_SUCCESS );
            break;
        default:
            // The renderer reads the full size of the type from the pointer, so an image of
            // another length has to be refused before it gets there.
            STL_TRY_THROW( vpgPlausibleLength( sAttr.mType, aValue->mLength ), RAMP_ERR_LENGTH );
            vpgMakeDataValue( sAttr.mType, aValue->mData, aValue->mLength, &sValue );
            STL_TRY( dtlToStringDataValue( &sValue, sAttr.mPrecision, sAttr.mScale, sRoom, aBuffer, aLength,
                                           &gVpgVector, NULL, aErrorStack ) == STL_SUCCESS );
            break;
    }
    aBuffer[*aLength] = '\0';
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ROOM )
    {
        (void)vpgPush( DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_LENGTH )
    {
        (void)vpgPush( DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/* ------------------------------------------------------------------ wire images */

namespace
{

inline stlBool vpgHostIsBigEndian()
{
    // The first byte of a 16-bit 1 is 0 only where the high byte comes first. The answer is passed
    // to dtlReverseByteOrderValue in both directions, so a value is sent and received by one rule.
    const stlUInt16 sOne = 1;
    return ( *(const stlUInt8 *)&sOne == 0 ) ? STL_TRUE : STL_FALSE;
}

/* The code a received image that is no value of its type fails with. */
stlInt32 vpgInvalidImageCode( dtlDataType aType )
{
    // The code follows the kind of literal that would have been wrong as text, so a client sees
    // much the same error for a bad binary value as for bad text. Types without a code of their
    // own fall to the length error.
    switch( aType )
    {
        case DTL_TYPE_NUMBER:
        case DTL_TYPE_FLOAT:
            return DTL_ERRCODE_INVALID_NUMERIC_LITERAL;
        case DTL_TYPE_NATIVE_REAL:
        case DTL_TYPE_NATIVE_DOUBLE:
            return DTL_ERRCODE_STRING_OUT_OF_RANGE;
        case DTL_TYPE_CHAR:
        case DTL_TYPE_VARCHAR:
        case DTL_TYPE_LONGVARCHAR:
            return DTL_ERRCODE_INVALID_CHARACTER;
        case DTL_TYPE_DATE:
            return DTL_ERRCODE_NOT_A_VALID_DATE;
        case DTL_TYPE_TIME:
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
            return DTL_ERRCODE_INVALID_TIME_LITERAL;
        case DTL_TYPE_TIMESTAMP:
        case DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE:
            return DTL_ERRCODE_NOT_A_VALID_TIMESTAMP;
        case DTL_TYPE_INTERVAL_YEAR_TO_MONTH:
        case DTL_TYPE_INTERVAL_DAY_TO_SECOND:
            return DTL_ERRCODE_INVALID_INTERVAL_LITERAL;
        default:
            return DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL;
    }
}

} // namespace

// Room for vpgReceive, which needs more than the image: with a modifier it also casts the value
// inside the same buffer. The room is reckoned as for a text four times the wire length, and is at
// least VPG_SMALL_ROOM bytes larger than the wire data.
stlInt64 vpgReceiveRoom( vpgType aType, stlInt32 aTypmod, stlInt64 aWireLength )
{
    stlInt64 sRoom = vpgInputRoom( aType, aTypmod, aWireLength * 4 );
    return ( sRoom > aWireLength + VPG_SMALL_ROOM ) ? sRoom : aWireLength + VPG_SMALL_ROOM;
}

// Takes a binary value from the wire and accepts it only if it is one the type could have
// produced. The bytes are copied, put into the host's order and checked in the way that suits the
// type: character text by its encoding, floating point by being finite, the structured types by a
// trip through their own text. Only then is the modifier applied, as a cast from the type to
// itself.
stlStatus vpgReceive( vpgType         aType,
                      stlInt32        aTypmod,
                      const void    * aWire,
                      stlInt64        aWireLength,
                      void          * aBuffer,
                      stlInt64        aSize,
                      stlInt64      * aLength,
                      stlErrorStack * aErrorStack )
{
    dtlDataType sType = vpgDataType( aType );
    // The value already points at aBuffer, so it sees the bytes once they have been copied and
    // reordered below. It carries no modifier: the column's is applied at the end and must not
    // influence the checks.
    vpgValue    sValue = { aType, -1, aBuffer, aWireLength };
    stlChar   * sText = NULL;
    stlInt64    sTextLength = 0;
    stlInt64    sBackLength = 0;
    alignas( 8 ) stlUInt8 sBack[VPG_SMALL_ROOM];
    alignas( 8 ) stlChar  sTextRoom[600];

    // Both conditions must hold before the copy: the first protects aBuffer, the second makes sure
    // that the later reads of a fixed-size struct find all its bytes.
    STL_TRY_THROW( ( aWireLength <= aSize ) && vpgPlausibleLength( sType, aWireLength ), RAMP_ERR_LENGTH );
    if( aWireLength > 0 )
    {
        std::memcpy( aBuffer, aWire, (size_t)aWireLength );
    }
    switch( sType )
    {
        case DTL_TYPE_CHAR:
        case DTL_TYPE_VARCHAR:
        case DTL_TYPE_LONGVARCHAR:
            /* the text itself: whole characters of the session's set, then the modifier */
            STL_TRY( dtlMbStrVerifyAll( DTL_UTF8, (const stlChar *)aBuffer, aWireLength, NULL,
                                        aErrorStack ) == STL_SUCCESS );
            *aLength = aWireLength;
            break;
        case DTL_TYPE_BINARY:
        case DTL_TYPE_VARBINARY:
        case DTL_TYPE_LONGVARBINARY:
            *aLength = aWireLength;
            break;
        case DTL_TYPE_NATIVE_REAL:
        case DTL_TYPE_NATIVE_DOUBLE:
            /* a double's text keeps 15 digits (a real's 6) and reads back near it, not as it: any finite value */
            STL_TRY( dtlReverseByteOrderValue( sType, aBuffer, vpgHostIsBigEndian(), aErrorStack ) == STL_SUCCESS );
            // The bytes must be in the host's order before this test, since in the other order an
            // ordinary number may look like an infinity or the reverse. NaN and the infinities are
            // refused because the type has no such values.
            STL_TRY_THROW( ( sType == DTL_TYPE_NATIVE_DOUBLE ) ? __builtin_isfinite( vpgRead<stlFloat64>( aBuffer ) ) :
                                                               __builtin_isfinite( vpgRead<stlFloat32>( aBuffer ) ),
                           RAMP_ERR_IMAGE );
            *aLength = aWireLength;
            break;
        default:
            // NUMBER, the date and time types, the intervals and the integers come through here.
            // After reordering, the image is rendered and read back, and the two images are
            // compared byte by byte. This catches what a length check cannot, such as a second
            // spelling of the same number, which would compare equal to the normal one but hash
            // differently.
            STL_TRY( dtlReverseByteOrderValue( sType, aBuffer, vpgHostIsBigEndian(), aErrorStack ) == STL_SUCCESS );
            /* a value is taken only when its text reads back as the very image */
            sValue.mTypmod = -1;
            // A failure to render is reported under the type's invalid image code as well, so the
            // caller sees one kind of error whichever half of the trip failed.
            STL_TRY_THROW( vpgOutput( &sValue, sTextRoom, sizeof( sTextRoom ), &sTextLength, aErrorStack ) ==
                           STL_SUCCESS, RAMP_ERR_IMAGE );
            sText = sTextRoom;
            {
                /* an interval reads back under its own qualifier */
                vpgAttr  sAttr;
                // For the types that are no interval -1 stays in place and the text is read with
                // the type's defaults.
                stlInt32 sTypmod = -1;
                vpgValueAttr( &sValue, &sAttr );
                if( aType == VPG_INTERVAL_YM )
                {
                    // The modifier is built by hand in the layout vpgGetAttr unpacks, with the
                    // image's own qualifier and the widest leading precision. Read under the
                    // default qualifier instead, an image marked HOUR TO MINUTE would come back
                    // with another indicator and fail the comparison below although it is valid.
                    sTypmod = ( sAttr.mIndicator << 8 ) | ( DTL_INTERVAL_MAX_LEADING_PRECISION << 4 );
                }
                else if( aType == VPG_INTERVAL_DS )
                {
                    sTypmod = ( sAttr.mIndicator << 8 ) | ( DTL_INTERVAL_MAX_LEADING_PRECISION << 4 ) |
                              DTL_FRACTIONAL_SECOND_MAX_PRECISION;
                }
                STL_TRY_THROW( vpgInput( aType, sTypmod, sText, sTextLength, sBack, sizeof( sBack ), &sBackLength,
                                         aErrorStack ) == STL_SUCCESS, RAMP_ERR_IMAGE );
            }
            // The length is compared first, which also bounds the memory comparison: sBack is
            // known to hold aWireLength bytes only when both lengths agree.
            STL_TRY_THROW( ( sBackLength == aWireLength ) &&
                           ( std::memcmp( sBack, aBuffer, (size_t)aWireLength ) == 0 ), RAMP_ERR_IMAGE );
            *aLength = aWireLength;
            break;
    }
    // Without a modifier the verified image is final. With one, the value may still have to be
    // padded, rounded or refused, just as if it had been cast to the column's type.
    if( aTypmod >= 0 )
    {
        /* the modifier as a cast to it applies it */
        alignas( 8 ) stlUInt8 sRoom[VPG_SMALL_ROOM];
        // The source of the cast is the buffer itself, with the length settled above and no
        // modifier of its own.
        vpgValue sReceived = { aType, -1, aBuffer, *aLength };
        stlInt64 sCastRoom = vpgCastRoom( &sReceived, aType, aTypmod );
        // A cast cannot safely write over the bytes it is reading, so a result that fits in a
        // small room is built there and copied back afterwards.
        if( sCastRoom <= (stlInt64)sizeof( sRoom ) )
        {
            STL_TRY( vpgCast( &sReceived, aType, aTypmod, sRoom, sizeof( sRoom ), aLength, aErrorStack ) ==
                     STL_SUCCESS );
            std::memcpy( aBuffer, sRoom, (size_t)*aLength );
        }
        else
        {
            /* text and octets are checked in place: the cast only checks, pads or keeps them */
            STL_TRY_THROW( sCastRoom <= aSize, RAMP_ERR_IMAGE );
            STL_TRY( vpgCast( &sReceived, aType, aTypmod, (stlUInt8 *)aBuffer + aSize - sCastRoom, sCastRoom,
                              aLength, aErrorStack ) == STL_SUCCESS );
            // Source and destination lie in one buffer and may overlap, which memmove allows and
            // memcpy does not.
            std::memmove( aBuffer, (stlUInt8 *)aBuffer + aSize - sCastRoom, (size_t)*aLength );
        }
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_IMAGE )
    {
        (void)vpgPush( vpgInvalidImageCode( sType ), aErrorStack );
    }
    STL_CATCH( RAMP_ERR_LENGTH )
    {
        (void)vpgPush( ( sType == DTL_TYPE_NUMBER ) ? vpgInvalidImageCode( sType ) : DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL,
                       aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

// Writes the image in wire order to aWire, which must have room for mLength bytes. The caller's
// value is left alone because the bytes are copied first and reordered in the copy. An empty value
// writes nothing.
void vpgSend( const vpgValue * aValue, void * aWire )
{
    stlErrorStack sErrorStack;
    dtlDataType   sType = vpgDataType( aValue->mType );

    // The function has no way to report an error, so the reordering gets a stack of its own that
    // is dropped at the end.
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( aValue->mLength <= 0 )
    {
        return;
    }
    std::memcpy( aWire, aValue->mData, (size_t)aValue->mLength );
    // Reordering works on the full size of the type, so an image of another length is sent as it
    // stands. A NUMBER is sent byte for byte as it is held.
    if( vpgPlausibleLength( sType, aValue->mLength ) && ( sType != DTL_TYPE_NUMBER ) && ( sType != DTL_TYPE_FLOAT ) )
    {
        (void)dtlReverseByteOrderValue( sType, aWire, vpgHostIsBigEndian(), &sErrorStack );
    }
}

/* ------------------------------------------------------------------ comparison */

namespace
{

/* Both operands in the types the library compares them as, each in a room of its own when converted. */
typedef struct vpgComparand
{
    // Either record points into one of the rooms its caller supplied or at the original value's
    // bytes, so it must not outlive any of them.
    dtlDataValue    mLeft;
    dtlDataValue    mRight;
} vpgComparand;

// The size of one conversion room. vpgComparePair and vpgOrderPair put two of them on the stack,
// and a converted operand that needs more fails, since no buffer can grow.
#define VPG_CONVERT_ROOM  4104

stlStatus vpgConvertOperand( const dtlDataValue * aValue,
                             dtlDataType          aTarget,
                             dtlIntervalIndicator aIndicator,
                             void               * aRoom,
                             dtlDataValue       * aResult,
                             stlErrorStack      * aErrorStack )
{
    // Converts one operand for a comparison with the default attributes on both sides, so that no
    // column modifier shortens it. A given aIndicator replaces the target's qualifier;
    // DTL_INTERVAL_INDICATOR_NA leaves the default in place.
    dtlDataTypeAttr sSourceAttr;
    dtlDataTypeAttr sResultAttr;

    vpgSetDefaultAttr( aValue->mType, &sSourceAttr );
    if( vpgIsInterval( aValue->mType ) )
    {
        // An interval source is described by the qualifier in its own image, because the library's
        // cast works by the attributes it is told. An image without a usable indicator falls back
        // on the type's default.
        dtlIntervalIndicator sOwn = vpgImageIndicator( aValue->mType, aValue->mValue, aValue->mLength );
        sSourceAttr.mIntervalIndicator = ( sOwn != DTL_INTERVAL_INDICATOR_NA ) ? sOwn :
                                                                                 sSourceAttr.mIntervalIndicator;
    }
    vpgSetDefaultAttr( aTarget, &sResultAttr );
    if( aIndicator != DTL_INTERVAL_INDICATOR_NA )
    {
        sResultAttr.mIntervalIndicator = aIndicator;
    }
    if( vpgIsCharacter( aValue->mType ) && vpgIsBinary( aTarget ) )
    {
        /*
         * a character value meeting a binary one: its text's bytes as the binary types read text (the library's
         * cast refuses the pair), then compared as the other side's type
         */
        stlBool sInfo = STL_FALSE;
        // The varying type is used for the reading even when the target is BINARY, so the bytes
        // are not padded and the result keeps the length the text gives it.
        vpgMakeResult( DTL_TYPE_VARBINARY, aRoom, VPG_CONVERT_ROOM, aResult );
        if( dtlSetValueFromString( DTL_TYPE_VARBINARY, (const stlChar *)aValue->mValue, aValue->mLength,
                                   VPG_CONVERT_ROOM, DTL_NOT_APPLICABLE, DTL_STRING_LENGTH_UNIT_NA,
                                   DTL_INTERVAL_INDICATOR_NA, VPG_CONVERT_ROOM, aResult, &sInfo, &gVpgVector, NULL,
                                   &gVpgVector, NULL, aErrorStack ) != STL_SUCCESS )
        {
            return STL_FAILURE;
        }
        // Only the type tag changes, the bytes stay. The comparison function was chosen for
        // aTarget and expects an operand that says so.
        aResult->mType = aTarget;
        return STL_SUCCESS;
    }
    return vpgLibraryCast( aValue, &sSourceAttr, aTarget, &sResultAttr, aRoom, VPG_CONVERT_ROOM, aResult,
                           aErrorStack );
}

/* The operands of a pair in the types it compares them as. */
stlStatus vpgPairOperands( const vpgPair  * aPair,
                           const vpgValue * aLeft,
                           const vpgValue * aRight,
                           void           * aLeftRoom,
                           void           * aRightRoom,
                           vpgComparand   * aComparand,
                           stlErrorStack  * aErrorStack )
{
    // Brings two operands to the types the pair compares, converting only where the type differs.
    // An operand that already fits is passed on as it is. The caller's two rooms must be distinct,
    // hold VPG_CONVERT_ROOM bytes each and live as long as the comparand is used.
    alignas( 8 ) stlUInt8 sLeftNumber[VPG_SMALL_ROOM];
    alignas( 8 ) stlUInt8 sRightNumber[VPG_SMALL_ROOM];
    dtlDataValue          sLeft;
    dtlDataValue          sRight;
    dtlIntervalIndicator  sIndicator = DTL_INTERVAL_INDICATOR_NA;

    STL_TRY( vpgLibraryValue( aLeft, sLeftNumber, &sLeft, aErrorStack ) == STL_SUCCESS );
    STL_TRY( vpgLibraryValue( aRight, sRightNumber, &sRight, aErrorStack ) == STL_SUCCESS );
    // The lengths are checked after a numeric has been turned into a NUMBER, since the rule
    // applies to the image and not to its text, and before the indicators or the conversions read
    // the bytes.
    STL_TRY_THROW( vpgPlausibleLength( sLeft.mType, sLeft.mLength ) &&
                   vpgPlausibleLength( sRight.mType, sRight.mLength ), RAMP_ERR_LENGTH );

    /* an interval met by another type compares under the interval's own indicator on both sides */
    if( ( aPair->mLeftTo == aPair->mRightTo ) && vpgIsInterval( aPair->mLeftTo ) )
    {
        // The first branch takes the qualifier from the left operand when only that one is the
        // interval, the second from the right. If text meets an HOUR TO MINUTE interval, the text
        // is then read as HOUR TO MINUTE. Two intervals of the same type need no conversion, so
        // the indicator stays unset.
        if( ( sLeft.mType == aPair->mLeftTo ) && ( sRight.mType != aPair->mLeftTo ) )
        {
            sIndicator = vpgImageIndicator( sLeft.mType, sLeft.mValue, sLeft.mLength );
        }
        else if( !vpgIsInterval( sLeft.mType ) && vpgIsInterval( sRight.mType ) )
        {
            sIndicator = vpgImageIndicator( sRight.mType, sRight.mValue, sRight.mLength );
        }
    }

    if( aPair->mLeftTo == sLeft.mType )
    {
        aComparand->mLeft = sLeft;
        // A numeric was parsed into sLeftNumber, which ends with this function, so its image moves
        // to the caller's room and the record is pointed there. Without this the comparison would
        // read a dead stack buffer. Other operands still point at the caller's data and need no
        // copy; the right side below does the same.
        if( sLeft.mValue == sLeftNumber )
        {
            std::memcpy( aLeftRoom, sLeftNumber, sizeof( sLeftNumber ) );
            aComparand->mLeft.mValue = aLeftRoom;
        }
    }
    else
    {
        // The converted image is written straight to the caller's room. If the source is a parsed
        // numeric in the local buffer, it is still alive during this call, so nothing has to be
        // copied beforehand.
        STL_TRY( vpgConvertOperand( &sLeft, aPair->mLeftTo, sIndicator, aLeftRoom, &aComparand->mLeft,
                                    aErrorStack ) == STL_SUCCESS );
    }
    if( aPair->mRightTo == sRight.mType )
    {
        aComparand->mRight = sRight;
        if( sRight.mValue == sRightNumber )
        {
            std::memcpy( aRightRoom, sRightNumber, sizeof( sRightNumber ) );
            aComparand->mRight.mValue = aRightRoom;
        }
    }
    else
    {
        STL_TRY( vpgConvertOperand( &sRight, aPair->mRightTo, sIndicator, aRightRoom, &aComparand->mRight,
                                    aErrorStack ) == STL_SUCCESS );
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        (void)vpgPush( DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/* One operator of the pair on two operands in its types: the built-ins read no attribute and never fail. */
inline stlBool vpgApply( const vpgPair * aPair, stlInt32 aOperator, dtlDataValue * aLeft, dtlDataValue * aRight,
                         stlErrorStack * aErrorStack )
{
    // The answer starts as false, so an entry that wrote nothing would count as false. The status
    // is ignored and the operands are not checked; they must already have the types the pair was
    // prepared for.
    stlUInt8        sResult = 0;
    dtlDataValue    sResultValue = { DTL_TYPE_BOOLEAN, 1, 0, &sResult };
    dtlDataValue  * sArgs[2] = { aLeft, aRight };

    (void)aPair->mFuncs[aOperator]( 2, sArgs, &sResultValue, (dtlDataTypeAttr *)aPair->mAttrs, &gVpgVector, NULL,
                                    aErrorStack );
    return ( sResult != 0 ) ? STL_TRUE : STL_FALSE;
}

} // namespace

// Works out once how two types are compared: what each side is converted to, the table of operator
// functions for the converted types, and whether any conversion is needed at all. The result
// depends only on the types, so it can be kept and used for many values of the same two types,
// which spares the lookups on each row.
stlStatus vpgPreparePair( vpgType aLeft, vpgType aRight, vpgPair * aPair, stlErrorStack * aErrorStack )
{
    const dtlCompArgType * sConv = NULL;

    aPair->mLeft = aLeft;
    aPair->mRight = aRight;
    aPair->mLeftType = vpgDataType( aLeft );
    aPair->mRightType = vpgDataType( aRight );
    /* typed values keep their types: a native number meets a NUMBER as itself */
    STL_TRY( dtlGetCompareConversionInfo( 1, 1, aPair->mLeftType, aPair->mRightType, &sConv, aErrorStack ) ==
             STL_SUCCESS );
    // The types compared and the types given are kept side by side: the first select the
    // functions, the second check the images and name the types in errors.
    aPair->mLeftTo = sConv->mLeftType;
    aPair->mRightTo = sConv->mRightType;
    for( stlInt32 i = 0; i < DTL_COMP_OPER_COUNT; i++ )
    {
        aPair->mFuncs[i] = dtlCompOperArg2FuncList[sConv->mLeftType][sConv->mRightType][i];
    }
    // The first entry stands for the whole row: if it is empty, the pair has no comparison and an
    // error naming the original types is raised. A pair that passes here is used without testing
    // its functions again.
    if( aPair->mFuncs[0] == NULL )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_COMPARISON_NOT_APPLICABLE, NULL, aErrorStack,
                      dtlDataTypeName[aPair->mLeftType], dtlDataTypeName[aPair->mRightType] );
        return STL_FAILURE;
    }
    vpgSetDefaultAttr( aPair->mLeftTo, &aPair->mAttrs[0] );
    vpgSetDefaultAttr( aPair->mRightTo, &aPair->mAttrs[1] );
    // Direct means that the stored bytes can go to the comparison as they are. A numeric has to be
    // left out by name: its library type is NUMBER, so the types seem to agree, but its bytes are
    // text and must be parsed first.
    aPair->mDirect = ( ( aPair->mLeftTo == aPair->mLeftType ) && ( aPair->mRightTo == aPair->mRightType ) &&
                       ( aLeft != VPG_NUMERIC ) && ( aRight != VPG_NUMERIC ) ) ? STL_TRUE : STL_FALSE;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Answers one operator for two values with a pair prepared for their types. The values must have
// the same types, in the same order, as the pair, and aOperator must be an index into the pair's
// functions; neither is checked here. *aTruth is written only on success.
stlStatus vpgComparePair( const vpgPair  * aPair,
                          const vpgValue * aLeft,
                          const vpgValue * aRight,
                          stlInt32         aOperator,
                          stlBool        * aTruth,
                          stlErrorStack  * aErrorStack )
{
    // The direct path skips the conversion rooms. It still checks both lengths, since the
    // functions read the images by type and the values come straight from storage.
    if( aPair->mDirect )
    {
        dtlDataValue sLeft;
        dtlDataValue sRight;
        STL_TRY_THROW( vpgPlausibleLength( aPair->mLeftType, aLeft->mLength ) &&
                       vpgPlausibleLength( aPair->mRightType, aRight->mLength ), RAMP_ERR_LENGTH );
        vpgMakeDataValue( aPair->mLeftType, aLeft->mData, aLeft->mLength, &sLeft );
        vpgMakeDataValue( aPair->mRightType, aRight->mData, aRight->mLength, &sRight );
        *aTruth = vpgApply( aPair, aOperator, &sLeft, &sRight, aErrorStack );
        return STL_SUCCESS;
    }
    {
        alignas( 8 ) stlUInt8 sLeftRoom[VPG_CONVERT_ROOM];
        alignas( 8 ) stlUInt8 sRightRoom[VPG_CONVERT_ROOM];
        vpgComparand          sComparand;

        // The rooms are declared in this block and last until the function has been applied, which
        // the comparand needs because it may point into them.
        STL_TRY( vpgPairOperands( aPair, aLeft, aRight, sLeftRoom, sRightRoom, &sComparand, aErrorStack ) ==
                 STL_SUCCESS );
        *aTruth = vpgApply( aPair, aOperator, &sComparand.mLeft, &sComparand.mRight, aErrorStack );
        return STL_SUCCESS;
    }

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        (void)vpgPush( DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

// Gives -1, 0 or 1 for sorting by asking less than, then equality. A pair that is neither less nor
// equal counts as greater, so 2 against 3 needs one call, while 3 against 3 and 4 against 3 need
// two.
stlStatus vpgOrderPair( const vpgPair  * aPair,
                        const vpgValue * aLeft,
                        const vpgValue * aRight,
                        stlInt32       * aOrder,
                        stlErrorStack  * aErrorStack )
{
    dtlDataValue * sLeft;
    dtlDataValue * sRight;
    dtlDataValue   sLeftDirect;
    dtlDataValue   sRightDirect;
    alignas( 8 ) stlUInt8 sLeftRoom[VPG_CONVERT_ROOM];
    alignas( 8 ) stlUInt8 sRightRoom[VPG_CONVERT_ROOM];
    vpgComparand   sComparand;

    // Both branches leave sLeft and sRight pointing at operands in the pair's types, so the
    // questions below need not know whether a conversion took place.
    if( aPair->mDirect )
    {
        STL_TRY_THROW( vpgPlausibleLength( aPair->mLeftType, aLeft->mLength ) &&
                       vpgPlausibleLength( aPair->mRightType, aRight->mLength ), RAMP_ERR_LENGTH );
        vpgMakeDataValue( aPair->mLeftType, aLeft->mData, aLeft->mLength, &sLeftDirect );
        vpgMakeDataValue( aPair->mRightType, aRight->mData, aRight->mLength, &sRightDirect );
        sLeft = &sLeftDirect;
        sRight = &sRightDirect;
    }
    else
    {
        STL_TRY( vpgPairOperands( aPair, aLeft, aRight, sLeftRoom, sRightRoom, &sComparand, aErrorStack ) ==
                 STL_SUCCESS );
        sLeft = &sComparand.mLeft;
        sRight = &sComparand.mRight;
    }
    if( vpgApply( aPair, VPG_OP_LT, sLeft, sRight, aErrorStack ) )
    {
        *aOrder = -1;
    }
    else
    {
        *aOrder = vpgApply( aPair, VPG_OP_EQ, sLeft, sRight, aErrorStack ) ? 0 : 1;
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        (void)vpgPush( DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

namespace
{

/* The order from the pair's built-ins, asking less than or equality first: the answer is the same either way. */
inline stlInt32 vpgOrderAsking( const vpgPair * aPair, stlInt32 aFirst, dtlDataValue * aLeft, dtlDataValue * aRight,
                                stlErrorStack * aErrorStack )
{
    // The same result record serves both questions. It need not be cleared between them: the
    // second one is reached only when the first has left it 0.
    stlUInt8        sResult = 0;
    dtlDataValue    sResultValue = { DTL_TYPE_BOOLEAN, 1, 0, &sResult };
    dtlDataValue  * sArgs[2] = { aLeft, aRight };
    dtlDataTypeAttr * sAttrs = (dtlDataTypeAttr *)aPair->mAttrs;

    (void)aPair->mFuncs[aFirst]( 2, sArgs, &sResultValue, sAttrs, &gVpgVector, NULL, aErrorStack );
    if( sResult != 0 )
    {
        return ( aFirst == VPG_OP_LT ) ? -1 : 0;
    }
    (void)aPair->mFuncs[( aFirst == VPG_OP_LT ) ? VPG_OP_EQ : VPG_OP_LT]( 2, sArgs, &sResultValue, sAttrs,
                                                                          &gVpgVector, NULL, aErrorStack );
    if( sResult != 0 )
    {
        return ( aFirst == VPG_OP_LT ) ? 0 : -1;
    }
    return 1;
}

} // namespace

// For callers that have already made the records and checked the lengths, as in a sort: it neither
// converts nor validates. It is right only for operands that already have the pair's compared
// types, and vpgIsImageLength is the test to run on them beforehand. Asking less than first saves
// a call when the left is smaller.
stlInt32 vpgOrderImages( const vpgPair * aPair, dtlDataValue * aLeft, dtlDataValue * aRight, stlErrorStack * aErrorStack )
{
    return vpgOrderAsking( aPair, VPG_OP_LT, aLeft, aRight, aErrorStack );
}

// Meant for operands likely to be equal. For 3 against 3 equality answers at once, where
// vpgOrderImages would ask less than first and then equality.
stlInt32 vpgOrderTiedImages( const vpgPair * aPair, dtlDataValue * aLeft, dtlDataValue * aRight,
                             stlErrorStack * aErrorStack )
{
    return vpgOrderAsking( aPair, VPG_OP_EQ, aLeft, aRight, aErrorStack );
}

stlBool vpgIsImageLength( dtlDataType aType, stlInt64 aLength )
{
    // Gives other parts of the module the length test that the comparisons here use, so that
    // direct callers of vpgOrderImages can apply the same rule.
    return vpgPlausibleLength( aType, aLength );
}

// The convenient form for a single comparison. The pair is prepared again on each call, so a
// caller with many values of the same types does better to call vpgPreparePair once and then
// vpgComparePair.
stlStatus vpgCompare( const vpgValue * aLeft,
                      const vpgValue * aRight,
                      stlInt32         aOperator,
                      stlBool        * aTruth,
                      stlErrorStack  * aErrorStack )
{
    vpgPair sPair;

    STL_TRY( vpgPreparePair( aLeft->mType, aRight->mType, &sPair, aErrorStack ) == STL_SUCCESS );
    return vpgComparePair( &sPair, aLeft, aRight, aOperator, aTruth, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// The counterpart of vpgCompare for ordering, which prepares the pair for this one call.
stlStatus vpgOrder( const vpgValue * aLeft,
                    const vpgValue * aRight,
                    stlInt32       * aOrder,
                    stlErrorStack  * aErrorStack )
{
    vpgPair sPair;

    STL_TRY( vpgPreparePair( aLeft->mType, aRight->mType, &sPair, aErrorStack ) == STL_SUCCESS );
    return vpgOrderPair( &sPair, aLeft, aRight, aOrder, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/* ------------------------------------------------------------------ hashing */

stlStatus vpgHashKey( const vpgValue * aValue,
                      stlBool          aAsNumber,
                      void           * aRoom,
                      const void    ** aKey,
                      stlInt64       * aKeyLength,
                      stlErrorStack  * aErrorStack )
{
    // Finds the bytes to hash, so that values that compare equal within a family yield the same
    // bytes. The key is either part of the value itself or an image built in aRoom, so both have
    // to live until the hash is taken. aRoom must hold the largest key built here, a NUMBER image
    // or 16 bytes, whichever is more.
    const stlUInt8 * sBytes = (const stlUInt8 *)aValue->mData;
    stlInt64         sLength = aValue->mLength;
    dtlDataType      sType = vpgDataType( aValue->mType );
    stlBool          sInfo = STL_FALSE;
    dtlDataValue     sNumber;

    *aKey = sBytes;
    *aKeyLength = sLength;
    switch( aValue->mType )
    {
        case VPG_CHAR:
            /* blank-padded: trailing blanks say nothing */
            while( ( sLength > 0 ) && ( sBytes[sLength - 1] == ' ' ) )
            {
                sLength--;
            }
            *aKeyLength = sLength;
            return STL_SUCCESS;
        case VPG_BINARY:
            // The same for BINARY, where the padding is zero bytes: 01 00 00 and 01 share the key
            // 01. The varying binary types do not come here and keep their trailing zeros.
            while( ( sLength > 0 ) && ( sBytes[sLength - 1] == 0 ) )
            {
                sLength--;
            }
            *aKeyLength = sLength;
            return STL_SUCCESS;
        case VPG_INT2:
        case VPG_INT4:
        case VPG_INT8:
        {
            /* as the NUMBER it equals */
            stlInt64 sInteger = ( aValue->mType == VPG_INT2 ) ? vpgRead<stlInt16>( sBytes ) :
                                ( aValue->mType == VPG_INT4 ) ? vpgRead<stlInt32>( sBytes ) :
                                                                vpgRead<stlInt64>( sBytes );
            vpgMakeResult( DTL_TYPE_NUMBER, aRoom, DTL_NUMERIC_MAX_SIZE, &sNumber );
            STL_TRY( dtlSetValueFromInteger( DTL_TYPE_NUMBER, sInteger, DTL_NUMERIC_MAX_PRECISION, DTL_NOT_APPLICABLE,
                                             DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA,
                                             DTL_NUMERIC_MAX_SIZE, &sNumber, &sInfo, &gVpgVector, NULL,
                                             aErrorStack ) == STL_SUCCESS );
            *aKey = aRoom;
            *aKeyLength = sNumber.mLength;
            return STL_SUCCESS;
        }
        case VPG_TEXT:
        case VPG_NUMERIC:
            // A text is hashed by its own bytes unless the caller says that it is met by a NUMBER.
            // The flag is needed because 1.0 and 1 are two different texts but one number. A
            // numeric takes the number path whatever the flag says, since its bytes are only a
            // spelling.
            if( !aAsNumber && ( aValue->mType == VPG_TEXT ) )
            {
                return STL_SUCCESS;
            }
            /* read as the NUMBER a NUMBER compares it as */
            vpgMakeResult( DTL_TYPE_NUMBER, aRoom, DTL_NUMERIC_MAX_SIZE, &sNumber );
            // Text that is no number fails here with the library's error and has no key.
            STL_TRY( dtlSetValueFromString( DTL_TYPE_NUMBER, (const stlChar *)sBytes, sLength,
                                            DTL_NUMERIC_MAX_PRECISION, DTL_NOT_APPLICABLE, DTL_STRING_LENGTH_UNIT_NA,
                                            DTL_INTERVAL_INDICATOR_NA, DTL_NUMERIC_MAX_SIZE, &sNumber, &sInfo,
                                            &gVpgVector, NULL, &gVpgVector, NULL, aErrorStack ) == STL_SUCCESS );
            *aKey = aRoom;
            *aKeyLength = sNumber.mLength;
            return STL_SUCCESS;
        default:
            break;
    }
    // The types left over are read as fixed images below, so the length is checked first. Those
    // handled above have returned and did not need it, or made an image of their own.
    STL_TRY_THROW( vpgPlausibleLength( sType, sLength ), RAMP_ERR_LENGTH );
    switch( sType )
    {
        case DTL_TYPE_NATIVE_REAL:
        case DTL_TYPE_NATIVE_DOUBLE:
        {
            /* as the double it is, zero of either sign alike */
            stlFloat64 sDouble = ( sType == DTL_TYPE_NATIVE_REAL ) ? (stlFloat64)vpgRead<stlFloat32>( sBytes ) :
                                                                     vpgRead<stlFloat64>( sBytes );
            // Negative zero compares equal to zero but has its sign bit set. The test is true for
            // both and the assignment replaces either with positive zero, so the bytes agree.
            if( sDouble == 0.0 )
            {
                sDouble = 0.0;
            }
            std::memcpy( aRoom, &sDouble, sizeof( sDouble ) );
            *aKey = aRoom;
            *aKeyLength = sizeof( sDouble );
            return STL_SUCCESS;
        }
        case DTL_TYPE_DATE:
        case DTL_TYPE_TIMESTAMP:
        case DTL_TYPE_TIME:
        case DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE:
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
        {
            /*
             * the instant: a zone's UTC part, a local value moved by the session's offset as the
             * library moves it to meet a zoned one
             */
            stlInt64 sInstant = vpgRead<stlInt64>( sBytes );
            if( ( sType == DTL_TYPE_DATE ) || ( sType == DTL_TYPE_TIMESTAMP ) || ( sType == DTL_TYPE_TIME ) )
            {
                // A local value reaches UTC by subtracting the session's offset. If that offset
                // were 3600, a TIMESTAMP of 10:00 would be hashed as 09:00, just like the zoned
                // value that stands for 09:00 UTC. vpgInstant uses the same formula and has to
                // change together with this one.
                sInstant -= (stlInt64)VPG_SESSION_GMT_OFFSET * DTL_USECS_PER_SEC;
            }
            std::memcpy( aRoom, &sInstant, sizeof( sInstant ) );
            *aKey = aRoom;
            *aKeyLength = sizeof( sInstant );
            return STL_SUCCESS;
        }
        case DTL_TYPE_INTERVAL_YEAR_TO_MONTH:
            /* the months, whatever the qualifier */
            *aKeyLength = sizeof( stlInt32 );
            return STL_SUCCESS;
        case DTL_TYPE_INTERVAL_DAY_TO_SECOND:
        {
            dtlIntervalDayToSecondType sInterval = vpgRead<dtlIntervalDayToSecondType>( sBytes );
            // Days and time are joined into one count, so a value does not depend on how it was
            // split: 1 day and 0, or 0 days and 86400000000 microseconds, both give 86400000000.
            // The sum is 128 bits wide because the largest day count times the microseconds of a
            // day exceeds 64 bits.
            __int128 sTotal = (__int128)sInterval.mDay * DTL_USECS_PER_DAY + sInterval.mTime;
            std::memcpy( aRoom, &sTotal, sizeof( sTotal ) );
            *aKey = aRoom;
            *aKeyLength = sizeof( sTotal );
            return STL_SUCCESS;
        }
        default:
            // Types without a special rule, such as NUMBER and the varying strings, are hashed by
            // their stored bytes as set at the top.
            return STL_SUCCESS;
    }

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        (void)vpgPush( DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/* ------------------------------------------------------------------ casts */

stlInt64 vpgCastRoom( const vpgValue * aSource, vpgType aTarget, stlInt32 aTargetTypmod )
{
    // Tells how much room vpgCast needs for a given source and target. It goes by the target's
    // type after the modifier, and adds the source's length where the result can grow with it. For
    // the bounded string types the answer is the type's limit and not the declared length.
    vpgAttr sAttr;

    vpgGetAttr( aTarget, aTargetTypmod, &sAttr );
    switch( sAttr.mType )
    {
        case DTL_TYPE_CHAR:
            return dtlDataTypeMaxBufferSize[DTL_TYPE_CHAR] + aSource->mLength + 1;
        case DTL_TYPE_VARCHAR:
            return dtlDataTypeMaxBufferSize[DTL_TYPE_VARCHAR] + 1;
        case DTL_TYPE_LONGVARCHAR:
        case DTL_TYPE_LONGVARBINARY:
            /* the longest text of a value that is not text itself is 561 bytes */
            return ( aSource->mLength > 600 ) ? aSource->mLength + 1 : 601;
        case DTL_TYPE_BINARY:
        case DTL_TYPE_VARBINARY:
            return dtlDataTypeMaxBufferSize[sAttr.mType] + 1;
        default:
            return VPG_SMALL_ROOM;
    }
}

stlInt64 vpgAssignRoom( const vpgValue * aSource, vpgType aTarget, stlInt32 aTargetTypmod )
{
    // The condition must stay the same as in vpgAssign: a character value assigned to a binary
    // target is read as text there, so its room is that of an input and not of a cast.
    if( vpgIsCharacter( vpgDataType( aSource->mType ) ) && vpgIsBinary( vpgDataType( aTarget ) ) )
    {
        return vpgInputRoom( aTarget, aTargetTypmod, aSource->mLength );
    }
    return vpgCastRoom( aSource, aTarget, aTargetTypmod );
}

stlStatus vpgAssign( const vpgValue * aSource,
                     vpgType          aTarget,
                     stlInt32         aTargetTypmod,
                     void           * aBuffer,
                     stlInt64         aSize,
                     stlInt64       * aLength,
                     stlErrorStack  * aErrorStack )
{
    // Assignment is more lenient than a cast in one case: a character value given to a binary
    // target is read as binary text through vpgInput, a pair the library's own cast refuses.
    // Everything else is an ordinary cast.
    if( vpgIsCharacter( vpgDataType( aSource->mType ) ) && vpgIsBinary( vpgDataType( aTarget ) ) )
    {
        return vpgInput( aTarget, aTargetTypmod, (const stlChar *)aSource->mData, aSource->mLength, aBuffer, aSize,
                         aLength, aErrorStack );
    }
    return vpgCast( aSource, aTarget, aTargetTypmod, aBuffer, aSize, aLength, aErrorStack );
}

stlStatus vpgRefuseCast( vpgType aSource, vpgType aTarget, stlErrorStack * aErrorStack )
{
    // Both names are the library's names for the types, so a text argument is reported under the
    // name of the varying character type. The return value is the failure, for use in a return
    // statement.
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CONVERSION_NOT_APPLICABLE, NULL, aErrorStack,
                  dtlDataTypeName[vpgDataType( aSource )], dtlDataTypeName[vpgDataType( aTarget )] );
    return STL_FAILURE;
}

stlStatus vpgCast( const vpgValue * aSource,
                   vpgType          aTarget,
                   stlInt32         aTargetTypmod,
                   void           * aBuffer,
                   stlInt64         aSize,
                   stlInt64       * aLength,
                   stlErrorStack  * aErrorStack )
{
    // Casts a value to a type and modifier through the library's matrix. The source is described
    // first, by its own modifier or image, and the target by its modifier. Then come the length,
    // the test for a finite float and the question whether the cast exists, each before any byte
    // is converted. aBuffer must have the room vpgCastRoom names and must not overlap the source.
    alignas( 8 ) stlUInt8 sNumberRoom[VPG_SMALL_ROOM];
    vpgAttr               sSourceAttr;
    vpgAttr               sTargetAttr;
    dtlDataTypeAttr       sSourceTypeAttr;
    dtlDataTypeAttr       sTargetTypeAttr;
    dtlDataValue          sSource;
    dtlDataValue          sResult;
    dtlDataType           sCastTo;

    vpgValueAttr( aSource, &sSourceAttr );
    vpgGetAttr( aTarget, aTargetTypmod, &sTargetAttr );
    STL_TRY( vpgLibraryValue( aSource, sNumberRoom, &sSource, aErrorStack ) == STL_SUCCESS );
    if( aSource->mType == VPG_NUMERIC )
    {
        sSourceAttr.mType = DTL_TYPE_NUMBER;
    }
    // The type is taken from the attributes because a NUMBER column may have been declared FLOAT.
    // Its image then has to enter the matrix as a FLOAT and not under the NUMBER type that
    // gVpgTypes gives.
    sSource.mType = sSourceAttr.mType;
    STL_TRY_THROW( vpgPlausibleLength( sSource.mType, sSource.mLength ), RAMP_ERR_LENGTH );
    /*
     * PostgreSQL's own floats hold NaN and infinities, which no value of the system's is; made text, the library
     * renders one as it renders its own
     */
    if( ( ( aSource->mType == VPG_FLOAT8 ) || ( aSource->mType == VPG_FLOAT4 ) ) &&
        !vpgIsCharacter( sTargetAttr.mType ) )
    {
        stlBool sFinite = ( aSource->mType == VPG_FLOAT8 ) ? __builtin_isfinite( vpgRead<stlFloat64>( aSource->mData ) )
                                                           : __builtin_isfinite( vpgRead<stlFloat32>( aSource->mData ) );
        if( sFinite == STL_FALSE )
        {
            return vpgPush( DTL_ERRCODE_VALUE_OUT_OF_RANGE, aErrorStack );
        }
    }

    sCastTo = sTargetAttr.mType;
    if( sTargetAttr.mOwnLength )
    {
        /* to a CHARACTER or BINARY of no length: the value's own length, nothing padded */
        sCastTo = ( sTargetAttr.mType == DTL_TYPE_CHAR ) ? DTL_TYPE_VARCHAR : DTL_TYPE_VARBINARY;
        // The precision is still that of the fixed type, although the cast runs through the
        // varying one, so a value keeps the length limit of the type it is going to be stored as.
        sTargetAttr.mPrecision = vpgDefault( sTargetAttr.mType )->mPrecision;
    }
    // The indicators take part because whether an interval cast is allowed can depend on the
    // qualifier and not only on the types. The error names the type the caller asked for and not
    // the varying type that may stand in for it.
    if( !dtlIsApplicableCast( sSource.mType, sSourceAttr.mIndicator, sCastTo, sTargetAttr.mIndicator ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CONVERSION_NOT_APPLICABLE, NULL, aErrorStack,
                      dtlDataTypeName[sSource.mType], dtlDataTypeName[sTargetAttr.mType] );
        return STL_FAILURE;
    }
    vpgToTypeAttr( &sSourceAttr, &sSourceTypeAttr );
    vpgToTypeAttr( &sTargetAttr, &sTargetTypeAttr );
    if( ( sCastTo == DTL_TYPE_LONGVARCHAR ) || ( sCastTo == DTL_TYPE_LONGVARBINARY ) )
    {
        // The long types are given the library's limit in place of the default precision, as in
        // vpgInput, so that a long value is not held to a shorter length.
        sTargetTypeAttr.mPrecision = DTL_LONGVARYING_MAX_PRECISION;
    }
    STL_TRY( vpgLibraryCast( &sSource, &sSourceTypeAttr, sCastTo, &sTargetTypeAttr, aBuffer, aSize, &sResult,
                             aErrorStack ) == STL_SUCCESS );
    *aLength = sResult.mLength;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        (void)vpgPush( DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/* ------------------------------------------------------------------ arithmetic */

namespace
{

/* A value brought to a library type with that type's default attributes. */
stlStatus vpgOperand( const vpgValue * aValue,
                      dtlDataType      aType,
                      void           * aRoom,
                      dtlDataValue   * aResult,
                      stlErrorStack  * aErrorStack )
{
    // Prepares an operand for arithmetic. On success the image always lies in aRoom, even when no
    // conversion was needed, and vpgArithmetic relies on this when it reads the rooms directly
    // instead of following the record. aRoom must have VPG_SMALL_ROOM bytes, so aType has to be
    // one of the types with a short image.
    alignas( 8 ) stlUInt8 sNumberRoom[VPG_SMALL_ROOM];
    dtlDataValue          sSource;
    dtlDataTypeAttr       sSourceAttr;
    dtlDataTypeAttr       sTargetAttr;

    STL_TRY( vpgLibraryValue( aValue, sNumberRoom, &sSource, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( vpgPlausibleLength( sSource.mType, sSource.mLength ), RAMP_ERR_LENGTH );
    // A FLOAT is let through as a NUMBER without a cast: both are held in the same form, and the
    // precision of its declaration plays no part in arithmetic.
    if( ( sSource.mType == aType ) || ( ( sSource.mType == DTL_TYPE_FLOAT ) && ( aType == DTL_TYPE_NUMBER ) ) )
    {
        std::memcpy( aRoom, sSource.mValue, (size_t)sSource.mLength );
        vpgMakeResult( aType, aRoom, VPG_SMALL_ROOM, aResult );
        // The length has to be set after vpgMakeResult, which resets it to 0.
        aResult->mLength = sSource.mLength;
        return STL_SUCCESS;
    }
    vpgSetDefaultAttr( sSource.mType, &sSourceAttr );
    vpgSetDefaultAttr( aType, &sTargetAttr );
    return vpgLibraryCast( &sSource, &sSourceAttr, aType, &sTargetAttr, aRoom, VPG_SMALL_ROOM, aResult, aErrorStack );

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        (void)vpgPush( DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus vpgStore( const void * aImage, stlInt64 aImageLength, void * aBuffer, stlInt64 aSize, stlInt64 * aLength,
                    stlErrorStack * aErrorStack )
{
    // The last step of the operations here: results are built in a local buffer and copied out
    // only when they fit, so aBuffer is not half written on failure. aBuffer need only be as large
    // as the actual image and not as the type's maximum.
    if( aImageLength > aSize )
    {
        return vpgPush( DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER, aErrorStack );
    }
    std::memcpy( aBuffer, aImage, (size_t)aImageLength );
    *aLength = aImageLength;
    return STL_SUCCESS;
}

/* A NUMBER of microseconds (a day count times the day) as a whole count, the fraction cut off. */
stlStatus vpgNumberToMicroseconds( dtlDataValue  * aNumber,
                                   stlInt64        aUnit,
                                   stlInt64      * aMicroseconds,
                                   stlErrorStack * aErrorStack )
{
    alignas( 8 ) stlUInt8 sUnitImage[VPG_SMALL_ROOM];
    alignas( 8 ) stlUInt8 sProductImage[VPG_SMALL_ROOM];
    dtlDataValue          sUnit;
    dtlDataValue          sProduct;
    stlBool               sDropped = STL_FALSE;

    // The multiplication is done as NUMBER and only the product becomes an integer, so the
    // fraction of a day is kept: 1.5 days times 86400000000 gives 129600000000 microseconds.
    // Turning the day count into an integer first would lose the half. A product beyond 64 bits is
    // left to the conversion to refuse.
    vpgMakeResult( DTL_TYPE_NUMBER, sUnitImage, DTL_NUMERIC_MAX_SIZE, &sUnit );
    vpgMakeResult( DTL_TYPE_NUMBER, sProductImage, DTL_NUMERIC_MAX_SIZE, &sProduct );
    dtlInt64ToNumeric( aUnit, &sUnit );
    STL_TRY( dtfNumericMultiplication( aNumber, &sUnit, &sProduct, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtlNumericToInt64( &sProduct, aMicroseconds, &sDropped, aErrorStack ) == STL_SUCCESS );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* A count (months, microseconds) times or divided by a NUMBER, rounded half away from zero to a whole count. */
stlStatus vpgScaleCount( stlInt64        aCount,
                         dtlDataValue  * aFactor,
                         stlBool         aDivide,
                         stlInt64      * aResult,
                         stlErrorStack * aErrorStack )
{
    // Multiplies or divides in NUMBER arithmetic, so that neither the factor's fraction nor a
    // large count is lost before the rounding. 7 months divided by 2 is 3.5 and gives 4, and -7
    // divided by 2 gives -4. A zero divisor is left to dtfNumericDivision.
    alignas( 8 ) stlUInt8 sCountImage[VPG_SMALL_ROOM];
    alignas( 8 ) stlUInt8 sProductImage[VPG_SMALL_ROOM];
    alignas( 8 ) stlUInt8 sRoundedImage[VPG_SMALL_ROOM];
    dtlDataValue          sCount;
    dtlDataValue          sProduct;
    dtlDataValue          sRounded;
    stlBool               sDropped = STL_FALSE;

    vpgMakeResult( DTL_TYPE_NUMBER, sCountImage, DTL_NUMERIC_MAX_SIZE, &sCount );
    vpgMakeResult( DTL_TYPE_NUMBER, sProductImage, DTL_NUMERIC_MAX_SIZE, &sProduct );
    vpgMakeResult( DTL_TYPE_NUMBER, sRoundedImage, DTL_NUMERIC_MAX_SIZE, &sRounded );
    dtlInt64ToNumeric( aCount, &sCount );
    if( aDivide )
    {
        STL_TRY( dtfNumericDivision( &sCount, aFactor, &sProduct, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( dtfNumericMultiplication( &sCount, aFactor, &sProduct, aErrorStack ) == STL_SUCCESS );
    }
    // The rounding has to come before the conversion, which would otherwise simply cut the
    // fraction off and turn 3.5 into 3.
    STL_TRY( dtfNumericRounding( &sProduct, 0, &sRounded, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtlNumericToInt64( &sRounded, aResult, &sDropped, aErrorStack ) == STL_SUCCESS );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* The widest qualifier holding both fields' ranges. */
dtlIntervalIndicator vpgJoinIndicators( dtlIntervalIndicator aFirst, dtlIntervalIndicator aSecond )
{
    /* first and last field of each indicator: YEAR 1 .. SECOND 6 */
    static const stlInt32 sFirst[DTL_INTERVAL_INDICATOR_MAX] = { 0, 1, 2, 3, 4, 5, 6, 1, 3, 3, 3, 4, 4, 5 };
    static const stlInt32 sLast[DTL_INTERVAL_INDICATOR_MAX] = { 0, 1, 2, 3, 4, 5, 6, 2, 4, 5, 6, 5, 6, 6 };
    stlInt32 sFrom;
    stlInt32 sTo;

    // An indicator outside the table would index past the arrays, so the other one is taken alone.
    // If both are out of range, the second is returned as it is.
    if( ( aFirst <= 0 ) || ( aFirst >= DTL_INTERVAL_INDICATOR_MAX ) )
    {
        return aSecond;
    }
    if( ( aSecond <= 0 ) || ( aSecond >= DTL_INTERVAL_INDICATOR_MAX ) )
    {
        return aFirst;
    }
    // The earlier first field and the later last field span both qualifiers, and the loop finds
    // the one with just that span. DAY (3 to 3) with HOUR TO MINUTE (4 to 5) gives 3 to 5, which
    // is entry 9, DAY TO MINUTE.
    sFrom = ( sFirst[aFirst] < sFirst[aSecond] ) ? sFirst[aFirst] : sFirst[aSecond];
    sTo = ( sLast[aFirst] > sLast[aSecond] ) ? sLast[aFirst] : sLast[aSecond];
    for( stlInt32 i = 1; i < DTL_INTERVAL_INDICATOR_MAX; i++ )
    {
        if( ( sFirst[i] == sFrom ) && ( sLast[i] == sTo ) )
        {
            return i;
        }
    }
    // No qualifier reaches from years or months into days, so a mix of the two kinds finds no
    // entry and keeps the first. Callers join indicators of one interval type only, where a span
    // exists.
    return aFirst;
}

/* An interval of months under a qualifier, its fields within the widest leading precision. */
stlStatus vpgMakeYearMonth( stlInt64              aMonths,
                            dtlIntervalIndicator  aIndicator,
                            void                * aBuffer,
                            stlInt64              aSize,
                            stlInt64            * aLength,
                            stlErrorStack       * aErrorStack )
{
    stlBool sTruncated = STL_FALSE;
    // The magnitude is only for the checks. Years and months are given to the library as positive
    // fields, while the count stored below keeps its sign: -14 is checked as 1 year and 2 months
    // and stored as -14.
    stlInt64 sAbs = ( aMonths < 0 ) ? -aMonths : aMonths;
    dtlIntervalYearToMonthType sInterval;

    // Checked in 64 bits before anything is narrowed. This is also where the negation of the
    // smallest 32-bit month count is refused, since 2147483648 is one above the limit.
    STL_TRY_THROW( sAbs <= STL_INT32_MAX, RAMP_ERR_RANGE );
    STL_TRY( dtlAdjustIntervalYearToMonth( aIndicator, DTL_INTERVAL_MAX_LEADING_PRECISION, (stlInt32)( sAbs / 12 ),
                                           (stlInt32)( sAbs % 12 ), &sTruncated, aErrorStack ) == STL_SUCCESS );
    sInterval.mMonth = (stlInt32)aMonths;
    sInterval.mIndicator = aIndicator;
    return vpgStore( &sInterval, sizeof( sInterval ), aBuffer, aSize, aLength, aErrorStack );

    STL_CATCH( RAMP_ERR_RANGE )
    {
        (void)vpgPush( DTL_ERRCODE_INTERVAL_YEAR_TO_MONTH_TRUNCATED, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/* An interval of microseconds under a qualifier: days and the rest, both of the count's sign. */
stlStatus vpgMakeDaySecond( __int128              aMicroseconds,
                            dtlIntervalIndicator  aIndicator,
                            void                * aBuffer,
                            stlInt64              aSize,
                            stlInt64            * aLength,
                            stlErrorStack       * aErrorStack )
{
    dtlIntervalDayToSecondType sInterval;
    // Division truncates towards zero and the remainder takes the dividend's sign, so both parts
    // agree: -90000000000 microseconds is -1 day and -3600000000. vpgHashKey and the sums in
    // vpgArithmetic add the two parts back together and depend on nothing more than that.
    __int128                   sDays = aMicroseconds / DTL_USECS_PER_DAY;
    stlInt64                   sRest = (stlInt64)( aMicroseconds % DTL_USECS_PER_DAY );
    stlInt64                   sAbsRest = ( sRest < 0 ) ? -sRest : sRest;
    stlInt32                   sFraction = (stlInt32)( sAbsRest % DTL_USECS_PER_SEC );
    stlBool                    sTruncated = STL_FALSE;
    __int128                   sAbsDays = ( sDays < 0 ) ? -sDays : sDays;

    // The days must fit in 32 bits before they are cast, both for the check below and for the
    // stored member.
    STL_TRY_THROW( sAbsDays <= STL_INT32_MAX, RAMP_ERR_RANGE );
    STL_TRY( dtlAdjustIntervalDayToSecond( aIndicator, DTL_INTERVAL_MAX_LEADING_PRECISION,
                                           DTL_FRACTIONAL_SECOND_MAX_PRECISION, (stlInt32)sAbsDays,
                                           (stlInt32)( sAbsRest / DTL_USECS_PER_HOUR ),
                                           (stlInt32)( ( sAbsRest / DTL_USECS_PER_MINUTE ) % 60 ),
                                           (stlInt32)( ( sAbsRest / DTL_USECS_PER_SEC ) % 60 ), &sFraction,
                                           &sTruncated, aErrorStack ) == STL_SUCCESS );
    // The signed parts are stored, not the positive fields handed to the check.
    sInterval.mDay = (stlInt32)sDays;
    sInterval.mTime = sRest;
    sInterval.mIndicator = aIndicator;
    return vpgStore( &sInterval, sizeof( sInterval ), aBuffer, aSize, aLength, aErrorStack );

    STL_CATCH( RAMP_ERR_RANGE )
    {
        (void)vpgPush( DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_TRUNCATED, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/* A point in time moved by microseconds: a time of day wraps, the others are held to their type's range by the
   library's own adjustment (DATE: whole seconds). */
stlStatus vpgMoveInstant( dtlDataType     aType,
                          const void    * aImage,
                          __int128        aMicroseconds,
                          void          * aBuffer,
                          stlInt64        aSize,
                          stlInt64      * aLength,
                          stlErrorStack * aErrorStack )
{
    // The sum is formed in 128 bits, so an extreme interval cannot wrap around before the range is
    // examined. In the zoned types the same eight bytes are the UTC part and the zone follows
    // them.
    __int128 sMoved = (__int128)vpgRead<stlInt64>( aImage ) + aMicroseconds;
    stlBool  sZoned = ( aType == DTL_TYPE_TIME_WITH_TIME_ZONE ) || ( aType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE );
    stlInt32 sZone = sZoned ? vpgRead<dtlTimestampTzType>( aImage ).mTimeZone : 0;
    stlInt64 sValue;

    if( ( aType == DTL_TYPE_TIME ) || ( aType == DTL_TYPE_TIME_WITH_TIME_ZONE ) )
    {
        /* the local time of day wraps, the UTC part following it */
        __int128 sLocal = ( sMoved - (__int128)sZone * DTL_USECS_PER_SEC ) % DTL_USECS_PER_DAY;
        // The remainder of a negative number is negative or zero, so a day is added: 01:00 less 2
        // hours is -1 hour, which becomes 23:00.
        sMoved = sLocal + ( ( sLocal < 0 ) ? DTL_USECS_PER_DAY : 0 ) + (__int128)sZone * DTL_USECS_PER_SEC;
    }
    // The value must fit in 64 bits before it is narrowed. A time of day has been wrapped by now,
    // so in practice this guards the dates and timestamps, whose narrower calendar range is then
    // checked by the library's adjustment below.
    STL_TRY_THROW( ( sMoved >= STL_INT64_MIN ) && ( sMoved <= STL_INT64_MAX ), RAMP_ERR_OVERFLOW );
    sValue = (stlInt64)sMoved;
    if( aType == DTL_TYPE_DATE )
    {
        STL_TRY( dtdAdjustDate( &sValue, aErrorStack ) == STL_SUCCESS );
    }
    else if( aType == DTL_TYPE_TIMESTAMP )
    {
        STL_TRY( dtlAdjustTimestamp( &sValue, DTL_FRACTIONAL_SECOND_MAX_PRECISION, aErrorStack ) == STL_SUCCESS );
    }
    else if( aType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE )
    {
        dtlTimestampTzType sAdjusted = { sValue, sZone };
        STL_TRY( dtlAdjustTimestampTz( &sAdjusted, DTL_FRACTIONAL_SECOND_MAX_PRECISION, aErrorStack ) ==
                 STL_SUCCESS );
        sValue = sAdjusted.mTimestamp;
    }
    if( sZoned )
    {
        // The zone is carried over unchanged: moving a value changes its instant and not the zone
        // it is written in.
        dtlTimestampTzType sResult = { sValue, sZone };
        return vpgStore( &sResult, sizeof( sResult ), aBuffer, aSize, aLength, aErrorStack );
    }
    return vpgStore( &sValue, sizeof( sValue ), aBuffer, aSize, aLength, aErrorStack );

    STL_CATCH( RAMP_ERR_OVERFLOW )
    {
        (void)vpgPush( DTL_ERRCODE_DATETIME_FIELD_OVERFLOW, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/* A point in time moved by months: the same day and time of day that many months later, a day the month has not
   refused.  The library explodes and assembles the value (a DATE or TIMESTAMP as a local time at zone 0), its
   range with it; the months are counted on the astronomical years of its broken-down time. */
stlStatus vpgMoveMonths( dtlDataType     aType,
                         const void    * aImage,
                         stlInt64        aMonths,
                         void          * aBuffer,
                         stlInt64        aSize,
                         stlInt64      * aLength,
                         stlErrorStack * aErrorStack )
{
    stlBool            sZoned = ( aType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE );
    stlInt32           sZone = sZoned ? vpgRead<dtlTimestampTzType>( aImage ).mTimeZone : 0;
    stlInt32           sFraction = 0;
    dtlExpTime         sTime = {};
    dtlTimestampTzType sMoved;
    stlInt64           sTotal;
    stlInt64           sYear;

    STL_TRY( dtdTimestampTz2dtlExpTime( vpgRead<stlInt64>( aImage ), sZone, &sZone, &sTime, &sFraction,
                                        aErrorStack ) == STL_SUCCESS );
    // Year and month become one running count from 0, so adding months carries into the year by
    // itself. January 2024 less one month is 2024 * 12 + 0 - 1 = 24287, which is year 2023 with 11
    // left over, that is December.
    sTotal = (stlInt64)sTime.mYear * 12 + ( sTime.mMonth - 1 ) + aMonths;
    // Integer division truncates towards zero, so a negative count is rounded down by hand. A
    // total of -1 gives year -1 and, two lines on, month 12; plain division would give year 0 and
    // a month below 1.
    sYear = ( sTotal >= 0 ) ? sTotal / 12 : -( ( -sTotal + 11 ) / 12 );
    sTime.mYear = (stlInt32)sYear;
    sTime.mMonth = (stlInt32)( sTotal - sYear * 12 ) + 1;
    /* the range first: a day the month has not is read into the next month */
    STL_TRY( dtdDtlExpTime2TimestampTz( &sTime, sFraction, DTL_FRACTIONAL_SECOND_MAX_PRECISION, sZone, &sMoved,
                                        aErrorStack ) == STL_SUCCESS );
    // The day is compared with the length of the month reached, in a leap year where it is one.
    // January 31 plus one month asks for February 31 and fails, instead of sliding into March or
    // back to the month's last day. The result above is computed but not yet stored, so a refused
    // value leaves aBuffer untouched.
    STL_TRY_THROW( sTime.mDay <= dtlDayTab[DTL_IS_LEAP( sTime.mYear ) ? 1 : 0][sTime.mMonth - 1], RAMP_ERR_DAY );
    // A local type stores only the first eight bytes of the struct, its timestamp, and leaves out
    // the zone of 0 that was used to assemble it.
    return vpgStore( &sMoved, sZoned ? sizeof( sMoved ) : sizeof( stlInt64 ), aBuffer, aSize, aLength, aErrorStack );

    STL_CATCH( RAMP_ERR_DAY )
    {
        (void)vpgPush( DTL_ERRCODE_INVALID_DAY_FOR_MONTH, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/* The UTC instant of a point in time, a local one at the session's offset. */
stlInt64 vpgInstant( const dtlDataValue * aValue )
{
    // Brings local and zoned values onto one scale, so that two of them can be subtracted. A zoned
    // value is already held in UTC and is returned as read. The formula is the one vpgHashKey uses
    // for its keys.
    stlInt64 sValue = vpgRead<stlInt64>( aValue->mValue );
    if( ( aValue->mType == DTL_TYPE_DATE ) || ( aValue->mType == DTL_TYPE_TIMESTAMP ) ||
        ( aValue->mType == DTL_TYPE_TIME ) )
    {
        sValue -= (stlInt64)VPG_SESSION_GMT_OFFSET * DTL_USECS_PER_SEC;
    }
    return sValue;
}

inline stlBool vpgIsPointInTime( dtlDataType aType )
{
    return ( aType == DTL_TYPE_DATE ) || ( aType == DTL_TYPE_TIMESTAMP ) ||
           ( aType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) || ( aType == DTL_TYPE_TIME ) ||
           ( aType == DTL_TYPE_TIME_WITH_TIME_ZONE );
}

stlStatus vpgNumberArithmetic( stlChar         aOperator,
                               dtlDataValue  * aLeft,
                               dtlDataValue  * aRight,
                               void          * aBuffer,
                               stlInt64        aSize,
                               stlInt64      * aLength,
                               stlErrorStack * aErrorStack )
{
    // The result is built at full size in a local room and then copied at its true length, so the
    // caller's buffer need not have the maximum size of a NUMBER.
    alignas( 8 ) stlUInt8 sRoom[VPG_SMALL_ROOM];
    dtlDataValue          sResult;

    vpgMakeResult( DTL_TYPE_NUMBER, sRoom, DTL_NUMERIC_MAX_SIZE, &sResult );
    switch( aOperator )
    {
        case '+': STL_TRY( dtfNumericAddition( aLeft, aRight, &sResult, aErrorStack ) == STL_SUCCESS ); break;
        case '-': STL_TRY( dtfNumericSubtraction( aLeft, aRight, &sResult, aErrorStack ) == STL_SUCCESS ); break;
        case '*': STL_TRY( dtfNumericMultiplication( aLeft, aRight, &sResult, aErrorStack ) == STL_SUCCESS ); break;
        // Anything that is not one of the three operators above is taken for a division; the
        // operator is not validated here.
        default:  STL_TRY( dtfNumericDivision( aLeft, aRight, &sResult, aErrorStack ) == STL_SUCCESS ); break;
    }
    return vpgStore( sRoom, sResult.mLength, aBuffer, aSize, aLength, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/* DOUBLE and REAL arithmetic: IEEE, a result that is not finite out of the type's range. */
template <typename T> stlStatus vpgNativeArithmetic( stlChar         aOperator,
                                                     T               aLeft,
                                                     T               aRight,
                                                     void          * aBuffer,
                                                     stlInt64        aSize,
                                                     stlInt64      * aLength,
                                                     stlErrorStack * aErrorStack )
{
    T sResult;

    switch( aOperator )
    {
        case '+': sResult = aLeft + aRight; break;
        case '-': sResult = aLeft - aRight; break;
        case '*': sResult = aLeft * aRight; break;
        default:
            // Tested before dividing, because IEEE division by zero yields an infinity or NaN, and
            // the test below would then report a range error instead of a zero divisor. The
            // comparison holds for negative zero too.
            if( aRight == 0 )
            {
                return vpgPush( DTL_ERRCODE_DIVISOR_IS_ZERO, aErrorStack );
            }
            sResult = aLeft / aRight;
            break;
    }
    // Overflow shows up only as an infinity in the result, and for REAL already at float's limit,
    // since the result is held in T. Two REALs of 3e38 add up to an infinity and are refused.
    if( !__builtin_isfinite( sResult ) )
    {
        return vpgPush( DTL_ERRCODE_VALUE_OUT_OF_RANGE, aErrorStack );
    }
    return vpgStore( &sResult, sizeof( sResult ), aBuffer, aSize, aLength, aErrorStack );
}

} // namespace

// Carries out one operator on two values, or the negation of one when aRight is NULL. The expected
// result type and the operand types together choose the path: numbers first, then points in time,
// then intervals, and the order matters because later branches assume that the earlier cases are
// gone. The result is written at the end of the chosen path by vpgStore, so a failure leaves
// aBuffer alone.
stlStatus vpgArithmetic( stlChar          aOperator,
                         const vpgValue * aLeft,
                         const vpgValue * aRight,
                         vpgType          aResult,
                         void           * aBuffer,
                         stlInt64         aSize,
                         stlInt64       * aLength,
                         stlErrorStack  * aErrorStack )
{
    alignas( 8 ) stlUInt8 sLeftRoom[VPG_SMALL_ROOM];
    alignas( 8 ) stlUInt8 sRightRoom[VPG_SMALL_ROOM];
    alignas( 8 ) stlUInt8 sZeroRoom[VPG_SMALL_ROOM];
    dtlDataType           sResult = vpgDataType( aResult );
    dtlDataType           sLeftType = vpgDataType( aLeft->mType );
    // DTL_TYPE_MAX stands for the missing operand. It is no real type and must not be used as an
    // index.
    dtlDataType           sRightType = ( aRight != NULL ) ? vpgDataType( aRight->mType ) : DTL_TYPE_MAX;
    dtlDataValue          sLeft;
    dtlDataValue          sRight;

    if( aRight == NULL )
    {
        /* the negation: zero less the value */
        STL_TRY( vpgOperand( aLeft, sResult, sLeftRoom, &sLeft, aErrorStack ) == STL_SUCCESS );
        switch( sResult )
        {
            case DTL_TYPE_NUMBER:
                vpgMakeResult( DTL_TYPE_NUMBER, sZeroRoom, DTL_NUMERIC_MAX_SIZE, &sRight );
                dtlInt64ToNumeric( 0, &sRight );
                return vpgNumberArithmetic( '-', &sRight, &sLeft, aBuffer, aSize, aLength, aErrorStack );
            case DTL_TYPE_NATIVE_DOUBLE:
            {
                // The sign is flipped rather than subtracted from zero, so the negation of 0 is
                // negative zero. It compares equal to 0, and vpgHashKey folds the two into one
                // key.
                stlFloat64 sValue = -vpgRead<stlFloat64>( sLeftRoom );
                return vpgStore( &sValue, sizeof( sValue ), aBuffer, aSize, aLength, aErrorStack );
            }
            case DTL_TYPE_NATIVE_REAL:
            {
                stlFloat32 sValue = -vpgRead<stlFloat32>( sLeftRoom );
                return vpgStore( &sValue, sizeof( sValue ), aBuffer, aSize, aLength, aErrorStack );
            }
            case DTL_TYPE_INTERVAL_YEAR_TO_MONTH:
            {
                dtlIntervalYearToMonthType sValue = vpgRead<dtlIntervalYearToMonthType>( sLeftRoom );
                // The month count is widened before it is negated, because the smallest 32-bit
                // value has no positive counterpart in 32 bits. vpgMakeYearMonth then refuses that
                // one value as too large.
                return vpgMakeYearMonth( -(stlInt64)sValue.mMonth, sValue.mIndicator, aBuffer, aSize, aLength,
                                         aErrorStack );
            }
            case DTL_TYPE_INTERVAL_DAY_TO_SECOND:
            {
                dtlIntervalDayToSecondType sValue = vpgRead<dtlIntervalDayToSecondType>( sLeftRoom );
                // Days and time are joined before the negation, so both parts change sign together
                // when vpgMakeDaySecond splits the count again.
                return vpgMakeDaySecond( -( (__int128)sValue.mDay * DTL_USECS_PER_DAY + sValue.mTime ),
                                         sValue.mIndicator, aBuffer, aSize, aLength, aErrorStack );
            }
            default:
                return vpgPush( DTL_ERRCODE_INTERNAL, aErrorStack );
        }
    }

    /* numbers: both operands in the result's type */
    if( ( sResult == DTL_TYPE_NUMBER ) && !vpgIsInterval( sLeftType ) && !vpgIsInterval( sRightType ) )
    {
        STL_TRY( vpgOperand( aLeft, DTL_TYPE_NUMBER, sLeftRoom, &sLeft, aErrorStack ) == STL_SUCCESS );
        STL_TRY( vpgOperand( aRight, DTL_TYPE_NUMBER, sRightRoom, &sRight, aErrorStack ) == STL_SUCCESS );
        return vpgNumberArithmetic( aOperator, &sLeft, &sRight, aBuffer, aSize, aLength, aErrorStack );
    }
    if( sResult == DTL_TYPE_NATIVE_DOUBLE )
    {
        // Operands of any numeric type are brought to DOUBLE first, so the arithmetic itself is
        // done in the result's type. The rooms are aligned and hold the converted images.
        STL_TRY( vpgOperand( aLeft, sResult, sLeftRoom, &sLeft, aErrorStack ) == STL_SUCCESS );
        STL_TRY( vpgOperand( aRight, sResult, sRightRoom, &sRight, aErrorStack ) == STL_SUCCESS );
        return vpgNativeArithmetic<stlFloat64>( aOperator, vpgRead<stlFloat64>( sLeftRoom ),
                                                vpgRead<stlFloat64>( sRightRoom ), aBuffer, aSize, aLength,
                                                aErrorStack );
    }
    if( sResult == DTL_TYPE_NATIVE_REAL )
    {
        STL_TRY( vpgOperand( aLeft, sResult, sLeftRoom, &sLeft, aErrorStack ) == STL_SUCCESS );
        STL_TRY( vpgOperand( aRight, sResult, sRightRoom, &sRight, aErrorStack ) == STL_SUCCESS );
        return vpgNativeArithmetic<stlFloat32>( aOperator, vpgRead<stlFloat32>( sLeftRoom ),
                                                vpgRead<stlFloat32>( sRightRoom ), aBuffer, aSize, aLength,
                                                aErrorStack );
    }

    /* a point in time and a number of days or an interval; or two points in time */
    if( vpgIsPointInTime( sLeftType ) || vpgIsPointInTime( sRightType ) )
    {
        // The point in time may stand on either side, as in a number plus a date, so the operands
        // are sorted by role. The sign then turns a subtraction into a move backwards and lets the
        // code below treat both operators alike.
        const vpgValue * sPoint = vpgIsPointInTime( sLeftType ) ? aLeft : aRight;
        const vpgValue * sAmount = vpgIsPointInTime( sLeftType ) ? aRight : aLeft;
        dtlDataType      sAmountType = vpgDataType( sAmount->mType );
        stlInt64         sSign = ( aOperator == '-' ) ? -1 : 1;

        STL_TRY_THROW( vpgPlausibleLength( vpgDataType( sPoint->mType ), sPoint->mLength ), RAMP_ERR_LENGTH );
        if( vpgIsPointInTime( sAmountType ) )
        {
            /* the difference of two points, met as the library meets them */
            dtlDataType sCommon = dtlResultTypeCombination[sLeftType][sRightType];
            // The table gives DTL_TYPE_MAX for two types that do not combine, a DATE with a time
            // of day for instance would be such a pair if the library lists none. This must be
            // tested before sCommon is used, since it indexes other tables.
            STL_TRY_THROW( sCommon < DTL_TYPE_MAX, RAMP_ERR_NOT_APPLICABLE );
            STL_TRY( vpgOperand( aLeft, sCommon, sLeftRoom, &sLeft, aErrorStack ) == STL_SUCCESS );
            STL_TRY( vpgOperand( aRight, sCommon, sRightRoom, &sRight, aErrorStack ) == STL_SUCCESS );
            // Both instants are on the UTC scale and the first one is widened before subtracting,
            // so the difference of two extreme values cannot overflow. It is left minus right and
            // thus negative when the left is earlier.
            return vpgMakeDaySecond( (__int128)vpgInstant( &sLeft ) - vpgInstant( &sRight ),
                                     DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, aBuffer, aSize, aLength, aErrorStack );
        }
        if( sAmountType == DTL_TYPE_INTERVAL_YEAR_TO_MONTH )
        {
            STL_TRY_THROW( vpgPlausibleLength( sAmountType, sAmount->mLength ), RAMP_ERR_LENGTH );
            // Months go their own way because they have no fixed length in microseconds. The sign
            // is a 64-bit number, so the product with the month count is computed in 64 bits.
            return vpgMoveMonths( vpgDataType( sPoint->mType ), sPoint->mData,
                                  sSign * vpgRead<dtlIntervalYearToMonthType>( sAmount->mData ).mMonth, aBuffer,
                                  aSize, aLength, aErrorStack );
        }
        if( sAmountType == DTL_TYPE_INTERVAL_DAY_TO_SECOND )
        {
            dtlIntervalDayToSecondType sInterval;
            STL_TRY_THROW( vpgPlausibleLength( sAmountType, sAmount->mLength ), RAMP_ERR_LENGTH );
            sInterval = vpgRead<dtlIntervalDayToSecondType>( sAmount->mData );
            // The whole interval becomes one count before the move, days included, so a day here
            // is exactly 86400000000 microseconds.
            return vpgMoveInstant( vpgDataType( sPoint->mType ), sPoint->mData,
                                   sSign * ( (__int128)sInterval.mDay * DTL_USECS_PER_DAY + sInterval.mTime ),
                                   aBuffer, aSize, aLength, aErrorStack );
        }
        /* a number of days, its fraction in microseconds, the rest cut off */
        {
            stlInt64 sMicroseconds = 0;
            // What is left is a count of days. It is brought to NUMBER whatever its type, so a
            // fraction survives: date plus 0.5 moves by 43200000000 microseconds. How much of that
            // a DATE keeps is decided in vpgMoveInstant.
            STL_TRY( vpgOperand( sAmount, DTL_TYPE_NUMBER, sRightRoom, &sRight, aErrorStack ) == STL_SUCCESS );
            STL_TRY( vpgNumberToMicroseconds( &sRight, DTL_USECS_PER_DAY, &sMicroseconds, aErrorStack ) ==
                     STL_SUCCESS );
            return vpgMoveInstant( vpgDataType( sPoint->mType ), sPoint->mData, (__int128)sSign * sMicroseconds,
                                   aBuffer, aSize, aLength, aErrorStack );
        }
    }

    /* intervals with intervals, and times or divided by a number */
    if( sResult == DTL_TYPE_INTERVAL_YEAR_TO_MONTH )
    {
        if( sLeftType == sRightType )
        {
            dtlIntervalYearToMonthType sL;
            dtlIntervalYearToMonthType sR;
            STL_TRY_THROW( vpgPlausibleLength( sLeftType, aLeft->mLength ) &&
                           vpgPlausibleLength( sRightType, aRight->mLength ), RAMP_ERR_LENGTH );
            sL = vpgRead<dtlIntervalYearToMonthType>( aLeft->mData );
            sR = vpgRead<dtlIntervalYearToMonthType>( aRight->mData );
            // The result's qualifier spans those of both operands, so a YEAR plus a MONTH interval
            // gives YEAR TO MONTH. The sum is taken in 64 bits and held to the range in
            // vpgMakeYearMonth.
            return vpgMakeYearMonth( (stlInt64)sL.mMonth + ( ( aOperator == '-' ) ? -(stlInt64)sR.mMonth : sR.mMonth ),
                                     vpgJoinIndicators( sL.mIndicator, sR.mIndicator ), aBuffer, aSize, aLength,
                                     aErrorStack );
        }
        {
            // The operands are again sorted by role, so that the interval may stand on either side
            // of a multiplication. The result keeps the interval's own qualifier.
            const vpgValue *           sInterval = vpgIsInterval( sLeftType ) ? aLeft : aRight;
            const vpgValue *           sFactor = vpgIsInterval( sLeftType ) ? aRight : aLeft;
            dtlIntervalYearToMonthType sValue;
            stlInt64                   sMonths = 0;
            STL_TRY_THROW( vpgPlausibleLength( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, sInterval->mLength ), RAMP_ERR_LENGTH );
            sValue = vpgRead<dtlIntervalYearToMonthType>( sInterval->mData );
            STL_TRY( vpgOperand( sFactor, DTL_TYPE_NUMBER, sRightRoom, &sRight, aErrorStack ) == STL_SUCCESS );
            STL_TRY( vpgScaleCount( sValue.mMonth, &sRight, ( aOperator == '/' ) ? STL_TRUE : STL_FALSE, &sMonths,
                                    aErrorStack ) == STL_SUCCESS );
            return vpgMakeYearMonth( sMonths, sValue.mIndicator, aBuffer, aSize, aLength, aErrorStack );
        }
    }
    if( sResult == DTL_TYPE_INTERVAL_DAY_TO_SECOND )
    {
        if( sLeftType == sRightType )
        {
            dtlIntervalDayToSecondType sL;
            dtlIntervalDayToSecondType sR;
            __int128                   sTotal;
            STL_TRY_THROW( vpgPlausibleLength( sLeftType, aLeft->mLength ) &&
                           vpgPlausibleLength( sRightType, aRight->mLength ), RAMP_ERR_LENGTH );
            sL = vpgRead<dtlIntervalDayToSecondType>( aLeft->mData );
            sR = vpgRead<dtlIntervalDayToSecondType>( aRight->mData );
            // The right operand is totalled first and its sign applied when it joins the left. 1
            // day less 2 hours is 86400000000 - 7200000000 = 79200000000 microseconds, and the
            // split into days and time is made anew from that total.
            sTotal = (__int128)sR.mDay * DTL_USECS_PER_DAY + sR.mTime;
            sTotal = (__int128)sL.mDay * DTL_USECS_PER_DAY + sL.mTime + ( ( aOperator == '-' ) ? -sTotal : sTotal );
            return vpgMakeDaySecond( sTotal, vpgJoinIndicators( sL.mIndicator, sR.mIndicator ), aBuffer, aSize,
                                     aLength, aErrorStack );
        }
        {
            const vpgValue *           sInterval = vpgIsInterval( sLeftType ) ? aLeft : aRight;
            const vpgValue *           sFactor = vpgIsInterval( sLeftType ) ? aRight : aLeft;
            dtlIntervalDayToSecondType sValue;
            stlInt64                   sMicroseconds = 0;
            __int128                   sTotal;
            STL_TRY_THROW( vpgPlausibleLength( DTL_TYPE_INTERVAL_DAY_TO_SECOND, sInterval->mLength ),
                           RAMP_ERR_LENGTH );
            sValue = vpgRead<dtlIntervalDayToSecondType>( sInterval->mData );
            sTotal = (__int128)sValue.mDay * DTL_USECS_PER_DAY + sValue.mTime;
            // vpgScaleCount works on a 64-bit count, while 32-bit days can reach further: a little
            // above 106 million days the microseconds no longer fit. Such an interval is refused
            // here even if the factor would have made it small again.
            STL_TRY_THROW( ( sTotal >= STL_INT64_MIN ) && ( sTotal <= STL_INT64_MAX ), RAMP_ERR_RANGE );
            STL_TRY( vpgOperand( sFactor, DTL_TYPE_NUMBER, sRightRoom, &sRight, aErrorStack ) == STL_SUCCESS );
            STL_TRY( vpgScaleCount( (stlInt64)sTotal, &sRight, ( aOperator == '/' ) ? STL_TRUE : STL_FALSE,
                                    &sMicroseconds, aErrorStack ) == STL_SUCCESS );
            return vpgMakeDaySecond( sMicroseconds, sValue.mIndicator, aBuffer, aSize, aLength, aErrorStack );
        }
    }

    // Reached when no branch claimed the combination of result and operand types. The error below
    // names both operand types.
    STL_THROW( RAMP_ERR_NOT_APPLICABLE );

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        (void)vpgPush( DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_RANGE )
    {
        (void)vpgPush( DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_TRUNCATED, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_NOT_APPLICABLE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CANNOT_BE_MATCHED, NULL, aErrorStack,
                      dtlDataTypeName[sLeftType], dtlDataTypeName[( sRightType < DTL_TYPE_MAX ) ? sRightType : 0] );
    }

    STL_FINISH;
    return STL_FAILURE;
}
