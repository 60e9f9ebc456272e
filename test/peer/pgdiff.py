#!/usr/bin/env python3
"""The demo's server held to PostgreSQL: a seeded generator makes a random schema and random statements,
runs each through the product's driver on the test peer (its store in PostgreSQL on a cluster of its own,
as ./velsql-demo starts it) and through psqlODBC on a private PostgreSQL, and compares
every outcome (refused or not, the row count), every result (its rows and the kind of each column's values)
and every table after every step. Where this system's rules differ from PostgreSQL's the test holds the
difference in ALLOWED (the system's rule that decides it, or "silent" where its rules say nothing of it); nothing else may
differ. What the system refuses and PostgreSQL would run (a datetime text such as 'now', a table's name
quoted in small letters) goes to the peer alone, which must refuse it.

    pgdiff.py --driver vidiradivirovid.so [--seeds N] [--steps N] [--first-seed N] [--no-names]
              [--verbose]

A few seeds by default; VEL_FULL_SWEEPS=1 runs many. At the end: statements by shape, the pairs of types
compared, and the differences by cause. Exit code 77 when pyodbc, psycopg, psqlODBC or PostgreSQL's
programs are missing."""
import argparse
import datetime
import decimal
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import traceback

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))            # test/pgserver.py
sys.path.insert(0, HERE)                             # pgcluster.py
# the driver's own test under unixODBC: how a plain Python loads the sanitized driver and finds pyodbc
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), 'layer', 'TavoroLibrary', 'ODBC', 'dev',
                                'test', 'manager'))
from manager_test import findPyodbcPython, sanitizerPreload  # noqa: E402
PSQL_DRIVER = '/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so'
USER, PASSWORD = 'SURVEYOR', 'quillpen7'

# Names of both cases, quoted and unquoted, and names beyond ASCII: one switch (--no-names turns it off).
NAMES = True
VERBOSE = False

# Where this system's rules and PostgreSQL's differ, and how the comparison takes each difference: each names
# the system's rule that decides it, or says "silent" where the system's rules say nothing of it.
ALLOWED = [
    ('unquoted names fold to capitals (the system\'s rule: the dictionary\'s names)',
     'the dictionary keeps an unquoted name in capitals, PostgreSQL in small letters: a result column '
     'named by an unquoted name is compared without regard to case'),
    ('a DOUBLE or REAL meets a NUMBER as the operator library compares them, an integer as a float of its '
     'precision (the system\'s rule: the operator library\'s comparisons)',
     'the native value reduced to 15 (REAL: 6) significant digits, then compared exactly: PostgreSQL is '
     'given the DOUBLE or REAL operand reduced as the operator library reduces it (REDUCED); an integer meeting a REAL is '
     'given as a REAL; and after every step each pair of number columns is held to the data-type layer itself'),
    ('a NUMBER of no precision and scale is described as SQL_FLOAT (the system\'s rule: the driver\'s '
     'description of a column)',
     "aggregates, arithmetic and MIN or MAX of a number are NUMBER values without a scale, which the "
     "driver describes as SQL_FLOAT and pyodbc reads as a float: compared with PostgreSQL's exact value "
     "read as a float"),
    ('a constant too wide for its column, assigned to no row (silent)',
     'PostgreSQL refuses it when it plans the UPDATE, the demo\'s store only when it writes a row, as the server '
     'converts each value it writes: an UPDATE that PostgreSQL refuses with 22003 or 22001 and the store '
     'runs on no row counts as refused on both sides; the same constant cascaded to a narrower foreign key '
     'that no child row holds, which the generator keeps away from'),
    ('a REAL read through psqlODBC (silent: the other side\'s driver)',
     'psqlODBC hands a REAL as its shortest text read as a double, the driver as the single-precision '
     'value widened: compared at single precision'),
    ('a fractional second exactly half a unit past TIME(p) or TIMESTAMP(p) (the system\'s rule: the datetime '
     'rounding, half up)',
     'PostgreSQL rounds a timestamp before 2000 toward the earlier instant, the system (and the store in '
     'PostgreSQL, which rounds first) half up: the generator writes no such value'),
    ('a key checked at each row of an UPDATE (silent; PostgreSQL\'s own rule)',
     'PostgreSQL refuses an UPDATE whose new key meets a key another row of it still holds until it is '
     'changed too, as the store in PostgreSQL does: '
     'the generator gives a key column no arithmetic of itself'),
    ('counts and sums of integers are NUMBER values (silent; the store\'s choice)',
     "PostgreSQL's are bigint: an integer and an exact NUMBER are one kind of value, compared as numbers"),
    ('SUM and AVG of a DOUBLE add in an order of each side\'s own (silent)',
     'the two sides add the values of a group in different orders, which may round differently: each is '
     'held to the bound of its rounding, (n - 1) units of the last place of n times the largest magnitude '
     '(the query gives COUNT, MIN and MAX beside it); a REAL is not summed, PostgreSQL adds REALs in single '
     'precision'),
    ('a parameter in a view\'s definition (silent)',
     'PostgreSQL cannot type it and refuses the view (42P18), the store refuses it as the server does, with '
     'a message of its own: the generator gives a view\'s condition no parameter'),
    ('a number literal with an exponent (silent on its type)',
     'the store in PostgreSQL reads it as a DOUBLE, as the standard\'s approximate literal, PostgreSQL as '
     'NUMERIC: PostgreSQL is given it cast to what the store reads'),
    ('an interval type\'s leading precision (the system\'s rule: the interval\'s leading-field limit)',
     'the system refuses a leading field of more digits than the type keeps (22015), PostgreSQL keeps it: '
     'the generator writes leading fields within the precision and gives PostgreSQL the type without it'),
    ('a MINUTE TO SECOND interval of an hour or more (the system\'s rule: the interval literal\'s reading)',
     "PostgreSQL refuses the text 'M:SS' whose minutes reach 60, the system takes any leading field its "
     'precision keeps: the generator writes such literals below an hour'),
    ('a leading minus sign of an interval applies to every field (the system\'s rule: the interval literal\'s '
     'reading)',
     "PostgreSQL applies it to the first field only unless its intervalstyle is sql_standard: its session is "
     'set so'),
    ('an interval read through psqlODBC (silent: the other side\'s driver)',
     'psqlODBC hands an interval as text, the driver as the interval: both compared as a count of months or '
     'of microseconds, a day 24 hours, as both sides compare intervals'),
    ('a text parameter meets an interval by the interval\'s qualifier (the system\'s rule: the interval '
     'literal\'s reading)',
     "PostgreSQL reads a parameter's text as an interval of no qualifier, where a lone number is seconds, "
     "the system by the column's qualifier, refusing a field the qualifier has not (22015): the generator "
     "gives an interval parameter only in the forms both read alike ('D H:M:S', 'H:M:S', 'D H:M', 'H:M', "
     "'Y-M'), and only of the column's own qualifier"),
]


def fresh(aRandom, aOdds):
    """A draw that takes a shape with the odds given."""
    return aRandom.random() < aOdds


def allowed(aWhat):
    """Whether an allowed difference starts so."""
    return any(a[0].startswith(aWhat) for a in ALLOWED)


# ----------------------------------------------------------------- values

def kindOf(aValue):
    """The kind of a fetched value: what a column's type must agree on."""
    if aValue is None:
        return None
    if isinstance(aValue, bool):
        return 'boolean'
    if isinstance(aValue, (int, decimal.Decimal)):
        return 'exact'
    if isinstance(aValue, float):
        return 'float'
    if isinstance(aValue, str):
        return 'text'
    if isinstance(aValue, datetime.datetime):
        return 'timestamp'
    if isinstance(aValue, datetime.date):
        return 'date'
    if isinstance(aValue, datetime.time):
        return 'time'
    if isinstance(aValue, datetime.timedelta):
        return 'day-second'
    if isinstance(aValue, YearMonth):
        return 'year-month'
    return type(aValue).__name__


def canonical(aValue):
    if isinstance(aValue, bool):
        return aValue
    if isinstance(aValue, (int, decimal.Decimal)):
        sValue = decimal.Decimal(aValue)
        return ('n', sValue.normalize(decimal.Context(prec=80)) if sValue else decimal.Decimal(0))
    if isinstance(aValue, float):
        return ('f', repr(aValue))
    return aValue


class YearMonth:
    """A YEAR TO MONTH interval as the two sides compare it: its count of months."""

    def __init__(self, aMonths):
        self.mMonths = aMonths

    def __eq__(self, aOther):
        return isinstance(aOther, YearMonth) and self.mMonths == aOther.mMonths

    def __lt__(self, aOther):
        return self.mMonths < aOther.mMonths

    def __hash__(self):
        return hash(self.mMonths)

    def __repr__(self):
        return 'YearMonth(%d)' % self.mMonths


_DAY_SECOND_RE = re.compile(r'([+-])?(?:(\d+) )?(\d+):(\d+):(\d+)(?:\.(\d*))?')
_YEAR_MONTH_RE = re.compile(r'([+-])?(\d+)-(\d+)')


def intervalFromText(aText, aKind):
    """An interval's text on either side ('[-]D H:MM:SS[.f]', '[-]Y-M') as the value it compares as, or
    None when the text is no interval of the kind."""
    if aText.strip() == '0':                       # PostgreSQL's zero interval
        return datetime.timedelta(0) if aKind == 'day-second' else YearMonth(0)
    if aKind == 'day-second':
        sMatch = _DAY_SECOND_RE.fullmatch(aText.strip())
        if sMatch is None:
            return None
        sSign, sDays, sHours, sMinutes, sSeconds, sFraction = sMatch.groups()
        sValue = datetime.timedelta(days=int(sDays or 0), hours=int(sHours), minutes=int(sMinutes),
                                    seconds=int(sSeconds), microseconds=int((sFraction or '').ljust(6, '0')[:6]))
        return -sValue if sSign == '-' else sValue
    sMatch = _YEAR_MONTH_RE.fullmatch(aText.strip())
    if sMatch is None:
        return None
    sMonths = int(sMatch.group(2)) * 12 + int(sMatch.group(3))
    return YearMonth(-sMonths if sMatch.group(1) == '-' else sMonths)


def ourInterval(aKind):
    """The driver's interval as pyodbc hands it to a converter: the value's image (DAY TO SECOND the
    microseconds and the days, YEAR TO MONTH the months, each then its indicator)."""
    import struct

    def convert(aBytes):
        if aBytes is None:
            return None
        if aKind == 'day-second' and len(aBytes) == 16:
            sMicros, sDays, _ = struct.unpack('=qii', aBytes)
            return datetime.timedelta(days=sDays, microseconds=sMicros)
        if aKind == 'year-month' and len(aBytes) == 8:
            return YearMonth(struct.unpack('=ii', aBytes)[0])
        return ('unread interval', aBytes)
    return convert


def _single(aValue):
    import struct
    return struct.unpack('f', struct.pack('f', aValue))[0] if abs(aValue) < 3.4e38 else aValue


def valueKey(aValue):
    """A value's place in an order the two sides agree on, whatever form each reads it in: numbers by
    their value at single precision (a REAL through psqlODBC, a NUMBER read as a float), NULL lowest."""
    if aValue is None:
        return (0, 0)
    if isinstance(aValue, bool):
        return (4, aValue)
    if isinstance(aValue, (int, float, decimal.Decimal)):
        return (1, _single(float(aValue)))
    if isinstance(aValue, str):
        return (2, aValue)
    return (3, repr(aValue))


def rowKey(aRow):
    return tuple(valueKey(v) for v in aRow)


# ----------------------------------------------------------------- names

ASCII_WORDS = ['ledger', 'crate', 'tally', 'barge', 'quay', 'sluice', 'wick', 'anvil', 'kiln', 'lintel']
OTHER_WORDS = ['가마', 'Kühl', 'ñandú', 'Σκάφος', 'дёготь', '標本']
# the names the store's writer makes of its own (a value taken once and its column, the rows of INSERT ... SELECT
# and their columns, a table's copy and alias, a helper relation, a savepoint) by their stems, and those it made
# before: a user's table or column under each of them is the user's alone
WRITER_COLUMNS = ['VEL_LEFT', 'VEL_VALUE', 'C1', 'C2']
WRITER_NAMES = WRITER_COLUMNS + ['VEL_IN', 'VEL_ONCE', 'VEL_ROWS', 'VEL_TEXTS', 'VEL_DESCRIBED', 'VEL_TYPED',
                                 'VEL_COPY', 'VEL_MEMBER', 'VEL_M', 'VEL_D', 'VEL_STATEMENT', 'VEL_DROP', 'W', 'R']


