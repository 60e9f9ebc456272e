/*
 * ztqCmdParser.h: the tool command language: scanner (ztqCmdScanner.cpp),
 * keywords (ztqCmdKeyword.cpp), grammar (ztqCmdGrammar.cpp) and the command
 * trees the dispatcher runs (ztqCmdTree.cpp).
 */
#ifndef _ZTQ_CMD_PARSER_H_
#define _ZTQ_CMD_PARSER_H_ 1

#include <ztqDef.h>

/*
 * Command ids: the slots of gZtqCmdFuncs
 */
#define ZTQ_CMD_TYPE_EXEC_SQL                2
/* The ids run without a gap from 2 to 67, and each one is a position in gZtqCmdFuncs. An id
   inserted in the middle shifts all that follow it, so the rows of the function table have to
   shift in the same way, or a command would reach its neighbour's function. */
#define ZTQ_CMD_TYPE_PREPARE_SQL             3
#define ZTQ_CMD_TYPE_DYNAMIC_SQL             4
#define ZTQ_CMD_TYPE_EXEC_PREPARED           5
#define ZTQ_CMD_TYPE_EXEC_HISTORY            6
#define ZTQ_CMD_TYPE_EXEC_ASSIGN             7
#define ZTQ_CMD_TYPE_SET_CALLSTACK           8
#define ZTQ_CMD_TYPE_SET_VERTICAL            9
#define ZTQ_CMD_TYPE_SET_TIME                10
#define ZTQ_CMD_TYPE_SET_TIMING              11
#define ZTQ_CMD_TYPE_SET_VERBOSE             12
#define ZTQ_CMD_TYPE_SET_LINESIZE            13
#define ZTQ_CMD_TYPE_SET_PAGESIZE            14
#define ZTQ_CMD_TYPE_SET_COLSIZE             15
#define ZTQ_CMD_TYPE_SET_NUMSIZE             16
#define ZTQ_CMD_TYPE_SET_DDLSIZE             17
#define ZTQ_CMD_TYPE_SET_AUTOCOMMIT          18
#define ZTQ_CMD_TYPE_SET_AUTOTRACE           19
#define ZTQ_CMD_TYPE_SET_RESULT              20
#define ZTQ_CMD_TYPE_SET_SERVEROUTPUT        21
#define ZTQ_CMD_TYPE_SET_HISTORY             22
#define ZTQ_CMD_TYPE_SET_COLOR               23
#define ZTQ_CMD_TYPE_SET_ERROR               24
#define ZTQ_CMD_TYPE_QUIT                    25
#define ZTQ_CMD_TYPE_HELP                    26
#define ZTQ_CMD_TYPE_PRINT                   27
#define ZTQ_CMD_TYPE_DESC                    28
#define ZTQ_CMD_TYPE_IDESC                   29
#define ZTQ_CMD_TYPE_VAR                     30
#define ZTQ_CMD_TYPE_IMPORT                  31
#define ZTQ_CMD_TYPE_PRINT_HISTORY           32
#define ZTQ_CMD_TYPE_EXPLAIN_PLAN            33
#define ZTQ_CMD_TYPE_ALLOC_STMT              34
#define ZTQ_CMD_TYPE_FREE_STMT               35
#define ZTQ_CMD_TYPE_USE_STMT_EXEC_SQL       36
#define ZTQ_CMD_TYPE_USE_STMT_PREPARE_SQL    37
#define ZTQ_CMD_TYPE_USE_STMT_EXEC_PREPARED  38
#define ZTQ_CMD_TYPE_STARTUP                 39
#define ZTQ_CMD_TYPE_SHUTDOWN                40
#define ZTQ_CMD_TYPE_CONNECT                 41
#define ZTQ_CMD_TYPE_XA_OPEN                 42
#define ZTQ_CMD_TYPE_XA_CLOSE                43
#define ZTQ_CMD_TYPE_XA_START                44
#define ZTQ_CMD_TYPE_XA_END                  45
#define ZTQ_CMD_TYPE_XA_COMMIT               46
#define ZTQ_CMD_TYPE_XA_ROLLBACK             47
#define ZTQ_CMD_TYPE_XA_PREPARE              48
#define ZTQ_CMD_TYPE_XA_RECOVER              49
#define ZTQ_CMD_TYPE_XA_FORGET               50
#define ZTQ_CMD_TYPE_DDL_CLUSTER             51
#define ZTQ_CMD_TYPE_DDL_DB                  52
#define ZTQ_CMD_TYPE_DDL_TABLESPACE          53
#define ZTQ_CMD_TYPE_DDL_PROFILE             54
#define ZTQ_CMD_TYPE_DDL_AUTH                55
#define ZTQ_CMD_TYPE_DDL_SCHEMA              56
#define ZTQ_CMD_TYPE_DDL_PUBLIC_SYNONYM      57
#define ZTQ_CMD_TYPE_DDL_TABLE               58
#define ZTQ_CMD_TYPE_DDL_VIEW                59
#define ZTQ_CMD_TYPE_DDL_SEQUENCE            60
#define ZTQ_CMD_TYPE_DDL_INDEX               61
#define ZTQ_CMD_TYPE_DDL_CONSTRAINT          62
#define ZTQ_CMD_TYPE_DDL_SYNONYM             63
#define ZTQ_CMD_TYPE_DDL_PROCEDURE           64
#define ZTQ_CMD_TYPE_EDIT                    65
#define ZTQ_CMD_TYPE_SPOOL                   66
#define ZTQ_CMD_TYPE_HOST                    67
/* ZTQ_CMD_TYPE_HOST is 67, hence 68. A command added at the end takes 68 and this moves to 69;
   left alone, it would keep the new id outside anything sized or bounded by it. */
