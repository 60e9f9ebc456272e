"""Value images of the 25 data types, as they travel in fetched rows,
output parameters and bound parameter values.

Python forms used by the peer:
  BOOLEAN bool; native integers int; native reals float; NUMBER/FLOAT
  Decimal; character types str; binary types bytes; DATE, TIME, TIMESTAMP
  and the zone forms text ("2024-01-31 12:00:00.5", "12:00:00+09:00");
  intervals text ("-1-2", "3 04:05:06.5"); ROWID its 23-character text.
DECIMAL, CHARACTER LARGE OBJECT and BINARY LARGE OBJECT have no image; a
value for them (or any raw image) is given as bytes through RawImage.
"""

import re
import struct
from decimal import Decimal, ROUND_HALF_UP, localcontext

from .codec import NOT_APPLICABLE

BOOLEAN, NATIVE_SMALLINT, NATIVE_INTEGER, NATIVE_BIGINT, NATIVE_REAL, NATIVE_DOUBLE, \
    FLOAT, NUMBER, DECIMAL, CHARACTER, VARCHAR, LONGVARCHAR, CLOB, BINARY, VARBINARY, \
    LONGVARBINARY, BLOB, DATE, TIME, TIMESTAMP, TIME_TZ, TIMESTAMP_TZ, INTERVAL_YM, \
    INTERVAL_DS, ROWID = range(25)

TYPE_COUNT = 25

TYPE_NAMES = {
    BOOLEAN: 'BOOLEAN', NATIVE_SMALLINT: 'NATIVE_SMALLINT', NATIVE_INTEGER: 'NATIVE_INTEGER',
    NATIVE_BIGINT: 'NATIVE_BIGINT', NATIVE_REAL: 'NATIVE_REAL', NATIVE_DOUBLE: 'NATIVE_DOUBLE',
    FLOAT: 'FLOAT', NUMBER: 'NUMBER', DECIMAL: 'DECIMAL', CHARACTER: 'CHAR',
    VARCHAR: 'VARCHAR', LONGVARCHAR: 'LONG VARCHAR', CLOB: 'CLOB', BINARY: 'BINARY',
    VARBINARY: 'VARBINARY', LONGVARBINARY: 'LONG VARBINARY', BLOB: 'BLOB', DATE: 'DATE',
    TIME: 'TIME', TIMESTAMP: 'TIMESTAMP', TIME_TZ: 'TIME WITH TIME ZONE',
    TIMESTAMP_TZ: 'TIMESTAMP WITH TIME ZONE', INTERVAL_YM: 'INTERVAL YEAR TO MONTH',
    INTERVAL_DS: 'INTERVAL DAY TO SECOND', ROWID: 'ROWID',
}

# Names of the rules files that no declaration spells; a type's SQL spellings are sqltext's.
TYPE_ALIASES = {
    'TIME WITHOUT TIME ZONE': TIME, 'TIMESTAMP WITHOUT TIME ZONE': TIMESTAMP,
    'TIME_TZ': TIME_TZ, 'TIMESTAMP_TZ': TIMESTAMP_TZ, 'INTERVAL_YM': INTERVAL_YM, 'INTERVAL_DS': INTERVAL_DS,
}

INTERVAL_INDICATORS = {
    'YEAR': 1, 'MONTH': 2, 'DAY': 3, 'HOUR': 4, 'MINUTE': 5, 'SECOND': 6,
    'YEAR TO MONTH': 7, 'DAY TO HOUR': 8, 'DAY TO MINUTE': 9, 'DAY TO SECOND': 10,
    'HOUR TO MINUTE': 11, 'HOUR TO SECOND': 12, 'MINUTE TO SECOND': 13,
}
YEAR_MONTH_INDICATORS = (1, 2, 7)


