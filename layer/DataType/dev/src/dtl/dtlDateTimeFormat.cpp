/*
 * dtlDateTimeFormat.cpp: compiling datetime format models for rendering
 * and for parsing, and the session's five default formats.
 */
#include <initializer_list>
#include <dtfDateTime.h>

namespace
{

// Pushes one argument-free error and returns STL_FAILURE in every case, so a caller can hand the
// result straight back or test it inside STL_TRY.
stlStatus dtlPushFormatError( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

/* Whether a keyword's category is allowed for the type being compiled. */
stlBool dtlIsKeywordAllowed( dtlDataType aDataType, const dtfDateTimeKeyword * aKeyword )
{
    switch( aKeyword->mCategory )
    {
        case DTF_KW_CATEGORY_DATE:
            // Date keywords need a type with a date part, so YYYY in a model for either TIME type
            // is refused here.
            return ( ( aDataType == DTL_TYPE_DATE ) || ( aDataType == DTL_TYPE_TIMESTAMP ) ||
                     ( aDataType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) ) ? STL_TRUE : STL_FALSE;
        case DTF_KW_CATEGORY_TIME:
            // This range test relies on the type constants of the date and time family being
            // numbered consecutively from DTL_TYPE_DATE to DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE. A
            // type added or moved inside that range changes the answer.
            if( ( aDataType < DTL_TYPE_DATE ) || ( aDataType > DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) )
            {
                return STL_FALSE;
            }
            // DATE takes time keywords such as HH24 or MI but no fractional seconds. The test
            // expects the ids from DTF_KW_FF1 to DTF_KW_FF to be contiguous, with no other keyword
            // between them.
            if( ( aDataType == DTL_TYPE_DATE ) &&
                ( aKeyword->mId >= DTF_KW_FF1 ) && ( aKeyword->mId <= DTF_KW_FF ) )
            {
                return STL_FALSE;
            }
            return STL_TRUE;
        // Zone keywords need a type that carries a time zone; plain TIME and TIMESTAMP refuse
        // them.
        case DTF_KW_CATEGORY_ZONE:
            return ( ( aDataType == DTL_TYPE_TIME_WITH_TIME_ZONE ) ||
                     ( aDataType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) ) ? STL_TRUE : STL_FALSE;
        default:
            return STL_FALSE;
    }
}

/* The compiled format under construction: the allocator over the caller's buffer and the parts laid out. */
struct dtlFormatBuilder
{
    dtlAllocator               mAllocator;
    // The pointers from here down lead into the caller's buffer, which the builder does not own.
    // They are working pointers, while the finished format links its parts by offsets.
    dtlDateTimeFormatInfo    * mInfo;
    dtlDateTimeFormat        * mFormat;
    // The copy of the model inside the buffer. Both compilers scan this copy, and element
    // positions are indexes into it.
    stlChar                  * mText;
    stlInt32                   mTextLength;
    dtlDateTimeFormatElement * mElement;   /* the element being filled */
};

// Reserves room for one more element and makes it current. When the buffer is full, mElement stays
// on the previous element and the error is already pushed, so callers only pass the failure on.
stlStatus dtlTakeElement( dtlFormatBuilder * aBuilder, stlErrorStack * aErrorStack )
{
    void * sAddr;

    if( dtlAllocMem( &aBuilder->mAllocator, sizeof( dtlDateTimeFormatElement ), &sAddr ) != STL_SUCCESS )
    {
        return dtlPushFormatError( DTL_ERRCODE_NOT_ENOUGH_FORMAT_INFO_BUFFER, aErrorStack );
    }
    aBuilder->mElement = (dtlDateTimeFormatElement *)sAddr;
    return STL_SUCCESS;
}

// Distance in bytes from the start of the caller's buffer. It suits the fields of
// dtlDateTimeFormatInfo, whereas the offsets in dtlDateTimeFormat count from that record instead.
stlInt64 dtlOffsetIn( const dtlFormatBuilder * aBuilder, const void * aAddr )
{
    return (const stlChar *)aAddr - (const stlChar *)aBuilder->mAllocator.mStartAddr;
}

/*
 * Steps shared by both compilers: the length check, a zeroed buffer, the
 * header, the format record, the text copy and the first element.
 */
stlStatus dtlBeginFormat( const stlChar    * aFormatString,
                          stlInt64           aFormatStringLength,
                          stlBool            aKeepResultLength,
                          void             * aBuffer,
                          stlInt32           aBufferSize,
                          dtlFormatBuilder * aBuilder,
                          stlErrorStack    * aErrorStack )
{
    // Stays zero unless a previous length is kept, so a fresh compile starts with mMaxResultLength
    // at zero.
    stlUInt16 sKeptLength = 0;
    void    * sAddr;

    // The length is checked before the buffer is touched, so a model refused here or by the next
    // check leaves the earlier buffer content as it was. It also bounds the value before the
    // narrowing casts further down.
    if( aFormatStringLength > DTL_DATETIME_FORMAT_MAX_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATE_FORMAT_TOO_LONG, NULL, aErrorStack,
                      DTL_DATETIME_FORMAT_MAX_SIZE );
        return STL_FAILURE;
    }
    // A NULL string is accepted when its length is zero. The result is then an empty model holding
    // just the end element.
    if( ( aFormatStringLength < 0 ) || ( ( aFormatStringLength > 0 ) && ( aFormatString == NULL ) ) )
    {
        return dtlPushFormatError( DTL_ERRCODE_DATE_FORMAT_NOT_RECOGNIZED, aErrorStack );
    }
    // A negative size would turn into a huge count in the stlSize cast of the memset, so it is
    // treated as a buffer with no room.
    if( aBufferSize < 0 )
    {
        aBufferSize = 0;
    }

    // The old length has to be read before the memset wipes it. The size test keeps the read
    // inside the buffer, and the caller must pass a buffer that already holds a compiled format.
    if( ( aKeepResultLength == STL_TRUE ) && ( aBufferSize >= (stlInt32)sizeof( dtlDateTimeFormatInfo ) ) )
    {
        sKeptLength = ( (dtlDateTimeFormatInfo *)aBuffer )->mMaxResultLength;
    }
    // The compilers set just the flags that apply, so the mHas fields count on starting from zero
    // here.
    stlMemset( aBuffer, 0x00, (stlSize)aBufferSize );

    aBuilder->mAllocator.mStartAddr = aBuffer;
    aBuilder->mAllocator.mCurrAddr  = aBuffer;
    aBuilder->mAllocator.mTotalSize = aBufferSize;

    // Allocation order fixes the layout: header, format record, text with its terminator, then the
    // elements. The header must come first because a kept length is read from the very start of
    // the buffer.
    STL_TRY_THROW( dtlAllocMem( &aBuilder->mAllocator, sizeof( dtlDateTimeFormatInfo ), &sAddr ) == STL_SUCCESS,
                   RAMP_ERR_BUFFER );
    aBuilder->mInfo = (dtlDateTimeFormatInfo *)sAddr;
    aBuilder->mInfo->mMaxResultLength = sKeptLength;

    STL_TRY_THROW( dtlAllocMem( &aBuilder->mAllocator, sizeof( dtlDateTimeFormat ), &sAddr ) == STL_SUCCESS,
                   RAMP_ERR_BUFFER );
    aBuilder->mFormat = (dtlDateTimeFormat *)sAddr;
    aBuilder->mInfo->mFormatOffset = dtlOffsetIn( aBuilder, sAddr );

    // The extra byte holds the terminator. The keyword lookup receives a pointer without a length,
    // so it depends on that byte to see where the text ends.
    STL_TRY_THROW( dtlAllocMem( &aBuilder->mAllocator, (stlInt32)aFormatStringLength + 1, &sAddr ) == STL_SUCCESS,
                   RAMP_ERR_BUFFER );
    aBuilder->mText       = (stlChar *)sAddr;
    aBuilder->mTextLength = (stlInt32)aFormatStringLength;
    // Skipped for an empty model, where aFormatString may be NULL.
    if( aFormatStringLength > 0 )
    {
        stlMemmove( aBuilder->mText, aFormatString, (stlSize)aFormatStringLength );
    }
    aBuilder->mText[aFormatStringLength] = '\0';
    // This offset and mFirstElementOffset count from the format record, not from the buffer start
    // as mFormatOffset does. Mixing the two bases would make a reader land in the wrong place.
    aBuilder->mFormat->mFormatStrOffset = (stlChar *)sAddr - (stlChar *)aBuilder->mFormat;
    aBuilder->mFormat->mFormatStrLen    = (stlUInt16)aFormatStringLength;

    // The first element is taken in advance because dtlAddElement fills an element that already
    // exists. dtlTakeElement pushes its own error, so this uses plain STL_TRY; going through
    // RAMP_ERR_BUFFER would push it a second time.
    STL_TRY( dtlTakeElement( aBuilder, aErrorStack ) == STL_SUCCESS );
    aBuilder->mFormat->mFirstElementOffset = (stlChar *)aBuilder->mElement - (stlChar *)aBuilder->mFormat;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_BUFFER )
    {
        (void)dtlPushFormatError( DTL_ERRCODE_NOT_ENOUGH_FORMAT_INFO_BUFFER, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* Fills the current element and takes the next one. */
stlStatus dtlAddElement( dtlFormatBuilder         * aBuilder,
                         stlInt32                   aType,
                         const dtfDateTimeKeyword * aKeyword,
                         stlInt32                   aPosition,
                         stlInt32                   aLength,
                         stlErrorStack            * aErrorStack )
{
    // An element is always waiting to be filled, so n parts need room for n + 1 elements. If
    // YYYY-MM-DD splits into three keywords and two hyphens, six elements are taken and the sixth
    // becomes the end mark.
    aBuilder->mElement->mType     = aType;
    // The keyword is kept as the pointer the lookup returned, not as a copy or an offset, and it
    // is NULL for literals. The entry must therefore outlive the compiled format.
    aBuilder->mElement->mKeyword  = aKeyword;
    // For a quoted literal the position is that of the first byte after the opening quote, so the
    // quotes are never part of the element.
    aBuilder->mElement->mPosition = (stlUInt8)aPosition;
    aBuilder->mElement->mLength   = (stlUInt8)aLength;
    return dtlTakeElement( aBuilder, aErrorStack );
}

// Turns the spare element left by the last dtlAddElement into the terminator, so it needs no
// allocation and cannot fail. It must run once, after the last part is added.
void dtlEndFormat( dtlFormatBuilder * aBuilder )
{
    aBuilder->mElement->mType    = DTL_DATETIME_FORMAT_ELEMENT_END;
    aBuilder->mElement->mKeyword = NULL;
    // The current address lies past the end element, so the used size covers everything from the
    // header to the terminator. Until this point the field holds the zero from dtlBeginFormat.
    aBuilder->mInfo->mUsedSize   = (stlInt32)dtlOffsetIn( aBuilder, aBuilder->mAllocator.mCurrAddr );
}

/* A quoted literal from the quote at aPosition: the bytes between the quotes; 12133 without a closing quote. */
stlStatus dtlScanQuotedLiteral( const dtlFormatBuilder * aBuilder,
                                stlInt32                 aPosition,
                                stlInt32               * aLength,
                                stlErrorStack          * aErrorStack )
{
    // For the text "at"HH with the opening quote at 0, the scan starts at 1 and stops on the
    // closing quote at 3, giving length 3 - 0 - 1 = 2. An empty pair of quotes gives 0. There is
    // no escape, so a literal cannot contain a quote.
    stlInt32 sEnd = aPosition + 1;

    while( ( sEnd < aBuilder->mTextLength ) && ( aBuilder->mText[sEnd] != '"' ) )
    {
        sEnd++;
    }
    if( sEnd >= aBuilder->mTextLength )
    {
        return dtlPushFormatError( DTL_ERRCODE_DATE_FORMAT_NOT_RECOGNIZED, aErrorStack );
    }
    *aLength = sEnd - aPosition - 1;
    return STL_SUCCESS;
}

/* What the parse compiler has seen so far. */
struct dtlParseMarks
{
    // Indexed by keyword id, so every id must be below DTF_KW_ID_MAX. An entry is set only after
    // the keyword has passed its checks.
    stlBool mSeen[DTF_KW_ID_MAX];
    // Stricter than mHasYear in the header: YY sets mHasYear but leaves this false, because the
    // missing digits must come from elsewhere.
    stlBool mFullYear;
    // Also set by DDD and J, which determine the month without any month keyword. mHasMonth stays
    // false for those two.
    stlBool mMonthGiven;
    // Set by DD, DDD and J, but not by day-of-week keywords, since a weekday alone does not fix a
    // date.
    stlBool mDayGiven;
};

// Tells whether some keyword of a group came earlier in the model. The ids index mSeen without a
// bounds check, so pass only real keyword ids.
stlBool dtlSeenAny( const dtlParseMarks * aMarks, std::initializer_list<stlInt32> aIds )
{
    for( stlInt32 sId : aIds )
    {
        if( aMarks->mSeen[sId] == STL_TRUE )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

// Spellings are grouped by style because two markers of one style are reported as a repeat, while
// a mix of dotted and undotted is reported as a conflict. A new spelling must be added both here
// and to the matching case labels.
#define DTL_UNDOTTED_MERIDIANS  { DTF_KW_AM, DTF_KW_Am, DTF_KW_PM, DTF_KW_Pm, DTF_KW_am, DTF_KW_pm }
#define DTL_DOTTED_MERIDIANS    { DTF_KW_A_M_, DTF_KW_P_M_, DTF_KW_a_m_, DTF_KW_p_m_ }
#define DTL_UNDOTTED_ERAS       { DTF_KW_AD, DTF_KW_BC, DTF_KW_ad, DTF_KW_bc }
#define DTL_DOTTED_ERAS         { DTF_KW_A_D_, DTF_KW_B_C_, DTF_KW_a_d_, DTF_KW_b_c_ }

// For groups where different keywords fill the same field, as with MM and MON. The field name
// becomes the argument of the message.
stlStatus dtlPushOnce( const stlChar * aField, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_FIELD_SPECIFIED_TWICE, NULL, aErrorStack, aField );
    return STL_FAILURE;
}

// Names both clashing styles in the message, in a fixed order that does not depend on which came
// first in the model.
stlStatus dtlPushConflict( const stlChar * aFirst, const stlChar * aSecond, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INDICATOR_CONFLICT, NULL, aErrorStack, aFirst, aSecond );
    return STL_FAILURE;
}

/* The checks and flags of one keyword of a parse model (its id not yet marked as seen). */
stlStatus dtlCheckParseKeyword( const dtfDateTimeKeyword * aKeyword,
                                dtlDateTimeFormatInfo    * aInfo,
                                dtlParseMarks            * aMarks,
                                stlErrorStack            * aErrorStack )
{
    // Flags are set only after the checks of a case pass. An exact repeat of a keyword is caught
    // by the caller through mSeen, so cases covering a single id need no repeat test of their own.
    switch( aKeyword->mId )
    {
        case DTF_KW_AM: case DTF_KW_Am: case DTF_KW_PM: case DTF_KW_Pm: case DTF_KW_am: case DTF_KW_pm:
            // Catches a different spelling of the same style, such as AM followed by PM. This must
            // precede the next test, which would otherwise report that pair as a style conflict
            // because mHasMeridian is already set.
            if( dtlSeenAny( aMarks, DTL_UNDOTTED_MERIDIANS ) )
            {
                return dtlPushFormatError( DTL_ERRCODE_FORMAT_CODE_APPEARS_TWICE, aErrorStack );
            }
            if( ( aInfo->mHasMeridian == STL_TRUE ) || dtlSeenAny( aMarks, DTL_DOTTED_MERIDIANS ) )
            {
                return dtlPushConflict( "AM/PM", "A.M./P.M.", aErrorStack );
            }
            // Covers a model where HH24 comes before the marker. The opposite order is caught in
            // the hour case, so both places must change together.
            if( aMarks->mSeen[DTF_KW_HH24] )
            {
                return dtlPushFormatError( DTL_ERRCODE_HH24_WITH_MERIDIAN, aErrorStack );
            }
            aInfo->mHasMeridian = STL_TRUE;
            break;
        case DTF_KW_A_M_: case DTF_KW_P_M_: case DTF_KW_a_m_: case DTF_KW_p_m_:
            // Mirror of the undotted case: A.M. with P.M. is a repeat, A.M. with AM a conflict.
            if( dtlSeenAny( aMarks, DTL_DOTTED_MERIDIANS ) )
            {
                return dtlPushFormatError( DTL_ERRCODE_FORMAT_CODE_APPEARS_TWICE, aErrorStack );
            }
            if( ( aInfo->mHasMeridian == STL_TRUE ) || dtlSeenAny( aMarks, DTL_UNDOTTED_MERIDIANS ) )
            {
                return dtlPushConflict( "AM/PM", "A.M./P.M.", aErrorStack );
            }
            if( aMarks->mSeen[DTF_KW_HH24] )
            {
                return dtlPushFormatError( DTL_ERRCODE_HH24_WITH_MERIDIAN, aErrorStack );
            }
            aInfo->mHasMeridian = STL_TRUE;
            break;
        case DTF_KW_A_D_: case DTF_KW_B_C_: case DTF_KW_a_d_: case DTF_KW_b_c_:
            // Eras follow the same order of tests as meridians: same style first, then the other
            // style, then the keyword that excludes them, here SYYYY.
            if( dtlSeenAny( aMarks, DTL_DOTTED_ERAS ) )
            {
                return dtlPushFormatError( DTL_ERRCODE_FORMAT_CODE_APPEARS_TWICE, aErrorStack );
            }
            if( ( aInfo->mHasEra == STL_TRUE ) || dtlSeenAny( aMarks, DTL_UNDOTTED_ERAS ) )
            {
                return dtlPushConflict( "BC/AD", "B.C./A.D.", aErrorStack );
            }
            if( aMarks->mSeen[DTF_KW_SYYYY] )
            {
                return dtlPushFormatError( DTL_ERRCODE_SIGNED_YEAR_WITH_ERA, aErrorStack );
            }
            aInfo->mHasEra = STL_TRUE;
            break;
        case DTF_KW_AD: case DTF_KW_BC: case DTF_KW_ad: case DTF_KW_bc:
            if( dtlSeenAny( aMarks, DTL_UNDOTTED_ERAS ) )
            {
                return dtlPushFormatError( DTL_ERRCODE_FORMAT_CODE_APPEARS_TWICE, aErrorStack );
            }
            if( ( aInfo->mHasEra == STL_TRUE ) || dtlSeenAny( aMarks, DTL_DOTTED_ERAS ) )
            {
                return dtlPushConflict( "BC/AD", "B.C./A.D.", aErrorStack );
            }
            // A signed year already states its era. This catches SYYYY before the marker, and the
            // SYYYY case catches the marker before the year.
            if( aMarks->mSeen[DTF_KW_SYYYY] )
            {
                return dtlPushFormatError( DTL_ERRCODE_SIGNED_YEAR_WITH_ERA, aErrorStack );
            }
            aInfo->mHasEra = STL_TRUE;
            break;
        case DTF_KW_HH24: case DTF_KW_HH12: case DTF_KW_HH:
            // HH24, HH12 and HH share one flag, so HH followed by HH12 fails here although their
            // ids differ.
            if( aInfo->mHasHour == STL_TRUE )
            {
                return dtlPushOnce( "hour", aErrorStack );
            }
            if( ( aKeyword->mId == DTF_KW_HH24 ) && ( aInfo->mHasMeridian == STL_TRUE ) )
            {
                return dtlPushFormatError( DTL_ERRCODE_HH24_WITH_MERIDIAN, aErrorStack );
            }
            aInfo->mHasHour = STL_TRUE;
            break;
        case DTF_KW_FF1: case DTF_KW_FF2: case DTF_KW_FF3: case DTF_KW_FF4: case DTF_KW_FF5:
        case DTF_KW_FF6: case DTF_KW_FF:
            // One flag serves every precision, so FF3 together with FF6 is refused.
            if( aInfo->mHasFractionalSecond == STL_TRUE )
            {
                return dtlPushOnce( "fractional second", aErrorStack );
            }
            aInfo->mHasFractionalSecond = STL_TRUE;
            break;
        case DTF_KW_YYYY: case DTF_KW_Y_YYY:
            if( aInfo->mHasYear == STL_TRUE )
            {
                return dtlPushOnce( "year", aErrorStack );
            }
            aInfo->mHasYear   = STL_TRUE;
            // The year is complete, so it does not by itself call for the current date.
            aMarks->mFullYear = STL_TRUE;
            break;
        case DTF_KW_SYYYY:
            if( aInfo->mHasYear == STL_TRUE )
            {
                return dtlPushOnce( "year", aErrorStack );
            }
            if( aInfo->mHasEra == STL_TRUE )
            {
                return dtlPushFormatError( DTL_ERRCODE_SIGNED_YEAR_WITH_ERA, aErrorStack );
            }
            aInfo->mHasYear   = STL_TRUE;
            aMarks->mFullYear = STL_TRUE;
            break;
        case DTF_KW_RRRR: case DTF_KW_RR: case DTF_KW_YYY: case DTF_KW_YY: case DTF_KW_Y:
            if( aInfo->mHasYear == STL_TRUE )
            {
                return dtlPushOnce( "year", aErrorStack );
            }
            // mFullYear stays false for these, RRRR included, so a date type will ask for the
            // current date even when month and day are given.
            aInfo->mHasYear = STL_TRUE;
            break;
        case DTF_KW_MM: case DTF_KW_MONTH: case DTF_KW_Month: case DTF_KW_MON: case DTF_KW_Mon:
        case DTF_KW_RM: case DTF_KW_Rm: case DTF_KW_month: case DTF_KW_mon: case DTF_KW_rm:
            // Numeric, named and Roman months fill the same field, so MM together with MON or RM
            // is refused.
            if( aInfo->mHasMonth == STL_TRUE )
            {
                return dtlPushOnce( "month", aErrorStack );
            }
            aInfo->mHasMonth    = STL_TRUE;
            aMarks->mMonthGiven = STL_TRUE;
            break;
        case DTF_KW_DD:
            aInfo->mHasDayOfMonth = STL_TRUE;
            aMarks->mDayGiven     = STL_TRUE;
            break;
        case DTF_KW_DDD:
            // A day of the year and a Julian day would each fix the date on their own, so they
            // exclude each other. The J case makes the same test for the opposite order.
            if( aInfo->mHasJulianDay == STL_TRUE )
            {
                return dtlPushFormatError( DTL_ERRCODE_JULIAN_WITH_DAY_OF_YEAR, aErrorStack );
            }
            aInfo->mHasDayOfYear = STL_TRUE;
            // The day of the year yields both day and month but still needs a year: YYYY with DDD
            // is a complete date, DDD alone is not.
            aMarks->mDayGiven    = STL_TRUE;
            aMarks->mMonthGiven  = STL_TRUE;
            break;
        case DTF_KW_J:
            if( aInfo->mHasDayOfYear == STL_TRUE )
            {
                return dtlPushFormatError( DTL_ERRCODE_JULIAN_WITH_DAY_OF_YEAR, aErrorStack );
            }
            aInfo->mHasJulianDay = STL_TRUE;
            // A Julian day number determines the whole date, so all three marks are set and J
            // alone never needs the current date.
            aMarks->mDayGiven    = STL_TRUE;
            aMarks->mMonthGiven  = STL_TRUE;
            aMarks->mFullYear    = STL_TRUE;
            break;
        case DTF_KW_DAY: case DTF_KW_Day: case DTF_KW_DY: case DTF_KW_Dy: case DTF_KW_D:
        case DTF_KW_day: case DTF_KW_dy:
            if( aInfo->mHasDayOfWeek == STL_TRUE )
            {
                return dtlPushOnce( "day of week", aErrorStack );
            }
            aInfo->mHasDayOfWeek = STL_TRUE;
            break;
        case DTF_KW_MI:
            aInfo->mHasMinute = STL_TRUE;
            break;
        case DTF_KW_SS:
            aInfo->mHasSecond = STL_TRUE;
            break;
        case DTF_KW_SSSSS:
            aInfo->mHasSecondsInDay = STL_TRUE;
            break;
        case DTF_KW_TZH:
            aInfo->mHasTimeZoneHour = STL_TRUE;
            break;
        case DTF_KW_TZM:
            aInfo->mHasTimeZoneMinute = STL_TRUE;
            break;
        // Other keywords are accepted without a flag; the caller still marks their id, so they too
        // can appear just once.
        default:
            break;
    }
    return STL_SUCCESS;
}

} // namespace

// Compiles a model for rendering in one left-to-right pass that also adds up the longest text it
// can produce. At each position a keyword is tried first, then a quoted literal, then punctuation.
// On failure the error is on the stack and the buffer may be partly filled, so its content must
// not be used.
stlStatus dtlGetDateTimeFormatInfoForToChar( dtlDataType     aDataType,
                                             const stlChar * aFormatString,
                                             stlInt64        aFormatStringLength,
                                             void          * aFormatInfoBuffer,
                                             stlInt32        aFormatInfoBufferSize,
                                             dtlFuncVector * aVectorFunc,
                                             void          * aVectorArg,
                                             stlErrorStack * aErrorStack )
{
    dtlFormatBuilder           sBuilder;
    const dtfDateTimeKeyword * sKeyword;
    stlInt32                   sPos = 0;
    stlInt32                   sLength;
    stlInt64                   sMaxResult = 0;

    (void)aVectorFunc;
    (void)aVectorArg;

    STL_TRY( dtlBeginFormat( aFormatString, aFormatStringLength, STL_FALSE, aFormatInfoBuffer,
                             aFormatInfoBufferSize, &sBuilder, aErrorStack ) == STL_SUCCESS );

    while( sPos < sBuilder.mTextLength )
    {
        sKeyword = dtfGetDateTimeFormatKeyWord( sBuilder.mText + sPos );

        // A keyword the type does not allow is not rejected at once: it falls through to the
        // literal tests, and for a letter that is neither quote nor punctuation it ends as not
        // recognized.
        if( ( sKeyword != NULL ) && ( dtlIsKeywordAllowed( aDataType, sKeyword ) == STL_TRUE ) )
        {
            STL_TRY( dtlAddElement( &sBuilder, DTL_DATETIME_FORMAT_ELEMENT_KEYWORD, sKeyword, sPos,
                                    sKeyword->mLength, aErrorStack ) == STL_SUCCESS );
            /* a signed year and the zone hour may write a sign */
            sMaxResult += sKeyword->mMaxLength +
                ( ( ( sKeyword->mId == DTF_KW_SYYYY ) || ( sKeyword->mId == DTF_KW_TZH ) ) ? 1 : 0 );
            sPos += sKeyword->mLength;
        }
        else if( sBuilder.mText[sPos] == '"' )
        {
            STL_TRY( dtlScanQuotedLiteral( &sBuilder, sPos, &sLength, aErrorStack ) == STL_SUCCESS );
            STL_TRY( dtlAddElement( &sBuilder, DTL_DATETIME_FORMAT_ELEMENT_LITERAL, NULL, sPos + 1,
                                    sLength, aErrorStack ) == STL_SUCCESS );
            sMaxResult += sLength;
            // The two extra bytes are the quotes, which are skipped but add nothing to the result
            // length.
            sPos += sLength + 2;
        }
        else if( dtfIsPunctuation( (stlUInt8)sBuilder.mText[sPos] ) == STL_TRUE )
        {
            // A run of punctuation becomes one literal here, so "--" gives one element of length
            // 2. The parse compiler makes two elements from the same text.
            sLength = 1;
            while( ( sPos + sLength < sBuilder.mTextLength ) &&
                   ( dtfIsPunctuation( (stlUInt8)sBuilder.mText[sPos + sLength] ) == STL_TRUE ) )
            {
                sLength++;
            }
            STL_TRY( dtlAddElement( &sBuilder, DTL_DATETIME_FORMAT_ELEMENT_LITERAL, NULL, sPos,
                                    sLength, aErrorStack ) == STL_SUCCESS );
            sMaxResult += sLength;
            sPos += sLength;
        }
        else
        {
            // The call always yields STL_FAILURE, so this pushes the error and leaves through the
            // common exit.
            STL_TRY( dtlPushFormatError( DTL_ERRCODE_DATE_FORMAT_NOT_RECOGNIZED, aErrorStack ) == STL_SUCCESS );
        }
    }

    dtlEndFormat( &sBuilder );
    sBuilder.mInfo->mMaxResultLength = (stlUInt16)sMaxResult;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Compiles a model for parsing. It scans in the same order as the rendering compiler but also
// checks the keywords against each other and records which fields the input will supply. It
// computes no result length: mMaxResultLength is either the one already in the buffer or zero.
stlStatus dtlGetDateTimeFormatInfoForToDateTime( dtlDataType     aDataType,
                                                 const stlChar * aFormatString,
                                                 stlInt64        aFormatStringLength,
                                                 stlBool         aKeepResultLength,
                                                 void          * aFormatInfoBuffer,
                                                 stlInt32        aFormatInfoBufferSize,
                                                 dtlFuncVector * aVectorFunc,
                                                 void          * aVectorArg,
                                                 stlErrorStack * aErrorStack )
{
    dtlFormatBuilder           sBuilder;
    // Must start cleared, since both the repeat checks and the current-date decision read marks
    // that may never be set.
    dtlParseMarks              sMarks = {};
    const dtfDateTimeKeyword * sKeyword;
    dtlDateTimeFormatInfo    * sInfo;
    stlInt32                   sPos = 0;
    stlInt32                   sLength;
    stlBool                    sIsDateType;
    stlBool                    sIsZoneType;

    (void)aVectorFunc;
    (void)aVectorArg;

    STL_TRY( dtlBeginFormat( aFormatString, aFormatStringLength, aKeepResultLength, aFormatInfoBuffer,
                             aFormatInfoBufferSize, &sBuilder, aErrorStack ) == STL_SUCCESS );
    sInfo = sBuilder.mInfo;

    while( sPos < sBuilder.mTextLength )
    {
        sKeyword = dtfGetDateTimeFormatKeyWord( sBuilder.mText + sPos );

        if( sKeyword != NULL )
        {
            // The order of these tests decides which error is reported: output-only keywords
            // first, then a wrong type, then a repeat. Unlike when rendering, a disallowed keyword
            // stops the compile without being tried as a literal.
            STL_TRY_THROW( sKeyword->mIsInputAllowed == 1, RAMP_ERR_NOT_FOR_INPUT );
            STL_TRY_THROW( dtlIsKeywordAllowed( aDataType, sKeyword ) == STL_TRUE, RAMP_ERR_NOT_RECOGNIZED );
            STL_TRY_THROW( sMarks.mSeen[sKeyword->mId] == STL_FALSE, RAMP_ERR_TWICE );
            STL_TRY( dtlCheckParseKeyword( sKeyword, sInfo, &sMarks, aErrorStack ) == STL_SUCCESS );
            // Marked only after the check. Earlier, dtlCheckParseKeyword would find the keyword
            // itself in mSeen and report a single AM as a repeat.
            sMarks.mSeen[sKeyword->mId] = STL_TRUE;

            STL_TRY( dtlAddElement( &sBuilder, DTL_DATETIME_FORMAT_ELEMENT_KEYWORD, sKeyword, sPos,
                                    sKeyword->mLength, aErrorStack ) == STL_SUCCESS );
            sPos += sKeyword->mLength;
        }
        else if( sBuilder.mText[sPos] == '"' )
        {
            STL_TRY( dtlScanQuotedLiteral( &sBuilder, sPos, &sLength, aErrorStack ) == STL_SUCCESS );
            STL_TRY( dtlAddElement( &sBuilder, DTL_DATETIME_FORMAT_ELEMENT_LITERAL, NULL, sPos + 1,
                                    sLength, aErrorStack ) == STL_SUCCESS );
            sPos += sLength + 2;
        }
        else if( dtfIsPunctuation( (stlUInt8)sBuilder.mText[sPos] ) == STL_TRUE )
        {
            /* one element per character: the parser matches separators one by one */
            STL_TRY( dtlAddElement( &sBuilder, DTL_DATETIME_FORMAT_ELEMENT_LITERAL, NULL, sPos, 1,
                                    aErrorStack ) == STL_SUCCESS );
            sPos++;
        }
        else
        {
            STL_THROW( RAMP_ERR_NOT_RECOGNIZED );
        }
    }

    dtlEndFormat( &sBuilder );

    sIsDateType = ( ( aDataType == DTL_TYPE_DATE ) || ( aDataType == DTL_TYPE_TIMESTAMP ) ||
                    ( aDataType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) ) ? STL_TRUE : STL_FALSE;
    sIsZoneType = ( ( aDataType == DTL_TYPE_TIME_WITH_TIME_ZONE ) ||
                    ( aDataType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) ) ? STL_TRUE : STL_FALSE;

    // Parts of the date the model leaves out must come from the current date. For DATE, YYYY-MM-DD
    // gives false, YY-MM-DD gives true because the year is short, and a model with only HH24 gives
    // true. For the TIME types it is always false.
    sInfo->mNeedCurrentDate =
        ( sIsDateType && !( sMarks.mFullYear && sMarks.mMonthGiven && sMarks.mDayGiven ) ) ? STL_TRUE : STL_FALSE;
    // Both zone parts are required: TZH without TZM still asks for the default zone, as does a
    // zone type with no zone keyword at all.
    sInfo->mNeedDefaultTimeZone =
        ( sIsZoneType && !( sInfo->mHasTimeZoneHour && sInfo->mHasTimeZoneMinute ) ) ? STL_TRUE : STL_FALSE;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_FOR_INPUT )
    {
        (void)dtlPushFormatError( DTL_ERRCODE_FORMAT_CODE_NOT_FOR_INPUT, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NOT_RECOGNIZED )
    {
        (void)dtlPushFormatError( DTL_ERRCODE_DATE_FORMAT_NOT_RECOGNIZED, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_TWICE )
    {
        (void)dtlPushFormatError( DTL_ERRCODE_FORMAT_CODE_APPEARS_TWICE, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The five default formats: each compiled for rendering, then again for
 * parsing into the same buffer keeping the rendered maximum length.
 */
stlStatus dtlBuildNLSDateTimeFormatInfoForODBC( stlErrorStack * aErrorStack )
{
    struct Default
    {
        dtlDataType             mType;
        // A global buffer used directly as the compile target, so it must hold at least
        // DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE bytes.
        dtlDateTimeFormatInfo * mInfo;
        const stlChar         * mText;
    };
    const Default sDefaults[] =
    {
        { DTL_TYPE_DATE, gDtlNLSDateFormatInfoForODBC, DTL_DATE_FORMAT },
        { DTL_TYPE_TIME, gDtlNLSTimeFormatInfoForODBC, DTL_TIME_FORMAT },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, gDtlNLSTimeWithTimeZoneFormatInfoForODBC, DTL_TIME_WITH_TIME_ZONE_FORMAT },
        { DTL_TYPE_TIMESTAMP, gDtlNLSTimestampFormatInfoForODBC, DTL_TIMESTAMP_FORMAT },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, gDtlNLSTimestampWithTimeZoneFormatInfoForODBC,
          DTL_TIMESTAMP_WITH_TIME_ZONE_FORMAT }
    };

    // Stops at the first failure. Formats compiled before it stay in their buffers, and the later
    // ones are left untouched.
    for( const Default & sDefault : sDefaults )
    {
        // Of this pass only mMaxResultLength survives, because the next call clears the buffer and
        // lays out its own elements.
        STL_TRY( dtlGetDateTimeFormatInfoForToChar( sDefault.mType, sDefault.mText, stlStrlen( sDefault.mText ),
                                                    sDefault.mInfo, DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE,
                                                    NULL, NULL, aErrorStack ) == STL_SUCCESS );
        // STL_TRUE carries the length over, so this call must come second. With STL_FALSE the
        // length would end as zero, and with the calls swapped the buffer would be left with
        // rendering elements and no parse flags.
        STL_TRY( dtlGetDateTimeFormatInfoForToDateTime( sDefault.mType, sDefault.mText,
                                                        stlStrlen( sDefault.mText ), STL_TRUE, sDefault.mInfo,
                                                        DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE, NULL, NULL,
                                                        aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
