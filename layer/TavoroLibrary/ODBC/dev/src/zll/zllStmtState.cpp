/*
 * zllStmtState.cpp: the statement-state table of the entry points and
 * its check.
 */
#include <array>
#include <zlDef.h>
#include <zllFrame.h>
#include <zllStmtState.h>
#include <zlx.h>

// Decides whether a statement entry point may run in the statement's current state, and what the
// caller gets if it may not. The texts feed constant answers, the answers fill a table with a row
// per function and a column per state, and a compile-time check ties the row order to zllStmtFunc.
// zllStmtStateAnswer looks an answer up, and zllCheckStmtState turns it into a return code and,
// for most errors, a diagnostic. The table is read-only and the statement's state is not changed
// here; the check writes only the mRefused flag and the error stack.
#define ZLL_DETAIL_NOT_PREPARED  "The StatementHandle was not prepared."
#define ZLL_DETAIL_CURSOR_OPEN   "A cursor was open on the StatementHandle."
#define ZLL_DETAIL_NO_CURSOR     "No cursor was open on the StatementHandle."
// This and the next text split the open cursor by whether a row was fetched. A catalog call uses
// both: the first in S5, the second in S6 and S7.
#define ZLL_DETAIL_CURSOR_NOT_FETCHED \
    "A cursor was open on the StatementHandle, but SQLFetch or SQLFetchScroll had not been called."
#define ZLL_DETAIL_CURSOR_FETCHED \
    "A cursor was open on the StatementHandle, and SQLFetch or SQLFetchScroll had been called."
#define ZLL_DETAIL_NOT_EXECUTED \
    "The specified StatementHandle was not in an executed state. The function was called without first calling SQLExecDirect, SQLExecute or a catalog function."
// Kept apart from the next text, which differs by a comma alone. The fetch calls and SQLGetData
// use this one, ZLL_FUNC_SET_POS the other, so merging them would change what one of the groups
// reports.
#define ZLL_DETAIL_NO_RESULT_SET \
    "The StatementHandle was in an executed state but no result set was associated with the StatementHandle."
#define ZLL_DETAIL_NO_RESULT_SET_COMMA \
    "The StatementHandle was in an executed state, but no result set was associated with the StatementHandle."
// Shared by both directions of mixing: the FETCH row gives it in S7 and the EXTENDED_FETCH row
// gives it in S6.
#define ZLL_DETAIL_AFTER_EXTENDED_FETCH \
    "SQLFetch was called for the StatementHandle after SQLExtendedFetch was called and before SQLFreeStmt with the SQL_CLOSE option was called."
#define ZLL_DETAIL_NOT_POSITIONED \
    "The function was called without first calling SQLFetch or SQLFetchScroll to position the cursor on the row of data required."
#define ZLL_DETAIL_ALREADY_EXECUTED \
    "The statement corresponding to StatementHandle was already in an executed or cursor-positioned state."
// For the field reader of an IRD; the next text is for the record reader. Both belong to HY007 and
// are given in S1.
#define ZLL_DETAIL_IRD_NOT_PREPARED \
    "DescriptorHandle was associated with a StatementHandle as an IRD, and the associated statement handle had not been prepared or executed."
#define ZLL_DETAIL_IRD_REC_NOT_PREPARED \
    "DescriptorHandle was associated with an IRD, and the associated statement handle was not in the prepared or executed state."
#define ZLL_DETAIL_ROW_COUNT_BEFORE_EXECUTE \
    "The function was called prior to calling SQLExecute, SQLExecDirect, SQLBulkOperations, or SQLSetPos for the StatementHandle."
// SQLParamData gives this in S1 to S7, where no execution is waiting for data.
#define ZLL_DETAIL_NOT_NEED_DATA \
    "The previous function call was not a call to SQLExecDirect, SQLExecute, SQLBulkOperations, or SQLSetPos where the return code was SQL_NEED_DATA, or the previous function call was a call to SQLPutData."
#define ZLL_DETAIL_AFTER_PARAM_DATA \
    "The previous function call was a call to SQLParamData."
#define ZLL_DETAIL_NOT_PUT_OR_PARAM_DATA \
    "The previous function call was not a call to SQLPutData or SQLParamData."
