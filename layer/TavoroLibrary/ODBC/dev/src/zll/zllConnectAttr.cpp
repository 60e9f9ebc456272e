/*
 * zllConnectAttr.cpp: SQLSetConnectAttr, SQLGetConnectAttr, the ODBC 2
 * options and their wide forms.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zld.h>
#include <zlc.h>
#include <zlv.h>

// The detail texts tell apart failures that share one error code: an attribute that is read-only
// and one that is unknown both raise ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER, and only the
// text passed to zllError shows which test refused the call.
#define ZLL_DETAIL_ATTR_NEEDS_OPEN_CONNECTION \
    "An Attribute value was specified that required an open connection, but the ConnectionHandle was not in a connected state."
#define ZLL_DETAIL_GET_ATTR_NEEDS_OPEN_CONNECTION \
    "An Attribute value that required an open connection was specified."
#define ZLL_DETAIL_CHARSET_WHILE_CONNECTED \
    "The Attribute argument was SQL_ATTR_CHARACTER_SET, and the driver was already connected to the data source."
#define ZLL_DETAIL_ISOLATION_IN_TRANSACTION \
    "The Attribute argument was SQL_ATTR_TXN_ISOLATION, and a transaction was open."
#define ZLL_DETAIL_ATTR_NOT_SUPPORTED \
    "The value specified for the argument Attribute was a valid ODBC connection or statement attribute for the version of ODBC supported by the driver but was not supported by the driver."
#define ZLL_DETAIL_ATTR_READ_ONLY \
    "The value specified for the argument Attribute was a read-only attribute."
#define ZLL_DETAIL_ATTR_NOT_VALID \
    "The value specified for the argument Attribute was not valid for the version of ODBC supported by the driver."
#define ZLL_DETAIL_SET_TEXT_LENGTH \
    "*ValuePtr is a character string, and the StringLength argument was less than 0 but was not SQL_NTS."
#define ZLL_DETAIL_GET_TEXT_LENGTH \
    "*ValuePtr is a character string, and BufferLength was less than zero."
#define ZLL_DETAIL_ATTR_TRUNCATED \
    "The data returned in *ValuePtr was truncated to be BufferLength minus the length of a null-termination character. The length of the untruncated string value is returned in *StringLengthPtr."

/* The ODBC 2 options of a statement that a connection accepts. */
#define ZLL_SQL_QUERY_TIMEOUT  0
#define ZLL_SQL_MAX_ROWS       1

/* Where an attribute is not supported: the same for set and get but for SQL_ATTR_AUTO_IPD. */
static stlBool zllIsUnsupportedConnectAttr( SQLINTEGER aAttribute )
{
    // Set and get ask this before they consult their own lists, so an attribute named here ends in
    // ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED and not in the invalid-identifier error. An
    // entry here wins over one in the settable or readable list, so an attribute that gains
    // support has to leave this switch too.
    switch( aAttribute )
    {
        case SQL_ATTR_ASYNC_ENABLE:
        case SQL_ATTR_TRACE:
        case SQL_ATTR_TRACEFILE:
        case SQL_ATTR_TRANSLATE_LIB:
        case SQL_ATTR_TRANSLATE_OPTION:
        case SQL_ATTR_ODBC_CURSORS:
        case SQL_ATTR_QUIET_MODE:
        case SQL_ATTR_PACKET_SIZE:
        case SQL_ATTR_CONNECTION_TIMEOUT:
        case SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE:
        case SQL_ATTR_ENLIST_IN_DTC:
            return STL_TRUE;
        default:
            break;
    }

    return STL_FALSE;
}

// Works as an allow list: an identifier that is not named falls to the default and never reaches
// zlcSetAttr. SQL_ATTR_CHANGE_PASSWORD is settable but absent from the readable list, so it can be
// given and not read back.
static stlBool zllIsSettableConnectAttr( SQLINTEGER aAttribute )
{
    switch( aAttribute )
    {
        case ZLL_SQL_QUERY_TIMEOUT:
        case ZLL_SQL_MAX_ROWS:
        case SQL_ATTR_ACCESS_MODE:
        case SQL_ATTR_AUTOCOMMIT:
        case SQL_ATTR_LOGIN_TIMEOUT:
        case SQL_ATTR_TXN_ISOLATION:
        case SQL_ATTR_CURRENT_CATALOG:
        case SQL_ATTR_METADATA_ID:
        case SQL_ATTR_CHARACTER_SET:
        case SQL_ATTR_TIMEZONE:
        case SQL_ATTR_DATE_FORMAT:
        case SQL_ATTR_TIME_FORMAT:
        case SQL_ATTR_TIME_WITH_TIMEZONE_FORMAT:
        case SQL_ATTR_TIMESTAMP_FORMAT:
        case SQL_ATTR_TIMESTAMP_WITH_TIMEZONE_FORMAT:
        case SQL_ATTR_CHANGE_PASSWORD:
            return STL_TRUE;
        default:
            break;
    }

    return STL_FALSE;
}

