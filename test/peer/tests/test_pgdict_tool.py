"""The tool's DESC and DDL commands and the driver's catalog functions on the PostgreSQL store, through the
peer (--pg --live-dictionary) as a user runs them: what DESC says of each type, the DDL that DDL_TABLE prints
run again on the store making a table PostgreSQL's catalog cannot tell from the first, and what the catalog
functions answer held to PostgreSQL's catalog.

Needs the tool and the driver (VEL_VELSQL, VEL_DRIVER, set by the build), unixODBC with pyodbc for the
catalog functions, and a private PostgreSQL cluster.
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

# the store's client library, found as the store finds it
try:
    import psycopg2  # PostgreSQL's own client beside the store's, for the oracle's side
    import psycopg2.errors
    import psycopg2.extensions
except ImportError:
    psycopg2 = None

# the driver's tests under unixODBC: how they find pyodbc and load a sanitized driver
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'layer', 'TavoroLibrary',
                                'ODBC', 'dev', 'test', 'manager'))
import manager_test  # noqa: E402
USER, PASSWORD = 'ROAMER', 'compass-rose'

_gDir = _gServer = _gDsn = _gPeer = _gPort = _gViolations = None


def setUpModule():
    global _gDir, _gServer, _gDsn, _gPeer, _gPort, _gViolations
    if not os.environ.get('VEL_VELSQL'):
        raise unittest.SkipTest('VEL_VELSQL names no tool (the build sets it)')
    _gDir, _gServer, _gDsn, _gPeer, _gPort, _gViolations = peerOnStore('velpeer-pgdict-tool-', '6125', USER, PASSWORD)


def tearDownModule():
    stopPeerAndStore(_gPeer, _gViolations, _gServer, _gDir)


def velsql(aScript):
    """The tool's output of a script run with --import."""
    return velsqlImport(_gDir, USER, PASSWORD, aScript)


def pgTable(aName):
    """PostgreSQL's own account of a table of the store: its columns (type, NOT NULL, default, comment),
    its key and unique constraints (definition and the system's name), its other indexes' definitions
    and its comment."""
    with psycopg2.connect(_gDsn) as sConn, sConn.cursor() as sCursor:
        sCursor.execute('SELECT oid FROM pg_class WHERE relname = %s AND relnamespace = %s::regnamespace',
                        (pgnames.pgName(aName), pgnames.USER_SCHEMA))
        sRow = sCursor.fetchone()
        if sRow is None:
            return None
        sOid = sRow[0]
        sCursor.execute('SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, '
                        'pg_get_expr(d.adbin, d.adrelid), col_description(a.attrelid, a.attnum) FROM pg_attribute a '
                        'LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum '
                        'WHERE a.attrelid = %s AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum', (sOid,))
        sColumns = sCursor.fetchall()
        sCursor.execute("SELECT contype, pg_get_constraintdef(oid) FROM pg_constraint WHERE conrelid = %s "
                        "AND contype IN ('p', 'u') ORDER BY contype, pg_get_constraintdef(oid)", (sOid,))
        sKeys = sCursor.fetchall()
        sCursor.execute('SELECT regexp_replace(pg_get_indexdef(i.indexrelid), \'INDEX \\S+ ON\', \'INDEX ON\'), '
                        "obj_description(i.indexrelid, 'pg_class') FROM pg_index i WHERE i.indrelid = %s AND NOT "
                        'EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = i.indexrelid AND c.conrelid = %s) '
                        'ORDER BY 1', (sOid, sOid))
        sIndexes = sCursor.fetchall()
        sCursor.execute("SELECT obj_description(%s, 'pg_class')", (sOid,))
        return {'columns': sColumns, 'keys': sKeys, 'indexes': sIndexes, 'comment': sCursor.fetchone()[0]}


def listing(aOutput, aCommand):
    """The lines the tool printed for one command of the script, up to the next command."""
    sAt = aOutput.index(aCommand + '\n') + len(aCommand) + 1
    sEnd = re.search(r'^(?:\\|select|create|drop|insert|comment)', aOutput[sAt:], re.M | re.I)
    return [l.rstrip() for l in aOutput[sAt:sAt + sEnd.start() if sEnd else None].strip('\n').split('\n')]


