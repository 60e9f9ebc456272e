/*
 * ztqRecognize.cpp: the word reader, whether a text is a tool command or a
 * PSM block, and the masking of a connect command's passwords.
 */
#include <ztqDef.h>
#include <ztqRecognize.h>
#include <ztqCommand.h>
#include <ztqSqlParser.h>

static stlBool ztqIsWordChar( stlChar aChar )
{
    return ( ( stlIsAsciiAlnum( aChar ) == STL_TRUE ) || ( aChar == '_' ) ) ? STL_TRUE : STL_FALSE;
}

stlInt32 ztqGetToken( stlChar ** aCursor, stlChar * aToken )
{
    stlChar  * sCursor = *aCursor;
    stlChar  * sStart;
    stlInt64   sLength;
    stlInt64   i;
    stlBool    sOpen;

    aToken[0] = '\0';

    /* blanks, and comments and hints as the classifier reads them: "--" and "//" alike */
    sCursor = (stlChar *)ztqSqlSkipComments( sCursor, STL_FALSE, &sOpen );
    if( sOpen == STL_TRUE )
    {
        return 1;
    }

    if( *sCursor == '\0' )
    {
        return 1;
    }

    sStart = sCursor;

    if( stlIsAsciiAlnum( *sCursor ) == STL_TRUE )
    {
        while( ztqIsWordChar( *sCursor ) == STL_TRUE )
        {
            sCursor++;
        }
    }
    else if( ( *sCursor == '_' ) || ( *sCursor == ':' ) )
    {
        sCursor++;
        while( ztqIsWordChar( *sCursor ) == STL_TRUE )
        {
            sCursor++;
        }
    }
    else if( *sCursor == ';' )
    {
        sCursor++;
    }
    else
    {
        while( ( *sCursor != '\0' ) &&
               ( stlIsAsciiBlank( *sCursor ) == STL_FALSE ) &&
               ( stlIsAsciiLetter( *sCursor ) == STL_FALSE ) &&
               ( *sCursor != '_' ) &&
               ( *sCursor != ';' ) )
        {
            sCursor++;
        }
    }

    sLength = STL_MIN( sCursor - sStart, ZTQ_MAX_TOKEN_SIZE - 1 );
    for( i = 0; i < sLength; i++ )
    {
        aToken[i] = ( stlIsAsciiLower( sStart[i] ) == STL_TRUE ) ? (stlChar)( sStart[i] - 'a' + 'A' ) : sStart[i];
    }
    aToken[sLength] = '\0';

    *aCursor = sCursor;

    return 0;
}

/* Words that make a line a tool command whatever follows them. */
static const stlChar * const gZtqBareToolWords[] =
{
    "ALLOC", "CSHUTDOWN", "CSTARTUP", "DDL_AUTH", "DDL_DB", "DDL_CLUSTER", "DDL_CONSTRAINT",
    "DDL_INDEX", "DDL_PROCEDURE", "DDL_PROFILE", "DDL_PUBLIC_SYNONYM", "DDL_SCHEMA",
    "DDL_SEQUENCE", "DDL_SPACE", "DDL_SYNONYM", "DDL_TABLE", "DDL_TABLESPACE", "DDL_VIEW",
    "DESC", "DYNAMIC", "ED", "EDIT", "EXEC", "EXPLAIN", "FREE", "HELP", "HI", "HISTORY", "HO",
    "HOST", "IDESC", "IMPORT", "PRINT", "QUIT", "EXIT", "SHUTDOWN", "SPO", "SPOOL", "STARTUP", "USE",
    "VAR", "XA", NULL
};

/* Settings that make "SET word" a tool command. */
static const stlChar * const gZtqToolSetWords[] =
{
    "AUTOCOMMIT", "AUTOTRACE", "CALLSTACK", "COLOR", "COLSIZE", "DDLSIZE", "ERROR", "HISTORY",
    "LINESIZE", "NUMSIZE", "PAGESIZE", "RESULT", "SERVEROUTPUT", "TIMING", "VERBOSE", "VERTICAL",
    NULL
};

static stlBool ztqIsInWordList( const stlChar * aToken, const stlChar * const * aList )
{
    for( ; *aList != NULL; aList++ )
    {
        if( stlStrcmp( aToken, *aList ) == 0 )
        {
            return STL_TRUE;
        }
    }

    return STL_FALSE;
}

/* Moves the text from aPosition one place right and puts a backslash there. */
static void ztqInsertBackslash( stlChar * aPosition )
{
    stlMemmove( aPosition + 1, aPosition, stlStrlen( aPosition ) + 1 );
    *aPosition = '\\';
}

stlBool ztqIsVELSQLCommand( stlChar * aText )
{
    stlChar   sToken[ZTQ_MAX_TOKEN_SIZE];
    stlChar * sFirst  = aText;
    stlChar * sCursor = aText;
    stlBool   sIsTool = STL_FALSE;

    while( ( *sFirst != '\0' ) && ( stlIsAsciiBlank( *sFirst ) == STL_TRUE ) )
    {
        sFirst++;
    }

    if( *sFirst == '\\' )
    {
        return STL_TRUE;
    }
    if( *sFirst == '!' )
    {
        ztqInsertBackslash( sFirst );
        return STL_TRUE;
    }

    if( ztqGetToken( &sCursor, sToken ) != 0 )
    {
        return STL_FALSE;
    }

    if( stlStrcmp( sToken, "CONNECT" ) == 0 )
    {
        /* a user name and a password, neither of them the ";" that ends the line */
        if( ( ztqGetToken( &sCursor, sToken ) == 0 ) && ( stlStrcmp( sToken, ";" ) != 0 ) &&
            ( ztqGetToken( &sCursor, sToken ) == 0 ) && ( stlStrcmp( sToken, ";" ) != 0 ) )
        {
            if( ( ztqGetToken( &sCursor, sToken ) != 0 ) ||
                ( stlStrcmp( sToken, ";" ) == 0 ) ||
                ( stlStrcmp( sToken, "AS" ) == 0 ) )
            {
                sIsTool = STL_TRUE;
            }
        }
    }
    else if( stlStrcmp( sToken, "EXECUTE" ) == 0 )
    {
        if( ( ztqGetToken( &sCursor, sToken ) != 0 ) ||
            ( stlStrcmp( sToken, "SQL" ) == 0 ) ||
            ( stlStrstr( sToken, ":=" ) != NULL ) )
        {
            sIsTool = STL_TRUE;
        }
    }
    else if( stlStrcmp( sToken, "PREPARE" ) == 0 )
    {
        if( ( ztqGetToken( &sCursor, sToken ) == 0 ) && ( stlStrcmp( sToken, "SQL" ) == 0 ) )
        {
            sIsTool = STL_TRUE;
        }
    }
    else if( stlStrcmp( sToken, "SET" ) == 0 )
    {
        if( ztqGetToken( &sCursor, sToken ) == 0 )
        {
            if( ztqIsInWordList( sToken, gZtqToolSetWords ) == STL_TRUE )
            {
                sIsTool = STL_TRUE;
            }
            else if( stlStrcmp( sToken, "TIME" ) == 0 )
            {
                if( ( ztqGetToken( &sCursor, sToken ) == 0 ) &&
                    ( ( stlStrcmp( sToken, "ON" ) == 0 ) || ( stlStrcmp( sToken, "OFF" ) == 0 ) ) )
                {
                    sIsTool = STL_TRUE;
                }
            }
        }
    }
    else if( ztqIsInWordList( sToken, gZtqBareToolWords ) == STL_TRUE )
    {
        sIsTool = STL_TRUE;
    }

    if( sIsTool == STL_TRUE )
    {
        ztqInsertBackslash( sFirst );
    }

    return sIsTool;
}

/*
 * The reading of a command's text
 */

