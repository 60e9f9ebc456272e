"""The road from a statement's text to PostgreSQL's on the demo's store, as a user takes it: through the
tool (velsql --import, host variables) and through the driver under unixODBC (markers bound), against the
peer on a private PostgreSQL (--pg). What the server's reader reads is what PostgreSQL runs, or the
statement is refused before PostgreSQL sees it; PostgreSQL itself is the oracle of what was changed.

Needs the tool and the driver (VEL_VELSQL, VEL_DRIVER, set by the build), unixODBC with pyodbc, and a
private PostgreSQL cluster.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

from peerlib import pgnames, pgstore  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import valueoracle  # noqa: E402
from tests.test_pgdict import peerOnStore, stopPeerAndStore, velsqlImport  # noqa: E402

psycopg = pgstore.psycopg

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'layer', 'TavoroLibrary',
                                'ODBC', 'dev', 'test', 'manager'))
import manager_test  # noqa: E402
USER, PASSWORD = 'WAYFARER', 'lantern-9-moss'

_gDir = _gServer = _gDsn = _gPeer = _gPort = _gViolations = None


def setUpModule():
    global _gDir, _gServer, _gDsn, _gPeer, _gPort, _gViolations
    if not os.environ.get('VEL_VELSQL') or not os.environ.get('VEL_DRIVER'):
        raise unittest.SkipTest('VEL_VELSQL or VEL_DRIVER names nothing (the build sets them)')
    _gDir, _gServer, _gDsn, _gPeer, _gPort, _gViolations = peerOnStore('velpeer-pgroad-', '6243', USER, PASSWORD)


def tearDownModule():
    stopPeerAndStore(_gPeer, _gViolations, _gServer, _gDir)


def velsql(aScript):
    """The tool's output of a script run with --import."""
    return velsqlImport(_gDir, USER, PASSWORD, aScript)


def errors(aOutput):
    """The tool's error lines, SQLSTATE and text."""
    return re.findall(r'ERR-[0-9A-Z]{5}\(\d+\): [^\n]*', aOutput)


def pg(aSql, aArgs=()):
    """PostgreSQL's own answer (the oracle), the user's tables found by their names."""
    with psycopg.connect(_gDsn, options='-c search_path=%s' % pgnames.USER_SCHEMA) as sConn, \
            sConn.cursor() as sCursor:
        sCursor.execute(aSql, aArgs)
        return [list(r) for r in sCursor.fetchall()] if sCursor.description else []


