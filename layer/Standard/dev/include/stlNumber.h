/*
 * stlNumber.h: the layer's own text-to-number parsers, the password prompt
 * and the locale's character set.
 *
 * The parsers take a length in characters: a negative length reads up to the
 * NUL, any other length bounds every read (white space, sign and prefix
 * included), so the text need not be NUL-terminated.  On success the end
 * pointer (when given) receives the first character not used and the value
 * (when its pointer is given) is stored; on failure neither is touched and
 * one error is pushed:
 *   STL_ERRCODE_INVALID_ARGUMENT     a base other than 0 or 2..36
 *   STL_ERRCODE_STRING_IS_NOT_NUMBER no digit
 *   STL_ERRCODE_OUT_OF_RANGE         overflow or underflow
 */
#ifndef _STL_NUMBER_H_
#define _STL_NUMBER_H_ 1

#include <stlDef.h>
#include <stlError.h>

/* Base 0 chooses 16 for "0x", 8 for a leading "0" and 10 otherwise; bases 0
 * and 16 skip a "0x" prefix.  The unsigned parser rejects a minus sign as
 * out of range. */
stlStatus stlStrToUInt64( const stlChar * aString,
                          stlInt64        aLength,
                          stlChar      ** aEndPtr,
                          stlInt32        aBase,
                          stlUInt64     * aResult,
                          stlErrorStack * aErrorStack );

stlStatus stlStrToInt64( const stlChar * aString,
                         stlInt64        aLength,
                         stlChar      ** aEndPtr,
                         stlInt32        aBase,
                         stlInt64      * aResult,
                         stlErrorStack * aErrorStack );

/* The value is the float or double nearest to the decimal text (ties to
 * even), every digit counting; one that rounds to infinity, or from a
 * non-zero text to a double zero, is out of range (a float zero is kept
 * when the double is not zero).  INF, INFINITY and NAN are accepted in any
 * letter case; hexadecimal floating text is not. */
stlStatus stlStrToFloat32( const stlChar * aString,
                           stlInt64        aLength,
                           stlChar      ** aEndPtr,
                           stlFloat32    * aResult,
                           stlErrorStack * aErrorStack );

stlStatus stlStrToFloat64( const stlChar * aString,
                           stlInt64        aLength,
                           stlChar      ** aEndPtr,
                           stlFloat64    * aResult,
                           stlErrorStack * aErrorStack );

#define STL_DEFAULT_PASSWORD_PROMPT  "Enter password: "

/*
 * Shows the prompt (STL_DEFAULT_PASSWORD_PROMPT for NULL) on the terminal
 * and reads one line into aBuffer with echo off.  A password of aBufferSize
 * characters or more keeps its first aBufferSize - 1 characters and fails
 * with STL_ERRCODE_TRUNCATION.  aFlag has no effect.
 */
stlStatus stlGetPassword( const stlChar * aPrompt,
                          stlBool         aFlag,
                          stlChar       * aBuffer,
                          stlInt32        aBufferSize,
                          stlErrorStack * aErrorStack );

#define STL_DEFAULT_CHARACTER_SET  "ANSI_X3.4-1968"

/* The codeset of the environment's LC_CTYPE locale. */
const stlChar * stlGetDefaultCharacterSet( void );

#endif /* _STL_NUMBER_H_ */
