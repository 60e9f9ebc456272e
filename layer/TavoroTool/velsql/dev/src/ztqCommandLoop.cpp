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
    stlInt32     sKind;

    /* the comments around the statement stay with the tool: the server is given the statement alone */
    ztqCutStatementText( aSqlString, aTerminator );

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
        if( aState->mRead.mQuote == ZTQ_SCAN_NORMAL )
        {
            aState->mRead.mOpened = ZTQ_SCAN_NORMAL;
        }
    }
    else if( aState->mSemicolon == STL_TRUE )
    {
        if( aState->mRead.mOpened == ZTQ_SCAN_NORMAL )
        {
            if( ztqIsBlankText( aLine ) == STL_FALSE )
            {
                aState->mSemicolon = STL_FALSE;
            }
        }
        else if( aState->mRead.mQuote == ZTQ_SCAN_NORMAL )
        {
            aState->mRead.mOpened = ZTQ_SCAN_NORMAL;
        }
    }
    else if( ( aState->mRead.mOpened != ZTQ_SCAN_NORMAL ) && ( aState->mRead.mQuote == ZTQ_SCAN_NORMAL ) )
    {
        aState->mRead.mOpened = ZTQ_SCAN_NORMAL;
    }
}

/*
 * Echo of a line read: on the terminal with echo on, else only into the
 * spool file.  A connect command shows its user name, not its passwords,
 * wherever on the line it stands: the line is masked whole, however long,
 * read from inside what the text before it left open (aInside).  Answers
 * where on the line a connect stands whose password its next lines hold,
 * else -1.
 */
static stlInt64 ztqShowMaskedLine( const stlChar * aLine, stlInt32 aInside, stlBool aEcho, stlRegionMem * aAllocator )
{
    stlRegionMarkGuard sGuard( aAllocator, STL_FALSE );
    stlErrorStack      sErrorStack;
    stlChar            sOwn[ZTQ_MAX_LINE_SIZE + 1];
    stlChar          * sMasked = sOwn;
    stlInt64           sLength = stlStrlen( aLine );
    stlInt64           sOpenAt;

    if( sLength >= STL_SIZEOF( sOwn ) )
    {
        STL_INIT_ERROR_STACK( &sErrorStack );
        /* a line the region cannot copy is not shown: it might hold a password */
        if( stlAllocRegionMem( aAllocator, (stlInt32)( sLength + 1 ), (void **)&sMasked, &sErrorStack ) != STL_SUCCESS )
        {
            return -1;
        }
    }
    stlMemmove( sMasked, aLine, sLength + 1 );
    sOpenAt = ztqMaskConnectLine( sMasked, aInside );

    if( aEcho == STL_TRUE )
    {
        ztqEchoPrintf( "%s", sMasked );
    }
    else
    {
        ztqWriteSpoolPrintf( "%s", sMasked );
    }
    stlMemset( sMasked, 0, sLength );

    return sOpenAt;
}

/* The echo of a line that begins a command; where a connect on it goes on to the next lines, or -1. */
static stlInt64 ztqShowLine( const stlChar * aLine, stlBool aEcho, stlRegionMem * aAllocator )
{
    if( ( aEcho == STL_TRUE ) || ( gZtqSpoolOn == STL_TRUE ) )
    {
        return ztqShowMaskedLine( aLine, ZTQ_SCAN_NORMAL, aEcho, aAllocator );
    }
    return -1;
}

static void ztqPrintTimeOfDay()
{
    stlExpTime sTime;

    stlMakeExpTimeByLocalTz( &sTime, stlNow() );
    ztqEchoPrintf( "%02d:%02d:%02d ", sTime.mHour, sTime.mMinute, sTime.mSecond );
}

/*
 * Makes room for aExtra more bytes of text, its NUL and the recogniser's
 * spare byte, growing the buffer from the region; a text the region
 * cannot hold in one piece is refused.
 */
static stlStatus ztqReserveText( ztqCommandBuffer * aText,
                                 stlInt64           aExtra,
                                 stlRegionMem     * aAllocator,
                                 stlErrorStack    * aErrorStack )
{
    stlInt64   sCapacity;
    stlChar  * sBuffer;

    STL_ASSERT( aText->mBuffer != NULL );

    if( aText->mLength + aExtra >= aText->mCapacity )
    {
        if( aText->mLength == 0 )
        {
            sCapacity = STL_MAX( 16384, aExtra + ZTQ_MAX_COMMAND_BUFFER_SIZE + 1 );
        }
        else
        {
            sCapacity = STL_MAX( 2 * (stlInt64)aText->mCapacity, (stlInt64)aText->mCapacity + aExtra + 1 );
        }
        STL_TRY_THROW( sCapacity + 1 < STL_REGION_MAX_ALLOC_SIZE, RAMP_ERR_TOO_LONG );

        /* one spare byte for a backslash the recogniser may insert */
        STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sCapacity + 1 ), (void **)&sBuffer, aErrorStack )
                 == STL_SUCCESS );
        stlMemmove( sBuffer, aText->mBuffer, aText->mLength + 1 );

        aText->mBuffer   = sBuffer;
        aText->mCapacity = (stlInt32)sCapacity;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

