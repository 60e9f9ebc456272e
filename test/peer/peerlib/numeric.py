"""NUMBER values as the server computes them, inside the SQLite store.

- Numeric text is read with the server's syntax; a NUMBER without precision
  keeps 38 significant digits, rounded half up.
- Addition, subtraction, multiplication and division follow the server's
  NUMERIC arithmetic: results keep 20 base-100 digits, the 21st rounding half
  away from zero; an exponent above 62 is 22003, one below -65 gives zero; a
  zero divisor is 22012.
- In SQLite a NUMBER value is an integer when it is a whole number of 64
  bits, a float when the float's shortest text is the value itself (so
  nothing is lost and comparisons with numbers hold), else its text.  NUMBER
  columns keep their values as text and compare them with the collation
  VELPEER_NUMBER.
- SQL text the store runs has its arithmetic rewritten into the functions
  that do the above (VELPEER_ADD, VELPEER_SUB, VELPEER_MUL, VELPEER_DIV,
  VELPEER_NEG), and numeric literals a float cannot hold into
  VELPEER_NUMBER('...'); SUM and AVG add exactly.
"""
import re
import threading
from decimal import ROUND_DOWN, ROUND_HALF_UP, Context, Decimal, InvalidOperation

from . import sqltext

# wide enough for every exact sum and product of two values, and for no trap to fire
_CONTEXT = Context(prec=400, Emax=999999, Emin=-999999, traps=[InvalidOperation])
_DIGITS = 38
_MAX_EXPONENT = 62
_MIN_EXPONENT = -65

ERR_NOT_NUMERIC = 12006
ERR_TEXT_RANGE = 12060
ERR_ADD_RANGE = 12075
ERR_MUL_RANGE = 12060
ERR_DIVIDE_BY_ZERO = 12122
ERR_RANGE = 12023

ZERO = Decimal(0)


def _error(aCode):
    from .sqltypes import dataError    # sqltypes reads numbers through this module
    return dataError(aCode)


# ------------------------------------------------------------------ text

_BLANKS = ' \t\n\v\f\r'
_TEXT_RE = re.compile(r'[%s]*([+-]?)[%s]*(\d*)(\.(\d*))?(?:([eE])([+-]?)(\d*))?[%s\0]*\Z'
                      % (_BLANKS, _BLANKS, _BLANKS))


def parseText(aText):
    """The exact value of numeric text in the server's syntax; malformed text is 22018."""
    sMatch = _TEXT_RE.match(aText)
    if sMatch is None:
        raise _error(ERR_NOT_NUMERIC)
    sSign, sWhole, sPoint, sFraction, sE, sExpSign, sExponent = sMatch.groups()
    sFraction = sFraction or ''
    if sE is not None:
        # an exponent needs a digit before it and at least one of its own
        if not (sWhole or sFraction) or not sExponent:
            raise _error(ERR_NOT_NUMERIC)
        if int(sExponent) > 65535:
            raise _error(ERR_TEXT_RANGE)
    elif not (sWhole or sFraction or sPoint):
        raise _error(ERR_NOT_NUMERIC)
    if not (sWhole + sFraction).strip('0'):
        return ZERO
    return Decimal('%s%s.%sE%s%s' % (sSign, sWhole or '0', sFraction, sExpSign or '', sExponent or '0'))


def round38(aValue):
    """A value as NUMBER without precision keeps it: 38 significant digits, half up; 22003 beyond the image."""
    if aValue == 0:
        return ZERO
    sValue = aValue.quantize(Decimal(1).scaleb(aValue.adjusted() - _DIGITS + 1), ROUND_HALF_UP, _CONTEXT)
    if sValue.adjusted() + 1 > 126:
        raise _error(ERR_TEXT_RANGE)
    if sValue.adjusted() // 2 < _MIN_EXPONENT:
        return ZERO
    return sValue


def plainText(aValue):
    """The value's text without an exponent, without trailing zeros."""
    if aValue == 0:
        return '0'
    sText = format(aValue.normalize(_CONTEXT), 'f')
    return sText


