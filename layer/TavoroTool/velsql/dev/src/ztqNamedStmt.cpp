/*
 * ztqNamedStmt.cpp: statements kept across commands: the named statements
 * of \alloc, \use and \free, the one statement of \prepare sql and \exec,
 * and the one-shot \exec sql and \dynamic sql.
 */
#include <cstring>
#include <ztqDef.h>
#include <ztqRecognize.h>
#include <ztqNamedStmt.h>
#include <ztqCmdParser.h>
#include <ztqCommandLoop.h>
#include <ztqExecute.h>
#include <ztqHostVariable.h>
#include <ztqOdbcBridge.h>
#include <ztqSqlParser.h>

ztqNamedStmt * gZtqNamedStmt = NULL;

/* The statement text of a command: from the tree's offset, leading blanks skipped. */
static stlChar * ztqStatementText( stlChar * aCmdStr, stlInt32 aSqlStartPos )
{
    stlChar * sText = aCmdStr + aSqlStartPos;

    /* the comments around the statement, and a ";" after it, are no part of what the server is given */
    ztqCutStatementText( sText, ';' );
    return sText;
}

/* The "no statement" state; the statement handle stays. */
static void ztqSetNoStatement( ztqNamedStmt * aNamedStmt )
{
    aNamedStmt->mIsPrepared             = 0;
    aNamedStmt->mSqlStmt.mKind          = ZTQ_SQL_KIND_EXECUTE;
    aNamedStmt->mSqlStmt.mStmtType      = ZTQ_NAMED_STMT_NO_STMT_TYPE;
    aNamedStmt->mSqlStmt.mObjectType    = ZTQ_NAMED_STMT_NO_OBJECT_TYPE;
    aNamedStmt->mSqlStmt.mObjectName[0] = '\0';
    aNamedStmt->mSqlStmt.mHostVarList   = NULL;
    aNamedStmt->mSqlStmt.mTraced        = STL_FALSE;
}

void ztqInitNamedStmt( ztqNamedStmt * aNamedStmt )
{
    aNamedStmt->mName[0]       = '\0';
    aNamedStmt->mSqlStmt.mStmt = NULL;
    aNamedStmt->mNext          = NULL;
    ztqSetNoStatement( aNamedStmt );
}

stlStatus ztqFindNamedStmt( stlChar * aName, ztqNamedStmt ** aNamedStmt, stlErrorStack * aErrorStack )
{
    ztqNamedStmt * sNamedStmt;

    (void)aErrorStack;

    for( sNamedStmt = gZtqNamedStmt; sNamedStmt != NULL; sNamedStmt = sNamedStmt->mNext )
    {
        if( stlStrcasecmp( sNamedStmt->mName, aName ) == 0 )
        {
            break;
        }
    }
    *aNamedStmt = sNamedStmt;
    return STL_SUCCESS;
}

/* Finds the named statement or fails with 40008 naming it as typed. */
static stlStatus ztqGetNamedStmt( stlChar * aName, ztqNamedStmt ** aNamedStmt, stlErrorStack * aErrorStack )
{
    STL_IGNORE( ztqFindNamedStmt( aName, aNamedStmt, aErrorStack ) );
    STL_TRY_THROW( *aNamedStmt != NULL, RAMP_ERR_NOT_EXIST );
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_EXIST )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_STMT_NOT_EXIST, NULL, aErrorStack, aName );
    }
    STL_FINISH;
    return STL_FAILURE;
}

stlStatus ztqAllocNamedStmt( stlChar * aName, stlErrorStack * aErrorStack )
{
    ztqNamedStmt * sNamedStmt = NULL;

    STL_IGNORE( ztqFindNamedStmt( aName, &sNamedStmt, aErrorStack ) );
    STL_TRY_THROW( sNamedStmt == NULL, RAMP_ERR_DUPLICATE );

    STL_TRY( stlAllocHeap( (void **)&sNamedStmt, STL_SIZEOF( ztqNamedStmt ), aErrorStack ) == STL_SUCCESS );
    ztqInitNamedStmt( sNamedStmt );
    STL_IGNORE( stlStrncpy( sNamedStmt->mName, aName, STL_SIZEOF( sNamedStmt->mName ) ) );
    stlToupperString( sNamedStmt->mName, sNamedStmt->mName );

    if( ztqSQLAllocHandle( SQL_HANDLE_STMT, gZtqDbcHandle, (SQLHANDLE *)&sNamedStmt->mSqlStmt.mStmt, aErrorStack )
        != STL_SUCCESS )
    {
        stlFreeHeap( sNamedStmt );
        STL_TRY( STL_FALSE );
    }

    sNamedStmt->mNext = gZtqNamedStmt;
    gZtqNamedStmt = sNamedStmt;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_DUPLICATE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_DUPLICATE_STMT, NULL, aErrorStack, aName );
    }
    STL_FINISH;
    return STL_FAILURE;
}

