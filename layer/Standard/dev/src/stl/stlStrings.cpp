/*
 * stlStrings.cpp: the printf family over the engine, and the string functions.
 */
#include <cstdlib>
#include <cstring>
#include <stlStrings.h>
#include <stlCtype.h>
#include <stlFile.h>
#include <strPrintf.h>
#include <stf.h>

// Formats text into buffers, measures it or prints it, with strVformatter doing the formatting in
// each case, and provides the string helpers used beside it. The variadic entries only collect
// their arguments and pass them to the va_list forms. Printing gathers text in a stack buffer that
// is written out through a flush callback, and painting puts escape sequences around such a print.
// The helpers work on bytes ending in a zero, and their case folding and trimming cover ASCII
// only, so results do not depend on the locale.
const stlChar * const gStlPaintColors[STL_PAINT_COLOR_COUNT] =
{
    "\033[22;30m", "\033[01;30m", "\033[22;31m", "\033[01;31m", "\033[22;32m",
    "\033[01;32m", "\033[22;33m", "\033[01;33m", "\033[22;34m", "\033[01;34m",
    "\033[22;35m", "\033[01;35m", "\033[22;36m", "\033[22;36m", "\033[37m"
};

namespace
{

/* Texts up to this size are formatted on the stack before they are stored. */
#define STL_SNPRINTF_STAGE_SIZE  512

// Travels through strVformatter as an untyped pointer to stlFlushPrint, which needs the output
// file and the start of the text to know what to write.
typedef struct stlPrintContext
{
    stlFile   mFile;
    // Stays fixed while mCurPos moves, so their difference is the number of bytes waiting.
    stlChar * mStart;
} stlPrintContext;

/* Writes what has gathered to standard output; errors are not reported. */
stlInt32 stlFlushPrint( strVformatBuffer * aBuffer, void * aContext )
{
    stlPrintContext * sContext = (stlPrintContext *)aContext;

    (void)stfWrite( &sContext->mFile,
                    sContext->mStart,
                    aBuffer->mCurPos - sContext->mStart,
                    NULL,
                    NULL );
    // The buffer is emptied even if the write failed, so formatting can go on with the full space.
    aBuffer->mCurPos = sContext->mStart;
    return 0;
}


} /* namespace */

/* ---------------------------------------------------------------- printf */

