/*
 * ztqSqlScanner.cpp: cuts one SQL statement into tokens for the classifier.
 *
 * At each position the longest text that a rule matches is taken; of two
 * rules that match the same length the earlier one wins.  The rules in
 * priority order: "..", hint brackets, comments, the one- and two-character
 * operators, white space, numbers, words, strings, quoted identifiers,
 * hexadecimal strings, any other byte, then the multi-word tokens (which win
 * over a word only by being longer).
 *
 * The host variables the classifier finds in these tokens must be the
 * parameters that the driver's reader (zliSqlText.cpp) and the test peer's
 * (test/peer/peerlib/sqltext.py) count in the same text;
 * test/sqltext/parameter_counts.txt holds the texts the three are held to.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqSqlParser.h>
#include <ztqRecognize.h>

/* --------------------------------------------------------------- keywords */

const ztqKeyWord * ztqSqlScanKeyWordLookup( const stlChar * aWord )
{
    stlInt32 sLow = 0;
    stlInt32 sHigh = ztqSqlKeyWordCount - 1;
    stlInt32 sMiddle;
    stlInt32 sCompare;

    if( stlStrlen( aWord ) > ZTQ_SQL_MAX_KEYWORD_LOOKUP )
    {
        return NULL;
    }

    while( sLow <= sHigh )
    {
        sMiddle = ( sLow + sHigh ) / 2;
        sCompare = stlStrcmp( ztqSqlKeyWordList[sMiddle].mKeyWord, aWord );
        if( sCompare == 0 )
        {
            return &ztqSqlKeyWordList[sMiddle];
        }
        if( sCompare < 0 )
        {
            sLow = sMiddle + 1;
        }
        else
        {
            sHigh = sMiddle - 1;
        }
    }
    return NULL;
}

/* ----------------------------------------------------------- char classes */

/* Identifiers: ASCII letters, '_' and every byte of a multibyte character. */
static inline stlBool ztqIsWordStart( stlUInt8 aChar )
{
    return ( ( stlIsAsciiLetter( aChar ) == STL_TRUE ) || ( aChar == '_' ) || ( aChar >= 0x80 ) ) ?
        STL_TRUE : STL_FALSE;
}

static inline stlBool ztqIsWordPart( stlUInt8 aChar )
{
    return ( ( ztqIsWordStart( aChar ) == STL_TRUE ) || ( stlIsAsciiDigit( aChar ) == STL_TRUE ) ||
             ( aChar == '$' ) ) ? STL_TRUE : STL_FALSE;
}

/* ------------------------------------------------------------- the matches */

/* A candidate match: its length, its token code (0 for skipped text) and its rule. */
typedef struct ztqSqlMatch
{
    stlInt32 mLength;
    stlInt32 mToken;
    stlInt32 mRule;
    stlInt32 mValueLength;   /* bytes of the value (trailing context excluded) */
} ztqSqlMatch;

#define ZTQ_SQL_SKIP  ( -1 )

static void ztqSqlOffer( ztqSqlMatch * aBest, stlInt32 aRule, stlInt32 aLength, stlInt32 aToken )
{
    if( ( aLength > aBest->mLength ) ||
        ( ( aLength == aBest->mLength ) && ( aLength > 0 ) && ( aRule < aBest->mRule ) ) )
    {
        aBest->mLength = aLength;
        aBest->mToken = aToken;
        aBest->mRule = aRule;
        aBest->mValueLength = aLength;
    }
}

/* A keyword of a multi-word token at aText, in either case, followed by nothing in particular. */
static stlInt32 ztqSqlMatchWord( const stlChar * aText, const stlChar * aWord )
{
    stlInt32 i;

    for( i = 0; aWord[i] != '\0'; i++ )
    {
        if( stlToupper( (stlUInt8)aText[i] ) != aWord[i] )
        {
            return 0;
        }
    }
    return i;
}

static stlInt32 ztqSqlMatchSpace( const stlChar * aText )
{
    stlInt32 i = 0;

    while( stlIsAsciiBlank( aText[i] ) == STL_TRUE )
    {
        i++;
    }
    return i;
}

/* Words separated by white space (at least one character between two words). */
static stlInt32 ztqSqlMatchPhrase( const stlChar * aText, const stlChar * const * aWords, stlInt32 aCount )
{
    stlInt32 sLength = 0;
    stlInt32 sPart;
    stlInt32 i;

    for( i = 0; i < aCount; i++ )
    {
        if( i > 0 )
        {
            sPart = ztqSqlMatchSpace( aText + sLength );
            if( sPart == 0 )
            {
                return 0;
            }
            sLength += sPart;
        }
        sPart = ztqSqlMatchWord( aText + sLength, aWords[i] );
        if( sPart == 0 )
        {
            return 0;
        }
        sLength += sPart;
    }
    return sLength;
}

