"""The SQLite store: statements the client runs keep their own meaning, and values
keep what the server would keep of them."""
import math
import os
import random
import re
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from decimal import ROUND_HALF_UP, Context, Decimal

from peerlib import dictionary, images as im, livedict
from peerlib.codec import NOT_APPLICABLE
from peerlib.store import SqliteSession, SqliteStore, StoreError
import valueoracle

ORACLE = os.environ.get('VEL_PEER_NUMERIC_ORACLE')


class SavepointTest(unittest.TestCase):
    def setUp(self):
        self.mStore = SqliteStore(':memory:')
        self.mSession = SqliteSession(self.mStore)

    def tearDown(self):
        self.mSession.close()
        self.mStore.close()

    def test_client_savepoints_outlive_the_statements_between(self):
        sSteps = [('CREATE TABLE S1 (A INTEGER)', None), ('SAVEPOINT SP1', None),
                  ('INSERT INTO S1 VALUES (1)', 1), ('RELEASE SAVEPOINT SP1', None),
                  ('SAVEPOINT SP2', None), ('INSERT INTO S1 VALUES (2)', 1), ('ROLLBACK TO SP2', None)]
        for sSql, sCount in sSteps:
            with self.subTest(sql=sSql):
                sReply = self.mSession.execute(sSql, [])
                if sCount is not None:
                    self.assertEqual(sReply.mRowCount, sCount)
        sRows = self.mSession.execute('SELECT A FROM S1', []).mRows
        self.assertEqual([r.mValues for r in sRows], [[1]])



class _StoreCase(unittest.TestCase):
    DICTIONARY = None

    def setUp(self):
        self.mStore = SqliteStore(':memory:', self.DICTIONARY() if self.DICTIONARY else None)
        self.addCleanup(self.mStore.close)
        self.mSession = SqliteSession(self.mStore, 'U1')
        self.addCleanup(self.mSession.close)

    def rows(self, aSql, aParams=None):
        return [r.mValues for r in self.mSession.execute(aSql, aParams or []).mRows]

    def error(self, aSql, aParams=None):
        with self.assertRaises(StoreError) as sRaised:
            self.mSession.execute(aSql, aParams or [])
        return sRaised.exception.mRecords[0].mSqlState, sRaised.exception.mRecords[0].mCode

    def refusal(self, aSql, aRoad=None):
        """(SQLSTATE, code, message) of the error the statement gets, executed or by aRoad."""
        with self.assertRaises(StoreError) as sRaised:
            (aRoad or (lambda aText: self.mSession.execute(aText, [])))(aSql)
        sRecord = sRaised.exception.mRecords[0]
        return sRecord.mSqlState, sRecord.mCode, sRecord.mMessage

    def attempt(self, aSql, aParams, aRead):
        """('OK', the first value aSql gives, or aRead reads after it) or ('ERR', code), its SQLSTATE the one the
        code has; rolled back either way."""
        try:
            sRows = self.rows(aSql, aParams)
            return 'OK', (self.rows(aRead) if aRead else sRows)[0][0]
        except StoreError as sErr:
            sRecord = sErr.mRecords[0]
            self.assertEqual(sRecord.mSqlState, valueoracle.sqlstate(sRecord.mCode), sRecord.mMessage)
            return 'ERR', sRecord.mCode
        finally:
            self.mSession.rollback()


class OracleOpen:
    """A test case's class with the oracle program open (mOracle)."""

    @classmethod
    def setUpClass(cls):
        cls.mOracle = valueoracle.Oracle(ORACLE)

    @classmethod
    def tearDownClass(cls):
        cls.mOracle.close()


class CharacterToNativeRoads:
    """A character value made a DOUBLE or a REAL: by CAST, written by INSERT and UPDATE, as a literal, as a
    bound value, from a VARCHAR column and through a block's variable, each road the value or the error the data-type layer gives (the
    oracle program's cast of a VARCHAR to the type). A store's test case with the oracle program open (mOracle)."""
    TEXTS = ['x', '1.5x', '--1', '+', '.', '1e', 'e5', '1,5', '1 000', '1d5', '0x1p3', 'NaN', 'Infinity', '-inf',
             '\uff11', ' 2.5 ', '-0.1', '5.', '+.5', '1e+3', '1e400', '-1e400', '1e-400', '1e39', '-3.5e38',
             '3.4028235e38', '1e-46', '-1e-50', '1.4e-45', '4.9e-324', '2e-324', '1.7976931348623157e308',
             '1.8e308', '2.2250738585072014e-308', '0.30000000000000004', '123456789.123456789']
    TYPES = (('DOUBLE', ('DOUBLE',)), ('REAL', ('REAL',)))
    # the roads a CAST takes (the SQLite store's CAST is SQLite's own)
    CASTS = True

    def outcome(self, aType, aSql, aParams, aRead):
        """('OK', the layer's text of the value aSql gives, or aRead reads after it) or ('ERR', code)."""
        sKind, sValue = self.attempt(aSql, aParams, aRead)
        return (sKind, sValue) if sKind == 'ERR' else self.mOracle.value(aType, sValue)

    def test_each_road_gives_the_layers_value_or_error(self):
        self.mSession.execute('CREATE TABLE GAUGE (ID INTEGER, D DOUBLE, R REAL)', [])
        self.mSession.execute('INSERT INTO GAUGE VALUES (1, 0, 0)', [])
        self.mSession.execute('CREATE TABLE DIAL (T VARCHAR(40))', [])
        self.mSession.commit()
        for sText in self.TEXTS:
            sLiteral = "'%s'" % sText
            self.mSession.execute('DELETE FROM DIAL', [])
            self.mSession.execute('INSERT INTO DIAL VALUES (?)', [[sText]])
            self.mSession.commit()
            for sName, sType in self.TYPES:
                sColumn = sName[0]
                sWant = self.mOracle.cast(('VARCHAR', 40), sText, sType)
                sRead = 'SELECT %s FROM GAUGE WHERE ID = 2' % sColumn
                sUpdated = 'SELECT %s FROM GAUGE WHERE ID = 1' % sColumn
                for sRoad, sSql, sParams, sAfter in (
                        ('CAST', 'SELECT CAST(%s AS %s) FROM DUAL' % (sLiteral, sName), None, None),
                        ('CAST of a parameter', 'SELECT CAST(? AS %s) FROM DUAL' % sName, [[sText]], None),
                        ('INSERT', 'INSERT INTO GAUGE (ID, %s) VALUES (2, %s)' % (sColumn, sLiteral), None, sRead),
                        ('INSERT of a parameter', 'INSERT INTO GAUGE (ID, %s) VALUES (2, ?)' % sColumn, [[sText]],
                         sRead),
                        ('UPDATE', 'UPDATE GAUGE SET %s = %s WHERE ID = 1' % (sColumn, sLiteral), None, sUpdated),
                        ('UPDATE of a parameter', 'UPDATE GAUGE SET %s = ? WHERE ID = 1' % sColumn, [[sText]],
                         sUpdated),
                        ('a block\'s variable', 'DECLARE v %s; BEGIN v := %s; UPDATE GAUGE SET %s = v WHERE ID = 1; '
                         'END;' % (sName, sLiteral, sColumn), None, sUpdated),
                        ('CAST of a column', 'SELECT CAST(T AS %s) FROM DIAL' % sName, None, None),
                        ('INSERT of a column', 'INSERT INTO GAUGE (ID, %s) SELECT 2, T FROM DIAL' % sColumn, None,
                         sRead)):
                    if sRoad.startswith('CAST') and not self.CASTS:
                        continue
                    with self.subTest(road=sRoad, type=sName, text=sText):
                        self.assertEqual(self.outcome(sType, sSql, sParams, sAfter), sWant)


