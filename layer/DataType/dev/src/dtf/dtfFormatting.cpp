/*
 * dtfFormatting.cpp: number format models (TO_CHAR and TO_NUMBER): the
 * keyword table, the keyword search and the compilation of a model into a
 * dtfNumberFormatInfo record.
 */
#include <dtdNumeric.h>

const dtfNumberKeyword dtfNumberFormattingKeyword[DTF_NUMBER_FMT_KEYWORD_COUNT + 1] =
{
    { "$",    1, DTF_NUMBER_FMT_DOLLAR },
    { ",",    1, DTF_NUMBER_FMT_COMMA },
    { ".",    1, DTF_NUMBER_FMT_DECIMAL },
    { "0",    1, DTF_NUMBER_FMT_ZERO },
    { "9",    1, DTF_NUMBER_FMT_NINE },
    { "B",    1, DTF_NUMBER_FMT_B },
    { "EEEE", 4, DTF_NUMBER_FMT_EEEE },
    { "FM",   2, DTF_NUMBER_FMT_FM },
    { "MI",   2, DTF_NUMBER_FMT_MI },
    { "PR",   2, DTF_NUMBER_FMT_PR },
    { "RN",   2, DTF_NUMBER_FMT_RN },
    { "S",    1, DTF_NUMBER_FMT_S },
    { "V",    1, DTF_NUMBER_FMT_V },
    { "X",    1, DTF_NUMBER_FMT_X },
    { "b",    1, DTF_NUMBER_FMT_B_LOWER },
    { "eeee", 4, DTF_NUMBER_FMT_EEEE_LOWER },
    { "fm",   2, DTF_NUMBER_FMT_FM_LOWER },
    { "mi",   2, DTF_NUMBER_FMT_MI_LOWER },
    { "pr",   2, DTF_NUMBER_FMT_PR_LOWER },
    { "rn",   2, DTF_NUMBER_FMT_RN_LOWER },
    { "s",    1, DTF_NUMBER_FMT_S_LOWER },
    { "v",    1, DTF_NUMBER_FMT_V_LOWER },
    { "x",    1, DTF_NUMBER_FMT_X_LOWER },
    { NULL,   0, 0 }
};

struct dtfFormatIndexTable
{
    stlInt32 mRows[256];
};

static constexpr dtfFormatIndexTable dtfMakeFormatIndex()
{
    dtfFormatIndexTable sTable{};

    for( stlInt32 i = 0; i < 256; i++ )
    {
        sTable.mRows[i] = -1;
    }
    sTable.mRows[(stlUInt8)'$'] = DTF_NUMBER_FMT_DOLLAR;
    sTable.mRows[(stlUInt8)','] = DTF_NUMBER_FMT_COMMA;
    sTable.mRows[(stlUInt8)'.'] = DTF_NUMBER_FMT_DECIMAL;
    sTable.mRows[(stlUInt8)'0'] = DTF_NUMBER_FMT_ZERO;
    sTable.mRows[(stlUInt8)'9'] = DTF_NUMBER_FMT_NINE;
    sTable.mRows[(stlUInt8)'B'] = DTF_NUMBER_FMT_B;
    sTable.mRows[(stlUInt8)'E'] = DTF_NUMBER_FMT_EEEE;
    sTable.mRows[(stlUInt8)'F'] = DTF_NUMBER_FMT_FM;
    sTable.mRows[(stlUInt8)'M'] = DTF_NUMBER_FMT_MI;
    sTable.mRows[(stlUInt8)'P'] = DTF_NUMBER_FMT_PR;
    sTable.mRows[(stlUInt8)'R'] = DTF_NUMBER_FMT_RN;
    sTable.mRows[(stlUInt8)'S'] = DTF_NUMBER_FMT_S;
    sTable.mRows[(stlUInt8)'V'] = DTF_NUMBER_FMT_V;
    sTable.mRows[(stlUInt8)'X'] = DTF_NUMBER_FMT_X;
    sTable.mRows[(stlUInt8)'b'] = DTF_NUMBER_FMT_B_LOWER;
    sTable.mRows[(stlUInt8)'e'] = DTF_NUMBER_FMT_EEEE_LOWER;
    sTable.mRows[(stlUInt8)'f'] = DTF_NUMBER_FMT_FM;          /* "fm" matches the FM row */
    sTable.mRows[(stlUInt8)'m'] = DTF_NUMBER_FMT_MI_LOWER;
    sTable.mRows[(stlUInt8)'p'] = DTF_NUMBER_FMT_PR_LOWER;
    sTable.mRows[(stlUInt8)'r'] = DTF_NUMBER_FMT_RN_LOWER;
    sTable.mRows[(stlUInt8)'s'] = DTF_NUMBER_FMT_S_LOWER;
    sTable.mRows[(stlUInt8)'v'] = DTF_NUMBER_FMT_V_LOWER;
    sTable.mRows[(stlUInt8)'x'] = DTF_NUMBER_FMT_X_LOWER;
    return sTable;
}