// The allow list of the get side. It holds attributes that the settable list lacks, such as
// SQL_ATTR_CONNECTION_DEAD and SQL_ATTR_LOCATION_STRING, so the two lists have to be maintained
// separately.
static stlBool zllIsReadableConnectAttr( SQLINTEGER aAttribute )
{
    switch( aAttribute )
    {
        case ZLL_SQL_QUERY_TIMEOUT:
        case ZLL_SQL_MAX_ROWS:
        case SQL_ATTR_ACCESS_MODE:
        case SQL_ATTR_AUTOCOMMIT:
        case SQL_ATTR_LOGIN_TIMEOUT:
        case SQL_ATTR_TXN_ISOLATION:
        case SQL_ATTR_CURRENT_CATALOG:
        case SQL_ATTR_CONNECTION_DEAD:
        case SQL_ATTR_METADATA_ID:
        case SQL_ATTR_CHARACTER_SET:
        case SQL_ATTR_DATABASE_CHARACTER_SET:
        case SQL_ATTR_TIMEZONE:
        case SQL_ATTR_DATE_FORMAT:
        case SQL_ATTR_TIME_FORMAT:
        case SQL_ATTR_TIME_WITH_TIMEZONE_FORMAT:
        case SQL_ATTR_TIMESTAMP_FORMAT:
        case SQL_ATTR_TIMESTAMP_WITH_TIMEZONE_FORMAT:
        case SQL_ATTR_LINK_KIND:
        case SQL_ATTR_LOCATION_STRING:
            return STL_TRUE;
        default:
            break;
    }

    return STL_FALSE;
}

/* Text attributes: those a value is given for or read into as characters. */
stlBool zllIsTextConnectAttr( SQLINTEGER aAttribute )
{
    // This list decides two things at once: whether the length argument is checked as a text
    // length, and whether the wide entry points convert the value. A text attribute left out would
    // have its wide characters handed on unconverted.
    switch( aAttribute )
    {
        case SQL_ATTR_CURRENT_CATALOG:
        case SQL_ATTR_CHARACTER_SET:
        case SQL_ATTR_DATABASE_CHARACTER_SET:
        case SQL_ATTR_TIMEZONE:
        case SQL_ATTR_DATE_FORMAT:
        case SQL_ATTR_TIME_FORMAT:
        case SQL_ATTR_TIME_WITH_TIMEZONE_FORMAT:
        case SQL_ATTR_TIMESTAMP_FORMAT:
        case SQL_ATTR_TIMESTAMP_WITH_TIMEZONE_FORMAT:
        case SQL_ATTR_CHANGE_PASSWORD:
        case SQL_ATTR_LOCATION_STRING:
            return STL_TRUE;
        default:
            break;
    }

    return STL_FALSE;
}

/* Attributes an unconnected handle may be read for. */
static stlBool zllIsReadableWhenAllocated( SQLINTEGER aAttribute )
{
    // Some entries, such as SQL_ATTR_TRACE and SQL_ATTR_ODBC_CURSORS, are unsupported all the
    // same. Listing them lets an unconnected read pass the state test and fail later as not
    // implemented. An attribute missing here, for example SQL_ATTR_METADATA_ID, is answered with
    // the connection-not-open error before connecting.
    switch( aAttribute )
    {
        case SQL_ATTR_ACCESS_MODE:
        case SQL_ATTR_AUTOCOMMIT:
        case SQL_ATTR_LOGIN_TIMEOUT:
        case SQL_ATTR_TRACE:
        case SQL_ATTR_TRACEFILE:
        case SQL_ATTR_CURRENT_CATALOG:
        case SQL_ATTR_ODBC_CURSORS:
        case SQL_ATTR_CHARACTER_SET:
        case SQL_ATTR_TIMEZONE:
        case SQL_ATTR_DATE_FORMAT:
        case SQL_ATTR_TIME_FORMAT:
        case SQL_ATTR_TIME_WITH_TIMEZONE_FORMAT:
        case SQL_ATTR_TIMESTAMP_FORMAT:
        case SQL_ATTR_TIMESTAMP_WITH_TIMEZONE_FORMAT:
        case SQL_ATTR_LOCATION_STRING:
            return STL_TRUE;
        default:
            break;
    }

    return STL_FALSE;
}