/* Numbers: rules 48 to 51. */
static void ztqSqlMatchNumber( const stlChar * aText, ztqSqlMatch * aBest )
{
    dtlNumberLiteralForms sForms;

    dtlGetNumberLiteralForms( aText, &sForms );
    if( sForms.mApproximate > 0 )
    {
        ztqSqlOffer( aBest, 48, (stlInt32)sForms.mApproximate, ZTQ_TOKEN_APPROX_NUMERIC );
    }
    /* digits followed by "..": the digits alone, the ".." is scanned again */
    if( sForms.mBeforeRange == STL_TRUE )
    {
        ztqSqlOffer( aBest, 49, (stlInt32)sForms.mInteger + 2, ZTQ_TOKEN_INTEGER );
        if( aBest->mRule == 49 )
        {
            aBest->mValueLength = (stlInt32)sForms.mInteger;
        }
    }
    if( sForms.mExact > 0 )
    {
        ztqSqlOffer( aBest, 50, (stlInt32)sForms.mExact, ZTQ_TOKEN_EXACT_NUMERIC );
    }
    if( sForms.mInteger > 0 )
    {
        ztqSqlOffer( aBest, 51, (stlInt32)sForms.mInteger, ZTQ_TOKEN_INTEGER );
    }
}

/* Hexadecimal string: X'', or an even number of hex digits with white space among them. */
static stlInt32 ztqSqlMatchHexString( const stlChar * aText )
{
    stlInt32 sPos = 2;
    stlInt32 sDigits = 0;

    if( ( ( aText[0] != 'X' ) && ( aText[0] != 'x' ) ) || ( aText[1] != '\'' ) )
    {
        return 0;
    }
    while( aText[sPos] != '\'' )
    {
        if( stlIsAsciiXDigit( aText[sPos] ) == STL_TRUE )
        {
            sDigits++;
        }
        else if( stlIsAsciiBlank( aText[sPos] ) == STL_FALSE )
        {
            return 0;
        }
        sPos++;
    }
    if( ( sDigits % 2 ) != 0 )
    {
        return 0;
    }
    if( ( sDigits == 0 ) && ( sPos > 2 ) )
    {
        return 0;
    }
    return sPos + 1;
}

/*
 * The first "*\/" in aText, or NULL.  A search that stops where it finds
 * one: a text of many comments is read once, not once per comment.
 */
const stlChar * ztqSqlFindCommentEnd( const stlChar * aText )
{
    for( ; aText[0] != '\0'; aText++ )
    {
        if( ( aText[0] == '*' ) && ( aText[1] == '/' ) )
        {
            return aText;
        }
    }
    return NULL;
}

/* Per byte: no comment, hint bracket, string, quoted name or ";" begins with it (NUL ends the text). */
static constexpr struct ztqSqlPlainBytes
{
    stlBool mPlain[256];

    constexpr ztqSqlPlainBytes() : mPlain()
    {
        for( stlInt32 i = 0; i < 256; i++ )
        {
            mPlain[i] = ( ( i != 0 ) && ( i != '\'' ) && ( i != '"' ) && ( i != '-' ) && ( i != '/' ) &&
                          ( i != '*' ) && ( i != ';' ) ) ? STL_TRUE : STL_FALSE;
        }
    }
} gZtqSqlPlainBytes;

stlInt64 ztqSqlWordLength( const stlChar * aText )
{
    const stlUInt8 * sText = (const stlUInt8 *)aText;
    stlInt64         i = 1;

    /* X'..' may be a hexadecimal string */
    if( ( ztqIsWordStart( sText[0] ) == STL_FALSE ) || ( ( ( sText[0] | 0x20 ) == 'x' ) && ( sText[1] == '\'' ) ) )
    {
        return 0;
    }
    while( ztqIsWordPart( sText[i] ) == STL_TRUE )
    {
        i++;
    }
    return i;
}

stlInt64 ztqSqlWordPartLength( const stlChar * aText )
{
    const stlUInt8 * sText = (const stlUInt8 *)aText;
    stlInt64         i = 0;

    while( ztqIsWordPart( sText[i] ) == STL_TRUE )
    {
        i++;
    }
    return i;
}

stlInt64 ztqSqlReadNulBytes( stlChar * aText, stlInt64 aLength, stlChar aBefore, stlBool aLineGoesOn )
{
    stlInt64 sKept = 0;
    stlInt64 i     = 0;
    stlBool  sAfterWord;
    stlBool  sBeforeWord;

    while( i < aLength )
    {
        if( aText[i] != '\0' )
        {
            aText[sKept++] = aText[i++];
            continue;
        }
        sAfterWord = ztqIsWordPart( (stlUInt8)( ( sKept > 0 ) ? aText[sKept - 1] : aBefore ) );
        while( ( i < aLength ) && ( aText[i] == '\0' ) )
        {
            i++;
        }
        sBeforeWord = ( i < aLength ) ? ztqIsWordPart( (stlUInt8)aText[i] ) : aLineGoesOn;
        if( ( sAfterWord == STL_FALSE ) || ( sBeforeWord == STL_FALSE ) )
        {
            aText[sKept++] = ' ';
        }
    }
    aText[sKept] = '\0';

    return sKept;
}

