"""Where the store's values meet: compared, ordered, summed, keyed and padded by the server's rules
instead of SQLite's storage classes.

- A comparison with a DOUBLE or REAL column, a parameter, or the server's arithmetic and aggregates
  becomes VELPEER_CMP(left, right, kinds) op 0: the two values are taken as the server's types (an
  exact number, or a native DOUBLE or REAL) and compared as the operator library compares them, a
  native number with an exact one by reducing it to 15 (REAL: 6) significant digits first.
- ORDER BY on the server's arithmetic or aggregates orders by VELPEER_KEY, a byte string whose order
  is the numbers' order.
- SUM and AVG of a DOUBLE or REAL column are DOUBLE sums (VELPEER_DOUBLE_SUM, VELPEER_DOUBLE_AVG).
- CHAR(n) columns compare blank-padded (the collation VELPEER_CHAR); their values are padded when
  written (the store's written-row check).
- INTERVAL columns compare and order by their length (the collation VELPEER_INTERVAL), not their text.
- A PRIMARY KEY column is NOT NULL, an INTEGER one included: it is declared to SQLite as INT so that
  it is no alias of the rowid, which SQLite would number itself.
- A quoted name in DEFAULT is a name, which a default cannot use: refused.
"""
import math
import re
import sqlite3
from decimal import ROUND_HALF_UP, Decimal, InvalidOperation

from . import images as im
from . import numeric
from . import sqltext

# how a side of a comparison is taken: N an exact number (NUMBER columns, literals, arithmetic),
# D and R a DOUBLE or REAL column's value, P a parameter (a float parameter is a DOUBLE)
EXACT, DOUBLE, REAL, PARAMETER = 'N', 'D', 'R', 'P'
COMPARE_MARK = 'VELPEER_CMP('
# significant digits a native value keeps when it meets an exact one
_NATIVE_DIGITS = {DOUBLE: 15, PARAMETER: 15, REAL: 6}
_NAN_IMAGE = b'\x7f\xf8\x00\x00\x00\x00\x00\x00'


# --------------------------------------------------------------- comparison

def reducedNative(aValue, aDigits):
    """The exact decimal a finite native value counts as against an exact number: its magnitude reduced
    to aDigits significant digits, half away from zero, the way the operator library does it (the scaled
    magnitude truncated in double precision, then rounded on its last digit)."""
    if aValue == 0:
        return Decimal(0)
    sMagnitude = abs(aValue)
    sExponent = math.floor(math.log10(sMagnitude))
    sScaled = int(sMagnitude * float('1e%d' % (aDigits - sExponent)))
    sRounded = (sScaled + 5) // 10
    sValue = Decimal(sRounded).scaleb(sExponent - aDigits + 1)
    return -sValue if aValue < 0 else sValue