/* Both handle calls are always made; the references go whatever they answer. */
stlStatus ztqResetNamedStmt( ztqNamedStmt * aNamedStmt, stlErrorStack * aErrorStack )
{
    stlStatus sStatus = STL_SUCCESS;

    ztqFreeHostVarList( aNamedStmt->mSqlStmt.mHostVarList );
    ztqSetNoStatement( aNamedStmt );

    if( ztqSQLFreeStmt( aNamedStmt->mSqlStmt.mStmt, SQL_UNBIND, aErrorStack ) != STL_SUCCESS )
    {
        sStatus = STL_FAILURE;
    }
    if( ztqSQLFreeStmt( aNamedStmt->mSqlStmt.mStmt, SQL_RESET_PARAMS, aErrorStack ) != STL_SUCCESS )
    {
        sStatus = STL_FAILURE;
    }
    return sStatus;
}

/* Releases the handle, the references and the record; the handle's failure is the answer. */
static stlStatus ztqDiscardNamedStmt( ztqNamedStmt * aNamedStmt, stlErrorStack * aErrorStack )
{
    stlStatus sStatus;

    sStatus = ztqSQLFreeStmtHandle( aNamedStmt->mSqlStmt.mStmt, aErrorStack );
    ztqFreeHostVarList( aNamedStmt->mSqlStmt.mHostVarList );
    stlFreeHeap( aNamedStmt );
    return sStatus;
}

