#!/usr/bin/env python3
"""The demo's sample dictionary as a session meets it, through ./velsql-demo and through the driver on the
demo's peer: a session reads its own uncommitted tables in the dictionary and no longer after a ROLLBACK,
the DDL commands read the dictionary's flags, the driver's catalog queries are answered, and the dictionary
is read only: no ATTACH, no PRAGMA, no change of its tables, no file made on the host.

    demo_dictionary.py VELSQL DRIVER [unittest's arguments]

Exit code 77 when pyodbc or PostgreSQL's programs are missing."""
import os
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import demo_rules  # noqa: E402
from demo_session import REFUSED, runLines  # noqa: E402

# a host file no statement may make: unique per run, so that an earlier run leaves no false witness
SPOT = os.path.join(tempfile.gettempdir(), 'veldict-%d' % os.getpid())
TABLES = "select count(*) from INFORMATION_SCHEMA.TABLES@LOCAL where TABLE_NAME = '%s'"

# (line, what velsql shows of it: a regular expression, or REFUSED for an ERR- line)
THROUGH_VELSQL = [
    # the session's own table, not committed, is in its dictionary until the ROLLBACK takes it back
    ('create table dvis (a integer, b varchar(4))', r'created'),
    (TABLES % 'DVIS', r'(?m)^ *1$'),
    ('\\desc dvis', r'(?m)^B +CHARACTER VARYING\(4 CHAR\) +TRUE'),
    ('rollback', r''),
    (TABLES % 'DVIS', r'(?m)^ *0$'),
    ('\\desc dvis', REFUSED),
    # the DDL commands read the dictionary's flags (MIN and MAX of BOOLEAN) and the catalog's name
    ('create table dflag (k integer primary key, b boolean)', r'created'),
    ('\\ddl_table dflag', r'(?s)PRIMARY KEY.*"K" ASC NULLS LAST.*TABLESPACE'),
    ('select current_catalog() from dual', r'(?m)^VELLUMDB'),
    ('drop table dflag', r'dropped'),
    # the dictionary is read only, and no engine of its own runs what it takes
    ("attach database (select '%s-a.db' from DEFINITION_SCHEMA.USERS) as p" % SPOT, REFUSED),
    ("attach database '%s-b.db' as q" % SPOT, REFUSED),
    ("pragma table_info('USERS')", REFUSED),
    ('pragma DEFINITION_SCHEMA.table_info(USERS)', REFUSED),
    ('insert into DEFINITION_SCHEMA.USERS (AUTH_ID) values (99)', REFUSED),
    ("update DEFINITION_SCHEMA.AUTHORIZATIONS set AUTHORIZATION_NAME = 'X'", REFUSED),
    ('delete from FIXED_TABLE_SCHEMA.X$CLUSTER_MEMBER@LOCAL', REFUSED),
    ('drop table DEFINITION_SCHEMA.USERS', REFUSED),
    ('commit', r''),
    ('select count(*) from DEFINITION_SCHEMA.USERS where AUTH_ID = 99', r'(?m)^ *0$'),
    ('select count(*) from DEFINITION_SCHEMA.AUTHORIZATIONS where AUTHORIZATION_NAME = \'X\'', r'(?m)^ *0$'),
    ('select MEMBER_NAME from FIXED_TABLE_SCHEMA.X$CLUSTER_MEMBER@LOCAL', r'(?m)^M1 *$'),
]


def spotFiles():
    sFolder, sBase = os.path.split(SPOT)
    return sorted(f for f in os.listdir(sFolder) if f.startswith(sBase))


class ThroughVelsql(unittest.TestCase):
    def test_own_tables_seen_ddl_read_and_the_dictionary_read_only(self):
        sTmp = demo_rules.scratch(self, 'velsql-dictionary-')
        sOutputs = runLines(os.path.join(sTmp, 'keep'), [l for l, _ in THROUGH_VELSQL])
        sFailed = []
        for (sLine, sWant), sGot in zip(THROUGH_VELSQL, sOutputs):
            sRefused = 'ERR-' in sGot
            if sRefused != (sWant == REFUSED) or sWant != REFUSED and not re.search(sWant, sGot):
                sFailed.append('%s\n    gave %s' % (sLine, sGot.strip().replace('\n', '\n    ')))
        self.assertEqual(sFailed, [])
        self.assertEqual(spotFiles(), [])


