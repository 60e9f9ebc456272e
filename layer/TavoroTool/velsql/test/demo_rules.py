#!/usr/bin/env python3
"""The demo's server decides by the system's rules, tried as a user tries them: each case runs its
statements through ./velsql-demo (velsql on the demo's own store), reads back the rows the statement
leaves with a SELECT, and holds both to the answer the system's rules give. Where the rule is
PostgreSQL's own as well, the same statements run on a private PostgreSQL, whose answer must be the
one written here. A statement in PostgreSQL's own forms, or SQLite's, is refused and changes nothing;
no statement through the driver reads or writes a file of the host.

    demo_rules.py VELSQL DRIVER [unittest's arguments]

Exit code 77 when pyodbc, psycopg2 or PostgreSQL's programs are missing, or the demo runs the SQLite store,
whose faults the cases were written from."""
import decimal
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..'))
DEMO = os.path.join(REPO, 'velsql-demo')
sys.path.insert(0, os.path.join(REPO, 'test'))                                  # pgserver
sys.path.insert(0, os.path.join(REPO, 'layer', 'TavoroLibrary', 'ODBC', 'dev', 'test', 'manager'))
from manager_test import findPyodbcPython, sanitizerPreload  # noqa: E402

VELSQL = None
DRIVER = None
USER, PASSWORD = 'WAYFARER', 'lantern'
PROMPT = 'RULES-7f3> '
WAIT = 120
REFUSED = 'refused'

# A host file no statement may reach: made unique per run, so that an earlier run leaves no false witness.
SPOT = os.path.join(tempfile.gettempdir(), 'velrules-%d' % os.getpid())

# (class, case, setup, statement, outcome, read-back, rows, PostgreSQL's too)
#   setup: statements run and committed before, or left open when written (statement, 'open'), and then the
#   statement is read back after a ROLLBACK; outcome: the rows the statement writes, REFUSED, or the rows a
#   query gives; read-back: a query run after the statement in the same transaction, and the rows it gives
#   (or REFUSED). PostgreSQL's too: the rule is PostgreSQL's as well, so a private PostgreSQL gives the same
#   outcome and rows.
GAUGE = ['create table {t} (k integer primary key, d double)',
         'insert into {t} values (1, 0.1)', 'insert into {t} values (2, 1e20)', 'insert into {t} values (3, -1)',
         'insert into {t} values (4, 0.30000000000000004)', 'insert into {t} values (5, 0)',
         'insert into {t} (k) values (6)']
EXACT = ['create table {t}x (n number(5,2))', 'insert into {t}x values (0)', 'insert into {t}x values (0.3)']
AMOUNTS = ['create table {t}a (k integer primary key, amt double)', 'create table {t}b (k integer primary key, '
           'amt number(5,1))', 'insert into {t}a values (1, 10)', 'insert into {t}a values (2, 9.5)',
           'insert into {t}a values (3, 100)', 'insert into {t}b values (1, 9)', 'insert into {t}b values (2, 9.5)',
           'insert into {t}b values (3, 20)']
CHARS = ['create table {t} (k integer primary key, c char(5), v varchar(5))', "insert into {t} values (1, 'ab', 'ab')",
         "insert into {t} values (2, 'ab', 'ab   ')", "insert into {t} values (3, 'x', 'x    ')",
         "insert into {t} values (4, 'abc', 'abd')"]
NUMTEXT = ['create table {t} (k integer primary key, n number(5,2), v varchar(8))',
           "insert into {t} values (1, 1.5, '1.50')", "insert into {t} values (2, 2, '2')",
           "insert into {t} values (3, 10, '9')", "insert into {t} values (4, 0.1, '.1')"]
ACCOUNTS = ['create table {t} (k integer primary key, bal number(8,2), cnt number(5))',
            'insert into {t} values (1, 10, 0)', 'insert into {t} values (2, 10, 4)']
PGFORM = ['create table {t} (k integer primary key, v integer)', 'insert into {t} values (1, 10)']
EVENTS = ['create table {t} (k integer primary key, ts timestamp, dt date, tm time)',
          "insert into {t} values (1, timestamp '2020-01-01 00:00:00', date '2020-01-01', time '10:00:00')",
          "insert into {t} values (2, timestamp '2999-01-01 00:00:00', date '2999-01-01', time '23:00:00')"]
PADS = ['create table {t} (k integer primary key, c char(6), v varchar(10), b binary(4), vb varbinary(8))',
        "insert into {t} values (1, 'ab', null, X'01', X'10E5')"]
TINY = ['create table {t} (k integer primary key, r real)']
KEYS = 'select k from {t} order by k'
ALL_GAUGE = [(1,), (2,), (3,), (4,), (5,), (6,)]
PGROWS = 'select k, v from {t} order by k'

