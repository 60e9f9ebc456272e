"""The server's types in the SQL text the store serves.

- Typed literals (DATE '...', TIME '...', TIMESTAMP '...', the WITH TIME
  ZONE forms and INTERVAL '...' <fields>) are read with the server's fixed
  syntax and become plain text literals in the canonical text of the
  peer's value forms (images.py), so SQLite stores, compares and returns
  them as the bound values of the same types.
- Declared types that SQLite's grammar refuses (INTERVAL DAY(2) TO
  SECOND(6), TIMESTAMP(3) WITH TIME ZONE, VARCHAR(10 OCTETS)) are kept
  whole as quoted type names: sqlite_master keeps the text as written
  and PRAGMA table_info gives it back without the quotes.
- Values of the store are turned into a parameter's declared type with the
  server's range checks; what does not convert is the server's data error.
- The type catalogue: one row per type the server has.
"""

import math
import re
import struct
from decimal import Decimal, ROUND_HALF_UP, localcontext
from fractions import Fraction

from . import images as im
from . import numeric
from . import sqltext
from .codec import NOT_APPLICABLE

# code -> (SQLSTATE, message) of the data-type layer's errors the peer gives
DATA_ERRORS = {
    12002: ('22001', 'byte length of data greater than column length'),
    12003: ('22001', 'character length of data greater than column length'),
    12006: ('22018', 'data value is not a numeric literal'),
    12007: ('22003', 'data is outside the range of the data type to which the number is being converted'),
    12011: ('22003', 'data value is not a hexadecimal value'),
    12013: ('22018', 'data value is not a valid date literal or timestamp literal'),
    12015: ('22018', 'data value is not a valid time literal or timestamp literal'),
    12018: ('22015', 'data value is a valid interval value; the value in one of the fields is truncated'),
    12019: ('22018', 'data value is not a valid interval literal'),
    12023: ('22003', 'data is outside the range of the data type to which the number is being converted'),
    12031: ('22008', 'data value is not a valid date'),
    12060: ('22003', 'data is outside the range of the data type to which the number is being converted'),
    12040: ('22008', 'data value is not a valid timestamp'),
    12050: ('22015', 'one or more fields of data value were truncated during conversion'),
    12054: ('22015', 'one or more fields of data value were truncated during conversion'),
    12059: ('22018', 'data is not numeric literal'),
    12075: ('22003', 'data is outside the range of the data type to which the number is being converted'),
    12072: ('22003', 'number of whole digits is greater than buffer length'),
    12078: ('22003', 'byte length of data is greater than buffer length'),
    12069: ('22015', 'data value is a valid interval; leading field significant precision is lost'),
    12122: ('22012', 'divisor is equal to zero'),
    12123: ('22018', 'data is not boolean literal'),
    12126: ('22008', 'datetime field overflow'),
    12116: ('22009', 'invalid time zone displacement value'),
    12119: ('42000', 'comparison is not applicable: %s and %s'),
    12136: ('HY000', 'literal does not match format string'),
    12137: ('HY000', 'input value not long enough for date format'),
    12138: ('HY000', 'date format picture ends before converting entire input string'),
    12139: ('HY000', 'year must be between %s and %s, and not be 0'),
    12141: ('HY000', 'not a valid month'),
    12142: ('HY000', 'a non-numeric character was found where a numeric was expected'),
    12143: ('HY000', 'day of month must be between 1 and last day of month'),
    12152: ('HY000', 'hour must be between %d and %d'),
    12153: ('HY000', 'minute must be between 0 and 59'),
    12154: ('HY000', 'second must be between 0 and 59'),
    12156: ('HY000', 'time zone hour must be between -14 and 14'),
    12157: ('HY000', 'time zone minute must be between 0 and 59'),
    12163: ('HY000', 'date not valid for month specified'),
    12180: ('HY000', 'leading precision specifier is out of range( type : %s, precision : %d, range : %d to %d )'),
    12182: ('HY000', 'fractional second precision specifier is out of range'
                     '( type : %s, precision : %d, range : %d to %d )'),
}


def dataError(aCode, *aArgs):
    """The store error of one data-type error code."""
    from .store import Record, StoreError    # the store imports this module
    sState, sMessage = DATA_ERRORS[aCode]
    return StoreError([Record(sState, aCode, sMessage % aArgs if aArgs else sMessage)])


# ------------------------------------------------------- typed datetime literals

class _Reader:
    """The literal's text read byte by byte; only the space is a blank."""

    def __init__(self, aText):
        self.mText = aText
        self.mPos = 0

    def blanks(self):
        sStart = self.mPos
        while self.mPos < len(self.mText) and self.mText[self.mPos] == ' ':
            self.mPos += 1
        return self.mPos - sStart

    def atEnd(self):
        return self.mPos >= len(self.mText)

    def peek(self):
        return '' if self.atEnd() else self.mText[self.mPos]

    def expect(self, aChar):
        if self.peek() != aChar:
            raise dataError(12136)
        self.mPos += 1

    def separator(self, aChar):
        """The character between two fields, blanks around it."""
        self.blanks()
        self.expect(aChar)
        self.blanks()

    def field(self, aWidth):
        """(value, characters read) of leading zeros and digits, at most aWidth of them."""
        sStart = self.mPos
        while self.mPos < len(self.mText) and self.mText[self.mPos] in '0123456789':
            self.mPos += 1
            if self.mPos - sStart > aWidth:
                raise dataError(12136)
        sDigits = self.mText[sStart:self.mPos]
        return (int(sDigits) if sDigits else 0), len(sDigits)


def _monthDays(aYear, aMonth):
    sNext = im.dateToJulian(aYear + (aMonth == 12), aMonth % 12 + 1, 1)
    return sNext - im.dateToJulian(aYear, aMonth, 1)


def _readDate(aReader, aDateOnly):
    r = aReader
    r.blanks()
    if r.atEnd():
        raise dataError(12136)
    sBc = False
    if r.peek() in '+-':
        sBc = r.peek() == '-'
        r.mPos += 1
        if r.atEnd():
            raise dataError(12136)
    sYear, _ = r.field(4)
    if sYear == 0:
        raise dataError(12139, '4714 BC', '9999 AD')
    sYear = 1 - sYear if sBc else sYear
    r.separator('-')
    sMonth, _ = r.field(2)
    if not 1 <= sMonth <= 12:
        raise dataError(12141)
    r.separator('-')
    sDay, _ = r.field(2)
    if not 1 <= sDay <= 31:
        raise dataError(12143)
    if aDateOnly:
        r.blanks()
        if not r.atEnd():
            raise dataError(12136)
    if sDay > _monthDays(sYear, sMonth):
        raise dataError(12163)
    sJulian = im.dateToJulian(sYear, sMonth, sDay)
    if sJulian < 0:
        raise dataError(12013)
    return sJulian * im.USEC_PER_DAY


