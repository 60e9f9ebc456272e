/*
 * ztqCmdGrammar.cpp: the rules of the tool commands, a recursive descent over
 * the scanner's tokens that stops after the fixed words of the commands
 * carrying free text, so that text is never scanned.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqCmdTree.h>
#include <ztqSqlParser.h>
#include <ztqDisplay.h>
#include <zllExtension.h>

// Parses one tool command by recursive descent with one token of lookahead. ztqCmdparse fills this
// struct on its stack and reads the first token, ztqCmdParseCommand branches on the command word,
// and the rule for that word takes its operands and gives a builder's tree to ztqCmdSetResult,
// which leaves it in mContext->mParseTree. A rule starts with its first token already in mToken
// and mValue; ztqCmdNext overwrites both, so anything needed later is saved first. Rules that end
// in free text set mStopped and leave the rest unread, while ordinary rules leave the end of the
// text to ztqCmdExpectEnd.
typedef struct ztqCmdParser
{
    // Must be the context the scanner reports into: ztqCmdNext passes only mScanner but reads the
    // failure from mError here, and the text offsets come from here too.
    ztqCmdParseContext * mContext;
    ztqCmdScanner      * mScanner;
    // The token not yet consumed. A rule that returns true without mStopped leaves here the first
    // token it did not take.
    stlInt32             mToken;
    // Text of mToken, replaced by each ztqCmdNext. Rules keep the old pointer across later reads,
    // so the scanner has to keep earlier values alive until the tree is built.
    stlChar            * mValue;
    stlBool              mStopped;   /* the tree is complete without the end of the text */
} ztqCmdParser;

/* Reads the next token; false when the scanner could not keep its value. */
static stlBool ztqCmdNext( ztqCmdParser * aParser )
{
    // Both fields change in this one call, so a caller that still needs the old token or its value
    // must have copied it before.
    aParser->mToken = ztqCmdlex( &aParser->mValue, aParser->mScanner );
    // mError is tested rather than the token, so an error left over from before this read also
    // stops the parse here.
    return ( aParser->mContext->mError == 0 ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqCmdSyntaxError( ztqCmdParser * aParser )
{
    // The message goes out while the offending token is still the current one, and the false
    // result lets a rule write "return ztqCmdSyntaxError( aParser )" in one step.
    ztqCmderror( aParser->mContext, aParser->mScanner, "syntax error" );
    return STL_FALSE;
}

/* The current token must be aToken; then the next one is read. */
static stlBool ztqCmdExpect( ztqCmdParser * aParser, stlInt32 aToken )
{
    // On a mismatch nothing is consumed. On a match the following token is scanned at once, so
    // this must not be used for the last fixed word before free text; those rules compare mToken
    // themselves.
    if( aParser->mToken != aToken )
    {
        return ztqCmdSyntaxError( aParser );
    }
    return ztqCmdNext( aParser );
}

// Rests on the numbering of the tokens: ABORT has to be the lowest keyword and nothing that is not
// a keyword may be numbered above it. A keyword added below ABORT would no longer be accepted as a
// name.
static stlBool ztqCmdIsKeyword( stlInt32 aToken )
{
    return ( aToken >= ZTQ_TOK_KW_ABORT ) ? STL_TRUE : STL_FALSE;
}

/* A name: an identifier or a keyword that is not reserved. */
static stlBool ztqCmdIsName( stlInt32 aToken )
{
    if( aToken == ZTQ_TOK_IDENTIFIER )
    {
        return STL_TRUE;
    }
    if( ztqCmdIsKeyword( aToken ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // These five words are the reserved ones. A variable can be called DATE or CHAR, since those
    // fall to the default, but LOCAL or BYTE is refused as a bare name.
    switch( aToken )
    {
        case ZTQ_TOK_KW_BYTE:
        case ZTQ_TOK_KW_CHARACTERS:
        case ZTQ_TOK_KW_GLOBAL:
        case ZTQ_TOK_KW_LOCAL:
        case ZTQ_TOK_KW_OCTETS:
            return STL_FALSE;
        default:
            return STL_TRUE;
    }
}

// Wider than ztqCmdIsName by the quoted form, which is how one of the reserved words can still be
// used where a rule takes an ident.
static stlBool ztqCmdIsIdent( stlInt32 aToken )
{
    return ( ( ztqCmdIsName( aToken ) == STL_TRUE ) ||
             ( aToken == ZTQ_TOK_QUOTED_IDENTIFIER ) ) ? STL_TRUE : STL_FALSE;
}

/* Takes an ident (aNameOnly: a name, not a quoted identifier) and moves on; its value in aText. */
static stlBool ztqCmdTakeIdent( ztqCmdParser * aParser, stlBool aNameOnly, stlChar ** aText )
{
    // The variables of \var and \print ask for a name only, so a quoted identifier is a syntax
    // error there; objects, statements, users and passwords take both forms.
    stlBool sOk = ( aNameOnly == STL_TRUE ) ?
        ztqCmdIsName( aParser->mToken ) : ztqCmdIsIdent( aParser->mToken );

    if( sOk == STL_FALSE )
    {
        return ztqCmdSyntaxError( aParser );
    }
    *aText = aParser->mValue;
    // The value was handed out just above because this read replaces mValue. If the read fails,
    // aText is already set, so callers must go by the result and not by the pointer.
    return ztqCmdNext( aParser );
}

/* object: ident [ "." ident ], as an identifier list. */
static stlBool ztqCmdTakeObject( ztqCmdParser * aParser, stlBool aQualified, ztqIdentifier ** aList )
{
    // Reused for both parts, which works because the first text has already gone to
    // ztqMakeIdentifier before the second is taken.
    stlChar       * sText = NULL;
    ztqIdentifier * sItem;

    // A failed STL_TRY leaves for STL_FINISH and the false return under it; the rules below share
    // this pattern.
    STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sText ) == STL_TRUE );
    *aList = ztqMakeIdentifier( aParser->mContext, sText );
    // The builders answer NULL on failure, and that has to be caught before the list is extended.
    STL_TRY( *aList != NULL );

    // At most one dot is taken. For S.T the list is S then T; for A.B.C the second dot stays in
    // mToken and the caller refuses it as something it does not expect.
    if( ( aQualified == STL_TRUE ) && ( aParser->mToken == ZTQ_TOK_DOT ) )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sText ) == STL_TRUE );
        sItem = ztqMakeIdentifier( aParser->mContext, sText );
        STL_TRY( sItem != NULL );
        // The caller keeps *aList as the head, so the second part has to be linked behind it and
        // the returned value is not needed.
        STL_IGNORE( ztqAddIdentifier( aParser->mContext, *aList, sItem ) );
    }

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

/* The command is complete: only the end of the text may follow. */
static stlBool ztqCmdExpectEnd( ztqCmdParser * aParser )
{
    // This is what refuses trailing words: rules such as the one for \help build their tree first
    // and rely on this test to reject "help x".
    if( aParser->mToken != ZTQ_TOK_END )
    {
        return ztqCmdSyntaxError( aParser );
    }
    return STL_TRUE;
}

/* The rule's tree becomes the result; a NULL tree (the builder failed) stops the parse. */
static stlBool ztqCmdSetResult( ztqCmdParser * aParser, ztqCmdTree * aTree )
{
    // No message is given here. If the builder did not set mError either, ztqCmdparse reports the
    // failure as a syntax error at the end.
    if( aTree == NULL )
    {
        return STL_FALSE;
    }
    // Often set before the command has been read to its end, and nothing here takes it back. A
    // tree in the context therefore does not prove that the parse succeeded.
    aParser->mContext->mParseTree = aTree;

    return STL_TRUE;
}

/* Start of the current token in the command text. */
static stlInt32 ztqCmdTokenStart( ztqCmdParser * aParser )
{
    // Needed when a rule had to read one token of free text to see that it was no option word. In
    // "\explain PLAN SELECT 1" the token SELECT ends at offset 20 and is 6 long, so the statement
    // starts at 14.
    return aParser->mContext->mEndOffset - aParser->mContext->mTokenLength;
}

// The two builder shapes let one rule serve many settings: the caller picks the function and the
// rule supplies the operand.
typedef ztqCmdTree * (*ztqOnOffTreeBuilder)( ztqCmdParseContext * aContext, stlBool aOn );
// The number goes over as the token's text, so no range is checked on this side.
typedef ztqCmdTree * (*ztqNumberTreeBuilder)( ztqCmdParseContext * aContext, const stlChar * aNumber );

/* "ON" | "OFF" */
static stlBool ztqCmdParseOnOff( ztqCmdParser * aParser, ztqOnOffTreeBuilder aBuilder )
{
    // Assigned in both accepting branches; the third returns, so the builder never sees it unset.
    stlBool sOn;

    if( aParser->mToken == ZTQ_TOK_KW_ON )
    {
        sOn = STL_TRUE;
    }
    else if( aParser->mToken == ZTQ_TOK_KW_OFF )
    {
        sOn = STL_FALSE;
    }
    else
    {
        return ztqCmdSyntaxError( aParser );
    }

    // The tree is stored first and the next token read afterwards, which leaves mToken ready for
    // the end test in ztqCmdParseCommand.
    STL_TRY( ztqCmdSetResult( aParser, aBuilder( aParser->mContext, sOn ) ) == STL_TRUE );

    return ztqCmdNext( aParser );

    STL_FINISH;

    return STL_FALSE;
}

/* A tree holding one integer token's value. */
/* n */
static stlBool ztqCmdParseNumber( ztqCmdParser * aParser, ztqNumberTreeBuilder aBuilder )
{
    // Only the kind of token is checked. A value that is too large or otherwise unfit is left for
    // the builder to judge.
    if( aParser->mToken != ZTQ_TOK_INTEGER )
    {
        return ztqCmdSyntaxError( aParser );
    }

    // The builder has to run before ztqCmdNext, because mValue belongs to the integer only as long
    // as that is the current token.
    STL_TRY( ztqCmdSetResult( aParser, aBuilder( aParser->mContext, aParser->mValue ) ) == STL_TRUE );

    return ztqCmdNext( aParser );

    STL_FINISH;

    return STL_FALSE;
}

/* The settings of \set other than AUTOTRACE: an ON/OFF or a number builder each. */
typedef struct ztqSetRule
{
    // The word after \set that selects this row. The search takes the first match, so a second row
    // with the same keyword would not be reached.
    stlInt32             mKeyword;
    // Exactly one of the two builders is set in a row, and this one is tested first.
    ztqOnOffTreeBuilder  mOnOff;
    // Called without a NULL test when mOnOff is NULL, so a row with neither builder would call
    // through a null pointer.
    ztqNumberTreeBuilder mNumber;
} ztqSetRule;

