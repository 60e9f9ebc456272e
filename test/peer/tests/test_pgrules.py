"""The server's value rules inside PostgreSQL (peerlib/pgrules.py), held to Python's decimal and float.

A private cluster; the objects are installed by an unprivileged role owning the store's schema, and
every session names that schema first and pg_catalog after it, as the store's sessions do. Each rule is
checked in every place values meet: the select list, WHERE, JOIN ... ON, BETWEEN, IN, CASE, HAVING and
CHECK, with the operands either way round.
"""
import math
import os
import shutil
import struct
import sys
import tempfile
import unittest
from decimal import Decimal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))

import pgserver  # noqa: E402
import psycopg2  # noqa: E402

from peerlib import pgrules  # noqa: E402

_gServer = None
_gDir = None
_gDsn = None
SEARCH_PATH = 'public, pg_catalog'


def setUpModule():
    global _gServer, _gDir, _gDsn
    _gDir = tempfile.mkdtemp(prefix='velpeer-pgrules-')
    _gServer = pgserver.PrivatePostgres(_gDir, 'ruleadm', 'lark-07-quill', port='6171')
    try:
        _gServer.start()
    except pgserver.Absent as sErr:
        shutil.rmtree(_gDir, ignore_errors=True)
        raise unittest.SkipTest(str(sErr))
    _gDsn = _gServer.make_store('rulekeeper', 'rulestore')
    sConn = connect()
    with sConn.cursor() as sCursor:
        pgrules.install(sCursor)
    sConn.commit()
    sConn.close()


def tearDownModule():
    if _gServer is not None:
        _gServer.stop()
    shutil.rmtree(_gDir, ignore_errors=True)


def connect():
    return psycopg2.connect(_gDsn, options='-c search_path=%s' % SEARCH_PATH.replace(' ', ''))


# ------------------------------------------------------------------- oracle

def single(aValue):
    """A double rounded to single precision, as a REAL keeps it."""
    return struct.unpack('f', struct.pack('f', aValue))[0]


def sign(aValue):
    return (aValue > 0) - (aValue < 0)


