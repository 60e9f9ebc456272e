"""The system's SQL as PostgreSQL is to run it: each statement read once by the
peer's reader (sqltext) and the system's grammar (sqlgrammar), and written again
token by token, each token by the role its tree gives it (sqlgrammar.roles):

- names: a token the grammar reads as a name is written as PostgreSQL's quoted
  name of the system's name (pgnames), so that PostgreSQL's folding never
  merges or splits two names; any other word is a keyword, written as it is;
- literals: an integer is a NUMBER (numeric) where PostgreSQL's int would
  divide or overflow differently, PostgreSQL's integer where it counts or
  places (a row limit, a sort position), the store's integer literal where it
  is compared; an approximate one a DOUBLE; X'..' bytes; DATE, TIME,
  TIMESTAMP and INTERVAL literals read by the system's rules and written in a
  form PostgreSQL reads one way only; a string that PostgreSQL would take for
  one of its special values ('now', 'infinity' ...) is text, which no
  datetime or number takes;
- types: the system's type names in CREATE/ALTER TABLE and CAST as
  PostgreSQL's (pgtypes);
- refusals: what the system's grammar has no rule for (PostgreSQL's operators
  and casts, dollar quotes, its statements and settings, its functions and
  catalogs) is the server's syntax error before PostgreSQL sees anything;
- schemas: each table, view, index and sequence the grammar finds is named with
  the user's schema (pgnames.USER_SCHEMA), DUAL with the store's; every type,
  function and operator by its schema (pg_catalog or the store's), never found
  through the search path alone, but for the functions the store overloads
  beside PostgreSQL's own (functionName);
- markers: '?' written $1..$n in the statement's order, values bound by the
  server;
- each part once: DECODE, and IN but of a column's name or a literal, are one
  simple CASE over their first operand, a NULL search met by the store's NULL
  probe (pglibrary.NULL_PROBE); a NULL's type is told from the tree.
"""
import functools
import re
from decimal import Decimal

from . import dictionary
from . import images as im
from . import numeric
from . import pgnames
from . import pgtypes
from . import sqltext
from . import sqltypes
from . import pglibrary
from . import pgrules
from .pgrules import RULES_SCHEMA, castValue, textRoom, writtenValue

# ------------------------------------------------------------------ keywords

_CATEGORY_0 = '''ABSOLUTE ACCESS ALL ALLOCATE ALTER ANALYZE AND ANY ARE AS ASYMMETRIC AT AUTHORIZATION BEGIN BETWEEN
BOTH BY CALL CASE CHECK CLOSE CLUSTER CLUSTER_GROUP_ID CLUSTER_GROUP_NAME CLUSTER_MEMBER_ID CLUSTER_MEMBER_NAME COLUMN
COMMENT COMMIT CONNECT CONSTRAINT CREATE CROSS CURRENT CURRENT_CATALOG CURRENT_DATE CURRENT_DEFAULT_TRANSFORM_GROUP
CURRENT_PATH CURRENT_ROLE CURRENT_ROW CURRENT_SCHEMA CURRENT_TIME CURRENT_TIMESTAMP CURRENT_TRANSFORM_GROUP_FOR_TYPE
CURRENT_USER DATABASE DEALLOCATE DECLARE DEFAULT DELETE DEREF DESCRIBE DISCONNECT DISTINCT DROP ELSE END ESCAPE EXCEPT
EXEC EXECUTE EXISTS FALSE FETCH FILTER FIRST FOR FOREIGN FREE FROM FULL FUNCTION GET GLOBAL GRANT GROUP HAVING HOLD
IDENTIFIED IF IMMEDIATE IN INDICATOR INNER INOUT INSERT INTERSECT INTO IS JOIN LAST LEADING LEFT LIKE LIMIT LOCAL
LOCALTIME LOCALTIMESTAMP LOCAL_OFFLINE MATCH MEMBER MERGE MINUS NATURAL NEW NEXT NOT NULL OF OFFSET OLD ON OPEN OR
ORDER OUT PREPARE PRIMARY PRIOR PROCEDURE PROFILE REF REFERENCES RELATIVE RELEASE RENAME RETURN RETURNING RETURNS
REVOKE RIGHT ROLLBACK ROW ROWID ROWNUM ROWS ROW_NUMBER SAVEPOINT SELECT SESSION_USER SET SHARDING_HANDLE SOME SQL
SQLEXCEPTION SQLSTATE SQLWARNING START SYMMETRIC SYNONYM SYSDATE SYSTEM SYSTEM_USER SYSTIME SYSTIMESTAMP TABLE THEN TO
TRAILING TRIGGER TRUE TRUNCATE UNION UNIQUE UNKNOWN UPDATE USER USING VALUES VIEW WHEN WHENEVER WHERE WINDOW WITH
WITHOUT'''
_CATEGORY_1 = 'CONTINUE CURSOR ELSIF EXCEPTION EXCEPTION_INIT EXIT GOTO LOOP TYPE WHILE'
# the system's functions and type names
_CATEGORY_2 = '''ABS ACOS ADDDATE ADDITION ADDTIME ADD_MONTHS ASCII ASIN ATAN ATAN2 AVG BIGINT BINARY BITAND BITNOT
BITOR BITXOR BIT_LENGTH BOOLEAN BYTE_LENGTH CASE2 CAST CBRT CEIL CEILING CHAR CHARACTER CHARACTER_LENGTH CHAR_LENGTH
CHR CLOCK_DATE CLOCK_LOCALTIME CLOCK_LOCALTIMESTAMP CLOCK_TIME CLOCK_TIMESTAMP COALESCE CONCAT CONCATENATE COS COT
COUNT CURRVAL DATE DATEADD DATEDIFF DATE_ADD DATE_PART DEC DECIMAL DECODE DECRYPT_STR DEGREES DETERMINISTIC DIGEST
DIVISION DOUBLE DUMP ENCRYPT_STR EXP EXPORT EXTRACT FACTORIAL FLOAT FLOAT4 FLOAT8 FLOOR FROM_BASE64 FROM_UNIXTIME
GREATEST HASH32 HEX IMPORT INITCAP INSTR INT INT2 INT4 INT8 INTEGER INTERVAL LAST_DAY LAST_IDENTITY_VALUE LEAST LENGTH
LENGTHB LN LOCAL_GROUP_ID LOCAL_GROUP_NAME LOCAL_MEMBER_ID LOCAL_MEMBER_NAME LOG LOGON_USER LOWER LPAD LTRIM MAX MIN
MOD MULTIPLICATION NATIVE_BIGINT NATIVE_DOUBLE NATIVE_INTEGER NATIVE_REAL NCHAR NEGATIVE NEXTVAL NEXT_DAY NO NULLIF
NUMBER NUMERIC NVL NVL2 OCTET_LENGTH OVERLAY PHYSICAL_LENGTH PI POSITION POSITIVE POWER RADIANS RANDOM REAL REPEAT
REPLACE ROUND ROWID_GRID_BLOCK_ID ROWID_GRID_BLOCK_SEQ ROWID_MEMBER_ID ROWID_OBJECT_ID ROWID_PAGE_ID ROWID_ROW_NUMBER
ROWID_SHARD_ID ROWID_TABLESPACE_ID ROW_DATE ROW_LOCALTIME ROW_LOCALTIMESTAMP ROW_TIME ROW_TIMESTAMP RPAD RTRIM SCROLL
SESSION_ID SESSION_SERIAL SHARD_GROUP_ID SHARD_ID SHIFT_LEFT SHIFT_RIGHT SIGN SIN SMALLINT SPLIT_PART SQRT STATEMENT
STATEMENT_DATE STATEMENT_LOCALTIME STATEMENT_LOCALTIMESTAMP STATEMENT_TIME STATEMENT_TIMESTAMP STATEMENT_VIEW_SCN
STATEMENT_VIEW_SCN_DCN STATEMENT_VIEW_SCN_GCN STATEMENT_VIEW_SCN_LCN SUBSTR SUBSTRB SUBSTRING SUBTRACTION SUM
SYS_EXTRACT_UTC TAN TIME TIMESTAMP TO_BASE64 TO_CHAR TO_DATE TO_NATIVE_DOUBLE TO_NATIVE_REAL TO_NUMBER TO_TIME
TO_TIMESTAMP TO_TIMESTAMP_TZ TO_TIMESTAMP_WITH_TIME_ZONE TO_TIME_TZ TO_TIME_WITH_TIME_ZONE TRANSACTION_DATE
TRANSACTION_LOCALTIME TRANSACTION_LOCALTIMESTAMP TRANSACTION_TIME TRANSACTION_TIMESTAMP TRANSLATE TRIM TRUNC UNHEX
UPPER USER_ID VARBINARY VARCHAR VARCHAR2 VERSION WIDTH_BUCKET'''
_CATEGORY_3 = '''A ACTION ADA ADD ADMIN ADMINISTRATION AFTER ALWAYS ARRAY ARRAY_AGG ASC ASSERTION ATOMIC ATTRIBUTE
ATTRIBUTES AUTOMATICALLY B BEFORE BEGIN_FRAME BEGIN_PARTITION BERNOULLI BLOB BREADTH C CALLED CARDINALITY CASCADE
CASCADED CATALOG CATALOG_NAME CHAIN CHARACTERISTICS CHARACTERS CHARACTER_SET_CATALOG CHARACTER_SET_NAME
CHARACTER_SET_SCHEMA CHECKPOINT CLASS_ORIGIN CLOB COBOL COLLATE COLLATION COLLATION_CATALOG COLLATION_NAME
COLLATION_SCHEMA COLLECT COLUMN_NAME COMMAND_FUNCTION COMMAND_FUNCTION_CODE COMMITTED CONDITION CONDITION_NUMBER
CONNECTION CONNECTION_NAME CONSTRAINTS CONSTRAINT_CATALOG CONSTRAINT_NAME CONSTRAINT_SCHEMA CONSTRUCTOR CONTAINS
CONTROL CONVERT CORR CORRESPONDING COVAR_POP COVAR_SAMP CUBE CUME_DIST CURSOR_NAME CYCLE D DATA DATETIME_INTERVAL_CODE
DATETIME_INTERVAL_PRECISION DAY DAYS DEFAULTS DEFERRABLE DEFERRED DEFINED DEFINER DEGREE DENSE_RANK DEPTH DERIVED DESC
DESCRIPTOR DIAGNOSTICS DISPATCH DOMAIN DYNAMIC DYNAMIC_FUNCTION DYNAMIC_FUNCTION_CODE EACH ELEMENT END_FRAME
END_PARTITION ENFORCED EQUALS EVERY EXCLUDE EXCLUDING EXPRESSION EXTERNAL FILE FILES FINAL FIRST_VALUE FLAG FOLLOWING
FOREVER FORTRAN FRAME_ROW FUSION G GENERAL GENERATED GO GRANTED GROUPING GROUPS HIERARCHY HOUR HOURS IDENTITY IGNORE
IMAGE IMPLEMENTATION INCLUDING INCREMENT INITIALLY INPUT INSENSITIVE INSTANCE INSTANTIABLE INSTEAD INTERSECTION INVOKER
ISOLATION K KEEP KEY KEY_MEMBER KEY_TYPE LAG LANGUAGE LARGE LAST_VALUE LATERAL LEAD LEVEL LIKE_REGEX LIST LOCATOR LSN
M MAP MATCHED MAXVALUE MAX_CARDINALITY MESSAGE_LENGTH MESSAGE_OCTET_LENGTH MESSAGE_TEXT METHOD MINUTE MINUTES MINVALUE
MODIFIES MODULE MONTH MORE MULTISET MUMPS NAME NAMES NATIONAL NATIVE_SMALLINT NCLOB NESTING NONE NORMALIZE NORMALIZED
NTH_VALUE NTILE NULLABLE NULLS OBJECT OBSOLETE OCCURRENCES_REGEX OCTETS OJ ONLY OPTION OPTIONS ORDINALITY OTHERS OUTER
OUTPUT OVER OVERLAPS OVERRIDING P PAD PARAMETER PARAMETER_MODE PARAMETER_NAME PARAMETER_ORDINAL_POSITION
PARAMETER_SPECIFIC_CATALOG PARAMETER_SPECIFIC_NAME PARAMETER_SPECIFIC_SCHEMA PARTIAL PARTITION PASCAL PATH
PERCENTILE_CONT PERCENTILE_DISC PERCENT_RANK PLACING PLI POSITION_REGEX PRAGMA PRECEDING PRECISION PRESERVE PRIVILEGES
PUBLIC QUERY RAISE RANGE RANK READS RECURSIVE REFERENCING REGR_AVGX REGR_AVGY REGR_COUNT REGR_INTERCEPT REGR_R2
REGR_SLOPE REGR_SXX REGR_SXY REGR_SYY REPEATABLE RESPECT RESTART RESTORE RESTRICT RETURNED_CARDINALITY RETURNED_LENGTH
RETURNED_OCTET_LENGTH RETURNED_SQLSTATE ROLE ROLLUP ROUTINE ROUTINE_CATALOG ROUTINE_NAME ROUTINE_SCHEMA ROW_COUNT SCALE
SCHEMA SCHEMA_NAME SCN SCOPE SCOPE_CATALOG SCOPE_NAME SCOPE_SCHEMA SEARCH SECOND SECONDS SECTION SECURITY SELF
SENSITIVE SEQUENCE SERIALIZABLE SERVER_NAME SESSION SETS SIMILAR SIMPLE SIZE SOURCE SPACE SPECIFIC SPECIFICTYPE
SPECIFIC_NAME STATE STATIC STDDEV_POP STDDEV_SAMP STRUCTURE STYLE SUBCLASS_ORIGIN SUBMULTISET SUBSTRING_REGEX
SUGGESTION SYS_REFCURSOR T TABLESAMPLE TABLE_NAME TEMPFILE TEMPORARY TIES TIMEZONE_HOUR TIMEZONE_MINUTE
TOP_LEVEL_COUNT TRANSACTION TRANSACTIONS_COMMITTED TRANSACTIONS_ROLLED_BACK TRANSACTION_ACTIVE TRANSFORM TRANSFORMS
TRANSLATE_REGEX TRANSLATION TREAT TRIGGER_CATALOG TRIGGER_NAME TRIGGER_SCHEMA TRIM_ARRAY TS UESCAPE UNBOUNDED
UNCOMMITTED UNDER UNDO UNNAMED USAGE USER_DEFINED_TYPE_CATALOG USER_DEFINED_TYPE_CODE USER_DEFINED_TYPE_NAME
USER_DEFINED_TYPE_SCHEMA VALUE_OF VARYING VAR_POP VAR_SAMP VERSIONING VERSIONS WITHIN WORK WRITE YEAR YEARS ZONE'''
_CATEGORY_4 = '''ABORT ACCOUNT AGER AGING ANTI ARCHIVELOG ASENSITIVE ASSERT AUTHID AUTOEXTEND BACKUP BREAKPOINT BYTE
CACHE CANCEL CHANGE CLEANUP CLEAR CLONED COLUMNAR COLUMNS COMPILE COMPUTE CONTENTS CONTROLFILE CORRUPTION CUMULATIVE
DATAFILE DATAFILES DAYOFYEAR DIFFERENTIAL DISABLE DISCONNECTED DISK DISMOUNT ENABLE ESTIMATE EVENTS EXCLUSIVE EXPIRE
EXTSIZE FAILED_LOGIN_ATTEMPTS FAILOVER FIXED FLUSH FLUSHING FORCE FOUND HASH HASH_AJ HASH_ISJ HASH_SJ HISTORY HOST
INACTIVE INCOMPLETE INCREASE INCREMENTAL INDEX INDEXED INDEXES INDEX_ASC INDEX_COMBINE INDEX_DESC INITIAL INITRANS
INSTANT INTEGRITY IN_DOUBT IN_KEY_RANGE IRRECOVERABLE ISOPEN KEEP_JOINED_TABLE KEYSET KILL LESS LOCATION LOCK LOCKED
LOGFILE LOGGING LOGS LONG LOOPBACK MAXSIZE MAXTRANS MEMBERS MEMORY MERGE_AJ MERGE_SJ MICROSECOND MILLISECOND MINSIZE
MODE MOUNT MOVE NFC NFD NFKC NFKD NL_AJ NL_ISJ NL_SJ NOARCHIVELOG NOCACHE NOCYCLE NOLOGGING NOMAXVALUE NOMINVALUE
NOPARALLEL NORESETLOGS NORMAL NOTFOUND NOVALIDATE NOWAIT NO_INDEX NO_MERGE NO_PUSH_PRED NO_PUSH_SUBQ
NO_QUERY_TRANSFORMATION NO_TRANSITIVE_CLOSURE NO_UNNEST NO_USE_HASH NO_USE_INL NO_USE_MERGE NO_USE_NL OFF OFFLINE
ONLINE OPERATIONAL ORDERED ORDERING PAGE PARALLEL PASSWORD PASSWORD_GRACE_TIME PASSWORD_LIFE_TIME PASSWORD_LOCK_TIME
PASSWORD_REUSE_MAX PASSWORD_REUSE_TIME PASSWORD_VERIFY_FUNCTION PCTFREE PCTUSED PERCENT PLAN PORT POST_TRANSACTION
PUSH_PRED PUSH_SUBQ QUARTER READ REBALANCE RECORD RECOVER RECOVERY REGISTER RESET RESETLOGS RESULT REUSE ROWCOUNT
ROWTYPE SAMPLE SECONDARY SEGMENT SEMI SHARD SHARDING SHARE SKIP SLEEP SPFILE SPLIT SQLCODE SQLERRM STATISTICS STOP
STORAGE SUPPLEMENTAL SWITCH TABLESPACE TEST THAN TRANSACTIONAL TRANSITIVE_CLOSURE UNLIMITED UNLOCK UNNEST UNSET UNTIL
UNUSED USE_DISTINCT_HASH USE_GROUP_HASH USE_HASH USE_INL USE_MERGE USE_NL VALIDATE VALUE WAIT WAKEUP WEEK WEEKDAY
WIDE YES'''
KEYWORDS = frozenset(' '.join((_CATEGORY_0, _CATEGORY_1, _CATEGORY_2, _CATEGORY_3, _CATEGORY_4)).split())
FUNCTIONS = frozenset(_CATEGORY_2.split())