stlInt64 ztqSqlPlainLength( const stlChar * aText )
{
    const stlUInt8 * sText = (const stlUInt8 *)aText;
    stlInt64         i = 0;

    while( gZtqSqlPlainBytes.mPlain[sText[i]] == STL_TRUE )
    {
        i++;
    }
    return i;
}

/*
 * The rules that may run over many lines: comments (4 to 6), strings (53)
 * and quoted identifiers (54).  The rule that can start at aText, or 0.
 */
static stlInt32 ztqSqlLongRule( const stlChar * aText )
{
    if( aText[0] == '\'' )
    {
        return 53;
    }
    if( aText[0] == '"' )
    {
        return 54;
    }
    if( ( aText[0] == '-' ) && ( aText[1] == '-' ) )
    {
        return 4;
    }
    if( ( aText[0] == '/' ) && ( aText[1] == '/' ) )
    {
        return 5;
    }
    if( ( aText[0] == '/' ) && ( aText[1] == '*' ) && ( aText[2] != '+' ) )
    {
        return 6;
    }
    return 0;
}

static stlInt32 ztqSqlLongRuleToken( stlInt32 aRule )
{
    switch( aRule )
    {
        case 53:
            return ZTQ_TOKEN_STRING;
        case 54:
            return ZTQ_TOKEN_QUOTED_IDENTIFIER;
        default:
            return ZTQ_SQL_SKIP;
    }
}

/*
 * The length of the longest complete match of long rule aRule at aText (0
 * when there is none), and whether more text after the end of aText could
 * make it longer (*aOpen).  The end is looked for from offset aFrom on,
 * which is 0 or what an earlier call on a shorter text gave in *aSearched:
 * a reader of growing text reads each byte of a long comment once.
 */
static stlInt64 ztqSqlLongRuleLength( stlInt32        aRule,
                                      const stlChar * aText,
                                      stlInt64        aFrom,
                                      stlBool       * aOpen,
                                      stlInt64      * aSearched )
{
    const stlChar * sEnd;
    stlInt64        sLength = 0;
    stlInt64        sTextLength;
    stlInt64        i;

    *aOpen = STL_FALSE;
    *aSearched = 0;

    switch( aRule )
    {
        case 4:
        case 5:
            /* to the end of the line, without the line feed */
            sEnd = stlStrchr( aText + STL_MAX( aFrom, 2 ), '\n' );
            if( sEnd != NULL )
            {
                return sEnd - aText;
            }
            sLength = aFrom + stlStrlen( aText + aFrom );
            *aOpen = STL_TRUE;
            *aSearched = sLength;
            return sLength;
        case 6:
            /* to the first "*\/"; an unclosed one is no comment */
            sEnd = ztqSqlFindCommentEnd( aText + STL_MAX( aFrom, 2 ) );
            if( sEnd != NULL )
            {
                return sEnd + 2 - aText;
            }
            /* the text may end between the "*" and the "/" */
            sTextLength = aFrom + stlStrlen( aText + aFrom );
            *aOpen = STL_TRUE;
            *aSearched = STL_MAX( 2, sTextLength - 1 );
            return 0;
        case 54:
            sEnd = stlStrchr( aText + STL_MAX( aFrom, 1 ), '"' );
            if( sEnd != NULL )
            {
                return sEnd + 1 - aText;
            }
            *aOpen = STL_TRUE;
            *aSearched = aFrom + stlStrlen( aText + aFrom );
            return 0;
        default:
            break;
    }

    /*
     * 'string' where '' is one quote: every quote may close it, so a string
     * that ends in a doubled quote with no quote after it closes at the
     * pair's first quote, the longest complete string
     */
    for( i = STL_MAX( aFrom, 1 ); aText[i] != '\0'; i++ )
    {
        if( aText[i] == '\'' )
        {
            sLength = i + 1;
            if( aText[i + 1] != '\'' )
            {
                if( aText[i + 1] == '\0' )
                {
                    /* a quote after it would make the two one quote */
                    *aOpen = STL_TRUE;
                    *aSearched = i;
                }
                return sLength;
            }
            i++;
        }
    }
    *aOpen = STL_TRUE;
    *aSearched = i;
    return sLength;
}

