/*
 * zlvCharToC.cpp: server CHARACTER, CHARACTER VARYING and CHARACTER LONG
 * VARYING values to C.  The three source types are one family: the
 * VARYING and LONG VARYING members go straight on to the CHARACTER member
 * of the same target.
 *
 * Text is delivered piecewise from the read offset and always stops at a
 * whole character: the terminator follows the bytes (or code units)
 * actually written, StrLen_or_Ind reports the whole remaining length.
 */
#include <zlDef.h>
#include <zlvConvert.h>

#define ZLV_BLANK  ' '

/*
 * OUT parameters declared in octets: the delivered text (aLength bytes,
 * all of it in the buffer) is cut to or padded to the declared size.
 */
static void zlvFitOutTextInOctets( zlsStmt    * aStmt,
                                   stlChar    * aBuffer,
                                   stlInt64     aBufferLength,
                                   zldDescRec * aIpdRec,
                                   stlInt64   * aLength )
{
    stlInt64 sSize = aIpdRec->mOutColumnSize;
    stlInt64 sLength = *aLength;

    if( sLength > sSize )
    {
        /* cut to the declared size, never inside a character */
        sLength = zlvGetWholeCharBytes( aStmt->mDbc->mClientCharset,
                                        aBuffer,
                                        sLength,
                                        ( sSize < 0 ) ? 0 : sSize );
    }
    else if( ( aIpdRec->mFixedLength == 1 ) && ( sLength < sSize ) )
    {
        if( sSize >= aBufferLength )
        {
            sSize = aBufferLength - 1;
        }
        stlMemset( aBuffer + sLength, ZLV_BLANK, sSize - sLength );
        sLength = sSize;
    }

    aBuffer[sLength] = '\0';
    *aLength = sLength;
}