static constexpr dtfFormatIndexTable gDtfFormatIndex = dtfMakeFormatIndex();

const stlInt32 ( &DTF_NUMBER_FORMAT_INDEX )[256] = gDtfFormatIndex.mRows;

#define DTF_RENDERER_LIST( aReal, aDouble, aNumber )                             \
    {                                                                            \
        NULL, NULL, NULL, NULL, aReal, aDouble, NULL, aNumber, NULL, NULL,       \
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,              \
        NULL, NULL, NULL, NULL, NULL                                             \
    }

const dtfToCharFormatFunc dtfToCharFormatFuncList[DTL_TYPE_MAX] =
    DTF_RENDERER_LIST( dtfToCharRealToFormatString, dtfToCharDoubleToFormatString,
                       dtfToCharNumberToFormatString );
const dtfToCharFormatFunc dtfToCharVFormatFuncList[DTL_TYPE_MAX] =
    DTF_RENDERER_LIST( dtfToCharRealToVFormatString, dtfToCharDoubleToVFormatString,
                       dtfToCharNumberToVFormatString );
const dtfToCharFormatFunc dtfToCharEEEEFormatFuncList[DTL_TYPE_MAX] =
    DTF_RENDERER_LIST( dtfToCharRealToEEEEFormatString, dtfToCharDoubleToEEEEFormatString,
                       dtfToCharNumberToEEEEFormatString );
const dtfToCharFormatFunc dtfToCharRNFormatFuncList[DTL_TYPE_MAX] =
    DTF_RENDERER_LIST( dtfToCharRealToRNFormatString, dtfToCharDoubleToRNFormatString,
                       dtfToCharNumberToRNFormatString );
const dtfToCharFormatFunc dtfToCharXFormatFuncList[DTL_TYPE_MAX] =
    DTF_RENDERER_LIST( dtfToCharRealToXFormatString, dtfToCharDoubleToXFormatString,
                       dtfToCharNumberToXFormatString );

/*
 * Keyword search: the first row for the character, then the rows that
 * start with exactly that character, compared without regard to case.
 */
static stlBool dtfIsSameIgnoreCase( stlChar aLeft, stlChar aRight )
{
    return ( stlToupper( aLeft ) == stlToupper( aRight ) ) ? STL_TRUE : STL_FALSE;
}

const dtfNumberKeyword * dtfGetNumberFormatKeyWord( const stlChar * aPosition )
{
    const dtfNumberKeyword * sKeyWord;
    stlInt32                 sRow = DTF_NUMBER_FORMAT_INDEX[(stlUInt8)aPosition[0]];
    stlInt32                 i;

    if( sRow < 0 )
    {
        return NULL;
    }
    for( ; ; sRow++ )
    {
        sKeyWord = &dtfNumberFormattingKeyword[sRow];
        if( sKeyWord->mKeyWord == NULL )
        {
            return NULL;
        }
        /* a NUL in the text ends the comparison: no keyword reaches past the model */
        for( i = 0; i < sKeyWord->mKeyWordLen; i++ )
        {
            if( dtfIsSameIgnoreCase( aPosition[i], sKeyWord->mKeyWord[i] ) == STL_FALSE )
            {
                break;
            }
        }
        if( i == sKeyWord->mKeyWordLen )
        {
            return sKeyWord;
        }
        if( sKeyWord->mKeyWord[0] != aPosition[0] )
        {
            return NULL;
        }
    }
}

/*
 * Placement rules
 */
static stlStatus dtfPushInvalidFormat( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_NUMBER_FORMAT, NULL, aErrorStack );
    return STL_FAILURE;
}

