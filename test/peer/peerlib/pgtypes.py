"""The system's types in PostgreSQL, in one table both ways.

- pgType: the PostgreSQL type that a declaration of the system's (a
  sqltext.DeclaredType) is kept as;
- resultColumn: the wire's column for a result column of PostgreSQL, from its
  type's oid and modifier;
- the store's own domains, which carry what PostgreSQL's types cannot say: the
  system's DATE (a date and time of day in whole seconds), a FLOAT(p)'s digits,
  the literals compared.
"""
import re

from . import images as im
from .codec import NOT_APPLICABLE

# PostgreSQL's type oids the store's values come in
OID_BOOL, OID_BYTEA, OID_INT8, OID_INT2, OID_INT4, OID_TEXT = 16, 17, 20, 21, 23, 25
OID_FLOAT4, OID_FLOAT8, OID_BPCHAR, OID_VARCHAR, OID_DATE, OID_TIME = 700, 701, 1042, 1043, 1082, 1083
OID_TIMESTAMP, OID_TIMESTAMPTZ, OID_INTERVAL, OID_TIMETZ, OID_NUMERIC = 1114, 1184, 1186, 1266, 1700
OID_UNKNOWN = 705

# The domains of the store (in its own schema), by the system type they stand for. DATE keeps whole
# seconds.
DATE_DOMAIN = 'vel_date'
# a FLOAT(p): a NUMBER of the decimal digits its binary precision keeps ("_<d>"), rounded to them on write
FLOAT_DOMAIN = 'vel_float_%d'
# the binary precision each count of decimal digits (0..38) reaches; a FLOAT(p) keeps the fewest digits
# reaching p
_DECIMAL_TO_BINARY = (0, 3, 6, 9, 13, 16, 19, 23, 26, 29, 33, 36, 39, 43, 46, 49, 53, 56, 59, 63, 66, 69, 73, 76, 79,
                      83, 86, 89, 93, 96, 99, 103, 106, 109, 113, 116, 119, 123, 126)
# a character literal or bound text: text everywhere, but blank-padded against a CHAR, as PostgreSQL's
# untyped literal is (pgrules' operators), and no datetime or number PostgreSQL could read into it
LITERAL_DOMAIN = 'vel_text_literal'
# an integer literal compared: a NUMBER to the server, which meets a DOUBLE or REAL by the NUMBER rule where an
# INTEGER column meets it as an IEEE number (pgrules' operators); PostgreSQL's bigint everywhere else
INTEGER_LITERAL_DOMAIN = 'vel_integer_literal'
# a number's text compared: a NUMBER against a DOUBLE or REAL, a CHAR's blank-padded text against a CHAR, text
# elsewhere (pgrules' operators); no datetime, interval or binary value meets it
NUMBER_TEXT_DOMAIN = 'vel_number_text'
# any other character literal or bound text compared: read by the model of a DATE, TIMESTAMP, TIME or one with a
# time zone where it meets one (pgrules' operators), read by PostgreSQL as its untyped literal is elsewhere
COMPARED_TEXT_DOMAIN = 'vel_compared_text'

# The data-type layer's own types in PostgreSQL (the module velpgtypes.so, declared in MODULE_SCHEMA by
# pglibrary), by their names there: the image type of their values. Their rules are the layer's; a column of
# one is written moduleType(name, modifiers) and read back by moduleColumn.
MODULE_SCHEMA = 'vel_rules'
MODULE_TYPES = {
    'NUMBER': im.NUMBER, 'NATIVE_REAL': im.NATIVE_REAL, 'NATIVE_DOUBLE': im.NATIVE_DOUBLE,
    'CHARACTER': im.CHARACTER, 'CHARACTER VARYING': im.VARCHAR, 'CHARACTER LONG VARYING': im.LONGVARCHAR,
    'BINARY': im.BINARY, 'BINARY VARYING': im.VARBINARY, 'BINARY LONG VARYING': im.LONGVARBINARY,
    'DATE': im.DATE, 'TIME WITHOUT TIME ZONE': im.TIME, 'TIMESTAMP WITHOUT TIME ZONE': im.TIMESTAMP,
    'TIME WITH TIME ZONE': im.TIME_TZ, 'TIMESTAMP WITH TIME ZONE': im.TIMESTAMP_TZ,
    'INTERVAL YEAR TO MONTH': im.INTERVAL_YM, 'INTERVAL DAY TO SECOND': im.INTERVAL_DS}