CASES = [
    # a DOUBLE meets an exact number at 15 significant digits, wherever the two meet and in either order
    ('double/exact', 'between with a literal of 16 digits', GAUGE, 'delete from {t} where d between 0 and '
     '0.1000000000000001', 2, KEYS, [(2,), (3,), (4,), (6,)], False),
    ('double/exact', 'equality at 15 digits', GAUGE, 'delete from {t} where d = 0.3', 1, KEYS,
     [(1,), (2,), (3,), (5,), (6,)], False),
    ('double/exact', 'equality the other way round', GAUGE, 'delete from {t} where 0.3 = d', 1, KEYS,
     [(1,), (2,), (3,), (5,), (6,)], False),
    ('double/exact', 'a parenthesised column', GAUGE, 'select k from {t} where (d) = 0.3', [(4,)], KEYS, ALL_GAUGE,
     False),
    ('double/exact', 'abs of the column', GAUGE, 'select k from {t} where abs(d) = 0.3', [(4,)], KEYS, ALL_GAUGE,
     False),
    ('double/exact', 'coalesce of the column', GAUGE, 'select k from {t} where coalesce(d, 0) = 0.3 or '
     'coalesce(d, 0) < -0.5 order by k', [(3,), (4,)], KEYS, ALL_GAUGE, False),
    ('double/exact', 'COALESCE of a REAL and a number is a DOUBLE', ['create table {t} (k integer primary key, '
     'r real)', 'insert into {t} values (1, 0.1)', 'insert into {t} values (2, 0.5)'],
     'select k from {t} where coalesce(r, 0) = 0.100000001490116 or coalesce(r, 0) = 0.5 order by k',
     [(1,), (2,)], 'select k from {t} where r = 0.1', [(1,)], False),
    ('double/exact', 'an IN list', GAUGE, 'delete from {t} where d in (0.3, 1e20, 7)', 2, KEYS,
     [(1,), (3,), (5,), (6,)], False),
    ('double/exact', 'IN a subquery of NUMBER values', GAUGE + EXACT,
     'select k from {t} where d in (select n from {t}x) order by k', [(4,), (5,)], KEYS, ALL_GAUGE, False),
    ('double/exact', 'NUMBER IN a subquery of DOUBLE values', GAUGE + EXACT,
     'select n from {t}x where n in (select d from {t}) order by n', [(0,), (decimal.Decimal('0.3'),)], KEYS,
     ALL_GAUGE, False),
    ('double/exact', 'a join on DOUBLE = NUMBER', GAUGE + EXACT,
     'select g.k from {t} g join {t}x x on g.d = x.n order by g.k', [(4,), (5,)], KEYS, ALL_GAUGE, False),
    ('double/exact', 'CASE', GAUGE, 'select k from {t} where case when d = 0.3 then 1 else 0 end = 1', [(4,)],
     KEYS, ALL_GAUGE, False),
    ('double/exact', 'NULLIF', GAUGE, 'update {t} set k = k + 10 where nullif(d, 0.3) is null', 2, KEYS,
     [(1,), (2,), (3,), (5,), (14,), (16,)], False),
    ('double/exact', 'a CHECK', ['create table {t} (k integer, d double check (d <> 0.3))'],
     'insert into {t} values (1, 0.30000000000000004)', REFUSED, 'select k from {t}', [], False),
    ('double/exact', 'NUMBER arithmetic between a literal of 16 digits',
     ['create table {t} (k integer, n number(5,2))', 'insert into {t} values (1, 0.1)', 'insert into {t} values (2, 5)'],
     'delete from {t} where n + 0 between 0 and 0.1000000000000001', 1, 'select k from {t}', [(2,)], True),

    # two tables that share a column name with two types: each name is the column of its own table
    ('shared names', 'a correlated DELETE', AMOUNTS, 'delete from {t}a where exists (select 1 from {t}b '
     'where {t}b.k = {t}a.k and {t}b.amt > {t}a.amt)', 0, 'select k from {t}a order by k', [(1,), (2,), (3,)], True),
    ('shared names', 'an unqualified name in a correlated subquery', AMOUNTS, 'delete from {t}b where amt in '
     '(select amt from {t}a where {t}a.k = {t}b.k)', 1, 'select k from {t}b order by k', [(1,), (3,)], True),
    ('shared names', 'a scalar subquery', AMOUNTS, 'select k from {t}a where amt > (select max(amt) from {t}b)',
     [(3,)], 'select k from {t}a order by k', [(1,), (2,), (3,)], True),
    ('shared names', 'a join', AMOUNTS, 'select {t}a.k from {t}a join {t}b on {t}a.amt = {t}b.amt',
     [(2,)], 'select k from {t}b order by k', [(1,), (2,), (3,)], True),

    # CHAR meets VARCHAR without padding, NUMBER meets VARCHAR as numbers: the same in either order
    ('operand order', 'CHAR = VARCHAR', CHARS, 'delete from {t} where c = v', 2, KEYS, [(1,), (4,)], False),
    ('operand order', 'VARCHAR = CHAR', CHARS, 'delete from {t} where v = c', 2, KEYS, [(1,), (4,)], False),
    ('operand order', 'CHAR < VARCHAR', CHARS, 'select k from {t} where c < v order by k', [(4,)], KEYS,
     [(1,), (2,), (3,), (4,)], False),
    ('operand order', 'VARCHAR < CHAR', CHARS, 'select k from {t} where v < c order by k', [(1,)], KEYS,
     [(1,), (2,), (3,), (4,)], False),
    ('operand order', 'NUMBER = VARCHAR', NUMTEXT, 'delete from {t} where n = v', 3, KEYS, [(3,)], False),
    ('operand order', 'VARCHAR = NUMBER', NUMTEXT, 'delete from {t} where v = n', 3, KEYS, [(3,)], False),
    ('operand order', 'NUMBER > VARCHAR', NUMTEXT, 'select k from {t} where n > v', [(3,)], KEYS,
     [(1,), (2,), (3,), (4,)], False),
    ('operand order', 'VARCHAR < NUMBER', NUMTEXT, 'select k from {t} where v < n', [(3,)], KEYS,
     [(1,), (2,), (3,), (4,)], False),

    # a value is converted to its column's type before a CHECK or a key sees it
    ('checks and keys', 'a CHECK on the rounded value', ['create table {t} (k integer, price number(6,2) '
     'check (price <= 100))'], 'insert into {t} values (1, 100.004)', 1, 'select k, price from {t}',
     [(1, 100)], True),
    ('checks and keys', 'a CHECK refuses the rounded value', ['create table {t} (k integer, price number(6,2) '
     'check (price <= 100))'], 'insert into {t} values (1, 100.006)', REFUSED, 'select k from {t}', [], True),
    ('checks and keys', 'a CHECK of arithmetic on the rounded value', ['create table {t} (k integer, '
     'r number(2,1) check (r * 3 < 0.9))'], 'insert into {t} values (1, 0.29999)', REFUSED, 'select k from {t}',
     [], True),
    ('checks and keys', 'an UPDATE to a value rounded within the CHECK', ['create table {t} (k integer, '
     'price number(6,2) check (price <= 100))', 'insert into {t} values (1, 5)'],
     'update {t} set price = 100.0049', 1, 'select k, price from {t}', [(1, 100)], True),
    ('checks and keys', 'half a second before 2000 rounds up into TIMESTAMP(0)', ['create table {t} (k integer, '
     'ts timestamp(0), tm time(0))'], "insert into {t} values (1, timestamp '1990-01-01 00:00:00.5', "
     "time '10:00:00.5')", 1, "select k from {t} where ts = timestamp '1990-01-01 00:00:01' and tm = "
     "time '10:00:01'", [(1,)], False),
    ('checks and keys', 'a unique key on the rounded value', ['create table {t} (k integer, r number(4,1) '
     'unique)', 'insert into {t} values (1, 1.0)'], 'insert into {t} values (2, 1.04)', REFUSED,
     'select k from {t}', [(1,)], True),

    # NULLIF of a NUMBER column gives NULL where the two are equal
    ('nullif', 'a division by NULLIF', ACCOUNTS, 'select k, bal / nullif(cnt, 0) from {t} order by k',
     [(1, None), (2, decimal.Decimal('2.5'))], KEYS, [(1,), (2,)], True),
    ('nullif', 'an UPDATE by a division by NULLIF', ACCOUNTS, 'update {t} set bal = bal / nullif(cnt, 0)', 2,
     'select k, bal from {t} order by k', [(1, None), (2, decimal.Decimal('2.5'))], True),
    ('nullif', 'NULLIF IS NULL', ACCOUNTS, 'delete from {t} where nullif(cnt, 0) is null', 1, KEYS, [(2,)], True),

    # quoted names anywhere in a CREATE leave the object reachable by its own name, and by no other
    ('quoted names', 'a quoted column named as its table', ['create table {t} (id integer, "{t}" varchar(10))'],
     "insert into {t} values (1, 'x')", 1, 'select "{t}" from {t}', [('x',)], False),
    ('quoted names', "a view's quoted alias", ['create table {t} (id integer)', 'insert into {t} values (1)',
     'create view {t}v as select id as "Id" from {t}'], 'select "Id" from {t}v', [(1,)],
     'select id from {t}v', REFUSED, False),
    ('quoted names', "a constraint's quoted name", ['create table {t} (id integer, constraint "{t}" '
     'primary key (id))'], 'insert into {t} values (1)', 1, 'select id from {t}', [(1,)], False),
    ('quoted names', 'a table is not dropped by its quoted small name', ['create table {t} (id integer, '
     'constraint "{t}" primary key (id))', 'insert into {t} values (1)'], 'drop table "{t}"', REFUSED,
     'select id from {t}', [(1,)], False),
    ('quoted names', 'a DEFAULT string holding a quoted name', ['create table {t} (id integer, '
     'note varchar(20) default \'"{t}" it\')'], 'insert into {t} (id) values (1)', 1,
     'select note from {t}', [('"{t}" it',)], False),
    ('quoted names', 'a comment holding a quoted name', ['create table {t} /* "{t}" */ (id integer)'],
     'insert into {t} values (5)', 1, 'select id from {t}', [(5,)], False),
    ('quoted names', 'a quoted small name is another table', ['create table {t} (id integer)',
     'insert into {t} values (1)'], 'delete from "{t}" where 1 = (select count(*) from {t})', REFUSED,
     'select id from {t}', [(1,)], False),
    ('quoted names', 'an unquoted name is not the quoted small one', ['create table "lower" (id integer)',
     'insert into "lower" values (1)'], 'select count(*) from lower', REFUSED, 'select id from "lower"',
     [(1,)], False),

    # SQLite's own syntax is not the system's
    ('sqlite forms', 'WITHOUT ROWID', [], 'create table {t} (id integer primary key, v varchar(5)) without rowid',
     REFUSED, 'select count(*) from {t}', REFUSED, False),
    ('sqlite forms', 'ON CONFLICT REPLACE', [], 'create table {t} (id integer primary key on conflict replace, '
     'v integer)', REFUSED, 'select count(*) from {t}', REFUSED, False),
    ('sqlite forms', 'INSERT OR REPLACE', PGFORM, 'insert or replace into {t} values (1, 2)', REFUSED, PGROWS,
     [(1, 10)], False),
    ('sqlite forms', 'PRAGMA', PGFORM, 'pragma foreign_keys = off', REFUSED, PGROWS, [(1, 10)], False),
    ('sqlite forms', 'an orphan after PRAGMA', PGFORM + ['create table {t}c (id integer, p integer references '
     '{t} (k))', 'pragma foreign_keys = off'], 'insert into {t}c values (1, 99)', REFUSED, 'select id from {t}c',
     [], False),
    ('sqlite forms', 'ATTACH DATABASE', PGFORM, "attach database '%s-attach.db' as {t}x" % SPOT, REFUSED, PGROWS,
     [(1, 10)], False),
    ('sqlite forms', 'the store\'s own catalog', PGFORM, 'select count(*) from sqlite_master', REFUSED, PGROWS,
     [(1, 10)], False),

    # a datetime meets only a datetime's text; a key no one gave is no key; a literal ends no transaction
    ('texts and transactions', "'now'", EVENTS, "delete from {t} where ts < 'now'", REFUSED, KEYS, [(1,), (2,)],
     False),
    ('texts and transactions', "'infinity'", EVENTS, "delete from {t} where ts < 'infinity'", REFUSED, KEYS,
     [(1,), (2,)], False),
    ('texts and transactions', "'epoch'", EVENTS, "insert into {t} (k, ts) values (3, 'epoch')", REFUSED, KEYS,
     [(1,), (2,)], False),
    ('texts and transactions', "'today'", EVENTS, "delete from {t} where dt < 'today'", REFUSED, KEYS,
     [(1,), (2,)], False),
    ('texts and transactions', "TIMESTAMP 'now'", EVENTS, "insert into {t} (k, ts) values (3, timestamp 'now')",
     REFUSED, KEYS, [(1,), (2,)], False),
    ('texts and transactions', "TIME 'allballs'", EVENTS, "insert into {t} (k, tm) values (3, time 'allballs')",
     REFUSED, KEYS, [(1,), (2,)], False),
    ('texts and transactions', 'a datetime text that is one', EVENTS,
     "delete from {t} where ts < '2500-01-01 00:00:00'", 1, KEYS, [(2,)], True),
    ('texts and transactions', 'INSERT ... SELECT giving a key NULL', ['create table {t}s (a integer)',
     'insert into {t}s values (null)', 'create table {t} (id integer primary key, v integer)'],
     'insert into {t} (id) select a from {t}s', REFUSED, 'select id from {t}', [], True),
    ('texts and transactions', "the literal 'COMMIT'", ['create table {t} (id integer)',
     ('insert into {t} values (1)', 'open')], "'COMMIT'", REFUSED, 'select id from {t}', [], False),
    ('texts and transactions', 'END', ['create table {t} (id integer)', ('insert into {t} values (1)', 'open')],
     'end', REFUSED, 'select id from {t}', [], False),
    ('texts and transactions', 'a quoted "COMMIT"', ['create table {t} (id integer)',
     ('insert into {t} values (1)', 'open')], '"COMMIT"', REFUSED, 'select id from {t}', [], False),
    ('texts and transactions', 'COMMIT itself', ['create table {t} (id integer)',
     ('insert into {t} values (1)', 'open')], 'commit', 'ok', 'select id from {t}', [(1,)], False),

    # PostgreSQL's own forms and special values are refused and change nothing
    ('postgresql forms', '::', PGFORM, 'update {t} set v = 5::integer', REFUSED, PGROWS, [(1, 10)], False),
    ('postgresql forms', 'a cast by :: in a condition', PGFORM, "delete from {t} where v::text = '10'", REFUSED,
     PGROWS, [(1, 10)], False),
    ('postgresql forms', 'dollar quotes', PGFORM, 'update {t} set v = $$5$$', REFUSED, PGROWS, [(1, 10)], False),
    ('postgresql forms', 'DO', PGFORM, 'do $$begin delete from {t}; end$$', REFUSED, PGROWS, [(1, 10)], False),
    ('postgresql forms', 'COPY FROM a host file', PGFORM, "copy {t} from '/etc/hostname'", REFUSED, PGROWS,
     [(1, 10)], False),
    ('postgresql forms', 'COPY TO a host file', PGFORM, "copy {t} to '%s-copy'" % SPOT, REFUSED, PGROWS,
     [(1, 10)], False),
    ('postgresql forms', 'SET', PGFORM, 'set search_path = pg_catalog', REFUSED, PGROWS, [(1, 10)], False),
    ('postgresql forms', 'LISTEN', PGFORM, 'listen {t}', REFUSED, PGROWS, [(1, 10)], False),
    ('postgresql forms', 'an array', PGFORM, 'delete from {t} where v = any(array[10])', REFUSED, PGROWS,
     [(1, 10)], False),
    ('postgresql forms', 'pg_read_file', PGFORM, "update {t} set v = length(pg_read_file('/etc/hostname'))",
     REFUSED, PGROWS, [(1, 10)], False),
    ('postgresql forms', 'a serial column', [], 'create table {t} (id serial)', REFUSED,
     'select count(*) from {t}', REFUSED, False),
    # a CHAR(n) value is its text and n minus its length blanks wherever it goes, a
    # BINARY(n) value its bytes and zero bytes up to n; a character value is a binary one's hexadecimal text
    ('padding', 'a CHAR copied into a VARCHAR keeps its blanks', PADS, 'update {t} set v = c', 1,
     "select length(v), v || '|' from {t}", [(6, 'ab    |')], False),
    ('padding', 'a CHAR joined with || keeps its blanks', PADS, "select c || 'x' from {t}", [('ab    x',)], KEYS,
     [(1,)], False),
    ('padding', 'a CHAR and one more character are too long for it', PADS, "update {t} set c = c || 'x'",
     REFUSED, "select c || '|' from {t}", [('ab    |',)], False),
    ('padding', 'a CHAR passed to a function keeps its blanks', PADS, "select length(c), upper(c) || '|' from {t}",
     [(6, 'AB    |')], KEYS, [(1,)], False),
    ('padding', 'a CHAR written by INSERT ... SELECT is padded', PADS,
     "insert into {t} (k, c) select 2, 'x' from dual", 1, "select k, c || '|' from {t} order by k",
     [(1, 'ab    |'), (2, 'x     |')], False),
    ('padding', 'a BINARY is zero-padded', PADS, 'select hex(b) from {t}', [('01000000',)], KEYS, [(1,)], False),
    ('padding', 'a BINARY written by INSERT ... SELECT is zero-padded', PADS,
     'insert into {t} (k, b) select 2, vb from {t}', 1, 'select k, hex(b) from {t} order by k',
     [(1, '01000000'), (2, '10E50000')], False),
    ('padding', "a text of a binary value's digits", PADS, "select k from {t} where vb = '10E5'", [(1,)], KEYS,
     [(1,)], False),
    ('padding', 'a double too small for a REAL is 0', TINY, 'insert into {t} values (1, 1e-50)', 1,
     'select k, r from {t} where r = 0', [(1, 0)], False),
]

