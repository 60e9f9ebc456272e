"""NUMBER values as the server computes them: the arithmetic against the data-type
layer's own (velPeerNumericOracle), numeric text, the SQLite forms of values and
the rewriting of SQL text's arithmetic."""
import os
import random
import struct
import sqlite3
import subprocess
import unittest
from decimal import Decimal, localcontext

from peerlib import images as im, numeric, sqltext, typedrules
from peerlib.codec import NOT_APPLICABLE
from peerlib.store import StoreError

ORACLE = os.environ.get('VEL_PEER_NUMERIC_ORACLE')


def image(aValue):
    """The hex image of an exact NUMBER (at most 20 base-100 digits: nothing is rounded)."""
    return im.numberEncode(aValue, NOT_APPLICABLE, 40).hex().upper()


def outcome(aCall, *aArgs):
    try:
        return image(aCall(*aArgs))
    except StoreError as sErr:
        return 'ERR%d' % sErr.mRecords[0].mCode


def oracle(aLines):
    sRun = subprocess.run([ORACLE], input='\n'.join(aLines) + '\n', capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, ASAN_OPTIONS='detect_leaks=0'))
    assert sRun.returncode == 0, sRun.stderr
    return sRun.stdout.split('\n')[:len(aLines)]


LARGEST = Decimal('9' * 40 + 'E+86')     # twenty 99 digits at exponent 62
OPS = {'add': numeric.add, 'sub': numeric.subtract, 'mul': numeric.multiply, 'div': numeric.divide}

# (operation, left, right): the edge cases of the server's arithmetic
EDGE_CASES = [
    ('add', '1', '2'), ('sub', '1', '2'), ('add', '99', '1'), ('add', '-5', '5'), ('sub', '5', '5'),
    ('sub', '0', '5'), ('sub', '0', '-5'), ('div', '1', '3'), ('div', '2', '3'),
    ('div', '3.00000000000000000000000000000000000001', '2'), ('div', '-3.00000000000000000000000000000000000001', '2'),
    ('div', '3.00000000000000000000000000000000000001', '-2'),
    ('add', LARGEST, '1E+86'), ('add', LARGEST, '0.49E+86'), ('mul', LARGEST, '100'), ('div', LARGEST, '0.01'),
    ('mul', '1E-130', '1E-130'), ('div', '1E-130', '3'), ('div', '0', '0'), ('div', '5', '0'), ('div', '0', '5'),
    ('sub', '1', '51E-42'), ('sub', '1', '51E-40'), ('div', '10', '4'), ('mul', '0.1', '0.2'),
    ('div', '1234567890123456789012345678.0123456789', '7'), ('div', '1', '123456789012345678'),
    ('div', '98765432109876543210', '12345678901234567891'), ('mul', '-99999999999999999999', '99999999999999999999'),
    ('sub', '100000000000000000000000000000000000000', '0.0000000000000000000000000000000000001'),
]


def randomNumber(aRandom):
    sDigits = ''.join(aRandom.choice('0123456789') for _ in range(aRandom.randint(1, 38))).lstrip('0') or '1'
    sValue = Decimal('%s%sE%d' % (aRandom.choice('+-'), sDigits, aRandom.randint(-60, 60)))
    return numeric.round38(sValue)


