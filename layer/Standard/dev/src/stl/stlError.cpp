/*
 * stlError.cpp: error stacks, SQLSTATE codes, error output and assertions.
 *
 * A stack is a fixed record owned by the caller: nothing here allocates.
 * Entries may come from elsewhere (a peer's entry, a child's stack image),
 * so every read bounds the top index and the texts it prints, and every
 * code is looked up through steGetErrorRecord, which checks it first.
 */
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <stlError.h>
#include <stlErrorCode.h>
#include <stlStrings.h>
#include <ste.h>
#include <steErrorTables.h>
#include <steSqlState.h>

// Five SQLSTATE characters and the terminator. stlMakeSqlState writes index 5, so a smaller buffer
// would be overrun.
#define STE_SQLSTATE_BUFFER_SIZE  6

/* Index of the newest entry that may be read, -1 when there is none. */
static inline stlInt32 steLastIndex( const stlErrorStack * aErrorStack )
{
    // The NULL test comes first so that mTop is not read through a null pointer. Both cases give
    // -1, which lets callers cover a missing and an empty stack with one test.
    if( ( aErrorStack == NULL ) || ( aErrorStack->mTop < 0 ) )
    {
        return -1;
    }

    // A top index past the array is read as the last slot, so loops that run up to this value stay
    // inside mErrorData.
    return STL_MIN( aErrorStack->mTop, STL_ERROR_STACK_DEPTH - 1 );
}

/* Copies a text into a buffer of aSize bytes, cut to aSize - 1; NULL gives "". */
static void steCopyText( stlChar * aBuffer, stlInt32 aSize, const stlChar * aText )
{
    // Stays 0 for a NULL text, which puts the terminator at the start of the buffer.
    size_t sLength = 0;

    if( aText != NULL )
    {
        // aSize must be at least 1. The source needs no terminator as long as its first aSize - 1
        // bytes are readable: with a size of 8, a 20-character text gives 7 characters and the
        // NUL.
        sLength = strnlen( aText, (size_t)aSize - 1 );
        // memmove rather than memcpy, because stlSetLastDetailErrorMessage can be given a text
        // that lies in the very field it overwrites.
        memmove( aBuffer, aText, sLength );
    }
    aBuffer[sLength] = '\0';
}

/*
 * A text field of an entry as a NUL-terminated string: the field itself
 * when it is terminated within its size, else its cut copy in aLocal.
 */
static const stlChar * steTerminatedText( const stlChar * aField,
                                          stlInt32        aSize,
                                          stlChar       * aLocal )
{
    // The search stops at the field's size, so an unterminated field does not lead into the memory
    // behind it.
    if( memchr( aField, '\0', (size_t)aSize ) != NULL )
    {
        return aField;
    }

    // aLocal needs room for aSize bytes and must live as long as the returned pointer is used. The
    // stack entry itself is left unchanged.
    memcpy( aLocal, aField, (size_t)aSize - 1 );
    aLocal[aSize - 1] = '\0';
    return aLocal;
}

/*
 * The entry a push of aErrorCode writes: the newest one when it has the same
 * code, else a new one after the top, the oldest being dropped from a full
 * stack.  Only a non-empty stack can be rewritten, whatever the code.
 */
static stlErrorData * steGetPushEntry( stlErrorStack * aErrorStack, stlInt32 aErrorCode )
{
    // The caller must pass a real stack here: NULL would look like an empty one, and mTop is
    // written below.
    stlInt32 sTop = steLastIndex( aErrorStack );

    // Just the newest entry is compared. Pushing codes A, B, A therefore gives three entries,
    // while A, B, B gives two.
    if( ( sTop >= 0 ) && ( aErrorStack->mErrorData[sTop].mErrorCode == aErrorCode ) )
    {
        // Stores the bounded index, which also brings an mTop that was past the array back into
        // range.
        aErrorStack->mTop = sTop;
        return &aErrorStack->mErrorData[sTop];
    }

    if( sTop >= STL_ERROR_STACK_DEPTH - 1 )
    {
        // Moves entries 1 and up down by one, overwriting the oldest at index 0. The ranges
        // overlap, hence memmove.
        memmove( &aErrorStack->mErrorData[0],
                 &aErrorStack->mErrorData[1],
                 sizeof( stlErrorData ) * ( STL_ERROR_STACK_DEPTH - 1 ) );
        // One below the last slot, so that the common code below, which adds 1, picks the slot
        // just vacated.
        sTop = STL_ERROR_STACK_DEPTH - 2;
    }

    aErrorStack->mTop = sTop + 1;
    return &aErrorStack->mErrorData[sTop + 1];
}