// A new setting that takes ON/OFF or one integer needs just a row here and its builder. AUTOTRACE
// is not in the table because it has its own set of words.
static const ztqSetRule gZtqSetRules[] =
{
    { ZTQ_TOK_KW_CALLSTACK,    ztqMakeCmdSetCallstackTree,    NULL },
    { ZTQ_TOK_KW_VERTICAL,     ztqMakeCmdSetVerticalTree,     NULL },
    { ZTQ_TOK_KW_TIME,         ztqMakeCmdSetTimeTree,         NULL },
    { ZTQ_TOK_KW_TIMING,       ztqMakeCmdSetTimingTree,       NULL },
    { ZTQ_TOK_KW_VERBOSE,      ztqMakeCmdSetVerboseTree,      NULL },
    { ZTQ_TOK_KW_LINESIZE,     NULL,                          ztqMakeCmdSetLinesizeTree },
    { ZTQ_TOK_KW_PAGESIZE,     NULL,                          ztqMakeCmdSetPagesizeTree },
    { ZTQ_TOK_KW_COLSIZE,      NULL,                          ztqMakeCmdSetColsizeTree },
    { ZTQ_TOK_KW_NUMSIZE,      NULL,                          ztqMakeCmdSetNumsizeTree },
    { ZTQ_TOK_KW_DDLSIZE,      NULL,                          ztqMakeCmdSetDdlsizeTree },
    { ZTQ_TOK_KW_AUTOCOMMIT,   ztqMakeCmdSetAutocommitTree,   NULL },
    { ZTQ_TOK_KW_RESULT,       ztqMakeCmdSetResultTree,       NULL },
    { ZTQ_TOK_KW_SERVEROUTPUT, ztqMakeCmdSetServerOutputTree, NULL },
    { ZTQ_TOK_KW_HISTORY,      NULL,                          ztqMakeCmdSetHistoryTree },
    { ZTQ_TOK_KW_COLOR,        ztqMakeCmdSetColorTree,        NULL },
    { ZTQ_TOK_KW_ERROR,        ztqMakeCmdSetErrorTree,        NULL }
};

/* AUTOTRACE OFF | ON [EXPLAIN | VERBOSE] | VERBOSE | TRACEONLY */
static stlBool ztqCmdParseAutotrace( ztqCmdParser * aParser )
{
    // The default branch returns, so the switch gives this a value on each path that goes on.
    stlInt32 sMode;

    switch( aParser->mToken )
    {
        case ZTQ_TOK_KW_OFF:       sMode = ZTQ_AUTOTRACE_OFF;       break;
        case ZTQ_TOK_KW_ON:        sMode = ZTQ_AUTOTRACE_ON;        break;
        case ZTQ_TOK_KW_VERBOSE:   sMode = ZTQ_AUTOTRACE_VERBOSE;   break;
        case ZTQ_TOK_KW_TRACEONLY: sMode = ZTQ_AUTOTRACE_TRACEONLY; break;
        default:                   return ztqCmdSyntaxError( aParser );
    }
    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
    // Only ON may be followed by a second word. "AUTOTRACE VERBOSE ON" leaves ON unread and fails
    // the end test.
    if( sMode == ZTQ_AUTOTRACE_ON )
    {
        // ON EXPLAIN is consumed but gives the same mode as plain ON.
        if( aParser->mToken == ZTQ_TOK_KW_EXPLAIN )
        {
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        }
        else if( aParser->mToken == ZTQ_TOK_KW_VERBOSE )
        {
            // ON VERBOSE gives the same tree as VERBOSE alone.
            sMode = ZTQ_AUTOTRACE_VERBOSE;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        }
    }

    // No further token is read here: mToken already holds what follows the last word taken, ready
    // for the end test.
    return ztqCmdSetResult( aParser, ztqMakeCmdSetAutotraceTree( aParser->mContext, sMode ) );

    STL_FINISH;

    return STL_FALSE;
}

static stlBool ztqCmdParseSet( ztqCmdParser * aParser )
{
    const ztqSetRule * sRule = NULL;
    stlInt32           i;

    // Handled before the table search, since AUTOTRACE has no row and would otherwise end as an
    // unknown setting.
    if( aParser->mToken == ZTQ_TOK_KW_AUTOTRACE )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        return ztqCmdParseAutotrace( aParser );
    }

    // Finds the row while the setting's keyword is still the current token; the read that follows
    // moves on to its operand.
    for( i = 0; i < STL_ARRAY_SIZE( gZtqSetRules ); i++ )
    {
        if( gZtqSetRules[i].mKeyword == aParser->mToken )
        {
            sRule = &gZtqSetRules[i];
            break;
        }
    }
    if( sRule == NULL )
    {
        return ztqCmdSyntaxError( aParser );
    }

    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );

    // The filled builder decides the operand: "LINESIZE 80" has a number builder and so needs an
    // integer, "TIMING ON" an ON/OFF one. The wrong kind is refused in the rule called.
    return ( sRule->mOnOff != NULL ) ?
        ztqCmdParseOnOff( aParser, sRule->mOnOff ) : ztqCmdParseNumber( aParser, sRule->mNumber );

    STL_FINISH;

    return STL_FALSE;
}

/* An integer in aMin..aMax; outside it the builder refuses the command. */
static stlBool ztqCmdTakeBounded( ztqCmdParser * aParser,
                                  stlInt64       aMin,
                                  stlInt64       aMax,
                                  stlInt32     * aValue )
{
    // Held in 64 bits until the range is tested. Cast first, 4294967297 would become 1 and pass as
    // a valid length.
    stlInt64 sValue = 0;

    if( aParser->mToken != ZTQ_TOK_INTEGER )
    {
        return ztqCmdSyntaxError( aParser );
    }
    if( ztqCmdToInt64( aParser->mContext, aParser->mValue, &sValue ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // Both limits are inclusive. A negative value has to arrive as one integer token with its
    // sign, as no rule here joins a minus to a number.
    if( ( sValue < aMin ) || ( sValue > aMax ) )
    {
        // Sets the error without ztqCmderror, so ztqCmdparse sees a nonzero mError and does not
        // add "syntax error" to what is well formed but out of range.
        aParser->mContext->mError = 1;
        return STL_FALSE;
    }
    *aValue = (stlInt32)sValue;

    // aValue is written only after the range test, so a refused number leaves the caller's default
    // as it was. The limits passed in this grammar lie between -84 and 4000, so the cast above
    // loses nothing.
    return ztqCmdNext( aParser );
}

/* [ "(" p ")" ]; an absent part leaves aValue as it is. */
static stlBool ztqCmdTakeOptionalPrecision( ztqCmdParser * aParser,
                                            stlInt64       aMin,
                                            stlInt64       aMax,
                                            stlInt32     * aValue )
{
    // The caller must put its default in aValue before the call. With FLOAT that is 126: "FLOAT"
    // keeps it and "FLOAT(10)" replaces it by 10.
    if( aParser->mToken != ZTQ_TOK_OPEN_PAREN )
    {
        return STL_TRUE;
    }
    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
    // Once the parenthesis is open a number is required, so "()" is a syntax error and not the
    // default.
    STL_TRY( ztqCmdTakeBounded( aParser, aMin, aMax, aValue ) == STL_TRUE );
    return ztqCmdExpect( aParser, ZTQ_TOK_CLOSE_PAREN );

    STL_FINISH;

    return STL_FALSE;
}

/* "(" n [unit] ")" of the character types. */
static stlBool ztqCmdTakeCharLength( ztqCmdParser * aParser,
                                     stlInt64       aMax,
                                     stlInt32     * aLength,
                                     stlInt32     * aUnit )
{
    // The parenthesis is mandatory here. Callers for which the length is optional look for "("
    // before they call.
    STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_OPEN_PAREN ) == STL_TRUE );
    STL_TRY( ztqCmdTakeBounded( aParser, 1, aMax, aLength ) == STL_TRUE );

    *aUnit = ZTQ_LENGTH_UNIT_OCTETS;
    // Octets are preset, so "(10)" and "(10 BYTE)" mean the same, while "(10 CHAR)" and "(10
    // CHARACTERS)" change the unit. The limit aMax applies to the number in either unit.
    switch( aParser->mToken )
    {
        case ZTQ_TOK_KW_CHARACTERS:
        case ZTQ_TOK_KW_CHAR:
            *aUnit = ZTQ_LENGTH_UNIT_CHARACTERS;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_KW_OCTETS:
        case ZTQ_TOK_KW_BYTE:
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            break;
        // No unit word: the token is left for the closing parenthesis test, which also refuses an
        // unknown word.
        default:
            break;
    }

    return ztqCmdExpect( aParser, ZTQ_TOK_CLOSE_PAREN );

    STL_FINISH;

    return STL_FALSE;
}

/* [ "WITH TIME ZONE" ] */
static stlBool ztqCmdTakeWithTimeZone( ztqCmdParser * aParser, stlBool * aWith )
{
    *aWith = STL_FALSE;
    // Without WITH nothing is consumed and the answer is no time zone. After WITH both other words
    // are required, and aWith turns true only when all three were read.
    if( aParser->mToken != ZTQ_TOK_KW_WITH )
    {
        return STL_TRUE;
    }
    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
    STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_KW_TIME ) == STL_TRUE );
    STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_KW_ZONE ) == STL_TRUE );
    *aWith = STL_TRUE;
    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

