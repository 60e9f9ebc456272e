/*
 * ztqSqlParser.cpp: classifies one SQL statement or PSM block and collects
 * its host-variable references.
 *
 * The statement's tokens are read first (an optimizer hint after SELECT,
 * UPDATE or DELETE is dropped whole, any other is one token); the grammar (ztqSqlGrammar.cpp) then
 * judges them and names the tokens of the references.  No syntax tree is
 * built: the statement goes to the server as typed.
 *
 * A hint holds no host variable: the driver's reader (zliSqlText.cpp) and
 * the test peer's (test/peer/peerlib/sqltext.py) count none there either,
 * and for every text the classifier accepts, its IN and OUT references are
 * the parameters they count (test/sqltext/parameter_counts.txt).
 */
#include <ztqDef.h>
#include <ztqSqlParser.h>
#include <ztqCmdParser.h>
#include <ztqSqlKeyword.h>
#include <ztqSqlGrammar.h>
#include <ztqNamedCursor.h>
#include <ztqHostVariable.h>

typedef struct ztqSqlTokenList
{
    ztqSqlToken * mTokens;
    stlInt32      mCount;
    stlInt32      mCapacity;
} ztqSqlTokenList;

/* ------------------------------------------------------------------ errors */

/* Builds the caret text for token aIndex (a single "^" when aSingle is set). */
static void ztqSqlMarkToken( ztqSqlParseContext * aContext,
                             ztqSqlTokenList    * aList,
                             stlInt32             aIndex,
                             stlBool              aSingle )
{
    ztqSqlToken * sToken;

    if( ( aIndex >= 0 ) && ( aIndex < aList->mCount ) )
    {
        sToken = &aList->mTokens[aIndex];
        aContext->mLineNo = sToken->mLineNo;
        aContext->mColumn = sToken->mColumn;
        aContext->mLength = sToken->mLength;
    }
    if( aSingle == STL_TRUE )
    {
        aContext->mLength = 1;
    }
    STL_IGNORE( ztqSqlerror( NULL, aContext, aContext->mScanner, "syntax error" ) );
}

/* ------------------------------------------------------------ tree builders */

static ztqSqlTree * ztqMakeBypassSqlTree( ztqSqlParseContext * aContext,
                                          stlInt32             aStmtType,
                                          stlInt32             aObjectType,
                                          stlChar            * aName )
{
    ztqSqlTree * sTree = NULL;
    void       * sAddr = NULL;

    if( aContext->mAllocFunc( aContext->mAllocator, STL_SIZEOF( ztqSqlTree ), &sAddr,
                              aContext->mErrorStack ) != STL_SUCCESS )
    {
        aContext->mErrorStatus = 1;
        return NULL;
    }
    sTree = (ztqSqlTree *)sAddr;
    sTree->mKind = ZTQ_SQL_KIND_EXECUTE;
    sTree->mStmtType = aStmtType;
    sTree->mObjectType = aObjectType;
    sTree->mName = aName;
    sTree->mHostVarList = aContext->mAllocator->mHostVarList;
    return sTree;
}

/*
 * OPEN binds what its cursor's DECLARE referred to: the newest declaration
 * of the name, none for a cursor never declared.
 */
static void ztqSetHostVar4OpenCursor( ztqSqlTree * aTree, stlChar * aCursorName )
{
    ztqNamedCursor * sCursor = NULL;

    if( aCursorName != NULL )
    {
        ztqFindNamedCursor( aCursorName, &sCursor );
    }
    aTree->mHostVarList = ( sCursor != NULL ) ? sCursor->mHostVarList : NULL;
}