/* The same in characters of the client character set. */
static stlStatus zlvFitOutTextInCharacters( zlsStmt       * aStmt,
                                            stlChar       * aBuffer,
                                            stlInt64        aBufferLength,
                                            zldDescRec    * aIpdRec,
                                            stlInt64      * aLength,
                                            stlErrorStack * aErrorStack )
{
    zlcDbc   * sDbc = aStmt->mDbc;
    stlInt64   sSize = aIpdRec->mOutColumnSize;
    stlInt64   sLength = *aLength;
    stlInt64   sChars = 0;
    stlInt64   sPos = 0;
    stlInt8    sCharLength = 0;

    STL_TRY( dtlGetMbstrlenWithLen( sDbc->mClientCharset,
                                    aBuffer,
                                    sLength,
                                    &sChars,
                                    &sDbc->mClientFuncVector,
                                    aStmt,
                                    aErrorStack ) == STL_SUCCESS );

    if( sChars > sSize )
    {
        /* the first sSize characters, measured one by one */
        for( ; ( sSize > 0 ) && ( sPos < sLength ); sSize-- )
        {
            STL_TRY( dtlMbStrVerify( sDbc->mClientCharset,
                                     aBuffer + sPos,
                                     sLength - sPos,
                                     &sCharLength,
                                     aErrorStack ) == STL_SUCCESS );
            sPos += sCharLength;
        }
        sLength = sPos;
    }
    else if( ( aIpdRec->mFixedLength == 1 ) && ( sChars < sSize ) )
    {
        /* one blank per missing character, inside the buffer */
        if( sSize - sChars >= aBufferLength - sLength )
        {
            sPos = aBufferLength - 1;
        }
        else
        {
            sPos = sLength + ( sSize - sChars );
        }
        stlMemset( aBuffer + sLength, ZLV_BLANK, sPos - sLength );
        sLength = sPos;
    }

    aBuffer[sLength] = '\0';
    *aLength = sLength;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* SQL_C_CHAR and SQL_C_LONGVARCHAR */
static stlStatus zlvCharToText( zlsStmt       * aStmt,
                                dtlDataValue  * aDataValue,
                                stlInt64      * aOffset,
                                void          * aTargetValuePtr,
                                SQLLEN        * aIndicator,
                                zldDescRec    * aArdRec,
                                zldDescRec    * aIpdRec,
                                stlBool         aLongVarying,
                                SQLRETURN     * aReturn,
                                stlErrorStack * aErrorStack )
{
    stlChar  * sBuffer = NULL;
    stlInt64   sBufferLength = 0;
    stlInt64   sLength = 0;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, aLongVarying, (void **)&sBuffer, &sBufferLength );

    STL_TRY( aStmt->mDbc->mConvertFuncVector.mConvertResultSetFunc( aStmt,
                                                                    aOffset,
                                                                    aDataValue,
                                                                    sBuffer,
                                                                    sBufferLength,
                                                                    &sLength,
                                                                    aErrorStack ) == STL_SUCCESS );

    /* an OUT value that came whole is fitted to its declared column */
    if( ( aIpdRec != NULL ) && ( sLength < sBufferLength ) )
    {
        if( aIpdRec->mCharLengthUnits == SQL_CLU_OCTETS )
        {
            zlvFitOutTextInOctets( aStmt, sBuffer, sBufferLength, aIpdRec, &sLength );
        }
        else
        {
            STL_TRY( zlvFitOutTextInCharacters( aStmt,
                                                sBuffer,
                                                sBufferLength,
                                                aIpdRec,
                                                &sLength,
                                                aErrorStack ) == STL_SUCCESS );
        }
    }

    if( aIndicator != NULL )
    {
        *aIndicator = sLength;
    }

    if( sLength >= sBufferLength )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                               ZLV_DETAIL_TEXT_TRUNCATED,
                               aErrorStack );
        *aReturn = SQL_SUCCESS_WITH_INFO;
    }
    else
    {
        *aReturn = SQL_SUCCESS;
    }

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* SQL_C_BINARY and SQL_C_LONGVARBINARY: the raw bytes, no terminator. */
static stlStatus zlvCharToBinary( dtlDataValue  * aDataValue,
                                  stlInt64      * aOffset,
                                  void          * aTargetValuePtr,
                                  SQLLEN        * aIndicator,
                                  zldDescRec    * aArdRec,
                                  zldDescRec    * aIpdRec,
                                  stlBool         aLongVarying,
                                  SQLRETURN     * aReturn,
                                  stlErrorStack * aErrorStack )
{
    stlChar  * sBuffer = NULL;
    stlInt64   sBufferLength = 0;
    stlInt64   sRemaining;
    stlInt64   sCount;
    stlInt64   sSize;
    stlInt64   sLength;

    if( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_FALSE )
    {
        return STL_SUCCESS;
    }

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, aLongVarying, (void **)&sBuffer, &sBufferLength );

    sRemaining = aDataValue->mLength - *aOffset;
    sCount = STL_MIN( sBufferLength, sRemaining );
    stlMemmove( sBuffer, (const stlChar *)aDataValue->mValue + *aOffset, sCount );
    *aOffset += sCount;

    sLength = sRemaining;
    if( ( aIpdRec != NULL ) && ( sRemaining <= sBufferLength ) )
    {
        sSize = aIpdRec->mOutColumnSize;
        if( sRemaining >= sSize )
        {
            sLength = ( sSize < 0 ) ? 0 : sSize;
        }
        else if( aIpdRec->mFixedLength == 1 )
        {
            sLength = STL_MIN( sSize, sBufferLength );
            stlMemset( sBuffer + sRemaining, 0, sLength - sRemaining );
        }
    }

    if( aIndicator != NULL )
    {
        *aIndicator = sLength;
    }

    if( sLength > sBufferLength )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                               ZLV_DETAIL_TEXT_TRUNCATED,
                               aErrorStack );
        *aReturn = SQL_SUCCESS_WITH_INFO;
    }
    else
    {
        *aReturn = SQL_SUCCESS;
    }

    return STL_SUCCESS;
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCChar )
{
    (void)aValueBlock;

    return zlvCharToText( aStmt, aDataValue, aOffset, aTargetValuePtr, aIndicator,
                          aArdRec, aIpdRec, STL_FALSE, aReturn, aErrorStack );
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCLongVarChar )
{
    (void)aValueBlock;

    return zlvCharToText( aStmt, aDataValue, aOffset, aTargetValuePtr, aIndicator,
                          aArdRec, aIpdRec, STL_TRUE, aReturn, aErrorStack );
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCWchar )
{
    SQLWCHAR * sBuffer = (SQLWCHAR *)aTargetValuePtr;
    stlInt64   sBufferLength = 0;
    stlInt64   sCapacity;
    stlInt64   sUnits = 0;
    stlInt64   sSize;

    (void)aValueBlock;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, STL_FALSE, (void **)&sBuffer, &sBufferLength );
    sCapacity = sBufferLength / 2;

    STL_TRY( zlvCharToWchar( aStmt->mDbc->mDbCharset,
                             (const stlChar *)aDataValue->mValue + *aOffset,
                             aDataValue->mLength - *aOffset,
                             sBuffer,
                             sCapacity,
                             aOffset,
                             &sUnits,
                             aErrorStack ) == STL_SUCCESS );

    /* an OUT value that came whole is fitted to its declared column, in code units */
    if( ( aIpdRec != NULL ) && ( sUnits < sCapacity ) )
    {
        sSize = ( aIpdRec->mOutColumnSize < 0 ) ? 0 : aIpdRec->mOutColumnSize;
        if( sUnits > sSize )
        {
            sUnits = sSize;
            /* never keep half of a surrogate pair */
            if( ( sUnits > 0 ) && ( sBuffer[sUnits - 1] >= 0xD800 ) && ( sBuffer[sUnits - 1] <= 0xDBFF ) )
            {
                sUnits--;
            }
        }
        else if( ( aIpdRec->mFixedLength == 1 ) && ( sUnits < sSize ) )
        {
            sSize = STL_MIN( sSize, sCapacity - 1 );
            for( ; sUnits < sSize; sUnits++ )
            {
                sBuffer[sUnits] = (SQLWCHAR)ZLV_BLANK;
            }
        }
        sBuffer[sUnits] = 0;
    }

    if( aIndicator != NULL )
    {
        *aIndicator = 2 * sUnits;
    }

    if( sUnits >= sCapacity )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                               ZLV_DETAIL_TEXT_TRUNCATED,
                               aErrorStack );
        *aReturn = SQL_SUCCESS_WITH_INFO;
    }
    else
    {
        *aReturn = SQL_SUCCESS;
    }

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCBinary )
{
    (void)aStmt;
    (void)aValueBlock;

    return zlvCharToBinary( aDataValue, aOffset, aTargetValuePtr, aIndicator,
                            aArdRec, aIpdRec, STL_FALSE, aReturn, aErrorStack );
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCLongVarBinary )
{
    (void)aStmt;
    (void)aValueBlock;

    return zlvCharToBinary( aDataValue, aOffset, aTargetValuePtr, aIndicator,
                            aArdRec, aIpdRec, STL_TRUE, aReturn, aErrorStack );
}

ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCNumeric )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCSTinyInt )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCUTinyInt )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCSShort )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCUShort )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCSLong )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCULong )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCSBigInt )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCUBigInt )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCBit )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCFloat )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCDouble )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCBoolean )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCDate )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCTime )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCTimestamp )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCTimeTz )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCTimestampTz )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalYear )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalMonth )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalDay )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalHour )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalMinute )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalSecond )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalYearToMonth )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalDayToHour )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalDayToMinute )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalDayToSecond )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalHourToMinute )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalHourToSecond )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlCharToCIntervalMinuteToSecond )

/*
 * CHARACTER VARYING and CHARACTER LONG VARYING: the CHARACTER members.
 */
#define ZLV_CHARACTER_ENTRY( aName, aCharacterMember )                      \
    ZLV_DECLARE_SQL_TO_C( aName )                                           \
    {                                                                       \
        return aCharacterMember( aStmt, aValueBlock, aDataValue, aOffset,   \
                                 aTargetValuePtr, aIndicator, aArdRec,      \
                                 aIpdRec, aReturn, aErrorStack );           \
    }

ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCChar, zlvSqlCharToCChar )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCWchar, zlvSqlCharToCWchar )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCLongVarChar, zlvSqlCharToCLongVarChar )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCBinary, zlvSqlCharToCBinary )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCLongVarBinary, zlvSqlCharToCLongVarBinary )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCNumeric, zlvSqlCharToCNumeric )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCSTinyInt, zlvSqlCharToCSTinyInt )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCUTinyInt, zlvSqlCharToCUTinyInt )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCSShort, zlvSqlCharToCSShort )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCUShort, zlvSqlCharToCUShort )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCSLong, zlvSqlCharToCSLong )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCULong, zlvSqlCharToCULong )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCSBigInt, zlvSqlCharToCSBigInt )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCUBigInt, zlvSqlCharToCUBigInt )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCBit, zlvSqlCharToCBit )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCFloat, zlvSqlCharToCFloat )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCDouble, zlvSqlCharToCDouble )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCBoolean, zlvSqlCharToCBoolean )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCDate, zlvSqlCharToCDate )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCTime, zlvSqlCharToCTime )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCTimestamp, zlvSqlCharToCTimestamp )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCTimeTz, zlvSqlCharToCTimeTz )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCTimestampTz, zlvSqlCharToCTimestampTz )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalYear, zlvSqlCharToCIntervalYear )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalMonth, zlvSqlCharToCIntervalMonth )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalDay, zlvSqlCharToCIntervalDay )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalHour, zlvSqlCharToCIntervalHour )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalMinute, zlvSqlCharToCIntervalMinute )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalSecond, zlvSqlCharToCIntervalSecond )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalYearToMonth, zlvSqlCharToCIntervalYearToMonth )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalDayToHour, zlvSqlCharToCIntervalDayToHour )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalDayToMinute, zlvSqlCharToCIntervalDayToMinute )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalDayToSecond, zlvSqlCharToCIntervalDayToSecond )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalHourToMinute, zlvSqlCharToCIntervalHourToMinute )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalHourToSecond, zlvSqlCharToCIntervalHourToSecond )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalMinuteToSecond, zlvSqlCharToCIntervalMinuteToSecond )

ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCChar, zlvSqlCharToCChar )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCWchar, zlvSqlCharToCWchar )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCLongVarChar, zlvSqlCharToCLongVarChar )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCBinary, zlvSqlCharToCBinary )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCLongVarBinary, zlvSqlCharToCLongVarBinary )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCNumeric, zlvSqlCharToCNumeric )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCSTinyInt, zlvSqlCharToCSTinyInt )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCUTinyInt, zlvSqlCharToCUTinyInt )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCSShort, zlvSqlCharToCSShort )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCUShort, zlvSqlCharToCUShort )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCSLong, zlvSqlCharToCSLong )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCULong, zlvSqlCharToCULong )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCSBigInt, zlvSqlCharToCSBigInt )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCUBigInt, zlvSqlCharToCUBigInt )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCBit, zlvSqlCharToCBit )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCFloat, zlvSqlCharToCFloat )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCDouble, zlvSqlCharToCDouble )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCBoolean, zlvSqlCharToCBoolean )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCDate, zlvSqlCharToCDate )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCTime, zlvSqlCharToCTime )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCTimestamp, zlvSqlCharToCTimestamp )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCTimeTz, zlvSqlCharToCTimeTz )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCTimestampTz, zlvSqlCharToCTimestampTz )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalYear, zlvSqlCharToCIntervalYear )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalMonth, zlvSqlCharToCIntervalMonth )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalDay, zlvSqlCharToCIntervalDay )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalHour, zlvSqlCharToCIntervalHour )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalMinute, zlvSqlCharToCIntervalMinute )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalSecond, zlvSqlCharToCIntervalSecond )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalYearToMonth, zlvSqlCharToCIntervalYearToMonth )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalDayToHour, zlvSqlCharToCIntervalDayToHour )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalDayToMinute, zlvSqlCharToCIntervalDayToMinute )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalDayToSecond, zlvSqlCharToCIntervalDayToSecond )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalHourToMinute, zlvSqlCharToCIntervalHourToMinute )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalHourToSecond, zlvSqlCharToCIntervalHourToSecond )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalMinuteToSecond, zlvSqlCharToCIntervalMinuteToSecond )
