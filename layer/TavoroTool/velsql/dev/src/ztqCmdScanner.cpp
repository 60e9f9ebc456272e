/*
 * ztqCmdScanner.cpp: cuts a tool command into tokens (the longest text a rule
 * matches, the earlier rule on a tie) and words the syntax-error text.
 */
#include <cstdio>
#include <stlCtype.h>
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqCmdTree.h>
#include <ztqRecognize.h>

/* The keyword row of aWord in any case, NULL when it is no keyword. */
const ztqKeyWord * ztqCmdScanKeyWordLookup( const stlChar * aWord )
{
    // Binary search, so it holds only while ztqCmdKeyWordList stays sorted in the order
    // stlStrcasecmp gives; a row out of order can become unreachable. With an empty list sHigh
    // starts at -1, the loop is skipped and NULL comes back.
    stlInt32 sLow  = 0;
    stlInt32 sHigh = ztqCmdKeyWordCount - 1;
    stlInt32 sMiddle;
    stlInt32 sDiff;

    while( sLow <= sHigh )
    {
        sMiddle = sLow + ( sHigh - sLow ) / 2;
        sDiff   = stlStrcasecmp( ztqCmdKeyWordList[sMiddle].mKeyWord, aWord );

        if( sDiff == 0 )
        {
            return &ztqCmdKeyWordList[sMiddle];
        }
        // A positive difference means the middle row sorts after aWord, so the search goes on in
        // the lower half.
        if( sDiff > 0 )
        {
            sHigh = sMiddle - 1;
        }
        else
        {
            sLow = sMiddle + 1;
        }
    }

    return NULL;
}

/* Scanner rules, numbered by priority: the lower number wins a tie. */
#define ZTQ_RULE_HISTORY_NUMBER   50
#define ZTQ_RULE_AS               51
// Takes five numbers, 52 to 56, one for each of the characters ( ) . , and |, which is why the
// next rule starts at 57.
#define ZTQ_RULE_PUNCTUATION      52
#define ZTQ_RULE_ASSIGN           57
#define ZTQ_RULE_NEWLINES         58
#define ZTQ_RULE_BLANKS           59
#define ZTQ_RULE_HOST_VARIABLE    60
#define ZTQ_RULE_INTEGER          61
#define ZTQ_RULE_IDENTIFIER       62
#define ZTQ_RULE_QUOTED_IDENT     63
#define ZTQ_RULE_STRING           64
#define ZTQ_RULE_OTHER            65
// Fallback with the highest number. Every printable ASCII character, blank, tab, line end and byte
// from 0x80 up is taken by some other rule, so only the remaining control bytes end up here.
#define ZTQ_RULE_CONTROL          66

// One backslash command and its token. The row index plus one is the rule number, so a 50th row
// would collide with ZTQ_RULE_HISTORY_NUMBER unless the later rules are renumbered. Several
// spellings may share a token, as \ed and \edit do.
typedef struct ztqCmdWord
{
    // Spelled with the leading backslash; ztqMatchWord compares it without regard to case.
    const stlChar * mWord;
    stlInt32        mToken;
} ztqCmdWord;

