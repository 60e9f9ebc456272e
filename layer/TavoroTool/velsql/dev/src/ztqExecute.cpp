/*
 * ztqExecute.cpp: runs one SQL statement for the user: autotrace, host
 * variables, execution, result pages, OUT parameters, the declared cursor,
 * server output, the answer message, the plan text and the display formats
 * after ALTER SESSION; around it the statement handle and TIMING.
 */
#include <ztqDef.h>
#include <ztqRecognize.h>
#include <ztqExecute.h>
#include <ztqCmdParser.h>
#include <ztqCommand.h>
#include <ztqDisplay.h>
#include <ztqOdbcBridge.h>
#include <ztqSession.h>
#include <ztqSqlParser.h>
#include <ztqHostVariable.h>
#include <ztqNamedCursor.h>

// Takes parsed SQL through one pipeline on an ODBC statement handle. A direct or prepared run
// allocates the handle and a statement record, prepares if asked, and hands over to ztqExecuteSql,
// which sets tracing, binds, executes, fetches in pages and prints; EXPLAIN PLAN enters the same
// pipeline with its own trace mode. Output parameters are bound to copies that reach the declared
// variables after the rows have been read. The timing points are globals, so a run clears them
// before its first step and takes the end point before printing. gZtqSqlStmt refers to a kept heap
// record, which ztqDestPreparedStmt releases together with its handle.
ztqSqlStmt * gZtqSqlStmt = NULL;

// Timing points as stlNow returns them; 0 means not taken. The first pair spans the whole run, the
// other pairs one phase each, and ztqElapsedMs depends on the 0 to report a skipped phase as no
// time.
stlInt64 gZtqBeginTime = 0;
stlInt64 gZtqEndTime = 0;
stlInt64 gZtqPrepareBeginTime = 0;
stlInt64 gZtqPrepareEndTime = 0;
stlInt64 gZtqExecuteBeginTime = 0;
stlInt64 gZtqExecuteEndTime = 0;
stlInt64 gZtqBindBeginTime = 0;
stlInt64 gZtqBindEndTime = 0;
stlInt64 gZtqFetchBeginTime = 0;
stlInt64 gZtqFetchEndTime = 0;


/* Length argument of the standard layer's scanners for a NUL-terminated text. */
#define ZTQ_NUL_TERMINATED    ( -3 )

// With TIMING off the point keeps its old value, so callers can call this unconditionally and pay
// for no clock read.
void ztqTakeTime( stlInt64 * aPoint )
{
    if( gZtqTiming == STL_TRUE )
    {
        *aPoint = stlNow();
    }
}

// Has to run before the first point of a new run. A COMMIT, for example, takes no prepare, bind or
// fetch point, and without the reset the verbose lines would show the phases of the statement
// before it.
void ztqClearElapsedTime()
{
    gZtqBeginTime = 0;
    gZtqEndTime = 0;
    gZtqPrepareBeginTime = 0;
    gZtqPrepareEndTime = 0;
    gZtqExecuteBeginTime = 0;
    gZtqExecuteEndTime = 0;
    gZtqBindBeginTime = 0;
    gZtqBindEndTime = 0;
    gZtqFetchBeginTime = 0;
    gZtqFetchEndTime = 0;
}

/* ---------------------------------------------------------- answer messages */

static const stlChar * const gZtqVerbText[ZTQ_STMT_MAX] =
{
    "selected",                      /* 0 */
    "selected",                      /* 1 */
    "",                              /* 2 */
    "",                              /* 3 */
    "created",                       /* 4 */
    "updated",                       /* 5 */
    "deleted",                       /* 6 */
    "created",                       /* 7 */
    "dropped",                       /* 8 */
    "altered",                       /* 9 */
    "analyzed",                      /* 10 */
    "truncated",                     /* 11 */
    "Commit complete",               /* 12 */
    "Rollback complete",             /* 13 */
    "released",                      /* 14 */
    "Grant succeeded",               /* 15 */
    "Revoke succeeded",              /* 16 */
    "set",                           /* 17 */
    "Cursor declared",               /* 18 */
    "Cursor is open",                /* 19 */
    "Cursor closed",                 /* 20 */
    "fetched",                       /* 21 */
    "test",                          /* 22 */
    "copied",                        /* 23 */
    "locked",                        /* 24 */
    "Comment created",               /* 25 */
    "Call complete",                 /* 26 */
    "Anonymous PL block executed"    /* 27 */
};

// Indexed by the object type, so the order of the words has to follow the constants: entry 10 is
// "Table", entry 0 "Database". A constant added below ZTQ_OBJECT_NONE without a word here would
// leave a null entry at the end, which ztqPrintAnswerMessage would hand to a %s.
static const stlChar * const gZtqObjectWord[ZTQ_OBJECT_NONE] =
{
    "Database", "Cluster Group", "Index", "Sequence", "Session", "System", "Schema", "Procedure",
    "Function", "Tablespace", "Table", "User", "View", "Role", "Constraints", "Savepoint",
    "Transaction", "Synonym", "Profile"
};

// These statement types are answered with a count, and for them ztqPrintAnswerMessage ignores the
// object type. A type missing here falls through to the object form or the bare verb.
static stlBool ztqIsRowCountStatement( stlInt32 aStmtType )
{
    return ( ( aStmtType == ZTQ_STMT_QUERY ) || ( aStmtType == ZTQ_STMT_QUERY_INTO ) ||
             ( aStmtType == ZTQ_STMT_INSERT ) || ( aStmtType == ZTQ_STMT_UPDATE ) ||
             ( aStmtType == ZTQ_STMT_DELETE ) || ( aStmtType == ZTQ_STMT_FETCH_CURSOR ) ) ? STL_TRUE : STL_FALSE;
}

// Builds the line from two tables and the count. An UPDATE of 3 rows gives "3 rows updated.", of 1
// row "1 row updated.", of none "no rows updated."; creating a table joins "Table" and "created"
// to "Table created."; a GRANT without an object type gives "Grant succeeded."
void ztqPrintAnswerMessage( stlInt32        aStmtType,
                            stlInt32        aObjectType,
                            stlInt64        aRowCount,
                            stlErrorStack * aErrorStack )
{
    const stlChar * sVerb;

    (void)aErrorStack;
    // The type indexes gZtqVerbText, so a value outside the table prints nothing instead of
    // reading past it.
    if( ( aStmtType < 0 ) || ( aStmtType >= ZTQ_STMT_MAX ) )
    {
        return;
    }
    sVerb = gZtqVerbText[aStmtType];

    if( ztqIsRowCountStatement( aStmtType ) == STL_TRUE )
    {
        if( aRowCount == 0 )
        {
            STL_IGNORE( ztqPrintf( "no rows %s.\n", sVerb ) );
        }
        else if( aRowCount == 1 )
        {
            STL_IGNORE( ztqPrintf( "1 row %s.\n", sVerb ) );
        }
        else
        {
            STL_IGNORE( ztqPrintf( "%ld rows %s.\n", aRowCount, sVerb ) );
        }
    }
    else if( ( aObjectType >= 0 ) && ( aObjectType < ZTQ_OBJECT_NONE ) )
    {
        // ZTQ_OBJECT_NONE is both the size of the word table and the mark for "no object", so this
        // one range check covers the two cases.
        STL_IGNORE( ztqPrintf( "%s %s.\n", gZtqObjectWord[aObjectType], sVerb ) );
    }
    else
    {
        STL_IGNORE( ztqPrintf( "%s.\n", sVerb ) );
    }
}

void ztqPrintPreparedAnswerMessage()
{
    STL_IGNORE( ztqPrintf( "SQL prepared.\n" ) );
}

void ztqPrintTranAnswerMessage( stlBool aCommit )
{
    STL_IGNORE( ztqPrintf( ( aCommit == STL_TRUE ) ? "Commit complete.\n" : "Rollback complete.\n" ) );
}

/* Milliseconds between two timing points; a pair not taken gives 0. */
static stlFloat64 ztqElapsedMs( stlInt64 aBegin, stlInt64 aEnd )
{
    // A phase that did not run has 0 at one end or both; subtracting it from a real clock value
    // would show a huge time. The points are in microseconds, as the division shows: 2500 apart
    // gives 2.5 ms.
    if( ( aBegin == 0 ) || ( aEnd == 0 ) )
    {
        return 0.0;
    }
    return (stlFloat64)( (stlUInt64)aEnd - (stlUInt64)aBegin ) / 1000.0;
}