#define ZTQ_CMD_TYPE_MAX                     68   /* one past the last id: the slots of gZtqCmdFuncs */

/* The tree value of a command with nothing to run. */
#define ZTQ_EMPTY_CMD_TREE  ( (ztqCmdTree *)(stlVarInt)1 )

/* Name fields of the trees (NUL included). */
#define ZTQ_MAX_CMD_NAME_SIZE     128
/* Leaves 255 bytes of text before the NUL. It is the same size as MAXINFOSIZE in the X/Open XA
   header. */
#define ZTQ_MAX_XA_INFO_SIZE      256
#define ZTQ_MAX_CMD_FILE_SIZE     1024

/* Privilege of \connect */
#define ZTQ_CONNECT_MODE_NONE     1
/* The connect modes start at 1, so a zeroed mConnectMode matches none of them and "no privilege"
   has to be set explicitly as ZTQ_CONNECT_MODE_NONE. */
#define ZTQ_CONNECT_MODE_SYSDBA   2
#define ZTQ_CONNECT_MODE_ADMIN    3

/* \startup and \shutdown */
#define ZTQ_STARTUP_PHASE_NOMOUNT     0
/* Phases are numbered in the order a startup passes through them: 0 nomount, 1 mount, 2 open. Keep
   that order if a phase is added, so that they can still be compared as numbers. */
#define ZTQ_STARTUP_PHASE_MOUNT       1
#define ZTQ_STARTUP_PHASE_OPEN        2
#define ZTQ_STARTUP_OPEN_LOCAL        1
/* Open scopes count from 1, unlike the phases above, so 0 is neither local nor global. */
#define ZTQ_STARTUP_OPEN_GLOBAL       2
#define ZTQ_TARGET_SERVER             1
#define ZTQ_TARGET_CLUSTER            2
#define ZTQ_SHUTDOWN_ABORT            0
/* Abort, the harshest mode, is the one with the value 0. A shutdown tree whose mode was zeroed and
   not filled in would therefore read as an abort, so the mode must be set in every case. */
#define ZTQ_SHUTDOWN_OPERATIONAL      1
#define ZTQ_SHUTDOWN_IMMEDIATE        2
#define ZTQ_SHUTDOWN_TRANSACTIONAL    3
#define ZTQ_SHUTDOWN_NORMAL           4

/* \explain plan modes */
#define ZTQ_EXPLAIN_PLAN_ON           1
#define ZTQ_EXPLAIN_PLAN_VERBOSE      2
#define ZTQ_EXPLAIN_PLAN_ONLY         3

/* Length unit of a \var character type */
#define ZTQ_LENGTH_UNIT_NA            0
/* Zero means "no unit" here, while precision and scale use ZTQ_NOT_APPLICABLE for the same
   purpose, since 0 is a real scale. */
#define ZTQ_LENGTH_UNIT_CHARACTERS    1
#define ZTQ_LENGTH_UNIT_OCTETS        2

/* Scale or precision that does not apply to a \var type. */
#define ZTQ_NOT_APPLICABLE            STL_INT32_MIN

/* An integer xid keeps its text and a one-byte zero qualifier in the data. */
#define ZTQ_MAX_XID_NUMBER_LENGTH     63

/*
 * One part of a possibly schema-qualified name: quoted parts keep their
 * double quotes, others are in capitals.
 */
struct ztqIdentifier
{
    /* The kept quotes let a reader tell the two spellings apart: abc is stored as ABC, while "abc"
       is stored with its quotes and keeps its small letters. Code that needs the bare name has to
       strip the quotes first. */
    stlChar       * mIdentifier;
    /* Chains the parts of one dotted name: s.t takes two nodes, t alone takes one. */
    ztqIdentifier * mNext;
};

/* The data type of a \var declaration. */
typedef struct ztqHostVarType
{
    stlInt32 mDataType;         /* ODBC SQL type code */
    /* Holds ZTQ_NOT_APPLICABLE for a type without a precision, so test for that value before using
       it in arithmetic or as a size. */
    stlInt32 mPrecision;
    /* 0 is a valid scale and must not be taken for "absent"; absence is ZTQ_NOT_APPLICABLE, the
       lowest 32-bit integer, which no real scale reaches. */
    stlInt32 mScale;
    /* One of ZTQ_LENGTH_UNIT_*. It decides how much room a value needs: 10 octets are 10 bytes,
       but 10 characters can take 40 bytes in UTF-8. */
    stlInt32 mStringLengthUnit;
    /* The precision alone would be too loose: NUMERIC(10) admits 9999999999, but an INTEGER ends
       at 2147483647. Zero can stand for "no range" because none of the three SQL type codes is 0. */
    stlInt32 mRangeType;        /* SQL_SMALLINT, SQL_INTEGER or SQL_BIGINT for a type written as one: its
                                   values keep that range (INTEGER is NUMERIC(10) on the wire); else 0 */
} ztqHostVarType;

