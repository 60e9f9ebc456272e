/*
 * zllConnect.cpp: SQLConnect, SQLDriverConnect, SQLBrowseConnect,
 * SQLDisconnect and their wide forms.  They take no API lock: an
 * application must not use a connection while it connects or disconnects
 * it.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zld.h>
#include <zlc.h>
#include <zlo.h>
#include <zlv.h>

// Shared by zllConnect and zllDriverConnect, which refuse a handle from ZLC_STATE_NEED_DATA
// upwards, so it also covers a handle that is still waiting for more connection data.
#define ZLL_DETAIL_ALREADY_CONNECTED \
    "The specified ConnectionHandle had already been used to establish a connection with a data source, and the connection was still open or the user was browsing for a connection."
// Used by zllBrowseConnect, whose check starts at ZLC_STATE_CONNECTED and so does not speak of a
// browse in progress.
#define ZLL_DETAIL_BROWSE_CONNECTED \
    "The specified ConnectionHandle had already been used to establish a connection with a data source, and the connection was open."
#define ZLL_DETAIL_BROWSE_NOT_SUPPORTED \
    "The driver corresponding to the specified data source name does not support the function."
// Also the answer when neither the caller nor the data source supplies a user name, because
// zllConnect reports both cases through one check.
#define ZLL_DETAIL_NAME_LENGTH2 \
    "The value specified for argument NameLength2 was less than 0 but not equal to SQL_NTS."
// Also the answer when no password can be put together, for example when the argument holds only a
// clause and the data source has no PWD.
#define ZLL_DETAIL_NAME_LENGTH3 \
    "The value specified for argument NameLength3 was less than 0 but not equal to SQL_NTS."
#define ZLL_DETAIL_NAME_LENGTHS \
    "The value specified for argument NameLength1, NameLength2, or NameLength3 was less than 0 but not equal to SQL_NTS."
#define ZLL_DETAIL_PROMPT_WITHOUT_WINDOW \
    "The DriverCompletion argument was SQL_DRIVER_PROMPT, and the WindowHandle argument was a null pointer."
#define ZLL_DETAIL_DRIVER_COMPLETION \
    "The value specified for the argument DriverCompletion was not equal to SQL_DRIVER_PROMPT, SQL_DRIVER_COMPLETE, SQL_DRIVER_COMPLETE_REQUIRED, or SQL_DRIVER_NOPROMPT."
// Used for the narrow answer in zllDriverConnect and handed to zlvWidenAnswer for the wide one, so
// both forms give the same warning text.
#define ZLL_DETAIL_OUT_STRING_TRUNCATED \
    "The buffer *OutConnectionString was not large enough to return the entire connection string, so the connection string was truncated. The length of the untruncated connection string is returned in *StringLength2Ptr."
#define ZLL_DETAIL_NOT_OPEN \
    "The connection specified in the argument ConnectionHandle was not open."
#define ZLL_DETAIL_TRANSACTION_OPEN \
    "There was a transaction in process on the connection specified by the argument ConnectionHandle. The transaction remains active."

// Terminator included: a data source name may have at most 127 bytes, counted after conversion
// when the call came through SQLConnectW.
#define ZLL_DSN_BUFFER_SIZE       128
// Terminator included: a password passed as it stands may have 511 bytes, while one joined from
// PWD and a clause may have 510.
#define ZLL_PASSWORD_TEXT_SIZE    512
#define ZLL_OUT_STRING_SIZE       1024

// Common body of SQLConnect and SQLConnectW, with text in the client character set and lengths in
// bytes. The data source is read first, because it alone supplies the host, port and locator
// values and because its UID and PWD stand in for arguments left empty. A user or password given
// by the caller wins over the stored one. Each refused argument returns before zlcConnect is
// called, so no connection attempt is made with incomplete values.
SQLRETURN zllConnect( zlcDbc        * aDbc,
                      SQLCHAR       * aServerName,
                      SQLSMALLINT     aNameLength1,
                      SQLCHAR       * aUserName,
                      SQLSMALLINT     aNameLength2,
                      SQLCHAR       * aAuthentication,
                      SQLSMALLINT     aNameLength3,
                      stlErrorStack * aErrorStack )
{
    stlChar    sDsn[ZLL_DSN_BUFFER_SIZE];
    // These start empty so that a value the data source lookup leaves alone reads as not given.
    // The tests on sUid and sPwd below depend on that.
    stlChar    sHost[ZLC_DSN_VALUE_SIZE] = "";
    stlChar    sLocatorHost[ZLC_DSN_VALUE_SIZE] = "";
    stlChar    sLocatorService[ZLC_DSN_VALUE_SIZE] = "";
    stlChar    sUid[ZLC_DSN_VALUE_SIZE] = "";
    stlChar    sPwd[ZLC_DSN_VALUE_SIZE] = "";
    stlChar    sCsMode[ZLC_DSN_VALUE_SIZE] = "";
    stlChar    sDbHome[ZLC_DSN_VALUE_SIZE] = "";
    stlChar    sPassword[ZLL_PASSWORD_TEXT_SIZE];
    stlChar    sExamined[ZLL_PASSWORD_TEXT_SIZE];
    stlInt32   sPort = 0;
    stlInt32   sLocatorPort = 0;
    stlInt64   sLength;
    stlInt64   sUserLength;
    stlInt64   sPasswordLength;
    stlInt64   sRemaining = 0;
    stlChar  * sUser;
    stlChar  * sGivenPassword;
    stlBool    sWithStartup = STL_FALSE;
    stlBool    sWithInfo = STL_FALSE;

    // Cleared before the first check, so that records from an earlier call on this handle do not
    // mix with those of this one. A failure to clear does not stop the connect.
    STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );

    // The states are compared by order: up to C1 the handle is not usable, from NEED_DATA on it is
    // taken, and only what lies between may connect. A new state must be placed in the enumeration
    // with these comparisons in mind.
    if( aDbc->mState <= ZLC_STATE_C1 )
    {
        return SQL_INVALID_HANDLE;
    }
    if( aDbc->mState >= ZLC_STATE_NEED_DATA )
    {
        return zllError( ZLE_ERRCODE_CONNECTION_NAME_IN_USE, ZLL_DETAIL_ALREADY_CONNECTED, aErrorStack );
    }

    /* the data source */
    sLength = zllTextLength( aServerName, aNameLength1 );
    // A negative result stands for a length argument that is not acceptable. It has to be caught
    // before the copy below, which uses the length as a byte count.
    if( sLength < 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, NULL, aErrorStack );
    }
    // An empty server name is not an error but selects the default data source. Its name is copied
    // without a length check, so the constant must fit in ZLL_DSN_BUFFER_SIZE.
    if( sLength == 0 )
    {
        stlStrcpy( sDsn, ZLC_DEFAULT_DSN );
    }
    else
    {
        // The comparison keeps one byte for the terminator: 127 bytes fit, 128 are refused instead
        // of being cut to the name of some other data source.
        if( sLength >= ZLL_DSN_BUFFER_SIZE )
        {
            return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, NULL, aErrorStack );
        }
        // A name given with a counted length need not be terminated, so it is copied and closed
        // here before it is used as a plain string.
        stlMemmove( sDsn, aServerName, sLength );
        sDsn[sLength] = '\0';
    }

    // This must come before the user and password are chosen, since it fills their fallbacks. A
    // failed lookup ends the call even when the caller gave both.
    if( zlcGetInfoFromDSN( aDbc, sDsn, sHost, &sPort, sLocatorHost, &sLocatorPort, sLocatorService,
                           sUid, sPwd, sCsMode, sDbHome, STL_TRUE, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    /* the user: the data source's UID when none is given */
    sUser = (stlChar *)aUserName;
    sUserLength = zllTextLength( aUserName, aNameLength2 );
    // Only an empty name falls back on UID. A negative length stays negative and is refused by the
    // next check, so a bad length is not hidden by a stored user.
    if( sUserLength == 0 )
    {
        sUser = sUid;
        sUserLength = stlStrlen( sUid );
    }
    // Catches two cases at once: a bad length from the caller, and an empty argument for which the
    // data source has no UID either.
    if( sUserLength <= 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_NAME_LENGTH2, aErrorStack );
    }

    /* the password: the data source's PWD when none is given, or when only a clause is */
    sGivenPassword = (stlChar *)aAuthentication;
    sPasswordLength = zllTextLength( aAuthentication, aNameLength3 );
    // With no password argument the stored PWD is taken whole, including any clause it may
    // contain, and it is not examined further here.
    if( sPasswordLength == 0 )
    {
        sGivenPassword = sPwd;
        sPasswordLength = stlStrlen( sPwd );
    }
    else if( sPasswordLength > 0 )
    {
        // Guards the copy into sExamined: 511 bytes and the terminator fill the buffer exactly.
        if( sPasswordLength >= ZLL_PASSWORD_TEXT_SIZE )
        {
            return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, NULL, aErrorStack );
        }
        // The check below works on a terminated copy, as the caller's text may be counted only.
        // Text passed on or joined later is read from the caller's buffer, so it does not depend
        // on what the check does to the copy.
        stlMemmove( sExamined, aAuthentication, sPasswordLength );
        sExamined[sPasswordLength] = '\0';

        // A clause with nothing remaining beside it means that the caller gave no password of its
        // own. If something remains, or no clause is found, the argument goes to zlcConnect
        // unchanged.
        if( ( zlcCheckAS( sExamined, sPasswordLength, &sRemaining, &sWithStartup ) != NULL ) &&
            ( sRemaining == 0 ) )
        {
            if( sPwd[0] != '\0' )
            {
                // Joins the stored password, one space and the caller's clause: a PWD of 3 bytes
                // and a clause of 9 give 13. The precision bounds the read of the caller's text,
                // which may lack a terminator.
                sPasswordLength = stlSnprintf( sPassword, STL_SIZEOF( sPassword ), "%s %.*s",
                                               sPwd, (stlInt32)sPasswordLength, (stlChar *)aAuthentication );
                // A result of 511 is refused along with longer ones. A text that just fills the
                // buffer is thus treated like one that was cut, and a shortened password or clause
                // is not sent.
                if( sPasswordLength >= ZLL_PASSWORD_TEXT_SIZE - 1 )
                {
                    return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, NULL, aErrorStack );
                }
                sGivenPassword = sPassword;
            }
            else
            {
                // A clause alone cannot stand for a password. Setting the length to zero sends
                // this case to the refusal below.
                sPasswordLength = 0;
            }
        }
    }
    if( sPasswordLength <= 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_NAME_LENGTH3, aErrorStack );
    }

    // User and password travel with explicit lengths because either may still point into the
    // caller's memory, where a counted text need not be terminated.
    if( zlcConnect( aDbc, sHost, sPort, sLocatorHost, sLocatorPort, sLocatorService, STL_TRUE,
                    sCsMode, sDbHome, sUser, sUserLength, sGivenPassword, sPasswordLength,
                    &sWithInfo, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    return ( sWithInfo == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

// Common body of SQLDriverConnect and SQLDriverConnectW. It settles the input length according to
// the completion mode, lets zlcDriverConnect make the connection and write the answer string, then
// reports the answer's length and a possible cut. On an error return *aStringLength2 is left
// untouched.
SQLRETURN zllDriverConnect( zlcDbc        * aDbc,
                            SQLHWND         aWindowHandle,
                            SQLCHAR       * aInConnectionString,
                            SQLSMALLINT     aStringLength1,
                            SQLCHAR       * aOutConnectionString,
                            SQLSMALLINT     aBufferLength,
                            SQLSMALLINT   * aStringLength2,
                            SQLUSMALLINT    aDriverCompletion,
                            stlErrorStack * aErrorStack )
{
    stlInt64    sLength;
    stlBool     sWithInfo = STL_FALSE;
    stlBool     sNoData = STL_FALSE;
    // Kept locally because the caller may pass no length pointer, while the truncation test below
    // needs the value in either case.
    SQLSMALLINT sOutLength = 0;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );

    if( aDbc->mState <= ZLC_STATE_C1 )
    {
        return SQL_INVALID_HANDLE;
    }
    if( aDbc->mState >= ZLC_STATE_NEED_DATA )
    {
        return zllError( ZLE_ERRCODE_CONNECTION_NAME_IN_USE, ZLL_DETAIL_ALREADY_CONNECTED, aErrorStack );
    }

    sLength = zllTextLength( aInConnectionString, aStringLength1 );

    switch( aDriverCompletion )
    {
        case SQL_DRIVER_NOPROMPT:
        case SQL_DRIVER_COMPLETE:
        case SQL_DRIVER_COMPLETE_REQUIRED:
            // These three modes need a non-empty connection string. A missing string, an empty one
            // and a bad length all give the same error.
            if( ( sLength <= 0 ) || ( aInConnectionString == NULL ) )
            {
                return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_NAME_LENGTHS, aErrorStack );
            }
            break;
        case SQL_DRIVER_PROMPT:
            // An application that declared ODBC 2 behaviour is let through without a window; for
            // others a prompt without one is refused here. This reads mEnv, so it must stay behind
            // the state check.
            if( ( aWindowHandle == NULL ) && ( aDbc->mEnv->mOdbcVersion != SQL_OV_ODBC2 ) )
            {
                return zllError( ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER,
                                 ZLL_DETAIL_PROMPT_WITHOUT_WINDOW,
                                 aErrorStack );
            }
            /* a negative length other than SQL_NTS, or no string, reads as an empty one */
            if( ( sLength < 0 ) || ( aInConnectionString == NULL ) )
            {
                sLength = 0;
            }
            break;
        default:
            return zllError( ZLE_ERRCODE_INVALID_DRIVER_COMPLETION, ZLL_DETAIL_DRIVER_COMPLETION, aErrorStack );
    }

    if( zlcDriverConnect( aDbc, aWindowHandle, aInConnectionString, (SQLSMALLINT)sLength,
                          aOutConnectionString, aBufferLength, &sOutLength, aDriverCompletion,
                          &sWithInfo, &sNoData, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    if( aStringLength2 != NULL )
    {
        *aStringLength2 = sOutLength;
    }

    if( sWithInfo == STL_TRUE )
    {
        return SQL_SUCCESS_WITH_INFO;
    }

    // The length excludes the terminator, so equality already means a cut: an answer of 100 bytes
    // needs a buffer of 101. The connection is open at this point, hence a warning and not an
    // error. Without a buffer there is nothing to cut and no warning.
    if( ( aOutConnectionString != NULL ) && ( sOutLength >= aBufferLength ) )
    {
        stlPushError( STL_ERROR_LEVEL_WARNING,
                      ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                      ZLL_DETAIL_OUT_STRING_TRUNCATED,
                      aErrorStack );
        return SQL_SUCCESS_WITH_INFO;
    }

    return SQL_SUCCESS;
}

/* A wide argument in the client character set, in the call's region. */
static stlStatus zllNarrowArgument( zlcDbc          * aDbc,
                                    const SQLWCHAR  * aText,
                                    SQLSMALLINT       aLength,
                                    stlChar        ** aNarrow,
                                    SQLSMALLINT     * aNarrowLength,
                                    stlErrorStack   * aErrorStack )
{
    stlChar  * sBuffer = NULL;
    stlInt64   sSize = 0;
    stlInt64   sConverted = 0;

    *aNarrow = NULL;
    *aNarrowLength = 0;

    // A positive length with a null pointer becomes zero, so in SQLConnectW it selects the stored
    // default. A negative length is handed on for the common body to judge.
    if( aText == NULL )
    {
        /* a length without text keeps its meaning for the checks that follow */
        *aNarrowLength = ( aLength < 0 ) ? aLength : 0;
        return STL_SUCCESS;
    }

    STL_TRY( zlvAllocCharBuffer( aText, aLength, aDbc->mClientCharset, &sBuffer, &sSize,
                                 &aDbc->mRegionMem, aErrorStack ) == STL_SUCCESS );
    // Nothing to convert leaves the null pointer and zero length set above, so an empty wide text
    // is treated like one that was not given.
    if( sSize == 0 )
    {
        return STL_SUCCESS;
    }

    STL_TRY( zlvWcharToChar( aText, aLength, aDbc->mClientCharset, sBuffer, sSize,
                             &sConverted, aErrorStack ) == STL_SUCCESS );

    // The narrow length is returned as an SQLSMALLINT, and conversion can lengthen the text: 20000
    // characters of two bytes each make 40000 bytes, beyond the limit of 32767. Without this check
    // the cast below would wrap to a negative length.
    STL_TRY_THROW( sConverted <= STL_INT16_MAX, RAMP_ERR_LENGTH );

    *aNarrow = sBuffer;
    *aNarrowLength = (SQLSMALLINT)sConverted;

    return STL_SUCCESS;

    // Only the length failure is reported here. The two conversion calls received the error stack
    // themselves and go straight to the common exit.
    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* Browsing is not offered; a connected handle is told so first. */
static SQLRETURN zllBrowseConnect( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );

    // The handle is judged before the missing support is reported, so an unusable handle gives
    // SQL_INVALID_HANDLE and not an error record.
    if( aDbc->mState <= ZLC_STATE_C1 )
    {
        return SQL_INVALID_HANDLE;
    }

    // The bound is CONNECTED and not NEED_DATA as in the connect functions, so a handle still
    // waiting for data gets the answer that browsing is not supported.
    if( aDbc->mState >= ZLC_STATE_CONNECTED )
    {
        return zllError( ZLE_ERRCODE_CONNECTION_NAME_IN_USE, ZLL_DETAIL_BROWSE_CONNECTED, aErrorStack );
    }

    return zllError( ZLE_ERRCODE_DRIVER_NOT_SUPPORT_FUNCTION, ZLL_DETAIL_BROWSE_NOT_SUPPORTED, aErrorStack );
}

extern "C" {

SQLRETURN SQL_API SQLConnect( SQLHDBC       ConnectionHandle,
                              SQLCHAR     * ServerName,
                              SQLSMALLINT   NameLength1,
                              SQLCHAR     * UserName,
                              SQLSMALLINT   NameLength2,
                              SQLCHAR     * Authentication,
                              SQLSMALLINT   NameLength3 )
{
    return zllMarkedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        return zllConnect( aDbc, ServerName, NameLength1, UserName, NameLength2,
                           Authentication, NameLength3, aErrorStack );
    } );
}

// Converts the three texts and then runs the same body as SQLConnect, so defaults and errors
// agree. The limits apply to converted bytes: a server name of 100 characters that take two bytes
// each is 200 bytes long and is refused.
SQLRETURN SQL_API SQLConnectW( SQLHDBC       ConnectionHandle,
                               SQLWCHAR    * ServerName,
                               SQLSMALLINT   NameLength1,
                               SQLWCHAR    * UserName,
                               SQLSMALLINT   NameLength2,
                               SQLWCHAR    * Authentication,
                               SQLSMALLINT   NameLength3 )
{
    // The return type is spelled out because the body returns both the integer constant SQL_ERROR
    // and an SQLRETURN, from which the compiler could not deduce a single type.
    return zllMarkedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) -> SQLRETURN {
        stlChar     * sServer = NULL;
        stlChar     * sUser = NULL;
        stlChar     * sPassword = NULL;
        SQLSMALLINT   sServerLength = 0;
        SQLSMALLINT   sUserLength = 0;
        SQLSMALLINT   sPasswordLength = 0;

        // The arguments are converted in order and the first failure stops the rest, so the error
        // stack tells of one argument only.
        if( ( zllNarrowArgument( aDbc, ServerName, NameLength1, &sServer, &sServerLength, aErrorStack )
              != STL_SUCCESS ) ||
            ( zllNarrowArgument( aDbc, UserName, NameLength2, &sUser, &sUserLength, aErrorStack )
              != STL_SUCCESS ) ||
            ( zllNarrowArgument( aDbc, Authentication, NameLength3, &sPassword, &sPasswordLength, aErrorStack )
              != STL_SUCCESS ) )
        {
            // zllConnect normally clears the old diagnostics, but it is not reached on this path,
            // so they are cleared here.
            STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );
            return SQL_ERROR;
        }

        return zllConnect( aDbc, (SQLCHAR *)sServer, sServerLength, (SQLCHAR *)sUser, sUserLength,
                           (SQLCHAR *)sPassword, sPasswordLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLDriverConnect( SQLHDBC        ConnectionHandle,
                                    SQLHWND        WindowHandle,
                                    SQLCHAR      * InConnectionString,
                                    SQLSMALLINT    StringLength1,
                                    SQLCHAR      * OutConnectionString,
                                    SQLSMALLINT    BufferLength,
                                    SQLSMALLINT  * StringLength2Ptr,
                                    SQLUSMALLINT   DriverCompletion )
{
    return zllMarkedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) {
        return zllDriverConnect( aDbc, WindowHandle, InConnectionString, StringLength1,
                                 OutConnectionString, BufferLength, StringLength2Ptr,
                                 DriverCompletion, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLDriverConnectW( SQLHDBC        ConnectionHandle,
                                     SQLHWND        WindowHandle,
                                     SQLWCHAR     * InConnectionString,
                                     SQLSMALLINT    StringLength1,
                                     SQLWCHAR     * OutConnectionString,
                                     SQLSMALLINT    BufferLength,
                                     SQLSMALLINT  * StringLength2Ptr,
                                     SQLUSMALLINT   DriverCompletion )
{
    return zllMarkedCall< zlcDbc >( ConnectionHandle, [&]( zlcDbc * aDbc, stlErrorStack * aErrorStack ) -> SQLRETURN {
        stlChar     * sIn = NULL;
        SQLSMALLINT   sInLength = 0;
        // The answer is first written here in the client character set, because the caller's
        // buffer takes wide characters. Up to 1023 bytes fit; a longer answer draws the truncation
        // warning from zllDriverConnect, whatever the size of the caller's buffer.
        stlChar       sOut[ZLL_OUT_STRING_SIZE];
        SQLSMALLINT   sOutLength = 0;
        stlInt64      sUnits = 0;
        stlBool       sTruncated = STL_FALSE;
        SQLRETURN     sReturn;

        if( zllNarrowArgument( aDbc, InConnectionString, StringLength1, &sIn, &sInLength, aErrorStack )
            != STL_SUCCESS )
        {
            // Stands in for the clearing at the start of zllDriverConnect, which this path does
            // not reach.
            STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );
            return SQL_ERROR;
        }

        // Makes sOut a valid empty string, so that the widening below has terminated text to read
        // even if nothing is written to it.
        sOut[0] = '\0';
        sReturn = zllDriverConnect( aDbc, WindowHandle, (SQLCHAR *)sIn, sInLength,
                                    (SQLCHAR *)sOut, STL_SIZEOF( sOut ), &sOutLength,
                                    DriverCompletion, aErrorStack );

        // Without a connection there is no answer to widen. The caller's buffer and length are
        // left as they were, and the code is passed on unchanged, SQL_INVALID_HANDLE included.
        if( ( sReturn != SQL_SUCCESS ) && ( sReturn != SQL_SUCCESS_WITH_INFO ) )
        {
            return sReturn;
        }

        /* without a buffer nothing is cut: the length alone is asked for */
        if( zlvWidenAnswer( aDbc->mClientCharset, sOut, OutConnectionString,
                            ( OutConnectionString == NULL ) ? STL_INT64_MAX : BufferLength,
                            ZLL_DETAIL_OUT_STRING_TRUNCATED, &sUnits, &sTruncated, aErrorStack ) != STL_SUCCESS )
        {
            return SQL_ERROR;
        }

        // The count is capped at 32767 before the cast, so that it cannot wrap to a negative
        // length.
        if( StringLength2Ptr != NULL )
        {
            *StringLength2Ptr = (SQLSMALLINT)STL_MIN( sUnits, STL_INT16_MAX );
        }

        // A cut in the wide buffer turns plain success into success with information. Otherwise
        // the code from the narrow call stands, so a warning raised there is not lost.
        return ( sTruncated == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : sReturn;
    } );
}

// The arguments other than the handle go unread, because each path through zllBrowseConnect ends
// in a refusal. For the same reason the wide form needs no conversion.
SQLRETURN SQL_API SQLBrowseConnect( SQLHDBC       ConnectionHandle,
                                    SQLCHAR     * InConnectionString,
                                    SQLSMALLINT   StringLength1,
                                    SQLCHAR     * OutConnectionString,
                                    SQLSMALLINT   BufferLength,
                                    SQLSMALLINT * StringLength2Ptr )
{
    (void)InConnectionString;
    (void)StringLength1;
    (void)OutConnectionString;
    (void)BufferLength;
    (void)StringLength2Ptr;

    return zllDirectCall< zlcDbc >( ConnectionHandle, zllBrowseConnect );
}

SQLRETURN SQL_API SQLBrowseConnectW( SQLHDBC       ConnectionHandle,
                                     SQLWCHAR    * InConnectionString,
                                     SQLSMALLINT   StringLength1,
                                     SQLWCHAR    * OutConnectionString,
                                     SQLSMALLINT   BufferLength,
                                     SQLSMALLINT * StringLength2Ptr )
{
    (void)InConnectionString;
    (void)StringLength1;
    (void)OutConnectionString;
    (void)BufferLength;
    (void)StringLength2Ptr;

    return zllDirectCall< zlcDbc >( ConnectionHandle, zllBrowseConnect );
}

// Closes an open connection, provided no transaction is in process. A refusal for an open
// transaction comes before zlcDisconnect is called, so the connection stays usable and the
// application can end the transaction and call again.
SQLRETURN SQL_API SQLDisconnect( SQLHDBC ConnectionHandle )
{
    return zllDirectCall< zlcDbc >( ConnectionHandle, []( zlcDbc * aDbc, stlErrorStack * aErrorStack ) -> SQLRETURN {
        STL_IGNORE( zldDiagClear( SQL_HANDLE_DBC, aDbc, aErrorStack ) );

        // Sorts out the states with nothing to close. Those not named here, NEED_DATA among them,
        // go on to the transaction check and then to zlcDisconnect.
        switch( aDbc->mState )
        {
            case ZLC_STATE_NONE:
            case ZLC_STATE_C1:
                return SQL_INVALID_HANDLE;
            case ZLC_STATE_ALLOCATED:
                return zllError( ZLE_ERRCODE_CONNECTION_NOT_OPEN, ZLL_DETAIL_NOT_OPEN, aErrorStack );
            default:
                break;
        }
        /* an XA branch is a transaction in process, whatever its statements did */
        if( ( aDbc->mState == ZLC_STATE_TRANSACTION ) || ( zloInBranch( aDbc ) == STL_TRUE ) )
        {
            return zllError( ZLE_ERRCODE_INVALID_TRANSACTION_STATE, ZLL_DETAIL_TRANSACTION_OPEN, aErrorStack );
        }

        return ( zlcDisconnect( aDbc, aErrorStack ) == STL_SUCCESS ) ? SQL_SUCCESS : SQL_ERROR;
    } );
}

} /* extern "C" */