// Used for the parameter count and the result column count. The next text, with "before" in place
// of "prior to", belongs to the two rows that describe parameters.
#define ZLL_DETAIL_PRIOR_TO_PREPARE \
    "The function was called prior to calling SQLPrepare or SQLExecDirect for the StatementHandle."
#define ZLL_DETAIL_BEFORE_PREPARE \
    "The function was called before calling SQLPrepare or SQLExecDirect for the StatementHandle."
#define ZLL_DETAIL_DESCRIBE_BEFORE_PREPARE \
    "The function was called prior to calling SQLPrepare, SQLExecute, or a catalog function on the statement handle."
#define ZLL_DETAIL_DESCRIBE_NO_RESULT \
    "The statement associated with the StatementHandle did not return a result set. There were no columns to describe."
#define ZLL_DETAIL_COLATTR_BEFORE_PREPARE \
    "The function was called prior to calling SQLPrepare, SQLExecDirect, or a catalog function for the StatementHandle."
#define ZLL_DETAIL_COLATTR_NO_RESULT \
    "The statement associated with the StatementHandle did not return a result set and FieldIdentifier was not SQL_DESC_COUNT. There were no columns to describe."
// Goes with HY011 in S2 and S3. The text after it goes with 24000 in S4 to S7, so the same
// attribute change fails with a different code once the statement has been executed.
#define ZLL_DETAIL_CURSOR_ATTR_PREPARED \
    "The Attribute was SQL_ATTR_CONCURRENCY, SQL_ ATTR_CURSOR_TYPE, SQL_ ATTR_SIMULATE_CURSOR, SQL_ ATTR_USE_BOOKMARKS, SQL_ATTR_CURSOR_SCROLLABLE, or SQL_ATTR_CURSOR_SENSITIVITY, and the statement was prepared."
#define ZLL_DETAIL_CURSOR_ATTR_OPEN \
    "The Attribute was SQL_ATTR_CONCURRENCY, SQL_ATTR_CURSOR_TYPE, SQL_ ATTR_SIMULATE_CURSOR, SQL_ ATTR_USE_BOOKMARKS, SQL_ATTR_CURSOR_SCROLLABLE, or SQL_ATTR_CURSOR_SENSITIVITY, and the cursor was open."
#define ZLL_DETAIL_ROW_NUMBER \
    "The argument Attribute was SQL_ATTR_ROW_NUMBER and the cursor was not open, or the cursor was positioned before the start of the result set or after the end of the result set."

namespace
{

/* The answers the table is written in. */
constexpr zllStateAnswer zllErrorAnswer( stlInt32 aErrorCode, const stlChar * aDetail )
{
    // Fills the fields in the order kind, code, detail. The detail is a string literal or NULL, so
    // an answer owns nothing and can be copied freely. Being constexpr, it lets the whole table be
    // built and checked at compile time.
    return { ZLL_STATE_ERROR, aErrorCode, aDetail };
}

// The four answers here carry code 0 and no detail, because zllCheckStmtState turns them into a
// return code without a diagnostic.
constexpr zllStateAnswer gGoOn   = { ZLL_STATE_ALLOW, 0, NULL };
// Stands in the NONE column, for a statement that is no longer allocated. PARAM_DATA and PREPARE
// are the two rows that answer otherwise there.
constexpr zllStateAnswer gGone   = { ZLL_STATE_INVALID_HANDLE, 0, NULL };
// Used by the two IRD rows in S2 and S4, where the statement is prepared or executed but has no
// result to describe.
constexpr zllStateAnswer gNoData = { ZLL_STATE_NO_DATA, 0, NULL };
// An SQL_ERROR with no record. The row count reader of the diagnostics gives it outside S4 to S7,
// since adding a record would alter the very area being read.
constexpr zllStateAnswer gBare   = { ZLL_STATE_ERROR_NO_DIAG, 0, NULL };

/* HY010 */
constexpr zllStateAnswer gSeq                = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, NULL );
// Given by EXECUTE in S1 and again in S8 to S12, where most other rows give the plain sequence
// error without a detail.
constexpr zllStateAnswer gNotPrepared        = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_NOT_PREPARED );
// Shared by the calls that need a row or a cursor: both fetches, GET_DATA and SET_POS give it in
// S1 to S3. From S4 on the statement has been executed, and their refusals change to 24000.
constexpr zllStateAnswer gNotExecuted        = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_NOT_EXECUTED );
constexpr zllStateAnswer gAfterExtendedFetch = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_AFTER_EXTENDED_FETCH );
constexpr zllStateAnswer gRowCountEarly      = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_ROW_COUNT_BEFORE_EXECUTE );
// The three answers from here serve the data-at-execution calls. PARAM_DATA uses this one in S1 to
// S7 and the next in S9, where a value must be put first; PUT_DATA uses the third in S1 to S8.
constexpr zllStateAnswer gNotNeedData        = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_NOT_NEED_DATA );
constexpr zllStateAnswer gAfterParamData     = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_AFTER_PARAM_DATA );
constexpr zllStateAnswer gNotPutOrParamData  = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_NOT_PUT_OR_PARAM_DATA );
constexpr zllStateAnswer gPriorToPrepare     = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_PRIOR_TO_PREPARE );
constexpr zllStateAnswer gBeforePrepare      = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_BEFORE_PREPARE );
// Describing a column and reading a column attribute both fail in S1, but each has its own
// wording, hence this answer and the next.
constexpr zllStateAnswer gDescribeUnprepared = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_DESCRIBE_BEFORE_PREPARE );
constexpr zllStateAnswer gColAttrUnprepared  = zllErrorAnswer( ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLL_DETAIL_COLATTR_BEFORE_PREPARE );