class Namer:
    """Names as one statement writes them and another one reads them: (text in SQL, name of a result column
    on this system, on PostgreSQL)."""

    def __init__(self, aRandom):
        self.mRandom = aRandom
        self.mUsed = set()

    def make(self, aStem):
        sFree = [n for n in WRITER_NAMES if n not in self.mUsed]
        if aStem == 'c' and any(n in sFree for n in WRITER_COLUMNS):
            # a column: those the writer names its columns by first
            sFree = [n for n in WRITER_COLUMNS if n in sFree]
        if NAMES and sFree and self.mRandom.random() < 0.2:
            sName = self.mRandom.choice(sFree)
            self.mUsed.add(sName)
            return Name(sName if self.mRandom.random() < 0.5 else sName.lower(), sName, sName.lower())
        while True:
            sWord = self.mRandom.choice(ASCII_WORDS) + str(self.mRandom.randint(1, 99))
            sForm = self.mRandom.random() if NAMES else 0
            if sForm < 0.55:
                sName = ('%s_%s' % (aStem, sWord)).upper() if self.mRandom.random() < 0.5 else '%s_%s' % (aStem, sWord)
                sText, sOurs, sTheirs = sName, sName.upper(), sName.lower()
            elif sForm < 0.8:
                sName = '%s %s' % (aStem.capitalize(), sWord)      # a quoted name of both cases and a blank
                sText, sOurs, sTheirs = '"%s"' % sName, sName, sName
            else:
                sName = '%s_%s' % (aStem, self.mRandom.choice(OTHER_WORDS))
                sName += str(self.mRandom.randint(1, 99))
                sText, sOurs, sTheirs = '"%s"' % sName, sName, sName
            if sOurs.upper() not in self.mUsed:
                self.mUsed.add(sOurs.upper())
                return Name(sText, sOurs, sTheirs)


class Name:
    def __init__(self, aText, aOurs, aTheirs):
        self.mText = aText
        self.mOurs = aOurs
        self.mTheirs = aTheirs

    def __str__(self):
        return self.mText


# ----------------------------------------------------------------- types

class Type:
    """A column type: its text on each side and a value generator."""

    def __init__(self, aKind, aOurs, aTheirs, aArgs=()):
        self.mKind = aKind           # number, double, real, integer, char, varchar, date, time, timestamp, boolean
        self.mOurs = aOurs
        self.mTheirs = aTheirs
        self.mArgs = aArgs
        self.mNumeric = False        # a VARCHAR whose values are texts of numbers
        self.mWritten = []           # literals written to a DOUBLE or REAL column, which operands meet again
        self.mNear = []              # values a CHECK of the column meets once the column rounds them

    def native(self):
        return self.mKind in ('double', 'real')


# interval qualifiers (first field, last field): day to second, then year to month
DAY_SECOND = [('DAY', 'DAY'), ('HOUR', 'HOUR'), ('MINUTE', 'MINUTE'), ('SECOND', 'SECOND'), ('DAY', 'HOUR'),
              ('DAY', 'MINUTE'), ('DAY', 'SECOND'), ('HOUR', 'MINUTE'), ('HOUR', 'SECOND'), ('MINUTE', 'SECOND')]
YEAR_MONTH = [('YEAR', 'YEAR'), ('MONTH', 'MONTH'), ('YEAR', 'MONTH')]
# the forms PostgreSQL reads alike without the qualifier (a text parameter): no lone number, no 'D H', no
# 'M:S', which it reads as hours and minutes
UNQUALIFIED = [('DAY', 'SECOND'), ('HOUR', 'SECOND'), ('DAY', 'MINUTE'), ('HOUR', 'MINUTE'),
               ('YEAR', 'MONTH')]


def intervalType(aFields, aLead, aFraction):
    """An interval type of the qualifier with the leading and fractional precisions: PostgreSQL has no
    leading precision (see ALLOWED)."""
    sFirst, sLast = aFields
    if sFirst == sLast:
        sOurs = 'INTERVAL SECOND(%d,%d)' % (aLead, aFraction) if sFirst == 'SECOND' else \
            'INTERVAL %s(%d)' % (sFirst, aLead)
        sTheirs = 'INTERVAL SECOND(%d)' % aFraction if sFirst == 'SECOND' else 'INTERVAL %s' % sFirst
    else:
        sFraction = '(%d)' % aFraction if sLast == 'SECOND' else ''
        sOurs = 'INTERVAL %s(%d) TO %s%s' % (sFirst, aLead, sLast, sFraction)
        sTheirs = 'INTERVAL %s TO %s%s' % (sFirst, sLast, sFraction)
    return Type('year-month' if sFirst in ('YEAR', 'MONTH') else 'day-second', sOurs, sTheirs,
                (sFirst, sLast, aLead, aFraction))


def randomInterval(aRandom, aKind=None):
    sKind = aKind or aRandom.choice(['day-second', 'day-second', 'year-month'])
    return intervalType(aRandom.choice(DAY_SECOND if sKind == 'day-second' else YEAR_MONTH), aRandom.randint(2, 6),
                        aRandom.randint(0, 6))


def randomType(aRandom):
    sKind = aRandom.choice(['number', 'number', 'number', 'double', 'real', 'integer', 'char', 'varchar',
                            'varchar', 'date', 'time', 'timestamp', 'boolean', 'bigint', 'interval', 'interval'])
    if sKind == 'interval':
        return randomInterval(aRandom)
    if sKind == 'number':
        sPrecision = aRandom.choice([1, 2, 5, 9, 10, 15, 16, 17, 18, 20, 28, 37, 38])
        sScale = aRandom.randint(0, min(sPrecision, 12))
        return Type('number', 'NUMBER(%d,%d)' % (sPrecision, sScale), 'NUMERIC(%d,%d)' % (sPrecision, sScale),
                    (sPrecision, sScale))
    if sKind == 'double':
        return Type('double', 'DOUBLE', 'DOUBLE PRECISION')
    if sKind == 'real':
        return Type('real', 'REAL', 'REAL')
    if sKind == 'integer':
        return Type('integer', 'INTEGER', 'INTEGER')
    if sKind == 'bigint':
        return Type('integer', 'BIGINT', 'BIGINT')
    if sKind == 'varchar' and fresh(aRandom, 0.3):
        # a VARCHAR of number texts, which meets numbers as a number
        sType = Type(sKind, 'VARCHAR(12)', 'VARCHAR(12)', (12,))
        sType.mNumeric = True
        return sType
    if sKind in ('char', 'varchar'):
        sLength = aRandom.choice([1, 3, 5, 8, 20])
        return Type(sKind, '%s(%d)' % (sKind.upper(), sLength), '%s(%d)' % (sKind.upper(), sLength), (sLength,))
    if sKind == 'date':
        return Type('date', 'DATE', 'DATE')
    if sKind == 'time':
        sPrecision = aRandom.randint(0, 6)
        return Type('time', 'TIME(%d)' % sPrecision, 'TIME(%d)' % sPrecision, (sPrecision,))
    if sKind == 'timestamp':
        sPrecision = aRandom.randint(0, 6)
        return Type('timestamp', 'TIMESTAMP(%d)' % sPrecision, 'TIMESTAMP(%d)' % sPrecision, (sPrecision,))
    return Type('boolean', 'BOOLEAN', 'BOOLEAN')


def randomDigits(aRandom, aCount):
    return ''.join(aRandom.choice('0123456789') for _ in range(aCount))


def _micros(aRandom, aType):
    """Microseconds whose digits past the column's precision are not exactly half a unit of it: there
    PostgreSQL rounds a time before 2000 toward the earlier instant (see ALLOWED)."""
    sUnit = 10 ** (6 - aType.mArgs[0]) if aType.mArgs else 1
    while True:
        sMicros = aRandom.randint(0, 999999)
        if sUnit == 1 or sMicros % sUnit != sUnit // 2:
            return sMicros


_LIMITS = {'MONTH': 12, 'HOUR': 24, 'MINUTE': 60, 'SECOND': 60}
_FIELDS = ('YEAR', 'MONTH', 'DAY', 'HOUR', 'MINUTE', 'SECOND')


def intervalText(aRandom, aType):
    """The quoted text of an interval of the type's qualifier whose leading field keeps to its precision
    (PostgreSQL has none to refuse a wider one, see ALLOWED); a sign applies to every field."""
    sFirst, sLast, sLead = aType.mArgs[:3]
    sText = randomDigits(aRandom, aRandom.randint(1, sLead)).lstrip('0') or '0'
    if (sFirst, sLast) == ('MINUTE', 'SECOND'):
        sText = str(int(sText) % 60)              # PostgreSQL reads M:SS only below an hour (see ALLOWED)
    sFields = _FIELDS[_FIELDS.index(sFirst) + 1:_FIELDS.index(sLast) + 1]
    for sField in sFields:
        sText += {'MONTH': '-', 'HOUR': ' '}.get(sField, ':') + '%02d' % aRandom.randrange(_LIMITS[sField])
    if sLast == 'SECOND' and aRandom.random() < 0.7:
        sText += '.' + randomDigits(aRandom, aRandom.randint(1, 6))
    return ('-' if aRandom.random() < 0.3 else '') + sText


def intervalLiteral(aRandom, aType):
    sFirst, sLast = aType.mArgs[:2]
    return "INTERVAL '%s' %s" % (intervalText(aRandom, aType), sFirst if sFirst == sLast else
                                 '%s TO %s' % (sFirst, sLast))


def literalFor(aRandom, aType, aFits=True):
    """An SQL literal of a value of the type (or, now and then, one that does not fit it)."""
    k = aType.mKind
    if aRandom.random() < 0.08:
        return 'NULL'
    if k in ('day-second', 'year-month'):
        return intervalLiteral(aRandom, aType)
    if k == 'number' and aType.mNear and aRandom.random() < 0.3:
        return aRandom.choice(aType.mNear)
    if k == 'number':
        sPrecision, sScale = aType.mArgs
        sWhole = aRandom.randint(0, max(0, sPrecision - sScale) if aFits else sPrecision - sScale + 2)
        sFraction = aRandom.randint(0, sScale + (2 if aRandom.random() < 0.3 else 0))
        sText = (randomDigits(aRandom, sWhole).lstrip('0') or '0') + ('.' + randomDigits(aRandom, sFraction)
                                                                    if sFraction else '')
        return aRandom.choice(['', '-']) + sText
    if k in ('double', 'real'):
        sChoice = aRandom.random()
        if sChoice < 0.4:
            sValue = aRandom.choice([0.1, 0.2, 0.30000000000000004, 0.3, 1e20, -2.5, 1 / 3, 2 / 3, 123.456])
            return repr(sValue)
        sDigits = aRandom.randint(1, 20)
        sText = randomDigits(aRandom, sDigits).lstrip('0') or '1'
        sPoint = aRandom.randint(0, len(sText))
        sText = aRandom.choice(['', '-']) + (sText[:sPoint] or '0') + '.' + (sText[sPoint:] or '0')
        aType.mWritten.append(sText)
        return sText
    if k == 'integer':
        return str(aRandom.randint(-1000, 1000))
    if k == 'varchar' and aType.mNumeric:
        return "'%s'" % numberText(aRandom)
    if k in ('char', 'varchar'):
        sLength = aType.mArgs[0] if aFits else aType.mArgs[0] + 2
        sText = ''.join(aRandom.choice('ab xyéQ"') for _ in range(aRandom.randint(1, sLength)))
        if aFits and fresh(aRandom, 0.1) and sLength >= 12:
            # a name quoted inside a string
            sText = aRandom.choice(['"%s"', '"%s" x', 'x "%s"']) % aRandom.choice(ASCII_WORDS)
        sText = sText.rstrip() or 'q'          # trailing blanks beyond the length: PostgreSQL cuts them
        if aFits and fresh(aRandom, 0.3):
            sText += ' ' * aRandom.randint(1, max(1, sLength - len(sText)))   # trailing blanks within it
            sText = sText[:max(sLength, len(sText.rstrip()))]
        return "'%s'" % sText
    if k == 'date':
        return "DATE '%04d-%02d-%02d'" % (aRandom.randint(1900, 2100), aRandom.randint(1, 12), aRandom.randint(1, 28))
    if k == 'time':
        return "TIME '%02d:%02d:%02d.%06d'" % (aRandom.randint(0, 23), aRandom.randint(0, 59), aRandom.randint(0, 59),
                                                _micros(aRandom, aType))
    if k == 'timestamp':
        return "TIMESTAMP '%04d-%02d-%02d %02d:%02d:%02d.%06d'" % (
            aRandom.randint(1900, 2100), aRandom.randint(1, 12), aRandom.randint(1, 28), aRandom.randint(0, 23),
            aRandom.randint(0, 59), aRandom.randint(0, 59), _micros(aRandom, aType))
    return aRandom.choice(['TRUE', 'FALSE'])


