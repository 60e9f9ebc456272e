"""The data-type layer's types inside PostgreSQL (test/peer/pglibrary, declared by peerlib/pglibrary.py), held to
the layer itself: every expected value, comparison and error is the oracle program's answer for the same typed
values (valueoracle), or Python's datetime and float where the layer has no operation of its own.

Needs the module (VEL_PG_LIBRARY), the oracle program (VEL_PEER_NUMERIC_ORACLE), both set by the build, psycopg
and a private PostgreSQL cluster. The module is declared by the cluster's superuser; the values are used by an
unprivileged role, as the store's sessions use them.
"""
import datetime
import os
import random
import shutil
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))

import pgcluster  # noqa: E402
import pgserver  # noqa: E402
import valueoracle  # noqa: E402
from peerlib import images as im  # noqa: E402
from peerlib import pglibrary  # noqa: E402
from peerlib import pgstore  # noqa: E402,F401  (puts Debian's psycopg on the path)

try:
    import psycopg
    import psycopg.adapt
    import psycopg.pq
except ImportError:
    psycopg = None

ADMIN, ADMIN_PASSWORD = 'typesetter', 'kern-and-lead-41'
ROLE, DATABASE = 'typecaster', 'typeworks'
SEARCH_PATH = 'vel_user, vel_rules, pg_catalog'

_gDir = _gServer = _gAdminDsn = _gDsn = _gOracle = _gModule = None


def setUpModule():
    global _gDir, _gServer, _gAdminDsn, _gDsn, _gOracle, _gModule
    if psycopg is None:
        raise unittest.SkipTest('the PostgreSQL client library (python3-psycopg) is not installed')
    _gModule = os.environ.get('VEL_PG_LIBRARY')
    if not _gModule or not os.path.exists(_gModule):
        raise unittest.SkipTest('the PostgreSQL module velpgtypes is not built (VEL_PG_LIBRARY)')
    _gOracle = valueoracle.Oracle.fromEnvironment()
    if _gOracle is None:
        raise unittest.SkipTest('the oracle program is not built (VEL_PEER_NUMERIC_ORACLE)')
    _gDir = tempfile.mkdtemp(prefix='velpeer-pglibrary-')
    _gServer = pgserver.PrivatePostgres(_gDir, ADMIN, ADMIN_PASSWORD, port='6243')
    try:
        _gServer.start()
    except pgserver.Absent as sErr:
        shutil.rmtree(_gDir, ignore_errors=True)
        raise unittest.SkipTest(str(sErr))
    _gDsn = _gServer.make_store(ROLE, DATABASE, install=False)
    _gAdminDsn = 'host=%s port=%s dbname=%s user=%s passfile=%s' % (
        _gServer.dir, _gServer.port, DATABASE, ADMIN, _gServer.passfile)
    pgcluster.open_path_for_server(_gModule)
    with psycopg.connect(_gAdminDsn, autocommit=True) as sConn:
        pglibrary.install(sConn.cursor(), _gModule)


def tearDownModule():
    if _gOracle is not None:
        _gOracle.close()
    if _gServer is not None:
        _gServer.stop()
    if _gDir is not None:
        shutil.rmtree(_gDir, ignore_errors=True)


def connect():
    return psycopg.connect(_gDsn, autocommit=True, options='-c search_path=%s' % SEARCH_PATH.replace(' ', ''))


# ------------------------------------------------------------------- types

# a type as (SQL text, the oracle's kind); intervals rendered by the oracle with their leading precision
T = {
    'NUMBER': ('"NUMBER"', ('NUMBER', 38)),
    'NUMBER(10,2)': ('"NUMBER"(10,2)', ('NUMBER', 10, 2)),
    'NUMBER(20,6)': ('"NUMBER"(20,6)', ('NUMBER', 20, 6)),
    'NUMBER(5,-2)': ('"NUMBER"(5,-2)', ('NUMBER', 5, -2)),
    'FLOAT(10)': ('"NUMBER"(FLOAT,10)', ('FLOAT', 10)),
    'FLOAT': ('"NUMBER"(FLOAT)', ('FLOAT', 126)),
    'DOUBLE': ('"NATIVE_DOUBLE"', ('DOUBLE',)),
    'REAL': ('"NATIVE_REAL"', ('REAL',)),
    'SMALLINT': ('int2', ('SMALLINT',)),
    'INTEGER': ('int4', ('INTEGER',)),
    'BIGINT': ('int8', ('BIGINT',)),
    'BOOLEAN': ('boolean', ('BOOLEAN',)),
    'CHAR(5)': ('"CHARACTER"(5)', ('CHAR', 5, None, None, 'CHARACTERS')),
    'CHAR(3)': ('"CHARACTER"(3)', ('CHAR', 3, None, None, 'CHARACTERS')),
    'VARCHAR(3)': ('"CHARACTER VARYING"(3)', ('VARCHAR', 3, None, None, 'CHARACTERS')),
    'VARCHAR(40)': ('"CHARACTER VARYING"(40)', ('VARCHAR', 40, None, None, 'CHARACTERS')),
    'VARCHAR(4000)': ('"CHARACTER VARYING"(4000)', ('VARCHAR', 4000, None, None, 'CHARACTERS')),
    'CHAR(5 OCTETS)': ('"CHARACTER"(5,OCTETS)', ('CHAR', 5, None, None, 'OCTETS')),
    'VARCHAR(3 OCTETS)': ('"CHARACTER VARYING"(3,OCTETS)', ('VARCHAR', 3, None, None, 'OCTETS')),
    'LONGVARCHAR': ('"CHARACTER LONG VARYING"', ('LONGVARCHAR', 104857600)),
    'BINARY(4)': ('"BINARY"(4)', ('BINARY', 4)),
    'BINARY(2)': ('"BINARY"(2)', ('BINARY', 2)),
    'VARBINARY(8)': ('"BINARY VARYING"(8)', ('VARBINARY', 8)),
    'LONGVARBINARY': ('"BINARY LONG VARYING"', ('LONGVARBINARY', 104857600)),
    'DATE': ('"DATE"', ('DATE',)),
    'TIME(6)': ('"TIME WITHOUT TIME ZONE"(6)', ('TIME', 6)),
    'TIMESTAMP(6)': ('"TIMESTAMP WITHOUT TIME ZONE"(6)', ('TIMESTAMP', 6)),
    'TIMESTAMP(0)': ('"TIMESTAMP WITHOUT TIME ZONE"(0)', ('TIMESTAMP', 0)),
    'TIMETZ(6)': ('"TIME WITH TIME ZONE"(6)', ('TIMETZ', 6)),
    'TIMESTAMPTZ(6)': ('"TIMESTAMP WITH TIME ZONE"(6)', ('TIMESTAMPTZ', 6)),
    'IYM': ('"INTERVAL YEAR TO MONTH"(\'YEAR TO MONTH\',2)', ('IYM', 2, None, 'YEAR TO MONTH')),
    'IY': ('"INTERVAL YEAR TO MONTH"(\'YEAR\',2)', ('IYM', 2, None, 'YEAR')),
    'IM': ('"INTERVAL YEAR TO MONTH"(\'MONTH\',4)', ('IYM', 4, None, 'MONTH')),
    'IDS': ('"INTERVAL DAY TO SECOND"(\'DAY TO SECOND\',2,6)', ('IDS', 2, 6, 'DAY TO SECOND')),
    'ID': ('"INTERVAL DAY TO SECOND"(\'DAY\',3,0)', ('IDS', 3, 0, 'DAY')),
    'IS': ('"INTERVAL DAY TO SECOND"(\'SECOND\',6,6)', ('IDS', 6, 6, 'SECOND')),
}
TEXT = ('text', ('VARCHAR', 4000))
MIRROR = {'=': '=', '<>': '<>', '<': '>', '<=': '>=', '>': '<', '>=': '<='}


def typed(aType, aText):
    """The SQL of a value of a type, read from its text by a cast of the text (the modifier applied); a binary
    value, which the layer casts from no text, by its type's input."""
    sSql = T[aType][0] if isinstance(aType, str) else aType[0]
    if kind(aType)[0] in ('BINARY', 'VARBINARY', 'LONGVARBINARY'):
        return "%s::%s" % (literal(aText), sSql)
    return "CAST(%s::text AS %s)" % (literal(aText), sSql)


def literal(aText):
    return "'" + aText.replace("'", "''") + "'"


def kind(aType):
    return T[aType][1] if isinstance(aType, str) else aType[1]


class LibraryCase(unittest.TestCase):
    """A connection of the store's role, and the two ways a statement ends: its rows, or the layer's code."""

    @classmethod
    def setUpClass(cls):
        cls.mConn = connect()

    @classmethod
    def tearDownClass(cls):
        cls.mConn.close()

    def run_(self, aSql, aArgs=None):
        """('OK', rows) or ('ERR', code) with the SQLSTATE checked against the code's."""
        sCur = self.mConn.cursor()
        try:
            sCur.execute(aSql, aArgs)
            return ('OK', sCur.fetchall() if sCur.description else sCur.rowcount)
        except psycopg.Error as sErr:
            sDetail = sErr.diag.message_detail
            if sDetail is None or not sDetail.isdigit():
                raise AssertionError('%s failed without the layer\'s code: %s' % (aSql, sErr)) from sErr
            self.assertEqual(sErr.diag.sqlstate, _gOracle.sqlstate(int(sDetail)), aSql)
            return ('ERR', int(sDetail))

    def one(self, aSql, aArgs=None):
        sResult = self.run_(aSql, aArgs)
        if sResult[0] == 'ERR':
            return sResult
        return ('OK', sResult[1][0][0])

    def execute(self, aSql, aArgs=None):
        sCur = self.mConn.cursor()
        sCur.execute(aSql, aArgs)
        return sCur.fetchall() if sCur.description else None


# ------------------------------------------------------------------- text

