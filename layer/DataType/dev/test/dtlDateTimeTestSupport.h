/*
 * dtlDateTimeTestSupport.h: a session for datetime tests (GMT offset,
 * character set and the five compiled formats it hands out), a fixed
 * clock, and helpers that set and render values.
 */
#ifndef _DTL_DATE_TIME_TEST_SUPPORT_H_
#define _DTL_DATE_TIME_TEST_SUPPORT_H_ 1

#include <string>
#include <dtlTestSupport.h>
#include <dtfDateTime.h>

namespace dtltest
{

/* The vector argument of datetime tests. */
struct DateTimeSession
{
    dtlCharacterSetID       mCharacterSet = DTL_UTF8;
    stlInt32                mGmtOffset    = 0;
    dtlDateTimeFormatInfo * mFormat[5]    = {};   /* DATE, TIME, TIME TZ, TIMESTAMP, TIMESTAMP TZ */

    DateTimeSession()
    {
        EXPECT_EQ( dtlInitialize(), STL_SUCCESS );
        mFormat[0] = gDtlNLSDateFormatInfoForODBC;
        mFormat[1] = gDtlNLSTimeFormatInfoForODBC;
        mFormat[2] = gDtlNLSTimeWithTimeZoneFormatInfoForODBC;
        mFormat[3] = gDtlNLSTimestampFormatInfoForODBC;
        mFormat[4] = gDtlNLSTimestampWithTimeZoneFormatInfoForODBC;
    }
};

inline DateTimeSession * AsSession( void * aArgs ) { return (DateTimeSession *)aArgs; }

inline dtlCharacterSetID DtCharSet( void * aArgs ) { return AsSession( aArgs )->mCharacterSet; }
inline stlInt32 DtGmtOffset( void * aArgs ) { return AsSession( aArgs )->mGmtOffset; }
inline dtlDateTimeFormatInfo * DtDateFormat( void * aArgs ) { return AsSession( aArgs )->mFormat[0]; }
inline dtlDateTimeFormatInfo * DtTimeFormat( void * aArgs ) { return AsSession( aArgs )->mFormat[1]; }
inline dtlDateTimeFormatInfo * DtTimeTzFormat( void * aArgs ) { return AsSession( aArgs )->mFormat[2]; }
inline dtlDateTimeFormatInfo * DtTimestampFormat( void * aArgs ) { return AsSession( aArgs )->mFormat[3]; }
inline dtlDateTimeFormatInfo * DtTimestampTzFormat( void * aArgs ) { return AsSession( aArgs )->mFormat[4]; }

inline dtlFuncVector MakeDateTimeVector()
{
    dtlFuncVector sVector{};
    sVector.mGetCharSetIDFunc = DtCharSet;
    sVector.mGetGMTOffsetFunc = DtGmtOffset;
    sVector.mGetDateFormatInfoFunc = DtDateFormat;
    sVector.mGetTimeFormatInfoFunc = DtTimeFormat;
    sVector.mGetTimeWithTimeZoneFormatInfoFunc = DtTimeTzFormat;
    sVector.mGetTimestampFormatInfoFunc = DtTimestampFormat;
    sVector.mGetTimestampWithTimeZoneFormatInfoFunc = DtTimestampTzFormat;
    return sVector;
}

/* Index of a datetime type in DateTimeSession::mFormat. */
inline int FormatSlot( dtlDataType aType )
{
    switch( aType )
    {
        case DTL_TYPE_DATE: return 0;
        case DTL_TYPE_TIME: return 1;
        case DTL_TYPE_TIME_WITH_TIME_ZONE: return 2;
        case DTL_TYPE_TIMESTAMP: return 3;
        default: return 4;
    }
}

/* A compiled model in a 2088-byte buffer of its own, for rendering and parsing. */
struct CompiledFormat
{
    alignas( 8 ) stlChar mBuffer[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];

    dtlDateTimeFormatInfo * Info() { return (dtlDateTimeFormatInfo *)mBuffer; }