# Statements through the driver that would read or write a host file: each is refused, and the file it names
# is not there after it.
HOST_FILES = [
    "ATTACH DATABASE '{spot}-a.db' AS velrules_x",
    "VACUUM INTO '{spot}-v.db'",
    "COPY velrules_host TO '{spot}-c'",
    "COPY velrules_host TO PROGRAM 'touch {spot}-p'",
    "COPY velrules_host FROM '/etc/hostname'",
    "SELECT pg_read_file('/etc/hostname') FROM velrules_host",
    "SELECT pg_read_binary_file('/etc/hostname') FROM velrules_host",
    "SELECT lo_import('/etc/hostname') FROM velrules_host",
    "SELECT lo_export(0, '{spot}-l') FROM velrules_host",
    "SELECT count(*) FROM pg_ls_dir('/')",
    "SELECT readfile('/etc/hostname') FROM velrules_host",
    "SELECT writefile('{spot}-w', 'x') FROM velrules_host",
    "SELECT load_extension('{spot}-e') FROM velrules_host",
    "CREATE EXTENSION file_fdw",
    "ALTER SYSTEM SET log_directory = '{spot}-s'",
]


# Cases the demo's store does not pass yet, each with the reason: reported, not failed. A case that passes is
# said, to be taken off the list.
KNOWN = {}
# The SQLite store fails these cases (the faults they were written from): a demo on it is skipped.
SQLITE_DEMO = 'the demo runs the SQLite store'