/* Finds the best rule at aText. */
static void ztqSqlMatchAt( const stlChar * aText, ztqSqlMatch * aBest )
{
    static const stlChar * const sWithTimeZone[] = { "WITH", "TIME", "ZONE" };
    static const stlChar * const sWithData[] = { "WITH", "DATA" };
    static const stlChar * const sWithNoData[] = { "WITH", "NO", "DATA" };
    static const stlChar * const sNotDeferrable[] = { "NOT", "DEFERRABLE" };
    static const stlChar * const sNotEnforced[] = { "NOT", "ENFORCED" };
    static const stlChar * const sInReverse[] = { "IN", "REVERSE" };
    static const stlChar * const sIntoDescriptor[] = { "INTO", "DESCRIPTOR" };
    static const stlChar * const sUsingDescriptor[] = { "USING", "DESCRIPTOR" };

    /* Two- and three-character operators, rule number and token. */
    static const struct { const stlChar * mText; stlInt32 mRule; stlInt32 mToken; } sOperators[] =
    {
        { "..",  1,  ZTQ_TOKEN_DOUBLE_PERIOD },
        { "/*+", 2,  ZTQ_TOKEN_HINT_BEGIN },
        { "*/",  3,  ZTQ_TOKEN_HINT_END },
        { "?" "?(", 24, ZTQ_TOKEN_LEFT_TRIGRAPH },
        { "?" "?)", 25, ZTQ_TOKEN_RIGHT_TRIGRAPH },
        { "<>",  35, ZTQ_TOKEN_NOT_EQUALS },
        { "!=",  36, ZTQ_TOKEN_NOT_EQUALS2 },
        { "<=",  37, ZTQ_TOKEN_LESS_EQUALS },
        { ">=",  38, ZTQ_TOKEN_GREATER_EQUALS },
        { "||",  39, ZTQ_TOKEN_CONCAT },
        { "<<",  44, ZTQ_TOKEN_SHIFT_LEFT },
        { ">>",  45, ZTQ_TOKEN_SHIFT_RIGHT },
        { ":=",  46, ZTQ_TOKEN_ASSIGN }
    };
    /* Single characters, rule number and token. */
    static const struct { stlChar mChar; stlInt32 mRule; stlInt32 mToken; } sSingles[] =
    {
        { '+', 7,  ZTQ_TOKEN_PLUS },          { '-', 8,  ZTQ_TOKEN_MINUS },
        { '*', 9,  ZTQ_TOKEN_ASTERISK },      { '/', 10, ZTQ_TOKEN_SOLIDUS },
        { ',', 11, ZTQ_TOKEN_COMMA },         { '.', 12, ZTQ_TOKEN_PERIOD },
        { '\'', 13, ZTQ_TOKEN_QUOTE },        { '"', 14, ZTQ_TOKEN_DOUBLE_QUOTE },
        { '\\', 15, ZTQ_TOKEN_BACKSLASH },    { '%', 16, ZTQ_TOKEN_PERCENT },
        { '&', 17, ZTQ_TOKEN_AMPERSAND },     { '(', 18, ZTQ_TOKEN_LEFT_PAREN },
        { ')', 19, ZTQ_TOKEN_RIGHT_PAREN },   { '[', 20, ZTQ_TOKEN_LEFT_BRACKET },
        { ']', 21, ZTQ_TOKEN_RIGHT_BRACKET }, { '{', 22, ZTQ_TOKEN_LEFT_BRACE },
        { '}', 23, ZTQ_TOKEN_RIGHT_BRACE },   { ':', 26, ZTQ_TOKEN_COLON },
        { ';', 27, ZTQ_TOKEN_SEMICOLON },     { '_', 28, ZTQ_TOKEN_UNDERSCORE },
        { '?', 29, ZTQ_TOKEN_QUESTION_MARK }, { '^', 30, ZTQ_TOKEN_CIRCUMFLEX },
        { '|', 31, ZTQ_TOKEN_VERTICAL_BAR },  { '<', 32, ZTQ_TOKEN_LESS_THAN },
        { '>', 33, ZTQ_TOKEN_GREATER_THAN },  { '=', 34, ZTQ_TOKEN_EQUALS },
        { '$', 40, ZTQ_TOKEN_DOLLAR },        { '#', 41, ZTQ_TOKEN_SHARP },
        { '@', 42, ZTQ_TOKEN_AT }
    };
    const stlUInt8 * sText = (const stlUInt8 *)aText;
    stlInt32         sLength;
    stlInt32         sRule;
    stlBool          sOpen;
    stlInt64         sSearched;
    stlInt32         i;

    aBest->mLength = 0;
    aBest->mToken = 0;
    aBest->mRule = 1000;
    aBest->mValueLength = 0;

    for( i = 0; i < STL_ARRAY_SIZE( sOperators ); i++ )
    {
        /* most tokens begin with no operator's first character: no compare for them */
        if( aText[0] != sOperators[i].mText[0] )
        {
            continue;
        }
        sLength = (stlInt32)stlStrlen( sOperators[i].mText );
        if( stlStrncmp( aText, sOperators[i].mText, sLength ) == 0 )
        {
            ztqSqlOffer( aBest, sOperators[i].mRule, sLength, sOperators[i].mToken );
        }
    }

    /* comments, literals and quoted identifiers */
    sRule = ztqSqlLongRule( aText );
    if( sRule != 0 )
    {
        sLength = (stlInt32)ztqSqlLongRuleLength( sRule, aText, 0, &sOpen, &sSearched );
        if( sLength > 0 )
        {
            ztqSqlOffer( aBest, sRule, sLength, ztqSqlLongRuleToken( sRule ) );
        }
    }

    for( i = 0; i < STL_ARRAY_SIZE( sSingles ); i++ )
    {
        if( aText[0] == sSingles[i].mChar )
        {
            ztqSqlOffer( aBest, sSingles[i].mRule, 1, sSingles[i].mToken );
            break;
        }
    }

    /* "(" "+" ")" with white space anywhere between */
    if( aText[0] == '(' )
    {
        sLength = 1 + ztqSqlMatchSpace( aText + 1 );
        if( aText[sLength] == '+' )
        {
            sLength++;
            sLength += ztqSqlMatchSpace( aText + sLength );
            if( aText[sLength] == ')' )
            {
                ztqSqlOffer( aBest, 43, sLength + 1, ZTQ_TOKEN_OUTER_JOIN );
            }
        }
    }

    sLength = ztqSqlMatchSpace( aText );
    if( sLength > 0 )
    {
        ztqSqlOffer( aBest, 47, sLength, ZTQ_SQL_SKIP );
    }

    if( ( stlIsAsciiDigit( sText[0] ) == STL_TRUE ) || ( sText[0] == '.' ) )
    {
        ztqSqlMatchNumber( aText, aBest );
    }

    if( ztqIsWordStart( sText[0] ) == STL_TRUE )
    {
        sLength = 1;
        while( ztqIsWordPart( sText[sLength] ) == STL_TRUE )
        {
            sLength++;
        }
        ztqSqlOffer( aBest, 52, sLength, ZTQ_TOKEN_IDENTIFIER );
    }

    sLength = ztqSqlMatchHexString( aText );
    if( sLength > 0 )
    {
        ztqSqlOffer( aBest, 55, sLength, ZTQ_TOKEN_HEX_STRING );
    }

    /* any other byte */
    ztqSqlOffer( aBest, 56, 1, ZTQ_TOKEN_OTHER );

    ztqSqlOffer( aBest, 57, ztqSqlMatchPhrase( aText, sWithTimeZone, 3 ), ZTQ_TOKEN_WITH_TIME_ZONE );
    ztqSqlOffer( aBest, 58, ztqSqlMatchPhrase( aText, sWithData, 2 ), ZTQ_TOKEN_WITH_DATA );
    ztqSqlOffer( aBest, 59, ztqSqlMatchPhrase( aText, sWithNoData, 3 ), ZTQ_TOKEN_WITH_NO_DATA );
    ztqSqlOffer( aBest, 60, ztqSqlMatchPhrase( aText, sNotDeferrable, 2 ), ZTQ_TOKEN_NOT_DEFERRABLE );
    ztqSqlOffer( aBest, 61, ztqSqlMatchPhrase( aText, sNotEnforced, 2 ), ZTQ_TOKEN_NOT_ENFORCED );
    ztqSqlOffer( aBest, 62, ztqSqlMatchPhrase( aText, sInReverse, 2 ), ZTQ_TOKEN_IN_REVERSE );
    ztqSqlOffer( aBest, 63, ztqSqlMatchPhrase( aText, sIntoDescriptor, 2 ), ZTQ_TOKEN_INTO_DESCRIPTOR );
    ztqSqlOffer( aBest, 64, ztqSqlMatchPhrase( aText, sUsingDescriptor, 2 ), ZTQ_TOKEN_USING_DESCRIPTOR );
    ztqSqlOffer( aBest, 65, ztqSqlMatchWord( aText, "END-EXEC" ), ZTQ_TOKEN_END_EXEC );
}

