/*
 * zllInfo.cpp: SQLGetInfo, SQLGetInfoW, SQLGetFunctions, and the entry
 * points that exist only to be found by name.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zld.h>
#include <zlc.h>
#include <zlf.h>
#include <zlv.h>

// Answers questions about the driver and its connection, and supplies the entry points that give a
// fixed reply. Information requests are checked against the connection state first, since most
// need an open connection, and are then answered by the zlf layer, which also classifies each type
// as text, refused or other. The wide form handles only text itself and sends the rest through the
// narrow path. Text lengths are reported in bytes by both forms.
#define ZLL_DETAIL_INFO_NOT_CONNECTED \
    "The type of information requested in InfoType requires an open connection. Of the information types " \
    "reserved by ODBC, only SQL_ODBC_VER can be returned without an open connection."
#define ZLL_DETAIL_INFO_BUFFER_LENGTH  "The value specified for argument BufferLength was less than 0."
#define ZLL_DETAIL_INFO_TYPE \
    "The value specified for the argument InfoType was not valid for the version of ODBC supported by the driver."
#define ZLL_DETAIL_INFO_TRUNCATED \
    "The buffer *InfoValuePtr was not large enough to return all the requested information. Therefore, the " \
    "information was truncated. The length of the requested information in its untruncated form is returned " \
    "in *StringLengthPtr."
#define ZLL_DETAIL_FUNCTIONS_NOT_CONNECTED \
    "SQLGetFunctions was called before SQLConnect, SQLBrowseConnect, or SQLDriverConnect."

// Holds a narrow text answer before widening: up to 1024 bytes and the terminator.
#define ZLL_INFO_SCRATCH_SIZE 1025

static SQLRETURN zllInfoTruncated( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                  ZLL_DETAIL_INFO_TRUNCATED, aErrorStack );
    return SQL_SUCCESS_WITH_INFO;
}

SQLRETURN zllGetInfo( zlcDbc        * aDbc,
                      SQLUSMALLINT    aInfoType,
                      SQLPOINTER      aValue,
                      SQLSMALLINT     aBufferLength,
                      SQLSMALLINT   * aStringLength,
                      stlErrorStack * aErrorStack )
{
    stlInt16 sTextLength = 0;

    // Unlike the statement calls, a failed clearing ends the request here.
    if( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    switch( aDbc->mState )
    {
        case ZLC_STATE_NONE:
        case ZLC_STATE_C1:
            return SQL_INVALID_HANDLE;
        case ZLC_STATE_ALLOCATED:
            // Before a connection exists, only the two ODBC version types can be answered, as they
            // do not depend on a server.
            if( ( aInfoType != SQL_ODBC_VER ) && ( aInfoType != SQL_DRIVER_ODBC_VER ) )
            {
                return zllError( ZLE_ERRCODE_CONNECTION_NOT_OPEN, ZLL_DETAIL_INFO_NOT_CONNECTED, aErrorStack );
            }
            break;
        // While a connection is still being negotiated, nothing is answered, not even the version
        // types.
        case ZLC_STATE_NEED_DATA:
            return zllError( ZLE_ERRCODE_CONNECTION_NOT_OPEN, ZLL_DETAIL_INFO_NOT_CONNECTED, aErrorStack );
        case ZLC_STATE_CONNECTED:
        case ZLC_STATE_STATEMENT:
        case ZLC_STATE_TRANSACTION:
            // From here on the handle claims to be connected, so the session is checked before any
            // answer is given.
            if( zlcCheckSession( aDbc, aErrorStack ) != STL_SUCCESS )
            {
                return SQL_ERROR;
            }
            break;
        default:
            break;
    }

    if( aBufferLength < 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_INFO_BUFFER_LENGTH, aErrorStack );
    }

    // Refused types are turned away before zlfGetInfo is asked. Because the state was checked
    // earlier, an unknown type on an unconnected handle reports the missing connection instead.
    if( zlfGetInfoForm( aInfoType ) == ZLF_INFO_REFUSED )
    {
        return zllError( ZLE_ERRCODE_INFORMATION_TYPE_OUT_OF_RANGE, ZLL_DETAIL_INFO_TYPE, aErrorStack );
    }

    if( zlfGetInfo( aDbc, aInfoType, aValue, aBufferLength, &sTextLength, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // Only text answers set the length; for other forms the caller's variable is left untouched.
    if( zlfGetInfoForm( aInfoType ) == ZLF_INFO_TEXT )
    {
        if( aStringLength != NULL )
        {
            *aStringLength = sTextLength;
        }
        // Equality counts as truncation because of the terminator: 8 bytes of text need a buffer
        // of 9. The length is stored before this return, so the caller learns how much to
        // allocate.
        if( sTextLength >= aBufferLength )
        {
            return zllInfoTruncated( aErrorStack );
        }
    }

    return SQL_SUCCESS;
}

/*
 * The wide form: a text answer is read into a scratch buffer and converted
 * from the client character set, so a multi-byte name arrives as its
 * characters, never as one UTF-16 unit per byte.
 */
