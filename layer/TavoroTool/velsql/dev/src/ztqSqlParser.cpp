/*
 * ztqSqlParser.cpp: classifies one SQL statement or PSM block by its
 * leading words and collects its host-variable references.
 *
 * The classifier builds no syntax tree: the statement goes to the server as
 * typed.  It rejects what must not reach the server (parameter markers,
 * the embedded-SQL form, constructs the product does not support, host
 * variables without a usable name) and statements whose leading words are
 * no statement of the dialect; the server judges the rest.
 */
#include <ztqDef.h>
#include <ztqSqlParser.h>
#include <ztqCmdParser.h>

/* One token of the statement with the scanner's position after it. */
typedef struct ztqSqlToken
{
    stlInt32   mCode;
    stlChar  * mValue;
    stlInt32   mOffset;
    stlInt32   mByteLength;
    stlInt32   mLineNo;
    stlInt32   mColumn;
    stlInt32   mLength;
} ztqSqlToken;

typedef struct ztqSqlTokenList
{
    ztqSqlToken * mTokens;
    stlInt32      mCount;
    stlInt32      mCapacity;
} ztqSqlTokenList;

/* How a statement was judged. */
#define ZTQ_SQL_OK             0
#define ZTQ_SQL_SYNTAX_ERROR   1
#define ZTQ_SQL_NOT_SUPPORTED  2

/* ------------------------------------------------------------ token access */

static stlBool ztqIsKeywordCode( stlInt32 aCode )
{
    return ( ( aCode >= ZTQ_TOKEN_KEYWORD_FIRST ) && ( aCode <= ZTQ_TOKEN_KEYWORD_LAST ) &&
             ( aCode != ZTQ_TOKEN_CONCAT ) && ( aCode != ZTQ_TOKEN_DOUBLE_PERIOD ) &&
             ( aCode != ZTQ_TOKEN_ASSIGN ) ) ? STL_TRUE : STL_FALSE;
}

