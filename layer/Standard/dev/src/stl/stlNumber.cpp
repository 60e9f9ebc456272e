/*
 * stlNumber.cpp: text-to-number parsers, password prompt, locale codeset.
 */
#include <cerrno>
#include <cstring>
#include <locale.h>
#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>
#include <stl.h>
#include <strNumber.h>

static stlStatus stlFinishScan( stlInt32        aCode,
                                const stlChar * aString,
                                stlInt64        aUsed,
                                stlChar      ** aEndPtr,
                                stlErrorStack * aErrorStack )
{
    if( aCode != STL_ERROR_NONE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, aCode, NULL, aErrorStack );
        return STL_FAILURE;
    }

    if( aEndPtr != NULL )
    {
        *aEndPtr = (stlChar *)aString + aUsed;
    }

    return STL_SUCCESS;
}

stlStatus stlStrToUInt64( const stlChar * aString,
                          stlInt64        aLength,
                          stlChar      ** aEndPtr,
                          stlInt32        aBase,
                          stlUInt64     * aResult,
                          stlErrorStack * aErrorStack )
{
    stlUInt64 sValue = 0;
    stlInt64  sUsed  = 0;
    stlInt32  sCode;

    sCode = strScanUInt64( aString, aLength, aBase, &sValue, &sUsed );
    if( ( sCode == STL_ERROR_NONE ) && ( aResult != NULL ) )
    {
        *aResult = sValue;
    }

    return stlFinishScan( sCode, aString, sUsed, aEndPtr, aErrorStack );
}

stlStatus stlStrToInt64( const stlChar * aString,
                         stlInt64        aLength,
                         stlChar      ** aEndPtr,
                         stlInt32        aBase,
                         stlInt64      * aResult,
                         stlErrorStack * aErrorStack )
{
    stlInt64 sValue = 0;
    stlInt64 sUsed  = 0;
    stlInt32 sCode;

    sCode = strScanInt64( aString, aLength, aBase, &sValue, &sUsed );
    if( ( sCode == STL_ERROR_NONE ) && ( aResult != NULL ) )
    {
        *aResult = sValue;
    }

    return stlFinishScan( sCode, aString, sUsed, aEndPtr, aErrorStack );
}

stlStatus stlStrToFloat32( const stlChar * aString,
                           stlInt64        aLength,
                           stlChar      ** aEndPtr,
                           stlFloat32    * aResult,
                           stlErrorStack * aErrorStack )
{
    stlFloat32 sValue = 0.0f;
    stlInt64   sUsed  = 0;
    stlInt32   sCode;

    sCode = strScanFloat32( aString, aLength, &sValue, &sUsed );
    if( ( sCode == STL_ERROR_NONE ) && ( aResult != NULL ) )
    {
        *aResult = sValue;
    }

    return stlFinishScan( sCode, aString, sUsed, aEndPtr, aErrorStack );
}

stlStatus stlStrToFloat64( const stlChar * aString,
                           stlInt64        aLength,
                           stlChar      ** aEndPtr,
                           stlFloat64    * aResult,
                           stlErrorStack * aErrorStack )
{
    stlFloat64 sValue = 0.0;
    stlInt64   sUsed  = 0;
    stlInt32   sCode;

    sCode = strScanFloat64( aString, aLength, &sValue, &sUsed );
    if( ( sCode == STL_ERROR_NONE ) && ( aResult != NULL ) )
    {
        *aResult = sValue;
    }

    return stlFinishScan( sCode, aString, sUsed, aEndPtr, aErrorStack );
}

/*
 * Password prompt
 *
 * The line is read byte by byte straight into the caller's buffer: no
 * stdio or library buffer ever holds the password, so nothing is left
 * behind to wipe but the one byte in hand.  The terminal is the
 * controlling one (/dev/tty); without it, standard input and standard
 * error stand in.
 */

#define STL_TERMINAL_PATH  "/dev/tty"

static void stlWriteTerminal( stlInt32 aFd, const stlChar * aText )
{
    stlSize  sLength = strlen( aText );
    stlSsize sWritten;

    while( sLength > 0 )
    {
        sWritten = write( aFd, aText, sLength );
        if( sWritten < 0 )
        {
            if( errno == EINTR )
            {
                continue;
            }
            break;
        }
        aText   += sWritten;
        sLength -= (stlSize)sWritten;
    }
}

