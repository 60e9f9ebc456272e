/*
 * ztqSqlGrammar.h: the grammar of the SQL dialect over the tokens of one
 * statement, for the classifier (ztqSqlParser.cpp).  Internal to the tool.
 */
#ifndef _ZTQ_SQL_GRAMMAR_H_
#define _ZTQ_SQL_GRAMMAR_H_ 1

#include <ztqDef.h>
#include <ztqSqlParser.h>

/* One token of the statement with the scanner's position after it. */
typedef struct ztqSqlToken
{
    stlInt32   mCode;
    stlChar  * mValue;       /* the scanner's value, NULL for none */
    stlInt32   mOffset;      /* of its first byte in the statement */
    stlInt32   mByteLength;
    stlInt32   mLineNo;      /* line, column and marked length for a caret */
    stlInt32   mColumn;
    stlInt32   mLength;
} ztqSqlToken;

/* How a statement was judged. */
#define ZTQ_SQL_OK             0
#define ZTQ_SQL_SYNTAX_ERROR   1
#define ZTQ_SQL_NOT_SUPPORTED  2

/* One host-variable reference found by the grammar, by token index. */
typedef struct ztqSqlHostRef
{
    stlInt32 mNameToken;
    stlInt32 mBindType;
    stlInt32 mIndicatorToken;   /* -1: none */
} ztqSqlHostRef;

/*
 * The grammar's cursor over the tokens and what it has found.  The token
 * array holds mCount tokens and one more with code ZTQ_TOKEN_END, so that
 * looking ahead never leaves it.
 */
typedef struct ztqSqlGrammar
{
    ztqSqlParseContext * mContext;
    const ztqSqlToken  * mTokens;
    stlInt32             mCount;
    stlInt32             mPos;
    stlInt32             mFailAt;      /* furthest token the grammar could not take */
    stlInt32             mVerdict;     /* set when a rejection is final */
    stlInt32             mBadToken;    /* the token a final rejection points at */
    stlInt32             mStackDepth;  /* parse-stack states the constructs open now hold */
    stlBool              mHasInto;     /* the outermost query has INTO */
    ztqSqlHostRef      * mRefs;        /* one slot per ":" of the statement */
    stlInt32             mRefCount;
    stlInt32             mStmtType;
    stlInt32             mObjectType;
    stlInt32             mNameToken;   /* the token naming the statement's object, -1 for none */
    stlInt32           * mSubqueryFail; /* per token: 1 + the furthest token a failed subquery from there
                                           reached, 0 when none was tried; mCount + 1 slots, or NULL */
} ztqSqlGrammar;

/*
 * The parse stack holds at most ZTQ_SQL_MAX_PARSE_STACK states; a statement
 * that needs more is a syntax error at the token that found it full.  A
 * prefix operator waiting for its operand holds one state.  A level of
 * nesting (an expression, a query, a parenthesized join, a list of PSM
 * statements) holds ZTQ_SQL_LEVEL_STATES, so that at most
 * ZTQ_SQL_MAX_NESTING levels fit: the grammar recurses once per level, and
 * that many stay well inside the C stack.
 */
#define ZTQ_SQL_MAX_PARSE_STACK  10000
#define ZTQ_SQL_MAX_NESTING      200
#define ZTQ_SQL_LEVEL_STATES     ( ZTQ_SQL_MAX_PARSE_STACK / ZTQ_SQL_MAX_NESTING )

/*
 * Runs the grammar over the tokens from aGrammar->mPos.  Returns ZTQ_SQL_OK
 * with the types set, or a rejection with mBadToken set (mCount for the end
 * of the statement).
 */
stlInt32 ztqSqlParseStatement( ztqSqlGrammar * aGrammar );

#endif /* _ZTQ_SQL_GRAMMAR_H_ */
