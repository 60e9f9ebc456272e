/*
 * datetime_format: a format model compiled for rendering and for reading;
 * a broken-down time from the input rendered by it, and a text read by it
 * as the session's format and then shown in the type's default format.
 *
 * Input: the type byte, the model's length byte, the model, the text.
 */
#include <cstring>

#include <fuzzSupport.h>
#include <dtl.h>
#include <dtfDateTime.h>

namespace
{

// The order is shared: one slot number indexes this table and gFormats, and the five getters below
// return fixed slots. Type byte 7 gives 7 % 5 = 2, so DTL_TYPE_TIME_WITH_TIME_ZONE, gFormats[2]
// and TimeTzFormat belong together. Moving an entry means moving its getter and its line in
// SetDefaultFormats too.
const dtlDataType DATETIME_TYPES[] = {
    DTL_TYPE_DATE, DTL_TYPE_TIME, DTL_TYPE_TIME_WITH_TIME_ZONE, DTL_TYPE_TIMESTAMP, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
};

/* The session formats: the one under test for its type, the defaults for the rest. */
dtlDateTimeFormatInfo * gFormats[STL_ARRAY_SIZE( DATETIME_TYPES )];

// The getters read gFormats when called, so changing a slot changes the session's format without
// touching the vector that holds them.
dtlDateTimeFormatInfo * DateFormat( void * ) { return gFormats[0]; }
dtlDateTimeFormatInfo * TimeFormat( void * ) { return gFormats[1]; }
dtlDateTimeFormatInfo * TimeTzFormat( void * ) { return gFormats[2]; }
dtlDateTimeFormatInfo * TimestampFormat( void * ) { return gFormats[3]; }
dtlDateTimeFormatInfo * TimestampTzFormat( void * ) { return gFormats[4]; }

/* A fixed clock: a model without a year reads the same on every run. */
stlTime FixedNow() { return STL_INT64_C( 1710000000000000 ); }

// Has to run before each input's work: an earlier input may have left a slot pointing into its own
// stack buffer, which is gone by now.
void SetDefaultFormats()
{
    gFormats[0] = gDtlNLSDateFormatInfoForODBC;
    gFormats[1] = gDtlNLSTimeFormatInfoForODBC;
    gFormats[2] = gDtlNLSTimeWithTimeZoneFormatInfoForODBC;
    gFormats[3] = gDtlNLSTimestampFormatInfoForODBC;
    gFormats[4] = gDtlNLSTimestampWithTimeZoneFormatInfoForODBC;
}

// Reads four bytes, high byte first; bytes past the end count as 0, so a short input still fills
// every field. 00 00 07 E8 gives 2024.
stlInt32 Field( const uint8_t * aData, size_t aSize, size_t aAt )
{
    stlInt32 sValue = 0;
    for( size_t i = 0; i < 4; i++ )
    {
        sValue = ( sValue << 8 ) | ( ( aAt + i < aSize ) ? aData[aAt + i] : 0 );
    }
    return sValue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * aData, size_t aSize )
{
    static dtlFuncVector sVector;
    static bool          sReady = false;
    stlErrorStack        sErrorStack;

    if( !sReady )
    {
        FUZZ_CHECK( dtlInitialize() == STL_SUCCESS );
        gDtfCurrentTimeFunc = FixedNow;
        // A copy is changed, so gDtlNoNLSVector keeps its own getters.
        sVector = gDtlNoNLSVector;
        sVector.mGetDateFormatInfoFunc = DateFormat;
        sVector.mGetTimeFormatInfoFunc = TimeFormat;
        sVector.mGetTimeWithTimeZoneFormatInfoFunc = TimeTzFormat;
        sVector.mGetTimestampFormatInfoFunc = TimestampFormat;
        sVector.mGetTimestampWithTimeZoneFormatInfoFunc = TimestampTzFormat;
        sReady = true;
    }
    // Both header bytes are read below, and aSize - 2 is unsigned: a smaller size would wrap to a
    // huge length.
    if( aSize < 2 )
    {
        return 0;
    }
    STL_INIT_ERROR_STACK( &sErrorStack );
    SetDefaultFormats();

    stlInt32       sSlot   = aData[0] % STL_ARRAY_SIZE( DATETIME_TYPES );
    dtlDataType    sType   = DATETIME_TYPES[sSlot];
    // The length byte is cut to what is there: in a 10-byte input, 3 gives a 3-byte model and 5
    // bytes of text, while 200 gives an 8-byte model and no text. Neither part ends in a NUL, so
    // both travel with their lengths.
    size_t         sModelLength = std::min<size_t>( aData[1], aSize - 2 );
    const char   * sModel  = (const char *)aData + 2;
    const char   * sText   = sModel + sModelLength;
    size_t         sTextLength = aSize - 2 - sModelLength;
    alignas( 8 ) stlChar sBuffer[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];
    dtlDateTimeFormatInfo * sInfo = (dtlDateTimeFormatInfo *)sBuffer;
    stlChar        sRendered[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE + 1];
    stlInt64       sLength = -1;

    if( dtlGetDateTimeFormatInfoForToChar( sType, sModel, (stlInt64)sModelLength, sBuffer, sizeof( sBuffer ),
                                           NULL, NULL, &sErrorStack ) != STL_SUCCESS )
    {
        FuzzCheckFailure( STL_FAILURE, &sErrorStack );
        return 0;
    }
    // Checked before rendering, because this length is handed over as the room and then used as
    // the index of the guard byte; the spare byte in sRendered keeps that index inside the array.
    FUZZ_CHECK( sInfo->mMaxResultLength >= 0 && sInfo->mMaxResultLength <= (stlInt64)sizeof( sRendered ) - 1 );

    /* any fields: the renderer refuses those out of range, never writes past the widest text */
    dtlExpTime sTime = {};
    // The fields reuse the bytes of the model and text from offset 2 on. The divisors let values
    // just outside the calendar through, such as month 13, day 32 or hour 24, and a negative field
    // keeps its sign in the remainder.
    sTime.mYear   = Field( aData, aSize, 2 ) % 10000;
    sTime.mMonth  = Field( aData, aSize, 6 ) % 14;
    sTime.mDay    = Field( aData, aSize, 10 ) % 33;
    sTime.mHour   = Field( aData, aSize, 14 ) % 25;
    sTime.mMinute = Field( aData, aSize, 18 ) % 61;
    sTime.mSecond = Field( aData, aSize, 22 ) % 61;
    stlInt32 sZone = Field( aData, aSize, 26 ) % 86400;
    memset( sRendered, '@', sizeof( sRendered ) );
    stlStatus sStatus = dtfDateTimeToChar( sInfo, &sTime, Field( aData, aSize, 30 ) % 1000000, &sZone,
                                           sInfo->mMaxResultLength, sRendered, &sLength, NULL, NULL, &sErrorStack );
    if( sStatus == STL_SUCCESS )
    {
        FUZZ_CHECK( sLength >= 0 && sLength <= sInfo->mMaxResultLength );
        FUZZ_CHECK( sRendered[sInfo->mMaxResultLength] == '@' );
    }
    FuzzCheckFailure( sStatus, &sErrorStack );

    // Compiles into the same sBuffer, so the rendering format behind sInfo is gone from here on.
    if( dtlGetDateTimeFormatInfoForToDateTime( sType, sModel, (stlInt64)sModelLength, STL_TRUE, sBuffer,
                                               sizeof( sBuffer ), NULL, NULL, &sErrorStack ) != STL_SUCCESS )
    {
        FuzzCheckFailure( STL_FAILURE, &sErrorStack );
        return 0;
    }

    /* the text read as the session's format for the type */
    alignas( 8 ) stlChar sImage[64];
    dtlDataValue         sValue;
    stlBool              sWithInfo = STL_FALSE;
    // From here the getter for this type hands out the model under test, which lives only as long
    // as sBuffer.
    gFormats[sSlot] = sInfo;
    dtlInitDataValue( sType, sizeof( sImage ), &sValue );
    sValue.mValue = sImage;
    sStatus = dtlSetValueFromString( sType, sText, (stlInt64)sTextLength, 6, DTL_NOT_APPLICABLE,
                                     DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA, sizeof( sImage ), &sValue,
                                     &sWithInfo, &sVector, NULL, &sVector, NULL, &sErrorStack );
    if( sStatus == STL_SUCCESS )
    {
        FUZZ_CHECK( sValue.mLength > 0 && sValue.mLength <= (stlInt64)sizeof( sImage ) );
        // The defaults must be back before the value is shown, or it would be rendered by the
        // tested model. Any value that could be read has to fit in sShown; a failure here is a
        // finding.
        SetDefaultFormats();
        stlChar  sShown[128];
        FUZZ_CHECK( dtlToStringDataValue( &sValue, 6, DTL_NOT_APPLICABLE, sizeof( sShown ), sShown, &sLength,
                                          &sVector, NULL, &sErrorStack ) == STL_SUCCESS );
    }
    FuzzCheckFailure( sStatus, &sErrorStack );

    return 0;
}
