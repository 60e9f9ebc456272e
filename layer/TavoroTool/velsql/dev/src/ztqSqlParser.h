/*
 * ztqSqlParser.h: the SQL scanner and the statement classifier.  The
 * classifier checks a statement against the dialect's grammar, finds its
 * kind and object and collects its host-variable references; the text
 * itself goes to the server unchanged.
 */
#ifndef _ZTQ_SQL_PARSER_H_
#define _ZTQ_SQL_PARSER_H_ 1

#include <ztqDef.h>
#include <ztqCmdParser.h>

/*
 * Token codes
 */
#define ZTQ_TOKEN_END                0
#define ZTQ_TOKEN_PLUS               258
#define ZTQ_TOKEN_MINUS              259
#define ZTQ_TOKEN_ASTERISK           260
#define ZTQ_TOKEN_SOLIDUS            261
#define ZTQ_TOKEN_LEFT_PAREN         262
#define ZTQ_TOKEN_RIGHT_PAREN        263
#define ZTQ_TOKEN_COMMA              264
#define ZTQ_TOKEN_CONCAT             267   /* || */
#define ZTQ_TOKEN_DOUBLE_PERIOD      274   /* .. */
#define ZTQ_TOKEN_ASSIGN             275   /* := */
#define ZTQ_TOKEN_PERIOD             1202
#define ZTQ_TOKEN_QUOTE              1203
#define ZTQ_TOKEN_DOUBLE_QUOTE       1204
#define ZTQ_TOKEN_BACKSLASH          1205
#define ZTQ_TOKEN_PERCENT            1206
#define ZTQ_TOKEN_AMPERSAND          1207
#define ZTQ_TOKEN_LEFT_BRACKET       1208
#define ZTQ_TOKEN_RIGHT_BRACKET      1209
#define ZTQ_TOKEN_LEFT_BRACE         1210
#define ZTQ_TOKEN_RIGHT_BRACE        1211
#define ZTQ_TOKEN_LEFT_TRIGRAPH      1212  /* ??( */
#define ZTQ_TOKEN_RIGHT_TRIGRAPH     1213  /* ??) */
#define ZTQ_TOKEN_COLON              1214
#define ZTQ_TOKEN_SEMICOLON          1215
#define ZTQ_TOKEN_UNDERSCORE         1216
#define ZTQ_TOKEN_QUESTION_MARK      1217
#define ZTQ_TOKEN_CIRCUMFLEX         1218
#define ZTQ_TOKEN_VERTICAL_BAR       1219
#define ZTQ_TOKEN_LESS_THAN          1220
#define ZTQ_TOKEN_GREATER_THAN       1221
#define ZTQ_TOKEN_EQUALS             1222
#define ZTQ_TOKEN_NOT_EQUALS         1223  /* <> */
#define ZTQ_TOKEN_NOT_EQUALS2        1224  /* != */
#define ZTQ_TOKEN_LESS_EQUALS        1225
#define ZTQ_TOKEN_GREATER_EQUALS     1226
#define ZTQ_TOKEN_DOLLAR             1227
#define ZTQ_TOKEN_SHARP              1228
#define ZTQ_TOKEN_AT                 1229
#define ZTQ_TOKEN_OUTER_JOIN         1230  /* (+) */
#define ZTQ_TOKEN_SHIFT_LEFT         1231
#define ZTQ_TOKEN_SHIFT_RIGHT        1232
#define ZTQ_TOKEN_HINT_BEGIN         1233  /* / * + */
#define ZTQ_TOKEN_HINT_END           1234
#define ZTQ_TOKEN_IDENTIFIER         1235
#define ZTQ_TOKEN_INTEGER            1237
#define ZTQ_TOKEN_HEX_STRING         1238
#define ZTQ_TOKEN_EXACT_NUMERIC      1239
#define ZTQ_TOKEN_APPROX_NUMERIC     1240
#define ZTQ_TOKEN_STRING             1241
#define ZTQ_TOKEN_QUOTED_IDENTIFIER  1242
#define ZTQ_TOKEN_OTHER              1243
#define ZTQ_TOKEN_WITH_TIME_ZONE     1244
#define ZTQ_TOKEN_WITH_DATA          1245
#define ZTQ_TOKEN_WITH_NO_DATA       1246
#define ZTQ_TOKEN_NOT_DEFERRABLE     1247
#define ZTQ_TOKEN_NOT_ENFORCED       1248
#define ZTQ_TOKEN_IN_REVERSE         1249
#define ZTQ_TOKEN_USING_DESCRIPTOR   1250
#define ZTQ_TOKEN_INTO_DESCRIPTOR    1251
#define ZTQ_TOKEN_END_EXEC           1252

