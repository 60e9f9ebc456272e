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

/* What the text read so far ends inside. */
#define ZTQ_SCAN_NORMAL         1
#define ZTQ_SCAN_SINGLE_QUOTE   2   /* a string */
#define ZTQ_SCAN_DOUBLE_QUOTE   3   /* a quoted identifier */
#define ZTQ_SCAN_LINE_COMMENT   4   /* a "--" or "//" comment */
#define ZTQ_SCAN_BLOCK_COMMENT  5   /* a block comment or a hint */

/* What the words read so far say of a PSM block. */
#define ZTQ_PSM_FIRST           0   /* no word yet */
#define ZTQ_PSM_CREATE          1
#define ZTQ_PSM_CREATE_OR       2
#define ZTQ_PSM_CREATE_REPLACE  3
#define ZTQ_PSM_DECLARE         4   /* the word after DECLARE decides, or reads on */
#define ZTQ_PSM_DECLARATIONS    5   /* a ";" before any CURSOR makes a block */
#define ZTQ_PSM_BLOCK           6
#define ZTQ_PSM_NO_BLOCK        7

/* The reading of a command's text up to some place: all that more text cannot change. */
typedef struct ztqScanReading
{
    stlInt64    mPosition;      /* the command text before it is read */
    ztqSqlPiece mPiece;         /* the piece at mPosition, when more text may change it */
    stlInt32    mQuote;         /* what the text read so far ends inside: ZTQ_SCAN_ */
    stlInt32    mOpened;        /* the state last entered from the normal state (PSM rules) */
    stlInt32    mCommentLine;   /* the input line on which the open comment, string or name began */
    stlInt32    mHintLine;      /* the input line on which the open hint began */
    stlBool     mInHint;        /* between a hint's start and its end */
    stlInt64    mWordAt;        /* where the first word outside comments and hints starts, -1 before it */
    stlInt32    mPsm;           /* ZTQ_PSM_ */
    stlBool     mEnded;         /* a ";" ended the statement (not a block); the rest is read for its comments */
    stlInt64    mEndAt;         /* just past that ";" */
    stlBool     mInWord;        /* the text read ends inside a word that more of the line may lengthen */
    stlInt64    mWordFrom;      /* where that word starts */
} ztqScanReading;

/*
 * A quote inside a hint whose string or quoted name does not close for
 * good in the text so far, the line whole: the reading takes it as the
 * classifier takes it in that text (a quote of its own, or the string up
 * to a doubled quote), until more text brings another such quote (then
 * the text is read again from it).  A "/\*" inside a hint that nothing
 * closes is read so too: a "/" of its own, until a "*\/" comes.
 */
typedef struct ztqLoneQuote
{
    stlInt64       mAt;         /* the quote */
    stlInt64       mSearched;   /* the text after it up to here holds no other such quote */
    ztqScanReading mBefore;     /* the reading just before it */
} ztqLoneQuote;

/* A single and a double quote (a third would close one of them), and a comment's start. */
#define ZTQ_MAX_LONE_QUOTES     3

/*
 * The one reading of a command's text, with the classifier's own scanner
 * rules (ztqSqlReadPiece): where a ";" ends a command (not inside a
 * comment, a hint, a string or a quoted name), where its first word is,
 * whether it is a PSM block, and whether a line holds nothing but blanks
 * and comments.  Carried from line to line, so each byte is read once.
 */
typedef struct ztqScanState
{
    ztqScanReading mRead;
    stlBool        mSemicolon;  /* a PSM line that counted ended a statement with ";" */
    stlBool        mLineGrows;  /* the text ends inside a line: a word at its end may grow */
    stlInt32       mLoneCount;
    ztqLoneQuote   mLone[ZTQ_MAX_LONE_QUOTES];
} ztqScanState;

void    ztqResetScanState( ztqScanState * aState );

/*
 * Reads the command text aText on from where the last call stopped;
 * answers whether a ";" ended a statement.  SQL reads on after that ";"
 * (mEndAt is past it) only for what the rest opens; a PSM block is read
 * to the end of the text.
 * aLineNo is the input line the text's end belongs to.
 */
stlBool ztqScanCommandText( const stlChar * aText, stlInt32 aLineNo, ztqScanState * aState );

