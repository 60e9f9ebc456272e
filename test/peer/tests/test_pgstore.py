"""The PostgreSQL store (peerlib/pgstore.py): names, types, refusals, transactions, locks and XA branches,
against a private cluster, PostgreSQL itself and Python's decimal and datetime as the oracles."""
import calendar
import datetime
import gc
import os
import re
import shutil
import struct
import sys
import tempfile
import threading
import time
import tracemalloc
import types
import unittest
from decimal import Decimal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

import peer  # noqa: E402
import pgserver  # noqa: E402
import valueoracle  # noqa: E402
from peerlib import images as im  # noqa: E402
from peerlib import pgcatalog, pglibrary, pgrules, pgsql, pgstore, pgtypes, sqlgrammar, sqltext  # noqa: E402
from peerlib.codec import DEFAULT_PACKET_SIZE, LITTLE, NOT_APPLICABLE  # noqa: E402
from peerlib.faults import Faults  # noqa: E402
from peerlib.session import (TMENDRSCAN, TMFAIL, TMJOIN, TMONEPHASE, TMSTARTRSCAN, TMSUCCESS,  # noqa: E402
                             XA_RBCOMMFAIL, XA_RBROLLBACK, XAER_NOTA, CommandLog, PeerConfig, ServerState, Session)
from peerlib.store import Rules, StoreError  # noqa: E402
from tests.test_pgrules import nativeExact  # noqa: E402
from tests import test_session  # noqa: E402
from tests.miniclient import (Commands, Failure, MiniClient, cmd, readExecDirect, readSimple, sid,  # noqa: E402
                              waitFor)

SYNTAX = '42000'
NO_TABLE = '42S02'
LOCK_WAIT = 1.0

gServer = None
gTmp = None
gDsn = None
gLayer = None


def setUpModule():
    global gServer, gTmp, gDsn
    gTmp = tempfile.mkdtemp(prefix='velpgstore-')
    gServer = pgserver.PrivatePostgres(gTmp, 'velsetup', 'setup-secret-71', '5497')
    try:
        gServer.start()
    except pgserver.Absent as sErr:
        raise unittest.SkipTest(str(sErr))
    gDsn = gServer.make_store()


def tearDownModule():
    if gLayer is not None:
        gLayer.close()
    if gServer is not None:
        gServer.stop()
    if gTmp is not None:
        shutil.rmtree(gTmp, ignore_errors=True)


def layer():
    """The data-type layer's oracle program, started once."""
    global gLayer
    if gLayer is None:
        gLayer = valueoracle.Oracle.fromEnvironment()
        if gLayer is None:
            raise unittest.SkipTest('VEL_PEER_NUMERIC_ORACLE names no oracle program (the build sets it)')
    return gLayer


def layerRefusal(aText, aType):
    """The SQLSTATE the data-type library refuses a character value cast to aType (the oracle's type) with, or
    None where it reads it."""
    global gLayer
    if gLayer is None:
        gLayer = valueoracle.Oracle.fromEnvironment()
        if gLayer is None:
            raise unittest.SkipTest('VEL_PEER_NUMERIC_ORACLE names no oracle program (the build sets it)')
    sStatus, sValue = gLayer.cast(('VARCHAR', 100), aText, aType)
    return valueoracle.sqlstate(sValue) if sStatus == 'ERR' else None