/* The XA flags of one command as the parser gathers them. */
typedef struct ztqXaFlagItem ztqXaFlagItem;
/* The tree builders take a single 64-bit flags value, so a list of these has to be combined into
   one number before the builder is called. */
struct ztqXaFlagItem
{
    stlInt64        mFlag;
    ztqXaFlagItem * mNext;
};

/*
 * Command trees: every tree starts with the command id.
 */
struct ztqCmdTree
{
    /* Must stay the first member here and in every tree below. The dispatcher holds a plain
       ztqCmdTree pointer, reads the id through it and only then knows which struct to cast to; id
       30, for instance, means ztqCmdVarTree. Compare the pointer with ZTQ_EMPTY_CMD_TREE before
       reading the id, because that value is the address 1 and not a real tree. */
    stlInt32 mCmdType;
};

/* \exec sql, \prepare sql */
typedef struct ztqCmdSqlTree
{
    stlInt32 mCmdType;
    /* A position and not a copy: the SQL stays in the command text, which therefore has to be at
       hand, unchanged, when the tree is run. */
    stlInt32 mSqlStartPos;
} ztqCmdSqlTree;

/* \dynamic sql, \print, \alloc, \free, \use ... exec */
typedef struct ztqCmdNameTree
{
    stlInt32 mCmdType;
    /* The name is stored inside the tree, with room for 127 bytes and the NUL. A NULL name given
       to the builder is stored as an empty one. */
    stlChar  mName[ZTQ_MAX_CMD_NAME_SIZE];
} ztqCmdNameTree;

/* \\ and \n (history), the size settings */
typedef struct ztqCmdNumberTree
{
    stlInt32 mCmdType;
    /* The builders get the number as text and convert it. A NULL text becomes 0, so a 0 here may
       also mean that no number was given. */
    stlInt64 mNumber;
} ztqCmdNumberTree;

/* \exec :v := expression */
typedef struct ztqCmdAssignTree
{
    stlInt32   mCmdType;
    /* A pointer, unlike the inline mName of ztqCmdNameTree, so the text it points to has to live
       as long as the tree. */
    stlChar  * mName;
    /* As with mSqlStartPos, only the place of the expression is kept; its text is read from the
       command when the assignment runs. */
    stlInt32   mExprStartPos;
} ztqCmdAssignTree;

/* the ON/OFF settings */
typedef struct ztqCmdOnOffTree
{
    stlInt32 mCmdType;
    /* Tells on from off but not which setting is meant. Ten settings share this shape, and only
       mCmdType separates them. */
    stlBool  mOn;
} ztqCmdOnOffTree;

/* \set autotrace */
typedef struct ztqCmdAutotraceTree
{
    stlInt32 mCmdType;
    stlInt32 mMode;
    stlInt32 mReserved;
} ztqCmdAutotraceTree;

/* \desc, \idesc */
typedef struct ztqCmdDescTree
{
    stlInt32        mCmdType;
    /* The parts of the object name: \desc s.t arrives as a chain of two, \desc t as a chain of
       one. */
    ztqIdentifier * mIdentifierList;
} ztqCmdDescTree;

/* \var */
typedef struct ztqCmdVarTree
{
    stlInt32         mCmdType;
    stlChar          mName[ZTQ_MAX_CMD_NAME_SIZE];
    /* Built separately and only pointed to, so it must come from memory that lasts as long as the
       tree, such as the region of the same parse. */
    ztqHostVarType * mDataType;
} ztqCmdVarTree;

/* \import */
typedef struct ztqCmdImportTree
{
    stlInt32 mCmdType;
    /* Stored inline, which makes this tree more than 1000 bytes larger than one that keeps a
       pointer, as ztqCmdEditTree does. */
    stlChar  mFileName[ZTQ_MAX_CMD_FILE_SIZE];
} ztqCmdImportTree;

/* \explain plan */
typedef struct ztqCmdExplainTree
{
    stlInt32 mCmdType;
    /* One of ZTQ_EXPLAIN_PLAN_*, which start at 1. It is 16 bits wide, like the aMode argument of
       its builder. */
    stlInt16 mMode;
    stlInt32 mSqlStartPos;
} ztqCmdExplainTree;

/* \use name exec sql, \use name prepare sql */
typedef struct ztqCmdUseStmtSqlTree
{
    stlInt32 mCmdType;
    stlChar  mName[ZTQ_MAX_CMD_NAME_SIZE];
    stlInt32 mSqlStartPos;
} ztqCmdUseStmtSqlTree;

/* \startup, \cstartup */
typedef struct ztqCmdStartupTree
{
    stlInt32 mCmdType;
    stlInt32 mPhase;
    stlInt32 mOpenScope;
    /* \startup and \cstartup share the id 39, so the dispatcher cannot tell them apart by
       mCmdType; this field does, with ZTQ_TARGET_SERVER or ZTQ_TARGET_CLUSTER. */
    stlInt32 mTarget;
} ztqCmdStartupTree;

/* \shutdown, \cshutdown */
typedef struct ztqCmdShutdownTree
{
    stlInt32 mCmdType;
    /* One of ZTQ_SHUTDOWN_*, where 0 is a real mode (abort) and not "unset". */
    stlInt32 mMode;
    /* Separates \shutdown from \cshutdown, which share the id 40. */
    stlInt32 mTarget;
} ztqCmdShutdownTree;