def typeId(aName):
    """A type given by id or by name."""
    if isinstance(aName, int):
        if not 0 <= aName < TYPE_COUNT:
            raise ValueError('type id %d outside 0..24' % aName)
        return aName
    from .sqltext import dictionaryName    # sqltext reads the type ids of this module
    sKey = ' '.join(str(aName).upper().split())
    if sKey in TYPE_ALIASES:
        return TYPE_ALIASES[sKey]
    sKey = dictionaryName(sKey)
    for sId, sName in TYPE_NAMES.items():
        if sName == sKey:
            return sId
    if sKey.startswith('INTERVAL '):
        sRest = sKey[len('INTERVAL '):]
        if sRest in INTERVAL_INDICATORS:
            return INTERVAL_YM if INTERVAL_INDICATORS[sRest] in YEAR_MONTH_INDICATORS else INTERVAL_DS
    raise ValueError('unknown type %r' % aName)


def intervalIndicator(aValue):
    if isinstance(aValue, int):
        return aValue
    return INTERVAL_INDICATORS[' '.join(str(aValue).upper().split())]


class RawImage(bytes):
    """Image bytes sent as they are, whatever the column's type."""


class ImageError(ValueError):
    pass


# ------------------------------------------------------------------ NUMBER

MAX_DIGIT_BYTES = 20


def numberEncode(aValue, aScale=NOT_APPLICABLE, aDigits=38):
    """dtlNumericValue image of a Decimal (or int/float/str)."""
    sValue = aValue if isinstance(aValue, Decimal) else Decimal(repr(aValue) if isinstance(aValue, float) else str(aValue))
    if not sValue.is_finite():
        raise ImageError('not a finite number: %r' % aValue)
    with localcontext() as sCtx:
        sCtx.prec = 200
        if aScale != NOT_APPLICABLE:
            sValue = sValue.quantize(Decimal(1).scaleb(-aScale), rounding=ROUND_HALF_UP)
        if sValue != 0:
            sAdjusted = sValue.adjusted()
            sValue = sValue.quantize(Decimal(1).scaleb(sAdjusted - aDigits + 1), rounding=ROUND_HALF_UP)
    if sValue == 0:
        return b'\x80'
    sSign, sDigitTuple, sExp = sValue.as_tuple()
    sAll = ''.join(map(str, sDigitTuple))
    sText = sAll.rstrip('0')
    sExp += len(sAll) - len(sText)
    sLead = sExp + len(sText) - 1          # power of ten of the leading digit
    sE = sLead // 2                        # base-100 exponent of the first byte
    if sLead % 2 == 0:
        sText = '0' + sText
    if len(sText) % 2:
        sText += '0'
    sBytes = [int(sText[i:i + 2]) for i in range(0, len(sText), 2)]
    while sBytes and sBytes[-1] == 0:
        sBytes.pop()
    if len(sBytes) > MAX_DIGIT_BYTES:
        raise ImageError('too many digits for a NUMBER image')
    if sE > 62:
        raise ImageError('exponent beyond the NUMBER image')
    if sE < -65:
        return b'\x80'
    if sSign == 0:
        return bytes([0x80 | (sE + 65)] + [d + 1 for d in sBytes])
    return bytes([62 - sE] + [101 - d for d in sBytes])


def numberDecode(aImage):
    if len(aImage) == 1 and aImage[0] == 0x80:
        return Decimal(0)
    if not 2 <= len(aImage) <= 1 + MAX_DIGIT_BYTES:
        raise ImageError('NUMBER image of %d bytes' % len(aImage))
    sHead = aImage[0]
    sPositive = bool(sHead & 0x80)
    sE = (sHead & 0x7F) - 65 if sPositive else 62 - sHead
    sDigits = [(b - 1) if sPositive else (101 - b) for b in aImage[1:]]
    if any(not 0 <= d <= 99 for d in sDigits):
        raise ImageError('NUMBER digit byte out of range')
    sText = ''.join('%02d' % d for d in sDigits)
    # the sign goes into the text: negating a Decimal rounds it to the context's 28 digits
    return Decimal('%s%sE%d' % ('' if sPositive else '-', sText, 2 * sE - 2 * len(sDigits) + 2))


# ------------------------------------------------------------ Julian days