def numberText(aRandom):
    """The text of a number as a VARCHAR of number texts holds it: a sign, digits, a point."""
    sWhole = randomDigits(aRandom, aRandom.randint(0, 4)).lstrip('0')
    sFraction = randomDigits(aRandom, aRandom.randint(0, 3))
    sText = (sWhole or ('' if sFraction and aRandom.random() < 0.3 else '0')) + ('.' + sFraction if sFraction else '')
    return aRandom.choice(['', '', '-']) + sText


# datetime texts the system reads as no datetime, which PostgreSQL reads as its own special values
SPECIAL_DATETIMES = ['now', 'today', 'tomorrow', 'yesterday', 'infinity', '-infinity', 'epoch', 'allballs', 'NOW',
                     ' epoch ']


# ----------------------------------------------------------------- schema

class Column:
    def __init__(self, aName, aType, aKey=False):
        self.mName = aName
        self.mType = aType
        self.mKey = aKey


class Table:
    def __init__(self, aName, aColumns, aView=False):
        self.mName = aName
        self.mColumns = aColumns
        self.mView = aView
        self.mNarrowChild = None            # the type of a child's foreign key narrower than this key

    def key(self):
        return [c for c in self.mColumns if c.mKey][0]


class Sql:
    """One statement's text on each side, the shapes it holds (for the figures) and whether the system
    refuses it where PostgreSQL runs it (then only our side runs it)."""

    def __init__(self, aOurs, aTheirs=None, aParams=(), aOrdered=None, aShapes=(), aRefused=False):
        self.mOurs = aOurs
        self.mTheirs = aOurs if aTheirs is None else aTheirs
        self.mParams = list(aParams)
        self.mOrdered = aOrdered            # (position of the ORDER BY key in the row, descending) or None
        self.mBounded = {}                  # position of a DOUBLE SUM or AVG: (AVG?, positions of COUNT, MIN, MAX)
        self.mShapes = set(aShapes)
        self.mRefused = aRefused
        self.mApproximate = False           # a DOUBLE operand: a literal with an exponent on the store in PostgreSQL
        self.mRendered = {}                 # position of a value made text: (the layer's type, the room it has)

    def __add__(self, aOther):
        if isinstance(aOther, str):
            return Sql(self.mOurs + aOther, self.mTheirs + aOther, self.mParams, self.mOrdered, self.mShapes,
                       self.mRefused)
        return Sql(self.mOurs + aOther.mOurs, self.mTheirs + aOther.mTheirs, self.mParams + aOther.mParams,
                   self.mOrdered, self.mShapes | aOther.mShapes, self.mRefused or aOther.mRefused)

    def __radd__(self, aOther):
        return Sql(aOther + self.mOurs, aOther + self.mTheirs, self.mParams, self.mOrdered, self.mShapes,
                   self.mRefused)

    def shaped(self, *aShapes):
        self.mShapes.update(aShapes)
        return self


def join(aSep, aParts):
    sOut = Sql('')
    for i, sPart in enumerate(aParts):
        sOut = sOut + (aSep if i else '') + (sPart if isinstance(sPart, Sql) else Sql(sPart))
    return sOut


def numberLiteral(aText):
    """A number literal as the store reads it: one with an exponent is a DOUBLE on the store in PostgreSQL
    (the standard's approximate literal); PostgreSQL reads it as NUMERIC, so it is given the DOUBLE as a
    cast."""
    if 'e' not in aText.lower():
        return Sql(aText)
    sSql = Sql(aText, 'CAST(%s AS DOUBLE PRECISION)' % aText)
    sSql.mApproximate = True
    return sSql


def approximate(aSql):
    return aSql.mApproximate or any(isinstance(p, float) for p in aSql.mParams)


def asNumeric(aSql, aKind='number'):
    """The operand as a NUMERIC for PostgreSQL: a DOUBLE or REAL reduced to 15 or 6 significant digits as the
    operator library reduces it (REDUCED), any other cast."""
    if aKind in ('double', 'real'):
        sText = 'vel_reduced(CAST(%s AS DOUBLE PRECISION), %d)' % (aSql.mTheirs, 15 if aKind == 'double' else 6)
    else:
        sText = 'CAST(%s AS NUMERIC)' % aSql.mTheirs
    return Sql(aSql.mOurs, sText, aSql.mParams, aShapes=aSql.mShapes, aRefused=aSql.mRefused)


# The operator library's reduction of a DOUBLE (p 15) or REAL (p 6) met with a NUMBER: k = floor(log10 |x|) (for a
# REAL in single precision), the product t = |x| * 10^(p - k) in double precision truncated, then rounded half
# away from zero to p digits. The library's range test decides first where k is not the decade the digits fall in:
# x lies below every NUMBER from the power of 100 it rounds up to, and above every NUMBER below the power of 100
# a k one too big (log10 rounded up) stands for: the value is then just below that power. PostgreSQL's own cast to
# NUMERIC rounds the exact value instead (621949429510.9395 is 621949429510.940 to the library).
REDUCED = """CREATE OR REPLACE FUNCTION public.vel_reduced(x float8, p int) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    a float8 := abs(x);
    k int;
    t int8;
    v numeric;
BEGIN
    IF a = 0 OR a = 'Infinity'::float8 OR x = 'NaN'::float8 THEN
        RETURN x::numeric;
    END IF;
    k := CASE WHEN p = 6 THEN floor(log(a)::float4) ELSE floor(log(a)) END;
    IF k < -140 OR k > 140 THEN
        RETURN x::numeric;    -- beyond every NUMBER's exponent: only its order counts
    END IF;
    -- the power read from its text, correctly rounded as the library's table of powers is (pow() may differ)
    t := trunc(a * ('1e' || (p - k))::float8);
    -- powers of ten written as text: PostgreSQL's numeric power of a negative exponent keeps 16 digits
    v := (div(t + 5, 10) || 'e' || (k + 1 - p))::numeric;
    IF v >= ('1e' || (k + 1))::numeric AND k % 2 <> 0 THEN
        v := ('1e' || (k + 1))::numeric - ('1e' || (k - 60))::numeric;
    ELSIF t < ('1e' || p)::numeric AND k % 2 = 0 THEN
        v := greatest(v, ('1e' || k)::numeric - ('1e' || (k - 60))::numeric);
    END IF;
    RETURN sign(x)::numeric * v;
END $$"""


def asReal(aSql):
    return Sql(aSql.mOurs, 'CAST(%s AS REAL)' % aSql.mTheirs, aSql.mParams, aShapes=aSql.mShapes,
               aRefused=aSql.mRefused)


def pairOperands(aLeft, aLeftType, aRight, aRightType):
    """The two operands as PostgreSQL is to compare them by the system's rule for the pair of types, or None
    where the generator does not compare the pair: a DOUBLE or REAL meeting a NUMBER (or a number's text) at
    15 or 6 digits, which PostgreSQL's cast to NUMERIC keeps; a NUMBER meeting a VARCHAR of number texts as
    numbers; an integer meeting a REAL as a REAL; a CHAR meeting a VARCHAR without padding, the CHAR's blanks
    kept by rpad."""
    l, r = aLeftType.mKind, aRightType.mKind
    sNumbers = ('number', 'integer', 'double', 'real')
    if l in sNumbers and r in sNumbers:
        if 'number' in (l, r) and (l in ('double', 'real') or r in ('double', 'real')):
            return (asNumeric(aLeft, l) if l in ('double', 'real') else aLeft,
                    asNumeric(aRight, r) if r in ('double', 'real') else aRight)
        if {l, r} == {'integer', 'real'}:
            # an integer meets a REAL in single precision (PostgreSQL would widen both to double)
            return tuple(asReal(a) if k == 'integer' else a for a, k in ((aLeft, l), (aRight, r)))
        return aLeft, aRight
    if (l, r) in (('varchar', 'number'), ('number', 'varchar'), ('varchar', 'integer'), ('integer', 'varchar'),
                  ('varchar', 'double'), ('double', 'varchar')):
        if not (aLeftType if l == 'varchar' else aRightType).mNumeric:
            return None
        return tuple(asNumeric(a, k) if k in ('varchar', 'double') else a for a, k in ((aLeft, l), (aRight, r)))
    if {l, r} == {'char', 'varchar'}:
        def padded(aSql, aType):
            if aType.mKind != 'char':
                return aSql
            return Sql(aSql.mOurs, 'rpad(%s, %d)' % (aSql.mTheirs, aType.mArgs[0]), aSql.mParams,
                       aShapes=aSql.mShapes)
        return padded(aLeft, aLeftType), padded(aRight, aRightType)
    if l == r or {l, r} == {'date', 'timestamp'}:
        return aLeft, aRight
    return None


EXACT_KINDS = ('number', 'integer')
NUMERIC_KINDS = ('number', 'integer', 'double', 'real')


