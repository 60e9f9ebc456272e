"""The server's types in the peer: typed literals, declared types, the conversion
of out values with the server's data errors, the type catalogue and the
implementation answers that must agree with each other."""

import datetime
import os
import re
import sqlite3
import struct
import sys
import threading
import unittest
from decimal import Decimal, ROUND_HALF_UP

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from miniclient import Commands, Failure, readExecDirect, sid  # noqa: E402
from test_session import PeerTest                               # noqa: E402
from peerlib import dictionary, images as im, sqltext, sqltypes  # noqa: E402
from peerlib.codec import DEFAULT_PACKET_SIZE, LITTLE, NOT_APPLICABLE  # noqa: E402
from peerlib.faults import Faults                               # noqa: E402
from peerlib.session import CommandLog, PeerConfig, ServerState, Session, Statement  # noqa: E402
from peerlib.store import Rules, SqliteSession, SqliteStore, StoreError, columnFromDecl  # noqa: E402


def errorOf(aCall, *aArgs):
    """(SQLSTATE, code) of the store error a call raises, or None when it returns."""
    try:
        aCall(*aArgs)
    except StoreError as sErr:
        return sErr.mRecords[0].mSqlState, sErr.mRecords[0].mCode
    return None


def julianMicros(aDate):
    """Microseconds from Julian day 0 of a date's midnight (day 1721426 is 0001-01-01)."""
    return (aDate.toordinal() + 1721425) * 86400 * 1000000


class DatetimeLiterals(unittest.TestCase):
    def test_dates_are_the_calendars_dates(self):
        # Python's proleptic Gregorian calendar is the oracle for which days exist
        for sYear in (1, 4, 100, 400, 1582, 1900, 2000, 2023, 2024, 2100, 9999):
            for sMonth in range(1, 13):
                for sDay in (1, 28, 29, 30, 31):
                    sText = '%d-%02d-%d' % (sYear, sMonth, sDay)
                    with self.subTest(text=sText):
                        try:
                            sWant = datetime.date(sYear, sMonth, sDay).isoformat()
                        except ValueError:
                            sWant = None
                        if sWant is None:
                            self.assertEqual(errorOf(sqltypes.readDatetimeLiteral, im.DATE, sText),
                                             ('HY000', 12163))
                        else:
                            self.assertEqual(sqltypes.readDatetimeLiteral(im.DATE, sText), (im.DATE, sWant))

    def test_timestamps_keep_every_microsecond(self):
        for sText, sWant in (('2024-03-05 14:07:09', datetime.datetime(2024, 3, 5, 14, 7, 9)),
                             ('2024-03-05 14:07:09.000001', datetime.datetime(2024, 3, 5, 14, 7, 9, 1)),
                             (' 2024 - 3 - 5   4 : 7 : 9 . 5 ', datetime.datetime(2024, 3, 5, 4, 7, 9, 500000)),
                             ('+1999-12-31 23:59:59.999999', datetime.datetime(1999, 12, 31, 23, 59, 59, 999999)),
                             ('2024-02-29 00:00:00.', datetime.datetime(2024, 2, 29))):
            with self.subTest(text=sText):
                sType, sCanonical = sqltypes.readDatetimeLiteral(im.TIMESTAMP, sText)
                self.assertEqual(sType, im.TIMESTAMP)
                self.assertEqual(datetime.datetime.fromisoformat(sCanonical), sWant)

    def test_zones_give_the_utc_instant(self):
        for sType, sText, sUtc, sOffset in (
                (im.TIMESTAMP_TZ, '2024-03-05 14:07:09 -04:30', datetime.datetime(2024, 3, 5, 18, 37, 9), -16200),
                (im.TIMESTAMP, '2024-03-05 14:07:09.25+09:00', datetime.datetime(2024, 3, 5, 5, 7, 9, 250000), 32400),
                (im.TIME_TZ, '14:07:09 +09:00', datetime.datetime(1, 1, 1, 5, 7, 9), 32400),
                (im.TIME, '14:07:09+14:00', datetime.datetime(1, 1, 1, 0, 7, 9), 50400)):
            with self.subTest(text=sText):
                sRead, sCanonical = sqltypes.readDatetimeLiteral(sType, sText)
                self.assertIn(sRead, (im.TIME_TZ, im.TIMESTAMP_TZ))
                sMicros, sZone = struct.unpack('<qi', im.encodeValue(sRead, sCanonical, '<'))
                self.assertEqual(sZone, -sOffset)
                sZoned = datetime.timezone(datetime.timedelta(seconds=sOffset))
                if sRead == im.TIMESTAMP_TZ:
                    sLocal = datetime.datetime.fromisoformat(sCanonical)
                    self.assertEqual(sLocal.astimezone(datetime.timezone.utc).replace(tzinfo=None), sUtc)
                    self.assertEqual(sLocal.utcoffset(), sZoned.utcoffset(None))
                else:
                    self.assertEqual(sMicros % im.USEC_PER_DAY,
                                     ((sUtc.hour * 60 + sUtc.minute) * 60 + sUtc.second) * im.USEC_PER_SEC)

    def test_malformed_literals_give_the_readers_errors(self):
        for sType, sText, sCode in (
                (im.DATE, '0-01-01', 12139), (im.DATE, '12345-01-01', 12136), (im.DATE, '2023-02-29', 12163),
                (im.DATE, '2024-13-01', 12141), (im.DATE, '2024-03-05 10:00', 12136), (im.DATE, '', 12136),
                (im.DATE, '2024-00-10', 12141), (im.DATE, '2024-01-32', 12143),
                (im.TIME, '14:07', 12136), (im.TIME, '24:00:00', 12152), (im.TIME, '14:60:00', 12153),
                (im.TIME, '14:07:60', 12154), (im.TIME, '14:07:09.1234567', 12136),
                (im.TIMESTAMP, '2024-03-05', 12136), (im.TIMESTAMP, '2024-03-0514:07:09', 12136),
                (im.TIME_TZ, '14:07:09 09:00', 12116), (im.TIME_TZ, '14:07:09 +15:00', 12156),
                (im.TIME_TZ, '14:07:09 +14:30', 12116), (im.TIME_TZ, '14:07:09 +09:00 x', 12136),
                (im.TIME_TZ, '14:07:09 +09:60', 12157)):
            with self.subTest(text=sText):
                sError = errorOf(sqltypes.readDatetimeLiteral, sType, sText)
                self.assertIsNotNone(sError)
                self.assertEqual(sError[1], sCode)
                self.assertEqual(sError[0], sqltypes.DATA_ERRORS[sCode][0])


