/*
 * ztqCommandLoop.cpp: the command loop over one input stream, and the two
 * runners it hands complete commands to.
 */
#include <ztqDef.h>
#include <ztqCommandLoop.h>
#include <ztqCmdParser.h>
#include <ztqCommand.h>
#include <ztqDisplay.h>
#include <ztqExecute.h>
#include <ztqQueryHistory.h>
#include <ztqRecognize.h>
#include <ztqSqlParser.h>

stlBool          gZtqExitProgram = STL_FALSE;
stlBool          gZtqFinish      = STL_FALSE;
stlBool          gIsProcedualSql = STL_FALSE;
stlInt32         gZtqLineNo      = 1;
stlLineReader  * gZtqStdinReader = NULL;

/* Trailing blanks, then one ";", then leading blanks (the text moves to the front). */
static void ztqTrimCommand( stlChar * aText )
{
    stlInt64  sLength = stlStrlen( aText );
    stlChar * sStart  = aText;

    while( ( sLength > 0 ) && ( stlIsAsciiBlank( aText[sLength - 1] ) == STL_TRUE ) )
    {
        aText[--sLength] = '\0';
    }
    if( ( sLength > 0 ) && ( aText[sLength - 1] == ';' ) )
    {
        aText[--sLength] = '\0';
    }
    while( ( *sStart != '\0' ) && ( stlIsAsciiBlank( *sStart ) == STL_TRUE ) )
    {
        sStart++;
    }
    if( sStart != aText )
    {
        stlMemmove( aText, sStart, stlStrlen( sStart ) + 1 );
    }
}

/*
 * Trims the text in place and parses it; a syntax error quotes the
 * command with a connect's passwords hidden.
 */
