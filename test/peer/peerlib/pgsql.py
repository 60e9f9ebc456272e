"""The system's SQL as PostgreSQL is to run it: each statement read once by the
peer's reader (sqltext) and written again token by token.

- names: a word that is no keyword of the system, and every quoted name, is
  written as PostgreSQL's quoted name of the system's name (pgnames), so that
  PostgreSQL's folding never merges or splits two names; a keyword of the
  system is written as the keyword, which PostgreSQL reads as the same name
  where it is one;
- literals: an integer is a NUMBER (numeric) where PostgreSQL's int would
  divide or overflow differently; an approximate one a DOUBLE; X'..' bytes;
  DATE, TIME, TIMESTAMP and INTERVAL literals read by the system's rules and
  written in a form PostgreSQL reads one way only; a string that PostgreSQL
  would take for one of its special values ('now', 'infinity' ...) is text,
  which no datetime or number takes;
- types: the system's type names in CREATE/ALTER TABLE and CAST as
  PostgreSQL's (pgtypes);
- refusals: each statement is first read by the system's grammar (sqlgrammar):
  what it has no rule for, or what only PostgreSQL reads (its operators and
  casts, dollar quotes, its statements and settings, its functions and
  catalogs), is the server's syntax error before PostgreSQL sees anything;
- schemas: each table, view, index and sequence the grammar finds is named with
  the user's schema (pgnames.USER_SCHEMA), DUAL with the store's;
- the text: every "%" in it is literal to the client library, markers written
  last (_finished).
"""
import re

from . import dictionary
from . import images as im
from . import pgnames
from . import pgtypes
from . import sqltext
from . import sqltypes
from .pgrules import RULES_SCHEMA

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

# The words that may open a statement the store runs, and the second word where the first needs one.
_STATEMENTS = {
    'SELECT': None, 'INSERT': None, 'UPDATE': None, 'DELETE': None, 'WITH': None, 'VALUES': None,
    'COMMIT': None, 'ROLLBACK': None, 'SAVEPOINT': None, 'RELEASE': ('SAVEPOINT',), 'TRUNCATE': ('TABLE',),
    'LOCK': ('TABLE',), 'COMMENT': ('ON',),
    'CREATE': ('TABLE', 'VIEW', 'INDEX', 'UNIQUE', 'OR', 'GLOBAL', 'LOCAL', 'SEQUENCE'),
    'DROP': ('TABLE', 'VIEW', 'INDEX', 'SEQUENCE'),
    'ALTER': ('TABLE', 'VIEW', 'INDEX', 'SEQUENCE'),
}

# Keywords the system reads one way and PostgreSQL another, written as PostgreSQL's
_SPELLED = {'MINUS': 'except', 'SYSDATE': 'localtimestamp(0)', 'SYSTIMESTAMP': 'current_timestamp',
            'SYSTIME': 'current_time'}
# forms the system's grammar has and the product does not serve
_NOT_SUPPORTED = {'CURRENT_ROLE', 'SYSTEM_USER', 'CURRENT_PATH', 'COLLATE', 'CORRESPONDING', 'NCHAR', 'NATIONAL',
                  'ROWNUM', 'RETURNING', 'CONNECT', 'PRIOR'}
# the words after which an integer is PostgreSQL's integer: row limits and positions of ORDER/GROUP BY
_INTEGER_AFTER = {'LIMIT', 'OFFSET', 'FIRST', 'NEXT'}
# the words before a "(" that opens no function's arguments
_NAME_LISTS = {'TABLE', 'INTO', 'REFERENCES', 'VIEW', 'ON', 'KEY', 'UNIQUE', 'EXISTS', 'INDEX', 'AS'}
# operators of two characters the system's scanner reads as one token
_PAIRS = {'<>', '!=', '<=', '>=', '||'}
# the bytes of PostgreSQL's names (NAMEDATALEN - 1)
_LONGEST_NAME = 63
# the datetime functions whose parenthesis holds a fractional-second precision (PostgreSQL's integer)
_PRECISION_CALLS = {'LOCALTIMESTAMP', 'LOCALTIME', 'CURRENT_TIMESTAMP', 'CURRENT_TIME', 'SYSTIMESTAMP'}
_COMPARISONS = {'=', '<>', '!=', '<', '>', '<=', '>='}
# the reserved words, which name no column; those of them that are values
_RESERVED = frozenset((_CATEGORY_0 + ' ' + _CATEGORY_1).split())
_VALUE_WORDS = {'NULL', 'TRUE', 'FALSE', 'USER', 'CURRENT_USER', 'SESSION_USER', 'CURRENT_DATE', 'CURRENT_TIME',
                'CURRENT_TIMESTAMP', 'LOCALTIME', 'LOCALTIMESTAMP', 'SYSDATE', 'SYSTIME', 'SYSTIMESTAMP',
                'CURRENT_SCHEMA', 'CURRENT_CATALOG', 'ROWID'}
# what may stand before the left operand of an IN
_BOUNDARIES = {'(', ',', 'AND', 'OR', 'NOT', 'WHERE', 'ON', 'WHEN', 'THEN', 'ELSE', 'HAVING', 'SELECT', 'CHECK',
               'DISTINCT', 'RETURN'}
# functions whose value changes from one call to the next: an IN's left operand holding one is taken once
_CHANGING = {'RANDOM', 'NEXTVAL', 'CLOCK_DATE', 'CLOCK_LOCALTIME', 'CLOCK_LOCALTIMESTAMP', 'CLOCK_TIME',
             'CLOCK_TIMESTAMP'}
_ARITHMETIC = {'+', '-', '*', '/', '||'}
# single characters of code PostgreSQL reads as the system does
_PUNCTUATION = set('(),.*+-/<>=;')
# the words of the typed literals the system has
_DATETIME_WORDS = ('DATE', 'TIME', 'TIMESTAMP')
# type words a type may be spelled with (sqltext.TYPES), and the words of its qualifiers
_TYPE_WORDS = frozenset(w for k in sqltext.TYPES for w in k.split()) | {
    'WITH', 'WITHOUT', 'TIME', 'ZONE', 'TO', 'YEAR', 'MONTH', 'DAY', 'HOUR', 'MINUTE', 'SECOND', 'PRECISION'}
_TYPE_UNITS = {'CHARACTERS', 'CHARACTER', 'CHAR', 'OCTETS', 'OCTET', 'BYTES', 'BYTE'}
# the words opening an element of a table's definition that is no column (and ADD [COLUMN]'s own word)
_TABLE_ELEMENTS = {'CONSTRAINT', 'PRIMARY', 'UNIQUE', 'FOREIGN', 'CHECK', 'COLUMN'}


def _comparedInteger(aText):
    """An integer literal compared: the store's integer literal where bigint holds it (a NUMBER against a
    DOUBLE or REAL, PostgreSQL's bigint against anything else), else PostgreSQL's numeric."""
    if int(aText) < 2 ** 63:
        return 'CAST(%s AS %s)' % (aText, pgtypes.INTEGER_LITERAL_DOMAIN)
    return aText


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
        self.mVerb = ''               # the first word
        self.mNames = None            # the result names of a query's select list, or None
        self.mDomains = []            # (name, base, check) the statement's types need
        self.mCreated = None          # the table CREATE TABLE makes, as PostgreSQL's quoted name
        self.mLocks = False           # a query that locks its rows (FOR UPDATE)
        self.mReplaced = None         # CREATE OR REPLACE VIEW as a DROP and a CREATE of the view
        self.mDropped = None          # the table DROP TABLE drops, as PostgreSQL's quoted name (qualified)