def _readTime(aReader, aAfterDate, aZoneFollows):
    r = aReader
    if (r.blanks() == 0 and aAfterDate) or r.atEnd():
        raise dataError(12136)
    sHour, sRead = r.field(2)
    if sRead == 0 or sHour > 23:
        raise dataError(12152, 0, 23)
    sValues = [sHour]
    for sError in (12153, 12154):
        r.separator(':')
        sValue, sRead = r.field(2)
        if sRead == 0 or sValue > 59:
            raise dataError(sError)
        sValues.append(sValue)
    r.blanks()
    sFraction = 0
    if r.peek() == '.':
        r.mPos += 1
        r.blanks()
        if not r.atEnd():
            sValue, sRead = r.field(6)
            sFraction = sValue * 10 ** (6 - sRead) if sRead else 0
            r.blanks()
    if not aZoneFollows and not r.atEnd():
        raise dataError(12136)
    return ((sValues[0] * 60 + sValues[1]) * 60 + sValues[2]) * im.USEC_PER_SEC + sFraction


def _readZone(aReader):
    """The GMT offset in seconds."""
    r = aReader
    r.blanks()
    if r.atEnd():
        raise dataError(12136)
    if r.peek() not in '+-':
        raise dataError(12116)
    sNegative = r.peek() == '-'
    r.mPos += 1
    r.blanks()
    if r.atEnd():
        raise dataError(12136)
    sHour, sRead = r.field(2)
    if sRead == 0 or sHour > 14:
        raise dataError(12156)
    r.separator(':')
    sMinute, sRead = r.field(2)
    if sRead == 0 or sMinute > 59:
        raise dataError(12157)
    r.blanks()
    if not r.atEnd():
        raise dataError(12136)
    sOffset = sHour * 3600 + sMinute * 60
    if sOffset > 50400:
        raise dataError(12116)
    return -sOffset if sNegative else sOffset


def hasZone(aText, aDatePart):
    """Whether a literal's text carries a zone: after the date's two '-', the second ':'
    (before the seconds), then a sign and a ':' after it."""
    sPos = 0
    for sChar, sCount in (('-', 2 if aDatePart else 0), (':', 2)):
        for _ in range(sCount):
            sPos = aText.find(sChar, sPos)
            if sPos < 0:
                return False
            sPos += 1
    sSigns = [i for i in (aText.find('+', sPos), aText.find('-', sPos)) if i >= 0]
    return bool(sSigns) and aText.find(':', min(sSigns)) >= 0


def readDatetimeLiteral(aType, aText):
    """A typed literal's value in the peer's canonical text; a TIMESTAMP or TIME
    literal with a zone is one of the WITH TIME ZONE type, which is returned too."""
    if aType == im.TIMESTAMP and hasZone(aText, True):
        aType = im.TIMESTAMP_TZ
    elif aType == im.TIME and hasZone(aText, False):
        aType = im.TIME_TZ
    r = _Reader(aText)
    if aType == im.DATE:
        return aType, im.formatTimestamp(_readDate(r, True), True)
    if aType in (im.TIME, im.TIME_TZ):
        sMicros = _readTime(r, False, aType == im.TIME_TZ)
        if aType == im.TIME:
            return aType, im.formatTimeOfDay(sMicros)
        return aType, im.formatTimeOfDay(sMicros) + im.formatZone(_readZone(r))
    sMicros = _readDate(r, False)
    sMicros += _readTime(r, True, aType == im.TIMESTAMP_TZ)
    if aType == im.TIMESTAMP:
        return aType, im.formatTimestamp(sMicros)
    return aType, im.formatTimestamp(sMicros) + im.formatZone(_readZone(r))


# ------------------------------------------------------------ interval literals

_FIELDS = ('YEAR', 'MONTH', 'DAY', 'HOUR', 'MINUTE', 'SECOND')
QUALIFIER_RE = re.compile(
    r'(YEAR|MONTH|DAY|HOUR|MINUTE|SECOND)(?:\s*\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?'
    r'(?:\s+TO\s+(MONTH|HOUR|MINUTE|SECOND)(?:\s*\(\s*(\d+)\s*\))?)?(?!\w)', re.I)
# what stands between a field and the next one
_SEPARATORS = {'MONTH': r'\s*-\s*', 'HOUR': r'\s+', 'MINUTE': r'\s*:\s*', 'SECOND': r'\s*:\s*'}
_LIMITS = {'MONTH': 11, 'HOUR': 23, 'MINUTE': 59, 'SECOND': 59}
_UNIT_MICROS = {'DAY': im.USEC_PER_DAY, 'HOUR': 3600 * im.USEC_PER_SEC, 'MINUTE': 60 * im.USEC_PER_SEC,
                'SECOND': im.USEC_PER_SEC}


def intervalQualifier(aMatch):
    """(first field, last field, leading precision or None, fractional precision or None)."""
    sFirst, sLead, sLeadFrac, sLast, sFrac = aMatch.groups()
    sFirst = sFirst.upper()
    sLast = (sLast or sFirst).upper()
    if sLast != sFirst and (' '.join((sFirst, 'TO', sLast)) not in im.INTERVAL_INDICATORS):
        return None
    if sLeadFrac is not None and sFirst != 'SECOND' or sLast == sFirst and sFrac is not None:
        return None
    sFrac = sLeadFrac if sFirst == 'SECOND' else sFrac
    return sFirst, sLast, None if sLead is None else int(sLead), None if sFrac is None else int(sFrac)


def intervalLeading(aText, aLead):
    """The leading precision of INTERVAL 'aText': the one its qualifier names (aLead), else the digits of its
    leading field, at least 2."""
    if aLead is not None:
        return aLead
    sMatch = re.match(r'\s*[+-]?\s*(\d+)', aText)
    return max(2, (len(sMatch.group(1).lstrip('0')) or 1) if sMatch else 1)