static stlStatus ztqParseCommand( stlChar       * aCmdStr,
                                  ztqCmdTree   ** aTree,
                                  stlRegionMem  * aAllocator,
                                  stlErrorStack * aErrorStack )
{
    *aTree = NULL;

    ztqTrimCommand( aCmdStr );

    if( ztqCmdParseIt( aCmdStr, aAllocator, aTree, aErrorStack ) != STL_SUCCESS )
    {
        if( stlGetErrorStackDepth( aErrorStack ) > 0 )
        {
            ztqMaskConnectText( stlGetLastErrorData( aErrorStack )->mDetailErrorMessage );
        }
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

/* 40044 with the command as its detail, a connect's passwords hidden on every line it spans. */
static void ztqPushNoConnection( const stlChar * aText, stlErrorStack * aErrorStack )
{
    stlChar sDetail[STL_MAX_ERROR_DETAIL];

    STL_IGNORE( stlStrncpy( sDetail, aText, STL_SIZEOF( sDetail ) ) );
    ztqMaskConnectCommand( sDetail );
    stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_CONNECTION_NOT_EXIST, sDetail, aErrorStack );
    stlMemset( sDetail, 0, STL_SIZEOF( sDetail ) );
}

/* Runs a parsed tool command: its handler, when the connection allows it. */
static stlStatus ztqRunCommandTree( ztqCmdTree    * aTree,
                                    stlChar       * aCmdStr,
                                    stlRegionMem  * aAllocator,
                                    stlErrorStack * aErrorStack )
{
    stlInt32 sCommandId;

    if( (void *)aTree == ZTQ_EMPTY_TREE )
    {
        return STL_SUCCESS;
    }
    STL_ASSERT( aTree != NULL );

    sCommandId = *(stlInt32 *)aTree;

    STL_TRY_THROW( ( gZtqConnectionEstablished == STL_TRUE ) ||
                   ( ztqIsCommandAllowedWithoutConnection( sCommandId ) == STL_TRUE ),
                   RAMP_ERR_NO_CONNECTION );

    STL_ASSERT( ( sCommandId >= 0 ) && ( sCommandId < ZTQ_CMD_TYPE_MAX ) );
    STL_TRY_THROW( gZtqCmdFuncs[sCommandId] != NULL, RAMP_ERR_NOT_SUPPORTED );

    return gZtqCmdFuncs[sCommandId]( aTree, aCmdStr, aAllocator, aErrorStack );

    STL_CATCH( RAMP_ERR_NO_CONNECTION )
    {
        ztqPushNoConnection( aCmdStr, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_NOT_SUPPORTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_NOT_SUPPORTED_FEATURE, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqProcessCommand( stlChar       * aCmdStr,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack )
{
    ztqCmdTree * sTree = NULL;

    STL_TRY( ztqParseCommand( aCmdStr, &sTree, aAllocator, aErrorStack ) == STL_SUCCESS );

    return ztqRunCommandTree( sTree, aCmdStr, aAllocator, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqProcessSql( stlChar       * aSqlString,
                         stlRegionMem  * aAllocator,
                         stlBool         aPrint,
                         stlChar         aTerminator,
                         stlErrorStack * aErrorStack )
{
    ztqSqlTree * sTree = NULL;
    stlInt64     sEnd;
    stlInt32     sKind;

    sEnd = stlStrlen( aSqlString );
    while( ( sEnd > 0 ) && ( stlIsAsciiBlank( aSqlString[sEnd - 1] ) == STL_TRUE ) )
    {
        sEnd--;
    }
    if( ( sEnd > 0 ) && ( aSqlString[sEnd - 1] == aTerminator ) )
    {
        aSqlString[sEnd - 1] = '\0';
    }

    STL_TRY( ztqSqlParseIt( aSqlString, aAllocator, &sTree, aErrorStack ) == STL_SUCCESS );

    if( (void *)sTree == ZTQ_EMPTY_TREE )
    {
        return STL_SUCCESS;
    }
    STL_ASSERT( sTree != NULL );

    STL_TRY_THROW( gZtqConnectionEstablished == STL_TRUE, RAMP_ERR_NO_CONNECTION );

    /* a plain COMMIT or ROLLBACK is of the transaction kind; everything else executes */
    sKind = *(stlInt32 *)sTree;
    STL_ASSERT( ( sKind == ZTQ_SQL_KIND_EXECUTE ) || ( sKind == ZTQ_SQL_KIND_TRANSACTION ) );

    return ztqDirectExecuteSql( aSqlString, aAllocator, sTree, aPrint, aErrorStack );

    STL_CATCH( RAMP_ERR_NO_CONNECTION )
    {
        ztqPushNoConnection( aSqlString, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqProcessSqlText( stlChar       * aSqlString,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack )
{
    stlBool   sCallerPsm = gIsProcedualSql;
    stlStatus sStatus;

    gIsProcedualSql = ztqIsProcedualSql( aSqlString );
    sStatus = ztqProcessSql( aSqlString, aAllocator, STL_TRUE, ( gIsProcedualSql == STL_TRUE ) ? '/' : ';',
                             aErrorStack );
    gIsProcedualSql = sCallerPsm;

    return sStatus;
}

/*
 * Command loop
 */

void ztqResetScanState( ztqScanState * aState )
{
    aState->mQuote       = ZTQ_SCAN_NORMAL;
    aState->mOpened      = ZTQ_SCAN_NORMAL;
    aState->mSemicolon   = STL_FALSE;
    aState->mCommentLine = 0;
    aState->mHintLine    = 0;
    aState->mInHint      = STL_FALSE;
    aState->mPosition    = 0;
    stlMemset( &aState->mPiece, 0, STL_SIZEOF( aState->mPiece ) );
}

/* The loop's state for the scanner rule that a comment, string or name matched. */
static stlInt32 ztqScanStateOfRule( stlInt32 aRule )
{
    switch( aRule )
    {
        case ZTQ_SQL_PIECE_DASH_COMMENT:
        case ZTQ_SQL_PIECE_SLASH_COMMENT:
            return ZTQ_SCAN_LINE_COMMENT;
        case ZTQ_SQL_PIECE_BLOCK_COMMENT:
            return ZTQ_SCAN_BLOCK_COMMENT;
        case ZTQ_SQL_PIECE_STRING:
            return ZTQ_SCAN_SINGLE_QUOTE;
        case ZTQ_SQL_PIECE_QUOTED_NAME:
            return ZTQ_SCAN_DOUBLE_QUOTE;
        default:
            return ZTQ_SCAN_NORMAL;
    }
}

stlBool ztqScanCommandText( const stlChar * aText, stlInt32 aLineNo, ztqScanState * aState, stlBool aToEnd )
{
    stlBool  sSemicolon = STL_FALSE;
    stlInt32 sWasOpen;
    stlInt32 sStarted;

    while( aText[aState->mPosition] != '\0' )
    {
        sWasOpen = aState->mPiece.mOpen;
        ztqSqlReadPiece( aText + aState->mPosition, &aState->mPiece );

        if( aState->mPiece.mOpen != 0 )
        {
            sStarted = ztqScanStateOfRule( aState->mPiece.mOpen );
            if( ( sStarted != ZTQ_SCAN_NORMAL ) && ( aState->mPiece.mOpen != sWasOpen ) )
            {
                aState->mCommentLine = aLineNo;
                if( aState->mInHint == STL_FALSE )
                {
                    aState->mOpened = sStarted;
                }
            }
            aState->mQuote = ( aState->mInHint == STL_TRUE ) ? ZTQ_SCAN_BLOCK_COMMENT : sStarted;
            return sSemicolon;
        }

        if( aState->mInHint == STL_TRUE )
        {
            /* a hint holds no statement end; its strings and comments were read whole */
            if( aState->mPiece.mToken == ZTQ_TOKEN_HINT_END )
            {
                aState->mInHint = STL_FALSE;
            }
        }
        else if( aState->mPiece.mToken == ZTQ_TOKEN_HINT_BEGIN )
        {
            aState->mInHint   = STL_TRUE;
            aState->mHintLine = aLineNo;
            aState->mOpened   = ZTQ_SCAN_BLOCK_COMMENT;
        }
        else if( aState->mPiece.mToken == ZTQ_TOKEN_SEMICOLON )
        {
            sSemicolon = STL_TRUE;
        }
        else
        {
            sStarted = ztqScanStateOfRule( aState->mPiece.mRule );
            if( sStarted != ZTQ_SCAN_NORMAL )
            {
                aState->mOpened = sStarted;
            }
        }

        aState->mPosition += aState->mPiece.mLength;
        stlMemset( &aState->mPiece, 0, STL_SIZEOF( aState->mPiece ) );

        if( ( sSemicolon == STL_TRUE ) && ( aToEnd == STL_FALSE ) )
        {
            break;
        }
    }

    aState->mQuote = ( aState->mInHint == STL_TRUE ) ? ZTQ_SCAN_BLOCK_COMMENT : ZTQ_SCAN_NORMAL;
    return sSemicolon;
}

/* Blanks only, or nothing at all. */
static stlBool ztqIsBlankText( const stlChar * aText )
{
    const stlChar * sCursor;

    for( sCursor = aText; *sCursor != '\0'; sCursor++ )
    {
        if( stlIsAsciiBlank( *sCursor ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

/* What a scanned line of a PSM block does to the "/" rule. */
static void ztqApplyPsmRules( ztqScanState * aState, stlBool aSemicolon, const stlChar * aLine )
{
    if( aSemicolon == STL_TRUE )
    {
        aState->mSemicolon = STL_TRUE;
        /* a quote or comment left open after the ";" still counts */
        if( aState->mQuote == ZTQ_SCAN_NORMAL )
        {
            aState->mOpened = ZTQ_SCAN_NORMAL;
        }
    }
    else if( aState->mSemicolon == STL_TRUE )
    {
        if( aState->mOpened == ZTQ_SCAN_NORMAL )
        {
            if( ztqIsBlankText( aLine ) == STL_FALSE )
            {
                aState->mSemicolon = STL_FALSE;
            }
        }
        else if( aState->mQuote == ZTQ_SCAN_NORMAL )
        {
            aState->mOpened = ZTQ_SCAN_NORMAL;
        }
    }
    else if( ( aState->mOpened != ZTQ_SCAN_NORMAL ) && ( aState->mQuote == ZTQ_SCAN_NORMAL ) )
    {
        aState->mOpened = ZTQ_SCAN_NORMAL;
    }
}

/*
 * A line of blanks, or of comments that close on it: shown and skipped.
 * aInLineComment tells whether it ends inside a "--" comment.  Only "--"
 * and block comments (a hint among them) make such a line; a line that
 * opens with "//" starts a command, whose reading then skips the comment.
 */
static stlBool ztqIsSkipLine( const stlChar * aLine, stlBool * aInLineComment )
{
    const stlChar * sCursor = aLine;

    *aInLineComment = STL_FALSE;

    if( ztqIsBlankText( aLine ) == STL_TRUE )
    {
        return STL_TRUE;
    }

    while( STL_TRUE )
    {
        while( ( *sCursor == ' ' ) || ( *sCursor == '\t' ) || ( *sCursor == '\v' ) || ( *sCursor == '\f' ) )
        {
            sCursor++;
        }

        if( ( *sCursor == '\n' ) || ( *sCursor == '\r' ) )
        {
            return STL_TRUE;
        }
        if( ( sCursor[0] == '-' ) && ( sCursor[1] == '-' ) )
        {
            *aInLineComment = STL_TRUE;
            return STL_TRUE;
        }
        if( ( sCursor[0] == '/' ) && ( sCursor[1] == '*' ) )
        {
            sCursor = (stlChar *)ztqSqlFindCommentEnd( sCursor + 2 );
            if( sCursor == NULL )
            {
                return STL_FALSE;
            }
            sCursor += 2;
            continue;
        }

        return STL_FALSE;
    }
}

/* Whether a whole text holds anything but blanks and comments, as the classifier reads it. */
static stlBool ztqHoldsWords( const stlChar * aText )
{
    ztqSqlPiece sPiece;
    stlInt64    sPosition = 0;

    while( aText[sPosition] != '\0' )
    {
        stlMemset( &sPiece, 0, STL_SIZEOF( sPiece ) );
        ztqSqlReadPiece( aText + sPosition, &sPiece );
        if( sPiece.mOpen != 0 )
        {
            /* a comment that the end of the text ends holds nothing */
            return ( ( sPiece.mOpen == ZTQ_SQL_PIECE_DASH_COMMENT ) ||
                     ( sPiece.mOpen == ZTQ_SQL_PIECE_SLASH_COMMENT ) ) ? STL_FALSE : STL_TRUE;
        }
        if( sPiece.mToken != ZTQ_SQL_PIECE_SKIPPED )
        {
            return STL_TRUE;
        }
        sPosition += sPiece.mLength;
    }
    return STL_FALSE;
}

/* Echo of a line read: on the terminal with echo on, else only into the spool file. */
static void ztqShowLine( const stlChar * aLine, stlBool aEcho )
{
    stlChar sMasked[ZTQ_MAX_LINE_SIZE + 1];

    if( ( aEcho == STL_FALSE ) && ( gZtqSpoolOn == STL_FALSE ) )
    {
        return;
    }

    /* a connect command shows its user name, not its passwords */
    stlStrncpy( sMasked, aLine, sizeof( sMasked ) );
    ztqMaskConnectText( sMasked );

    if( aEcho == STL_TRUE )
    {
        ztqEchoPrintf( "%s", sMasked );
    }
    else
    {
        ztqWriteSpoolPrintf( "%s", sMasked );
    }
}

/*
 * Echo of a further line of a command, which ends the command text from
 * aOffset on: a connect typed over several lines is recognised only by
 * its first line, so its other lines are masked within the whole text
 * (aConnect: the text is a connect command).
 */
static stlStatus ztqShowGatheredLine( ztqCommandBuffer * aCommand,
                                      stlInt64           aOffset,
                                      const stlChar    * aLine,
                                      stlBool            aEcho,
                                      stlBool            aConnect,
                                      stlRegionMem     * aAllocator,
                                      stlErrorStack    * aErrorStack )
{
    stlRegionMarkGuard sGuard( aAllocator, STL_FALSE );
    stlChar          * sMasked = NULL;

    if( ( ( aEcho == STL_FALSE ) && ( gZtqSpoolOn == STL_FALSE ) ) || ( aConnect == STL_FALSE ) )
    {
        ztqShowLine( aLine, aEcho );
        return STL_SUCCESS;
    }

    STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( aCommand->mLength + 1 ), (void **)&sMasked, aErrorStack )
             == STL_SUCCESS );
    stlMemmove( sMasked, aCommand->mBuffer, aCommand->mLength + 1 );
    ztqMaskConnectCommand( sMasked );
    ztqShowLine( sMasked + aOffset, aEcho );
    stlMemset( sMasked, 0, aCommand->mLength );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static void ztqPrintTimeOfDay()
{
    stlExpTime sTime;

    stlMakeExpTimeByLocalTz( &sTime, stlNow() );
    ztqEchoPrintf( "%02d:%02d:%02d ", sTime.mHour, sTime.mMinute, sTime.mSecond );
}

/* Appends a line, growing the buffer from the region when it would fill up. */
static stlStatus ztqAppendCommandLine( ztqCommandBuffer * aCommand,
                                       const stlChar    * aLine,
                                       stlRegionMem     * aAllocator,
                                       stlErrorStack    * aErrorStack )
{
    stlInt64   sLineLength = stlStrlen( aLine );
    stlInt64   sCapacity;
    stlChar  * sBuffer;

    STL_ASSERT( aCommand->mBuffer != NULL );

    if( aCommand->mLength + sLineLength >= aCommand->mCapacity )
    {
        if( aCommand->mLength == 0 )
        {
            sCapacity = STL_MAX( 16384, sLineLength + ZTQ_MAX_COMMAND_BUFFER_SIZE + 1 );
        }
        else
        {
            sCapacity = STL_MAX( 2 * (stlInt64)aCommand->mCapacity,
                                 (stlInt64)aCommand->mCapacity + sLineLength + 1 );
        }
        STL_TRY_THROW( sCapacity + 1 < STL_REGION_MAX_ALLOC_SIZE, RAMP_ERR_TOO_LONG );

        /* one spare byte for a backslash the recogniser may insert */
        STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sCapacity + 1 ), (void **)&sBuffer, aErrorStack )
                 == STL_SUCCESS );
        stlMemmove( sBuffer, aCommand->mBuffer, aCommand->mLength + 1 );

        aCommand->mBuffer   = sBuffer;
        aCommand->mCapacity = (stlInt32)sCapacity;
    }

    stlMemmove( aCommand->mBuffer + aCommand->mLength, aLine, sLineLength + 1 );
    aCommand->mLength += (stlInt32)sLineLength;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqInitInputReader( stlLineReader * aReader,
                              stlFile       * aFile,
                              stlRegionMem  * aAllocator,
                              stlErrorStack * aErrorStack )
{
    stlFileInfo sInfo;
    stlChar   * sBlock = NULL;
    stlSize     sSize  = 1;
    stlInt32    sDepth = stlGetErrorStackDepth( aErrorStack );

    if( stlGetFileStatByHandle( &sInfo, STL_FINFO_NORM, aFile, aErrorStack ) == STL_SUCCESS )
    {
        if( sInfo.mFileType == STL_FTYPE_REG )
        {
            sSize = ZTQ_READ_BLOCK_SIZE;
        }
    }
    else
    {
        /* an input that cannot say what it is is read as the careful kind */
        stlPopErrorsToDepth( aErrorStack, sDepth );
    }

    STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)sSize, (void **)&sBlock, aErrorStack ) == STL_SUCCESS );
    stlInitLineReader( aReader, aFile, sBlock, sSize );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqGiveBackStdinReadAhead( stlErrorStack * aErrorStack )
{
    if( gZtqStdinReader != NULL )
    {
        STL_TRY( stlGiveBackReadAhead( gZtqStdinReader, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The input of one stream as the loop reads it: each read gives one piece
 * of at most ZTQ_MAX_LINE_SIZE - 1 bytes, and a line longer than that
 * arrives as several pieces; the line number counts lines, not pieces.
 */
typedef struct ztqInputLines
{
    stlLineReader * mReader;
    stlInt32        mLineNo;      /* the line of the piece read last, from 1 */
    stlBool         mLineEnded;   /* that piece ended its line */
} ztqInputLines;

/* A line cut at the reader's size: what follows it is the rest of the same line. */
static stlBool ztqIsCutLine( const stlChar * aLine, stlInt32 aLength )
{
    return ( ( aLength > 0 ) && ( aLine[aLength - 1] != '\n' ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * Reads one piece; end of file is reported through the flag, not as a
 * failure.  aLength counts the bytes read, NUL bytes among them.
 */
static stlStatus ztqReadLine( ztqInputLines * aInput,
                              stlChar       * aLine,
                              stlInt32      * aLength,
                              stlBool       * aEndOfFile,
                              stlErrorStack * aErrorStack )
{
    *aEndOfFile = STL_FALSE;
    *aLength    = 0;

    if( stlReadLine( aInput->mReader, aLine, ZTQ_MAX_LINE_SIZE, aLength, aErrorStack ) != STL_SUCCESS )
    {
        STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_EOF );
        STL_IGNORE( stlPopError( aErrorStack ) );
        *aEndOfFile = STL_TRUE;
        *aLength    = 0;
        aLine[0]    = '\0';
    }
    else
    {
        if( aInput->mLineEnded == STL_TRUE )
        {
            aInput->mLineNo++;
        }
        aInput->mLineEnded = ( ztqIsCutLine( aLine, *aLength ) == STL_TRUE ) ? STL_FALSE : STL_TRUE;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Every string function would stop at a NUL byte and see only a part of the line. */
static stlBool ztqHoldsNul( const stlChar * aLine, stlInt32 aLength )
{
    return ( stlMemchr( aLine, '\0', aLength ) != NULL ) ? STL_TRUE : STL_FALSE;
}

/*
 * Reads and drops the rest of a line the reader cut after aLine: none of
 * it may run as a line of its own.  A line that only lacks its newline at
 * the end of the input is whole; aDropped tells whether anything followed.
 */
static stlStatus ztqDropRestOfLine( ztqInputLines * aInput,
                                    const stlChar * aLine,
                                    stlInt32        aLength,
                                    stlBool       * aDropped,
                                    stlErrorStack * aErrorStack )
{
    stlChar  sRest[ZTQ_MAX_LINE_SIZE + 1];
    stlInt32 sLength    = 0;
    stlBool  sEndOfFile = STL_FALSE;
    stlBool  sCut       = ztqIsCutLine( aLine, aLength );

    *aDropped = STL_FALSE;

    while( sCut == STL_TRUE )
    {
        STL_TRY( ztqReadLine( aInput, sRest, &sLength, &sEndOfFile, aErrorStack ) == STL_SUCCESS );
        if( sEndOfFile == STL_TRUE )
        {
            break;
        }
        *aDropped = STL_TRUE;
        sCut = ztqIsCutLine( sRest, sLength );
    }

    /* it may have held a password */
    if( *aDropped == STL_TRUE )
    {
        stlMemset( sRest, 0, sizeof( sRest ) );
    }

    return STL_SUCCESS;

    STL_FINISH;

    stlMemset( sRest, 0, sizeof( sRest ) );

    return STL_FAILURE;
}

/*
 * A line holding a NUL byte is refused whole, with the rest of it when the
 * reader cut it; the caller drops the command it was part of.
 */
static stlStatus ztqRefuseNulLine( ztqInputLines * aInput,
                                   const stlChar * aLine,
                                   stlInt32        aLength,
                                   stlErrorStack * aErrorStack )
{
    stlInt32 sLineNo = aInput->mLineNo;
    stlBool  sDropped;

    STL_TRY( ztqDropRestOfLine( aInput, aLine, aLength, &sDropped, aErrorStack ) == STL_SUCCESS );
    stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_NUL_IN_LINE, NULL, aErrorStack, sLineNo );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* A line that holds only "/" between blanks ends a PSM block. */
static stlBool ztqIsSlashLine( const stlChar * aLine )
{
    const stlChar * sCursor = aLine;

    while( stlIsAsciiBlank( *sCursor ) == STL_TRUE )
    {
        sCursor++;
    }
    if( *sCursor != '/' )
    {
        return STL_FALSE;
    }
    sCursor++;
    while( stlIsAsciiBlank( *sCursor ) == STL_TRUE )
    {
        sCursor++;
    }

    return ( *sCursor == '\0' ) ? STL_TRUE : STL_FALSE;
}

/* Tool commands that carry an SQL statement and are gathered like SQL. */
static stlBool ztqIsGatheredCommand( stlInt32 aCommandId )
{
    return ztqHasCmdFlag( aCommandId, ZTQ_CMD_FLAG_GATHERED );
}

/* How often a prompt waiting for its line looks at the Ctrl-C flag. */
#define ZTQ_PROMPT_WAIT_SLICE  ( 100 * 1000 )

/* The prompt of line aLineNo of a command: the prompt text, then the line number. */
static void ztqPrintPrompt( stlInt32 aLineNo )
{
    if( gZtqTime == STL_TRUE )
    {
        ztqPrintTimeOfDay();
    }

    if( aLineNo == 1 )
    {
        ztqEchoPrintf( "%s ", gZtqPrompt );
    }
    else
    {
        ztqEchoPrintf( "%*d ", gZtqPromptSize, aLineNo );
    }
}

/*
 * Waits until the input holds something to read or Ctrl-C comes.  The line
 * reader retries a read that a signal interrupts, so a prompt that only
 * read would keep waiting after Ctrl-C and then drop the line typed next;
 * a terminal drops what was typed on the line, so nothing is lost by
 * giving a fresh prompt instead.
 */
static stlStatus ztqWaitForInput( stlLineReader * aInFile,
                                  stlBool       * aInterrupted,
                                  stlErrorStack * aErrorStack )
{
    struct pollfd sPollFd;
    stlBool       sTimedOut = STL_TRUE;

    *aInterrupted = STL_FALSE;

    /* what the reader holds already is there to read */
    if( aInFile->mPos < aInFile->mEnd )
    {
        sTimedOut = STL_FALSE;
    }

    while( sTimedOut == STL_TRUE )
    {
        if( gZtqSigInt == STL_TRUE )
        {
            *aInterrupted = STL_TRUE;
            break;
        }

        sPollFd.fd      = aInFile->mFile->mFileDesc;
        sPollFd.events  = POLLIN;
        sPollFd.revents = 0;
        STL_TRY( stlPoll( &sPollFd, STL_IO_KIND_SOCKET, 1, NULL, ZTQ_PROMPT_WAIT_SLICE, &sTimedOut, aErrorStack )
                 == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* What became of a command whose lines were being gathered. */
#define ZTQ_GATHER_COMPLETE      0
#define ZTQ_GATHER_DROPPED       1  /* Ctrl-C */
#define ZTQ_GATHER_END_OF_INPUT  2
#define ZTQ_GATHER_REFUSED       3  /* a line held a NUL byte */

/* A tool command met on the first line: parsed once, run from that tree. */
typedef struct ztqToolCommand
{
    stlChar    * mText;       /* the trimmed copy the tree was parsed from, in the region */
    ztqCmdTree * mTree;       /* NULL when the text did not parse */
    stlStatus    mParsed;     /* the parse's status; its errors stay on the stack */
} ztqToolCommand;

/*
 * A first line that names a command carrying SQL and stops before its
 * statement ("\explain plan" alone): the statement comes on the lines
 * after it, so the line is gathered like SQL.  Tried by parsing the line
 * with a word standing in for the statement.
 */
static stlBool ztqAwaitsStatement( const stlChar * aLine, stlRegionMem * aAllocator )
{
    stlErrorStack sErrorStack;
    stlChar     * sText  = NULL;
    ztqCmdTree  * sTree  = NULL;
    stlInt64      sLength = stlStrlen( aLine );
    stlBool       sAwaits = STL_FALSE;

    STL_INIT_ERROR_STACK( &sErrorStack );

    while( ( sLength > 0 ) && ( stlIsAsciiBlank( aLine[sLength - 1] ) == STL_TRUE ) )
    {
        sLength--;
    }
    if( ( sLength > 0 ) && ( aLine[sLength - 1] != ';' ) &&
        ( stlAllocRegionMem( aAllocator, (stlInt32)( sLength + 3 ), (void **)&sText, &sErrorStack ) == STL_SUCCESS ) )
    {
        stlMemmove( sText, aLine, sLength );
        stlMemmove( sText + sLength, " x", 3 );
        if( ( ztqCmdParseIt( sText, aAllocator, &sTree, &sErrorStack ) == STL_SUCCESS ) &&
            ( sTree != NULL ) && ( (void *)sTree != ZTQ_EMPTY_TREE ) )
        {
            sAwaits = ztqIsGatheredCommand( *(stlInt32 *)sTree );
        }
    }

    return sAwaits;
}

/*
 * Parses the first line of a tool command, which the recogniser has given
 * its backslash.  A command that carries an SQL statement is gathered like
 * SQL and parsed again once complete; any other is complete, and runs from
 * this parse (a syntax error is its result).
 */
static stlStatus ztqParseToolLine( const stlChar  * aLine,
                                   ztqToolCommand * aTool,
                                   stlBool        * aGathered,
                                   stlRegionMem   * aAllocator,
                                   stlErrorStack  * aErrorStack )
{
    stlInt64 sLength = stlStrlen( aLine );
    stlInt32 sDepth  = stlGetErrorStackDepth( aErrorStack );

    *aGathered = STL_FALSE;

    STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sLength + 1 ), (void **)&aTool->mText, aErrorStack )
             == STL_SUCCESS );
    stlMemmove( aTool->mText, aLine, sLength + 1 );

    aTool->mParsed = ztqParseCommand( aTool->mText, &aTool->mTree, aAllocator, aErrorStack );

    if( ( ( aTool->mParsed == STL_SUCCESS ) &&
          ( aTool->mTree != NULL ) && ( (void *)aTool->mTree != ZTQ_EMPTY_TREE ) &&
          ( ztqIsGatheredCommand( *(stlInt32 *)aTool->mTree ) == STL_TRUE ) ) ||
        ( ( aTool->mParsed != STL_SUCCESS ) && ( ztqAwaitsStatement( aLine, aAllocator ) == STL_TRUE ) ) )
    {
        *aGathered   = STL_TRUE;
        aTool->mText = NULL;
        aTool->mTree = NULL;
        stlPopErrorsToDepth( aErrorStack, sDepth );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Whether the line appended last, from aOffset on, may have closed a block
 * comment the text before it left open: while one stays open, nothing can
 * change what the command's first words are.
 */
static stlBool ztqMayCloseComment( const ztqCommandBuffer * aCommand, stlInt64 aOffset, const ztqScanState * aScan )
{
    if( aScan->mQuote != ZTQ_SCAN_BLOCK_COMMENT )
    {
        return STL_TRUE;
    }
    /* from the byte before the line: the reader may have cut a "*\/" in two */
    return ( ztqSqlFindCommentEnd( aCommand->mBuffer + STL_MAX( aOffset - 1, 0 ) ) != NULL ) ? STL_TRUE : STL_FALSE;
}

/* A command the input leaves unfinished is not run, and not without a word on what is left open. */
static void ztqPushUnfinished( const ztqCommandBuffer * aCommand,
                               const ztqScanState     * aScan,
                               stlInt32                 aFirstLineNo,
                               stlErrorStack          * aErrorStack )
{
    stlChar sWhere[64];

    if( aScan->mInHint == STL_TRUE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_UNTERMINATED_COMMENT, NULL, aErrorStack, aScan->mHintLine );
    }
    else if( aScan->mQuote == ZTQ_SCAN_BLOCK_COMMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_UNTERMINATED_COMMENT, NULL, aErrorStack,
                      aScan->mCommentLine );
    }
    else if( ( aScan->mQuote == ZTQ_SCAN_SINGLE_QUOTE ) || ( aScan->mQuote == ZTQ_SCAN_DOUBLE_QUOTE ) )
    {
        STL_IGNORE( stlSnprintf( sWhere, STL_SIZEOF( sWhere ), "inside the %s opened at line %d",
                                 ( aScan->mQuote == ZTQ_SCAN_SINGLE_QUOTE ) ? "quoted string" : "quoted name",
                                 aScan->mCommentLine ) );
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_UNTERMINATED_COMMAND, NULL, aErrorStack,
                      aFirstLineNo, sWhere );
    }
    else if( ztqHoldsWords( aCommand->mBuffer ) == STL_TRUE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_UNTERMINATED_COMMAND, NULL, aErrorStack, aFirstLineNo,
                      ( gIsProcedualSql == STL_TRUE ) ? "before its \"/\" line" : "before its \";\"" );
    }
}

/*
 * Reads further lines into the command until a ";" the classifier would
 * read as one ends it, or, for a PSM block, a "/" line; aLine holds its
 * first line, aLength bytes, and aScan starts reset.  aCommentGoesOn tells
 * that the line holding the ";" was cut short inside a "--" or "//"
 * comment that follows it; aCommentMarker, that the cut fell just after
 * the first "-" or "/" of one (that byte, else 0).  A line holding a NUL byte drops the command
 * with the error on the stack.
 */
static stlStatus ztqGatherCommand( ztqInputLines    * aInput,
                                   stlBool            aShowPrompt,
                                   stlBool            aEcho,
                                   stlChar          * aLine,
                                   stlInt32           aLength,
                                   ztqCommandBuffer * aCommand,
                                   ztqScanState     * aScan,
                                   stlChar          * aTerminator,
                                   stlInt32         * aOutcome,
                                   stlBool          * aCommentGoesOn,
                                   stlChar          * aCommentMarker,
                                   stlRegionMem     * aAllocator,
                                   stlErrorStack    * aErrorStack )
{
    ztqScanState sRest;
    ztqPsmGuess  sPsmGuess;
    stlBool      sConnect     = STL_FALSE;   /* the command is a connect (its echo is masked) */
    stlBool      sConnectKnown = STL_FALSE;
    stlInt32     sLength = aLength;
    stlBool      sSemicolon;
    stlInt64     sOffset = 0;
    stlBool      sEndOfFile;
    stlBool      sInterrupted = STL_FALSE;
    stlBool      sRestOfLine  = STL_FALSE;   /* the piece read next is the rest of a line cut short */
    stlBool      sBlankSoFar  = STL_TRUE;    /* what came of that line before it is blanks only */
    stlInt32     sFirstLineNo = aInput->mLineNo;

    *aOutcome = ZTQ_GATHER_COMPLETE;
    *aCommentGoesOn = STL_FALSE;
    stlMemset( &sPsmGuess, 0, STL_SIZEOF( sPsmGuess ) );
    *aCommentMarker = '\0';

    while( STL_TRUE )
    {
        /*
         * Whether the command is a PSM block is a question about its first
         * words: asked again only while more text may change the answer,
         * and not while a comment is still open, so that gathering stays
         * linear.
         */
        if( ( gIsProcedualSql == STL_FALSE ) && ( sPsmGuess.mFinal == STL_FALSE ) &&
            ( ztqMayCloseComment( aCommand, sOffset, aScan ) == STL_TRUE ) )
        {
            /* a block's first word that the line reader's cut may yet lengthen is no block yet */
            if( ( ztqGuessProcedualSql( aCommand->mBuffer, &sPsmGuess ) == STL_TRUE ) &&
                ( sPsmGuess.mFinal == STL_TRUE ) )
            {
                gIsProcedualSql = STL_TRUE;
            }
        }

        sSemicolon = ztqScanCommandText( aCommand->mBuffer, aInput->mLineNo, aScan, gIsProcedualSql );

        if( gIsProcedualSql == STL_FALSE )
        {
            if( sSemicolon == STL_TRUE )
            {
                if( ztqIsCutLine( aLine, sLength ) == STL_TRUE )
                {
                    /* the rest of a cut line is still that line: a comment there goes on into it */
                    sRest = *aScan;
                    STL_IGNORE( ztqScanCommandText( aCommand->mBuffer, aInput->mLineNo, &sRest, STL_TRUE ) );
                    *aCommentGoesOn = ( sRest.mQuote == ZTQ_SCAN_LINE_COMMENT ) ? STL_TRUE : STL_FALSE;
                    if( ( sRest.mPiece.mOpen == ZTQ_SQL_PIECE_MARKER ) &&
                        ( aCommand->mBuffer[sRest.mPosition] != '*' ) )
                    {
                        *aCommentMarker = aCommand->mBuffer[sRest.mPosition];
                    }
                }
                break;
            }
        }
        else
        {
            ztqApplyPsmRules( aScan, sSemicolon, aLine );
        }

        if( ztqIsCutLine( aLine, sLength ) == STL_TRUE )
        {
            sBlankSoFar = ( ( sRestOfLine == STL_FALSE ) || ( sBlankSoFar == STL_TRUE ) ) ?
                ztqIsBlankText( aLine ) : STL_FALSE;
            sRestOfLine = STL_TRUE;
        }
        else
        {
            sBlankSoFar = STL_TRUE;
            sRestOfLine = STL_FALSE;
        }

        gZtqLineNo++;
        if( aShowPrompt == STL_TRUE )
        {
            ztqPrintPrompt( gZtqLineNo );
        }

        /* Ctrl-C at a continuation prompt drops the command at once */
        STL_TRY( ztqWaitForInput( aInput->mReader, &sInterrupted, aErrorStack ) == STL_SUCCESS );
        if( sInterrupted == STL_TRUE )
        {
            *aOutcome = ZTQ_GATHER_DROPPED;
            break;
        }

        STL_TRY( ztqReadLine( aInput, aLine, &sLength, &sEndOfFile, aErrorStack ) == STL_SUCCESS );
        if( sEndOfFile == STL_TRUE )
        {
            ztqPushUnfinished( aCommand, aScan, sFirstLineNo, aErrorStack );
            *aOutcome = ZTQ_GATHER_END_OF_INPUT;
            break;
        }
        /* a signal that came while the line was read drops it with the command */
        if( gZtqSigInt == STL_TRUE )
        {
            *aOutcome = ZTQ_GATHER_DROPPED;
            break;
        }
        if( ztqHoldsNul( aLine, sLength ) == STL_TRUE )
        {
            STL_TRY( ztqRefuseNulLine( aInput, aLine, sLength, aErrorStack ) == STL_SUCCESS );
            *aOutcome = ZTQ_GATHER_REFUSED;
            break;
        }

        sOffset = aCommand->mLength;
        STL_TRY( ztqAppendCommandLine( aCommand, aLine, aAllocator, aErrorStack ) == STL_SUCCESS );
        if( ( sConnectKnown == STL_FALSE ) && ( ztqMayCloseComment( aCommand, sOffset, aScan ) == STL_TRUE ) )
        {
            sConnect = ztqGuessConnectCommandText( aCommand->mBuffer, &sConnectKnown );
        }
        STL_TRY( ztqShowGatheredLine( aCommand, sOffset, aLine, aEcho, sConnect, aAllocator, aErrorStack )
                 == STL_SUCCESS );

        if( gIsProcedualSql == STL_TRUE )
        {
            /*
             * A "--" comment ends with its line; the rest of a line the
             * reader cut is still that line, and still the comment.
             */
            if( ( aScan->mOpened == ZTQ_SCAN_LINE_COMMENT ) && ( sRestOfLine == STL_FALSE ) )
            {
                aScan->mOpened = ZTQ_SCAN_NORMAL;
            }
            if( ( aScan->mSemicolon == STL_TRUE ) &&
                ( aScan->mOpened == ZTQ_SCAN_NORMAL ) &&
                ( aScan->mQuote == ZTQ_SCAN_NORMAL ) &&
                ( sBlankSoFar == STL_TRUE ) &&
                ( ztqIsSlashLine( aLine ) == STL_TRUE ) )
            {
                *aTerminator = '/';
                break;
            }
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* What every command ends with: its errors when it failed, and the blank line after any output. */
static void ztqEndCommand( stlStatus aResult, stlErrorStack * aErrorStack )
{
    if( ( aResult != STL_SUCCESS ) && ( stlGetErrorStackDepth( aErrorStack ) > 0 ) )
    {
        ztqPrintErrorStack( aErrorStack );
        if( gZtqPrintCallstack == STL_TRUE )
        {
            /* it prints the recorded call stack once per entry itself */
            ztqPrintErrorCallstack( aErrorStack );
        }
    }
    if( gZtqPrintTryCount > 0 )
    {
        ztqPrintf( "\n" );
    }
    STL_INIT_ERROR_STACK( aErrorStack );
}

/* Runs a complete command and ends it; SQL goes into the history whatever its result. */
static stlStatus ztqRunCompleteCommand( ztqCommandBuffer * aCommand,
                                        ztqToolCommand   * aTool,
                                        stlChar            aTerminator,
                                        stlRegionMem     * aAllocator,
                                        stlErrorStack    * aErrorStack )
{
    stlStatus sResult;

    if( aTool->mText != NULL )
    {
        sResult = ( aTool->mParsed == STL_SUCCESS ) ?
            ztqRunCommandTree( aTool->mTree, aTool->mText, aAllocator, aErrorStack ) : STL_FAILURE;
    }
    else if( ztqIsVELSQLCommand( aCommand->mBuffer ) == STL_TRUE )
    {
        sResult = ztqProcessCommand( aCommand->mBuffer, aAllocator, aErrorStack );
    }
    else
    {
        sResult = ztqProcessSql( aCommand->mBuffer, aAllocator, STL_TRUE, aTerminator, aErrorStack );
        STL_TRY( ztqAddHistory( aCommand->mBuffer, aErrorStack ) == STL_SUCCESS );
    }

    ztqEndCommand( sResult, aErrorStack );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Re-entrant: \import and login scripts call it from inside a command; the
 * caller's line number and PSM flag are restored on exit, its output count kept.
 */
stlStatus ztqProcessCommandStream( stlLineReader * aInFile,
                                   stlBool         aShowPrompt,
                                   stlBool         aEcho,
                                   stlRegionMem  * aAllocator,
                                   stlErrorStack * aErrorStack )
{
    stlChar          sLine[ZTQ_MAX_LINE_SIZE + 1];                  /* the line just read */
    stlChar          sOwnBuffer[ZTQ_MAX_COMMAND_BUFFER_SIZE + 1];   /* a command's text until it outgrows it */
    ztqInputLines    sInput;         /* the stream's reader and its line number */
    ztqCommandBuffer sCommand;       /* the command gathered so far */
    ztqToolCommand   sTool;          /* a tool command complete on its first line */
    ztqScanState     sScan;          /* the reading of the command's text */
    stlRegionMark    sMark;          /* everything a command takes from the region goes back to here */
    stlChar          sTerminator;    /* ";", or "/" for a PSM block */
    stlInt32         sLength = 0;    /* the bytes of sLine, NUL bytes among them */
    stlInt32         sOutcome;
    stlBool          sEndOfFile;
    stlBool          sInterrupted;
    stlBool          sGathered;
    stlBool          sDropped;
    stlInt32         sDepth;
    stlBool          sInLineComment;
    stlBool          sCommentGoesOn    = STL_FALSE;   /* the last piece read was a "--" comment cut short */
    stlChar          sCommentMarker    = '\0';        /* it was cut after a ";" and the first byte of one */
    stlChar          sMarker;
    stlInt32         sCallerLineNo     = gZtqLineNo;
    stlBool          sCallerPsm        = gIsProcedualSql;
    stlInt32         sCallerPrintCount = gZtqPrintTryCount;
    stlStatus        sStatus           = STL_FAILURE;

    STL_TRY( stlMarkRegionMem( aAllocator, &sMark ) == STL_SUCCESS );

    sInput.mReader    = aInFile;
    sInput.mLineNo    = 0;
    sInput.mLineEnded = STL_TRUE;

    gIsProcedualSql = STL_FALSE;
    ztqResetScanState( &sScan );

    while( STL_TRUE )
    {
        /* a \quit in a login script ends the tool before the input's first command */
        if( gZtqFinish == STL_TRUE )
        {
            break;
        }

        sCommand.mBuffer    = sOwnBuffer;
        sCommand.mCapacity  = ZTQ_MAX_COMMAND_BUFFER_SIZE;
        sCommand.mLength    = 0;
        sOwnBuffer[0]       = '\0';
        sTool.mText         = NULL;
        sTool.mTree         = NULL;
        sTool.mParsed       = STL_SUCCESS;
        gZtqLineNo          = 1;
        gZtqPrintTryCount   = 0;
        gZtqSigInt          = STL_FALSE;
        sTerminator         = ';';
        sOutcome            = ZTQ_GATHER_COMPLETE;
        sInterrupted        = STL_FALSE;
        ztqResetScanState( &sScan );

        /* the rest of a cut line is already read: no prompt for it */
        if( ( sCommentGoesOn == STL_FALSE ) && ( sCommentMarker == '\0' ) )
        {
            if( aShowPrompt == STL_TRUE )
            {
                ztqPrintPrompt( gZtqLineNo );
            }
            STL_TRY( ztqWaitForInput( aInFile, &sInterrupted, aErrorStack ) == STL_SUCCESS );
        }

        if( sInterrupted == STL_FALSE )
        {
            STL_TRY( ztqReadLine( &sInput, sLine, &sLength, &sEndOfFile, aErrorStack ) == STL_SUCCESS );
            if( sEndOfFile == STL_TRUE )
            {
                break;
            }
        }
        sMarker        = sCommentMarker;
        sCommentMarker = '\0';

        if( ( sInterrupted == STL_TRUE ) || ( gZtqSigInt == STL_TRUE ) )
        {
            /* Ctrl-C drops the line with the quote and comment state */
            ztqEchoPrintf( "\n" );
            ztqResetScanState( &sScan );
            sCommentGoesOn = STL_FALSE;
        }
        else if( ztqHoldsNul( sLine, sLength ) == STL_TRUE )
        {
            STL_TRY( ztqRefuseNulLine( &sInput, sLine, sLength, aErrorStack ) == STL_SUCCESS );
            ztqResetScanState( &sScan );
            sCommentGoesOn = STL_FALSE;
            ztqEndCommand( STL_FAILURE, aErrorStack );
        }
        else if( ( sCommentGoesOn == STL_TRUE ) || ( ( sMarker != '\0' ) && ( sLine[0] == sMarker ) ) )
        {
            /* a "--" or "//" comment ends only at a real newline, however long its line */
            ztqShowLine( sLine, aEcho );
            sCommentGoesOn = ztqIsCutLine( sLine, sLength );
        }
        else if( ztqIsSkipLine( sLine, &sInLineComment ) == STL_TRUE )
        {
            ztqShowLine( sLine, aEcho );
            sCommentGoesOn = ( ( sInLineComment == STL_TRUE ) && ( ztqIsCutLine( sLine, sLength ) == STL_TRUE ) ) ?
                STL_TRUE : STL_FALSE;
        }
        else
        {
            STL_TRY( ztqAppendCommandLine( &sCommand, sLine, aAllocator, aErrorStack ) == STL_SUCCESS );
            ztqShowLine( sLine, aEcho );

            sGathered = STL_TRUE;
            if( ztqIsVELSQLCommand( sLine ) == STL_TRUE )
            {
                /* the recogniser may have put a backslash in front */
                sLength = (stlInt32)stlStrlen( sLine );
                sDepth  = stlGetErrorStackDepth( aErrorStack );
                STL_TRY( ztqParseToolLine( sLine, &sTool, &sGathered, aAllocator, aErrorStack ) == STL_SUCCESS );

                /* one that carries SQL reads on like SQL; any other must be whole on its line */
                if( sGathered == STL_FALSE )
                {
                    STL_TRY( ztqDropRestOfLine( &sInput, sLine, sLength, &sDropped, aErrorStack ) == STL_SUCCESS );
                    if( sDropped == STL_TRUE )
                    {
                        /* refused whole: only a part of it was read */
                        stlPopErrorsToDepth( aErrorStack, sDepth );
                        ztqShowLine( "\n", aEcho );
                        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_TOOL_LINE_TOO_LONG, NULL, aErrorStack,
                                      ZTQ_MAX_LINE_SIZE - 1 );
                        sTool.mText   = sLine;
                        sTool.mParsed = STL_FAILURE;
                    }
                }
            }

            if( sGathered == STL_TRUE )
            {
                STL_TRY( ztqGatherCommand( &sInput, aShowPrompt, aEcho, sLine, sLength, &sCommand, &sScan,
                                           &sTerminator, &sOutcome, &sCommentGoesOn, &sCommentMarker, aAllocator,
                                           aErrorStack )
                         == STL_SUCCESS );
            }

            if( sOutcome == ZTQ_GATHER_END_OF_INPUT )
            {
                /* a command cut short by the end of the input is not run */
                ztqEndCommand( STL_FAILURE, aErrorStack );
                break;
            }
            if( sOutcome == ZTQ_GATHER_DROPPED )
            {
                ztqEchoPrintf( "\n" );
                ztqResetScanState( &sScan );
            }
            else if( sOutcome == ZTQ_GATHER_REFUSED )
            {
                /* never run in part: the command goes with the line */
                ztqResetScanState( &sScan );
                sCommentGoesOn = STL_FALSE;
                ztqEndCommand( STL_FAILURE, aErrorStack );
            }
            else
            {
                STL_TRY( ztqRunCompleteCommand( &sCommand, &sTool, sTerminator, aAllocator, aErrorStack )
                         == STL_SUCCESS );
            }
        }

        STL_TRY( stlRestoreRegionMem( aAllocator, &sMark, STL_TRUE ) == STL_SUCCESS );
        STL_TRY( gZtqExitProgram == STL_FALSE );
        gIsProcedualSql = STL_FALSE;

        if( gZtqFinish == STL_TRUE )
        {
            break;
        }
    }

    /* the end of the input and \quit leave nothing to report */
    STL_INIT_ERROR_STACK( aErrorStack );
    STL_TRY( stlRestoreRegionMem( aAllocator, &sMark, STL_TRUE ) == STL_SUCCESS );

    sStatus = STL_SUCCESS;

    STL_FINISH;

    if( sStatus != STL_SUCCESS )
    {
        STL_IGNORE( stlRestoreRegionMem( aAllocator, &sMark, STL_TRUE ) );
    }

    /* the caller's command goes on: its own output still counts for its blank line */
    gZtqLineNo        = sCallerLineNo;
    gIsProcedualSql   = sCallerPsm;
    gZtqPrintTryCount = sCallerPrintCount + gZtqPrintTryCount;

    return sStatus;
}
