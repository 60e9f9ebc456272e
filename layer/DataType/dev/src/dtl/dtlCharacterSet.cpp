/*
 * dtlCharacterSet.cpp: front-ends of the character-set rules and of the
 * conversions, the name and length-unit tables, the client's character
 * set and the GMT offset checks.  An id outside its range is refused
 * before it indexes a table.
 */
#include <dts.h>

// Names are positional: a character set id is its index here, so the order must follow the ids.
// The size is fixed by DTL_CHARACTERSET_MAX; raising that without adding a string leaves a NULL in
// the last slot instead of a compile error.
const stlChar * const gDtlCharacterSetString[DTL_CHARACTERSET_MAX] =
{
    "SQL_ASCII", "UTF8", "UHC", "GB18030"
};

// Alias table that dtlGetCharacterSet scans from the top until the NULL name, so the closing row
// must stay last: a row after it would not be reached. Names are compared whole and without regard
// to case, which is why spellings that differ by a hyphen, such as EUCKR and EUC-KR, need a row
// each. Many names lead to one id, so the id does not tell which alias was given.
const dtlCharacterSetMap gDtlCharacterSet[] =
{
    { "UTF-8",          DTL_UTF8 },
    { "UTF8",           DTL_UTF8 },
    { "CP65001",        DTL_UTF8 },

    { "UHC",            DTL_UHC },
    { "EUCKR",          DTL_UHC },
    { "EUC-KR",         DTL_UHC },
    { "IBM-EUCKR",      DTL_UHC },
    { "DECKOREAN",      DTL_UHC },
    { "5601",           DTL_UHC },
    { "CP949",          DTL_UHC },
    { "CP20949",        DTL_UHC },
    { "CP51949",        DTL_UHC },

    { "GB18030",        DTL_GB18030 },
    { "GB2312",         DTL_GB18030 },
    { "GBK",            DTL_GB18030 },
    { "EUCCN",          DTL_GB18030 },
    { "EUC-CN",         DTL_GB18030 },
    { "CP936",          DTL_GB18030 },
    { "CP10008",        DTL_GB18030 },
    { "CP20936",        DTL_GB18030 },
    { "CP51936",        DTL_GB18030 },
    { "CP54936",        DTL_GB18030 },

    /* Latin-1 and Windows-1252 text is handled byte by byte like ASCII */
    { "ASCII",          DTL_SQL_ASCII },
    { "SQL_ASCII",      DTL_SQL_ASCII },
    { "646",            DTL_SQL_ASCII },
    { "ANSI_X3.4-1968", DTL_SQL_ASCII },
    { "ISO88591",       DTL_SQL_ASCII },
    { "ISO_8859-1",     DTL_SQL_ASCII },
    { "ISO8859-1",      DTL_SQL_ASCII },
    { "ISO-8859-1",     DTL_SQL_ASCII },
    { "CP1252",         DTL_SQL_ASCII },
    { "CP20127",        DTL_SQL_ASCII },
    { "CP28591",        DTL_SQL_ASCII },

    { NULL,             DTL_CHARACTERSET_MAX }
};

// Each unit has two keywords. The NULL keyword ends the scan in dtlGetCharLengthUnit, which
// therefore does not hand out the unit of that last row.
const dtlLengthUnitMap gDtlLengthUnitMap[] =
{
    { "OCTETS",     DTL_STRING_LENGTH_UNIT_OCTETS },
    { "BYTE",       DTL_STRING_LENGTH_UNIT_OCTETS },
    { "CHARACTERS", DTL_STRING_LENGTH_UNIT_CHARACTERS },
    { "CHAR",       DTL_STRING_LENGTH_UNIT_CHARACTERS },
    { NULL,         DTL_STRING_LENGTH_UNIT_NA }
};

/* Room for the client character set's name in the environment. */
#define DTL_NLS_CHARACTERSET_BUFFER_SIZE  128