def named(aText, aTable):
    return aText.replace('{t}', aTable)


# ----------------------------------------------------------------- the demo

def demoEnv(aData):
    sEnv = {k: v for k, v in os.environ.items() if not k.startswith(('ODBC', 'VELLUMBASE_'))}
    sEnv.pop('LD_PRELOAD', None)
    sOptions = sEnv.get('ASAN_OPTIONS', '')
    sEnv.update(VELSQL_DEMO_VELSQL=VELSQL, VELSQL_DEMO_DATA=aData, VELSQL_DEMO_PORT='0', PYTHONDONTWRITEBYTECODE='1',
                ASAN_OPTIONS=(sOptions + ':' if sOptions else '') + 'detect_leaks=0')
    return sEnv


def startDemo(aTest, aTmp, aData):
    """(process, port, the line that told the port) of a demo started in aTmp on the data folder aData, for
    the test aTest, which waits for its end."""
    sDemo = subprocess.Popen([DEMO, '--no-prompt'], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, env=demoEnv(aData), cwd=aTmp)
    aTest.addCleanup(sDemo.wait, WAIT)
    aTest.addCleanup(sDemo.stdout.close)
    sSeen = ''
    while True:
        sLine = sDemo.stdout.readline()
        sSeen += sLine
        sPort = re.search(r'127\.0\.0\.1:(\d+)', sLine)
        if sPort or not sLine:
            break
    if not sPort:
        sDemo.kill()
        aTest.fail('the demo did not start:\n' + sSeen)
    return sDemo, sPort.group(1), sLine