// Prints the total of the last run and keeps it in a system host variable, so that later
// statements can refer to it. Callers take gZtqEndTime first, since the total is worked out here
// from the two outer points.
stlStatus ztqPrintElapsedTime( stlErrorStack * aErrorStack )
{
    stlChar    sText[64];
    stlFloat64 sElapsed;

    if( gZtqTiming == STL_FALSE )
    {
        return STL_SUCCESS;
    }

    sElapsed = (stlFloat64)( (stlUInt64)gZtqEndTime - (stlUInt64)gZtqBeginTime ) / 1000.0;
    STL_IGNORE( ztqPrintf( "\n" ) );
    STL_IGNORE( ztqPrintf( "Elapsed time: %0.5f ms \n", sElapsed ) );

    // The variable gets six decimals where the screen shows five: points 1234 apart print as
    // 1.23400 ms and are stored as 1.234000.
    STL_IGNORE( stlSnprintf( sText, STL_SIZEOF( sText ), "%lf", sElapsed ) );
    STL_TRY( ztqAssignSysHostVariable( (stlChar *)ZTQ_ELAPSED_TIME_VAR, sText, aErrorStack ) == STL_SUCCESS );

    // The phases need not add up to the total, because the total also covers printing, server
    // output and the work between the phases.
    if( gZtqVerbose == STL_TRUE )
    {
        STL_IGNORE( ztqPrintf( "[PREPARE : %0.5f ms]\n", ztqElapsedMs( gZtqPrepareBeginTime, gZtqPrepareEndTime ) ) );
        STL_IGNORE( ztqPrintf( "[EXECUTE : %0.5f ms]\n", ztqElapsedMs( gZtqExecuteBeginTime, gZtqExecuteEndTime ) ) );
        STL_IGNORE( ztqPrintf( "[BIND    : %0.5f ms]\n", ztqElapsedMs( gZtqBindBeginTime, gZtqBindEndTime ) ) );
        STL_IGNORE( ztqPrintf( "[FETCH   : %0.5f ms]\n", ztqElapsedMs( gZtqFetchBeginTime, gZtqFetchEndTime ) ) );
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* ------------------------------------------------------ statement records */

void ztqSetSqlStmtClass( ztqSqlStmt * aSqlStmt, const ztqSqlTree * aSqlTree )
{
    // Copies the classification out of the parse tree, so that execution can choose its steps from
    // the record without the tree at hand.
    aSqlStmt->mKind       = aSqlTree->mKind;
    aSqlStmt->mStmtType   = aSqlTree->mStmtType;
    aSqlStmt->mObjectType = aSqlTree->mObjectType;
    // The name is emptied first, so a statement without an object name leaves a proper empty
    // string for the later comparison with the NLS property names.
    aSqlStmt->mObjectName[0] = '\0';
    if( aSqlTree->mName != NULL )
    {
        STL_IGNORE( stlStrncpy( aSqlStmt->mObjectName, aSqlTree->mName, STL_SIZEOF( aSqlStmt->mObjectName ) ) );
    }
}

// Makes the record in one of two ways, and the choice decides who owns it. With an allocator the
// record lies in region memory, shares the tree's reference list and goes when the region does, so
// it must not be passed to ztqFreeSqlStmt. With aAllocator NULL it lies on the heap, outlives the
// command and is released by ztqFreeSqlStmt. In both cases the statement handle stays the caller's
// to free, also when this fails.
stlStatus ztqAllocSqlStmt( ztqSqlStmt   ** aSqlStmt,
                           ztqSqlTree    * aSqlTree,
                           SQLHSTMT        aStmt,
                           stlRegionMem  * aAllocator,
                           stlErrorStack * aErrorStack )
{
    ztqSqlStmt * sSqlStmt = NULL;
    void       * sAddr = NULL;

    if( aAllocator != NULL )
    {
        STL_TRY( stlAllocRegionMem( aAllocator, STL_SIZEOF( ztqSqlStmt ), &sAddr, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( stlAllocHeap( &sAddr, STL_SIZEOF( ztqSqlStmt ), aErrorStack ) == STL_SUCCESS );
    }
    sSqlStmt = (ztqSqlStmt *)sAddr;
    // Clearing comes before anything that can fail: the failure path below passes the record to
    // ztqFreeSqlStmt, which reads mHostVarList, and that field must not hold leftover heap bytes.
    stlMemset( sSqlStmt, 0x00, STL_SIZEOF( ztqSqlStmt ) );

    ztqSetSqlStmtClass( sSqlStmt, aSqlTree );
    sSqlStmt->mStmt = aStmt;
    sSqlStmt->mTraced = STL_FALSE;

    if( aAllocator != NULL )
    {
        // Shared, not copied: the tree has to stay alive as long as this record is used.
        sSqlStmt->mHostVarList = aSqlTree->mHostVarList;
    }
    else
    {
        /* a kept record owns heap copies of the references */
        if( aSqlTree->mHostVarList != NULL )
        {
            STL_TRY( ztqCloneHostVarList( aSqlTree->mHostVarList, &sSqlStmt->mHostVarList, aErrorStack )
                     == STL_SUCCESS );
        }
    }

    *aSqlStmt = sSqlStmt;
    return STL_SUCCESS;

    STL_FINISH;
    if( ( aAllocator == NULL ) && ( sSqlStmt != NULL ) )
    {
        ztqFreeSqlStmt( sSqlStmt );
    }
    return STL_FAILURE;
}

// For heap records only, those made with aAllocator NULL: both the list and the record go back to
// the heap. The driver's handle is not touched, so it has to be freed before this loses the
// pointer to it.
void ztqFreeSqlStmt( ztqSqlStmt * aSqlStmt )
{
    if( aSqlStmt == NULL )
    {
        return;
    }
    ztqFreeHostVarList( aSqlStmt->mHostVarList );
    stlFreeHeap( aSqlStmt );
}

stlStatus ztqDestPreparedStmt( stlErrorStack * aErrorStack )
{
    ztqSqlStmt * sSqlStmt = gZtqSqlStmt;

    // Having no prepared statement is a success, so callers can drop the current one without
    // asking whether it exists.
    STL_TRY_THROW( sSqlStmt != NULL, RAMP_FINISH );
    // The global is cleared before anything is freed. If freeing the handle fails, no later
    // command finds a pointer to a record that is gone.
    gZtqSqlStmt = NULL;

    if( sSqlStmt->mStmt != NULL )
    {
        if( ztqSQLFreeStmtHandle( sSqlStmt->mStmt, aErrorStack ) != STL_SUCCESS )
        {
            // The record is released even when the driver refuses to free the handle, because the
            // global no longer refers to it; the failure is still reported to the caller.
            ztqFreeSqlStmt( sSqlStmt );
            STL_TRY( STL_FALSE );
        }
    }
    ztqFreeSqlStmt( sSqlStmt );

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* ---------------------------------------------------------- host variables */

void ztqGetParameterColSizeAndDecimalDigit( stlInt32      aSqlType,
                                            stlInt32      aPrecision,
                                            stlInt32      aScale,
                                            SQLULEN     * aColumnSize,
                                            SQLSMALLINT * aDecimalDigits )
{
    stlBool  sDefault = ( aPrecision == STL_INT32_MIN ) ? STL_TRUE : STL_FALSE;
    stlInt64 sPrecision;

    *aDecimalDigits = (SQLSMALLINT)aScale;

    switch( aSqlType )
    {
        case SQL_ROWID:
        case SQL_BIGINT:
        case SQL_VARBINARY:
        case SQL_BINARY:
        case SQL_CHAR:
        case SQL_NUMERIC:
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_DOUBLE:
        case SQL_VARCHAR:
        // Both arguments pass through unchanged: a NUMERIC with precision 10 and scale 2 gives a
        // column size of 10 and 2 decimal digits.
        case SQL_BOOLEAN:
            *aColumnSize = (SQLULEN)(stlInt64)aPrecision;
            break;
        case SQL_LONGVARBINARY:
        case SQL_LONGVARCHAR:
            *aColumnSize = 4294967292UL;
            break;
        case SQL_TYPE_DATE:
            *aColumnSize = ZTQ_DATETIME_STRING_SIZE;
            break;
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIME_TZ:
        // For these types the declared precision counts the digits of the fractional second, so it
        // goes out as the decimal digits, while the column size is the same fixed text size for
        // each of them.
        case SQL_TIMESTAMP_TZ:
            *aColumnSize = ZTQ_DATETIME_STRING_SIZE;
            *aDecimalDigits = (SQLSMALLINT)aPrecision;
            break;
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        // A precision of 2 gives 6; the default of 10 is what a precision of 6 would give.
        case SQL_INTERVAL_YEAR_TO_MONTH:
            *aColumnSize = ( sDefault == STL_TRUE ) ? 10 : (SQLULEN)( (stlInt64)aPrecision + 4 );
            break;
        case SQL_INTERVAL_DAY:
        case SQL_INTERVAL_HOUR:
        case SQL_INTERVAL_MINUTE:
        case SQL_INTERVAL_DAY_TO_HOUR:
        case SQL_INTERVAL_DAY_TO_MINUTE:
        // A precision of 2 gives 12; the default of 16 is what a precision of 6 would give.
        case SQL_INTERVAL_HOUR_TO_MINUTE:
            *aColumnSize = ( sDefault == STL_TRUE ) ? 16 : (SQLULEN)( (stlInt64)aPrecision + 10 );
            break;
        case SQL_INTERVAL_SECOND:
        case SQL_INTERVAL_DAY_TO_SECOND:
        case SQL_INTERVAL_HOUR_TO_SECOND:
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            // Leading precision 2 with scale 0 gives 2 + 0 + 10 = 12. Scale 3 gives 2 + 3 + 11 =
            // 16, the extra one being room for the decimal point. A negative scale means none was
            // declared and is sized like scale 6: 2 + 17 = 19, the same as 2 + 6 + 11.
            sPrecision = ( sDefault == STL_TRUE ) ? 6 : aPrecision;
            if( aScale == 0 )
            {
                *aColumnSize = (SQLULEN)( sPrecision + aScale + 10 );
            }
            else if( aScale > 0 )
            {
                *aColumnSize = (SQLULEN)( sPrecision + aScale + 11 );
            }
            else
            {
                *aColumnSize = (SQLULEN)( sPrecision + 17 );
            }
            break;
        default:
            *aColumnSize = 0;
            *aDecimalDigits = 0;
            break;
    }
}

/*
 * C type of a host variable.  The time-zone structs are the product
 * driver's own; a foreign driver gets TIME as SQL_C_TYPE_TIME and the
 * zoned types as text.
 */
static SQLSMALLINT ztqGetParameterCType( stlInt32 aSqlType )
{
    // The form chosen here has to agree with how the value lies in the variable's buffer, since
    // the driver reads and writes the buffer in that form. A DATE travels as a timestamp
    // structure; types not named, numbers among them, travel as text.
    switch( aSqlType )
    {
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
            return SQL_C_TYPE_TIMESTAMP;
        case SQL_TYPE_TIME:
            return ( gZtqTavoro == STL_TRUE ) ? SQL_C_TIME_TZ : SQL_C_TYPE_TIME;
        case SQL_TIME_TZ:
            return ( gZtqTavoro == STL_TRUE ) ? SQL_C_TIME_TZ : SQL_C_CHAR;
        case SQL_TIMESTAMP_TZ:
            return ( gZtqTavoro == STL_TRUE ) ? SQL_C_TIMESTAMP_TZ : SQL_C_CHAR;
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_YEAR_TO_MONTH:
            return SQL_C_INTERVAL_YEAR_TO_MONTH;
        default:
            break;
    }
    // The ODBC codes for intervals are not grouped by kind: YEAR TO MONTH lies between DAY and
    // MINUTE TO SECOND. This range test is right only because the switch above has already
    // returned for the year and month types.
    if( ( aSqlType >= SQL_INTERVAL_DAY ) && ( aSqlType <= SQL_INTERVAL_MINUTE_TO_SECOND ) )
    {
        return SQL_C_INTERVAL_DAY_TO_SECOND;
    }
    return SQL_C_CHAR;
}

/*
 * The length an indicator variable gives its variable: -1 (NULL) or a
 * length of 0 up to the value buffer; anything else would let the driver
 * read past the buffer.
 */
stlStatus ztqGetIndicatorLength( ztqHostVariable * aIndicator,
                                 stlInt64        * aLength,
                                 stlErrorStack   * aErrorStack )
{
    stlChar  * sEnd = NULL;
    stlInt64   sValue = 0;

    // An indicator variable that is itself NULL makes its variable NULL too, and its text is not
    // parsed.
    if( aIndicator->mIndicator == -1 )
    {
        *aLength = -1;
        return STL_SUCCESS;
    }

    // The indicator is an ordinary variable holding text, so "5" becomes a length of 5 and "-1"
    // becomes NULL. The value -2 or one above the buffer length is refused with the indicator's
    // name in the error.
    STL_TRY( stlStrToInt64( aIndicator->mValue, ZTQ_NUL_TERMINATED, &sEnd, 10, &sValue, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( ( sValue == -1 ) || ( ( sValue >= 0 ) && ( sValue <= ZTQ_HOST_VALUE_BUFFER_LENGTH ) ),
                   RAMP_ERR_OUT_OF_RANGE );
    *aLength = sValue;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_OUT_OF_RANGE, aIndicator->mName, aErrorStack );
    }
    STL_FINISH;
    return STL_FAILURE;
}

/*
 * The value and length an output parameter is bound to: a copy of its
 * variable's, so that what the server sends back reaches the variable only
 * when it fits the variable's declared type.  One per variable, however
 * often the statement names it; an input parameter reads the variable.
 */
struct ztqBoundValue
{
    // Compared by address to find the copy again, and the place ztqKeepBoundValues writes to.
    ztqHostVariable * mVariable;                              /* the declared variable */
    stlInt64          mIndicator;                             /* the length or NULL, bound as SQLLEN */
    // The same size as the variable's own buffer, because the whole buffer is copied and compared
    // and not just the length in use.
    stlChar           mValue[ZTQ_HOST_VALUE_BUFFER_LENGTH];   /* the value in its bound C form */
    ztqBoundValue   * mNext;
};

/* The bound copy of aVariable, made from its current value at the first reference. */
static stlStatus ztqGetBoundValue( ztqBoundValue  ** aFirst,
                                   ztqHostVariable * aVariable,
                                   ztqBoundValue  ** aBound,
                                   stlRegionMem    * aAllocator,
                                   stlErrorStack   * aErrorStack )
{
    ztqBoundValue * sBound;

    // A second reference to the same variable gets the same copy, so the driver writes both
    // parameters to one place, as it would with the variable itself. The list holds one entry per
    // output variable of a single statement, so a plain walk is enough.
    for( sBound = *aFirst; sBound != NULL; sBound = sBound->mNext )
    {
        if( sBound->mVariable == aVariable )
        {
            *aBound = sBound;
            return STL_SUCCESS;
        }
    }

    // The driver keeps pointers into this memory from binding until the rows are read, so the
    // region must not be released before ztqKeepBoundValues has run.
    STL_TRY( stlAllocRegionMem( aAllocator, STL_SIZEOF( ztqBoundValue ), (void **)&sBound, aErrorStack )
             == STL_SUCCESS );
    sBound->mVariable  = aVariable;
    sBound->mIndicator = aVariable->mIndicator;
    // Starting from the current value serves two ends: an INOUT parameter sends it to the server,
    // and ztqIsValueSentBack can later tell an untouched copy from a written one.
    stlMemmove( sBound->mValue, aVariable->mValue, STL_SIZEOF( sBound->mValue ) );
    sBound->mNext      = *aFirst;
    *aFirst = sBound;
    *aBound = sBound;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Whether the driver wrote a value back: a statement that sends nothing (no row) leaves the copy as it was. */
static stlBool ztqIsValueSentBack( const ztqBoundValue * aBound )
{
    // Works by comparison, so it needs the variable to be unchanged since the copy was made. A
    // server that sends back the very same value counts as having sent nothing, which makes no
    // difference, as the variable holds that value already.
    return ( ( aBound->mIndicator != aBound->mVariable->mIndicator ) ||
             ( stlMemcmp( aBound->mValue, aBound->mVariable->mValue, STL_SIZEOF( aBound->mValue ) ) != 0 ) ) ?
        STL_TRUE : STL_FALSE;
}

// Two passes carry the results over: the first checks the changed copies against the declared
// types, the second stores. With two OUT values of which the second is too long, the first is not
// stored either. Without output parameters the list is empty and nothing happens.
stlStatus ztqKeepBoundValues( ztqBoundValue * aFirst, stlErrorStack * aErrorStack )
{
    ztqBoundValue * sBound;

    /* all or nothing: a value that does not fit leaves every variable as it was */
    for( sBound = aFirst; sBound != NULL; sBound = sBound->mNext )
    {
        if( ztqIsValueSentBack( sBound ) == STL_TRUE )
        {
            STL_TRY( ztqCheckHostValue( sBound->mVariable, sBound->mValue, sBound->mIndicator, aErrorStack )
                     == STL_SUCCESS );
        }
    }
    for( sBound = aFirst; sBound != NULL; sBound = sBound->mNext )
    {
        // Unchanged copies are stored as well; they hold what the variable holds, so no test is
        // needed here.
        sBound->mVariable->mIndicator = sBound->mIndicator;
        stlMemmove( sBound->mVariable->mValue, sBound->mValue, STL_SIZEOF( sBound->mValue ) );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Binds the references in the order they stand in the statement and hands back the list of output
// copies, which the caller gives to ztqKeepBoundValues once the rows are read. The pointers given
// to the driver are read at execution, not now, so the variables and copies must stay in place
// until then.
stlStatus ztqBindParameters( ztqSqlStmt     * aSqlStmt,
                             ztqBoundValue ** aBound,
                             stlRegionMem   * aAllocator,
                             stlErrorStack  * aErrorStack )
{
    ztqBoundValue   * sBound = NULL;
    SQLPOINTER        sValue;
    SQLLEN          * sIndicatorPtr;
    ztqHostVariable * sReference;
    ztqHostVariable * sVariable = NULL;
    ztqHostVariable * sIndicator = NULL;
    SQLHDESC          sIpd = NULL;
    SQLHDESC          sApd = NULL;
    SQLPOINTER        sDataPtr = NULL;
    SQLSMALLINT       sDirection;
    SQLULEN           sColumnSize;
    SQLSMALLINT       sDigits;
    SQLSMALLINT       sLengthUnit;
    SQLUSMALLINT      sNumber = 0;
    stlInt64          sLength;
    stlBool           sInOut;

    *aBound = NULL;

    // In a call or a procedural block the text does not tell whether a plain reference is read or
    // assigned, so it is bound both ways. In other statements a reference without a mark is input.
    sInOut = ( ( gIsProcedualSql == STL_TRUE ) ||
               ( aSqlStmt->mStmtType == ZTQ_STMT_CALL ) ||
               ( aSqlStmt->mStmtType == ZTQ_STMT_PSM ) ) ? STL_TRUE : STL_FALSE;

    for( sReference = aSqlStmt->mHostVarList; sReference != NULL; sReference = sReference->mNext )
    {
        if( sReference->mBindType == ZTQ_HOST_BIND_INDICATOR )
        {
            // An indicator belongs to the variable before it and is no parameter of its own, so it
            // must not use up a number. For variable a with indicator b, followed by c, a is
            // parameter 1 and c is parameter 2.
            continue;
        }

        STL_TRY( ztqGetHostVariable( sReference->mName, &sVariable, aErrorStack ) == STL_SUCCESS );

        switch( sReference->mBindType )
        {
            case ZTQ_HOST_BIND_OUT:
                sDirection = SQL_PARAM_OUTPUT;
                break;
            case ZTQ_HOST_BIND_INOUT:
                sDirection = SQL_PARAM_INPUT_OUTPUT;
                break;
            default:
                sDirection = ( sInOut == STL_TRUE ) ? SQL_PARAM_INPUT_OUTPUT : SQL_PARAM_INPUT;
                break;
        }

        if( sReference->mIndicatorVariable != NULL )
        {
            STL_TRY( ztqGetHostVariable( sReference->mIndicatorVariable->mName, &sIndicator, aErrorStack )
                     == STL_SUCCESS );
            STL_TRY( ztqGetIndicatorLength( sIndicator, &sLength, aErrorStack ) == STL_SUCCESS );
            // The length is stored in the variable before an output copy is made, because the copy
            // takes over the variable's length at its first reference.
            sVariable->mIndicator = sLength;
        }
        else if( ( sVariable->mIndicator < -1 ) || ( sVariable->mIndicator > ZTQ_HOST_VALUE_BUFFER_LENGTH ) )
        {
            /* a length the driver left beyond the buffer is not handed back to it */
            sVariable->mIndicator = ZTQ_HOST_VALUE_BUFFER_LENGTH;
        }

        // The default binding is the variable's own buffer and length. It is replaced below when
        // the server may write, so that an unchecked result does not land in the variable.
        sValue        = sVariable->mValue;
        sIndicatorPtr = (SQLLEN *)&sVariable->mIndicator;
        if( sDirection != SQL_PARAM_INPUT )
        {
            STL_TRY( ztqGetBoundValue( aBound, sVariable, &sBound, aAllocator, aErrorStack ) == STL_SUCCESS );
            sValue        = sBound->mValue;
            sIndicatorPtr = (SQLLEN *)&sBound->mIndicator;
        }

        ztqGetParameterColSizeAndDecimalDigit( sVariable->mSqlType, sVariable->mPrecision, sVariable->mScale,
                                               &sColumnSize, &sDigits );
        // Parameter numbers count from 1, so the number is raised before the bind.
        sNumber++;

        STL_TRY( ztqSQLBindParameter( aSqlStmt->mStmt,
                                      sNumber,
                                      sDirection,
                                      ztqGetParameterCType( sVariable->mSqlType ),
                                      (SQLSMALLINT)sVariable->mSqlType,
                                      sColumnSize,
                                      sDigits,
                                      sValue,
                                      ZTQ_HOST_VALUE_BUFFER_LENGTH,
                                      sIndicatorPtr,
                                      aErrorStack ) == STL_SUCCESS );

        /* the product driver's length unit and descriptor fields; a foreign driver uses plain ODBC */
        if( gZtqTavoro == STL_FALSE )
        {
            continue;
        }
        // Text types need their length unit stated: a VARCHAR of 10 characters can take more than
        // 10 octets in a multibyte character set.
        if( ( sVariable->mSqlType == SQL_CHAR ) || ( sVariable->mSqlType == SQL_VARCHAR ) )
        {
            // The descriptor belongs to the statement, so one request serves all its parameters.
            if( sIpd == NULL )
            {
                STL_TRY( ztqSQLGetStmtAttr( aSqlStmt->mStmt, SQL_ATTR_IMP_PARAM_DESC, &sIpd, 0, NULL,
                                            aErrorStack ) == STL_SUCCESS );
            }
            sLengthUnit = ( sVariable->mLengthUnit == DTL_STRING_LENGTH_UNIT_CHARACTERS ) ?
                SQL_CLU_CHARACTERS : SQL_CLU_OCTETS;
            STL_TRY( ztqSQLSetDescField( sIpd, (SQLSMALLINT)sNumber, SQL_DESC_CHAR_LENGTH_UNITS,
                                         (SQLPOINTER)(SQLLEN)sLengthUnit, 0, aErrorStack ) == STL_SUCCESS );
            // By the ODBC rules, setting the data pointer of an implementation parameter
            // descriptor stores nothing but makes the driver check the record for consistency. It
            // therefore comes after the field it is to check.
            STL_TRY( ztqSQLSetDescField( sIpd, (SQLSMALLINT)sNumber, SQL_DESC_DATA_PTR, NULL, 0, aErrorStack )
                     == STL_SUCCESS );
        }
        else if( ( sVariable->mSqlType >= SQL_INTERVAL_YEAR ) &&
                 ( sVariable->mSqlType <= SQL_INTERVAL_MINUTE_TO_SECOND ) )
        {
            if( sIpd == NULL )
            {
                STL_TRY( ztqSQLGetStmtAttr( aSqlStmt->mStmt, SQL_ATTR_IMP_PARAM_DESC, &sIpd, 0, NULL,
                                            aErrorStack ) == STL_SUCCESS );
            }
            if( sApd == NULL )
            {
                STL_TRY( ztqSQLGetStmtAttr( aSqlStmt->mStmt, SQL_ATTR_APP_PARAM_DESC, &sApd, 0, NULL,
                                            aErrorStack ) == STL_SUCCESS );
            }
            STL_TRY( ztqSQLSetDescField( sIpd, (SQLSMALLINT)sNumber, SQL_DESC_DATETIME_INTERVAL_PRECISION,
                                         (SQLPOINTER)(SQLLEN)sVariable->mPrecision, 0, aErrorStack ) == STL_SUCCESS );
            STL_TRY( ztqSQLSetDescField( sIpd, (SQLSMALLINT)sNumber, SQL_DESC_DATA_PTR, NULL, 0, aErrorStack )
                     == STL_SUCCESS );
            // Changing a field of an application descriptor record unbinds it by the ODBC rules,
            // which clears its data pointer. The pointer that the bind above set is saved here,
            // the precision is written, and the pointer is put back last; without that the
            // parameter would have no value at execution.
            STL_TRY( ztqSQLGetDescField( sApd, (SQLSMALLINT)sNumber, SQL_DESC_DATA_PTR, &sDataPtr, 0, NULL,
                                         aErrorStack ) == STL_SUCCESS );
            STL_TRY( ztqSQLSetDescField( sApd, (SQLSMALLINT)sNumber, SQL_DESC_DATETIME_INTERVAL_PRECISION,
                                         (SQLPOINTER)(SQLLEN)sVariable->mPrecision, 0, aErrorStack ) == STL_SUCCESS );
            STL_TRY( ztqSQLSetDescField( sApd, (SQLSMALLINT)sNumber, SQL_DESC_DATA_PTR, sDataPtr, 0, aErrorStack )
                     == STL_SUCCESS );
        }
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* Shows the OUT and INOUT values of a one-row statement as a one-row table. */
static stlStatus ztqPrintOutParamIfExist( ztqSqlStmt    * aSqlStmt,
                                          stlRegionMem  * aAllocator,
                                          stlErrorStack * aErrorStack )
{
    // Reads the values from the declared variables, not from the bound copies, so
    // ztqKeepBoundValues has to come first.
    ztqHostVariable * sReference;
    ztqHostVariable * sVariable;
    ztqHostVariable * sIndicator;
    ztqTargetColumn * sColumns;
    ztqTargetColumn * sColumn;
    ztqRowBuffer    * sRowBuffer = NULL;
    stlChar           sText[32];
    stlInt32          sCount = 0;
    void            * sAddr;
    stlInt32          i = 0;

    if( gZtqPrintResult == STL_FALSE )
    {
        return STL_SUCCESS;
    }

    // Counted first because the column array is allocated in one piece. Input references are not
    // shown, and a statement without output references leaves here with success and prints
    // nothing.
    for( sReference = aSqlStmt->mHostVarList; sReference != NULL; sReference = sReference->mNext )
    {
        if( ( sReference->mBindType == ZTQ_HOST_BIND_OUT ) || ( sReference->mBindType == ZTQ_HOST_BIND_INOUT ) )
        {
            sCount++;
        }
    }
    STL_TRY_THROW( sCount > 0, RAMP_FINISH );

    STL_TRY( stlAllocRegionMem( aAllocator, STL_SIZEOF( ztqTargetColumn ) * sCount, &sAddr, aErrorStack )
             == STL_SUCCESS );
    sColumns = (ztqTargetColumn *)sAddr;
    stlMemset( sColumns, 0x00, STL_SIZEOF( ztqTargetColumn ) * sCount );

    for( sReference = aSqlStmt->mHostVarList; sReference != NULL; sReference = sReference->mNext )
    {
        if( ( sReference->mBindType != ZTQ_HOST_BIND_OUT ) && ( sReference->mBindType != ZTQ_HOST_BIND_INOUT ) )
        {
            continue;
        }
        STL_TRY( ztqGetHostVariable( sReference->mName, &sVariable, aErrorStack ) == STL_SUCCESS );

        sColumn = &sColumns[i++];
        STL_IGNORE( stlStrncpy( sColumn->mName, sVariable->mName, STL_SIZEOF( sColumn->mName ) ) );
        ztqSetHostVarColumn( sColumn, sVariable );
        // The driver's length sizes the column: a length of 5 gives 5, a NULL gives the width of
        // the NULL text, and a negative length such as SQL_NO_TOTAL gives 0. The upper bound keeps
        // the size within the value buffer.
        sColumn->mBufferSize = ( sVariable->mIndicator == SQL_NULL_DATA ) ? ZTQ_NULL_STRING_LENGTH :
            STL_MIN( STL_MAX( sVariable->mIndicator, 0 ), (stlInt64)ZTQ_HOST_VALUE_BUFFER_LENGTH );

        if( sReference->mIndicatorVariable != NULL )
        {
            STL_TRY( ztqGetHostVariable( sReference->mIndicatorVariable->mName, &sIndicator, aErrorStack )
                     == STL_SUCCESS );
            // The indicator variable receives the outcome as text: "-1" for NULL, "5" for a value
            // of length 5. This is the form ztqGetIndicatorLength reads on a later bind.
            STL_IGNORE( stlSnprintf( sText, STL_SIZEOF( sText ), "%ld",
                                     ( sVariable->mIndicator == SQL_NULL_DATA ) ? -1L : sVariable->mIndicator ) );
            STL_TRY( ztqAssignSysHostVariable( sIndicator->mName, sText, aErrorStack ) == STL_SUCCESS );
            sReference->mIndicatorVariable = NULL;
        }
    }

    // The values are dressed up as a result of one row, so that they use the same formatting and
    // printing as fetched rows: capacity 1, row index 0.
    STL_TRY( ztqAllocRowBuffer( &sRowBuffer, sCount, 1, sColumns, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqMakeRowString( sRowBuffer, 0, sColumns, STL_TRUE, aErrorStack ) == STL_SUCCESS );
    ztqPrintTableHeader( sRowBuffer, sColumns );
    STL_TRY( ztqPrintRowString( sRowBuffer, sColumns, 0, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_IGNORE( ztqPrintf( "\n" ) );

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* ------------------------------------------------------------ the pipeline */

/* Sets the vendor autotrace attribute; only the product's own driver has it. */
static void ztqSetAutotrace( ztqSqlStmt * aSqlStmt, stlInt32 aMode, stlErrorStack * aErrorStack )
{
    if( gZtqTavoro == STL_TRUE )
    {
        // The outcome is ignored on purpose: a statement whose tracing cannot be switched still
        // runs.
        STL_IGNORE( ztqSQLSetStmtAttr( aSqlStmt->mStmt, ZTQ_STMT_ATTR_AUTOTRACE, (SQLLEN)aMode, aErrorStack ) );
    }
}

static stlStatus ztqPrintPlanText( ztqSqlStmt    * aSqlStmt,
                                   stlRegionMem  * aAllocator,
                                   stlErrorStack * aErrorStack )
{
    stlRegionMark sMark;
    SQLINTEGER    sLength = 0;
    stlChar     * sPlan;
    void        * sAddr;
    stlBool       sMarked = STL_FALSE;

    // A foreign driver has no plan text to ask for. Leaving with success keeps a traced statement
    // from failing there.
    STL_TRY_THROW( gZtqTavoro == STL_TRUE, RAMP_FINISH );
    // The first request passes no buffer and asks for the length alone; the second, below, fetches
    // the text into a buffer of exactly that length plus the terminator.
    STL_TRY( ztqSQLGetStmtAttr( aSqlStmt->mStmt, ZTQ_STMT_ATTR_PLAN_TEXT, NULL, 0, &sLength, aErrorStack )
             == STL_SUCCESS );
    STL_TRY_THROW( sLength >= 1, RAMP_FINISH );

    // A plan can be long and is needed for printing only, so the region is marked here and
    // restored afterwards. What was allocated before the mark, such as the result columns, stays.
    STL_IGNORE( stlMarkRegionMem( aAllocator, &sMark ) );
    sMarked = STL_TRUE;
    STL_TRY( stlAllocRegionMem( aAllocator, sLength + 1, &sAddr, aErrorStack ) == STL_SUCCESS );
    sPlan = (stlChar *)sAddr;
    stlMemset( sPlan, 0x00, sLength + 1 );
    STL_TRY( ztqSQLGetStmtAttr( aSqlStmt->mStmt, ZTQ_STMT_ATTR_PLAN_TEXT, sPlan, sLength + 1, NULL, aErrorStack )
             == STL_SUCCESS );
    sPlan[sLength] = '\0';

    STL_IGNORE( ztqPrintf( "\n>>>  start print plan\n" ) );
    STL_IGNORE( ztqPrintf( "\n%s\n", sPlan ) );
    STL_IGNORE( ztqPrintf( "<<<  end print plan\n\n" ) );

    STL_IGNORE( stlRestoreRegionMem( aAllocator, &sMark, STL_FALSE ) );

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    // Restoring is right only once the mark is set; the length request above can fail before that.
    if( sMarked == STL_TRUE )
    {
        STL_IGNORE( stlRestoreRegionMem( aAllocator, &sMark, STL_FALSE ) );
    }
    return STL_FAILURE;
}

static stlBool ztqIsNLSFormatProperty( const stlChar * aName )
{
    static const stlChar * const sNames[] =
    {
        "NLS_DATE_FORMAT", "NLS_TIME_FORMAT", "NLS_TIME_WITH_TIME_ZONE_FORMAT",
        "NLS_TIMESTAMP_FORMAT", "NLS_TIMESTAMP_WITH_TIME_ZONE_FORMAT"
    };
    stlInt32 i;

    // The whole name has to match, so other session properties do not cause the display formats to
    // be rebuilt.
    for( i = 0; i < (stlInt32)( sizeof( sNames ) / sizeof( sNames[0] ) ); i++ )
    {
        if( stlStrcmp( aName, sNames[i] ) == 0 )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

/*
 * The rowset state of one result: the row status array and the count of
 * rows fetched the driver writes, the rowset size asked for and the one set.
 */
typedef struct ztqRowsetFetch
{
    SQLUSMALLINT * mStatus;
    SQLULEN      * mFetched;
    stlInt32       mRowsetSize;   /* 1: a row per fetch, the driver's rowset fields unread */
    stlInt32       mArraySize;    /* SQL_ATTR_ROW_ARRAY_SIZE as last set */
} ztqRowsetFetch;

/*
 * Asks for rowsets of aFetchRows rows.  A driver that refuses the size or
 * changes it (01S02) is read a row at a time.  The status array and the
 * count are handed over first in any case, so that a statement executed
 * again leaves the driver no pointer into an earlier command's memory.
 */
static stlStatus ztqBeginRowsetFetch( SQLHSTMT         aStmt,
                                      stlInt32         aFetchRows,
                                      ztqRowsetFetch * aFetch,
                                      stlRegionMem   * aAllocator,
                                      stlErrorStack  * aErrorStack )
{
    void    * sAddr;
    stlBool   sPointersSet;

    // One status entry for each row of the largest rowset that will be asked for; later requests
    // may be smaller but not larger.
    STL_TRY( stlAllocRegionMem( aAllocator, STL_SIZEOF( SQLUSMALLINT ) * aFetchRows, &sAddr, aErrorStack )
             == STL_SUCCESS );
    aFetch->mStatus = (SQLUSMALLINT *)sAddr;
    STL_TRY( stlAllocRegionMem( aAllocator, STL_SIZEOF( SQLULEN ), &sAddr, aErrorStack ) == STL_SUCCESS );
    aFetch->mFetched = (SQLULEN *)sAddr;
    *aFetch->mFetched = 0;
    // Both sizes start at one row and are raised only after the driver has accepted the larger
    // size, so that each way out leaves a state ztqFetchRowset can work with.
    aFetch->mRowsetSize = 1;
    aFetch->mArraySize = 1;

    // Without these two pointers a rowset could not be read, since neither the number of its rows
    // nor a failed row would be known. If either is refused, rows are read singly.
    sPointersSet = ( ( ztqSQLTrySetStmtAttr( aStmt, SQL_ATTR_ROW_STATUS_PTR, (SQLLEN)aFetch->mStatus )
                       == SQL_SUCCESS ) &&
                     ( ztqSQLTrySetStmtAttr( aStmt, SQL_ATTR_ROWS_FETCHED_PTR, (SQLLEN)aFetch->mFetched )
                       == SQL_SUCCESS ) ) ? STL_TRUE : STL_FALSE;

    if( ( aFetchRows > 1 ) && ( sPointersSet == STL_TRUE ) )
    {
        // The test is for SQL_SUCCESS exactly. A driver that replaces 100 by 50 answers with
        // SQL_SUCCESS_WITH_INFO, and that has to count as a refusal, because the code would
        // otherwise work with a size that is not set.
        if( ztqSQLTrySetStmtAttr( aStmt, SQL_ATTR_ROW_ARRAY_SIZE, aFetchRows ) == SQL_SUCCESS )
        {
            aFetch->mRowsetSize = aFetchRows;
            aFetch->mArraySize = aFetchRows;
            return STL_SUCCESS;
        }
        /* a size the driver changed must not stay: only the first row of each rowset would be read */
        STL_TRY_THROW( ztqSQLTrySetStmtAttr( aStmt, SQL_ATTR_ROW_ARRAY_SIZE, 1 ) == SQL_SUCCESS, RAMP_ERR_DRIVER );
    }
    else
    {
        /* a driver without rowsets is at its default of one row already */
        STL_IGNORE( ztqSQLTrySetStmtAttr( aStmt, SQL_ATTR_ROW_ARRAY_SIZE, 1 ) );
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_DRIVER )
    {
        ztqPrintError( aStmt, SQL_HANDLE_STMT );
    }
    STL_FINISH;
    return STL_FAILURE;
}

/* The first of aRows rows the driver marked failed, counted from 1; 0 for none. */
static SQLLEN ztqFindRowError( const ztqRowsetFetch * aFetch, stlInt32 aRows )
{
    stlInt32 i;

    // With the statuses success, success, error the answer is 3, the row number as the driver's
    // diagnostic records count it.
    for( i = 0; i < aRows; i++ )
    {
        if( aFetch->mStatus[i] == SQL_ROW_ERROR )
        {
            return i + 1;
        }
    }
    return 0;
}

/*
 * Fetches the next rowset of at most aWant rows into the bound cells; the
 * count of rows fetched is handed back, 0 at the end of the result.  A
 * failure prints the diagnostics of the row that failed, as a fetch of
 * that row alone would have.
 */
static stlStatus ztqFetchRowset( SQLHSTMT         aStmt,
                                 ztqRowsetFetch * aFetch,
                                 stlInt32         aWant,
                                 stlInt32       * aRows,
                                 stlErrorStack  * aErrorStack )
{
    SQLRETURN sReturn = SQL_SUCCESS;
    SQLLEN    sErrorRow = 0;
    stlInt32  i;

    *aRows = 0;
    if( aFetch->mRowsetSize > 1 )
    {
        // The attribute is set only when the size changes. With pages of 20 rows and rowsets of 8,
        // the requests are 8, 8 and 4; the last one lowers the size and the next page raises it
        // again.
        if( aWant != aFetch->mArraySize )
        {
            STL_TRY_THROW( ztqSQLTrySetStmtAttr( aStmt, SQL_ATTR_ROW_ARRAY_SIZE, aWant ) == SQL_SUCCESS,
                           RAMP_ERR_DRIVER );
            aFetch->mArraySize = aWant;
        }
        // Old statuses are wiped before each fetch. If the fetch fails without the driver writing
        // the array, an error mark from an earlier rowset would otherwise be blamed.
        for( i = 0; i < aWant; i++ )
        {
            aFetch->mStatus[i] = SQL_ROW_NOROW;
        }
        *aFetch->mFetched = 0;
    }

    if( ztqSQLFetchRowset( aStmt, &sReturn, aErrorStack ) != STL_SUCCESS )
    {
        /* a rowset failing as a whole may still say which row failed first */
        sErrorRow = ( aFetch->mRowsetSize > 1 ) ? ztqFindRowError( aFetch, aWant ) : 0;
        ztqPrintRowError( aStmt, sErrorRow );
        STL_TRY( STL_FALSE );
    }
    // At the end of the result the count stays 0 and the call succeeds; ztqFetchPages takes the 0
    // as its end mark.
    STL_TRY_THROW( sReturn != SQL_NO_DATA, RAMP_FINISH );

    if( aFetch->mRowsetSize == 1 )
    {
        *aRows = 1;
        return STL_SUCCESS;
    }

    /* the driver's count is believed only as far as the rowset asked for */
    *aRows = (stlInt32)STL_MIN( *aFetch->mFetched, (SQLULEN)aWant );
    // A fetch can succeed as a whole although single rows failed, so the statuses are searched
    // here too. One failed row fails the whole rowset, and none of its rows are formatted.
    sErrorRow = ztqFindRowError( aFetch, *aRows );
    if( sErrorRow > 0 )
    {
        ztqPrintRowError( aStmt, sErrorRow );
        STL_TRY( STL_FALSE );
    }

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_DRIVER )
    {
        ztqPrintError( aStmt, SQL_HANDLE_STMT );
    }
    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Fetches every page, formatting and printing each; the count of rows
 * fetched is handed back.  A rowset never reaches past its page, so that a
 * failed fetch loses no more than the unprinted page a failure drops anyway.
 */
static stlStatus ztqFetchPages( ztqSqlStmt      * aSqlStmt,
                                ztqRowBuffer    * aRowBuffer,
                                ztqTargetColumn * aColumns,
                                stlInt32          aFetchRows,
                                stlBool           aPrint,
                                stlRegionMem    * aAllocator,
                                stlInt64        * aRowCount,
                                stlErrorStack   * aErrorStack )
{
    ztqRowsetFetch sFetch;
    stlBool        sEnd = STL_FALSE;
    stlInt32       sRows;
    stlInt32       sFetched;
    stlInt32       r;

    *aRowCount = 0;
    // Done for each execution, because the rowset state lives in the command's region memory and
    // the handle may carry settings from an earlier run.
    STL_TRY( ztqBeginRowsetFetch( aSqlStmt->mStmt, aFetchRows, &sFetch, aAllocator, aErrorStack ) == STL_SUCCESS );

    // Each round fills and prints one page. A result of 45 rows with a page of 20 prints 20, 20
    // and 5. With 40 rows a third round runs, finds nothing and prints no header.
    while( sEnd == STL_FALSE )
    {
        sRows = 0;
        while( sRows < aRowBuffer->mRowCapacity )
        {
            // The request is cut to the room left on the page, so sRows cannot pass the row
            // capacity.
            STL_TRY( ztqFetchRowset( aSqlStmt->mStmt,
                                     &sFetch,
                                     STL_MIN( sFetch.mRowsetSize, aRowBuffer->mRowCapacity - sRows ),
                                     &sFetched,
                                     aErrorStack ) == STL_SUCCESS );
            // Only an empty fetch ends the result; a short rowset does not. Rows already gathered
            // for this page are still printed below.
            if( sFetched == 0 )
            {
                sEnd = STL_TRUE;
                break;
            }
            for( r = 0; r < sFetched; r++ )
            {
                // The columns are bound to whole rowsets, so they have to be turned to row r
                // before its values are formatted. The target index sRows counts within the page
                // and r within the rowset: the first row of a second rowset of 8 has r 0 and sRows
                // 8.
                ztqSetFetchedRow( aColumns, aRowBuffer->mColumnCount, r );
                STL_TRY( ztqMakeRowString( aRowBuffer, sRows, aColumns, aPrint, aErrorStack ) == STL_SUCCESS );
                sRows++;
                ( *aRowCount )++;
            }
        }

        // Rows are fetched and counted even when nothing is to be printed, so a trace-only run
        // does the full work and knows its count.
        if( ( sRows > 0 ) && ( aPrint == STL_TRUE ) && ( gZtqPrintResult == STL_TRUE ) )
        {
            ztqPrintTableHeader( aRowBuffer, aColumns );
            for( r = 0; r < sRows; r++ )
            {
                STL_TRY( ztqPrintRowString( aRowBuffer, aColumns, r, aAllocator, aErrorStack ) == STL_SUCCESS );
            }
            /* gathered with the page, so that a result leaves in writes of a full buffer */
            ztqPaintText( NULL, "\n" );
        }
        // Resets the text lengths, so that the next page starts from empty rows and not from the
        // widths of this one.
        ztqSetInitRowStringLen( aRowBuffer, aColumns );
    }
    // Page output is gathered in a buffer. It has to go out before the caller prints the server
    // output and the answer line, or these could appear ahead of the rows.
    ztqFlushOutput();
    return STL_SUCCESS;

    STL_FINISH;
    // Pages printed before the failure are still shown, and the cursor is closed so that the
    // statement can be executed again.
    ztqFlushOutput();
    STL_IGNORE( ztqSQLCloseCursor( aSqlStmt->mStmt, aErrorStack ) );
    return STL_FAILURE;
}

/* Ends the session's transaction through the driver, with the answer message when printing. */
static stlStatus ztqEndTran( stlBool aCommit, stlBool aPrint, stlErrorStack * aErrorStack )
{
    // The transaction belongs to the connection, so this needs no statement handle and ends the
    // work of all statements on it.
    STL_TRY( ztqSQLEndTran( SQL_HANDLE_DBC, gZtqDbcHandle, ( aCommit == STL_TRUE ) ? SQL_COMMIT : SQL_ROLLBACK,
                            STL_FALSE, aErrorStack ) == STL_SUCCESS );
    if( aPrint == STL_TRUE )
    {
        ztqPrintTranAnswerMessage( aCommit );
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Runs one statement on a handle the caller owns, with aDirect choosing between executing the text
// and executing what ztqPrepareSql prepared. The order of the steps matters: tracing and binding
// before execution, output values after the last fetch, then cursor, server output, answer and
// plan. The first step that fails ends the run, except that server output and the setting of
// autotrace cannot fail it.
stlStatus ztqExecuteSql( stlChar       * aSqlString,
                         stlRegionMem  * aAllocator,
                         ztqSqlStmt    * aSqlStmt,
                         stlBool         aDirect,
                         stlBool         aPrint,
                         stlErrorStack * aErrorStack )
{
    ztqTargetColumn * sColumns = NULL;
    ztqRowBuffer    * sRowBuffer = NULL;
    SQLRETURN         sReturn = SQL_SUCCESS;
    SQLSMALLINT       sColumnCount = 0;
    SQLLEN            sDriverRowCount = 0;
    stlInt64          sRowCount = 0;
    stlInt32          sFetchRows = 1;
    stlBool           sPrint = aPrint;
    ztqBoundValue   * sBound = NULL;
    stlErrorStack     sIgnored;

    // A record without a handle has nothing to run, so it is reported as a statement not prepared
    // before any field is used.
    STL_TRY_THROW( ( aSqlStmt != NULL ) && ( aSqlStmt->mStmt != NULL ), RAMP_ERR_NOT_PREPARED );

    /* run as a statement it would end the transaction behind the driver's back, by whatever road it came */
    if( aSqlStmt->mKind == ZTQ_SQL_KIND_TRANSACTION )
    {
        // Transaction statements take none of the later steps: no binding, no result, no plan. The
        // answer comes from ztqEndTran, so the common answer line is not reached.
        ztqTakeTime( &gZtqExecuteBeginTime );
        STL_TRY( ztqEndTran( ( aSqlStmt->mStmtType == ZTQ_STMT_COMMIT ) ? STL_TRUE : STL_FALSE, aPrint,
                             aErrorStack ) == STL_SUCCESS );
        ztqTakeTime( &gZtqExecuteEndTime );
        return STL_SUCCESS;
    }

    /* autotrace first: TRACEONLY silences the result, and the statement must be traced before it runs */
    switch( gZtqAutotrace )
    {
        case ZTQ_AUTOTRACE_ON:
        case ZTQ_AUTOTRACE_VERBOSE:
            aSqlStmt->mTraced = STL_TRUE;
            ztqSetAutotrace( aSqlStmt, gZtqAutotrace, aErrorStack );
            break;
        case ZTQ_AUTOTRACE_TRACEONLY:
            // The local flag silences rows, output parameters and the answer line. The plan text
            // depends on mTraced alone and is still printed.
            sPrint = STL_FALSE;
            aSqlStmt->mTraced = STL_TRUE;
            ztqSetAutotrace( aSqlStmt, gZtqAutotrace, aErrorStack );
            break;
        default:
            // A prepared statement keeps its driver attributes between runs. If it was traced
            // before and AUTOTRACE is now off, the attribute has to be switched off explicitly; a
            // statement that was never traced needs no driver call.
            if( aSqlStmt->mTraced == STL_TRUE )
            {
                aSqlStmt->mTraced = STL_FALSE;
                ztqSetAutotrace( aSqlStmt, ZTQ_AUTOTRACE_OFF, aErrorStack );
            }
            break;
    }

    /* host variables are bound before the statement runs */
    if( aSqlStmt->mHostVarList != NULL )
    {
        // Repeated for every run, so that a prepared statement sees the present values of its
        // variables.
        STL_TRY( ztqBindParameters( aSqlStmt, &sBound, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    /* run the statement, timed for "\set timing ON" */
    ztqTakeTime( &gZtqExecuteBeginTime );
    if( aDirect == STL_TRUE )
    {
        STL_TRY( ztqSQLExecDirect( aSqlStmt->mStmt, (SQLCHAR *)aSqlString, SQL_NTS, &sReturn, aAllocator,
                                   aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( ztqSQLExecute( aSqlStmt->mStmt, &sReturn, aErrorStack ) == STL_SUCCESS );
    }
    ztqTakeTime( &gZtqExecuteEndTime );

    /* a result's columns are described and bound before the first fetch */
    ztqTakeTime( &gZtqBindBeginTime );
    // No result columns means a statement other than a query; it skips the fetch phase and goes on
    // with the row count alone.
    STL_TRY( ztqSQLNumResultCols( aSqlStmt->mStmt, &sColumnCount, aErrorStack ) == STL_SUCCESS );
    if( sColumnCount > 0 )
    {
        // Settles how many rows one fetch may bring, with the page size as its input. The result
        // goes to ztqFetchPages, and the row buffer is then laid out for the columns just
        // described.
        STL_TRY( ztqBuildTargetColumns( aSqlStmt->mStmt, sColumnCount, gZtqPageSize, &sFetchRows, &sColumns,
                                        aAllocator, aErrorStack ) == STL_SUCCESS );
        STL_TRY( ztqAllocRowBuffer( &sRowBuffer, sColumnCount, gZtqPageSize, sColumns, aAllocator, aErrorStack )
                 == STL_SUCCESS );
    }
    STL_TRY( ztqSQLRowCount( aSqlStmt->mStmt, &sDriverRowCount, aErrorStack ) == STL_SUCCESS );
    ztqTakeTime( &gZtqBindEndTime );
    // The driver's count holds for INSERT, UPDATE and DELETE. For a result, ODBC drivers need not
    // know it, so ztqFetchPages replaces it with the number of rows it really fetched.
    sRowCount = sDriverRowCount;

    /* the rows, a page at a time: a large result never needs more than a page of row buffer */
    if( sColumnCount > 0 )
    {
        ztqTakeTime( &gZtqFetchBeginTime );
        STL_TRY( ztqFetchPages( aSqlStmt, sRowBuffer, sColumns, sFetchRows, sPrint, aAllocator, &sRowCount,
                                aErrorStack ) == STL_SUCCESS );
        // A cursor left open would make the next execution of a prepared statement fail with an
        // invalid cursor state.
        STL_TRY( ztqSQLCloseCursor( aSqlStmt->mStmt, aErrorStack ) == STL_SUCCESS );
        ztqTakeTime( &gZtqFetchEndTime );
    }

    /* what came back for the host variables, there once the rows are read */
    STL_TRY( ztqKeepBoundValues( sBound, aErrorStack ) == STL_SUCCESS );

    /* OUT parameters hold a value only when the statement touched exactly one row */
    if( ( sRowCount == 1 ) && ( sPrint == STL_TRUE ) &&
        ( ( aSqlStmt->mStmtType == ZTQ_STMT_QUERY_INTO ) || ( aSqlStmt->mStmtType == ZTQ_STMT_INSERT ) ||
          ( aSqlStmt->mStmtType == ZTQ_STMT_UPDATE ) || ( aSqlStmt->mStmtType == ZTQ_STMT_DELETE ) ||
          ( aSqlStmt->mStmtType == ZTQ_STMT_FETCH_CURSOR ) ) )
    {
        STL_TRY( ztqPrintOutParamIfExist( aSqlStmt, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    /* a declared cursor keeps its host-variable references, so that its OPEN binds them */
    if( aSqlStmt->mStmtType == ZTQ_STMT_DECLARE_CURSOR )
    {
        STL_TRY( ztqAddNamedCursor( aSqlStmt, aErrorStack ) == STL_SUCCESS );
    }

    /* server output is a side channel: its failure does not fail the statement */
    if( gZtqPrintServerOutput == STL_TRUE )
    {
        // The errors go to a stack of their own, so that they do not mix with those of the
        // statement. The call uses its own handle and does not come back through ztqExecuteSql, so
        // there is no recursion.
        STL_INIT_ERROR_STACK( &sIgnored );
        STL_IGNORE( ztqPrintServerOutput( aAllocator, STL_TRUE, &sIgnored ) );
    }

    /* the answer line, after the rows and the server output */
    if( sPrint == STL_TRUE )
    {
        ztqPrintAnswerMessage( aSqlStmt->mStmtType, aSqlStmt->mObjectType, sRowCount, aErrorStack );
    }

    /* the plan text of a traced statement comes after its answer */
    if( aSqlStmt->mTraced == STL_TRUE )
    {
        STL_TRY( ztqPrintPlanText( aSqlStmt, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    /* ALTER SESSION SET NLS_..._FORMAT changes how values display: rebuild the formats */
    if( ( aSqlStmt->mStmtType == ZTQ_STMT_ALTER ) && ( aSqlStmt->mObjectType == ZTQ_OBJECT_SESSION ) &&
        ( ztqIsNLSFormatProperty( aSqlStmt->mObjectName ) == STL_TRUE ) )
    {
        // Comes after the execution has succeeded, so the formats are rebuilt from the session's
        // new setting.
        STL_TRY( ztqBuildNLSToCharFormatInfo( aAllocator, aErrorStack ) == STL_SUCCESS );
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_PREPARED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_STMT_NOT_PREPARED, NULL, aErrorStack );
        return STL_FAILURE;
    }
    STL_FINISH;

    if( gZtqPrintServerOutput == STL_TRUE )
    {
        // After a failure the waiting server output is read but not printed. Left on the server,
        // it would appear under the next statement as if that had written it.
        STL_INIT_ERROR_STACK( &sIgnored );
        STL_IGNORE( ztqPrintServerOutput( aAllocator, STL_FALSE, &sIgnored ) );
    }
    return STL_FAILURE;
}

// Prepares the text on the record's handle and looks up its variables, so that an undeclared one
// is reported now and not at the first execution. Nothing is bound here; ztqExecuteSql does that
// at each run.
stlStatus ztqPrepareSql( stlChar       * aSqlString,
                         stlRegionMem  * aAllocator,
                         ztqSqlStmt    * aSqlStmt,
                         stlErrorStack * aErrorStack )
{
    ztqHostVariable * sReference;
    ztqHostVariable * sVariable;

    // Types of ZTQ_STMT_MAX and above have no entry in the verb table and are refused before the
    // driver is asked.
    STL_TRY_THROW( aSqlStmt->mStmtType < ZTQ_STMT_MAX, RAMP_ERR_NOT_SUPPORTED );

    /* the driver never sees the text of a statement that ends the transaction (see ztqExecuteSql) */
    if( aSqlStmt->mKind != ZTQ_SQL_KIND_TRANSACTION )
    {
        ztqTakeTime( &gZtqPrepareBeginTime );
        STL_TRY( ztqSQLPrepare( aSqlStmt->mStmt, (SQLCHAR *)aSqlString, SQL_NTS, aAllocator, aErrorStack )
                 == STL_SUCCESS );
        ztqTakeTime( &gZtqPrepareEndTime );
    }

    for( sReference = aSqlStmt->mHostVarList; sReference != NULL; sReference = sReference->mNext )
    {
        STL_TRY( ztqGetHostVariable( sReference->mName, &sVariable, aErrorStack ) == STL_SUCCESS );
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_SUPPORTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_NOT_SUPPORTED_FEATURE, NULL, aErrorStack );
    }
    STL_FINISH;
    return STL_FAILURE;
}

/* Shared by the direct and the prepared ways: the handle and the timing around the pipeline. */
static stlStatus ztqRunSql( stlChar       * aSqlString,
                            stlRegionMem  * aAllocator,
                            ztqSqlTree    * aSqlTree,
                            stlBool         aPrint,
                            stlBool         aDirect,
                            stlErrorStack * aErrorStack )
{
    SQLHSTMT     sStmt = NULL;
    ztqSqlStmt * sSqlStmt = NULL;
    stlStatus    sStatus = STL_FAILURE;

    // Comes before the handle is allocated, so that a failure there does not leave the points of
    // the previous statement standing.
    ztqClearElapsedTime();
    STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_STMT, gZtqDbcHandle, (SQLHANDLE *)&sStmt, aErrorStack ) == STL_SUCCESS );

    // The record is in region memory when aAllocator is given, so there is no release for it
    // below; only the handle has to be given back.
    if( ztqAllocSqlStmt( &sSqlStmt, aSqlTree, sStmt, aAllocator, aErrorStack ) == STL_SUCCESS )
    {
        ztqTakeTime( &gZtqBeginTime );
        // A direct run skips the preparation, so its PREPARE time stays 0. A failed preparation
        // leaves sStatus at failure, and the execution is not tried.
        if( ( aDirect == STL_TRUE ) ||
            ( ztqPrepareSql( aSqlString, aAllocator, sSqlStmt, aErrorStack ) == STL_SUCCESS ) )
        {
            sStatus = ztqExecuteSql( aSqlString, aAllocator, sSqlStmt, aDirect, aPrint, aErrorStack );
        }
        ztqTakeTime( &gZtqEndTime );

        /* the time is printed after a failure too */
        if( aPrint == STL_TRUE )
        {
            if( ztqPrintElapsedTime( aErrorStack ) != STL_SUCCESS )
            {
                sStatus = STL_FAILURE;
            }
        }
    }

    // Reached after success and after failure alike, so the handle is returned in both cases.
    // Freeing it also drops the bindings that point into the region.
    if( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) != STL_SUCCESS )
    {
        sStatus = STL_FAILURE;
    }
    return sStatus;

    STL_FINISH;
    return STL_FAILURE;
}

// The driver gets the text once and runs it at once. A variable not declared comes to light when
// it is bound, not in a step before.
stlStatus ztqDirectExecuteSql( stlChar       * aSqlString,
                               stlRegionMem  * aAllocator,
                               ztqSqlTree    * aSqlTree,
                               stlBool         aPrint,
                               stlErrorStack * aErrorStack )
{
    return ztqRunSql( aSqlString, aAllocator, aSqlTree, aPrint, STL_TRUE, aErrorStack );
}

// Has the variables looked up and the text accepted by the driver before anything runs, and fills
// in the PREPARE time.
stlStatus ztqPrepareExecuteSql( stlChar       * aSqlString,
                                stlRegionMem  * aAllocator,
                                ztqSqlTree    * aSqlTree,
                                stlBool         aPrint,
                                stlErrorStack * aErrorStack )
{
    return ztqRunSql( aSqlString, aAllocator, aSqlTree, aPrint, STL_FALSE, aErrorStack );
}

/* ----------------------------------------------------------- server output */

stlStatus ztqExecuteServerOutput( stlBool         aOn,
                                  stlRegionMem  * aAllocator,
                                  stlErrorStack * aErrorStack )
{
    stlChar      sBlock[64];
    ztqSqlTree * sTree = NULL;

    // Copied to a local array because the parser takes a writable text. The longer block has 36
    // characters, so 64 bytes hold either one with its terminator.
    STL_IGNORE( stlStrncpy( sBlock,
                            ( aOn == STL_TRUE ) ? "BEGIN  DBMS_OUTPUT.ENABLE(NULL);END;" :
                                                  "BEGIN  DBMS_OUTPUT.DISABLE;END;",
                            STL_SIZEOF( sBlock ) ) );
    STL_TRY( ztqSqlParseIt( sBlock, aAllocator, &sTree, aErrorStack ) == STL_SUCCESS );
    // With aPrint false neither an answer line nor a time is shown, since the user did not type
    // this block.
    return ztqPrepareExecuteSql( sBlock, aAllocator, sTree, STL_FALSE, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// Fetches the waiting lines one by one until the server reports none left. With aPrint false it
// still reads them all and so empties the server's buffer without showing anything.
stlStatus ztqPrintServerOutput( stlRegionMem  * aAllocator,
                                stlBool         aPrint,
                                stlErrorStack * aErrorStack )
{
    stlChar      sBlock[64];
    ztqSqlTree * sTree = NULL;
    SQLHSTMT     sStmt = NULL;
    stlChar      sLine[ZTQ_SERVER_OUTPUT_LINE_SIZE];
    SQLLEN       sLineLength = 0;
    SQLINTEGER   sStatus = 0;
    SQLLEN       sStatusLength = 0;
    SQLRETURN    sReturn;

    STL_IGNORE( stlStrncpy( sBlock, "BEGIN  DBMS_OUTPUT.GET_LINE(:Msg, :Status);END;", STL_SIZEOF( sBlock ) ) );
    STL_TRY( ztqSqlParseIt( sBlock, aAllocator, &sTree, aErrorStack ) == STL_SUCCESS );

    STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_STMT, gZtqDbcHandle, (SQLHANDLE *)&sStmt, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLPrepare( sStmt, (SQLCHAR *)sBlock, SQL_NTS, aAllocator, aErrorStack ) == STL_SUCCESS );
    // The two placeholders are bound to local storage by position, so the user needs no host
    // variables of these names and existing ones are not touched. The block is prepared once and
    // executed once for each line.
    STL_TRY( ztqSQLBindParameter( sStmt, 1, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR,
                                  ZTQ_SERVER_OUTPUT_COLUMN_SIZE, 0, sLine, STL_SIZEOF( sLine ), &sLineLength,
                                  aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLBindParameter( sStmt, 2, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER,
                                  0, 0, &sStatus, STL_SIZEOF( sStatus ), &sStatusLength,
                                  aErrorStack ) == STL_SUCCESS );

    while( STL_TRUE )
    {
        // A NULL line need not write to the buffer; without this the line before it would be
        // printed again.
        sLine[0] = '\0';
        STL_TRY( ztqSQLExecute( sStmt, &sReturn, aErrorStack ) == STL_SUCCESS );
        // GET_LINE sets the status to 0 when it returns a line and to 1 when there is none, so the
        // buffer has nothing to print at this point.
        if( sStatus == 1 )
        {
            break;
        }
        if( aPrint == STL_TRUE )
        {
            sLine[STL_SIZEOF( sLine ) - 1] = '\0';
            // A length equal to the buffer size is already too long, because one byte goes to the
            // terminator. The cut may fall inside a multibyte character, whose first bytes would
            // print as rubbish.
            if( ( sLineLength == SQL_NO_TOTAL ) || ( sLineLength >= (SQLLEN)STL_SIZEOF( sLine ) ) )
            {
                /* a line longer than the buffer fills it to its last byte: print whole characters */
                sLine[ztqTrimPartialCharacter( sLine, stlStrlen( sLine ), aErrorStack )] = '\0';
            }
            STL_IGNORE( stlPrintf( "%s", sLine ) );
        }
    }

    STL_TRY( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) == STL_SUCCESS );
    return STL_SUCCESS;

    STL_FINISH;
    if( sStmt != NULL )
    {
        STL_IGNORE( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) );
    }
    return STL_FAILURE;
}

/* ------------------------------------------------------------ transactions */

stlStatus ztqExecuteTran( stlBool aCommit, stlErrorStack * aErrorStack )
{
    // The way for a transaction command that comes without a statement record. It keeps the timing
    // frame of ztqRunSql: clear, begin, work, end, print, with the time shown after a failure as
    // well.
    stlStatus sStatus;

    ztqClearElapsedTime();
    ztqTakeTime( &gZtqBeginTime );
    sStatus = ztqEndTran( aCommit, STL_TRUE, aErrorStack );
    ztqTakeTime( &gZtqEndTime );
    if( ztqPrintElapsedTime( aErrorStack ) != STL_SUCCESS )
    {
        sStatus = STL_FAILURE;
    }
    return sStatus;
}

/* ------------------------------------------------------------ explain plan */

stlStatus ztqCmdExplainPlan( ztqCmdTree    * aCmdTree,
                             stlChar       * aCmdStr,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack )
{
    ztqCmdExplainTree * sTree = (ztqCmdExplainTree *)aCmdTree;
    // Saved before anything can leave the function, because each failure path writes it back.
    stlInt16            sSavedAutotrace = gZtqAutotrace;
    ztqSqlTree        * sSqlTree = NULL;
    ztqSqlStmt        * sSqlStmt = NULL;
    SQLHSTMT            sStmt = NULL;
    stlChar           * sSql;
    stlBool             sPrint;
    stlStatus           sStatus = STL_FAILURE;

    /* the comments around the statement, and a ";" after it, are no part of what the server is given */
    sSql = aCmdStr + sTree->mSqlStartPos;
    // Cuts the caller's command text in place; sSql points into aCmdStr and is no copy.
    ztqCutStatementText( sSql, ';' );

    STL_TRY( ztqSqlParseIt( sSql, aAllocator, &sSqlTree, aErrorStack ) == STL_SUCCESS );
    // When nothing but comments or blanks follows the command there is no statement to explain,
    // and the command ends with success.
    STL_TRY_THROW( sSqlTree != ZTQ_SQL_TREE_NOTHING, RAMP_FINISH );

    ztqClearElapsedTime();
    STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_STMT, gZtqDbcHandle, (SQLHANDLE *)&sStmt, aErrorStack ) == STL_SUCCESS );

    if( ztqAllocSqlStmt( &sSqlStmt, sSqlTree, sStmt, aAllocator, aErrorStack ) == STL_SUCCESS )
    {
        ztqTakeTime( &gZtqBeginTime );

        /* AUTOTRACE follows the mode for this command only */
        gZtqAutotrace = sTree->mMode;
        // The mode also has to be one the autotrace switch in ztqExecuteSql knows. Any other value
        // would reach its default branch, which finds mTraced set and switches the tracing off
        // again.
        sSqlStmt->mTraced = STL_TRUE;
        ztqSetAutotrace( sSqlStmt, sTree->mMode, aErrorStack );

        // In the plan-only mode the rows, the answer and the elapsed time stay silent; the plan is
        // printed because it depends on mTraced.
        sPrint = ( sTree->mMode == ZTQ_EXPLAIN_PLAN_ONLY ) ? STL_FALSE : STL_TRUE;
        sStatus = ztqExecuteSql( sSql, aAllocator, sSqlStmt, STL_TRUE, sPrint, aErrorStack );
        // Put back straight after the run, whatever its outcome, so that the user's own AUTOTRACE
        // setting holds for the next statement.
        gZtqAutotrace = sSavedAutotrace;

        ztqTakeTime( &gZtqEndTime );
        if( sPrint == STL_TRUE )
        {
            if( ztqPrintElapsedTime( aErrorStack ) != STL_SUCCESS )
            {
                sStatus = STL_FAILURE;
            }
        }
    }

    if( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) != STL_SUCCESS )
    {
        sStatus = STL_FAILURE;
    }
    gZtqAutotrace = sSavedAutotrace;
    return sStatus;

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    gZtqAutotrace = sSavedAutotrace;
    return STL_FAILURE;
}