/* 24000 */
constexpr zllStateAnswer gCursor            = zllErrorAnswer( ZLE_ERRCODE_INVALID_CURSOR_STATE, NULL );
// Stops EXEC_DIRECT, EXECUTE and PREPARE in S5 to S7. The caller has to close the cursor first;
// the same calls go on in S4, where none is open.
constexpr zllStateAnswer gCursorOpen        = zllErrorAnswer( ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLL_DETAIL_CURSOR_OPEN );
// Used by CLOSE_CURSOR in S1 to S4 and by DESCRIBE_COL in S4. COL_ATTRIBUTE gives the same code in
// S4 but without a detail, through gCursor.
constexpr zllStateAnswer gNoCursor          = zllErrorAnswer( ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLL_DETAIL_NO_CURSOR );
// For a cursor that is open but not yet on a row: CATALOG and SET_POS give it in S5. GET_DATA is
// refused in the same state with gNotPositioned, which has its own text.
constexpr zllStateAnswer gCursorNotFetched  = zllErrorAnswer( ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLL_DETAIL_CURSOR_NOT_FETCHED );
constexpr zllStateAnswer gCursorFetched     = zllErrorAnswer( ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLL_DETAIL_CURSOR_FETCHED );
constexpr zllStateAnswer gNoResultSet       = zllErrorAnswer( ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLL_DETAIL_NO_RESULT_SET );
constexpr zllStateAnswer gNoResultSetComma  = zllErrorAnswer( ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLL_DETAIL_NO_RESULT_SET_COMMA );
constexpr zllStateAnswer gNotPositioned     = zllErrorAnswer( ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLL_DETAIL_NOT_POSITIONED );
// Used for SET_CURSOR_NAME in S4 to S7: a name can be given until the statement is executed, and
// not after.
constexpr zllStateAnswer gAlreadyExecuted   = zllErrorAnswer( ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLL_DETAIL_ALREADY_EXECUTED );
// Covers S1 to S5. S5 is included because an open cursor that has not been fetched from has no
// current row to number.
constexpr zllStateAnswer gRowNumber         = zllErrorAnswer( ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLL_DETAIL_ROW_NUMBER );
// Applies from S4 on, so an executed statement without a cursor also refuses a change of the
// cursor attributes.
constexpr zllStateAnswer gCursorAttrOpen    = zllErrorAnswer( ZLE_ERRCODE_INVALID_CURSOR_STATE, ZLL_DETAIL_CURSOR_ATTR_OPEN );