/* The echo of a connect's further lines: masked within its whole text, each line once. */
typedef struct ztqMaskedEcho
{
    stlBool          mOn;       /* a connect goes on over the lines of the command */
    ztqCommandBuffer mMasked;   /* the text as shown, masked up to where the mask goes on */
    ztqConnectMask   mMask;
} ztqMaskedEcho;

static stlStatus ztqStartMaskedEcho( ztqCommandBuffer * aCommand,
                                     stlInt64           aWordAt,
                                     ztqMaskedEcho    * aMasked,
                                     stlRegionMem     * aAllocator,
                                     stlErrorStack    * aErrorStack );

/*
 * Echo of a further line of a command, which ends the command text from
 * aOffset on, the text before it ending inside aInside: a connect typed
 * over several lines is known only by its words on the line it begins, so
 * its other lines are masked within the whole text.
 */
static stlStatus ztqShowGatheredLine( ztqCommandBuffer * aCommand,
                                      stlInt64           aOffset,
                                      stlInt32           aInside,
                                      stlBool            aEcho,
                                      ztqMaskedEcho    * aMasked,
                                      stlRegionMem     * aAllocator,
                                      stlErrorStack    * aErrorStack )
{
    stlInt64 sOpenAt;

    if( ( aEcho == STL_FALSE ) && ( gZtqSpoolOn == STL_FALSE ) )
    {
        return STL_SUCCESS;
    }
    if( aMasked->mOn == STL_FALSE )
    {
        sOpenAt = ztqShowMaskedLine( aCommand->mBuffer + aOffset, aInside, aEcho, aAllocator );
        if( sOpenAt >= 0 )
        {
            STL_TRY( ztqStartMaskedEcho( aCommand, aOffset + sOpenAt, aMasked, aAllocator, aErrorStack )
                     == STL_SUCCESS );
        }
        return STL_SUCCESS;
    }

    STL_TRY( ztqReserveText( &aMasked->mMasked, aCommand->mLength - aMasked->mMasked.mLength, aAllocator,
                             aErrorStack ) == STL_SUCCESS );
    ztqMaskConnectOn( aMasked->mMasked.mBuffer, aCommand->mBuffer, &aMasked->mMask );
    aMasked->mMasked.mLength = aCommand->mLength;
    /* masked to the command's end already: shown as it is */
    if( aEcho == STL_TRUE )
    {
        ztqEchoPrintf( "%s", aMasked->mMasked.mBuffer + aOffset );
    }
    else
    {
        ztqWriteSpoolPrintf( "%s", aMasked->mMasked.mBuffer + aOffset );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Starts the masked echo of a connect whose word (a backslash before it or not) stands at aWordAt. */
static stlStatus ztqStartMaskedEcho( ztqCommandBuffer * aCommand,
                                     stlInt64           aWordAt,
                                     ztqMaskedEcho    * aMasked,
                                     stlRegionMem     * aAllocator,
                                     stlErrorStack    * aErrorStack )
{
    aMasked->mMasked.mCapacity = STL_MAX( 16384, 2 * aCommand->mLength );
    STL_TRY( stlAllocRegionMem( aAllocator, aMasked->mMasked.mCapacity + 1, (void **)&aMasked->mMasked.mBuffer,
                                aErrorStack ) == STL_SUCCESS );
    stlMemmove( aMasked->mMasked.mBuffer, aCommand->mBuffer, aCommand->mLength + 1 );
    aMasked->mMasked.mLength = aCommand->mLength;
    ztqStartConnectMask( aCommand->mBuffer, aWordAt, &aMasked->mMask );
    ztqMaskConnectOn( aMasked->mMasked.mBuffer, aCommand->mBuffer, &aMasked->mMask );
    aMasked->mOn = STL_TRUE;

    return STL_SUCCESS;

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
 * The input of one stream as the loop reads it, a line at a time: the line
 * reader hands a line of more than ZTQ_MAX_LINE_SIZE - 1 bytes over in
 * pieces, which are joined before the loop decides anything about the
 * line, so that no rule sees where the reader cut it.
 */
typedef struct ztqInputLines
{
    stlLineReader * mReader;
    stlInt32        mLineNo;      /* the line read last, from 1 */
    const stlChar * mName;        /* the file's name for messages, NULL for the tool's own input */
    stlBool         mEcho;
} ztqInputLines;

/* The name of the file the loop reads (ztqProcessCommandFile), else NULL. */
static const stlChar * gZtqInputName = NULL;

/* What reading one line found. */
typedef struct ztqLineRead
{
    stlInt64 mStart;       /* where the line starts in the command's text */
    stlBool  mEndOfFile;   /* nothing was left to read */
    stlBool  mPassed;      /* a comment-only line read past piece by piece: shown, not kept */
    stlBool  mHeldNul;     /* the line held a NUL byte */
    stlBool  mSemicolon;   /* the reading of the first line's pieces met a ";" that ends a statement */
} ztqLineRead;

/* A UTF-8 byte-order mark, which an editor may put at the start of a file. */
#define ZTQ_BYTE_ORDER_MARK  "\xEF\xBB\xBF"

/* A comment line read past, piece by piece: how it is masked, and what of it waits for the next piece. */
typedef struct ztqPassedShow
{
    ztqPassedMask mMask;
    stlChar       mHeld[ZTQ_MAX_HELD_WORD + 1];
} ztqPassedShow;

/*
 * Shows a piece of a comment line read past (aFirst: the line's first
 * piece), masked as the line whole would be: a connect in it, or begun
 * at the end of the piece before (held back until this one came), has its
 * passwords masked and the rest of the line starred.  Room for the held
 * bytes must precede aPiece.
 */
static void ztqShowPassedPiece( stlChar * aPiece, stlBool aFirst, stlBool aEcho, ztqPassedShow * aShow )
{
    stlInt64  sHeld = stlStrlen( aShow->mHeld );
    stlChar * sText = aPiece - sHeld;

    if( ( aEcho == STL_FALSE ) && ( gZtqSpoolOn == STL_FALSE ) )
    {
        return;
    }

    stlMemmove( sText, aShow->mHeld, sHeld );
    aShow->mHeld[0] = '\0';
    ztqMaskPassedPiece( sText, aFirst, &aShow->mMask );
    if( aShow->mMask.mHoldFrom >= 0 )
    {
        stlStrcpy( aShow->mHeld, sText + aShow->mMask.mHoldFrom );
        sText[aShow->mMask.mHoldFrom] = '\0';
    }

    if( aEcho == STL_TRUE )
    {
        ztqEchoPrintf( "%s", sText );
    }
    else
    {
        ztqWriteSpoolPrintf( "%s", sText );
    }
}

/*
 * Reads one whole line onto the end of the command's text, which grows
 * from the region.  The first line of a command is read with the command's
 * reading (aScan) piece by piece: as soon as it is known to be a comment
 * line that runs on, it is shown and read past without being kept, so
 * that its length costs no memory.  A NUL byte is read as the scanner
 * reads it (nothing inside a word, else a blank), so that the command it
 * is part of is read to its end and refused whole.
 */
static stlStatus ztqReadLine( ztqInputLines    * aInput,
                              ztqCommandBuffer * aText,
                              ztqScanState     * aScan,
                              ztqLineRead      * aRead,
                              stlRegionMem     * aAllocator,
                              stlErrorStack    * aErrorStack )
{
    stlChar       sPassed[ZTQ_MAX_HELD_WORD + ZTQ_MAX_LINE_SIZE + 1];   /* held bytes, then a piece read past */
    ztqPassedShow sShown;
    stlChar     * sPiece;
    stlInt32      sLength;
    stlBool       sEnded  = STL_FALSE;
    stlBool       sFirst  = ( aText->mLength == 0 ) ? STL_TRUE : STL_FALSE;

    aRead->mStart     = aText->mLength;
    aRead->mEndOfFile = STL_FALSE;
    aRead->mPassed    = STL_FALSE;
    aRead->mHeldNul   = STL_FALSE;
    aRead->mSemicolon = STL_FALSE;

    while( sEnded == STL_FALSE )
    {
        if( aRead->mPassed == STL_TRUE )
        {
            sPiece = sPassed + ZTQ_MAX_HELD_WORD;
        }
        else
        {
            STL_TRY( ztqReserveText( aText, ZTQ_MAX_LINE_SIZE - 1, aAllocator, aErrorStack ) == STL_SUCCESS );
            sPiece = aText->mBuffer + aText->mLength;
        }

        sLength = 0;
        if( stlReadLine( aInput->mReader, sPiece, ZTQ_MAX_LINE_SIZE, &sLength, aErrorStack ) != STL_SUCCESS )
        {
            /* the end of the input ends the line it cut short */
            STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_EOF );
            STL_IGNORE( stlPopError( aErrorStack ) );
            break;
        }
        if( sLength == 0 )
        {
            break;
        }
        sEnded = ( sPiece[sLength - 1] == '\n' ) ? STL_TRUE : STL_FALSE;

        if( ( aInput->mLineNo == 0 ) && ( aText->mLength == 0 ) && ( aRead->mPassed == STL_FALSE ) &&
            ( sLength >= 3 ) && ( stlMemcmp( sPiece, ZTQ_BYTE_ORDER_MARK, 3 ) == 0 ) )
        {
            /* the mark opens the input; it is no part of its first command */
            sLength -= 3;
            stlMemmove( sPiece, sPiece + 3, sLength );
        }
        sPiece[sLength] = '\0';

        /*
         * every string function would stop at a NUL byte and see only a part of the line; the command, which
         * never runs, is read with the scanner's reading of a NUL, so that it is refused whole as what its
         * bytes make of it: a NUL neither joins two bytes into a comment's mark nor parts a word
         */
        if( stlMemchr( sPiece, '\0', sLength ) != NULL )
        {
            aRead->mHeldNul = STL_TRUE;
            sLength = (stlInt32)ztqSqlReadNulBytes( sPiece, sLength,
                                                    ( ( aRead->mPassed == STL_FALSE ) &&
                                                      ( aText->mLength > aRead->mStart ) ) ?
                                                    aText->mBuffer[aText->mLength - 1] : '\0',
                                                    ( sEnded == STL_FALSE ) ? STL_TRUE : STL_FALSE );
        }

        if( aRead->mPassed == STL_TRUE )
        {
            if( aRead->mHeldNul == STL_FALSE )
            {
                ztqShowPassedPiece( sPiece, STL_FALSE, aInput->mEcho, &sShown );
            }
            continue;
        }
        aText->mLength += sLength;

        if( ( sFirst == STL_TRUE ) && ( sEnded == STL_FALSE ) )
        {
            /* a line that is a comment from before its first word on: the rest of it is comment too */
            aScan->mLineGrows = STL_TRUE;
            if( ztqScanCommandText( aText->mBuffer, aInput->mLineNo + 1, aScan ) == STL_TRUE )
            {
                /* the reading of a block goes on past its ";", which the block's rules count for the line */
                aRead->mSemicolon = STL_TRUE;
            }
            aScan->mLineGrows = STL_FALSE;
            if( ( aScan->mRead.mWordAt < 0 ) && ( aScan->mRead.mQuote == ZTQ_SCAN_LINE_COMMENT ) &&
                ( aScan->mLoneCount == 0 ) )
            {
                sShown.mMask.mStarred  = STL_FALSE;
                sShown.mMask.mAtStart  = STL_TRUE;
                sShown.mMask.mHoldFrom = -1;
                sShown.mHeld[0]        = '\0';
                if( aRead->mHeldNul == STL_FALSE )
                {
                    /* the text goes with the piece: it may be masked in place */
                    ztqShowPassedPiece( aText->mBuffer, STL_TRUE, aInput->mEcho, &sShown );
                }
                aRead->mPassed    = STL_TRUE;
                aText->mLength    = 0;
                aText->mBuffer[0] = '\0';
            }
        }
    }

    /* what was held back at the end of the line's last piece is no connect */
    if( ( aRead->mPassed == STL_TRUE ) && ( aRead->mHeldNul == STL_FALSE ) && ( sShown.mHeld[0] != '\0' ) )
    {
        if( aInput->mEcho == STL_TRUE )
        {
            ztqEchoPrintf( "%s", sShown.mHeld );
        }
        else if( gZtqSpoolOn == STL_TRUE )
        {
            ztqWriteSpoolPrintf( "%s", sShown.mHeld );
        }
    }

    /* nothing read (a byte-order mark alone is nothing; NUL bytes alone are a line to refuse) */
    aRead->mEndOfFile = ( ( aRead->mPassed == STL_FALSE ) && ( aRead->mHeldNul == STL_FALSE ) &&
                          ( aText->mLength == aRead->mStart ) ) ? STL_TRUE : STL_FALSE;
    if( aRead->mEndOfFile == STL_FALSE )
    {
        aInput->mLineNo++;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* A line holding a NUL byte refuses the command it is part of, which is read to its end and never run. */
static void ztqRefuseNulLine( stlInt32 aLineNo, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_NUL_IN_LINE, NULL, aErrorStack, aLineNo );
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
static stlBool ztqAwaitsStatement( const stlChar * aLine, stlInt64 aLength, stlRegionMem * aAllocator )
{
    stlErrorStack sErrorStack;
    stlChar     * sText  = NULL;
    ztqCmdTree  * sTree  = NULL;
    stlInt64      sLength = aLength;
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
 * its backslash, or its first aLimit bytes.  A command that carries an SQL
 * statement is gathered like SQL and parsed again once complete; any other
 * is complete, and runs from this parse (a syntax error is its result).
 */
static stlStatus ztqParseToolLine( const stlChar  * aLine,
                                   stlInt64         aLimit,
                                   ztqToolCommand * aTool,
                                   stlBool        * aGathered,
                                   stlRegionMem   * aAllocator,
                                   stlErrorStack  * aErrorStack )
{
    stlInt64 sLength = STL_MIN( (stlInt64)stlStrlen( aLine ), aLimit );
    stlInt32 sDepth  = stlGetErrorStackDepth( aErrorStack );

    *aGathered = STL_FALSE;

    STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sLength + 1 ), (void **)&aTool->mText, aErrorStack )
             == STL_SUCCESS );
    stlMemmove( aTool->mText, aLine, sLength );
    aTool->mText[sLength] = '\0';

    aTool->mParsed = ztqParseCommand( aTool->mText, &aTool->mTree, aAllocator, aErrorStack );

    if( ( ( aTool->mParsed == STL_SUCCESS ) &&
          ( aTool->mTree != NULL ) && ( (void *)aTool->mTree != ZTQ_EMPTY_TREE ) &&
          ( ztqIsGatheredCommand( *(stlInt32 *)aTool->mTree ) == STL_TRUE ) ) ||
        ( ( aTool->mParsed != STL_SUCCESS ) && ( ztqAwaitsStatement( aLine, sLength, aAllocator ) == STL_TRUE ) ) )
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
 * The first words of a command, on the line where they stand (the words
 * after any comments, however many lines those take): a tool command is
 * parsed from its first word, and, unless it carries SQL, is complete at
 * once.  Judged by its words: blanks before them and after them do not
 * count to the tool's line length.
 */
static stlStatus ztqRecognizeFirstWords( ztqCommandBuffer * aCommand,
                                         stlInt64           aWordAt,
                                         ztqToolCommand   * aTool,
                                         stlBool          * aComplete,
                                         stlBool          * aIsTool,
                                         stlRegionMem     * aAllocator,
                                         stlErrorStack    * aErrorStack )
{
    stlChar    sOwn[ZTQ_MAX_LINE_SIZE + 2];
    stlInt64   sLength = aCommand->mLength - aWordAt;
    stlChar  * sWords  = sOwn;
    stlBool    sGathered;
    stlInt32   sDepth;

    *aComplete = STL_FALSE;

    /* a copy with one spare byte: the recogniser may put a backslash in front */
    if( sLength + 2 > STL_SIZEOF( sOwn ) )
    {
        STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)( sLength + 2 ), (void **)&sWords, aErrorStack )
                 == STL_SUCCESS );
    }
    stlMemmove( sWords, aCommand->mBuffer + aWordAt, sLength + 1 );

    *aIsTool = ztqIsVELSQLCommand( sWords );
    if( *aIsTool == STL_TRUE )
    {
        sLength = stlStrlen( sWords );
        while( ( sLength > 0 ) && ( stlIsAsciiBlank( sWords[sLength - 1] ) == STL_TRUE ) )
        {
            sLength--;
        }
        sDepth = stlGetErrorStackDepth( aErrorStack );
        STL_TRY( ztqParseToolLine( sWords, ZTQ_MAX_LINE_SIZE, aTool, &sGathered, aAllocator, aErrorStack )
                 == STL_SUCCESS );

        /* one that carries SQL reads on like SQL; any other must fit the tool's line, its newline included */
        if( sGathered == STL_FALSE )
        {
            if( sLength + 1 > ZTQ_MAX_LINE_SIZE - 1 )
            {
                stlPopErrorsToDepth( aErrorStack, sDepth );
                stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_TOOL_LINE_TOO_LONG, NULL, aErrorStack,
                              ZTQ_MAX_LINE_SIZE - 1 );
                aTool->mText   = aCommand->mBuffer + aWordAt;
                aTool->mParsed = STL_FAILURE;
            }
            *aComplete = STL_TRUE;
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The text read so far holds a token of a command: a word, or a last "-",
 * "/" or "*" that only more text could make the start of a comment (the
 * input may end there).
 */
static stlBool ztqHoldsCommandToken( const ztqScanState * aScan )
{
    return ( ( aScan->mRead.mWordAt >= 0 ) || ( aScan->mRead.mPiece.mOpen == ZTQ_SQL_PIECE_MARKER ) ) ?
        STL_TRUE : STL_FALSE;
}

/* A command the input leaves unfinished is not run, and not without a word on what is left open. */
static void ztqPushUnfinished( const ztqScanState  * aScan,
                               const ztqInputLines * aInput,
                               stlInt32              aFirstLineNo,
                               stlErrorStack       * aErrorStack )
{
    const ztqScanReading * sRead = &aScan->mRead;
    stlChar                sWhere[64];
    stlChar                sFile[ZTQ_MAX_LINE_SIZE];

    /* in an imported file or a login script the line alone does not say where */
    sFile[0] = '\0';
    if( aInput->mName != NULL )
    {
        STL_IGNORE( stlSnprintf( sFile, STL_SIZEOF( sFile ), " of \"%s\"", aInput->mName ) );
    }

    if( sRead->mInHint == STL_TRUE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_UNTERMINATED_COMMENT, NULL, aErrorStack, sRead->mHintLine );
    }
    else if( sRead->mQuote == ZTQ_SCAN_BLOCK_COMMENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_UNTERMINATED_COMMENT, NULL, aErrorStack,
                      sRead->mCommentLine );
    }
    else if( ( sRead->mQuote == ZTQ_SCAN_SINGLE_QUOTE ) || ( sRead->mQuote == ZTQ_SCAN_DOUBLE_QUOTE ) )
    {
        STL_IGNORE( stlSnprintf( sWhere, STL_SIZEOF( sWhere ), "inside the %s opened at line %d",
                                 ( sRead->mQuote == ZTQ_SCAN_SINGLE_QUOTE ) ? "quoted string" : "quoted name",
                                 sRead->mCommentLine ) );
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_UNTERMINATED_COMMAND, NULL, aErrorStack,
                      aFirstLineNo, sFile, sWhere );
    }
    else if( ztqHoldsCommandToken( aScan ) == STL_TRUE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_UNTERMINATED_COMMAND, NULL, aErrorStack, aFirstLineNo,
                      sFile, ( gIsProcedualSql == STL_TRUE ) ? "before its \"/\" line" : "before its \";\"" );
    }
}