# Keywords the system reads one way and PostgreSQL another, written as PostgreSQL's
_SPELLED = {'MINUS': 'except', 'SYSDATE': 'vel_rules.module_date(localtimestamp(0))', 'SYSTIMESTAMP': 'current_timestamp',
            'SYSTIME': 'current_time', 'NOMAXVALUE': 'no maxvalue', 'NOMINVALUE': 'no minvalue',
            'NOCYCLE': 'no cycle', 'NOCACHE': 'cache 1'}
# forms the system's grammar has and the product does not serve
_NOT_SUPPORTED = {'CURRENT_ROLE', 'SYSTEM_USER', 'CURRENT_PATH', 'COLLATE', 'CORRESPONDING', 'NCHAR', 'NATIONAL',
                  'ROWNUM', 'RETURNING', 'CONNECT', 'PRIOR'}
# operators of two characters the system's scanner reads as one token
_PAIRS = {'<>', '!=', '<=', '>=', '||'}
# the bytes of PostgreSQL's names (NAMEDATALEN - 1)
_LONGEST_NAME = 63
# single characters of code PostgreSQL reads as the system does
_PUNCTUATION = set('(),.*+-/<>=')
# type words a type may be spelled with (sqltext.TYPES), and the words of its qualifiers
_TYPE_WORDS = frozenset(w for k in sqltext.TYPES for w in k.split()) | {
    'WITH', 'WITHOUT', 'TIME', 'ZONE', 'TO', 'YEAR', 'MONTH', 'DAY', 'HOUR', 'MINUTE', 'SECOND', 'PRECISION'}

# Every name PostgreSQL is given is found by its schema, never by the search path alone: the system's functions
# the store defines (in RULES_SCHEMA) by that schema, PostgreSQL's by pg_catalog; those the store defines beside
# PostgreSQL's own of the same name are overloads PostgreSQL picks among by the argument types, so they go
# unqualified to the search path (RULES_SCHEMA, pg_catalog, neither writable by the store's role).
# TO_TIMESTAMP is the store's alone: PostgreSQL's own reads a number of seconds (to_timestamp(0)).
_STORE_FUNCTIONS = frozenset(('ADD_MONTHS', 'HEX', 'INSTR', 'NVL', 'NVL2', 'TO_TIMESTAMP'))
_SHARED_FUNCTIONS = frozenset(('AVG', 'MAX', 'MIN', 'SUM', 'TO_CHAR', 'TO_NUMBER'))
# the store's functions of another name than the system's
_RENAMED_FUNCTIONS = {'TO_DATE': 'date_read'}
# SQL's own forms PostgreSQL reads as keywords, no function of a schema
_KEYWORD_CALLS = frozenset(('COALESCE', 'NULLIF', 'GREATEST', 'LEAST'))
# The names the writer makes, where no user's name can be (pgnames.privateName): a value taken once and its
# column (_once), the rows of INSERT ... SELECT converted after the query and their columns, a WITH query of
# the user's (its number in the statement) and a table's name or alias as the statement's query knows it
_ONCE = pgnames.privateName('vel', 'once')
_ONCE_VALUE = pgnames.privateName('vel', 'value')
_ROWS = pgnames.privateName('vel', 'rows')
_TEXTS = pgnames.privateName('vel', 'texts')


def _column(aPlace):
    return pgnames.privateName('vel', 'c%d' % (aPlace + 1))


# the kind of name rangeName gives (pgnames.privateName)
RANGE_KIND = 'r'


def withName(aNumber):
    return pgnames.privateName('w', str(aNumber))


def rangeName(aSystemName):
    """The name a table, view, WITH query or derived table goes by in a query, for the system's name
    (alias or table) it is known by: none a column can be, so that a column's name never stands for a row."""
    return pgnames.privateName(RANGE_KIND, pgnames.pgName(aSystemName))


# the store's own schemas, which hold no name of the user's
_STORE_SCHEMAS = frozenset((RULES_SCHEMA, pgnames.USER_SCHEMA, 'vel_dictionary'))
# a sequence's next and current value: sequence.NEXTVAL or NEXTVAL(sequence), never PostgreSQL's of a text
# naming any relation
_SEQUENCE_CALLS = frozenset(('NEXTVAL', 'CURRVAL'))
# DATE_PART's fields, its first argument a literal naming one (PostgreSQL's reads 'julian', 'epoch' ...)
_DATE_PART_FIELDS = frozenset(('YEAR', 'MONTH', 'DAY', 'HOUR', 'MINUTE', 'SECOND'))
# PostgreSQL's types the store's type texts name by words PostgreSQL does not reserve
_PG_TYPES = frozenset(('int2', 'int4', 'int8', 'float4', 'float8', 'text', 'bytea', 'bpchar', 'varchar', 'timetz',
                       'timestamptz', 'bool', 'date'))


def functionName(aWord):
    """The name PostgreSQL is to call the system's function aWord (its word in capitals) by."""
    sLower = aWord.lower()
    if aWord in _KEYWORD_CALLS or aWord in _SHARED_FUNCTIONS:
        return sLower
    if aWord in _STORE_FUNCTIONS:
        return '%s.%s' % (RULES_SCHEMA, sLower)
    if aWord in _RENAMED_FUNCTIONS:
        return '%s.%s' % (RULES_SCHEMA, _RENAMED_FUNCTIONS[aWord])
    if aWord in pgrules.TEXT_FUNCTIONS:
        return pgrules.textFunction(aWord)      # a value of any type made text first
    return 'pg_catalog.' + sLower


def qualifiedType(aType):
    """A type's text as pgtypes gives it, named by its schema: the store's domains by RULES_SCHEMA,
    PostgreSQL's types by pg_catalog; a type PostgreSQL names by its keywords (numeric, char(n), boolean,
    time, timestamp, interval) is its own already."""
    if pgtypes.moduleTypeName(aType) is not None:
        # the module's type, named with its schema
        return aType if aType.startswith(pgtypes.MODULE_SCHEMA + '.') else '%s.%s' % (pgtypes.MODULE_SCHEMA, aType)
    sMatch = _TYPE_HEAD_RE.match(aType)
    sWord = sMatch.group(0) if sMatch else ''
    if sWord.startswith('vel_'):
        return '%s.%s' % (RULES_SCHEMA, aType)
    if sWord in _PG_TYPES:
        return 'pg_catalog.' + aType
    return aType


_TYPE_HEAD_RE = re.compile('[a-z_0-9]+')
# the widest leading precision of an interval
_WIDEST_LEADING = 6
# the module's interval types
_INTERVAL_TYPES = ('INTERVAL YEAR TO MONTH', 'INTERVAL DAY TO SECOND')


def _comparedInterval(aType):
    """The module's interval a character value compared with a column of the interval aType (PostgreSQL's text
    of it) is read as: the column's qualifier at the widest leading and fractional precisions (the default
    attributes the library's comparison converts the text operand to, under the interval's own qualifier)."""
    sMatch = re.search(r"\('([A-Z ]+)'", aType)
    if sMatch is None:
        return None
    sFields = sMatch.group(1).split(' TO ')
    return pgtypes.intervalType(sFields[0], sFields[-1], _WIDEST_LEADING, 6)


def _intervalOperand(aType):
    """The marker (a %s for it) compared with an interval column, whose text is read as the interval aType
    (_comparedInterval's) by the store's interval operand."""
    sFields = re.search(r"\('([A-Z ]+)'", aType).group(1).split(' TO ')
    sKey = 'iym' if pgtypes.moduleTypeName(aType) == 'INTERVAL YEAR TO MONTH' else 'ids'
    return '%s.%s_operand(%%s, %d)' % (RULES_SCHEMA, sKey,
                                       pgtypes.intervalTypmod(sFields[0], sFields[-1], _WIDEST_LEADING, 6))


def _storeType(aDomain):
    return '%s.%s' % (RULES_SCHEMA, aDomain)
_TYPE_UNITS = {'CHARACTERS', 'CHARACTER', 'CHAR', 'OCTETS', 'OCTET', 'BYTES', 'BYTE'}


def _comparedInteger(aText):
    """An integer literal compared: the store's integer literal where bigint holds it (a NUMBER against a
    DOUBLE or REAL, PostgreSQL's bigint against anything else), else PostgreSQL's numeric."""
    if int(aText) < 2 ** 63:
        return 'CAST(%s AS %s)' % (aText, _storeType(pgtypes.INTEGER_LITERAL_DOMAIN))
    return aText


# PostgreSQL's names of its integer types, as a table's columns give them
_INTEGER_TYPES = frozenset(('smallint', 'integer', 'bigint'))


def integralText(aText):
    """The integer a number's text (an exact literal, or a character value as the system reads a number's) is
    when it is one bigint holds, as text; else None."""
    try:
        sValue = Decimal(aText.strip(_BLANKS))
    except ArithmeticError:
        return None
    if not sValue.is_finite() or sValue != sValue.to_integral_value() or abs(sValue) >= 2 ** 63:
        return None
    return str(int(sValue))


_integral = integralText


def _literalText(aText):
    """A number literal's text as the system reads it: one with an exponent a DOUBLE (12007 beyond its range),
    any other a NUMBER (12060 beyond its range, 0 below it, 38 significant digits), written again where the
    NUMBER is not the literal's own value; the text written stays of the literal's kind (a point for a point)."""
    if 'e' in aText or 'E' in aText:
        sqltypes.outValue(im.NATIVE_DOUBLE, aText)
        return aText
    sValue = numeric.round38(numeric.parseText(aText))
    if sValue == Decimal(aText):
        return aText
    sPlain = numeric.plainText(sValue)
    return sPlain + '.0' if '.' in aText and '.' not in sPlain else sPlain


# the longest written part copied once per item of its form (an IN's left operand, a typed NULL): a part
# copied as often as the statement has items is bounded, so that the text stays linear in the statement
_SMALL_PART = 96


class Refused(Exception):
    """A statement the store refuses: (SQLSTATE, message, detail) as the server gives them."""

    def __init__(self, aMessage, aDetail='', aState='42000'):
        super().__init__(aMessage)
        self.mMessage = aMessage
        self.mDetail = aDetail
        self.mState = aState


def syntaxError(aToken, aText):
    """The server's syntax error near a token (None: at the end)."""
    return _syntax(aToken, aText)


def _syntax(aToken, aText):
    sLine = aText.count('\n', 0, aToken.mStart) + 1 if aToken is not None else 1
    return Refused('syntax error', 'near "%s", line %d' % (aToken.mText[:40] if aToken else '', sLine))


class Token:
    __slots__ = ('mKind', 'mText', 'mUpper', 'mStart', 'mEnd', 'mSpaceBefore')

    def __init__(self, aKind, aText, aStart, aEnd, aSpaceBefore):
        self.mKind = aKind
        self.mText = aText
        self.mUpper = sqltext.asciiUpper(aText) if aKind == 'word' else aText
        self.mStart = aStart
        self.mEnd = aEnd
        self.mSpaceBefore = aSpaceBefore


def tokens(aSql):
    """The code's tokens of a statement (blanks, comments and optimizer hints left out), two-character
    operators joined; a quote or comment that opens nothing complete is the server's syntax error."""
    sOut = []
    sSpace = False
    for sKind, sStart, sEnd in sqltext.read(aSql).spans():
        if sKind in ('space', 'comment', 'hint'):
            sSpace = True
            continue
        sText = aSql[sStart:sEnd]
        if sOut and sKind == 'other' and not sSpace and sOut[-1].mKind == 'other' and \
                sOut[-1].mText + sText in _PAIRS:
            sOut[-1].mText += sText
            sOut[-1].mUpper = sOut[-1].mText
            sOut[-1].mEnd = sEnd
            continue
        sOut.append(Token(sKind, sText, sStart, sEnd, sSpace))
        sSpace = False
    return sOut


def quotedName(aText):
    """The name a quoted name's token stands for: its text between the quotes.  A quoted name has no
    escape: "a""b" is the two names A and B, as velsql's scanner reads it."""
    return aText[1:-1]


def refuseUnclosedHint(aSql):
    """The server's syntax error for a statement (as the user wrote it) that ends inside an optimizer hint:
    the server reads a hint's words up to its "*/", so one that never closes ends no statement."""
    sHint = sqltext.read(aSql).unclosedHint()
    if sHint is not None:
        raise Refused('syntax error', 'near "/*+", line %d' % (aSql.count('\n', 0, sHint) + 1))


def firstWord(aSql):
    """The statement's first token in capitals as the reader reads it: a word, else '' (a literal or a
    quoted name opens no statement)."""
    for sKind, sStart, sEnd in sqltext.read(aSql).spans():
        if sKind in ('space', 'comment', 'hint'):
            continue
        return sqltext.asciiUpper(aSql[sStart:sEnd]) if sKind == 'word' else ''
    return ''


def words(aSql, aCount=3):
    """The first tokens of the statement, a word in capitals, others as written."""
    return [t.mUpper for t in tokens(aSql)[:aCount]]