/* Rules 1 to 49, in their order. */
static const ztqCmdWord gZtqCmdWords[] =
{
    { "\\alloc",              ZTQ_TOK_ALLOC_WORD },
    { "\\connect",            ZTQ_TOK_CONNECT_WORD },
    { "\\desc",               ZTQ_TOK_DESC_WORD },
    { "\\free",               ZTQ_TOK_FREE_WORD },
    { "\\idesc",              ZTQ_TOK_IDESC_WORD },
    { "\\ed",                 ZTQ_TOK_EDIT_WORD },
    { "\\edit",               ZTQ_TOK_EDIT_WORD },
    { "\\exec",               ZTQ_TOK_EXEC_WORD },
    { "\\execute",            ZTQ_TOK_EXEC_WORD },
    { "\\dynamic",            ZTQ_TOK_DYNAMIC_WORD },
    { "\\help",               ZTQ_TOK_HELP_WORD },
    { "\\history",            ZTQ_TOK_HISTORY_WORD },
    { "\\hi",                 ZTQ_TOK_HISTORY_WORD },
    { "\\!",                  ZTQ_TOK_HOST_WORD },
    { "\\ho",                 ZTQ_TOK_HOST_WORD },
    { "\\host",               ZTQ_TOK_HOST_WORD },
    { "\\i",                  ZTQ_TOK_IMPORT_WORD },
    { "\\import",             ZTQ_TOK_IMPORT_WORD },
    { "\\q",                  ZTQ_TOK_QUIT_WORD },
    { "\\prepare",            ZTQ_TOK_PREPARE_WORD },
    { "\\print",              ZTQ_TOK_PRINT_WORD },
    { "\\quit",               ZTQ_TOK_QUIT_WORD },
    { "\\set",                ZTQ_TOK_SET_WORD },
    { "\\var",                ZTQ_TOK_VAR_WORD },
    { "\\use",                ZTQ_TOK_USE_WORD },
    { "\\explain",            ZTQ_TOK_EXPLAIN_WORD },
    { "\\startup",            ZTQ_TOK_STARTUP_WORD },
    { "\\cstartup",           ZTQ_TOK_CSTARTUP_WORD },
    { "\\shutdown",           ZTQ_TOK_SHUTDOWN_WORD },
    { "\\cshutdown",          ZTQ_TOK_CSHUTDOWN_WORD },
    { "\\spo",                ZTQ_TOK_SPOOL_WORD },
    { "\\spool",              ZTQ_TOK_SPOOL_WORD },
    { "\\xa",                 ZTQ_TOK_XA_WORD },
    { "\\ddl_cluster",        ZTQ_TOK_DDL_CLUSTER_WORD },
    { "\\ddl_db",             ZTQ_TOK_DDL_DB_WORD },
    { "\\ddl_tablespace",     ZTQ_TOK_DDL_TABLESPACE_WORD },
    { "\\ddl_profile",        ZTQ_TOK_DDL_PROFILE_WORD },
    { "\\ddl_auth",           ZTQ_TOK_DDL_AUTH_WORD },
    { "\\ddl_schema",         ZTQ_TOK_DDL_SCHEMA_WORD },
    { "\\ddl_public_synonym", ZTQ_TOK_DDL_PUBLIC_SYNONYM_WORD },
    { "\\ddl_table",          ZTQ_TOK_DDL_TABLE_WORD },
    { "\\ddl_view",           ZTQ_TOK_DDL_VIEW_WORD },
    { "\\ddl_sequence",       ZTQ_TOK_DDL_SEQUENCE_WORD },
    { "\\ddl_index",          ZTQ_TOK_DDL_INDEX_WORD },
    { "\\ddl_constraint",     ZTQ_TOK_DDL_CONSTRAINT_WORD },
    { "\\ddl_synonym",        ZTQ_TOK_DDL_SYNONYM_WORD },
    { "\\ddl_procedure",      ZTQ_TOK_DDL_PROCEDURE_WORD },
    { "\\\\",                 ZTQ_TOK_LAST_HISTORY_WORD },
    /* "exit" ends the tool as it ends a shell */
    { "\\exit",               ZTQ_TOK_QUIT_WORD }
};

/*
 * The scanner's letters are A-Z, a-z and "_"; an identifier goes on with
 * digits, "$" and bytes 0x80-0xFF.
 */
static stlBool ztqIsScanLetter( stlUInt8 aChar )
{
    return ( ( stlIsAsciiLetter( aChar ) == STL_TRUE ) || ( aChar == '_' ) ) ? STL_TRUE : STL_FALSE;
}

// The parameter is unsigned so that the test for 0x80 and above works; as a signed char such bytes
// would be negative and fail it.
static stlBool ztqIsIdentChar( stlUInt8 aChar )
{
    return ( ( stlIsAsciiAlnum( aChar ) == STL_TRUE ) ||
             ( aChar == '_' ) ||
             ( aChar == '$' ) ||
             ( aChar >= 0x80 ) ) ? STL_TRUE : STL_FALSE;
}

/* Characters of the "other" runs. */
static stlBool ztqIsOtherChar( stlUInt8 aChar )
{
    // The zero test is needed because a strchr search for '\0' finds the terminator of the set and
    // would accept it. Parentheses, dot, comma and both quotes are not in the set, so they end a
    // run.
    return ( ( aChar != '\0' ) &&
             ( stlStrchr( "!#$%&*+-/:;<=>?[\\]^`{}~_@|", aChar ) != NULL ) ) ? STL_TRUE : STL_FALSE;
}

