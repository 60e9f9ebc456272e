/*
 * ztqDisplay.cpp: the tool's output functions, colour, spool and
 * error-stack printing.  Row formatting and table printing are in
 * ztqDisplayTable.cpp.
 */
#include <ztqDef.h>
#include <ztqDisplay.h>
#include <ztqRecognize.h>

// Carries the tool's text to standard output and, while a spool file is open, copies it there too.
// ztqPaintText gathers bytes in gZtqOutputBuffer, while the printf-style functions flush that
// buffer and then print directly, so the screen keeps the order of the calls. Spool text passes
// through ztqWriteSpool, which formats it into a heap buffer that grows on demand and is kept
// between calls. When a spool write fails, the file is closed before the failure is printed,
// because the messages travel through the same functions that feed the spool. gZtqSpoolOn, the
// handle and the path change together.
stlInt32     gZtqPrintTryCount = 0;
// Indexed by the row's slot modulo 2 in the table printer, so neighbouring rows of a page can look
// different.
stlPaintAttr gZtqRowPaintAttr[2] = { { 0, STL_PAINT_COLOR_NONE, 0 }, { 0, STL_PAINT_COLOR_NONE, 0 } };
stlPaintAttr gZtqHeaderPaintAttr = { 0, STL_PAINT_COLOR_NONE, 0 };
stlPaintAttr gZtqErrorPaintAttr  = { 0, STL_PAINT_COLOR_NONE, 0 };

stlBool  gZtqSpoolOn = STL_FALSE;
// Refers to an open file while gZtqSpoolOn is STL_TRUE; ztqWriteSpool uses it without testing the
// flag itself, so callers test it first.
stlFile  gZtqSpoolFileHandle = { -1 };
stlChar  gZtqSpoolFilePath[STL_MAX_FILE_PATH_LENGTH] = { 0 };

// Heap block owned here and reused from one spool write to the next. NULL goes with a size of 0,
// which makes the next write allocate whatever the length of its text.
static stlChar  * gSpoolBuffer     = NULL;
static stlInt64   gSpoolBufferSize = 0;

// Indexed directly by the ZTQ_SPOOL_MODE_ values 0 to 4, so the order of the entries must follow
// those constants. Three modes share ztqSpoolBegin, which tells them apart by its aMode argument.
ztqSpoolCmdFunc gZtqSpoolCmdFunc[ZTQ_SPOOL_MODE_MAX] =
{
    ztqSpoolBegin,   /* create */
    ztqSpoolBegin,   /* replace */
    ztqSpoolBegin,   /* append */
    ztqSpoolEnd,     /* off */
    ztqSpoolStatus   /* show */
};

/* Colour on: odd rows reverse video in yellow, headers bold, errors bold yellow. */
#define ZTQ_PAINT_REVERSE   7
#define ZTQ_PAINT_BOLD      1
// The colour values are indexes into gStlPaintColors, unlike the two ZTQ_PAINT_ values above,
// which are put into the escape sequence as numbers.
#define ZTQ_COLOR_YELLOW    6
#define ZTQ_COLOR_BOLD_YELLOW 7

/* ------------------------------------------------------------------ spool */

static void ztqCloseSpoolFile()
{
    // A stack of its own, since the outcome of the close is not passed on to the caller.
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( gZtqSpoolOn == STL_TRUE )
    {
        // The path and the flag are cleared before the close, so the tool counts as not spooling
        // whatever the close returns.
        gZtqSpoolFilePath[0] = '\0';
        gZtqSpoolOn = STL_FALSE;
        STL_IGNORE( stlCloseFile( &gZtqSpoolFileHandle, &sErrorStack ) );
    }
}