# ------------------------------------------------------------ arithmetic

def _exponent(aValue):
    """The base-100 exponent of a value's leading digit."""
    return aValue.adjusted() // 2


def finish(aExact, aRangeCode):
    """An exact result as the server keeps it: 20 base-100 digits, the 21st rounding half away from zero."""
    if aExact == 0:
        return ZERO
    sSign, sDigits, sPower = aExact.as_tuple()
    if len(sDigits) <= 38 and -130 <= sPower and sPower + len(sDigits) <= 124:
        return aExact                 # within 19 base-100 digits and the range: nothing to round
    sUnit = Decimal(1).scaleb(2 * (_exponent(aExact) - 19))
    sValue = aExact.quantize(sUnit, ROUND_HALF_UP, _CONTEXT)
    sExponent = _exponent(sValue)
    if sExponent > _MAX_EXPONENT:
        raise _error(aRangeCode)
    if sExponent < _MIN_EXPONENT:
        return ZERO
    return sValue.normalize(_CONTEXT)


def add(aLeft, aRight):
    if aLeft == 0:
        return aRight
    if aRight == 0:
        return aLeft
    sLeft, sRight = _exponent(aLeft), _exponent(aRight)
    # an operand more than 20 digits below the other changes nothing, not even by a borrow
    if sLeft - sRight > 20:
        return aLeft
    if sRight - sLeft > 20:
        return aRight
    return finish(_CONTEXT.add(aLeft, aRight), ERR_ADD_RANGE)


def subtract(aLeft, aRight):
    return add(aLeft, aRight.copy_negate())


def multiply(aLeft, aRight):
    if aLeft == 0 or aRight == 0:
        return ZERO
    return finish(_CONTEXT.multiply(aLeft, aRight), ERR_MUL_RANGE)


def divide(aDividend, aDivisor):
    if aDivisor == 0:
        raise _error(ERR_DIVIDE_BY_ZERO)
    if aDividend == 0:
        return ZERO
    # the quotient's digits are developed, not rounded, up to the one that rounds
    sContext = Context(prec=60, rounding=ROUND_DOWN, Emax=999999, Emin=-999999)
    return finish(sContext.divide(aDividend, aDivisor), ERR_MUL_RANGE)


def quantize(aValue, aExponent):
    """The value rounded half away from zero to a multiple of 10**aExponent, however many digits it has
    (Decimal's own context would refuse more than 28)."""
    return aValue.quantize(Decimal(1).scaleb(aExponent), ROUND_HALF_UP, _CONTEXT)


def roundTo(aValue, aScale):
    """The value rounded half away from zero to aScale decimal places (left of the point when negative)."""
    if aValue == 0:
        return ZERO
    sValue = aValue.quantize(Decimal(1).scaleb(-aScale), ROUND_HALF_UP, _CONTEXT)
    if sValue == 0:
        return ZERO
    if _exponent(sValue) > _MAX_EXPONENT:
        raise _error(ERR_ADD_RANGE)
    return sValue.normalize(_CONTEXT)


# --------------------------------------------------------- SQLite values

_INT64 = 1 << 63
_PLAIN_RE = re.compile(r'-?\d+(?:\.\d+)?\Z')


def isPlainText(aText):
    """Whether text is the store's own text of a number (plainText's form), which parseText always reads."""
    return _PLAIN_RE.match(aText) is not None