class TextTest(LibraryCase):
    """Input and output by the layer's default models, each value as the layer reads and renders it."""

    CASES = [
        ('NUMBER', '1.50'), ('NUMBER', '-0.000123e-5'), ('NUMBER', '12345678901234567890123456789012345678901'),
        ('NUMBER', 'abc'), ('NUMBER', '1e126'), ('NUMBER(10,2)', '2.555'), ('NUMBER(10,2)', '-2.555'),
        ('NUMBER(10,2)', '123456789.1'), ('NUMBER(5,-2)', '12345'), ('FLOAT(10)', '0.1234567890123'),
        ('FLOAT', '1.23456789012345678901234567890123456789'),
        ('DOUBLE', '0.1'), ('DOUBLE', '99.99999999999999'), ('DOUBLE', '1e308'), ('DOUBLE', '1e309'),
        ('DOUBLE', 'NaN'), ('DOUBLE', '-0'), ('REAL', '16777217'), ('REAL', '3.4e39'),
        # a DOUBLE's text: more digits than it keeps, the ends of its range, blanks and what is no number
        ('DOUBLE', '1.23456789012345678'), ('DOUBLE', '9.99999999999999951'), ('DOUBLE', '1.7976931348623157e308'),
        ('DOUBLE', '1.79769313486232e308'), ('DOUBLE', '2.4703282292062328e-324'), ('DOUBLE', '2.47e-324'),
        ('DOUBLE', '1e-99999999999'), ('DOUBLE', '-.0'), ('DOUBLE', ' - 1.5 '), ('DOUBLE', '0.e1'),
        ('DOUBLE', '0.'), ('DOUBLE', '1e'), ('DOUBLE', ' '), ('DOUBLE', 'Infinity'),
        ('CHAR(5)', 'ab'), ('CHAR(5)', 'abcdef'), ('CHAR(5)', 'äöü'), ('CHAR(5 OCTETS)', 'äöü'), ('VARCHAR(3)', 'abcd'),
        ('VARCHAR(3)', 'ab '), ('VARCHAR(3 OCTETS)', 'äb'), ('LONGVARCHAR', 'ab'), ('LONGVARCHAR', 'äöü ' * 40),
        ('BINARY(4)', '0A0B'), ('BINARY(4)', '0A0B0C0D0E'), ('BINARY(4)', 'zz'), ('VARBINARY(8)', 'a1b2'),
        ('DATE', '2024-02-29 13:45:59'), ('DATE', '2024-02-30 00:00:00'), ('DATE', '-0044-03-15 10:00:00'),
        ('DATE', '0001-01-01 00:00:00'), ('TIMESTAMP(6)', '2024-01-31 12:00:00.1234567'),
        ('TIMESTAMP(0)', '2024-01-31 12:00:00.5'), ('TIMESTAMP(6)', '-4712-01-01 00:00:00.000000'),
        ('TIME(6)', '23:59:59.999999'), ('TIME(6)', '25:00:00'),
        ('TIMESTAMPTZ(6)', '2024-01-31 12:00:00.000000 +09:00'), ('TIMESTAMPTZ(6)', '2024-01-31 12:00:00'),
        ('TIMESTAMPTZ(6)', '2024-01-31 12:00:00 +09:00'),
        ('TIMETZ(6)', '10:00:00.000000 +01:00'), ('TIMETZ(6)', '10:00:00.000000 +15:00'),
        ('IYM', '1-6'), ('IYM', '123-6'), ('IYM', '-0-11'), ('IY', '5'), ('IM', '25'),
        ('IDS', '3 04:05:06.1234567'), ('IDS', '-0 23:59:59'), ('ID', '12'), ('IS', '1.5'), ('IDS', '1 25:00:00'),
    ]

    def test_values_read_and_rendered_as_the_layer_does(self):
        for sType, sText in self.CASES:
            with self.subTest(type=sType, text=sText):
                sExpected = _gOracle.value(kind(sType), sText)
                if kind(sType)[0] in ('BINARY', 'VARBINARY'):
                    # the layer makes no character value of octets: their text is the type's own
                    sGot = self.one('SELECT concat(%s)' % typed(sType, sText))
                    if sExpected[0] == 'ERR' and sGot[0] == 'ERR':
                        self.assertEqual(_gOracle.sqlstate(sGot[1]), _gOracle.sqlstate(sExpected[1]))
                    else:
                        self.assertEqual(sGot, sExpected)
                elif sExpected[0] == 'OK':
                    # rendered as the column's type renders it (an interval with its leading precision)
                    sGot = self.one('SELECT CAST(%s AS "CHARACTER VARYING"(4000))' % typed(sType, sText))
                    sExpectedText = _gOracle.cast(kind(sType), sText, ('VARCHAR', 4000))
                    self.assertEqual(sGot, sExpectedText)
                else:
                    self.assertEqual(self.one('SELECT %s' % typed(sType, sText)), sExpected)

    def test_input_function_reads_a_literal_as_the_text_cast_does(self):
        # PostgreSQL reads a literal by the type's input function, then applies the modifier as a length
        # coercion: the same value, and a refusal of the same SQLSTATE (an overflow of the modifier is the
        # cast's code, where the cast of a text reports the text setter's)
        for sType, sText in self.CASES:
            if sType[0] == 'I' and sType not in ('IYM', 'IDS') or kind(sType)[0] in ('BINARY', 'VARBINARY'):
                continue    # a single-field qualifier reaches the type through a cast of its text
            with self.subTest(type=sType, text=sText):
                sGot = self.one('SELECT %s::%s::"CHARACTER LONG VARYING"' % (literal(sText), T[sType][0]))
                sExpected = self.one('SELECT %s::"CHARACTER LONG VARYING"' % typed(sType, sText))
                if sExpected[0] == 'ERR' and sGot[0] == 'ERR':
                    self.assertEqual(_gOracle.sqlstate(sGot[1]), _gOracle.sqlstate(sExpected[1]))
                else:
                    self.assertEqual(sGot, sExpected)

    def test_output_is_the_types_own_text(self):
        # the output function (concat() calls it) is the type's rendering: a double's 15 digits, a year's sign
        # (a zoned value in its own zone, whatever day or year the zone crosses, at the ends of the range)
        sZoned = [(t, v) for t in ('TIMESTAMPTZ(6)', 'TIMETZ(6)') for v in ComparisonTest.EDGES[t]]
        for sType, sText in [('DOUBLE', '0.30000000000000004'), ('NUMBER', '-1.5e-3'), ('DATE', '-0044-03-15 10:00:00'),
                             ('TIMESTAMPTZ(6)', '2024-01-31 12:00:00.500000 -03:30'), ('BINARY(4)', '0a0b'),
                             ('TIMESTAMPTZ(6)', '2024-01-31 12:00:00.000010 +05:45'),
                             ('TIMETZ(6)', '00:00:00.5 -00:30')] + sZoned:
            with self.subTest(type=sType, text=sText):
                self.assertEqual(self.one('SELECT concat(%s)' % typed(sType, sText)),
                                 _gOracle.value(kind(sType), sText))

    def test_modifiers_are_the_layers_ranges(self):
        for sDeclared, sCode in (('"NUMBER"(39)', 12179), ('"NUMBER"(10,128)', 12181), ('"NUMBER"(FLOAT,127)', 12179),
                                 ('"CHARACTER"(2001)', 12179), ('"CHARACTER VARYING"(0)', 12179),
                                 ('"TIMESTAMP WITHOUT TIME ZONE"(7)', 12179),
                                 ('"INTERVAL YEAR TO MONTH"(\'DAY\',2)', 12177),
                                 ('"INTERVAL DAY TO SECOND"(\'HOUR TO SECOND\',7,2)', 12180)):
            with self.subTest(type=sDeclared):
                self.assertEqual(self.one("SELECT NULL::%s" % sDeclared), ('ERR', sCode))
        self.assertEqual(self.one("SELECT format_type('vel_rules.\"NUMBER\"'::regtype, %s)",
                                  [(12 << 8) | (3 + 128)]), ('OK', '"NUMBER"(12,3)'))


# ------------------------------------------------------------------- comparisons

def truths(aRow):
    return dict(zip(valueoracle.OPERATORS, aRow))


