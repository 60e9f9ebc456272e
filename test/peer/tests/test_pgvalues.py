"""The demo's values on the PostgreSQL store, through the product's driver on the peer, held to the data-type
layer (velPeerNumericOracle through valueoracle): comparisons, values read back, values refused. Every
expected value is the layer's answer for the same typed values.

Needs the driver (VEL_DRIVER) and the oracle program (VEL_PEER_NUMERIC_ORACLE), both set by the build,
unixODBC with pyodbc, and a private PostgreSQL cluster.
"""
import functools
import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import unittest
from decimal import Decimal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))

import valueoracle  # noqa: E402
from peerlib import images as im  # noqa: E402
from peerlib.sqltypes import DATA_ERRORS  # noqa: E402
from tests.test_pgdict import privateStore, startPeer, stopPeerAndStore  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'layer', 'TavoroLibrary',
                                'ODBC', 'dev', 'test', 'manager'))
import manager_test  # noqa: E402
USER, PASSWORD = 'TALLYMAN', 'abacus-bead-9'

_gDir = _gServer = _gDsn = _gPeer = _gViolations = _gEnv = _gPython = _gOracle = None

# the driver's side: statements run in order on one connection, each answered with its rows or its SQLSTATE
_CLIENT = r'''
import json, sys, pyodbc
c = pyodbc.connect('DSN=tally;UID=%s;PWD=%s', autocommit=True)
c.setdecoding(pyodbc.SQL_CHAR, encoding='utf-8')
c.setencoding(encoding='utf-8')
# intervals as the image the driver hands over (pyodbc has no interval type of its own)
for t in range(101, 114):
    c.add_output_converter(t, lambda b: None if b is None else ['interval', b.hex()])
k = c.cursor()
out = []
def plain(v):
    if v is None or isinstance(v, (int, str, bool, list)):
        return v
    if isinstance(v, float):
        return ['float', v.hex()]
    if isinstance(v, bytes):
        return ['bytes', v.hex()]
    return str(v)
def arg(a):
    if not isinstance(a, list):
        return a
    return float.fromhex(a[1]) if a[0] == 'float' else bytes.fromhex(a[1])
for sql, args in json.load(sys.stdin):
    args = [arg(a) for a in args]
    try:
        k.execute(sql, *args)
        out.append({'rows': [[plain(v) for v in r] for r in k.fetchall()] if k.description else k.rowcount})
    except pyodbc.Error as e:
        out.append({'error': e.args[0], 'message': e.args[1]})
print(json.dumps(out))
''' % (USER, PASSWORD)


def setUpModule():
    global _gDir, _gServer, _gDsn, _gPeer, _gViolations, _gEnv, _gPython, _gOracle
    _gPython = manager_test.findPyodbcPython()
    if not os.environ.get('VEL_DRIVER') or _gPython is None or not shutil.which('odbcinst'):
        raise unittest.SkipTest('the driver (VEL_DRIVER), unixODBC or pyodbc is missing')
    _gOracle = valueoracle.Oracle.fromEnvironment()
    if _gOracle is None:
        raise unittest.SkipTest('VEL_PEER_NUMERIC_ORACLE names no oracle program (the build sets it)')
    _gDir, _gServer, _gDsn = privateStore('velpeer-pgvalues-', '6193')
    _gPeer, sPort, _gViolations = startPeer(_gDir, _gDsn, USER, PASSWORD)
    sDir = os.path.join(_gDir, 'odbc')
    os.makedirs(sDir, exist_ok=True)
    with open(os.path.join(sDir, 'odbcinst.ini'), 'w') as f:
        f.write('[VELLUMBASE]\nDriver = %s\n' % os.path.abspath(os.environ['VEL_DRIVER']))
    with open(os.path.join(sDir, 'odbc.ini'), 'w') as f:
        f.write('[tally]\nDriver = VELLUMBASE\nHOST = 127.0.0.1\nPORT = %s\n' % sPort)
    _gEnv = {k: v for k, v in os.environ.items() if not k.startswith(('ODBC', 'VELLUMBASE_'))}
    sPreload = manager_test.sanitizerPreload(os.environ['VEL_DRIVER'])
    if sPreload:
        _gEnv.update(LD_PRELOAD=' '.join(sPreload), ASAN_OPTIONS='detect_leaks=0:verify_asan_link_order=0')
    _gEnv.update(ODBCSYSINI=sDir, ODBCINI=os.path.join(sDir, 'odbc.ini'), HOME=sDir)


def tearDownModule():
    if _gOracle is not None:
        _gOracle.close()
    stopPeerAndStore(_gPeer, _gViolations, _gServer, _gDir)


def _wire(aArg):
    if isinstance(aArg, bytes):
        return ['bytes', aArg.hex()]
    return ['float', aArg.hex()] if isinstance(aArg, float) else aArg