/* Keywords have token codes 265 to 1201 (less the three above). */
#define ZTQ_TOKEN_KEYWORD_FIRST      265
#define ZTQ_TOKEN_KEYWORD_LAST       1201

/*
 * Keywords
 */
#define ZTQ_SQL_KEYWORD_COUNT        934
/* Longer words are never looked up. */
#define ZTQ_SQL_MAX_KEYWORD_LOOKUP   63

/* ztqKeyWord {word, token code, category} is shared with the command scanner. */
extern const ztqKeyWord ztqSqlKeyWordList[];
extern const stlInt32   ztqSqlKeyWordCount;

/*
 * Host variables: a declared variable or one reference to it
 */
#define ZTQ_MAX_HOST_VAR_NAME        128
#define ZTQ_MAX_HOST_VALUE_SIZE      16001

#define ZTQ_HOST_BIND_DECLARED       0
#define ZTQ_HOST_BIND_IN             1
#define ZTQ_HOST_BIND_OUT            2
#define ZTQ_HOST_BIND_INOUT          3
#define ZTQ_HOST_BIND_INDICATOR      4

struct ztqHostVariable
{
    stlChar           mName[ZTQ_MAX_HOST_VAR_NAME];
    stlInt32          mBindType;
    stlInt64          mIndicator;
    stlInt32          mSqlType;
    stlInt32          mPrecision;
    stlInt32          mScale;
    stlInt32          mLengthUnit;
    stlInt32          mRangeType;      /* as ztqHostVarType's: the integer range a value keeps, or 0 */
    stlChar           mValue[ZTQ_MAX_HOST_VALUE_SIZE];
    ztqHostVariable * mIndicatorVariable;
    ztqHostVariable * mNext;
};

/*
 * The classification of one statement
 */
/* Given in place of a tree: nothing to execute. */
#define ZTQ_SQL_TREE_NOTHING           ( (ztqSqlTree *)ZTQ_EMPTY_TREE )

/* Statement types */
#define ZTQ_STMT_QUERY               0
#define ZTQ_STMT_QUERY_INTO          1
#define ZTQ_STMT_INSERT              4
#define ZTQ_STMT_UPDATE              5
#define ZTQ_STMT_DELETE              6
#define ZTQ_STMT_CREATE              7
#define ZTQ_STMT_DROP                8
#define ZTQ_STMT_ALTER               9
#define ZTQ_STMT_ANALYZE             10
#define ZTQ_STMT_TRUNCATE            11
#define ZTQ_STMT_COMMIT              12
#define ZTQ_STMT_ROLLBACK            13
#define ZTQ_STMT_RELEASE             14
#define ZTQ_STMT_GRANT               15
#define ZTQ_STMT_REVOKE              16
#define ZTQ_STMT_SET                 17
#define ZTQ_STMT_DECLARE_CURSOR      18
#define ZTQ_STMT_OPEN_CURSOR         19
#define ZTQ_STMT_CLOSE_CURSOR        20
#define ZTQ_STMT_FETCH_CURSOR        21
#define ZTQ_STMT_TEST                22
#define ZTQ_STMT_COPY                23
#define ZTQ_STMT_LOCK_TABLE          24
#define ZTQ_STMT_COMMENT             25
#define ZTQ_STMT_CALL                26
#define ZTQ_STMT_PSM                 27
#define ZTQ_STMT_MAX                 28

