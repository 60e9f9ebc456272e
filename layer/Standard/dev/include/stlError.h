/*
 * stlError.h: error stacks, message tables, assertions and the fatal handler.
 */
#ifndef _STL_ERROR_H_
#define _STL_ERROR_H_ 1

#include <stlDef.h>

/* Internal code = layer * 1000 + row of that layer's message table. */
#define STL_ERROR_NONE              10000
/* Layer numbers have two digits, so internal codes have five: layer 14, row 7 is 14007. */
#define STL_ERROR_LAYER_FIRST       10
#define STL_ERROR_LAYER_LAST        63
/* Both ends count: 63 - 10 + 1 = 54 layers. */
#define STL_ERROR_LAYER_COUNT       ( STL_ERROR_LAYER_LAST - STL_ERROR_LAYER_FIRST + 1 )
#define STL_ERROR_LAYER_USER_DEFINED 20

#define STL_ERROR_LEVEL_FATAL       0
#define STL_ERROR_LEVEL_ABORT       1
#define STL_ERROR_LEVEL_WARNING     2

#define STL_MAX_ERROR_MESSAGE       512
#define STL_MAX_ERROR_DETAIL        1024
#define STL_ERROR_STACK_DEPTH       4
#define STL_MAX_CALLSTACK_FRAMES    50
#define STL_MAX_ASSERT_MESSAGE      32768

/* Packs an SQLSTATE: character i in bits 6i..6i+5 as (character - '0'). */
#define STL_MAKE_SQLSTATE( aC0, aC1, aC2, aC3, aC4 )                     \
    ( (stlInt32)( ( (stlUInt32)( (aC0) - '0' ) )                         \
                  | ( (stlUInt32)( (aC1) - '0' ) << 6 )                  \
                  | ( (stlUInt32)( (aC2) - '0' ) << 12 )                 \
                  | ( (stlUInt32)( (aC3) - '0' ) << 18 )                 \
                  | ( (stlUInt32)( (aC4) - '0' ) << 24 ) ) )

/* Cannot collide with a packed SQLSTATE: 10000 = 16 + 28 * 64 + 2 * 4096 unpacks to "@L200", and
   '@' does not occur in an SQLSTATE. */
#define STL_EXT_ERRCODE_NONE  10000

/* One error, held entirely inline: without pointers, an entry keeps its meaning when its bytes are
   copied to another process. */
typedef struct stlErrorData
{
    stlInt32 mErrorLevel;
    /* SQLSTATE in packed form. "HY000" gives 24 for 'H' and 41 for 'Y', so 24 + 41 * 64 = 2648.
       Digits and capital letters fit in six bits; small letters from 'p' on do not. */
    stlInt32 mExternalErrorCode;
    stlInt32 mErrorCode;
    stlChar  mErrorMessage[STL_MAX_ERROR_MESSAGE];
    stlChar  mDetailErrorMessage[STL_MAX_ERROR_DETAIL];
} stlErrorData;

/* A fixed-size stack of errors plus one call stack shared by all entries. It needs
   STL_INIT_ERROR_STACK before its first use, because a local one starts with an indeterminate
   mTop. */
typedef struct stlErrorStack
{
    /* Index of the newest entry: -1 when empty, at most STL_ERROR_STACK_DEPTH - 1, which is 3. */
    stlInt32     mTop;
    stlInt32     mCallStackFrameCount;
    stlErrorData mErrorData[STL_ERROR_STACK_DEPTH];
    /* Code addresses of the process that captured them; after a transfer they cannot be resolved
       against the receiver's own memory layout. */
    void       * mCallStackFrame[STL_MAX_CALLSTACK_FRAMES];
} stlErrorStack;