// Checks run from the handle's state to the attribute and then to the length, and the first that
// fails decides the error the application sees. Only a call that passes them all reaches
// zlcSetAttr. Both the narrow and the wide entry points end here, so a rule added here holds for
// both.
SQLRETURN zllSetConnectAttr( zlcDbc        * aDbc,
                             SQLINTEGER      aAttribute,
                             SQLPOINTER      aValue,
                             SQLINTEGER      aStringLength,
                             stlErrorStack * aErrorStack )
{
    // Cleared before the first test, so that whatever the checks push belongs to this call and not
    // to an earlier one on the same handle.
    STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );

    switch( aDbc->mState )
    {
        // No error is pushed for these states; the return code alone tells the caller.
        case ZLC_STATE_NONE:
        case ZLC_STATE_C1:
            return SQL_INVALID_HANDLE;
        case ZLC_STATE_ALLOCATED:
            // The translation attributes are unsupported in any case, but this test comes first:
            // the same call reports a missing connection before connecting and an unimplemented
            // feature afterwards.
            if( ( aAttribute == SQL_ATTR_TRANSLATE_LIB ) || ( aAttribute == SQL_ATTR_TRANSLATE_OPTION ) )
            {
                return zllError( ZLE_ERRCODE_CONNECTION_NOT_OPEN, ZLL_DETAIL_ATTR_NEEDS_OPEN_CONNECTION, aErrorStack );
            }
            break;
        case ZLC_STATE_NEED_DATA:
            return zllError( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, NULL, aErrorStack );
        // Takes in each state not named above, an open transaction included. The two attribute
        // tests precede the session check, so changing the character set on a connected handle
        // gets its own error even when the session check would fail as well.
        default:
            if( aAttribute == SQL_ATTR_CHARACTER_SET )
            {
                return zllError( ZLE_ERRCODE_ATTRIBUTE_CANNOT_BE_SET_NOW,
                                 ZLL_DETAIL_CHARSET_WHILE_CONNECTED,
                                 aErrorStack );
            }
            // The isolation level is refused only in the transaction state; in the other connected
            // states the request goes on to the common checks.
            if( ( aDbc->mState == ZLC_STATE_TRANSACTION ) && ( aAttribute == SQL_ATTR_TXN_ISOLATION ) )
            {
                return zllError( ZLE_ERRCODE_ATTRIBUTE_CANNOT_BE_SET_NOW,
                                 ZLL_DETAIL_ISOLATION_IN_TRANSACTION,
                                 aErrorStack );
            }
            // The failing check is given aErrorStack, so nothing more is pushed here.
            if( zlcCheckSession( aDbc, aErrorStack ) != STL_SUCCESS )
            {
                return SQL_ERROR;
            }
            break;
    }

    if( zllIsUnsupportedConnectAttr( aAttribute ) == STL_TRUE )
    {
        return zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ZLL_DETAIL_ATTR_NOT_SUPPORTED, aErrorStack );
    }

    // Has to stand before the settable test: these identifiers are not in that list either, and
    // would otherwise be reported as not valid instead of read-only.
    switch( aAttribute )
    {
        case SQL_ATTR_CONNECTION_DEAD:
        case SQL_ATTR_AUTO_IPD:
        case SQL_ATTR_DATABASE_CHARACTER_SET:
        case SQL_ATTR_LOCATION_STRING:
            return zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER, ZLL_DETAIL_ATTR_READ_ONLY, aErrorStack );
        default:
            break;
    }

    if( zllIsSettableConnectAttr( aAttribute ) == STL_FALSE )
    {
        return zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER, ZLL_DETAIL_ATTR_NOT_VALID, aErrorStack );
    }

    // For text, -3 (SQL_NTS) passes and any other negative length, such as -1, is refused. For
    // other attributes the length is not looked at here, since ODBC applications may pass markers
    // such as SQL_IS_UINTEGER, which is -5.
    if( ( zllIsTextConnectAttr( aAttribute ) == STL_TRUE ) &&
        ( aStringLength < 0 ) && ( aStringLength != SQL_NTS ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_SET_TEXT_LENGTH, aErrorStack );
    }

    return ( zlcSetAttr( aDbc, aAttribute, aValue, aStringLength, aErrorStack ) == STL_SUCCESS ) ?
        SQL_SUCCESS : SQL_ERROR;
}

