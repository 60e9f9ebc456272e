/*
 * zldDiag.cpp: a handle's diagnostic area: records made from a call's
 * error stack, and the readers behind SQLGetDiagRec, SQLGetDiagField and
 * SQLError.
 */
#include <zlDef.h>
#include <zld.h>
#include <zlv.h>

// The code keeps one diagnostic area inside each environment, connection, statement and descriptor
// handle: a header (return code, record count, row counts, statement kind) plus a ring of records.
// zldDiagInit must run before anything else, since it creates the region allocator that holds the
// records and the texts copied here; zldDiagClear gives all of that back at once, and zldDiagFini
// ends it. During a call errors gather on an error stack, and zldDiagAdds drains that stack into
// records under the area's lock. The readers then find a record by its number and copy fields out,
// either in the client's bytes or, in the W forms, as UTF-16.
static const stlChar gZldEmptyText[] = "";

#define ZLD_ORIGIN_ISO  "ISO 9075"
#define ZLD_ORIGIN_ODBC "ODBC 3.0"

/* SQLSTATEs defined by ODBC rather than by the SQL standard. */
static const stlChar * const gZldOdbcSqlStates[] =
{
    "01S00", "01S02", "01S06", "01S07", "07S01", "08S01", "21S01", "21S02",
    "25S01", "25S02", "25S03", "42S01", "42S02", "42S11", "42S12", "42S21",
    "42S22", "HY095", "HY097", "HY098", "HY099", "HY100", "HY101", "HY105",
    "HY107", "HY109", "HY110", "HY111", "HYT00", "HYT01",
    "IM001", "IM002", "IM003", "IM004", "IM005", "IM006", "IM007", "IM008",
    "IM009", "IM010", "IM011", "IM012"
};

/* Statement kinds of the server's Prepare and ExecDirect results. */
typedef struct zldDynamicFunction
{
    // The number SQL_DIAG_DYNAMIC_FUNCTION_CODE reports, which is not the server's statement kind.
    // It can be negative, as for the two index statements, so the sign cannot serve as an "unset"
    // mark.
    stlInt32        mCode;
    const stlChar * mText;
} zldDynamicFunction;

// The server's statement kind is the index into this table, so the order is part of the contract:
// inserting or removing an entry in the middle shifts the meaning of every kind after it. Kind 25,
// for example, gives code 50 and "INSERT". The numbers in the margin are there to check positions.
static const zldDynamicFunction gZldDynamicFunctions[] =
{
    {  3, "ALTER DOMAIN" },             /* 0 */
    {  4, "ALTER TABLE" },
    {  7, "CALL" },
    {  6, "CREATE ASSERTION" },
    {  8, "CREATE CHARACTER SET" },
    { 10, "CREATE COLLATION" },         /* 5 */
    { 23, "CREATE DOMAIN" },
    { -1, "CREATE INDEX" },
    { 64, "CREATE SCHEMA" },
    { 77, "CREATE TABLE" },
    { 79, "CREATE TRANSLATION" },       /* 10 */
    { 84, "CREATE VIEW" },
    { 19, "DELETE WHERE" },
    { 24, "DROP ASSERTION" },
    { 25, "DROP CHARACTER SET" },
    { 26, "DROP COLLATION" },           /* 15 */
    { 27, "DROP DOMAIN" },
    { -2, "DROP INDEX" },
    { 31, "DROP SCHEMA" },
    { 32, "DROP TABLE" },
    { 33, "DROP TRANSLATION" },         /* 20 */
    { 36, "DROP VIEW" },
    { 38, "DYNAMIC DELETE CURSOR" },
    { 81, "DYNAMIC UPDATE CURSOR" },
    { 48, "GRANT" },
    { 50, "INSERT" },                   /* 25 */
    { 59, "REVOKE" },
    { 85, "SELECT CURSOR" },
    { 82, "UPDATE WHERE" }              /* 28 */
};

// Finds the area embedded in a handle by casting the handle according to its type, so the type
// must match the real object. The area lives exactly as long as its handle and is not freed on its
// own. The callers here use the result without testing it, which makes one of the four handle
// types a precondition.
zldDiag * zldDiagGetArea( SQLSMALLINT aHandleType, void * aHandle )
{
    switch( aHandleType )
    {
        case SQL_HANDLE_ENV:
            return &( (zlnEnv *)aHandle )->mDiag;
        case SQL_HANDLE_DBC:
            return &( (zlcDbc *)aHandle )->mDiag;
        case SQL_HANDLE_STMT:
            return &( (zlsStmt *)aHandle )->mDiag;
        case SQL_HANDLE_DESC:
            return &( (zldDesc *)aHandle )->mDiag;
        default:
            break;
    }

    STL_ASSERT( aHandleType >= SQL_HANDLE_ENV && aHandleType <= SQL_HANDLE_DESC );

    return NULL;
}