/* INTERVAL field [ (q) ] [ TO field [ (f) ] ], SECOND [ (q [, f]) ] */
static stlBool ztqCmdParseIntervalType( ztqCmdParser * aParser, ztqHostVarType ** aType )
{
    // Defaults when no parentheses are given: 2 digits for the leading field and 6 for the
    // fraction of a second.
    stlInt32 sLeading  = 2;
    stlInt32 sFraction = 6;
    // Saved because mToken moves on, while the checks after TO still depend on which field came
    // first.
    stlInt32 sField    = aParser->mToken;
    stlInt32 sDataType = 0;
    // True once SECOND is the only or the last field. It decides whether the fraction reaches the
    // type or ZTQ_NOT_APPLICABLE does.
    stlBool  sSecond   = STL_FALSE;

    switch( sField )
    {
        case ZTQ_TOK_KW_YEAR:   sDataType = SQL_INTERVAL_YEAR;   break;
        case ZTQ_TOK_KW_MONTH:  sDataType = SQL_INTERVAL_MONTH;  break;
        case ZTQ_TOK_KW_DAY:    sDataType = SQL_INTERVAL_DAY;    break;
        case ZTQ_TOK_KW_HOUR:   sDataType = SQL_INTERVAL_HOUR;   break;
        case ZTQ_TOK_KW_MINUTE: sDataType = SQL_INTERVAL_MINUTE; break;
        case ZTQ_TOK_KW_SECOND: sDataType = SQL_INTERVAL_SECOND; sSecond = STL_TRUE; break;
        default:                return ztqCmdSyntaxError( aParser );
    }
    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );

    // SECOND alone takes both numbers in one pair of parentheses: SECOND(3,2) gives leading 3 and
    // fraction 2, and SECOND(3) keeps the fraction at 6. It has no TO part.
    if( sSecond == STL_TRUE )
    {
        if( aParser->mToken == ZTQ_TOK_OPEN_PAREN )
        {
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            STL_TRY( ztqCmdTakeBounded( aParser, 2, 6, &sLeading ) == STL_TRUE );
            if( aParser->mToken == ZTQ_TOK_COMMA )
            {
                STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
                STL_TRY( ztqCmdTakeBounded( aParser, 0, 6, &sFraction ) == STL_TRUE );
            }
            STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_CLOSE_PAREN ) == STL_TRUE );
        }
    }
    else
    {
        STL_TRY( ztqCmdTakeOptionalPrecision( aParser, 2, 6, &sLeading ) == STL_TRUE );

        // MONTH is missing on purpose of the grammar: nothing can follow it, so in "MONTH TO ..."
        // the TO stays unread and is refused by the end test.
        if( ( aParser->mToken == ZTQ_TOK_KW_TO ) &&
            ( ( sField == ZTQ_TOK_KW_YEAR ) || ( sField == ZTQ_TOK_KW_DAY ) ||
              ( sField == ZTQ_TOK_KW_HOUR ) || ( sField == ZTQ_TOK_KW_MINUTE ) ) )
        {
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );

            // The chain accepts only a last field finer than the first: YEAR goes with MONTH, DAY
            // with HOUR, MINUTE or SECOND, HOUR with MINUTE or SECOND, and MINUTE with SECOND.
            // YEAR TO SECOND is kept out by the test in the last branch.
            if( ( sField == ZTQ_TOK_KW_YEAR ) && ( aParser->mToken == ZTQ_TOK_KW_MONTH ) )
            {
                sDataType = SQL_INTERVAL_YEAR_TO_MONTH;
            }
            else if( ( sField == ZTQ_TOK_KW_DAY ) && ( aParser->mToken == ZTQ_TOK_KW_HOUR ) )
            {
                sDataType = SQL_INTERVAL_DAY_TO_HOUR;
            }
            else if( ( sField == ZTQ_TOK_KW_DAY ) && ( aParser->mToken == ZTQ_TOK_KW_MINUTE ) )
            {
                sDataType = SQL_INTERVAL_DAY_TO_MINUTE;
            }
            else if( ( sField == ZTQ_TOK_KW_HOUR ) && ( aParser->mToken == ZTQ_TOK_KW_MINUTE ) )
            {
                sDataType = SQL_INTERVAL_HOUR_TO_MINUTE;
            }
            else if( ( sField != ZTQ_TOK_KW_YEAR ) && ( aParser->mToken == ZTQ_TOK_KW_SECOND ) )
            {
                // The fraction now applies although SECOND was not the leading field; without this
                // it would be dropped from the type.
                sSecond   = STL_TRUE;
                sDataType = ( sField == ZTQ_TOK_KW_DAY ) ? SQL_INTERVAL_DAY_TO_SECOND :
                            ( sField == ZTQ_TOK_KW_HOUR ) ? SQL_INTERVAL_HOUR_TO_SECOND :
                            SQL_INTERVAL_MINUTE_TO_SECOND;
            }
            else
            {
                return ztqCmdSyntaxError( aParser );
            }
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );

            if( sSecond == STL_TRUE )
            {
                // Here the fraction stands alone in its parentheses: DAY(3) TO SECOND(2) ends as
                // SQL_INTERVAL_DAY_TO_SECOND with leading 3 and fraction 2.
                STL_TRY( ztqCmdTakeOptionalPrecision( aParser, 0, 6, &sFraction ) == STL_TRUE );
            }
        }
    }

    *aType = ztqMakeVarType( aParser->mContext,
                             sDataType,
                             sLeading,
                             ( sSecond == STL_TRUE ) ? sFraction : ZTQ_NOT_APPLICABLE,
                             ZTQ_LENGTH_UNIT_NA );
    // The result is tested here because ztqCmdParseVarType returns this rule's answer directly,
    // past its own NULL test.
    return ( *aType != NULL ) ? STL_TRUE : STL_FALSE;

    STL_FINISH;

    return STL_FALSE;
}