/*
 * Writes one entry.  The texts are first gathered apart from the stack, so
 * a message argument or detail taken from the stack itself stays intact.
 */
static void steFillEntry( stlErrorData  * aEntry,
                          stlInt32        aErrorLevel,
                          stlInt32        aExternalErrorCode,
                          stlInt32        aErrorCode,
                          const stlChar * aMessage,
                          const stlChar * aDetail )
{
    // The level, both codes and both texts are replaced together, so an entry reused for the same
    // code keeps nothing of its earlier level or detail.
    aEntry->mErrorLevel        = aErrorLevel;
    aEntry->mExternalErrorCode = aExternalErrorCode;
    aEntry->mErrorCode         = aErrorCode;
    steCopyText( aEntry->mErrorMessage, STL_MAX_ERROR_MESSAGE, aMessage );
    steCopyText( aEntry->mDetailErrorMessage, STL_MAX_ERROR_DETAIL, aDetail );
}

/*---------------------------------------------------------------------------
 * Pushing
 *-------------------------------------------------------------------------*/

void stlPushError( stlInt32        aErrorLevel,
                   stlInt32        aErrorCode,
                   const stlChar * aDetailErrorMessage,
                   stlErrorStack * aErrorStack,
                   ... )
{
    // Gives NULL for a code without a table row, which must be known before the row's format can
    // be used.
    const stlErrorRecord * sRecord = steGetErrorRecord( aErrorCode );
    stlChar                sMessage[STL_MAX_ERROR_MESSAGE];
    stlChar                sDetail[STL_MAX_ERROR_DETAIL];
    stlInt32               sExternalErrorCode;
    va_list                sArgs;

    sMessage[0] = '\0';

    if( sRecord != NULL )
    {
        // The variable arguments fill the format in the code's table row, so their number and
        // types must match that row. aDetailErrorMessage is plain text and is never formatted.
        va_start( sArgs, aErrorStack );
        (void)stlVsnprintf( sMessage, STL_MAX_ERROR_MESSAGE, sRecord->mErrorMessage, sArgs );
        va_end( sArgs );
        sExternalErrorCode = sRecord->mExternalErrorCode;
    }
    else
    {
        /* a code without a row: no format to fill, and no row SQLSTATE */
        sExternalErrorCode = stlToExternalErrorCode( aErrorCode );
    }

    // The copy must be made before steGetPushEntry runs: on a full stack that call shifts the
    // entries, and a detail pointing into one of them would then show another entry's text.
    steCopyText( sDetail, STL_MAX_ERROR_DETAIL, aDetailErrorMessage );

    steFillEntry( steGetPushEntry( aErrorStack, aErrorCode ),
                  aErrorLevel,
                  sExternalErrorCode,
                  aErrorCode,
                  sMessage,
                  sDetail );
}

// Takes over the level and codes as they stand, without a table lookup. An entry with the same
// code as the newest one replaces it instead of being added.
void stlPushErrorData( const stlErrorData * aErrorData, stlErrorStack * aErrorStack )
{
    // The entry may lie in the target stack, where making room could move or overwrite it. The
    // copy also leaves the const source free of the terminators set below.
    stlErrorData sData;

    /* a peer's texts are taken as at most 511 and 1023 characters */
    memcpy( &sData, aErrorData, sizeof( stlErrorData ) );
    sData.mErrorMessage[STL_MAX_ERROR_MESSAGE - 1]      = '\0';
    sData.mDetailErrorMessage[STL_MAX_ERROR_DETAIL - 1] = '\0';

    memcpy( steGetPushEntry( aErrorStack, sData.mErrorCode ), &sData, sizeof( stlErrorData ) );
}

// The message is stored as given, not used as a format, and no table row is consulted. The
// SQLSTATE is 2F000 whatever aErrorCode is, and the detail is left empty.
void stlPushUserDefinedError( stlInt32        aErrorLevel,
                              stlInt32        aErrorCode,
                              const stlChar * aErrorMessage,
                              stlErrorStack * aErrorStack )
{
    stlChar sMessage[STL_MAX_ERROR_MESSAGE];

    steCopyText( sMessage, STL_MAX_ERROR_MESSAGE, aErrorMessage );

    steFillEntry( steGetPushEntry( aErrorStack, aErrorCode ),
                  aErrorLevel,
                  STE_SQLSTATE_2F000,
                  aErrorCode,
                  sMessage,
                  NULL );
}

