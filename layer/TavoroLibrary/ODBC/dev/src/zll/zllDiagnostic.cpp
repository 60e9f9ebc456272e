/*
 * zllDiagnostic.cpp: SQLGetDiagRec, SQLGetDiagField, SQLError and their
 * wide forms.  Reading diagnostics clears nothing and leaves the return
 * code of the last call as it was.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zllStmtState.h>
#include <zld.h>

/* Whether a handle of this type exists at aHandle. */
static stlBool zllIsDiagHandle( SQLSMALLINT aHandleType, SQLHANDLE aHandle )
{
    // The caller's ODBC handle type is paired with the driver's own tag, and zllIsHandle decides
    // whether the handle is really one of that kind. A type outside the four cases yields
    // STL_FALSE, which the callers turn into SQL_INVALID_HANDLE.
    switch( aHandleType )
    {
        case SQL_HANDLE_ENV:
            return zllIsHandle( aHandle, ZLL_HANDLE_TYPE_ENV );
        case SQL_HANDLE_DBC:
            return zllIsHandle( aHandle, ZLL_HANDLE_TYPE_DBC );
        case SQL_HANDLE_STMT:
            return zllIsHandle( aHandle, ZLL_HANDLE_TYPE_STMT );
        case SQL_HANDLE_DESC:
            return zllIsHandle( aHandle, ZLL_HANDLE_TYPE_DESC );
        default:
            break;
    }

    return STL_FALSE;
}

// Picks the character set handed to the wide readers zldDiagGetRecW and zldDiagGetFieldW. The
// narrow paths never ask for it.
static dtlCharacterSetID zllGetClientCharset( SQLSMALLINT aHandleType, SQLHANDLE aHandle )
{
    zlcDbc * sDbc = zllGetDbc( aHandleType, aHandle );

    // A handle may have no connection behind it, so NULL is an expected answer here and falls back
    // to DTL_SQL_ASCII instead of being dereferenced.
    return ( sDbc == NULL ) ? DTL_SQL_ASCII : sDbc->mClientCharset;
}

/* Under ODBC 2 the HY class reads S1. */
template <typename CHAR>
static void zllMapOdbc2SqlState( SQLSMALLINT aHandleType, SQLHANDLE aHandle, CHAR * aSqlState )
{
    // The NULL test comes first because callers may leave out the state buffer, and the later
    // terms index into it. Only the two class characters change: HY000 becomes S1000, while 08001
    // passes through as it is.
    if( ( aSqlState != NULL ) &&
        ( zllGetOdbcVersion( aHandleType, aHandle ) == SQL_OV_ODBC2 ) &&
        ( aSqlState[0] == 'H' ) && ( aSqlState[1] == 'Y' ) )
    {
        aSqlState[0] = 'S';
        aSqlState[1] = '1';
    }
}