class DescTest(unittest.TestCase):
    # the system's declaration -> DESC's TYPE and IS_NULLABLE
    CASES = [
        ('NUMBER(10,2) NOT NULL', 'NUMBER(10,2)', 'FALSE'), ('NUMBER(8)', 'NUMBER(8,0)', 'TRUE'),
        ('NUMBER', 'NUMBER', 'TRUE'), ('NATIVE_SMALLINT', 'NATIVE_SMALLINT', 'TRUE'),
        ('NATIVE_INTEGER', 'NATIVE_INTEGER', 'TRUE'), ('NATIVE_BIGINT', 'NATIVE_BIGINT', 'TRUE'),
        ('NATIVE_REAL', 'NATIVE_REAL', 'TRUE'), ('NATIVE_DOUBLE', 'NATIVE_DOUBLE', 'TRUE'),
        ('BOOLEAN', 'BOOLEAN', 'TRUE'),
        ('VARCHAR(40)', 'CHARACTER VARYING(40 CHAR)', 'TRUE'), ('VARCHAR(9 OCTETS)', 'CHARACTER VARYING(9)', 'TRUE'),
        ('CHAR(3) NOT NULL', 'CHARACTER(3 CHAR)', 'FALSE'), ('CHAR(2 OCTETS)', 'CHARACTER(2)', 'TRUE'),
        ('LONG VARCHAR', 'CHARACTER LONG VARYING', 'TRUE'), ('BINARY(4)', 'BINARY(4)', 'TRUE'),
        ('VARBINARY(16)', 'BINARY VARYING(16)', 'TRUE'), ('LONG VARBINARY', 'BINARY LONG VARYING', 'TRUE'),
        ('DATE', 'DATE', 'TRUE'), ('TIME(0)', 'TIME(0) WITHOUT TIME ZONE', 'TRUE'),
        ('TIMESTAMP', 'TIMESTAMP(6) WITHOUT TIME ZONE', 'TRUE'),
        ('TIMESTAMP(3) WITH TIME ZONE', 'TIMESTAMP(3) WITH TIME ZONE', 'TRUE'),
        ('INTERVAL DAY TO SECOND', 'INTERVAL DAY(2) TO SECOND(6)', 'TRUE'),
        ('INTERVAL YEAR TO MONTH', 'INTERVAL YEAR(2) TO MONTH', 'TRUE'),
        ('INTERVAL SECOND(2,3)', 'INTERVAL SECOND(2,3)', 'TRUE'),
        ('INTERVAL HOUR TO MINUTE', 'INTERVAL HOUR(2) TO MINUTE', 'TRUE'),
    ]

    def test_desc_says_each_type_as_declared(self):
        sOutput = velsql('create table TYPED (%s);\n\\desc TYPED\ndrop table TYPED;\n' % ', '.join(
            'C%d %s' % (i, sDecl) for i, (sDecl, _, _) in enumerate(self.CASES)))
        # the rows of every page, without its header
        sRows = [l for l in listing(sOutput, '\\desc TYPED') if l and not l.startswith(('COLUMN_NAME', '---'))]
        for i, (sDecl, sType, sNullable) in enumerate(self.CASES):
            with self.subTest(decl=sDecl):
                self.assertEqual(sRows[i].split(None, 1)[1].rsplit(None, 1), [sType, sNullable], sOutput)

    def test_desc_and_idesc_of_keys_indexes_and_names(self):
        sOutput = velsql(
            'create table "Shelf" ("id" NUMBER(4) primary key, Code CHAR(3) not null check (Code <> \'x\'), '
            '"a b" VARCHAR(5), constraint "Shelf code" unique (Code, "a b"), constraint "self ref" foreign key ("id") '
            'references "Shelf" ("id"), check ("id" > 0 and "a b" is not null));\n'
            'create index "Shelf idx" on "Shelf" ("a b" desc, CODE);\n'
            '\\desc "Shelf"\n\\idesc "Shelf idx"\n\\desc NOPE\n\\desc ROAMER.NOPE\ndrop table "Shelf";\n')
        self.assertEqual(listing(sOutput, '\\desc "Shelf"'), [
            'COLUMN_NAME TYPE                      IS_NULLABLE',
            '----------- ------------------------- -----------',
            'id          NUMBER(4,0)               FALSE',
            'CODE        CHARACTER(3 CHAR)         FALSE',
            'a b         CHARACTER VARYING(5 CHAR) TRUE',
            '',
            'INDEX_NAME TABLESPACE_NAME INDEX_TYPE IS_UNIQUE COLUMNS',
            '---------- --------------- ---------- --------- --------',
            'Shelf_PK   RAM_DATA_VOL    BTREE      TRUE      id',
            'Shelf code RAM_DATA_VOL    BTREE      TRUE      CODE,a b',
            'Shelf idx  RAM_DATA_VOL    BTREE      FALSE     a b,CODE',
            '',
            'CONSTRAINT_NAME     CONSTRAINT_TYPE ASSOCIATED_INDEX COLUMNS',
            '------------------- --------------- ---------------- --------',
            'Shelf_id_NOT_NULL   NOT NULL                         id',
            'Shelf_CODE_NOT_NULL NOT NULL                         CODE',
            'Shelf_PK            PRIMARY KEY     Shelf_PK         id',
            'Shelf code          UNIQUE          Shelf code       CODE,a b',
            'self ref            FOREIGN KEY                      id',
            'Shelf_CK_1          CHECK                            CODE',
            'Shelf_CK_2          CHECK                            id,a b'])
        self.assertEqual(listing(sOutput, '\\idesc "Shelf idx"'), [
            'COLUMN_NAME ORDINAL_POSITION IS_ASCENDING_ORDER IS_NULLS_FIRST',
            '----------- ---------------- ------------------ --------------',
            'a b                        1 FALSE              TRUE',
            'CODE                       2 TRUE               FALSE'])
        for sCommand in ('\\desc NOPE', '\\desc ROAMER.NOPE'):
            self.assertEqual(listing(sOutput, sCommand), ['ERR-42S02(90020): table or view does not exist: NOPE'])