void stlPushFatalErrorCallstack( void * aSigInfo, void * aContext, stlErrorStack * aErrorStack )
{
    // A code is its layer times 1000 plus its row, so the remainder is the row index: a code 5012
    // would be row 12 of layer 5.
    const stlErrorRecord * sRecord = &gSteStandardErrorTable[STL_ERRCODE_INTERNAL_ERROR % 1000];
    stlBool                sWasEmpty;

    (void)aSigInfo;
    (void)aContext;

    // When the newest entry is already an internal error, it is left as it is. Going on would
    // rewrite that entry and clear its detail.
    if( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_INTERNAL_ERROR )
    {
        return;
    }

    // Must be read before the push, after which the stack holds at least one entry.
    sWasEmpty = ( steLastIndex( aErrorStack ) < 0 ) ? STL_TRUE : STL_FALSE;

    // The row's message is copied without formatting, since there are no arguments to fill it.
    steFillEntry( steGetPushEntry( aErrorStack, STL_ERRCODE_INTERNAL_ERROR ),
                  STL_ERROR_LEVEL_FATAL,
                  sRecord->mExternalErrorCode,
                  STL_ERRCODE_INTERNAL_ERROR,
                  sRecord->mErrorMessage,
                  NULL );

    /* only the first error of a stack keeps the call stack */
    if( sWasEmpty == STL_TRUE )
    {
        // The count is stored with the frames because the print functions below rely on it to know
        // how many are filled.
        aErrorStack->mCallStackFrameCount = steBacktrace( aErrorStack->mCallStackFrame,
                                                          STL_MAX_CALLSTACK_FRAMES );
    }
}

void stlAppendErrors( stlErrorStack * aErrorStack, const stlErrorStack * aOtherErrorStack )
{
    stlInt32 sLast;

    if( ( aErrorStack == NULL ) || ( aOtherErrorStack == NULL ) )
    {
        return;
    }

    // Fixed before the first push. When a stack is appended to itself, its top can rise during the
    // loop, and a bound read each time would move along with it.
    sLast = steLastIndex( aOtherErrorStack );

    if( aErrorStack == aOtherErrorStack )
    {
        /* appending a stack to itself: push from a copy of what it held */
        stlErrorData sEntries[STL_ERROR_STACK_DEPTH];

        // Copies the whole array, including unused slots; sLast limits what is pushed back.
        memcpy( sEntries, aOtherErrorStack->mErrorData, sizeof( sEntries ) );
        // A stack holding A, B becomes A, B, A, B if there is room. One holding just A stays as it
        // is, because the push finds the same code on top.
        for( stlInt32 i = 0; i <= sLast; i++ )
        {
            stlPushErrorData( &sEntries[i], aErrorStack );
        }
        return;
    }

    // Goes from oldest to newest, so the other stack's newest error ends up newest here too. If
    // the entries do not all fit, the oldest ones drop out.
    for( stlInt32 i = 0; i <= sLast; i++ )
    {
        stlPushErrorData( &aOtherErrorStack->mErrorData[i], aErrorStack );
    }
}

// Adds to the detail of the newest entry rather than pushing one, so the error itself must be
// pushed first. With an empty or NULL stack the errno is not recorded.
void steSetSystemError( stlInt32 aErrNo, const stlChar * aFunctionName, stlErrorStack * aErrorStack )
{
    stlInt32  sTop = steLastIndex( aErrorStack );
    stlChar * sDetail;
    stlInt32  sLength;

    if( sTop < 0 )
    {
        return;
    }

    sDetail = aErrorStack->mErrorData[sTop].mDetailErrorMessage;
    // At most the index of the field's last byte, so the terminator written next stays inside the
    // field even when no NUL was found.
    sLength = (stlInt32)strnlen( sDetail, STL_MAX_ERROR_DETAIL - 1 );
    sDetail[sLength] = '\0';

    // An empty detail becomes "open() returned errno(2)". A detail "no file" becomes "no file :
    // open() returned errno(2)", written from the old terminator on and limited to the bytes left
    // in the field.
    if( sLength == 0 )
    {
        (void)stlSnprintf( sDetail, STL_MAX_ERROR_DETAIL,
                           "%s() returned errno(%d)", aFunctionName, aErrNo );
    }
    else
    {
        (void)stlSnprintf( sDetail + sLength, STL_MAX_ERROR_DETAIL - sLength,
                           " : %s() returned errno(%d)", aFunctionName, aErrNo );
    }
}