# the module's modifiers: NUMBER(p, s) is p << 8 | (s + 128), FLOAT(p) MODULE_FLOAT | p; a length n, with
# MODULE_OCTETS when counted in octets; a fractional precision p; an interval indicator << 8 | leading << 4 |
# fractional precision
MODULE_FLOAT = 0x100000
MODULE_OCTETS = 0x100000
# what a value of no modifier is described as: the widest of its type
_MODULE_WIDEST = {im.CHARACTER: 2000, im.VARCHAR: 4000, im.BINARY: 2000, im.VARBINARY: 4000}
_SECONDS_INDICATORS = tuple(i for q, i in im.INTERVAL_INDICATORS.items() if q.endswith('SECOND'))


def moduleType(aName, *aModifiers):
    """The text of the module's type aName (a MODULE_TYPES key) with its modifiers (numbers, or words such as
    a qualifier, OCTETS or FLOAT, written as string literals)."""
    if aName not in MODULE_TYPES:
        raise KeyError(aName)
    sText = '%s."%s"' % (MODULE_SCHEMA, aName)
    if aModifiers:
        sText += '(%s)' % ', '.join(str(m) if isinstance(m, int) else "'%s'" % m for m in aModifiers)
    return sText


def moduleColumn(aName, aTypmod):
    """(image type, precision, scale, unit, indicator) of a value of the module's type aName and modifier
    aTypmod (-1: none, the widest the type has)."""
    sType = MODULE_TYPES[aName]
    sMod = aTypmod if aTypmod is not None and aTypmod >= 0 else None
    if sType == im.NUMBER:
        if sMod is None:
            return im.NUMBER, 38, NOT_APPLICABLE, 0, 0
        if sMod & MODULE_FLOAT:
            return im.FLOAT, sMod & 0xFFFF, NOT_APPLICABLE, 0, 0
        return im.NUMBER, sMod >> 8, (sMod & 0xFF) - 128, 0, 0
    if sType in _MODULE_WIDEST:
        if sMod is None:
            return sType, _MODULE_WIDEST[sType], NOT_APPLICABLE, 0 if sType in (im.BINARY, im.VARBINARY) else 1, 0
        if sType in (im.BINARY, im.VARBINARY):
            return sType, sMod, NOT_APPLICABLE, 0, 0
        return sType, sMod & ~MODULE_OCTETS, NOT_APPLICABLE, 2 if sMod & MODULE_OCTETS else 1, 0
    if sType in (im.TIME, im.TIMESTAMP, im.TIME_TZ, im.TIMESTAMP_TZ):
        return sType, sMod if sMod is not None and sMod <= 6 else 6, NOT_APPLICABLE, 0, 0
    if sType in (im.INTERVAL_YM, im.INTERVAL_DS):
        if sMod is None:
            sMod = (im.INTERVAL_INDICATORS['YEAR TO MONTH'] << 8 | _WIDEST_LEADING << 4) if sType == im.INTERVAL_YM \
                else (im.INTERVAL_INDICATORS['DAY TO SECOND'] << 8 | _WIDEST_LEADING << 4 | 6)
        sIndicator = sMod >> 8
        sScale = sMod & 0xF if sIndicator in _SECONDS_INDICATORS else NOT_APPLICABLE
        return sType, (sMod >> 4) & 0xF, sScale, 0, sIndicator
    return sType, NOT_APPLICABLE, NOT_APPLICABLE, 0, 0


def moduleTypeName(aText):
    """The MODULE_TYPES key of a type's text as PostgreSQL names it (format_type, or a message's
    'vel_rules."NUMBER"'), or None for a type of no module's."""
    sName = aText.strip()
    sName = re.sub(r'\(.*\)$', '', sName).strip()
    if sName.startswith(MODULE_SCHEMA + '.'):
        sName = sName[len(MODULE_SCHEMA) + 1:]
    sName = sName.strip('"')
    return sName if sName in MODULE_TYPES else None