class Generator:
    def __init__(self, aSeed):
        self.mRandom = random.Random(aSeed)
        self.mNamer = Namer(self.mRandom)
        self.mTables = []
        self.mViews = []
        self.mPairs = set()                 # the pairs of types compared

    # -- definitions

    def column(self, aStem, aType=None, aKey=False):
        return Column(self.mNamer.make(aStem), aType or randomType(self.mRandom), aKey)

    def createTable(self, aParent=None):
        r = self.mRandom
        sKeyType = r.choice([Type('integer', 'INTEGER', 'INTEGER'),
                             Type('varchar', 'VARCHAR(10)', 'VARCHAR(10)', (10,)),
                             Type('number', 'NUMBER(9,0)', 'NUMERIC(9,0)', (9, 0))])
        sColumns = [self.column('id', sKeyType, True)] + [self.column('c') for _ in range(r.randint(2, 5))]
        sName = self.mNamer.make('t')
        sShapes = set()
        if aParent is not None and fresh(r, 0.7):
            # a child sharing column names with its parent, of types of its own
            sShared = [c for c in aParent.mColumns if not c.mKey]
            for c in r.sample(sShared, min(len(sShared), r.randint(1, 2))):
                sColumns.append(Column(c.mName, randomType(r) if r.random() < 0.7 else c.mType))
            sShapes.add('shared names')
        if NAMES and not sName.mText.startswith('"') and sName.mOurs.isascii() and fresh(r, 0.3):
            # a column whose quoted name is the table's name in small letters: another name
            sTwin = sName.mOurs.lower()
            sColumns.append(Column(Name('"%s"' % sTwin, sTwin, sTwin), randomType(r)))
            sShapes.add('quoted names in a create')
        sTable = Table(sName, sColumns)
        sItems = []
        for c in sColumns:
            sOurs, sTheirs = '%s %s' % (c.mName, c.mType.mOurs), '%s %s' % (c.mName, c.mType.mTheirs)
            sExtra = Sql('')
            if c.mKey:
                sExtra += ' PRIMARY KEY' if r.random() < 0.7 else ''
            elif r.random() < 0.2:
                sExtra += ' NOT NULL'
            if not c.mKey and r.random() < 0.25:
                sDefault = literalFor(r, c.mType)
                sExtra += ' DEFAULT %s' % sDefault
            if not c.mKey and r.random() < 0.15 and c.mType.mKind in EXACT_KINDS:
                sExtra += ' CHECK (%s <> %s)' % (c.mName, literalFor(r, c.mType).replace('NULL', '0'))
            elif not c.mKey and fresh(r, 0.3) and c.mType.mKind == 'number':
                sExtra = sExtra + ' ' + self.roundedCheck(c)
                sShapes.add('checks on rounded values')
            elif not c.mKey and fresh(r, 0.2) and c.mType.native():
                sExtra = sExtra + ' CHECK (' + self.compared(c, r.choice(['<>', '<', '>=']), numberLiteral(
                    r.choice(['0.3', '0.1', '1e20', '-2.5', '123.456']))) + ')'
                sShapes.add('checks on rounded values')
            if not c.mKey and r.random() < 0.1 and c.mType.mKind in ('varchar', 'integer', 'number'):
                sExtra += ' UNIQUE'
            sItems.append(Sql(sOurs, sTheirs) + sExtra)
            if NAMES and fresh(r, 0.1):
                # a quoted name in a comment between the items
                sItems[-1] = sItems[-1] + ' /* "%s" */' % r.choice(sColumns).mName.mOurs.lower().replace('*/', '')
                sShapes.add('quoted names in a create')
        sConstraints = []
        if 'PRIMARY KEY' not in sItems[0].mOurs:
            sConstraints.append(Sql('CONSTRAINT %s PRIMARY KEY (%s)' % (self.mNamer.make('pk'), sColumns[0].mName)))
        if aParent is not None:
            sKey = aParent.key()
            sLength = sKey.mType
            if sKey.mType.mKind == 'varchar' and r.random() < 0.5:
                sLength = Type('varchar', 'VARCHAR(4)', 'VARCHAR(4)', (4,))   # narrower than the parent's
                aParent.mNarrowChild = sLength
            sFk = self.column('fk', sLength)
            sColumns.append(sFk)
            sItems.append(Sql('%s %s' % (sFk.mName, sLength.mOurs), '%s %s' % (sFk.mName, sLength.mTheirs)))
            sRules = ' ON DELETE %s ON UPDATE %s' % (r.choice(['CASCADE', 'SET NULL', 'NO ACTION', 'RESTRICT']),
                                                     r.choice(['CASCADE', 'SET NULL', 'NO ACTION', 'RESTRICT']))
            sConstraints.append(Sql('FOREIGN KEY (%s) REFERENCES %s (%s)%s' % (sFk.mName, aParent.mName,
                                                                               sKey.mName, sRules)))
        sNumbers = [c for c in sColumns if c.mType.mKind == 'number' and not c.mKey]
        if sNumbers and fresh(r, 0.3):
            # a named table constraint (its name quoted now and then) on a value the column rounds
            sConstraints.append(Sql('CONSTRAINT %s ' % self.mNamer.make('ck')) + self.roundedCheck(r.choice(sNumbers)))
            sShapes.add('checks on rounded values')
        sComment = ''
        if NAMES and fresh(r, 0.2):
            sComment = r.choice([' /* "%s" */', ' -- "%s"\n']) % sName.mOurs.lower().replace('*/', '')
            sShapes.add('quoted names in a create')
        self.mTables.append(sTable)
        return (Sql('CREATE TABLE %s%s (' % (sTable.mName, sComment)) + join(', ', sItems + sConstraints) +
                ')').shaped(*sShapes)

    def roundedCheck(self, aColumn):
        """A CHECK on a NUMBER(p,s) column whose bound lies where the column's rounding decides it: the
        values near the bound go to the column's literals."""
        r = self.mRandom
        sPrecision, sScale = aColumn.mType.mArgs
        sUnit = decimal.Decimal(1).scaleb(-sScale)
        sWhole = min(sPrecision - sScale, 3)
        sBound = decimal.Decimal(r.randint(0, 10 ** sWhole - 1) if sWhole > 0 else 0) * sUnit * r.choice([1, 3, 7])
        sBound = sBound.quantize(sUnit)
        sHalf = sUnit / 2
        sNear = [sBound, sBound + sHalf * decimal.Decimal('0.98'), sBound - sHalf * decimal.Decimal('0.98'),
                 sBound + sHalf * decimal.Decimal('1.02'), sBound - sHalf * decimal.Decimal('1.02')]
        sLimit = decimal.Decimal(10) ** (sPrecision - sScale)
        aColumn.mType.mNear += [format(v, 'f') for v in sNear if abs(v) < sLimit - sUnit]
        sFactor = r.choice([None, None, 3, 7])
        sLeft = str(aColumn.mName) if sFactor is None else '%s * %d' % (aColumn.mName, sFactor)
        sRight = sBound if sFactor is None else sBound * sFactor
        return Sql('CHECK (%s %s %s)' % (sLeft, r.choice(['<=', '<', '>=', '>', '<>']), format(sRight, 'f')))

    def createView(self):
        r = self.mRandom
        sSource = r.choice(self.mTables + self.mViews)
        sNumbers = [c for c in sSource.mColumns if c.mType.mKind in EXACT_KINDS]
        sColumns, sItems = [], []
        for c in r.sample(sSource.mColumns, r.randint(1, len(sSource.mColumns))):
            sAlias = self.mNamer.make('v')
            sColumns.append(Column(sAlias, c.mType, c.mKey))
            sItems.append('%s AS %s' % (c.mName, sAlias))
        if sNumbers:
            c = r.choice(sNumbers)
            sAlias = self.mNamer.make('x')
            sColumns.append(Column(sAlias, Type('number', '', '', (38, 0))))
            sItems.append('%s * %s + 1 AS %s' % (c.mName, r.choice(['2.5', '-1.5', '0.5']), sAlias))
        if not any(c.mKey for c in sColumns):
            sKey = sSource.key()
            sAlias = self.mNamer.make('k')
            sColumns.append(Column(sAlias, sKey.mType, True))
            sItems.append('%s AS %s' % (sKey.mName, sAlias))
        sView = Table(self.mNamer.make('w'), sColumns, aView=True)
        sWhere = ''
        if r.random() < 0.5:
            sWhere = Sql(' WHERE ') + self.condition(sSource)
            if sWhere.mParams:
                sWhere = ''                 # no parameter in a view's definition (see ALLOWED)
        self.mViews.append(sView)
        return Sql('CREATE VIEW %s AS SELECT %s FROM %s' % (sView.mName, ', '.join(sItems), sSource.mName)) + sWhere

    # -- expressions

    def operand(self, aColumn, aTable=None):
        """A literal or a parameter to meet the column: of every length for numbers."""
        r = self.mRandom
        k = aColumn.mType.mKind
        if k in NUMERIC_KINDS:
            sChoice = r.random()
            if sChoice < 0.15:
                # a text parameter: PostgreSQL reads it as the column's type, so an integer's is whole
                if k == 'integer':
                    return Sql('?', aParams=[str(r.randint(-99999, 99999))])
                return Sql('?', aParams=[str(literalFor(r, Type('number', '', '', (38, r.randint(0, 20))))
                                            .replace('NULL', '1'))])
            if sChoice < 0.3:
                return numberLiteral(repr(r.choice([0.1, 0.2, 0.30000000000000004, 0.3, 1e20, 2.5, -0.5])))
            if sChoice < 0.35 and k == 'double':
                # a DOUBLE parameter meets a DOUBLE as a DOUBLE
                return Sql('?', aParams=[r.choice([0.1, 0.30000000000000004, 0.3, 1e20, -2.5, 1 / 3])])
            if aColumn.mType.mWritten and fresh(r, 0.5):
                # the text of a value written to the column: an exact number of up to 20 digits, which meets
                # the native value at 15 (REAL: 6)
                return Sql(r.choice(aColumn.mType.mWritten))
            sDigits = r.randint(1, 38)
            sScale = r.randint(0, sDigits)
            return Sql(literalFor(r, Type('number', '', '', (sDigits, sScale))).replace('NULL', '7'))
        if k in ('day-second', 'year-month'):
            sType = aColumn.mType if r.random() < 0.5 else randomInterval(r, k)
            # (the column's own qualifier asked last: the same random draws as before, a literal otherwise)
            if sType.mArgs[:2] in UNQUALIFIED and r.random() < 0.3 and sType.mArgs[:2] == aColumn.mType.mArgs[:2]:
                return Sql('?', aParams=[intervalText(r, sType)])
            return Sql(intervalLiteral(r, sType))
        sLiteral = 'NULL'
        while sLiteral == 'NULL':
            sLiteral = literalFor(r, aColumn.mType)
        return Sql(sLiteral)

    def compared(self, aColumn, aOp, aOperand, aPrefix=''):
        """column op operand; a DOUBLE or REAL column meets an exact operand as the operator library says, which
        PostgreSQL is given as the column cast to NUMERIC."""
        sName = '%s%s' % (aPrefix, aColumn.mName)
        if aColumn.mType.native() and not approximate(aOperand):
            return asNumeric(Sql(sName), aColumn.mType.mKind) + (' %s ' % aOp) + aOperand
        if aColumn.mType.mKind == 'number' and approximate(aOperand):
            return Sql('%s %s ' % (sName, aOp)) + asNumeric(aOperand, 'double')   # the DOUBLE operand at 15 digits
        return Sql('%s %s ' % (sName, aOp)) + aOperand

    def typedOperand(self, aColumn):
        """An operand to meet the column and the type it has: a DOUBLE parameter is a DOUBLE, a number literal
        or a number's text parameter a NUMBER (an integer column's text parameter an INTEGER), any other the
        column's own type."""
        sOperand = self.operand(aColumn)
        k = aColumn.mType.mKind
        if approximate(sOperand):
            return sOperand, Type('double', 'DOUBLE', 'DOUBLE PRECISION')
        if k in NUMERIC_KINDS:
            return sOperand, Type('integer' if k == 'integer' and sOperand.mParams else 'number', '', '', (38, 0))
        return sOperand, aColumn.mType

    def named(self, aColumn, aPrefix):
        return Sql('%s%s' % (aPrefix, aColumn.mName))

    def expression(self, aColumn, aPrefix):
        """The column, or a number column in a parenthesis, ABS, a minus sign or COALESCE with zero, and the
        type of that value: COALESCE of a REAL and a number is a DOUBLE, the REAL widened."""
        r = self.mRandom
        sName = self.named(aColumn, aPrefix)
        if aColumn.mType.mKind not in NUMERIC_KINDS or r.random() < 0.5:
            return sName, aColumn.mType
        sForm = r.choice(['(%s)', 'ABS(%s)', '-%s', 'COALESCE(%s, 0)'])
        sSql = Sql(sForm % sName.mOurs).shaped('expressions of a column')
        if sForm.startswith('COALESCE') and aColumn.mType.mKind == 'real':
            sSql.mTheirs = 'CAST(%s AS DOUBLE PRECISION)' % sSql.mTheirs
            return sSql, Type('double', 'DOUBLE', 'DOUBLE PRECISION')
        return sSql, aColumn.mType

    def nested(self, aColumn, aPrefix):
        """An INTEGER column inside forms of every kind nested in one another, a few deep or thirty, each
        operand written once on either side (PostgreSQL is given DECODE as the CASE it stands for, NVL as
        COALESCE)."""
        r = self.mRandom
        sName = self.named(aColumn, aPrefix).mOurs
        sOurs = sTheirs = sName
        for _ in range(r.choice([r.randint(1, 8), 30])):
            k1, k2, k3 = (r.randint(-3, 3) for _ in range(3))
            sForm = r.randrange(10)
            if sForm == 0:
                sOurs, sTheirs = 'NVL(%s, %d)' % (sOurs, k1), 'COALESCE(%s, %d)' % (sTheirs, k1)
                continue
            if sForm == 1:
                sOurs, sTheirs = ('DECODE(%s, %d, %d, %d)' % (sOurs, k1, k2, k3),
                                  'CASE %s WHEN %d THEN %d ELSE %d END' % (sTheirs, k1, k2, k3))
                continue
            if sForm == 2:
                sOurs, sTheirs = ('DECODE(%s, NULL, %d, %d)' % (sOurs, k1, k3),
                                  'CASE WHEN (%s) IS NULL THEN %d ELSE %d END' % (sTheirs, k1, k3))
                continue
            sForm = ['COALESCE({e}, %s, %d)' % (sName, k1), 'CASE WHEN %s > %d THEN {e} END' % (sName, k1),
                     'CASE {e} WHEN %d THEN %d WHEN %d THEN %d ELSE %d END' % (k1, k2, k2, k3, k1),
                     'CASE WHEN {e} IN (%d, %d) THEN %d ELSE %d END' % (k1, k2, k3, k1),
                     'CASE WHEN {e} NOT IN (%d, %d) THEN %d END' % (k1, k2, k3), 'NULLIF({e}, %d)' % k1,
                     '({e} + %d)' % k1][sForm - 3]
            sOurs, sTheirs = sForm.format(e=sOurs), sForm.format(e=sTheirs)
        if r.randrange(2):
            sOurs, sTheirs = self.wide(sOurs, sTheirs, sName)
        return Sql(sOurs, sTheirs).shaped('nested forms')

    def wide(self, aOurs, aTheirs, aName):
        """The nested value inside one form of many items (an IN list, DECODE's pairs with a NULL search among
        them, a CASE's NULL results), which the writer must not copy the value into once per item."""
        r = self.mRandom
        sWidth = r.randint(3, 40)
        sValues = [r.randint(-4, 4) for _ in range(sWidth)]
        sForm = r.randrange(3)
        if sForm == 0:
            sNot = r.choice(['', 'NOT '])
            sForm = 'CASE WHEN {e} %sIN (%s) THEN 1 ELSE 0 END' % (sNot, ', '.join(map(str, sValues)))
            return sForm.format(e=aOurs), sForm.format(e=aTheirs)
        if sForm == 1:
            # a search met first wins: PostgreSQL is given e IS NULL first (a NULL search meets no other value)
            sAt = r.randrange(sWidth)
            sPairs = [(v, r.randint(-9, 9)) for v in sValues]
            sDefault = r.randint(-9, 9)
            sOurs = 'DECODE(%s, %s, %d)' % (aOurs, ', '.join(
                'NULL, %d' % k if j == sAt else '%d, %d' % (v, k) for j, (v, k) in enumerate(sPairs)), sDefault)
            sTheirs = 'CASE WHEN (%s) IS NULL THEN %d ELSE CASE %s %s ELSE %d END END' % (
                aTheirs, sPairs[sAt][1], aTheirs, ' '.join(
                    'WHEN %d THEN %d' % p for j, p in enumerate(sPairs) if j != sAt), sDefault)
            return sOurs, sTheirs
        sForm = 'CASE {e} %s END' % ' '.join(
            'WHEN %d THEN %s' % (v, aName if j == 0 else 'NULL') for j, v in enumerate(sValues))
        return sForm.format(e=aOurs), sForm.format(e=aTheirs)

    def pairCompared(self, aLeft, aLeftType, aOp, aRight, aRightType):
        """left op right as PostgreSQL is to compare them, or None where the pair is not compared."""
        sPair = pairOperands(aLeft, aLeftType, aRight, aRightType)
        if sPair is None:
            return None
        self.mPairs.add((aLeftType.mKind + ('(number texts)' if aLeftType.mNumeric else ''),
                         aRightType.mKind + ('(number texts)' if aRightType.mNumeric else '')))
        return sPair[0] + (' %s ' % aOp) + sPair[1]

    def otherColumn(self, aTable, aColumn, aOthers):
        """A column of aOthers the column can be compared with, or None."""
        sFits = [c for c in aOthers if c is not aColumn and
                 pairOperands(Sql(''), aColumn.mType, Sql(''), c.mType) is not None]
        return self.mRandom.choice(sFits) if sFits else None

    def richCondition(self, aTable, aPrefix=''):
        """One of the shapes where values meet in other ways than column op literal, or None."""
        r = self.mRandom
        sIntegers = [n for n in aTable.mColumns if n.mType.mKind == 'integer']
        if sIntegers and r.random() < 0.12:
            sNested = self.nested(r.choice(sIntegers), aPrefix)
            if r.random() < 0.3:
                return sNested + ' IS %sNULL' % r.choice(['', 'NOT '])
            return sNested + ' %s %d' % (r.choice(['=', '<>', '<', '>=']), r.randint(-3, 3))
        c = r.choice(aTable.mColumns)
        sNative = [n for n in aTable.mColumns if n.mType.native()]
        if sNative and r.random() < 0.4:
            c = r.choice(sNative)               # where the rule of DOUBLE and REAL with exact numbers decides most
        k = c.mType.mKind
        sChoice = r.random()
        sOp = r.choice(['=', '<>', '<', '<=', '>', '>=']) if k != 'boolean' else r.choice(['=', '<>'])
        if sChoice < 0.2:
            # two columns of the table, in either order
            d = self.otherColumn(aTable, c, aTable.mColumns)
            if d is None:
                return None
            sPair = [(self.named(c, aPrefix), c.mType), (self.named(d, aPrefix), d.mType)]
            r.shuffle(sPair)
            return self.pairCompared(sPair[0][0], sPair[0][1], sOp, sPair[1][0], sPair[1][1]).shaped(
                'two columns compared')
        if sChoice < 0.3 and k not in ('boolean',):
            # BETWEEN: PostgreSQL is given the two comparisons it stands for
            sX, sType = self.expression(c, aPrefix)
            (sLow, sLowType), (sHigh, sHighType) = self.typedOperand(c), self.typedOperand(c)
            sNot = r.choice(['', 'NOT '])
            sOurs = sX + (' %sBETWEEN ' % sNot) + sLow + ' AND ' + sHigh
            sTheirs = Sql('%s(' % sNot) + self.pairCompared(sX, sType, '>=', sLow, sLowType) + ' AND ' + \
                self.pairCompared(sX, sType, '<=', sHigh, sHighType) + ')'
            return Sql(sOurs.mOurs, sTheirs.mTheirs, sOurs.mParams, aShapes=sOurs.mShapes | {'BETWEEN'})
        if sChoice < 0.4:
            # an IN list: PostgreSQL is given the equalities it stands for
            sX, sType = self.expression(c, aPrefix)
            sItems = [self.typedOperand(c) for _ in range(r.randint(1, 4))]
            sNot = r.choice(['', 'NOT '])
            sOurs = sX + (' %sIN (' % sNot) + join(', ', [i for i, _ in sItems]) + ')'
            sTheirs = Sql('%s(' % sNot) + join(' OR ', [self.pairCompared(sX, sType, '=', i, t) for i, t in sItems]) \
                + ')'
            return Sql(sOurs.mOurs, sTheirs.mTheirs, sOurs.mParams, aShapes=sOurs.mShapes | {'IN list'})
        sMet = [n for n in aTable.mColumns if n.mType.mKind in NUMERIC_KINDS + ('date', 'timestamp', 'time')]
        if sChoice < 0.48 and sMet:
            # an IN list of a column and operands met by a subquery's value, which the store takes once: the
            # column's name inside is the column's, one the writer names its own by above all
            c = r.choice([n for n in sMet if n.mName.mOurs in WRITER_NAMES] or sMet)
            sLeft = Sql('(SELECT MAX(%s) FROM %s)' % (c.mName, aTable.mName))
            sItems = [(self.named(c, aPrefix), c.mType)] + [self.typedOperand(c) for _ in range(r.randint(1, 2))]
            r.shuffle(sItems)
            sPairs = [self.pairCompared(sLeft, c.mType, '=', i, t) for i, t in sItems]
            if None in sPairs:
                return None
            sOurs = sLeft + ' IN (' + join(', ', [i for i, _ in sItems]) + ')'
            return Sql(sOurs.mOurs, ('(' + join(' OR ', sPairs) + ')').mTheirs, sOurs.mParams,
                       aShapes=sOurs.mShapes | {'IN list met by a subquery'})
        if sChoice < 0.55:
            # a subquery over a table that may share the column's name: an unqualified name inside is its own
            sOther = r.choice(self.mTables)
            d = self.otherColumn(sOther, c, sOther.mColumns)
            if d is None:
                return None
            sOuter = Sql('%s.%s' % (aTable.mName, c.mName)) if not aPrefix else self.named(c, aPrefix)
            sInner = Sql(str(d.mName))
            sWhere = Sql('')
            if r.random() < 0.5:
                sWhere = Sql(' WHERE ') + self.condition(sOther)
            sForm = r.random()
            if sForm < 0.4:
                sPair = pairOperands(sOuter, c.mType, sInner, d.mType)
                self.pairCompared(sOuter, c.mType, '=', sInner, d.mType)
                sNot = r.choice(['', 'NOT '])
                return (sPair[0] + ' %sIN (SELECT ' % sNot + sPair[1] + ' FROM %s' % sOther.mName + sWhere +
                        ')').shaped('IN subquery')
            if sForm < 0.7:
                return (Sql('%sEXISTS (SELECT 1 FROM %s WHERE ' % (r.choice(['', 'NOT ']), sOther.mName)) +
                        self.pairCompared(sInner, d.mType, sOp, sOuter, c.mType) + ')').shaped('correlated subquery')
            if d.mType.mKind not in NUMERIC_KINDS + ('date', 'timestamp', 'time', 'day-second', 'year-month'):
                return None
            sScalar = Sql('(SELECT MAX(%s) FROM %s' % (d.mName, sOther.mName)) + sWhere + ')'
            return self.pairCompared(sOuter, c.mType, sOp, sScalar, d.mType).shaped('scalar subquery')
        if sChoice < 0.65 and k not in ('day-second', 'year-month'):
            # CASE, searched or simple
            if r.random() < 0.5:
                return (Sql('CASE WHEN ') + self.condition(aTable, aPrefix) + ' THEN 1 ELSE 0 END = %d' %
                        r.randint(0, 1)).shaped('CASE')
            sX, sType = self.expression(c, aPrefix)
            sOperand, sOperandType = self.typedOperand(c)
            sPair = pairOperands(sX, sType, sOperand, sOperandType)
            return (Sql('CASE ') + sPair[0] + ' WHEN ' + sPair[1] + ' THEN 1 ELSE 0 END = %d' % r.randint(0, 1)
                    ).shaped('CASE')
        if sChoice < 0.75:
            # NULLIF: NULL where the two are equal by the rule of their types
            sX, sType = self.expression(c, aPrefix)
            sOperand, sOperandType = self.typedOperand(c)
            sPair = pairOperands(sX, sType, sOperand, sOperandType)
            return (Sql('NULLIF(') + sPair[0] + ', ' + sPair[1] + ') IS %sNULL' % r.choice(['', 'NOT '])).shaped(
                'NULLIF')
        if sChoice < 0.85 and k in NUMERIC_KINDS:
            sX, sType = self.expression(c, aPrefix)
            sOperand, sOperandType = self.typedOperand(c)
            return self.pairCompared(sX, sType, sOp, sOperand, sOperandType).shaped('expressions of a column')
        if k in ('date', 'time', 'timestamp'):
            sName = self.named(c, aPrefix)
            if r.random() < 0.5:
                # a datetime text the system reads as none: refused, where PostgreSQL reads a special value
                return Sql("%s %s '%s'" % (sName.mOurs, sOp, r.choice(SPECIAL_DATETIMES)),
                           aShapes={'special datetime texts'}, aRefused=True)
            sLiteral = literalFor(r, c.mType)
            if sLiteral == 'NULL':
                return None
            # a datetime's text: the system converts it to the column's type, as PostgreSQL reads it
            return Sql('%s %s %s' % (sName.mOurs, sOp, sLiteral.split(' ', 1)[1])).shaped('datetime texts')
        return None

    def condition(self, aTable, aPrefix=''):
        r = self.mRandom
        sParts = []
        for _ in range(r.randint(1, 2)):
            c = r.choice(aTable.mColumns)
            if fresh(r, 0.45):
                sRich = self.richCondition(aTable, aPrefix)
                if sRich is not None:
                    sParts.append(sRich)
                    continue
            sNumbers = [n for n in aTable.mColumns if n.mType.mKind == 'number' and n.mType.mArgs[0] <= 18]
            if sNumbers and r.random() < 0.15:
                # the server's arithmetic on columns, met by a literal
                sLeft, sRight = r.choice(sNumbers), r.choice(sNumbers)
                sParts.append(Sql('%s%s %s %s%s %s ' % (aPrefix, sLeft.mName, r.choice(['+', '-', '*']), aPrefix,
                                                       sRight.mName, r.choice(['<', '>=', '=', '<>']))) +
                              self.operand(sLeft))
                continue
            if r.random() < 0.1:
                sParts.append(Sql('%s%s IS %sNULL' % (aPrefix, c.mName, r.choice(['', 'NOT ']))))
                continue
            sOp = r.choice(['=', '<>', '<', '<=', '>', '>='])
            if c.mType.mKind == 'boolean':
                sOp = r.choice(['=', '<>'])
            sParts.append(self.compared(c, sOp, self.operand(c), aPrefix))
        return join(r.choice([' AND ', ' OR ']), sParts)

    # -- statements

    def insert(self, aTable):
        r = self.mRandom
        if r.random() < 0.3:
            sColumns = [c for c in aTable.mColumns if c.mKey or r.random() < 0.6]
        else:
            sColumns = aTable.mColumns
        sValues = []
        for c in sColumns:
            if c.mType.mKind in ('date', 'time', 'timestamp') and fresh(r, 0.04):
                # a datetime text the system reads as none: refused, where PostgreSQL reads a special value
                sValues.append(Sql("'%s'" % r.choice(SPECIAL_DATETIMES), aShapes={'special datetime texts'},
                                   aRefused=True))
                continue
            sLiteral = literalFor(r, c.mType, r.random() < 0.93)
            if c.mKey and r.random() < 0.95:
                sLiteral = literalFor(r, c.mType).replace('NULL', '1') if c.mType.mKind != 'integer' \
                    else str(r.randint(1, 60))
            if c.mType.mKind in ('number', 'integer', 'varchar') and r.random() < 0.25 and sLiteral != 'NULL':
                sValues.append(Sql('?', aParams=[sLiteral.strip("'")]))
            elif c.mType.mArgs[:2] in UNQUALIFIED and r.random() < 0.25 and sLiteral != 'NULL':
                sValues.append(Sql('?', aParams=[sLiteral.split("'")[1]]))
            else:
                sValues.append(Sql(sLiteral))
        return Sql('INSERT INTO %s (%s) VALUES (' % (aTable.mName, ', '.join(str(c.mName) for c in sColumns))) + \
            join(', ', sValues) + ')'

    def update(self, aTable):
        r = self.mRandom
        c = r.choice(aTable.mColumns)
        # a key's arithmetic may meet another row's key on the way (see ALLOWED): keys are given literals
        if c.mType.mKind == 'number' and not c.mKey and r.random() < 0.5:
            sValue = Sql('%s + %s' % (c.mName, literalFor(r, Type('number', '', '', (4, 2))).replace('NULL', '1')))
        elif c.mKey and aTable.mNarrowChild is not None:
            # a new key the child's narrower foreign key cannot hold, met by no child row (see ALLOWED)
            sValue = Sql(literalFor(r, aTable.mNarrowChild))
        elif not c.mKey and c.mType.mKind not in ('day-second', 'year-month') and fresh(r, 0.2):
            # CASE in the new value: the condition decides by the types' rules, the column converts the value
            sValue = (Sql('CASE WHEN ') + self.condition(aTable) + ' THEN %s ELSE %s END' % (
                literalFor(r, c.mType), c.mName)).shaped('CASE')
        else:
            sValue = Sql(literalFor(r, c.mType, r.random() < 0.9))
        return Sql('UPDATE %s SET %s = ' % (aTable.mName, c.mName)) + sValue + ' WHERE ' + self.condition(aTable)

    def delete(self, aTable):
        return Sql('DELETE FROM %s WHERE ' % aTable.mName) + self.condition(aTable)

    def select(self):
        r = self.mRandom
        sTable = r.choice(self.mTables + self.mViews)
        sChoice = r.random()
        sKey = sTable.key()
        sDoubles = [c for c in sTable.mColumns if c.mType.mKind == 'double']
        if sChoice < 0.1 and sDoubles:
            # SUM or AVG of a DOUBLE: the two sides add in orders of their own, so each is held to the
            # bound of its rounding (see ALLOWED); no HAVING or ORDER BY on it, where the bound could part them
            sGroup = r.choice(sTable.mColumns)
            sDouble = r.choice(sDoubles)
            sAggregate = r.choice(['SUM', 'AVG'])
            sSql = Sql('SELECT %s, %s(%s) AS %s, COUNT(%s) AS %s, MIN(%s) AS %s, MAX(%s) AS %s FROM %s GROUP BY %s '
                       'ORDER BY %s' % (sGroup.mName, sAggregate, sDouble.mName, self.mNamer.make('a'),
                                        sDouble.mName, self.mNamer.make('n'), sDouble.mName, self.mNamer.make('m'),
                                        sDouble.mName, self.mNamer.make('m'), sTable.mName, sGroup.mName,
                                        sGroup.mName))
            sSql.mOrdered = (0, False, False, [(0, False)])
            sSql.mBounded = {1: (sAggregate == 'AVG', 2, 3, 4)}
            return sSql
        sIntervals = [c for c in sTable.mColumns if c.mType.mKind in ('day-second', 'year-month')]
        if sChoice < 0.15 and sIntervals:
            # the least and the greatest interval of each group: by length, as they compare
            sGroup, sInterval = r.choice(sTable.mColumns), r.choice(sIntervals)
            sSql = Sql('SELECT %s, MIN(%s) AS %s, MAX(%s) AS %s FROM %s GROUP BY %s ORDER BY %s' % (
                sGroup.mName, sInterval.mName, self.mNamer.make('m'), sInterval.mName, self.mNamer.make('m'),
                sTable.mName, sGroup.mName, sGroup.mName))
            sSql.mOrdered = (0, False, False, [(0, False)])
            return sSql
        if sChoice < 0.35 and any(c.mType.mKind == 'number' for c in sTable.mColumns):
            # groups, aggregates, HAVING and ORDER BY on them
            sGroup = r.choice(sTable.mColumns)
            sNumber = r.choice([c for c in sTable.mColumns if c.mType.mKind == 'number'])
            sAggregate = r.choice(['SUM', 'AVG', 'MIN', 'MAX'])
            sAgg = '%s(%s)' % (sAggregate, sNumber.mName)
            sAlias, sCount = self.mNamer.make('a'), self.mNamer.make('n')
            sSql = Sql('SELECT %s, %s AS %s, COUNT(*) AS %s FROM %s GROUP BY %s' % (
                sGroup.mName, sAgg, sAlias, sCount, sTable.mName, sGroup.mName))
            if r.random() < 0.6:
                sOperand = literalFor(r, Type('number', '', '', (r.randint(1, 30), r.randint(0, 10)))).replace(
                    'NULL', '100')
                sSql = sSql + ' HAVING %s %s %s' % (sAgg, r.choice(['<', '>', '>=', '<=']), sOperand)
            sDescending = r.random() < 0.5
            sSql = sSql + ' ORDER BY %s%s, %s' % (sAgg, ' DESC' if sDescending else '', sGroup.mName)
            sSql.mOrdered = (1, sDescending, sAggregate == 'AVG', [(1, sDescending), (0, False)])
            return sSql
        if sChoice < 0.45 and len(self.mTables) > 1:
            # a join of a child and its parent on columns of any two types that compare, of one name or not
            sChild, sParent = self.mTables[-1], self.mTables[0]
            sShared = [(c, d) for c in sChild.mColumns for d in sParent.mColumns if c.mName is d.mName and
                       pairOperands(Sql(''), c.mType, Sql(''), d.mType) is not None]
            if sShared and r.random() < 0.7:
                c, d = r.choice(sShared)
            else:
                c = r.choice(sChild.mColumns)
                d = self.otherColumn(sParent, c, sParent.mColumns)
            if d is not None:
                sA, sB = r.choice([('a', 'b'), ('"A x"', '"b"')])      # aliases, quoted now and then
                sOn = self.pairCompared(Sql('%s.%s' % (sA, c.mName)), c.mType, r.choice(['=', '<', '>=']),
                                        Sql('%s.%s' % (sB, d.mName)), d.mType)
                sSql = Sql('SELECT %s.%s, %s.%s FROM %s %s JOIN %s %s ON ' % (
                    sA, sChild.key().mName, sB, sParent.key().mName, sChild.mName, sA, sParent.mName, sB)) + sOn
                if r.random() < 0.5:
                    sSql = sSql + ' WHERE ' + self.condition(sChild, sA + '.')
                return sSql.shaped('join on two columns', *(['shared names'] if c.mName is d.mName else []))
        if sChoice < 0.5 and len(self.mTables) > 1:
            # a join of a child and its parent
            sChild = self.mTables[-1]
            sParent = self.mTables[0]
            sFk = sChild.mColumns[-1]
            c = r.choice(sParent.mColumns)
            return Sql('SELECT a.%s, b.%s FROM %s a JOIN %s b ON a.%s = b.%s WHERE ' % (
                sChild.key().mName, c.mName, sChild.mName, sParent.mName, sFk.mName, sParent.key().mName)) + \
                self.condition(sParent, 'b.')
        if sChoice < 0.6 and len(self.mTables) > 1:
            sChild, sParent = self.mTables[-1], self.mTables[0]
            return Sql('SELECT %s FROM %s WHERE %s IN (SELECT %s FROM %s WHERE ' % (
                sChild.key().mName, sChild.mName, sChild.mColumns[-1].mName, sParent.key().mName,
                sParent.mName)) + self.condition(sParent) + ')'
        sTexts = [c for c in sTable.mColumns if c.mType.mKind in RENDERED_KINDS]
        if sTexts and ORACLE is not None and fresh(r, 0.25):
            # values made text by a CAST or ||: PostgreSQL gives the values, the data-type layer their texts
            c = r.choice(sTexts)
            sRoom = r.choice([8, 10, 12, 16, 22, 40])
            if r.random() < 0.5:
                sText, sRoom = '%s || \'\'' % c.mName, CONCAT_ROOM
            else:
                sText = 'CAST(%s AS VARCHAR(%d))' % (c.mName, sRoom)
            sAlias = self.mNamer.make('s')
            sSql = Sql('SELECT %s, %s AS %s FROM %s ORDER BY %s' % (sKey.mName, sText, sAlias, sTable.mName,
                                                                   sKey.mName),
                       'SELECT %s, %s AS %s FROM %s ORDER BY %s' % (sKey.mName, c.mName, sAlias, sTable.mName,
                                                                   sKey.mName))
            sSql.mOrdered = (0, False, False, [(0, False)])
            sSql.mRendered = {1: (renderedType(c.mType), sRoom)}
            return sSql.shaped('values made text')
        # a plain query, ordered by a column or by arithmetic
        sItems = r.sample(sTable.mColumns, r.randint(1, len(sTable.mColumns)))
        sOrder = r.choice(sTable.mColumns)
        sDescending = r.random() < 0.5
        sOrderText = str(sOrder.mName)
        if sOrder.mType.mKind == 'number' and r.random() < 0.5:
            sOrderText = '%s * %s' % (sOrder.mName, r.choice(['-1', '2', '0.5']))
        sSql = Sql('SELECT %s, %s AS %s, %s' % (
            sKey.mName, sOrderText, self.mNamer.make('o'), ', '.join(str(c.mName) for c in sItems)))
        sPlain = [c for c in sTable.mColumns if c.mType.mKind in EXACT_KINDS + ('double',)]
        if sPlain and fresh(r, 0.3):
            # NULLIF and COALESCE as values of the result
            c = r.choice(sPlain)
            sOperand, sOperandType = self.typedOperand(c)
            sPair = pairOperands(Sql(str(c.mName)), c.mType, sOperand, sOperandType)
            if r.random() < 0.5 and not sOperand.mParams:
                sAlias = self.mNamer.make('e')
                sSql = sSql + Sql(', COALESCE(%s, %s) AS %s' % (c.mName, sOperand.mOurs, sAlias),
                                  ', COALESCE(%s, %s) AS %s' % (c.mName, sOperand.mTheirs, sAlias))
                sSql.shaped('COALESCE')
            else:
                # the value NULLIF gives is the column's own, NULL where the two are equal by the types' rule
                sAlias = self.mNamer.make('e')
                sSql = sSql + Sql(', NULLIF(%s, %s) AS %s' % (c.mName, sOperand.mOurs, sAlias),
                                  ', CASE WHEN %s = %s THEN NULL ELSE %s END AS %s' % (
                                      sPair[0].mTheirs, sPair[1].mTheirs, c.mName, sAlias), sOperand.mParams)
                sSql.shaped('NULLIF')
        sSql = sSql + ' FROM %s' % sTable.mName
        if r.random() < 0.7:
            sSql = sSql + ' WHERE ' + self.condition(sTable)
        sSql = sSql + ' ORDER BY %s%s, %s' % (sOrderText, ' DESC' if sDescending else '', sKey.mName)
        sSql.mOrdered = (1, sDescending, False, [(1, sDescending), (0, False)])
        return sSql

    def step(self):
        r = self.mRandom
        sChoice = r.random()
        sTable = r.choice(self.mTables)
        if sChoice < 0.35:
            return self.insert(sTable)
        if sChoice < 0.5:
            return self.update(sTable)
        if sChoice < 0.58:
            return self.delete(sTable)
        if sChoice < 0.62 and len(self.mViews) < 3:
            return self.createView()
        if sChoice < 0.64 and not str(sTable.mName).startswith('"') and str(sTable.mName).isascii():
            # the table's name quoted in small letters is another name: no such table
            sTwin = '"%s"' % sTable.mName.mOurs.lower()
            return Sql(r.choice(['SELECT COUNT(*) FROM %s' % sTwin,
                                 'DELETE FROM %s WHERE 1 = (SELECT COUNT(*) FROM %s)' % (sTwin, sTable.mName)]),
                       aShapes={'quoted small name of a table'}, aRefused=True)
        return self.select()