stlInt32 stlVsnprintf( stlChar       * aBuffer,
                       stlSize         aSize,
                       const stlChar * aFormat,
                       va_list         aArgs )
{
    strVformatBuffer sBuffer;
    strSourceCopy    sSourceCopy;
    const stlChar  * sSpanLow;
    const stlChar  * sSpanHigh;
    stlSize          sSpanSize;
    stlSize          sStageSize;
    stlChar          sStage[STL_SNPRINTF_STAGE_SIZE];
    stlChar        * sCopy;
    stlInt64         sResult;

    // There is no room even for the terminator, so the buffer is left untouched.
    if( aSize == 0 )
    {
        return 0;
    }

    /*
     * Arguments may point into the destination (a buffer appended to with
     * "%s%s", itself, more).  Short texts are therefore formatted on the
     * stack and copied once every argument has been read.
     */
    sStageSize = STL_MIN( aSize - 1, sizeof( sStage ) );
    // The stage gets no more room than the destination has for text: a size of 100 allows 99
    // bytes, a size of 2000 allows the full 512. The terminator is not staged.
    sBuffer.mCurPos = sStage;
    sBuffer.mEndPos = sStage + sStageSize;
    sResult = strVformatter( NULL, NULL, &sBuffer, aFormat, aArgs, NULL );
    // Done if the text fitted, or if the stage was already as large as the destination allows,
    // since a second pass could not store more. With a size of 8 and a 10-character text, 7
    // characters are kept. With a size of 2000 and a 600-character text, the stage overflows and
    // the code below formats again.
    if( ( sResult >= 0 ) || ( sStageSize == aSize - 1 ) )
    {
        sSpanSize = sBuffer.mCurPos - sStage;
        if( sSpanSize <= 16 )
        {
            /* The usual short number or word: no call for the copy. */
            for( stlSize i = 0; i < sSpanSize; i++ )
            {
                aBuffer[i] = sStage[i];
            }
        }
        else
        {
            memcpy( aBuffer, sStage, sSpanSize );
        }
        // The span is at most aSize - 1, so the terminator stays inside the buffer.
        aBuffer[sSpanSize] = '\0';
        STL_THROW( RAMP_FINISH );
    }

    /*
     * A longer text goes straight into the destination, which is still
     * untouched: sources that lie in it are copied aside first.
     */
    sBuffer.mCurPos = aBuffer;
    // The last byte is held back for the terminator written after formatting.
    sBuffer.mEndPos = aBuffer + aSize - 1;
    if( strFindOverlappingSources( aFormat, aArgs, aBuffer, aBuffer + aSize,
                                   &sSpanLow, &sSpanHigh ) == STL_FALSE )
    {
        sResult = strVformatter( NULL, NULL, &sBuffer, aFormat, aArgs, NULL );
    }
    else
    {
        // One block is copied, from the lowest to the highest source address found, so sources
        // that share bytes keep their positions relative to each other.
        sSpanSize = sSpanHigh - sSpanLow;
        // The stage can be used again because its text from the first pass is no longer needed.
        // Only a span over 512 bytes needs the heap.
        sCopy = ( sSpanSize <= sizeof( sStage ) ) ? sStage : (stlChar *)malloc( sSpanSize );
        if( sCopy == NULL )
        {
            // Without memory for the copy the sources would be overwritten while being read, so
            // the result is an empty string and a count of 0.
            aBuffer[0] = '\0';
            return 0;
        }
        // Has to come before the second formatting pass, whose first output bytes may replace
        // these sources.
        memcpy( sCopy, sSpanLow, sSpanSize );
        sSourceCopy.mLow  = sSpanLow;
        sSourceCopy.mHigh = aBuffer + aSize;
        sSourceCopy.mCopy = sCopy;
        sResult = strVformatter( NULL, NULL, &sBuffer, aFormat, aArgs, &sSourceCopy );
        // Only a copy from malloc may be freed. The stage is on the stack.
        if( sCopy != sStage )
        {
            free( sCopy );
        }
    }
    *sBuffer.mCurPos = '\0';

    STL_RAMP( RAMP_FINISH );

    if( sResult < 0 )
    {
        /* Cut: the count written, not the length needed. */
        sResult = (stlInt64)( aSize - 1 );
    }
    // The count is 64 bits wide and is capped, so it cannot turn negative in the 32-bit result.
    return (stlInt32)STL_MIN( sResult, (stlInt64)STL_INT32_MAX );
}

// A cut text cannot be told from an exact fit by the result: with a size of 8, both a 7-character
// text and a longer one return 7. Callers that need the full length use stlGetPrintfBufferSize.
stlInt32 stlSnprintf( stlChar       * aBuffer,
                      stlSize         aSize,
                      const stlChar * aFormat,
                      ... )
{
    stlInt32 sResult;
    va_list  sArgs;

    va_start( sArgs, aFormat );
    sResult = stlVsnprintf( aBuffer, aSize, aFormat, sArgs );
    va_end( sArgs );
    return sResult;
}

// Runs the formatter without any output space, so only the count remains. Nothing is added here
// for a terminator, so a caller that sizes a buffer with it has to allow for that byte.
stlInt32 stlGetVprintfBufferSize( const stlChar * aFormat, va_list aArgs )
{
    strVformatBuffer sBuffer;
    stlInt64         sResult;

    sBuffer.mCurPos = NULL;
    sBuffer.mEndPos = NULL;
    sResult = strVformatter( NULL, NULL, &sBuffer, aFormat, aArgs, NULL );
    return (stlInt32)STL_MIN( sResult, (stlInt64)STL_INT32_MAX );
}

stlInt32 stlGetPrintfBufferSize( const stlChar * aFormat, ... )
{
    stlInt32 sResult;
    va_list  sArgs;

    va_start( sArgs, aFormat );
    sResult = stlGetVprintfBufferSize( aFormat, sArgs );
    va_end( sArgs );
    return sResult;
}

// Text longer than the stack buffer goes out in several writes, so output of other threads may
// appear between the parts. The flush callback reports 0 even after a failed write, so the result
// counts formatted text, not bytes known to have arrived.
stlInt32 stlVprintf( const stlChar * aFormat, va_list aArgs )
{
    stlChar          sText[STL_PRINTF_BUFFER_SIZE];
    strVformatBuffer sBuffer;
    stlPrintContext  sContext;
    stlInt64         sResult;

    (void)stlOpenStdoutFile( &sContext.mFile, NULL );
    // mStart and mCurPos must begin at the same place, because the flush takes their distance as
    // the length.
    sContext.mStart = sText;
    sBuffer.mCurPos = sText;
    sBuffer.mEndPos = sText + STL_PRINTF_BUFFER_SIZE - 1;

    sResult = strVformatter( stlFlushPrint, &sContext, &sBuffer, aFormat, aArgs, NULL );
    // Writes the rest that did not fill the buffer. The test avoids an empty write when nothing is
    // pending.
    if( sBuffer.mCurPos > sText )
    {
        (void)stlFlushPrint( &sBuffer, &sContext );
    }
    return (stlInt32)STL_MIN( sResult, (stlInt64)STL_INT32_MAX );
}

