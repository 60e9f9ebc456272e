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

#define ZTQ_CMD_WORD_COUNT  ( (stlInt32)( sizeof( gZtqCmdWords ) / sizeof( gZtqCmdWords[0] ) ) )

static stlBool ztqIsLetter( stlUInt8 aChar )
{
    return ( ( ( aChar >= 'A' ) && ( aChar <= 'Z' ) ) ||
             ( ( aChar >= 'a' ) && ( aChar <= 'z' ) ) ||
             ( aChar == '_' ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqIsDigit( stlUInt8 aChar )
{
    return ( ( aChar >= '0' ) && ( aChar <= '9' ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool ztqIsIdentChar( stlUInt8 aChar )
{
    return ( ( ztqIsLetter( aChar ) == STL_TRUE ) ||
             ( ztqIsDigit( aChar ) == STL_TRUE ) ||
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
        for( i = 0; i < ZTQ_CMD_WORD_COUNT; i++ )
        {
            sLen = ztqMatchWord( aText, aRest, gZtqCmdWords[i].mWord );
            if( sLen > 0 )
            {
                ZTQ_OFFER( i + 1, sLen, gZtqCmdWords[i].mToken );
            }
        }
        for( sLen = 1; ( sLen < aRest ) && ( ztqIsDigit( sText[sLen] ) == STL_TRUE ); sLen++ )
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

    if( ( aRest >= 2 ) && ( sText[0] == ':' ) && ( ztqIsLetter( sText[1] ) == STL_TRUE ) )
    {
        for( sLen = 2;
             ( sLen < aRest ) &&
             ( ( ztqIsLetter( sText[sLen] ) == STL_TRUE ) ||
               ( ztqIsDigit( sText[sLen] ) == STL_TRUE ) ||
               ( sText[sLen] == '$' ) );
             sLen++ )
        {
        }
        ZTQ_OFFER( ZTQ_RULE_HOST_VARIABLE, sLen, ZTQ_TOK_HOST_VARIABLE );
    }

    i = ( ( sText[0] == '+' ) || ( sText[0] == '-' ) ) ? 1 : 0;
    for( sLen = i; ( sLen < aRest ) && ( ztqIsDigit( sText[sLen] ) == STL_TRUE ); sLen++ )
    {
    }
    if( sLen > i )
    {
        ZTQ_OFFER( ZTQ_RULE_INTEGER, sLen, ZTQ_TOK_INTEGER );
    }

    if( ( ztqIsLetter( sText[0] ) == STL_TRUE ) || ( sText[0] >= 0x80 ) )
    {
        for( sLen = 1; ( sLen < aRest ) && ( ztqIsIdentChar( sText[sLen] ) == STL_TRUE ); sLen++ )
        {
        }
        ZTQ_OFFER( ZTQ_RULE_IDENTIFIER, sLen, ZTQ_TOK_IDENTIFIER );
    }

    if( ( sText[0] == '"' ) || ( sText[0] == '\'' ) )
    {
        for( sLen = 1; ( sLen < aRest ) && ( sText[sLen] != sText[0] ); sLen++ )
        {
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

static void * ztqCmdMakeTree( ztqCmdParser * aParser, stlInt32 aSize, stlInt32 aCmdType )
{
    ztqCmdTree * sTree = (ztqCmdTree *)ztqCmdAllocNode( aParser->mContext, aSize );

    if( sTree != NULL )
    {
        sTree->mCmdType = aCmdType;
        aParser->mContext->mParseTree = sTree;
    }

    return sTree;
}

/* Start of the current token in the command text. */
static stlInt32 ztqCmdTokenStart( ztqCmdParser * aParser )
{
    return aParser->mContext->mEndOffset - aParser->mContext->mTokenLength;
}

static stlBool ztqCmdParseOnOff( ztqCmdParser * aParser, stlInt32 aCmdType )
{
    ztqCmdOnOffTree * sTree;
    stlBool           sOn;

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

    sTree = (ztqCmdOnOffTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdOnOffTree ), aCmdType );
    if( sTree == NULL )
    {
        return STL_FALSE;
    }
    sTree->mOn = sOn;

    return ztqCmdNext( aParser );
}

/* A tree holding one integer token's value. */
static stlBool ztqCmdParseNumber( ztqCmdParser * aParser, stlInt32 aCmdType )
{
    ztqCmdNumberTree * sTree;
    stlInt64           sNumber = 0;

    if( aParser->mToken != ZTQ_TOK_INTEGER )
    {
        return ztqCmdSyntaxError( aParser );
    }
    if( ztqCmdToInt64( aParser->mContext, aParser->mValue, &sNumber ) == STL_FALSE )
    {
        return STL_FALSE;
    }
    sTree = (ztqCmdNumberTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdNumberTree ), aCmdType );
    if( sTree == NULL )
    {
        return STL_FALSE;
    }
    sTree->mNumber = sNumber;

    return ztqCmdNext( aParser );
}

static stlBool ztqCmdParseSet( ztqCmdParser * aParser )
{
    ztqCmdAutotraceTree * sTrace;
    stlInt32              sSetting = aParser->mToken;
    stlInt32              sMode;

    switch( sSetting )
    {
        case ZTQ_TOK_KW_CALLSTACK:
        case ZTQ_TOK_KW_VERTICAL:
        case ZTQ_TOK_KW_TIME:
        case ZTQ_TOK_KW_TIMING:
        case ZTQ_TOK_KW_VERBOSE:
        case ZTQ_TOK_KW_AUTOCOMMIT:
        case ZTQ_TOK_KW_RESULT:
        case ZTQ_TOK_KW_SERVEROUTPUT:
        case ZTQ_TOK_KW_COLOR:
        case ZTQ_TOK_KW_ERROR:
        case ZTQ_TOK_KW_LINESIZE:
        case ZTQ_TOK_KW_PAGESIZE:
        case ZTQ_TOK_KW_COLSIZE:
        case ZTQ_TOK_KW_NUMSIZE:
        case ZTQ_TOK_KW_DDLSIZE:
        case ZTQ_TOK_KW_HISTORY:
        case ZTQ_TOK_KW_AUTOTRACE:
            break;
        default:
            return ztqCmdSyntaxError( aParser );
    }

    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );

    switch( sSetting )
    {
        case ZTQ_TOK_KW_CALLSTACK:    return ztqCmdParseOnOff( aParser, ZTQ_CMD_TYPE_SET_CALLSTACK );
        case ZTQ_TOK_KW_VERTICAL:     return ztqCmdParseOnOff( aParser, ZTQ_CMD_TYPE_SET_VERTICAL );
        case ZTQ_TOK_KW_TIME:         return ztqCmdParseOnOff( aParser, ZTQ_CMD_TYPE_SET_TIME );
        case ZTQ_TOK_KW_TIMING:       return ztqCmdParseOnOff( aParser, ZTQ_CMD_TYPE_SET_TIMING );
        case ZTQ_TOK_KW_VERBOSE:      return ztqCmdParseOnOff( aParser, ZTQ_CMD_TYPE_SET_VERBOSE );
        case ZTQ_TOK_KW_AUTOCOMMIT:   return ztqCmdParseOnOff( aParser, ZTQ_CMD_TYPE_SET_AUTOCOMMIT );
        case ZTQ_TOK_KW_RESULT:       return ztqCmdParseOnOff( aParser, ZTQ_CMD_TYPE_SET_RESULT );
        case ZTQ_TOK_KW_SERVEROUTPUT: return ztqCmdParseOnOff( aParser, ZTQ_CMD_TYPE_SET_SERVEROUTPUT );
        case ZTQ_TOK_KW_COLOR:        return ztqCmdParseOnOff( aParser, ZTQ_CMD_TYPE_SET_COLOR );
        case ZTQ_TOK_KW_ERROR:        return ztqCmdParseOnOff( aParser, ZTQ_CMD_TYPE_SET_ERROR );
        case ZTQ_TOK_KW_LINESIZE:     return ztqCmdParseNumber( aParser, ZTQ_CMD_TYPE_SET_LINESIZE );
        case ZTQ_TOK_KW_PAGESIZE:     return ztqCmdParseNumber( aParser, ZTQ_CMD_TYPE_SET_PAGESIZE );
        case ZTQ_TOK_KW_COLSIZE:      return ztqCmdParseNumber( aParser, ZTQ_CMD_TYPE_SET_COLSIZE );
        case ZTQ_TOK_KW_NUMSIZE:      return ztqCmdParseNumber( aParser, ZTQ_CMD_TYPE_SET_NUMSIZE );
        case ZTQ_TOK_KW_DDLSIZE:      return ztqCmdParseNumber( aParser, ZTQ_CMD_TYPE_SET_DDLSIZE );
        case ZTQ_TOK_KW_HISTORY:      return ztqCmdParseNumber( aParser, ZTQ_CMD_TYPE_SET_HISTORY );
        case ZTQ_TOK_KW_AUTOTRACE:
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
            sTrace = (ztqCmdAutotraceTree *)ztqCmdMakeTree( aParser,
                                                            sizeof( ztqCmdAutotraceTree ),
                                                            ZTQ_CMD_TYPE_SET_AUTOTRACE );
            STL_TRY( sTrace != NULL );
            sTrace->mMode     = sMode;
            sTrace->mReserved = 0;
            return STL_TRUE;
        default:
            break;
    }

    return STL_FALSE;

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

static stlBool ztqCmdParseXa( ztqCmdParser * aParser )
{
    ztqCmdXaInfoTree    * sInfo;
    ztqCmdXaXidTree     * sXidTree;
    ztqCmdXaRecoverTree * sRecover;
    stlInt64              sCount = 0;
    stlInt32              sCmdType;
    stlInt32              sWord = aParser->mToken;
    void                * sXids = NULL;

    switch( sWord )
    {
        case ZTQ_TOK_KW_OPEN:
        case ZTQ_TOK_KW_CLOSE:
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            if( aParser->mToken != ZTQ_TOK_STRING )
            {
                return ztqCmdSyntaxError( aParser );
            }
            sInfo = (ztqCmdXaInfoTree *)ztqCmdMakeTree( aParser,
                                                        sizeof( ztqCmdXaInfoTree ),
                                                        ( sWord == ZTQ_TOK_KW_OPEN ) ?
                                                        ZTQ_CMD_TYPE_XA_OPEN : ZTQ_CMD_TYPE_XA_CLOSE );
            STL_TRY( sInfo != NULL );
            stlStrncpy( sInfo->mInfo, aParser->mValue, sizeof( sInfo->mInfo ) );
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            STL_TRY( ztqCmdParseXaFlags( aParser, &sInfo->mFlags ) == STL_TRUE );
            return STL_TRUE;
        case ZTQ_TOK_KW_START:    sCmdType = ZTQ_CMD_TYPE_XA_START;    break;
        case ZTQ_TOK_KW_END:      sCmdType = ZTQ_CMD_TYPE_XA_END;      break;
        case ZTQ_TOK_KW_COMMIT:   sCmdType = ZTQ_CMD_TYPE_XA_COMMIT;   break;
        case ZTQ_TOK_KW_ROLLBACK: sCmdType = ZTQ_CMD_TYPE_XA_ROLLBACK; break;
        case ZTQ_TOK_KW_PREPARE:  sCmdType = ZTQ_CMD_TYPE_XA_PREPARE;  break;
        case ZTQ_TOK_KW_FORGET:   sCmdType = ZTQ_CMD_TYPE_XA_FORGET;   break;
        case ZTQ_TOK_KW_RECOVER:
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            if( aParser->mToken != ZTQ_TOK_INTEGER )
            {
                return ztqCmdSyntaxError( aParser );
            }
            STL_TRY( ztqCmdToInt64( aParser->mContext, aParser->mValue, &sCount ) == STL_TRUE );
            /* the count sizes an array: it must be one the region can hold */
            if( ( sCount < 1 ) || ( sCount > (stlInt64)( STL_INT32_MAX / sizeof( XID ) ) ) )
            {
                aParser->mContext->mError = 1;
                return STL_FALSE;
            }
            sRecover = (ztqCmdXaRecoverTree *)ztqCmdMakeTree( aParser,
                                                              sizeof( ztqCmdXaRecoverTree ),
                                                              ZTQ_CMD_TYPE_XA_RECOVER );
            STL_TRY( sRecover != NULL );
            if( stlAllocRegionMem( aParser->mContext->mAllocator,
                                   (stlInt32)( sCount * sizeof( XID ) ),
                                   &sXids,
                                   aParser->mContext->mErrorStack ) != STL_SUCCESS )
            {
                aParser->mContext->mError = 1;
                return STL_FALSE;
            }
            sRecover->mXids  = (XID *)sXids;
            sRecover->mCount = sCount;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            STL_TRY( ztqCmdParseXaFlags( aParser, &sRecover->mFlags ) == STL_TRUE );
            return STL_TRUE;
        default:
            return ztqCmdSyntaxError( aParser );
    }

    STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
    sXidTree = (ztqCmdXaXidTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdXaXidTree ), sCmdType );
    STL_TRY( sXidTree != NULL );
    STL_TRY( ztqCmdTakeXid( aParser, &sXidTree->mXid ) == STL_TRUE );
    STL_TRY( ztqCmdParseXaFlags( aParser, &sXidTree->mFlags ) == STL_TRUE );

    return STL_TRUE;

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

#define ZTQ_DDL_OPTION_COUNT  ( (stlInt32)( sizeof( gZtqDDLOptions ) / sizeof( gZtqDDLOptions[0] ) ) )

static stlBool ztqCmdParseDDL( ztqCmdParser * aParser, stlInt32 aCmdType )
{
    ztqCmdDDLTree * sTree;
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

    for( i = 0; i < ZTQ_DDL_OPTION_COUNT; i++ )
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

    sTree = (ztqCmdDDLTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdDDLTree ), aCmdType );
    STL_TRY( sTree != NULL );
    sTree->mIdentifierList = sList;
    sTree->mDDLKind        = sKind;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

/* \connect [user password] [AS SYSDBA|ADMIN] | user password ( new ) */
static stlBool ztqCmdParseConnect( ztqCmdParser * aParser )
{
    ztqCmdConnectTree * sTree;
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

    sTree = (ztqCmdConnectTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdConnectTree ), ZTQ_CMD_TYPE_CONNECT );
    STL_TRY( sTree != NULL );
    if( sUser != NULL )
    {
        stlStrncpy( sTree->mUserName, sUser, sizeof( sTree->mUserName ) );
        stlStrncpy( sTree->mPassword, sPassword, sizeof( sTree->mPassword ) );
    }
    if( sNew != NULL )
    {
        stlStrncpy( sTree->mNewPassword, sNew, sizeof( sTree->mNewPassword ) );
    }
    sTree->mConnectMode = sMode;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

/* \explain PLAN [VERBOSE] [ON] | PLAN ONLY, then the statement. */
static stlBool ztqCmdParseExplain( ztqCmdParser * aParser )
{
    ztqCmdExplainTree * sTree;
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

    sTree = (ztqCmdExplainTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdExplainTree ), ZTQ_CMD_TYPE_EXPLAIN_PLAN );
    STL_TRY( sTree != NULL );
    sTree->mMode        = sMode;
    sTree->mSqlStartPos = sStart;
    aParser->mStopped   = STL_TRUE;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

static stlBool ztqCmdParseStartup( ztqCmdParser * aParser, stlBool aCluster )
{
    ztqCmdStartupTree * sTree;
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

    sTree = (ztqCmdStartupTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdStartupTree ), ZTQ_CMD_TYPE_STARTUP );
    STL_TRY( sTree != NULL );
    sTree->mPhase     = sPhase;
    sTree->mOpenScope = sScope;
    sTree->mTarget    = ( aCluster == STL_TRUE ) ? ZTQ_TARGET_CLUSTER : ZTQ_TARGET_SERVER;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

static stlBool ztqCmdParseShutdown( ztqCmdParser * aParser, stlBool aCluster )
{
    ztqCmdShutdownTree * sTree;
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

    sTree = (ztqCmdShutdownTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdShutdownTree ), ZTQ_CMD_TYPE_SHUTDOWN );
    STL_TRY( sTree != NULL );
    sTree->mMode   = sMode;
    sTree->mTarget = ( aCluster == STL_TRUE ) ? ZTQ_TARGET_CLUSTER : ZTQ_TARGET_SERVER;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

static stlBool ztqCmdParseEdit( ztqCmdParser * aParser )
{
    ztqCmdEditTree * sTree;
    stlChar        * sFile   = NULL;
    stlInt64         sNumber = 0;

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
            STL_TRY( ztqCmdToInt64( aParser->mContext, aParser->mValue, &sNumber ) == STL_TRUE );
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            break;
        default:
            return ztqCmdSyntaxError( aParser );
    }

    sTree = (ztqCmdEditTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdEditTree ), ZTQ_CMD_TYPE_EDIT );
    STL_TRY( sTree != NULL );
    sTree->mFileName   = sFile;
    sTree->mHistoryNum = sNumber;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

static stlBool ztqCmdParseSpool( ztqCmdParser * aParser )
{
    ztqCmdSpoolTree * sTree;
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

    sTree = (ztqCmdSpoolTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdSpoolTree ), ZTQ_CMD_TYPE_SPOOL );
    STL_TRY( sTree != NULL );
    sTree->mFileName  = sFile;
    sTree->mSpoolMode = sMode;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

/* \use name EXEC [SQL] | PREPARE SQL */
static stlBool ztqCmdParseUse( ztqCmdParser * aParser )
{
    ztqCmdUseStmtSqlTree * sSqlTree;
    ztqCmdNameTree       * sNameTree;
    stlChar              * sName = NULL;
    stlInt32               sCmdType;

    STL_TRY( ztqCmdTakeIdent( aParser, STL_FALSE, &sName ) == STL_TRUE );

    if( aParser->mToken == ZTQ_TOK_KW_EXEC )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        if( aParser->mToken == ZTQ_TOK_END )
        {
            sNameTree = (ztqCmdNameTree *)ztqCmdMakeTree( aParser,
                                                          sizeof( ztqCmdNameTree ),
                                                          ZTQ_CMD_TYPE_USE_STMT_EXEC_PREPARED );
            STL_TRY( sNameTree != NULL );
            stlStrncpy( sNameTree->mName, sName, sizeof( sNameTree->mName ) );
            return STL_TRUE;
        }
        sCmdType = ZTQ_CMD_TYPE_USE_STMT_EXEC_SQL;
    }
    else if( aParser->mToken == ZTQ_TOK_KW_PREPARE )
    {
        STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
        sCmdType = ZTQ_CMD_TYPE_USE_STMT_PREPARE_SQL;
    }
    else
    {
        return ztqCmdSyntaxError( aParser );
    }

    if( aParser->mToken != ZTQ_TOK_KW_SQL )
    {
        return ztqCmdSyntaxError( aParser );
    }
    sSqlTree = (ztqCmdUseStmtSqlTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdUseStmtSqlTree ), sCmdType );
    STL_TRY( sSqlTree != NULL );
    stlStrncpy( sSqlTree->mName, sName, sizeof( sSqlTree->mName ) );
    sSqlTree->mSqlStartPos = aParser->mContext->mEndOffset;
    aParser->mStopped      = STL_TRUE;

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

/* \exec | \exec SQL ... | \exec :v := ... */
static stlBool ztqCmdParseExec( ztqCmdParser * aParser )
{
    ztqCmdSqlTree    * sSqlTree;
    ztqCmdAssignTree * sAssign;
    stlChar          * sName;

    switch( aParser->mToken )
    {
        case ZTQ_TOK_END:
            return ( ztqCmdMakeTree( aParser, sizeof( ztqCmdTree ), ZTQ_CMD_TYPE_EXEC_PREPARED ) != NULL ) ?
                STL_TRUE : STL_FALSE;
        case ZTQ_TOK_KW_SQL:
            sSqlTree = (ztqCmdSqlTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdSqlTree ), ZTQ_CMD_TYPE_EXEC_SQL );
            STL_TRY( sSqlTree != NULL );
            sSqlTree->mSqlStartPos = aParser->mContext->mEndOffset;
            aParser->mStopped      = STL_TRUE;
            return STL_TRUE;
        case ZTQ_TOK_HOST_VARIABLE:
            sName = aParser->mValue;
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            if( aParser->mToken != ZTQ_TOK_ASSIGN )
            {
                return ztqCmdSyntaxError( aParser );
            }
            sAssign = (ztqCmdAssignTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdAssignTree ), ZTQ_CMD_TYPE_EXEC_ASSIGN );
            STL_TRY( sAssign != NULL );
            sAssign->mName         = sName;
            sAssign->mExprStartPos = aParser->mContext->mAssignOffset;
            aParser->mStopped      = STL_TRUE;
            return STL_TRUE;
        default:
            return ztqCmdSyntaxError( aParser );
    }

    STL_FINISH;

    return STL_FALSE;
}

/* A tree of only the command id. */
static stlBool ztqCmdParseBare( ztqCmdParser * aParser, stlInt32 aCmdType )
{
    return ( ztqCmdMakeTree( aParser, sizeof( ztqCmdTree ), aCmdType ) != NULL ) ? STL_TRUE : STL_FALSE;
}

/* A tree of the command id and one name. */
static stlBool ztqCmdParseName( ztqCmdParser * aParser, stlInt32 aCmdType, stlBool aNameOnly )
{
    ztqCmdNameTree * sTree;
    stlChar        * sName = NULL;

    STL_TRY( ztqCmdTakeIdent( aParser, aNameOnly, &sName ) == STL_TRUE );
    sTree = (ztqCmdNameTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdNameTree ), aCmdType );
    STL_TRY( sTree != NULL );
    stlStrncpy( sTree->mName, sName, sizeof( sTree->mName ) );

    return STL_TRUE;

    STL_FINISH;

    return STL_FALSE;
}

/* After the host word everything to the end of the text is the shell command. */
static stlBool ztqCmdParseHost( ztqCmdParser * aParser )
{
    ztqCmdHostTree * sTree;

    sTree = (ztqCmdHostTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdHostTree ), ZTQ_CMD_TYPE_HOST );
    if( sTree == NULL )
    {
        return STL_FALSE;
    }
    sTree->mCommand = ( aParser->mToken == ZTQ_TOK_END ) ?
        NULL : aParser->mContext->mBuffer + ztqCmdTokenStart( aParser );
    aParser->mStopped = STL_TRUE;

    return STL_TRUE;
}

/* One command; the tree is left in the context. */
static stlBool ztqCmdParseCommand( ztqCmdParser * aParser )
{
    ztqCmdParseContext * sContext = aParser->mContext;
    ztqCmdSqlTree      * sSqlTree;
    ztqCmdNameTree     * sNameTree;
    ztqCmdVarTree      * sVarTree;
    ztqCmdImportTree   * sImport;
    ztqCmdDescTree     * sDesc;
    ztqIdentifier      * sList    = NULL;
    ztqHostVarType     * sType    = NULL;
    stlChar            * sName    = NULL;
    stlInt32             sWord    = aParser->mToken;
    stlChar            * sWordValue = aParser->mValue;
    stlInt64             sNumber  = 0;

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
            sSqlTree = (ztqCmdSqlTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdSqlTree ), ZTQ_CMD_TYPE_PREPARE_SQL );
            STL_TRY( sSqlTree != NULL );
            sSqlTree->mSqlStartPos = sContext->mEndOffset;
            aParser->mStopped      = STL_TRUE;
            return STL_TRUE;
        case ZTQ_TOK_DYNAMIC_WORD:
            STL_TRY( ztqCmdExpect( aParser, ZTQ_TOK_KW_SQL ) == STL_TRUE );
            if( aParser->mToken != ZTQ_TOK_HOST_VARIABLE )
            {
                return ztqCmdSyntaxError( aParser );
            }
            sNameTree = (ztqCmdNameTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdNameTree ), ZTQ_CMD_TYPE_DYNAMIC_SQL );
            STL_TRY( sNameTree != NULL );
            stlStrncpy( sNameTree->mName, aParser->mValue, sizeof( sNameTree->mName ) );
            aParser->mStopped = STL_TRUE;
            return STL_TRUE;
        case ZTQ_TOK_LAST_HISTORY_WORD:
            STL_TRY( ztqCmdMakeTree( aParser, sizeof( ztqCmdNumberTree ), ZTQ_CMD_TYPE_EXEC_HISTORY ) != NULL );
            break;
        case ZTQ_TOK_HISTORY_NUMBER_WORD:
            STL_TRY( ztqCmdToInt64( sContext, sWordValue, &sNumber ) == STL_TRUE );
            STL_TRY( ztqCmdMakeTree( aParser, sizeof( ztqCmdNumberTree ), ZTQ_CMD_TYPE_EXEC_HISTORY ) != NULL );
            ((ztqCmdNumberTree *)sContext->mParseTree)->mNumber = sNumber;
            break;
        case ZTQ_TOK_PRINT_WORD:
            sNameTree = (ztqCmdNameTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdNameTree ), ZTQ_CMD_TYPE_PRINT );
            STL_TRY( sNameTree != NULL );
            if( aParser->mToken != ZTQ_TOK_END )
            {
                STL_TRY( ztqCmdTakeIdent( aParser, STL_TRUE, &sName ) == STL_TRUE );
                stlStrncpy( sNameTree->mName, sName, sizeof( sNameTree->mName ) );
            }
            break;
        case ZTQ_TOK_VAR_WORD:
            STL_TRY( ztqCmdTakeIdent( aParser, STL_TRUE, &sName ) == STL_TRUE );
            STL_TRY( ztqCmdParseVarType( aParser, &sType ) == STL_TRUE );
            sVarTree = (ztqCmdVarTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdVarTree ), ZTQ_CMD_TYPE_VAR );
            STL_TRY( sVarTree != NULL );
            stlStrncpy( sVarTree->mName, sName, sizeof( sVarTree->mName ) );
            sVarTree->mDataType = sType;
            break;
        case ZTQ_TOK_SET_WORD:
            STL_TRY( ztqCmdParseSet( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_QUIT_WORD:
            STL_TRY( ztqCmdParseBare( aParser, ZTQ_CMD_TYPE_QUIT ) == STL_TRUE );
            break;
        case ZTQ_TOK_HELP_WORD:
            STL_TRY( ztqCmdParseBare( aParser, ZTQ_CMD_TYPE_HELP ) == STL_TRUE );
            break;
        case ZTQ_TOK_HISTORY_WORD:
            STL_TRY( ztqCmdParseBare( aParser, ZTQ_CMD_TYPE_PRINT_HISTORY ) == STL_TRUE );
            break;
        case ZTQ_TOK_IMPORT_WORD:
            if( aParser->mToken != ZTQ_TOK_STRING )
            {
                return ztqCmdSyntaxError( aParser );
            }
            sImport = (ztqCmdImportTree *)ztqCmdMakeTree( aParser, sizeof( ztqCmdImportTree ), ZTQ_CMD_TYPE_IMPORT );
            STL_TRY( sImport != NULL );
            stlStrncpy( sImport->mFileName, aParser->mValue, sizeof( sImport->mFileName ) );
            STL_TRY( ztqCmdNext( aParser ) == STL_TRUE );
            break;
        case ZTQ_TOK_DESC_WORD:
        case ZTQ_TOK_IDESC_WORD:
            STL_TRY( ztqCmdTakeObject( aParser, STL_TRUE, &sList ) == STL_TRUE );
            sDesc = (ztqCmdDescTree *)ztqCmdMakeTree( aParser,
                                                      sizeof( ztqCmdDescTree ),
                                                      ( sWord == ZTQ_TOK_DESC_WORD ) ?
                                                      ZTQ_CMD_TYPE_DESC : ZTQ_CMD_TYPE_IDESC );
            STL_TRY( sDesc != NULL );
            sDesc->mIdentifierList = sList;
            break;
        case ZTQ_TOK_EXPLAIN_WORD:
            return ztqCmdParseExplain( aParser );
        case ZTQ_TOK_ALLOC_WORD:
            STL_TRY( ztqCmdParseName( aParser, ZTQ_CMD_TYPE_ALLOC_STMT, STL_FALSE ) == STL_TRUE );
            break;
        case ZTQ_TOK_FREE_WORD:
            STL_TRY( ztqCmdParseName( aParser, ZTQ_CMD_TYPE_FREE_STMT, STL_FALSE ) == STL_TRUE );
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