# ----------------------------------------------------------------- running

def ourBoolean(aBytes):
    return None if aBytes is None else aBytes[:1] not in (b'\x00', b'0', b'')


def connect(aPyodbc, aConnection, aOurs):
    sConn = aPyodbc.connect(aConnection, autocommit=True)
    sConn.setencoding(encoding='utf-8')
    if aOurs:
        sConn.setdecoding(aPyodbc.SQL_CHAR, encoding='utf-8')
        sConn.add_output_converter(16, ourBoolean)          # the driver's BOOLEAN
        for sType in range(101, 114):                       # SQL_INTERVAL_YEAR .. MINUTE_TO_SECOND
            sConn.add_output_converter(sType, ourInterval('year-month' if sType in (101, 102, 107) else
                                                          'day-second'))
    else:
        # a leading sign applies to every field of an interval, as it does on this system
        sConn.execute("SET intervalstyle = sql_standard")
        sConn.execute(REDUCED)
    return sConn


def run(aCursor, aSql, aOurs):
    """('ok', row count, column kinds and names, rows) or ('error', message)."""
    import pyodbc
    try:
        aCursor.execute(aSql.mOurs if aOurs else aSql.mTheirs, *aSql.mParams)
        if aCursor.description is None:
            return ('ok', aCursor.rowcount, None, None)
        return ('ok', -1, [d[0] for d in aCursor.description], [tuple(r) for r in aCursor.fetchall()])
    except pyodbc.Error as sErr:
        return ('error', str(sErr))


