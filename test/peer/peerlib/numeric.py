"""NUMBER values as the server keeps them, and as the SQLite store holds them.

- Numeric text is read with the server's syntax; a NUMBER without precision
  keeps 38 significant digits, rounded half up.
- In SQLite a NUMBER value is an integer when it is a whole number of 64
  bits, a float when the float's shortest text is the value itself, else its
  text. The store compares and computes them as SQLite does: the system's
  value rules are the PostgreSQL store's (pgrules).
"""
import re
from decimal import ROUND_HALF_UP, Context, Decimal, InvalidOperation

# wide enough for every value's digits, and for no trap to fire
_CONTEXT = Context(prec=400, Emax=999999, Emin=-999999, traps=[InvalidOperation])
_DIGITS = 38
_MIN_EXPONENT = -65

ERR_NOT_NUMERIC = 12006
ERR_TEXT_RANGE = 12060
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


def quantize(aValue, aExponent):
    """The value rounded half away from zero to a multiple of 10**aExponent, however many digits it has
    (Decimal's own context would refuse more than 28)."""
    return aValue.quantize(Decimal(1).scaleb(aExponent), ROUND_HALF_UP, _CONTEXT)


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