def readIntervalLiteral(aText, aQualifier):
    """(canonical text, declared type text) of INTERVAL 'aText' <aQualifier>."""
    sFirst, sLast, sLead, sFrac = aQualifier
    if sLead is not None and not 2 <= sLead <= 6:
        raise dataError(12180, 'INTERVAL', sLead, 2, 6)
    if sFrac is not None and not 0 <= sFrac <= 6:
        raise dataError(12182, 'INTERVAL', sFrac, 0, 6)
    sNames = list(_FIELDS[_FIELDS.index(sFirst):_FIELDS.index(sLast) + 1])
    sPattern = r'\s*([+-])?\s*(\d+)'
    for sName in sNames[1:]:
        sPattern += _SEPARATORS[sName] + r'(\d+)'
    if sLast == 'SECOND':
        sPattern += r'(?:\.(\d*))?'
    sMatch = re.fullmatch(sPattern + r'\s*', aText)
    if sMatch is None:
        raise dataError(12019)
    sGroups = sMatch.groups()
    sNegative = sGroups[0] == '-'
    sValues = [int(g) for g in sGroups[1:1 + len(sNames)]]
    sFractionText = sGroups[1 + len(sNames)] if sLast == 'SECOND' else None
    sDigits = len(sGroups[1].lstrip('0')) or 1
    sPrecision = intervalLeading(aText, sLead)
    if sDigits > sPrecision or sDigits > 6:
        raise dataError(12069)
    for sName, sValue in zip(sNames[1:], sValues[1:]):
        if sValue > _LIMITS[sName]:
            raise dataError(12019)
    if sFirst in ('YEAR', 'MONTH'):
        sMonths = sValues[0] * 12 + (sValues[1] if len(sValues) > 1 else 0) if sFirst == 'YEAR' else sValues[0]
        sDecl = 'INTERVAL %s(%d)%s' % (sFirst, sPrecision, '' if sLast == sFirst else ' TO ' + sLast)
        return im.formatYearMonth(-sMonths if sNegative else sMonths), sDecl
    sMicros = sum(v * _UNIT_MICROS[n] for n, v in zip(sNames, sValues))
    sScale = 6 if sFrac is None else sFrac
    if sFractionText:
        if len(sFractionText) > 6:
            raise dataError(12019)
        sFraction = Decimal('0.' + sFractionText).quantize(Decimal(1).scaleb(-sScale), rounding=ROUND_HALF_UP)
        sMicros += int(sFraction * im.USEC_PER_SEC)
    sDays, sMicros = divmod(sMicros, im.USEC_PER_DAY)
    if sNegative:
        sDays, sMicros = -sDays, -sMicros
    if sLast == 'SECOND':
        sDecl = 'INTERVAL SECOND(%d,%d)' % (sPrecision, sScale) if sFirst == 'SECOND' else \
            'INTERVAL %s(%d) TO SECOND(%d)' % (sFirst, sPrecision, sScale)
    else:
        sDecl = 'INTERVAL %s(%d)%s' % (sFirst, sPrecision, '' if sLast == sFirst else ' TO ' + sLast)
    return im.formatDaySecond(sDays, sMicros), sDecl


# -------------------------------------------------------------- SQL rewriting

_LITERAL_KEYWORD_RE = re.compile(
    r'(?<![\w."$])(DATE|TIME|TIMESTAMP)(?:\s+(WITH|WITHOUT)\s+TIME\s+ZONE)?\s*$|(?<![\w."$])(INTERVAL)\s*$', re.I)
_DATETIME_TYPES = {'DATE': im.DATE, 'TIME': im.TIME, 'TIMESTAMP': im.TIMESTAMP}
_DECL_NAMES = {im.DATE: 'DATE', im.TIME: 'TIME', im.TIMESTAMP: 'TIMESTAMP',
               im.TIME_TZ: 'TIME WITH TIME ZONE', im.TIMESTAMP_TZ: 'TIMESTAMP WITH TIME ZONE'}
# the spellings of the character types, longest first
_CHARACTER_SPELLINGS = '|'.join(r'\s+'.join(k.split()) for k in sorted(
    (k for k, (n, _) in sqltext.TYPES.items() if n in ('CHAR', 'VARCHAR', 'LONG VARCHAR', 'CLOB')), key=len, reverse=True))
# declared types SQLite's type-name grammar refuses
_TYPE_FORMS_RE = re.compile(
    r'(?<![\w."$])(?:'
    r'INTERVAL\s+(?:YEAR|MONTH|DAY|HOUR|MINUTE|SECOND)(?:\s*\(\s*\d+\s*(?:,\s*\d+\s*)?\))?'
    r'(?:\s+TO\s+(?:MONTH|HOUR|MINUTE|SECOND)(?:\s*\(\s*\d+\s*\))?)?'
    r'|(?:TIME|TIMESTAMP)(?:\s*\(\s*\d+\s*\))?\s+WITH(?:OUT)?\s+TIME\s+ZONE'
    r'|(?:' + _CHARACTER_SPELLINGS + r')\s*\(\s*\d+\s+(?:CHARACTERS|OCTETS)\s*\)'
    r')(?![\w$])', re.I)


def _tokens(aSql):
    """[is code, text] pieces that take turns: code, then a literal, quoted name or comment as it is."""
    sPieces = []
    for sKind, sText in sqltext.pieces(aSql):
        sCode = sKind == sqltext.CODE
        if sCode != (not sPieces or not sPieces[-1][0]):
            sPieces.append([not sCode, ''])
        sPieces.append([sCode, sText])
    if not sPieces or not sPieces[-1][0]:
        sPieces.append([True, ''])
    return sPieces


def _quoteTypes(aCode):
    sCode = _TYPE_FORMS_RE.sub(lambda m: '"%s"' % ' '.join(m.group(0).split()), aCode)
    return _BOOLEAN_CAST_RE.sub(lambda m: "%s'%s'%s" % (m.group(1), m.group(2).upper(), m.group(3)), sCode)


# a truth value made text is TRUE or FALSE, where SQLite would write its 1 or 0
_BOOLEAN_CAST_RE = re.compile(r'(?<![\w."$])(CAST\s*\(\s*)(TRUE|FALSE)(\s+AS\s+"?(?:%s)(?![\w$]))'
                              % _CHARACTER_SPELLINGS, re.I)