stlBool ztqSqlIsIdentifier( stlInt32 aTokenCode, const stlChar * aText, stlInt32 aLength )
{
    stlInt32 i;
    stlUInt8 sChar;

    if( aTokenCode == ZTQ_TOKEN_IDENTIFIER )
    {
        return STL_TRUE;
    }
    sChar = (stlUInt8)aText[0];
    if( !( stlIsAsciiLetter( sChar ) || ( sChar == '_' ) ) )
    {
        return STL_TRUE;
    }
    for( i = 1; i < aLength; i++ )
    {
        sChar = (stlUInt8)aText[i];
        if( !( stlIsAsciiAlnum( sChar ) || ( sChar == '_' ) || ( sChar == '$' ) ) )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

/* A reference named by the text of token aIndex as written. */
static ztqHostVariable * ztqMakeHostReference( ztqSqlParseContext * aContext,
                                               ztqSqlTokenList    * aList,
                                               stlInt32             aIndex,
                                               stlInt32             aBindType )
{
    ztqSqlToken     * sToken = &aList->mTokens[aIndex];
    ztqHostVariable * sVariable;
    void            * sAddr = NULL;
    stlInt32          sLength;

    if( aContext->mAllocFunc( aContext->mAllocator, STL_SIZEOF( ztqHostVariable ), &sAddr,
                              aContext->mErrorStack ) != STL_SUCCESS )
    {
        aContext->mErrorStatus = 1;
        return NULL;
    }
    sVariable = (ztqHostVariable *)sAddr;
    stlMemset( sVariable, 0x00, STL_SIZEOF( ztqHostVariable ) );

    sLength = STL_MIN( sToken->mByteLength, ZTQ_MAX_HOST_VAR_NAME - 1 );
    stlMemmove( sVariable->mName, aContext->mText + sToken->mOffset, sLength );
    sVariable->mName[sLength] = '\0';
    sVariable->mBindType = aBindType;
    sVariable->mIndicator = -1;
    sVariable->mSqlType = 0;
    sVariable->mPrecision = -1;
    sVariable->mScale = -1;
    sVariable->mIndicatorVariable = NULL;
    sVariable->mNext = NULL;
    return sVariable;
}

/* The name of the reference at token aIndex fits a record whole, or the statement fails with 40066. */
static stlStatus ztqSqlCheckReferenceName( ztqSqlParseContext * aContext,
                                           ztqSqlTokenList    * aList,
                                           stlInt32             aIndex )
{
    ztqSqlToken * sToken = &aList->mTokens[aIndex];
    stlChar     * sName;
    void        * sAddr = NULL;

    if( sToken->mByteLength < ZTQ_MAX_HOST_VAR_NAME )
    {
        return STL_SUCCESS;
    }
    STL_TRY( aContext->mAllocFunc( aContext->mAllocator, sToken->mByteLength + 1, &sAddr,
                                   aContext->mErrorStack ) == STL_SUCCESS );
    sName = (stlChar *)sAddr;
    stlMemmove( sName, aContext->mText + sToken->mOffset, sToken->mByteLength );
    sName[sToken->mByteLength] = '\0';
    return ztqCheckHostVarName( sName, sToken->mByteLength, aContext->mErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/* Appends a reference to the context's list; aLast keeps the list's tail. */
static void ztqAppendHostReference( ztqSqlParseContext * aContext,
                                    ztqHostVariable   ** aLast,
                                    ztqHostVariable    * aVariable )
{
    if( *aLast == NULL )
    {
        aContext->mAllocator->mHostVarList = aVariable;
    }
    else
    {
        ( *aLast )->mNext = aVariable;
    }
    *aLast = aVariable;
}

/* --------------------------------------------------------------- the scan */

static stlStatus ztqSqlAddToken( ztqSqlParseContext * aContext,
                                 ztqSqlTokenList    * aList,
                                 stlInt32             aCode,
                                 stlChar            * aValue )
{
    ztqSqlToken * sTokens;
    void        * sAddr = NULL;
    ztqSqlToken * sToken;

    if( aList->mCount == aList->mCapacity )
    {
        STL_TRY( aContext->mAllocFunc( aContext->mAllocator,
                                       STL_SIZEOF( ztqSqlToken ) * aList->mCapacity * 2,
                                       &sAddr,
                                       aContext->mErrorStack ) == STL_SUCCESS );
        sTokens = (ztqSqlToken *)sAddr;
        stlMemmove( sTokens, aList->mTokens, STL_SIZEOF( ztqSqlToken ) * aList->mCount );
        aList->mTokens = sTokens;
        aList->mCapacity *= 2;
    }

    sToken = &aList->mTokens[aList->mCount++];
    sToken->mCode = aCode;
    sToken->mValue = aValue;
    sToken->mOffset = aContext->mCurrPosition;
    sToken->mByteLength = aContext->mNextPosition - aContext->mCurrPosition;
    sToken->mLineNo = aContext->mLineNo;
    sToken->mColumn = aContext->mColumn;
    sToken->mLength = aContext->mLength;
    return STL_SUCCESS;

    STL_FINISH;
    aContext->mErrorStatus = 1;
    return STL_FAILURE;
}

/*
 * Whether a hint may follow the last token: SELECT, UPDATE or DELETE, but
 * not as the name of a host variable: ":select", a hint, ":v" is two
 * variables, not a variable and its indicator.
 */
static stlBool ztqSqlIsHintPlace( ztqSqlTokenList * aList )
{
    stlInt32 sLast = aList->mCount - 1;
    stlInt32 sCode;

    if( sLast < 0 )
    {
        return STL_FALSE;
    }
    sCode = aList->mTokens[sLast].mCode;
    if( ( sCode != ZTQ_KW_SELECT ) && ( sCode != ZTQ_KW_UPDATE ) && ( sCode != ZTQ_KW_DELETE ) )
    {
        return STL_FALSE;
    }
    return ( ( sLast == 0 ) || ( aList->mTokens[sLast - 1].mCode != ZTQ_TOKEN_COLON ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * Reads the statement's tokens.  A hint after SELECT, UPDATE or DELETE is
 * dropped whole; any other hint stays as its start alone, one token that
 * the grammar takes only where it reads a run of tokens, so that nothing
 * inside it becomes a host variable, a parenthesis or a word of the
 * statement.  A hint that reaches the end of the text rejects the
 * statement wherever it starts.
 */
static stlInt32 ztqSqlReadTokens( ztqSqlParseContext * aContext, ztqSqlTokenList * aList )
{
    void     * sValue;
    stlInt32   sLocation;
    stlInt32   sCode;
    stlBool    sInHint = STL_FALSE;

    while( STL_TRUE )
    {
        sCode = ztqSqllex( &sValue, &sLocation, aContext->mScanner );
        if( sCode == ZTQ_TOKEN_END )
        {
            break;
        }
        if( sInHint == STL_TRUE )
        {
            if( sCode == ZTQ_TOKEN_HINT_END )
            {
                sInHint = STL_FALSE;
            }
            continue;
        }
        if( sCode == ZTQ_TOKEN_HINT_BEGIN )
        {
            sInHint = STL_TRUE;
            if( ztqSqlIsHintPlace( aList ) == STL_TRUE )
            {
                continue;
            }
        }
        if( ztqSqlAddToken( aContext, aList, sCode, (stlChar *)sValue ) != STL_SUCCESS )
        {
            return ZTQ_SQL_SYNTAX_ERROR;
        }
    }

    if( sInHint == STL_TRUE )
    {
        ztqSqlMarkToken( aContext, aList, -1, STL_FALSE );
        return ZTQ_SQL_SYNTAX_ERROR;
    }
    if( aContext->mErrorStatus != 0 )
    {
        return ZTQ_SQL_SYNTAX_ERROR;
    }
    return ZTQ_SQL_OK;
}


/* The references the grammar found, in its order, each indicator after its variable. */
static stlBool ztqSqlBuildReferences( ztqSqlParseContext * aContext,
                                      ztqSqlTokenList    * aList,
                                      ztqSqlGrammar      * aGrammar )
{
    ztqHostVariable * sVariable;
    ztqHostVariable * sIndicator;
    ztqHostVariable * sLast = NULL;
    stlInt32          i;

    for( i = 0; i < aGrammar->mRefCount; i++ )
    {
        sVariable = ztqMakeHostReference( aContext, aList, aGrammar->mRefs[i].mNameToken,
                                          aGrammar->mRefs[i].mBindType );
        if( sVariable == NULL )
        {
            return STL_FALSE;
        }
        ztqAppendHostReference( aContext, &sLast, sVariable );
        if( aGrammar->mRefs[i].mIndicatorToken >= 0 )
        {
            sIndicator = ztqMakeHostReference( aContext, aList, aGrammar->mRefs[i].mIndicatorToken,
                                               ZTQ_HOST_BIND_INDICATOR );
            if( sIndicator == NULL )
            {
                return STL_FALSE;
            }
            sVariable->mIndicatorVariable = sIndicator;
            ztqAppendHostReference( aContext, &sLast, sIndicator );
        }
    }
    return STL_TRUE;
}

/*
 * COMMIT or ROLLBACK, with WORK or not and nothing else: ODBC ends a
 * transaction with SQLEndTran only, so these take the transaction kind.
 */
static stlBool ztqIsPlainTransactionEnd( ztqSqlTokenList * aList, stlInt32 aStmtType )
{
    stlInt32 sCount = aList->mCount;

    if( ( aStmtType != ZTQ_STMT_COMMIT ) && ( aStmtType != ZTQ_STMT_ROLLBACK ) )
    {
        return STL_FALSE;
    }
    if( ( sCount > 1 ) && ( aList->mTokens[sCount - 1].mCode == ZTQ_TOKEN_SEMICOLON ) )
    {
        sCount--;
    }

    return ( ( sCount == 1 ) ||
             ( ( sCount == 2 ) && ( aList->mTokens[1].mCode == ZTQ_KW_WORK ) ) ) ? STL_TRUE : STL_FALSE;
}

stlStatus ztqSqlParseIt( stlChar       * aText,
                         stlRegionMem  * aRegionMem,
                         ztqSqlTree   ** aSqlTree,
                         stlErrorStack * aErrorStack )
{
    ztqSqlParseContext sContext;
    ztqSqlScanner      sScanner;
    ztqSqlAllocPair    sAllocator;
    ztqSqlTokenList    sList;
    ztqSqlGrammar      sGrammar;
    void             * sAddr = NULL;
    stlInt32           sColons = 0;
    stlInt32           sResult;
    stlInt32           i;

    *aSqlTree = NULL;
    ztqSqlInitParseContext( &sContext, &sScanner, &sAllocator, aText, aRegionMem, aErrorStack );

    sList.mCount = 0;
    sList.mCapacity = 64;
    STL_TRY( stlAllocRegionMem( aRegionMem, STL_SIZEOF( ztqSqlToken ) * sList.mCapacity, &sAddr, aErrorStack )
             == STL_SUCCESS );
    sList.mTokens = (ztqSqlToken *)sAddr;

    sResult = ztqSqlReadTokens( &sContext, &sList );
    STL_TRY_THROW( sResult == ZTQ_SQL_OK, RAMP_ERR_SYNTAX );

    /* nothing, or ";" alone */
    if( ( sList.mCount == 0 ) ||
        ( ( sList.mCount == 1 ) && ( sList.mTokens[0].mCode == ZTQ_TOKEN_SEMICOLON ) ) )
    {
        *aSqlTree = ZTQ_SQL_TREE_NOTHING;
        return STL_SUCCESS;
    }

    /* the end token after the last, so that the grammar never looks past the list */
    STL_TRY_THROW( ztqSqlAddToken( &sContext, &sList, ZTQ_TOKEN_END, NULL ) == STL_SUCCESS, RAMP_ERR_SYNTAX );
    sList.mCount--;

    for( i = 0; i < sList.mCount; i++ )
    {
        if( sList.mTokens[i].mCode == ZTQ_TOKEN_COLON )
        {
            sColons++;
        }
    }
    stlMemset( &sGrammar, 0x00, STL_SIZEOF( ztqSqlGrammar ) );
    sGrammar.mContext = &sContext;
    sGrammar.mTokens = sList.mTokens;
    sGrammar.mCount = sList.mCount;
    if( sColons > 0 )
    {
        /* each reference takes one ":" */
        STL_TRY_THROW( sContext.mAllocFunc( sContext.mAllocator, STL_SIZEOF( ztqSqlHostRef ) * sColons, &sAddr,
                                            aErrorStack ) == STL_SUCCESS, RAMP_ERR_SYNTAX );
        sGrammar.mRefs = (ztqSqlHostRef *)sAddr;
    }

    STL_TRY_THROW( sContext.mAllocFunc( sContext.mAllocator, STL_SIZEOF( stlInt32 ) * ( sList.mCount + 1 ), &sAddr,
                                        aErrorStack ) == STL_SUCCESS, RAMP_ERR_SYNTAX );
    sGrammar.mSubqueryFail = (stlInt32 *)sAddr;
    stlMemset( sGrammar.mSubqueryFail, 0x00, STL_SIZEOF( stlInt32 ) * ( sList.mCount + 1 ) );

    sResult = ztqSqlParseStatement( &sGrammar );
    /* a statement cut short is marked at its last token, not at the blanks or comment after it */
    if( sGrammar.mBadToken >= sList.mCount )
    {
        sGrammar.mBadToken = sList.mCount - 1;
    }
    if( sResult == ZTQ_SQL_NOT_SUPPORTED )
    {
        ztqSqlMarkToken( &sContext, &sList, sGrammar.mBadToken, STL_TRUE );
        STL_THROW( RAMP_ERR_NOT_SUPPORTED );
    }
    if( sResult == ZTQ_SQL_SYNTAX_ERROR )
    {
        ztqSqlMarkToken( &sContext, &sList, sGrammar.mBadToken, STL_FALSE );
        STL_THROW( RAMP_ERR_SYNTAX );
    }

    for( i = 0; i < sGrammar.mRefCount; i++ )
    {
        STL_TRY( ztqSqlCheckReferenceName( &sContext, &sList, sGrammar.mRefs[i].mNameToken ) == STL_SUCCESS );
        if( sGrammar.mRefs[i].mIndicatorToken >= 0 )
        {
            STL_TRY( ztqSqlCheckReferenceName( &sContext, &sList, sGrammar.mRefs[i].mIndicatorToken )
                     == STL_SUCCESS );
        }
    }

    STL_TRY_THROW( ( ztqSqlBuildReferences( &sContext, &sList, &sGrammar ) == STL_TRUE ) &&
                   ( sContext.mErrorStatus == 0 ), RAMP_ERR_SYNTAX );

    *aSqlTree = ztqMakeBypassSqlTree( &sContext, sGrammar.mStmtType, sGrammar.mObjectType,
                                      ( sGrammar.mNameToken >= 0 ) ? sList.mTokens[sGrammar.mNameToken].mValue : NULL );
    STL_TRY_THROW( *aSqlTree != NULL, RAMP_ERR_SYNTAX );
    if( ztqIsPlainTransactionEnd( &sList, sGrammar.mStmtType ) == STL_TRUE )
    {
        ( *aSqlTree )->mKind = ZTQ_SQL_KIND_TRANSACTION;
    }
    if( sGrammar.mStmtType == ZTQ_STMT_OPEN_CURSOR )
    {
        ztqSetHostVar4OpenCursor( *aSqlTree, ( *aSqlTree )->mName );
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_SUPPORTED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_SUPPORTED_QUERY, NULL, aErrorStack );
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_SYNTAX, sContext.mErrorMsg, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_SYNTAX )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_SYNTAX, sContext.mErrorMsg, aErrorStack );
    }

    STL_FINISH;
    *aSqlTree = NULL;
    return STL_FAILURE;
}