// Replaces the newest entry's detail, where steSetSystemError adds to it. NULL clears the detail,
// and an empty stack is left alone.
void stlSetLastDetailErrorMessage( stlErrorStack * aErrorStack, const stlChar * aDetailErrorMessage )
{
    stlInt32 sTop = steLastIndex( aErrorStack );

    if( sTop < 0 )
    {
        return;
    }

    steCopyText( aErrorStack->mErrorData[sTop].mDetailErrorMessage,
                 STL_MAX_ERROR_DETAIL,
                 aDetailErrorMessage );
}

/*---------------------------------------------------------------------------
 * Reading
 *-------------------------------------------------------------------------*/

stlInt32 stlGetErrorStackDepth( const stlErrorStack * aErrorStack )
{
    // The last index is -1 for an empty or NULL stack, which makes the depth 0.
    return steLastIndex( aErrorStack ) + 1;
}

// The pointer leads into the stack itself, so a later push may change or move what it shows.
stlErrorData * stlGetLastErrorData( stlErrorStack * aErrorStack )
{
    stlInt32 sTop = steLastIndex( aErrorStack );

    return ( sTop < 0 ) ? NULL : &aErrorStack->mErrorData[sTop];
}

stlErrorData * stlPopError( stlErrorStack * aErrorStack )
{
    stlInt32 sTop = steLastIndex( aErrorStack );

    if( sTop < 0 )
    {
        return NULL;
    }

    // Popping just lowers the top; the entry's bytes stay in place. The returned pointer therefore
    // keeps its content until a later push writes that slot again.
    aErrorStack->mTop = sTop - 1;
    return &aErrorStack->mErrorData[sTop];
}

// Each pass lowers the depth by one, so the loop ends. With 5 entries, a depth of 2 drops the
// three newest, and a depth of 7 changes nothing.
void stlPopErrorsToDepth( stlErrorStack * aErrorStack, stlInt32 aDepth )
{
    /* a stack is never below depth 0: a negative aDepth empties it */
    while( stlGetErrorStackDepth( aErrorStack ) > STL_MAX( aDepth, 0 ) )
    {
        (void)stlPopError( aErrorStack );
    }
}

// Starts a walk from the oldest entry to the newest. The iterator is simply the index of the entry
// returned.
stlErrorData * stlGetFirstErrorData( stlErrorStack * aErrorStack, stlInt16 * aIterator )
{
    // Tested apart from the empty stack, for which the iterator is set to 0 and the lookup itself
    // returns NULL.
    if( aErrorStack == NULL )
    {
        *aIterator = -1;
        return NULL;
    }

    *aIterator = 0;
    return stlGetErrorDataWithIdx( aErrorStack, 0 );
}

stlErrorData * stlGetNextErrorData( stlErrorStack * aErrorStack, stlInt16 * aIterator )
{
    // Stops at the 16-bit maximum. Calls made after the end keep raising the iterator, and a wrap
    // to a negative value would later lead back to the first entry.
    if( *aIterator < STL_INT16_MAX )
    {
        *aIterator = (stlInt16)( *aIterator + 1 );
    }

    return stlGetErrorDataWithIdx( aErrorStack, *aIterator );
}

stlErrorData * stlGetErrorDataWithIdx( stlErrorStack * aErrorStack, stlInt16 aIndex )
{
    // For an empty or NULL stack the last index is -1, so every index from 0 up is refused here as
    // well.
    if( ( aIndex < 0 ) || ( aIndex > steLastIndex( aErrorStack ) ) )
    {
        return NULL;
    }

    return &aErrorStack->mErrorData[aIndex];
}

stlInt32 stlGetLastErrorCode( const stlErrorStack * aErrorStack )
{
    stlInt32 sTop = steLastIndex( aErrorStack );

    // STL_ERROR_NONE stands for an empty or NULL stack, so callers can compare the result without
    // checking the depth first.
    return ( sTop < 0 ) ? STL_ERROR_NONE : aErrorStack->mErrorData[sTop].mErrorCode;
}

