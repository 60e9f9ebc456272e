/*
 * ztqCmdParser.cpp: the command scanner, the keyword table, and the
 * grammar of the tool commands with the builders of their trees.
 *
 * The scanner takes the longest text that a rule matches at each position
 * (the earlier rule on a tie); the parser is a recursive descent over the
 * scanner's tokens that stops early after the fixed words of the commands
 * carrying free text, so that text is never scanned.
 */
#include <cstdio>
#include <stlCtype.h>
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqDisplay.h>

/*
 * Keyword table, sorted case-insensitively for the binary search
 */
const ztqKeyWord ztqCmdKeyWordList[ZTQ_CMD_KEYWORD_COUNT] =
{
    { "ABORT",           ZTQ_TOK_KW_ABORT,           0 },
    { "ADMIN",           ZTQ_TOK_KW_ADMIN,           0 },
    { "ALTER",           ZTQ_TOK_KW_ALTER,           0 },
    { "APPEND",          ZTQ_TOK_KW_APPEND,          0 },
    { "ASYNC",           ZTQ_TOK_KW_ASYNC,           0 },
    { "AUTOCOMMIT",      ZTQ_TOK_KW_AUTOCOMMIT,      0 },
    { "AUTOTRACE",       ZTQ_TOK_KW_AUTOTRACE,       0 },
    { "BIGINT",          ZTQ_TOK_KW_BIGINT,          0 },
    { "BINARY",          ZTQ_TOK_KW_BINARY,          0 },
    { "BOOLEAN",         ZTQ_TOK_KW_BOOLEAN,         0 },
    { "BYTE",            ZTQ_TOK_KW_BYTE,            0 },
    { "CALLSTACK",       ZTQ_TOK_KW_CALLSTACK,       0 },
    { "CHAR",            ZTQ_TOK_KW_CHAR,            0 },
    { "CHARACTER",       ZTQ_TOK_KW_CHARACTER,       0 },
    { "CHARACTERS",      ZTQ_TOK_KW_CHARACTERS,      0 },
    { "CLOSE",           ZTQ_TOK_KW_CLOSE,           0 },
    { "COLOR",           ZTQ_TOK_KW_COLOR,           0 },
    { "COLSIZE",         ZTQ_TOK_KW_COLSIZE,         0 },
    { "COMMENT",         ZTQ_TOK_KW_COMMENT,         0 },
    { "COMMIT",          ZTQ_TOK_KW_COMMIT,          0 },
    { "CONSTRAINT",      ZTQ_TOK_KW_CONSTRAINT,      0 },
    { "CREATE",          ZTQ_TOK_KW_CREATE,          0 },
    { "DATE",            ZTQ_TOK_KW_DATE,            0 },
    { "DAY",             ZTQ_TOK_KW_DAY,             0 },
    { "DDLSIZE",         ZTQ_TOK_KW_DDLSIZE,         0 },
    { "DOUBLE",          ZTQ_TOK_KW_DOUBLE,          0 },
    { "ECHO",            ZTQ_TOK_KW_ECHO,            0 },
    { "END",             ZTQ_TOK_KW_END,             0 },
    { "ERROR",           ZTQ_TOK_KW_ERROR,           0 },
    { "EXEC",            ZTQ_TOK_KW_EXEC,            0 },
    { "EXPLAIN",         ZTQ_TOK_KW_EXPLAIN,         0 },
    { "FAIL",            ZTQ_TOK_KW_FAIL,            0 },
    { "FLOAT",           ZTQ_TOK_KW_FLOAT,           0 },
    { "FORGET",          ZTQ_TOK_KW_FORGET,          0 },
    { "GLOBAL",          ZTQ_TOK_KW_GLOBAL,          0 },
    { "GRANT",           ZTQ_TOK_KW_GRANT,           0 },
    { "HISTORY",         ZTQ_TOK_KW_HISTORY,         0 },
    { "HOST",            ZTQ_TOK_KW_HOST,            0 },
    { "HOUR",            ZTQ_TOK_KW_HOUR,            0 },
    { "IDENTITY",        ZTQ_TOK_KW_IDENTITY,        0 },
    { "IMMEDIATE",       ZTQ_TOK_KW_IMMEDIATE,       0 },
    { "INDEX",           ZTQ_TOK_KW_INDEX,           0 },
    { "INTEGER",         ZTQ_TOK_KW_INTEGER,         0 },
    { "INTERVAL",        ZTQ_TOK_KW_INTERVAL,        0 },
    { "JOIN",            ZTQ_TOK_KW_JOIN,            0 },
    { "LINESIZE",        ZTQ_TOK_KW_LINESIZE,        0 },
    { "LOCAL",           ZTQ_TOK_KW_LOCAL,           0 },
    { "LONG",            ZTQ_TOK_KW_LONG,            0 },
    { "MIGRATE",         ZTQ_TOK_KW_MIGRATE,         0 },
    { "MINUTE",          ZTQ_TOK_KW_MINUTE,          0 },
    { "MONTH",           ZTQ_TOK_KW_MONTH,           0 },
    { "MOUNT",           ZTQ_TOK_KW_MOUNT,           0 },
    { "MULTIPLE",        ZTQ_TOK_KW_MULTIPLE,        0 },
    { "NATIVE_BIGINT",   ZTQ_TOK_KW_NATIVE_BIGINT,   0 },
    { "NATIVE_DOUBLE",   ZTQ_TOK_KW_NATIVE_DOUBLE,   0 },
    { "NATIVE_INTEGER",  ZTQ_TOK_KW_NATIVE_INTEGER,  0 },
    { "NATIVE_REAL",     ZTQ_TOK_KW_NATIVE_REAL,     0 },
    { "NATIVE_SMALLINT", ZTQ_TOK_KW_NATIVE_SMALLINT, 0 },
    { "NOMOUNT",         ZTQ_TOK_KW_NOMOUNT,         0 },
    { "NORMAL",          ZTQ_TOK_KW_NORMAL,          0 },
    { "NOWAIT",          ZTQ_TOK_KW_NOWAIT,          0 },
    { "NULL",            ZTQ_TOK_KW_NULL,            0 },
    { "NUMBER",          ZTQ_TOK_KW_NUMBER,          0 },
    { "NUMERIC",         ZTQ_TOK_KW_NUMERIC,         0 },
    { "NUMSIZE",         ZTQ_TOK_KW_NUMSIZE,         0 },
    { "OCTETS",          ZTQ_TOK_KW_OCTETS,          0 },
    { "OFF",             ZTQ_TOK_KW_OFF,             0 },
    { "ON",              ZTQ_TOK_KW_ON,              0 },
    { "ONEPHASE",        ZTQ_TOK_KW_ONEPHASE,        0 },
    { "ONLY",            ZTQ_TOK_KW_ONLY,            0 },
    { "OPEN",            ZTQ_TOK_KW_OPEN,            0 },
    { "OPERATIONAL",     ZTQ_TOK_KW_OPERATIONAL,     0 },
    { "PAGESIZE",        ZTQ_TOK_KW_PAGESIZE,        0 },
    { "PATH",            ZTQ_TOK_KW_PATH,            0 },
    { "PLAN",            ZTQ_TOK_KW_PLAN,            0 },
    { "PRECISION",       ZTQ_TOK_KW_PRECISION,       0 },
    { "PREPARE",         ZTQ_TOK_KW_PREPARE,         0 },
    { "PROCEDURE",       ZTQ_TOK_KW_PROCEDURE,       0 },
    { "REAL",            ZTQ_TOK_KW_REAL,            0 },
    { "RECOVER",         ZTQ_TOK_KW_RECOVER,         0 },
    { "REPLACE",         ZTQ_TOK_KW_REPLACE,         0 },
    { "RESTART",         ZTQ_TOK_KW_RESTART,         0 },
    { "RESULT",          ZTQ_TOK_KW_RESULT,          0 },
    { "RESUME",          ZTQ_TOK_KW_RESUME,          0 },
    { "ROLLBACK",        ZTQ_TOK_KW_ROLLBACK,        0 },
    { "ROWID",           ZTQ_TOK_KW_ROWID,           0 },
    { "SCHEMA",          ZTQ_TOK_KW_SCHEMA,          0 },
    { "SECOND",          ZTQ_TOK_KW_SECOND,          0 },
    { "SEQUENCE",        ZTQ_TOK_KW_SEQUENCE,        0 },
    { "SERVEROUTPUT",    ZTQ_TOK_KW_SERVEROUTPUT,    0 },
    { "SMALLINT",        ZTQ_TOK_KW_SMALLINT,        0 },
    { "SQL",             ZTQ_TOK_KW_SQL,             0 },
    { "START",           ZTQ_TOK_KW_START,           0 },
    { "SUCCESS",         ZTQ_TOK_KW_SUCCESS,         0 },
    { "SUPPLEMENTAL",    ZTQ_TOK_KW_SUPPLEMENTAL,    0 },
    { "SUSPEND",         ZTQ_TOK_KW_SUSPEND,         0 },
    { "SYNONYM",         ZTQ_TOK_KW_SYNONYM,         0 },
    { "SYSDBA",          ZTQ_TOK_KW_SYSDBA,          0 },
    { "TABLE",           ZTQ_TOK_KW_TABLE,           0 },
    { "TIME",            ZTQ_TOK_KW_TIME,            0 },
    { "TIMESTAMP",       ZTQ_TOK_KW_TIMESTAMP,       0 },
    { "TIMING",          ZTQ_TOK_KW_TIMING,          0 },
    { "TO",              ZTQ_TOK_KW_TO,              0 },
    { "TRACEONLY",       ZTQ_TOK_KW_TRACEONLY,       0 },
    { "TRANSACTIONAL",   ZTQ_TOK_KW_TRANSACTIONAL,   0 },
    { "USER",            ZTQ_TOK_KW_USER,            0 },
    { "VARBINARY",       ZTQ_TOK_KW_VARBINARY,       0 },
    { "VARCHAR",         ZTQ_TOK_KW_VARCHAR,         0 },
    { "VARYING",         ZTQ_TOK_KW_VARYING,         0 },
    { "VERBOSE",         ZTQ_TOK_KW_VERBOSE,         0 },
    { "VERTICAL",        ZTQ_TOK_KW_VERTICAL,        0 },
    { "VIEW",            ZTQ_TOK_KW_VIEW,            0 },
    { "WITH",            ZTQ_TOK_KW_WITH,            0 },
    { "YEAR",            ZTQ_TOK_KW_YEAR,            0 },
    { "ZONE",            ZTQ_TOK_KW_ZONE,            0 }
};