def _literalAt(aPieces, aIndex):
    """Reads the typed literal whose text is piece aIndex, or None: (declared type, canonical
    text, the keyword's start in the piece before, the qualifier's end in the piece after)."""
    sText = aPieces[aIndex][1]
    if not sText.startswith("'") or aIndex == 0:
        return None
    sKeyword = _LITERAL_KEYWORD_RE.search(aPieces[aIndex - 1][1])
    if sKeyword is None:
        return None
    sValue = sText[1:-1].replace("''", "'")
    if sKeyword.group(3):
        sAfter = aPieces[aIndex + 1][1] if aIndex + 1 < len(aPieces) else ''
        sSpace = re.match(r'\s*', sAfter).end()
        sMatch = QUALIFIER_RE.match(sAfter, sSpace)
        sQualifier = intervalQualifier(sMatch) if sMatch else None
        if sQualifier is None:
            raise dataError(12019)
        sCanonical, sDecl = readIntervalLiteral(sValue, sQualifier)
        return sDecl, sCanonical, sKeyword.start(), sMatch.end()
    sType = _DATETIME_TYPES[sKeyword.group(1).upper()]
    if sKeyword.group(2) and sKeyword.group(2).upper() == 'WITH':
        sType = im.TIME_TZ if sType == im.TIME else im.TIMESTAMP_TZ
    elif sKeyword.group(2) and sType == im.DATE:
        return None
    sType, sCanonical = readDatetimeLiteral(sType, sValue)
    return _DECL_NAMES[sType], sCanonical, sKeyword.start(), 0


# a number written in code, not the end of a name nor of another number (nor SQLite's 0x form)
_NUMBER_LITERAL_RE = re.compile(r'(?<![\w$#.])(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][-+]?\d+)?(?![\w$#.])')
# a sign is the number's own after these, an operator between two operands after anything else
_SIGN_AFTER_RE = re.compile(r'(?:[(,=<>+\-*/|]|\b(?:SELECT|WHERE|WHEN|THEN|ELSE|AND|OR|NOT|BETWEEN|DEFAULT|'
                            r'RETURN|IS|LIKE|BY|LIMIT|OFFSET|ON|HAVING|VALUES|SET))\s*\Z', re.I)
# a select-list item of one number literal, signed or not, with or without an alias
_SIGNED_NUMBER_RE = re.compile(r'\s*([-+]?\s*%s)\s*((?:AS\s+)?\w+)?\s*\Z' % _NUMBER_LITERAL_RE.pattern, re.I)


def _sqliteReading(aText):
    """What SQLite makes of a number literal: an integer of 64 bits, else a float."""
    if '.' not in aText and 'e' not in aText.lower():
        sInteger = int(aText)
        if -(1 << 63) <= sInteger < 1 << 63:
            return sInteger
    return float(aText)


def exactNumber(aText):
    """The SQLite literal that holds the NUMBER of a number literal as a bound value of it is held, or None
    when SQLite's own reading of it already holds that value, and for a literal beyond NUMBER's range,
    which stays SQLite's reading."""
    from .store import StoreError      # the store imports this module
    try:
        sValue = numeric.round38(numeric.parseText(aText))
        if not sValue:
            return None        # zero, or beneath NUMBER's least: a DOUBLE column keeps what SQLite reads
        sKept = numeric.toSqlite(sValue)
        sRead = _sqliteReading(aText)
        if type(sKept) is not str and numeric.fromSqlite(sRead) == sValue:
            return None        # 1.0 stays a float, as SQLite divides by it
    except StoreError:         # beyond NUMBER's range
        return None
    if type(sKept) is str:
        return "'%s'" % sKept
    return repr(sKept)


def _exactNumbers(aCode, aStatementStart):
    """Code with each number literal SQLite would not read as the value the store keeps written as that
    value, its sign taken in where it is the number's own."""
    sOut = []
    sAt = 0
    for sMatch in _NUMBER_LITERAL_RE.finditer(aCode):
        sStart = sMatch.start()
        sBefore = aCode[sAt:sStart].rstrip()
        sSign = ''
        if sBefore.endswith(('-', '+')) and not sBefore.endswith(('--', '-+', '+-', '++')):
            sHead = aCode[:sAt] + sBefore[:-1]
            if _SIGN_AFTER_RE.search(sHead) or (aStatementStart and not sHead.strip()):
                sSign = sBefore[-1]
                sStart = sAt + len(sBefore) - 1
        sText = exactNumber(sSign + sMatch.group(0))
        if sText is None:
            continue
        sOut.append(aCode[sAt:sStart])
        sOut.append(sText)
        sAt = sMatch.end()
    sOut.append(aCode[sAt:])
    return ''.join(sOut)


def rewrite(aSql):
    """The text as SQLite reads it: typed literals as text literals of their canonical
    value, number literals as the value the store keeps of them, the declared types it cannot parse
    quoted whole."""
    if not aSql:
        return aSql
    sPieces = _tokens(aSql)
    for i in range(len(sPieces)):
        sRead = _literalAt(sPieces, i)
        if sRead is None:
            continue
        _, sCanonical, sKeywordAt, sQualifierEnd = sRead
        sPieces[i - 1][1] = sPieces[i - 1][1][:sKeywordAt]
        sPieces[i][1] = "'%s'" % sCanonical.replace("'", "''")
        if sQualifierEnd:
            sPieces[i + 1][1] = ' ' + sPieces[i + 1][1][sQualifierEnd:]
    return ''.join(_quoteTypes(_exactNumbers(t, i == 0)) if sCode else t for i, (sCode, t) in enumerate(sPieces))


def selectListLiterals(aItems):
    """Per select-list item, (declared type, column name) when the item is one typed
    literal, or one number literal SQLite gets as text, with or without an alias, else None."""
    sOut = []
    for sItem in aItems:
        sPieces = _tokens(sItem.strip())
        sFound = None
        sNumber = _SIGNED_NUMBER_RE.match(sItem)
        if sNumber and (exactNumber(sNumber.group(1).replace(' ', '')) or '').startswith("'"):
            sFound = ('NUMBER', None if sNumber.group(2) else ' '.join(sItem.split()))
        if len(sPieces) == 3 and not sPieces[1][0]:
            try:
                sRead = _literalAt(sPieces, 1)
            except Exception:        # the statement itself reports a bad literal
                sRead = None
            if sRead is not None and not sPieces[0][1][:sRead[2]].strip():
                sRest = sPieces[2][1][sRead[3]:].strip()
                sAlias = re.fullmatch(r'(?:AS\s+)?(\w+)', sRest, re.I)
                if not sRest:
                    sFound = (sRead[0], ' '.join(sItem.split()))
                elif sAlias:
                    sFound = (sRead[0], None)
        sOut.append(sFound)
    return sOut


# ---------------------------------------------------------- column definitions