/* Length of the case-insensitive match of aWord at aText, 0 when it does not match. */
static stlInt32 ztqMatchWord( const stlChar * aText, stlInt32 aRest, const stlChar * aWord )
{
    // Only a prefix of the text is compared; what follows the word is not checked. For "\import"
    // both \i and \import match, and the caller settles it by length. The check against aRest
    // keeps the match inside the buffer.
    stlInt32 sLength = (stlInt32)stlStrlen( aWord );

    if( ( sLength <= aRest ) && ( stlStrncasecmp( aText, aWord, sLength ) == 0 ) )
    {
        return sLength;
    }
    return 0;
}

/* The longest match at aText (aRest bytes left): its rule, length and token. */
static void ztqCmdMatch( const stlChar * aText,
                         stlInt32        aRest,
                         stlInt32      * aRule,
                         stlInt32      * aLength,
                         stlInt32      * aToken )
{
    // Every rule is tried at the same position and the best candidate is kept. aRest must be at
    // least 1, since the first byte is read without a check; the loop in ztqCmdlex ensures that.
    const stlUInt8 * sText = (const stlUInt8 *)aText;
    // Starting from the fallback rule with length 1 means the scanner always moves on by at least
    // one byte. Any other rule matching a single byte still replaces it, because its number is
    // lower.
    stlInt32         sRule   = ZTQ_RULE_CONTROL;
    stlInt32         sLength = 1;
    stlInt32         sToken  = ZTQ_TOK_END;
    stlInt32         sLen;
    stlInt32         i;

/* a candidate replaces the best so far only when it is longer */
#define ZTQ_OFFER( aCandRule, aCandLength, aCandToken )                        \
    do                                                                          \
    {                                                                           \
        if( ( (aCandLength) > sLength ) ||                                      \
            ( ( (aCandLength) == sLength ) && ( (aCandRule) < sRule ) ) )       \
        {                                                                       \
            sRule = (aCandRule); sLength = (aCandLength); sToken = (aCandToken);\
        }                                                                       \
    } while( 0 )

    if( sText[0] == '\\' )
    {
        // All rows are tried, as a later one may be longer: "\execute" matches \exec with 5
        // characters, then \execute with 8, and the longer stays. "\hist" matches only \hi, which
        // leaves "st" for the next token.
        for( i = 0; i < STL_ARRAY_SIZE( gZtqCmdWords ); i++ )
        {
            sLen = ztqMatchWord( aText, aRest, gZtqCmdWords[i].mWord );
            if( sLen > 0 )
            {
                ZTQ_OFFER( i + 1, sLen, gZtqCmdWords[i].mToken );
            }
        }
        // Counts the digits behind the backslash: "\12" ends with sLen 3. A backslash without
        // digits leaves sLen at 1 and offers nothing.
        for( sLen = 1; ( sLen < aRest ) && ( stlIsAsciiDigit( sText[sLen] ) == STL_TRUE ); sLen++ )
        {
        }
        if( sLen > 1 )
        {
            ZTQ_OFFER( ZTQ_RULE_HISTORY_NUMBER, sLen, ZTQ_TOK_HISTORY_NUMBER_WORD );
        }
    }

    // AS has a rule of its own so that it wins the tie with the identifier rule, 51 against 62. In
    // "ASC" the identifier is 3 long and wins by length.
    if( ztqMatchWord( aText, aRest, "AS" ) == 2 )
    {
        ZTQ_OFFER( ZTQ_RULE_AS, 2, ZTQ_TOK_AS );
    }

    switch( sText[0] )
    {
        case '(': ZTQ_OFFER( ZTQ_RULE_PUNCTUATION,     1, ZTQ_TOK_OPEN_PAREN );  break;
        case ')': ZTQ_OFFER( ZTQ_RULE_PUNCTUATION + 1, 1, ZTQ_TOK_CLOSE_PAREN ); break;
        case '.': ZTQ_OFFER( ZTQ_RULE_PUNCTUATION + 2, 1, ZTQ_TOK_DOT );         break;
        case ',': ZTQ_OFFER( ZTQ_RULE_PUNCTUATION + 3, 1, ZTQ_TOK_COMMA );       break;
        // A single bar also fits the "other" rule and wins there by its lower number, but "||" is
        // a run of two "other" characters and becomes one ZTQ_TOK_OTHER.
        case '|': ZTQ_OFFER( ZTQ_RULE_PUNCTUATION + 4, 1, ZTQ_TOK_BAR );         break;
        default: break;
    }

    // The same two characters also form an "other" run; at equal length rule 57 beats 65.
    if( ( aRest >= 2 ) && ( sText[0] == ':' ) && ( sText[1] == '=' ) )
    {
        ZTQ_OFFER( ZTQ_RULE_ASSIGN, 2, ZTQ_TOK_ASSIGN );
    }

    for( sLen = 0; ( sLen < aRest ) && ( ( sText[sLen] == '\r' ) || ( sText[sLen] == '\n' ) ); sLen++ )
    {
    }
    if( sLen > 0 )
    {
        ZTQ_OFFER( ZTQ_RULE_NEWLINES, sLen, ZTQ_TOK_END );
    }

    for( sLen = 0; ( sLen < aRest ) && ( ( sText[sLen] == ' ' ) || ( sText[sLen] == '\t' ) ); sLen++ )
    {
    }
    if( sLen > 0 )
    {
        ZTQ_OFFER( ZTQ_RULE_BLANKS, sLen, ZTQ_TOK_END );
    }

    // The colon must be followed by a letter or underscore, so ":v1" is one token of length 3
    // while ":1" gives a separate colon and integer. Unlike identifiers, the name takes no bytes
    // from 0x80 up.
    if( ( aRest >= 2 ) && ( sText[0] == ':' ) && ( ztqIsScanLetter( sText[1] ) == STL_TRUE ) )
    {
        for( sLen = 2;
             ( sLen < aRest ) &&
             ( ( stlIsAsciiAlnum( sText[sLen] ) == STL_TRUE ) ||
               ( sText[sLen] == '_' ) ||
               ( sText[sLen] == '$' ) );
             sLen++ )
        {
        }
        ZTQ_OFFER( ZTQ_RULE_HOST_VARIABLE, sLen, ZTQ_TOK_HOST_VARIABLE );
    }

    // i counts an optional sign, and sLen must get past it: "-12" is an integer of length 3, while
    // a sign without digits is left to the "other" rule.
    i = ( ( sText[0] == '+' ) || ( sText[0] == '-' ) ) ? 1 : 0;
    for( sLen = i; ( sLen < aRest ) && ( stlIsAsciiDigit( sText[sLen] ) == STL_TRUE ); sLen++ )
    {
    }
    if( sLen > i )
    {
        ZTQ_OFFER( ZTQ_RULE_INTEGER, sLen, ZTQ_TOK_INTEGER );
    }

    // Bytes from 0x80 up may also start an identifier, not just continue it, so names in multibyte
    // character sets stay in one piece.
    if( ( ztqIsScanLetter( sText[0] ) == STL_TRUE ) || ( sText[0] >= 0x80 ) )
    {
        for( sLen = 1; ( sLen < aRest ) && ( ztqIsIdentChar( sText[sLen] ) == STL_TRUE ); sLen++ )
        {
        }
        ZTQ_OFFER( ZTQ_RULE_IDENTIFIER, sLen, ZTQ_TOK_IDENTIFIER );
    }

    if( ( sText[0] == '"' ) || ( sText[0] == '\'' ) )
    {
        // Looks for the closing quote, across line ends if need be. In "a""b" the pair at offsets
        // 2 and 3 is stepped over and the quote at 5 closes, giving length 6. With single quotes
        // the next quote always closes.
        for( sLen = 1; sLen < aRest; sLen++ )
        {
            if( sText[sLen] == sText[0] )
            {
                /* inside a quoted identifier "" is one " of the name, as in SQL */
                if( ( sText[0] != '"' ) || ( sLen + 1 >= aRest ) || ( sText[sLen + 1] != '"' ) )
                {
                    break;
                }
                sLen++;
            }
        }
        // When no closing quote was found sLen has reached aRest, and nothing is offered here.
        if( sLen < aRest )
        {
            ZTQ_OFFER( ( sText[0] == '"' ) ? ZTQ_RULE_QUOTED_IDENT : ZTQ_RULE_STRING,
                       sLen + 1,
                       ( sText[0] == '"' ) ? ZTQ_TOK_QUOTED_IDENTIFIER : ZTQ_TOK_STRING );
        }
    }

    // An opening quote may lead an "other" run, which gives an unclosed quote a token of its own:
    // for "abc without an end, the run is just the quote. A closed quotation is always longer than
    // this run, since the run stops at the next quote.
    i = ( ( sText[0] == '"' ) || ( sText[0] == '\'' ) ) ? 1 : 0;
    for( sLen = i; ( sLen < aRest ) && ( ztqIsOtherChar( sText[sLen] ) == STL_TRUE ); sLen++ )
    {
    }
    if( sLen > 0 )
    {
        ZTQ_OFFER( ZTQ_RULE_OTHER, sLen, ZTQ_TOK_OTHER );
    }

#undef ZTQ_OFFER

    *aRule   = sRule;
    *aLength = sLength;
    *aToken  = sToken;
}