const stlInt32 ztqCmdKeyWordCount = ZTQ_CMD_KEYWORD_COUNT;

const ztqKeyWord * ztqCmdScanKeyWordLookup( const stlChar * aWord )
{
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

/*
 * Scanner
 */

/* Scanner rules, numbered by priority: the lower number wins a tie. */
#define ZTQ_RULE_HISTORY_NUMBER   49
#define ZTQ_RULE_AS               50
#define ZTQ_RULE_PUNCTUATION      51
#define ZTQ_RULE_ASSIGN           56
#define ZTQ_RULE_NEWLINES         57
#define ZTQ_RULE_BLANKS           58
#define ZTQ_RULE_HOST_VARIABLE    59
#define ZTQ_RULE_INTEGER          60
#define ZTQ_RULE_IDENTIFIER       61
#define ZTQ_RULE_QUOTED_IDENT     62
#define ZTQ_RULE_STRING           63
#define ZTQ_RULE_OTHER            64
#define ZTQ_RULE_CONTROL          65

typedef struct ztqCmdWord
{
    const stlChar * mWord;
    stlInt32        mToken;
} ztqCmdWord;

/* Rules 1 to 48, in their order. */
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
    { "\\\\",                 ZTQ_TOK_LAST_HISTORY_WORD }
};

/*
 * The scanner's letters are A-Z, a-z and "_"; an identifier goes on with
 * digits, "$" and bytes 0x80-0xFF.
 */
static stlBool ztqIsScanLetter( stlUInt8 aChar )
{
    return ( ( stlIsAsciiLetter( aChar ) == STL_TRUE ) || ( aChar == '_' ) ) ? STL_TRUE : STL_FALSE;
}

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
    return ( ( aChar != '\0' ) &&
             ( stlStrchr( "!#$%&*+-/:;<=>?[\\]^`{}~_@|", aChar ) != NULL ) ) ? STL_TRUE : STL_FALSE;
}

/* Length of the case-insensitive match of aWord at aText, 0 when it does not match. */
static stlInt32 ztqMatchWord( const stlChar * aText, stlInt32 aRest, const stlChar * aWord )
{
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
    const stlUInt8 * sText = (const stlUInt8 *)aText;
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
        for( i = 0; i < STL_ARRAY_SIZE( gZtqCmdWords ); i++ )
        {
            sLen = ztqMatchWord( aText, aRest, gZtqCmdWords[i].mWord );
            if( sLen > 0 )
            {
                ZTQ_OFFER( i + 1, sLen, gZtqCmdWords[i].mToken );
            }
        }
        for( sLen = 1; ( sLen < aRest ) && ( stlIsAsciiDigit( sText[sLen] ) == STL_TRUE ); sLen++ )
        {
        }
        if( sLen > 1 )
        {
            ZTQ_OFFER( ZTQ_RULE_HISTORY_NUMBER, sLen, ZTQ_TOK_HISTORY_NUMBER_WORD );
        }
    }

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
        case '|': ZTQ_OFFER( ZTQ_RULE_PUNCTUATION + 4, 1, ZTQ_TOK_BAR );         break;
        default: break;
    }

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

    i = ( ( sText[0] == '+' ) || ( sText[0] == '-' ) ) ? 1 : 0;
    for( sLen = i; ( sLen < aRest ) && ( stlIsAsciiDigit( sText[sLen] ) == STL_TRUE ); sLen++ )
    {
    }
    if( sLen > i )
    {
        ZTQ_OFFER( ZTQ_RULE_INTEGER, sLen, ZTQ_TOK_INTEGER );
    }

    if( ( ztqIsScanLetter( sText[0] ) == STL_TRUE ) || ( sText[0] >= 0x80 ) )
    {
        for( sLen = 1; ( sLen < aRest ) && ( ztqIsIdentChar( sText[sLen] ) == STL_TRUE ); sLen++ )
        {
        }
        ZTQ_OFFER( ZTQ_RULE_IDENTIFIER, sLen, ZTQ_TOK_IDENTIFIER );
    }

    if( ( sText[0] == '"' ) || ( sText[0] == '\'' ) )
    {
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
        if( sLen < aRest )
        {
            ZTQ_OFFER( ( sText[0] == '"' ) ? ZTQ_RULE_QUOTED_IDENT : ZTQ_RULE_STRING,
                       sLen + 1,
                       ( sText[0] == '"' ) ? ZTQ_TOK_QUOTED_IDENTIFIER : ZTQ_TOK_STRING );
        }
    }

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

