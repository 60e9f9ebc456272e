"""What the peer answers to SQL: an SQLite store for real row semantics, and
scripted replies matched by SQL text for what SQLite cannot serve."""

import fcntl
import functools
import itertools
import json
import os
import re
from .lazysqlite import sqlite3
import threading
from decimal import Decimal, InvalidOperation

from . import dictionary
from . import images as im
from . import names
from . import numeric
from . import params
from . import plan
from . import psm
from . import sqltext
from . import sqltypes
from .codec import NOT_APPLICABLE, packSqlState
from .xaforce import XaForcing


# ------------------------------------------------------------ result model

class Record:
    """One diagnostic record as the error result carries it."""

    def __init__(self, aSqlState, aCode, aMessage, aDetail=''):
        self.mSqlState = aSqlState
        self.mCode = aCode
        self.mMessage = aMessage
        self.mDetail = aDetail

    @classmethod
    def fromJson(cls, aObj):
        return cls(aObj.get('sqlstate', 'HY000'), int(aObj.get('code', 0)),
                   aObj.get('message', ''), aObj.get('detail', ''))

    def packed(self):
        return packSqlState(self.mSqlState)


class StoreError(Exception):
    def __init__(self, aRecords, aStatus=2):
        super().__init__('; '.join(r.mMessage for r in aRecords))
        self.mRecords = aRecords
        self.mStatus = aStatus


class StoreLost(StoreError):
    """The store's own server was lost under a session (or cannot be reached): told as it is, in the
    peer's words, whatever the command that met it, a COMMIT or ROLLBACK too."""


# The peer's own diagnostics (codes from 90001 so that they cannot be taken
# for a real server's).
def peerError(aSqlState, aCode, aMessage, aDetail=''):
    return StoreError([Record(aSqlState, aCode, aMessage, aDetail)])


ERR_SQL = (90001, '42000')
ERR_STATEMENT = (90002, 'HY000')
ERR_CURSOR = (90003, '24000')
ERR_DESCRIPTOR = (90004, '07009')
ERR_ROW = (90005, 'HY107')
ERR_LOGIN = (90006, '28000')
ERR_VALUE = (90010, '22018')
ERR_STATE = (90011, '55000')
ERR_XA = (90012, 'HY000')
ERR_NO_RELATION = (90020, '42S02')
# a commit the store refused: the transaction is rolled back
ERR_ROLLED_BACK = (90014, '40000')
# an unexpected failure inside one command: the command fails, the session goes on
ERR_INTERNAL = (90099, 'HY000')
# the store's own server lost or out of reach (StoreLost)
ERR_STORE_LOST = (90098, 'HY000')
ERR_PASSWORD_EXPIRED = (16312, '28000')
ERR_NOT_RUNNING = (25001, '08001')
# PSM blocks (psm.py)
ERR_PSM_SYNTAX = (90031, '42000')
ERR_PSM_NOT_SUPPORTED = (90032, '0A000')
ERR_PSM_CARDINALITY = (90033, '21000')
ERR_PSM_NULL = (90034, '22004')
ERR_PSM_TOO_LONG = (90035, '22001')
ERR_PSM_RUNAWAY = (90036, 'HY000')


def fail(aErr, aMessage, aDetail=''):
    return peerError(aErr[1], aErr[0], aMessage, aDetail)


def storeLost(aMessage):
    return StoreLost([Record(ERR_STORE_LOST[1], ERR_STORE_LOST[0], aMessage)])


class Column:
    """A result column: the type the values travel in and its description."""

    OVERRIDES = ('catalog', 'schema', 'table', 'base_table', 'label', 'base_column',
                 'literal_prefix', 'literal_suffix', 'radix', 'datetime_precision',
                 'display_size', 'char_length', 'octet_length', 'desc_precision', 'desc_scale',
                 'nullable', 'unnamed', 'case_sensitive', 'unsigned', 'fixed', 'updatable',
                 'auto_unique', 'row_version', 'searchable')

    def __init__(self, aName, aType, aPrecision=NOT_APPLICABLE, aScale=NOT_APPLICABLE,
                 aUnit=0, aIndicator=0, **aOverrides):
        self.mName = aName
        self.mType = aType
        self.mPrecision = aPrecision
        self.mScale = aScale
        self.mUnit = aUnit
        self.mIndicator = aIndicator
        self.mOverrides = aOverrides

    @classmethod
    def fromJson(cls, aObj):
        sType = im.typeId(aObj['type'])
        sUnit = aObj.get('unit', 0)
        if isinstance(sUnit, str):
            sUnit = {'N/A': 0, 'CHARACTERS': 1, 'OCTETS': 2}[sUnit.upper()]
        sColumn = cls(aObj.get('name', ''), sType,
                      aObj.get('precision', NOT_APPLICABLE), aObj.get('scale', NOT_APPLICABLE),
                      sUnit, im.intervalIndicator(aObj.get('interval', 0)),
                      **{k: aObj[k] for k in cls.OVERRIDES if k in aObj})
        sColumn.fillDefaults()
        return sColumn

    def fillDefaults(self):
        """Defaults of the type catalogue for what the caller left open."""
        t = self.mType
        if t in (im.CHARACTER, im.VARCHAR):
            if self.mPrecision == NOT_APPLICABLE:
                self.mPrecision = 1 if t == im.CHARACTER else 4000
            if self.mUnit == 0:
                self.mUnit = 1
        elif t in (im.LONGVARCHAR, im.LONGVARBINARY):
            self.mPrecision = 104857600
            self.mUnit = 2 if t == im.LONGVARCHAR else 0
        elif t in (im.BINARY, im.VARBINARY):
            if self.mPrecision == NOT_APPLICABLE:
                self.mPrecision = 1 if t == im.BINARY else 4000
        elif t == im.NUMBER and self.mPrecision == NOT_APPLICABLE:
            self.mPrecision = 38
        elif t == im.FLOAT and self.mPrecision == NOT_APPLICABLE:
            self.mPrecision = 126
        elif t in (im.TIME, im.TIMESTAMP, im.TIME_TZ, im.TIMESTAMP_TZ) and self.mPrecision == NOT_APPLICABLE:
            self.mPrecision = 6
        elif t == im.INTERVAL_YM:
            if self.mPrecision == NOT_APPLICABLE:
                self.mPrecision = 2
            self.mIndicator = self.mIndicator or 7
        elif t == im.INTERVAL_DS:
            if self.mPrecision == NOT_APPLICABLE:
                self.mPrecision = 2
            self.mIndicator = self.mIndicator or 10
            if self.mScale == NOT_APPLICABLE and self.mIndicator in SECOND_INDICATORS:
                self.mScale = 6
        elif t in NATIVE_PRECISION:
            self.mPrecision = NATIVE_PRECISION[t]
            self.mScale = 0 if t in (im.NATIVE_SMALLINT, im.NATIVE_INTEGER, im.NATIVE_BIGINT) else NOT_APPLICABLE
        return self

    def key(self):
        return (self.mName, self.mType, self.mPrecision, self.mScale, self.mUnit, self.mIndicator)

    def encode(self, aValue, aOrder):
        """Image of one value of this column."""
        sValue = aValue
        if self.mType == im.CHARACTER and isinstance(sValue, str) and self.mPrecision > 0:
            sValue = sValue.ljust(self.mPrecision)
        return im.encodeValue(self.mType, sValue, aOrder, self.mScale, self.mIndicator, self.mPrecision)

    def describe(self):
        """The 28 DescribeCol fields, the caller's overrides applied."""
        t = self.mType
        sCharTypes = (im.CHARACTER, im.VARCHAR, im.LONGVARCHAR, im.CLOB)
        sBinTypes = (im.BINARY, im.VARBINARY, im.LONGVARBINARY, im.BLOB)
        sNumeric = t in NATIVE_PRECISION or t in (im.NUMBER, im.FLOAT)
        sCharLength = self.mPrecision if t in sCharTypes else 0
        if t in sCharTypes:
            sOctets = self.mPrecision * (4 if self.mUnit == 1 else 1)
        elif t in sBinTypes:
            sOctets = self.mPrecision
        else:
            sOctets = FIXED_BUFFER.get(t, 0)
            if t == im.NUMBER:
                sOctets = im.numericBufferSize(self.mPrecision)
            elif t == im.FLOAT:
                sOctets = im.numericBufferSize(im.binaryToDecimalPrecision(self.mPrecision))
        sFields = {
            'catalog': '', 'schema': '', 'table': '', 'base_table': '',
            'label': self.mName, 'base_column': self.mName,
            'literal_prefix': "'" if t in sCharTypes else ("X'" if t in sBinTypes else ''),
            'literal_suffix': "'" if t in sCharTypes or t in sBinTypes else '',
            'radix': RADIX.get(t, 0),
            'datetime_precision': self.mPrecision if t in (im.TIME, im.TIMESTAMP, im.TIME_TZ, im.TIMESTAMP_TZ, im.INTERVAL_YM, im.INTERVAL_DS) else 0,
            'display_size': displaySize(self),
            'char_length': sCharLength, 'octet_length': sOctets,
            'desc_precision': descPrecision(self),
            'desc_scale': self.mScale,
            'nullable': 1, 'unnamed': 0 if self.mName else 1,
            'case_sensitive': 1 if t in sCharTypes else 0,
            'unsigned': 0 if sNumeric else 1,
            'fixed': 1 if t == im.NUMBER and self.mScale != NOT_APPLICABLE else 0,
            'updatable': 0, 'auto_unique': 0, 'row_version': 0,
            'searchable': 0 if t in sBinTypes else 1,
        }
        sFields.update(self.mOverrides)
        return sFields


