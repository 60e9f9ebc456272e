/*
 * stlStrings.h: the layer's printf engine (bounded formatting, measuring,
 * standard output, painted output) and its string functions.
 */
#ifndef _STL_STRINGS_H_
#define _STL_STRINGS_H_ 1

#include <stlDef.h>
#include <stlError.h>

/* Terminal paint attribute: SGR attribute, colour index (-1 none), background. */
typedef struct stlPaintAttr
{
    stlInt32 mAttr;
    stlInt32 mForeColor;
    stlInt32 mBackColor;
} stlPaintAttr;

#define STL_PAINT_COLOR_NONE  ( -1 )
#define STL_PAINT_COLOR_COUNT  15

/* The terminal sequence of each foreground colour, as stlPaintf writes it
 * (for output that is gathered before it is written). */
extern const stlChar * const gStlPaintColors[STL_PAINT_COLOR_COUNT];

/* stlPrintf gathers this many bytes on the stack (one is kept for the NUL). */
#define STL_PRINTF_BUFFER_SIZE  1000

/*
 * Formatting.  Length letters: "l" 64-bit, "h" 16-bit; "%p" has no "0x";
 * a NULL "%s" prints "(null)".  stlSnprintf returns size - 1 when the text
 * was cut, and formats as if every argument had been read before the first
 * byte was written, so an argument may point into the destination.
 */
stlInt32 stlSnprintf( stlChar       * aBuffer,
                      stlSize         aSize,
                      const stlChar * aFormat,
                      ... ) STL_PRINTF_FORMAT( 3, 4 );
stlInt32 stlVsnprintf( stlChar       * aBuffer,
                       stlSize         aSize,
                       const stlChar * aFormat,
                       va_list         aArgs );
stlInt32 stlGetPrintfBufferSize( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );
stlInt32 stlGetVprintfBufferSize( const stlChar * aFormat, va_list aArgs );
stlInt32 stlPrintf( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );
stlInt32 stlVprintf( const stlChar * aFormat, va_list aArgs );
stlInt32 stlPaintf( const stlPaintAttr * aPaintAttr,
                    const stlChar      * aFormat,
                    ... ) STL_PRINTF_FORMAT( 2, 3 );
stlInt32 stlVpaintf( const stlPaintAttr * aPaintAttr,
                     const stlChar      * aFormat,
                     va_list              aArgs );

/* Bounded copy and append. */
stlChar * stlStrncpy( stlChar * aDest, const stlChar * aSource, stlSize aSize );
stlChar * stlStrncat( stlChar * aDest, const stlChar * aSource, stlSize aCount );
stlChar * stlStrnncat( stlChar       * aDest,
                       const stlChar * aSource,
                       stlSize         aBufferSize,
                       stlSize         aCount );

/* In-place editing, tokens and case (case folding is ASCII-only). */
void      stlTrimString( stlChar * aString );
stlChar * stlStrtok( stlChar * aString, const stlChar * aDelimiters, stlChar ** aCursor );
stlInt32  stlTolower( stlInt32 aChar );
stlInt32  stlToupper( stlInt32 aChar );
void      stlTolowerString( const stlChar * aSource, stlChar * aDest );
void      stlToupperString( const stlChar * aSource, stlChar * aDest );

/* Bytes rendered as text. */
void stlBinary2HexString( const stlUInt8 * aBytes,
                          stlInt32         aCount,
                          stlChar        * aBuffer,
                          stlInt32         aSize );
void stlBinary2CharString( const stlUInt8 * aBytes,
                           stlInt32         aCount,
                           stlChar        * aBuffer,
                           stlInt32         aSize );

/* The C library's string functions (case-insensitive compares are ASCII-only). */
stlSize   stlStrlen( const stlChar * aString );
stlChar * stlStrcpy( stlChar * aDest, const stlChar * aSource );
stlChar * stlStrcat( stlChar * aDest, const stlChar * aSource );
stlInt32  stlStrcmp( const stlChar * aString1, const stlChar * aString2 );
stlInt32  stlStrncmp( const stlChar * aString1, const stlChar * aString2, stlSize aCount );
stlInt32  stlStrcasecmp( const stlChar * aString1, const stlChar * aString2 );
stlInt32  stlStrncasecmp( const stlChar * aString1, const stlChar * aString2, stlSize aCount );
stlChar * stlStrchr( const stlChar * aString, stlInt32 aChar );
stlChar * stlStrrchr( const stlChar * aString, stlInt32 aChar );
stlChar * stlStrstr( const stlChar * aString, const stlChar * aPattern );
stlSize   stlStrspn( const stlChar * aString, const stlChar * aAccept );

#endif /* _STL_STRINGS_H_ */