class Translation:
    """A statement as PostgreSQL runs it."""

    def __init__(self):
        self.mText = ''
        self.mMarks = 0               # '?' markers, written as $1..$n
        self.mParams = []             # the marker (0 the first) each $k takes, k - 1 its index
        self.mInto = []               # SELECT ... INTO: the markers (0 the first) of INTO, the output parameters
                                      # the first row's values go to (no marker of theirs is written)
        self.mComparedMarks = set()   # the k of each $k compared with a value
        self.mIntegerMarks = set()    # and of each compared with integer columns alone
        self.mVerb = ''               # the first word
        self.mNames = None            # the result names of a query's select list, or None
        self.mCreated = None          # the table CREATE TABLE makes, or ALTER TABLE adds a column to or gives
                                      # one a new type, as PostgreSQL's quoted name
        self.mLocks = False           # a query that locks its rows (FOR UPDATE)
        self.mReplaced = None         # CREATE OR REPLACE VIEW as a DROP and a CREATE of the view
        self.mDropped = None          # the table DROP TABLE drops, as PostgreSQL's quoted name (qualified)
        self.mCastTypes = {}          # a query's column that is one CAST: position -> PostgreSQL's type text
        self.mView = None             # the view CREATE [OR REPLACE] VIEW makes, as PostgreSQL's quoted name
        self.mCascade = None          # DROP ... CASCADE: (what is dropped: 'table', 'view', 'index', 'sequence',
                                      # 'column' or 'constraint'; the relation, PostgreSQL's qualified name; the
                                      # column's or constraint's name as PostgreSQL keeps it, or None)
        self.mColumnDrops = None      # ALTER TABLE's DROP COLUMN: (the table, PostgreSQL's qualified name; the
                                      # columns' names as PostgreSQL keeps them)


# functions whose first argument is a character value, which the system makes of any other value by its rendering
_OF_TEXT = ('SUBSTR', 'LPAD', 'RPAD', 'REPLACE', 'TRANSLATE', 'LTRIM', 'RTRIM', 'INSTR', 'REPEAT', 'SPLIT_PART')