class ComparisonTest(LibraryCase):
    """Every operator both ways round, as the layer compares two typed values (its resolution included)."""

    PAIRS = [
        ('DOUBLE', '99.99999999999999', 'NUMBER', '100'),
        ('DOUBLE', '0.30000000000000004', 'NUMBER', '0.3'),
        ('REAL', '16777216', 'INTEGER', '16777217'),
        ('REAL', '0.1', 'NUMBER', '0.1'),
        ('DOUBLE', '0.1', 'REAL', '0.1'),
        ('INTEGER', '5', 'NUMBER', '5.0'),
        ('BIGINT', '9223372036854775807', 'NUMBER', '9223372036854775807.5'),
        ('SMALLINT', '-3', 'DOUBLE', '-3'),
        ('NUMBER', '5', TEXT, '5.00'),
        ('NUMBER', '5', TEXT, 'five'),
        ('DOUBLE', '100', TEXT, '99.99999999999999'),
        ('CHAR(5)', 'a', 'CHAR(3)', 'a  '),
        ('CHAR(5)', 'a', 'VARCHAR(40)', 'a'),
        ('CHAR(5)', 'a', TEXT, 'a    '),
        ('VARCHAR(40)', 'a', 'LONGVARCHAR', 'a '),
        ('BINARY(4)', '0A', 'BINARY(2)', '0A00'),
        ('BINARY(4)', '0A', 'VARBINARY(8)', '0A'),
        ('DATE', '2024-01-01 10:00:00', 'TIMESTAMP(6)', '2024-01-01 10:00:00.000001'),
        ('DATE', '2024-01-01 10:00:00', 'TIMESTAMPTZ(6)', '2024-01-01 10:00:00.000000 +00:00'),
        ('TIMESTAMPTZ(6)', '2024-01-01 10:00:00.0 +01:00', 'TIMESTAMPTZ(6)', '2024-01-01 09:00:00.0 +00:00'),
        ('TIMETZ(6)', '10:00:00.0 +01:00', 'TIMETZ(6)', '09:00:00.0 +00:00'),
        ('TIME(6)', '09:00:00', 'TIMETZ(6)', '09:00:00.0 +00:00'),
        ('DATE', '2024-01-01 00:00:00', TEXT, '2024-01-01 00:00:00'),
        ('IY', '5', 'NUMBER', '5'),
        ('IM', '60', 'IY', '5'),
        ('IDS', '1 00:00:00', 'ID', '1'),
        ('ID', '2', 'INTEGER', '2'),
        ('BOOLEAN', 'TRUE', 'VARCHAR(40)', 'TRUE'),
        ('BOOLEAN', 'TRUE', 'VARCHAR(40)', 'yes'),
    ]

    def check(self, aLeftType, aLeft, aRightType, aRight):
        sExpected = _gOracle.compareResolved(kind(aLeftType), aLeft, kind(aRightType), aRight)
        sLeft, sRight = typed(aLeftType, aLeft), typed(aRightType, aRight)
        sGot = self.run_('SELECT %s' % ', '.join('%s %s %s' % (sLeft, o, sRight) for o in valueoracle.OPERATORS))
        if sGot[0] == 'ERR':
            self.assertEqual(sGot, sExpected)
        else:
            self.assertEqual(truths(sGot[1][0]), sExpected)

    def test_pairs_both_ways(self):
        for sLeftType, sLeft, sRightType, sRight in self.PAIRS:
            for sArgs in ((sLeftType, sLeft, sRightType, sRight), (sRightType, sRight, sLeftType, sLeft)):
                with self.subTest(pair=sArgs):
                    self.check(*sArgs)

    def test_pairs_the_rules_refuse(self):
        for sLeftType, sLeft, sRightType, sRight in (('DATE', '2024-01-01 00:00:00', 'NUMBER', '1'),
                                                     ('IYM', '1-0', 'IDS', '1 00:00:00'),
                                                     ('TIME(6)', '10:00:00', 'DATE', '2024-01-01 00:00:00')):
            with self.subTest(left=sLeftType, right=sRightType):
                self.assertEqual(_gOracle.compareResolved(kind(sLeftType), sLeft, kind(sRightType), sRight),
                                 ('ERR', 12119))
                # no operator: PostgreSQL refuses the statement before any value is met
                with self.assertRaises(psycopg.errors.UndefinedFunction):
                    self.execute('SELECT %s = %s' % (typed(sLeftType, sLeft), typed(sRightType, sRight)))

    # values whose order the sort's short keys cannot tell alone: one instant in many zones, the hours either
    # side of a change of offset, a day or a year crossed by the zone, the ends of the ranges
    EDGES = {
        'TIMESTAMPTZ(6)': ['2024-03-31 01:59:59.999999 +01:00', '2024-03-31 03:00:00.0 +02:00',
                           '2024-03-31 00:59:59.999999 +00:00', '2024-03-31 01:00:00.000001 +00:00',
                           '2024-10-27 02:30:00.0 +02:00', '2024-10-27 02:30:00.0 +01:00',
                           '2024-10-27 00:30:00.0 +00:00', '2024-10-27 01:30:00.0 +00:00',
                           '2024-03-10 01:59:59.999999 -05:00', '2024-03-10 03:00:00.0 -04:00',
                           '2024-12-31 23:30:00.0 -01:00', '2025-01-01 00:30:00.0 +00:00',
                           '2025-01-01 13:30:00.0 +13:00', '2024-12-31 11:00:00.0 -13:30',
                           '2024-02-29 23:59:59.999999 +00:00', '2024-03-01 08:59:59.999999 +09:00',
                           '-4712-01-01 00:00:00.0 +00:00', '-4712-01-01 12:00:00.0 +12:00',
                           '9999-12-31 23:59:59.999999 +00:00', '9999-12-31 10:59:59.999999 -13:00',
                           '-0044-03-15 10:00:00.0 +01:00', '-0044-03-15 09:00:00.0 +00:00'],
        'TIMETZ(6)': ['10:00:00.0 +01:00', '09:00:00.0 +00:00', '18:00:00.0 +09:00', '00:00:00.0 -09:00',
                      '23:30:00.0 -01:00', '00:30:00.0 +00:00', '00:30:00.0 +01:00', '23:59:59.999999 +13:00',
                      '00:00:00.0 +00:00', '23:59:59.999999 +00:00', '00:00:00.0 -13:00', '13:00:00.0 +13:00'],
        'IDS': ['1 00:00:00.0', '0 23:59:59.999999', '-0 00:00:00.000001', '99 23:59:59.999999', '-99 23:59:59.999999',
                '0 00:00:00.0', '-0 00:00:00.0'],
        'IYM': ['1-0', '0-11', '-0-1', '99-11', '-99-11', '0-0'],
    }

    def test_order_by_and_indexes_sort_as_the_layer_orders(self):
        # by every road PostgreSQL sorts a column: the short keys and ties (a sort), the whole comparison (a
        # sort with a bound, which keeps no short key; the first few only), backwards, and an index built by a
        # sort or by inserts; each next value not below the last by the layer's order, NULLs together
        sRandom = random.Random(71)
        sCur = self.mConn.cursor()
        for sType in ('DOUBLE', 'NUMBER', 'CHAR(5)', 'VARCHAR(40)', 'VARBINARY(8)', 'BINARY(4)', 'DATE', 'TIMESTAMP(6)',
                      'TIMESTAMPTZ(6)', 'TIMETZ(6)', 'IYM', 'IDS'):
            sValues = [randomText(sRandom, sType) for _ in range(60)] + self.EDGES.get(sType, [])
            sValues = [v for v in sValues if _gOracle.value(kind(sType), v)[0] == 'OK']
            sValues += sValues[:10] + [v for v in sValues if v in self.EDGES.get(sType, ())]
            if kind(sType)[0] in ('DOUBLE', 'NUMBER'):
                sValues += ['99.99999999999999', '100', '-0', '0', '-1e-300']
            if kind(sType)[0] == 'DOUBLE':
                sValues += ['4.9e-324', '-4.9e-324', '1.7976931348623157e308', '-1.7976931348623157e308']

            def order(aLeft, aRight):
                sTruth = _gOracle.compareResolved(kind(sType), aLeft, kind(sType), aRight)
                return -1 if sTruth['<'] else (0 if sTruth['='] else 1)

            def check(aGot, aBackwards=False, aFirst=None):
                sNulls = [i for i, t in enumerate(aGot) if t is None]
                self.assertEqual(sNulls, list(range(len(sNulls))) if aBackwards else
                                 list(range(len(aGot) - len(sNulls), len(aGot))))
                sGot = [t for t in aGot if t is not None]
                if aFirst is None:
                    self.assertEqual((len(sNulls), sorted(sGot)), (NULLS, sorted(sValues)))
                for sBefore, sAfter in zip(sGot, sGot[1:]):
                    self.assertLessEqual(order(sBefore, sAfter) * (-1 if aBackwards else 1), 0, (sBefore, sAfter))
                if aFirst is not None:
                    # the first few: none of the values left out comes before the last of them
                    sLast = sGot[-1]
                    self.assertTrue(all(order(v, sLast) >= 0 for v in aFirst if v not in sGot), sLast)

            NULLS = 3
            for sIndexed in ('', 'built', 'inserted'):
                sCur.execute('CREATE TEMPORARY TABLE ordered (t text, v %s)' % T[sType][0])
                if sIndexed == 'inserted':
                    sCur.execute('CREATE INDEX ordered_v ON ordered (v)')
                for sValue in sValues:
                    sCur.execute('INSERT INTO ordered VALUES (%s, %s)' % (literal(sValue), typed(sType, sValue)))
                sCur.execute('INSERT INTO ordered SELECT NULL, NULL FROM generate_series(1, %d)' % NULLS)
                if sIndexed == 'built':
                    sCur.execute('CREATE INDEX ordered_v ON ordered (v)')
                if sIndexed:
                    sCur.execute('SET enable_seqscan = off')
                    sCur.execute('SET enable_sort = off')
                    sCur.execute('ANALYZE ordered')
                for sRoad, sBackwards, sFirst in (('', False, None), (' DESC', True, None),
                                                  (' LIMIT %d' % (len(sValues) * 2), False, None),
                                                  (' LIMIT 7', False, sValues)):
                    if sIndexed and sRoad != '':
                        continue
                    with self.subTest(type=sType, indexed=sIndexed, road=sRoad):
                        sCur.execute('SELECT t FROM ordered ORDER BY v' + sRoad)
                        check([r[0] for r in sCur.fetchall()], sBackwards, sFirst)
                        if sIndexed:
                            sCur.execute('EXPLAIN SELECT t FROM ordered ORDER BY v')
                            self.assertIn('ordered_v', ' '.join(r[0] for r in sCur.fetchall()))
                sCur.execute('RESET enable_seqscan')
                sCur.execute('RESET enable_sort')
                sCur.execute('DROP TABLE ordered')

    # a few rows each, in the order they are inserted: a DOUBLE's zeros (a negative one made from float8, the
    # layer reads no text of it), subnormals and extremes, instants equal in different zones
    FEW = [
        ('DOUBLE', ['0', '-0', '1', '-0', '0', '-1e-300']),
        ('DOUBLE', ['4.9e-324', '-4.9e-324', '-0', '2.2250738585072009e-308', '-2.2250738585072014e-308', '0']),
        ('DOUBLE', ['1.7976931348623157e308', '-1.7976931348623157e308', '0', '1.7976931348623157e308', '-0', '1']),
        ('TIMESTAMPTZ(6)', ['2024-01-01 10:00:00.0 +01:00', '2024-01-01 09:00:00.0 +00:00',
                            '2024-01-01 00:00:00.0 -09:00', '2024-01-01 08:59:59.999999 +00:00',
                            '2024-01-01 18:00:00.0 +09:00', '2024-01-01 09:00:00.000001 +00:00']),
        ('TIMETZ(6)', ['10:00:00.0 +01:00', '09:00:00.0 +00:00', '08:59:59.999999 +00:00', '18:00:00.0 +09:00']),
    ]
    FLOAT_ONLY = ('-0',)

    def test_a_few_rows_sort_pair_by_pair_as_the_layer_orders(self):
        # fewer than seven rows PostgreSQL sorts by insertion, each row moved down past every row the comparison
        # puts after it: equal values keep the order they came in, as the layer's comparison of each pair has it
        def order(aType, aLeft, aRight):
            sTruth = _gOracle.compareResolved(kind(aType), aLeft, kind(aType), aRight)
            return -1 if sTruth['<'] else (0 if sTruth['='] else 1)

        sCur = self.mConn.cursor(binary=True)
        for sType, sTexts in self.FEW:
            sExpected = list(range(len(sTexts)))
            for m in range(1, len(sExpected)):
                l = m
                while l > 0 and order(sType, sTexts[sExpected[l - 1]], sTexts[sExpected[l]]) > 0:
                    sExpected[l - 1], sExpected[l] = sExpected[l], sExpected[l - 1]
                    l -= 1
            sCur.execute('CREATE TEMPORARY TABLE few (n int4, v %s)' % T[sType][0])
            for sNumber, sText in enumerate(sTexts):
                sValue = ("CAST('%s'::float8 AS %s)" % (sText, T[sType][0]) if sText in self.FLOAT_ONLY
                          else typed(sType, sText))
                sCur.execute('INSERT INTO few VALUES (%d, %s)' % (sNumber, sValue))
            with self.subTest(type=sType, values=sTexts):
                sCur.execute('SELECT n FROM few ORDER BY v')
                self.assertEqual([r[0] for r in sCur.fetchall()], sExpected)
                if sType == 'DOUBLE':
                    # the value alone, held in its Datum, is sorted as a Datum: the same order, image by image
                    sCur.execute('SELECT n, vel_rules.vpg_send_double(v) FROM few')
                    sImages = dict((r[0], bytes(r[1])) for r in sCur.fetchall())
                    sCur.execute('SELECT vel_rules.vpg_send_double(v) FROM (SELECT v FROM few ORDER BY v OFFSET 0) s')
                    self.assertEqual([bytes(r[0]) for r in sCur.fetchall()], [sImages[n] for n in sExpected])
            sCur.execute('DROP TABLE few')