@unittest.skipUnless(ORACLE, 'VEL_PEER_NUMERIC_ORACLE names the oracle program (CTest sets it)')
class CharacterToNativeTest(CharacterToNativeRoads, OracleOpen, _StoreCase):
    """A character value written into a DOUBLE or a REAL on the SQLite store (its CAST is SQLite's)."""
    CASTS = False

class DeclaredTypeTest(_StoreCase):
    def test_a_spaced_interval_column_is_read_back(self):
        self.mSession.execute('CREATE TABLE SPAN (D INTERVAL DAY( 2 ) TO SECOND( 6 ), '
                              'S interval  second( 3 , 1 ))', [])
        self.mSession.execute("INSERT INTO SPAN VALUES (INTERVAL '3 04:05:06.5' DAY TO SECOND, "
                              "INTERVAL '125.5' SECOND(3,1))", [])
        sReply = self.mSession.execute('SELECT D, S FROM SPAN', [])
        self.assertEqual([(c.mType, c.mPrecision, c.mScale, c.mIndicator) for c in sReply.mColumns],
                         [(im.INTERVAL_DS, 2, 6, 10), (im.INTERVAL_DS, 3, 1, 6)])
        self.assertEqual(sReply.mRows[0].mValues, ['3 04:05:06.5', '0 00:02:05.5'])


class DatetimePrecisionTest(_StoreCase):
    """A datetime is kept at its column's fractional precision, rounded half up as the data-type layer
    rounds, the carry going on into the seconds, minutes and days; a DATE keeps whole seconds."""
    # (declared type, literal keyword, text written, text kept)
    CASES = [
        ('TIME(3)', 'TIME', '01:02:03.456789', '01:02:03.457'),
        ('TIME(3)', 'TIME', '01:02:03.4564', '01:02:03.456'),
        ('TIME(0)', 'TIME', '01:02:03.5', '01:02:04'),
        ('TIME(0)', 'TIME', '01:02:03.499999', '01:02:03'),
        ('TIME(2)', 'TIME', '10:59:59.995', '11:00:00'),
        ('TIME(1)', 'TIME', '23:59:59.96', '00:00:00'),
        ('TIME', 'TIME', '01:02:03.456789', '01:02:03.456789'),
        ('TIMESTAMP(2)', 'TIMESTAMP', '2026-12-31 23:59:59.996', '2027-01-01 00:00:00'),
        ('TIMESTAMP(0)', 'TIMESTAMP', '2024-02-28 23:59:59.5', '2024-02-29 00:00:00'),
        ('TIMESTAMP(4)', 'TIMESTAMP', '2026-03-01 09:15:30.12345', '2026-03-01 09:15:30.1235'),
        ('TIMESTAMP(3) WITH TIME ZONE', 'TIMESTAMP', '2026-01-01 23:59:59.9995 +09:00', '2026-01-02 00:00:00+09:00'),
        ('TIME(1) WITH TIME ZONE', 'TIME', '01:02:03.45 -03:30', '01:02:03.5-03:30'),
        ('DATE', 'TIMESTAMP', '2026-03-01 09:15:30.9', '2026-03-01 09:15:30'),
    ]

    def test_every_road_keeps_the_columns_precision(self):
        for sType, sKeyword, sWritten, sKept in self.CASES:
            with self.subTest(type=sType, value=sWritten):
                self.setUp()
                sLiteral = "%s '%s'" % (sKeyword, sWritten)
                for sSql in ('CREATE TABLE MOMENT (ID INTEGER, V %s)' % sType,
                             'INSERT INTO MOMENT VALUES (1, %s)' % sLiteral,
                             'INSERT INTO MOMENT (ID) VALUES (3)',
                             'UPDATE MOMENT SET V = %s WHERE ID = 3' % sLiteral,
                             'INSERT INTO MOMENT SELECT 4, %s FROM DUAL' % sLiteral,
                             'CREATE TABLE MOMENT_COPY AS SELECT * FROM MOMENT'):
                    self.mSession.execute(sSql, [])
                # a parameter comes as the text of its image
                self.mSession.execute('INSERT INTO MOMENT VALUES (?, ?)', [[2, sWritten]])
                self.assertEqual(self.rows('SELECT ID, V FROM MOMENT ORDER BY ID'),
                                 [[i, sKept] for i in (1, 2, 3, 4)])
                sFound = "%s '%s'" % (sKeyword, sKept)
                self.assertEqual(self.rows('SELECT COUNT(*) FROM MOMENT WHERE V = %s' % sFound), [[4]])
                self.assertEqual(self.rows('SELECT COUNT(*) FROM MOMENT_COPY WHERE V = %s' % sFound), [[3]])

    def test_a_value_rounded_beyond_the_range_is_refused(self):
        self.mSession.execute('CREATE TABLE MOMENT (V TIMESTAMP(0))', [])
        self.assertEqual(self.error("INSERT INTO MOMENT VALUES (TIMESTAMP '9999-12-31 23:59:59.5')"), ('22008', 12126))
        self.assertEqual(self.rows('SELECT COUNT(*) FROM MOMENT'), [[0]])


class CreateAsTest(_StoreCase):
    DICTIONARY = livedict.LiveDictionary

    def test_a_copy_keeps_the_declared_types_of_its_source(self):
        self.mSession.execute('CREATE TABLE SOURCE (B BIGINT, P NUMBER(10,2), D INTERVAL DAY TO SECOND, '
                              'V VARCHAR(5), T TIMESTAMP(3))', [])
        self.mSession.execute("INSERT INTO SOURCE VALUES (9000000000, 24.5, INTERVAL '10 12:00:00' DAY TO SECOND, "
                              "'abc', TIMESTAMP '2026-03-01 09:15:30.125')", [])
        # (an expression's type is the value rules', which the PostgreSQL store's tests hold)
        sReply = self.mSession.execute('CREATE TABLE COPY AS SELECT B, P, D, V, T FROM SOURCE', [])
        self.assertEqual(sReply.mFunctionCode, 9)
        sCopy = self.mSession.execute('SELECT * FROM COPY', [])
        self.assertEqual([(c.mName, c.mType, c.mPrecision, c.mScale) for c in sCopy.mColumns],
                         [('B', im.NATIVE_BIGINT, 63, 0), ('P', im.NUMBER, 10, 2),
                          ('D', im.INTERVAL_DS, 2, 6), ('V', im.VARCHAR, 5, NOT_APPLICABLE),
                          ('T', im.TIMESTAMP, 3, NOT_APPLICABLE)])
        self.assertEqual(sCopy.mRows[0].mValues,
                         [9000000000, Decimal('24.5'), '10 12:00:00', 'abc', '2026-03-01 09:15:30.125'])
        self.assertEqual(self.rows("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'COPY' "
                                   'ORDER BY ORDINAL_POSITION'),
                         [['NATIVE_BIGINT'], ['NUMBER'], ['INTERVAL DAY TO SECOND'], ['CHARACTER VARYING'],
                          ['TIMESTAMP WITHOUT TIME ZONE']])


if __name__ == '__main__':
    unittest.main()


def bits(aValue):
    """A float's image: tells -0.0 from 0.0 and one NaN from another value."""
    return struct.pack('<d', aValue)