stlInt32 stlPrintf( const stlChar * aFormat, ... )
{
    stlInt32 sResult;
    va_list  sArgs;

    va_start( sArgs, aFormat );
    sResult = stlVprintf( aFormat, sArgs );
    va_end( sArgs );
    return sResult;
}

stlInt32 stlVpaintf( const stlPaintAttr * aPaintAttr,
                     const stlChar      * aFormat,
                     va_list              aArgs )
{
    stlInt32 sResult;

    // No attributes means plain text, without any escape sequence.
    if( aPaintAttr == NULL )
    {
        return stlVprintf( aFormat, aArgs );
    }

    /* Each piece is its own write, so sequences and text keep their order. */
    if( aPaintAttr->mAttr != 0 )
    {
        (void)stlPrintf( "\033[%dm", aPaintAttr->mAttr );
    }
    // The colour is an index into gStlPaintColors, so values outside the table are skipped instead
    // of being read from it.
    if( ( aPaintAttr->mForeColor >= 0 ) && ( aPaintAttr->mForeColor < STL_PAINT_COLOR_COUNT ) )
    {
        (void)stlPrintf( "%s", gStlPaintColors[aPaintAttr->mForeColor] );
    }
    if( aPaintAttr->mBackColor != 0 )
    {
        (void)stlPrintf( "\033[%dm", aPaintAttr->mBackColor );
    }

    // Only this count is returned. The escape sequences are left out, so a caller can use it to
    // align columns.
    sResult = stlVprintf( aFormat, aArgs );

    // Puts the terminal back to normal, or the colours would carry over into whatever is printed
    // next.
    if( ( aPaintAttr->mAttr != 0 ) ||
        ( aPaintAttr->mForeColor != STL_PAINT_COLOR_NONE ) ||
        ( aPaintAttr->mBackColor != 0 ) )
    {
        (void)stlPrintf( "\033[0m" );
    }
    return sResult;
}

stlInt32 stlPaintf( const stlPaintAttr * aPaintAttr,
                    const stlChar      * aFormat,
                    ... )
{
    stlInt32 sResult;
    va_list  sArgs;

    va_start( sArgs, aFormat );
    sResult = stlVpaintf( aPaintAttr, aFormat, sArgs );
    va_end( sArgs );
    return sResult;
}

/* ---------------------------------------------------------------- strings */

stlChar * stlStrncpy( stlChar * aDest, const stlChar * aSource, stlSize aSize )
{
    stlSize sLen;

    // With a size of 0 not even a terminator may be written.
    if( aSize == 0 )
    {
        return aDest;
    }
    // Unlike strncpy, this ends the text with a zero whenever aSize is not 0 and does not pad the
    // rest. With a size of 4, "abcdef" becomes "abc". At most aSize - 1 source bytes are read, and
    // the two areas must not overlap.
    sLen = strnlen( aSource, aSize - 1 );
    memcpy( aDest, aSource, sLen );
    aDest[sLen] = '\0';
    return aDest;
}

stlChar * stlStrncat( stlChar * aDest, const stlChar * aSource, stlSize aCount )
{
    stlChar * sEnd;
    stlSize   sLen;

    // A count of 0 means no limit here, not an empty append.
    if( aCount == 0 )
    {
        return strcat( aDest, aSource );
    }
    sEnd = aDest + strlen( aDest );
    // aCount includes the terminator, so 4 appends at most 3 characters. It limits the source, not
    // the buffer: the caller must have room for aCount bytes after the existing text.
    sLen = strnlen( aSource, aCount - 1 );
    memcpy( sEnd, aSource, sLen );
    sEnd[sLen] = '\0';
    return aDest;
}