class GroupingTest(LibraryCase):
    """Equal values group, join and hash alike however PostgreSQL plans it: sorted, hashed or looped."""

    PLANS = ({'enable_hashagg': 'on', 'enable_sort': 'off'}, {'enable_hashagg': 'off', 'enable_sort': 'on'})
    JOINS = ({'enable_hashjoin': 'on', 'enable_mergejoin': 'off', 'enable_nestloop': 'off'},
             {'enable_hashjoin': 'off', 'enable_mergejoin': 'on', 'enable_nestloop': 'off'},
             {'enable_hashjoin': 'off', 'enable_mergejoin': 'off', 'enable_nestloop': 'on'})

    def settings(self, aSettings):
        for sName, sValue in aSettings.items():
            self.execute('SET %s = %s' % (sName, sValue))

    def tearDown(self):
        self.execute('RESET ALL')
        self.execute('SET search_path = %s' % SEARCH_PATH)

    def groups(self, aType, aTexts):
        """The groups the oracle's equality makes of the texts, as sets of the rendered values."""
        sGroups = []
        for sText in aTexts:
            for sGroup in sGroups:
                if _gOracle.compareResolved(kind(aType), sGroup[0], kind(aType), sText)['=']:
                    sGroup.append(sText)
                    break
            else:
                sGroups.append([sText])
        return sorted(len(g) for g in sGroups)

    def test_group_by_and_distinct_by_the_layers_equality(self):
        for sType, sTexts in (('NUMBER', ['1', '1.0', '1.00', '-0', '0', '2.50', '2.5', '1e2', '100']),
                              ('CHAR(5)', ['a', 'a ', 'a    ', 'b', ' a']),
                              ('TIMESTAMPTZ(6)', ['2024-01-01 10:00:00.0 +01:00', '2024-01-01 09:00:00.0 +00:00',
                                                  '2024-01-01 12:00:00.0 +03:00', '2024-01-01 10:00:00.0 +00:00']),
                              ('TIMETZ(6)', ['10:00:00.0 +01:00', '09:00:00.0 +00:00', '09:00:00.0 +01:00']),
                              ('DOUBLE', ['0', '-0', '0.1', '0.10']),
                              ('BINARY(4)', ['0A', '0A00', '0B']),
                              ('IDS', ['1 00:00:00', '1 00:00:00.000000', '0 23:59:59', '-0 23:59:59'])):
            sCur = self.mConn.cursor()
            sCur.execute('CREATE TEMPORARY TABLE grouped (v %s)' % T[sType][0])
            for sText in sTexts:
                sCur.execute('INSERT INTO grouped VALUES (%s)' % typed(sType, sText))
            sExpected = self.groups(sType, sTexts)
            for sPlan in self.PLANS:
                with self.subTest(type=sType, plan=sPlan):
                    self.settings(sPlan)
                    sCur.execute('SELECT count(*) FROM grouped GROUP BY v')
                    self.assertEqual(sorted(r[0] for r in sCur.fetchall()), sExpected)
                    sCur.execute('SELECT count(DISTINCT v) FROM grouped')
                    self.assertEqual(sCur.fetchone()[0], len(sExpected))
            sCur.execute('DROP TABLE grouped')

    def test_joins_of_compared_pairs_agree_in_every_plan(self):
        for sLeftType, sLefts, sRightType, sRights in (
                ('NUMBER', ['1', '2.5', '100', '-7'], 'INTEGER', ['1', '100', '3', '-7']),
                ('NUMBER', ['1', '2.5', '100'], TEXT, ['1.0', '2.50', '99']),
                ('DATE', ['2024-01-01 00:00:00', '2024-01-02 00:00:00'], 'TIMESTAMPTZ(6)',
                 ['2024-01-01 00:00:00.0 +00:00', '2024-01-02 01:00:00.0 +01:00', '2024-01-02 01:00:00.0 +00:00']),
                ('VARCHAR(40)', ['a', 'b ', 'c'], 'LONGVARCHAR', ['a', 'b', 'c'])):
            sCur = self.mConn.cursor()
            sCur.execute('CREATE TEMPORARY TABLE l (v %s)' % (T[sLeftType][0]))
            sCur.execute('CREATE TEMPORARY TABLE r (w %s)' % (T[sRightType][0] if isinstance(sRightType, str)
                                                             else sRightType[0]))
            for sText in sLefts:
                sCur.execute('INSERT INTO l VALUES (%s)' % typed(sLeftType, sText))
            for sText in sRights:
                sCur.execute('INSERT INTO r VALUES (%s)' % typed(sRightType, sText))
            sCur.execute('ANALYZE l')
            sCur.execute('ANALYZE r')
            sExpected = sorted((a, b) for a in range(len(sLefts)) for b in range(len(sRights))
                               if _gOracle.compareResolved(kind(sLeftType), sLefts[a], kind(sRightType),
                                                           sRights[b])['='])
            sCur.execute('SELECT count(*) FROM l JOIN r ON v = w')
            for sPlan in self.JOINS:
                with self.subTest(left=sLeftType, right=sRightType, plan=sPlan):
                    self.settings(sPlan)
                    sCur.execute('SELECT count(*) FROM l JOIN r ON v = w')
                    self.assertEqual(sCur.fetchone()[0], len(sExpected))
            sCur.execute('DROP TABLE l, r')


