/*
 * zliSqlText.cpp: the driver's one reading of an SQL text, cut as the
 * dialect's scanner cuts it: at each place the longest text that a rule
 * matches, the earlier rule on a tie.  Only what decides where a parameter
 * stands is told apart (comments, the optimizer-hint brackets, literals,
 * quoted names, numbers, words, "?", ":", ":=" and the trigraphs); any
 * other byte is a token of its own.  The parameter count of an ExecDirect
 * text and the test whether a text may run again after a failover both
 * read it.
 *
 * A reading is linear in its text, whatever the text: a literal or a
 * quoted name is taken up to the quote that closes it, and one that
 * nothing closes has no quote of its kind after it, so its search runs
 * once; a comment's end is the one search that an open comment repeats at
 * every "/" "*" after it, and the reader keeps where none follows.
 *
 * Three readers must find the same parameters in a text: this one, the
 * test peer's (test/peer/peerlib/sqltext.py) and velsql's scanner and
 * classifier (ztqSqlScanner.cpp, ztqSqlParser.cpp).  The texts they are
 * held to are in test/sqltext/parameter_counts.txt.
 */
#include <zlDef.h>
#include <zli.h>

/* The best rule found at one place. */
typedef struct zliMatch
{
    stlInt64     mLength;   /* text the rule matched, trailing context included: decides the longest */
    stlInt64     mTaken;    /* text the token takes */
    stlInt32     mRule;     /* rank in the scanner's table: the earlier wins a tie */
    stlBool      mSkipped;  /* white space or a comment: no token */
    zliTokenKind mKind;
} zliMatch;

/* The rules of a fixed text; "_" alone is no word to the scanner but names a host variable as one does. */
static const struct
{
    const stlChar * mText;
    stlInt64        mLength;
    stlInt32        mRule;
    zliTokenKind    mKind;
} gZliFixedRules[] = {
    { "..",  2, 1,  ZLI_TOKEN_OTHER },
    { "/*+", 3, 2,  ZLI_TOKEN_HINT_START },
    { "*/",  2, 3,  ZLI_TOKEN_HINT_END },
    { "?" "?(", 3, 24, ZLI_TOKEN_OTHER },
    { "?" "?)", 3, 25, ZLI_TOKEN_OTHER },
    { ":",   1, 26, ZLI_TOKEN_COLON },
    { "_",   1, 28, ZLI_TOKEN_WORD },
    { "?",   1, 29, ZLI_TOKEN_MARKER },
    { ":=",  2, 46, ZLI_TOKEN_OTHER },
};

#define ZLI_RULE_LINE_COMMENT   4
#define ZLI_RULE_BLOCK_COMMENT  6
#define ZLI_RULE_WHITE_SPACE    47
#define ZLI_RULE_APPROXIMATE    48
#define ZLI_RULE_RANGE_DIGITS   49
#define ZLI_RULE_EXACT          50
#define ZLI_RULE_INTEGER        51
#define ZLI_RULE_WORD           52
#define ZLI_RULE_STRING         53
#define ZLI_RULE_QUOTED_NAME    54
#define ZLI_RULE_HEX_STRING     55
#define ZLI_RULE_ANY_BYTE       56

static void zliOffer( zliMatch * aBest, stlInt32 aRule, stlInt64 aLength, zliTokenKind aKind, stlBool aSkipped )
{
    if( ( aLength > aBest->mLength ) || ( ( aLength == aBest->mLength ) && ( aLength > 0 ) && ( aRule < aBest->mRule ) ) )
    {
        aBest->mLength = aLength;
        aBest->mTaken = aLength;
        aBest->mRule = aRule;
        aBest->mSkipped = aSkipped;
        aBest->mKind = aKind;
    }
}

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

/* Numbers: an approximate one, digits before "..", an exact one, an integer. */
static void zliMatchNumber( const stlChar * aText, zliMatch * aBest )
{
    dtlNumberLiteralForms sForms;

    dtlGetNumberLiteralForms( aText, &sForms );
    if( sForms.mApproximate > 0 )
    {
        zliOffer( aBest, ZLI_RULE_APPROXIMATE, sForms.mApproximate, ZLI_TOKEN_NUMBER, STL_FALSE );
    }
    /* digits followed by "..": the digits alone, the ".." is read again */
    if( sForms.mBeforeRange == STL_TRUE )
    {
        zliOffer( aBest, ZLI_RULE_RANGE_DIGITS, sForms.mInteger + 2, ZLI_TOKEN_NUMBER, STL_FALSE );
        if( aBest->mRule == ZLI_RULE_RANGE_DIGITS )
        {
            aBest->mTaken = sForms.mInteger;
        }
    }
    if( sForms.mExact > 0 )
    {
        zliOffer( aBest, ZLI_RULE_EXACT, sForms.mExact, ZLI_TOKEN_NUMBER, STL_FALSE );
    }
    if( sForms.mInteger > 0 )
    {
        zliOffer( aBest, ZLI_RULE_INTEGER, sForms.mInteger, ZLI_TOKEN_NUMBER, STL_FALSE );
    }
}