/* 07005, HY007, HY011 */
constexpr zllStateAnswer gDescribeNoResult   = zllErrorAnswer( ZLE_ERRCODE_PREPARED_STATEMENT_NOT_CURSOR_SPEC, ZLL_DETAIL_DESCRIBE_NO_RESULT );
// Given by COL_ATTRIBUTE in S2. COL_ATTRIBUTE_COUNT goes on in that state, because a statement
// without a result still has a column count to report, which is why the two have separate rows.
constexpr zllStateAnswer gColAttrNoResult    = zllErrorAnswer( ZLE_ERRCODE_PREPARED_STATEMENT_NOT_CURSOR_SPEC, ZLL_DETAIL_COLATTR_NO_RESULT );
constexpr zllStateAnswer gIrdUnprepared      = zllErrorAnswer( ZLE_ERRCODE_ASSOCIATED_STATEMENT_IS_NOT_PREPARED, ZLL_DETAIL_IRD_NOT_PREPARED );
constexpr zllStateAnswer gIrdRecUnprepared   = zllErrorAnswer( ZLE_ERRCODE_ASSOCIATED_STATEMENT_IS_NOT_PREPARED, ZLL_DETAIL_IRD_REC_NOT_PREPARED );
// HY011, for S2 and S3. A caller must set the cursor attributes in S1, before the prepare.
constexpr zllStateAnswer gCursorAttrPrepared = zllErrorAnswer( ZLE_ERRCODE_ATTRIBUTE_CANNOT_BE_SET_NOW, ZLL_DETAIL_CURSOR_ATTR_PREPARED );

// One row of the table. Each row must spell out an answer for every state: the compile-time check
// looks at mFunc alone, and the language would fill answers left out at the end with zeros instead
// of refusing the row.
struct zllStateRow
{
    // Repeats the row's own index. The lookup does not read it; it exists so that
    // zllTableIsComplete can prove the order.
    zllStmtFunc                                        mFunc;
    std::array<zllStateAnswer, ZLL_STMT_STATE_COUNT>   mAnswers;   /* by state: NONE, S1 .. S12 */
};

/*
 * Per function, its answer in each state.  The need-data states S8 to
 * S10 admit the data-at-execution calls and the readers of diagnostics;
 * S11 and S12 are never entered (no asynchronous execution) and answer
 * like the need-data states.
 */