// Returns the next token and puts its text in *aValue, which stays NULL for tokens without text.
// Blanks, line ends and stray control bytes are consumed on the way. The location fields it keeps
// in the context are what ztqCmderror later uses to point at the token, so they must describe the
// latest match.
stlInt32 ztqCmdlex( ztqCmdTokenValue * aValue, ztqCmdScanner * aScanner )
{
    ztqCmdParseContext * sContext = aScanner->mContext;
    const stlChar      * sText;
    const ztqKeyWord   * sKeyWord;
    stlInt32             sRule;
    stlInt32             sLength;
    stlInt32             sToken;
    stlInt32             i;

    *aValue = NULL;

    while( sContext->mPosition < sContext->mLength )
    {
        sText = sContext->mBuffer + sContext->mPosition;
        ztqCmdMatch( sText, sContext->mLength - sContext->mPosition, &sRule, &sLength, &sToken );
        sContext->mPosition += sLength;

        /* location of the match, before its action */
        if( ( sRule == ZTQ_RULE_NEWLINES ) ||
            ( sRule == ZTQ_RULE_QUOTED_IDENT ) ||
            ( sRule == ZTQ_RULE_STRING ) )
        {
            // Only these three rules can match a line feed. Counting '\n' alone makes "\r\n" one
            // line.
            for( i = 0; i < sLength; i++ )
            {
                if( sText[i] == '\n' )
                {
                    aScanner->mCurrentLine++;
                }
            }
        }
        // Still on the same line, the column moves on by the length of the previous match, skipped
        // blanks included: after a 4-byte word at column 1, the blank is at 5 and the next word at
        // 6. This must come before mTokenLength is overwritten below.
        if( aScanner->mCurrentLine == sContext->mLineNo )
        {
            sContext->mColumn += sContext->mTokenLength;
        }
        else
        {
            // A match that crossed a line feed gets column 0, so after a lone line feed the next
            // match is at column 1, the first character of its line.
            sContext->mColumn = 0;
        }
        sContext->mLineNo       = aScanner->mCurrentLine;
        sContext->mTokenLength  = sLength;
        sContext->mEndOffset   += sLength;

        switch( sRule )
        {
            case ZTQ_RULE_NEWLINES:
            case ZTQ_RULE_BLANKS:
                // Inside the switch, continue applies to the while loop, so scanning goes on with
                // the next match instead of returning.
                continue;
            case ZTQ_RULE_CONTROL:
                /* a stray control byte is shown and otherwise ignored */
                STL_IGNORE( fputc( (stlUInt8)sText[0], stdout ) );
                continue;
            case ZTQ_RULE_HISTORY_NUMBER:
                *aValue = ztqCmdCopyText( sContext, sText + 1, sLength - 1 );
                break;
            case ZTQ_RULE_ASSIGN:
                // mEndOffset already includes this match, so the stored offset is that of the
                // first byte after ":=".
                sContext->mAssignOffset = sContext->mEndOffset;
                break;
            case ZTQ_RULE_HOST_VARIABLE:
                *aValue = ztqCmdCopyText( sContext, sText + 1, sLength - 1 );
                break;
            case ZTQ_RULE_INTEGER:
            // Quoted identifiers keep their quotes and any doubled quote inside, whereas
            // ZTQ_RULE_STRING strips the outer pair.
            case ZTQ_RULE_QUOTED_IDENT:
            case ZTQ_RULE_OTHER:
                *aValue = ztqCmdCopyText( sContext, sText, sLength );
                break;
            case ZTQ_RULE_STRING:
                *aValue = ztqCmdCopyText( sContext, sText + 1, sLength - 2 );
                break;
            case ZTQ_RULE_IDENTIFIER:
                *aValue = ztqCmdCopyText( sContext, sText, sLength );
                // If the copy failed, the token is still returned as ZTQ_TOK_IDENTIFIER, with a
                // NULL value.
                if( *aValue != NULL )
                {
                    sKeyWord = ztqCmdScanKeyWordLookup( *aValue );
                    if( sKeyWord != NULL )
                    {
                        // Replaces the user's spelling with that of the keyword table. The two
                        // differ at most in case, so the length is the same and the text fits into
                        // the copy.
                        stlStrcpy( *aValue, sKeyWord->mKeyWord );
                        sToken = sKeyWord->mTokenCode;
                    }
                }
                break;
            default:
                break;
        }

        return sToken;
    }

    // The buffer is used up; as the position no longer moves, further calls give the same answer.
    return ZTQ_TOK_END;
}