class FloatingPointTest(_StoreCase):
    """DOUBLE and REAL values as the server keeps them, Python being the oracle: float() of text is
    correctly rounded, struct's 'f' is single precision."""

    def setUp(self):
        super().setUp()
        self.mSession.execute('CREATE TABLE GAUGE (ID INTEGER, D DOUBLE, R REAL)', [])

    def test_text_of_random_values_reads_back_bit_equal(self):
        # the fast path sends a double as its shortest exact text to a character marker
        sRandom = random.Random(2026)
        sDoubles, sSingles = [], []
        while len(sDoubles) < 2000:
            sDouble = struct.unpack('<d', struct.pack('<Q', sRandom.getrandbits(64)))[0]
            sSingle = struct.unpack('<f', struct.pack('<I', sRandom.getrandbits(32)))[0]
            if math.isfinite(sDouble) and math.isfinite(sSingle):
                sDoubles.append(sDouble)
                sSingles.append(sSingle)
        self.mSession.execute('INSERT INTO GAUGE VALUES (?, ?, ?)',
                              [[i, repr(d), repr(f)] for i, (d, f) in enumerate(zip(sDoubles, sSingles))])
        sRows = self.rows('SELECT D, R FROM GAUGE ORDER BY ID')
        self.assertEqual([bits(d) for d, _ in sRows], [bits(d) for d in sDoubles])
        self.assertEqual([bits(r) for _, r in sRows], [bits(f) for f in sSingles])

    def test_values_the_rules_keep_or_refuse(self):
        NAN, INF = float('nan'), float('inf')
        for sValue, sDouble, sReal in (
                ('-0', -0.0, -0.0), (-0.0, -0.0, -0.0), ('-1e-50', -1e-50, -0.0), ('1e-400', ('22003', 12007), 0.0),
                ('1e-50', 1e-50, 0.0), (1e-50, 1e-50, 0.0),
                ('3.4028235E+38', 3.4028235e38, 3.4028234663852886e38), ('3.5E+38', 3.5e38, ('22003', 12007)),
                (3.5e38, 3.5e38, ('22003', 12023)), (INF, ('22003', 12007), INF), (-INF, ('22003', 12007), -INF),
                (NAN, ('22003', 12007), NAN), ('NaN', ('22018', 12059), ('22018', 12059)),
                ('0.1', 0.1, 0.10000000149011612), (16777217, 16777217.0, 16777216.0)):
            for sColumn, sWant in (('D', sDouble), ('R', sReal)):
                with self.subTest(value=sValue, column=sColumn):
                    sInsert = 'INSERT INTO GAUGE (ID, %s) VALUES (?, ?)' % sColumn
                    if isinstance(sWant, tuple):
                        self.assertEqual(self.error(sInsert, [[1, sValue]]), sWant)
                        continue
                    self.mSession.execute(sInsert, [[1, sValue]])
                    self.assertEqual([bits(r[0]) for r in self.rows('SELECT %s FROM GAUGE' % sColumn)], [bits(sWant)])
                    self.mSession.execute('DELETE FROM GAUGE', [])

    def test_what_is_read_is_what_is_queried(self):
        self.mSession.execute('INSERT INTO GAUGE VALUES (?, ?, ?)',
                              [[1, 1e-300, 1e-50], [2, '-0', '-0'], [3, 2.5, float('nan')]])
        self.assertEqual(self.rows('SELECT ID, R FROM GAUGE WHERE R > 0 AND R < 1'), [])
        self.assertEqual(self.rows('SELECT ID FROM GAUGE WHERE R = 0 ORDER BY ID'), [[1], [2]])
        self.assertEqual(self.rows('SELECT ID FROM GAUGE WHERE D = 0'), [[2]])
        self.assertEqual(self.rows('SELECT ID FROM GAUGE WHERE R IS NULL'), [])
        self.assertTrue(math.isnan(self.rows('SELECT R FROM GAUGE WHERE ID = 3')[0][0]))


class BinaryAndEmptyTest(_StoreCase):
    def setUp(self):
        super().setUp()
        self.mSession.execute('CREATE TABLE CRATE (ID INTEGER, B VARBINARY(8), V VARCHAR(8), L LONG VARBINARY)', [])

    def test_hexadecimal_text_is_stored_as_its_bytes(self):
        # SQLite must not read hex that looks like a number as one
        sValues = [b'\x10\xe5', b'\x00\x00\x01', b'\x12\x34', b'\x00', b'\x1e\x10', b'\x99\x99\x99\x99', b'\xff']
        self.mSession.execute('INSERT INTO CRATE (ID, B, L) VALUES (?, ?, ?)',
                              [[i, v.hex().upper(), v.hex()] for i, v in enumerate(sValues)])
        self.mSession.execute("INSERT INTO CRATE (ID, B) VALUES (7, ' 0a 1B')", [])
        self.assertEqual(self.rows('SELECT B, L FROM CRATE ORDER BY ID'),
                         [[v, v] for v in sValues] + [[b'\x0a\x1b', None]])
        self.assertEqual(self.rows('SELECT ID FROM CRATE WHERE B = ?', [[b'\x10\xe5']]), [[0]])
        for sText, sWant in (('zz', ('22003', 12011)), ('ABC', ('22003', 12011)), ('00' * 9, ('22001', 12002))):
            with self.subTest(text=sText):
                self.assertEqual(self.error('INSERT INTO CRATE (ID, B) VALUES (?, ?)', [[9, sText]]), sWant)

    def test_an_empty_value_is_null_when_written_read_and_queried(self):
        self.mSession.execute("INSERT INTO CRATE (ID, B, V) VALUES (1, '', '')", [])
        self.mSession.execute("INSERT INTO CRATE (ID, V) VALUES (2, 'x')", [])
        self.mSession.execute("UPDATE CRATE SET V = '' WHERE ID = 2", [])
        self.assertEqual(self.rows('SELECT ID, B, V FROM CRATE ORDER BY ID'), [[1, None, None], [2, None, None]])
        self.assertEqual(self.rows('SELECT ID FROM CRATE WHERE V IS NULL AND B IS NULL ORDER BY ID'), [[1], [2]])
        self.assertEqual(self.rows("SELECT ID FROM CRATE WHERE V = ''"), [])
        self.mSession.execute('CREATE TABLE NAMED (V VARCHAR(4) NOT NULL)', [])
        self.assertEqual(self.error("INSERT INTO NAMED VALUES ('')")[0], '23000')


class TwoWritersTest(unittest.TestCase):
    """One writer at a time: another session's change waits for the first one's end."""
    DICTIONARY = None

    def setUp(self):
        self.mDir = tempfile.mkdtemp(prefix='velpeer-writers-')
        self.addCleanup(shutil.rmtree, self.mDir, True)
        self.mStore = SqliteStore(os.path.join(self.mDir, 'store.db'), self.DICTIONARY() if self.DICTIONARY else None)
        self.addCleanup(self.mStore.close)
        self.mFirst, self.mSecond = SqliteSession(self.mStore, 'U1'), SqliteSession(self.mStore, 'U1')
        for sSession in (self.mFirst, self.mSecond):
            self.addCleanup(sSession.close)
        self.mFirst.execute('CREATE TABLE LEDGER (N INTEGER)', [])
        self.mFirst.commit()
        self.mFirst.execute('INSERT INTO LEDGER VALUES (1)', [])

    def secondWrite(self):
        """(error or None, seconds) of the second session's INSERT, run beside this thread."""
        sOutcome = []

        def write():
            sStart = time.monotonic()
            try:
                self.mSecond.execute('INSERT INTO LEDGER VALUES (2)', [])
                sOutcome.append((None, time.monotonic() - sStart))
            except StoreError as sErr:
                sOutcome.append((sErr, time.monotonic() - sStart))
        sThread = threading.Thread(target=write)
        sThread.start()
        return sThread, sOutcome

    def test_a_second_writer_goes_on_when_the_first_commits(self):
        sThread, sOutcome = self.secondWrite()
        time.sleep(0.5)
        self.mFirst.commit()
        sThread.join(10)
        self.assertIsNone(sOutcome[0][0])
        self.mSecond.commit()
        self.assertEqual(self.mFirst.execute('SELECT N FROM LEDGER ORDER BY N', []).mRows[1].mValues, [2])

    def test_a_second_writer_fails_after_waiting_five_seconds(self):
        sThread, sOutcome = self.secondWrite()
        sThread.join(20)
        sErr, sWaited = sOutcome[0]
        self.assertEqual((sErr.mRecords[0].mSqlState, sErr.mRecords[0].mMessage), ('42000', 'database is locked'))
        self.assertGreater(sWaited, 4.5)