class IndexTest(LibraryCase):
    """A key compared with a literal, a text, a bound parameter or a number of another type finds its row through
    the index, and finds what a scan finds."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        sCur = cls.mConn.cursor()
        sCur.execute('CREATE TABLE vel_user.keyed (id "NUMBER"(10,0) PRIMARY KEY, at "TIMESTAMP WITHOUT TIME ZONE"(6),'
                     ' name "CHARACTER VARYING"(20))')
        sCur.execute("INSERT INTO vel_user.keyed SELECT CAST(g AS \"NUMBER\"), "
                     "CAST('2024-01-01 00:00:00'::text AS \"DATE\") + g, CAST(g::text AS \"CHARACTER VARYING\") "
                     "FROM generate_series(1, 5000) g")
        sCur.execute('CREATE INDEX keyed_at ON vel_user.keyed (at)')
        sCur.execute('CREATE INDEX keyed_name ON vel_user.keyed (name)')
        sCur.execute('ANALYZE vel_user.keyed')

    @classmethod
    def tearDownClass(cls):
        cls.mConn.cursor().execute('DROP TABLE vel_user.keyed')
        super().tearDownClass()

    def plan(self, aSql, aArgs=None):
        sCur = self.mConn.cursor()
        sCur.execute('EXPLAIN ' + aSql, aArgs)
        return '\n'.join(r[0] for r in sCur.fetchall())

    def test_lookups_use_the_index(self):
        for sWhere, sArgs in (("id = '5'", None), ('id = 5', None), ('id = 5.0', None), ('id = %s', [5]),
                              ('id = %s', ['5']), ('id = %s::text', ['5']), ("id = '5'::text", None),
                              ('id = 5::int8', None), ("at = '2024-01-06 00:00:00'", None),
                              ("at = CAST('2024-01-06 00:00:00'::text AS \"DATE\")", None),
                              ("at = CAST('2024-01-06 00:00:00.0 +00:00'::text AS \"TIMESTAMP WITH TIME ZONE\")", None),
                              ("name = '5'", None), ("name = %s::text", ['5'])):
            with self.subTest(where=sWhere, args=sArgs):
                sSql = 'SELECT id::text FROM vel_user.keyed WHERE ' + sWhere
                self.assertIn('Index', self.plan(sSql, sArgs))
                self.assertEqual(self.execute(sSql, sArgs), [('5',)])

    def test_range_and_min_max_by_the_index(self):
        self.assertIn('Index', self.plan('SELECT max(id) FROM vel_user.keyed'))
        self.assertEqual(self.execute('SELECT max(id)::text, min(at)::text FROM vel_user.keyed'),
                         [('5000', '2024-01-02 00:00:00.000000')])
        self.assertEqual(self.execute("SELECT count(*) FROM vel_user.keyed WHERE id BETWEEN '10' AND 19.5"), [(10,)])


# ------------------------------------------------------------------- casts

class CastTest(LibraryCase):
    """Casts and assignments by the layer's cast matrix, with its errors."""

    CASES = [
        ('DOUBLE', '2.5', 'INTEGER'), ('DOUBLE', '-2.5', 'INTEGER'), ('DOUBLE', '1e10', 'INTEGER'),
        ('REAL', '2.5', 'SMALLINT'), ('NUMBER', '2.5', 'INTEGER'), ('NUMBER', '-32768.5', 'SMALLINT'),
        ('NUMBER', '2.555', 'NUMBER(10,2)'), ('NUMBER', '12345678901', 'NUMBER(10,2)'),
        ('DOUBLE', '0.1', 'FLOAT(10)'), ('DOUBLE', '0.3', 'VARCHAR(40)'), ('DOUBLE', '0.3', 'CHAR(5)'),
        ('NUMBER', '0.3', 'VARCHAR(40)'), ('NUMBER(10,2)', '1.5', 'CHAR(5)'), ('VARCHAR(40)', 'abc', 'NUMBER'),
        ('VARCHAR(40)', ' 12.50 ', 'NUMBER'), ('VARCHAR(40)', 'abcdef', 'VARCHAR(3)'), ('CHAR(5)', 'ab', 'VARCHAR(40)'),
        ('VARCHAR(40)', 'TRUE', 'BOOLEAN'), ('BOOLEAN', 'FALSE', 'VARCHAR(40)'),
        ('DATE', '-0044-03-15 10:00:00', 'VARCHAR(40)'), ('VARCHAR(40)', '-0044-03-15 10:00:00', 'DATE'),
        ('TIMESTAMP(6)', '2024-01-31 12:00:00.5', 'DATE'), ('TIMESTAMP(6)', '2024-01-31 12:00:00.5', 'TIMESTAMP(0)'),
        ('TIMESTAMPTZ(6)', '2024-01-31 12:00:00.0 +09:00', 'TIMESTAMP(6)'),
        ('DATE', '2024-01-31 12:00:00', 'TIMESTAMPTZ(6)'), ('TIMETZ(6)', '10:00:00.0 +01:00', 'TIME(6)'),
        ('IYM', '1-6', 'VARCHAR(40)'), ('IY', '5', 'NUMBER'), ('IY', '5', 'INTEGER'), ('NUMBER', '5', 'IY'),
        ('NUMBER', '1.5', 'IY'), ('NUMBER', '1.5', 'IS'), ('INTEGER', '40', 'ID'), ('IS', '90.5', 'NUMBER'),
        ('NUMBER', '5', 'IYM'), ('IYM', '1-6', 'IY'), ('IYM', '1-0', 'IM'), ('IDS', '1 02:00:00', 'ID'),
        ('IDS', '3 04:05:06.1234567', 'VARCHAR(40)'), ('BINARY(4)', '0A', 'VARBINARY(8)'),
        ('VARBINARY(8)', '0A0B0C', 'BINARY(2)'), ('VARCHAR(40)', '0A', 'BINARY(4)'),
    ]

    def test_casts_as_the_layer_casts(self):
        for sSource, sText, sTarget in self.CASES:
            with self.subTest(source=sSource, text=sText, target=sTarget):
                sExpected = _gOracle.cast(kind(sSource), sText, kind(sTarget))
                self.assertNotEqual(sExpected, None)
                # a value rendered as its type renders it: cast to a character type, octets by their own text
                sRender = 'concat(%s)' if kind(sTarget)[0] in ('BINARY', 'VARBINARY') else \
                    'CAST(%s AS "CHARACTER VARYING"(4000))'
                sGot = self.one('SELECT ' + sRender % ('CAST(%s AS %s)' % (typed(sSource, sText), T[sTarget][0])))
                if sExpected[0] == 'OK' and sTarget in ('INTEGER', 'SMALLINT', 'BIGINT', 'BOOLEAN'):
                    # PostgreSQL's own target: its value, as the layer would render it
                    sExpected = ('OK', _gOracle.value(kind(sTarget), sExpected[1])[1])
                self.assertEqual(sGot, sExpected)

    def test_casts_the_rules_refuse_fail_with_the_layers_code(self):
        for sSource, sText, sTarget in (('IYM', '1-6', 'ID'), ('TIME(6)', '10:00:00', 'IM'),
                                        ('DATE', '2024-01-01 00:00:00', 'NUMBER'), ('NUMBER', '1', 'DATE'),
                                        ('BINARY(4)', '0A', 'VARCHAR(40)'), ('BOOLEAN', 'TRUE', 'NUMBER')):
            with self.subTest(source=sSource, target=sTarget):
                self.assertEqual(self.one('SELECT CAST(%s AS %s)' % (typed(sSource, sText), T[sTarget][0])),
                                 ('ERR', 12120))

    def test_assignment_rounds_as_the_layer_in_every_road(self):
        # a DOUBLE 2.5 into an integer column is 3, by INSERT, a parameter, UPDATE, DEFAULT and a CHECK's view of it
        sCur = self.mConn.cursor()
        sCur.execute('CREATE TEMPORARY TABLE counted (k int4, n int4 DEFAULT CAST(\'2.5\'::text AS "NATIVE_DOUBLE") '
                     'CHECK (n <> 2))')
        sHalf = typed('DOUBLE', '2.5')
        sCur.execute('INSERT INTO counted (k, n) VALUES (1, %s)' % sHalf)
        sCur.execute('INSERT INTO counted (k) VALUES (2)')
        sCur.execute('INSERT INTO counted (k, n) VALUES (3, CAST(%s::text AS "NATIVE_DOUBLE"))', ['2.5'])
        sCur.execute('INSERT INTO counted (k, n) VALUES (4, 0)')
        sCur.execute('UPDATE counted SET n = %s WHERE k = 4' % sHalf)
        sCur.execute('SELECT k, n FROM counted ORDER BY k')
        self.assertEqual(sCur.fetchall(), [(1, 3), (2, 3), (3, 3), (4, 3)])
        sCur.execute('DROP TABLE counted')

    def test_one_text_of_a_double_by_every_road(self):
        # a column, a cast and an assignment into a character column all give the layer's text
        sCur = self.mConn.cursor()
        sCur.execute('CREATE TEMPORARY TABLE texts (d "NATIVE_DOUBLE", t "CHARACTER VARYING"(40))')
        sCur.execute('INSERT INTO texts VALUES (%s, %s)' % (typed('DOUBLE', '0.30000000000000004'),
                                                             typed('DOUBLE', '0.30000000000000004')))
        sCur.execute('SELECT t, CAST(d AS "CHARACTER VARYING"(40)) FROM texts')
        sExpected = _gOracle.cast(('DOUBLE',), 0.1 + 0.2, ('VARCHAR', 40))[1]
        self.assertEqual(sCur.fetchone(), (sExpected, sExpected))
        sCur.execute('DROP TABLE texts')

    def test_a_result_double_keeps_every_bit_where_the_session_asks(self):
        # the result's text reads back as the very value; within an expression (a conversion through text into
        # PostgreSQL's varchar) it stays the layer's text, and a session that does not ask gets the layer's text
        sReal = struct.unpack('f', struct.pack('f', 0.1))[0]
        sSql = ('SELECT CAST(%s AS "NATIVE_DOUBLE"), CAST(%s AS "NATIVE_REAL"), CAST(CAST(%s AS "NATIVE_DOUBLE") AS '
                'pg_catalog.varchar), CAST(%s AS "NATIVE_DOUBLE")' % (
                    repr(0.1 + 0.2) + '::float8', repr(sReal) + '::float4', repr(0.1 + 0.2) + '::float8',
                    repr(-5e-324) + '::float8'))
        sLayer = [_gOracle.value(('DOUBLE',), 0.1 + 0.2)[1], _gOracle.value(('REAL',), sReal)[1],
                  _gOracle.value(('DOUBLE',), 0.1 + 0.2)[1]]
        with connect() as sConn:
            sConn.execute('SET vel_rules.exact_floats = on')
            sRow = sConn.execute(sSql).fetchone()
            self.assertEqual([float(sRow[0]), struct.unpack('f', struct.pack('f', float(sRow[1])))[0], sRow[2],
                              float(sRow[3])], [0.1 + 0.2, sReal, sLayer[2], -5e-324])
            sConn.execute('SET vel_rules.exact_floats = off')
            self.assertEqual(list(sConn.execute(sSql).fetchone())[:3], sLayer)

    def test_a_double_bound_as_its_image_is_assigned_by_the_rules(self):
        # a parameter of the type itself (its wire image): 2.5 into an integer is 3, into a character value '3E-1'
        sCur = self.mConn.cursor()
        sOid = self.execute('SELECT \'vel_rules."NATIVE_DOUBLE"\'::regtype::oid')[0][0]
        sCur.adapters.register_dumper(bytearray, WireTest.dumper(None, sOid))
        sCur.execute('CREATE TEMPORARY TABLE bound (n int4, t "CHARACTER VARYING"(40))')
        sCur.execute('INSERT INTO bound VALUES (%b, %b)', [bytearray(struct.pack('>d', 2.5)),
                                                           bytearray(struct.pack('>d', 0.1 + 0.2))])
        sCur.execute('SELECT n, t FROM bound')
        self.assertEqual(sCur.fetchone(), (int(_gOracle.cast(('DOUBLE',), 2.5, ('INTEGER',))[1]),
                                           _gOracle.cast(('DOUBLE',), 0.1 + 0.2, ('VARCHAR', 40))[1]))
        sCur.execute('DROP TABLE bound')

    def test_conditional_forms_compare_by_the_rules(self):
        # NULLIF, a simple CASE (DECODE's form) and COALESCE meet their operands by the same operators
        sDouble, sHundred = typed('DOUBLE', '99.99999999999999'), typed('NUMBER', '100')
        self.assertEqual(self.execute('SELECT NULLIF(%s, %s) IS NULL, CASE %s WHEN %s THEN 1 ELSE 0 END'
                                      % (sDouble, sHundred, sDouble, sHundred)), [(True, 1)])
        sZoned = typed('TIMESTAMPTZ(6)', '2024-01-31 12:00:00.0 +09:00')
        self.assertEqual(self.execute("SELECT concat(COALESCE(NULL::\"TIMESTAMP WITH TIME ZONE\", %s)), "
                                      "NULLIF(%s, '2024-01-31 03:00:00.0 +00:00') IS NULL" % (sZoned, sZoned)),
                         [(_gOracle.value(kind('TIMESTAMPTZ(6)'), '2024-01-31 12:00:00.0 +09:00')[1], True)])
        # a UNION of two precisions is still a NUMBER
        self.assertEqual(self.execute('SELECT pg_typeof(x)::text FROM (SELECT %s AS x UNION ALL SELECT %s) u LIMIT 1'
                                      % (typed('NUMBER(20,6)', '1.5'), typed('NUMBER(10,2)', '2.5'))),
                         [('"NUMBER"',)])

    def test_a_year_before_1_keeps_its_sign_through_a_character_column(self):
        sCur = self.mConn.cursor()
        sCur.execute('CREATE TEMPORARY TABLE dated (d "DATE", t "CHARACTER VARYING"(40))')
        sCur.execute('INSERT INTO dated VALUES (%s, NULL)' % typed('DATE', '-0044-03-15 10:00:00'))
        sCur.execute('UPDATE dated SET t = d')
        sCur.execute('UPDATE dated SET d = t')
        sCur.execute('SELECT t, d::text FROM dated')
        sExpected = _gOracle.value(kind('DATE'), '-0044-03-15 10:00:00')[1]
        self.assertEqual(sCur.fetchone(), (sExpected, sExpected))
        sCur.execute('DROP TABLE dated')

    def test_a_binary_made_text_is_hexadecimal(self):
        # its own text is hexadecimal; a character value it does not become, as the layer casts it to none
        self.assertEqual(self.one('SELECT concat(%s)' % typed('BINARY(4)', '0A')),
                         _gOracle.value(kind('BINARY(4)'), '0A'))
        self.assertEqual(self.one('SELECT %s::text' % typed('VARBINARY(8)', 'ff')), ('ERR', 12120))


    # (the binary type of a column, a text written into it or compared with its value, the value it holds)
    WRITTEN_TEXTS = [('BINARY(4)', '0a 0B', '0A'), ('BINARY(4)', '0A0B0C0D0E', '0A'), ('BINARY(4)', 'zz', '0A'),
                     ('VARBINARY(8)', 'a1b2', 'A1B2'), ('VARBINARY(8)', 'a1b', 'A1'), ('VARBINARY(8)', '', '00'),
                     ('LONGVARBINARY', '0a0b0c0d', '0A0B0C0D'), ('LONGVARBINARY', ' 0a 0b 0c ', '0A0B0C')]

    def test_a_text_written_to_or_compared_with_a_binary_value_is_its_hexadecimal_bytes(self):
        # the server's writing of a character value into a binary column (INSERT, UPDATE, a bound text) and its
        # comparison with a binary value read the text as the type reads its own; the CAST written as one is the
        # layer's, which refuses (test_casts_as_the_layer_casts)
        sCur = self.mConn.cursor()
        for sType, sText, sHeld in self.WRITTEN_TEXTS:
            with self.subTest(type=sType, text=sText):
                sExpected = _gOracle.value(kind(sType), sText)
                sCur.execute('DROP TABLE IF EXISTS written')
                sCur.execute('CREATE TEMPORARY TABLE written (k int4, b %s, t "CHARACTER VARYING"(40))'
                             % T[sType][0])
                sGot = [self.run_("INSERT INTO written VALUES (1, %s::text, %s)" % (literal(sText), literal(sText))),
                        self.run_('INSERT INTO written (k, b) VALUES (2, %s)', [sText]),
                        self.run_("INSERT INTO written (k, t) VALUES (3, %s)" % literal(sText)),
                        self.run_('UPDATE written SET b = t WHERE k = 3')]
                if sExpected[0] == 'ERR':
                    # a bound text is read by the type's input before the modifier's length is applied
                    self.assertEqual([_gOracle.sqlstate(g[1]) for g in sGot if g[0] == 'ERR'],
                                     [_gOracle.sqlstate(sExpected[1])] * 3)
                else:
                    self.assertEqual(sGot, [('OK', 1)] * 4)
                    self.assertEqual(self.execute('SELECT k, concat(b) FROM written ORDER BY k'),
                                     [(k, sExpected[1]) for k in (1, 2, 3)])
                # the held value meets the text's bytes (of no column's length) as the layer compares two binary
                # values
                sBytes = _gOracle.value(('VARBINARY', 4000), sText)
                sTruth = None if sBytes[0] == 'ERR' else _gOracle.compare(
                    kind(sType), _gOracle.value(kind(sType), sHeld)[1], ('VARBINARY', 4000), sBytes[1])
                for sOp in valueoracle.OPERATORS:
                    sWant = sBytes if sTruth is None else ('OK', sTruth[sOp])
                    self.assertEqual(self.one('SELECT %s %s %s::text' % (typed(sType, sHeld), sOp, literal(sText))),
                                     sWant, sOp)
                    self.assertEqual(self.one('SELECT %s::text %s %s' % (literal(sText), MIRROR[sOp],
                                                                         typed(sType, sHeld))), sWant, sOp)

    def test_postgresqls_nan_and_infinities_are_no_value_of_the_system(self):
        # the system's DOUBLE, REAL and NUMBER hold finite values alone: PostgreSQL's own floats' others are
        # refused as the layer refuses a double out of range, as their text, their image and arithmetic are
        for sFloat in ('float8', 'float4'):
            for sValue in ('NaN', 'Infinity', '-Infinity'):
                for sTarget in ('"NATIVE_DOUBLE"', '"NATIVE_REAL"', '"NUMBER"'):
                    with self.subTest(value=sValue, source=sFloat, target=sTarget):
                        self.assertEqual(self.one("SELECT CAST('%s'::%s AS %s)::text" % (sValue, sFloat, sTarget)),
                                         ('ERR', 12023))
        # a finite one goes as before
        self.assertEqual(self.one("SELECT CAST('2.5'::float8 AS \"NATIVE_DOUBLE\")::text"),
                         self.one("SELECT CAST('2.5' AS \"NATIVE_DOUBLE\")::text"))

    def test_postgresqls_nan_and_infinities_made_text_as_the_layer_renders_them(self):
        # made text (the store's rendering of a DOUBLE or REAL it keeps as PostgreSQL's), each is what the layer
        # makes of the same bits: its text where the room takes it, its refusal where not
        for sFloat, sKind in (('float8', ('DOUBLE',)), ('float4', ('REAL',))):
            for sValue, sBits in (('NaN', float('nan')), ('Infinity', float('inf')), ('-Infinity', float('-inf'))):
                for sTarget in ('VARCHAR(3)', 'VARCHAR(40)', 'CHAR(3)', 'CHAR(5)', 'LONGVARCHAR'):
                    with self.subTest(value=sValue, source=sFloat, target=sTarget):
                        self.assertEqual(self.one("SELECT CAST('%s'::%s AS %s)" % (sValue, sFloat, T[sTarget][0])),
                                         _gOracle.cast(sKind, sBits, kind(sTarget)))


