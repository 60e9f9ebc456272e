"""The system's rules on the PostgreSQL store: names resolved as the server resolves them; numbers kept, compared, ordered and summed exactly,
DOUBLE values against exact numbers as the operator library compares them, CHAR blank-padded, intervals by
their length, keys and defaults by their columns' types. The SQLite store, which the protocol tests use,
compares and computes as SQLite does."""
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from decimal import Decimal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

import pgserver  # noqa: E402
from peerlib import images as im  # noqa: E402
from peerlib import numeric, pgstore  # noqa: E402
from peerlib.codec import NOT_APPLICABLE  # noqa: E402
from peerlib.store import StoreError  # noqa: E402
from tests import test_store  # noqa: E402
import valueoracle  # noqa: E402
from tests.test_names import NO_TABLE, SYNTAX, NamesHelpers  # noqa: E402


class PrivateStore:
    """A private PostgreSQL cluster holding one store, started by a test module and stopped at its end."""

    def __init__(self, aPrefix, aAdmin, aPassword, aPort, aKeeper, aDatabase):
        self.mServer = None
        self.mTmp = tempfile.mkdtemp(prefix=aPrefix)
        self.mServer = pgserver.PrivatePostgres(self.mTmp, aAdmin, aPassword, aPort)
        try:
            self.mServer.start()
        except pgserver.Absent as sErr:
            raise unittest.SkipTest(str(sErr))
        self.mDsn = self.mServer.make_store(aKeeper, aDatabase)

    def stop(self):
        if self.mServer is not None:
            self.mServer.stop()
        if self.mTmp is not None:
            shutil.rmtree(self.mTmp, ignore_errors=True)


def emptyStore(aDsn):
    """Drops every table and view of an earlier test (DUAL and the store's own objects kept), through
    PostgreSQL's own connection."""
    with pgstore.psycopg.connect(aDsn, autocommit=True) as sConn, sConn.cursor() as sCursor:
        sCursor.execute("SELECT relname, relkind FROM pg_class WHERE relnamespace = 'vel_user'::regnamespace "
                        "AND relkind IN ('r', 'v') AND relname <> 'dual'")
        for sName, sKind in sCursor.fetchall():
            sCursor.execute('DROP %s IF EXISTS vel_user."%s" CASCADE' % (
                'TABLE' if sKind == 'r' else 'VIEW', sName.replace('"', '""')))


gStore = None
gDsn = None


def setUpModule():
    global gStore, gDsn
    gStore = PrivateStore('velpgstorevalues-', 'velvaluesadm', 'values-wren-23', '6259', 'velvalueskeeper',
                          'velvaluesstore')
    gDsn = gStore.mDsn


def tearDownModule():
    if gStore is not None:
        gStore.stop()


class _StoreCase(test_store._StoreCase):
    """The SQLite store tests' helpers, on a session of the PostgreSQL store."""

    def setUp(self):
        # each test starts from an empty schema
        emptyStore(gDsn)
        self.mStore = pgstore.PostgresStore(gDsn, None, 1.0)
        self.addCleanup(self.mStore.close)
        self.mStore.install()
        self.mSession = self.mStore.openSession('U1')
        self.addCleanup(self.mSession.close)


def _reducedDouble(aValue, aDigits=15):
    """A DOUBLE's value against an exact number, from its exact binary value: aDigits significant digits,
    half away from zero (an oracle apart from the store's own reduction)."""
    from decimal import ROUND_HALF_UP, localcontext
    sExact = Decimal(aValue)
    if sExact == 0:
        return sExact
    with localcontext() as sContext:
        sContext.prec = 400
        return sExact.quantize(Decimal(1).scaleb(sExact.adjusted() - aDigits + 1), ROUND_HALF_UP)



class NumberTest(_StoreCase):
    WIDE = Decimal('1234567890123456789012345678.0123456789')
    LONG = Decimal('12345678901234567890123')

    def setUp(self):
        super().setUp()
        self.mSession.execute('CREATE TABLE DIAL (ID INTEGER, P NUMBER(38,10), N NUMBER, F FLOAT)', [])

    def test_numbers_are_stored_and_read_back_exactly(self):
        self.mSession.execute('INSERT INTO DIAL VALUES (1, 1234567890123456789012345678.0123456789, '
                              '12345678901234567890123, 0.1)', [])
        # negated without rounding: unary minus keeps the default context's 28 digits
        sWide, sLong = self.WIDE.copy_negate(), self.LONG.copy_negate()
        self.mSession.execute('INSERT INTO DIAL VALUES (?, ?, ?, ?)', [[2, sWide, sLong, Decimal('2.5')]])
        self.assertEqual(self.rows('SELECT P, N, F FROM DIAL ORDER BY ID'),
                         [[self.WIDE, self.LONG, Decimal('0.1')], [sWide, sLong, Decimal('2.5')]])

    def test_numbers_are_compared_ordered_and_summed_exactly(self):
        sValues = ['12345678901234567890123', '12345678901234567890122.5', '9', '10', '-0.5', '0.25']
        self.mSession.execute('INSERT INTO DIAL (ID, N) VALUES (?, ?)',
                              [[i, Decimal(v)] for i, v in enumerate(sValues)])
        self.assertEqual(self.rows('SELECT N FROM DIAL ORDER BY N'), [[Decimal(v)] for v in sorted(sValues, key=Decimal)])
        self.assertEqual(self.rows('SELECT ID FROM DIAL WHERE N > 12345678901234567890122.9'), [[0]])
        self.assertEqual(self.rows('SELECT ID FROM DIAL WHERE N = ?', [[Decimal('12345678901234567890122.5')]]), [[1]])
        self.assertEqual(self.rows('SELECT SUM(N), MAX(N), MIN(N) FROM DIAL'),
                         [[Decimal('24691357802469135780264.25'), Decimal(sValues[0]), Decimal('-0.5')]])

    def test_arithmetic_is_the_servers(self):
        sReply = self.mSession.execute('SELECT 10/4, 1/3, 7 - 2 * 3 FROM DUAL', [])
        self.assertEqual([(c.mName, c.mType) for c in sReply.mColumns],
                         [('10/4', im.NUMBER), ('1/3', im.NUMBER), ('7 - 2 * 3', im.NUMBER)])
        self.assertEqual(sReply.mRows[0].mValues, [Decimal('2.5'), Decimal('0.' + '3' * 40), 1])
        self.assertEqual(self.error('SELECT 1/0 FROM DUAL'), ('22012', 12122))
        self.mSession.execute('INSERT INTO DIAL (ID, N) VALUES (1, 12345678901234567890123)', [])
        self.mSession.execute('UPDATE DIAL SET N = N * 2 + 1', [])
        self.assertEqual(self.rows('SELECT N FROM DIAL'), [[Decimal('24691357802469135780247')]])

    def test_written_numbers_are_kept_as_their_column_keeps_them(self):
        self.mSession.execute('CREATE TABLE TRIM (S NUMBER(4,2), N NUMBER, I INTEGER)', [])
        self.mSession.execute('INSERT INTO TRIM VALUES (12.345, 1/3, 2.5)', [])
        self.assertEqual(self.rows('SELECT S, N, I FROM TRIM WHERE S = 12.35'),
                         [[Decimal('12.35'), Decimal('0.' + '3' * 38), 3]])
        self.assertEqual(self.error('INSERT INTO TRIM (I) VALUES (99999999999999999999)'), ('22003', 12023))
        # a row's own number takes whole numbers only, as SQLite says: the server's error
        self.mSession.execute('CREATE TABLE KEYED (ID INTEGER PRIMARY KEY)', [])
        self.assertEqual(self.error("INSERT INTO KEYED VALUES ('abc')"), ('22018', 12006))



class NumericLiteralTest(_StoreCase):
    def test_literals_of_every_length_are_exact_in_insert_update_where_and_psm(self):
        sRandom = random.Random(16)
        self.mSession.execute('CREATE TABLE GAUGE (ID INTEGER, V NUMBER)', [])
        for sDigits in range(1, 39):
            for sSign in ('', '-'):
                sText = str(sRandom.randint(1, 9)) + ''.join(sRandom.choice('0123456789') for _ in range(sDigits - 1))
                sPoint = sRandom.randint(0, sDigits)
                sText = sSign + (sText[:sPoint] or '0') + '.' + sText[sPoint:] + '1'[:sDigits == 1]
                sValue = Decimal(sText)
                with self.subTest(literal=sText):
                    self.mSession.execute('DELETE FROM GAUGE', [])
                    self.mSession.execute('INSERT INTO GAUGE VALUES (1, %s)' % sText, [])
                    self.mSession.execute('BEGIN INSERT INTO GAUGE VALUES (2, %s); END;' % sText, [])
                    self.mSession.execute('INSERT INTO GAUGE VALUES (3, 0)', [])
                    self.mSession.execute('UPDATE GAUGE SET V = %s WHERE ID = 3' % sText, [])
                    self.assertEqual(self.rows('SELECT V FROM GAUGE ORDER BY ID'), [[sValue]] * 3)
                    self.assertEqual(self.rows('SELECT COUNT(*) FROM GAUGE WHERE V = %s' % sText), [[3]])