/* \connect */
typedef struct ztqCmdConnectTree
{
    stlInt32 mCmdType;
    stlChar  mUserName[ZTQ_MAX_CMD_NAME_SIZE];
    stlChar  mPassword[ZTQ_MAX_CMD_NAME_SIZE];
    /* A NULL argument is stored as an empty text, so the command cannot distinguish a new password
       that was left out from one that was empty. */
    stlChar  mNewPassword[ZTQ_MAX_CMD_NAME_SIZE];
    stlInt32 mConnectMode;
} ztqCmdConnectTree;

/* \xa open, \xa close */
typedef struct ztqCmdXaInfoTree
{
    stlInt32 mCmdType;
    stlChar  mInfo[ZTQ_MAX_XA_INFO_SIZE];
    /* The combined flags of the command, as one number and no longer as a ztqXaFlagItem list. */
    stlInt64 mFlags;
} ztqCmdXaInfoTree;

/* \xa start, end, commit, rollback, prepare, forget */
typedef struct ztqCmdXaXidTree
{
    stlInt32 mCmdType;
    stlInt64 mFlags;
    /* Held by value, so the tree does not depend on the XID its builder was given. The data is
       binary and can contain zero bytes, as the qualifier of an integer xid does, so compare and
       copy it by its length fields and not as a string. */
    XID      mXid;
} ztqCmdXaXidTree;

/* \xa recover */
typedef struct ztqCmdXaRecoverTree
{
    stlInt32   mCmdType;
    stlInt64   mFlags;
    /* Comes to the builder as text; a NULL text gives 0. */
    stlInt64   mCount;      /* at most this many XIDs */
} ztqCmdXaRecoverTree;

/* the \ddl_ commands */
typedef struct ztqCmdDDLTree
{
    stlInt32        mCmdType;
    ztqIdentifier * mIdentifierList;   /* NULL for cluster and database */
    /* All \ddl_ commands, ids 51 to 64, share this tree: mCmdType names the object type, and this
       number selects what is wanted for it. */
    stlInt32        mDDLKind;
} ztqCmdDDLTree;

/* \edit */
typedef struct ztqCmdEditTree
{
    stlInt32   mCmdType;
    stlChar  * mFileName;              /* NULL when absent */
    /* Because 0 marks absence, an entry number of 0 cannot be told from a missing one. */
    stlInt64   mHistoryNum;            /* 0 when absent */
} ztqCmdEditTree;

/* \spool */
typedef struct ztqCmdSpoolTree
{
    stlInt32   mCmdType;
    stlChar  * mFileName;              /* NULL for off and show */
    stlInt32   mSpoolMode;             /* ZTQ_SPOOL_MODE_* */
} ztqCmdSpoolTree;

/* \host */
typedef struct ztqCmdHostTree
{
    stlInt32   mCmdType;
    /* Since it points into the command text, it must not be freed on its own, and the text must
       not be reused or changed before the command has run. */
    stlChar  * mCommand;               /* into the command text; NULL for none */
} ztqCmdHostTree;

/*
 * Scanner
 */