/*
 * The longest complete literal opened at aText, 0 for none: every quote may
 * close it, and a doubled one may also stand for itself, so a literal that
 * ends in a doubled quote with no quote after it closes at that pair's first.
 */
static stlInt64 zliMatchString( const stlChar * aText )
{
    stlInt64 sPos;
    stlInt64 sLongest = 0;

    for( sPos = 1; aText[sPos] != '\0'; sPos++ )
    {
        if( aText[sPos] == '\'' )
        {
            sLongest = sPos + 1;
            if( aText[sPos + 1] != '\'' )
            {
                break;
            }
            sPos++;
        }
    }
    return sLongest;
}

/* X'' or X' with an even number of hexadecimal digits, white space among them, then "'"; 0 for none. */
static stlInt64 zliMatchHexString( const stlChar * aText )
{
    stlInt64 sPos;
    stlInt64 sDigits = 0;

    if( ( ( aText[0] != 'X' ) && ( aText[0] != 'x' ) ) || ( aText[1] != '\'' ) )
    {
        return 0;
    }
    for( sPos = 2; aText[sPos] != '\''; sPos++ )
    {
        if( stlIsAsciiXDigit( aText[sPos] ) == STL_TRUE )
        {
            sDigits++;
        }
        else if( stlIsAsciiBlank( aText[sPos] ) == STL_FALSE )
        {
            return 0;
        }
    }
    return ( ( ( sDigits % 2 ) == 0 ) && ( ( sDigits > 0 ) || ( sPos == 2 ) ) ) ? sPos + 1 : 0;
}

/*
 * The first comment end at or after aFrom, NULL for none.  Where none
 * follows one place, none follows any later place either: so the rest of
 * the text is searched once however many comments open there.
 */
static const stlChar * zliFindCommentEnd( zliReader * aReader, const stlChar * aFrom )
{
    const stlChar * sEnd;

    if( ( aReader->mNoCommentEnd != NULL ) && ( aFrom >= aReader->mNoCommentEnd ) )
    {
        return NULL;
    }
    sEnd = stlStrstr( aFrom, "*/" );
    if( sEnd == NULL )
    {
        aReader->mNoCommentEnd = aFrom;
    }
    return sEnd;
}