stlStatus ztqFreeNamedStmt( stlChar * aName, stlErrorStack * aErrorStack )
{
    ztqNamedStmt  * sNamedStmt = NULL;
    ztqNamedStmt ** sLink;

    STL_TRY( ztqGetNamedStmt( aName, &sNamedStmt, aErrorStack ) == STL_SUCCESS );

    for( sLink = &gZtqNamedStmt; *sLink != sNamedStmt; sLink = &( *sLink )->mNext )
    {
    }
    *sLink = sNamedStmt->mNext;

    return ztqDiscardNamedStmt( sNamedStmt, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/* The connection is closing: every handle is released, failures ignored. */
stlStatus ztqDestAllNamedStmt( stlErrorStack * aErrorStack )
{
    ztqNamedStmt  * sNamedStmt;
    stlErrorStack   sIgnored;

    (void)aErrorStack;
    STL_INIT_ERROR_STACK( &sIgnored );

    while( gZtqNamedStmt != NULL )
    {
        sNamedStmt    = gZtqNamedStmt;
        gZtqNamedStmt = sNamedStmt->mNext;
        STL_IGNORE( ztqDiscardNamedStmt( sNamedStmt, &sIgnored ) );
    }
    return STL_SUCCESS;
}

/*
 * Common start of "\use name ... sql": finds and resets the statement,
 * classifies the text and takes over its kind, object and references.
 * aSqlTree is ZTQ_SQL_TREE_NOTHING when there is nothing to run.
 */
static stlStatus ztqLoadNamedStmt( ztqCmdUseStmtSqlTree * aTree,
                                   stlChar              * aSqlString,
                                   ztqNamedStmt        ** aNamedStmt,
                                   ztqSqlTree          ** aSqlTree,
                                   stlRegionMem         * aAllocator,
                                   stlErrorStack        * aErrorStack )
{
    ztqNamedStmt * sNamedStmt = NULL;
    ztqSqlTree   * sSqlTree   = NULL;

    *aNamedStmt = NULL;

    STL_TRY( ztqGetNamedStmt( aTree->mName, &sNamedStmt, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqResetNamedStmt( sNamedStmt, aErrorStack ) == STL_SUCCESS );
    *aNamedStmt = sNamedStmt;

    STL_TRY( ztqSqlParseIt( aSqlString, aAllocator, &sSqlTree, aErrorStack ) == STL_SUCCESS );
    *aSqlTree = sSqlTree;
    STL_TRY_THROW( sSqlTree != ZTQ_SQL_TREE_NOTHING, RAMP_FINISH );

    ztqSetSqlStmtClass( &sNamedStmt->mSqlStmt, sSqlTree );
    /* a partial copy is the statement's own and goes with its reset */
    STL_TRY( ztqCloneHostVarList( sSqlTree->mHostVarList, &sNamedStmt->mSqlStmt.mHostVarList, aErrorStack )
             == STL_SUCCESS );

    /* the statement's time starts once it is loaded */
    ztqClearElapsedTime();
    ztqTakeTime( &gZtqBeginTime );

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* A failure after the statement was found resets it again. */
static stlStatus ztqFailNamedStmt( ztqNamedStmt * aNamedStmt, stlErrorStack * aErrorStack )
{
    if( aNamedStmt != NULL )
    {
        STL_IGNORE( ztqResetNamedStmt( aNamedStmt, aErrorStack ) );
    }
    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdAllocStmt )
{
    (void)aCmdStr;
    (void)aAllocator;

    return ztqAllocNamedStmt( ((ztqCmdNameTree *)aCmdTree)->mName, aErrorStack );
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdFreeStmt )
{
    (void)aCmdStr;
    (void)aAllocator;

    return ztqFreeNamedStmt( ((ztqCmdNameTree *)aCmdTree)->mName, aErrorStack );
}

/* \use name exec sql: prepares and executes once; the statement is left not prepared. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdUseStmtExecSql )
{
    ztqCmdUseStmtSqlTree * sTree      = (ztqCmdUseStmtSqlTree *)aCmdTree;
    stlChar              * sSql       = ztqStatementText( aCmdStr, sTree->mSqlStartPos );
    ztqNamedStmt         * sNamedStmt = NULL;
    ztqSqlTree           * sSqlTree   = NULL;

    STL_TRY( ztqLoadNamedStmt( sTree, sSql, &sNamedStmt, &sSqlTree, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sSqlTree != ZTQ_SQL_TREE_NOTHING, RAMP_FINISH );

    STL_TRY( ztqPrepareSql( sSql, aAllocator, &sNamedStmt->mSqlStmt, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqExecuteSql( sSql, aAllocator, &sNamedStmt->mSqlStmt, STL_FALSE, STL_TRUE, aErrorStack )
             == STL_SUCCESS );
    ztqTakeTime( &gZtqEndTime );
    STL_TRY( ztqPrintElapsedTime( aErrorStack ) == STL_SUCCESS );

    sNamedStmt->mIsPrepared = 0;

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    return ztqFailNamedStmt( sNamedStmt, aErrorStack );
}

/* \use name prepare sql: a later \use name exec runs it with the variables' values of that moment. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdUseStmtPrepareSql )
{
    ztqCmdUseStmtSqlTree * sTree      = (ztqCmdUseStmtSqlTree *)aCmdTree;
    stlChar              * sSql       = ztqStatementText( aCmdStr, sTree->mSqlStartPos );
    ztqNamedStmt         * sNamedStmt = NULL;
    ztqSqlTree           * sSqlTree   = NULL;
    stlStatus              sStatus;

    STL_TRY( ztqLoadNamedStmt( sTree, sSql, &sNamedStmt, &sSqlTree, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sSqlTree != ZTQ_SQL_TREE_NOTHING, RAMP_FINISH );

    sStatus = ztqPrepareSql( sSql, aAllocator, &sNamedStmt->mSqlStmt, aErrorStack );
    ztqTakeTime( &gZtqEndTime );

    if( sStatus == STL_SUCCESS )
    {
        ztqPrintPreparedAnswerMessage();
    }
    STL_TRY( ztqPrintElapsedTime( aErrorStack ) == STL_SUCCESS );
    STL_TRY( sStatus == STL_SUCCESS );

    sNamedStmt->mIsPrepared = 1;

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    return ztqFailNamedStmt( sNamedStmt, aErrorStack );
}

/* \use name exec: the prepared statement again, bound to the variables' current values. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdUseStmtExecPrepared )
{
    ztqCmdNameTree * sTree      = (ztqCmdNameTree *)aCmdTree;
    ztqNamedStmt   * sNamedStmt = NULL;
    stlStatus        sStatus;

    STL_TRY( ztqGetNamedStmt( sTree->mName, &sNamedStmt, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sNamedStmt->mIsPrepared == 1, RAMP_ERR_NOT_PREPARED );

    ztqClearElapsedTime();
    ztqTakeTime( &gZtqBeginTime );
    sStatus = ztqExecuteSql( aCmdStr, aAllocator, &sNamedStmt->mSqlStmt, STL_FALSE, STL_TRUE, aErrorStack );
    ztqTakeTime( &gZtqEndTime );
    if( ztqPrintElapsedTime( aErrorStack ) != STL_SUCCESS )
    {
        sStatus = STL_FAILURE;
    }
    return sStatus;

    STL_CATCH( RAMP_ERR_NOT_PREPARED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_NAMED_STMT_NOT_PREPARED, NULL, aErrorStack, sTree->mName );
    }
    STL_FINISH;
    return STL_FAILURE;
}

/* \prepare sql: replaces the prepared statement; a failed prepare leaves none. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrepareSql )
{
    stlChar    * sSql     = ztqStatementText( aCmdStr, ((ztqCmdSqlTree *)aCmdTree)->mSqlStartPos );
    ztqSqlTree * sSqlTree = NULL;
    ztqSqlStmt * sSqlStmt = NULL;
    SQLHSTMT     sStmt    = NULL;
    stlStatus    sStatus;

    STL_TRY( ztqSqlParseIt( sSql, aAllocator, &sSqlTree, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sSqlTree != ZTQ_SQL_TREE_NOTHING, RAMP_FINISH );

    ztqClearElapsedTime();
    STL_TRY( ztqDestPreparedStmt( aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqSQLAllocHandle( SQL_HANDLE_STMT, gZtqDbcHandle, (SQLHANDLE *)&sStmt, aErrorStack ) == STL_SUCCESS );
    if( ztqAllocSqlStmt( &sSqlStmt, sSqlTree, sStmt, NULL, aErrorStack ) != STL_SUCCESS )
    {
        STL_IGNORE( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) );
        STL_TRY( STL_FALSE );
    }

    ztqTakeTime( &gZtqBeginTime );
    sStatus = ztqPrepareSql( sSql, aAllocator, sSqlStmt, aErrorStack );
    ztqTakeTime( &gZtqEndTime );

    if( sStatus == STL_SUCCESS )
    {
        gZtqSqlStmt = sSqlStmt;
        ztqPrintPreparedAnswerMessage();
    }
    else
    {
        STL_IGNORE( ztqSQLFreeStmtHandle( sStmt, aErrorStack ) );
        ztqFreeSqlStmt( sSqlStmt );
    }
    STL_TRY( ztqPrintElapsedTime( aErrorStack ) == STL_SUCCESS );
    STL_TRY( sStatus == STL_SUCCESS );

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* \exec: the statement of \prepare sql; none prepared is 40006. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdExecPrepared )
{
    stlStatus sStatus;

    (void)aCmdTree;

    ztqClearElapsedTime();
    ztqTakeTime( &gZtqBeginTime );
    sStatus = ztqExecuteSql( aCmdStr, aAllocator, gZtqSqlStmt, STL_FALSE, STL_TRUE, aErrorStack );
    ztqTakeTime( &gZtqEndTime );
    if( ztqPrintElapsedTime( aErrorStack ) != STL_SUCCESS )
    {
        sStatus = STL_FAILURE;
    }
    return sStatus;
}

/* \exec sql: prepared and executed once on a handle of its own. */
ZTQ_DECLARE_CMD_FUNC( ztqCmdExecSql )
{
    stlChar    * sSql     = ztqStatementText( aCmdStr, ((ztqCmdSqlTree *)aCmdTree)->mSqlStartPos );
    ztqSqlTree * sSqlTree = NULL;

    STL_TRY( ztqSqlParseIt( sSql, aAllocator, &sSqlTree, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sSqlTree != ZTQ_SQL_TREE_NOTHING, RAMP_FINISH );

    STL_TRY( ztqPrepareExecuteSql( sSql, aAllocator, sSqlTree, STL_TRUE, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * \dynamic sql :v runs the variable's text as if typed.  It runs from a
 * copy: the statement may name the same variable as an OUT parameter.
 */
ZTQ_DECLARE_CMD_FUNC( ztqCmdDynamicSql )
{
    ztqHostVariable * sVariable = NULL;
    stlChar         * sSql      = NULL;
    stlChar         * sStart;
    stlInt64          sLength;

    STL_TRY( ztqCheckCommandHostVarName( ((ztqCmdNameTree *)aCmdTree)->mName, aCmdStr, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqGetHostVariable( ((ztqCmdNameTree *)aCmdTree)->mName, &sVariable, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( ( sVariable->mSqlType == SQL_CHAR ) || ( sVariable->mSqlType == SQL_VARCHAR ) ||
                   ( sVariable->mSqlType == SQL_LONGVARCHAR ), RAMP_ERR_INVALID_TYPE );
    STL_TRY_THROW( sVariable->mIndicator != SQL_NULL_DATA, RAMP_ERR_EMPTY_SQL );

    sStart  = ztqStatementText( sVariable->mValue, 0 );
    sLength = (stlInt64)strnlen( sStart, ZTQ_MAX_HOST_VALUE_SIZE - 1 - ( sStart - sVariable->mValue ) );
    STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sLength + 1 ), (void **)&sSql, aErrorStack )
             == STL_SUCCESS );
    stlMemmove( sSql, sStart, sLength );
    sSql[sLength] = '\0';

    return ztqProcessSqlText( sSql, aAllocator, aErrorStack );

    STL_CATCH( RAMP_ERR_INVALID_TYPE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_HOST_VAR_TYPE, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_EMPTY_SQL )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_EMPTY_SQL, NULL, aErrorStack );
    }
    STL_FINISH;
    return STL_FAILURE;
}
