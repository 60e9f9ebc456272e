/*
 * ztqDictionary.cpp: one query of the server's dictionary, from statement
 * allocation to freeing.
 */
#include <ztqDef.h>
#include <ztqOdbcBridge.h>
#include <ztqDictionary.h>
#include <ztqDisplay.h>

/* Binds the parameters and executes; *aRuns is false when a quiet query did not run. */
static stlStatus ztqExecuteDictQuery( SQLHSTMT             aStmt,
                                      const stlChar      * aQuery,
                                      const ztqDictParam * aParams,
                                      stlInt32             aParamCount,
                                      stlBool              aQuiet,
                                      stlBool            * aRuns,
                                      stlRegionMem       * aAllocator,
                                      stlErrorStack      * aErrorStack )
{
    SQLRETURN sRet = SQL_ERROR;
    stlInt32  i;

    *aRuns = STL_FALSE;

    // ODBC numbers parameter markers from 1 while the array starts at 0, so aParams[0] goes to
    // marker 1. Binding hands over addresses, not values: the caller's buffers must stay valid and
    // unchanged until the execution below has read them.
    for( i = 0; i < aParamCount; i++ )
    {
        STL_TRY( ztqSQLBindParameter( aStmt,
                                      (SQLUSMALLINT)( i + 1 ),
                                      SQL_PARAM_INPUT,
                                      aParams[i].mValueType,
                                      aParams[i].mParameterType,
                                      aParams[i].mColumnSize,
                                      0,
                                      aParams[i].mValue,
                                      aParams[i].mBufferLength,
                                      aParams[i].mIndicator,
                                      aErrorStack ) == STL_SUCCESS );
    }

    // The two modes differ in whose verdict counts. The quiet path looks at the driver's code in
    // sRet, so a query on a table the server lacks ends with *aRuns false and STL_SUCCESS; even
    // SQL_SUCCESS_WITH_INFO counts as not run. The loud path leaves the verdict to the wrapper's
    // status and does not look at sRet.
    if( aQuiet == STL_TRUE )
    {
        STL_TRY( ztqDescExecDirect( aStmt, (SQLCHAR *)aQuery, SQL_NTS, &sRet, aAllocator, aErrorStack )
                 == STL_SUCCESS );
        *aRuns = ( sRet == SQL_SUCCESS ) ? STL_TRUE : STL_FALSE;
    }
    else
    {
        STL_TRY( ztqSQLExecDirect( aStmt, (SQLCHAR *)aQuery, SQL_NTS, &sRet, aAllocator, aErrorStack )
                 == STL_SUCCESS );
        *aRuns = STL_TRUE;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * A row whose fetch warned: a text cut to its field keeps its whole
 * characters, since the driver fills the field to its last byte.
 */
static void ztqTrimCutTexts( const ztqDictColumn * aColumns, stlInt32 aColumnCount, stlErrorStack * aErrorStack )
{
    stlChar  * sText;
    stlInt64   sLength;
    stlInt32   i;

    for( i = 0; i < aColumnCount; i++ )
    {
        // Numbers cannot end in half a character, a field without room would make the length minus
        // one below negative, and without an indicator there is no way to tell that the value was
        // cut.
        if( ( aColumns[i].mTargetType != SQL_C_CHAR ) || ( aColumns[i].mBufferLength <= 0 ) ||
            ( aColumns[i].mIndicator == NULL ) )
        {
            continue;
        }
        sLength = *aColumns[i].mIndicator;
        // The indicator holds the value's full length, without the NUL, even when less was stored.
        // In a 129-byte field a length of 128 still fits, and 129 or more means a cut.
        // SQL_NO_TOTAL is negative, so it needs its own test: it means the driver could not tell
        // the length, and the text is treated as cut. SQL_NULL_DATA is negative too and is rightly
        // skipped by the comparison.
        if( ( sLength != SQL_NO_TOTAL ) && ( sLength < aColumns[i].mBufferLength ) )
        {
            continue;
        }
        sText = (stlChar *)aColumns[i].mTarget;
        sLength = (stlInt64)strnlen( sText, (size_t)aColumns[i].mBufferLength - 1 );
        // The returned value serves as the new length. If the last character of a 128-byte text
        // has only two of its three bytes there, the terminator belongs at 126.
        sText[ztqTrimPartialCharacter( sText, sLength, aErrorStack )] = '\0';
    }
}

/*
 * A row whose fetch warned: a whole-text column cut to its field fails with
 * 40051 naming the dictionary column and the value's first bytes (shown
 * escaped); other cuts are the callback's to judge.
 */
static stlStatus ztqCheckWholeTexts( SQLHSTMT              aStmt,
                                    const ztqDictColumn * aColumns,
                                    stlInt32              aColumnCount,
                                    stlErrorStack       * aErrorStack )
{
    stlChar     sLabel[ZTQ_DICT_NAME_SIZE];
    stlChar     sShown[ZTQ_DICT_SHOWN_NAME_SIZE];   /* a longer value is shown cut */
    stlChar     sDetail[ZTQ_DICT_NAME_SIZE + ZTQ_DICT_SHOWN_NAME_SIZE + 64];
    SQLSMALLINT sLabelLength = 0;
    SQLLEN      sLength;
    stlInt32    i;

    for( i = 0; i < aColumnCount; i++ )
    {
        if( aColumns[i].mWhole == STL_FALSE )
        {
            continue;
        }
        // Read without a NULL test, so a column with mWhole set must always be given an indicator.
        sLength = *aColumns[i].mIndicator;
        // The jump leaves i at the column that was cut; the handler below depends on it for the
        // label, the text and the size.
        STL_TRY_THROW( ( sLength != SQL_NO_TOTAL ) && ( sLength < aColumns[i].mBufferLength ), RAMP_ERR_CUT );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CUT )
    {
        sLabel[0] = '\0';
        // The label only improves the message. When it cannot be read it is emptied again, and the
        // message says "value" instead, so the cut itself is still reported.
        if( ztqSQLColAttribute( aStmt, (SQLUSMALLINT)( i + 1 ), SQL_DESC_LABEL, sLabel,
                                (SQLSMALLINT)sizeof( sLabel ), &sLabelLength, NULL, aErrorStack ) != STL_SUCCESS )
        {
            sLabel[0] = '\0';
        }
        // ztqFetchDictRows has already trimmed this text to whole characters, so the escaped form
        // does not end in a stray part of one.
        ztqEscapeDisplayName( (const stlChar *)aColumns[i].mTarget, sShown, sizeof( sShown ) );
        // The limit shown leaves out the NUL: a 129-byte field reports 128 bytes. sDetail has room
        // for the longest label and shown text, with 64 bytes more for the fixed words and the
        // number.
        stlSnprintf( sDetail, sizeof( sDetail ), "%s \"%s...\" is longer than %ld bytes",
                     ( sLabel[0] == '\0' ) ? "value" : sLabel, sShown, (stlInt64)( aColumns[i].mBufferLength - 1 ) );
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, sDetail, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/* Binds the columns, then fetches and hands each row to the callback. */
static stlStatus ztqFetchDictRows( SQLHSTMT              aStmt,
                                   const ztqDictColumn * aColumns,
                                   stlInt32              aColumnCount,
                                   ztqDictRowFunc        aRowFunc,
                                   void                * aContext,
                                   stlBool               aQuiet,
                                   stlErrorStack       * aErrorStack )
{
    SQLRETURN sRet  = SQL_ERROR;
    stlBool   sStop = STL_FALSE;
    stlInt32  i;

    for( i = 0; i < aColumnCount; i++ )
    {
        if( aQuiet == STL_TRUE )
        {
            // A refused bind in quiet mode ends the query as if it had no rows: the callback is
            // never called, and whatever the caller preset in its results stays.
            if( ztqDescBindCol( aStmt, (SQLUSMALLINT)( i + 1 ), aColumns[i].mTargetType, aColumns[i].mTarget,
                                aColumns[i].mBufferLength, aColumns[i].mIndicator ) != SQL_SUCCESS )
            {
                return STL_SUCCESS;
            }
        }
        else
        {
            STL_TRY( ztqSQLBindCol( aStmt, (SQLUSMALLINT)( i + 1 ), aColumns[i].mTargetType,
                                    aColumns[i].mTarget, aColumns[i].mBufferLength, aColumns[i].mIndicator,
                                    aErrorStack ) == STL_SUCCESS );
        }
    }

    while( sStop == STL_FALSE )
    {
        if( aQuiet == STL_TRUE )
        {
            sRet = ztqDescFetch( aStmt );
            // Stricter than the loud branch: a row that comes with a warning also ends a quiet
            // query and is not handed over, so a quiet callback only ever sees SQL_SUCCESS.
            if( sRet != SQL_SUCCESS )
            {
                break;
            }
        }
        else
        {
            STL_TRY( ztqSQLFetch( aStmt, &sRet, aErrorStack ) == STL_SUCCESS );
            if( sRet == SQL_NO_DATA )
            {
                break;
            }
            if( sRet == SQL_SUCCESS_WITH_INFO )
            {
                // Trimming comes first because the check may quote the text in its error. A
                // warning need not be about a cut, so both helpers decide by each column's
                // indicator and leave whole values alone.
                ztqTrimCutTexts( aColumns, aColumnCount, aErrorStack );
                STL_TRY( ztqCheckWholeTexts( aStmt, aColumns, aColumnCount, aErrorStack ) == STL_SUCCESS );
            }
        }

        // The next fetch writes into the same buffers, so the callback must copy whatever it wants
        // to keep beyond this row.
        STL_TRY( aRowFunc( aContext, sRet, &sStop, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqRunDictQuery( const stlChar       * aQuery,
                           const ztqDictParam  * aParams,
                           stlInt32              aParamCount,
                           const ztqDictColumn * aColumns,
                           stlInt32              aColumnCount,
                           ztqDictRowFunc        aRowFunc,
                           void                * aContext,
                           stlBool               aQuiet,
                           stlRegionMem        * aAllocator,
                           stlErrorStack       * aErrorStack )
{
    return ztqRunDictQueryOn( gZtqDbcHandle, aQuery, aParams, aParamCount, aColumns, aColumnCount,
                              aRowFunc, aContext, aQuiet, aAllocator, aErrorStack );
}

stlStatus ztqRunDictQueryOn( SQLHDBC               aDbc,
                             const stlChar       * aQuery,
                             const ztqDictParam  * aParams,
                             stlInt32              aParamCount,
                             const ztqDictColumn * aColumns,
                             stlInt32              aColumnCount,
                             ztqDictRowFunc        aRowFunc,
                             void                * aContext,
                             stlBool               aQuiet,
                             stlRegionMem        * aAllocator,
                             stlErrorStack       * aErrorStack )
{
    SQLHSTMT sStmt  = NULL;
    stlBool  sRuns  = STL_FALSE;
    // sState is 1 while the statement is open and still has to be freed by the failure path. It
    // goes back to 0 before the normal free, so that a free that fails is not tried a second time
    // on the same handle.
    stlInt32 sState = 0;

    STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_STMT, aDbc, (SQLHANDLE *)&sStmt, aErrorStack )
             == STL_SUCCESS );
    sState = 1;

    STL_TRY( ztqExecuteDictQuery( sStmt, aQuery, aParams, aParamCount, aQuiet, &sRuns, aAllocator, aErrorStack )
             == STL_SUCCESS );

    if( sRuns == STL_TRUE )
    {
        STL_TRY( ztqFetchDictRows( sStmt, aColumns, aColumnCount, aRowFunc, aContext, aQuiet, aErrorStack )
                 == STL_SUCCESS );
    }

    /* freeing closes the cursor too */
    sState = 0;
    // A failing free fails the whole call, even though the callback has already received its rows.
    STL_TRY( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    if( sState == 1 )
    {
        // The result is ignored because the caller must get the failure that led here, not one
        // from cleaning up.
        STL_IGNORE( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) );
    }

    return STL_FAILURE;
}

// Keeps the pointer, not a copy, so aName must outlive the query's execution. The cast drops const
// only because ODBC takes a plain pointer; the parameter is bound as input and is just read.
ztqDictParam ztqDictNameParam( const stlChar * aName )
{
    return { SQL_C_CHAR, SQL_VARCHAR, ZTQ_DICT_NAME_MAX, (SQLPOINTER)aName, ZTQ_DICT_NAME_SIZE, NULL };
}

// The buffer is emptied at once, so a query without rows leaves an empty string and not old bytes;
// aSize must therefore be at least 1 and counts the NUL. mWhole is not listed and keeps its
// default of STL_FALSE, so a cut is tolerated.
ztqDictColumn ztqDictTextColumn( stlChar * aBuffer, SQLLEN aSize, SQLLEN * aIndicator )
{
    aBuffer[0] = '\0';
    return { SQL_C_CHAR, aBuffer, aSize, aIndicator };
}

// aIndicator must not be NULL here, since the check for cut values reads it.
ztqDictColumn ztqDictWholeTextColumn( stlChar * aBuffer, SQLLEN aSize, SQLLEN * aIndicator )
{
    ztqDictColumn sColumn = ztqDictTextColumn( aBuffer, aSize, aIndicator );

    sColumn.mWhole = STL_TRUE;

    return sColumn;
}

ztqDictColumn ztqDictNameColumn( stlChar * aBuffer, SQLLEN * aIndicator )
{
    return ztqDictWholeTextColumn( aBuffer, ZTQ_DICT_NAME_SIZE, aIndicator );
}

// The length is 0 because the C type fixes the size. The value starts at 0, so only the indicator
// tells an SQL NULL or a missing row from a real 0.
ztqDictColumn ztqDictBigintColumn( stlInt64 * aValue, SQLLEN * aIndicator )
{
    *aValue = 0;
    return { SQL_C_SBIGINT, aValue, 0, aIndicator };
}

/* Keeps the code of the first fetch and stops, so the bound values stay the first row's. */
static stlStatus ztqKeepFirstRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;

    *(stlInt32 *)aContext = ( aFetchReturn == SQL_SUCCESS ) ? ZTQ_DICT_ROW_PLAIN : ZTQ_DICT_ROW_WARNED;
    *aStop = STL_TRUE;

    return STL_SUCCESS;
}

stlStatus ztqFetchDictRow( const stlChar       * aQuery,
                           const ztqDictParam  * aParams,
                           stlInt32              aParamCount,
                           const ztqDictColumn * aColumns,
                           stlInt32              aColumnCount,
                           stlInt32            * aRowKind,
                           stlRegionMem        * aAllocator,
                           stlErrorStack       * aErrorStack )
{
    *aRowKind = ZTQ_DICT_ROW_NONE;

    // aRowKind itself is the callback's context, so it keeps ZTQ_DICT_ROW_NONE when no row comes.
    // Since the query is loud, a cut whole-text column fails the call before the callback runs;
    // ZTQ_DICT_ROW_WARNED is thus left for other warnings, such as a cut plain text column.
    return ztqRunDictQuery( aQuery, aParams, aParamCount, aColumns, aColumnCount, ztqKeepFirstRow, aRowKind,
                            STL_FALSE, aAllocator, aErrorStack );
}

// The growing array behind ztqFetchDictIds, together with the one bound value that each fetch
// overwrites. The driver holds the addresses of mValue and mIndicator, so the struct must stay in
// place while the query runs.
typedef struct ztqDictIdList
{
    stlInt64      * mIds;
    stlInt32        mCount;
    stlInt32        mCapacity;
    stlInt64        mValue;       /* the bound column */
    SQLLEN          mIndicator;
    stlRegionMem  * mAllocator;
} ztqDictIdList;

// Appends the id just fetched. It never sets *aStop, so the query runs to its last row.
static stlStatus ztqKeepId( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop, stlErrorStack * aErrorStack )
{
    ztqDictIdList * sList = (ztqDictIdList *)aContext;
    void          * sAddr = NULL;

    (void)aFetchReturn;
    (void)aStop;

    // Both start at 0, so the first row makes the first array. With a step of 100 the 101st id
    // moves the list to an array of 200; 250 ids end in one of 300, with those of 100 and 200
    // still taking up region memory.
    if( sList->mCount == sList->mCapacity )
    {
        /* region memory is not freed piecewise: the old array stays until the command's restore */
        STL_TRY( stlAllocRegionMem( sList->mAllocator,
                                    (stlInt32)STL_SIZEOF( stlInt64 ) * ( sList->mCapacity + ZTQ_DICT_ID_STEP ),
                                    &sAddr,
                                    aErrorStack ) == STL_SUCCESS );
        // On the first allocation mIds is still NULL and there is nothing to copy.
        if( sList->mCount > 0 )
        {
            stlMemmove( sAddr, sList->mIds, STL_SIZEOF( stlInt64 ) * sList->mCount );
        }
        sList->mIds = (stlInt64 *)sAddr;
        sList->mCapacity += ZTQ_DICT_ID_STEP;
    }

    sList->mIds[sList->mCount] = sList->mValue;
    sList->mCount++;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Without rows the result is success with *aIds NULL and *aCount 0, so callers should go by the
// count. The outputs are set only after the whole read succeeded; a failure midway leaves them at
// NULL and 0. The array belongs to aAllocator's region and is not freed by itself.
stlStatus ztqFetchDictIds( const stlChar       * aQuery,
                           const ztqDictParam  * aParams,
                           stlInt32              aParamCount,
                           stlInt64           ** aIds,
                           stlInt32            * aCount,
                           stlRegionMem        * aAllocator,
                           stlErrorStack       * aErrorStack )
{
    ztqDictIdList sList;
    ztqDictColumn sColumn;

    sList.mIds       = NULL;
    sList.mCount     = 0;
    sList.mCapacity  = 0;
    sList.mIndicator = 0;
    sList.mAllocator = aAllocator;
    sColumn = ztqDictBigintColumn( &sList.mValue, &sList.mIndicator );

    *aIds   = NULL;
    *aCount = 0;

    STL_TRY( ztqRunDictQuery( aQuery, aParams, aParamCount, &sColumn, 1, ztqKeepId, &sList,
                              STL_FALSE, aAllocator, aErrorStack ) == STL_SUCCESS );

    *aIds   = sList.mIds;
    *aCount = sList.mCount;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

void ztqDoubleQuotes( stlChar * aText, stlSize aCapacity, stlChar aQuote )
{
    stlSize sLength = stlStrlen( aText );
    stlSize sQuotes = 0;
    stlSize sFrom;
    stlSize sTo;

    // The quotes are counted first because the final length has to be known before the text can be
    // moved from its end.
    for( sFrom = 0; sFrom < sLength; sFrom++ )
    {
        sQuotes += ( aText[sFrom] == aQuote ) ? 1 : 0;
    }

    // Strictly less, to leave a byte for the NUL. A 128-byte name made only of quotes grows to 256
    // bytes and just fits ZTQ_DICT_QUOTED_NAME_SIZE, which is 257.
    STL_ASSERT( sLength + sQuotes < aCapacity );

    /* from the end, so that nothing is overwritten before it is moved */
    sTo = sLength + sQuotes;
    aText[sTo] = '\0';
    for( sFrom = sLength; sFrom > 0; sFrom-- )
    {
        // For a"b with the double quote, the length is 3 and sTo starts at 4: b moves to 3, the
        // quote to 2, its double goes to 1, and a stays at 0, giving a""b. The distance between
        // sTo and sFrom is the number of quotes still to the left, so sTo never falls below the
        // unread part.
        aText[--sTo] = aText[sFrom - 1];
        if( aText[sFrom - 1] == aQuote )
        {
            aText[--sTo] = aQuote;
        }
    }
}