class TypedComparisonTest(_StoreCase):
    """Values meet by the server's types, not by SQLite's storage classes."""
    GAUGE = [0.1, 0.30000000000000004, 1e20]

    def fillGauge(self):
        self.mSession.execute('CREATE TABLE GAUGE (ID INTEGER PRIMARY KEY, D DOUBLE)', [])
        self.mSession.execute('INSERT INTO GAUGE VALUES (?, ?)', [[i + 1, v] for i, v in enumerate(self.GAUGE)])
        self.mSession.commit()

    def test_a_double_delete_and_update_by_a_wide_literal_change_one_row(self):
        self.fillGauge()
        self.assertEqual(self.mSession.execute('DELETE FROM GAUGE WHERE D < 0.1000000000000001', []).mRowCount, 1)
        self.assertEqual(self.rows('SELECT ID FROM GAUGE ORDER BY ID'), [[2], [3]])
        self.mSession.rollback()
        self.assertEqual(self.mSession.execute('UPDATE GAUGE SET D = 0 WHERE D <= 0.2000000000000001',
                                               []).mRowCount, 1)
        self.assertEqual(self.rows('SELECT D FROM GAUGE ORDER BY ID'), [[0.0], [0.30000000000000004], [1e20]])

    def test_doubles_meet_literals_and_parameters_of_every_length_as_the_operator_library_says(self):
        self.fillGauge()
        sRandom = random.Random(103)
        sOperators = {'<': lambda c: c < 0, '<=': lambda c: c <= 0, '=': lambda c: c == 0,
                      '<>': lambda c: c != 0, '>': lambda c: c > 0, '>=': lambda c: c >= 0}
        sLiterals = ['0.1', '0.3', '0.30000000000000004', '0.1000000000000001', '0.2000000000000001', '1e20',
                     '100000000000000000000.5', '-0.1']
        for _ in range(30):
            sDigits = sRandom.randint(1, 20)
            sLiterals.append('%s.%s' % (sRandom.choice(['0', '1', '99999999999999999999'[:sDigits]]),
                                        ''.join(sRandom.choice('0123456789') for _ in range(sDigits)) + '1'))
        for sLiteral in sLiterals:
            sExact = Decimal(sLiteral)
            for sOp, sHolds in sOperators.items():
                sExpected = [[i + 1] for i, v in enumerate(self.GAUGE)
                             if sHolds((_reducedDouble(v) > sExact) - (_reducedDouble(v) < sExact))]
                for sRoad, sSql, sParams in (
                        ('literal', 'SELECT ID FROM GAUGE WHERE D %s %s ORDER BY ID' % (sOp, sLiteral), []),
                        ('Decimal', 'SELECT ID FROM GAUGE WHERE D %s ? ORDER BY ID' % sOp, [sExact]),
                        ('text', 'SELECT ID FROM GAUGE WHERE D %s ? ORDER BY ID' % sOp, [sLiteral]),
                        ('host variable', 'SELECT ID FROM GAUGE WHERE D %s :v ORDER BY ID' % sOp, [sExact]),
                        ('reversed', 'SELECT ID FROM GAUGE WHERE %s %s D ORDER BY ID'
                         % (sLiteral, {'<': '>', '<=': '>=', '>': '<', '>=': '<='}.get(sOp, sOp)), [])):
                    with self.subTest(road=sRoad, op=sOp, literal=sLiteral):
                        self.assertEqual(self.rows(sSql, [sParams] if sParams else []), sExpected)
        # a DOUBLE parameter meets a DOUBLE as a DOUBLE
        self.assertEqual(self.rows('SELECT ID FROM GAUGE WHERE D = ?', [[0.30000000000000004]]), [[2]])
        self.assertEqual(self.rows('SELECT ID FROM GAUGE WHERE D = ?', [[0.3]]), [])

    def test_aggregates_are_compared_and_ordered_as_numbers(self):
        self.mSession.execute('CREATE TABLE PRICED (G INTEGER, P NUMBER(20,4), D DOUBLE)', [])
        self.mSession.execute('INSERT INTO PRICED VALUES (?, ?, ?)',
                              [[1, 1, 0.1], [1, 2, 0.2], [1, 2, 0.3], [2, 1000, 1], [2, 1000, 2],
                               [3, Decimal('60000000000'), 5], [3, Decimal('60000000000'), 5]])
        for sSql, sExpected in (
                ('SELECT G FROM PRICED GROUP BY G HAVING AVG(P) > 100 ORDER BY G', [[2], [3]]),
                ('SELECT G FROM PRICED GROUP BY G HAVING AVG(P) < 100', [[1]]),
                ('SELECT G FROM PRICED GROUP BY G HAVING SUM(P) > 2e11', []),
                ('SELECT G FROM PRICED GROUP BY G HAVING SUM(P) >= 1.2e11', [[3]]),
                ('SELECT G FROM PRICED GROUP BY G HAVING 100 < AVG(P) AND SUM(P) < 3000', [[2]]),
                ('SELECT G FROM PRICED GROUP BY G ORDER BY AVG(P) DESC', [[3], [2], [1]]),
                ('SELECT G FROM PRICED GROUP BY G ORDER BY SUM(P), G', [[1], [2], [3]]),
                ('SELECT G FROM PRICED GROUP BY G ORDER BY AVG(P) * -1', [[3], [2], [1]]),
                ('SELECT G FROM PRICED WHERE P * 2 > 3 GROUP BY G ORDER BY G', [[1], [2], [3]])):
            with self.subTest(sql=sSql):
                self.assertEqual(self.rows(sSql), sExpected)
        sReply = self.mSession.execute('SELECT AVG(P), SUM(P), SUM(D), AVG(D) FROM PRICED WHERE G = 1', [])
        self.assertEqual([c.mType for c in sReply.mColumns], [im.NUMBER, im.NUMBER, im.NATIVE_DOUBLE, im.NATIVE_DOUBLE])
        self.assertEqual([c.mName for c in sReply.mColumns], ['AVG(P)', 'SUM(P)', 'SUM(D)', 'AVG(D)'])
        self.assertEqual(sReply.mRows[0].mValues[:2], [Decimal('1.66666666666666666666666666666666666667'), Decimal(5)])
        self.assertEqual(sReply.mRows[0].mValues[2:], [0.1 + 0.2 + 0.3, (0.1 + 0.2 + 0.3) / 3])

    def test_char_values_are_padded_and_compared_blank_padded(self):
        self.mSession.execute('CREATE TABLE TAGGED (C CHAR(5), O CHAR(4 OCTETS), V VARCHAR(5))', [])
        self.mSession.execute("INSERT INTO TAGGED VALUES ('ab', 'é', 'ab')", [])
        self.mSession.execute("INSERT INTO TAGGED VALUES ('ab   ', 'é ', 'ab ')", [])
        self.mSession.execute("INSERT INTO TAGGED VALUES ('ab\t', NULL, NULL)", [])
        for sSql, sExpected in (
                ('SELECT C, LENGTH(C) FROM TAGGED WHERE V IS NOT NULL', [['ab   ', 5]] * 2),
                ('SELECT O FROM TAGGED WHERE O IS NOT NULL', [['é  ']] * 2),
                ("SELECT COUNT(*) FROM TAGGED WHERE C = 'ab'", [[2]]),
                ("SELECT COUNT(*) FROM TAGGED WHERE C = 'ab  '", [[2]]),
                ("SELECT COUNT(*) FROM TAGGED WHERE C > 'ab'", [[0]]),
                ("SELECT COUNT(*) FROM TAGGED WHERE C < 'ab'", [[1]]),
                ('SELECT C, COUNT(*) FROM TAGGED GROUP BY C ORDER BY C', [['ab\t  ', 1], ['ab   ', 2]]),
                ("SELECT COUNT(*) FROM TAGGED WHERE V = 'ab'", [[1]])):
            with self.subTest(sql=sSql):
                self.assertEqual([[Decimal(v) if isinstance(v, int) else v for v in r] for r in sExpected],
                                 self.rows(sSql))
        self.mSession.execute('CREATE TABLE KEYED (C CHAR(3) PRIMARY KEY)', [])
        self.mSession.execute("INSERT INTO KEYED VALUES ('x')", [])
        self.assertEqual(self.error("INSERT INTO KEYED VALUES ('x  ')")[0], '23000')

    def test_intervals_are_compared_and_ordered_by_their_length(self):
        # as text, '10 ...' sorts before '9 ...' and '-1 ...' after '-0 ...': the length decides
        self.mSession.execute('CREATE TABLE SPANS (ID INTEGER, DS INTERVAL DAY(3) TO SECOND(2), '
                              'HM INTERVAL HOUR(3) TO MINUTE, YM INTERVAL YEAR(3) TO MONTH)', [])
        for sRow in ("1, INTERVAL '10 00:00:00' DAY TO SECOND, INTERVAL '100:00' HOUR TO MINUTE, INTERVAL '10-0' YEAR TO MONTH",
                     "2, INTERVAL '9 23:59:59.99' DAY TO SECOND, INTERVAL '9:30' HOUR TO MINUTE, INTERVAL '9-11' YEAR TO MONTH",
                     "3, INTERVAL '-1 00:00:00' DAY TO SECOND, INTERVAL '-0:30' HOUR TO MINUTE, INTERVAL '-0-1' YEAR TO MONTH",
                     "4, INTERVAL '-0 12:00:00' DAY TO SECOND, INTERVAL '-10:00' HOUR TO MINUTE, INTERVAL '-1-0' YEAR TO MONTH",
                     '5, NULL, NULL, NULL'):
            self.mSession.execute('INSERT INTO SPANS VALUES (%s)' % sRow, [])
        for sSql, sExpected in (
                # (where a NULL goes in the order the server leaves unsaid: the rows with values)
                ('SELECT ID FROM SPANS WHERE ID < 5 ORDER BY DS, ID', [3, 4, 2, 1]),
                ('SELECT ID FROM SPANS WHERE ID < 5 ORDER BY HM DESC, ID', [1, 2, 3, 4]),
                ('SELECT ID FROM SPANS WHERE ID < 5 ORDER BY YM, ID', [4, 3, 2, 1]),
                ("SELECT ID FROM SPANS WHERE DS > INTERVAL '9' DAY ORDER BY ID", [1, 2]),
                ("SELECT ID FROM SPANS WHERE DS = INTERVAL '240' HOUR ORDER BY ID", [1]),
                ("SELECT ID FROM SPANS WHERE DS < INTERVAL '-13:00:00' HOUR TO SECOND ORDER BY ID", [3]),
                ("SELECT ID FROM SPANS WHERE HM >= INTERVAL '10:00' HOUR TO MINUTE ORDER BY ID", [1]),
                ("SELECT ID FROM SPANS WHERE YM < INTERVAL '10' YEAR ORDER BY ID", [2, 3, 4]),
                ('SELECT MAX(DS), MIN(YM) FROM SPANS', None)):
            with self.subTest(sql=sSql):
                sRows = self.rows(sSql)
                if sExpected is None:
                    self.assertEqual([im.parseDaySecond(sRows[0][0]), im.parseYearMonth(sRows[0][1])],
                                     [(10, 0), -12])
                else:
                    self.assertEqual(sRows, [[v] for v in sExpected])
        # the least and the greatest of a column are values of its type, not text
        sReply = self.mSession.execute('SELECT MAX(DS), MIN(S.YM) AS LEAST, MAX(ID) FROM SPANS S', [])
        self.assertEqual([c.mType for c in sReply.mColumns], [im.INTERVAL_DS, im.INTERVAL_YM, im.NATIVE_INTEGER])

    def test_a_view_over_a_view_keeps_its_numbers(self):
        self.mSession.execute('CREATE TABLE LEDGER (G INTEGER, P NUMBER(10,2))', [])
        self.mSession.execute('INSERT INTO LEDGER VALUES (?, ?)', [[1, Decimal('0.1')], [2, Decimal('1000')]])
        self.mSession.execute('CREATE VIEW LOWER1 AS SELECT G, P * 2 AS P2, SUM(P) TOT FROM LEDGER GROUP BY G, P', [])
        self.mSession.execute('CREATE VIEW UPPER1 AS SELECT G, P2, LOWER1.TOT FROM LOWER1', [])
        self.mSession.execute('CREATE VIEW TOP1 AS SELECT * FROM UPPER1 WHERE P2 > 1', [])
        for sView in ('UPPER1', 'TOP1'):
            with self.subTest(view=sView):
                sReply = self.mSession.execute('SELECT * FROM %s ORDER BY P2 DESC' % sView, [])
                self.assertEqual([(c.mName, c.mType) for c in sReply.mColumns],
                                 [('G', im.NATIVE_INTEGER), ('P2', im.NUMBER), ('TOT', im.NUMBER)])
                self.assertEqual(sReply.mRows[0].mValues, [2, Decimal(2000), Decimal(1000)])
        self.assertEqual(self.rows('SELECT G FROM UPPER1 WHERE P2 > 100'), [[2]])

    def test_on_update_cascade_writes_child_keys_by_the_childs_type(self):
        for sParent, sChild, sOld, sNew, sState in (
                ('VARCHAR(10)', 'VARCHAR(3)', "'abc'", "'abcdefgh'", '22001'),
                ('NUMBER(5,1)', 'INTEGER', '1', '1.5', '23000'),
                ('NUMBER(5,1)', 'NUMBER(5,1)', '1', '1.5', None)):
            with self.subTest(parent=sParent, child=sChild):
                self.mSession.execute('CREATE TABLE HOLDER (K %s PRIMARY KEY)' % sParent, [])
                self.mSession.execute('CREATE TABLE HELD (K %s REFERENCES HOLDER (K) ON UPDATE CASCADE)' % sChild, [])
                self.mSession.execute('INSERT INTO HOLDER VALUES (%s)' % sOld, [])
                self.mSession.execute('INSERT INTO HELD VALUES (%s)' % sOld, [])
                sBefore = self.rows('SELECT K FROM HELD')
                if sState is None:
                    self.mSession.execute('UPDATE HOLDER SET K = %s' % sNew, [])
                    self.assertEqual(self.rows('SELECT K FROM HELD'), [[Decimal(sNew)]])
                else:
                    self.assertEqual(self.error('UPDATE HOLDER SET K = %s' % sNew)[0], sState)
                    self.assertEqual(self.rows('SELECT K FROM HELD'), sBefore)
                    self.assertEqual(self.rows('SELECT COUNT(*) FROM HOLDER WHERE K = %s' % sOld), [[1]])
                self.mSession.execute('DROP TABLE HELD', [])
                self.mSession.execute('DROP TABLE HOLDER', [])

    def test_a_cascaded_key_too_wide_for_a_child_is_refused_only_where_a_child_row_takes_it(self):
        self.mSession.execute('CREATE TABLE "Hölder" (K VARCHAR(10) PRIMARY KEY, N INTEGER)', [])
        self.mSession.execute('CREATE TABLE "held ß" ("fk Ä" VARCHAR(4) REFERENCES "Hölder" (K) ON UPDATE CASCADE)',
                              [])
        self.mSession.execute("INSERT INTO \"Hölder\" VALUES ('ab', 1), ('cd', 2)", [])
        self.mSession.execute("INSERT INTO \"held ß\" VALUES ('cd')", [])
        for sWhere, sKey, sState in (("N = 1", 'abcdefg', None),            # no child row holds 'ab'
                                     ("N = 2", 'cdefghi', '22001')):
            with self.subTest(where=sWhere):
                sSql = "UPDATE \"Hölder\" SET K = '%s' WHERE %s" % (sKey, sWhere)
                if sState is None:
                    self.assertEqual(self.mSession.execute(sSql, []).mRowCount, 1)
                else:
                    self.assertEqual(self.error(sSql)[0], sState)
                self.assertEqual(self.rows('SELECT "fk Ä" FROM "held ß"'), [['cd']])
        self.assertEqual(self.rows('SELECT K FROM "Hölder" ORDER BY N'), [['abcdefg'], ['cd']])

    def test_a_quoted_name_in_default_is_a_name(self):
        sState, sCode = self.error('CREATE TABLE DEFAULTED (A INTEGER, B VARCHAR(10) DEFAULT "nosuch")')
        self.assertEqual(sState, '42000')
        self.assertEqual(self.error('SELECT * FROM DEFAULTED')[0], '42S02')     # no table was made
        self.mSession.execute('CREATE TABLE DEFAULTED (A INTEGER, B VARCHAR(10) DEFAULT \'"quoted"\')', [])
        self.assertEqual(self.error('ALTER TABLE DEFAULTED ADD C INTEGER DEFAULT "A"')[0], '42000')
        self.mSession.execute('INSERT INTO DEFAULTED (A) VALUES (1)', [])
        self.assertEqual(self.rows('SELECT B FROM DEFAULTED'), [['"quoted"']])

    def test_every_primary_key_column_refuses_null(self):
        for sCreate, sInserts in (
                ('CREATE TABLE KEYED (A INT PRIMARY KEY, B INT)', ['INSERT INTO KEYED VALUES (NULL, 1)']),
                ('CREATE TABLE KEYED (A INTEGER PRIMARY KEY, B INT)',
                 ['INSERT INTO KEYED VALUES (NULL, 1)', 'INSERT INTO KEYED (B) VALUES (1)']),
                ('CREATE TABLE KEYED (A INT, B INT, PRIMARY KEY (A, B))',
                 ['INSERT INTO KEYED VALUES (1, NULL)', 'INSERT INTO KEYED VALUES (NULL, 1)']),
                ('CREATE TABLE KEYED (A VARCHAR(3), "b" INT, CONSTRAINT KEYED_PK PRIMARY KEY ("b", A))',
                 ['INSERT INTO KEYED VALUES (NULL, 1)', 'INSERT INTO KEYED VALUES (\'x\', NULL)'])):
            with self.subTest(create=sCreate):
                self.mSession.execute(sCreate, [])
                for sInsert in sInserts:
                    self.assertEqual(self.error(sInsert)[0], '23000')
                self.assertEqual(self.rows('SELECT COUNT(*) FROM KEYED'), [[0]])
                self.mSession.execute('UPDATE KEYED SET A = A', [])   # B of one table is "b" of another
                self.mSession.execute('DROP TABLE KEYED', [])
        # the key still finds its row at once, and keeps its type
        self.mSession.execute('CREATE TABLE KEYED (ID INTEGER PRIMARY KEY, B INT)', [])
        self.mSession.execute('INSERT INTO KEYED VALUES (?, ?)', [[i, i] for i in range(1, 50)])
        self.assertEqual(self.rows('SELECT B FROM KEYED WHERE ID = 7'), [[7]])
        self.assertEqual(self.error('INSERT INTO KEYED VALUES (7, 0)')[0], '23000')
        self.assertEqual(self.error('INSERT INTO KEYED (B, ID) VALUES (?, ?)', [[1, 60], [2, None]])[0], '23000')
        self.assertEqual(self.error('INSERT INTO KEYED VALUES (60, 1), (NULL, 2)')[0], '23000')
        self.assertEqual(self.rows('SELECT COUNT(*) FROM KEYED WHERE ID >= 50'), [[0]])

    def test_values_are_converted_before_keys_are_checked_and_defaults_kept_exact(self):
        self.mSession.execute('CREATE TABLE ANCHOR (K INTEGER PRIMARY KEY)', [])
        self.mSession.execute('CREATE TABLE MOORED (ID INTEGER PRIMARY KEY, K INTEGER REFERENCES ANCHOR (K), '
                              'W NUMBER(30,6) DEFAULT 851195857074576.488531, D DOUBLE DEFAULT -0.30000000000000004)',
                              [])
        self.mSession.execute('INSERT INTO ANCHOR VALUES (1)', [])
        # 0.7 is the key 1 once the INTEGER column has it
        self.assertEqual(self.mSession.execute('INSERT INTO MOORED (ID, K) VALUES (1, 0.7)', []).mRowCount, 1)
        self.assertEqual(self.mSession.execute('INSERT INTO MOORED (ID, K) VALUES (?, ?)',
                                               [[2, Decimal('1.2')]]).mRowCount, 1)
        self.assertEqual(self.error('INSERT INTO MOORED (ID, K) VALUES (3, 1.5)')[0], '23000')
        self.assertEqual(self.rows('SELECT ID, K, W, D FROM MOORED ORDER BY ID'),
                         [[1, 1, Decimal('851195857074576.488531'), -0.30000000000000004]] +
                         [[2, 1, Decimal('851195857074576.488531'), -0.30000000000000004]])