/* ------------------------------------------------------ position and value */

/* Line, column and marked length of the token just scanned (skipped ones included). */
static void ztqSqlTrackPosition( ztqSqlScanner * aScanner, const stlChar * aToken, stlInt32 aLength )
{
    ztqSqlParseContext * sContext = aScanner->mContext;
    stlInt32             sLastLineFeed = -1;
    stlInt32             i;

    for( i = 0; i < aLength; i++ )
    {
        if( aToken[i] == '\n' )
        {
            aScanner->mLineNo++;
            sLastLineFeed = i;
        }
    }

    if( aScanner->mLineNo == sContext->mLineNo )
    {
        sContext->mColumn += sContext->mLength;
        sContext->mLength = aLength;
    }
    else
    {
        sContext->mColumn = 1;
        sContext->mLength = ( sLastLineFeed >= 0 ) ? ( aLength - sLastLineFeed - 1 ) : aLength;
    }

    sContext->mLineNo = aScanner->mLineNo;
    sContext->mCurrPosition = sContext->mNextPosition;
    sContext->mNextPosition += aLength;
}

static stlChar * ztqSqlMakeValue( ztqSqlParseContext * aContext, const stlChar * aText, stlInt32 aLength )
{
    void * sAddr = NULL;

    if( aContext->mAllocFunc( aContext->mAllocator, aLength + 1, &sAddr, aContext->mErrorStack ) != STL_SUCCESS )
    {
        aContext->mErrorStatus = 1;
        return NULL;
    }
    stlMemmove( sAddr, aText, aLength );
    ( (stlChar *)sAddr )[aLength] = '\0';
    return (stlChar *)sAddr;
}