USEC_PER_SEC = 1000000
USEC_PER_DAY = 86400 * USEC_PER_SEC
MAX_JULIAN_DAY = 5373484


def dateToJulian(aYear, aMonth, aDay):
    """Julian day of a proleptic Gregorian date, astronomical years."""
    if aMonth > 2:
        sM, sY = aMonth + 1, aYear + 4800
    else:
        sM, sY = aMonth + 13, aYear + 4799
    sCentury = sY // 100
    sJulian = sY * 365 - 32167
    sJulian += sY // 4 - sCentury + sCentury // 4
    sJulian += 7834 * sM // 256 + aDay
    return sJulian


def julianToDate(aJulian):
    sJulian = aJulian + 32044
    sQuad = sJulian // 146097
    sExtra = (sJulian - sQuad * 146097) * 4 + 3
    sJulian += 60 + sQuad * 3 + sExtra // 146097
    sQuad = sJulian // 1461
    sJulian -= sQuad * 1461
    sY = sJulian * 4 // 1461
    sJulian = ((sJulian + 305) % 365 if sY != 0 else (sJulian + 306) % 366) + 123
    sY += sQuad * 4
    sQuad = sJulian * 2141 // 65536
    sDay = sJulian - 7834 * sQuad // 256
    sMonth = (sQuad + 10) % 12 + 1
    return sY - 4800, sMonth, sDay


_DATE_RE = re.compile(r'^\s*(-?\d{1,5})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,6}))?)?)?\s*(.*)$')
_TIME_RE = re.compile(r'^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,6}))?)?\s*(.*)$')
_ZONE_RE = re.compile(r'^([+-])(\d{1,2}):(\d{2})$')


def _fraction(aText):
    return int((aText or '0').ljust(6, '0'))


def parseZone(aText):
    """'+09:00' -> GMT offset in seconds."""
    sMatch = _ZONE_RE.match(aText.strip())
    if not sMatch:
        raise ImageError('bad time zone %r' % aText)
    sOffset = int(sMatch.group(2)) * 3600 + int(sMatch.group(3)) * 60
    return -sOffset if sMatch.group(1) == '-' else sOffset