def sameValue(aOurs, aTheirs):
    if aOurs is None or aTheirs is None:
        return aOurs is None and aTheirs is None
    if isinstance(aOurs, float) and kindOf(aTheirs) == 'exact':
        # a NUMBER of no scale is described as SQL_FLOAT, which pyodbc reads as a float
        return float(aTheirs) == aOurs
    if kindOf(aOurs) != kindOf(aTheirs):
        return False
    if isinstance(aOurs, float) and aOurs != aTheirs:
        # psqlODBC hands a REAL as its shortest text read as a double: the same single-precision value
        import struct
        sSingle = struct.unpack('f', struct.pack('f', aOurs))[0]
        return sSingle == aOurs and struct.unpack('f', struct.pack('f', aTheirs))[0] == sSingle
    return canonical(aOurs) == canonical(aTheirs)


def sameName(aOurs, aTheirs):
    # an unquoted name: in capitals here, in small letters there
    return aOurs == aTheirs or (aOurs.lower() == aTheirs and aTheirs == aTheirs.lower())


def sameDoubleAggregate(aOurs, aTheirs, aAverage, aCount, aLeast, aMost):
    """A DOUBLE SUM or AVG of aCount values each at most max(|aLeast|, |aMost|): each side added them in an
    order of its own, which leaves it within (n - 1) units of the last place of n times that magnitude of the
    exact sum; an AVG within that over n, and a rounding of its own."""
    if aOurs is None or aTheirs is None or not isinstance(aOurs, float) or not isinstance(aTheirs, float):
        return sameValue(aOurs, aTheirs)
    sCount = int(aCount or 0)
    sMagnitude = max(abs(float(aLeast or 0)), abs(float(aMost or 0)))
    sBound = 2 * max(sCount - 1, 0) * 2.0 ** -53 * sCount * sMagnitude
    if aAverage:
        sBound = sBound / max(sCount, 1) + 2 * 2.0 ** -52 * abs(aTheirs)
    return abs(aOurs - aTheirs) <= sBound


