/*
 * ztqPrintDDLBuffer.cpp: the statement buffer of the DDL printers, the
 * finishers that check DDLSIZE and print, and the name parts of a command.
 */
#include <ztqDef.h>
#include <ztqDisplay.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

// Builds DDL statements in one buffer of gZtqDdlSize bytes and prints them only when they fit
// whole. ztqDdlStart empties the buffer and names the session's authorization, ztqDdlAppend adds
// clauses, and a finisher checks the length and prints. Appending reports no overflow: it leaves
// the buffer full, and the finisher then fails, so each statement must end in one. ztqRunDdlParts
// shares a single buffer among the printers of a command and asks ztqFinishDdlCommand at the end
// whether something was left out. The rest turns command names into dictionary keys, fetches rows,
// and prints comments on objects with these same steps.
stlStatus ztqAllocDdlBuffer( ztqDdlBuffer * aBuffer, stlRegionMem * aAllocator, stlErrorStack * aErrorStack )
{
    void * sAddr = NULL;

    STL_TRY( stlAllocRegionMem( aAllocator, gZtqDdlSize, &sAddr, aErrorStack ) == STL_SUCCESS );

    aBuffer->mText    = (stlChar *)sAddr;
    aBuffer->mSize    = gZtqDdlSize;
    aBuffer->mLength  = 0;
    aBuffer->mText[0] = '\0';
    // Cleared here and not in ztqDdlStart, so that once set it lasts over the remaining statements
    // until ztqFinishDdlCommand reads it.
    aBuffer->mLeftOut = STL_FALSE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Belongs after the last printer of a command, since it turns what was noted on the way into the
// command's result.
stlStatus ztqFinishDdlCommand( ztqDdlBuffer * aBuffer, stlErrorStack * aErrorStack )
{
    /* the script is out whole but for what it names; still a failure, so that scripts see it */
    STL_TRY_THROW( aBuffer->mLeftOut == STL_FALSE, RAMP_ERR_LEFT_OUT );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LEFT_OUT )
    {
        // mLeftOutError is read only when mLeftOut is set, so code that sets the flag has to fill
        // in the error as well.
        stlPushErrorData( &aBuffer->mLeftOutError, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Formats a clause behind the text so far. Names and comments go in as arguments and not as
// aFormat, or a percent sign in them would be read as a conversion.
void ztqDdlAppend( ztqDdlBuffer * aBuffer, const stlChar * aFormat, ... )
{
    va_list  sArgs;
    stlInt32 sWritten;

    // Only the terminator's byte is left, so the clause is dropped. Clauses after a cut one are
    // thus ignored, and callers need no check until they finish.
    if( aBuffer->mLength >= aBuffer->mSize - 1 )
    {
        return;
    }

    va_start( sArgs, aFormat );
    // The size passed counts the terminator: with mSize 100 and mLength 90 there are 10 bytes, 9
    // characters at most. A clause of 20 that returns 20 would give 110, which is held to 99, the
    // full mark.
    sWritten = stlVsnprintf( aBuffer->mText + aBuffer->mLength,
                             (stlSize)( aBuffer->mSize - aBuffer->mLength ),
                             aFormat,
                             sArgs );
    va_end( sArgs );

    /* a cut clause leaves the buffer full, which no finisher accepts */
    aBuffer->mLength = STL_MIN( aBuffer->mLength + STL_MAX( sWritten, 0 ), aBuffer->mSize - 1 );
}

// Begins a statement by discarding the previous one. aOwner is written between double quotes, so
// its own quotes must be doubled before the call; NULL stands for SYS.
void ztqDdlStart( ztqDdlBuffer * aBuffer, const stlChar * aOwner )
{
    aBuffer->mLength  = 0;
    aBuffer->mText[0] = '\0';

    ztqDdlAppend( aBuffer, "\nSET SESSION AUTHORIZATION \"%s\"; ", ( aOwner == NULL ) ? "SYS" : aOwner );
}

/* Prints the statement with aFormat when it is aRoom bytes short of DDLSIZE; 40052 otherwise. */
static stlStatus ztqFinishWith( ztqDdlBuffer  * aBuffer,
                                stlInt64        aRoom,
                                const stlChar * aFormat,
                                stlErrorStack * aErrorStack )
{
    // aRoom counts the line ends and terminator behind the text, not the COMMIT. With mSize 1000
    // and aRoom 3, a text of 996 passes and 997 fails. A cut text has length 999, so it fails for
    // any aRoom of 1 or more.
    STL_TRY_THROW( aBuffer->mLength + aRoom < aBuffer->mSize, RAMP_ERR_DDLSIZE );

    // The size check comes first, so an oversized statement fails even when printing is switched
    // off.
    if( gZtqPrintResult == STL_TRUE )
    {
        STL_IGNORE( ztqPrintf( aFormat, aBuffer->mText ) );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_DDLSIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_NOT_ENOUGH_DDLSIZE, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqFinishPrintDDL( ztqDdlBuffer * aBuffer, stlErrorStack * aErrorStack )
{
    return ztqFinishWith( aBuffer, 3, "%s\n;\nCOMMIT;\n", aErrorStack );
}

// A procedure body holds semicolons of its own, so the statement is closed by a slash on its own
// line.
stlStatus ztqFinishPrintDDL4Procedure( ztqDdlBuffer * aBuffer, stlErrorStack * aErrorStack )
{
    return ztqFinishWith( aBuffer, 3, "%s\n/\nCOMMIT;\n", aErrorStack );
}

// Adds neither a terminator nor a COMMIT, so it suits text that is not to be run as a statement.
stlStatus ztqFinishPrintComment( ztqDdlBuffer * aBuffer, stlErrorStack * aErrorStack )
{
    return ztqFinishWith( aBuffer, 2, "%s\n\n", aErrorStack );
}

// Returns STL_FAILURE on both paths; the indicator only decides whether the DDLSIZE error is
// pushed. With a size of 1000, a length of 1000 no longer fits beside the terminator, while 999
// does. The cast keeps the comparison signed, so negative indicators such as SQL_NULL_DATA do not
// count as long.
stlStatus ztqDdlLongTextCut( SQLLEN aIndicator, stlErrorStack * aErrorStack )
{
    if( aIndicator >= (SQLLEN)gZtqDdlSize )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_NOT_ENOUGH_DDLSIZE, NULL, aErrorStack );
    }

    return STL_FAILURE;
}

// Turns one part of a name as typed into the key to look up: outer quotes removed, doubled quotes
// made single, letter case untouched. aName needs ZTQ_DICT_NAME_MAX + 1 bytes. The limit applies
// to the result, so a doubled quote counts as one byte.
stlStatus ztqGetNamePart( const ztqIdentifier * aPart,
                          stlChar             * aName,
                          stlErrorStack       * aErrorStack )
{
    const stlChar * sText   = aPart->mIdentifier;
    stlSize         sLength = stlStrlen( sText );
    stlBool         sQuoted = STL_FALSE;
    stlSize         sFrom;
    stlSize         sTo     = 0;
    stlChar         sShown[ZTQ_DICT_SHOWN_NAME_SIZE];
    stlChar         sDetail[ZTQ_DICT_SHOWN_NAME_SIZE + 64];

    // Drops the first and last character, taking the last to be the closing quote. The length test
    // keeps a lone quote from giving a negative length.
    if( ( sLength >= 2 ) && ( sText[0] == '"' ) )
    {
        sText   += 1;
        sLength -= 2;
        sQuoted  = STL_TRUE;
    }

    for( sFrom = 0; sFrom < sLength; sFrom++ )
    {
        /* a key cut to its field would find another object */
        STL_TRY_THROW( sTo < ZTQ_DICT_NAME_MAX, RAMP_ERR_TOO_LONG );

        // One quote is copied and its twin skipped, so "a""b" with its outer quotes gives a"b. The
        // test sFrom + 1 < sLength keeps the closing quote, which still follows in memory, from
        // being taken as a twin.
        aName[sTo++] = sText[sFrom];
        /* between double quotes, "" stands for one " as in SQL */
        if( ( sQuoted == STL_TRUE ) && ( sText[sFrom] == '"' ) && ( sFrom + 1 < sLength ) &&
            ( sText[sFrom + 1] == '"' ) )
        {
            sFrom++;
        }
    }
    aName[sTo] = '\0';

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        // The name is shown as typed, quotes included, after escaping for display. The extra 64
        // bytes of sDetail hold the words and the number around it.
        ztqEscapeDisplayName( aPart->mIdentifier, sShown, sizeof( sShown ) );
        stlSnprintf( sDetail, sizeof( sDetail ), "name %s is longer than %d bytes", sShown, ZTQ_DICT_NAME_MAX );
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, sDetail, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Splits schema.name. With a single part aSchema is left unwritten, so callers must look at
// aQualified before they read it.
stlStatus ztqGetQualifiedName( const ztqIdentifier * aList,
                               stlChar             * aSchema,
                               stlChar             * aName,
                               stlBool             * aQualified,
                               stlErrorStack       * aErrorStack )
{
    *aQualified = ( aList->mNext != NULL ) ? STL_TRUE : STL_FALSE;

    if( *aQualified == STL_TRUE )
    {
        STL_TRY( ztqGetNamePart( aList, aSchema, aErrorStack ) == STL_SUCCESS );
        STL_TRY( ztqGetNamePart( aList->mNext, aName, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( ztqGetNamePart( aList, aName, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqFetchDdlRow( const stlChar       * aQuery,
                          const ztqDictColumn * aColumns,
                          stlInt32              aColumnCount,
                          stlRegionMem        * aAllocator,
                          stlErrorStack       * aErrorStack )
{
    stlInt32 sRowKind = ZTQ_DICT_ROW_NONE;

    STL_TRY( ztqFetchDictRow( aQuery, NULL, 0, aColumns, aColumnCount, &sRowKind, aAllocator, aErrorStack )
             == STL_SUCCESS );
    // Besides a missing row, a row fetched with a warning is refused here. Queries with long text
    // columns use ztqFetchDdlLongRow, which looks into the warning.
    STL_TRY_THROW( sRowKind == ZTQ_DICT_ROW_PLAIN, RAMP_ERR_INVALID_OBJECT );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_OBJECT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Fetches one row that holds long text. aLongIndicators covers just the long columns, so that a
// warning can be traced to a text that did not fit in DDLSIZE.
stlStatus ztqFetchDdlLongRow( const stlChar       * aQuery,
                              const ztqDictColumn * aColumns,
                              stlInt32              aColumnCount,
                              const SQLLEN        * aLongIndicators,
                              stlInt32              aLongCount,
                              stlRegionMem        * aAllocator,
                              stlErrorStack       * aErrorStack )
{
    stlInt32 sRowKind = ZTQ_DICT_ROW_NONE;
    SQLLEN   sLongest = 0;
    stlInt32 i;

    STL_TRY( ztqFetchDictRow( aQuery, NULL, 0, aColumns, aColumnCount, &sRowKind, aAllocator, aErrorStack )
             == STL_SUCCESS );
    STL_TRY_THROW( sRowKind != ZTQ_DICT_ROW_NONE, RAMP_ERR_INVALID_OBJECT );

    if( sRowKind == ZTQ_DICT_ROW_WARNED )
    {
        for( i = 0; i < aLongCount; i++ )
        {
            // Starting from 0 leaves out NULL columns, whose indicator is negative. Lengths of 300
            // and 1200 give 1200, which is over a DDLSIZE of 1000.
            sLongest = STL_MAX( sLongest, aLongIndicators[i] );
        }
        // Since ztqDdlLongTextCut returns failure either way, a warned row ends here and its text
        // is not printed.
        STL_TRY( ztqDdlLongTextCut( sLongest, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_OBJECT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

stlStatus ztqAllocDdlText( stlRegionMem * aAllocator, stlChar ** aText, stlErrorStack * aErrorStack )
{
    void * sAddr = NULL;

    // Twice DDLSIZE because the quotes are doubled in place later. A text bound with DDLSIZE bytes
    // has at most DDLSIZE - 1 characters, and even if all were quotes, twice that and a terminator
    // still fit.
    STL_TRY( stlAllocRegionMem( aAllocator, 2 * gZtqDdlSize, &sAddr, aErrorStack ) == STL_SUCCESS );

    *aText = (stlChar *)sAddr;
    (*aText)[0] = '\0';

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Runs the parts whose kind was asked for, or the whole table for aKindAll, in table order. The
// first part that fails ends the run, and what earlier parts printed stays printed.
stlStatus ztqRunDdlParts( stlInt32           aKind,
                          stlInt32           aKindAll,
                          stlInt64           aId,
                          const ztqDdlPart * aParts,
                          stlInt32           aPartCount,
                          stlRegionMem     * aAllocator,
                          stlErrorStack    * aErrorStack )
{
    ztqDdlBuffer sBuffer;
    stlInt32     i;

    STL_TRY( ztqAllocDdlBuffer( &sBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );

    for( i = 0; i < aPartCount; i++ )
    {
        if( ( aKind == aKindAll ) || ( aKind == aParts[i].mKind ) )
        {
            STL_TRY( aParts[i].mPrinter( aId, &sBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
        }
    }
    // Asked only after the loop, so that the other parts are out before something left out makes
    // the command fail.
    STL_TRY( ztqFinishDdlCommand( &sBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The usual body of a DDL command: aLookup turns the identifiers into an id and the parts print
// it. aCmdTree must really be a ztqCmdDDLTree, as it is cast without a check.
stlStatus ztqRunDdlCommand( ztqCmdTree       * aCmdTree,
                            ztqDdlLookupFunc   aLookup,
                            stlInt32           aKindAll,
                            const ztqDdlPart * aParts,
                            stlInt32           aPartCount,
                            stlRegionMem     * aAllocator,
                            stlErrorStack    * aErrorStack )
{
    ztqCmdDDLTree * sTree = (ztqCmdDDLTree *)aCmdTree;
    stlInt64        sId = 0;

    STL_TRY( aLookup( sTree->mIdentifierList, aAllocator, &sId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqRunDdlParts( sTree->mDDLKind, aKindAll, sId, aParts, aPartCount, aAllocator, aErrorStack )
             == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Ties name, indicator and column of the same index together, so aNames must follow the query's
// select list. The array aNames itself may be a local, but the buffers it points to and the
// indicators have to last until the fetch is done.
void ztqBindDdlNames( stlChar * const * aNames, stlInt32 aCount, ztqDictColumn * aColumns, SQLLEN * aIndicators )
{
    stlInt32 i;

    for( i = 0; i < aCount; i++ )
    {
        aColumns[i] = ztqDictNameColumn( aNames[i], &aIndicators[i] );
    }
}

// Works in place, so each buffer needs ZTQ_DICT_QUOTED_NAME_SIZE bytes. Call it once for a fetched
// row: a"b becomes a""b, and a second call would make four quotes of it.
void ztqDoubleDdlNames( stlChar * const * aNames, stlInt32 aCount )
{
    stlInt32 i;

    for( i = 0; i < aCount; i++ )
    {
        ztqDoubleQuotes( aNames[i], ZTQ_DICT_QUOTED_NAME_SIZE, '"' );
    }
}

/* One object's names and comment, bound once for every fetch of a comment query. */
typedef struct ztqDdlGlobalComment
{
    stlChar         mOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar         mName[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       * mComment;       /* DDLSIZE bytes bound, twice that taken */
    // Slot 2 belongs to the comment however many names are bound. The names fill the slots from 0,
    // so mName uses slot 0 when there is no owner column and slot 1 when there is.
    SQLLEN          mIndicators[3];
    // Serves both as the form of the statement and as the number of name columns in the query:
    // owner and name, the name alone, or none.
    stlInt32        mNamed;
    const stlChar * mOnWhat;
    ztqDdlBuffer  * mBuffer;
} ztqDdlGlobalComment;

/*
 * Takes the comment's text from the region and binds the columns the query
 * selects for aNamed; returns their count.
 */
static stlStatus ztqBindGlobalComment( ztqDdlGlobalComment * aComment,
                                       stlInt32              aNamed,
                                       const stlChar       * aOnWhat,
                                       ztqDdlBuffer        * aBuffer,
                                       ztqDictColumn       * aColumns,
                                       stlInt32            * aColumnCount,
                                       stlRegionMem        * aAllocator,
                                       stlErrorStack       * aErrorStack )
{
    stlChar * const sNames[] = { aComment->mOwner, aComment->mName };
    // Without an owner column, binding starts at the name, so the query's first column does not
    // land in mOwner.
    stlChar * const * sFirst = &sNames[( aNamed == ZTQ_DDL_COMMENT_OWNED ) ? 0 : 1];

    aComment->mNamed    = aNamed;
    aComment->mOnWhat   = aOnWhat;
    aComment->mBuffer   = aBuffer;
    // ztqPrintGlobalComment doubles the quotes of both names whichever are bound, so an unbound
    // one has to be an empty string.
    aComment->mOwner[0] = '\0';
    aComment->mName[0]  = '\0';
    STL_TRY( ztqAllocDdlText( aAllocator, &aComment->mComment, aErrorStack ) == STL_SUCCESS );

    ztqBindDdlNames( sFirst, aNamed, aColumns, aComment->mIndicators );
    // The comment is the column right behind the names, and the query has to select it last.
    aColumns[aNamed] = ztqDictTextColumn( aComment->mComment, gZtqDdlSize, &aComment->mIndicators[2] );
    *aColumnCount = aNamed + 1;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Prints the bound comment, under SYS or under its owner; nothing when it is absent. */
static stlStatus ztqPrintGlobalComment( ztqDdlGlobalComment * aComment, stlErrorStack * aErrorStack )
{
    stlChar * const sNames[] = { aComment->mOwner, aComment->mName };

    // RAMP_FINISH leads to the success return: an object without a comment is normal and must not
    // stop the objects after it.
    STL_TRY_THROW( aComment->mIndicators[2] != SQL_NULL_DATA, RAMP_FINISH );

    ztqDoubleDdlNames( sNames, 2 );
    // The text goes between single quotes, so it's is written as it''s. The size given is that of
    // the whole allocation, not the half that was bound.
    ztqDoubleQuotes( aComment->mComment, 2 * (stlSize)gZtqDdlSize, '\'' );

    // Comes after the doubling, because mOwner is written inside double quotes.
    ztqDdlStart( aComment->mBuffer, ( aComment->mNamed == ZTQ_DDL_COMMENT_OWNED ) ? aComment->mOwner : NULL );
    if( aComment->mNamed == ZTQ_DDL_COMMENT_UNNAMED )
    {
        ztqDdlAppend( aComment->mBuffer, "\nCOMMENT \n    ON %s ", aComment->mOnWhat );
    }
    else
    {
        ztqDdlAppend( aComment->mBuffer, "\nCOMMENT \n    ON %s \"%s\" ", aComment->mOnWhat, aComment->mName );
    }
    ztqDdlAppend( aComment->mBuffer, "\n    IS '%s' ", aComment->mComment );
    STL_TRY( ztqFinishPrintDDL( aComment->mBuffer, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_FINISH );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Prints the comment of one object. A query that finds no row is an error, while a row with a NULL
// comment prints nothing and succeeds.
stlStatus ztqPrintCommentOnGlobal( const stlChar * aQuery,
                                   stlInt32        aNamed,
                                   const stlChar * aOnWhat,
                                   ztqDdlBuffer  * aBuffer,
                                   stlRegionMem  * aAllocator,
                                   stlErrorStack * aErrorStack )
{
    stlRegionMarkGuard  sMark( aAllocator, STL_FALSE );
    ztqDdlGlobalComment sComment;
    ztqDictColumn       sColumns[3];
    stlInt32            sColumnCount = 0;

    STL_TRY( ztqBindGlobalComment( &sComment, aNamed, aOnWhat, aBuffer, sColumns, &sColumnCount, aAllocator,
                                   aErrorStack ) == STL_SUCCESS );

    STL_TRY( ztqFetchDdlLongRow( aQuery, sColumns, sColumnCount, &sComment.mIndicators[2], 1, aAllocator,
                                 aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrintGlobalComment( &sComment, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Row function for ztqPrintEachCommentOnGlobal. The quotes are doubled in the bound buffers
// themselves, which works because the next fetch writes them anew.
static stlStatus ztqPrintGlobalCommentRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                           stlErrorStack * aErrorStack )
{
    ztqDdlGlobalComment * sComment = (ztqDdlGlobalComment *)aContext;

    (void)aStop;

    // A cut column makes the fetch return SQL_SUCCESS_WITH_INFO. Any return but SQL_SUCCESS ends
    // in failure here, before a shortened comment could be printed as if it were whole.
    if( aFetchReturn != SQL_SUCCESS )
    {
        STL_TRY( ztqDdlLongTextCut( sComment->mIndicators[2], aErrorStack ) == STL_SUCCESS );
    }

    return ztqPrintGlobalComment( sComment, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

// Prints one COMMENT statement for each row that has a comment. The query must select a name and
// then the comment, as the binding is fixed to ZTQ_DDL_COMMENT_NAMED; an owner column has no place
// in it, and the statements run under SYS.
stlStatus ztqPrintEachCommentOnGlobal( const stlChar * aQuery,
                                       const stlChar * aOnWhat,
                                       ztqDdlBuffer  * aBuffer,
                                       stlRegionMem  * aAllocator,
                                       stlErrorStack * aErrorStack )
{
    stlRegionMarkGuard  sMark( aAllocator, STL_FALSE );
    ztqDdlGlobalComment sComment;
    ztqDictColumn       sColumns[3];
    stlInt32            sColumnCount = 0;

    STL_TRY( ztqBindGlobalComment( &sComment, ZTQ_DDL_COMMENT_NAMED, aOnWhat, aBuffer, sColumns, &sColumnCount,
                                   aAllocator, aErrorStack ) == STL_SUCCESS );

    // One sComment serves all the rows, so the text is allocated once and not for each object.
    STL_TRY( ztqRunDictQuery( aQuery, NULL, 0, sColumns, sColumnCount, ztqPrintGlobalCommentRow, &sComment,
                              STL_FALSE, aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