/* Tokens of the command scanner; 0 is the end of the input. */
typedef enum ztqCmdToken
{
    ZTQ_TOK_END = 0,

    /* backslash words */
    ZTQ_TOK_ALLOC_WORD = 256,
    /* Values count on from 256, above every single-byte character code, so a token cannot be
       mistaken for a plain character or for the end marker 0. */
    ZTQ_TOK_CONNECT_WORD,
    ZTQ_TOK_DESC_WORD,
    ZTQ_TOK_FREE_WORD,
    ZTQ_TOK_IDESC_WORD,
    ZTQ_TOK_EDIT_WORD,
    ZTQ_TOK_EXEC_WORD,
    ZTQ_TOK_DYNAMIC_WORD,
    ZTQ_TOK_HELP_WORD,
    ZTQ_TOK_HISTORY_WORD,
    ZTQ_TOK_HOST_WORD,
    ZTQ_TOK_IMPORT_WORD,
    ZTQ_TOK_QUIT_WORD,
    ZTQ_TOK_PREPARE_WORD,
    ZTQ_TOK_PRINT_WORD,
    ZTQ_TOK_SET_WORD,
    ZTQ_TOK_VAR_WORD,
    ZTQ_TOK_USE_WORD,
    ZTQ_TOK_EXPLAIN_WORD,
    ZTQ_TOK_STARTUP_WORD,
    /* A token of its own although \cstartup has no command id of its own: the grammar turns the
       difference into the target of the startup tree. */
    ZTQ_TOK_CSTARTUP_WORD,
    ZTQ_TOK_SHUTDOWN_WORD,
    ZTQ_TOK_CSHUTDOWN_WORD,
    ZTQ_TOK_SPOOL_WORD,
    ZTQ_TOK_XA_WORD,
    ZTQ_TOK_DDL_CLUSTER_WORD,
    ZTQ_TOK_DDL_DB_WORD,
    ZTQ_TOK_DDL_TABLESPACE_WORD,
    ZTQ_TOK_DDL_PROFILE_WORD,
    ZTQ_TOK_DDL_AUTH_WORD,
    ZTQ_TOK_DDL_SCHEMA_WORD,
    ZTQ_TOK_DDL_PUBLIC_SYNONYM_WORD,
    ZTQ_TOK_DDL_TABLE_WORD,
    ZTQ_TOK_DDL_VIEW_WORD,
    ZTQ_TOK_DDL_SEQUENCE_WORD,
    ZTQ_TOK_DDL_INDEX_WORD,
    ZTQ_TOK_DDL_CONSTRAINT_WORD,
    ZTQ_TOK_DDL_SYNONYM_WORD,
    ZTQ_TOK_DDL_PROCEDURE_WORD,
    ZTQ_TOK_LAST_HISTORY_WORD,
    ZTQ_TOK_HISTORY_NUMBER_WORD,

    /* punctuation and values */
    ZTQ_TOK_AS,
    ZTQ_TOK_OPEN_PAREN,
    ZTQ_TOK_CLOSE_PAREN,
    ZTQ_TOK_DOT,
    ZTQ_TOK_COMMA,
    ZTQ_TOK_BAR,
    ZTQ_TOK_ASSIGN,
    ZTQ_TOK_HOST_VARIABLE,
    ZTQ_TOK_INTEGER,
    ZTQ_TOK_IDENTIFIER,
    /* Kept apart from ZTQ_TOK_IDENTIFIER because the two are stored differently: quoted names keep
       their quotes and case, others go to capitals. */
    ZTQ_TOK_QUOTED_IDENTIFIER,
    ZTQ_TOK_STRING,
    ZTQ_TOK_OTHER,

    /* keywords, in the order of the keyword table */
    ZTQ_TOK_KW_ABORT,
    /* The keywords are in alphabetical order, from ABORT to ZONE, and the keyword table follows
       the same order. A new keyword needs its token here, its row at the same place in the table
       and a higher ZTQ_CMD_KEYWORD_COUNT; doing only some of these puts the three out of step. */
    ZTQ_TOK_KW_ADMIN,
    ZTQ_TOK_KW_ALTER,
    ZTQ_TOK_KW_APPEND,
    ZTQ_TOK_KW_ASYNC,
    ZTQ_TOK_KW_AUTOCOMMIT,
    ZTQ_TOK_KW_AUTOTRACE,
    ZTQ_TOK_KW_BIGINT,
    ZTQ_TOK_KW_BINARY,
    ZTQ_TOK_KW_BOOLEAN,
    ZTQ_TOK_KW_BYTE,
    ZTQ_TOK_KW_CALLSTACK,
    ZTQ_TOK_KW_CHAR,
    ZTQ_TOK_KW_CHARACTER,
    ZTQ_TOK_KW_CHARACTERS,
    ZTQ_TOK_KW_CLOSE,
    ZTQ_TOK_KW_COLOR,
    ZTQ_TOK_KW_COLSIZE,
    ZTQ_TOK_KW_COMMENT,
    ZTQ_TOK_KW_COMMIT,
    ZTQ_TOK_KW_CONSTRAINT,
    ZTQ_TOK_KW_CREATE,
    ZTQ_TOK_KW_DATE,
    ZTQ_TOK_KW_DAY,
    ZTQ_TOK_KW_DDLSIZE,
    ZTQ_TOK_KW_DOUBLE,
    ZTQ_TOK_KW_ECHO,
    ZTQ_TOK_KW_END,
    ZTQ_TOK_KW_ERROR,
    ZTQ_TOK_KW_EXEC,
    ZTQ_TOK_KW_EXPLAIN,
    ZTQ_TOK_KW_FAIL,
    ZTQ_TOK_KW_FLOAT,
    ZTQ_TOK_KW_FORGET,
    ZTQ_TOK_KW_GLOBAL,
    ZTQ_TOK_KW_GRANT,
    ZTQ_TOK_KW_HISTORY,
    ZTQ_TOK_KW_HOST,
    ZTQ_TOK_KW_HOUR,
    ZTQ_TOK_KW_IDENTITY,
    ZTQ_TOK_KW_IMMEDIATE,
    ZTQ_TOK_KW_INDEX,
    ZTQ_TOK_KW_INTEGER,
    ZTQ_TOK_KW_INTERVAL,
    ZTQ_TOK_KW_JOIN,
    ZTQ_TOK_KW_LINESIZE,
    ZTQ_TOK_KW_LOCAL,
    ZTQ_TOK_KW_LONG,
    ZTQ_TOK_KW_MIGRATE,
    ZTQ_TOK_KW_MINUTE,
    ZTQ_TOK_KW_MONTH,
    ZTQ_TOK_KW_MOUNT,
    ZTQ_TOK_KW_MULTIPLE,
    ZTQ_TOK_KW_NATIVE_BIGINT,
    ZTQ_TOK_KW_NATIVE_DOUBLE,
    ZTQ_TOK_KW_NATIVE_INTEGER,
    ZTQ_TOK_KW_NATIVE_REAL,
    ZTQ_TOK_KW_NATIVE_SMALLINT,
    ZTQ_TOK_KW_NOMOUNT,
    ZTQ_TOK_KW_NORMAL,
    ZTQ_TOK_KW_NOWAIT,
    ZTQ_TOK_KW_NULL,
    ZTQ_TOK_KW_NUMBER,
    ZTQ_TOK_KW_NUMERIC,
    ZTQ_TOK_KW_NUMSIZE,
    ZTQ_TOK_KW_OCTETS,
    ZTQ_TOK_KW_OFF,
    ZTQ_TOK_KW_ON,
    ZTQ_TOK_KW_ONEPHASE,
    ZTQ_TOK_KW_ONLY,
    ZTQ_TOK_KW_OPEN,
    ZTQ_TOK_KW_OPERATIONAL,
    ZTQ_TOK_KW_PAGESIZE,
    ZTQ_TOK_KW_PATH,
    ZTQ_TOK_KW_PLAN,
    ZTQ_TOK_KW_PRECISION,
    ZTQ_TOK_KW_PREPARE,
    ZTQ_TOK_KW_PROCEDURE,
    ZTQ_TOK_KW_REAL,
    ZTQ_TOK_KW_RECOVER,
    ZTQ_TOK_KW_REPLACE,
    ZTQ_TOK_KW_RESTART,
    ZTQ_TOK_KW_RESULT,
    ZTQ_TOK_KW_RESUME,
    ZTQ_TOK_KW_ROLLBACK,
    ZTQ_TOK_KW_ROWID,
    ZTQ_TOK_KW_SCHEMA,
    ZTQ_TOK_KW_SECOND,
    ZTQ_TOK_KW_SEQUENCE,
    ZTQ_TOK_KW_SERVEROUTPUT,
    ZTQ_TOK_KW_SMALLINT,
    ZTQ_TOK_KW_SQL,
    ZTQ_TOK_KW_START,
    ZTQ_TOK_KW_SUCCESS,
    ZTQ_TOK_KW_SUPPLEMENTAL,
    ZTQ_TOK_KW_SUSPEND,
    ZTQ_TOK_KW_SYNONYM,
    ZTQ_TOK_KW_SYSDBA,
    ZTQ_TOK_KW_TABLE,
    ZTQ_TOK_KW_TIME,
    ZTQ_TOK_KW_TIMESTAMP,
    ZTQ_TOK_KW_TIMING,
    ZTQ_TOK_KW_TO,
    ZTQ_TOK_KW_TRACEONLY,
    ZTQ_TOK_KW_TRANSACTIONAL,
    ZTQ_TOK_KW_USER,
    ZTQ_TOK_KW_VARBINARY,
    ZTQ_TOK_KW_VARCHAR,
    ZTQ_TOK_KW_VARYING,
    ZTQ_TOK_KW_VERBOSE,
    ZTQ_TOK_KW_VERTICAL,
    ZTQ_TOK_KW_VIEW,
    ZTQ_TOK_KW_WITH,
    ZTQ_TOK_KW_YEAR,
    ZTQ_TOK_KW_ZONE
} ztqCmdToken;