_NAME = r'(?:"(?:[^"]|"")*"|[^\W\d][\w$#]*)'
_CREATE_TABLE_RE = re.compile(r'^\s*CREATE\s+(?:GLOBAL\s+TEMPORARY\s+|TEMP(?:ORARY)?\s+)?TABLE\s+', re.I)
_ADD_COLUMN_RE = re.compile(r'^\s*ALTER\s+TABLE\s+%s(?:\s*\.\s*%s)?\s+ADD\s+(?:COLUMN\s+)?(?!CONSTRAINT\b|PRIMARY\b|'
                            r'UNIQUE\b|CHECK\b|FOREIGN\b)' % (_NAME, _NAME), re.I)
TABLE_CONSTRAINT_RE = re.compile(r'^\s*(?:CONSTRAINT|PRIMARY|UNIQUE|CHECK|FOREIGN)\b', re.I)
_COLUMN_WORDS_RE = re.compile(r'\b(?:NOT|NULL|DEFAULT|PRIMARY|UNIQUE|CHECK|REFERENCES|CONSTRAINT|COLLATE|'
                              r'GENERATED|AS)\b', re.I)
_SQLITE_TYPE_RE = re.compile(r'^[A-Za-z_]\w*\s*(?:\(\s*[+-]?\d+\s*(?:,\s*[+-]?\d+\s*)?\))?$')
# a type name of several words, as SQLite's grammar takes it behind a mark
_SQLITE_WORDS_RE = re.compile(r'^[A-Za-z_]\w*(?:\s+[A-Za-z_]\w*)*\s*(?:\(\s*[+-]?\d+\s*(?:,\s*[+-]?\d+\s*)?\))?$')


def columnName(aItem):
    """The name that starts a column definition, as written, or None."""
    sMatch = re.match(r'\s*(%s)' % _NAME, aItem)
    return sMatch.group(1) if sMatch else None


# the types whose values the store converts itself, SQLite keeping them as it is given them
AS_GIVEN_TYPES = (im.NATIVE_REAL, im.NATIVE_DOUBLE, im.BINARY, im.VARBINARY, im.LONGVARBINARY)


def acceptColumn(aItem):
    """A column definition as SQLite takes it: a type it cannot parse is kept, as written, in quotes; the
    numbers' and the binary types are marked so that SQLite converts none of their values (an exact
    number SQLite cannot hold stays its text)."""
    if TABLE_CONSTRAINT_RE.match(aItem):
        return aItem
    sName = columnName(aItem)
    if sName is None:
        return aItem
    sStart = aItem.index(sName) + len(sName)
    sRest = aItem[sStart:]
    sCode = ''.join(t if k == sqltext.CODE else ' ' * len(t) for k, t in sqltext.pieces(sRest))
    sWord = _COLUMN_WORDS_RE.search(sCode)
    sTypeEnd = sWord.start() if sWord else len(sRest)
    sType = sRest[:sTypeEnd].strip()
    if not sType or sType.upper().startswith(sqltext.STORE_MARKS):
        return aItem
    sDeclared = sqltext.declaredType(sType)
    if sDeclared is not None and (sDeclared.isExact() or sDeclared.mWire in AS_GIVEN_TYPES):
        sWritten = ' '.join(sType.strip('"').split()) if _SQLITE_WORDS_RE.match(sType.strip('"')) else sDeclared.text()
        return '%s %s %s %s' % (aItem[:sStart], sqltext.AS_GIVEN_MARK, sWritten, sRest[sTypeEnd:].lstrip())
    if _SQLITE_TYPE_RE.match(sType) or (sType.startswith('"') and sType.endswith('"')):
        return aItem
    return aItem[:sStart] + ' "%s" ' % ' '.join(sType.split()).replace('"', '""') + sRest[sTypeEnd:].lstrip()


def acceptColumns(aSql):
    """CREATE TABLE and ALTER TABLE ... ADD COLUMN with their column definitions as SQLite takes them."""
    sTable = _CREATE_TABLE_RE.match(aSql or '')
    if sTable:
        sOpen = sqltext.firstParen(aSql, sTable.end())
        if sOpen < 0 or re.search(r'\bAS\b', aSql[sTable.end():sOpen], re.I):
            return aSql
        sClose = sqltext.matchParen(aSql, sOpen)
        if sClose < 0:
            return aSql
        sItems = sqltext.splitTopLevel(aSql[sOpen + 1:sClose])
        sItems = [acceptColumn(i) for i in sItems]
        return '%s(%s)%s' % (aSql[:sOpen], ','.join(sItems), aSql[sClose + 1:])
    sAdd = _ADD_COLUMN_RE.match(aSql or '')
    if sAdd:
        sItem = aSql[sAdd.end():].rstrip().rstrip(';')
        return aSql[:sAdd.end()] + acceptColumn(sItem)
    return aSql


_WRITE_RE = re.compile(r'\s*(?:INSERT\s+(?:OR\s+\w+\s+)?INTO|UPDATE(?:\s+OR\s+\w+)?)\s+'
                       r'("(?:[^"]|"")+"|[A-Za-z_\x80-\U0010ffff][A-Za-z0-9_$\x80-\U0010ffff]*)(?!\s*\.)', re.I | re.A)


def writtenTable(aSql):
    """The table an INSERT or UPDATE writes, as written (unqualified names only), or None."""
    sMatch = _WRITE_RE.match(aSql or '')
    return sMatch.group(1) if sMatch else None


# ------------------------------------------------------------ value conversion

_INTEGER_RANGES = {im.NATIVE_SMALLINT: 1 << 15, im.NATIVE_INTEGER: 1 << 31, im.NATIVE_BIGINT: 1 << 63}
INTEGER_RANGES = _INTEGER_RANGES

# SQLite turns a NaN into NULL: the store keeps a REAL NaN as this image of one instead.
NAN_IMAGE = b'\x7f\xf8\x00\x00\x00\x00\x00\x00'

_BLANKS = ' \t\n\v\f\r'
_SINGLE_MAX = 3.4028234663852886e38
_NO_BLANKS = dict.fromkeys(map(ord, _BLANKS))
# the digits 0 to 9 alone (a digit of another script is no number's)
_FLOAT_TEXT_RE = re.compile(r'([+-]?)[%s]*(\d*)(\.?)(\d*)(?:[eE]([+-]?\d+))?\Z' % _BLANKS, re.ASCII)