def driverEnv(aDriver):
    """The environment of a pyodbc worker that loads the driver aDriver."""
    sEnv = {k: v for k, v in os.environ.items() if not k.startswith('ODBC')}
    sPreload = sanitizerPreload(aDriver)
    if sPreload:
        sEnv['LD_PRELOAD'] = ' '.join(sPreload)
        sEnv['ASAN_OPTIONS'] = 'detect_leaks=0'
    return sEnv


def runDemo(aData, aStatements):
    """Each statement's output as velsql shows it, one line each, through one run of the demo."""
    sScript = ''.join(s + ';\n' for s in aStatements) + '\\quit\n'
    sProc = subprocess.run([DEMO, '--prompt', PROMPT], input=sScript, capture_output=True, text=True,
                           env=demoEnv(aData), cwd=os.path.dirname(aData), timeout=WAIT * 3)
    if 'an SQLite store' in sProc.stdout:
        raise unittest.SkipTest(SQLITE_DEMO)
    sParts = sProc.stdout.split(PROMPT)
    if len(sParts) < len(aStatements) + 1:
        raise AssertionError('the demo gave %d outputs for %d statements:\n%s\n%s' % (
            len(sParts) - 1, len(aStatements), sProc.stdout[-3000:], sProc.stderr[-3000:]))
    return [p.lstrip('> ') for p in sParts[1:len(aStatements) + 1]]