class _Writer:
    def __init__(self, aSql, aUser, aCatalog, aConstraints=None):
        self.mSql = aSql
        self.mUser = aUser
        self.mCatalog = aCatalog      # PostgreSQL's own relation names (pg_catalog's), refused as names
        self.mConstraints = aConstraints
        self.mTokens = tokens(aSql)
        self.mOut = []
        self.mArgs = []               # per open parenthesis: the commas read in it
        self.mAddItems = set()        # the "(" and commas before the columns of ALTER TABLE's ADD (...)
        self.mDefinesTable = False    # CREATE TABLE (not ... AS a query) or ALTER TABLE
        self.mColumns = None          # a table's columns and their types (translate's aColumns)
        self.mResult = Translation()
        self.mTree = None             # the statement as the system's grammar reads it (sqlgrammar)
        self.mSchemaBefore = {}       # token index -> the schema written before the table name it starts
        self.mSchemaAt = {}           # token index of a name's schema part -> PostgreSQL's schema
        self.mTypesAt = {}            # token index where a type is spelled -> PostgreSQL's type text

    # ------------------------------------------------------------ reading

    def tok(self, i):
        return self.mTokens[i] if 0 <= i < len(self.mTokens) else None

    def up(self, i):
        t = self.tok(i)
        return t.mUpper if t is not None and t.mKind == 'word' else (t.mText if t is not None else None)

    def _inCreatingQuery(self, aAt):
        """Whether token aAt stands in the query of a CREATE TABLE ... AS, which runs once."""
        if 'TABLE' not in (self.up(1), self.up(2), self.up(3)):
            return False
        sDepth = 0
        for j in range(aAt):
            t = self.tok(j)
            if t.mKind == 'other' and t.mText == '(':
                sDepth += 1
            elif t.mKind == 'other' and t.mText == ')':
                sDepth -= 1
            elif sDepth == 0 and self.up(j) == 'AS':
                return True
        return False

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

    def typeAt(self, i):
        """(PostgreSQL's type text, index after the type) of the type spelled from token i."""
        j = i
        sParts = []
        while j < len(self.mTokens):
            t = self.mTokens[j]
            if t.mKind == 'word' and t.mUpper in _TYPE_WORDS:
                # WITH and TO go on a type only as its zone or its interval's last field
                if t.mUpper in ('WITH', 'WITHOUT') and self.up(j + 1) != 'TIME':
                    break
                if t.mUpper == 'TO' and not (sParts and sParts[0] == 'INTERVAL'):
                    break
                sParts.append(t.mUpper)
                j += 1
                continue
            if t.mText == '(' and sParts:
                k = j + 1
                sArgs = []
                while k < len(self.mTokens) and self.mTokens[k].mText != ')':
                    u = self.mTokens[k]
                    if u.mKind == 'num' and u.mText.isdigit() or u.mText in (',', '-', '+') or \
                            u.mKind == 'word' and u.mUpper in _TYPE_UNITS:
                        sArgs.append(u.mUpper)
                        k += 1
                        continue
                    self.refuse(k)
                if k >= len(self.mTokens):
                    self.refuse(j)
                sParts.append('(' + ' '.join(sArgs) + ')')
                j = k + 1
                continue
            break
        if not sParts:
            self.refuse(i)
        sDeclared = sqltext.declaredType(' '.join(sParts))
        if sDeclared is None:
            self.refuse(i)
        if self.up(j) == 'ARRAY':
            self.refuse(j)            # PostgreSQL's array of the type
        try:
            sText, sDomains = pgtypes.pgType(sDeclared)
        except pgtypes.TypeError_ as sErr:
            raise Refused(str(sErr), '', '42000') from sErr
        self.mResult.mDomains += sDomains
        self.mTypesAt[i] = sText
        return sText, j

    def literal(self, i):
        """A typed DATE/TIME/TIMESTAMP/INTERVAL literal at token i: (text, index after), or None."""
        t = self.tok(i)
        sUp = t.mUpper
        j = i + 1
        sZone = None
        if sUp in ('TIME', 'TIMESTAMP') and self.up(j) in ('WITH', 'WITHOUT') and self.up(j + 1) == 'TIME' and \
                self.up(j + 2) == 'ZONE':
            sZone = self.up(j) == 'WITH'
            j += 3
        s = self.tok(j)
        if s is None or s.mKind != 'str':
            return None
        sValue = s.mText[1:-1].replace("''", "'")
        if sUp == 'INTERVAL':
            sQual = self.mSql[s.mEnd:]
            sMatch = sqltypes.QUALIFIER_RE.match(sQual.lstrip())
            if sMatch is None:
                self.refuse(j)
            sQualifier = sqltypes.intervalQualifier(sMatch)
            if sQualifier is None:
                self.refuse(j)
            sText, _ = sqltypes.readIntervalLiteral(sValue, sQualifier)
            sEnd = s.mEnd + (len(sQual) - len(sQual.lstrip())) + sMatch.end()
            k = j + 1
            while k < len(self.mTokens) and self.mTokens[k].mStart < sEnd:
                k += 1
            sType = pgtypes.pgType(_intervalDecl(sQualifier))[0]
            return "CAST('%s' AS %s)" % (sText, sType), k
        sType, sCanon = sqltypes.readDatetimeLiteral({'DATE': im.DATE, 'TIME': im.TIME,
                                                      'TIMESTAMP': im.TIMESTAMP}[sUp], sValue)
        if sZone is False and sType in (im.TIME_TZ, im.TIMESTAMP_TZ):
            raise sqltypes.dataError(12013 if sUp != 'TIME' else 12015)
        sPg = {im.DATE: pgtypes.DATE_DOMAIN, im.TIME: 'time', im.TIMESTAMP: 'timestamp',
               im.TIME_TZ: 'timetz', im.TIMESTAMP_TZ: 'timestamptz'}[sType]
        if sZone and sType in (im.TIME, im.TIMESTAMP):
            sPg += 'tz'
        if sCanon.startswith('-'):
            sCanon = sCanon[1:] + ' BC'   # the system's year 0 and before: PostgreSQL's BC years
            sCanon = _astronomicalToBc(sCanon)
        return "CAST('%s' AS %s)" % (sCanon, sPg), j + 1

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
        self._schemas()
        sVerb = self.up(0)
        if sTokens[0].mKind != 'word' and sTokens[0].mText != '(':
            self.refuse(0)
        if sTokens[0].mText == '(':
            sVerb = 'SELECT'
        elif sVerb not in _STATEMENTS:
            self.refuse(0)
        elif _STATEMENTS[sVerb] is not None and self.up(1) not in _STATEMENTS[sVerb]:
            self.refuse(1)
        self.mResult.mVerb = sVerb
        for j in range(2, len(sTokens) - 1):
            # a call qualified by a name: the system's functions have none (PostgreSQL would look for
            # its schema), unless it is a table's list of columns
            if sTokens[j + 1].mText == '(' and sTokens[j - 1].mText == '.' and \
                    sTokens[j].mKind in ('word', 'qname') and not self._listFollows(j):
                self.refuse(j)
        if sVerb == 'CREATE' and self.up(1) == 'OR' and (self.up(2) != 'REPLACE' or self.up(3) != 'VIEW'):
            self.refuse(2)
        sDepth = 0
        # per open parenthesis: what opened it ('cast', 'type', 'call', 'table', None)
        sOpen = []
        sOrderBy = set()              # depths inside an ORDER BY or GROUP BY list
        sCreateTable = sVerb == 'CREATE' and self._createsTable()
        sAlterTable = sVerb == 'ALTER' and self.up(1) == 'TABLE'
        sUpdate = sVerb == 'UPDATE'
        sSelectList = self._selectList()
        self.mDefinesTable = sAlterTable or sCreateTable and not any(
            t.mUpper == 'AS' and self.up(j + 1) == 'SELECT' for j, t in enumerate(sTokens) if t.mKind == 'word')
        if sCreateTable or sAlterTable:
            sSelectList.update(self._constraintNames())
        sSkip, sAdds = set(), {}
        sOutAt = {}                   # token index -> where its text starts in sOut
        sLists = {}                   # IN lists written item by item, by their closing parenthesis
        sDecodes = {}                 # DECODE calls written as CASE, likewise
        sBranches = {}                # COALESCE and NVL calls given the rules' type of their branches
        sCasts = []                   # per CAST open: where its value starts in sOut
        i = 0
        sOut = self.mOut
        while i < len(sTokens):
            t = sTokens[i]
            k = t.mKind
            sPrev = sTokens[i - 1] if i > 0 else None
            sNext = sTokens[i + 1] if i + 1 < len(sTokens) else None
            sOutAt[i] = len(sOut)
            if i in self.mSchemaAt:
                sOut.append(self.mSchemaAt[i])
                i += 1
                continue
            if i in self.mSchemaBefore:
                sOut.append(self.mSchemaBefore[i] + '.')
            if i in sSelectList:
                sOut.append(sSelectList[i])
            if k == 'word':
                u = t.mUpper
                if u in _NOT_SUPPORTED:
                    self.notSupported(i)
                if sNext is not None and sNext.mKind == 'str' and u not in _DATETIME_WORDS + ('INTERVAL',) and \
                        (u not in KEYWORDS or u in FUNCTIONS or u in _TYPE_WORDS or not sNext.mSpaceBefore) and \
                        not (u == 'ZONE' and self.up(i - 1) == 'TIME' and self.up(i - 2) == 'AT'):
                    self.refuse(i + 1)    # PostgreSQL's typed literals: type 'text', E'...' and the like
                if u in _DATETIME_WORDS + ('INTERVAL',) and not (sPrev is not None and sPrev.mText == '.'):
                    sLit = self.literal(i)
                    if sLit is not None:
                        sOut.append(sLit[0])
                        i = sLit[1]
                        continue
                if u in ('BY',) and sPrev is not None and sPrev.mKind == 'word' and sPrev.mUpper in ('ORDER', 'GROUP'):
                    sOrderBy.add(sDepth)
                elif u in ('LIMIT', 'OFFSET', 'FETCH', 'HAVING', 'UNION', 'EXCEPT', 'INTERSECT', 'MINUS', 'FOR',
                           'WHERE', 'FROM'):
                    sOrderBy.discard(sDepth)
                if u in ('INSERT', 'UPDATE', 'DELETE', 'MERGE') and i > 0 and sVerb in ('SELECT', 'WITH', 'VALUES'):
                    if u == 'UPDATE' and sPrev is not None and sPrev.mKind == 'word' and sPrev.mUpper == 'FOR':
                        self.mResult.mLocks = True
                    else:
                        self.refuse(i)        # a query changes no row (PostgreSQL's WITH ... DELETE would)
                if u == 'INTO' and not (sVerb == 'INSERT' and i == 1):
                    self.refuse(i)            # SELECT ... INTO a table is PostgreSQL's CREATE TABLE
                if u == 'ON' and sNext is not None and sNext.mUpper == 'CONFLICT':
                    self.refuse(i + 1)        # PostgreSQL's own upsert
                if sUpdate and sDepth == 0 and u == 'FROM':
                    self.refuse(i)        # UPDATE ... FROM is PostgreSQL's own
                if sVerb == 'DELETE' and sDepth == 0 and u == 'USING':
                    self.refuse(i)
                if u == 'ARRAY':
                    self.refuse(i)            # PostgreSQL's arrays: the system has none
                if self._postgresOnly(u, i, sPrev, sNext, sVerb, sDepth, sOrderBy):
                    self.refuse(i)
                if u == 'AS' and sDepth == 0 and sVerb in ('CREATE', 'ALTER') and 'SEQUENCE' in (
                        self.up(1), self.up(2)):
                    sOut.append('as')         # a sequence's type: the system's names only
                    sType, i = self.typeAt(i + 1)
                    sOut.append(sType)
                    continue
                if sNext is not None and sNext.mText == '(' and (sPrev is None or sPrev.mText != '.'):
                    if u == 'CAST':
                        sOut.append('CAST')
                        sOut.append('(')
                        sCasts.append(len(sOut))
                        sOpen.append('cast')
                        self.mArgs.append(0)
                        sDepth += 1
                        i += 2
                        continue
                    if u not in KEYWORDS and not self._listFollows(i):
                        self.refuse(i)    # a function the system has not
                if (sCreateTable or sAlterTable) and self._columnTypeFollows(i, sDepth, sOpen, sCreateTable):
                    sOut.append(self.name(t.mUpper, i))
                    sType, i = self.typeAt(i + 1)
                    sOut.append(sType)
                    continue
                if sAlterTable and u == 'TYPE':
                    sOut.append('type')      # ALTER COLUMN c SET DATA TYPE t
                    sType, i = self.typeAt(i + 1)
                    if self.up(i) == 'USING':
                        self.refuse(i)        # PostgreSQL's own conversion clause
                    sOut.append(sType)
                    continue
                if sAlterTable and u == 'ADD' and sDepth == 0 and sNext is not None and sNext.mText == '(':
                    # ADD (c t, ...): PostgreSQL adds one column a clause
                    sClose = self._closing(i + 1)
                    sAdds.update({j: ', add' for j in range(i + 2, sClose) if self.mTokens[j].mText == ','
                                  and self._depthAt(i + 1, j) == 1})
                    self.mAddItems.update(sAdds, (i + 1,))
                    sSkip.update((i + 1, sClose))
                    sOut.append('add')
                    i += 1
                    continue
                if u == 'IN' and sNext is not None and sNext.mText == '(':
                    sList = self._inList(i)
                    if sList is not None:
                        sLists[sList[0]] = sList[1:]
                if u == 'DECODE' and sNext is not None and sNext.mText == '(' and \
                        (sPrev is None or sPrev.mText != '.'):
                    sClose = self._closing(i + 1)
                    sDecodes[sClose] = (i, i + 1, [j for j in range(i + 2, sClose) if self.mTokens[j].mText == ','
                                                   and self._depthAt(i + 1, j) == 1])
                if u in ('COALESCE', 'NVL') and sNext is not None and sNext.mText == '(' and \
                        (sPrev is None or sPrev.mText != '.'):
                    sClose = self._closing(i + 1)
                    sBranches[sClose] = (i, i + 1, [j for j in range(i + 2, sClose) if self.mTokens[j].mText == ','
                                                    and self._depthAt(i + 1, j) == 1])
                if u in KEYWORDS:
                    if u in ('USER', 'CURRENT_USER', 'SESSION_USER', 'LOGON_USER', 'CURRENT_SCHEMA') and \
                            (sNext is None or sNext.mText != '(') and (sPrev is None or sPrev.mText != '.'):
                        sOut.append(quotedString(self.mUser))
                    elif u == 'CURRENT_CATALOG' and (sNext is None or sNext.mText != '('):
                        sOut.append(quotedString(dictionary.CATALOG))
                    elif u in _SPELLED and (sPrev is None or sPrev.mText != '.'):
                        sOut.append(_SPELLED[u])
                    else:
                        sOut.append(t.mText.lower() if t.mText.isascii() else sqltext.asciiUpper(t.mText).lower())
                else:
                    sOut.append(self.name(u, i))
            elif k == 'qname':
                if sNext is not None and sNext.mKind == 'str':
                    self.refuse(i + 1)
                if sNext is not None and sNext.mText == '(' and not self._listFollows(i):
                    self.refuse(i)
                if (sCreateTable or sAlterTable) and self._columnTypeFollows(i, sDepth, sOpen, sCreateTable):
                    sOut.append(self.name(quotedName(t.mText), i))
                    sType, i = self.typeAt(i + 1)
                    sOut.append(sType)
                    continue
                sOut.append(self.name(quotedName(t.mText), i))
            elif k == 'str':
                if sPrev is not None and sPrev.mText == ')':
                    self.refuse(i)
                if self.up(0) == 'COMMENT' and self.up(i - 1) == 'IS':
                    sOut.append(t.mText)    # a comment's text is a literal, no value
                elif self._comparedNumberText(i, sOpen):
                    sOut.append('CAST(%s AS %s)' % (t.mText, pgtypes.NUMBER_TEXT_DOMAIN))
                else:
                    sOut.append(_stringLiteral(t.mText))
            elif k == 'hex':
                sHex = re.sub(r'\s', '', t.mText[2:-1])
                sOut.append("'\\x%s'::bytea" % sHex.lower())
            elif k == 'num':
                sOut.append(self._number(i, sDepth, sOpen, sOrderBy))
            elif k == 'mark':
                if sVerb == 'CREATE' and 'VIEW' in (self.up(1), self.up(3)):
                    # the client library would write the bound value into the view for good
                    raise Refused('parameters are not allowed in views')
                if sVerb in ('CREATE', 'ALTER') and not self._inCreatingQuery(i):
                    # likewise into a DEFAULT, a CHECK or any other part of an object's definition
                    raise Refused('parameters are not allowed in data definition')
                self.mResult.mParams.append(self.mResult.mMarks)
                self.mResult.mMarks += 1
                sOut.append('$%d' % self.mResult.mMarks)
            elif k == 'other' and i in sSkip:
                pass                       # the parentheses of ALTER TABLE's ADD (...)
            elif k == 'other' and i in sAdds:
                sOut.append(sAdds[i])
            elif k == 'other':
                c = t.mText
                if c not in _PUNCTUATION and c not in _PAIRS:
                    self.refuse(i)
                if c == ';':
                    self.refuse(i)        # one statement at a time
                if c == '(':
                    sDepth += 1
                    sOpen.append(self._opener(i))
                    self.mArgs.append(0)
                elif c == ')':
                    if not sOpen:
                        self.refuse(i)
                    sOrderBy.discard(sDepth)
                    sDepth -= 1
                    sOpen.pop()
                    self.mArgs.pop()
                elif c == ',' and self.mArgs:
                    self.mArgs[-1] += 1
                elif c == '.' and sNext is not None and sNext.mText == '(':
                    self.refuse(i)
                sOut.append(c)
                if i in sLists:
                    self._writeInList(sOutAt, *sLists[i])
                if i in sDecodes:
                    self._writeDecode(sOutAt, *sDecodes[i])
                if i in sBranches:
                    self._writeBranches(sOutAt, *sBranches[i])
            else:                      # colon, assign, '..', '??(' ...
                self.refuse(i)
            # CAST's type
            if k == 'word' and t.mUpper == 'AS' and sOpen and sOpen[-1] == 'cast':
                sType, i = self.typeAt(i + 1)
                sStart = sCasts.pop()
                self._checkedText(sStart, sType)
                self._rounded(sStart, sType)
                sOut.append(sType)
                continue
            i += 1
        if sOpen:
            self.refuse(len(sTokens) - 1)
        sRows = self._roundedRows()
        if sRows is not None and sRows[0] in sOutAt:
            # the query's rows as it gives them, each value then rounded as a value written into its column
            sAt, sCount, sRounded, sLiterals = sRows
            sNames = ['vel_rows.c%d' % (p + 1) for p in range(sCount)]
            sItems = [_roundedValue(n if sRounded[p][1] == 'interval' else 'vel_rules.%s(%s, NULL::%s)' % (
                'assigned_text' if p in sLiterals else 'assigned', n,
                'timestamp' if sRounded[p][1] == 'date' else sRounded[p][1]), *sRounded[p])
                if p in sRounded else n for p, n in enumerate(sNames)]
            sOut[sOutAt[sAt]:] = ['SELECT', ', '.join(sItems), 'FROM', '('] + sOut[sOutAt[sAt]:] + [
                ')', 'vel_rows', '(%s)' % ', '.join(n.split('.')[1] for n in sNames)]
        for sFrom, sTo, sDigits, sBase in reversed(self._writtenValues() + self._defaultValues()):
            if sFrom in sOutAt and (sTo in sOutAt or sTo == len(sTokens)):
                sEnd = sOutAt[sTo] if sTo in sOutAt else len(sOut)
                sValue = ' '.join(sOut[sOutAt[sFrom]:sEnd])
                sOut[sOutAt[sFrom]:sEnd] = [_roundedValue(sValue, sDigits, sBase)]
        self.mResult.mText = ' '.join(sOut)
        if sCreateTable:
            self.mResult.mCreated = self._createdTable()
        if sVerb == 'DROP' and self.up(1) == 'TABLE':
            sAt = 2 + (2 if self.up(2) == 'IF' else 0)
            sParts = [sAt]
            while self.up(sParts[-1] + 1) == '.':
                sParts.append(sParts[-1] + 2)
            self.mResult.mDropped = '.'.join(self._quotedPart(j) for j in sParts if self.tok(j) is not None)
        if sVerb == 'CREATE' and self.up(1) == 'OR':
            # OR REPLACE makes the view anew, whatever its columns were (PostgreSQL's keeps them)
            sName = sOut[4:sOut.index('as') if 'as' in sOut else 5]
            while sName and sName[-1] == ')':
                sName = sName[:sName.index('(')]
            self.mResult.mReplaced = ('DROP VIEW IF EXISTS %s; %s' % (
                ' '.join(sName), ' '.join(sOut[:1] + sOut[3:])))
        return self.mResult

    def _constraintNames(self):
        """{token index: CONSTRAINT name to write before it} for each constraint CREATE TABLE or ALTER
        TABLE ... ADD makes without a name: TABLE_PK, and TABLE_UK_n, TABLE_FK_n, TABLE_CK_n with n its
        place among the table's constraints of its kind, named ones counted (as the dictionary shows
        them); added to a table, the next n no constraint of the table has."""
        j = 1
        while self.up(j) != 'TABLE':
            j += 1
        j += 1
        sFirst = j
        while self.up(j + 1) == '.':
            j += 2
        sName = self.tok(j)
        sAlter = self.mResult.mVerb == 'ALTER'
        if sName is None or sName.mKind not in ('word', 'qname') or self.up(j + 1) != ('ADD' if sAlter else '('):
            return {}
        sTable = quotedName(sName.mText) if sName.mKind == 'qname' else sName.mUpper
        sExisting = {}
        if sAlter:
            if self.mConstraints is None:
                return {}
            sExisting = self.mConstraints(' '.join(self._quotedPart(k) for k in range(sFirst, j + 1)))
            sOpen, sClose, sLevel = j + 1, len(self.mTokens), (0, 1)
        else:
            sOpen = j + 1
            sClose, sLevel = self._closing(sOpen), (1,)
        sCounts = {k: len(v) for k, v in sExisting.items()}
        sTaken = {n for v in sExisting.values() for n in v}
        sOut = {}
        sDepth = 0
        for k in range(sOpen, sClose):
            t = self.mTokens[k]
            sDepth += {'(': 1, ')': -1}.get(t.mText, 0) if t.mKind == 'other' else 0
            if sDepth not in sLevel or t.mKind != 'word':
                continue
            sKind = {'PRIMARY': 'PK', 'UNIQUE': 'UK', 'FOREIGN': 'FK', 'REFERENCES': 'FK', 'CHECK': 'CK'}.get(t.mUpper)
            if sKind is None or sKind == 'PK' and self.up(k + 1) != 'KEY':
                continue
            if t.mUpper == 'REFERENCES' and self._foreignKeyBefore(sOpen, k):
                continue              # FOREIGN KEY (...) REFERENCES: counted at FOREIGN
            sCounts[sKind] = sCounts.get(sKind, 0) + 1
            if self.up(k - 2) == 'CONSTRAINT':
                continue
            sGiven = '%s_PK' % sTable if sKind == 'PK' else '%s_%s_%d' % (sTable, sKind, sCounts[sKind])
            while sKind != 'PK' and sGiven in sTaken:
                sCounts[sKind] += 1
                sGiven = '%s_%s_%d' % (sTable, sKind, sCounts[sKind])
            sTaken.add(sGiven)
            sOut[k] = 'CONSTRAINT %s' % pgnames.pgQuoted(sGiven)
        return sOut

    def _schemas(self):
        """Where the statement's tables, views, indexes and sequences live: a name without its schema is
        the user's (pgnames.USER_SCHEMA), DUAL the store's own; the schema PUBLIC is the user's too. A name
        of the statement's WITH clause is none of them."""
        sTables, sLocal = sqlgrammar.tableNames(self.mTree)
        sLocal = {self._systemName(j) for j in sLocal}
        for sFirst, sLast in sTables:
            sName = self._systemName(sFirst)
            if sFirst == sLast and sName not in sLocal:
                self.mSchemaBefore[sFirst] = RULES_SCHEMA if sName == 'DUAL' else pgnames.USER_SCHEMA
            elif sFirst != sLast and sName == 'PUBLIC':
                self.mSchemaAt[sFirst] = pgnames.USER_SCHEMA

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

    def _foreignKeyBefore(self, aOpen, aAt):
        """Whether REFERENCES at token aAt ends a FOREIGN KEY (...) clause."""
        k = aAt - 1
        if self.up(k) != ')':
            return False
        sDepth = 0
        while k > aOpen:
            sDepth += {')': 1, '(': -1}.get(self.mTokens[k].mText, 0)
            if sDepth == 0:
                break
            k -= 1
        return self.up(k - 1) == 'KEY' and self.up(k - 2) == 'FOREIGN'

    def _createdTable(self):
        """The name CREATE TABLE makes, as PostgreSQL's quoted name (its last part)."""
        j = 1
        while self.up(j) != 'TABLE':
            j += 1
        j += 1
        sFirst = j
        while self.tok(j + 1) is not None and self.tok(j + 1).mText == '.':
            j += 2
        return ''.join(self._quotedPart(k) for k in range(sFirst, j + 1))

    # ------------------------------------------------------------ contexts

    def _listFollows(self, i):
        """Whether the "(" after the name at token i opens a list of names (CREATE TABLE t (...), INSERT
        INTO t (...), REFERENCES t (...), CREATE INDEX i ON t (...)), not a function's arguments; the
        name may be qualified."""
        while i >= 2 and self.tok(i - 1).mText == '.' and self.tok(i - 2).mKind in ('word', 'qname'):
            i -= 2
        sPrev = self.tok(i - 1)
        if sPrev is None or sPrev.mKind != 'word':
            return False
        if sPrev.mUpper == 'INTO':
            return self.mResult.mVerb == 'INSERT'
        return sPrev.mUpper in _NAME_LISTS and self.mResult.mVerb in ('CREATE', 'ALTER')

    def _inList(self, i):
        """For IN at token i followed by a list of two or more items: (index of the list's closing
        parenthesis, first token of the left operand, the NOT or IN token ending it, whether NOT IN, the
        list's opening parenthesis, its top-level commas); None for a subquery, one item, or a left
        operand not read back here (PostgreSQL's own IN is left then)."""
        sOpen = i + 1
        if self.up(sOpen + 1) in ('SELECT', 'WITH', 'VALUES'):
            return None
        sClose = self._closing(sOpen)
        sCommas = [j for j in range(sOpen + 1, sClose) if self.mTokens[j].mText == ','
                   and self._depthAt(sOpen, j) == 1]
        if not sCommas:
            return None
        sNegated = self.up(i - 1) == 'NOT' and self.tok(i - 1).mKind == 'word'
        sEnd = i - 1 if sNegated else i
        sStart = self._operandStart(sEnd - 1)
        if sStart is None or sStart >= sEnd:
            return None
        return sClose, sStart, sEnd, sNegated, sOpen, sCommas

    def _operandStart(self, j):
        """The first token of the operand that ends at token j (names, literals, markers, calls and
        parenthesized groups joined by arithmetic), or None where what stands before it is no boundary
        of a predicate."""
        while True:
            t = self.tok(j)
            if t is None:
                return None
            if t.mText == ')':
                sDepth = 0
                while j >= 0:
                    sDepth += {')': 1, '(': -1}.get(self.mTokens[j].mText, 0)
                    if sDepth == 0:
                        break
                    j -= 1
                sCalled = self.tok(j - 1)
                if sCalled is not None and sCalled.mKind == 'word' and \
                        (sCalled.mUpper not in _RESERVED or sCalled.mUpper in _PRECISION_CALLS) and \
                        self.up(j - 2) != '.':
                    j -= 1
            elif t.mKind == 'str':
                if self.up(j - 1) in _DATETIME_WORDS:
                    j -= 1
            elif t.mKind == 'word':
                if t.mUpper in _RESERVED and t.mUpper not in _VALUE_WORDS:
                    return None
            elif t.mKind not in ('qname', 'num', 'hex', 'mark'):
                return None
            sBefore = self.tok(j - 1)
            if sBefore is not None and sBefore.mText == '.':
                j -= 2
                continue
            if sBefore is not None and sBefore.mText in _ARITHMETIC:
                sPrior = self.tok(j - 2)
                if sBefore.mText in ('-', '+') and (sPrior is None or sPrior.mText in _BOUNDARIES or
                                                     sPrior.mKind == 'word' and sPrior.mUpper in _BOUNDARIES):
                    return j - 1      # a sign
                j -= 2
                continue
            if sBefore is None or sBefore.mText in _BOUNDARIES or \
                    sBefore.mKind == 'word' and sBefore.mUpper in _BOUNDARIES:
                return j
            return None

    def _writeInList(self, aOutAt, aStart, aEnd, aNegated, aOpen, aCommas):
        """The IN list just written, written again as one comparison of the left operand with each item
        (OR; NOT IN: <> and AND), so that each item meets it through the store's operators and not as one
        array of a type PostgreSQL chose; NULL as IN keeps it. A left operand holding a marker, a
        subquery or a value that changes is taken once, in a subquery."""
        sOut = self.mOut
        if any(j not in aOutAt for j in [aStart, aEnd, aOpen] + aCommas):
            return                    # a token written with others: PostgreSQL's own IN stays
        sLeft = ' '.join(sOut[aOutAt[aStart]:aOutAt[aEnd]])
        sItems = self._items(aOutAt, aOpen, aCommas)
        sOp, sJoin = ('<>', ' AND ') if aNegated else ('=', ' OR ')
        self._once(aOutAt[aStart], aStart, aEnd, sLeft,
                   lambda aLeft: '(%s)' % sJoin.join('%s %s %s' % (aLeft, sOp, sItem) for sItem in sItems))

    def _items(self, aOutAt, aOpen, aCommas):
        """The texts written for the items of a parenthesis just closed, split at its top-level commas."""
        sOut = self.mOut
        sBounds = [aOutAt[aOpen] + 1] + [aOutAt[c] + 1 for c in aCommas] + [len(sOut)]
        return [' '.join(sOut[a:b - 1]) for a, b in zip(sBounds, sBounds[1:])]

    def _once(self, aOutStart, aStart, aEnd, aValue, aBuild):
        """Replaces what is written from aOutStart on with aBuild(the value's text), the value (tokens
        aStart to aEnd) written there more than once; a value holding a marker, a subquery or a value that
        changes is taken once, in a subquery, written before the rest as its markers are bound."""
        sOnce = any(t.mKind == 'mark' or t.mKind == 'word' and (t.mUpper in _CHANGING or t.mUpper == 'SELECT')
                    for t in self.mTokens[aStart:aEnd])
        if sOnce:
            sText = '(WITH vel_in (vel_left) AS (SELECT %s) SELECT %s FROM vel_in)' % (
                aValue, aBuild('vel_in.vel_left'))
        else:
            sText = aBuild(aValue)
        del self.mOut[aOutStart:]
        self.mOut.append(sText)

    def _writeDecode(self, aOutAt, aAt, aOpen, aCommas):
        """DECODE(e, s1, r1, ..., [d]) just written, written again as CASE WHEN e = s1 THEN r1 ... ELSE d END:
        e met with each search through the store's operators; a search written NULL meets a NULL e. The
        pairs keep their order, so each marker keeps its place among the statement's markers."""
        if len(aCommas) < 2:
            self.refuse(aAt)          # no DECODE of the system's (PostgreSQL's own would run)
        if any(j not in aOutAt for j in [aAt, aOpen] + aCommas):
            return
        sItems = self._items(aOutAt, aOpen, aCommas)
        sPairs = [(sItems[k], sItems[k + 1]) for k in range(1, len(sItems) - 1, 2)]
        sDefault = sItems[-1] if len(sItems) % 2 == 0 else None
        sElse = ' ELSE %s' % sDefault if sDefault is not None else ''

        def build(aValue):
            return '(CASE%s%s END)' % (''.join(
                ' WHEN %s IS NULL THEN %s' % (aValue, r) if s == 'null' else ' WHEN %s = %s THEN %s' % (aValue, s, r)
                for s, r in sPairs), sElse)
        sEnd = aCommas[0]
        self._once(aOutAt[aAt], aOpen + 1, sEnd, sItems[0], build)

    def _postgresOnly(self, aWord, aAt, aPrev, aNext, aVerb, aDepth, aOrderBy):
        """Whether the word at aAt opens a form of PostgreSQL's own that the system's grammar has not:
        DISTINCT ON, an ORDER BY's USING, an index's access method, a relation's storage options, ONLY
        before a table."""
        sNext = aNext.mUpper if aNext is not None and aNext.mKind == 'word' else (aNext.mText if aNext else None)
        sPrev = aPrev.mUpper if aPrev is not None and aPrev.mKind == 'word' else None
        if aWord == 'DISTINCT' and sNext == 'ON':
            return True
        if aWord == 'USING' and (aDepth in aOrderBy or aVerb == 'CREATE' and 'INDEX' in (self.up(1), self.up(2))):
            return True
        if aWord == 'WITH' and sNext == '(' and aVerb in ('CREATE', 'ALTER'):
            return True
        return aWord == 'ONLY' and sPrev not in ('ROWS', 'ROW')

    def _checkedText(self, aStart, aType):
        """The value of a CAST just written (from aStart to its AS) held to the system's reading where it is a
        character value going to a datetime, an interval, a number or a BOOLEAN: PostgreSQL would read its own
        forms into it ('now', 'epoch', 'infinity', 'NaN' ...), which the system's conversions do not."""
        sCode = _textCastCode(aType)
        if sCode is None:
            return
        sValue = ' '.join(self.mOut[aStart:-1])
        self.mOut[aStart:-1] = ['vel_rules.cast_text(%s, %d)' % (sValue, sCode)]

    def _rounded(self, aStart, aType):
        """The value of a CAST just written (from aStart to its AS) rounded first by the system's rule where
        it goes to a TIMESTAMP of fewer than 6 fractional digits or to a DATE: PostgreSQL would round a time
        before 2000 half down."""
        sRounded = roundedDigits(aType)
        if sRounded is None:
            return
        sDigits, sBase = sRounded
        sValue = ' '.join(self.mOut[aStart:-1])
        if sBase == 'interval':
            self.mOut[aStart:-1] = [_roundedValue(sValue, sDigits, sBase)]
        elif sBase == 'date':
            self.mOut[aStart:-1] = [_roundedValue('CAST(%s AS timestamp)' % sValue, sDigits, sBase)]
        else:
            self.mOut[aStart:-1] = ['vel_rules.timestamp_rounded(CAST(%s AS %s), %d)' % (sValue, sBase, sDigits)]

    def _writtenValues(self):
        """(first token, token after it, digits, type) of each value INSERT ... VALUES or UPDATE ... SET
        writes into a column the system rounds half up where PostgreSQL would not (pgrules' timestamp_rounded, before
        PostgreSQL's own rounding to the column, which then keeps it); DEFAULT aside."""
        sVerb = self.mResult.mVerb
        if self.mColumns is None or sVerb not in ('INSERT', 'UPDATE'):
            return []
        j = 2 if sVerb == 'INSERT' else 1
        if self.up(j - 1) != ('INTO' if sVerb == 'INSERT' else 'UPDATE'):
            return []
        sFirst = j
        while self.up(j + 1) == '.':
            j += 2
        if any(self.tok(k) is None or self.tok(k).mKind not in ('word', 'qname', 'other')
               for k in range(sFirst, j + 1)):
            return []
        sTypes = self.mColumns(' '.join(self._quotedPart(k) for k in range(sFirst, j + 1)))
        if not sTypes:
            return []
        sByName = dict(sTypes)
        j += 1
        sOut = []
        if sVerb == 'INSERT':
            sNames = [n for n, _ in sTypes]
            if self.up(j) == '(':
                sClose = self._closing(j)
                sNames = [quotedName(t.mText) if t.mKind == 'qname' else t.mUpper
                          for t in self.mTokens[j + 1:sClose] if t.mText != ',']
                j = sClose + 1
            if self.up(j) != 'VALUES':
                return []
            j += 1
            while self.up(j) == '(':
                sClose = self._closing(j)
                sBounds = [j] + [k for k in range(j + 1, sClose) if self.mTokens[k].mText == ','
                                 and self._depthAt(j, k) == 1] + [sClose]
                for sName, sFrom, sTo in zip(sNames, sBounds, sBounds[1:]):
                    sRounded = roundedDigits(sByName.get(sName, ''))
                    if sRounded and not (sTo == sFrom + 2 and self.up(sFrom + 1) == 'DEFAULT'):
                        sOut.append((sFrom + 1, sTo) + sRounded)
                j = sClose + 1
                if self.up(j) != ',':
                    break
                j += 1
            return sOut
        while j < len(self.mTokens) and self.up(j) != 'SET':
            j += 1
        j += 1
        while j + 1 < len(self.mTokens) and self.tok(j).mKind in ('word', 'qname') and self.up(j + 1) == '=':
            t = self.tok(j)
            sName = quotedName(t.mText) if t.mKind == 'qname' else t.mUpper
            k = j + 2
            while k < len(self.mTokens) and not (self._depthAt(j + 2, k) == 0 and (
                    self.up(k) in (',', ')') or self.tok(k).mKind == 'word' and self.up(k) == 'WHERE')):
                k += 1
            sRounded = roundedDigits(sByName.get(sName, ''))
            if sRounded and not (k == j + 3 and self.up(j + 2) == 'DEFAULT'):
                sOut.append((j + 2, k) + sRounded)
            if self.up(k) != ',':
                break
            j = k + 1
        return sOut

    def _defaultValues(self):
        """(first token, token after it, digits, type) of each DEFAULT of a column CREATE TABLE or ALTER TABLE
        declares with a type the system rounds half up where PostgreSQL would not: rounded as a value written
        into the column is (PostgreSQL keeps the default as it converted it to the column)."""
        if not self.mDefinesTable:
            return []
        # the depth of parentheses before each token
        sDepths = [0]
        for t in self.mTokens:
            sDepths.append(sDepths[-1] + {'(': 1, ')': -1}.get(t.mText, 0))
        sOut = []
        sType = None                  # the last type spelled at its element's depth, and where
        for d, t in enumerate(self.mTokens):
            if d in self.mTypesAt and (sType is None or sDepths[d] <= sDepths[sType]):
                sType = d
            elif t.mText == ',' and sType is not None and sDepths[d] <= sDepths[sType]:
                sType = None          # the next element of the list
            if t.mKind != 'word' or t.mUpper != 'DEFAULT' or sType is None or sDepths[sType] != sDepths[d]:
                continue
            sRounded = roundedDigits(self.mTypesAt[sType])
            if sRounded is None:
                continue
            k = d + 2
            while k < len(self.mTokens) and not (sDepths[k] < sDepths[d] or sDepths[k] == sDepths[d] and (
                    self.mTokens[k].mText in (',', ')') or self._columnEnds(k))):
                k += 1
            sOut.append((d + 1, k) + sRounded)
        return sOut

    def _columnEnds(self, k):
        """Whether token k begins a column's constraint (ending the DEFAULT's value before it)."""
        u = self.up(k)
        if u in ('CONSTRAINT', 'PRIMARY', 'UNIQUE', 'CHECK', 'REFERENCES'):
            return True
        return u == 'NOT' and self.up(k + 1) == 'NULL' and self.up(k - 1) != 'IS' or \
            u == 'NULL' and self.up(k - 1) not in ('IS', 'NOT')

    def _roundedRows(self):
        """(token where the query of INSERT ... SELECT starts, its columns, {position: (digits, type)}) where
        it writes into columns the system rounds half up where PostgreSQL would not (roundedDigits), or None."""
        if self.mResult.mVerb != 'INSERT' or self.mColumns is None or self.up(1) != 'INTO':
            return None
        j = 2
        while self.up(j + 1) == '.':
            j += 2
        if any(self.tok(k) is None or self.tok(k).mKind not in ('word', 'qname', 'other') for k in range(2, j + 1)):
            return None
        sTypes = self.mColumns(' '.join(self._quotedPart(k) for k in range(2, j + 1)))
        if not sTypes:
            return None
        sByName = dict(sTypes)
        sNames = [n for n, _ in sTypes]
        j += 1
        if self.up(j) == '(' and self.up(j + 1) not in ('SELECT', 'WITH', '('):
            sClose = self._closing(j)
            sNames = [quotedName(t.mText) if t.mKind == 'qname' else t.mUpper
                      for t in self.mTokens[j + 1:sClose] if t.mText != ',']
            j = sClose + 1
        # a query that opens with parentheses: its columns those of the first query inside
        sLevel = 0
        while self.up(j + sLevel) == '(':
            sLevel += 1
        if self.up(j + sLevel) not in ('SELECT', 'WITH'):
            return None
        # the first SELECT of the query's own level names its columns
        s = j
        while s < len(self.mTokens) and not (self.up(s) == 'SELECT' and self._depthAt(j, s) == sLevel):
            s += 1
        sItems = _selectItems(self.mSql, self.mTokens, s)
        if not sItems or len(sItems) > len(sNames) or any(
                self.up(k) in ('UNION', 'EXCEPT', 'INTERSECT', 'MINUS', 'WHERE', 'GROUP', 'ORDER')
                and self._depthAt(s, k) == 0 for k in range(s, sItems[-1][1] + 1)):
            return None
        sRounded = {p: roundedDigits(sByName.get(n, '')) for p, n in enumerate(sNames[:len(sItems)])}
        sRounded = {p: r for p, r in sRounded.items() if r}
        # the items that are a character literal (PostgreSQL would read one into the column) in a query of no
        # set operation (whose other branches give the column's type)
        sLiterals = set()
        if not any(self.up(k) in ('UNION', 'EXCEPT', 'INTERSECT', 'MINUS') and self._depthAt(j, k) <= sLevel
                   for k in range(j, len(self.mTokens))):
            sStart = s + (2 if self.up(s + 1) in ('DISTINCT', 'ALL') else 1)
            for p, (_, sLast, _) in enumerate(sItems):
                sItem = self.mTokens[sStart:sLast + 1]
                if sItem and sItem[0].mKind == 'str' and (len(sItem) == 1 or len(sItem) == 2 and sItem[1].mKind in (
                        'word', 'qname') or len(sItem) == 3 and self.up(sStart + 1) == 'AS'):
                    sLiterals.add(p)
                sStart = sLast + 2
        return (j, len(sItems), sRounded, sLiterals) if sRounded else None

    def _writeBranches(self, aOutAt, aAt, aOpen, aCommas):
        """COALESCE or NVL just written, given one more branch: a NULL of the type the rules give its
        branches (pgrules' branch_type over each branch's type, no branch evaluated), where PostgreSQL's
        type would be another (a REAL with a NUMBER is a DOUBLE). A NULL or a character literal has no
        type of its own; a call holding a marker is left as it is (its value would go twice)."""
        if any(j not in aOutAt for j in [aAt, aOpen] + aCommas):
            return
        sBounds = [aOpen] + aCommas + [self._closing(aOpen)]
        sTyped = []
        for sItem, sFrom, sTo in zip(self._items(aOutAt, aOpen, aCommas), sBounds, sBounds[1:]):
            sTokens = self.mTokens[sFrom + 1:sTo]
            if any(t.mKind == 'mark' for t in sTokens):
                return
            if len(sTokens) == 1 and (sTokens[0].mKind == 'str' or sTokens[0].mUpper == 'NULL'):
                continue
            # a subquery of no row keeps the branch's type, the store's DATE too; a CHECK or DEFAULT has
            # none, and a CASE that never takes the branch types it by its base type
            sTyped.append(('(CASE WHEN false THEN %s END)' if self.mDefinesTable else '(SELECT %s WHERE false)')
                          % sItem)
        if len(sTyped) < 2:
            return
        sType = sTyped[0]
        for sNext in sTyped[1:]:
            sType = 'vel_rules.branch_type(%s, %s)' % (sType, sNext)
        sCall = ' '.join(self.mOut[aOutAt[aAt]:])
        del self.mOut[aOutAt[aAt]:]
        self.mOut.append('coalesce(%s, %s)' % (sCall, sType))

    def _closing(self, aOpen):
        sDepth = 0
        for j in range(aOpen, len(self.mTokens)):
            sDepth += {'(': 1, ')': -1}.get(self.mTokens[j].mText, 0)
            if sDepth == 0:
                return j
        self.refuse(aOpen)

    def _depthAt(self, aOpen, aAt):
        return sum({'(': 1, ')': -1}.get(self.mTokens[j].mText, 0) for j in range(aOpen, aAt))

    def _createsTable(self):
        sAt = 1
        while self.up(sAt) in ('GLOBAL', 'LOCAL', 'TEMPORARY'):
            sAt += 1
        return self.up(sAt) == 'TABLE'

    def _columnTypeFollows(self, i, aDepth, aOpen, aCreate):
        """Whether token i names a column whose type follows: the first name of an element of CREATE
        TABLE's list, or the name after ALTER TABLE's ADD [COLUMN] / MODIFY [COLUMN]. Whatever word
        follows it stands for a type (one the system has not is refused there); a name followed by
        nothing, a comma or ")" is one of CREATE TABLE ... AS's list of names."""
        sPrev = self.tok(i - 1)
        sNext = self.tok(i + 1)
        t = self.tok(i)
        if t.mKind == 'word' and t.mUpper in _TABLE_ELEMENTS or sNext is not None and sNext.mText in (',', ')'):
            return False
        if aCreate:
            return aDepth == 1 and aOpen == ['table'] and sPrev is not None and sPrev.mText in ('(', ',')
        if sPrev is None:
            return False
        if sPrev.mKind == 'word' and sPrev.mUpper in ('ADD', 'MODIFY'):
            return True
        if sPrev.mKind == 'word' and sPrev.mUpper == 'COLUMN' and self.up(i - 2) in ('ADD', 'MODIFY'):
            return True
        # ADD (c t, ...), whose parentheses are not written
        return i - 1 in self.mAddItems

    def _opener(self, i):
        sBefore = self.tok(i - 1)
        if sBefore is None:
            return None
        if self.mResult.mVerb in ('CREATE', 'ALTER') and \
                (sBefore.mKind in ('word', 'qname') and self._tableNameAt(i - 1) or
                 sBefore.mKind == 'word' and sBefore.mUpper == 'ADD'):
            return 'table'
        if sBefore.mKind == 'word' and sBefore.mUpper in FUNCTIONS:
            return 'call'
        if sBefore.mKind == 'word' and sBefore.mUpper == 'IN':
            return 'in'
        if sBefore.mKind == 'word' and sBefore.mUpper in _PRECISION_CALLS:
            return 'precision'
        return None

    def _tableNameAt(self, i):
        """Whether token i is the table name of CREATE TABLE (its column list follows)."""
        j = i
        while j >= 2 and self.tok(j - 1).mText == '.':
            j -= 2
        sBefore = self.tok(j - 1)
        return sBefore is not None and sBefore.mKind == 'word' and sBefore.mUpper == 'TABLE' and \
            self.mResult.mVerb == 'CREATE'

    def _comparedNumberText(self, i, aOpen):
        """Whether string token i is a number's text compared with a value (or an item of an IN list): the
        store's number text (pgtypes.NUMBER_TEXT_DOMAIN), which a number reads by the system's rules
        (pgrules), where PostgreSQL would read an untyped literal as the other side's type."""
        if not _NUMBER_TEXT_RE.fullmatch(self.tok(i).mText[1:-1].replace("''", "'")):
            return False
        sPrev, sNext = self.tok(i - 1), self.tok(i + 1)
        if sPrev is not None and sPrev.mText in _COMPARISONS or sNext is not None and sNext.mText in _COMPARISONS:
            return True
        return bool(aOpen) and aOpen[-1] == 'in' and sPrev is not None and sPrev.mText in ('(', ',') and \
            sNext is not None and sNext.mText in (',', ')')

    def _number(self, i, aDepth, aOpen, aOrderBy):
        t = self.tok(i)
        sText = t.mText
        if 'e' in sText or 'E' in sText:
            return "CAST('%s' AS float8)" % sText
        if '.' in sText:
            return sText if not sText.endswith('.') else sText + '0'
        sPrev = self.tok(i - 1)
        sNext = self.tok(i + 1)
        sAlone = sPrev is not None and sPrev.mText in ('(', ',') and (sNext is None or sNext.mText in (',', ')'))
        if sPrev is not None and sPrev.mKind == 'word' and sPrev.mUpper in _INTEGER_AFTER:
            return sText
        if aDepth in aOrderBy and sPrev is not None and (sPrev.mText == ',' or sPrev.mUpper == 'BY') and \
                (sNext is None or sNext.mText in (',', ')') or sNext.mKind == 'word'):
            return sText
        # compared, an integer is PostgreSQL's integer (the store's rules compare it exactly with any number,
        # and an index on an integer column serves); -1 too
        sBefore = sPrev
        if sPrev is not None and sPrev.mText in ('-', '+') and self.tok(i - 2) is not None and \
                self.tok(i - 2).mText in _COMPARISONS:
            sBefore = self.tok(i - 2)
        if sBefore is not None and sBefore.mText in _COMPARISONS and \
                (sNext is None or sNext.mText not in _ARITHMETIC) or \
                sPrev is not None and sPrev.mText in _COMPARISONS and sNext is not None and \
                sNext.mText not in _ARITHMETIC or \
                sNext is not None and sNext.mText in _COMPARISONS and (sPrev is None or sPrev.mText not in _ARITHMETIC):
            return _comparedInteger(sText)
        if sAlone and aOpen and aOpen[-1] == 'in':
            return _comparedInteger(sText)
        if sAlone and aOpen and aOpen[-1] == 'precision':
            return sText
        if aOpen and aOpen[-1] == 'call' and sPrev is not None and sPrev.mKind == 'word' and \
                sPrev.mUpper in ('FROM', 'FOR') and (sNext is None or sNext.mText == ')' or sNext.mKind == 'word'):
            return sText              # SUBSTRING(s FROM 2 FOR 3): a position and a length
        if sAlone and aOpen and aOpen[-1] == 'call' and self.mArgs[-1] > 0:
            return sText              # a count or position after a function's first argument
        return 'CAST(%s AS numeric)' % sText

    def _selectList(self):
        """{token index: text to write before it}: for the query of CREATE VIEW or CREATE TABLE ... AS, the
        alias that names an expression's column as the server names it; the result names of a query."""
        sAs = None
        if self.mResult.mVerb == 'CREATE':
            for j, t in enumerate(self.mTokens):
                if t.mKind == 'word' and t.mUpper == 'AS' and self.up(j + 1) == 'SELECT':
                    sAs = j + 1
                    break
                if t.mText == '(' and not (self.up(1) in ('VIEW', 'OR')):
                    break
        sItems = _selectItems(self.mSql, self.mTokens, 0 if sAs is None else sAs)
        if sItems is None:
            return {}
        if sAs is None:
            self.mResult.mNames = [n for n, _, _ in sItems]
            return {}
        return {j + 1: 'AS %s' % pgnames.pgQuoted(_cut(n)) for n, j, sNamed in sItems if not sNamed}


