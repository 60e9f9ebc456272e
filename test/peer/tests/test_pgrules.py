"""The server's value rules inside PostgreSQL (peerlib/pgrules.py), held to Python's decimal and float.

A private cluster; the objects are installed by the set-up role as the demo's are, the store's role
reading them, and every session names the store's schema first and pg_catalog after it, as the store's
sessions do. Each rule is
checked in every place values meet: the select list, WHERE, JOIN ... ON, BETWEEN, IN, CASE, HAVING and
CHECK, with the operands either way round.
"""
import datetime
import math
import os
import re
import shutil
import struct
import sys
import tempfile
import unittest
from decimal import ROUND_HALF_UP, Decimal, localcontext

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))

import pgserver  # noqa: E402
import valueoracle  # noqa: E402
from peerlib import pgrules, pgstore, pgtypes  # noqa: E402,F401  (pgstore: finds the client libraries)

# the store's client library, found as the store finds it
try:
    import psycopg2  # PostgreSQL's own client beside the store's, for the oracle's side
    import psycopg2.errors
    import psycopg2.extensions
except ImportError:
    psycopg2 = None

_gServer = None
_gDir = None
_gDsn = None
_gPlainDsn = None
SEARCH_PATH = 'vel_rules, pg_catalog'


def setUpModule():
    global _gServer, _gDir, _gDsn, _gPlainDsn
    if psycopg2 is None:
        raise unittest.SkipTest('the PostgreSQL client library (python3-psycopg2) is not installed')
    _gDir = tempfile.mkdtemp(prefix='velpeer-pgrules-')
    _gServer = pgserver.PrivatePostgres(_gDir, 'ruleadm', 'lark-07-quill', port='6171')
    try:
        _gServer.start()
    except pgserver.Absent as sErr:
        shutil.rmtree(_gDir, ignore_errors=True)
        raise unittest.SkipTest(str(sErr))
    _gDsn = _gServer.make_store('rulekeeper', 'rulestore')
    # a database without the rules, whose answers the pairs the rules leave alone keep
    _gPlainDsn = _gServer.make_store('plainkeeper', 'plainstore', install=False)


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


def nearestSingle(aInteger):
    """The REAL nearest an integer, ties to even, as C converts an integer to single precision."""
    sShift = abs(aInteger).bit_length() - 24
    if sShift <= 0:
        return float(aInteger)
    sKept, sRest = divmod(abs(aInteger), 1 << sShift)
    if 2 * sRest > 1 << sShift or 2 * sRest == 1 << sShift and sKept % 2:
        sKept += 1
    return float(sign(aInteger) * sKept << sShift)


def nativeMeets(aNative, aExactType, aExact, aDigits):
    """-1, 0 or 1 as a native value orders against an exact one of the type given: a NUMBER by the
    operator library's rule (nativeExact), an integer converted to the float's precision, compared IEEE."""
    if aExactType == 'numeric':
        return nativeExact(aNative, aExact, aDigits)
    sInteger = nearestSingle(int(aExact)) if aDigits == 6 else float(int(aExact))
    return sign(aNative - sInteger)


OPS = {'=': lambda c: c == 0, '<>': lambda c: c != 0, '<': lambda c: c < 0, '<=': lambda c: c <= 0,
       '>': lambda c: c > 0, '>=': lambda c: c >= 0}
MIRROR = {'=': '=', '<>': '<>', '<': '>', '<=': '>=', '>': '<', '>=': '<='}


def libraryOrder(aOracle, aNative, x, v):
    """-1, 0 or 1 as the library orders a native value against a NUMBER's text, as the store's comparison
    takes it: None for a NaN (equal to no NUMBER, ordered with none), 'ERR' for a text the library holds as no
    NUMBER; an infinity beyond every NUMBER."""
    if math.isnan(x):
        return None
    sRead = aOracle.value(('NUMBER', 38), v)
    if sRead[0] != 'OK':
        return 'ERR'
    if math.isinf(x):
        return 1 if x > 0 else -1
    sAnswer = aOracle.compare(('DOUBLE',) if aNative == 'float8' else ('REAL',), x, ('NUMBER', 38), v)
    return -1 if sAnswer['<'] else 0 if sAnswer['='] else 1


def truths(aOrder):
    """The six operators' truth for an order (None: a NaN, true only for <>)."""
    return tuple(sOp == '<>' if aOrder is None else OPS[sOp](aOrder) for sOp in OPS)


