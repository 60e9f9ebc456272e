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
        its SQLSTATE when refused."""
        sScript = ('import json, pyodbc\n'
                   "c = pyodbc.connect('DSN=road;UID=%s;PWD=%s', autocommit=False)\n"
                   "c.setdecoding(pyodbc.SQL_CHAR, encoding='utf-8')\nc.setencoding(encoding='utf-8')\n"
                   'out = []\n'
                   'for s, p in json.loads(%r):\n'
                   '    k = c.cursor()\n'
                   '    try:\n'
                   '        k.execute(s, *p)\n'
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


if __name__ == '__main__':
    unittest.main()