def _cut(aName):
    """An expression's name cut to what PostgreSQL keeps, on a character's boundary."""
    return aName.encode('utf-8')[:_LONGEST_NAME].decode('utf-8', 'ignore')


# the fields that end an interval's literal or qualifier (INTERVAL '1' DAY, ... DAY TO SECOND)
_QUALIFIER_ENDS = frozenset(('YEAR', 'MONTH', 'DAY', 'HOUR', 'MINUTE', 'SECOND'))


def _selectItems(aSql, aTokens, aAt):
    """The items of the select list of the SELECT at token aAt as (the server's result name, index of the
    item's last token, whether the item names its column itself: an alias or a column); None when the list
    is not plain (no SELECT there, or *)."""
    if aAt >= len(aTokens) or aTokens[aAt].mKind != 'word' or aTokens[aAt].mUpper != 'SELECT':
        return None
    i = aAt + 1
    if i < len(aTokens) and aTokens[i].mKind == 'word' and aTokens[i].mUpper in ('DISTINCT', 'ALL'):
        i += 1
    sItems, sStart, sDepth = [], i, 0
    while i < len(aTokens):
        t = aTokens[i]
        if t.mText == '(':
            sDepth += 1
        elif t.mText == ')':
            sDepth -= 1
        elif sDepth == 0 and (t.mText == ',' or t.mKind == 'word' and t.mUpper in ('FROM', 'INTO')):
            sItems.append((sStart, i))
            sStart = i + 1
            if t.mText != ',':
                break
        i += 1
    else:
        sItems.append((sStart, i))
    sNames = []
    for sFrom, sTo in sItems:
        sItem = aTokens[sFrom:sTo]
        if not sItem or sItem[-1].mText == '*':
            return None               # * or t.*: the store's names
        sLast = sItem[-1]
        # a keyword the server does not reserve names a column too, but for the field ending a qualifier
        sBare = sLast.mKind == 'qname' or sLast.mKind == 'word' and sLast.mUpper not in _RESERVED and not (
            sLast.mUpper in _QUALIFIER_ENDS and len(sItem) >= 2 and (
                sItem[-2].mKind == 'str' or sItem[-2].mKind == 'word' and sItem[-2].mUpper == 'TO'))
        if len(sItem) >= 2 and sLast.mKind in ('word', 'qname') and (
                sItem[-2].mKind == 'word' and sItem[-2].mUpper == 'AS' or
                sBare and sItem[-2].mText != '.' and sItem[-2].mKind in ('word', 'qname', 'num', 'str', 'other')):
            sNames.append((quotedName(sLast.mText) if sLast.mKind == 'qname' else sLast.mUpper, sTo - 1, True))
        elif sLast.mKind in ('word', 'qname') and all(t.mKind in ('word', 'qname') or t.mText == '.' for t in sItem):
            sNames.append((quotedName(sLast.mText) if sLast.mKind == 'qname' else sLast.mUpper, sTo - 1, True))
        else:
            sText = aSql[sItem[0].mStart:sLast.mEnd]
            sNames.append((sqltext.mapCode(sqltext.withoutComments(sText).strip(), sqltext.asciiUpper), sTo - 1,
                           False))
    return sNames