class TwoWritersDictionaryTest(TwoWritersTest):
    """The same beside the attached dictionary, whose databases the waiting session must not hold."""
    DICTIONARY = dictionary.Dictionary

    test_a_second_writer_fails_after_waiting_five_seconds = None


class WithClauseTest(_StoreCase):
    def test_a_change_led_by_a_with_clause_is_a_change(self):
        self.mSession.execute('CREATE TABLE LEDGER (N INTEGER, R REAL)', [])
        sReply = self.mSession.execute('WITH c AS (SELECT 5 AS N) INSERT INTO LEDGER (N) SELECT N FROM c', [])
        self.assertEqual((sReply.mRowCount, sReply.mColumns), (1, None))
        self.assertEqual(self.rows('SELECT N FROM LEDGER'), [[5]])
        # its values are held to their columns' types as any INSERT's
        self.assertEqual(self.error("WITH c AS (SELECT 'x' AS R) INSERT INTO LEDGER (R) SELECT R FROM c")[0], '22018')
        self.assertEqual(self.rows('WITH c AS (SELECT 7 AS N) SELECT N FROM c'), [[7]])


class PrepareTest(_StoreCase):
    def test_a_binary_literal_prepares(self):
        self.mSession.execute('CREATE TABLE HEXES (B VARBINARY(4))', [])
        for sSql in ("SELECT X'DDEEFF' FROM DUAL", "SELECT X'DDEEFF' INTO ? FROM DUAL",
                     "INSERT INTO HEXES VALUES (X'C3FF')", "CREATE TABLE HEXCOPY AS SELECT X'FF' AS B FROM DUAL"):
            with self.subTest(sSql):
                self.mSession.prepare(sSql)


class ReaderBesideWriterTest(unittest.TestCase):
    """A change that holds the store's write lock keeps no other session from reading."""

    def test_another_session_reads_while_a_change_waits_for_its_commit(self):
        sDir = tempfile.mkdtemp(prefix='velpeer-reader-')
        self.addCleanup(shutil.rmtree, sDir, True)
        for sPath in (os.path.join(sDir, 'store.db'), ':memory:'):
            with self.subTest(sPath):
                sStore = SqliteStore(sPath)
                self.addCleanup(sStore.close)
                sWriter, sReader = SqliteSession(sStore, 'U1'), SqliteSession(sStore, 'U1')
                self.addCleanup(sWriter.close)
                self.addCleanup(sReader.close)
                sWriter.execute('CREATE TABLE TALLY (N INTEGER)', [])
                sWriter.commit()
                sWriter.execute('INSERT INTO TALLY VALUES (1)', [])
                self.assertEqual(sReader.execute('SELECT 1 FROM DUAL', []).mRows[0].mValues, [1])
                sWriter.commit()


class OlderStoreTest(_StoreCase):
    def test_a_table_of_an_older_store_takes_changes(self):
        # made before binary columns were marked: SQLite turned hex text that looked like a number into one
        self.mSession.mConn.execute('CREATE TABLE OLDBIN (ID INTEGER, B VARBINARY(4))')
        self.mSession.mConn.execute("INSERT INTO OLDBIN VALUES (1, '10E5')")
        self.mSession.execute("INSERT INTO OLDBIN VALUES (2, '0A0B')", [])
        self.mSession.execute('UPDATE OLDBIN SET ID = ID + 10', [])
        self.assertEqual(self.rows('SELECT ID FROM OLDBIN ORDER BY ID'), [[11], [12]])


# A change prepared, run and committed, the schema changed (by the same session or by another that
# commits), the change prepared and run again: a Prepare compiles the text with EXPLAIN.
_REPREPARE_CHILD = r'''
import os, sys
sys.path.insert(0, sys.argv[1])
from peerlib.store import SqliteSession, SqliteStore
from peerlib import livedict
CHANGES = ('INSERT INTO T (A, B) VALUES (1, 2)', 'UPDATE T SET B = B + 1', 'DELETE FROM T WHERE A = 1')
SCHEMA_CHANGES = (['DROP TABLE T', 'CREATE TABLE T (A INTEGER, B INTEGER)'],
                  ['ALTER TABLE U ADD COLUMN V2 INTEGER'], ['ALTER TABLE T ADD COLUMN C INTEGER'],
                  ['ALTER TABLE U RENAME TO U2'], ['CREATE INDEX T_B ON T (B)', 'DROP TABLE U'])
for sDir in sys.argv[3:]:
    # the mechanism at its plainest, on a connection as the store makes them
    sStore = SqliteStore(os.path.join(sDir, 'plain.db'))
    sConn = sStore.connect()
    sConn.execute('CREATE TABLE P (A INTEGER)')
    for sRound in range(3):
        sConn.execute('EXPLAIN INSERT INTO P VALUES (1)').fetchall()
        sConn.execute('INSERT INTO P VALUES (1)')
        sConn.execute('DROP TABLE P')
        sConn.execute('CREATE TABLE P (A INTEGER)')
    sConn.close()
    sStore.close()
    for sLive in {'plain': (False,), 'live': (True,), 'both': (False, True)}[sys.argv[2]]:
        for sChange in CHANGES:
            for sSchemaChange in SCHEMA_CHANGES:
                for sBySecond in (False, True):
                    sPath = os.path.join(sDir, 'store.db')
                    sStore = SqliteStore(sPath, livedict.LiveDictionary() if sLive else None)
                    sFirst, sSecond = SqliteSession(sStore, 'U1'), SqliteSession(sStore, 'U1')
                    for sSql in ('CREATE TABLE T (A INTEGER, B INTEGER)', 'CREATE TABLE U (V INTEGER)'):
                        sFirst.execute(sSql, [])
                    sFirst.commit()
                    for sRound in range(2):
                        sFirst.prepare(sChange)
                        sFirst.execute(sChange, [])
                        sFirst.commit()
                        if sRound == 0:
                            sBy = sSecond if sBySecond else sFirst
                            for sSql in sSchemaChange:
                                sBy.execute(sSql, [])
                            sBy.commit()
                    for sSession in (sFirst, sSecond):
                        sSession.close()
                    sStore.close()
                    os.remove(sPath)
print('survived', flush=True)
os._exit(0)       # what the interpreter's own shutdown does is no business of this test
'''


class ReprepareAfterSchemaChangeTest(unittest.TestCase):
    """A change prepared again after any schema change, in one session or after another session's
    committed DDL, at store paths of several lengths (what a stale program reads depends on where
    things lie). Under valgrind, where the machine has it, any read of what a schema change freed fails
    the test, whether or not it crashes."""

    def replay(self, aDictionaries, aPathLengths, aValgrind=None):
        sDirs = []
        for sLength in aPathLengths:
            sDir = tempfile.mkdtemp(prefix='velpeer-reprepare-')
            self.addCleanup(shutil.rmtree, sDir, True)
            sDirs.append(os.path.join(sDir, 'd' * sLength))
            os.mkdir(sDirs[-1])
        sPeer = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        sCommand = [sys.executable, '-c', _REPREPARE_CHILD, sPeer, aDictionaries] + sDirs
        sEnv = dict(os.environ, PYTHONDONTWRITEBYTECODE='1')
        if aValgrind:
            # reads of freed memory are the fault; Python's own allocator reads what valgrind calls wild
            sCommand = [aValgrind, '-q', '--error-exitcode=99', '--undef-value-errors=no'] + sCommand
            sEnv['PYTHONMALLOC'] = 'malloc'
        sRun = subprocess.run(sCommand, capture_output=True, text=True, env=sEnv, timeout=250)
        self.assertEqual((sRun.returncode, sRun.stdout.strip()), (0, 'survived'), sRun.stderr[-4000:])

    def test_the_store_survives_a_reprepare_after_every_kind_of_schema_change(self):
        self.replay('both', (1, 9, 40, 77))

    def test_a_reprepare_reads_nothing_a_schema_change_freed(self):
        sValgrind = shutil.which('valgrind')
        if sValgrind is None:
            self.skipTest('valgrind is not installed')
        self.replay('plain', (20,), sValgrind)