/* The stack travels whole between processes; this image is fixed. */
static_assert( sizeof( stlErrorData ) == 1548 );
static_assert( offsetof( stlErrorData, mErrorMessage ) == 12 );
static_assert( offsetof( stlErrorData, mDetailErrorMessage ) == 524 );
static_assert( offsetof( stlErrorStack, mErrorData ) == 8 );
/* 8 + 4 * 1548 = 6200, a multiple of 8, so no padding precedes the pointers. With 8-byte pointers
   the total is 6200 + 50 * 8 = 6600; changing a depth or message size changes the image for both
   sides. */
static_assert( offsetof( stlErrorStack, mCallStackFrame ) == 6200 );
static_assert( sizeof( stlErrorStack ) == 6600 );

/* Resets the two counters only. Old entries keep their bytes, so mTop has to be checked before
   mErrorData is read. */
#define STL_INIT_ERROR_STACK( aErrorStack )           \
    do {                                              \
        (aErrorStack)->mTop = -1;                     \
        (aErrorStack)->mCallStackFrameCount = 0;      \
    } while( 0 )

/* One row of a layer's message table; a table ends with {0, NULL}. */
typedef struct stlErrorRecord
{
    /* A row's position is part of its internal code, so inserting a row in the middle renumbers
       all later codes of the layer. The 0 of the end row is also how "00000" packs. */
    stlInt32        mExternalErrorCode;
    const stlChar * mErrorMessage;
} stlErrorRecord;

/* Slots start at layer 10, so layer 14 belongs to slot 14 - STL_ERROR_LAYER_FIRST = 4. */
extern const stlErrorRecord * const gLayerErrorTables[STL_ERROR_LAYER_COUNT];

/* Record handed to a fatal handler. */
#define STL_FATAL_FLAG_EXIT_PROCESS  0x1
/* Each flag is a bit of its own, so flags can be combined with | in mFlags. */
#define STL_FATAL_FLAG_ABORT         0x10
#define STL_FATAL_FLAG_SILENT        0x100

typedef struct stlFatalInfo
{
    stlInt32        mSignalNo;
    const stlChar * mMessage;
    void          * mSigInfo;
    void          * mContext;
    stlInt32        mFlags;
} stlFatalInfo;

/* A plain function pointer without a user argument: what a handler needs beyond the record must be
   reachable globally. */
typedef void (*stlFatalHandler)( stlFatalInfo * aFatalInfo );

extern stlFatalHandler gStlFatalHandler;

/* Declared ahead because only a pointer to it is used here, which spares this header its
   definition. */
struct stlPaintAttr;

/* Pushing */
void stlPushError( stlInt32        aErrorLevel,
                   stlInt32        aErrorCode,
                   const stlChar * aDetailErrorMessage,
                   stlErrorStack * aErrorStack,
                   ... );
void stlPushErrorData( const stlErrorData * aErrorData, stlErrorStack * aErrorStack );
/* Takes the message text itself, where stlPushError takes a code and a detail text. */
void stlPushUserDefinedError( stlInt32        aErrorLevel,
                              stlInt32        aErrorCode,
                              const stlChar * aErrorMessage,
                              stlErrorStack * aErrorStack );
void stlPushFatalErrorCallstack( void * aSigInfo, void * aContext, stlErrorStack * aErrorStack );
void stlAppendErrors( stlErrorStack * aErrorStack, const stlErrorStack * aOtherErrorStack );
/* errno arrives by value, so save it right after the failing call, before another library call can
   change it. */
void steSetSystemError( stlInt32 aErrNo, const stlChar * aFunctionName, stlErrorStack * aErrorStack );
void stlSetLastDetailErrorMessage( stlErrorStack * aErrorStack, const stlChar * aDetailErrorMessage );

/* Reading */
stlInt32        stlGetErrorStackDepth( const stlErrorStack * aErrorStack );
stlErrorData  * stlGetLastErrorData( stlErrorStack * aErrorStack );
stlErrorData  * stlPopError( stlErrorStack * aErrorStack );
/* Pops until at most aDepth entries are left: what a caller pushed since it read the depth. */
void            stlPopErrorsToDepth( stlErrorStack * aErrorStack, stlInt32 aDepth );
/* The position is kept in the caller's aIterator, so separate walks do not share a cursor. Start
   here; stlGetNextErrorData continues from the same variable. */
