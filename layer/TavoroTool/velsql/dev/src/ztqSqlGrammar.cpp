/*
 * ztqSqlGrammar.cpp: a recursive-descent grammar of the SQL dialect.
 *
 * Queries, DML, cursor statements and PSM blocks are read clause by
 * clause, so that a typing error is found at its token and every host
 * variable gets the bind kind of its position.  DDL and the other
 * statements the server knows many options of are classified by their
 * heads; their bodies are read as balanced runs of tokens that the server
 * judges.  Where the grammar cannot tell, it accepts: the tool must never
 * refuse what the server would run.
 *
 * Every parse function returns STL_TRUE when it took its construct.  A
 * failure notes the furthest token reached (mFailAt); a final rejection
 * (an unsupported construct, a bad host-variable name) sets mVerdict and
 * stops every caller, alternatives included.
 */
#include <array>
#include <ztqDef.h>
#include <ztqSqlParser.h>
#include <ztqSqlKeyword.h>
#include <ztqSqlGrammar.h>

/* ------------------------------------------------------ keyword categories */

static constexpr stlInt32 ZTQ_SQL_CATEGORY_NONE = -1;

/* Category of each keyword by token code (265 to 1201). */
static constexpr std::array<stlInt8, ZTQ_TOKEN_KEYWORD_LAST - ZTQ_TOKEN_KEYWORD_FIRST + 1> gZtqCategory =
    []()
    {
        // The braces fill the table with zeros, so every entry is first set to
        // ZTQ_SQL_CATEGORY_NONE. A code in the range that no keyword row mentions then reads as
        // "not a keyword" and not as category 0.
        std::array<stlInt8, ZTQ_TOKEN_KEYWORD_LAST - ZTQ_TOKEN_KEYWORD_FIRST + 1> sTable{};
        for( auto & sEntry : sTable )
        {
            sEntry = ZTQ_SQL_CATEGORY_NONE;
        }
// Turns each row of the keyword list into one assignment; the spelling in aWord is not used. The
// first keyword code lands at index 0. As the table is computed at compile time, a row whose code
// lies outside the range stops the build instead of writing past the array.
#define ZTQ_SQL_KEYWORD_CATEGORY( aWord, aCode, aCategory ) sTable[aCode - ZTQ_TOKEN_KEYWORD_FIRST] = aCategory;
        ZTQ_SQL_KEYWORD_ROWS( ZTQ_SQL_KEYWORD_CATEGORY )
#undef ZTQ_SQL_KEYWORD_CATEGORY
        return sTable;
    }();

// Accepts the code of any token. Punctuation, literals and the end marker lie outside the keyword
// range and give ZTQ_SQL_CATEGORY_NONE, so callers need no range test of their own before the
// table is indexed.
static inline stlInt32 ztqCategory( stlInt32 aCode )
{
    if( ( aCode < ZTQ_TOKEN_KEYWORD_FIRST ) || ( aCode > ZTQ_TOKEN_KEYWORD_LAST ) )
    {
        return ZTQ_SQL_CATEGORY_NONE;
    }
    return gZtqCategory[aCode - ZTQ_TOKEN_KEYWORD_FIRST];
}

static inline stlBool ztqIsKeyword( stlInt32 aCode )
{
    return ( ztqCategory( aCode ) != ZTQ_SQL_CATEGORY_NONE ) ? STL_TRUE : STL_FALSE;
}

/* An identifier, a quoted identifier or a word that is not reserved. */
static inline stlBool ztqIsName( stlInt32 aCode )
{
    stlInt32 sCategory = ztqCategory( aCode );

    return ( ( aCode == ZTQ_TOKEN_IDENTIFIER ) || ( aCode == ZTQ_TOKEN_QUOTED_IDENTIFIER ) ||
             ( ( sCategory != ZTQ_SQL_CATEGORY_NONE ) &&
               ( sCategory != ZTQ_SQL_KEYWORD_CATEGORY_RESERVED ) ) ) ? STL_TRUE : STL_FALSE;
}

