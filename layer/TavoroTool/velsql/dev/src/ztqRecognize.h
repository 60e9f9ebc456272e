/*
 * ztqRecognize.h: the word reader, the recognition of tool commands and PSM
 * blocks, and the masking of a connect command's passwords.
 */
#ifndef _ZTQ_RECOGNIZE_H_
#define _ZTQ_RECOGNIZE_H_ 1

#include <ztqDef.h>
#include <ztqSqlParser.h>

/* 0 when a token was read into aToken (upper-cased), 1 when none is left. */
stlInt32 ztqGetToken( stlChar ** aCursor, stlChar * aToken );

/* May insert a backslash into aText: its buffer needs one spare byte. */
stlBool  ztqIsVELSQLCommand( stlChar * aText );
stlBool  ztqIsProcedualSql( const stlChar * aText );

/*
 * The same question about a command whose lines are still coming, asked
 * after each line: each call reads on from where the last one stopped, and
 * mFinal tells that no further text can change the answer.  Starts zeroed.
 */
typedef struct ztqPsmGuess
{
    stlInt64    mResumeAt;   /* after DECLARE: the text before it holds no ";" and no CURSOR */
    ztqSqlPiece mPiece;      /* the piece at mResumeAt, when more text may change it */
    stlBool     mInHint;     /* mResumeAt is inside a hint */
    stlBool     mFinal;
} ztqPsmGuess;

stlBool  ztqGuessProcedualSql( const stlChar * aText, ztqPsmGuess * aGuess );
stlBool  ztqIsCommandAllowedWithoutConnection( stlInt32 aCommandId );

/* Overwrites the values of the PWD keys of a connection string (up to its line's end) with aFill. */
void     ztqMaskPasswordValues( stlChar * aText, stlChar aFill );

/* Overwrites the passwords of every connect command in aText with "*", line by line. */
void     ztqMaskConnectText( stlChar * aText );
/*
 * aText is one whole command: a connect command's passwords are masked on
 * every line it spans (the words of a connect typed over several lines).
 */
stlBool  ztqIsConnectCommandText( stlChar * aText );
/* The same, and whether more text could change the answer (*aFinal false). */
stlBool  ztqGuessConnectCommandText( stlChar * aText, stlBool * aFinal );
void     ztqMaskConnectCommand( stlChar * aText );

#endif /* _ZTQ_RECOGNIZE_H_ */