/* The value of a token: NULL for tokens without one. */
static void * ztqSqlTokenValue( ztqSqlParseContext * aContext,
                                ztqSqlMatch        * aMatch,
                                const stlChar      * aText,
                                stlInt32           * aToken )
{
    stlChar          sWord[ZTQ_SQL_MAX_KEYWORD_LOOKUP + 1];
    const ztqKeyWord * sKeyWord = NULL;
    stlChar        * sValue;
    stlInt32         sIn;
    stlInt32         sOut;
    stlInt32         i;

    switch( aMatch->mRule )
    {
        case 48:
        case 49:
        case 50:
        case 51:
        case 56:
            return ztqSqlMakeValue( aContext, aText, aMatch->mValueLength );
        case 52:
            if( aMatch->mLength <= ZTQ_SQL_MAX_KEYWORD_LOOKUP )
            {
                for( i = 0; i < aMatch->mLength; i++ )
                {
                    sWord[i] = (stlChar)stlToupper( (stlUInt8)aText[i] );
                }
                sWord[aMatch->mLength] = '\0';
                sKeyWord = ztqSqlScanKeyWordLookup( sWord );
            }
            if( sKeyWord != NULL )
            {
                *aToken = sKeyWord->mTokenCode;
                return ztqSqlMakeValue( aContext, sKeyWord->mKeyWord, (stlInt32)stlStrlen( sKeyWord->mKeyWord ) );
            }
            sValue = ztqSqlMakeValue( aContext, aText, aMatch->mLength );
            if( sValue != NULL )
            {
                for( i = 0; i < aMatch->mLength; i++ )
                {
                    sValue[i] = (stlChar)stlToupper( (stlUInt8)sValue[i] );
                }
            }
            return sValue;
        case 53:
            /* the text between the quotes with each '' made one ' */
            sValue = ztqSqlMakeValue( aContext, aText + 1, aMatch->mLength - 2 );
            if( sValue != NULL )
            {
                for( sIn = 0, sOut = 0; sValue[sIn] != '\0'; sIn++, sOut++ )
                {
                    sValue[sOut] = sValue[sIn];
                    if( ( sValue[sIn] == '\'' ) && ( sValue[sIn + 1] == '\'' ) )
                    {
                        sIn++;
                    }
                }
                sValue[sOut] = '\0';
            }
            return sValue;
        case 54:
            return ztqSqlMakeValue( aContext, aText + 1, aMatch->mLength - 2 );
        case 55:
            return ztqSqlMakeValue( aContext, aText + 2, aMatch->mLength - 3 );
        default:
            break;
    }
    return NULL;
}

/* ------------------------------------------------------------- interfaces */

/*
 * A reader of text that is still growing (the command loop) takes the
 * text piece by piece with the same rules.  A piece is open when more text
 * could make it longer or another token: a comment, string or quoted
 * identifier the text ends inside, or a "-", "/" or "*" at its end that
 * may be the first byte of "--", "//", "/\*" or "*\/".
 */
void ztqSqlReadPiece( const stlChar * aText, ztqSqlPiece * aPiece )
{
    ztqSqlMatch sMatch;
    stlInt32    sRule = ztqSqlLongRule( aText );
    stlInt64    sFrom = ( aPiece->mOpen == sRule ) ? aPiece->mSearched : 0;
    stlBool     sOpen = STL_FALSE;
    stlInt64    sSearched = 0;
    stlInt64    sComplete;

    aPiece->mOpen = 0;
    aPiece->mSearched = 0;

    aPiece->mComplete = 0;

    if( sRule != 0 )
    {
        sComplete = ztqSqlLongRuleLength( sRule, aText, sFrom, &sOpen, &sSearched );
        if( sOpen == STL_TRUE )
        {
            aPiece->mComplete = ( ( sRule == 53 ) || ( sRule == 54 ) ) ? sComplete : 0;
            aPiece->mLength = 0;
            aPiece->mToken = ztqSqlLongRuleToken( sRule );
            aPiece->mRule = sRule;
            aPiece->mOpen = sRule;
            aPiece->mSearched = sSearched;
            return;
        }
        /*
         * a closed comment, string or quoted name is the longest match there: no other rule that starts with its
         * first bytes takes two of them
         */
        aPiece->mLength = (stlInt32)sComplete;
        aPiece->mToken = ( ztqSqlLongRuleToken( sRule ) == ZTQ_SQL_SKIP ) ? ZTQ_SQL_PIECE_SKIPPED :
            ztqSqlLongRuleToken( sRule );
        aPiece->mRule = sRule;
        return;
    }

    ztqSqlMatchAt( aText, &sMatch );
    aPiece->mLength = sMatch.mValueLength;
    aPiece->mToken = ( sMatch.mToken == ZTQ_SQL_SKIP ) ? ZTQ_SQL_PIECE_SKIPPED : sMatch.mToken;
    aPiece->mRule = sMatch.mRule;

    if( ( sMatch.mValueLength == 1 ) && ( aText[1] == '\0' ) && ( stlStrchr( "-/*", aText[0] ) != NULL ) )
    {
        aPiece->mOpen = ZTQ_SQL_PIECE_MARKER;
    }
}