@unittest.skipUnless(ORACLE, 'VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
class OracleTest(unittest.TestCase):
    def compare(self, aCases):
        sLines = ['%s %s %s' % (op, image(Decimal(a)), image(Decimal(b)) if op != 'round' else b)
                  for op, a, b in aCases]
        for (sOp, sLeft, sRight), sWant in zip(aCases, oracle(sLines)):
            with self.subTest(op=sOp, left=sLeft, right=sRight):
                if sOp == 'round':
                    sGot = outcome(numeric.roundTo, Decimal(sLeft), int(sRight))
                else:
                    sGot = outcome(OPS[sOp], Decimal(sLeft), Decimal(sRight))
                self.assertEqual(sGot, sWant)

    def test_the_edge_cases_agree_with_the_data_type_layer(self):
        self.compare(EDGE_CASES)

    def test_random_operands_agree_with_the_data_type_layer(self):
        sRandom = random.Random(58)
        sCases = []
        for _ in range(3000):
            sLeft, sRight = randomNumber(sRandom), randomNumber(sRandom)
            if sRandom.random() < 0.2:        # operands of near exponents, where carries and borrows run
                sRight = sRight.scaleb(sLeft.adjusted() - sRight.adjusted() + sRandom.randint(-3, 3))
                sRight = numeric.round38(sRight)
            sCases.append((sRandom.choice(sorted(OPS)), sLeft, sRight))
        self.compare(sCases)

    def test_rounding_agrees_with_the_data_type_layer(self):
        sCases = [('round', v, s) for v, s in (
            ('12345', '-2'), ('-9999.5', '0'), ('55', '-2'), ('50', '-2'), ('-50', '-2'), ('-0.5', '0'), ('0.4', '0'),
            ('9999.5', '0'), ('1.23456789', '3'), ('99.99', '1'), ('0.00005', '4'), ('123.456', '10'),
            (LARGEST, '-86'), (LARGEST, '-87'), ('0.005', '2'), ('0.004', '2'), ('49', '-2'))]
        sRandom = random.Random(5801)
        sCases += [('round', randomNumber(sRandom), str(sRandom.randint(-40, 40))) for _ in range(500)]
        self.compare(sCases)

    def test_numeric_text_is_read_as_the_data_type_layer_reads_it(self):
        sTexts = ['0', '-0', '+000', '0.000', '0E5', '.', 'E5', '.E1', '1E', '1E+', '--1', '1 2', '1.2.3',
                  '+12', '12', '.0E3', '1e3', '-0012.3400', '123456789012345678901234567890123456789.5',
                  '0.123456789012345678901234567890123456785', '9.9E125', '1E126', '1e-131', '5E-131',
                  '1_000', 'NaN', 'Infinity', '12a', '0x10', '1E65536']
        for sText, sWant in zip(sTexts, oracle(['text ' + t for t in sTexts])):
            with self.subTest(text=sText):
                self.assertEqual(outcome(lambda t: numeric.round38(numeric.parseText(t)), sText), sWant)


# (NUMBER, native, REAL?): the edge cases of comparing an exact number with a DOUBLE or REAL
NATIVE_EDGE_CASES = [
    ('0.01', 0.01, False), ('0.0001', 0.0001, False), ('1E-10', 1e-10, False), ('-0.01', -0.01, False),
    ('0.1', 0.1, False), ('0.1000000000000000055511151231257827', 0.1, False), ('0', 0.0, False),
    ('0', 1e-300, False), ('0', -5.5, False), ('-389114', -389113.71875, True),
    ('758554.1249999999999999241445875', 758554.125, True), ('0.3', 0.30000000000000004, False),
    ('0.1000000000000001', 0.1, False), ('0.2000000000000001', 0.30000000000000004, False),
    ('100000000000000000000', 1e20, False), ('99999999999999999999.5', 1e20, False), ('1.5', 1.5, True),
    ('-2.5', -2.5, False), ('123456789012345678', 1.2345678901234568e17, False), ('5', -5.0, False),
]


def nativeBits(aValue, aReal):
    return struct.pack('>f' if aReal else '>d', aValue).hex()


@unittest.skipUnless(ORACLE, 'VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
class NativeComparisonOracleTest(unittest.TestCase):
    """The store's comparison of an exact number with a DOUBLE or REAL value, against the operator library's."""

    def compare(self, aCases):
        sLines = ['%s %s %s' % ('real' if sReal else 'double', image(Decimal(sExact)), nativeBits(sNative, sReal))
                  for sExact, sNative, sReal in aCases]
        for (sExact, sNative, sReal), sWant in zip(aCases, oracle(sLines)):
            if sReal:
                sNative = struct.unpack('>f', struct.pack('>f', sNative))[0]
            with self.subTest(exact=sExact, native=sNative, real=sReal):
                sOrder = -typedrules.compareNativeToExact(sNative, Decimal(sExact), 6 if sReal else 15)
                self.assertEqual('%d%d%d' % (sOrder < 0, sOrder <= 0, sOrder == 0), sWant)

    def test_the_edge_cases_agree_with_the_operator_library(self):
        self.compare(NATIVE_EDGE_CASES)

    def test_random_pairs_agree_with_the_operator_library(self):
        sRandom = random.Random(8103)
        sCases = []
        for _ in range(4000):
            sReal = sRandom.random() < 0.3
            sExponent = sRandom.randint(-30, 30)
            sNative = sRandom.choice((1, -1)) * sRandom.random() * 10.0 ** sExponent
            if sReal:
                sNative = struct.unpack('>f', struct.pack('>f', sNative))[0]
            # the native value's own digits, a few of them changed, or a number of its own
            sDigits = sRandom.choice((6, 8, 15, 16, 17, 20, 38))
            sShortest = Decimal(repr(sNative))
            sExact = numeric.round38(numeric.quantize(sShortest, sShortest.adjusted() - sDigits + 1)
                                     if sNative else Decimal(0))
            if sRandom.random() < 0.3:
                sExact = randomNumber(sRandom)
            elif sRandom.random() < 0.3:
                sExact += Decimal(1).scaleb(sExact.adjusted() - sRandom.randint(5, 20))
            sCases.append((str(sExact), sNative, sReal))
        self.compare(sCases)


class DecimalTest(unittest.TestCase):
    def test_short_results_are_pythons_exact_ones(self):
        # where 38 digits hold the exact result, Python's decimal and the server agree
        sRandom = random.Random(7)
        with localcontext() as sContext:
            sContext.prec = 38
            for _ in range(2000):
                sLeft = Decimal(sRandom.randint(-10 ** 9, 10 ** 9)).scaleb(-sRandom.randint(0, 9))
                sRight = Decimal(sRandom.randint(-10 ** 9, 10 ** 9)).scaleb(-sRandom.randint(0, 9))
                for sName, sPython in (('add', sLeft + sRight), ('sub', sLeft - sRight), ('mul', sLeft * sRight)):
                    with self.subTest(op=sName, left=sLeft, right=sRight):
                        self.assertEqual(OPS[sName](sLeft, sRight), sPython)

    def test_quotients_keep_twenty_base_100_digits(self):
        for sLeft, sRight, sWant in (('10', '4', '2.5'), ('1', '3', '0.' + '3' * 40), ('2', '3', '0.' + '6' * 39 + '7'),
                                     ('1', '8', '0.125'), ('-7', '2', '-3.5')):
            with self.subTest(left=sLeft, right=sRight):
                self.assertEqual(numeric.divide(Decimal(sLeft), Decimal(sRight)), Decimal(sWant))

    def test_division_by_zero_is_22012(self):
        for sLeft in ('0', '5', '-1.5'):
            with self.assertRaises(StoreError) as sRaised:
                numeric.divide(Decimal(sLeft), Decimal(0))
            self.assertEqual((sRaised.exception.mRecords[0].mSqlState, sRaised.exception.mRecords[0].mCode),
                             ('22012', 12122))


class SqliteFormTest(unittest.TestCase):
    CASES = [
        # (value, its SQLite form)
        ('2', 2), ('-9223372036854775808', -9223372036854775808), ('9223372036854775808', '9223372036854775808'),
        ('2.5', 2.5), ('0.1', 0.1), ('12345678901234567890123', '12345678901234567890123'),
        ('1234567890123456789012345678.0123456789', '1234567890123456789012345678.0123456789'),
        ('0.' + '3' * 40, '0.' + '3' * 40), ('1E+20', 1e20), ('-0.125', -0.125),
        # a float keeps 15 digits when SQLite makes text of it: one of more travels as text
        ('0.30000000000000004', '0.30000000000000004'), ('123456789012345.6', '123456789012345.6'),
    ]

    def test_numbers_take_the_sqlite_form_that_keeps_them(self):
        for sText, sForm in self.CASES:
            with self.subTest(value=sText):
                sGot = numeric.toSqlite(Decimal(sText))
                self.assertEqual((type(sGot), sGot), (type(sForm), sForm))
                self.assertEqual(numeric.fromSqlite(sGot), Decimal(sText))

    def test_the_collation_orders_numbers_by_value(self):
        sTexts = ['10', '9', '-1.5', '12345678901234567890123', '0.25', '-12345678901234567890123.5', '2.5E-3', '0']
        self.assertEqual(sorted(sTexts, key=__import__('functools').cmp_to_key(numeric.compare)),
                         sorted(sTexts, key=Decimal))


class SqlTest(unittest.TestCase):
    def setUp(self):
        self.mConn = sqlite3.connect(':memory:')
        self.addCleanup(self.mConn.close)
        numeric.register(self.mConn)

    def value(self, aSql):
        return self.mConn.execute(numeric.rewrite(aSql)).fetchone()[0]

    def test_arithmetic_in_sql_is_the_servers(self):
        for sSql, sWant in (('SELECT 10/4', 2.5), ('SELECT 1/3', '0.' + '3' * 40), ('SELECT 7 - 2 * 3', 1),
                            ('SELECT -(2 + 3) * 2', -10), ('SELECT 12345678901234567890123 + 1', '12345678901234567890124'),
                            ('SELECT 0.1 + 0.2', 0.3), ('SELECT 1 - - 1', 2), ('SELECT NULL + 1', None),
                            ("SELECT '2.5' * 2", 5), ('SELECT 9223372036854775807 + 1', '9223372036854775808')):
            with self.subTest(sql=sSql):
                self.assertEqual(self.value(sSql), sWant)

    def test_a_failing_operation_is_the_servers_error(self):
        for sSql, sWant in (('SELECT 1/0', ('22012', 12122)), ("SELECT 'abc' + 1", ('22018', 12006)),
                            ('SELECT 1E60 * 1E70', ('22003', 12060))):
            with self.subTest(sql=sSql):
                numeric.takeError()
                with self.assertRaises(sqlite3.Error):
                    self.value(sSql)
                sError = numeric.takeError()
                self.assertEqual((sError.mRecords[0].mSqlState, sError.mRecords[0].mCode), sWant)

    def test_sum_and_average_are_exact(self):
        self.mConn.execute('CREATE TABLE T (N VELPEER_TEXT NUMBER COLLATE VELPEER_NUMBER)')
        self.mConn.executemany('INSERT INTO T VALUES (?)', [('12345678901234567890123.1',), ('0.1',), ('0.2',)])
        self.assertEqual(self.value('SELECT SUM(N) FROM T'), '12345678901234567890123.4')
        self.assertEqual(self.value('SELECT AVG(N) FROM T'), '4115226300411522630041.133333333333333333')
        self.assertEqual([r[0] for r in self.mConn.execute('SELECT N FROM T ORDER BY N DESC')],
                         ['12345678901234567890123.1', '0.2', '0.1'])
        self.assertEqual(self.value("SELECT COUNT(*) FROM T WHERE N > 1"), 1)


class RewriteTest(unittest.TestCase):
    CASES = [
        ('SELECT 10/4', 'SELECT VELPEER_DIV(10, 4) AS "10/4"'),
        ('SELECT a + b * c AS x, -d, - 3 FROM t WHERE a*2 > 1',
         'SELECT VELPEER_ADD(a, VELPEER_MUL(b, c)) AS x, VELPEER_NEG(d) AS "-d", - 3 FROM t WHERE VELPEER_MUL(a, 2) > 1'),
        ('INSERT INTO t VALUES (12345678901234567890123, -1234567890.12345678901, 2.5, -7)',
         "INSERT INTO t VALUES (VELPEER_NUMBER('12345678901234567890123'), VELPEER_NUMBER('-1234567890.12345678901'), "
         '2.5, -7)'),
        ("SELECT 'a - b', x || '-' FROM t -- 1 - 2", "SELECT 'a - b', x || '-' FROM t -- 1 - 2"),
        ('SELECT COUNT(*), t.*, (a - 1) * 2 n FROM t', 'SELECT COUNT(*), t.*, VELPEER_MUL((VELPEER_SUB(a, 1)), 2) n FROM t'),
        ('SELECT CASE WHEN a > 1 THEN a - 1 END FROM t',
         'SELECT CASE WHEN a > 1 THEN VELPEER_SUB(a, 1) END AS "CASE WHEN a > 1 THEN a - 1 END" FROM t'),
        ('SELECT a || b + 1, c % 2 + 1 FROM t',
         'SELECT VELPEER_ADD((a || b), 1) AS "a || b + 1", VELPEER_ADD((c % 2), 1) AS "c % 2 + 1" FROM t'),
        ('UPDATE t SET n = n / ? WHERE id = ?', 'UPDATE t SET n = VELPEER_DIV(n, ?) WHERE id = ?'),
        ('SELECT x FROM t WHERE y BETWEEN 1 AND 10/4', 'SELECT x FROM t WHERE y BETWEEN 1 AND VELPEER_DIV(10, 4)'),
        # the alias holds the quotes the dialect's quoted name cannot: the text stays one the dialect reads
        ('SELECT "A" + 1 INTO ? FROM T', 'SELECT VELPEER_ADD("A", 1) AS "{0}A{0} + 1" INTO ? FROM T'.format(
            sqltext.QUOTE_IN_NAME)),
        ("SELECT 'unterminated - 1", "SELECT 'unterminated - 1"),
    ]

    def test_arithmetic_becomes_the_servers(self):
        for sSql, sWant in self.CASES:
            with self.subTest(sql=sSql):
                self.assertEqual(numeric.rewrite(sSql), sWant)

    def test_the_quick_test_leaves_only_what_the_rewrite_would(self):
        sTexts = [c[0] for c in self.CASES] + [
            'SELECT a, b FROM t WHERE c = 1', "SELECT 'x' || y FROM t", 'SELECT 1.5, 123456789012345 FROM DUAL',
            'INSERT INTO t VALUES (1, 2.25, ?)', 'SELECT * FROM t ORDER BY 1 DESC', 'SELECT 1.23456789012345678']
        for sSql in sTexts:
            with self.subTest(sql=sSql):
                self.assertEqual(numeric.rewrite(sSql), numeric.rewrite(sSql, aAlways=True))


if __name__ == '__main__':
    unittest.main()