class IntervalLiterals(unittest.TestCase):
    def read(self, aText, aQualifier):
        return sqltypes.readIntervalLiteral(aText, sqltypes.intervalQualifier(sqltypes.QUALIFIER_RE.match(aQualifier)))

    def test_day_to_second_values_are_the_timedeltas(self):
        td = datetime.timedelta
        for sText, sQualifier, sWant, sDecl in (
                ('3', 'DAY', td(days=3), 'INTERVAL DAY(2)'),
                ('123', 'DAY(3)', td(days=123), 'INTERVAL DAY(3)'),
                ('3 04:05:06.25', 'DAY TO SECOND', td(3, 4 * 3600 + 5 * 60 + 6, 250000),
                 'INTERVAL DAY(2) TO SECOND(6)'),
                ('4 05', 'DAY TO HOUR', td(days=4, hours=5), 'INTERVAL DAY(2) TO HOUR'),
                ('-12:30', 'HOUR TO MINUTE', -td(hours=12, minutes=30), 'INTERVAL HOUR(2) TO MINUTE'),
                ('25', 'HOUR', td(hours=25), 'INTERVAL HOUR(2)'),
                ('125.5', 'SECOND(3,1)', td(seconds=125.5), 'INTERVAL SECOND(3,1)'),
                ('05:06.125', 'MINUTE TO SECOND(2)', td(minutes=5, seconds=6.13), 'INTERVAL MINUTE(2) TO SECOND(2)'),
                ('+1 00:00:00', 'DAY TO SECOND(0)', td(days=1), 'INTERVAL DAY(2) TO SECOND(0)')):
            with self.subTest(text=sText, qualifier=sQualifier):
                sCanonical, sGotDecl = self.read(sText, sQualifier)
                sDays, sMicros = im.parseDaySecond(sCanonical)
                self.assertEqual(sDays * im.USEC_PER_DAY + sMicros, sWant // td(microseconds=1))
                self.assertEqual(sGotDecl, sDecl)
                self.assertEqual(columnFromDecl('X', sGotDecl).mType, im.INTERVAL_DS)

    def test_year_month_values(self):
        for sText, sQualifier, sMonths in (('1-2', 'YEAR TO MONTH', 14), ('7', 'YEAR', 84), ('14', 'MONTH', 14),
                                           ('-1999', 'YEAR(4)', -1999 * 12), (' 0-11 ', 'YEAR TO MONTH', 11)):
            with self.subTest(text=sText, qualifier=sQualifier):
                self.assertEqual(im.parseYearMonth(self.read(sText, sQualifier)[0]), sMonths)

    def test_values_that_do_not_fit_the_qualifier(self):
        for sText, sQualifier, sError in (
                ('123', 'DAY(2)', ('22015', 12069)), ('1234567', 'DAY', ('22015', 12069)),
                ('1-12', 'YEAR TO MONTH', ('22018', 12019)), ('3 24', 'DAY TO HOUR', ('22018', 12019)),
                ('3', 'DAY TO SECOND', ('22018', 12019)), ('x', 'DAY', ('22018', 12019)),
                ('1.1234567', 'SECOND', ('22018', 12019)), ('3', 'DAY(7)', ('HY000', 12180)),
                ('3', 'SECOND(2,7)', ('HY000', 12182))):
            with self.subTest(text=sText, qualifier=sQualifier):
                self.assertEqual(errorOf(self.read, sText, sQualifier), sError)


class Rewriting(unittest.TestCase):
    def test_literals_become_text_and_refused_types_are_quoted(self):
        for sSql, sWant in (
                ("SELECT DATE '2026-01-02' FROM DUAL", "SELECT '2026-01-02' FROM DUAL"),
                ("SELECT x FROM t WHERE ts < TIMESTAMP '2026-01-02 03:04:05.600'",
                 "SELECT x FROM t WHERE ts < '2026-01-02 03:04:05.6'"),
                ("VALUES (TIME WITH TIME ZONE '1:2:3 -1:30')", "VALUES ('01:02:03-01:30')"),
                ("SELECT INTERVAL '1-2' YEAR TO MONTH, INTERVAL '3' DAY(3) AS D FROM DUAL",
                 "SELECT '1-2' , '3 00:00:00'  AS D FROM DUAL"),
                ("SELECT 'DATE ''2026-01-02''', \"DATE\" FROM T -- DATE '2026-99-99'",
                 "SELECT 'DATE ''2026-01-02''', \"DATE\" FROM T -- DATE '2026-99-99'"),
                ("SELECT DATE, T.DATE FROM T", "SELECT DATE, T.DATE FROM T"),
                ('CREATE TABLE T (A INTERVAL DAY(2) TO SECOND(6), B TIMESTAMP(3) WITH TIME ZONE, '
                 'C VARCHAR(10 OCTETS), D INTERVAL  YEAR, E DATE, F NUMBER(5,2))',
                 'CREATE TABLE T (A "INTERVAL DAY(2) TO SECOND(6)", B "TIMESTAMP(3) WITH TIME ZONE", '
                 'C "VARCHAR(10 OCTETS)", D "INTERVAL YEAR", E DATE, F NUMBER(5,2))'),
                ('ALTER TABLE T ADD COLUMN G TIME WITH TIME ZONE', 'ALTER TABLE T ADD COLUMN G "TIME WITH TIME ZONE"')):
            with self.subTest(sql=sSql):
                self.assertEqual(sqltypes.rewrite(sSql), sWant)

    def test_a_number_literal_reaches_sqlite_as_the_value_the_store_keeps(self):
        for sSql, sWant in (
                ('UPDATE T SET N = -89119952178.34793748 WHERE M - 12345678901234567.891 > 0',
                 "UPDATE T SET N = '-89119952178.34793748' WHERE M - '12345678901234567.891' > 0"),
                ('INSERT INTO T VALUES (1,-1234567890123456789.0, - 0.1234567890123456789012345678901234567891E-3)',
                 "INSERT INTO T VALUES (1,-1234567890123456789, '-0.00012345678901234567890123456789012345679')"),
                ('-12345678901234567890', "'-12345678901234567890'"),
                ("SELECT 'a' - 12345678901234567890, N*-12345678901234567890 FROM T",
                 "SELECT 'a' - '12345678901234567890', N*'-12345678901234567890' FROM T"),
                # what SQLite reads as the value stays as written: 2.0 a float it divides by
                ('SELECT C1, T1.C2 FROM T1 WHERE A = 0x1F AND B < 7 / 2.0 + .5 - 1. + 1.5e3 + 1E40 LIMIT 10',
                 'SELECT C1, T1.C2 FROM T1 WHERE A = 0x1F AND B < 7 / 2.0 + .5 - 1. + 1.5e3 + 1E40 LIMIT 10'),
                ("SELECT '12345678901234567.891', \"12345678901234567.891\" FROM T -- 12345678901234567.891",
                 "SELECT '12345678901234567.891', \"12345678901234567.891\" FROM T -- 12345678901234567.891"),
                ('SELECT 1E99999, 2.5E-300 FROM DUAL', 'SELECT 1E99999, 2.5E-300 FROM DUAL')):
            with self.subTest(sql=sSql):
                self.assertEqual(sqltypes.rewrite(sSql), sWant)

    def test_a_bad_literal_fails_the_statement(self):
        self.assertEqual(errorOf(sqltypes.rewrite, "SELECT DATE '2026-02-30' FROM DUAL"), ('HY000', 12163))
        self.assertEqual(errorOf(sqltypes.rewrite, "SELECT INTERVAL '3' FORTNIGHT FROM DUAL"), ('22018', 12019))


class StoreColumns(unittest.TestCase):
    def setUp(self):
        self.mStore = SqliteStore(':memory:')
        self.mSession = SqliteSession(self.mStore, 'U1')
        self.addCleanup(self.mStore.close)
        self.addCleanup(self.mSession.close)

    def test_every_declared_type_comes_back_as_itself(self):
        sColumns = [('I', 'INTEGER', im.NATIVE_INTEGER, 31, 0), ('B', 'BIGINT', im.NATIVE_BIGINT, 63, 0),
                    ('SM', 'SMALLINT', im.NATIVE_SMALLINT, 15, 0), ('N', 'NUMBER(8,2)', im.NUMBER, 8, 2),
                    ('NU', 'NUMERIC(6)', im.NUMBER, 6, 0), ('DE', 'DECIMAL(5,1)', im.NUMBER, 5, 1),
                    ('F', 'FLOAT', im.FLOAT, 126, NOT_APPLICABLE), ('DO', 'DOUBLE', im.NATIVE_DOUBLE, 52, NOT_APPLICABLE),
                    ('R', 'REAL', im.NATIVE_REAL, 23, NOT_APPLICABLE), ('C', 'CHAR(4)', im.CHARACTER, 4, NOT_APPLICABLE),
                    ('V', 'VARCHAR(12)', im.VARCHAR, 12, NOT_APPLICABLE),
                    ('VO', 'VARCHAR(6 OCTETS)', im.VARCHAR, 6, NOT_APPLICABLE),
                    ('L', 'LONG VARCHAR', im.LONGVARCHAR, 104857600, NOT_APPLICABLE),
                    ('BI', 'BINARY(2)', im.BINARY, 2, NOT_APPLICABLE), ('VB', 'VARBINARY(4)', im.VARBINARY, 4, NOT_APPLICABLE),
                    ('BO', 'BOOLEAN', im.BOOLEAN, NOT_APPLICABLE, NOT_APPLICABLE),
                    ('D', 'DATE', im.DATE, NOT_APPLICABLE, NOT_APPLICABLE), ('T', 'TIME(3)', im.TIME, 3, NOT_APPLICABLE),
                    ('TZ', 'TIME WITH TIME ZONE', im.TIME_TZ, 6, NOT_APPLICABLE),
                    ('TS', 'TIMESTAMP', im.TIMESTAMP, 6, NOT_APPLICABLE),
                    ('TSZ', 'TIMESTAMP(2) WITH TIME ZONE', im.TIMESTAMP_TZ, 2, NOT_APPLICABLE),
                    ('YM', 'INTERVAL YEAR(3) TO MONTH', im.INTERVAL_YM, 3, NOT_APPLICABLE),
                    ('DS', 'INTERVAL DAY(2) TO SECOND(4)', im.INTERVAL_DS, 2, 4),
                    ('S', 'INTERVAL SECOND(3,1)', im.INTERVAL_DS, 3, 1),
                    ('CL', 'CLOB', im.LONGVARCHAR, 104857600, NOT_APPLICABLE),
                    ('BL', 'BLOB', im.LONGVARBINARY, 104857600, NOT_APPLICABLE)]
        self.mSession.execute('CREATE TABLE KITE (%s)' % ', '.join('%s %s' % c[:2] for c in sColumns), [])
        # the declared text stays readable in the schema, as written; numbers' and binary ones' behind
        # the mark that keeps their values as given
        sDecls = [r[2] for r in self.mSession.mConn.execute('PRAGMA table_info(KITE)')]
        self.assertEqual(sDecls, [(sqltext.AS_GIVEN_MARK + ' ' + c[1])
                                  if c[2] in (im.NUMBER, im.FLOAT) + sqltypes.AS_GIVEN_TYPES else c[1]
                                  for c in sColumns])
        sReply = self.mSession.execute('SELECT * FROM KITE', [])
        for sColumn, (sName, sDecl, sType, sPrecision, sScale) in zip(sReply.mColumns, sColumns):
            with self.subTest(column=sDecl):
                self.assertEqual((sColumn.mName, sColumn.mType, sColumn.mPrecision, sColumn.mScale),
                                 (sName, sType, sPrecision, sScale))

    def test_typed_literals_are_columns_of_their_type(self):
        sReply = self.mSession.execute(
            "SELECT DATE '2026-01-02', TIMESTAMP '2026-01-02 03:04:05.5' AS TS, INTERVAL '3' DAY AS D3, "
            "INTERVAL '1-2' YEAR TO MONTH YM, TIME '10:00:00 +01:00' FROM DUAL", [])
        self.assertEqual([(c.mName, c.mType, c.mIndicator) for c in sReply.mColumns],
                         [("DATE '2026-01-02'", im.DATE, 0), ('TS', im.TIMESTAMP, 0), ('D3', im.INTERVAL_DS, 3),
                          ('YM', im.INTERVAL_YM, 7), ("TIME '10:00:00 +01:00'", im.TIME_TZ, 0)])
        self.assertEqual(sReply.mRows[0].mValues,
                         ['2026-01-02', '2026-01-02 03:04:05.5', '3 00:00:00', '1-2', '10:00:00+01:00'])
        # stored and compared as the same text the bound values of the type take
        self.mSession.execute("CREATE TABLE HAWK (D DATE, DS INTERVAL DAY TO SECOND)", [])
        self.mSession.execute("INSERT INTO HAWK VALUES (DATE '2026-1-2', INTERVAL '1 2:3:4' DAY TO SECOND)", [])
        sBound = im.decodeValue(im.DATE, im.encodeValue(im.DATE, '2026-01-02', '<'), '<')
        sRows = self.mSession.execute('SELECT DS FROM HAWK WHERE D = ?', [[sBound]]).mRows
        self.assertEqual([r.mValues for r in sRows], [['1 02:03:04']])


    def test_stored_text_that_is_no_value_of_the_column_fails_the_query(self):
        self.mSession.execute('CREATE TABLE OWL (D DATE, N INTEGER, DS INTERVAL DAY(2) TO SECOND, T TIME, '
                              'SM SMALLINT, R REAL)', [])
        # written past the peer's checks, as a store file from elsewhere may hold them
        self.mSession.mConn.execute("INSERT INTO OWL VALUES ('soon', 'many', '123 00:00:00', '25:00:00', 32768, 1e300)")
        for sColumn, sWant in (('D', ('22018', 12013)), ('N', ('22018', 12006)), ('DS', ('22015', 12069)),
                               ('T', ('22018', 12015)), ('SM', ('22003', 12023)), ('R', ('22003', 12023))):
            with self.subTest(column=sColumn):
                self.assertEqual(errorOf(self.mSession.execute, 'SELECT %s FROM OWL' % sColumn, []), sWant)


    def test_written_values_must_fit_their_columns(self):
        self.mSession.execute('CREATE TABLE WREN (ID INTEGER, C VARCHAR(3), N NUMBER(4,2), D DATE, SM SMALLINT, '
                              'B BOOLEAN, DS INTERVAL DAY TO SECOND, FREE)', [])
        self.mSession.execute("INSERT INTO WREN (ID, C, N, D, FREE) VALUES (1, 'abc', 12.345, DATE '2026-01-02', "
                              "'anything')", [])
        for sSql, sArgs, sWant in (
                ("INSERT INTO WREN (ID, C) VALUES (2, 'abcd')", [], ('22001', 12003)),
                ('INSERT INTO WREN (ID, N) VALUES (2, 123.4)', [], ('22003', 12023)),
                ("INSERT INTO WREN (ID, D) VALUES (2, '2026-02-30')", [], ('22008', 12031)),
                ("INSERT INTO WREN (ID, SM) VALUES (2, 'many')", [], ('22018', 12006)),
                ("INSERT INTO WREN (ID, B) VALUES (2, 'maybe')", [], ('22018', 12006)),
                ("INSERT INTO WREN (ID, DS) VALUES (2, '123 00:00:00')", [], ('22015', 12069)),
                ('INSERT INTO WREN (ID, C) VALUES (?, ?)', [[2, 'ab'], [3, 'abcd']], ('22001', 12003)),
                ("UPDATE WREN SET C = C || 'x' WHERE ID = 1", [], ('22001', 12003)),
                ("INSERT INTO WREN (ID, C) VALUES (2, 'ab')", [], None),
                ("UPDATE WREN SET SM = 32767", [], None)):
            with self.subTest(sql=sSql):
                self.assertEqual(errorOf(self.mSession.execute, sSql, sArgs), sWant)
        # a refused statement leaves nothing behind, the rows of an array included
        self.assertEqual([r.mValues for r in self.mSession.execute('SELECT ID, C, N, SM FROM WREN ORDER BY ID', []).mRows],
                         [[1, 'abc', Decimal('12.35'), 32767], [2, 'ab', None, 32767]])


def spaced(aSql):
    """A statement with one blank for each run of them and none before a comma or a closing parenthesis."""
    return re.sub(r' (?=[,)])', '', ' '.join(aSql.split()))


class ColumnDefinitions(unittest.TestCase):
    # the statement, as rewritten, and the columns of T that SQLite then declares (name, type, NOT NULL,
    # default); None where the statement is not SQLite's to run here
    CASES = [
        # exact numbers are marked to keep their values as given; what SQLite cannot parse is quoted
        ('CREATE TABLE T (A NUMBER(10,2) NOT NULL, B "NUMBER(5)", C DEC, D VARCHAR(4))',
         'CREATE TABLE T (A VELPEER_BLOB NUMBER(10,2) NOT NULL, '
         'B VELPEER_BLOB NUMBER(5), C VELPEER_BLOB DEC, D VARCHAR(4))',
         [('A', 'VELPEER_BLOB NUMBER(10,2)', 1, None), ('B', 'VELPEER_BLOB NUMBER(5)', 0, None),
          ('C', 'VELPEER_BLOB DEC', 0, None), ('D', 'VARCHAR(4)', 0, None)]),
        # DOUBLE, REAL and the binary types are marked to keep their values as given
        ('CREATE TABLE T (A DOUBLE PRECISION DEFAULT 1, CONSTRAINT K CHECK (A > 0))',
         'CREATE TABLE T (A VELPEER_BLOB DOUBLE PRECISION DEFAULT 1, CONSTRAINT K CHECK (A > 0))',
         [('A', 'VELPEER_BLOB DOUBLE PRECISION', 0, '1')]),
        ('CREATE TABLE T (A REAL, B VARBINARY(4), C "BINARY VARYING(2)", D LONG VARBINARY)',
         'CREATE TABLE T (A VELPEER_BLOB REAL, B VELPEER_BLOB VARBINARY(4), C VELPEER_BLOB BINARY VARYING(2), '
         'D VELPEER_BLOB LONG VARBINARY)',
         [('A', 'VELPEER_BLOB REAL', 0, None), ('B', 'VELPEER_BLOB VARBINARY(4)', 0, None),
          ('C', 'VELPEER_BLOB BINARY VARYING(2)', 0, None), ('D', 'VELPEER_BLOB LONG VARBINARY', 0, None)]),
        # added to a table T (A)
        ('ALTER TABLE T ADD COLUMN Z FLOAT(53)',
         'ALTER TABLE T ADD COLUMN Z VELPEER_BLOB FLOAT(53)',
         [('A', '', 0, None), ('Z', 'VELPEER_BLOB FLOAT(53)', 0, None)]),
        ('ALTER TABLE T ADD CONSTRAINT K UNIQUE (Z)', 'ALTER TABLE T ADD CONSTRAINT K UNIQUE (Z)', None),
        # already taken, and what is no definition of columns
        ('CREATE TABLE T (A VELPEER_BLOB VARBINARY(4))', 'CREATE TABLE T (A VELPEER_BLOB VARBINARY(4))',
         [('A', 'VELPEER_BLOB VARBINARY(4)', 0, None)]),
        ('CREATE TABLE T AS SELECT N FROM S', 'CREATE TABLE T AS SELECT N FROM S', None),
        ('INSERT INTO T VALUES (1)', 'INSERT INTO T VALUES (1)', None),
    ]

    def test_column_definitions_as_sqlite_takes_them(self):
        for sSql, sWant, sColumns in self.CASES:
            with self.subTest(sql=sSql):
                sGot = sqltypes.acceptColumns(sSql)
                self.assertEqual(spaced(sGot), spaced(sWant))
                if sColumns is None:
                    continue
                sConn = sqlite3.connect(':memory:')
                try:
                    if sGot.startswith('ALTER'):
                        sConn.execute('CREATE TABLE T (A)')
                    sConn.execute(sGot)
                    self.assertEqual([r[1:5] for r in sConn.execute('PRAGMA table_info(T)')], sColumns)
                finally:
                    sConn.close()


class OutValues(unittest.TestCase):
    def test_conversions_and_the_servers_errors(self):
        NA = NOT_APPLICABLE
        for sType, sValue, sArgs, sWant in (
                (im.NATIVE_INTEGER, 'abc', (), ('22018', 12006)),
                (im.NATIVE_INTEGER, ' 42 ', (), 42),
                (im.NATIVE_INTEGER, 2.5, (), 3),
                (im.NATIVE_INTEGER, 2147483647, (), 2147483647),
                (im.NATIVE_INTEGER, 2147483648, (), ('22003', 12023)),
                (im.NATIVE_SMALLINT, -32769, (), ('22003', 12023)),
                (im.NATIVE_BIGINT, '-9223372036854775808', (), -9223372036854775808),
                (im.NATIVE_BIGINT, '9223372036854775808', (), ('22003', 12023)),
                # floating-point text in the server's grammar, correctly rounded; its range errors
                (im.NATIVE_REAL, '1e39', (), ('22003', 12007)),
                (im.NATIVE_REAL, 1e39, (), ('22003', 12023)),
                (im.NATIVE_REAL, '3.4028235E+38', (), 3.4028234663852886e38),
                (im.NATIVE_REAL, '3.4028236E+38', (), ('22003', 12007)),
                (im.NATIVE_REAL, '1e-50', (), 0.0),
                (im.NATIVE_REAL, 1e-50, (), 0.0),
                (im.NATIVE_REAL, '0.1', (), 0.10000000149011612),
                (im.NATIVE_REAL, 16777217, (), 16777216.0),
                (im.NATIVE_REAL, float('-inf'), (), float('-inf')),
                (im.NATIVE_DOUBLE, float('inf'), (), ('22003', 12007)),
                (im.NATIVE_DOUBLE, 'x1', (), ('22018', 12059)),
                (im.NATIVE_DOUBLE, 'inf', (), ('22018', 12059)),
                (im.NATIVE_DOUBLE, '0.', (), ('22018', 12059)),
                (im.NATIVE_DOUBLE, '.E5', (), ('22018', 12059)),
                (im.NATIVE_DOUBLE, '1e', (), ('22018', 12059)),
                (im.NATIVE_DOUBLE, '1 2', (), ('22018', 12059)),
                (im.NATIVE_DOUBLE, ' - 5. ', (), -5.0),
                (im.NATIVE_DOUBLE, '0.E5', (), 0.0),
                (im.NATIVE_DOUBLE, '1e309', (), ('22003', 12007)),
                (im.NATIVE_DOUBLE, '1e-400', (), ('22003', 12007)),
                (im.NATIVE_DOUBLE, '5e-324', (), 5e-324),
                (im.NATIVE_DOUBLE, '0.30000000000000004', (), 0.30000000000000004),
                (im.NATIVE_DOUBLE, Decimal('0.1'), (), 0.1),
                # character text into a binary value: hexadecimal digits, blanks anywhere
                (im.VARBINARY, ' 0a 1B', (4,), b'\x0a\x1b'),
                (im.VARBINARY, '10E5', (4,), b'\x10\xe5'),
                (im.VARBINARY, 'ABC', (4,), ('22003', 12011)),
                (im.VARBINARY, 'zz', (4,), ('22003', 12011)),
                (im.VARBINARY, '0a\u00a01b', (4,), ('22003', 12011)),
                (im.VARBINARY, '0102030405', (4,), ('22001', 12002)),
                (im.NUMBER, '123.456', (4, 2), ('22003', 12023)),
                (im.NUMBER, '-99.994', (4, 2), Decimal('-99.99')),
                (im.NUMBER, '-99.995', (4, 2), ('22003', 12023)),
                (im.NUMBER, '123456', (3, -2), ('22003', 12023)),
                (im.NUMBER, '12345', (3, -2), Decimal('1.23E+4')),
                (im.NUMBER, 'NaN', (), ('22018', 12006)),
                (im.VARCHAR, 'abcd', (3, NA, 1), ('22001', 12003)),
                (im.VARCHAR, '\ud55c\uae00', (2, NA, 1), '\ud55c\uae00'),
                (im.VARCHAR, '\ud55c\uae00', (5, NA, 2), ('22001', 12002)),
                (im.VARCHAR, 7, (4000, NA, 2), '7'),
                (im.VARBINARY, b'\x00\x01\x02', (2,), ('22001', 12002)),
                (im.BOOLEAN, 'true', (), True),
                (im.BOOLEAN, 'maybe', (), ('22018', 12006)),
                (im.BOOLEAN, 2, (), ('22003', 12023)),
                (im.DATE, '2026-02-30', (), ('22008', 12031)),
                (im.DATE, 'soon', (), ('22018', 12013)),
                (im.TIMESTAMP, '2026-01-02 25:00:00', (), ('22008', 12040)),
                (im.TIME, '10:61:00', (), ('22018', 12015)),
                (im.TIMESTAMP, '2026-01-02 10:11:12.5', (), '2026-01-02 10:11:12.5'),
                (im.INTERVAL_DS, '123 00:00:00', (2, 6, 0, 3), ('22015', 12069)),
                (im.INTERVAL_DS, '12 00:00:00', (2, 6, 0, 3), '12 00:00:00'),
                (im.INTERVAL_DS, 'later', (), ('22018', 12019)),
                (im.INTERVAL_YM, '100-0', (2, NA, 0, 7), ('22015', 12069)),
                (im.INTERVAL_YM, '8-4', (3, NA, 0, 2), '8-4'),
                (im.INTERVAL_YM, '8-4', (2, NA, 0, 2), ('22015', 12069))):
            with self.subTest(type=im.TYPE_NAMES[sType], value=sValue, args=sArgs):
                if isinstance(sWant, tuple):
                    self.assertEqual(errorOf(sqltypes.outValue, sType, sValue, *sArgs), sWant)
                else:
                    self.assertEqual(sqltypes.outValue(sType, sValue, *sArgs), sWant)

    def test_numbers_round_as_decimal_does(self):
        # Python's decimal is the oracle for rounding to the declared scale
        for sText in ('0.005', '-0.005', '12.344999', '12.345', '99.994', '-1.5E-3', '7'):
            for sScale in (0, 1, 2, 3):
                with self.subTest(value=sText, scale=sScale):
                    sWant = Decimal(sText).quantize(Decimal(1).scaleb(-sScale), rounding=ROUND_HALF_UP)
                    self.assertEqual(sqltypes.outValue(im.NUMBER, sText, 10, sScale), sWant)


class OutValuesOnTheWire(PeerTest):
    def test_a_value_that_does_not_convert_fails_the_command_and_the_session_goes_on(self):
        self.startPeer()
        sClient, c = self.client()
        NA = NOT_APPLICABLE
        for sType, sArgs, sExpr, sWant in (
                (im.NATIVE_INTEGER, (), "'abc'", ('22018', 12006)),
                (im.NATIVE_SMALLINT, (), '40000', ('22003', 12023)),
                (im.DATE, (), "'2026-02-30'", ('22008', 12031)),
                (im.NUMBER, (4, 2), '123.456', ('22003', 12023)),
                (im.VARCHAR, (3, NA, 1), "'abcd'", ('22001', 12003)),
                (im.NATIVE_INTEGER, (), '41 + 1', struct.pack('<i', 42)),
                (im.DATE, (), "DATE '2026-03-04'", struct.pack('<q', julianMicros(datetime.date(2026, 3, 4))))):
            with self.subTest(expr=sExpr):
                sClient.send([c.bindType(sid(-1), 1, 4, sType, *sArgs),
                              c.execDirect(sid(-1), 'SELECT %s INTO ? FROM DUAL' % sExpr, aParamTypes=1),
                              c.sidNumber(13, sid(-1), 1)])
                self.assertNotIsInstance(sClient.header(), Failure)
                sClient.rsid()
                sExec = readExecDirect(sClient)
                self.assertNotIsInstance(sExec, Failure)
                sOut = sClient.header()
                if isinstance(sWant, tuple):
                    self.assertIsInstance(sOut, Failure)
                    self.assertEqual(sOut.mRecords[0][:2], sWant)
                else:
                    self.assertNotIsInstance(sOut, Failure)
                    self.assertEqual((sClient.byte(), sClient.bs()), (sType, sWant))


class UnexpectedFaults(unittest.TestCase):
    def test_an_exception_inside_a_command_is_an_error_reply(self):
        class BrokenStore:
            mDictionary = None

            def openSession(self, aUser):
                raise RuntimeError('the disk went away')
        sSession = Session(None, PeerConfig(LITTLE, DEFAULT_PACKET_SIZE, BrokenStore(), Rules(), Faults(),
                                            CommandLog(None), ServerState({}), threading.Event()))
        sSession.mConnected = True
        sSession.mStatements[5] = Statement(5)
        with open(os.devnull, 'w') as sNull:
            sStderr, sys.stderr = sys.stderr, sNull
            try:
                sResult = sSession._execute(11, {'sid': 5, 'wire': '5', 'sql': 'SELECT 1 FROM DUAL'})
            finally:
                sys.stderr = sStderr
        self.assertEqual(sResult.mStatus, 2)
        self.assertEqual([(r.mSqlState, r.mCode) for r in sResult.mRecords], [('HY000', 90099)])
        self.assertIn('the disk went away', sResult.mRecords[0].mMessage)


class CatalogueAndAnswers(unittest.TestCase):
    def setUp(self):
        self.mStore = SqliteStore(':memory:', dictionary.Dictionary())
        self.addCleanup(self.mStore.mDictionary.close)
        self.addCleanup(self.mStore.close)

    def rows(self, aSql, aUser='U1'):
        sSession = SqliteSession(self.mStore, aUser)
        self.addCleanup(sSession.close)
        return [r.mValues for r in sSession.execute(aSql, []).mRows]

    def test_every_type_of_the_server_has_a_row(self):
        sRows = self.rows('SELECT TYPE_NAME, ODBC_DATA_TYPE, COLUMN_SIZE, MINIMUM_SCALE, MAXIMUM_SCALE, '
                          'SQL_DATA_TYPE, SQL_DATETIME_SUB FROM DEFINITION_SCHEMA.TYPE_INFO@LOCAL')
        sByName = {r[0]: r for r in sRows}
        self.assertEqual(len(sByName), len(sRows))
        # every type id but DECIMAL, which has no values; each interval kind has a row of its own
        sNames = {im.TYPE_NAMES[t] for t in range(im.TYPE_COUNT)} - {'DECIMAL', 'INTERVAL YEAR TO MONTH',
                                                                     'INTERVAL DAY TO SECOND'}
        for sName in sNames:
            with self.subTest(type=sName):
                self.assertIn(im.typeId(sName), [im.typeId(n) for n in sByName if not n.startswith('INTERVAL ')])
        self.assertEqual(sorted(r[1] for r in sRows if r[0].startswith('INTERVAL ')), list(range(101, 114)))
        for sName, sWant in (('TIMESTAMP WITHOUT TIME ZONE', [93, 26, 0, 6, 9, 3]), ('NUMBER', [2, 38, -84, 127, 2, None]),
                             ('NATIVE_INTEGER', [4, 31, 0, 0, 4, None]), ('CHARACTER VARYING', [12, 4000, None, None, 12, None]),
                             ('INTERVAL DAY TO SECOND', [110, 22, 0, 6, 10, 10]), ('DATE', [91, 10, None, None, 9, 1])):
            with self.subTest(type=sName):
                self.assertEqual(sByName[sName][1:], sWant)

    def test_implementation_answers_agree_with_the_session_and_each_other(self):
        sSql = 'SELECT INTEGER_VALUE, CHARACTER_VALUE FROM DICTIONARY_SCHEMA.IMPLEMENTATION_INFO@LOCAL ' \
               'WHERE IMPLEMENTATION_INFO_ID = %d'
        for sUser in ('U1', 'TERN'):
            self.assertEqual(self.rows(sSql % 47, sUser), [[0, sUser]])
        sIdentifier = self.rows(sSql % 10005)[0][0]
        self.assertEqual(sIdentifier, self.rows(sSql % 30)[0][0] & 0xFFFF)
        self.assertGreater(sIdentifier, 0)
        sDefault, sOptions = self.rows(sSql % 26)[0][0], self.rows(sSql % 72)[0][0]
        self.assertTrue(sDefault & sOptions)

    def test_statistics_order_is_the_index_definitions(self):
        sStatistics = self.rows('SELECT INDEX_NAME, COLUMN_NAME, IS_ASCENDING_ORDER FROM INFORMATION_SCHEMA.STATISTICS '
                                'ORDER BY INDEX_NAME, ORDINAL_POSITION')
        sDefinitions = self.rows(
            'SELECT I.INDEX_NAME, C.COLUMN_NAME, K.IS_ASCENDING_ORDER FROM DEFINITION_SCHEMA.INDEX_KEY_COLUMN_USAGE K '
            'JOIN DEFINITION_SCHEMA.INDEXES I ON I.INDEX_ID = K.INDEX_ID '
            'JOIN DEFINITION_SCHEMA.COLUMNS C ON C.COLUMN_ID = K.COLUMN_ID ORDER BY I.INDEX_NAME, K.ORDINAL_POSITION')
        self.assertIn(['ENVOY_EPITHET_IDX', 'EPITHET', True], sStatistics)
        self.assertEqual(sStatistics, [r for r in sDefinitions if r[0] in {s[0] for s in sStatistics}])


if __name__ == '__main__':
    unittest.main()