# Interval indicators with a SECOND field: SECOND, DAY/HOUR/MINUTE TO SECOND.
SECOND_INDICATORS = (6, 10, 12, 13)

NATIVE_PRECISION = {im.NATIVE_SMALLINT: 15, im.NATIVE_INTEGER: 31, im.NATIVE_BIGINT: 63,
                    im.NATIVE_REAL: 23, im.NATIVE_DOUBLE: 52}
RADIX = {im.NATIVE_SMALLINT: 2, im.NATIVE_INTEGER: 2, im.NATIVE_BIGINT: 2, im.NATIVE_REAL: 2,
         im.NATIVE_DOUBLE: 2, im.FLOAT: 2, im.NUMBER: 10}
FIXED_BUFFER = {im.BOOLEAN: 1, im.NATIVE_SMALLINT: 2, im.NATIVE_INTEGER: 4, im.NATIVE_BIGINT: 8,
                im.NATIVE_REAL: 4, im.NATIVE_DOUBLE: 8, im.DATE: 8, im.TIME: 8, im.TIMESTAMP: 8,
                im.TIME_TZ: 12, im.TIMESTAMP_TZ: 12, im.INTERVAL_YM: 8, im.INTERVAL_DS: 16,
                im.ROWID: 16}
# Widths of the default datetime formats ("SYYYY-MM-DD HH24:MI:SS" and kin).
DATETIME_DISPLAY = {im.DATE: 20, im.TIME: 15, im.TIME_TZ: 22, im.TIMESTAMP: 27, im.TIMESTAMP_TZ: 34}


def descPrecision(aColumn):
    """SQL_DESC_PRECISION of a column: for an interval its fractional seconds
    precision (0 without seconds), its leading precision going in the
    datetime-or-interval precision field instead."""
    if aColumn.mType in (im.INTERVAL_YM, im.INTERVAL_DS):
        if aColumn.mIndicator in SECOND_INDICATORS and aColumn.mScale != NOT_APPLICABLE:
            return aColumn.mScale
        return 0
    return aColumn.mPrecision if aColumn.mPrecision != NOT_APPLICABLE else 0


def displaySize(aColumn):
    t, p, s, ind = aColumn.mType, aColumn.mPrecision, aColumn.mScale, aColumn.mIndicator
    sFixed = {im.BOOLEAN: 6, im.NATIVE_SMALLINT: 6, im.NATIVE_INTEGER: 11, im.NATIVE_BIGINT: 20,
              im.NATIVE_REAL: 12, im.NATIVE_DOUBLE: 22, im.ROWID: 23}
    if t in sFixed:
        return sFixed[t]
    if t == im.FLOAT:
        return im.binaryToDecimalPrecision(p) + 7
    if t == im.NUMBER:
        return p + 7
    if t in (im.CHARACTER, im.VARCHAR):
        return p
    if t in (im.BINARY, im.VARBINARY):
        return p * 2
    if t in (im.LONGVARCHAR, im.LONGVARBINARY):
        return 2147483647
    if t in DATETIME_DISPLAY:
        return DATETIME_DISPLAY[t]
    if t == im.INTERVAL_YM:
        return 10 if p == NOT_APPLICABLE else p + 4
    if t == im.INTERVAL_DS:
        sLead = 6 if p == NOT_APPLICABLE else p
        if ind in SECOND_INDICATORS:
            if s == 0:
                return sLead + 10
            return sLead + 17 if s == NOT_APPLICABLE else sLead + s + 11
        return sLead + 10
    return 0


class Row:
    def __init__(self, aValues, aStatus=1):
        self.mValues = aValues
        self.mStatus = aStatus


class Reply:
    """The outcome of one execution (or of a prepare, without rows)."""

    def __init__(self):
        self.mColumns = None          # None: no result set
        self.mRows = []
        self.mRowCount = 0
        self.mFunctionCode = 29
        self.mParamCount = 0
        self.mParamTypes = {}         # parameter number -> input/output type
        self.mTxnStarted = 0
        self.mTxnEnded = False
        self.mNotices = []            # (kind, int or bytes)
        self.mWarnings = []
        self.mWithoutHold = 0
        self.mUpdatable = 0
        self.mSensitivity = 1
        self.mOutValues = {}          # parameter number -> (type or None, value)
        self.mPlan = None
        self.mFetchError = None       # (rows delivered before it, records)
        self.mCloseAtEnd = None
        self.mSetState = None


# ------------------------------------------------------------ SQL scanning

def scanSql(aSql):
    """Positions of '?' markers outside literals, quoted names, comments and hints (a trigraph is none)."""
    return [r.mStart for r in sqltext.references(params.hostMarkers(aSql))]


firstWords = sqltext.firstWords


FUNCTION_CODES = {
    ('ALTER', 'TABLE'): 1, ('CALL',): 2, ('CREATE', 'INDEX'): 7, ('CREATE', 'UNIQUE'): 7,
    ('CREATE', 'SCHEMA'): 8, ('CREATE', 'TABLE'): 9, ('CREATE', 'VIEW'): 11,
    ('DELETE',): 12, ('DROP', 'INDEX'): 17, ('DROP', 'SCHEMA'): 18, ('DROP', 'TABLE'): 19,
    ('DROP', 'VIEW'): 21, ('GRANT',): 24, ('INSERT',): 25, ('REVOKE',): 26, ('SELECT',): 27,
    ('WITH',): 27, ('VALUES',): 27, ('UPDATE',): 28,
}
UNKNOWN_FUNCTION = 29


def functionCode(aSql):
    sWords = firstWords(sqltext.statementProper(aSql))
    return FUNCTION_CODES.get(tuple(sWords[:2]), FUNCTION_CODES.get(tuple(sWords[:1]), UNKNOWN_FUNCTION))


# the statements whose quoted names SQLite must never take for strings: DELETE, INSERT, SELECT, UPDATE
_QUERIES_AND_CHANGES = (12, 25, 27, 28)
# the changes of rows: DELETE, INSERT, UPDATE
_CHANGES = (12, 25, 28)


def storeText(aSql):
    """A statement's text as SQLite is to run it: a query's or a change's quoted names are names
    (sqltext.sqliteNames). Other statements, whose text the store keeps, keep their quotes, quoted names
    that touch parted."""
    return sqltext.sqliteNames(aSql, '`' if functionCode(aSql) in _QUERIES_AND_CHANGES else '"')


def queryAfterAs(aSql):
    """The query of CREATE VIEW ... AS query (the text after its first AS outside parentheses), or None."""
    try:
        sTokens = sqltext.tokenize(aSql)
    except sqltext.ScanError:
        return None
    sDepth = 0
    for sToken in sTokens:
        if sToken.mKind == 'op' and sToken.mText in '()':
            sDepth += 1 if sToken.mText == '(' else -1
        elif sDepth == 0 and sToken.mKind == 'word' and sToken.mUpper == 'AS':
            return aSql[sToken.mEnd:]
    return None


def normalizeSql(aSql):
    return ' '.join(aSql.split()).upper()


# -------------------------------------------------------- declared types

def columnFromDecl(aName, aDecl):
    """Column of a declared SQLite type, or None when the name means nothing here."""
    sType = _declaredType(aDecl)
    return columnOfType(aName, sType) if sType is not None else None


# a table's declarations are read at every write that checks its rows; columnOfType only reads the type
_declaredType = functools.lru_cache(maxsize=1024)(sqltext.declaredType)


def columnOfType(aName, aType):
    """The column whose values travel as a declared type's do."""
    if aType.mInterval is not None:
        sFirst, sLast, sLead, sFrac = aType.mInterval
        sIndicator = im.INTERVAL_INDICATORS[sFirst if sFirst == sLast else '%s TO %s' % (sFirst, sLast)]
        return Column(aName, aType.mWire, 2 if sLead is None else sLead, NOT_APPLICABLE if sFrac is None else sFrac,
                      0, sIndicator).fillDefaults()
    sColumn = Column(aName, aType.mWire)
    if aType.mWire == im.NUMBER:
        if aType.mArgs:
            sColumn.mPrecision = aType.mArgs[0]
            sColumn.mScale = aType.mArgs[1] if len(aType.mArgs) > 1 else 0
    elif aType.mArgs:
        sColumn.mPrecision = aType.mArgs[0]
    sColumn.mUnit = {'OCTETS': 2, 'CHARACTERS': 1}.get(aType.mUnit, 0)
    return sColumn.fillDefaults()