# ------------------------------------------------------------------- arithmetic

class ArithmeticTest(LibraryCase):
    """NUMBER arithmetic is the layer's; a DOUBLE's is IEEE's; datetimes move as Python's datetime does."""

    def image(self, aSql):
        """The NUMBER image of an expression, as the wire carries it."""
        sCur = self.mConn.cursor(binary=True)
        sCur.execute('SELECT vel_rules.vpg_send_number(%s)' % aSql)
        return bytes(sCur.fetchone()[0]).hex().upper()

    def test_number_arithmetic_is_the_layers(self):
        for sLeft, sRight in (('1', '3'), ('2', '3'), ('-1e-130', '7'), ('99999999999999999999999999999999999999', '1'),
                              ('1.5', '-0.0000000000000000000000000000000000001'), ('1e125', '1e125'), ('5', '0'),
                              ('10', '4')):
            sLeftImage = _gOracle.ask('text ' + sLeft)
            sRightImage = _gOracle.ask('text ' + sRight)
            for sOperator, sWord in (('+', 'add'), ('-', 'sub'), ('*', 'mul'), ('/', 'div')):
                with self.subTest(left=sLeft, operator=sOperator, right=sRight):
                    sExpected = _gOracle.ask('%s %s %s' % (sWord, sLeftImage, sRightImage))
                    sSql = '%s %s %s' % (typed('NUMBER', sLeft), sOperator, typed('NUMBER', sRight))
                    sGot = self.run_('SELECT %s IS NULL' % sSql)
                    if sExpected.startswith('ERR'):
                        self.assertEqual(sGot, ('ERR', int(sExpected[3:])))
                    else:
                        self.assertEqual(self.image(sSql), sExpected)

    def test_mixed_numbers_take_the_layers_result_type(self):
        # an integer with a NUMBER is a NUMBER (10 / 4 is 2.5); with a DOUBLE a DOUBLE
        for sSql, sType in (('10 / %s' % typed('NUMBER', '4'), 'NUMBER'), ('%s / 4' % typed('NUMBER', '10'), 'NUMBER'),
                            ('%s + 1' % typed('DOUBLE', '0.5'), 'NATIVE_DOUBLE'),
                            ('%s * %s' % (typed('REAL', '2'), typed('NUMBER', '3')), 'NATIVE_DOUBLE'),
                            ('-%s' % typed('NUMBER', '3'), 'NUMBER')):
            with self.subTest(sql=sSql):
                self.assertEqual(self.one('SELECT pg_typeof(%s)::text' % sSql), ('OK', '"%s"' % sType))
        self.assertEqual(self.one('SELECT (10 / %s)::text' % typed('NUMBER', '4')), ('OK', '2.5'))

    def test_double_arithmetic_is_ieee(self):
        for sLeft, sRight in ((0.1, 0.2), (1e308, 10.0), (1.0, 0.0), (-2.5, 4.0)):
            for sOperator in '+-*/':
                with self.subTest(left=sLeft, operator=sOperator, right=sRight):
                    sSql = 'SELECT %s %s %s' % (typed('DOUBLE', repr(sLeft)), sOperator, typed('DOUBLE', repr(sRight)))
                    try:
                        sExpected = {'+': sLeft + sRight, '-': sLeft - sRight, '*': sLeft * sRight}[sOperator] \
                            if sOperator != '/' else sLeft / sRight
                    except ZeroDivisionError:
                        self.assertEqual(self.one(sSql), ('ERR', 12122))
                        continue
                    if abs(sExpected) == float('inf'):
                        self.assertEqual(self.one(sSql), ('ERR', 12023))
                        continue
                    sCur = self.mConn.cursor(binary=True)
                    sCur.execute(sSql.replace('SELECT ', 'SELECT vel_rules.vpg_send_double(', 1) + ')')
                    self.assertEqual(struct.unpack('>d', bytes(sCur.fetchone()[0]))[0], sExpected)

    def test_datetimes_move_by_days_months_and_intervals(self):
        # the expected value: Python's datetime, or the fields of the moved value as the layer reads them from
        # text (the type and that text); a day the month has not is refused as the layer refuses it (2025-02-31),
        # a value beyond the type's range with 22008, which the layer's text cannot say
        sStart = datetime.datetime(2024, 1, 31, 10, 30, 0)
        for sSql, sExpected in (
                ("%s + 1.5" % typed('TIMESTAMP(6)', '2024-01-31 10:30:00'), sStart + datetime.timedelta(days=1.5)),
                ("%s - 40" % typed('DATE', '2024-01-31 10:30:00'), sStart - datetime.timedelta(days=40)),
                ("2 + %s" % typed('DATE', '2024-01-31 10:30:00'), sStart + datetime.timedelta(days=2)),
                ("%s + %s" % (typed('TIMESTAMP(6)', '2024-01-31 10:30:00'), typed('IDS', '1 02:03:04.5')),
                 sStart + datetime.timedelta(days=1, hours=2, minutes=3, seconds=4.5)),
                ("%s + %s" % (typed('TIMESTAMP(6)', '2024-01-31 10:30:00'), typed('IM', '13')),
                 (('TIMESTAMP', 6), '2025-02-31 10:30:00')),
                ("%s - %s" % (typed('TIMESTAMP(6)', '2024-03-31 10:30:00'), typed('IY', '1')),
                 datetime.datetime(2023, 3, 31, 10, 30)),
                # the first day of the range, 4714-11-24 BC, and months before it
                ("%s - %s" % (typed('TIMESTAMP(6)', '-4714-12-24 08:00:00.25'), typed('IM', '1')),
                 (('TIMESTAMP', 6), '-4714-11-24 08:00:00.25')),
                ("%s - %s" % (typed('TIMESTAMP(6)', '-4714-12-15 00:00:00'), typed('IM', '1')),
                 (('TIMESTAMP', 6), '-4714-11-15 00:00:00')),
                ("%s + %s" % (typed('DATE', '-4714-12-31 00:00:00'), typed('IM', '-2')),
                 (('DATE',), '-4714-10-31 00:00:00')),
                ("%s - %s" % (typed('TIMESTAMPTZ(6)', '-4714-12-20 10:00:00.000000 +09:00'), typed('IM', '1')),
                 (('TIMESTAMPTZ', 6), '-4714-11-20 10:00:00.000000 +09:00'))):
            with self.subTest(sql=sSql):
                if isinstance(sExpected, tuple):
                    sWant = _gOracle.value(*sExpected)
                    if sWant[0] == 'ERR':
                        sWant = sWant if sWant[1] == 12163 else ('ERR', 12126)
                        self.assertEqual(self.one('SELECT %s' % sSql), sWant)
                    else:
                        self.assertEqual(self.one('SELECT (%s)::text' % sSql), sWant)
                    continue
                sText = self.one('SELECT CAST(%s AS "CHARACTER VARYING"(40))' % sSql)[1]
                self.assertEqual(datetime.datetime.fromisoformat(sText[:19] + ('.' + sText[20:26] if '.' in sText
                                                                               else '')), sExpected)

    def test_differences_and_scaled_intervals(self):
        for sSql, sExpected in (
                ("%s - %s" % (typed('TIMESTAMP(6)', '2024-03-01 00:00:00'), typed('DATE', '2024-02-01 12:00:00')),
                 '28 12:00:00.000000'),
                ("%s * 3" % typed('IDS', '0 00:00:01.5'), '0 00:00:04.500000'),
                ("%s / 4" % typed('IYM', '1-0'), '0-3'),
                ("- %s" % typed('IYM', '1-6'), '-1-6'),
                ("%s + %s" % (typed('IY', '1'), typed('IM', '6')), '1-6')):
            with self.subTest(sql=sSql):
                self.assertEqual(normalInterval(self.one('SELECT (%s)::text' % sSql)[1]), normalInterval(sExpected))

    def test_min_max_of_each_type(self):
        sCur = self.mConn.cursor()
        sCur.execute('CREATE TEMPORARY TABLE extremes (v "CHARACTER"(3))')
        for sText in ('b', 'a', 'a  ', 'c'):
            sCur.execute('INSERT INTO extremes VALUES (%s)' % typed('CHAR(3)', sText))
        sCur.execute('SELECT min(v)::text, max(v)::text FROM extremes')
        self.assertEqual(sCur.fetchone(), ('a  ', 'c  '))
        sCur.execute('DROP TABLE extremes')