def compareNativeToExact(aNative, aExact, aDigits):
    """-1, 0 or 1 as a native value is below, equal to or above an exact number."""
    if aExact and not -130 <= aExact.adjusted() <= 125:
        # beyond NUMBER's range (a literal no NUMBER can hold): the two met as doubles
        sExact = float(aExact)
        return (aNative > sExact) - (aNative < sExact)
    if aExact == 0 or aNative == 0 or (aNative < 0) != (aExact < 0):
        return (aNative > aExact) - (aNative < aExact) if aNative != 0 else (0 > aExact) - (0 < aExact)
    # the decimal exponent decides outside the exact number's base-100 digit pair
    sExponent = math.floor(math.log10(abs(aNative)))
    sPair = 2 * (aExact.adjusted() // 2)
    sSign = 1 if aExact > 0 else -1
    if sExponent < sPair:
        return -sSign
    if sExponent > sPair + 1:
        return sSign
    sReduced = reducedNative(aNative, aDigits)
    return (sReduced > aExact) - (sReduced < aExact)


def _taken(aValue, aKind):
    """(native float, None) or (None, exact Decimal) of one side; None for NULL."""
    if aValue is None:
        return None
    if isinstance(aValue, bytes):
        if aValue == _NAN_IMAGE:
            return (math.nan, None)
        aValue = aValue.decode('utf-8', 'replace')
    if isinstance(aValue, float):
        if aKind in _NATIVE_DIGITS:
            return (aValue, None)
        return (None, numeric.fromSqlite(aValue))
    if isinstance(aValue, int):
        return (None, Decimal(aValue))
    return (None, numeric.parseText(str(aValue)))


def compare(aLeft, aRight, aKinds):
    """VELPEER_CMP: -1, 0 or 1, or NULL when a side is NULL or a NaN meets anything."""
    try:
        sLeft = _taken(aLeft, aKinds[0])
        sRight = _taken(aRight, aKinds[1])
        if sLeft is None or sRight is None:
            return None
        (sLeftNative, sLeftExact), (sRightNative, sRightExact) = sLeft, sRight
        if sLeftNative is not None and math.isnan(sLeftNative) or \
                sRightNative is not None and math.isnan(sRightNative):
            return None
        if sLeftNative is not None and sRightNative is not None:
            return (sLeftNative > sRightNative) - (sLeftNative < sRightNative)
        if sLeftNative is not None:
            return compareNativeToExact(sLeftNative, sRightExact, _NATIVE_DIGITS[aKinds[0]])
        if sRightNative is not None:
            return -compareNativeToExact(sRightNative, sLeftExact, _NATIVE_DIGITS[aKinds[1]])
        return (sLeftExact > sRightExact) - (sLeftExact < sRightExact)
    except Exception as sErr:
        numeric.keepError(sErr)
        raise


# ----------------------------------------------------------------- ordering

def sortKey(aValue):
    """VELPEER_KEY: a byte string that orders as the number does (text that is no number after every
    number, by its bytes)."""
    if aValue is None:
        return None
    try:
        sValue = numeric.fromSqlite(aValue)
    except Exception:               # noqa: BLE001 -- not a number: ordered after the numbers
        return b'\xff' + (aValue if isinstance(aValue, bytes) else str(aValue).encode('utf-8'))
    if sValue == 0:
        return b'\x80'
    sSign, sDigits, _ = sValue.as_tuple()
    sDigits = ''.join(map(str, sDigits)).rstrip('0')
    sExponent = sValue.adjusted() + (1 << 20)
    if not sSign:
        return b'\xc0' + sExponent.to_bytes(3, 'big') + sDigits.encode('ascii')
    # a negative number: everything turned round, and a shorter digit string above its longer kin
    return b'\x40' + ((1 << 24) - 1 - sExponent).to_bytes(3, 'big') + \
        bytes(0x39 - int(d) + 0x30 for d in sDigits) + b'\xfe'


# ---------------------------------------------------------------- CHAR

def charCollation(aLeft, aRight):
    """VELPEER_CHAR: CHAR with CHAR blank-padded, the longer value's tail compared with blanks."""
    sLeft, sRight = aLeft.encode('utf-8'), aRight.encode('utf-8')
    sCommon = min(len(sLeft), len(sRight))
    if sLeft[:sCommon] != sRight[:sCommon]:
        return -1 if sLeft[:sCommon] < sRight[:sCommon] else 1
    for sByte in sLeft[sCommon:]:
        if sByte != 0x20:
            return 1 if sByte > 0x20 else -1
    for sByte in sRight[sCommon:]:
        if sByte != 0x20:
            return -1 if sByte > 0x20 else 1
    return 0


# ------------------------------------------------------------- INTERVAL

def _intervalValue(aText):
    """The count an interval's kept text compares by: months, or microseconds with a day 24 hours."""
    try:
        if ':' in aText or ' ' in aText.strip():
            sDays, sMicros = im.parseDaySecond(aText)
            return sDays * im.USEC_PER_DAY + sMicros
        return im.parseYearMonth(aText)
    except im.ImageError:
        return None


def intervalCollation(aLeft, aRight):
    """VELPEER_INTERVAL: intervals by their length, not their text; a text that is no interval after
    every interval."""
    sLeft, sRight = _intervalValue(aLeft), _intervalValue(aRight)
    if sLeft is None or sRight is None:
        sLeft, sRight = (sLeft is None, aLeft), (sRight is None, aRight)
    return (sLeft > sRight) - (sLeft < sRight)


def padChar(aText, aLength, aOctets):
    """A CHAR(n) value as the column keeps it: blank-padded to its length in characters or octets."""
    if aOctets:
        return aText + ' ' * max(0, aLength - len(aText.encode('utf-8')))
    return aText.ljust(aLength)


# ------------------------------------------------------------- aggregates

class _DoubleSum(numeric.Sum):
    """SUM of DOUBLE values: a DOUBLE, added in double precision."""

    @staticmethod
    def value(aValue):
        return math.nan if aValue == _NAN_IMAGE else float(aValue)

    @staticmethod
    def plus(aLeft, aRight):
        return aLeft + aRight

    @staticmethod
    def result(aValue):
        return _NAN_IMAGE if math.isnan(aValue) else aValue

    def mean(self):
        return self.mTotal / self.mCount


class _DoubleAverage(_DoubleSum, numeric.Average):
    pass


def register(aConn):
    aConn.create_function('VELPEER_CMP', 3, compare, deterministic=True)
    aConn.create_function('VELPEER_KEY', 1, sortKey, deterministic=True)
    aConn.create_aggregate('VELPEER_DOUBLE_SUM', 1, _DoubleSum)
    aConn.create_aggregate('VELPEER_DOUBLE_AVG', 1, _DoubleAverage)
    aConn.create_collation('VELPEER_CHAR', charCollation)
    aConn.create_collation('VELPEER_INTERVAL', intervalCollation)


# --------------------------------------------------------- the store's columns

class SchemaKinds:
    """The kinds of the store's columns by table, read again only when the schema changed: a session
    keeps one, so that a statement pays for no column list it has read before."""

    _TEXTS_KEPT = 256

    def __init__(self):
        self.mVersion = None
        self.mFresh = False           # the version was read for the statement at hand
        self.mTables = None           # table in capitals -> [(column in capitals, kind or None)]
        self.mCascades = None         # parent in capitals -> [(child, [(column, parent column)])]
        self.mTexts = {}              # statement text -> its rewritten text, for this schema
        self.mRowidKeys = {}          # table as written -> rowidKey

    def refresh(self, aConn):
        """Reads the schema's version for one statement, which the reads below then trust."""
        sVersion = aConn.execute('PRAGMA main.schema_version').fetchone()[0]
        if sVersion != self.mVersion:
            self.mTables = None
            self.mCascades = None
            self.mTexts = {}
            self.mRowidKeys = {}
            self.mVersion = sVersion
        self.mFresh = True

    def done(self):
        self.mFresh = False

    def _current(self, aConn):
        if not self.mFresh:
            self.refresh(aConn)

    def tables(self, aConn):
        self._current(aConn)
        if self.mTables is None:
            self.mTables = _readKinds(aConn)
        return self.mTables

    def rowidKey(self, aConn, aTable):
        """(position, name) of a table's INTEGER PRIMARY KEY column, SQLite's rowid, or None."""
        self._current(aConn)
        if aTable not in self.mRowidKeys:
            sKey = None
            try:
                sInfo = aConn.execute('PRAGMA main.table_info("%s")' % aTable.replace('"', '""')).fetchall()
                sKeys = [r for r in sInfo if r[5]]
                if len(sKeys) == 1 and sKeys[0][2].upper() == 'INTEGER':
                    sKey = (sKeys[0][0], sKeys[0][1])
            except sqlite3.Error:
                pass
            self.mRowidKeys[aTable] = sKey
        return self.mRowidKeys[aTable]

    def cascades(self, aConn):
        """The foreign keys with ON UPDATE CASCADE, by the table they refer to."""
        self._current(aConn)
        if self.mCascades is None:
            self.mCascades = {}
            for sChild, in aConn.execute("SELECT name FROM main.sqlite_master WHERE type = 'table'").fetchall():
                sKeys = {}
                for r in aConn.execute('PRAGMA main.foreign_key_list("%s")' % sChild.replace('"', '""')).fetchall():
                    if r[5] == 'CASCADE':
                        sKeys.setdefault((r[0], r[2].upper()), []).append((r[3], r[4]))
                for (_, sParent), sPairs in sKeys.items():
                    self.mCascades.setdefault(sParent, []).append((sChild, sPairs))
        return self.mCascades


def _readKinds(aConn):
    from .store import viewNote          # the store builds on this module
    sTables = {}
    for sTable, sSql in aConn.execute("SELECT name, sql FROM main.sqlite_master WHERE type IN ('table', 'view')"):
        try:
            sInfo = aConn.execute('PRAGMA main.table_info("%s")' % sTable.replace('"', '""')).fetchall()
        except sqlite3.Error:
            continue
        sNoted = (viewNote(sSql) or {}).get('exact', ())
        sColumns = []
        for r in sInfo:
            sType = sqltext.declaredType(r[2])
            sKind = {im.NATIVE_DOUBLE: DOUBLE, im.NATIVE_REAL: REAL}.get(sType.mWire) if sType else None
            if sType is not None and sType.isExact() or r[0] in sNoted:
                sKind = EXACT
            sColumns.append((r[1].upper(), sKind))
        sTables[sTable.upper()] = sColumns
    return sTables


def nativeColumns(aConn, aSql, aExact=False, aKinds=None):
    """{name in capitals: DOUBLE or REAL} of the columns of the tables and views the text names whose
    values are native floating point numbers (aExact: EXACT too for the exact numbers'); a name that is
    such a column in one table and another type's in another is left out."""
    sTables = (aKinds or SchemaKinds()).tables(aConn)
    sKinds = {}
    for sTable in _names(aSql) & sTables.keys():
        for sName, sKind in sTables[sTable]:
            if sKind == EXACT and not aExact:
                sKind = None
            sKinds[sName] = sKind if sKinds.get(sName, sKind) == sKind else False
    return {k: v for k, v in sKinds.items() if v}


def _names(aSql):
    try:
        return {t.mText[1:-1].upper() if t.mKind == 'qname' else t.mUpper
                for t in sqltext.tokenize(aSql) if t.mKind in ('word', 'qname')}
    except sqltext.ScanError:
        return set()


# ------------------------------------------------------------------ the text

_COMPARISONS = frozenset(('=', '==', '<>', '!=', '<', '<=', '>', '>='))
# what may stand right before a comparison's left operand, or right after its right one
_BEFORE = frozenset(('WHERE', 'AND', 'OR', 'NOT', 'ON', 'HAVING', 'WHEN'))
_AFTER = frozenset(('AND', 'OR', 'THEN', 'ELSE', 'END', 'GROUP', 'ORDER', 'HAVING', 'LIMIT', 'UNION', 'EXCEPT',
                    'INTERSECT', 'WHEN', 'RETURNING', 'WINDOW'))
_COMPUTED = re.compile(r'VELPEER_(?:ADD|SUB|MUL|DIV|NEG|NUMBER)\Z|SUM\Z|AVG\Z', re.I)
_QUICK_RE = re.compile(r'[=<>]|\bORDER\b|\bSUM\b|\bAVG\b', re.I)
# calls whose value is one of their arguments', so an exact column's text
_KEEPING_CALLS = frozenset(('MIN', 'MAX', 'COALESCE', 'NVL', 'IFNULL', 'ABS', 'ROUND', 'TRUNC'))
_KEEPING_RE = re.compile(r'\b(?:%s)\s*\(' % '|'.join(_KEEPING_CALLS), re.I)


def _plain(aToken):
    return aToken.mText[1:-1].upper() if aToken.mKind == 'qname' else aToken.mUpper


class _Text:
    def __init__(self, aSql, aTokens, aNative):
        self.mSql = aSql
        self.mTokens = aTokens
        self.mNative = aNative
        self.mEdits = []                  # (start, end, text), not overlapping

    def isOp(self, i, aText):
        return 0 <= i < len(self.mTokens) and self.mTokens[i].mKind == 'op' and self.mTokens[i].mText == aText

    def word(self, i):
        return self.mTokens[i].mUpper if 0 <= i < len(self.mTokens) and self.mTokens[i].mKind == 'word' else None

    def closing(self, aOpen):
        sDepth = 0
        for i in range(aOpen, len(self.mTokens)):
            if self.isOp(i, '('):
                sDepth += 1
            elif self.isOp(i, ')'):
                sDepth -= 1
                if sDepth == 0:
                    return i
        return None

    def opening(self, aClose):
        sDepth = 0
        for i in range(aClose, -1, -1):
            if self.isOp(i, ')'):
                sDepth += 1
            elif self.isOp(i, '('):
                sDepth -= 1
                if sDepth == 0:
                    return i
        return None

    def primaryAfter(self, i):
        """(first, last) token of the operand that starts at i: a literal, a marker, a name, a qualified
        name, a call or a parenthesised expression; None for anything else."""
        if i >= len(self.mTokens):
            return None
        t = self.mTokens[i]
        if t.mKind in ('num', 'str', 'mark'):
            return (i, i)
        if t.mKind == 'op' and t.mText in '+-' and i + 1 < len(self.mTokens) and self.mTokens[i + 1].mKind == 'num':
            return (i, i + 1)             # a signed literal
        if self.isOp(i, '('):
            sClose = self.closing(i)
            return (i, sClose) if sClose is not None else None
        if t.mKind == 'qname' or t.mKind == 'word' and t.mUpper not in _BEFORE | _AFTER | {'SELECT', 'CASE',
                                                                                        'NULL', 'EXISTS'}:
            j = i
            while self.isOp(j + 1, '.') and j + 2 < len(self.mTokens) and \
                    self.mTokens[j + 2].mKind in ('word', 'qname'):
                j += 2
            if self.isOp(j + 1, '(') and j == i:
                sClose = self.closing(j + 1)
                return (i, sClose) if sClose is not None else None
            return (i, j)
        return None

    def primaryBefore(self, i):
        """(first, last) of the operand that ends at token i, as primaryAfter reads it."""
        if i < 0:
            return None
        if self.isOp(i, ')'):
            sOpen = self.opening(i)
            if sOpen is None:
                return None
            if sOpen > 0 and self.mTokens[sOpen - 1].mKind == 'word' and not self.isOp(sOpen - 2, '.'):
                return (sOpen - 1, i)
            return (sOpen, i)
        if self.mTokens[i].mKind == 'num' and (self.isOp(i - 1, '-') or self.isOp(i - 1, '+')) and \
                (i < 2 or self.mTokens[i - 2].mKind == 'op' and self.mTokens[i - 2].mText not in (')', ']') or
                 self.word(i - 2) in _BEFORE | {'SELECT', 'WHEN', 'THEN', 'ELSE'}):
            return (i - 1, i)             # a signed literal
        sFirst = i
        while self.isOp(sFirst - 1, '.') and sFirst >= 2 and self.mTokens[sFirst - 2].mKind in ('word', 'qname'):
            sFirst -= 2
        sSpan = self.primaryAfter(sFirst)
        return sSpan if sSpan == (sFirst, i) else None

    def kind(self, aSpan):
        """How the operand is taken: (kind, whether it is computed)."""
        sFirst, sLast = aSpan
        t = self.mTokens[sFirst]
        if t.mKind == 'mark':
            return PARAMETER, False
        if sFirst != sLast and self.isOp(sFirst + 1, '(') and t.mKind == 'word':
            if t.mUpper in ('VELPEER_DOUBLE_SUM', 'VELPEER_DOUBLE_AVG'):
                return DOUBLE, True       # a DOUBLE, as the values it adds
            if t.mUpper in _KEEPING_CALLS:
                # MIN, MAX and kin of an exact column keep its text, which SQLite would compare as text
                sArguments = self.mTokens[sFirst + 2:sLast]
                return EXACT, any(self.mNative.get(_plain(a)) == EXACT for a in sArguments
                                  if a.mKind in ('word', 'qname'))
            return EXACT, bool(_COMPUTED.match(t.mText))
        if t.mKind in ('word', 'qname'):
            sLast = self.mTokens[sLast]
            sName = sLast.mText[1:-1].upper() if sLast.mKind == 'qname' else sLast.mUpper
            return self.mNative.get(sName, EXACT), False
        return EXACT, False

    def text(self, aSpan):
        return self.mSql[self.mTokens[aSpan[0]].mStart:self.mTokens[aSpan[1]].mEnd]

    def comparisons(self):
        for i, t in enumerate(self.mTokens):
            if t.mKind != 'op' or t.mText not in _COMPARISONS:
                continue
            sLeft = self.primaryBefore(i - 1)
            sRight = self.primaryAfter(i + 1)
            if sLeft is None or sRight is None:
                continue
            sBefore, sAfter = sLeft[0] - 1, sRight[1] + 1
            if not (sBefore < 0 or self.isOp(sBefore, '(') or self.word(sBefore) in _BEFORE):
                continue
            if not (sAfter >= len(self.mTokens) or self.isOp(sAfter, ')') or self.isOp(sAfter, ';') or
                    self.word(sAfter) in _AFTER):
                continue
            (sLeftKind, sLeftComputed), (sRightKind, sRightComputed) = self.kind(sLeft), self.kind(sRight)
            sNative = {sLeftKind, sRightKind} & {DOUBLE, REAL}
            if not (sLeftComputed or sRightComputed or sNative):
                continue
            if sLeftKind == sRightKind and sLeftKind in (DOUBLE, REAL):
                continue                  # two columns of one native type: SQLite compares them so
            self.mEdits.append((self.mTokens[sLeft[0]].mStart, self.mTokens[sRight[1]].mEnd,
                                "VELPEER_CMP(%s, %s, '%s%s') %s 0" % (self.text(sLeft), self.text(sRight),
                                                                   sLeftKind, sRightKind, t.mText)))

    def orderings(self):
        """ORDER BY items that are the server's arithmetic or aggregates order by their numbers."""
        for i in range(len(self.mTokens) - 1):
            if self.word(i) != 'ORDER' or self.word(i + 1) != 'BY':
                continue
            j = i + 2
            while j < len(self.mTokens):
                sSpan = self.primaryAfter(j)
                if sSpan is None:
                    break
                sKind, sComputed = self.kind(sSpan)
                sEnd = sSpan[1] + 1
                if sComputed and (sEnd >= len(self.mTokens) or self.isOp(sEnd, ',') or self.isOp(sEnd, ')') or
                                  self.isOp(sEnd, ';') or self.word(sEnd) in ('ASC', 'DESC', 'NULLS', 'LIMIT')):
                    self.mEdits.append((self.mTokens[sSpan[0]].mStart, self.mTokens[sSpan[1]].mEnd,
                                        'VELPEER_KEY(%s)' % self.text(sSpan)))
                # on to the next item at this depth
                while sEnd < len(self.mTokens) and not self.isOp(sEnd, ',') and not self.isOp(sEnd, ')'):
                    if self.isOp(sEnd, '('):
                        sEnd = self.closing(sEnd) or len(self.mTokens)
                    sEnd += 1
                if not self.isOp(sEnd, ','):
                    break
                j = sEnd + 1

    def doubleAggregates(self):
        """SUM and AVG of a DOUBLE or REAL column add in double precision; a select-list item keeps the
        name it is written with."""
        for i in range(len(self.mTokens) - 3):
            sWord = self.word(i)
            if sWord not in ('SUM', 'AVG') or not self.isOp(i + 1, '(') or self.isOp(i - 1, '.'):
                continue
            sArgument = self.primaryAfter(i + 2)
            if sArgument is None or not self.isOp(sArgument[1] + 1, ')') or \
                    self.kind(sArgument)[0] not in (DOUBLE, REAL) or self.isOp(sArgument[0], '('):
                continue
            sClose = sArgument[1] + 1
            sAlias = ''
            sPrevious, sNext = i - 1, sClose + 1
            if (self.word(sPrevious) in ('SELECT', 'DISTINCT', 'ALL') or self.isOp(sPrevious, ',')) and \
                    (sNext >= len(self.mTokens) or self.isOp(sNext, ',') or self.word(sNext) == 'FROM'):
                sAlias = ' AS "%s"' % self.text((i, sClose)).replace('"', sqltext.QUOTE_IN_NAME)
            self.mEdits.append((self.mTokens[i].mStart, self.mTokens[i].mEnd, 'VELPEER_DOUBLE_' + sWord))
            if sAlias:
                self.mEdits.append((self.mTokens[sClose].mEnd, self.mTokens[sClose].mEnd, sAlias))

    def result(self):
        """The text with the edits made; an edit inside another one's span is made inside its text."""
        sEdits = sorted(self.mEdits, key=lambda e: (e[0], -e[1]))
        return _applied(self.mSql, sEdits)


def _applied(aText, aEdits):
    """aText with each (start, end, replacement) made; edits that lie within an earlier, wider one are made
    on that one's own text (a comparison's operand holding another comparison or an ORDER BY)."""
    sOut, sAt, i = [], 0, 0
    while i < len(aEdits):
        sStart, sEnd, sText = aEdits[i]
        j = i + 1
        sInner = []
        while j < len(aEdits) and aEdits[j][0] < sEnd or j < len(aEdits) and aEdits[j][0] == sEnd == aEdits[j][1]:
            if aEdits[j][1] > sEnd:
                break
            sInner.append(aEdits[j])
            j += 1
        if sInner:
            sText = _nested(aText, sStart, sEnd, sText, sInner)
        sOut.append(aText[sAt:sStart])
        sOut.append(sText)
        sAt = sEnd
        i = j
    sOut.append(aText[sAt:])
    return ''.join(sOut)


def _nested(aText, aStart, aEnd, aReplacement, aInner):
    """An outer edit's replacement with the inner edits made in the operand texts it copied."""
    sOriginal = aText[aStart:aEnd]
    sRewritten = _applied(sOriginal, [(s - aStart, e - aStart, t) for s, e, t in aInner])
    if sOriginal == sRewritten:
        return aReplacement
    # the replacement copies its operands' texts: the comparison form holds them in order
    sMatch = re.match(r"VELPEER_CMP\((.*), (.*), '(..)'\) (\S+) 0\Z", aReplacement, re.S)
    if sMatch is None:
        return aReplacement
    sLeft, sRight = sMatch.group(1), sMatch.group(2)
    sOperator = sMatch.group(4)
    sLeftAt = sOriginal.find(sLeft)
    sRightAt = sOriginal.rfind(sRight)
    sLeftNew = _applied(sLeft, [(s - aStart - sLeftAt, e - aStart - sLeftAt, t) for s, e, t in aInner
                                if sLeftAt <= s - aStart and e - aStart <= sLeftAt + len(sLeft)])
    sRightNew = _applied(sRight, [(s - aStart - sRightAt, e - aStart - sRightAt, t) for s, e, t in aInner
                                  if sRightAt <= s - aStart and e - aStart <= sRightAt + len(sRight)])
    return "VELPEER_CMP(%s, %s, '%s') %s 0" % (sLeftNew, sRightNew, sMatch.group(3), sOperator)


def rewrite(aConn, aSql, aKinds=None):
    """A query's or a change's text (its arithmetic already the server's) with its comparisons,
    orderings and DOUBLE aggregates as the server's. aKinds: the session's SchemaKinds."""
    if not aSql or not _QUICK_RE.search(aSql):
        return aSql
    if aKinds is not None:
        aKinds._current(aConn)
        sKept = aKinds.mTexts.get(aSql)
        if sKept is None:
            if len(aKinds.mTexts) >= aKinds._TEXTS_KEPT:
                aKinds.mTexts.clear()
            sKept = aKinds.mTexts[aSql] = _rewritten(aConn, aSql, aKinds)
        return sKept
    return _rewritten(aConn, aSql, None)


def _rewritten(aConn, aSql, aKinds):
    try:
        sTokens = sqltext.tokenize(aSql)
    except sqltext.ScanError:
        return aSql
    sNative = nativeColumns(aConn, aSql, _KEEPING_RE.search(aSql) is not None, aKinds)
    if any(v in (DOUBLE, REAL) for v in sNative.values()):
        # the DOUBLE sums first: the comparisons and orderings then take them as the DOUBLEs they are
        sText = _Text(aSql, sTokens, sNative)
        sText.doubleAggregates()
        if sText.mEdits:
            aSql = sText.result()
            sTokens = sqltext.tokenize(aSql)
    sText = _Text(aSql, sTokens, sNative)
    sText.comparisons()
    sText.orderings()
    return sText.result() if sText.mEdits else aSql


# ------------------------------------------------------------- definitions

def refuseQuotedDefaults(aItems):
    """A quoted name in a column's DEFAULT is a name, and a default may use none: the server refuses it
    (SQLite would take it for a string)."""
    from .store import ERR_SQL, fail     # the store builds on this module
    for sItem in aItems:
        try:
            sTokens = sqltext.tokenize(sItem)
        except sqltext.ScanError:
            continue
        for sAt, t in enumerate(sTokens[:-1]):
            if t.mKind == 'word' and t.mUpper == 'DEFAULT':
                j = sAt + 1
                while j < len(sTokens) and sTokens[j].mKind == 'op' and sTokens[j].mText in '(+-':
                    j += 1
                if j < len(sTokens) and sTokens[j].mKind == 'qname':
                    raise fail(ERR_SQL, 'a DEFAULT cannot use a column: %s' % sTokens[j].mText)


def exactDefault(aItem):
    """A column definition whose DEFAULT is a numeric literal SQLite would not keep exactly (more than 15
    digits, or none a double holds) with the literal as text, which the written-row check reads as the
    server reads the literal."""
    try:
        sTokens = sqltext.tokenize(aItem)
    except sqltext.ScanError:
        return aItem
    for i, t in enumerate(sTokens[:-1]):
        if t.mKind != 'word' or t.mUpper != 'DEFAULT':
            continue
        j = i + 1
        sSign = ''
        if sTokens[j].mKind == 'op' and sTokens[j].mText in '+-' and j + 1 < len(sTokens):
            sSign = sTokens[j].mText.replace('+', '')
            j += 1
        if sTokens[j].mKind == 'num' and numeric.isWide(sTokens[j].mText):
            return "%s'%s%s'%s" % (aItem[:sTokens[i + 1].mStart], sSign, sTokens[j].mText, aItem[sTokens[j].mEnd:])
    return aItem


_PRIMARY_RE = re.compile(r'\bPRIMARY\s+KEY\b', re.I)
_TABLE_KEY_RE = re.compile(r'^\s*(?:CONSTRAINT\s+(?:"(?:[^"]|"")*"|[^\W\d][\w$#]*)\s+)?PRIMARY\s+KEY\s*\(', re.I)
_CONSTRAINT_RE = re.compile(r'^\s*(?:CONSTRAINT|PRIMARY|UNIQUE|CHECK|FOREIGN)\b', re.I)
_NOT_NULL_RE = re.compile(r'\bNOT\s+NULL\b', re.I)


def _code(aText):
    """The text with literals and comments blanked (quoted names kept)."""
    return ''.join(t if k in (sqltext.CODE, sqltext.NAME) else ' ' * len(t) for k, t in sqltext.pieces(aText))


def keyColumns(aItems, aColumnName):
    """The names (as written, unquoted, in capitals when unquoted) of the columns a table-level PRIMARY KEY
    of the items names."""
    sKeys = set()
    for sItem in aItems:
        sMatch = _TABLE_KEY_RE.match(_code(sItem))
        if sMatch:
            sClose = sqltext.matchParen(sItem, sMatch.end() - 1)
            try:
                sTokens = sqltext.tokenize(sItem[sMatch.end():sClose])
            except sqltext.ScanError:
                continue
            sKeys.update(t.mText[1:-1] if t.mKind == 'qname' else t.mUpper for t in sTokens
                         if t.mKind in ('word', 'qname') and t.mUpper not in ('ASC', 'DESC'))
    return sKeys


def keyNotNull(aItem, aTableKeys, aColumnName):
    """A column definition with NOT NULL when it is in the primary key. (An INTEGER PRIMARY KEY is the
    rowid, which SQLite fills in for a NULL whatever the definition says: refuseNullRowids sees to it.)"""
    sName = aColumnName(aItem)
    if sName is None or _CONSTRAINT_RE.match(aItem):
        return aItem
    sPlain = sName[1:-1].replace('""', '"') if sName.startswith('"') else sName.upper()
    sCode = _code(aItem)
    if not (_PRIMARY_RE.search(sCode) or sPlain in aTableKeys):
        return aItem
    if not _NOT_NULL_RE.search(sCode):
        aItem = aItem.rstrip() + ' NOT NULL'
    return aItem


_INSERT_RE = re.compile(r'\s*INSERT\s+INTO\s+("(?:[^"]|"")+"|[A-Za-z_][\w$]*)\s*', re.I)


def refuseNullRowids(aConn, aSql, aRows, aKinds):
    """An INSERT that gives an INTEGER PRIMARY KEY no value, or NULL (a literal or a parameter), is refused
    as any key column's NULL is: SQLite would number the row itself. (INSERT ... SELECT is not read.)"""
    from .store import peerError, ERR_SQL     # the store builds on this module
    sMatch = _INSERT_RE.match(aSql)
    if sMatch is None:
        return
    sRest = aSql[sMatch.end():]
    if not sRest.startswith('(') and 'NULL' not in sRest.upper() and not any(None in r for r in aRows):
        return                            # every column given, and no NULL: nothing to look up
    sTable = sMatch.group(1)
    sTable = sTable[1:-1].replace('""', '"') if sTable.startswith('"') else sTable
    sKey = aKinds.rowidKey(aConn, sTable)
    if sKey is None:
        return
    try:
        sTokens = sqltext.tokenize(aSql[sMatch.end():])
    except sqltext.ScanError:
        return
    sPosition, sName = sKey
    i = 0
    if sTokens and sTokens[0].mText == '(':
        sNames, i = [], 1
        while i < len(sTokens) and sTokens[i].mText != ')':
            if sTokens[i].mKind in ('word', 'qname'):
                sNames.append(sTokens[i].mText[1:-1] if sTokens[i].mKind == 'qname' else sTokens[i].mUpper)
            i += 1
        i += 1
        sUpper = sName.upper()
        sAt = [j for j, n in enumerate(sNames) if n == sName or n == sUpper and n == sName.upper()]
        if not sAt:
            sPosition = None
        else:
            sPosition = sAt[0]
    if i >= len(sTokens) or sTokens[i].mKind != 'word' or sTokens[i].mUpper != 'VALUES':
        return
    sRefused = sPosition is None
    i += 1
    while not sRefused and i < len(sTokens) and sTokens[i].mText == '(':
        sDepth, sItem, sItems, j = 0, [], [], i + 1
        while j < len(sTokens):
            t = sTokens[j]
            if t.mText == '(':
                sDepth += 1
            elif t.mText == ')':
                if sDepth == 0:
                    break
                sDepth -= 1
            if sDepth == 0 and t.mText == ',':
                sItems.append(sItem)
                sItem = []
            else:
                sItem.append(t)
            j += 1
        sItems.append(sItem)
        if sPosition < len(sItems) and len(sItems[sPosition]) == 1:
            t = sItems[sPosition][0]
            if t.mKind == 'word' and t.mUpper == 'NULL':
                sRefused = True
            elif t.mKind == 'mark':
                sRefused = any(t.mMark - 1 < len(r) and r[t.mMark - 1] is None for r in aRows)
        i = j + 1
        if i < len(sTokens) and sTokens[i].mText == ',':
            i += 1
    if sRefused:
        raise peerError('23000', ERR_SQL[0], 'NOT NULL constraint failed: %s.%s' % (sTable, sName))