def nativeExact(aNative, aExact, aDigits):
    """-1, 0 or 1 as the operator library orders a finite native value against an exact one: the native
    magnitude's decimal exponent from the C library's log10 (single precision for a REAL) screens it
    against the exact value's base-100 digit pair; else the magnitude, scaled in double precision to
    aDigits + 1 digits, truncated and rounded on the last, is compared exactly."""
    if aExact == 0:
        return sign(aNative)
    if aNative == 0:
        return -sign(aExact)
    if (aNative > 0) != (aExact > 0):
        return sign(aNative)
    sSign = sign(aExact)
    sMagnitude = abs(aNative)
    if not -130 <= aExact.adjusted() <= 125:
        return sSign * sign(sMagnitude - float(abs(aExact)))
    sPair = 2 * (aExact.adjusted() // 2)
    sLog = math.log10(sMagnitude)
    sPower = math.floor(single(sLog) if aDigits == 6 else sLog)
    if sPower < sPair:
        return -sSign
    if sPower > sPair + 1:
        return sSign
    sScaled = int(sMagnitude * float('1e%d' % (aDigits - sPower)))
    sReduced = Decimal((sScaled + 5) // 10).scaleb(sPower - aDigits + 1)
    return sSign * sign(sReduced - abs(aExact))


OPS = {'=': lambda c: c == 0, '<>': lambda c: c != 0, '<': lambda c: c < 0, '<=': lambda c: c <= 0,
       '>': lambda c: c > 0, '>=': lambda c: c >= 0}
MIRROR = {'=': '=', '<>': '<>', '<': '>', '<=': '>=', '>': '<', '>=': '<='}


class _Store(unittest.TestCase):
    def setUp(self):
        self.mConn = connect()
        self.addCleanup(self.mConn.close)
        self.mCursor = self.mConn.cursor()
        self.addCleanup(self.mConn.rollback)

    def rows(self, aSql, aArgs=None):
        self.mCursor.execute(aSql, aArgs)
        return self.mCursor.fetchall()


# ---------------------------------------------------- native meets exact

DOUBLES = [0.0, 0.3, 0.1 + 0.2, 0.1, 0.29999999999999993, 1e20, -0.01, 0.01, 1e-10, 0.0001, 2.5, -2.5,
           0.9999999999999999, 1.0000000000000002, 99.99999999999999, 100.0, 123456789012345.67,
           9007199254740992.0, 999999999999999999.0, 1e300, -1e300, 5e-324, 758554.125, -389113.71875,
           1.5e-130, 7e125, -0.30000000000000004, 1234567890123456789.0, 0.15, 2.675, 16777216.0]
REALS = sorted({single(x) for x in DOUBLES if abs(x) < 3e38} | {single(0.99999994), single(16777217.0)})
EXACTS = ['0', '0.3', '-0.3', '0.1', '0.1000000000000000055511151231257827', '0.1000000000000001', '1e20',
          '1', '2', '3', '-2', '-3', '100', '0.01', '-0.01', '1e-10', '0.0001', '2.5', '-2.5',
          '0.300000000000000', '9007199254740993', '9007199254740992', '999999999999999999',
          '-389114', '758554.1249999999999999241445875', '758554', '758554.125', '123456789012346',
          '123456789012345.7', '1e-131', '1e126', '16777216', '16777217', '32767', '-32768', '2147483647',
          '-2147483648', '9223372036854775807', '-9223372036854775808', '1234567890123456789', '0.15',
          '2.68', '0.30000000000000004']
INTEGER_RANGES = {'int2': 2 ** 15, 'int4': 2 ** 31, 'int8': 2 ** 63}


def exactsOf(aType):
    sValues = [Decimal(v) for v in EXACTS]
    if aType == 'numeric':
        return sValues
    sBound = INTEGER_RANGES[aType]
    return sorted({v for v in sValues if v == v.to_integral_value() and -sBound <= v < sBound})


NATIVES = {'float8': (DOUBLES, 15), 'float4': (REALS, 6)}


class NativeMeetsExactTest(_Store):
    """DOUBLE and REAL against NUMBER and the integer types: every pair, every operator, both orders,
    in every place values meet."""

    def load(self, aNative, aExact):
        sNatives, sDigits = NATIVES[aNative]
        sExacts = exactsOf(aExact)
        self.mCursor.execute('create temp table nat (id int, x %s)' % aNative)
        self.mCursor.execute('create temp table ex (id int, v %s)' % aExact)
        for i, x in enumerate(sNatives):
            self.mCursor.execute('insert into nat values (%%s, %%s::%s)' % aNative, (i, repr(x)))
        for i, v in enumerate(sExacts):
            self.mCursor.execute('insert into ex values (%%s, %%s::%s)' % aExact, (i, str(v)))
        sCmp = {(i, j): nativeExact(x, v, sDigits) for i, x in enumerate(sNatives) for j, v in enumerate(sExacts)}
        return sNatives, sExacts, sCmp

    def pairs(self, aSql):
        return sorted(tuple(r) for r in self.rows(aSql))

    def expected(self, aCmp, aOp):
        return sorted(k for k, c in aCmp.items() if OPS[aOp](c))

    def test_every_pair_and_operator(self):
        for sNative in NATIVES:
            for sExact in ('numeric', 'int2', 'int4', 'int8'):
                with self.subTest(native=sNative, exact=sExact):
                    self.mConn.rollback()
                    sNatives, sExacts, sCmp = self.load(sNative, sExact)
                    for sOp in OPS:
                        sWant = self.expected(sCmp, sOp)
                        sMirror = MIRROR[sOp]
                        # the select list, both orders
                        sGot = self.rows('select nat.id, ex.id, x %s v, v %s x from nat, ex' % (sOp, sMirror))
                        for i, j, sLeft, sRight in sGot:
                            self.assertEqual(((i, j) in sWant, (i, j) in sWant), (sLeft, sRight),
                                             (sOp, sNatives[i], str(sExacts[j])))
                        for sWhere in ('x %s v' % sOp, 'v %s x' % sMirror, '(x) %s v' % sOp,
                                       'coalesce(x, 0) %s v' % sOp,
                                       'case when x %s v then 1 else 0 end = 1' % sOp):
                            self.assertEqual(self.pairs('select nat.id, ex.id from nat, ex where ' + sWhere),
                                             sWant, (sOp, sWhere))
                        self.assertEqual(self.pairs('select nat.id, ex.id from nat join ex on x %s v' % sOp), sWant)
                        self.assertEqual(self.pairs('select nat.id, ex.id from ex join nat on v %s x' % sMirror),
                                         sWant)
                    sEqual = self.expected(sCmp, '=')
                    for sWhere in ('x between v and v', 'v between x and x', 'x in (v)', 'v in (x)',
                                   'x in (select v from ex e2 where e2.id = ex.id)',
                                   'v in (select x from nat n2 where n2.id = nat.id)',
                                   'x = any (select v from ex e2 where e2.id = ex.id)',
                                   'case x when v then true else false end',
                                   'case v when x then true else false end'):
                        self.assertEqual(self.pairs('select nat.id, ex.id from nat, ex where ' + sWhere),
                                         sEqual, sWhere)
                    # abs() keeps the rule
                    sAbs = sorted(k for k in sCmp if nativeExact(abs(sNatives[k[0]]), sExacts[k[1]],
                                                                 NATIVES[sNative][1]) == 0)
                    self.assertEqual(self.pairs('select nat.id, ex.id from nat, ex where abs(x) = v'), sAbs)
                    # HAVING over a group
                    self.assertEqual(
                        self.pairs('select n, e from (select nat.id n, ex.id e, x, v from nat, ex) s '
                                   'group by n, e, x, v having x = v'), sEqual)

    # the operator library's own figures: (native, exact, -1/0/1 as the native is below, equal or above)
    FIGURES = (
        ('0.1::float8', '0.1', 0), ('0.01::float8', '0.01', 0), ('0.0001::float8', '0.0001', 0),
        ('1e-10::float8', '1e-10', 0), ('(-0.01)::float8', '-0.01', 0),
        ('0.1::float8', '0.1000000000000000055511151231257827', -1),
        ('(-389113.71875)::float4', '-389114', 0), ('758554.125::float4', '758554.1249999999999999241445875', -1),
        ('0::float8', '0', 0), ('0::float4', '0::int2', 0), ('(-1e-300)::float8', '0', -1),
        ('1e-300::float8', '0::int8', 1),
        # what the demo's users met: a DOUBLE sum equals the NUMBER literal its 15 digits give
        ('(0.1::float8 + 0.2::float8)', '0.3', 0), ('(0.1::float8 + 0.2::float8)', '0.30000000000000004', -1),
        ('1e20::float8', '0.1000000000000001', 1), ('0.1::float8', '0.1000000000000001', -1),
    )

    def test_figures(self):
        for sNative, sExact, sCmp in self.FIGURES:
            for sOp, sTest in OPS.items():
                sSql = 'select %s %s %s, %s %s %s' % (sNative, sOp, sExact, sExact, MIRROR[sOp], sNative)
                with self.subTest(sSql):
                    self.assertEqual(self.rows(sSql)[0], (sTest(sCmp), sTest(sCmp)))

    def test_literals(self):
        """A literal in the statement is numeric, or int4 / int8 when it is a whole number: each meets the
        rule, in WHERE, BETWEEN, a one-item IN, = ANY of an array, CASE and CHECK."""
        self.mCursor.execute('create temp table gauge (id int, d float8)')
        for i, x in enumerate(DOUBLES):
            self.mCursor.execute('insert into gauge values (%s, %s::float8)', (i, repr(x)))
        for sLiteral in ('0.3', '0', '1', '2.5', '0.1000000000000001', '1e20', '100', '-0.01',
                         '9007199254740993', '1234567890123456789', '0.30000000000000004'):
            sValue = Decimal(sLiteral)
            sCmp = {i: nativeExact(x, sValue, 15) for i, x in enumerate(DOUBLES)}
            sEqual = sorted(i for i, c in sCmp.items() if c == 0)
            sBelow = sorted(i for i, c in sCmp.items() if c <= 0)
            for sWhere, sWant in (('d = %s', sEqual), ('%s = d', sEqual), ('d in (%s)', sEqual),
                                  ('d = any (array[%s, null])', sEqual), ('d between 0 and %s', sorted(
                                      i for i in sBelow if nativeExact(DOUBLES[i], Decimal(0), 15) >= 0)),
                                  ('d between -(%s) and %s', sorted(
                                      i for i in sBelow if nativeExact(DOUBLES[i], -sValue, 15) >= 0)),
                                  ('case when d <= %s then true end', sBelow), ('abs(d) = %s', sorted(
                                      i for i, x in enumerate(DOUBLES) if nativeExact(abs(x), sValue, 15) == 0))):
                sSql = 'select id from gauge where ' + sWhere.replace('%s', sLiteral)
                with self.subTest(sSql):
                    self.assertEqual([r[0] for r in self.rows(sSql + ' order by id')], sWant)
            # CHECK decides by the rule too
            self.mCursor.execute('savepoint a')
            self.mCursor.execute('create temp table capped (d float8 check (d <= %s))' % sLiteral)
            for i, x in enumerate(DOUBLES):
                self.mCursor.execute('savepoint b')
                try:
                    self.mCursor.execute('insert into capped values (%s::float8)', (repr(x),))
                    sKept = True
                except psycopg2.errors.CheckViolation:
                    self.mCursor.execute('rollback to savepoint b')
                    sKept = False
                self.assertEqual(sKept, sCmp[i] <= 0, (x, sLiteral))
            self.mCursor.execute('rollback to savepoint a')


class ResolutionTest(_Store):
    """The operators named here take nothing away: every pair of these types PostgreSQL compares on its
    own it still compares (no "operator is not unique"), and an index on a NUMBER or integer key still
    serves a literal of another exact type."""

    TYPES = ('int2', 'int4', 'int8', 'numeric', 'float4', 'float8', 'text', 'varchar', 'bpchar', 'unknown')

    def value(self, aType):
        return "'1'" if aType == 'unknown' else "'1'::%s" % aType

    def test_pairs_still_resolve(self):
        for sLeft in self.TYPES:
            for sRight in self.TYPES:
                for sOp in OPS:
                    sSql = 'select %s %s %s' % (self.value(sLeft), sOp, self.value(sRight))
                    with self.subTest(sSql):
                        self.mCursor.execute('savepoint s')
                        try:
                            self.mCursor.execute(sSql)
                        except psycopg2.errors.UndefinedFunction:
                            # PostgreSQL has no such comparison; nor does the server (numbers with text)
                            self.mCursor.execute('rollback to savepoint s')
                            self.assertTrue({sLeft, sRight} & {'text', 'varchar', 'bpchar'}, sSql)

    def test_indexes_serve(self):
        self.mCursor.execute('create temp table keyed (n numeric primary key, i int4 unique)')
        self.mCursor.execute('insert into keyed select g, g from generate_series(1, 2000) g')
        self.mCursor.execute('analyze keyed')
        for sWhere in ('n = 5', '5 = n', 'n = 5::int2', 'n = 5000000000', 'i = 5', 'n between 3 and 7',
                       'n = 5.0', 'i = 5::int8'):
            sPlan = '\n'.join(r[0] for r in self.rows('explain select * from keyed where ' + sWhere))
            self.assertIn('Index', sPlan, sWhere)


if __name__ == '__main__':
    unittest.main()
