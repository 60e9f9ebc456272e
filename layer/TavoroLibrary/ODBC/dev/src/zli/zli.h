/*
 * zli.h: result columns (description, binding, bound-buffer addressing)
 * and the values of a parameter row (the exchanges are zlci's).
 */
#ifndef _ZLI_H_
#define _ZLI_H_ 1

#include <zlDef.h>

/*
 * Columns
 */
stlStatus zliDescribeCol( zlsStmt       * aStmt,
                          SQLUSMALLINT    aColumnNumber,
                          SQLCHAR       * aColumnName,
                          SQLSMALLINT     aBufferLength,
                          SQLSMALLINT   * aNameLength,
                          SQLSMALLINT   * aDataType,
                          SQLULEN       * aColumnSize,
                          SQLSMALLINT   * aDecimalDigits,
                          SQLSMALLINT   * aNullable,
                          stlBool       * aTruncated,
                          stlErrorStack * aErrorStack );

stlStatus zliBindCol( zlsStmt       * aStmt,
                      SQLUSMALLINT    aColumnNumber,
                      SQLSMALLINT     aTargetType,
                      SQLPOINTER      aTargetValuePtr,
                      SQLLEN          aBufferLength,
                      SQLLEN        * aStrLenOrIndPtr,
                      stlErrorStack * aErrorStack );

/* The bound buffers of row aRow (from 1) of a record; null when unbound. */
void   * zliGetDataBuffer( zldDesc * aDesc, zldDescRec * aRec, stlInt64 aRow );
SQLLEN * zliGetIndicatorBuffer( zldDesc * aDesc, zldDescRec * aRec, stlInt64 aRow );

/* Bytes of one bound element of a record's C type; the bound length for text and binary. */
stlInt64 zliGetElementSize( zldDescRec * aRec );

/* Whether a TargetType argument names a C type SQLBindCol and SQLGetData take. */
stlBool zliIsBindableCType( SQLSMALLINT aTargetType );

/*
 * Where one input parameter's values sit during one execution.  The bind
 * offset and the row step cannot change while the execution runs, so
 * they are worked out once instead of for every row.
 */
/* How a column's values in the application's own buffers are set, chosen once per execution. */
typedef enum zliInRoad
{
    ZLI_IN_ROAD_MEMBER,     /* the conversion member */
    ZLI_IN_ROAD_INTEGER,    /* a C long copied into a NATIVE_INTEGER */
    ZLI_IN_ROAD_DOUBLE,     /* a finite C double copied into a NATIVE_DOUBLE */
    ZLI_IN_ROAD_DATE_TEXT   /* SQL_C_CHAR DATE text under the default DATE model */
} zliInRoad;

typedef struct zliParamIn
{
    zldDescRec   * mApdRec;
    zldDescRec   * mIpdRec;
    stlInt32       mNumber;         /* the parameter's number, from 1 */
    stlChar      * mData;           /* row 1's value with the bind offset; NULL when unbound */
    stlInt64       mDataStep;       /* bytes from one row's value to the next */
    stlChar      * mIndicator;      /* row 1's StrLen_or_Ind with the bind offset; NULL without one */
    stlInt64       mIndicatorStep;  /* bytes from one row's StrLen_or_Ind to the next */
    dtlDataValue * mValues;         /* the IPD record's value block */
    stlInt64       mValueCount;     /* values in mValues */
    zliInRoad      mRoad;           /* every other value, and any the road declines, goes to the member */
} zliParamIn;

/* The input parameters of one execution, in number order; the array is the call region's. */
typedef struct zliParamPlan
{
    zliParamIn * mIn;
    stlInt32     mInCount;
} zliParamPlan;

/* Plans the input parameters once the value blocks are built for the execution. */
stlStatus zliPlanParamValueIN( zlsStmt * aStmt, zliParamPlan * aPlan, stlErrorStack * aErrorStack );
/* Row aRow's input values into their place in the blocks; aStatus is 0, 5 or 6. */
stlStatus zliSetParamValueIN( zlsStmt            * aStmt,
                              const zliParamPlan * aPlan,
                              stlInt64             aRow,
                              stlInt16           * aStatus,
                              stlErrorStack      * aErrorStack );
/* The output values into the application's buffers; aStatus as above. */
stlStatus zliSetParamValueOUT( zlsStmt       * aStmt,
                               stlInt64        aRow,
                               stlInt16      * aStatus,
                               stlErrorStack * aErrorStack );

/*
 * Parameters
 */
stlStatus zliBindParameter( zlsStmt       * aStmt,
                            SQLUSMALLINT    aParameterNumber,
                            SQLSMALLINT     aInputOutputType,
                            SQLSMALLINT     aValueType,
                            SQLSMALLINT     aParameterType,
                            SQLULEN         aColumnSize,
                            SQLSMALLINT     aDecimalDigits,
                            SQLPOINTER      aParameterValuePtr,
                            SQLLEN          aBufferLength,
                            SQLLEN        * aStrLenOrIndPtr,
                            stlErrorStack * aErrorStack );

