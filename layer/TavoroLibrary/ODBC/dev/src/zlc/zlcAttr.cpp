/*
 * zlcAttr.cpp: connection attributes.  Only the isolation level and the
 * time zone reach the server, and the autocommit switch's commit of an
 * open transaction; every other attribute acts on the client.
 */
#include <zlDef.h>
#include <zlc.h>
#include <zlcc.h>
#include <zlt.h>
#include <zlo.h>

#define ZLC_DETAIL_NOT_SUPPORTED \
    "The value specified for the argument Attribute was a valid ODBC connection or statement attribute for the version of ODBC supported by the driver but was not supported by the driver."
#define ZLC_DETAIL_INVALID_ATTRIBUTE \
    "The value specified for the argument Attribute was not valid for the version of ODBC supported by the driver."
#define ZLC_DETAIL_IN_BRANCH \
    "The connection is enlisted in a distributed transaction: autocommit cannot be switched on until the branch ends."

// Returns STL_FAILURE in every case, which lets callers write "valid || push" inside STL_TRY: the
// push runs only when the check is false, and its result then takes the failure path.
static stlStatus zlcPushInvalidValue( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_INVALID_ATTRIBUTE_VALUE,
                  ZLC_DETAIL_INVALID_ATTRIBUTE_VALUE,
                  aErrorStack );
    return STL_FAILURE;
}