def fromSqlite(aValue):
    """The NUMBER of an SQLite value: integers as they are, floats by their shortest text, text as the
    server reads numeric text."""
    if type(aValue) is str and _PLAIN_RE.match(aValue):
        # the store's own text of a number (plainText): Decimal reads it as parseText would
        sValue = Decimal(aValue)
        if not sValue:
            return ZERO
        return sValue if len(aValue) <= 41 or len(sValue.as_tuple().digits) <= 40 else round38(sValue)
    if type(aValue) is int:
        return Decimal(aValue)
    if isinstance(aValue, bool):
        return Decimal(int(aValue))
    if isinstance(aValue, int):
        return Decimal(aValue)
    if isinstance(aValue, float):
        if aValue != aValue or aValue in (float('inf'), float('-inf')):
            raise _error(ERR_RANGE)
        return Decimal(repr(aValue))
    if isinstance(aValue, Decimal):
        return aValue
    if isinstance(aValue, bytes):
        aValue = aValue.decode('utf-8', 'replace')
    sValue = parseText(str(aValue))
    # text of 40 digits at most is a value of the image, a result carried as text: kept whole
    return sValue if len(sValue.as_tuple().digits) <= 40 else round38(sValue)


def toSqlite(aValue):
    """An exact number in the form SQLite keeps without loss: integer, float or text. A float holds at
    most 15 digits, which is what SQLite keeps of one when a NUMBER column turns it into text."""
    if aValue == aValue.to_integral_value() and -_INT64 <= aValue < _INT64:
        return int(aValue)
    if len(aValue.as_tuple().digits) <= 15:
        return float(aValue)          # 15 digits come back from a double as they went in
    sFloat = float(aValue)
    if len(aValue.normalize(_CONTEXT).as_tuple().digits) <= 15 and Decimal(repr(sFloat)) == aValue:
        return sFloat
    return plainText(aValue)


def compare(aLeft, aRight):
    """The collation VELPEER_NUMBER: NUMBER column values by their numbers; text that is no number after them."""
    try:
        sLeft = parseText(aLeft)
    except Exception:                  # noqa: BLE001 -- a collation may not fail
        sLeft = None
    try:
        sRight = parseText(aRight)
    except Exception:                  # noqa: BLE001
        sRight = None
    if sLeft is None or sRight is None:
        if sLeft is not None:
            return -1
        if sRight is not None:
            return 1
        return (aLeft > aRight) - (aLeft < aRight)
    return (sLeft > sRight) - (sLeft < sRight)


# ------------------------------------------------------ SQLite functions

_gPending = threading.local()


def takeError():
    """The data error an SQL function of this thread raised since the last call, or None."""
    sError = getattr(_gPending, 'mError', None)
    _gPending.mError = None
    return sError


def _keepError(aErr):
    """SQLite reports only that a function failed: the store gives the server's error instead."""
    from .store import StoreError
    _gPending.mError = aErr if isinstance(aErr, StoreError) else _error(ERR_NOT_NUMERIC)


keepError = _keepError


# integer results of these are exact and kept as they are (well within 20 base-100 digits)
_INTEGER_FAST = {'add': lambda a, b: a + b, 'subtract': lambda a, b: a - b, 'multiply': lambda a, b: a * b}


def _operation(aFunction, aCount=2):
    sFast = _INTEGER_FAST.get(getattr(aFunction, '__name__', ''))

    def call(aValue):
        if aValue is None:
            return None
        try:
            return toSqlite(aFunction(fromSqlite(aValue)))
        except Exception as sErr:
            _keepError(sErr)
            raise

    def callTwo(aLeft, aRight):
        if aLeft is None or aRight is None:
            return None
        if sFast is not None and type(aLeft) is int and type(aRight) is int:
            sResult = sFast(aLeft, aRight)
            if -_INT64 <= sResult < _INT64:
                return sResult
        try:
            return toSqlite(aFunction(fromSqlite(aLeft), fromSqlite(aRight)))
        except Exception as sErr:
            _keepError(sErr)
            raise
    return callTwo if aCount == 2 else call


