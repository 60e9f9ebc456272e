/*
 * value_text: a text read as a value of one type (the first byte picks the
 * type and its precision), rendered back, and the rendering read again: it
 * must read, and render to the same text.
 */
#include <cstring>

#include <fuzzSupport.h>
#include <dtl.h>

namespace
{

// One text is turned into a typed value, rendered, read again and rendered again, and the two
// renderings must match. The first input byte picks a row of the type table, and that row's
// settings go to each conversion so that both passes work under the same type. Buffers for short
// values belong to Value, while those made for long values by GrowLong are collected in gGrown.
// They stay valid through both passes and are freed once at the end of the input.
const stlInt64 NA = DTL_NOT_APPLICABLE;

// One type as the conversion functions want it described. Settings that do not apply to the type
// hold the not-applicable value of their kind.
struct ValueSpec
{
    dtlDataType          mType;
    stlInt64             mPrecision;
    // May be negative or larger than the precision, as the NUMBER rows with 5, -2 and 3, 6 show.
    // The interval rows set it only where the interval includes seconds.
    stlInt64             mScale;
    dtlStringLengthUnit  mUnit;
    dtlIntervalIndicator mIndicator;
};

// Chosen by the first byte modulo the row count. With 38 rows, a byte of 47 gives row 9, the
// NUMBER with precision 10 and scale 2. Adding, removing or moving rows changes which type an
// existing input tests.
const ValueSpec VALUE_SPECS[] = {
    { DTL_TYPE_BOOLEAN, NA, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_NATIVE_SMALLINT, 15, 0, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_NATIVE_INTEGER, 31, 0, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_NATIVE_BIGINT, 63, 0, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_NATIVE_REAL, 23, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_NATIVE_DOUBLE, 52, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_FLOAT, 126, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_FLOAT, 10, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_NUMBER, 38, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_NUMBER, 10, 2, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_NUMBER, 5, -2, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_NUMBER, 3, 6, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_CHAR, 10, NA, DTL_STRING_LENGTH_UNIT_OCTETS, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_CHAR, 10, NA, DTL_STRING_LENGTH_UNIT_CHARACTERS, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_VARCHAR, 100, NA, DTL_STRING_LENGTH_UNIT_OCTETS, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_VARCHAR, 20, NA, DTL_STRING_LENGTH_UNIT_CHARACTERS, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_LONGVARCHAR, NA, NA, DTL_STRING_LENGTH_UNIT_OCTETS, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_BINARY, 8, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_VARBINARY, 100, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_LONGVARBINARY, NA, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_DATE, NA, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_TIME, 6, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_TIME, 0, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_TIMESTAMP, 6, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_TIMESTAMP, 2, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_TIME_WITH_TIME_ZONE, 6, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, 6, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
    { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 2, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH },
    { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 6, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_YEAR },
    { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 3, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_MONTH },
    { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 2, 6, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_DAY_TO_SECOND },
    { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 4, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_DAY },
    { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 2, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_HOUR },
    { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 2, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE },
    { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 2, 3, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND },
    { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 9, 6, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_SECOND },
    { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 2, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE },
    { DTL_TYPE_ROWID, NA, NA, DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA },
};

/* The long types grow through the vector: buffers of the input, freed after it. */
std::vector<void *> gGrown;

// Hands out a fresh buffer without copying or freeing an earlier one, so addresses given before
// stay valid until the input ends. aAddr is written only on success.
stlStatus GrowLong( void * aArgs, stlInt32 aSize, void ** aAddr, stlErrorStack * aErrorStack )
{
    (void)aArgs;
    void * sBuffer = malloc( (size_t)aSize );
    if( sBuffer == NULL )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
        return STL_FAILURE;
    }
    // From here the list owns the buffer; the value that receives the address must not free it.
    gGrown.push_back( sBuffer );
    *aAddr = sBuffer;
    return STL_SUCCESS;
}

/* Whether aText is whole characters of the session's set (UTF-8), by the layer's own verifier. */
bool IsWholeCharacters( const char * aText, size_t aLength, stlErrorStack * aErrorStack )
{
    size_t  sAt = 0;
    stlInt8 sLength = 0;

    while( sAt < aLength )
    {
        // The verifier gets only the bytes that remain, so a character cut off by the end is
        // refused. The bytes 61 C3 A9 advance by 1 and then 2 and pass, while 61 C3 stops at the
        // second byte. A length of zero or less counts as a refusal too, since the loop would
        // otherwise not advance.
        if( ( dtlMbStrVerify( DTL_UTF8, aText + sAt, (stlInt64)( aLength - sAt ), &sLength, aErrorStack ) !=
              STL_SUCCESS ) || ( sLength <= 0 ) )
        {
            // A refusal is an answer here and not a failure, so its error must not stay behind for
            // the calls that follow.
            STL_INIT_ERROR_STACK( aErrorStack );
            return false;
        }
        sAt += (size_t)sLength;
    }
    // An empty text also ends here and counts as whole.
    return true;
}

// Only these types make the round trip depend on whole characters; the others skip that test.
bool IsCharacterType( dtlDataType aType )
{
    return ( aType == DTL_TYPE_CHAR ) || ( aType == DTL_TYPE_VARCHAR ) || ( aType == DTL_TYPE_LONGVARCHAR );
}

// The value's address points into mBuffer, or into a buffer from GrowLong after growth. A copy
// would still point to the original's buffer, so these are filled in place and not copied.
struct Value
{
    std::vector<char> mBuffer;
    dtlDataValue      mValue;
};

/* Reads aText into aValue; false when the type refuses it. */
bool Read( const ValueSpec & aSpec, const char * aText, size_t aLength, dtlFuncVector * aVector, Value * aValue,
           stlErrorStack * aErrorStack )
{
    stlInt64 sSize = 0;
    stlBool  sWithInfo = STL_FALSE;

    // The room comes from the type and its precision, not from the text, so a text too long for
    // the type has to be refused, cut or grown by the conversion below.
    if( dtlGetDataValueBufferSize( aSpec.mType, aSpec.mPrecision, aSpec.mUnit, &sSize, aVector, NULL,
                                   aErrorStack ) != STL_SUCCESS )
    {
        FuzzCheckFailure( STL_FAILURE, aErrorStack );
        return false;
    }
    FUZZ_CHECK( sSize > 0 && sSize <= 1 << 20 );
    aValue->mBuffer.assign( (size_t)sSize, '\0' );
    dtlInitDataValue( aSpec.mType, (stlInt32)sSize, &aValue->mValue );
    // The initialization is given only the type and size, so the address must be set before the
    // conversion writes through it.
    aValue->mValue.mValue = aValue->mBuffer.data();

    // sWithInfo is not looked at afterwards: a text accepted with a remark counts as read, and the
    // round trip starts from the value that resulted.
    if( dtlSetValueFromString( aSpec.mType, aText, (stlInt64)aLength, aSpec.mPrecision, aSpec.mScale, aSpec.mUnit,
                               aSpec.mIndicator, sSize, &aValue->mValue, &sWithInfo, aVector, NULL, aVector, NULL,
                               aErrorStack ) != STL_SUCCESS )
    {
        FuzzCheckFailure( STL_FAILURE, aErrorStack );
        return false;
    }
    FUZZ_CHECK( aValue->mValue.mLength >= 0 );
    // Must hold for a grown value as well, so growth has to raise the buffer size along with the
    // address.
    FUZZ_CHECK( aValue->mValue.mLength <= aValue->mValue.mBufferSize );
    return true;
}

std::string Render( const ValueSpec & aSpec, dtlDataValue * aValue, dtlFuncVector * aVector,
                    stlErrorStack * aErrorStack )
{
    // Leaves two characters for each byte of the value, enough for hexadecimal digits, and 4096
    // more for types whose text is long next to their stored size. A value of 100 bytes gets 4296,
    // of which 4295 are offered to the conversion.
    std::vector<char> sText( 2 * (size_t)aValue->mLength + 4096, '@' );
    stlInt64          sLength = -1;

    // No refusal is accepted here: whatever Read accepted must also render.
    FUZZ_CHECK( dtlToStringDataValue( aValue, aSpec.mPrecision, aSpec.mScale, (stlInt64)sText.size() - 1,
                                      sText.data(), &sLength, aVector, NULL, aErrorStack ) == STL_SUCCESS );
    // sLength starts at -1, so a conversion that succeeds without setting it is caught. The string
    // is then cut by this length and needs no terminator.
    FUZZ_CHECK( sLength >= 0 && sLength < (stlInt64)sText.size() );
    return std::string( sText.data(), (size_t)sLength );
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * aData, size_t aSize )
{
    static dtlFuncVector sVector;
    static bool          sReady = false;
    stlErrorStack        sErrorStack;

    // A single byte is enough: it picks the type and leaves an empty text, which is tried like any
    // other.
    if( aSize < 1 )
    {
        return 0;
    }
    if( !sReady )
    {
        FUZZ_CHECK( dtlInitialize() == STL_SUCCESS );
        // Works on a copy, so the library's own vector keeps its growth function. The replacement
        // must be in place before the first Read, which passes this vector on.
        sVector = gDtlNoNLSVector;
        sVector.mReallocLongVaryingMemFunc = GrowLong;
        sReady = true;
    }
    STL_INIT_ERROR_STACK( &sErrorStack );

    const ValueSpec & sSpec = VALUE_SPECS[aData[0] % STL_ARRAY_SIZE( VALUE_SPECS )];
    // The text has no terminator, so its length of aSize - 1 has to go with it everywhere.
    const char      * sText = (const char *)aData + 1;
    Value             sFirst;
    Value             sSecond;

    /*
     * The round trip holds for whole characters; a text ending inside a
     * multi-byte character reads, but its padded rendering reads otherwise.
     */
    if( Read( sSpec, sText, aSize - 1, &sVector, &sFirst, &sErrorStack ) &&
        ( !IsCharacterType( sSpec.mType ) || IsWholeCharacters( sText, aSize - 1, &sErrorStack ) ) )
    {
        std::string sRendered = Render( sSpec, &sFirst.mValue, &sVector, &sErrorStack );
        // A text refused at first is a normal outcome, but the library's own rendering must be
        // readable under the same type.
        FUZZ_CHECK( Read( sSpec, sRendered.data(), sRendered.size(), &sVector, &sSecond, &sErrorStack ) );
        // Compares the two renderings and not the input, which may be written differently from the
        // way the type renders it.
        FUZZ_CHECK( Render( sSpec, &sSecond.mValue, &sVector, &sErrorStack ) == sRendered );
    }

    // Waits until both values have been rendered, as either may still point to one of these
    // buffers. The values' own destructors do not touch them.
    for( void * sBuffer : gGrown )
    {
        free( sBuffer );
    }
    // Without this the next input would free the same addresses again.
    gGrown.clear();
    return 0;
}