stlChar * stlStrnncat( stlChar       * aDest,
                       const stlChar * aSource,
                       stlSize         aBufferSize,
                       stlSize         aCount )
{
    stlSize sDestLen;
    stlSize sLimit;
    stlSize sLen;

    // Both sizes include the terminator, so a count of 1 would append no characters.
    if( ( aBufferSize == 0 ) || ( aCount <= 1 ) )
    {
        return aDest;
    }
    sDestLen = strnlen( aDest, aBufferSize - 1 );
    // The smaller of the two limits wins. With a buffer of 8 holding "hello" and a count of 10,
    // the limits are 9 and 2, so appending "world" gives "hellowo". If no terminator is found in
    // the first aBufferSize - 1 bytes, the limit is 0 and the last byte becomes the terminator.
    sLimit = STL_MIN( aCount - 1, aBufferSize - 1 - sDestLen );
    sLen = strnlen( aSource, sLimit );
    memcpy( aDest + sDestLen, aSource, sLen );
    aDest[sDestLen + sLen] = '\0';
    return aDest;
}

void stlTrimString( stlChar * aString )
{
    stlSize sLen = strlen( aString );
    stlSize sStart = 0;

    /* ASCII white space only: 0xA0 may be the tail of a UTF-8 character. */
    while( ( sLen > 0 ) && ( stlIsAsciiBlank( aString[sLen - 1] ) == STL_TRUE ) )
    {
        // The tail is cut first, which leaves less to move. A string of blanks only is empty after
        // this loop, and the next one ends at once.
        aString[--sLen] = '\0';
    }
    while( ( sStart < sLen ) && ( stlIsAsciiBlank( aString[sStart] ) == STL_TRUE ) )
    {
        sStart++;
    }
    if( sStart > 0 )
    {
        // The areas overlap, hence memmove, and the extra byte carries the terminator. For two
        // blanks, "ab" and one blank, sLen is 4 and sStart is 2, so 3 bytes move.
        memmove( aString, aString + sStart, sLen - sStart + 1 );
    }
}

// The position is kept in the caller's cursor, so several strings can be split at the same time.
// Pass the string on the first call and NULL afterwards. The string is modified and the tokens
// point into it.
stlChar * stlStrtok( stlChar * aString, const stlChar * aDelimiters, stlChar ** aCursor )
{
    stlChar * sToken = ( aString != NULL ) ? aString : *aCursor;
    stlChar * sEnd;

    // Runs of delimiters count as one, so "a,,b" split at commas gives "a" and "b" with no empty
    // token between them.
    sToken += strspn( sToken, aDelimiters );
    if( *sToken == '\0' )
    {
        *aCursor = sToken;
        return NULL;
    }
    sEnd = sToken + strcspn( sToken, aDelimiters );
    // At the end of the string the cursor stays on the terminator. Stepping past it would make the
    // next call read beyond the string.
    if( *sEnd != '\0' )
    {
        *sEnd = '\0';
        *aCursor = sEnd + 1;
    }
    else
    {
        *aCursor = sEnd;
    }
    return sToken;
}

stlInt32 stlTolower( stlInt32 aChar )
{
    // Values outside A to Z come back unchanged, including bytes of multi-byte characters.
    return ( ( aChar >= 'A' ) && ( aChar <= 'Z' ) ) ? aChar + ( 'a' - 'A' ) : aChar;
}

stlInt32 stlToupper( stlInt32 aChar )
{
    return ( ( aChar >= 'a' ) && ( aChar <= 'z' ) ) ? aChar - ( 'a' - 'A' ) : aChar;
}

void stlTolowerString( const stlChar * aSource, stlChar * aDest )
{
    // The body runs before the test, so the terminator is copied too. aDest may be the same
    // address as aSource, as each byte is read before it is replaced and no other character folds
    // to zero. Otherwise it needs room for the whole string.
    do
    {
        *aDest++ = (stlChar)stlTolower( (stlUInt8)*aSource );
    } while( *aSource++ != '\0' );
}

void stlToupperString( const stlChar * aSource, stlChar * aDest )
{
    do
    {
        *aDest++ = (stlChar)stlToupper( (stlUInt8)*aSource );
    } while( *aSource++ != '\0' );
}

