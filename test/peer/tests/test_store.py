"""The SQLite store: statements the client runs keep their own meaning, and values
keep what the server would keep of them."""
import unittest
from decimal import Decimal

from peerlib import images as im, livedict
from peerlib.codec import NOT_APPLICABLE
from peerlib.store import SqliteSession, SqliteStore, StoreError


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


class NumberTest(_StoreCase):
    WIDE = Decimal('1234567890123456789012345678.0123456789')
    LONG = Decimal('12345678901234567890123')

    def setUp(self):
        super().setUp()
        self.mSession.execute('CREATE TABLE DIAL (ID INTEGER, P NUMBER(38,10), N NUMBER, F FLOAT)', [])

    def test_numbers_are_stored_and_read_back_exactly(self):
        self.mSession.execute('INSERT INTO DIAL VALUES (1, 1234567890123456789012345678.0123456789, '
                              '12345678901234567890123, 0.1)', [])
        self.mSession.execute('INSERT INTO DIAL VALUES (?, ?, ?, ?)', [[2, -self.WIDE, -self.LONG, Decimal('2.5')]])
        self.assertEqual(self.rows('SELECT P, N, F FROM DIAL ORDER BY ID'),
                         [[self.WIDE, self.LONG, Decimal('0.1')], [-self.WIDE, -self.LONG, Decimal('2.5')]])
        # the store holds them as text, never as a float
        self.assertEqual(self.mSession.mConn.execute('SELECT typeof(P), typeof(N) FROM DIAL').fetchall(),
                         [('text', 'text')] * 2)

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


class CreateAsTest(_StoreCase):
    DICTIONARY = livedict.LiveDictionary

    def test_a_copy_keeps_the_declared_types_of_its_source(self):
        self.mSession.execute('CREATE TABLE SOURCE (B BIGINT, P NUMBER(10,2), D INTERVAL DAY TO SECOND, '
                              'V VARCHAR(5), T TIMESTAMP(3))', [])
        self.mSession.execute("INSERT INTO SOURCE VALUES (9000000000, 24.5, INTERVAL '10 12:00:00' DAY TO SECOND, "
                              "'abc', TIMESTAMP '2026-03-01 09:15:30.125')", [])
        sReply = self.mSession.execute('CREATE TABLE COPY AS SELECT B, P, D, V, T, P * 2 AS TWICE FROM SOURCE', [])
        self.assertEqual(sReply.mFunctionCode, 9)
        sCopy = self.mSession.execute('SELECT * FROM COPY', [])
        self.assertEqual([(c.mName, c.mType, c.mPrecision, c.mScale) for c in sCopy.mColumns],
                         [('B', im.NATIVE_BIGINT, 63, 0), ('P', im.NUMBER, 10, 2),
                          ('D', im.INTERVAL_DS, 2, 6), ('V', im.VARCHAR, 5, NOT_APPLICABLE),
                          ('T', im.TIMESTAMP, 3, NOT_APPLICABLE), ('TWICE', im.NUMBER, 38, NOT_APPLICABLE)])
        self.assertEqual(sCopy.mRows[0].mValues,
                         [9000000000, Decimal('24.5'), '10 12:00:00', 'abc', '2026-03-01 09:15:30.125', 49])
        self.assertEqual(self.rows("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'COPY' "
                                   'ORDER BY ORDINAL_POSITION'),
                         [['NATIVE_BIGINT'], ['NUMBER'], ['INTERVAL DAY TO SECOND'], ['CHARACTER VARYING'],
                          ['TIMESTAMP WITHOUT TIME ZONE'], ['NUMBER']])


if __name__ == '__main__':
    unittest.main()