/* The data type of \var. */
static stlBool ztqCmdParseVarType( ztqCmdParser * aParser, ztqHostVarType ** aType )
{
    ztqCmdParseContext * sContext   = aParser->mContext;
    // Begins as the token of the type word. The LONG, TIME and TIMESTAMP cases later reuse it for
    // the SQL type code, so after that it must not be compared with tokens.
    stlInt32             sType      = aParser->mToken;
    stlInt32             sPrecision = 0;
    stlInt32             sScale     = 0;
    // CHAR without a length never calls ztqCmdTakeCharLength, so it takes its unit from this
    // value.
    stlInt32             sUnit      = ZTQ_LENGTH_UNIT_OCTETS;
    stlBool              sWith      = STL_FALSE;

    // A first pass that only checks the word, so that a wrong one is refused while it is still the
    // current token. A new type has to be added to both switches: missing here it is a syntax
    // error at once, missing below it falls to the default there.
    switch( sType )
    {
        case ZTQ_TOK_KW_BOOLEAN:
        case ZTQ_TOK_KW_NATIVE_SMALLINT:
        case ZTQ_TOK_KW_SMALLINT:
        case ZTQ_TOK_KW_NATIVE_INTEGER:
        case ZTQ_TOK_KW_INTEGER:
        case ZTQ_TOK_KW_NATIVE_BIGINT:
        case ZTQ_TOK_KW_BIGINT:
        case ZTQ_TOK_KW_NATIVE_REAL:
        case ZTQ_TOK_KW_REAL:
        case ZTQ_TOK_KW_NATIVE_DOUBLE:
        case ZTQ_TOK_KW_DOUBLE:
        case ZTQ_TOK_KW_FLOAT:
        case ZTQ_TOK_KW_NUMERIC:
        case ZTQ_TOK_KW_NUMBER:
        case ZTQ_TOK_KW_CHAR:
        case ZTQ_TOK_KW_CHARACTER:
        case ZTQ_TOK_KW_VARCHAR:
        case ZTQ_TOK_KW_LONG:
        case ZTQ_TOK_KW_BINARY:
        case ZTQ_TOK_KW_VARBINARY:
        case ZTQ_TOK_KW_DATE:
        case ZTQ_TOK_KW_TIME:
        case ZTQ_TOK_KW_TIMESTAMP:
        case ZTQ_TOK_KW_INTERVAL:
        case ZTQ_TOK_KW_ROWID:
            break;
        default:
            return ztqCmdSyntaxError( aParser );
    }

    // Read once for all types; from here mToken is what follows the type word, and a type without
    // operands leaves it for the end test.
    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );

    switch( sType )
    {
        case ZTQ_TOK_KW_BOOLEAN:
            *aType = ztqMakeVarType( sContext, SQL_BOOLEAN, ZTQ_NOT_APPLICABLE, 0, 0 );
            break;
        // The NATIVE_ words use the binary SQL types. The plain SMALLINT, INTEGER and BIGINT
        // become SQL_NUMERIC with 5, 10 and 19 digits, enough for 32767, 2147483647 and
        // 9223372036854775807, and the last argument still names the integer type that was
        // written.
        case ZTQ_TOK_KW_NATIVE_SMALLINT:
            *aType = ztqMakeIntegerVarType( sContext, SQL_SMALLINT, 15, SQL_SMALLINT );
            break;
        case ZTQ_TOK_KW_SMALLINT:
            *aType = ztqMakeIntegerVarType( sContext, SQL_NUMERIC, 5, SQL_SMALLINT );
            break;
        case ZTQ_TOK_KW_NATIVE_INTEGER:
            *aType = ztqMakeIntegerVarType( sContext, SQL_INTEGER, 31, SQL_INTEGER );
            break;
        case ZTQ_TOK_KW_INTEGER:
            *aType = ztqMakeIntegerVarType( sContext, SQL_NUMERIC, 10, SQL_INTEGER );
            break;
        case ZTQ_TOK_KW_NATIVE_BIGINT:
            *aType = ztqMakeIntegerVarType( sContext, SQL_BIGINT, 63, SQL_BIGINT );
            break;
        case ZTQ_TOK_KW_BIGINT:
            *aType = ztqMakeIntegerVarType( sContext, SQL_NUMERIC, 19, SQL_BIGINT );
            break;
        case ZTQ_TOK_KW_NATIVE_REAL:
            *aType = ztqMakeVarType( sContext, SQL_REAL, 23, 0, 0 );
            break;
        case ZTQ_TOK_KW_REAL:
            *aType = ztqMakeVarType( sContext, SQL_FLOAT, 24, 0, 0 );
            break;
        case ZTQ_TOK_KW_NATIVE_DOUBLE:
            *aType = ztqMakeVarType( sContext, SQL_DOUBLE, 52, 0, 0 );
            break;
        case ZTQ_TOK_KW_DOUBLE:
            // PRECISION is optional, so DOUBLE and DOUBLE PRECISION give the same type.
            if( aParser->mToken == ZTQ_TOK_KW_PRECISION )
            {
                STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            }
            *aType = ztqMakeVarType( sContext, SQL_FLOAT, 53, 0, 0 );
            break;
        case ZTQ_TOK_KW_FLOAT:
            // Both the default and the upper limit, so FLOAT and FLOAT(126) are the same.
            sPrecision = 126;
            STL_TRY( ztqCmdTakeOptionalPrecision( aParser, 1, 126, &sPrecision ) == STL_TRUE );
            *aType = ztqMakeVarType( sContext, SQL_FLOAT, sPrecision, 0, 0 );
            break;
        case ZTQ_TOK_KW_NUMERIC:
        case ZTQ_TOK_KW_NUMBER:
            // NUMERIC and NUMBER differ only in this branch. With parentheses they are alike:
            // NUMBER(10) and NUMERIC(10) both become SQL_NUMERIC with precision 10 and scale 0.
            if( aParser->mToken != ZTQ_TOK_OPEN_PAREN )
            {
                /* NUMBER alone is FLOAT(126) */
                *aType = ( sType == ZTQ_TOK_KW_NUMERIC ) ?
                    ztqMakeVarType( sContext, SQL_NUMERIC, 38, 0, 0 ) :
                    ztqMakeVarType( sContext, SQL_FLOAT, 126, 0, 0 );
                // Leaves the outer switch early, so the parenthesis code below runs only when "("
                // was seen.
                break;
            }
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            STL_TRY( ztqCmdTakeBounded( aParser, 1, 38, &sPrecision ) == STL_TRUE );
            if( aParser->mToken == ZTQ_TOK_COMMA )
            {
                STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
                // The scale may be negative or larger than the precision; the two are checked each
                // against its own range and not against each other.
                STL_TRY( ztqCmdTakeBounded( aParser, -84, 127, &sScale ) == STL_TRUE );
            }
            STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_CLOSE_PAREN ) == STL_TRUE );
            *aType = ztqMakeVarType( sContext, SQL_NUMERIC, sPrecision, sScale, 0 );
            break;
        case ZTQ_TOK_KW_CHAR:
        case ZTQ_TOK_KW_CHARACTER:
            // Only the long word CHARACTER may be followed by VARYING. After CHAR the word VARYING
            // stays unread and is refused by the end test. The varying form needs its length and
            // allows 4000, the fixed one 2000.
            if( ( sType == ZTQ_TOK_KW_CHARACTER ) && ( aParser->mToken == ZTQ_TOK_KW_VARYING ) )
            {
                STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
                STL_TRY( ztqCmdTakeCharLength( aParser, 4000, &sPrecision, &sUnit ) == STL_TRUE );
                *aType = ztqMakeVarType( sContext, SQL_VARCHAR, sPrecision, 0, sUnit );
                break;
            }
            // A fixed character type without a length is one octet long.
            sPrecision = 1;
            if( aParser->mToken == ZTQ_TOK_OPEN_PAREN )
            {
                STL_TRY( ztqCmdTakeCharLength( aParser, 2000, &sPrecision, &sUnit ) == STL_TRUE );
            }
            *aType = ztqMakeVarType( sContext, SQL_CHAR, sPrecision, 0, sUnit );
            break;
        case ZTQ_TOK_KW_VARCHAR:
            STL_TRY( ztqCmdTakeCharLength( aParser, 4000, &sPrecision, &sUnit ) == STL_TRUE );
            *aType = ztqMakeVarType( sContext, SQL_VARCHAR, sPrecision, 0, sUnit );
            break;
        case ZTQ_TOK_KW_LONG:
            // LONG is only a prefix, so the word after it selects the type. The breaks in here
            // leave the inner switch and all go on to the one builder call after it.
            switch( aParser->mToken )
            {
                case ZTQ_TOK_KW_VARCHAR:
                    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
                    // From here sType is an SQL type code and no longer a token; the builder call
                    // below reads it that way to choose the unit.
                    sType = SQL_LONGVARCHAR;
                    break;
                case ZTQ_TOK_KW_CHAR:
                case ZTQ_TOK_KW_CHARACTER:
                    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
                    // LONG CHAR and LONG CHARACTER both need VARYING, unlike LONG VARCHAR, which
                    // is complete by itself. LONG BINARY and LONG VARBINARY follow the same
                    // pattern.
                    STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_KW_VARYING ) == STL_TRUE );
                    sType = SQL_LONGVARCHAR;
                    break;
                case ZTQ_TOK_KW_VARBINARY:
                    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
                    sType = SQL_LONGVARBINARY;
                    break;
                case ZTQ_TOK_KW_BINARY:
                    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
                    STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_KW_VARYING ) == STL_TRUE );
                    sType = SQL_LONGVARBINARY;
                    break;
                default:
                    return ztqCmdSyntaxError( aParser );
            }
            *aType = ztqMakeVarType( sContext,
                                     sType,
                                     STL_INT32_MAX,
                                     0,
                                     ( sType == SQL_LONGVARCHAR ) ? ZTQ_LENGTH_UNIT_OCTETS : 0 );
            break;
        case ZTQ_TOK_KW_BINARY:
            // BINARY VARYING(n) gives the same type as VARBINARY(n), with the length required.
            // Plain BINARY may leave it out and then has length 1.
            if( aParser->mToken == ZTQ_TOK_KW_VARYING )
            {
                STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
                STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_OPEN_PAREN ) == STL_TRUE );
                STL_TRY( ztqCmdTakeBounded( aParser, 1, 4000, &sPrecision ) == STL_TRUE );
                STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_CLOSE_PAREN ) == STL_TRUE );
                *aType = ztqMakeVarType( sContext, SQL_VARBINARY, sPrecision, 0, 0 );
                break;
            }
            sPrecision = 1;
            STL_TRY( ztqCmdTakeOptionalPrecision( aParser, 1, 2000, &sPrecision ) == STL_TRUE );
            *aType = ztqMakeVarType( sContext, SQL_BINARY, sPrecision, 0, 0 );
            break;
        case ZTQ_TOK_KW_VARBINARY:
            // The parentheses are required, so the optional form is not used: a bare VARBINARY is
            // a syntax error.
            STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_OPEN_PAREN ) == STL_TRUE );
            STL_TRY( ztqCmdTakeBounded( aParser, 1, 4000, &sPrecision ) == STL_TRUE );
            STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_CLOSE_PAREN ) == STL_TRUE );
            *aType = ztqMakeVarType( sContext, SQL_VARBINARY, sPrecision, 0, 0 );
            break;
        case ZTQ_TOK_KW_DATE:
            *aType = ztqMakeVarType( sContext, SQL_TYPE_DATE, 0, 0, 0 );
            break;
        case ZTQ_TOK_KW_TIME:
        case ZTQ_TOK_KW_TIMESTAMP:
            // Default fraction digits, used when no "(p)" follows.
            sPrecision = 6;
            // The precision comes before the time zone words: TIMESTAMP(3) WITH TIME ZONE ends as
            // SQL_TIMESTAMP_TZ with precision 3.
            STL_TRY( ztqCmdTakeOptionalPrecision( aParser, 0, 6, &sPrecision ) == STL_TRUE );
            STL_TRY( ztqCmdTakeWithTimeZone( aParser, &sWith ) == STL_TRUE );
            // The token has to be tested before sType is overwritten with the SQL type in either
            // branch.
            if( sType == ZTQ_TOK_KW_TIME )
            {
                sType = ( sWith == STL_TRUE ) ? SQL_TIME_TZ : SQL_TYPE_TIME;
            }
            else
            {
                sType = ( sWith == STL_TRUE ) ? SQL_TIMESTAMP_TZ : SQL_TYPE_TIMESTAMP;
            }
            *aType = ztqMakeVarType( sContext, sType, sPrecision, ZTQ_NOT_APPLICABLE, 0 );
            break;
        case ZTQ_TOK_KW_INTERVAL:
            return ztqCmdParseIntervalType( aParser, aType );
        case ZTQ_TOK_KW_ROWID:
            *aType = ztqMakeVarType( sContext, SQL_ROWID, ZTQ_NOT_APPLICABLE, ZTQ_NOT_APPLICABLE, 0 );
            break;
        default:
            // Reached only if the two switches differ. No message is given here; ztqCmdparse adds
            // one when mError is still 0.
            return STL_FALSE;
    }

    // One NULL test for the builder calls that leave the switch by a break.
    return ( *aType != NULL ) ? STL_TRUE : STL_FALSE;

    STL_FINISH;

    return STL_FALSE;
}

/* XA flags: nothing, one flag, or two joined by "|". */
static stlBool ztqCmdTakeXaFlag( ztqCmdParser * aParser, stlInt64 * aFlag )
{
    // Whether a flag suits the XA call it is written after is not checked here; the grammar
    // accepts each of these words after any of them.
    switch( aParser->mToken )
    {
        case ZTQ_TOK_KW_ASYNC:    *aFlag = TMASYNC;      break;
        case ZTQ_TOK_KW_ONEPHASE: *aFlag = TMONEPHASE;   break;
        case ZTQ_TOK_KW_FAIL:     *aFlag = TMFAIL;       break;
        case ZTQ_TOK_KW_NOWAIT:   *aFlag = TMNOWAIT;     break;
        case ZTQ_TOK_KW_RESUME:   *aFlag = TMRESUME;     break;
        case ZTQ_TOK_KW_SUCCESS:  *aFlag = TMSUCCESS;    break;
        case ZTQ_TOK_KW_SUSPEND:  *aFlag = TMSUSPEND;    break;
        case ZTQ_TOK_KW_START:    *aFlag = TMSTARTRSCAN; break;
        case ZTQ_TOK_KW_END:      *aFlag = TMENDRSCAN;   break;
        case ZTQ_TOK_KW_MULTIPLE: *aFlag = TMMULTIPLE;   break;
        case ZTQ_TOK_KW_JOIN:     *aFlag = TMJOIN;       break;
        case ZTQ_TOK_KW_MIGRATE:  *aFlag = TMMIGRATE;    break;
        default:                  return ztqCmdSyntaxError( aParser );
    }
    return ztqCmdNext( aParser );
}

// Must be the last part of a command: the flags count as absent only at the end of the text, so
// any other leftover token is read as a flag and refused.
static stlBool ztqCmdParseXaFlags( ztqCmdParser * aParser, stlInt64 * aFlags )
{
    ztqXaFlagItem * sList = NULL;
    ztqXaFlagItem * sItem;
    stlInt64        sFlag = 0;

    *aFlags = 0;
    if( aParser->mToken == ZTQ_TOK_END )
    {
        return STL_TRUE;
    }

    /* a "|" without a flag before it is refused here */
    STL_TRY( ztqCmdTakeXaFlag( aParser, &sFlag ) == STL_TRUE );
    sList = ztqMakeXaFlag( aParser->mContext, sFlag );
    STL_TRY( sList != NULL );

    // One "|" at most. In "JOIN | NOWAIT | FAIL" the second bar stays unread and fails the end
    // test.
    if( aParser->mToken == ZTQ_TOK_BAR )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        STL_TRY( ztqCmdTakeXaFlag( aParser, &sFlag ) == STL_TRUE );
        sItem = ztqMakeXaFlag( aParser->mContext, sFlag );
        STL_TRY( sItem != NULL );
        STL_IGNORE( ztqAddXaFlag( aParser->mContext, sList, sItem ) );
    }

    // The list is walked from its head, so one flag and two are treated alike. The values are
    // ORed, so the same flag written twice counts once.
    for( sItem = sList; sItem != NULL; sItem = sItem->mNext )
    {
        *aFlags |= sItem->mFlag;
    }

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