/* The best rule at aText, which is not at the end of the text. */
static void zliMatchAt( zliReader * aReader, const stlChar * aText, zliMatch * aBest )
{
    const stlChar * sEnd;
    stlInt64        sLength;
    stlInt32        i;

    aBest->mLength = 0;
    aBest->mTaken = 0;
    aBest->mRule = ZLI_RULE_ANY_BYTE + 1;
    aBest->mSkipped = STL_FALSE;
    aBest->mKind = ZLI_TOKEN_OTHER;

    /* the commonest places, where one rule alone can match: a word not led by X, and white space */
    if( ( ( stlIsAsciiLetter( aText[0] ) == STL_TRUE ) && ( aText[0] != 'X' ) && ( aText[0] != 'x' ) ) ||
        ( (stlUInt8)aText[0] >= 0x80 ) )
    {
        for( sLength = 1; zliIsWordByte( aText[sLength] ) == STL_TRUE; sLength++ )
        {
        }
        zliOffer( aBest, ZLI_RULE_WORD, sLength, ZLI_TOKEN_WORD, STL_FALSE );
        return;
    }
    if( stlIsAsciiBlank( aText[0] ) == STL_TRUE )
    {
        for( sLength = 1; stlIsAsciiBlank( aText[sLength] ) == STL_TRUE; sLength++ )
        {
        }
        zliOffer( aBest, ZLI_RULE_WHITE_SPACE, sLength, ZLI_TOKEN_OTHER, STL_TRUE );
        return;
    }

    /* the rules that cannot start with this byte are not tried: each test below begins with it */
    for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZliFixedRules ); i++ )
    {
        if( ( aText[0] == gZliFixedRules[i].mText[0] ) &&
            ( stlStrncmp( aText, gZliFixedRules[i].mText, gZliFixedRules[i].mLength ) == 0 ) )
        {
            zliOffer( aBest, gZliFixedRules[i].mRule, gZliFixedRules[i].mLength, gZliFixedRules[i].mKind,
                      STL_FALSE );
        }
    }

    /* "--" and "//" to the end of the line; "/" "*" not followed by "+" to the first "*" "/" */
    if( ( ( aText[0] == '-' ) && ( aText[1] == '-' ) ) || ( ( aText[0] == '/' ) && ( aText[1] == '/' ) ) )
    {
        sEnd = stlStrchr( aText, '\n' );
        zliOffer( aBest, ZLI_RULE_LINE_COMMENT, ( sEnd != NULL ) ? ( sEnd - aText ) : stlStrlen( aText ),
                  ZLI_TOKEN_OTHER, STL_TRUE );
    }
    if( ( aText[0] == '/' ) && ( aText[1] == '*' ) && ( aText[2] != '+' ) )
    {
        sEnd = zliFindCommentEnd( aReader, aText + 2 );
        if( sEnd != NULL )
        {
            zliOffer( aBest, ZLI_RULE_BLOCK_COMMENT, sEnd + 2 - aText, ZLI_TOKEN_OTHER, STL_TRUE );
        }
    }

    if( stlIsAsciiBlank( aText[0] ) == STL_TRUE )
    {
        for( sLength = 1; stlIsAsciiBlank( aText[sLength] ) == STL_TRUE; sLength++ )
        {
        }
        zliOffer( aBest, ZLI_RULE_WHITE_SPACE, sLength, ZLI_TOKEN_OTHER, STL_TRUE );
    }

    if( ( stlIsAsciiDigit( aText[0] ) == STL_TRUE ) || ( aText[0] == '.' ) )
    {
        zliMatchNumber( aText, aBest );
    }

    if( zliIsWordStart( aText[0] ) == STL_TRUE )
    {
        for( sLength = 1; zliIsWordByte( aText[sLength] ) == STL_TRUE; sLength++ )
        {
        }
        zliOffer( aBest, ZLI_RULE_WORD, sLength, ZLI_TOKEN_WORD, STL_FALSE );
    }

    if( aText[0] == '\'' )
    {
        zliOffer( aBest, ZLI_RULE_STRING, zliMatchString( aText ), ZLI_TOKEN_STRING, STL_FALSE );
    }
    if( aText[0] == '"' )
    {
        /* no escape: the next double quote closes the name */
        sEnd = stlStrchr( aText + 1, '"' );
        zliOffer( aBest, ZLI_RULE_QUOTED_NAME, ( sEnd != NULL ) ? ( sEnd + 1 - aText ) : 0, ZLI_TOKEN_NAME,
                  STL_FALSE );
    }
    if( ( aText[0] == 'X' ) || ( aText[0] == 'x' ) )
    {
        zliOffer( aBest, ZLI_RULE_HEX_STRING, zliMatchHexString( aText ), ZLI_TOKEN_STRING, STL_FALSE );
    }

    /* any other byte, a quote that opens nothing complete among them */
    zliOffer( aBest, ZLI_RULE_ANY_BYTE, 1, ZLI_TOKEN_OTHER, STL_FALSE );
}

void zliStartReading( zliReader * aReader, const stlChar * aText )
{
    aReader->mPos = aText;
    aReader->mNoCommentEnd = NULL;
}