def _intervalDecl(aQualifier):
    sType = sqltext.DeclaredType('INTERVAL', None)
    sType.mInterval = aQualifier
    return sType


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
    return 'CAST(%s AS %s)' % (aQuoted, pgtypes.LITERAL_DOMAIN)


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


def translate(aSql, aUser, aCatalog=frozenset(), aConstraints=None, aColumns=None):
    """The Translation of one statement (host variables already '?' markers); raises Refused or the
    store's data error of a literal. aConstraints(table as PostgreSQL's quoted name) gives the names of a
    table's constraints by kind ({'PK': [...], 'UK': [...], ...}, the system's names), for those ALTER TABLE
    ... ADD makes without a name; aColumns(the same) a table's columns in order as (the system's name,
    PostgreSQL's type text), for the values INSERT and UPDATE write."""
    sWriter = _Writer(aSql, aUser, aCatalog, aConstraints)
    sWriter.mColumns = aColumns
    return sWriter.write()


def _textCastCode(aType):
    """The data-type error of a character value a CAST to aType (PostgreSQL's text of the type) cannot read,
    or None where the target is itself character or binary."""
    sBase = aType.split('(')[0].strip()
    if sBase == pgtypes.DATE_DOMAIN or sBase.startswith('timestamp'):
        return 12013
    if sBase.startswith('time'):
        return 12015
    if sBase.startswith('interval'):
        return 12019
    if sBase in ('numeric', 'double precision', 'real', 'integer', 'bigint', 'smallint', 'float8', 'float4', 'int8',
                 'int4', 'int2'):
        return 12006
    if sBase == 'boolean':
        return 12123
    return None