/* One row of the keyword table. */
typedef struct ztqKeyWord
{
    const stlChar * mKeyWord;
    /* The ztqCmdToken value the word stands for, one of the ZTQ_TOK_KW_* entries. */
    stlInt32        mTokenCode;
    stlInt32        mCategory;
} ztqKeyWord;

/* Equals the number of ZTQ_TOK_KW_* tokens, ABORT through ZONE. If it is larger than the list of
   rows, the remaining rows are zero-filled and have a NULL mKeyWord; if it is smaller, the table
   does not compile. */
#define ZTQ_CMD_KEYWORD_COUNT  115

extern const ztqKeyWord ztqCmdKeyWordList[ZTQ_CMD_KEYWORD_COUNT];
extern const stlInt32   ztqCmdKeyWordCount;

/* The value a token carries: a NUL-terminated text in region memory, or NULL. */
typedef stlChar * ztqCmdTokenValue;

/* Declared ahead of its body because the parse context and the scanner point to each other. */
typedef struct ztqCmdScanner ztqCmdScanner;

/* The state of one command's parse. */
typedef struct ztqCmdParseContext
{
    ztqCmdScanner  * mScanner;
    /* Token texts and command trees are allocated here, so they are not freed one by one and are
       gone once the region is released. Anything needed longer has to be copied out. */
    stlRegionMem   * mAllocator;
    stlErrorStack  * mErrorStack;
    /* Builders report failure by setting this and returning NULL. A command with nothing to run
       gives ZTQ_EMPTY_CMD_TREE instead, so a NULL tree is not a normal result. */
    stlInt32         mError;
    stlChar        * mErrorMsg;
    stlChar        * mBuffer;
    stlInt32         mPosition;
    stlInt32         mLength;
    stlInt32         mLineNo;
    stlInt32         mColumn;
    stlInt32         mTokenLength;
    stlInt32         mEndOffset;
    stlInt32         mAssignOffset;
    /* The way the result leaves the grammar: ztqCmdparse returns only an integer, so the finished
       tree is left here for ztqCmdParseIt to hand out through aCmdTree. */
    ztqCmdTree     * mParseTree;
} ztqCmdParseContext;

/* The scanner's own state for one parse. */
struct ztqCmdScanner
{
    /* ztqCmdlex is given only the scanner, so this link is how it reaches the command text, the
       region and the error fields. */
    ztqCmdParseContext * mContext;
    stlInt32             mCurrentLine;
};

/* Returns one ztqCmdToken per call, and 0 at the end of the input. The text of the token goes out
   through aValue, which is NULL for a token that carries none. */
stlInt32 ztqCmdlex( ztqCmdTokenValue * aValue, ztqCmdScanner * aScanner );
/* The result points to a constant row, so it must be neither changed nor freed. */
const ztqKeyWord * ztqCmdScanKeyWordLookup( const stlChar * aWord );

/*
 * Parser
 */
stlStatus ztqCmdParseIt( stlChar        * aCmdStr,
                         stlRegionMem   * aAllocator,
                         ztqCmdTree    ** aCmdTree,
                         stlErrorStack  * aErrorStack );
