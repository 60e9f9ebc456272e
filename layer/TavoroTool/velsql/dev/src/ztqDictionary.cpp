/*
 * ztqDictionary.cpp: one query of the server's dictionary, from statement
 * allocation to freeing.
 */
#include <ztqDef.h>
#include <ztqOdbcBridge.h>
#include <ztqDictionary.h>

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

/* Binds the columns, then fetches and hands each row to the callback. */
static stlStatus ztqFetchDictRows( SQLHSTMT              aStmt,
                                   const ztqDictColumn * aColumns,
                                   stlInt32              aColumnCount,
                                   ztqDictRowFunc        aRowFunc,
                                   void                * aContext,
                                   stlBool               aQuiet,
                                   stlErrorStack       * aErrorStack )
{
    SQLRETURN sRet = SQL_ERROR;
    stlInt32  i;

    for( i = 0; i < aColumnCount; i++ )
    {
        if( aQuiet == STL_TRUE )
        {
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

    while( STL_TRUE )
    {
        if( aQuiet == STL_TRUE )
        {
            if( ztqDescFetch( aStmt ) != SQL_SUCCESS )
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
        }

        STL_TRY( aRowFunc( aContext, aErrorStack ) == STL_SUCCESS );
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
    STL_TRY( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    if( sState == 1 )
    {
        STL_IGNORE( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) );
    }

    return STL_FAILURE;
}
