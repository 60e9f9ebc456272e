/*
 * ztqExecute.h: the execution pipeline: autotrace, host-variable binding,
 * execution, result pages, OUT parameters, server output, answer messages,
 * plan text and timing.
 */
#ifndef _ZTQ_EXECUTE_H_
#define _ZTQ_EXECUTE_H_ 1

#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqSqlParser.h>

#define ZTQ_MAX_OBJECT_NAME             128

/* Vendor statement attributes of the product's own driver. */
#define ZTQ_STMT_ATTR_AUTOTRACE         16385
#define ZTQ_STMT_ATTR_PLAN_TEXT         16386

/* Parameter buffers: host-variable values; the server-output line. */
#define ZTQ_HOST_VALUE_BUFFER_LENGTH    16001
#define ZTQ_SERVER_OUTPUT_LINE_SIZE     8192
#define ZTQ_SERVER_OUTPUT_COLUMN_SIZE   4000

struct ztqSqlStmt
{
    stlInt32          mStmtType;
    stlInt32          mObjectType;
    stlChar           mObjectName[ZTQ_MAX_OBJECT_NAME];
    SQLHSTMT          mStmt;
    ztqHostVariable * mHostVarList;
    stlBool           mTraced;
    stlInt32          mKind;          /* the classification's kind: a plain COMMIT or ROLLBACK ends the
                                       * transaction through the driver, however the statement is run */
};

/* The statement kept by \prepare sql. */
extern ztqSqlStmt * gZtqSqlStmt;

/* Timing points in microseconds, taken only while TIMING is on. */
extern stlInt64 gZtqBeginTime;
extern stlInt64 gZtqEndTime;
extern stlInt64 gZtqPrepareBeginTime;
extern stlInt64 gZtqPrepareEndTime;
extern stlInt64 gZtqExecuteBeginTime;
extern stlInt64 gZtqExecuteEndTime;
extern stlInt64 gZtqBindBeginTime;
extern stlInt64 gZtqBindEndTime;
extern stlInt64 gZtqFetchBeginTime;
extern stlInt64 gZtqFetchEndTime;

void      ztqClearElapsedTime();
/* Takes a timing point, only while TIMING is on. */
void      ztqTakeTime( stlInt64 * aPoint );

stlStatus ztqAllocSqlStmt( ztqSqlStmt   ** aSqlStmt,
                           ztqSqlTree    * aSqlTree,
                           SQLHSTMT        aStmt,
                           stlRegionMem  * aAllocator,
                           stlErrorStack * aErrorStack );
void      ztqFreeSqlStmt( ztqSqlStmt * aSqlStmt );
/* The record takes the classification's kind, statement and object type and object name. */
void      ztqSetSqlStmtClass( ztqSqlStmt * aSqlStmt, const ztqSqlTree * aSqlTree );

stlStatus ztqPrepareSql( stlChar       * aSqlString,
                         stlRegionMem  * aAllocator,
                         ztqSqlStmt    * aSqlStmt,
                         stlErrorStack * aErrorStack );
stlStatus ztqExecuteSql( stlChar       * aSqlString,
                         stlRegionMem  * aAllocator,
                         ztqSqlStmt    * aSqlStmt,
                         stlBool         aDirect,
                         stlBool         aPrint,
                         stlErrorStack * aErrorStack );
stlStatus ztqDirectExecuteSql( stlChar       * aSqlString,
                               stlRegionMem  * aAllocator,
                               ztqSqlTree    * aSqlTree,
                               stlBool         aPrint,
                               stlErrorStack * aErrorStack );
stlStatus ztqPrepareExecuteSql( stlChar       * aSqlString,
                                stlRegionMem  * aAllocator,
                                ztqSqlTree    * aSqlTree,
                                stlBool         aPrint,
                                stlErrorStack * aErrorStack );
/*
 * Binds the statement's host variables: an input reads its variable, an
 * output (or input-output) goes to a copy of it in the region (aBound);
 * after a run, ztqKeepBoundValues hands what came back to the variables
 * when every value fits its variable's type.
 */
typedef struct ztqBoundValue ztqBoundValue;
stlStatus ztqBindParameters( ztqSqlStmt     * aSqlStmt,
                             ztqBoundValue ** aBound,
                             stlRegionMem   * aAllocator,
                             stlErrorStack  * aErrorStack );
stlStatus ztqKeepBoundValues( ztqBoundValue * aFirst, stlErrorStack * aErrorStack );
stlStatus ztqGetIndicatorLength( ztqHostVariable * aIndicator,
                                 stlInt64        * aLength,
                                 stlErrorStack   * aErrorStack );
void      ztqGetParameterColSizeAndDecimalDigit( stlInt32      aSqlType,
                                                 stlInt32      aPrecision,
                                                 stlInt32      aScale,
                                                 SQLULEN     * aColumnSize,
                                                 SQLSMALLINT * aDecimalDigits );

stlStatus ztqExecuteServerOutput( stlBool         aOn,
                                  stlRegionMem  * aAllocator,
                                  stlErrorStack * aErrorStack );
stlStatus ztqPrintServerOutput( stlRegionMem  * aAllocator,
                                stlBool         aPrint,
                                stlErrorStack * aErrorStack );
stlStatus ztqDestPreparedStmt( stlErrorStack * aErrorStack );
stlStatus ztqExecuteTran( stlBool aCommit, stlErrorStack * aErrorStack );

stlStatus ztqPrintElapsedTime( stlErrorStack * aErrorStack );
void      ztqPrintAnswerMessage( stlInt32        aStmtType,
                                 stlInt32        aObjectType,
                                 stlInt64        aRowCount,
                                 stlErrorStack * aErrorStack );
void      ztqPrintPreparedAnswerMessage();
void      ztqPrintTranAnswerMessage( stlBool aCommit );

stlStatus ztqCmdExplainPlan( ztqCmdTree    * aCmdTree,
                             stlChar       * aCmdStr,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack );

#endif /* _ZTQ_EXECUTE_H_ */