def characterOf(aText):
    """(varying, length, octets) of the text of a module's CHARACTER or CHARACTER VARYING of a length (as
    format_type, its schema on the path or not, or moduleType writes it), or None for another type or one of no
    length."""
    sMatch = _CHARACTER_TEXT.fullmatch(aText.strip())
    if sMatch is None:
        return None
    return sMatch.group(1) == 'CHARACTER VARYING', int(sMatch.group(2)), sMatch.group(3) is not None


def characterType(aVarying, aLength, aOctets):
    """The module's CHARACTER or CHARACTER VARYING (aVarying) of aLength, counted in octets where aOctets."""
    return moduleType('CHARACTER VARYING' if aVarying else 'CHARACTER', *((aLength, 'OCTETS') if aOctets else
                                                                        (aLength,)))


_CHARACTER_TEXT = re.compile(r'(?:%s\.)?"(CHARACTER|CHARACTER VARYING)"\((\d+)(\s*,\s*\'?OCTETS\'?)?\)' % MODULE_SCHEMA)


def systemYear(aText):
    """A datetime's text whose year is the peer's (astronomical: a year 0, 1 BC) with the system's year (no
    year 0: -1 is 1 BC)."""
    sMatch = re.match(r'(-?\d+)(?=-)', aText)
    sYear = int(sMatch.group(1))
    if sYear > 0:
        return aText
    return '-%04d%s' % (1 - sYear, aText[sMatch.end():])


def peerYear(aText):
    """The reverse of systemYear: the system's year as the peer's."""
    if not aText.startswith('-'):
        return aText
    sMatch = re.match(r'-(\d+)(?=-)', aText)
    sYear = 1 - int(sMatch.group(1))
    return ('%04d' if sYear == 0 else '-%04d') % abs(sYear) + aText[sMatch.end():]


def timestampText(aText, aDate=False):
    """A TIMESTAMP's (aDate: DATE's) value in the peer's text ('2024-01-01 10:00:00.5') as the module's type
    reads it, the system's default model: the system's year, every fractional digit (a DATE none)."""
    sMicros, _ = im.parseTimestamp(aText)
    sDay, sOfDay = divmod(sMicros, im.USEC_PER_DAY)
    if aDate:
        return systemYear('%s %s' % (im.formatTimestamp(sDay * im.USEC_PER_DAY, True),
                                     im.formatTimeOfDay(sOfDay - sOfDay % im.USEC_PER_SEC)))
    return systemYear('%s %s' % (im.formatTimestamp(sDay * im.USEC_PER_DAY, True), im.formatTimeOfDay(sOfDay, True)))


def zonedText(aText, aTime=False):
    """A TIMESTAMP (aTime: TIME) WITH TIME ZONE's value in the peer's text ('2024-01-01 10:00:00.5+09:00') as the
    module's type reads it, the system's default model: every fractional digit, a blank before the offset."""
    if aTime:
        sMicros, sOffset = im.parseTime(aText, True)
        return '%s %s' % (im.formatTimeOfDay(sMicros, True), im.formatZone(sOffset))
    sMicros, sOffset = im.parseTimestamp(aText, True)
    sDay, sOfDay = divmod(sMicros, im.USEC_PER_DAY)
    return systemYear('%s %s %s' % (im.formatTimestamp(sDay * im.USEC_PER_DAY, True),
                                    im.formatTimeOfDay(sOfDay, True), im.formatZone(sOffset)))


# the system's types PostgreSQL keeps as they are, both ways: (name, image type, PostgreSQL's type, its oid)
_SIMPLE = (
    ('NATIVE_SMALLINT', im.NATIVE_SMALLINT, 'int2', OID_INT2), ('NATIVE_INTEGER', im.NATIVE_INTEGER, 'int4', OID_INT4),
    ('NATIVE_BIGINT', im.NATIVE_BIGINT, 'int8', OID_INT8), ('NATIVE_REAL', im.NATIVE_REAL, 'float4', OID_FLOAT4),
    ('NATIVE_DOUBLE', im.NATIVE_DOUBLE, 'float8', OID_FLOAT8), ('BOOLEAN', im.BOOLEAN, 'boolean', OID_BOOL),
)