/* A NUL-terminated copy of aLength bytes in the command's region; NULL sets the error flag. */
static stlChar * ztqCmdCopyText( ztqCmdParseContext * aContext,
                                 const stlChar      * aText,
                                 stlInt32             aLength )
{
    void * sCopy = NULL;

    if( stlAllocRegionMem( aContext->mAllocator,
                           aLength + 1,
                           &sCopy,
                           aContext->mErrorStack ) != STL_SUCCESS )
    {
        aContext->mError = 1;
        return NULL;
    }

    stlMemmove( sCopy, aText, aLength );
    ((stlChar *)sCopy)[aLength] = '\0';

    return (stlChar *)sCopy;
}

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
            for( i = 0; i < sLength; i++ )
            {
                if( sText[i] == '\n' )
                {
                    aScanner->mCurrentLine++;
                }
            }
        }
        if( aScanner->mCurrentLine == sContext->mLineNo )
        {
            sContext->mColumn += sContext->mTokenLength;
        }
        else
        {
            sContext->mColumn = 0;
        }
        sContext->mLineNo       = aScanner->mCurrentLine;
        sContext->mTokenLength  = sLength;
        sContext->mEndOffset   += sLength;

        switch( sRule )
        {
            case ZTQ_RULE_NEWLINES:
            case ZTQ_RULE_BLANKS:
                continue;
            case ZTQ_RULE_CONTROL:
                /* a stray control byte is shown and otherwise ignored */
                STL_IGNORE( fputc( (stlUInt8)sText[0], stdout ) );
                continue;
            case ZTQ_RULE_HISTORY_NUMBER:
                *aValue = ztqCmdCopyText( sContext, sText + 1, sLength - 1 );
                break;
            case ZTQ_RULE_ASSIGN:
                sContext->mAssignOffset = sContext->mEndOffset;
                break;
            case ZTQ_RULE_HOST_VARIABLE:
                *aValue = ztqCmdCopyText( sContext, sText + 1, sLength - 1 );
                break;
            case ZTQ_RULE_INTEGER:
            case ZTQ_RULE_QUOTED_IDENT:
            case ZTQ_RULE_OTHER:
                *aValue = ztqCmdCopyText( sContext, sText, sLength );
                break;
            case ZTQ_RULE_STRING:
                *aValue = ztqCmdCopyText( sContext, sText + 1, sLength - 2 );
                break;
            case ZTQ_RULE_IDENTIFIER:
                *aValue = ztqCmdCopyText( sContext, sText, sLength );
                if( *aValue != NULL )
                {
                    sKeyWord = ztqCmdScanKeyWordLookup( *aValue );
                    if( sKeyWord != NULL )
                    {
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
    void          * sMem       = NULL;

    STL_IGNORE( aScanner );
    STL_IGNORE( aMessage );

    aContext->mError = 1;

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

    sDots   = ( aContext->mColumn > 1 ) ? aContext->mColumn - 1 : 0;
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
    stlSnprintf( sText + sPos, sSize - sPos, "\nError at line %d", aContext->mLineNo );

    aContext->mErrorMsg = sText;

    STL_FINISH;
}

/*
 * Builders
 */

static void * ztqCmdAllocNode( ztqCmdParseContext * aContext, stlInt32 aSize )
{
    void * sNode = NULL;

    if( stlAllocRegionMem( aContext->mAllocator, aSize, &sNode, aContext->mErrorStack ) != STL_SUCCESS )
    {
        aContext->mError = 1;
        return NULL;
    }
    stlMemset( sNode, 0, aSize );

    return sNode;
}

/* An integer token's value; a text that does not convert sets the error flag. */
static stlBool ztqCmdToInt64( ztqCmdParseContext * aContext, const stlChar * aText, stlInt64 * aValue )
{
    stlChar * sEnd = NULL;

    if( stlStrToInt64( aText, -3, &sEnd, 10, aValue, aContext->mErrorStack ) != STL_SUCCESS )
    {
        aContext->mError = 1;
        return STL_FALSE;
    }
    return STL_TRUE;
}

ztqIdentifier * ztqMakeIdentifier( ztqCmdParseContext * aContext, const stlChar * aText )
{
    ztqIdentifier * sItem;

    sItem = (ztqIdentifier *)ztqCmdAllocNode( aContext, sizeof( ztqIdentifier ) );
    if( sItem == NULL )
    {
        return NULL;
    }

    sItem->mIdentifier = ztqCmdCopyText( aContext, aText, (stlInt32)stlStrlen( aText ) );
    if( sItem->mIdentifier == NULL )
    {
        return NULL;
    }
    if( aText[0] != '"' )
    {
        stlToupperString( aText, sItem->mIdentifier );
    }
    sItem->mNext = NULL;

    return sItem;
}

ztqIdentifier * ztqAddIdentifier( ztqCmdParseContext * aContext,
                                  ztqIdentifier      * aList,
                                  ztqIdentifier      * aItem )
{
    ztqIdentifier * sLast = aList;

    STL_IGNORE( aContext );

    while( sLast->mNext != NULL )
    {
        sLast = sLast->mNext;
    }
    sLast->mNext = aItem;

    return aList;
}

ztqXaFlagItem * ztqMakeXaFlag( ztqCmdParseContext * aContext, stlInt64 aFlag )
{
    ztqXaFlagItem * sItem;

    sItem = (ztqXaFlagItem *)ztqCmdAllocNode( aContext, sizeof( ztqXaFlagItem ) );
    if( sItem != NULL )
    {
        sItem->mFlag = aFlag;
        sItem->mNext = NULL;
    }

    return sItem;
}

ztqXaFlagItem * ztqAddXaFlag( ztqCmdParseContext * aContext,
                              ztqXaFlagItem      * aList,
                              ztqXaFlagItem      * aItem )
{
    ztqXaFlagItem * sLast = aList;

    STL_IGNORE( aContext );

    while( sLast->mNext != NULL )
    {
        sLast = sLast->mNext;
    }
    sLast->mNext = aItem;

    return aList;
}

XID * ztqXaXidFromNumber( ztqCmdParseContext * aContext, const stlChar * aNumber )
{
    XID      * sXid;
    stlInt32   sLength = (stlInt32)stlStrlen( aNumber );

    /* the text and its zero qualifier must fit a transaction id */
    if( ( sLength < 1 ) || ( sLength > ZTQ_MAX_XID_NUMBER_LENGTH ) )
    {
        aContext->mError = 1;
        return NULL;
    }

    sXid = (XID *)ztqCmdAllocNode( aContext, sizeof( XID ) );
    if( sXid != NULL )
    {
        sXid->formatID     = 0;
        sXid->gtrid_length = sLength;
        sXid->bqual_length = 1;
        stlMemmove( sXid->data, aNumber, sLength );
        sXid->data[sLength] = '\0';
    }

    return sXid;
}

XID * ztqXaXidFromString( ztqCmdParseContext * aContext, const stlChar * aString )
{
    XID * sXid;

    sXid = (XID *)ztqCmdAllocNode( aContext, sizeof( XID ) );
    if( sXid != NULL )
    {
        if( dtlStringToXid( aString, sXid, aContext->mErrorStack ) != STL_SUCCESS )
        {
            aContext->mError = 1;
            return NULL;
        }
    }

    return sXid;
}

/*
 * Command-tree builders, one per command shape.  Each allocates its node
 * from the context's region; when that fails, or a number does not
 * convert or is out of range, it sets the context's error flag and
 * returns NULL, and the parse stops.
 */

static ztqCmdTree * ztqCmdAllocTree( ztqCmdParseContext * aContext, stlInt32 aSize, stlInt32 aCmdType )
{
    ztqCmdTree * sTree = (ztqCmdTree *)ztqCmdAllocNode( aContext, aSize );

    if( sTree != NULL )
    {
        sTree->mCmdType = aCmdType;
    }

    return sTree;
}

static ztqCmdTree * ztqMakeCmdOnlyTree( ztqCmdParseContext * aContext, stlInt32 aCmdType )
{
    return ztqCmdAllocTree( aContext, sizeof( ztqCmdTree ), aCmdType );
}

static ztqCmdTree * ztqMakeCmdSqlTree( ztqCmdParseContext * aContext, stlInt32 aCmdType, stlInt32 aSqlStartPos )
{
    ztqCmdSqlTree * sTree = (ztqCmdSqlTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdSqlTree ), aCmdType );

    if( sTree != NULL )
    {
        sTree->mSqlStartPos = aSqlStartPos;
    }

    return (ztqCmdTree *)sTree;
}

/* aName NULL leaves the name empty; a longer name is cut to the field. */
static ztqCmdTree * ztqMakeCmdNameTree( ztqCmdParseContext * aContext, stlInt32 aCmdType, const stlChar * aName )
{
    ztqCmdNameTree * sTree = (ztqCmdNameTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdNameTree ), aCmdType );

    if( ( sTree != NULL ) && ( aName != NULL ) )
    {
        stlStrncpy( sTree->mName, aName, sizeof( sTree->mName ) );
    }

    return (ztqCmdTree *)sTree;
}

/* aNumber NULL stands for 0. */
static ztqCmdTree * ztqMakeCmdNumberTree( ztqCmdParseContext * aContext,
                                          stlInt32             aCmdType,
                                          const stlChar      * aNumber )
{
    ztqCmdNumberTree * sTree;
    stlInt64           sNumber = 0;

    if( ( aNumber != NULL ) && ( ztqCmdToInt64( aContext, aNumber, &sNumber ) == STL_FALSE ) )
    {
        return NULL;
    }
    sTree = (ztqCmdNumberTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdNumberTree ), aCmdType );
    if( sTree != NULL )
    {
        sTree->mNumber = sNumber;
    }

    return (ztqCmdTree *)sTree;
}

static ztqCmdTree * ztqMakeCmdOnOffTree( ztqCmdParseContext * aContext, stlInt32 aCmdType, stlBool aOn )
{
    ztqCmdOnOffTree * sTree = (ztqCmdOnOffTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdOnOffTree ), aCmdType );

    if( sTree != NULL )
    {
        sTree->mOn = aOn;
    }

    return (ztqCmdTree *)sTree;
}