def floatText(aText):
    """The exact value of floating-point text in the server's grammar, a Decimal (-0 after a minus sign);
    anything else is 22018."""
    sMatch = _FLOAT_TEXT_RE.match(aText.strip(_BLANKS))
    if sMatch is None:
        raise dataError(12059)
    sSign, sWhole, sPoint, sFraction, sExponent = sMatch.groups()
    if not sWhole + sFraction:
        raise dataError(12059)
    if not (sWhole + sFraction).strip('0'):
        # zeros: the point may not end them, and an exponent needs a zero before the point
        if sPoint and not sFraction and sExponent is None or sExponent is not None and not sWhole:
            raise dataError(12059)
    return Decimal('%s%s.%sE%s' % (sSign, sWhole or '0', sFraction, sExponent or '0'))


def singlePrecision(aValue):
    """A finite number (int, float, Decimal or Fraction) correctly rounded to single precision, as a
    float; beyond the largest single it is an infinity."""
    sExact = Fraction(aValue)
    sSign = -1.0 if sExact < 0 or (sExact == 0 and math.copysign(1.0, float(aValue)) < 0) else 1.0
    sExact = abs(sExact)
    if sExact == 0:
        return math.copysign(0.0, sSign)
    if sExact >= 2 ** 129:
        return sSign * math.inf
    sExponent = sExact.numerator.bit_length() - sExact.denominator.bit_length()
    if sExact < Fraction(2) ** sExponent:
        sExponent -= 1
    sExponent = max(sExponent, -126) - 23            # the weight of the last of 24 bits, subnormals too
    sRounded = round(sExact / Fraction(2) ** sExponent) * Fraction(2) ** sExponent   # ties to even
    if sRounded >= 2 ** 128:
        return sSign * math.inf
    return sSign * float(sRounded)


def _floatValue(aType, aValue):
    """A value as a DOUBLE or REAL column stores it: text read correctly rounded in the server's
    grammar, numbers by the server's rules for each type."""
    if isinstance(aValue, bytes):
        if aValue == NAN_IMAGE:
            aValue = math.nan
        else:
            aValue = aValue.decode('utf-8', 'replace')
    if isinstance(aValue, str):
        sExact = floatText(aValue)
        if aType == im.NATIVE_DOUBLE:
            sValue = float(sExact)
            if math.isinf(sValue) or (sValue == 0 and sExact != 0):
                raise dataError(12007)           # overflow, or underflow to zero
            return sValue
        if sExact != 0 and abs(sExact.adjusted()) > 60:
            sValue = math.inf if sExact.adjusted() > 0 else 0.0     # far beyond the range either way
            sValue = math.copysign(sValue, sExact)
        else:
            sValue = singlePrecision(sExact)
        if math.isinf(sValue):
            raise dataError(12007)               # underflow to zero is taken
        return sValue
    if isinstance(aValue, Decimal):
        return _floatValue(aType, numeric.plainText(aValue))
    sValue = float(aValue) if isinstance(aValue, (bool, float)) else aValue
    if isinstance(sValue, int):
        return float(sValue) if aType == im.NATIVE_DOUBLE else singlePrecision(sValue)
    if aType == im.NATIVE_DOUBLE:
        if not math.isfinite(sValue):
            raise dataError(12007)
        return sValue
    if not math.isfinite(sValue):
        return sValue                            # REAL keeps infinities and NaN
    if abs(sValue) <= _SINGLE_MAX and struct.unpack('<f', struct.pack('<f', sValue))[0] == sValue:
        return sValue                            # a single already, as every stored one is
    sSingle = singlePrecision(sValue)
    if math.isinf(sSingle):
        raise dataError(12023)
    return sSingle


def hexBytes(aText):
    """The bytes of hexadecimal text as the server decodes character text into a binary value: white
    space anywhere is skipped, the digits pair up; anything else, or an odd count, is 12011."""
    sDigits = aText.translate(_NO_BLANKS)
    if len(sDigits) % 2 or not all(c in '0123456789abcdefABCDEF' for c in sDigits):
        raise dataError(12011)
    return bytes.fromhex(sDigits)


def _given(aValue):
    return aValue is not None and aValue != NOT_APPLICABLE


def _decimal(aValue):
    if isinstance(aValue, bool):
        return Decimal(int(aValue))
    if isinstance(aValue, float):
        return Decimal(repr(aValue))
    if isinstance(aValue, (int, Decimal)):
        return Decimal(aValue)
    if isinstance(aValue, bytes):
        aValue = aValue.decode('utf-8', 'replace')
    return numeric.parseText(str(aValue))


def _text(aValue):
    if isinstance(aValue, bytes):
        return aValue.decode('utf-8', 'replace')
    if isinstance(aValue, float):
        return repr(aValue)
    return str(aValue)


# the shape of a date or timestamp, whatever its fields hold
_DATETIME_SHAPE_RE = re.compile(
    r'^-?\d{1,5}-\d{1,2}-\d{1,2}(?:[ T]\d{1,2}:\d{1,2}(?::\d{1,2}(?:\.\d*)?)?)?(?:\s*[+-]\d{1,2}:\d{2})?$')


def _datetimeValue(aType, aValue):
    """A stored datetime text checked against its type: bad text is 22018, a field out of range 22008."""
    sText = _text(aValue).strip()
    try:
        if aType in (im.TIME, im.TIME_TZ):
            im.parseTime(sText, aType == im.TIME_TZ)
        else:
            im.parseTimestamp(sText, aType == im.TIMESTAMP_TZ)
        return sText
    except im.ImageError:
        pass
    if aType in (im.TIME, im.TIME_TZ):
        raise dataError(12015)
    if _DATETIME_SHAPE_RE.match(sText):
        raise dataError(12031 if aType == im.DATE else 12040)
    raise dataError(12013)


# the largest DATE and TIMESTAMP, 9999-12-31 23:59:59(.999999), in microseconds from Julian day 0
_DATE_MAX = (im.MAX_JULIAN_DAY + 1) * im.USEC_PER_DAY - im.USEC_PER_SEC
_TIMESTAMP_MAX = (im.MAX_JULIAN_DAY + 1) * im.USEC_PER_DAY - 1
DATETIME_TYPES = (im.DATE, im.TIME, im.TIMESTAMP, im.TIME_TZ, im.TIMESTAMP_TZ)