def normalInterval(aText):
    """An interval's text as its months, or its days and microseconds."""
    if ':' not in aText:
        return im.parseYearMonth(aText)
    return im.parseDaySecond(aText)


# ------------------------------------------------------------------- wire images

class WireTest(LibraryCase):
    """Binary values are the wire's images (images.py reads them); an image that is no value is refused."""

    @staticmethod
    def dumper(_, aOid):
        class Raw(psycopg.adapt.Dumper):
            format = psycopg.pq.Format.BINARY
            oid = aOid

            def dump(self, aValue):
                return bytes(aValue)
        return Raw

    def receive(self, aType, aImage):
        """The value PostgreSQL takes for a binary parameter of the type, as its text; or the layer's code."""
        sOid = self.execute("SELECT %s::regtype::oid" % literal(T[aType][0].split('(')[0]
                                                                   if '"' in T[aType][0] else T[aType][0]))[0][0]
        sCur = self.mConn.cursor()
        sCur.adapters.register_dumper(bytearray, WireTest.dumper(None, sOid))
        try:
            sCur.execute('SELECT concat(%b)', [bytearray(aImage)])
            return ('OK', sCur.fetchone()[0])
        except psycopg.Error as sErr:
            return ('ERR', int(sErr.diag.message_detail))

    def test_images_sent_are_the_wires(self):
        for sType, sText, sImageType in (('NUMBER', '-12.5', im.NUMBER), ('DOUBLE', '0.1', im.NATIVE_DOUBLE),
                                         ('DATE', '-0044-03-15 10:00:00', im.DATE),
                                         ('TIMESTAMPTZ(6)', '2024-01-31 12:00:00.25 +09:00', im.TIMESTAMP_TZ),
                                         ('TIMETZ(6)', '10:00:00.0 -01:30', im.TIME_TZ),
                                         ('IYM', '-1-6', im.INTERVAL_YM), ('IDS', '3 04:05:06.5', im.INTERVAL_DS),
                                         ('BINARY(4)', '0A', im.BINARY), ('CHAR(5)', 'ab', im.CHARACTER)):
            with self.subTest(type=sType, text=sText):
                sCur = self.mConn.cursor(binary=True)
                sCur.execute('SELECT %s' % typed(sType, sText))
                sImage = bytes(sCur.fetchone()[0]) if not isinstance(sCur.pgresult.get_value(0, 0), bytes) else \
                    sCur.pgresult.get_value(0, 0)
                sDecoded = im.decodeValue(sImageType, sImage, '>')
                sExpected = self.one('SELECT concat(%s)' % typed(sType, sText))[1]
                self.assertEqual(self.receive(sType, sImage), ('OK', sExpected))
                if sImageType == im.NUMBER:
                    self.assertEqual(str(sDecoded), str(im.numberDecode(im.numberEncode(sText))))
                elif sImageType == im.NATIVE_DOUBLE:
                    self.assertEqual(sDecoded, 0.1)

    def test_images_that_are_no_value_are_refused(self):
        for sType, sImage, sCode in (
                ('NUMBER', b'\xc1\x02\x01', 12006),              # a trailing zero digit: not how 1 is written
                ('NUMBER', b'\xc1\x66', 12006),                  # a digit byte beyond 99
                ('NUMBER', b'', 12006),
                ('NUMBER', b'\x80\x00', 12006),
                ('DOUBLE', struct.pack('>d', float('nan')), 12007),
                ('DOUBLE', struct.pack('>d', float('inf')), 12007),
                ('DOUBLE', b'\x00' * 7, 12029),
                ('DATE', struct.pack('>q', -1), 12042),
                ('DATE', struct.pack('>q', 1500000), 12042),      # not a whole second
                ('TIMESTAMP(6)', struct.pack('>q', 464269104000000000), 12046),
                ('TIME(6)', struct.pack('>q', 86400000000), 12015),
                ('TIMESTAMPTZ(6)', struct.pack('>qi', 0, 3600), 12046),
                ('TIMESTAMPTZ(6)', struct.pack('>qi', 212000000000000000, 99999), 12046),
                ('IYM', struct.pack('>ii', 12, 3), 12019),       # a DAY qualifier in a year-month interval
                ('IYM', struct.pack('>ii', 12000000, 7), 12019),
                ('IDS', struct.pack('>qii', 86400000000, 0, 10), 12019),  # a whole day in the time part
                ('CHAR(5)', b'\xff\xfe', 12121)):
            with self.subTest(type=sType, image=sImage.hex()):
                self.assertEqual(self.receive(sType, sImage), ('ERR', sCode))


# ------------------------------------------------------------------- random values

def randomText(aRandom, aType):
    """A text of a value of the type (not always one the type takes)."""
    sName = kind(aType)[0]
    if sName in ('NUMBER', 'FLOAT'):
        return '%s%s.%se%d' % (aRandom.choice(['', '-']), aRandom.randrange(10 ** aRandom.randrange(1, 12)),
                               aRandom.randrange(10 ** aRandom.randrange(0, 25)), aRandom.randrange(-60, 60))
    if sName in ('DOUBLE', 'REAL'):
        sValue = aRandom.choice([aRandom.uniform(-1e6, 1e6), aRandom.uniform(-1, 1) * 10 ** aRandom.randrange(-300, 300),
                                 float(aRandom.randrange(-10 ** 9, 10 ** 9)), 0.1 * aRandom.randrange(1000)])
        return repr(sValue)
    if sName in ('SMALLINT', 'INTEGER', 'BIGINT'):
        return str(aRandom.randrange(-2 ** 15, 2 ** 15) if sName == 'SMALLINT' else
                   aRandom.randrange(-2 ** 31, 2 ** 31) if sName == 'INTEGER' else aRandom.randrange(-2 ** 63, 2 ** 63))
    if sName in ('CHAR', 'VARCHAR', 'LONGVARCHAR'):
        return ''.join(aRandom.choice('ab \u00e9z') for _ in range(aRandom.randrange(0, 6)))
    if sName in ('BINARY', 'VARBINARY'):
        return bytes(aRandom.choice([0, 1, 0xff]) for _ in range(aRandom.randrange(1, 4))).hex()
    sMicros = aRandom.randrange(1721426, 5373484) * im.USEC_PER_DAY + aRandom.randrange(im.USEC_PER_DAY)
    if sName == 'DATE':
        return im.formatTimestamp(sMicros - sMicros % im.USEC_PER_SEC)[:19]
    if sName in ('TIMESTAMP', 'TIMESTAMPTZ'):
        sText = im.formatTimestamp(sMicros)
        sText = sText if '.' in sText else sText + '.0'
        return sText + (' %+03d:%02d' % (aRandom.randrange(-13, 14), aRandom.choice([0, 30])) if sName == 'TIMESTAMPTZ'
                        else '')
    if sName in ('TIME', 'TIMETZ'):
        sText = im.formatTimeOfDay(sMicros % im.USEC_PER_DAY, True)
        return sText + (' %+03d:00' % aRandom.randrange(-13, 14) if sName == 'TIMETZ' else '')
    if sName == 'IYM':
        return '%s%d-%d' % (aRandom.choice(['', '-']), aRandom.randrange(100), aRandom.randrange(12)) \
            if kind(aType)[3] == 'YEAR TO MONTH' else str(aRandom.randrange(-99, 100))
    return '%s%d %02d:%02d:%02d.%06d' % (aRandom.choice(['', '-']), aRandom.randrange(100), aRandom.randrange(24),
                                       aRandom.randrange(60), aRandom.randrange(60), aRandom.randrange(10 ** 6)) \
        if kind(aType)[3] == 'DAY TO SECOND' else str(aRandom.randrange(-99, 100))