/* Any word at all: where a position allows reserved words too (after "."). */
static inline stlBool ztqIsAnyWord( stlInt32 aCode )
{
    return ( ( aCode == ZTQ_TOKEN_IDENTIFIER ) || ( aCode == ZTQ_TOKEN_QUOTED_IDENTIFIER ) ||
             ( ztqIsKeyword( aCode ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqIsOneOf( stlInt32 aCode, const stlInt32 * aCodes, stlInt32 aCount )
{
    stlInt32 i;

    for( i = 0; i < aCount; i++ )
    {
        if( aCodes[i] == aCode )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

// The list must be a real array in scope, since its length is taken from its type. A list that
// arrives as a pointer parameter has to go through ztqIsOneOf with an explicit count.
#define ZTQ_IS_ONE_OF( aCode, aList ) ztqIsOneOf( ( aCode ), ( aList ), STL_ARRAY_SIZE( aList ) )

/* Reserved words that stand for a value. */
static const stlInt32 gZtqValueWords[] =
{
    ZTQ_KW_NULL, ZTQ_KW_TRUE, ZTQ_KW_FALSE, ZTQ_KW_UNKNOWN, ZTQ_KW_DEFAULT,
    ZTQ_KW_CURRENT_DATE, ZTQ_KW_CURRENT_TIME, ZTQ_KW_CURRENT_TIMESTAMP, ZTQ_KW_LOCALTIME,
    ZTQ_KW_LOCALTIMESTAMP, ZTQ_KW_SYSDATE, ZTQ_KW_SYSTIME, ZTQ_KW_SYSTIMESTAMP, ZTQ_KW_USER,
    ZTQ_KW_SESSION_USER, ZTQ_KW_CURRENT_USER, ZTQ_KW_CURRENT_SCHEMA, ZTQ_KW_CURRENT_CATALOG,
    ZTQ_KW_ROWID, ZTQ_KW_ROWNUM, ZTQ_KW_CLUSTER_GROUP_ID, ZTQ_KW_CLUSTER_GROUP_NAME,
    ZTQ_KW_CLUSTER_MEMBER_ID, ZTQ_KW_CLUSTER_MEMBER_NAME, ZTQ_KW_SHARDING_HANDLE,
    ZTQ_KW_CURRENT_ROW, ZTQ_KW_LOCAL_OFFLINE
};

/* Reserved words that are also the names of functions. */
static const stlInt32 gZtqFunctionWords[] =
{
    ZTQ_KW_LEFT, ZTQ_KW_RIGHT, ZTQ_KW_ROW_NUMBER, ZTQ_KW_ROW, ZTQ_KW_INSERT, ZTQ_KW_TRUNCATE,
    ZTQ_KW_FIRST, ZTQ_KW_LAST
};

/* Functions the product does not support. */
static const stlInt32 gZtqUnsupportedWords[] =
{
    ZTQ_KW_CURRENT_ROLE, ZTQ_KW_SYSTEM_USER, ZTQ_KW_CURRENT_PATH, ZTQ_KW_CORRESPONDING
};

// The spelling "^=" is missing here because it arrives as two tokens, a circumflex and an equals
// sign; ztqPredicate recognizes that pair itself.
static const stlInt32 gZtqComparisons[] =
{
    ZTQ_TOKEN_EQUALS, ZTQ_TOKEN_NOT_EQUALS, ZTQ_TOKEN_NOT_EQUALS2, ZTQ_TOKEN_LESS_THAN,
    ZTQ_TOKEN_GREATER_THAN, ZTQ_TOKEN_LESS_EQUALS, ZTQ_TOKEN_GREATER_EQUALS
};

// All of these share one level. The grammar only recognizes text and builds no tree, so the exact
// precedence between "+", "||" and the shifts makes no difference to what is accepted.
static const stlInt32 gZtqAdditiveOperators[] =
{
    ZTQ_TOKEN_PLUS, ZTQ_TOKEN_MINUS, ZTQ_TOKEN_CONCAT, ZTQ_TOKEN_AMPERSAND, ZTQ_TOKEN_VERTICAL_BAR,
    ZTQ_TOKEN_SHIFT_LEFT, ZTQ_TOKEN_SHIFT_RIGHT
};

// The circumflex is an operator here unless an equals sign follows it; ztqOperatorChain makes that
// exception.
static const stlInt32 gZtqMultiplicativeOperators[] =
{
    ZTQ_TOKEN_ASTERISK, ZTQ_TOKEN_SOLIDUS, ZTQ_TOKEN_PERCENT, ZTQ_TOKEN_CIRCUMFLEX
};

// Typed literals such as DATE '...' are not in this list, because they take more than one token;
// ztqPrimary tests for them separately.
static const stlInt32 gZtqLiterals[] =
{
    ZTQ_TOKEN_INTEGER, ZTQ_TOKEN_EXACT_NUMERIC, ZTQ_TOKEN_APPROX_NUMERIC, ZTQ_TOKEN_STRING,
    ZTQ_TOKEN_HEX_STRING
};

/* Words of a typed literal: DATE '2020-01-01'. */
static const stlInt32 gZtqTypedLiteralWords[] =
{
    ZTQ_KW_DATE, ZTQ_KW_TIME, ZTQ_KW_TIMESTAMP, ZTQ_KW_INTERVAL
};

/* Words that end a list of PSM statements. */
static const stlInt32 gZtqPsmListEnds[] =
{
    ZTQ_KW_END, ZTQ_KW_EXCEPTION, ZTQ_KW_ELSE, ZTQ_KW_ELSIF, ZTQ_KW_WHEN, ZTQ_TOKEN_END
};

/* Words that open a set operation between queries. */
static const stlInt32 gZtqSetOperators[] =
{
    ZTQ_KW_UNION, ZTQ_KW_EXCEPT, ZTQ_KW_INTERSECT, ZTQ_KW_MINUS
};

/* Attributes of the implicit cursor: SQL%ROWCOUNT. */
static const stlInt32 gZtqImplicitCursorAttributes[] =
{
    ZTQ_KW_ROWCOUNT, ZTQ_KW_FOUND, ZTQ_KW_NOTFOUND, ZTQ_KW_ISOPEN
};

/* ---------------------------------------------------------- token cursor */

static inline stlInt32 ztqCode( ztqSqlGrammar * aGrammar )
{
    // Reads without a bounds check. This holds because the position does not pass the end marker:
    // ztqAccept takes it without moving, and the loops that step over tokens stop at it.
    return aGrammar->mTokens[aGrammar->mPos].mCode;
}

// Looking beyond the last token gives the entry at index mCount, so the token array must have one
// entry more than mCount. Thanks to this clamp a caller may look two or three tokens ahead near
// the end of the text.
static inline stlInt32 ztqPeek( ztqSqlGrammar * aGrammar, stlInt32 aAhead )
{
    stlInt32 sIndex = aGrammar->mPos + aAhead;

    return aGrammar->mTokens[( sIndex < aGrammar->mCount ) ? sIndex : aGrammar->mCount].mCode;
}

// Tells a final rejection from an ordinary failure. Code that wants to try another alternative has
// to ask this first, as both come back as STL_FALSE.
static inline stlBool ztqStopped( ztqSqlGrammar * aGrammar )
{
    return ( aGrammar->mVerdict != ZTQ_SQL_OK ) ? STL_TRUE : STL_FALSE;
}

/* The grammar cannot take the current token. */
static stlBool ztqFail( ztqSqlGrammar * aGrammar )
{
    // The mark only moves forward. If one alternative fails at token 9 and, after going back, the
    // next fails at token 5, the mark stays at 9, which is the token a syntax error is reported
    // at. Returning STL_FALSE lets a caller write the failure as its return value.
    if( aGrammar->mPos > aGrammar->mFailAt )
    {
        aGrammar->mFailAt = aGrammar->mPos;
    }
    return STL_FALSE;
}

/* A final rejection at token aIndex. */
static stlBool ztqReject( ztqSqlGrammar * aGrammar, stlInt32 aVerdict, stlInt32 aIndex )
{
    // The first rejection is kept and later ones are ignored, so callers that fail on the way out
    // cannot replace the verdict or its token.
    if( aGrammar->mVerdict == ZTQ_SQL_OK )
    {
        aGrammar->mVerdict = aVerdict;
        aGrammar->mBadToken = aIndex;
    }
    return STL_FALSE;
}

// Rejects at the current token, so a caller that wants a later word blamed has to move there
// first.
static stlBool ztqNotSupported( ztqSqlGrammar * aGrammar )
{
    return ztqReject( aGrammar, ZTQ_SQL_NOT_SUPPORTED, aGrammar->mPos );
}

/* Takes the token when it has code aCode. */
static stlBool ztqAccept( ztqSqlGrammar * aGrammar, stlInt32 aCode )
{
    // Also serves to test for optional words. A miss then notes the current token as a failure
    // point, which does no harm: if parsing goes on, real failures lie at this token or further
    // on.
    if( ztqCode( aGrammar ) == aCode )
    {
        /* the end is taken without moving past it */
        if( aCode != ZTQ_TOKEN_END )
        {
            aGrammar->mPos++;
        }
        return STL_TRUE;
    }
    return ztqFail( aGrammar );
}

// Takes a single name with no dots; qualified names go through ztqNameChain.
static stlBool ztqAcceptName( ztqSqlGrammar * aGrammar )
{
    if( ztqIsName( ztqCode( aGrammar ) ) == STL_TRUE )
    {
        aGrammar->mPos++;
        return STL_TRUE;
    }
    return ztqFail( aGrammar );
}

/* A point to come back to when an alternative fails. */
typedef struct ztqSqlMark
{
    // Holds what a failed attempt may have changed and must give back. The furthest failure is not
    // part of it, so that the error position survives going back, and neither is the nesting
    // depth, which each function restores itself.
    stlInt32 mPos;
    stlInt32 mRefCount;
    stlBool  mHasInto;
} ztqSqlMark;

// Cheap enough to take before every attempt: three values are copied and nothing is allocated.
static inline ztqSqlMark ztqMark( ztqSqlGrammar * aGrammar )
{
    return { aGrammar->mPos, aGrammar->mRefCount, aGrammar->mHasInto };
}

// Setting mRefCount back drops the host variables that the failed attempt recorded. Without this,
// a variable read by both attempts would be listed twice.
static inline void ztqRestore( ztqSqlGrammar * aGrammar, ztqSqlMark aMark )
{
    aGrammar->mPos = aMark.mPos;
    aGrammar->mRefCount = aMark.mRefCount;
    aGrammar->mHasInto = aMark.mHasInto;
}

/* Opens one level of nesting; too deep a statement is a syntax error at its token. */
static stlBool ztqEnter( ztqSqlGrammar * aGrammar )
{
    // Tests for room before adding, so the depth never goes above ZTQ_SQL_MAX_PARSE_STACK; a level
    // that fits exactly is still allowed. A refused call adds nothing and must not be followed by
    // ztqLeave. The refusal is final, so no alternative is tried at the same depth.
    if( aGrammar->mStackDepth > ZTQ_SQL_MAX_PARSE_STACK - ZTQ_SQL_LEVEL_STATES )
    {
        return ztqReject( aGrammar, ZTQ_SQL_SYNTAX_ERROR, aGrammar->mPos );
    }
    aGrammar->mStackDepth += ZTQ_SQL_LEVEL_STATES;
    return STL_TRUE;
}

// Must run once for each successful ztqEnter, on failure paths too, or the statement would slowly
// lose depth it is entitled to.
static inline void ztqLeave( ztqSqlGrammar * aGrammar )
{
    aGrammar->mStackDepth -= ZTQ_SQL_LEVEL_STATES;
}

// The shape shared by the expression levels, so that ztqPrefixed and ztqOperatorChain can be given
// the next tighter level to read.
typedef stlBool (*ztqSqlOperandFunc)( ztqSqlGrammar * aGrammar );

/*
 * aOperand after a run of the prefix operators aOperators.  Each operator
 * holds a state until its operand has been read; the one the stack has no
 * room for is a syntax error.
 */
static stlBool ztqPrefixed( ztqSqlGrammar     * aGrammar,
                            const stlInt32    * aOperators,
                            stlInt32            aOperatorCount,
                            ztqSqlOperandFunc   aOperand )
{
    stlInt32 sCount = 0;
    stlBool  sTaken = STL_TRUE;

    // The operators are taken in a loop and not by recursion, so a long run such as "- - - x" uses
    // no call stack. It still counts: here sCount reaches 3 and the operand is read with three
    // states fewer to spare.
    while( ztqIsOneOf( ztqCode( aGrammar ), aOperators, aOperatorCount ) == STL_TRUE )
    {
        // An operator needs one state where a nesting level needs ZTQ_SQL_LEVEL_STATES. The
        // refused operator is neither counted nor passed, so the error names it.
        if( aGrammar->mStackDepth >= ZTQ_SQL_MAX_PARSE_STACK )
        {
            sTaken = ztqReject( aGrammar, ZTQ_SQL_SYNTAX_ERROR, aGrammar->mPos );
            break;
        }
        aGrammar->mStackDepth++;
        sCount++;
        aGrammar->mPos++;
    }
    if( sTaken == STL_TRUE )
    {
        sTaken = aOperand( aGrammar );
    }
    // Gives back exactly what the loop took, whether the operand was read, failed or was never
    // reached.
    aGrammar->mStackDepth -= sCount;
    return sTaken;
}

/* ------------------------------------------------------- host variables */

/* The token at aIndex can name a host variable. */
static stlBool ztqIsHostName( ztqSqlGrammar * aGrammar, stlInt32 aIndex )
{
    // Keywords, reserved ones included, and integers may serve as names here, so ":1" and ":date"
    // get past the first test. The spelling has the last word: ztqSqlIsIdentifier judges the
    // token's own text.
    const ztqSqlToken * sToken = &aGrammar->mTokens[aIndex];
    stlInt32            sCode = sToken->mCode;

    if( ( sCode != ZTQ_TOKEN_IDENTIFIER ) && ( sCode != ZTQ_TOKEN_QUOTED_IDENTIFIER ) &&
        ( sCode != ZTQ_TOKEN_INTEGER ) && ( ztqIsKeyword( sCode ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    return ztqSqlIsIdentifier( sCode, aGrammar->mContext->mText + sToken->mOffset, sToken->mByteLength );
}

/* ":" name: the index of the name token, or -1 after a final rejection. */
static stlInt32 ztqHostName( ztqSqlGrammar * aGrammar )
{
    // Expects the colon to be the current token and steps over it unseen. A bad name is a final
    // rejection, since no other reading of a colon would help.
    stlInt32 sName;

    aGrammar->mPos++;
    sName = aGrammar->mPos;
    // The index is compared with mCount first, so a colon at the very end of the statement is
    // reported at the end marker and that entry is not examined as a name.
    if( ( sName >= aGrammar->mCount ) || ( ztqIsHostName( aGrammar, sName ) == STL_FALSE ) )
    {
        STL_IGNORE( ztqReject( aGrammar, ZTQ_SQL_SYNTAX_ERROR, sName ) );
        return -1;
    }
    aGrammar->mPos++;
    return sName;
}

/*
 * ":" name, then an indicator ([INDICATOR] ":" name) when one follows.  The
 * indicator of a row limit is taken and ignored.
 */
static stlBool ztqHostReference( ztqSqlGrammar * aGrammar, stlInt32 aBindType, stlBool aIgnoreIndicator )
{
    ztqSqlHostRef * sRef;
    stlInt32        sName;
    stlInt32        sIndicator;

    if( ztqCode( aGrammar ) != ZTQ_TOKEN_COLON )
    {
        return ztqFail( aGrammar );
    }
    sName = ztqHostName( aGrammar );
    if( sName < 0 )
    {
        return STL_FALSE;
    }
    // The entry is recorded as soon as the name is read, in the order of the text. If the attempt
    // is abandoned later, ztqRestore takes it off again by lowering mRefCount.
    sRef = &aGrammar->mRefs[aGrammar->mRefCount++];
    sRef->mNameToken = sName;
    sRef->mBindType = aBindType;
    // -1 stands for "no indicator"; real values are token indexes, which start at 0.
    sRef->mIndicatorToken = -1;

    // The word is taken only with a colon right after it. Otherwise it stays where it is, for the
    // caller to read as whatever its position allows.
    if( ( ztqCode( aGrammar ) == ZTQ_KW_INDICATOR ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_TOKEN_COLON ) )
    {
        aGrammar->mPos++;
    }
    // A second host variable directly behind the first is its indicator even without the word, so
    // ":a :b" is one reference and ":a, :b" is two.
    if( ztqCode( aGrammar ) == ZTQ_TOKEN_COLON )
    {
        sIndicator = ztqHostName( aGrammar );
        if( sIndicator < 0 )
        {
            return STL_FALSE;
        }
        if( aIgnoreIndicator == STL_FALSE )
        {
            sRef->mIndicatorToken = sIndicator;
        }
    }
    return STL_TRUE;
}

/* ----------------------------------------------------------- balanced runs */

static stlBool ztqIsUnsupportedTypeWord( ztqSqlGrammar * aGrammar )
{
    // NATIONAL alone is allowed, since it may be an ordinary name; it counts only together with
    // CHAR or CHARACTER.
    stlInt32 sCode = ztqCode( aGrammar );

    return ( ( sCode == ZTQ_KW_NCHAR ) || ( sCode == ZTQ_KW_COLLATE ) ||
             ( ( sCode == ZTQ_KW_NATIONAL ) &&
               ( ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_CHAR ) || ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_CHARACTER ) ) ) ) ?
        STL_TRUE : STL_FALSE;
}

#define ZTQ_RUN_DEFINITIONS   0x01   /* column and type definitions: national types, COLLATE */
#define ZTQ_RUN_TRANSACTION   0x02   /* transaction modes the product does not support */
// The run must take at least one token; an empty one fails at the token where it began.
#define ZTQ_RUN_NON_EMPTY     0x04
#define ZTQ_RUN_PSM           0x08   /* a PSM statement: an END that closes no CASE ends it */

/*
 * Tokens up to one of aStops at depth 0 or the end of the statement, with
 * pairs of parentheses; host variables in it are IN.  A parameter marker,
 * END-EXEC and the constructs the product does not support stop it.
 */
static stlBool ztqBalancedRun( ztqSqlGrammar  * aGrammar,
                               const stlInt32 * aStops,
                               stlInt32         aStopCount,
                               stlInt32         aFlags )
{
    // sDepth counts open parentheses and sCases the CASE words still waiting for their END. Both
    // are local, so the run needs no recursion however its parentheses are nested.
    stlInt32 sStart = aGrammar->mPos;
    stlInt32 sDepth = 0;
    stlInt32 sCases = 0;
    stlInt32 sCode;

    while( STL_TRUE )
    {
        sCode = ztqCode( aGrammar );
        if( sCode == ZTQ_TOKEN_END )
        {
            // The statement ended inside an open parenthesis. At depth 0 the end is a normal way
            // to finish.
            if( sDepth > 0 )
            {
                return ztqFail( aGrammar );
            }
            break;
        }
        // The stop words count only outside parentheses. In a view's head, for example, an AS
        // between the parentheses of the column list does not end the run, while the AS before the
        // query does.
        if( ( sDepth == 0 ) && ( ztqIsOneOf( sCode, aStops, aStopCount ) == STL_TRUE ) )
        {
            break;
        }
        // In "RETURN CASE WHEN a THEN 1 ELSE 2 END;" the CASE raises the count to 1 and its END
        // lowers it to 0, so the run goes on to the semicolon. In "NULL END" the count is 0 and
        // the run stops before END, which leaves the missing semicolon to be noticed by the
        // caller.
        if( ( aFlags & ZTQ_RUN_PSM ) != 0 )
        {
            if( sCode == ZTQ_KW_CASE )
            {
                sCases++;
            }
            else if( sCode == ZTQ_KW_END )
            {
                if( sCases == 0 )
                {
                    break;
                }
                sCases--;
            }
        }
        switch( sCode )
        {
            case ZTQ_TOKEN_LEFT_PAREN:
                // Parentheses here cost as much depth as a nested expression would, although
                // nothing recurses. The shared mStackDepth is only read, as the run keeps its own
                // count, so there is nothing to undo when it returns.
                if( aGrammar->mStackDepth + ( sDepth + 1 ) * ZTQ_SQL_LEVEL_STATES > ZTQ_SQL_MAX_PARSE_STACK )
                {
                    return ztqReject( aGrammar, ZTQ_SQL_SYNTAX_ERROR, aGrammar->mPos );
                }
                // A query that begins with WITH is turned away even inside text that is otherwise
                // not examined. The position moves to WITH first so that the message points at
                // that word and not at the parenthesis.
                if( ztqPeek( aGrammar, 1 ) == ZTQ_KW_WITH )
                {
                    aGrammar->mPos++;
                    return ztqNotSupported( aGrammar );
                }
                sDepth++;
                break;
            case ZTQ_TOKEN_RIGHT_PAREN:
                // A closing parenthesis at depth 0 that was not given as a stop has no partner.
                if( sDepth == 0 )
                {
                    return ztqFail( aGrammar );
                }
                sDepth--;
                break;
            case ZTQ_TOKEN_QUESTION_MARK:
            case ZTQ_TOKEN_END_EXEC:
                return ztqReject( aGrammar, ZTQ_SQL_SYNTAX_ERROR, aGrammar->mPos );
            case ZTQ_TOKEN_COLON:
                if( ztqHostReference( aGrammar, ZTQ_HOST_BIND_IN, STL_FALSE ) == STL_FALSE )
                {
                    return STL_FALSE;
                }
                // The reference has already moved past its tokens; falling through to the
                // increment below would skip one that nobody has looked at.
                continue;
            default:
                if( ZTQ_IS_ONE_OF( sCode, gZtqUnsupportedWords ) == STL_TRUE )
                {
                    return ztqNotSupported( aGrammar );
                }
                // Tested only for definitions, because in other statements the same words may be
                // harmless names.
                if( ( ( aFlags & ZTQ_RUN_DEFINITIONS ) != 0 ) && ( ztqIsUnsupportedTypeWord( aGrammar ) == STL_TRUE ) )
                {
                    return ztqNotSupported( aGrammar );
                }
                // Three pairs are refused: READ UNCOMMITTED, REPEATABLE READ and DIAGNOSTICS SIZE.
                // READ COMMITTED passes, as READ by itself is not enough.
                if( ( ( aFlags & ZTQ_RUN_TRANSACTION ) != 0 ) &&
                    ( ( ( sCode == ZTQ_KW_READ ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_UNCOMMITTED ) ) ||
                      ( ( sCode == ZTQ_KW_REPEATABLE ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_READ ) ) ||
                      ( ( sCode == ZTQ_KW_DIAGNOSTICS ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_SIZE ) ) ) )
                {
                    return ztqNotSupported( aGrammar );
                }
                break;
        }
        aGrammar->mPos++;
    }

    // Compared by position, so a stop word standing first counts as empty as well.
    if( ( ( aFlags & ZTQ_RUN_NON_EMPTY ) != 0 ) && ( aGrammar->mPos == sStart ) )
    {
        return ztqFail( aGrammar );
    }
    return STL_TRUE;
}

/* The rest of the statement. */
static stlBool ztqRestOfStatement( ztqSqlGrammar * aGrammar, stlInt32 aFlags )
{
    // Without stop words the run goes through semicolons too and ends at the end marker. The
    // optional ";" that ztqSqlParseStatement looks for afterwards has then already been taken.
    return ztqBalancedRun( aGrammar, NULL, 0, aFlags );
}

/* "(" balanced ")" */
static stlBool ztqParenthesizedRun( ztqSqlGrammar * aGrammar )
{
    static const stlInt32 sStops[] = { ZTQ_TOKEN_RIGHT_PAREN };

    // For text whose contents are left to the server, such as precisions and window definitions.
    // The stop is seen at depth 0 only, so in "(a, (b), c)" the inner pair is passed and the last
    // parenthesis ends it.
    if( ztqAccept( aGrammar, ZTQ_TOKEN_LEFT_PAREN ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    if( ztqBalancedRun( aGrammar, sStops, STL_ARRAY_SIZE( sStops ), 0 ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    return ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN );
}

/* ------------------------------------------------------------ expressions */

static stlBool ztqExpression( ztqSqlGrammar * aGrammar );
static stlBool ztqAdditive( ztqSqlGrammar * aGrammar );
// aOutermost tells whether an INTO found in this query belongs to the statement itself. Subqueries
// pass STL_FALSE and leave mHasInto alone.
static stlBool ztqQueryExpression( ztqSqlGrammar * aGrammar, stlBool aOutermost );
static stlBool ztqQueryTail( ztqSqlGrammar * aGrammar );
static stlBool ztqSortList( ztqSqlGrammar * aGrammar );

// An opening parenthesis is only a hint, since "((" may begin a nested query or a nested
// expression. Callers that get STL_TRUE for it must be ready to go back and read it the other way.
static stlBool ztqStartsQuery( stlInt32 aCode )
{
    return ( ( aCode == ZTQ_KW_SELECT ) || ( aCode == ZTQ_KW_WITH ) || ( aCode == ZTQ_TOKEN_LEFT_PAREN ) ) ?
        STL_TRUE : STL_FALSE;
}

/* name { "." word | "." "*" } */
static stlBool ztqNameChain( ztqSqlGrammar * aGrammar )
{
    // The first word may not be reserved, but after a period any word is fine, because nothing
    // else can stand there. The asterisk lets "t.*" pass as a name, which is how a select list
    // gets its qualified star.
    if( ztqAcceptName( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    while( ztqCode( aGrammar ) == ZTQ_TOKEN_PERIOD )
    {
        aGrammar->mPos++;
        if( ( ztqIsAnyWord( ztqCode( aGrammar ) ) == STL_TRUE ) || ( ztqCode( aGrammar ) == ZTQ_TOKEN_ASTERISK ) )
        {
            aGrammar->mPos++;
            continue;
        }
        // A period with nothing usable behind it fails at the token after the period.
        return ztqFail( aGrammar );
    }
    return STL_TRUE;
}

/* name {, name} */
static stlBool ztqNameChainList( ztqSqlGrammar * aGrammar )
{
    // At least one name is needed, and a comma commits to another, so "a, b," fails at the token
    // after the last comma.
    do
    {
        if( ztqNameChain( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );
    return STL_TRUE;
}

/*
 * A table's name and the members it is read from: t@LOCAL,
 * t@GLOBAL[IGNORE_INACTIVE_MEMBER].  The suffix is the server's to judge
 * beyond its shape.
 */
static stlBool ztqTableName( ztqSqlGrammar * aGrammar )
{
    if( ztqNameChain( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    if( ztqCode( aGrammar ) != ZTQ_TOKEN_AT )
    {
        return STL_TRUE;
    }
    aGrammar->mPos++;
    // When both words miss, each notes the same token, so the failure points just after "@".
    if( ( ztqAccept( aGrammar, ZTQ_KW_LOCAL ) == STL_FALSE ) && ( ztqAccept( aGrammar, ZTQ_KW_GLOBAL ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    if( ztqCode( aGrammar ) != ZTQ_TOKEN_LEFT_BRACKET )
    {
        return STL_TRUE;
    }
    aGrammar->mPos++;
    do
    {
        // Any comma-separated words are taken between the brackets; an empty pair fails because a
        // word is required first.
        if( ztqIsAnyWord( ztqCode( aGrammar ) ) == STL_FALSE )
        {
            return ztqFail( aGrammar );
        }
        aGrammar->mPos++;
    } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );
    return ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_BRACKET );
}

/* A data type: words with their precisions, WITH TIME ZONE, INTERVAL ... TO ... */
static stlBool ztqDataType( ztqSqlGrammar * aGrammar, stlBool aInterval )
{
    // STL_TRUE is passed when the caller has already read INTERVAL and its string, so that TO is
    // still allowed in "DAY TO SECOND". For a plain type the first word decides.
    stlBool  sInterval = ( ( aInterval == STL_TRUE ) || ( ztqCode( aGrammar ) == ZTQ_KW_INTERVAL ) ) ? STL_TRUE : STL_FALSE;
    stlInt32 sWords = 0;

    while( STL_TRUE )
    {
        if( ztqIsUnsupportedTypeWord( aGrammar ) == STL_TRUE )
        {
            return ztqNotSupported( aGrammar );
        }
        // Words are collected for as long as they could be names, so DOUBLE PRECISION takes two
        // rounds. ROWID is tested by itself because it is a reserved word that also names a type.
        if( ( ztqIsName( ztqCode( aGrammar ) ) == STL_TRUE ) || ( ztqCode( aGrammar ) == ZTQ_KW_ROWID ) )
        {
            aGrammar->mPos++;
            sWords++;
            // Looked for after every word, not just the last, since in "INTERVAL DAY(3) TO
            // SECOND(2)" a precision stands in the middle.
            if( ( ztqCode( aGrammar ) == ZTQ_TOKEN_LEFT_PAREN ) && ( ztqParenthesizedRun( aGrammar ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
            continue;
        }
        // TO is taken only within an interval and after a word, so elsewhere it is left to the
        // caller.
        if( ( sWords > 0 ) && ( sInterval == STL_TRUE ) && ( ztqCode( aGrammar ) == ZTQ_KW_TO ) )
        {
            aGrammar->mPos++;
            continue;
        }
        if( ( sWords > 0 ) && ( ztqCode( aGrammar ) == ZTQ_TOKEN_WITH_TIME_ZONE ) )
        {
            aGrammar->mPos++;
            continue;
        }
        // WITH TIME ZONE reaches the grammar as one token, but WITHOUT TIME ZONE as three, so all
        // three are checked before any is taken. A lone WITHOUT may start the next clause.
        if( ( sWords > 0 ) && ( ztqCode( aGrammar ) == ZTQ_KW_WITHOUT ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_TIME ) &&
            ( ztqPeek( aGrammar, 2 ) == ZTQ_KW_ZONE ) )
        {
            aGrammar->mPos += 3;
            continue;
        }
        break;
    }
    // Zero words means that no type was there at all; the failure is noted at the first token.
    return ( sWords > 0 ) ? STL_TRUE : ztqFail( aGrammar );
}

/* The clauses after a function call: OVER, WITHIN GROUP, FILTER, KEEP, RESPECT or IGNORE NULLS. */
static stlBool ztqFunctionSuffix( ztqSqlGrammar * aGrammar )
{
    // Clauses are taken until something else appears, so a call may have WITHIN GROUP (...) and
    // then OVER (...). A "break" in the switch leads to the parenthesized part below, and a
    // "continue" goes straight to the next clause.
    while( STL_TRUE )
    {
        switch( ztqCode( aGrammar ) )
        {
            case ZTQ_KW_OVER:
                aGrammar->mPos++;
                // Without a parenthesis OVER is followed by the name of a window defined in the
                // WINDOW clause, so there is no body to read.
                if( ztqCode( aGrammar ) != ZTQ_TOKEN_LEFT_PAREN )
                {
                    if( ztqAcceptName( aGrammar ) == STL_FALSE )
                    {
                        return STL_FALSE;
                    }
                    continue;
                }
                break;
            case ZTQ_KW_WITHIN:
                aGrammar->mPos++;
                if( ztqAccept( aGrammar, ZTQ_KW_GROUP ) == STL_FALSE )
                {
                    return STL_FALSE;
                }
                break;
            case ZTQ_KW_FILTER:
            case ZTQ_KW_KEEP:
                aGrammar->mPos++;
                break;
            case ZTQ_KW_RESPECT:
            case ZTQ_KW_IGNORE:
                // Taken only together with NULLS. Otherwise the word is left unread and the call
                // is complete.
                if( ztqPeek( aGrammar, 1 ) != ZTQ_KW_NULLS )
                {
                    return STL_TRUE;
                }
                aGrammar->mPos += 2;
                continue;
            default:
                return STL_TRUE;
        }
        if( ztqParenthesizedRun( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }
}

/*
 * The arguments of a call after "(": expressions separated by "," or by the
 * words of the special forms (TRIM(LEADING x FROM y), SUBSTRING(a FROM b FOR
 * c), CAST(a AS type), POSITION(a IN b), named arguments a => b).
 */
static stlBool ztqCallArguments( ztqSqlGrammar * aGrammar )
{
    // The opening parenthesis has been taken by the caller; the closing one is taken here. A call
    // without arguments ends at once.
    if( ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN ) == STL_TRUE )
    {
        return STL_TRUE;
    }
    // COUNT(*): both tokens are checked, because an asterisk is no expression and would fail in
    // the loop.
    if( ( ztqCode( aGrammar ) == ZTQ_TOKEN_ASTERISK ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_TOKEN_RIGHT_PAREN ) )
    {
        aGrammar->mPos += 2;
        return STL_TRUE;
    }
    if( ( ztqCode( aGrammar ) == ZTQ_KW_DISTINCT ) || ( ztqCode( aGrammar ) == ZTQ_KW_ALL ) )
    {
        aGrammar->mPos++;
    }

    while( STL_TRUE )
    {
        // After LEADING, TRAILING or BOTH the character to trim may be left out. TRIM(BOTH FROM x)
        // has FROM right here, while in TRIM(BOTH 'a' FROM x) the FROM is found after the
        // expression, as a separator.
        if( ( ztqCode( aGrammar ) == ZTQ_KW_LEADING ) || ( ztqCode( aGrammar ) == ZTQ_KW_TRAILING ) ||
            ( ztqCode( aGrammar ) == ZTQ_KW_BOTH ) )
        {
            aGrammar->mPos++;
            if( ztqCode( aGrammar ) == ZTQ_KW_FROM )
            {
                aGrammar->mPos++;
            }
        }
        // The arrow "=>" comes as two tokens. All three tokens are checked before the expression
        // is read, or "a => 1" would be taken for a comparison of a and fail at ">".
        if( ( ztqIsName( ztqCode( aGrammar ) ) == STL_TRUE ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_TOKEN_EQUALS ) &&
            ( ztqPeek( aGrammar, 2 ) == ZTQ_TOKEN_GREATER_THAN ) )
        {
            aGrammar->mPos += 3;
        }
        if( ztqExpression( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }

        // The words in the first group work like commas: another argument has to follow.
        // SUBSTRING(a FROM b FOR c) so goes through the loop three times. POSITION(a IN b)
        // normally needs one round, because ztqPredicate has already read "a IN b" as a condition.
        switch( ztqCode( aGrammar ) )
        {
            case ZTQ_TOKEN_COMMA:
            case ZTQ_KW_FROM:
            case ZTQ_KW_FOR:
            case ZTQ_KW_IN:
            case ZTQ_KW_PLACING:
                aGrammar->mPos++;
                continue;
            // CAST(a AS type): a type follows and not an expression. After it the code below
            // accepts a comma or the closing parenthesis.
            case ZTQ_KW_AS:
                aGrammar->mPos++;
                if( ztqDataType( aGrammar, STL_FALSE ) == STL_FALSE )
                {
                    return STL_FALSE;
                }
                break;
            case ZTQ_KW_USING:
                aGrammar->mPos++;
                if( ztqAcceptName( aGrammar ) == STL_FALSE )
                {
                    return STL_FALSE;
                }
                break;
            // An ORDER BY within the call. ztqSortList expects to stand on ORDER and takes the
            // commas between its sort keys itself, so a comma after it does not come back here.
            case ZTQ_KW_ORDER:
                if( ztqSortList( aGrammar ) == STL_FALSE )
                {
                    return STL_FALSE;
                }
                break;
            default:
                break;
        }
        if( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE )
        {
            continue;
        }
        return ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN );
    }
}

/* CASE [operand] WHEN ... THEN ... [ELSE ...] END */
static stlBool ztqCaseExpression( ztqSqlGrammar * aGrammar )
{
    // The caller has seen CASE. If WHEN does not follow at once, the operand of the simple form is
    // read first: CASE x WHEN 1 THEN ... against CASE WHEN x = 1 THEN ...
    aGrammar->mPos++;
    if( ( ztqCode( aGrammar ) != ZTQ_KW_WHEN ) && ( ztqExpression( aGrammar ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    // At least one WHEN is required; the loop alone would let "CASE x END" pass.
    if( ztqCode( aGrammar ) != ZTQ_KW_WHEN )
    {
        return ztqFail( aGrammar );
    }
    while( ztqCode( aGrammar ) == ZTQ_KW_WHEN )
    {
        aGrammar->mPos++;
        if( ( ztqExpression( aGrammar ) == STL_FALSE ) || ( ztqAccept( aGrammar, ZTQ_KW_THEN ) == STL_FALSE ) ||
            ( ztqExpression( aGrammar ) == STL_FALSE ) )
        {
            return STL_FALSE;
        }
    }
    if( ( ztqAccept( aGrammar, ZTQ_KW_ELSE ) == STL_TRUE ) && ( ztqExpression( aGrammar ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    // Takes a bare END. The CASE statement of a block ends in END CASE and has its own code in
    // ztqPsmStatement.
    return ztqAccept( aGrammar, ZTQ_KW_END );
}

/* "(" query ")" */
/*
 * A subquery that failed from a token fails there again: the failure is
 * remembered, or "((" nested in each other would retry it at every level,
 * and a few hundred bytes of text would take the tool hours.
 */
static stlBool ztqSubquery( ztqSqlGrammar * aGrammar )
{
    stlInt32 sStart  = aGrammar->mPos;
    stlInt32 sFailAt = aGrammar->mFailAt;
    stlBool  sTaken;

    // An entry is 0 while no failure is known and otherwise the furthest token reached plus 1. If
    // an attempt from token 4 got as far as token 9, the entry is 10, and a second attempt sets
    // the failure point to at least 9 and gives up. The table must start as zeros and have an
    // entry for each start position.
    if( ( aGrammar->mSubqueryFail != NULL ) && ( aGrammar->mSubqueryFail[sStart] > 0 ) )
    {
        aGrammar->mFailAt = STL_MAX( sFailAt, aGrammar->mSubqueryFail[sStart] - 1 );
        return STL_FALSE;
    }

    // Set below every position so that the attempt measures its own reach. Otherwise a further
    // failure from before would be stored as the result of this subquery. The old mark is merged
    // back in at the end.
    aGrammar->mFailAt = -1;
    sTaken = ( ( ztqAccept( aGrammar, ZTQ_TOKEN_LEFT_PAREN ) == STL_TRUE ) &&
               ( ztqQueryExpression( aGrammar, STL_FALSE ) == STL_TRUE ) &&
               ( ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;

    // After a final rejection nothing is stored, since the whole statement is being given up. This
    // also keeps out failures caused by nesting depth, which depend on the surroundings and not on
    // the start token alone.
    if( ( sTaken == STL_FALSE ) && ( ztqStopped( aGrammar ) == STL_FALSE ) && ( aGrammar->mSubqueryFail != NULL ) )
    {
        // The start position is the lower bound, so the stored value is at least 1 and cannot be
        // mistaken for an empty entry.
        aGrammar->mSubqueryFail[sStart] = STL_MAX( aGrammar->mFailAt, sStart ) + 1;
    }
    aGrammar->mFailAt = STL_MAX( sFailAt, aGrammar->mFailAt );

    return sTaken;
}

/* "(" expression {, expression} ")", or a subquery when one is there. */
static stlBool ztqParenthesized( ztqSqlGrammar * aGrammar )
{
    ztqSqlMark sMark;

    /* "(" SELECT can only open a subquery; "((" may open either */
    if( ztqStartsQuery( ztqPeek( aGrammar, 1 ) ) == STL_TRUE )
    {
        sMark = ztqMark( aGrammar );
        if( ztqSubquery( aGrammar ) == STL_TRUE )
        {
            return STL_TRUE;
        }
        // Going back makes sense only for "((". If a SELECT or WITH follows the first parenthesis,
        // the text can be nothing but a query, and its own failure is the right one to report.
        if( ( ztqStopped( aGrammar ) == STL_TRUE ) || ( aGrammar->mTokens[sMark.mPos + 1].mCode != ZTQ_TOKEN_LEFT_PAREN ) )
        {
            return STL_FALSE;
        }
        // "((SELECT 1) + 2)" comes through here: the inner query is read, but the subquery then
        // wants ")" and finds "+". After going back, the same text is read as an expression whose
        // first operand is the subquery.
        ztqRestore( aGrammar, sMark );
    }

    aGrammar->mPos++;
    // Several expressions make a row or the list of an IN; the grammar does not tell the two apart
    // or check their lengths.
    do
    {
        if( ztqExpression( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );
    return ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN );
}

/* A literal, a host variable, a name or call, a parenthesized expression or subquery, CASE, EXISTS. */
static stlBool ztqPrimary( ztqSqlGrammar * aGrammar )
{
    // The order of the tests below matters. Forms fixed by a following token come first, then the
    // words with a meaning of their own, and plain names last, since a word that is not reserved
    // would otherwise be taken as a column.
    stlInt32 sCode = ztqCode( aGrammar );

    if( ZTQ_IS_ONE_OF( sCode, gZtqLiterals ) == STL_TRUE )
    {
        aGrammar->mPos++;
        return STL_TRUE;
    }
    /* TIME WITH TIME ZONE '14:07:09 +09:00', TIMESTAMP WITH TIME ZONE '...' */
    if( ( ( sCode == ZTQ_KW_TIME ) || ( sCode == ZTQ_KW_TIMESTAMP ) ) &&
        ( ztqPeek( aGrammar, 1 ) == ZTQ_TOKEN_WITH_TIME_ZONE ) && ( ztqPeek( aGrammar, 2 ) == ZTQ_TOKEN_STRING ) )
    {
        aGrammar->mPos += 3;
        return STL_TRUE;
    }
    // The string must follow directly. Without it the word goes on to the tests below, where it
    // may still be read as a name or a call if it is not reserved.
    if( ( ZTQ_IS_ONE_OF( sCode, gZtqTypedLiteralWords ) == STL_TRUE ) &&
        ( ztqPeek( aGrammar, 1 ) == ZTQ_TOKEN_STRING ) )
    {
        aGrammar->mPos += 2;
        /* INTERVAL '1' DAY TO SECOND */
        if( sCode == ZTQ_KW_INTERVAL )
        {
            // The unit is required: ztqDataType fails when it finds no word after the string.
            return ztqDataType( aGrammar, STL_TRUE );
        }
        return STL_TRUE;
    }

    switch( sCode )
    {
        case ZTQ_TOKEN_COLON:
            return ztqHostReference( aGrammar, ZTQ_HOST_BIND_IN, STL_FALSE );
        case ZTQ_TOKEN_LEFT_PAREN:
            return ztqParenthesized( aGrammar );
        case ZTQ_KW_CASE:
            return ztqCaseExpression( aGrammar );
        case ZTQ_KW_EXISTS:
            // EXISTS goes straight to ztqSubquery, so a parenthesized expression after it is not
            // accepted.
            aGrammar->mPos++;
            return ztqSubquery( aGrammar );
        default:
            break;
    }

    // Tested before names, so these words get the "not supported" verdict whatever their keyword
    // category is.
    if( ZTQ_IS_ONE_OF( sCode, gZtqUnsupportedWords ) == STL_TRUE )
    {
        return ztqNotSupported( aGrammar );
    }
    // SQL has a meaning only as the name of the implicit cursor here, so both "%" and a known
    // attribute are demanded. For "SQL%ROWCOUNT" that makes three tokens.
    if( sCode == ZTQ_KW_SQL )
    {
        if( ztqPeek( aGrammar, 1 ) != ZTQ_TOKEN_PERCENT )
        {
            return ztqFail( aGrammar );
        }
        aGrammar->mPos += 2;
        if( ZTQ_IS_ONE_OF( ztqCode( aGrammar ), gZtqImplicitCursorAttributes ) == STL_FALSE )
        {
            return ztqFail( aGrammar );
        }
        aGrammar->mPos++;
        return STL_TRUE;
    }
    if( ZTQ_IS_ONE_OF( sCode, gZtqValueWords ) == STL_TRUE )
    {
        aGrammar->mPos++;
        /* CURRENT_TIMESTAMP(3) */
        if( ztqCode( aGrammar ) == ZTQ_TOKEN_LEFT_PAREN )
        {
            // Any word of the list may carry arguments; whether it takes them is left to the
            // server.
            aGrammar->mPos++;
            return ztqCallArguments( aGrammar );
        }
        return STL_TRUE;
    }
    // The parenthesis decides. LEFT(a, 2) is a call, while the LEFT of a join falls through and
    // ends up as a failure or a name, depending on its category.
    if( ( ZTQ_IS_ONE_OF( sCode, gZtqFunctionWords ) == STL_TRUE ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_TOKEN_LEFT_PAREN ) )
    {
        aGrammar->mPos += 2;
        return ( ztqCallArguments( aGrammar ) == STL_TRUE ) ? ztqFunctionSuffix( aGrammar ) : STL_FALSE;
    }
    // The whole dotted name is read first, and a parenthesis after it turns it into a call, so a
    // routine in a schema or package works like a built-in function.
    if( ztqIsName( sCode ) == STL_TRUE )
    {
        if( ztqNameChain( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
        if( ztqAccept( aGrammar, ZTQ_TOKEN_LEFT_PAREN ) == STL_TRUE )
        {
            return ( ztqCallArguments( aGrammar ) == STL_TRUE ) ? ztqFunctionSuffix( aGrammar ) : STL_FALSE;
        }
        return STL_TRUE;
    }
    // No operand starts with this token. As every expression ends in this function, many typing
    // errors are noted here.
    return ztqFail( aGrammar );
}

/* [+ | - | PRIOR] ... primary [(+)] */
static stlBool ztqUnaryOperand( ztqSqlGrammar * aGrammar )
{
    static const stlInt32 sPrefixes[] = { ZTQ_TOKEN_PLUS, ZTQ_TOKEN_MINUS, ZTQ_KW_PRIOR };

    // Signs and PRIOR may be mixed and repeated. They bind tighter than the arithmetic operators,
    // which is why ztqPrimary and not a wider level is the operand.
    if( ztqPrefixed( aGrammar, sPrefixes, STL_ARRAY_SIZE( sPrefixes ), ztqPrimary ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // The mark "(+)" is one token and is taken after any operand; where it makes sense is for the
    // server to say.
    if( ztqCode( aGrammar ) == ZTQ_TOKEN_OUTER_JOIN )
    {
        aGrammar->mPos++;
    }
    return STL_TRUE;
}

/* operand { AT LOCAL | AT TIME ZONE operand }: ts AT TIME ZONE 'UTC', ts AT LOCAL */
static stlBool ztqUnary( ztqSqlGrammar * aGrammar )
{
    if( ztqUnaryOperand( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // A loop, because the result can be converted again: ts AT TIME ZONE 'UTC' AT LOCAL. The zone
    // is read with ztqUnaryOperand, so a following AT belongs to this loop and not to the zone.
    while( ztqCode( aGrammar ) == ZTQ_KW_AT )
    {
        aGrammar->mPos++;
        if( ztqAccept( aGrammar, ZTQ_KW_LOCAL ) == STL_TRUE )
        {
            continue;
        }
        if( ( ztqAccept( aGrammar, ZTQ_KW_TIME ) == STL_FALSE ) || ( ztqAccept( aGrammar, ZTQ_KW_ZONE ) == STL_FALSE ) ||
            ( ztqUnaryOperand( aGrammar ) == STL_FALSE ) )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

/* operand { operator operand } for one level of binary operators ("^=" is a comparison, not "^"). */
static stlBool ztqOperatorChain( ztqSqlGrammar     * aGrammar,
                                 ztqSqlOperandFunc   aOperand,
                                 const stlInt32    * aOperators,
                                 stlInt32            aOperatorCount )
{
    // The loop form replaces a left-recursive rule. Since each round stops at an operator of
    // another level, the functions built on this one give the precedence: multiplicative inside
    // additive, NOT inside AND, AND inside OR.
    if( aOperand( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // In "a ^= b" the chain stops before the circumflex, so that ztqPredicate finds the pair. In
    // "a ^ b" it goes on and reads b as the next operand.
    while( ( ztqIsOneOf( ztqCode( aGrammar ), aOperators, aOperatorCount ) == STL_TRUE ) &&
           !( ( ztqCode( aGrammar ) == ZTQ_TOKEN_CIRCUMFLEX ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_TOKEN_EQUALS ) ) )
    {
        // Taking the operator commits to an operand: "a + " fails and does not fall back to plain
        // a.
        aGrammar->mPos++;
        if( aOperand( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

// The tightest binary level; its operands are signed values with their time zone clauses.
static stlBool ztqMultiplicative( ztqSqlGrammar * aGrammar )
{
    return ztqOperatorChain( aGrammar, ztqUnary, gZtqMultiplicativeOperators,
                             STL_ARRAY_SIZE( gZtqMultiplicativeOperators ) );
}

// The level used wherever a value may not contain a comparison or a logical word, such as the
// bounds of BETWEEN or a row limit.
static stlBool ztqAdditive( ztqSqlGrammar * aGrammar )
{
    return ztqOperatorChain( aGrammar, ztqMultiplicative, gZtqAdditiveOperators,
                             STL_ARRAY_SIZE( gZtqAdditiveOperators ) );
}

/* The right side of IN: a subquery, a list, or one value. */
static stlBool ztqInPredicand( ztqSqlGrammar * aGrammar )
{
    // Goes to ztqParenthesized directly, so the closing parenthesis ends the right side. Without a
    // parenthesis a single value is taken, which also allows a host variable by itself.
    if( ztqCode( aGrammar ) == ZTQ_TOKEN_LEFT_PAREN )
    {
        return ztqParenthesized( aGrammar );
    }
    return ztqAdditive( aGrammar );
}

/* value [comparison | BETWEEN | IN | LIKE | IS ...] */
static stlBool ztqPredicate( ztqSqlGrammar * aGrammar )
{
    stlInt32 sCode;

    // Everything after this operand is optional. A lone value is a complete predicate, which is
    // why ztqExpression can read values and conditions with the same code.
    if( ztqAdditive( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }

    sCode = ztqCode( aGrammar );
    // One comparison at most is read. In "a = b = c" the second "=" is left over and fails in
    // whatever comes next.
    if( ( ZTQ_IS_ONE_OF( sCode, gZtqComparisons ) == STL_TRUE ) ||
        ( ( sCode == ZTQ_TOKEN_CIRCUMFLEX ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_TOKEN_EQUALS ) ) )
    {
        aGrammar->mPos += ( sCode == ZTQ_TOKEN_CIRCUMFLEX ) ? 2 : 1;
        // A quantifier must be followed by a parenthesis, which is checked here because
        // ztqParenthesized steps over its first token without looking.
        if( ( ztqCode( aGrammar ) == ZTQ_KW_ANY ) || ( ztqCode( aGrammar ) == ZTQ_KW_SOME ) ||
            ( ztqCode( aGrammar ) == ZTQ_KW_ALL ) )
        {
            aGrammar->mPos++;
            if( ztqCode( aGrammar ) != ZTQ_TOKEN_LEFT_PAREN )
            {
                return ztqFail( aGrammar );
            }
            return ztqParenthesized( aGrammar );
        }
        // The right side is read without comparisons or logical words, so the AND in "a = 1 AND b
        // = 2" is still there for ztqAndExpression.
        return ztqAdditive( aGrammar );
    }

    // sCode is read again after the optional NOT. Only the four truth and null words may follow;
    // any other token is the place of the error.
    if( sCode == ZTQ_KW_IS )
    {
        aGrammar->mPos++;
        if( ztqCode( aGrammar ) == ZTQ_KW_NOT )
        {
            aGrammar->mPos++;
        }
        sCode = ztqCode( aGrammar );
        if( ( sCode == ZTQ_KW_NULL ) || ( sCode == ZTQ_KW_TRUE ) || ( sCode == ZTQ_KW_FALSE ) ||
            ( sCode == ZTQ_KW_UNKNOWN ) )
        {
            aGrammar->mPos++;
            return STL_TRUE;
        }
        return ztqFail( aGrammar );
    }

    // NOT is taken here only if one of these words follows. A NOT in front of a whole condition is
    // handled by ztqNotExpression and does not come this way. sCode then moves on to the word
    // after it, so the switch below serves both forms.
    if( ( sCode == ZTQ_KW_NOT ) &&
        ( ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_BETWEEN ) || ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_IN ) ||
          ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_LIKE ) || ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_LIKE_REGEX ) ||
          ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_SIMILAR ) ) )
    {
        aGrammar->mPos++;
        sCode = ztqCode( aGrammar );
    }

    switch( sCode )
    {
        case ZTQ_KW_BETWEEN:
            aGrammar->mPos++;
            if( ( ztqCode( aGrammar ) == ZTQ_KW_ASYMMETRIC ) || ( ztqCode( aGrammar ) == ZTQ_KW_SYMMETRIC ) )
            {
                aGrammar->mPos++;
            }
            // Bounds are read with ztqAdditive so that they cannot swallow AND. In "a BETWEEN 1
            // AND 2 AND b" the first AND joins the bounds and the second is left for
            // ztqAndExpression. With ztqExpression the lower bound would have been "1 AND 2 AND
            // b".
            if( ( ztqAdditive( aGrammar ) == STL_FALSE ) || ( ztqAccept( aGrammar, ZTQ_KW_AND ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
            return ztqAdditive( aGrammar );
        case ZTQ_KW_IN:
            aGrammar->mPos++;
            return ztqInPredicand( aGrammar );
        case ZTQ_KW_SIMILAR:
            aGrammar->mPos++;
            // SIMILAR needs TO as its second word. Both are consumed when control falls into the
            // LIKE case.
            if( ztqAccept( aGrammar, ZTQ_KW_TO ) == STL_FALSE )
            {
                return STL_FALSE;
            }
            /* fall through */
        case ZTQ_KW_LIKE:
        case ZTQ_KW_LIKE_REGEX:
            // LIKE and LIKE_REGEX have still to be stepped over. After SIMILAR TO the position is
            // already on the pattern, and another step would lose its first token.
            if( sCode != ZTQ_KW_SIMILAR )
            {
                aGrammar->mPos++;
            }
            if( ztqAdditive( aGrammar ) == STL_FALSE )
            {
                return STL_FALSE;
            }
            // Applies to all three pattern conditions, as they share this code.
            if( ztqAccept( aGrammar, ZTQ_KW_ESCAPE ) == STL_TRUE )
            {
                return ztqAdditive( aGrammar );
            }
            return STL_TRUE;
        default:
            break;
    }
    // No condition word follows, so the operand read at the top is the whole predicate.
    return STL_TRUE;
}

// Repeated NOT words are counted by ztqPrefixed, not by recursion, and each uses up one state of
// the stack.
static stlBool ztqNotExpression( ztqSqlGrammar * aGrammar )
{
    static const stlInt32 sNot[] = { ZTQ_KW_NOT };

    return ztqPrefixed( aGrammar, sNot, STL_ARRAY_SIZE( sNot ), ztqPredicate );
}

// Sits between OR and NOT: "a OR NOT b AND c" is read as a, then the pair (NOT b) and c.
static stlBool ztqAndExpression( ztqSqlGrammar * aGrammar )
{
    static const stlInt32 sAnd[] = { ZTQ_KW_AND };

    return ztqOperatorChain( aGrammar, ztqNotExpression, sAnd, STL_ARRAY_SIZE( sAnd ) );
}

/* A value or a condition; a level of nesting, so that every recursion through an expression counts. */
static stlBool ztqExpression( ztqSqlGrammar * aGrammar )
{
    static const stlInt32 sOr[] = { ZTQ_KW_OR };
    stlBool               sTaken;

    // Parentheses, call arguments and CASE all come back through this function, so counting here
    // limits them together. The level is given back after a failure as well.
    if( ztqEnter( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    sTaken = ztqOperatorChain( aGrammar, ztqAndExpression, sOr, STL_ARRAY_SIZE( sOr ) );
    ztqLeave( aGrammar );
    return sTaken;
}

// One expression at least; a VALUES row, for example, may not be empty.
static stlBool ztqExpressionList( ztqSqlGrammar * aGrammar )
{
    do
    {
        if( ztqExpression( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );
    return STL_TRUE;
}

/* ----------------------------------------------------------------- queries */

/* INTO target {, target}: host variables are OUT, PSM variables are names. */
static stlBool ztqIntoTargets( ztqSqlGrammar * aGrammar )
{
    do
    {
        // The kind matters to whoever binds the variables later: here they receive a value, while
        // the ones read by ztqPrimary supply one.
        if( ztqCode( aGrammar ) == ZTQ_TOKEN_COLON )
        {
            if( ztqHostReference( aGrammar, ZTQ_HOST_BIND_OUT, STL_FALSE ) == STL_FALSE )
            {
                return STL_FALSE;
            }
        }
        else if( ztqNameChain( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );
    return STL_TRUE;
}

/* [AS] alias [(columns)] */
static stlBool ztqAlias( ztqSqlGrammar * aGrammar, stlBool aColumns )
{
    // After AS an alias is a must and may be a string. Without AS only a name is taken, so a
    // reserved word that opens the next clause is not mistaken for one, and having no alias is a
    // success.
    if( ztqAccept( aGrammar, ZTQ_KW_AS ) == STL_TRUE )
    {
        if( ( ztqAcceptName( aGrammar ) == STL_FALSE ) && ( ztqAccept( aGrammar, ZTQ_TOKEN_STRING ) == STL_FALSE ) )
        {
            return STL_FALSE;
        }
    }
    else if( ztqIsName( ztqCode( aGrammar ) ) == STL_TRUE )
    {
        aGrammar->mPos++;
    }
    else
    {
        return STL_TRUE;
    }
    // Column names are looked for only when the caller asks, as for tables; a select item passes
    // STL_FALSE. In the case without any alias the function has already returned, so a bare list
    // is not taken.
    if( ( aColumns == STL_TRUE ) && ( ztqAccept( aGrammar, ZTQ_TOKEN_LEFT_PAREN ) == STL_TRUE ) )
    {
        return ( ztqNameChainList( aGrammar ) == STL_TRUE ) ? ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN ) : STL_FALSE;
    }
    return STL_TRUE;
}

static stlBool ztqTableReference( ztqSqlGrammar * aGrammar );

/* A table, a derived table, or a parenthesized join. */
static stlBool ztqTablePrimary( ztqSqlGrammar * aGrammar )
{
    ztqSqlMark sMark;
    stlBool    sTaken;

    switch( ztqCode( aGrammar ) )
    {
        case ZTQ_TOKEN_LEFT_PAREN:
            // Needed because a parenthesized join recurses through ztqTableReference, which counts
            // no level of its own. Every way out of this case after a successful ztqEnter has to
            // call ztqLeave.
            if( ztqEnter( aGrammar ) == STL_FALSE )
            {
                return STL_FALSE;
            }
            sMark = ztqMark( aGrammar );
            sTaken = STL_FALSE;
            if( ztqStartsQuery( ztqPeek( aGrammar, 1 ) ) == STL_TRUE )
            {
                // The query is tried first. "((SELECT 1 FROM t) x JOIN u ON ...)" shows why a
                // failure may not be the end: the inner query is fine, but x stands where the
                // outer parenthesis should close, so the text is read again as a join.
                sTaken = ztqSubquery( aGrammar );
                // The same rule as in ztqParenthesized: a second reading is possible only after
                // "((" and without a final verdict.
                if( ( sTaken == STL_FALSE ) &&
                    ( ( ztqStopped( aGrammar ) == STL_TRUE ) ||
                      ( aGrammar->mTokens[sMark.mPos + 1].mCode != ZTQ_TOKEN_LEFT_PAREN ) ) )
                {
                    ztqLeave( aGrammar );
                    return STL_FALSE;
                }
            }
            if( sTaken == STL_FALSE )
            {
                // Also reached when no query was tried. The mark is then the current position and
                // restoring it changes nothing.
                ztqRestore( aGrammar, sMark );
                aGrammar->mPos++;
                sTaken = ( ( ztqTableReference( aGrammar ) == STL_TRUE ) &&
                           ( ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
            }
            ztqLeave( aGrammar );
            if( sTaken == STL_FALSE )
            {
                return STL_FALSE;
            }
            break;
        case ZTQ_KW_TABLE:
            aGrammar->mPos++;
            if( ztqParenthesized( aGrammar ) == STL_FALSE )
            {
                return STL_FALSE;
            }
            break;
        case ZTQ_KW_LATERAL:
            aGrammar->mPos++;
            // LATERAL is followed by a query in parentheses and nothing else, so there is no
            // second reading to try.
            if( ztqSubquery( aGrammar ) == STL_FALSE )
            {
                return STL_FALSE;
            }
            break;
        default:
            if( ztqTableName( aGrammar ) == STL_FALSE )
            {
                return STL_FALSE;
            }
            break;
    }
    /* t SAMPLE (10), t TABLESAMPLE BERNOULLI (10) */
    if( ( ztqCode( aGrammar ) == ZTQ_KW_SAMPLE ) || ( ztqCode( aGrammar ) == ZTQ_KW_TABLESAMPLE ) )
    {
        aGrammar->mPos++;
        // Any words before the parenthesis are taken as the sampling method, and the parenthesized
        // part is left to the server.
        while( ztqIsName( ztqCode( aGrammar ) ) == STL_TRUE )
        {
            aGrammar->mPos++;
        }
        if( ztqParenthesizedRun( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }
    // Shared by every form above, so tables, derived tables and parenthesized joins may all have
    // an alias with column names.
    return ztqAlias( aGrammar, STL_TRUE );
}

/* table_primary { [NATURAL] [INNER | LEFT | RIGHT | FULL [OUTER] | CROSS] JOIN table_primary [ON | USING] } */
static stlBool ztqTableReference( ztqSqlGrammar * aGrammar )
{
    // True for the joins that take no condition, NATURAL as well as CROSS. It is cleared in every
    // round, since each join of the chain is judged by itself.
    stlBool sCross;

    if( ztqTablePrimary( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    while( STL_TRUE )
    {
        sCross = STL_FALSE;
        if( ztqCode( aGrammar ) == ZTQ_KW_NATURAL )
        {
            aGrammar->mPos++;
            sCross = STL_TRUE;
        }
        switch( ztqCode( aGrammar ) )
        {
            case ZTQ_KW_CROSS:
                sCross = STL_TRUE;
                aGrammar->mPos++;
                break;
            case ZTQ_KW_INNER:
                aGrammar->mPos++;
                break;
            case ZTQ_KW_LEFT:
            case ZTQ_KW_RIGHT:
            case ZTQ_KW_FULL:
                aGrammar->mPos++;
                // SEMI and ANTI are accepted in the place of OUTER, so LEFT SEMI JOIN is read like
                // LEFT OUTER JOIN.
                if( ( ztqCode( aGrammar ) == ZTQ_KW_OUTER ) || ( ztqCode( aGrammar ) == ZTQ_KW_SEMI ) ||
                    ( ztqCode( aGrammar ) == ZTQ_KW_ANTI ) )
                {
                    aGrammar->mPos++;
                }
                break;
            // JOIN is not taken here. All join forms meet at the check below the switch, which
            // takes it once.
            case ZTQ_KW_JOIN:
                break;
            default:
                // No join word: the chain is complete. After NATURAL, however, a join has been
                // promised, so the same token is an error.
                if( sCross == STL_TRUE )
                {
                    return ztqFail( aGrammar );
                }
                return STL_TRUE;
        }
        // The right side is a single table or a parenthesized join. "a JOIN b ON x JOIN c ON y" is
        // therefore read from left to right, one round for each JOIN.
        if( ( ztqAccept( aGrammar, ZTQ_KW_JOIN ) == STL_FALSE ) || ( ztqTablePrimary( aGrammar ) == STL_FALSE ) )
        {
            return STL_FALSE;
        }
        if( sCross == STL_TRUE )
        {
            continue;
        }
        // A join that is neither NATURAL nor CROSS must have ON or USING. Finding neither is a
        // syntax error at this token.
        if( ztqAccept( aGrammar, ZTQ_KW_ON ) == STL_TRUE )
        {
            if( ztqExpression( aGrammar ) == STL_FALSE )
            {
                return STL_FALSE;
            }
        }
        else if( ztqAccept( aGrammar, ZTQ_KW_USING ) == STL_TRUE )
        {
            if( ( ztqAccept( aGrammar, ZTQ_TOKEN_LEFT_PAREN ) == STL_FALSE ) ||
                ( ztqNameChainList( aGrammar ) == STL_FALSE ) ||
                ( ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
        }
        else
        {
            return ztqFail( aGrammar );
        }
    }
}

/* expression [ASC | DESC] [NULLS FIRST | LAST] {, ...} after ORDER [SIBLINGS] BY */
static stlBool ztqSortList( ztqSqlGrammar * aGrammar )
{
    // The caller has seen ORDER; this step passes it unchecked. Besides queries, call arguments
    // use the function for an ORDER BY inside the parentheses.
    aGrammar->mPos++;
    if( ztqAccept( aGrammar, ZTQ_KW_BY ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    do
    {
        if( ztqExpression( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
        if( ( ztqCode( aGrammar ) == ZTQ_KW_ASC ) || ( ztqCode( aGrammar ) == ZTQ_KW_DESC ) )
        {
            aGrammar->mPos++;
        }
        // NULLS commits to FIRST or LAST; if both are missing, the error is at the word after
        // NULLS.
        if( ztqCode( aGrammar ) == ZTQ_KW_NULLS )
        {
            aGrammar->mPos++;
            if( ( ztqAccept( aGrammar, ZTQ_KW_FIRST ) == STL_FALSE ) && ( ztqAccept( aGrammar, ZTQ_KW_LAST ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
        }
    } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );
    return STL_TRUE;
}

/* A row limit: a host variable (whose indicator is ignored) or a value. */
static stlBool ztqRowLimit( ztqSqlGrammar * aGrammar )
{
    if( ztqCode( aGrammar ) == ZTQ_TOKEN_COLON )
    {
        // A limit that begins with a host variable is just that variable. In ":n + 1" the "+" is
        // left for the caller, where it fails.
        return ztqHostReference( aGrammar, ZTQ_HOST_BIND_IN, STL_TRUE );
    }
    return ztqAdditive( aGrammar );
}

static stlBool ztqRowsWord( ztqSqlGrammar * aGrammar )
{
    // Accepts singular and plural alike. Some callers demand the word and others ignore the
    // result.
    if( ( ztqAccept( aGrammar, ZTQ_KW_ROW ) == STL_TRUE ) || ( ztqAccept( aGrammar, ZTQ_KW_ROWS ) == STL_TRUE ) )
    {
        return STL_TRUE;
    }
    return STL_FALSE;
}

/* ORDER BY, OFFSET, FETCH FIRST, LIMIT and FOR UPDATE after a query. */
static stlBool ztqQueryTail( ztqSqlGrammar * aGrammar )
{
    // ORDER BY can stand only at the front, and once. The clauses in the loop may come in any
    // order and even repeat; the grammar leaves such cases to the server.
    if( ( ztqCode( aGrammar ) == ZTQ_KW_ORDER ) && ( ztqSortList( aGrammar ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }

    while( STL_TRUE )
    {
        switch( ztqCode( aGrammar ) )
        {
            case ZTQ_KW_OFFSET:
                aGrammar->mPos++;
                if( ztqRowLimit( aGrammar ) == STL_FALSE )
                {
                    return STL_FALSE;
                }
                STL_IGNORE( ztqRowsWord( aGrammar ) );
                continue;
            case ZTQ_KW_FETCH:
                // A FETCH without FIRST or NEXT is no part of the query, so it stays unread and
                // the query ends before it.
                if( ( ztqPeek( aGrammar, 1 ) != ZTQ_KW_FIRST ) && ( ztqPeek( aGrammar, 1 ) != ZTQ_KW_NEXT ) )
                {
                    return STL_TRUE;
                }
                aGrammar->mPos += 2;
                // The count may be missing, as in FETCH FIRST ROW ONLY. That is recognized by ROW
                // or ROWS standing where the number would be.
                if( ( ztqCode( aGrammar ) != ZTQ_KW_ROW ) && ( ztqCode( aGrammar ) != ZTQ_KW_ROWS ) &&
                    ( ztqRowLimit( aGrammar ) == STL_FALSE ) )
                {
                    return STL_FALSE;
                }
                STL_IGNORE( ztqAccept( aGrammar, ZTQ_KW_PERCENT ) );
                if( ztqRowsWord( aGrammar ) == STL_FALSE )
                {
                    return STL_FALSE;
                }
                // After the row word either ONLY or WITH TIES must come; there is no shorter form.
                if( ztqAccept( aGrammar, ZTQ_KW_ONLY ) == STL_TRUE )
                {
                    continue;
                }
                if( ( ztqAccept( aGrammar, ZTQ_KW_WITH ) == STL_FALSE ) || ( ztqAccept( aGrammar, ZTQ_KW_TIES ) == STL_FALSE ) )
                {
                    return STL_FALSE;
                }
                continue;
            case ZTQ_KW_LIMIT:
                aGrammar->mPos++;
                if( ztqRowLimit( aGrammar ) == STL_FALSE )
                {
                    return STL_FALSE;
                }
                // Takes both LIMIT 5, 10 and LIMIT 10 OFFSET 5. In the second form OFFSET is
                // consumed here and does not become a separate round of the loop.
                if( ( ( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE ) ||
                      ( ztqAccept( aGrammar, ZTQ_KW_OFFSET ) == STL_TRUE ) ) &&
                    ( ztqRowLimit( aGrammar ) == STL_FALSE ) )
                {
                    return STL_FALSE;
                }
                continue;
            case ZTQ_KW_FOR:
                if( ztqPeek( aGrammar, 1 ) == ZTQ_KW_UPDATE )
                {
                    aGrammar->mPos += 2;
                    // OF is optional, but its list of columns is not. NOWAIT, WAIT n and SKIP
                    // LOCKED exclude one another, as each ends the clause.
                    if( ( ztqAccept( aGrammar, ZTQ_KW_OF ) == STL_TRUE ) && ( ztqNameChainList( aGrammar ) == STL_FALSE ) )
                    {
                        return STL_FALSE;
                    }
                    if( ztqAccept( aGrammar, ZTQ_KW_NOWAIT ) == STL_TRUE )
                    {
                        continue;
                    }
                    if( ztqAccept( aGrammar, ZTQ_KW_WAIT ) == STL_TRUE )
                    {
                        if( ztqRowLimit( aGrammar ) == STL_FALSE )
                        {
                            return STL_FALSE;
                        }
                        continue;
                    }
                    if( ztqAccept( aGrammar, ZTQ_KW_SKIP ) == STL_TRUE )
                    {
                        if( ztqAccept( aGrammar, ZTQ_KW_LOCKED ) == STL_FALSE )
                        {
                            return STL_FALSE;
                        }
                    }
                    continue;
                }
                // FOR READ ONLY needs three tokens. FOR followed by something else belongs to the
                // surrounding text and ends the tail without an error.
                if( ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_READ ) && ( ztqPeek( aGrammar, 2 ) == ZTQ_KW_ONLY ) )
                {
                    aGrammar->mPos += 3;
                    continue;
                }
                return STL_TRUE;
            default:
                return STL_TRUE;
        }
    }
}

/* SELECT [ALL | DISTINCT] list [INTO targets] [FROM ...] [WHERE] [hierarchy] [GROUP BY] [HAVING] [WINDOW] */
static stlBool ztqQuerySpecification( ztqSqlGrammar * aGrammar, stlBool aOutermost )
{
    if( ztqAccept( aGrammar, ZTQ_KW_SELECT ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    if( ( ztqCode( aGrammar ) == ZTQ_KW_ALL ) || ( ztqCode( aGrammar ) == ZTQ_KW_DISTINCT ) ||
        ( ztqCode( aGrammar ) == ZTQ_KW_UNIQUE ) )
    {
        aGrammar->mPos++;
    }

    do
    {
        // For a bare star, "continue" jumps to the loop's condition, so the comma after it is
        // still checked. A qualified star goes through ztqExpression, where ztqNameChain accepts
        // it.
        if( ztqAccept( aGrammar, ZTQ_TOKEN_ASTERISK ) == STL_TRUE )
        {
            continue;
        }
        if( ( ztqExpression( aGrammar ) == STL_FALSE ) || ( ztqAlias( aGrammar, STL_FALSE ) == STL_FALSE ) )
        {
            return STL_FALSE;
        }
    } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );

    if( ztqAccept( aGrammar, ZTQ_KW_INTO ) == STL_TRUE )
    {
        // An INTO inside a subquery is accepted but does not turn the statement into a query with
        // targets; that is decided for the outermost query alone.
        if( aOutermost == STL_TRUE )
        {
            aGrammar->mHasInto = STL_TRUE;
        }
        if( ztqIntoTargets( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }

    // FROM may be missing. The clauses after it are tested one by one, so each is optional, but
    // their order is fixed.
    if( ztqAccept( aGrammar, ZTQ_KW_FROM ) == STL_TRUE )
    {
        do
        {
            if( ztqTableReference( aGrammar ) == STL_FALSE )
            {
                return STL_FALSE;
            }
        } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );
    }

    if( ( ztqAccept( aGrammar, ZTQ_KW_WHERE ) == STL_TRUE ) && ( ztqExpression( aGrammar ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }

    /* START WITH ... CONNECT BY [NOCYCLE] ..., in either order */
    while( ( ztqCode( aGrammar ) == ZTQ_KW_START ) || ( ztqCode( aGrammar ) == ZTQ_KW_CONNECT ) )
    {
        aGrammar->mPos++;
        // Either second word is accepted after either first word; the loop does not remember which
        // clause it is in.
        if( ( ztqAccept( aGrammar, ZTQ_KW_WITH ) == STL_FALSE ) && ( ztqAccept( aGrammar, ZTQ_KW_BY ) == STL_FALSE ) )
        {
            return STL_FALSE;
        }
        STL_IGNORE( ztqAccept( aGrammar, ZTQ_KW_NOCYCLE ) );
        if( ztqExpression( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }

    if( ztqAccept( aGrammar, ZTQ_KW_GROUP ) == STL_TRUE )
    {
        if( ztqAccept( aGrammar, ZTQ_KW_BY ) == STL_FALSE )
        {
            return STL_FALSE;
        }
        do
        {
            /* GROUPING SETS (...) and the empty set () */
            if( ( ztqCode( aGrammar ) == ZTQ_KW_GROUPING ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_SETS ) )
            {
                // "continue" goes to the comma test at the end of the loop, so further grouping
                // elements may follow the sets.
                aGrammar->mPos += 2;
                if( ztqParenthesizedRun( aGrammar ) == STL_FALSE )
                {
                    return STL_FALSE;
                }
                continue;
            }
            // Has to be tested before ztqExpression, since ztqParenthesized demands at least one
            // expression between the parentheses.
            if( ( ztqCode( aGrammar ) == ZTQ_TOKEN_LEFT_PAREN ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_TOKEN_RIGHT_PAREN ) )
            {
                aGrammar->mPos += 2;
                continue;
            }
            if( ztqExpression( aGrammar ) == STL_FALSE )
            {
                return STL_FALSE;
            }
        } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );
    }

    if( ( ztqAccept( aGrammar, ZTQ_KW_HAVING ) == STL_TRUE ) && ( ztqExpression( aGrammar ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }

    if( ztqAccept( aGrammar, ZTQ_KW_WINDOW ) == STL_TRUE )
    {
        do
        {
            // Each definition is a name, AS and a parenthesized body that is not examined. OVER
            // refers to these names in ztqFunctionSuffix.
            if( ( ztqAcceptName( aGrammar ) == STL_FALSE ) || ( ztqAccept( aGrammar, ZTQ_KW_AS ) == STL_FALSE ) ||
                ( ztqParenthesizedRun( aGrammar ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
        } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );
    }
    return STL_TRUE;
}

/* query_spec | "(" query ")" */
static stlBool ztqQueryTerm( ztqSqlGrammar * aGrammar, stlBool aOutermost )
{
    // Statement heads and subqueries that begin with WITH arrive here, so this one test gives them
    // all the same verdict, pointing at the word itself.
    if( ztqCode( aGrammar ) == ZTQ_KW_WITH )
    {
        return ztqNotSupported( aGrammar );
    }
    if( ztqCode( aGrammar ) != ZTQ_TOKEN_LEFT_PAREN )
    {
        return ztqQuerySpecification( aGrammar, aOutermost );
    }
    aGrammar->mPos++;
    // aOutermost is handed on, so parentheses around the whole statement change nothing: "(SELECT
    // a INTO :x FROM t)" still counts as having targets.
    return ( ( ztqQueryExpression( aGrammar, aOutermost ) == STL_TRUE ) &&
             ( ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN ) == STL_TRUE ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqQueryBody( ztqSqlGrammar * aGrammar, stlBool aOutermost );

/* A query: a level of nesting, as a subquery is reached from many places. */
static stlBool ztqQueryExpression( ztqSqlGrammar * aGrammar, stlBool aOutermost )
{
    stlBool sTaken;

    // Each query nested in another takes a level in addition to those of the expressions around
    // it.
    if( ztqEnter( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    sTaken = ztqQueryBody( aGrammar, aOutermost );
    ztqLeave( aGrammar );
    return sTaken;
}

/* term { set_operator [ALL | DISTINCT] term } tail */
static stlBool ztqQueryBody( ztqSqlGrammar * aGrammar, stlBool aOutermost )
{
    if( ztqQueryTerm( aGrammar, aOutermost ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // Set operators are read from left to right without precedence, as no tree is built. Every
    // term gets the same aOutermost.
    while( ZTQ_IS_ONE_OF( ztqCode( aGrammar ), gZtqSetOperators ) == STL_TRUE )
    {
        aGrammar->mPos++;
        if( ( ztqCode( aGrammar ) == ZTQ_KW_ALL ) || ( ztqCode( aGrammar ) == ZTQ_KW_DISTINCT ) )
        {
            aGrammar->mPos++;
        }
        // Checked here to give the "not supported" verdict; ztqQueryTerm would only see a word
        // that is not SELECT and call it a syntax error.
        if( ztqCode( aGrammar ) == ZTQ_KW_CORRESPONDING )
        {
            return ztqNotSupported( aGrammar );
        }
        if( ztqQueryTerm( aGrammar, aOutermost ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }
    // Comes after all the terms, so an ORDER BY or LIMIT at the end applies to the whole set
    // operation. A term has a tail of its own only inside parentheses.
    return ztqQueryTail( aGrammar );
}

/* --------------------------------------------------------------------- DML */

/* [RETURNING | RETURN] expressions INTO targets */
static stlBool ztqReturning( ztqSqlGrammar * aGrammar )
{
    // No RETURNING is a success, which lets the DML functions end with this call. Once the word is
    // there, the expressions and INTO with its targets are required.
    if( ( ztqCode( aGrammar ) != ZTQ_KW_RETURNING ) && ( ztqCode( aGrammar ) != ZTQ_KW_RETURN ) )
    {
        return STL_TRUE;
    }
    aGrammar->mPos++;
    // INTO is no operator, so the expression list stops before it by itself.
    if( ( ztqExpressionList( aGrammar ) == STL_FALSE ) || ( ztqAccept( aGrammar, ZTQ_KW_INTO ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    return ztqIntoTargets( aGrammar );
}

/* [INSTANT TABLE] */
static void ztqInstantTable( ztqSqlGrammar * aGrammar )
{
    // Both words are needed. INSTANT alone is left in place and may be the name of the table.
    if( ( ztqCode( aGrammar ) == ZTQ_KW_INSTANT ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_TABLE ) )
    {
        aGrammar->mPos += 2;
    }
}

/* WHERE CURRENT OF cursor | WHERE condition */
static stlBool ztqWhere( ztqSqlGrammar * aGrammar )
{
    // A missing clause is a success, so UPDATE and DELETE call this without testing for WHERE.
    if( ztqAccept( aGrammar, ZTQ_KW_WHERE ) == STL_FALSE )
    {
        return STL_TRUE;
    }
    // CURRENT is taken as the cursor form only with OF behind it; otherwise it is passed on as
    // part of a condition.
    if( ( ztqCode( aGrammar ) == ZTQ_KW_CURRENT ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_OF ) )
    {
        aGrammar->mPos += 2;
        return ztqAcceptName( aGrammar );
    }
    return ztqExpression( aGrammar );
}

static stlBool ztqInsert( ztqSqlGrammar * aGrammar )
{
    // The first token was matched through the statement table or by the block parser, so it is
    // passed without a test. The other DML functions start in the same way.
    aGrammar->mPos++;
    ztqInstantTable( aGrammar );
    if( ( ztqAccept( aGrammar, ZTQ_KW_INTO ) == STL_FALSE ) || ( ztqTableName( aGrammar ) == STL_FALSE ) ||
        ( ztqAlias( aGrammar, STL_FALSE ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    // A parenthesis here may open the column list or the query to insert. "(a, b)" is a list;
    // "(SELECT" and "((" are left for the query below.
    if( ( ztqCode( aGrammar ) == ZTQ_TOKEN_LEFT_PAREN ) && ( ztqStartsQuery( ztqPeek( aGrammar, 1 ) ) == STL_FALSE ) )
    {
        aGrammar->mPos++;
        if( ( ztqNameChainList( aGrammar ) == STL_FALSE ) || ( ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN ) == STL_FALSE ) )
        {
            return STL_FALSE;
        }
    }

    // Three sources are told apart by their first word: VALUES with any number of rows, DEFAULT
    // VALUES, or else a query. A token that fits none of them fails in ztqQueryExpression.
    if( ztqAccept( aGrammar, ZTQ_KW_VALUES ) == STL_TRUE )
    {
        do
        {
            if( ztqCode( aGrammar ) != ZTQ_TOKEN_LEFT_PAREN )
            {
                return ztqFail( aGrammar );
            }
            aGrammar->mPos++;
            if( ( ztqExpressionList( aGrammar ) == STL_FALSE ) ||
                ( ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
        } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );
    }
    else if( ztqAccept( aGrammar, ZTQ_KW_DEFAULT ) == STL_TRUE )
    {
        if( ztqAccept( aGrammar, ZTQ_KW_VALUES ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }
    else if( ztqQueryExpression( aGrammar, STL_FALSE ) == STL_FALSE )
    {
        // STL_FALSE was passed to the query above, so an INTO in it does not count as the
        // statement's own.
        return STL_FALSE;
    }
    return ztqReturning( aGrammar );
}

static stlBool ztqUpdate( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    ztqInstantTable( aGrammar );
    if( ( ztqTableName( aGrammar ) == STL_FALSE ) || ( ztqAlias( aGrammar, STL_FALSE ) == STL_FALSE ) ||
        ( ztqAccept( aGrammar, ZTQ_KW_SET ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    do
    {
        // Two forms of assignment: "(a, b) = (SELECT ...)" with a list on the left and "a = 1"
        // with one column. Both share the "=" and the right side below.
        if( ztqAccept( aGrammar, ZTQ_TOKEN_LEFT_PAREN ) == STL_TRUE )
        {
            if( ( ztqNameChainList( aGrammar ) == STL_FALSE ) ||
                ( ztqAccept( aGrammar, ZTQ_TOKEN_RIGHT_PAREN ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
        }
        else if( ztqNameChain( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
        // The "=" is taken before the expression is read. Were the column left to ztqExpression,
        // the whole assignment would look like a comparison.
        if( ( ztqAccept( aGrammar, ZTQ_TOKEN_EQUALS ) == STL_FALSE ) || ( ztqExpression( aGrammar ) == STL_FALSE ) )
        {
            return STL_FALSE;
        }
    } while( ztqAccept( aGrammar, ZTQ_TOKEN_COMMA ) == STL_TRUE );

    if( ztqWhere( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    return ztqReturning( aGrammar );
}

static stlBool ztqDelete( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    ztqInstantTable( aGrammar );
    // FROM is optional, so "DELETE t" and "DELETE FROM t" are the same statement.
    STL_IGNORE( ztqAccept( aGrammar, ZTQ_KW_FROM ) );
    if( ( ztqTableName( aGrammar ) == STL_FALSE ) || ( ztqAlias( aGrammar, STL_FALSE ) == STL_FALSE ) ||
        ( ztqWhere( aGrammar ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    return ztqReturning( aGrammar );
}

/* FETCH [orientation (FROM | IN)] cursor [INTO targets] */
static stlBool ztqFetch( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    // A missing orientation is fine. These words are taken as an orientation whenever they stand
    // here, not as the name of a cursor.
    switch( ztqCode( aGrammar ) )
    {
        case ZTQ_KW_NEXT:
        case ZTQ_KW_PRIOR:
        case ZTQ_KW_FIRST:
        case ZTQ_KW_LAST:
        case ZTQ_KW_CURRENT:
            aGrammar->mPos++;
            break;
        case ZTQ_KW_ABSOLUTE:
        case ZTQ_KW_RELATIVE:
            aGrammar->mPos++;
            // The row number may be signed, computed or a host variable. ztqAdditive stops at FROM
            // or IN, so the next test finds them.
            if( ztqAdditive( aGrammar ) == STL_FALSE )
            {
                return STL_FALSE;
            }
            break;
        default:
            break;
    }
    if( ( ztqCode( aGrammar ) == ZTQ_KW_FROM ) || ( ztqCode( aGrammar ) == ZTQ_KW_IN ) )
    {
        aGrammar->mPos++;
    }
    if( ztqAcceptName( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // Without INTO the statement is complete; where the row goes is then up to the caller. The
    // same function reads FETCH inside a block and as a statement of its own.
    if( ztqAccept( aGrammar, ZTQ_KW_INTO ) == STL_TRUE )
    {
        return ztqIntoTargets( aGrammar );
    }
    return STL_TRUE;
}

/* --------------------------------------------------------------- PSM blocks */

static stlBool ztqPsmBlock( ztqSqlGrammar * aGrammar );
static stlBool ztqPsmStatements( ztqSqlGrammar * aGrammar );

/* << label >> ... */
static stlBool ztqPsmLabels( ztqSqlGrammar * aGrammar )
{
    // The brackets of a label are the tokens of the shift operators. That causes no conflict, as
    // no statement begins with a shift.
    while( ztqAccept( aGrammar, ZTQ_TOKEN_SHIFT_LEFT ) == STL_TRUE )
    {
        if( ( ztqAcceptName( aGrammar ) == STL_FALSE ) || ( ztqAccept( aGrammar, ZTQ_TOKEN_SHIFT_RIGHT ) == STL_FALSE ) )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

/* A statement the grammar reads as tokens up to its ";": NULL, RETURN, EXIT WHEN, calls ... */
static stlBool ztqPsmOtherStatement( ztqSqlGrammar * aGrammar )
{
    static const stlInt32 sStops[] = { ZTQ_TOKEN_SEMICOLON };

    // The semicolon is left for ztqPsmStatement or ztqPsmDeclarations to take. Declarations use
    // this run as well.
    return ztqBalancedRun( aGrammar, sStops, STL_ARRAY_SIZE( sStops ), ZTQ_RUN_NON_EMPTY | ZTQ_RUN_PSM );
}

/* END word [label] */
static stlBool ztqPsmEnd( ztqSqlGrammar * aGrammar, stlInt32 aWord )
{
    // aWord is the keyword that has to repeat the opening one, as in END IF or END LOOP. A label
    // after it is taken without comparing it with the one at the start.
    if( ( ztqAccept( aGrammar, ZTQ_KW_END ) == STL_FALSE ) || ( ztqAccept( aGrammar, aWord ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    if( ztqIsName( ztqCode( aGrammar ) ) == STL_TRUE )
    {
        aGrammar->mPos++;
    }
    return STL_TRUE;
}

/* LOOP statements END LOOP [label] */
static stlBool ztqPsmLoop( ztqSqlGrammar * aGrammar )
{
    // Shared by LOOP, WHILE and FOR, which differ only in what comes before LOOP.
    if( ( ztqAccept( aGrammar, ZTQ_KW_LOOP ) == STL_FALSE ) || ( ztqPsmStatements( aGrammar ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    return ztqPsmEnd( aGrammar, ZTQ_KW_LOOP );
}

/* One statement of a block, its ";" included. */
static stlBool ztqPsmStatement( ztqSqlGrammar * aGrammar )
{
    stlBool sTaken;

    // Labels are read for every kind of statement. When a block follows, ztqPsmBlock looks for
    // labels again and finds none left.
    if( ztqPsmLabels( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }

    switch( ztqCode( aGrammar ) )
    {
        case ZTQ_KW_BEGIN:
        case ZTQ_KW_DECLARE:
            sTaken = ztqPsmBlock( aGrammar );
            break;
        case ZTQ_KW_IF:
            aGrammar->mPos++;
            sTaken = STL_TRUE;
            do
            {
                // Each round reads a condition, THEN and its statements. ztqPsmStatements stops
                // before ELSIF, ELSE and END without taking them, so the word it stopped at tells
                // this code how to go on.
                if( ( ztqExpression( aGrammar ) == STL_FALSE ) || ( ztqAccept( aGrammar, ZTQ_KW_THEN ) == STL_FALSE ) ||
                    ( ztqPsmStatements( aGrammar ) == STL_FALSE ) )
                {
                    return STL_FALSE;
                }
            } while( ztqAccept( aGrammar, ZTQ_KW_ELSIF ) == STL_TRUE );
            if( ( ztqAccept( aGrammar, ZTQ_KW_ELSE ) == STL_TRUE ) && ( ztqPsmStatements( aGrammar ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
            sTaken = ztqPsmEnd( aGrammar, ZTQ_KW_IF );
            break;
        case ZTQ_KW_LOOP:
            sTaken = ztqPsmLoop( aGrammar );
            break;
        case ZTQ_KW_WHILE:
            aGrammar->mPos++;
            // The condition cannot run into the loop, because LOOP is no operator and ends the
            // expression.
            sTaken = ( ztqExpression( aGrammar ) == STL_TRUE ) ? ztqPsmLoop( aGrammar ) : STL_FALSE;
            break;
        case ZTQ_KW_FOR:
            /* FOR i IN [REVERSE] a .. b LOOP, FOR r IN (query) LOOP, FOR r IN cursor LOOP */
            aGrammar->mPos++;
            // IN REVERSE comes from the scanner as one token, so it is an alternative to IN and
            // not a word after it. A query in parentheses is read by ztqAdditive like any other
            // subquery operand.
            if( ( ztqAcceptName( aGrammar ) == STL_FALSE ) ||
                ( ( ztqAccept( aGrammar, ZTQ_KW_IN ) == STL_FALSE ) &&
                  ( ztqAccept( aGrammar, ZTQ_TOKEN_IN_REVERSE ) == STL_FALSE ) ) ||
                ( ztqAdditive( aGrammar ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
            // Two periods make it a numeric range with a second bound. Without them the operand
            // was a query or a cursor.
            if( ( ztqAccept( aGrammar, ZTQ_TOKEN_DOUBLE_PERIOD ) == STL_TRUE ) && ( ztqAdditive( aGrammar ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
            sTaken = ztqPsmLoop( aGrammar );
            break;
        case ZTQ_KW_CASE:
            aGrammar->mPos++;
            if( ( ztqCode( aGrammar ) != ZTQ_KW_WHEN ) && ( ztqExpression( aGrammar ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
            if( ztqCode( aGrammar ) != ZTQ_KW_WHEN )
            {
                return ztqFail( aGrammar );
            }
            // Unlike the CASE expression, each THEN is followed by statements, and the whole ends
            // in END CASE.
            while( ztqAccept( aGrammar, ZTQ_KW_WHEN ) == STL_TRUE )
            {
                if( ( ztqExpression( aGrammar ) == STL_FALSE ) || ( ztqAccept( aGrammar, ZTQ_KW_THEN ) == STL_FALSE ) ||
                    ( ztqPsmStatements( aGrammar ) == STL_FALSE ) )
                {
                    return STL_FALSE;
                }
            }
            if( ( ztqAccept( aGrammar, ZTQ_KW_ELSE ) == STL_TRUE ) && ( ztqPsmStatements( aGrammar ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
            sTaken = ztqPsmEnd( aGrammar, ZTQ_KW_CASE );
            break;
        case ZTQ_KW_SELECT:
        case ZTQ_KW_WITH:
            // A query in a block is an outermost one, so its INTO sets mHasInto. The statement's
            // type is not affected, because only ztqStmtQuery looks at the flag when it
            // classifies.
            sTaken = ztqQueryExpression( aGrammar, STL_TRUE );
            break;
        case ZTQ_KW_INSERT:
            sTaken = ztqInsert( aGrammar );
            break;
        case ZTQ_KW_UPDATE:
            sTaken = ztqUpdate( aGrammar );
            break;
        case ZTQ_KW_DELETE:
            sTaken = ztqDelete( aGrammar );
            break;
        case ZTQ_KW_FETCH:
            sTaken = ztqFetch( aGrammar );
            break;
        case ZTQ_TOKEN_COLON:
            /* :x := expression */
            sTaken = ztqHostReference( aGrammar, ZTQ_HOST_BIND_OUT, STL_FALSE );
            // The variable is recorded as OUT, since it is assigned to; those in the expression on
            // the right are recorded as IN by ztqPrimary.
            sTaken = ( ( sTaken == STL_TRUE ) && ( ztqAccept( aGrammar, ZTQ_TOKEN_ASSIGN ) == STL_TRUE ) ) ?
                ztqExpression( aGrammar ) : STL_FALSE;
            break;
        default:
            // Covers a plain variable only. For "r.a := 1" the next token is a period, so the
            // statement goes to ztqPsmOtherStatement, which accepts it as a run of tokens.
            if( ( ztqIsName( ztqCode( aGrammar ) ) == STL_TRUE ) && ( ztqPeek( aGrammar, 1 ) == ZTQ_TOKEN_ASSIGN ) )
            {
                aGrammar->mPos += 2;
                sTaken = ztqExpression( aGrammar );
                break;
            }
            sTaken = ztqPsmOtherStatement( aGrammar );
            break;
    }
    if( sTaken == STL_FALSE )
    {
        return STL_FALSE;
    }
    // The one place where the semicolon is taken, so no case above may consume it.
    return ztqAccept( aGrammar, ZTQ_TOKEN_SEMICOLON );
}

/* Statements up to END, EXCEPTION, ELSE, ELSIF or WHEN. */
static stlBool ztqPsmStatements( ztqSqlGrammar * aGrammar )
{
    stlBool sTaken = STL_TRUE;

    // Nested blocks, loops and branches all come back through here, which makes this the level
    // that limits how deep statements can nest.
    if( ztqEnter( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // An empty list is accepted; whether the block needs a statement is for the server to judge.
    // The end marker is among the stop words, so a block cut off in the middle ends the loop and
    // then fails in the caller, which misses its END.
    while( ZTQ_IS_ONE_OF( ztqCode( aGrammar ), gZtqPsmListEnds ) == STL_FALSE )
    {
        if( ztqPsmStatement( aGrammar ) == STL_FALSE )
        {
            sTaken = STL_FALSE;
            // Leaves the loop and not the function, so that ztqLeave below still runs.
            break;
        }
    }
    ztqLeave( aGrammar );
    return sTaken;
}

static stlBool ztqPsmBody( ztqSqlGrammar * aGrammar );

/*
 * Declarations up to BEGIN, each up to its ";": variables, cursors, types,
 * and local procedures and functions with blocks of their own.
 */
static stlBool ztqPsmDeclarations( ztqSqlGrammar * aGrammar )
{
    static const stlInt32 sHeadStops[] = { ZTQ_KW_IS, ZTQ_KW_AS, ZTQ_TOKEN_SEMICOLON };
    stlBool               sTaken;

    // The end marker is tested as well, or a declaration part without BEGIN would not terminate
    // properly; ztqPsmBody then reports the missing BEGIN.
    while( ( ztqCode( aGrammar ) != ZTQ_KW_BEGIN ) && ( ztqCode( aGrammar ) != ZTQ_TOKEN_END ) )
    {
        if( ( ztqCode( aGrammar ) == ZTQ_KW_PROCEDURE ) || ( ztqCode( aGrammar ) == ZTQ_KW_FUNCTION ) )
        {
            // The head, with its parameters and return type, is read up to IS, AS or the
            // semicolon. A semicolon means that the routine is only announced, and there is no
            // body to read.
            if( ztqBalancedRun( aGrammar, sHeadStops, STL_ARRAY_SIZE( sHeadStops ), ZTQ_RUN_NON_EMPTY ) == STL_FALSE )
            {
                return STL_FALSE;
            }
            if( ( ztqAccept( aGrammar, ZTQ_KW_IS ) == STL_TRUE ) || ( ztqAccept( aGrammar, ZTQ_KW_AS ) == STL_TRUE ) )
            {
                // The body of a local routine has its declarations directly after IS or AS, with
                // no DECLARE, so ztqPsmBlock cannot be used. The level is taken here because this
                // function calls itself.
                if( ztqEnter( aGrammar ) == STL_FALSE )
                {
                    return STL_FALSE;
                }
                sTaken = ( ( ztqPsmDeclarations( aGrammar ) == STL_TRUE ) && ( ztqPsmBody( aGrammar ) == STL_TRUE ) ) ?
                    STL_TRUE : STL_FALSE;
                ztqLeave( aGrammar );
                if( sTaken == STL_FALSE )
                {
                    return STL_FALSE;
                }
            }
        }
        else if( ztqPsmOtherStatement( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
        // Closes every kind of declaration, a local routine after its END included.
        if( ztqAccept( aGrammar, ZTQ_TOKEN_SEMICOLON ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

/* [labels] [DECLARE declarations] BEGIN statements [EXCEPTION handlers] END [label] */
static stlBool ztqPsmBlock( ztqSqlGrammar * aGrammar )
{
    if( ztqPsmLabels( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // Without DECLARE the block starts at BEGIN, and ztqPsmBody checks for that word.
    if( ( ztqAccept( aGrammar, ZTQ_KW_DECLARE ) == STL_TRUE ) && ( ztqPsmDeclarations( aGrammar ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    return ztqPsmBody( aGrammar );
}

/* BEGIN statements [EXCEPTION handlers] END [label] */
static stlBool ztqPsmBody( ztqSqlGrammar * aGrammar )
{
    static const stlInt32 sHandlerStops[] = { ZTQ_KW_THEN };

    // The statements end before EXCEPTION or END, whichever comes; the two tests below then take
    // the word.
    if( ( ztqAccept( aGrammar, ZTQ_KW_BEGIN ) == STL_FALSE ) || ( ztqPsmStatements( aGrammar ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    if( ztqAccept( aGrammar, ZTQ_KW_EXCEPTION ) == STL_TRUE )
    {
        // The names of the exceptions, possibly joined by OR, are read as a run up to THEN, which
        // must not be empty. The statements of a handler stop at the next WHEN, which starts
        // another round.
        while( ztqAccept( aGrammar, ZTQ_KW_WHEN ) == STL_TRUE )
        {
            if( ( ztqBalancedRun( aGrammar, sHandlerStops, STL_ARRAY_SIZE( sHandlerStops ), ZTQ_RUN_NON_EMPTY ) == STL_FALSE ) ||
                ( ztqAccept( aGrammar, ZTQ_KW_THEN ) == STL_FALSE ) || ( ztqPsmStatements( aGrammar ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
        }
    }
    if( ztqAccept( aGrammar, ZTQ_KW_END ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // The label is optional and is not compared with the one in front of the block.
    if( ztqIsName( ztqCode( aGrammar ) ) == STL_TRUE )
    {
        aGrammar->mPos++;
    }
    return STL_TRUE;
}

/* -------------------------------------------------------------- statements */

static void ztqClassify( ztqSqlGrammar * aGrammar, stlInt32 aStmtType, stlInt32 aObjectType )
{
    // Sets both parts of the classification. ztqSqlParseStatement calls it from the table first,
    // so a later call by a parse function wins.
    aGrammar->mStmtType = aStmtType;
    aGrammar->mObjectType = aObjectType;
}

/* Takes a name that becomes the statement's name. */
static stlBool ztqStatementName( ztqSqlGrammar * aGrammar )
{
    // Notes the index before the name is checked. If the check fails the statement is refused
    // anyway, so the value is of no use then.
    aGrammar->mNameToken = aGrammar->mPos;
    return ztqAcceptName( aGrammar );
}

static stlBool ztqStmtQuery( ztqSqlGrammar * aGrammar )
{
    // The query has to be read to its end before the type is known, because mHasInto is set on the
    // way by the INTO clause.
    if( ztqQueryExpression( aGrammar, STL_TRUE ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    ztqClassify( aGrammar, ( aGrammar->mHasInto == STL_TRUE ) ? ZTQ_STMT_QUERY_INTO : ZTQ_STMT_QUERY, ZTQ_OBJECT_TABLE );
    return STL_TRUE;
}

/* [IF [NOT] EXISTS] name {. name} */
static stlBool ztqObjectName( ztqSqlGrammar * aGrammar )
{
    // IF is taken only when EXISTS or NOT EXISTS follows. The step is 2 tokens for IF EXISTS and 3
    // for IF NOT EXISTS; otherwise the name is read from IF itself.
    if( ( ztqCode( aGrammar ) == ZTQ_KW_IF ) &&
        ( ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_EXISTS ) ||
          ( ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_NOT ) && ( ztqPeek( aGrammar, 2 ) == ZTQ_KW_EXISTS ) ) ) )
    {
        aGrammar->mPos += ( ztqPeek( aGrammar, 1 ) == ZTQ_KW_NOT ) ? 3 : 2;
    }
    return ztqNameChain( aGrammar );
}

// One bit for each verb, so that one row of the object table can serve several of them.
#define ZTQ_VERB_CREATE    0x01
#define ZTQ_VERB_DROP      0x02
#define ZTQ_VERB_ALTER     0x04
#define ZTQ_VERB_ANY       ( ZTQ_VERB_CREATE | ZTQ_VERB_DROP | ZTQ_VERB_ALTER )

/* What follows the object words of a DDL statement. */
#define ZTQ_DDL_NAMED      0   /* a name, then the body */
#define ZTQ_DDL_BODY       1   /* a body of at least one token */
#define ZTQ_DDL_VIEW       2   /* a name, then [columns] AS query */

// One kind of object as it appears after the verb. The words lead to the row, the object type goes
// into the classification and the shape chooses how ztqStmtDdl reads the rest.
typedef struct ztqSqlDdlObject
{
    // A mask of ZTQ_VERB bits; for other verbs the row is passed over.
    stlInt32 mVerbs;
    stlInt32 mWords[3];      /* the words after the verb, 0 after the last */
    stlInt32 mObjectType;
    stlInt32 mShape;
} ztqSqlDdlObject;

/* Objects of CREATE, DROP and ALTER by the words after the verb (and OR REPLACE). */
static const ztqSqlDdlObject gZtqDdlObjects[] =
{
    { ZTQ_VERB_ANY,    { ZTQ_KW_TABLE },                                 ZTQ_OBJECT_TABLE,         ZTQ_DDL_NAMED },
    { ZTQ_VERB_CREATE, { ZTQ_KW_GLOBAL, ZTQ_KW_TEMPORARY, ZTQ_KW_TABLE }, ZTQ_OBJECT_TABLE,         ZTQ_DDL_NAMED },
    { ZTQ_VERB_CREATE, { ZTQ_KW_LOCAL, ZTQ_KW_TEMPORARY, ZTQ_KW_TABLE },  ZTQ_OBJECT_TABLE,         ZTQ_DDL_NAMED },
    { ZTQ_VERB_ANY,    { ZTQ_KW_INSTANT, ZTQ_KW_TABLE },                 ZTQ_OBJECT_TABLE,         ZTQ_DDL_NAMED },
    { ZTQ_VERB_ALTER,  { ZTQ_KW_FIXED, ZTQ_KW_TABLE },                   ZTQ_OBJECT_TABLE,         ZTQ_DDL_NAMED },
    { ZTQ_VERB_ALTER,  { ZTQ_KW_DATABASE },                              ZTQ_OBJECT_DATABASE,      ZTQ_DDL_BODY },
    { ZTQ_VERB_ANY,    { ZTQ_KW_CLUSTER, ZTQ_KW_GROUP },                 ZTQ_OBJECT_CLUSTER_GROUP, ZTQ_DDL_NAMED },
    { ZTQ_VERB_ANY,    { ZTQ_KW_CLUSTER, ZTQ_KW_LOCATION },              ZTQ_OBJECT_NONE,          ZTQ_DDL_BODY },
    { ZTQ_VERB_ANY,    { ZTQ_KW_USER },                                  ZTQ_OBJECT_USER,          ZTQ_DDL_NAMED },
    { ZTQ_VERB_ANY,    { ZTQ_KW_PROFILE },                               ZTQ_OBJECT_PROFILE,       ZTQ_DDL_NAMED },
    { ZTQ_VERB_ANY,    { ZTQ_KW_TABLESPACE },                            ZTQ_OBJECT_TABLESPACE,    ZTQ_DDL_NAMED },
    { ZTQ_VERB_ANY,    { ZTQ_KW_SCHEMA },                                ZTQ_OBJECT_SCHEMA,        ZTQ_DDL_BODY },
    { ZTQ_VERB_ANY,    { ZTQ_KW_VIEW },                                  ZTQ_OBJECT_VIEW,          ZTQ_DDL_VIEW },
    { ZTQ_VERB_CREATE, { ZTQ_KW_FORCE, ZTQ_KW_VIEW },                    ZTQ_OBJECT_VIEW,          ZTQ_DDL_VIEW },
    { ZTQ_VERB_CREATE, { ZTQ_KW_NO, ZTQ_KW_FORCE, ZTQ_KW_VIEW },         ZTQ_OBJECT_VIEW,          ZTQ_DDL_VIEW },
    { ZTQ_VERB_ANY,    { ZTQ_KW_SEQUENCE },                              ZTQ_OBJECT_SEQUENCE,      ZTQ_DDL_NAMED },
    { ZTQ_VERB_ANY,    { ZTQ_KW_SYNONYM },                               ZTQ_OBJECT_SYNONYM,       ZTQ_DDL_NAMED },
    { ZTQ_VERB_ANY,    { ZTQ_KW_PUBLIC, ZTQ_KW_SYNONYM },                ZTQ_OBJECT_SYNONYM,       ZTQ_DDL_NAMED },
    { ZTQ_VERB_ANY,    { ZTQ_KW_INDEX },                                 ZTQ_OBJECT_INDEX,         ZTQ_DDL_NAMED },
    { ZTQ_VERB_CREATE, { ZTQ_KW_UNIQUE, ZTQ_KW_INDEX },                  ZTQ_OBJECT_INDEX,         ZTQ_DDL_NAMED },
    { ZTQ_VERB_ANY,    { ZTQ_KW_PROCEDURE },                             ZTQ_OBJECT_PROCEDURE,     ZTQ_DDL_NAMED },
    { ZTQ_VERB_ANY,    { ZTQ_KW_FUNCTION },                              ZTQ_OBJECT_FUNCTION,      ZTQ_DDL_NAMED },
    { ZTQ_VERB_ALTER,  { ZTQ_KW_SYSTEM },                                ZTQ_OBJECT_SYSTEM,        ZTQ_DDL_BODY },
};

/* Words the kind of a tablespace may be given by: CREATE UNDO TABLESPACE. */
#define ZTQ_TABLESPACE_KIND_WORDS 2

// Compares the coming words with each row in turn and returns the first full match, moving past
// its words. Without a match it returns NULL and the position is unchanged, so that the caller can
// try something else.
static const ztqSqlDdlObject * ztqMatchDdlObject( ztqSqlGrammar * aGrammar, stlInt32 aVerb )
{
    const ztqSqlDdlObject * sObject;
    stlInt32                i;

    for( sObject = gZtqDdlObjects; sObject < gZtqDdlObjects + STL_ARRAY_SIZE( gZtqDdlObjects ); sObject++ )
    {
        if( ( sObject->mVerbs & aVerb ) == 0 )
        {
            continue;
        }
        // Stops at the first difference or at the end of the row's words. For GLOBAL TEMPORARY
        // TABLE i reaches 3, the size of the array; for TABLE it stops at 1, where the word is 0.
        for( i = 0; ( i < (stlInt32)STL_ARRAY_SIZE( sObject->mWords ) ) && ( sObject->mWords[i] != 0 ); i++ )
        {
            if( ztqPeek( aGrammar, i ) != sObject->mWords[i] )
            {
                break;
            }
        }
        // Tells the two ways out of the loop apart. After a difference mWords[i] is not 0, so the
        // row is not taken.
        if( ( i == (stlInt32)STL_ARRAY_SIZE( sObject->mWords ) ) || ( sObject->mWords[i] == 0 ) )
        {
            aGrammar->mPos += i;
            return sObject;
        }
    }
    return NULL;
}

/* CREATE | DROP | ALTER object ... */
static stlBool ztqStmtDdl( ztqSqlGrammar * aGrammar )
{
    // A row for tablespaces with kind words in front. It stands outside the table because those
    // words are not fixed and cannot be matched there.
    static const ztqSqlDdlObject sKindTablespace =
        { ZTQ_VERB_CREATE, { ZTQ_KW_TABLESPACE }, ZTQ_OBJECT_TABLESPACE, ZTQ_DDL_NAMED };
    static const stlInt32 sViewStops[] = { ZTQ_KW_AS };
    const ztqSqlDdlObject * sObject;
    stlInt32                sVerb;
    stlInt32                i;

    // The verb is taken from the classification that ztqSqlParseStatement has just set, which is
    // how one function serves CREATE, DROP and ALTER. It must therefore not be called before
    // ztqClassify.
    switch( aGrammar->mStmtType )
    {
        case ZTQ_STMT_CREATE:
            sVerb = ZTQ_VERB_CREATE;
            break;
        case ZTQ_STMT_DROP:
            sVerb = ZTQ_VERB_DROP;
            break;
        default:
            sVerb = ZTQ_VERB_ALTER;
            break;
    }
    aGrammar->mPos++;

    if( ( sVerb == ZTQ_VERB_CREATE ) && ( ztqCode( aGrammar ) == ZTQ_KW_OR ) )
    {
        aGrammar->mPos++;
        if( ztqAccept( aGrammar, ZTQ_KW_REPLACE ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }

    sObject = ztqMatchDdlObject( aGrammar, sVerb );
    if( ( sObject == NULL ) && ( sVerb == ZTQ_VERB_CREATE ) )
    {
        /* CREATE UNDO TABLESPACE, CREATE TEMPORARY TABLESPACE ... */
        for( i = 1; i <= ZTQ_TABLESPACE_KIND_WORDS; i++ )
        {
            // Tries one kind word, then two. For UNDO TABLESPACE i is 1 and the position moves by
            // 2, past both words. With two words in front i is 2 and it moves by 3.
            if( ( ztqIsName( ztqPeek( aGrammar, i - 1 ) ) == STL_TRUE ) && ( ztqPeek( aGrammar, i ) == ZTQ_KW_TABLESPACE ) )
            {
                aGrammar->mPos += i + 1;
                sObject = &sKindTablespace;
                break;
            }
            // A token that cannot be a name ends the search, as a longer run of kind words would
            // have to include it.
            if( ztqIsName( ztqPeek( aGrammar, i - 1 ) ) == STL_FALSE )
            {
                break;
            }
        }
    }
    if( sObject == NULL )
    {
        return ztqFail( aGrammar );
    }
    // Only the object type is set; the statement type keeps the verb.
    aGrammar->mObjectType = sObject->mObjectType;

    switch( sObject->mShape )
    {
        case ZTQ_DDL_BODY:
            return ztqRestOfStatement( aGrammar, ZTQ_RUN_DEFINITIONS | ZTQ_RUN_NON_EMPTY );
        case ZTQ_DDL_VIEW:
            // The names of the view's columns, if given, are passed as a run that stops at the AS
            // outside parentheses.
            if( ( ztqObjectName( aGrammar ) == STL_FALSE ) ||
                ( ztqBalancedRun( aGrammar, sViewStops, STL_ARRAY_SIZE( sViewStops ), ZTQ_RUN_DEFINITIONS ) == STL_FALSE ) )
            {
                return STL_FALSE;
            }
            // DROP VIEW and ALTER VIEW have no AS. The run above has then reached the end of the
            // statement, and the last call finds nothing more to read.
            if( ztqAccept( aGrammar, ZTQ_KW_AS ) == STL_TRUE )
            {
                // The defining query is read in full and not as a run, so typing errors in it are
                // found at their token. Options after the query go to the run below.
                if( ztqQueryExpression( aGrammar, STL_FALSE ) == STL_FALSE )
                {
                    return STL_FALSE;
                }
            }
            return ztqRestOfStatement( aGrammar, ZTQ_RUN_DEFINITIONS );
        default:
            if( ztqObjectName( aGrammar ) == STL_FALSE )
            {
                return STL_FALSE;
            }
            // The body may be empty, as in DROP TABLE t. For a procedure or function this run
            // passes through the whole body, semicolons included, without applying the block
            // grammar.
            return ztqRestOfStatement( aGrammar, ZTQ_RUN_DEFINITIONS );
    }
}

/* ALTER SESSION SET property ...: the property names the statement. */
static stlBool ztqStmtAlter( ztqSqlGrammar * aGrammar )
{
    // Everything but ALTER SESSION is ordinary DDL. The position has not been moved yet, because
    // ztqStmtDdl steps over the verb itself.
    if( ztqPeek( aGrammar, 1 ) != ZTQ_KW_SESSION )
    {
        return ztqStmtDdl( aGrammar );
    }
    aGrammar->mObjectType = ZTQ_OBJECT_SESSION;
    aGrammar->mPos += 2;
    if( ztqAccept( aGrammar, ZTQ_KW_SET ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // Any word will do, reserved or not, since the list of properties is the server's.
    if( ztqIsAnyWord( ztqCode( aGrammar ) ) == STL_FALSE )
    {
        return ztqFail( aGrammar );
    }
    aGrammar->mNameToken = aGrammar->mPos;
    aGrammar->mPos++;
    return ztqRestOfStatement( aGrammar, 0 );
}

static stlBool ztqStmtAnalyze( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    // ANALYZE SYSTEM concerns no table, so the object type that came from the statement table is
    // replaced.
    if( ztqAccept( aGrammar, ZTQ_KW_SYSTEM ) == STL_TRUE )
    {
        aGrammar->mObjectType = ZTQ_OBJECT_NONE;
        return ztqRestOfStatement( aGrammar, 0 );
    }
    if( ( ztqAccept( aGrammar, ZTQ_KW_TABLE ) == STL_FALSE ) || ( ztqNameChain( aGrammar ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    return ztqRestOfStatement( aGrammar, 0 );
}

static stlBool ztqStmtTruncate( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    // INSTANT is optional and may be taken at once, because TABLE has to follow in either case and
    // no name can stand here.
    STL_IGNORE( ztqAccept( aGrammar, ZTQ_KW_INSTANT ) );
    if( ztqAccept( aGrammar, ZTQ_KW_TABLE ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    if( ztqNameChain( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    return ztqRestOfStatement( aGrammar, 0 );
}

static stlBool ztqStmtGrant( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    // Serves GRANT and REVOKE alike: something must follow the verb, but its form is not checked.
    return ztqRestOfStatement( aGrammar, ZTQ_RUN_NON_EMPTY );
}

static stlBool ztqStmtSavepoint( ztqSqlGrammar * aGrammar )
{
    // In the statement table SAVEPOINT counts as creating a savepoint object and RELEASE SAVEPOINT
    // as dropping it.
    aGrammar->mPos++;
    return ztqAcceptName( aGrammar );
}

static stlBool ztqStmtRelease( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    // SAVEPOINT is required after RELEASE, unlike in ROLLBACK TO, where the word may be left out.
    if( ztqAccept( aGrammar, ZTQ_KW_SAVEPOINT ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    return ztqAcceptName( aGrammar );
}

/* COMMIT [WORK] [options]; RELEASE is not supported. */
static stlBool ztqStmtCommit( ztqSqlGrammar * aGrammar )
{
    // RELEASE is a stop word so that the run halts on it. Otherwise the run would take it like any
    // other option, and the test below would not see it.
    static const stlInt32 sStops[] = { ZTQ_KW_RELEASE };

    aGrammar->mPos++;
    STL_IGNORE( ztqAccept( aGrammar, ZTQ_KW_WORK ) );
    if( ztqBalancedRun( aGrammar, sStops, STL_ARRAY_SIZE( sStops ), 0 ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    if( ztqCode( aGrammar ) == ZTQ_KW_RELEASE )
    {
        return ztqNotSupported( aGrammar );
    }
    return STL_TRUE;
}

/* ROLLBACK [WORK] [TO [SAVEPOINT] name] [FORCE 'text']; RELEASE is not supported. */
static stlBool ztqStmtRollback( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    STL_IGNORE( ztqAccept( aGrammar, ZTQ_KW_WORK ) );
    // TO commits to a name, with or without the word SAVEPOINT in front. The name is not stored in
    // mNameToken.
    if( ztqAccept( aGrammar, ZTQ_KW_TO ) == STL_TRUE )
    {
        STL_IGNORE( ztqAccept( aGrammar, ZTQ_KW_SAVEPOINT ) );
        if( ztqAcceptName( aGrammar ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }
    if( ztqAccept( aGrammar, ZTQ_KW_FORCE ) == STL_TRUE )
    {
        if( ztqAccept( aGrammar, ZTQ_TOKEN_STRING ) == STL_FALSE )
        {
            return STL_FALSE;
        }
    }
    // Tested after the optional parts, so RELEASE is refused at the end of every form. Any other
    // word left here fails when the end of the statement is checked.
    if( ztqCode( aGrammar ) == ZTQ_KW_RELEASE )
    {
        return ztqNotSupported( aGrammar );
    }
    return STL_TRUE;
}

static stlBool ztqStmtLock( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    // Uses ztqTableName, so a member suffix such as @LOCAL is accepted; the lock mode after it is
    // left to the server.
    if( ( ztqAccept( aGrammar, ZTQ_KW_TABLE ) == STL_FALSE ) || ( ztqTableName( aGrammar ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }
    return ztqRestOfStatement( aGrammar, 0 );
}

static stlBool ztqStmtComment( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    // ON is required, and some text must follow it; which object gets the comment is not worked
    // out.
    if( ztqAccept( aGrammar, ZTQ_KW_ON ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    return ztqRestOfStatement( aGrammar, ZTQ_RUN_NON_EMPTY );
}

/* SET CONSTRAINTS, SET [LOCAL] TRANSACTION, SET SESSION ..., SET TIME ZONE */
static stlBool ztqStmtSet( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    // The statement table gives SET no object type, so each accepted case sets one. An unknown
    // word fails here, before the run at the end could accept it.
    switch( ztqCode( aGrammar ) )
    {
        case ZTQ_KW_CONSTRAINT:
        case ZTQ_KW_CONSTRAINTS:
            ztqClassify( aGrammar, ZTQ_STMT_SET, ZTQ_OBJECT_CONSTRAINTS );
            aGrammar->mPos++;
            break;
        case ZTQ_KW_LOCAL:
            aGrammar->mPos++;
            // After LOCAL only TRANSACTION is possible, and control falls into its case with the
            // position on that word.
            if( ztqCode( aGrammar ) != ZTQ_KW_TRANSACTION )
            {
                return ztqFail( aGrammar );
            }
            /* fall through */
        case ZTQ_KW_TRANSACTION:
            ztqClassify( aGrammar, ZTQ_STMT_SET, ZTQ_OBJECT_TRANSACTION );
            aGrammar->mPos++;
            break;
        case ZTQ_KW_SESSION:
            // The position moves past SESSION before failing, so the error is reported at the word
            // that is wrong and not at SESSION.
            if( ( ztqPeek( aGrammar, 1 ) != ZTQ_KW_CHARACTERISTICS ) && ( ztqPeek( aGrammar, 1 ) != ZTQ_KW_AUTHORIZATION ) )
            {
                aGrammar->mPos++;
                return ztqFail( aGrammar );
            }
            ztqClassify( aGrammar, ZTQ_STMT_SET, ZTQ_OBJECT_SESSION );
            aGrammar->mPos += 2;
            break;
        case ZTQ_KW_TIME:
            ztqClassify( aGrammar, ZTQ_STMT_SET, ZTQ_OBJECT_SESSION );
            aGrammar->mPos++;
            if( ztqAccept( aGrammar, ZTQ_KW_ZONE ) == STL_FALSE )
            {
                return STL_FALSE;
            }
            break;
        default:
            return ztqFail( aGrammar );
    }
    // All forms share the run and its check for unsupported transaction modes. It must not be
    // empty, so "SET TRANSACTION" alone is an error.
    return ztqRestOfStatement( aGrammar, ZTQ_RUN_TRANSACTION | ZTQ_RUN_NON_EMPTY );
}

/* The statement has a BEGIN after its first word: a block, not a cursor declaration. */
static stlBool ztqHasBegin( ztqSqlGrammar * aGrammar )
{
    // Looks through all the remaining tokens, since declarations may be of any length. Token codes
    // are compared and not text, so the word inside a string literal does not count.
    stlInt32 i;

    for( i = aGrammar->mPos + 1; i < aGrammar->mCount; i++ )
    {
        if( aGrammar->mTokens[i].mCode == ZTQ_KW_BEGIN )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

/* Cursor options between the name and CURSOR. */
static const stlInt32 gZtqCursorOptions[] =
{
    ZTQ_KW_SENSITIVE, ZTQ_KW_INSENSITIVE, ZTQ_KW_ASENSITIVE, ZTQ_KW_SCROLL, ZTQ_KW_NO
};

/* DECLARE name [options] CURSOR [WITH[OUT] HOLD] [WITH[OUT] RETURN] FOR query, or a block. */
static stlBool ztqStmtDeclare( ztqSqlGrammar * aGrammar )
{
    // Tested first, before the search for BEGIN, so that declaring a statement name gets its own
    // verdict.
    if( ( ztqIsName( ztqPeek( aGrammar, 1 ) ) == STL_TRUE ) && ( ztqPeek( aGrammar, 2 ) == ZTQ_KW_STATEMENT ) )
    {
        return ztqNotSupported( aGrammar );
    }
    if( ztqHasBegin( aGrammar ) == STL_TRUE )
    {
        // Overrides the cursor type from the statement table. The position still stands on
        // DECLARE, which ztqPsmBlock expects to take itself.
        ztqClassify( aGrammar, ZTQ_STMT_PSM, ZTQ_OBJECT_NONE );
        return ztqPsmBlock( aGrammar );
    }

    aGrammar->mPos++;
    if( ztqStatementName( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // The options are single words in any order and number. NO is one of them, so NO SCROLL simply
    // takes two rounds.
    while( ZTQ_IS_ONE_OF( ztqCode( aGrammar ), gZtqCursorOptions ) == STL_TRUE )
    {
        aGrammar->mPos++;
    }
    if( ztqAccept( aGrammar, ZTQ_KW_CURSOR ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // Covers WITH HOLD, WITHOUT HOLD, WITH RETURN and WITHOUT RETURN, in any order.
    while( ( ztqCode( aGrammar ) == ZTQ_KW_WITH ) || ( ztqCode( aGrammar ) == ZTQ_KW_WITHOUT ) )
    {
        aGrammar->mPos++;
        if( ( ztqAccept( aGrammar, ZTQ_KW_HOLD ) == STL_FALSE ) && ( ztqAccept( aGrammar, ZTQ_KW_RETURN ) == STL_FALSE ) )
        {
            return STL_FALSE;
        }
    }
    if( ztqAccept( aGrammar, ZTQ_KW_FOR ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    /* a cursor for a prepared statement's name */
    if( ( ztqStartsQuery( ztqCode( aGrammar ) ) == STL_FALSE ) && ( ztqIsName( ztqCode( aGrammar ) ) == STL_TRUE ) )
    {
        return ztqNotSupported( aGrammar );
    }
    // The cursor's query is not treated as outermost, so an INTO in it leaves mHasInto alone. Its
    // host variables are recorded here, at the declaration.
    return ztqQueryExpression( aGrammar, STL_FALSE );
}

/* OPEN cursor | CLOSE cursor; OPEN ... USING is not supported. */
static stlBool ztqStmtOpenClose( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    if( ztqStatementName( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // The function reads OPEN and CLOSE; the type set from the table tells which one it is. After
    // CLOSE a USING gets no special verdict and fails as a leftover token.
    if( ( aGrammar->mStmtType == ZTQ_STMT_OPEN_CURSOR ) && ( ztqCode( aGrammar ) == ZTQ_KW_USING ) )
    {
        return ztqNotSupported( aGrammar );
    }
    return STL_TRUE;
}

static stlBool ztqStmtTest( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    return ztqRestOfStatement( aGrammar, 0 );
}

/* CALL routine [(arguments)] */
static stlBool ztqStmtCall( ztqSqlGrammar * aGrammar )
{
    aGrammar->mPos++;
    if( ztqNameChain( aGrammar ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    // The parentheses may be missing. ztqCallArguments takes the closing one, and host variables
    // among the arguments are recorded as IN.
    if( ztqAccept( aGrammar, ZTQ_TOKEN_LEFT_PAREN ) == STL_TRUE )
    {
        return ztqCallArguments( aGrammar );
    }
    return STL_TRUE;
}

/* The dynamic-SQL and connection statements, RETURN and VIEW. */
static stlBool ztqStmtNotSupported( ztqSqlGrammar * aGrammar )
{
    // The verdict falls on the first word, without reading further. Listing these words in the
    // table keeps them from being reported as syntax errors.
    return ztqNotSupported( aGrammar );
}

/* EXECUTE name (dynamic SQL, not supported), or the embedded form EXECUTE ... END-EXEC. */
static stlBool ztqStmtExecute( ztqSqlGrammar * aGrammar )
{
    stlInt32 i;

    // The whole statement is searched first, because the two forms get different verdicts:
    // END-EXEC is a syntax error at its own position, while EXECUTE without it is an unsupported
    // statement.
    for( i = aGrammar->mPos; i < aGrammar->mCount; i++ )
    {
        if( aGrammar->mTokens[i].mCode == ZTQ_TOKEN_END_EXEC )
        {
            return ztqReject( aGrammar, ZTQ_SQL_SYNTAX_ERROR, i );
        }
    }
    return ztqNotSupported( aGrammar );
}

// The shape of every statement parser: it starts on the statement's first token and leaves the
// position after the last one it took.
typedef stlBool (*ztqSqlStatementFunc)( ztqSqlGrammar * aGrammar );

// Links a first token to its default classification and its parser. A new statement form needs a
// row here; the types are set before mParse runs, so the parser can read them.
typedef struct ztqSqlStatementHead
{
    stlInt32            mCode;
    stlInt32            mStmtType;     /* the classification, unless the parse sets another */
    stlInt32            mObjectType;
    ztqSqlStatementFunc mParse;
} ztqSqlStatementHead;

/* Each statement form by its first token. */
static const ztqSqlStatementHead gZtqStatementHeads[] =
{
    { ZTQ_KW_SELECT,        ZTQ_STMT_QUERY,          ZTQ_OBJECT_TABLE,     ztqStmtQuery },
    { ZTQ_TOKEN_LEFT_PAREN, ZTQ_STMT_QUERY,          ZTQ_OBJECT_TABLE,     ztqStmtQuery },
    { ZTQ_KW_WITH,          ZTQ_STMT_QUERY,          ZTQ_OBJECT_TABLE,     ztqStmtQuery },
    { ZTQ_KW_INSERT,        ZTQ_STMT_INSERT,         ZTQ_OBJECT_TABLE,     ztqInsert },
    { ZTQ_KW_UPDATE,        ZTQ_STMT_UPDATE,         ZTQ_OBJECT_TABLE,     ztqUpdate },
    { ZTQ_KW_DELETE,        ZTQ_STMT_DELETE,         ZTQ_OBJECT_TABLE,     ztqDelete },
    { ZTQ_KW_CREATE,        ZTQ_STMT_CREATE,         ZTQ_OBJECT_NONE,      ztqStmtDdl },
    { ZTQ_KW_DROP,          ZTQ_STMT_DROP,           ZTQ_OBJECT_NONE,      ztqStmtDdl },
    { ZTQ_KW_ALTER,         ZTQ_STMT_ALTER,          ZTQ_OBJECT_NONE,      ztqStmtAlter },
    { ZTQ_KW_ANALYZE,       ZTQ_STMT_ANALYZE,        ZTQ_OBJECT_TABLE,     ztqStmtAnalyze },
    { ZTQ_KW_TRUNCATE,      ZTQ_STMT_TRUNCATE,       ZTQ_OBJECT_TABLE,     ztqStmtTruncate },
    { ZTQ_KW_GRANT,         ZTQ_STMT_GRANT,          ZTQ_OBJECT_NONE,      ztqStmtGrant },
    { ZTQ_KW_REVOKE,        ZTQ_STMT_REVOKE,         ZTQ_OBJECT_NONE,      ztqStmtGrant },
    { ZTQ_KW_SAVEPOINT,     ZTQ_STMT_CREATE,         ZTQ_OBJECT_SAVEPOINT, ztqStmtSavepoint },
    { ZTQ_KW_RELEASE,       ZTQ_STMT_DROP,           ZTQ_OBJECT_SAVEPOINT, ztqStmtRelease },
    { ZTQ_KW_COMMIT,        ZTQ_STMT_COMMIT,         ZTQ_OBJECT_NONE,      ztqStmtCommit },
    { ZTQ_KW_ROLLBACK,      ZTQ_STMT_ROLLBACK,       ZTQ_OBJECT_NONE,      ztqStmtRollback },
    { ZTQ_KW_LOCK,          ZTQ_STMT_LOCK_TABLE,     ZTQ_OBJECT_TABLE,     ztqStmtLock },
    { ZTQ_KW_COMMENT,       ZTQ_STMT_COMMENT,        ZTQ_OBJECT_NONE,      ztqStmtComment },
    { ZTQ_KW_SET,           ZTQ_STMT_SET,            ZTQ_OBJECT_NONE,      ztqStmtSet },
    { ZTQ_KW_DECLARE,       ZTQ_STMT_DECLARE_CURSOR, ZTQ_OBJECT_NONE,      ztqStmtDeclare },
    { ZTQ_KW_OPEN,          ZTQ_STMT_OPEN_CURSOR,    ZTQ_OBJECT_NONE,      ztqStmtOpenClose },
    { ZTQ_KW_CLOSE,         ZTQ_STMT_CLOSE_CURSOR,   ZTQ_OBJECT_NONE,      ztqStmtOpenClose },
    { ZTQ_KW_FETCH,         ZTQ_STMT_FETCH_CURSOR,   ZTQ_OBJECT_NONE,      ztqFetch },
    { ZTQ_KW_TEST,          ZTQ_STMT_TEST,           ZTQ_OBJECT_NONE,      ztqStmtTest },
    { ZTQ_KW_CALL,          ZTQ_STMT_CALL,           ZTQ_OBJECT_PROCEDURE, ztqStmtCall },
    { ZTQ_KW_BEGIN,         ZTQ_STMT_PSM,            ZTQ_OBJECT_NONE,      ztqPsmBlock },
    { ZTQ_TOKEN_SHIFT_LEFT, ZTQ_STMT_PSM,            ZTQ_OBJECT_NONE,      ztqPsmBlock },
    { ZTQ_KW_CONNECT,       ZTQ_STMT_QUERY,          ZTQ_OBJECT_NONE,      ztqStmtNotSupported },
    { ZTQ_KW_DISCONNECT,    ZTQ_STMT_QUERY,          ZTQ_OBJECT_NONE,      ztqStmtNotSupported },
    { ZTQ_KW_PREPARE,       ZTQ_STMT_QUERY,          ZTQ_OBJECT_NONE,      ztqStmtNotSupported },
    { ZTQ_KW_RETURN,        ZTQ_STMT_QUERY,          ZTQ_OBJECT_NONE,      ztqStmtNotSupported },
    { ZTQ_KW_VIEW,          ZTQ_STMT_QUERY,          ZTQ_OBJECT_NONE,      ztqStmtNotSupported },
    { ZTQ_KW_EXECUTE,       ZTQ_STMT_QUERY,          ZTQ_OBJECT_NONE,      ztqStmtExecute },
};

// Parses one whole statement and returns the verdict. The results are the classification, the name
// token, the host variables and, after an error, the offending token in mBadToken. The position,
// the nesting depth, mRefCount and mHasInto are not set here, so the caller has to prepare them.
stlInt32 ztqSqlParseStatement( ztqSqlGrammar * aGrammar )
{
    const ztqSqlStatementHead * sHead = NULL;
    stlInt32                    i;
    stlBool                     sTaken = STL_FALSE;

    // Starts at the first token and not at 0, so that a statement refused at once is reported at
    // its own beginning.
    aGrammar->mFailAt = aGrammar->mPos;
    aGrammar->mVerdict = ZTQ_SQL_OK;
    // -1 means that the statement has no name; ztqStatementName and ALTER SESSION SET replace it.
    aGrammar->mNameToken = -1;
    aGrammar->mStmtType = 0;
    aGrammar->mObjectType = ZTQ_OBJECT_NONE;

    // Searches from the top and takes the first row with the token's code, so a second row for the
    // same token would have no effect.
    for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZtqStatementHeads ); i++ )
    {
        if( gZtqStatementHeads[i].mCode == ztqCode( aGrammar ) )
        {
            sHead = &gZtqStatementHeads[i];
            break;
        }
    }

    if( sHead != NULL )
    {
        ztqClassify( aGrammar, sHead->mStmtType, sHead->mObjectType );
        sTaken = sHead->mParse( aGrammar );
        if( sTaken == STL_TRUE )
        {
            /* the statement may end with ";" */
            STL_IGNORE( ztqAccept( aGrammar, ZTQ_TOKEN_SEMICOLON ) );
            // A parser may stop early without an error, so success also requires that nothing is
            // left. In "SELECT 1 FROM t x y" the query ends after x, and the failure is noted at
            // y.
            sTaken = ztqAccept( aGrammar, ZTQ_TOKEN_END );
        }
    }
    else
    {
        // No statement begins with this token. The failure is turned into a syntax error below,
        // and mBadToken gets this position.
        STL_IGNORE( ztqFail( aGrammar ) );
    }

    // Checked before sTaken, because a final rejection comes with sTaken false as well and already
    // has its own verdict and token.
    if( aGrammar->mVerdict != ZTQ_SQL_OK )
    {
        return aGrammar->mVerdict;
    }
    if( sTaken == STL_FALSE )
    {
        // Reports the furthest token that any alternative reached, which may lie beyond the point
        // where the last attempt gave up. That is usually closest to the typing error.
        aGrammar->mBadToken = aGrammar->mFailAt;
        return ZTQ_SQL_SYNTAX_ERROR;
    }
    return ZTQ_SQL_OK;
}