class _FileStoreCase(unittest.TestCase):
    """Sessions of a store file with a short lock wait, made by session()."""
    DICTIONARY = None
    LOCK_WAIT = 0.2

    def setUp(self):
        sDir = tempfile.mkdtemp(prefix='velpeer-locks-')
        self.addCleanup(shutil.rmtree, sDir, True)
        self.mStore = SqliteStore(os.path.join(sDir, 'store.db'), self.DICTIONARY() if self.DICTIONARY else None,
                                  self.LOCK_WAIT)
        self.addCleanup(self.mStore.close)

    def session(self):
        sSession = SqliteSession(self.mStore, 'U1')
        self.addCleanup(sSession.close)
        return sSession

    def refusal(self, aSession, aSql):
        with self.assertRaises(StoreError) as sRaised:
            aSession.execute(aSql, [])
        sRecord = sRaised.exception.mRecords[0]
        return sRecord.mSqlState, sRecord.mCode, sRecord.mMessage


class RefusedCommitTest(_FileStoreCase):
    """A commit the store refuses while another session reads is reported rolled back: it is."""

    def test_a_refused_commit_leaves_nothing_and_holds_no_lock(self):
        def byCommand(aWriter):
            # the Transaction command's road: the session reports any failure as 40000
            with self.assertRaises(sqlite3.OperationalError) as sRaised:
                aWriter.commit()
            return str(sRaised.exception)

        def byText(aWriter):
            sState, sCode, sMessage = self.refusal(aWriter, 'COMMIT')
            self.assertEqual((sState, sCode), ('40000', 90014))
            return sMessage

        for sRoad, sCommit in (('Transaction command', byCommand), ('COMMIT typed', byText)):
            with self.subTest(sRoad):
                sWriter, sReader = self.session(), self.session()
                sWriter.execute('CREATE TABLE TILL (N INTEGER)', [])
                sWriter.commit()
                sReader.execute('BEGIN', [])
                self.assertEqual(sReader.execute('SELECT COUNT(*) FROM TILL', []).mRows[0].mValues, [0])
                sWriter.execute('INSERT INTO TILL VALUES (1)', [])
                self.assertEqual(sCommit(sWriter), 'database is locked')
                self.assertFalse(sWriter.inTransaction())
                # nothing of it holds the others up: a new session reads, the reader goes on
                self.assertEqual(self.session().execute('SELECT COUNT(*) FROM TILL', []).mRows[0].mValues, [0])
                self.assertEqual(sReader.execute('SELECT COUNT(*) FROM TILL', []).mRows[0].mValues, [0])
                sReader.commit()
                # a retried commit stores nothing; the application's retry of its work stores it once
                sWriter.commit()
                sWriter.execute('INSERT INTO TILL VALUES (1)', [])
                sWriter.commit()
                self.assertEqual(self.session().execute('SELECT N FROM TILL', []).mRows[0].mValues, [1])
                self.assertEqual(len(self.session().execute('SELECT N FROM TILL', []).mRows), 1)
                sWriter.execute('DROP TABLE TILL', [])
                sWriter.commit()


class NothingChangedTest(_FileStoreCase):
    """A change that changed no row, or was refused, holds no lock: another session writes at once, and
    the first is told no transaction began."""
    DICTIONARY = livedict.LiveDictionary

    def test_a_write_that_changed_nothing_keeps_no_one_waiting(self):
        sFirst, sSecond = self.session(), self.session()
        sFirst.execute('CREATE TABLE WAREHOUSE (WH_ID INTEGER PRIMARY KEY, NAME VARCHAR(5))', [])
        sFirst.execute("INSERT INTO WAREHOUSE VALUES (1, 'oak')", [])
        sFirst.commit()
        for sSql in ('DELETE FROM WAREHOUSE WHERE WH_ID = 999', "UPDATE WAREHOUSE SET NAME = 'ash' WHERE WH_ID = 999",
                     'INSERT INTO WAREHOUSE SELECT WH_ID + 5, NAME FROM WAREHOUSE WHERE WH_ID = 999',
                     "INSERT INTO WAREHOUSE VALUES (1, 'dup')", "INSERT INTO WAREHOUSE VALUES (7, 'far too long')"):
            with self.subTest(sSql):
                try:
                    sReply = sFirst.execute(sSql, [])
                    self.assertEqual((sReply.mRowCount, sReply.mTxnStarted), (0, 0))
                except StoreError:
                    pass
                self.assertFalse(sFirst.inTransaction())
                self.assertEqual(sSecond.execute("INSERT INTO WAREHOUSE VALUES (2, 'elm')", []).mRowCount, 1)
                sSecond.rollback()
        # a change that changed rows holds them until its end
        self.assertEqual(sFirst.execute('DELETE FROM WAREHOUSE WHERE WH_ID = 1', []).mTxnStarted, 1)
        self.assertEqual(self.refusal(sSecond, "INSERT INTO WAREHOUSE VALUES (2, 'elm')"),
                         ('42000', 90001, 'database is locked'))
        sFirst.rollback()


class LockedDdlTest(_FileStoreCase):
    """Every statement that meets another session's write lock gets the lock error after the wait, the
    statements the peer carries out itself as the others, and none of them leaves anything behind."""
    DICTIONARY = livedict.LiveDictionary

    def test_every_statement_under_another_sessions_write_lock_gets_the_lock_error(self):
        sHolder, sOther = self.session(), self.session()
        for sSql in ('CREATE TABLE SHELF (A INTEGER, B INTEGER)', 'CREATE INDEX SHELF_B ON SHELF (B)',
                     'CREATE VIEW SHELF_V AS SELECT A FROM SHELF'):
            sHolder.execute(sSql, [])
        sHolder.commit()
        sSchema = sHolder.mConn.execute('SELECT type, name, sql FROM sqlite_master ORDER BY name').fetchall()
        sHolder.execute('INSERT INTO SHELF VALUES (1, 2)', [])
        for sSql in ('DROP TABLE SHELF', 'DROP INDEX SHELF_B', 'DROP VIEW SHELF_V', "COMMENT ON TABLE SHELF IS 'x'",
                     'CREATE OR REPLACE VIEW SHELF_V AS SELECT B FROM SHELF',
                     'ALTER TABLE SHELF ADD CONSTRAINT SHELF_PK PRIMARY KEY (A)',
                     'ALTER TABLE SHELF ALTER COLUMN A SET NOT NULL',
                     'CREATE TABLE BOX (N INTEGER)', 'INSERT INTO SHELF VALUES (3, 4)'):
            with self.subTest(sSql):
                self.assertEqual(self.refusal(sOther, sSql), ('42000', 90001, 'database is locked'))
                self.assertFalse(sOther.inTransaction())
        sHolder.commit()
        self.assertEqual(sOther.mConn.execute('SELECT type, name, sql FROM sqlite_master ORDER BY name').fetchall(),
                         sSchema)
        sOther.execute('DROP TABLE SHELF', [])
        sOther.commit()