/* An xid: an integer or a 'text' in the XID text form. */
static stlBool ztqCmdTakeXid( ztqCmdParser * aParser, XID * aXid )
{
    XID * sXid;

    // Both forms end as an XID pointer, so one NULL test below covers a bad number and a bad text.
    if( aParser->mToken == ZTQ_TOK_INTEGER )
    {
        sXid = ztqXaXidFromNumber( aParser->mContext, aParser->mValue );
    }
    else if( aParser->mToken == ZTQ_TOK_STRING )
    {
        sXid = ztqXaXidFromString( aParser->mContext, aParser->mValue );
    }
    else
    {
        return ztqCmdSyntaxError( aParser );
    }
    if( sXid == NULL )
    {
        return STL_FALSE;
    }
    // Copied into the caller's XID, so the caller does not depend on how long the returned pointer
    // stays valid. aXid is left untouched when the conversion fails.
    stlMemmove( aXid, sXid, sizeof( XID ) );

    return ztqCmdNext( aParser );
}

// Six of the XA commands take an xid and flags, so ztqCmdParseXa only picks a builder of this
// shape and shares the parsing.
typedef ztqCmdTree * (*ztqXaXidTreeBuilder)( ztqCmdParseContext * aContext, const XID * aXid, stlInt64 aFlags );

static stlBool ztqCmdParseXa( ztqCmdParser * aParser )
{
    // Set by the cases that break out of the switch; the others return, so it has a value where it
    // is called.
    ztqXaXidTreeBuilder   sBuilder;
    XID                   sXid;
    stlInt64              sFlags = 0;
    stlChar             * sText  = NULL;
    // Kept because OPEN and CLOSE share one case and are told apart only after their operands have
    // been read.
    stlInt32              sWord  = aParser->mToken;

    switch( sWord )
    {
        case ZTQ_TOK_KW_OPEN:
        case ZTQ_TOK_KW_CLOSE:
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            if( aParser->mToken != ZTQ_TOK_STRING )
            {
                return ztqCmdSyntaxError( aParser );
            }
            // Taken before the next read replaces mValue, then used only after the flags have been
            // parsed.
            sText = aParser->mValue;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            STL_TRY( ztqCmdParseXaFlags( aParser, &sFlags ) == STL_TRUE );
            return ztqCmdSetResult( aParser,
                                    ( sWord == ZTQ_TOK_KW_OPEN ) ?
                                    ztqMakeCmdXaOpenTree( aParser->mContext, sText, sFlags ) :
                                    ztqMakeCmdXaCloseTree( aParser->mContext, sText, sFlags ) );
        case ZTQ_TOK_KW_RECOVER:
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            if( aParser->mToken != ZTQ_TOK_INTEGER )
            {
                return ztqCmdSyntaxError( aParser );
            }
            // The count of RECOVER is passed on as text, like the numbers of \set, with no range
            // check here.
            sText = aParser->mValue;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            STL_TRY( ztqCmdParseXaFlags( aParser, &sFlags ) == STL_TRUE );
            return ztqCmdSetResult( aParser, ztqMakeCmdXaRecoverTree( aParser->mContext, sText, sFlags ) );
        case ZTQ_TOK_KW_START:    sBuilder = ztqMakeCmdXaStartTree;    break;
        case ZTQ_TOK_KW_END:      sBuilder = ztqMakeCmdXaEndTree;      break;
        case ZTQ_TOK_KW_COMMIT:   sBuilder = ztqMakeCmdXaCommitTree;   break;
        case ZTQ_TOK_KW_ROLLBACK: sBuilder = ztqMakeCmdXaRollbackTree; break;
        case ZTQ_TOK_KW_PREPARE:  sBuilder = ztqMakeCmdXaPrepareTree;  break;
        case ZTQ_TOK_KW_FORGET:   sBuilder = ztqMakeCmdXaForgetTree;   break;
        default:
            return ztqCmdSyntaxError( aParser );
    }

    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
    // The xid is required for the six commands that get here; END or a word in its place is a
    // syntax error.
    STL_TRY( ztqCmdTakeXid( aParser, &sXid ) == STL_TRUE );
    STL_TRY( ztqCmdParseXaFlags( aParser, &sFlags ) == STL_TRUE );

    // sXid lives in this function's frame, so a tree that outlives the call must hold its own copy
    // and not this address.
    return ztqCmdSetResult( aParser, sBuilder( aParser->mContext, &sXid, sFlags ) );

    STL_FINISH;

    return STL_FALSE;
}

/* One option word of a \ddl_ command and the kind it selects. */
typedef struct ztqDDLOption
{
    // Together with mToken the key of the row; the same option word appears under several commands
    // with different kinds.
    stlInt32 mCmdType;
    stlInt32 mToken;     /* ZTQ_TOK_END: no option */
    // Not unique by itself: \ddl_cluster and a bare \ddl_db both have kind 1, so the tree needs
    // the command type as well.
    stlInt32 mKind;
} ztqDDLOption;

/* SCHEMA PATH of \ddl_auth is SCHEMA followed by PATH: kind 18. */
#define ZTQ_DDL_KIND_AUTH_SCHEMA_PATH  18

// Lists which option words each command accepts; a pair that is not here is a syntax error. Kind
// 18 has no row, because it needs two words and is set in ztqCmdParseDDL.
static const ztqDDLOption gZtqDDLOptions[] =
{
    { ZTQ_CMD_TYPE_DDL_CLUSTER,        ZTQ_TOK_END,              1 },
    { ZTQ_CMD_TYPE_DDL_DB,             ZTQ_TOK_END,              1 },
    { ZTQ_CMD_TYPE_DDL_DB,             ZTQ_TOK_KW_GRANT,         2 },
    { ZTQ_CMD_TYPE_DDL_DB,             ZTQ_TOK_KW_COMMENT,       3 },
    { ZTQ_CMD_TYPE_DDL_TABLESPACE,     ZTQ_TOK_END,              4 },
    { ZTQ_CMD_TYPE_DDL_TABLESPACE,     ZTQ_TOK_KW_CREATE,        5 },
    { ZTQ_CMD_TYPE_DDL_TABLESPACE,     ZTQ_TOK_KW_ALTER,         6 },
    { ZTQ_CMD_TYPE_DDL_TABLESPACE,     ZTQ_TOK_KW_TABLE,         7 },
    { ZTQ_CMD_TYPE_DDL_TABLESPACE,     ZTQ_TOK_KW_CONSTRAINT,    8 },
    { ZTQ_CMD_TYPE_DDL_TABLESPACE,     ZTQ_TOK_KW_INDEX,         9 },
    { ZTQ_CMD_TYPE_DDL_TABLESPACE,     ZTQ_TOK_KW_GRANT,        10 },
    { ZTQ_CMD_TYPE_DDL_TABLESPACE,     ZTQ_TOK_KW_COMMENT,      11 },
    { ZTQ_CMD_TYPE_DDL_PROFILE,        ZTQ_TOK_END,             12 },
    { ZTQ_CMD_TYPE_DDL_PROFILE,        ZTQ_TOK_KW_CREATE,       13 },
    { ZTQ_CMD_TYPE_DDL_PROFILE,        ZTQ_TOK_KW_COMMENT,      14 },
    { ZTQ_CMD_TYPE_DDL_AUTH,           ZTQ_TOK_END,             15 },
    { ZTQ_CMD_TYPE_DDL_AUTH,           ZTQ_TOK_KW_CREATE,       16 },
    { ZTQ_CMD_TYPE_DDL_AUTH,           ZTQ_TOK_KW_SCHEMA,       17 },
    { ZTQ_CMD_TYPE_DDL_AUTH,           ZTQ_TOK_KW_TABLE,        19 },
    { ZTQ_CMD_TYPE_DDL_AUTH,           ZTQ_TOK_KW_CONSTRAINT,   20 },
    { ZTQ_CMD_TYPE_DDL_AUTH,           ZTQ_TOK_KW_INDEX,        21 },
    { ZTQ_CMD_TYPE_DDL_AUTH,           ZTQ_TOK_KW_VIEW,         22 },
    { ZTQ_CMD_TYPE_DDL_AUTH,           ZTQ_TOK_KW_SEQUENCE,     23 },
    { ZTQ_CMD_TYPE_DDL_AUTH,           ZTQ_TOK_KW_SYNONYM,      24 },
    { ZTQ_CMD_TYPE_DDL_AUTH,           ZTQ_TOK_KW_PROCEDURE,    25 },
    { ZTQ_CMD_TYPE_DDL_AUTH,           ZTQ_TOK_KW_COMMENT,      26 },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,         ZTQ_TOK_END,             27 },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,         ZTQ_TOK_KW_CREATE,       28 },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,         ZTQ_TOK_KW_TABLE,        29 },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,         ZTQ_TOK_KW_CONSTRAINT,   30 },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,         ZTQ_TOK_KW_INDEX,        31 },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,         ZTQ_TOK_KW_VIEW,         32 },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,         ZTQ_TOK_KW_SEQUENCE,     33 },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,         ZTQ_TOK_KW_SYNONYM,      34 },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,         ZTQ_TOK_KW_PROCEDURE,    35 },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,         ZTQ_TOK_KW_GRANT,        36 },
    { ZTQ_CMD_TYPE_DDL_SCHEMA,         ZTQ_TOK_KW_COMMENT,      37 },
    { ZTQ_CMD_TYPE_DDL_PUBLIC_SYNONYM, ZTQ_TOK_END,             38 },
    { ZTQ_CMD_TYPE_DDL_PUBLIC_SYNONYM, ZTQ_TOK_KW_CREATE,       39 },
    { ZTQ_CMD_TYPE_DDL_TABLE,          ZTQ_TOK_END,             40 },
    { ZTQ_CMD_TYPE_DDL_TABLE,          ZTQ_TOK_KW_CREATE,       41 },
    { ZTQ_CMD_TYPE_DDL_TABLE,          ZTQ_TOK_KW_CONSTRAINT,   42 },
    { ZTQ_CMD_TYPE_DDL_TABLE,          ZTQ_TOK_KW_INDEX,        43 },
    { ZTQ_CMD_TYPE_DDL_TABLE,          ZTQ_TOK_KW_IDENTITY,     44 },
    { ZTQ_CMD_TYPE_DDL_TABLE,          ZTQ_TOK_KW_SUPPLEMENTAL, 45 },
    { ZTQ_CMD_TYPE_DDL_TABLE,          ZTQ_TOK_KW_GRANT,        46 },
    { ZTQ_CMD_TYPE_DDL_TABLE,          ZTQ_TOK_KW_COMMENT,      47 },
    { ZTQ_CMD_TYPE_DDL_CONSTRAINT,     ZTQ_TOK_END,             48 },
    { ZTQ_CMD_TYPE_DDL_CONSTRAINT,     ZTQ_TOK_KW_ALTER,        49 },
    { ZTQ_CMD_TYPE_DDL_CONSTRAINT,     ZTQ_TOK_KW_COMMENT,      50 },
    { ZTQ_CMD_TYPE_DDL_INDEX,          ZTQ_TOK_END,             51 },
    { ZTQ_CMD_TYPE_DDL_INDEX,          ZTQ_TOK_KW_CREATE,       52 },
    { ZTQ_CMD_TYPE_DDL_INDEX,          ZTQ_TOK_KW_COMMENT,      53 },
    { ZTQ_CMD_TYPE_DDL_VIEW,           ZTQ_TOK_END,             54 },
    { ZTQ_CMD_TYPE_DDL_VIEW,           ZTQ_TOK_KW_CREATE,       55 },
    { ZTQ_CMD_TYPE_DDL_VIEW,           ZTQ_TOK_KW_GRANT,        56 },
    { ZTQ_CMD_TYPE_DDL_VIEW,           ZTQ_TOK_KW_COMMENT,      57 },
    { ZTQ_CMD_TYPE_DDL_SEQUENCE,       ZTQ_TOK_END,             58 },
    { ZTQ_CMD_TYPE_DDL_SEQUENCE,       ZTQ_TOK_KW_CREATE,       59 },
    { ZTQ_CMD_TYPE_DDL_SEQUENCE,       ZTQ_TOK_KW_RESTART,      60 },
    { ZTQ_CMD_TYPE_DDL_SEQUENCE,       ZTQ_TOK_KW_GRANT,        61 },
    { ZTQ_CMD_TYPE_DDL_SEQUENCE,       ZTQ_TOK_KW_COMMENT,      62 },
    { ZTQ_CMD_TYPE_DDL_SYNONYM,        ZTQ_TOK_END,             63 },
    { ZTQ_CMD_TYPE_DDL_SYNONYM,        ZTQ_TOK_KW_CREATE,       64 },
    { ZTQ_CMD_TYPE_DDL_PROCEDURE,      ZTQ_TOK_END,             65 },
    { ZTQ_CMD_TYPE_DDL_PROCEDURE,      ZTQ_TOK_KW_CREATE,       66 },
    { ZTQ_CMD_TYPE_DDL_PROCEDURE,      ZTQ_TOK_KW_GRANT,        67 },
    { ZTQ_CMD_TYPE_DDL_PROCEDURE,      ZTQ_TOK_KW_COMMENT,      68 }
};