/* Control runs from ztqCmdParseIt, the entry for callers, into this grammar, which draws its
   tokens from ztqCmdlex and calls the builders below. */
stlInt32  ztqCmdparse( ztqCmdParseContext * aContext, ztqCmdScanner * aScanner );
/* Receives the context along with the scanner, so a syntax error can be recorded with the parse it
   belongs to and no global is needed. */
void      ztqCmderror( ztqCmdParseContext * aContext,
                       ztqCmdScanner      * aScanner,
                       const stlChar      * aMessage );

/*
 * Command-tree builders, one per command shape: each allocates from the
 * context's region and, when that or a number conversion fails or a value
 * is out of range, sets the context's error flag and returns NULL.  A
 * NULL number text stands for 0, a NULL name for an empty one.
 */
ztqCmdTree * ztqMakeCmdExecSqlTree( ztqCmdParseContext * aContext, stlInt32 aSqlStartPos );
ztqCmdTree * ztqMakeCmdPrepareSqlTree( ztqCmdParseContext * aContext, stlInt32 aSqlStartPos );
ztqCmdTree * ztqMakeCmdDynamicSqlTree( ztqCmdParseContext * aContext, const stlChar * aHostVarName );
/* Takes no value, since the SQL was given by an earlier \prepare sql; the command id says
   everything. */
ztqCmdTree * ztqMakeCmdExecPreparedTree( ztqCmdParseContext * aContext );
ztqCmdTree * ztqMakeCmdExecHistoryTree( ztqCmdParseContext * aContext, const stlChar * aNumber );
/* The name is not const, in line with the plain pointer that ztqCmdAssignTree holds; the other
   host variable builders take const text. */
ztqCmdTree * ztqMakeCmdExecAssignTree( ztqCmdParseContext * aContext,
                                       stlChar            * aHostVarName,
                                       stlInt32             aExprStartPos );
ztqCmdTree * ztqMakeCmdSetCallstackTree( ztqCmdParseContext * aContext, stlBool aOn );
ztqCmdTree * ztqMakeCmdSetVerticalTree( ztqCmdParseContext * aContext, stlBool aOn );
ztqCmdTree * ztqMakeCmdSetTimeTree( ztqCmdParseContext * aContext, stlBool aOn );
ztqCmdTree * ztqMakeCmdSetTimingTree( ztqCmdParseContext * aContext, stlBool aOn );
ztqCmdTree * ztqMakeCmdSetVerboseTree( ztqCmdParseContext * aContext, stlBool aOn );
/* The size arrives as the digits of the token. Converting them here means that a number too large
   for its type ends in the context's error flag and not in a wrapped value. */
ztqCmdTree * ztqMakeCmdSetLinesizeTree( ztqCmdParseContext * aContext, const stlChar * aNumber );
ztqCmdTree * ztqMakeCmdSetPagesizeTree( ztqCmdParseContext * aContext, const stlChar * aNumber );
ztqCmdTree * ztqMakeCmdSetColsizeTree( ztqCmdParseContext * aContext, const stlChar * aNumber );
ztqCmdTree * ztqMakeCmdSetNumsizeTree( ztqCmdParseContext * aContext, const stlChar * aNumber );
ztqCmdTree * ztqMakeCmdSetDdlsizeTree( ztqCmdParseContext * aContext, const stlChar * aNumber );
ztqCmdTree * ztqMakeCmdSetAutocommitTree( ztqCmdParseContext * aContext, stlBool aOn );
ztqCmdTree * ztqMakeCmdSetAutotraceTree( ztqCmdParseContext * aContext, stlInt32 aMode );
ztqCmdTree * ztqMakeCmdSetResultTree( ztqCmdParseContext * aContext, stlBool aOn );
ztqCmdTree * ztqMakeCmdSetServerOutputTree( ztqCmdParseContext * aContext, stlBool aOn );
ztqCmdTree * ztqMakeCmdSetHistoryTree( ztqCmdParseContext * aContext, const stlChar * aNumber );
ztqCmdTree * ztqMakeCmdSetColorTree( ztqCmdParseContext * aContext, stlBool aOn );
ztqCmdTree * ztqMakeCmdSetErrorTree( ztqCmdParseContext * aContext, stlBool aOn );
ztqCmdTree * ztqMakeCmdQuitTree( ztqCmdParseContext * aContext );
ztqCmdTree * ztqMakeCmdHelpTree( ztqCmdParseContext * aContext );
ztqCmdTree * ztqMakeCmdPrintTree( ztqCmdParseContext * aContext, const stlChar * aHostVarName );
ztqCmdTree * ztqMakeCmdDescTree( ztqCmdParseContext * aContext, ztqIdentifier * aList );
ztqCmdTree * ztqMakeCmdIdescTree( ztqCmdParseContext * aContext, ztqIdentifier * aList );
ztqCmdTree * ztqMakeCmdDeclareVarTree( ztqCmdParseContext * aContext,
                                       const stlChar      * aHostVarName,
                                       ztqHostVarType     * aType );