def columnFromValues(aName, aValues):
    sSeen = [v for v in aValues if v is not None]
    if sSeen and all(isinstance(v, int) for v in sSeen):
        return Column(aName, im.NUMBER, 38, 0).fillDefaults()
    if sSeen and all(isinstance(v, (int, float)) for v in sSeen):
        return Column(aName, im.NATIVE_DOUBLE).fillDefaults()
    if sSeen and all(isinstance(v, bytes) for v in sSeen):
        sLongest = max(len(v) for v in sSeen)
        if sLongest > 4000:
            return Column(aName, im.LONGVARBINARY).fillDefaults()
        return Column(aName, im.VARBINARY, max(1, sLongest)).fillDefaults()
    sLongest = max([len(str(v)) for v in sSeen] + [1])
    if sLongest > 4000:
        return Column(aName, im.LONGVARCHAR).fillDefaults()
    return Column(aName, im.VARCHAR, sLongest, NOT_APPLICABLE, 1).fillDefaults()


def fromSqlite(aColumn, aValue):
    """An SQLite value in the Python form of the column's type."""
    return converterOf(aColumn)(aValue)


def _convertedBy(aConvert):
    def convert(aValue):
        if aValue is None:
            return None
        try:
            return aConvert(aValue)
        except (ValueError, InvalidOperation) as sErr:     # only a number's text fails to convert here
            raise sqltypes.dataError(12006) from sErr
    return convert


def _textValue(aValue):
    return aValue if type(aValue) is str else \
        aValue.decode('utf-8', 'replace') if isinstance(aValue, bytes) else str(aValue)


def converterOf(aColumn):
    """What turns an SQLite value of the column into the Python form of its type: chosen once for a
    result's rows, not again for each value."""
    t = aColumn.mType
    if t in (im.NUMBER, im.FLOAT):
        return _convertedBy(numeric.fromSqlite)
    if t in sqltypes.INTEGER_RANGES:
        # an integer in the type's range is itself; anything else as outValue reads it
        sLimit = sqltypes.INTEGER_RANGES[t]
        return _convertedBy(lambda v: v if type(v) is int and -sLimit <= v < sLimit else sqltypes.outValue(t, v))
    if t in (im.NATIVE_REAL, im.NATIVE_DOUBLE):
        return _convertedBy(lambda v: sqltypes.outValue(t, v))      # in the type's range, or the server's error
    if t in (im.CHARACTER, im.VARCHAR, im.LONGVARCHAR):
        return _convertedBy(_textValue)
    if t in (im.BINARY, im.VARBINARY, im.LONGVARBINARY):
        return _convertedBy(lambda v: v if isinstance(v, bytes) else str(v).encode('utf-8'))
    if t == im.BOOLEAN:
        return _convertedBy(lambda v: v if isinstance(v, str) else bool(v))
    if t in (im.DATE, im.TIME, im.TIMESTAMP, im.TIME_TZ, im.TIMESTAMP_TZ, im.INTERVAL_YM, im.INTERVAL_DS):
        # the text must be a value of the type: what is not is the server's data error
        p, s, u, i = aColumn.mPrecision, aColumn.mScale, aColumn.mUnit, aColumn.mIndicator
        return _convertedBy(lambda v: sqltypes.outValue(t, v, p, s, u, i))
    return _convertedBy(str)


_BINARY_TYPES = (im.BINARY, im.VARBINARY, im.LONGVARBINARY)
# the types whose empty value is NULL to the server (a value of no bytes is the NULL value)
_TEXT_TYPES = (im.CHARACTER, im.VARCHAR, im.LONGVARCHAR, im.BINARY, im.VARBINARY, im.LONGVARBINARY)


def toSqlite(aValue):
    """A bound parameter's Python form as SQLite takes it."""
    if isinstance(aValue, Decimal):
        return numeric.toSqlite(aValue)
    if isinstance(aValue, bool):
        return 1 if aValue else 0
    if isinstance(aValue, float) and aValue != aValue:
        return sqltypes.NAN_IMAGE
    return aValue


def _isFileStore(aConn):
    """Whether the connection's main database is a file (an in-memory one has no file name)."""
    return any(sName == 'main' and sFile for _, sName, sFile in aConn.execute('PRAGMA database_list'))


def beginWriting(aConn):
    """Opens the transaction of a change with the write lock of the store's file taken at once: another
    session's uncommitted change makes it wait (the connection's busy timeout) instead of failing at the
    first write after the statement's own reads, which SQLite refuses at once to keep two readers from
    deadlocking. A write that changes nothing takes the lock of that file alone: BEGIN IMMEDIATE would
    take the attached dictionary's too, which holds up the other session's commit."""
    aConn.execute('BEGIN')
    # an in-memory store is one shared cache, whose table locks fail at once, wait or not: there a lock
    # on DUAL would only keep every other session from reading it
    if not _isFileStore(aConn):
        return
    try:
        aConn.execute('DELETE FROM main.DUAL WHERE 0')
    except sqlite3.OperationalError as sErr:
        if 'no such table' not in str(sErr):
            aConn.execute('ROLLBACK')
            raise


# DDL that SQLite refuses in words of its own making, and how the peer words it (as its other refused DDL).
_STORE_WORDS = (
    (re.compile(r'error in (index|view|trigger) (.+) after drop column: no such column: (?:.*\.)?(.+)', re.S),
     r'cannot drop column \3: \1 \2 uses it'),
)


def sqliteError(aErr):
    sMessage = str(aErr)
    if sMessage == 'datatype mismatch':
        # a value that is no whole number for an INTEGER PRIMARY KEY, the row's own number
        return sqltypes.dataError(12006)
    for sPattern, sWords in _STORE_WORDS:
        sMatch = sPattern.fullmatch(sMessage)
        if sMatch:
            sMessage = sMatch.expand(sWords)
    sState = '23000' if isinstance(aErr, sqlite3.IntegrityError) else '42000'
    return peerError(sState, ERR_SQL[0], sMessage)


def isLockError(aErr):
    """Whether SQLite gave up waiting for another session's lock (or met a table lock of the shared
    in-memory store, which is not waited for)."""
    sCode = getattr(aErr, 'sqlite_errorcode', None)
    if sCode is None:
        return str(aErr).startswith(('database is locked', 'database table is locked'))
    return sCode & 0xFF in (sqlite3.SQLITE_BUSY, sqlite3.SQLITE_LOCKED)


def lockErrors(aMethod):
    """A statement that meets another session's lock fails with the lock error wherever its handling met
    it: the write lock of the peer's own DDL, the dictionary's rebuild, a read beside a commit."""
    @functools.wraps(aMethod)
    def method(*aArgs):
        try:
            return aMethod(*aArgs)
        except sqlite3.OperationalError as sErr:
            if not isLockError(sErr):
                raise
            raise sqliteError(sErr) from sErr
    return method


def refusingForeignWays(aMethod):
    """SQLite's own SQL, which would pass by the store's checks, refused before anything runs (names.py)."""
    @functools.wraps(aMethod)
    def method(self, aSql, *aArgs):
        sForeign = names.refuseForeignWays(aSql)
        if sForeign is not None:
            raise fail(ERR_NO_RELATION if sForeign[1] else ERR_SQL, sForeign[0])
        return aMethod(self, aSql, *aArgs)
    return method


def refuseQuotedNameJoins(aSql):
    """A name a statement makes must not be a quoted name that runs on into another: the dialect's quoted
    name has no escape, so "a""b" is two names, which SQLite would read as one with a quote inside that no
    statement could name afterwards. It is the server's syntax error at the second name. The query of a
    view or of CREATE TABLE ... AS, after its AS, makes no name so: there "A""B" is A with its alias B."""
    if firstWords(aSql, 1)[:1] not in (['CREATE'], ['ALTER']):
        return
    try:
        sTokens = sqltext.tokenize(aSql)
    except sqltext.ScanError:
        return                      # SQLite says what is wrong with it
    sDepth = 0
    for sBefore, sToken in zip(sTokens, sTokens[1:]):
        if sBefore.mKind == 'op' and sBefore.mText in '()':
            sDepth += 1 if sBefore.mText == '(' else -1
        if sDepth == 0 and sBefore.mKind == 'word' and sBefore.mUpper == 'AS':
            return
        if sBefore.mKind == sToken.mKind == 'qname' and sBefore.mEnd == sToken.mStart:
            raise fail(ERR_SQL, 'near "%s": syntax error' % sToken.mText)