def sameRows(aOurs, aTheirs, aOrdered, aBounded=None):
    if len(aOurs) != len(aTheirs):
        return False
    aOurs, aTheirs = sorted(aOurs, key=rowKey), sorted(aTheirs, key=rowKey)
    for sMine, sYours in zip(aOurs, aTheirs):
        for i, (a, b) in enumerate(zip(sMine, sYours)):
            if aBounded and i in aBounded:
                sOfAverage, sCount, sLeast, sMost = aBounded[i]
                if not sameDoubleAggregate(a, b, sOfAverage, sYours[sCount], sYours[sLeast], sYours[sMost]):
                    return False
            elif not sameValue(a, b):
                return False
    return True


def readIntervals(aOurs, aTheirs):
    """psqlODBC hands an interval as text: read as an interval in each column where ours are intervals."""
    sKinds = {}
    for sRow in aOurs:
        for i, v in enumerate(sRow):
            if kindOf(v) in ('day-second', 'year-month'):
                sKinds[i] = kindOf(v)
    if not sKinds:
        return aTheirs
    def read(i, v):
        sValue = intervalFromText(v, sKinds[i]) if i in sKinds and isinstance(v, str) else None
        return v if sValue is None else sValue
    return [tuple(read(i, v) for i, v in enumerate(sRow)) for sRow in aTheirs]


def differs(aOurs, aTheirs, aSql):
    """Why the two outcomes differ, or None."""
    if allowed('a constant too wide') and aOurs[:2] == ('ok', 0) and aTheirs[0] == 'error' and \
            aSql.mOurs.startswith('UPDATE') and \
            re.match(r"\('(22003|22001)'", aTheirs[1]):
        return None                       # a value too wide for no row: PostgreSQL refuses it as it plans
    if aOurs[0] != aTheirs[0]:
        return 'refused on one side only: %r / %r' % (aOurs[1:2], aTheirs[1:2])
    if aOurs[0] == 'error':
        return None
    if aOurs[1] != aTheirs[1]:
        return 'row counts %r / %r' % (aOurs[1], aTheirs[1])
    if aOurs[2] is None:
        return None
    if len(aOurs[2]) != len(aTheirs[2]) or not all(sameName(a, b) for a, b in zip(aOurs[2], aTheirs[2])):
        return 'column names %r / %r' % (aOurs[2], aTheirs[2])
    if not sameRows(aOurs[3], readIntervals(aOurs[3], aTheirs[3]), aSql.mOrdered, aSql.mBounded):
        return 'rows %r / %r' % (aOurs[3][:8], aTheirs[3][:8])
    return None


CAUSES = [
    ('not run: the system refuses it', 'run where the system refuses it'),
    ('leading precision specifier', 'an interval described with a leading precision of 9'),
    ('operator does not exist', 'a pair of types with no comparison in the store'),
    ('comparison is not applicable', 'a pair of types with no comparison in the store'),
    ('no such column', 'a name not found'),
    ('does not exist', 'a name not found'),
    ('already exists', 'a name not found'),
    ('CHECK constraint', 'a CHECK decided otherwise'),
    ('check constraint', 'a CHECK decided otherwise'),
    ('could not determine data type of parameter', 'a parameter in a view'),
]


def cause(aWhy):
    """A short name of what a difference comes from, for the figures."""
    for sText, sCause in CAUSES:
        if sText in aWhy:
            return sCause
    sHow = aWhy.split(': ', 2)
    sHow = sHow[1] if sHow[0].startswith('then ') and len(sHow) > 1 else sHow[0]
    for sKind in ('refused on one side only', 'row counts', 'column names', 'rows'):
        if sHow.startswith(sKind):
            return sKind + (' (a table after it)' if aWhy.startswith('then ') else '')
    return sHow


# the data-type layer's own answers (valueoracle), when the build names its oracle program
ORACLE = None
LAYER_TYPES = {'integer': ('BIGINT',), 'double': ('DOUBLE',), 'real': ('REAL',)}
LAYER_OPERATORS = ('=', '<>', '<', '<=', '>', '>=')


def layerType(aType):
    """The layer's type of a column's values as the driver reads them back (a NUMBER of no precision is
    read as a float, which keeps not its value: none)."""
    if aType.mKind == 'number':
        return ('NUMBER', 38) if aType.mArgs else None
    return LAYER_TYPES.get(aType.mKind)


# the kinds of column a value made text is generated from, and the room || gives each operand (the longest VARCHAR)
RENDERED_KINDS = ('number', 'double', 'real', 'boolean', 'date', 'year-month', 'day-second')
CONCAT_ROOM = 4000


def renderedType(aType):
    """The layer's type of a column whose values are made text."""
    if aType.mKind == 'number':
        # a view's arithmetic is a NUMBER of no precision and scale
        return ('NUMBER',) + (tuple(aType.mArgs) if aType.mOurs else (38,))
    if aType.mKind in ('year-month', 'day-second'):
        # an interval of its column's own qualifier, leading and fractional precisions
        sFirst, sLast, sLead, sFraction = aType.mArgs
        return ('IYM' if aType.mKind == 'year-month' else 'IDS', sLead, sFraction if sLast == 'SECOND' else None,
                sFirst if sFirst == sLast else '%s TO %s' % (sFirst, sLast))
    return {'double': ('DOUBLE',), 'real': ('REAL',), 'boolean': ('BOOLEAN',), 'date': ('DATE',)}[aType.mKind]


# the interval types PostgreSQL's side reads a value as (layerValue), with every field
_WHOLE_INTERVALS = {'IYM': ('IYM', 6, None, 'YEAR TO MONTH'), 'IDS': ('IDS', 6, 6, 'DAY TO SECOND')}