static ztqCmdTree * ztqMakeCmdDescribeTree( ztqCmdParseContext * aContext,
                                            stlInt32             aCmdType,
                                            ztqIdentifier      * aList )
{
    ztqCmdDescTree * sTree = (ztqCmdDescTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdDescTree ), aCmdType );

    if( sTree != NULL )
    {
        sTree->mIdentifierList = aList;
    }

    return (ztqCmdTree *)sTree;
}

static ztqCmdTree * ztqMakeCmdUseStmtSqlTree( ztqCmdParseContext * aContext,
                                              stlInt32             aCmdType,
                                              const stlChar      * aName,
                                              stlInt32             aSqlStartPos )
{
    ztqCmdUseStmtSqlTree * sTree;

    sTree = (ztqCmdUseStmtSqlTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdUseStmtSqlTree ), aCmdType );
    if( sTree != NULL )
    {
        stlStrncpy( sTree->mName, aName, sizeof( sTree->mName ) );
        sTree->mSqlStartPos = aSqlStartPos;
    }

    return (ztqCmdTree *)sTree;
}

static ztqCmdTree * ztqMakeCmdXaInfoTree( ztqCmdParseContext * aContext,
                                          stlInt32             aCmdType,
                                          const stlChar      * aInfo,
                                          stlInt64             aFlags )
{
    ztqCmdXaInfoTree * sTree = (ztqCmdXaInfoTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdXaInfoTree ), aCmdType );

    if( sTree != NULL )
    {
        stlStrncpy( sTree->mInfo, aInfo, sizeof( sTree->mInfo ) );
        sTree->mFlags = aFlags;
    }

    return (ztqCmdTree *)sTree;
}

static ztqCmdTree * ztqMakeCmdXaXidTree( ztqCmdParseContext * aContext,
                                         stlInt32             aCmdType,
                                         const XID          * aXid,
                                         stlInt64             aFlags )
{
    ztqCmdXaXidTree * sTree = (ztqCmdXaXidTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdXaXidTree ), aCmdType );

    if( sTree != NULL )
    {
        sTree->mFlags = aFlags;
        stlMemmove( &sTree->mXid, aXid, sizeof( XID ) );
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdExecSqlTree( ztqCmdParseContext * aContext, stlInt32 aSqlStartPos )
{
    return ztqMakeCmdSqlTree( aContext, ZTQ_CMD_TYPE_EXEC_SQL, aSqlStartPos );
}

ztqCmdTree * ztqMakeCmdPrepareSqlTree( ztqCmdParseContext * aContext, stlInt32 aSqlStartPos )
{
    return ztqMakeCmdSqlTree( aContext, ZTQ_CMD_TYPE_PREPARE_SQL, aSqlStartPos );
}

ztqCmdTree * ztqMakeCmdDynamicSqlTree( ztqCmdParseContext * aContext, const stlChar * aHostVarName )
{
    return ztqMakeCmdNameTree( aContext, ZTQ_CMD_TYPE_DYNAMIC_SQL, aHostVarName );
}

ztqCmdTree * ztqMakeCmdExecPreparedTree( ztqCmdParseContext * aContext )
{
    return ztqMakeCmdOnlyTree( aContext, ZTQ_CMD_TYPE_EXEC_PREPARED );
}

ztqCmdTree * ztqMakeCmdExecHistoryTree( ztqCmdParseContext * aContext, const stlChar * aNumber )
{
    return ztqMakeCmdNumberTree( aContext, ZTQ_CMD_TYPE_EXEC_HISTORY, aNumber );
}

ztqCmdTree * ztqMakeCmdExecAssignTree( ztqCmdParseContext * aContext,
                                       stlChar            * aHostVarName,
                                       stlInt32             aExprStartPos )
{
    ztqCmdAssignTree * sTree;

    sTree = (ztqCmdAssignTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdAssignTree ), ZTQ_CMD_TYPE_EXEC_ASSIGN );
    if( sTree != NULL )
    {
        sTree->mName         = aHostVarName;
        sTree->mExprStartPos = aExprStartPos;
    }

    return (ztqCmdTree *)sTree;
}

#define ZTQ_ON_OFF_TREE_BUILDER( aName, aCmdType )                          \
    ztqCmdTree * aName( ztqCmdParseContext * aContext, stlBool aOn )        \
    {                                                                       \
        return ztqMakeCmdOnOffTree( aContext, aCmdType, aOn );              \
    }

#define ZTQ_NUMBER_TREE_BUILDER( aName, aCmdType )                                  \
    ztqCmdTree * aName( ztqCmdParseContext * aContext, const stlChar * aNumber )    \
    {                                                                               \
        return ztqMakeCmdNumberTree( aContext, aCmdType, aNumber );                 \
    }

ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetCallstackTree,    ZTQ_CMD_TYPE_SET_CALLSTACK )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetVerticalTree,     ZTQ_CMD_TYPE_SET_VERTICAL )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetTimeTree,         ZTQ_CMD_TYPE_SET_TIME )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetTimingTree,       ZTQ_CMD_TYPE_SET_TIMING )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetVerboseTree,      ZTQ_CMD_TYPE_SET_VERBOSE )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetLinesizeTree,     ZTQ_CMD_TYPE_SET_LINESIZE )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetPagesizeTree,     ZTQ_CMD_TYPE_SET_PAGESIZE )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetColsizeTree,      ZTQ_CMD_TYPE_SET_COLSIZE )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetNumsizeTree,      ZTQ_CMD_TYPE_SET_NUMSIZE )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetDdlsizeTree,      ZTQ_CMD_TYPE_SET_DDLSIZE )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetAutocommitTree,   ZTQ_CMD_TYPE_SET_AUTOCOMMIT )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetResultTree,       ZTQ_CMD_TYPE_SET_RESULT )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetServerOutputTree, ZTQ_CMD_TYPE_SET_SERVEROUTPUT )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetHistoryTree,      ZTQ_CMD_TYPE_SET_HISTORY )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetColorTree,        ZTQ_CMD_TYPE_SET_COLOR )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetErrorTree,        ZTQ_CMD_TYPE_SET_ERROR )

