/*
 * zllStmtState.h: what each statement entry point answers in each
 * statement state, as one table, and the check every entry point makes
 * with it before its work.  Where a function goes next on success is set
 * by the layer that did the work: it depends on the server's answer.
 */
#ifndef _ZLL_STMT_STATE_H_
#define _ZLL_STMT_STATE_H_ 1

#include <zlDef.h>

/*
 * The entry points whose answer depends on the statement state.  An
 * entry point whose answer also depends on one argument (the descriptor
 * kind, the attribute, the fetch flavour) has one row per answer.
 */
typedef enum zllStmtFunc
{
    ZLL_FUNC_BIND_COL = 0,              /* SQLBindCol */
    ZLL_FUNC_BIND_PARAM,                /* SQLBindParameter, SQLBindParam, SQLSetParam */
    ZLL_FUNC_CATALOG,                   /* SQLTables, SQLColumns and the other catalog functions */
    ZLL_FUNC_CLOSE_CURSOR,              /* SQLCloseCursor */
    ZLL_FUNC_COL_ATTRIBUTE,             /* SQLColAttribute(s) of any field but SQL_DESC_COUNT */
    ZLL_FUNC_COL_ATTRIBUTE_COUNT,       /* SQLColAttribute(s) of SQL_DESC_COUNT */
    ZLL_FUNC_DESCRIBE_COL,              /* SQLDescribeCol */
    ZLL_FUNC_DESCRIBE_PARAM,            /* SQLDescribeParam */
    ZLL_FUNC_EXTENDED_DESCRIBE_PARAM,   /* zllExtendedDescribeParam */
    ZLL_FUNC_EXEC_DIRECT,               /* SQLExecDirect */
    ZLL_FUNC_EXECUTE,                   /* SQLExecute, zllExecute4Imp */
    ZLL_FUNC_FETCH,                     /* SQLFetch, SQLFetchScroll, zllFetch4Exp */
    ZLL_FUNC_EXTENDED_FETCH,            /* SQLExtendedFetch */
    ZLL_FUNC_FREE_STMT,                 /* SQLFreeStmt, SQLFreeHandle of a statement */
    ZLL_FUNC_GET_CURSOR_NAME,           /* SQLGetCursorName */
    ZLL_FUNC_GET_DATA,                  /* SQLGetData */
    ZLL_FUNC_GET_DESC,                  /* SQLGetDescField, SQLGetDescRec on an ARD, APD or IPD */
    ZLL_FUNC_GET_DESC_FIELD_IRD,        /* SQLGetDescField on the IRD */
    ZLL_FUNC_GET_DESC_REC_IRD,          /* SQLGetDescRec on the IRD */
    ZLL_FUNC_SET_DESC,                  /* SQLSetDescField, SQLSetDescRec (the IRD is refused before) */
    ZLL_FUNC_GET_DIAG_FIELD,            /* SQLGetDiagField of a statement, any field but SQL_DIAG_ROW_COUNT */
    ZLL_FUNC_GET_DIAG_ROW_COUNT,        /* SQLGetDiagField of a statement, SQL_DIAG_ROW_COUNT */
    ZLL_FUNC_GET_STMT_ATTR,             /* SQLGetStmtAttr, SQLGetStmtOption but SQL_ATTR_ROW_NUMBER */
    ZLL_FUNC_GET_STMT_ATTR_ROW_NUMBER,  /* SQLGetStmtAttr, SQLGetStmtOption of SQL_ATTR_ROW_NUMBER */
    ZLL_FUNC_SET_STMT_ATTR,             /* SQLSetStmtAttr, SQLSetStmtOption of an attribute a cursor does not fix */
    ZLL_FUNC_SET_STMT_ATTR_CURSOR,      /* SQLSetStmtAttr, SQLSetStmtOption of a cursor attribute */
    ZLL_FUNC_PARAM_OPTIONS,             /* SQLParamOptions */
    ZLL_FUNC_NUM_PARAMS,                /* SQLNumParams */
    ZLL_FUNC_NUM_RESULT_COLS,           /* SQLNumResultCols */
    ZLL_FUNC_PARAM_DATA,                /* SQLParamData */
    ZLL_FUNC_PUT_DATA,                  /* SQLPutData */
    ZLL_FUNC_PREPARE,                   /* SQLPrepare */
    ZLL_FUNC_ROW_COUNT,                 /* SQLRowCount */
    ZLL_FUNC_SET_CURSOR_NAME,           /* SQLSetCursorName */
    ZLL_FUNC_SET_POS,                   /* SQLSetPos */
    ZLL_FUNC_COUNT
} zllStmtFunc;

/* What a function does in a state. */
#define ZLL_STATE_ALLOW           0   /* goes on with its argument checks and work */
#define ZLL_STATE_ERROR           1   /* SQL_ERROR with mErrorCode and mDetail recorded */
#define ZLL_STATE_ERROR_NO_DIAG   2   /* SQL_ERROR with nothing recorded */
#define ZLL_STATE_NO_DATA         3   /* SQL_NO_DATA: nothing to return in this state */
#define ZLL_STATE_INVALID_HANDLE  4   /* SQL_INVALID_HANDLE: a statement no longer allocated */

typedef struct zllStateAnswer
{
    stlInt8          mKind;        /* ZLL_STATE_* */
    stlInt32         mErrorCode;   /* ZLE_ERRCODE_* of ZLL_STATE_ERROR, else 0 */
    const stlChar  * mDetail;      /* its message detail; NULL for the code's own text */
} zllStateAnswer;

/* Columns of the table: ZLS_STATE_NONE and S1 to S12. */
#define ZLL_STMT_STATE_COUNT  ( ZLS_STATE_S12 + 1 )

/* The answer of aFunc in aState; a state outside the table answers as a function sequence error. */
const zllStateAnswer * zllStmtStateAnswer( zllStmtFunc aFunc, stlInt16 aState );

/*
 * The state check of an entry point: SQL_SUCCESS when aFunc may go on in
 * the statement's state, else the return the entry point gives at once
 * (an error recorded on aErrorStack where the table says so).
 */
SQLRETURN zllCheckStmtState( zlsStmt * aStmt, zllStmtFunc aFunc, stlErrorStack * aErrorStack );

#endif /* _ZLL_STMT_STATE_H_ */