// Reads one record by its number, for both character widths. The arguments and the handle are
// checked first, then the connection lock is taken, and the area is looked at only under that
// lock. The record number comes from the caller, so unlike zllErrorCommon this needs no cursor and
// the same record can be asked for repeatedly.
template <typename CHAR>
static SQLRETURN zllGetDiagRecCommon( SQLSMALLINT   aHandleType,
                                      SQLHANDLE     aHandle,
                                      SQLSMALLINT   aRecNumber,
                                      CHAR        * aSqlState,
                                      SQLINTEGER  * aNativeError,
                                      CHAR        * aMessageText,
                                      SQLSMALLINT   aBufferLength,
                                      SQLSMALLINT * aTextLength )
{
    stlErrorStack   sErrorStack;
    zldDiag       * sDiag;
    SQLSMALLINT     sLength = 0;
    stlStatus       sStatus;

    STL_INIT_ERROR_STACK( &sErrorStack );

    if( aHandle == NULL )
    {
        return SQL_INVALID_HANDLE;
    }
    // Record numbers start at 1. This test runs before the handle is looked up, so a record number
    // of 0 on a handle of the wrong kind gives SQL_ERROR, not SQL_INVALID_HANDLE.
    if( ( aRecNumber <= 0 ) || ( aBufferLength < 0 ) )
    {
        return SQL_ERROR;
    }
    // This has to stay ahead of the lock and the area lookup, since both work from the handle as
    // if it were a live object of the stated type.
    if( zllIsDiagHandle( aHandleType, aHandle ) == STL_FALSE )
    {
        return SQL_INVALID_HANDLE;
    }

    /* another thread's call on the connection may be clearing or filling the area */
    zllApiLockGuard sLock( zllGetDbc( aHandleType, aHandle ) );

    sDiag = zldDiagGetArea( aHandleType, aHandle );
    // With two records in the area, numbers 1 and 2 are answered and 3 gives SQL_NO_DATA. An
    // application can therefore count upwards until it sees that code. None of the output
    // arguments has been written at this point.
    if( aRecNumber > sDiag->mRecCount )
    {
        return SQL_NO_DATA;
    }

    {
        // The mark lives only for this inner block, so it ends right after the read and while the
        // connection lock, declared in the outer scope, is still held. Nothing that relies on
        // region memory taken during the read may be used past the block.
        stlRegionMarkGuard sMark( &sDiag->mRegionMem, STL_TRUE );

        // The choice must be made at compile time: the branch not taken is never instantiated, so
        // the SQLWCHAR pointers need not fit the narrow reader's parameters. An ordinary if would
        // have to compile both calls for both widths.
        if constexpr( sizeof( CHAR ) == 1 )
        {
            sStatus = zldDiagGetRec( sDiag, aRecNumber, aSqlState, aNativeError,
                                     aMessageText, aBufferLength, &sLength );
        }
        else
        {
            sStatus = zldDiagGetRecW( sDiag, aRecNumber, zllGetClientCharset( aHandleType, aHandle ),
                                      aSqlState, aNativeError, aMessageText, aBufferLength,
                                      &sLength, &sErrorStack );
        }
    }

    // Whatever the wide reader put on sErrorStack goes no further than this function. The caller
    // sees only SQL_ERROR, and no new record is added here for the failure.
    if( sStatus != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The mapping is applied to the caller's copy after the read, so the stored record keeps its
    // HY state and the ODBC version is consulted on each call.
    zllMapOdbc2SqlState( aHandleType, aHandle, aSqlState );

    if( aTextLength != NULL )
    {
        *aTextLength = sLength;
    }

    // Equality counts as truncation because the terminator needs a place too: a 40-character
    // message in a buffer of 40 gives SQL_SUCCESS_WITH_INFO, in a buffer of 41 SQL_SUCCESS. A
    // buffer length of 0 meets the test even for an empty message.
    return ( sLength >= aBufferLength ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

/* The fields of the header that only a statement's area carries. */
static stlBool zllIsStatementHeaderField( SQLSMALLINT aDiagIdentifier )
{
    // These four are refused with SQL_ERROR on any other handle type by zllGetDiagFieldCommon.
    switch( aDiagIdentifier )
    {
        case SQL_DIAG_ROW_COUNT:
        case SQL_DIAG_DYNAMIC_FUNCTION:
        case SQL_DIAG_DYNAMIC_FUNCTION_CODE:
        case SQL_DIAG_CURSOR_ROW_COUNT:
            return STL_TRUE;
        default:
            break;
    }

    return STL_FALSE;
}

// The return code and the record count belong to the header of every handle type; the rest are the
// statement-only fields. An identifier that neither this nor zllIsRecordField accepts is rejected
// as unknown.
static stlBool zllIsHeaderField( SQLSMALLINT aDiagIdentifier )
{
    return ( ( aDiagIdentifier == SQL_DIAG_RETURNCODE ) ||
             ( aDiagIdentifier == SQL_DIAG_NUMBER ) ||
             ( zllIsStatementHeaderField( aDiagIdentifier ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
}

// Fields that belong to a single record. For these the record number must lie between 1 and the
// area's record count; for header fields no such range is checked.
static stlBool zllIsRecordField( SQLSMALLINT aDiagIdentifier )
{
    switch( aDiagIdentifier )
    {
        case SQL_DIAG_SQLSTATE:
        case SQL_DIAG_NATIVE:
        case SQL_DIAG_MESSAGE_TEXT:
        case SQL_DIAG_CLASS_ORIGIN:
        case SQL_DIAG_SUBCLASS_ORIGIN:
        case SQL_DIAG_CONNECTION_NAME:
        case SQL_DIAG_SERVER_NAME:
        case SQL_DIAG_ROW_NUMBER:
        case SQL_DIAG_COLUMN_NUMBER:
            return STL_TRUE;
        default:
            break;
    }

    return STL_FALSE;
}

// Reads one header or record field. The order of the checks decides which code wins when several
// things are wrong: handle, then statement state, then identifier, record number, buffer length
// and handle type, and last whether the record exists.
template <typename CHAR>
static SQLRETURN zllGetDiagFieldCommon( SQLSMALLINT   aHandleType,
                                        SQLHANDLE     aHandle,
                                        SQLSMALLINT   aRecNumber,
                                        SQLSMALLINT   aDiagIdentifier,
                                        SQLPOINTER    aDiagInfoPtr,
                                        SQLSMALLINT   aBufferLength,
                                        SQLSMALLINT * aStringLength )
{
    stlErrorStack   sErrorStack;
    zldDiag       * sDiag;
    zlsStmt       * sStmt;
    SQLSMALLINT     sLength = 0;
    stlStatus       sStatus;
    // Text fields are the only ones for which the buffer length is validated and truncation is
    // reported; for the others the caller may pass any length.
    stlBool         sIsText = zldDiagIsTextField( aDiagIdentifier );
    SQLRETURN       sReturn;

    STL_INIT_ERROR_STACK( &sErrorStack );

    if( aHandle == NULL )
    {
        return SQL_INVALID_HANDLE;
    }
    if( zllIsDiagHandle( aHandleType, aHandle ) == STL_FALSE )
    {
        return SQL_INVALID_HANDLE;
    }

    /* another thread's call on the connection may be clearing or filling the area */
    zllApiLockGuard sLock( zllGetDbc( aHandleType, aHandle ) );

    // The state check applies to statements alone and runs under the lock, so the state cannot be
    // judged while another call holding that lock is changing it.
    if( aHandleType == SQL_HANDLE_STMT )
    {
        sStmt = (zlsStmt *)aHandle;
        /* the row count is defined only after an execution */
        sReturn = zllCheckStmtState( sStmt,
                                     ( aDiagIdentifier == SQL_DIAG_ROW_COUNT ) ? ZLL_FUNC_GET_DIAG_ROW_COUNT
                                                                               : ZLL_FUNC_GET_DIAG_FIELD,
                                     &sErrorStack );
        // The state check's own return code is handed back unchanged, before the identifier has
        // been looked at.
        if( sReturn != SQL_SUCCESS )
        {
            return sReturn;
        }
    }

    if( ( zllIsRecordField( aDiagIdentifier ) == STL_FALSE ) &&
        ( zllIsHeaderField( aDiagIdentifier ) == STL_FALSE ) )
    {
        return SQL_ERROR;
    }
    // A record number of 0 or less is an error for a record field, whereas a number beyond the
    // last record is merely SQL_NO_DATA further down.
    if( ( zllIsRecordField( aDiagIdentifier ) == STL_TRUE ) && ( aRecNumber < 1 ) )
    {
        return SQL_ERROR;
    }
    if( ( sIsText == STL_TRUE ) && ( aBufferLength < 0 ) )
    {
        return SQL_ERROR;
    }
    if( ( zllIsStatementHeaderField( aDiagIdentifier ) == STL_TRUE ) && ( aHandleType != SQL_HANDLE_STMT ) )
    {
        return SQL_ERROR;
    }

    sDiag = zldDiagGetArea( aHandleType, aHandle );

    // Header fields skip this test, so SQL_DIAG_NUMBER can still be read when the area holds no
    // records at all.
    if( ( zllIsRecordField( aDiagIdentifier ) == STL_TRUE ) && ( aRecNumber > sDiag->mRecCount ) )
    {
        return SQL_NO_DATA;
    }

    {
        stlRegionMarkGuard sMark( &sDiag->mRegionMem, STL_TRUE );

        if constexpr( sizeof( CHAR ) == 1 )
        {
            sStatus = zldDiagGetField( sDiag, aRecNumber, aDiagIdentifier, aDiagInfoPtr,
                                       aBufferLength, &sLength );
        }
        else
        {
            sStatus = zldDiagGetFieldW( sDiag, aRecNumber, zllGetClientCharset( aHandleType, aHandle ),
                                        aDiagIdentifier, aDiagInfoPtr, aBufferLength, &sLength,
                                        &sErrorStack );
        }
    }

    if( sStatus != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    if( aStringLength != NULL )
    {
        *aStringLength = sLength;
    }

    // The threshold is in bytes and asks for room for more than the two class characters. For
    // SQLCHAR a buffer of 3 is mapped and one of 2 is not, which keeps the mapping from reading a
    // second character that a tiny buffer does not hold.
    if( ( aDiagIdentifier == SQL_DIAG_SQLSTATE ) &&
        ( aBufferLength > (SQLSMALLINT)( 2 * sizeof( CHAR ) ) ) )
    {
        zllMapOdbc2SqlState( aHandleType, aHandle, (CHAR *)aDiagInfoPtr );
    }

    // For fields that are not text, sLength is no measure of truncation, so they skip the
    // comparison and finish with SQL_SUCCESS.
    if( ( sIsText == STL_TRUE ) && ( sLength >= aBufferLength ) )
    {
        return SQL_SUCCESS_WITH_INFO;
    }

    return SQL_SUCCESS;
}

// Walks through the records one per call, with the position kept in the area's mReadCursor. The
// narrow and wide forms share that position, so mixing SQLError and SQLErrorW on one handle
// continues the same walk.
template <typename CHAR>
static SQLRETURN zllErrorCommon( SQLHENV       aEnvironmentHandle,
                                 SQLHDBC       aConnectionHandle,
                                 SQLHSTMT      aStatementHandle,
                                 CHAR        * aSqlState,
                                 SQLINTEGER  * aNativeError,
                                 CHAR        * aMessageText,
                                 SQLSMALLINT   aBufferLength,
                                 SQLSMALLINT * aTextLength )
{
    stlErrorStack   sErrorStack;
    SQLSMALLINT     sHandleType;
    SQLHANDLE       sHandle;
    zldDiag       * sDiag;
    SQLSMALLINT     sLength = 0;
    stlStatus       sStatus;

    STL_INIT_ERROR_STACK( &sErrorStack );

    // A negative length is turned away before the cursor moves, so such a call uses up no record.
    if( aBufferLength < 0 )
    {
        return SQL_ERROR;
    }

    // The statement wins over the connection, and the connection over the environment. Only NULL
    // passes the choice on: a statement handle that fails the check below gives SQL_INVALID_HANDLE
    // even if a valid connection was supplied as well.
    if( aStatementHandle != NULL )
    {
        sHandleType = SQL_HANDLE_STMT;
        sHandle = aStatementHandle;
    }
    else if( aConnectionHandle != NULL )
    {
        sHandleType = SQL_HANDLE_DBC;
        sHandle = aConnectionHandle;
    }
    else if( aEnvironmentHandle != NULL )
    {
        sHandleType = SQL_HANDLE_ENV;
        sHandle = aEnvironmentHandle;
    }
    else
    {
        return SQL_INVALID_HANDLE;
    }

    if( zllIsDiagHandle( sHandleType, sHandle ) == STL_FALSE )
    {
        return SQL_INVALID_HANDLE;
    }

    // The lock also covers the cursor, which is tested, advanced and then used as the record
    // number. Two threads doing that at once could skip or repeat a record.
    zllApiLockGuard sLock( zllGetDbc( sHandleType, sHandle ) );

    sDiag = zldDiagGetArea( sHandleType, sHandle );

    /* the cursor stops one past the last record, however often it is called */
    if( sDiag->mReadCursor <= sDiag->mRecCount )
    {
        sDiag->mReadCursor++;
    }
    // With two records and a cursor at 0, successive calls move it to 1, 2 and 3. The first two
    // return records, the third gives SQL_NO_DATA, and later calls leave it at 3.
    if( sDiag->mReadCursor > sDiag->mRecCount )
    {
        return SQL_NO_DATA;
    }

    if constexpr( sizeof( CHAR ) == 1 )
    {
        sStatus = zldDiagGetRec( sDiag, sDiag->mReadCursor, aSqlState, aNativeError,
                                 aMessageText, aBufferLength, &sLength );
    }
    else
    {
        stlRegionMarkGuard sMark( &sDiag->mRegionMem, STL_TRUE );

        sStatus = zldDiagGetRecW( sDiag, sDiag->mReadCursor, zllGetClientCharset( sHandleType, sHandle ),
                                  aSqlState, aNativeError, aMessageText, aBufferLength,
                                  &sLength, &sErrorStack );
    }

    if( sStatus != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    zllMapOdbc2SqlState( sHandleType, sHandle, aSqlState );

    if( aTextLength != NULL )
    {
        *aTextLength = sLength;
    }

    // The cursor has already moved on, so a message cut short here is not offered again by the
    // next call; SQLGetDiagRec can still fetch it by number.
    return ( sLength >= aBufferLength ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

extern "C" {

/* Not on the entry frame: it takes any kind of handle, and finishing would replace the records it reads. */
SQLRETURN SQL_API SQLGetDiagRec( SQLSMALLINT   HandleType,
                                 SQLHANDLE     Handle,
                                 SQLSMALLINT   RecNumber,
                                 SQLCHAR     * Sqlstate,
                                 SQLINTEGER  * NativeError,
                                 SQLCHAR     * MessageText,
                                 SQLSMALLINT   BufferLength,
                                 SQLSMALLINT * TextLength )
{
    return zllGetDiagRecCommon<SQLCHAR>( HandleType, Handle, RecNumber, Sqlstate, NativeError,
                                         MessageText, BufferLength, TextLength );
}

/* Not on the entry frame: it takes any kind of handle, and finishing would replace the records it reads. */
SQLRETURN SQL_API SQLGetDiagRecW( SQLSMALLINT   HandleType,
                                  SQLHANDLE     Handle,
                                  SQLSMALLINT   RecNumber,
                                  SQLWCHAR    * Sqlstate,
                                  SQLINTEGER  * NativeError,
                                  SQLWCHAR    * MessageText,
                                  SQLSMALLINT   BufferLength,
                                  SQLSMALLINT * TextLength )
{
    // The template argument alone selects the wide path; BufferLength is passed on unscaled.
    return zllGetDiagRecCommon<SQLWCHAR>( HandleType, Handle, RecNumber, Sqlstate, NativeError,
                                          MessageText, BufferLength, TextLength );
}

/* Not on the entry frame: it takes any kind of handle, and finishing would replace the records it reads. */
SQLRETURN SQL_API SQLGetDiagField( SQLSMALLINT   HandleType,
                                   SQLHANDLE     Handle,
                                   SQLSMALLINT   RecNumber,
                                   SQLSMALLINT   DiagIdentifier,
                                   SQLPOINTER    DiagInfo,
                                   SQLSMALLINT   BufferLength,
                                   SQLSMALLINT * StringLength )
{
    return zllGetDiagFieldCommon<SQLCHAR>( HandleType, Handle, RecNumber, DiagIdentifier,
                                           DiagInfo, BufferLength, StringLength );
}

/* Not on the entry frame: it takes any kind of handle, and finishing would replace the records it reads. */
SQLRETURN SQL_API SQLGetDiagFieldW( SQLSMALLINT   HandleType,
                                    SQLHANDLE     Handle,
                                    SQLSMALLINT   RecNumber,
                                    SQLSMALLINT   DiagIdentifier,
                                    SQLPOINTER    DiagInfo,
                                    SQLSMALLINT   BufferLength,
                                    SQLSMALLINT * StringLength )
{
    // DiagInfo is an untyped pointer, so the character type cannot be deduced and has to be named
    // here.
    return zllGetDiagFieldCommon<SQLWCHAR>( HandleType, Handle, RecNumber, DiagIdentifier,
                                            DiagInfo, BufferLength, StringLength );
}

/* Not on the entry frame: it reads the most specific of three handles, and finishing would replace its records. */
SQLRETURN SQL_API SQLError( SQLHENV       EnvironmentHandle,
                            SQLHDBC       ConnectionHandle,
                            SQLHSTMT      StatementHandle,
                            SQLCHAR     * Sqlstate,
                            SQLINTEGER  * NativeError,
                            SQLCHAR     * MessageText,
                            SQLSMALLINT   BufferLength,
                            SQLSMALLINT * TextLength )
{
    return zllErrorCommon<SQLCHAR>( EnvironmentHandle, ConnectionHandle, StatementHandle,
                                    Sqlstate, NativeError, MessageText, BufferLength, TextLength );
}

/* Not on the entry frame: it reads the most specific of three handles, and finishing would replace its records. */
SQLRETURN SQL_API SQLErrorW( SQLHENV       EnvironmentHandle,
                             SQLHDBC       ConnectionHandle,
                             SQLHSTMT      StatementHandle,
                             SQLWCHAR    * Sqlstate,
                             SQLINTEGER  * NativeError,
                             SQLWCHAR    * MessageText,
                             SQLSMALLINT   BufferLength,
                             SQLSMALLINT * TextLength )
{
    return zllErrorCommon<SQLWCHAR>( EnvironmentHandle, ConnectionHandle, StatementHandle,
                                     Sqlstate, NativeError, MessageText, BufferLength, TextLength );
}

} /* extern "C" */