// Replaces gSpoolBuffer without releasing what it held, so ztqFreeSpoolBuffer has to run first, as
// it does in ztqWriteSpool. On failure both the pointer and the size stay as they were.
stlStatus ztqAllocSpoolBuffer( stlInt64 aSize, stlErrorStack * aErrorStack )
{
    void * sBuffer = NULL;

    STL_TRY( stlAllocHeap( &sBuffer, (stlUInt64)aSize, aErrorStack ) == STL_SUCCESS );
    gSpoolBuffer = (stlChar *)sBuffer;
    gSpoolBufferSize = aSize;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Leaves NULL and 0 behind, so a second call does nothing and the next spool write allocates
// afresh.
void ztqFreeSpoolBuffer()
{
    if( gSpoolBuffer != NULL )
    {
        stlFreeHeap( gSpoolBuffer );
        gSpoolBuffer = NULL;
    }
    gSpoolBufferSize = 0;
}

/*
 * Formats one text into the spool buffer (grown to the next multiple of
 * 8192 above the text's length) and writes it.  A failure ends spooling
 * with a message; the command that printed goes on.
 */
static void ztqWriteSpool( const stlChar * aFormat, va_list aArgs )
{
    stlErrorStack sErrorStack;
    stlInt64      sLength;
    stlBool       sTaken = STL_FALSE;
    va_list       sArgs;
    stlInt16      sIterator;
    stlErrorData* sErrorData;
    stlChar       sMessage[STL_MAX_ERROR_MESSAGE + STL_MAX_ERROR_DETAIL + 64];

    STL_INIT_ERROR_STACK( &sErrorStack );
    ztqFlushOutput();

    // Measuring and formatting both walk the arguments, and a va_list that was walked can't be
    // used again, so each pass takes its own copy.
    va_copy( sArgs, aArgs );
    sLength = stlGetVprintfBufferSize( aFormat, sArgs );
    va_end( sArgs );

    // A length equal to the buffer size grows the buffer too, since the terminating zero needs a
    // byte. A length of 8192 gives 8192 / 8192 + 1 = 2 units, 16384 bytes, while 8191 gives one
    // unit.
    if( sLength >= gSpoolBufferSize )
    {
        // The old contents are not needed, so the block goes before the larger one is taken. If
        // that allocation fails, the pointer is NULL and the size 0, which still agree.
        ztqFreeSpoolBuffer();
        STL_TRY( ztqAllocSpoolBuffer( ( sLength / ZTQ_SPOOL_BUFFER_UNIT + 1 ) * ZTQ_SPOOL_BUFFER_UNIT,
                                      &sErrorStack ) == STL_SUCCESS );
        // Remembers that this call took the block, so that the failure path below gives it back.
        sTaken = STL_TRUE;
    }

    va_copy( sArgs, aArgs );
    sLength = stlVsnprintf( gSpoolBuffer, (stlSize)gSpoolBufferSize, aFormat, sArgs );
    va_end( sArgs );

    STL_TRY( stlWriteFile( &gZtqSpoolFileHandle,
                           gSpoolBuffer,
                           (stlSize)sLength,
                           NULL,
                           &sErrorStack ) == STL_SUCCESS );
    return;

    STL_FINISH;

    // Spooling must be off before the messages are printed: ztqPaintf tests gZtqSpoolOn and would
    // otherwise come back into this function with a file that has just failed.
    ztqCloseSpoolFile();
    sErrorData = stlGetFirstErrorData( &sErrorStack, &sIterator );
    while( sErrorData != NULL )
    {
        STL_IGNORE( stlMakeErrorMessage( sMessage, STL_SIZEOF( sMessage ), sErrorData, gZtqPrintErrorLevel ) );
        STL_IGNORE( ztqPaintf( &gZtqErrorPaintAttr, "%s\n", sMessage ) );
        sErrorData = stlGetNextErrorData( &sErrorStack, &sIterator );
    }
    STL_IGNORE( ztqPaintf( &gZtqErrorPaintAttr, "current spooling terminated abnormally\n" ) );
    if( sTaken == STL_TRUE )
    {
        ztqFreeSpoolBuffer();
    }
}

static void ztqSpoolPrint( const stlChar * aFormat, ... )
{
    va_list sArgs;

    va_start( sArgs, aFormat );
    ztqWriteSpool( aFormat, sArgs );
    va_end( sArgs );
}

// Ends the current spool before trying the new file, so a failed open leaves the tool with no
// spool at all rather than with the old one.
stlStatus ztqSpoolBegin( const stlChar * aPath, stlInt32 aMode, stlErrorStack * aErrorStack )
{
    stlInt32 sFlags = STL_FOPEN_WRITE | STL_FOPEN_CREATE;
    stlFile  sFile;

    ztqCloseSpoolFile();

    switch( aMode )
    {
        case ZTQ_SPOOL_MODE_CREATE:
            sFlags |= STL_FOPEN_EXCL;
            break;
        case ZTQ_SPOOL_MODE_REPLACE:
            sFlags |= STL_FOPEN_TRUNCATE;
            break;
        // Of the modes the command table sends here, append is the one left for this branch.
        default:
            sFlags |= STL_FOPEN_APPEND;
            break;
    }

    STL_TRY( stlOpenFile( &sFile, aPath, sFlags, STL_FPERM_OS_DEFAULT, aErrorStack ) == STL_SUCCESS );

    // The shared state is filled from the local handle after the open has succeeded, and the flag
    // that lets writers use it is set last.
    gZtqSpoolFileHandle = sFile;
    STL_IGNORE( stlStrncpy( gZtqSpoolFilePath, aPath, STL_SIZEOF( gZtqSpoolFilePath ) ) );
    gZtqSpoolOn = STL_TRUE;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Ignores its arguments, which are there to match ztqSpoolCmdFunc. Ending a spool that is not on
// is no error.
stlStatus ztqSpoolEnd( const stlChar * aPath, stlInt32 aMode, stlErrorStack * aErrorStack )
{
    (void)aPath;
    (void)aMode;
    (void)aErrorStack;
    ztqCloseSpoolFile();
    return STL_SUCCESS;
}

// Reports through ztqPrintf, so while spooling is on the status line itself lands in the spool
// file as well.
stlStatus ztqSpoolStatus( const stlChar * aPath, stlInt32 aMode, stlErrorStack * aErrorStack )
{
    (void)aPath;
    (void)aMode;
    (void)aErrorStack;
    if( gZtqSpoolOn == STL_TRUE )
    {
        STL_IGNORE( ztqPrintf( "currently spooling to %s\n", gZtqSpoolFilePath ) );
    }
    else
    {
        STL_IGNORE( ztqPrintf( "not spooling currently\n" ) );
    }
    return STL_SUCCESS;
}

stlStatus ztqSpoolCommand( const stlChar * aPath, stlInt32 aMode, stlErrorStack * aErrorStack )
{
    // The mode is used as an array index right after this, so callers must pass one of the values
    // 0 to 4.
    STL_ASSERT( ( aMode >= 0 ) && ( aMode < ZTQ_SPOOL_MODE_MAX ) );
    return gZtqSpoolCmdFunc[aMode]( aPath, aMode, aErrorStack );
}

/* ----------------------------------------------------------------- output */

static stlChar  gZtqOutputBuffer[ZTQ_OUTPUT_BUFFER_SIZE];
// Bytes waiting in gZtqOutputBuffer, from 0 up to the full buffer size. The buffer is not
// zero-terminated; this count is what marks its end.
static stlInt64 gZtqOutputLength = 0;


static void ztqWriteStdout( const stlChar * aBytes, stlInt64 aCount )
{
    stlFile sFile;

    /* As with the layer's printf, a failed write is not reported. */
    if( stlOpenStdoutFile( &sFile, NULL ) == STL_SUCCESS )
    {
        STL_IGNORE( stlWriteFile( &sFile, aBytes, (stlSize)aCount, NULL, NULL ) );
    }
}

void ztqFlushOutput()
{
    if( gZtqOutputLength > 0 )
    {
        ztqWriteStdout( gZtqOutputBuffer, gZtqOutputLength );
        gZtqOutputLength = 0;
    }
}

// Keeps the byte order whatever the sizes. With 65000 bytes pending, 536 are free, so a piece of
// 1000 first sends out the pending bytes and then starts the buffer again.
static void ztqPutOutput( const stlChar * aBytes, stlInt64 aCount )
{
    if( aCount > ZTQ_OUTPUT_BUFFER_SIZE - gZtqOutputLength )
    {
        ztqFlushOutput();
    }
    // A piece as large as the whole buffer is written directly. The test above has emptied the
    // buffer by then, so nothing older is overtaken.
    if( aCount >= ZTQ_OUTPUT_BUFFER_SIZE )
    {
        ztqWriteStdout( aBytes, aCount );
        return;
    }
    stlMemmove( gZtqOutputBuffer + gZtqOutputLength, aBytes, (stlSize)aCount );
    gZtqOutputLength += aCount;
}

/* The first output of a command is preceded by one empty line. */
static void ztqPrintLeadingLine()
{
    if( gZtqPrintTryCount == 0 )
    {
        ztqPutOutput( "\n", 1 );
        // The spool gets the same empty line, so that the file reads like the screen.
        if( gZtqSpoolOn == STL_TRUE )
        {
            ztqSpoolPrint( "\n" );
        }
    }
    gZtqPrintTryCount++;
}

/*
 * Gathers a text with the same sequences around it that stlPaintf writes.
 * The spool may be the very file standard output goes to, so what is
 * pending is written before the spool is.
 */
void ztqPaintText( const stlPaintAttr * aPaintAttr, const stlChar * aText )
{
    stlChar sCode[32];
    stlInt32 sLength;

    // In silent mode the text goes neither to the screen nor to the spool, and the count of
    // printed texts stays unchanged.
    if( gZtqSilent == STL_TRUE )
    {
        return;
    }

    ztqPrintLeadingLine();

    if( aPaintAttr != NULL )
    {
        // The attribute is written as a number: 7 becomes ESC [7m, which is reverse video. Zero
        // stands for no attribute and writes nothing.
        if( aPaintAttr->mAttr != 0 )
        {
            sLength = stlSnprintf( sCode, STL_SIZEOF( sCode ), "\033[%dm", aPaintAttr->mAttr );
            ztqPutOutput( sCode, sLength );
        }
        // The foreground is looked up in a table, so a value outside its bounds has to be passed
        // over here.
        if( ( aPaintAttr->mForeColor >= 0 ) && ( aPaintAttr->mForeColor < STL_PAINT_COLOR_COUNT ) )
        {
            ztqPutOutput( gStlPaintColors[aPaintAttr->mForeColor],
                          (stlInt64)stlStrlen( gStlPaintColors[aPaintAttr->mForeColor] ) );
        }
        if( aPaintAttr->mBackColor != 0 )
        {
            sLength = stlSnprintf( sCode, STL_SIZEOF( sCode ), "\033[%dm", aPaintAttr->mBackColor );
            ztqPutOutput( sCode, sLength );
        }
    }

    ztqPutOutput( aText, (stlInt64)stlStrlen( aText ) );

    if( ( aPaintAttr != NULL ) &&
        ( ( aPaintAttr->mAttr != 0 ) ||
          ( aPaintAttr->mForeColor != STL_PAINT_COLOR_NONE ) ||
          ( aPaintAttr->mBackColor != 0 ) ) )
    {
        // Sent when one of the three parts was set, so that the paint does not run on into later
        // text. The 4 counts ESC, the bracket, the digit and the letter.
        ztqPutOutput( "\033[0m", 4 );
    }

    if( gZtqSpoolOn == STL_TRUE )
    {
        // The file receives the bare text without the escape sequences. Passing it through "%s"
        // keeps a percent sign in the data from being read as a format.
        ztqSpoolPrint( "%s", aText );
    }
}

void ztqEscapeDisplayName( const stlChar * aName, stlChar * aShown, stlSize aSize )
{
    const stlUInt8 * sName = (const stlUInt8 *)aName;
    stlSize          sTo   = 0;
    stlSize          sFrom = 0;
    stlSize          sTake;
    stlBool          sControl;
    /* in UHC and GB18030 those two bytes are an ordinary character */
    stlBool          sUtf8C1 = ( ( gZtqCharacterSet != DTL_UHC ) && ( gZtqCharacterSet != DTL_GB18030 ) ) ?
        STL_TRUE : STL_FALSE;

    STL_ASSERT( aSize > 0 );

    // Reading sName[sFrom + 1] below stays within the name: it happens after a C2 byte, so the
    // next byte is at worst the terminating zero, which fails the range test.
    while( sName[sFrom] != '\0' )
    {
        /* U+0080..U+009F, the C1 controls, are the two bytes C2 80..C2 9F */
        sTake    = ( ( sUtf8C1 == STL_TRUE ) &&
                     ( sName[sFrom] == 0xC2 ) && ( sName[sFrom + 1] >= 0x80 ) && ( sName[sFrom + 1] <= 0x9F ) ) ?
            2 : 1;
        sControl = ( ( sTake == 2 ) || ( sName[sFrom] < 0x20 ) || ( sName[sFrom] == 0x7F ) ) ? STL_TRUE : STL_FALSE;

        // Using >= keeps one byte for the terminating zero. With aSize 5 an escape of 4 characters
        // fits at sTo 0, since 4 is less than 5, but not at sTo 1.
        if( sTo + ( ( sControl == STL_TRUE ) ? 4 * sTake : 1 ) >= aSize )
        {
            break;
        }

        // A two-byte control comes out as two escapes, C2 85 as \xc2\x85. The room for both was
        // tested together, so neither is written without the other.
        for( ; sTake > 0; sTake--, sFrom++ )
        {
            if( sControl == STL_TRUE )
            {
                sTo += (stlSize)stlSnprintf( aShown + sTo, aSize - sTo, "\\x%02x", sName[sFrom] );
            }
            else
            {
                aShown[sTo++] = (stlChar)sName[sFrom];
            }
        }
    }

    aShown[sTo] = '\0';

    if( sName[sFrom] != '\0' )
    {
        // Errors met while trimming stay on this local stack, as the function has no way to report
        // them.
        stlErrorStack sErrors;

        /* cut by the room: a character the cut split is left out whole */
        STL_INIT_ERROR_STACK( &sErrors );
        sTo = (stlSize)ztqTrimPartialCharacter( aShown, (stlInt64)sTo, &sErrors );
        aShown[sTo] = '\0';
    }
}

// Common path of ztqPrintf and ztqPaintf. The arguments are used twice, once on the screen and
// once in the spool, so the screen pass works on a copy.
static stlInt32 ztqVpaintf( const stlPaintAttr * aPaintAttr, const stlChar * aFormat, va_list aArgs )
{
    stlInt32 sLength;
    va_list  sArgs;

    if( gZtqSilent == STL_TRUE )
    {
        // Rows gathered earlier still go out although this text is dropped.
        ztqFlushOutput();
        return 0;
    }

    // The leading line is put into the buffer, so it has to come before the flush; the flush in
    // turn must come before stlVpaintf, which does not use the buffer.
    ztqPrintLeadingLine();
    ztqFlushOutput();

    va_copy( sArgs, aArgs );
    sLength = stlVpaintf( aPaintAttr, aFormat, sArgs );
    va_end( sArgs );

    if( gZtqSpoolOn == STL_TRUE )
    {
        ztqWriteSpool( aFormat, aArgs );
    }
    return sLength;
}

stlInt32 ztqPrintf( const stlChar * aFormat, ... )
{
    stlInt32 sLength;
    va_list  sArgs;

    va_start( sArgs, aFormat );
    sLength = ztqVpaintf( NULL, aFormat, sArgs );
    va_end( sArgs );
    return sLength;
}

stlInt32 ztqPaintf( const stlPaintAttr * aPaintAttr, const stlChar * aFormat, ... )
{
    stlInt32 sLength;
    va_list  sArgs;

    va_start( sArgs, aFormat );
    sLength = ztqVpaintf( aPaintAttr, aFormat, sArgs );
    va_end( sArgs );
    return sLength;
}

// Prints in silent mode too, and leaves gZtqPrintTryCount alone, so an echoed line does not use up
// the empty line before a command's first output.
stlInt32 ztqEchoPrintf( const stlChar * aFormat, ... )
{
    stlInt32 sLength;
    va_list  sArgs;

    ztqFlushOutput();
    va_start( sArgs, aFormat );
    sLength = stlVprintf( aFormat, sArgs );
    va_end( sArgs );

    if( gZtqSpoolOn == STL_TRUE )
    {
        va_start( sArgs, aFormat );
        ztqWriteSpool( aFormat, sArgs );
        va_end( sArgs );
    }
    return sLength;
}

// Writes to the spool alone and returns 0 whether or not anything was written. Pending rows are
// flushed even with the spool off.
stlInt32 ztqWriteSpoolPrintf( const stlChar * aFormat, ... )
{
    va_list sArgs;

    ztqFlushOutput();
    if( gZtqSpoolOn == STL_TRUE )
    {
        va_start( sArgs, aFormat );
        ztqWriteSpool( aFormat, sArgs );
        va_end( sArgs );
    }
    return 0;
}

/* ------------------------------------------------------------------ errors */

/* How an entry of the error stack begins: an error, or a warning of an operation that went on. */
#define ZTQ_ERROR_LINE_PREFIX    "ERR-"
#define ZTQ_WARNING_LINE_PREFIX  "WARN-"

void ztqPrintErrorStack( stlErrorStack * aErrorStack )
{
    stlChar      sMessage[STL_MAX_ERROR_MESSAGE + STL_MAX_ERROR_DETAIL + 64];
    stlErrorData sData;
    stlInt32     i;

    /* Newest first. */
    for( i = aErrorStack->mTop; i >= 0; i-- )
    {
        /* a detail that quotes a connect line shows it as its echo does */
        sData = aErrorStack->mErrorData[i];
        // sData is a copy of the entry, and it is this copy that gets masked and then formatted.
        ztqMaskConnectText( sData.mDetailErrorMessage );
        STL_IGNORE( stlMakeErrorMessage( sMessage,
                                         STL_SIZEOF( sMessage ),
                                         &sData,
                                         gZtqPrintErrorLevel ) );
        /* a warning is not an error: a script that looks for "ERR-" lines must not stop on it */
        if( ( sData.mErrorLevel == STL_ERROR_LEVEL_WARNING ) &&
            ( stlStrncmp( sMessage, ZTQ_ERROR_LINE_PREFIX, stlStrlen( ZTQ_ERROR_LINE_PREFIX ) ) == 0 ) )
        {
            // Steps over the four characters of "ERR-" and puts "WARN-" in their place, so "ERR-x"
            // is shown as "WARN-x".
            STL_IGNORE( ztqPaintf( &gZtqErrorPaintAttr, ZTQ_WARNING_LINE_PREFIX "%s\n",
                                   sMessage + stlStrlen( ZTQ_ERROR_LINE_PREFIX ) ) );
            continue;
        }
        STL_IGNORE( ztqPaintf( &gZtqErrorPaintAttr, "%s\n", sMessage ) );
    }
}

void ztqPrintErrorCallstack( stlErrorStack * aErrorStack )
{
    stlChar  sCallstack[1024];
    stlInt32 i;

    for( i = 0; i <= aErrorStack->mTop; i++ )
    {
        sCallstack[0] = '\0';
        stlPrintFirstErrorCallstackToStr( aErrorStack, sCallstack, STL_SIZEOF( sCallstack ) );
        STL_IGNORE( ztqPaintf( &gZtqErrorPaintAttr, "%s", sCallstack ) );
    }
}

/* ------------------------------------------------------------------ colour */

void ztqEnableColoredText()
{
    gZtqRowPaintAttr[0] = stlPaintAttr{ 0, STL_PAINT_COLOR_NONE, 0 };
    gZtqRowPaintAttr[1] = stlPaintAttr{ ZTQ_PAINT_REVERSE, ZTQ_COLOR_YELLOW, 0 };
    gZtqHeaderPaintAttr = stlPaintAttr{ ZTQ_PAINT_BOLD, STL_PAINT_COLOR_NONE, 0 };
    gZtqErrorPaintAttr  = stlPaintAttr{ 0, ZTQ_COLOR_BOLD_YELLOW, 0 };
}

void ztqDisableColoredText()
{
    // With all parts unset, ztqPaintText leaves out the closing reset as well.
    gZtqRowPaintAttr[0] = stlPaintAttr{ 0, STL_PAINT_COLOR_NONE, 0 };
    gZtqRowPaintAttr[1] = stlPaintAttr{ 0, STL_PAINT_COLOR_NONE, 0 };
    gZtqHeaderPaintAttr = stlPaintAttr{ 0, STL_PAINT_COLOR_NONE, 0 };
    gZtqErrorPaintAttr  = stlPaintAttr{ 0, STL_PAINT_COLOR_NONE, 0 };
}

/* -------------------------------------------------------------------- help */

void ztqPrintCommandHelp()
{
    static const stlChar * const sHelpLines[] =
    {
        "\\help                     \n",
        "\\q[uit]                   \n",
        "\\i[mport] {'FILE'}               Import SQL \n",
        "\\ed[it] [{'FILE'|[HISTORY] num}] Edit SQL statement  \n",
        "\\\\                               Executes the most recent history entry \n",
        "\\{n}                             Executes n'th history entry \n",
        "\\hi[story]                       Show history entries \n",
        "\\desc     {[schema.]table_name}  Show table description \n",
        "\\idesc    {[schema.]index_name}  Show index description \n",
        "\\spo[ol]  ['filename' | OFF]     Stores query results in a file \n",
        "\\ho[st]   [command]              Executes an operating system command \n",
        "\\set vertical     {ON|OFF} \n",
        "\\set time         {ON|OFF} \n",
        "\\set timing       {ON|OFF} \n",
        "\\set color        {ON|OFF} \n",
        "\\set error        {ON|OFF} \n",
        "\\set autocommit   {ON|OFF} \n",
        "\\set autotrace    {ON|TRACEONLY|OFF} \n",
        "\\set serveroutput {ON|OFF} \n",
        "\\set linesize     {n}      0 < n <= 10000\n",
        "\\set pagesize     {n}      0 < n <= 10000\n",
        "\\set colsize      {n}      0 < n <= 104857600\n",
        "\\set numsize      {n}      0 < n <= 50\n",
        "\\set ddlsize      {n}      0 < n <= 10485760\n",
        "\\set history      {n}      n <= 100000 ( if n < 0, clear history buffer ) \n",
        "\\var             {host_var_name} {INTEGER|BIGINT|VARCHAR(n)} \n",
        "\\exec            [{:host_var_name} := {constant}] \n",
        "\\exec sql        {sql string}                   \n",
        "\\prepare sql     {sql string}                   \n",
        "\\dynamic sql     {:host_var_name}               \n",
        "\\alloc           {stmt_name}                    \n",
        "\\use             {stmt_name} PREPARE SQL {sql string} \n",
        "\\use             {stmt_name} EXEC SQL {sql string} \n",
        "\\use             {stmt_name} EXEC               \n",
        "\\free            {stmt_name}                    \n",
        "\\explain plan    [{ON|ONLY}] {sql string}       \n",
        "\\print           [{host_var_name}]              \n",
        "\\ddl_cluster                        \n",
        "\\ddl_db                             \n",
        "\\ddl_tablespace    {name}           \n",
        "\\ddl_profile       {name}           \n",
        "\\ddl_auth          {name}           \n",
        "\\ddl_schema        {name}           \n",
        "\\ddl_table         {[schema.]name}  \n",
        "\\ddl_constraint    {[schema.]name}  \n",
        "\\ddl_index         {[schema.]name}  \n",
        "\\ddl_view          {[schema.]name}  \n",
        "\\ddl_sequence      {[schema.]name}  \n",
        "\\ddl_synonym       {[schema.]name}  \n",
        "\\ddl_public_synonym {name}           \n",
        "\\ddl_procedure     {[schema.]name}  \n",
        "\\startup         {[nomount|mount|open]}                   \n",
        "\\shutdown        {[abort|immediate|transactional|normal]} \n",
        "\\cstartup        {[nomount|mount|open]}                   \n",
        "\\cshutdown       {[abort|immediate|transactional|normal]} \n",
        "\\connect         userid password [as {sysdba|admin}]      \n"
    };
    stlInt32 i;

    // The count comes from the array itself, so a line added to the table is printed without a
    // change here. Each entry brings its own line end.
    for( i = 0; i < (stlInt32)( sizeof( sHelpLines ) / sizeof( sHelpLines[0] ) ); i++ )
    {
        STL_IGNORE( ztqPrintf( "%s", sHelpLines[i] ) );
    }
}