static SQLRETURN zllGetInfoW( zlcDbc        * aDbc,
                              SQLUSMALLINT    aInfoType,
                              SQLPOINTER      aValue,
                              SQLSMALLINT     aBufferLength,
                              SQLSMALLINT   * aStringLength,
                              stlErrorStack * aErrorStack )
{
    stlChar     sText[ZLL_INFO_SCRATCH_SIZE];
    SQLSMALLINT sLength = 0;
    stlInt64    sUnits = 0;
    stlBool     sTruncated = STL_FALSE;
    SQLRETURN   sReturn;

    // Non-text answers have no characters to convert. Refused types take this way too and get
    // their error from zllGetInfo.
    if( zlfGetInfoForm( aInfoType ) != ZLF_INFO_TEXT )
    {
        return zllGetInfo( aDbc, aInfoType, aValue, aBufferLength, aStringLength, aErrorStack );
    }

    // This must be tested here, since zllGetInfo sees only the scratch size. Without it, a length
    // of -1 would become 0 in the division by 2 below and pass as an empty buffer.
    if( aBufferLength < 0 )
    {
        STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_INFO_BUFFER_LENGTH, aErrorStack );
    }

    sText[0] = '\0';
    sReturn = zllGetInfo( aDbc, aInfoType, sText, STL_SIZEOF( sText ), &sLength, aErrorStack );
    if( ( sReturn != SQL_SUCCESS ) && ( sReturn != SQL_SUCCESS_WITH_INFO ) )
    {
        return sReturn;
    }

    // The caller gives the buffer size in bytes, while the conversion counts UTF-16 units: 20
    // bytes make room for 10 units, and an odd last byte is dropped.
    if( zlvWidenAnswer( aDbc->mClientCharset, sText, (SQLWCHAR *)aValue, aBufferLength / 2,
                        ZLL_DETAIL_INFO_TRUNCATED, &sUnits, &sTruncated, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // Units are turned back into bytes, so 7 units are reported as 14.
    if( aStringLength != NULL )
    {
        *aStringLength = (SQLSMALLINT)( 2 * sUnits );
    }

    // Without truncation here the narrow result still counts: if the text did not fit the scratch
    // buffer, its warning is already on the same error stack and the return code must match it.
    return ( sTruncated == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : sReturn;
}

extern "C" {

SQLRETURN SQL_API SQLGetInfo( SQLHDBC        ConnectionHandle,
                              SQLUSMALLINT   InfoType,
                              SQLPOINTER     InfoValuePtr,
                              SQLSMALLINT    BufferLength,
                              SQLSMALLINT  * StringLengthPtr )
{
    return zllLockedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        return zllGetInfo( aDbc, InfoType, InfoValuePtr, BufferLength, StringLengthPtr, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetInfoW( SQLHDBC        ConnectionHandle,
                               SQLUSMALLINT   InfoType,
                               SQLPOINTER     InfoValuePtr,
                               SQLSMALLINT    BufferLength,
                               SQLSMALLINT  * StringLengthPtr )
{
    return zllLockedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        return zllGetInfoW( aDbc, InfoType, InfoValuePtr, BufferLength, StringLengthPtr, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetFunctions( SQLHDBC ConnectionHandle, SQLUSMALLINT FunctionId, SQLUSMALLINT * SupportedPtr )
{
    // The return type is spelled out because the ODBC return constants are plain integers; a
    // lambda whose returns differ in type would not compile.
    return zllSerializedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) -> SQLRETURN {
        if( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) != STL_SUCCESS )
        {
            return SQL_ERROR;
        }
        // This test and the next rely on the numeric order of the connection states, so a new
        // state has to be placed with them in mind. An unconnected handle gives a sequence error
        // here, where zllGetInfo reports a connection that is not open.
        if( aDbc->mState <= ZLC_STATE_C1 )
        {
            return SQL_INVALID_HANDLE;
        }
        if( aDbc->mState <= ZLC_STATE_NEED_DATA )
        {
            return zllError( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_FUNCTIONS_NOT_CONNECTED, aErrorStack );
        }
        if( SupportedPtr == NULL )
        {
            return zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, NULL, aErrorStack );
        }
        zlfGetFunctions( FunctionId, SupportedPtr );
        return SQL_SUCCESS;
    } );
}

/* Found by name only: each refuses at once, without looking at its arguments. */
SQLRETURN SQL_API SQLCopyDesc( SQLHDESC, SQLHDESC )
{
    return SQL_ERROR;
}

SQLRETURN SQL_API SQLNativeSql( SQLHDBC, SQLCHAR *, SQLINTEGER, SQLCHAR *, SQLINTEGER, SQLINTEGER * )
{
    return SQL_ERROR;
}

SQLRETURN SQL_API SQLNativeSqlW( SQLHDBC, SQLWCHAR *, SQLINTEGER, SQLWCHAR *, SQLINTEGER, SQLINTEGER * )
{
    return SQL_ERROR;
}

SQLRETURN SQL_API SQLSetScrollOptions( SQLHSTMT, SQLUSMALLINT, SQLLEN, SQLUSMALLINT )
{
    return SQL_ERROR;
}

/* A statement of this driver never has a second result set. */
SQLRETURN SQL_API SQLMoreResults( SQLHSTMT )
{
    // SQL_NO_DATA is not an error: an application that loops over result sets simply stops after
    // the first.
    return SQL_NO_DATA;
}

} /* extern "C" */