def _back(aValue):
    if isinstance(aValue, list) and aValue[:1] == ['float']:
        return float.fromhex(aValue[1])
    if isinstance(aValue, list) and aValue[:1] == ['bytes']:
        return bytes.fromhex(aValue[1])
    if isinstance(aValue, list) and aValue[:1] == ['interval']:
        # the interval's image as the wire carries it, written as the layer renders one of leading precision 6
        # and, where its qualifier has seconds, 6 fractional digits
        sImage = bytes.fromhex(aValue[1])
        if len(sImage) == 8:
            sMonths = struct.unpack_from('<i', sImage)[0]
            return '%s%06d-%02d' % ('-' if sMonths < 0 else '+', abs(sMonths) // 12, abs(sMonths) % 12)
        sMicros, sDays, sIndicator = struct.unpack_from('<qii', sImage)
        sSeconds, sFraction = divmod(abs(sMicros), 1000000)
        return '%s%06d %02d:%02d:%02d%s' % ('-' if sMicros < 0 or sDays < 0 else '+', abs(sDays), sSeconds // 3600,
                                            sSeconds // 60 % 60, sSeconds % 60,
                                            '.%06d' % sFraction if sIndicator in (6, 10, 12, 13) else '')
    return aValue


def driver(aStatements, aMessages=False):
    """Each statement's answer through the driver: {'rows': [...]} or {'rowcount'...} or {'error': SQLSTATE}
    ({'error': SQLSTATE, 'message': its text} with aMessages); a statement is its text or (text, parameters)."""
    sBatch = [(s, []) if isinstance(s, str) else (s[0], [_wire(a) for a in s[1]]) for s in aStatements]
    sRun = subprocess.run([_gPython, '-c', _CLIENT], input=json.dumps(sBatch), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, env=_gEnv, timeout=300)
    if sRun.returncode != 0:
        raise AssertionError(sRun.stderr)
    sOut = json.loads(sRun.stdout)
    for sAnswer in sOut:
        if not aMessages:
            sAnswer.pop('message', None)
        elif 'message' in sAnswer:
            # the driver's function that met it left out
            sAnswer['message'] = re.sub(r'\s*\(SQL\w+\)$', '', sAnswer['message'])
        if isinstance(sAnswer.get('rows'), list):
            sAnswer['rows'] = [[_back(v) for v in r] for r in sAnswer['rows']]
    return sOut


OPS = valueoracle.OPERATORS
MIRROR = {'=': '=', '<>': '<>', '<': '>', '<=': '>=', '>': '<', '>=': '<='}


class _Values(unittest.TestCase):
    def run_ok(self, aStatements):
        sOut = driver(aStatements)
        for sStatement, sAnswer in zip(aStatements, sOut):
            self.assertNotIn('error', sAnswer, sStatement)
        return sOut

    def comparisons(self, aTable, aLeft, aRight, aCases, aLeftType, aRightType):
        """For rows (id, left, right) of aCases: the ids each operator finds, left op right and right
        op left in WHERE, held to the layer's comparison of the typed values."""
        sQueries = []
        for sOp in OPS:
            sQueries.append('select ID from %s where %s %s %s order by ID' % (aTable, aLeft, sOp, aRight))
            sQueries.append('select ID from %s where %s %s %s order by ID' % (aTable, aRight, MIRROR[sOp], aLeft))
        sAnswers = self.run_ok(sQueries)
        sTruth = {i: _gOracle.compare(aLeftType, l, aRightType, r) for i, l, r in aCases}
        for sIndex, sOp in enumerate(OPS):
            sExpected = [[i] for i, _, _ in aCases if sTruth[i][sOp]]
            for sAnswer in sAnswers[2 * sIndex:2 * sIndex + 2]:
                self.assertEqual(sAnswer['rows'], sExpected, '%s %s %s over %r' % (aLeft, sOp, aRight, aCases))


class IntegerMeetsFloatTest(_Values):
    """An integer against a DOUBLE or REAL: the integer converted to the float's precision, compared as
    IEEE numbers (not the NUMBER rule of 15 or 6 digits)."""
    # (INTEGER or BIGINT, DOUBLE, REAL)
    CASES = [
        (1, 1.0000000000000002, 1.0000001),
        (100, 99.99999999999999, 99.99999),
        (16777217, 16777217.0, 16777216.0),
        (16777216, 16777216.0, 16777218.0),
        (-7, -7.000000000000001, -7.0000005),
        (0, 5e-324, -0.0),
        (2147483647, 2147483647.0000002, 2147483648.0),
        (123456789, 123456789.00000001, 123456792.0),
        (3, 3.0, 3.0),
        (-2147483648, -2147483648.0, -2147483648.0),
    ]
    BIG = [(9007199254740993, 9007199254740992.0, 9007199254740992.0),
           (999999999999999999, 1e18, 1e18),
           (-9223372036854775807, -9.223372036854776e18, -9.223372036854776e18)]

    @classmethod
    def setUpClass(cls):
        driver(['drop table FLOATMEETS'])
        sRows = [('insert into FLOATMEETS values (?, ?, ?, ?, ?)', [i, g, None, d, r])
                 for i, (g, d, r) in enumerate(cls.CASES)]
        sRows += [('insert into FLOATMEETS values (?, ?, ?, ?, ?)', [100 + i, None, b, d, r])
                  for i, (b, d, r) in enumerate(cls.BIG)]
        sOut = driver(['create table FLOATMEETS (ID integer primary key, G integer, B bigint, D double, R real)']
                      + sRows)
        assert all('error' not in a for a in sOut), sOut

    def test_integer_against_double(self):
        self.comparisons('FLOATMEETS', 'G', 'D', [(i, g, d) for i, (g, d, _) in enumerate(self.CASES)],
                         ('INTEGER',), ('DOUBLE',))
        # an integer literal is a NUMBER, which meets a DOUBLE by its 15 digits
        for sLiteral, sDouble in (('1', 1.0000000000000002), ('100', 99.99999999999999), ('-7', -7.000000000000001)):
            sRows = [i for i, (_, d, _) in enumerate(self.CASES) if d == sDouble]
            sFound = self.run_ok(['select ID from FLOATMEETS where D = %s' % sLiteral])[0]['rows']
            sExpected = _gOracle.compare(('NUMBER', 38), sLiteral, ('DOUBLE',), sDouble)['=']
            self.assertEqual(sFound, [[i] for i in sRows] if sExpected else [], sLiteral)

    def test_decode_and_nullif_meet_a_float_as_a_comparison_does(self):
        # DECODE's search and NULLIF's second operand meet the DOUBLE or REAL by the NUMBER rule, as D = 100 does
        for sColumn, sType, sAt in (('D', ('DOUBLE',), 1), ('R', ('REAL',), 2)):
            for sLiteral in ('1', '100', '-7', '16777216'):
                sOut = self.run_ok(['select ID, decode(%s, %s, 1, 0), nullif(%s, %s) from FLOATMEETS order by ID' % (
                    sColumn, sLiteral, sColumn, sLiteral)])[0]['rows']
                sRows = [(i, c[sAt]) for i, c in enumerate(self.CASES)] + \
                    [(100 + i, c[sAt]) for i, c in enumerate(self.BIG)]
                if sColumn == 'R':
                    sRows = [(i, struct.unpack('f', struct.pack('f', v))[0]) for i, v in sRows]
                sEqual = {i: _gOracle.compare(('NUMBER', 38), sLiteral, sType, v)['='] for i, v in sRows}
                self.assertEqual(sOut, [[i, 1 if sEqual[i] else 0, None if sEqual[i] else v] for i, v in sRows],
                                 '%s against %s' % (sColumn, sLiteral))

    def test_integer_against_real(self):
        self.comparisons('FLOATMEETS', 'G', 'R', [(i, g, r) for i, (g, _, r) in enumerate(self.CASES)],
                         ('INTEGER',), ('REAL',))

    def test_bigint_against_double_and_real(self):
        self.comparisons('FLOATMEETS', 'B', 'D', [(100 + i, b, d) for i, (b, d, _) in enumerate(self.BIG)],
                         ('BIGINT',), ('DOUBLE',))
        self.comparisons('FLOATMEETS', 'B', 'R', [(100 + i, b, r) for i, (b, _, r) in enumerate(self.BIG)],
                         ('BIGINT',), ('REAL',))


class TextMeetsFloatTest(_Values):
    """A character value against a DOUBLE or REAL: the text read as a NUMBER, then compared as a NUMBER
    meets the float."""
    # (text, DOUBLE, REAL)
    CASES = [('0.3', 0.30000000000000004, 0.3), ('0.1', 0.1, 0.1), ('1', 1.0000000000000002, 1.0000001),
             ('16777217', 16777217.0, 16777216.0), (' 2.5 ', 2.5, 2.5), ('1e-10', 1e-10, 1e-10),
             ('123456789012345.67', 123456789012345.67, 1.2345679e14), ('-0.30000000000000004', -0.3, -0.3)]

    @classmethod
    def setUpClass(cls):
        driver(['drop table TEXTMEETS'])
        sOut = driver(['create table TEXTMEETS (ID integer primary key, V varchar(40), D double, R real)'] +
                      [('insert into TEXTMEETS values (?, ?, ?, ?)', [i, v, d, r])
                       for i, (v, d, r) in enumerate(cls.CASES)])
        assert all('error' not in a for a in sOut), sOut

    def test_varchar_column_against_double_and_real(self):
        self.comparisons('TEXTMEETS', 'V', 'D', [(i, v, d) for i, (v, d, _) in enumerate(self.CASES)],
                         ('NUMBER', 38), ('DOUBLE',))
        self.comparisons('TEXTMEETS', 'V', 'R', [(i, v, r) for i, (v, _, r) in enumerate(self.CASES)],
                         ('NUMBER', 38), ('REAL',))

    def test_character_literal_against_double(self):
        for sIndex, (sText, sDouble, _) in enumerate(self.CASES):
            sFound = self.run_ok(["select ID from TEXTMEETS where D = '%s' and ID = %d" % (sText, sIndex)])[0]
            sExpected = _gOracle.compare(('NUMBER', 38), sText, ('DOUBLE',), sDouble)['=']
            self.assertEqual(sFound['rows'], [[sIndex]] if sExpected else [], sText)


class TextMeetsIntegerTest(_Values):
    """A character literal or column against an integer: both read as NUMBER (a point or an exponent in the
    text included)."""
    # (integer, text)
    CASES = [(1, '1.0'), (1, '1e0'), (1, '1.5'), (2, ' 2 '), (-3, '-3.00'), (10, '1E1'), (7, '6.9999999999999999999'),
             (9007199254740993, '9007199254740993.0'), (0, '-0.0')]

    @classmethod
    def setUpClass(cls):
        driver(['drop table TEXTINT'])
        sOut = driver(['create table TEXTINT (ID integer primary key, K bigint, S smallint, V varchar(40))'] +
                      [('insert into TEXTINT values (?, ?, ?, ?)', [i, k, k if abs(k) < 32768 else None, v])
                       for i, (k, v) in enumerate(cls.CASES)])
        assert all('error' not in a for a in sOut), sOut

    def test_varchar_column_against_integers(self):
        self.comparisons('TEXTINT', 'K', 'V', [(i, k, v) for i, (k, v) in enumerate(self.CASES)],
                         ('NUMBER', 38), ('NUMBER', 38))

    def test_character_literal_against_integers(self):
        for sColumn in ('K', 'S'):
            sCases = [(i, k, v) for i, (k, v) in enumerate(self.CASES) if sColumn == 'K' or abs(k) < 32768]
            for sOp in ('=', '<'):
                sFound = self.run_ok(["select ID from TEXTINT where %s %s '%s' and ID = %d" % (sColumn, sOp, v, i)
                                      for i, _, v in sCases])
                for (i, k, v), sAnswer in zip(sCases, sFound):
                    sExpected = _gOracle.compare(('NUMBER', 38), str(k), ('NUMBER', 38), v)[sOp]
                    self.assertEqual(sAnswer['rows'], [[i]] if sExpected else [], '%s %s %r' % (sColumn, sOp, v))


def dayToSecond(aMicros):
    """The system's text of a DAY TO SECOND interval of so many microseconds."""
    sDays, sRest = divmod(abs(aMicros), 86400 * 1000000)
    sSeconds, sFraction = divmod(sRest, 1000000)
    return '%s%d %02d:%02d:%02d.%06d' % ('-' if aMicros < 0 else '', sDays, sSeconds // 3600, sSeconds // 60 % 60,
                                         sSeconds % 60, sFraction)


def _trimmed(aText):
    """A datetime's text without the fraction's trailing zeros."""
    return aText.rstrip('0').rstrip('.') if '.' in aText else aText


WIDE_DS = ('IDS', 6, 6, 'DAY TO SECOND')
HOUR, DAY = 3600 * 1000000, 86400 * 1000000


class IntervalReadBackTest(_Values):
    """A DAY TO SECOND interval whose day and time parts PostgreSQL holds with opposite signs reads back
    as one value with one sign, selected, stored and selected again."""
    # (expression, its value in microseconds)
    CASES = [
        ("interval '1' day - interval '1' second", DAY - 1000000),
        ("interval '2' hour - interval '1' day", 2 * HOUR - DAY),
        ("interval '3' day - interval '90' minute", 3 * DAY - 90 * 60 * 1000000),
        ("interval '-1' day + interval '25' hour", HOUR),
        ("interval '1' day - interval '0.5' second", DAY - 500000),
        ("interval '-2' day + interval '1' hour", HOUR - 2 * DAY),
        ("interval '5' hour * 7", 35 * HOUR),
    ]

    def test_selected_and_stored(self):
        sStatements = ['drop table SIGNS', 'create table SIGNS (ID integer, DS interval day(6) to second(6))']
        sStatements += ['insert into SIGNS select %d, %s from dual' % (i, e) for i, (e, _) in enumerate(self.CASES)]
        sStatements += ['select %s from dual' % e for e, _ in self.CASES] + ['select ID, DS from SIGNS order by ID']
        sOut = driver(sStatements)
        sSelected, sStored = sOut[-len(self.CASES) - 1:-1], sOut[-1]
        for (sExpression, sMicros), sAnswer, sRow in zip(self.CASES, sSelected, sStored['rows']):
            sStatus, sWant = _gOracle.value(WIDE_DS, dayToSecond(sMicros))
            self.assertEqual(sStatus, 'OK')
            self.assertEqual(sAnswer['rows'], [[sWant]], sExpression)
            self.assertEqual(sRow[1], sWant, sExpression)


def _layerInterval(aQualifier, aLead, aFrac):
    """The layer's interval type of a qualifier at a leading and a fractional precision."""
    return ('IYM', aLead, None, aQualifier) if 'YEAR' in aQualifier or 'MONTH' in aQualifier else \
        ('IDS', aLead, aFrac, aQualifier)


def _declaredInterval(aQualifier, aLead, aFrac=None):
    """A qualifier as a column declares it, at a leading precision and, where it ends in SECOND, a fractional
    one (None: the default)."""
    sFirst, _, sRest = aQualifier.partition(' ')
    if aFrac is not None and aQualifier == 'SECOND':
        return 'SECOND(%d,%d)' % (aLead, aFrac)
    sFrac = '(%d)' % aFrac if aFrac is not None and sRest.endswith('SECOND') else ''
    return '%s(%d)%s' % (sFirst, aLead, ' ' + sRest + sFrac if sRest else '')


class IntervalTextTest(_Values):
    """A character value into an interval column, or cast to an interval, read by the layer's reading for
    the interval's qualifier."""
    # (qualifier, text)
    CASES = [
        ('DAY TO SECOND', '5'), ('DAY TO SECOND', '3 04:05:06.789'), ('DAY TO SECOND', ' - 1 2:3:4 '),
        ('DAY TO SECOND', '3 24:00:00'), ('DAY TO SECOND', '1:02:03.1234567'), ('DAY TO SECOND', '5.5'),
        ('MINUTE TO SECOND', '75:30'), ('MINUTE TO SECOND', '04:05.5'), ('MINUTE TO SECOND', '4:60'),
        ('HOUR TO MINUTE', '04:05'), ('HOUR TO MINUTE', '0:90'), ('HOUR TO SECOND', '100:00:01'),
        ('DAY', '5'), ('DAY', '48:00'), ('DAY', '36:00'), ('DAY', '1 12'), ('MINUTE', '90'), ('MINUTE', '5.5'),
        ('SECOND', '1.9999996'), ('SECOND', '7'), ('HOUR', '26'), ('DAY TO HOUR', '2 5'),
        ('YEAR TO MONTH', '2'), ('YEAR TO MONTH', '1-2'), ('YEAR TO MONTH', '-1-2'), ('YEAR TO MONTH', '1-12'),
        ('MONTH', '5'), ('MONTH', '1-11'), ('YEAR', '5'), ('YEAR', '1-6'), ('YEAR', '2-0'), ('DAY TO SECOND', 'x'),
    ]

    @staticmethod
    def layerType(aQualifier):
        return _layerInterval(aQualifier, 6, 6)

    @staticmethod
    def declared(aQualifier):
        """The qualifier at the leading precision of layerType's."""
        return _declaredInterval(aQualifier, 6)

    def expect(self, aAnswer, aQualifier, aText):
        sStatus, sWant = _gOracle.value(self.layerType(aQualifier), aText)
        if sStatus == 'ERR':
            self.assertEqual(aAnswer, {'error': valueoracle.sqlstate(sWant)}, (aQualifier, aText))
        else:
            self.assertNotIn('error', aAnswer, (aQualifier, aText))
            if 'rows' in aAnswer and isinstance(aAnswer['rows'], list):
                self.assertEqual(aAnswer['rows'], [[sWant]], (aQualifier, aText))

    def test_assigned_and_cast(self):
        sStatements = ['drop table SPANS']
        sQualifiers = sorted({q for q, _ in self.CASES})
        sColumns = ', '.join('C%d interval %s' % (i, self.declared(q)) for i, q in enumerate(sQualifiers))
        sStatements.append('create table SPANS (ID integer, %s)' % sColumns)
        for i, (sQualifier, sText) in enumerate(self.CASES):
            sColumn = 'C%d' % sQualifiers.index(sQualifier)
            sStatements.append("insert into SPANS (ID, %s) values (%d, '%s')" % (sColumn, i, sText))
            sStatements.append('select %s from SPANS where ID = %d' % (sColumn, i))
            sStatements.append("select cast('%s' as interval %s) from dual" % (sText, self.declared(sQualifier)))
        sOut = driver(sStatements)
        for i, (sQualifier, sText) in enumerate(self.CASES):
            sInsert, sRead, sCast = sOut[2 + 3 * i:5 + 3 * i]
            with self.subTest(qualifier=sQualifier, text=sText):
                self.expect(sInsert, sQualifier, sText)
                if 'error' not in sInsert:
                    self.expect(sRead, sQualifier, sText)
                self.expect(sCast, sQualifier, sText)


class IntervalComparedTest(_Values):
    """A character literal or bound text compared with an interval column, on either side, in IN and BETWEEN:
    read as the layer's comparison reads it, for the column's qualifier at the widest leading and fractional
    precisions (wider than the column's), and compared as intervals, or the layer's error (SQLSTATE and code)."""
    # the column's value of each qualifier (declared at leading precision 3, fractional 1)
    STORED = {
        'YEAR': '5', 'MONTH': '100', 'YEAR TO MONTH': '5-3', 'DAY': '3', 'HOUR': '26', 'MINUTE': '90',
        'SECOND': '7.5', 'DAY TO HOUR': '2 5', 'DAY TO MINUTE': '3 04:05', 'DAY TO SECOND': '3 04:05:06.5',
        'HOUR TO MINUTE': '4:05', 'HOUR TO SECOND': '100:00:01.5', 'MINUTE TO SECOND': '75:30.5'}
    # (qualifier, text): IntervalTextTest's, and texts past the column's leading or fractional precision, of
    # another qualifier's form, of fields the qualifier has not
    CASES = IntervalTextTest.CASES + [
        ('YEAR', '1500'), ('MONTH', '1500'), ('MONTH', '1234567'), ('YEAR TO MONTH', '5-3'), ('YEAR TO MONTH', '5'),
        ('YEAR TO MONTH', '1500-11'), ('DAY', '3'), ('DAY', '300'), ('DAY', '3 04'), ('HOUR', '1000000'),
        ('MINUTE', '2:39:58.75389'), ('MINUTE', '90'), ('SECOND', '7.54'), ('SECOND', '7.5000004'),
        ('SECOND', '3.1234567'), ('DAY TO HOUR', '2 05'), ('DAY TO MINUTE', '3 04:05'),
        ('DAY TO MINUTE', '3 04:05:00'), ('DAY TO MINUTE', '3 04:05:06'), ('DAY TO MINUTE', '1500 04:05'),
        ('DAY TO SECOND', '3 04:05:06.5'), ('DAY TO SECOND', '3 04:05:06.54'), ('DAY TO SECOND', '3'),
        ('DAY TO SECOND', ' 3 04:05:06.5 '), ('DAY TO SECOND', ''), ('HOUR TO MINUTE', '3:04:05'),
        ('HOUR TO SECOND', '100:00:01.5'), ('HOUR TO SECOND', '2:39:58.75389'), ('MINUTE TO SECOND', '75:30.5'),
        ('MINUTE TO SECOND', '1500:30')]

    @staticmethod
    def layerType(aQualifier):
        return _layerInterval(aQualifier, 3, 1)

    @staticmethod
    def declared(aQualifier):
        return _declaredInterval(aQualifier, 3, 1)

    def test_compared_as_the_layer_compares(self):
        sQualifiers = sorted(self.STORED)
        sStatements = ['drop table SPANMEET', 'create table SPANMEET (ID integer, %s)' % ', '.join(
            'C%d interval %s' % (i, self.declared(q)) for i, q in enumerate(sQualifiers))]
        sStatements += ["insert into SPANMEET (ID, C%d) values (%d, '%s')" % (i, i, self.STORED[q])
                        for i, q in enumerate(sQualifiers)]
        sAsked = []
        for sQualifier, sText in self.CASES:
            k = sQualifiers.index(sQualifier)
            sTruth = _gOracle.compareResolved(self.layerType(sQualifier), self.STORED[sQualifier], ('VARCHAR', 100),
                                              sText)
            sQuoted = "'%s'" % sText

            def ask(aStatement, aOp):
                sWant = sTruth if isinstance(sTruth, tuple) else ('OK', [[k]] if sTruth[aOp] else [])
                sAsked.append((len(sStatements), aStatement, sWant))
                sStatements.append(aStatement)
            for sOp in OPS:
                ask('select ID from SPANMEET where C%d %s %s' % (k, sOp, sQuoted), sOp)
                ask('select ID from SPANMEET where %s %s C%d' % (sQuoted, MIRROR[sOp], k), sOp)
            if not sText:
                continue              # an empty text bound is NULL
            ask(('select ID from SPANMEET where C%d = ?' % k, [sText]), '=')
            ask(('select ID from SPANMEET where ? < C%d' % k, [sText]), '>')
            ask(('select ID from SPANMEET where C%d in (%s, ?)' % (k, sQuoted), [sText]), '=')
            ask(('select ID from SPANMEET where C%d between ? and %s' % (k, sQuoted), [sText]), '=')
        # a number bound meets an interval as a number, which the library compares with one too
        for sQualifier in sQualifiers:
            k = sQualifiers.index(sQualifier)
            for sNumber, sLayer in ((3, ('INTEGER',)), (100, ('INTEGER',)), (-90, ('INTEGER',))):
                sTruth = _gOracle.compareResolved(self.layerType(sQualifier), self.STORED[sQualifier], sLayer,
                                                  str(sNumber))
                sWant = sTruth if isinstance(sTruth, tuple) else ('OK', [[k]] if sTruth['='] else [])
                sAsked.append((len(sStatements), (sQualifier, sNumber), sWant))
                sStatements.append(('select ID from SPANMEET where C%d = ?' % k, [sNumber]))
        sOut = driver(sStatements, aMessages=True)
        for sInsert in sOut[2:2 + len(sQualifiers)]:
            self.assertNotIn('error', sInsert)
        for sAt, sStatement, sWant in sAsked:
            with self.subTest(statement=sStatement):
                sAnswer = sOut[sAt]
                if sWant[0] == 'ERR':
                    sCode = re.search(r'\((\d+)\)$', sAnswer.get('message', ''))
                    self.assertEqual((sAnswer.get('error'), int(sCode.group(1)) if sCode else None),
                                     (_gOracle.sqlstate(sWant[1]), sWant[1]), sAnswer)
                else:
                    self.assertEqual(sAnswer.get('rows'), sWant[1], sAnswer)


class IntervalCastTest(_Values):
    """An interval cast to a number, a number to an interval, an interval of one family to one of the other,
    and an interval literal of more fractional digits than six: the layer's cast, or its refusal."""
    # (expression, the layer's type and text of the value cast, the target's layer type)
    CASES = [
        ("cast(interval '5' year as number)", ('IYM', 2, None, 'YEAR'), '5', ('NUMBER', 38)),
        ("cast(interval '-30' month as number(10,2))", ('IYM', 2, None, 'MONTH'), '-30', ('NUMBER', 10, 2)),
        ("cast(interval '1-6' year to month as number)", ('IYM', 2, None, 'YEAR TO MONTH'), '1-6', ('NUMBER', 38)),
        ("cast(interval '36' hour as integer)", ('IDS', 2, 6, 'HOUR'), '36', ('INTEGER',)),
        ("cast(interval '1 12' day to hour as number)", ('IDS', 2, 6, 'DAY TO HOUR'), '1 12', ('NUMBER', 38)),
        ("cast(7 as interval day)", ('NUMBER', 38), '7', ('IDS', 2, 6, 'DAY')),
        ("cast(-14 as interval month)", ('NUMBER', 38), '-14', ('IYM', 2, None, 'MONTH')),
        ("cast(5 as interval day to second)", ('NUMBER', 38), '5', ('IDS', 2, 6, 'DAY TO SECOND')),
        ("cast(interval '1-6' year to month as interval day)", ('IYM', 2, None, 'YEAR TO MONTH'), '1-6',
         ('IDS', 2, 6, 'DAY')),
        ("cast(interval '3' day as interval month)", ('IDS', 2, 6, 'DAY'), '3', ('IYM', 2, None, 'MONTH')),
        ("interval '1.1234567' second", ('VARCHAR', 40), '1.1234567', ('IDS', 2, 6, 'SECOND')),
        ("interval '-0:00:00.9999995' hour to second", ('VARCHAR', 40), '-0:00:00.9999995',
         ('IDS', 2, 6, 'HOUR TO SECOND')),
    ]

    @staticmethod
    def comparable(aType, aText):
        """A value as the layer's text or the driver's answer gives it: a number, an interval's fields."""
        if aType[0] == 'IYM':
            return im.parseYearMonth(aText)
        if aType[0] == 'IDS':
            return im.parseDaySecond(aText)
        return Decimal(str(aText))

    def test_casts(self):
        sOut = driver(['select %s from dual' % e for e, _, _, _ in self.CASES], aMessages=True)
        for (sExpression, sType, sText, sTarget), sAnswer in zip(self.CASES, sOut):
            with self.subTest(sExpression):
                try:
                    sStatus, sWant = _gOracle.cast(sType, sText, sTarget)
                except ValueError:
                    # a pair the layer has no conversion for: its refusal (dtcCast)
                    sStatus, sWant = 'ERR', 12120
                if sStatus == 'ERR':
                    self.assertEqual(sAnswer.get('error'), _gOracle.sqlstate(sWant), sAnswer)
                    continue
                self.assertNotIn('error', sAnswer)
                self.assertEqual(self.comparable(sTarget, sAnswer['rows'][0][0]), self.comparable(sTarget, sWant))


class RoundedPastRangeTest(_Values):
    """A value rounded into its column's type: as the layer casts it, refused (22008) where the rounding
    leaves the type's range, and then not stored."""
    # (column type, the layer's type of it, the value written, its type and text as the layer reads it)
    CASES = [
        ('time(3)', ('TIME', 3), "time '23:59:59.9996'", ('TIME', 6), '23:59:59.9996'),
        ('time(0)', ('TIME', 0), "time '23:59:59.5'", ('TIME', 6), '23:59:59.5'),
        ('time(2)', ('TIME', 2), "time '12:00:00.125'", ('TIME', 6), '12:00:00.125'),
        ('timestamp(2)', ('TIMESTAMP', 2), "timestamp '9999-12-31 23:59:59.999'", ('TIMESTAMP', 6),
         '9999-12-31 23:59:59.999'),
        ('timestamp(0)', ('TIMESTAMP', 0), "timestamp '9999-12-31 23:59:59.5'", ('TIMESTAMP', 6),
         '9999-12-31 23:59:59.5'),
        ('timestamp(3)', ('TIMESTAMP', 3), "timestamp '9999-12-31 23:59:59.9994'", ('TIMESTAMP', 6),
         '9999-12-31 23:59:59.9994'),
        # a DATE keeps whole seconds, the fraction cut off
        ('date', ('DATE',), "timestamp '2000-01-01 23:59:59.7'", ('TIMESTAMP', 6), '2000-01-01 23:59:59.7'),
        ('date', ('DATE',), "timestamp '9999-12-31 23:59:59.9'", ('TIMESTAMP', 6), '9999-12-31 23:59:59.9'),
    ]

    def check(self, aColumn, aValues):
        """Each (value written, the layer's cast of it) stored in a fresh column, or refused and not stored."""
        sStatements = ['drop table KEPT', 'create table KEPT (ID integer, V %s)' % aColumn]
        for i, (sWritten, _) in enumerate(aValues):
            sStatements.append('insert into KEPT values (%d, %s)' % (i, sWritten))
        sStatements.append('select ID, V from KEPT order by ID')
        sOut = driver(sStatements)
        sKept = []
        for i, ((sWritten, (sStatus, sCast)), sAnswer) in enumerate(zip(aValues, sOut[2:-1])):
            if sStatus == 'ERR':
                self.assertEqual(sAnswer, {'error': valueoracle.sqlstate(sCast)}, sWritten)
            else:
                self.assertNotIn('error', sAnswer, sWritten)
                sKept.append((i, sCast))
        # the values read back are the layer's casts, as far as pyodbc shows them (a DATE without its time)
        self.assertEqual([r[0] for r in sOut[-1]['rows']], [i for i, _ in sKept])
        for (i, sCast), sRow in zip(sKept, sOut[-1]['rows']):
            sGot = str(sRow[1])
            self.assertEqual(_trimmed(sGot), _trimmed(sCast)[:len(sGot)], aValues[i][0])

    def test_rounded_values(self):
        for sColumn, sType, sWritten, sFrom, sText in self.CASES:
            with self.subTest(sWritten, column=sColumn):
                self.check(sColumn, [(sWritten, _gOracle.cast(sFrom, sText, sType))])

    def test_moved_past_either_end_of_the_range(self):
        # DATE plus a number of days, or an interval, is still a DATE of the layer's range; months taken from
        # the first year, 4714 BC, reach before its first day, 11-24
        for sWritten, sText in (("date '9999-12-31' + 1", '10000-01-01 00:00:00'),
                                ("date '9999-12-30' + 1", '9999-12-31 00:00:00'),
                                ("date '9999-12-31' + interval '1' day", '10000-01-01 00:00:00'),
                                ("timestamp '9999-12-31 23:00:00' + interval '2' hour", '10000-01-01 01:00:00'),
                                ("date '-4714-12-15' - interval '1' month", '-4714-11-15 00:00:00'),
                                ("timestamp '-4714-12-31 10:00:00' + interval '-2' month", '-4714-10-31 10:00:00')):
            with self.subTest(sWritten):
                sCast = _gOracle.value(('TIMESTAMP', 6), sText)
                if sCast[0] == 'ERR':
                    sCast = ('ERR', 12126)      # the sum is beyond the type's range, which its text cannot say
                self.check('timestamp(6)' if 'timestamp' in sWritten else 'date', [(sWritten, sCast)])



VARCHAR_ROOM = ('VARCHAR', 4000)


class RenderingTest(_Values):
    """A value made text (CAST to a character type, an operand of || or of CONCAT, a character column written by
    INSERT ... VALUES, INSERT ... SELECT (of items, of *, of a UNION) or UPDATE) is the layer's cast of it to the
    character type. An interval is of the leading precision its column declares (2, the default)."""
    # (column type, the layer's type, a literal of the value as the column keeps it, the value for the layer)
    CASES = [
        ('number(10,2)', ('NUMBER', 10, 2), '2.5', '2.5'),
        ('number(10,2)', ('NUMBER', 10, 2), '-0.5', '-0.5'),
        ('number(10,2)', ('NUMBER', 10, 2), '12345678.91', '12345678.91'),
        ('double', ('DOUBLE',), 'cast(0.30000000000000004 as double)', 0.30000000000000004),
        ('double', ('DOUBLE',), 'cast(1e20 as double)', 1e20),
        ('double', ('DOUBLE',), 'cast(-2.5 as double)', -2.5),
        ('real', ('REAL',), 'cast(16777217 as real)', 16777216.0),
        ('real', ('REAL',), 'cast(0.1 as real)', struct.unpack('f', struct.pack('f', 0.1))[0]),
        ('boolean', ('BOOLEAN',), 'TRUE', 'TRUE'),
        ('boolean', ('BOOLEAN',), 'FALSE', 'FALSE'),
        ('timestamp(6)', ('TIMESTAMP', 6), "timestamp '2020-01-02 03:04:05.5'", '2020-01-02 03:04:05.5'),
        ('time(3)', ('TIME', 3), "time '03:04:05.25'", '03:04:05.25'),
        ('date', ('DATE',), "date '0999-01-02'", '0999-01-02 00:00:00'),
        ('date', ('DATE',), "date '2020-01-02'", '2020-01-02 00:00:00'),
        ('interval year to month', ('IYM', 2, None, 'YEAR TO MONTH'), "interval '1-2' year to month", '1-2'),
        ('interval year to month', ('IYM', 2, None, 'YEAR TO MONTH'), "interval '-13-11' year to month", '-13-11'),
        ('interval day to second', ('IDS', 2, 6, 'DAY TO SECOND'), "interval '3 04:05:06.789' day to second",
         '3 04:05:06.789'),
        ('interval day to second', ('IDS', 2, 6, 'DAY TO SECOND'), "interval '-1 00:00:00.000001' day to second",
         '-1 00:00:00.000001'),
        ('interval day to second', ('IDS', 2, 6, 'DAY TO SECOND'), "interval '-0 23:59:59' day to second",
         '-0 23:59:59'),
    ]
    # the character types a value is cast to, and the layer's type of each
    TARGETS = [('varchar(40)', ('VARCHAR', 40)), ('varchar(5)', ('VARCHAR', 5)), ('char(12)', ('CHAR', 12)),
               ('long varchar', ('LONGVARCHAR', 104857600))]

    def expect(self, aAnswer, aType, aValue, aTarget, aWhat):
        sStatus, sWant = _gOracle.cast(aType, aValue, aTarget)
        if aWhat == 'LENGTH, LOWER' and sStatus == 'OK':
            sWant = '%d:%s' % (len(sWant), sWant.lower())
        if aWhat == 'CONCAT' and sStatus == 'OK':
            sWant = '%s|%s' % (sWant, sWant)
        if aWhat == 'SUBSTR, RPAD, LPAD' and sStatus == 'OK':
            sWant = '%s/%s/%s' % (sWant[1:], (sWant + '*' * 30)[:30], ('*' * 30 + sWant)[-30:])
        if sStatus == 'ERR':
            self.assertEqual(aAnswer, {'error': valueoracle.sqlstate(sWant)}, aWhat)
        else:
            self.assertEqual(aAnswer, {'rows': [[sWant]]}, aWhat)

    def test_cast_concatenation_and_assignment(self):
        sStatements = ['drop table MADETEXT', 'create table MADETEXT (ID integer, V varchar(40), C char(12))',
                       'drop table ROWTEXT', 'create table ROWTEXT (ID integer, V varchar(40))']
        sAsked = []
        for i, (sColumn, sType, sLiteral, sValue) in enumerate(self.CASES):
            sTable = 'SRC%d' % i
            sStatements += ['drop table %s' % sTable, 'create table %s (ID integer, X %s)' % (sTable, sColumn),
                            'insert into %s values (%d, %s)' % (sTable, i, sLiteral)]
            for sTarget, sLayer in self.TARGETS:
                sAsked.append((len(sStatements), sType, sValue, sLayer, 'cast as %s' % sTarget))
                sStatements.append('select cast(X as %s) from %s' % (sTarget, sTable))
            sAsked.append((len(sStatements), sType, sValue, VARCHAR_ROOM, '|| on the left'))
            sStatements.append('select X || \'\' from %s' % sTable)
            sAsked.append((len(sStatements), sType, sValue, VARCHAR_ROOM, 'CONCAT'))
            sStatements.append("select concat(concat(X, '|'), X) from %s" % sTable)
            # a query's rows written to a VARCHAR column: of *, of a UNION
            sStatements += ['insert into ROWTEXT select * from %s' % sTable,
                            'insert into ROWTEXT select ID + 100, X from %s union select ID + 100, X from %s' % (
                                sTable, sTable)]
            for sId, sWhat in ((i, 'insert ... select *'), (i + 100, 'insert ... select ... union')):
                sAsked.append((len(sStatements), sType, sValue, ('VARCHAR', 40), sWhat))
                sStatements.append('select V from ROWTEXT where ID = %d' % sId)
            sAsked.append((len(sStatements), sType, sValue, VARCHAR_ROOM, 'SUBSTR, RPAD, LPAD'))
            sStatements.append("select substr(X, 2) || '/' || rpad(X, 30, '*') || '/' || lpad(X, 30, '*') from %s"
                               % sTable)
            sAsked.append((len(sStatements), sType, sValue, VARCHAR_ROOM, 'LENGTH, LOWER'))
            sStatements.append('select length(X) || \':\' || lower(X) from %s' % sTable)
            sStatements += ['insert into MADETEXT (ID, V) select ID, X from %s' % sTable,
                            'update MADETEXT set V = (select X from %s), C = null where ID = %d' % (sTable, i)]
            sAsked.append((len(sStatements), sType, sValue, ('VARCHAR', 40), 'insert ... select, update'))
            sStatements.append('select V from MADETEXT where ID = %d' % i)
            # refused by the UPDATE, or read back by the SELECT after it
            sAsked.append((len(sStatements), sType, sValue, ('CHAR', 12), 'update a CHAR'))
            sStatements.append('update MADETEXT set V = null, C = (select X from %s) where ID = %d' % (sTable, i))
            sStatements.append('select C from MADETEXT where ID = %d' % i)
        sOut = driver(sStatements)
        for sAt, sType, sValue, sTarget, sWhat in sAsked:
            with self.subTest(sWhat, type=sType, value=sValue):
                if sWhat == 'update a CHAR' and 'error' not in sOut[sAt]:
                    sAt += 1
                self.expect(sOut[sAt], sType, sValue, sTarget, sWhat)

    # the rows INSERT ... SELECT reads: SHA (I integer, N number(10,2), D double), SHB (J integer, R real),
    # the view SHV (D, N) of SHA; each value as the layer types it, a literal of the query's too
    SHAPE_VALUES = {'I': (('INTEGER',), 1), 'N': (('NUMBER', 10, 2), '2.5'), 'D': (('DOUBLE',), 0.30000000000000004),
                    'J': (('INTEGER',), 1), 'R': (('REAL',), struct.unpack('f', struct.pack('f', 0.1))[0]),
                    '2.5': (('NUMBER', 38), '2.5'), '7': (('NUMBER', 38), '7'), 'x': (('VARCHAR', 1), 'x')}
    SHAPE_TARGETS = {'V': ('varchar(40)', ('VARCHAR', 40)), 'C': ('char(12)', ('CHAR', 12))}
    # (the query's shape, the target's columns (SHAPE_TARGETS), INSERT's list of columns, its query and the values
    # of its markers, the values written to the target's columns in order, None for none)
    SHAPES = [
        ('join on', 'VVVVV', '', 'select * from SHA join SHB on SHA.I = SHB.J', ['I', 'N', 'D', 'J', 'R']),
        ('table.* into named columns', 'VVVVV', '(C1, C2, C3)', 'select SHA.* from SHA',
         ['I', 'N', 'D', None, None]),
        ('natural join of a derived table', 'VVVV', '',
         'select * from SHA natural join (select 1 as I, 2.5 as NN from dual) S', ['I', 'N', 'D', '2.5']),
        ('comma list, table.* among items', 'VVVVV', '', 'select SHB.R, SHA.*, 7 from SHA, SHB',
         ['R', 'I', 'N', 'D', '7']),
        ('cross join', 'VVVVV', '', 'select * from SHB cross join SHA', ['J', 'R', 'I', 'N', 'D']),
        ('left join using', 'VVVV', '', 'select * from SHA left join (select J as I, R from SHB) S using (I)',
         ['I', 'N', 'D', 'R']),
        ('using two columns', 'VVVV', '', 'select * from SHA join SHA S2 using (I, N)', ['I', 'N', 'D', 'D']),
        ('derived table of a join', 'VVVVV', '', 'select * from (select * from SHA join SHB on I = J) S',
         ['I', 'N', 'D', 'J', 'R']),
        ('view in a join', 'VVVV', '', 'select * from SHV cross join SHB', ['D', 'N', 'J', 'R']),
        ('with', 'VV', '', 'with W as (select N, D from SHA) select * from W', ['N', 'D']),
        ('with names, natural join', 'VVVV', '', 'with W (I, X) as (select J, R from SHB) select * from W natural '
         'join SHA', ['I', 'R', 'N', 'D']),
        ('union of joins', 'VVVVV', '', 'select * from SHA join SHB on I = J union select * from SHA join SHB on I = J',
         ['I', 'N', 'D', 'J', 'R']),
        ('in parentheses', 'VVVVV', '', '(select * from SHA cross join SHB)', ['I', 'N', 'D', 'J', 'R']),
        ('natural join into CHAR columns', 'VCC', '', 'select * from SHA natural join SHA S2', ['I', 'N', 'D']),
        ('natural join of a column PostgreSQL names', 'VVVV', '',
         'select * from SHA natural join (select I, abs(D) from SHA) S', ['I', 'N', 'D', 'D']),
        ('that natural join, a marker', 'VVVVV', '', ('select *, ? from SHA natural join (select I, abs(D) from SHA) S',
                                                      ['x']), ['I', 'N', 'D', 'D', 'x']),
    ]

    def test_insert_select_shapes(self):
        """Each shape of INSERT ... SELECT writes the layer's text of every value into a character column, whatever
        it takes to tell the query's columns."""
        sStatements = ['drop view SHV', 'drop table SHA', 'drop table SHB',
                       'create table SHA (I integer, N number(10,2), D double)',
                       'create table SHB (J integer, R real)', 'create view SHV as select D, N from SHA',
                       'insert into SHA values (1, 2.5, cast(0.30000000000000004 as double))',
                       'insert into SHB values (1, cast(0.1 as real))']
        sAsked = []
        for i, (sWhat, sTargets, sNames, sQuery, _) in enumerate(self.SHAPES):
            sTable = 'SHAPED%d' % i
            sColumns = ', '.join('C%d %s' % (k + 1, self.SHAPE_TARGETS[t][0]) for k, t in enumerate(sTargets))
            sQuery, sValues = sQuery if isinstance(sQuery, tuple) else (sQuery, [])
            sStatements += ['drop table %s' % sTable, 'create table %s (%s)' % (sTable, sColumns),
                            ('insert into %s %s %s' % (sTable, sNames, sQuery), sValues)]
            sAsked.append(len(sStatements))
            sStatements.append('select * from %s' % sTable)
        sOut = driver(sStatements)
        for sAt, (sWhat, sTargets, _, sQuery, sWritten) in zip(sAsked, self.SHAPES):
            with self.subTest(sWhat, query=sQuery):
                self.assertNotIn('error', sOut[sAt - 1])
                sWant = []
                for t, v in zip(sTargets, sWritten):
                    if v is None:
                        sWant.append(None)
                        continue
                    sStatus, sText = _gOracle.cast(*self.SHAPE_VALUES[v], self.SHAPE_TARGETS[t][1])
                    self.assertEqual(sStatus, 'OK', v)
                    sWant.append(sText)
                self.assertEqual(sOut[sAt], {'rows': [sWant]})

    def test_literals_written(self):
        # a number's literal is a NUMBER, one with an exponent a DOUBLE; TRUE a BOOLEAN
        sCases = [('2.5', ('NUMBER', 38), '2.5'), ('-0.05', ('NUMBER', 38), '-0.05'), ('100', ('NUMBER', 38), '100'),
                  ('1e20', ('DOUBLE',), 1e20), ('3e-1', ('DOUBLE',), 0.3), ('TRUE', ('BOOLEAN',), 'TRUE')]
        sStatements = ['drop table TEXTED', 'create table TEXTED (ID integer, V varchar(40))']
        for i, (sLiteral, _, _) in enumerate(sCases):
            sStatements += ['insert into TEXTED values (%d, %s)' % (i, sLiteral),
                            'select V from TEXTED where ID = %d' % i,
                            "select '<' || %s || '>' from dual" % sLiteral]
        sOut = driver(sStatements)
        for i, (sLiteral, sType, sValue) in enumerate(sCases):
            sStatus, sWant = _gOracle.cast(sType, sValue, ('VARCHAR', 40))
            self.assertEqual(sStatus, 'OK', sLiteral)
            self.assertEqual(sOut[3 + 3 * i], {'rows': [[sWant]]}, sLiteral)
            self.assertEqual(sOut[4 + 3 * i], {'rows': [['<%s>' % sWant]]}, sLiteral)

    # edges each type's sweep takes beside its random values: a NUMBER's smallest and largest exponents, digits
    # the room rounds up into a carry, a negative zero (a NUMBER has none: it is 0); a DOUBLE's or REAL's subnormals,
    # its extremes, the halves of its last digit
    EDGE_NUMBERS = ['0', '-0', '1e-130', '-1e-130', '1.5e-130', '9.99999999999999999999999999999999999999e125',
                    '-1e125', '9.9999999999999999999999999999999999999e-5', '.000999999999999999999999999999999999999',
                    '99999999999999999999999999999999999999', '9.5', '-9.5', '99.5', '.095', '-.0095', '1e-7',
                    '123456789012345678901234567890.12345678', '5e-45', '1.25e40', '-4.4445e-100']
    EDGE_DOUBLES = [0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 2.225073858507201e-308,
                    1.7976931348623157e308, -1.7976931348623157e308, 0.1 + 0.2, 1e15, 1e16, 999999999999999.5,
                    9.999999999999995e22, 0.000123456789012345, 1e-100]
    EDGE_REALS = [struct.unpack('f', struct.pack('f', x))[0] for x in (
        1e-45, -1e-45, 1.1754942e-38, 1.17549435e-38, 3.4028234e38, -3.4028234e38, 0.1, 16777217.0, 999999.5,
        9999995.0, 1e-7, 123456.7)] + [-0.0]

    def test_random_values(self):
        """Many random values of each type and each type's edges, each cast to VARCHARs and CHARs of every room of
        1 to 45 characters, made text by || and written to a VARCHAR and a CHAR column, as the layer renders them."""
        sRandom = random.Random(int(os.environ.get('VEL_SWEEP_SEED', '93')))
        sCount = 300
        sNumbers = list(self.EDGE_NUMBERS)
        for _ in range(sCount):
            sDigits = ''.join(sRandom.choice('0123456789') for _ in range(sRandom.randint(1, 38))).lstrip('0') or '7'
            if sRandom.random() < 0.3:
                # nines the room's rounding carries through
                sDigits = (sDigits[:sRandom.randint(1, len(sDigits))] + '9' * sRandom.randint(1, 20))[:38]
            sNumbers.append('%s%se%d' % (sRandom.choice(['', '-']), sDigits, sRandom.randint(-130, 88)))
        sDoubles = list(self.EDGE_DOUBLES)
        sDoubles += [sRandom.choice([-1, 1]) * sRandom.random() * 10.0 ** sRandom.randint(-320, 300)
                     for _ in range(sCount)]
        sDoubles += [float(repr(round(sRandom.random() * 1000, sRandom.randint(0, 6)))) for _ in range(50)]
        sReals = list(self.EDGE_REALS)
        sReals += [struct.unpack('f', struct.pack('f', sRandom.choice([-1, 1]) * sRandom.random()
                                                  * 10.0 ** sRandom.randint(-45, 37)))[0] for _ in range(sCount)]
        # (the layer's target, the SQL of each value made text, the column its row is written to, if any)
        sRoads = [(('VARCHAR', n), 'cast(X as varchar(%d))' % n, None) for n in range(1, 46)] + \
                 [(('CHAR', n), 'cast(X as char(%d))' % n, None) for n in range(1, 46)] + \
                 [(('VARCHAR', 4000), "X || ''", None)] + \
                 [((t, n), None, '%s(%d)' % (t.lower(), n)) for t in ('VARCHAR', 'CHAR') for n in (1, 5, 8, 13, 23, 45)]
        for sColumn, sType, sValues in (('number', ('NUMBER', 38), sNumbers), ('double', ('DOUBLE',), sDoubles),
                                        ('real', ('REAL',), sReals)):
            # a value the type does not hold (a NUMBER past its range) is no row
            sValues = [v for v in sValues if _gOracle.value(sType, v)[0] == 'OK']
            sStatements = ['drop table RANDOMTEXT', 'create table RANDOMTEXT (ID integer, X %s)' % sColumn]
            sStatements += [('insert into RANDOMTEXT values (?, ?)', [i, v]) for i, v in enumerate(sValues)]
            sAsked = []
            for sTarget, sMade, sWritten in sRoads:
                sWant = {i: _gOracle.cast(sType, v, sTarget) for i, v in enumerate(sValues)}
                sTaken = [i for i in sWant if sWant[i][0] == 'OK'] or [-1]
                # the rows the target takes in one statement; one row of each refusal alone
                sRefused = {}
                for i in sWant:
                    if sWant[i][0] == 'ERR':
                        sRefused.setdefault(sWant[i][1], i)
                sIds = ', '.join(str(i) for i in sTaken)
                if sWritten:
                    sStatements += ['drop table WRITTENTEXT', 'create table WRITTENTEXT (ID integer, W %s)' % sWritten,
                                    'insert into WRITTENTEXT select ID, X from RANDOMTEXT where ID in (%s)' % sIds]
                    sAsked.append((len(sStatements), sTarget, 'written to %s' % sWritten,
                                   {'rows': [[i, sWant[i][1]] for i in sTaken if i >= 0]}))
                    sStatements.append('select ID, W from WRITTENTEXT order by ID')
                    for sCode, i in sorted(sRefused.items()):
                        sAsked.append((len(sStatements), sTarget, 'written to %s' % sWritten,
                                       {'error': valueoracle.sqlstate(sCode)}))
                        sStatements.append('insert into WRITTENTEXT select ID, X from RANDOMTEXT where ID = %d' % i)
                    continue
                sAsked.append((len(sStatements), sTarget, sMade, {'rows': [[i, sWant[i][1]] for i in sTaken if i >= 0]}))
                sStatements.append('select ID, %s from RANDOMTEXT where ID in (%s) order by ID' % (sMade, sIds))
                for sCode, i in sorted(sRefused.items()):
                    sAsked.append((len(sStatements), sTarget, sMade, {'error': valueoracle.sqlstate(sCode)}))
                    sStatements.append('select %s from RANDOMTEXT where ID = %d' % (sMade, i))
            sOut = driver(sStatements)
            for sAt, sTarget, sWhat, sWant in sAsked:
                self.assertEqual(sOut[sAt], sWant, '%s: %s as %s' % (sColumn, sWhat, sTarget))

    def test_numbers_of_every_digit_the_arithmetic_keeps(self):
        """A NUMBER the arithmetic makes keeps 20 base-100 digits (up to 40 decimal ones), more than a literal
        gives; made text it shows them all, as the module's own NUMBER arithmetic and cast to a character type
        make them (a NUMBER of the layer's, called through PostgreSQL with the types named)."""
        sRandom = random.Random(int(os.environ.get('VEL_SWEEP_SEED', '93')))
        # (dividend, divisor): quotients of 39 and 40 digits at every alignment, from the range's ends to its middle
        sPairs = [('1', '3'), ('2', '3'), ('-2', '3'), ('1', '7'), ('10', '7'), ('1e-100', '3'), ('2e-100', '3'),
                  ('1e-110', '7'), ('1e100', '7'), ('1e120', '3'), ('-5e-120', '9'), ('99999', '7'), ('2e-129', '3')]
        sPairs += [('%se%d' % (sRandom.randint(1, 10 ** 12), sRandom.randint(-120, 100)),
                    str(sRandom.choice([3, 7, 9, 11, 13, 17, 19, 23, 29, 31]))) for _ in range(40)]
        sStatements = ['drop table QUOTIENTS', 'create table QUOTIENTS (ID integer, A number, B number)']
        sStatements += ['insert into QUOTIENTS values (%d, %s, %s)' % (i, a, b) for i, (a, b) in enumerate(sPairs)]
        sAsked = []
        for sTarget, sModule, sMax in (('varchar', 'CHARACTER VARYING', 4000), ('char', 'CHARACTER', 2000)):
            for sRoom in (1, 2, 5, 8, 12, 20, 38, 39, 40, 41, 42, 45, 60, sMax):
                sWant = {i: moduleAnswer('SELECT CAST(CAST(\'%s\'::text AS "NUMBER") / CAST(\'%s\'::text AS "NUMBER") '
                                         'AS "%s"(%d))::text' % (a, b, sModule, sRoom))
                         for i, (a, b) in enumerate(sPairs)}
                sTaken = [i for i in sWant if sWant[i][0] == 'OK'] or [-1]
                sAsked.append((len(sStatements), '%s(%d)' % (sTarget, sRoom),
                               {'rows': [[i, sWant[i][1]] for i in sTaken if i >= 0]}))
                sStatements.append('select ID, cast(A / B as %s(%d)) from QUOTIENTS where ID in (%s) order by ID'
                                   % (sTarget, sRoom, ', '.join(str(i) for i in sTaken)))
                for i in [i for i in sWant if sWant[i][0] == 'ERR'][:2]:
                    sAsked.append((len(sStatements), '%s(%d)' % (sTarget, sRoom), {'error': sWant[i][1]}))
                    sStatements.append('select cast(A / B as %s(%d)) from QUOTIENTS where ID = %d' % (sTarget, sRoom, i))
        sAsked.append((len(sStatements), '||', {'rows': [[i, moduleAnswer(
            'SELECT CAST(CAST(\'%s\'::text AS "NUMBER") / CAST(\'%s\'::text AS "NUMBER") AS "CHARACTER VARYING"(4000))'
            '::text' % (a, b))[1]] for i, (a, b) in enumerate(sPairs)]}))
        sStatements.append("select ID, A / B || '' from QUOTIENTS order by ID")
        sOut = driver(sStatements)
        for sAt, sWhat, sWant in sAsked:
            self.assertEqual(sOut[sAt], sWant, sWhat)


class DigitsTest(_Values):
    """A FLOAT(p) keeps the decimal digits of its binary precision, a NUMBER of no precision 38, however the
    value is written; the value shown finds its row."""
    # (column type, the layer's type, the value's text)
    CASES = [
        ('float(10)', ('FLOAT', 10), '123.456789'), ('float(10)', ('FLOAT', 10), '12345'),
        ('float(1)', ('FLOAT', 1), '-0.0456'), ('float(53)', ('FLOAT', 53), '3.14159265358979323846'),
        ('float', ('FLOAT', 126), '1.234567890123456789012345678901234567890123'),
        ('number', ('NUMBER', 38), '12345678901234567890123456789012345678901'),
        ('number', ('NUMBER', 38), '0.99999999999999999999999999999999999999999'),
        ('number', ('NUMBER', 38), '-0.0000000000123456789012345678901234567890123456789'),
    ]

    def test_a_double_or_real_into_a_float(self):
        # the layer's cast of the DOUBLE or REAL into the FLOAT(p), by INSERT ... SELECT, UPDATE, a parameter, CAST
        sDoubles = [0.1 + 0.2, 123.456789, 2.5, -0.012345, 1e100, 99.99999999999999, 1.0 / 3]
        sReals = [struct.unpack('f', struct.pack('f', v))[0] for v in (0.1, 123.456789, -2.5)]
        sPrecisions = [1, 10, 24, 53, 126]
        driver(['drop table FLOATSRC'] + ['drop table FLOATTO%d' % p for p in sPrecisions])
        sStatements = ['create table FLOATSRC (ID integer, D double, R real)']
        sStatements += [('insert into FLOATSRC values (?, ?, ?)', [k, v, None]) for k, v in enumerate(sDoubles)]
        sStatements += [('insert into FLOATSRC values (?, ?, ?)', [100 + k, None, v]) for k, v in enumerate(sReals)]
        for p in sPrecisions:
            sStatements += ['create table FLOATTO%d (ID integer, F float(%d))' % (p, p),
                            'insert into FLOATTO%d select ID, D from FLOATSRC where D is not null' % p,
                            'insert into FLOATTO%d select ID, R from FLOATSRC where R is not null' % p]
            sStatements += [('insert into FLOATTO%d values (?, ?)' % p, [200 + k, v]) for k, v in enumerate(sDoubles)]
            sStatements += ['insert into FLOATTO%d values (%d, 0)' % (p, 300 + k) for k in range(len(sDoubles))]
            sStatements += ['update FLOATTO%d set F = (select D from FLOATSRC where ID = %d) where ID = %d' % (
                p, k, 300 + k) for k in range(len(sDoubles))]
            sStatements += ['select ID, cast(F as varchar(60)) from FLOATTO%d order by ID' % p,
                            'select ID, cast(cast(D as float(%d)) as varchar(60)) from FLOATSRC where D is not null '
                            'order by ID' % p]
        sOut = self.run_ok(sStatements)
        sAnswers = [a['rows'] for a in sOut if isinstance(a.get('rows'), list)]
        for p, sRows, sCast in zip(sPrecisions, sAnswers[0::2], sAnswers[1::2]):
            def want(aType, aValue):
                sStatus, sText = _gOracle.cast(aType, aValue, ('FLOAT', p))
                self.assertEqual(sStatus, 'OK', (aValue, p))
                return _gOracle.cast(('FLOAT', p), sText, ('VARCHAR', 60))[1]
            sDouble = [want(('DOUBLE',), v) for v in sDoubles]
            sWant = [[k, sDouble[k]] for k in range(len(sDoubles))] + \
                [[100 + k, want(('REAL',), v)] for k, v in enumerate(sReals)] + \
                [[o + k, sDouble[k]] for o in (200, 300) for k in range(len(sDoubles))]
            self.assertEqual(sRows, sWant, 'FLOAT(%d)' % p)
            self.assertEqual(sCast, [[k, sDouble[k]] for k in range(len(sDoubles))], 'CAST to FLOAT(%d)' % p)

    def test_written_and_found(self):
        driver(['drop table KEPT%d%s' % (i, b) for i in range(len(self.CASES)) for b in ('', 'B')])
        sStatements = []
        for i, (sColumn, _, sText) in enumerate(self.CASES):
            sTable = 'KEPT%d' % i
            sStatements += ['create table %s (ID integer, X %s)' % (sTable, sColumn),
                            'create table %sB (ID integer, X %s)' % (sTable, sColumn),
                            'insert into %s values (1, %s)' % (sTable, sText),
                            'insert into %s values (2, 0)' % sTable,
                            'update %s set X = %s where ID = 2' % (sTable, sText),
                            'insert into %sB select ID, X * 1 from %s' % (sTable, sTable),
                            'select cast(X as varchar(60)) from %s order by ID' % sTable,
                            'select cast(X as varchar(60)) from %sB order by ID' % sTable,
                            'select cast(cast(%s as %s) as varchar(60)) from dual' % (sText, sColumn)]
        sOut = self.run_ok(sStatements)
        sFinds = []
        for i, (sColumn, sType, sText) in enumerate(self.CASES):
            sStatus, sWant = _gOracle.cast(('NUMBER', 38), sText, sType)
            self.assertEqual(sStatus, 'OK')
            sRead, sCopied, sCast = sOut[9 * i + 6:9 * i + 9]
            self.assertEqual(sRead['rows'], [[sWant], [sWant]], (sColumn, sText))
            self.assertEqual(sCopied['rows'], [[sWant], [sWant]], (sColumn, sText))
            self.assertEqual(sCast['rows'], [[sWant]], (sColumn, sText))
            sFinds.append('select ID from KEPT%d where X = %s order by ID' % (i, sWant))
        for sCase, sAnswer in zip(self.CASES, self.run_ok(sFinds)):
            self.assertEqual(sAnswer['rows'], [[1], [2]], sCase)


class CharPaddingTest(_Values):
    """A CHAR(n) value is blank-padded to n however it is written, and keeps its blanks wherever it goes:
    assigned to a VARCHAR, joined with ||, passed to a function, cast; compared as the layer compares it."""
    CHAR6, CHAR3, VARCHAR = ('CHAR', 6), ('CHAR', 3), ('VARCHAR', 12)
    TEXTS = ['ab', 'a', 'abc', 'a b', 'abcdef', ' x']
    # each road a value takes into the CHAR(6) column: (road, statements writing text t into row i)
    ROADS = [
        ('values', lambda i, t: ["insert into PADS (ID, C) values (%d, '%s')" % (i, t)]),
        ('parameter', lambda i, t: [('insert into PADS (ID, C) values (?, ?)', [i, t])]),
        ('select', lambda i, t: ["insert into PADS (ID, C) select %d, '%s' from dual" % (i, t)]),
        ('update', lambda i, t: ['insert into PADS (ID) values (%d)' % i,
                                 "update PADS set C = '%s' where ID = %d" % (t, i)]),
        ('default', lambda i, t: ['create table PADDEF%d (ID integer, C char(6) default \'%s\')' % (i, t),
                                  'insert into PADDEF%d (ID) values (%d)' % (i, i),
                                  'insert into PADS select * from PADDEF%d' % i]),
    ]

    def test_every_road_pads_and_every_use_keeps_the_blanks(self):
        sStatements = ['drop table PADS'] + ['drop table PADDEF%d' % (10 * r + t) for r in range(len(self.ROADS))
                                             for t in range(len(self.TEXTS))] + [
            'create table PADS (ID integer, C char(6), V varchar(12), L long varchar, N integer, K char(8))']
        sRows = []
        for r, (sRoad, sWrite) in enumerate(self.ROADS):
            for t, sText in enumerate(self.TEXTS):
                sRows.append((10 * r + t, sRoad, sText))
                sStatements += sWrite(10 * r + t, sText)
        sStatements += ["update PADS set V = C, L = C || 'x', N = length(C), K = cast(C as char(8))",
                        'select ID, C, V, L, N, K from PADS order by ID',
                        "update PADS set C = C || 'x'"]
        sOut = driver(sStatements)
        for sStatement, sAnswer in zip(sStatements[:-2], sOut):
            if not (isinstance(sStatement, str) and sStatement.startswith('drop')):
                self.assertNotIn('error', sAnswer, sStatement)
        sRead = sOut[-2]['rows']
        self.assertEqual([r[0] for r in sRead], [i for i, _, _ in sRows])
        for (i, sRoad, sText), sRow in zip(sRows, sRead):
            sStatus, sKept = _gOracle.value(self.CHAR6, sText)
            self.assertEqual(sStatus, 'OK')
            sAsText = _gOracle.cast(self.CHAR6, sText, self.VARCHAR)[1]
            with self.subTest(road=sRoad, text=sText):
                self.assertEqual(sRow[1:], [sKept, sAsText, sAsText + 'x', len(sAsText),
                                            _gOracle.cast(self.CHAR6, sText, ('CHAR', 8))[1]])
        # the value with its blanks and one more character is too long for the CHAR(6)
        sTooLong = _gOracle.value(self.CHAR6, sKept + 'x')
        self.assertEqual(sOut[-1], {'error': valueoracle.sqlstate(sTooLong[1])})
        # kept with its blanks, a CHAR still meets a CHAR of another length blank-padded, a VARCHAR unpadded
        self.compareChars()

    # (CHAR(6), CHAR(3), VARCHAR(12)) of a row
    PAIRS = [('ab', 'ab', 'ab'), ('ab', 'ab', 'ab    '), ('a', 'ab', 'ab '), ('abc', 'abc', 'abc   '),
             ('b', 'a', 'b'), ('a b', 'a', 'a b'), ('ab', 'abc', 'ab     ')]

    def compareChars(self):
        sStatements = ['drop table PAIRS', 'create table PAIRS (ID integer, C char(6), C3 char(3), V varchar(12))']
        sStatements += [('insert into PAIRS values (?, ?, ?, ?)', [i, c, c3, v])
                        for i, (c, c3, v) in enumerate(self.PAIRS)]
        driver(sStatements[:1])
        self.run_ok(sStatements[1:])
        self.comparisons('PAIRS', 'C', 'C3', [(i, c, c3) for i, (c, c3, _) in enumerate(self.PAIRS)],
                         self.CHAR6, self.CHAR3)
        self.comparisons('PAIRS', 'C', 'V', [(i, c, v) for i, (c, _, v) in enumerate(self.PAIRS)],
                         self.CHAR6, self.VARCHAR)


class BinaryPaddingTest(_Values):
    """A BINARY(n) value is zero-padded to n bytes however it is written (a character value being the
    hexadecimal text of its bytes); a binary value meets a character value as the text's bytes."""
    BINARY4, VARBINARY = ('BINARY', 4), ('VARBINARY', 8)
    HEXES = ['01', '10E5', '0A1B2C', 'FF00FF00', '00']
    ROADS = [
        ('literal', lambda i, h: ["insert into BINS (ID, B, V) values (%d, X'%s', X'%s')" % (i, h, h)]),
        ('bytes', lambda i, h: [('insert into BINS (ID, B, V) values (?, ?, ?)', [i, bytes.fromhex(h), bytes.fromhex(h)])]),
        ('text', lambda i, h: [('insert into BINS (ID, B, V) values (?, ?, ?)', [i, h.lower(), h])]),
        ('select', lambda i, h: ["insert into BINS (ID, B, V) select %d, X'%s', X'%s' from dual" % (i, h, h)]),
        ('update', lambda i, h: ['insert into BINS (ID) values (%d)' % i,
                                 "update BINS set B = X'%s', V = '%s' where ID = %d" % (h, h, i)]),
        ('default', lambda i, h: ["create table BINDEF%d (ID integer, B binary(4) default X'%s', "
                                  "V varbinary(8) default X'%s')" % (i, h, h),
                                  'insert into BINDEF%d (ID) values (%d)' % (i, i),
                                  'insert into BINS select * from BINDEF%d' % i]),
    ]

    def test_every_road_pads(self):
        sStatements = ['drop table BINS'] + ['drop table BINDEF%d' % (10 * r + h) for r in range(len(self.ROADS))
                                             for h in range(len(self.HEXES))] + [
            'create table BINS (ID integer, B binary(4), V varbinary(8))']
        sRows = []
        for r, (sRoad, sWrite) in enumerate(self.ROADS):
            for h, sHex in enumerate(self.HEXES):
                sRows.append((10 * r + h, sRoad, sHex))
                sStatements += sWrite(10 * r + h, sHex)
        sStatements.append('select ID, B, V from BINS order by ID')
        sOut = driver(sStatements)
        for sStatement, sAnswer in zip(sStatements[:-1], sOut):
            if not (isinstance(sStatement, str) and sStatement.startswith('drop')):
                self.assertNotIn('error', sAnswer, sStatement)
        sRead = sOut[-1]['rows']
        self.assertEqual([r[0] for r in sRead], [i for i, _, _ in sRows])
        for (i, sRoad, sHex), sRow in zip(sRows, sRead):
            with self.subTest(road=sRoad, value=sHex):
                self.assertEqual(sRow[1:], [bytes.fromhex(_gOracle.value(self.BINARY4, sHex)[1]),
                                            bytes.fromhex(_gOracle.value(self.VARBINARY, sHex)[1])])

    # (VARBINARY, the text it is compared with)
    TEXTS = [('10E5', '10E5'), ('10E5', '10e5'), ('10E5', '10 E5'), ('0A', '0B'), ('0A1B', '0A'),
             ('FF', '1E5'), ('00', '00'), ('0A', 'zz'), ('0A', '123')]

    def test_a_character_value_meets_a_binary_one_as_its_bytes(self):
        sStatements = ['drop table BINTEXT', 'create table BINTEXT (ID integer, V varbinary(8), T varchar(12))']
        sStatements += ["insert into BINTEXT values (%d, X'%s', '%s')" % (i, v, t) for i, (v, t) in enumerate(self.TEXTS)]
        driver(sStatements[:1])
        self.run_ok(sStatements[1:])
        sQueries = []
        for i, (sValue, sText) in enumerate(self.TEXTS):
            for sOp in OPS:
                sQueries.append("select ID from BINTEXT where V %s '%s' and ID = %d" % (sOp, sText, i))
                sQueries.append('select ID from BINTEXT where T %s V and ID = %d' % (MIRROR[sOp], i))
        sAnswers = iter(driver(sQueries))
        for i, (sValue, sText) in enumerate(self.TEXTS):
            # the text converted to the binary type, then the binary comparison
            sStatus, sBytes = _gOracle.value(self.VARBINARY, sText)
            sTruth = None if sStatus == 'ERR' else _gOracle.compare(self.VARBINARY, sValue, self.VARBINARY, sBytes)
            for sOp in OPS:
                for _ in range(2):
                    sAnswer = next(sAnswers)
                    with self.subTest(value=sValue, text=sText, op=sOp):
                        if sTruth is None:
                            self.assertEqual(sAnswer, {'error': valueoracle.sqlstate(sBytes)})
                        else:
                            self.assertEqual(sAnswer['rows'], [[i]] if sTruth[sOp] else [])


# pyodbc's fast path (markers described as VARCHAR: bytes go as hexadecimal text) and its plain execute
# (bytes bound as binary), each on a connection of its own
_BYTES_CLIENT = r'''
import json, sys, pyodbc
rows = [(i, bytes.fromhex(h), bytes.fromhex(h)) for i, h in json.load(sys.stdin)]
fast = pyodbc.connect('DSN=tally;UID=%s;PWD=%s', autocommit=True)
k = fast.cursor()
k.fast_executemany = True
k.executemany('insert into FASTBYTES values (?, ?, ?)', rows)
plain = pyodbc.connect('DSN=tally;UID=%s;PWD=%s', autocommit=True)
plain.setencoding(encoding='utf-8')
p = plain.cursor()
for i, b, v in rows:
    p.execute('insert into FASTBYTES values (?, ?, ?)', 100 + i, b, v)
print(json.dumps([[r[0], r[1].hex(), r[2].hex()] for r in p.execute('select * from FASTBYTES order by ID')]))
''' % ((USER, PASSWORD) * 2)


class BinaryParameterTest(_Values):
    """Bytes bound through pyodbc's fast path and its plain execute are stored as those bytes (BINARY(n)
    zero-padded), not as the text of their hexadecimal digits."""
    HEXES = ['10E5', '00', 'FFFF', '0A1B2C3D']

    def test_fast_and_plain_parameters(self):
        driver(['drop table FASTBYTES'])
        self.run_ok(['create table FASTBYTES (ID integer, B binary(4), V varbinary(8))'])
        sRun = subprocess.run([_gPython, '-c', _BYTES_CLIENT], input=json.dumps(list(enumerate(self.HEXES))),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=_gEnv, timeout=300)
        self.assertEqual(sRun.returncode, 0, sRun.stderr)
        sWant = [[o + i, _gOracle.value(('BINARY', 4), h)[1].lower(), _gOracle.value(('VARBINARY', 8), h)[1].lower()]
                 for o in (0, 100) for i, h in enumerate(self.HEXES)]
        self.assertEqual(json.loads(sRun.stdout), sWant)


def moduleAnswer(aSql):
    """The data-type layer's module's own answer in PostgreSQL (a statement of explicit types on the store's
    database): ('OK', the first value) or ('ERR', SQLSTATE, the layer's code)."""
    from peerlib import pgstore
    with pgstore.psycopg.connect(_gDsn, autocommit=True, options='-c search_path=vel_rules,pg_catalog') as sConn:
        try:
            return ('OK', sConn.execute(aSql).fetchone()[0])
        except pgstore.psycopg.Error as sErr:
            return ('ERR', sErr.diag.sqlstate, int(sErr.diag.message_detail))


class BinaryRulesTest(_Values):
    """BINARY(n) and VARBINARY(n) by the data-type layer's rules: never made text (the layer casts a binary value
    to no character type), compared with each other, with literals and with bound values as the layer compares
    them, cast to a length no statement named before."""
    # (B BINARY(4), C BINARY(2), V VARBINARY(8)) of a row each
    ROWS = [('0A', '0A', '0A'), ('0A', '0A00', '0A000000'), ('0A0B', '0A0B', '0A0B00'), ('00', '0000', '00'),
            ('FF', '0A', 'FF000000'), ('0A000001', '0A', '0A')]

    def test_a_binary_value_is_made_text_by_no_road(self):
        sRefused = moduleAnswer('SELECT CAST(\'0A\'::"BINARY"(4) AS pg_catalog.text)')
        self.assertEqual(sRefused[0], 'ERR')
        sStatements = ['drop table BINTEXTS', 'create table BINTEXTS (ID integer, B binary(4), V varbinary(8), '
                       'L long varbinary, T varchar(40))', "insert into BINTEXTS (ID, B, V, L) values (1, X'0A', X'0B', X'0C')"]
        sRoads = ["select B || 'x' from BINTEXTS", "select 'x' || V from BINTEXTS", "select L || T from BINTEXTS",
                  "select X'0D' || 'x' from BINTEXTS", "select concat(B, 'x') from BINTEXTS",
                  'select concat(T, V) from BINTEXTS', 'select cast(B as varchar(40)) from BINTEXTS',
                  'select cast(V as char(20)) from BINTEXTS', 'select cast(L as long varchar) from BINTEXTS',
                  'insert into BINTEXTS (ID, T) select 2, B from BINTEXTS', 'update BINTEXTS set T = V',
                  ('select ? || T from BINTEXTS', [bytes.fromhex('0E')])]
        sOut = driver(sStatements + sRoads + ['select T from BINTEXTS'], aMessages=True)
        self.assertNotIn('error', sOut[1])
        for sRoad, sAnswer in zip(sRoads, sOut[len(sStatements):]):
            with self.subTest(sRoad):
                self.assertEqual(sAnswer.get('error'), sRefused[1])
                self.assertTrue(sAnswer['message'].endswith('(%d)' % sRefused[2]), sAnswer['message'])
        self.assertEqual(sOut[-1], {'rows': [[None]]})

    def test_comparisons_by_the_layers_rules(self):
        driver(['drop table BINPAIRS'])
        self.run_ok(['create table BINPAIRS (ID integer, B binary(4), C binary(2), V varbinary(8))'] + [
            ('insert into BINPAIRS values (?, ?, ?, ?)', [i, bytes.fromhex(b), bytes.fromhex(c), bytes.fromhex(v)])
            for i, (b, c, v) in enumerate(self.ROWS)])
        sKept = [(_gOracle.value(('BINARY', 4), b)[1], _gOracle.value(('BINARY', 2), c)[1],
                  _gOracle.value(('VARBINARY', 8), v)[1]) for b, c, v in self.ROWS]
        self.comparisons('BINPAIRS', 'B', 'V', [(i, b, v) for i, (b, _, v) in enumerate(sKept)],
                         ('BINARY', 4), ('VARBINARY', 8))
        self.comparisons('BINPAIRS', 'B', 'C', [(i, b, c) for i, (b, c, _) in enumerate(sKept)],
                         ('BINARY', 4), ('BINARY', 2))
        # a literal, bound bytes and bound or literal text (its bytes) against each column
        for sHex in ('0A', '0A00', '0A000000', '0A0B'):
            sQueries = []
            for sColumn in ('B', 'C', 'V'):
                for sOp in OPS:
                    sQueries += ["select ID from BINPAIRS where %s %s X'%s' order by ID" % (sColumn, sOp, sHex),
                                 ("select ID from BINPAIRS where %s %s ? order by ID" % (sColumn, sOp),
                                  [bytes.fromhex(sHex)]),
                                 "select ID from BINPAIRS where '%s' %s %s order by ID" % (sHex, MIRROR[sOp], sColumn),
                                 ("select ID from BINPAIRS where %s %s ? order by ID" % (sColumn, sOp), [sHex])]
            sAnswers = iter(driver(sQueries))
            for k, sType in enumerate((('BINARY', 4), ('BINARY', 2), ('VARBINARY', 8))):
                for sOp in OPS:
                    sWant = [[i] for i, r in enumerate(sKept)
                             if _gOracle.compare(sType, r[k], ('VARBINARY', 4000), sHex)[sOp]]
                    for sRoad in ('literal', 'bytes', 'text', 'bound text'):
                        with self.subTest(column=sType, op=sOp, value=sHex, road=sRoad):
                            self.assertEqual(next(sAnswers), {'rows': sWant})

    def test_a_binary_value_assigned_to_another_binary_type_is_the_layers_cast(self):
        # (source column, its type, target column, its type, value)
        sCases = [('B', ('BINARY', 4), 'W', ('VARBINARY', 3), '0A0B0C0D'), ('B', ('BINARY', 4), 'W', ('VARBINARY', 3), '00'),
                  ('V', ('VARBINARY', 8), 'C', ('BINARY', 2), '0A0B0C'), ('V', ('VARBINARY', 8), 'C', ('BINARY', 2), '0A'),
                  ('B', ('BINARY', 4), 'C', ('BINARY', 2), '0A'), ('C', ('BINARY', 2), 'B', ('BINARY', 4), '0A0B')]
        sStatements = ['drop table BINFROM', 'drop table BININTO',
                       'create table BINFROM (ID integer, B binary(4), C binary(2), V varbinary(8))',
                       'create table BININTO (ID integer, B binary(4), C binary(2), W varbinary(3))']
        for i, (sFrom, _, sInto, _, sHex) in enumerate(sCases):
            sStatements += ["insert into BINFROM (ID, %s) values (%d, X'%s')" % (sFrom, i, sHex),
                            'insert into BININTO (ID, %s) select ID, %s from BINFROM where ID = %d' % (sInto, sFrom, i),
                            'insert into BININTO (ID) values (%d)' % (100 + i),
                            'update BININTO set %s = (select %s from BINFROM where ID = %d) where ID = %d'
                            % (sInto, sFrom, i, 100 + i),
                            'select %s from BININTO where ID in (%d, %d) order by ID' % (sInto, i, 100 + i)]
        sOut = driver(sStatements, aMessages=True)
        for i, (sFrom, sFromType, sInto, sIntoType, sHex) in enumerate(sCases):
            sAnswers = sOut[4 + 5 * i:9 + 5 * i]
            with self.subTest(source=sFromType, target=sIntoType, value=sHex):
                self.assertNotIn('error', sAnswers[0])
                sExpected = _gOracle.cast(sFromType, _gOracle.value(sFromType, sHex)[1], sIntoType)
                if sExpected[0] == 'ERR':
                    for sAnswer in (sAnswers[1], sAnswers[3]):
                        self.assertEqual(sAnswer.get('error'), _gOracle.sqlstate(sExpected[1]))
                        self.assertTrue(sAnswer['message'].endswith('(%d)' % sExpected[1]), sAnswer['message'])
                else:
                    self.assertEqual(sAnswers[4], {'rows': [[bytes.fromhex(sExpected[1])]] * 2})

    def test_a_cast_to_a_new_length_is_prepared(self):
        # lengths no statement named before: the type's modifier, nothing to make first
        sCases = [('varbinary(3331)', ('VARBINARY', 3331)), ('binary(1777)', ('BINARY', 1777)),
                  ('binary(3)', ('BINARY', 3)), ('varbinary(2)', ('VARBINARY', 2))]
        for sHex in ('0A0B', '0A0B0C0D'):
            sOut = driver([('select cast(? as %s) from dual' % t, [bytes.fromhex(sHex)]) for t, _ in sCases] +
                          [('select cast(? as %s) from dual' % t, [sHex]) for t, _ in sCases])
            for k, (sAnswer, (sType, sKind)) in enumerate(zip(sOut, sCases + sCases)):
                with self.subTest(type=sType, value=sHex, bound='bytes' if k < len(sCases) else 'text'):
                    # bytes cast; a bound text read as a value of the type (the marker takes the CAST's type)
                    sExpected = _gOracle.cast(('VARBINARY', 4000), sHex, sKind) if k < len(sCases) else \
                        _gOracle.value(sKind, sHex)
                    if sExpected[0] == 'ERR':
                        self.assertEqual(sAnswer, {'error': valueoracle.sqlstate(sExpected[1])})
                    else:
                        self.assertEqual(sAnswer, {'rows': [[bytes.fromhex(sExpected[1])]]})
        # a character length, made for the statement as it is prepared
        sCases = [('varchar(3333)', ('VARCHAR', 3333)), ('char(1777)', ('CHAR', 1777)), ('varchar(2)', ('VARCHAR', 2)),
                  ('char(1)', ('CHAR', 1))]
        sOut = driver([('select cast(? as %s) from dual' % t, ['abc']) for t, _ in sCases])
        for sAnswer, (sType, sKind) in zip(sOut, sCases):
            with self.subTest(type=sType):
                sExpected = _gOracle.cast(('VARCHAR', 4000), 'abc', sKind)
                if sExpected[0] == 'ERR':
                    self.assertEqual(sAnswer.get('error'), valueoracle.sqlstate(sExpected[1]), sAnswer)
                else:
                    self.assertEqual(sAnswer, {'rows': [[sExpected[1]]]})


class RealUnderflowTest(_Values):
    """A double too small for a REAL is stored as the layer's cast of it (0, its sign kept), bound or
    written, not refused."""
    VALUES = [1e-50, -1e-50, 1e-46, 7.1e-46, 1.5e-45, 1e-40, 3e-39, 0.1]

    def test_written_and_bound(self):
        sStatements = ['drop table TINY', 'create table TINY (ID integer, R real)']
        sStatements += [('insert into TINY values (?, ?)', [i, v]) for i, v in enumerate(self.VALUES)]
        sStatements += ['insert into TINY values (%d, %r)' % (100 + i, v) for i, v in enumerate(self.VALUES)]
        sStatements += ['select ID, R from TINY order by ID']
        sOut = driver(sStatements)
        for sStatement, sAnswer in zip(sStatements[1:-1], sOut[1:-1]):
            self.assertNotIn('error', sAnswer, sStatement)
        sWant = []
        for o in (0, 100):
            for i, v in enumerate(self.VALUES):
                sStatus, sText = _gOracle.cast(('DOUBLE',), v, ('REAL',))
                self.assertEqual(sStatus, 'OK', v)
                sWant.append([o + i, sText])
        # the layer renders the REAL with its 6 digits: the value read back, rendered by the layer
        sGot = [[r[0], _gOracle.value(('REAL',), r[1])[1]] for r in sOut[-1]['rows']]
        self.assertEqual(sGot, sWant)


class FloatIntoIntegerTest(_Values):
    """A DOUBLE or REAL going to an integer is the layer's cast of it (a half away from zero, beyond the range
    refused with its code) on every road: INSERT of a literal or a parameter, INSERT ... SELECT, UPDATE, CAST,
    DEFAULT, MODIFY."""
    DOUBLES = [2.5, -2.5, 0.5, -0.5, 1.5, 3.5, 2147483646.5, 2147483647.5, -2147483648.5, 1e10]
    REALS = [2.5, -2.5, 0.5, 1.5, -3.5]

    def expected(self, aType, aValue):
        """[value] or {'error': SQLSTATE} of the layer's cast of the value into an INTEGER."""
        sStatus, sText = _gOracle.cast(aType, aValue, ('INTEGER',))
        return [int(sText)] if sStatus == 'OK' else {'error': DATA_ERRORS[sText][0]}

    @staticmethod
    def got(aAnswer):
        return aAnswer['rows'][0] if 'rows' in aAnswer else {'error': aAnswer['error']}

    def test_every_road_rounds_as_the_layer(self):
        sCases = [(('DOUBLE',), 'D', v, '%re0' % v if 'e' not in repr(v) else repr(v)) for v in self.DOUBLES] + \
            [(('REAL',), 'R', v, 'cast(%re0 as real)' % v) for v in self.REALS]
        driver(['drop table FI'])
        sSetUp = ['create table FI (ID integer, I integer, D double, R real)']
        sSetUp += ['insert into FI (ID, %s) values (%d, %s)' % (c, k, l) for k, (_, c, _, l) in enumerate(sCases)]
        self.run_ok(sSetUp)
        for k, (sType, sColumn, sValue, sLiteral) in enumerate(sCases):
            sWant = self.expected(sType, sValue)
            sRoads = [('insert', 'insert into FI (ID, I) values (%d, %s)' % (1000 + k, sLiteral), 1000 + k),
                      ('insert select', 'insert into FI (ID, I) select ID + 2000, %s from FI where ID = %d' % (
                          sColumn, k), 2000 + k),
                      ('update', 'update FI set I = %s where ID = %d' % (sColumn, k), k)]
            if sType == ('DOUBLE',):
                sRoads.append(('parameter', ('insert into FI (ID, I) values (?, ?)', [3000 + k, sValue]), 3000 + k))
            for sRoad, sStatement, sId in sRoads:
                sOut = driver([sStatement, 'select I from FI where ID = %d' % sId])
                if isinstance(sWant, dict):
                    self.assertEqual(sOut[0], sWant, '%s of %r' % (sRoad, sValue))
                else:
                    self.assertNotIn('error', sOut[0], '%s of %r' % (sRoad, sValue))
                    self.assertEqual(sOut[1]['rows'], [sWant], '%s of %r' % (sRoad, sValue))
            sCast = driver(['select cast(%s as integer) from FI where ID = %d' % (sColumn, k)])[0]
            self.assertEqual(self.got(sCast), sWant, 'cast of %r' % sValue)

    def test_default_and_modify_round_as_the_layer(self):
        sValues = [2.5, -2.5, 0.5, 1.5]
        driver(['drop table FIDEF%d' % k for k in range(len(sValues))] + ['drop table FIMOD'])
        sStatements = []
        for k, v in enumerate(sValues):
            sStatements += ['create table FIDEF%d (ID integer, I integer default %re0)' % (k, v),
                            'insert into FIDEF%d (ID) values (1)' % k, 'select I from FIDEF%d' % k]
        sStatements += ['create table FIMOD (ID integer, D double)'] + \
            ['insert into FIMOD values (%d, %re0)' % (k, v) for k, v in enumerate(sValues)] + \
            ['alter table FIMOD modify (D integer)', 'select D from FIMOD order by ID']
        sOut = self.run_ok(sStatements)
        sWant = [self.expected(('DOUBLE',), v) for v in sValues]
        self.assertEqual([sOut[3 * k + 2]['rows'][0] for k in range(len(sValues))], sWant, 'DEFAULT')
        self.assertEqual(sOut[-1]['rows'], sWant, 'MODIFY')


class TimeWithTimeZoneTest(_Values):
    """TIME WITH TIME ZONE against TIME WITH TIME ZONE by the instant alone, the zone not looked at, in WHERE
    and in GROUP BY, DISTINCT and UNION."""
    # (left, right) as the layer reads them
    CASES = [('10:00:00.000000 +01:00', '09:00:00.000000 +00:00'), ('04:30:00.000000 -04:30', '09:00:00.000000 +00:00'),
             ('01:00:00.000000 +09:00', '16:00:00.000000 +00:00'), ('23:00:00.000000 -10:00', '09:00:00.000000 +00:00'),
             ('09:00:00.000001 +00:00', '10:00:00.000000 +01:00'), ('12:34:56.500000 +05:45', '06:49:56.500000 +00:00'),
             ('00:00:00.000000 +14:00', '10:00:00.000000 -14:00'), ('08:00:00.000000 -01:00', '10:00:00.000000 +01:00'),
             ('09:00:00.000000 +00:00', '09:00:00.000000 +00:00'), ('23:59:59.999999 +00:00', '00:00:00.000000 -00:00')]

    def test_compared_by_the_instant(self):
        sOut = driver(['drop table ZONED', 'create table ZONED (ID integer, L time(6) with time zone, '
                       'R time(6) with time zone)'] +
                      ["insert into ZONED values (%d, time with time zone '%s', time with time zone '%s')" % (i, l, r)
                       for i, (l, r) in enumerate(self.CASES)])
        self.assertTrue(all('error' not in a for a in sOut[1:]), sOut)
        self.comparisons('ZONED', 'L', 'R', [(i, l, r) for i, (l, r) in enumerate(self.CASES)], ('TIMETZ', 6),
                         ('TIMETZ', 6))

    def test_grouped_by_the_instant(self):
        # GROUP BY, DISTINCT and UNION make one of the values the layer finds equal
        sValues = [v for sPair in self.CASES for v in sPair]
        sHalf = len(sValues) // 2
        driver(['drop table ZONEDSET'])
        sOut = self.run_ok(['create table ZONEDSET (ID integer, T time(6) with time zone)'] + [
            "insert into ZONEDSET values (%d, time with time zone '%s')" % (i, v) for i, v in enumerate(sValues)] + [
            'select min(ID), count(*) from ZONEDSET group by T', 'select count(distinct T) from ZONEDSET',
            'select count(*) from (select T from ZONEDSET where ID < %d union select T from ZONEDSET where ID >= %d) U'
            % (sHalf, sHalf)])
        sFirst = [next(j for j in range(i + 1) if _gOracle.compare(('TIMETZ', 6), v, ('TIMETZ', 6), sValues[j])['='])
                  for i, v in enumerate(sValues)]
        sGroups = sorted([f, sFirst.count(f)] for f in set(sFirst))
        self.assertEqual(sorted(sOut[-3]['rows']), sGroups)
        self.assertEqual(sOut[-2]['rows'], [[len(sGroups)]])
        self.assertEqual(sOut[-1]['rows'], [[len(sGroups)]])


class ZonedTimestampTest(_Values):
    """A TIMESTAMP WITH TIME ZONE keeps the offset it was written with, by a literal, a bound text and a copy:
    made text, cast to TIMESTAMP, DATE and TIME and its fields extracted as the local time with that offset;
    compared, ordered and grouped by the instant alone. Each as the layer casts and compares the value."""
    TSTZ = ('TIMESTAMPTZ', 6)
    # the values as the layer reads them; the first three one instant
    CASES = ['2024-01-01 10:00:00.123456 +09:00', '2024-01-01 01:00:00.123456 +00:00',
             '2023-12-31 20:00:00.123456 -05:00', '2024-02-29 23:30:00.000000 -04:30',
             '2024-03-01 00:15:00.500000 +05:45', '1999-12-31 23:59:59.999999 +14:00',
             '2000-01-01 00:00:00.000000 -14:00', '0001-01-01 12:00:00.000000 +01:00']
    SELECTED = ('cast(T as varchar(60)), V, cast(S as varchar(40)), cast(D as varchar(40)), cast(H as varchar(40)), '
                'extract(year from T), extract(hour from T), extract(minute from T), extract(timezone_hour from T), '
                'extract(timezone_minute from T)')

    def cast(self, aValue, aType, aTarget):
        sStatus, sText = _gOracle.cast(aType, aValue, aTarget)
        self.assertEqual(sStatus, 'OK', (aValue, aTarget))
        return sText

    def expected(self, aValue):
        """The selected columns of a row holding aValue, by the layer's casts of it."""
        sText = self.cast(aValue, self.TSTZ, ('VARCHAR', 60))
        sStamp = self.cast(aValue, self.TSTZ, ('TIMESTAMP', 6))
        sOut = [sText, sText]
        for sType in (('TIMESTAMP', 6), ('DATE',), ('TIME', 6)):
            sOut.append(self.cast(self.cast(aValue, self.TSTZ, sType), sType, ('VARCHAR', 40)))
        sSign = -1 if sText[-6] == '-' else 1
        return sOut + [int(sStamp[:-22]), int(sStamp[-15:-13]), int(sStamp[-12:-10]), sSign * int(sText[-5:-3]),
                       sSign * int(sText[-2:])]

    def test_kept_with_its_offset_and_compared_by_the_instant(self):
        self.keptByEveryRoad()
        self.orderedAndGrouped()
        self.compared()

    def keptByEveryRoad(self):
        driver(['drop table ZONEDAT'])
        sStatements = ['create table ZONEDAT (ID integer, T timestamp(6) with time zone, V varchar(60), '
                       'S timestamp(6), D date, H time(6))']
        sStatements += ["insert into ZONEDAT (ID, T) values (%d, timestamp '%s')" % (i, v)
                        for i, v in enumerate(self.CASES)]
        sStatements += [('insert into ZONEDAT (ID, T) values (?, ?)', [100 + i, v]) for i, v in enumerate(self.CASES)]
        sStatements += ['insert into ZONEDAT (ID, T) select ID + 200, T from ZONEDAT where ID < 100',
                        'update ZONEDAT set V = T, S = T, D = T, H = T',
                        'select ID, %s from ZONEDAT order by ID' % self.SELECTED]
        sOut = self.run_ok(sStatements)
        sWant = [[o + i] + self.expected(v) for o in (0, 100, 200) for i, v in enumerate(self.CASES)]
        # the fields come as numbers of no fraction
        sGot = [[r[0]] + r[1:6] + [int(v) for v in r[6:]] for r in sOut[-1]['rows']]
        for sGotRow, sWantRow in zip(sGot, sWant):
            self.assertEqual(sGotRow, sWantRow)
        self.assertEqual(len(sGot), len(sWant))

    def orderedAndGrouped(self):
        driver(['drop table ZONEDAT'])
        sStatements = ['create table ZONEDAT (ID integer, T timestamp(6) with time zone)']
        sStatements += ["insert into ZONEDAT values (%d, timestamp '%s')" % (i, v) for i, v in enumerate(self.CASES)]
        sStatements += ['select ID from ZONEDAT order by T, ID', 'select min(ID), count(*) from ZONEDAT group by T',
                        'select count(distinct T) from ZONEDAT', 'select min(ID), max(ID) from ZONEDAT where T = '
                        "(select min(T) from ZONEDAT)"]
        sOut = self.run_ok(sStatements)

        def order(a, b):
            sTruth = _gOracle.compare(self.TSTZ, self.CASES[a], self.TSTZ, self.CASES[b])
            return -1 if sTruth['<'] else 1 if sTruth['>'] else (a > b) - (a < b)
        sOrder = sorted(range(len(self.CASES)), key=functools.cmp_to_key(order))
        sGroups = {}
        for i in range(len(self.CASES)):
            sFirst = next(j for j in range(i + 1) if _gOracle.compare(self.TSTZ, self.CASES[i], self.TSTZ,
                                                                        self.CASES[j])['='])
            sGroups.setdefault(sFirst, []).append(i)
        sSmallest = [j for j in range(len(self.CASES))
                     if _gOracle.compare(self.TSTZ, self.CASES[j], self.TSTZ, self.CASES[sOrder[0]])['=']]
        self.assertEqual(sOut[-4]['rows'], [[i] for i in sOrder])
        self.assertEqual(sorted(sOut[-3]['rows']), sorted([[g[0], len(g)] for g in sGroups.values()]))
        self.assertEqual(sOut[-2]['rows'], [[len(sGroups)]])
        self.assertEqual(sOut[-1]['rows'], [[min(sSmallest), max(sSmallest)]])

    def compared(self):
        sPairs = [(k, self.CASES[i], self.CASES[j]) for k, (i, j) in enumerate(
            ((0, 1), (1, 2), (0, 2), (3, 4), (4, 3), (5, 6), (6, 5), (7, 0), (2, 3)))]
        sOut = driver(['drop table ZONEDPAIR', 'create table ZONEDPAIR (ID integer, L timestamp(6) with time zone, '
                       'R timestamp(6) with time zone)'] +
                      ["insert into ZONEDPAIR values (%d, timestamp '%s', timestamp '%s')" % p for p in sPairs])
        self.assertTrue(all('error' not in a for a in sOut[1:]), sOut)
        self.comparisons('ZONEDPAIR', 'L', 'R', sPairs, self.TSTZ, self.TSTZ)


class ZonedTextTest(_Values):
    """A TIMESTAMP WITH TIME ZONE or TIME WITH TIME ZONE column compared with a character literal or a bound
    character value without an offset: the text read as the column's type at the session's offset (+00:00) and
    compared by the instant, by the six operators, BETWEEN and IN, on either side, as the layer reads and
    compares the typed values; a TIMESTAMP column beside it compared with a text as before. A text no such
    value reads from is refused as an INSERT of it into the column is, and so is one compared with a DATE,
    TIMESTAMP or TIME column (PLAIN) that its type's model does not read."""
    TSTZ, TIMETZ, STAMP = ('TIMESTAMPTZ', 6), ('TIMETZ', 6), ('TIMESTAMP', 6)
    # (column, the layer's type, its literal's words, the rows' values, the texts compared with them)
    KINDS = [
        ('T', TSTZ, 'timestamp', ['2024-01-01 01:00:00.000000 +09:00', '2023-12-31 16:00:00.000000 +00:00',
                                  '2023-12-31 11:00:00.000000 -05:00', '2023-12-31 16:00:00.000001 +00:00',
                                  '2023-12-31 17:30:00.000000 +01:30', '2024-01-01 00:00:00.000000 +00:00'],
         ['2023-12-31 16:00:00', '2023-12-31 16:00:00.000001', '2023-12-31 23:59:59.5', '2024-01-01']),
        ('U', TIMETZ, 'time with time zone', ['10:00:00.000000 +01:00', '09:00:00.000000 +00:00',
                                              '04:30:00.000000 -04:30', '09:00:00.000001 +00:00',
                                              '23:00:00.000000 +14:00', '00:00:00.000000 -10:00'],
         ['09:00:00', '09:00:00.000001', '08:59:59.5', '10:00:00'])]
    STAMPS = ['2023-12-31 16:00:00.000000', '2023-12-31 15:00:00.000000', '2023-12-31 17:00:00.000000',
              '2024-01-01 00:00:00.000000', '2023-12-31 16:00:00.000001', '1999-12-31 23:59:59.999999']
    BAD = ['not a time', '2023-13-45 10:00:00', '16:00:00 +25:00', 'now', '2024-01-01 24:00:00', '20240101',
           '2024-01-01T01:00:00', '01:00:00 +09:00']
    # (column, type, a value of it)
    PLAIN = [('S', 'timestamp(3)', "timestamp '2024-01-01 00:00:00'"), ('D', 'date', "date '2024-01-01'"),
             ('M', 'time(2)', "time '10:00:00'")]

    def truth(self, aType, aValue, aText):
        sTruth = _gOracle.compare(aType, aValue, aType, aText)
        self.assertIsInstance(sTruth, dict, (aValue, aText))
        return sTruth

    def test_compared_by_the_instant(self):
        driver(['drop table ZONEDTEXT'])
        sRows = list(zip(self.KINDS[0][3], self.KINDS[1][3], self.STAMPS))
        self.run_ok(['create table ZONEDTEXT (ID integer, T timestamp(6) with time zone, '
                     'U time(6) with time zone, S timestamp(6))'] +
                    ["insert into ZONEDTEXT values (%d, timestamp '%s', time with time zone '%s', timestamp '%s')"
                     % ((i,) + r) for i, r in enumerate(sRows)])
        sIds = range(len(sRows))
        sQueries, sWant = [], []

        def ask(aWhere, aArgs, aTest, aFrom='ZONEDTEXT'):
            sQueries.append(('select ID from %s where %s order by ID' % (aFrom, aWhere), aArgs))
            sWant.append([[i] for i in sIds if aTest(i)])
        for sColumn, sType, _, sValues, sTexts in self.KINDS:
            sTruth = {(i, x): self.truth(sType, sValues[i], x) for i in sIds for x in sTexts}
            for sText in sTexts:
                for sOp in OPS:
                    def test(i, x=sText, o=sOp):
                        return sTruth[i, x][o]
                    ask("%s %s '%s'" % (sColumn, sOp, sText), [], test)
                    ask("'%s' %s %s" % (sText, MIRROR[sOp], sColumn), [], test)
                    ask('%s %s ?' % (sColumn, sOp), [sText], test)
                    ask('? %s %s' % (MIRROR[sOp], sColumn), [sText], test)
            a, b, c, d = sTexts
            ask("%s between '%s' and ?" % (sColumn, a, ), [c], lambda i: sTruth[i, a]['>='] and sTruth[i, c]['<='])
            ask("%s not between ? and '%s'" % (sColumn, d), [b],
                lambda i: not (sTruth[i, b]['>='] and sTruth[i, d]['<=']))
            ask("%s in ('%s', ?, '%s')" % (sColumn, a, d), [c], lambda i: any(sTruth[i, x]['='] for x in (a, c, d)))
            ask("%s not in (?, '%s')" % (sColumn, b), [a], lambda i: not any(sTruth[i, x]['='] for x in (a, b)))
            ask('%s in (?)' % sColumn, [d], lambda i: sTruth[i, d]['='])
            ask("'%s' in (%s, %s)" % (b, sColumn, sColumn), [], lambda i: sTruth[i, b]['='])
            ask('? in (Z.%s, Z.%s)' % (sColumn, sColumn), [a], lambda i: sTruth[i, a]['='], 'ZONEDTEXT Z')
            ask("ZONEDTEXT.%s = '%s'" % (sColumn, c), [], lambda i: sTruth[i, c]['='])
            ask("(%s) <> '%s'" % (sColumn, b), [], lambda i: sTruth[i, b]['<>'])
        # a TIMESTAMP met by a text beside them reads it as a TIMESTAMP
        sTexts = self.KINDS[0][4]
        sStamp = {(i, x): self.truth(self.STAMP, self.STAMPS[i], x) for i in sIds for x in sTexts}
        sZoned = {(i, x): self.truth(self.TSTZ, self.KINDS[0][3][i], x) for i in sIds for x in sTexts}
        ask("T >= '%s' and S < ?" % sTexts[0], [sTexts[2]], lambda i: sZoned[i, sTexts[0]]['>='] and
            sStamp[i, sTexts[2]]['<'])
        ask("S between ? and '%s' or T = ?" % sTexts[2], [sTexts[0], sTexts[3]],
            lambda i: sStamp[i, sTexts[0]]['>='] and sStamp[i, sTexts[2]]['<='] or sZoned[i, sTexts[3]]['='])
        sOut = driver(sQueries)
        for sQuery, sAnswer, sRows in zip(sQueries, sOut, sWant):
            self.assertEqual(sAnswer, {'rows': sRows}, sQuery)

    def test_a_text_no_value_reads_from_refused_as_written(self):
        driver(['drop table ZONEDBAD'])
        self.run_ok(['create table ZONEDBAD (ID integer, T timestamp(6) with time zone, U time(6) with time zone, %s)'
                     % ', '.join('%s %s' % k[:2] for k in self.PLAIN),
                     "insert into ZONEDBAD values (1, timestamp '2024-01-01 00:00:00.000000 +00:00', "
                     "time with time zone '10:00:00.000000 +01:00', %s)" % ', '.join(k[2] for k in self.PLAIN)])
        # one session for every case: each group's statements are refused alone, none of them changes a row
        sCases = [(c, t) for c in [k[0] for k in self.KINDS + self.PLAIN] for t in self.BAD]
        sStatements = []
        for sColumn, sText in sCases:
            sStatements += [("insert into ZONEDBAD (ID, %s) values (2, ?)" % sColumn, [sText]),
                            "select ID from ZONEDBAD where %s = '%s'" % (sColumn, sText),
                            ("select ID from ZONEDBAD where ? < %s" % sColumn, [sText]),
                            ("select ID from ZONEDBAD where %s between '%s' and ?" % (sColumn, sText), [sText]),
                            ("select ID from ZONEDBAD where %s in (?, '%s')" % (sColumn, sText), [sText])]
        sAll = driver(sStatements, aMessages=True)
        for k, (sColumn, sText) in enumerate(sCases):
            sOut = sAll[5 * k:5 * k + 5]
            with self.subTest(column=sColumn, text=sText):
                self.assertIn('error', sOut[0])
                for sAnswer in sOut[1:]:
                    self.assertEqual(sAnswer, sOut[0])


class ZonedFunctionTest(_Values):
    """A zoned column with a character value in NULLIF, DECODE, COALESCE and NVL: the text read as the column's
    type and compared by the instant, a branch taken a value of that type; and a zoned value made text (CAST,
    ||, a VARCHAR column written), a year before 1 with its minus. Each as the layer reads, compares and
    renders the typed values."""
    CASES = [
        ('T', ('TIMESTAMPTZ', 6), 'timestamp(6) with time zone',
         ['2024-01-01 10:00:00.000000 +09:00', '-0044-03-15 12:00:00.000000 +01:00', '0001-01-01 00:00:00.000000 -05:00'],
         ['2024-01-01 01:00:00', '2024-01-01 01:00:00.000000 +00:00', '-0044-03-15 11:00:00', '1999-12-31']),
        ('U', ('TIMETZ', 6), 'time(6) with time zone',
         ['10:00:00.000000 +01:00', '23:30:00.000000 -04:30'],
         ['09:00:00', '09:00:00.000000 +00:00', '10:00:00.000000 +01:00', '04:00:00'])]

    def cast(self, aType, aValue, aTarget):
        sStatus, sText = _gOracle.cast(aType, aValue, aTarget)
        self.assertEqual(sStatus, 'OK', (aValue, aTarget))
        return sText

    def test_text_read_as_the_columns_type(self):
        for sColumn, sType, sDeclared, sValues, sTexts in self.CASES:
            sTable = 'ZONEDFN' + sColumn
            driver(['drop table ' + sTable])
            sStatements = ['create table %s (ID integer, %s %s, V varchar(60))' % (sTable, sColumn, sDeclared)]
            sStatements += [('insert into %s (ID, %s) values (?, ?)' % (sTable, sColumn), [i, v])
                            for i, v in enumerate(sValues)]
            sStatements += ['insert into %s (ID) values (%d)' % (sTable, len(sValues)),
                            'update %s set V = %s' % (sTable, sColumn)]
            self.run_ok(sStatements)
            sQueries, sWant = [], []
            for sText in sTexts:
                sRead = self.cast(('VARCHAR', 100), sText, sType)
                sReadText = self.cast(sType, sRead, ('VARCHAR', 60))
                sRows = []
                for v in sValues:
                    sEqual = _gOracle.compare(sType, v, sType, sText)['=']
                    sText60 = self.cast(sType, v, ('VARCHAR', 60))
                    sRows.append([None if sEqual else sText60, 1 if sEqual else 0, sText60, sText60])
                sRows.append([None, 0, sReadText, sReadText])
                sQueries.append("select cast(nullif(%s, '%s') as varchar(60)), decode(%s, '%s', 1, 0), "
                                "cast(coalesce(%s, '%s') as varchar(60)), cast(nvl(%s, '%s') as varchar(60)) "
                                "from %s order by ID" % ((sColumn, sText) * 4 + (sTable,)))
                sWant.append(sRows)
            # made text: a CAST, ||, the VARCHAR column written
            sQueries.append("select cast(%s as varchar(60)), %s || '', V from %s where ID < %d order by ID"
                            % (sColumn, sColumn, sTable, len(sValues)))
            sWant.append([[self.cast(sType, v, ('VARCHAR', 60))] * 3 for v in sValues])
            sOut = driver(sQueries)
            for sQuery, sAnswer, sRows in zip(sQueries, sOut, sWant):
                self.assertEqual(sAnswer, {'rows': sRows}, sQuery)


class YearBeforeOneTest(_Values):
    """A DATE or TIMESTAMP of a year before 1 made text (CAST, ||, a VARCHAR column written) keeps the year's
    minus, as the layer renders the value it reads from the text."""
    CASES = [('D', ('DATE',), 'date', ['-0044-03-15 10:11:12', '-0001-12-31 23:59:59', '-4712-01-01 00:00:00']),
             ('S', ('TIMESTAMP', 6), 'timestamp(6)', ['-0044-03-15 10:11:12.500000', '-0004-03-01 00:00:00.000001'])]

    def test_made_text(self):
        for sColumn, sType, sDeclared, sTexts in self.CASES:
            sTable = 'OLDYEAR' + sColumn
            driver(['drop table ' + sTable])
            self.run_ok(['create table %s (ID integer, %s %s, V varchar(40))' % (sTable, sColumn, sDeclared)] +
                        [('insert into %s (ID, %s) values (?, ?)' % (sTable, sColumn), [i, v])
                         for i, v in enumerate(sTexts)] + ['update %s set V = %s' % (sTable, sColumn)])
            sWant = []
            for sText in sTexts:
                sStatus, sValue = _gOracle.cast(('VARCHAR', 100), sText, sType)
                self.assertEqual(sStatus, 'OK', sText)
                sStatus, sMade = _gOracle.cast(sType, sValue, ('VARCHAR', 40))
                self.assertEqual(sStatus, 'OK', sValue)
                sWant.append([sMade] * 3)
            sQuery = "select cast(%s as varchar(40)), %s || '', V from %s order by ID" % (sColumn, sColumn, sTable)
            self.assertEqual(driver([sQuery]), [{'rows': sWant}], sQuery)


class FunctionDatetimeTextTest(_Values):
    """A TIMESTAMP a function gives (TO_TIMESTAMP) and the interval of two of them made text (CAST to a VARCHAR or
    CHAR of each room, ||, a VARCHAR column written) as the layer renders the same TIMESTAMP(6) and INTERVAL DAY TO
    SECOND(6, 6), its refusal where the room is short."""
    FORMAT = 'YYYY-MM-DD HH24:MI:SS.FF6'
    # (the SQL of the value, the layer's type, the value's text for the layer)
    CASES = [("to_timestamp('2024-01-02 10:11:12.5', '%s')" % FORMAT, ('TIMESTAMP', 6), '2024-01-02 10:11:12.5'),
             ("to_timestamp('0999-12-31 23:59:59.000001', '%s')" % FORMAT, ('TIMESTAMP', 6),
              '0999-12-31 23:59:59.000001'),
             ("to_timestamp('2024-01-03 12:13:16.75', '%s') - to_timestamp('2024-01-02 10:11:12.5', '%s')"
              % (FORMAT, FORMAT), ('IDS', 6, 6, 'DAY TO SECOND'), '1 02:02:04.25'),
             ("to_timestamp('2024-01-02 10:11:12.5', '%s') - to_timestamp('2024-03-01 00:00:00', '%s')"
              % (FORMAT, FORMAT), ('IDS', 6, 6, 'DAY TO SECOND'), '-58 13:48:47.5')]
    ROOMS = (1, 10, 19, 23, 26, 27, 40)

    def test_made_text(self):
        sStatements = ['drop table MADESTAMP', 'create table MADESTAMP (ID integer, V varchar(40))']
        sAsked = []
        for i, (sValue, sType, sText) in enumerate(self.CASES):
            sStatus, sHeld = _gOracle.cast(('VARCHAR', 100), sText, sType)
            self.assertEqual(sStatus, 'OK', sText)
            for sTarget in ('VARCHAR', 'CHAR'):
                for sRoom in self.ROOMS:
                    sAsked.append((len(sStatements), sType, sHeld, (sTarget, sRoom)))
                    sStatements.append('select cast(%s as %s(%d)) from dual' % (sValue, sTarget.lower(), sRoom))
            sAsked.append((len(sStatements), sType, sHeld, ('VARCHAR', 4000)))
            sStatements.append("select %s || '' from dual" % sValue)
            sStatements.append('insert into MADESTAMP select %d, %s from dual' % (i, sValue))
            sAsked.append((len(sStatements), sType, sHeld, ('VARCHAR', 40)))
            sStatements.append('select V from MADESTAMP where ID = %d' % i)
        sOut = driver(sStatements)
        for sAt, sType, sHeld, sTarget in sAsked:
            sStatus, sWant = _gOracle.cast(sType, sHeld, sTarget)
            self.assertEqual(sOut[sAt], {'rows': [[sWant]]} if sStatus == 'OK' else
                             {'error': valueoracle.sqlstate(sWant)}, '%s as %s' % (sStatements[sAt], sTarget))

    # the clock's values (one per statement), and the layer's type of each
    CLOCKS = [('systimestamp', ('TIMESTAMPTZ', 6)), ('current_timestamp', ('TIMESTAMPTZ', 6)),
              ('systime', ('TIMETZ', 6)), ('current_time', ('TIMETZ', 6)), ('current_date', ('DATE',)),
              ('sysdate', ('DATE',)), ('localtimestamp', ('TIMESTAMP', 6)), ('localtime', ('TIME', 6))]

    def test_the_clock_made_text(self):
        # a CAST and || give one text, the layer's of a value of the type, which it reads back as that very text
        sOut = driver(["select cast(%s as varchar(60)), %s || '' from dual" % (c, c) for c, _ in self.CLOCKS])
        for (sClock, sType), sAnswer in zip(self.CLOCKS, sOut):
            with self.subTest(sClock):
                self.assertIn('rows', sAnswer)
                sCast, sJoined = sAnswer['rows'][0]
                self.assertEqual(sJoined, sCast)
                sStatus, sRead = _gOracle.cast(('VARCHAR', 100), sCast, sType)
                self.assertEqual(sStatus, 'OK', sCast)
                self.assertEqual(_gOracle.cast(sType, sRead, ('VARCHAR', 60)), ('OK', sCast))


class TimeIntervalTest(_Values):
    """A TIME made an interval, by a CAST or written to an interval column: the layer has no such conversion
    (the oracle has none), and the store refuses it as the layer's module does, whichever the qualifier."""

    def moduleRefusal(self, aQualifier):
        """The SQLSTATE and code the module gives the cast of a TIME to the interval of aQualifier."""
        from peerlib import pgstore, pgtypes
        sType = pgtypes.moduleType('INTERVAL YEAR TO MONTH' if aQualifier in ('YEAR', 'MONTH', 'YEAR TO MONTH')
                                   else 'INTERVAL DAY TO SECOND')
        with pgstore.psycopg.connect(_gDsn) as sConn:
            with self.assertRaises(pgstore.psycopg.Error) as sRaised:
                sConn.execute("SELECT CAST(CAST('10:00:00' AS %s) AS %s)"
                              % (pgtypes.moduleType('TIME WITHOUT TIME ZONE'), sType))
        return sRaised.exception.sqlstate, int(sRaised.exception.diag.message_detail)

    def test_refused(self):
        driver(['drop table TIMEIV'])
        self.run_ok(['create table TIMEIV (ID integer, M time(2), I interval month, J interval hour to second)',
                     "insert into TIMEIV (ID, M) values (1, time '10:11:12.5')"])
        for sQualifier, sColumn in (('MONTH', 'I'), ('YEAR TO MONTH', None), ('HOUR TO SECOND', 'J'), ('DAY', None)):
            with self.subTest(sQualifier):
                self.assertRaises(ValueError, _gOracle.cast, ('TIME', 2), '10:11:12.50',
                                  ('IYM' if 'MONTH' in sQualifier else 'IDS', 2, None if 'MONTH' in sQualifier
                                   else 0, sQualifier))
                sState, sCode = self.moduleRefusal(sQualifier)
                sStatements = ['select cast(M as interval %s) from TIMEIV' % sQualifier,
                               "select cast(time '10:11:12' as interval %s) from dual" % sQualifier]
                if sColumn:
                    sStatements.append('update TIMEIV set %s = M' % sColumn)
                for sAnswer in driver(sStatements, aMessages=True):
                    self.assertEqual(DatetimeTextReadTest.answer(sAnswer), ('ERR', sState, sCode))


class DatetimeTextReadTest(_Values):
    """A character value made a DATE, TIMESTAMP or TIME (with time zone or not) by a CAST, an INSERT, an UPDATE
    or a bound parameter is read as the layer reads it by its default model, each road alike: the value rounded
    to the column's or the CAST's digits, or the layer's error (SQLSTATE and code) for the text."""
    # a TIMESTAMP's texts: PostgreSQL's own forms, blanks, signs, punctuation, missing fields, fractions,
    # fields out of range, garbage
    STAMPS = [
        '2024-01-01 01:00:00', '2024-01-01 01:00:00.5', '  2024-1-1   1:2:3.4  ', '2024/01/01 10.30.15,5',
        '2024-01-01 10:30:15.', '2024-01-01 10:30', '2024-01-01 10', '2024-01-01', '2024-01', '2024', '  ', 'x',
        'now', 'today', 'epoch', 'infinity', '-infinity', 'Jan 1 2030', '2.5', '20240101', '2024-01-01T01:00:00',
        '02024-01-01', '2024-01-01 24:00:00', '2024-01-01 23:60:00', '2024-01-01 23:00:60', '2024-01-01 100:30:15',
        '2024-00-01', '2024-13-01', '2024-01-32', '2024-04-31', '2023-02-29', '2024-02-29 00:00:00.1',
        '2024-01-01 01:00:00.1234567', '2024-01-01 01:00:00.123456', '2024-01-01 01:00:00 +09:00',
        '2024-01-01 10:30:15.5 x', '- 2024-01-01', '+2024-01-01 10:30:15.5', '0000-01-01',
        '-4714-11-23 23:59:59.9', '1969-07-20 20:17:40.0005', '1999-12-31 23:59:59.9995',
        '9999-12-31 23:59:59.9995', '9999-12-31 23:59:59.999999', '10000-01-01']
    # (the column and its type, the layer's type, texts)
    KINDS = [
        ('S', 'timestamp(3)', ('TIMESTAMP', 3), STAMPS),
        ('W', 'timestamp', ('TIMESTAMP', 6), STAMPS),
        ('D', 'date', ('DATE',), STAMPS),
        ('M', 'time(2)', ('TIME', 2), [
            '01:00:00', '01:00:00.5', '  1:2:3.4  ', '12.00.00,5', '12:00:00.', '12:00', '12', '2.5', '  ', 'x',
            'now', 'allballs', '23:59:59.994', '23:59:59.995', '24:00:00', '12:60:00', '12:00:60', '123:00:00',
            '12:00:00.1234567', '12:00:00 +09:00', '12:00:00 ++', '12:00:00 +', '12:00:00 -9', '12:00:00 x', '-12:00:00', '+12:00:00', '2024-01-01 01:00:00',
            '12:00:00 PM', '010000']),
        ('N', 'time', ('TIME', 6), ['01:00:00.123456', '23:59:59.9999995', '12:00:00.1234567', '7:8:9.1']),
        ('T', 'timestamp(3) with time zone', ('TIMESTAMPTZ', 3), [
            '2024-01-01 01:00:00 +09:00', '2024-01-01 01:00:00.5 +09:00', '2024-01-01 01:02:03.123456 +09:00',
            '2024-01-01 01:00:00.1234567 +09:00', '  2024-01-01   01:00:00.5  -09:30  ', '2024-1-1 1:2:3.4 +1:2',
            '2024-01-01 10:30:15.5 +05', '2024-01-01 10:30:15.5 -', '2024-01-01 10:30:15.5 + 05 : 30',
            '2024-01-01 10:30:15.5+05:30', '2024-01-01 10:30:15.5 05:30', '2024/01/01 10.30.15,5 +05;30',
            '2024-01-01 10:30:15.', '2024-01-01 10:30', '2024-01-01', '2024-01', '  ', 'not a time', 'x',
            '2024-01-01 10:30:15.5 UTC', '2024-01-01 10:30:15.5 +01:00 x', '2024-01-01 10:30:15.5 +05:30:00',
            '2024-01-01 10:30:15.5 +05 30', '2024-01-01 10:30:15.5 +-05:00', '- 2024-01-01 10:30:15.5',
            '+2024-01-01 10:30:15.5 +01:00', '-4714-11-23 23:59:59.9 +00:00', '0000-01-01 00:00:00.0',
            '20240101', '02024-01-01', '2024-01-01T01:00:00.5', '2024-01-01 100:30:15', '2024-01-01 24:00:00.0',
            '2024-01-01 23:60:00.0', '2024-01-01 23:00:60.0', '2024-00-01 00:00:00.0', '2024-01-32 00:00:00.0',
            '2024-04-31 00:00:00.0', '2023-02-29 00:00:00.1', '2024-02-29 00:00:00.1 +14:00',
            '2024-01-01 10:30:15.5 +14:01', '2024-01-01 10:30:15.5 +15:00', '2024-01-01 10:30:15.5 +05:60',
            '1999-12-31 23:59:59.9995 +00:00', '9999-12-31 23:59:59.9995 -14:00']),
        ('U', 'time(2) with time zone', ('TIMETZ', 2), [
            '01:00:00 +09:00', '01:00:00.5 +09:00', '01:00:00.123456 -09:30', '01:00:00.1234567 +00:00',
            '01:00:00', '01', '  ', '12:00:00.5+09:00', '12.00.00.5 +01.00', '12:00:00.5 09:00', '12:00:00. +01:00',
            '12:00:00.5 +09', '23:59:59.999 +00:00', '24:00:00.0', '12:60:00.0', '12:00:60.0', '12:00:00.5 +15:00',
            '12:00:00.5 +14:01', '12:00:00.5 -14:00', '2024-01-01 01:00:00.5 +09:00', 'not a time',
            '12:00:00.5 +09:00 x', '-12:00:00.5', '12:00:00.5 UTC'])]
    ROADS = ('cast', 'insert', 'update', 'parameter', 'cast parameter')

    @staticmethod
    def answer(aAnswer):
        """A statement's value, or its SQLSTATE and the layer's code."""
        if 'error' in aAnswer:
            sCode = re.search(r'\((\d+)\)$', aAnswer.get('message', ''))
            return ('ERR', aAnswer['error'], int(sCode.group(1)) if sCode else None)
        return ('OK', aAnswer['rows'][0][0] if isinstance(aAnswer.get('rows'), list) else None)

    def expected(self, aType, aText):
        sStatus, sValue = _gOracle.cast(('VARCHAR', 100), aText, aType)
        if sStatus == 'ERR':
            return ('ERR', valueoracle.sqlstate(sValue) if sValue in DATA_ERRORS else None, sValue)
        sStatus, sText = _gOracle.cast(aType, sValue, ('VARCHAR', 60))
        self.assertEqual(sStatus, 'OK', aText)
        return ('OK', sText)

    def test_read_as_the_layer_reads_it_by_every_road(self):
        driver(['drop table ZONEDREAD'])
        self.run_ok(['create table ZONEDREAD (ID integer, %s)' % ', '.join('%s %s' % k[:2] for k in self.KINDS)])
        sStatements, sAsked = [], []
        for sColumn, sType, sLayer, sTexts in self.KINDS:
            sCast = 'select cast(cast(%s as %s) as varchar(60)) from dual' % ('%s', sType)
            for sText in sTexts:
                sId = len(sAsked)
                sAsked.append((sColumn, sLayer, sText, sId))
                sStatements += [
                    sCast % ("'%s'" % sText),
                    "insert into ZONEDREAD (ID, %s) values (%d, '%s')" % (sColumn, 5 * sId, sText),
                    'insert into ZONEDREAD (ID) values (%d)' % (5 * sId + 1),
                    "update ZONEDREAD set %s = '%s' where ID = %d" % (sColumn, sText, 5 * sId + 1),
                    ('insert into ZONEDREAD (ID, %s) values (?, ?)' % sColumn, [5 * sId + 2, sText]),
                    (sCast % '?', [sText])]
        sStatements.append('select ID, coalesce(%s) from ZONEDREAD order by ID' % ', '.join(
            'cast(%s as varchar(60))' % k[0] for k in self.KINDS))
        sOut = driver(sStatements, aMessages=True)
        sKept = {r[0]: r[1] for r in sOut[-1]['rows']}
        for sColumn, sLayer, sText, sId in sAsked:
            sWant = self.expected(sLayer, sText)
            sAnswers = sOut[6 * sId:6 * sId + 6]
            sGot = [self.answer(sAnswers[0]), self.answer(sAnswers[1]), self.answer(sAnswers[3]),
                    self.answer(sAnswers[4]), self.answer(sAnswers[5])]
            # a road that writes is held to the value it kept
            for k, sRow in ((1, 5 * sId), (2, 5 * sId + 1), (3, 5 * sId + 2)):
                if sGot[k][0] != 'ERR':
                    sGot[k] = ('OK', sKept.get(sRow))
            for sRoad, sAnswer in zip(self.ROADS, sGot):
                with self.subTest(column=sColumn, text=sText, road=sRoad):
                    self.assertEqual(sAnswer, sWant)


class ExpressionTextTest(_Values):
    """A character literal or bound text compared with a DATE, TIMESTAMP, TIME or one WITH TIME ZONE that is no
    column of a table the statement names (a function of one, a CAST, a column of WITH or of a subquery) is read
    as the layer reads the text into the other side's type, on either side and by BETWEEN and IN: the layer's
    comparison of the typed values, or its error for the text (as writing the text into such a column gives)."""
    # (column and its type, the layer's type, the row's value, texts: the model reader's edge cases)
    KINDS = [(k[0], k[1], k[2], v, k[3]) for k, v in zip(
        [k for k in DatetimeTextReadTest.KINDS if k[0] in ('S', 'D', 'M', 'T', 'U')],
        ['2024-01-01 01:00:00.500', '2024-01-01 00:00:00', '01:00:00.50', '2024-01-01 01:00:00.500 +09:00',
         '01:00:00.50 +09:00'])]
    # each origin of a value that is no column of the table (c the column, t its type)
    ORIGINS = ['coalesce({c}, {c})', 'cast({c} as {t})', 'W.{c}', '(select max({c}) from EXPRTEXT)']

    def expected(self, aType, aValue, aText):
        """{operator: truth} of the row's value against the text read as its type (all its digits, as a text
        compared with such a column is read), or the layer's error."""
        sStatus, sRead = _gOracle.cast(('VARCHAR', 100), aText, aType[:1] + (6,) * (len(aType) > 1))
        if sStatus == 'ERR':
            return ('ERR', valueoracle.sqlstate(sRead) if sRead in DATA_ERRORS else None, sRead)
        sTruth = _gOracle.compare(aType, aValue, aType[:1] + (6,) * (len(aType) > 1), sRead)
        self.assertIsInstance(sTruth, dict, (aValue, aText))
        return sTruth

    def test_read_as_the_other_sides_type(self):
        driver(['drop table EXPRTEXT'])
        self.run_ok(['create table EXPRTEXT (ID integer, %s)' % ', '.join('%s %s' % k[:2] for k in self.KINDS),
                     'insert into EXPRTEXT values (1, %s)' % ', '.join(
                         "cast('%s' as %s)" % (k[3], k[1]) for k in self.KINDS)])
        sQueries, sWant = [], []
        for sColumn, sType, sLayer, sValue, sTexts in self.KINDS:
            for sOrigin in self.ORIGINS:
                sExpr = sOrigin.format(c=sColumn, t=sType)
                sFrom = 'with W as (select %s from EXPRTEXT) select 1 from W' % sColumn if 'W.' in sExpr else \
                    'select 1 from EXPRTEXT'
                for sText in sTexts:
                    sTruth = self.expected(sLayer, sValue, sText)
                    for sWhere, sArgs, sTest in (
                            ("%s = '%s'" % (sExpr, sText), [], lambda t: t['=']),
                            ("'%s' < %s" % (sText, sExpr), [], lambda t: t['>']),
                            ('%s <= ?' % sExpr, [sText], lambda t: t['<=']),
                            ('? <> %s' % sExpr, [sText], lambda t: t['<>']),
                            ("%s between ? and '%s'" % (sExpr, sText), [sText], lambda t: t['=']),
                            ("%s in ('%s', ?)" % (sExpr, sText), [sText], lambda t: t['='])):
                        sQueries.append(('%s where %s' % (sFrom, sWhere), sArgs))
                        sWant.append(sTruth if isinstance(sTruth, tuple) else ('OK', [[1]] if sTest(sTruth) else []))
        sOut = driver(sQueries, aMessages=True)
        for sQuery, sAnswer, sExpected in zip(sQueries, sOut, sWant):
            with self.subTest(query=sQuery):
                sGot = DatetimeTextReadTest.answer(sAnswer) if 'error' in sAnswer else ('OK', sAnswer['rows'])
                self.assertEqual(sGot, sExpected)


class RoundedRoadsTest(_Values):
    """A value written into a TIMESTAMP or TIME of fewer fractional digits is rounded alike by every road that
    writes it: a literal in VALUES, INSERT ... SELECT from a column and from a literal, and a column's
    DEFAULT; as the layer casts it (half up, before 2000 too; a TIME rounded to midnight is 00:00:00)."""
    # (column type, the layer's type of it, the value as the layer reads it into a TIMESTAMP(6) or TIME(6))
    CASES = [
        ('timestamp(0)', ('TIMESTAMP', 0), '1999-12-31 23:59:59.5'),
        ('timestamp(0)', ('TIMESTAMP', 0), '1969-07-20 20:17:40.5'),
        ('timestamp(2)', ('TIMESTAMP', 2), '1899-03-04 05:06:07.125'),
        ('timestamp(3)', ('TIMESTAMP', 3), '1000-01-01 00:00:00.0005'),
        ('timestamp(1)', ('TIMESTAMP', 1), '1999-01-01 00:00:00.05'),
        ('timestamp(0)', ('TIMESTAMP', 0), '2024-02-29 12:00:00.5'),
        ('timestamp(4)', ('TIMESTAMP', 4), '1950-06-15 08:30:00.00015'),
        ('time(3)', ('TIME', 3), '23:59:59.9996'),
        ('time(0)', ('TIME', 0), '12:00:00.5'),
        # a DATE keeps the whole seconds, the fraction cut off
        ('date', ('DATE',), '1999-12-31 23:59:59.7'),
    ]

    def test_every_road(self):
        for sColumn, sType, sText in self.CASES:
            sFrom = ('TIME', 6) if sType[0] == 'TIME' else ('TIMESTAMP', 6)
            sLiteral = "%s '%s'" % (sFrom[0].lower(), sText)
            sStatus, sWant = _gOracle.cast(sFrom, sText, sType)
            self.assertEqual(sStatus, 'OK', sText)
            sOut = driver([
                'drop table ROUNDED', 'drop table SOURCE',
                'create table SOURCE (ID integer, V %s(6))' % sFrom[0].lower(),
                'insert into SOURCE values (1, %s)' % sLiteral,
                'create table ROUNDED (ID integer, V %s default %s)' % (sColumn, sLiteral),
                'insert into ROUNDED values (1, %s)' % sLiteral,
                'insert into ROUNDED select 2, V from SOURCE',
                'insert into ROUNDED (V, ID) select %s, 3 from dual' % sLiteral,
                'insert into ROUNDED (ID) values (4)',
                'insert into ROUNDED (ID, V) select 5, V from SOURCE union all select 6, V from SOURCE',
                'insert into ROUNDED (select 7, V from SOURCE)',
                'select ID, V from ROUNDED order by ID'])
            with self.subTest(column=sColumn, value=sText):
                for sAnswer in sOut[2:-1]:
                    self.assertNotIn('error', sAnswer)
                sRows = sOut[-1]['rows']
                self.assertEqual([r[0] for r in sRows], [1, 2, 3, 4, 5, 6, 7])
                for sId, sValue in sRows:
                    # pyodbc shows a DATE without its time
                    sGot = _trimmed(str(sValue))
                    self.assertEqual(sGot, _trimmed(sWant)[:len(sGot)] if sColumn == 'date' else _trimmed(sWant),
                                     'road %d' % sId)


class AssignedTest(_Values):
    """A value written into a column takes the column's type by the layer's cast of it, alike by every road:
    INSERT ... VALUES, INSERT ... SELECT, UPDATE ... SET and the column's DEFAULT; a value the cast refuses is
    refused by each road with the layer's SQLSTATE (a DEFAULT when it is declared or when it is used)."""
    # (column type, the layer's type, the literal written, the literal's layer type and value)
    CASES = [
        ('number', ('NUMBER', 38), "'2.5'", ('VARCHAR', 40), '2.5'),
        ('number', ('NUMBER', 38), "'12345678901234567890123456789012345678901'", ('VARCHAR', 60),
         '12345678901234567890123456789012345678901'),
        ('number(5,2)', ('NUMBER', 5, 2), "'2.555'", ('VARCHAR', 40), '2.555'),
        ('number(5,2)', ('NUMBER', 5, 2), '-2.555', ('NUMBER', 38), '-2.555'),
        ('integer', ('INTEGER',), "'3'", ('VARCHAR', 40), '3'),
        ('integer', ('INTEGER',), '2.5', ('NUMBER', 38), '2.5'),
        ('integer', ('INTEGER',), "'7.5'", ('VARCHAR', 40), '7.5'),
        ('smallint', ('SMALLINT',), "'-2.5'", ('VARCHAR', 40), '-2.5'),
        ('float(10)', ('FLOAT', 10), "'123.456789'", ('VARCHAR', 40), '123.456789'),
        ('float(10)', ('FLOAT', 10), '123.456789', ('NUMBER', 38), '123.456789'),
        ('float(1)', ('FLOAT', 1), '-0.0456', ('NUMBER', 38), '-0.0456'),
        ('number', ('NUMBER', 38), '12345678901234567890123456789012345678901', ('NUMBER', 38),
         '12345678901234567890123456789012345678901'),
        ('real', ('REAL',), '1e-50', ('DOUBLE',), 1e-50),
        ('char(6)', ('CHAR', 6), "'ab'", ('VARCHAR', 40), 'ab'),
        ('varchar(10)', ('VARCHAR', 10), '2.50', ('NUMBER', 38), '2.50'),
        ('date', ('DATE',), "'2020-01-02 03:04:05'", ('VARCHAR', 40), '2020-01-02 03:04:05'),
        ('date', ('DATE',), "'2.5'", ('VARCHAR', 40), '2.5'),
        ('number(5,2)', ('NUMBER', 5, 2), "'x'", ('VARCHAR', 40), 'x'),
    ]
    ROADS = ('values', 'select', 'update', 'default', 'union', 'parentheses', 'column')

    def test_every_road(self):
        sStatements = []
        sAsked = []
        for i, (sColumn, sType, sLiteral, _, _) in enumerate(self.CASES):
            sTable = 'ASSIGNED%d' % i
            sStatements += ['drop table %s' % sTable, 'drop table %sD' % sTable,
                            'create table %s (ID integer, X %s)' % (sTable, sColumn)]
            sAsked.append((i, 'values', len(sStatements)))
            sStatements.append('insert into %s values (1, %s)' % (sTable, sLiteral))
            sAsked.append((i, 'select', len(sStatements)))
            sStatements.append('insert into %s select 2, %s from dual' % (sTable, sLiteral))
            sStatements.append('insert into %s (ID) values (3)' % sTable)
            sAsked.append((i, 'update', len(sStatements)))
            sStatements.append('update %s set X = %s where ID = 3' % (sTable, sLiteral))
            sAsked.append((i, 'parentheses', len(sStatements)))
            sStatements.append('insert into %s (select 6, %s from dual)' % (sTable, sLiteral))
            # a character value other than a literal (a UNION's, a VARCHAR column's) a DATE still refuses
            if not (sLiteral.startswith("'") and sType[0] == 'DATE'):
                sAsked.append((i, 'union', len(sStatements)))
                sStatements.append('insert into %s select 5, %s from dual union all select 5, %s from dual' % (
                    sTable, sLiteral, sLiteral))
            if sLiteral.startswith("'") and sType[0] != 'DATE':
                sAsked.append((i, 'column', len(sStatements) + 3))
                sStatements += ['drop table %sV' % sTable, 'create table %sV (ID integer, V varchar(60))' % sTable,
                                'insert into %sV values (7, %s)' % (sTable, sLiteral),
                                'insert into %s select 7, V from %sV' % (sTable, sTable)]
            sAsked.append((i, 'default', len(sStatements)))
            sStatements += ['create table %sD (ID integer, X %s default %s)' % (sTable, sColumn, sLiteral),
                            'insert into %sD (ID) values (4)' % sTable, 'insert into %s select * from %sD' % (
                                sTable, sTable)]
            sStatements.append('select ID, cast(X as varchar(60)) from %s where X is not null order by ID' % sTable)
        sOut = driver(sStatements)
        sEnd = {i: j for i, _, j in sAsked}
        sFirst = {i: j for i, r, j in sAsked if r == 'values'}
        for i, sRoad, j in sAsked:
            sColumn, sType, sLiteral, sFrom, sValue = self.CASES[i]
            sStatus, sKept = _gOracle.cast(sFrom, sValue, sType)
            with self.subTest(column=sColumn, literal=sLiteral, road=sRoad):
                if sStatus == 'ERR':
                    # a DEFAULT refused when it is declared or when it is used; a datetime format's error, which
                    # the store does not tell apart for a DATE, as INSERT ... VALUES gives it
                    sFormat = sKept not in DATA_ERRORS or sType[0] == 'DATE' and 12136 <= sKept <= 12164
                    sState = sOut[sFirst[i]].get('error') if sFormat else valueoracle.sqlstate(sKept)
                    sAnswers = sOut[j:j + 2] if sRoad == 'default' else sOut[j:j + 1]
                    sErrors = [a for a in sAnswers if 'error' in a]
                    self.assertEqual(sErrors[:1], [{'error': sState}])
                    self.assertIsNotNone(sState)
                    continue
                self.assertNotIn('error', sOut[j])
                sRead = sOut[sEnd[i] + 3]['rows']
                sId = self.ROADS.index(sRoad) + 1
                sWant = _gOracle.cast(sType, sKept, ('VARCHAR', 60))
                self.assertEqual(sWant[0], 'OK')
                self.assertIn([sId, sWant[1]], sRead)

    # (column type, the layer's type, the DEFAULT, its layer type and value)
    ADDED = [('char(6)', ('CHAR', 6), "'ab'", ('VARCHAR', 40), 'ab'),
             ('binary(3)', ('BINARY', 3), "X'01'", ('VARBINARY', 8), '01'),
             ('float(10)', ('FLOAT', 10), '123.456789', ('NUMBER', 38), '123.456789'),
             ('integer', ('INTEGER',), "'7.5'", ('VARCHAR', 40), '7.5')]

    def test_a_column_added_with_a_default_fills_the_rows_there(self):
        sStatements = []
        for i, (sColumn, sType, sDefault, _, _) in enumerate(self.ADDED):
            sStatements += ['drop table ADDED%d' % i, 'create table ADDED%d (ID integer)' % i,
                            'insert into ADDED%d values (1)' % i,
                            'alter table ADDED%d add X %s default %s' % (i, sColumn, sDefault),
                            'insert into ADDED%d (ID) values (2)' % i,
                            'select ID, %s from ADDED%d order by ID' % (
                                'X' if sType[0] == 'BINARY' else 'cast(X as varchar(60))', i)]
        sOut = driver(sStatements)
        for i, (sColumn, sType, sDefault, sFrom, sValue) in enumerate(self.ADDED):
            sStatus, sKept = _gOracle.cast(sFrom, sValue, sType)
            self.assertEqual(sStatus, 'OK')
            sWant = bytes.fromhex(sKept) if sType[0] == 'BINARY' else _gOracle.cast(sType, sKept, ('VARCHAR', 60))[1]
            with self.subTest(column=sColumn, default=sDefault):
                self.assertEqual(sOut[6 * i + 5], {'rows': [[1, sWant], [2, sWant]]})

    # (old type, the layer's, new type, the layer's, value)
    RETYPED = [('char(4)', ('CHAR', 4), 'char(8)', ('CHAR', 8), 'ab'),
               ('char(2)', ('CHAR', 2), 'char(6)', ('CHAR', 6), 'x'),
               ('binary(2)', ('BINARY', 2), 'binary(4)', ('BINARY', 4), '01'),
               ('float(53)', ('FLOAT', 53), 'float(10)', ('FLOAT', 10), '123.456789'),
               ('number', ('NUMBER', 38), 'number(5,2)', ('NUMBER', 5, 2), '2.555'),
               ('varchar(10)', ('VARCHAR', 10), 'number(5,2)', ('NUMBER', 5, 2), '2.555'),
               ('varchar(10)', ('VARCHAR', 10), 'integer', ('INTEGER',), '7.5')]

    def test_a_column_given_a_longer_type_converts_its_values(self):
        sStatements = []
        for i, (sOld, sOldType, sNew, _, sValue) in enumerate(self.RETYPED):
            sLiteral = "X'%s'" % sValue if sOldType[0] == 'BINARY' else "'%s'" % sValue
            for sForm in ('modify X %s', 'modify (X %s)', 'alter column X set data type %s', 'alter X type %s'):
                sTable = 'RETYPED%d' % len(sStatements)
                sStatements.append(['drop table %s' % sTable, 'create table %s (X %s)' % (sTable, sOld),
                                    'insert into %s values (%s)' % (sTable, sLiteral),
                                    'alter table %s %s' % (sTable, sForm % sNew),
                                    'select %s from %s' % ('X' if sOldType[0] == 'BINARY' else
                                                           'cast(X as varchar(60))', sTable),
                                    (i, sForm)])
        sOut = driver([t for s in sStatements for t in s[:-1]])
        for k, s in enumerate(sStatements):
            i, sForm = s[-1]
            sOld, sOldType, sNew, sNewType, sValue = self.RETYPED[i]
            sKept = _gOracle.cast(sOldType, _gOracle.value(sOldType, sValue)[1], sNewType)
            self.assertEqual(sKept[0], 'OK')
            sAnswers = sOut[5 * k:5 * k + 5]
            with self.subTest(old=sOld, new=sNew, form=sForm):
                self.assertNotIn('error', sAnswers[3])
                if sNewType[0] == 'BINARY':
                    self.assertEqual(sAnswers[4]['rows'], [[bytes.fromhex(sKept[1])]])
                else:
                    self.assertEqual(sAnswers[4]['rows'], [[_gOracle.cast(sNewType, sKept[1], ('VARCHAR', 60))[1]]])


# pyodbc's description of each column of a query: (type, size, scale)
_DESCRIBE_CLIENT = r"""
import json, sys, pyodbc
c = pyodbc.connect('DSN=tally;UID=%s;PWD=%s', autocommit=True)
k = c.cursor()
out = []
for sql in json.load(sys.stdin):
    k.execute(sql)
    out.append([[d[1].__name__, d[4], d[5]] for d in k.description])
print(json.dumps(out))
""" % (USER, PASSWORD)


class CastDescribedTest(_Values):
    """A column that is a CAST is described as the CAST's type, as a table's column of that type is."""
    TYPES = ['char(6)', 'char(1)', 'varchar(7)', 'number(5,2)', 'binary(4)', 'varbinary(9)', 'char(6 octets)']

    def test_described_as_a_column_of_the_type(self):
        driver(['drop table DESCRIBED'])
        self.run_ok(['create table DESCRIBED (%s)' % ', '.join('C%d %s' % (i, t) for i, t in enumerate(self.TYPES))])
        sQueries = ['select %s from DESCRIBED' % ', '.join('C%d' % i for i in range(len(self.TYPES))),
                    'select %s from DESCRIBED' % ', '.join('cast(C%d as %s)' % c for c in enumerate(self.TYPES)),
                    'select %s from dual' % ', '.join('cast(null as %s)' % t for t in self.TYPES)]
        sRun = subprocess.run([_gPython, '-c', _DESCRIBE_CLIENT], input=json.dumps(sQueries), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, env=_gEnv, timeout=300)
        self.assertEqual(sRun.returncode, 0, sRun.stderr)
        sColumns, sCasts, sNulls = json.loads(sRun.stdout)
        for sType, sColumn, sCast, sNull in zip(self.TYPES, sColumns, sCasts, sNulls):
            with self.subTest(type=sType):
                self.assertEqual(sCast, sColumn)
                self.assertEqual(sNull, sColumn)


class NullBranchDescribedTest(_Values):
    """A CASE, DECODE, COALESCE or NVL of a column's values that may give NULL (no ELSE, a NULL branch) is
    described as the column is, and its NULL is no value of an aggregate of its own."""
    TYPES = ['date', 'timestamp(3)', 'time(2)']
    FORMS = ['case when ID = 1 then C%d end', 'case when ID = 1 then C%d else null end',
             'case when ID = 2 then null else C%d end', 'case ID when 1 then C%d end', 'decode(ID, 1, C%d)',
             'decode(ID, 2, null, C%d)', 'coalesce(C%d, null)', 'nvl(C%d, null)', 'coalesce(null, C%d)']

    def test_described_as_the_column(self):
        driver(['drop table NULLED'])
        self.run_ok(['create table NULLED (ID integer, %s)' % ', '.join(
            'C%d %s' % (i, t) for i, t in enumerate(self.TYPES))])
        sColumns = ', '.join('C%d' % i for i in range(len(self.TYPES)))
        sQueries = ['select %s from NULLED' % sColumns] + [
            'select %s from NULLED' % ', '.join(f % i for i in range(len(self.TYPES))) for f in self.FORMS]
        sRun = subprocess.run([_gPython, '-c', _DESCRIBE_CLIENT], input=json.dumps(sQueries), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, env=_gEnv, timeout=300)
        self.assertEqual(sRun.returncode, 0, sRun.stderr)
        sDescribed = json.loads(sRun.stdout)
        for sForm, sForms in zip(self.FORMS, sDescribed[1:]):
            for sType, sColumn, sGot in zip(self.TYPES, sDescribed[0], sForms):
                with self.subTest(form=sForm, type=sType):
                    self.assertEqual(sGot, sColumn)

    def test_values(self):
        driver(['drop table NULLED'])
        self.run_ok(['create table NULLED (ID integer, D date)',
                     "insert into NULLED values (1, date '2024-02-29')", 'insert into NULLED values (2, null)'])
        # a NULL made text is NULL, as the store's concatenation gives it
        sDate = _gOracle.value(('DATE',), '2024-02-29')[1]
        sAnswers = self.run_ok([
            "select case when ID = 1 then D end || '|' from NULLED order by ID",
            "select decode(ID, 1, D) || '|' from NULLED order by ID",
            "select nvl(D, null) || '|' from NULLED order by ID",
            'select ID, case when ID = 2 then count(*) end, decode(ID, 2, count(*)), coalesce(null, count(*)) '
            'from NULLED group by ID order by ID'])
        for sAnswer in sAnswers[:3]:
            self.assertEqual(sAnswer['rows'], [[sDate + '|'], [None]])
        self.assertEqual(sAnswers[3]['rows'], [[1, None, None, 1], [2, 1, 1, 1]])


def nativeCode(aAnswer):
    """The data-type error code the driver's message of a refusal carries, or None."""
    sMatch = re.search(r'\((\d+)\)$', aAnswer.get('message', '').strip())
    return int(sMatch.group(1)) if sMatch else None


class LiteralTest(_Values):
    """A number literal as the layer reads it: an exact one as a NUMBER (refused beyond its range, 0 below it,
    rounded to 38 significant digits), one with an exponent as a DOUBLE; alike as a select item, compared with
    NUMBER, DOUBLE and INTEGER columns, and written by INSERT ... VALUES."""
    LITERALS = ['5', '2.5', '-7', '.5', '5.', '-0.05', '1.5e10', '-2.5e-3', '3E2', '1' + '0' * 130, '-1' + '0' * 130,
                '1' + '0' * 125, '9' * 126, '0.' + '0' * 130 + '1', '0.' + '0' * 129 + '5',
                '1.234567890123456789012345678901234567890123', '12345678901234567890123456789012345678951',
                '-98765432109876543210987654321098765432149', '1e400', '-1e400', '1e-400', '1e308']
    # the columns' values the literals meet: (column, the layer's type, values)
    COLUMNS = [('N', ('NUMBER', 38), ['0', '5', '2.5', '.5', '-7', '-.05', '1E+125', '1.2345678901234567890123456789012345679',
                                      '12345678901234567890123456789012345679000', '15000000000', '300']),
               ('D', ('DOUBLE',), [0.0, 5.0, 2.5, -7.0, 1e130, -1e130, 1e-131, 5e-131, 1e125, 1.2345678901234567,
                                   1.5e10, -0.0025, 1e308, 300.0]),
               ('I', ('INTEGER',), [0, 5, 2, 3, -7, 300, 2147483647])]

    @staticmethod
    def layerType(aLiteral):
        return ('DOUBLE',) if 'e' in aLiteral.lower() else ('NUMBER', 38)

    def expectRefused(self, aAnswer, aCode, aWhat):
        self.assertEqual(aAnswer.get('error'), valueoracle.sqlstate(aCode), aWhat)
        self.assertEqual(nativeCode(aAnswer), aCode, aWhat)

    def test_selected(self):
        sStatements = []
        for sLiteral in self.LITERALS:
            sStatements += ['select %s from dual' % sLiteral, 'select cast(%s as varchar(300)) from dual' % sLiteral]
        sOut = driver(sStatements, True)
        for i, sLiteral in enumerate(self.LITERALS):
            sType = self.layerType(sLiteral)
            sStatus, sValue = _gOracle.value(sType, sLiteral)
            with self.subTest(sLiteral):
                if sStatus == 'ERR':
                    self.expectRefused(sOut[2 * i], sValue, 'select')
                    self.expectRefused(sOut[2 * i + 1], sValue, 'cast')
                    continue
                self.assertEqual(sOut[2 * i], {'rows': [[float(sValue)]]}, 'select')
                self.assertEqual(sOut[2 * i + 1], {'rows': [[_gOracle.cast(sType, sLiteral, ('VARCHAR', 300))[1]]]},
                                 'cast')

    def test_compared(self):
        sStatements = ['drop table LITMEETS', 'create table LITMEETS (ID integer, N number, D double, I integer)']
        sRows = {}
        for sColumn, sType, sValues in self.COLUMNS:
            for sValue in sValues:
                sId = len(sStatements)
                sRows.setdefault(sColumn, []).append((sId, sValue))
                sStatements.append(('insert into LITMEETS (ID, %s) values (?, ?)' % sColumn, [sId, sValue]))
        sAsked = []
        for sLiteral in self.LITERALS:
            for sColumn, sType, _ in self.COLUMNS:
                for sOp in OPS:
                    for sWhere in ('%s %s %s' % (sColumn, sOp, sLiteral), '%s %s %s' % (sLiteral, MIRROR[sOp], sColumn)):
                        sAsked.append((len(sStatements), sLiteral, sColumn, sType, sOp))
                        sStatements.append('select ID from LITMEETS where %s order by ID' % sWhere)
        sOut = driver(sStatements, True)
        for sAnswer in sOut[1:len(sStatements) - len(sAsked)]:
            self.assertNotIn('error', sAnswer)
        for sAt, sLiteral, sColumn, sType, sOp in sAsked:
            sTruths = [(i, _gOracle.compare(sType, v, self.layerType(sLiteral), sLiteral)) for i, v in sRows[sColumn]]
            sRefused = [t for _, t in sTruths if isinstance(t, tuple)]
            with self.subTest(sLiteral, column=sColumn, op=sOp):
                if sRefused:
                    self.expectRefused(sOut[sAt], sRefused[0][1], sStatements[sAt])
                else:
                    self.assertEqual(sOut[sAt], {'rows': [[i] for i, t in sTruths if t[sOp]]}, sStatements[sAt])

    def test_inserted(self):
        sStatements = []
        for sColumn, sType, _ in self.COLUMNS:
            sStatements += ['drop table LITSET%s' % sColumn, 'create table LITSET%s (ID integer, V %s)' % (
                sColumn, {'N': 'number', 'D': 'double', 'I': 'integer'}[sColumn])]
        sAsked = []
        for i, sLiteral in enumerate(self.LITERALS):
            for sColumn, sType, _ in self.COLUMNS:
                sAsked.append((len(sStatements), sLiteral, sColumn, sType))
                sStatements += ['insert into LITSET%s values (%d, %s)' % (sColumn, i, sLiteral),
                                'select cast(V as varchar(300)) from LITSET%s where ID = %d' % (sColumn, i)]
        sOut = driver(sStatements, True)
        for sAt, sLiteral, sColumn, sType in sAsked:
            sStatus, sKept = _gOracle.cast(self.layerType(sLiteral), sLiteral, sType)
            with self.subTest(sLiteral, column=sColumn):
                if sStatus == 'ERR':
                    self.assertEqual(sOut[sAt].get('error'), valueoracle.sqlstate(sKept), sStatements[sAt])
                    self.assertEqual(sOut[sAt + 1], {'rows': []})
                    continue
                self.assertNotIn('error', sOut[sAt], sStatements[sAt])
                self.assertEqual(sOut[sAt + 1], {'rows': [[_gOracle.cast(sType, sKept, ('VARCHAR', 300))[1]]]},
                                 sStatements[sAt])


class ReplaceTest(_Values):
    """REPLACE is a function call (CREATE OR REPLACE still makes a view): its first argument made text by the
    layer's rendering of its type, a CHAR's blanks kept."""
    # (column, its type, the layer's type, values by row)
    COLUMNS = [('C', 'char(6)', ('CHAR', 6), ['ab', 'a b', None]),
               ('V', 'varchar(20)', ('VARCHAR', 20), ['abcb', 'xyz', None]),
               ('N', 'number', ('NUMBER', 38), ['2.5', '-0.5', None])]
    # (the call, over which column or None, search, replacement)
    CALLS = [("replace(C, ' ', '_')", 'C', ' ', '_'), ("replace(C, 'b', 'xy')", 'C', 'b', 'xy'),
             ("replace(V, 'b', 'XY')", 'V', 'b', 'XY'), ("replace(V, 'bc', '')", 'V', 'bc', ''),
             ("replace(N, '5', '7')", 'N', '5', '7'), ("replace(N, '.', ',')", 'N', '.', ',')]

    def test_calls(self):
        sStatements = ['drop view REPLACED', 'drop table REPLACING', 'create table REPLACING (ID integer, %s)' % ', '.join(
            '%s %s' % (c, t) for c, t, _, _ in self.COLUMNS)]
        for i in range(3):
            sStatements.append(('insert into REPLACING values (?, ?, ?, ?)', [i] + [v[i] for _, _, _, v in self.COLUMNS]))
        sFirst = len(sStatements)
        sStatements += ['select ID, %s from REPLACING order by ID' % sCall for sCall, _, _, _ in self.CALLS]
        sStatements += ["select replace('abc', 'b', 'x'), replace(null, 'b', 'x') from dual",
                        "create or replace view REPLACED as select ID, replace(V, 'b', 'x') R from REPLACING",
                        "create or replace view REPLACED as select ID, replace(C, ' ', '.') R from REPLACING",
                        'select ID, R from REPLACED order by ID']
        sOut = driver(sStatements)
        for sStatement, sAnswer in zip(sStatements, sOut):
            if not str(sStatement).startswith('drop'):
                self.assertNotIn('error', sAnswer, sStatement)
        sLayer = {c: (l, v) for c, _, l, v in self.COLUMNS}

        def replaced(aColumn, aRow, aSearch, aBy):
            sType, sValues = sLayer[aColumn]
            if sValues[aRow] is None:
                return None
            sStatus, sText = _gOracle.cast(sType, sValues[aRow], ('VARCHAR', 100))
            self.assertEqual(sStatus, 'OK')
            return sText.replace(aSearch, aBy)
        for (sCall, sColumn, sSearch, sBy), sAnswer in zip(self.CALLS, sOut[sFirst:]):
            with self.subTest(sCall):
                self.assertEqual(sAnswer['rows'], [[i, replaced(sColumn, i, sSearch, sBy)] for i in range(3)])
        self.assertEqual(sOut[-4]['rows'], [['abc'.replace('b', 'x'), None]])
        self.assertEqual(sOut[-1]['rows'], [[i, replaced('C', i, ' ', '.')] for i in range(3)])


class UnknownFunctionTest(_Values):
    """A call of no function the store has, or of one with arguments of types it takes none of, is refused in the
    system's words: the function's name and its arguments' types as the dictionary names them, none of
    PostgreSQL's or the store's own."""
    COLUMNS = [('V', 'varchar(10)'), ('N', 'number'), ('D', 'date'), ('F', 'double'), ('I', 'integer'),
               ('T', 'timestamp')]
    # (function, its arguments, each a column or a character literal, which is named as a VARCHAR column is)
    CALLS = [('concatenate', ['V', 'V']), ('concatenate', ['N', 'D']), ('abs', ['D']), ('upper', ['D', 'N']),
             ('ln', ['T']), ('concatenate', []), ('mod', ['D', 'F']), ('add_months', ['I', 'F']),
             ('concatenate', ["'a'", "'b'"])]

    def test_refused_in_the_systems_words(self):
        sStatements = ['drop table CALLED', 'create table CALLED (%s)' % ', '.join('%s %s' % c for c in self.COLUMNS),
                       "select COLUMN_NAME, DATA_TYPE from INFORMATION_SCHEMA.COLUMNS where TABLE_NAME = 'CALLED'"]
        sStatements += ['select %s(%s) from CALLED' % (f, ', '.join(a)) for f, a in self.CALLS]
        sOut = driver(sStatements, True)
        sTypes = dict(sOut[2]['rows'])
        self.assertEqual(sorted(sTypes), sorted(c for c, _ in self.COLUMNS))
        for (sFunction, sArgs), sAnswer in zip(self.CALLS, sOut[3:]):
            with self.subTest(sFunction, arguments=sArgs):
                self.assertEqual(sAnswer.get('error'), '42000')
                sMessage = re.sub(r'^\[\w+\] (\[[^]]*\])*', '', sAnswer['message'])
                self.assertEqual(sMessage.split('\n')[0].strip(), 'function %s(%s) does not exist' % (
                    sFunction.upper(), ', '.join(sTypes['V' if a.startswith("'") else a] for a in sArgs)))


def load_tests(aLoader, aTests, aPattern):
    """VEL_PGVALUES_SHARE=k/n: the k-th of n shares of the test classes, taken in turn by name (CTest runs the
    shares side by side, each with its own store and peer)."""
    sShare = os.environ.get('VEL_PGVALUES_SHARE')
    if not sShare:
        return aTests
    k, n = (int(x) for x in sShare.split('/'))
    sClasses = sorted((c for c in globals().values() if isinstance(c, type) and issubclass(c, unittest.TestCase)
                       and c.__module__ == __name__ and aLoader.getTestCaseNames(c)), key=lambda c: c.__name__)
    return unittest.TestSuite(aLoader.loadTestsFromTestCase(c) for i, c in enumerate(sClasses) if i % n == k - 1)


if __name__ == '__main__':
    unittest.main()