ztqCmdTree * ztqMakeCmdImportTree( ztqCmdParseContext * aContext, const stlChar * aFileName );
ztqCmdTree * ztqMakeCmdPrintHistoryTree( ztqCmdParseContext * aContext );
ztqCmdTree * ztqMakeCmdExplainPlanTree( ztqCmdParseContext * aContext, stlInt16 aMode, stlInt32 aSqlStartPos );
ztqCmdTree * ztqMakeCmdAllocStmtTree( ztqCmdParseContext * aContext, const stlChar * aStmtName );
ztqCmdTree * ztqMakeCmdFreeStmtTree( ztqCmdParseContext * aContext, const stlChar * aStmtName );
ztqCmdTree * ztqMakeCmdUseStmtExecSqlTree( ztqCmdParseContext * aContext,
                                           const stlChar      * aStmtName,
                                           stlInt32             aSqlStartPos );
ztqCmdTree * ztqMakeCmdUseStmtPrepareSqlTree( ztqCmdParseContext * aContext,
                                              const stlChar      * aStmtName,
                                              stlInt32             aSqlStartPos );
ztqCmdTree * ztqMakeCmdUseStmtExecPreparedTree( ztqCmdParseContext * aContext, const stlChar * aStmtName );
/* Serves both \startup and \cstartup, so the caller must pass the matching aTarget; the id put
   into the tree is the same for both. */
ztqCmdTree * ztqMakeCmdStartupTree( ztqCmdParseContext * aContext,
                                    stlInt32             aPhase,
                                    stlInt32             aOpenScope,
                                    stlInt32             aTarget );
ztqCmdTree * ztqMakeCmdShutdownTree( ztqCmdParseContext * aContext, stlInt32 aMode, stlInt32 aTarget );
ztqCmdTree * ztqMakeCmdConnectTree( ztqCmdParseContext * aContext,
                                    const stlChar      * aUserName,
                                    const stlChar      * aPassword,
                                    const stlChar      * aNewPassword,
                                    stlInt32             aConnectMode );
ztqCmdTree * ztqMakeCmdXaOpenTree( ztqCmdParseContext * aContext, const stlChar * aInfo, stlInt64 aFlags );
ztqCmdTree * ztqMakeCmdXaCloseTree( ztqCmdParseContext * aContext, const stlChar * aInfo, stlInt64 aFlags );
/* The XID may come from ztqXaXidFromNumber or ztqXaXidFromString; the tree has its own XID member
   to hold it. */
ztqCmdTree * ztqMakeCmdXaStartTree( ztqCmdParseContext * aContext, const XID * aXid, stlInt64 aFlags );
ztqCmdTree * ztqMakeCmdXaEndTree( ztqCmdParseContext * aContext, const XID * aXid, stlInt64 aFlags );
ztqCmdTree * ztqMakeCmdXaCommitTree( ztqCmdParseContext * aContext, const XID * aXid, stlInt64 aFlags );
ztqCmdTree * ztqMakeCmdXaRollbackTree( ztqCmdParseContext * aContext, const XID * aXid, stlInt64 aFlags );
ztqCmdTree * ztqMakeCmdXaPrepareTree( ztqCmdParseContext * aContext, const XID * aXid, stlInt64 aFlags );
ztqCmdTree * ztqMakeCmdXaRecoverTree( ztqCmdParseContext * aContext, const stlChar * aCount, stlInt64 aFlags );
ztqCmdTree * ztqMakeCmdXaForgetTree( ztqCmdParseContext * aContext, const XID * aXid, stlInt64 aFlags );
/* Unlike the other builders, this one is told the command id. It has to be one of the \ddl_ ids,
   51 to 64, because any other would make the dispatcher read the tree as a different struct. aList
   is NULL for cluster and database. */
ztqCmdTree * ztqMakeCmdDDLTree( ztqCmdParseContext * aContext,
                                stlInt32             aCmdType,
                                ztqIdentifier      * aList,
                                stlInt32             aDDLKind );
/* Both values are optional: a NULL file name stays NULL in the tree, and a NULL number becomes 0. */
ztqCmdTree * ztqMakeCmdEditTree( ztqCmdParseContext * aContext, stlChar * aFileName, const stlChar * aNumber );
ztqCmdTree * ztqMakeCmdSpoolTree( ztqCmdParseContext * aContext, stlChar * aFileName, stlInt32 aSpoolMode );
ztqCmdTree * ztqMakeCmdHostTree( ztqCmdParseContext * aContext, stlChar * aCommand );

ztqIdentifier * ztqMakeIdentifier( ztqCmdParseContext * aContext, const stlChar * aText );
/* Joins a further part to a dotted name. Carry on with the returned list, not with the old aList
   pointer. */
ztqIdentifier * ztqAddIdentifier( ztqCmdParseContext * aContext,
                                  ztqIdentifier      * aList,
                                  ztqIdentifier      * aItem );
ztqXaFlagItem * ztqMakeXaFlag( ztqCmdParseContext * aContext, stlInt64 aFlag );
ztqXaFlagItem * ztqAddXaFlag( ztqCmdParseContext * aContext,
                              ztqXaFlagItem      * aList,
                              ztqXaFlagItem      * aItem );
/* The text of the number itself becomes the transaction part, so 12 is kept as the characters 1
   and 2, followed by a qualifier of one zero byte. The limit of 63 digits stays below the 64 bytes
   XA allows for that part. */
XID * ztqXaXidFromNumber( ztqCmdParseContext * aContext, const stlChar * aNumber );
XID * ztqXaXidFromString( ztqCmdParseContext * aContext, const stlChar * aString );

#endif /* _ZTQ_CMD_PARSER_H_ */