_WIDEST_LEADING = 6
# PostgreSQL's interval typmod: the fields' bits (upper 16 bits) and the precision (lower 16, 0xFFFF none)
_FIELD_BITS = {'MONTH': 1 << 1, 'YEAR': 1 << 2, 'DAY': 1 << 3, 'HOUR': 1 << 10, 'MINUTE': 1 << 11,
               'SECOND': 1 << 12}


def _intervalKey(aFirst, aLast):
    """The qualifier of the system's interval from its fields (images.INTERVAL_INDICATORS' key); a
    KeyError for one the system has not."""
    sKey = aFirst if aFirst == aLast else '%s TO %s' % (aFirst, aLast)
    if sKey not in im.INTERVAL_INDICATORS:
        raise KeyError(sKey)
    return sKey


class TypeError_(ValueError):
    """A declaration the store cannot keep (outside the catalogue's ranges)."""


def _length(aType, aDefault, aMax):
    sLength = aType.mArgs[0] if aType.mArgs else aDefault
    if not 1 <= sLength <= aMax:
        raise TypeError_('length %d out of range for %s' % (sLength, aType.mName))
    return sLength


def pgType(aType):
    """The PostgreSQL type text that keeps values of a declared type (sqltext.DeclaredType): the store makes
    nothing for a new length, precision or qualifier."""
    sName = aType.mName
    if aType.mInterval is not None:
        return intervalType(*aType.mInterval)
    if sName in ('NUMBER', 'DECIMAL'):
        if not aType.mArgs:
            return 'numeric'
        sScale = aType.mArgs[1] if len(aType.mArgs) > 1 else 0
        if not 1 <= aType.mArgs[0] <= 38:
            raise TypeError_('precision %d out of range' % aType.mArgs[0])
        return 'numeric(%d,%d)' % (aType.mArgs[0], sScale)
    if sName == 'FLOAT':
        sBinary = aType.mArgs[0] if aType.mArgs else 126
        if not 1 <= sBinary <= 126:
            raise TypeError_('precision %d out of range' % sBinary)
        # every count of digits has its domain from the install on (fixedDomains): a new FLOAT(p) makes none
        return FLOAT_DOMAIN % decimalDigits(sBinary)
    sSimple = dict([(n, t) for n, _, t, _ in _SIMPLE] + [('LONG VARCHAR', moduleType('CHARACTER LONG VARYING')),
                                                           ('CLOB', 'text'),
                                                           ('LONG VARBINARY', moduleType('BINARY LONG VARYING')),
                                                           ('BLOB', moduleType('BINARY LONG VARYING'))])
    if sName in sSimple:
        return sSimple[sName]
    if sName in ('CHAR', 'VARCHAR'):
        # the module's types: the length a modifier, a CHAR blank-padded to it, a longer value refused (not cut)
        # and the comparison the library's
        sLength = _length(aType, 1 if sName == 'CHAR' else 4000, 2000 if sName == 'CHAR' else 4000)
        return moduleType('CHARACTER' if sName == 'CHAR' else 'CHARACTER VARYING',
                          *((sLength, 'OCTETS') if aType.mUnit == 'OCTETS' else (sLength,)))
    if sName in ('BINARY', 'VARBINARY'):
        # the module's types: the length a modifier, zero-padding and comparison the library's
        sLength = _length(aType, 1 if sName == 'BINARY' else 4000, 2000 if sName == 'BINARY' else 4000)
        return moduleType('BINARY' if sName == 'BINARY' else 'BINARY VARYING', sLength)
    if sName == 'DATE':
        return moduleType('DATE')
    if sName in ('TIME', 'TIMESTAMP'):
        sPrecision = aType.mArgs[0] if aType.mArgs else 6
        if not 0 <= sPrecision <= 6:
            raise TypeError_('fractional second precision %d out of range' % sPrecision)
        if aType.mZone:
            # kept with the offset it was written with, compared by the instant: the module's type
            return moduleType('%s WITH TIME ZONE' % sName, sPrecision)
        return moduleType('%s WITHOUT TIME ZONE' % sName, sPrecision)
    raise TypeError_('type %s is not kept by the store' % sName)