void ztqResetScanState( ztqScanState * aState )
{
    /* the quotes past mLoneCount are never read */
    stlMemset( &aState->mRead, 0, STL_SIZEOF( aState->mRead ) );
    aState->mSemicolon    = STL_FALSE;
    aState->mLineGrows    = STL_FALSE;
    aState->mLoneCount    = 0;
    aState->mRead.mQuote  = ZTQ_SCAN_NORMAL;
    aState->mRead.mOpened = ZTQ_SCAN_NORMAL;
    aState->mRead.mWordAt = -1;
    aState->mRead.mPsm    = ZTQ_PSM_FIRST;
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

static stlBool ztqIsWordPiece( const stlChar * aText, stlInt32 aLength, const stlChar * aWord )
{
    return ( ( (stlInt64)stlStrlen( aWord ) == aLength ) && ( stlStrncasecmp( aText, aWord, aLength ) == 0 ) ) ?
        STL_TRUE : STL_FALSE;
}

/* What one more word (outside comments and hints) says of a PSM block. */
static stlInt32 ztqNextPsmState( stlInt32 aState, const stlChar * aText, stlInt32 aLength, stlInt32 aToken )
{
    switch( aState )
    {
        case ZTQ_PSM_FIRST:
            if( ( aToken == ZTQ_TOKEN_SHIFT_LEFT ) || ( ztqIsWordPiece( aText, aLength, "BEGIN" ) == STL_TRUE ) )
            {
                return ZTQ_PSM_BLOCK;
            }
            if( ztqIsWordPiece( aText, aLength, "DECLARE" ) == STL_TRUE )
            {
                return ZTQ_PSM_DECLARE;
            }
            return ( ztqIsWordPiece( aText, aLength, "CREATE" ) == STL_TRUE ) ? ZTQ_PSM_CREATE : ZTQ_PSM_NO_BLOCK;
        case ZTQ_PSM_CREATE:
            if( ztqIsWordPiece( aText, aLength, "OR" ) == STL_TRUE )
            {
                return ZTQ_PSM_CREATE_OR;
            }
            [[fallthrough]];
        case ZTQ_PSM_CREATE_REPLACE:
            return ( ( ztqIsWordPiece( aText, aLength, "PROCEDURE" ) == STL_TRUE ) ||
                     ( ztqIsWordPiece( aText, aLength, "FUNCTION" ) == STL_TRUE ) ) ? ZTQ_PSM_BLOCK : ZTQ_PSM_NO_BLOCK;
        case ZTQ_PSM_CREATE_OR:
            return ( ztqIsWordPiece( aText, aLength, "REPLACE" ) == STL_TRUE ) ? ZTQ_PSM_CREATE_REPLACE : ZTQ_PSM_NO_BLOCK;
        case ZTQ_PSM_DECLARE:
            if( ( ztqIsWordPiece( aText, aLength, "CURSOR" ) == STL_TRUE ) ||
                ( ztqIsWordPiece( aText, aLength, "TYPE" ) == STL_TRUE ) )
            {
                return ZTQ_PSM_BLOCK;
            }
            /* the name is the section's first word */
            [[fallthrough]];
        case ZTQ_PSM_DECLARATIONS:
            if( aToken == ZTQ_TOKEN_SEMICOLON )
            {
                return ZTQ_PSM_BLOCK;
            }
            return ( ztqIsWordPiece( aText, aLength, "CURSOR" ) == STL_TRUE ) ? ZTQ_PSM_NO_BLOCK : ZTQ_PSM_DECLARATIONS;
        default:
            return aState;
    }
}

/* A word of the command's text, outside a hint: where the first one stands, and what the words say of a block. */
static void ztqReadWord( ztqScanReading * aRead, const stlChar * aText, stlInt64 aFrom, stlInt64 aLength )
{
    if( aRead->mInHint == STL_FALSE )
    {
        aRead->mWordAt = ( aRead->mWordAt < 0 ) ? aFrom : aRead->mWordAt;
        aRead->mPsm = ztqNextPsmState( aRead->mPsm, aText + aFrom, (stlInt32)aLength, ZTQ_TOKEN_IDENTIFIER );
    }
}

/*
 * Whether the text after a quote read as the classifier reads it has
 * brought another such quote, or after a comment's start its end.
 */
static stlBool ztqHasQuoteAfter( const stlChar * aText, ztqLoneQuote * aLone )
{
    const stlChar * sFrom = aText + aLone->mAt + aLone->mSearched;
    stlInt64        sLength = stlStrlen( sFrom );

    if( aText[aLone->mAt] == '/' )
    {
        if( ztqSqlFindCommentEnd( sFrom ) != NULL )
        {
            return STL_TRUE;
        }
        /* the last byte may be the "*" of an end the next text finishes */
        aLone->mSearched += STL_MAX( sLength - 1, 0 );
        return STL_FALSE;
    }

    aLone->mSearched += sLength;

    return ( stlMemchr( sFrom, aText[aLone->mAt], sLength ) != NULL ) ? STL_TRUE : STL_FALSE;
}

stlBool ztqScanCommandText( const stlChar * aText, stlInt32 aLineNo, ztqScanState * aState )
{
    ztqScanReading * sRead      = &aState->mRead;
    stlBool          sSemicolon = STL_FALSE;
    stlInt32         sWasOpen;
    stlInt32         sStarted;
    stlInt32         sToken;
    stlInt64         sWord;
    ztqLoneQuote   * sLone;
    stlInt32         i;

    /*
     * a quote read as one of its own may have met its closing quote: read again from it; not once the
     * statement's ";" was read after it, which the reading of what follows that ";" never moves
     */
    for( i = 0; i < aState->mLoneCount; i++ )
    {
        if( ( sRead->mEnded == STL_TRUE ) && ( aState->mLone[i].mAt < sRead->mEndAt ) )
        {
            continue;
        }
        if( ztqHasQuoteAfter( aText, &aState->mLone[i] ) == STL_TRUE )
        {
            *sRead = aState->mLone[i].mBefore;
            aState->mLoneCount = i;
            break;
        }
    }
    /* past the statement's ";" the rest is read only for a comment it opens */
    sSemicolon = sRead->mEnded;

    if( sRead->mInWord == STL_TRUE )
    {
        /* a word the line's end cut so far: read on from where its reading stopped */
        sRead->mPosition += ztqSqlWordPartLength( aText + sRead->mPosition );
        if( ( aState->mLineGrows == STL_TRUE ) && ( aText[sRead->mPosition] == '\0' ) )
        {
            return sSemicolon;
        }
        sRead->mInWord = STL_FALSE;
        ztqReadWord( sRead, aText, sRead->mWordFrom, sRead->mPosition - sRead->mWordFrom );
    }

    while( aText[sRead->mPosition] != '\0' )
    {
        sWasOpen = sRead->mPiece.mOpen;
        if( ( sWasOpen == 0 ) && ( sRead->mWordAt >= 0 ) &&
            ( ( sRead->mPsm == ZTQ_PSM_BLOCK ) || ( sRead->mPsm == ZTQ_PSM_NO_BLOCK ) ) )
        {
            /* words, numbers and blanks are stepped over once the first words are known */
            sRead->mPosition += ztqSqlPlainLength( aText + sRead->mPosition );
            if( aText[sRead->mPosition] == '\0' )
            {
                break;
            }
        }
        sWord = ( sWasOpen == 0 ) ? ztqSqlWordLength( aText + sRead->mPosition ) : 0;
        if( sWord > 0 )
        {
            /* a word: where the first one stands, and what the words say of a block */
            if( ( aState->mLineGrows == STL_TRUE ) && ( aText[sRead->mPosition + sWord] == '\0' ) )
            {
                /* the rest of the line may lengthen it; one letter may yet begin X'..' and is read again */
                if( sWord > 1 )
                {
                    sRead->mInWord   = STL_TRUE;
                    sRead->mWordFrom = sRead->mPosition;
                    sRead->mPosition += sWord;
                }
                break;
            }
            ztqReadWord( sRead, aText, sRead->mPosition, sWord );
            sRead->mPosition += sWord;
            continue;
        }

        ztqSqlReadPiece( aText + sRead->mPosition, &sRead->mPiece );

        if( ( sRead->mPiece.mOpen != 0 ) && ( sRead->mInHint == STL_TRUE ) &&
            ( ( sRead->mPiece.mOpen == ZTQ_SQL_PIECE_STRING ) || ( sRead->mPiece.mOpen == ZTQ_SQL_PIECE_QUOTED_NAME ) ||
              ( sRead->mPiece.mOpen == ZTQ_SQL_PIECE_BLOCK_COMMENT ) ) &&
            ( aState->mLineGrows == STL_FALSE ) )
        {
            /*
             * inside a hint the classifier takes what the text holds so far: a quote of its own, or a shorter
             * string; a "/" of its own for a comment's start ("/\*\/" is a "/" and the hint's end)
             */
            sLone = NULL;
            for( i = 0; i < aState->mLoneCount; i++ )
            {
                if( aText[aState->mLone[i].mAt] == aText[sRead->mPosition] )
                {
                    /* read as the earlier such quote is: no such quote after the text */
                    sLone = &aState->mLone[i];
                }
            }
            stlMemset( &sRead->mPiece, 0, STL_SIZEOF( sRead->mPiece ) );
            if( sLone == NULL )
            {
                sLone = &aState->mLone[aState->mLoneCount];
                sLone->mAt     = sRead->mPosition;
                sLone->mBefore = *sRead;
                sLone->mSearched = stlStrlen( aText + sRead->mPosition );
                if( aText[sRead->mPosition] == '/' )
                {
                    /* its end starts after its "/\*", and may start at the text's last byte */
                    sLone->mSearched = STL_MAX( sLone->mSearched - 1, 2 );
                }
                aState->mLoneCount++;
            }
            ztqSqlReadPiece( aText + sRead->mPosition, &sRead->mPiece );
            sRead->mPosition += STL_MAX( sRead->mPiece.mComplete, 1 );
            stlMemset( &sRead->mPiece, 0, STL_SIZEOF( sRead->mPiece ) );
            continue;
        }

        if( sRead->mPiece.mOpen != 0 )
        {
            sStarted = ztqScanStateOfRule( sRead->mPiece.mOpen );
            if( ( sStarted != ZTQ_SCAN_NORMAL ) && ( sRead->mPiece.mOpen != sWasOpen ) )
            {
                sRead->mCommentLine = aLineNo;
                if( sRead->mInHint == STL_FALSE )
                {
                    sRead->mOpened = sStarted;
                }
            }
            sRead->mQuote = ( sRead->mInHint == STL_TRUE ) ? ZTQ_SCAN_BLOCK_COMMENT : sStarted;
            return sSemicolon;
        }

        sToken = sRead->mPiece.mToken;
        if( ( aState->mLineGrows == STL_TRUE ) && ( sToken != ZTQ_SQL_PIECE_SKIPPED ) &&
            ( aText[sRead->mPosition + sRead->mPiece.mLength] == '\0' ) )
        {
            /* the rest of the line may make it another word: read it with the line whole */
            stlMemset( &sRead->mPiece, 0, STL_SIZEOF( sRead->mPiece ) );
            break;
        }
        if( sRead->mInHint == STL_TRUE )
        {
            /* a hint holds no statement end and no word of the command; its strings and comments were read whole */
            if( sToken == ZTQ_TOKEN_HINT_END )
            {
                sRead->mInHint = STL_FALSE;
            }
        }
        else if( sToken == ZTQ_TOKEN_HINT_BEGIN )
        {
            sRead->mInHint   = STL_TRUE;
            sRead->mHintLine = aLineNo;
            sRead->mOpened   = ZTQ_SCAN_BLOCK_COMMENT;
        }
        else if( sToken == ZTQ_SQL_PIECE_SKIPPED )
        {
            sStarted = ztqScanStateOfRule( sRead->mPiece.mRule );
            if( sStarted != ZTQ_SCAN_NORMAL )
            {
                sRead->mOpened = sStarted;
            }
        }
        else
        {
            if( sRead->mWordAt < 0 )
            {
                sRead->mWordAt = sRead->mPosition;
            }
            sRead->mPsm = ztqNextPsmState( sRead->mPsm, aText + sRead->mPosition, sRead->mPiece.mLength, sToken );
            if( sToken == ZTQ_TOKEN_SEMICOLON )
            {
                sSemicolon = STL_TRUE;
            }
            else
            {
                sStarted = ztqScanStateOfRule( sRead->mPiece.mRule );
                if( sStarted != ZTQ_SCAN_NORMAL )
                {
                    sRead->mOpened = sStarted;
                }
            }
        }

        sRead->mPosition += sRead->mPiece.mLength;
        stlMemset( &sRead->mPiece, 0, STL_SIZEOF( sRead->mPiece ) );

        if( ( sSemicolon == STL_TRUE ) && ( sRead->mPsm != ZTQ_PSM_BLOCK ) && ( sRead->mEnded == STL_FALSE ) )
        {
            sRead->mEnded = STL_TRUE;
            sRead->mEndAt = sRead->mPosition;
        }
    }

    sRead->mQuote = ( sRead->mInHint == STL_TRUE ) ? ZTQ_SCAN_BLOCK_COMMENT : ZTQ_SCAN_NORMAL;
    return sSemicolon;
}

stlBool ztqIsScanOpen( const ztqScanState * aState )
{
    return ( ( aState->mRead.mQuote != ZTQ_SCAN_NORMAL ) && ( aState->mRead.mQuote != ZTQ_SCAN_LINE_COMMENT ) ) ?
        STL_TRUE : STL_FALSE;
}

stlBool ztqIsStatementComplete( const ztqScanState * aState )
{
    return ( ( aState->mRead.mEnded == STL_TRUE ) && ( ztqIsScanOpen( aState ) == STL_FALSE ) ) ? STL_TRUE : STL_FALSE;
}

stlBool ztqIsConnectWordAt( const stlChar * aText, const ztqScanState * aState )
{
    const stlChar * sWord = aText + aState->mRead.mWordAt;

    if( aState->mRead.mWordAt < 0 )
    {
        return STL_FALSE;
    }
    if( *sWord == '\\' )
    {
        sWord++;
    }
    return ( ( stlStrncasecmp( sWord, "connect", 7 ) == 0 ) && ( ztqIsWordChar( sWord[7] ) == STL_FALSE ) ) ?
        STL_TRUE : STL_FALSE;
}

stlBool ztqIsProcedualSql( const stlChar * aText )
{
    ztqScanState sState;

    ztqResetScanState( &sState );
    STL_IGNORE( ztqScanCommandText( aText, 1, &sState ) );

    return ( sState.mRead.mPsm == ZTQ_PSM_BLOCK ) ? STL_TRUE : STL_FALSE;
}

stlBool ztqIsCommandAllowedWithoutConnection( stlInt32 aCommandId )
{
    return ztqHasCmdFlag( aCommandId, ZTQ_CMD_FLAG_NO_CONNECTION );
}

/*
 * An \xa open line's connection text masked as any connection string is;
 * a quoted text only up to its closing quote, which stays.
 */
static void ztqMaskXaOpenPasswords( stlChar * aCursor )
{
    stlChar * sText = aCursor;
    stlChar * sEnd;

    while( ( *sText != '\0' ) && ( *sText != '\n' ) && ( *sText != '\'' ) )
    {
        sText++;
    }
    if( *sText != '\'' )
    {
        ztqMaskPasswordValues( aCursor, '*' );
        return;
    }

    sText++;
    for( sEnd = sText; ( *sEnd != '\0' ) && ( *sEnd != '\n' ) && ( *sEnd != '\'' ); sEnd++ )
    {
    }
    if( *sEnd == '\'' )
    {
        *sEnd = '\0';
        ztqMaskPasswordValues( sText, '*' );
        *sEnd = '\'';
    }
    else
    {
        ztqMaskPasswordValues( sText, '*' );
    }
}

/* "\xa open" at aCursor, followed by a blank. */
static stlBool ztqIsXaOpenCommand( const stlChar * aCursor )
{
    if( ( stlStrncasecmp( aCursor, "xa", 2 ) != 0 ) || ( stlIsAsciiBlank( aCursor[2] ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    aCursor += 2;
    while( ( *aCursor == ' ' ) || ( *aCursor == '\t' ) )
    {
        aCursor++;
    }

    return ( ( stlStrncasecmp( aCursor, "open", 4 ) == 0 ) && ( stlIsAsciiBlank( aCursor[4] ) == STL_TRUE ) ) ?
        STL_TRUE : STL_FALSE;
}

/*
 * The value of every PWD key of a connection string, to the ";" after it or
 * the end of the line, a value in braces to its closing brace, is
 * overwritten with aFill; the keys and the other items stay.
 */
void ztqMaskPasswordValues( stlChar * aText, stlChar aFill )
{
    stlChar * sCursor = aText;
    stlChar * sItem   = aText;
    stlBool   sIsPassword;

    while( ( *sCursor != '\0' ) && ( *sCursor != '\n' ) )
    {
        /* a key starts an item: after the text's start or a ";", blanks allowed */
        while( ( *sCursor != '\n' ) && ( stlIsAsciiBlank( *sCursor ) == STL_TRUE ) )
        {
            sCursor++;
        }
        sItem = sCursor;
        while( ( *sCursor != '\0' ) && ( *sCursor != '\n' ) && ( *sCursor != ';' ) && ( *sCursor != '=' ) )
        {
            sCursor++;
        }
        if( *sCursor != '=' )
        {
            if( *sCursor == ';' )
            {
                sCursor++;
            }
            continue;
        }
        while( ( sCursor > sItem ) && ( stlIsAsciiBlank( sCursor[-1] ) == STL_TRUE ) )
        {
            sCursor--;
        }
        sIsPassword = ( ( sCursor - sItem == 3 ) && ( stlStrncasecmp( sItem, "PWD", 3 ) == 0 ) ) ?
            STL_TRUE : STL_FALSE;
        sCursor = stlStrchr( sCursor, '=' ) + 1;

        if( *sCursor == '{' )
        {
            /* a braced value may hold ";", and "}}" stands for a "}" of the value */
            for( sCursor++; ( *sCursor != '\0' ) && ( *sCursor != '\n' ); sCursor++ )
            {
                if( *sCursor == '}' )
                {
                    if( sCursor[1] != '}' )
                    {
                        break;
                    }
                    if( sIsPassword == STL_TRUE )
                    {
                        *sCursor = aFill;
                    }
                    sCursor++;
                }
                if( sIsPassword == STL_TRUE )
                {
                    *sCursor = aFill;
                }
            }
            if( *sCursor == '}' )
            {
                sCursor++;
            }
        }
        for( ; ( *sCursor != '\0' ) && ( *sCursor != '\n' ) && ( *sCursor != ';' ); sCursor++ )
        {
            if( sIsPassword == STL_TRUE )
            {
                *sCursor = aFill;
            }
        }
        if( *sCursor == ';' )
        {
            sCursor++;
        }
    }
}

/* "connect" in any case at aCursor, as a word of its own: the recogniser's reader ends it there. */
static stlBool ztqIsConnectWord( const stlChar * aCursor )
{
    return ( ( stlStrncasecmp( aCursor, "connect", 7 ) == 0 ) && ( ztqIsWordChar( aCursor[7] ) == STL_FALSE ) ) ?
        STL_TRUE : STL_FALSE;
}

/* The end of what a mask covers: the text's end, or the line's when masking line by line. */
static stlBool ztqIsMaskStop( const stlChar * aCursor, stlBool aAcrossLines )
{
    return ( ( *aCursor == '\0' ) || ( ( aAcrossLines == STL_FALSE ) && ( *aCursor == '\n' ) ) ) ?
        STL_TRUE : STL_FALSE;
}

/* Stars over aStart to aEnd; line ends stay, so that lines and a caret under them still line up. */
static void ztqFillConnectSpan( stlChar * aStart, const stlChar * aEnd )
{
    for( ; aStart < aEnd; aStart++ )
    {
        if( ( *aStart != '\n' ) && ( *aStart != '\r' ) )
        {
            *aStart = '*';
        }
    }
}

/*
 * Past the blanks and comments before a connect command's next word, the
 * comments as the SQL scanner reads them (a comment left open runs to the
 * stop); with aFill the comments become stars, since the command scanner
 * takes no comment and might take the text inside one for the password.
 * *aLast is where more text could change the reading; *aInComment, on
 * entry, says that aCursor stands inside a block comment begun before it,
 * and on exit, that *aLast does.
 */
static stlChar * ztqSkipConnectGapFrom( stlChar  * aCursor,
                                        stlBool    aAcrossLines,
                                        stlBool    aFill,
                                        stlChar ** aLast,
                                        stlBool  * aInComment )
{
    ztqSqlPiece sPiece;
    stlChar   * sStart;
    stlChar   * sBody;
    stlChar   * sEnd;
    stlBool     sResumed = *aInComment;
    stlBool     sBlock;
    stlBool     sClosed;

    *aLast = aCursor;
    *aInComment = STL_FALSE;
    while( ztqIsMaskStop( aCursor, aAcrossLines ) == STL_FALSE )
    {
        if( ( sResumed == STL_FALSE ) && ( stlIsAsciiBlank( *aCursor ) == STL_TRUE ) )
        {
            aCursor++;
            *aLast = aCursor;
            continue;
        }

        sStart = aCursor;
        *aLast = aCursor;
        sBody  = aCursor;
        sEnd   = NULL;
        sBlock = STL_TRUE;
        if( sResumed == STL_FALSE )
        {
            stlMemset( &sPiece, 0, STL_SIZEOF( sPiece ) );
            ztqSqlReadPiece( aCursor, &sPiece );
            if( ( sPiece.mRule != ZTQ_SQL_PIECE_DASH_COMMENT ) && ( sPiece.mRule != ZTQ_SQL_PIECE_SLASH_COMMENT ) &&
                ( sPiece.mRule != ZTQ_SQL_PIECE_BLOCK_COMMENT ) )
            {
                break;
            }
            sBody  = aCursor + 2;
            sBlock = ( sPiece.mRule == ZTQ_SQL_PIECE_BLOCK_COMMENT ) ? STL_TRUE : STL_FALSE;
            /* a comment the scanner closes: its end; a line comment ends before its line feed */
            sEnd  = ( sPiece.mOpen == 0 ) ? aCursor + sPiece.mLength : NULL;
        }
        else
        {
            /* a block comment begun before: its end, as the scanner finds it */
            sEnd = (stlChar *)ztqSqlFindCommentEnd( sBody );
            sEnd = ( sEnd != NULL ) ? sEnd + 2 : NULL;
        }
        sResumed = STL_FALSE;

        /* up to that end, or to the stop before it */
        sClosed = STL_FALSE;
        for( aCursor = sBody; ztqIsMaskStop( aCursor, aAcrossLines ) == STL_FALSE; aCursor++ )
        {
            if( aCursor == sEnd )
            {
                sClosed = STL_TRUE;
                break;
            }
        }
        sClosed = ( ( sClosed == STL_TRUE ) || ( aCursor == sEnd ) ) ? STL_TRUE : STL_FALSE;
        if( ( sClosed == STL_FALSE ) && ( sBlock == STL_TRUE ) && ( aCursor > sBody ) )
        {
            /* left open: only its last byte may yet begin its end, so the reading goes on from there */
            *aLast      = aCursor - 1;
            *aInComment = STL_TRUE;
        }

        if( aFill == STL_TRUE )
        {
            ztqFillConnectSpan( sStart, aCursor );
        }
    }

    return aCursor;
}

static stlChar * ztqSkipConnectGap( stlChar * aCursor, stlBool aAcrossLines, stlBool aFill )
{
    stlChar * sLast;
    stlBool   sInComment = STL_FALSE;

    return ztqSkipConnectGapFrom( aCursor, aAcrossLines, aFill, &sLast, &sInComment );
}

/* A byte of a word as the command scanner reads identifiers and numbers. */
static stlBool ztqIsConnectWordByte( stlUInt8 aChar )
{
    return ( ( stlIsAsciiAlnum( aChar ) == STL_TRUE ) || ( aChar == '_' ) || ( aChar == '$' ) || ( aChar >= 0x80 ) ) ?
        STL_TRUE : STL_FALSE;
}

/*
 * The end of the connect command's word at aCursor: a quoted text to its
 * closing quote (to the stop when it has none), a run of identifier
 * characters, or else one character.
 */
static stlChar * ztqEndOfConnectWord( stlChar * aCursor, stlBool aAcrossLines )
{
    stlChar sQuote = *aCursor;

    if( ( sQuote == '"' ) || ( sQuote == '\'' ) )
    {
        for( aCursor++; ztqIsMaskStop( aCursor, aAcrossLines ) == STL_FALSE; aCursor++ )
        {
            if( *aCursor != sQuote )
            {
                continue;
            }
            /* "" is a double quote of a quoted identifier */
            if( ( sQuote == '"' ) && ( aCursor[1] == '"' ) )
            {
                aCursor++;
                continue;
            }
            return aCursor + 1;
        }
        return aCursor;
    }

    if( ztqIsConnectWordByte( (stlUInt8)*aCursor ) == STL_TRUE )
    {
        while( ztqIsConnectWordByte( (stlUInt8)*aCursor ) == STL_TRUE )
        {
            aCursor++;
        }
        return aCursor;
    }

    return aCursor + 1;
}

static stlBool ztqIsConnectKeyword( const stlChar * aStart, const stlChar * aEnd, const stlChar * aKeyword )
{
    stlInt64 sLength = stlStrlen( aKeyword );

    return ( ( aEnd - aStart == sLength ) && ( stlStrncasecmp( aStart, aKeyword, sLength ) == 0 ) ) ?
        STL_TRUE : STL_FALSE;
}

/* Whether only blanks and comments follow aCursor up to the stop. */
static stlBool ztqIsLastConnectWord( stlChar * aCursor, stlBool aAcrossLines )
{
    return ztqIsMaskStop( ztqSkipConnectGap( aCursor, aAcrossLines, STL_FALSE ), aAcrossLines );
}

/* Where a connect command's mask stands: what the next word is taken for. */
typedef enum ztqConnectWordPlace
{
    ZTQ_CONNECT_AT_USER = 0,     /* the user name, or AS of a connect without one */
    ZTQ_CONNECT_AT_PASSWORD,     /* whatever word it is, AS or SYSDBA too */
    ZTQ_CONNECT_AT_AS,           /* AS of the privilege clause, or "(" of a new password */
    ZTQ_CONNECT_AT_NEW_PASSWORD, /* up to the ")" after it */
    ZTQ_CONNECT_AT_PRIVILEGE,    /* SYSDBA or ADMIN */
    ZTQ_CONNECT_AT_END,          /* the ";" that ends the command */
    ZTQ_CONNECT_AT_REST          /* anything else: never shown */
} ztqConnectWordPlace;

/*
 * The one place that decides what of a connect command is shown.  From the
 * command word at aCursor on, the words are cut as the command scanner cuts
 * them, past blanks and comments: the user name stays, a "/" right after it
 * stays; the word after them is the password, whatever it is, and every
 * word and comment from there on becomes stars of its own length, except a
 * privilege clause right after the password or after a new password in
 * parentheses (AS SYSDBA, AS ADMIN), the ";" after that clause, and a last
 * ";" where the password would stand or set apart from it.  Up to the line's end or, with aAcrossLines, to
 * the text's end.
 */
static void ztqMaskConnectWordsFrom( stlChar * aText, stlBool aAcrossLines, ztqConnectMask * aMask )
{
    ztqConnectWordPlace   sPlace = (ztqConnectWordPlace)aMask->mPlace;
    stlChar             * sCursor = aText + aMask->mAt;
    stlChar             * sWordStart;
    stlChar             * sLast;
    stlChar             * sEnd;
    stlBool               sShown;
    stlBool               sGap;
    stlBool               sSettled = STL_TRUE;   /* more text cannot change what is masked so far */
    stlBool               sGapBefore = aMask->mGap;
    stlBool               sInComment = aMask->mInComment;

    while( STL_TRUE )
    {
        sWordStart = ztqSkipConnectGapFrom( sCursor, aAcrossLines,
                                            ( sPlace == ZTQ_CONNECT_AT_USER ) ? STL_FALSE : STL_TRUE, &sLast,
                                            &sInComment );
        sGap    = ( ( sWordStart > sCursor ) || ( sGapBefore == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
        sGapBefore = STL_FALSE;
        if( ztqIsMaskStop( sWordStart, aAcrossLines ) == STL_TRUE )
        {
            /* the gap goes on with more text: from its last blank or its open comment */
            if( sSettled == STL_TRUE )
            {
                aMask->mAt        = sLast - aText;
                aMask->mPlace     = sPlace;
                aMask->mGap       = ( sLast > sCursor ) ? STL_TRUE : sGap;
                aMask->mInComment = sInComment;
            }
            break;
        }
        sCursor = sWordStart;
        sEnd = ztqEndOfConnectWord( sCursor, aAcrossLines );
        sShown = STL_FALSE;
        if( ( sSettled == STL_TRUE ) &&
            ( ( ztqIsMaskStop( sEnd, aAcrossLines ) == STL_TRUE ) ||
              ( ( *sCursor == ';' ) && ( ( sPlace == ZTQ_CONNECT_AT_PASSWORD ) || ( sPlace == ZTQ_CONNECT_AT_AS ) ) ) ) )
        {
            /* a word the text's end may lengthen, or a ";" taken as last only while nothing follows it */
            sSettled          = STL_FALSE;
            aMask->mAt        = sCursor - aText;
            aMask->mPlace     = sPlace;
            aMask->mGap       = sGap;
            aMask->mInComment = STL_FALSE;
        }

        switch( sPlace )
        {
            case ZTQ_CONNECT_AT_USER:
                sShown = STL_TRUE;
                if( ztqIsConnectKeyword( sCursor, sEnd, "AS" ) == STL_TRUE )
                {
                    sPlace = ZTQ_CONNECT_AT_PRIVILEGE;
                    break;
                }
                /* user/password written as one word */
                if( *sEnd == '/' )
                {
                    sEnd++;
                }
                sPlace = ZTQ_CONNECT_AT_PASSWORD;
                break;
            case ZTQ_CONNECT_AT_PASSWORD:
                /* a last ";" ends a connect without a password; the command never takes it for one */
                sShown = ( ( *sCursor == ';' ) && ( ztqIsLastConnectWord( sEnd, aAcrossLines ) == STL_TRUE ) ) ?
                    STL_TRUE : STL_FALSE;
                sPlace = ( sShown == STL_TRUE ) ? ZTQ_CONNECT_AT_REST : ZTQ_CONNECT_AT_AS;
                break;
            case ZTQ_CONNECT_AT_AS:
                sShown = ztqIsConnectKeyword( sCursor, sEnd, "AS" );
                if( sShown == STL_TRUE )
                {
                    sPlace = ZTQ_CONNECT_AT_PRIVILEGE;
                }
                else if( *sCursor == '(' )
                {
                    sPlace = ZTQ_CONNECT_AT_NEW_PASSWORD;
                }
                else
                {
                    /* a ";" set apart from the password ends the command; one right after it may be part of it */
                    sShown = ( ( *sCursor == ';' ) && ( sGap == STL_TRUE ) &&
                               ( ztqIsLastConnectWord( sEnd, aAcrossLines ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
                    sPlace = ZTQ_CONNECT_AT_REST;
                }
                break;
            case ZTQ_CONNECT_AT_NEW_PASSWORD:
                if( *sCursor == ')' )
                {
                    sPlace = ZTQ_CONNECT_AT_AS;
                }
                break;
            case ZTQ_CONNECT_AT_PRIVILEGE:
                sShown = ( ( ztqIsConnectKeyword( sCursor, sEnd, "SYSDBA" ) == STL_TRUE ) ||
                           ( ztqIsConnectKeyword( sCursor, sEnd, "ADMIN" ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
                sPlace = ( sShown == STL_TRUE ) ? ZTQ_CONNECT_AT_END : ZTQ_CONNECT_AT_REST;
                break;
            case ZTQ_CONNECT_AT_END:
                sShown = ( *sCursor == ';' ) ? STL_TRUE : STL_FALSE;
                sPlace = ZTQ_CONNECT_AT_REST;
                break;
            default:
                break;
        }

        if( sShown == STL_FALSE )
        {
            ztqFillConnectSpan( sCursor, sEnd );
        }
        sCursor = sEnd;
    }
}

static void ztqMaskConnectWords( stlChar * aCursor, stlBool aAcrossLines )
{
    ztqConnectMask sMask;

    sMask.mAt        = 7;
    sMask.mPlace     = ZTQ_CONNECT_AT_USER;
    sMask.mGap       = STL_FALSE;
    sMask.mInComment = STL_FALSE;
    ztqMaskConnectWordsFrom( aCursor, aAcrossLines, &sMask );
}

/*
 * The piece at aText of a text that nothing more follows, as the
 * classifier reads it: a quote that closes nothing is the string up to a
 * doubled quote or a quote of its own; a comment left open runs to the
 * text's end (more is masked, never less); a last "-", "/" or "*" is one.
 */
static void ztqReadWholePiece( const stlChar * aText, ztqSqlPiece * aPiece )
{
    stlMemset( aPiece, 0, STL_SIZEOF( *aPiece ) );
    ztqSqlReadPiece( aText, aPiece );

    switch( aPiece->mOpen )
    {
        case 0:
        case ZTQ_SQL_PIECE_MARKER:
            break;
        case ZTQ_SQL_PIECE_STRING:
        case ZTQ_SQL_PIECE_QUOTED_NAME:
            aPiece->mLength = (stlInt32)STL_MAX( aPiece->mComplete, 1 );
            aPiece->mToken  = ZTQ_TOKEN_QUOTE;
            break;
        default:
            aPiece->mLength = (stlInt32)stlStrlen( aText );
            aPiece->mToken  = ZTQ_SQL_PIECE_SKIPPED;
            break;
    }
    aPiece->mOpen = 0;
}

/* A comment's rule: its text, blanks and comment marks aside, may hold what would be a command. */
static stlBool ztqIsCommentRule( stlInt32 aRule )
{
    return ( ( aRule == ZTQ_SQL_PIECE_DASH_COMMENT ) || ( aRule == ZTQ_SQL_PIECE_SLASH_COMMENT ) ||
             ( aRule == ZTQ_SQL_PIECE_BLOCK_COMMENT ) ) ? STL_TRUE : STL_FALSE;
}

/* The end of the line aCursor stands on: its line feed or the text's end. */
static stlChar * ztqLineEnd( stlChar * aCursor )
{
    stlChar * sEnd = stlStrchr( aCursor, '\n' );

    return ( sEnd != NULL ) ? sEnd : aCursor + stlStrlen( aCursor );
}

/*
 * The end of the line on which the statement from aCursor ends: the line
 * of its first ";" outside comments, strings and names (*aEnded), else the
 * text's end.
 */
static stlChar * ztqStatementLineEnd( stlChar * aCursor, stlBool * aEnded )
{
    ztqSqlPiece sPiece;

    *aEnded = STL_FALSE;
    while( *aCursor != '\0' )
    {
        ztqReadWholePiece( aCursor, &sPiece );
        if( sPiece.mToken == ZTQ_TOKEN_SEMICOLON )
        {
            *aEnded = STL_TRUE;
            return ztqLineEnd( aCursor );
        }
        aCursor += STL_MAX( sPiece.mLength, 1 );
    }

    return aCursor;
}

/* What a walk over a text for connects and \xa opens found. */
typedef struct ztqMaskWalk
{
    stlBool   mWhole;        /* the text is one command: its words are masked over its lines */
    stlBool   mLead;         /* only blanks, comments and one backslash met so far */
    stlBool   mBackslash;    /* that backslash was met */
    stlBool   mFound;        /* a connect or an \xa open */
    stlChar * mOpenConnect;  /* outside comments: a connect whose statement the text does not end, else NULL */
    stlChar * mHoldFrom;     /* where the text's last bytes may begin one that more text finishes, else NULL */
    stlBool   mEndAtStart;   /* a command may begin at the first word of more text */
} ztqMaskWalk;

/* The text from aCursor to its end is the start of what would be a connect or an \xa open. */
static stlBool ztqIsMaskedWordStart( const stlChar * aCursor )
{
    static const stlChar * const sWords[] = { "connect", "xa open" };
    const stlChar              * sWord;
    const stlChar              * sText;
    stlInt32                     i;

    aCursor += ( *aCursor == '\\' ) ? 1 : 0;
    for( i = 0; i < STL_ARRAY_SIZE( sWords ); i++ )
    {
        for( sWord = sWords[i], sText = aCursor; ( *sWord != '\0' ) && ( *sText != '\0' ); sWord++ )
        {
            if( *sWord == ' ' )
            {
                /* blanks between the words, any number */
                if( stlIsAsciiBlank( *sText ) == STL_FALSE )
                {
                    break;
                }
                while( stlIsAsciiBlank( *sText ) == STL_TRUE )
                {
                    sText++;
                }
                continue;
            }
            if( stlTolower( (stlUInt8)*sText ) != *sWord )
            {
                break;
            }
            sText++;
        }
        if( ( *sText == '\0' ) && ( sText > aCursor ) )
        {
            return STL_TRUE;
        }
    }

    return STL_FALSE;
}

/*
 * Masks every connect and \xa open in aText, read with the SQL scanner's
 * rules: a tool command may begin at the text's start, at each line's
 * start, after a ";" and on either side of a comment or a hint's bracket,
 * whatever came before it on its line, and inside a comment too (aTop
 * off: a comment's text).  A connect is masked to its line's end, or, in
 * a whole command, over the lines up to the one that ends its statement
 * (the command's first word: to the text's end).
 */
static void ztqMaskWalkFrom( stlChar * aText, stlBool aTop, stlBool aAtStart, ztqMaskWalk * aWalk )
{
    ztqSqlPiece sPiece;
    stlChar   * sCursor  = aText;
    stlChar   * sWord;
    stlChar   * sEnd;
    stlChar   * sBody;
    stlChar     sSaved;
    stlBool     sAtStart = aAtStart;
    stlBool     sEnded;
    stlInt64    sPlain;

    while( *sCursor != '\0' )
    {
        if( sAtStart == STL_FALSE )
        {
            /* in a run of bytes that begin no comment, string or ";" only a line's end starts a command */
            sPlain = ztqSqlPlainLength( sCursor );
            if( sPlain > 0 )
            {
                sEnd = (stlChar *)stlMemchr( sCursor, '\n', sPlain );
                sAtStart = ( sEnd != NULL ) ? STL_TRUE : STL_FALSE;
                sCursor  = ( sEnd != NULL ) ? sEnd + 1 : sCursor + sPlain;
                continue;
            }
        }

        /* the pieces a line mostly holds, without the scanner's whole matching */
        if( stlIsAsciiBlank( *sCursor ) == STL_TRUE )
        {
            sAtStart = ( ( sAtStart == STL_TRUE ) || ( *sCursor == '\n' ) ) ? STL_TRUE : STL_FALSE;
            sCursor++;
            continue;
        }
        sPlain = ztqSqlWordLength( sCursor );
        if( sPlain > 0 )
        {
            sPiece.mLength = (stlInt32)sPlain;
            sPiece.mToken  = ZTQ_TOKEN_IDENTIFIER;
            sPiece.mRule   = 52;
        }
        else if( *sCursor == ';' )
        {
            sPiece.mLength = 1;
            sPiece.mToken  = ZTQ_TOKEN_SEMICOLON;
            sPiece.mRule   = 27;
        }
        else
        {
            ztqReadWholePiece( sCursor, &sPiece );
        }
        if( ( aTop == STL_FALSE ) &&
            ( ( sPiece.mToken == ZTQ_TOKEN_STRING ) || ( sPiece.mToken == ZTQ_TOKEN_QUOTED_IDENTIFIER ) ||
              ( sPiece.mToken == ZTQ_TOKEN_HEX_STRING ) || ( sPiece.mToken == ZTQ_TOKEN_QUOTE ) ) )
        {
            /* a comment's text holds no string: a quote in it hides nothing */
            sPiece.mLength = 1;
            sPiece.mToken  = ZTQ_TOKEN_OTHER;
        }

        if( sPiece.mToken == ZTQ_SQL_PIECE_SKIPPED )
        {
            if( ztqIsCommentRule( sPiece.mRule ) == STL_TRUE )
            {
                /* the comment's text, up to its "*\/" when it has one */
                sBody = sCursor + 2;
                sEnd  = sCursor + sPiece.mLength;
                if( ( sPiece.mRule == ZTQ_SQL_PIECE_BLOCK_COMMENT ) && ( sEnd - sBody >= 2 ) &&
                    ( sEnd[-2] == '*' ) && ( sEnd[-1] == '/' ) )
                {
                    sEnd -= 2;
                }
                sEnd   = STL_MAX( sEnd, sBody );
                sSaved = *sEnd;
                *sEnd  = '\0';
                ztqMaskWalkFrom( sBody, STL_FALSE, STL_TRUE, aWalk );
                *sEnd  = sSaved;
                if( sCursor[sPiece.mLength] == '\0' )
                {
                    /* a comment to the text's end: more text goes on inside it, as its reading left it */
                    return;
                }
                sAtStart = STL_TRUE;
            }
            else if( stlMemchr( sCursor, '\n', sPiece.mLength ) != NULL )
            {
                sAtStart = STL_TRUE;
            }
            sCursor += sPiece.mLength;
            continue;
        }

        if( ( sPiece.mToken == ZTQ_TOKEN_SEMICOLON ) || ( sPiece.mToken == ZTQ_TOKEN_HINT_BEGIN ) ||
            ( sPiece.mToken == ZTQ_TOKEN_HINT_END ) )
        {
            if( aTop == STL_TRUE )
            {
                aWalk->mLead = STL_FALSE;
                if( sPiece.mToken == ZTQ_TOKEN_SEMICOLON )
                {
                    aWalk->mOpenConnect = NULL;
                }
            }
            sAtStart = STL_TRUE;
            sCursor += sPiece.mLength;
            continue;
        }

        if( sAtStart == STL_TRUE )
        {
            /* XA is a tool word: a line is shown before the recogniser gives it its backslash */
            sWord = sCursor + ( ( *sCursor == '\\' ) ? 1 : 0 );
            if( ztqIsXaOpenCommand( sWord ) == STL_TRUE )
            {
                aWalk->mFound = STL_TRUE;
                aWalk->mLead  = ( aTop == STL_TRUE ) ? STL_FALSE : aWalk->mLead;
                ztqMaskXaOpenPasswords( sWord );
                sCursor = ztqLineEnd( sWord );
                continue;
            }
            if( ztqIsConnectWord( sWord ) == STL_TRUE )
            {
                aWalk->mFound = STL_TRUE;
                if( ( aWalk->mWhole == STL_TRUE ) && ( aWalk->mLead == STL_TRUE ) && ( aTop == STL_TRUE ) )
                {
                    /* the command itself: its words on every line it spans */
                    ztqMaskConnectWords( sWord, STL_TRUE );
                    return;
                }
                aWalk->mLead = ( aTop == STL_TRUE ) ? STL_FALSE : aWalk->mLead;

                sEnd   = ( aWalk->mWhole == STL_TRUE ) ? ztqStatementLineEnd( sWord, &sEnded ) : ztqLineEnd( sWord );
                sSaved = *sEnd;
                *sEnd  = '\0';
                if( aWalk->mWhole == STL_FALSE )
                {
                    STL_IGNORE( ztqStatementLineEnd( sWord, &sEnded ) );
                }
                if( aTop == STL_TRUE )
                {
                    aWalk->mOpenConnect = ( sEnded == STL_TRUE ) ? NULL : sCursor;
                }
                ztqMaskConnectWords( sWord, aWalk->mWhole );
                *sEnd  = sSaved;
                sCursor = sEnd;
                continue;
            }
            if( ztqIsMaskedWordStart( sCursor ) == STL_TRUE )
            {
                /* cut at the text's end: what follows it may make it one */
                aWalk->mHoldFrom = sCursor;
            }
        }

        /* one backslash in front of the command's first word, or of a comment before it */
        if( ( aTop == STL_TRUE ) && ( aWalk->mLead == STL_TRUE ) )
        {
            aWalk->mLead      = ( ( sPiece.mToken == ZTQ_TOKEN_BACKSLASH ) && ( aWalk->mBackslash == STL_FALSE ) ) ?
                STL_TRUE : STL_FALSE;
            aWalk->mBackslash = STL_TRUE;
        }
        /* a backslash begins a tool command: the word after it stands where the command does */
        sAtStart = ( ( sAtStart == STL_TRUE ) && ( sPiece.mToken == ZTQ_TOKEN_BACKSLASH ) ) ? STL_TRUE : STL_FALSE;
        sCursor += STL_MAX( sPiece.mLength, 1 );
    }

    aWalk->mEndAtStart = sAtStart;
}

/*
 * In every connect command of the text, wherever on its line it stands,
 * the words after the user name, and what follows a "/" in the user name,
 * are overwritten with "*" of their own length to their line's end, so
 * that a text pointing at a position (a syntax error's caret) still lines
 * up.  An \xa open keeps its words but loses the values of its PWD keys.
 */
void ztqMaskConnectText( stlChar * aText )
{
    ztqMaskWalk sWalk = { STL_FALSE, STL_TRUE, STL_FALSE, STL_FALSE, NULL, NULL, STL_TRUE };

    ztqMaskWalkFrom( aText, STL_TRUE, STL_TRUE, &sWalk );
}

stlInt64 ztqMaskConnectLine( stlChar * aLine, stlInt32 aInside )
{
    ztqMaskWalk sWalk = { STL_FALSE, STL_FALSE, STL_FALSE, STL_FALSE, NULL, NULL, STL_TRUE };
    stlChar   * sFrom = aLine;
    stlChar   * sEnd;
    stlChar     sSaved;

    switch( aInside )
    {
        case ZTQ_SCAN_BLOCK_COMMENT:
            /* the comment's rest is a comment's text, masked as any */
            sEnd   = (stlChar *)ztqSqlFindCommentEnd( aLine );
            sEnd   = ( sEnd != NULL ) ? sEnd : aLine + stlStrlen( aLine );
            sSaved = *sEnd;
            *sEnd  = '\0';
            ztqMaskWalkFrom( aLine, STL_FALSE, STL_TRUE, &sWalk );
            *sEnd  = sSaved;
            sFrom  = ( sSaved != '\0' ) ? sEnd + 2 : sEnd;
            break;
        case ZTQ_SCAN_SINGLE_QUOTE:
        case ZTQ_SCAN_DOUBLE_QUOTE:
            /* past the quote that closes the string or name begun before */
            for( sFrom = aLine; *sFrom != '\0'; sFrom++ )
            {
                if( *sFrom == ( ( aInside == ZTQ_SCAN_SINGLE_QUOTE ) ? '\'' : '"' ) )
                {
                    if( ( aInside == ZTQ_SCAN_SINGLE_QUOTE ) && ( sFrom[1] == '\'' ) )
                    {
                        sFrom++;
                        continue;
                    }
                    sFrom++;
                    break;
                }
            }
            break;
        default:
            break;
    }

    ztqMaskWalkFrom( sFrom, STL_TRUE, STL_TRUE, &sWalk );

    return ( sWalk.mOpenConnect != NULL ) ? sWalk.mOpenConnect - aLine : -1;
}

stlBool ztqIsMaskedLine( stlChar * aLine )
{
    ztqMaskWalk sWalk = { STL_FALSE, STL_FALSE, STL_FALSE, STL_FALSE, NULL, NULL, STL_TRUE };

    ztqMaskWalkFrom( aLine, STL_TRUE, STL_TRUE, &sWalk );

    return ( ( sWalk.mFound == STL_TRUE ) || ( sWalk.mHoldFrom != NULL ) ) ? STL_TRUE : STL_FALSE;
}

void ztqMaskPassedPiece( stlChar * aText, stlBool aFirst, ztqPassedMask * aMask )
{
    ztqMaskWalk sWalk = { STL_FALSE, STL_FALSE, STL_FALSE, STL_FALSE, NULL, NULL, STL_TRUE };
    stlChar   * sCursor = aText;

    aMask->mHoldFrom = -1;
    if( aMask->mStarred == STL_FALSE )
    {
        /* the first piece from its line's start, the others inside the comment the line is */
        ztqMaskWalkFrom( aText, aFirst, ( aFirst == STL_TRUE ) ? STL_TRUE : aMask->mAtStart, &sWalk );
        aMask->mAtStart = sWalk.mEndAtStart;
        if( sWalk.mFound == STL_TRUE )
        {
            /* masked to the line's end: what more pieces bring is starred whole */
            aMask->mStarred = STL_TRUE;
            return;
        }
        if( sWalk.mHoldFrom == NULL )
        {
            return;
        }
        if( stlStrlen( sWalk.mHoldFrom ) <= ZTQ_MAX_HELD_WORD )
        {
            /* a command may begin where the held bytes do: the next piece is read from there */
            aMask->mHoldFrom = sWalk.mHoldFrom - aText;
            aMask->mAtStart  = STL_TRUE;
            return;
        }
        /* too long to hold back: starred from there on, as a connect there would be */
        aMask->mStarred = STL_TRUE;
        sCursor = sWalk.mHoldFrom;
    }

    for( ; *sCursor != '\0'; sCursor++ )
    {
        *sCursor = ( ( *sCursor == '\n' ) || ( *sCursor == '\r' ) ) ? *sCursor : '*';
    }
}

stlBool ztqIsConnectCommandText( stlChar * aText )
{
    const stlChar * sCursor;
    stlBool         sOpen;

    sCursor = ztqSqlSkipComments( aText, STL_FALSE, &sOpen );
    if( ( sOpen == STL_FALSE ) && ( *sCursor == '\\' ) )
    {
        sCursor = ztqSqlSkipComments( sCursor + 1, STL_FALSE, &sOpen );
    }

    return ( sOpen == STL_FALSE ) ? ztqIsConnectWord( sCursor ) : STL_FALSE;
}

void ztqStartConnectMask( const stlChar * aText, stlInt64 aWordAt, ztqConnectMask * aMask )
{
    aMask->mAt        = aWordAt + ( ( aText[aWordAt] == '\\' ) ? 1 : 0 ) + 7;
    aMask->mPlace     = ZTQ_CONNECT_AT_USER;
    aMask->mGap       = STL_FALSE;
    aMask->mInComment = STL_FALSE;
}

void ztqMaskConnectOn( stlChar * aMasked, const stlChar * aText, ztqConnectMask * aMask )
{
    /* what was masked while more text could change it is masked again from the text itself */
    stlStrcpy( aMasked + aMask->mAt, aText + aMask->mAt );
    ztqMaskConnectWordsFrom( aMasked, STL_TRUE, aMask );
}

void ztqCutStatementText( stlChar * aText, stlChar aTerminator )
{
    ztqSqlPiece sPiece;
    stlInt64    sAt        = 0;
    stlInt64    sStart     = -1;   /* the first token's start */
    stlInt64    sEnd       = 0;    /* the last token's end */
    stlInt64    sLastStart = -1;   /* the start of the last token, when it is no run of plain bytes */
    stlInt64    sPrevEnd   = 0;    /* the end of the token before it */
    stlInt64    sPlain;

    while( aText[sAt] != '\0' )
    {
        /* bytes that begin no comment, string or ";": tokens and blanks, stepped over at once */
        for( sPlain = sAt + ztqSqlPlainLength( aText + sAt ); sAt < sPlain; sAt++ )
        {
            if( stlIsAsciiBlank( aText[sAt] ) == STL_FALSE )
            {
                sStart     = ( sStart < 0 ) ? sAt : sStart;
                sEnd       = sAt + 1;
                sLastStart = -1;
            }
        }
        if( aText[sAt] == '\0' )
        {
            break;
        }

        stlMemset( &sPiece, 0, STL_SIZEOF( sPiece ) );
        if( aText[sAt] == ';' )
        {
            sPiece.mLength = 1;
            sPiece.mToken  = ZTQ_TOKEN_SEMICOLON;
        }
        else
        {
            ztqSqlReadPiece( aText + sAt, &sPiece );
        }
        switch( sPiece.mOpen )
        {
            case ZTQ_SQL_PIECE_DASH_COMMENT:
            case ZTQ_SQL_PIECE_SLASH_COMMENT:
                /* to the text's end */
                sPiece.mLength = (stlInt32)stlStrlen( aText + sAt );
                break;
            case ZTQ_SQL_PIECE_STRING:
            case ZTQ_SQL_PIECE_QUOTED_NAME:
            case ZTQ_SQL_PIECE_BLOCK_COMMENT:
                /* as the classifier reads what closes nothing: a quote or a "/" of its own, or the shorter string */
                sPiece.mLength = (stlInt32)STL_MAX( sPiece.mComplete, 1 );
                sPiece.mToken  = ZTQ_TOKEN_QUOTE;
                break;
            default:
                break;
        }
        sPiece.mLength = STL_MAX( sPiece.mLength, 1 );
        if( sPiece.mToken != ZTQ_SQL_PIECE_SKIPPED )
        {
            sStart     = ( sStart < 0 ) ? sAt : sStart;
            sPrevEnd   = sEnd;
            sLastStart = sAt;
            sEnd       = sAt + sPiece.mLength;
        }
        sAt += sPiece.mLength;
    }

    if( ( aTerminator != '\0' ) && ( sEnd > 0 ) && ( aText[sEnd - 1] == aTerminator ) )
    {
        /* the terminator alone: the comments before it go with it; else the token loses its last byte */
        sEnd = ( sLastStart == sEnd - 1 ) ? sPrevEnd : sEnd - 1;
    }

    sStart = STL_MAX( sStart, 0 );
    sEnd   = STL_MAX( sEnd, sStart );
    if( sStart > 0 )
    {
        stlMemmove( aText, aText + sStart, sEnd - sStart );
    }
    aText[sEnd - sStart] = '\0';
}

void ztqMaskConnectCommand( stlChar * aText )
{
    ztqMaskWalk sWalk = { STL_TRUE, STL_TRUE, STL_FALSE, STL_FALSE, NULL, NULL, STL_TRUE };

    ztqMaskWalkFrom( aText, STL_TRUE, STL_TRUE, &sWalk );
}