class ExactViewTest(_StoreCase):

    def views(self, aCreates):
        self.mSession.execute('CREATE TABLE VM (ID INTEGER, PRICE NUMBER(10,2))', [])
        self.mSession.execute('INSERT INTO VM VALUES (?, ?)', [[1, Decimal('0.1')], [1, Decimal('0.2')]])
        for sCreate in aCreates:
            with self.subTest(create=sCreate):
                self.mSession.execute('DROP VIEW IF EXISTS VT', [])
                self.mSession.execute(sCreate + ' SELECT ID, SUM(PRICE * 3) TOT, COUNT(*), MAX(PRICE) TOP, '
                                      "'x' || ID TXT FROM VM GROUP BY ID", [])
                sReply = self.mSession.execute('SELECT * FROM VT', [])
                # (COUNT's own type the server leaves unsaid: a number)
                self.assertEqual([c.mType for c in sReply.mColumns[1:]],
                                 [im.NUMBER, sReply.mColumns[2].mType, im.NUMBER, im.VARCHAR])
                self.assertIn(sReply.mColumns[2].mType, (im.NUMBER, im.NATIVE_BIGINT))
                self.assertEqual(sReply.mRows[0].mValues[1:], [Decimal('0.9'), Decimal(2), Decimal('0.2'), 'x1'])
                self.assertEqual(self.rows('SELECT ID FROM VT WHERE TOT > 1000 OR TOP > 10'), [])
                self.assertEqual(self.rows('SELECT ID FROM VT WHERE TOT = 0.9 AND TOP < 1'), [[1]])

    def test_a_views_arithmetic_and_aggregates_are_numbers_by_every_road_that_makes_it(self):
        self.views(('CREATE VIEW VT AS', 'CREATE OR REPLACE VIEW VT AS'))

    def test_a_forced_views_arithmetic_and_aggregates_are_numbers(self):
        self.views(('CREATE OR REPLACE FORCE VIEW VT AS',))