/* Just past the end of a hint whose content starts at aText, as the rules read it; NULL while it is open. */
static const stlChar * ztqSqlFindHintEnd( const stlChar * aText )
{
    ztqSqlPiece sPiece;

    while( *aText != '\0' )
    {
        stlMemset( &sPiece, 0, STL_SIZEOF( sPiece ) );
        ztqSqlReadPiece( aText, &sPiece );
        if( ( sPiece.mOpen == ZTQ_SQL_PIECE_STRING ) || ( sPiece.mOpen == ZTQ_SQL_PIECE_QUOTED_NAME ) ||
            ( sPiece.mOpen == ZTQ_SQL_PIECE_BLOCK_COMMENT ) )
        {
            /*
             * nothing in the text closes it: a quote of its own, or the string up to a doubled quote; a
             * comment's "/" of its own, so that "/\*\/" is a "/" and the hint's end
             */
            aText += STL_MAX( sPiece.mComplete, 1 );
            continue;
        }
        if( sPiece.mOpen != 0 )
        {
            return NULL;
        }
        aText += sPiece.mLength;
        if( sPiece.mToken == ZTQ_TOKEN_HINT_END )
        {
            return aText;
        }
    }
    return NULL;
}

const stlChar * ztqSqlSkipComments( const stlChar * aText, stlBool aWithinLine, stlBool * aOpen )
{
    const stlChar * sEnd;

    *aOpen = STL_FALSE;

    while( STL_TRUE )
    {
        while( ( stlIsAsciiBlank( *aText ) == STL_TRUE ) &&
               ( ( aWithinLine == STL_FALSE ) || ( ( *aText != '\n' ) && ( *aText != '\r' ) ) ) )
        {
            aText++;
        }

        switch( ztqSqlLongRule( aText ) )
        {
            case 4:
            case 5:
                /* to the line feed, which is left to the blanks */
                sEnd = stlStrchr( aText, '\n' );
                aText = ( sEnd != NULL ) ? sEnd : aText + stlStrlen( aText );
                continue;
            case 6:
                sEnd = ztqSqlFindCommentEnd( aText + 2 );
                break;
            default:
                if( ( aText[0] != '/' ) || ( aText[1] != '*' ) )
                {
                    return aText;
                }
                sEnd = ztqSqlFindHintEnd( aText + 3 );
                /* the position just past the hint, as the comment's is past its "*\/" */
                sEnd = ( sEnd != NULL ) ? sEnd - 2 : NULL;
                break;
        }

        if( sEnd == NULL )
        {
            *aOpen = STL_TRUE;
            return aText;
        }
        aText = sEnd + 2;
    }
}

stlInt32 ztqSqllex( void ** aValue, stlInt32 * aLocation, ztqSqlScanner * aScanner )
{
    ztqSqlParseContext * sContext = aScanner->mContext;
    const stlChar      * sText;
    ztqSqlMatch          sMatch;
    stlInt32             sToken;

    while( aScanner->mPosition < sContext->mTextLength )
    {
        sText = sContext->mText + aScanner->mPosition;
        ztqSqlMatchAt( sText, &sMatch );

        /* The ".." after digits stays for the next token. */
        aScanner->mPosition += sMatch.mValueLength;
        sContext->mReadPosition = aScanner->mPosition;
        ztqSqlTrackPosition( aScanner, sText, sMatch.mValueLength );

        if( sMatch.mToken == ZTQ_SQL_SKIP )
        {
            continue;
        }

        sToken = sMatch.mToken;
        *aValue = ztqSqlTokenValue( sContext, &sMatch, sText, &sToken );
        *aLocation = sContext->mCurrPosition;
        return sToken;
    }

    *aValue = NULL;
    *aLocation = sContext->mNextPosition;
    return ZTQ_TOKEN_END;
}