ztqCmdTree * ztqMakeCmdSetAutotraceTree( ztqCmdParseContext * aContext, stlInt32 aMode )
{
    ztqCmdAutotraceTree * sTree;

    sTree = (ztqCmdAutotraceTree *)ztqCmdAllocTree( aContext,
                                                    sizeof( ztqCmdAutotraceTree ),
                                                    ZTQ_CMD_TYPE_SET_AUTOTRACE );
    if( sTree != NULL )
    {
        sTree->mMode     = aMode;
        sTree->mReserved = 0;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdQuitTree( ztqCmdParseContext * aContext )
{
    return ztqMakeCmdOnlyTree( aContext, ZTQ_CMD_TYPE_QUIT );
}

ztqCmdTree * ztqMakeCmdHelpTree( ztqCmdParseContext * aContext )
{
    return ztqMakeCmdOnlyTree( aContext, ZTQ_CMD_TYPE_HELP );
}

ztqCmdTree * ztqMakeCmdPrintTree( ztqCmdParseContext * aContext, const stlChar * aHostVarName )
{
    return ztqMakeCmdNameTree( aContext, ZTQ_CMD_TYPE_PRINT, aHostVarName );
}

ztqCmdTree * ztqMakeCmdDescTree( ztqCmdParseContext * aContext, ztqIdentifier * aList )
{
    return ztqMakeCmdDescribeTree( aContext, ZTQ_CMD_TYPE_DESC, aList );
}

ztqCmdTree * ztqMakeCmdIdescTree( ztqCmdParseContext * aContext, ztqIdentifier * aList )
{
    return ztqMakeCmdDescribeTree( aContext, ZTQ_CMD_TYPE_IDESC, aList );
}

ztqCmdTree * ztqMakeCmdDeclareVarTree( ztqCmdParseContext * aContext,
                                       const stlChar      * aHostVarName,
                                       ztqHostVarType     * aType )
{
    ztqCmdVarTree * sTree = (ztqCmdVarTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdVarTree ), ZTQ_CMD_TYPE_VAR );

    if( sTree != NULL )
    {
        stlStrncpy( sTree->mName, aHostVarName, sizeof( sTree->mName ) );
        sTree->mDataType = aType;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdImportTree( ztqCmdParseContext * aContext, const stlChar * aFileName )
{
    ztqCmdImportTree * sTree;

    sTree = (ztqCmdImportTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdImportTree ), ZTQ_CMD_TYPE_IMPORT );
    if( sTree != NULL )
    {
        stlStrncpy( sTree->mFileName, aFileName, sizeof( sTree->mFileName ) );
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdPrintHistoryTree( ztqCmdParseContext * aContext )
{
    return ztqMakeCmdOnlyTree( aContext, ZTQ_CMD_TYPE_PRINT_HISTORY );
}

ztqCmdTree * ztqMakeCmdExplainPlanTree( ztqCmdParseContext * aContext, stlInt16 aMode, stlInt32 aSqlStartPos )
{
    ztqCmdExplainTree * sTree;

    sTree = (ztqCmdExplainTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdExplainTree ), ZTQ_CMD_TYPE_EXPLAIN_PLAN );
    if( sTree != NULL )
    {
        sTree->mMode        = aMode;
        sTree->mSqlStartPos = aSqlStartPos;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdAllocStmtTree( ztqCmdParseContext * aContext, const stlChar * aStmtName )
{
    return ztqMakeCmdNameTree( aContext, ZTQ_CMD_TYPE_ALLOC_STMT, aStmtName );
}

ztqCmdTree * ztqMakeCmdFreeStmtTree( ztqCmdParseContext * aContext, const stlChar * aStmtName )
{
    return ztqMakeCmdNameTree( aContext, ZTQ_CMD_TYPE_FREE_STMT, aStmtName );
}

ztqCmdTree * ztqMakeCmdUseStmtExecSqlTree( ztqCmdParseContext * aContext,
                                           const stlChar      * aStmtName,
                                           stlInt32             aSqlStartPos )
{
    return ztqMakeCmdUseStmtSqlTree( aContext, ZTQ_CMD_TYPE_USE_STMT_EXEC_SQL, aStmtName, aSqlStartPos );
}

ztqCmdTree * ztqMakeCmdUseStmtPrepareSqlTree( ztqCmdParseContext * aContext,
                                              const stlChar      * aStmtName,
                                              stlInt32             aSqlStartPos )
{
    return ztqMakeCmdUseStmtSqlTree( aContext, ZTQ_CMD_TYPE_USE_STMT_PREPARE_SQL, aStmtName, aSqlStartPos );
}

ztqCmdTree * ztqMakeCmdUseStmtExecPreparedTree( ztqCmdParseContext * aContext, const stlChar * aStmtName )
{
    return ztqMakeCmdNameTree( aContext, ZTQ_CMD_TYPE_USE_STMT_EXEC_PREPARED, aStmtName );
}

ztqCmdTree * ztqMakeCmdStartupTree( ztqCmdParseContext * aContext,
                                    stlInt32             aPhase,
                                    stlInt32             aOpenScope,
                                    stlInt32             aTarget )
{
    ztqCmdStartupTree * sTree;

    sTree = (ztqCmdStartupTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdStartupTree ), ZTQ_CMD_TYPE_STARTUP );
    if( sTree != NULL )
    {
        sTree->mPhase     = aPhase;
        sTree->mOpenScope = aOpenScope;
        sTree->mTarget    = aTarget;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdShutdownTree( ztqCmdParseContext * aContext, stlInt32 aMode, stlInt32 aTarget )
{
    ztqCmdShutdownTree * sTree;

    sTree = (ztqCmdShutdownTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdShutdownTree ), ZTQ_CMD_TYPE_SHUTDOWN );
    if( sTree != NULL )
    {
        sTree->mMode   = aMode;
        sTree->mTarget = aTarget;
    }

    return (ztqCmdTree *)sTree;
}

/* A NULL user, password or new password stays empty. */
ztqCmdTree * ztqMakeCmdConnectTree( ztqCmdParseContext * aContext,
                                    const stlChar      * aUserName,
                                    const stlChar      * aPassword,
                                    const stlChar      * aNewPassword,
                                    stlInt32             aConnectMode )
{
    ztqCmdConnectTree * sTree;

    sTree = (ztqCmdConnectTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdConnectTree ), ZTQ_CMD_TYPE_CONNECT );
    if( sTree != NULL )
    {
        if( aUserName != NULL )
        {
            stlStrncpy( sTree->mUserName, aUserName, sizeof( sTree->mUserName ) );
        }
        if( aPassword != NULL )
        {
            stlStrncpy( sTree->mPassword, aPassword, sizeof( sTree->mPassword ) );
        }
        if( aNewPassword != NULL )
        {
            stlStrncpy( sTree->mNewPassword, aNewPassword, sizeof( sTree->mNewPassword ) );
        }
        sTree->mConnectMode = aConnectMode;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdXaOpenTree( ztqCmdParseContext * aContext, const stlChar * aInfo, stlInt64 aFlags )
{
    return ztqMakeCmdXaInfoTree( aContext, ZTQ_CMD_TYPE_XA_OPEN, aInfo, aFlags );
}

ztqCmdTree * ztqMakeCmdXaCloseTree( ztqCmdParseContext * aContext, const stlChar * aInfo, stlInt64 aFlags )
{
    return ztqMakeCmdXaInfoTree( aContext, ZTQ_CMD_TYPE_XA_CLOSE, aInfo, aFlags );
}

#define ZTQ_XA_XID_TREE_BUILDER( aName, aCmdType )                                          \
    ztqCmdTree * aName( ztqCmdParseContext * aContext, const XID * aXid, stlInt64 aFlags )  \
    {                                                                                       \
        return ztqMakeCmdXaXidTree( aContext, aCmdType, aXid, aFlags );                     \
    }

ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaStartTree,    ZTQ_CMD_TYPE_XA_START )
ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaEndTree,      ZTQ_CMD_TYPE_XA_END )
ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaCommitTree,   ZTQ_CMD_TYPE_XA_COMMIT )
ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaRollbackTree, ZTQ_CMD_TYPE_XA_ROLLBACK )
ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaPrepareTree,  ZTQ_CMD_TYPE_XA_PREPARE )
ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaForgetTree,   ZTQ_CMD_TYPE_XA_FORGET )

/* The count bounds what the handler asks for; it takes room only for what comes back. */
ztqCmdTree * ztqMakeCmdXaRecoverTree( ztqCmdParseContext * aContext, const stlChar * aCount, stlInt64 aFlags )
{
    ztqCmdXaRecoverTree * sTree;
    stlInt64              sCount = 0;

    if( ztqCmdToInt64( aContext, aCount, &sCount ) == STL_FALSE )
    {
        return NULL;
    }
    if( ( sCount < 1 ) || ( sCount > (stlInt64)( STL_INT32_MAX / sizeof( XID ) ) ) )
    {
        aContext->mError = 1;
        return NULL;
    }

    sTree = (ztqCmdXaRecoverTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdXaRecoverTree ), ZTQ_CMD_TYPE_XA_RECOVER );
    if( sTree == NULL )
    {
        return NULL;
    }
    sTree->mFlags = aFlags;
    sTree->mCount = sCount;

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdDDLTree( ztqCmdParseContext * aContext,
                                stlInt32             aCmdType,
                                ztqIdentifier      * aList,
                                stlInt32             aDDLKind )
{
    ztqCmdDDLTree * sTree = (ztqCmdDDLTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdDDLTree ), aCmdType );

    if( sTree != NULL )
    {
        sTree->mIdentifierList = aList;
        sTree->mDDLKind        = aDDLKind;
    }

    return (ztqCmdTree *)sTree;
}

/* aNumber NULL stands for 0. */
ztqCmdTree * ztqMakeCmdEditTree( ztqCmdParseContext * aContext, stlChar * aFileName, const stlChar * aNumber )
{
    ztqCmdEditTree * sTree;
    stlInt64         sNumber = 0;

    if( ( aNumber != NULL ) && ( ztqCmdToInt64( aContext, aNumber, &sNumber ) == STL_FALSE ) )
    {
        return NULL;
    }
    sTree = (ztqCmdEditTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdEditTree ), ZTQ_CMD_TYPE_EDIT );
    if( sTree != NULL )
    {
        sTree->mFileName   = aFileName;
        sTree->mHistoryNum = sNumber;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdSpoolTree( ztqCmdParseContext * aContext, stlChar * aFileName, stlInt32 aSpoolMode )
{
    ztqCmdSpoolTree * sTree;

    sTree = (ztqCmdSpoolTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdSpoolTree ), ZTQ_CMD_TYPE_SPOOL );
    if( sTree != NULL )
    {
        sTree->mFileName  = aFileName;
        sTree->mSpoolMode = aSpoolMode;
    }

    return (ztqCmdTree *)sTree;
}