class QuotedNamesTest(NamesHelpers, _StoreCase):
    """A quoted name is exactly its text, an unquoted one is folded to capitals (ASCII letters only)."""
    def test_a_name_reaches_only_the_object_of_its_own_name(self):
        self.script(['create table keepme (a integer, b integer)', 'insert into keepme values (1, 2)',
                     'create table "lower" (a integer)', 'insert into "lower" values (3)',
                     'create table "Mixed" ("x" integer, "X2" integer)', 'insert into "Mixed" values (4, 5)'])
        for sSql, sWant in (
                ('drop table "keepme"', (NO_TABLE, 'table or view does not exist: keepme')),
                ('select a from "keepme"', (NO_TABLE, 'table or view does not exist: keepme')),
                ('update keepme set "a" = 5', (SYNTAX, 'no such column: a')),
                ('select "b" from keepme', (SYNTAX, 'no such column: b')),
                ('select a from lower', (NO_TABLE, 'table or view does not exist: LOWER')),
                ('delete from LOWER', (NO_TABLE, 'table or view does not exist: LOWER')),
                ('insert into lower values (9)', (NO_TABLE, 'table or view does not exist: LOWER')),
                ('drop table lower', (NO_TABLE, 'table or view does not exist: LOWER')),
                ('select x from "Mixed"', (SYNTAX, 'no such column: X')),
                ('select "x" from mixed', (NO_TABLE, 'table or view does not exist: MIXED')),
                ('select "x2" from "Mixed"', (SYNTAX, 'no such column: x2'))):
            # (a DROP the store carries out itself is checked when it runs; a change's Prepare below)
            for sRoad in (self.mSession.prepare, self.run_) if sSql.startswith('select') else (self.run_,):
                with self.subTest(sSql, road=sRoad.__name__):
                    self.assertEqual(self.refusal(sSql, sRoad), sWant)
        self.assertEqual(self.rows('select a, "B" from KEEPME'), [[1, 2]])
        self.assertEqual(self.refusal('select "a" from "lower"'), (SYNTAX, 'no such column: a'))
        self.assertEqual(self.rows('select a from "lower"'), [[3]])
        self.assertEqual(self.rows('select "x", x2 from "Mixed"'), [[4, 5]])
        # the unquoted name of a table made quoted in capitals, and the other way round
        self.script(['create table "CAPS" (n integer)', 'insert into caps values (6)'])
        self.assertEqual(self.rows('select N from "CAPS"'), [[6]])
        # a table another's key refers to is not there under a name of the wrong case either
        self.script(['create table held (id integer primary key)', 'create table kid (k integer references held (id))'])
        self.assertEqual(self.refusal('drop table "held"'), (NO_TABLE, 'table or view does not exist: held'))
        self.script(['drop table kid', 'drop table held'])
        self.run_('drop table "KEEPME"')
        self.assertEqual(self.refusal('select a from keepme')[0], NO_TABLE)

    def test_a_change_is_prepared_only_by_its_own_names(self):
        self.script(['create table keepme (a integer, b integer)', 'create table "lower" (a integer)'])
        for sSql, sWant in (
                ('update keepme set "a" = 5', (SYNTAX, 'no such column: a')),
                ('delete from LOWER', (NO_TABLE, 'table or view does not exist: LOWER')),
                ('insert into lower values (9)', (NO_TABLE, 'table or view does not exist: LOWER'))):
            with self.subTest(sSql):
                self.assertEqual(self.refusal(sSql, self.mSession.prepare), sWant)

    def test_a_table_renamed_to_an_unquoted_name_has_it_in_capitals(self):
        self.script(['create table box (b integer)', 'alter table box rename to box2', 'insert into box2 values (1)',
                     'alter table box2 rename to "Box3"'])
        self.assertEqual(self.rows('select b from "Box3"'), [[1]])
        self.assertEqual(self.refusal('select b from box3'), (NO_TABLE, 'table or view does not exist: BOX3'))

    def test_names_beyond_ascii_fold_only_their_ascii_letters(self):
        self.script(['create table übersicht (wert integer)', 'insert into übersicht values (1)'])
        self.assertEqual(self.rows('select WERT from üBERSICHT'), [[1]])
        self.assertEqual(self.rows('select wert from "üBERSICHT"'), [[1]])
        self.assertEqual(self.refusal('select wert from "übersicht"'),
                         (NO_TABLE, 'table or view does not exist: übersicht'))


class PsmValuesTest(_StoreCase):
    """A PSM block's numbers are the server's: exact, rounded to their declared scale, and a zero divisor
    fails the block whole."""

    def setUp(self):
        super().setUp()
        self.mSession.execute('CREATE TABLE LEDGER (ID INTEGER, NOTE VARCHAR(20))', [])
        self.mSession.commit()

    def outs(self, aReply):
        """The host variables' values, numbers as exact numbers whatever form the store hands them in."""
        return {i: Decimal(str(v[1].mValue)) if isinstance(v[1].mValue, (int, float, Decimal)) or
                (isinstance(v[1].mValue, str) and v[1].mValue.lstrip('-').replace('.', '', 1).isdigit())
                else v[1].mValue for i, v in aReply.mOutValues.items()}

    def test_numbers_stay_exact(self):
        sReply = self.mSession.execute(
            "DECLARE n NUMBER := 12345678901234567890123; m NUMBER(5,2) := 9.999; BEGIN :a := n + 1; "
            ":b := 1/3; :c := m; IF m > 9.5 THEN :d := 'over'; END IF; :e := 99999999999999999999; END;",
            [[None] * 5])
        self.assertEqual(self.outs(sReply), {1: Decimal('12345678901234567890124'), 2: Decimal('0.' + '3' * 40),
                                             3: Decimal(10), 4: 'over', 5: Decimal('99999999999999999999')})

    def test_wide_numbers_keep_every_digit(self):
        # (declared type, value assigned, value returned): 29 to 38 digits of either sign
        for sType, sValue, sWant in (
                ('NUMBER(38,2)', '123456789012345678901234567890.125', '123456789012345678901234567890.13'),
                ('NUMBER(38,2)', '-123456789012345678901234567890.125', '-123456789012345678901234567890.13'),
                ('NUMBER(38)', '-99999999999999999999999999999999999999', '-99999999999999999999999999999999999999'),
                ('NUMBER(38,0)', '-1234567890123456789012345678901.5', '-1234567890123456789012345678902')):
            with self.subTest(type=sType, value=sValue):
                sReply = self.mSession.execute('DECLARE m %s := %s; BEGIN :a := m; END;' % (sType, sValue), [[None]])
                self.assertEqual(self.outs(sReply), {1: Decimal(sWant)})

    def test_a_zero_divisor_fails_the_block_and_changes_nothing(self):
        with self.assertRaises(StoreError) as sCaught:
            self.mSession.execute("BEGIN INSERT INTO LEDGER VALUES (1, 'a'); UPDATE LEDGER SET ID = ID / 0; END;", [])
        sRecord = sCaught.exception.mRecords[0]
        self.assertEqual((sRecord.mSqlState, sRecord.mCode), ('22012', 12122), sRecord.mMessage)
        self.assertIn('divisor is equal to zero', sRecord.mMessage)
        self.assertFalse(self.mSession.inTransaction())
        self.assertEqual(self.rows('SELECT ID FROM LEDGER'), [])