/* Whether token aIndex is the keyword aWord. */
static stlBool ztqIsWord( ztqSqlTokenList * aList, stlInt32 aIndex, const stlChar * aWord )
{
    ztqSqlToken * sToken;

    if( ( aIndex < 0 ) || ( aIndex >= aList->mCount ) )
    {
        return STL_FALSE;
    }
    sToken = &aList->mTokens[aIndex];
    return ( ( ztqIsKeywordCode( sToken->mCode ) == STL_TRUE ) &&
             ( sToken->mValue != NULL ) &&
             ( stlStrcmp( sToken->mValue, aWord ) == 0 ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqIsCode( ztqSqlTokenList * aList, stlInt32 aIndex, stlInt32 aCode )
{
    return ( ( aIndex >= 0 ) && ( aIndex < aList->mCount ) && ( aList->mTokens[aIndex].mCode == aCode ) ) ?
        STL_TRUE : STL_FALSE;
}

/* A name: an identifier, a quoted identifier or a non-reserved word. */
static stlBool ztqIsName( ztqSqlTokenList * aList, stlInt32 aIndex )
{
    stlInt32 sCode;

    if( ( aIndex < 0 ) || ( aIndex >= aList->mCount ) )
    {
        return STL_FALSE;
    }
    sCode = aList->mTokens[aIndex].mCode;
    return ( ( sCode == ZTQ_TOKEN_IDENTIFIER ) || ( sCode == ZTQ_TOKEN_QUOTED_IDENTIFIER ) ||
             ( ztqIsKeywordCode( sCode ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
}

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

static void ztqAppendHostReference( ztqSqlParseContext * aContext, ztqHostVariable * aVariable )
{
    ztqHostVariable * sLast = aContext->mAllocator->mHostVarList;

    if( sLast == NULL )
    {
        aContext->mAllocator->mHostVarList = aVariable;
        return;
    }
    while( sLast->mNext != NULL )
    {
        sLast = sLast->mNext;
    }
    sLast->mNext = aVariable;
}

/* Whether token aIndex can name a host variable; marks the error otherwise. */
static stlBool ztqCheckHostName( ztqSqlParseContext * aContext, ztqSqlTokenList * aList, stlInt32 aIndex )
{
    ztqSqlToken * sToken;
    stlInt32      sCode;

    if( aIndex >= aList->mCount )
    {
        ztqSqlMarkToken( aContext, aList, aList->mCount - 1, STL_FALSE );
        return STL_FALSE;
    }
    sToken = &aList->mTokens[aIndex];
    sCode = sToken->mCode;
    if( ( ( sCode == ZTQ_TOKEN_IDENTIFIER ) || ( sCode == ZTQ_TOKEN_QUOTED_IDENTIFIER ) ||
          ( sCode == ZTQ_TOKEN_INTEGER ) || ( ztqIsKeywordCode( sCode ) == STL_TRUE ) ) &&
        ( ztqSqlIsIdentifier( sCode, aContext->mText + sToken->mOffset, sToken->mByteLength ) == STL_TRUE ) )
    {
        return STL_TRUE;
    }
    ztqSqlMarkToken( aContext, aList, aIndex, STL_FALSE );
    return STL_FALSE;
}

/*
 * Host-variable references, left to right: OUT in an INTO list and as the
 * target of ":=", IN elsewhere; a second variable right after one (with or
 * without INDICATOR) is its indicator, except after a row limit.
 */
static stlInt32 ztqCollectHostVariables( ztqSqlParseContext * aContext, ztqSqlTokenList * aList )
{
    ztqHostVariable * sVariable;
    ztqHostVariable * sIndicator;
    stlBool           sInIntoList = STL_FALSE;
    stlBool           sRowLimit;
    stlInt32          sBindType;
    stlInt32          sNext;
    stlInt32          i = 0;

    while( i < aList->mCount )
    {
        if( ztqIsWord( aList, i, "INTO" ) == STL_TRUE )
        {
            sInIntoList = ztqIsCode( aList, i + 1, ZTQ_TOKEN_COLON );
            i++;
            continue;
        }
        if( aList->mTokens[i].mCode != ZTQ_TOKEN_COLON )
        {
            if( ( aList->mTokens[i].mCode != ZTQ_TOKEN_COMMA ) || ( ztqIsCode( aList, i + 1, ZTQ_TOKEN_COLON ) == STL_FALSE ) )
            {
                sInIntoList = STL_FALSE;
            }
            i++;
            continue;
        }

        /* ":" name */
        if( ztqCheckHostName( aContext, aList, i + 1 ) == STL_FALSE )
        {
            return ZTQ_SQL_SYNTAX_ERROR;
        }
        sRowLimit = ( ( ztqIsWord( aList, i - 1, "OFFSET" ) == STL_TRUE ) ||
                      ( ztqIsWord( aList, i - 1, "LIMIT" ) == STL_TRUE ) ||
                      ( ztqIsWord( aList, i - 1, "FIRST" ) == STL_TRUE ) ||
                      ( ztqIsWord( aList, i - 1, "NEXT" ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;

        sBindType = ZTQ_HOST_BIND_IN;
        if( ( sInIntoList == STL_TRUE ) || ( ztqIsCode( aList, i + 2, ZTQ_TOKEN_ASSIGN ) == STL_TRUE ) )
        {
            sBindType = ZTQ_HOST_BIND_OUT;
        }
        sVariable = ztqMakeHostReference( aContext, aList, i + 1, sBindType );
        if( sVariable == NULL )
        {
            return ZTQ_SQL_SYNTAX_ERROR;
        }
        ztqAppendHostReference( aContext, sVariable );
        i += 2;

        /* an indicator: [INDICATOR] ":" name */
        sNext = ( ztqIsWord( aList, i, "INDICATOR" ) == STL_TRUE ) ? i + 1 : i;
        if( ztqIsCode( aList, sNext, ZTQ_TOKEN_COLON ) == STL_TRUE )
        {
            if( ztqCheckHostName( aContext, aList, sNext + 1 ) == STL_FALSE )
            {
                return ZTQ_SQL_SYNTAX_ERROR;
            }
            if( sRowLimit == STL_FALSE )
            {
                sIndicator = ztqMakeHostReference( aContext, aList, sNext + 1, ZTQ_HOST_BIND_INDICATOR );
                if( sIndicator == NULL )
                {
                    return ZTQ_SQL_SYNTAX_ERROR;
                }
                sVariable->mIndicatorVariable = sIndicator;
                ztqAppendHostReference( aContext, sIndicator );
            }
            i = sNext + 2;
        }

        /* the INTO list goes on after a comma and another variable */
        if( ( sInIntoList == STL_TRUE ) &&
            ( ( ztqIsCode( aList, i, ZTQ_TOKEN_COMMA ) == STL_FALSE ) ||
              ( ztqIsCode( aList, i + 1, ZTQ_TOKEN_COLON ) == STL_FALSE ) ) )
        {
            sInIntoList = STL_FALSE;
        }
    }
    return ZTQ_SQL_OK;
}

/* -------------------------------------------------------------- rejections */

/*
 * Parameter markers, the embedded-SQL END-EXEC and the constructs the
 * product does not support.  aBad receives the offending token.
 */
static stlInt32 ztqCheckRejectedForms( ztqSqlTokenList * aList, stlInt32 aStmtType, stlInt32 * aBad )
{
    stlBool  sTypeDefinitions = ( ( aStmtType == ZTQ_STMT_CREATE ) || ( aStmtType == ZTQ_STMT_ALTER ) ) ?
        STL_TRUE : STL_FALSE;
    stlInt32 i;

    for( i = 0; i < aList->mCount; i++ )
    {
        *aBad = i;
        switch( aList->mTokens[i].mCode )
        {
            case ZTQ_TOKEN_QUESTION_MARK:
            case ZTQ_TOKEN_END_EXEC:
                return ZTQ_SQL_SYNTAX_ERROR;
            default:
                break;
        }

        if( ( ztqIsWord( aList, i, "CURRENT_ROLE" ) == STL_TRUE ) ||
            ( ztqIsWord( aList, i, "SYSTEM_USER" ) == STL_TRUE ) ||
            ( ztqIsWord( aList, i, "CURRENT_PATH" ) == STL_TRUE ) ||
            ( ztqIsWord( aList, i, "CORRESPONDING" ) == STL_TRUE ) ||
            ( ztqIsWord( aList, i, "COLLATE" ) == STL_TRUE ) )
        {
            return ZTQ_SQL_NOT_SUPPORTED;
        }
        /* a common table expression inside a statement */
        if( ( ztqIsWord( aList, i, "WITH" ) == STL_TRUE ) &&
            ( ztqIsCode( aList, i - 1, ZTQ_TOKEN_LEFT_PAREN ) == STL_TRUE ) )
        {
            return ZTQ_SQL_NOT_SUPPORTED;
        }
        if( ( ztqIsWord( aList, i, "NATIONAL" ) == STL_TRUE ) &&
            ( ( ztqIsWord( aList, i + 1, "CHAR" ) == STL_TRUE ) ||
              ( ztqIsWord( aList, i + 1, "CHARACTER" ) == STL_TRUE ) ) )
        {
            return ZTQ_SQL_NOT_SUPPORTED;
        }
        if( ( sTypeDefinitions == STL_TRUE ) && ( ztqIsWord( aList, i, "NCHAR" ) == STL_TRUE ) )
        {
            return ZTQ_SQL_NOT_SUPPORTED;
        }
        if( ( aStmtType == ZTQ_STMT_SET ) &&
            ( ( ( ztqIsWord( aList, i, "READ" ) == STL_TRUE ) && ( ztqIsWord( aList, i + 1, "UNCOMMITTED" ) == STL_TRUE ) ) ||
              ( ( ztqIsWord( aList, i, "REPEATABLE" ) == STL_TRUE ) && ( ztqIsWord( aList, i + 1, "READ" ) == STL_TRUE ) ) ||
              ( ( ztqIsWord( aList, i, "DIAGNOSTICS" ) == STL_TRUE ) && ( ztqIsWord( aList, i + 1, "SIZE" ) == STL_TRUE ) ) ) )
        {
            return ZTQ_SQL_NOT_SUPPORTED;
        }
        if( ( ( aStmtType == ZTQ_STMT_COMMIT ) || ( aStmtType == ZTQ_STMT_ROLLBACK ) ) &&
            ( ztqIsWord( aList, i, "RELEASE" ) == STL_TRUE ) )
        {
            return ZTQ_SQL_NOT_SUPPORTED;
        }
        if( ( aStmtType == ZTQ_STMT_OPEN_CURSOR ) && ( ztqIsWord( aList, i, "USING" ) == STL_TRUE ) )
        {
            return ZTQ_SQL_NOT_SUPPORTED;
        }
    }
    return ZTQ_SQL_OK;
}

/* ---------------------------------------------------------- classification */

typedef struct ztqSqlObjectWord
{
    const stlChar * mWord;
    const stlChar * mSecondWord;   /* NULL: the first word alone */
    stlInt32        mObjectType;
} ztqSqlObjectWord;

/* Objects of CREATE, DROP and ALTER by the words after the verb. */
static const ztqSqlObjectWord gZtqDdlObjects[] =
{
    { "TABLE",      NULL,       ZTQ_OBJECT_TABLE },
    { "INSTANT",    "TABLE",    ZTQ_OBJECT_TABLE },
    { "GLOBAL",     "TEMPORARY", ZTQ_OBJECT_TABLE },
    { "LOCAL",      "TEMPORARY", ZTQ_OBJECT_TABLE },
    { "FIXED",      "TABLE",    ZTQ_OBJECT_TABLE },
    { "DATABASE",   NULL,       ZTQ_OBJECT_DATABASE },
    { "CLUSTER",    "GROUP",    ZTQ_OBJECT_CLUSTER_GROUP },
    { "CLUSTER",    "LOCATION", ZTQ_OBJECT_NONE },
    { "USER",       NULL,       ZTQ_OBJECT_USER },
    { "PROFILE",    NULL,       ZTQ_OBJECT_PROFILE },
    { "TABLESPACE", NULL,       ZTQ_OBJECT_TABLESPACE },
    { "SCHEMA",     NULL,       ZTQ_OBJECT_SCHEMA },
    { "VIEW",       NULL,       ZTQ_OBJECT_VIEW },
    { "SEQUENCE",   NULL,       ZTQ_OBJECT_SEQUENCE },
    { "SYNONYM",    NULL,       ZTQ_OBJECT_SYNONYM },
    { "PUBLIC",     "SYNONYM",  ZTQ_OBJECT_SYNONYM },
    { "INDEX",      NULL,       ZTQ_OBJECT_INDEX },
    { "UNIQUE",     "INDEX",    ZTQ_OBJECT_INDEX },
    { "PROCEDURE",  NULL,       ZTQ_OBJECT_PROCEDURE },
    { "FUNCTION",   NULL,       ZTQ_OBJECT_FUNCTION },
    { "SYSTEM",     NULL,       ZTQ_OBJECT_SYSTEM },
    { NULL,         NULL,       0 }
};

/* Object of the DDL verb at aIndex - 1; -1 when the words name none. */
static stlInt32 ztqClassifyDdlObject( ztqSqlTokenList * aList, stlInt32 aIndex, stlInt32 aStmtType )
{
    const ztqSqlObjectWord * sWord;
    stlInt32                 i;

    /* CREATE OR REPLACE */
    if( ( aStmtType == ZTQ_STMT_CREATE ) &&
        ( ztqIsWord( aList, aIndex, "OR" ) == STL_TRUE ) &&
        ( ztqIsWord( aList, aIndex + 1, "REPLACE" ) == STL_TRUE ) )
    {
        aIndex += 2;
    }

    for( sWord = gZtqDdlObjects; sWord->mWord != NULL; sWord++ )
    {
        if( ( ztqIsWord( aList, aIndex, sWord->mWord ) == STL_TRUE ) &&
            ( ( sWord->mSecondWord == NULL ) || ( ztqIsWord( aList, aIndex + 1, sWord->mSecondWord ) == STL_TRUE ) ) )
        {
            if( ( sWord->mObjectType == ZTQ_OBJECT_DATABASE ) && ( aStmtType != ZTQ_STMT_ALTER ) )
            {
                continue;
            }
            if( ( sWord->mObjectType == ZTQ_OBJECT_SYSTEM ) && ( aStmtType != ZTQ_STMT_ALTER ) )
            {
                continue;
            }
            return sWord->mObjectType;
        }
    }

    /* CREATE UNDO, DATA, TEMPORARY ... TABLESPACE */
    for( i = aIndex; ( i < aIndex + 3 ) && ( i < aList->mCount ); i++ )
    {
        if( ztqIsWord( aList, i, "TABLESPACE" ) == STL_TRUE )
        {
            return ZTQ_OBJECT_TABLESPACE;
        }
    }
    return -1;
}

/* Whether INTO appears outside parentheses in the query starting at aIndex. */
static stlBool ztqHasTopLevelInto( ztqSqlTokenList * aList, stlInt32 aIndex )
{
    stlInt32 sDepth = 0;
    stlInt32 i;

    for( i = aIndex; i < aList->mCount; i++ )
    {
        if( aList->mTokens[i].mCode == ZTQ_TOKEN_LEFT_PAREN )
        {
            sDepth++;
        }
        else if( aList->mTokens[i].mCode == ZTQ_TOKEN_RIGHT_PAREN )
        {
            sDepth--;
        }
        else if( ( sDepth <= 0 ) && ( ztqIsWord( aList, i, "INTO" ) == STL_TRUE ) )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

/*
 * Statement and object type by the leading words.  aName receives the
 * name a statement carries; aBad the token an error points at.
 */
static stlInt32 ztqClassifyStatement( ztqSqlTokenList * aList,
                                      stlInt32        * aStmtType,
                                      stlInt32        * aObjectType,
                                      stlChar        ** aName,
                                      stlInt32        * aBad )
{
    stlInt32 sFirst = 0;
    stlInt32 sObject;
    stlInt32 i;

    *aName = NULL;
    *aObjectType = ZTQ_OBJECT_NONE;
    *aBad = 0;

    /* "(" query ")" */
    while( ztqIsCode( aList, sFirst, ZTQ_TOKEN_LEFT_PAREN ) == STL_TRUE )
    {
        sFirst++;
    }
    if( ( sFirst > 0 ) && ( ztqIsWord( aList, sFirst, "SELECT" ) == STL_FALSE ) )
    {
        *aBad = sFirst;
        return ZTQ_SQL_SYNTAX_ERROR;
    }

    /* a labelled PSM block: << label >> */
    if( ( ztqIsCode( aList, 0, ZTQ_TOKEN_SHIFT_LEFT ) == STL_TRUE ) &&
        ( ztqIsName( aList, 1 ) == STL_TRUE ) &&
        ( ztqIsCode( aList, 2, ZTQ_TOKEN_SHIFT_RIGHT ) == STL_TRUE ) )
    {
        sFirst = 3;
        if( ( ztqIsWord( aList, 3, "BEGIN" ) == STL_FALSE ) && ( ztqIsWord( aList, 3, "DECLARE" ) == STL_FALSE ) )
        {
            *aBad = 3;
            return ZTQ_SQL_SYNTAX_ERROR;
        }
        *aStmtType = ZTQ_STMT_PSM;
        return ZTQ_SQL_OK;
    }

    i = sFirst;
    *aBad = i;

    if( ztqIsWord( aList, i, "SELECT" ) == STL_TRUE )
    {
        *aStmtType = ( ztqHasTopLevelInto( aList, i + 1 ) == STL_TRUE ) ? ZTQ_STMT_QUERY_INTO : ZTQ_STMT_QUERY;
        *aObjectType = ZTQ_OBJECT_TABLE;
        return ZTQ_SQL_OK;
    }

    if( ( ztqIsWord( aList, i, "INSERT" ) == STL_TRUE ) ||
        ( ztqIsWord( aList, i, "UPDATE" ) == STL_TRUE ) ||
        ( ztqIsWord( aList, i, "DELETE" ) == STL_TRUE ) )
    {
        *aStmtType = ( ztqIsWord( aList, i, "INSERT" ) == STL_TRUE ) ? ZTQ_STMT_INSERT :
            ( ztqIsWord( aList, i, "UPDATE" ) == STL_TRUE ) ? ZTQ_STMT_UPDATE : ZTQ_STMT_DELETE;
        *aObjectType = ZTQ_OBJECT_TABLE;
        *aBad = i + 1;
        return ( aList->mCount > i + 1 ) ? ZTQ_SQL_OK : ZTQ_SQL_SYNTAX_ERROR;
    }

    if( ( ztqIsWord( aList, i, "CREATE" ) == STL_TRUE ) ||
        ( ztqIsWord( aList, i, "DROP" ) == STL_TRUE ) ||
        ( ztqIsWord( aList, i, "ALTER" ) == STL_TRUE ) )
    {
        *aStmtType = ( ztqIsWord( aList, i, "CREATE" ) == STL_TRUE ) ? ZTQ_STMT_CREATE :
            ( ztqIsWord( aList, i, "DROP" ) == STL_TRUE ) ? ZTQ_STMT_DROP : ZTQ_STMT_ALTER;

        /* ALTER SESSION SET property */
        if( ( *aStmtType == ZTQ_STMT_ALTER ) && ( ztqIsWord( aList, i + 1, "SESSION" ) == STL_TRUE ) )
        {
            *aObjectType = ZTQ_OBJECT_SESSION;
            *aBad = i + 2;
            if( ( ztqIsWord( aList, i + 2, "SET" ) == STL_FALSE ) || ( ztqIsName( aList, i + 3 ) == STL_FALSE ) )
            {
                *aBad = ( ztqIsWord( aList, i + 2, "SET" ) == STL_TRUE ) ? i + 3 : i + 2;
                return ZTQ_SQL_SYNTAX_ERROR;
            }
            *aName = aList->mTokens[i + 3].mValue;
            return ZTQ_SQL_OK;
        }

        sObject = ztqClassifyDdlObject( aList, i + 1, *aStmtType );
        if( sObject < 0 )
        {
            *aBad = i + 1;
            return ZTQ_SQL_SYNTAX_ERROR;
        }
        *aObjectType = sObject;
        return ZTQ_SQL_OK;
    }

    if( ztqIsWord( aList, i, "ANALYZE" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_ANALYZE;
        *aBad = i + 1;
        if( ztqIsWord( aList, i + 1, "TABLE" ) == STL_TRUE )
        {
            *aObjectType = ZTQ_OBJECT_TABLE;
            return ZTQ_SQL_OK;
        }
        if( ztqIsWord( aList, i + 1, "SYSTEM" ) == STL_TRUE )
        {
            return ZTQ_SQL_OK;
        }
        return ZTQ_SQL_SYNTAX_ERROR;
    }

    if( ztqIsWord( aList, i, "TRUNCATE" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_TRUNCATE;
        *aObjectType = ZTQ_OBJECT_TABLE;
        *aBad = i + 1;
        return ( ( ztqIsWord( aList, i + 1, "TABLE" ) == STL_TRUE ) ||
                 ( ( ztqIsWord( aList, i + 1, "INSTANT" ) == STL_TRUE ) &&
                   ( ztqIsWord( aList, i + 2, "TABLE" ) == STL_TRUE ) ) ) ? ZTQ_SQL_OK : ZTQ_SQL_SYNTAX_ERROR;
    }

    if( ztqIsWord( aList, i, "GRANT" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_GRANT;
        return ZTQ_SQL_OK;
    }
    if( ztqIsWord( aList, i, "REVOKE" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_REVOKE;
        return ZTQ_SQL_OK;
    }

    if( ztqIsWord( aList, i, "SAVEPOINT" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_CREATE;
        *aObjectType = ZTQ_OBJECT_SAVEPOINT;
        *aBad = i + 1;
        return ( ztqIsName( aList, i + 1 ) == STL_TRUE ) ? ZTQ_SQL_OK : ZTQ_SQL_SYNTAX_ERROR;
    }
    if( ztqIsWord( aList, i, "RELEASE" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_DROP;
        *aObjectType = ZTQ_OBJECT_SAVEPOINT;
        *aBad = ( ztqIsWord( aList, i + 1, "SAVEPOINT" ) == STL_TRUE ) ? i + 2 : i + 1;
        return ( ( ztqIsWord( aList, i + 1, "SAVEPOINT" ) == STL_TRUE ) && ( ztqIsName( aList, i + 2 ) == STL_TRUE ) ) ?
            ZTQ_SQL_OK : ZTQ_SQL_SYNTAX_ERROR;
    }

    if( ztqIsWord( aList, i, "COMMIT" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_COMMIT;
        return ZTQ_SQL_OK;
    }
    if( ztqIsWord( aList, i, "ROLLBACK" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_ROLLBACK;
        return ZTQ_SQL_OK;
    }

    if( ztqIsWord( aList, i, "LOCK" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_LOCK_TABLE;
        *aObjectType = ZTQ_OBJECT_TABLE;
        *aBad = i + 1;
        return ( ztqIsWord( aList, i + 1, "TABLE" ) == STL_TRUE ) ? ZTQ_SQL_OK : ZTQ_SQL_SYNTAX_ERROR;
    }
    if( ztqIsWord( aList, i, "COMMENT" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_COMMENT;
        *aBad = i + 1;
        return ( ztqIsWord( aList, i + 1, "ON" ) == STL_TRUE ) ? ZTQ_SQL_OK : ZTQ_SQL_SYNTAX_ERROR;
    }

    if( ztqIsWord( aList, i, "SET" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_SET;
        *aBad = i + 1;
        if( ( ztqIsWord( aList, i + 1, "CONSTRAINT" ) == STL_TRUE ) ||
            ( ztqIsWord( aList, i + 1, "CONSTRAINTS" ) == STL_TRUE ) )
        {
            *aObjectType = ZTQ_OBJECT_CONSTRAINTS;
            return ZTQ_SQL_OK;
        }
        if( ( ztqIsWord( aList, i + 1, "TRANSACTION" ) == STL_TRUE ) ||
            ( ( ztqIsWord( aList, i + 1, "LOCAL" ) == STL_TRUE ) &&
              ( ztqIsWord( aList, i + 2, "TRANSACTION" ) == STL_TRUE ) ) )
        {
            *aObjectType = ZTQ_OBJECT_TRANSACTION;
            return ZTQ_SQL_OK;
        }
        if( ( ( ztqIsWord( aList, i + 1, "SESSION" ) == STL_TRUE ) &&
              ( ( ztqIsWord( aList, i + 2, "CHARACTERISTICS" ) == STL_TRUE ) ||
                ( ztqIsWord( aList, i + 2, "AUTHORIZATION" ) == STL_TRUE ) ) ) ||
            ( ( ztqIsWord( aList, i + 1, "TIME" ) == STL_TRUE ) && ( ztqIsWord( aList, i + 2, "ZONE" ) == STL_TRUE ) ) )
        {
            *aObjectType = ZTQ_OBJECT_SESSION;
            return ZTQ_SQL_OK;
        }
        return ZTQ_SQL_SYNTAX_ERROR;
    }

    if( ztqIsWord( aList, i, "DECLARE" ) == STL_TRUE )
    {
        /* DECLARE name ... CURSOR ... FOR query; any other DECLARE opens a PSM block */
        if( ( ztqIsName( aList, i + 1 ) == STL_TRUE ) && ( ztqIsWord( aList, i + 2, "STATEMENT" ) == STL_TRUE ) )
        {
            *aBad = i;
            return ZTQ_SQL_NOT_SUPPORTED;
        }
        for( sFirst = i + 2; ( sFirst < aList->mCount ) && ( sFirst < i + 6 ); sFirst++ )
        {
            if( ztqIsWord( aList, sFirst, "CURSOR" ) == STL_TRUE )
            {
                break;
            }
        }
        if( ( ztqIsName( aList, i + 1 ) == STL_TRUE ) && ( ztqIsWord( aList, sFirst, "CURSOR" ) == STL_TRUE ) &&
            ( ztqHasTopLevelInto( aList, 0 ) == STL_FALSE ) && ( ztqIsWord( aList, aList->mCount - 1, "END" ) == STL_FALSE ) )
        {
            for( ; sFirst < aList->mCount; sFirst++ )
            {
                if( ztqIsWord( aList, sFirst, "FOR" ) == STL_TRUE )
                {
                    break;
                }
            }
            /* DECLARE name CURSOR FOR a statement name */
            if( ( ztqIsWord( aList, sFirst + 1, "SELECT" ) == STL_FALSE ) &&
                ( ztqIsCode( aList, sFirst + 1, ZTQ_TOKEN_LEFT_PAREN ) == STL_FALSE ) )
            {
                *aBad = ( sFirst + 1 < aList->mCount ) ? sFirst + 1 : i;
                return ( sFirst + 1 < aList->mCount ) ? ZTQ_SQL_NOT_SUPPORTED : ZTQ_SQL_SYNTAX_ERROR;
            }
            *aStmtType = ZTQ_STMT_DECLARE_CURSOR;
            *aName = aList->mTokens[i + 1].mValue;
            return ZTQ_SQL_OK;
        }
        *aStmtType = ZTQ_STMT_PSM;
        return ZTQ_SQL_OK;
    }

    if( ( ztqIsWord( aList, i, "OPEN" ) == STL_TRUE ) || ( ztqIsWord( aList, i, "CLOSE" ) == STL_TRUE ) )
    {
        *aStmtType = ( ztqIsWord( aList, i, "OPEN" ) == STL_TRUE ) ? ZTQ_STMT_OPEN_CURSOR : ZTQ_STMT_CLOSE_CURSOR;
        *aBad = i + 1;
        if( ztqIsName( aList, i + 1 ) == STL_FALSE )
        {
            return ZTQ_SQL_SYNTAX_ERROR;
        }
        *aName = aList->mTokens[i + 1].mValue;
        return ZTQ_SQL_OK;
    }

    if( ztqIsWord( aList, i, "FETCH" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_FETCH_CURSOR;
        return ZTQ_SQL_OK;
    }
    if( ztqIsWord( aList, i, "TEST" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_TEST;
        return ZTQ_SQL_OK;
    }
    if( ztqIsWord( aList, i, "CALL" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_CALL;
        *aObjectType = ZTQ_OBJECT_PROCEDURE;
        *aBad = i + 1;
        return ( ztqIsName( aList, i + 1 ) == STL_TRUE ) ? ZTQ_SQL_OK : ZTQ_SQL_SYNTAX_ERROR;
    }
    if( ztqIsWord( aList, i, "BEGIN" ) == STL_TRUE )
    {
        *aStmtType = ZTQ_STMT_PSM;
        return ZTQ_SQL_OK;
    }

    /* statements of the dialect that the product does not run */
    if( ( ztqIsWord( aList, i, "WITH" ) == STL_TRUE ) ||
        ( ztqIsWord( aList, i, "CONNECT" ) == STL_TRUE ) ||
        ( ztqIsWord( aList, i, "DISCONNECT" ) == STL_TRUE ) ||
        ( ztqIsWord( aList, i, "PREPARE" ) == STL_TRUE ) ||
        ( ztqIsWord( aList, i, "RETURN" ) == STL_TRUE ) ||
        ( ztqIsWord( aList, i, "VIEW" ) == STL_TRUE ) )
    {
        return ZTQ_SQL_NOT_SUPPORTED;
    }
    if( ztqIsWord( aList, i, "EXECUTE" ) == STL_TRUE )
    {
        /* the embedded form EXECUTE ... END-EXEC is a syntax error at its end */
        if( ztqIsCode( aList, aList->mCount - 1, ZTQ_TOKEN_END_EXEC ) == STL_TRUE )
        {
            *aBad = aList->mCount - 1;
            return ZTQ_SQL_SYNTAX_ERROR;
        }
        return ZTQ_SQL_NOT_SUPPORTED;
    }

    return ZTQ_SQL_SYNTAX_ERROR;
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
 * Reads the statement's tokens; an optimizer hint is dropped whole, and a
 * hint that reaches the end of the text rejects the statement.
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
        if( ( sCode == ZTQ_TOKEN_HINT_BEGIN ) &&
            ( ( ztqIsWord( aList, aList->mCount - 1, "SELECT" ) == STL_TRUE ) ||
              ( ztqIsWord( aList, aList->mCount - 1, "UPDATE" ) == STL_TRUE ) ||
              ( ztqIsWord( aList, aList->mCount - 1, "DELETE" ) == STL_TRUE ) ) )
        {
            sInHint = STL_TRUE;
            continue;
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

stlStatus ztqSqlParseIt( stlChar       * aText,
                         stlRegionMem  * aRegionMem,
                         ztqSqlTree   ** aSqlTree,
                         stlErrorStack * aErrorStack )
{
    ztqSqlParseContext sContext;
    ztqSqlScanner      sScanner;
    ztqSqlAllocPair    sAllocator;
    ztqSqlTokenList    sList;
    void             * sAddr = NULL;
    stlInt32           sStmtType = 0;
    stlInt32           sObjectType = ZTQ_OBJECT_NONE;
    stlChar          * sName = NULL;
    stlInt32           sBad = 0;
    stlInt32           sResult;

    *aSqlTree = NULL;
    ztqSqlInitParseContext( &sContext, &sScanner, &sAllocator, aText, aRegionMem, aErrorStack );

    sList.mCount = 0;
    sList.mCapacity = 64;
    STL_TRY( stlAllocRegionMem( aRegionMem, STL_SIZEOF( ztqSqlToken ) * sList.mCapacity, &sAddr, aErrorStack )
             == STL_SUCCESS );
    sList.mTokens = (ztqSqlToken *)sAddr;

    sResult = ztqSqlReadTokens( &sContext, &sList );
    STL_TRY_THROW( sResult == ZTQ_SQL_OK, RAMP_ERR_SYNTAX );

    /* the statement may end with ";" */
    if( ( sList.mCount > 0 ) && ( sList.mTokens[sList.mCount - 1].mCode == ZTQ_TOKEN_SEMICOLON ) )
    {
        sList.mCount--;
    }
    if( sList.mCount == 0 )
    {
        *aSqlTree = ZTQ_SQL_TREE_NOTHING;
        return STL_SUCCESS;
    }

    sResult = ztqClassifyStatement( &sList, &sStmtType, &sObjectType, &sName, &sBad );
    if( sResult == ZTQ_SQL_OK )
    {
        sResult = ztqCheckRejectedForms( &sList, sStmtType, &sBad );
    }
    if( sResult == ZTQ_SQL_NOT_SUPPORTED )
    {
        ztqSqlMarkToken( &sContext, &sList, sBad, STL_TRUE );
        STL_THROW( RAMP_ERR_NOT_SUPPORTED );
    }
    if( sResult == ZTQ_SQL_SYNTAX_ERROR )
    {
        ztqSqlMarkToken( &sContext, &sList, sBad, STL_FALSE );
        STL_THROW( RAMP_ERR_SYNTAX );
    }

    sResult = ztqCollectHostVariables( &sContext, &sList );
    STL_TRY_THROW( ( sResult == ZTQ_SQL_OK ) && ( sContext.mErrorStatus == 0 ), RAMP_ERR_SYNTAX );

    *aSqlTree = ztqMakeBypassSqlTree( &sContext, sStmtType, sObjectType, sName );
    STL_TRY_THROW( *aSqlTree != NULL, RAMP_ERR_SYNTAX );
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