/* aCommand points into the command text, or is NULL for an interactive shell. */
ztqCmdTree * ztqMakeCmdHostTree( ztqCmdParseContext * aContext, stlChar * aCommand )
{
    ztqCmdHostTree * sTree;

    sTree = (ztqCmdHostTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdHostTree ), ZTQ_CMD_TYPE_HOST );
    if( sTree != NULL )
    {
        sTree->mCommand = aCommand;
    }

    return (ztqCmdTree *)sTree;
}

static ztqHostVarType * ztqMakeVarType( ztqCmdParseContext * aContext,
                                        stlInt32             aDataType,
                                        stlInt32             aPrecision,
                                        stlInt32             aScale,
                                        stlInt32             aUnit )
{
    ztqHostVarType * sType;

    sType = (ztqHostVarType *)ztqCmdAllocNode( aContext, sizeof( ztqHostVarType ) );
    if( sType != NULL )
    {
        sType->mDataType         = aDataType;
        sType->mPrecision        = aPrecision;
        sType->mScale            = aScale;
        sType->mStringLengthUnit = aUnit;
    }

    return sType;
}

/*
 * Parser
 */

/* Values of SQL types of \var beyond ODBC's own. */
#define ZTQ_SQL_BOOLEAN                    16
#define ZTQ_SQL_TIME_WITH_TIMEZONE         94
#define ZTQ_SQL_TIMESTAMP_WITH_TIMEZONE    95
#define ZTQ_SQL_ROWID                      (-101)

typedef struct ztqCmdParser
{
    ztqCmdParseContext * mContext;
    ztqCmdScanner      * mScanner;
    stlInt32             mToken;
    stlChar            * mValue;
    stlBool              mStopped;   /* the tree is complete without the end of the text */
} ztqCmdParser;

/* Reads the next token; false when the scanner could not keep its value. */
static stlBool ztqCmdNext( ztqCmdParser * aParser )
{
    aParser->mToken = ztqCmdlex( &aParser->mValue, aParser->mScanner );
    return ( aParser->mContext->mError == 0 ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqCmdSyntaxError( ztqCmdParser * aParser )
{
    ztqCmderror( aParser->mContext, aParser->mScanner, "syntax error" );
    return STL_FALSE;
}

/* The current token must be aToken; then the next one is read. */
static stlBool ztqCmdExpect( ztqCmdParser * aParser, stlInt32 aToken )
{
    if( aParser->mToken != aToken )
    {
        return ztqCmdSyntaxError( aParser );
    }
    return ztqCmdNext( aParser );
}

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

static stlBool ztqCmdIsIdent( stlInt32 aToken )
{
    return ( ( ztqCmdIsName( aToken ) == STL_TRUE ) ||
             ( aToken == ZTQ_TOK_QUOTED_IDENTIFIER ) ) ? STL_TRUE : STL_FALSE;
}

/* Takes an ident (aNameOnly: a name, not a quoted identifier) and moves on; its value in aText. */
static stlBool ztqCmdTakeIdent( ztqCmdParser * aParser, stlBool aNameOnly, stlChar ** aText )
{
    stlBool sOk = ( aNameOnly == STL_TRUE ) ?
        ztqCmdIsName( aParser->mToken ) : ztqCmdIsIdent( aParser->mToken );

    if( sOk == STL_FALSE )
    {
        return ztqCmdSyntaxError( aParser );
    }
    *aText = aParser->mValue;
    return ztqCmdNext( aParser );
}

/* object: ident [ "." ident ], as an identifier list. */
static stlBool ztqCmdTakeObject( ztqCmdParser * aParser, stlBool aQualified, ztqIdentifier ** aList )
{
    stlChar       * sText = NULL;
    ztqIdentifier * sItem;

    STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sText ) == STL_TRUE );
    *aList = ztqMakeIdentifier( aParser->mContext, sText );
    STL_TRY( *aList != NULL );

    if( ( aQualified == STL_TRUE ) && ( aParser->mToken == ZTQ_TOK_DOT ) )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sText ) == STL_TRUE );
        sItem = ztqMakeIdentifier( aParser->mContext, sText );
        STL_TRY( sItem != NULL );
        STL_IGNORE( ztqAddIdentifier( aParser->mContext, *aList, sItem ) );
    }

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

/* The command is complete: only the end of the text may follow. */
static stlBool ztqCmdExpectEnd( ztqCmdParser * aParser )
{
    if( aParser->mToken != ZTQ_TOK_END )
    {
        return ztqCmdSyntaxError( aParser );
    }
    return STL_TRUE;
}

/* The rule's tree becomes the result; a NULL tree (the builder failed) stops the parse. */
static stlBool ztqCmdSetResult( ztqCmdParser * aParser, ztqCmdTree * aTree )
{
    if( aTree == NULL )
    {
        return STL_FALSE;
    }
    aParser->mContext->mParseTree = aTree;

    return STL_TRUE;
}

/* Start of the current token in the command text. */
static stlInt32 ztqCmdTokenStart( ztqCmdParser * aParser )
{
    return aParser->mContext->mEndOffset - aParser->mContext->mTokenLength;
}

typedef ztqCmdTree * (*ztqOnOffTreeBuilder)( ztqCmdParseContext * aContext, stlBool aOn );
typedef ztqCmdTree * (*ztqNumberTreeBuilder)( ztqCmdParseContext * aContext, const stlChar * aNumber );

/* "ON" | "OFF" */
static stlBool ztqCmdParseOnOff( ztqCmdParser * aParser, ztqOnOffTreeBuilder aBuilder )
{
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

    STL_TRY( ztqCmdSetResult( aParser, aBuilder( aParser->mContext, sOn ) ) == STL_TRUE );

    return ztqCmdNext( aParser );

    STL_FINISH;

    return STL_FALSE;
}

/* A tree holding one integer token's value. */
/* n */
static stlBool ztqCmdParseNumber( ztqCmdParser * aParser, ztqNumberTreeBuilder aBuilder )
{
    if( aParser->mToken != ZTQ_TOK_INTEGER )
    {
        return ztqCmdSyntaxError( aParser );
    }

    STL_TRY( ztqCmdSetResult( aParser, aBuilder( aParser->mContext, aParser->mValue ) ) == STL_TRUE );

    return ztqCmdNext( aParser );

    STL_FINISH;

    return STL_FALSE;
}

/* The settings of \set other than AUTOTRACE: an ON/OFF or a number builder each. */
typedef struct ztqSetRule
{
    stlInt32             mKeyword;
    ztqOnOffTreeBuilder  mOnOff;
    ztqNumberTreeBuilder mNumber;
} ztqSetRule;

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
    if( sMode == ZTQ_AUTOTRACE_ON )
    {
        if( aParser->mToken == ZTQ_TOK_KW_EXPLAIN )
        {
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        }
        else if( aParser->mToken == ZTQ_TOK_KW_VERBOSE )
        {
            sMode = ZTQ_AUTOTRACE_VERBOSE;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        }
    }

    return ztqCmdSetResult( aParser, ztqMakeCmdSetAutotraceTree( aParser->mContext, sMode ) );

    STL_FINISH;

    return STL_FALSE;
}

static stlBool ztqCmdParseSet( ztqCmdParser * aParser )
{
    const ztqSetRule * sRule = NULL;
    stlInt32           i;

    if( aParser->mToken == ZTQ_TOK_KW_AUTOTRACE )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        return ztqCmdParseAutotrace( aParser );
    }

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
    stlInt64 sValue = 0;

    if( aParser->mToken != ZTQ_TOK_INTEGER )
    {
        return ztqCmdSyntaxError( aParser );
    }
    if( ztqCmdToInt64( aParser->mContext, aParser->mValue, &sValue ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    if( ( sValue < aMin ) || ( sValue > aMax ) )
    {
        aParser->mContext->mError = 1;
        return STL_FALSE;
    }
    *aValue = (stlInt32)sValue;

    return ztqCmdNext( aParser );
}

/* [ "(" p ")" ]; an absent part leaves aValue as it is. */
static stlBool ztqCmdTakeOptionalPrecision( ztqCmdParser * aParser,
                                            stlInt64       aMin,
                                            stlInt64       aMax,
                                            stlInt32     * aValue )
{
    if( aParser->mToken != ZTQ_TOK_OPEN_PAREN )
    {
        return STL_TRUE;
    }
    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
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
    STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_OPEN_PAREN ) == STL_TRUE );
    STL_TRY( ztqCmdTakeBounded( aParser, 1, aMax, aLength ) == STL_TRUE );

    *aUnit = ZTQ_LENGTH_UNIT_OCTETS;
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
    stlInt32 sLeading  = 2;
    stlInt32 sFraction = 6;
    stlInt32 sField    = aParser->mToken;
    stlInt32 sDataType = 0;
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

        if( ( aParser->mToken == ZTQ_TOK_KW_TO ) &&
            ( ( sField == ZTQ_TOK_KW_YEAR ) || ( sField == ZTQ_TOK_KW_DAY ) ||
              ( sField == ZTQ_TOK_KW_HOUR ) || ( sField == ZTQ_TOK_KW_MINUTE ) ) )
        {
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );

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
                STL_TRY( ztqCmdTakeOptionalPrecision( aParser, 0, 6, &sFraction ) == STL_TRUE );
            }
        }
    }

    *aType = ztqMakeVarType( aParser->mContext,
                             sDataType,
                             sLeading,
                             ( sSecond == STL_TRUE ) ? sFraction : ZTQ_NOT_APPLICABLE,
                             ZTQ_LENGTH_UNIT_NA );
    return ( *aType != NULL ) ? STL_TRUE : STL_FALSE;

    STL_FINISH;

    return STL_FALSE;
}