def throughTheDriver(aDriver, aPort):
    """The worker under an interpreter with pyodbc: the catalog functions on a table the session made
    and has not committed, held to its declaration, then after its ROLLBACK; and the dictionary read only."""
    import pyodbc
    sConn = pyodbc.connect('DRIVER=%s;HOST=127.0.0.1;PORT=%s;UID=%s;PWD=%s' % (
        aDriver, aPort, demo_rules.USER, demo_rules.PASSWORD), autocommit=False)
    sConn.setdecoding(pyodbc.SQL_CHAR, encoding='utf-8')
    sConn.setencoding(encoding='utf-8')
    sCursor = sConn.cursor()
    sFailed = []

    def check(aWhat, aGot, aWant):
        if aGot != aWant:
            sFailed.append('%s: gave %r, want %r' % (aWhat, aGot, aWant))

    sCursor.execute('create table "Dbin" (id number(6) primary key, tag char(2) not null, seen timestamp(3))')
    sCursor.execute('create index dbin_seen on "Dbin" (seen desc)')
    # (catalog call, its arguments, what is read of each row, the rows)
    for sCall, sArgs, sPick, sWant in [
            ('tables', {'table': 'Dbin'}, lambda r: (r[2], r[3]), [('Dbin', 'TABLE')]),
            ('columns', {'table': 'Dbin'}, lambda r: (r[3], r[5], r[6], r[10]),
             [('ID', 'NUMBER', 6, 0), ('TAG', 'CHARACTER', 2, 0), ('SEEN', 'TIMESTAMP WITHOUT TIME ZONE', 23, 1)]),
            ('primaryKeys', {'table': 'Dbin'}, lambda r: (r[3], r[4], r[5]), [('ID', 1, 'Dbin_PK')]),
            ('statistics', {'table': 'Dbin'}, lambda r: (r[5], r[8], r[9]),
             [('Dbin_PK', 'ID', 'A'), ('DBIN_SEEN', 'SEEN', 'D')]),
            ('rowIdColumns', {'table': 'Dbin'}, lambda r: (r[1], r[3]), [('ROWID', 'ROWID')])]:
        try:
            sRows = [sPick(r) for r in getattr(sCursor, sCall)(**sArgs).fetchall()]
        except pyodbc.Error as sErr:
            sRows = str(sErr)
        check('%s %r, not committed' % (sCall, sArgs), sRows, sWant)
    sConn.rollback()
    check('tables after the rollback', [tuple(r)[2] for r in sCursor.tables(table='Dbin').fetchall()], [])
    check('columns after the rollback', [tuple(r)[3] for r in sCursor.columns(table='Dbin').fetchall()], [])
    for sSql in ["attach database (select '%s-c.db' from DEFINITION_SCHEMA.USERS) as p" % SPOT,
                 'pragma DEFINITION_SCHEMA.table_info(USERS)',
                 'insert into DEFINITION_SCHEMA.USERS (AUTH_ID) values (?)',
                 'delete from INFORMATION_SCHEMA.TABLES']:
        try:
            sCursor.execute(sSql, *([98] if '?' in sSql else []))
            sFailed.append('ran: %s' % sSql)
        except pyodbc.Error:
            pass
        sConn.rollback()
    check('users', sCursor.execute('select count(*) from DEFINITION_SCHEMA.USERS where AUTH_ID = 98').fetchall()[0][0], 0)
    check('dual', [tuple(r) for r in sCursor.execute('select * from dual').fetchall()], [('X',)])
    print('\n'.join(sFailed))
    return 1 if sFailed else 0


class ThroughTheDriver(unittest.TestCase):
    def test_catalog_functions_see_the_sessions_own_tables_and_the_dictionary_read_only(self):
        sWorker = demo_rules.runDriverWorker(self, __file__, '--worker', 'velsql-dictionary-driver-')
        self.assertEqual(sWorker.returncode, 0, sWorker.stdout + sWorker.stderr)
        self.assertEqual(spotFiles(), [])


if __name__ == '__main__':
    demo_rules.mainWithWorker(throughTheDriver)