static stlBool ztqCmdParseDDL( ztqCmdParser * aParser, stlInt32 aCmdType )
{
    ztqIdentifier * sList = NULL;
    stlChar       * sName = NULL;
    // Negative means no row was found; the kinds in the table start at 1.
    stlInt32        sKind = -1;
    stlInt32        i;

    // Three shapes of operand: none, a single ident, or an object that may be qualified. With
    // "\ddl_schema A.B" only A is taken, and the dot then matches no option and is refused.
    switch( aCmdType )
    {
        case ZTQ_CMD_TYPE_DDL_CLUSTER:
        case ZTQ_CMD_TYPE_DDL_DB:
            break;
        case ZTQ_CMD_TYPE_DDL_TABLESPACE:
        case ZTQ_CMD_TYPE_DDL_PROFILE:
        case ZTQ_CMD_TYPE_DDL_AUTH:
        case ZTQ_CMD_TYPE_DDL_SCHEMA:
        case ZTQ_CMD_TYPE_DDL_PUBLIC_SYNONYM:
            STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sName ) == STL_TRUE );
            sList = ztqMakeIdentifier( aParser->mContext, sName );
            STL_TRY( sList != NULL );
            break;
        default:
            // Tables, constraints, indexes, views, sequences, synonyms and procedures come here.
            // "\ddl_table S.T INDEX" gives the list S, T and then kind 43.
            STL_TRY( ztqCmdTakeObject( aParser, STL_TRUE, &sList ) == STL_TRUE );
            break;
    }

    // The current token is looked up before it is consumed. At the end of the text it matches the
    // ZTQ_TOK_END row, which is how a command without an option gets its kind.
    for( i = 0; i < STL_ARRAY_SIZE( gZtqDDLOptions ); i++ )
    {
        if( ( gZtqDDLOptions[i].mCmdType == aCmdType ) &&
            ( gZtqDDLOptions[i].mToken == aParser->mToken ) )
        {
            sKind = gZtqDDLOptions[i].mKind;
            break;
        }
    }
    if( sKind < 0 )
    {
        return ztqCmdSyntaxError( aParser );
    }
    // The end token is not read past, so the end test in ztqCmdParseCommand still finds it.
    if( aParser->mToken != ZTQ_TOK_END )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        if( ( aCmdType == ZTQ_CMD_TYPE_DDL_AUTH ) &&
            ( sKind == 17 ) &&
            ( aParser->mToken == ZTQ_TOK_KW_PATH ) )
        {
            sKind = ZTQ_DDL_KIND_AUTH_SCHEMA_PATH;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        }
    }

    return ztqCmdSetResult( aParser, ztqMakeCmdDDLTree( aParser->mContext, aCmdType, sList, sKind ) );

    STL_FINISH;

    return STL_FALSE;
}

/* \connect [user password] [AS SYSDBA|ADMIN] | user password ( new ) */
static stlBool ztqCmdParseConnect( ztqCmdParser * aParser )
{
    stlChar           * sUser     = NULL;
    stlChar           * sPassword = NULL;
    stlChar           * sNew      = NULL;
    stlInt32            sMode     = ZTQ_CONNECT_MODE_NONE;

    // Only a command that starts with AS may leave out user and password, which then stay NULL. A
    // bare \connect comes in here and fails for want of an ident.
    if( aParser->mToken != ZTQ_TOK_AS )
    {
        STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sUser ) == STL_TRUE );
        STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sPassword ) == STL_TRUE );
    }

    // AS and the new password exclude each other: after either part the command must end, so sMode
    // stays ZTQ_CONNECT_MODE_NONE whenever sNew is set.
    if( aParser->mToken == ZTQ_TOK_AS )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        if( aParser->mToken == ZTQ_TOK_KW_SYSDBA )
        {
            sMode = ZTQ_CONNECT_MODE_SYSDBA;
        }
        else if( aParser->mToken == ZTQ_TOK_KW_ADMIN )
        {
            sMode = ZTQ_CONNECT_MODE_ADMIN;
        }
        else
        {
            return ztqCmdSyntaxError( aParser );
        }
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
    }
    else if( aParser->mToken == ZTQ_TOK_OPEN_PAREN )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        // The three texts are pointers kept across several reads and used together in the builder
        // call at the end.
        STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sNew ) == STL_TRUE );
        STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_CLOSE_PAREN ) == STL_TRUE );
    }

    return ztqCmdSetResult( aParser,
                            ztqMakeCmdConnectTree( aParser->mContext, sUser, sPassword, sNew, sMode ) );

    STL_FINISH;

    return STL_FALSE;
}

/* \explain PLAN [VERBOSE] [ON] | PLAN ONLY, then the statement. */
static stlBool ztqCmdParseExplain( ztqCmdParser * aParser )
{
    stlInt16            sMode = ZTQ_EXPLAIN_PLAN_ON;
    // Offset in the command text where the statement begins, for a builder that gets no copy of
    // the text.
    stlInt32            sStart;

    STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_KW_PLAN ) == STL_TRUE );

    if( aParser->mToken == ZTQ_TOK_KW_VERBOSE )
    {
        sMode = ZTQ_EXPLAIN_PLAN_VERBOSE;
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        // ON is optional after VERBOSE. If present, the statement starts right behind it; if not,
        // the token just read is already the statement's first word, so the start goes back to
        // where that token begins.
        if( aParser->mToken == ZTQ_TOK_KW_ON )
        {
            sStart = aParser->mContext->mEndOffset;
        }
        else
        {
            sStart = ztqCmdTokenStart( aParser );
        }
    }
    else if( aParser->mToken == ZTQ_TOK_KW_ON )
    {
        // Nothing is read after ON, so mEndOffset is still the end of that word. In "\explain PLAN
        // ON SELECT 1" it is 16, and the blank before SELECT belongs to the text passed on.
        sStart = aParser->mContext->mEndOffset;
    }
    else if( aParser->mToken == ZTQ_TOK_KW_ONLY )
    {
        sMode  = ZTQ_EXPLAIN_PLAN_ONLY;
        sStart = aParser->mContext->mEndOffset;
    }
    else
    {
        sStart = ztqCmdTokenStart( aParser );
    }

    /* a plan needs a statement */
    if( aParser->mToken == ZTQ_TOK_END )
    {
        return ztqCmdSyntaxError( aParser );
    }

    STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdExplainPlanTree( aParser->mContext, sMode, sStart ) ) == STL_TRUE );
    // Keeps the statement from being scanned as command tokens; ztqCmdParseCommand returns this
    // rule's result without an end test.
    aParser->mStopped = STL_TRUE;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