static stlStatus dtfPushAppearsTwice( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_FORMAT_CODE_APPEARS_TWICE, NULL, aErrorStack );
    return STL_FAILURE;
}

static stlStatus dtfPushTogether( const stlChar * aAdded, const stlChar * aOthers, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CANNOT_USE_TOGETHER, NULL, aErrorStack, aAdded, aOthers );
    return STL_FAILURE;
}

/* The upper-case twin of a lower-case keyword row. */
static stlInt32 dtfCanonicalKeyWordId( stlInt32 aId )
{
    switch( aId )
    {
        case DTF_NUMBER_FMT_B_LOWER:    return DTF_NUMBER_FMT_B;
        case DTF_NUMBER_FMT_EEEE_LOWER: return DTF_NUMBER_FMT_EEEE;
        case DTF_NUMBER_FMT_FM_LOWER:   return DTF_NUMBER_FMT_FM;
        case DTF_NUMBER_FMT_MI_LOWER:   return DTF_NUMBER_FMT_MI;
        case DTF_NUMBER_FMT_PR_LOWER:   return DTF_NUMBER_FMT_PR;
        case DTF_NUMBER_FMT_RN_LOWER:   return DTF_NUMBER_FMT_RN;
        case DTF_NUMBER_FMT_S_LOWER:    return DTF_NUMBER_FMT_S;
        case DTF_NUMBER_FMT_V_LOWER:    return DTF_NUMBER_FMT_V;
        case DTF_NUMBER_FMT_X_LOWER:    return DTF_NUMBER_FMT_X;
        default:                        return aId;
    }
}

/* EEEE ends the model, or is followed only by S, MI or PR. */
static stlBool dtfIsEEEEAtEnd( const stlChar * aRest, stlInt32 aRestLength )
{
    if( aRestLength == 0 )
    {
        return STL_TRUE;
    }
    if( aRestLength == 1 )
    {
        return dtfIsSameIgnoreCase( aRest[0], 'S' );
    }
    if( aRestLength == 2 )
    {
        return ( ( dtfIsSameIgnoreCase( aRest[0], 'M' ) && dtfIsSameIgnoreCase( aRest[1], 'I' ) ) ||
                 ( dtfIsSameIgnoreCase( aRest[0], 'P' ) && dtfIsSameIgnoreCase( aRest[1], 'R' ) ) ) ?
            STL_TRUE : STL_FALSE;
    }
    return STL_FALSE;
}