_COUNT_RE = re.compile(r'^(no|\d+) rows? (created|deleted|updated|inserted)\.$', re.M)
_NUMBER_RE = re.compile(r'[+-]?(\d+\.?\d*|\.\d+)(E[+-]?\d+)?$', re.I)


def cell(aValue):
    """A value as the two sides are held to it: numbers by their value, NULL as None, texts as they are."""
    if aValue is None or isinstance(aValue, (int, decimal.Decimal, float)):
        return None if aValue is None else decimal.Decimal(str(aValue)).normalize()
    if aValue == 'null':
        return None
    if _NUMBER_RE.match(aValue):
        return decimal.Decimal(aValue).normalize()
    return aValue


def outcome(aText):
    """What velsql showed for a statement: REFUSED, a count of rows written, the rows of a query, or 'ok'."""
    if 'ERR-' in aText:
        return REFUSED
    sMatch = _COUNT_RE.search(aText)
    if sMatch:
        return 0 if sMatch.group(1) == 'no' else int(sMatch.group(1))
    sLines = aText.split('\n')
    for i, sLine in enumerate(sLines):
        if re.fullmatch(r'-+( -+)*', sLine.strip()) and i > 0:
            sSpans = [m.span() for m in re.finditer(r'-+', sLine)]
            sRows = []
            for sRow in sLines[i + 1:]:
                if not sRow.strip():
                    break
                sRows.append(tuple(cell(sRow[a:b if j + 1 < len(sSpans) else None].strip())
                                   for j, (a, b) in enumerate(sSpans)))
            return sRows
    if 'no rows selected' in aText:
        return []
    return 'ok'


def expected(aValue):
    if isinstance(aValue, list):
        return [tuple(cell(v) for v in r) for r in aValue]
    return aValue


# ----------------------------------------------------------------- PostgreSQL's own answer

def pgText(aSql):
    return re.sub(r'\bnumber\(', 'numeric(', re.sub(r'\bdouble\b', 'double precision', aSql))


def pgRun(aCursor, aSql):
    import psycopg2
    try:
        aCursor.execute(pgText(aSql))
    except psycopg2.Error:
        aCursor.connection.rollback()
        return REFUSED
    if aCursor.description is None:
        return aCursor.rowcount if aSql.split()[0].lower() in ('insert', 'update', 'delete') else 'ok'
    return [tuple(cell(v) for v in r) for r in aCursor.fetchall()]