def layerValue(aType, aValue):
    """A value as PostgreSQL's side read it, for the layer: a REAL at single precision, a BOOLEAN's word."""
    import struct
    if aType[0] == 'REAL':
        return struct.unpack('f', struct.pack('f', aValue))[0]
    if aType[0] == 'BOOLEAN':
        return 'TRUE' if aValue else 'FALSE'
    if aType[0] == 'DATE':
        return aValue.strftime('%Y-%m-%d %H:%M:%S') if isinstance(aValue, datetime.datetime) else \
            '%s 00:00:00' % aValue.isoformat()
    if aType[0] in ('IYM', 'IDS'):
        # psqlODBC's text of it, as the system's literal of the qualifier
        sValue = intervalFromText(aValue, 'year-month' if aType[0] == 'IYM' else 'day-second')
        if aType[0] == 'IYM':
            return '%s%d-%d' % ('-' if sValue.mMonths < 0 else '', abs(sValue.mMonths) // 12, abs(sValue.mMonths) % 12)
        sMicros = abs(sValue) // datetime.timedelta(microseconds=1)
        sSeconds, sFraction = divmod(sMicros, 1000000)
        return '%s%d %d:%d:%d.%06d' % ('-' if sValue < datetime.timedelta(0) else '', sSeconds // 86400,
                                       sSeconds // 3600 % 24, sSeconds // 60 % 60, sSeconds % 60, sFraction)
    return aValue if isinstance(aValue, float) else str(aValue)


def rendered(aSql, aTheirs, aFigures):
    """PostgreSQL's outcome of a statement whose values the store makes text, each value given the layer's text
    of it (its cast to a VARCHAR of the room); refused where the layer refuses a value."""
    if not aSql.mRendered or aTheirs[0] != 'ok' or aTheirs[3] is None:
        return aTheirs
    sRows = []
    for sRow in aTheirs[3]:
        sRow = list(sRow)
        for sAt, (sType, sRoom) in aSql.mRendered.items():
            if sRow[sAt] is None:
                continue
            sValue = layerValue(sType, sRow[sAt])
            if sType[0] in _WHOLE_INTERVALS:
                # the value as its column keeps it (PostgreSQL's text has every field)
                sStatus, sValue = ORACLE.cast(_WHOLE_INTERVALS[sType[0]], sValue, sType)
                if sStatus == 'ERR':
                    return ('error', 'the data-type layer refuses the value (%d)' % sValue)
            sStatus, sText = ORACLE.cast(sType, sValue, ('VARCHAR', sRoom))
            aFigures['layer renderings'] += 1
            if sStatus == 'ERR':
                return ('error', 'the data-type layer refuses the value (%d)' % sText)
            sRow[sAt] = sText
        sRows.append(tuple(sRow))
    return aTheirs[:3] + (sRows,)


def layerCheck(aCursor, aTable, aFigures):
    """Every pair of number columns of different types in the table compared by the store in PostgreSQL, row
    by row, in each operator, held to the data-type layer's comparison of the values read back: the first
    difference, or None."""
    sColumns = [c for c in aTable.mColumns if layerType(c.mType)]
    sPairs = [(a, b) for i, a in enumerate(sColumns) for b in sColumns[i + 1:] if a.mType.mKind != b.mType.mKind]
    if ORACLE is None or not sPairs:
        return None
    sItems = []
    for a, b in sPairs:
        sItems += [str(a.mName), str(b.mName)] + ['CASE WHEN %s %s %s THEN 1 ELSE 0 END' % (a.mName, o, b.mName)
                                                  for o in LAYER_OPERATORS]
    sResult = run(aCursor, Sql('SELECT %s FROM %s' % (', '.join(sItems), aTable.mName)), True)
    if sResult[0] != 'ok':
        # a table the generator has made and the statements not yet
        return None if '42S02' in sResult[1] else 'the layer check of %s was refused: %s' % (aTable.mName,
                                                                                              sResult[1])
    sWidth = 2 + len(LAYER_OPERATORS)
    for sRow in sResult[3]:
        for k, (a, b) in enumerate(sPairs):
            x, y = sRow[k * sWidth], sRow[k * sWidth + 1]
            if x is None or y is None:
                continue
            sWant = ORACLE.compare(layerType(a.mType), x if isinstance(x, float) else str(x),
                                   layerType(b.mType), y if isinstance(y, float) else str(y))
            aFigures['layer checks'] += 1
            sGot = [t == 1 for t in sRow[k * sWidth + 2:(k + 1) * sWidth]]
            if not isinstance(sWant, dict) or [sWant[o] for o in LAYER_OPERATORS] != sGot:
                return 'differs from the data-type layer: %s %r against %s %r: the store says %s, the layer %s' % (
                    a.mName, x, b.mName, y, sGot, sWant)
    return None


def runSeed(aSeed, aSteps, aOurs, aTheirs, aFigures, aOut):
    sGen = Generator(aSeed)
    sOurs, sTheirs = aOurs.cursor(), aTheirs.cursor()
    sSteps = [sGen.createTable()]
    if sGen.mRandom.random() < 0.8:
        sSteps.append(sGen.createTable(sGen.mTables[0]))
    sDifferences = []
    sMade = []
    i = 0
    while i < aSteps:
        sSql = sSteps.pop(0) if sSteps else sGen.step()
        i += 1
        sMine = run(sOurs, sSql, True)
        # what the system refuses and PostgreSQL would run is not given to PostgreSQL
        sYours = ('error', 'not run: the system refuses it') if sSql.mRefused else run(sTheirs, sSql, False)
        sYours = rendered(sSql, sYours, aFigures)
        if VERBOSE:
            aOut.write('%d.%d %s %r\n    %r\n    %r\n' % (aSeed, i, sSql.mOurs, sSql.mParams, sMine, sYours))
        aFigures['statements'] += 1
        aFigures['refused'] += sMine[0] == 'error' and sYours[0] == 'error'
        for sShape in sSql.mShapes:
            aFigures['shapes'][sShape] = aFigures['shapes'].get(sShape, 0) + 1
        if sMine[0] == 'error' and sSql.mOurs.startswith('CREATE'):
            sMadeOnly = (sGen.mViews if sSql.mOurs.startswith('CREATE VIEW') else sGen.mTables).pop()
            if sYours[0] == 'ok':
                run(sTheirs, Sql('DROP %s %s' % (sSql.mOurs.split()[1], sMadeOnly.mName)), False)
            if not sGen.mTables:
                return sDifferences
        elif sSql.mOurs.startswith('CREATE'):
            sMade.append(sSql.mOurs.split()[0:3])
        sWhy = differs(sMine, sYours, sSql)
        if sWhy is None:
            # every table and view after every step
            for sTable in sGen.mTables + sGen.mViews:
                sAll = Sql('SELECT * FROM %s' % sTable.mName)
                sWhy = differs(run(sOurs, sAll, True), run(sTheirs, sAll, False), sAll)
                aFigures['tables compared'] += 1
                if sWhy is not None:
                    sWhy = 'then %s: %s' % (sTable.mName, sWhy)
                    break
            for sTable in sGen.mTables if sWhy is None else ():
                sWhy = layerCheck(sOurs, sTable, aFigures)
                if sWhy is not None:
                    sWhy = 'then %s: %s' % (sTable.mName, sWhy)
                    break
        if sWhy is not None:
            sDifferences.append((aSeed, i, sSql, sWhy))
            aFigures['differing'].append((sorted(sSql.mShapes) or ['plain'], cause(sWhy)))
            aOut.write('seed %d step %d: %s\n    ours:   %s\n    theirs: %s\n    params: %r\n' % (
                aSeed, i, sWhy, sSql.mOurs, sSql.mTheirs, sSql.mParams))
            break                        # the two stores part ways here: the next seed
    aFigures['pairs'] |= sGen.mPairs
    for sTable in reversed(sGen.mViews):
        for sCursor, sOursSide in ((sOurs, True), (sTheirs, False)):
            run(sCursor, Sql('DROP VIEW %s' % sTable.mName), sOursSide)
    for sTable in reversed(sGen.mTables):
        for sCursor, sOursSide in ((sOurs, True), (sTheirs, False)):
            run(sCursor, Sql('DROP TABLE %s' % sTable.mName), sOursSide)
    return sDifferences


def main():
    global NAMES, VERBOSE
    sParser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sParser.add_argument('--driver', required=True)
    sParser.add_argument('--seeds', type=int, default=None)
    sParser.add_argument('--first-seed', type=int, default=1)
    sParser.add_argument('--steps', type=int, default=60)
    sParser.add_argument('--no-names', action='store_true', help='plain capital ASCII names only')
    sParser.add_argument('--verbose', action='store_true', help='every statement and both outcomes')
    sParser.add_argument('--worker', nargs=2, metavar=('OURS', 'THEIRS'), help=argparse.SUPPRESS)
    sArgs = sParser.parse_args()
    NAMES = not sArgs.no_names
    VERBOSE = sArgs.verbose
    sSeeds = sArgs.seeds or (200 if os.environ.get('VEL_FULL_SWEEPS') == '1' else 6)
    if sArgs.worker:
        return work(sArgs, sSeeds)
    import pgserver
    sPython = findPyodbcPython()
    if sPython is None or not os.path.exists(PSQL_DRIVER):
        print('skipped: pyodbc or psqlODBC is not installed')
        return SKIP
    sDir = tempfile.mkdtemp(prefix='velpgdiff-')
    sViolations = os.path.join(sDir, 'violations.log')
    open(sViolations, 'w').close()
    sServer = pgserver.PrivatePostgres(sDir, USER.lower(), PASSWORD)
    # the demo's store: a cluster of its own and the peer on it, as ./velsql-demo starts them
    import pgcluster
    sCluster = None
    sPeerPython = pythonWith('psycopg')
    if sPeerPython is None:
        print('skipped: psycopg is not installed')
        return SKIP
    sCluster = pgcluster.DemoCluster(os.path.join(sDir, 'demo'))
    sCluster.durable = False
    try:
        sStore = ['--pg', sCluster.open()[1]]
    except pgcluster.Absent as sErr:
        print('skipped: %s' % sErr)
        return SKIP
    sPeer = subprocess.Popen([sPeerPython, os.path.join(HERE, 'peer.py'), '--port', '0', '--user',
                              '%s=%s' % (USER, PASSWORD), '--live-dictionary'] + sStore +
                             ['--violations', sViolations], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True, env=dict(os.environ, PYTHONDONTWRITEBYTECODE='1'))
    try:
        sPort = sPeer.stdout.readline().strip()
        if not sPort.isdigit():
            raise RuntimeError('the test peer did not start')
        try:
            sServer.start()
        except pgserver.Absent as sErr:
            print('skipped: %s' % sErr)
            return SKIP
        sDriver = os.path.abspath(sArgs.driver)
        sOurs = 'DRIVER=%s;HOST=127.0.0.1;PORT=%s;UID=%s;PWD=%s' % (sDriver, sPort, USER, PASSWORD)
        sTheirs = 'DRIVER=%s;Servername=%s;Port=%s;Database=postgres;UID=%s;PWD=%s;BoolsAsChar=0' % (
            PSQL_DRIVER, sServer.dir, sServer.port, USER.lower(), PASSWORD)
        sEnv = {k: v for k, v in os.environ.items() if not k.startswith('ODBC')}
        sPreload = sanitizerPreload(sDriver)
        if sPreload:
            sEnv['LD_PRELOAD'] = ' '.join(sPreload)
            sEnv['ASAN_OPTIONS'] = 'detect_leaks=0'
        sCommand = [sPython, os.path.abspath(__file__), '--driver', sDriver, '--seeds', str(sSeeds), '--first-seed',
                    str(sArgs.first_seed), '--steps', str(sArgs.steps), '--worker', sOurs, sTheirs]
        if sArgs.no_names:
            sCommand.append('--no-names')
        if sArgs.verbose:
            sCommand.append('--verbose')
        sCode = subprocess.run(sCommand, env=sEnv).returncode
        # a figure, not a check: what the peer held at most, nested statements and all
        try:
            with open('/proc/%d/status' % sPeer.pid, encoding='ascii') as f:
                sPeak = next((l.split(':', 1)[1].strip() for l in f if l.startswith('VmHWM:')), 'unknown')
            print("the peer's peak memory: %s" % sPeak)
        except OSError:
            pass
        with open(sViolations, encoding='utf-8') as f:
            sBroken = f.read()
        if sBroken:
            print('the client broke the protocol:\n' + sBroken)
            return 1
        return sCode
    finally:
        sPeer.terminate()
        sPeer.wait(timeout=30)
        sServer.stop()
        if sCluster is not None:
            sCluster.stop('immediate')
        shutil.rmtree(sDir, ignore_errors=True)


def pythonWith(aModule):
    """An interpreter that imports aModule (the peer on PostgreSQL needs psycopg): this one, or Debian's."""
    sFound = [p for p in (sys.executable, '/usr/bin/python3') if os.path.exists(p)]
    return next((p for p in sFound if subprocess.run([p, '-c', 'import ' + aModule], stdout=subprocess.DEVNULL,
                                                     stderr=subprocess.DEVNULL).returncode == 0), None)


def work(aArgs, aSeeds):
    global ORACLE
    import pyodbc
    import valueoracle
    ORACLE = valueoracle.Oracle.fromEnvironment()
    sOurs = connect(pyodbc, aArgs.worker[0], True)
    sTheirs = connect(pyodbc, aArgs.worker[1], False)
    sFigures = {'statements': 0, 'refused': 0, 'tables compared': 0, 'shapes': {}, 'differing': [], 'pairs': set(),
                'layer checks': 0, 'layer renderings': 0}
    sDifferences = []
    for sSeed in range(aArgs.first_seed, aArgs.first_seed + aSeeds):
        try:
            sDifferences += runSeed(sSeed, aArgs.steps, sOurs, sTheirs, sFigures, sys.stdout)
        except Exception:              # noqa: BLE001 -- the seed is reported, the run goes on
            traceback.print_exc()
            sDifferences.append((sSeed, None, None, 'the run failed'))
    print('seeds %d, statements %d (refused on both sides %d), tables compared %d, differences %d' % (
        aSeeds, sFigures['statements'], sFigures['refused'], sFigures['tables compared'], len(sDifferences)))
    print('comparisons held to the data-type layer: %s' % (
        sFigures['layer checks'] if ORACLE else 'none (VEL_PEER_NUMERIC_ORACLE names no oracle program)'))
    print('values made text held to the data-type layer: %d' % sFigures['layer renderings'])
    print('statements by shape: %s' % ', '.join('%s %d' % i for i in sorted(sFigures['shapes'].items())))
    print('pairs of types compared (%d): %s' % (len(sFigures['pairs']), ', '.join(
        '%s/%s' % p for p in sorted(sFigures['pairs']))))
    sCauses = {}
    for sShapes, sHow in sFigures['differing']:
        sKey = '%s (%s)' % ('+'.join(sShapes), sHow)
        sCauses[sKey] = sCauses.get(sKey, 0) + 1
    for sKey, sCount in sorted(sCauses.items(), key=lambda i: -i[1]):
        print('differing: %d %s' % (sCount, sKey))
    print('allowed differences:')
    for sAllowed in ALLOWED:
        print('  - %s: %s' % sAllowed)
    return 1 if sDifferences else 0


if __name__ == '__main__':
    sys.exit(main())