/* The text read so far ends inside a comment, hint, string or name that more text continues. */
stlBool ztqIsScanOpen( const ztqScanState * aState );

/*
 * A ";" ended the statement and the rest of the text, read as the
 * classifier reads it, leaves nothing open: a block comment, hint, string
 * or name opened after the ";" goes on to its end, whatever lines it
 * holds, and the command ends with the line that ends it.
 */
stlBool ztqIsStatementComplete( const ztqScanState * aState );

/* The command read so far is a connect command, by its first word (a backslash before it or not). */
stlBool ztqIsConnectWordAt( const stlChar * aText, const ztqScanState * aState );

stlBool  ztqIsCommandAllowedWithoutConnection( stlInt32 aCommandId );

/* Overwrites the values of the PWD keys of a connection string (up to its line's end) with aFill. */
void     ztqMaskPasswordValues( stlChar * aText, stlChar aFill );

/*
 * Overwrites the passwords of every connect command in aText with "*", to
 * their lines' ends: wherever on a line it stands, after a comment or a
 * ";", or inside a comment.
 */
void     ztqMaskConnectText( stlChar * aText );
/*
 * Whether ztqMaskConnectText masks anything of aLine, or may mask what
 * follows it: it holds a connect or an \xa open, or ends in the start of one.
 */
stlBool  ztqIsMaskedLine( stlChar * aLine );
/*
 * The same for one line of a command whose text before it ends inside
 * aInside (a ZTQ_SCAN_ value).  Answers where on the line a connect stands
 * whose statement the line does not end (its next lines hold its
 * password), else -1.
 */
stlInt64 ztqMaskConnectLine( stlChar * aLine, stlInt32 aInside );

/*
 * A comment line read past in pieces, each shown as it comes: what the
 * pieces before leave for the next.  ztqMaskPassedPiece masks one piece
 * (aFirst: the line's first, read from the line's start; the others as
 * the comment's text goes on); the piece's bytes from mHoldFrom on may be
 * the start of a connect and are shown with the next piece.
 */
/* A word cut at a piece's end longer than this is not held back: the line's rest is starred instead. */
#define ZTQ_MAX_HELD_WORD  32

typedef struct ztqPassedMask
{
    stlBool  mStarred;    /* a connect was met: the rest of the line is stars */
    stlBool  mAtStart;    /* a command may begin at the next piece's first word */
    stlInt64 mHoldFrom;   /* -1, or where the piece's held bytes begin */
} ztqPassedMask;

void     ztqMaskPassedPiece( stlChar * aText, stlBool aFirst, ztqPassedMask * aMask );
/*
 * aText is one whole command: a connect command's passwords are masked on
 * every line it spans (the words of a connect typed over several lines);
 * a connect after its first words over the lines up to its statement's ";".
 */
stlBool  ztqIsConnectCommandText( stlChar * aText );
void     ztqMaskConnectCommand( stlChar * aText );

/*
 * Cuts the blanks and comments before a statement's first token and after
 * its last, as the SQL scanner reads them (a hint is no comment), moving
 * the statement to the front of aText: what a comment holds is never sent.
 * A last aTerminator (";" or "/", or NUL for none) goes too, and with it,
 * when it is a token of its own, the comments before it.
 */
void     ztqCutStatementText( stlChar * aText, stlChar aTerminator );

/*
 * The same for a connect command whose lines are still coming, each line
 * masked once: where the masking goes on, and what the next word is taken
 * for.  ztqStartConnectMask takes the offset of the command's first word,
 * the connect (a backslash before it or not); ztqMaskConnectOn masks
 * aText, grown since, into aMasked, which holds what the calls before made
 * of the text before.
 */
typedef struct ztqConnectMask
{
    stlInt64 mAt;
    stlInt32 mPlace;
    stlBool  mGap;        /* blanks or a comment stand before the word at mAt */
    stlBool  mInComment;  /* mAt stands inside a block comment begun before it */
} ztqConnectMask;

void     ztqStartConnectMask( const stlChar * aText, stlInt64 aWordAt, ztqConnectMask * aMask );
void     ztqMaskConnectOn( stlChar * aMasked, const stlChar * aText, ztqConnectMask * aMask );

#endif /* _ZTQ_RECOGNIZE_H_ */