stlInt32 stlGetLastExternalErrorCode( const stlErrorStack * aErrorStack )
{
    stlInt32 sTop = steLastIndex( aErrorStack );

    return ( sTop < 0 ) ? 0 : aErrorStack->mErrorData[sTop].mExternalErrorCode;
}

const stlChar * stlGetLastErrorMessage( const stlErrorStack * aErrorStack )
{
    stlInt32 sTop = steLastIndex( aErrorStack );

    // NULL means there is no entry; an entry without a message gives an empty string instead.
    return ( sTop < 0 ) ? NULL : aErrorStack->mErrorData[sTop].mErrorMessage;
}

const stlChar * stlGetLastDetailErrorMessage( const stlErrorStack * aErrorStack )
{
    stlInt32 sTop = steLastIndex( aErrorStack );

    return ( sTop < 0 ) ? NULL : aErrorStack->mErrorData[sTop].mDetailErrorMessage;
}

// This is the value stored in the entry. steGetSqlStateOfErrorData prefers the table row, so the
// two can differ for an entry that came from elsewhere.
stlInt32 stlGetExternalErrorCode( const stlErrorData * aErrorData )
{
    return aErrorData->mExternalErrorCode;
}

// Looks through the whole stack, so a code counts as present even when later errors were pushed on
// top of it.
stlBool stlCheckErrorCode( const stlErrorStack * aErrorStack, stlInt32 aErrorCode )
{
    for( stlInt32 i = 0; i <= steLastIndex( aErrorStack ); i++ )
    {
        if( aErrorStack->mErrorData[i].mErrorCode == aErrorCode )
        {
            return STL_TRUE;
        }
    }

    return STL_FALSE;
}

stlBool stlCheckExternalErrorCode( const stlErrorStack * aErrorStack, stlInt32 aExternalErrorCode )
{
    // Compares the packed integer form stored in the entries, not SQLSTATE text.
    for( stlInt32 i = 0; i <= steLastIndex( aErrorStack ); i++ )
    {
        if( aErrorStack->mErrorData[i].mExternalErrorCode == aExternalErrorCode )
        {
            return STL_TRUE;
        }
    }

    return STL_FALSE;
}

stlInt32 stlGetFailureErrorCount( const stlErrorStack * aErrorStack )
{
    stlInt32 sCount = 0;

    for( stlInt32 i = 0; i <= steLastIndex( aErrorStack ); i++ )
    {
        // Warnings and other levels are not counted, so a stack with entries can still give 0.
        if( ( aErrorStack->mErrorData[i].mErrorLevel == STL_ERROR_LEVEL_FATAL ) ||
            ( aErrorStack->mErrorData[i].mErrorLevel == STL_ERROR_LEVEL_ABORT ) )
        {
            sCount++;
        }
    }

    return sCount;
}

stlBool stlHasWarningError( const stlErrorStack * aErrorStack )
{
    stlInt32 sTop = steLastIndex( aErrorStack );

    /* an empty stack has no newest entry to be a warning */
    if( sTop < 0 )
    {
        return STL_FALSE;
    }

    // The newest entry alone decides: a warning with an abort pushed after it gives STL_FALSE.
    return ( aErrorStack->mErrorData[sTop].mErrorLevel == STL_ERROR_LEVEL_WARNING )
        ? STL_TRUE : STL_FALSE;
}

/*---------------------------------------------------------------------------
 * Codes
 *-------------------------------------------------------------------------*/

/* 6-bit groups that are a digit or a capital letter once '0' is added. */
static inline stlBool steIsSqlStateGroup( stlUInt32 aGroup )
{
    // In ASCII, digits are groups 0 to 9 and capitals are 17 to 42. Groups 10 to 16 and 43 to 63
    // would give punctuation or small letters and are refused.
    return ( ( aGroup <= (stlUInt32)( '9' - '0' ) ) ||
             ( ( aGroup >= (stlUInt32)( 'A' - '0' ) ) && ( aGroup <= (stlUInt32)( 'Z' - '0' ) ) ) )
        ? STL_TRUE : STL_FALSE;
}