void zliScanToken( zliReader * aReader, zliToken * aToken )
{
    const stlChar * sPos = aReader->mPos;
    zliMatch        sMatch;

    while( *sPos != '\0' )
    {
        zliMatchAt( aReader, sPos, &sMatch );
        if( sMatch.mSkipped == STL_FALSE )
        {
            aToken->mKind = sMatch.mKind;
            aToken->mStart = sPos;
            aToken->mLength = sMatch.mTaken;
            aReader->mPos = sPos + sMatch.mTaken;
            return;
        }
        sPos += sMatch.mTaken;
    }

    aToken->mKind = ZLI_TOKEN_END;
    aToken->mStart = sPos;
    aToken->mLength = 0;
    aReader->mPos = sPos;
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
 * the pair is one parameter.  An optimizer hint holds no parameter: its
 * content is read as tokens (a literal or a comment there may hold the
 * "*" "/" that does not end it) and passed over up to its end, or to the
 * end of the text when it has none.
 */
stlInt32 zliCountMarkers( const stlChar * aSql )
{
    zliReader       sReader;
    zliToken        sToken;
    zliToken        sName;
    stlInt32        sCount = 0;
    /* the token before was a host variable that may still take its indicator */
    stlBool         sAfterVariable = STL_FALSE;
    /* INDICATOR followed such a variable */
    stlBool         sAfterIndicator = STL_FALSE;
    /* between a hint's start and its end */
    stlBool         sInHint = STL_FALSE;

    if( aSql == NULL )
    {
        return 0;
    }

    zliStartReading( &sReader, aSql );
    zliScanToken( &sReader, &sToken );
    while( sToken.mKind != ZLI_TOKEN_END )
    {
        if( ( sToken.mKind == ZLI_TOKEN_HINT_START ) || ( sToken.mKind == ZLI_TOKEN_HINT_END ) )
        {
            sInHint = ( sToken.mKind == ZLI_TOKEN_HINT_START ) ? STL_TRUE : STL_FALSE;
            sAfterVariable = STL_FALSE;
            sAfterIndicator = STL_FALSE;
            zliScanToken( &sReader, &sToken );
            continue;
        }
        if( sInHint == STL_TRUE )
        {
            zliScanToken( &sReader, &sToken );
            continue;
        }

        if( sToken.mKind == ZLI_TOKEN_COLON )
        {
            zliScanToken( &sReader, &sName );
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
                zliScanToken( &sReader, &sToken );
                continue;
            }
            /* a lone colon: the token after it is read for itself */
            sAfterVariable = STL_FALSE;
            sAfterIndicator = STL_FALSE;
            sToken = sName;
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
        zliScanToken( &sReader, &sToken );
    }

    return sCount;
}

/*
 * The first token of a text, comments, optimizer hints and opening
 * parentheses passed over; STL_FALSE for no text.  A hint's content is
 * read as tokens up to its end, as zliCountMarkers reads it.
 */
static stlBool zliFirstToken( const stlChar * aSql, zliToken * aToken )
{
    zliReader sReader;
    stlBool   sInHint = STL_FALSE;

    if( aSql == NULL )
    {
        return STL_FALSE;
    }

    zliStartReading( &sReader, aSql );
    while( STL_TRUE )
    {
        zliScanToken( &sReader, aToken );
        if( aToken->mKind == ZLI_TOKEN_END )
        {
            break;
        }
        if( ( aToken->mKind == ZLI_TOKEN_HINT_START ) || ( aToken->mKind == ZLI_TOKEN_HINT_END ) )
        {
            sInHint = ( aToken->mKind == ZLI_TOKEN_HINT_START ) ? STL_TRUE : STL_FALSE;
            continue;
        }
        if( ( sInHint == STL_TRUE ) ||
            ( ( aToken->mKind == ZLI_TOKEN_OTHER ) && ( aToken->mLength == 1 ) && ( aToken->mStart[0] == '(' ) ) )
        {
            continue;
        }
        break;
    }

    return STL_TRUE;
}

/* Whether the first word of a text, comments and opening parentheses passed over, is SELECT. */
stlBool zliIsSelectText( const stlChar * aSql )
{
    zliToken sToken;

    return ( zliFirstToken( aSql, &sToken ) == STL_TRUE ) ? zliIsWord( &sToken, "SELECT" ) : STL_FALSE;
}

/*
 * The first words of statements whose work waits for the transaction's
 * commit: queries, data changes, the DDL the tool follows with a COMMIT of
 * its own, and a savepoint or its release, which commit nothing.  Any
 * other (COMMIT itself, a block or a call that may commit inside) may
 * commit by itself, and so may a text that goes on after a ";" with a
 * statement of its own.
 */
static const stlChar * const gZliWordsLeftToCommit[] =
{
    "SELECT", "WITH", "INSERT", "UPDATE", "DELETE", "MERGE", "CREATE", "ALTER", "DROP", "SAVEPOINT", "RELEASE"
};

/* Whether nothing but ";" follows the first ";" of a text outside its literals and comments. */
static stlBool zliIsOneStatement( const stlChar * aSql )
{
    zliReader sReader;
    zliToken  sToken;
    stlBool   sEnded = STL_FALSE;

    zliStartReading( &sReader, aSql );
    do
    {
        zliScanToken( &sReader, &sToken );
        if( ( sToken.mKind == ZLI_TOKEN_OTHER ) && ( sToken.mLength == 1 ) && ( sToken.mStart[0] == ';' ) )
        {
            sEnded = STL_TRUE;
        }
        else if( ( sEnded == STL_TRUE ) && ( sToken.mKind != ZLI_TOKEN_END ) )
        {
            return STL_FALSE;
        }
    } while( sToken.mKind != ZLI_TOKEN_END );

    return STL_TRUE;
}

stlBool zliIsLeftToCommitText( const stlChar * aSql )
{
    zliToken sToken;

    if( zliFirstToken( aSql, &sToken ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    for( stlInt32 i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZliWordsLeftToCommit ); i++ )
    {
        if( zliIsWord( &sToken, gZliWordsLeftToCommit[i] ) == STL_TRUE )
        {
            return zliIsOneStatement( sToken.mStart );
        }
    }
    return STL_FALSE;
}