// Returns STL_FAILURE so that a caller can push the error and leave in a single return statement.
static stlStatus dtlPushInvalidCharacterSet( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_CHARACTER_SET, NULL, aErrorStack );
    return STL_FAILURE;
}

// Shared by both offset checks, so an offset out of range and one off the quarter-hour step give
// the same error code.
static stlStatus dtlPushInvalidTimeZone( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_TIME_ZONE, NULL, aErrorStack );
    return STL_FAILURE;
}

/*
 * Names
 */
stlStatus dtlGetCharacterSet( const stlChar     * aName,
                              dtlCharacterSetID * aCharacterSet,
                              stlErrorStack     * aErrorStack )
{
    const dtlCharacterSetMap * sRow;

    // A NULL name takes the same way out as an unknown one: the error below, with *aCharacterSet
    // left as it was.
    if( aName != NULL )
    {
        for( sRow = gDtlCharacterSet; sRow->mName != NULL; sRow++ )
        {
            if( stlStrcasecmp( sRow->mName, aName ) == 0 )
            {
                // The output may be NULL when the caller only wants to know whether the name is
                // known.
                if( aCharacterSet != NULL )
                {
                    *aCharacterSet = sRow->mCharacterSet;
                }
                return STL_SUCCESS;
            }
        }
    }
    return dtlPushInvalidCharacterSet( aErrorStack );
}

// Takes the name from the environment if it is there, otherwise from the platform's default, and
// resolves either one through the alias table. The output is set to DTL_CHARACTERSET_MAX
// beforehand, and a failed lookup writes nothing, so after a failure the caller holds an id that
// the range checks in the other functions refuse.
stlStatus dtlGetSystemCharacterset( dtlCharacterSetID * aCharacterSet, stlErrorStack * aErrorStack )
{
    stlChar         sValue[DTL_NLS_CHARACTERSET_BUFFER_SIZE];
    // Points at the environment buffer until the variable turns out to be absent; only then is it
    // moved to the default name.
    const stlChar * sName = sValue;
    stlBool         sIsFound = STL_FALSE;

    *aCharacterSet = DTL_CHARACTERSET_MAX;

    STL_TRY( stlGetEnv( sValue, sizeof( sValue ), "VELLUMBASE_NLS_CHARACTERSET", &sIsFound, aErrorStack )
             == STL_SUCCESS );
    // Only an absent variable leads to the default. A variable that is present but holds an
    // unknown name fails in the lookup below instead of quietly falling back.
    if( sIsFound == STL_FALSE )
    {
        sName = stlGetDefaultCharacterSet();
    }

    STL_TRY( dtlGetCharacterSet( sName, aCharacterSet, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus dtlCheckCharacterSet( dtlCharacterSetID aCharacterSet, stlErrorStack * aErrorStack )
{
    // DTL_CHARACTERSET_MAX is the number of sets and not a set itself, so it is refused too.
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_CHARACTER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    return STL_SUCCESS;
}

/*
 * Per-set rules
 */
stlInt8 dtlGetMbMaxLength( dtlCharacterSetID aCharacterSet )
{
    // There is no error stack to report through, so an id out of range is answered as a
    // single-byte set. A caller that must tell the two apart has to check the id first.
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        return 1;
    }
    return dtsGetMbMaxLengthFuncList[aCharacterSet]();
}

stlStatus dtlGetMbLength( dtlCharacterSetID   aCharacterSet,
                          const stlChar     * aString,
                          stlInt8           * aLength,
                          stlErrorStack     * aErrorStack )
{
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        return dtlPushInvalidCharacterSet( aErrorStack );
    }
    // The set's function is given no available length, so it cannot know where the text ends;
    // dtlMbStrVerify is the variant that passes that bound.
    return dtsGetMbLengthFuncList[aCharacterSet]( aString, aLength, aErrorStack );
}

stlStatus dtlMbStrVerify( dtlCharacterSetID   aCharacterSet,
                          const stlChar     * aString,
                          stlInt64            aAvailableLength,
                          stlInt8           * aLength,
                          stlErrorStack     * aErrorStack )
{
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        return dtlPushInvalidCharacterSet( aErrorStack );
    }
    return dtsMbVerifyFuncList[aCharacterSet]( aString, aAvailableLength, aLength, aErrorStack );
}