class _Writer:
    def __init__(self, aSql, aUser, aCatalog, aConstraints=None):
        self.mSql = aSql
        self.mUser = aUser
        self.mCatalog = aCatalog      # PostgreSQL's own relation names (pg_catalog's), refused as names
        self.mConstraints = aConstraints
        self.mTokens = tokens(aSql)
        self.mOut = []
        self.mColumns = None          # a table's columns and their types (translate's aColumns)
        self.mWidth = None            # the count of the columns of PostgreSQL's query (translate's aWidth)
        self.mTableColumns = {}       # those asked for already: table -> {column: type}
        self.mTypesAt = {}            # token index where a type is spelled -> PostgreSQL's type text
        self.mResult = Translation()
        self.mTree = None             # the statement as the system's grammar reads it (sqlgrammar)
        self.mRoles = None            # what each token is, read from the tree (sqlgrammar.roles)
        self.mSchemaBefore = {}       # token index -> the schema written before the table name it starts
        self.mSchemaAt = {}           # token index of a name's schema part -> PostgreSQL's schema
        self.mAliasAfter = {}         # token index -> the alias of a table its name ends at (rangeName)
        self.mIntoMarks = set()       # the markers of SELECT ... INTO
        self.mMarksRead = 0           # the markers written so far, those of INTO among them
        self.mCopiesAt = set()        # the last tokens of the forms whose written text holds a copy of a part
        self.mTypeOf = None           # PostgreSQL's type of an expression of typed NULLs (translate's aTypeOf)
        self.mCombined = None         # the library's combination of two types (translate's aCombined)
        self.mExprTypes = {}          # (first, last) -> the expression's type as _exprType gives it
        self.mDeriving = set()        # the queries in a FROM whose expressions' types are being told
        self.mMadeAt = {}             # the operands made text (_madeText)

    # ------------------------------------------------------------ reading

    def tok(self, i):
        return self.mTokens[i] if 0 <= i < len(self.mTokens) else None

    def up(self, i):
        t = self.tok(i)
        return t.mUpper if t is not None and t.mKind == 'word' else (t.mText if t is not None else None)

    def refuse(self, i):
        raise _syntax(self.tok(i), self.mSql)

    def notSupported(self, i):
        t = self.tok(i)
        raise Refused('not supported query', 'near "%s"' % (t.mText if t else ''), 'HY000')

    # ------------------------------------------------------------ writing

    def name(self, aName, i):
        """A name of the system as PostgreSQL's quoted name; PostgreSQL's own schemas and catalog
        relations are no names of the store."""
        if '\x00' in aName:
            self.refuse(i)
        sPg = pgnames.pgName(aName)
        if len(sPg.encode('utf-8')) > _LONGEST_NAME:
            # PostgreSQL would cut it, and two long names could become one
            raise Refused('the name is longer than the store keeps (%d bytes): %s' % (_LONGEST_NAME, aName[:40]))
        if sPg in self.mCatalog or sPg in ('pg_catalog', 'pg_toast', 'information_schema') or \
                sPg.startswith(('pg_temp', 'pg_toast')):
            raise Refused('table or view does not exist: %s' % aName, '', '42S02')
        return pgnames.pgQuoted(aName)

    def typeAt(self, i, aEnd):
        """PostgreSQL's type text of the type the grammar read from token i to before aEnd (its text as
        pgtypes gives it, unqualified)."""
        j = i
        sParts = []
        while j < aEnd:
            t = self.mTokens[j]
            if t.mKind == 'word' and t.mUpper in _TYPE_WORDS:
                sParts.append(t.mUpper)
                j += 1
                continue
            if t.mText == '(' and sParts:
                k = j + 1
                sArgs = []
                while k < aEnd and self.mTokens[k].mText != ')':
                    u = self.mTokens[k]
                    if u.mKind == 'num' and u.mText.isdigit() or u.mText in (',', '-', '+') or \
                            u.mKind == 'word' and u.mUpper in _TYPE_UNITS:
                        sArgs.append(u.mUpper)
                        k += 1
                        continue
                    self.refuse(k)
                if k >= aEnd:
                    self.refuse(j)
                sParts.append('(' + ' '.join(sArgs) + ')')
                j = k + 1
                continue
            break
        if j != aEnd or not sParts:
            self.refuse(j)            # a word no type of the system is spelled with
        sDeclared = sqltext.declaredType(' '.join(sParts))
        if sDeclared is None:
            self.refuse(i)
        try:
            sText = pgtypes.pgType(sDeclared)
        except pgtypes.TypeError_ as sErr:
            raise Refused(str(sErr), '', '42000') from sErr
        self.mTypesAt[i] = sText
        return sText

    def _intervalQualifier(self, i, aEnd):
        """The qualifier of the INTERVAL literal from token i to before aEnd, as the system's reader of types
        reads it over the tokens the grammar took (sqltypes.intervalQualifier)."""
        s = self.tok(i + 1)
        sQual = self.mSql[s.mEnd:self.mTokens[aEnd - 1].mEnd]
        sMatch = sqltypes.QUALIFIER_RE.match(sQual.lstrip())
        if sMatch is None or sQual.lstrip()[sMatch.end():].strip():
            self.refuse(i + 1)
        sQualifier = sqltypes.intervalQualifier(sMatch)
        if sQualifier is None:
            self.refuse(i + 1)
        return sQualifier

    def literal(self, i, aEnd):
        """The text of the DATE/TIME/TIMESTAMP/INTERVAL literal the grammar read from token i to before
        aEnd."""
        sUp = self.up(i)
        j = i + 1
        sZone = None
        if sUp in ('TIME', 'TIMESTAMP') and self.up(j) in ('WITH', 'WITHOUT'):
            sZone = self.up(j) == 'WITH'
            j += 3
        s = self.tok(j)
        sValue = s.mText[1:-1].replace("''", "'")
        if sUp == 'INTERVAL':
            # read by the module's interval of the literal's qualifier, through text: PostgreSQL's untyped
            # literal would reach its input without the qualifier
            sFirst, sLast, sLead, sFrac = self._intervalQualifier(i, aEnd)
            sLead = min(sqltypes.intervalLeading(sValue, sLead), _WIDEST_LEADING) if sLead is None else sLead
            return "CAST(CAST(%s AS pg_catalog.text) AS %s)" % (
                quotedString(sValue), pgtypes.intervalType(sFirst, sLast, sLead, sFrac))
        sType, sCanon = sqltypes.readDatetimeLiteral({'DATE': im.DATE, 'TIME': im.TIME,
                                                      'TIMESTAMP': im.TIMESTAMP}[sUp], sValue)
        if sZone is False and sType in (im.TIME_TZ, im.TIMESTAMP_TZ):
            raise sqltypes.dataError(12013 if sUp != 'TIME' else 12015)
        if sZone or sType in (im.TIME_TZ, im.TIMESTAMP_TZ):
            # the module's WITH TIME ZONE types, in their default model (no offset: the session's, +00:00)
            sTime = sType in (im.TIME, im.TIME_TZ)
            sName = 'TIME WITH TIME ZONE' if sTime else 'TIMESTAMP WITH TIME ZONE'
            return 'CAST(%s AS %s)' % (quotedString(pgtypes.zonedText(sCanon, sTime)), pgtypes.moduleType(sName))
        if sType == im.TIME:
            return 'CAST(%s AS %s)' % (quotedString(im.formatTimeOfDay(im.parseTime(sCanon)[0], True)),
                                       pgtypes.moduleType('TIME WITHOUT TIME ZONE'))
        return 'CAST(%s AS %s)' % (quotedString(pgtypes.timestampText(sCanon, sType == im.DATE)),
                                   pgtypes.moduleType('DATE' if sType == im.DATE else 'TIMESTAMP WITHOUT TIME ZONE'))

    def _number(self, i):
        """A number literal: an integer PostgreSQL's where it counts or places (the roles' plain ones), the
        store's integer literal compared, else a NUMBER; an approximate one a DOUBLE. Each is read as the
        system reads it (_literalText): one the system refuses is refused before PostgreSQL sees it."""
        sText = self.mTokens[i].mText
        if i not in self.mRoles.mNumbers:
            return sText              # no value: a sequence's start, a wait's seconds ...
        sText = _literalText(sText)
        if 'e' in sText or 'E' in sText:
            return "CAST(%s AS pg_catalog.float8)" % quotedString(sText)
        if '.' in sText:
            if i in self.mRoles.mCompared and _integral(sText) is not None:
                # compared, an integer's value is the store's integer literal: a NUMBER as the integer is, and
                # an integer key's index finds it
                return _comparedInteger(_integral(sText))
            return sText if not sText.endswith('.') else sText + '0'
        if i in self.mRoles.mPlain:
            return sText
        if i in self.mRoles.mCompared:
            return _comparedInteger(sText)
        return 'CAST(%s AS numeric)' % sText

    def _isNumber(self, aFrom, aTo):
        """Whether tokens aFrom to before aTo are one number literal of a value, its sign before it or not."""
        while aFrom < aTo - 1 and self.mTokens[aFrom].mText in ('-', '+'):
            aFrom += 1
        return aFrom == aTo - 1 and self.mTokens[aFrom].mKind == 'num' and aFrom in self.mRoles.mNumbers

    def _string(self, i):
        t = self.mTokens[i]
        if i in self.mRoles.mCommentText:
            return t.mText            # a comment's text is a literal, no value
        sRead = self._datetimeMeeting(i)
        if sRead is not None:
            return sRead % t.mText
        sCompared = i in self.mRoles.mCompared or i in self.mRoles.mMeets
        if sCompared and _NUMBER_TEXT_RE.fullmatch(t.mText[1:-1].replace("''", "'")):
            sInteger = _integral(t.mText[1:-1]) if self._meetsIntegers(i) else None
            if sInteger is not None:
                # an integer's text met by integer columns alone: the integer it reads as, which their index finds
                return _comparedInteger(sInteger)
            # a number's text compared: the store's number text, which a number reads by the system's
            # rules, where PostgreSQL would read an untyped literal as the other side's type
            return 'CAST(%s AS %s)' % (t.mText, _storeType(pgtypes.NUMBER_TEXT_DOMAIN))
        if sCompared and not isSpecialText(t.mText[1:-1].replace("''", "'")):
            # any other text compared: the store's compared text, which a datetime of any origin reads by its
            # model, where PostgreSQL would read an untyped literal by its own reading
            return 'CAST(%s AS %s)' % (t.mText, _storeType(pgtypes.COMPARED_TEXT_DOMAIN))
        return _stringLiteral(t.mText)

    def _datetimeMeeting(self, i):
        """For a string or marker compared with columns that are all of one of the module's datetime types, of
        one interval qualifier, or CHARs: the text (a %s for its value) cast to the type the library reads it as
        (a CHARACTER of its own length, blank-padded against the column's), a value of the column's type, which
        an index of it finds. None where it meets anything else."""
        sMeets = self.mRoles.mMeets.get(i)
        if not sMeets or self.mColumns is None or None in sMeets:
            return None
        sKinds = {self._columnKind(m) for m in sMeets}
        if len(sKinds) != 1:
            return None
        sKind = sKinds.pop()
        if sKind is None:
            return None
        if self.mTokens[i].mKind == 'mark' and pgtypes.moduleTypeName(sKind) in _INTERVAL_TYPES:
            # a marker is bound typed: a text (the store's compared text) read so, any other value (a number,
            # which the library compares with an interval too) left as it is (pgrules' interval operand)
            return _intervalOperand(sKind)
        return 'CAST(CAST(%%s AS pg_catalog.text) AS %s)' % sKind

    def _meetsIntegers(self, i):
        """Whether a string or marker is compared with columns alone, each an integer in every table the
        statement reads it can be of."""
        sMeets = self.mRoles.mMeets.get(i)
        if not sMeets or self.mColumns is None or None in sMeets:
            return False
        return all(self._columnTypes(m) <= _INTEGER_TYPES and self._columnTypes(m) for m in sMeets)

    def _columnTypes(self, aNames, aWithin=()):
        """PostgreSQL's types of a column (its names' tokens) as the statement resolves it: in the innermost
        query whose tables it can be of (of its qualifier's name or alias), its type in each ({None} for a
        table of no user's or a query in a FROM, whose columns the writer does not know); empty where no
        table has it. aWithin: the queries in a FROM whose columns are being resolved (a name of none of the
        query's own tables is looked for outside it, but never in it again)."""
        sNames = [self._systemName(k) for k in aNames]
        r = self.mRoles
        sChain = r.mRefBlocks.get(aNames[0])
        for sBlock in (sChain if sChain is not None else (None,)):
            if sBlock == 0:
                return {None}
            sTypes = set()
            for sFirst, sLast, sAlias in r.mTableUses:
                if sBlock is not None and r.mUseBlocks.get(sFirst) != sBlock:
                    continue
                if len(sNames) > 1 and sNames[-2] != self._systemName(sLast if sAlias is None else sAlias):
                    continue
                if (self.mSchemaBefore.get(sFirst) if sFirst == sLast else self.mSchemaAt.get(sFirst)) != \
                        pgnames.USER_SCHEMA:
                    sTypes.add(None)  # DUAL, the dictionary's tables: none of the user's, whose columns are asked
                    continue
                sTable = ' '.join(self._quotedPart(k) for k in range(sFirst, sLast + 1))
                if sTable not in self.mTableColumns:
                    self.mTableColumns[sTable] = dict(self.mColumns(sTable) or ())
                if sNames[-1] in self.mTableColumns[sTable]:
                    sTypes.add(self.mTableColumns[sTable][sNames[-1]])
            for sAlias, sItems in r.mDerivedIn.get(sBlock, ()):
                if len(sNames) == 1 or sAlias is not None and sNames[-2] == self._systemName(sAlias):
                    sTypes |= {None} if id(sItems) in aWithin else \
                        self._derivedTypes(sItems, sNames[-1], aWithin + (id(sItems),))
            if sTypes:
                return sTypes
        return set()

    def _derivedTypes(self, aItems, aName, aWithin):
        """The types of column aName of a query in a FROM (its first SELECT's items): a column's it selects by
        that name as its own query resolves it, an expression's as _exprType tells it (unknown while the same
        query's columns are being told: a name of it met again), else {None} where an item can be of that
        name."""
        sNamed = [(f, l) for f, l, n in aItems or () if n is not None and self._systemName(n) == aName]
        if len(sNamed) == 1 and sNamed[0][0] in self.mRoles.mRefNames and \
                self.mRoles.mRefNames[sNamed[0][0]][-1] == sNamed[0][1]:
            return self._columnTypes(self.mRoles.mRefNames[sNamed[0][0]], aWithin)
        if len(sNamed) == 1 and id(aItems) not in self.mDeriving and \
                sNamed[0] in sqlgrammar.expressions(self.mTree):
            self.mDeriving.add(id(aItems))
            try:
                return {self._nodeType(sqlgrammar.expressions(self.mTree)[sNamed[0]])}
            finally:
                self.mDeriving.discard(id(aItems))
        return {None} if sNamed or aItems is None or any(n is None for _, _, n in aItems) else set()

    def _columnKind(self, aNames):
        """The type a text compared with a column (its names' tokens) is read as, where the column is of one of
        the module's datetime types (that type), or of its intervals (the interval of the column's qualifier at
        the widest leading and fractional precisions, as the library's comparison reads a character value met
        by an interval), or a CHAR (a CHARACTER of no length), alike in every table it can be of; else None."""
        sKinds = set()
        for sType in self._columnTypes(aNames):
            sModule = pgtypes.moduleTypeName(sType) if sType is not None else None
            if sModule in _INTERVAL_TYPES:
                sKinds.add(_comparedInterval(sType))
            elif sModule == 'CHARACTER':
                sKinds.add(pgtypes.moduleType(sModule))
            else:
                sKinds.add(pgtypes.moduleType(sModule) if sModule in pgrules.MODULE_DATETIMES else None)
        return sKinds.pop() if len(sKinds) == 1 else None

    def _word(self, i):
        """A word no name: a value word, a function's name, or a keyword."""
        t = self.mTokens[i]
        u = t.mUpper
        r = self.mRoles
        if i in r.mCalls:
            return functionName(u)
        if i in r.mPgCalls:
            return 'pg_catalog.' + u.lower()
        if i in r.mValueWords:
            if u in ('USER', 'CURRENT_USER', 'SESSION_USER', 'CURRENT_SCHEMA'):
                return quotedString(self.mUser)
            if u == 'CURRENT_CATALOG':
                return quotedString(dictionary.CATALOG)
        if u in _SPELLED:
            return _SPELLED[u]
        if u == 'NO' and self.up(i + 1) == 'CACHE':
            return ''                 # NO CACHE is PostgreSQL's CACHE 1
        if u == 'CACHE' and self.up(i - 1) == 'NO':
            return 'cache 1'
        return t.mText.lower() if t.mText.isascii() else sqltext.asciiUpper(t.mText).lower()

    # ------------------------------------------------------------ the pass

    def write(self):
        sTokens = self.mTokens
        if '\x00' in self.mSql:
            # a statement's text ends at a NUL to the server's client; PostgreSQL takes none
            raise Refused('syntax error', 'a NUL character in the statement')
        if not sTokens:
            raise Refused('syntax error', 'an empty statement')
        if sTokens[-1].mText == ';':
            sTokens.pop()
        self.mTree = sqlgrammar.parse(self.mSql, sTokens)
        r = self.mRoles = sqlgrammar.roles(self.mTree)
        self._schemas()
        self.mResult.mVerb = 'SELECT' if sTokens[0].mText == '(' else self.up(0)
        self.mResult.mLocks = r.mLocks
        sBefore = self._constraintNames()
        sAfter = self._selectList()
        sSpelled, sSkipped, sUsing = self._alteredColumns(sBefore)
        sLists = r.mInLists           # IN lists written item by item, by their closing parenthesis
        sDecodes = {}                 # DECODE calls written as CASE, likewise
        sBranches = {}                # COALESCE and NVL calls given the rules' type of their branches
        for sAt, (sOpen, sCommas, sClose) in r.mCalls.items():
            sName = sTokens[sAt].mUpper
            if sName == 'DECODE':
                sDecodes[sClose] = (sAt, sOpen, sCommas)
            elif sName in ('COALESCE', 'NVL'):
                sBranches[sClose] = (sAt, sOpen, sCommas, sClose)
        sCasts = {}                   # per CAST's type: where its value starts in sOut
        sOutAt = {}                   # token index -> where its text starts in sOut
        sEndAt = {}                   # token index -> where the text written for it ends, a name after it aside
        # the forms whose results the library's combination may type: CASE, DECODE, COALESCE, NVL, by their ends
        sCombinedAt = {n.mEnd: n for n in sqlgrammar.expressions(self.mTree).values()
                       if self._branchSpans(n) is not None}
        sSetEnds = {}                 # the set operations, by their last token
        for sLast, sTerms in sqlgrammar.setOperations(self.mTree):
            sSetEnds.setdefault(sLast, []).append(sTerms)
        sOut = self.mOut
        sMadeAt = self.mMadeAt = self._madeText()    # the operands of || and CONCAT made text, by their last token

        def madeText(aLast):
            # each operand ending at token aLast (the inner first) wrapped whole, once written
            for sFirst in sorted(sMadeAt.get(aLast, ()), reverse=True):
                if sFirst in sOutAt:
                    sOut[sOutAt[sFirst]:] = [pgrules.textOperand(' '.join(sOut[sOutAt[sFirst]:]))]
        i = 0
        while i < len(sTokens):
            t = sTokens[i]
            k = t.mKind
            sOutAt[i] = len(sOut)
            if i in r.mCases and self._typeCaseNulls(sOutAt, *r.mCases[i]):
                self.mCopiesAt.add(i)
            if i in sBefore:
                sOut.append(sBefore[i])
            if i in self.mSchemaAt:
                # a name written otherwise (with its schema, as the dictionary's, a sequence's call ...)
                sOut.append(self.mSchemaAt[i])
            else:
                if i in self.mSchemaBefore:
                    sOut.append(self.mSchemaBefore[i] + '.')
                if i in r.mCasts:
                    sCasts[i] = sOutAt[r.mCasts[i]]
                if i in r.mTypes:
                    sEnd = r.mTypes[i]
                    sType = self.typeAt(i, sEnd)
                    if i in sCasts:
                        self._checkedText(sCasts[i], sType)
                        self._rounded(sCasts[i], sType)
                    sOut.append(qualifiedType(sType))
                    if i in sUsing:
                        sOut.append(sUsing[i](sType))
                    i = sEnd
                    continue
                if i in r.mTyped:
                    sOut.append(self.literal(i, r.mTyped[i]))
                    for j in range(i, r.mTyped[i]):
                        madeText(j)
                    i = r.mTyped[i]
                    continue
                if k == 'word' and t.mUpper in _NOT_SUPPORTED:
                    self.notSupported(i)
                if r.mDropPrimaryKey is not None and i == r.mDropPrimaryKey[0]:
                    sOut.append(self._droppedPrimaryKey())
                    i = r.mDropPrimaryKey[1] + 1
                    continue
                if i in sSkipped:
                    pass                       # MODIFY's COLUMN and parentheses
                elif i in sSpelled and k == 'word':
                    sOut.append(sSpelled[i])
                elif i in r.mNames:
                    sName = quotedName(t.mText) if k == 'qname' else t.mUpper
                    if i in r.mColumns and k == 'word' and sName == 'LOGON_USER':
                        sOut.append(quotedString(self.mUser))
                    else:
                        sOut.append(self.name(sName, i))
                elif k == 'word':
                    sOut.append(self._word(i))
                elif k == 'str':
                    sOut.append(self._string(i))
                elif k == 'hex':
                    sHex = re.sub(r'\s', '', t.mText[2:-1])
                    sOut.append("'\\x%s'::pg_catalog.bytea" % sHex.lower())
                elif k == 'num':
                    sOut.append(self._number(i))
                elif k == 'mark' and i in self.mIntoMarks:
                    self.mResult.mInto.append(self.mMarksRead)    # an output parameter
                    self.mMarksRead += 1
                elif k == 'mark':
                    self._marker(i)
                    self.mResult.mParams.append(self.mMarksRead)
                    self.mMarksRead += 1
                    self.mResult.mMarks += 1
                    if i in r.mComparedMarks or i in r.mMeets:
                        self.mResult.mComparedMarks.add(self.mResult.mMarks)
                    if self._meetsIntegers(i):
                        self.mResult.mIntegerMarks.add(self.mResult.mMarks)
                    sRead = self._datetimeMeeting(i)
                    sMark = '$%d' % self.mResult.mMarks
                    sOut.append(sMark if sRead is None else sRead % sMark)
                elif i in r.mSkipped:
                    pass                       # the parentheses of ALTER TABLE's ADD (...) and DROP (...)
                elif i in r.mSpelled:
                    sOut.append(r.mSpelled[i])
                elif t.mText == '||':
                    sOut.append(pgrules.CONCATENATION)
                elif t.mText in _PUNCTUATION or t.mText in _PAIRS:
                    sOut.append(t.mText)
                else:
                    self.refuse(i)             # no token of the grammar's
            if i in self.mAliasAfter:
                sOut.append(self.mAliasAfter[i])
            if i in sLists:
                self._writeInList(sOutAt, i, *sLists[i])
            if i in sDecodes:
                self._writeDecode(sOutAt, *sDecodes[i])
            if i in sBranches:
                self._writeBranches(sOutAt, *sBranches[i])
            if i in sCombinedAt:
                self._combine(sOutAt, sCombinedAt[i])
            madeText(i)
            if i in r.mLikes:
                # LIKE with no ESCAPE has no escape character (PostgreSQL's would be \)
                sOut.append("ESCAPE ''")
            sEndAt[i] = len(sOut)
            for sTerms in sSetEnds.get(i, ()):
                self._combineItems(sOutAt, sEndAt, sTerms)
            if i in sAfter:
                sOut.append(sAfter[i])    # the name the item ending here is given
            i += 1
        # values converted where they stand first (the query's rows wrapped after keep their places)
        for sFrom, sTo, sDigits, sBase in reversed(self._writtenValues() + self._defaultValues()):
            if sFrom in sOutAt and (sTo in sOutAt or sTo == len(sTokens)):
                sEnd = sOutAt[sTo] if sTo in sOutAt else len(sOut)
                sValue = _roundedValue(' '.join(sOut[sOutAt[sFrom]:sEnd]), sDigits, sBase,
                                       self._isNumber(sFrom, sTo))
                if self.mResult.mVerb == 'UPDATE' and sDigits == 0 and _EXACT_COLUMN.fullmatch(sBase) and not any(
                        j in r.mRefNames or sTokens[j].mUpper == 'SELECT'
                        for j in range(sFrom, sTo)):
                    # a constant taken when a row is written, as the server takes it: PostgreSQL would convert it
                    # for the column as it plans, and refuse one too wide for it though no row is written
                    sValue = '(SELECT %s)' % sValue
                sOut[sOutAt[sFrom]:sEnd] = [sValue]
        sRows = self._roundedRows()
        if sRows is not None and sRows[0] in sOutAt:
            # the query's rows as it gives them, each value then rounded as a value written into its column
            sAt, sCount, sRounded = sRows
            sNames = ['%s.%s' % (_ROWS, _column(p)) for p in range(sCount)]
            sItems = [_roundedValue(n, *sRounded[p]) if p in sRounded else n for p, n in enumerate(sNames)]
            sOut[sOutAt[sAt]:] = ['SELECT', ', '.join(sItems), 'FROM', '('] + sOut[sOutAt[sAt]:] + [
                ')', _ROWS, '(%s)' % ', '.join(_column(p) for p in range(sCount))]
        sTexts = self._textRows()
        if sTexts is not None and sTexts[0] in sOutAt and sTexts[2] is None and self.mWidth is not None:
            # a query of *, table.*, joins ...: PostgreSQL's count of its columns
            sTexts = sTexts[:2] + (self.mWidth(' '.join(sOut[sOutAt[sTexts[0]]:])),)
        # the query's rows are wrapped only when they are as wide as the columns written: PostgreSQL refuses any
        # other
        if sTexts is not None and sTexts[0] in sOutAt and sTexts[2] == len(sTexts[1]):
            # the query's rows, each value written to a character column made text as the system makes it
            sAt, sTypes, _ = sTexts
            sNames = ['%s.%s' % (_TEXTS, _column(p)) for p in range(len(sTypes))]
            sItems = [pgrules.renderedText(n, t) or n for n, t in zip(sNames, sTypes)]
            sOut[sOutAt[sAt]:] = ['SELECT', ', '.join(sItems), 'FROM', '('] + sOut[sOutAt[sAt]:] + [
                ')', _TEXTS, '(%s)' % ', '.join(_column(p) for p in range(len(sTypes)))]
        self.mResult.mText = ' '.join(sOut)
        # PostgreSQL describes a value of a domain by its base type: the CAST's own type describes its column
        self.mResult.mCastTypes = {p: self._exprType(*r.mItems[p][:2]) for p in r.mItemCasts}
        self.mResult.mCastTypes = {p: t for p, t in self.mResult.mCastTypes.items() if t is not None}
        if r.mItems is not None and self.mColumns is not None and not r.mSetOperation:
            for p, (sFirst, sLast, _) in enumerate(r.mItems):
                sType = self._branchesType(sFirst, sLast)
                if p not in self.mResult.mCastTypes and sType is not None:
                    self.mResult.mCastTypes[p] = sType
        sVerb = self.mResult.mVerb
        if sVerb == 'CREATE' and r.mTable is not None or sVerb == 'ALTER' and self.up(1) == 'TABLE' and (
                r.mRetyped or self.up(r.mTable[1] + 1) == 'ADD'):
            self.mResult.mCreated = ''.join(self._quotedPart(k) for k in range(r.mTable[0], r.mTable[1] + 1))
        if sVerb == 'DROP' and self.up(1) == 'TABLE':
            self.mResult.mDropped = '.'.join(self._quotedPart(j) for j in range(r.mTable[0], r.mTable[1] + 1, 2))
        if r.mDroppedColumns:
            self.mResult.mColumnDrops = ('.'.join(self._quotedPart(j) for j in range(r.mTable[0], r.mTable[1] + 1, 2)),
                                         [pgnames.pgName(self._systemName(j)) for j in r.mDroppedColumns])
        if r.mDefinition == 'view' and 'view' in sOut:
            sAt = sOut.index('view') + 1
            sName = []
            while sAt < len(sOut) and sOut[sAt] not in ('as', '('):
                sName.append(sOut[sAt])
                sAt += 1
            self.mResult.mView = ' '.join(sName)
        if sVerb == 'CREATE' and self.up(1) == 'OR':
            # OR REPLACE makes the view anew, whatever its columns were (PostgreSQL's keeps them)
            sName = sOut[4:sOut.index('as') if 'as' in sOut else 5]
            while sName and sName[-1] == ')':
                sName = sName[:sName.index('(')]
            self.mResult.mReplaced = ('DROP VIEW IF EXISTS %s; %s' % (
                ' '.join(sName), ' '.join(sOut[:1] + sOut[3:])))
        return self.mResult

    def _textRows(self):
        """(token where the query of INSERT ... SELECT starts, PostgreSQL's type of each column written, the count of
        the query's columns where its items are expressions alone, else None) where the query writes a
        character column and its items are not each written where they stand (a query of *, of a set operation,
        of WITH or in parentheses), or None."""
        r = self.mRoles
        if r.mRows is not None or r.mSelected is not None:
            return None
        sWritten = self._writtenColumns()
        if sWritten is None:
            return None
        sNames, sByName = sWritten
        j = r.mTable[1] + 1 if r.mInsertNames is None else r.mInsertNames[-1] + 2
        sTypes = [sByName.get(n, '') for n in sNames]
        if not any(pgrules.textRoom(t) for t in sTypes) or self.up(j) not in ('SELECT', 'WITH', '('):
            return None
        return j, sTypes, r.mQueryWidth

    def _madeText(self):
        """{last token: [first tokens]} of the values the system makes text where they meet text: the operands
        of ||, the arguments of CONCAT and the first of a function of a character value (_OF_TEXT), but a character literal, a marker or NULL, which are text already
        or take the type PostgreSQL gives them."""
        sSpans = list(self.mRoles.mMadeText)
        for sAt, (sOpen, sCommas, sClose) in self.mRoles.mCalls.items():
            sBounds = [sOpen] + sCommas + [sClose]
            if self.up(sAt) in _OF_TEXT and sCommas:
                sBounds = sBounds[:2]     # the character value these functions take first
            elif self.up(sAt) != 'CONCAT':
                continue
            sSpans += [(a + 1, b - 1) for a, b in zip(sBounds, sBounds[1:]) if b - a > 2 or (
                b - a == 2 and self.mTokens[a + 1].mKind not in ('str', 'mark') and self.up(a + 1) != 'NULL')]
        sOut = {}
        for sFirst, sLast in sSpans:
            sOut.setdefault(sLast, []).append(sFirst)
        return sOut

    def _alteredColumns(self, aBefore):
        """ALTER TABLE's change of a column as PostgreSQL spells it: ({token: its text}, {tokens left out},
        {a new type's first token: f(PostgreSQL's type text) giving the USING that converts the column's
        values as a value written into the column is}); MODIFY's text is PostgreSQL's ALTER COLUMN clauses,
        aBefore given the word TYPE before a new type."""
        r = self.mRoles
        sSpelled, sSkipped, sUsing = dict(r.mSpelled), set(), {}
        for sName, sType in r.mRetyped:
            sColumn = self.name(self._systemName(sName), sName)
            sUsing[sType] = lambda aType, c=sColumn: _alteredValue(c, aType)
        if r.mModified is None:
            return sSpelled, sSkipped, sUsing
        sModify, sName, sType, sOptions, sParens = r.mModified
        sColumn = self.name(self._systemName(sName), sName)
        sSpelled[sModify] = 'alter column'
        sSkipped.update(range(sModify + 1, sName))
        if sParens is not None:
            sSkipped.add(sParens[1])
        if sType is not None:
            aBefore[sType] = 'type'
        for n, (sKind, sAt) in enumerate(sOptions):
            # the first clause is MODIFY's own, its column already written
            sClause = ', alter column %s ' % sColumn if n or sType is not None else ''
            if sKind == 'column_default':
                sSpelled[sAt] = sClause + 'set default'
            elif sKind == 'not_null':
                sSpelled[sAt] = sClause + 'set not'
            elif sKind == 'nullable':
                sSpelled[sAt] = sClause + 'drop not null'
            else:
                self.notSupported(sAt)
        return sSpelled, sSkipped, sUsing

    def _droppedPrimaryKey(self):
        """ALTER TABLE's DROP PRIMARY KEY as PostgreSQL's DROP CONSTRAINT of the table's primary key, by its
        name the store keeps."""
        sFirst, sLast = self.mRoles.mTable
        sKeys = {}
        if self.mConstraints is not None:
            sKeys = self.mConstraints(' '.join(self._quotedPart(k) for k in range(sFirst, sLast + 1)))
        # none known: the name the store gives one, which PostgreSQL then finds on no constraint
        sName = sKeys['PK'][0] if sKeys.get('PK') else '%s_PK' % self._systemName(sLast)
        return 'drop constraint %s' % pgnames.pgQuoted(sName)

    def _marker(self, i):
        """A marker where the statement defines an object is refused: its value would be written into the
        definition for good."""
        r = self.mRoles
        if r.mDefinition == 'view':
            raise Refused('parameters are not allowed in views')
        if r.mDefinition is not None and not (r.mMarksAllowed and r.mMarksAllowed[0] <= i <= r.mMarksAllowed[1]):
            raise Refused('parameters are not allowed in data definition')

    def _constraintNames(self):
        """{token index: CONSTRAINT name to write before it} for each constraint CREATE TABLE or ALTER
        TABLE ... ADD makes without a name: TABLE_PK, and TABLE_UK_n, TABLE_FK_n, TABLE_CK_n with n its
        place among the table's constraints of its kind, named ones counted (as the dictionary shows
        them); added to a table, the next n no constraint of the table has."""
        r = self.mRoles
        if not r.mConstraints:
            return {}
        sFirst, sLast = r.mTable
        sTable = self._systemName(sLast)
        sExisting = {}
        if self.mResult.mVerb == 'ALTER':
            if self.mConstraints is None:
                return {}
            sExisting = self.mConstraints(' '.join(self._quotedPart(k) for k in range(sFirst, sLast + 1)))
        sCounts = {k: len(v) for k, v in sExisting.items()}
        sTaken = {n for v in sExisting.values() for n in v}
        sOut = {}
        for sKind, sAt, sNamed in r.mConstraints:
            sCounts[sKind] = sCounts.get(sKind, 0) + 1
            if sNamed:
                continue
            sGiven = '%s_PK' % sTable if sKind == 'PK' else '%s_%s_%d' % (sTable, sKind, sCounts[sKind])
            while sKind != 'PK' and sGiven in sTaken:
                sCounts[sKind] += 1
                sGiven = '%s_%s_%d' % (sTable, sKind, sCounts[sKind])
            sTaken.add(sGiven)
            sOut[sAt] = 'CONSTRAINT %s' % pgnames.pgQuoted(sGiven)
        return sOut

    def _schemas(self):
        """Where the statement's tables, views, indexes and sequences live: a name without its schema is
        the user's (pgnames.USER_SCHEMA), DUAL the store's own; the schema PUBLIC is the user's too; the
        store's own schemas are none of the user's. A name a query reads that stands for a query of its WITH
        clause is that query's (withName), which only the statement knows. Each table a query, UPDATE or DELETE
        reads goes by the name rangeName gives its alias or name, and so does a column's table; a sequence's
        NEXTVAL and CURRVAL read the sequence."""
        r = self.mRoles
        sTables = sqlgrammar.tableNames(self.mTree)
        sWith = self._withQueries()
        self.mSchemaAt.update(sWith)
        for sFirst, sLast in sTables:
            sName = self._systemName(sFirst)
            if sFirst in sWith:
                pass
            elif sFirst == sLast:
                self.mSchemaBefore[sFirst] = RULES_SCHEMA if sName == 'DUAL' else pgnames.USER_SCHEMA
            elif sName == 'PUBLIC':
                self.mSchemaAt[sFirst] = pgnames.USER_SCHEMA
            elif pgnames.pgName(sName) in _STORE_SCHEMAS:
                raise Refused('table or view does not exist: %s.%s' % (sName, self._systemName(sLast)), '', '42S02')
        for sFirst, sLast, sAlias in r.mTableUses:
            if sAlias is not None:
                self.mSchemaAt[sAlias] = rangeName(self._systemName(sAlias))
        for sEnd, sLast in r.mRangeEnds.items():
            self.mAliasAfter[sEnd] = 'AS %s' % rangeName(self._systemName(sLast))
        for sAlias in r.mDerivedAliases:
            self.mSchemaAt[sAlias] = rangeName(self._systemName(sAlias))
        # the system reads a query in a FROM without an alias, which PostgreSQL refuses: one of the store's own
        for k, sEnd in enumerate(r.mUnaliased):
            self.mAliasAfter[sEnd] = 'AS %s' % pgnames.privateName('vel', 'from%d' % (k + 1))
        for sAt, sColumn in r.mQualified.items():
            if sColumn is not None and self._sequenceCall(sAt, sAt, sColumn):
                continue
            if r.mReads:
                self.mSchemaAt[sAt] = rangeName(self._systemName(sAt))
        for sAt, (sTable, sColumn) in r.mQualified3.items():
            if not self._sequenceCall(sAt, sTable, sColumn) and r.mReads:
                # schema.table.column: the column of the table read by that name
                self.mSchemaAt[sAt] = rangeName(self._systemName(sTable))
                self.mSchemaAt.update((j, '') for j in range(sAt + 1, sTable + 1))
        for sAt, (sOpen, sCommas, sClose) in r.mCalls.items():
            if self.up(sAt) in _SEQUENCE_CALLS:
                self._sequenceArgument(sAt, sOpen, sCommas, sClose)
            elif self.up(sAt) == 'DATE_PART':
                sField = self.tok(sOpen + 1)
                if len(sCommas) != 1 or sCommas[0] != sOpen + 2 or sField.mKind != 'str' or \
                        sqltext.asciiUpper(sField.mText[1:-1]) not in _DATE_PART_FIELDS:
                    self.refuse(sOpen + 1)
        if r.mDropClause is not None:
            self._dropClause(*r.mDropClause)
        for sInto, sMarks in r.mInto:
            # SELECT ... INTO: the query's only SELECT takes it, written without it
            if sInto != r.mIntoTaken:
                self.refuse(sInto)
            self.mIntoMarks.update(sMarks)
            self.mSchemaAt.update((j, '') for j in range(sInto, sMarks[-1] + 1) if j not in sMarks)
        from . import pgcatalog                  # the dictionary's tables and member suffixes
        pgcatalog.writeDictionaryNames(self, sTables)

    def _dropClause(self, aFirst, aLast, aNamed):
        """DROP's CASCADE [CONSTRAINTS] or RESTRICT, which PostgreSQL is not given: its CASCADE would drop the
        views that read what goes, which stay (the store keeps a table's invalid, and refuses the drop of
        anything else a view reads). CASCADE drops the foreign keys that refer to it first
        (Translation.mCascade)."""
        self.mSchemaAt.update((j, '') for j in range(aFirst, aLast + 1))
        if self.up(aFirst) != 'CASCADE':
            return
        sFirst, sLast = self.mRoles.mTable
        sRelation = '.'.join(self._quotedPart(j) for j in range(sFirst, sLast + 1, 2))
        if aNamed is not None:
            sKind = 'column' if self.up(aNamed - 1) != 'CONSTRAINT' else 'constraint'
            self.mResult.mCascade = (sKind, sRelation, pgnames.pgName(self._systemName(aNamed)))
        else:
            self.mResult.mCascade = (self.up(1).lower(), sRelation, None)

    def _withQueries(self):
        """{token: PostgreSQL's text} of the names of the statement's WITH queries and of the tables its queries
        read that stand for one of them (the innermost of the name the query knows); a WITH clause naming two
        queries alike is refused."""
        r = self.mRoles
        sOut = {}
        sNumbers = {j: n for n, j in enumerate(sorted(j for sClause in r.mWithClauses for j in sClause))}
        for sClause in r.mWithClauses:
            sNames = [self._systemName(j) for j in sClause]
            for j, sName in zip(sClause, sNames):
                if sNames.count(sName) > 1:
                    raise Refused('a WITH clause names two queries %s' % sName[:40])
                self.name(sName, j)
                sOut[j] = withName(sNumbers[j])
        for sUse, sScope in r.mWithUses.items():
            sName = self._systemName(sUse)
            sQuery = next((j for j in sScope if self._systemName(j) == sName), None)
            if sQuery is not None:
                self.name(sName, sUse)
                sOut[sUse] = sOut[sQuery]
        return sOut

    def _sequenceCall(self, aFirst, aLast, aWord):
        """[schema.]sequence.NEXTVAL or CURRVAL (tokens aFirst to aLast the sequence's name, aWord the word
        after it) written as PostgreSQL's call on the sequence; False where aWord is no such word."""
        t = self.tok(aWord)
        if t.mKind != 'word' or t.mUpper not in _SEQUENCE_CALLS:
            return False
        self.mSchemaAt[aFirst] = self._sequenceText(t.mUpper, aFirst, aLast)
        self.mSchemaAt.update((j, '') for j in range(aFirst + 1, aWord + 1))
        return True

    def _sequenceArgument(self, aAt, aOpen, aCommas, aClose):
        """NEXTVAL(sequence) and CURRVAL(sequence): the one argument a sequence's name, [schema.]name;
        anything else (a text naming a relation, PostgreSQL's form) is no call of the system's."""
        sParts = self.mTokens[aOpen + 1:aClose]
        sNamed = not aCommas and len(sParts) in (1, 3) and all(
            t.mKind in ('word', 'qname') if n % 2 == 0 else t.mText == '.' for n, t in enumerate(sParts))
        if not sNamed:
            self.refuse(aOpen + 1)
        self.mSchemaAt[aAt] = self._sequenceText(self.up(aAt), aOpen + 1, aClose - 1)
        self.mSchemaAt.update((j, '') for j in range(aAt + 1, aClose + 1))

    def _sequenceText(self, aWord, aFirst, aLast):
        """PostgreSQL's NEXTVAL or CURRVAL of the sequence named by tokens aFirst to aLast ([schema.]name): the
        user's, named with its schema."""
        sName = self._systemName(aLast)
        self.name(sName, aLast)
        if aFirst != aLast and self._systemName(aFirst) != 'PUBLIC':
            raise Refused('sequence does not exist: %s.%s' % (self._systemName(aFirst)[:40], sName[:40]), '', '42S02')
        sSequence = '%s.%s' % (pgnames.USER_SCHEMA, pgnames.pgQuoted(sName))
        return 'pg_catalog.%s(CAST(%s AS pg_catalog.regclass))' % (aWord.lower(), quotedString(sSequence))

    def _systemName(self, k):
        t = self.tok(k)
        return quotedName(t.mText) if t.mKind == 'qname' else t.mUpper

    def _quotedPart(self, k):
        """Token k of a qualified name as PostgreSQL's text ('.' as it is), a table's schema before it."""
        t = self.tok(k)
        if k in self.mSchemaAt:
            return self.mSchemaAt[k]
        if t.mKind in ('qname', 'word'):
            sName = pgnames.pgQuoted(self._systemName(k))
            return '%s.%s' % (self.mSchemaBefore[k], sName) if k in self.mSchemaBefore else sName
        return t.mText

    # ------------------------------------------------------------ rewritten calls

    def _copyFree(self, aStart, aEnd):
        """Whether the written text of tokens aStart to before aEnd holds no copy of its own: only such a part
        is written more than once, so that a statement's text stays linear in its size however deep its
        forms nest."""
        return not any(aStart <= j < aEnd for j in self.mCopiesAt)

    def _writeInList(self, aOutAt, aClose, aStart, aEnd, aOpen, aCommas):
        """The IN list just written, written again so that each item meets the left operand through the store's
        operators as PostgreSQL resolves the pair, and not as one array of a type PostgreSQL chose; NULL as IN
        keeps it (TRUE on a match, else NULL where the operand or an item is NULL, else FALSE; NOT IN its
        negation). A column's name or a literal, a reference and no computation, is written once per item,
        one comparison each (OR; NOT IN: <> and AND), as PostgreSQL's own IN is planned, so that an index on the
        column finds the items. Any other operand is written once, the subject of a simple CASE whose WHENs
        are the items in their order (each pair resolved apart), and the store's probe (NULL_PROBE) after them
        for a NULL operand."""
        sOut = self.mOut
        if any(j not in aOutAt for j in [aStart, aEnd, aOpen] + aCommas):
            return                    # a token written with others: PostgreSQL's own IN stays
        sNegated = self.up(aEnd) == 'NOT'
        sLeft = ' '.join(sOut[aOutAt[aStart]:aOutAt[aEnd]])
        sItems = self._items(aOutAt, aOpen, aCommas)
        sNodes = sqlgrammar.expressions(self.mTree)
        sNode = sNodes.get((aStart, aEnd - 1))
        sOp, sJoin = ('<>', ' AND ') if sNegated else ('=', ' OR ')
        sPerItem = sNode is not None and (sNode.data == 'column_ref' or sNode.data in _LITERALS)
        if sNode is not None and sNode.data == 'row_value':
            # rows compared column by column, each pair resolved apart, as PostgreSQL reads them only where
            # written: a row holding a marker or a query taken once in a subquery, any other one per item
            if not any(t.mKind == 'mark' or t.mUpper == 'SELECT' for t in self.mTokens[aStart:aEnd]) and \
                    self._copyFree(aStart, aEnd):
                sPerItem = True
            elif self.mRoles.mDefinition:
                return
            else:
                self._once(aOutAt[aStart], sLeft,
                           lambda aLeft: '(%s)' % sJoin.join('%s %s %s' % (aLeft, sOp, i) for i in sItems))
                return
        if sPerItem and self._copyFree(aStart, aEnd):
            self.mCopiesAt.add(aClose)
            del sOut[aOutAt[aStart]:]
            sOut.append('(%s)' % sJoin.join('%s %s %s' % (sLeft, sOp, sItem) for sItem in sItems))
            return
        # where no item matches, NULL if one may be: a NULL written, or a reference (a column, a marker, an
        # empty text) tested again; an item of any other kind would be evaluated twice
        sBounds = [aOpen] + aCommas + [aClose]
        sNull = False
        sTested = []
        for sItem, sFrom, sTo in zip(sItems, sBounds, sBounds[1:]):
            sItemNode = sNodes.get((sFrom + 1, sTo - 1))
            sKind = sItemNode.data if sItemNode is not None else None
            if sKind == 'null':
                sNull = True
            elif sKind in ('column_ref', 'marker') or sKind in ('string', 'bytes') and \
                    self.mTokens[sFrom + 1].mText.upper() in ("''", "X''"):
                sTested.append(sItem)
            elif sKind not in _LITERALS and sKind != 'value_word':
                if self.mRoles.mDefinition:
                    return            # no subquery in a CHECK or DEFAULT: PostgreSQL's own IN stays
                # the operand taken once in a subquery, each item written once in the comparisons: the one
                # form left that runs a subquery per row
                self._once(aOutAt[aStart], sLeft,
                           lambda aLeft: '(%s)' % sJoin.join('%s %s %s' % (aLeft, sOp, i) for i in sItems))
                return
        sMet, sMissed = ('FALSE', 'TRUE') if sNegated else ('TRUE', 'FALSE')
        if sNull:
            sMissed = 'NULL'
        elif sTested:
            sMissed = '(CASE WHEN %s THEN NULL ELSE %s END)' % (' OR '.join('%s IS NULL' % t for t in sTested), sMissed)
        del sOut[aOutAt[aStart]:]
        sOut.append('(CASE %s %s WHEN %s THEN NULL ELSE %s END)' % (
            sLeft, ' '.join('WHEN %s THEN %s' % (i, sMet) for i in sItems), pglibrary.NULL_PROBE, sMissed))

    def _items(self, aOutAt, aOpen, aCommas):
        """The texts written for the items of a parenthesis just closed, split at its top-level commas."""
        sOut = self.mOut
        sBounds = [aOutAt[aOpen] + 1] + [aOutAt[c] + 1 for c in aCommas] + [len(sOut)]
        return [' '.join(sOut[a:b - 1]) for a, b in zip(sBounds, sBounds[1:])]

    def _once(self, aOutStart, aValue, aBuild):
        """Replaces what is written from aOutStart on with aBuild(the value's text), the value taken once, in a
        subquery, written before the rest as its markers are bound: aBuild may write it more than once."""
        # materialized: PostgreSQL would put the value back in place of each reference, copies again
        del self.mOut[aOutStart:]
        self.mOut.append('(WITH %s (%s) AS MATERIALIZED (SELECT %s) SELECT %s FROM %s)' % (
            _ONCE, _ONCE_VALUE, aValue, aBuild('%s.%s' % (_ONCE, _ONCE_VALUE)), _ONCE))

    def _writeDecode(self, aOutAt, aAt, aOpen, aCommas):
        """DECODE(e, s1, r1, ..., [d]) just written, written again as CASE WHEN e = s1 THEN r1 ... ELSE d END:
        e met with each search through the store's operators; a search written NULL meets a NULL e. The
        pairs keep their order, so each marker keeps its place among the statement's markers."""
        if len(aCommas) < 2:
            self.refuse(aAt)          # no DECODE of the system's (PostgreSQL's own would run)
        if any(j not in aOutAt for j in [aAt, aOpen] + aCommas):
            self.refuse(aAt)
        sItems = self._items(aOutAt, aOpen, aCommas)
        sPairs = [(sItems[k], sItems[k + 1]) for k in range(1, len(sItems) - 1, 2)]
        sDefault = sItems[-1] if len(sItems) % 2 == 0 else None
        # its NULL results typed as a CASE's are (_typeCaseNulls)
        sBounds = [aOpen] + aCommas + [self.mRoles.mCalls[aAt][2]]
        sSpans = [(a + 1, b - 1) for a, b in zip(sBounds, sBounds[1:])]
        sResults = [k for k in range(2, len(sItems), 2)] + ([len(sItems) - 1] if sDefault is not None else [])
        sClose = self.mRoles.mCalls[aAt][2]
        sNullResults = [k for k in sResults if sSpans[k][0] == sSpans[k][1] and self.up(sSpans[k][0]) == 'NULL']
        sTyped = None if self.mRoles.mDefinition == 'definition' else self._typedNull(
            [sSpans[k] + (sItems[k],) for k in sResults], len(sNullResults) + (sDefault is None))
        if sTyped is not None:
            if _copied(sTyped):
                self.mCopiesAt.add(sClose)
            sPairs = [(sItems[k - 1], sTyped if k in sNullResults else sItems[k]) for k in range(2, len(sItems), 2)]
            sDefault = sTyped if sDefault is None or len(sItems) - 1 in sNullResults else sDefault
        sElse = ' ELSE %s' % sDefault if sDefault is not None else ''

        # a search written NULL meets a NULL e: the store's probe, true exactly where e is NULL, in its place
        # among the searches, so that e is evaluated once and each search in its order
        sPairs = [(pglibrary.NULL_PROBE if s == 'null' else s, r) for s, r in sPairs]
        del self.mOut[aOutAt[aAt]:]
        self.mOut.append('(CASE %s%s%s END)' % (sItems[0], ''.join(' WHEN %s THEN %s' % p for p in sPairs), sElse))

    def _checkedText(self, aStart, aType):
        """The value of a CAST just written (from aStart to its AS) held to the system's reading where it is a
        character value going to a datetime, an interval, a number or a BOOLEAN: PostgreSQL would read its own
        forms into it ('now', 'epoch', 'infinity', 'NaN' ...), which the system's conversions do not (the module's
        datetimes read it by their own models)."""
        if pgtypes.moduleTypeName(aType) in _BINARIES and re.fullmatch(r'\$\d+', ' '.join(self.mOut[aStart:-1])):
            # a marker takes the binary type it is cast to (the layer casts no text to one): its text is
            # written into it as into a column
            self.mOut[aStart:-1] = [writtenValue(' '.join(self.mOut[aStart:-1]), aType)]
            return
        sCode = _textCastCode(aType)
        if sCode is None:
            return
        sValue = ' '.join(self.mOut[aStart:-1])
        self.mOut[aStart:-1] = ['vel_rules.cast_text(%s, %d)' % (sValue, sCode)]

    def _rounded(self, aStart, aType):
        """The value of a CAST just written (from aStart to its AS) converted first by the system's rule where
        it goes to a CHAR(n), a character type, an interval, a NUMBER of no precision or a FLOAT(p)."""
        sCast = castValue(' '.join(self.mOut[aStart:-1]), aType)
        if sCast is not None:
            self.mOut[aStart:-1] = [sCast]
            return
        sRounded = roundedDigits(aType)
        if sRounded is None:
            return
        sDigits, sBase = sRounded
        sValue = ' '.join(self.mOut[aStart:-1])
        if sBase in ('interval', 'text'):
            self.mOut[aStart:-1] = [_roundedValue(sValue, sDigits, sBase)]
        elif sBase == 'float':
            # a FLOAT(p)'s digits: the module's cast of the value as it is
            self.mOut[aStart:-1] = [pgrules.keptValue(sValue, sDigits)]
        elif sBase == 'numeric':
            # a NUMBER of no precision: its 38 significant digits and its range, the module's cast of the value as
            # it is
            self.mOut[aStart:-1] = [_roundedValue(sValue, sDigits, sBase)]

    def _writtenValues(self):
        """(first token, token after it, digits, type) of each value INSERT ... VALUES or UPDATE ... SET
        writes into a column whose values the system converts otherwise than PostgreSQL (roundedDigits); DEFAULT
        aside."""
        r = self.mRoles
        if self.mColumns is None or (r.mRows is None and not r.mAssigned and not r.mSelected):
            return []
        sTypes = self.mColumns(' '.join(self._quotedPart(k) for k in range(r.mTable[0], r.mTable[1] + 1)))
        if not sTypes:
            return []
        sByName = dict(sTypes)
        sOut = []
        if r.mRows is not None or r.mSelected:
            sNames = [n for n, _ in sTypes]
            if r.mInsertNames is not None:
                sNames = [self._systemName(k) for k in r.mInsertNames]
            # INSERT ... SELECT: the select list's values are the one row's
            for sRow in r.mRows or [[(f, t, False) for f, t in r.mSelected]]:
                for sName, (sFrom, sTo, sDefault) in zip(sNames, sRow):
                    sRounded = _writtenDigits(sByName.get(sName, ''))
                    # a datetime a query gives is rounded after the query runs (_roundedRows)
                    if sRounded and not sDefault and not (r.mRows is None and sRounded[1] in _ROUNDED_AFTER):
                        sOut.append((sFrom, sTo) + sRounded)
            return sOut
        for sColumn, sFrom, sTo, sDefault in r.mAssigned:
            sRounded = _writtenDigits(sByName.get(self._systemName(sColumn), ''))
            if sRounded and not sDefault:
                sOut.append((sFrom, sTo) + sRounded)
        return sOut

    def _defaultValues(self):
        """(first token, token after it, digits, type) of each DEFAULT CREATE TABLE or ALTER TABLE gives a
        column whose values the system converts otherwise than PostgreSQL (_writtenDigits): converted as the
        same value INSERT ... VALUES writes into the column is."""
        r = self.mRoles
        if not r.mDefaults:
            return []
        sKnown = None
        sOut = []
        for sName, sType, sFrom, sTo in r.mDefaults:
            if sType is not None:
                sText = self.mTypesAt.get(sType, '')
                sText = _FORMATTED.get(sText, sText)
            else:
                # ALTER COLUMN ... SET DEFAULT, MODIFY without a type: the column's own
                if sKnown is None:
                    sKnown = dict(self.mColumns(' '.join(self._quotedPart(k) for k in range(
                        r.mTable[0], r.mTable[1] + 1))) or []) if self.mColumns is not None else {}
                sText = sKnown.get(self._systemName(sName), '')
            sRounded = _writtenDigits(sText)
            if _paddedValue('', sText) is not None:
                # ALTER TABLE ... ADD fills the table's rows with it, which no row trigger pads
                sRounded = sText, 'padded'
            if sRounded is not None:
                sOut.append((sFrom, sTo) + sRounded)
        return sOut

    def _writtenColumns(self):
        """INSERT's columns written, in order, and {column: PostgreSQL's type} of its table; None where the
        statement is no INSERT or its table's columns are not known."""
        r = self.mRoles
        if self.mResult.mVerb != 'INSERT' or self.mColumns is None or r.mTable is None:
            return None
        sTypes = self.mColumns(' '.join(self._quotedPart(k) for k in range(r.mTable[0], r.mTable[1] + 1)))
        if not sTypes:
            return None
        sNames = [n for n, _ in sTypes] if r.mInsertNames is None else \
            [self._systemName(k) for k in r.mInsertNames]
        return sNames, dict(sTypes)

    def _roundedRows(self):
        """(token where the query of INSERT ... SELECT starts, its columns, {position: (digits, type)}) where it
        writes into columns the system rounds half up where PostgreSQL would not (roundedDigits), or None."""
        r = self.mRoles
        sWritten = self._writtenColumns() if r.mInsertQuery is not None else None
        if sWritten is None:
            return None
        sNames, sByName = sWritten
        sStart, sItems, _ = r.mInsertQuery
        if len(sItems) > len(sNames):
            return None
        sRounded = {p: roundedDigits(sByName.get(n, '')) for p, n in enumerate(sNames[:len(sItems)])}
        sRounded = {p: x for p, x in sRounded.items() if x and x[1] in _ROUNDED_AFTER}
        if not r.mSelected:
            # a query of a set operation or in parentheses: each value of another kind converted after it too,
            # as _writtenValues converts one SELECT's where they stand
            for p, n in enumerate(sNames[:len(sItems)]):
                if p not in sRounded and _writtenDigits(sByName.get(n, '')):
                    sRounded[p] = _writtenDigits(sByName.get(n, ''))
        return (sStart, len(sItems), sRounded) if sRounded else None

    def _typeCaseNulls(self, aOutAt, aResults, aElse):
        """A CASE written up to its END, its NULL results (the ELSE it lacks among them) made NULLs of its
        first typed result's type: PostgreSQL types a CASE with an untyped NULL by its results' base type, so
        a DATE's CASE would be a TIMESTAMP. Not where a subquery cannot stand (a CHECK, a DEFAULT), and not
        from a result holding a marker (its value would go twice) or a window. Returns whether it wrote a copy
        of a result."""
        if self.mRoles.mDefinition == 'definition':
            return False
        sNulls = [(f, l) for f, l in aResults + ([aElse] if aElse else []) if f == l and self.up(f) == 'NULL']
        if not sNulls and aElse is not None:
            return False
        sTyped = self._typedNull([(f, l, ' '.join(self.mOut[aOutAt[f]:aOutAt[l + 1]]) if l + 1 in aOutAt else None)
                                  for f, l in aResults + ([aElse] if aElse else [])],
                                 len(sNulls) + (aElse is None))
        if sTyped is None:
            return False
        for sFirst, _ in sNulls:
            self.mOut[aOutAt[sFirst]] = sTyped
        if aElse is None:
            self.mOut += ['ELSE', sTyped]
        return _copied(sTyped)

    def _branchesType(self, aFirst, aLast):
        """The type of a CASE, COALESCE, NVL or DECODE (tokens aFirst to aLast) whose results are each NULL or
        a column's name alone, all of one of the store's domains (PostgreSQL describes a domain's value by its
        base type): that domain; else None."""
        r = self.mRoles
        if aLast in r.mCases and self.up(aFirst) == 'CASE':
            sResults, sElse = r.mCases[aLast]
            sSpans = sResults + ([sElse] if sElse else [])
        elif aFirst in r.mCalls and r.mCalls[aFirst][2] == aLast and self.up(aFirst) in ('COALESCE', 'NVL', 'DECODE'):
            sOpen, sCommas, sClose = r.mCalls[aFirst]
            sBounds = [sOpen] + sCommas + [sClose]
            sSpans = [(a + 1, b - 1) for a, b in zip(sBounds, sBounds[1:])]
            if self.up(aFirst) == 'DECODE':
                sSpans = sSpans[2::2] + ([sSpans[-1]] if len(sSpans) % 2 == 0 else [])
        else:
            return None
        sTypes = {None if f == l and self.up(f) == 'NULL' else self._exprType(f, l) or '' for f, l in sSpans} - {None}
        sType = sTypes.pop() if len(sTypes) == 1 else ''
        return sType if pgtypes.floatDomainDigits(sType.split('.')[-1]) is not None else None

    # ------------------------------------------------------------ types

    def _exprType(self, aFirst, aLast):
        """PostgreSQL's text of the type of the expression of tokens aFirst to aLast (parentheses around it
        included) as it is written, told from the tree and the catalog: a column's from its table, a CAST's its
        own, a literal's the one it is written as; an operator's, a function's, a CASE's or DECODE's, a
        COALESCE's or NVL's the type PostgreSQL gives the same form written over NULLs of its operands' types
        (mTypeOf, which plans and runs nothing); a scalar subquery's its column's. None where it is not known
        (a marker, a character literal or NULL alone, a form of another kind, an operand of no known type)."""
        sKey = (aFirst, aLast)
        if sKey in self.mExprTypes:
            return self.mExprTypes[sKey]
        sNode = sqlgrammar.expressions(self.mTree).get(sKey)
        sType = self._nodeType(sNode) if sNode is not None else None
        if sType is not None or sNode is None or sNode.data != 'cast':
            self.mExprTypes[sKey] = sType       # a CAST's type is known once it is written
        return sType

    def _typeOf(self, aNode):
        return self._exprType(aNode.mFirst, aNode.mLast)

    def _nodeType(self, aNode):
        d = aNode.data
        if d == 'column_ref':
            return self._refType(aNode.mLine, aNode.mEnd)
        if d == 'cast':
            return self.mTypesAt.get(aNode.children[1].mLine)
        if d in ('integer', 'exact', 'approximate'):
            return self._literalType(aNode.mLine)
        if d in ('true', 'false') or d in sqlgrammar.PREDICATES:
            return 'boolean'
        if d in ('count', 'count_rows'):
            return 'bigint'             # PostgreSQL's own COUNT
        if d == 'value_word':
            # USER, SYSDATE, CURRENT_TIMESTAMP ...: what they are written as names no column
            if self.mTypeOf is None:
                return None
            if aNode.mFirst == aNode.mLast:
                return self.mTypeOf(self._word(aNode.mLine))
            # a fractional seconds' precision
            sPrecision = self.mTokens[aNode.mFirst + 2]
            return self.mTypeOf('%s(%s)' % (self._word(aNode.mLine), sPrecision.mText)) \
                if aNode.mLast == aNode.mFirst + 3 and sPrecision.mKind == 'num' else None
        if d == 'bytes':
            return 'bytea'
        if aNode.mLine in self.mRoles.mTyped:
            # a DATE, TIME, TIMESTAMP or INTERVAL literal: the type it is cast to
            sText = self.literal(aNode.mLine, self.mRoles.mTyped[aNode.mLine])
            return sText[sText.rindex(' AS ') + len(' AS '):-1]
        if d == 'subquery':
            sItem = sqlgrammar.scalarItem(aNode)
            return self._exprType(*sItem) if sItem is not None else None
        sSpans = self._branchSpans(aNode)
        sCombined = self._combination(sSpans) if sSpans is not None else None
        if sCombined is not None:
            return sCombined            # cast so as it is written (_combine)
        if self.mTypeOf is None:
            return None
        sForm = self._typedForm(aNode)
        return self.mTypeOf(sForm) if sForm is not None else None

    def _literalType(self, i):
        """The type of a number literal as _number writes it."""
        r = self.mRoles
        if i not in r.mNumbers:
            return None
        sText = _literalText(self.mTokens[i].mText)
        if 'e' in sText or 'E' in sText:
            return 'double precision'
        sInteger = _integral(sText) if '.' in sText else sText
        if '.' in sText or i not in r.mPlain:
            sCompared = i in r.mCompared and sInteger is not None and int(sInteger) < 2 ** 63
            return pgtypes.INTEGER_LITERAL_DOMAIN if sCompared else 'numeric'
        # PostgreSQL's own integer literal
        return 'integer' if -2 ** 31 <= int(sText) < 2 ** 31 else 'bigint' if int(sText) < 2 ** 63 else 'numeric'

    def _typedNullOf(self, aNode):
        sType = self._typeOf(aNode)
        return None if sType is None else 'CAST(NULL AS %s)' % qualifiedType(sType)

    def _operand(self, aNode):
        """An operand of a form typed over NULLs (_typedForm): a NULL of its type, made text where the form
        makes it text; a NULL or a character literal, whose type the form gives them, untyped (a literal
        PostgreSQL could read a value of its own into the store's literal text, as written); None where
        its type is not known."""
        r = self.mRoles
        d = aNode.data
        if d == 'null':
            return 'NULL'
        if d == 'string':
            i = aNode.mLine
            if i in r.mCompared or i in r.mMeets or i in r.mCommentText:
                return None
            sQuoted = self.mTokens[i].mText
            return 'CAST(NULL AS %s)' % _storeType(pgtypes.LITERAL_DOMAIN) if isSpecialText(sQuoted[1:-1]) else 'NULL'
        sNull = self._typedNullOf(aNode)
        if sNull is not None and aNode.mFirst in self.mMadeAt.get(aNode.mLast, ()):
            return pgrules.textOperand(sNull)
        return sNull

    def _typedForm(self, aNode):
        """The form of a node written over its operands' typed NULLs (_operand), as the writer writes it: its
        type is the form's; None where an operand's type is not known or the node is of another kind."""
        d = aNode.data
        r = self.mRoles
        sArgs = sqlgrammar.args(aNode)
        if d in _OPERATORS:
            sOperands = [self._operand(a) for a in sArgs]
            if None in sOperands:
                return None
            if len(sOperands) == 1:
                return '%s %s' % (_OPERATORS[d], sOperands[0])
            return '%s %s %s' % (sOperands[0], _OPERATORS[d], sOperands[1])
        if d == 'case':
            sResults, sElse = r.mCases[aNode.mEnd]
            return self._caseForm(sResults + ([sElse] if sElse else []), sElse is not None)
        if d in _KEYWORD_FORMS:
            return self._keywordForm(aNode)
        if d in ('function_left', 'function_right'):
            # PostgreSQL's own LEFT and RIGHT, called by their names
            sOperands = [self._operand(a) for a in sArgs]
            return None if None in sOperands else '%s(%s)' % (self._word(aNode.mLine), ', '.join(sOperands))
        if d != 'function' or aNode.mLine not in r.mCalls or aNode.mLine in self.mSchemaAt:
            return None
        sName = self.up(aNode.mLine)
        if sName == 'DECODE':
            if len(sArgs) < 3:
                return None
            sResults = sArgs[2::2] + ([sArgs[-1]] if len(sArgs) % 2 == 0 else [])
            return self._caseForm([(a.mFirst, a.mLast) for a in sResults], len(sArgs) % 2 == 0)
        if sName in ('COALESCE', 'NVL'):
            return self._branchesForm(aNode, sArgs)
        sOperands = [self._operand(a) for a in sArgs]
        if None in sOperands:
            return None
        return '%s(%s)' % (self._word(aNode.mLine), ', '.join(sOperands))

    def _keywordForm(self, aNode):
        """A call written with keywords between its operands (EXTRACT, POSITION, SUBSTRING ... FROM, TRIM ...)
        as the writer writes it, its operands typed NULLs (_operand); None where one is of no known type."""
        sNodes = sqlgrammar.expressions(self.mTree)
        sTexts = []
        i = aNode.mFirst
        while i <= aNode.mLast:
            sNode = next((c for c in aNode.children if hasattr(c, 'data') and c.mFirst == i and
                          sNodes.get((c.mFirst, c.mLast)) is c), None)
            if sNode is not None:
                sOperand = self._operand(sNode)
                if sOperand is None:
                    return None
                sTexts.append(sOperand)
                i = sNode.mLast + 1
                continue
            t = self.mTokens[i]
            if t.mKind not in ('word', 'other') or i in self.mSchemaAt:
                return None
            sTexts.append(self._word(i) if t.mKind == 'word' else t.mText)
            i += 1
        return ' '.join(sTexts)

    def _single(self, aFirst, aLast, aKinds=('str', 'mark')):
        """Whether tokens aFirst to aLast are one character literal, marker or NULL."""
        return aFirst == aLast and (self.mTokens[aFirst].mKind in aKinds or self.up(aFirst) == 'NULL')

    def _caseForm(self, aResults, aElse):
        """A CASE of results (first, last), the last its ELSE's where aElse, as written: its NULL results, and
        the ELSE it lacks, of its first typed result's type (_typeCaseNulls)."""
        if self.mRoles.mDefinition == 'definition':
            return None
        sNodes = sqlgrammar.expressions(self.mTree)
        sFirst = next(((f, l) for f, l in aResults if not self._single(f, l)), None)
        sNull = 'NULL'
        if sFirst is not None:
            sNull = self._typedNullOf(sNodes[sFirst]) if sFirst in sNodes else None
            if sNull is None:
                return None
        sTexts = []
        for f, l in aResults:
            if self._single(f, l, ()):
                sTexts.append(sNull)
                continue
            sText = self._operand(sNodes[(f, l)]) if (f, l) in sNodes else None
            if sText is None:
                return None
            sTexts.append(sText)
        sTexts += [] if aElse else [sNull]
        return '(CASE %s ELSE %s END)' % (' '.join('WHEN NULL THEN %s' % t for t in sTexts[:-1]), sTexts[-1])

    def _branchesForm(self, aNode, aArgs):
        """COALESCE or NVL as _writeBranches writes it, over its branches' typed NULLs."""
        sOpen, sCommas, sClose = self.mRoles.mCalls[aNode.mLine]
        if any(t.mKind == 'mark' for t in self.mTokens[sOpen + 1:sClose]) or not self._copyFree(sOpen + 1, sClose):
            return None
        sTexts = [self._operand(a) for a in aArgs]
        if None in sTexts:
            return None
        sTyped = [t for a, t in zip(aArgs, sTexts) if not self._single(a.mFirst, a.mLast, ('str',))]
        sNulls = [k for k, a in enumerate(aArgs) if self._single(a.mFirst, a.mLast, ())]
        if len(sTyped) == 1 and sNulls and not self.mRoles.mDefinition:
            sTexts = [sTyped[0] if k in sNulls else t for k, t in enumerate(sTexts)]
        sName = 'coalesce' if self.up(aNode.mLine) == 'COALESCE' or len(aArgs) > 2 else functionName('NVL')
        sCall = '%s(%s)' % (sName, ', '.join(sTexts))
        if len(sTyped) < 2:
            return sCall
        sType = sTyped[0]
        for sNext in sTyped[1:]:
            sType = 'vel_rules.branch_type(%s, %s)' % (sType, sNext)
        return 'coalesce(%s, %s)' % (sCall, sType)

    def _branchSpans(self, aNode):
        """The results (first, last) of a CASE, DECODE, COALESCE or NVL node; None for a node of another kind."""
        r = self.mRoles
        if aNode.data == 'case':
            sResults, sElse = r.mCases[aNode.mEnd]
            return sResults + ([sElse] if sElse else [])
        if aNode.data != 'function' or aNode.mLine not in r.mCalls:
            return None
        sName = self.up(aNode.mLine)
        sArgs = [(a.mFirst, a.mLast) for a in sqlgrammar.args(aNode)]
        if sName == 'DECODE':
            return sArgs[2::2] + ([sArgs[-1]] if len(sArgs) % 2 == 0 else []) if len(sArgs) > 2 else None
        return sArgs if sName in ('COALESCE', 'NVL') else None

    def _combination(self, aSpans):
        """The type the library combines results (first, last) into (mCombined, pairwise in their order), where
        each is a NUMBER of a precision and scale, or each a CHARACTER or CHARACTER VARYING of a length, not all
        alike (PostgreSQL would describe them by none), or NULL; None where they are not, or a NUMBER result
        has no scale."""
        if self.mCombined is None or self.mRoles.mDefinition == 'definition':
            return None
        sTypes = []
        for sFirst, sLast in aSpans:
            if sFirst == sLast and self.up(sFirst) == 'NULL':
                continue
            sType = _combinedKind(self._exprType(sFirst, sLast) or '')
            if sType is None:
                return None
            sTypes.append(sType)
        if len(set(sTypes)) < 2 or len({t[0] for t in sTypes}) > 1:
            return None
        sCombined = sTypes[0]
        for sNext in sTypes[1:]:
            sCombined = self.mCombined(sCombined, sNext)
            if sCombined is None or sCombined[0] == 'NUMBER' and sCombined[2] is None:
                return None
        if sCombined[0] == 'NUMBER':
            return 'numeric(%d,%d)' % sCombined[1:]
        return pgtypes.characterType(*sCombined[1:])

    def _combine(self, aOutAt, aNode):
        """A CASE, DECODE, COALESCE or NVL just written, cast to the type the library combines its
        results into (_combination); PostgreSQL would give it none."""
        sType = self._combination(self._branchSpans(aNode))
        if sType is not None and aNode.mLine in aOutAt:
            sAt = aOutAt[aNode.mLine]
            self.mOut[sAt:] = ['CAST(%s AS %s)' % (' '.join(self.mOut[sAt:]), sType)]

    def _combineItems(self, aOutAt, aEndAt, aTerms):
        """A set operation just written, each query's item of a column cast to the type the library
        combines the column's items into (_combination): PostgreSQL would describe the column by none. The
        last query's first, so that the places of the others' stand."""
        sTypes = [self._combination([sTerm[p] for sTerm in aTerms]) for p in range(len(aTerms[0]))]
        for sTerm in reversed(aTerms):
            for (sFirst, sLast), sType in reversed(list(zip(sTerm, sTypes))):
                if sType is None or sFirst not in aOutAt or sLast not in aEndAt:
                    continue
                sFrom, sTo = aOutAt[sFirst], aEndAt[sLast]
                self.mOut[sFrom:sTo] = ['CAST(%s AS %s)' % (' '.join(self.mOut[sFrom:sTo]), sType)]

    def _refType(self, aFirst, aLast):
        """PostgreSQL's text of the type of the column tokens aFirst to aLast name, where they are a column's
        name alone whose type the catalog tells (one, of a user's table); else None."""
        sNames = self.mRoles.mRefNames.get(aFirst)
        if sNames is None or sNames[-1] != aLast or self.mColumns is None:
            return None
        sTypes = self._columnTypes(sNames)
        return next(iter(sTypes)) if len(sTypes) == 1 and None not in sTypes else None

    def _typedNull(self, aResults, aCount):
        """A NULL of the type of the first typed of a CASE's results (first token, last, its written text), to
        be written aCount times: None where that result holds a marker or a window, or none is typed (a NULL,
        a character literal and a marker take the others' type), or where more than one copy of a result
        longer than a small part would be written."""
        sNodes = sqlgrammar.expressions(self.mTree)
        for sFirst, sLast, sText in aResults:
            if self._single(sFirst, sLast) or getattr(sNodes.get((sFirst, sLast)), 'data', None) in _UNTYPED:
                continue
            sType = self._exprType(sFirst, sLast)
            if sType is not None:
                return 'CAST(NULL AS %s)' % qualifiedType(sType)
            if sText is None or any(t.mKind == 'mark' or t.mUpper == 'OVER' for t in self.mTokens[sFirst:sLast + 1]):
                return None
            if not self._copyFree(sFirst, sLast + 1):
                return None           # a copy of a copy would grow the text by the nesting's depth
            if aCount > 1 and len(sText) > _SMALL_PART:
                return None           # copies as many as the CASE has results would grow it by their count
            return _typedNullOf(sText)
        return None

    def _writeBranches(self, aOutAt, aAt, aOpen, aCommas, aClose):
        """COALESCE or NVL just written, given one more branch: a NULL of the type the rules give its
        branches (pgrules' branch_type over each branch's type, no branch evaluated), where PostgreSQL's
        type would be another (a REAL with a NUMBER is a DOUBLE). A NULL or a character literal has no
        type of its own; a call holding a marker is left as it is (its value would go twice)."""
        if any(j not in aOutAt for j in [aAt, aOpen] + aCommas):
            return
        if len(aCommas) > 1 and self.mOut[aOutAt[aAt]] == functionName('NVL'):
            self.mOut[aOutAt[aAt]] = 'coalesce'   # NVL of more branches: the first not NULL, as folded below
        sBounds = [aOpen] + aCommas + [aClose]
        sSpans = list(zip(self._items(aOutAt, aOpen, aCommas), sBounds, sBounds[1:]))
        if any(t.mKind == 'mark' for t in self.mTokens[aOpen + 1:aClose]):
            return
        if not self._copyFree(aOpen + 1, aClose):
            # a branch holding a copy of its own is not copied again (the text would grow by the nesting's
            # depth): the branches folded pairwise by the rule's type instead, each written once
            self._foldBranches(aOutAt, aAt, sSpans)
            return
        sTyped = []
        sNulls = []
        sFirstTyped = None
        for sItem, sFrom, sTo in sSpans:
            sTokens = self.mTokens[sFrom + 1:sTo]
            if len(sTokens) == 1 and (sTokens[0].mKind == 'str' or sTokens[0].mUpper == 'NULL'):
                if sTokens[0].mUpper == 'NULL':
                    sNulls.append(sFrom + 1)
                continue
            sFirstTyped = sFirstTyped or sItem
            # a column's NULL of its type from the catalog; else a subquery of no row keeps the branch's type,
            # the store's DATE too; a CHECK or DEFAULT has none, and a CASE that never takes the branch types it
            # by its base type
            sType = self._exprType(sFrom + 1, sTo - 1)
            sTyped.append('CAST(NULL AS %s)' % qualifiedType(sType) if sType is not None else (
                '(CASE WHEN false THEN %s END)' if self.mRoles.mDefinition else '(SELECT %s WHERE false)') % sItem)
        if len(sTyped) == 1 and sNulls and not self.mRoles.mDefinition:
            # one typed branch: an untyped NULL would make PostgreSQL take its base type (a DATE a TIMESTAMP)
            sFrom, sTo = next((f + 1, t - 1) for i, f, t in sSpans if i == sFirstTyped)
            sNull = self._typedNull([(sFrom, sTo, sFirstTyped)], len(sNulls))
            for j in sNulls if sNull is not None else ():
                self.mOut[aOutAt[j]] = sNull
            if _copied(sNull):
                self.mCopiesAt.add(aClose)
        if len(sTyped) < 2:
            return
        if any(_copied(t) for t in sTyped):
            self.mCopiesAt.add(aClose)
        sType = sTyped[0]
        for sNext in sTyped[1:]:
            sType = 'vel_rules.branch_type(%s, %s)' % (sType, sNext)
        sCall = ' '.join(self.mOut[aOutAt[aAt]:])
        del self.mOut[aOutAt[aAt]:]
        self.mOut.append('coalesce(%s, %s)' % (sCall, sType))

    def _foldBranches(self, aOutAt, aAt, aSpans):
        """COALESCE or NVL just written as branch_value(branch_value(b1, b2), b3) ... over its typed branches
        (pgrules' branch_value, of branch_type's type), its NULLs left out; left as PostgreSQL's where a
        character literal takes the branches' type."""
        sTyped = []
        for sItem, sFrom, sTo in aSpans:
            sTokens = self.mTokens[sFrom + 1:sTo]
            if len(sTokens) == 1 and sTokens[0].mKind == 'str':
                return
            if len(sTokens) != 1 or sTokens[0].mUpper != 'NULL':
                sTyped.append(sItem)
        if not sTyped:
            return
        sValue = sTyped[0]
        for sNext in sTyped[1:]:
            sValue = 'vel_rules.branch_value(%s, %s)' % (sValue, sNext)
        del self.mOut[aOutAt[aAt]:]
        self.mOut.append('coalesce(%s)' % sValue)

    def _selectList(self):
        """{token index: text to write after it}: for the query of CREATE VIEW or CREATE TABLE ... AS, the
        alias that names an expression's column as the server names it; the result names of a query."""
        r = self.mRoles
        if r.mItems is None:
            return {}
        sNames = []
        for sFirst, sLast, sNaming in r.mItems:
            if sNaming is not None:
                sNames.append((self._systemName(sNaming), sLast, True))
            else:
                sText = self.mSql[self.mTokens[sFirst].mStart:self.mTokens[sLast].mEnd]
                sNames.append((sqltext.mapCode(sqltext.withoutComments(sText).strip(), sqltext.asciiUpper), sLast,
                               False))
        if not r.mAliased:
            self.mResult.mNames = [n for n, _, _ in sNames]
            return {}
        return {j: 'AS %s' % pgnames.pgQuoted(_cut(n)) for n, j, sNamed in sNames if not sNamed}