stlInt32 ztqSqlGetNextToken( ztqSqlScanner * aScanner )
{
    void     * sValue;
    stlInt32   sLocation;

    return ztqSqllex( &sValue, &sLocation, aScanner );
}

stlStatus ztqSqlAllocator( void          * aAllocator,
                           stlInt32        aSize,
                           void         ** aAddr,
                           stlErrorStack * aErrorStack )
{
    return stlAllocRegionMem( ( (ztqSqlAllocPair *)aAllocator )->mRegionMem, aSize, aAddr, aErrorStack );
}

void ztqSqlInitParseContext( ztqSqlParseContext * aContext,
                             ztqSqlScanner      * aScanner,
                             ztqSqlAllocPair    * aAllocator,
                             stlChar            * aText,
                             stlRegionMem       * aRegionMem,
                             stlErrorStack      * aErrorStack )
{
    stlMemset( aContext, 0x00, STL_SIZEOF( ztqSqlParseContext ) );
    aAllocator->mRegionMem = aRegionMem;
    aAllocator->mHostVarList = NULL;

    aContext->mScanner = aScanner;
    aContext->mLineNo = 1;
    aContext->mColumn = 1;
    aContext->mTextLength = (stlInt32)stlStrlen( aText );
    aContext->mText = aText;
    aContext->mResult = NULL;
    aContext->mAllocFunc = ztqSqlAllocator;
    aContext->mErrorStack = aErrorStack;
    aContext->mAllocator = aAllocator;

    aScanner->mContext = aContext;
    aScanner->mPosition = 0;
    aScanner->mLineNo = 1;
}

/*
 * The caret text for the last token: its source line, a marker line ("^",
 * and a second "^" under its last character) and "Error at line %d".
 */
stlInt32 ztqSqlerror( stlInt32           * aLocation,
                      ztqSqlParseContext * aContext,
                      ztqSqlScanner      * aScanner,
                      const stlChar      * aMessage )
{
    const stlChar * sLine;
    const stlChar * sLineEnd;
    stlChar       * sText;
    void          * sAddr = NULL;
    stlInt32        sSize;
    stlInt32        sPos = 0;
    stlInt32        sLineNo;
    stlInt32        i;

    (void)aLocation;
    (void)aScanner;
    (void)aMessage;

    if( aContext->mNoError == STL_TRUE )
    {
        return 0;
    }
    aContext->mErrorStatus = 1;

    sSize = 2 * aContext->mTextLength + 27;
    if( aContext->mAllocFunc( aContext->mAllocator, sSize, &sAddr, aContext->mErrorStack ) != STL_SUCCESS )
    {
        return 0;
    }
    sText = (stlChar *)sAddr;

    /*
     * the source line of the context's line, from a copy of the whole text without passwords: a connect may
     * stand after a comment or a ";" on a line before it, and its words go on over lines
     */
    if( aContext->mAllocFunc( aContext->mAllocator, aContext->mTextLength + 1, &sAddr, aContext->mErrorStack )
        != STL_SUCCESS )
    {
        return 0;
    }
    stlMemmove( sAddr, aContext->mText, aContext->mTextLength + 1 );
    ztqMaskConnectCommand( (stlChar *)sAddr );
    sLine = (const stlChar *)sAddr;
    for( sLineNo = 1; ( sLineNo < aContext->mLineNo ) && ( sLine != NULL ); sLineNo++ )
    {
        sLine = stlStrchr( sLine, '\n' );
        if( sLine != NULL )
        {
            sLine++;
        }
    }
    if( sLine == NULL )
    {
        sLine = "";
    }
    sLineEnd = stlStrchr( sLine, '\n' );
    if( sLineEnd == NULL )
    {
        sLineEnd = sLine + stlStrlen( sLine );
    }

    sPos = stlSnprintf( sText, sSize, "\n%.*s\n", (stlInt32)( sLineEnd - sLine ), sLine );
    for( i = 0; ( i < aContext->mColumn - 1 ) && ( sPos < sSize - 1 ); i++ )
    {
        sText[sPos++] = ( ( sLine + i < sLineEnd ) && ( sLine[i] == '\t' ) ) ? '\t' : ' ';
    }
    sText[sPos] = '\0';
    sPos += stlSnprintf( sText + sPos, sSize - sPos, "^" );
    for( i = 0; ( i < aContext->mLength - 2 ) && ( sPos < sSize - 1 ); i++ )
    {
        sText[sPos++] = ' ';
    }
    sText[sPos] = '\0';
    if( aContext->mLength > 1 )
    {
        sPos += stlSnprintf( sText + sPos, sSize - sPos, "^" );
    }
    STL_IGNORE( stlSnprintf( sText + sPos, sSize - sPos, "\nError at line %d", aContext->mLineNo ) );

    aContext->mErrorMsg = sText;
    return 0;
}