def intervalType(aFirst, aLast, aLead=None, aFrac=None):
    """The module's interval type of a qualifier (its fields, leading precision and fractional digits, None
    for the system's defaults): the qualifier, the leading precision and, where it ends in SECOND, the
    fractional digits as its modifiers."""
    sQualifier = _intervalKey(aFirst, aLast)
    sLead = 2 if aLead is None else aLead
    if im.INTERVAL_INDICATORS[sQualifier] in im.YEAR_MONTH_INDICATORS:
        return moduleType('INTERVAL YEAR TO MONTH', sQualifier, sLead)
    if aLast == 'SECOND':
        return moduleType('INTERVAL DAY TO SECOND', sQualifier, sLead, 6 if aFrac is None else aFrac)
    return moduleType('INTERVAL DAY TO SECOND', sQualifier, sLead)


def intervalTypmod(aFirst, aLast, aLead, aFrac):
    """The module's modifier of the interval of a qualifier (its fields), leading and fractional precisions
    (intervalType's modifiers as the number PostgreSQL keeps)."""
    sIndicator = im.INTERVAL_INDICATORS[_intervalKey(aFirst, aLast)]
    return sIndicator << 8 | aLead << 4 | (0 if sIndicator in im.YEAR_MONTH_INDICATORS else aFrac)


def decimalDigits(aBinary):
    """The decimal digits a FLOAT of binary precision aBinary (1..126) keeps."""
    return next(d for d, b in enumerate(_DECIMAL_TO_BINARY) if b >= aBinary)


def floatTypmod(aDigits):
    """The module's modifier of a FLOAT whose binary precision keeps aDigits decimal digits (1..38): the
    precision of its domain (FLOAT_DOMAIN), the fewest bits reaching them."""
    return MODULE_FLOAT | _DECIMAL_TO_BINARY[aDigits]


def floatDomainDigits(aName):
    """The decimal digits of a FLOAT's domain (FLOAT_DOMAIN) of that name, or None for another name."""
    sMatch = re.fullmatch(FLOAT_DOMAIN.replace('%d', r'([1-9][0-9]?)'), aName)
    return int(sMatch.group(1)) if sMatch and int(sMatch.group(1)) <= 38 else None


def fixedDomains():
    """The domains every store has: (name, base type, check or None); a FLOAT's, one for each count of decimal
    digits a binary precision keeps, among them."""
    return [(DATE_DOMAIN, 'timestamp(0)', None), (LITERAL_DOMAIN, 'text', None),
            (INTEGER_LITERAL_DOMAIN, 'int8', None), (NUMBER_TEXT_DOMAIN, 'text', None),
            (COMPARED_TEXT_DOMAIN, 'text', None)] + \
        [(FLOAT_DOMAIN % d, 'numeric', None) for d in sorted({decimalDigits(b) for b in range(1, 127)})]


def createDomains(aCursor, aDomains):
    """Makes the domains aDomains ((name, base type, check or None) each) in the current schema, those not there:
    one question for all of them."""
    aCursor.execute('SELECT typname FROM pg_type WHERE typnamespace = current_schema()::regnamespace '
                    'AND typname = ANY($1::text[])', [[n for n, _, _ in aDomains]])
    sThere = {r[0] for r in aCursor.fetchall()}
    for sName, sBase, sCheck in aDomains:
        if sName not in sThere:
            aCursor.execute('CREATE DOMAIN %s AS %s%s' % (sName, sBase, ' CHECK (%s)' % sCheck if sCheck else ''))