# a NUMBER of a precision and scale, as PostgreSQL names its type
_SCALED_NUMBER = re.compile(r'numeric\((\d+),(-?\d+)\)')


def _combinedKind(aText):
    """A type's text as the library's combination takes it: ('NUMBER', p, s) of a NUMBER of a scale,
    ('CHARACTER', varying, length, octets) of a CHARACTER or CHARACTER VARYING of a length; else None."""
    sMatch = _SCALED_NUMBER.fullmatch(aText)
    if sMatch is not None:
        return 'NUMBER', int(sMatch.group(1)), int(sMatch.group(2))
    sCharacter = pgtypes.characterOf(aText)
    return None if sCharacter is None else ('CHARACTER',) + sCharacter
# the values that take the type of what they meet, parentheses around them or not
_UNTYPED = ('string', 'marker', 'null')
# the calls written with keywords between their operands, typed over typed NULLs as they are written
_KEYWORD_FORMS = frozenset(('extract', 'position', 'substring_from', 'trim_from', 'overlay', 'function_trim',
                            'function_substring'))
# the literals of the grammar (sqlgrammar), NULL among them
_LITERALS = frozenset(('string', 'integer', 'exact', 'approximate', 'bytes', 'null', 'true', 'false', 'date_literal',
                       'time_literal', 'timestamp_literal', 'interval_literal'))