/* Object types */
#define ZTQ_OBJECT_DATABASE          0
#define ZTQ_OBJECT_CLUSTER_GROUP     1
#define ZTQ_OBJECT_INDEX             2
#define ZTQ_OBJECT_SEQUENCE          3
#define ZTQ_OBJECT_SESSION           4
#define ZTQ_OBJECT_SYSTEM            5
#define ZTQ_OBJECT_SCHEMA            6
#define ZTQ_OBJECT_PROCEDURE         7
#define ZTQ_OBJECT_FUNCTION          8
#define ZTQ_OBJECT_TABLESPACE        9
#define ZTQ_OBJECT_TABLE             10
#define ZTQ_OBJECT_USER              11
#define ZTQ_OBJECT_VIEW              12
#define ZTQ_OBJECT_ROLE              13
#define ZTQ_OBJECT_CONSTRAINTS       14
#define ZTQ_OBJECT_SAVEPOINT         15
#define ZTQ_OBJECT_TRANSACTION       16
#define ZTQ_OBJECT_SYNONYM           17
#define ZTQ_OBJECT_PROFILE           18
#define ZTQ_OBJECT_NONE              19

struct ztqSqlTree
{
    stlInt32          mKind;
    stlInt32          mStmtType;
    stlInt32          mObjectType;
    stlChar         * mName;
    ztqHostVariable * mHostVarList;
};

/*
 * Scanner and classifier state of one statement
 */
typedef stlStatus (*ztqSqlAllocFunc)( void          * aAllocator,
                                      stlInt32        aSize,
                                      void         ** aAddr,
                                      stlErrorStack * aErrorStack );

/* The statement's region and the head of its reference list. */
typedef struct ztqSqlAllocPair
{
    stlRegionMem    * mRegionMem;
    ztqHostVariable * mHostVarList;
} ztqSqlAllocPair;

typedef struct ztqSqlParseContext ztqSqlParseContext;

/* The scanner's own state: where it reads and the lines it has passed. */
typedef struct ztqSqlScanner
{
    ztqSqlParseContext * mContext;
    stlInt32             mPosition;
    stlInt32             mLineNo;
} ztqSqlScanner;

struct ztqSqlParseContext
{
    ztqSqlScanner   * mScanner;
    stlInt32          mReadPosition;
    stlInt32          mLineNo;
    stlInt32          mColumn;
    stlInt32          mLength;
    stlChar           mSpare;
    stlBool           mNoError;
    stlBool           mSkipToken;
    stlInt16          mErrorStatus;
    stlChar         * mErrorMsg;
    stlInt32          mTextLength;
    stlChar         * mText;
    stlInt32          mCurrPosition;
    stlInt32          mNextPosition;
    ztqSqlTree      * mResult;
    ztqSqlAllocFunc   mAllocFunc;
    stlErrorStack   * mErrorStack;
    ztqSqlAllocPair * mAllocator;
};

/*
 * Scanner
 */
stlInt32          ztqSqllex( void ** aValue, stlInt32 * aLocation, ztqSqlScanner * aScanner );
stlInt32          ztqSqlGetNextToken( ztqSqlScanner * aScanner );
const ztqKeyWord * ztqSqlScanKeyWordLookup( const stlChar * aWord );
stlInt32          ztqSqlerror( stlInt32 * aLocation,
                               ztqSqlParseContext * aContext,
                               ztqSqlScanner * aScanner,
                               const stlChar * aMessage );
void              ztqSqlInitParseContext( ztqSqlParseContext * aContext,
                                          ztqSqlScanner      * aScanner,
                                          ztqSqlAllocPair    * aAllocator,
                                          stlChar            * aText,
                                          stlRegionMem       * aRegionMem,
                                          stlErrorStack      * aErrorStack );
stlStatus         ztqSqlAllocator( void          * aAllocator,
                                   stlInt32        aSize,
                                   void         ** aAddr,
                                   stlErrorStack * aErrorStack );

/*
 * The scanner's rules for a reader of text that is still growing: the
 * piece at aText, as the rules take it.  The caller sets mOpen and
 * mSearched to 0 for a new place, and hands an open piece back as it was
 * when it reads the same place again with more text.
 */