/* The four type values of a parameter's BindType command. */
stlStatus            zliGetDtlDataType( zldDescRec * aIpdRec, dtlDataType * aDataType, stlErrorStack * aErrorStack );
void                 zliGetDtlDataArgs( zldDescRec * aIpdRec, stlInt64 * aArg1, stlInt64 * aArg2 );
dtlStringLengthUnit  zliGetDtlDataUnit( zlsStmt * aStmt, zldDescRec * aIpdRec, SQLSMALLINT aCType );
dtlIntervalIndicator zliGetDtlDataIndicator( zldDescRec * aIpdRec );

/* Makes the parameter's value block (one value per IPD array row) and hands back its type values. */
stlStatus zliInitParamBlock( zlsStmt              * aStmt,
                             zldDescRec           * aApdRec,
                             zldDescRec           * aIpdRec,
                             dtlDataType          * aDataType,
                             stlInt64             * aArg1,
                             stlInt64             * aArg2,
                             dtlStringLengthUnit  * aUnit,
                             dtlIntervalIndicator * aIndicator,
                             stlErrorStack        * aErrorStack );

/*
 * The parameters of one execution: the markers of an ExecDirect text, a
 * prepared statement's count.  Bindings beyond them belong to no marker:
 * they are neither read (their buffers may be gone) nor sent.
 */
/* One token of an SQL text as the dialect's scanner cuts it (zliSqlText.cpp). */
typedef enum
{
    ZLI_TOKEN_END = 0,      /* the end of the text */
    ZLI_TOKEN_WORD,         /* a keyword or a name ("_" alone among them) */
    ZLI_TOKEN_NAME,         /* a quoted name */
    ZLI_TOKEN_STRING,       /* a complete string literal, a hexadecimal one among them */
    ZLI_TOKEN_NUMBER,
    ZLI_TOKEN_MARKER,       /* "?" */
    ZLI_TOKEN_COLON,        /* ":" (":=" is another token) */
    ZLI_TOKEN_HINT_START,   /* "/" "*" "+": an optimizer hint's content follows, as tokens */
    ZLI_TOKEN_HINT_END,     /* "*" "/", also where no hint is open */
    ZLI_TOKEN_OTHER         /* any other operator or punctuation, a lone quote among them */
} zliTokenKind;

typedef struct zliToken
{
    zliTokenKind    mKind;
    const stlChar * mStart;    /* in the caller's text */
    stlInt64        mLength;
} zliToken;

/*
 * One reading of a text, from its start to its end: what was learnt of the
 * text ahead is kept, so that the reading is linear in the text however
 * many openers nothing closes.  zliStartReading starts one.
 */
typedef struct zliReader
{
    const stlChar * mPos;           /* where the next token is looked for */
    const stlChar * mNoCommentEnd;  /* no comment end at or after it; NULL while one may still be */
} zliReader;

void zliStartReading( zliReader * aReader, const stlChar * aText );
/* The next token, white space and comments passed over; the reader then stands after it. */
void zliScanToken( zliReader * aReader, zliToken * aToken );
/* "?" and host variables (":name", an indicator counted with its variable) outside literals, comments and hints. */
stlInt32 zliCountMarkers( const stlChar * aSql );
/* Whether a text's first word, comments and opening parentheses passed over, is SELECT. */
stlBool  zliIsSelectText( const stlChar * aSql );
/* Whether a text's statement, by its first word, leaves what it does to a commit: it never commits by itself. */
stlBool  zliIsLeftToCommitText( const stlChar * aSql );
/* The execution at hand uses aCount parameters (-1: every binding). */
void     zliUseParams( zlsStmt * aStmt, stlInt32 aCount );
/* Whether parameter aNumber (from 1) belongs to the execution at hand. */
stlBool  zliIsParamUsed( const zlsStmt * aStmt, stlInt32 aNumber );
/* 07002 unless each of the first aCount parameters is bound (-1: not known, not checked). */
stlStatus zliCheckParamsBound( zlsStmt * aStmt, stlInt32 aCount, stlErrorStack * aErrorStack );

stlStatus zliNumParams( zlsStmt * aStmt, stlInt16 * aCount, stlErrorStack * aErrorStack );
/* The four values SQLDescribeParam gives for every parameter; null pointers are skipped. */
void zliDescribeParam( SQLSMALLINT * aDataType,
                       SQLULEN     * aParameterSize,
                       SQLSMALLINT * aDecimalDigits,
                       SQLSMALLINT * aNullable );
/* The same, and the parameter's direction as the server reports it (one exchange). */
stlStatus zliExtendedDescribeParam( zlsStmt       * aStmt,
                                    SQLUSMALLINT    aParameterNumber,
                                    SQLSMALLINT   * aInputOutputType,
                                    SQLSMALLINT   * aDataType,
                                    SQLULEN       * aParameterSize,
                                    SQLSMALLINT   * aDecimalDigits,
                                    SQLSMALLINT   * aNullable,
                                    stlErrorStack * aErrorStack );

/*
 * Data at execution
 */
stlStatus zliHasDataAtExecIndicator( zlsStmt * aStmt, stlBool * aFound );
stlStatus zliReadyDataAtExec( zlsStmt * aStmt, stlBool * aFound, stlErrorStack * aErrorStack );
stlStatus zliProecessDataAtExec( zlsStmt * aStmt, stlBool * aFound );
stlStatus zliPutData( zlsStmt       * aStmt,
                      SQLPOINTER      aData,
                      SQLLEN          aLength,
                      stlErrorStack * aErrorStack );

#endif /* _ZLI_H_ */