stlStatus dtlMbStrVerifyAll( dtlCharacterSetID   aCharacterSet,
                             const stlChar     * aString,
                             stlInt64            aLength,
                             stlInt64          * aVerifiedLength,
                             stlErrorStack     * aErrorStack )
{
    stlInt64 sVerified = 0;

    // The caller may pass NULL when it does not need the count; the local stands in, so the writes
    // below need no test of their own.
    if( aVerifiedLength == NULL )
    {
        aVerifiedLength = &sVerified;
    }
    /* no character, nothing to refuse: the set is not looked at, as character by character */
    if( aLength <= 0 )
    {
        *aVerifiedLength = 0;
        return STL_SUCCESS;
    }
    // Comes after the empty-text test, so a bad id is an error only when there is text to verify.
    // The count is zeroed first, so it is defined on this failure as well.
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        *aVerifiedLength = 0;
        return dtlPushInvalidCharacterSet( aErrorStack );
    }
    return dtsMbStrVerifyAllFuncList[aCharacterSet]( aString, aLength, aVerifiedLength, aErrorStack );
}

stlInt32 dtlGetMbDisplayLength( dtlCharacterSetID aCharacterSet, const stlChar * aString )
{
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        // Same fallback as in dtlGetMbMaxLength: one column, because no error can be returned.
        return 1;
    }
    return dtsGetMbDisplayLengthFuncList[aCharacterSet]( aString );
}

/*
 * Walks the text up to its length or a NUL.  A character cut by the end is
 * measured without its missing bytes: one column for UTF8 (its code point
 * is unknown), two for UHC and GB18030 (a multibyte lead).
 */