def _roundedValue(aValue, aDigits, aBase):
    """A value written to a column (roundedDigits) as the system converts it."""
    if aBase == 'interval':
        return 'vel_rules.interval_value(%s, %d)' % (aValue, aDigits)
    if aBase == 'date':
        return 'vel_rules.date_truncated(%s)' % aValue
    return 'vel_rules.timestamp_rounded(%s, %d)' % (aValue, aDigits)


def roundedDigits(aType):
    """(fractional digits, PostgreSQL's type to round in) of a column type (PostgreSQL's text of it) whose
    values the system rounds half up where PostgreSQL would not (before 2000), or None."""
    if aType == pgtypes.DATE_DOMAIN:
        return 0, 'date'                # whole seconds, the fraction cut off
    sMatch = re.fullmatch(r'timestamp\((\d)\)( with time zone| without time zone)?', aType)
    if sMatch and int(sMatch.group(1)) < 6:
        return int(sMatch.group(1)), 'timestamptz' if sMatch.group(2) == ' with time zone' else 'timestamp'
    # an interval from a character value by the system's reading for the qualifier (pgrules); the digits
    # stand for its indicator
    sMatch = re.fullmatch(r'interval ([a-z ]+?)(?:\(\d\))?', aType)
    if sMatch and sMatch.group(1).upper() in im.INTERVAL_INDICATORS:
        return im.INTERVAL_INDICATORS[sMatch.group(1).upper()], 'interval'
    # a TIME rounded up to midnight is 00:00:00 (pgrules), PostgreSQL's 24:00:00
    sMatch = re.fullmatch(r'time\((\d)\)( without time zone)?', aType)
    if sMatch and int(sMatch.group(1)) < 6:
        return int(sMatch.group(1)), 'time'
    return None