// Puts the header back to its initial values and makes the ring empty by forgetting its records.
// It frees nothing: the records' memory belongs to the region, which the caller has to create,
// clear or destroy itself. The lock and the region are left untouched.
static void zldDiagReset( zldDiag * aDiag )
{
    zllRingInit( &aDiag->mRecRing, STL_OFFSETOF( zldDiagRec, mLink ) );
    aDiag->mDynamicFunction = gZldEmptyText;
    aDiag->mReturnCode = SQL_SUCCESS;
    aDiag->mReadCursor = 0;
    aDiag->mDynamicFunctionCode = 0;
    aDiag->mRecCount = 0;
    aDiag->mRowCount = 0;
    // Minus one stands for a cursor row count that has not been set, so that it differs from a
    // result of zero rows.
    aDiag->mCursorRowCount = -1;
}

stlStatus zldDiagInit( SQLSMALLINT aHandleType, void * aHandle, stlErrorStack * aErrorStack )
{
    zldDiag * sDiag = zldDiagGetArea( aHandleType, aHandle );

    STL_TRY( stlCreateRegionAllocator( &sDiag->mRegionMem,
                                       ZLD_DIAG_REGION_CHUNK_SIZE,
                                       ZLD_DIAG_REGION_CHUNK_SIZE,
                                       aErrorStack ) == STL_SUCCESS );

    // The lock word needs a defined value before the first acquire. zldDiagReset does not set it,
    // because it also runs on areas already in use.
    sDiag->mLock = ZLL_LOCK_FREE;
    zldDiagReset( sDiag );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zldDiagFini( SQLSMALLINT aHandleType, void * aHandle, stlErrorStack * aErrorStack )
{
    zldDiag * sDiag = zldDiagGetArea( aHandleType, aHandle );

    (void)aErrorStack;

    // The records lie in the region, so after this the ring's links point to released memory; the
    // reset that follows drops them. The area then has no allocator, and needs zldDiagInit again
    // before it can take records.
    STL_IGNORE( stlDestroyRegionAllocator( &sDiag->mRegionMem ) );
    zldDiagReset( sDiag );

    return STL_SUCCESS;
}

/*
 * An area without records is left as it is, so the return code and
 * counts of an earlier call stay readable until records are cleared.
 */
stlStatus zldDiagClear( SQLSMALLINT aHandleType, void * aHandle, stlErrorStack * aErrorStack )
{
    zldDiag * sDiag = zldDiagGetArea( aHandleType, aHandle );
    stlBool   sLocked = STL_FALSE;

    (void)aErrorStack;

    if( zllRingIsEmpty( &sDiag->mRecRing ) == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    zllAcquireBusyLock( &sDiag->mLock );
    sLocked = STL_TRUE;

    STL_TRY( stlClearRegionMem( &sDiag->mRegionMem ) == STL_SUCCESS );
    // The links still lead into the memory just cleared, so the ring has to be emptied before the
    // lock is released; otherwise the next thread to take the lock would walk or extend a ring of
    // dead records.
    zllRingInit( &sDiag->mRecRing, STL_OFFSETOF( zldDiagRec, mLink ) );

    // The flag is dropped together with the lock, so that the cleanup after STL_FINISH releases it
    // only when a step failed while it was held.
    sLocked = STL_FALSE;
    zllReleaseLock( &sDiag->mLock );

    zldDiagReset( sDiag );

    return STL_SUCCESS;

    STL_FINISH;

    if( sLocked == STL_TRUE )
    {
        zllReleaseLock( &sDiag->mLock );
    }

    return STL_FAILURE;
}

/*
 * An environment's area is shared by every thread allocating connections
 * on it, so the return code is stored under the area's lock.
 */
void zldDiagSetRetCode( SQLSMALLINT aHandleType, void * aHandle, SQLRETURN aReturnCode )
{
    zldDiag * sDiag = zldDiagGetArea( aHandleType, aHandle );

    zllAcquireBusyLock( &sDiag->mLock );
    sDiag->mReturnCode = aReturnCode;
    zllReleaseLock( &sDiag->mLock );
}

void zldDiagSetRowCount( zldDiag * aDiag, stlInt64 aRowCount )
{
    aDiag->mRowCount = aRowCount;
}

void zldDiagSetCursorRowCount( zldDiag * aDiag, stlInt64 aCursorRowCount )
{
    aDiag->mCursorRowCount = aCursorRowCount;
}

// Translates the server's statement kind into the ODBC code and text by using it as a table index.
// A kind outside 0 to 28 resets both fields instead of reading past the table. The text is stored
// as a pointer, which is enough because the table is static.
void zldDiagSetDynamicFunctionCode( zldDiag * aDiag, stlInt32 aStatementKind )
{
    stlInt32 sCount = STL_SIZEOF( gZldDynamicFunctions ) / STL_SIZEOF( gZldDynamicFunctions[0] );

    if( ( aStatementKind >= 0 ) && ( aStatementKind < sCount ) )
    {
        aDiag->mDynamicFunctionCode = gZldDynamicFunctions[aStatementKind].mCode;
        aDiag->mDynamicFunction = gZldDynamicFunctions[aStatementKind].mText;
    }
    else
    {
        aDiag->mDynamicFunctionCode = 0;
        aDiag->mDynamicFunction = gZldEmptyText;
    }
}

// Searches the list of ODBC-defined states one by one; a state that is not listed counts as one of
// the SQL standard. "IM002" is in the list and gives "ODBC 3.0", while "42000" is not and gives
// "ISO 9075".
static const stlChar * zldDiagGetOrigin( const stlChar * aSqlState )
{
    for( const stlChar * sState : gZldOdbcSqlStates )
    {
        if( stlStrcmp( sState, aSqlState ) == 0 )
        {
            return ZLD_ORIGIN_ODBC;
        }
    }

    return ZLD_ORIGIN_ISO;
}

// Duplicates a text, terminator included, into the area's region. The record then no longer
// depends on the source, and the copy goes away with the record when the region is cleared, so
// nobody frees it singly. zldDiagAdds calls this with the area's lock held.
static stlStatus zldDiagCopyText( zldDiag        * aDiag,
                                  const stlChar  * aText,
                                  const stlChar ** aCopy,
                                  stlErrorStack  * aErrorStack )
{
    stlChar * sCopy = NULL;
    stlInt64  sLength = stlStrlen( aText );

    STL_TRY( stlAllocRegionMem( &aDiag->mRegionMem,
                                (stlInt32)( sLength + 1 ),
                                (void **)&sCopy,
                                aErrorStack ) == STL_SUCCESS );
    stlMemmove( sCopy, aText, sLength + 1 );
    *aCopy = sCopy;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Empties the call's error stack into records of the handle, newest entry
 * first, so record 1 is the call's latest error.  As ODBC orders them,
 * the records that belong to no row come before those of a row (the
 * diagnostics of an array's rows are made while it runs, the call's own
 * once it ended).
 */
stlStatus zldDiagAdds( SQLSMALLINT     aHandleType,
                       void          * aHandle,
                       stlInt64        aRowNumber,
                       stlInt32        aColumnNumber,
                       stlErrorStack * aErrorStack )
{
    zldDiag             * sDiag = zldDiagGetArea( aHandleType, aHandle );
    zlcDbc              * sDbc = NULL;
    zlsStmt             * sStmt = NULL;
    zlcConvertErrorFunc   sBuilder = zlvNonConvertError;
    stlErrorData        * sErrorData;
    zldDiagRec          * sLast;
    zldDiagRec          * sRec = NULL;
    zldDiagRec          * sFirstOfARow = NULL;
    // Errors raised while a record is being built go to a stack of their own. On aErrorStack the
    // loop that drains it would pop them as though they were errors of the call.
    stlErrorStack         sLocalStack;
    stlBool               sLocked = STL_FALSE;

    STL_INIT_ERROR_STACK( &sLocalStack );

    switch( aHandleType )
    {
        case SQL_HANDLE_DBC:
            sDbc = (zlcDbc *)aHandle;
            break;
        case SQL_HANDLE_STMT:
            sStmt = (zlsStmt *)aHandle;
            sDbc = sStmt->mDbc;
            break;
        case SQL_HANDLE_DESC:
            sStmt = ( (zldDesc *)aHandle )->mStmt;
            sDbc = sStmt->mDbc;
            break;
        default:
            break;
    }

    // Errors of a statement or descriptor are built with the conversion function chosen for its
    // connection. Environment and connection handles have no statement to pass along and keep
    // zlvNonConvertError.
    if( ( sStmt != NULL ) && ( sDbc != NULL ) )
    {
        sBuilder = sDbc->mConvertFuncVector.mConvertErrorFunc;
    }

    // With nothing to report the area is left alone and the lock is not taken.
    if( stlGetLastErrorData( aErrorStack ) == NULL )
    {
        return STL_SUCCESS;
    }

    zllAcquireBusyLock( &sDiag->mLock );
    sLocked = STL_TRUE;

    // Numbers below 1 belong to no row; ODBC uses -1 for "no row number" and -2 for "unknown".
    // Such records must stand ahead of row records already in the ring, so the first of those is
    // looked up once as the insertion point.
    if( aRowNumber < 1 )
    {
        ZLL_RING_FOREACH( &sDiag->mRecRing, zldDiagRec, sRec )
        {
            if( sRec->mRowNumber >= 1 )
            {
                sFirstOfARow = sRec;
                break;
            }
        }
        sRec = NULL;
    }

    while( ( sErrorData = stlPopError( aErrorStack ) ) != NULL )
    {
        stlChar sSqlState[ZLD_SQLSTATE_SIZE];

        // The SQLSTATE is made from the external error code, whereas the native error stored
        // below, and compared for duplicates, is the server's or driver's own mErrorCode.
        stlMakeSqlState( stlGetExternalErrorCode( sErrorData ), sSqlState );

        // 08S01 is ODBC's state for a communication link failure. The connection is marked before
        // the duplicate test below, so the mark is set even when the entry itself yields no new
        // record. An environment has no connection to mark.
        if( ( sDbc != NULL ) && ( stlStrcmp( sSqlState, "08S01" ) == 0 ) )
        {
            sDbc->mBroken = STL_TRUE;
        }

        // Skips an entry that repeats the native error of the ring's last record. If either side
        // has a negative row number the code alone decides; otherwise row and column must match
        // too. With a last record of row 3, column 1, the same code for row 4 is kept, but for row
        // -1 it is dropped. The entry is already popped, so skipping it consumes it.
        sLast = (zldDiagRec *)zllRingGetLast( &sDiag->mRecRing );
        if( ( sLast != NULL ) &&
            ( sLast->mNativeError == sErrorData->mErrorCode ) &&
            ( ( aRowNumber < 0 ) ||
              ( sLast->mRowNumber < 0 ) ||
              ( ( sLast->mRowNumber == aRowNumber ) && ( sLast->mColumnNumber == aColumnNumber ) ) ) )
        {
            continue;
        }

        STL_TRY( stlAllocRegionMem( &sDiag->mRegionMem,
                                    STL_SIZEOF( zldDiagRec ),
                                    (void **)&sRec,
                                    &sLocalStack ) == STL_SUCCESS );
        stlMemset( sRec, 0, STL_SIZEOF( zldDiagRec ) );

        // The memset left these pointers NULL. They get a valid static text because the readers
        // measure and copy them without a null test, and a connection or server name is filled in
        // below only for some handles.
        sRec->mConnectionName = gZldEmptyText;
        sRec->mMessageText = gZldEmptyText;
        sRec->mServerName = gZldEmptyText;
        sRec->mRowNumber = aRowNumber;
        sRec->mColumnNumber = aColumnNumber;
        sRec->mNativeError = sErrorData->mErrorCode;
        stlStrcpy( sRec->mSqlState, sSqlState );
        stlStrcpy( sRec->mClassOrigin, zldDiagGetOrigin( sSqlState ) );
        stlStrcpy( sRec->mSubclassOrigin, sRec->mClassOrigin );

        // The builder gets the area as well as the record. It runs before the record is linked, so
        // a failure here leaves no half-filled record in the ring.
        STL_TRY( sBuilder( sStmt, sErrorData, NULL, sDiag, sRec, &sLocalStack ) == STL_SUCCESS );

        // The data source name serves as the server name. A connection's record uses the same copy
        // as its connection name too, a statement's record sets only the server name, and records
        // of the other handle types keep the initial text.
        if( ( sDbc != NULL ) && ( sDbc->mDsnName != NULL ) )
        {
            if( aHandleType == SQL_HANDLE_DBC )
            {
                STL_TRY( zldDiagCopyText( sDiag, sDbc->mDsnName, &sRec->mServerName, &sLocalStack )
                         == STL_SUCCESS );
                sRec->mConnectionName = sRec->mServerName;
            }
            else if( aHandleType == SQL_HANDLE_STMT )
            {
                STL_TRY( zldDiagCopyText( sDiag, sDbc->mDsnName, &sRec->mServerName, &sLocalStack )
                         == STL_SUCCESS );
            }
        }

        // The insertion point stays fixed while the stack is drained, so entries keep their popped
        // order. With a ring of R1, R2 for two rows and popped entries A, then B, the result is A,
        // B, R1, R2.
        if( sFirstOfARow == NULL )
        {
            zllRingAddLast( &sDiag->mRecRing, sRec );
        }
        else
        {
            zllRingAddBefore( &sDiag->mRecRing, sFirstOfARow, sRec );
        }
        // Counted only once the record is linked, so SQL_DIAG_NUMBER agrees with the ring even if
        // a later entry fails.
        sDiag->mRecCount++;
    }

    sLocked = STL_FALSE;
    zllReleaseLock( &sDiag->mLock );

    return STL_SUCCESS;

    // Records already linked by this call stay in the area, while entries not yet popped remain on
    // aErrorStack. Memory taken for the failed record stays in the region until the next clear.
    STL_FINISH;

    if( sLocked == STL_TRUE )
    {
        zllReleaseLock( &sDiag->mLock );
    }

    /* what could not become a record is reported in its place */
    stlAppendErrors( aErrorStack, &sLocalStack );

    return STL_FAILURE;
}

// Walks the ring from its first record, counting from 1 as ODBC numbers them, and returns NULL for
// a number below 1 or past the end. The result points into the area itself and is valid only until
// the records are cleared.
zldDiagRec * zldDiagFindRec( zldDiag * aDiag, stlInt32 aRecNumber )
{
    zldDiagRec * sRec;
    stlInt32     sPosition = 1;

    if( aRecNumber < 1 )
    {
        return NULL;
    }

    ZLL_RING_FOREACH( &aDiag->mRecRing, zldDiagRec, sRec )
    {
        if( sPosition == aRecNumber )
        {
            return sRec;
        }
        sPosition++;
    }

    return NULL;
}

/* Copies a text within aBufferLength bytes (terminated) and gives its full length. */
static void zldCopyText( const stlChar * aText,
                         SQLCHAR       * aBuffer,
                         stlInt64        aBufferLength,
                         stlInt64      * aLength )
{
    if( ( aBuffer != NULL ) && ( aBufferLength > 0 ) )
    {
        stlStrncpy( (stlChar *)aBuffer, aText, aBufferLength );
    }
    *aLength = stlStrlen( aText );
}

// Failure here means only that no such record exists. A message too long for its buffer still
// succeeds, and the caller detects the cut by comparing aTextLength with the buffer length. Each
// output pointer may be NULL.
stlStatus zldDiagGetRec( zldDiag     * aDiag,
                         SQLSMALLINT   aRecNumber,
                         SQLCHAR     * aSqlState,
                         SQLINTEGER  * aNativeError,
                         SQLCHAR     * aMessageText,
                         SQLSMALLINT   aBufferLength,
                         SQLSMALLINT * aTextLength )
{
    zldDiagRec * sRec = zldDiagFindRec( aDiag, aRecNumber );
    stlInt64     sLength = 0;

    if( sRec == NULL )
    {
        return STL_FAILURE;
    }

    if( aSqlState != NULL )
    {
        // Copies the fixed size with the terminator, whatever the caller's buffer holds, so
        // aSqlState needs room for ZLD_SQLSTATE_SIZE bytes.
        stlMemmove( aSqlState, sRec->mSqlState, ZLD_SQLSTATE_SIZE );
    }
    if( aNativeError != NULL )
    {
        *aNativeError = sRec->mNativeError;
    }

    // Called even without a message buffer, because it also supplies the full length. That length
    // is held to 32767 below, as a longer one would not fit the 16-bit SQLSMALLINT.
    zldCopyText( sRec->mMessageText, aMessageText, aBufferLength, &sLength );

    if( aTextLength != NULL )
    {
        *aTextLength = (SQLSMALLINT)STL_MIN( sLength, STL_INT16_MAX );
    }

    return STL_SUCCESS;
}

/* The text of a text field, or failure when the field is not a text of the record. */
static stlStatus zldDiagGetFieldText( zldDiag         * aDiag,
                                      SQLSMALLINT       aRecNumber,
                                      SQLSMALLINT       aDiagIdentifier,
                                      const stlChar  ** aText )
{
    zldDiagRec * sRec;

    // This text is a header field, so it is answered before any record is looked up; it can be
    // read with any record number and from an area without records.
    if( aDiagIdentifier == SQL_DIAG_DYNAMIC_FUNCTION )
    {
        *aText = aDiag->mDynamicFunction;
        return STL_SUCCESS;
    }

    sRec = zldDiagFindRec( aDiag, aRecNumber );
    if( sRec == NULL )
    {
        return STL_FAILURE;
    }

    switch( aDiagIdentifier )
    {
        case SQL_DIAG_SQLSTATE:
            *aText = sRec->mSqlState;
            break;
        case SQL_DIAG_MESSAGE_TEXT:
            *aText = sRec->mMessageText;
            break;
        case SQL_DIAG_CLASS_ORIGIN:
            *aText = sRec->mClassOrigin;
            break;
        case SQL_DIAG_SUBCLASS_ORIGIN:
            *aText = sRec->mSubclassOrigin;
            break;
        case SQL_DIAG_CONNECTION_NAME:
            *aText = sRec->mConnectionName;
            break;
        case SQL_DIAG_SERVER_NAME:
            *aText = sRec->mServerName;
            break;
        default:
            return STL_FAILURE;
    }

    return STL_SUCCESS;
}

// Decides which path a field takes in zldDiagGetField and zldDiagGetFieldW. An identifier added
// here also needs its case in zldDiagGetFieldText, otherwise reading it fails; a text field
// missing here would go to the number reader.
stlBool zldDiagIsTextField( SQLSMALLINT aDiagIdentifier )
{
    switch( aDiagIdentifier )
    {
        case SQL_DIAG_SQLSTATE:
        case SQL_DIAG_MESSAGE_TEXT:
        case SQL_DIAG_DYNAMIC_FUNCTION:
        case SQL_DIAG_CLASS_ORIGIN:
        case SQL_DIAG_SUBCLASS_ORIGIN:
        case SQL_DIAG_CONNECTION_NAME:
        case SQL_DIAG_SERVER_NAME:
            return STL_TRUE;
        default:
            break;
    }

    return STL_FALSE;
}

/* Integer fields; texts are read by the callers. */
static stlStatus zldDiagGetNumberField( zldDiag     * aDiag,
                                        SQLSMALLINT   aRecNumber,
                                        SQLSMALLINT   aDiagIdentifier,
                                        SQLPOINTER    aDiagInfoPtr )
{
    zldDiagRec * sRec = NULL;

    // The three record fields need an existing record, and this is checked before the null test on
    // the output, so a missing record is reported even to a caller that passes no buffer. Header
    // fields ignore the record number.
    switch( aDiagIdentifier )
    {
        case SQL_DIAG_NATIVE:
        case SQL_DIAG_ROW_NUMBER:
        case SQL_DIAG_COLUMN_NUMBER:
            sRec = zldDiagFindRec( aDiag, aRecNumber );
            if( sRec == NULL )
            {
                return STL_FAILURE;
            }
            break;
        default:
            break;
    }

    if( aDiagInfoPtr == NULL )
    {
        return STL_SUCCESS;
    }

    // Each value is written in the width of its own ODBC type: SQLRETURN has 16 bits, SQLINTEGER
    // 32, and SQLLEN 64 on 64-bit platforms. The caller's variable must have the matching type, or
    // the write runs past it. sRec is set for the record fields because the first switch handled
    // the same three.
    switch( aDiagIdentifier )
    {
        case SQL_DIAG_RETURNCODE:
            *(SQLRETURN *)aDiagInfoPtr = aDiag->mReturnCode;
            break;
        case SQL_DIAG_NUMBER:
            *(SQLINTEGER *)aDiagInfoPtr = aDiag->mRecCount;
            break;
        case SQL_DIAG_ROW_COUNT:
            *(SQLLEN *)aDiagInfoPtr = aDiag->mRowCount;
            break;
        case SQL_DIAG_DYNAMIC_FUNCTION_CODE:
            *(SQLINTEGER *)aDiagInfoPtr = aDiag->mDynamicFunctionCode;
            break;
        case SQL_DIAG_CURSOR_ROW_COUNT:
            *(SQLLEN *)aDiagInfoPtr = aDiag->mCursorRowCount;
            break;
        case SQL_DIAG_NATIVE:
            *(SQLINTEGER *)aDiagInfoPtr = sRec->mNativeError;
            break;
        case SQL_DIAG_ROW_NUMBER:
            *(SQLLEN *)aDiagInfoPtr = sRec->mRowNumber;
            break;
        case SQL_DIAG_COLUMN_NUMBER:
            *(SQLINTEGER *)aDiagInfoPtr = sRec->mColumnNumber;
            break;
        default:
            break;
    }

    return STL_SUCCESS;
}

stlStatus zldDiagGetField( zldDiag     * aDiag,
                           SQLSMALLINT   aRecNumber,
                           SQLSMALLINT   aDiagIdentifier,
                           SQLPOINTER    aDiagInfoPtr,
                           SQLSMALLINT   aBufferLength,
                           SQLSMALLINT * aStringLength )
{
    const stlChar * sText = NULL;
    stlInt64        sLength = 0;

    // Numbers have a fixed size, so for them aBufferLength is not looked at and aStringLength is
    // not written.
    if( zldDiagIsTextField( aDiagIdentifier ) == STL_FALSE )
    {
        return zldDiagGetNumberField( aDiag, aRecNumber, aDiagIdentifier, aDiagInfoPtr );
    }

    STL_TRY( zldDiagGetFieldText( aDiag, aRecNumber, aDiagIdentifier, &sText ) == STL_SUCCESS );

    zldCopyText( sText, (SQLCHAR *)aDiagInfoPtr, aBufferLength, &sLength );

    if( aStringLength != NULL )
    {
        *aStringLength = (SQLSMALLINT)STL_MIN( sLength, STL_INT16_MAX );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Whether every byte of the text is an ASCII character, which each client set writes alike. */
static stlBool zldIsAsciiText( const stlChar * aText )
{
    // Read as unsigned bytes: where plain char is signed, a byte such as 0xC3 would be negative
    // and the comparison with 0x80 would miss it.
    const stlUInt8 * sByte = (const stlUInt8 *)aText;

    for( ; *sByte != 0; sByte++ )
    {
        if( *sByte >= 0x80 )
        {
            return STL_FALSE;
        }
    }

    return STL_TRUE;
}

/*
 * One UTF-16 unit per character: the ASCII ones as they are, any other
 * "?"; cut to aUnits - 1 units and a zero unit as zlvCharToWchar cuts, the
 * full length in aLength.
 */
static void zldWidenAsAscii( dtlCharacterSetID   aCharacterSet,
                             const stlChar     * aText,
                             SQLWCHAR          * aBuffer,
                             stlInt64            aUnits,
                             stlInt64          * aLength )
{
    stlErrorStack   sErrorStack;
    const stlUInt8 * sByte = (const stlUInt8 *)aText;
    stlInt64        sLeft = stlStrlen( aText );
    stlInt64        sCount = 0;
    stlInt8         sCharLength;
    SQLWCHAR        sUnit;

    STL_INIT_ERROR_STACK( &sErrorStack );

    while( sLeft > 0 )
    {
        sCharLength = 1;
        sUnit = *sByte;
        // A byte from 0x80 up begins a character that has no ASCII form. Its length is asked for,
        // so that a character of several bytes gives one "?" and not one for each byte.
        if( *sByte >= 0x80 )
        {
            sUnit = '?';
            if( ( dtlMbStrVerify( aCharacterSet, (const stlChar *)sByte, sLeft, &sCharLength, &sErrorStack )
                  != STL_SUCCESS ) || ( sCharLength < 1 ) )
            {
                // An invalid or cut-off sequence advances by a single byte, so the loop always
                // moves on and ends.
                sCharLength = 1;
            }
            // Whatever the check reported is discarded, so failures do not pile up over a long
            // text and none reaches the caller.
            STL_INIT_ERROR_STACK( &sErrorStack );
        }
        // Counting goes on after the buffer is full. With aUnits 3 and a text of "a", one two-byte
        // character and "b", the units written are "a", "?" and the zero, and the length given is
        // 3.
        if( ( aBuffer != NULL ) && ( sCount < aUnits - 1 ) )
        {
            aBuffer[sCount] = sUnit;
        }
        sCount++;
        sByte += sCharLength;
        sLeft -= sCharLength;
    }

    if( ( aBuffer != NULL ) && ( aUnits > 0 ) )
    {
        aBuffer[STL_MIN( sCount, aUnits - 1 )] = 0;
    }
    *aLength = sCount;
}

/*
 * A record's text in UTF-16 into aUnits code units.  ASCII text needs no
 * conversion, so that a record stays readable when the client set's
 * conversion library cannot be loaded (the failure to load it is such a
 * record); other text is converted, and when that fails the record is
 * still given, its other characters as "?".
 */
static void zldWidenText( dtlCharacterSetID   aCharacterSet,
                          const stlChar     * aText,
                          SQLWCHAR          * aBuffer,
                          stlInt64            aUnits,
                          stlInt64          * aLength )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    // The order of the tests matters: for ASCII text zlvCharToWchar is not called at all. After a
    // failed conversion the fallback starts again from the first unit and sets the length anew, so
    // nothing of the failed attempt is relied on. The error goes to a local stack and is dropped.
    if( ( zldIsAsciiText( aText ) == STL_FALSE ) &&
        ( zlvCharToWchar( aCharacterSet, aText, SQL_NTS, aBuffer, aUnits, NULL, aLength, &sErrorStack )
          == STL_SUCCESS ) )
    {
        return;
    }

    zldWidenAsAscii( aCharacterSet, aText, aBuffer, aUnits, aLength );
}

stlStatus zldDiagGetRecW( zldDiag           * aDiag,
                          SQLSMALLINT         aRecNumber,
                          dtlCharacterSetID   aCharacterSet,
                          SQLWCHAR          * aSqlState,
                          SQLINTEGER        * aNativeError,
                          SQLWCHAR          * aMessageText,
                          SQLSMALLINT         aBufferLength,
                          SQLSMALLINT       * aTextLength,
                          stlErrorStack     * aErrorStack )
{
    zldDiagRec * sRec = zldDiagFindRec( aDiag, aRecNumber );
    stlInt64     sLength = 0;

    (void)aErrorStack;

    STL_TRY( sRec != NULL );

    if( aSqlState != NULL )
    {
        // aSqlState needs room for ZLD_SQLSTATE_SIZE units, not bytes. The length stored here is
        // overwritten by that of the message below.
        zldWidenText( aCharacterSet, sRec->mSqlState, aSqlState, ZLD_SQLSTATE_SIZE, &sLength );
    }
    if( aNativeError != NULL )
    {
        *aNativeError = sRec->mNativeError;
    }

    // Here aBufferLength counts UTF-16 units, as ODBC defines it for SQLGetDiagRecW, so it is
    // passed on undivided. Without a buffer the size is given as 0 and only the length is worked
    // out.
    zldWidenText( aCharacterSet, sRec->mMessageText, aMessageText,
                  ( aMessageText == NULL ) ? 0 : aBufferLength, &sLength );

    if( aTextLength != NULL )
    {
        *aTextLength = (SQLSMALLINT)STL_MIN( sLength, STL_INT16_MAX );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zldDiagGetFieldW( zldDiag           * aDiag,
                            SQLSMALLINT         aRecNumber,
                            dtlCharacterSetID   aCharacterSet,
                            SQLSMALLINT         aDiagIdentifier,
                            SQLPOINTER          aDiagInfoPtr,
                            SQLSMALLINT         aBufferLength,
                            SQLSMALLINT       * aStringLength,
                            stlErrorStack     * aErrorStack )
{
    const stlChar * sText = NULL;
    stlInt64        sLength = 0;

    if( zldDiagIsTextField( aDiagIdentifier ) == STL_FALSE )
    {
        return zldDiagGetNumberField( aDiag, aRecNumber, aDiagIdentifier, aDiagInfoPtr );
    }

    (void)aErrorStack;

    STL_TRY( zldDiagGetFieldText( aDiag, aRecNumber, aDiagIdentifier, &sText ) == STL_SUCCESS );

    // Unlike zldDiagGetRecW, lengths here are in bytes, as ODBC defines them for SQLGetDiagFieldW:
    // the buffer length is halved to units and the result doubled again. A 20-byte buffer takes 9
    // units and the zero; for a 12-character ASCII text aStringLength then becomes 24, which tells
    // the caller that the text was cut.
    zldWidenText( aCharacterSet, sText, (SQLWCHAR *)aDiagInfoPtr,
                  ( aDiagInfoPtr == NULL ) ? 0 : aBufferLength / 2, &sLength );

    if( aStringLength != NULL )
    {
        *aStringLength = (SQLSMALLINT)STL_MIN( 2 * sLength, STL_INT16_MAX );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