def refuseUnclosedHint(aSql):
    """A hint that the text ends inside, with no "*/", is the server's syntax error; so is a "/*" no "*/"
    closes, which is "/" and "*" to the server, and a comment to the end to SQLite."""
    sAt = sqltext.unclosedHint(aSql)
    if sAt is not None:
        raise fail(ERR_SQL, 'near "/*+": syntax error', 'the optimizer hint at offset %d has no "*/"' % sAt)
    sAt = sqltext.unclosedComment(aSql)
    if sAt is not None:
        raise fail(ERR_SQL, 'near "/": syntax error', 'the "/*" at offset %d has no "*/"' % sAt)


# ------------------------------------------------------------ SQLite store

# seconds a change waits for another session's write lock, and a commit for its readers
LOCK_WAIT = 5.0


class SqliteStore:
    """The shared database: a file, or one in-memory database per peer."""

    _gCounter = itertools.count(1)

    def __init__(self, aPath, aDictionary=None, aLockWait=LOCK_WAIT):
        self.mDictionary = aDictionary    # dictionary.Dictionary in dictionary mode
        self.mLockWait = aLockWait        # seconds a session waits for another's lock
        if aPath == ':memory:':
            self.mUri = 'file:velpeer-%d-%d?mode=memory&cache=shared' % (os.getpid(), next(self._gCounter))
        else:
            self.mUri = 'file:%s' % aPath
        # one peer a file: two would take each other's branches for lost and overwrite each other's notes
        self.mOwner = None if aPath == ':memory:' else ownStoreFile(aPath)
        # A prepared branch's work is one connection's open transaction, which no later peer finds in the
        # file: the XIDs of those prepared are noted beside it, and a peer started on the file tells
        # them heuristically rolled back (the store cannot keep them) instead of unknown.
        self.mPreparedPath = None if aPath == ':memory:' else aPath + '-xa-prepared'
        self.mPrepared = set()         # noted by this peer
        self.mLostPrepared = set()     # noted by an earlier peer: their work is gone
        self.mPreparedLock = threading.Lock()
        if self.mPreparedPath is not None and os.path.exists(self.mPreparedPath):
            with open(self.mPreparedPath, encoding='ascii') as sFile:
                self.mLostPrepared = {(f, bytes.fromhex(g), bytes.fromhex(b)) for f, g, b in json.load(sFile)}
        self.mKeeper = self.connect()
        if not self.mKeeper.execute("SELECT 1 FROM sqlite_master WHERE name = 'DUAL'").fetchone():
            self.mKeeper.execute('CREATE TABLE DUAL (DUMMY VARCHAR(1))')
            self.mKeeper.execute("INSERT INTO DUAL VALUES ('X')")

    def connect(self):
        # No statement cache: SQLite lists a kept EXPLAIN statement's program again as it was compiled,
        # whose operands point into the schema that any change since (this session's or one another
        # session committed) has freed, and a Prepare runs EXPLAIN. Each statement is compiled anew.
        sConn = sqlite3.connect(self.mUri, uri=True, isolation_level=None,
                                check_same_thread=False, timeout=self.mLockWait, cached_statements=0)
        sConn.execute('PRAGMA foreign_keys = ON')     # SQLite leaves every REFERENCES unchecked otherwise
        return sConn

    def install(self):
        """Nothing to set up: the store makes DUAL when it opens."""

    def notePrepared(self, aXid, aPrepared):
        """Notes (or forgets, once it ended) a branch prepared through this peer, a lost one of an earlier
        peer included."""
        if self.mPreparedPath is None:
            return
        with self.mPreparedLock:
            if aPrepared:
                self.mPrepared.add(aXid)
            else:
                self.mPrepared.discard(aXid)
                self.mLostPrepared.discard(aXid)
            sAll = sorted(self.mPrepared | self.mLostPrepared)
            with open(self.mPreparedPath + '.new', 'w', encoding='ascii') as sFile:
                json.dump([[f, g.hex(), b.hex()] for f, g, b in sAll], sFile)
            os.replace(self.mPreparedPath + '.new', self.mPreparedPath)

    def lostPrepared(self):
        """The branches an earlier peer prepared on the file, whose work went with it."""
        with self.mPreparedLock:
            return sorted(self.mLostPrepared)

    def openSession(self, aUser):
        return SqliteSession(self, aUser)

    def close(self):
        self.mKeeper.close()
        if self.mOwner is not None:
            os.close(self.mOwner)
            self.mOwner = None