class _Store(unittest.TestCase):
    def setUp(self):
        self.mConn = connect()
        self.addCleanup(self.mConn.close)
        self.mCursor = self.mConn.cursor()
        self.addCleanup(self.mConn.rollback)

    def rows(self, aSql, aArgs=None):
        self.mCursor.execute(aSql, aArgs)
        return self.mCursor.fetchall()

    def oracle(self):
        sOracle = valueoracle.Oracle.fromEnvironment()
        if sOracle is None:
            self.skipTest('VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
        self.addCleanup(sOracle.close)
        return sOracle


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
        # those the library holds as a NUMBER (a numeric it cannot hold is refused: test_refused_numbers)
        return [v for v in sValues if v == 0 or -130 <= v.adjusted() <= 125]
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
        sCmp = {(i, j): nativeMeets(x, aExact, v, sDigits) for i, x in enumerate(sNatives)
                for j, v in enumerate(sExacts)}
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
                    sAbs = sorted(k for k in sCmp if nativeMeets(abs(sNatives[k[0]]), sExact, sExacts[k[1]],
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
        ('(-389113.71875)::float4', 'cast(-389114 as vel_integer_literal)', 0), ('758554.125::float4', '758554.1249999999999999241445875', -1),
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

    def test_sweep(self):
        """Random neighbours: doubles and reals of 13 to 17 digits against decimals at, just off and beyond
        their 15 (6) digits, in a fixed sequence."""
        import random
        sRandom = random.Random(20261217)
        for sNative, (_, sDigits) in NATIVES.items():
            sPairs = []
            for _ in range(4000):
                sText = '%s%d.%de%d' % (sRandom.choice('+-'), sRandom.randint(1, 9),
                                        sRandom.randint(0, 10 ** sRandom.randint(0, 16)), sRandom.randint(-30, 30))
                x = float(sText) if sNative == 'float8' else single(float(sText))
                v = Decimal(repr(x))
                sKept = sRandom.randint(sDigits - 2, sDigits + 2)
                v = v.quantize(Decimal(1).scaleb(v.adjusted() - sKept + 1), ROUND_HALF_UP)
                v += sRandom.choice((0, 0, 1, -1)) * Decimal(1).scaleb(v.adjusted() - sKept + 1)
                sPairs.append((x, v))
            sRows = self.rows(
                'select x %s v, x < v, x > v, v = x from unnest(%%s::text[], %%s::text[]) with ordinality '
                't(xt, vt, i), lateral (select xt::%s x, vt::numeric v) c order by i' % ('=', sNative),
                ([repr(x) for x, _ in sPairs], [str(v) for _, v in sPairs]))
            for (x, v), sRow in zip(sPairs, sRows):
                sCmp = nativeExact(x, v, sDigits)
                self.assertEqual(tuple(sRow), (sCmp == 0, sCmp < 0, sCmp > 0, sCmp == 0), (sNative, x, str(v)))

    @staticmethod
    def edgeNatives(aDigits):
        """Native values at the edges of the rule: about 15 (6) digit roundings, at and beside powers of ten
        (where the rounding carries, and where the scale is no longer a double), at the ends of NUMBER's
        exponents and of the doubles, and zero of either sign."""
        sOut = {0.0, -0.0, 0.15, 2.675, 0.1 + 0.2, 1.0000000000000002, 0.9999999999999999, 99.99999999999999,
                999999999999999.5, 999999999999999.4, 99999999999999.95, 9999999999999995.0, 9.999999999999995,
                9.999999999999996, 0.9999995, 999999.5, 9999995.0, 16777217.0, 5e-324, 2.2250738585072014e-308,
                1.7976931348623157e308, 1.5e-130, 7e125}
        for sPower in (-141, -140, -139, -131, -130, -22, -16, -15, -7, -6, -1, 0, 1, 2, 5, 6, 7, 14, 15, 16, 21,
                       22, 23, 37, 38, 124, 125, 126, 139, 140, 141, 210, 300):
            x = float('1e%d' % sPower)
            for _ in range(3):
                sOut |= {x, math.nextafter(x, math.inf), math.nextafter(x, -math.inf)}
                x = math.nextafter(x, math.inf)
            sOut |= {float('%de%d' % (sMantissa, sPower - sDigits)) for sDigits in (aDigits, aDigits + 1)
                     for sMantissa in (10 ** sDigits - 5, 10 ** sDigits - 6, 10 ** (sDigits - 1) + 5)}
        sOut |= {-x for x in sOut}
        if aDigits == 6:
            sOut = {single(x) for x in sOut if abs(x) < 3.4e38 and (x == 0 or abs(single(x)) > 0)}
        return sorted(sOut)

    @staticmethod
    def edgeExacts(x, aDigits):
        """NUMBER values about a native one: its decimal at, above and below its significant digits, a unit
        of the last either side, within NUMBER's exponents."""
        sOut = {Decimal(0)}
        if x == 0:
            return sOut
        v = Decimal(repr(x))
        for sKept in (aDigits - 1, aDigits, aDigits + 1):
            sUnit = Decimal(1).scaleb(v.adjusted() - sKept + 1)
            sRounded = v.quantize(sUnit, ROUND_HALF_UP)
            sOut |= {sRounded, sRounded + sUnit, sRounded - sUnit}
        sOut.add(v)
        return {w for w in sOut if w == 0 or -130 <= w.adjusted() <= 125}

    def test_edges(self):
        """The rule at its edges, every operator both ways round, against the operator library's own
        answer; NaN is no number's equal and ordered with none, an infinity lies beyond every NUMBER, a NULL
        on either side gives NULL."""
        for sNative, (_, sDigits) in NATIVES.items():
            sPairs = [(x, v) for x in self.edgeNatives(sDigits) for v in sorted(self.edgeExacts(x, sDigits))]
            sWant = [tuple(OPS[sOp](nativeExact(x, v, sDigits)) for sOp in OPS) for x, v in sPairs]
            for x, sCmp in ((float('nan'), None), (float('inf'), 1), (float('-inf'), -1)):
                for v in (Decimal(0), Decimal('0.3'), Decimal('-7e125'), Decimal('1e-130')):
                    sPairs.append((x, v))
                    sWant.append(tuple(sOp == '<>' for sOp in OPS) if sCmp is None else
                                 tuple(OPS[sOp](sCmp) for sOp in OPS))
            sPairs += [(None, Decimal('0.3')), (0.3, None), (None, None)]
            sWant += [(None,) * len(OPS)] * 3
            sOps = ', '.join('x %s v, v %s x' % (sOp, MIRROR[sOp]) for sOp in OPS)
            sRows = self.rows(
                'select %s from unnest(%%s::text[], %%s::text[]) with ordinality t(xt, vt, i), '
                'lateral (select xt::%s x, vt::numeric v) c order by i' % (sOps, sNative),
                ([None if x is None else repr(x) for x, _ in sPairs],
                 [None if v is None else str(v) for _, v in sPairs]))
            for (x, v), sRow, sExpected in zip(sPairs, sRows, sWant):
                with self.subTest(native=sNative, x=x, v=str(v)):
                    self.assertEqual(tuple(sRow), tuple(w for w in sExpected for _ in range(2)))

    def test_edges_by_the_library(self):
        """A native column against a NUMBER column at the rule's edges (about p digits, at and beside powers of
        ten, NUMBER's last decade and its least exponents, zero of either sign, NaN, the infinities), every
        operator both ways round, as the oracle program compares them."""
        sOracle = self.oracle()
        for sNative, (_, sDigits) in NATIVES.items():
            sNatives = self.edgeNatives(sDigits) + [float('nan'), float('inf'), float('-inf')]
            sPairs = [(x, v) for x in sNatives
                      for v in sorted(self.edgeExacts(x if math.isfinite(x) else 0.3, sDigits) | {Decimal("-7e125")})]
            sWant = [truths(libraryOrder(sOracle, sNative, x, str(v))) for x, v in sPairs]
            sOps = ', '.join('x %s v, v %s x' % (sOp, MIRROR[sOp]) for sOp in OPS)
            sRows = self.rows(
                'select %s from unnest(%%s::text[], %%s::text[]) with ordinality t(xt, vt, i), '
                'lateral (select xt::%s x, vt::numeric v) c order by i' % (sOps, sNative),
                ([repr(x) for x, _ in sPairs], [str(v) for _, v in sPairs]))
            for (x, v), sRow, sExpected in zip(sPairs, sRows, sWant):
                with self.subTest(native=sNative, x=x, v=str(v)):
                    self.assertEqual(tuple(sRow), tuple(w for w in sExpected for _ in range(2)))

    def test_key_is_the_one_equal_number(self):
        """The key an equality hashes on is the one NUMBER the library finds equal to the native number, NaN
        (no NUMBER) where it finds none: every decimal of p - 1 to p + 1 digits about the native number, a unit either side
        and the nines below a power of ten, asked of the oracle program."""
        sOracle = self.oracle()
        for sNative, (_, sDigits) in NATIVES.items():
            sNatives = self.edgeNatives(sDigits)
            sKeys = self.rows('select vel_rules.vpg_native_key(xt::%s) from unnest(%%s::text[]) with ordinality '
                              't(xt, i) order by i' % sNative, ([repr(x) for x in sNatives],))
            for x, (sKey,) in zip(sNatives, sKeys):
                sCandidates = set(self.edgeExacts(x, sDigits))
                if x != 0:
                    v = Decimal(repr(x))
                    sCandidates |= {Decimal(10 ** q - 1).scaleb(v.adjusted() + 1 - q).copy_sign(v)
                                    for q in (sDigits - 1, sDigits)}
                sEqual = {v for v in sCandidates
                          if libraryOrder(sOracle, sNative, x, str(v)) == 0}
                with self.subTest(native=sNative, x=x):
                    self.assertLessEqual(len(sEqual), 1)
                    if sEqual:
                        self.assertEqual(sKey, next(iter(sEqual)))
                    else:
                        self.assertTrue(sKey.is_nan(), sKey)
                    if not sKey.is_nan():
                        self.assertEqual(libraryOrder(sOracle, sNative, x, str(sKey)), 0)
            # NaN and the infinities equal no NUMBER
            self.assertEqual(self.rows("select vel_rules.vpg_native_key(x::%s)::text from unnest(array['NaN', "
                                       "'Infinity', '-Infinity']) x" % sNative), [('NaN',)] * 3)

    def test_integers_by_the_library(self):
        """A native number against an integer column, as the library converts the integer to the float's
        precision: about 2^24 and 2^53, the integers' ends, NaN (equal to none, ordered with none) and the
        infinities, every operator both ways round."""
        sOracle = self.oracle()
        sLibrary = {'int2': 'SMALLINT', 'int4': 'INTEGER', 'int8': 'BIGINT'}
        sIntegers = [0, 1, -1, 5, 2 ** 24, 2 ** 24 + 1, 2 ** 53, 2 ** 53 + 1, 2 ** 53 + 3, -(2 ** 53) - 1,
                     2 ** 62 + 1, 2 ** 63 - 1, -(2 ** 63), 32767, -32768, 2 ** 31 - 1, -(2 ** 31)]
        sFloats = [0.0, -0.0, 1.0, 5.0, 16777216.0, 16777218.0, 9007199254740992.0, 9007199254740994.0,
                   -9007199254740992.0, 4.611686018427388e18, 9.223372036854776e18, -9.223372036854776e18,
                   32767.0, 2147483648.0, float('nan'), float('inf'), float('-inf'), 5e-324]
        for sNative, sType in (('float8', 'DOUBLE'), ('float4', 'REAL')):
            for sInteger, sBound in INTEGER_RANGES.items():
                sPairs = [(x if sNative == 'float8' or not math.isfinite(x) else single(x), n) for x in sFloats
                          for n in sIntegers if -sBound <= n < sBound]
                sOps = ', '.join('x %s n, n %s x' % (sOp, MIRROR[sOp]) for sOp in OPS)
                sRows = self.rows(
                    'select %s from unnest(%%s::text[], %%s::text[]) with ordinality t(xt, nt, i), '
                    'lateral (select xt::%s x, nt::%s n) c order by i' % (sOps, sNative, sInteger),
                    ([repr(x) for x, _ in sPairs], [str(n) for _, n in sPairs]))
                for (x, n), sRow in zip(sPairs, sRows):
                    sAnswer = sOracle.compare((sType,), x, (sLibrary[sInteger],), str(n))
                    with self.subTest(native=sNative, integer=sInteger, x=x, n=n):
                        self.assertEqual(tuple(sRow), tuple(sAnswer[sOp] for sOp in OPS for _ in range(2)))

    def test_refused_numbers(self):
        """A numeric the library holds as no NUMBER (beyond its range) is refused by an ordering as the
        library refuses it; one that is no number at all (NaN) meets nothing, an infinity or NaN included."""
        for sNative in NATIVES:
            for v in ('1e400', '-1e400', '1e126'):
                for sOp in ('<', '<=', '>', '>=', '<>'):
                    sSql = 'select 0.3::%s %s %s::numeric' % (sNative, sOp, v)
                    with self.subTest(sSql):
                        self.assertEqual(failure(self.mCursor, sSql), ('22003', '12060'))
            for x in ('0.3', 'NaN', 'Infinity', '-Infinity'):
                with self.subTest(native=sNative, x=x):
                    self.assertEqual(self.rows("select %s from (select '%s'::%s x, 'NaN'::numeric v) c" % (
                        ', '.join('x %s v, v %s x' % (o, MIRROR[o]) for o in OPS), x, sNative))[0],
                        tuple(sOp == '<>' for sOp in OPS for _ in range(2)))

    # the bounds as the store wrote them in SQL before the module made them: the index's road, held to it
    OLD_BOUND = ("case when v > 1e308 then 'Infinity'::float8 when v < -1e308 then '-Infinity'::float8 "
                 "when abs(v) < 1e-300 then %(tiny)s else v::float8 * case when v < 0::numeric then %(neg)s "
                 "else %(pos)s end end")

    def test_bounds_as_the_sql_gave_them(self):
        sValues = ['0', '-0', '1', '-1', '0.1', '-0.3', '123.456', '9.99999999999999e125', '-1e-130', '1e-300',
                   '-1e-300', '9.9e-301', '-9.9e-301', '5e-324', '1e308', '-1e308', '1.0000000000000001e308',
                   '-1.0000000000000001e308', '2e308', '1e400', '-1e400', 'NaN', 'Infinity', '-Infinity',
                   '0.30000000000000004', '12345678901234567890.123', '-98765.4321e-200']
        for sDigits in (6, 15):
            sBelow, sAbove = ("'%r'::float8" % f for f in (1 - 6 * 0.1 ** sDigits, 1 + 6 * 0.1 ** sDigits))
            for sLow in (True, False):
                sOld = self.OLD_BOUND % {
                    'neg': sAbove if sLow else sBelow, 'pos': sBelow if sLow else sAbove,
                    'tiny': ("case when v < 0::numeric then '-1e-300'::float8 else 0::float8 end" if sLow else
                             "case when v > 0::numeric then 1e-300::float8 else 0::float8 end")}
                sRows = self.rows('select v::text, %s, vel_rules.vpg_native_bound(v, %d, %s) from unnest(%%s::numeric[]) '
                                  'v' % (sOld, sDigits, sLow), (sValues,))
                for sValue, sWant, sGot in sRows:
                    with self.subTest(v=sValue, digits=sDigits, low=sLow):
                        self.assertEqual(repr(sGot), repr(sWant))

    def test_literals(self):
        """A literal in the statement is numeric, or the store's integer literal when it is a whole number:
        each meets the rule, in WHERE, BETWEEN, a one-item IN, = ANY of an array, CASE and CHECK."""
        self.mCursor.execute('create temp table gauge (id int, d float8)')
        for i, x in enumerate(DOUBLES):
            self.mCursor.execute('insert into gauge values (%s, %s::float8)', (i, repr(x)))
        for sLiteral in ('0.3', '0', '1', '2.5', '0.1000000000000001', '1e20', '100', '-0.01',
                         '9007199254740993', '1234567890123456789', '0.30000000000000004'):
            sValue = Decimal(sLiteral)
            sCmp = {i: nativeExact(x, sValue, 15) for i, x in enumerate(DOUBLES)}
            if sLiteral.isdigit():
                # as the writer gives PostgreSQL a compared integer literal
                sLiteral = 'cast(%s as %s)' % (sLiteral, pgtypes.INTEGER_LITERAL_DOMAIN)
            sEqual = sorted(i for i, c in sCmp.items() if c == 0)
            sBelow = sorted(i for i, c in sCmp.items() if c <= 0)
            for sWhere, sWant in (('d = %s', sEqual), ('%s = d', sEqual), ('d in (%s)', sEqual),
                                  ('d = any (array[%s, null])', sEqual),
                                  ('d in (values (%s), (null))', sEqual),
                                  ('d = any (array[%s, 7.5, 0])', sorted(
                                      set(sEqual) | {i for i, x in enumerate(DOUBLES) if x in (7.5, 0)})),
                                  ('(d <> all (array[%s])) is false', sEqual), ('d between 0 and %s', sorted(
                                      i for i in sBelow if nativeExact(DOUBLES[i], Decimal(0), 15) >= 0)),
                                  ('d between -(%s) and %s', sorted(
                                      i for i in sBelow if nativeExact(DOUBLES[i], -sValue, 15) >= 0)),
                                  ('case when d <= %s then true end', sBelow), ('abs(d) = %s', sorted(
                                      i for i, x in enumerate(DOUBLES) if nativeExact(abs(x), sValue, 15) == 0))):
                if 'integer_literal' in sLiteral and ('array' in sWhere or 'values' in sWhere):
                    continue            # PostgreSQL's arrays and row lists take the bigint under the literal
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


@unittest.skipUnless(os.environ.get('VEL_PEER_NUMERIC_ORACLE'),
                     'VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
class DifferentialReductionTest(unittest.TestCase):
    """The differential test gives PostgreSQL a DOUBLE or REAL met with a NUMBER as its reduction (pgdiff's
    REDUCED, in a database without the rules): the reduced value meets each NUMBER as the operator library
    says the native value does, at the rule's edges and over random neighbours."""

    def test_reduced_as_the_library_reduces(self):
        import random
        import pgdiff
        sOracle = valueoracle.Oracle.fromEnvironment()
        self.addCleanup(sOracle.close)
        sConn = psycopg2.connect(_gPlainDsn)
        self.addCleanup(sConn.close)
        sCursor = sConn.cursor()
        sCursor.execute(pgdiff.REDUCED.replace('public.', 'pg_temp.'))
        sRandom = random.Random(20261218)
        for sNative, (_, sDigits) in NATIVES.items():
            sPairs = [(x, v) for x in NativeMeetsExactTest.edgeNatives(sDigits) if math.isfinite(x)
                      for v in sorted(NativeMeetsExactTest.edgeExacts(x, sDigits)) if abs(v) < Decimal('1e125')]
            for _ in range(3000):
                x = float('%d.%de%d' % (sRandom.randint(1, 9), sRandom.randint(0, 10 ** sRandom.randint(0, 16)),
                                        sRandom.randint(-30, 30))) * sRandom.choice((1, -1))
                x = x if sDigits == 15 else single(x)
                sPairs += [(x, v) for v in NativeMeetsExactTest.edgeExacts(x, sDigits)]
            sCursor.execute('select sign(pg_temp.vel_reduced(xt::float8, %s) - vt::numeric) from '
                            'unnest(%%s::text[], %%s::text[]) with ordinality t(xt, vt, i) order by i' % sDigits,
                            ([repr(x) for x, _ in sPairs], [str(v) for _, v in sPairs]))
            sType = ('DOUBLE',) if sDigits == 15 else ('REAL',)
            for (x, v), (sSign,) in zip(sPairs, sCursor.fetchall()):
                sWant = sOracle.compare(sType, x, ('NUMBER', 38), str(v))
                if not isinstance(sWant, dict):
                    continue          # a NUMBER the library does not hold
                with self.subTest(native=sType[0], x=x, v=str(v)):
                    self.assertEqual((sSign == 0, sSign < 0, sSign > 0), (sWant['='], sWant['<'], sWant['>']))


def failure(aCursor, aSql):
    """(SQLSTATE, DETAIL) of the error a statement raises, or None; the transaction goes on."""
    aCursor.execute('savepoint f')
    try:
        aCursor.execute(aSql)
        aCursor.fetchall()
    except psycopg2.Error as sErr:
        aCursor.execute('rollback to savepoint f')
        return sErr.pgcode, sErr.diag.message_detail
    aCursor.execute('release savepoint f')
    return None


# ------------------------------------------------------ CHAR meets VARCHAR

CHARS = ['ab', 'a', '', 'ab\t', 'abc', 'é', 'ab c']
VARCHARS = ['ab', 'ab ', 'ab   ', 'ab\t', 'a', '', 'abc', 'abcd', 'é', 'é    ', 'ab c ', 'b']
CHAR_LENGTH = 5


class CharMeetsVarcharTest(_Store):
    """CHAR(5) against VARCHAR and LONG VARCHAR: the CHAR value as the column keeps it (blank-padded to
    its length) compared byte by byte with the other, no padding, the shorter the smaller on an equal
    prefix; either way round, in every place values meet."""

    def test_every_operator_both_ways(self):
        for sCharType in ('char(5)', 'pg_temp.char_octets_5'):
            for sOther in ('varchar(8)', 'text'):
                with self.subTest(char=sCharType, other=sOther):
                    self.mConn.rollback()
                    self.check(sCharType, sOther)

    def check(self, aCharType, aOther):
        if aCharType.startswith('pg_temp.'):
            # as the store keeps a CHAR counted in octets
            self.mCursor.execute('create domain %s as char(5) check (octet_length(value) <= 5)' % aCharType)
        self.mCursor.execute('create temp table ch (id int, c %s)' % aCharType)
        self.mCursor.execute('create temp table vc (id int, v %s)' % aOther)
        # a domain over char(5) pads to 5 characters, which a character of two octets overfills
        sChars = [c for c in CHARS if len(c.ljust(CHAR_LENGTH).encode('utf-8')) <= CHAR_LENGTH
                  or not aCharType.startswith('pg_temp.')]
        for i, c in enumerate(sChars):
            self.mCursor.execute('insert into ch values (%s, %s)', (i, c))
        for i, v in enumerate(VARCHARS):
            self.mCursor.execute('insert into vc values (%s, %s)', (i, v))
        # the CHAR value is kept padded; the octet domain pads to characters too, as char(5) does
        sKept = [c.ljust(CHAR_LENGTH).encode('utf-8') for c in sChars]
        sOthers = [v.encode('utf-8') for v in VARCHARS]
        sCmp = {(i, j): sign((sKept[i] > sOthers[j]) - (sKept[i] < sOthers[j]))
                for i in range(len(sChars)) for j in range(len(VARCHARS))}
        for sOp, sTest in OPS.items():
            sWant = sorted(k for k, c in sCmp.items() if sTest(c))
            for sSql in ('select ch.id, vc.id from ch, vc where c %s v' % sOp,
                         'select ch.id, vc.id from ch, vc where v %s c' % MIRROR[sOp],
                         'select ch.id, vc.id from ch join vc on c %s v' % sOp,
                         'select ch.id, vc.id from vc join ch on v %s c' % MIRROR[sOp],
                         'select ch.id, vc.id from ch, vc where case when v %s c then true end' % MIRROR[sOp]):
                with self.subTest(sSql):
                    self.assertEqual(sorted(self.rows(sSql)), sWant)
        sEqual = sorted(k for k, c in sCmp.items() if c == 0)
        for sWhere in ('c in (select v from vc v2 where v2.id = vc.id)', 'v in (select c from ch c2 where c2.id = ch.id)',
                       'c between v and v', 'case c when v then true end', 'case v when c then true end'):
            with self.subTest(sWhere):
                self.assertEqual(sorted(self.rows('select ch.id, vc.id from ch, vc where ' + sWhere)), sEqual)

    def test_the_issue_table(self):
        """One answer either way round: a CHAR(5) 'ab' is 'ab' and three blanks."""
        self.mCursor.execute('create temp table cv (c char(5), v varchar(5))')
        self.mCursor.execute("insert into cv values ('ab', 'ab'), ('ab', 'ab   '), ('ab', 'ab '), ('x', 'x')")
        self.assertEqual(self.rows('select count(*) from cv where c = v'), [(1,)])
        self.assertEqual(self.rows('select count(*) from cv where v = c'), [(1,)])
        self.assertEqual(self.rows('select count(*) from cv where c <> v'), [(3,)])
        self.assertEqual(self.rows('select count(*) from cv where v <> c'), [(3,)])
        # a character literal is a VARCHAR (the store writes it as text): unpadded against the CHAR
        self.assertEqual(self.rows("select count(*) from cv where c = cast('ab' as text)"), [(0,)])
        self.assertEqual(self.rows("select count(*) from cv where cast('ab   ' as text) = c"), [(3,)])
        # a list of them as an array keeps the rule (an IN list would be merged into one CHAR array)
        self.assertEqual(self.rows("select count(*) from cv where c = any (array[cast('ab' as text), "
                                   "cast('x' as text)])"), [(0,)])
        self.assertEqual(self.rows("select count(*) from cv where c = any (array[cast('ab   ' as text), "
                                   "cast('x' as text)])"), [(3,)])
        self.assertEqual(self.rows("select count(*) from cv where v = cast('ab' as text)"), [(1,)])
        # PostgreSQL's untyped literal takes the CHAR's own type, blank-padded
        self.assertEqual(self.rows("select count(*) from cv where c = 'ab'"), [(3,)])


class PlannedTest(_Store):
    """The rules as PostgreSQL can plan with them: an equality of a DOUBLE or REAL with a NUMBER joins by
    hashing or merging, and finds a row through an index on either side."""

    def plan(self, aSql):
        return '\n'.join(r[0] for r in self.rows('explain ' + aSql))

    def test_joins_and_lookups(self):
        self.mCursor.execute('create temp table nat (x float8, y float4)')
        self.mCursor.execute('create temp table ex (v numeric(20, 6))')
        self.mCursor.execute('insert into nat select i / 7.0, i / 7.0 from generate_series(1, 3000) i')
        self.mCursor.execute('insert into ex select round(i / 7.0, 6) from generate_series(1, 3000) i')
        self.mCursor.execute('analyze nat')
        self.mCursor.execute('analyze ex')
        self.mCursor.execute('set local enable_nestloop = off')
        for sJoin in ('nat.x = ex.v', 'ex.v = nat.x', 'nat.y = ex.v', 'ex.v = nat.y'):
            with self.subTest(sJoin):
                self.assertRegex(self.plan('select count(*) from nat join ex on ' + sJoin), '(Hash|Merge) Join')
        self.mCursor.execute('reset enable_nestloop')
        self.mCursor.execute('create index on nat (x)')
        self.mCursor.execute('create index on nat (y)')
        self.mCursor.execute('create index on ex (v)')
        self.mCursor.execute('set local enable_seqscan = off')
        sText = "cast('%s' as vel_number_text)"
        for sWhere in ('x = 0.3', '0.3 = x', 'y = 0.3', 'v = 0.3::float8', '0.3::float4 = v', 'x = ' + sText % '0.3',
                       sText % '0.3' + ' = y', 'x = ' + sText % '-1e-5'):
            with self.subTest(sWhere):
                sPlan = self.plan('select * from %s where %s' % (
                    'ex' if re.search(r'\bv\b', sWhere.replace("'", ' ')) else 'nat', sWhere))
                self.assertRegex(sPlan, r'Index (Only )?Scan|Bitmap Index')
                self.assertNotIn('Seq Scan', sPlan)
        # an ordering finds its range through the index on the native number, either operand order
        for sWhere in ('x > 400.3', '400.3 < x', 'x >= 400.3', 'x < 0.3', '0.3 >= x', 'y > 400.3', 'y <= 0.3',
                       'x between 100.1 and 100.2', 'y between 100.1 and 100.2',
                       'x > cast(400 as vel_integer_literal)', 'x < -(cast(4 as vel_integer_literal))',
                       'x > ' + sText % '400.3', sText % '0.3' + ' >= x', 'y < ' + sText % '-4E1',
                       'x between %s and %s' % (sText % '100.1', sText % '100.2')):
            with self.subTest(sWhere):
                sPlan = self.plan('select * from nat where ' + sWhere)
                self.assertRegex(sPlan, r'Index Cond: .*\b[xy] [<>]=')
                self.assertNotIn('Seq Scan', sPlan)


    def test_joins_as_the_library(self):
        """A join of a DOUBLE or REAL column with a NUMBER column at the rule's edges gives the pairs the oracle
        program finds equal, whether PostgreSQL hashes, merges, or loops over an index on either side."""
        sOracle = valueoracle.Oracle.fromEnvironment()
        if sOracle is None:
            self.skipTest('VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
        self.addCleanup(sOracle.close)
        for sNative, (_, sDigits) in NATIVES.items():
            self.mConn.rollback()
            sNatives = [x for x in NativeMeetsExactTest.edgeNatives(sDigits) if abs(x) < 1e127]
            sNatives += [float('nan'), float('inf'), float('-inf')]
            sNatives += [i / 7 if sNative == 'float8' else single(i / 7) for i in range(1, 200)]
            sExacts = sorted({v for x in sNatives if math.isfinite(x)
                              for v in NativeMeetsExactTest.edgeExacts(x, sDigits)})
            self.mCursor.execute('create temp table nat (id int, x %s)' % sNative)
            self.mCursor.execute('create temp table ex (id int, v numeric)')
            self.mCursor.execute('insert into nat select i, x::%s from unnest(%%s::text[]) with ordinality t(x, i)'
                                 % sNative, ([repr(x) for x in sNatives],))
            self.mCursor.execute('insert into ex select i, v::numeric from unnest(%s::text[]) with ordinality t(v, i)',
                                 ([str(v) for v in sExacts],))
            self.mCursor.execute('insert into nat values (0, null)')
            self.mCursor.execute('insert into ex values (0, null)')
            # the pairs the library finds equal (none but those close by)
            sWant = sorted((i + 1, j + 1) for i, x in enumerate(sNatives) if math.isfinite(x)
                           for j, v in enumerate(sExacts)
                           if abs(Decimal(repr(x)) - v) <= abs(v) * Decimal('1e-4') and
                           libraryOrder(sOracle, sNative, x, str(v)) == 0)
            self.assertTrue(sWant)
            self.mCursor.execute('create index on nat (x)')
            self.mCursor.execute('create index on ex (v)')
            self.mCursor.execute('analyze nat')
            self.mCursor.execute('analyze ex')
            for sPlan, sOff in (('Hash Join', ('mergejoin', 'nestloop')), ('Merge Join', ('hashjoin', 'nestloop')),
                                (r'Nested Loop(.|\n)*Index', ('hashjoin', 'mergejoin', 'seqscan'))):
                for sJoin in ('nat.x = ex.v', 'ex.v = nat.x'):
                    sSql = 'select nat.id, ex.id from nat join ex on ' + sJoin
                    with self.subTest(native=sNative, plan=sPlan, join=sJoin):
                        self.mCursor.execute('savepoint p')
                        for sSetting in sOff:
                            self.mCursor.execute('set local enable_%s = off' % sSetting)
                        self.assertRegex(self.plan(sSql), sPlan)
                        self.assertEqual(sorted(self.rows(sSql)), sWant)
                        self.mCursor.execute('rollback to savepoint p')
            # a NUMBER looked up by a DOUBLE's value, the DOUBLE by a NUMBER's: through the index on the other side
            self.mCursor.execute('set local enable_hashjoin = off')
            self.mCursor.execute('set local enable_mergejoin = off')
            for sOuter, sInner in (('nat', 'ex'), ('ex', 'nat')):
                sSql = 'select nat.id, ex.id from nat, ex where %s.id = 5 and nat.x = ex.v' % sOuter
                with self.subTest(native=sNative, lookup=sInner):
                    self.assertRegex(self.plan(sSql),
                                     r'(Index (Only )?Scan using|Bitmap Index Scan on) %s_\w+_idx' % sInner)
                    self.assertEqual(sorted(self.rows(sSql)),
                                     [(i, j) for i, j in sWant if (i if sOuter == 'nat' else j) == 5])

    def test_planned_without_a_call(self):
        """A lookup by an equality with a constant runs none of the store's functions, as PostgreSQL plans the
        statement or reads the rows it finds: the rule is PostgreSQL's own arithmetic, inlined and folded (a
        function run on constants while planning is a statement of its own, planned and run for every
        statement); only a native number at a power of ten is left to one."""
        _gServer.psql("alter database rulestore set track_functions = 'all'")
        self.addCleanup(_gServer.psql, 'alter database rulestore reset track_functions')
        sConn = connect()
        self.addCleanup(sConn.close)
        sCursor = sConn.cursor()
        sCursor.execute('create temp table nat (x float8, y float4)')
        sCursor.execute('create temp table ex (v numeric(20, 6))')
        # PostgreSQL's own division: the store's NUMBER division is a function of its own
        sCursor.execute('insert into nat select i::float8 operator(pg_catalog./) 7, i::float8 operator(pg_catalog./) 7 '
                        'from generate_series(1, 300) i')
        sCursor.execute('insert into ex select round(i::numeric operator(pg_catalog./) 7, 6) '
                        'from generate_series(1, 300) i')
        for sIndex in ('nat (x)', 'nat (y)', 'ex (v)'):
            sCursor.execute('create index on ' + sIndex)
        sCursor.execute('analyze nat')
        sCursor.execute('analyze ex')
        for sWhere in ('x = 0.3', '0.3 = x', 'y = 0.3', 'x = cast(3 as vel_integer_literal)',
                       'x = 42.857142857142854'):
            sCursor.execute('select * from nat where ' + sWhere)
        for sWhere in ('v = 0.3::float8', '0.3::float4 = v', 'v = 42.857142857142854::float8'):
            sCursor.execute('select * from ex where ' + sWhere)
        # (the module's own functions are C, called as any of PostgreSQL's own: the key of a constant)
        sCursor.execute("select funcname, calls from pg_stat_xact_user_functions where funcname not like 'vpg\\_%' "
                        "order by 1")
        self.assertEqual(sCursor.fetchall(), [])


# values of two BINARY columns of different lengths: a byte or two, some ending in zero bytes
BINARY_VALUES = ['%02x' % i for i in range(0, 256, 7)] + ['%04x' % (i * 256) for i in range(1, 40, 3)] + \
    ['%04x' % (i * 257) for i in range(1, 30, 4)]


@unittest.skipUnless(os.environ.get('VEL_PEER_NUMERIC_ORACLE'),
                     'VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
class BinaryPairPlannedTest(_Store):
    """A BINARY against a BINARY of another length, zero-padded as the data-type layer compares them, as
    PostgreSQL can plan it: a join hashes or merges, and a lookup by either side finds its row through an index."""

    def test_joins_and_lookups(self):
        sOracle = valueoracle.Oracle.fromEnvironment()
        self.addCleanup(sOracle.close)
        sKept = {}
        for n in (3, 5):
            # the module's type of a length, as the store declares a column
            self.mCursor.execute('create temp table b%d (id int, b vel_rules."BINARY"(%d))' % (n, n))
            sKept[n] = [sOracle.value(('BINARY', n), v)[1] for v in BINARY_VALUES]
            self.mCursor.executemany('insert into b%d values (%%s, decode(%%s, \'hex\'))' % n,
                                     list(enumerate(sKept[n])))
            self.mCursor.execute('analyze b%d' % n)
        sEqual = sorted((i, j) for i, a in enumerate(sKept[3]) for j, b in enumerate(sKept[5])
                        if sOracle.compare(('BINARY', 3), a, ('BINARY', 5), b)['='])
        self.mCursor.execute('set local enable_nestloop = off')
        for sJoin in ('b3.b = b5.b', 'b5.b = b3.b'):
            sSql = 'select b3.id, b5.id from b3 join b5 on ' + sJoin
            with self.subTest(sJoin):
                self.assertEqual(sorted(self.rows(sSql)), sEqual)
                self.assertRegex('\n'.join(r[0] for r in self.rows('explain ' + sSql)), '(Hash|Merge) Join')
        self.mCursor.execute('reset enable_nestloop')
        self.mCursor.execute('create index on b3 (b)')
        self.mCursor.execute('create index on b5 (b)')
        self.mCursor.execute('set local enable_seqscan = off')
        self.mCursor.execute('set local enable_hashjoin = off')
        self.mCursor.execute('set local enable_mergejoin = off')
        for sInner, sOuter, sWhere in (('b5', 'b3', 'b3.b = b5.b'), ('b3', 'b5', 'b5.b = b3.b')):
            sSql = 'select b3.id, b5.id from b3, b5 where %s.id = 7 and %s' % (sOuter, sWhere)
            with self.subTest(sSql):
                self.assertEqual(sorted(self.rows(sSql)),
                                 [(i, j) for i, j in sEqual if (i if sOuter == 'b3' else j) == 7])
                self.assertRegex('\n'.join(r[0] for r in self.rows('explain ' + sSql)), r'Index (Only )?Scan using '
                                 r'%s_b_idx on %s[^\n]*\n\s+Index Cond: \(b = ' % (sInner, sInner))


class OrderedBandTest(_Store):
    """A comparison of a DOUBLE or REAL with a NUMBER as PostgreSQL plans it gives the library's own answer
    (the oracle program's): at the NUMBER's bounds, a unit either side of them, at the NUMBER itself, NaN,
    the infinities and NULL, both operand orders, every operator; the NUMBER as a numeric, as a number's text
    and as an integer literal."""
    NUMBERS = ['0.3', '-0.3', '100', '1e-10', '-7e125', '123456789012345', '0.1000000000000001', '758554',
               '16777217', '0', '1e400', '-1e-400', '2.5e-310', 'NaN', '-100', '1e-130', '-1.5e-130',
               '0.999999999999999', '9.999995', '-12345678901234567', '9007199254740993', '4.9e-324',
               '9.99999999999999e125', '-9.999999999999999e125']
    # numerics the library holds as no NUMBER (beyond its range, refused; NaN: test_refused_numbers)
    NO_NUMBER = ('1e400', 'NaN')
    # numerics that are no NUMBER as they stand (below its range), which the library reads as zero; an equality
    # takes them as they are (no NUMBER column or NUMBER arithmetic holds one)
    BELOW = ('-1e-400', '2.5e-310', '4.9e-324')

    @staticmethod
    def neighbours(aValue, aDigits):
        """Doubles at and around the value, its bounds (6 units of its p-th digit) and 5 units either side."""
        sOut = {0.0, -0.0, float('nan'), float('inf'), float('-inf'), 5e-324, -5e-324, 1e-300}
        try:
            sBase = float(aValue)
        except OverflowError:
            return sOut
        for sScale in (1.0, 1 - 6 * 10.0 ** -aDigits, 1 + 6 * 10.0 ** -aDigits, 1 - 5 * 10.0 ** -aDigits,
                       1 + 5 * 10.0 ** -aDigits):
            x = sBase * sScale
            for _ in range(3):
                sOut |= {x, math.nextafter(x, math.inf), math.nextafter(x, -math.inf)}
                x = math.nextafter(x, math.inf)
        return sOut

    def test_planned_as_the_rule(self):
        sOracle = self.oracle()
        for sNative, (_, sDigits) in NATIVES.items():
            sCases = [(x, v) for v in self.NUMBERS for x in self.natives(sNative, v, sDigits)]
            # the NUMBER as numeric and as a number's text (a literal or bound text compared), each read as the
            # library reads a NUMBER (beyond its range refused, below it zero), and as the store's integer literal
            for sExact, sTakes in (
                    ('numeric', lambda v: v not in self.NO_NUMBER + self.BELOW),
                    ('vel_rules.' + pgtypes.NUMBER_TEXT_DOMAIN, lambda v: v not in self.NO_NUMBER),
                    ('vel_rules.' + pgtypes.INTEGER_LITERAL_DOMAIN, lambda v: re.fullmatch(r'-?[0-9]+', v))):
                sTaken = [(x, v) for x, v in sCases if sTakes(v)] + [(None, '3'), (0.3, None), (None, None)]
                sWant = [(None,) * len(OPS) if x is None or v is None else
                         truths(libraryOrder(sOracle, sNative, x, v)) for x, v in sTaken]
                sTexts = ([None if x is None else repr(x) for x, _ in sTaken], [v for _, v in sTaken])
                sRows = self.rows(
                    'select %s from unnest(%%s::text[], %%s::text[]) with ordinality t(xt, vt, i), lateral '
                    '(select xt::%s x, vt::%s v) c order by i'
                    % (', '.join('x %s v, v %s x' % (o, MIRROR[o]) for o in OPS), sNative, sExact), sTexts)
                for (x, v), sRow, sExpected in zip(sTaken, sRows, sWant):
                    with self.subTest(native=sNative, x=x, v=v, exact=sExact):
                        self.assertEqual(tuple(sRow), tuple(w for w in sExpected for _ in range(2)))

    def natives(self, aNative, aValue, aDigits):
        """The neighbours of aValue of the native type (a REAL's the reals among them; the infinities and NaN
        are reals too)."""
        sOut = self.neighbours(aValue, aDigits)
        if aNative == 'float4':
            sOut = {x if math.isnan(x) or math.isinf(x) else single(x) for x in sOut
                    if not abs(x) >= 3.4e38 or math.isinf(x)}
        return sOut

    def test_constants_planned_as_the_rule(self):
        """The same with the NUMBER a constant of the statement, as a literal or a bound value is (PostgreSQL
        reads it, and makes its bounds, while it plans): in WHERE over a table with an index on the native
        column, every operator both ways round, BETWEEN, and in the select list."""
        sOracle = self.oracle()
        for sNative, (_, sDigits) in NATIVES.items():
            self.mConn.rollback()
            self.mCursor.execute('create temp table band (id int, x %s)' % sNative)
            sNatives = sorted({repr(x) for v in self.NUMBERS for x in self.natives(sNative, v, sDigits)})
            for i, x in enumerate(sNatives):
                self.mCursor.execute('insert into band values (%%s, %%s::%s)' % sNative, (i, x))
            self.mCursor.execute('insert into band values (-1, null)')
            self.mCursor.execute('create index on band (x)')
            self.mCursor.execute('analyze band')
            for v in self.NUMBERS:
                if v in self.NO_NUMBER:
                    continue        # the library refuses them as a NUMBER
                sText = "cast('%s' as vel_rules.%s)" % (v, pgtypes.NUMBER_TEXT_DOMAIN)
                sCmp = {i: None if x is None else libraryOrder(sOracle, sNative, float(x), v)
                        for i, x in self.rows('select id, x::text from band')}
                for sOp in pgrules._OPERATORS:
                    sWant = sorted(i for i, c in sCmp.items() if i >= 0 and (OPS[sOp](c) if c is not None
                                                                           else sOp == '<>'))
                    for sWhere in ('x %s %s' % (sOp, sText), '%s %s x' % (sText, MIRROR[sOp])):
                        with self.subTest(native=sNative, v=v, where=sWhere):
                            self.assertEqual([r[0] for r in self.rows('select id from band where %s order by id'
                                                                      % sWhere)], sWant)
                sWant = sorted(i for i, c in sCmp.items() if c == 0)
                with self.subTest(native=sNative, v=v, where='between'):
                    self.assertEqual([r[0] for r in self.rows('select id from band where x between %s and %s '
                                                              'order by id' % (sText, sText))], sWant)
                with self.subTest(native=sNative, v=v, where='select list'):
                    self.assertEqual(dict(self.rows('select id, x = %s from band' % sText)),
                                     {i: None if i < 0 else c == 0 for i, c in sCmp.items()})


# --------------------------------------------------- TIME WITH TIME ZONE

# local times with their offsets, the same instant written in other zones among them
TIMES_TZ = ['10:00:00+01:00', '09:00:00+00:00', '09:00:00-00:00', '04:30:00-04:30', '23:00:00-10:00',
            '09:00:00.000001+00:00', '08:59:59.999999+00', '01:00:00+09:00', '16:00:00+00', '00:00:00+14:00',
            '10:00:00-14:00', '12:34:56.5+05:45', '06:49:56.5+00:00', '23:59:59.999999+00', '00:00:00-00']


def timeTz(aText):
    """A Python time with its offset from the text (Python's comparison of aware times is the instant's)."""
    sMatch = re.fullmatch(r'(\d\d):(\d\d):(\d\d)(?:\.(\d+))?([+-])(\d\d)(?::(\d\d))?', aText)
    sOffset = datetime.timedelta(hours=int(sMatch.group(6)), minutes=int(sMatch.group(7) or 0))
    return datetime.time(int(sMatch.group(1)), int(sMatch.group(2)), int(sMatch.group(3)),
                         int((sMatch.group(4) or '0').ljust(6, '0')),
                         datetime.timezone(-sOffset if sMatch.group(5) == '-' else sOffset))


class TimeWithTimeZoneTest(_Store):
    """TIME WITH TIME ZONE by its instant alone: every pair, every operator, in WHERE, a join, IN, CASE,
    BETWEEN and a CHECK, held to Python's comparison of aware times."""

    def test_every_pair(self):
        self.mCursor.execute('create temp table tz (id int, t timetz(6))')
        for i, t in enumerate(TIMES_TZ):
            self.mCursor.execute('insert into tz values (%s, %s::timetz)', (i, t))
        sTimes = [timeTz(t) for t in TIMES_TZ]
        sPairs = [(i, j) for i in range(len(sTimes)) for j in range(len(sTimes))]
        sOrder = {'=': lambda a, b: a == b, '<>': lambda a, b: a != b, '<': lambda a, b: a < b,
                  '<=': lambda a, b: a <= b, '>': lambda a, b: a > b, '>=': lambda a, b: a >= b}
        for sOp, sTest in sOrder.items():
            sWant = sorted(k for k in sPairs if sTest(sTimes[k[0]], sTimes[k[1]]))
            for sSql in ('select a.id, b.id from tz a, tz b where a.t %s b.t' % sOp,
                         'select a.id, b.id from tz a join tz b on b.t %s a.t' % MIRROR[sOp],
                         'select a.id, b.id from tz a, tz b where case when a.t %s b.t then true end' % sOp):
                with self.subTest(sSql):
                    self.assertEqual(sorted(self.rows(sSql)), sWant)
        sEqual = sorted(k for k in sPairs if sTimes[k[0]] == sTimes[k[1]])
        for sWhere in ('a.t in (b.t)', 'a.t in (select t from tz c where c.id = b.id)', 'a.t between b.t and b.t',
                       'case a.t when b.t then true end'):
            with self.subTest(sWhere):
                self.assertEqual(sorted(self.rows('select a.id, b.id from tz a, tz b where ' + sWhere)), sEqual)
        # a CHECK decides by the instant too
        self.mCursor.execute("create temp table capped (t timetz check (t <> time with time zone '09:00:00+00'))")
        for sText, sTime in zip(TIMES_TZ, sTimes):
            with self.subTest(check=sText):
                sFailed = failure(self.mCursor, "insert into capped values ('%s') returning 1" % sText)
                self.assertEqual(sFailed is not None, sTime == timeTz('09:00:00+00'), sFailed)


# --------------------------------------------------- numbers meet text

# (text, its NUMBER value, or None where the server refuses it as no number)
NUMBER_TEXTS = (
    ('5', '5'), (' 5 ', '5'), ('+5', '5'), ('- 5', '-5'), ('\t7\n', '7'), ('\v8\f\r', '8'), ('9\v', '9'), ('5.0', '5'),
    ('5e0', '5'), ('.5e1', '5'), ('3.', '3'), ('0.3', '0.3'), ('-0.01', '-0.01'), ('1e20', '1e20'),
    ('0.30000000000000004', '0.30000000000000004'), ('0005.500', '5.5'), ('.0E3', '0'), ('2.5', '2.5'),
    ('abc', None), ('5x', None), ('', None), ('  ', None), ('e5', None), ('.e5', None), ('1e', None),
    ('--5', None), ('NaN', None), ('Infinity', None), ('0x10', None), ('1 000', None), ('+', None),
    ('1e+', None), ('5 .', None),
)
NUMBER_SIDES = {'int2': '5', 'int4': '-5', 'int8': '7', 'numeric': '0.3', 'float8': '0.3', 'float4': '2.5'}


class NumberMeetsTextTest(_Store):
    """A number against a character value: the text read as NUMBER, which then meets a DOUBLE or REAL as
    a NUMBER does (the float by its 15 or 6 digits); text that is no number is 22018, either way round."""

    def expected(self, aType, aNumber, aText):
        if aType == 'float8':
            return nativeExact(float(aNumber), Decimal(aText), 15)
        if aType == 'float4':
            return nativeExact(single(float(aNumber)), Decimal(aText), 6)
        return sign(Decimal(aNumber) - Decimal(aText))

    def test_every_type_both_ways(self):
        for sType, sNumber in NUMBER_SIDES.items():
            for sTextType in ('varchar(20)', 'text', 'char(20)'):
                for sText, sValue in NUMBER_TEXTS:
                    if sTextType.startswith('char') and sText != sText.rstrip(' '):
                        continue
                    sLeft = "%s::%s" % (sNumber, sType)
                    sRight = "%s::%s" % (psycopg2.extensions.adapt(sText).getquoted().decode(), sTextType)
                    for sOp, sTest in OPS.items():
                        sSql = 'select %s %s %s, %s %s %s' % (sLeft, sOp, sRight, sRight, MIRROR[sOp], sLeft)
                        with self.subTest(sSql):
                            if sValue is None:
                                self.assertEqual(failure(self.mCursor, sSql), ('22018', '12006'))
                            else:
                                sWant = sTest(self.expected(sType, sNumber, sValue))
                                self.assertEqual(self.rows(sSql)[0], (sWant, sWant))

    # (text, the NUMBER read from it or the error's DETAIL), against a NUMBER and a DOUBLE alike
    EDGES = (('0.', '0'), ('-0.0e5', '0'), ('0.E5', '0'), ('.', '0'), ('e5', '12006'), ('4.9e-324', '0'), ('1e-330', '0'),
             ('1.79769313486232e308', '12060'), ('1e65536', '12060'), ('1e-10', '1e-10'),
             ('9.99999999999999949e2', '999.999999999999949'))

    def test_edges(self):
        for sText, sNumber in self.EDGES:
            sLiteral = psycopg2.extensions.adapt(sText).getquoted().decode() + '::varchar'
            for sType, sOther in (('numeric', '1'), ('float8', '1000')):
                sSql = 'select %s = 0::%s, %s = %s::%s' % (sLiteral, sType, sLiteral, sOther, sType)
                with self.subTest(sSql):
                    if sNumber.startswith('120'):
                        self.assertEqual(failure(self.mCursor, sSql), ('22018' if sNumber == '12006' else '22003',
                                                                       sNumber))
                        continue
                    sValue = Decimal(sNumber)
                    sWant = [sValue == 0, sValue == Decimal(sOther)] if sType == 'numeric' else \
                        [nativeExact(0.0, sValue, 15) == 0, nativeExact(1000.0, sValue, 15) == 0]
                    self.assertEqual(list(self.rows(sSql)[0]), sWant)

    def test_columns(self):
        """NUMBER against VARCHAR columns, in WHERE, JOIN and IN, either way round."""
        self.mCursor.execute('create temp table nums (id int, n numeric, i int4, d float8)')
        self.mCursor.execute('create temp table texts (id int, v varchar(20))')
        sNumbers = ['5', '0.3', '-5', '100', '2.5']
        sTexts = [t for t, v in NUMBER_TEXTS if v is not None]
        for i, n in enumerate(sNumbers):
            self.mCursor.execute('insert into nums values (%s, %s::numeric, %s, %s::float8)',
                                 (i, n, int(Decimal(n)), n))
        for i, t in enumerate(sTexts):
            self.mCursor.execute('insert into texts values (%s, %s)', (i, t))
        sValues = dict(NUMBER_TEXTS)
        for sColumn, sType in (('n', 'numeric'), ('i', 'int4'), ('d', 'float8')):
            sWant = sorted((i, j) for i, n in enumerate(sNumbers) for j, t in enumerate(sTexts)
                           if self.expected(sType, str(int(Decimal(n))) if sType == 'int4' else n, sValues[t]) == 0)
            for sSql in ('select nums.id, texts.id from nums, texts where %s = v',
                         'select nums.id, texts.id from nums, texts where v = %s',
                         'select nums.id, texts.id from nums join texts on v = %s',
                         'select nums.id, texts.id from nums, texts where %s in '
                         '(select v from texts t2 where t2.id = texts.id)'):
                sSql = sSql % sColumn
                with self.subTest(sSql):
                    self.assertEqual(sorted(self.rows(sSql)), sWant)
        self.mCursor.execute("insert into texts values (99, 'many')")
        for sSql in ('select count(*) from nums, texts where n = v', 'select count(*) from nums, texts where v = n',
                     'select count(*) from nums, texts where d < v'):
            self.assertEqual(failure(self.mCursor, sSql)[0], '22018', sSql)


class KeptBodyTest(_Store):
    """The comparisons of a number with a text (met by every literal a NUMBER column is compared with) are inlined
    from the body the backend keeps, by the module's planner support: the same values, errors and plans as
    PostgreSQL's own inlining of the same body (copies of the functions without the support), the text a
    constant or a column; a caller who may not run such a function is refused as before."""

    ROAD = 'plainroad'

    @classmethod
    def setUpClass(cls):
        # the copies, made by the cluster's superuser in a schema of their own, as PostgreSQL prints the originals
        cls.mAdmin = psycopg2.connect('host=%s port=%s dbname=rulestore user=ruleadm passfile=%s' % (
            _gServer.dir, _gServer.port, _gServer.passfile), options='-c search_path=pg_catalog')
        cls.mAdmin.autocommit = True
        with cls.mAdmin.cursor() as sCursor:
            sCursor.execute('create schema %s' % cls.ROAD)
            sCursor.execute('grant usage on schema %s to public' % cls.ROAD)
            sCursor.execute("select p.proname, pg_get_functiondef(p.oid) from pg_proc p "
                            "where p.prosupport = 'vel_rules.vpg_kept_body_support'::regproc order by 1")
            # (every comparison is kept; these are a number's with a text, where the texts below apply)
            cls.mFunctions = [f for f in sCursor.fetchall() if re.fullmatch(
                r'(eq|ne|lt|le|gt|ge)_((numeric|int[248])_text|text_(numeric|int[248]))', f[0])]
            for sName, sDefinition in cls.mFunctions:
                sCopy = sDefinition.replace('vel_rules.%s(' % sName, '%s.%s(' % (cls.ROAD, sName), 1)
                sCursor.execute(sCopy.replace(' SUPPORT vel_rules.vpg_kept_body_support', ''))
            # one kept and one plain that no one but their owner may run
            sName, sDefinition = cls.mFunctions[0]
            for sLocked, sText in (('locked_kept', sDefinition),
                                   ('locked_plain', sDefinition.replace(' SUPPORT vel_rules.vpg_kept_body_support',
                                                                        ''))):
                sCursor.execute(sText.replace('vel_rules.%s(' % sName, '%s.%s(' % (cls.ROAD, sLocked), 1))
                sCursor.execute("select pg_get_function_identity_arguments('%s.%s'::regproc)" % (cls.ROAD, sLocked))
                sCursor.execute('revoke execute on function %s.%s(%s) from public'
                                % (cls.ROAD, sLocked, sCursor.fetchone()[0]))

    @classmethod
    def tearDownClass(cls):
        with cls.mAdmin.cursor() as sCursor:
            sCursor.execute('drop schema %s cascade' % cls.ROAD)
        cls.mAdmin.close()

    def arguments(self, aName):
        self.mCursor.execute("select pg_get_function_identity_arguments('vel_rules.%s'::regproc)" % aName)
        return self.mCursor.fetchone()[0].split(', ')

    def numbers(self):
        """A table of numbers of each type (a call of constants is run, not inlined: its arguments are columns)."""
        self.mCursor.execute('create temp table kept (id int, n numeric, i int2, j int4, k int8, t text)')
        sTexts = [t for t, v in NUMBER_TEXTS if v is not None]
        for sId, (sNumber, sText) in enumerate((n, t) for n in ('5', '0.3', '-5', '2.5', '0', '-1000', '7')
                                               for t in sTexts):
            self.mCursor.execute('insert into kept values (%s, %s::numeric, %s::int2, %s::int4, %s::int8, %s)',
                                 (sId, sNumber, int(Decimal(sNumber)), int(Decimal(sNumber)), int(Decimal(sNumber)),
                                  sText))
        self.mCursor.execute('create index kept_n on kept (n)')
        self.mCursor.execute('analyze kept')
        return {'numeric': 'n', 'smallint': 'i', 'integer': 'j', 'bigint': 'k'}

    def test_values_errors_and_plans_by_either_road(self):
        self.assertEqual(len(self.mFunctions), 48)
        sColumns = self.numbers()
        sTexts = ['t'] + [psycopg2.extensions.adapt(t).getquoted().decode() + '::text'
                          for t in [t for t, _ in NUMBER_TEXTS] + [t for t, _ in NumberMeetsTextTest.EDGES]]
        for sName, _ in self.mFunctions:
            sTypes = self.arguments(sName)
            sColumn = [sColumns[t] for t in sTypes if t != 'text'][0]
            for sText in sTexts:
                sArgs = ', '.join(sColumn if t != 'text' else sText for t in sTypes)
                with self.subTest(function=sName, args=sArgs):
                    sKept = 'select id, vel_rules.%s(%s) from kept where %s order by 1, 2' % (sName, sArgs, '%s')
                    sPlain = sKept.replace('vel_rules.', self.ROAD + '.', 1)
                    sFailed = failure(self.mCursor, sPlain % 'true')
                    self.assertEqual(failure(self.mCursor, sKept % 'true'), sFailed)
                    if sFailed is not None:
                        self.assertEqual(sFailed[0], '22018' if sFailed[1] == '12006' else '22003')
                        continue
                    self.assertEqual(self.rows(sKept % 'true'), self.rows(sPlain % 'true'))
                    # the same plan: the body folded, an index on the column found
                    sWhere = 'vel_rules.%s(%s)' % (sName, sArgs)
                    for sSql in (sKept % sWhere, sKept % 'true'):
                        self.assertEqual(self.rows('explain (verbose, costs off) ' + sSql),
                                         self.rows('explain (verbose, costs off) ' + sSql.replace(
                                             'vel_rules.', self.ROAD + '.')))

    def test_a_text_that_is_no_number_in_a_column(self):
        sColumns = self.numbers()
        self.mCursor.execute("insert into kept values (99, 1, 1, 1, 1, 'many')")
        for sName, _ in self.mFunctions:
            sArgs = ', '.join(sColumns[t] if t != 'text' else 't' for t in self.arguments(sName))
            sKept = 'select vel_rules.%s(%s) from kept' % (sName, sArgs)
            with self.subTest(sKept):
                self.assertEqual(failure(self.mCursor, sKept), ('22018', '12006'))
                self.assertEqual(failure(self.mCursor, sKept.replace('vel_rules.', self.ROAD + '.', 1)),
                                 ('22018', '12006'))

    def test_a_body_changed_is_read_again(self):
        # a session that kept a body meets the new one after the function is made again
        sColumns = self.numbers()
        self.mConn.commit()
        self.addCleanup(self.mCursor.execute, 'drop table if exists kept')
        sName, sDefinition = [f for f in self.mFunctions if f[0] == 'ge_numeric_text'][0]
        sTypes = self.arguments(sName)
        sArgs = ', '.join("'2.5'::text" if t == 'text' else sColumns[t] for t in sTypes)
        sCopy = sDefinition.replace('vel_rules.%s(' % sName, '%s.changing(' % self.ROAD, 1)
        sSql = 'select %s.changing(%s) from kept order by id' % (self.ROAD, sArgs)
        sWant = []
        with self.mAdmin.cursor() as sAdmin:
            for sNegated in (False, True):
                sAdmin.execute(sCopy.replace('RETURN ', 'RETURN NOT ', 1) if sNegated else sCopy)
                sGot = self.rows(sSql)
                self.mConn.commit()
                sWant.append([(not r[0],) for r in sGot] if not sNegated else sGot)
        self.assertEqual(sWant[0], sWant[1])
        self.assertIn((True,), sWant[0])
        self.assertIn((False,), sWant[0])

    def test_a_simple_case_meets_its_operand_through_the_body(self):
        # DECODE and IN are written CASE e WHEN s ...: each WHEN meets e through the store's comparison, inlined
        # as it is anywhere else (PostgreSQL's own inlining leaves such a call one a row), with the same values
        sRows = [(1, '5', 5, 5.0, True, '5', 'true'), (2, '2.5', 2, 2.5, False, '2.50', 'FALSE'),
                 (3, '-0.3', 0, -0.3, None, '-0.3', ' True '), (4, None, None, None, True, None, None),
                 (5, '7', 8, 7.000000000000001, False, '7.0', 'false'), (6, '0.1', -1, 0.1, None, '1e-1', 'TRUE')]
        sCases = (('n', ('k', '5::int8', '2::int8'), 'eq_numeric_int8'), ('k', ('n', '5.0::numeric'), 'eq_int8_numeric'),
                  ('d', ('n', '0.1::numeric'), 'eq_float8_numeric'), ('n', ('d',), 'eq_numeric_float8'),
                  ('d', ('k', '7::int8'), 'eq_float8_int8'), ('n', ('tn', "'7'::text"), 'eq_numeric_text'),
                  ('b', ('tb',), 'eq_boolean_text'), ('n + 1', ('k', '3.5::numeric'), None))
        with self.mAdmin.cursor() as sCursor:
            sCursor.execute('begin')
            self.addCleanup(self.mAdmin.rollback)
            sCursor.execute("set local track_functions = 'all'")
            sCursor.execute('set local search_path = vel_rules, pg_catalog')
            sCursor.execute('create temp table met (id int, n numeric, k int8, d float8, b boolean, tn text, tb text)')
            for sRow in sRows:
                sCursor.execute('insert into met values (%s, %s::numeric, %s, %s, %s, %s, %s)', sRow)
            for sOperand, sSearches, sName in sCases:
                sWhens = ' '.join('when %s then %d' % (w, i + 1) for i, w in enumerate(sSearches))
                sCursor.execute('select id, case %s %s else 0 end from met order by id' % (sOperand, sWhens))
                sSimple = sCursor.fetchall()
                sCursor.execute('select id, case %s else 0 end from met order by id' % ' '.join(
                    'when %s = %s then %d' % (sOperand, w, i + 1) for i, w in enumerate(sSearches)))
                with self.subTest(operand=sOperand, searches=sSearches):
                    self.assertEqual(sSimple, sCursor.fetchall())
                    self.assertTrue(any(r[1] for r in sSimple))
                    if sName is not None:
                        sCursor.execute("select pg_stat_get_xact_function_calls('vel_rules.%s'::regproc)" % sName)
                        self.assertIn(sCursor.fetchone()[0], (None, 0))
            # a body whose own CASE would take the operand for its own is left a call: y = y would hold (as would
            # a body with a CASE of no operand: PostgreSQL's executor reads an operand in its WHEN as none's)
            sCursor.execute('create domain %s.probe as int4' % self.ROAD)
            sCursor.execute('create function %s.captured(int4, %s.probe) returns boolean language sql immutable '
                            'support vel_rules.vpg_kept_body_support return case $2::int4 when $1 then true else false '
                            'end' % (self.ROAD, self.ROAD))
            sCursor.execute('create operator %s.= (leftarg = int4, rightarg = %s.probe, function = %s.captured)'
                            % (self.ROAD, self.ROAD, self.ROAD))
            sCursor.execute('set local search_path = %s, pg_catalog' % self.ROAD)
            sCursor.execute("select case x when y::%s.probe then 'hit' else 'miss' end "
                            "from (values (1, 2), (3, 3)) v (x, y)" % self.ROAD)
            self.assertEqual(sCursor.fetchall(), [('miss',), ('hit',)])

    def test_a_caller_who_may_not_run_it_is_refused(self):
        sColumns = self.numbers()
        sArgs = ', '.join("'1'::text" if t == 'text' else sColumns[t] for t in self.arguments(self.mFunctions[0][0]))
        for sFunction in ('locked_kept', 'locked_plain'):
            with self.subTest(sFunction):
                self.assertEqual(failure(self.mCursor, 'select %s.%s(%s) from kept' % (self.ROAD, sFunction, sArgs))[0],
                                 '42501')


class BooleanMeetsTextTest(_Store):
    """BOOLEAN against a character value: the text read as TRUE or FALSE (any case, blanks around it);
    anything else is 22018, either way round."""

    TEXTS = (('TRUE', True), (' true ', True), ('\tFalse\v', False), ('fAlSe', False), ('t', None), ('yes', None),
             ('1', None), ('', None), ('TRUE1', None), ('TR UE', None))

    def test_both_ways(self):
        for sText, sValue in self.TEXTS:
            for sTextType in ('varchar(10)', 'text', 'char(10)'):
                for sBool in (True, False):
                    sLiteral = '%s::%s' % (psycopg2.extensions.adapt(sText).getquoted().decode(), sTextType)
                    for sOp, sTest in OPS.items():
                        sSql = 'select %s %s %s, %s %s %s' % (sBool, sOp, sLiteral, sLiteral, MIRROR[sOp], sBool)
                        with self.subTest(sSql):
                            if sValue is None:
                                self.assertEqual(failure(self.mCursor, sSql), ('22018', '12123'))
                            else:
                                sWant = sTest(sign(int(sBool) - int(sValue)))
                                self.assertEqual(self.rows(sSql)[0], (sWant, sWant))


# ---------------------------------------------------------------- division

def numberResult(aLeft, aOp, aRight):
    """A NUMBER operation by decimal: the exact result kept to 20 base-100 digits from its leading one,
    the next rounding half away from zero."""
    with localcontext() as sContext:
        sContext.prec = 400
        sLeft, sRight = Decimal(aLeft), Decimal(aRight)
        sExact = {'+': sLeft + sRight, '-': sLeft - sRight, '*': sLeft * sRight, '/': sLeft / sRight}[aOp]
        if sExact == 0:
            return Decimal(0)
        sUnit = Decimal(1).scaleb(2 * (sExact.adjusted() // 2 - 19))
        return sExact.quantize(sUnit, rounding=ROUND_HALF_UP)


class ArithmeticTest(_Store):
    """NUMBER arithmetic keeps 20 base-100 digits, the next rounding half away from zero; division where
    NUMBER values or integers meet gives NUMBER (10 / 4 is 2.5); a zero divisor is 22012."""

    CASES = (('10', '4'), ('1', '3'), ('2', '3'), ('-7', '2'), ('7', '-7'), ('1', '7'), ('0', '5'),
             ('100', '8'), ('32767', '-32768'), ('9223372036854775807', '3'), ('-9223372036854775808', '-1'),
             ('1.5', '0.7'), ('1e-100', '3'), ('123456789012345678901234567890', '7'), ('0.3', '0.1'))
    INTEGER_TYPES = {'int2': 2 ** 15, 'int4': 2 ** 31, 'int8': 2 ** 63}

    def types(self, aValue):
        sValue = Decimal(aValue)
        sTypes = ['numeric']
        if sValue == sValue.to_integral_value():
            sTypes += [t for t, b in self.INTEGER_TYPES.items() if -b <= sValue < b]
        return sTypes

    SUMS = (('1e30', '1e-30'), ('1e30', '-1e-30'), ('0.1', '0.2'), ('99999999999999999999999999999999999999', '1'),
            ('12345678901234567890.123456789', '98765432109876543210.987654321'), ('-5', '5'), ('1e-60', '3e-61'),
            ('1.5', '2.25'), ('1e62', '1e62'), ('-0.5e-125', '0.4e-125'), ('9e125', '9e125'), ('1e-70', '1e-70'))

    def test_sums_and_products(self):
        for sLeft, sRight in self.SUMS:
            for sOp in '+-*':
                sSql = 'select (%s)::numeric %s (%s)::numeric' % (sLeft, sOp, sRight)
                with self.subTest(sSql):
                    sGot = failure(self.mCursor, sSql)
                    sWant = numberResult(sLeft, sOp, sRight)
                    if sWant and abs(sWant) >= Decimal('1e126'):
                        self.assertEqual(sGot, ('22003', '12060' if sOp == '*' else '12075'))
                    else:
                        self.assertIsNone(sGot)
                        sWant = 0 if sWant and abs(sWant) < Decimal('1e-130') else sWant
                        self.assertEqual(self.rows(sSql)[0][0], sWant)
        # an integer meets a NUMBER as a NUMBER; NULL stays NULL
        self.assertEqual(self.rows('select 2 * 0.5, 1e30::numeric + 1, null::numeric + 1, 1 - null::numeric'),
                         [(Decimal(1), Decimal('1000000000000000000000000000001'), None, None)])

    def test_quotients(self):
        for sDividend, sDivisor in self.CASES:
            sWant = numberResult(sDividend, '/', sDivisor)
            for sLeft in self.types(sDividend):
                for sRight in self.types(sDivisor):
                    sSql = 'select (%s)::%s / (%s)::%s' % (sDividend, sLeft, sDivisor, sRight)
                    with self.subTest(sSql):
                        self.assertEqual(self.rows(sSql)[0][0], sWant)
        self.assertEqual(self.rows('select 10 / 4, 10 / 4 = 2.5, pg_typeof(10 / 4)::text'),
                         [(Decimal('2.5'), True, 'numeric')])

    def test_zero_divisor(self):
        for sSql in ('select 1 / 0', 'select 1.5 / 0', 'select 0 / 0.0', 'select 1::int2 / 0::int8',
                     'select n / 0 from (values (1.0)) t(n)'):
            with self.subTest(sSql):
                self.assertEqual(failure(self.mCursor, sSql), ('22012', '12122'))
        # NULLIF spares a zero divisor, as the server does
        self.assertEqual(self.rows('select 5.0 / nullif(0.0, 0)'), [(None,)])


class LibraryTest(_Store):
    """The operator library's functions the store offers, by the system's names."""

    def test_to_number(self):
        for sText, sValue in NUMBER_TEXTS:
            with self.subTest(sText):
                sSql = 'select to_number(%s)' % psycopg2.extensions.adapt(sText).getquoted().decode()
                if sText.strip(' \t\n\v\f\r') == '':
                    self.assertEqual(self.rows(sSql), [(None,)])
                elif sValue is None:
                    self.assertEqual(failure(self.mCursor, sSql), ('22018', '12006'))
                else:
                    self.assertEqual(self.rows(sSql)[0][0], Decimal(sValue))
        # 38 significant digits, the 39th rounding half up; beyond NUMBER's range 22003, below it zero
        self.assertEqual(self.rows("select to_number('1234567890123456789012345678901234567850')")[0][0],
                         Decimal('1234567890123456789012345678901234567900'))
        self.assertEqual(failure(self.mCursor, "select to_number('1e126')"), ('22003', '12060'))
        self.assertEqual(self.rows("select to_number('1e-131'), to_number('9.99e125')")[0],
                         (0, Decimal('9.99e125')))

    def test_min_and_max_of_booleans(self):
        self.mCursor.execute('create temporary table flags (g int, b boolean)')
        sGroups = [[True, False], [False], [True, None], [None], [None, False, None], [True, True], [False, True, None]]
        for g, sValues in enumerate(sGroups):
            self.mCursor.executemany('insert into flags values (%s, %s)', [(g, v) for v in sValues])
        sGot = dict((g, (lo, hi)) for g, lo, hi in self.rows('select g, min(b), max(b) from flags group by g'))
        for g, sValues in enumerate(sGroups):
            with self.subTest(sValues):
                # the oracle: Python's min and max of its truth values (False before True), NULLs left out
                sKept = [v for v in sValues if v is not None]
                self.assertEqual(sGot[g], (min(sKept), max(sKept)) if sKept else (None, None))
        self.assertEqual(self.rows('select min(b), max(b) from flags where g < 0'), [(None, None)])


class IntervalTest(_Store):
    """Intervals compare by their length, a day 24 hours, as PostgreSQL already does within each family."""

    CASES = (("interval '1' day", '=', "interval '24' hour"), ("interval '1' day", '>', "interval '23:59:59.999999' hour to second"),
             ("interval '2' day", '>', "interval '47' hour"), ("interval '90' minute", '=', "interval '1:30' hour to minute"),
             ("interval '1' year", '=', "interval '12' month"), ("interval '1-1' year to month", '>', "interval '12' month"),
             ("interval '-1' day", '<', "interval '0' second"))

    def test_lengths(self):
        for sLeft, sOp, sRight in self.CASES:
            sCmp = {'=': 0, '<': -1, '>': 1}[sOp]
            for sOther, sTest in OPS.items():
                sSql = 'select %s %s %s, %s %s %s' % (sLeft, sOther, sRight, sRight, MIRROR[sOther], sLeft)
                with self.subTest(sSql):
                    self.assertEqual(self.rows(sSql)[0], (sTest(sCmp), sTest(sCmp)))


class ResolutionTest(_Store):
    """The operators named here take nothing away: every pair PostgreSQL compares on its own it still
    compares (no "operator is not unique"), pairs the rules leave alone give PostgreSQL's own answers
    (against a database without them), and an index on a NUMBER or integer key still serves a literal of
    another exact type."""

    TYPES = ('int2', 'int4', 'int8', 'numeric', 'float4', 'float8', 'text', 'varchar', 'bpchar', 'bool',
             'unknown')
    # values each type is given in (text PostgreSQL reads as any of these types, where it can)
    VALUES = ('1', '0.3', '-2', '1e20', '0.30000000000000004', 'ab', 'ab  ', '', 'true')
    NUMBERS = {'int2', 'int4', 'int8', 'numeric', 'float4', 'float8'}
    STRINGS = {'text', 'varchar', 'bpchar'}
    NATIVE = {'float4', 'float8'}

    def ruled(self, aLeft, aRight):
        """Whether the rules decide the pair (the others must give PostgreSQL's answer)."""
        sPair = {aLeft, aRight}
        if sPair <= {'text', 'unknown'}:
            return True                 # text meets text blank-padded, as CHAR meets CHAR
        if 'unknown' in sPair:
            return False
        if sPair & self.NATIVE and sPair & (self.NUMBERS - self.NATIVE):
            return True
        if sPair & (self.NUMBERS | {'bool'}) and sPair & self.STRINGS:
            return True
        return 'bpchar' in sPair and sPair & {'text', 'varchar'}

    def literal(self, aType, aValue):
        sQuoted = psycopg2.extensions.adapt(aValue).getquoted().decode()
        return sQuoted if aType == 'unknown' else '%s::%s' % (sQuoted, aType)

    def answers(self, aCursor, aSql):
        aCursor.execute('savepoint s')
        try:
            aCursor.execute(aSql)
            return aCursor.fetchall()
        except psycopg2.Error as sErr:
            aCursor.execute('rollback to savepoint s')
            return sErr.pgcode

    def test_pairs_keep_postgresql_answers(self):
        sPlain = psycopg2.connect(_gPlainDsn, options='-c search_path=public,pg_catalog')
        self.addCleanup(sPlain.close)
        sPlainCursor = sPlain.cursor()
        for sLeft in self.TYPES:
            for sRight in self.TYPES:
                for sOp in list(OPS) + ['+', '-', '*', '/']:
                    for sLeftValue in self.VALUES:
                        sSql = 'select %s' % ', '.join(
                            '%s %s %s' % (self.literal(sLeft, sLeftValue), sOp, self.literal(sRight, v))
                            for v in self.VALUES)
                        sGot = self.answers(self.mCursor, sSql)
                        with self.subTest(sSql):
                            # no pair fails to resolve where it did without the rules
                            sWas = self.answers(sPlainCursor, sSql)
                            if sGot in ('42725', '42883') and sWas != sGot:
                                self.fail('%s: %s, was %s' % (sSql, sGot, sWas))
                            sExact = {sLeft, sRight} <= {'int2', 'int4', 'int8', 'numeric', 'unknown'}
                            sRuled = self.ruled(sLeft, sRight) and sOp in OPS or sOp == '/' and sExact or \
                                sOp in '+-*' and sExact and 'numeric' in (sLeft, sRight)
                            if not sRuled:
                                self.assertEqual(sGot, sWas)

    def test_the_session_names_pg_catalog_last(self):
        """Where the store's operator has PostgreSQL's own argument types (integer division), it wins only
        because the session names pg_catalog after the store's schema."""
        self.assertEqual(self.rows('select 10 / 4'), [(Decimal('2.5'),)])
        sOwn = psycopg2.connect(_gDsn, options='-c search_path=vel_rules')
        self.addCleanup(sOwn.close)
        with sOwn.cursor() as sCursor:
            sCursor.execute('select 10 / 4, 0.3::float8 = 0.3')
            self.assertEqual(sCursor.fetchall(), [(2, True)])

    def test_indexes_serve(self):
        self.mCursor.execute('create temp table keyed (n numeric primary key, i int4 unique)')
        self.mCursor.execute('insert into keyed select g, g from generate_series(1, 2000) g')
        self.mCursor.execute('analyze keyed')
        self.mCursor.execute('create temp table coded (c char(6) primary key)')
        self.mCursor.execute("insert into coded select 'k' || g from generate_series(1, 2000) g")
        self.mCursor.execute('analyze coded')
        for sWhere in ("c = cast('k5' as text)", "cast('k5    ' as text) = c"):
            sPlan = '\n'.join(r[0] for r in self.rows('explain select * from coded where ' + sWhere))
            self.assertIn('Index', sPlan, sWhere)
        for sWhere in ('n = 5', '5 = n', 'n = 5::int2', 'n = 5000000000', 'i = 5', 'n between 3 and 7',
                       'n = 5.0', 'i = 5::int8'):
            sPlan = '\n'.join(r[0] for r in self.rows('explain select * from keyed where ' + sWhere))
            self.assertIn('Index', sPlan, sWhere)


if __name__ == '__main__':
    unittest.main()