constexpr zllStateRow gZllStmtStateTable[] =
{
    /*                                     NONE   S1                   S2                   S3                   S4                  S5                  S6                   S7                   S8                  S9               S10           S11           S12 */
    { ZLL_FUNC_BIND_COL,                 { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_BIND_PARAM,               { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_CATALOG,                  { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gCursorNotFetched,  gCursorFetched,      gCursorFetched,      gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    /* a need-data statement has no cursor: closing would leave it looking prepared with a result */
    { ZLL_FUNC_CLOSE_CURSOR,             { gGone, gNoCursor,           gNoCursor,           gNoCursor,           gNoCursor,          gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_COL_ATTRIBUTE,            { gGone, gColAttrUnprepared,  gColAttrNoResult,    gGoOn,               gCursor,            gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_COL_ATTRIBUTE_COUNT,      { gGone, gColAttrUnprepared,  gGoOn,               gGoOn,               gCursor,            gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_DESCRIBE_COL,             { gGone, gDescribeUnprepared, gDescribeNoResult,   gGoOn,               gNoCursor,          gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_DESCRIBE_PARAM,           { gGone, gBeforePrepare,      gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    /* the server describes the parameters of a statement prepared and not yet run */
    { ZLL_FUNC_EXTENDED_DESCRIBE_PARAM,  { gGone, gBeforePrepare,      gGoOn,               gGoOn,               gSeq,               gSeq,               gSeq,                gSeq,                gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_EXEC_DIRECT,              { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gCursorOpen,        gCursorOpen,         gCursorOpen,         gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_EXECUTE,                  { gGone, gNotPrepared,        gGoOn,               gGoOn,               gGoOn,              gCursorOpen,        gCursorOpen,         gCursorOpen,         gNotPrepared,       gNotPrepared,    gNotPrepared, gNotPrepared, gNotPrepared } },
    { ZLL_FUNC_FETCH,                    { gGone, gNotExecuted,        gNotExecuted,        gNotExecuted,        gNoResultSet,       gGoOn,              gGoOn,               gAfterExtendedFetch, gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_EXTENDED_FETCH,           { gGone, gNotExecuted,        gNotExecuted,        gNotExecuted,        gNoResultSet,       gGoOn,              gAfterExtendedFetch, gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_FREE_STMT,                { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_GET_CURSOR_NAME,          { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_GET_DATA,                 { gGone, gNotExecuted,        gNotExecuted,        gNotExecuted,        gNoResultSet,       gNotPositioned,     gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_GET_DESC,                 { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    /* an IRD describes a result: none before a prepare, none in S2 and S4 */
    { ZLL_FUNC_GET_DESC_FIELD_IRD,       { gGone, gIrdUnprepared,      gNoData,             gGoOn,               gNoData,            gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_GET_DESC_REC_IRD,         { gGone, gIrdRecUnprepared,   gNoData,             gGoOn,               gNoData,            gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_SET_DESC,                 { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    /* the diagnostic reader records nothing: its own area is what it reads */
    { ZLL_FUNC_GET_DIAG_FIELD,           { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gGoOn,              gGoOn,           gGoOn,        gGoOn,        gGoOn } },
    { ZLL_FUNC_GET_DIAG_ROW_COUNT,       { gGone, gBare,               gBare,               gBare,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gBare,              gBare,           gBare,        gBare,        gBare } },
    { ZLL_FUNC_GET_STMT_ATTR,            { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_GET_STMT_ATTR_ROW_NUMBER, { gGone, gRowNumber,          gRowNumber,          gRowNumber,          gRowNumber,         gRowNumber,         gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_SET_STMT_ATTR,            { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_SET_STMT_ATTR_CURSOR,     { gGone, gGoOn,               gCursorAttrPrepared, gCursorAttrPrepared, gCursorAttrOpen,    gCursorAttrOpen,    gCursorAttrOpen,     gCursorAttrOpen,     gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_PARAM_OPTIONS,            { gGone, gGoOn,               gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_NUM_PARAMS,               { gGone, gPriorToPrepare,     gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_NUM_RESULT_COLS,          { gGone, gPriorToPrepare,     gGoOn,               gGoOn,               gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    /* a statement no longer allocated gets a bare error here */
    { ZLL_FUNC_PARAM_DATA,               { gBare, gNotNeedData,        gNotNeedData,        gNotNeedData,        gNotNeedData,       gNotNeedData,       gNotNeedData,        gNotNeedData,        gGoOn,              gAfterParamData, gGoOn,        gSeq,         gSeq } },
    { ZLL_FUNC_PUT_DATA,                 { gGone, gNotPutOrParamData,  gNotPutOrParamData,  gNotPutOrParamData,  gNotPutOrParamData, gNotPutOrParamData, gNotPutOrParamData,  gNotPutOrParamData,  gNotPutOrParamData, gGoOn,           gGoOn,        gSeq,         gSeq } },
    /* a freed statement is told apart by the connection's state before */
    { ZLL_FUNC_PREPARE,                  { gSeq,  gGoOn,               gGoOn,               gGoOn,               gGoOn,              gCursorOpen,        gCursorOpen,         gCursorOpen,         gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_ROW_COUNT,                { gGone, gRowCountEarly,      gRowCountEarly,      gRowCountEarly,      gGoOn,              gGoOn,              gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_SET_CURSOR_NAME,          { gGone, gGoOn,               gGoOn,               gGoOn,               gAlreadyExecuted,   gAlreadyExecuted,   gAlreadyExecuted,    gAlreadyExecuted,    gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
    { ZLL_FUNC_SET_POS,                  { gGone, gNotExecuted,        gNotExecuted,        gNotExecuted,        gNoResultSetComma,  gCursorNotFetched,  gGoOn,               gGoOn,               gSeq,               gSeq,            gSeq,         gSeq,         gSeq } },
};

/* Each function has its row, in the order of its constant. */
constexpr bool zllTableIsComplete()
{
    // Comes before the loop so that the loop cannot index past a table that is too short. It also
    // catches surplus rows, which the loop would not reach.
    if( sizeof( gZllStmtStateTable ) / sizeof( gZllStmtStateTable[0] ) != ZLL_FUNC_COUNT )
    {
        return false;
    }
    for( stlInt32 i = 0; i < ZLL_FUNC_COUNT; i++ )
    {
        // Row i must hold the function whose constant is i. If the first two rows were exchanged,
        // i = 0 would meet ZLL_FUNC_BIND_PARAM and the check would give false.
        if( gZllStmtStateTable[i].mFunc != (zllStmtFunc)i )
        {
            return false;
        }
    }
    return true;
}

// Makes a new zllStmtFunc constant without a row, or a row in the wrong place, stop the build.
// Without it the lookup would silently use another function's answers.
static_assert( zllTableIsComplete(), "one row per zllStmtFunc, in its order" );

// A named object and not a temporary, since zllStmtStateAnswer hands out its address.
constexpr zllStateAnswer gZllOutsideTable = gSeq;

} /* namespace */

// Finds the answer by two direct indexes, the function for the row and the state for the column.
// ZLL_FUNC_FETCH with state 4 reads gNoResultSet, with state 5 gGoOn. The result points to
// constant static storage: it is not NULL, stays valid, and must not be freed.
const zllStateAnswer * zllStmtStateAnswer( zllStmtFunc aFunc, stlInt16 aState )
{
    // Both indexes are tested at both ends, because the state is a plain number from the statement
    // and C++ does not check the array index. A value outside the table, such as a state of -1, is
    // answered with the plain sequence error and so refuses the call.
    if( ( aFunc < 0 ) || ( aFunc >= ZLL_FUNC_COUNT ) || ( aState < 0 ) || ( aState >= ZLL_STMT_STATE_COUNT ) )
    {
        return &gZllOutsideTable;
    }

    return &gZllStmtStateTable[aFunc].mAnswers[aState];
}

// Call it after the old diagnostics are cleared and before the statement is touched, and return
// whatever it gives unless that is SQL_SUCCESS. It needs a valid aStmt, as the state is read from
// it at once, and it leaves mStmtState as it was.
SQLRETURN zllCheckStmtState( zlsStmt * aStmt, zllStmtFunc aFunc, stlErrorStack * aErrorStack )
{
    const zllStateAnswer * sAnswer = zllStmtStateAnswer( aFunc, aStmt->mStmtState );

    /* a state another call's failover left the statement in: the frame gives what the failover did to it */
    aStmt->mReports.mRefused = STL_FALSE;
    // Only sequence errors are taken over by a failover; a refusal with another code keeps its own
    // diagnostic. With mFailoverCode set, FETCH in S1 (HY010) takes this branch, while FETCH in S4
    // (24000) goes on to zllError.
    if( ( sAnswer->mKind == ZLL_STATE_ERROR ) && ( sAnswer->mErrorCode == ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR ) &&
        ( aStmt->mReports.mFailoverCode != 0 ) )
    {
        // No record is written on this path. The flag is what tells this SQL_ERROR from an
        // ordinary one, and it is reset at each check so that an earlier refusal does not carry
        // over.
        aStmt->mReports.mRefused = STL_TRUE;
        return SQL_ERROR;
    }

    // The kinds handled here end without a diagnostic. ZLL_STATE_ERROR takes the default and
    // leaves the switch to be reported below.
    switch( sAnswer->mKind )
    {
        case ZLL_STATE_ALLOW:
            return SQL_SUCCESS;
        case ZLL_STATE_NO_DATA:
            return SQL_NO_DATA;
        case ZLL_STATE_INVALID_HANDLE:
            return SQL_INVALID_HANDLE;
        case ZLL_STATE_ERROR_NO_DIAG:
            // The same return code as a reported error but with nothing on the stack, so a caller
            // cannot take SQL_ERROR from here as proof that a record exists.
            return SQL_ERROR;
        default:
            break;
    }

    // The detail may be NULL, as in gSeq and gCursor, where the answer has a code but no text of
    // its own. HY010 arrives here only when no failover code is set.
    return zllError( sAnswer->mErrorCode, sAnswer->mDetail, aErrorStack );
}