class RoundTripTest(unittest.TestCase):
    """DDL_TABLE's statements, run again after the table is dropped, make the same table."""
    # (table, the statements that make it)
    CASES = [
        ('CRATE', ["create table CRATE (ID NUMBER(10,2) not null primary key, LABEL VARCHAR(40) default 'none', "
                   'KEPT TIMESTAMP, SPAN INTERVAL DAY TO SECOND, CODE CHAR(3) not null, unique (CODE))',
                   'create index CRATE_LABEL_IDX on CRATE (LABEL desc, KEPT)',
                   "comment on table CRATE is 'crates on the shelf'",
                   "comment on column CRATE.LABEL is 'what the lid''s for'"]),
        ('EVERY_TYPE', ['create table EVERY_TYPE (N NUMBER, N2 NUMBER(5,2) default -1.5, I NATIVE_INTEGER default 7, '
                        'S NATIVE_SMALLINT, B NATIVE_BIGINT, R NATIVE_REAL, D NATIVE_DOUBLE, F BOOLEAN default TRUE, '
                        'V VARCHAR(9 OCTETS), C CHAR(2 OCTETS), L LONG VARCHAR, X BINARY(4), Y VARBINARY(16), '
                        'Z LONG VARBINARY, DT DATE, T TIME(0), TZ TIMESTAMP(3) WITH TIME ZONE, '
                        'YM INTERVAL YEAR TO MONTH, SEC INTERVAL SECOND(2,3))']),
        ('Quoted', ['create table "Quoted" ("lower" NUMBER(3) not null, "a b" VARCHAR(4), "Ünï" CHAR(1), '
                    'constraint "Quoted key" primary key ("lower", "Ünï"), constraint "lower uk" unique ("a b"))',
                    'create unique index "quoted idx" on "Quoted" ("Ünï" desc)',
                    'comment on column "Quoted"."a b" is \'a "b"\'']),
    ]

    def test_ddl_table_makes_the_same_table_again(self):
        for sTable, sStatements in self.CASES:
            with self.subTest(table=sTable):
                sQuoted = '"%s"' % sTable.replace('"', '""')
                velsql(''.join(s + ';\n' for s in sStatements))
                sBefore = pgTable(sTable)
                self.assertIsNotNone(sBefore)
                sDesc = listing(velsql('\\desc %s\n' % sQuoted), '\\desc %s' % sQuoted)
                sOutput = velsql("\\spool 'again.sql'\n\\ddl_table %s\n\\spool off\ndrop table %s;\n"
                                 "\\i 'again.sql'\n\\desc %s\n" % (sQuoted, sQuoted, sQuoted))
                # the file holds the command too, which finds no table until the statements after it ran
                self.assertEqual(re.findall('ERR-.*', sOutput.split("\\i 'again.sql'")[1]),
                                 ['ERR-HY000(40051): invalid object identifier'], sOutput)
                self.assertEqual(pgTable(sTable), sBefore)
                self.assertEqual(listing(sOutput, '\\desc %s' % sQuoted), sDesc)
                velsql('drop table %s;\n' % sQuoted)


    def test_ddl_view_makes_the_same_view_again(self):
        velsql('create table SHELF (ID NUMBER(4), "Lid" VARCHAR(8));\n'
               'create view SHELF_V as select ID, "Lid" as "lid", ID * 2 as TWICE from SHELF where ID > 0;\n')
        sBefore = velsql('\\desc SHELF_V\n\\ddl_view SHELF_V\n')
        self.assertIn('AS select ID, "Lid" as "lid", ID * 2 as TWICE from SHELF where ID > 0', sBefore)
        sOutput = velsql("\\spool 'view.sql'\n\\ddl_view SHELF_V\n\\spool off\ndrop view SHELF_V;\n"
                         "\\i 'view.sql'\n")
        self.assertEqual(re.findall('ERR-.*', sOutput.split("\\i 'view.sql'")[1]),
                         ['ERR-HY000(40051): invalid object identifier'], sOutput)
        self.assertEqual(velsql('\\desc SHELF_V\n\\ddl_view SHELF_V\n'), sBefore)
        velsql('drop view SHELF_V;\ndrop table SHELF;\n')