def _intervalColumn(aName, aTypmod, aValues):
    """An interval result column: its fields from the modifier, else from the values (a value with months
    is a year-month one)."""
    if aTypmod >= 0 and (aTypmod >> 16) & 0x7FFF:
        sBits = (aTypmod >> 16) & 0x7FFF
        sFields = [f for f in ('YEAR', 'MONTH', 'DAY', 'HOUR', 'MINUTE', 'SECOND') if sBits & _FIELD_BITS[f]]
        sPrecision = aTypmod & 0xFFFF
        sFirst, sLast = sFields[0], sFields[-1]
    else:
        sYearMonth = any(v is not None and isYearMonthText(v) for v in aValues)
        sFirst, sLast = ('YEAR', 'MONTH') if sYearMonth else ('DAY', 'SECOND')
        sPrecision = 0xFFFF
    sIndicator = im.INTERVAL_INDICATORS[_intervalKey(sFirst, sLast)]
    sWire = im.INTERVAL_YM if sIndicator in im.YEAR_MONTH_INDICATORS else im.INTERVAL_DS
    sScale = NOT_APPLICABLE
    if sLast == 'SECOND':
        sScale = 6 if sPrecision == 0xFFFF else sPrecision
    # PostgreSQL keeps no leading precision: the widest the system has, which any value of it fits
    return sWire, _WIDEST_LEADING, sScale, sIndicator


def isYearMonthText(aText):
    """Whether an interval's text (as the store reads it back) is a year-month one."""
    return '-' in aText.lstrip('+-') and ':' not in aText


def resultColumn(aName, aOid, aTypmod, aDomain, aValues):
    """(image type, precision, scale, unit, indicator) of a result column: PostgreSQL's type oid and
    modifier, aDomain the store's domain the column is of (or None), aValues the column's values as the
    store gives them (for an interval without fields)."""
    if aDomain == DATE_DOMAIN:
        return im.DATE, NOT_APPLICABLE, NOT_APPLICABLE, 0, 0
    if aOid == OID_NUMERIC:
        if aTypmod >= 4:
            # the scale is 11 bits, signed (PostgreSQL keeps scales below zero)
            sScale = (aTypmod - 4) & 0x7FF
            return im.NUMBER, ((aTypmod - 4) >> 16) & 0xFFFF, (sScale ^ 0x400) - 0x400, 0, 0
        return im.NUMBER, 38, NOT_APPLICABLE, 0, 0
    sSimple = {o: i for _, i, _, o in _SIMPLE}
    if aOid in sSimple:
        return sSimple[aOid], NOT_APPLICABLE, NOT_APPLICABLE, 0, 0
    if aOid in (OID_BPCHAR, OID_VARCHAR) and aTypmod >= 4:
        return im.CHARACTER if aOid == OID_BPCHAR else im.VARCHAR, aTypmod - 4, NOT_APPLICABLE, 1, 0
    if aOid == OID_BPCHAR:
        return im.VARCHAR, 4000, NOT_APPLICABLE, 1, 0
    # a varchar of no length (a LONG VARCHAR's expression, which PostgreSQL describes by its base type) as text
    if aOid in (OID_TEXT, OID_UNKNOWN, OID_VARCHAR):
        sLongest = max([len(v) for v in aValues if isinstance(v, str)] + [1])
        if sLongest > 4000:
            return im.LONGVARCHAR, NOT_APPLICABLE, NOT_APPLICABLE, 0, 0
        return im.VARCHAR, 4000, NOT_APPLICABLE, 1, 0
    if aOid == OID_BYTEA:
        sLongest = max([len(v) for v in aValues if isinstance(v, bytes)] + [1])
        if sLongest > 4000:
            return im.LONGVARBINARY, NOT_APPLICABLE, NOT_APPLICABLE, 0, 0
        return im.VARBINARY, 4000, NOT_APPLICABLE, 0, 0
    if aOid in (OID_TIME, OID_TIMETZ, OID_TIMESTAMP, OID_TIMESTAMPTZ):
        sType = {OID_TIME: im.TIME, OID_TIMETZ: im.TIME_TZ, OID_TIMESTAMP: im.TIMESTAMP,
                 OID_TIMESTAMPTZ: im.TIMESTAMP_TZ}[aOid]
        return sType, aTypmod if 0 <= aTypmod <= 6 else 6, NOT_APPLICABLE, 0, 0
    if aOid == OID_DATE:
        return im.DATE, NOT_APPLICABLE, NOT_APPLICABLE, 0, 0
    if aOid == OID_INTERVAL:
        sWire, sLead, sScale, sIndicator = _intervalColumn(aName, aTypmod, aValues)
        return sWire, sLead, sScale, 0, sIndicator
    return None