void stlMakeSqlState( stlInt32 aExternalErrorCode, stlChar * aSqlState )
{
    // Unsigned, so that the right shifts bring in zeros even when the top bit is set.
    stlUInt32 sPacked = (stlUInt32)aExternalErrorCode;
    stlUInt32 sGroup;

    // No SQLSTATE gives an empty string, which keeps it apart from a damaged value shown with
    // placeholder characters.
    if( aExternalErrorCode == STL_EXT_ERRCODE_NONE )
    {
        aSqlState[0] = '\0';
        return;
    }

    /*
     * Five characters of six bits fill bits 0..29.  A value with bits
     * 30..31 set is no packing at all: every character is shown unknown,
     * as is each group that is not a digit or a capital letter.
     */
    for( stlInt32 i = 0; i < 5; i++ )
    {
        // The first character sits in the lowest six bits. For 2F000 the packed value is 2 + 22 *
        // 64 = 1410: pass 0 gives 2, so '2'; pass 1 gives 22, so 'F'; the rest give 0, so '0'.
        sGroup = ( sPacked >> ( 6 * i ) ) & 0x3F;

        if( ( ( sPacked >> 30 ) == 0 ) && ( steIsSqlStateGroup( sGroup ) == STL_TRUE ) )
        {
            aSqlState[i] = (stlChar)( '0' + sGroup );
        }
        else
        {
            aSqlState[i] = STE_SQLSTATE_BAD_CHAR;
        }
    }
    aSqlState[5] = '\0';
}

stlInt32 stlToExternalErrorCode( stlInt32 aErrorCode )
{
    const stlErrorRecord * sRecord;

    if( aErrorCode == STL_ERROR_NONE )
    {
        return STL_EXT_ERRCODE_NONE;
    }

    // The table comes before the layer test below, so a code that has a row uses that row's
    // SQLSTATE.
    sRecord = steGetErrorRecord( aErrorCode );
    if( sRecord != NULL )
    {
        return sRecord->mExternalErrorCode;
    }

    /* no row: user-defined errors carry 2F000, any other code no SQLSTATE */
    if( ( aErrorCode >= 0 ) && ( aErrorCode / 1000 == STL_ERROR_LAYER_USER_DEFINED ) )
    {
        return STE_SQLSTATE_2F000;
    }

    return STL_EXT_ERRCODE_NONE;
}

stlBool stlIsValidErrorCode( stlInt32 aErrorCode )
{
    if( aErrorCode == STL_ERROR_NONE )
    {
        return STL_FALSE;
    }

    // Every code of the user-defined layer is valid without a table row. The sign is tested first
    // because division truncates toward zero: -5 / 1000 is 0, which would pass for a layer number.
    if( ( aErrorCode >= 0 ) && ( aErrorCode / 1000 == STL_ERROR_LAYER_USER_DEFINED ) )
    {
        return STL_TRUE;
    }

    return ( steGetErrorRecord( aErrorCode ) != NULL ) ? STL_TRUE : STL_FALSE;
}

// aSqlState needs six bytes, although an entry without an error gets just the terminator.
void steGetSqlStateOfErrorData( const stlErrorData * aErrorData, stlChar * aSqlState )
{
    const stlErrorRecord * sRecord;

    if( aErrorData->mErrorCode == STL_ERROR_NONE )
    {
        aSqlState[0] = '\0';
        return;
    }

    // The row's SQLSTATE wins over the one in the entry. The stored value counts only for codes
    // without a row, such as user-defined errors.
    sRecord = steGetErrorRecord( aErrorData->mErrorCode );
    stlMakeSqlState( ( sRecord != NULL ) ? sRecord->mExternalErrorCode
                                         : aErrorData->mExternalErrorCode,
                     aSqlState );
}

/*---------------------------------------------------------------------------
 * Output
 *-------------------------------------------------------------------------*/