/*
 * Reads further lines into the command until a ";" the classifier would
 * read as one ends it, or, for a PSM block, a "/" line; the command holds
 * its first line, whole, read by aScan (aSemicolon: it had a ";").  The
 * first words, on whichever line they come, decide whether it is a tool
 * command (*aRecognizedLength: how much of the text the recogniser saw
 * and found none, else -1).
 * A line holding a NUL byte leaves its number in *aRefusedLineNo, and the
 * command is still read to its end.  aOpenConnectAt: where on the first
 * line a connect stands whose password the next lines hold, else -1.
 */
static stlStatus ztqGatherCommand( ztqInputLines    * aInput,
                                   stlBool            aShowPrompt,
                                   ztqCommandBuffer * aCommand,
                                   ztqScanState     * aScan,
                                   stlBool            aSemicolon,
                                   stlInt64           aOpenConnectAt,
                                   ztqToolCommand   * aTool,
                                   stlChar          * aTerminator,
                                   stlInt32         * aOutcome,
                                   stlInt32         * aRefusedLineNo,
                                   stlInt64         * aRecognizedLength,
                                   stlRegionMem     * aAllocator,
                                   stlErrorStack    * aErrorStack )
{
    ztqLineRead   sRead;
    ztqMaskedEcho sMasked;      /* a connect's echo */
    stlBool      sRecognized  = STL_FALSE;
    stlBool      sComplete;
    stlBool      sIsTool;
    stlBool      sSemicolon   = aSemicolon;
    stlBool      sSlashLine;
    stlInt64     sLineStart   = 0;
    stlBool      sInterrupted = STL_FALSE;
    stlInt32     sFirstLineNo = aInput->mLineNo;
    stlInt32     sInside;

    *aOutcome = ZTQ_GATHER_COMPLETE;
    sMasked.mOn = STL_FALSE;

    /* a connect on the first line whose password its next lines hold */
    if( aOpenConnectAt >= 0 )
    {
        STL_TRY( ztqStartMaskedEcho( aCommand, aOpenConnectAt, &sMasked, aAllocator, aErrorStack ) == STL_SUCCESS );
    }

    while( STL_TRUE )
    {
        gIsProcedualSql = ( aScan->mRead.mPsm == ZTQ_PSM_BLOCK ) ? STL_TRUE : STL_FALSE;

        if( ( sRecognized == STL_FALSE ) && ( aScan->mRead.mWordAt >= 0 ) )
        {
            sRecognized = STL_TRUE;
            if( ( ( aInput->mEcho == STL_TRUE ) || ( gZtqSpoolOn == STL_TRUE ) ) && ( sMasked.mOn == STL_FALSE ) &&
                ( ztqIsConnectWordAt( aCommand->mBuffer, aScan ) == STL_TRUE ) )
            {
                STL_TRY( ztqStartMaskedEcho( aCommand, aScan->mRead.mWordAt, &sMasked, aAllocator, aErrorStack )
                         == STL_SUCCESS );
            }
            STL_TRY( ztqRecognizeFirstWords( aCommand, aScan->mRead.mWordAt, aTool, &sComplete, &sIsTool,
                                             aAllocator, aErrorStack ) == STL_SUCCESS );
            *aRecognizedLength = ( sIsTool == STL_FALSE ) ? aCommand->mLength : -1;
            if( sComplete == STL_TRUE )
            {
                break;
            }
        }

        if( gIsProcedualSql == STL_FALSE )
        {
            /*
             * the rest of the line after the ";" stays in the text, as the classifier reads it, and so do the
             * lines of a comment it opens
             */
            if( ( sSemicolon == STL_TRUE ) && ( ztqIsStatementComplete( aScan ) == STL_TRUE ) )
            {
                break;
            }
        }
        else
        {
            ztqApplyPsmRules( aScan, sSemicolon, aCommand->mBuffer + sLineStart );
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

        STL_TRY( ztqReadLine( aInput, aCommand, aScan, &sRead, aAllocator, aErrorStack ) == STL_SUCCESS );
        if( sRead.mEndOfFile == STL_TRUE )
        {
            ztqPushUnfinished( aScan, aInput, sFirstLineNo, aErrorStack );
            *aOutcome = ZTQ_GATHER_END_OF_INPUT;
            break;
        }
        /* a signal that came while the line was read drops it with the command */
        if( gZtqSigInt == STL_TRUE )
        {
            *aOutcome = ZTQ_GATHER_DROPPED;
            break;
        }
        sLineStart = sRead.mStart;
        if( ( sRead.mHeldNul == STL_TRUE ) && ( *aRefusedLineNo == 0 ) )
        {
            *aRefusedLineNo = aInput->mLineNo;
        }
        /* what the text before the line leaves open: its echo is read from inside that */
        sInside = ( aScan->mRead.mInHint == STL_TRUE ) ? ZTQ_SCAN_BLOCK_COMMENT : aScan->mRead.mQuote;

        sSlashLine = STL_FALSE;
        if( gIsProcedualSql == STL_TRUE )
        {
            /* a "--" or "//" comment ends with its line */
            if( aScan->mRead.mOpened == ZTQ_SCAN_LINE_COMMENT )
            {
                aScan->mRead.mOpened = ZTQ_SCAN_NORMAL;
            }
            sSlashLine = ( ( aScan->mSemicolon == STL_TRUE ) &&
                           ( aScan->mRead.mOpened == ZTQ_SCAN_NORMAL ) &&
                           ( aScan->mRead.mQuote == ZTQ_SCAN_NORMAL ) &&
                           ( ztqIsSlashLine( aCommand->mBuffer + sLineStart ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
        }
        if( sSlashLine == STL_FALSE )
        {
            sSemicolon = ztqScanCommandText( aCommand->mBuffer, aInput->mLineNo, aScan );
        }

        /* shown once read: the first words may stand on it after the end of a comment */
        if( sRead.mHeldNul == STL_FALSE )
        {
            STL_TRY( ztqShowGatheredLine( aCommand, sLineStart, sInside, aInput->mEcho, &sMasked,
                                          aAllocator, aErrorStack ) == STL_SUCCESS );
        }
        if( sSlashLine == STL_TRUE )
        {
            *aTerminator = '/';
            break;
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

/*
 * Runs a complete command and ends it; SQL goes into the history whatever
 * its result.  A text the recogniser saw whole at its first words is no
 * tool command: asking again would give the same answer.
 */
static stlStatus ztqRunCompleteCommand( ztqCommandBuffer * aCommand,
                                        stlInt64           aWordAt,
                                        stlInt64           aRecognizedLength,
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
    else if( ( aWordAt >= 0 ) && ( aCommand->mLength != aRecognizedLength ) &&
             ( ztqIsVELSQLCommand( aCommand->mBuffer + aWordAt ) == STL_TRUE ) )
    {
        /* from its first word: the comments before it are no part of a tool command */
        sResult = ztqProcessCommand( aCommand->mBuffer + aWordAt, aAllocator, aErrorStack );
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
    stlChar          sOwnBuffer[ZTQ_MAX_COMMAND_BUFFER_SIZE + 1];   /* a command's text until it outgrows it */
    ztqInputLines    sInput;         /* the stream's reader, its line number and its name */
    ztqLineRead      sRead;          /* what reading a line found */
    ztqCommandBuffer sCommand;       /* the command gathered so far */
    ztqToolCommand   sTool;          /* a tool command complete on the line of its first words */
    ztqScanState     sScan;          /* the reading of the command's text */
    stlRegionMark    sMark;          /* everything a command takes from the region goes back to here */
    stlChar          sTerminator;    /* ";", or "/" for a PSM block */
    stlInt32         sOutcome;
    stlInt32         sRefusedLineNo; /* a line of the command that held a NUL byte, else 0 */
    stlInt32         sNulBefore = 0; /* the same of the comment lines read before the next command's first line */
    stlInt64         sOpenConnectAt; /* a connect on the command's first line that its next lines go on with, or -1 */
    stlInt64         sRecognizedLength;
    stlBool          sInterrupted;
    stlBool          sSemicolon;
    stlInt32         sCallerLineNo     = gZtqLineNo;
    stlBool          sCallerPsm        = gIsProcedualSql;
    stlInt32         sCallerPrintCount = gZtqPrintTryCount;
    stlStatus        sStatus           = STL_FAILURE;

    STL_TRY( stlMarkRegionMem( aAllocator, &sMark ) == STL_SUCCESS );

    sInput.mReader = aInFile;
    sInput.mLineNo = 0;
    sInput.mName   = gZtqInputName;
    sInput.mEcho   = aEcho;
    gZtqInputName  = NULL;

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
        sRefusedLineNo      = 0;
        sRecognizedLength   = -1;
        sInterrupted        = STL_FALSE;
        ztqResetScanState( &sScan );

        if( aShowPrompt == STL_TRUE )
        {
            ztqPrintPrompt( gZtqLineNo );
        }
        STL_TRY( ztqWaitForInput( aInFile, &sInterrupted, aErrorStack ) == STL_SUCCESS );

        if( sInterrupted == STL_FALSE )
        {
            STL_TRY( ztqReadLine( &sInput, &sCommand, &sScan, &sRead, aAllocator, aErrorStack ) == STL_SUCCESS );
            if( sRead.mEndOfFile == STL_TRUE )
            {
                /* comment lines with no command after them: the NUL is still told */
                if( sNulBefore > 0 )
                {
                    ztqRefuseNulLine( sNulBefore, aErrorStack );
                    ztqEndCommand( STL_FAILURE, aErrorStack );
                }
                break;
            }
        }

        if( ( sInterrupted == STL_TRUE ) || ( gZtqSigInt == STL_TRUE ) )
        {
            /* Ctrl-C drops the line with the quote and comment state, and the comment lines before it */
            ztqEchoPrintf( "\n" );
            sNulBefore = 0;
        }
        else
        {
            sSemicolon = ( sRead.mPassed == STL_TRUE ) ?
                STL_FALSE : ztqScanCommandText( sCommand.mBuffer, sInput.mLineNo, &sScan );
            sSemicolon = ( ( sSemicolon == STL_TRUE ) || ( sRead.mSemicolon == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;

            if( ( sRead.mPassed == STL_TRUE ) ||
                ( ( ztqHoldsCommandToken( &sScan ) == STL_FALSE ) && ( ztqIsScanOpen( &sScan ) == STL_FALSE ) ) )
            {
                /*
                 * blanks and comments only, as the classifier reads them: shown and skipped; one holding a NUL
                 * is a line of the command after it, which is refused with it
                 */
                if( sRead.mHeldNul == STL_TRUE )
                {
                    sNulBefore = ( sNulBefore > 0 ) ? sNulBefore : sInput.mLineNo;
                }
                else if( sRead.mPassed == STL_FALSE )
                {
                    ztqShowLine( sCommand.mBuffer, aEcho, aAllocator );
                }
            }
            else
            {
                sRefusedLineNo = sNulBefore;
                sNulBefore     = 0;
                sOpenConnectAt = -1;
                if( sRead.mHeldNul == STL_TRUE )
                {
                    sRefusedLineNo = ( sRefusedLineNo > 0 ) ? sRefusedLineNo : sInput.mLineNo;
                }
                else
                {
                    sOpenConnectAt = ztqShowLine( sCommand.mBuffer, aEcho, aAllocator );
                }

                STL_TRY( ztqGatherCommand( &sInput, aShowPrompt, &sCommand, &sScan, sSemicolon, sOpenConnectAt,
                                           &sTool, &sTerminator, &sOutcome, &sRefusedLineNo, &sRecognizedLength,
                                           aAllocator, aErrorStack ) == STL_SUCCESS );

                if( sOutcome == ZTQ_GATHER_END_OF_INPUT )
                {
                    /* a command cut short by the end of the input is not run */
                    if( sRefusedLineNo > 0 )
                    {
                        ztqRefuseNulLine( sRefusedLineNo, aErrorStack );
                    }
                    ztqEndCommand( STL_FAILURE, aErrorStack );
                    break;
                }
                if( sOutcome == ZTQ_GATHER_DROPPED )
                {
                    ztqEchoPrintf( "\n" );
                }
                else if( sRefusedLineNo > 0 )
                {
                    /* never run in part: the whole command goes with the line, up to its end */
                    stlPopErrorsToDepth( aErrorStack, 0 );
                    ztqRefuseNulLine( sRefusedLineNo, aErrorStack );
                    ztqEndCommand( STL_FAILURE, aErrorStack );
                }
                else
                {
                    STL_TRY( ztqRunCompleteCommand( &sCommand, sScan.mRead.mWordAt, sRecognizedLength, &sTool,
                                                    sTerminator, aAllocator, aErrorStack ) == STL_SUCCESS );
                }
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

stlStatus ztqProcessCommandFile( stlLineReader * aInFile,
                                 const stlChar * aName,
                                 stlBool         aEcho,
                                 stlRegionMem  * aAllocator,
                                 stlErrorStack * aErrorStack )
{
    gZtqInputName = aName;

    return ztqProcessCommandStream( aInFile, STL_FALSE, aEcho, aAllocator, aErrorStack );
}