// Mirrors zllSetConnectAttr, with the readable lists in place of the settable one. Text attributes
// take a path of their own because only they can be truncated; for the rest the caller's pointers
// go straight to zlcGetAttr.
SQLRETURN zllGetConnectAttr( zlcDbc        * aDbc,
                             SQLINTEGER      aAttribute,
                             SQLPOINTER      aValue,
                             SQLINTEGER      aBufferLength,
                             SQLINTEGER    * aStringLength,
                             stlErrorStack * aErrorStack )
{
    // The text length is collected here and not directly in *aStringLength, which may be NULL,
    // because the truncation test needs it either way.
    SQLINTEGER sLength = 0;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );

    switch( aDbc->mState )
    {
        case ZLC_STATE_NONE:
        case ZLC_STATE_C1:
            return SQL_INVALID_HANDLE;
        case ZLC_STATE_ALLOCATED:
            // Only this state narrows the choice of attributes; once connected, the readable list
            // alone decides.
            if( zllIsReadableWhenAllocated( aAttribute ) == STL_FALSE )
            {
                return zllError( ZLE_ERRCODE_CONNECTION_NOT_OPEN,
                                 ZLL_DETAIL_GET_ATTR_NEEDS_OPEN_CONNECTION,
                                 aErrorStack );
            }
            break;
        case ZLC_STATE_NEED_DATA:
            return zllError( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, NULL, aErrorStack );
        default:
            if( zlcCheckSession( aDbc, aErrorStack ) != STL_SUCCESS )
            {
                return SQL_ERROR;
            }
            break;
    }

    // SQL_ATTR_AUTO_IPD is added by hand because the shared list leaves it out: setting it is
    // refused as read-only, while reading it is refused as not implemented.
    if( ( zllIsUnsupportedConnectAttr( aAttribute ) == STL_TRUE ) || ( aAttribute == SQL_ATTR_AUTO_IPD ) )
    {
        return zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ZLL_DETAIL_ATTR_NOT_SUPPORTED, aErrorStack );
    }

    if( zllIsReadableConnectAttr( aAttribute ) == STL_FALSE )
    {
        return zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER, ZLL_DETAIL_ATTR_NOT_VALID, aErrorStack );
    }

    if( zllIsTextConnectAttr( aAttribute ) == STL_TRUE )
    {
        if( aBufferLength < 0 )
        {
            return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_GET_TEXT_LENGTH, aErrorStack );
        }

        // Leaves before *aStringLength is written, so a failed read does not change the caller's
        // length.
        if( zlcGetAttr( aDbc, aAttribute, aValue, aBufferLength, &sLength, aErrorStack ) != STL_SUCCESS )
        {
            return SQL_ERROR;
        }

        if( aStringLength != NULL )
        {
            *aStringLength = sLength;
        }

        // The terminator needs a place too, hence >= and not >. With a buffer of 10, a text of 9
        // fits, while a text of 10 is reported as truncated. The full length has already been
        // stored above, so the caller can size a second call by it.
        if( sLength >= aBufferLength )
        {
            stlPushError( STL_ERROR_LEVEL_WARNING,
                          ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                          ZLL_DETAIL_ATTR_TRUNCATED,
                          aErrorStack );
            return SQL_SUCCESS_WITH_INFO;
        }

        return SQL_SUCCESS;
    }

    return ( zlcGetAttr( aDbc, aAttribute, aValue, aBufferLength, aStringLength, aErrorStack ) == STL_SUCCESS ) ?
        SQL_SUCCESS : SQL_ERROR;
}

/*
 * Wide texts go through a fixed narrow buffer of the client character set.
 */