stlStatus dtlGetMbDisplayLengthWithLen( dtlCharacterSetID   aCharacterSet,
                                        const stlChar     * aString,
                                        stlInt64            aStringLength,
                                        stlInt32          * aDisplayLength,
                                        stlErrorStack     * aErrorStack )
{
    // Unsigned bytes, since the comparisons with 0x80 and 0xFF below would go wrong where plain
    // char is signed.
    const stlUInt8 * sBytes = (const stlUInt8 *)aString;
    stlInt64         sLeft = aStringLength;
    // Summed in 64 bits because the text length is 64 bits wide; the 32-bit result is capped at
    // STL_INT32_MAX at the end instead of wrapping.
    stlInt64         sWidth = 0;
    stlInt8          sLength = 1;

    // Must come before the loop: the default branch of the switch would otherwise treat an unknown
    // id as GB18030.
    STL_TRY_THROW( aCharacterSet < DTL_CHARACTERSET_MAX, RAMP_ERR_CHARACTER_SET );

    // The remaining length is tested before the byte is read, so nothing is read at the end of the
    // text. It can drop below zero when the last character is cut: a 3-byte length with 2 bytes
    // left gives -1, which ends the loop just as 0 does.
    while( ( sLeft > 0 ) && ( *sBytes != 0 ) )
    {
        switch( aCharacterSet )
        {
            case DTL_SQL_ASCII:
                sLength = 1;
                sWidth += 1;
                break;
            case DTL_UTF8:
                STL_TRY( dtsGetMbLengthFuncList[DTL_UTF8]( (const stlChar *)sBytes, &sLength, aErrorStack )
                         == STL_SUCCESS );
                // With 2 bytes left of a 3-byte character, one column is added and the width
                // function is not called, as it would need the byte that is not there.
                sWidth += ( sLength > sLeft ) ? 1 : dtsGetMbDisplayLengthFuncList[DTL_UTF8]( (const stlChar *)sBytes );
                break;
            case DTL_UHC:
                // Lead bytes 0x81 to 0xFE take two bytes, everything else one. No trail byte is
                // checked here, so a lone lead at the end still counts as a two-byte character.
                sLength = ( ( sBytes[0] <= 0x80 ) || ( sBytes[0] == 0xFF ) ) ? 1 : 2;
                sWidth += dtsGetMbDisplayLengthFuncList[DTL_UHC]( (const stlChar *)sBytes );
                break;
            default:
                // At most 4 bytes are offered, the longest GB18030 character, and fewer near the
                // end so that the check stays inside the text.
                sLength = dtsGb18030CharLength( sBytes, STL_MIN( sLeft, (stlInt64)4 ) );
                // Zero means that no complete character starts here. Either the end cut it, which
                // is accepted, or the bytes are malformed, which fails the whole call.
                if( sLength == 0 )
                {
                    STL_TRY_THROW( dtsGb18030IsCutCharacter( sBytes, sLeft ), RAMP_ERR_INVALID );
                    // The cut character takes all the bytes that are left, so sLeft reaches 0 and
                    // the loop ends. Leaving the length at 0 would keep the loop on the same byte
                    // for good.
                    sLength = (stlInt8)sLeft;
                }
                sWidth += dtsGetMbDisplayLengthFuncList[DTL_GB18030]( (const stlChar *)sBytes );
                break;
        }
        sBytes += sLength;
        sLeft -= sLength;
    }

    *aDisplayLength = (stlInt32)STL_MIN( sWidth, (stlInt64)STL_INT32_MAX );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CHARACTER_SET )
    {
        (void)dtlPushInvalidCharacterSet( aErrorStack );
    }

    STL_CATCH( RAMP_ERR_INVALID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_CHARACTER, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus dtlGetMbstrlenWithLen( dtlCharacterSetID   aCharacterSet,
                                 const stlChar     * aString,
                                 stlInt64            aStringLength,
                                 stlInt64          * aCharacterCount,
                                 dtlFuncVector     * aVectorFunc,
                                 void              * aVectorArg,
                                 stlErrorStack     * aErrorStack )
{
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        return dtlPushInvalidCharacterSet( aErrorStack );
    }
    // The function vector and its argument are not used here, only handed on to the set's counting
    // function.
    return dtsGetMbstrlenWithLenFuncList[aCharacterSet]( aString, aStringLength, aCharacterCount,
                                                        aVectorFunc, aVectorArg, aErrorStack );
}

/*
 * Length units
 */
stlStatus dtlGetCharLengthUnit( const stlChar       * aKeyword,
                                dtlStringLengthUnit * aLengthUnit,
                                stlErrorStack       * aErrorStack )
{
    const dtlLengthUnitMap * sRow;

    if( aKeyword != NULL )
    {
        for( sRow = gDtlLengthUnitMap; sRow->mKeyword != NULL; sRow++ )
        {
            // Case does not matter, so "byte" and "OCTETS" give the same unit. On a match the
            // output is written without a NULL test, so unlike in dtlGetCharacterSet it is
            // required.
            if( stlStrcasecmp( sRow->mKeyword, aKeyword ) == 0 )
            {
                *aLengthUnit = sRow->mUnit;
                return STL_SUCCESS;
            }
        }
    }
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_LENGTH_UNIT_KEYWORD, NULL, aErrorStack,
                  aKeyword );
    return STL_FAILURE;
}

/*
 * GMT offsets
 */
stlStatus dtlCheckGMTOffset( stlInt64 aGMTOffset, stlErrorStack * aErrorStack )
{
    // Both limits are themselves valid offsets. The value is in seconds, and only its range is
    // tested here, not the quarter-hour step that dtlTimeZoneToGMTOffset asks for.
    if( ( aGMTOffset < DTL_GMT_OFFSET_MIN ) || ( aGMTOffset > DTL_GMT_OFFSET_MAX ) )
    {
        return dtlPushInvalidTimeZone( aErrorStack );
    }
    return STL_SUCCESS;
}