stlInt32 stlMakeErrorMessage( stlChar            * aBuffer,
                              stlInt32             aBufferSize,
                              const stlErrorData * aErrorData,
                              stlInt32             aPrintLevel )
{
    stlChar         sSqlState[STE_SQLSTATE_BUFFER_SIZE];
    stlChar         sMessageCopy[STL_MAX_ERROR_MESSAGE];
    stlChar         sDetailCopy[STL_MAX_ERROR_DETAIL];
    const stlChar * sMessage;
    const stlChar * sDetail;

    // Also keeps a negative size from turning into a huge unsigned one in the casts below. The
    // buffer is not touched in this case, not even terminated.
    if( aBufferSize <= 0 )
    {
        return 0;
    }

    steGetSqlStateOfErrorData( aErrorData, sSqlState );
    sMessage = steTerminatedText( aErrorData->mErrorMessage, STL_MAX_ERROR_MESSAGE, sMessageCopy );
    sDetail  = steTerminatedText( aErrorData->mDetailErrorMessage, STL_MAX_ERROR_DETAIL, sDetailCopy );

    // Without a detail, level 2 falls through to the level 1 form, so the text does not end in a
    // dangling colon.
    if( ( aPrintLevel == 2 ) && ( sDetail[0] != '\0' ) )
    {
        return stlSnprintf( aBuffer, (stlSize)aBufferSize, "ERR-%s(%d): %s: %s",
                            sSqlState, aErrorData->mErrorCode, sMessage, sDetail );
    }

    if( ( aPrintLevel == 1 ) || ( aPrintLevel == 2 ) )
    {
        return stlSnprintf( aBuffer, (stlSize)aBufferSize, "ERR-%s(%d): %s",
                            sSqlState, aErrorData->mErrorCode, sMessage );
    }

    // Any level other than 1 and 2 gets the short form with no message, for example
    // ERR-2F000(5012) for an entry with that SQLSTATE and code.
    return stlSnprintf( aBuffer, (stlSize)aBufferSize, "ERR-%s(%d)",
                        sSqlState, aErrorData->mErrorCode );
}

void stlPrintErrorStack( const stlErrorStack * aErrorStack, const struct stlPaintAttr * aPaintAttr )
{
    stlChar              sSqlState[STE_SQLSTATE_BUFFER_SIZE];
    stlChar              sMessageCopy[STL_MAX_ERROR_MESSAGE];
    stlChar              sDetailCopy[STL_MAX_ERROR_DETAIL];
    const stlErrorData * sData;
    const stlChar      * sMessage;
    const stlChar      * sDetail;

    if( aErrorStack == NULL )
    {
        return;
    }

    // Prints from newest to oldest, the reverse of the order in which stlGetNextErrorData walks.
    // An empty stack skips the loop but still gets the blank line at the end.
    for( stlInt32 i = steLastIndex( aErrorStack ); i >= 0; i-- )
    {
        sData = &aErrorStack->mErrorData[i];
        steGetSqlStateOfErrorData( sData, sSqlState );
        sMessage = steTerminatedText( sData->mErrorMessage, STL_MAX_ERROR_MESSAGE, sMessageCopy );
        sDetail  = steTerminatedText( sData->mDetailErrorMessage, STL_MAX_ERROR_DETAIL, sDetailCopy );

        // Two formats, so that an entry without a detail does not end in an empty field.
        if( sDetail[0] != '\0' )
        {
            if( aPaintAttr == NULL )
            {
                (void)stlPrintf( "ERR-%s(%d): %s: %s\n",
                                 sSqlState, sData->mErrorCode, sMessage, sDetail );
            }
            else
            {
                (void)stlPaintf( aPaintAttr, "ERR-%s(%d): %s: %s\n",
                                 sSqlState, sData->mErrorCode, sMessage, sDetail );
            }
        }
        else
        {
            if( aPaintAttr == NULL )
            {
                (void)stlPrintf( "ERR-%s(%d): %s\n",
                                 sSqlState, sData->mErrorCode, sMessage );
            }
            else
            {
                (void)stlPaintf( aPaintAttr, "ERR-%s(%d): %s\n",
                                 sSqlState, sData->mErrorCode, sMessage );
            }
        }
    }

    if( aPaintAttr == NULL )
    {
        (void)stlPrintf( "\n" );
    }
    else
    {
        (void)stlPaintf( aPaintAttr, "\n" );
    }
}

void stlTestPrintErrorStack( const stlErrorStack * aErrorStack )
{
    stlChar              sMessageCopy[STL_MAX_ERROR_MESSAGE];
    stlChar              sDetailCopy[STL_MAX_ERROR_DETAIL];
    const stlErrorData * sData;

    // A NULL stack needs no test of its own: the start index is -1 and nothing is printed.
    for( stlInt32 i = steLastIndex( aErrorStack ); i >= 0; i-- )
    {
        sData = &aErrorStack->mErrorData[i];

        (void)stlPrintf( "------------------------------------------------------\n" );
        (void)stlPrintf( "Error level           : %d\n", sData->mErrorLevel );
        (void)stlPrintf( "Internal error code   : %d\n", sData->mErrorCode );
        (void)stlPrintf( "Primary Error message : %s\n",
                         steTerminatedText( sData->mErrorMessage, STL_MAX_ERROR_MESSAGE, sMessageCopy ) );
        (void)stlPrintf( "Detail Error message  : %s\n",
                         steTerminatedText( sData->mDetailErrorMessage, STL_MAX_ERROR_DETAIL, sDetailCopy ) );
        (void)stlPrintf( "------------------------------------------------------\n" );
        (void)stlPrintf( "\n" );
    }
}