stlStatus dtfSetNumberFormatInfo( stlChar                * aPosition,
                                  const dtfNumberKeyword * aKeyWord,
                                  dtfNumberFormatInfo    * aFormatInfo,
                                  dtlFuncVector          * aVectorFunc,
                                  void                   * aVectorArg,
                                  stlErrorStack          * aErrorStack )
{
    dtfNumberFormatInfo * sInfo = aFormatInfo;
    stlInt32              sPos = (stlInt32)( aPosition - sInfo->mFormat );
    stlInt32              sLength = sInfo->mFormatLen;
    stlUInt32             sFlags = sInfo->mFlags;
    stlBool               sHasX = ( sFlags & DTF_NUMBER_FLAG_X ) ? STL_TRUE : STL_FALSE;
    stlBool               sDigitSeen = ( sInfo->mIntDigitCount + sInfo->mFracDigitCount > 0 ) ? STL_TRUE : STL_FALSE;
    stlBool               sIsFirst;
    stlBool               sIsLast;

    (void)aVectorFunc; (void)aVectorArg;

    switch( dtfCanonicalKeyWordId( aKeyWord->mKeyWordId ) )
    {
        case DTF_NUMBER_FMT_DOLLAR:
            if( sFlags & DTF_NUMBER_FLAG_DOLLAR )
            {
                return dtfPushAppearsTwice( aErrorStack );
            }
            if( sHasX )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            sInfo->mFlags |= DTF_NUMBER_FLAG_DOLLAR;
            break;

        case DTF_NUMBER_FMT_COMMA:
            if( ( sFlags & ( DTF_NUMBER_FLAG_DECIMAL | DTF_NUMBER_FLAG_V ) ) || sHasX || ( sDigitSeen == STL_FALSE ) )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            sInfo->mCommaCount++;
            break;

        case DTF_NUMBER_FMT_DECIMAL:
            if( sFlags & DTF_NUMBER_FLAG_DECIMAL )
            {
                return dtfPushAppearsTwice( aErrorStack );
            }
            if( sFlags & DTF_NUMBER_FLAG_V )
            {
                return dtfPushTogether( "decimal point", "V", aErrorStack );
            }
            if( sHasX )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            sInfo->mFlags |= DTF_NUMBER_FLAG_DECIMAL;
            break;

        case DTF_NUMBER_FMT_ZERO:
        case DTF_NUMBER_FMT_NINE:
            if( sHasX )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            if( ( sFlags & ( DTF_NUMBER_FLAG_DECIMAL | DTF_NUMBER_FLAG_V ) ) == 0 )
            {
                if( sInfo->mFirstDigit == NULL )
                {
                    sInfo->mFirstDigit = aPosition;
                }
            }
            if( ( aKeyWord->mKeyWordId == DTF_NUMBER_FMT_ZERO ) &&
                ( ( sFlags & DTF_NUMBER_FLAG_DECIMAL ) == 0 ) &&
                ( ( sFlags & DTF_NUMBER_FLAG_ZERO ) == 0 ) )
            {
                sInfo->mFlags |= DTF_NUMBER_FLAG_ZERO;
                sInfo->mLeadingZeroPos = (stlUInt8)( sInfo->mIntDigitCount + 1 );
            }
            if( sFlags & DTF_NUMBER_FLAG_V )
            {
                sInfo->mVDigitCount++;
                sInfo->mIntDigitCount++;
            }
            else if( sFlags & DTF_NUMBER_FLAG_DECIMAL )
            {
                sInfo->mFracDigitCount++;
                if( aKeyWord->mKeyWordId == DTF_NUMBER_FMT_ZERO )
                {
                    sInfo->mLastFracZeroPos = sInfo->mFracDigitCount;
                }
            }
            else
            {
                sInfo->mIntDigitCount++;
            }
            break;

        case DTF_NUMBER_FMT_B:
            if( ( sFlags & DTF_NUMBER_FLAG_BLANK ) || sHasX )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            sInfo->mFlags |= DTF_NUMBER_FLAG_BLANK;
            break;

        case DTF_NUMBER_FMT_EEEE:
            if( ( sInfo->mCommaCount > 0 ) || ( sInfo->mIntDigitCount - sInfo->mVDigitCount < 1 ) )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            if( sFlags & DTF_NUMBER_FLAG_EEEE )
            {
                return dtfPushAppearsTwice( aErrorStack );
            }
            if( sHasX || ( dtfIsEEEEAtEnd( aPosition + 4, sLength - sPos - 4 ) == STL_FALSE ) )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            sInfo->mFlags |= DTF_NUMBER_FLAG_EEEE;
            break;

        case DTF_NUMBER_FMT_FM:
            /* only S may stand before FM */
            if( ( sFlags & ( DTF_NUMBER_FLAG_FM | DTF_NUMBER_FLAG_DECIMAL | DTF_NUMBER_FLAG_BLANK |
                             DTF_NUMBER_FLAG_MI | DTF_NUMBER_FLAG_PR | DTF_NUMBER_FLAG_DOLLAR |
                             DTF_NUMBER_FLAG_EEEE | DTF_NUMBER_FLAG_V | DTF_NUMBER_FLAG_RN | DTF_NUMBER_FLAG_X ) ) ||
                sDigitSeen || ( sInfo->mCommaCount > 0 ) )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            sInfo->mFlags |= DTF_NUMBER_FLAG_FM;
            break;

        case DTF_NUMBER_FMT_MI:
        case DTF_NUMBER_FMT_PR:
            if( sPos + 2 != sLength )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            if( dtfCanonicalKeyWordId( aKeyWord->mKeyWordId ) == DTF_NUMBER_FMT_MI )
            {
                if( sFlags & DTF_NUMBER_FLAG_MI )
                {
                    return dtfPushAppearsTwice( aErrorStack );
                }
                if( sFlags & ( DTF_NUMBER_FLAG_SIGN | DTF_NUMBER_FLAG_PR ) )
                {
                    return dtfPushTogether( "MI", "S PR", aErrorStack );
                }
                if( sHasX )
                {
                    return dtfPushInvalidFormat( aErrorStack );
                }
                sInfo->mFlags |= DTF_NUMBER_FLAG_MI;
                sInfo->mSignPosition = 1;
            }
            else
            {
                if( sFlags & DTF_NUMBER_FLAG_PR )
                {
                    return dtfPushAppearsTwice( aErrorStack );
                }
                if( sFlags & ( DTF_NUMBER_FLAG_SIGN | DTF_NUMBER_FLAG_MI ) )
                {
                    return dtfPushTogether( "PR", "S MI", aErrorStack );
                }
                if( sHasX )
                {
                    return dtfPushInvalidFormat( aErrorStack );
                }
                sInfo->mFlags |= DTF_NUMBER_FLAG_PR;
            }
            break;

        case DTF_NUMBER_FMT_RN:
            if( sFlags & DTF_NUMBER_FLAG_FM )
            {
                if( ( sLength != 4 ) || ( sPos != 2 ) )
                {
                    return dtfPushInvalidFormat( aErrorStack );
                }
            }
            else if( ( sLength != 2 ) || ( sPos != 0 ) )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            sInfo->mFlags |= DTF_NUMBER_FLAG_RN;
            sInfo->mIsUpper = ( aPosition[0] == 'R' ) ? STL_TRUE : STL_FALSE;
            break;

        case DTF_NUMBER_FMT_S:
            if( sFlags & DTF_NUMBER_FLAG_SIGN )
            {
                return dtfPushAppearsTwice( aErrorStack );
            }
            if( sFlags & ( DTF_NUMBER_FLAG_MI | DTF_NUMBER_FLAG_PR ) )
            {
                return dtfPushTogether( "S", "MI PR", aErrorStack );
            }
            sIsFirst = ( ( sPos == 0 ) || ( ( sPos == 2 ) && ( sFlags & DTF_NUMBER_FLAG_FM ) ) ) ? STL_TRUE : STL_FALSE;
            sIsLast = ( sPos == sLength - 1 ) ? STL_TRUE : STL_FALSE;
            if( sHasX || ( ( sIsFirst == STL_FALSE ) && ( sIsLast == STL_FALSE ) ) )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            sInfo->mFlags |= DTF_NUMBER_FLAG_SIGN;
            sInfo->mSignPosition = sIsFirst ? -1 : 1;
            break;

        case DTF_NUMBER_FMT_V:
            if( sFlags & DTF_NUMBER_FLAG_V )
            {
                return dtfPushAppearsTwice( aErrorStack );
            }
            if( sFlags & DTF_NUMBER_FLAG_DECIMAL )
            {
                return dtfPushTogether( "V", "decimal point", aErrorStack );
            }
            if( sHasX )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            sInfo->mFlags |= DTF_NUMBER_FLAG_V;
            break;

        case DTF_NUMBER_FMT_X:
            if( ( sDigitSeen && ( ( sFlags & DTF_NUMBER_FLAG_ZERO ) == 0 ) ) ||
                ( sFlags & ( DTF_NUMBER_FLAG_DECIMAL | DTF_NUMBER_FLAG_BLANK | DTF_NUMBER_FLAG_SIGN |
                             DTF_NUMBER_FLAG_MI | DTF_NUMBER_FLAG_PR | DTF_NUMBER_FLAG_DOLLAR |
                             DTF_NUMBER_FLAG_EEEE | DTF_NUMBER_FLAG_V | DTF_NUMBER_FLAG_RN ) ) ||
                ( sInfo->mCommaCount > 0 ) )
            {
                return dtfPushInvalidFormat( aErrorStack );
            }
            sInfo->mFlags |= DTF_NUMBER_FLAG_X;
            sInfo->mXCount++;
            if( aKeyWord->mKeyWordId == DTF_NUMBER_FMT_X_LOWER )
            {
                sInfo->mIsUpper = STL_FALSE;
            }
            break;

        default:
            return dtfPushInvalidFormat( aErrorStack );
    }
    return STL_SUCCESS;
}