class Sum:
    """SUM added exactly; a subclass names another kind of value, sum and result."""

    def __init__(self):
        self.mTotal = None
        self.mCount = 0

    @staticmethod
    def value(aValue):
        return fromSqlite(aValue)

    @staticmethod
    def plus(aLeft, aRight):
        return add(aLeft, aRight)

    @staticmethod
    def result(aValue):
        return toSqlite(aValue)

    def mean(self):
        return divide(self.mTotal, Decimal(self.mCount))

    def step(self, aValue):
        if aValue is None:
            return
        try:
            sValue = self.value(aValue)
            self.mTotal = self.plus(self.mTotal, sValue) if self.mTotal is not None else sValue
        except Exception as sErr:
            _keepError(sErr)
            raise
        self.mCount += 1

    def finalize(self):
        return None if self.mTotal is None else self.result(self.mTotal)


class Average(Sum):
    def finalize(self):
        return None if self.mTotal is None else self.result(self.mean())


FUNCTIONS = {'VELPEER_ADD': add, 'VELPEER_SUB': subtract, 'VELPEER_MUL': multiply, 'VELPEER_DIV': divide}


def register(aConn):
    """The functions, aggregates and collation of NUMBER values on a connection to the store."""
    for sName, sFunction in FUNCTIONS.items():
        aConn.create_function(sName, 2, _operation(sFunction), deterministic=True)
    aConn.create_function('VELPEER_NEG', 1, _operation(lambda v: v.copy_negate() if v != 0 else ZERO, 1),
                          deterministic=True)
    aConn.create_function('VELPEER_NUMBER', 1, _operation(lambda v: v, 1), deterministic=True)
    aConn.create_aggregate('SUM', 1, Sum)
    aConn.create_aggregate('AVG', 1, Average)
    aConn.create_collation('VELPEER_NUMBER', compare)


# ------------------------------------------------------------ SQL text

_BINARY = {'+': 'VELPEER_ADD', '-': 'VELPEER_SUB', '*': 'VELPEER_MUL', '/': 'VELPEER_DIV'}
# SQLite's own operators that bind as tightly as the arithmetic: kept as they are, in parentheses
_NATIVE = {'%': 2, '||': 3}
_LEVEL = {'+': 1, '-': 1, '*': 2, '/': 2}
# words before which an operand starts, never operands themselves
_KEYWORDS = frozenset('''
    SELECT FROM WHERE AND OR NOT ON WHEN THEN ELSE END BY HAVING SET VALUES IN IS LIKE GLOB REGEXP MATCH
    BETWEEN AS DISTINCT ALL ANY SOME EXISTS LIMIT OFFSET INTO UNION EXCEPT INTERSECT ESCAPE COLLATE ASC
    DESC NULLS FIRST LAST JOIN INNER OUTER LEFT RIGHT FULL CROSS NATURAL USING GROUP ORDER WITH RETURNING
    INSERT UPDATE DELETE REPLACE DEFAULT CHECK IF ELSIF LOOP WHILE EXIT RETURN TO DO NOTHING CONFLICT
    WINDOW OVER PARTITION FILTER ROWS RANGE PRECEDING FOLLOWING UNBOUNDED CURRENT ROW ISNULL NOTNULL
'''.split())
# text that may hold arithmetic or a literal a float cannot keep; other text is left as it is
_MAY_CHANGE_RE = re.compile(r'[-+*/%]|\d[eE]|\d[\d.]{15}')


def _wide(aLiteral):
    """Whether SQLite would not keep a numeric literal exactly."""
    if re.fullmatch(r'\d+', aLiteral):
        return int(aLiteral) >= _INT64
    try:
        sValue = Decimal(aLiteral)
        # a float of 16 or 17 digits reads back equal, but SQLite keeps 15 of them when it makes text of it
        return len(sValue.normalize(_CONTEXT).as_tuple().digits) > 15 or Decimal(repr(float(aLiteral))) != sValue
    except (ValueError, InvalidOperation, OverflowError):
        return True


isWide = _wide


def _literal(aText, aNegative=False):
    sText = ('-' if aNegative else '') + aText
    if _wide(aText):
        return "VELPEER_NUMBER('%s')" % sText
    return sText


_SELECT_LIST_ENDS = frozenset(('FROM', 'WHERE', 'GROUP', 'ORDER', 'LIMIT', 'UNION', 'EXCEPT', 'INTERSECT',
                               'HAVING', 'WINDOW', 'INTO', ';'))