static stlBool ztqCmdParseStartup( ztqCmdParser * aParser, stlBool aCluster )
{
    stlInt32            sPhase = ZTQ_STARTUP_PHASE_OPEN;
    // The default scope for an open: the whole cluster for the cluster form, the local server
    // otherwise. A bare command and an explicit OPEN both use it.
    stlInt32            sScope = ( aCluster == STL_TRUE ) ? ZTQ_STARTUP_OPEN_GLOBAL : ZTQ_STARTUP_OPEN_LOCAL;

    switch( aParser->mToken )
    {
        case ZTQ_TOK_END:
            break;
        case ZTQ_TOK_KW_NOMOUNT:
            sPhase = ZTQ_STARTUP_PHASE_NOMOUNT;
            // Below the open phase the scope is local even for the cluster form, which replaces
            // the GLOBAL default set above.
            sScope = ZTQ_STARTUP_OPEN_LOCAL;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_KW_MOUNT:
            sPhase = ZTQ_STARTUP_PHASE_MOUNT;
            sScope = ZTQ_STARTUP_OPEN_LOCAL;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_KW_OPEN:
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_KW_LOCAL:
        case ZTQ_TOK_KW_GLOBAL:
            // LOCAL and GLOBAL belong to the cluster form only, and OPEN is then required after
            // them.
            if( aCluster == STL_FALSE )
            {
                return ztqCmdSyntaxError( aParser );
            }
            // The scope must be read from mToken before the next line moves on to OPEN.
            sScope = ( aParser->mToken == ZTQ_TOK_KW_LOCAL ) ? ZTQ_STARTUP_OPEN_LOCAL : ZTQ_STARTUP_OPEN_GLOBAL;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_KW_OPEN ) == STL_TRUE );
            break;
        default:
            return ztqCmdSyntaxError( aParser );
    }

    return ztqCmdSetResult( aParser,
                            ztqMakeCmdStartupTree( aParser->mContext, sPhase, sScope,
                                                   ( aCluster == STL_TRUE ) ?
                                                   ZTQ_TARGET_CLUSTER : ZTQ_TARGET_SERVER ) );

    STL_FINISH;

    return STL_FALSE;
}

static stlBool ztqCmdParseShutdown( ztqCmdParser * aParser, stlBool aCluster )
{
    stlInt32             sMode;

    switch( aParser->mToken )
    {
        // No word means the same as NORMAL.
        case ZTQ_TOK_END:                sMode = ZTQ_SHUTDOWN_NORMAL;        break;
        case ZTQ_TOK_KW_ABORT:           sMode = ZTQ_SHUTDOWN_ABORT;         break;
        case ZTQ_TOK_KW_OPERATIONAL:     sMode = ZTQ_SHUTDOWN_OPERATIONAL;   break;
        case ZTQ_TOK_KW_IMMEDIATE:       sMode = ZTQ_SHUTDOWN_IMMEDIATE;     break;
        case ZTQ_TOK_KW_TRANSACTIONAL:   sMode = ZTQ_SHUTDOWN_TRANSACTIONAL; break;
        case ZTQ_TOK_KW_NORMAL:          sMode = ZTQ_SHUTDOWN_NORMAL;        break;
        default:                         return ztqCmdSyntaxError( aParser );
    }
    // The end token is left in place, since ztqCmdParseCommand still has to see it; only a real
    // mode word is consumed.
    if( aParser->mToken != ZTQ_TOK_END )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
    }

    return ztqCmdSetResult( aParser,
                            ztqMakeCmdShutdownTree( aParser->mContext, sMode,
                                                    ( aCluster == STL_TRUE ) ?
                                                    ZTQ_TARGET_CLUSTER : ZTQ_TARGET_SERVER ) );

    STL_FINISH;

    return STL_FALSE;
}

static stlBool ztqCmdParseEdit( ztqCmdParser * aParser )
{
    // At most one of the two is set. Both stay NULL for a bare \edit, which is how the builder can
    // tell the three forms apart.
    stlChar * sFile   = NULL;
    stlChar * sNumber = NULL;

    switch( aParser->mToken )
    {
        case ZTQ_TOK_END:
            break;
        case ZTQ_TOK_STRING:
            sFile = aParser->mValue;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_KW_HISTORY:
            // The word HISTORY adds nothing to the tree: "HISTORY 3" and "3" both end with sNumber
            // "3" and no file.
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            if( aParser->mToken != ZTQ_TOK_INTEGER )
            {
                return ztqCmdSyntaxError( aParser );
            }
            /* fall through */
        case ZTQ_TOK_INTEGER:
            sNumber = aParser->mValue;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            break;
        default:
            return ztqCmdSyntaxError( aParser );
    }

    return ztqCmdSetResult( aParser, ztqMakeCmdEditTree( aParser->mContext, sFile, sNumber ) );

    STL_FINISH;

    return STL_FALSE;
}

static stlBool ztqCmdParseSpool( ztqCmdParser * aParser )
{
    stlChar         * sFile = NULL;
    // Stays at SHOW, with no file, when nothing follows the command.
    stlInt32          sMode = ZTQ_SPOOL_MODE_SHOW;

    if( aParser->mToken == ZTQ_TOK_KW_OFF )
    {
        sMode = ZTQ_SPOOL_MODE_OFF;
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
    }
    else if( aParser->mToken == ZTQ_TOK_STRING )
    {
        sFile = aParser->mValue;
        // A file without a mode word is replaced, the same as with REPLACE written out.
        sMode = ZTQ_SPOOL_MODE_REPLACE;
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        if( ( aParser->mToken == ZTQ_TOK_KW_APPEND ) ||
            ( aParser->mToken == ZTQ_TOK_KW_CREATE ) ||
            ( aParser->mToken == ZTQ_TOK_KW_REPLACE ) )
        {
            sMode = ( aParser->mToken == ZTQ_TOK_KW_APPEND ) ? ZTQ_SPOOL_MODE_APPEND :
                    ( aParser->mToken == ZTQ_TOK_KW_CREATE ) ? ZTQ_SPOOL_MODE_CREATE :
                    ZTQ_SPOOL_MODE_REPLACE;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        }
    }
    else if( aParser->mToken != ZTQ_TOK_END )
    {
        return ztqCmdSyntaxError( aParser );
    }

    return ztqCmdSetResult( aParser, ztqMakeCmdSpoolTree( aParser->mContext, sFile, sMode ) );

    STL_FINISH;

    return STL_FALSE;
}

/* \use name EXEC [SQL] | PREPARE SQL */
static stlBool ztqCmdParseUse( ztqCmdParser * aParser )
{
    ztqCmdParseContext * sContext = aParser->mContext;
    stlChar            * sName    = NULL;
    stlBool              sExec;

    STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sName ) == STL_TRUE );

    if( aParser->mToken == ZTQ_TOK_KW_EXEC )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        // EXEC alone runs what was prepared. This path does not set mStopped, so
        // ztqCmdParseCommand goes on to its end test, which holds because the end token is
        // current.
        if( aParser->mToken == ZTQ_TOK_END )
        {
            return ztqCmdSetResult( aParser, ztqMakeCmdUseStmtExecPreparedTree( sContext, sName ) );
        }
        sExec = STL_TRUE;
    }
    else if( aParser->mToken == ZTQ_TOK_KW_PREPARE )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        sExec = STL_FALSE;
    }
    else
    {
        return ztqCmdSyntaxError( aParser );
    }

    // Compared by hand and not with ztqCmdExpect, which would scan the first word of the statement
    // and move mEndOffset past it. As it stands, mEndOffset is the place right after SQL.
    if( aParser->mToken != ZTQ_TOK_KW_SQL )
    {
        return ztqCmdSyntaxError( aParser );
    }
    STL_TRY( ztqCmdSetResult( aParser,
                              ( sExec == STL_TRUE ) ?
                              ztqMakeCmdUseStmtExecSqlTree( sContext, sName, sContext->mEndOffset ) :
                              ztqMakeCmdUseStmtPrepareSqlTree( sContext, sName, sContext->mEndOffset ) )
             == STL_TRUE );
    // Tells ztqCmdParseCommand to skip the end test, since the statement has not been read.
    aParser->mStopped = STL_TRUE;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

/* \exec | \exec SQL ... | \exec :v := ... */
static stlBool ztqCmdParseExec( ztqCmdParser * aParser )
{
    ztqCmdParseContext * sContext = aParser->mContext;
    stlChar            * sName;

    switch( aParser->mToken )
    {
        // The caller returns this rule's result with no end test of its own, and none is needed:
        // the end is already the current token here, and the other two forms stop before their
        // free text.
        case ZTQ_TOK_END:
            return ztqCmdSetResult( aParser, ztqMakeCmdExecPreparedTree( sContext ) );
        case ZTQ_TOK_KW_SQL:
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdExecSqlTree( sContext, sContext->mEndOffset ) )
                     == STL_TRUE );
            aParser->mStopped = STL_TRUE;
            return STL_TRUE;
        case ZTQ_TOK_HOST_VARIABLE:
            // The variable's name has to be saved before the read of ":=" replaces mValue.
            sName = aParser->mValue;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            if( aParser->mToken != ZTQ_TOK_ASSIGN )
            {
                return ztqCmdSyntaxError( aParser );
            }
            // The start of the expression is taken from mAssignOffset and not from mEndOffset as
            // in the SQL forms.
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdExecAssignTree( sContext, sName, sContext->mAssignOffset ) )
                     == STL_TRUE );
            aParser->mStopped = STL_TRUE;
            return STL_TRUE;
        default:
            return ztqCmdSyntaxError( aParser );
    }

    STL_FINISH;

    return STL_FALSE;
}

/*
 * From the current token on, the text holds only blanks and comments as
 * the SQL scanner reads them (a comment left open is none), a ";" before
 * them allowed.
 */
static stlBool ztqCmdIsCommentRest( ztqCmdParser * aParser )
{
    // Works on the raw text and not on tokens, because the comments have to be judged by the SQL
    // scanner's rules. It starts at the token already read after the command word.
    const stlChar * sRest = aParser->mContext->mBuffer + ztqCmdTokenStart( aParser );
    stlBool         sOpen = STL_FALSE;

    // Nothing follows, so there is no note; the caller then breaks to the ordinary end test, which
    // succeeds.
    if( aParser->mToken == ZTQ_TOK_END )
    {
        return STL_FALSE;
    }
    while( stlIsAsciiBlank( *sRest ) == STL_TRUE )
    {
        sRest++;
    }
    // One ";" at most and only before the comments. After \quit, "; -- done" is accepted, but in
    // ";;" the second one remains and the answer is false.
    if( *sRest == ';' )
    {
        sRest++;
    }
    sRest = ztqSqlSkipComments( sRest, STL_FALSE, &sOpen );

    // Both conditions count: an open comment is refused even if it reaches the end of the text,
    // and so is anything left after the closed ones.
    return ( ( sOpen == STL_FALSE ) && ( *sRest == '\0' ) ) ? STL_TRUE : STL_FALSE;
}

