/*
 * zliSqlText.cpp: the driver's one reading of an SQL text, the dialect's
 * tokens as far as the driver needs them: comments ("--" and "//" to the
 * end of the line, "/" "*" ... "*" "/"), string literals with doubled
 * quotes, quoted names, numbers, words, "?" and host-variable references.
 * The parameter count of an ExecDirect text and the test whether a text
 * may run again after a failover both read it.
 */
#include <zlDef.h>
#include <zli.h>

/* A byte of a word after its first; any byte of a multibyte character counts. */
static stlBool zliIsWordByte( stlChar aChar )
{
    return ( ( stlIsAsciiAlnum( aChar ) == STL_TRUE ) || ( aChar == '_' ) || ( aChar == '$' ) ||
             ( (stlUInt8)aChar >= 0x80 ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool zliIsWordStart( stlChar aChar )
{
    return ( ( stlIsAsciiLetter( aChar ) == STL_TRUE ) || ( aChar == '_' ) || ( (stlUInt8)aChar >= 0x80 ) ) ?
        STL_TRUE : STL_FALSE;
}

/* Where the comment at aPos ends, or aPos when none starts there (an unclosed one is no comment). */
static const stlChar * zliSkipComment( const stlChar * aPos )
{
    const stlChar * sPos = aPos;

    if( ( ( sPos[0] == '-' ) && ( sPos[1] == '-' ) ) || ( ( sPos[0] == '/' ) && ( sPos[1] == '/' ) ) )
    {
        while( ( *sPos != '\0' ) && ( *sPos != '\n' ) )
        {
            sPos++;
        }
        return sPos;
    }
    /* an optimizer hint's content is tokens */
    if( ( sPos[0] == '/' ) && ( sPos[1] == '*' ) && ( sPos[2] != '+' ) )
    {
        for( sPos += 2; *sPos != '\0'; sPos++ )
        {
            if( ( sPos[0] == '*' ) && ( sPos[1] == '/' ) )
            {
                return sPos + 2;
            }
        }
    }
    return aPos;
}

/* The end of a complete literal or quoted name opened at aPos, or NULL when it does not close. */
static const stlChar * zliSkipQuoted( const stlChar * aPos )
{
    stlChar         sQuote = *aPos;
    const stlChar * sPos;

    for( sPos = aPos + 1; *sPos != '\0'; sPos++ )
    {
        if( *sPos == sQuote )
        {
            /* a literal's doubled quote stands for itself; a quoted name has no escape */
            if( ( sQuote == '\'' ) && ( sPos[1] == '\'' ) )
            {
                sPos++;
                continue;
            }
            return sPos + 1;
        }
    }
    return NULL;
}

const stlChar * zliScanToken( const stlChar * aPos, zliToken * aToken )
{
    const stlChar * sPos = aPos;
    const stlChar * sEnd;

    while( *sPos != '\0' )
    {
        if( stlIsAsciiBlank( *sPos ) == STL_TRUE )
        {
            sPos++;
            continue;
        }
        sEnd = zliSkipComment( sPos );
        if( sEnd == sPos )
        {
            break;
        }
        sPos = sEnd;
    }

    aToken->mStart = sPos;
    sEnd = sPos + 1;
    if( *sPos == '\0' )
    {
        aToken->mKind = ZLI_TOKEN_END;
        sEnd = sPos;
    }
    else if( ( *sPos == '\'' ) || ( *sPos == '"' ) )
    {
        sEnd = zliSkipQuoted( sPos );
        /* a quote that opens nothing complete is a token of its own */
        aToken->mKind = ( sEnd == NULL ) ? ZLI_TOKEN_OTHER : ( *sPos == '"' ) ? ZLI_TOKEN_NAME : ZLI_TOKEN_STRING;
        sEnd = ( sEnd == NULL ) ? sPos + 1 : sEnd;
    }
    else if( zliIsWordStart( *sPos ) == STL_TRUE )
    {
        aToken->mKind = ZLI_TOKEN_WORD;
        while( zliIsWordByte( *sEnd ) == STL_TRUE )
        {
            sEnd++;
        }
    }
    else if( ( stlIsAsciiDigit( *sPos ) == STL_TRUE ) ||
             ( ( *sPos == '.' ) && ( stlIsAsciiDigit( sPos[1] ) == STL_TRUE ) ) )
    {
        aToken->mKind = ZLI_TOKEN_NUMBER;
        while( ( stlIsAsciiDigit( *sEnd ) == STL_TRUE ) || ( ( *sEnd == '.' ) && ( sEnd[1] != '.' ) ) )
        {
            sEnd++;
        }
    }
    else if( ( sPos[0] == ':' ) && ( sPos[1] == '=' ) )
    {
        aToken->mKind = ZLI_TOKEN_OTHER;
        sEnd = sPos + 2;
    }
    else if( *sPos == ':' )
    {
        aToken->mKind = ZLI_TOKEN_COLON;
    }
    else if( *sPos == '?' )
    {
        aToken->mKind = ZLI_TOKEN_MARKER;
    }
    else
    {
        aToken->mKind = ZLI_TOKEN_OTHER;
    }
    aToken->mLength = sEnd - sPos;

    return sEnd;
}

static stlBool zliIsWord( const zliToken * aToken, const stlChar * aWord )
{
    stlInt64 sLength = stlStrlen( aWord );

    return ( ( aToken->mKind == ZLI_TOKEN_WORD ) && ( aToken->mLength == sLength ) &&
             ( stlStrncasecmp( aToken->mStart, aWord, sLength ) == 0 ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * A host variable is ":" and the one token after it (white space and
 * comments may stand between), a name, a quoted name or a number.  A
 * second one right after it, with or without INDICATOR, is its indicator:
 * the pair is one parameter.
 */
stlInt32 zliCountMarkers( const stlChar * aSql )
{
    const stlChar * sPos = aSql;
    const stlChar * sNext;
    zliToken        sToken;
    zliToken        sName;
    stlInt32        sCount = 0;
    /* the token before was a host variable that may still take its indicator */
    stlBool         sAfterVariable = STL_FALSE;
    /* INDICATOR followed such a variable */
    stlBool         sAfterIndicator = STL_FALSE;

    if( aSql == NULL )
    {
        return 0;
    }

    sPos = zliScanToken( sPos, &sToken );
    while( sToken.mKind != ZLI_TOKEN_END )
    {
        if( sToken.mKind == ZLI_TOKEN_COLON )
        {
            sNext = zliScanToken( sPos, &sName );
            if( ( sName.mKind == ZLI_TOKEN_WORD ) || ( sName.mKind == ZLI_TOKEN_NAME ) ||
                ( sName.mKind == ZLI_TOKEN_NUMBER ) )
            {
                if( sAfterVariable == STL_TRUE )
                {
                    /* an indicator: it belongs to the variable before it */
                    sAfterVariable = STL_FALSE;
                }
                else
                {
                    sCount++;
                    sAfterVariable = STL_TRUE;
                }
                sAfterIndicator = STL_FALSE;
                sPos = zliScanToken( sNext, &sToken );
                continue;
            }
            /* a lone colon: the token after it is read for itself */
            sAfterVariable = STL_FALSE;
            sAfterIndicator = STL_FALSE;
            sPos = zliScanToken( sPos, &sToken );
            continue;
        }

        if( ( sAfterVariable == STL_TRUE ) && ( sAfterIndicator == STL_FALSE ) &&
            ( zliIsWord( &sToken, "INDICATOR" ) == STL_TRUE ) )
        {
            sAfterIndicator = STL_TRUE;
        }
        else
        {
            if( sToken.mKind == ZLI_TOKEN_MARKER )
            {
                sCount++;
            }
            sAfterVariable = STL_FALSE;
            sAfterIndicator = STL_FALSE;
        }
        sPos = zliScanToken( sPos, &sToken );
    }

    return sCount;
}

/* Whether the first word of a text, comments and opening parentheses passed over, is SELECT. */
stlBool zliIsSelectText( const stlChar * aSql )
{
    const stlChar * sPos = aSql;
    zliToken        sToken;

    if( aSql == NULL )
    {
        return STL_FALSE;
    }

    do
    {
        sPos = zliScanToken( sPos, &sToken );
    } while( ( sToken.mKind == ZLI_TOKEN_OTHER ) && ( sToken.mLength == 1 ) && ( sToken.mStart[0] == '(' ) );

    return zliIsWord( &sToken, "SELECT" );
}