    /* Compiles for rendering, then for parsing keeping the rendered length; the failing code or 0. */
    stlInt32 Compile( dtlDataType aType, const std::string & aText, bool aForParsing = true )
    {
        Errors sErrors;
        if( dtlGetDateTimeFormatInfoForToChar( aType, aText.data(), (stlInt64)aText.size(), mBuffer,
                                               sizeof( mBuffer ), NULL, NULL, &sErrors ) != STL_SUCCESS )
        {
            return sErrors.Code();
        }
        if( aForParsing &&
            ( dtlGetDateTimeFormatInfoForToDateTime( aType, aText.data(), (stlInt64)aText.size(), STL_TRUE, mBuffer,
                                                     sizeof( mBuffer ), NULL, NULL, &sErrors ) != STL_SUCCESS ) )
        {
            return sErrors.Code();
        }
        return 0;
    }
};

/* Points the parser's clock at a fixed time for the life of the guard. */
struct FixedClock
{
    static stlTime sNow;
    static stlTime Now() { return sNow; }

    explicit FixedClock( stlTime aNow )
    {
        sNow = aNow;
        gDtfCurrentTimeFunc = Now;
    }
    ~FixedClock() { gDtfCurrentTimeFunc = stlNow; }
};

inline stlTime FixedClock::sNow = 0;

/* stlTime of a UTC date and time. */
inline stlTime UtcTime( int aYear, int aMonth, int aDay, int aHour = 0, int aMinute = 0, int aSecond = 0 )
{
    stlInt64 sDays = dtdDate2JulianDate( aYear, aMonth, aDay ) - DTL_EPOCH_JULIAN_DAY;
    return ( ( sDays * 24 + aHour ) * 60 + aMinute ) * STL_INT64_C( 60000000 ) + aSecond * STL_INT64_C( 1000000 );
}

/* A datetime value with room for any image. */
struct DateTimeValue
{
    alignas( 8 ) stlChar mImage[16] = {};
    dtlDataValue mValue;

    explicit DateTimeValue( dtlDataType aType ) { mValue = { aType, 16, 0, mImage }; }
    dtlDataValue * operator&() { return &mValue; }
    stlInt64 Int64() const { stlInt64 sValue; memcpy( &sValue, mImage, 8 ); return sValue; }
    stlInt32 Zone() const { stlInt32 sZone; memcpy( &sZone, mImage + 8, 4 ); return sZone; }
};

/* Sets a value from text through the session's format; the failing code or 0. */
inline stlInt32 SetFromText( dtlDataType aType, const std::string & aText, stlInt64 aPrecision,
                             DateTimeValue & aValue, DateTimeSession & aSession, stlInt32 * aCode = NULL )
{
    dtlFuncVector sVector = MakeDateTimeVector();
    stlBool       sWithInfo = STL_TRUE;
    Errors        sErrors;

    (void)aCode;
    if( dtlSetValueFromString( aType, aText.data(), (stlInt64)aText.size(), aPrecision, DTL_NOT_APPLICABLE,
                               DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA, 16, &aValue.mValue, &sWithInfo,
                               &sVector, &aSession, &sVector, &aSession, &sErrors ) != STL_SUCCESS )
    {
        return sErrors.Code();
    }
    EXPECT_EQ( sWithInfo, STL_FALSE );
    return 0;
}

/* Renders a value through the session's format. */
inline std::string ToText( DateTimeValue & aValue, DateTimeSession & aSession )
{
    dtlFuncVector sVector = MakeDateTimeVector();
    stlChar       sBuffer[600];
    stlInt64      sLength = 0;
    Errors        sErrors;

    if( dtlToStringDataValue( &aValue.mValue, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE, sizeof( sBuffer ), sBuffer,
                              &sLength, &sVector, &aSession, &sErrors ) != STL_SUCCESS )
    {
        return "ERR " + std::to_string( sErrors.Code() );
    }
    return std::string( sBuffer, sLength );
}

/* The directory of the test sources (the Python models live there). */
inline std::string TestSourceDir()
{
    return VEL_TEST_SOURCE_DIR;
}

} // namespace dtltest

#endif /* _DTL_DATE_TIME_TEST_SUPPORT_H_ */