def _roundFraction(aMicros, aPrecision):
    """A microsecond count at aPrecision fractional digits as the data-type layer rounds it: half up,
    the carry going on into the seconds, minutes and days (a truncating division, as the layer's)."""
    sScale = 10 ** (6 - aPrecision)
    sSum = aMicros + sScale // 2
    return sScale * (sSum // sScale if sSum >= 0 else -(-sSum // sScale))


def storedDatetime(aType, aText, aPrecision):
    """A datetime's text (checked by outValue) as a column of the type and fractional precision keeps it,
    in the canonical text typed literals become: DATE drops the fraction, the others round it, a TIME
    that rounds up to midnight being 00:00:00; a value beyond the type's range is 12126."""
    sPrecision = aPrecision if _given(aPrecision) and 0 <= aPrecision <= 6 else 6
    if aType in (im.TIME, im.TIME_TZ):
        sMicros, sOffset = im.parseTime(aText, aType == im.TIME_TZ)
        sText = im.formatTimeOfDay(_roundFraction(sMicros, sPrecision) % im.USEC_PER_DAY)
    else:
        sMicros, sOffset = im.parseTimestamp(aText, aType == im.TIMESTAMP_TZ)
        sMicros = sMicros - sMicros % im.USEC_PER_SEC if aType == im.DATE else _roundFraction(sMicros, sPrecision)
        if not 0 <= sMicros <= (_DATE_MAX if aType == im.DATE else _TIMESTAMP_MAX):
            raise dataError(12126)
        sText = im.formatTimestamp(sMicros, aType == im.DATE)
    return sText + im.formatZone(sOffset) if aType in (im.TIME_TZ, im.TIMESTAMP_TZ) else sText


def storedInterval(aText, aFraction):
    """A DAY TO SECOND interval's text (checked by outValue) as a column of aFraction fractional digits
    keeps it: the microseconds rounded half away from zero, the carry going on into the days."""
    sScale = 10 ** (6 - (aFraction if _given(aFraction) and 0 <= aFraction <= 6 else 6))
    sDays, sMicros = im.parseDaySecond(aText)
    sNegative = sDays < 0 or sMicros < 0
    sTotal = abs(sDays) * im.USEC_PER_DAY + abs(sMicros)
    sDays, sMicros = divmod((sTotal + sScale // 2) // sScale * sScale, im.USEC_PER_DAY)
    return im.formatDaySecond(-sDays, -sMicros) if sNegative else im.formatDaySecond(sDays, sMicros)


def _intervalValue(aType, aValue, aLead, aIndicator):
    sText = _text(aValue).strip()
    try:
        if aType == im.INTERVAL_YM:
            sMonths = abs(im.parseYearMonth(sText))
            sLeading = sMonths if aIndicator == 2 else sMonths // 12
        else:
            sDays, sMicros = im.parseDaySecond(sText)
            sAbs = abs(sDays) * im.USEC_PER_DAY + abs(sMicros)
            sUnit = {4: 'HOUR', 5: 'MINUTE', 6: 'SECOND', 11: 'HOUR', 12: 'HOUR', 13: 'MINUTE'}.get(aIndicator, 'DAY')
            sLeading = sAbs // _UNIT_MICROS[sUnit]
    except im.ImageError:
        raise dataError(12019) from None
    if len(str(sLeading)) > (aLead if _given(aLead) else 2) and sLeading:
        raise dataError(12069)
    return sText


def outValue(aType, aValue, aPrecision=NOT_APPLICABLE, aScale=NOT_APPLICABLE, aUnit=0, aIndicator=0):
    """A value of the store in the Python form of a parameter's declared type, checked as the
    server checks the assignment; a value that does not fit is the server's data error."""
    if aValue is None:
        return None
    if aType in (im.CHARACTER, im.VARCHAR, im.LONGVARCHAR):
        sText = _text(aValue)
        if aType != im.LONGVARCHAR and _given(aPrecision):
            if aUnit == 2 and len(sText.encode('utf-8')) > aPrecision:
                raise dataError(12002)
            if aUnit != 2 and len(sText) > aPrecision:
                raise dataError(12003)
        return sText
    if aType in (im.BINARY, im.VARBINARY, im.LONGVARBINARY):
        sBytes = aValue if isinstance(aValue, bytes) else hexBytes(_text(aValue))
        if aType != im.LONGVARBINARY and _given(aPrecision) and len(sBytes) > aPrecision:
            raise dataError(12002)
        return sBytes
    if aType in _INTEGER_RANGES:
        sValue = _decimal(aValue).to_integral_value(rounding=ROUND_HALF_UP)
        sLimit = _INTEGER_RANGES[aType]
        if not -sLimit <= sValue < sLimit:
            raise dataError(12023)
        return int(sValue)
    if aType in (im.NATIVE_REAL, im.NATIVE_DOUBLE):
        return _floatValue(aType, aValue)
    if aType in (im.NUMBER, im.FLOAT):
        sValue = _decimal(aValue)
        if aType == im.NUMBER and _given(aPrecision) and _given(aScale):
            with localcontext() as sContext:
                sContext.prec = 200
                sValue = sValue.quantize(Decimal(1).scaleb(-aScale), rounding=ROUND_HALF_UP)
                # whole digits beyond what precision and scale leave them
                if sValue != 0 and sValue.adjusted() + 1 > aPrecision - aScale:
                    raise dataError(12023)
        else:
            # the significant digits the type keeps: NUMBER's precision, FLOAT's in decimal digits
            sDigits = aPrecision if _given(aPrecision) else 38
            if aType == im.FLOAT:
                sDigits = im.binaryToDecimalPrecision(aPrecision) if _given(aPrecision) else 38
            if sValue != 0:
                with localcontext() as sContext:
                    sContext.prec = 200
                    sValue = sValue.quantize(Decimal(1).scaleb(sValue.adjusted() - max(1, sDigits) + 1),
                                             rounding=ROUND_HALF_UP)
            if sValue != 0 and not -130 <= sValue.adjusted() <= 125:
                raise dataError(12023)
        return sValue
    if aType == im.BOOLEAN:
        if isinstance(aValue, (int, float)) and not isinstance(aValue, bool):
            if aValue not in (0, 1):
                raise dataError(12023)
            return bool(aValue)
        if isinstance(aValue, bool):
            return aValue
        sText = _text(aValue).strip().upper()
        if sText not in ('TRUE', 'FALSE', '1', '0'):
            raise dataError(12006)
        return sText in ('TRUE', '1')
    if aType in (im.DATE, im.TIME, im.TIMESTAMP, im.TIME_TZ, im.TIMESTAMP_TZ):
        return _datetimeValue(aType, aValue)
    if aType in (im.INTERVAL_YM, im.INTERVAL_DS):
        return _intervalValue(aType, aValue, aPrecision, aIndicator)
    return _text(aValue)


# --------------------------------------------------------------- the catalogue

# TYPE_NAME, ODBC_DATA_TYPE, COLUMN_SIZE, literal prefix and suffix, CREATE_PARAMS,
# SQL_DATA_TYPE, SQL_DATETIME_SUB, NUM_PREC_RADIX, MINIMUM_SCALE, MAXIMUM_SCALE
_CATALOGUE = [
    ('BOOLEAN', 16, 1, None, None, None, 16, None, None, None, None),
    ('NATIVE_SMALLINT', 5, 15, None, None, None, 5, None, 2, 0, 0),
    ('NATIVE_INTEGER', 4, 31, None, None, None, 4, None, 2, 0, 0),
    ('NATIVE_BIGINT', -5, 63, None, None, None, -5, None, 2, 0, 0),
    ('NATIVE_REAL', 7, 23, None, None, None, 7, None, 2, None, None),
    ('NATIVE_DOUBLE', 8, 52, None, None, None, 8, None, 2, None, None),
    ('FLOAT', 6, 126, None, None, 'precision', 6, None, 2, None, None),
    ('NUMBER', 2, 38, None, None, 'precision,scale', 2, None, 10, -84, 127),
    ('CHARACTER', 1, 2000, "'", "'", 'length', 1, None, None, None, None),
    ('CHARACTER VARYING', 12, 4000, "'", "'", 'length', 12, None, None, None, None),
    ('CHARACTER LONG VARYING', -1, 104857600, "'", "'", None, -1, None, None, None, None),
    ('CHARACTER LARGE OBJECT', 40, 2147483647, "'", "'", None, 40, None, None, None, None),
    ('BINARY', -2, 2000, "X'", "'", 'length', -2, None, None, None, None),
    ('BINARY VARYING', -3, 4000, "X'", "'", 'length', -3, None, None, None, None),
    ('BINARY LONG VARYING', -4, 104857600, "X'", "'", None, -4, None, None, None, None),
    ('BINARY LARGE OBJECT', 30, 2147483647, "X'", "'", None, 30, None, None, None, None),
    ('DATE', 91, 10, "DATE'", "'", None, 9, 1, None, None, None),
    ('TIME WITHOUT TIME ZONE', 92, 15, "TIME'", "'", 'precision', 9, 2, None, 0, 6),
    ('TIMESTAMP WITHOUT TIME ZONE', 93, 26, "TIMESTAMP'", "'", 'precision', 9, 3, None, 0, 6),
    ('TIME WITH TIME ZONE', 94, 21, "TIME WITH TIME ZONE'", "'", 'precision', 9, 4, None, 0, 6),
    ('TIMESTAMP WITH TIME ZONE', 95, 32, "TIMESTAMP WITH TIME ZONE'", "'", 'precision', 9, 5, None, 0, 6),
]
# the interval rows, by indicator: the column size counts a leading field of 6 digits and 6 fractional ones
_INTERVAL_SIZES = {1: 6, 2: 6, 3: 6, 4: 6, 5: 6, 6: 13, 7: 9, 8: 9, 9: 12, 10: 22, 11: 9, 12: 19, 13: 16}


def typeCatalogue():
    """The TYPE_INFO rows, in type id order, one per interval kind."""
    sRows = []
    for sName, sCode, sSize, sPrefix, sSuffix, sParams, sSqlType, sSub, sRadix, sMin, sMax in _CATALOGUE:
        sNumeric = sRadix is not None
        sRows.append(dict(
            TYPE_NAME=sName, ODBC_DATA_TYPE=sCode, COLUMN_SIZE=sSize, LITERAL_PREFIX=sPrefix,
            LITERAL_SUFFIX=sSuffix, CREATE_PARAMS=sParams, NULLABLE=1,
            CASE_SENSITIVE=1 if sPrefix == "'" else 0,
            SEARCHABLE=0 if 'LARGE' in sName else (2 if sPrefix == "X'" else 3),
            UNSIGNED_ATTRIBUTE=0 if sNumeric else None, FIXED_PREC_SCALE=0,
            AUTO_UNIQUE_VALUE=0 if sNumeric else None, LOCAL_TYPE_NAME=sName, MINIMUM_SCALE=sMin,
            MAXIMUM_SCALE=sMax, SQL_DATA_TYPE=sSqlType, SQL_DATETIME_SUB=sSub, NUM_PREC_RADIX=sRadix,
            INTERVAL_PRECISION=None))
    for sFields, sIndicator in sorted(im.INTERVAL_INDICATORS.items(), key=lambda kv: kv[1]):
        sSeconds = sFields.endswith('SECOND')
        sRows.append(dict(
            TYPE_NAME='INTERVAL ' + sFields, ODBC_DATA_TYPE=100 + sIndicator, COLUMN_SIZE=_INTERVAL_SIZES[sIndicator],
            LITERAL_PREFIX="INTERVAL'", LITERAL_SUFFIX="' " + sFields,
            CREATE_PARAMS='precision,scale' if sSeconds else 'precision', NULLABLE=1, CASE_SENSITIVE=0,
            SEARCHABLE=3, UNSIGNED_ATTRIBUTE=None, FIXED_PREC_SCALE=0, AUTO_UNIQUE_VALUE=None,
            LOCAL_TYPE_NAME='INTERVAL ' + sFields, MINIMUM_SCALE=0 if sSeconds else None,
            MAXIMUM_SCALE=6 if sSeconds else None, SQL_DATA_TYPE=10, SQL_DATETIME_SUB=sIndicator,
            NUM_PREC_RADIX=None, INTERVAL_PRECISION=6))
    sRows.append(dict(
        TYPE_NAME='ROWID', ODBC_DATA_TYPE=-101, COLUMN_SIZE=23, LITERAL_PREFIX=None, LITERAL_SUFFIX=None,
        CREATE_PARAMS=None, NULLABLE=1, CASE_SENSITIVE=0, SEARCHABLE=3, UNSIGNED_ATTRIBUTE=None,
        FIXED_PREC_SCALE=0, AUTO_UNIQUE_VALUE=None, LOCAL_TYPE_NAME='ROWID', MINIMUM_SCALE=None,
        MAXIMUM_SCALE=None, SQL_DATA_TYPE=-101, SQL_DATETIME_SUB=None, NUM_PREC_RADIX=None,
        INTERVAL_PRECISION=None))
    return sRows