class _Item:
    """A stretch of tokens: an operand (atom), an operator (op) or anything else (other)."""

    def __init__(self, aKind, aText, aStart, aEnd, aLiteral=False, aName=False):
        self.mKind = aKind
        self.mText = aText           # rewritten text
        self.mStart = aStart         # where it stands in the statement
        self.mEnd = aEnd
        self.mLiteral = aLiteral     # a numeric literal
        self.mName = aName           # a plain or qualified name

    def text(self):
        return _literal(self.mText) if self.mLiteral else self.mText


class _Rewriter:
    def __init__(self, aText, aTokens):
        self.mText = aText
        self.mTokens = aTokens

    def isOp(self, i, aText):
        return i < len(self.mTokens) and self.mTokens[i].mKind == 'op' and self.mTokens[i].mText == aText

    def items(self, aFrom, aTo):
        sItems, i = [], aFrom
        while i < aTo:
            t = self.mTokens[i]
            if self.isOp(i, '('):
                sClose = self.closing(i, aTo)
                sItems.append(_Item('atom', self.enclosed(i, sClose, aTo), t.mStart, self.end(sClose, aTo)))
                i = sClose + 1
            elif t.mKind == 'word' and t.mUpper == 'CASE':
                sEnd = self.caseEnd(i, aTo)
                sItems.append(_Item('atom', self.enclosed(i, sEnd, aTo), t.mStart, self.end(sEnd, aTo)))
                i = sEnd + 1
            elif t.mKind == 'qname' or t.mKind == 'word' and t.mUpper not in _KEYWORDS:
                # a name, a qualified name, or a call
                j = i + 1
                while j + 1 < aTo and self.isOp(j, '.') and \
                        (self.mTokens[j + 1].mKind in ('word', 'qname') or self.isOp(j + 1, '*')):
                    j += 2
                sText = self.mText[t.mStart:self.mTokens[j - 1].mEnd]
                sEnd = self.mTokens[j - 1].mEnd
                sName = True
                if j < aTo and self.isOp(j, '('):
                    sClose = self.closing(j, aTo)
                    sText += self.mText[sEnd:self.mTokens[j].mStart] + self.enclosed(j, sClose, aTo)
                    sEnd = self.end(sClose, aTo)
                    sName = False
                    j = sClose + 1
                sItems.append(_Item('atom', sText, t.mStart, sEnd, aName=sName))
                i = j
            elif t.mKind in ('num', 'str', 'mark'):
                sItems.append(_Item('atom', t.mText, t.mStart, t.mEnd, aLiteral=t.mKind == 'num'))
                i += 1
            else:
                sKind = 'op' if t.mKind == 'op' and (t.mText in _BINARY or t.mText in _NATIVE) else 'other'
                sItems.append(_Item(sKind, t.mText, t.mStart, t.mEnd))
                i += 1
        return sItems

    def enclosed(self, aOpen, aClose, aTo):
        """The text from the token aOpen to the token aClose (past aTo: to the end), what lies between rewritten."""
        sLast = min(aClose, aTo)
        sText = self.mTokens[aOpen].mText
        if aOpen + 1 < sLast:
            sText += self.mText[self.mTokens[aOpen].mEnd:self.mTokens[aOpen + 1].mStart]
            sText += self.sequence(aOpen + 1, sLast)
            sText += self.mText[self.mTokens[sLast - 1].mEnd:self.mTokens[sLast].mStart] if aClose < aTo else ''
        elif aClose < aTo:
            sText += self.mText[self.mTokens[aOpen].mEnd:self.mTokens[aClose].mStart]
        if aClose < aTo:
            sText += self.mTokens[aClose].mText
        return sText

    def end(self, i, aTo):
        return self.mTokens[min(i, aTo - 1)].mEnd

    def closing(self, aOpen, aTo):
        sDepth = 0
        for i in range(aOpen, aTo):
            if self.isOp(i, '('):
                sDepth += 1
            elif self.isOp(i, ')'):
                sDepth -= 1
                if sDepth == 0:
                    return i
        return aTo

    def caseEnd(self, aCase, aTo):
        sDepth, i = 0, aCase
        while i < aTo:
            t = self.mTokens[i]
            if t.mKind == 'word' and t.mUpper == 'CASE':
                sDepth += 1
            elif t.mKind == 'word' and t.mUpper == 'END':
                sDepth -= 1
                if sDepth == 0:
                    return i
            elif self.isOp(i, '('):
                i = self.closing(i, aTo)
            i += 1
        return aTo

    def sequence(self, aFrom, aTo):
        """The rewritten text of tokens aFrom..aTo, the blanks and comments between them kept."""
        sItems = self.items(aFrom, aTo)
        sPieces, i = [], 0            # (first item, item after the last, text)
        while i < len(sItems):
            sEnd, sText = self.run(sItems, i)
            if sEnd == i:
                sEnd, sText = i + 1, sItems[i].text()
            sPieces.append((i, sEnd, sText))
            i = sEnd
        sAliases = self.aliases(sItems, sPieces)
        sOut = []
        for sFirst, sEnd, sText in sPieces:
            if sFirst > 0:
                sOut.append(self.mText[sItems[sFirst - 1].mEnd:sItems[sFirst].mStart])
            sOut.append(sText + sAliases.get(sEnd, ''))
        return ''.join(sOut)

    def aliases(self, aItems, aPieces):
        """Select-list items whose text changed and that have no alias are named by their text as written
        (SQLite names a column by its expression's text): item index after the item -> ' AS "text"'."""
        sChanged = set()
        for sFirst, sEnd, sText in aPieces:
            if sText != self.mText[aItems[sFirst].mStart:aItems[sEnd - 1].mEnd]:
                sChanged.update(range(sFirst, sEnd))
        if not sChanged:
            return {}
        sOut, i = {}, 0
        while i < len(aItems):
            if not (aItems[i].mKind == 'other' and aItems[i].mText.upper() == 'SELECT'):
                i += 1
                continue
            i += 1
            while i < len(aItems) and aItems[i].mKind == 'other' and aItems[i].mText.upper() in ('DISTINCT', 'ALL'):
                i += 1
            sFirst = i
            while True:
                if i >= len(aItems) or (aItems[i].mKind == 'other' and
                                        (aItems[i].mText in (',', ';') or aItems[i].mText.upper() in _SELECT_LIST_ENDS)):
                    if sFirst < i and any(k in sChanged for k in range(sFirst, i)) and not self.hasAlias(aItems, sFirst, i):
                        sOut[i] = ' AS "%s"' % self.mText[aItems[sFirst].mStart:aItems[i - 1].mEnd].replace(
                            '"', sqltext.QUOTE_IN_NAME)
                    if i >= len(aItems) or aItems[i].mText != ',':
                        break
                    sFirst = i + 1
                i += 1
        return sOut

    @staticmethod
    def hasAlias(aItems, aFirst, aEnd):
        sLast = aItems[aEnd - 1]
        if aEnd - aFirst < 2 or sLast.mKind != 'atom' or not sLast.mName or '.' in sLast.mText:
            return False
        sBefore = aItems[aEnd - 2]
        return sBefore.mKind == 'atom' or (sBefore.mKind == 'other' and sBefore.mText.upper() == 'AS')

    def run(self, aItems, aAt):
        """(end, text) of the arithmetic that starts at item aAt, or (aAt, None) when none does."""
        if aAt > 0 and aItems[aAt - 1].mKind == 'atom':
            return aAt, None
        sOperands, sOps, i = [], [], aAt
        while True:
            sUnary = []
            while i < len(aItems) and aItems[i].mKind == 'op' and aItems[i].mText in '+-':
                sUnary.append(aItems[i].mText)
                i += 1
            if i >= len(aItems) or aItems[i].mKind != 'atom':
                return aAt, None
            sOperands.append((sUnary, aItems[i]))
            i += 1
            if i + 1 < len(aItems) and aItems[i].mKind == 'op' and aItems[i + 1].mKind in ('atom', 'op'):
                sOps.append(aItems[i].mText)
                i += 1
                continue
            break
        sUnaryOnly = all(not u or (a.mLiteral and not _wide(a.mText)) for u, a in sOperands)
        if all(o in _NATIVE for o in sOps) and sUnaryOnly:
            return aAt, None           # nothing SQLite would not do as the server does
        return i, self.tree([self.operand(u, a) for u, a in sOperands], sOps)

    @staticmethod
    def operand(aUnary, aItem):
        sNegative = aUnary.count('-') % 2 == 1
        if aItem.mLiteral:
            return _literal(aItem.mText, sNegative)
        return 'VELPEER_NEG(%s)' % aItem.text() if sNegative else aItem.text()

    @staticmethod
    def tree(aOperands, aOps):
        """The operators by their precedence, each level from the left."""
        sValues, sPending = [aOperands[0]], []
        for sOp, sOperand in zip(aOps, aOperands[1:]):
            sLevel = _NATIVE.get(sOp) or _LEVEL[sOp]
            while sPending and (_NATIVE.get(sPending[-1]) or _LEVEL[sPending[-1]]) >= sLevel:
                _apply(sValues, sPending.pop())
            sPending.append(sOp)
            sValues.append(sOperand)
        while sPending:
            _apply(sValues, sPending.pop())
        return _joined(sValues[0])