# the operators whose type a form over typed NULLs gives, as they are written
_OPERATORS = {'add': '+', 'subtract': '-', 'multiply': '*', 'divide': '/', 'concat': pgrules.CONCATENATION,
              'negative': '-', 'positive': '+'}


def _copied(aNull):
    """Whether a typed NULL (_Writer._typedNull's) holds a copy of a result rather than its type's name."""
    return aNull is not None and not aNull.startswith('CAST(NULL AS ')


def _typedNullOf(aValue):
    # a NULL of the value's type, the value never evaluated: no row, even of an aggregate of its own
    return '(SELECT %s LIMIT 0)' % aValue


def _cut(aName):
    """An expression's name cut to what PostgreSQL keeps, on a character's boundary."""
    return aName.encode('utf-8')[:_LONGEST_NAME].decode('utf-8', 'ignore')


def _astronomicalToBc(aText):
    """'-0001-01-01 ... BC' (the year as the system counts it, 0 = 1 BC) as PostgreSQL writes it."""
    sMatch = re.match(r'(\d+)(.*) BC$', aText)
    return '%04d%s BC' % (int(sMatch.group(1)) + 1, sMatch.group(2))


def quotedString(aText):
    """A text as a string literal of SQL."""
    return "'%s'" % aText.replace("'", "''")