stlStatus stlGetPassword( const stlChar * aPrompt,
                          stlBool         aFlag,
                          stlChar       * aBuffer,
                          stlInt32        aBufferSize,
                          stlErrorStack * aErrorStack )
{
    stlInt32       sTerminalFd;
    stlInt32       sInFd;
    stlInt32       sOutFd;
    struct termios sSaved;
    struct termios sQuiet;
    stlBool        sEchoOff  = STL_FALSE;
    stlInt64       sLength   = 0;
    stlInt32       sReadErrno = 0;
    stlSsize       sRead;
    stlChar        sChar = '\0';
    stlBool        sEndOfFile = STL_FALSE;

    (void)aFlag;

    if( aPrompt == NULL )
    {
        aPrompt = STL_DEFAULT_PASSWORD_PROMPT;
    }

    sTerminalFd = open( STL_TERMINAL_PATH, O_RDWR | O_NOCTTY | O_CLOEXEC );
    if( sTerminalFd >= 0 )
    {
        sInFd  = sTerminalFd;
        sOutFd = sTerminalFd;
    }
    else
    {
        sInFd  = STDIN_FILENO;
        sOutFd = STDERR_FILENO;
    }

    /* Echo off, and signals off so that an interrupt cannot leave the
     * terminal without echo; pending type-ahead is dropped. */
    if( tcgetattr( sInFd, &sSaved ) == 0 )
    {
        sQuiet = sSaved;
        sQuiet.c_lflag &= ~( ECHO | ISIG );
        if( tcsetattr( sInFd, TCSAFLUSH, &sQuiet ) == 0 )
        {
            sEchoOff = STL_TRUE;
        }
    }

    stlWriteTerminal( sOutFd, aPrompt );

    while( STL_TRUE )
    {
        sRead = read( sInFd, &sChar, 1 );
        if( sRead < 0 )
        {
            if( errno == EINTR )
            {
                continue;
            }
            sReadErrno = errno;
            break;
        }
        if( sRead == 0 )
        {
            /* the input ended before a line did: nothing was entered */
            sEndOfFile = ( sLength == 0 ) ? STL_TRUE : STL_FALSE;
            break;
        }
        if( sChar == '\n' )
        {
            break;
        }
        /* Characters beyond the buffer are read and dropped, so that the
         * rest of the line does not reach the next reader. */
        if( sLength < (stlInt64)aBufferSize - 1 )
        {
            aBuffer[sLength] = sChar;
        }
        sLength++;
    }

    explicit_bzero( &sChar, sizeof( sChar ) );

    if( aBufferSize > 0 )
    {
        aBuffer[STL_MIN( sLength, (stlInt64)aBufferSize - 1 )] = '\0';
    }

    if( sEchoOff == STL_TRUE )
    {
        (void)tcsetattr( sInFd, TCSAFLUSH, &sSaved );
        /* The user's newline was not echoed. */
        stlWriteTerminal( sOutFd, "\n" );
    }

    if( sTerminalFd >= 0 )
    {
        (void)close( sTerminalFd );
    }

    STL_TRY_THROW( sReadErrno == 0, RAMP_ERR_READ );
    STL_TRY_THROW( sEndOfFile == STL_FALSE, RAMP_ERR_EOF );
    STL_TRY_THROW( sLength < (stlInt64)aBufferSize, RAMP_ERR_TRUNCATION );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_READ )
    {
        if( aBufferSize > 0 )
        {
            explicit_bzero( aBuffer, (stlSize)aBufferSize );
        }
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_READ_FILE, NULL, aErrorStack );
        steSetSystemError( sReadErrno, "stlGetPassword", aErrorStack );
    }

    STL_CATCH( RAMP_ERR_EOF )
    {
        /* a caller asking again would wait on an input that has ended */
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_EOF, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_TRUNCATION )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_TRUNCATION, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* Long enough for every codeset name the C library knows. */
#define STL_CODESET_NAME_SIZE  64

static stlChar       gStlDefaultCharacterSet[STL_CODESET_NAME_SIZE] = STL_DEFAULT_CHARACTER_SET;
static stlThreadOnce gStlDefaultCharacterSetOnce = STL_THREAD_ONCE_INIT;

/*
 * Reads the codeset of the environment's LC_CTYPE through a locale object
 * of its own: the process's locale belongs to the application and is
 * neither read nor changed, and no other thread sees a half-set one.
 */
static void stlLookUpDefaultCharacterSet()
{
    locale_t        sLocale;
    const stlChar * sCodeset;

    sLocale = newlocale( LC_CTYPE_MASK, "", (locale_t)0 );
    if( sLocale == (locale_t)0 )
    {
        return;
    }

    sCodeset = nl_langinfo_l( CODESET, sLocale );
    if( ( sCodeset != NULL ) &&
        ( sCodeset[0] != '\0' ) &&
        ( stlStrlen( sCodeset ) < STL_CODESET_NAME_SIZE ) )
    {
        stlStrcpy( gStlDefaultCharacterSet, sCodeset );
    }

    freelocale( sLocale );
}

const stlChar * stlGetDefaultCharacterSet( void )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    /* a once that cannot run leaves the fallback name */
    if( stlSetThreadOnce( &gStlDefaultCharacterSetOnce,
                          stlLookUpDefaultCharacterSet,
                          &sErrorStack ) != STL_SUCCESS )
    {
        return STL_DEFAULT_CHARACTER_SET;
    }

    return gStlDefaultCharacterSet;
}