class DropColumnTest(_StoreCase):
    DICTIONARY = livedict.LiveDictionary

    def test_a_column_an_index_or_a_view_uses_is_refused_in_the_peers_words(self):
        self.mSession.execute('CREATE TABLE RACK (A INTEGER, B INTEGER, C INTEGER, D INTEGER)', [])
        for sSql in ('CREATE INDEX RACK_B ON RACK (B)', 'CREATE INDEX RACK_SUM ON RACK (A + 1)',
                     'CREATE VIEW RACK_V AS SELECT RACK.C FROM RACK'):
            self.mSession.execute(sSql, [])
        for sColumn, sWords in (('B', 'index RACK_B uses it'), ('A', 'index RACK_SUM uses it'),
                                ('C', 'view RACK_V uses it')):
            with self.subTest(sColumn):
                self.assertEqual(self.refusal('ALTER TABLE RACK DROP COLUMN %s' % sColumn),
                                 ('42000', 90001, 'cannot drop column %s: %s' % (sColumn, sWords)))
        self.mSession.execute('ALTER TABLE RACK DROP COLUMN D', [])
        self.assertEqual([c.mName for c in self.mSession.execute('SELECT * FROM RACK', []).mColumns], ['A', 'B', 'C'])


class QuotedNameTest(_StoreCase):
    """A quoted name has no escape: a doubled quote in a name made is two names, the server's syntax error."""
    DICTIONARY = livedict.LiveDictionary

    def test_a_doubled_quote_in_a_name_made_is_a_syntax_error(self):
        self.mSession.execute('CREATE TABLE PLAIN (X INTEGER)', [])
        sSchema = self.mSession.mConn.execute('SELECT name, sql FROM main.sqlite_master ORDER BY name').fetchall()
        for sSql, sNear in (('create table "a ""q"" b" (x integer)', '"q"'),
                            ('CREATE TABLE T2 ("x""y" INTEGER)', '"y"'),
                            ('CREATE TABLE "t""" AS SELECT 1 AS N FROM DUAL', '""'),
                            ('CREATE VIEW "v""w" AS SELECT X FROM PLAIN', '"w"'),
                            ('CREATE INDEX "i""j" ON PLAIN (X)', '"j"'),
                            ('ALTER TABLE PLAIN RENAME TO "p""q"', '"q"'),
                            ('ALTER TABLE PLAIN ADD COLUMN "m""n" INTEGER', '"n"')):
            for sRoad in (self.mSession.prepare, lambda aSql: self.mSession.execute(aSql, [])):
                with self.subTest(sSql, road=sRoad):
                    with self.assertRaises(StoreError) as sRaised:
                        sRoad(sSql)
                    sRecord = sRaised.exception.mRecords[0]
                    self.assertEqual((sRecord.mSqlState, sRecord.mCode, sRecord.mMessage),
                                     ('42000', 90001, 'near "%s": syntax error' % sNear))
        self.assertEqual(self.mSession.mConn.execute('SELECT name, sql FROM main.sqlite_master ORDER BY name')
                         .fetchall(), sSchema)
        # names with blanks, and quotes doubled in a literal, are made as ever
        self.mSession.execute('CREATE TABLE "a q b" (X INTEGER)', [])
        self.mSession.execute("CREATE TABLE SAYING (S VARCHAR(10) DEFAULT 'it''s')", [])
        self.mSession.execute('INSERT INTO "a q b" VALUES (1)', [])
        self.assertEqual(self.rows('SELECT X FROM "a q b"'), [[1]])

    def test_a_doubled_quote_in_a_query_after_as_is_a_name_and_its_alias(self):
        self.mSession.execute('CREATE TABLE QA (A INTEGER)', [])
        self.mSession.execute('INSERT INTO QA VALUES (7)', [])
        for sSql in ('CREATE VIEW QV AS SELECT "A""B" FROM QA', 'CREATE TABLE QC AS SELECT "A""B" FROM QA'):
            with self.subTest(sSql):
                self.mSession.execute(sSql, [])
                sReply = self.mSession.execute('SELECT * FROM %s' % sSql.split()[2], [])
                self.assertEqual(([c.mName for c in sReply.mColumns], [r.mValues for r in sReply.mRows]),
                                 (['B'], [[7]]))

    def test_a_quoted_name_is_always_a_name(self):
        self.mSession.execute("CREATE TABLE QN (A INTEGER, B VARCHAR(10))", [])
        self.mSession.execute("INSERT INTO QN VALUES (1, 'x')", [])
        for sSql, sName in (('insert into QN values (2, "hello")', 'hello'),
                            ('select "ZZ" from QN', 'ZZ'),
                            ('select A from QN where B = "x"', 'x'),
                            ('update QN set B = "zz"', 'zz'),
                            ('delete from QN where B = "x"', 'x'),
                            ('insert into QN select 3, "w" from DUAL', 'w'),
                            ('with c as (select "v" as V from DUAL) select V from c', 'v')):
            for sRoad in (self.mSession.prepare, lambda aSql: self.mSession.execute(aSql, [])):
                with self.subTest(sSql, road=sRoad):
                    self.assertEqual(self.refusal(sSql, sRoad), ('42000', 90001, 'no such column: %s' % sName))
        self.mSession.execute('create view QW as select A from QN', [])
        for sSql, sName in (('create view QV as select "ZZ" from QN', 'ZZ'),
                            ('create or replace view QV as select A, "ZZ" from QN', 'ZZ'),
                            ('create or replace view QW as select "ZZ" from QN', 'ZZ'),
                            ('begin insert into QN values (5, "nope"); end;', 'nope'),
                            ('select A into ? from QN where B = "x"', 'x')):
            with self.subTest(sSql):
                self.assertEqual(self.refusal(sSql, lambda aSql: self.mSession.execute(aSql, [[None]])),
                                 ('42000', 90001, 'no such column: %s' % sName))
        self.assertEqual(self.rows('SELECT A, B FROM QN'), [[1, 'x']])
        self.assertIsNone(self.mSession.mConn.execute("SELECT 1 FROM main.sqlite_master WHERE name = 'QV'").fetchone())
        self.assertEqual(self.rows('SELECT * FROM QW'), [[1]])
        # a quoted name that names a column is that column, wherever it stands
        self.assertEqual(self.rows('SELECT "A", "B" FROM "QN" WHERE "B" = \'x\' AND "A" = 1'), [[1, 'x']])
        self.mSession.execute('UPDATE QN SET "B" = "B" || \'y\'', [])
        self.assertEqual(self.rows('SELECT "B" FROM QN'), [['xy']])

    def test_a_comment_before_into_ends_on_its_line(self):
        self.mSession.execute('CREATE TABLE CI (A INTEGER)', [])
        self.mSession.execute('INSERT INTO CI VALUES (1)', [])
        for sSql in ('select count(*) -- c\ninto ? from CI where A = 5',
                     'select count(*) // c\ninto :n from CI where A = 5',
                     'select count(*) /* c */ into ? from CI where A = 5'):
            with self.subTest(sSql):
                self.assertEqual(self.mSession.execute(sSql, [[None]]).mOutValues[1][1].mValue, 0)

    def test_result_columns_are_named_as_the_dictionary_names_them(self):
        # an unquoted name is in capitals, however it was typed; a quoted one keeps its case
        self.mSession.execute('create table rn (id integer, b varchar(10), "Mx" integer, "lo" integer)', [])
        self.mSession.execute("insert into rn values (1, 'x', 5, 6)", [])
        self.mSession.execute('create view rv as select id, b v2, "Mx" m, "lo" "Lo" from rn', [])
        for sSql, sNames in (
                ('select * from rn', ['ID', 'B', 'Mx', 'lo']),
                ('select id, b, "Mx", "lo", rn.id, RN.b from rn', ['ID', 'B', 'Mx', 'lo', 'ID', 'B']),
                ('select id as foo, b "bar", b "B" from rn', ['FOO', 'bar', 'B']),
                ("select count(*), 'abc' || b, b || \"Mx\", id+1 from rn group by id",
                 ['COUNT(*)', "'abc' || B", 'B || "Mx"', 'ID+1']),
                # the peer's arithmetic names its column by the expression as written
                ('select "lo" + 1, id * 2 from rn', ['"lo" + 1', 'ID * 2']),
                ('select * from rv', ['ID', 'V2', 'M', 'Lo']),
                ('select * from (select id k from rn)', ['K'])):
            with self.subTest(sSql):
                self.assertEqual([c.mName for c in self.mSession.execute(sSql, []).mColumns], sNames)
                self.assertEqual([c.mName for c in self.mSession.prepare(sSql).mColumns], sNames)
        # the dictionary names the table's and the view's columns so too
        sReply = self.mSession.execute("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME IN "
                                       "('RN', 'RV') ORDER BY TABLE_NAME, ORDINAL_POSITION", [])
        self.assertEqual([r.mValues[0] for r in sReply.mRows], ['ID', 'B', 'Mx', 'lo', 'ID', 'V2', 'M', 'Lo'])