stlErrorData  * stlGetFirstErrorData( stlErrorStack * aErrorStack, stlInt16 * aIterator );
stlErrorData  * stlGetNextErrorData( stlErrorStack * aErrorStack, stlInt16 * aIterator );
stlErrorData  * stlGetErrorDataWithIdx( stlErrorStack * aErrorStack, stlInt16 aIndex );
stlInt32        stlGetLastErrorCode( const stlErrorStack * aErrorStack );
stlInt32        stlGetLastExternalErrorCode( const stlErrorStack * aErrorStack );
const stlChar * stlGetLastErrorMessage( const stlErrorStack * aErrorStack );
const stlChar * stlGetLastDetailErrorMessage( const stlErrorStack * aErrorStack );
stlInt32        stlGetExternalErrorCode( const stlErrorData * aErrorData );
stlBool         stlCheckErrorCode( const stlErrorStack * aErrorStack, stlInt32 aErrorCode );
/* Expects the packed SQLSTATE, whereas stlCheckErrorCode expects layer * 1000 + row. Both are
   stlInt32, so the compiler does not notice a mix-up. */
stlBool         stlCheckExternalErrorCode( const stlErrorStack * aErrorStack, stlInt32 aExternalErrorCode );
stlInt32        stlGetFailureErrorCount( const stlErrorStack * aErrorStack );
stlBool         stlHasWarningError( const stlErrorStack * aErrorStack );

/* Codes */
void     stlMakeSqlState( stlInt32 aExternalErrorCode, stlChar * aSqlState );
stlInt32 stlToExternalErrorCode( stlInt32 aErrorCode );
stlBool  stlIsValidErrorCode( stlInt32 aErrorCode );

/* Output */
stlInt32 stlMakeErrorMessage( stlChar            * aBuffer,
                              stlInt32             aBufferSize,
                              const stlErrorData * aErrorData,
                              stlInt32             aPrintLevel );
void stlPrintErrorStack( const stlErrorStack * aErrorStack, const struct stlPaintAttr * aPaintAttr );
void stlTestPrintErrorStack( const stlErrorStack * aErrorStack );
void stlPrintFirstErrorCallstack( const stlErrorStack * aErrorStack );
void stlPrintFirstErrorCallstackToStr( const stlErrorStack * aErrorStack,
                                       stlChar             * aBuffer,
                                       stlInt32              aBufferSize );

/* Assertions and the fatal handler */
void stlAssert( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );
void stlSilentAssert( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );
/* The previous handler comes back through aPrevHandler, so a caller can chain to it or put it back
   later. */
void stlHookFatalHandler( stlFatalHandler aHandler, stlFatalHandler * aPrevHandler );

/*
 * Writes the banner line, "CALL STACK", the banner again and the frames of
 * the current call stack (at most 100) to standard error; the signal
 * information and context are accepted and not used.
 */
void stlLogCallstack( void * aSigInfo, void * aContext );

/* The expression's text is passed as an argument and not as the format, so a '%' in it, as in "n %
   2 == 0", prints unchanged. The expression is evaluated once. */
#define STL_ASSERT( aExpression )                                              \
    do {                                                                       \
        if( STL_EXPECT_FALSE( !(aExpression) ) )                               \
        {                                                                      \
            stlAssert( "ASSERT(%s)\nfailed in file %s line %d\n",              \
                       #aExpression, __FILE__, __LINE__ );                     \
        }                                                                      \
    } while( 0 )

/* Active in every build, with no NDEBUG switch. Macros in the argument are expanded before
   STL_ASSERT turns it into text, so STL_TRUE is reported as ((stlBool)1). */
#define STL_DASSERT( aExpression )  STL_ASSERT( aExpression )

#endif /* _STL_ERROR_H_ */