/*
 * Syntax-error text: the error line, a caret line under the offending
 * token (its first and last character) and the line number.
 */
void ztqCmderror( ztqCmdParseContext * aContext,
                  ztqCmdScanner      * aScanner,
                  const stlChar      * aMessage )
{
    const stlChar * sLineStart = aContext->mBuffer;
    const stlChar * sLineEnd;
    stlInt32        sLine      = 1;
    stlInt32        sLineLength;
    stlInt32        sDots;
    stlInt32        sBlanks;
    stlInt32        sSize;
    stlInt32        sPos;
    stlChar       * sText      = NULL;
    stlChar       * sMasked    = NULL;
    void          * sMem       = NULL;

    (void)aScanner;
    (void)aMessage;

    // Set before anything that can fail, so the parse counts as failed even if no message text can
    // be built.
    aContext->mError = 1;

    /* the line shown is taken from a copy without passwords: a connect may span lines, or follow a ";" */
    STL_TRY( stlAllocRegionMem( aContext->mAllocator, aContext->mLength + 1, &sMem, aContext->mErrorStack )
             == STL_SUCCESS );
    sMasked = (stlChar *)sMem;
    // The extra byte is the terminator, which the line searches below rely on to stop.
    stlMemmove( sMasked, aContext->mBuffer, aContext->mLength + 1 );
    ztqMaskConnectCommand( sMasked );
    sLineStart = sMasked;

    while( ( sLine < aContext->mLineNo ) && ( *sLineStart != '\0' ) )
    {
        if( *sLineStart == '\n' )
        {
            sLine++;
        }
        sLineStart++;
    }
    for( sLineEnd = sLineStart; ( *sLineEnd != '\0' ) && ( *sLineEnd != '\n' ); sLineEnd++ )
    {
    }
    sLineLength = (stlInt32)( sLineEnd - sLineStart );

    // Columns count from 1, so a token at column 6 gets 5 dots and its caret falls under the sixth
    // character.
    sDots   = ( aContext->mColumn > 1 ) ? aContext->mColumn - 1 : 0;
    // Space between the two carets: a token of 4 characters gives "^  ^", one of 2 gives "^^", and
    // one of 1 a single caret.
    sBlanks = ( aContext->mTokenLength > 2 ) ? aContext->mTokenLength - 2 : 0;

    /* two line feeds, the line, dots, two carets and blanks, the last line */
    sSize = 2 + sLineLength + sDots + 2 + sBlanks + 32;
    STL_TRY( stlAllocRegionMem( aContext->mAllocator, sSize, &sMem, aContext->mErrorStack ) == STL_SUCCESS );
    sText = (stlChar *)sMem;

    sPos = 0;
    sText[sPos++] = '\n';
    stlMemmove( sText + sPos, sLineStart, sLineLength );
    sPos += sLineLength;
    sText[sPos++] = '\n';
    stlMemset( sText + sPos, '.', sDots );
    sPos += sDots;
    sText[sPos++] = '^';
    stlMemset( sText + sPos, ' ', sBlanks );
    sPos += sBlanks;
    if( aContext->mTokenLength > 1 )
    {
        sText[sPos++] = '^';
    }
    // The fixed text takes 15 characters, a 32-bit number at most 11 and the terminator 1, 27 in
    // all, which fits the 32 bytes reserved in sSize.
    stlSnprintf( sText + sPos, sSize - sPos, "\nError at line %d", aContext->mLineNo );

    // Published only now, when the text is complete. It lives in memory from mAllocator, so it
    // must not be used after that region is released.
    aContext->mErrorMsg = sText;

    STL_FINISH;
}