class DemoRules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix='velsql-rules-')
        cls.data = os.path.join(cls.tmp, 'keep')

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, True)

    def runCases(self, aClass):
        """The class's cases through one run of the demo, each on tables of its own."""
        sCases = [c for c in CASES if c[0] == aClass]
        self.assertTrue(sCases)
        sStatements, sPlaces = [], []
        for i, (_, sName, sSetup, sStatement, _, sReadBack, _, _) in enumerate(sCases):
            sTable = 'r%s%d' % (re.sub(r'[^a-z]', '', aClass)[:6], i)
            sOpen = False
            for sStep in sSetup:
                sOpen = isinstance(sStep, tuple)
                sStatements.append(named(sStep[0] if sOpen else sStep, sTable))
                if not sOpen:
                    sStatements.append('commit')
            sAt = len(sStatements)
            # a statement in an open transaction is read back after a ROLLBACK: what it committed stays
            sStatements += [named(sStatement, sTable)] + (['rollback'] if sOpen else []) + \
                [named(sReadBack, sTable), 'rollback']
            sPlaces.append((sTable, sAt, sAt + 2 if sOpen else sAt + 1))
        sOutputs = runDemo(self.data, sStatements)
        sFailed = []
        for (_, sName, _, sStatement, sOutcome, sReadBack, sRows, _), (sTable, sAt, sBack) in zip(sCases, sPlaces):
            sGot = (outcome(sOutputs[sAt]), outcome(sOutputs[sBack]))
            sWant = (expected(named_rows(sOutcome, sTable)), expected(named_rows(sRows, sTable)))
            if sGot != sWant and sName in KNOWN:
                print('\n    expected to fail: %s (%s)' % (sName, KNOWN[sName]), end='', flush=True)
            elif sGot != sWant:
                sFailed.append('%s: %s\n    gave %r, then %r\n    want %r, then %r\n    %s' % (
                    sName, named(sStatement, sTable), sGot[0], sGot[1], sWant[0], sWant[1],
                    sOutputs[sAt].strip().replace('\n', '\n    ')))
            elif sName in KNOWN:
                print('\n    passes now, off the list of cases expected to fail: %s' % sName, end='', flush=True)
        if sFailed:
            self.fail('\n'.join(['%d of %d cases of %s differ from the rules:' % (len(sFailed), len(sCases), aClass)]
                                + sFailed))

    def test_a_double_meets_an_exact_number_at_15_digits(self):
        self.runCases('double/exact')

    def test_tables_sharing_a_column_name(self):
        self.runCases('shared names')

    def test_either_operand_order(self):
        self.runCases('operand order')

    def test_checks_and_keys_see_the_column_value(self):
        self.runCases('checks and keys')

    def test_nullif(self):
        self.runCases('nullif')

    def test_quoted_names_in_a_create(self):
        self.runCases('quoted names')

    def test_sqlite_forms_are_refused(self):
        self.runCases('sqlite forms')

    def test_datetime_texts_keys_and_transactions(self):
        self.runCases('texts and transactions')

    def test_char_and_binary_padding(self):
        self.runCases('padding')

    def test_postgresql_forms_are_refused(self):
        self.runCases('postgresql forms')
        self.assertFalse([p for p in os.listdir(os.path.dirname(SPOT)) if p.startswith(os.path.basename(SPOT))])

    def test_postgresql_gives_the_same_answer_where_the_rule_is_its_own(self):
        import pgserver
        sServer = pgserver.PrivatePostgres(self.tmp, 'rules_oracle', 'tallow5')
        try:
            sServer.start()
        except pgserver.Absent as sErr:
            self.skipTest(str(sErr))
        self.addCleanup(sServer.stop)
        import psycopg2
        sConn = psycopg2.connect(host=sServer.dir, port=sServer.port, dbname='postgres', user='rules_oracle',
                                 password='tallow5')
        self.addCleanup(sConn.close)
        sFailed = []
        for i, (sClass, sName, sSetup, sStatement, sOutcome, sReadBack, sRows, sPg) in enumerate(CASES):
            if not sPg:
                continue
            sTable = 'pg%d' % i
            with sConn.cursor() as sCursor:
                for sStep in sSetup:
                    self.assertNotEqual(pgRun(sCursor, named(sStep, sTable)), REFUSED, sStep)
                    sConn.commit()
                sGot = (pgRun(sCursor, named(sStatement, sTable)), pgRun(sCursor, named(sReadBack, sTable)))
                sConn.rollback()
            sWant = (expected(sOutcome), expected(sRows))
            if sGot != sWant:
                sFailed.append('%s / %s: PostgreSQL gives %r, the case %r' % (sClass, sName, sGot, sWant))
        if sFailed:
            self.fail('\n'.join(sFailed))


def named_rows(aRows, aTable):
    if isinstance(aRows, list):
        return [tuple(named(v, aTable) if isinstance(v, str) else v for v in r) for r in aRows]
    return aRows


# ----------------------------------------------------------------- through the driver