def halfUp(aWhen, aDigits):
    """A datetime at aDigits fractional digits, a half rounded up (Python's datetime the oracle)."""
    sUnit = 10 ** (6 - aDigits)
    sMicros = (aWhen - datetime.datetime(1, 1, 1, tzinfo=aWhen.tzinfo)) // datetime.timedelta(microseconds=1)
    return aWhen + datetime.timedelta(microseconds=(sMicros + sUnit // 2) // sUnit * sUnit - sMicros)


class _Case(unittest.TestCase):
    def setUp(self):
        self.mStore = pgstore.PostgresStore(gDsn, None, LOCK_WAIT)
        self.addCleanup(self.mStore.close)
        self.mStore.install()
        self.mSession = self.session()
        self.mOracle = None
        # each test starts from an empty schema (DUAL and the store's own objects kept)
        self.pg('SELECT 1')
        for sName, sKind in self.pg("SELECT relname, relkind FROM pg_class WHERE relnamespace = "
                                    "'vel_user'::regnamespace AND relkind IN ('r', 'v') AND relname <> 'dual'"):
            self.pg('DROP %s IF EXISTS vel_user."%s" CASCADE' % ('TABLE' if sKind == 'r' else 'VIEW',
                                                                 sName.replace('"', '""')))

    def session(self, aUser='U1'):
        sSession = self.mStore.openSession(aUser)
        self.addCleanup(sSession.close)
        return sSession

    def pg(self, aSql, aArgs=None):
        """PostgreSQL's own answer, beside the store (the oracle)."""
        if getattr(self, 'mOracle', None) is None:
            # a connection of its own that finds the user's tables by their names alone
            self.mOracle = pgstore.psycopg.connect(gDsn, options='-c search_path=vel_user,vel_rules,pg_catalog',
                                                   autocommit=True)
            self.addCleanup(self.mOracle.close)
        with self.mOracle.cursor() as sCursor:
            sCursor.execute(aSql, aArgs)
            return sCursor.fetchall() if sCursor.description else []

    def run_(self, aSql, aSession=None, aRows=None):
        return (aSession or self.mSession).execute(aSql, aRows)

    def rows(self, aSql, aSession=None, aRows=None):
        return [r.mValues for r in self.run_(aSql, aSession, aRows).mRows]

    def refusal(self, aSql, aSession=None):
        with self.assertRaises(StoreError) as sRaised:
            self.run_(aSql, aSession)
        sRecord = sRaised.exception.mRecords[0]
        self.mDetail = sRecord.mDetail
        return sRecord.mSqlState, sRecord.mMessage

    def outcome(self, aSql):
        """The rows of a statement, or the SQLSTATE of its refusal."""
        try:
            return self.rows(aSql)
        except StoreError as sErr:
            return sErr.mRecords[0].mSqlState

    def script(self, aStatements, aSession=None):
        for sSql in aStatements:
            self.run_(sSql, aSession)


class NamesTest(_Case):
    """A quoted name is its exact text, an unquoted one its ASCII capitals, resolved where it stands."""

    def test_names_the_system_tells_apart(self):
        self.assertEqual(self.refusal('create table note (id integer, "NOTE" varchar(10), Note varchar(10))')[0],
                         SYNTAX)
        self.script(['create table note (id integer, "note" varchar(10), Note varchar(10), "Note" integer)',
                     'commit'])
        self.assertEqual(self.pg("SELECT attname FROM pg_attribute WHERE attrelid = '\"note\"'::regclass "
                                 "AND attnum > 0 ORDER BY attnum"), [('id',), ('NOTE',), ('note',), ('nOTE',)])

    def test_a_query_in_a_from_needs_no_alias(self):
        # the system reads one without an alias, which PostgreSQL would refuse: the store names it
        self.script(['create table qf (k integer)', 'insert into qf values (1)', 'insert into qf values (2)',
                     'insert into qf values (3)', 'commit'])
        for sSql, sRows in (
                ('select a from (select 1 a from dual)', [[1]]),
                ('select count(*) from (select k from qf) where k > 1', [[2]]),
                ('select x.k, k2 from qf x, (select k k2 from qf where k = 1) where x.k = 3', [[3, 1]]),
                ('select count(*) from (select k from qf), (select k j from qf)', [[9]]),
                ('select * from (select * from (select k from qf where k = 2))', [[2]]),
                ('select k from qf where k in (select k from (select k from qf where k < 3)) order by k',
                 [[1], [2]]),
                ('select count(*) from qf join (select k j from qf) on k = j', [[3]])):
            with self.subTest(sSql):
                self.assertEqual(self.rows(sSql), sRows)

    def test_each_name_where_it_stands(self):
        self.script(['create table note (id integer, "note" varchar(10), body varchar(10))',
                     'create table keepme (n integer)', 'insert into keepme values (1)',
                     'create table "lower" (n integer)', 'insert into "lower" values (1)',
                     'insert into "lower" values (2)', 'create table lower (n integer)',
                     'insert into note values (1, \'q\', \'b\')', 'commit'])
        # (statement, SQLSTATE or rows)
        for sSql, sWanted in (
                ('delete from "keepme" where 1 = (select count(*) from keepme)', NO_TABLE),
                ('select count(*) from lower', [[0]]),
                ('select count(*) from "lower"', [[2]]),
                ('select "note", body from note', [['q', 'b']]),
                ('select "NOTE" from note', SYNTAX),
                ('select note."note" from NOTE', [['q']]),
                ('select "Note" from note', SYNTAX)):
            with self.subTest(sSql):
                self.assertEqual(self.outcome(sSql), sWanted)
        self.assertEqual(self.rows('select count(*) from keepme'), [[1]])

    def test_a_doubled_quote_is_two_quoted_names(self):
        # "a""b" is two tokens: a name and the next name (an alias), never one name holding a quote
        self.script(['create table qq (id integer, b varchar(3))', "insert into qq values (1, 'q')", 'commit'])
        sReply = self.run_('select "ID""B" from qq')
        self.assertEqual(([c.mName for c in sReply.mColumns], [r.mValues for r in sReply.mRows]), (['B'], [[1]]))
        self.assertEqual(self.refusal('create table "a""b" (x integer)')[0], SYNTAX)
        self.assertEqual(self.pg("SELECT count(*) FROM pg_class WHERE relnamespace = 'vel_user'::regnamespace "
                                 "AND relname LIKE '%%\"%%'"), [(0,)])

    def test_the_public_qualifier_is_the_stores_schema(self):
        self.script(['create table x (a integer)', 'insert into x values (1)', 'create table public.y (b integer)',
                     'insert into PUBLIC.Y values (2)', 'commit'])
        # (statement, rows or SQLSTATE): PUBLIC (the store's schema) and no other schema
        for sSql, sWanted in (('select a from public.x', [[1]]), ('select a from "PUBLIC".X', [[1]]),
                              ('select public.x.a from public.x', [[1]]), ('select b from y', [[2]]),
                              ('select * from "public".x', NO_TABLE), ('select * from other.x', NO_TABLE),
                              ('select * from public.pg_class', NO_TABLE)):
            with self.subTest(sSql):
                self.assertEqual(self.outcome(sSql), sWanted)

    def test_unnamed_constraints_named_as_the_dictionary_shows_them(self):
        self.script(['create table crate (id integer primary key, code char(3) unique, lot integer check (lot > 0), '
                     'constraint crate_code_key unique (lot), unique (code, lot), check (lot < 100), '
                     'constraint "Own" check (id > 0))',
                     'create table bin (slot integer references crate, code char(3), lot integer, '
                     'foreign key (code, lot) references crate (code, lot), constraint bin_fk_9 foreign key (lot) '
                     'references crate (lot), "Lid" varchar(3) constraint lid_ck check ("Lid" <> \'x\'))', 'commit'])
        sNames = self.pg("SELECT t.relname, c.conname FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
                         "WHERE t.relnamespace = 'vel_user'::regnamespace AND t.relname IN ('crate', 'bin') "
                         "ORDER BY 1, 2")
        # the n of an unnamed one is its place among the table's constraints of its kind, named ones counted
        self.assertEqual(sorted((pgstore.pgnames.systemName(t), pgstore.pgnames.systemName(c)) for t, c in sNames),
                         sorted([('CRATE', 'CRATE_PK'), ('CRATE', 'CRATE_UK_1'), ('CRATE', 'CRATE_CK_1'),
                                 ('CRATE', 'CRATE_CODE_KEY'), ('CRATE', 'CRATE_UK_3'), ('CRATE', 'CRATE_CK_2'),
                                 ('CRATE', 'Own'), ('BIN', 'BIN_FK_1'), ('BIN', 'BIN_FK_2'), ('BIN', 'BIN_FK_9'),
                                 ('BIN', 'LID_CK')]))

    def test_drop_table_leaves_its_views_invalid(self):
        self.script(['create table t (a integer, b varchar(5))', "insert into t values (1, 'x')",
                     'create view v as select a, b from t', 'create view w as select a from v',
                     'create table keep (k integer)', 'create view kv as select k from keep', 'commit'])
        self.assertEqual(self.run_('drop table t').mRowCount, 0)
        self.run_('commit')
        # the views are there, and reading them says the table is gone; the others are untouched
        self.assertEqual(sorted(r[0] for r in self.pg("SELECT relname FROM pg_class WHERE relkind = 'v' AND "
                                                      "relnamespace = 'vel_user'::regnamespace")), ['kv', 'v', 'w'])
        for sView in ('v', 'w'):
            with self.subTest(sView):
                self.assertEqual(self.refusal('select * from %s' % sView), (NO_TABLE, 'table or view does not exist: T'))
        self.assertEqual([c.mName for c in self.mSession.prepare('select * from v').mColumns], ['A', 'B'])
        self.assertEqual(self.rows('select k from kv'), [])
        # made again, the table serves a view made again
        self.script(['create table t (a integer, b varchar(5))', 'create or replace view v as select a, b from t',
                     "insert into t values (2, 'y')", 'commit'])
        self.assertEqual(self.rows('select a, b from v'), [[2, 'y']])

    def test_an_invalid_view_compiled_once_its_table_is_back(self):
        # the live dictionary keeps the system's text of a view's query, from which it is made again
        sDictionary = pgcatalog.PgDictionary()
        self.addCleanup(sDictionary.close)
        sStore = pgstore.PostgresStore(gDsn, sDictionary, LOCK_WAIT)
        self.addCleanup(sStore.close)
        sSession = sStore.openSession('U1')
        self.addCleanup(sSession.close)
        self.script(['create table t (a integer)', "insert into t values (1)", 'create view v as select a * 2 as d from t',
                     'commit', 'drop table t', 'commit'], sSession)
        self.assertEqual(self.refusal('alter view v compile', sSession)[0], NO_TABLE)
        self.assertEqual(self.refusal("alter view v compile '", sSession)[0], SYNTAX)
        self.assertEqual(self.refusal('select * from v', sSession)[0], NO_TABLE)
        self.script(['create table t (a integer)', 'insert into t values (4)', 'alter view v compile', 'commit'],
                    sSession)
        self.assertEqual(self.rows('select d from v', sSession), [[8]])
        # and the dictionary's text of it is the system's still
        self.assertEqual(self.pg("SELECT obj_description(r.oid, 'pg_rewrite') FROM pg_rewrite r "
                                 "WHERE r.ev_class = '\"v\"'::regclass"), [('select a * 2 as d from t',)])

    def test_drop_column_an_index_or_a_view_uses_is_refused(self):
        # as the peer's other store refuses it: the index is not dropped with the column (PostgreSQL's way), the
        # view not left without it, CASCADE or not; an index of a constraint goes with its column
        sMake = ['create table t (a integer, b integer, c integer, d integer, e integer unique)',
                 'create index t_b on t (b)', 'create unique index t_dc on t (d desc, c)',
                 'create view t_v as select sum(c) s from t', 'create view t_w as select * from t_v', 'commit']
        sIndexes = "SELECT relname FROM pg_class WHERE relkind = 'i' AND relnamespace = 'vel_user'::regnamespace " \
                   "ORDER BY 1"
        cases = (
            ('alter table t drop column b', 'index T_B'),
            ('alter table t drop column b cascade', 'index T_B'),
            ('alter table t drop (a, d)', 'index T_DC'),
            ('alter table t drop column c restrict', 'index T_DC'),
            ('alter table t drop column c cascade constraints', 'index T_DC'),
        )
        for sDrop, sUser in cases:
            with self.subTest(sDrop):
                self.script(['drop view if exists t_w', 'drop view if exists t_v', 'drop table if exists t',
                             'commit'] + sMake)
                sColumn = 'D' if sDrop.endswith('(a, d)') else sDrop.split()[5].upper()
                self.assertEqual(self.refusal(sDrop), ('42000', 'cannot drop column %s: %s uses it' % (sColumn, sUser)))
                self.run_('commit')
                self.assertEqual([c.mName for c in self.mSession.prepare('select * from t').mColumns],
                                 ['A', 'B', 'C', 'D', 'E'])
                self.assertEqual(self.pg(sIndexes), [('t_b',), ('t_dc',), ('t_uk_1',)])
        # a view's column too, where no index has it
        self.script(['drop index t_dc', 'commit'])
        self.assertEqual(self.refusal('alter table t drop column c'),
                         ('42000', 'cannot drop column C: view T_V uses it'))
        # a column nothing uses goes, its constraint's index with it, the rest kept
        self.script(['alter table t drop column e', 'alter table t drop (a, d)', 'commit'])
        self.assertEqual([c.mName for c in self.mSession.prepare('select * from t').mColumns], ['B', 'C'])
        self.assertEqual(self.pg(sIndexes), [('t_b',)])
        self.assertEqual(self.rows('select s from t_w'), [[None]])

    def test_drop_column_waits_for_an_index_made_meanwhile(self):
        # the index another session makes while the drop waits for it is found as well
        self.script(['create table t (a integer, b integer)', 'commit'])
        sOther = self.session('U2')
        self.run_('create index t_b on t (b)', sOther)
        sTimer = threading.Timer(LOCK_WAIT / 3, sOther.commit)
        sTimer.start()
        self.addCleanup(sTimer.cancel)
        self.assertEqual(self.refusal('alter table t drop column b'),
                         ('42000', 'cannot drop column B: index T_B uses it'))
        self.assertEqual(self.pg("SELECT count(*) FROM pg_class WHERE relname = 't_b'"), [(1,)])

    def test_errors_name_objects_by_the_systems_names(self):
        self.script(['create table parent (id integer primary key)',
                     'create table child (p integer references parent)', 'commit'])
        sState, sMessage = self.refusal('drop table parent')
        self.assertEqual(sMessage, 'cannot drop table PARENT because other objects depend on it')
        self.assertNotIn('parent', self.mDetail + sMessage)
        self.assertNotIn('child', self.mDetail)

    def test_constraints_added_without_a_name_are_named_likewise(self):
        self.script(['create table ref (r integer primary key)', 'create table t (a integer, b integer unique)',
                     'alter table t add unique (a)', 'alter table t add constraint mine check (a > 0)',
                     'alter table t add check (b > 0)', 'alter table t add primary key (a)',
                     'alter table t add (c integer references ref, d integer unique)',
                     'alter table t add foreign key (a) references ref', 'alter table t drop constraint t_uk_1',
                     'commit'])
        sNames = self.pg("SELECT conname FROM pg_constraint WHERE conrelid = '\"t\"'::regclass ORDER BY 1")
        self.assertEqual(sorted(pgstore.pgnames.systemName(r[0]) for r in sNames),
                         sorted(['T_UK_2', 'MINE', 'T_CK_2', 'T_PK', 'T_FK_1', 'T_UK_3', 'T_FK_2']))

    def test_a_keyword_the_server_does_not_reserve_is_an_alias(self):
        self.script(['create view kv as select 1 a, 2 "b", 3 t from dual'])
        sReply = self.run_('select * from kv')
        self.assertEqual(([c.mName for c in sReply.mColumns], [r.mValues for r in sReply.mRows]),
                         (['A', 'b', 'T'], [[1, 2, 3]]))
        sReply = self.run_("select cast(1 as varchar(3)) t, interval '1' day, "
                           "interval '1:2' hour to minute from dual")
        self.assertEqual([c.mName for c in sReply.mColumns],
                         ['T', "INTERVAL '1' DAY", "INTERVAL '1:2' HOUR TO MINUTE"])

    def test_an_unknown_column_is_named_as_written(self):
        self.script(['create table quoting (k integer)'])
        # "k""ey" is the column k and its alias: the column named is k
        for sSql, sName in (('select "k""ey" from quoting', 'k'),
                            ('select "k ey" from quoting', 'k ey'),
                            ('select nope from quoting', 'NOPE')):
            with self.subTest(sSql):
                self.assertEqual(self.refusal(sSql), ('42000', 'no such column: %s' % sName))

    def test_a_name_postgresql_would_cut_is_refused(self):
        sLong = 'N' * 63
        self.script(['create table %s (%s integer)' % (sLong, sLong)])
        self.assertEqual(self.refusal('create table %sX (n integer)' % sLong)[0], SYNTAX)
        self.assertEqual(self.refusal('create table t (%s integer, %s2 integer)' % ('é' * 32, 'é' * 32))[0], SYNTAX)

    def test_a_view_replaced_with_other_columns(self):
        self.script(['create table t (a integer, b varchar(3))', "insert into t values (1, 'x')",
                     'create view v as select a, b from t', 'create or replace view v as select b from t',
                     'create or replace view v as select b, a * 2 as c from t', 'commit'])
        sReply = self.run_('select * from v')
        self.assertEqual(([c.mName for c in sReply.mColumns], [r.mValues for r in sReply.mRows]),
                         (['B', 'C'], [['x', Decimal(2)]]))

    def test_an_expression_ending_in_a_name_is_named_by_its_text(self):
        # an alias follows its expression with no operator between; a name an operator comes before ends the
        # expression, which the server names by its text (a view's columns too)
        self.script(['create table ex (a integer, n integer, k integer)', 'insert into ex values (1, 2, 3)',
                     'create view exv as select a + n, a - k, n from ex'])
        for sSql, sNames in (('select a + n from ex', ['A + N']),
                             ('select a - k, a * n x, (a) + n, a n from ex', ['A - K', 'X', '(A) + N', 'N']),
                             ('select * from exv', ['A + N', 'A - K', 'N'])):
            with self.subTest(sSql):
                self.assertEqual([c.mName for c in self.run_(sSql).mColumns], sNames)

    def test_result_names_map_back(self):
        self.script(['create table note ("id" integer, "Mixed" integer, plain integer)'])
        sReply = self.run_('select "id", "Mixed", plain, plain + 1, count(*) as "n" from note group by "id", '
                           '"Mixed", plain')
        self.assertEqual([c.mName for c in sReply.mColumns], ['id', 'Mixed', 'PLAIN', 'PLAIN + 1', 'n'])


class TypesTest(_Case):
    """The system's types kept as PostgreSQL's, values converted by the column before a CHECK sees them,
    results in the wire's types."""

    # (declaration, PostgreSQL's format_type, wire type)
    TYPES = (
        ('NUMBER(6,2)', 'numeric(6,2)', im.NUMBER), ('NUMBER', 'numeric', im.NUMBER),
        ('NUMERIC(10)', 'numeric(10,0)', im.NUMBER), ('DOUBLE', 'double precision', im.NATIVE_DOUBLE),
        ('REAL', 'real', im.NATIVE_REAL), ('INTEGER', 'integer', im.NATIVE_INTEGER),
        ('SMALLINT', 'smallint', im.NATIVE_SMALLINT), ('BIGINT', 'bigint', im.NATIVE_BIGINT),
        ('CHAR(5)', '"CHARACTER"(5)', im.CHARACTER), ('VARCHAR(7)', '"CHARACTER VARYING"(7)', im.VARCHAR),
        ('VARCHAR(7 OCTETS)', '"CHARACTER VARYING"(7,OCTETS)', im.VARCHAR),
        ('TIMESTAMP(3)', '"TIMESTAMP WITHOUT TIME ZONE"(3)', im.TIMESTAMP),
        ('TIME(2)', '"TIME WITHOUT TIME ZONE"(2)', im.TIME),
        ('TIMESTAMP(4) WITH TIME ZONE', '"TIMESTAMP WITH TIME ZONE"(4)', im.TIMESTAMP_TZ),
        ('DATE', '"DATE"', im.DATE), ('BOOLEAN', 'boolean', im.BOOLEAN),
        ('INTERVAL YEAR TO MONTH', '"INTERVAL YEAR TO MONTH"(\'YEAR TO MONTH\',2)', im.INTERVAL_YM),
        ('INTERVAL DAY(4) TO SECOND(3)', '"INTERVAL DAY TO SECOND"(\'DAY TO SECOND\',4,3)',
         im.INTERVAL_DS),
        ('VARBINARY(4)', '"BINARY VARYING"(4)', im.VARBINARY), ('BINARY(3)', '"BINARY"(3)', im.BINARY),
        ('LONG VARBINARY', '"BINARY LONG VARYING"', im.LONGVARBINARY),
    )

    def test_declared_types(self):
        sColumns = ', '.join('c%d %s' % (i, d) for i, (d, _, _) in enumerate(self.TYPES))
        self.script(['create table typed (%s)' % sColumns, 'commit'])
        sFound = dict(self.pg("SELECT attname, format_type(atttypid, atttypmod) FROM pg_attribute "
                              "WHERE attrelid = '\"typed\"'::regclass AND attnum > 0"))
        sReply = self.run_('select * from typed')
        for i, (sDecl, sPg, sWire) in enumerate(self.TYPES):
            with self.subTest(sDecl):
                self.assertEqual(sFound['c%d' % i], sPg)
                self.assertEqual(sReply.mColumns[i].mType, sWire)

    def test_a_changed_column_type_is_seen_by_every_session(self):
        self.script(['create table w (v varchar(3))', 'commit'])
        sOther = self.session('U2')
        self.assertEqual(self.run_('select v from w', sOther).mColumns[0].mPrecision, 3)
        self.script(['alter table w alter column v set data type varchar(9)', 'commit'])
        self.assertEqual(self.run_('select v from w', sOther).mColumns[0].mPrecision, 9)

    def test_values_round_trip(self):
        self.script(['create table v (n number(6,2), d double, c char(5), ts timestamp(3), dt date, '
                     'ym interval year to month, ds interval day to second(2), t time(0), b boolean)',
                     "insert into v values (1234.565, 0.1, 'ab', timestamp '2024-02-29 23:59:59.9994', "
                     "date '2024-02-29', interval '-3-11' year to month, interval '1 02:03:04.505' day to second, "
                     "time '10:11:12', true)", 'commit'])
        sRow = self.rows('select * from v')[0]
        self.assertEqual(sRow, [Decimal('1234.57'), 0.1, 'ab   ', '2024-02-29 23:59:59.999', '2024-02-29 00:00:00',
                                '-3-11', '1 02:03:04.51', '10:11:12', True])
        # the oracle: Python's datetime reads back what PostgreSQL kept
        sWanted = (datetime.datetime(2024, 2, 29, 23, 59, 59, 999000), datetime.datetime(2024, 2, 29))
        self.assertEqual(self.pg('SELECT ts = %s, dt = %s FROM "v"', sWanted), [(True, True)])

    def test_integer_literals_are_numbers(self):
        # (query, value): the system's NUMBER arithmetic, Python's decimal the oracle
        for sSql, sWanted in (('select 10/4 from dual', Decimal(10) / Decimal(4)),
                              ('select 7/2*2 from dual', Decimal(7) / Decimal(2) * 2),
                              ('select 2147483647 + 1 from dual', Decimal(2147483648)),
                              ('select 1e0/4 from dual', 0.25)):
            with self.subTest(sSql):
                self.assertEqual(self.rows(sSql), [[sWanted]])

    def test_prepare_describes_without_running(self):
        self.script(['create table p (id integer, v varchar(3), d date)', 'insert into p values (1, \'a\', null)',
                     'commit'])
        sReply = self.mSession.prepare('select v, d, id * 2 from p where id = ? or v = ?')
        self.assertEqual([(c.mName, c.mType) for c in sReply.mColumns],
                         [('V', im.VARCHAR), ('D', im.DATE), ('ID * 2', im.NUMBER)])
        self.assertEqual(sReply.mParamCount, 2)
        sInto = self.mSession.prepare('select v into ? from p where id = ?')
        self.assertEqual((sInto.mParamCount, sInto.mParamTypes), (2, {1: 4}))
        self.assertFalse(self.mSession.inTransaction())

    def test_parameters_keep_their_types(self):
        # (value bound, the result's wire type, the value back): a NUMBER stays one, 5 as well as 5.5
        for sValue, sType, sBack in ((Decimal('5'), im.NUMBER, Decimal('5')),
                                     (Decimal('5.5'), im.NUMBER, Decimal('5.5')), (7, im.NATIVE_INTEGER, 7),
                                     (0.1, im.NATIVE_DOUBLE, 0.1), ('ab', im.VARCHAR, 'ab')):
            with self.subTest(sValue):
                sReply = self.run_('select ? from dual', aRows=[[sValue]])
                self.assertEqual((sReply.mColumns[0].mType, sReply.mRows[0].mValues[0]), (sType, sBack))
        self.assertEqual(self.rows('select ? / 2 from dual', aRows=[[Decimal('5')]]), [[Decimal('2.5')]])

    def test_texts_beyond_ascii_and_nul(self):
        self.script(['create table u8 (c char(6), v varchar(6))'])
        self.assertEqual(self.run_('insert into u8 values (?, ?)', aRows=[['xéQ', 'Σκάφ']]).mRowCount, 1)
        self.assertEqual(self.rows('select c, v from u8'), [['xéQ   ', 'Σκάφ']])
        # PostgreSQL keeps no NUL: the store's error, not a failure of the peer
        self.assertEqual(self.refusal('select 1 from dual where \'a\x00\' is null')[0], SYNTAX)
        with self.assertRaises(StoreError):
            self.run_('insert into u8 (v) values (?)', aRows=[['a\x00b']])
        self.assertEqual(self.rows('select count(*) from u8'), [[1]])

    def test_counts_and_positions_of_functions(self):
        # an integer PostgreSQL takes only as its own integer: a position, a length, a precision
        for sSql, sWanted in (("select substring('abcd' from 2 for 2) from dual", 'bc'),
                              ("select substr('abcd', 2, 2) from dual", 'bc'),
                              ("select overlay('abcd' placing 'x' from 2 for 1) from dual", 'axcd'),
                              ("select lpad('7', 3, '0') from dual", '007'),
                              ('select round(2.567, 2) from dual', Decimal('2.57'))):
            with self.subTest(sSql):
                self.assertEqual(self.rows(sSql), [[sWanted]])
        sReply = self.run_('select localtimestamp(3), current_timestamp(0) from dual')
        self.assertEqual([c.mPrecision for c in sReply.mColumns], [3, 0])

    def test_coalesce_of_a_real_and_another_number_is_a_double(self):
        sReal = struct.unpack('f', struct.pack('f', 0.1))[0]
        self.script(['create table rq (k integer, r real, n number, i integer, d double, dt date, ts timestamp, '
                     'tz timestamp with time zone, v varchar(3))',
                     "insert into rq values (1, 0.1, 2, 3, 0.5, null, null, null, 'x')"])
        # (expression, the wire type it is described with): the rules' type of the branches
        for sExpr, sType in (('coalesce(r, 0)', im.NATIVE_DOUBLE), ('coalesce(r, n)', im.NATIVE_DOUBLE),
                             ('coalesce(i, r)', im.NATIVE_DOUBLE), ('nvl(r, 0)', im.NATIVE_DOUBLE),
                             ('coalesce(r, null, i)', im.NATIVE_DOUBLE), ('coalesce(null, r, 1.5)', im.NATIVE_DOUBLE),
                             ('coalesce(r, d)', im.NATIVE_DOUBLE), ('coalesce(r, r)', im.NATIVE_REAL),
                             ('nvl(r, r)', im.NATIVE_REAL), ('coalesce(r, null)', im.NATIVE_REAL),
                             ('coalesce(n, i)', im.NUMBER), ('coalesce(i, i)', im.NATIVE_INTEGER),
                             ('coalesce(dt, dt)', im.DATE), ('nvl(dt, dt)', im.DATE),
                             ('coalesce(ts, dt)', im.TIMESTAMP),
                             ('coalesce(current_date, current_date)', im.DATE), ('coalesce(tz, tz)', im.TIMESTAMP_TZ),
                             ('coalesce(ts, tz)', im.TIMESTAMP_TZ), ("coalesce(v, 'y' || v)", im.VARCHAR),
                             # a branch holding a copy of its own (a DECODE's typed NULL) keeps the rule too
                             ('coalesce(decode(k, 1, r), i)', im.NATIVE_DOUBLE),
                             ('nvl(decode(k, 2, r), null, n)', im.NATIVE_DOUBLE), ('nvl(r, null, n)', im.NATIVE_DOUBLE),
                             ('nvl(decode(k, 1, dt), dt)', im.DATE), ('coalesce(decode(k, 1, i), i)', im.NATIVE_INTEGER),
                             ('coalesce(null, decode(k, 1, dt), ts)', im.TIMESTAMP)):
            with self.subTest(sExpr):
                sReply = self.run_('select %s from rq' % sExpr)
                self.assertEqual(sReply.mColumns[0].mType, sType)
                if sExpr.startswith(('coalesce(r,', 'nvl(r,')):
                    self.assertEqual(sReply.mRows[0].mValues, [sReal])
        # compared as it is described: a DOUBLE at 15 digits, the REAL itself at 6 (the oracle: Python's float)
        for sWhere, sDigits in (('coalesce(r, 0) = %s', 15), ('nvl(r, 0) = %s', 15), ('coalesce(i, r) = %s', None),
                                ('coalesce(r, r) = %s', 6), ('r = %s', 6)):
            for sLiteral in ('0.1', '0.100000001490116', '0.1000000014901161'):
                with self.subTest(sWhere % sLiteral):
                    sWanted = [] if sDigits is None else [[1]] if nativeExact(sReal, Decimal(sLiteral),
                                                                             sDigits) == 0 else []
                    self.assertEqual(self.rows('select k from rq where ' + sWhere % sLiteral), sWanted)
        # a CHECK holds the same rule, and a DATE's branches stay a DATE there
        self.script(['create table ck (r real check (coalesce(r, 0) <> 0.100000001490116), dt date '
                     "check (nvl(dt, dt) > date '2000-01-01'))"])
        self.assertEqual(self.refusal('insert into ck (r) values (0.1)')[0], '23000')
        self.assertEqual(self.run_("insert into ck values (0.2, date '2024-01-01')").mRowCount, 1)

    def test_a_cast_rounds_half_up_before_2000_too(self):
        sUtc = datetime.timezone.utc
        # (value, the type cast to, its digits)
        for sWhen, sType, sDigits in (
                (datetime.datetime(1990, 1, 1, 0, 0, 0, 500000), 'timestamp(0)', 0),
                (datetime.datetime(1990, 1, 1, 0, 0, 0, 499999), 'timestamp(0)', 0),
                (datetime.datetime(1999, 12, 31, 23, 59, 59, 500000), 'timestamp(0)', 0),
                (datetime.datetime(1990, 1, 1, 0, 0, 0, 150000), 'timestamp(1)', 1),
                (datetime.datetime(1850, 6, 30, 12, 0, 0, 125000), 'timestamp(2)', 2),
                (datetime.datetime(2010, 1, 1, 0, 0, 0, 500000), 'timestamp(0)', 0),
                (datetime.datetime(1990, 1, 1, 0, 0, 0, 500000), 'date', 0),
                (datetime.datetime(1990, 1, 1, 0, 0, 0, 500000, sUtc), 'timestamp(0) with time zone', 0)):
            for sValue in ("timestamp '%s'" % sWhen.isoformat(' '), "'%s'" % sWhen.replace(tzinfo=None).isoformat(' ')):
                with self.subTest(sValue, type=sType):
                    if sType == 'date' and sValue.startswith("'"):
                        # a DATE's text has no fraction of seconds
                        self.assertEqual(self.outcome('select cast(%s as date) from dual' % sValue),
                                         layerRefusal(sValue[1:-1], ('DATE',)))
                        continue
                    sGot = self.rows('select cast(%s as %s) from dual' % (sValue, sType))[0][0]
                    # a DATE keeps the whole seconds, its fraction cut off
                    sWanted = sWhen.replace(microsecond=0) if sType == 'date' else halfUp(sWhen, sDigits)
                    self.assertEqual(datetime.datetime.fromisoformat(sGot), sWanted)

    def test_a_written_value_rounds_half_up_before_2000_too(self):
        sWhen = datetime.datetime(1990, 1, 1, 0, 0, 0, 500000)
        sHundredth = datetime.datetime(1850, 6, 30, 12, 0, 0, 125000)
        sLiteral, sText = "timestamp '%s'" % sWhen, "'%s'" % sWhen
        # a DATE's text has no fraction of seconds
        sDay = "'%s'" % sWhen.replace(microsecond=0)
        self.script(['create table src (t6 timestamp(6))', "insert into src values (%s)" % sLiteral])
        # (statement, bound row or None): each writes sWhen into ts0, tz0 and dt (a DATE, which cuts the fraction
        # off of a TIMESTAMP), sHundredth into ts2
        for sSql, sRow in (
                ("insert into tw (k, ts0, tz0, dt, ts2) values (1, %s, %s, %s, timestamp '%s')"
                 % (sLiteral, sLiteral, sDay, sHundredth), None),
                ("insert into tw values (1, %s, %s, %s, '%s')" % (sText, sLiteral, sLiteral, sHundredth), None),
                ("insert into tw (ts2, dt, k, ts0, tz0) values ('%s', %s, 0, %s, %s), ('%s', %s, 1, %s, %s)"
                 % ((sHundredth, sLiteral, sLiteral, sLiteral) * 2), None),
                ('insert into tw (k, ts0, tz0, dt, ts2) values (1, ?, ?, ?, ?)',
                 [str(sWhen), str(sWhen), sDay[1:-1], str(sHundredth)]),
                ("update tw set ts0 = (select t6 from src), tz0 = %s, dt = %s + interval '0' second, ts2 = '%s' "
                 "where k = 1" % (sLiteral, sLiteral, sHundredth), None)):
            with self.subTest(sSql):
                self.script(['create table tw (k integer, ts0 timestamp(0), tz0 timestamp(0) with time zone, '
                             'dt date, ts2 timestamp(2))', 'insert into tw (k) values (1)' if sSql.startswith(
                                 'update') else 'commit'])
                try:
                    self.run_(sSql, aRows=[sRow] if sRow else None)
                    sGot = self.rows('select ts0, tz0, dt, ts2 from tw where k = 1')[0]
                    self.assertEqual([datetime.datetime.fromisoformat(v).replace(tzinfo=None) for v in sGot],
                                     [halfUp(sWhen, 0)] * 2 + [sWhen.replace(microsecond=0), halfUp(sHundredth, 2)])
                finally:
                    self.run_('rollback')
                    self.run_('drop table tw')
        # a text that is no datetime of the system's is none there either, nor a DATE's text with a fraction
        self.script(['create table tw (ts0 timestamp(0), dt date)'])
        self.assertEqual(self.refusal("insert into tw (ts0) values ('epoch')")[0],
                         layerRefusal('epoch', ('TIMESTAMP', 0)))
        self.assertEqual(self.refusal('insert into tw (dt) values (%s)' % sText)[0], layerRefusal(sText[1:-1], ('DATE',)))
        with self.assertRaises(StoreError) as sRaised:
            self.run_('insert into tw (dt) values (?)', aRows=[[str(sWhen)]])
        self.assertEqual(sRaised.exception.mRecords[0].mSqlState, layerRefusal(str(sWhen), ('DATE',)))

    def test_check_sees_the_value_the_column_keeps(self):
        self.script(['create table price (p number(6,2) check (p <= 100), r number(5,1) check (r * 3 < 0.9))'])
        self.assertEqual(self.run_('insert into price (p) values (100.004)').mRowCount, 1)
        self.assertEqual(self.refusal('insert into price (r) values (0.29999)')[0], '23000')
        self.assertEqual(self.rows('select p, r from price'), [[Decimal('100.00'), None]])

    def test_char_padded_and_compared(self):
        self.script(['create table cv (c char(4), v varchar(4))', "insert into cv values ('ab', 'ab')"])
        self.assertEqual(self.rows('select c, v from cv'), [['ab  ', 'ab']])

    def test_a_char_of_blanks_alone_is_kept_and_an_empty_one_is_null(self):
        # (text written, as a literal, a bound value, an UPDATE and a CAST): the value the layer keeps, where
        # an empty text is NULL
        self.script(['create table cb (k integer, c char(6), v varchar(6))', 'commit'])
        for k, sText in enumerate(['', ' ', '   ', '      ', ' a']):
            with self.subTest(text=sText):
                sChar = layer().value(('CHAR', 6), sText)[1] if sText else None
                sVarchar = layer().value(('VARCHAR', 6), sText)[1] if sText else None
                self.run_("insert into cb values (%d, '%s', '%s')" % (k, sText, sText))
                self.run_('insert into cb values (?, ?, ?)', aRows=[[k + 10, sText, sText]])
                self.run_("insert into cb (k) values (%d)" % (k + 20))
                self.run_("update cb set c = '%s', v = '%s' where k = %d" % (sText, sText, k + 20))
                for sKey in (k, k + 10, k + 20):
                    self.assertEqual(self.rows('select c, v from cb where k = %d' % sKey), [[sChar, sVarchar]])
                self.assertEqual(self.rows("select cast('%s' as char(6)) from dual" % sText), [[sChar]])

    def test_a_character_literal_meets_a_char_blank_padded(self):
        self.script(['create table cl (id integer, c char(5), v varchar(5))', "insert into cl values (1, 'ab', 'ab')",
                     "insert into cl values (2, 'x', 'x  ')", "insert into cl values (3, 'ab', 'ab   ')"])
        # (condition, ids): a literal or a bound text is padded against the CHAR, as PostgreSQL's untyped
        # literal is; against the VARCHAR it is what it is; CHAR against VARCHAR one answer either way round
        for sWhere, sWanted in (("c = 'ab'", [1, 3]), ("'ab' = c", [1, 3]), ("c = 'ab   '", [1, 3]),
                                ("c <> 'ab'", [2]), ("c > 'ab'", [2]), ("'b' > c", [1, 3]), ("c <= 'x'", [1, 2, 3]),
                                ("c between 'ab' and 'ab'", [1, 3]), ("v = 'ab'", [1]), ("'x' = v", []),
                                ("case c when 'x' then 1 else 0 end = 1", [2]),
                                ('c = v', [3]), ('v = c', [3]), ('c <> v', [1, 2]), ('v <> c', [1, 2]),
                                ("c = ?", [1, 3]), ("? = c", [1, 3]), ("v = ?", [1])):
            with self.subTest(sWhere):
                sRows = [['ab']] if '?' in sWhere else None
                self.assertEqual(self.rows('select id from cl where %s order by id' % sWhere, aRows=sRows),
                                 [[i] for i in sWanted])
        # a literal keeps its own blanks where it is no comparison
        self.assertEqual(self.rows("select 'ab ' || 'c', length('ab  ') from dual"), [['ab c', 4]])

    def test_in_lists_meet_each_item_by_the_stores_rules(self):
        sDoubles = {1: 0.3, 2: 0.1 + 0.2, 3: 7.0, 4: None, 5: 1e20, 6: 0.29999999999999993}
        self.script(['create table gauge (id integer, d double, c char(5))',
                     'create table ck (d double check (d in (0.3, 7)))'])
        self.run_('insert into gauge values (?, ?, ?)',
                  aRows=[[i, d, 'ab' if i % 2 else 'x' if d is not None else None] for i, d in sDoubles.items()])

        def each(aItems, aNegated):
            """The ids each item meets as the rules compare a DOUBLE with a number (None: NULL)."""
            sIds = []
            for i, d in sDoubles.items():
                sTests = [None if d is None or x is None else nativeExact(d, Decimal(x), 15) == 0 for x in aItems]
                sAny = True if True in sTests else None if None in sTests else False
                if (not sAny if sAny is not None else None) if aNegated else sAny:
                    sIds.append(i)
            return sIds
        # (condition, ids): each item meets the left side through the store's operators, NULL as IN keeps it
        for sWhere, sWanted in (('d in (0.3, 7)', each(['0.3', '7'], False)),
                                ('d not in (0.3, 7)', each(['0.3', '7'], True)),
                                ('d in (0.3, null)', each(['0.3', None], False)),
                                ('d not in (0.3, null)', each(['0.3', None], True)),
                                ('d in (0.3, 1e0)', each(['0.3', '1'], False)),
                                ('abs(d) in (0.3, 7)', each(['0.3', '7'], False)),
                                ('not d in (0.3, 7)', each(['0.3', '7'], True)),
                                ('id in (1, 3) and d in (0.3, 7)', [1, 3]),
                                ("c in ('ab', 'zz')", [1, 3, 5]), ("c not in ('ab', 'zz')", [2, 6]),
                                ("c in ('x', 'ab   ')", [1, 2, 3, 5, 6])):
            with self.subTest(sWhere):
                self.assertEqual(self.rows('select id from gauge where %s order by id' % sWhere),
                                 [[i] for i in sWanted])
        # a parameter on the left, whose value goes once, before the items' own
        self.assertEqual(self.rows('select count(*) from dual where ? in (0.3, 7)', aRows=[[0.1 + 0.2]]), [[1]])
        self.assertEqual(self.rows('select count(*) from dual where ? in (?, 7)', aRows=[[7, 0.3]]), [[1]])
        self.assertEqual(self.rows('select count(*) from dual where ? in (?, 8)', aRows=[[0.3, 7]]), [[0]])
        # a CHECK holds each item to the rule too
        self.assertEqual(self.run_('insert into ck values (?)', aRows=[[0.1 + 0.2]]).mRowCount, 1)

    def test_a_numbers_scale_below_zero(self):
        # (PostgreSQL's declaration, precision, scale): the modifier PostgreSQL gives read back
        sScales = (('numeric(5,-2)', 5, -2), ('numeric(6,2)', 6, 2), ('numeric(38,0)', 38, 0),
                   ('numeric(1,-1000)', 1, -1000), ('numeric(10,1000)', 10, 1000), ('numeric(3,-1)', 3, -1))
        self.pg('CREATE TABLE "scales" (%s)' % ', '.join('"c%d" %s' % (i, d) for i, (d, _, _) in enumerate(sScales)))
        sReply = self.run_('select * from scales')
        for i, (sDecl, sPrecision, sScale) in enumerate(sScales):
            with self.subTest(sDecl):
                sColumn = sReply.mColumns[i]
                self.assertEqual((sColumn.mType, sColumn.mPrecision, sColumn.mScale), (im.NUMBER, sPrecision, sScale))

    def test_an_empty_text_is_null(self):
        self.script(['create table e (v varchar(5), l long varchar, n number)', "insert into e values ('', '', 1)",
                     "insert into e values ('a', 'b', 2)", "update e set l = '' where n = 2",
                     'create table f as select v, l from e'])
        for sSql, sWanted in (('select count(*) from e where v is null', [[1]]),
                              ('select count(*) from e where l is null', [[2]]),
                              ('select count(v) from f', [[1]])):
            with self.subTest(sSql):
                self.assertEqual(self.rows(sSql), sWanted)

    def test_the_row_trigger_goes_on_a_table_with_a_column_whose_empty_value_is_null(self):
        # (statements, the table, whether its rows go through the trigger that keeps empty values NULL)
        cases = ((['create table tn (id integer, n number(5,2), d date, t timestamp with time zone)'], 'tn', False),
                 (['create table tc (id integer, c char(3))'], 'tc', True),
                 (['create table tv (v varchar(5 octets))'], 'tv', True),
                 (['create table tl (l long varchar)'], 'tl', True),
                 (['create table tb (b varbinary(4))'], 'tb', True),
                 (['create table ta (id integer)', 'alter table ta add c varchar(4)'], 'ta', True),
                 (['create table tp (id integer)', 'alter table tp add (n number, d date)'], 'tp', False),
                 (['create table tm (id integer, n integer)', 'alter table tm modify n char(2)'], 'tm', True),
                 (['create table tk (id integer, n integer)', 'alter table tk modify n number(3)'], 'tk', False),
                 (['create table tr (id integer, n integer)', 'alter table tr modify (n not null)'], 'tr', False),
                 (['create table ts as select 1 as one from dual'], 'ts', False),
                 (["create table tt as select 'x' as one from dual"], 'tt', True))
        for sStatements, sTable, sWanted in cases:
            with self.subTest(sTable):
                self.script(sStatements + ['commit'])
                self.assertEqual(self.pg("SELECT count(*) FROM pg_trigger WHERE tgrelid = 'vel_user.\"%s\"'::regclass "
                                         "AND tgname = 'vel_empty_is_null'" % sTable), [(1 if sWanted else 0,)])
        # a table keeps its trigger when its character column goes
        self.script(['alter table tm modify n number(3)', "insert into tc values (1, '')", 'commit'])
        self.assertEqual(self.pg('SELECT count(*) FROM pg_trigger WHERE tgrelid = \'vel_user."tm"\'::regclass'), [(1,)])
        self.assertEqual(self.rows('select count(*) from tc where c is null'), [[1]])
        # an empty binary value is NULL too
        self.run_('insert into tb values (?)', aRows=[[b'']])
        self.assertEqual(self.rows('select count(*) from tb where b is null'), [[1]])

    def test_too_long_is_refused_blanks_and_all(self):
        # PostgreSQL's own varchar(4) would cut the blanks off and keep 'abcd'
        self.script(['create table cv (v varchar(4), o varchar(4 octets))', 'commit'])
        for sSql, sCode in (("insert into cv (v) values ('abcd  ')", 12003),
                            ("insert into cv (v) values ('abcde')", 12003),
                            ("insert into cv (o) values ('äbcd')", 12002),
                            ("insert into cv (o) values ('abcd ')", 12002),
                            ("update cv set v = 'x' || v", None)):
            with self.subTest(sSql):
                if sCode is None:
                    self.run_(sSql)
                    continue
                with self.assertRaises(StoreError) as sRaised:
                    self.run_(sSql)
                self.assertEqual((sRaised.exception.mRecords[0].mSqlState, sRaised.exception.mRecords[0].mCode),
                                 ('22001', sCode))
        self.run_("insert into cv values ('abc ', 'äb')")
        self.assertEqual(self.rows('select v, o from cv'), [['abc ', 'äb']])

    def test_values_made_text_as_the_layer_writes_them(self):
        # an interval literal cast to a character type: at its own leading precision and fractional digits
        for sQualifier, sType, sText in (('DAY TO SECOND', ('IDS', 2, 6, 'DAY TO SECOND'), '10 12:00:00'),
                                         ('DAY(3) TO SECOND(2)', ('IDS', 3, 2, 'DAY TO SECOND'), '-10 12:00:00.5'),
                                         ('DAY', ('IDS', 2, 6, 'DAY'), '5'),
                                         ('HOUR TO MINUTE', ('IDS', 2, 6, 'HOUR TO MINUTE'), '5:30'),
                                         ('SECOND(2, 3)', ('IDS', 2, 3, 'SECOND'), '5.25'),
                                         ('YEAR TO MONTH', ('IYM', 2, 6, 'YEAR TO MONTH'), '1-6'),
                                         ('YEAR(4)', ('IYM', 4, 6, 'YEAR'), '5')):
            for sTarget in (('VARCHAR', 40), ('CHAR', 30)):
                with self.subTest((sQualifier, sTarget)):
                    sWanted = layer().cast(sType, sText, sTarget)
                    self.assertEqual(sWanted[0], 'OK')
                    self.assertEqual(self.rows("select cast(interval '%s' %s as %s(%d)) from dual" % (
                        sText, sQualifier, *sTarget)), [[sWanted[1]]])
        # a DOUBLE bound to a character column: the server's text of it
        self.script(['create table bt (k integer, v varchar(40))'])
        for k, sValue in enumerate((0.1 + 0.2, 1e20, 1 / 3, -2.5, 123456.0)):
            with self.subTest(sValue):
                self.run_('insert into bt values (?, ?)', aRows=[[k, sValue]])
                sWanted = layer().cast(('DOUBLE',), sValue, ('VARCHAR', 40))
                self.assertEqual(self.rows('select v from bt where k = %d' % k), [[sWanted[1]]])

    def test_typed_literals_read_by_the_systems_rules(self):
        for sSql in ("select date '2024-02-30' from dual", "select timestamp 'now' from dual",
                     "select interval '100' day(2) from dual", "select date 'epoch' from dual"):
            with self.subTest(sSql):
                sState = self.refusal(sSql)[0]
                self.assertTrue(sState.startswith('22') or sState == 'HY000', sState)


class LibraryTest(_Case):
    """The operator library's functions the demo offers, Python's datetime and str the oracles."""

    @staticmethod
    def addMonths(aWhen, aMonths):
        """The same time of day aMonths later; the last day of a month, or a day the month has not, gives
        the last day of the month reached."""
        sYear, sMonth = divmod(aWhen.month - 1 + aMonths, 12)
        sYear, sMonth = aWhen.year + sYear, sMonth + 1
        sLast = calendar.monthrange(sYear, sMonth)[1]
        sDay = sLast if aWhen.day == calendar.monthrange(aWhen.year, aWhen.month)[1] else min(aWhen.day, sLast)
        return aWhen.replace(year=sYear, month=sMonth, day=sDay)

    def test_add_months(self):
        sDates = [datetime.datetime(2024, 1, d) for d in (1, 28, 29, 30, 31)] + [
            datetime.datetime(2024, 2, 28, 10, 11, 12), datetime.datetime(2024, 2, 29, 23, 59, 59),
            datetime.datetime(2023, 2, 28), datetime.datetime(2024, 4, 30, 6), datetime.datetime(2024, 12, 31)]
        for sWhen in sDates:
            for sMonths in (-25, -13, -1, 0, 1, 2, 11, 12, 13):
                sWanted = self.addMonths(sWhen, sMonths)
                sLiterals = ["timestamp '%s'" % sWhen.isoformat(' '), "timestamp '%s'" % sWhen.isoformat(' ')]
                if sWhen.time() == datetime.time():
                    sLiterals[1] = "date '%s'" % sWhen.date()
                for sLiteral, sCount in zip(sLiterals, ('%d' % sMonths, 'cast(%d as number)' % sMonths)):
                    with self.subTest(sLiteral, months=sCount):
                        sValue = self.rows('select add_months(%s, %s) from dual' % (sLiteral, sCount))[0][0]
                        self.assertEqual(datetime.datetime.fromisoformat(sValue), sWanted)

    def test_instr_and_hex(self):
        sText = 'abcabcé'
        # (arguments after the text, the oracle's position: 0 when none)
        for sArgs, sWanted in ((("'c'",), sText.find('c') + 1), (("'c'", '4'), sText.find('c', 3) + 1),
                               (("'c'", '1', '2'), sText.find('c', sText.find('c') + 1) + 1),
                               (("'c'", '-1'), sText.rfind('c') + 1),
                               (("'c'", '-1', '2'), sText.rfind('c', 0, sText.rfind('c')) + 1),
                               (("'é'",), sText.find('é') + 1), (("'x'",), 0), (("'c'", '9'), 0)):
            with self.subTest(sArgs):
                self.assertEqual(self.rows("select instr('%s', %s) from dual" % (sText, ', '.join(sArgs))),
                                 [[Decimal(sWanted)]])
        self.assertEqual(self.rows("select hex('a'), hex('é'), hex(x'0aff') from dual"),
                         [['a'.encode().hex().upper(), 'é'.encode().hex().upper(), '0AFF']])

    def test_nvl_nvl2_and_decode(self):
        self.script(['create table lib (id integer, n number, d double, c char(5))'])
        self.run_("insert into lib values (1, null, ?, 'ab')", aRows=[[0.1 + 0.2]])
        # (expression, value)
        for sExpr, sWanted in (('nvl(null, 1)', Decimal(1)), ('nvl(2, 1)', Decimal(2)), ('nvl(n, 7)', Decimal(7)),
                               ("nvl(null, 'b')", 'b'), ('nvl2(null, 1, 2)', Decimal(2)),
                               ("nvl2('x', 1, 2)", Decimal(1)), ('nvl2(n, 1, 2)', Decimal(2)),
                               ("decode(1, 1, 'one', 2, 'two', 'other')", 'one'),
                               ("decode(2, 1, 'one', 2, 'two', 'other')", 'two'),
                               ("decode(3, 1, 'one', 2, 'two', 'other')", 'other'),
                               ("decode(3, 1, 'one')", None), ("decode(null, 1, 'one', null, 'none')", 'none'),
                               ("decode(n, null, 'none', 'some')", 'none'),
                               ("decode(d, 0.3, 'rule', 'float')", 'rule'), ("decode(c, 'ab', 'pad')", 'pad'),
                               ("decode(id, ?, 'bound', 'not')", 'bound')):
            with self.subTest(sExpr):
                sRows = [[1]] if '?' in sExpr else None
                self.assertEqual(self.rows('select %s from lib' % sExpr, aRows=sRows), [[sWanted]])
        # PostgreSQL's own DECODE (text and a format) is none of the system's
        self.assertEqual(self.refusal("select decode('41', 'hex') from dual")[0], SYNTAX)

    def test_decode_keeps_each_marker_with_its_pair(self):
        self.script(['create table dk (k integer, a integer, b integer)', 'insert into dk values (1, 1, 0)',
                     'insert into dk values (2, null, 0)', 'insert into dk values (3, 2, 0)'])
        # (statement, its parameters, the rows of the query after it)
        for sSql, sParams, sQuery, sRows in (
                ('update dk set b = decode(a, 1, ?, null, ?, b)', [111, 333], 'select k, b from dk order by k',
                 [[1, 111], [2, 333], [3, 0]]),
                ('update dk set b = decode(a, null, ?, 1, ?, null, ?, ?)', [5, 6, 7, 8],
                 'select k, b from dk order by k', [[1, 6], [2, 5], [3, 8]]),
                ('select k from dk where decode(a, null, ?, null, ?) = ?', [10, 20, 10], None, [[2]]),
                # the first search met wins: before the NULL search, after it, and a later one of the same value
                ('update dk set b = decode(a, 2, ?, null, ?, 1, ?, 2, ?, ?)', [1, 2, 3, 4, 5],
                 'select k, b from dk order by k', [[1, 3], [2, 2], [3, 1]]),
                ('select 1 from dual where decode(1, null, ?, null, ?) is null', ['x"; select 1 as "y', 'z'], None,
                 [[1]])):
            with self.subTest(sSql):
                sReply = self.run_(sSql, aRows=[sParams])
                sGot = self.rows(sQuery) if sQuery else [r.mValues for r in sReply.mRows]
                self.assertEqual(sGot, sRows)

    def test_select_into_markers_and_host_variables(self):
        self.script(['create table si (k integer, v varchar(8))', "insert into si values (1, 'one')",
                     "insert into si values (2, 'two')"])
        # (statement, its parameters, the output values)
        for sSql, sParams, sOut in (('select v into ? from si where k = ?', [None, 2], {1: 'two'}),
                                    ('select k, v into :a, :b from si where k = :c', [None, None, 1],
                                     {1: 1, 2: 'one'}),
                                    ('select v into ? from si where k = 9', [None], {1: None})):
            with self.subTest(sSql):
                sReply = self.run_(sSql, aRows=[sParams])
                self.assertEqual({i: v.mValue for i, (_, v) in sReply.mOutValues.items()}, sOut)

    def test_a_minus_before_a_line_comment_stays_a_minus(self):
        self.script(['create table mc (a integer)'] + ['insert into mc values (%d)' % i for i in range(1, 6)])
        # 3 - -1 is 4; read as "3 ---", it would be 3
        self.assertEqual(self.run_('delete from mc where a = 3 -// c\n-1').mRowCount, 1)
        self.assertEqual(self.rows('select a from mc order by a'), [[1], [2], [3], [5]])


class NestingTest(_Case):
    """Forms nested in one another: the written text grows with the statement, not with the nesting's depth."""

    # (form around e, its value as the server's rules give it, from e and the row's A and B)
    FORMS = {
        'nvl': ('NVL({e}, 1)', lambda e, a, b: 1 if e is None else e),
        'coalesce': ('COALESCE({e}, B, 2)', lambda e, a, b: e if e is not None else b if b is not None else 2),
        'case without else': ('CASE WHEN B > 0 THEN {e} END', lambda e, a, b: e if b is not None and b > 0 else None),
        'simple case': ('CASE {e} WHEN 1 THEN 2 WHEN 2 THEN 3 ELSE 1 END', lambda e, a, b: {1: 2, 2: 3}.get(e, 1)),
        'decode': ('DECODE({e}, 1, 2, 2, 3, 1)', lambda e, a, b: {1: 2, 2: 3}.get(e, 1)),
        'decode with null': ('DECODE({e}, NULL, 2, 1, 3)', lambda e, a, b: 2 if e is None else 3 if e == 1 else None),
        'decode result': ('DECODE(B, 2, {e}, 0, 1)', lambda e, a, b: e if b == 2 else 1 if b == 0 else None),
        'in': ('CASE WHEN {e} IN (1, 2) THEN 2 ELSE 1 END', lambda e, a, b: 2 if e in (1, 2) else 1),
        'not in': ('CASE WHEN {e} NOT IN (2, 3) THEN 3 END', lambda e, a, b: 3 if e is not None and e not in (2, 3)
                   else None),
        'nullif': ('NULLIF({e}, 3)', lambda e, a, b: None if e == 3 else e),
        'arithmetic': ('MOD({e} + 1, 3)', lambda e, a, b: None if e is None else (e + 1) % 3),
    }
    ROWS = [(1, 2), (None, 0), (2, -1), (3, 2)]

    @classmethod
    def nested(cls, aForms, aDepth):
        """The statement of aForms nested aDepth deep around A (in turn), and its value on each row."""
        sExpr = 'A'
        sValues = [a for a, _ in cls.ROWS]
        for k in range(aDepth):
            sForm, sRule = cls.FORMS[aForms[k % len(aForms)]]
            sExpr = sForm.format(e=sExpr)
            sValues = [sRule(e, a, b) for e, (a, b) in zip(sValues, cls.ROWS)]
        return 'select K, %s from NEST order by K' % sExpr, [[k, v] for k, v in enumerate(sValues)]

    def test_each_form_nested_thirty_deep(self):
        self.script(['create table NEST (K integer, A integer, B integer)'] +
                    ['insert into NEST values (%d, %s, %s)' % (k, 'null' if a is None else a, b)
                     for k, (a, b) in enumerate(self.ROWS)] + ['commit'])
        for sName in list(self.FORMS) + ['every form']:
            sForms = list(self.FORMS) if sName == 'every form' else [sName]
            with self.subTest(sName):
                sRatios = []
                sTyped = []
                for sDepth in (5, 10, 20, 30):
                    sSql, sWanted = self.nested(sForms, sDepth)
                    sText = pgsql.translate(sSql, 'U1').mText
                    sRatios.append(len(sText) / len(sSql))
                    # linear: the text's bytes per statement byte bounded, whatever the depth; so too where the
                    # store types each form from the tree and the catalog
                    self.assertLess(sRatios[-1], 2 * sRatios[0] + 10, (sDepth, sRatios))
                    sTyped.append(len(self.mSession._translate(sSql).mText) / len(sSql))
                    self.assertLess(sTyped[-1], 2 * sTyped[0] + 10, (sDepth, sTyped))
                self.assertEqual(self.rows(sSql), sWanted)
                # the same expression grouped by: each written once on either side, matched by PostgreSQL
                sExpr = sSql[len('select K, '):-len(' from NEST order by K')]
                sCounts = {}
                for _, v in sWanted:
                    sCounts[v] = sCounts.get(v, 0) + 1
                sGot = self.rows('select %s, count(*) from NEST group by %s' % (sExpr, sExpr))
                sByValue = lambda aRow: (aRow[0] is None, aRow[0] or 0)  # noqa: E731
                self.assertEqual(sorted(sGot, key=sByValue), sorted([[v, n] for v, n in sCounts.items()], key=sByValue))

    # (form of an operand E of m terms A and a width k, its value from E, m and the row's B): E copied once per
    # item would grow the text by the product of the two
    WIDE = {
        'in': (lambda k, m: 'CASE WHEN {e} IN (%s) THEN 1 ELSE 0 END' % ', '.join(str(m * j) for j in range(2, k + 2)),
               lambda e, m, b: int(e is not None and e >= 2 * m)),
        'not in': (lambda k, m: 'CASE WHEN {e} NOT IN (%s) THEN 1 END' % ', '.join(str(m * j) for j in range(2, k + 2)),
                   lambda e, m, b: 1 if e == m else None),
        'decode with null': (lambda k, m: 'DECODE({e}, %s, NULL, -1, 0)' % ', '.join(
            '%d, %d' % (m * j, j) for j in range(2, k + 2)),
            lambda e, m, b: -1 if e is None else e // m if e > m else 0),
        'case of nulls': (lambda k, m: 'CASE WHEN B = 2 THEN {e} %s END' % ' '.join(
            'WHEN B = %d THEN NULL' % (j + 10) for j in range(k)), lambda e, m, b: e if b == 2 else None),
        'coalesce of nulls': (lambda k, m: 'COALESCE({e}, %s)' % ', '.join(['NULL'] * k), lambda e, m, b: e),
    }

    def test_each_form_wide_around_a_long_operand(self):
        self.script(['create table NEST (K integer, A integer, B integer)'] +
                    ['insert into NEST values (%d, %s, %s)' % (k, 'null' if a is None else a, b)
                     for k, (a, b) in enumerate(self.ROWS)] + ['commit'])
        for sName, (sForm, sRule) in self.WIDE.items():
            with self.subTest(sName):
                sRatios = []
                for sWidth in (10, 100, 1000):
                    sTerms = sWidth // 2
                    sLong = '(%s)' % ' + '.join(['A'] * sTerms)
                    sSql = 'select K, %s from NEST order by K' % sForm(sWidth, sTerms).format(e=sLong)
                    sRatios.append(len(pgsql.translate(sSql, 'U1').mText) / len(sSql))
                    self.assertLess(sRatios[-1], 2 * sRatios[0] + 10, (sWidth, sRatios))
                    if sWidth == 100:
                        self.assertEqual(self.rows(sSql), [[k, sRule(None if a is None else sTerms * a, sTerms, b)]
                                                           for k, (a, b) in enumerate(self.ROWS)])

    def test_a_null_typed_by_a_column_copies_nothing(self):
        # a NULL of a result that is a column's name alone is a NULL of the column's type, as its table gives
        # it: nothing of the result written again, no subquery run for it, the column's description kept
        self.script(['create table tn (k integer, ts timestamp(3), c char(4), iv interval day(3) to second(2))',
                     "insert into tn values (1, timestamp '2024-01-02 03:04:05.678', 'ab', "
                     "interval '1 02:03:04.5' day(3) to second(2))", 'insert into tn (k) values (2)', 'commit'])
        for sColumn, sExpr in (('ts', 'case when k = 1 then ts end'), ('c', 'case k when 2 then null else c end'),
                               ('iv', 'decode(k, 1, iv, 2, null)'), ('ts', 'nvl(ts, null)'), ('iv', 'nvl(iv, iv)'),
                               ('ts', 'coalesce(ts, null, tn.ts)'),
                               ('c', 'coalesce(null, tn.c, null)'), ('c', 'nvl(c, c)'), ('c', 'decode(k, 1, c)'),
                               ('c', 'case when k = 1 then tn.c else c end'),
                               ('ts', 'case when k = 1 then x.ts end from (select ts, k from tn) x --')):
            with self.subTest(sExpr):
                sSql = 'select %s from tn order by k' % sExpr
                self.assertNotIn('SubPlan', self.mSession.plan(sSql))
                sGot, sPlain = self.run_(sSql), self.run_('select %s from tn order by k' % sColumn)
                self.assertEqual([r.mValues for r in sGot.mRows], [r.mValues for r in sPlain.mRows])
                self.assertEqual([(c.mType, c.mPrecision, c.mScale) for c in sGot.mColumns],
                                 [(c.mType, c.mPrecision, c.mScale) for c in sPlain.mColumns])
        # each column's name written once, whatever form types its NULLs or its branches
        sColumns = {'vel_user."tn"': [('K', 'integer'), ('TS', 'vel_rules."TIMESTAMP WITHOUT TIME ZONE"(3)'),
                                      ('R', 'real'), ('N', 'numeric(10,2)')]}
        for sExpr in ('nvl(ts, null)', 'coalesce(r, n)', 'nvl(r, n)', 'coalesce(null, r, null, n)',
                      'case when k = 1 then ts end', 'decode(k, 1, null, 2, ts)', 'case k when 1 then n else null end'):
            with self.subTest(sExpr):
                sText = pgsql.translate('select %s from tn' % sExpr, 'U1', aColumns=sColumns.get).mText
                for sName in ('ts', 'r', 'n'):
                    self.assertLessEqual(len(re.findall(r'(?<!")"%s"(?!")' % sName, sText)), 1, sText)
        # a query in a FROM whose column no table has: the server's error, however the name is looked for
        self.assertEqual(self.refusal('select case when k = 1 then x.q end from tn, (select q from tn) x')[0],
                         self.refusal('select q from tn')[0])

    # (a form around an expression E, E, whether the form's value is E on every row or on the row K = 1 alone
    # (NULL on the others), the parts of E counted in the written text)
    TYPED_BY_EXPRESSION = (
        # arithmetic
        ('case when k = 1 then n + 1 end', 'n + 1', 'k1', ()),
        ('nvl(ts + 1, null)', 'ts + 1', 'all', ()),
        ('decode(k, 1, r * 2)', 'r * 2', 'k1', ()),
        ('case k when 2 then null else -n end', '-n', 'k1', ()),
        ('coalesce(null, iv + iv, null)', 'iv + iv', 'all', ()),
        ('case when k = 1 then c || n end', 'c || n', 'k1', ()),
        # CAST
        ('case when k = 1 then cast(n as number(12,3)) end', 'cast(n as number(12,3))', 'k1', ()),
        ('decode(k, 1, cast(c as varchar(9)), 2, null)', 'cast(c as varchar(9))', 'k1', ()),
        ('nvl(cast(ts as date), null)', 'cast(ts as date)', 'all', ()),
        ('case when k = 1 then cast(c as char(6)) end', 'cast(c as char(6))', 'k1', ()),
        # functions
        ('case when k = 1 then abs(n) end', 'abs(n)', 'k1', ()),
        ('nvl(length(c), null)', 'length(c)', 'all', ()),
        ('decode(k, 1, substr(c, 2))', 'substr(c, 2)', 'k1', ()),
        ('case when k = 1 then add_months(d, 1) end', 'add_months(d, 1)', 'k1', ()),
        ('case when k = 1 then extract(month from d) end', 'extract(month from d)', 'k1', ()),
        ("nvl(position('b' in c), null)", "position('b' in c)", 'all', ()),
        ('decode(k, 1, substring(c from 2 for 1))', 'substring(c from 2 for 1)', 'k1', ()),
        ("case when k = 1 then trim(trailing 'b' from c) end", "trim(trailing 'b' from c)", 'k1', ()),
        # CASE, DECODE and NVL within
        ('case when k = 1 then case when n > 0 then ts end end', 'case when n > 0 then ts end', 'k1', ()),
        ('nvl(decode(k, 1, d), null)', 'decode(k, 1, d)', 'all', ()),
        ('case when k = 1 then nvl(n, n * 2) end', 'nvl(n, n * 2)', 'k1', ()),
        # literals
        ('case when k = 1 then 1.5 end', '1.5', 'k1', ('1.5',)),
        ('case when k = 1 then 12 end', '12', 'k1', ('12',)),
        ('decode(k, 1, 2.5e0)', '2.5e0', 'k1', ('2.5e0',)),
        ("case when k = 1 then date '2024-01-02' end", "date '2024-01-02'", 'k1', ('2024-01-02',)),
        ("nvl(null, timestamp '2024-01-02 03:04:05.5')", "timestamp '2024-01-02 03:04:05.5'", 'all',
         ('2024-01-02',)),
        ("case when k = 1 then interval '3' day end", "interval '3' day", 'k1', ("'3'",)),
        # a scalar subquery of one column
        ('case when k = 1 then (select max(n) from tx) end', '(select max(n) from tx)', 'k1', ()),
        ('case when k = 1 then (select count(*) from tx) end', '(select count(*) from tx)', 'k1', ()),
        # predicates, of BOOLEAN whatever they compare
        ('case when k = 1 then n > 1 end', 'n > 1', 'k1', ()),
        ('decode(k, 1, r between 1 and 2, 2, null)', 'r between 1 and 2', 'k1', ()),
        ("nvl(c like 'a%', null)", "c like 'a%'", 'all', ()),
        ('case when k = 1 then exists (select 1 from tx where n > 0) end', 'exists (select 1 from tx where n > 0)',
         'k1', ()),
        ('case when k = 1 then not (n is null or d is null) end', 'not (n is null or d is null)', 'k1', ()),
        # a value word, and a literal of no type of its own in parentheses
        ('case when k = 1 then user end', 'user', 'k1', ()),
        ("case when k = 1 then ('ab') end", "('ab')", 'k1', ("'ab'",)),
    )

    def test_a_null_typed_by_an_expression_copies_nothing(self):
        # a typed NULL or branch whose type is an expression's of any kind is a NULL of the type the tree gives:
        # nothing of the expression written again, no subquery run for it, its value and description kept
        self.script(['create table tx (k integer, n number(10,2), r real, ts timestamp(3), c char(4), d date, '
                     'iv interval day(3) to second(2))',
                     "insert into tx values (1, 12.25, 1.5, timestamp '2024-01-02 03:04:05.678', 'ab', "
                     "date '2024-03-31', interval '1 02:03:04.5' day(3) to second(2))",
                     'insert into tx (k) values (2)', 'commit'])
        sNames = re.compile(r'(?<!")"(n|r|ts|c|d|iv)"(?!")')
        for sForm, sExpr, sWhere, sParts in self.TYPED_BY_EXPRESSION:
            with self.subTest(sForm):
                sSql = 'select %s from tx order by k' % sForm
                sPlainSql = 'select %s from tx order by k' % sExpr
                sGot, sPlain = self.run_(sSql), self.run_(sPlainSql)
                sPlans = [self.mSession.plan(q) for q in (sSql, sPlainSql)]
                self.assertEqual([len(re.findall('SubPlan|InitPlan', p)) for p in sPlans[:1]],
                                 [len(re.findall('SubPlan|InitPlan', p)) for p in sPlans[1:]], sPlans[0])
                sWanted = [r.mValues for r in sPlain.mRows]
                if sWhere == 'k1':
                    sWanted = sWanted[:1] + [[None]] * (len(sWanted) - 1)
                self.assertEqual([r.mValues for r in sGot.mRows], sWanted)
                self.assertEqual([(c.mType, c.mPrecision, c.mScale, c.mIndicator) for c in sGot.mColumns],
                                 [(c.mType, c.mPrecision, c.mScale, c.mIndicator) for c in sPlain.mColumns])
                # each part of the expression written as often as the expression alone writes it
                sTexts = [self.mSession._translate(q).mText for q in (sSql, sPlainSql)]
                self.assertEqual(sorted(sNames.findall(sTexts[0])), sorted(sNames.findall(sTexts[1])), sTexts[0])
                for sPart in sParts:
                    self.assertEqual(sTexts[0].count(sPart), sTexts[1].count(sPart), sTexts[0])
        # branches of COALESCE and NVL typed by expressions: each written once, no subquery for their types; the
        # values and description those of the same branches as columns of a query in a FROM, whose types the
        # writer does not know
        for sForm, sBranches in (('coalesce(n + 1, r * 2)', ('n + 1', 'r * 2')),
                                 ('nvl(abs(n), cast(r as number(5,1)))', ('abs(n)', 'cast(r as number(5,1))')),
                                 ('coalesce(null, d + 1, ts)', ('d + 1', 'ts'))):
            with self.subTest(sForm):
                sSql = 'select %s from tx order by k' % sForm
                self.assertNotRegex(self.mSession.plan(sSql), 'SubPlan|InitPlan')
                sText = self.mSession._translate(sSql).mText
                for sName in set(sNames.findall(sText)):
                    self.assertEqual(sNames.findall(sText).count(sName), 1, sText)
                sDerived = 'select %s from (select k, %s from tx) q order by k' % (
                    sForm.replace(sBranches[0], 'x1', 1).replace(sBranches[1], 'x2', 1),
                    ', '.join('%s x%d' % (b, j + 1) for j, b in enumerate(sBranches)))
                sGot, sWanted = self.run_(sSql), self.run_(sDerived)
                self.assertEqual([r.mValues for r in sGot.mRows], [r.mValues for r in sWanted.mRows])
                self.assertEqual([(c.mType, c.mPrecision, c.mScale) for c in sGot.mColumns],
                                 [(c.mType, c.mPrecision, c.mScale) for c in sWanted.mColumns])

    def test_a_null_typed_by_a_computed_column_of_a_query_in_a_from(self):
        # the column's expression gives the type, as it would in place: no copy of the column in a subquery, its
        # values and description kept (a query in a FROM of a query in a FROM too)
        self.script(['create table tx (k integer, n number(10,2), r real, ts timestamp(3), d date)',
                     "insert into tx values (1, 12.25, 1.5, timestamp '2024-01-02 03:04:05.678', date '2024-03-31')",
                     'insert into tx (k) values (2)', 'commit'])
        sFrom = 'from (select k, n + 1 x, ts + 1 y, r * 2 z, d - 1 w from tx) q'
        for sForm, sColumn, sFromOf in (
                ('case when k = 1 then x end', 'x', sFrom), ('nvl(y, null)', 'y', sFrom),
                ('decode(k, 1, z)', 'z', sFrom), ('case k when 2 then null else w end', 'w', sFrom),
                ('case when k = 1 then x end', 'x', 'from (select k, x from (select k, n + 1 x from tx) a) q')):
            with self.subTest(form=sForm, source=sFromOf):
                sSql = 'select %s %s order by k' % (sForm, sFromOf)
                sText = self.mSession._translate(sSql).mText
                self.assertNotIn('LIMIT 0', sText)
                self.assertNotRegex(self.mSession.plan(sSql), 'SubPlan|InitPlan')
                sGot, sPlain = self.run_(sSql), self.run_('select %s %s order by k' % (sColumn, sFromOf))
                sWanted = [r.mValues for r in sPlain.mRows]
                self.assertEqual([r.mValues for r in sGot.mRows], sWanted[:1] + [[None]])
                self.assertEqual([(c.mType, c.mPrecision, c.mScale) for c in sGot.mColumns],
                                 [(c.mType, c.mPrecision, c.mScale) for c in sPlain.mColumns])
        # a name of no table, inside or out, is refused as before (no end to the search for its type)
        with self.assertRaises(StoreError):
            self.run_('select case when k = 1 then x end from (select k, x + 1 x from tx) q')

    # (the system's form over WQ, PostgreSQL's own over the same plain integers (%(p)s the first marker, %(q)s the
    # second), the parameters): e holds the column WIDGETX or the first marker, the items NULLs, columns holding
    # NULL and markers bound NULL
    ONCE = (
        ('widgetx + 0 in (1, 3)', '("widgetx" + 0) in (1, 3)', None),
        ('widgetx + 0 not in (1, 3)', '("widgetx" + 0) not in (1, 3)', None),
        ('widgetx + 0 in (2, b)', '("widgetx" + 0) in (2, "b")', None),
        ('widgetx + 0 not in (2, b)', '("widgetx" + 0) not in (2, "b")', None),
        ('widgetx + 0 in (2, null)', '("widgetx" + 0) in (2, null)', None),
        ('widgetx + 0 not in (2, null)', '("widgetx" + 0) not in (2, null)', None),
        ('abs(widgetx) in (b, 3, 0)', 'abs("widgetx") in ("b", 3, 0)', None),
        ('? in (widgetx, 5)', '%(p)s in ("widgetx", 5)', [5]),
        ('? not in (widgetx, 5)', '%(p)s not in ("widgetx", 5)', [1]),
        ('? in (widgetx, 5)', '%(p)s::int in ("widgetx", 5)', [None]),
        ('widgetx * 1 in (?, 4)', '("widgetx" * 1) in (%(p)s, 4)', [None]),
        ('widgetx * 1 not in (?, 0)', '("widgetx" * 1) not in (%(p)s, 0)', [None]),
        ('widgetx * 1 not in (?, 0)', '("widgetx" * 1) not in (%(p)s, 0)', [3]),
        ('decode(widgetx + 0, 1, 10, null, 20, 3, 30)',
         'case when ("widgetx" + 0) is null then 20 else case "widgetx" + 0 when 1 then 10 when 3 then 30 end end', None),
        ('decode(widgetx + 0, null, 20, 30)', 'case when ("widgetx" + 0) is null then 20 else 30 end', None),
        ('decode(widgetx, 0, 5, null, 20, null, 40, 30)',
         'case when "widgetx" is null then 20 when "widgetx" = 0 then 5 else 30 end', None),
        ('decode(?, 1, 10, null, 20, 30)', 'case when %(p)s::int is null then 20 when %(p)s::int = 1 then 10 else 30 end',
         [None]),
        ('decode(?, 1, 10, null, 20, 30)', 'case when %(p)s::int is null then 20 when %(p)s::int = 1 then 10 else 30 end',
         [1]),
        ('decode(widgetx - 1, ?, 10, null, ?, 30)',
         'case when ("widgetx" - 1) is null then %(q)s else case "widgetx" - 1 when %(p)s then 10 else 30 end end',
         [2, 20]),
    )

    def test_in_and_decode_write_their_first_operand_once(self):
        # an IN of any operand but a column's name or a literal, and a DECODE with a NULL search, write the operand
        # once and evaluate it once (no subquery per row), each item or search met by the pair's operator; NULL as
        # PostgreSQL's own IN and CASE give it on integers
        self.script(['create table WQ (K integer, WIDGETX integer, B integer)', 'insert into WQ values (1, 1, 2)',
                     'insert into WQ values (2, null, 0)', 'insert into WQ values (3, 3, null)',
                     'insert into WQ values (4, 0, 1)', 'commit'])
        for sOurs, sTheirs, sParams in self.ONCE:
            with self.subTest(sOurs, params=sParams):
                sSql = 'select K, %s from WQ order by K' % sOurs
                sText = self.mSession._translate(sSql).mText
                if sOurs.startswith(('?', 'decode(?')):
                    # the marker e: once; an item that is a column's name is tested again for NULL
                    self.assertEqual(sText.count('$1'), 1, sText)
                else:
                    self.assertEqual(sText.count('"widgetx"'), 1, sText)
                    self.assertNotRegex(self.mSession.plan(sSql), 'SubPlan|InitPlan')
                sWanted = self.pg('SELECT "k", %s FROM vel_user."wq" ORDER BY 1' % sTheirs,
                                  None if sParams is None else dict(zip('pq', sParams)))
                self.assertEqual(self.rows(sSql, aRows=None if sParams is None else [sParams]),
                                 [list(r) for r in sWanted])
        # a column's name is one comparison per item, as PostgreSQL's own IN: the column's index finds the items
        self.pg('INSERT INTO vel_user."wq" SELECT i, i, i FROM generate_series(10, 3000) i')
        self.script(['create index WQ_W on WQ (WIDGETX)', 'commit'])
        self.pg('ANALYZE vel_user."wq"')
        for sWhere in ('widgetx in (11, 12, 13)', 'widgetx not in (11, 12) and widgetx in (13, 2999)',
                       'wq.widgetx in (5, 11)'):
            with self.subTest(sWhere):
                sPlan = self.mSession.plan('select K from WQ where %s' % sWhere)
                self.assertRegex(sPlan, 'Index (Only )?Scan|Bitmap Index Scan', sPlan)

    def test_the_null_probe_meets_exactly_a_null_of_every_type(self):
        # the operator a NULL search and IN meet a NULL operand by: resolved without ambiguity whatever the
        # operand's type (the module's, the store's domains, PostgreSQL's own), true for NULL alone
        sSamples = {'NUMBER': '1.5', 'NATIVE_REAL': '1.5', 'NATIVE_DOUBLE': '1.5', 'CHARACTER': 'a',
                    'CHARACTER VARYING': 'a', 'CHARACTER LONG VARYING': 'a', 'BINARY': '0A', 'BINARY VARYING': '0A',
                    'BINARY LONG VARYING': '0A', 'DATE': '2024-01-02', 'TIME WITHOUT TIME ZONE': '01:02:03',
                    'TIMESTAMP WITHOUT TIME ZONE': '2024-01-02 01:02:03', 'TIME WITH TIME ZONE': pgtypes.zonedText('01:02:03+09:00', True),
                    'TIMESTAMP WITH TIME ZONE': pgtypes.zonedText('2024-01-02 01:02:03+09:00'),
                    'INTERVAL YEAR TO MONTH': '1-2',
                    'INTERVAL DAY TO SECOND': '1 02:03:04'}
        self.assertEqual(set(sSamples), set(pgtypes.MODULE_TYPES))
        sTypes = [(pgsql.qualifiedType(pgtypes.moduleType(n)), v) for n, v in sSamples.items()] + [
            (pgsql.qualifiedType(t), v) for t, v in (
                ('int2', '7'), ('int4', '7'), ('int8', '7'), ('numeric', '7.5'), ('numeric(10,2)', '7.5'),
                ('float4', '7.5'), ('float8', '7.5'), ('text', 'x'), ('boolean', 'true'), ('bytea', 'x'))] + [
            ('%s.%s' % (pgrules.RULES_SCHEMA, d), v) for d, v in (
                (pgtypes.DATE_DOMAIN, '2024-01-02 01:02:03'), (pgtypes.LITERAL_DOMAIN, 'x'),
                (pgtypes.INTEGER_LITERAL_DOMAIN, '7'), (pgtypes.NUMBER_TEXT_DOMAIN, '7'),
                (pgtypes.COMPARED_TEXT_DOMAIN, 'x'), (pgtypes.FLOAT_DOMAIN % 7, '7.5'))]
        sProbe = pglibrary.NULL_PROBE
        for sType, sValue in sTypes:
            with self.subTest(sType):
                self.assertEqual(self.pg("SELECT CASE CAST(NULL AS %s) WHEN %s THEN 1 ELSE 0 END, "
                                         "CASE CAST(%s AS %s) WHEN %s THEN 1 ELSE 0 END" % (
                                             sType, sProbe, pgsql.quotedString(sValue), sType, sProbe)), [(1, 0)])
        # a literal of no type, or NULL, meets the probe as PostgreSQL's text does
        self.assertEqual(self.pg("SELECT CASE NULL WHEN %s THEN 1 ELSE 0 END, CASE 'x' WHEN %s THEN 1 ELSE 0 END"
                                 % (sProbe, sProbe)), [(1, 0)])

    def test_a_check_or_default_nested_thirty_deep_is_written_once(self):
        # a CHECK or DEFAULT takes no value in a subquery: a DECODE with a NULL search, and an IN of an
        # expression, write their first operand once all the same, so that the text grows with the depth alone
        for sForm, sRule in (('DECODE({e}, NULL, 2, 1, 3)', lambda e: 2 if e is None else 3 if e == 1 else None),
                             ('CASE WHEN {e} + 0 IN (1, 2) THEN 2 ELSE 1 END', lambda e: 2 if e in (1, 2) else 1)):
            sRatios = []
            for sDepth in (3, 30):
                sExpr = 'A'
                for _ in range(sDepth):
                    sExpr = sForm.format(e=sExpr)
                with self.subTest(sForm, depth=sDepth):
                    sCheck = 'create table NESTDEF (K integer, A integer, check (%s is not null or A is null))' % sExpr
                    sDefault = 'create table NESTDEF2 (K integer, A integer default %s)' % re.sub(r'\bA\b', '1', sExpr)
                    for sSql in (sCheck, sDefault):
                        sRatios.append(len(pgsql.translate(sSql, 'U1').mText) / len(sSql))
                        self.assertLess(sRatios[-1], 2 * sRatios[0] + 10, sRatios)
                    self.script([sCheck, sDefault, 'commit'])
                    # the CHECK as the rules give it, row by row
                    for sA in (1, None, 3):
                        sValue = sA
                        for _ in range(sDepth):
                            sValue = sRule(sValue)
                        sInsert = 'insert into NESTDEF values (1, %s)' % ('null' if sA is None else sA)
                        if sValue is not None or sA is None:
                            self.run_(sInsert)
                        else:
                            self.assertEqual(self.refusal(sInsert)[0], '23000')
                    self.run_('insert into NESTDEF2 (K) values (1)')
                    sDefaulted = 1
                    for _ in range(sDepth):
                        sDefaulted = sRule(sDefaulted)
                    self.assertEqual(self.rows('select A from NESTDEF2'), [[sDefaulted]])
                    self.script(['rollback', 'drop table NESTDEF', 'drop table NESTDEF2', 'commit'])


class CombinedNumberTest(_Case):
    """A UNION, CASE, DECODE, COALESCE or NVL of NUMBERs of different precisions or scales is the NUMBER the
    library's result-type combination makes of them (the oracle program the oracle), its values kept."""

    ROWS = ((1, '123456.123456', '1234.56', '1.5'), (2, None, '-99.99', None), (3, '0.000001', None, '-2'))
    # (the query, the columns (of cn) its results are of, in order, its value from a row's A and B)
    FORMS = (
        ('select case when k = 1 then a else b end from cn order by k', 'ab', lambda k, a, b: a if k == 1 else b),
        ('select coalesce(a, b) from cn order by k', 'ab', lambda k, a, b: a if a is not None else b),
        ('select nvl(b, a) from cn order by k', 'ba', lambda k, a, b: b if b is not None else a),
        ('select decode(k, 1, a, b) from cn order by k', 'ab', lambda k, a, b: a if k == 1 else b),
        ('select case when k = 1 then a when k = 2 then cast(b as number(12,4)) end from cn order by k', 'ac',
         lambda k, a, b: a if k == 1 else b if k == 2 else None),
        ('select case k when 3 then null else coalesce(b, a) end from cn order by k', 'ba',
         lambda k, a, b: None if k == 3 else b if b is not None else a),
        ('select case when k > 1 then decode(k, 2, b, a) end from cn order by k', 'ba',
         lambda k, a, b: None if k == 1 else b if k == 2 else a),
        # the combination of NUMBER(38,10) and NUMBER(38,0) has no scale
        ('select case when k = 1 then w else z end from cn order by k', 'wz', None),
    )
    TYPES = {'a': (20, 6), 'b': (10, 2), 'c': (12, 4), 'w': (38, 10), 'z': (38, 0)}

    def setUp(self):
        super().setUp()
        self.script(['create table cn (k integer, a number(20,6), b number(10,2), w number(38,10), z number(38,0))'] +
                    ["insert into cn values (%d, %s, %s, %s, %s)" % (k, a or 'null', b or 'null', w or 'null',
                                                                     w and k or 'null')
                     for k, a, b, w in self.ROWS] + ['commit'])

    def combined(self, aColumns):
        """(precision, scale) of the oracle's combination of the columns' types, in order."""
        sType = ('NUMBER',) + self.TYPES[aColumns[0]]
        for sColumn in aColumns[1:]:
            sType = layer().combine(sType, ('NUMBER',) + self.TYPES[sColumn])
        return sType[1:]

    def test_each_form_is_the_combined_number(self):
        for sSql, sColumns, sRule in self.FORMS:
            with self.subTest(sSql):
                sReply = self.run_(sSql)
                sPrecision, sScale = self.combined(sColumns)
                self.assertEqual([(c.mType, c.mPrecision, c.mScale) for c in sReply.mColumns],
                                 [(im.NUMBER, sPrecision, NOT_APPLICABLE if sScale is None else sScale)])
                if sRule is not None:
                    self.assertEqual([r.mValues[0] for r in sReply.mRows],
                                     [sRule(k, a and Decimal(a), b and Decimal(b)) for k, a, b, _ in self.ROWS])

    def test_each_query_of_a_set_operation_is_cast_alike(self):
        for sSql, sColumns in (('select a from cn union select b from cn', 'ab'),
                               ('select b, k from cn union all select a, k from cn', 'ba'),
                               ('select a from cn where k = 1 union select b from cn minus select a from cn', 'aba'),
                               ('select a, b from cn intersect select b, a from cn', 'ab'),
                               ('select w from cn union select z from cn', 'wz')):
            with self.subTest(sSql):
                sReply = self.run_(sSql)
                sPrecision, sScale = self.combined(sColumns)
                self.assertEqual((sReply.mColumns[0].mType, sReply.mColumns[0].mPrecision, sReply.mColumns[0].mScale),
                                 (im.NUMBER, sPrecision, NOT_APPLICABLE if sScale is None else sScale))
                # the values PostgreSQL's own set operation gives
                sWanted = self.pg(sSql.replace(' minus ', ' except '))
                sOrder = lambda aRow: [(v is None, 0 if v is None else v) for v in aRow]  # noqa: E731
                self.assertEqual(sorted((r.mValues for r in sReply.mRows), key=sOrder),
                                 sorted((list(r) for r in sWanted), key=sOrder))


class CombinedCharacterTest(_Case):
    """A UNION, CASE, DECODE, COALESCE or NVL of CHARs and VARCHARs of different lengths, kinds or units is the
    type the library's result-type combination makes of them (the oracle program), each value the library's
    cast of its branch's value to it (a CHAR's blanks kept)."""

    ROWS = ((1, 'ab', 'cdefg', 'hi', 'éa', 'uvw'), (2, None, 'q', 'jklm', None, 'é'),
            (3, 'é', None, None, 'xyz', None))
    # the columns of ch by name: the oracle's type of each
    TYPES = {'a': ('CHAR', 3), 'b': ('CHAR', 5), 'c': ('VARCHAR', 4), 'o': ('CHAR', 5, 'OCTETS'),
             'w': ('VARCHAR', 6, 'OCTETS')}
    # (the query, its results in order (a column's name, or (a column, the oracle's type of its CAST)), the
    # result a row gives (its index from the row's k, None for NULL; no rule: the first not NULL, as COALESCE and
    # NVL take it)); a CAST of NULL stands as a column's CAST of its type
    FORMS = (
        ('select case when k = 1 then a else b end from ch order by k', 'ab', lambda k: 0 if k == 1 else 1),
        ('select coalesce(a, c) from ch order by k', 'ac', None),
        ('select nvl(o, a) from ch order by k', 'oa', None),
        ('select decode(k, 1, o, w) from ch order by k', 'ow', lambda k: 0 if k == 1 else 1),
        ('select case when k = 1 then cast(a as char(7)) else b end from ch order by k', [('a', ('CHAR', 7)), 'b'],
         lambda k: 0 if k == 1 else 1),
        ('select case when k > 1 then o else cast(b as char(5 octets)) end from ch order by k',
         ['o', ('b', ('CHAR', 5, 'OCTETS'))], lambda k: 0 if k > 1 else 1),
        ('select case when k < 3 then decode(k, 1, w, c) else cast(a as varchar(2)) end from ch where k < 3 '
         'order by k', ['w', 'c', ('a', ('VARCHAR', 2))], lambda k: 0 if k == 1 else 1),
        ('select case when k = 1 then nvl(c, cast(null as char(1))) when k = 2 then null else b end from ch '
         'order by k', ['c', ('c', ('CHAR', 1)), 'b'], lambda k: 0 if k == 1 else None if k == 2 else 2),
    )

    def setUp(self):
        super().setUp()
        self.script(['create table ch (k integer, a char(3), b char(5), c varchar(4), o char(5 octets), '
                     'w varchar(6 octets))'] +
                    ['insert into ch values (%s)' % ', '.join('null' if v is None else "'%s'" % v if isinstance(v, str)
                                                              else str(v) for v in sRow) for sRow in self.ROWS] +
                    ['commit'])

    @classmethod
    def oracleType(cls, aItem):
        sType = cls.TYPES[aItem] if isinstance(aItem, str) else aItem[1]
        return sType[:2] + (None, None, sType[2] if len(sType) > 2 else 'CHARACTERS')

    def combined(self, aItems):
        """The oracle's combination of the items' types, in order."""
        sType = self.oracleType(aItems[0])
        for sItem in aItems[1:]:
            sType = layer().combine(sType, self.oracleType(sItem))
        return sType

    def described(self, aType):
        return (im.CHARACTER if aType[0] == 'CHAR' else im.VARCHAR, aType[1], 2 if aType[4] == 'OCTETS' else 1)

    def value(self, aItem, aRow, aType):
        """A row's value of a result (a column, or its CAST) as the library casts it to aType (None for NULL)."""
        sColumn = aItem if isinstance(aItem, str) else aItem[0]
        sText = aRow[1 + list(self.TYPES).index(sColumn)]
        if sText is None:
            return None
        sStatus, sValue = layer().value(self.oracleType(sColumn), sText)
        self.assertEqual(sStatus, 'OK')
        for sFrom, sTo in ((self.oracleType(sColumn), self.oracleType(aItem)), (self.oracleType(aItem), aType)):
            sStatus, sValue = layer().cast(sFrom, sValue, sTo)
            self.assertEqual(sStatus, 'OK')
        return sValue

    def test_each_form_is_the_combined_character_type(self):
        for sSql, sItems, sPick in self.FORMS:
            with self.subTest(sSql):
                sType = self.combined(sItems)
                sReply = self.run_(sSql)
                self.assertEqual([(c.mType, c.mPrecision, c.mUnit) for c in sReply.mColumns], [self.described(sType)])
                sWanted = []
                for sRow in self.ROWS[:len(sReply.mRows)]:
                    if sPick is None:
                        sValues = [self.value(i, sRow, sType) for i in sItems]
                        sWanted.append(next((v for v in sValues if v is not None), None))
                    else:
                        sAt = sPick(sRow[0])
                        sWanted.append(None if sAt is None else self.value(sItems[sAt], sRow, sType))
                self.assertEqual([r.mValues[0] for r in sReply.mRows], sWanted)

    def test_each_query_of_a_set_operation_is_cast_alike(self):
        for sSql, sItems, sOperation in (('select a from ch union select b from ch', 'ab', 'union'),
                                         ('select o from ch union all select w from ch', 'ow', 'all'),
                                         ('select c from ch union select a from ch union select o from ch', 'cao',
                                          'union'),
                                         ('select b from ch minus select a from ch', 'ba', 'minus'),
                                         ('select a from ch intersect select c from ch', 'ac', 'intersect')):
            with self.subTest(sSql):
                sType = self.combined(sItems)
                sReply = self.run_(sSql)
                self.assertEqual([(c.mType, c.mPrecision, c.mUnit) for c in sReply.mColumns], [self.described(sType)])
                sTerms = [[self.value(c, r, sType) for r in self.ROWS] for c in sItems]
                if sOperation == 'all':
                    sWanted = sTerms[0] + sTerms[1]
                elif sOperation == 'union':
                    sWanted = set().union(*sTerms)
                elif sOperation == 'minus':
                    sWanted = set(sTerms[0]) - set(sTerms[1])
                else:
                    sWanted = set(sTerms[0]) & set(sTerms[1])
                sOrder = lambda v: (v is None, v or '')  # noqa: E731
                self.assertEqual(sorted((r.mValues[0] for r in sReply.mRows), key=sOrder), sorted(sWanted, key=sOrder))


class DatetimeArithmeticTest(_Case):
    """DATE and TIMESTAMP plus or minus a number of days (its fraction in microseconds, the rest cut off) or an
    interval, Python's datetime the oracle; a DATE keeps whole seconds."""

    @staticmethod
    def plusDays(aWhen, aDays, aWholeSeconds):
        sMicros = int(aDays * 86400000000)
        sValue = aWhen + datetime.timedelta(microseconds=sMicros)
        if aWholeSeconds and sValue.microsecond:
            # a DATE rounds to its whole second, half up
            sValue = sValue.replace(microsecond=0) + datetime.timedelta(seconds=sValue.microsecond >= 500000)
        return sValue

    def test_sysdate_meets_a_datetime_column_in_every_form(self):
        # SYSDATE or TO_DATE beside a DATE or TIMESTAMP column where one type is made of both: a DATE of the
        # system's
        self.script(['create table evs (id integer, d date, ts timestamp(3))',
                     "insert into evs values (1, date '2020-01-02', timestamp '2020-01-02 03:04:05.5')",
                     'insert into evs (id) values (2)'])
        for sSql in ('select id, coalesce(d, sysdate), nvl(ts, sysdate) from evs order by id',
                     'select id, case when id = 1 then d else sysdate end, decode(id, 1, ts, sysdate) from evs order by id',
                     'select d from evs where id = 1 union select sysdate from dual order by 1',
                     "select id, coalesce(d, to_date('2021-02-03', 'YYYY-MM-DD')), nvl(ts, to_date('2021-02-03')) "
                     "from evs order by id"):
            with self.subTest(sSql):
                sRows = self.rows(sSql)
                self.assertEqual(len(sRows), 2)
                self.assertTrue(all(v is not None for r in sRows for v in r), sRows)
        self.assertEqual(self.rows('select count(*) from evs where d < sysdate and ts < sysdate'), [[1]])

    def test_days_and_intervals(self):
        self.script(['create table ev (id integer, d date, ts timestamp(6), n number, k integer, f double)'])
        sDate, sStamp = datetime.datetime(2024, 2, 28, 22, 30), datetime.datetime(2024, 2, 28, 10, 0, 0, 250000)
        self.run_("insert into ev values (1, timestamp '%s', timestamp '%s', 1.5, 3, 0.25)" % (sDate, sStamp))
        sWrittenDate, sWrittenStamp = "date '2024-02-28'", "timestamp '%s'" % sStamp
        # (expression, base, days, whether the result is a DATE)
        for sExpr, sBase, sDays, sIsDate in (
                ('d + 1', sDate, Decimal(1), True), ('1 + d', sDate, Decimal(1), True),
                ('d - 1', sDate, Decimal(-1), True), ('d + n', sDate, Decimal('1.5'), True),
                ('d - k', sDate, Decimal(-3), True), ('k + d', sDate, Decimal(3), True),
                ('d + f', sDate, Decimal('0.25'), True), ('d + 0.1', sDate, Decimal('0.1'), True),
                ('d + 1/3', sDate, Decimal(1) / Decimal(3), True), ('d - 400', sDate, Decimal(-400), True),
                ('ts + 1', sStamp, Decimal(1), False), ('ts - 1.5', sStamp, Decimal('-1.5'), False),
                ('n + ts', sStamp, Decimal('1.5'), False), ('ts + k', sStamp, Decimal(3), False),
                ('ts - f', sStamp, Decimal('-0.25'), False),
                ('ts + 0.0000000000001', sStamp, Decimal(0), False),
                ('%s + 1' % sWrittenDate, datetime.datetime(2024, 2, 28), Decimal(1), True),
                ('%s - 0.5' % sWrittenStamp, sStamp, Decimal('-0.5'), False),
                ("d + interval '1' day", sDate, Decimal(1), True),
                ("d - interval '1:30' hour to minute", sDate, Decimal(-1.5) / 24, True),
                ("interval '2' day + ts", sStamp, Decimal(2), False),
                ("ts - interval '0.5' second", sStamp, Decimal('-0.5') / 86400, False)):
            with self.subTest(sExpr):
                sReply = self.run_('select %s from ev' % sExpr)
                sWanted = self.plusDays(sBase, sDays, sIsDate)
                self.assertEqual(datetime.datetime.fromisoformat(sReply.mRows[0].mValues[0]), sWanted)
        # a year-month interval moves the month, as ADD_MONTHS does not on a month's last day
        self.assertEqual(self.rows("select d + interval '1' month, ts - interval '1-1' year to month from ev"),
                         [['2024-03-28 22:30:00', '2023-01-28 10:00:00.25']])
        # the days are written where the system's values are: a DATE column moved a day and a half
        self.run_('update ev set d = d + 1.5, ts = ts - k')
        self.assertEqual([datetime.datetime.fromisoformat(v) for v in self.rows('select d, ts from ev')[0]],
                         [self.plusDays(sDate, Decimal('1.5'), True), self.plusDays(sStamp, Decimal(-3), False)])

    def test_fields_of_intervals(self):
        # EXTRACT of an interval column: PostgreSQL's of its interval of the same length (the oracle)
        self.script(['create table sp (ym interval year(3) to month, ds interval day(3) to second(2), '
                     'hm interval hour to minute)',
                     "insert into sp values (interval '-12-7' year(3) to month, interval '-3 04:05:06.78' day(3) to "
                     "second, interval '10:30' hour to minute)"])
        for sField, sColumn, sValue in (('year', 'ym', "-interval '12-7' year to month"),
                                        ('month', 'ym', "-interval '12-7' year to month"),
                                        ('day', 'ds', "-interval '3 04:05:06.78' day to second"),
                                        ('hour', 'ds', "-interval '3 04:05:06.78' day to second"),
                                        ('second', 'ds', "-interval '3 04:05:06.78' day to second"),
                                        ('minute', 'hm', "interval '10:30' hour to minute")):
            with self.subTest(sField, column=sColumn):
                self.assertEqual(self.rows('select extract(%s from %s) from sp' % (sField, sColumn)),
                                 [list(r) for r in self.pg('SELECT extract(%s from %s)' % (sField, sValue))])

    def test_character_columns_into_intervals(self):
        # a VARCHAR or CHAR column's value written to an interval column, or the column made one, is read for
        # the interval's qualifier as the layer casts it
        self.script(['create table sp (v varchar(20), c char(6), d interval day, hm interval hour to minute)',
                     "insert into sp (v, c) values ('7', '2:30')", 'update sp set d = v, hm = c'])
        sWanted = [layer().cast(('VARCHAR', 20), '7', ('IDS', 2, 6, 'DAY')),
                   layer().cast(('CHAR', 6), '2:30  ', ('IDS', 2, 6, 'HOUR TO MINUTE'))]
        self.assertEqual([s for s, _ in sWanted], ['OK', 'OK'])
        sWanted = [im.formatDaySecond(*im.parseDaySecond(v)) for _, v in sWanted]
        self.assertEqual(self.rows('select d, hm from sp'), [sWanted])
        self.run_('alter table sp modify (v interval day)')
        self.assertEqual(self.rows('select v from sp'), [sWanted[:1]])

    def test_sums_and_means_of_intervals(self):
        # SUM and AVG of interval columns: the module's addition and division called with explicit types the
        # oracle, NULL left out
        self.script(['create table sp (ym interval year to month, ds interval day(3) to second(2))',
                     "insert into sp values (interval '1-6' year to month, interval '3 04:05:06.78' day to second)",
                     "insert into sp values (interval '-0-7' year to month, interval '1 00:00:00.01' day to second)",
                     'insert into sp values (null, null)'])
        sYm = "CAST(CAST('%s' AS text) AS vel_rules.\"INTERVAL YEAR TO MONTH\"('YEAR TO MONTH', 6))"
        sDs = "CAST(CAST('%s' AS text) AS vel_rules.\"INTERVAL DAY TO SECOND\"('DAY TO SECOND', 6, 6))"
        sSums = (sYm % '1-6' + ' + ' + sYm % '-0-7', sDs % '3 04:05:06.78' + ' + ' + sDs % '1 00:00:00.01')
        sWanted = self.pg('SELECT %s, %s, (%s) / CAST(2 AS vel_rules."NUMBER"), (%s) / CAST(2 AS vel_rules."NUMBER")'
                          % (sSums + sSums))[0]
        sWanted = [im.formatYearMonth(im.parseYearMonth(v)) if i % 2 == 0 else im.formatDaySecond(*im.parseDaySecond(v))
                   for i, v in enumerate(sWanted)]
        self.assertEqual(self.rows('select sum(ym), sum(ds), avg(ym), avg(ds) from sp'), [sWanted])

    def test_date_expressions_are_dates(self):
        self.script(['create table ev (d date, ts timestamp(0), t3 timestamp(3), n number)',
                     "insert into ev values (date '2024-01-31', timestamp '2024-01-31 10:00:00', "
                     "timestamp '2024-01-31 10:00:00.5', 1)", 'commit'])
        # (select item, wire type, precision)
        sCases = (("date '2024-01-31'", im.DATE, None), ('add_months(d, 1)', im.DATE, None),
                  ('d + 1', im.DATE, None), ("d - interval '1' day", im.DATE, None), ('1 + d', im.DATE, None),
                  ('cast(ts as date)', im.DATE, None), ('d', im.DATE, None), ('max(d)', im.DATE, None),
                  ('min(d + 1)', im.DATE, None), ('nvl(d, d)', im.DATE, None), ('coalesce(d, d)', im.DATE, None),
                  ('ts', im.TIMESTAMP, 0), ('ts + 1', im.TIMESTAMP, None), ('max(ts)', im.TIMESTAMP, None),
                  ('cast(d as timestamp(0))', im.TIMESTAMP, 0), ('add_months(ts, 1)', im.TIMESTAMP, None),
                  ('t3 + n', im.TIMESTAMP, None))
        for sItem, sType, sPrecision in sCases:
            for sSql in ('select %s from ev' % sItem, 'select %s from ev where n = ?' % sItem):
                with self.subTest(sSql):
                    sColumn = self.run_(sSql, aRows=[[1]] if '?' in sSql else None).mColumns[0]
                    self.assertEqual(sColumn.mType, sType)
                    if sPrecision is not None:
                        self.assertEqual(sColumn.mPrecision, sPrecision)
        # two of them, under one name PostgreSQL gives both
        self.assertEqual([c.mType for c in self.run_('select d + 1, d - 1 from ev').mColumns], [im.DATE, im.DATE])
        # and in a transaction, which goes on with its change
        self.run_("update ev set n = 2")
        self.assertEqual(self.run_("select date '2024-01-31' from ev").mColumns[0].mType, im.DATE)
        self.assertEqual(self.rows('select n from ev'), [[Decimal(2)]])
        self.run_('rollback')
        self.assertEqual(self.rows('select n from ev'), [[Decimal(1)]])

    def test_to_char_and_to_date(self):
        sDate = datetime.datetime(2024, 2, 28, 22, 30, 5)
        sStamp = datetime.datetime(2024, 2, 28, 10, 0, 0, 250000)
        sZoned = datetime.datetime(2024, 2, 28, 10, 0, 0, 125000, tzinfo=datetime.timezone(datetime.timedelta(hours=2)))
        self.script(['create table ev (d date, ts timestamp(6), tz timestamp with time zone, t time(3), n number)',
                     "insert into ev values (timestamp '%s', timestamp '%s', timestamp '%s', time '10:11:12.5', 1.5)"
                     % (sDate, sStamp, sZoned.isoformat(' '))])
        # (expression, the oracle's text): the system's default models without a model of one's own; a TIMESTAMP
        # WITH TIME ZONE the local time and the offset it was written with
        for sExpr, sWanted in (
                ('to_char(d)', sDate.strftime('%Y-%m-%d %H:%M:%S')),
                ('to_char(ts)', sStamp.strftime('%Y-%m-%d %H:%M:%S.%f')),
                ('to_char(tz)', sZoned.strftime('%Y-%m-%d %H:%M:%S.%f +02:00')),
                ('to_char(t)', '10:11:12.500000'),
                ("to_char(d, 'YYYY-MM-DD')", sDate.strftime('%Y-%m-%d')),
                ("to_char(ts, 'HH24:MI:SS.FF3')", sStamp.strftime('%H:%M:%S.%f')[:-3]),
                ("to_char(tz, 'YYYY-MM-DD HH24:MI:SS TZH:TZM')", sZoned.strftime('%Y-%m-%d %H:%M:%S +02:00')),
                ("to_char(n, '990.99')", '   1.50'),
                ("to_char(to_date('2024-01-02 10:11:12', 'YYYY-MM-DD HH24:MI:SS'))", '2024-01-02 10:11:12'),
                ("to_char(to_date('2024-01-02 10:11:12'))", '2024-01-02 10:11:12'),
                ("to_char(to_date('2024-01-02'))", '2024-01-02 00:00:00')):
            with self.subTest(sExpr):
                self.assertEqual(self.rows('select %s from ev' % sExpr), [[sWanted]])
        # TO_DATE gives a DATE, its time of day kept; TO_TIMESTAMP a TIMESTAMP
        sReply = self.run_("select to_date('2024-01-02 10:11:12', 'YYYY-MM-DD HH24:MI:SS'), "
                           "to_date('2024-01-02 10:11:12'), "
                           "to_timestamp('2024-01-02 10:11:12.5', 'YYYY-MM-DD HH24:MI:SS.FF6') from dual")
        self.assertEqual([c.mType for c in sReply.mColumns], [im.DATE, im.DATE, im.TIMESTAMP])
        self.assertEqual(sReply.mRows[0].mValues, ['2024-01-02 10:11:12', '2024-01-02 10:11:12',
                                                   '2024-01-02 10:11:12.5'])


class RefusalsTest(_Case):
    """PostgreSQL's own forms are refused before PostgreSQL runs them, and change nothing."""

    FORMS = (
        'select 1::integer from dual', 'select $$x$$ from dual', "do $$ begin delete from t; end $$",
        "copy t to '/tmp/velpgstore-copied'", "copy t from '/etc/passwd'", 'set search_path = pg_catalog',
        'listen t', "notify t", "select E'\\x41' from dual", "select pg_read_file('/etc/passwd') from dual",
        "select lo_import('/etc/passwd') from dual", "select * from pg_shadow", 'select * from pg_catalog.pg_class',
        'select * from information_schema.sql_features', 'delete from t; delete from t', 'vacuum t', 'end',
        "'COMMIT'", '"COMMIT"', "select int4 '5' from dual", 'select n from t where n = ANY(ARRAY[1])',
        "select current_setting('data_directory') from dual",
        'select n from t where n in (select generate_series(1, 3))',
        'update t set n = 1 from t u', "insert into t values (1) on conflict do nothing",
        'create table u (n integer) inherits (t)', 'create function f() returns int as $$ select 1 $$ language sql',
        'select n into u from t', 'select n from t where n in (select n into u from t)',
        'select n from t where n = any(array(select n from t))', 'select array[n] from t',
        'alter table t alter column n set data type bigint using n + 1',
        'select distinct on (n) n from t', 'select n from t order by n using <', 'select n from only t',
        'delete from only t', 'create index i on t using hash (n)', 'create table x (n integer) with (fillfactor=10)',
        'create view x with (security_barrier) as select n from t',
        'with d as (delete from t) select 1 from dual', 'with d as (update t set n = 0) select 1 from dual',
        'with d as (insert into t values (9)) select 1 from dual',
        'select n from t where n ~ 1', "select U&'\\0041' from dual", "select B'101' from dual",
        "select t.n from t join t u on pg_read_file('/etc/passwd') is not null",
        "select t.n from t join t u on \"pg_read_file\"('/etc/passwd') is not null",
        "insert into t (n) select length(pg_read_file('/etc/passwd')) from dual",
    )

    def test_each_form_refused_and_nothing_changed(self):
        self.script(['create table t (n integer)', 'insert into t values (1)', 'insert into t values (2)'])
        for sSql in self.FORMS:
            with self.subTest(sSql):
                # the store's refusal, not PostgreSQL's (whose would be a syntax error or a denied privilege)
                sState, sMessage = self.refusal(sSql)
                self.assertIn((sState, sMessage.split(':')[0]), ((SYNTAX, 'syntax error'),
                                                                 (NO_TABLE, 'table or view does not exist')))
                if sState == SYNTAX:
                    self.assertTrue(self.mDetail.startswith('near "'), self.mDetail)
        self.assertTrue(self.mSession.inTransaction())
        self.assertEqual(self.rows('select n from t order by n'), [[1], [2]])
        self.assertFalse(os.path.exists('/tmp/velpgstore-copied'))

    # PostgreSQL's own forms that the system's grammar has no rule for
    POSTGRESQL_ONLY = (
        "select date('now') from dual", "insert into t values (date('infinity'))", 'truncate table parent cascade',
        'select n from t for update skip locked', 'select n from t tablesample system (50)',
        'create table pr (n integer) partition by range (n)',
        'create global temporary table tt (n integer) on commit drop',
        'create table nd (n integer, unique nulls not distinct (n))', 'alter table t set schema vel_rules',
        'alter table t disable trigger all', 'select version() from dual', "select int4('5') from dual",
        'commit and chain', 'commit work and no chain', 'select n from t limit all', 'select n from t for share',
        'select n from t where n is distinct from 1', 'create index i on t (abs(n))',
        'create table u (n integer) tablespace pg_default', 'select count(*) over () from t',
    )

    def test_postgresql_forms_are_refused_by_the_grammar_and_change_nothing(self):
        self.script(['create table t (n integer)', 'insert into t values (1)',
                     'create table parent (k integer primary key)', 'insert into parent values (1)',
                     'create table child (k integer references parent)', 'insert into child values (1)', 'commit'])
        for sSql in self.POSTGRESQL_ONLY:
            with self.subTest(sSql):
                self.assertEqual(self.refusal(sSql), (SYNTAX, 'syntax error'))
                self.assertTrue(self.mDetail.startswith('near "'), self.mDetail)
        self.run_('rollback')
        self.assertEqual(self.rows('select n from t'), [[1]])
        self.assertEqual(self.rows('select count(*) from child'), [[1]])
        self.run_('insert into t values (2)')
        self.assertEqual(self.rows('select count(*) from t'), [[2]])

    def test_an_unclosed_hint_is_refused_not_dropped(self):
        self.script(['create table h (a integer, b varchar(4))', "insert into h values (1, '10')",
                     "insert into h values (2, '20')", 'commit'])
        for sSql in ("delete from h /*+ it's fast */ where b = '10'", "delete from h /*+ full(h) where b = '10'",
                     "update h /*+ x set b = '0'", 'select a from h /*+ first'):
            with self.subTest(sSql):
                sState, sMessage = self.refusal(sSql)
                self.assertEqual((sState, sMessage, self.mDetail), (SYNTAX, 'syntax error', 'near "/*+", line 1'))
        self.run_('commit')
        self.assertEqual(self.rows('select a, b from h order by a'), [[1, '10'], [2, '20']])

    # statements naming a type the system has not, wherever a type stands
    FOREIGN_TYPES = (
        'create table s1 (id serial)', 'create table s2 (a text, b jsonb, c int4, e timestamptz, f money, g uuid)',
        'create table s3 (a integer, b int4)', 'create table s3 (a int8)', 'create table s3 (a float8)',
        'create table s3 (a bpchar(3))', 'create table s3 (a bytea)', 'create table s3 (a integer array)',
        'create table s3 (a bigserial primary key)', 'create table s3 ("a" uuid not null)',
        'create table s3 (a integer, b timestamptz default current_timestamp)', 'create table s3 (like t)',
        'create global temporary table s3 (a money)', 'alter table t add b jsonb', 'alter table t add column b money',
        'alter table t add (b integer, c uuid)', 'alter table t add ("B" inet)',
        'alter table t alter column n set data type int8', 'alter table t alter column n type jsonb',
        'alter table t alter column n set data type integer array', 'select cast(n as int4) from t',
        'select cast(n as integer array) from t', 'create table s4 as select cast(n as float8) f from t',
        'begin insert into t values (2); insert into t select cast(n as int8) from t; end;',
        'create sequence s5 as int4', 'create sequence s5 as serial',
    )

    def test_only_the_systems_type_names(self):
        self.script(['create table t (n integer)', 'insert into t values (1)', 'commit'])
        for sSql in self.FOREIGN_TYPES:
            with self.subTest(sSql):
                # the store's refusal of a type it does not know, before PostgreSQL reads it
                self.assertEqual(self.refusal(sSql), (SYNTAX, 'syntax error'))
                self.assertTrue(self.mDetail.startswith('near "'), self.mDetail)
        self.assertEqual(self.pg("SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_class c "
                                 "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 "
                                 "WHERE c.relnamespace = 'vel_user'::regnamespace AND c.relname NOT IN ('dual') "
                                 "AND c.relkind = 'r'"), [('t', 'n', 'integer')])
        self.assertEqual(self.rows('select n from t'), [[1]])
        # each spelling of the system's types (an interval with its qualifier) stands in each place
        sSpellings = [s + ' DAY' if s == 'INTERVAL' else s for s in sqltext.TYPES if s != 'ROWID']
        self.script(['create table k (%s)' % ', '.join('c%d %s' % (i, s) for i, s in enumerate(sSpellings))])
        for i, sSpelling in enumerate(sSpellings):
            with self.subTest(sSpelling):
                self.script(['alter table t add a%d %s' % (i, sSpelling),
                             'alter table k alter column c%d set data type %s' % (i, sSpelling)])
                self.assertEqual(self.rows('select cast(null as %s) from dual' % sSpelling), [[None]])
        # a sequence of the system's integer type
        self.script(['create sequence s6 as bigint', 'commit'])
        self.assertEqual(self.pg("SELECT format_type(seqtypid, NULL) FROM pg_sequence s JOIN pg_class c "
                                 "ON c.oid = s.seqrelid WHERE c.relname = 's6'"), [('bigint',)])

    def test_a_sequences_numbers_are_its_own(self):
        # (statement, the sequence's name, its start, increment, least and greatest values as PostgreSQL keeps them)
        for sSql, sName, sWant in (
                ('create sequence s8 start with 5 increment by 2', 's8', (5, 2, 1, 2 ** 63 - 1)),
                ('create sequence s9 start with -3 increment by -1 minvalue -10 maxvalue 0 cache 4', 's9',
                 (-3, -1, -10, 0)),
                ('create sequence s10 as integer start with +7 nomaxvalue nominvalue nocycle nocache', 's10',
                 (7, 1, 1, 2 ** 31 - 1))):
            with self.subTest(sSql):
                self.script([sSql, 'commit'])
                self.assertEqual(self.pg('SELECT seqstart, seqincrement, seqmin, seqmax FROM pg_sequence s JOIN '
                                         'pg_class c ON c.oid = s.seqrelid WHERE c.relname = %s', [sName]), [sWant])

    def test_the_systems_forms_postgresql_spells_otherwise(self):
        # (statements, PostgreSQL's account of what they did, what it says)
        sColumns = "SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute WHERE attrelid = " \
                   "'vel_user.dq'::regclass AND attnum > 0 AND NOT attisdropped"
        sKeys = "SELECT count(*) FROM pg_constraint WHERE conrelid = 'vel_user.dq'::regclass AND contype = 'p'"
        for sStatements, sAccount, sWant in (
                (['alter table dq drop (b, c)'], sColumns, [('a,d',)]),
                (['alter table dq drop primary key'], sKeys, [(0,)]),
                (['delete dq where a = 1'], 'SELECT count(*) FROM vel_user.dq', [(1,)]),
                (['create sequence dn no cache'], "SELECT seqcache FROM pg_sequence WHERE seqrelid = "
                                                  "'vel_user.dn'::regclass", [(1,)])):
            with self.subTest(sStatements):
                self.script(['create table dq (a integer primary key, b integer, c integer, d integer)',
                             'insert into dq values (1, 2, 3, 4)', 'insert into dq values (2, 2, 3, 4)'] +
                            sStatements + ['commit'])
                self.assertEqual(self.pg(sAccount), sWant)
                for sDrop in ('drop table dq', 'drop sequence dn', 'commit'):
                    self.outcome(sDrop)

    def test_a_parameter_in_a_views_query_is_refused(self):
        self.script(['create table pv (k integer, n integer)', 'insert into pv values (1, 5)',
                     'insert into pv values (2, 6)', 'create view kept as select k from pv', 'commit'])
        for sSql in ('create view pvv as select k from pv where n = ?', 'create view pvv as select ? as c from pv',
                     'create view pvv (c) as select k from pv where n in (select ? from dual)',
                     'create or replace view kept as select k from pv where n = ?'):
            with self.subTest(sSql):
                with self.assertRaises(StoreError) as sRaised:
                    self.run_(sSql, aRows=[[5]])
                sRecord = sRaised.exception.mRecords[0]
                self.assertEqual((sRecord.mSqlState, sRecord.mMessage), (SYNTAX, 'parameters are not allowed in views'))
        # nothing changed: no new view, and the one there reads what it read
        self.assertEqual(self.pg("SELECT relname FROM pg_class WHERE relkind = 'v' AND "
                                 "relnamespace = 'vel_user'::regnamespace"), [('kept',)])
        self.assertEqual(self.rows('select k from kept order by k'), [[1], [2]])

    def test_a_parameter_kept_in_a_definition_is_refused(self):
        self.script(['create table pd (k integer, n integer)', 'commit'])
        for sSql in ('create table pe (k integer default ?)', 'create table pe (k integer check (k < ?))',
                     'alter table pd add m integer default ?', 'alter table pd add constraint pd_ck check (n < ?)'):
            with self.subTest(sSql):
                with self.assertRaises(StoreError) as sRaised:
                    self.run_(sSql, aRows=[[5]])
                sRecord = sRaised.exception.mRecords[0]
                self.assertEqual((sRecord.mSqlState, sRecord.mMessage),
                                 (SYNTAX, 'parameters are not allowed in data definition'))
        self.assertEqual(self.pg("SELECT relname FROM pg_class WHERE relkind = 'r' AND "
                                 "relnamespace = 'vel_user'::regnamespace AND relname LIKE 'p%%' ORDER BY 1"),
                         [('pd',)])
        self.assertEqual(self.pg("SELECT count(*) FROM pg_attribute WHERE attrelid = 'vel_user.pd'::regclass "
                                 "AND attnum > 0 AND NOT attisdropped"), [(2,)])
        # a CREATE TABLE ... AS runs its query once: a parameter there is a value like any other
        self.run_('create table pf as select k, ? as c from pd', aRows=[[5]])
        self.assertEqual(self.rows('select count(*) from pf'), [[0]])

    def test_a_cast_reads_a_character_value_as_the_system_does(self):
        self.script(['create table ct (v varchar(20))', "insert into ct values ('now')", 'commit'])
        # (statement, the refusal's SQLSTATE or the rows): PostgreSQL would read its own forms into the value
        # a datetime's text is refused as the data-type library refuses it
        for sSql, sWanted in (("select cast('now' as timestamp) from dual", layerRefusal('now', ('TIMESTAMP', 6))),
                              ("select cast('infinity' as date) from dual", layerRefusal('infinity', ('DATE',))),
                              ("select cast('allballs' as time) from dual", layerRefusal('allballs', ('TIME', 6))),
                              ("select cast('NaN' as double) from dual", '22018'),
                              ("select cast(' Infinity ' as real) from dual", '22018'),
                              ("select cast('nan' as number) from dual", '22018'),
                              ('select cast(v as date) from ct', layerRefusal('now', ('DATE',))),
                              ("select cast(cast('epoch' as char(5)) as timestamp) from dual",
                               layerRefusal('epoch', ('TIMESTAMP', 6))),
                              ("select cast(' 1.5e3 ' as double) from dual", [[1500.0]]),
                              ("select cast('12' as integer) + 1 from dual", [[13]]),
                              ("select cast('true' as boolean) from dual", [[True]]),
                              ('select cast(null as date) from dual', [[None]]),
                              ("select cast('10 12:00:00' as interval day to second) from dual", [['10 12:00:00']])):
            with self.subTest(sSql):
                self.assertEqual(self.outcome(sSql), sWanted)

    def test_a_function_qualified_by_a_name_is_refused(self):
        self.script(['create table t (n integer)', 'insert into t values (1)', 'commit'])
        for sSql in ('select x.decode(1) from t x', 'select pg_catalog.now() from dual',
                     'select "pg_catalog".now() from dual', 'select public.nvl(n, 1) from t',
                     "select \"PUBLIC\".to_number('1') from dual", 'select x."DECODE"(1) from t x',
                     'select n from t where public.abs(n) = 1', 'select u.t.f(1) from t',
                     'delete from t where pg_catalog.pg_sleep(0) is null',
                     'insert into t (n) select public . abs(-2) from dual'):
            with self.subTest(sSql):
                # the store's refusal of a function it does not know, before PostgreSQL reads it
                sState, sMessage = self.refusal(sSql)
                self.assertEqual((sState, sMessage.split(':')[0]), (SYNTAX, 'syntax error'))
                self.assertTrue(self.mDetail.startswith('near "'), self.mDetail)
        self.assertEqual(self.rows('select n from t'), [[1]])
        # a qualified table's list of columns is no call
        self.run_('insert into public.t (n) values (2)')
        self.run_('insert into "PUBLIC"."T" (n) values (3)')
        self.assertEqual(self.rows('select n from public.t order by n'), [[1], [2], [3]])

    def test_special_datetime_texts_are_no_datetimes(self):
        self.script(['create table ev (ts timestamp, d double, v varchar(20))',
                     "insert into ev values (timestamp '2020-01-01 00:00:00', 1, 'x')", 'commit'])
        # the server's error of a text that is no datetime or number: a datetime's text read by its model meets a
        # letter where a number is wanted (the data-type layer's 12142), a number's is 22018
        for sSql, sState in [("delete from ev where ts %s '%s'" % (o, t), 'HY000') for o, t in (
                ('<', 'now'), ('<', 'infinity'), ('>', '-infinity'), ('>', 'epoch'), ('<', 'today'),
                ('<', 'Jan 1 2030'), ('<', 'tomorrow'))] + [
                ("update ev set d = 'inf'", '22018'), ("update ev set d = 'NaN'", '22018')]:
            with self.subTest(sSql):
                self.assertEqual(self.refusal(sSql)[0], sState)
        self.assertEqual(self.rows('select count(*) from ev'), [[1]])
        # as a character value it is a text like any other
        self.assertEqual(self.run_("update ev set v = 'now'").mRowCount, 1)
        self.assertEqual(self.run_('update ev set v = ?', aRows=[['infinity']]).mRowCount, 1)
        self.assertEqual(self.rows('select v from ev'), [['infinity']])

    def test_a_value_too_wide_is_refused_when_a_row_takes_it(self):
        # the server converts a value as it writes a row: none written, none refused (a number too wide, a text
        # too long for a CHAR or VARCHAR, the state the layer's)
        self.script(['create table nw (k integer, n number(5,2), i integer, z number(10,10), c char(3), '
                     'v varchar(3 octets))', 'commit'])
        sLong = valueoracle.sqlstate(layer().value(('VARCHAR', 3, None, None, 'OCTETS'), 'abcd')[1])
        for sSql, sRows, sState in (('update nw set n = 123456789 where k >= 0', None, '22003'),
                                    ('update nw set i = 12345678901 where k >= 0', None, '22003'),
                                    ('update nw set z = ? where k >= 0', [[Decimal('-4.575')]], '22003'),
                                    ('update nw set n = ?, i = ? where k >= 0', [[Decimal('1e6'), 2 ** 40]], '22003'),
                                    ("update nw set c = 'abcd' where k >= 0", None, sLong),
                                    ("update nw set v = 'äbc' where k >= 0", None, sLong),
                                    ('update nw set c = ? where k >= 0', [['abcd']], sLong),
                                    ("insert into nw (k, v) select 2, 'abcd' from nw where k >= 0", None, sLong)):
            with self.subTest(sSql):
                self.assertEqual(self.run_(sSql, aRows=sRows).mRowCount, 0)
                self.run_('insert into nw (k) values (1)')
                with self.assertRaises(StoreError) as sRaised:
                    self.run_(sSql, aRows=sRows)
                self.assertEqual(sRaised.exception.mRecords[0].mSqlState, sState)
                self.run_('delete from nw')

    def test_a_text_meets_the_column_its_query_names(self):
        # TS is a TIMESTAMP in EV (no row) and a VARCHAR in OV: a name is the innermost query's column, a
        # qualified one its table's, as the server resolves them; a text that is no datetime meeting a TIMESTAMP
        # is refused whether or not a row is read
        self.script(['create table ev (ts timestamp, n integer)', 'create table ov (ts varchar(20), n integer)',
                     "insert into ov values ('epoch', 1)", 'commit'])
        for sSql, sWanted in (
                ("select count(*) from ov where not exists (select 1 from ev where ts > 'epoch')", 'HY000'),
                ("select count(*) from ov o where not exists (select 1 from ev e where e.ts > 'epoch')", 'HY000'),
                ("select count(*) from ov where exists (select 1 from ev where ov.n = 1) or ts = 'epoch'", [[1]]),
                ("select count(*) from ev where not exists (select 1 from ov where ts = 'epoch')", [[0]]),
                ("select count(*) from ov where exists (select 1 from ov o2 where ts = 'epoch')", [[1]]),
                ("select count(*) from ov, (select ts from ev) x where x.ts > 'epoch'", 'HY000'),
                ("select count(*) from ev, (select ts from ov) x where x.ts = 'epoch'", [[0]])):
            with self.subTest(sSql):
                if isinstance(sWanted, str):
                    self.assertEqual(self.refusal(sSql)[0], sWanted)
                else:
                    self.assertEqual(self.rows(sSql), sWanted)

    def test_a_pair_the_rules_do_not_compare_is_refused_in_their_words(self):
        self.script(['create table nc (iv interval day to second, d double, dt date, k integer)', 'commit'])
        # (condition, bound values, the two sides as the oracle's types and values, the names the refusal gives)
        sDate, sNumber = (('DATE',), '2024-01-01 00:00:00'), (('NUMBER', 38), '1')
        sDays, sMonths = (('IDS', 6, 6, 'DAY TO SECOND'), '1 00:00:00'), (('IYM', 2, None, 'YEAR TO MONTH'), '1-0')
        sDouble = (('DOUBLE',), 1.5)
        for sWhere, sRows, sSides, sNames in (
                ('dt = 1', None, (sDate, sNumber), ('DATE', 'NUMBER')),
                ("iv < interval '1-0' year to month", None, (sDays, sMonths), ('INTERVAL', 'INTERVAL')),
                ('iv = d', None, (sDays, sDouble), ('INTERVAL', 'NATIVE_DOUBLE')),
                ('d >= iv', None, (sDouble, sDays), ('NATIVE_DOUBLE', 'INTERVAL')),
                ('iv = ?', [[1.5]], (sDays, sDouble), ('INTERVAL', 'NATIVE_DOUBLE'))):
            with self.subTest(sWhere):
                self.assertEqual(layer().compareResolved(*sSides[0], *sSides[1]), ('ERR', 12119))
                with self.assertRaises(StoreError) as sRaised:
                    self.run_('select k from nc where %s' % sWhere, aRows=sRows)
                sRecord = sRaised.exception.mRecords[0]
                self.assertEqual((sRecord.mSqlState, sRecord.mCode, sRecord.mMessage),
                                 ('42000', 12119, 'comparison is not applicable: %s and %s' % sNames))

    def test_a_literal_or_quoted_name_ends_no_transaction(self):
        self.script(['create table t (n integer)', 'commit', 'insert into t values (1)'])
        for sSql in ("'COMMIT'", '"COMMIT"', 'END', "/* commit */ 'COMMIT'"):
            with self.subTest(sSql):
                self.refusal(sSql)
                self.assertTrue(self.mSession.inTransaction())
        sOther = self.session('U2')
        self.assertEqual(self.rows('select count(*) from t', sOther), [[0]])
        self.run_('commit work')
        self.assertEqual(self.rows('select count(*) from t', sOther), [[1]])

    def test_the_systems_blanks(self):
        # a vertical tab and a form feed are blanks to the system; comments and hints are nothing
        self.assertEqual(self.rows('select\x0b1\x0c+\t2 /* c */ from -- x\n dual'), [[3]])
        self.assertEqual(self.rows('select /*+ FULL(dual) */ 1 from dual'), [[1]])
        # the control bytes 0x1C to 0x1F are no blanks to the system (Python's split() takes them for some)
        for sByte in '\x1c\x1d\x1e\x1f':
            with self.subTest(hex(ord(sByte))):
                self.assertEqual(self.refusal('select%s1 from dual' % sByte)[0], SYNTAX)


class SchemasTest(_Case):
    """The user's names stand for the user's objects alone: none of them hides a type, a function or DUAL."""

    def test_tables_named_like_postgresqls_types_change_nothing(self):
        self.script(['create table %s (a integer)' % n for n in ('float8', 'int4', 'bytea', 'numeric', 'vel_date',
                                                                  'vel_varchar_77', 'vel_text_literal', '"text"')] +
                    ['commit'])
        self.script(['create table w (n integer, v varchar(77), b varbinary(4), d date, m number)',
                     "insert into w values (1, 'x', X'0A', date '2026-03-01', 2.5)", 'commit'])
        self.assertEqual(self.rows("select n, v, b, 1.5e0, m * 2, d, 'y' || v from w"),
                         [[1, 'x', b'\n', 1.5, Decimal(5), '2026-03-01 00:00:00', 'yx']])
        self.assertEqual(self.rows('select count(*) from float8'), [[0]])

    def test_a_store_made_before_is_taken_over_and_keeps_its_tables(self):
        # as an earlier version left it: no stamp of what it installed, the store's role making objects in
        # public and vel_rules, owning those the store made there, and one it planted itself
        gServer.psql('DROP TABLE %s; ' % pgstore.STAMP_TABLE +
                     'GRANT CREATE ON SCHEMA public, vel_rules TO velstore; '
                     'GRANT CREATE ON DATABASE velstore TO velstore; '
                     'ALTER FUNCTION vel_rules.to_number(text) OWNER TO velstore; '
                     'ALTER DOMAIN vel_rules.vel_date OWNER TO velstore; '
                     'ALTER OPERATOR vel_rules.= (float8, numeric) OWNER TO velstore; '
                     'ALTER AGGREGATE vel_rules.max(vel_rules.vel_date) OWNER TO velstore; '
                     # and the maker of a domain for each new length, which ran with its owner's rights
                     'CREATE FUNCTION vel_rules.made_domain(kind int4, n int4) RETURNS text LANGUAGE sql '
                     'SECURITY DEFINER AS $$SELECT NULL::text$$;', 'velstore')
        self.pg('CREATE TABLE public."old" ("k" int4 PRIMARY KEY, "v" varchar(4)); '
                'INSERT INTO public."old" VALUES (1, \'one\'); '
                'CREATE VIEW public."old_v" AS SELECT "k" FROM public."old"; '
                'CREATE FUNCTION vel_rules.planted() RETURNS text LANGUAGE sql SECURITY DEFINER '
                'SET search_path = public AS $$SELECT current_user::text$$')
        self.addCleanup(gServer.psql, 'DROP FUNCTION IF EXISTS vel_rules.planted()', 'velstore')
        # its set-up role installs the store's objects at the next start
        gServer.make_store()
        self.assertEqual(self.rows('select k, v from old'), [[1, 'one']])
        self.assertEqual(self.rows('select k from old_v'), [[1]])
        self.assertEqual(self.pg("SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace "
                                 "AND relname LIKE 'old%%'"), [(0,)])
        # nothing of the store's schema is the store role's, nor runs with another's rights
        self.assertEqual(self.pg(
            "SELECT p.oid::regprocedure::text FROM pg_proc p WHERE p.pronamespace = 'vel_rules'::regnamespace "
            "AND (p.proowner = 'velstore'::regrole OR p.prosecdef) UNION ALL "
            "SELECT o.oid::regoperator::text FROM pg_operator o WHERE o.oprnamespace = 'vel_rules'::regnamespace "
            "AND o.oprowner = 'velstore'::regrole UNION ALL "
            "SELECT t.oid::regtype::text FROM pg_type t WHERE t.typnamespace = 'vel_rules'::regnamespace "
            "AND t.typowner = 'velstore'::regrole"), [])
        self.assertEqual(self.pg('SELECT vel_rules.planted()'), [('velstore',)])
        self.assertEqual(self.rows("select to_number('2.5'), max(date '2026-01-02') from dual"),
                         [[Decimal('2.5'), '2026-01-02 00:00:00']])

    def test_a_store_made_before_has_its_tables_rows_kept_by_the_modules_trigger(self):
        # as an earlier version left it: its own trigger function on the tables, which keeps nothing here
        self.script(['create table kept (v varchar(4), c char(3))', 'commit'])
        gServer.psql('DROP TABLE %s; ' % pgstore.STAMP_TABLE +
                     'CREATE FUNCTION vel_rules.vel_empty_is_null() RETURNS trigger LANGUAGE plpgsql '
                     'AS $$BEGIN RETURN NEW; END$$; '
                     'DROP TRIGGER vel_empty_is_null ON vel_user.kept; '
                     'CREATE TRIGGER vel_empty_is_null BEFORE INSERT OR UPDATE ON vel_user.kept FOR EACH ROW '
                     'EXECUTE FUNCTION vel_rules.vel_empty_is_null()', 'velstore')
        gServer.make_store()
        self.assertEqual(self.pg("SELECT tgfoid = 'vel_rules.vpg_empty_is_null()'::regprocedure FROM pg_trigger "
                                 "WHERE tgrelid = 'vel_user.kept'::regclass"), [(True,)])
        self.assertEqual(self.pg("SELECT count(*) FROM pg_proc WHERE proname = 'vel_empty_is_null'"), [(0,)])
        self.script(["insert into kept values ('', 'a')", 'commit'])
        self.assertEqual(self.rows('select v, c from kept'), [[None, 'a  ']])

    def test_the_store_role_makes_nothing_but_the_users_objects(self):
        # (statement as the store's role, whether it runs)
        cases = [
            ('CREATE FUNCTION vel_rules.f() RETURNS int LANGUAGE sql AS $$SELECT 1$$', False),
            ('CREATE FUNCTION public.f() RETURNS int LANGUAGE sql AS $$SELECT 1$$', False),
            ('CREATE OPERATOR vel_rules.=== (function = pg_catalog.int4eq, leftarg = int4, rightarg = int4)', False),
            ('CREATE OPERATOR public.=== (function = pg_catalog.int4eq, leftarg = int4, rightarg = int4)', False),
            ('CREATE DOMAIN vel_rules.vel_varchar_12345 AS text', False),
            ('CREATE TYPE public.t AS (a int)', False),
            ('CREATE TABLE vel_rules.t (a int)', False),
            ('CREATE TABLE public.t (a int)', False),
            ('CREATE SCHEMA side', False),
            ('ALTER FUNCTION vel_rules.to_number(text) SECURITY DEFINER', False),
            ('CREATE OR REPLACE FUNCTION vel_rules.to_number(t text) RETURNS numeric LANGUAGE sql '
             'AS $$SELECT 1::numeric$$', False),
            ('DROP DOMAIN vel_rules.vel_date CASCADE', False),
            ("SELECT vel_rules.made_domain(99, 10)", False),
            ("SELECT vel_rules.made_domain(8, 39)", False),
            ("SELECT vel_rules.made_domain(8, 0)", False),
            ("SELECT vel_rules.made_domain(1, 4000)", False),
            ("SELECT vel_rules.made_domain(6, 2000)", False),
            ('CREATE TABLE vel_user.t (a int)', True),
            ('CREATE TEMPORARY TABLE t (a int)', True),
            ("SELECT vel_rules.made_domain(8, 38)", False),
        ]
        for sSql, sRuns in cases:
            with self.subTest(sSql):
                try:
                    self.pg('BEGIN')
                    self.pg(sSql)
                    sRan = True
                except pgstore.psycopg.Error:
                    sRan = False
                finally:
                    self.pg('ROLLBACK')
                self.assertEqual(sRan, sRuns)

    def test_new_modifiers_of_the_modules_types_leave_the_catalog_as_it_is(self):
        # a precision, a fraction's digits or an interval's qualifier and leading precision is the module's
        # modifier, and a FLOAT's digits have their domains from the start: tables of a hundred new ones make no
        # type, function, operator or constraint but their own row types
        sCounts = ('SELECT (SELECT count(*) FROM pg_type), (SELECT count(*) FROM pg_proc), '
                   '(SELECT count(*) FROM pg_operator), (SELECT count(*) FROM pg_cast), '
                   '(SELECT count(*) FROM pg_constraint)')
        sDeclarations = ['time(%d)' % p for p in range(7)] + ['timestamp(%d)' % p for p in range(7)] + \
            ['time(%d) with time zone' % p for p in range(7)] + ['timestamp(%d) with time zone' % p for p in range(7)] + \
            ['interval year(%d) to month' % p for p in range(2, 7)] + ['interval month(%d)' % p for p in range(2, 7)] + \
            ['interval day(%d) to second(%d)' % (p, f) for p in range(2, 7) for f in range(7)] + \
            ['interval hour(%d) to minute' % p for p in range(2, 7)] + ['interval day(%d) to hour' % p
                                                                       for p in range(2, 7)] + \
            ['interval second(%d, %d)' % (p, f) for p in range(2, 5) for f in range(4)] + \
            ['interval minute(%d) to second(%d)' % (p, f) for p in range(2, 7) for f in range(2)] + \
            ['float(%d)' % p for p in range(1, 127)]
        self.assertGreaterEqual(len(sDeclarations), 100)
        self.run_("select cast(time '01:02:03' as time(1)) from dual")
        sBefore = self.pg(sCounts)[0]
        for t in range(0, len(sDeclarations), 20):
            self.run_('create table modifiers%d (%s)' % (t, ', '.join(
                'c%d %s' % (n, d) for n, d in enumerate(sDeclarations[t:t + 20]))))
        self.run_('commit')
        sAfter = self.pg(sCounts)[0]
        sTables = (len(sDeclarations) + 19) // 20
        self.assertEqual((sAfter[0] - sBefore[0],) + tuple(sAfter[1:]), (2 * sTables,) + tuple(sBefore[1:]))

    def test_new_binary_lengths_leave_the_catalog_as_it_is(self):
        # a binary type's length is the module's modifier: a hundred new lengths of BINARY and of VARBINARY, their
        # values compared, make no type, function or operator (each table is a row type and its array alone)
        sCounts = ('SELECT (SELECT count(*) FROM pg_type), (SELECT count(*) FROM pg_proc), '
                   '(SELECT count(*) FROM pg_operator)')
        self.run_("select cast(X'01' as binary(3)) from dual")
        sBefore = self.pg(sCounts)[0]
        for t in range(10):
            sLengths = range(1900 + 10 * t, 1910 + 10 * t)
            self.run_('create table binlengths%d (%s)' % (t, ', '.join(
                ['b%d binary(%d)' % (n, n) for n in sLengths] + ['v%d varbinary(%d)' % (n, n + 2000) for n in sLengths])))
            self.run_("insert into binlengths%d (b%d, v%d, b%d) values (X'0A', X'0A', X'0A00')"
                      % (t, sLengths[0], sLengths[0], sLengths[1]))
            b0, b1, b2, v0 = ('BINARY', sLengths[0]), ('BINARY', sLengths[1]), ('BINARY', sLengths[2]), \
                ('VARBINARY', sLengths[0] + 2000)
            sCast = layer().cast(v0, '0A', b2)[1]
            self.assertEqual(self.rows('select b%d = v%d, b%d = b%d, cast(v%d as binary(%d)) = b%d from binlengths%d'
                                       % (sLengths[0], sLengths[0], sLengths[0], sLengths[1], sLengths[0],
                                          sLengths[2], sLengths[1], t)),
                             [[layer().compare(b0, layer().value(b0, '0A')[1], v0, '0A')['='],
                               layer().compare(b0, layer().value(b0, '0A')[1], b1, layer().value(b1, '0A00')[1])['='],
                               layer().compare(b2, sCast, b1, layer().value(b1, '0A00')[1])['=']]])
        self.run_('commit')
        sAfter = self.pg(sCounts)[0]
        self.assertEqual((sAfter[0] - sBefore[0], sAfter[1], sAfter[2]), (20, sBefore[1], sBefore[2]))

    def madeBefore(self, aDomains, aColumns, aUsing, aInsert, aView):
        """The columns' types (table.column: PostgreSQL's text) after a store made before is installed again: its
        domains aDomains (name, PostgreSQL's base type, check) made, the user's columns aColumns (table, column,
        type) made of them (aUsing: each value, of %s the column), the row aInsert written, the view aView made."""
        with gServer.cluster._setup_connection(pgstore, gServer.user, gServer.passfile, 'velstore') as sConn:
            for sDomain, sBase, sCheck in aDomains:
                sConn.execute('DROP DOMAIN IF EXISTS vel_rules.%s CASCADE' % sDomain)
                sConn.execute('CREATE DOMAIN vel_rules.%s AS pg_catalog.%s CHECK (%s)' % (sDomain, sBase, sCheck))
            for sTable, sColumn, sType in aColumns:
                sConn.execute('ALTER TABLE vel_user.%s ALTER COLUMN %s TYPE %s USING %s'
                              % (sTable, sColumn, sType, aUsing.replace('%s', sColumn)))
            sConn.execute(aInsert)
        self.mStore.forgetTables()
        self.script([aView, 'commit'])
        with gServer.cluster._setup_connection(pgstore, gServer.user, gServer.passfile, 'velstore') as sConn:
            pgstore.installObjects(sConn, 'velstore')
        self.mStore.forgetTables()
        return dict(self.pg("SELECT attrelid::regclass::text || '.' || attname, format_type(atttypid, atttypmod) "
                            "FROM pg_attribute WHERE attrelid IN (%s) AND attname <> 'id' AND attnum > 0" % ', '.join(
                                "'vel_user.%s'::regclass" % t for t in sorted({c[0] for c in aColumns}))))

    def test_character_columns_of_a_store_made_before_are_the_modules_types(self):
        # a store made before kept CHAR(n) and VARCHAR(n) as domains by their lengths (in characters or octets) and
        # LONG VARCHAR as one: its install makes them the module's types, values kept (a column a view reads is
        # left as it was, and the start then asks for a fresh store)
        self.script(['create table OLDCHARS (ID integer, V integer, O integer, L integer, C integer, B integer, '
                     'P integer)',
                     'create table OLDCHARSEEN (ID integer, V integer)', 'commit'])
        self.assertEqual(self.madeBefore(
            (('vel_varchar_3', 'varchar', 'char_length(VALUE) <= 3'),
             ('vel_varchar_octets_5', 'varchar', 'octet_length(VALUE) <= 5'), ('vel_long_varchar', 'varchar', 'true'),
             ('vel_char_4', 'text', 'char_length(VALUE) <= 4'), ('vel_char_bytes_5', 'text', 'octet_length(VALUE) <= 5'),
             ('vel_char_octets_4', 'bpchar(4)', 'octet_length(VALUE) <= 4')),
            (('oldchars', 'v', 'vel_rules.vel_varchar_3'), ('oldchars', 'o', 'vel_rules.vel_varchar_octets_5'),
             ('oldchars', 'l', 'vel_rules.vel_long_varchar'), ('oldchars', 'c', 'vel_rules.vel_char_4'),
             ('oldchars', 'b', 'vel_rules.vel_char_bytes_5'), ('oldchars', 'p', 'vel_rules.vel_char_octets_4'),
             ('oldcharseen', 'v', 'vel_rules.vel_varchar_3')), 'NULL',
            "INSERT INTO vel_user.oldchars VALUES (1, 'äb ', 'äbc', 'a  ', 'äb  ', 'äb  ', 'ab')",
            'create view CHARSEEN as select V from OLDCHARSEEN'),
                         {'oldchars.v': '"CHARACTER VARYING"(3)', 'oldchars.o': '"CHARACTER VARYING"(5,OCTETS)',
                          'oldchars.l': '"CHARACTER LONG VARYING"', 'oldchars.c': '"CHARACTER"(4)',
                          'oldchars.b': '"CHARACTER"(5,OCTETS)', 'oldchars.p': '"CHARACTER"(4,OCTETS)',
                          'oldcharseen.v': 'vel_varchar_3'})
        sSession = self.session('U1')
        self.assertEqual(self.rows('select V, O, L, C, B, P from OLDCHARS', sSession),
                         [['äb ', 'äbc', 'a  ', 'äb  ', 'äb  ', 'ab  ']])
        self.assertEqual(self.rows("select ID from OLDCHARS where C = 'äb' and B = 'äb' and P = 'ab'", sSession),
                         [[1]])
        # the types' lengths and comparisons are the layer's
        v3, o5 = ('VARCHAR', 3, None, None, 'CHARACTERS'), ('VARCHAR', 5, None, None, 'OCTETS')
        self.run_("insert into OLDCHARS values (2, 'äb', 'äb', 'a')", sSession)
        self.assertEqual(self.rows("select ID from OLDCHARS where V = 'äb ' order by ID", sSession),
                         [[i] for i, t in ((1, 'äb '), (2, 'äb')) if layer().compare(v3, t, v3, 'äb ')['=']])
        for sSql, sValue, sType in (("insert into OLDCHARS (ID, V) values (3, 'äbcd')", 'äbcd', v3),
                                    ("insert into OLDCHARS (ID, O) values (3, 'äääb')", 'äääb', o5)):
            with self.subTest(sSql):
                sWant = layer().value(sType, sValue)
                self.assertEqual(sWant[0], 'ERR')
                self.assertEqual(self.refusal(sSql, sSession)[0], valueoracle.sqlstate(sWant[1]))

    def test_new_character_lengths_leave_the_catalog_as_it_is(self):
        # a CHAR's or VARCHAR's length, in characters or octets, is the module's modifier: a hundred new lengths of
        # each, their values written, compared and cast to another new length, make no type, constraint, function
        # or operator (each table is a row type and its array alone)
        sCounts = ('SELECT (SELECT count(*) FROM pg_type), (SELECT count(*) FROM pg_constraint), '
                   '(SELECT count(*) FROM pg_proc), (SELECT count(*) FROM pg_operator)')
        self.run_("select cast('a' as varchar(3)), cast('a' as char(3)), cast('a' as long varchar) from dual")
        sBefore = self.pg(sCounts)[0]

        def kind(aName, n, aUnit):
            return (aName, n, None, None, aUnit)
        for t in range(10):
            sLengths = range(10 * t, 10 * t + 10)
            self.run_('create table charlengths%d (%s)' % (t, ', '.join(
                ['v%d varchar(%d)' % (n, 3000 + n) for n in sLengths] +
                ['o%d varchar(%d octets)' % (n, 1000 + n) for n in sLengths] +
                ['c%d char(%d)' % (n, 1000 + n) for n in sLengths] +
                ['b%d char(%d octets)' % (n, 1500 + n) for n in sLengths])))
            k = 10 * t
            v, o = kind('VARCHAR', 3000 + k, 'CHARACTERS'), kind('VARCHAR', 1001 + k, 'OCTETS')
            c, b = kind('CHAR', 1000 + k, 'CHARACTERS'), kind('CHAR', 1501 + k, 'OCTETS')
            sKept = {x: layer().value(x, 'äb ')[1] for x in (v, o, c, b)}
            self.run_("insert into charlengths%d (v%d, o%d, c%d, b%d) values ('äb ', 'äb ', 'äb ', 'äb ')"
                      % (t, k, k + 1, k, k + 1))
            sPairs = ((v, 'v%d' % k, o, 'o%d' % (k + 1)), (c, 'c%d' % k, b, 'b%d' % (k + 1)),
                      (c, 'c%d' % k, v, 'v%d' % k), (b, 'b%d' % (k + 1), o, 'o%d' % (k + 1)))
            sWant = []
            for x, sX, y, sY in sPairs:
                sTruth = layer().compare(x, sKept[x], y, sKept[y])
                sWant += [sTruth['='], sTruth['<']]
            sWant += [layer().compare(c, sKept[c], kind('CHAR', 2, 'CHARACTERS'), 'äb')['=']]
            self.assertEqual(self.rows('select %s, c%d = \'äb\' from charlengths%d' % (', '.join(
                '%s = %s, %s < %s' % (sX, sY, sX, sY) for _, sX, _, sY in sPairs), k, t)), [sWant])
            # cast to lengths no statement named before
            for x, sX, sTo in ((o, 'o%d' % (k + 1), kind('VARCHAR', 3, 'CHARACTERS')),
                               (c, 'c%d' % k, kind('CHAR', 1900 + t, 'CHARACTERS'))):
                sCast = layer().cast(x, sKept[x], sTo)
                self.assertEqual(self.rows('select cast(%s as %s(%d)) from charlengths%d' % (
                    sX, sTo[0].lower(), sTo[1], t)), [[sCast[1]]])
        self.run_('commit')
        sAfter = self.pg(sCounts)[0]
        self.assertEqual((sAfter[0] - sBefore[0],) + tuple(sAfter[1:]), (20,) + tuple(sBefore[1:]))

    def test_binary_columns_of_a_store_made_before_are_the_modules_types(self):
        # a store made before kept BINARY(n) and VARBINARY(n) as domains of octets, LONG VARBINARY as octets:
        # its install makes them the module's types, values kept (a column a view reads is left as it was)
        self.script(['create table OLDBIN (ID integer, B long varbinary, V long varbinary, L long varbinary)',
                     'create table OLDSEEN (ID integer, B long varbinary)', 'commit'])
        self.assertEqual(self.madeBefore(
            (('vel_binary_3', 'bytea', 'pg_catalog.length(VALUE) <= 3'),
             ('vel_varbinary_5', 'bytea', 'pg_catalog.length(VALUE) <= 5')),
            (('oldbin', 'b', 'vel_rules.vel_binary_3'), ('oldbin', 'v', 'vel_rules.vel_varbinary_5'),
             ('oldbin', 'l', 'pg_catalog.bytea'), ('oldseen', 'b', 'vel_rules.vel_binary_3')), '%s::pg_catalog.bytea',
            "INSERT INTO vel_user.oldbin VALUES (1, '\\x0a0000', '\\x0b0c', '\\x0d0e0f')",
            'create view SEEN as select B from OLDSEEN'),
                         {'oldbin.b': '"BINARY"(3)', 'oldbin.v': '"BINARY VARYING"(5)',
                          'oldbin.l': '"BINARY LONG VARYING"', 'oldseen.b': 'vel_binary_3'})
        sSession = self.session('U1')
        self.assertEqual(self.rows('select B, V, L from OLDBIN', sSession),
                         [[b'\x0a\x00\x00', b'\x0b\x0c', b'\x0d\x0e\x0f']])
        self.run_("insert into OLDBIN values (2, '0A', '0b 0c', 'FF')", sSession)
        self.assertEqual(self.rows("select count(*) from OLDBIN where B = X'0A0000' and V = X'0B0C'", sSession),
                         [[2]])

    def test_a_type_of_a_length_works_in_a_fresh_store(self):
        # a character or binary type's length is the module's modifier, no domain
        self.run_('create table lengths (a varchar(713), b varchar(9 octets), c char(7 octets), d binary(3), '
                  'e varbinary(711))')
        self.assertEqual(self.pg("SELECT count(*) FROM pg_type WHERE typname IN ('vel_varchar_713', "
                                 "'vel_varchar_octets_9', 'vel_char_bytes_7')"), [(0,)])
        self.run_("insert into lengths values ('%s', 'abc', 'ab', X'010203', X'01')" % ('x' * 713))
        self.assertEqual(self.rows('select length(a), b, c, d, e from lengths'),
                         [[713, 'abc', 'ab     ', b'\x01\x02\x03', b'\x01']])
        for sSql in ("insert into lengths (a) values ('%s')" % ('x' * 714), "insert into lengths (b) values ('ééééé')",
                     "insert into lengths (d) values (X'01020304')"):
            with self.subTest(sSql):
                with self.assertRaises(StoreError):
                    self.run_(sSql)

    def test_dual_is_no_user_table(self):
        for sSql in ("insert into dual values ('Z')", "update dual set dummy = 'Y'", 'delete from dual',
                     'lock table dual in exclusive mode', 'truncate table dual'):
            with self.subTest(sSql):
                self.refusal(sSql)
        self.run_('commit')
        self.assertEqual(self.rows('select * from dual'), [['X']])
        # a table of the user's named DUAL is the user's, beside the store's
        self.script(['create table public.dual (dummy integer)', 'insert into public.dual values (7)', 'commit'])
        self.assertEqual(self.rows('select * from dual'), [['X']])
        self.assertEqual(self.rows('select * from public.dual'), [[7]])


class _Statement:
    """A statement built piece by piece, with what the system's reader reads in it: its markers' values,
    the value of each item of its select list and each item's name."""

    def __init__(self):
        self.mText = []
        self.mParams = []
        self.mValues = []
        self.mNames = []
        self.mRefused = None          # why the server refuses it, when it does

    def add(self, aText):
        self.mText.append(aText)

    def text(self):
        return ''.join(self.mText)


class StatementRoadTest(_Case):
    """Statements built from every kind of token: what PostgreSQL ran is what the system's reader read (the
    markers it counts, the literals' and markers' values, the names), or the statement is refused. A few
    seeds by default; VEL_FULL_SWEEPS=1 runs many, VEL_ROAD_SEEDS=a-b the ones named."""

    # pieces of text a literal, a name or a comment may hold
    TRICKY = ('%', '%s', '%S', '%%', '$', '$1', '$$', "'", '"', '*/', '/*', '/*+', '--', '//', '-//', ';', '?',
              ':a', ':1', '\\', ' ', 'x', 'É', '\t', '(', ')', ',', 'e0', '::')

    def seeds(self):
        sNamed = os.environ.get('VEL_ROAD_SEEDS')
        if sNamed:
            sFrom, sTo = sNamed.split('-')
            return range(int(sFrom), int(sTo) + 1)
        return range(1, 301) if os.environ.get('VEL_FULL_SWEEPS') else range(1, 13)

    def tricky(self, aRandom, aWithout='', aNoCommentEnd=False):
        sText = ''.join(aRandom.choice(self.TRICKY) for _ in range(aRandom.randint(1, 5)))
        for c in aWithout:
            sText = sText.replace(c, '')
        while aNoCommentEnd and '*/' in sText:
            sText = sText.replace('*/', '')
        return sText or 'k'

    def between(self, aRandom, aStatement):
        """A blank, a comment or a hint between two tokens."""
        sKind = aRandom.randrange(8)
        if sKind == 0:
            aStatement.add(' /*%s*/ ' % self.tricky(aRandom, '\n', True))
        elif sKind == 1:
            aStatement.add(' --%s\n' % self.tricky(aRandom, '\n'))
        elif sKind == 2:
            aStatement.add(' //%s\n' % self.tricky(aRandom, '\n'))
        elif sKind == 3:
            # a hint's words, closed
            aStatement.add(' /*+ %s */ ' % aRandom.choice(('FULL(DUAL)', 'INDEX(T I)', 'x', '"a*/b"')))
        elif sKind == 5 and aRandom.randrange(6) == 0:
            # no nesting: the first "*/" closes the comment, the rest is code no rule takes
            aStatement.add(' /* a /* b */ c */ ')
            aStatement.mRefused = aStatement.mRefused or 'code after a comment'
        else:
            aStatement.add(' ')

    def item(self, aRandom, aStatement, n):
        sKind = aRandom.randrange(4)
        if sKind == 0:
            sValue = 'v' + self.tricky(aRandom)
            aStatement.add("'%s'" % sValue.replace("'", "''"))
        elif sKind == 1:
            sValue = 'p' + self.tricky(aRandom)
            aStatement.add('?')
            aStatement.mParams.append(sValue)
        elif sKind == 2:
            # a minus before a "//" comment: 3 - -1
            aStatement.add('3 -//%s\n-1' % self.tricky(aRandom, '\n'))
            sValue = Decimal(4)
        else:
            sLeft, sRight = 'q' + self.tricky(aRandom), 'r' + self.tricky(aRandom)
            aStatement.add("'%s' || ?" % sLeft.replace("'", "''"))
            aStatement.mParams.append(sRight)
            sValue = sLeft + sRight
        aStatement.mValues.append(sValue)
        # the item's name: a quoted alias holding any character but a double quote
        sName = ('c%d' % n) + self.tricky(aRandom, '"\n')
        self.between(aRandom, aStatement)
        aStatement.add('AS "%s"' % sName)
        aStatement.mNames.append(sName)

    def build(self, aRandom):
        sStatement = _Statement()
        sStatement.add('SELECT')
        self.between(aRandom, sStatement)
        for n in range(aRandom.randint(1, 4)):
            if n:
                sStatement.add(',')
                self.between(aRandom, sStatement)
            self.item(aRandom, sStatement, n)
            self.between(aRandom, sStatement)
        sStatement.add('FROM')
        self.between(aRandom, sStatement)
        sStatement.add('DUAL')
        if aRandom.randrange(3) == 0:
            self.between(aRandom, sStatement)
            sStatement.add('WHERE ? IS NOT NULL')
            sStatement.mParams.append('w' + self.tricky(aRandom))
        if aRandom.randrange(8) == 0:
            # a hint that never closes (a later "*/" would close it): the server reads no statement's end
            sStatement.add(' /*+ FULL(DUAL) %s' % self.tricky(aRandom, '', True))
            sStatement.mRefused = sStatement.mRefused or 'an unclosed hint'
        return sStatement

    def test_postgresql_runs_what_the_reader_read(self):
        import random
        sFigures = {'ran': 0, 'refused': 0, 'markers': 0}
        for sSeed in self.seeds():
            sRandom = random.Random(sSeed)
            for n in range(25):
                sStatement = self.build(sRandom)
                sText = sStatement.text()
                with self.subTest(seed=sSeed, statement=n, sql=sText):
                    # the reader's count of markers is the statement's (a hint holds none)
                    if sStatement.mRefused is None:
                        self.assertEqual(len(sqltext.references(sText)), len(sStatement.mParams))
                    try:
                        sReply = self.run_(sText, aRows=[sStatement.mParams])
                    except StoreError as sErr:
                        sRecord = sErr.mRecords[0]
                        self.assertIsNotNone(sStatement.mRefused, (sRecord.mSqlState, sRecord.mMessage,
                                                                  sRecord.mDetail))
                        self.assertEqual((sRecord.mSqlState, sRecord.mMessage), (SYNTAX, 'syntax error'))
                        sFigures['refused'] += 1
                        continue
                    self.assertIsNone(sStatement.mRefused)
                    self.assertEqual([r.mValues for r in sReply.mRows], [sStatement.mValues])
                    self.assertEqual([c.mName for c in sReply.mColumns], sStatement.mNames)
                    sFigures['ran'] += 1
                    sFigures['markers'] += len(sStatement.mParams)
        sys.stderr.write('\nstatement road: seeds %s, %d statements ran as read (%d markers), %d refused\n' % (
            '%d-%d' % (self.seeds()[0], self.seeds()[-1]), sFigures['ran'], sFigures['markers'],
            sFigures['refused']))


class QualifiedNamesTest(_Case):
    """Every name in the text PostgreSQL receives is found by its schema: the user's quoted with theirs, the
    store's and PostgreSQL's named by theirs, or a keyword; none is looked up along the search path, where
    an object of the same name (made by a later install, or slipped in) would stand for PostgreSQL's own."""

    # statements giving their tokens every role the writer knows
    STATEMENTS = (
        "select upper(b), length(b), substr(b, 2), lpad(b, 3, 'x'), count(*), max(a), min(d), sum(a) from t "
        "where a in (1, 2) and b not in ('x', ?) group by b having count(*) > 1 order by 1",
        "select nvl(a, 1.5), nvl2(a, 1, 2), coalesce(a, 2), nullif(a, 1), greatest(a, 2), least(a, 3), "
        "decode(a, 1, 'one', null, ?, 'other'), instr(b, 'x'), hex(b), add_months(d, 2) from t",
        "select to_char(d), to_date('2024-01-02', 'YYYY-MM-DD'), to_number('5'), to_timestamp('2024', 'YYYY'), "
        "left(b, 2), right(b, 1), trim(b), ltrim(b), round(a, 1), trunc(a), abs(a), mod(a, 2) from t",
        "select cast(a as double), cast(b as varchar(9)), cast(b as char(3)), cast(a as smallint), "
        "cast(a as bigint), cast(a as real), cast(b as varbinary(4)), cast(a as number(9, 2)), "
        "cast(d as timestamp(0) with time zone), cast(b as time), cast(b as date), cast(b as boolean) from t",
        "select 1.5e0, X'0A0B', date '2024-01-02', time '10:11:12', timestamp '2024-01-02 10:11:12', "
        "interval '1' day, interval '1-2' year to month, b || 'x' || ?, -a * 2 / 3 + 1 - 4, sysdate, "
        "systimestamp, localtimestamp(3), current_date, user, current_catalog from dual",
        "select extract(year from d), substring(b from 2 for 3), position('x' in b), "
        "overlay(b placing 'y' from 1 for 1), trim(leading 'x' from b), case when a = 1 then 'a' else 'b' end "
        "from t a1 join u a2 on a1.a = a2.a left join v on v.a = a1.a where exists (select 1 from w) "
        "and a1.b like 'x%' escape '!' and a1.a between 1 and ? union all select 1, 2, 3, 4, 5, 6 from dual",
        "create table k1 (a integer primary key, b varchar(20) not null unique, c number(9, 2) default 0 "
        "check (c >= 0), d date default sysdate, e timestamp(3), f interval day to second(2), g char(2), "
        "h binary(4), i native_double, j boolean, k long varchar, constraint k1_u unique (b, c), "
        "foreign key (a) references k0 (a) on delete cascade)",
        "alter table k1 add (l varchar(3) unique, m integer references k0)",
        "alter table k1 alter column l set default 'x'",
        "alter table k1 alter column l set data type varchar(7)",
        "create view kv (x, y) as select a + 1, upper(b) from k1",
        "create or replace view kv as select a, b || 'x' from k1",
        "create table k2 as select a, cast(b as varchar(5)) from k1",
        "create sequence ks as integer start with 5 increment by 2 maxvalue 99 cycle",
        "create unique index ki on k1 (b desc)",
        "insert into k1 (a, b, e) values (1, 'x', timestamp '2024-01-02 10:11:12.1234'), (?, ?, ?)",
        "update k1 set b = 'y', c = c * 1.5, e = ? where a in (select a from k0) and d < sysdate",
        "delete from k1 where b = '5' or a = -1 or c = 2",
        "select a from k1 where a = (select max(a) from k1) for update",
        "with x (n) as (select a from k1) select n from x order by n desc nulls last fetch first 3 rows only",
        "comment on column k1.b is 'a comment'",
        "lock table k1 in exclusive mode",
        "drop table k2",
    )
    SCHEMAS = ('pg_catalog', pgsql.RULES_SCHEMA, 'vel_user')

    def corpus(self):
        """The statements above, the README's recipes', the road test's generator's, the differential
        test's."""
        import random
        yield from self.STATEMENTS
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'README.md'),
                  encoding='utf-8') as f:
            for sCall in re.findall(r'execute(?:many)?\(((?:\s*"[^"\n]*")+)', f.read()):
                yield ''.join(re.findall(r'"([^"\n]*)"', sCall))
        sRoad = StatementRoadTest()
        for sSeed in range(1, 13):
            sRandom = random.Random(sSeed)
            for _ in range(25):
                yield sRoad.build(sRandom).text()
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
        import pgdiff
        for sSeed in range(1, 7):
            sGen = pgdiff.Generator(sSeed)
            yield sGen.createTable().mOurs
            yield sGen.createTable(sGen.mTables[0]).mOurs
            for _ in range(60):
                yield sGen.step().mOurs

    def overloads(self):
        """The functions both the store's schema and PostgreSQL's hold, by name: PostgreSQL picks among them
        by the arguments' types, along the search path."""
        return {n for (n,) in self.pg(
            "SELECT proname FROM pg_proc WHERE pronamespace = %s::regnamespace INTERSECT "
            "SELECT proname FROM pg_proc WHERE pronamespace = 'pg_catalog'::regnamespace", [pgsql.RULES_SCHEMA])}

    def test_every_name_postgresql_reads_is_found_by_its_schema(self):
        sKeywords = dict(self.pg('SELECT word, catcode FROM pg_get_keywords()'))
        sShared = self.overloads()
        # words PostgreSQL does not reserve that go before a "(" as syntax, not as a function's name:
        # PRIMARY KEY (...), an interval's SECOND(p), OPERATOR(schema.op), WITH name AS MATERIALIZED (...)
        sSyntax = {'key', 'second', 'operator', 'materialized'}
        sWrong = []
        sWritten = 0
        for sSql in self.corpus():
            try:
                sText = pgsql.translate(sSql, 'U1').mText
            except (pgsql.Refused, StoreError):
                continue              # refused, or a literal the system refuses
            sWritten += 1
            sTokens = [m.group(0) for m in _PG_TOKEN_RE.finditer(sText) if not m.group(0).isspace()]
            for i, sToken in enumerate(sTokens):
                sPrev = sTokens[i - 1] if i else ''
                sNext = sTokens[i + 1] if i + 1 < len(sTokens) else ''
                if sToken == '||' and sPrev != '.':
                    sWrong.append((sToken, sText))
                elif sToken.startswith('"') and (sNext == '(' and sPrev.lower() not in ('.', 'with', ',') or sPrev == '::'):
                    sWrong.append((sToken, sText))      # a function or a type by a quoted name alone
                elif not sToken[0].isalpha() and sToken[0] != '_' or sPrev == '.':
                    continue
                elif sNext == '.':
                    if sToken not in self.SCHEMAS:
                        sWrong.append((sToken, sText))
                elif sToken.lower() in sShared and sNext == '(':
                    continue
                elif sToken.lower() not in sKeywords or sNext == '(' and sKeywords[sToken.lower()] in 'UT' and \
                        sToken.lower() not in sSyntax:
                    sWrong.append((sToken, sText))
        self.assertGreater(sWritten, 400)
        self.assertEqual(sWrong[:5], [])

    def test_each_function_is_called_by_the_schema_holding_it(self):
        sKeywords = dict(self.pg('SELECT word, catcode FROM pg_get_keywords()'))
        # TO_TIMESTAMP is the store's alone: PostgreSQL's would read a number of seconds
        sShared = self.overloads() - {'to_timestamp'}
        sStore = {n for (n,) in self.pg('SELECT proname FROM pg_proc WHERE pronamespace = %s::regnamespace',
                                        [pgsql.RULES_SCHEMA])}
        for sWord in sorted(sqlgrammar.FUNCTION_WORDS):
            sName = sWord.lower()
            sSql = 'select %s(1) from dual' % sWord
            try:
                pgsql.translate(sSql, 'U1')
                sCalled = sqlgrammar.roles(sqlgrammar.parse(sSql, pgsql.tokens(sSql))).mCalls
            except (pgsql.Refused, StoreError):
                sCalled = None
            if not sCalled:
                continue                  # a word of the grammar's own (TRIM, EXTRACT ...) or refused
            with self.subTest(sWord):
                if sWord in pgrules.TEXT_FUNCTIONS:
                    # the store's function of a value of any type made text first
                    sWant = pgrules.textFunction(sWord)
                    self.assertIn(sWant.split('.', 1)[1], sStore)
                elif sWord in pgsql._RENAMED_FUNCTIONS:
                    # the store's function of another name (TO_DATE: of the module's DATE)
                    sWant = '%s.%s' % (pgsql.RULES_SCHEMA, pgsql._RENAMED_FUNCTIONS[sWord])
                    self.assertIn(pgsql._RENAMED_FUNCTIONS[sWord], sStore)
                elif sName in sShared or sKeywords.get(sName) == 'C' and sName not in sStore:
                    sWant = sName             # overloads, or SQL's own syntax (COALESCE, NULLIF ...)
                elif sName in sStore:
                    sWant = '%s.%s' % (pgsql.RULES_SCHEMA, sName)
                else:
                    sWant = 'pg_catalog.' + sName
                self.assertEqual(pgsql.functionName(sWord), sWant)

    def test_objects_named_like_postgresqls_in_the_search_path_change_nothing(self):
        # (objects named like PostgreSQL's made in the store's schema, what drops them, statements): each
        # statement gives what it gave before they were made
        for sMake, sDrop, sStatements in (
                ("CREATE FUNCTION %(s)s.upper(text) RETURNS text LANGUAGE sql AS $$SELECT 'made'$$; "
                 "CREATE FUNCTION %(s)s.length(text) RETURNS int4 LANGUAGE sql AS $$SELECT 42$$",
                 'DROP FUNCTION %(s)s.upper(text); DROP FUNCTION %(s)s.length(text)',
                 ["select upper('a'), length('abc') from dual"]),
                ('CREATE DOMAIN %(s)s.float8 AS numeric', 'DROP DOMAIN %(s)s.float8', ['select 1e0 / 3e0 from dual']),
                ('CREATE DOMAIN %(s)s.bytea AS text', 'DROP DOMAIN %(s)s.bytea', ["select X'0A0B' from dual"]),
                ("CREATE FUNCTION %(s)s.made_concat(text, text) RETURNS text LANGUAGE sql AS $$SELECT 'made'$$; "
                 "CREATE OPERATOR %(s)s.|| (leftarg = text, rightarg = text, function = %(s)s.made_concat)",
                 'DROP OPERATOR %(s)s.|| (text, text); DROP FUNCTION %(s)s.made_concat(text, text)',
                 ["select 'a' || 'b' from dual"]),
                ('CREATE DOMAIN %(s)s.int4 AS text', 'DROP DOMAIN %(s)s.int4 CASCADE',
                 ['create table pq (n integer)', "insert into pq values ('x')", 'select n from pq',
                  'drop table pq'])):
            with self.subTest(sMake):
                sWant = [self.outcome(s) for s in sStatements]
                # made by the cluster's superuser: the store's role makes nothing in the store's schema
                gServer.psql(sMake % {'s': pgsql.RULES_SCHEMA}, 'velstore')
                try:
                    self.assertEqual([self.outcome(s) for s in sStatements], sWant)
                finally:
                    self.outcome('drop table pq')
                    gServer.psql(sDrop % {'s': pgsql.RULES_SCHEMA}, 'velstore')


# PostgreSQL's tokens as far as names go: blanks, quoted names, strings, markers, numbers, words, operators
_PG_TOKEN_RE = re.compile(r"""\s+|"(?:[^"]|"")*"|'(?:[^']|'')*'|\$\d+|[0-9]+(?:\.[0-9]*)?(?:[eE][+-]?[0-9]+)?|"""
                          r"""[A-Za-z_][A-Za-z_0-9$]*|::|<>|!=|<=|>=|\|\||.""", re.S)


class TransactionsTest(_Case):
    def test_a_failed_statement_undoes_only_itself(self):
        self.script(['create table k (id integer primary key)', 'commit', 'insert into k values (1)'])
        self.assertEqual(self.refusal('insert into k values (1)')[0], '23000')
        self.run_('insert into k values (2)')
        self.run_('commit')
        self.assertEqual(self.pg('SELECT "id" FROM "k" ORDER BY 1'), [(1,), (2,)])

    def test_a_statement_postgresql_cannot_read_fails_alone(self):
        self.script(['create table k (id integer primary key)', 'commit', 'insert into k values (1)'])
        # (statement, how it is run): the statement's own syntax error, and the transaction goes on
        for n, (sSql, sPrepare) in enumerate((('select * from k order by', False), ('select id from k where', False),
                                              ('insert into k values', False), ('update k set id =', False),
                                              ('select * from k order by', True), ('select id from k where', True)),
                                             2):
            with self.subTest(sSql, prepare=sPrepare):
                with self.assertRaises(StoreError) as sRaised:
                    if sPrepare:
                        self.mSession.prepare(sSql)
                    else:
                        self.run_(sSql)
                sRecord = sRaised.exception.mRecords[0]
                self.assertEqual((sRecord.mSqlState, sRecord.mMessage), (SYNTAX, 'syntax error'))
                self.assertNotIn('savepoint', sRecord.mDetail.lower())
                self.assertTrue(self.mSession.inTransaction())
                self.assertEqual(self.run_('insert into k values (%d)' % n).mRowCount, 1)
        # the application's savepoints under the statements' own
        self.script(['savepoint mine', 'insert into k values (20)'])
        self.assertEqual(self.refusal('select * from k order by'), (SYNTAX, 'syntax error'))
        self.script(['rollback to savepoint mine', 'insert into k values (21)', 'release savepoint mine'])
        self.assertEqual(self.refusal('select * from k order by'), (SYNTAX, 'syntax error'))
        self.run_('commit')
        self.assertEqual(self.pg('SELECT "id" FROM "k" ORDER BY 1'), [(i,) for i in range(1, 8)] + [(21,)])

    def test_savepoints_of_the_application(self):
        self.script(['create table k (id integer)', 'commit', 'insert into k values (1)', 'savepoint one',
                     'insert into k values (2)', 'savepoint two', 'insert into k values (3)',
                     'rollback to savepoint two', 'insert into k values (4)', 'rollback to one',
                     'insert into k values (5)', 'commit'])
        self.assertEqual(self.pg('SELECT "id" FROM "k" ORDER BY 1'), [(1,), (5,)])

    def test_rollback_and_what_others_see(self):
        self.script(['create table k (id integer)', 'commit', 'insert into k values (1)'])
        sOther = self.session('U2')
        self.assertEqual(self.rows('select count(*) from k', sOther), [[0]])
        self.run_('rollback')
        self.assertFalse(self.mSession.inTransaction())
        self.assertEqual(self.pg('SELECT count(*) FROM "k"'), [(0,)])

    def test_select_for_update_holds_its_rows(self):
        self.script(['create table k (id integer, n integer)', 'insert into k values (1, 0)', 'commit'])
        self.assertEqual(self.rows('select n from k where id = 1 for update'), [[0]])
        self.assertTrue(self.mSession.inTransaction())
        sOther = self.session('U2')
        self.assertEqual(self.refusal('update k set n = 2 where id = 1', sOther), ('42000', 'database is locked'))
        self.run_('commit')
        self.assertEqual(self.run_('update k set n = 2 where id = 1', sOther).mRowCount, 1)

    def test_another_sessions_write_waits_then_fails(self):
        self.script(['create table k (id integer, n integer)', 'insert into k values (1, 0)', 'commit',
                     'update k set n = 1 where id = 1'])
        sOther = self.session('U2')
        sStart = time.monotonic()
        sState, sMessage = self.refusal('update k set n = 2 where id = 1', sOther)
        self.assertGreaterEqual(time.monotonic() - sStart, LOCK_WAIT * 0.9)
        self.assertEqual((sState, sMessage), ('42000', 'database is locked'))
        self.assertFalse(sOther.inTransaction())
        self.run_('commit')
        self.assertEqual(self.run_('update k set n = 3 where id = 1', sOther).mRowCount, 1)


class ReadsBehindDdlTest(_Case):
    def test_a_read_waits_for_another_sessions_uncommitted_change_of_the_tables_definition(self):
        # (the other session's DDL, left uncommitted; whether a read of the table waits for it, and then
        # fails as a write does): PostgreSQL's locks, as the README says
        cases = (
            ('alter table k add column c integer', True),
            ('alter table k drop column a', True),
            ('alter table k rename column b to c', True),
            ('alter table k modify b varchar(20)', True),
            ('alter table k rename to k2', True),
            ('alter table k add constraint k_pk primary key (a)', True),
            ('truncate table k', True),
            ('drop index k_b', True),
            ('drop table k', True),
            ('create index k_a on k (a)', False),
            ("comment on table k is 'ledger'", False),
            ('create view k_v as select a from k', False),
            ('update k set b = 2', False),
        )
        sOther = self.session('U2')
        for sDdl, sWaits in cases:
            with self.subTest(sDdl):
                self.script(['create table k (a integer, b integer)', 'create index k_b on k (b)',
                             'insert into k values (1, 1)', 'commit'])
                self.run_(sDdl)
                if sWaits:
                    self.assertEqual(self.refusal('select count(*) from k', sOther), ('42000', 'database is locked'))
                    self.assertFalse(sOther.inTransaction())
                else:
                    self.assertEqual(self.rows('select count(*) from k', sOther), [[1]])
                self.run_('rollback')
                self.assertEqual(self.rows('select count(*) from k', sOther), [[1]])
                self.script(['drop table k', 'commit'])


class FastRoadTest(_Case):
    """The road that keeps translations and prepared changes and sends a change with its savepoints in one
    round trip gives what the road of one trip per statement, translating every text anew, gives: rows,
    row counts and errors alike, across changes of the tables' definitions."""

    # (statement, its rows of values); the same texts again after the tables change under them
    SCRIPT = [
        ('create table road (a integer primary key, b varchar(5), c number(6,2))', [[]]),
        ('insert into road values (?, ?, ?)', [[1, 'x', Decimal('1.5')]]),
        ('insert into road values (?, ?, ?)', [[1, 'y', Decimal('2')]]),
        ('insert into road values (?, ?, ?)', [[2, 'toolong', Decimal('2')]]),
        ('insert into road values (?, ?, ?)', [[2, 'ok', Decimal('12345.678')]]),
        ('insert into road values (?, ?, ?)', [[3, 'three', None], [4, '', Decimal('4')], [3, 'again', None]]),
        ('insert into road values (?, ?, ?)', [[5, 'five', Decimal('5.25')], [6, 'six', None]]),
        ('update road set b = ?, c = c + ? where a = ?', [['upd', Decimal('1'), 1]]),
        ('update road set b = ? where a = ?', [['waytoolong', 2]]),
        ('delete from road where a = ?', [[6]]),
        ('select a, b, c from road where a >= ? order by a', [[0]]),
        ('commit', [[]]),
        ('insert into road values (?, ?, ?)', [[7, 'seven', Decimal('7')]]),
        ('rollback', [[]]),
        ('insert into road values (?, ?, ?)', [[8, 'eight', Decimal('8')]]),
        ('commit', [[]]),
        # the same texts meet other columns' types
        ('drop table road', [[]]),
        ('create table road (a integer primary key, b date, c timestamp(2))', [[]]),
        ('commit', [[]]),
        ('insert into road values (?, ?, ?)', [[1, '2026-01-02 03:04:05', '2026-01-02 03:04:05.125']]),
        ('insert into road values (?, ?, ?)', [[2, 'not a date', '2026-01-02 03:04:05.125']]),
        ('insert into road values (?, ?, ?)', [[3, '2026-02-03 00:00:00', '2026-01-02 03:04:05.1251']]),
        ('update road set b = ?, c = c + ? where a = ?', [['2026-03-04 00:00:00', 1, 1]]),
        ('update road set b = ? where a = ?', [['2027-01-01 00:00:00', 1]]),
        ('select a, b, c from road where a >= ? order by a', [[0]]),
        ('commit', [[]]),
        # a definition changed inside the transaction that then uses it, and rolled back
        ('alter table road add d integer', [[]]),
        ('insert into road values (?, ?, ?)', [[4, '2026-01-02 00:00:00', '2026-01-02 03:04:05.145']]),
        ('update road set d = ? where a = ?', [[9, 4]]),
        ('rollback', [[]]),
        ('update road set d = ? where a = ?', [[9, 1]]),
        ('insert into road values (?, ?, ?)', [[5, '2026-01-02 00:00:00', '2026-01-02 03:04:05.165']]),
        ('select * from road order by a', [[]]),
        ('commit', [[]]),
    ]

    def outcomes(self):
        sSession = self.session()
        sGot = []
        for sSql, sRows in self.SCRIPT:
            for sRound in range(2):           # each text twice: the second run finds what the first kept
                try:
                    sReply = sSession.execute(sSql, sRows)
                    sGot.append((sSql, sRound, sReply.mRowCount, [list(r.mValues) for r in sReply.mRows],
                                 sSession.inTransaction()))
                except StoreError as sErr:
                    sGot.append((sSql, sRound, [(r.mSqlState, r.mCode, r.mMessage, r.mDetail) for r in sErr.mRecords],
                                 sSession.inTransaction()))
        sSession.rollback()
        self.pg('DROP TABLE IF EXISTS vel_user."road"')
        return sGot, sSession

    def test_the_fast_road_gives_the_slow_roads_results(self):
        sSaved = (pgstore.PIPELINE, pgstore.TRANSLATIONS, pgstore.PREPARED)
        self.addCleanup(self.restore, sSaved)
        pgstore.PIPELINE = pgstore.TRANSLATIONS = pgstore.PREPARED = False
        sSlow, _ = self.outcomes()
        pgstore.PIPELINE = pgstore.TRANSLATIONS = pgstore.PREPARED = True
        sFast, sSession = self.outcomes()
        self.assertEqual(sFast, sSlow)
        # and the fast road was taken: changes kept prepared, translations kept
        self.assertTrue(pgstore._preparedOf(sSession.mConn))
        self.assertTrue(self.mStore.mTranslations)

    @staticmethod
    def restore(aSaved):
        pgstore.PIPELINE, pgstore.TRANSLATIONS, pgstore.PREPARED = aSaved


class CommitWithChangeTest(_Case):
    """A change told that the commit closing its message follows at once takes the COMMIT along: its replies,
    the commit's outcome (a deferred check failing at the commit told by the commit, as before), what the
    session holds and what another session sees are those of the change and the commit each in its trip."""

    # (statement, its rows of values, whether the commit follows it at once)
    SCRIPT = [
        ('create table stock (id integer primary key, tag varchar(6), qty number(6,1))', [[]], True),
        ("insert into stock values (1, 'one', 1.25)", [[]], True),
        ("insert into stock values (1, 'again', 1)", [[]], True),
        ("insert into stock values (2, 'waytoolong', 1)", [[]], True),
        ('insert into stock values (?, ?, ?)', [[3, 'three', Decimal('3.05')], [4, 'four', None]], True),
        ('insert into stock values (?, ?, ?)', [[5, 'five', None], [3, 'dup', None]], True),
        ('update stock set qty = qty + ? where id = ?', [[Decimal('1'), 1]], True),
        ('update stock set qty = 0 where id = 99', [[]], True),
        ('delete from stock where id = ?', [[4]], True),
        ("insert into stock values (6, 'six', 6)", [[]], False),
        ("insert into stock values (7, 'seven', 7)", [[]], True),
        ('select id from stock order by id', [[]], True),
        ('create table slip (id integer, ref integer, constraint slip_fk foreign key (ref) references stock (id) '
         'deferrable initially deferred)', [[]], True),
        ('insert into slip values (?, ?)', [[1, 1]], True),
        ('insert into slip values (?, ?)', [[2, 404]], True),
        ('insert into slip values (3, 405)', [[]], True),
        ('select id, ref from slip order by id', [[]], True),
    ]

    def outcomes(self, aFolded):
        sSession = self.session()
        sOther = self.session('U2')
        sGot = []
        for sSql, sRows, sCommits in self.SCRIPT:
            try:
                sReply = sSession.execute(sSql, sRows, aFolded and sCommits)
                sGot.append(('ran', sReply.mRowCount, [list(r.mValues) for r in sReply.mRows], sReply.mTxnStarted))
            except StoreError as sErr:
                sGot.append(('refused', [(r.mSqlState, r.mCode, r.mMessage) for r in sErr.mRecords]))
            if sCommits:
                try:
                    sSession.commit()
                    sGot.append('committed')
                except StoreError as sErr:
                    sGot.append(('commit refused', [(r.mSqlState, r.mCode) for r in sErr.mRecords]))
            sGot.append(sSession.inTransaction())
        sGot.append(self.rows('select id, tag, qty from stock order by id', sOther))
        sGot.append(self.rows('select id, ref from slip order by id', sOther))
        sSession.rollback()
        self.pg('DROP TABLE IF EXISTS vel_user."slip"')
        self.pg('DROP TABLE IF EXISTS vel_user."stock"')
        return sGot

    def test_the_commit_taken_along_gives_what_the_commit_on_its_own_gives(self):
        for sSaved in ((True, True, True), (False, False, False)):
            with self.subTest(fast=sSaved[0]):
                self.addCleanup(FastRoadTest.restore, (pgstore.PIPELINE, pgstore.TRANSLATIONS, pgstore.PREPARED))
                pgstore.PIPELINE, pgstore.TRANSLATIONS, pgstore.PREPARED = sSaved
                sApart = self.outcomes(False)
                self.assertEqual(self.outcomes(True), sApart)
                # the deferred check failed at the commit, after its change ran
                self.assertIn(('commit refused', [('23000', 90001)]), sApart)

    def test_a_change_told_a_commit_follows_has_committed_when_it_answers(self):
        self.script(['create table stock (id integer primary key)', 'commit'])
        sOther = self.session('U2')
        for sSql in ('insert into stock values (1)', 'insert into stock values (?)'):
            with self.subTest(sSql):
                sReply = self.mSession.execute(sSql, [[2]] if '?' in sSql else [[]], True)
                self.assertEqual(sReply.mRowCount, 1)
                self.assertFalse(self.mSession.inTransaction())
                self.assertIn([2 if '?' in sSql else 1], self.rows('select id from stock', sOther))
                self.mSession.commit()


def _pgRows(aDsn, aSql):
    with pgstore.psycopg.connect(aDsn, autocommit=True) as sConn, sConn.cursor() as sCursor:
        sCursor.execute(aSql)
        return [list(r) for r in sCursor.fetchall()] if sCursor.description else []


class CommitWithChangeCutTest(test_session.PeerTest):
    """The peer takes the closing commit along with its change only when nothing can come between the two:
    a link cut armed between them (or at the commit) keeps what the two commands in turn keep."""

    def test_a_cut_between_a_change_and_its_commit(self):
        # commands 4 and 5: the table and its commit; 6 and 7: a row and its commit (autocommit)
        for sFault, sRows in ((None, [[7]]), ('close-after=7', []), ('close-after-run=7', [[7]]),
                              ('close-after-run=6', [])):
            with self.subTest(sFault):
                self.startPeer('--pg', gDsn, *(('--fault', sFault) if sFault else ()))
                c, k = self.client()
                c.send([k.execDirect(sid(-1), 'CREATE TABLE KEPT (A INTEGER)'), k.transaction(0)])
                readExecDirect(c)
                c.header()
                c.send([k.execDirect(sid(-1), 'INSERT INTO KEPT VALUES (7)'), k.transaction(0)])
                if sFault is None:
                    readExecDirect(c)
                else:
                    with self.assertRaises(EOFError):
                        c.header()
                self.mPeer.stop()
                self.assertEqual(_pgRows(gDsn, 'SELECT a FROM vel_user."kept"'), sRows)
                _pgRows(gDsn, 'DROP TABLE vel_user."kept"')


class ViewMadeTest(_Case):
    """A view's query is read as the view is made: a value in it the system cannot read refuses the view then
    (with the error a query of it gives), and nothing of the view is left; the transaction's earlier work stays."""

    def test_a_value_the_system_cannot_read_refuses_the_view(self):
        self.script(['create table span (t timestamp(1), d date, n integer)', 'commit',
                     "insert into span values (timestamp '2024-01-01 01:00:00', date '2024-01-01', 1)"])
        for sCondition in ("t <> 'today'", "t < 'tomorrow'", "d = 'epoch'", "t > 'infinity'", "n = 'x'"):
            with self.subTest(sCondition):
                sWanted = self.refusal('select count(*) from span where %s' % sCondition)
                for sCreate in ('create view spanned', 'create or replace view spanned'):
                    self.assertEqual(self.refusal('%s as select t from span where %s' % (sCreate, sCondition)),
                                     sWanted)
                    self.assertEqual(self.refusal('select * from spanned')[0], NO_TABLE)
        self.assertTrue(self.mSession.inTransaction())
        self.assertEqual(self.rows('select n from span'), [[1]])
        self.run_("create view spanned as select n from span where t <> timestamp '2024-01-02 00:00:00'")
        self.assertEqual(self.rows('select n from spanned'), [[1]])


class BoundValuesTest(_Case):
    """Values reach PostgreSQL apart from the statement's text: nothing in a name, a string, a comment or a
    value changes what runs."""

    def leaked(self):
        return self.pg("SELECT relname FROM pg_class WHERE lower(relname) LIKE 'vleak%'")

    def test_a_value_never_becomes_sql(self):
        self.script(['create table "100%" (a integer, "b%S" varchar(80))', 'commit'])
        sEscape = 'x"; create table vleak1 (a integer); select (1)::text as "y'
        # (statement, its parameter rows, the rows it gives or None where any refusal will do)
        for sSql, sRows, sWanted in (
                ('select 1 as "%S" from dual where decode(1, null, ?, null, ?) is null', [[sEscape, 'z']], None),
                ('select 1 as "%S", ? from dual', [[sEscape]], [[1, sEscape]]),
                ('insert into "100%" values (?, ?)', [[1, sEscape]], None),
                ("select a, '%s %%', \"b%S\" from \"100%\" where a = ? /* %s */", [[1]], [[1, '%s %%', sEscape]]),
                ("select count(*) from \"100%\" where \"b%S\" = ? -- it's %(x)s", [[sEscape]], [[1]])):
            with self.subTest(sSql):
                try:
                    sGot = [r.mValues for r in self.run_(sSql, aRows=sRows).mRows]
                except StoreError:
                    sGot = 'refused'
                if sWanted is not None:
                    self.assertEqual(sGot, sWanted)
                self.assertEqual(self.leaked(), [])
        self.run_('commit')
        self.assertEqual(self.pg('SELECT a, "B%s" FROM "100%"'), [(1, sEscape)])


class ServedTest(_Case):
    """The peer serving the store in this process as the demo has it (the live dictionary on), through the
    protocol: sessions one after another leave nothing behind, and a commit or rollback that meets a lost
    PostgreSQL is told in the store's words."""

    def setUp(self):
        super().setUp()
        self.mServed = pgstore.PostgresStore(gDsn, pgcatalog.PgDictionary(Rules().mDictionary), LOCK_WAIT)
        self.addCleanup(self.mServed.close)
        self.mServed.install()
        sDir = tempfile.mkdtemp(prefix='velpgserved')
        self.addCleanup(shutil.rmtree, sDir, True)
        sViolations = os.path.join(sDir, 'violations.log')
        sStop = threading.Event()
        sLog = CommandLog(None, False, sViolations)
        sConfig = PeerConfig(LITTLE, DEFAULT_PACKET_SIZE, self.mServed, Rules(), Faults(), sLog,
                             ServerState(peer.buildUsers(Rules(), ['U1=secret'])), sStop)
        sListener = peer.openListener(0)
        self.mPort = sListener.getsockname()[1]
        sThread = threading.Thread(target=peer.acceptLoop, args=(sListener, sConfig), daemon=True)
        sThread.start()

        def stop():
            sStop.set()
            sThread.join()
            sListener.close()
            sLog.mViolations.close()
            with open(sViolations) as sFile:
                self.assertEqual(sFile.read(), '')
        self.addCleanup(stop)

    def client(self, aKept=True):
        """A logged-in client, closed at the test's end when aKept (else by the caller)."""
        sClient = MiniClient(self.mPort)
        if aKept:
            self.addCleanup(sClient.close)
        sClient.handshake()
        self.assertNotIsInstance(sClient.login('U1', peer.passwordDigest('secret')), Failure)
        return sClient, Commands(sClient)

    def served(self, aClient, aSql):
        """Runs aSql through the protocol and drops its statement."""
        c, k = aClient
        c.send([k.execDirect(sid(-1), aSql)])
        sAnswer = readExecDirect(c)
        self.assertNotIsInstance(sAnswer, Failure)
        c.send([k.sidNumber(6, sid(sAnswer['sid']), 1)])
        self.assertIsNone(readSimple(c))

    def oneSession(self, aSql):
        """A session that runs aSql, commits and disconnects."""
        sClient = self.client(False)
        c, k = sClient
        try:
            self.served(sClient, aSql)
            c.send([k.transaction(0)])
            self.assertIsNone(readSimple(c))
            c.send([cmd(3, 3)])
            self.assertIsNone(readSimple(c))
        finally:
            c.close()

    @staticmethod
    def liveSessions():
        return len([o for o in gc.get_objects() if type(o) is pgstore.PostgresSession])

    def test_memory_stays_flat_over_sessions(self):
        self.script(['create table k (id integer)', 'commit'])
        sThreads = threading.active_count()
        # each session's statement reads the table, and the dictionary (its first statement's)
        for _ in range(30):
            self.oneSession('select count(*) from k')
        self.assertTrue(waitFor(lambda: threading.active_count() == sThreads))
        gc.collect()
        sLive = self.liveSessions()
        tracemalloc.start()
        self.addCleanup(tracemalloc.stop)
        sBefore = tracemalloc.take_snapshot()
        sSessions = 150
        for _ in range(sSessions):
            self.oneSession('select count(*) from k')
        self.assertTrue(waitFor(lambda: threading.active_count() == sThreads))
        gc.collect()
        sGrown = sum(d.size_diff for d in tracemalloc.take_snapshot().compare_to(sBefore, 'filename'))
        tracemalloc.stop()
        # the store's sessions and their PostgreSQL connections went with the peer's sessions
        self.assertEqual(self.liveSessions(), sLive)
        self.assertLess(sGrown / sSessions, 1024, 'bytes kept by each session')

    def test_a_commit_or_rollback_that_meets_a_lost_postgresql_is_told_in_the_stores_words(self):
        self.script(['create table k (id integer)', 'commit'])
        for sOp in (0, 1):
            with self.subTest(op=('commit', 'rollback')[sOp]):
                sClient = self.client()
                c, k = sClient
                self.served(sClient, 'insert into k values (1)')
                # every connection of the store's but the test's own
                self.pg('SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() '
                        'AND pid <> pg_backend_pid()')
                c.send([k.transaction(sOp)])
                sAnswer = readSimple(c)
                self.assertIsInstance(sAnswer, Failure)
                self.assertEqual([r[:3] for r in sAnswer.mRecords], [
                    ('HY000', 90098, "the connection to the store's PostgreSQL was lost and the open transaction "
                                     "with it")])
                # the session goes on, and the row was not kept
                self.served(sClient, 'select count(*) from k')
                self.assertEqual(self.pg('SELECT count(*) FROM "k"'), [(0,)])
                c.send([cmd(3, 3)])
                self.assertIsNone(readSimple(c))
                c.close()
                self.mOracle = None


class FailuresTest(_Case):
    """A failure is told as what happened, and leaves the session going with what it committed."""

    def test_commit_and_chain_is_refused_and_commits_nothing(self):
        self.script(['create table k (id integer)', 'commit'])
        for sSql in ('commit and chain', 'commit work and no chain', 'commit and no chain', 'rollback and chain'):
            with self.subTest(sSql):
                self.run_('insert into k values (1)')
                self.assertEqual(self.refusal(sSql), (SYNTAX, 'syntax error'))
                self.assertTrue(self.mSession.inTransaction())
                self.run_('rollback')
                self.assertEqual(self.pg('SELECT count(*) FROM "k"'), [(0,)])

    def test_a_fault_of_the_peer_undoes_the_statement_and_the_session_goes_on(self):
        self.script(['create table k (id integer)', 'commit', 'insert into k values (1)'])
        sTrigger = pgstore.emptyIsNullTrigger
        self.addCleanup(setattr, pgstore, 'emptyIsNullTrigger', sTrigger)

        def broken(aTable):
            raise RuntimeError('a fault')
        pgstore.emptyIsNullTrigger = broken
        with self.assertRaises(StoreError) as sRaised:
            self.run_('create table half (id integer)')
        sRecord = sRaised.exception.mRecords[0]
        self.assertEqual(sRecord.mSqlState, 'HY000')
        self.assertIn('internal error', sRecord.mMessage)
        self.assertIn('undone', sRecord.mMessage)
        pgstore.emptyIsNullTrigger = sTrigger
        # the statement is gone, the transaction before it stays and goes on
        self.assertEqual(self.refusal('select * from half')[0], NO_TABLE)
        self.run_('insert into k values (2)')
        self.run_('commit')
        self.assertEqual(self.pg('SELECT "id" FROM "k" ORDER BY 1'), [(1,), (2,)])

    def test_a_lost_postgresql_connection_is_told_and_the_next_statement_connects_again(self):
        # (what ran before the loss, what meets it, the store's words for it); never the client library's
        sLost = "the connection to the store's PostgreSQL was lost"
        sWithIt = sLost + ' and the open transaction with it'
        cases = (
            (['insert into k values (1)'], lambda s: self.run_('insert into k values (2)', s), sWithIt),
            (['insert into k values (1)'], lambda s: self.run_('commit', s), sWithIt),
            (['insert into k values (1)'], lambda s: self.run_('rollback work', s), sWithIt),
            # the protocol's own commit and rollback
            (['insert into k values (1)'], lambda s: s.commit(), sWithIt),
            (['insert into k values (1)'], lambda s: s.rollback(), sWithIt),
            (['select 1 from dual'], lambda s: self.run_('insert into k values (2)', s), sLost),
            (['select 1 from dual'], lambda s: self.run_('select count(*) from k', s), sLost),
        )
        self.script(['create table k (id integer)', 'commit'])
        for sBefore, sMeet, sSaid in cases:
            with self.subTest(before=sBefore, said=sSaid):
                sSession = self.session()
                self.script(sBefore, sSession)
                self.pg('SELECT pg_terminate_backend(%d)' % sSession.mConn.info.backend_pid)
                with self.assertRaises(StoreError) as sRaised:
                    sMeet(sSession)
                self.assertEqual([(r.mSqlState, r.mCode, r.mMessage) for r in sRaised.exception.mRecords],
                                 [('HY000', 90098, sSaid)])
                self.assertFalse(sSession.inTransaction())
                # the next statement runs on a connection of its own, and commits
                self.run_('insert into k values (3)', sSession)
                self.run_('commit', sSession)
                self.assertEqual(self.pg('SELECT "id" FROM "k" ORDER BY 1'), [(3,)])
                self.pg('DELETE FROM "k"')

    def test_the_stores_own_connection_lost_is_made_again_before_use(self):
        # the connection that makes a length's domain and reads the prepared branches, lost while idle
        # (PostgreSQL restarted): the next statement that needs it does not meet it dead
        cases = (
            lambda: self.run_('create table k%d (v varchar(%d))' % (sLength, sLength)),
            lambda: self.assertIsInstance(self.mStore.preparedBranches(), list),
        )
        for sLength, sUse in enumerate(cases, 1701):
            with self.subTest(use=sLength):
                self.pg('SELECT pg_terminate_backend(%d)' % self.mStore.mKeeper.info.backend_pid)
                self.assertTrue(waitFor(lambda: not self.pg(
                    'SELECT 1 FROM pg_stat_activity WHERE pid = %d' % self.mStore.mKeeper.info.backend_pid)))
                sUse()
        self.run_("insert into k1701 values ('%s')" % ('x' * 1701))
        self.assertEqual(self.refusal("insert into k1701 values ('%s')" % ('x' * 1702))[0], '22001')

    def test_a_postgresql_out_of_reach_is_told_in_the_stores_words(self):
        self.addCleanup(setattr, pgstore, 'RECONNECT_WAIT', pgstore.RECONNECT_WAIT)
        pgstore.RECONNECT_WAIT = 0.3
        sDsn = self.mStore.mDsn
        self.addCleanup(setattr, self.mStore, 'mDsn', sDsn)
        # no server at that socket: a new session, and an old one whose connection was lost
        self.mStore.mDsn = sDsn.replace('port=', 'port=1') if 'port=' in sDsn else sDsn + ' port=1'
        self.run_('select 1 from dual')
        self.pg('SELECT pg_terminate_backend(%d)' % self.mSession.mConn.info.backend_pid)
        cases = (
            lambda: self.mStore.openSession('U1'),
            lambda: self.run_('select 1 from dual'),         # told lost first
            lambda: self.run_('select 1 from dual'),
        )
        sSaid = []
        for sTry in cases:
            with self.assertRaises(StoreError) as sRaised:
                sTry()
            sSaid.append([(r.mSqlState, r.mCode, r.mMessage) for r in sRaised.exception.mRecords])
        sUnreachable = [('HY000', 90098, "the store's PostgreSQL is not reachable")]
        self.assertEqual(sSaid, [sUnreachable, [('HY000', 90098, "the connection to the store's PostgreSQL was lost")],
                                 sUnreachable])
        self.mStore.mDsn = sDsn
        self.assertEqual(self.rows('select 1 from dual'), [[1]])

    def test_a_statement_timeout_is_told_as_one(self):
        self.script(['create table k (id integer, n integer)', 'insert into k values (1, 0)', 'commit',
                     'update k set n = 1 where id = 1'])
        sOther = self.session('U2')
        self.rows('select 1 from dual', sOther)
        with sOther.mConn.cursor() as sCursor:
            # the other waits for the row longer than one statement may run
            sCursor.execute("SET lock_timeout = '30s'")
            sCursor.execute("SET statement_timeout = '300ms'")
        sState, sMessage = self.refusal('update k set n = 2 where id = 1', sOther)
        self.assertNotEqual(sMessage, 'database is locked')
        self.assertEqual(sState, 'HYT00')
        self.run_('commit')


class StoreRoleTest(_Case):
    """What the store's role could change of its own is put back at every start; DUAL is read only to it."""

    def test_dual_keeps_its_one_row(self):
        for sSql in ("insert into dual values ('Z')", 'delete from dual', "update dual set dummy = 'Z'",
                     'lock table dual in exclusive mode', 'drop table dual'):
            with self.subTest(sSql):
                self.assertRaises(StoreError, self.run_, sSql)
                self.run_('commit')
                self.assertEqual(self.rows('select dummy from dual'), [['X']])

    def test_a_start_undoes_what_the_role_set_for_itself(self):
        sParts = dict(p.split('=', 1) for p in gDsn.split())
        # what slipped through once: settings of the role's own, and a password of its choosing
        with pgstore.connect(gDsn) as sConn:
            sConn.execute('ALTER ROLE %s SET transform_null_equals = on' % sParts['user'])
            sConn.execute("ALTER ROLE %s PASSWORD 'chosen-by-the-role-9'" % sParts['user'])
        # the next start
        self.assertEqual(gServer.make_store(), gDsn)
        with pgstore.connect(gDsn) as sConn:
            self.assertEqual(sConn.execute('SHOW transform_null_equals').fetchone(), ('off',))
        with open(sParts['passfile']) as f:
            self.assertNotIn('chosen-by-the-role-9', f.read())


class PlanTest(_Case):
    def indexScans(self, aTable):
        """PostgreSQL's count of the scans of the indexes of the user's table (PostgreSQL's name of it)."""
        self.mSession.mConn.execute('SELECT pg_stat_force_next_flush()')
        self.pg('SELECT pg_stat_clear_snapshot()')
        return sum(r[0] for r in self.pg("SELECT idx_scan FROM pg_stat_user_indexes WHERE relid = "
                                         "'vel_user.\"%s\"'::regclass" % aTable))

    def test_the_plan_is_postgresqls_of_the_statement_as_run(self):
        self.script(['create table k (id integer primary key, n number(5))', 'commit'])
        sPlan = self.mSession.plan('select n from k where id = 1')
        self.assertTrue(sPlan.startswith('QUERY PLAN\n'), sPlan)
        # the key compared as the integer it is: an index on it serves
        self.assertNotIn('numeric', sPlan)
        self.assertIsNone(self.mSession.plan('create table j (n integer)'))
        self.assertFalse(self.mSession.inTransaction())

    def test_an_integer_key_is_found_by_its_index_however_the_key_is_written(self):
        # a number literal of an integer's value, an integer's text, a parameter bound as text: the key's index
        # finds the row (PostgreSQL's own count of the index's scans), and a text of no integer finds none
        self.script(['create table k (id integer primary key, n number(5))', 'commit'])
        self.pg('INSERT INTO "k" SELECT i, i FROM generate_series(1, 2000) i')
        self.pg('ANALYZE "k"')

        def scans():
            return self.indexScans('k')
        for sSql, sRows, sFound in (('select n from k where id = 5.0', None, [[5]]),
                                    ("select n from k where id = '5'", None, [[5]]),
                                    ("select n from k where id = ' 6.00 '", None, [[6]]),
                                    ('select n from k where id = -5.0', None, []),
                                    ('select n from k where id = ?', [['7']], [[7]]),
                                    ('select n from k where id = ?', [['7.0']], [[7]])):
            sBefore = scans()
            self.assertEqual([[int(v) for v in r] for r in self.rows(sSql, aRows=sRows)], sFound, sSql)
            self.assertEqual(scans(), sBefore + 1, '%s %s' % (sSql, sRows))
            if sRows is None:
                self.assertIn('Index', self.mSession.plan(sSql), sSql)
        self.assertEqual(self.rows("select n from k where id = '7.5'"), [])
        self.assertEqual(self.rows('select n from k where id = ?', aRows=[['7.5']]), [])


    def test_a_double_key_is_found_by_its_index_when_met_by_a_numbers_text(self):
        # a number's text, literal or bound, meets a DOUBLE by the NUMBER rule: its index finds the range of the
        # doubles whose key it can be, and the rule decides among them (99.99999999999999 keys as 100)
        self.script(['create table dk (id integer, d double)', 'create index dk_d on dk (d)', 'commit'])
        self.pg('INSERT INTO "dk" SELECT i, i / 8.0 FROM generate_series(1, 4000) i')
        self.pg('INSERT INTO "dk" VALUES (9001, 99.99999999999999), (9002, 100.0000000001)')
        self.pg('ANALYZE "dk"')

        def scans():
            return self.indexScans('dk')
        for sSql, sRows, sFound in (("select id from dk where d = '317.125' order by id", None, [[2537]]),
                                    ("select id from dk where d = ' 100 ' order by id", None, [[800], [9001]]),
                                    ('select id from dk where d = ? order by id', [['100']], [[800], [9001]]),
                                    ("select id from dk where d < '0.5' order by id", None, [[1], [2], [3]]),
                                    ("select id from dk where d >= '499.875' order by id", None,
                                     [[3999], [4000]])):
            sBefore = scans()
            self.assertEqual([[int(v) for v in r] for r in self.rows(sSql, aRows=sRows)], sFound, sSql)
            # found through the index (a range's rows by one or more of its scans), not by reading the table
            self.assertGreater(scans(), sBefore, '%s %s' % (sSql, sRows))

    def test_a_char_join_hashes_the_values_and_a_literal_finds_them_by_an_index(self):
        # CHAR meets CHAR blank-padded: the join hashes the values as PostgreSQL hashes its own CHAR (no trimmed
        # copy made of each row for it), and a literal on either side finds its rows through an index
        self.script(['create table ca (k integer, c char(4))', 'create table cb (k integer, c char(9))',
                     'create index ca_c on ca (c)', 'commit'])
        self.pg("INSERT INTO \"ca\" SELECT i, 'c' || i FROM generate_series(1, 999) i")
        self.pg("INSERT INTO \"cb\" SELECT i, 'c' || (i * 2) FROM generate_series(1, 999) i")
        self.pg("INSERT INTO \"cb\" VALUES (0, E'c8\\t')")
        self.pg('ANALYZE "ca"')
        self.pg('ANALYZE "cb"')
        sJoin = 'select count(*) from ca join cb on ca.c = cb.c'
        sPlan = self.mSession.plan(sJoin)
        sHash = [l for l in sPlan.splitlines() if 'Hash Cond' in l]
        self.assertTrue(sHash and 'rtrim' not in sHash[0] and '::' not in sHash[0], sPlan)
        self.assertEqual(self.rows(sJoin), [[499]])
        self.assertEqual(self.rows("select count(*) from ca join cb on ca.c <> cb.c"), [[999 * 1000 - 499]])
        for sWhere in ("c = 'c8'", "'c8' = c", "c = 'c8   '"):
            with self.subTest(sWhere):
                sPlan = self.mSession.plan('select k from ca where ' + sWhere)
                self.assertRegex(sPlan, 'Index (Only )?Scan|Bitmap Index Scan', sPlan)
                self.assertEqual(self.rows('select k from ca where ' + sWhere), [[8]])

    def test_a_zoned_columns_index_finds_an_equal_value(self):
        # the equality of the column's own type, a literal's and a compared text's alike: of the index's family
        self.script(['create table zi (k integer, t timestamp with time zone, u time with time zone)',
                     'create index zi_t on zi (t)', 'create index zi_u on zi (u)', 'commit'])
        sBase = datetime.datetime(2024, 1, 1)
        self.run_('insert into zi values (?, ?, ?)', aRows=[
            [k, im.ZonedText((sBase + datetime.timedelta(minutes=k)).strftime('%Y-%m-%d %H:%M:%S+09:00')),
             (sBase + datetime.timedelta(seconds=k)).strftime('%H:%M:%S.000000 +09:00')] for k in range(1, 3001)])
        self.run_('commit')
        sTable, = [r[0] for r in self.pg("SELECT relname FROM pg_class WHERE relnamespace = "
                                         "'vel_user'::regnamespace AND lower(relname) = 'zi'")]
        self.pg('ANALYZE vel_user."%s"' % sTable)
        for sWhere, sKey in (("t = timestamp '2024-01-01 10:05:00 +09:00'", 605),
                             ("timestamp '2024-01-01 01:05:00 +00:00' = t", 605), ("t = '2024-01-01 01:05:00'", 605),
                             ("u = time with time zone '00:05:00 +09:00'", 300), ("u = '00:05:00.000000 +09:00'", 300)):
            with self.subTest(sWhere):
                sPlan = self.mSession.plan('select k from zi where ' + sWhere)
                self.assertRegex(sPlan, 'Index (Only )?Scan', sPlan)
                self.assertEqual(self.rows('select k from zi where ' + sWhere), [[sKey]])

    def test_an_interval_columns_index_finds_a_text(self):
        # a character literal, a bound text and an IN list's items met by an interval column are read as the
        # library's comparison reads them (the column's qualifier, the widest precisions), a value of the
        # column's type: its index finds the rows (PostgreSQL's own count of the index's scans)
        self.script(['create table iv (k integer, ds interval day(3) to second(1), mo interval month(3), '
                     'dm interval day to minute)', 'create index iv_ds on iv (ds)', 'create index iv_mo on iv (mo)',
                     'create index iv_dm on iv (dm)', 'commit'])
        self.run_('insert into iv values (?, ?, ?, ?)', aRows=[
            [k, '%d %02d:%02d:%02d.5' % (k // 1440, k // 60 % 24, k % 60, k % 60), str(k % 900),
             '%d %02d:%02d' % (k // 1440, k // 60 % 24, k % 60)] for k in range(1, 3001)])
        self.run_('commit')
        sTable, = [r[0] for r in self.pg("SELECT relname FROM pg_class WHERE relnamespace = "
                                         "'vel_user'::regnamespace AND lower(relname) = 'iv'")]
        self.pg('ANALYZE vel_user."%s"' % sTable)

        def scans():
            return self.indexScans(sTable)
        for sWhere, sRows, sKeys in (("ds = '1 00:05:05.5'", None, [1445]),
                                     ("'1 00:05:05.50' = ds", None, [1445]),
                                     ('ds = ?', [['0 02:05:05.5']], [125]),
                                     ("ds in ('0 00:07:07.5', ?)", [['0 00:09:09.5']], [7, 9]),
                                     ("mo = '899'", None, [899, 1799, 2699]),
                                     ('mo = ?', [['898']], [898, 1798, 2698]),
                                     ("dm = '0 00:10:00'", None, [10]),
                                     ('dm = ?', [['2 01:00']], [2940])):
            with self.subTest(sWhere):
                sSql = 'select k from iv where %s order by k' % sWhere
                if sRows is None:
                    sPlan = self.mSession.plan(sSql)
                    self.assertRegex(sPlan, 'Index (Only )?Scan|Bitmap Index Scan', sPlan)
                sBefore = scans()
                self.assertEqual(self.rows(sSql, aRows=sRows), [[k] for k in sKeys])
                self.assertGreater(scans(), sBefore)


class DatetimeParameterTest(_Case):
    def test_bound_as_the_modules_types(self):
        # values as a client's images give them (images.decodeValue), a year before 1 and no fraction among them:
        # kept as the images say, and made text as the layer renders the same values
        self.script(['create table dp (k integer, d date, ts timestamp(6), t time(6), tz timestamp(6) with time zone, '
                     'u time(6) with time zone)'])
        sTypes = (im.DATE, im.TIMESTAMP, im.TIME, im.TIMESTAMP_TZ, im.TIME_TZ)
        sOracleTypes = (('DATE',), ('TIMESTAMP', 6), ('TIME', 6), ('TIMESTAMPTZ', 6), ('TIMETZ', 6))
        sRows = [[im.DateText('-0043-03-15 10:11:12'), im.TimestampText('-0043-03-15 10:00:00.5'),
                  im.TimeText('10:11:12'), im.ZonedText('0000-12-31 10:00:00-04:30'), im.ZonedTimeText('10:11:12+01:00')],
                 [im.DateText('2024-02-29'), im.TimestampText('2024-02-29 23:59:59.999999'), im.TimeText('00:00:00.5'),
                  im.ZonedText('2024-02-29 23:00:00+14:00'), im.ZonedTimeText('23:59:59.25-09:30')]]
        self.run_('insert into dp values (?, ?, ?, ?, ?, ?)', aRows=[[k] + r for k, r in enumerate(sRows)])
        sGot = self.rows('select d, ts, t, tz, u from dp order by k')
        sTexts = self.rows('select cast(d as varchar(40)), cast(ts as varchar(40)), cast(t as varchar(40)), '
                           'cast(tz as varchar(40)), cast(u as varchar(40)) from dp order by k')
        for sSent, sBack, sText in zip(sRows, sGot, sTexts):
            for t, sOracle, v, sValue, sMade in zip(sTypes, sOracleTypes, sSent, sBack, sText):
                with self.subTest(value=v):
                    self.assertEqual(im.encodeValue(t, sValue, '<'), im.encodeValue(t, v, '<'))
                    sStatus, sRead = layer().cast(('VARCHAR', 60), sMade, sOracle)
                    self.assertEqual(sStatus, 'OK', sMade)
                    self.assertEqual(layer().cast(sOracle, sRead, ('VARCHAR', 40)), ('OK', sMade))
                    self.assertEqual(im.encodeValue(t, pgstore._converter(
                        type('C', (), {'mType': t})())(sMade), '<'), im.encodeValue(t, v, '<'))

class PsmTest(_Case):
    def test_a_block_runs_on_the_store_all_or_nothing(self):
        self.script(['create table pt (n number(10,2) check (n < 10), v varchar(10))', 'commit'])
        self.run_("declare x number(10,2); begin insert into pt values (1.5, 'a'); select n * 2 into x from pt; "
                  "for i in 1..2 loop insert into pt values (x + i, 'loop'); end loop; end;")
        self.assertEqual(self.rows('select n, v from pt order by n'),
                         [[Decimal('1.50'), 'a'], [Decimal('4.00'), 'loop'], [Decimal('5.00'), 'loop']])
        # a failing statement undoes the whole block, and only it
        self.assertEqual(self.refusal("begin insert into pt values (2, 'b'); insert into pt values (20, 'c'); end;")[0],
                         '23000')
        self.assertEqual(self.rows('select count(*) from pt'), [[3]])


class _Recovered:
    """The XIDs a recover result's body writes."""

    def __init__(self):
        self.mFixed = []
        self.mXids = []

    def fixed(self, aFormat, aValue):
        self.mFixed.append(aValue)

    def bytestring(self, aData):
        sFormat, sGtrid, sBqual = self.mFixed[-3:]
        self.mXids.append((sFormat, aData[:sGtrid], aData[sGtrid:sGtrid + sBqual]))


class XaTest(_Case):
    def peerSession(self, aState):
        sSession = Session(types.SimpleNamespace(close=lambda: None),
                           PeerConfig(LITTLE, DEFAULT_PACKET_SIZE, self.mStore, Rules(), Faults(), CommandLog(None),
                                      aState, threading.Event()))
        sSession.mConnected = True
        sSession.mUserName = 'U1'
        return sSession

    def recovered(self, aSession):
        sResult = aSession._xaRecover({'flags': TMSTARTRSCAN | TMENDRSCAN, 'count': 10})
        sBody = _Recovered()
        sResult.mBody(sBody)
        return sBody.mXids

    def test_a_branch_through_the_peer_session(self):
        self.script(['create table x (n integer)', 'commit'])
        sXid = (7, b'gtrid-7', b'bq')
        sState = ServerState({})
        sFirst = self.peerSession(sState)
        for sCode in (31, 'insert into x values (5)', 32, 30):
            if isinstance(sCode, str):
                sFirst._sqlSession().execute(sCode, None)
            else:
                self.assertEqual(sFirst._execute(sCode, {'code': sCode, 'xid': sXid, 'flags': 0}).mXaCode, 0)
        sFirst._cleanup()
        # the peer restarted: a new state knows nothing of the branch, the store does
        sSecond = self.peerSession(ServerState({}))
        self.assertIn(sXid, self.recovered(sSecond))
        self.assertEqual(self.rows('select count(*) from x'), [[0]])
        self.assertEqual(sSecond._execute(28, {'code': 28, 'xid': sXid, 'flags': 0}).mXaCode, 0)
        self.assertEqual(self.rows('select n from x'), [[5]])
        self.assertEqual(sSecond._execute(29, {'code': 29, 'xid': sXid, 'flags': 0}).mXaCode, -4)   # XAER_NOTA
        self.assertNotIn(sXid, self.recovered(sSecond))

    def xa(self, aSession, aCode, aXid, aFlags=0):
        return aSession._execute(aCode, {'code': aCode, 'xid': aXid, 'flags': aFlags}).mXaCode

    def locks(self, aTable):
        """The locks PostgreSQL's sessions hold on aTable, prepared transactions' included."""
        return self.pg("SELECT count(*) FROM pg_locks WHERE relation = to_regclass('vel_user.%s')" % aTable)[0][0]

    def branchWithARow(self, aSession, aTable, aXid, aValue):
        self.assertEqual(self.xa(aSession, 31, aXid, TMJOIN if aValue != 5 else 0), 0)
        aSession._sqlSession().execute('insert into %s values (%d)' % (aTable, aValue), None)

    def test_an_idle_branch_outlives_its_starters_close_but_not_a_session_lost(self):
        # (the starter's session closed with an XaClose and a Disconnect, what another session then asks of the
        # branch, the rows)
        sCases = ((True, [(28, TMONEPHASE, 0)], [(5,)]),
                  (True, [(30, 0, 0), (28, 0, 0)], [(5,)]),
                  (True, [(29, 0, 0), (28, TMONEPHASE, XAER_NOTA)], []),
                  (False, [(28, TMONEPHASE, XA_RBCOMMFAIL), (29, 0, XAER_NOTA)], []))
        for sNumber, (sClosed, sAsked, sRows) in enumerate(sCases):
            with self.subTest(closed=sClosed, asked=sAsked):
                sTable = 'idle%d' % sNumber
                self.script(['create table %s (n integer)' % sTable, 'commit'])
                sState = ServerState({})
                sStarter, sOther = self.peerSession(sState), self.peerSession(sState)
                sXid = (7, b'idle-%d' % sNumber, b'bq')
                self.branchWithARow(sStarter, sTable, sXid, 5)
                self.assertEqual(self.xa(sStarter, 32, sXid, TMSUCCESS), 0)
                if sClosed:
                    self.assertEqual(sStarter._execute(27, {}).mXaCode, 0)
                    self.assertEqual(sStarter._execute(3, {}).mStatus, 0)
                sStarter._cleanup()
                for sCode, sFlags, sWanted in sAsked:
                    self.assertEqual(self.xa(sOther, sCode, sXid, sFlags), sWanted)
                self.assertEqual(self.pg('SELECT n FROM vel_user.%s' % sTable), sRows)
                self.assertEqual(self.locks(sTable), 0)
                sOther._cleanup()

    def test_a_rollback_only_branch_answers_its_rollback_code_and_frees_its_locks(self):
        # (how the branch became rollback-only, the answer of the starter's end, what another session then asks)
        sCases = (('xa_end TMFAIL', 0, [(30, 0, XA_RBROLLBACK), (29, 0, XAER_NOTA)]),
                  ('xa_end TMFAIL', 0, [(28, TMONEPHASE, XA_RBROLLBACK)]),
                  ("a joiner's lost session", XA_RBCOMMFAIL, [(30, 0, XA_RBCOMMFAIL)]),
                  ("a joiner's lost session", XA_RBCOMMFAIL, [(28, TMONEPHASE, XA_RBCOMMFAIL), (29, 0, XAER_NOTA)]))
        for sNumber, (sHow, sEnded, sAsked) in enumerate(sCases):
            with self.subTest(sHow, asked=sAsked):
                sTable = 'rbonly%d' % sNumber
                self.script(['create table %s (n integer)' % sTable, 'commit'])
                sState = ServerState({})
                sStarter, sJoiner, sOther = self.peerSession(sState), self.peerSession(sState), self.peerSession(sState)
                sXid = (7, b'rbonly-%d' % sNumber, b'bq')
                self.branchWithARow(sStarter, sTable, sXid, 5)
                sFlags = TMFAIL
                if sHow != 'xa_end TMFAIL':
                    sFlags = TMSUCCESS
                    self.branchWithARow(sJoiner, sTable, sXid, 6)
                    sJoiner._cleanup()
                self.assertEqual(self.xa(sStarter, 32, sXid, sFlags), sEnded)
                # rolled back once no session works in it
                self.assertEqual(self.locks(sTable), 0)
                for sCode, sFlags, sWanted in sAsked:
                    self.assertEqual(self.xa(sOther, sCode, sXid, sFlags), sWanted)
                self.assertEqual(self.pg('SELECT n FROM vel_user.%s' % sTable), [])
                for sSession in (sStarter, sOther):
                    sSession._cleanup()

    def test_a_prepared_branch_outlives_its_session(self):
        self.script(['create table x (n integer)', 'commit'])
        sBranch = self.mStore.openSession('U1')
        self.run_('insert into x values (7)', sBranch)
        sXid = (0x1D, b'\x00global "one"' * 4, b'branch\xff' * 8)     # 64 bytes each, any byte
        sBranch.prepareBranch(sXid)
        sBranch.close()
        self.assertIn(sXid, self.mStore.preparedBranches())
        self.assertEqual(self.rows('select count(*) from x'), [[0]])
        # another store, as after the peer's restart
        sAgain = pgstore.PostgresStore(gDsn, None, LOCK_WAIT)
        self.addCleanup(sAgain.close)
        self.assertTrue(sAgain.endPrepared(sXid, True))
        self.assertEqual(self.rows('select n from x'), [[7]])
        self.assertFalse(sAgain.endPrepared(sXid, True))
        self.assertNotIn(sXid, sAgain.preparedBranches())


if __name__ == '__main__':
    unittest.main()
