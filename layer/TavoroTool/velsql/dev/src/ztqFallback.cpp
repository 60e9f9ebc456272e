/*
 * ztqFallback.cpp: plain stand-ins for the parts of the tool that a build
 * may lack.  They are weak: a module's own definition replaces each.
 */
#include <ztq.h>

#define ZTQ_WEAK  __attribute__(( weak ))

ZTQ_WEAK stlInt32     gZtqPrintTryCount  = 0;
ZTQ_WEAK stlBool      gZtqSpoolOn        = STL_FALSE;
ZTQ_WEAK stlPaintAttr gZtqErrorPaintAttr = { 0, STL_PAINT_COLOR_NONE, 0 };

/* The empty line before a command's first output, and silent mode. */
static stlBool ztqFallbackBeginOutput()
{
    if( gZtqSilent == STL_TRUE )
    {
        return STL_FALSE;
    }
    if( gZtqPrintTryCount == 0 )
    {
        stlPrintf( "\n" );
    }
    gZtqPrintTryCount++;

    return STL_TRUE;
}

ZTQ_WEAK stlInt32 ztqPrintf( const stlChar * aFormat, ... )
{
    va_list  sArgs;
    stlInt32 sLength;

    if( ztqFallbackBeginOutput() == STL_FALSE )
    {
        return 0;
    }

    va_start( sArgs, aFormat );
    sLength = stlVprintf( aFormat, sArgs );
    va_end( sArgs );

    return sLength;
}

ZTQ_WEAK stlInt32 ztqPaintf( const stlPaintAttr * aPaintAttr, const stlChar * aFormat, ... )
{
    va_list  sArgs;
    stlInt32 sLength;

    if( ztqFallbackBeginOutput() == STL_FALSE )
    {
        return 0;
    }

    va_start( sArgs, aFormat );
    sLength = stlVpaintf( aPaintAttr, aFormat, sArgs );
    va_end( sArgs );

    return sLength;
}

ZTQ_WEAK stlInt32 ztqEchoPrintf( const stlChar * aFormat, ... )
{
    va_list  sArgs;
    stlInt32 sLength;

    va_start( sArgs, aFormat );
    sLength = stlVprintf( aFormat, sArgs );
    va_end( sArgs );

    return sLength;
}

ZTQ_WEAK stlInt32 ztqWriteSpoolPrintf( const stlChar * aFormat, ... )
{
    STL_IGNORE( aFormat );

    return 0;
}

ZTQ_WEAK void ztqPrintErrorStack( stlErrorStack * aErrorStack )
{
    stlChar        sMessage[STL_MAX_ERROR_MESSAGE + STL_MAX_ERROR_DETAIL + 64];
    stlErrorData * sData;
    stlInt32       i;

    for( i = stlGetErrorStackDepth( aErrorStack ) - 1; i >= 0; i-- )
    {
        sData = stlGetErrorDataWithIdx( aErrorStack, (stlInt16)i );
        if( sData == NULL )
        {
            continue;
        }
        STL_IGNORE( stlMakeErrorMessage( sMessage, sizeof( sMessage ), sData, STL_ERROR_LEVEL_WARNING ) );
        ztqPaintf( &gZtqErrorPaintAttr, "%s\n", sMessage );
    }
}

ZTQ_WEAK void ztqPrintErrorCallstack( stlErrorStack * aErrorStack )
{
    STL_IGNORE( aErrorStack );
}

ZTQ_WEAK void ztqEnableColoredText()
{
    gZtqErrorPaintAttr.mAttr      = 0;
    gZtqErrorPaintAttr.mForeColor = 7;
    gZtqErrorPaintAttr.mBackColor = 0;
}

ZTQ_WEAK void ztqDisableColoredText()
{
    gZtqErrorPaintAttr.mAttr      = 0;
    gZtqErrorPaintAttr.mForeColor = STL_PAINT_COLOR_NONE;
    gZtqErrorPaintAttr.mBackColor = 0;
}

ZTQ_WEAK ztqCmdFunc gZtqCmdFuncs[ZTQ_CMD_FUNC_COUNT];

ZTQ_WEAK stlStatus ztqCmdParseIt( stlChar        * aCmdStr,
                                  stlRegionMem   * aAllocator,
                                  ztqCmdTree    ** aCmdTree,
                                  stlErrorStack  * aErrorStack )
{
    STL_IGNORE( aAllocator );

    *aCmdTree = NULL;
    STL_IGNORE( aCmdStr );
    stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_SYNTAX, NULL, aErrorStack );

    return STL_FAILURE;
}

/* Without the classifier every text is a statement to run as it is. */
typedef struct ztqFallbackSqlTree
{
    stlInt32 mKind;
} ztqFallbackSqlTree;

ZTQ_WEAK stlStatus ztqSqlParseIt( stlChar       * aText,
                                  stlRegionMem  * aRegionMem,
                                  ztqSqlTree   ** aSqlTree,
                                  stlErrorStack * aErrorStack )
{
    static ztqFallbackSqlTree sTree = { ZTQ_SQL_KIND_EXECUTE };
    const stlChar           * sCursor;

    STL_IGNORE( aRegionMem );
    STL_IGNORE( aErrorStack );

    for( sCursor = aText; *sCursor != '\0'; sCursor++ )
    {
        if( ( *sCursor != ' ' ) && ( *sCursor != '\t' ) && ( *sCursor != '\n' ) && ( *sCursor != '\r' ) )
        {
            *aSqlTree = (ztqSqlTree *)&sTree;
            return STL_SUCCESS;
        }
    }

    *aSqlTree = (ztqSqlTree *)ZTQ_EMPTY_TREE;

    return STL_SUCCESS;
}

ZTQ_WEAK stlStatus ztqDirectExecuteSql( stlChar       * aSqlString,
                                        stlRegionMem  * aAllocator,
                                        ztqSqlTree    * aSqlTree,
                                        stlBool         aPrint,
                                        stlErrorStack * aErrorStack )
{
    SQLHSTMT  sStmt = NULL;
    SQLRETURN sRet  = SQL_ERROR;
    stlStatus sStatus;

    STL_IGNORE( aSqlTree );
    STL_IGNORE( aPrint );

    STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_STMT, gZtqDbcHandle, (SQLHANDLE *)&sStmt, aErrorStack )
             == STL_SUCCESS );

    sStatus = ztqSQLExecDirect( sStmt, (SQLCHAR *)aSqlString, SQL_NTS, &sRet, aAllocator, aErrorStack );

    STL_TRY( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) == STL_SUCCESS );

    return sStatus;

    STL_FINISH;

    return STL_FAILURE;
}

ZTQ_WEAK stlStatus ztqDestPreparedStmt( stlErrorStack * aErrorStack )
{
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

ZTQ_WEAK stlStatus ztqDestAllNamedStmt( stlErrorStack * aErrorStack )
{
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

ZTQ_WEAK void ztqDestAllNamedCursor()
{
}

ZTQ_WEAK stlStatus ztqAllocSysHostVariable( stlErrorStack * aErrorStack )
{
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

ZTQ_WEAK void ztqDestHostVariables()
{
}

ZTQ_WEAK stlStatus ztqInitHistory( stlErrorStack * aErrorStack )
{
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

ZTQ_WEAK stlStatus ztqAddHistory( stlChar * aCommand, stlErrorStack * aErrorStack )
{
    STL_IGNORE( aCommand );
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

ZTQ_WEAK void ztqDestHistory()
{
}