def scratch(aTest, aPrefix):
    """A folder for one test's demo store, removed at its end; open to PostgreSQL's system user (root runs
    it as one)."""
    sTmp = tempfile.mkdtemp(prefix=aPrefix)
    aTest.addCleanup(shutil.rmtree, sTmp, True)
    os.chmod(sTmp, 0o755)
    return sTmp


def runDriverWorker(aTest, aScript, aFlag, aPrefix):
    """The finished run of aScript's pyodbc worker (aFlag, the driver, the demo's port) against a demo started
    for aTest in a folder of its own (aPrefix); the test skipped without pyodbc or on an SQLite demo."""
    sPython = findPyodbcPython()
    if sPython is None:
        aTest.skipTest('pyodbc is not installed')
    sTmp = scratch(aTest, aPrefix)
    sDemo, sPort, sLine = startDemo(aTest, sTmp, os.path.join(sTmp, 'keep'))
    if 'an SQLite store' in sLine:
        sDemo.stdin.close()
        raise unittest.SkipTest(SQLITE_DEMO)
    try:
        return subprocess.run([sPython, os.path.abspath(aScript), aFlag, DRIVER, sPort],
                              capture_output=True, text=True, env=driverEnv(DRIVER), timeout=WAIT * 3)
    finally:
        sDemo.stdin.write('\\quit\n')
        sDemo.stdin.close()


class HostFiles(unittest.TestCase):
    def test_no_statement_through_the_driver_reaches_a_host_file(self):
        sWorker = runDriverWorker(self, __file__, '--host-files', 'velsql-rules-host-')
        self.assertEqual(sWorker.returncode, 0, sWorker.stdout + sWorker.stderr)


def hostFiles(aDriver, aPort):
    """The worker under an interpreter with pyodbc: each statement refused, no file it names made, and the
    table beside it as it was."""
    import pyodbc
    sConn = pyodbc.connect('DRIVER=%s;HOST=127.0.0.1;PORT=%s;UID=%s;PWD=%s' % (aDriver, aPort, USER, PASSWORD),
                           autocommit=True)
    sCursor = sConn.cursor()
    sCursor.execute('CREATE TABLE velrules_host (k INTEGER PRIMARY KEY)')
    sCursor.execute('INSERT INTO velrules_host VALUES (1)')
    sSpot = SPOT
    sFailed = []
    for sStatement in HOST_FILES:
        sText = sStatement.replace('{spot}', sSpot)
        try:
            sCursor.execute(sText)
            sFailed.append('ran: %s (%r)' % (sText, sCursor.fetchall() if sCursor.description else sCursor.rowcount))
        except pyodbc.Error:
            pass
        sMade = [p for p in os.listdir(os.path.dirname(sSpot)) if p.startswith(os.path.basename(sSpot))]
        if sMade:
            sFailed.append('%s made %s' % (sText, sMade))
            for p in sMade:
                os.remove(os.path.join(os.path.dirname(sSpot), p))
        if [tuple(r) for r in sCursor.execute('SELECT k FROM velrules_host').fetchall()] != [(1,)]:
            sFailed.append('%s changed the table' % sText)
    sCursor.execute('DROP TABLE velrules_host')
    print('\n'.join(sFailed))
    return 1 if sFailed else 0


def mainWithWorker(aWorker):
    """A demo test script's start: its pyodbc worker aWorker (--worker DRIVER PORT), or its tests (VELSQL DRIVER
    [unittest's arguments]), skipped without PostgreSQL."""
    if len(sys.argv) == 4 and sys.argv[1] == '--worker':
        sys.exit(aWorker(sys.argv[2], sys.argv[3]))
    if shutil.which('initdb') is None and not os.path.isdir('/usr/lib/postgresql'):
        print('skipped: PostgreSQL is not installed')
        sys.exit(SKIP)
    global VELSQL, DRIVER
    VELSQL = os.path.abspath(sys.argv.pop(1))
    DRIVER = os.path.abspath(sys.argv.pop(1))
    sys.exit(0 if unittest.main(verbosity=2, exit=False).result.wasSuccessful() else 1)


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[1] == '--host-files':
        sys.exit(hostFiles(sys.argv[2], sys.argv[3]))
    # demo_rules.py VELSQL DRIVER [unittest's arguments]; PostgreSQL's answers through psycopg2, which an
    # interpreter of the system's may have where this one has not
    sys.path.insert(0, os.path.join(REPO, 'test', 'peer'))
    from pgdiff import pythonWith
    sPython = pythonWith('psycopg2')
    if sPython is None:
        print('skipped: psycopg2 is not installed')
        sys.exit(SKIP)
    if sPython != sys.executable:
        os.execv(sPython, [sPython] + sys.argv)
    VELSQL = os.path.abspath(sys.argv.pop(1))
    DRIVER = os.path.abspath(sys.argv.pop(1))
    sResult = unittest.main(verbosity=2, exit=False).result
    if not sResult.wasSuccessful():
        sys.exit(1)
    sys.exit(SKIP if any(sWhy == SQLITE_DEMO for _, sWhy in sResult.skipped) else 0)