def ownStoreFile(aPath):
    """Takes the store file aPath for this peer alone: a lock on a file beside it, which the system
    releases however the peer ends. The descriptor that holds it, or OSError when another peer holds it."""
    sFd = os.open(aPath + '-owner', os.O_RDWR | os.O_CREAT, 0o600)
    try:
        fcntl.flock(sFd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        sOwner = os.read(sFd, 32).decode('ascii', 'replace').strip()
        os.close(sFd)
        raise OSError('the store file %s is in use by another peer (process %s): one peer a store file'
                      % (aPath, sOwner or 'unknown')) from None
    except OSError:
        os.close(sFd)
        raise
    os.ftruncate(sFd, 0)
    os.write(sFd, b'%d\n' % os.getpid())
    return sFd


class SqliteSession:
    """One session's connection to the store."""

    def __init__(self, aStore, aUser=''):
        self.mConn = aStore.connect()
        self.mUser = aUser
        self.mDictionary = aStore.mDictionary
        if self.mDictionary:
            self.mDictionary.attach(self.mConn, aUser)
        self.mServerOutput = None     # DBMS_OUTPUT's lines; None while it is disabled

    def _text(self, aSql):
        if self.mDictionary:
            return self.mDictionary.sessionText(self.mConn, self.mUser, aSql)
        return dictionary.stripMemberSuffixes(aSql)

    def _own(self, aSql, aPrepare):
        return self.mDictionary.ownStatement(self, aSql, aPrepare) if self.mDictionary else None

    def close(self):
        try:
            if self.mConn.in_transaction:
                self.mConn.execute('ROLLBACK')
        except sqlite3.Error:
            pass
        self.mConn.close()

    def inTransaction(self):
        return self.mConn.in_transaction

    def commit(self, aKeep=False):
        """Commits the open transaction. A commit the store refuses (another session's reading transaction
        outlasted the wait) rolls it back and raises: its caller reports the transaction rolled back, so
        no lock of it may stay and no retry may store it after all. aKeep: the transaction is a prepared
        branch's, promised to commit, and stays open for a later commit instead."""
        if self.mConn.in_transaction:
            try:
                self.mConn.execute('COMMIT')
            except sqlite3.Error:
                if self.mConn.in_transaction and not aKeep:
                    self.mConn.execute('ROLLBACK')
                raise

    def rollback(self):
        if self.mConn.in_transaction:
            self.mConn.execute('ROLLBACK')

    def plan(self, aSql):
        """The plan text of the statement for autotrace, or None."""
        return plan.queryPlan(self.mConn, storeText(params.hostMarkers(self._sql(aSql))))

    def _sql(self, aSql):
        """The statement as SQLite reads it: typed literals, the session's view of the dictionary and
        the store's column definitions."""
        return names.renamedAsTheServerNamesIt(sqltypes.acceptColumns(self._text(sqltypes.rewrite(aSql))))

    def _declTypes(self, aSql, aCount):
        """Declared types of a query's columns, through a temporary view."""
        sMarks = scanSql(aSql)
        sText = aSql
        for sPos in reversed(sMarks):
            sText = sText[:sPos] + 'NULL' + sText[sPos + 1:]
        sText = sText.strip().rstrip(';')
        try:
            self.mConn.execute('SAVEPOINT velpeer_describe')
        except sqlite3.Error:
            return [''] * aCount
        try:
            self.mConn.execute('CREATE TEMP VIEW velpeer_describe_v AS ' + sqltext.sqliteNames(sText))
            sInfo = self.mConn.execute('PRAGMA temp.table_info(velpeer_describe_v)').fetchall()
            sTypes = [r[2] for r in sInfo]
        except sqlite3.Error:
            sTypes = []
        finally:
            self.mConn.execute('ROLLBACK TO velpeer_describe')
            self.mConn.execute('RELEASE velpeer_describe')
        return sTypes if len(sTypes) == aCount else [''] * aCount

    def _columns(self, aSql, aCursor, aRows, aOriginal=None):
        sNames = [d[0] for d in aCursor.description]
        sDecls = self._declTypes(aSql, len(sNames))
        if self.mDictionary:
            sCasts = dictionary.selectListTypes(aOriginal or aSql)
            if len(sCasts) == len(sNames):
                sDecls = [c or d for c, d in zip(sCasts, sDecls)]
        # a typed literal is a value of its type, named as written
        sItems = dictionary.selectListItems(aOriginal or aSql)
        if len(sItems) == len(sNames):
            for i, sLiteral in enumerate(sqltypes.selectListLiterals(sItems)):
                if sLiteral is not None:
                    sDecls[i] = sLiteral[0]
                    sNames[i] = sLiteral[1] or sNames[i]
        # MIN and MAX of a datetime or interval column, which SQLite keeps as text, are values of its type
        sItems = dictionary.selectListItems(aSql)
        for i in range(len(sNames)):
            sItem = sItems[i] if len(sItems) == len(sNames) else None
            if not sDecls[i] and sItem is not None:
                sDecls[i] = _keptTextDecl(self.mConn, aSql, _leastOrGreatestOf(sItem))
        sColumns = []
        sQuoted = self._quotedNames(aOriginal or aSql)
        for i, (sName, sDecl) in enumerate(zip(sNames, sDecls)):
            sName = resultName(sName, sQuoted)
            sColumn = columnFromDecl(sName, sDecl) if sDecl else None
            sColumns.append(sColumn or columnFromValues(sName, [r[i] for r in aRows]))
        return sColumns

    def _quotedNames(self, aSql):
        """The names written quoted in the text and in the definitions of the store's tables and views it names."""
        sTexts = [aSql]
        sWords = _names(aSql)
        for sTable, sDefinition in self.mConn.execute(
                "SELECT name, sql FROM main.sqlite_master WHERE type IN ('table', 'view')"):
            if sTable.upper() in sWords and sDefinition:
                sTexts.append(sDefinition)
        return {t[1:-1] for sText in sTexts for k, t in sqltext.pieces(sText) if k == sqltext.NAME}

    def _describeRelation(self, aSql):
        """In dictionary mode, the columns of SELECT * on a table of the dictionary, or None."""
        sMatch = dictionary.RELATION_RE.match(aSql) if self.mDictionary else None
        if not sMatch:
            return None
        sSchema = sMatch.group(1).replace('""', '"') if sMatch.group(1) is not None else None
        sTable = sMatch.group(2).replace('""', '"')
        sRows = dictionary.describeRelation(self.mConn, sSchema, sTable, self.mUser)
        if sRows is None:
            # neither the dictionary nor the store has it: the server's error, not SQLite's
            sError = fail(ERR_NO_RELATION, 'table or view does not exist: %s' % sTable)
            if self.mDictionary.describesStore(sTable):
                raise sError
            try:
                params.compiles(self.mConn, aSql)
            except sqlite3.Error as sErr:
                raise sError from sErr
            return None
        sColumns = []
        for r in sRows:
            t = sqltext.wireType(r['type'])
            if t in (im.CHARACTER, im.VARCHAR, im.LONGVARCHAR):
                sColumn = Column(r['name'], t, r['length'] or NOT_APPLICABLE, NOT_APPLICABLE, r['unit'])
            elif t in (im.BINARY, im.VARBINARY):
                sColumn = Column(r['name'], t, r['length'])
            elif t == im.NUMBER:
                sScale = NOT_APPLICABLE if r['scale'] == dictionary.NUMBER_WITHOUT_SCALE else r['scale']
                sColumn = Column(r['name'], t, r['precision'], sScale)
            elif t == im.FLOAT:
                sColumn = Column(r['name'], t, r['precision'])
            elif t in (im.TIME, im.TIMESTAMP, im.TIME_TZ, im.TIMESTAMP_TZ):
                sColumn = Column(r['name'], t, r['fraction'])
            elif t in (im.INTERVAL_YM, im.INTERVAL_DS):
                sFraction = r['fraction'] if r['fraction'] is not None else NOT_APPLICABLE
                sColumn = Column(r['name'], t, r['leading'], sFraction, 0, r['interval'])
            else:
                sColumn = Column(r['name'], t)
            sColumn.mOverrides.update(schema=r['schema'], table=r['table'], base_table=r['table'],
                                      nullable=1 if r['nullable'] else 0)
            sColumns.append(sColumn.fillDefaults())
        return sColumns

    def _writeCheck(self, aSql, aRun):
        """For an INSERT or UPDATE of a table with declared types: (table, (name, column) of the typed
        columns, the statement that also returns the rowid of every row it writes); else None."""
        sProper = sqltext.statementProper(aSql)
        sTable = sqltypes.writtenTable(sProper)
        if sTable is None:
            return None
        try:
            sInfo = self.mConn.execute('PRAGMA table_info(%s)' % sTable).fetchall()
            sColumns = [(r[1], columnFromDecl(r[1], r[2])) for r in sInfo]
            sColumns = [(n, c) for n, c in sColumns if c is not None]
            # a column named rowid hides the row number under that name, not under all three
            sRowid = names.rowidName(r[1] for r in sInfo)
            if sColumns and sRowid is None:
                raise fail(ERR_SQL, 'the peer cannot check the rows of %s: its columns take every name of '
                           "SQLite's row number (rowid, _rowid_, oid)" % sTable)
            if sColumns:
                self.mConn.execute('SELECT %s FROM %s LIMIT 0' % (sRowid, sTable))
        except sqlite3.Error:        # no such table, or one without rowids: the statement says
            return None
        sReturning = _returningRowids(aSql, aRun, sRowid)
        return (sTable, sColumns, sReturning, sRowid) if sColumns and sReturning else None

    def _runWriting(self, aCheck, aRun, aRow, aRowids):
        """Runs a change (aRun: its text as SQLite runs it), the rowids of the rows it writes added to
        aRowids when it is checked; its row count."""
        if aCheck is None:
            sChangesBefore = self.mConn.total_changes
            try:
                sCursor = self.mConn.execute(aRun, aRow)
            except sqlite3.OperationalError as sErr:
                sCursor = names.runBesideBrokenViews(self.mConn, aRun, aRow, sErr)
            # the module counts the rows of a text that opens with its verb only (not WITH ... INSERT)
            return sCursor.rowcount if sCursor.rowcount >= 0 else self.mConn.total_changes - sChangesBefore
        sWritten = self.mConn.execute(aCheck[2], aRow).fetchall()
        aRowids.update(r[0] for r in sWritten)
        return len(sWritten)

    def _writtenRows(self, aTable, aColumns, aRowids, aRowid='rowid'):
        """(rowid, the columns' values) of the rows of these rowids, a few hundred a read."""
        sRowids = sorted(aRowids)
        sSelect = 'SELECT %s, %s FROM %s WHERE %s IN (%%s)' % (
            aRowid, ', '.join(_quoted(n) for n, _ in aColumns), aTable, aRowid)
        for i in range(0, len(sRowids), _ROWIDS_A_READ):
            sSome = sRowids[i:i + _ROWIDS_A_READ]
            yield from self.mConn.execute(sSelect % ', '.join('?' * len(sSome)), sSome).fetchall()

    def _checkWritten(self, aTable, aColumns, aRowids, aRowid='rowid'):
        """The written values must be values of their columns' types, and are kept as the server keeps
        them: numbers rounded to the column's scale or digits, exact; DOUBLE and REAL values from text
        correctly rounded, REAL ones to single precision; binary values from hexadecimal text; an empty
        text or byte string as NULL, which it is to the server. Only the rows written are read back."""
        sKept = []
        for sRow in self._writtenRows(aTable, aColumns, aRowids, aRowid):
            for (sName, c), sValue in zip(aColumns, sRow[1:]):
                if sValue is None:
                    continue
                if c.mType in _BINARY_TYPES and isinstance(sValue, (int, float)):
                    continue        # what SQLite made of hex text in a table of an older store: past mending
                sValid = sqltypes.outValue(c.mType, sValue, c.mPrecision, c.mScale, c.mUnit, c.mIndicator)
                if c.mType in (im.NUMBER, im.FLOAT):
                    sValid = numeric.toSqlite(sValid)
                elif c.mType in (im.NATIVE_REAL, im.NATIVE_DOUBLE):
                    sValid = toSqlite(sValid)
                elif c.mType in _TEXT_TYPES:
                    sValid = sValid or None
                elif c.mType in sqltypes.DATETIME_TYPES:
                    sValid = sqltypes.storedDatetime(c.mType, sValid, c.mPrecision)
                elif c.mType == im.INTERVAL_DS and c.mIndicator in SECOND_INDICATORS:
                    # a carry of the rounding may take the leading field past its precision
                    sValid = sqltypes.outValue(c.mType, sqltypes.storedInterval(sValid, c.mScale), c.mPrecision,
                                               c.mScale, c.mUnit, c.mIndicator)
                elif c.mType not in (im.NATIVE_SMALLINT, im.NATIVE_INTEGER, im.NATIVE_BIGINT):
                    continue
                if type(sValid) is not type(sValue) or sValid != sValue:
                    sKept.append((sName, sValid, sRow[0]))
        for sName, sValue, sRowid in sKept:
            self.mConn.execute('UPDATE %s SET %s = ? WHERE %s = ?' % (aTable, _quoted(sName), aRowid), (sValue, sRowid))

    def write(self, aSql, aValues):
        """Runs an INSERT, UPDATE or DELETE of a PSM block with the checks of one at the top level; its row count."""
        sRun = storeText(aSql)
        sCheck = self._writeCheck(aSql, sRun)
        sRowids = set()
        try:
            sCount = max(self._runWriting(sCheck, sRun, aValues, sRowids), 0)
        except sqlite3.IntegrityError as sErr:
            if sCheck is not None:
                sKept = self._valuesBeforeKeys(sRun, [aValues], sCheck, sErr)
                if sKept is not None:
                    return sKept
            raise
        if sCheck is not None:
            self._checkWritten(sCheck[0], sCheck[1], sRowids, sCheck[3])
        return sCount

    def _checkViewNames(self, aSql):
        """The quoted names of a view's query must name columns when the view is made: SQLite, which keeps
        the text with its quotes, would take one that names nothing for a string when the view is read."""
        if not _CREATE_VIEW_RE.match(sqltext.withoutComments(aSql)):
            return
        sQuery = queryAfterAs(aSql)
        if sQuery is not None and sqltext.sqliteNames(sQuery) != sQuery:
            try:
                params.compiles(self.mConn, sqltext.sqliteNames(params.hostMarkers(sQuery.strip().rstrip(';'))))
            except sqlite3.Error as sErr:
                raise sqliteError(sErr) from sErr

    def _valuesBeforeKeys(self, aSql, aRows, aCheck, aErr):
        """A change that broke a foreign key runs again with the keys checked only at commit: a value
        that does not fit its column is the error to report, as the server converts the values before it
        checks constraints; and a change whose converted values keep every key (0.7 for an INTEGER key
        of 1) stands. Called with the failed change already undone; the row count of the change that
        stands, or None when it is undone again."""
        if not (isinstance(aErr, sqlite3.IntegrityError) and 'FOREIGN KEY' in str(aErr)):
            return None
        self.mConn.execute('SAVEPOINT velpeer_values')
        self.mConn.execute('PRAGMA defer_foreign_keys = ON')
        sCount = None
        try:
            sRowids = set()
            sTotal = 0
            for sRow in aRows:
                sTotal += self._runWriting(aCheck, aSql, sRow, sRowids)
            self._checkWritten(aCheck[0], aCheck[1], sRowids, aCheck[3])
            if not self.mConn.execute('PRAGMA main.foreign_key_check').fetchall():
                sCount = sTotal
        except sqlite3.Error:
            pass                # another failure: the foreign key's stays the answer
        finally:
            self.mConn.execute('PRAGMA defer_foreign_keys = OFF')
            if sCount is None:
                self.mConn.execute('ROLLBACK TO velpeer_values')
            self.mConn.execute('RELEASE velpeer_values')
        return sCount

    def evaluate(self, aExpression, aValues):
        """The value of an expression of a PSM block, computed as the server computes."""
        sRow = self.mConn.execute(sqltext.sqliteNames('SELECT ' + aExpression), aValues).fetchone()
        return sRow[0] if sRow else None

    def selectRows(self, aSql, aValues, aCount):
        """The first aCount rows of a query of a PSM block."""
        return self.mConn.execute(sqltext.sqliteNames(aSql), aValues).fetchmany(aCount)

    def control(self, aSql):
        """A transaction-control statement of a PSM block's run (BEGIN, SAVEPOINT, ROLLBACK TO ...)."""
        self.mConn.execute(aSql)

    @staticmethod
    def storeError(aErr):
        """The server's error for a failure of SQLite, or None for another."""
        return sqliteError(aErr) if isinstance(aErr, sqlite3.Error) else None

    @staticmethod
    def storeValue(aValue):
        return toSqlite(aValue)

    def _createAs(self, aSql, aPrepare):
        """The reply to CREATE TABLE ... AS SELECT, or None for other statements."""
        sMatch = _CREATE_AS_RE.match(aSql)
        if sMatch is None:
            return None
        try:
            return self._copy(sMatch.group(1), aSql[sMatch.end():].strip().rstrip(';'), aPrepare)
        except sqlite3.Error as sErr:
            raise sqliteError(sErr) from sErr

    def _copy(self, aName, aQuery, aPrepare):
        """The copy's columns take the declared types of the query's columns (the types of their values
        for expressions), then the rows are copied."""
        sReply = Reply()
        sReply.mFunctionCode = FUNCTION_CODES[('CREATE', 'TABLE')]
        if aPrepare:
            params.compiles(self.mConn, aQuery)
            return sReply
        sCursor = self.mConn.execute(storeText(aQuery))
        sColumns = self._columns(aQuery, sCursor, sCursor.fetchall())
        sDecls = self._declTypes(aQuery, len(sColumns))
        sDefinitions = []
        for sColumn, sDecl in zip(sColumns, sDecls):
            sType = sqltext.declaredType(sDecl) if sDecl else None
            sName = sColumn.mName if re.fullmatch(r'[A-Za-z_][A-Za-z0-9_]*', sColumn.mName) else _quoted(sColumn.mName)
            sDefinitions.append('%s %s' % (sName, sType.text() if sType is not None else declarationOf(sColumn)))
        if not self.mConn.in_transaction:
            beginWriting(self.mConn)
            sReply.mTxnStarted = 1
        self.mConn.execute('SAVEPOINT velpeer_copy')
        try:
            self.mConn.execute(sqltypes.acceptColumns('CREATE TABLE %s (%s)' % (aName, ', '.join(sDefinitions))))
            self.write('INSERT INTO %s %s' % (aName, aQuery), [])
        except (sqlite3.Error, StoreError):
            self.mConn.execute('ROLLBACK TO velpeer_copy')
            self.mConn.execute('RELEASE velpeer_copy')
            raise
        self.mConn.execute('RELEASE velpeer_copy')
        return sReply

    @refusingForeignWays
    @lockErrors
    def prepare(self, aSql):
        """Checks the statement and describes it without running a change."""
        refuseUnclosedHint(aSql)
        refuseQuotedNameJoins(aSql)
        sOriginal, aSql = aSql, self._sql(aSql)
        sOwn = self._own(aSql, True)
        if sOwn is not None:
            return sOwn
        sCopy = self._createAs(aSql, True)
        if sCopy is not None:
            return sCopy
        sRelation = self._describeRelation(aSql)
        if sRelation is not None:
            sReply = Reply()
            sReply.mFunctionCode = functionCode(aSql)
            sReply.mColumns = sRelation
            return sReply
        if psm.isBlock(aSql):
            return psm.describe(aSql, Reply())
        aSql = params.hostMarkers(aSql)
        sRun = storeText(aSql)
        sReply = Reply()
        sReply.mFunctionCode = functionCode(aSql)
        sReply.mParamCount = len(scanSql(aSql))
        sNulls = [None] * sReply.mParamCount
        try:
            sInto = params.splitSelectInto(aSql)
            if sInto is not None:
                return params.describeSelectInto(self.mConn, (storeText(sInto[0]), sInto[1]), sReply,
                                                 sReply.mParamCount)
            params.compiles(self.mConn, sRun, sNulls)
            if isQuery(aSql):
                sCursor = self.mConn.execute(sRun, sNulls)
                sRows = sCursor.fetchmany(100)
                sReply.mColumns = self._columns(aSql, sCursor, sRows, sOriginal)
                sCursor.close()
        except sqlite3.Error as sErr:
            raise sqliteError(sErr) from sErr
        return sReply

    @refusingForeignWays
    @lockErrors
    def execute(self, aSql, aParamRows, aCommitting=False):
        # aCommitting (a commit follows at once): this store commits by the commit itself
        refuseUnclosedHint(aSql)
        refuseQuotedNameJoins(aSql)
        sOriginal, aSql = aSql, self._sql(aSql)
        self._checkViewNames(aSql)
        sOwn = self._own(aSql, False)
        if sOwn is not None:
            return sOwn
        if psm.isBlock(aSql):
            return psm.run(self, aSql, aParamRows, Reply())
        sCopy = self._createAs(aSql, False)
        if sCopy is not None:
            return sCopy
        aSql = params.hostMarkers(aSql)
        sRun = storeText(aSql)
        sReply = Reply()
        sReply.mFunctionCode = functionCode(aSql)
        sReply.mParamCount = len(scanSql(aSql))
        sWords = firstWords(aSql)
        sRows = [[toSqlite(v) for v in sRow] for sRow in (aParamRows or [[]])]
        if sReply.mParamCount == 0:
            sRows = [[]]
        try:
            if sWords[:1] in (['BEGIN'], ['START']):
                if not self.mConn.in_transaction:
                    self.mConn.execute('BEGIN')
                    sReply.mTxnStarted = 1
                return sReply
            if sWords[:1] in (['COMMIT'], ['END']) or (sWords[:1] == ['ROLLBACK'] and 'TO' not in firstWords(aSql, 3)):
                if sWords[0] == 'ROLLBACK':
                    self.rollback()
                else:
                    try:
                        self.commit()
                    except sqlite3.Error as sErr:
                        raise fail(ERR_ROLLED_BACK, str(sErr)) from sErr
                sReply.mTxnEnded = True
                sReply.mNotices.append((1, 0))
                return sReply
            sInto = params.splitSelectInto(aSql)
            if sInto is not None:
                return params.runSelectInto(self.mConn, (storeText(sInto[0]), sInto[1]), sRows[-1], sReply)
            if isQuery(aSql):
                sCursor = self.mConn.execute(sRun, sRows[-1])
                sData = sCursor.fetchall()
                sReply.mColumns = self._columns(aSql, sCursor, sData, sOriginal)
                sConverters = [converterOf(c) for c in sReply.mColumns]
                sReply.mRows = [Row([f(v) for f, v in zip(sConverters, r)]) for r in sData]
                sReply.mRowCount = -1
                return sReply
            _refuseDropReferenced(self.mConn, aSql)
            sChangesBefore = self.mConn.total_changes
            if not self.mConn.in_transaction:
                beginWriting(self.mConn)
                sReply.mTxnStarted = 1
            # the rows of one BindData apply all or none, and so does a statement whose written
            # values are checked; another single row needs no savepoint of its own (and must
            # not enclose the application's)
            sTotal = 0
            sCheck = self._writeCheck(aSql, sRun)
            sRowids = set()
            sCreated = _CREATE_TABLE_RE.match(aSql)
            sAtomic = len(sRows) > 1 or sCheck is not None or sCreated is not None
            if sAtomic:
                self.mConn.execute('SAVEPOINT velpeer_rows')
            try:
                for sRow in sRows:
                    sTotal += self._runWriting(sCheck, sRun, sRow, sRowids)
                if sCheck is not None:
                    self._checkWritten(sCheck[0], sCheck[1], sRowids, sCheck[3])
                if sCreated is not None:
                    checkForeignKeys(self.mConn, sCreated.group(1))
            except (sqlite3.Error, StoreError) as sErr:
                if sAtomic:
                    self.mConn.execute('ROLLBACK TO velpeer_rows')
                    self.mConn.execute('RELEASE velpeer_rows')
                sKept = self._valuesBeforeKeys(sRun, sRows, sCheck, sErr) if sCheck is not None else None
                if sKept is None:
                    if sReply.mTxnStarted:
                        # a refused statement that opened the transaction leaves none, and no lock behind
                        self.mConn.execute('ROLLBACK')
                    raise
                sReply.mRowCount = sKept
                return sReply
            if sAtomic:
                self.mConn.execute('RELEASE velpeer_rows')
            sReply.mRowCount = sTotal
            if sReply.mTxnStarted and sReply.mFunctionCode in _CHANGES and \
                    self.mConn.total_changes == sChangesBefore:
                # a change that changed no row holds nothing: another session's change need not wait for it
                self.mConn.execute('ROLLBACK')
                sReply.mTxnStarted = 0
            return sReply
        except sqlite3.Error as sErr:
            raise sqliteError(sErr) from sErr


_NAME = r'(?:"(?:[^"]|"")*"|[^\W\d][\w$#]*)'
_CREATE_AS_RE = re.compile(r'^\s*CREATE\s+TABLE\s+(%s(?:\s*\.\s*%s)?)\s+AS\s*(?=\(?\s*(?:SELECT|WITH|VALUES)\b)'
                           % (_NAME, _NAME), re.I)


_CREATE_TABLE_RE = re.compile(r'^\s*CREATE\s+(?:GLOBAL\s+TEMPORARY\s+|TEMP(?:ORARY)?\s+)?TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?'
                              r'(%s(?:\s*\.\s*%s)?)\s*\(' % (_NAME, _NAME), re.I)


_DROP_TABLE_RE = re.compile(r'^\s*DROP\s+TABLE\s+(?:IF\s+EXISTS\s+)?(?:%s\s*\.\s*)?(%s)' % (_NAME, _NAME), re.I)


def _refuseDropReferenced(aConn, aSql):
    """DROP TABLE of a table other tables' keys refer to is refused (the live dictionary's road does the same)."""
    sMatch = _DROP_TABLE_RE.match(aSql)
    if sMatch is not None:
        from .livedict import refuseDropReferenced, unquote    # livedict builds on this module
        refuseDropReferenced(aConn, unquote(sMatch.group(1)))


# the rowids one read-back names (SQLite takes 32766 parameters a statement)
_ROWIDS_A_READ = 500


def _returningRowids(aSql, aRun, aRowid='rowid'):
    """The change as SQLite runs it (aRun, the store's text of aSql) with RETURNING rowid after its last
    word (before a closing ';' and comments), or None when its text cannot be read (SQLite then reports
    it). The place is found in the reading of aSql, which the statement's other rules share."""
    try:
        sTokens = sqltext.tokenize(aSql)
    except sqltext.ScanError:
        return None
    while sTokens and sTokens[-1].mKind == 'op' and sTokens[-1].mText == ';':
        sTokens.pop()
    if not sTokens:
        return None
    sTail = aSql[sTokens[-1].mEnd:]
    if aRun.endswith(sTail):
        return aRun[:len(aRun) - len(sTail)] + ' RETURNING ' + aRowid + sTail
    # a tail the store's text rewrote (a hint blanked): read the statement again
    return storeText(aSql[:sTokens[-1].mEnd] + ' RETURNING ' + aRowid + sTail)


_CREATE_VIEW_RE = re.compile(r'\s*CREATE\s+(?:OR\s+REPLACE\s+)?(?:(?:NO\s+)?FORCE\s+)?(?:TEMP(?:ORARY)?\s+)?VIEW\b', re.I)


def checkForeignKeys(aConn, aTable):
    """A table's foreign keys must each name a table there is and a primary or unique key of it, as a
    server sees to when they are made: SQLite looks for them only when the table is written, and refuses
    every write of either table after that. Preparing a change of the table makes it look."""
    aConn.execute('DELETE FROM %s WHERE 0' % aTable)


def resultName(aName, aQuoted):
    """A result column's name as the server gives it: one SQLite took from an unquoted name, or from an
    expression's text, in capitals (the literals and quoted names of the expression as they are); a name
    in aQuoted, which the statement or a definition wrote quoted, as it is."""
    aName = aName.replace(sqltext.QUOTE_IN_NAME, '"')
    if not aName or aName in aQuoted:
        return aName
    if '`' in aName:
        # an expression's text as SQLite was given it: its quoted names as the statement wrote them
        aName = sqltext.mapCode(aName, lambda aCode: _SQLITE_NAME_RE.sub(
            lambda m: '"%s"' % m.group(1).replace('``', '`'), aCode))
    return sqltext.mapCode(aName, sqltext.asciiUpper)


_SQLITE_NAME_RE = re.compile('`((?:[^`]|``)*)`')


def unquoted(aName):
    """A table name as written in a statement, without its quotes."""
    return aName[1:-1].replace('""', '"') if aName.startswith('"') else aName


def _quoted(aName):
    return '"%s"' % aName.replace('"', '""')


def _names(aSql):
    """The names a text uses, in capitals."""
    try:
        return {t.mText[1:-1].replace('""', '"').upper() if t.mKind == 'qname' else t.mUpper
                for t in sqltext.tokenize(aSql) if t.mKind in ('word', 'qname')}
    except sqltext.ScanError:
        return set()


def _leastOrGreatestOf(aItem):
    """The column name (in capitals) of a select-list item MIN(column) or MAX(column), maybe named, or None."""
    try:
        sTokens = sqltext.tokenize(sqltext.withoutComments(aItem))
    except sqltext.ScanError:
        return None
    if len(sTokens) >= 2 and sTokens[-1].mKind in ('word', 'qname') and sTokens[-2].mText == ')':
        sTokens = sTokens[:-1]                                          # an alias
    elif len(sTokens) >= 3 and sTokens[-2].mKind == 'word' and sTokens[-2].mUpper == 'AS':
        sTokens = sTokens[:-2]
    sTexts = [t.mUpper if t.mKind == 'word' else t.mText for t in sTokens]
    if len(sTexts) == 6 and sTexts[3] == '.':
        del sTexts[2:4]                                                 # a qualified column
    if len(sTexts) != 4 or sTexts[0] not in ('MIN', 'MAX') or sTexts[1] != '(' or sTexts[3] != ')' or \
            sTokens[-2].mKind not in ('word', 'qname'):
        return None
    return _names(sTokens[-2].mText).pop()


# kept as text in SQLite, where a value says nothing of its type: what MIN and MAX of such a column keep
_KEPT_TEXT_TYPES = (im.DATE, im.TIME, im.TIMESTAMP, im.TIME_TZ, im.TIMESTAMP_TZ, im.INTERVAL_YM, im.INTERVAL_DS)


def _keptTextDecl(aConn, aSql, aName):
    """The declared type of the column aName of the store's tables and views the text names, where it is
    a datetime or interval type and the one such column of that name; else ''."""
    if aName is None:
        return ''
    sWords = _names(aSql)
    sDecls = set()
    for sTable, in aConn.execute("SELECT name FROM main.sqlite_master WHERE type IN ('table', 'view')"):
        if sTable.upper() in sWords:
            for r in aConn.execute('PRAGMA main.table_info(%s)' % _quoted(sTable)):
                if r[1].upper() == aName:
                    sDecls.add(r[2])
    if len(sDecls) != 1:
        return ''
    sDecl = sDecls.pop()
    sType = sqltext.declaredType(sDecl)
    return sDecl if sType is not None and sType.mWire in _KEPT_TEXT_TYPES else ''


def declarationOf(aColumn):
    """The declared type of a column, as the dictionary fixture writes types."""
    t, p, s = aColumn.mType, aColumn.mPrecision, aColumn.mScale
    if t == im.NUMBER:
        if p in (NOT_APPLICABLE, 38) and s == NOT_APPLICABLE:
            return 'NUMBER'
        return 'NUMBER(%d)' % p if s in (0, NOT_APPLICABLE) else 'NUMBER(%d,%d)' % (p, s)
    if t == im.FLOAT:
        return 'FLOAT(%d)' % p
    if t in (im.CHARACTER, im.VARCHAR):
        return '%s(%d%s)' % (im.TYPE_NAMES[t], p, ' OCTETS' if aColumn.mUnit == 2 else '')
    if t in (im.BINARY, im.VARBINARY):
        return '%s(%d)' % (im.TYPE_NAMES[t], p)
    if t in (im.TIME, im.TIMESTAMP):
        return '%s(%d)' % (im.TYPE_NAMES[t], p)
    if t in (im.TIME_TZ, im.TIMESTAMP_TZ):
        return '%s(%d) WITH TIME ZONE' % (im.TYPE_NAMES[t].split()[0], p)
    if t in (im.INTERVAL_YM, im.INTERVAL_DS):
        sFields = [k for k, v in im.INTERVAL_INDICATORS.items() if v == aColumn.mIndicator][0].split(' TO ')
        sFirst, sLast = sFields[0], sFields[-1]
        if sFirst == sLast:
            return 'INTERVAL %s(%d%s)' % (sFirst, p, ',%d' % s if sFirst == 'SECOND' and s != NOT_APPLICABLE else '')
        return 'INTERVAL %s(%d) TO %s%s' % (sFirst, p, sLast, '(%d)' % s if sLast == 'SECOND' and s != NOT_APPLICABLE else '')
    return im.TYPE_NAMES[t]


def isQuery(aSql):
    return firstWords(sqltext.statementProper(aSql), 1)[:1] in (['SELECT'], ['VALUES'], ['PRAGMA'], ['EXPLAIN'])


# ---------------------------------------------------------- scripted rules

def jsonValue(aValue):
    """Row and out values of a rules file: {"raw": hex} sends an image as is."""
    if isinstance(aValue, dict):
        if 'raw' in aValue:
            return im.RawImage(bytes.fromhex(aValue['raw']))
        if 'number' in aValue:
            return Decimal(str(aValue['number']))
        raise ValueError('unknown value form %r' % aValue)
    if isinstance(aValue, float):
        return aValue
    return aValue


class Rule:
    """A scripted reply for SQL texts that match."""

    def __init__(self, aObj):
        self.mObj = aObj
        self.mMatch = normalizeSql(aObj['match']) if 'match' in aObj else None
        self.mRegex = re.compile(aObj['regex'], re.I | re.S) if 'regex' in aObj else None
        if self.mMatch is None and self.mRegex is None:
            raise ValueError('a statement rule needs "match" or "regex"')
        self.mReplies = aObj.get('replies') or [{}]
        self.mCounts = {}
        self.mLock = threading.Lock()
        for sPart in [aObj] + list(self.mReplies):   # fail early on a bad file
            try:
                self._build(sPart)
            except StoreError:
                pass

    def matches(self, aSql):
        if self.mMatch is not None:
            return normalizeSql(aSql).rstrip(';').strip() == self.mMatch.rstrip(';').strip()
        return bool(self.mRegex.search(aSql))

    def requiredState(self):
        return self.mObj.get('require_state')

    def prepareReply(self):
        return self._build(self.mObj, aPrepare=True)

    def executeReply(self, aSessionKey):
        with self.mLock:
            sIndex = self.mCounts.get(aSessionKey, 0)
            self.mCounts[aSessionKey] = sIndex + 1
        sPart = dict(self.mObj)
        sPart.update(self.mReplies[min(sIndex, len(self.mReplies) - 1)])
        return self._build(sPart)

    def _build(self, aObj, aPrepare=False):
        # An error fails every execution; with "fail_at": "prepare" the
        # Prepare already fails.
        if 'error' in aObj and (not aPrepare or aObj.get('fail_at') == 'prepare'):
            raise StoreError([Record.fromJson(r) for r in aObj['error']], int(aObj.get('status', 2)))
        sReply = Reply()
        sColumns = aObj.get('columns')
        if sColumns is not None:
            sReply.mColumns = [Column.fromJson(c) for c in sColumns]
            sReply.mRowCount = -1
            sReply.mFunctionCode = 27
        else:
            sReply.mFunctionCode = functionCode(aObj.get('match', ''))
        for sRow in aObj.get('rows', []):
            if isinstance(sRow, dict):
                sReply.mRows.append(Row([jsonValue(v) for v in sRow.get('values', [])], int(sRow.get('status', 1))))
            else:
                sReply.mRows.append(Row([jsonValue(v) for v in sRow]))
        sReply.mFunctionCode = int(aObj.get('function_code', sReply.mFunctionCode))
        sReply.mRowCount = int(aObj.get('row_count', sReply.mRowCount))
        sParams = aObj.get('params', None)
        if isinstance(sParams, list):
            sReply.mParamCount = len(sParams)
            sReply.mParamTypes = {i + 1: int(p.get('io', 1)) for i, p in enumerate(sParams)}
        elif sParams is not None:
            sReply.mParamCount = int(sParams)
        else:
            sReply.mParamCount = len(scanSql(aObj.get('match', '')))
        sReply.mTxnStarted = int(aObj.get('txn_started', 0)) if not aPrepare else 0
        sReply.mWithoutHold = int(aObj.get('without_hold', 0))
        sReply.mUpdatable = int(aObj.get('updatable', 0))
        sReply.mSensitivity = int(aObj.get('sensitivity', 1))
        if not aPrepare:
            for sNotice in aObj.get('notices', []):
                sReply.mNotices.append(noticeFromJson(sNotice))
            sReply.mWarnings = [Record.fromJson(r) for r in aObj.get('warnings', [])]
        sOut = aObj.get('out', [])
        sOutTypes = aObj.get('out_types', [])
        for i, sValue in enumerate(sOut):
            sType = im.typeId(sOutTypes[i]) if i < len(sOutTypes) and sOutTypes[i] is not None else None
            sReply.mOutValues[i + 1] = (sType, jsonValue(sValue))
        sReply.mPlan = aObj.get('plan')
        if 'fetch_error' in aObj:
            sFe = aObj['fetch_error']
            sReply.mFetchError = (int(sFe.get('after_rows', 0)), [Record.fromJson(r) for r in sFe['records']])
        if 'cursor_closed_at_end' in aObj:
            sReply.mCloseAtEnd = bool(aObj['cursor_closed_at_end'])
        sReply.mSetState = aObj.get('set_state')
        if sReply.mColumns is not None:   # refuse rows that the columns cannot carry
            for sRow in sReply.mRows:
                if sRow.mStatus != 4 and len(sRow.mValues) != len(sReply.mColumns):
                    raise ValueError('row %r does not have %d values' % (sRow.mValues, len(sReply.mColumns)))
        return sReply


def noticeFromJson(aObj):
    sKind = int(aObj['kind'])
    if 'text' in aObj:
        return (sKind, aObj['text'].encode('utf-8'))
    return (sKind, int(aObj.get('number', 0)))


class Rules:
    """A rules file: users, server settings, scripted statements, locator
    data and faults. Every part is optional."""

    def __init__(self, aObj=None):
        aObj = aObj or {}
        self.mObj = aObj
        self.mStatements = [Rule(r) for r in aObj.get('statements', [])]
        self.mUsers = aObj.get('users', {})
        self.mServer = aObj.get('server', {})
        self.mLocator = aObj.get('locator', {})
        self.mFaults = aObj.get('faults', {})
        self.mDictionary = aObj.get('dictionary', {})
        self.mXaForcing = XaForcing(aObj.get('xa', []))

    @classmethod
    def load(cls, aPath):
        with open(aPath, encoding='utf-8') as sFile:
            return cls(json.load(sFile))

    def match(self, aSql):
        for sRule in self.mStatements:
            if sRule.matches(aSql):
                return sRule
        return None