class UnclosedHintTest(_StoreCase):
    """A hint the text ends inside, with no "*/", is the server's syntax error, wherever it starts; nothing of
    the statement runs."""
    DICTIONARY = livedict.LiveDictionary

    def test_an_unclosed_hint_is_a_syntax_error(self):
        self.mSession.execute('CREATE TABLE U (A INTEGER, B INTEGER)', [])
        for sSql in ('INSERT INTO U VALUES (?, 2) /*+ note',
                     'SELECT /*+ FULL(U) A FROM U',
                     'DELETE /*+ INDEX(U "I */") FROM U',
                     "UPDATE U SET A = 1 WHERE B = 2 /*+ x '*/'",
                     'SELECT A FROM U WHERE A = 1 /*+ a */ /*+ b',
                     'CREATE TABLE U2 (A INTEGER) /*+',
                     'BEGIN INSERT INTO U VALUES (3, 4); END; /*+ x'):
            for sRoad in (self.mSession.prepare, lambda aSql: self.mSession.execute(aSql, [[1]])):
                with self.subTest(sSql, road=sRoad):
                    self.assertEqual(self.refusal(sSql, sRoad), ('42000', 90001, 'near "/*+": syntax error'))
        self.assertEqual(self.rows('SELECT COUNT(*) FROM U'), [[0]])
        self.assertIsNone(self.mSession.mConn.execute("SELECT 1 FROM main.sqlite_master WHERE name = 'U2'").fetchone())
        # a "/*" that nothing closes is "/" and "*", not a comment that hides the rest
        self.mSession.execute('INSERT INTO U VALUES (5, 6)', [])
        for sSql in ('DELETE FROM U /* WHERE A = 1', "UPDATE U SET B = 0 /* 'a' WHERE A = 7",
                     'SELECT A FROM U WHERE A = 5 /*+ a */ /* b', 'DELETE FROM U /*WHERE A = 1',
                     'DELETE FROM U /*\nWHERE A = 1', "UPDATE U SET B = 0 /*'a' WHERE A = 7"):
            for sRoad in (self.mSession.prepare, lambda aSql: self.mSession.execute(aSql, [])):
                with self.subTest(sSql, road=sRoad):
                    self.assertEqual(self.refusal(sSql, sRoad), ('42000', 90001, 'near "/": syntax error'))
        self.assertEqual(self.rows('SELECT A, B FROM U'), [[5, 6]])
        self.mSession.execute('DELETE FROM U', [])
        # closed hints, and a "/*+" that only a literal, a name or a comment holds, are no error
        for sSql in ('INSERT /*+ a /*+ b */ INTO U VALUES (1, 2)', "INSERT INTO U VALUES (2, 3) -- /*+",
                     "SELECT '/*+' FROM U", 'SELECT A "/*+" FROM U', 'SELECT A FROM U /* /*+ */'):
            with self.subTest(sSql):
                self.mSession.execute(sSql, [])


class ResultConversionTest(unittest.TestCase):
    """A result's values are converted by converters chosen once for its columns, with shortcuts for the
    commonest values: each gives what the type's own reading gives, the server's error included."""

    VALUES = [None, 0, 1, -1, 32767, 32768, -32768, -32769, 2 ** 31 - 1, 2 ** 31, -2 ** 31, -2 ** 31 - 1,
              2 ** 63 - 1, -2 ** 63, True, 1.5, -2.5, 1e300, 0.1, '12', ' 12 ', '-0', '12.50', '1e3', '9' * 45,
              '0.' + '1' * 44, 'abc', '', '.', '-.5', b'7', b'\x00', '2026-01-02 03:04:05.678']

    @staticmethod
    def outcome(aCall, aValue):
        try:
            sResult = aCall(aValue)
            return (type(sResult), sResult)
        except StoreError as sErr:
            return ('error', sErr.mRecords[0].mCode)

    def test_the_chosen_converters_read_as_the_types_do(self):
        from peerlib import numeric, sqltypes
        from peerlib.store import Column, converterOf
        for sType in (im.NATIVE_SMALLINT, im.NATIVE_INTEGER, im.NATIVE_BIGINT, im.NATIVE_DOUBLE, im.NUMBER):
            sConvert = converterOf(Column('C', sType).fillDefaults())
            if sType == im.NUMBER:
                sSlow = numeric.fromSqlite
            else:
                sSlow = lambda v, t=sType: sqltypes.outValue(t, v)  # noqa: E731
            for sValue in self.VALUES:
                with self.subTest(type=sType, value=sValue):
                    sExpected = self.outcome(sSlow, sValue) if sValue is not None else (type(None), None)
                    self.assertEqual(self.outcome(sConvert, sValue), sExpected)

    def test_the_stores_text_of_a_number_is_numeric_text(self):
        # a result column is told NUMBER by its values: the shortcut takes only what the full reading takes
        from peerlib import numeric
        for sText in ['0', '-0', '12', '12.50', '-3.25', '0.0001', '9' * 60, '1' * 30 + '.' + '2' * 30, '1.',
                      '.5', '1e3', ' 1', '1 ', '+1', '--1', '1.2.3', '']:
            with self.subTest(text=sText):
                try:
                    sRead = numeric.parseText(sText)
                except StoreError:
                    sRead = None
                if numeric.isPlainText(sText):
                    self.assertIsNotNone(sRead)