/*
 * Compilation shared by TO_CHAR and TO_NUMBER: the checks of the text, a
 * cleared record, then one placement check per keyword from the left.
 */
static stlStatus dtfCompileNumberFormat( const stlChar       * aFormatString,
                                         stlInt64              aFormatStringLength,
                                         dtfNumberFormatInfo * aFormatInfo,
                                         stlInt32              aFormatInfoBufferSize,
                                         dtlFuncVector       * aVectorFunc,
                                         void                * aVectorArg,
                                         stlErrorStack       * aErrorStack )
{
    const dtfNumberKeyword * sKeyWord;
    stlInt32                 sPos = 0;

    /* the record is written whole: the caller's buffer must hold it */
    if( aFormatInfoBufferSize < (stlInt32)sizeof( dtfNumberFormatInfo ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NOT_ENOUGH_FORMAT_INFO_BUFFER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    if( aFormatStringLength > DTF_NUMBER_FORMAT_MAX_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMBER_FORMAT_TOO_LONG, NULL, aErrorStack,
                      DTF_NUMBER_FORMAT_MAX_LENGTH );
        return STL_FAILURE;
    }
    if( ( aFormatStringLength < 0 ) || ( ( aFormatStringLength > 0 ) && ( aFormatString == NULL ) ) )
    {
        return dtfPushInvalidFormat( aErrorStack );
    }

    stlMemset( aFormatInfo, 0, sizeof( dtfNumberFormatInfo ) );
    aFormatInfo->mIsUpper = STL_TRUE;
    if( aFormatStringLength > 0 )
    {
        stlMemmove( aFormatInfo->mFormat, aFormatString, (stlSize)aFormatStringLength );
    }
    aFormatInfo->mFormat[aFormatStringLength] = '\0';
    aFormatInfo->mFormatLen = (stlUInt8)aFormatStringLength;

    while( sPos < aFormatInfo->mFormatLen )
    {
        sKeyWord = dtfGetNumberFormatKeyWord( &aFormatInfo->mFormat[sPos] );
        if( sKeyWord == NULL )
        {
            return dtfPushInvalidFormat( aErrorStack );
        }
        if( dtfSetNumberFormatInfo( &aFormatInfo->mFormat[sPos], sKeyWord, aFormatInfo, aVectorFunc, aVectorArg,
                                    aErrorStack ) != STL_SUCCESS )
        {
            return STL_FAILURE;
        }
        sPos += sKeyWord->mKeyWordLen;
    }
    return STL_SUCCESS;
}

/* The longest text of an EEEE model, or of a plain or V model. */
static stlUInt8 dtfEEEEOutputLength( const dtfNumberFormatInfo * aInfo )
{
    return (stlUInt8)( aInfo->mFracDigitCount + aInfo->mVDigitCount +
                       ( ( aInfo->mFlags & DTF_NUMBER_FLAG_DECIMAL ) ? 1 : 0 ) +
                       ( ( aInfo->mFlags & DTF_NUMBER_FLAG_DOLLAR ) ? 1 : 0 ) +
                       ( ( aInfo->mFlags & DTF_NUMBER_FLAG_PR ) ? 1 : 0 ) + 7 );
}

static stlUInt8 dtfPlainOutputLength( const dtfNumberFormatInfo * aInfo )
{
    return (stlUInt8)( aInfo->mFracDigitCount + aInfo->mIntDigitCount + aInfo->mCommaCount +
                       ( ( aInfo->mFlags & DTF_NUMBER_FLAG_DECIMAL ) ? 1 : 0 ) +
                       ( ( aInfo->mFlags & DTF_NUMBER_FLAG_DOLLAR ) ? 1 : 0 ) +
                       ( ( aInfo->mFlags & DTF_NUMBER_FLAG_PR ) ? 1 : 0 ) + 1 );
}

#define DTF_ROMAN_NUMERAL_OUTPUT_LENGTH  15

stlStatus dtfGetNumberFormatInfoForToChar( dtlDataType           aDataType,
                                           const stlChar       * aFormatString,
                                           stlInt64              aFormatStringLength,
                                           dtfNumberFormatInfo * aFormatInfo,
                                           stlInt32              aFormatInfoBufferSize,
                                           dtlFuncVector       * aVectorFunc,
                                           void                * aVectorArg,
                                           stlErrorStack       * aErrorStack )
{
    stlInt32 sOutputLength;

    /* the type picks a renderer slot */
    if( aDataType >= DTL_TYPE_MAX )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_TYPE_OUT_OF_RANGE, NULL, aErrorStack,
                      (stlInt32)aDataType, 0, DTL_TYPE_MAX - 1 );
        return STL_FAILURE;
    }

    STL_TRY( dtfCompileNumberFormat( aFormatString, aFormatStringLength, aFormatInfo, aFormatInfoBufferSize,
                                     aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );

    aFormatInfo->mFracDigitOdd = ( aFormatInfo->mFracDigitCount & 1 ) ? STL_TRUE : STL_FALSE;
    if( aFormatInfo->mFlags & DTF_NUMBER_FLAG_V )
    {
        if( aFormatInfo->mVDigitCount == 0 )
        {
            /* a V with no digits after it is ignored */
            aFormatInfo->mFlags &= ~DTF_NUMBER_FLAG_V;
        }
        else
        {
            aFormatInfo->mVDigitOdd = ( aFormatInfo->mVDigitCount & 1 ) ? STL_TRUE : STL_FALSE;
        }
    }

    if( aFormatInfo->mFlags & DTF_NUMBER_FLAG_EEEE )
    {
        aFormatInfo->mOutputLen = dtfEEEEOutputLength( aFormatInfo );
        aFormatInfo->mToCharFunc = dtfToCharEEEEFormatFuncList[aDataType];
    }
    else if( aFormatInfo->mFlags & DTF_NUMBER_FLAG_V )
    {
        aFormatInfo->mOutputLen = dtfPlainOutputLength( aFormatInfo );
        aFormatInfo->mToCharFunc = dtfToCharVFormatFuncList[aDataType];
    }
    else if( aFormatInfo->mFlags & DTF_NUMBER_FLAG_RN )
    {
        aFormatInfo->mOutputLen = DTF_ROMAN_NUMERAL_OUTPUT_LENGTH;
        aFormatInfo->mToCharFunc = dtfToCharRNFormatFuncList[aDataType];
    }
    else if( aFormatInfo->mFlags & DTF_NUMBER_FLAG_X )
    {
        sOutputLength = aFormatInfo->mIntDigitCount + aFormatInfo->mXCount + 1;
        if( sOutputLength > DTF_NUMBER_FORMAT_MAX_LENGTH )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMBER_FORMAT_TOO_LONG, NULL, aErrorStack,
                          DTF_NUMBER_FORMAT_X_MAX_OUTPUT );
            STL_TRY( STL_FALSE );
        }
        aFormatInfo->mOutputLen = (stlUInt8)sOutputLength;
        aFormatInfo->mToCharFunc = dtfToCharXFormatFuncList[aDataType];
    }
    else
    {
        aFormatInfo->mOutputLen = dtfPlainOutputLength( aFormatInfo );
        aFormatInfo->mToCharFunc = dtfToCharFormatFuncList[aDataType];
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtfGetNumberFormatInfoForToNumber( dtlDataType           aDataType,
                                             const stlChar       * aFormatString,
                                             stlInt64              aFormatStringLength,
                                             dtfNumberFormatInfo * aFormatInfo,
                                             stlInt32              aFormatInfoBufferSize,
                                             dtlFuncVector       * aVectorFunc,
                                             void                * aVectorArg,
                                             stlErrorStack       * aErrorStack )
{
    (void)aDataType;

    STL_TRY( dtfCompileNumberFormat( aFormatString, aFormatStringLength, aFormatInfo, aFormatInfoBufferSize,
                                     aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );

    if( aFormatInfo->mFlags & ( DTF_NUMBER_FLAG_V | DTF_NUMBER_FLAG_RN ) )
    {
        STL_TRY( dtfPushInvalidFormat( aErrorStack ) == STL_SUCCESS );
    }
    if( aFormatInfo->mFlags & DTF_NUMBER_FLAG_BLANK )
    {
        aFormatInfo->mOutputLen = ( aFormatInfo->mFlags & DTF_NUMBER_FLAG_EEEE ) ?
            dtfEEEEOutputLength( aFormatInfo ) : dtfPlainOutputLength( aFormatInfo );
    }
    if( ( aFormatInfo->mFlags & DTF_NUMBER_FLAG_X ) && ( aFormatInfo->mFormatLen == DTF_NUMBER_FORMAT_MAX_LENGTH ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMBER_FORMAT_TOO_LONG, NULL, aErrorStack,
                      DTF_NUMBER_FORMAT_X_MAX_OUTPUT );
        STL_TRY( STL_FALSE );
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}