def _stringLiteral(aText):
    """A string literal: as written, or as the store's literal text where PostgreSQL could read a value of
    its own into it."""
    if isSpecialText(aText[1:-1]):
        return textLiteral(aText)
    return aText


def textLiteral(aQuoted):
    """A quoted character value as the store's literal text (pgtypes.LITERAL_DOMAIN)."""
    return 'CAST(%s AS %s)' % (aQuoted, _storeType(pgtypes.LITERAL_DOMAIN))


def isNumberText(aText):
    """Whether a text is a number's as the system reads one."""
    return _NUMBER_TEXT_RE.fullmatch(aText) is not None


def isSpecialText(aText):
    """Whether PostgreSQL could read a text that holds letters as a datetime, an interval or a number the
    system's conversions do not read ('now', 'infinity', 'epoch', '1 day', 'Jan 1', 'NaN' ...): such a
    text is only text to PostgreSQL, which converts it to no datetime or number. The system's own forms of
    datetimes hold no letters; those of numbers an exponent; a BOOLEAN's are TRUE and FALSE."""
    if not _LETTER_RE.search(aText):
        return False
    return not _NUMBER_TEXT_RE.fullmatch(aText) and aText.strip(_BLANKS).upper() not in ('TRUE', 'FALSE')


_LETTER_RE = re.compile('[A-Za-z]')
_BLANKS = ' \t\n\x0b\x0c\r'
_NUMBER_TEXT_RE = re.compile(r'[ \t\n\x0b\x0c\r]*[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?[ \t\n\x0b\x0c\r]*')