/* A text attribute's value: copied and terminated when a length is given. */
static stlStatus zlcGetTextValue( SQLPOINTER       aValue,
                                  SQLINTEGER       aStringLength,
                                  stlChar       ** aText,
                                  stlErrorStack  * aErrorStack )
{
    *aText = NULL;

    // A null pointer counts as an empty text, whatever length came with it. On success the caller
    // owns the heap copy and must release it with stlFreeHeap.
    STL_TRY( zlcReplaceText( aText,
                             ( aValue == NULL ) ? "" : (const stlChar *)aValue,
                             ( aValue == NULL ) ? 0 : aStringLength,
                             aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Ties a format attribute to its data type and to the two connection fields that hold its text and
// compiled form. The members point at the fields themselves, so a store through them changes the
// connection.
typedef struct zlcFormatSlot
{
    dtlDataType              mDataType;
    stlChar               ** mText;
    dtlDateTimeFormatInfo ** mInfo;
} zlcFormatSlot;

// Lets zlcSetFormat treat the five format attributes alike. It does not check the id: zlcSetAttr
// must pass only format attributes, because any id not listed gets the slot of the last one.
static zlcFormatSlot zlcGetFormatSlot( zlcDbc * aDbc, SQLINTEGER aAttribute )
{
    switch( aAttribute )
    {
        case SQL_ATTR_DATE_FORMAT:
            return { DTL_TYPE_DATE, &aDbc->mDateFormat, &aDbc->mDateFormatInfo };
        case SQL_ATTR_TIME_FORMAT:
            return { DTL_TYPE_TIME, &aDbc->mTimeFormat, &aDbc->mTimeFormatInfo };
        case SQL_ATTR_TIME_WITH_TIMEZONE_FORMAT:
            return { DTL_TYPE_TIME_WITH_TIME_ZONE, &aDbc->mTimeTzFormat, &aDbc->mTimeTzFormatInfo };
        case SQL_ATTR_TIMESTAMP_FORMAT:
            return { DTL_TYPE_TIMESTAMP, &aDbc->mTimestampFormat, &aDbc->mTimestampFormatInfo };
        default:
            break;
    }

    return { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, &aDbc->mTimestampTzFormat, &aDbc->mTimestampTzFormatInfo };
}

/*
 * A new format drops the old one at once; the new text and its compiled
 * form (for rendering, then for parsing into the same buffer) are kept
 * only when both compilations succeed, else the defaults apply again.
 */
static stlStatus zlcSetFormat( zlcDbc        * aDbc,
                               SQLINTEGER      aAttribute,
                               SQLPOINTER      aValue,
                               SQLINTEGER      aStringLength,
                               stlErrorStack * aErrorStack )
{
    zlcFormatSlot   sSlot = zlcGetFormatSlot( aDbc, aAttribute );
    stlChar       * sText = NULL;
    void          * sInfo = NULL;

    // Both fields are set to null as they are freed. The failure path below does not touch them,
    // so an old pointer left here would be used after its release, and freed again by the next
    // change of format.
    if( *sSlot.mText != NULL )
    {
        stlFreeHeap( *sSlot.mText );
        *sSlot.mText = NULL;
    }
    if( *sSlot.mInfo != NULL )
    {
        stlFreeHeap( *sSlot.mInfo );
        *sSlot.mInfo = NULL;
    }

    // Text and buffer belong to the locals until both compilations are through, so a failure at
    // any step leaves the connection's two fields null together.
    STL_TRY( zlcGetTextValue( aValue, aStringLength, &sText, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlAllocHeap( &sInfo, DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE, aErrorStack ) == STL_SUCCESS );

    STL_TRY( dtlGetDateTimeFormatInfoForToChar( sSlot.mDataType,
                                                sText,
                                                stlStrlen( sText ),
                                                sInfo,
                                                DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE,
                                                &aDbc->mClientFuncVector,
                                                aDbc,
                                                aErrorStack ) == STL_SUCCESS );
    // The last step that can fail. The two stores after it hand both buffers to the connection, so
    // a text is not kept without its compiled form.
    STL_TRY( dtlGetDateTimeFormatInfoForToDateTime( sSlot.mDataType,
                                                    sText,
                                                    stlStrlen( sText ),
                                                    STL_TRUE,
                                                    sInfo,
                                                    DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE,
                                                    &aDbc->mClientFuncVector,
                                                    aDbc,
                                                    aErrorStack ) == STL_SUCCESS );

    *sSlot.mText = sText;
    *sSlot.mInfo = (dtlDateTimeFormatInfo *)sInfo;

    return STL_SUCCESS;

    STL_FINISH;

    // Reached only on failure, when the connection has taken neither buffer. Each local is null
    // until its allocation succeeds, so the checks cover a failure at any step.
    if( sText != NULL )
    {
        stlFreeHeap( sText );
    }
    if( sInfo != NULL )
    {
        stlFreeHeap( sInfo );
    }

    return STL_FAILURE;
}

/* A zone text ("+09:00") as seconds east of UTC: whole quarter hours within 14 hours. */
static stlStatus zlcParseTimezone( zlcDbc        * aDbc,
                                   stlChar       * aText,
                                   stlInt32      * aGmtOffset,
                                   stlErrorStack * aErrorStack )
{
    // Two 64-bit words serve as storage for the interval value, which keeps it aligned for the
    // 64-bit arithmetic on its time part further down.
    stlInt64     sImage[2] = { 0, 0 };
    dtlDataValue sValue;
    stlBool      sWithInfo = STL_FALSE;
    stlInt64     sTotal    = 0;

    dtlIntervalDayToSecondType * sInterval = NULL;

    dtlInitDataValue( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_INTERVAL_DAY_TO_SECOND_SIZE, &sValue );
    sValue.mValue = sImage;

    // The hour-to-minute indicator has the text read as a signed hour and minute interval, so the
    // library does the syntax check and no parsing is needed here.
    STL_TRY( dtlIntervalDayToSecondSetValueFromString( aText,
                                                       stlStrlen( aText ),
                                                       2,
                                                       2,
                                                       DTL_STRING_LENGTH_UNIT_NA,
                                                       DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE,
                                                       DTL_INTERVAL_DAY_TO_SECOND_SIZE,
                                                       &sValue,
                                                       &sWithInfo,
                                                       &aDbc->mClientFuncVector,
                                                       aDbc,
                                                       &aDbc->mClientFuncVector,
                                                       aDbc,
                                                       aErrorStack ) == STL_SUCCESS );

    /* "+25:00" folds into one day and one hour: the day must count too */
    sInterval = (dtlIntervalDayToSecondType *)sImage;
    // Total in microseconds. "+09:00" has day 0 and time 32400000000, which ends as 32400 seconds.
    // "+25:00" has day 1 and time 3600000000; the sum of 90000000000 is out of range and refused,
    // whereas the time part alone would pass as "+01:00".
    sTotal    = sInterval->mTime + (stlInt64)sInterval->mDay * DTL_USECS_PER_DAY;

    STL_TRY( dtlTimeZoneToGMTOffset( &sTotal, aGmtOffset, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Integer attributes arrive in the pointer argument itself, text attributes through it, so sValue
// means something only in the integer cases. A case changes the connection after its checks, and
// after the server's consent where one is needed, so a refused value leaves the old setting. Only
// the format attributes differ, since zlcSetFormat drops the old format first. Any text copy is
// held in sText and released at the common exits.
stlStatus zlcSetAttr( zlcDbc        * aDbc,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aStringLength,
                      stlErrorStack * aErrorStack )
{
    stlInt64          sValue = (stlInt64)(stlVarInt)aValue;
    stlChar         * sText = NULL;
    stlInt32          sIsolation = 0;
    stlInt32          sGmtOffset = 0;
    dtlCharacterSetID sCharset = DTL_CHARACTERSET_MAX;

    switch( aAttribute )
    {
        // Accepted so that applications setting them do not fail, but nothing is stored:
        // zlcGetAttr goes on reporting a timeout of 0 and an empty catalog.
        case SQL_QUERY_TIMEOUT:
        case SQL_ATTR_CURRENT_CATALOG:
            break;
        case SQL_MAX_ROWS:
            aDbc->mMaxRows = sValue;
            break;
        case SQL_ATTR_ACCESS_MODE:
            STL_TRY( ( ( sValue == SQL_MODE_READ_WRITE ) || ( sValue == SQL_MODE_READ_ONLY ) ) ||
                     ( zlcPushInvalidValue( aErrorStack ) == STL_SUCCESS ) );
            aDbc->mAccessMode = ( sValue == SQL_MODE_READ_ONLY ) ?
                ZLC_ACCESS_MODE_READ_ONLY : ZLC_ACCESS_MODE_READ_WRITE;
            break;
        case SQL_ATTR_AUTOCOMMIT:
            /* the execution closes each autocommit chain with a commit of its own */
            STL_TRY( ( ( sValue == SQL_AUTOCOMMIT_OFF ) || ( sValue == SQL_AUTOCOMMIT_ON ) ) ||
                     ( zlcPushInvalidValue( aErrorStack ) == STL_SUCCESS ) );
            /* in an XA branch only the branch's commands end its work: the switch changes nothing */
            STL_TRY_THROW( ( sValue == SQL_AUTOCOMMIT_OFF ) || ( aDbc->mXaAssociation == ZLC_XA_NONE ),
                           RAMP_ERR_IN_BRANCH );
            // Only a change from off to on with earlier work outstanding ends a transaction;
            // setting on again does nothing here. A lost transaction or one of unknown outcome
            // also goes through zltEndTran, so that switching the mode does not pass over it in
            // silence.
            if( ( sValue == SQL_AUTOCOMMIT_ON ) && ( aDbc->mAutocommit == STL_FALSE ) &&
                ( ( aDbc->mTransactionPending == STL_TRUE ) || ( aDbc->mTransactionLost == STL_TRUE ) ||
                  ( aDbc->mTransactionUnknown == STL_TRUE ) ) )
            {
                /* the switch commits the open transaction and reports that commit; a failed one leaves the mode */
                STL_TRY( zltEndTran( aDbc, SQL_COMMIT, aErrorStack ) == STL_SUCCESS );
                // No transaction is open after the commit, so the state steps back to the
                // statement level. Any other state is left as it is.
                if( aDbc->mState == ZLC_STATE_TRANSACTION )
                {
                    aDbc->mState = ZLC_STATE_STATEMENT;
                }
            }
            // Stored last, so a failed commit above leaves autocommit off. The checked value is
            // kept as it came, and zlcGetAttr returns the same number.
            aDbc->mAutocommit = (stlInt8)sValue;
            break;
        case SQL_ATTR_LOGIN_TIMEOUT:
            // Seconds are kept as microseconds: 30 becomes 30000000. The inner cast keeps the 32
            // bits ODBC defines for this attribute, and the widening before the multiplication
            // prevents an overflow: 5000 seconds already give 5000000000, more than 32 bits hold.
            aDbc->mLoginTimeout = (stlInt64)(SQLUINTEGER)sValue * 1000000;
            break;
        case SQL_ATTR_TXN_ISOLATION:
            // Translates the ODBC constants into the driver's own. Repeatable read is a valid ODBC
            // level that is not offered, so it gets the error for an unimplemented feature, while
            // an unknown number gets the one for an invalid value.
            switch( sValue )
            {
                case SQL_TXN_READ_UNCOMMITTED:
                    sIsolation = ZLC_TXN_ISOLATION_READ_UNCOMMITTED;
                    break;
                case SQL_TXN_READ_COMMITTED:
                    sIsolation = ZLC_TXN_ISOLATION_READ_COMMITTED;
                    break;
                case SQL_TXN_SERIALIZABLE:
                    sIsolation = ZLC_TXN_ISOLATION_SERIALIZABLE;
                    break;
                case SQL_TXN_REPEATABLE_READ:
                    STL_THROW( RAMP_ERR_NOT_SUPPORTED );
                    break;
                default:
                    // The helper's failure leaves the switch through STL_TRY, so the initial 0 in
                    // sIsolation is not sent to the server as a level.
                    STL_TRY( zlcPushInvalidValue( aErrorStack ) == STL_SUCCESS );
                    break;
            }
            // The server is told first and the client's copy follows only on success; zlcGetAttr
            // answers from that copy, so it must not run ahead of the session.
            STL_TRY( zlccSetAttr( aDbc, ZLCC_SERVER_ATTR_ISOLATION_LEVEL, sIsolation, aErrorStack )
                     == STL_SUCCESS );
            aDbc->mTxnIsolation = sIsolation;
            break;
        case SQL_ATTR_METADATA_ID:
            STL_TRY( ( ( sValue == SQL_FALSE ) || ( sValue == SQL_TRUE ) ) ||
                     ( zlcPushInvalidValue( aErrorStack ) == STL_SUCCESS ) );
            aDbc->mMetadataId = (stlInt8)sValue;
            break;
        case SQL_ATTR_CHARACTER_SET:
            STL_TRY( zlcGetTextValue( aValue, aStringLength, &sText, aErrorStack ) == STL_SUCCESS );
            // An unknown name fails here, before anything on the connection has changed.
            STL_TRY( dtlGetCharacterSet( sText, &sCharset, aErrorStack ) == STL_SUCCESS );
            aDbc->mClientCharset = sCharset;
            // Takes nothing but the connection, so the new character set must already be stored
            // when the callback vector is set up again.
            zlcSetClientFuncVector( aDbc );
            break;
        case SQL_ATTR_TIMEZONE:
            STL_TRY( zlcGetTextValue( aValue, aStringLength, &sText, aErrorStack ) == STL_SUCCESS );
            // Parse, send, store, in this order: "-05:30" becomes -19800, and mGmtOffset takes it
            // only after the server has accepted it.
            STL_TRY( zlcParseTimezone( aDbc, sText, &sGmtOffset, aErrorStack ) == STL_SUCCESS );
            STL_TRY( zlccSetAttr( aDbc, ZLCC_SERVER_ATTR_TIMEZONE, sGmtOffset, aErrorStack ) == STL_SUCCESS );
            aDbc->mGmtOffset = sGmtOffset;
            break;
        case SQL_ATTR_DATE_FORMAT:
        case SQL_ATTR_TIME_FORMAT:
        case SQL_ATTR_TIME_WITH_TIMEZONE_FORMAT:
        case SQL_ATTR_TIMESTAMP_FORMAT:
        case SQL_ATTR_TIMESTAMP_WITH_TIMEZONE_FORMAT:
            STL_TRY( zlcSetFormat( aDbc, aAttribute, aValue, aStringLength, aErrorStack ) == STL_SUCCESS );
            break;
        case SQL_ATTR_CHANGE_PASSWORD:
            STL_TRY( zlcGetTextValue( aValue, aStringLength, &sText, aErrorStack ) == STL_SUCCESS );
            // The new text has been copied by now, so a failed copy keeps a password set earlier.
            // Ownership then passes to the connection; sText is cleared because the common exit
            // below would otherwise free the text just stored.
            if( aDbc->mNewPassword != NULL )
            {
                stlFreeHeap( aDbc->mNewPassword );
            }
            aDbc->mNewPassword = sText;
            sText = NULL;
            break;
        default:
            // Read-only attributes, such as the database character set, the link kind and the
            // location string, end here too and are refused like unknown ones.
            STL_THROW( RAMP_ERR_INVALID_ATTRIBUTE );
            break;
    }

    // Releases the temporary copy of the character set or time zone text; it is null for the other
    // attributes.
    if( sText != NULL )
    {
        stlFreeHeap( sText );
    }

    return STL_SUCCESS;

    // Only the thrown errors get their message in these blocks. A failed STL_TRY goes past them to
    // the cleanup, with the error the failing call itself has pushed.
    STL_CATCH( RAMP_ERR_IN_BRANCH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_ATTRIBUTE_CANNOT_BE_SET_NOW,
                      ZLC_DETAIL_IN_BRANCH,
                      aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NOT_SUPPORTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED,
                      ZLC_DETAIL_NOT_SUPPORTED,
                      aErrorStack );
    }

    STL_CATCH( RAMP_ERR_INVALID_ATTRIBUTE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER,
                      ZLC_DETAIL_INVALID_ATTRIBUTE,
                      aErrorStack );
    }

    STL_FINISH;

    if( sText != NULL )
    {
        stlFreeHeap( sText );
    }

    return STL_FAILURE;
}

// Writes the offset in the form zlcParseTimezone reads. The sign is written apart and the offset
// negated first, so that both parts are positive: -19800 gives 19800 / 3600 = 5 and 1800 / 60 =
// 30, hence "-05:30". Zero gives "+00:00". aBuffer must hold ZLC_TIMEZONE_STRING_SIZE bytes.
void zlcGetTimezoneString( zlcDbc * aDbc, stlChar * aBuffer, stlInt32 * aLength )
{
    stlInt32 sOffset = aDbc->mGmtOffset;

    if( sOffset < 0 )
    {
        *aLength = stlSnprintf( aBuffer, ZLC_TIMEZONE_STRING_SIZE, "-%02d:%02d",
                                -sOffset / 3600, ( -sOffset % 3600 ) / 60 );
    }
    else
    {
        *aLength = stlSnprintf( aBuffer, ZLC_TIMEZONE_STRING_SIZE, "+%02d:%02d",
                                sOffset / 3600, ( sOffset % 3600 ) / 60 );
    }
}

/* A character set's name, or the empty text for an id no table knows. */
static const stlChar * zlcGetCharsetName( dtlCharacterSetID aCharset )
{
    return ( aCharset < DTL_CHARACTERSET_MAX ) ? gDtlCharacterSetString[aCharset] : "";
}

// Either output may be null. The length reported is that of the whole text without its terminator,
// even when the buffer is absent or too short, so a caller can ask for the size first or notice a
// cut text by comparing.
static void zlcWriteText( const stlChar * aText,
                          SQLPOINTER      aValue,
                          SQLINTEGER      aBufferLength,
                          SQLINTEGER    * aStringLength )
{
    if( ( aValue != NULL ) && ( aBufferLength > 0 ) )
    {
        stlStrncpy( (stlChar *)aValue, aText, aBufferLength );
    }
    if( aStringLength != NULL )
    {
        *aStringLength = (SQLINTEGER)stlStrlen( aText );
    }
}

// Uses the aValue of the enclosing function and does nothing when it is null. The type sets how
// many bytes are written into the application's variable, so it must match what the attribute is
// documented to return: a SQLULEN written where a SQLUINTEGER is expected would overrun it on a
// 64-bit platform.
#define ZLC_WRITE( aType, aValueExpr )                    \
    do {                                                  \
        if( aValue != NULL )                              \
        {                                                 \
            *(aType *)aValue = (aType)( aValueExpr );     \
        }                                                 \
    } while( 0 )

// Answers from the connection's fields or from constants, without sending a command of its own.
// Integer cases ignore aBufferLength and leave aStringLength untouched; text cases go through
// zlcWriteText.
stlStatus zlcGetAttr( zlcDbc        * aDbc,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aBufferLength,
                      SQLINTEGER    * aStringLength,
                      stlErrorStack * aErrorStack )
{
    stlChar  sTimezone[ZLC_TIMEZONE_STRING_SIZE];
    stlInt32 sLength = 0;

    switch( aAttribute )
    {
        case SQL_QUERY_TIMEOUT:
            ZLC_WRITE( SQLULEN, 0 );
            break;
        case SQL_MAX_ROWS:
            ZLC_WRITE( SQLULEN, aDbc->mMaxRows );
            break;
        case SQL_ATTR_ACCESS_MODE:
            ZLC_WRITE( SQLUINTEGER, ( aDbc->mAccessMode == ZLC_ACCESS_MODE_READ_ONLY ) ?
                       SQL_MODE_READ_ONLY : SQL_MODE_READ_WRITE );
            break;
        case SQL_ATTR_AUTOCOMMIT:
            ZLC_WRITE( SQLUINTEGER, aDbc->mAutocommit );
            break;
        case SQL_ATTR_LOGIN_TIMEOUT:
            // Turns the stored microseconds back into seconds: 30000000 reads as 30.
            ZLC_WRITE( SQLUINTEGER, aDbc->mLoginTimeout / 1000000 );
            break;
        case SQL_ATTR_TXN_ISOLATION:
            // The reverse of the mapping in zlcSetAttr. Any stored level other than the two tested
            // is reported as read committed.
            ZLC_WRITE( SQLUINTEGER,
                       ( aDbc->mTxnIsolation == ZLC_TXN_ISOLATION_READ_UNCOMMITTED ) ? SQL_TXN_READ_UNCOMMITTED :
                       ( aDbc->mTxnIsolation == ZLC_TXN_ISOLATION_SERIALIZABLE ) ? SQL_TXN_SERIALIZABLE :
                       SQL_TXN_READ_COMMITTED );
            break;
        case SQL_ATTR_CURRENT_CATALOG:
            zlcWriteText( "", aValue, aBufferLength, aStringLength );
            break;
        case SQL_ATTR_CONNECTION_DEAD:
            ZLC_WRITE( SQLUINTEGER, SQL_CD_FALSE );
            break;
        case SQL_ATTR_METADATA_ID:
            ZLC_WRITE( SQLUINTEGER, ( aDbc->mMetadataId == SQL_TRUE ) ? SQL_TRUE : SQL_FALSE );
            break;
        case SQL_ATTR_CHARACTER_SET:
            zlcWriteText( zlcGetCharsetName( aDbc->mClientCharset ), aValue, aBufferLength, aStringLength );
            break;
        case SQL_ATTR_DATABASE_CHARACTER_SET:
            zlcWriteText( zlcGetCharsetName( aDbc->mDbCharset ), aValue, aBufferLength, aStringLength );
            break;
        case SQL_ATTR_TIMEZONE:
            // sLength only satisfies the call; zlcWriteText measures the text itself.
            zlcGetTimezoneString( aDbc, sTimezone, &sLength );
            zlcWriteText( sTimezone, aValue, aBufferLength, aStringLength );
            break;
        case SQL_ATTR_DATE_FORMAT:
            // The format cases ask the getter rather than read the field, because the field is
            // null after a failed zlcSetFormat, when the default format applies.
            zlcWriteText( zlcGetDateFormatStringFunc( aDbc ), aValue, aBufferLength, aStringLength );
            break;
        case SQL_ATTR_TIME_FORMAT:
            zlcWriteText( zlcGetTimeFormatStringFunc( aDbc ), aValue, aBufferLength, aStringLength );
            break;
        case SQL_ATTR_TIME_WITH_TIMEZONE_FORMAT:
            zlcWriteText( zlcGetTimeWithTimeZoneFormatStringFunc( aDbc ), aValue, aBufferLength, aStringLength );
            break;
        case SQL_ATTR_TIMESTAMP_FORMAT:
            zlcWriteText( zlcGetTimestampFormatStringFunc( aDbc ), aValue, aBufferLength, aStringLength );
            break;
        case SQL_ATTR_TIMESTAMP_WITH_TIMEZONE_FORMAT:
            zlcWriteText( zlcGetTimestampWithTimeZoneFormatStringFunc( aDbc ),
                          aValue, aBufferLength, aStringLength );
            break;
        case SQL_ATTR_LINK_KIND:
            ZLC_WRITE( SQLUINTEGER, aDbc->mLinkKind );
            break;
        case SQL_ATTR_LOCATION_STRING:
            // The field may be null, and zlcWriteText needs a text to measure, so the application
            // then gets an empty text and a length of 0.
            zlcWriteText( ( aDbc->mLocationString == NULL ) ? "" : aDbc->mLocationString,
                          aValue, aBufferLength, aStringLength );
            break;
        default:
            // SQL_ATTR_CHANGE_PASSWORD also ends here, so a password waiting for the next connect
            // cannot be read back.
            STL_THROW( RAMP_ERR_INVALID_ATTRIBUTE );
            break;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ATTRIBUTE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER,
                      ZLC_DETAIL_INVALID_ATTRIBUTE,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