class CatalogFunctionsTest(unittest.TestCase):
    """SQLTables, SQLColumns, SQLPrimaryKeys, SQLForeignKeys and SQLStatistics through unixODBC, against
    what PostgreSQL's catalog holds of the same tables."""
    TABLES = [
        'create table PARENT (ID NUMBER(6) primary key, CODE CHAR(3) not null, unique (CODE))',
        'create table "Child" ("id" NATIVE_INTEGER not null, PARENT_ID NUMBER(6) references PARENT on delete cascade, '
        'CODE CHAR(3), "Note" VARCHAR(10 OCTETS), KEPT TIMESTAMP(3), '
        'constraint "Child fk" foreign key (CODE) references PARENT (CODE) on update set null)',
        'create index CHILD_KEPT on "Child" (KEPT desc, "id")',
        'create view CHILD_V as select "id", KEPT from "Child"',
    ]
    # the declared types of "Child", as the catalog functions name them
    CHILD_TYPES = ['NATIVE_INTEGER', 'NUMBER', 'CHARACTER', 'CHARACTER VARYING', 'TIMESTAMP WITHOUT TIME ZONE']

    @classmethod
    def setUpClass(cls):
        cls.mPython = manager_test.findPyodbcPython()
        if not os.environ.get('VEL_DRIVER') or cls.mPython is None or not shutil.which('odbcinst'):
            raise unittest.SkipTest('the driver (VEL_DRIVER), unixODBC or pyodbc is missing')
        sDir = os.path.join(_gDir, 'odbc')
        os.makedirs(sDir, exist_ok=True)
        with open(os.path.join(sDir, 'odbcinst.ini'), 'w') as f:
            f.write('[VELLUMBASE]\nDriver = %s\n' % os.path.abspath(os.environ['VEL_DRIVER']))
        with open(os.path.join(sDir, 'odbc.ini'), 'w') as f:
            f.write('[shelves]\nDriver = VELLUMBASE\nHOST = 127.0.0.1\nPORT = %s\n' % _gPort)
        cls.mEnv = {k: v for k, v in os.environ.items() if not k.startswith(('ODBC', 'VELLUMBASE_'))}
        sPreload = manager_test.sanitizerPreload(os.environ['VEL_DRIVER'])
        if sPreload:
            cls.mEnv.update(LD_PRELOAD=' '.join(sPreload), ASAN_OPTIONS='detect_leaks=0:verify_asan_link_order=0')
        cls.mEnv.update(ODBCSYSINI=sDir, ODBCINI=os.path.join(sDir, 'odbc.ini'), HOME=sDir)
        velsql(''.join(s + ';\n' for s in cls.TABLES))

    @classmethod
    def tearDownClass(cls):
        velsql('drop view CHILD_V;\ndrop table "Child";\ndrop table PARENT;\n')

    def call(self, aCalls):
        """The rows of each catalog call (a pyodbc cursor method and its keyword arguments), as lists."""
        sScript = ('import json, pyodbc\n'
                   "c = pyodbc.connect('DSN=shelves;UID=%s;PWD=%s', autocommit=True)\n"
                   "c.setdecoding(pyodbc.SQL_CHAR, encoding='utf-8')\nc.setencoding(encoding='utf-8')\n"
                   'k = c.cursor()\nout = []\n'
                   'for m, a in %r:\n'
                   '    r = k.execute(*a) if m == "execute" else getattr(k, m)(**a)\n'
                   '    out.append([[v if v is None or isinstance(v, (int, str)) else str(v) for v in r]'
                   ' for r in r.fetchall()])\n'
                   'print(json.dumps(out))\n' % (USER, PASSWORD, aCalls))
        sRun = subprocess.run([self.mPython, '-c', sScript], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, env=self.mEnv, timeout=120)
        self.assertEqual(sRun.returncode, 0, sRun.stderr)
        return json.loads(sRun.stdout)

    def pg(self, aSql, aArgs=()):
        with psycopg2.connect(_gDsn, options='-c search_path=%s' % pgnames.USER_SCHEMA) as sConn, \
                sConn.cursor() as sCursor:
            sCursor.execute(aSql, aArgs)
            return sCursor.fetchall()

    def test_the_users_own_schema_names_the_stores_tables(self):
        velsql('insert into PARENT values (1, \'AAA\');\ninsert into "Child" ("id", PARENT_ID) values (7, 1);\n')
        self.assertEqual(self.call([('execute', ['select "id", PARENT_ID from %s."Child" where "id" = ?' % USER, 7]),
                                    ('execute', ['select count(*) from "%s".PARENT' % USER])]),
                         [[[7, '1']], [[1]]])
        velsql('delete from "Child";\ndelete from PARENT;\n')

    def test_catalog_functions_answer_what_postgresql_holds(self):
        sTables, sColumns, sKeys, sForeign, sStatistics = self.call([
            ('tables', {'schema': USER}), ('columns', {'table': 'Child', 'schema': USER}),
            ('primaryKeys', {'table': 'PARENT', 'schema': USER}),
            ('foreignKeys', {'foreignTable': 'Child', 'foreignSchema': USER}),
            ('statistics', {'table': 'Child', 'schema': USER})])
        # tables and views: PostgreSQL's relations of the store, by the system's names
        self.assertEqual(sorted((r[2], r[3]) for r in sTables), sorted(
            (pgnames.systemName(n), 'VIEW' if k == 'v' else 'TABLE') for n, k in self.pg(
                "SELECT relname, relkind FROM pg_class WHERE relnamespace = 'vel_user'::regnamespace "
                "AND relkind IN ('r', 'v') AND relname <> 'dual'")))
        # columns: PostgreSQL's, in its order, nullable as it keeps them, typed as declared
        self.assertEqual([(r[3], r[5], r[10]) for r in sColumns], [
            (pgnames.systemName(n), t, 0 if k else 1) for (n, k), t in zip(self.pg(
                "SELECT attname, attnotnull FROM pg_attribute WHERE attrelid = '\"cHILD\"'::regclass AND attnum > 0 "
                'ORDER BY attnum'), self.CHILD_TYPES)])
        self.assertEqual([(r[3], r[4], r[5]) for r in sKeys], [('ID', 1, 'PARENT_PK')])
        self.assertEqual(self.pg("SELECT a.attname FROM pg_constraint c JOIN pg_attribute a ON a.attrelid = c.conrelid "
                                 "AND a.attnum = ANY (c.conkey) WHERE c.conrelid = '\"parent\"'::regclass "
                                 "AND c.contype = 'p'"), [('id',)])
        # foreign keys: PostgreSQL's, their columns and rules (SQL_CASCADE 0, SQL_SET_NULL 2, SQL_NO_ACTION 3)
        sRules = {'c': 0, 'n': 2, 'a': 3}
        self.assertEqual(sorted((r[2], r[3], r[7], r[8], r[9], r[10]) for r in sForeign), sorted(
            (pgnames.systemName(t), pgnames.systemName(pc), pgnames.systemName(fc), 1, sRules[u], sRules[d])
            for t, pc, fc, u, d in self.pg(
                'SELECT p.relname, pa.attname, fa.attname, c.confupdtype, c.confdeltype FROM pg_constraint c '
                'JOIN pg_class p ON p.oid = c.confrelid JOIN pg_attribute pa ON pa.attrelid = c.confrelid '
                'AND pa.attnum = c.confkey[1] JOIN pg_attribute fa ON fa.attrelid = c.conrelid '
                "AND fa.attnum = c.conkey[1] WHERE c.conrelid = '\"cHILD\"'::regclass AND c.contype = 'f'")))
        self.assertEqual(sorted(r[11] for r in sForeign), ['Child fk', 'Child_FK_1'])
        # indexes: PostgreSQL's, their key columns and order
        self.assertEqual(sorted((r[5], r[7], r[8], r[9]) for r in sStatistics if r[5] is not None), sorted(
            (pgnames.systemName(i), p, pgnames.systemName(a), 'D' if o & 1 else 'A') for i, p, a, o in self.pg(
                'SELECT ic.relname, k.n, a.attname, (i.indoption::int2[])[k.n - 1] FROM pg_index i '
                'JOIN pg_class ic ON ic.oid = i.indexrelid, generate_series(1, i.indnkeyatts) k(n), pg_attribute a '
                "WHERE i.indrelid = '\"cHILD\"'::regclass AND a.attrelid = i.indrelid "
                'AND a.attnum = (i.indkey::int2[])[k.n - 1]')))