class _Driver:
    """Statements through the driver under unixODBC, in a pyodbc process of their own."""

    mPython = mEnv = None

    @classmethod
    def setUp(cls):
        if cls.mEnv is not None:
            return
        cls.mPython = manager_test.findPyodbcPython()
        if cls.mPython is None or not shutil.which('odbcinst'):
            raise unittest.SkipTest('unixODBC or pyodbc is missing')
        sDir = os.path.join(_gDir, 'odbc')
        os.makedirs(sDir, exist_ok=True)
        with open(os.path.join(sDir, 'odbcinst.ini'), 'w') as f:
            f.write('[VELLUMBASE]\nDriver = %s\n' % os.path.abspath(os.environ['VEL_DRIVER']))
        with open(os.path.join(sDir, 'odbc.ini'), 'w') as f:
            f.write('[road]\nDriver = VELLUMBASE\nHOST = 127.0.0.1\nPORT = %s\n' % _gPort)
        cls.mEnv = {k: v for k, v in os.environ.items() if not k.startswith(('ODBC', 'VELLUMBASE_'))}
        sPreload = manager_test.sanitizerPreload(os.environ['VEL_DRIVER'])
        if sPreload:
            cls.mEnv.update(LD_PRELOAD=' '.join(sPreload), ASAN_OPTIONS='detect_leaks=0:verify_asan_link_order=0')
        cls.mEnv.update(ODBCSYSINI=sDir, ODBCINI=os.path.join(sDir, 'odbc.ini'), HOME=sDir)

    @classmethod
    def run(cls, aSteps):
        """Each step (statement, parameters) run and committed: its rows (a query's), its row count, or
        its SQLSTATE when refused; ('tables', [pattern]) the rows of SQLTables of that table name pattern,
        ('getinfo', [info type]) SQLGetInfo's answer, ('describe', [query]) each column's Python type, column size
        and decimal digits as SQLDescribeCol gives them."""
        sScript = ('import json, pyodbc\n'
                   "c = pyodbc.connect('DSN=road;UID=%s;PWD=%s', autocommit=False)\n"
                   "c.setdecoding(pyodbc.SQL_CHAR, encoding='utf-8')\nc.setencoding(encoding='utf-8')\n"
                   'out = []\n'
                   'for s, p in json.loads(%r):\n'
                   '    k = c.cursor()\n'
                   '    try:\n'
                   "        if s == 'tables':\n"
                   '            k.tables(table=p[0])\n'
                   "        elif s == 'getinfo':\n"
                   '            out.append(c.getinfo(p[0]))\n'
                   '            continue\n'
                   "        elif s == 'describe':\n"
                   '            k.execute(p[0])\n'
                   '            out.append([[d[1].__name__, d[4], d[5]] for d in k.description])\n'
                   '            k.fetchall()\n'
                   '            continue\n'
                   '        else:\n'
                   '            k.execute(s, *p)\n'
                   '        out.append([[v if v is None or isinstance(v, (int, str)) else str(v) for v in r]\n'
                   '                    for r in k.fetchall()] if k.description else k.rowcount)\n'
                   '        c.commit()\n'
                   '    except pyodbc.Error as e:\n'
                   '        out.append(e.args[0])\n'
                   '        c.rollback()\n'
                   'print(json.dumps(out))\n' % (USER, PASSWORD, json.dumps(aSteps)))
        sRun = subprocess.run([cls.mPython, '-c', sScript], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, env=cls.mEnv, timeout=120)
        if sRun.returncode != 0:
            raise AssertionError(sRun.stderr)
        return json.loads(sRun.stdout)