class RandomTest(LibraryCase):
    """Random values of random compared pairs and casts, each held to the layer (seeds: VEL_PGLIBRARY_SEEDS, many
    under VEL_FULL_SWEEPS=1)."""

    PAIRS = [('NUMBER', 'NUMBER'), ('DOUBLE', 'NUMBER'), ('DOUBLE', 'DOUBLE'), ('REAL', 'DOUBLE'), ('REAL', 'NUMBER'),
             ('INTEGER', 'DOUBLE'), ('BIGINT', 'REAL'), ('INTEGER', 'NUMBER'), ('NUMBER', TEXT), ('DOUBLE', TEXT),
             ('CHAR(5)', 'CHAR(3)'), ('CHAR(5)', 'VARCHAR(40)'), ('VARCHAR(40)', TEXT), ('LONGVARCHAR', 'VARCHAR(40)'),
             ('BINARY(4)', 'BINARY(2)'), ('BINARY(4)', 'VARBINARY(8)'), ('DATE', 'TIMESTAMP(6)'),
             ('DATE', 'TIMESTAMPTZ(6)'), ('TIMESTAMP(6)', 'TIMESTAMPTZ(6)'), ('TIMESTAMPTZ(6)', 'TIMESTAMPTZ(6)'),
             ('TIME(6)', 'TIMETZ(6)'), ('TIMETZ(6)', 'TIMETZ(6)'), ('IYM', 'IYM'), ('IY', 'NUMBER'), ('IM', 'INTEGER'),
             ('IDS', 'IDS'), ('ID', 'NUMBER'), ('DATE', TEXT)]
    CASTS = [('DOUBLE', 'INTEGER'), ('DOUBLE', 'VARCHAR(40)'), ('DOUBLE', 'NUMBER(10,2)'), ('DOUBLE', 'FLOAT(10)'),
             ('NUMBER', 'BIGINT'), ('NUMBER', 'FLOAT(10)'), ('NUMBER', 'CHAR(5)'), ('REAL', 'NUMBER'),
             ('VARCHAR(40)', 'NUMBER'), ('TIMESTAMPTZ(6)', 'DATE'), ('TIMESTAMPTZ(6)', 'TIMETZ(6)'),
             ('TIMESTAMP(6)', 'TIMESTAMP(0)'), ('DATE', 'VARCHAR(40)'), ('IYM', 'IY'), ('IDS', 'VARCHAR(40)'),
             ('NUMBER', 'IS'), ('IM', 'NUMBER'), ('CHAR(5)', 'VARCHAR(3)')]

    def seeds(self):
        sCount = int(os.environ.get('VEL_PGLIBRARY_SEEDS', '0') or 0)
        if not sCount:
            sCount = 400 if os.environ.get('VEL_FULL_SWEEPS') == '1' else 20
        return range(sCount)

    def test_random_comparisons_and_casts_are_the_layers(self):
        sChecked = 0
        for sSeed in self.seeds():
            sRandom = random.Random(sSeed)
            sColumns = []
            sExpected = []
            for _ in range(25):
                sLeftType, sRightType = sRandom.choice(self.PAIRS)
                if sRandom.random() < 0.5:
                    sLeftType, sRightType = sRightType, sLeftType
                sLeft, sRight = randomText(sRandom, sLeftType), randomText(sRandom, sRightType)
                if sRandom.random() < 0.2 and kind(sLeftType)[0] == kind(sRightType)[0]:
                    sRight = sLeft
                sTruth = _gOracle.compareResolved(kind(sLeftType), sLeft, kind(sRightType), sRight)
                if isinstance(sTruth, tuple):
                    continue    # a value the layer refuses: the tables above hold the refusals
                sColumns += ['%s %s %s' % (typed(sLeftType, sLeft), o, typed(sRightType, sRight))
                             for o in valueoracle.OPERATORS]
                sExpected += [sTruth[o] for o in valueoracle.OPERATORS]
            for _ in range(10):
                sSource, sTarget = sRandom.choice(self.CASTS)
                sText = randomText(sRandom, sSource)
                if _gOracle.value(kind(sSource), sText)[0] != 'OK':
                    continue
                sCast = _gOracle.cast(kind(sSource), sText, kind(sTarget))
                if sCast[0] == 'ERR':
                    self.assertEqual(self.one('SELECT CAST(%s AS %s)' % (typed(sSource, sText), T[sTarget][0])),
                                     sCast, (sSource, sText, sTarget))
                    continue
                if kind(sTarget)[0] in ('INTEGER', 'BIGINT'):
                    sCast = ('OK', _gOracle.value(kind(sTarget), sCast[1])[1])
                sColumns.append('CAST(CAST(%s AS %s) AS "CHARACTER VARYING"(4000))'
                                % (typed(sSource, sText), T[sTarget][0]))
                sExpected.append(sCast[1])
            sGot = self.execute('SELECT ' + ', '.join(sColumns))[0]
            self.assertEqual(list(sGot), sExpected, 'seed %d' % sSeed)
            sChecked += len(sColumns)
        print('\n%d random comparisons and casts held to the layer' % sChecked, file=sys.stderr)


# ------------------------------------------------------------------- the declaration

class CombinationTest(LibraryCase):
    """The character type two CHARACTER or CHARACTER VARYING combine into (vpg_character_combination), the
    oracle program's result-type combination the oracle."""

    def test_each_pair_of_kinds_lengths_and_units(self):
        sSides = [(sVarying, sLength, sOctets) for sVarying in (False, True) for sLength in (1, 5, 2000)
                  for sOctets in (False, True)] + [(True, 4000, False), (True, 4000, True)]
        for sFirst in sSides:
            for sSecond in sSides:
                with self.subTest(first=sFirst, second=sSecond):
                    sGot = self.one('SELECT vel_rules.vpg_character_combination(%s, %s, %s, %s)',
                                    [sFirst[0], sFirst[1] | (0x100000 if sFirst[2] else 0),
                                     sSecond[0], sSecond[1] | (0x100000 if sSecond[2] else 0)])
                    sName, sLength, _, _, sUnit = _gOracle.combine(self.oracleType(sFirst), self.oracleType(sSecond))
                    self.assertEqual(sGot, ('OK', '%s,%d%s' % ('CHARACTER VARYING' if sName == 'VARCHAR' else
                                                               'CHARACTER', sLength,
                                                               ',OCTETS' if sUnit == 'OCTETS' else '')))

    @staticmethod
    def oracleType(aSide):
        return ('VARCHAR' if aSide[0] else 'CHAR', aSide[1], None, None, 'OCTETS' if aSide[2] else 'CHARACTERS')


class InstallTest(LibraryCase):
    """The declaration is made once per module file, and lengths cost the catalogue nothing."""

    def counts(self):
        return self.execute("SELECT (SELECT count(*) FROM pg_proc), (SELECT count(*) FROM pg_operator), "
                            "(SELECT count(*) FROM pg_type), (SELECT count(*) FROM pg_cast)")[0]

    def test_installed_once_per_module_file(self):
        sBefore = self.counts()
        with psycopg.connect(_gAdminDsn, autocommit=True) as sConn:
            self.assertFalse(pglibrary.install(sConn.cursor(), _gModule))
            # a rebuilt module (another file) is declared again: nothing new is made
            sCopy = os.path.join(_gDir, 'rebuilt', os.path.basename(_gModule))
            os.makedirs(os.path.dirname(sCopy))
            shutil.copy(_gModule, sCopy)
            with open(sCopy, 'ab') as sFile:
                sFile.write(b'\0')
            os.chmod(os.path.dirname(sCopy), 0o755)
            self.assertTrue(pglibrary.install(sConn.cursor(), sCopy))
            self.assertTrue(pglibrary.install(sConn.cursor(), _gModule))
        self.assertEqual(self.counts(), sBefore)

    def test_the_catalogue_stays_flat_over_new_lengths(self):
        sBefore = self.counts()
        sCur = self.mConn.cursor()
        for sLength in range(1, 101):
            sCur.execute('CREATE TEMPORARY TABLE lengths_%d (a "CHARACTER"(%d), b "CHARACTER VARYING"(%d), '
                         'c "BINARY"(%d), d "BINARY VARYING"(%d), e "NUMBER"(%d, %d))'
                         % (sLength, sLength, sLength, sLength, sLength, 1 + sLength % 38, sLength % 10))
            sCur.execute('INSERT INTO lengths_%d VALUES (\'x\', \'y\', \'0A\', \'0B\', 0)' % sLength)
            sCur.execute('SELECT a = b, c = d, e = 0 FROM lengths_%d' % sLength)
        # a prepared cast to a length not seen before needs nothing made either
        sCur.execute('SELECT CAST(%s::text AS "CHARACTER VARYING"(777))', ['seven'], prepare=True)
        self.assertEqual(sCur.fetchone(), ('seven',))
        sAfter = self.counts()
        # a table is a type and its array: nothing else is made per length
        self.assertEqual((sAfter[0], sAfter[1], sAfter[3]), (sBefore[0], sBefore[1], sBefore[3]))
        self.assertEqual(sAfter[2] - sBefore[2], 200)
        for sLength in range(1, 101):
            sCur.execute('DROP TABLE lengths_%d' % sLength)

    def test_postgresqls_own_expressions_resolve_as_without_the_module(self):
        # an implicit way into the module's types beside PostgreSQL's own would make its operators ambiguous
        sQueries = ('SELECT 7 / 2.0', 'SELECT 3 = 3.0', 'SELECT 1.5::float8 = 2', 'SELECT 2 + 2.5', 'SELECT 1::int8 = 1.5',
                    "SELECT 'a' || 'b' = 'ab'", 'SELECT length(repeat(%s, 3))', 'SELECT 10 / 4',
                    "SELECT date '2024-01-31' + 1", "SELECT timestamp '2024-01-31 10:00' - interval '1 day'",
                    'SELECT round(2.5), abs(-3), greatest(1, 2.5), coalesce(NULL, 1.5)',
                    'SELECT pg_typeof(1 + 1.5), pg_typeof(1.5::float4 * 2)', "SELECT '5' = 5, 1 < '2'",
                    "SELECT sum(x), avg(x), max(x) FROM (VALUES (1), (2.5)) v(x)")
        with psycopg.connect(_gServer.make_store('plaincaster', 'plainworks', install=False), autocommit=True) as sPlain:
            for sQuery in sQueries:
                with self.subTest(query=sQuery):
                    sArgs = ['ab'] if '%s' in sQuery else None
                    self.assertEqual(self.execute(sQuery, sArgs), sPlain.execute(sQuery, sArgs).fetchall())

    def test_the_store_role_makes_no_c_function(self):
        with self.assertRaises(psycopg.errors.InsufficientPrivilege):
            self.execute("CREATE FUNCTION vel_user.sneaky(int4) RETURNS int4 AS %s, 'vpg_cmp' LANGUAGE C"
                         % literal(_gModule))


if __name__ == '__main__':
    unittest.main()