/* The data type of \var. */
static stlBool ztqCmdParseVarType( ztqCmdParser * aParser, ztqHostVarType ** aType )
{
    ztqCmdParseContext * sContext   = aParser->mContext;
    stlInt32             sType      = aParser->mToken;
    stlInt32             sPrecision = 0;
    stlInt32             sScale     = 0;
    stlInt32             sUnit      = ZTQ_LENGTH_UNIT_OCTETS;
    stlBool              sWith      = STL_FALSE;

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

    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );

    switch( sType )
    {
        case ZTQ_TOK_KW_BOOLEAN:
            *aType = ztqMakeVarType( sContext, ZTQ_SQL_BOOLEAN, ZTQ_NOT_APPLICABLE, 0, 0 );
            break;
        case ZTQ_TOK_KW_NATIVE_SMALLINT:
            *aType = ztqMakeVarType( sContext, SQL_SMALLINT, 15, 0, 0 );
            break;
        case ZTQ_TOK_KW_SMALLINT:
            *aType = ztqMakeVarType( sContext, SQL_NUMERIC, 5, 0, 0 );
            break;
        case ZTQ_TOK_KW_NATIVE_INTEGER:
            *aType = ztqMakeVarType( sContext, SQL_INTEGER, 31, 0, 0 );
            break;
        case ZTQ_TOK_KW_INTEGER:
            *aType = ztqMakeVarType( sContext, SQL_NUMERIC, 10, 0, 0 );
            break;
        case ZTQ_TOK_KW_NATIVE_BIGINT:
            *aType = ztqMakeVarType( sContext, SQL_BIGINT, 63, 0, 0 );
            break;
        case ZTQ_TOK_KW_BIGINT:
            *aType = ztqMakeVarType( sContext, SQL_NUMERIC, 19, 0, 0 );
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
            if( aParser->mToken == ZTQ_TOK_KW_PRECISION )
            {
                STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            }
            *aType = ztqMakeVarType( sContext, SQL_FLOAT, 53, 0, 0 );
            break;
        case ZTQ_TOK_KW_FLOAT:
            sPrecision = 126;
            STL_TRY( ztqCmdTakeOptionalPrecision( aParser, 1, 126, &sPrecision ) == STL_TRUE );
            *aType = ztqMakeVarType( sContext, SQL_FLOAT, sPrecision, 0, 0 );
            break;
        case ZTQ_TOK_KW_NUMERIC:
        case ZTQ_TOK_KW_NUMBER:
            if( aParser->mToken != ZTQ_TOK_OPEN_PAREN )
            {
                /* NUMBER alone is FLOAT(126) */
                *aType = ( sType == ZTQ_TOK_KW_NUMERIC ) ?
                    ztqMakeVarType( sContext, SQL_NUMERIC, 38, 0, 0 ) :
                    ztqMakeVarType( sContext, SQL_FLOAT, 126, 0, 0 );
                break;
            }
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            STL_TRY( ztqCmdTakeBounded( aParser, 1, 38, &sPrecision ) == STL_TRUE );
            if( aParser->mToken == ZTQ_TOK_COMMA )
            {
                STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
                STL_TRY( ztqCmdTakeBounded( aParser, -84, 127, &sScale ) == STL_TRUE );
            }
            STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_CLOSE_PAREN ) == STL_TRUE );
            *aType = ztqMakeVarType( sContext, SQL_NUMERIC, sPrecision, sScale, 0 );
            break;
        case ZTQ_TOK_KW_CHAR:
        case ZTQ_TOK_KW_CHARACTER:
            if( ( sType == ZTQ_TOK_KW_CHARACTER ) && ( aParser->mToken == ZTQ_TOK_KW_VARYING ) )
            {
                STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
                STL_TRY( ztqCmdTakeCharLength( aParser, 4000, &sPrecision, &sUnit ) == STL_TRUE );
                *aType = ztqMakeVarType( sContext, SQL_VARCHAR, sPrecision, 0, sUnit );
                break;
            }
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
            switch( aParser->mToken )
            {
                case ZTQ_TOK_KW_VARCHAR:
                    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
                    sType = SQL_LONGVARCHAR;
                    break;
                case ZTQ_TOK_KW_CHAR:
                case ZTQ_TOK_KW_CHARACTER:
                    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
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
            sPrecision = 6;
            STL_TRY( ztqCmdTakeOptionalPrecision( aParser, 0, 6, &sPrecision ) == STL_TRUE );
            STL_TRY( ztqCmdTakeWithTimeZone( aParser, &sWith ) == STL_TRUE );
            if( sType == ZTQ_TOK_KW_TIME )
            {
                sType = ( sWith == STL_TRUE ) ? ZTQ_SQL_TIME_WITH_TIMEZONE : SQL_TYPE_TIME;
            }
            else
            {
                sType = ( sWith == STL_TRUE ) ? ZTQ_SQL_TIMESTAMP_WITH_TIMEZONE : SQL_TYPE_TIMESTAMP;
            }
            *aType = ztqMakeVarType( sContext, sType, sPrecision, ZTQ_NOT_APPLICABLE, 0 );
            break;
        case ZTQ_TOK_KW_INTERVAL:
            return ztqCmdParseIntervalType( aParser, aType );
        case ZTQ_TOK_KW_ROWID:
            *aType = ztqMakeVarType( sContext, ZTQ_SQL_ROWID, ZTQ_NOT_APPLICABLE, ZTQ_NOT_APPLICABLE, 0 );
            break;
        default:
            return STL_FALSE;
    }

    return ( *aType != NULL ) ? STL_TRUE : STL_FALSE;

    STL_FINISH;

    return STL_FALSE;
}

/* XA flags: nothing, one flag, or two joined by "|". */
static stlBool ztqCmdTakeXaFlag( ztqCmdParser * aParser, stlInt64 * aFlag )
{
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

    if( aParser->mToken == ZTQ_TOK_BAR )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        STL_TRY( ztqCmdTakeXaFlag( aParser, &sFlag ) == STL_TRUE );
        sItem = ztqMakeXaFlag( aParser->mContext, sFlag );
        STL_TRY( sItem != NULL );
        STL_IGNORE( ztqAddXaFlag( aParser->mContext, sList, sItem ) );
    }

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
    stlMemmove( aXid, sXid, sizeof( XID ) );

    return ztqCmdNext( aParser );
}

typedef ztqCmdTree * (*ztqXaXidTreeBuilder)( ztqCmdParseContext * aContext, const XID * aXid, stlInt64 aFlags );

static stlBool ztqCmdParseXa( ztqCmdParser * aParser )
{
    ztqXaXidTreeBuilder   sBuilder;
    XID                   sXid;
    stlInt64              sFlags = 0;
    stlChar             * sText  = NULL;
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
    STL_TRY( ztqCmdTakeXid( aParser, &sXid ) == STL_TRUE );
    STL_TRY( ztqCmdParseXaFlags( aParser, &sFlags ) == STL_TRUE );

    return ztqCmdSetResult( aParser, sBuilder( aParser->mContext, &sXid, sFlags ) );

    STL_FINISH;

    return STL_FALSE;
}

/* One option word of a \ddl_ command and the kind it selects. */
typedef struct ztqDDLOption
{
    stlInt32 mCmdType;
    stlInt32 mToken;     /* ZTQ_TOK_END: no option */
    stlInt32 mKind;
} ztqDDLOption;