/* Frames kept by a stack, bounded by the frame array. */
static stlInt32 steKeptFrameCount( const stlErrorStack * aErrorStack )
{
    // A negative count becomes 0 and one above the array size becomes that size, so a stack image
    // from elsewhere cannot make the printers read past the frames.
    return STL_MAX( 0, STL_MIN( aErrorStack->mCallStackFrameCount, STL_MAX_CALLSTACK_FRAMES ) );
}

void stlPrintFirstErrorCallstack( const stlErrorStack * aErrorStack )
{
    // Without an entry there is no first error for the frames to belong to, so they are not looked
    // at.
    if( steLastIndex( aErrorStack ) < 0 )
    {
        return;
    }

    steBacktraceSymbolsToFd( aErrorStack->mCallStackFrame,
                             steKeptFrameCount( aErrorStack ),
                             STDOUT_FILENO );
}

void stlPrintFirstErrorCallstackToStr( const stlErrorStack * aErrorStack,
                                       stlChar             * aBuffer,
                                       stlInt32              aBufferSize )
{
    // Returns with aBuffer untouched. A caller that prints it regardless should set it to an empty
    // string beforehand.
    if( steLastIndex( aErrorStack ) < 0 )
    {
        return;
    }

    steBacktraceSymbolsToStr( aErrorStack->mCallStackFrame,
                              steKeptFrameCount( aErrorStack ),
                              aBuffer,
                              aBufferSize );
}

/*---------------------------------------------------------------------------
 * Assertions and the fatal handler
 *-------------------------------------------------------------------------*/

static void steRaiseAssert( stlInt32 aFlags, const stlChar * aFormat, va_list aArgs )
{
    stlChar         sMessage[STL_MAX_ASSERT_MESSAGE];
    stlFatalInfo    sInfo;
    // Read once, so the NULL test and the call below work on the same value.
    stlFatalHandler sHandler = gStlFatalHandler;

    (void)stlVsnprintf( sMessage, STL_MAX_ASSERT_MESSAGE, aFormat, aArgs );

    // No signal has been raised here; the number only fills the record. The signal info and
    // context are NULL, and a handler must expect that.
    sInfo.mSignalNo = SIGSEGV;
    // The message lives in this function's frame, so a handler that wants to keep it has to copy
    // the text.
    sInfo.mMessage  = sMessage;
    sInfo.mSigInfo  = NULL;
    sInfo.mContext  = NULL;
    sInfo.mFlags    = aFlags;

    if( sHandler == NULL )
    {
        sHandler = steDefaultFatalHandler;
    }
    sHandler( &sInfo );

    /* a failed check must not be survived, even when a handler returns */
    steAbortProcess();
}

void stlAssert( const stlChar * aFormat, ... )
{
    va_list sArgs;

    va_start( sArgs, aFormat );
    // Both flags reach the handler through mFlags. The abort after the handler does not depend on
    // them.
    steRaiseAssert( STL_FATAL_FLAG_EXIT_PROCESS | STL_FATAL_FLAG_ABORT, aFormat, sArgs );
    va_end( sArgs );
}

void stlSilentAssert( const stlChar * aFormat, ... )
{
    va_list sArgs;

    va_start( sArgs, aFormat );
    // Differs from stlAssert just in the silent flag; the message is still built and passed to the
    // handler.
    steRaiseAssert( STL_FATAL_FLAG_EXIT_PROCESS | STL_FATAL_FLAG_ABORT | STL_FATAL_FLAG_SILENT,
                    aFormat, sArgs );
    va_end( sArgs );
}

void stlHookFatalHandler( stlFatalHandler aHandler, stlFatalHandler * aPrevHandler )
{
    // The old handler must be saved before it is overwritten below, so that the caller can put it
    // back later. NULL is accepted when it is not wanted.
    if( aPrevHandler != NULL )
    {
        *aPrevHandler = gStlFatalHandler;
    }

    // Installing NULL brings back the default behaviour, as steRaiseAssert then uses
    // steDefaultFatalHandler.
    gStlFatalHandler = aHandler;
}