def _apply(aValues, aOp):
    """The operation of the last two values, as pieces nested in tuples: a chain of n terms is written
    once at the end, not copied n times."""
    sRight = aValues.pop()
    sLeft = aValues.pop()
    if aOp in _NATIVE:
        aValues.append(('(', sLeft, ' %s ' % aOp, sRight, ')'))
    else:
        aValues.append(('%s(' % _BINARY[aOp], sLeft, ', ', sRight, ')'))


def _joined(aValue):
    """The text of a value _apply made, joined without recursion: a chain nests as deep as it is long."""
    sOut, sStack = [], [aValue]
    while sStack:
        sTop = sStack.pop()
        if isinstance(sTop, str):
            sOut.append(sTop)
        else:
            sStack.extend(reversed(sTop))
    return ''.join(sOut)


def rewrite(aSql, aAlways=False):
    """The text with its arithmetic as the server's and its wide numeric literals kept exact. aAlways
    takes the slow road for text the quick test would leave alone (for the tests)."""
    if not aSql or (not aAlways and not _MAY_CHANGE_RE.search(aSql)):
        return aSql
    try:
        sTokens = sqltext.tokenize(aSql)
    except sqltext.ScanError:
        return aSql                    # SQLite reports the text it cannot read
    if not sTokens:
        return aSql
    sRewriter = _Rewriter(aSql, sTokens)
    return aSql[:sTokens[0].mStart] + sRewriter.sequence(0, len(sTokens)) + aSql[sTokens[-1].mEnd:]


def isNumericItem(aItem):
    """Whether a select-list item of rewritten text is a NUMBER: the server's arithmetic or a numeric
    literal, with or without an alias."""
    sText = sqltext.withoutComments(aItem).strip()
    sText = re.sub(r'(?:\s+AS)?\s+(?:"(?:[^"]|"")*"|[^\W\d]\w*)\s*$', '', sText, flags=re.I) \
        if not re.fullmatch(r'[-+]?\s*[\d.]+(?:[eE][-+]?\d+)?', sText) else sText
    if re.match(r'(?:VELPEER_(?:ADD|SUB|MUL|DIV|NEG|NUMBER))\s*\(', sText, re.I):
        return True
    return re.fullmatch(r'[-+]?\s*(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?', sText) is not None and \
        not re.fullmatch(r'[-+]?\s*\d+', sText)