/* Whole quarter hours within 14 hours either way; fractions of a second are dropped. */
stlStatus dtlTimeZoneToGMTOffset( const stlInt64 * aIntervalTime,
                                  stlInt32       * aGMTOffset,
                                  stlErrorStack  * aErrorStack )
{
    // The interval is in microseconds, and the division truncates toward zero for both signs. For
    // example 19800000000 gives 19800 seconds, or 22 quarter hours, and is accepted as +5:30;
    // 20000000000 gives 20000, which leaves 200 over 900 and is refused.
    stlInt64 sSeconds = *aIntervalTime / 1000000;

    /* range first: the quotient need not fit 32 bits */
    if( ( sSeconds < DTL_GMT_OFFSET_MIN ) || ( sSeconds > DTL_GMT_OFFSET_MAX ) || ( ( sSeconds % 900 ) != 0 ) )
    {
        return dtlPushInvalidTimeZone( aErrorStack );
    }
    *aGMTOffset = (stlInt32)sSeconds;
    return STL_SUCCESS;
}

/*
 * Conversion front-ends
 */
stlStatus dtlMbConversion( dtlCharacterSetID   aSourceCharacterSet,
                           dtlCharacterSetID   aDestCharacterSet,
                           const stlChar     * aSource,
                           stlInt64            aSourceLength,
                           stlChar           * aDest,
                           stlInt64            aDestSize,
                           stlInt64          * aSourceOffset,
                           stlInt64          * aTotalLength,
                           stlErrorStack     * aErrorStack )
{
    // Both ids go into one index below, so either one out of range could select the wrong function
    // or run past the list.
    if( ( aSourceCharacterSet >= DTL_CHARACTERSET_MAX ) || ( aDestCharacterSet >= DTL_CHARACTERSET_MAX ) )
    {
        return dtlPushInvalidCharacterSet( aErrorStack );
    }
    // The list is a square stored row by row, with the source as row and the destination as
    // column. With four sets, source 1 and destination 2 select entry 1 * 4 + 2 = 6. Adding a set
    // changes the row width, so the whole list has to be laid out again.
    return dtsMbConversionFuncList[aSourceCharacterSet * DTL_CHARACTERSET_MAX + aDestCharacterSet](
        aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength, aErrorStack );
}

stlStatus dtlMbToUnicodeConversion( dtlCharacterSetID    aSourceCharacterSet,
                                    dtlUnicodeEncoding   aUniEncoding,
                                    const stlChar      * aSource,
                                    stlInt64             aSourceLength,
                                    void               * aDest,
                                    stlInt64             aDestSize,
                                    stlInt64           * aSourceOffset,
                                    stlInt64           * aTotalLength,
                                    stlErrorStack      * aErrorStack )
{
    if( aSourceCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        return dtlPushInvalidCharacterSet( aErrorStack );
    }
    // One side is always Unicode, so the source id alone selects the function. The encoding is
    // passed on without a check here, and so are the offset and total-length outputs.
    return dtsMbToUnicodeConversionFuncList[aSourceCharacterSet]( aUniEncoding, aSource, aSourceLength, aDest,
                                                                  aDestSize, aSourceOffset, aTotalLength,
                                                                  aErrorStack );
}

stlStatus dtlUnicodeToMbConversion( dtlUnicodeEncoding   aUniEncoding,
                                    dtlCharacterSetID    aDestCharacterSet,
                                    const void         * aSource,
                                    stlInt64             aSourceLength,
                                    stlChar            * aDest,
                                    stlInt64             aDestSize,
                                    stlInt64           * aSourceOffset,
                                    stlInt64           * aTotalLength,
                                    stlErrorStack      * aErrorStack )
{
    // Here the destination is the multibyte side, so its id is the one checked and used as the
    // index.
    if( aDestCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        return dtlPushInvalidCharacterSet( aErrorStack );
    }
    return dtsUnicodeToMbConversionFuncList[aDestCharacterSet]( aUniEncoding, aSource, aSourceLength, aDest,
                                                                aDestSize, aSourceOffset, aTotalLength,
                                                                aErrorStack );
}