def formatZone(aOffset):
    sSign = '-' if aOffset < 0 else '+'
    sAbs = abs(aOffset)
    return '%s%02d:%02d' % (sSign, sAbs // 3600, (sAbs % 3600) // 60)


class ZonedText(str):
    """A TIMESTAMP WITH TIME ZONE value's text, which a store may keep apart from a character value's."""


class ZonedTimeText(str):
    """A TIME WITH TIME ZONE value's text, likewise."""


class DateText(str):
    """A DATE value's text, likewise."""


class TimeText(str):
    """A TIME value's text, likewise."""


class TimestampText(str):
    """A TIMESTAMP value's text, likewise."""


def parseTimestamp(aText, aWithZone=False):
    """Text to (microseconds from Julian day 0 in local time, GMT offset or None)."""
    sMatch = _DATE_RE.match(aText)
    if not sMatch:
        raise ImageError('bad date/timestamp %r' % aText)
    sYear, sMonth, sDay = int(sMatch.group(1)), int(sMatch.group(2)), int(sMatch.group(3))
    if not (1 <= sMonth <= 12 and 1 <= sDay <= 31):
        raise ImageError('bad date %r' % aText)
    sJulian = dateToJulian(sYear, sMonth, sDay)
    if julianToDate(sJulian) != (sYear, sMonth, sDay):
        raise ImageError('no such day %r' % aText)
    sHour, sMinute, sSecond = (int(sMatch.group(i) or 0) for i in (4, 5, 6))
    if sHour > 23 or sMinute > 59 or sSecond > 59:
        raise ImageError('bad time of day %r' % aText)
    sMicros = sJulian * USEC_PER_DAY + ((sHour * 60 + sMinute) * 60 + sSecond) * USEC_PER_SEC \
        + _fraction(sMatch.group(7))
    sRest = sMatch.group(8)
    if aWithZone:
        return sMicros, parseZone(sRest) if sRest else 0
    if sRest:
        raise ImageError('unexpected text after timestamp %r' % aText)
    return sMicros, None


def parseTime(aText, aWithZone=False):
    sMatch = _TIME_RE.match(aText)
    if not sMatch:
        raise ImageError('bad time %r' % aText)
    sHour, sMinute, sSecond = int(sMatch.group(1)), int(sMatch.group(2)), int(sMatch.group(3) or 0)
    if sHour > 23 or sMinute > 59 or sSecond > 59:
        raise ImageError('bad time %r' % aText)
    sMicros = ((sHour * 60 + sMinute) * 60 + sSecond) * USEC_PER_SEC + _fraction(sMatch.group(4))
    sRest = sMatch.group(5)
    if aWithZone:
        return sMicros, parseZone(sRest) if sRest else 0
    if sRest:
        raise ImageError('unexpected text after time %r' % aText)
    return sMicros, None


def formatTimeOfDay(aMicros, aAlwaysFraction=False):
    sSeconds, sFraction = divmod(aMicros, USEC_PER_SEC)
    sText = '%02d:%02d:%02d' % (sSeconds // 3600, (sSeconds // 60) % 60, sSeconds % 60)
    if sFraction or aAlwaysFraction:
        sText += ('.%06d' % sFraction).rstrip('0') if not aAlwaysFraction else '.%06d' % sFraction
    return sText


def formatTimestamp(aMicros, aDateOnlyAtMidnight=False):
    sJulian, sOfDay = divmod(aMicros, USEC_PER_DAY)
    sYear, sMonth, sDay = julianToDate(sJulian)
    sDate = ('%04d-%02d-%02d' if sYear >= 0 else '%05d-%02d-%02d') % (sYear, sMonth, sDay)
    if aDateOnlyAtMidnight and sOfDay == 0:
        return sDate
    return sDate + ' ' + formatTimeOfDay(sOfDay)


# --------------------------------------------------------------- intervals

_YM_RE = re.compile(r'^\s*([+-])?(\d+)(?:-(\d+))?\s*$')
_DS_RE = re.compile(r'^\s*([+-])?(?:(\d+)\s+)?(\d+)(?::(\d+)(?::(\d+)(?:\.(\d{1,6}))?)?)?\s*$')


def parseYearMonth(aText):
    sMatch = _YM_RE.match(aText)
    if not sMatch:
        raise ImageError('bad year-month interval %r' % aText)
    sMonths = int(sMatch.group(2)) * 12 + int(sMatch.group(3) or 0)
    return -sMonths if sMatch.group(1) == '-' else sMonths


def formatYearMonth(aMonths):
    sSign = '-' if aMonths < 0 else ''
    return '%s%d-%d' % (sSign, abs(aMonths) // 12, abs(aMonths) % 12)


def parseDaySecond(aText):
    """'[-]D HH:MM:SS[.ffffff]' (the day part optional) -> (days, microseconds)."""
    sMatch = _DS_RE.match(aText)
    if not sMatch:
        raise ImageError('bad day-second interval %r' % aText)
    sDays = int(sMatch.group(2) or 0)
    sHours = int(sMatch.group(3))
    sMicros = ((sHours * 60 + int(sMatch.group(4) or 0)) * 60 + int(sMatch.group(5) or 0)) \
        * USEC_PER_SEC + _fraction(sMatch.group(6))
    sDays += sMicros // USEC_PER_DAY
    sMicros %= USEC_PER_DAY
    if sMatch.group(1) == '-':
        return -sDays, -sMicros
    return sDays, sMicros


def formatDaySecond(aDays, aMicros):
    sSign = '-' if aDays < 0 or aMicros < 0 else ''
    return '%s%d %s' % (sSign, abs(aDays), formatTimeOfDay(abs(aMicros)))


# -------------------------------------------------------------------- ROWID

ROWID_ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/'
ROWID_GROUPS = ((64, 11), (16, 3), (32, 6), (16, 3))   # part bits, text digits


def rowidFromText(aText):
    if len(aText) != 23:
        raise ImageError('ROWID text must have 23 characters')
    sParts = []
    sPos = 0
    for sBits, sDigits in ROWID_GROUPS:
        sValue = 0
        for sChar in aText[sPos:sPos + sDigits]:
            sDigit = ROWID_ALPHABET.find(sChar)
            if sDigit < 0:
                raise ImageError('bad ROWID character %r' % sChar)
            sValue = (sValue << 6) | sDigit
        if sValue >> sBits:
            raise ImageError('ROWID part out of range')
        sParts.append(sValue)
        sPos += sDigits
    return struct.pack('>QHIH', *sParts)


def rowidToText(aImage):
    if len(aImage) != 16:
        raise ImageError('ROWID image must have 16 bytes')
    sText = ''
    for (sBits, sDigits), sValue in zip(ROWID_GROUPS, struct.unpack('>QHIH', aImage)):
        sText += ''.join(ROWID_ALPHABET[(sValue >> (6 * i)) & 0x3F] for i in range(sDigits - 1, -1, -1))
    return sText


# ------------------------------------------------------------- images

_FIXED_FORMATS = {NATIVE_SMALLINT: 'h', NATIVE_INTEGER: 'i', NATIVE_BIGINT: 'q',
                  NATIVE_REAL: 'f', NATIVE_DOUBLE: 'd'}


def encodeValue(aType, aValue, aOrder, aScale=NOT_APPLICABLE, aIndicator=0, aPrecision=None):
    """Image of a value of the given type; None is the SQL NULL (empty image)."""
    if aValue is None:
        return b''
    if isinstance(aValue, RawImage):
        return bytes(aValue)
    if aType == BOOLEAN:
        if isinstance(aValue, str):
            aValue = {'TRUE': True, 'FALSE': False, '1': True, '0': False}[aValue.strip().upper()]
        return b'\x01' if aValue else b'\x00'
    if aType in (NATIVE_SMALLINT, NATIVE_INTEGER, NATIVE_BIGINT):
        try:
            return struct.pack(aOrder + _FIXED_FORMATS[aType], int(aValue))
        except struct.error as sErr:
            raise ImageError('%s out of range: %r' % (TYPE_NAMES[aType], aValue)) from sErr
    if aType in (NATIVE_REAL, NATIVE_DOUBLE):
        return struct.pack(aOrder + _FIXED_FORMATS[aType], float(aValue))
    if aType in (NUMBER, FLOAT):
        sDigits = 38
        if aPrecision not in (None, NOT_APPLICABLE):
            sDigits = binaryToDecimalPrecision(aPrecision) if aType == FLOAT else aPrecision
        return numberEncode(aValue, aScale if aType == NUMBER else NOT_APPLICABLE, max(1, sDigits))
    if aType in (CHARACTER, VARCHAR, LONGVARCHAR):
        return aValue.encode('utf-8') if isinstance(aValue, str) else bytes(aValue)
    if aType in (BINARY, VARBINARY, LONGVARBINARY):
        return bytes(aValue) if not isinstance(aValue, str) else bytes.fromhex(aValue)
    if aType in (DATE, TIMESTAMP):
        sMicros = aValue if isinstance(aValue, int) else parseTimestamp(str(aValue))[0]
        if aType == DATE:
            sMicros -= sMicros % USEC_PER_SEC
        return struct.pack(aOrder + 'q', sMicros)
    if aType == TIME:
        sMicros = aValue if isinstance(aValue, int) else parseTime(str(aValue))[0]
        return struct.pack(aOrder + 'q', sMicros)
    if aType in (TIME_TZ, TIMESTAMP_TZ):
        sLocal, sOffset = (parseTime if aType == TIME_TZ else parseTimestamp)(str(aValue), True)
        sZone = -sOffset
        return struct.pack(aOrder + 'qi', sLocal + sZone * USEC_PER_SEC, sZone)
    if aType == INTERVAL_YM:
        sMonths = aValue if isinstance(aValue, int) else parseYearMonth(str(aValue))
        return struct.pack(aOrder + 'ii', sMonths, aIndicator or 7)
    if aType == INTERVAL_DS:
        sDays, sMicros = parseDaySecond(str(aValue))
        return struct.pack(aOrder + 'qii', sMicros, sDays, aIndicator or 10)
    if aType == ROWID:
        return rowidFromText(aValue) if isinstance(aValue, str) else bytes(aValue)
    raise ImageError('type %s has no value image' % TYPE_NAMES.get(aType, aType))


_FIXED_SIZES = {BOOLEAN: 1, NATIVE_SMALLINT: 2, NATIVE_INTEGER: 4, NATIVE_BIGINT: 8,
                NATIVE_REAL: 4, NATIVE_DOUBLE: 8, DATE: 8, TIME: 8, TIMESTAMP: 8,
                TIME_TZ: 12, TIMESTAMP_TZ: 12, INTERVAL_YM: 8, INTERVAL_DS: 16, ROWID: 16}


def decodeValue(aType, aImage, aOrder):
    """Python form of an image; the empty image is NULL (None)."""
    if len(aImage) == 0:
        return None
    if aType in _FIXED_SIZES and len(aImage) != _FIXED_SIZES[aType]:
        raise ImageError('%s image of %d bytes' % (TYPE_NAMES[aType], len(aImage)))
    if aType == BOOLEAN:
        if aImage[0] > 1:
            raise ImageError('BOOLEAN image %d' % aImage[0])
        return aImage[0] == 1
    if aType in _FIXED_FORMATS:
        return struct.unpack(aOrder + _FIXED_FORMATS[aType], aImage)[0]
    if aType in (NUMBER, FLOAT):
        return numberDecode(aImage)
    if aType in (CHARACTER, VARCHAR, LONGVARCHAR):
        return bytes(aImage).decode('utf-8')
    if aType in (BINARY, VARBINARY, LONGVARBINARY):
        return bytes(aImage)
    if aType in (DATE, TIMESTAMP):
        return (DateText if aType == DATE else TimestampText)(formatTimestamp(struct.unpack(aOrder + 'q', aImage)[0],
                                                                              aType == DATE))
    if aType == TIME:
        return TimeText(formatTimeOfDay(struct.unpack(aOrder + 'q', aImage)[0]))
    if aType in (TIME_TZ, TIMESTAMP_TZ):
        sUtc, sZone = struct.unpack(aOrder + 'qi', aImage)
        sLocal = sUtc - sZone * USEC_PER_SEC
        if aType == TIME_TZ:
            return ZonedTimeText(formatTimeOfDay(sLocal % USEC_PER_DAY) + formatZone(-sZone))
        return ZonedText(formatTimestamp(sLocal) + formatZone(-sZone))
    if aType == INTERVAL_YM:
        return formatYearMonth(struct.unpack(aOrder + 'ii', aImage)[0])
    if aType == INTERVAL_DS:
        sMicros, sDays, _ = struct.unpack(aOrder + 'qii', aImage)
        return formatDaySecond(sDays, sMicros)
    if aType == ROWID:
        return rowidToText(aImage)
    raise ImageError('type %s has no value image' % TYPE_NAMES.get(aType, aType))


# ----------------------------------------------------------- catalogue bits

DECIMAL_TO_BINARY = (0, 3, 6, 9, 13, 16, 19, 23, 26, 29, 33, 36, 39, 43, 46, 49, 53, 56, 59, 63,
                     66, 69, 73, 76, 79, 83, 86, 89, 93, 96, 99, 103, 106, 109, 113, 116, 119,
                     123, 126)


def binaryToDecimalPrecision(aBinary):
    """Smallest decimal digit count whose binary precision reaches aBinary."""
    for sDigits, sBits in enumerate(DECIMAL_TO_BINARY):
        if sBits >= aBinary:
            return sDigits
    return 38


def numericBufferSize(aDigits):
    return 1 + (aDigits // 2 + 1)