class NumberLiteralTest(_StoreCase):
    """A number written in a statement is the NUMBER of its text, 38 significant digits rounded half away
    from zero, wherever it stands: kept, found and computed with as a bound value of it is."""
    LITERALS = ['-89119952178.34793748', '1234567890123456.7', '0.12345678901234567',
                '12345678901234567890123456789012345678', '-1.2345678901234567890123456789012345678E+25',
                '9.87654321098765432109876543210987654321e-30', '-0.000000000000000000123456789012345678901',
                '99999999999999999999999999999999999999.5', '-1234567890123456789.0', '12345678901234567']

    @staticmethod
    def number(aText):
        return Context(prec=38, rounding=ROUND_HALF_UP).create_decimal(aText)

    def test_a_literal_is_kept_and_found_as_its_bound_value(self):
        for sLiteral in self.LITERALS:
            sValue = self.number(sLiteral)
            with self.subTest(literal=sLiteral):
                self.setUp()
                for sSql, sParams in (('CREATE TABLE LIT (ID INTEGER, N NUMBER, D NUMBER DEFAULT %s)' % sLiteral, []),
                                      ('INSERT INTO LIT (ID, N) VALUES (1, %s)' % sLiteral, []),
                                      ('INSERT INTO LIT (ID, N) VALUES (2, ?)', [[sValue]]),
                                      ('INSERT INTO LIT (ID) VALUES (3)', []),
                                      ('UPDATE LIT SET N = %s WHERE ID = 3' % sLiteral, []),
                                      ('INSERT INTO LIT (ID, N) SELECT 4, %s FROM DUAL' % sLiteral, [])):
                    self.mSession.execute(sSql, sParams)
                self.assertEqual(self.rows('SELECT ID, N, D FROM LIT ORDER BY ID'),
                                 [[i, sValue, sValue] for i in (1, 2, 3, 4)])
                for sWhere in ('N = %s', '%s = N', 'N IN (0, %s)', 'N BETWEEN %s AND %s'):
                    sWhere = sWhere.replace('%s', sLiteral)
                    self.assertEqual(self.rows('SELECT ID FROM LIT WHERE %s ORDER BY ID' % sWhere),
                                     [[1], [2], [3], [4]], sWhere)
                self.assertEqual(self.rows('SELECT COUNT(*) FROM LIT WHERE N = ?', [[sValue]]), [[4]])
                # a literal SQLite holds as a float is told DOUBLE, by its value
                sRead = self.rows('SELECT %s FROM DUAL' % sLiteral)[0][0]
                self.assertEqual(Decimal(repr(sRead)) if isinstance(sRead, float) else sRead, sValue)
                self.assertEqual(self.rows('SELECT ID FROM LIT WHERE ID = 1 AND N = -(%s)' % sLiteral),
                                 [] if sValue else [[1]])

    def test_a_literal_kept_at_a_columns_scale(self):
        self.mSession.execute('CREATE TABLE LIT (ID INTEGER, N NUMBER(20,8))', [])
        self.mSession.execute('INSERT INTO LIT VALUES (1, -89119952178.347937484), (2, 123456789012.00000000)', [])
        self.assertEqual(self.rows('SELECT ID, N FROM LIT ORDER BY ID'),
                         [[1, Decimal('-89119952178.34793748')], [2, Decimal('123456789012')]])
        self.assertEqual(self.rows('SELECT ID FROM LIT WHERE N = -89119952178.34793748'), [[1]])

    def test_a_check_compares_with_the_literals_value(self):
        self.mSession.execute('CREATE TABLE LIT (N NUMBER CHECK (N <> -89119952178.34793748))', [])
        self.assertEqual(self.error('INSERT INTO LIT VALUES (?)', [[Decimal('-89119952178.34793748')]])[0], '23000')
        self.mSession.execute('INSERT INTO LIT VALUES (?)', [[Decimal('-89119952178.34793747')]])

    def test_arithmetic_with_a_literal_of_a_whole_number(self):
        # whole numbers of 64 bits are what SQLite computes with exactly
        sCases = ['1234567890123456789.0 - 1', '-4611686018427387903.0E0 * 2', '9007199254740993.00 + 0',
                  '1 - -9007199254740993.0', '2 * (-0.9007199254740993E16)', '12345678901234567.0 % 10']
        for sExpression in sCases:
            with self.subTest(expression=sExpression):
                self.assertEqual(self.rows('SELECT %s FROM DUAL' % sExpression),
                                 [[self.expected(sExpression)]])
        self.mSession.execute('CREATE TABLE LIT (N NUMBER)', [])
        self.mSession.execute('INSERT INTO LIT VALUES (9007199254740993.0)', [])
        self.mSession.execute('UPDATE LIT SET N = N * 3 - 1', [])
        self.assertEqual(self.rows('SELECT N FROM LIT'), [[Decimal(27021597764222978)]])

    def expected(self, aExpression):
        sLeft, sOperator, sRight = re.fullmatch(r'(\S+) ([-+*%]) (\S+)', aExpression).groups()
        sLeft, sRight = (self.number(t.strip('()')) for t in (sLeft, sRight))
        sContext = Context(prec=38, rounding=ROUND_HALF_UP)
        return {'-': sContext.subtract, '+': sContext.add, '*': sContext.multiply,
                '%': sContext.remainder}[sOperator](sLeft, sRight)


class WrittenRowsTest(_StoreCase):
    """Every row a statement writes is checked, whatever its key, by every road that writes."""

    def setUp(self):
        super().setUp()
        self.mSession.execute('CREATE TABLE CRATE (ID INTEGER PRIMARY KEY, TAG VARCHAR(5), PRICE NUMBER(8,2))', [])
        self.mSession.execute("INSERT INTO CRATE VALUES (100, 'oak', 1)", [])

    def test_rows_keyed_below_the_largest_key_are_checked(self):
        sCases = [
            ("INSERT INTO CRATE VALUES (1, 'flint and steel', 1)", [], ('22001', 12003)),
            ('INSERT INTO CRATE VALUES (0, ?, ?)', [['ash', Decimal('123456789.999')]], ('22003', 12023)),
            ('INSERT INTO CRATE VALUES (?, ?, 1)', [[-2, 'elm'], [-1, 'flint and steel']], ('22001', 12003)),
            ("INSERT INTO CRATE SELECT ID - 50, TAG || ' and birch', PRICE FROM CRATE", [], ('22001', 12003)),
            ('UPDATE CRATE SET PRICE = PRICE * 1000000', [], ('22003', 12023)),
            ("BEGIN INSERT INTO CRATE VALUES (7, 'yew and birch', 1); END;", [], ('22001', 12003)),
        ]
        for sSql, sParams, sError in sCases:
            with self.subTest(sql=sSql):
                self.assertEqual(self.error(sSql, sParams), sError)
                self.assertEqual(self.rows('SELECT ID, TAG, PRICE FROM CRATE'), [[100, 'oak', Decimal('1')]])

    def test_rows_keyed_below_the_largest_key_are_kept_as_their_columns_keep_them(self):
        self.mSession.execute("INSERT INTO CRATE VALUES (-3, 'elm', 2.345)", [])
        self.mSession.execute("BEGIN INSERT INTO CRATE VALUES (0, '', 7.005); END;", [])
        self.assertEqual(self.rows('SELECT ID FROM CRATE WHERE PRICE = 2.35'), [[-3]])
        self.mSession.execute('UPDATE CRATE SET PRICE = ? WHERE ID = 100', [[Decimal('9.999')]])
        self.assertEqual(self.rows('SELECT ID, TAG, PRICE FROM CRATE ORDER BY ID'),
                         [[-3, 'elm', Decimal('2.35')], [0, None, Decimal('7.01')], [100, 'oak', Decimal('10')]])


class DropReferencedTest(unittest.TestCase):
    """A table another table's key refers to is not dropped, with or without the live dictionary."""

    def test_a_referenced_table_stays_and_so_do_the_rows_referring_to_it(self):
        for sDictionary in (None, livedict.LiveDictionary):
            with self.subTest(dictionary=sDictionary):
                sStore = SqliteStore(':memory:', sDictionary() if sDictionary else None)
                self.addCleanup(sStore.close)
                sSession = SqliteSession(sStore, 'U1')
                self.addCleanup(sSession.close)
                for sSql in ('CREATE TABLE PAR (ID INTEGER PRIMARY KEY)', 'INSERT INTO PAR VALUES (1)',
                             'CREATE TABLE CHI (P INTEGER REFERENCES PAR (ID) ON DELETE CASCADE)',
                             'CREATE TABLE CHN (P INTEGER, CONSTRAINT CHN_PAR FOREIGN KEY (P) REFERENCES PAR (ID) '
                             'ON DELETE SET NULL)', 'INSERT INTO CHN VALUES (1)'):
                    sSession.execute(sSql, [])
                for sDrop, sNamed in (('DROP TABLE PAR', 'CHI_FK_1 of CHI'), ('DROP TABLE CHI', None),
                                      ('DROP TABLE par', 'CHN_PAR of CHN')):
                    if sNamed is None:
                        sSession.execute(sDrop, [])
                        continue
                    with self.assertRaises(StoreError) as sRaised:
                        sSession.execute(sDrop, [])
                    self.assertEqual(sRaised.exception.mRecords[0].mSqlState, '42000')
                    self.assertIn(sNamed, str(sRaised.exception))
                self.assertEqual([r.mValues for r in sSession.execute('SELECT P FROM CHN', []).mRows], [[1]])
                sSession.execute('DROP TABLE CHN', [])
                sSession.execute('DROP TABLE PAR', [])