from . import sqlgrammar  # noqa: E402  (it reads pgsql's tokens and keywords)


def translate(aSql, aUser, aCatalog=frozenset(), aConstraints=None, aColumns=None, aWidth=None, aTypeOf=None,
              aCombined=None):
    """The Translation of one statement (host variables already '?' markers); raises Refused or the
    store's data error of a literal. aConstraints(table as PostgreSQL's quoted name) gives the names of a
    table's constraints by kind ({'PK': [...], 'UK': [...], ...}, the system's names), for those ALTER TABLE
    ... ADD makes without a name; aColumns(the same) a table's columns in order as (the system's name,
    PostgreSQL's type text), for the values INSERT and UPDATE write; aWidth(PostgreSQL's text of a query) the count of
    its columns, for a query of INSERT whose columns the tables' do not tell; aTypeOf(PostgreSQL's text of an
    expression of typed NULLs) its type's text with its modifier, or None where PostgreSQL refuses it;
    aCombined(kind, kind) the kind (pgsql's _combinedKind's) the library combines two of one family into (a
    NUMBER's scale None: it has none), or None."""
    sWriter = _Writer(aSql, aUser, aCatalog, aConstraints)
    sWriter.mTypeOf = aTypeOf
    sWriter.mCombined = aCombined
    sWriter.mColumns = aColumns
    sWriter.mWidth = aWidth
    return sWriter.write()


# the module's binary types (pgtypes.MODULE_TYPES)
_BINARIES = ('BINARY', 'BINARY VARYING', 'BINARY LONG VARYING')


def _textCastCode(aType):
    """The data-type error of a character value a CAST to aType (PostgreSQL's text of the type) cannot read,
    or None where the target is itself character or binary, or DOUBLE, REAL or BOOLEAN (which the library
    reads, pgrules.castValue)."""
    sBase = aType.split('(')[0].strip()
    if sBase in ('numeric', 'integer', 'bigint', 'smallint', 'int8', 'int4', 'int2'):
        return 12006
    return None


def _alteredValue(aColumn, aType):
    """The USING of ALTER TABLE's new type aType (PostgreSQL's text of it) for a column (its quoted name):
    the column's values converted as a value written into the column is, a CHAR's blank-padded to its new
    length (no row trigger pads the rows the change rewrites); '' where PostgreSQL's own conversion is the
    system's."""
    sCast = _paddedValue(aColumn, aType)
    if sCast is None:
        sRounded = _writtenDigits(_FORMATTED.get(aType, aType))
        if sRounded is None:
            return ''
        sCast = _roundedValue(aColumn, *sRounded)
    return 'using %s' % sCast


def _paddedValue(aValue, aType):
    """A value written to a CHAR(n) column (aType PostgreSQL's text of it) converted and padded to n where no
    row trigger pads it (a column added or given a new type), or None for another type."""
    if textRoom(aType) is not None and textRoom(aType)[1]:
        return castValue(aValue, aType)
    return None


def _roundedValue(aValue, aDigits, aBase, aNumber=False):
    """A value written to a column (roundedDigits) as the system converts it; a DEFAULT's of a CHAR(n) (the
    base 'padded', the type standing for the digits) padded too. aNumber: the value is a number
    literal (writtenValue)."""
    if aBase == 'padded':
        return _paddedValue(aValue, aDigits)
    sWritten = writtenValue(aValue, aBase, aNumber)
    if sWritten is not None:
        return sWritten
    if aBase == 'interval':
        # a bare string or marker through text: PostgreSQL would hand it to the type's input without the
        # column's qualifier; any other value goes by the module's cast to the column's type
        if re.fullmatch(r"[(\s]*(\$\d+|'(?:[^']|'')*')[)\s]*", aValue):
            sType = aDigits if aDigits.startswith(pgtypes.MODULE_SCHEMA + '.') else \
                '%s.%s' % (pgtypes.MODULE_SCHEMA, aDigits)
            return 'CAST(CAST(%s AS pg_catalog.text) AS %s)' % (aValue, sType)
        return aValue
    if aBase == 'date':
        # a TIMESTAMP WITH TIME ZONE by its local time
        return 'vel_rules.date_truncated(CAST(%s AS timestamp))' % aValue
    if aBase == 'float':
        return pgrules.keptValue(aValue, aDigits)            # a FLOAT(p)'s digits
    if aBase == 'numeric':
        # NULL or a bare string has no type of its own: the column's, as PostgreSQL would give it; a marker has the
        # bound value's, which the module's cast reads (a DOUBLE as a DOUBLE)
        if re.fullmatch(r"[(\s]*(null|'(?:[^']|'')*')[)\s]*", aValue, re.I):
            aValue = 'CAST(%s AS numeric)' % aValue
        return 'vel_rules.number_column(%s)' % aValue
    # a text: a bound value too, a text the client converted for the column is itself, a DOUBLE the server's text
    return pgrules.renderedText(aValue, aDigits)


# the store's functions a value written into a column is converted by (a DEFAULT's text is the value inside)
CONVERSIONS = frozenset(('vel_text', 'empty_null', 'number_column', 'number_digits', 'number_value', 'real_value',
                         'double_value', 'integer_value', 'boolean_value',
                         'binary_value', 'timestamp_rounded', 'date_truncated',
                         'timestamp_text', 'date_text', 'time_text', 'module_text'))

# pgtypes' texts of PostgreSQL's own types as PostgreSQL names them back (a table's columns, translate's aColumns)
_FORMATTED = {'int2': 'smallint', 'int4': 'integer', 'int8': 'bigint', 'float4': 'real', 'float8': 'double precision'}

# the exact number columns a value too wide for refuses (PostgreSQL's text of their types)
_EXACT_COLUMN = re.compile(r'smallint|integer|bigint|numeric\(\d+,-?\d+\)')

# the kinds a query's values are converted to after the query runs (INSERT ... SELECT), as the server does
_ROUNDED_AFTER = ('date',)


@functools.lru_cache(maxsize=1024)
def _writtenDigits(aType):
    """roundedDigits of a column INSERT ... VALUES or UPDATE ... SET writes, and for the values the system
    converts otherwise on their way into it (pgrules.writtenValue) (0, its type)."""
    if writtenValue('', aType) is not None:
        return 0, aType
    return roundedDigits(aType)


@functools.lru_cache(maxsize=1024)
def roundedDigits(aType):
    """(digits, kind of conversion) of a column type (PostgreSQL's text of it) whose values the system converts
    otherwise than PostgreSQL (a DATE of the store's domain keeps whole seconds), or None. A NUMBER of no precision or
    a FLOAT(p) keeps its significant digits (pgrules.keptDigits); a value made text for a character type takes
    the system's rendering (pgrules.renderedText, the type standing for the digits)."""
    if pgtypes.floatDomainDigits(aType.strip().split('.')[-1].strip('"')) is not None:
        return pgrules.keptDigits(aType), 'float'
    if pgrules.textRoom(aType) is not None:
        return aType, 'text'
    if aType == pgtypes.DATE_DOMAIN:
        return 0, 'date'                # whole seconds, the fraction cut off
    # an interval: a character value read for the column's qualifier (the type standing for the digits)
    if pgtypes.moduleTypeName(aType) in _INTERVAL_TYPES:
        return aType, 'interval'
    # NUMBER without precision keeps 38 significant digits (pgrules), PostgreSQL's numeric every one
    if aType == 'numeric':
        return 38, 'numeric'
    return None