/* SCHEMA PATH of \ddl_auth is SCHEMA followed by PATH: kind 18. */
#define ZTQ_DDL_KIND_AUTH_SCHEMA_PATH  18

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
    stlInt32        sKind = -1;
    stlInt32        i;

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
            STL_TRY( ztqCmdTakeObject( aParser, STL_TRUE, &sList ) == STL_TRUE );
            break;
    }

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

    if( aParser->mToken != ZTQ_TOK_AS )
    {
        STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sUser ) == STL_TRUE );
        STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sPassword ) == STL_TRUE );
    }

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
    stlInt32            sStart;

    STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_KW_PLAN ) == STL_TRUE );

    if( aParser->mToken == ZTQ_TOK_KW_VERBOSE )
    {
        sMode = ZTQ_EXPLAIN_PLAN_VERBOSE;
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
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
    aParser->mStopped = STL_TRUE;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

static stlBool ztqCmdParseStartup( ztqCmdParser * aParser, stlBool aCluster )
{
    stlInt32            sPhase = ZTQ_STARTUP_PHASE_OPEN;
    stlInt32            sScope = ( aCluster == STL_TRUE ) ? ZTQ_STARTUP_OPEN_GLOBAL : ZTQ_STARTUP_OPEN_LOCAL;

    switch( aParser->mToken )
    {
        case ZTQ_TOK_END:
            break;
        case ZTQ_TOK_KW_NOMOUNT:
            sPhase = ZTQ_STARTUP_PHASE_NOMOUNT;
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
            if( aCluster == STL_FALSE )
            {
                return ztqCmdSyntaxError( aParser );
            }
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
        case ZTQ_TOK_END:                sMode = ZTQ_SHUTDOWN_NORMAL;        break;
        case ZTQ_TOK_KW_ABORT:           sMode = ZTQ_SHUTDOWN_ABORT;         break;
        case ZTQ_TOK_KW_OPERATIONAL:     sMode = ZTQ_SHUTDOWN_OPERATIONAL;   break;
        case ZTQ_TOK_KW_IMMEDIATE:       sMode = ZTQ_SHUTDOWN_IMMEDIATE;     break;
        case ZTQ_TOK_KW_TRANSACTIONAL:   sMode = ZTQ_SHUTDOWN_TRANSACTIONAL; break;
        case ZTQ_TOK_KW_NORMAL:          sMode = ZTQ_SHUTDOWN_NORMAL;        break;
        default:                         return ztqCmdSyntaxError( aParser );
    }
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
    stlInt32          sMode = ZTQ_SPOOL_MODE_SHOW;

    if( aParser->mToken == ZTQ_TOK_KW_OFF )
    {
        sMode = ZTQ_SPOOL_MODE_OFF;
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
    }
    else if( aParser->mToken == ZTQ_TOK_STRING )
    {
        sFile = aParser->mValue;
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

    if( aParser->mToken != ZTQ_TOK_KW_SQL )
    {
        return ztqCmdSyntaxError( aParser );
    }
    STL_TRY( ztqCmdSetResult( aParser,
                              ( sExec == STL_TRUE ) ?
                              ztqMakeCmdUseStmtExecSqlTree( sContext, sName, sContext->mEndOffset ) :
                              ztqMakeCmdUseStmtPrepareSqlTree( sContext, sName, sContext->mEndOffset ) )
             == STL_TRUE );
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
        case ZTQ_TOK_END:
            return ztqCmdSetResult( aParser, ztqMakeCmdExecPreparedTree( sContext ) );
        case ZTQ_TOK_KW_SQL:
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdExecSqlTree( sContext, sContext->mEndOffset ) )
                     == STL_TRUE );
            aParser->mStopped = STL_TRUE;
            return STL_TRUE;
        case ZTQ_TOK_HOST_VARIABLE:
            sName = aParser->mValue;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            if( aParser->mToken != ZTQ_TOK_ASSIGN )
            {
                return ztqCmdSyntaxError( aParser );
            }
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

/* After the host word everything to the end of the text is the shell command. */
static stlBool ztqCmdParseHost( ztqCmdParser * aParser )
{
    stlChar * sCommand = ( aParser->mToken == ZTQ_TOK_END ) ?
        NULL : aParser->mContext->mBuffer + ztqCmdTokenStart( aParser );

    STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdHostTree( aParser->mContext, sCommand ) ) == STL_TRUE );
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
    stlInt32             sWord      = aParser->mToken;
    stlChar            * sWordValue = aParser->mValue;

    if( sWord == ZTQ_TOK_END )
    {
        sContext->mParseTree = ZTQ_EMPTY_CMD_TREE;
        return STL_TRUE;
    }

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
            if( aParser->mToken != ZTQ_TOK_KW_SQL )
            {
                return ztqCmdSyntaxError( aParser );
            }
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdPrepareSqlTree( sContext, sContext->mEndOffset ) )
                     == STL_TRUE );
            aParser->mStopped = STL_TRUE;
            return STL_TRUE;
        case ZTQ_TOK_DYNAMIC_WORD:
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
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdExecHistoryTree( sContext, NULL ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_HISTORY_NUMBER_WORD:
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdExecHistoryTree( sContext, sWordValue ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_PRINT_WORD:
            if( aParser->mToken != ZTQ_TOK_END )
            {
                STL_TRY( ztqCmdTakeIdent( aParser, STL_TRUE, &sName ) == STL_TRUE );
            }
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdPrintTree( sContext, sName ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_VAR_WORD:
            STL_TRY( ztqCmdTakeIdent( aParser, STL_TRUE, &sName ) == STL_TRUE );
            STL_TRY( ztqCmdParseVarType( aParser, &sType ) == STL_TRUE );
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdDeclareVarTree( sContext, sName, sType ) ) == STL_TRUE );
            break;
        case ZTQ_TOK_SET_WORD:
            STL_TRY( ztqCmdParseSet( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_QUIT_WORD:
            STL_TRY( ztqCmdSetResult( aParser, ztqMakeCmdQuitTree( sContext ) ) == STL_TRUE );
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
            return STL_FALSE;
    }

    return ztqCmdExpectEnd( aParser );

    STL_FINISH;

    return STL_FALSE;
}

stlInt32 ztqCmdparse( ztqCmdParseContext * aContext, ztqCmdScanner * aScanner )
{
    ztqCmdParser sParser;

    sParser.mContext = aContext;
    sParser.mScanner = aScanner;
    sParser.mToken   = ZTQ_TOK_END;
    sParser.mValue   = NULL;
    sParser.mStopped = STL_FALSE;

    if( ztqCmdNext( &sParser ) == STL_FALSE )
    {
        return 1;
    }

    if( ztqCmdParseCommand( &sParser ) == STL_FALSE )
    {
        if( ( aContext->mError == 0 ) )
        {
            ztqCmderror( aContext, aScanner, "syntax error" );
        }
        return 1;
    }

    return ( sParser.mStopped == STL_TRUE ) ? 1 : 0;
}

stlStatus ztqCmdParseIt( stlChar        * aCmdStr,
                         stlRegionMem   * aAllocator,
                         ztqCmdTree    ** aCmdTree,
                         stlErrorStack  * aErrorStack )
{
    ztqCmdParseContext sContext;
    ztqCmdScanner      sScanner;

    sContext.mScanner      = &sScanner;
    sContext.mAllocator    = aAllocator;
    sContext.mErrorStack   = aErrorStack;
    sContext.mError        = 0;
    sContext.mErrorMsg     = NULL;
    sContext.mBuffer       = aCmdStr;
    sContext.mPosition     = 0;
    sContext.mLength       = (stlInt32)stlStrlen( aCmdStr );
    sContext.mLineNo       = 1;
    sContext.mColumn       = 1;
    sContext.mTokenLength  = 0;
    sContext.mEndOffset    = 0;
    sContext.mAssignOffset = 0;
    sContext.mParseTree    = NULL;

    sScanner.mContext     = &sContext;
    sScanner.mCurrentLine = 1;

    STL_IGNORE( ztqCmdparse( &sContext, &sScanner ) );

    STL_TRY_THROW( ( sContext.mError == 0 ) && ( sContext.mParseTree != NULL ), RAMP_ERR_SYNTAX );

    *aCmdTree = sContext.mParseTree;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SYNTAX )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZTQ_ERRCODE_SYNTAX,
                      sContext.mErrorMsg,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