# ------------------------------------------------ NUMBER against the data-type layer

ORACLE = os.environ.get('VEL_PEER_NUMERIC_ORACLE')


def image(aValue):
    """The hex image of an exact NUMBER (at most 20 base-100 digits: nothing is rounded)."""
    return im.numberEncode(aValue, NOT_APPLICABLE, 40).hex().upper()


def oracle(aLines):
    sRun = subprocess.run([ORACLE], input='\n'.join(aLines) + '\n', capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, ASAN_OPTIONS='detect_leaks=0'))
    assert sRun.returncode == 0, sRun.stderr
    return sRun.stdout.split('\n')[:len(aLines)]


def literal(aValue):
    """An exact numeric literal of the value, without an exponent."""
    return '(%s)' % format(aValue, 'f')


LARGEST = Decimal('9' * 40 + 'E+86')     # twenty 99 digits at exponent 62
LARGEST_LITERAL = Decimal('9' * 38 + 'E+88')     # the largest a literal of 38 digits reads as
OPS = {'add': '+', 'sub': '-', 'mul': '*', 'div': '/'}

# (operation, left, right): the edge cases of the server's arithmetic
EDGE_CASES = [
    ('add', '1', '2'), ('sub', '1', '2'), ('add', '99', '1'), ('add', '-5', '5'), ('sub', '5', '5'),
    ('sub', '0', '5'), ('sub', '0', '-5'), ('div', '1', '3'), ('div', '2', '3'),
    ('div', '3.00000000000000000000000000000000000001', '2'), ('div', '-3.00000000000000000000000000000000000001', '2'),
    ('div', '3.00000000000000000000000000000000000001', '-2'),
    ('add', LARGEST, '1E+86'), ('add', LARGEST, '0.49E+86'), ('mul', LARGEST, '100'), ('div', LARGEST, '0.01'),
    ('add', LARGEST_LITERAL, '1E+88'), ('add', LARGEST_LITERAL, '0.49E+88'), ('mul', LARGEST_LITERAL, '100'),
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
class NumberOracleTest(_StoreCase):
    """NUMBER arithmetic, and NUMBER against DOUBLE and REAL, as the data-type and operator library computes
    and compares them."""

    def outcome(self, aSql):
        try:
            sValue = self.rows(aSql)[0][0]
        except StoreError as sErr:
            return 'ERR%d' % sErr.mRecords[0].mCode
        return image(Decimal(str(sValue)))

    def arithmetic(self, aCases):
        # each operand as the layer reads its literal's text: a NUMBER of 38 significant digits, or refused
        sRead = oracle(['text %s' % literal(Decimal(x))[1:-1] for _, a, b in aCases for x in (a, b)])
        sOperands = [(sRead[2 * i], sRead[2 * i + 1]) for i in range(len(aCases))]
        sLines = ['%s %s %s' % (c[0], l, r) for c, (l, r) in zip(aCases, sOperands) if 'ERR' not in l + r]
        sComputed = iter(oracle(sLines) if sLines else [])
        sWants = [next((x for x in (l, r) if x.startswith('ERR')), None) or next(sComputed) for l, r in sOperands]
        for (sOp, sLeft, sRight), sWant in zip(aCases, sWants):
            sSql = 'SELECT %s %s %s FROM DUAL' % (literal(Decimal(sLeft)), OPS[sOp], literal(Decimal(sRight)))
            with self.subTest(sSql):
                self.assertEqual(self.outcome(sSql), sWant)

    def test_the_edge_cases_agree_with_the_data_type_layer(self):
        self.arithmetic(EDGE_CASES)

    def test_random_operands_agree_with_the_data_type_layer(self):
        sRandom = random.Random(58)
        sCases = []
        for _ in range(600):
            sLeft, sRight = randomNumber(sRandom), randomNumber(sRandom)
            if sRandom.random() < 0.2:        # operands of near exponents, where carries and borrows run
                sRight = sRight.scaleb(sLeft.adjusted() - sRight.adjusted() + sRandom.randint(-3, 3))
                sRight = numeric.round38(sRight)
            sCases.append((sRandom.choice(sorted(OPS)), sLeft, sRight))
        self.arithmetic(sCases)

    def test_results_of_every_digit_meet_again_as_the_data_type_layer_computes(self):
        # a quotient keeps 20 base-100 digits, up to 40 decimal ones (more than a literal reads): met again by each
        # operation, on either side, every step as the layer computes it
        sRandom = random.Random(61)
        sCases = []
        for _ in range(400):
            sLeft, sOther = randomNumber(sRandom), randomNumber(sRandom)
            if sRandom.random() < 0.3:        # near exponents, where the last digits carry or borrow
                sOther = numeric.round38(sOther.scaleb(sLeft.adjusted() - sOther.adjusted() + sRandom.randint(-2, 2)))
            sCases.append((sLeft, sRandom.choice(['3', '7', '9', '11', '13', '-17']), sRandom.choice(sorted(OPS)),
                           sOther, sRandom.random() < 0.5))
        sRead = oracle(['text %s' % literal(Decimal(x))[1:-1] for a, b, _, c, _ in sCases for x in (a, b, c)])
        sQuotients = oracle(['div %s %s' % (sRead[3 * i], sRead[3 * i + 1]) for i in range(len(sCases))])
        sWants = oracle(['%s %s %s' % ((o, q, sRead[3 * i + 2]) if first else (o, sRead[3 * i + 2], q))
                         for i, ((_, _, o, _, first), q) in enumerate(zip(sCases, sQuotients))])
        for (sLeft, sDivisor, sOp, sOther, sFirst), sWant in zip(sCases, sWants):
            sQuotient = '(%s / %s)' % (literal(Decimal(sLeft)), literal(Decimal(sDivisor)))
            sPair = (sQuotient, literal(Decimal(sOther))) if sFirst else (literal(Decimal(sOther)), sQuotient)
            sSql = 'SELECT %s %s %s FROM DUAL' % (sPair[0], OPS[sOp], sPair[1])
            with self.subTest(sSql):
                self.assertEqual(self.outcome(sSql), sWant)

    def test_a_number_column_keeps_what_the_data_type_layer_keeps(self):
        # (value): past 38 digits, past the range, below it; written by a literal, a parameter and an
        # expression, each kept as the layer keeps the value's text as NUMBER without precision
        sValues = ['0.12345678901234567890123456789012345678901', '-98765432109876543210987654321098765432.5',
                   '1E200', '9.99999999999999999999999999999999999999999E125', '1E-140', '-5E-131', '2.5', '0']
        self.mSession.execute('CREATE TABLE KEPT (ID INTEGER, N NUMBER)', [])
        self.mSession.execute('INSERT INTO KEPT VALUES (1, 0)', [])
        for sValue, sWant in zip(sValues, oracle(['text %s' % v for v in sValues])):
            for sRoad, sSql, sParams in (
                    ('literal', 'UPDATE KEPT SET N = %s' % literal(Decimal(sValue)), []),
                    ('parameter', 'UPDATE KEPT SET N = ?', [[Decimal(sValue)]]),
                    ('expression', 'UPDATE KEPT SET N = %s * ID' % literal(Decimal(sValue)), []),
                    ('insert', 'INSERT INTO KEPT VALUES (2, %s)' % literal(Decimal(sValue)), []),
                    ('insert text', "INSERT INTO KEPT VALUES (2, '%s')" % sValue, []),
                    ('insert NULL first', 'INSERT INTO KEPT VALUES (2, NULL), (2, %s)' % literal(Decimal(sValue)), [])):
                with self.subTest(value=sValue, road=sRoad):
                    self.mSession.execute('DELETE FROM KEPT WHERE ID = 2', [])
                    try:
                        self.mSession.execute(sSql, sParams)
                        sGot = image(Decimal(str(self.rows('SELECT N FROM KEPT WHERE N IS NOT NULL ORDER BY ID DESC')[0][0])))
                    except StoreError as sErr:
                        sGot = 'ERR%d' % sErr.mRecords[0].mCode
                    self.assertEqual(sGot, sWant)

    def comparisons(self, aCases):
        """Each exact number against its native value where a DOUBLE or REAL column meets a NUMBER one."""
        sLines = ['%s %s %s' % ('real' if sReal else 'double', image(Decimal(sExact)), nativeBits(sNative, sReal))
                  for sExact, sNative, sReal in aCases]
        self.mSession.execute('CREATE TABLE MEET (ID INTEGER, D DOUBLE, R REAL, N NUMBER)', [])
        self.mSession.execute('INSERT INTO MEET VALUES (?, ?, ?, ?)',
                              [[i, None if sReal else sNative, sNative if sReal else None, Decimal(sExact)]
                               for i, (sExact, sNative, sReal) in enumerate(aCases)])
        sHolds = {}
        for sOp in ('<', '<=', '='):
            sHolds[sOp] = {r[0] for r in self.rows('SELECT ID FROM MEET WHERE N %s D OR N %s R' % (sOp, sOp))}
        for i, ((sExact, sNative, sReal), sWant) in enumerate(zip(aCases, oracle(sLines))):
            with self.subTest(exact=sExact, native=sNative, real=sReal):
                self.assertEqual(''.join('1' if i in sHolds[sOp] else '0' for sOp in ('<', '<=', '=')), sWant)

    def test_the_native_edge_cases_agree_with_the_operator_library(self):
        self.comparisons(NATIVE_EDGE_CASES)

    def test_random_native_pairs_agree_with_the_operator_library(self):
        sRandom = random.Random(8103)
        sCases = []
        for _ in range(1500):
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
        self.comparisons(sCases)


MIRROR = {'=': '=', '<>': '<>', '<': '>', '<=': '>=', '>': '<', '>=': '<='}

# the character and binary kinds a column or a view's column may be of: (table, declaration, the oracle's
# type, the values written: a character value's text, a binary value's hexadecimal digits)
CHARACTER_KINDS = [
    ('C3', 'CHAR(3)', ('CHAR', 3), ['a', 'a ', 'ab', 'a b', 'b']),
    ('C5', 'CHAR(5)', ('CHAR', 5), ['a', 'ab', 'a b', 'ab  c', 'A']),
    ('VC', 'VARCHAR(5)', ('VARCHAR', 5), ['a', 'a ', 'a  ', 'ab', 'ab ', 'a b', 'a    ']),
    ('LV', 'LONG VARCHAR', ('LONGVARCHAR',), ['a', 'a ', 'a     ', 'ab', 'ab  c', 'a b', 'b']),
]
BINARY_KINDS = [
    ('B3', 'BINARY(3)', ('BINARY', 3), ['01', '0100', '010001', '02']),
    ('B5', 'BINARY(5)', ('BINARY', 5), ['01', '0100000001', '010001', '00', '02']),
    ('VB', 'VARBINARY(5)', ('VARBINARY', 5), ['01', '0100', '010000', '0100000000', '010001', '02']),
    ('LB', 'LONG VARBINARY', ('LONGVARBINARY',), ['01', '010000', '0100000000', '0100000001', '00', '02']),
]


class _OracleCase(test_store.OracleOpen, _StoreCase):
    """A store case with the oracle program open for the class (mOracle)."""


@unittest.skipUnless(ORACLE, 'VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
class PaddedComparisonTest(_OracleCase):
    """Character and binary columns of tables and views, each kind against each, by the six operators,
    BETWEEN, IN and joins, as the data-type layer compares the values their columns keep: CHAR with CHAR
    blank-padded and BINARY with BINARY zero-padded, every other pair unpadded (a LONG VARCHAR too)."""

    def fill(self, aKinds, aLiteral):
        """{table: [(id, the value kept)]}, each kind a table and a view over it."""
        sKept = {}
        for sTable, sDeclared, sType, sValues in aKinds:
            self.mSession.execute('CREATE TABLE %s (ID INTEGER, X %s)' % (sTable, sDeclared), [])
            self.mSession.execute('CREATE VIEW %s_V AS SELECT ID, X FROM %s' % (sTable, sTable), [])
            sKept[sTable] = []
            for i, v in enumerate(sValues, 1):
                self.mSession.execute('INSERT INTO %s VALUES (%d, %s)' % (sTable, i, aLiteral(v)), [])
                sStatus, sValue = self.mOracle.value(sType, v)
                self.assertEqual(sStatus, 'OK', (sType, v))
                sKept[sTable].append((i, sValue))
        self.mSession.commit()
        return sKept

    def pairs(self, aKinds, aLiteral):
        sKept = self.fill(aKinds, aLiteral)
        for sLeft, _, sLeftType, _ in aKinds:
            for sRight, _, sRightType, _ in aKinds:
                sTruth = {(i, j): self.mOracle.compare(sLeftType, l, sRightType, r)
                          for i, l in sKept[sLeft] for j, r in sKept[sRight]}
                for sOp in valueoracle.OPERATORS:
                    sWant = sorted([i, j] for (i, j), t in sTruth.items() if t[sOp])
                    for sSql in ('SELECT A.ID, B.ID FROM %s A, %s B WHERE A.X %s B.X' % (sLeft, sRight, sOp),
                                 'SELECT A.ID, B.ID FROM %s_V A JOIN %s_V B ON B.X %s A.X' % (
                                     sLeft, sRight, MIRROR[sOp])):
                        with self.subTest(sSql):
                            self.assertEqual(sorted([int(i), int(j)] for i, j in self.rows(sSql)), sWant)
                sWant = sorted([i, j] for (i, j), t in sTruth.items() if t['='])
                for sWhere in ('A.X BETWEEN B.X AND B.X', 'A.X IN (SELECT C.X FROM %s_V C WHERE C.ID = B.ID)' % sRight,
                               'B.X IN (A.X, NULL)'):
                    sSql = 'SELECT A.ID, B.ID FROM %s_V A, %s B WHERE %s' % (sLeft, sRight, sWhere)
                    with self.subTest(sSql):
                        self.assertEqual(sorted([int(i), int(j)] for i, j in self.rows(sSql)), sWant)

    def test_character_columns(self):
        self.pairs(CHARACTER_KINDS, lambda v: "'%s'" % v)

    def test_binary_columns(self):
        self.pairs(BINARY_KINDS, lambda v: "X'%s'" % v)

    def test_a_character_literal_against_an_unpadded_column(self):
        """Against a VARCHAR or a LONG VARCHAR a character literal is compared unpadded (whether the literal is
        taken as a CHAR or as a VARCHAR of its length)."""
        sKinds = [k for k in CHARACTER_KINDS if k[0] in ('VC', 'LV')]
        sKept = self.fill(sKinds, lambda v: "'%s'" % v)
        for sTable, _, sType, _ in sKinds:
            for sLiteral in ('a', 'a ', 'ab', 'ab '):
                for sOp in valueoracle.OPERATORS:
                    sTruths = [{i for i, v in sKept[sTable] if self.mOracle.compare(sType, v, t, sLiteral)[sOp]}
                               for t in (('CHAR', len(sLiteral)), ('VARCHAR', len(sLiteral)))]
                    self.assertEqual(sTruths[0], sTruths[1])
                    for sSql in ("SELECT ID FROM %s WHERE X %s '%s'" % (sTable, sOp, sLiteral),
                                 "SELECT ID FROM %s_V WHERE '%s' %s X" % (sTable, sLiteral, MIRROR[sOp])):
                        with self.subTest(sSql):
                            self.assertEqual({int(r[0]) for r in self.rows(sSql)}, sTruths[0])


@unittest.skipUnless(ORACLE, 'VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
class CharacterToNativeTest(test_store.CharacterToNativeRoads, _OracleCase):
    """A character value made a DOUBLE or a REAL on the PostgreSQL store (test_store.CharacterToNativeRoads)."""


@unittest.skipUnless(ORACLE, 'VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
class CharacterToBooleanTest(_OracleCase):
    """A character value made a BOOLEAN, or met by one: by CAST, written by INSERT and UPDATE, compared, as a
    literal, as a bound value and from a VARCHAR column, each road the value or the error the data-type layer
    gives (the oracle program's cast of a VARCHAR to BOOLEAN, its comparison of the two)."""
    TEXTS = ['TRUE', 'true', 'False', ' tRuE ', '\x0bfalse\x0c', '\rTRUE\r', 't', 'f', 'yes', 'no', '1', '0', 'on',
             'off', ' ', 'TRUE1', 'TR UE', 'FALSE x', '\u3000TRUE', '\xa0FALSE', '\uff34\uff32\uff35\uff25',
             'unknown', 'null', '+1', '1e0']

    def outcome(self, aSql, aParams, aRead):
        sKind, sValue = self.attempt(aSql, aParams, aRead)
        return sKind, ('TRUE' if sValue else 'FALSE') if isinstance(sValue, bool) else sValue

    def test_each_road_gives_the_layers_value_or_error(self):
        self.mSession.execute('CREATE TABLE FLAG (ID INTEGER, B BOOLEAN)', [])
        self.mSession.execute('INSERT INTO FLAG VALUES (1, TRUE)', [])
        self.mSession.execute('CREATE TABLE DIAL (T VARCHAR(40))', [])
        self.mSession.commit()
        sRead = 'SELECT B FROM FLAG WHERE ID = 2'
        sUpdated = 'SELECT B FROM FLAG WHERE ID = 1'
        for sText in self.TEXTS:
            sLiteral = "'%s'" % sText
            self.mSession.execute('DELETE FROM DIAL', [])
            self.mSession.execute('INSERT INTO DIAL VALUES (?)', [[sText]])
            self.mSession.commit()
            sWant = self.mOracle.cast(('VARCHAR', 40), sText, ('BOOLEAN',))
            for sRoad, sSql, sParams, sAfter in (
                    ('CAST', 'SELECT CAST(%s AS BOOLEAN) FROM DUAL' % sLiteral, None, None),
                    ('CAST of a parameter', 'SELECT CAST(? AS BOOLEAN) FROM DUAL', [[sText]], None),
                    ('INSERT', 'INSERT INTO FLAG (ID, B) VALUES (2, %s)' % sLiteral, None, sRead),
                    ('INSERT of a parameter', 'INSERT INTO FLAG (ID, B) VALUES (2, ?)', [[sText]], sRead),
                    ('UPDATE', 'UPDATE FLAG SET B = %s WHERE ID = 1' % sLiteral, None, sUpdated),
                    ('UPDATE of a parameter', 'UPDATE FLAG SET B = ? WHERE ID = 1', [[sText]], sUpdated),
                    ('CAST of a column', 'SELECT CAST(T AS BOOLEAN) FROM DIAL', None, None),
                    ('INSERT of a column', 'INSERT INTO FLAG (ID, B) SELECT 2, T FROM DIAL', None, sRead)):
                with self.subTest(road=sRoad, text=sText):
                    self.assertEqual(self.outcome(sSql, sParams, sAfter), sWant)
            # met by a BOOLEAN: the text read as one (both orders)
            sCompared = self.mOracle.compareResolved(('BOOLEAN',), 'TRUE', ('VARCHAR', 40), sText)
            for sRoad, sSql, sParams in (
                    ('a literal', 'SELECT COUNT(*) FROM FLAG WHERE B = %s' % sLiteral, None),
                    ('a literal first', 'SELECT COUNT(*) FROM FLAG WHERE %s = B' % sLiteral, None),
                    ('a parameter', 'SELECT COUNT(*) FROM FLAG WHERE B = ?', [[sText]]),
                    ('a column', 'SELECT COUNT(*) FROM FLAG, DIAL WHERE B = T', None),
                    ('a column first', 'SELECT COUNT(*) FROM FLAG, DIAL WHERE T = B', None)):
                with self.subTest(road='compared by ' + sRoad, text=sText):
                    sGot = self.outcome(sSql, sParams, None)
                    if isinstance(sCompared, dict):
                        self.assertEqual(sGot, ('OK', 1 if sCompared['='] else 0))
                    else:
                        self.assertEqual(sGot, sCompared)


@unittest.skipUnless(ORACLE, 'VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
class FloatDigitsTest(_OracleCase):
    """A NUMBER, DOUBLE, REAL or character value made a FLOAT(p) or a NUMBER of no precision: by CAST, written by
    INSERT and UPDATE, as a literal, a bound value and from a column of its type, each road the value or the error
    the data-type layer gives (the oracle program's cast to the FLOAT(p)); at the digit edges, halves, negative,
    tiny and huge (a REAL from its column alone: a bound value is a DOUBLE)."""
    # FLOAT(p), and 0 for a NUMBER of no precision
    PRECISIONS = (0, 1, 3, 4, 7, 10, 23, 24, 33, 34, 40, 53, 66, 67, 100, 125, 126)
    NUMBERS = ['0.15', '0.25', '-0.15', '1.5', '2.5', '-2.5', '9.5', '0.95', '99.5', '-995', '123456789.5',
               '0.0001234567890123456789', '1.23456789012345678901234567890123456789',
               '-9.99999999999999999999999999999999999999E125', '9.5E125', '1E-130', '-5E-131', '4.9E-131',
               '99999999999999999999999999999999999999.5', '0']
    DOUBLES = [0.15, 0.1, 0.35, -0.45, 2.5, 1 / 3, 123456.789, 1e300, -1.7976931348623157e308, 5e-324, 1e-131,
               9.5e125, 1e126, 0.30000000000000004, 4503599627370497.0, -966683728571428.5, 7837884685714285.0]
    REALS = [0.15, 2.5, -0.35, 16777217.0, 3.4028234663852886e38, 1.401298464324817e-45, 1e-30, 123.456]
    TEXTS = [' 2.5 ', '1e5', '-0.45', '9.95', 'x', '1.5x', '1e200', '-1e-200', '1e126', '.5', '5.', '+1']

    def outcome(self, aType, aSql, aParams, aRead):
        sKind, sValue = self.attempt(aSql, aParams, aRead)
        return (sKind, sValue) if sKind == 'ERR' else self.mOracle.value(aType, sValue)

    def roads(self, p, aLiteral, aParam, aSource):
        """(road, SQL, parameters, read after, the type the value goes as) of a value into FLOAT(p): its literal
        (text, type) or None, a bound value (value, type) or None, and the source table's column S holding it
        (table, type) or None."""
        sTarget = 'FLOAT(%d)' % p if p else 'NUMBER'
        sRead, sUpdated = 'SELECT F FROM FL%d WHERE ID = 2' % p, 'SELECT F FROM FL%d WHERE ID = 1' % p
        sRoads = []
        if aLiteral is not None:
            sText, sType = aLiteral
            sRoads += [('CAST', 'SELECT CAST(%s AS %s) FROM DUAL' % (sText, sTarget), None, None, sType),
                       ('INSERT', 'INSERT INTO FL%d VALUES (2, %s)' % (p, sText), None, sRead, sType),
                       ('UPDATE', 'UPDATE FL%d SET F = %s WHERE ID = 1' % (p, sText), None, sUpdated, sType)]
        if aParam is not None:
            sValue, sType = aParam
            sRoads += [('INSERT of a parameter', 'INSERT INTO FL%d VALUES (2, ?)' % p, [[sValue]], sRead, sType),
                       ('UPDATE of a parameter', 'UPDATE FL%d SET F = ? WHERE ID = 1' % p, [[sValue]], sUpdated,
                        sType)]
        if aSource is not None:
            sTable, sType = aSource
            sRoads += [('CAST of a column', 'SELECT CAST(S AS %s) FROM %s' % (sTarget, sTable), None, None, sType),
                       ('INSERT of a column', 'INSERT INTO FL%d SELECT 2, S FROM %s' % (p, sTable), None, sRead,
                        sType)]
        return sRoads

    def test_each_road_gives_the_layers_value_or_error(self):
        for p in self.PRECISIONS:
            self.mSession.execute('CREATE TABLE FL%d (ID INTEGER, F %s)' % (p, 'FLOAT(%d)' % p if p else 'NUMBER'), [])
            self.mSession.execute('INSERT INTO FL%d VALUES (1, 0)' % p, [])
        for sTable, sDeclared in (('SN', 'NUMBER'), ('SD', 'DOUBLE'), ('SR', 'REAL'), ('ST', 'VARCHAR(60)')):
            self.mSession.execute('CREATE TABLE %s (S %s)' % (sTable, sDeclared), [])
        self.mSession.commit()
        sNumber, sDouble, sReal, sText = ('NUMBER', 38), ('DOUBLE',), ('REAL',), ('VARCHAR', 60)
        # a number literal with an exponent is a DOUBLE; a bound text a VARCHAR
        sCases = [(v, (v, sDouble if 'E' in v else sNumber), (v, sText), ('SN', sNumber)) for v in self.NUMBERS] + \
            [(v, None, (v, sDouble), ('SD', sDouble)) for v in self.DOUBLES] + \
            [(v, None, None, ('SR', sReal)) for v in self.REALS] + \
            [(v, ("'%s'" % v, sText), (v, sText), ('ST', sText)) for v in self.TEXTS]
        for sValue, sLiteral, sParam, sSource in sCases:
            sTable, sType = sSource
            self.mSession.execute('DELETE FROM %s' % sTable, [])
            self.mSession.commit()
            if self.mOracle.value(sType, sValue)[0] != 'OK':
                # no column of its type holds it: a literal and a bound value alone
                sSource = None
            elif sTable == 'SN':
                self.mSession.execute('INSERT INTO SN VALUES (%s)' % sValue, [])
            else:
                # a REAL bound is a DOUBLE, which the column rounds to single precision exactly
                self.mSession.execute('INSERT INTO %s VALUES (?)' % sTable, [[sValue]])
            self.mSession.commit()
            if sSource is not None and sTable != 'ST':
                # the value the source column keeps is the one its roads start from
                sKept = self.rows('SELECT S FROM %s' % sTable)[0][0]
                self.assertEqual(self.mOracle.value(sType, sKept), self.mOracle.value(sType, sValue), sValue)
            for p in self.PRECISIONS:
                sType = ('FLOAT', p) if p else sNumber
                for sRoad, sSql, sParams, sAfter, sFrom in self.roads(p, sLiteral, sParam, sSource):
                    with self.subTest(road=sRoad, type=sFrom[0], value=sValue, p=p):
                        self.assertEqual(self.outcome(sType, sSql, sParams, sAfter),
                                         self.mOracle.cast(sFrom, sValue, sType))

@unittest.skipUnless(ORACLE, 'VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
class PostgresDatetimeTest(_OracleCase):
    """PostgreSQL's own timestamps (TO_TIMESTAMP's, moved by days) and their intervals made the module's types:
    made text, written to a TIMESTAMP or DATE column, a DATE moved by an interval, each the layer's value of the
    same fields or its error (years before 1, fractions, intervals of more days than the leading field holds)."""
    MODEL = 'YYYY-MM-DD HH24:MI:SS.FF6'
    STAMPS = ['2024-01-02 10:11:12.500000', '0001-01-01 00:00:00.000000', '9999-12-31 23:59:59.999999',
              '1999-12-31 23:59:59.999999', '0999-12-31 23:59:59.000001', '0004-02-29 12:00:00.000001']
    # (a timestamp, days back): before year 1 or after 9999, as the module moves its own TIMESTAMP
    BACK = [('0001-03-01 10:11:12.123456', 366), ('0001-01-01 00:00:00.000001', 1), ('0001-03-01 00:00:00', 60),
            ('0001-01-01 12:00:00.5', 16071), ('0001-01-01 00:00:00', 1721423), ('0001-01-01 00:00:00', 1721424),
            ('9999-12-31 12:00:00', -1), ('9999-12-31 23:59:59.999999', -1000)]
    # (later, earlier): their difference, of AD days
    SPANS = [('2024-01-03 12:13:16.750000', '2024-01-02 10:11:12.500000'),
             ('2024-01-02 10:11:12.500000', '2024-03-01 00:00:00.000000'),
             ('2024-01-01 00:00:00.000000', '2024-01-01 00:00:00.000001'),
             ('4000-01-01 00:00:00.000000', '1262-02-15 00:00:00.000000'),
             ('4000-01-01 00:00:00.000000', '1262-02-14 00:00:00.000000'),
             ('9999-12-31 23:59:59.999999', '0001-01-01 00:00:00.000000')]

    def outcome(self, aSql, aRead=None):
        return self.attempt(aSql, None, aRead)

    def stamp(self, aText):
        return "TO_TIMESTAMP('%s', '%s')" % (aText, self.MODEL)

    def then(self, aWant, aType, aTarget):
        """The oracle's cast of a value it gave (or its error) to another type."""
        return aWant if aWant[0] != 'OK' else self.mOracle.cast(aType, aWant[1], aTarget)

    @staticmethod
    def roads(aValue):
        """(road, SQL, SQL reading what it wrote, the character type it is made) of a timestamp's SQL."""
        return (('CAST', 'SELECT CAST(%s AS VARCHAR(40)) FROM DUAL' % aValue, None, ('VARCHAR', 40)),
                ('CAST to a short room', 'SELECT CAST(%s AS VARCHAR(19)) FROM DUAL' % aValue, None,
                 ('VARCHAR', 19, None, None, 'CHARACTERS')),
                ('||', "SELECT %s || '' FROM DUAL" % aValue, None, ('VARCHAR', 4000)),
                ('a TIMESTAMP written', 'INSERT INTO HELD (ID, S) VALUES (1, %s)' % aValue,
                 'SELECT CAST(S AS VARCHAR(40)) FROM HELD', ('VARCHAR', 40)),
                ('a DATE written', 'INSERT INTO HELD (ID, D) VALUES (1, %s)' % aValue,
                 'SELECT CAST(D AS VARCHAR(40)) FROM HELD', None),
                ('a zoned TIMESTAMP written', 'INSERT INTO HELD (ID, Z) VALUES (1, %s)' % aValue,
                 'SELECT CAST(Z AS VARCHAR(60)) FROM HELD', 'zoned'))

    def test_timestamps(self):
        self.mSession.execute('CREATE TABLE HELD (ID INTEGER, S TIMESTAMP, D DATE, Z TIMESTAMP WITH TIME ZONE)', [])
        self.mSession.commit()
        sStamp = ('TIMESTAMP', 6)
        for sText in self.STAMPS:
            sWant = self.mOracle.cast(('VARCHAR', 60), sText, sStamp)
            for sRoad, sSql, sRead, sTarget in self.roads(self.stamp(sText)):
                with self.subTest(road=sRoad, stamp=sText):
                    if sTarget is None:
                        sExpected = self.then(self.then(sWant, sStamp, ('DATE',)), ('DATE',), ('VARCHAR', 40))
                    elif sTarget == 'zoned':
                        # at the session's zone, UTC
                        sZoned = ('TIMESTAMPTZ', 6)
                        sExpected = self.then(self.then(sWant, sStamp, sZoned), sZoned, ('VARCHAR', 60))
                    else:
                        sExpected = self.then(sWant, sStamp, sTarget)
                    self.assertEqual(self.outcome(sSql, sRead), sExpected)

    def test_timestamps_beyond_the_years_of_text(self):
        self.mSession.execute('CREATE TABLE HELD (ID INTEGER, S TIMESTAMP, D DATE, Z TIMESTAMP WITH TIME ZONE)', [])
        self.mSession.commit()
        for sText, sDays in self.BACK:
            for (sRoad, sSql, sRead, _), (_, sModule, sModuleRead, _) in zip(
                    self.roads('(%s - %d)' % (self.stamp(sText), sDays)),
                    self.roads("(TIMESTAMP '%s' - %d)" % (sText, sDays))):
                with self.subTest(road=sRoad, stamp=sText, back=sDays):
                    self.assertEqual(self.outcome(sSql, sRead), self.outcome(sModule, sModuleRead))

    def test_intervals(self):
        import datetime
        self.mSession.execute('CREATE TABLE HELD (ID INTEGER, D DATE)', [])
        self.mSession.execute("INSERT INTO HELD VALUES (1, DATE '2000-02-29')", [])
        self.mSession.commit()
        sDays = ('IDS', 6, 6, 'DAY TO SECOND')
        for sLater, sEarlier in self.SPANS:
            sSpan = (datetime.datetime.fromisoformat(sLater) - datetime.datetime.fromisoformat(sEarlier))
            sMicro = (sSpan.days * 86400 + sSpan.seconds) * 1000000 + sSpan.microseconds
            sAbs = abs(sMicro)
            sText = '%s%d %02d:%02d:%02d.%06d' % ('-' if sMicro < 0 else '+', sAbs // 86400000000,
                                                  sAbs // 3600000000 % 24, sAbs // 60000000 % 60,
                                                  sAbs // 1000000 % 60, sAbs % 1000000)
            sWant = self.mOracle.cast(('VARCHAR', 60), sText, sDays)
            sDifference = '(%s - %s)' % (self.stamp(sLater), self.stamp(sEarlier))
            # a DATE moved by it as the module moves one by its own interval of the same fields
            sMoved = self.outcome("SELECT CAST(D + INTERVAL '%s' DAY(6) TO SECOND(6) AS VARCHAR(40)) FROM HELD"
                                  % sText.lstrip('+'))
            for sRoad, sSql, sExpected in (
                    ('CAST', 'SELECT CAST(%s AS VARCHAR(40)) FROM DUAL' % sDifference,
                     self.then(sWant, sDays, ('VARCHAR', 40))),
                    ('||', "SELECT %s || '' FROM DUAL" % sDifference, self.then(sWant, sDays, ('VARCHAR', 4000))),
                    ('a DATE moved', 'SELECT CAST(D + %s AS VARCHAR(40)) FROM HELD' % sDifference, sMoved)):
                with self.subTest(road=sRoad, later=sLater, earlier=sEarlier):
                    self.assertEqual(self.outcome(sSql), sExpected)



class RetiredRulesTest(_StoreCase):
    """What the module's casts replaced is gone from a store made before once it is installed again: a text's
    BOOLEAN, the texts PostgreSQL's own datetimes and intervals were made to be read back, and a native
    number's comparison with a NUMBER and its key."""
    RETIRED = ('text_boolean', 'signed_year', 'stamp_text', 'time_text', 'interval_text', 'text_fits', 'native_cmp',
               'native_key', 'decimal_exponent')

    def test_the_replaced_functions_are_dropped(self):
        # as a store made before left them, the next start installing again
        gStore.mServer.psql('DROP TABLE %s; ' % pgstore.STAMP_TABLE + ' '.join(
            'CREATE FUNCTION vel_rules.%s RETURNS text LANGUAGE sql AS $$SELECT NULL::text$$;' % f for f in (
                'text_boolean(t text)', 'signed_year(v timestamp)', 'stamp_text(v timestamp)', 'time_text(v time)',
                'interval_text(v interval, lead int, frac int, a int)', 'text_fits(t text, a int)',
                'native_cmp(x float8, v numeric, p int)', 'native_key(x float8, p int)', 'decimal_exponent(v numeric)')),
            'velvaluesstore')
        gStore.mServer.make_store('velvalueskeeper', 'velvaluesstore')
        with pgstore.psycopg.connect(gDsn, autocommit=True) as sConn, sConn.cursor() as sCursor:
            sCursor.execute("SELECT proname FROM pg_proc WHERE pronamespace = 'vel_rules'::regnamespace "
                            "AND proname = ANY(%s)", [list(self.RETIRED)])
            self.assertEqual(sCursor.fetchall(), [])


class OneCopyOfTheRulesTest(_StoreCase):
    """The demo on PostgreSQL runs without the SQLite store's own value rules: the peer's modules for its
    --pg mode, a session and a statement where numbers meet, in an interpreter of their own."""

    SQLITE_RULES = ('peerlib.typedrules',)

    @staticmethod
    def ownInterpreter(aBody):
        """The last lines aBody prints, run in an interpreter of its own after the peer's modules are loaded and
        a store sStore installed on the test's cluster (aDictionary: with the live dictionary as --pg opens it)."""
        sPeer = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
        sScript = ('import sys\n'
                   'sys.path.insert(0, %r)\n'
                   'import peer\n'
                   'from peerlib import pgcatalog, pgstore\n'
                   'sStore = pgstore.PostgresStore(%r, pgcatalog.PgDictionary(None), 1.0)\n'
                   'sStore.install()\n'
                   'sSession = sStore.openSession("U1")\n' % (sPeer, gDsn)) + aBody + (
                   'sSession.close()\n'
                   'sStore.close()\n')
        sRun = subprocess.run([sys.executable, '-c', sScript], capture_output=True, text=True, timeout=120)
        assert sRun.returncode == 0, sRun.stderr
        return sRun.stdout.splitlines()

    def test_the_demo_loads_no_rules_of_the_sqlite_store(self):
        sRows, sModules = self.ownInterpreter(
            'print(sSession.execute("SELECT 1 FROM DUAL WHERE 0.1 + 0.2 = 0.3", []).mRows[0].mValues)\n'
            'print(sorted(m for m in sys.modules if m.startswith("peerlib.")))\n')[-2:]
        self.assertEqual(sRows, "[Decimal('1')]")
        self.assertEqual([m for m in self.SQLITE_RULES if "'%s'" % m in sModules], [])

    def test_the_demos_peer_never_loads_the_sqlite_engine(self):
        # the peer's modules, its store and live dictionary as --pg opens them, a session that writes,
        # reads, reads the dictionary and fails; the SQLite store alone needs the engine
        self.assertEqual(self.ownInterpreter(
            'sSession.execute("CREATE TABLE LEDGER (N NUMBER(10,2))", [])\n'
            'sSession.execute("INSERT INTO LEDGER VALUES (2.5)", [])\n'
            'print(sSession.execute("SELECT N FROM LEDGER", []).mRows[0].mValues)\n'
            'sSession.execute("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES", [])\n'
            'try:\n'
            '    sSession.execute("SELECT * FROM NO_SUCH_LEDGER", [])\n'
            'except Exception:\n'
            '    pass\n'
            'sSession.rollback()\n'
            'print("sqlite3" in sys.modules)\n')[-2:], ["[Decimal('2.50')]", 'False'])


if __name__ == '__main__':
    unittest.main()