static SQLRETURN zllSetConnectAttrW( zlcDbc        * aDbc,
                                     SQLINTEGER      aAttribute,
                                     SQLPOINTER      aValue,
                                     SQLINTEGER      aStringLength,
                                     stlInt64        aMaxUnits,
                                     stlErrorStack * aErrorStack )
{
    stlChar  sText[ZLC_ATTR_TEXT_BUFFER_SIZE];
    stlInt64 sUnits;
    stlInt64 sLength = 0;

    // Non-text values need no conversion. The two text attributes named here are read-only, so the
    // narrow setter refuses them before it looks at the value, and converting it first would be
    // wasted.
    if( ( zllIsTextConnectAttr( aAttribute ) == STL_FALSE ) ||
        ( aAttribute == SQL_ATTR_DATABASE_CHARACTER_SET ) ||
        ( aAttribute == SQL_ATTR_LOCATION_STRING ) )
    {
        return zllSetConnectAttr( aDbc, aAttribute, aValue, aStringLength, aErrorStack );
    }

    // From here lengths count 16-bit units, not bytes. A null value with SQL_NTS counts as 0
    // units, so that zlvStrlenW is not given a null pointer.
    if( aStringLength == SQL_NTS )
    {
        sUnits = ( aValue == NULL ) ? 0 : zlvStrlenW( (SQLWCHAR *)aValue );
    }
    else if( aStringLength < 0 )
    {
        // This path returns without reaching zllSetConnectAttr, which otherwise does the clearing,
        // so it has to clear the old diagnostics itself.
        STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_SET_TEXT_LENGTH, aErrorStack );
    }
    else
    {
        // The application gives bytes. An odd count drops its last byte: 7 bytes become 3 units.
        sUnits = aStringLength / 2;
    }

    // A negative aMaxUnits means no limit, as SQLSetConnectAttrW passes. With a limit of 100, a
    // value of 120 units is cut to 100 before it is converted.
    if( ( aMaxUnits >= 0 ) && ( sUnits > aMaxUnits ) )
    {
        sUnits = aMaxUnits;
    }

    // The conversion goes to the client character set, where one unit may take more than one byte.
    // The length handed on below is therefore measured on sText and not derived from sUnits.
    if( zlvWcharToChar( (SQLWCHAR *)aValue, sUnits, aDbc->mClientCharset,
                        sText, STL_SIZEOF( sText ), &sLength, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    /* a value longer than the buffer arrives cut to the whole characters that fit */
    return zllSetConnectAttr( aDbc, aAttribute, sText, (SQLINTEGER)stlStrlen( sText ), aErrorStack );
}

// Reads the value narrow into a local buffer and widens it from there, so the state and attribute
// checks of zllGetConnectAttr serve both forms. The application's buffer length is in bytes, and
// so is the length returned.
static SQLRETURN zllGetConnectAttrW( zlcDbc        * aDbc,
                                     SQLINTEGER      aAttribute,
                                     SQLPOINTER      aValue,
                                     SQLINTEGER      aBufferLength,
                                     SQLINTEGER    * aStringLength,
                                     stlErrorStack * aErrorStack )
{
    stlChar   sText[ZLC_ATTR_TEXT_BUFFER_SIZE];
    stlInt64  sUnits = 0;
    stlBool   sTruncated = STL_FALSE;
    SQLRETURN sReturn;

    // SQL_ATTR_CHANGE_PASSWORD is text but not readable; the narrow getter refuses it, so there is
    // nothing to widen.
    if( ( zllIsTextConnectAttr( aAttribute ) == STL_FALSE ) ||
        ( aAttribute == SQL_ATTR_CHANGE_PASSWORD ) )
    {
        return zllGetConnectAttr( aDbc, aAttribute, aValue, aBufferLength, aStringLength, aErrorStack );
    }

    // The narrow getter is given the size of sText and not this length, so it could not notice a
    // negative value; it is tested here, and the old diagnostics are cleared here as well.
    if( aBufferLength < 0 )
    {
        STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_GET_TEXT_LENGTH, aErrorStack );
    }

    // The narrow length is not asked for, since the caller wants the length of the widened text. A
    // failure has already put its error on aErrorStack, so the code is returned as it is.
    sReturn = zllGetConnectAttr( aDbc, aAttribute, sText, STL_SIZEOF( sText ), NULL, aErrorStack );
    if( ( sReturn != SQL_SUCCESS ) && ( sReturn != SQL_SUCCESS_WITH_INFO ) )
    {
        return sReturn;
    }

    // The byte length is halved to units: a buffer of 21 bytes offers 10 units.
    if( zlvWidenAnswer( aDbc->mClientCharset, sText, (SQLWCHAR *)aValue, aBufferLength / 2,
                        ZLL_DETAIL_ATTR_TRUNCATED, &sUnits, &sTruncated, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // Units are turned back into bytes, so 5 units are reported as 10. This happens before the
    // truncation result is returned, so the length is set in that case too.
    if( aStringLength != NULL )
    {
        *aStringLength = (SQLINTEGER)( 2 * sUnits );
    }

    // Without truncation in the widening, sReturn is passed on and not plain success: the narrow
    // read shares aErrorStack and may have left a warning there that the return code has to
    // announce.
    return ( sTruncated == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : sReturn;
}

extern "C" {

SQLRETURN SQL_API SQLSetConnectAttr( SQLHDBC    ConnectionHandle,
                                     SQLINTEGER Attribute,
                                     SQLPOINTER Value,
                                     SQLINTEGER StringLength )
{
    // The lambda gets the handle as a zlcDbc together with the error stack to fill; the entry
    // points of this group differ only in the worker they call and in the arguments they supply.
    return zllLockedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        return zllSetConnectAttr( aDbc, Attribute, Value, StringLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLSetConnectAttrW( SQLHDBC    ConnectionHandle,
                                      SQLINTEGER Attribute,
                                      SQLPOINTER Value,
                                      SQLINTEGER StringLength )
{
    return zllLockedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        // The -1 switches the unit limit off, as this call carries a length of its own.
        return zllSetConnectAttrW( aDbc, Attribute, Value, StringLength, -1, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetConnectAttr( SQLHDBC      ConnectionHandle,
                                     SQLINTEGER   Attribute,
                                     SQLPOINTER   Value,
                                     SQLINTEGER   BufferLength,
                                     SQLINTEGER * StringLength )
{
    return zllLockedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        return zllGetConnectAttr( aDbc, Attribute, Value, BufferLength, StringLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetConnectAttrW( SQLHDBC      ConnectionHandle,
                                      SQLINTEGER   Attribute,
                                      SQLPOINTER   Value,
                                      SQLINTEGER   BufferLength,
                                      SQLINTEGER * StringLength )
{
    return zllLockedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        return zllGetConnectAttrW( aDbc, Attribute, Value, BufferLength, StringLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLSetConnectOption( SQLHDBC ConnectionHandle, SQLUSMALLINT Option, SQLULEN Value )
{
    return zllLockedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        // The ODBC 2 call has no length argument, so text is taken as null-terminated. SQL_NTS
        // also passes the length check, and for numeric options that check does not apply. Value
        // holds either a number or a pointer, hence the cast.
        return zllSetConnectAttr( aDbc, Option, (SQLPOINTER)Value, SQL_NTS, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLSetConnectOptionW( SQLHDBC ConnectionHandle, SQLUSMALLINT Option, SQLULEN Value )
{
    return zllLockedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        // The unit limit is half of the narrow text buffer without its terminator, rounded down.
        // It bounds the text even when the terminator lies further on.
        return zllSetConnectAttrW( aDbc, Option, (SQLPOINTER)Value, SQL_NTS, ( ZLC_ATTR_TEXT_BUFFER_SIZE - 1 ) / 2, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetConnectOption( SQLHDBC ConnectionHandle, SQLUSMALLINT Option, SQLPOINTER Value )
{
    return zllLockedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        // With no length argument to go by, a fixed one is assumed: the application's buffer must
        // have room for ZLC_ATTR_TEXT_BUFFER_SIZE - 1 bytes when the option is a text. The length
        // is not reported back.
        return zllGetConnectAttr( aDbc, Option, Value, ZLC_ATTR_TEXT_BUFFER_SIZE - 1, NULL, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetConnectOptionW( SQLHDBC ConnectionHandle, SQLUSMALLINT Option, SQLPOINTER Value )
{
    return zllLockedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        // The assumed size is in bytes here too and is halved in zllGetConnectAttrW. Options that
        // are not text get 0, which is not refused there because the length is tested for text
        // only.
        return zllGetConnectAttrW( aDbc, Option, Value, ( zllIsTextConnectAttr( Option ) == STL_TRUE ) ? ZLC_ATTR_TEXT_BUFFER_SIZE - 1 : 0, NULL, aErrorStack );
    } );
}

} /* extern "C" */