/* After the host word everything to the end of the text is the shell command. */
static stlBool ztqCmdParseHost( ztqCmdParser * aParser )
{
    // Points into the command buffer at the first token after the host word, so quotes and blanks
    // stay as typed; NULL when nothing follows. The buffer has to last as long as this pointer is
    // used.
    stlChar * sCommand = ( aParser->mToken == ZTQ_TOK_END ) ?
        NULL : aParser->mContext->mBuffer + ztqCmdTokenStart( aParser );

    STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdHostTree( aParser->mContext, sCommand ) ) == STL_TRUE );
    // One token of the shell text was scanned just to find where it starts; the rest is not read.
    aParser->mStopped = STL_TRUE;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

/* One command; the tree is left in the context. */
static stlBool ztqCmdParseCommand( ztqCmdParser * aParser )
{
    ztqCmdParseContext * sContext   = aParser->mContext;
    ztqIdentifier      * sList      = NULL;
    ztqHostVarType     * sType      = NULL;
    stlChar            * sName      = NULL;
    // The command word and its value are saved together, as the read before the switch replaces
    // both.
    stlInt32             sWord      = aParser->mToken;
    stlChar            * sWordValue = aParser->mValue;

    if( sWord == ZTQ_TOK_END )
    {
        // A text without a command is a success with a special tree, not an error, and ztqCmdparse
        // returns 0 for it.
        sContext->mParseTree = ZTQ_EMPTY_CMD_TREE;
        return STL_TRUE;
    }

    // The command words must be numbered as one block from ALLOC to HISTORY_NUMBER. A word
    // numbered outside it is refused here before its case is looked at.
    if( ( sWord < ZTQ_TOK_ALLOC_WORD ) || ( sWord > ZTQ_TOK_HISTORY_NUMBER_WORD ) )
    {
        return ztqCmdSyntaxError( aParser );
    }

    /* the host word takes the rest of the text whatever it holds */
    if( sWord == ZTQ_TOK_HOST_WORD )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        return ztqCmdParseHost( aParser );
    }

    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );

    switch( sWord )
    {
        case ZTQ_TOK_EXEC_WORD:
            return ztqCmdParseExec( aParser );
        case ZTQ_TOK_PREPARE_WORD:
            // SQL is only compared and not consumed, so that the statement after it stays
            // unscanned and mEndOffset marks its start.
            if( aParser->mToken != ZTQ_TOK_KW_SQL )
            {
                return ztqCmdSyntaxError( aParser );
            }
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdPrepareSqlTree( sContext, sContext->mEndOffset ) )
                     == STL_TRUE );
            aParser->mStopped = STL_TRUE;
            return STL_TRUE;
        case ZTQ_TOK_DYNAMIC_WORD:
            // Here SQL can be consumed, since a host variable token follows and not free text. The
            // rule stops at that variable and does not read on.
            STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_KW_SQL ) == STL_TRUE );
            if( aParser->mToken != ZTQ_TOK_HOST_VARIABLE )
            {
                return ztqCmdSyntaxError( aParser );
            }
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdDynamicSqlTree( sContext, aParser->mValue ) )
                     == STL_TRUE );
            aParser->mStopped = STL_TRUE;
            return STL_TRUE;
        case ZTQ_TOK_LAST_HISTORY_WORD:
            // A NULL number stands for the last entry; the case below passes the number carried by
            // the command word itself.
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdExecHistoryTree( sContext, NULL ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_HISTORY_NUMBER_WORD:
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdExecHistoryTree( sContext, sWordValue ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_PRINT_WORD:
            // Without a name sName stays NULL in the tree.
            if( aParser->mToken != ZTQ_TOK_END )
            {
                STL_TRY( ztqCmdTakeIdent( aParser, STL_TRUE, &sName ) == STL_TRUE );
            }
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdPrintTree( sContext, sName ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_VAR_WORD:
            STL_TRY( ztqCmdTakeIdent( aParser, STL_TRUE, &sName ) == STL_TRUE );
            // The name has already been consumed, so the type word is current when
            // ztqCmdParseVarType starts.
            STL_TRY( ztqCmdParseVarType( aParser, &sType ) == STL_TRUE );
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdDeclareVarTree( sContext, sName, sType ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_SET_WORD:
            STL_TRY( ztqCmdParseSet( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_QUIT_WORD:
            // The tree is set before the rest is looked at, so both ways out of this case have it.
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdQuitTree( sContext ) ) == STL_TRUE );
            /* a note after it, and a ";" before the note, as a script ends: the tool still quits */
            if( ztqCmdIsCommentRest( aParser ) == STL_TRUE )
            {
                aParser->mStopped = STL_TRUE;
                return STL_TRUE;
            }
            // Anything but a note goes on to the end test, so "\quit now" is a syntax error.
            break;
        case ZTQ_TOK_HELP_WORD:
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdHelpTree( sContext ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_HISTORY_WORD:
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdPrintHistoryTree( sContext ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_IMPORT_WORD:
            if( aParser->mToken != ZTQ_TOK_STRING )
            {
                return ztqCmdSyntaxError( aParser );
            }
            // The file name is the current token's value, so the tree must be built before the
            // next line reads on.
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdImportTree( sContext, aParser->mValue ) ) == STL_TRUE );
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_DESC_WORD:
            STL_TRY( ztqCmdTakeObject( aParser, STL_TRUE, &sList ) == STL_TRUE );
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdDescTree( sContext, sList ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_IDESC_WORD:
            STL_TRY( ztqCmdTakeObject( aParser, STL_TRUE, &sList ) == STL_TRUE );
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdIdescTree( sContext, sList ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_EXPLAIN_WORD:
            return ztqCmdParseExplain( aParser );
        case ZTQ_TOK_ALLOC_WORD:
            STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sName ) == STL_TRUE );
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdAllocStmtTree( sContext, sName ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_FREE_WORD:
            STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sName ) == STL_TRUE );
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdFreeStmtTree( sContext, sName ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_USE_WORD:
            STL_TRY( ztqCmdParseUse( aParser ) == STL_TRUE );
            if( aParser->mStopped == STL_TRUE )
            {
                return STL_TRUE;
            }
            break;
        case ZTQ_TOK_STARTUP_WORD:
        case ZTQ_TOK_CSTARTUP_WORD:
            // The comparison's 1 or 0 is passed as an stlBool and tested against STL_TRUE inside,
            // so the two have to agree in value. The same holds for the shutdown pair.
            STL_TRY( ztqCmdParseStartup( aParser, ( sWord == ZTQ_TOK_CSTARTUP_WORD ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_SHUTDOWN_WORD:
        case ZTQ_TOK_CSHUTDOWN_WORD:
            STL_TRY( ztqCmdParseShutdown( aParser, ( sWord == ZTQ_TOK_CSHUTDOWN_WORD ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_CONNECT_WORD:
            STL_TRY( ztqCmdParseConnect( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_XA_WORD:
            STL_TRY( ztqCmdParseXa( aParser ) == STL_TRUE );
            break;
        // The command type is found by distance: a word two places after the cluster word gets the
        // type two places after ZTQ_CMD_TYPE_DDL_CLUSTER. A new DDL word must go into the same
        // place in both numberings, or later commands would get their neighbour's type.
        case ZTQ_TOK_DDL_CLUSTER_WORD:
        case ZTQ_TOK_DDL_DB_WORD:
        case ZTQ_TOK_DDL_TABLESPACE_WORD:
        case ZTQ_TOK_DDL_PROFILE_WORD:
        case ZTQ_TOK_DDL_AUTH_WORD:
        case ZTQ_TOK_DDL_SCHEMA_WORD:
        case ZTQ_TOK_DDL_PUBLIC_SYNONYM_WORD:
        case ZTQ_TOK_DDL_TABLE_WORD:
        case ZTQ_TOK_DDL_VIEW_WORD:
        case ZTQ_TOK_DDL_SEQUENCE_WORD:
        case ZTQ_TOK_DDL_INDEX_WORD:
        case ZTQ_TOK_DDL_CONSTRAINT_WORD:
        case ZTQ_TOK_DDL_SYNONYM_WORD:
        case ZTQ_TOK_DDL_PROCEDURE_WORD:
            /* the DDL words are in command-id order */
            STL_TRY( ztqCmdParseDDL( aParser,
                                     ZTQ_CMD_TYPE_DDL_CLUSTER + ( sWord - ZTQ_TOK_DDL_CLUSTER_WORD ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_EDIT_WORD:
            STL_TRY( ztqCmdParseEdit( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_SPOOL_WORD:
            STL_TRY( ztqCmdParseSpool( aParser ) == STL_TRUE );
            break;
        default:
            // For a word inside the block that has no case. ztqCmdparse turns this into a syntax
            // error if mError is still 0.
            return STL_FALSE;
    }

    // Shared end of the cases that break; those that stop before free text have returned already.
    return ztqCmdExpectEnd( aParser );

    STL_FINISH;

    return STL_FALSE;
}

// Returns 0 only when the text was read to its end. The result 1 covers both a failure and a
// command that stopped before its free text, so a caller must also look at mError to tell them
// apart. mError has to be 0 on entry, as the first ztqCmdNext tests it.
stlInt32 ztqCmdparse( ztqCmdParseContext * aContext, ztqCmdScanner * aScanner )
{
    ztqCmdParser sParser;

    sParser.mContext = aContext;
    sParser.mScanner = aScanner;
    sParser.mToken   = ZTQ_TOK_END;
    sParser.mValue   = NULL;
    sParser.mStopped = STL_FALSE;

    // No message is added here: this read fails only when mError is already set.
    if( ztqCmdNext( &sParser ) == STL_FALSE )
    {
        return 1;
    }

    if( ztqCmdParseCommand( &sParser ) == STL_FALSE )
    {
        // Gives a message for failures that set no error, such as a builder that returned NULL.
        // Where mError is already set, a second report would follow the first, so it is left out.
        if( aContext->mError == 0 )
        {
            ztqCmderror( aContext, aScanner, "syntax error" );
        }
        return 1;
    }

    // A stopped command returns 1 with its tree in mParseTree, although nothing went wrong.
    return ( sParser.mStopped == STL_TRUE ) ? 1 : 0;
}