class RoadTest(unittest.TestCase):
    def setUp(self):
        _Driver.setUp()
        velsql('create table RT (A INTEGER, B VARCHAR(8), C INTEGER);\n'
               "insert into RT values (1, '10', 0);\ninsert into RT values (2, '20', 0);\n"
               "insert into RT values (3, '30', 0);\ninsert into RT values (null, '40', 0);\ncommit;\n")
        self.addCleanup(velsql, 'drop table RT;\ncommit;\n')

    def rows(self):
        return pg('SELECT "a", "b", "c" FROM "rt" ORDER BY "a" NULLS LAST')

    def test_a_parameter_never_becomes_sql(self):
        # the parameter closes no quoted name and runs nothing: it is a value, bound apart from the text
        sBreak = 'x"; update "rt" set "c" = 99; select (1)::text as "y'
        self.assertEqual(_Driver.run([
            ['select count(*) as "%S" from dual where decode(1, null, ?, null, ?) is not null', [sBreak, 'z']],
            ['select count(*) as "%s%%S" from RT where B = ?', [sBreak]],
            ['select ? as "%d" from dual', [sBreak]]]), [[[0]], [[0]], [[sBreak]]])
        self.assertEqual([r[2] for r in self.rows()], [0, 0, 0, 0])
        sOut = velsql('\\var v varchar(80)\n\\exec :v := \'%s\'\n'
                      'select count(*) as "%%S" from RT where decode(A, null, :v, null, :v) is null;\n'
                      'commit;\n' % sBreak.replace("'", "''"))
        self.assertEqual(errors(sOut), [], sOut)
        self.assertEqual([r[2] for r in self.rows()], [0, 0, 0, 0])

    def test_decode_with_null_searches_keeps_each_marker_with_its_pair(self):
        self.assertEqual(_Driver.run([['update RT set C = decode(A, 1, ?, null, ?, C)', [111, 333]]]), [4])
        self.assertEqual(self.rows(), [[1, '10', 111], [2, '20', 0], [3, '30', 0], [None, '40', 333]])
        sOut = velsql('\\var p integer\n\\var q integer\n\\exec :p := 5\n\\exec :q := 6\n'
                      'update RT set C = decode(A, null, :p, 2, :q, C);\ncommit;\n')
        self.assertEqual(errors(sOut), [], sOut)
        self.assertEqual(self.rows(), [[1, '10', 111], [2, '20', 6], [3, '30', 0], [None, '40', 5]])

    def test_in_and_decode_of_an_expression_meet_markers_and_nulls(self):
        # an IN of an expression and a DECODE with a NULL search take their operand once; markers in the operand
        # and in the items, bound NULL or not, give PostgreSQL's own IN and CASE over the same integers
        sForms = (('case when A * 1 in (?, 3) then 1 when A * 1 not in (?, 3) then 0 else -1 end',
                   'case when "a" * 1 in (%(p)s, 3) then 1 when "a" * 1 not in (%(p)s, 3) then 0 else -1 end'),
                  ('case when ? in (A, 3) then 1 when ? not in (A, 3) then 0 else -1 end',
                   'case when %(p)s::int in ("a", 3) then 1 when %(p)s::int not in ("a", 3) then 0 else -1 end'),
                  ('decode(A + 0, ?, 1, null, 2, 3)',
                   'case when "a" + 0 is null then 2 when "a" + 0 = %(p)s then 1 else 3 end'),
                  ('decode(?, A, 1, null, 2, 3)',
                   'case when %(p)s::int is null then 2 when %(p)s::int = "a" then 1 else 3 end'))
        for sOurs, sTheirs in sForms:
            for sValue in (None, 2):
                with self.subTest(sOurs, value=sValue):
                    sWanted = pg('SELECT "a", %s FROM "rt" ORDER BY "a" NULLS LAST' % sTheirs, {'p': sValue})
                    sGot, = _Driver.run([['select A, %s from RT order by A' % sOurs, [sValue] * sOurs.count('?')]])
                    # the CASE's NUMBER as the driver gives it
                    self.assertEqual([[a, None if v is None else int(float(v))] for a, v in sGot], sWanted)
                    # through the tool's host variables: the value written into C
                    sOut = velsql('\\var p integer\n%s'
                                  'update RT set C = %s;\ncommit;\n' % (
                                      '\\exec :p := %d\n' % sValue if sValue is not None else '',
                                      sOurs.replace('?', ':p')))
                    self.assertEqual(errors(sOut), [], sOut)
                    self.assertEqual([[a, c] for a, _, c in self.rows()], sWanted)

    def test_what_the_reader_reads_is_what_runs(self):
        # (script, the rows left): an unclosed hint is refused, never dropped with what follows it; a
        # "-" before a "//" comment is a minus
        for sScript, sError, sLeft in (
                ("delete from RT /*+ it's fast */ where B = '10';\n", True, [1, 2, 3, None]),
                ("delete from RT /*+ full(RT) where B = '10';\n", True, [1, 2, 3, None]),
                ('delete from RT where A = 3 -// c\n-1;\n', False, [1, 2, 3, None]),
                ('delete from RT where A = 1 -//\n-1;\n', False, [1, 3, None])):
            with self.subTest(sScript):
                sOut = velsql(sScript + 'commit;\n')
                self.assertEqual(bool(errors(sOut)), sError, sOut)
                if sError:
                    self.assertTrue(errors(sOut)[0].startswith('ERR-42000'), sOut)
                self.assertEqual([r[0] for r in self.rows()], sLeft)

    def test_select_into_a_marker_and_a_host_variable(self):
        self.assertEqual(_Driver.run([['select B into ? from RT where A = ?', [None, 2]]])[0], 1)
        sOut = velsql('\\var b varchar(8)\nselect B into :b from RT where A = 3;\n\\print b\n')
        self.assertEqual(errors(sOut), [], sOut)
        self.assertIn('30', sOut.split('\\print b')[1])

    def test_postgresqls_own_forms_are_refused_and_change_nothing(self):
        velsql('create table RP (K INTEGER primary key);\ninsert into RP values (1);\n'
               'create table RC (K INTEGER references RP);\ninsert into RC values (1);\ncommit;\n')
        self.addCleanup(velsql, 'drop table RC;\ndrop table RP;\ncommit;\n')
        for sSql in ("insert into RT (A) values (date('infinity'))", "select date('now') from dual",
                     'truncate table RP cascade', 'select A from RT for update skip locked',
                     'select A from RT tablesample system (50)', 'create table RQ (N INTEGER) partition by range (N)',
                     'create global temporary table RQ (N INTEGER) on commit drop',
                     'create table RQ (N INTEGER, unique nulls not distinct (N))', 'alter table RT set schema other',
                     'alter table RT disable trigger all', 'select version() from dual', "select int4('5') from dual",
                     'select $$x$$ from dual', 'commit and chain'):
            with self.subTest(sSql):
                self.assertEqual(_Driver.run([[sSql, []]]), ['42000'])
        self.assertEqual(pg('SELECT count(*) FROM "rc"'), [[1]])
        self.assertEqual(pg("SELECT count(*) FROM pg_class WHERE relname = 'rq'"), [[0]])
        self.assertEqual(len(self.rows()), 4)

    def test_user_names_reach_no_object_of_the_store(self):
        sOut = velsql('create table float8 (a integer);\ncreate table int4 (a integer);\n'
                      'create table bytea (a integer);\ncreate table vel_varchar_77 (a integer);\n'
                      'create table "100%" (a integer);\ncreate table "%S" (a integer);\n'
                      'create table text (a integer);\ncreate table upper (a integer);\n'
                      'create table count (a integer);\ncreate table vel_text_literal (a integer);\ncommit;\n'
                      "create table RV (N INTEGER, V VARCHAR(77), X VARBINARY(2));\n"
                      "insert into RV values (1, 'v', X'0A0B');\ninsert into \"100%\" values (7);\ncommit;\n"
                      'select N, V, 1.5e0 from RV;\nselect * from "100%";\n'
                      "select upper(V) || 'x', count(*), cast(N as varchar(5)) from RV group by V, N;\n"
                      "insert into dual values ('Z');\ncommit;\nselect count(*) from dual;\n"
                      'drop table float8;\ndrop table int4;\ndrop table bytea;\ndrop table vel_varchar_77;\n'
                      'drop table "100%";\ndrop table "%S";\ndrop table text;\ndrop table upper;\ndrop table count;\n'
                      'drop table vel_text_literal;\ndrop table RV;\ncommit;\n')
        # DUAL is the store's, read-only: the insert alone fails
        self.assertEqual(len(errors(sOut)), 1, sOut)
        self.assertIn('Vx', sOut)
        self.assertIn('ERR-', sOut.split("insert into dual values ('Z');")[1].split('commit;')[0])
        self.assertEqual(pg('SELECT count(*) FROM vel_rules.dual'), [[1]])
        self.assertEqual(pg("SELECT count(*) FROM pg_class WHERE relname IN ('float8', 'rv', '100%%')"), [[0]])