void stlBinary2HexString( const stlUInt8 * aBytes,
                          stlInt32         aCount,
                          stlChar        * aBuffer,
                          stlInt32         aSize )
{
    static const stlChar sHex[] = "0123456789ABCDEF";
    stlInt32 sPos = 0;
    stlInt32 i;

    if( aSize <= 0 )
    {
        return;
    }
    // Fills the buffer with zeros, so the text is terminated wherever the loop stops.
    memset( aBuffer, 0, aSize );
    for( i = 0; ( i < aCount ) && ( sPos < aSize - 1 ); i++ )
    {
        aBuffer[sPos++] = sHex[aBytes[i] >> 4];
        // The space is checked again for the second digit, so a tight buffer can end on half a
        // byte: 0x1F 0xA0 with a size of 4 gives "1FA".
        if( sPos < aSize - 1 )
        {
            aBuffer[sPos++] = sHex[aBytes[i] & 0xF];
        }
    }
}

void stlBinary2CharString( const stlUInt8 * aBytes,
                           stlInt32         aCount,
                           stlChar        * aBuffer,
                           stlInt32         aSize )
{
    stlInt32 i;

    if( aSize <= 0 )
    {
        return;
    }
    memset( aBuffer, 0, aSize );
    for( i = 0; ( i < aCount ) && ( i < aSize - 1 ); i++ )
    {
        // Each byte gives exactly one character, so positions in the text match positions in the
        // data. The bytes 0x41 0x00 0x7E give "A.~".
        aBuffer[i] = ( ( aBytes[i] >= 0x20 ) && ( aBytes[i] < 0x7F ) ) ? (stlChar)aBytes[i] : '.';
    }
}

stlSize stlStrlen( const stlChar * aString )
{
    return strlen( aString );
}

// Nothing limits the copy: aDest must have room for the source and its terminator, and the two
// must not overlap.
stlChar * stlStrcpy( stlChar * aDest, const stlChar * aSource )
{
    return strcpy( aDest, aSource );
}

stlChar * stlStrcat( stlChar * aDest, const stlChar * aSource )
{
    return strcat( aDest, aSource );
}

// Only the sign of the result has a meaning, not its size.
stlInt32 stlStrcmp( const stlChar * aString1, const stlChar * aString2 )
{
    return strcmp( aString1, aString2 );
}

stlInt32 stlStrncmp( const stlChar * aString1, const stlChar * aString2, stlSize aCount )
{
    return strncmp( aString1, aString2, aCount );
}

stlInt32 stlStrcasecmp( const stlChar * aString1, const stlChar * aString2 )
{
    const stlUInt8 * sLeft  = (const stlUInt8 *)aString1;
    const stlUInt8 * sRight = (const stlUInt8 *)aString2;
    stlInt32         sDiff;

    /* ASCII folding: keywords and option names compare alike in every locale. */
    for( ; ; sLeft++, sRight++ )
    {
        // The bytes are read unsigned, so those from 0x80 up sort after ASCII. "ABC" against "abd"
        // gives -1, from the third letters.
        sDiff = stlTolower( *sLeft ) - stlTolower( *sRight );
        // Testing the left side for the end is enough, since a difference of 0 means the right
        // side ends there too.
        if( ( sDiff != 0 ) || ( *sLeft == '\0' ) )
        {
            return sDiff;
        }
    }
}

stlInt32 stlStrncasecmp( const stlChar * aString1, const stlChar * aString2, stlSize aCount )
{
    const stlUInt8 * sLeft  = (const stlUInt8 *)aString1;
    const stlUInt8 * sRight = (const stlUInt8 *)aString2;
    stlInt32         sDiff;

    // Stops at the count, at a difference or at the common end, whichever comes first. A count of
    // 0 compares nothing and reports equality.
    for( ; aCount > 0; aCount--, sLeft++, sRight++ )
    {
        sDiff = stlTolower( *sLeft ) - stlTolower( *sRight );
        if( ( sDiff != 0 ) || ( *sLeft == '\0' ) )
        {
            return sDiff;
        }
    }
    return 0;
}

// Searching for 0 finds the terminator, so the result is then not NULL. The cast drops const, so
// writing through the result is allowed only if the string itself is writable.
stlChar * stlStrchr( const stlChar * aString, stlInt32 aChar )
{
    return (stlChar *)strchr( aString, aChar );
}

stlChar * stlStrrchr( const stlChar * aString, stlInt32 aChar )
{
    return (stlChar *)strrchr( aString, aChar );
}

stlChar * stlStrstr( const stlChar * aString, const stlChar * aPattern )
{
    return (stlChar *)strstr( aString, aPattern );
}

// Counts the leading characters that occur in aAccept and stops at the first other one or at the
// end.
stlSize stlStrspn( const stlChar * aString, const stlChar * aAccept )
{
    return strspn( aString, aAccept );
}