#define ZTQ_SQL_PIECE_SKIPPED        ( -1 )  /* mToken of white space and comments */
#define ZTQ_SQL_PIECE_MARKER         1       /* open: the last byte may begin "--", "//", "/\*" or "*\/" */
#define ZTQ_SQL_PIECE_DASH_COMMENT   4       /* open inside a "--" comment (the rule's number) */
#define ZTQ_SQL_PIECE_SLASH_COMMENT  5       /* inside a "//" comment */
#define ZTQ_SQL_PIECE_BLOCK_COMMENT  6       /* inside a block comment */
#define ZTQ_SQL_PIECE_STRING         53      /* inside a string literal */
#define ZTQ_SQL_PIECE_QUOTED_NAME    54      /* inside a quoted identifier */

typedef struct ztqSqlPiece
{
    stlInt32 mLength;     /* bytes of the token or skipped text; 0 while open */
    stlInt32 mToken;      /* its token code, or ZTQ_SQL_PIECE_SKIPPED */
    stlInt32 mRule;       /* the number of the rule that took it (a ZTQ_SQL_PIECE_ value for the long rules) */
    stlInt32 mOpen;       /* 0 when no more text can change it, else a ZTQ_SQL_PIECE_ value */
    stlInt64 mSearched;   /* where the end of an open comment, string or name is looked for next */
    stlInt64 mComplete;   /* while open: the longest complete match so far (a string before a doubled quote), or 0 */
} ztqSqlPiece;

void              ztqSqlReadPiece( const stlChar * aText, ztqSqlPiece * aPiece );

/* The first "*\/" in aText, or NULL: where a block comment that starts before aText ends. */
const stlChar *   ztqSqlFindCommentEnd( const stlChar * aText );

/*
 * The bytes from aText on that the rules read as no part of a comment, a
 * hint's brackets, a string, a quoted name or a ";": every byte but those
 * that begin one ("'", a double quote, "-", "/", "*", ";") and NUL.  No
 * token that begins with such a byte reaches into a comment, string or
 * quoted name, nor holds a ";", so a reader that only asks where those
 * are may step over the run at once.
 */
stlInt64          ztqSqlPlainLength( const stlChar * aText );

/*
 * The length of the word (rule 52) at aText, or 0 when none starts there
 * or it may be a hexadecimal string: what a reader that asks only where
 * words stand and what they say may take without the other rules (a
 * multi-word token such as WITH TIME ZONE it takes a word at a time).
 */
stlInt64          ztqSqlWordLength( const stlChar * aText );

/* The run of bytes at aText that a word already begun goes on with. */
stlInt64          ztqSqlWordPartLength( const stlChar * aText );

/*
 * How the tool's input reads a NUL byte, which no command ever holds: a
 * run of them between two bytes of a word (or after one, where the piece
 * of the line read so far ends: aLineGoesOn) is read as nothing, so the
 * word stays whole; any other run as one blank, so no two bytes on either
 * side of it make one token ("*<NUL>/" ends no comment, "-<NUL>-" and
 * "/<NUL>*" begin none, "'<NUL>'" is no quote of a string).  aBefore is
 * the byte before aText on its line, 0 at the line's start.  aText is
 * rewritten in place, its new length returned.
 */
stlInt64          ztqSqlReadNulBytes( stlChar * aText, stlInt64 aLength, stlChar aBefore, stlBool aLineGoesOn );

/*
 * Past the blanks, comments and hints at aText as the rules read them (a
 * hint's strings and quoted names hide a "*\/"), to the first other byte;
 * with aWithinLine a line feed or carriage return outside them stops it.
 * *aOpen tells that the text ends inside a block comment or hint.
 */
const stlChar *   ztqSqlSkipComments( const stlChar * aText, stlBool aWithinLine, stlBool * aOpen );

/*
 * Classifier
 */
stlStatus ztqSqlParseIt( stlChar       * aText,
                         stlRegionMem  * aRegionMem,
                         ztqSqlTree   ** aSqlTree,
                         stlErrorStack * aErrorStack );
stlBool   ztqSqlIsIdentifier( stlInt32 aTokenCode, const stlChar * aText, stlInt32 aLength );

#endif /* _ZTQ_SQL_PARSER_H_ */