class WriterTest(unittest.TestCase):
    """What the writer makes of a statement: names of its own that no user's name is, one road for every
    statement, and the system's meanings where PostgreSQL's differ; PostgreSQL the oracle of what is left."""

    def setUp(self):
        _Driver.setUp()

    def script(self, aScript, aCleanup):
        """The tool's output of aScript, aCleanup run after the test."""
        self.addCleanup(velsql, aCleanup + 'commit;\n')
        return velsql(aScript)

    def test_a_users_names_are_never_the_writers(self):
        # a column, a table, a WITH query and a savepoint under each name the writer made or makes the stem of
        sWriters = ['VEL_LEFT', 'VEL_IN', 'VEL_ONCE', 'VEL_VALUE', 'C1', 'VEL_ROWS', 'VEL_TEXTS', 'VEL_DESCRIBED',
                    'VEL_TYPED', 'VEL_COPY', 'VEL_MEMBER', 'VEL_M', 'VEL_D', 'VEL_STATEMENT']
        sTables = ''.join('create table %s (%s INTEGER);\n' % (n, n) for n in sWriters)
        sOut = self.script('create table CAP (K INTEGER, %s);\n' % ', '.join('%s INTEGER' % n for n in sWriters) +
                           "insert into CAP (K, VEL_LEFT, VEL_VALUE, C1) values (1, 10, 10, 10);\n"
                           "insert into CAP (K, VEL_LEFT, VEL_VALUE, C1) values (2, 20, 20, 20);\n" + sTables +
                           'create table TEXT (A INTEGER);\ncommit;\n',
                           'drop table CAP;\ndrop table TEXT;\n' + ''.join('drop table %s;\n' % n for n in sWriters))
        self.assertEqual(errors(sOut), [], sOut)
        sCount = 'select count(*) from CAP where decode(?, %s, 1, 0) = 1'
        self.assertEqual(_Driver.run(
            [['select K from CAP where ? in (VEL_LEFT, 99)', [10]],
             ['select K from CAP where decode(?, VEL_LEFT, 1, VEL_VALUE, 1, 0) = 1', [20]],
             [sCount % 'C1', [10]], [sCount % 'VEL_IN', [10]],
             ['select K from CAP where ? not in (VEL_VALUE, C1)', [10]],
             # a WITH query named as the user's table: the INSERT writes the table, the query reads the WITH's
             ['insert into TEXT with TEXT as (select 5 A from dual) select A from TEXT', []],
             ['with VEL_IN as (select VEL_LEFT from CAP where K = 1) select VEL_IN.VEL_LEFT, CAP.K '
              'from VEL_IN, CAP where ? in (VEL_IN.VEL_LEFT, CAP.VEL_LEFT) order by 2', [20]],
             ['delete from CAP where ? in (VEL_LEFT, 99)', [10]]]),
            [[[1]], [[2]], [[1]], [[0]], [[2]], 1, [[10, 2]], 1])
        self.assertEqual(pg('SELECT "k" FROM "cap"'), [[2]])
        # nor does a name of the user's reach the store's own schemas
        self.assertEqual(_Driver.run([['select count(*) from vel_rules.dual', []],
                                      ['select count(*) from vel_user.CAP', []]]), ['42S02', '42S02'])
        self.assertEqual(pg('SELECT "a" FROM "text"'), [[5]])
        # through host variables; and a savepoint of the user's is the user's, whatever the store's are named
        sOut = velsql('\\var p integer\n\\exec :p := 20\ndelete from CAP where :p in (VEL_LEFT, 99);\n'
                      'insert into TEXT values (6);\nsavepoint VEL_STATEMENT;\ninsert into TEXT values (7);\n'
                      'savepoint VEL_DROP;\nrollback to savepoint VEL_STATEMENT;\ncommit;\n')
        self.assertEqual(errors(sOut), [], sOut)
        self.assertEqual(pg('SELECT count(*) FROM "cap"'), [[0]])
        self.assertEqual(pg('SELECT "a" FROM "text" ORDER BY 1'), [[5], [6]])

    def test_a_with_query_never_reaches_the_sessions_own_objects(self):
        # a WITH query named as the session's copy of a dictionary table, and a view named TEXT over one named
        # TEXT (through the driver: the tool's own grammar has no WITH): the user's names alone, the store's own
        # statements unchanged for the session
        sCopy = '"DEFINITION_SCHEMA.AUTHORIZATIONS"'
        self.addCleanup(velsql, 'drop view TEXT;\ndrop table %s;\ncommit;\n' % sCopy)
        self.assertEqual(_Driver.run([
            ['create table %s (AUTH_ID INTEGER, AUTHORIZATION_NAME VARCHAR(40))' % sCopy, []],
            ["insert into %s with %s as (select 99 AUTH_ID, 'GHOST' AUTHORIZATION_NAME from dual) "
             'select AUTH_ID, AUTHORIZATION_NAME from %s' % (sCopy, sCopy, sCopy), []],
            ['create view TEXT as with TEXT as (select 1 A from dual) select A from TEXT', []],
            ["select count(*) from DEFINITION_SCHEMA.AUTHORIZATIONS where AUTHORIZATION_NAME = 'GHOST'", []],
            ["select cast(A as varchar(3)) || 'x', count(*) from TEXT, %s group by A" % sCopy, []]]),
            [0, 1, 0, [[0]], [['1x', 1]]])
        self.assertEqual(pg('SELECT "authorization_name" FROM "definition_schema.authorizations"'), [['GHOST']])
        self.assertEqual(pg("SELECT count(*) FROM pg_class WHERE relname = 'text' AND relpersistence = 't'"), [[0]])

    def test_select_into_is_read_by_the_grammar(self):
        sOut = self.script('create table TI (A INTEGER);\ninsert into TI values (1);\ninsert into TI values (5);\n'
                           'commit;\n\\var n integer\n\\var m integer\n'
                           'select count(*) -- c\ninto :n from TI where A = 6;\n\\print n\n'
                           'select count(*) // c\ninto :m from TI where A = 5;\n\\print m\n'
                           'select count(*) /*+ no end into :n from TI;\n', 'drop table TI;\n')
        self.assertEqual(re.findall(r'(?m)^ *(\d+) *$', sOut.split('\\print n')[1].split(';')[0])[:1], ['0'], sOut)
        self.assertEqual(re.findall(r'(?m)^ *(\d+) *$', sOut.split('\\print m')[1])[:1], ['1'], sOut)
        self.assertEqual([e[:9] for e in errors(sOut)], ['ERR-42000'], sOut)
        # a marker before INTO is an input; those of INTO anywhere but the query's only SELECT are refused
        self.assertEqual(_Driver.run([['select A -- c\ninto ? from TI where A = 6', [None]],
                                      ['select A + ? into ? from TI where A = ?', [1, None, 5]],
                                      ['select A into ? from TI union select A from TI', [None]],
                                      ['select A from TI where A in (select A into ? from TI)', [None]]]),
                         [0, 1, '42000', '42000'])

    def test_like_has_no_escape_unless_escape_names_one(self):
        sOut = self.script('create table LK (P VARCHAR(8));\ninsert into LK values (\'ab\');\n'
                           "insert into LK values ('a\\b');\ninsert into LK values ('a_b');\n"
                           'create table LK1 (A INTEGER);\ncreate table "LK\\1" (A INTEGER);\ncommit;\n'
                           "delete from LK where P like 'a\\b';\ncommit;\n",
                           'drop table LK;\ndrop table LK1;\ndrop table "LK\\1";\n')
        self.assertEqual(errors(sOut), [], sOut)
        self.assertEqual(pg('SELECT "p" FROM "lk" ORDER BY 1'), [['a_b'], ['ab']])
        sRun = _Driver.run([["select count(*) from dual where 'a\\' like 'a\\'", []],
                            ['select P from LK where P like ?', ['a\\_b']],
                            ["select P from LK where P like 'a!_b' escape '!'", []],
                            ['tables', ['LK\\1']], ['getinfo', [14]]])
        # a catalog function's pattern likewise, as the driver reports no pattern escape (SQL_SEARCH_PATTERN_ESCAPE)
        self.assertEqual(sRun[:3] + [[r[2] for r in sRun[3]], sRun[4]], [[[1]], [], [['a_b']], ['LK\\1'], ''])

    def test_drop_cascade_drops_foreign_keys_and_no_view(self):
        sMake = ('create table DP (K INTEGER primary key, X INTEGER);\ncreate table DC (K INTEGER references DP);\n'
                 'create view DV as select K, X from DP;\ncreate view DW as select K from DV;\n'
                 'insert into DP values (1, 1);\ncommit;\n')
        sClean = 'drop view DW;\ndrop view DV;\ndrop table DC;\ndrop table DP;\n'
        self.addCleanup(velsql, sClean + 'commit;\n')
        for sDrop, sLeft, sKeys in (
                # (statement, the relations left, the foreign keys left): a view goes only where it is dropped,
                # and a view another reads, a column or key a view reads, are not
                ('drop table DP cascade constraints', ['dc', 'dv', 'dw'], 0),
                ('drop table DP cascade', ['dc', 'dv', 'dw'], 0),
                ('drop view DW cascade constraints', ['dc', 'dp', 'dv'], 1),
                ('drop view DV cascade', ['dc', 'dp', 'dv', 'dw'], 1),
                ('alter table DP drop constraint DP_PK cascade', ['dc', 'dp', 'dv', 'dw'], 0),
                ('alter table DP drop column K cascade constraints', ['dc', 'dp', 'dv', 'dw'], 1),
                ('alter table DP drop column X cascade', ['dc', 'dp', 'dv', 'dw'], 1)):
            with self.subTest(sDrop):
                velsql(sClean + 'commit;\n')
                self.assertEqual(errors(velsql(sMake)), [])
                sRun = _Driver.run([[sDrop, []]])
                self.assertEqual(pg("SELECT relname FROM pg_class WHERE relname IN ('dp', 'dc', 'dv', 'dw') "
                                    'ORDER BY 1'), [[n] for n in sLeft], sRun)
                self.assertEqual(pg("SELECT count(*) FROM pg_constraint WHERE contype = 'f' AND conrelid = "
                                    "to_regclass('dc')"), [[sKeys]])
                if 'dp' not in sLeft:
                    # views left invalid, the referring table's rows free of the key
                    self.assertEqual(_Driver.run([['select K from DW', []], ['insert into DC values (9)', []]]),
                                     ['42S02', 1])
        # through the tool
        velsql(sClean + 'commit;\n')
        sOut = velsql(sMake + 'drop table DP cascade constraints;\ncommit;\n')
        self.assertEqual(errors(sOut), [], sOut)
        self.assertEqual(pg("SELECT relname FROM pg_class WHERE relname IN ('dp', 'dc', 'dv', 'dw') ORDER BY 1"),
                         [['dc'], ['dv'], ['dw']])

    def test_a_tables_name_is_no_column(self):
        # (a CHECK names its column with its table's name, as a query does)
        sOut = self.script('create table WR (A INTEGER check (WR.A > 0));\ninsert into WR values (1);\ncommit;\n',
                           'drop table WR;\n')
        self.assertEqual(errors(sOut), [], sOut)
        self.assertEqual(_Driver.run([['select count(*) from WR where WR is not null', []],
                                      ['select count(*) from WR x where x is not null', []],
                                      ['delete from WR where WR is null', []],
                                      ['select WR.A, x.A, WR.* from WR, WR x', []],
                                      ['insert into WR values (0)', []]]),
                         ['42000', '42000', '42000', [[1, 1, 1]], '23000'])

    def test_postgresqls_own_functions_are_no_functions_of_the_system(self):
        for sSql in ('select to_timestamp(0) from dual', "select date_part('julian', date '2020-01-01') from dual",
                     "select date_part('epoch', date '2020-01-01') from dual",
                     "select nextval('vel_user.dual') from dual",
                     "select nextval('vel_user.nosuch') from dual", "select currval('SQ') from dual"):
            with self.subTest(sSql):
                self.assertEqual(_Driver.run([[sSql, []]]), ['42000'])
        self.assertEqual(_Driver.run([["select date_part('YEAR', date '2020-01-01') from dual", []]]), [[['2020.0']]])

    def oracle(self):
        """The oracle program, closed after the test; the test skipped where the build names none."""
        sOracle = valueoracle.Oracle.fromEnvironment()
        if sOracle is None:
            self.skipTest('VEL_PEER_NUMERIC_ORACLE names no oracle program (the build sets it)')
        self.addCleanup(sOracle.close)
        return sOracle

    def test_numbers_of_other_scales_combine_as_the_library_combines_them(self):
        # a UNION, CASE, COALESCE, NVL or DECODE of a NUMBER(20,6) and a NUMBER(10,2) is described with the
        # precision and scale the library's combination gives (the oracle program), read as the exact number
        self.script('create table CMB (K INTEGER, A NUMBER(20,6), B NUMBER(10,2));\n'
                    'insert into CMB values (1, 123456.123456, 1234.56);\n'
                    'insert into CMB values (2, null, -99.99);\ncommit;\n', 'drop table CMB;\n')
        sOracle = self.oracle()
        _, sPrecision, sScale = sOracle.combine(('NUMBER', 20, 6), ('NUMBER', 10, 2))
        sQueries = ['select A from CMB union select B from CMB', 'select case when K = 1 then A else B end from CMB',
                    'select coalesce(A, B) from CMB', 'select nvl(B, A) from CMB', 'select decode(K, 1, A, B) from CMB']
        sGot = _Driver.run([('describe', [q]) for q in sQueries])
        for sQuery, sColumns in zip(sQueries, sGot):
            with self.subTest(sQuery):
                self.assertEqual(sColumns, [['Decimal', sPrecision, sScale]])
        self.assertEqual(_Driver.run([('select decode(K, 1, A, B) from CMB order by K', [])]),
                         [[['123456.123456'], ['-99.99']]])

    def test_characters_of_other_lengths_combine_as_the_library_combines_them(self):
        # a UNION, CASE, COALESCE, NVL or DECODE of CHARs and VARCHARs of other lengths or units is described with
        # the length the library's combination gives (the oracle program), a CHAR's value kept with its blanks
        self.script('create table CCH (K INTEGER, A CHAR(3), B VARCHAR(6), C CHAR(4 OCTETS));\n'
                    "insert into CCH values (1, 'ab', 'cdef', 'gh');\n"
                    "insert into CCH values (2, null, 'ijklm', null);\ncommit;\n", 'drop table CCH;\n')
        sOracle = self.oracle()
        sTypes = {'A': ('CHAR', 3, None, None, 'CHARACTERS'), 'B': ('VARCHAR', 6, None, None, 'CHARACTERS'),
                  'C': ('CHAR', 4, None, None, 'OCTETS'), '7': ('CHAR', 7, None, None, 'CHARACTERS')}
        sCases = (('select A from CCH union select C from CCH', 'AC'),
                  ('select case when K = 1 then A else B end from CCH', 'AB'),
                  ('select coalesce(C, A) from CCH', 'CA'), ('select nvl(A, cast(B as char(7))) from CCH', 'A7'),
                  ('select decode(K, 1, C, B) from CCH', 'CB'))
        sGot = _Driver.run([('describe', [q]) for q, _ in sCases])
        for (sQuery, sItems), sColumns in zip(sCases, sGot):
            with self.subTest(sQuery):
                _, sLength, _, _, _ = sOracle.combine(sTypes[sItems[0]], sTypes[sItems[1]])
                self.assertEqual(sColumns, [['str', sLength, 0]])
        # each branch's value cast to the combination, as the library casts it
        sCombined = sOracle.combine(sTypes['A'], sTypes['7'])
        _, sFirst = sOracle.cast(sTypes['A'], sOracle.value(sTypes['A'], 'ab')[1], sCombined)
        _, sSecond = sOracle.cast(sTypes['7'], sOracle.cast(sTypes['B'], 'ijklm', sTypes['7'])[1], sCombined)
        self.assertEqual(_Driver.run([('select nvl(A, cast(B as char(7))) from CCH order by K', [])]),
                         [[[sFirst], [sSecond]]])

    def test_a_users_sequence_is_read(self):
        sOut = self.script('create sequence SQ start with 5;\ncreate table SQT (A INTEGER);\ncommit;\n'
                           'insert into SQT values (SQ.nextval);\ninsert into SQT values (nextval(SQ));\ncommit;\n',
                           'drop table SQT;\ndrop sequence SQ;\n')
        self.assertEqual(errors(sOut), [], sOut)
        self.assertEqual(pg('SELECT "a" FROM "sqt" ORDER BY 1'), [[5], [6]])
        self.assertEqual(_Driver.run([['select SQ.nextval, SQ.currval, currval(public.SQ) from dual', []],
                                      ['select NOSUCH.nextval from dual', []]]), [[[7, 7, 7]], '42S02'])


if __name__ == '__main__':
    unittest.main()
