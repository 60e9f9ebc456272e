"""The PostgreSQL store's dictionary: PostgreSQL's catalog of the store's schema read as the dictionary says it.

The objects are made in a private PostgreSQL cluster by an unprivileged role owning its schema, with the
store's names (pgnames), and read back through the store's sessions; the dictionary's own functions (the
fixture, the system's types and defaults) are held to the peer's Python reading of them.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

import pgserver  # noqa: E402

from peerlib import dictionary, images as im, pgcatalog, pgnames, pgstore, pgtypes, sqltext  # noqa: E402
from peerlib.store import StoreError  # noqa: E402

# the store's client library, found as the store finds it

_gServer = None
_gDir = None
_gDsn = None


def privateStore(aPrefix, aPort):
    """(folder, server, store's connection string) of a private cluster with an unprivileged role owning the
    store's database and schema; the test is skipped where PostgreSQL is not installed."""
    sDir = tempfile.mkdtemp(prefix=aPrefix)
    sServer = pgserver.PrivatePostgres(sDir, 'keeper', 'kiwi-sat-51', port=aPort)
    try:
        sServer.start()
    except pgserver.Absent as sErr:
        shutil.rmtree(sDir, ignore_errors=True)
        raise unittest.SkipTest(str(sErr))
    return sDir, sServer, sServer.make_store('shelver', 'shelves')


PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'peer.py')


def startPeer(aDir, aDsn, aUser, aPassword):
    """(process, port, violations file) of the peer on the PostgreSQL store aDsn with the login aUser."""
    sViolations = os.path.join(aDir, 'violations.log')
    sPeer = subprocess.Popen([sys.executable, PEER, '--port', '0', '--pg', aDsn, '--live-dictionary',
                              '--user', '%s=%s' % (aUser, aPassword), '--violations', sViolations],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                             env=dict(os.environ, PYTHONDONTWRITEBYTECODE='1'))
    sPort = sPeer.stdout.readline().strip()
    if not sPort:
        raise RuntimeError('the peer did not start on the PostgreSQL store')
    return sPeer, sPort, sViolations


def peerOnStore(aPrefix, aPort, aUser, aPassword):
    """(folder, server, store's connection string, peer, its port, violations file) of a peer started on a
    private store (privateStore, startPeer), its folder holding the odbc.ini velsql --import reads."""
    sDir, sServer, sDsn = privateStore(aPrefix, aPort)
    sPeer, sPort, sViolations = startPeer(sDir, sDsn, aUser, aPassword)
    with open(os.path.join(sDir, 'odbc.ini'), 'w') as f:
        f.write('[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%s\n' % sPort)
    return sDir, sServer, sDsn, sPeer, sPort, sViolations


def stopPeerAndStore(aPeer, aViolations, aServer, aDir):
    """Ends the peer and the store and removes the folder; any protocol violation the peer saw fails."""
    sSeen = ''
    if aPeer is not None:
        aPeer.terminate()
        aPeer.wait(10)
        aPeer.stdout.close()
        if os.path.exists(aViolations):
            with open(aViolations) as f:
                sSeen = f.read()
    if aServer is not None:
        aServer.stop()
    shutil.rmtree(aDir, ignore_errors=True)
    if sSeen:
        raise AssertionError('the test peer saw protocol violations:\n' + sSeen)


def velsqlImport(aDir, aUser, aPassword, aScript):
    """The tool's output of a script run with --import on the data source of aDir's odbc.ini."""
    sPath = os.path.join(aDir, 'script.sql')
    with open(sPath, 'w') as f:
        f.write(aScript)
    sEnv = {k: v for k, v in os.environ.items() if not k.startswith('VELLUMBASE_')}
    sEnv.update(ODBCINI=os.path.join(aDir, 'odbc.ini'), ODBCSYSINI=aDir)
    sRun = subprocess.run([os.environ['VEL_VELSQL'], aUser, aPassword, '--import', sPath], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, cwd=aDir, env=sEnv,
                          timeout=120)
    return sRun.stdout


def setUpModule():
    global _gServer, _gDir, _gDsn
    _gDir, _gServer, _gDsn = privateStore('velpeer-pgdict-', '6123')
    pgstore.PostgresStore(_gDsn).install()


def tearDownModule():
    if _gServer is not None:
        _gServer.stop()
    shutil.rmtree(_gDir, ignore_errors=True)


def pg(aText):
    """PostgreSQL's text of a statement whose names are written {NAME} with the system's names."""
    return re.sub(r'\{([^{}]*)\}', lambda m: pgnames.pgQuoted(m.group(1)), aText)


class _Schema(unittest.TestCase):
    """Each test on the user's schema made anew, which the test's own connections name first in their search
    path; the store's sessions read it through the dictionary."""

    USER = 'U1'

    def setUp(self):
        self.mSchema = pgnames.USER_SCHEMA
        # the schema is the set-up role's: it drops it, and puts back the store's layout
        _gServer.psql('DROP SCHEMA IF EXISTS %s CASCADE;\n' % self.mSchema, 'shelves')
        _gServer.make_store('shelver', 'shelves')
        self.mConn = self.connect()
        self.mStore = pgstore.PostgresStore(_gDsn, pgcatalog.PgDictionary(), 1.0)
        self.addCleanup(self.mStore.close)
        self.mStore.install()
        self.mSession = self.open()

    def connect(self, aSchema=None):
        sConn = pgstore.connect(_gDsn, False, options='-c search_path=%s' % (aSchema or self.mSchema))
        self.addCleanup(sConn.close)
        return sConn

    def open(self, aUser=None):
        """A session of the store, as the peer opens one for a client."""
        sSession = self.mStore.openSession(aUser or self.USER)
        self.addCleanup(sSession.close)
        return sSession

    def run_(self, aStatements, aConn=None, aCommit=True):
        """PostgreSQL's own statements, on the test's connection (or aConn)."""
        sConn = aConn or self.mConn
        with sConn.cursor() as sCursor:
            for sSql in aStatements:
                sCursor.execute(pg(sSql))
        if aCommit:
            sConn.commit()

    def query(self, aSql, aSession=None):
        """The rows of a statement of a session (the test's first one unless told)."""
        return [[int(v) if isinstance(v, float) and v.is_integer() else v for v in r.mValues]
                for r in (aSession or self.mSession).execute(aSql, []).mRows]

    def tables(self, aSession=None, aSchema='SALES'):
        return [r[0] for r in self.query("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = '%s' "
                                         "AND TABLE_NAME <> 'ORDERS' ORDER BY TABLE_NAME" % aSchema, aSession)]

    def handles(self, aSql, aSession=None):
        sSession = aSession or self.mSession
        return self.mStore.mDictionary.sessionOf(sSession).handles(aSql)


class TypesTest(_Schema):
    # the system's declaration -> what the dictionary reads back from the column the store makes of it
    # (pgtypes.pgType): PostgreSQL keeps no FLOAT or DECIMAL apart from NUMBER, no CLOB or BLOB apart from the
    # long types; an interval keeps its leading precision
    CASES = [
        ('NUMBER(10,2)', 'NUMBER(10,2)'), ('NUMBER(8)', 'NUMBER(8)'), ('NUMBER(38,0)', 'NUMBER(38)'),
        ('NUMBER', 'NUMBER'), ('DECIMAL(5,2)', 'NUMBER(5,2)'), ('FLOAT(53)', 'NUMBER'),
        ('NATIVE_SMALLINT', 'NATIVE_SMALLINT'), ('NATIVE_INTEGER', 'NATIVE_INTEGER'), ('INTEGER', 'NATIVE_INTEGER'),
        ('NATIVE_BIGINT', 'NATIVE_BIGINT'), ('NATIVE_REAL', 'NATIVE_REAL'), ('DOUBLE PRECISION', 'NATIVE_DOUBLE'),
        ('BOOLEAN', 'BOOLEAN'),
        ('VARCHAR(40)', 'VARCHAR(40)'), ('VARCHAR(40 CHARACTERS)', 'VARCHAR(40)'), ('VARCHAR', 'VARCHAR(4000)'),
        ('VARCHAR(9 OCTETS)', 'VARCHAR(9 OCTETS)'), ('CHAR(3)', 'CHAR(3)'), ('CHAR', 'CHAR(1)'),
        ('CHAR(3 OCTETS)', 'CHAR(3 OCTETS)'), ('LONG VARCHAR', 'LONG VARCHAR'), ('CLOB', 'LONG VARCHAR'),
        ('BINARY(4)', 'BINARY(4)'), ('VARBINARY(16)', 'VARBINARY(16)'), ('LONG VARBINARY', 'LONG VARBINARY'),
        ('BLOB', 'LONG VARBINARY'),
        ('DATE', 'DATE'), ('TIME(0)', 'TIME(0)'), ('TIME', 'TIME(6)'), ('TIMESTAMP(3)', 'TIMESTAMP(3)'),
        ('TIMESTAMP', 'TIMESTAMP(6)'), ('TIMESTAMP(2) WITH TIME ZONE', 'TIMESTAMP(2) WITH TIME ZONE'),
        ('TIME WITH TIME ZONE', 'TIME(6) WITH TIME ZONE'),
        ('INTERVAL DAY TO SECOND', 'INTERVAL DAY(2) TO SECOND(6)'),
        ('INTERVAL DAY(2) TO SECOND(0)', 'INTERVAL DAY(2) TO SECOND(0)'),
        ('INTERVAL YEAR TO MONTH', 'INTERVAL YEAR(2) TO MONTH'), ('INTERVAL YEAR', 'INTERVAL YEAR(2)'),
        ('INTERVAL MONTH', 'INTERVAL MONTH(2)'), ('INTERVAL HOUR TO MINUTE', 'INTERVAL HOUR(2) TO MINUTE'),
        ('INTERVAL SECOND(2,3)', 'INTERVAL SECOND(2,3)'),
        ('INTERVAL MINUTE TO SECOND(2)', 'INTERVAL MINUTE(2) TO SECOND(2)'),
        ('INTERVAL DAY(5) TO HOUR', 'INTERVAL DAY(5) TO HOUR'),
        ('INTERVAL YEAR(4) TO MONTH', 'INTERVAL YEAR(4) TO MONTH'),
        ('INTERVAL MONTH(3)', 'INTERVAL MONTH(3)'), ('INTERVAL SECOND(6,1)', 'INTERVAL SECOND(6,1)'),
        ('INTERVAL HOUR(4) TO SECOND(0)', 'INTERVAL HOUR(4) TO SECOND(0)'),
    ]
    # what the dictionary's tables say of a column's type
    _DESCRIPTOR = ('DATA_TYPE_ID', 'STRING_LENGTH_UNIT_ID', 'CHARACTER_MAXIMUM_LENGTH', 'NUMERIC_PRECISION',
                   'NUMERIC_SCALE', 'DATETIME_PRECISION', 'INTERVAL_TYPE_ID', 'INTERVAL_PRECISION')
    _INFORMATION = ('DATA_TYPE', 'CHARACTER_MAXIMUM_LENGTH', 'CHARACTER_OCTET_LENGTH', 'NUMERIC_PRECISION',
                    'NUMERIC_PRECISION_RADIX', 'NUMERIC_SCALE', 'DATETIME_PRECISION', 'INTERVAL_PRECISION')

    def described(self, aTable):
        """Per column of the store's table aTable: (name, its DATA_TYPE_DESCRIPTOR row, its INFORMATION_SCHEMA.COLUMNS
        row) as the dictionary reads them."""
        sDescriptors = self.query(
            'SELECT C.COLUMN_NAME, %s FROM DEFINITION_SCHEMA.COLUMNS C JOIN DEFINITION_SCHEMA.DATA_TYPE_DESCRIPTOR D '
            'ON D.DTD_IDENTIFIER = C.DTD_IDENTIFIER JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = C.TABLE_ID '
            "WHERE T.TABLE_NAME = '%s' ORDER BY C.LOGICAL_ORDINAL_POSITION"
            % (', '.join('D.' + c for c in self._DESCRIPTOR), aTable))
        sInformation = self.query("SELECT COLUMN_NAME, %s FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = '%s' "
                                  'ORDER BY ORDINAL_POSITION' % (', '.join(self._INFORMATION), aTable))
        return [(d[0], d[1:], i[1:]) for d, i in zip(sDescriptors, sInformation)]

    def expected(self, aDeclared):
        """The rows the Python fixture writes for a column of the declared type aDeclared (the oracle)."""
        sInfo, sDescriptor = dictionary.describeType(aDeclared), dictionary.typeDescriptor(aDeclared)
        return [sDescriptor[c] for c in self._DESCRIPTOR], [sInfo[c] for c in self._INFORMATION]

    def test_declared_types_read_back_from_the_columns_the_store_makes(self):
        sDomains, sColumns = dict((n, (b, c)) for n, b, c in pgtypes.fixedDomains()), []
        for i, (sDecl, _) in enumerate(self.CASES):
            sColumns.append('{C%d} %s' % (i, pgtypes.pgType(sqltext.declaredType(sDecl))))
        self.run_(['CREATE DOMAIN %s AS %s%s' % (n, b, ' CHECK (%s)' % c if c else '')
                   for n, (b, c) in sDomains.items()]
                  + ['CREATE TABLE {TYPED} (%s)' % ', '.join(sColumns)])
        sRead = self.described('TYPED')
        self.assertEqual(len(sRead), len(self.CASES))
        for (sDecl, sExpected), (sName, sDescriptor, sInformation) in zip(self.CASES, sRead):
            with self.subTest(decl=sDecl):
                self.assertEqual((sDescriptor, sInformation), self.expected(sExpected))

    def test_every_type_postgresql_keeps_reads_as_the_peer_reads_it(self):
        # PostgreSQL's types, modifiers and the store's domains -> the system's type by the peer's own reading
        # (pgcatalog.systemType, the store's table of types), the columns of each in a table of its own
        sTypes = ['numeric', 'numeric(1)', 'numeric(38)', 'numeric(12,3)', 'numeric(5,-2)', 'numeric(4,6)',
                  'numeric(1000,20)', 'int2', 'int4', 'int8', 'float4', 'float8', 'boolean', 'text', 'bytea',
                  'varchar', 'varchar(1)', 'varchar(7)', 'varchar(10485760)', 'bpchar', 'char(1)', 'char(9)',
                  'date', 'time', 'time(0)', 'time(4)', 'timetz(2)', 'timestamp', 'timestamp(1)', 'timestamptz(3)',
                  'interval', 'interval(3)'] + \
            ['interval %s%s' % (k.lower(), p) for k in im.INTERVAL_INDICATORS
             for p in (['', '(0)', '(4)'] if k.endswith('SECOND') else [''])]
        sDomains = [('vel_date', 'timestamp(0)'), ('vel_long_varchar', 'varchar'), ('vel_text_literal', 'text'),
                    ('vel_integer_literal', 'int8'), ('vel_odd', 'point'), ('vel_varchar_', 'varchar'),
                    ('vel_char_x1', 'text')] + \
            [(p % n, b) for p, b in (('vel_varchar_%d', 'varchar'), ('vel_varchar_octets_%d', 'varchar'),
                                     ('vel_char_%d', 'text'), ('vel_char_bytes_%d', 'text'),
                                     ('vel_char_octets_%d', 'char(5)'), ('vel_float_%d', 'numeric'))
             for n in (1, 40, 4000)] + \
            [(p % n, b) for p, b in (('vel_zoned_timestamp_%d', 'text'), ('vel_zoned_time_%d', 'text'))
             for n in (0, 6, 7)]
        self.run_(['CREATE DOMAIN %s AS %s' % (names_quote(n), b) for n, b in sDomains] +
                  ['CREATE TABLE {T%d} ({C} %s)' % (i, t) for i, t in enumerate(sTypes)] +
                  ['CREATE TABLE {D%d} ({C} %s)' % (i, names_quote(n)) for i, (n, _) in enumerate(sDomains)])
        with self.mConn.cursor() as sCursor:
            sCursor.execute("SELECT c.relname, CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END, "
                            "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END, "
                            "CASE WHEN t.typtype = 'd' THEN t.typname END FROM pg_class c JOIN pg_attribute a "
                            "ON a.attrelid = c.oid AND a.attnum = 1 JOIN pg_type t ON t.oid = a.atttypid "
                            "WHERE c.relnamespace = 'vel_user'::regnamespace AND c.relkind = 'r'")
            sColumns = sCursor.fetchall()
        self.mConn.rollback()
        self.assertEqual(len(sColumns), len(sTypes) + len(sDomains))
        sRead = {r[0]: r for r in self.query("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES "
                                             "WHERE TABLE_SCHEMA = 'SALES'")}
        for sPgName, sOid, sTypmod, sDomain in sColumns:
            sTable = pgnames.systemName(sPgName)
            try:
                sDeclared = pgcatalog.systemType(sOid, sTypmod, sDomain)
            except KeyError:
                sDeclared = None          # a qualifier the system has not
            with self.subTest(type=sDomain or (sOid, sTypmod), declared=sDeclared):
                if sDeclared is None:
                    self.assertNotIn(sTable, sRead)
                    continue
                self.assertIn(sTable, sRead)
                self.assertEqual([r[1:] for r in self.described(sTable)], [self.expected(sDeclared)])

    def test_a_column_of_a_type_the_system_has_no_name_for_leaves_its_table_out(self):
        self.run_(['CREATE TABLE {ODD} ({N} integer, {P} point)', 'CREATE TABLE {EVEN} ({N} integer)'])
        self.assertEqual(self.tables(), ['EVEN'])
        self.assertEqual(self.query("SELECT COUNT(*) FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'ODD'"), [[0]])


def names_quote(aName):
    return '"%s"' % aName.replace('"', '""')


class InstalledFixtureTest(unittest.TestCase):
    """The dictionary the set-up role makes in the store's database, once for each version of it."""

    def setUp(self):
        self.mConn = pgstore.connect(_gDsn)
        self.addCleanup(self.mConn.close)

    def test_every_table_holds_the_fixtures_rows(self):
        # the oracle: the fixture as the SQLite store's dictionary holds it
        sOracle = dictionary.Dictionary()
        self.addCleanup(sOracle.close)
        with self.mConn.cursor() as sCursor:
            for (sSchema, sTable), sColumns in dictionary.VIEWS.items():
                with self.subTest(table='%s.%s' % (sSchema, sTable)):
                    sBooleans = [t == 'BOOLEAN' for _, t in sColumns]
                    sExpected = sorted((tuple(None if v is None else bool(v) if b else v
                                              for v, b in zip(r, sBooleans))
                                        for r in sOracle.mKeeper.execute('SELECT * FROM %s."%s"' % (sSchema, sTable))),
                                       key=repr)
                    sCursor.execute('SELECT * FROM %s' % pgcatalog.fixtureTable(pgcatalog.relationName(sSchema, sTable)))
                    self.assertEqual(sorted(sCursor.fetchall(), key=repr), sExpected)

    def test_the_store_role_reads_them_and_changes_nothing(self):
        sUsers = pgcatalog.fixtureTable(pgcatalog.relationName('DEFINITION_SCHEMA', 'USERS'))
        sView = '%s.store_relations' % pgcatalog.SCHEMA
        for sChange in ('INSERT INTO %s (auth_id) VALUES (99)' % sUsers, 'DELETE FROM %s' % sUsers,
                        'UPDATE %s SET profile_id = 2' % sUsers, 'TRUNCATE %s' % sUsers,
                        'ALTER TABLE %s ADD COLUMN x int' % sUsers, 'DROP TABLE %s' % sUsers,
                        'CREATE TABLE %s.mine (a int)' % pgcatalog.SCHEMA, 'LOCK TABLE %s' % sUsers,
                        'DROP VIEW %s' % sView, 'CREATE OR REPLACE VIEW %s AS SELECT 1' % sView,
                        'CREATE OR REPLACE FUNCTION %s.default_text(text) RETURNS text LANGUAGE sql AS $$ SELECT $1 $$'
                        % pgcatalog.SCHEMA, 'DROP FUNCTION %s.default_text(text)' % pgcatalog.SCHEMA,
                        'DROP VIEW %s.viewer' % pgcatalog.SCHEMA):
            with self.subTest(change=sChange):
                with self.mConn.transaction(force_rollback=True), self.mConn.cursor() as sCursor:
                    with self.assertRaises(pgstore.psycopg.errors.InsufficientPrivilege):
                        sCursor.execute(sChange)
        with self.mConn.cursor() as sCursor:
            sCursor.execute('SELECT count(*) FROM %s' % sUsers)
            self.assertEqual(sCursor.fetchone()[0], 5)

    def test_made_once_for_each_version(self):
        def schema():
            return _gServer.psql("SELECT oid, xmin FROM pg_namespace WHERE nspname = '%s';\n" % pgcatalog.SCHEMA,
                                 'shelves')
        sBefore = schema()
        # a start of the store finds its dictionary made and makes nothing
        _gServer.make_store('shelver', 'shelves')
        self.assertEqual(schema(), sBefore)
        # another version of it is made anew when the store's objects are installed again (a store of
        # another stamp)
        _gServer.psql("COMMENT ON SCHEMA %s IS 'the store''s dictionary, version 0';\nDELETE FROM %s;\n"
                      % (pgcatalog.SCHEMA, pgstore.STAMP_TABLE), 'shelves')
        _gServer.make_store('shelver', 'shelves')
        self.assertNotEqual(schema(), sBefore)
        self.assertEqual(_gServer.psql("SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace "
                                       "WHERE nspname = '%s';\n" % pgcatalog.SCHEMA, 'shelves').strip(),
                         pgcatalog.version('shelver'))


class DefaultTextTest(unittest.TestCase):
    # PostgreSQL's text of a default -> the system's
    CASES = [
        ("'none'::character varying", "'none'"), ("'it''s'::text", "'it''s'"), ("'-5'::integer", '-5'),
        ("'1.5e3'::numeric", '1.5e3'), ('7', '7'), ('7.25', '7.25'), ('CURRENT_TIMESTAMP', 'CURRENT_TIMESTAMP'),
        ('NULL::character varying', 'NULL'), ("'12:00:00'::time(0) without time zone", "'12:00:00'"),
        ("'a::b'::character varying(4)", "'a::b'"), ('(1 + 2)', '(1 + 2)'), ('((7)::numeric)::integer', '7'),
        ("('-1.5'::numeric)::real", '-1.5'), ('(1)', '1'),
        # the store's literal domain around a character default
        ("('none'::text)::vel_text_literal", "'none'"), ("('(x)'::text)::vel_text_literal", "'(x)'"),
        # the store's conversion of a value to its column around it
        ("vel_rules.timestamp_rounded(('2020-01-02 03:04:05.5'::timestamp without time zone)::timestamp(6) "
         "without time zone, 0)", "'2020-01-02 03:04:05.5'"),
        ("vel_text((('none'::text)::vel_text_literal), 40, false)", "'none'"),
        ("vel_rules.empty_null(vel_rules.vel_text((('a,b'::text)::vel_text_literal), 6, true))", "'a,b'"),
        ("number_value('7.5'::text)", "'7.5'"), ('number_digits(123.456789, 4)', '123.456789'),
        ("nvl(1, 2)", 'nvl(1, 2)'),
        # a cast to a type of a quoted name goes with the name; other quoted names are mapped back
        ("'x'::\"VARCHAR(4)\"", "'x'"), ('"lower"(\'ABC\'::text)', '"LOWER"(\'ABC\')'),
        # a comma or a parenthesis of a literal is no argument's end
        ("vel_text(('a)b,c'::text)::vel_text_literal, 5, false)", "'a)b,c'"),
        ("number_value(('(1'::text || ','::text))", "('(1' || ',')"), ("'x'::character varying[]", "'x'"),
        ("'2020-01-02 00:00:00+00'::timestamp with time zone", "'2020-01-02 00:00:00+00'"),
        ("'1.5'::double precision", '1.5'), ("(- '1'::numeric)", "(- 1)"), ("''::text", "''"),
    ]

    def test_defaults_as_the_system_writes_them(self):
        with pgstore.connect(_gDsn) as sConn, sConn.cursor() as sCursor:
            for sPg, sExpected in self.CASES + [(None, None)]:
                with self.subTest(default=sPg):
                    sCursor.execute('SELECT %s.default_text($1)' % pgcatalog.SCHEMA, [sPg])
                    self.assertEqual(sCursor.fetchone()[0], sExpected)


class ServerTextTest(unittest.TestCase):
    """What the DDL commands print, as the store runs it (the session's schema is ROAMER)."""
    _PHYSICAL = ('\n    PCTFREE  10 \n    INITRANS 4 \n    MAXTRANS 8 \n    STORAGE \n    ( \n'
                 '        INITIAL 1048576 \n'
                 '        NEXT    1048576 \n    ) \n    LOGGING \n    TABLESPACE "RAM_DATA_VOL" ')
    CASES = [
        ('SET SESSION AUTHORIZATION "ROAMER"; ', ''), ('SET SESSION AUTHORIZATION "SOMEONE"', ''),
        ('ALTER VIEW "ROAMER"."CRATE_V" COMPILE', ''),
        ('ALTER TABLE "ROAMER"."CRATE" \n    ALTER COLUMN "ID" \n    SET CONSTRAINT "ROAMER"."CRATE_ID_NOT_NULL" '
         'NOT NULL \n    NOT DEFERRABLE \n    INITIALLY IMMEDIATE \n',
         'ALTER TABLE "CRATE" \n    ALTER COLUMN "ID" \n    SET NOT NULL'),
        ('ALTER TABLE "ROAMER"."CRATE" \n    ADD CONSTRAINT "ROAMER"."CRATE_PK" \n    PRIMARY KEY \n    ( \n'
         '        "ID" DESC NULLS FIRST\n      , "a b" ASC NULLS LAST\n    ) \n    INDEX "CRATE_PK" ' + _PHYSICAL +
         '\n    NOT DEFERRABLE \n    INITIALLY IMMEDIATE \n',
         'ALTER TABLE "CRATE" \n    ADD CONSTRAINT "CRATE_PK" \n    PRIMARY KEY \n    ( \n        "ID"\n'
         '      , "a b"\n    ) NOT DEFERRABLE \n    INITIALLY IMMEDIATE \n'),
        ('CREATE TABLE "ROAMER"."CRATE" \n    ( \n        "ID" NUMBER( 10, 2 )\n      , "L" CHARACTER VARYING( 4 '
         "CHARACTERS )\n            DEFAULT 'a) PCTFREE 1' \n    ) \n    PCTFREE  10 \n    PCTUSED  40 " + _PHYSICAL,
         'CREATE TABLE "CRATE" \n    ( \n        "ID" NUMBER( 10, 2 )\n      , "L" CHARACTER VARYING( 4 '
         "CHARACTERS )\n            DEFAULT 'a) PCTFREE 1' \n    )"),
        ('CREATE UNIQUE INDEX "ROAMER"."CRATE_LABEL_IDX" \n    ON "ROAMER"."CRATE" \n    ( \n        "LABEL" DESC '
         'NULLS LAST\n    ) ' + _PHYSICAL,
         'CREATE UNIQUE INDEX "CRATE_LABEL_IDX" \n    ON "CRATE" \n    ( \n        "LABEL" DESC NULLS LAST\n    )'),
        ('CREATE OR REPLACE FORCE VIEW "ROAMER"."CRATE_V" \n    ( "ID" ) \n    AS select ID from CRATE\n',
         'CREATE OR REPLACE VIEW "CRATE_V" \n    ( "ID" ) \n    AS select ID from CRATE\n'),
        ('CREATE NOFORCE VIEW V AS SELECT 1 FROM DUAL', None),
        ("COMMENT \n    ON COLUMN \"ROAMER\".\"CRATE\".\"LABEL\" \n    IS 'ROAMER.CRATE' \n",
         "COMMENT \n    ON COLUMN \"CRATE\".\"LABEL\" \n    IS 'ROAMER.CRATE' \n"),
        ('select ID from roamer.CRATE', 'select ID from CRATE'),
        # another schema, a quoted name of another case, and what has no physical clause stay as they are
        ('SELECT * FROM SALES.CRATE', None), ('SELECT * FROM "roamer".CRATE', None),
        ('CREATE TABLE T (A NUMBER) WIDGETS 4', None), ('CREATE TABLE T AS SELECT 1 AS A FROM DUAL', None),
        ('ALTER TABLE T ADD CONSTRAINT K UNIQUE (A DESC) WIDGETS 4', None),
    ]

    def test_the_ddl_commands_statements_as_the_store_runs_them(self):
        for sSql, sExpected in self.CASES:
            with self.subTest(sql=sSql):
                self.assertEqual(pgcatalog.serverText(sSql, 'ROAMER'), sExpected)




class ObjectsTest(_Schema):
    """The store's objects as PostgreSQL's catalog has them, read back through the dictionary."""

    def test_names_keep_their_case_and_characters(self):
        self.run_(['CREATE TABLE {CRATE} ({ID} integer, {Mixed} integer, {lower} integer, {Ünïcode} integer)',
                   'CREATE TABLE {crate} ({id} integer)', 'CREATE TABLE {O"BRIEN} ({X} integer)'])
        self.assertEqual(self.query(
            'SELECT T.TABLE_NAME FROM DEFINITION_SCHEMA.TABLES T JOIN DEFINITION_SCHEMA.SCHEMATA S '
            "ON S.SCHEMA_ID = T.SCHEMA_ID WHERE S.SCHEMA_NAME = 'SALES' AND T.TABLE_NAME <> 'ORDERS' "
            'ORDER BY T.TABLE_ID'), [['CRATE'], ['crate'], ['O"BRIEN']])
        sColumns = 'SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = %s ORDER BY ORDINAL_POSITION'
        self.assertEqual(self.query(sColumns % "'CRATE'"), [['ID'], ['Mixed'], ['lower'], ['Ünïcode']])
        self.assertEqual(self.query(sColumns % "'crate'"), [['id']])

    def keys(self, aTable, aType):
        """(name, key columns) of aTable's constraints of aType, in the order of their ids."""
        sRows = self.query(
            'SELECT C.CONSTRAINT_NAME, L.COLUMN_NAME FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS C '
            'JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = C.TABLE_ID '
            'LEFT JOIN (SELECT CONSTRAINT_ID, COLUMN_ID, ORDINAL_POSITION FROM DEFINITION_SCHEMA.KEY_COLUMN_USAGE '
            'UNION ALL SELECT CONSTRAINT_ID, COLUMN_ID, 0 FROM DEFINITION_SCHEMA.CHECK_COLUMN_USAGE) U '
            'ON U.CONSTRAINT_ID = C.CONSTRAINT_ID LEFT JOIN DEFINITION_SCHEMA.COLUMNS L ON L.COLUMN_ID = U.COLUMN_ID '
            "WHERE T.TABLE_NAME = '%s' AND C.CONSTRAINT_TYPE = '%s' "
            'ORDER BY C.CONSTRAINT_ID, U.ORDINAL_POSITION, L.COLUMN_NAME' % (aTable, aType))
        sKeys = {}
        for sName, sColumn in sRows:
            sKeys.setdefault(sName, []).append(sColumn)
        return list(sKeys.items())

    def test_keys_checks_and_their_names(self):
        # the store names every constraint made without a name as the dictionary shows it (pgsql); a name
        # that looks like one PostgreSQL would give is the user's own
        self.run_([
            'CREATE TABLE {CRATE} ({ID} numeric(10,2) NOT NULL CONSTRAINT {CRATE_PK} PRIMARY KEY, '
            '{CODE} char(3) NOT NULL CONSTRAINT {CRATE_UK_1} UNIQUE, '
            "{LOT} integer, {Lid} varchar(4) CONSTRAINT {CRATE_CK_1} CHECK ({Lid} <> 'x'), "
            'CONSTRAINT {CRATE_LOT_UK} UNIQUE ({LOT}, {CODE}), CONSTRAINT {CRATE_LOT_KEY} UNIQUE ({LOT}), '
            'CONSTRAINT {CRATE_ID_CK} CHECK ({ID} > 0), CONSTRAINT {CRATE_CK_3} CHECK ({LOT} < 100 AND {CODE} IS NOT NULL))',
            'CREATE TABLE {BIN} ({SLOT} numeric(10,2) CONSTRAINT {BIN_FK_1} REFERENCES {CRATE} ON DELETE CASCADE, '
            '{CODE} char(3), '
            '{LOT} integer, CONSTRAINT {bin_lot} FOREIGN KEY ({LOT}, {CODE}) REFERENCES {CRATE} ({LOT}, {CODE}) '
            'ON UPDATE SET NULL ON DELETE SET DEFAULT DEFERRABLE INITIALLY DEFERRED, '
            'CONSTRAINT {BIN_KEY} PRIMARY KEY ({CODE}))',
            'CREATE TABLE {KEYLESS} ({A} integer NOT NULL)'])
        self.assertEqual(self.keys('CRATE', 'PRIMARY KEY'), [('CRATE_PK', ['ID'])])
        self.assertEqual(self.keys('CRATE', 'UNIQUE'),
                         [('CRATE_UK_1', ['CODE']), ('CRATE_LOT_UK', ['LOT', 'CODE']), ('CRATE_LOT_KEY', ['LOT'])])
        self.assertEqual(sorted(self.keys('CRATE', 'CHECK')),
                         [('CRATE_CK_1', ['Lid']), ('CRATE_CK_3', ['CODE', 'LOT']), ('CRATE_ID_CK', ['ID'])])
        self.assertEqual(self.keys('CRATE', 'NOT NULL'), [('CRATE_ID_NOT_NULL', ['ID']), ('CRATE_CODE_NOT_NULL', ['CODE'])])
        self.assertEqual(self.query("SELECT IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'CRATE' "
                                    'ORDER BY ORDINAL_POSITION'), [['FALSE'], ['FALSE'], ['TRUE'], ['TRUE']])
        self.assertEqual(self.keys('BIN', 'PRIMARY KEY'), [('BIN_KEY', ['CODE'])])
        self.assertEqual(self.query(
            'SELECT CONSTRAINT_NAME, CONSTRAINT_COLUMN_NAME, UNIQUE_CONSTRAINT_NAME, UNIQUE_CONSTRAINT_TABLE_NAME, '
            'UNIQUE_CONSTRAINT_COLUMN_NAME, UPDATE_RULE, DELETE_RULE, IS_DEFERRABLE, INITIALLY_DEFERRED '
            "FROM INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_TABLE_NAME = 'BIN' "
            'ORDER BY CONSTRAINT_NAME, ORDINAL_POSITION'),
            [['BIN_FK_1', 'SLOT', 'CRATE_PK', 'CRATE', 'ID', 'NO ACTION', 'CASCADE', False, False],
             ['bin_lot', 'LOT', 'CRATE_LOT_UK', 'CRATE', 'LOT', 'SET NULL', 'SET DEFAULT', True, True],
             ['bin_lot', 'CODE', 'CRATE_LOT_UK', 'CRATE', 'CODE', 'SET NULL', 'SET DEFAULT', True, True]])
        self.assertEqual(self.keys('BIN', 'FOREIGN KEY'), [('BIN_FK_1', ['SLOT']), ('bin_lot', ['LOT', 'CODE'])])
        self.assertEqual(self.keys('KEYLESS', 'PRIMARY KEY'), [])
        self.assertEqual(self.keys('KEYLESS', 'NOT NULL'), [('KEYLESS_A_NOT_NULL', ['A'])])

    def test_indexes_their_order_and_what_has_no_key_columns(self):
        self.run_(['CREATE TABLE {CRATE} ({ID} integer PRIMARY KEY, {LABEL} varchar(40), {KEPT} timestamp)',
                   'CREATE INDEX {CRATE_LABEL_IDX} ON {CRATE} ({LABEL} DESC NULLS LAST, {KEPT} NULLS FIRST)',
                   'CREATE UNIQUE INDEX {crate_kept} ON {CRATE} ({KEPT} DESC)',
                   'CREATE INDEX {CRATE_UPPER_IDX} ON {CRATE} (upper({LABEL}))',
                   'CREATE INDEX {CRATE_PART_IDX} ON {CRATE} ({ID}) WHERE {ID} > 0',
                   'CREATE INDEX {VELPEER_OWN} ON {CRATE} ({ID})'])
        self.assertEqual(self.query(
            'SELECT I.INDEX_NAME, I.IS_UNIQUE, I.BY_CONSTRAINT, C.COLUMN_NAME, K.IS_ASCENDING_ORDER, K.IS_NULLS_FIRST '
            'FROM DEFINITION_SCHEMA.INDEXES I JOIN DEFINITION_SCHEMA.INDEX_KEY_COLUMN_USAGE K '
            'ON K.INDEX_ID = I.INDEX_ID JOIN DEFINITION_SCHEMA.COLUMNS C ON C.COLUMN_ID = K.COLUMN_ID '
            "JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = I.TABLE_ID WHERE T.TABLE_NAME = 'CRATE' "
            'ORDER BY I.INDEX_ID, K.ORDINAL_POSITION'),
            [['CRATE_PKEY', True, True, 'ID', True, False],
             ['CRATE_LABEL_IDX', False, False, 'LABEL', False, False],
             ['CRATE_LABEL_IDX', False, False, 'KEPT', True, True],
             ['crate_kept', True, False, 'KEPT', False, True]])
        self.assertEqual(self.query(
            'SELECT INDEX_NAME, NON_UNIQUE, COLUMN_NAME, IS_ASCENDING_ORDER FROM INFORMATION_SCHEMA.STATISTICS '
            "WHERE TABLE_NAME = 'CRATE' ORDER BY INDEX_NAME, ORDINAL_POSITION"),
            [['CRATE_LABEL_IDX', True, 'LABEL', False], ['CRATE_LABEL_IDX', True, 'KEPT', True],
             ['CRATE_PKEY', False, 'ID', True], ['crate_kept', False, 'KEPT', False]])
        # every index has its physical values on each member
        self.assertEqual(self.query(
            'SELECT I.INDEX_NAME, H.CLUSTER_MEMBER_ID, H.PCTFREE, S.MAX_EXTENTS FROM DEFINITION_SCHEMA.INDEXES I '
            'JOIN FIXED_TABLE_SCHEMA.X$INDEX_HEADER H ON H.PHYSICAL_ID = I.PHYSICAL_ID '
            'JOIN FIXED_TABLE_SCHEMA.X$SEGMENT S ON S.PHYSICAL_ID = I.PHYSICAL_ID '
            'AND S.CLUSTER_MEMBER_ID = H.CLUSTER_MEMBER_ID JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = I.TABLE_ID '
            "WHERE T.TABLE_NAME = 'CRATE' ORDER BY I.INDEX_ID, H.CLUSTER_MEMBER_ID"),
            [[n, m, p, x] for n in ('CRATE_PKEY', 'CRATE_LABEL_IDX', 'crate_kept')
             for m, p, x in ((1, 10, 1024), (2, 10, 1024), (3, 99, 9999))])

    def test_comments_defaults_and_the_peers_own_tables(self):
        self.run_(["CREATE TABLE {CRATE} ({ID} integer DEFAULT -5, {LABEL} varchar(40) DEFAULT 'it''s', "
                   '{KEPT} timestamp DEFAULT CURRENT_TIMESTAMP, {N} numeric(5,2))',
                   'CREATE INDEX {CRATE_IDX} ON {CRATE} ({LABEL})',
                   "COMMENT ON TABLE {CRATE} IS 'crates'' shelf'", "COMMENT ON COLUMN {CRATE}.{LABEL} IS 'lid'",
                   "COMMENT ON INDEX {CRATE_IDX} IS 'by lid'",
                   'CREATE TABLE {DUAL} ({DUMMY} varchar(1))', 'CREATE TABLE {VELPEER_NOTES} ({X} integer)'])
        self.assertEqual(self.query("SELECT TABLE_NAME, COMMENTS FROM INFORMATION_SCHEMA.TABLES "
                                    "WHERE TABLE_SCHEMA = 'SALES' AND TABLE_NAME <> 'ORDERS'"),
                         [['CRATE', "crates' shelf"]])
        self.assertEqual(self.query(
            'SELECT C.COLUMN_NAME, C.COLUMN_DEFAULT, C.COMMENTS FROM DEFINITION_SCHEMA.COLUMNS C '
            "JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = C.TABLE_ID WHERE T.TABLE_NAME = 'CRATE' "
            'ORDER BY C.LOGICAL_ORDINAL_POSITION'),
            [['ID', 'DEFAULT -5', None], ['LABEL', "DEFAULT 'it''s'", 'lid'],
             ['KEPT', 'DEFAULT CURRENT_TIMESTAMP', None], ['N', None, None]])
        self.assertEqual(self.query("SELECT INDEX_NAME, COMMENTS FROM DEFINITION_SCHEMA.INDEXES "
                                    "WHERE INDEX_NAME LIKE 'CRATE%'"), [['CRATE_IDX', 'by lid']])

    def test_views_keep_the_systems_text_of_their_query(self):
        self.run_(['CREATE TABLE {CRATE} ({ID} numeric(10,2) NOT NULL, {LABEL} varchar(40))',
                   'CREATE VIEW {CRATE_V} AS SELECT {ID}, {LABEL} AS {Lid} FROM {CRATE}',
                   'CREATE VIEW {BARE_V} AS SELECT {ID} FROM {CRATE}',
                   'CREATE VIEW {a "q" v} AS SELECT {ID} FROM {CRATE}'])
        with self.mConn.cursor() as sCursor:
            pgcatalog.keepViewText(sCursor, pgnames.pgName('CRATE_V'), 'select ID, LABEL as "Lid" from CRATE ; ')
            pgcatalog.keepViewText(sCursor, pgnames.pgName('a "q" v'), "select ID from CRATE -- it's")
            # a table has no view's text to keep
            pgcatalog.keepViewText(sCursor, pgnames.pgName('CRATE'), 'select 1 from DUAL')
        self.mConn.commit()
        sViews = {r[0]: r[1:] for r in self.query(
            'SELECT T.TABLE_NAME, T.TABLE_TYPE, V.VIEW_COLUMNS, V.VIEW_DEFINITION FROM DEFINITION_SCHEMA.TABLES T '
            "LEFT JOIN DEFINITION_SCHEMA.VIEWS V ON V.TABLE_ID = T.TABLE_ID WHERE T.SCHEMA_ID = 4")}
        self.assertEqual(sViews['a "q" v'], ['VIEW', '( "ID" )', "select ID from CRATE -- it's"])
        self.assertEqual(sViews['CRATE'], ['BASE TABLE', None, None])
        self.assertEqual(sViews['CRATE_V'], ['VIEW', '( "ID", "Lid" )', 'select ID, LABEL as "Lid" from CRATE'])
        self.assertEqual(self.query(
            'SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE '
            "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'CRATE_V' ORDER BY ORDINAL_POSITION"),
            [['ID', 'NUMBER', 10, 2, None, 'TRUE'], ['Lid', 'CHARACTER VARYING', None, None, 40, 'TRUE']])
        # without the system's text, PostgreSQL's reading of the query
        self.assertIn('FROM', sViews['BARE_V'][2])


_CRATE = [
    # the constraints named as the store names those made without a name (pgsql)
    'CREATE TABLE {CRATE} ({ID} numeric(10,2) NOT NULL CONSTRAINT {CRATE_PK} PRIMARY KEY, '
    '{LABEL} varchar(40) DEFAULT \'none\', '
    '{KEPT} timestamp(3), {SPAN} interval day to second(6), {CODE} char(3) NOT NULL, '
    'CONSTRAINT {CRATE_CODE_UK} UNIQUE ({CODE}))',
    'CREATE INDEX {CRATE_LABEL_IDX} ON {CRATE} ({LABEL} DESC NULLS LAST, {KEPT})',
    'CREATE VIEW {CRATE_V} AS SELECT {ID}, {LABEL} FROM {CRATE}',
    "COMMENT ON TABLE {CRATE} IS 'it''s a crate'", "COMMENT ON COLUMN {CRATE}.{LABEL} IS 'lid'",
    'CREATE TABLE {BIN} ({SLOT} numeric(10,2) CONSTRAINT {BIN_SLOT_CK} CHECK ({SLOT} > 0) CONSTRAINT {BIN_FK_1} '
    'REFERENCES {CRATE} '
    'ON DELETE CASCADE, {CODE} char(3), CONSTRAINT {BIN_CODE_FK} FOREIGN KEY ({CODE}) REFERENCES {CRATE} ({CODE}))',
]


class DictionaryTest(_Schema):
    """The dictionary's rows that DESC, IDESC, the DDL commands and the driver's catalog functions read."""

    def setUp(self):
        super().setUp()
        self.run_(_CRATE)
    def test_tables_and_columns_of_the_definition_schema(self):
        self.assertEqual(self.query(
            'SELECT S.SCHEMA_NAME, A.AUTHORIZATION_NAME, T.TABLE_NAME, T.TABLE_TYPE, P.TABLESPACE_NAME, T.COMMENTS '
            'FROM DEFINITION_SCHEMA.TABLES@LOCAL T JOIN DEFINITION_SCHEMA.SCHEMATA S ON S.SCHEMA_ID = T.SCHEMA_ID '
            'JOIN DEFINITION_SCHEMA.AUTHORIZATIONS A ON A.AUTH_ID = T.OWNER_ID JOIN DEFINITION_SCHEMA.TABLESPACES P '
            "ON P.TABLESPACE_ID = T.TABLESPACE_ID WHERE S.SCHEMA_NAME = 'SALES' AND T.TABLE_NAME <> 'ORDERS' "
            'ORDER BY T.TABLE_ID'),
            [['SALES', 'U1', 'CRATE', 'BASE TABLE', 'USER_TBS', "it's a crate"],
             ['SALES', 'U1', 'CRATE_V', 'VIEW', 'USER_TBS', None],
             ['SALES', 'U1', 'BIN', 'BASE TABLE', 'USER_TBS', None]])
        self.assertEqual(self.query(
            'SELECT C.COLUMN_NAME, D.DATA_TYPE_ID, D.STRING_LENGTH_UNIT_ID, D.CHARACTER_MAXIMUM_LENGTH, '
            'D.NUMERIC_PRECISION, D.NUMERIC_SCALE, D.DATETIME_PRECISION, D.INTERVAL_PRECISION, C.IS_NULLABLE, '
            'C.COLUMN_DEFAULT, C.COMMENTS FROM DEFINITION_SCHEMA.COLUMNS C '
            'JOIN DEFINITION_SCHEMA.DATA_TYPE_DESCRIPTOR D ON D.DTD_IDENTIFIER = C.DTD_IDENTIFIER '
            "JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = C.TABLE_ID WHERE T.TABLE_NAME = 'CRATE' "
            'ORDER BY C.PHYSICAL_ORDINAL_POSITION'),
            [['ID', im.NUMBER, 0, None, 10, 2, None, None, False, None, None],
             ['LABEL', im.VARCHAR, 1, 40, None, None, None, None, True, "DEFAULT 'none'", 'lid'],
             ['KEPT', im.TIMESTAMP, 0, None, None, None, 3, None, True, None, None],
             ['SPAN', im.INTERVAL_DS, 0, None, None, None, 6, 2, True, None, None],
             ['CODE', im.CHARACTER, 1, 3, None, None, None, None, False, None, None]])

    def test_constraints_indexes_and_their_key_columns(self):
        # what DESC lists: constraints with their associated index, indexes with their key columns
        self.assertEqual(self.query(
            'SELECT C.CONSTRAINT_NAME, C.CONSTRAINT_TYPE, I.INDEX_NAME, L.COLUMN_NAME '
            'FROM DEFINITION_SCHEMA.TABLE_CONSTRAINTS C JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = C.TABLE_ID '
            'LEFT JOIN DEFINITION_SCHEMA.INDEXES I ON I.INDEX_ID = C.ASSOCIATED_INDEX_ID '
            'LEFT JOIN (SELECT CONSTRAINT_ID, COLUMN_ID FROM DEFINITION_SCHEMA.KEY_COLUMN_USAGE UNION ALL '
            'SELECT CONSTRAINT_ID, COLUMN_ID FROM DEFINITION_SCHEMA.CHECK_COLUMN_USAGE) U '
            'ON U.CONSTRAINT_ID = C.CONSTRAINT_ID LEFT JOIN DEFINITION_SCHEMA.COLUMNS L ON L.COLUMN_ID = U.COLUMN_ID '
            "WHERE T.TABLE_NAME IN ('CRATE', 'BIN') ORDER BY C.CONSTRAINT_ID"),
            [['CRATE_ID_NOT_NULL', 'NOT NULL', None, 'ID'], ['CRATE_CODE_NOT_NULL', 'NOT NULL', None, 'CODE'],
             ['CRATE_PK', 'PRIMARY KEY', 'CRATE_PK', 'ID'], ['CRATE_CODE_UK', 'UNIQUE', 'CRATE_CODE_UK', 'CODE'],
             ['BIN_FK_1', 'FOREIGN KEY', None, 'SLOT'], ['BIN_CODE_FK', 'FOREIGN KEY', None, 'CODE'],
             ['BIN_SLOT_CK', 'CHECK', None, 'SLOT']])
        self.assertEqual(self.query(
            'SELECT I.INDEX_NAME, I.IS_UNIQUE, I.BY_CONSTRAINT, C.COLUMN_NAME, K.IS_ASCENDING_ORDER, K.IS_NULLS_FIRST '
            'FROM DEFINITION_SCHEMA.INDEXES I JOIN DEFINITION_SCHEMA.INDEX_KEY_COLUMN_USAGE K '
            'ON K.INDEX_ID = I.INDEX_ID JOIN DEFINITION_SCHEMA.COLUMNS C ON C.COLUMN_ID = K.COLUMN_ID '
            "JOIN DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = I.TABLE_ID WHERE T.TABLE_NAME = 'CRATE' "
            'ORDER BY I.INDEX_ID, K.ORDINAL_POSITION'),
            [['CRATE_PK', True, True, 'ID', True, False], ['CRATE_CODE_UK', True, True, 'CODE', True, False],
             ['CRATE_LABEL_IDX', False, False, 'LABEL', False, False],
             ['CRATE_LABEL_IDX', False, False, 'KEPT', True, False]])

    def test_information_schema_rows_of_the_catalog_functions(self):
        self.assertEqual(self.query(
            'SELECT COLUMN_NAME, DATA_TYPE, IS_NULLABLE, COLUMN_DEFAULT, DATETIME_PRECISION, COMMENTS '
            "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'CRATE' ORDER BY ORDINAL_POSITION"),
            [['ID', 'NUMBER', 'FALSE', None, None, None],
             ['LABEL', 'CHARACTER VARYING', 'TRUE', "'none'", None, 'lid'],
             ['KEPT', 'TIMESTAMP WITHOUT TIME ZONE', 'TRUE', None, 3, None],
             ['SPAN', 'INTERVAL DAY TO SECOND', 'TRUE', None, 6, None],
             ['CODE', 'CHARACTER', 'FALSE', None, None, None]])
        self.assertEqual(self.query(
            'SELECT INDEX_NAME, NON_UNIQUE, COLUMN_NAME, IS_ASCENDING_ORDER FROM INFORMATION_SCHEMA.STATISTICS '
            "WHERE TABLE_NAME = 'CRATE' ORDER BY INDEX_NAME, ORDINAL_POSITION"),
            [['CRATE_CODE_UK', False, 'CODE', True], ['CRATE_LABEL_IDX', True, 'LABEL', False],
             ['CRATE_LABEL_IDX', True, 'KEPT', True], ['CRATE_PK', False, 'ID', True]])
        self.assertEqual(self.query(
            'SELECT CONSTRAINT_NAME, CONSTRAINT_COLUMN_NAME, UNIQUE_CONSTRAINT_NAME, UNIQUE_CONSTRAINT_TABLE_NAME, '
            'UNIQUE_CONSTRAINT_COLUMN_NAME, UPDATE_RULE, DELETE_RULE FROM INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS '
            "WHERE CONSTRAINT_TABLE_NAME = 'BIN' ORDER BY CONSTRAINT_NAME"),
            [['BIN_CODE_FK', 'CODE', 'CRATE_CODE_UK', 'CRATE', 'CODE', 'NO ACTION', 'NO ACTION'],
             ['BIN_FK_1', 'SLOT', 'CRATE_PK', 'CRATE', 'ID', 'NO ACTION', 'CASCADE']])
        self.assertEqual(self.query(
            "SELECT CONSTRAINT_NAME, COLUMN_NAME FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE WHERE TABLE_NAME = 'CRATE'"),
            [['CRATE_PK', 'ID']])

    def test_a_client_describes_a_table_or_view_by_its_columns(self):
        for sSql in ('SELECT * FROM "SALES"."CRATE"@LOCAL WHERE 1 = 0', 'SELECT * FROM "CRATE" WHERE 1 = 0'):
            with self.subTest(sql=sSql):
                self.assertTrue(self.handles(sSql))
                sColumns = self.mSession.prepare(sSql).mColumns
                self.assertEqual([(c.mName, c.mType, c.mPrecision, c.mUnit) for c in sColumns],
                                 [('ID', im.NUMBER, 10, 0), ('LABEL', im.VARCHAR, 40, 1), ('KEPT', im.TIMESTAMP, 3, 0),
                                  ('SPAN', im.INTERVAL_DS, 2, 0), ('CODE', im.CHARACTER, 3, 1)])
        self.assertEqual([c.mName for c in self.mSession.prepare('SELECT * FROM "CRATE_V" WHERE 1 = 0').mColumns],
                         ['ID', 'LABEL'])
        # run, it has those columns and no row
        sReply = self.mSession.execute('SELECT * FROM "SALES"."CRATE"@LOCAL WHERE 1 = 0', [])
        self.assertEqual(([c.mName for c in sReply.mColumns], sReply.mRows, sReply.mRowCount),
                         (['ID', 'LABEL', 'KEPT', 'SPAN', 'CODE'], [], -1))
        # the fixture's tables too; what the dictionary does not have, and any other query, are the store's
        self.assertTrue(self.handles('SELECT * FROM "PUBLIC"."DESK"@LOCAL WHERE 1 = 0'))
        for sSql in ('SELECT * FROM "DUAL" WHERE 1 = 0', 'SELECT * FROM CRATE',
                     "SELECT 'INFORMATION_SCHEMA.TABLES' FROM CRATE"):
            with self.subTest(sql=sSql):
                self.assertFalse(self.handles(sSql))
        for sSql, sName in [('SELECT * FROM "SALES"."NOPE"@LOCAL WHERE 1 = 0', 'NOPE'),
                            ('SELECT * FROM "crate" WHERE 1 = 0', 'crate'),
                            ('SELECT * FROM "PUBLIC"."CRATE" WHERE 1 = 0', 'CRATE')]:
            with self.subTest(sql=sSql):
                with self.assertRaises(StoreError) as sCaught:
                    self.handles(sSql)
                sRecord = sCaught.exception.mRecords[0]
                self.assertEqual((sRecord.mSqlState, sRecord.mCode, sRecord.mMessage),
                                 ('42S02', 90020, 'table or view does not exist: %s' % sName))

    def test_a_user_the_fixture_does_not_know_has_a_schema_of_its_name(self):
        sSession = self.open('ROAMER')
        self.assertEqual(self.mStore.mDictionary.sessionOf(sSession).schema(), 'ROAMER')
        self.assertEqual(self.query("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = 'ROAMER' "
                                    'ORDER BY TABLE_NAME', sSession), [['BIN'], ['CRATE'], ['CRATE_V']])
        self.assertEqual(self.mStore.mDictionary.sessionOf(self.mSession).schema(), 'SALES')


class ReaderTest(_Schema):
    """The user a session's dictionary is read for is the session's, whatever its name, and stays it when the
    session connects to PostgreSQL again."""

    def test_a_user_of_any_name(self):
        sUser = 'Road Rü\\ner\'s'
        sSession = self.open(sUser)
        self.assertEqual(self.query('SELECT CHARACTER_VALUE FROM DICTIONARY_SCHEMA.IMPLEMENTATION_INFO '
                                    'WHERE IMPLEMENTATION_INFO_ID = 47', sSession), [[sUser]])
        self.assertEqual(self.query('SELECT AUTHORIZATION_NAME FROM DEFINITION_SCHEMA.AUTHORIZATIONS '
                                    'WHERE AUTH_ID = USER_ID()', sSession), [[sUser]])
        sSession.execute('CREATE TABLE CRATE (ID INTEGER)', [])
        self.assertEqual(self.tables(sSession, sUser.replace("'", "''")), ['CRATE'])
        self.assertEqual(self.mStore.mDictionary.sessionOf(sSession).schema(), sUser)

    def test_the_user_stays_after_postgresql_is_reached_again(self):
        self.mSession.execute('CREATE TABLE CRATE (ID INTEGER)', [])
        self.mSession.execute('COMMIT', [])
        self.mSession.mConn.close()          # as when PostgreSQL was restarted under the session
        self.assertEqual(self.tables(), ['CRATE'])
        self.assertEqual(self.query('SELECT CHARACTER_VALUE FROM DICTIONARY_SCHEMA.IMPLEMENTATION_INFO '
                                    'WHERE IMPLEMENTATION_INFO_ID = 47'), [['U1']])

    def test_the_rules_describe_no_objects_of_the_store(self):
        self.assertIsNotNone(pgcatalog.PgDictionary({}))
        with self.assertRaises(ValueError):
            pgcatalog.PgDictionary({'tables': [{'schema': 'PUBLIC', 'name': 'T', 'columns': [['A', 'NUMBER']]}]})


class EngineTest(_Schema):
    """The dictionary is read by queries alone: what only another engine runs is refused, and no file is made."""

    def test_only_queries_read_the_dictionary(self):
        sSpot = os.path.join(tempfile.gettempdir(), 'velpgdict-%d' % os.getpid())
        self.addCleanup(lambda: os.path.exists(sSpot) and os.remove(sSpot))
        for sSql in ("attach database (select '%s' from DEFINITION_SCHEMA.USERS) as p" % sSpot,
                     "attach database '%s' as DEFINITION_SCHEMA" % sSpot,
                     'pragma DEFINITION_SCHEMA.table_info(USERS)',
                     'select * from DEFINITION_SCHEMA.USERS, pragma_database_list',
                     "delete from DEFINITION_SCHEMA.USERS",
                     'vacuum DEFINITION_SCHEMA'):
            with self.subTest(sSql):
                with self.assertRaises(StoreError) as sCaught:
                    self.mSession.execute(sSql, [])
                # refused by the grammar; a table of the engine's own is no table of the store's
                self.assertIn(sCaught.exception.mRecords[0].mSqlState, ('42000', '42S02'))
                self.assertFalse(os.path.exists(sSpot))
                self.mSession.rollback()
        self.assertTrue(self.query('SELECT AUTH_ID FROM DEFINITION_SCHEMA.USERS'))


_gOpened = []


def _seeOpened(aEvent, aArgs):
    if aEvent == 'sqlite3.connect':
        _gOpened.append(aArgs)


class NoSecondEngineTest(_Schema):
    """The PostgreSQL store's dictionary, read and a table described, opens no SQLite database."""

    def test_no_sqlite_database_is_opened(self):
        sys.addaudithook(_seeOpened)
        del _gOpened[:]
        self.run_(['CREATE TABLE {CRATE} ({ID} integer)'])
        self.assertEqual(self.query("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'CRATE'"),
                         [['CRATE']])
        self.assertEqual([c.mName for c in self.mSession.prepare('SELECT * FROM "PUBLIC"."DESK"@LOCAL WHERE 1 = 0').mColumns],
                         ['DESKNO', 'TITLE', 'SITE'])
        self.assertEqual(_gOpened, [])


class VisibilityTest(_Schema):
    """A session's dictionary is PostgreSQL's catalog as that session sees it."""

    def test_uncommitted_ddl_is_the_own_sessions_until_committed(self):
        sOther = self.open()
        self.assertEqual(self.tables(), [])
        self.mSession.execute('CREATE TABLE CRATE (ID INTEGER)', [])
        self.assertEqual((self.tables(), self.tables(sOther)), (['CRATE'], []))
        self.mSession.execute('COMMIT', [])
        self.assertEqual((self.tables(), self.tables(sOther)), (['CRATE'], ['CRATE']))
        self.mSession.execute('DROP TABLE CRATE', [])
        self.mSession.execute('CREATE TABLE BOX (ID INTEGER)', [])
        self.assertEqual((self.tables(), self.tables(sOther)), (['BOX'], ['CRATE']))
        # described as the dictionary has it, in each session
        self.assertEqual([c.mName for c in self.mSession.prepare('SELECT * FROM "BOX" WHERE 1 = 0').mColumns], ['ID'])
        with self.assertRaises(StoreError):
            self.handles('SELECT * FROM "BOX" WHERE 1 = 0', sOther)
        self.mSession.execute('ROLLBACK', [])
        self.assertEqual(self.tables(), ['CRATE'])

    def test_every_change_of_one_transaction_is_seen(self):
        self.mSession.execute('CREATE TABLE CRATE (ID INTEGER, CODE CHAR(3))', [])
        sColumns = ('SELECT COLUMN_NAME, IS_NULLABLE, COMMENTS FROM INFORMATION_SCHEMA.COLUMNS '
                    "WHERE TABLE_NAME = 'CRATE' ORDER BY ORDINAL_POSITION")
        self.assertEqual(self.query(sColumns), [['ID', 'TRUE', None], ['CODE', 'TRUE', None]])
        # each change rewrites a catalog row the transaction itself made
        for sChange, sExpected in [
                ('ALTER TABLE CRATE ALTER COLUMN ID SET NOT NULL', [['ID', 'FALSE', None], ['CODE', 'TRUE', None]]),
                ("COMMENT ON COLUMN CRATE.CODE IS 'code'", [['ID', 'FALSE', None], ['CODE', 'TRUE', 'code']]),
                ("COMMENT ON COLUMN CRATE.CODE IS 'the code'", [['ID', 'FALSE', None], ['CODE', 'TRUE', 'the code']])]:
            with self.subTest(change=sChange):
                self.mSession.execute(sChange, [])
                self.assertEqual(self.query(sColumns), sExpected)
        self.mSession.execute('ALTER TABLE CRATE ADD CONSTRAINT CRATE_KEY PRIMARY KEY (CODE)', [])
        self.assertEqual(self.query("SELECT CONSTRAINT_NAME, COLUMN_NAME FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE "
                                    "WHERE TABLE_NAME = 'CRATE'"), [['CRATE_KEY', 'CODE']])
        self.mSession.execute('CREATE OR REPLACE VIEW CRATE_V AS SELECT ID FROM CRATE', [])
        sViewColumns = "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'CRATE_V'"
        self.assertEqual(self.query(sViewColumns), [['ID']])
        self.mSession.execute('CREATE OR REPLACE VIEW CRATE_V AS SELECT ID, CODE FROM CRATE', [])
        self.assertEqual(self.query(sViewColumns + ' ORDER BY ORDINAL_POSITION'), [['ID'], ['CODE']])
        self.assertEqual(self.query('SELECT V.VIEW_DEFINITION FROM DEFINITION_SCHEMA.VIEWS V JOIN '
                                    "DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = V.TABLE_ID WHERE T.TABLE_NAME = 'CRATE_V'"),
                         [['SELECT ID, CODE FROM CRATE']])

    def test_another_sessions_uncommitted_ddl_does_not_hold_the_reading_up(self):
        self.run_(["CREATE TABLE {CRATE} ({ID} integer DEFAULT 5, {LABEL} varchar(4) DEFAULT 'x')",
                   'CREATE VIEW {CRATE_V} AS SELECT {ID} FROM {CRATE}'], aCommit=False)
        with self.mConn.cursor() as sCursor:
            pgcatalog.keepViewText(sCursor, pgnames.pgName('CRATE_V'), 'select ID from CRATE')
        self.mConn.commit()
        sOther = self.connect()
        # the other session's change holds its table's strongest lock until it ends
        self.run_(['ALTER TABLE {CRATE} ADD {KEPT} date', "COMMENT ON TABLE {CRATE} IS 'busy'"], sOther, False)
        self.assertEqual(self.query("SELECT TABLE_NAME, COLUMN_NAME, COLUMN_DEFAULT FROM INFORMATION_SCHEMA.COLUMNS "
                                    "WHERE TABLE_NAME LIKE 'CRATE%' ORDER BY TABLE_NAME, ORDINAL_POSITION"),
                         [['CRATE', 'ID', '5'], ['CRATE', 'LABEL', "'x'"], ['CRATE_V', 'ID', None]])
        self.assertEqual(self.query('SELECT V.VIEW_DEFINITION FROM DEFINITION_SCHEMA.VIEWS V JOIN '
                                    "DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = V.TABLE_ID WHERE T.TABLE_NAME = 'CRATE_V'"),
                         [['select ID from CRATE']])
        self.assertEqual([c.mName for c in self.mSession.prepare('SELECT * FROM "CRATE" WHERE 1 = 0').mColumns],
                         ['ID', 'LABEL'])
        sOther.rollback()

    def test_a_reading_that_fails_inside_a_transaction_fails_alone(self):
        self.run_(['CREATE TABLE {CRATE} ({ID} integer)', 'CREATE VIEW {CRATE_V} AS SELECT {ID} FROM {CRATE}'])
        sOther = self.connect()
        # PostgreSQL's own text of a view without the system's waits for the lock on its table
        self.run_(['ALTER TABLE {CRATE} ADD {KEPT} date'], sOther, False)
        self.mSession.execute('CREATE TABLE BOX (ID INTEGER)', [])
        self.mSession.execute('INSERT INTO BOX VALUES (7)', [])
        with self.assertRaises(StoreError) as sCaught:
            self.query('SELECT VIEW_DEFINITION FROM DEFINITION_SCHEMA.VIEWS')
        self.assertEqual(sCaught.exception.mRecords[0].mMessage, 'database is locked')
        # the session's own transaction goes on
        self.assertEqual(self.query('SELECT ID FROM BOX'), [[7]])
        self.assertEqual(self.tables(), ['BOX', 'CRATE', 'CRATE_V'])
        sOther.rollback()
        self.assertIn('FROM', self.query('SELECT VIEW_DEFINITION FROM DEFINITION_SCHEMA.VIEWS V JOIN '
                                         'DEFINITION_SCHEMA.TABLES T ON T.TABLE_ID = V.TABLE_ID '
                                         "WHERE T.TABLE_NAME = 'CRATE_V'")[0][0])
        self.mSession.execute('COMMIT', [])

    def test_a_description_leaves_the_sessions_transaction_as_it_was(self):
        sIdle, sIn = pgstore.psycopg.pq.TransactionStatus.IDLE, pgstore.psycopg.pq.TransactionStatus.INTRANS
        sDescribe = 'SELECT * FROM "PUBLIC"."DESK" WHERE 1 = 0'
        self.assertTrue(self.handles(sDescribe))
        self.assertEqual(self.mSession.mConn.info.transaction_status, sIdle)
        self.mSession.execute('CREATE TABLE CRATE (ID INTEGER)', [])
        self.assertTrue(self.handles('SELECT * FROM "CRATE" WHERE 1 = 0'))
        self.assertEqual(self.mSession.mConn.info.transaction_status, sIn)
        self.mSession.execute('ROLLBACK', [])
        with self.assertRaises(StoreError):
            self.handles('SELECT * FROM "CRATE" WHERE 1 = 0')
        self.assertEqual(self.mSession.mConn.info.transaction_status, sIdle)


class StatementLogTest(_Schema):
    """A session reads the dictionary by queries alone: its first reading makes nothing, and nothing is made
    again after a CREATE (PostgreSQL's own log of the session's statements)."""

    _READS = {'SELECT', 'BEGIN', 'COMMIT', 'ROLLBACK', 'SAVEPOINT', 'RELEASE', 'SET', 'SHOW'}

    def setUp(self):
        super().setUp()
        _gServer.psql("ALTER ROLE shelver SET log_statement = 'all';\n")
        self.addCleanup(_gServer.psql, 'ALTER ROLE shelver RESET log_statement;\n')
        self.mLog = _gServer.cluster.log
        self.mSession = self.open()          # logged from its start
        self.mark()

    def mark(self):
        self.mFrom = os.path.getsize(self.mLog)

    def statements(self):
        """The first words of the statements the session's PostgreSQL session ran since the mark."""
        with open(self.mLog, encoding='utf-8', errors='replace') as f:
            f.seek(self.mFrom)
            sLog = f.read()
        sPid = self.mSession.mConn.info.backend_pid
        return [m.group(1).upper() for m in re.finditer(
            r'^\S+ \S+ \S+ \[%d\] LOG:  (?:statement|execute [^:]*): \s*(\w+)' % sPid, sLog, re.M)]

    def test_a_sessions_first_reading_makes_nothing(self):
        self.assertEqual(self.query("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = 'PUBLIC' "
                                    'ORDER BY TABLE_NAME'),
                         [['DESK'], ['ENVOY'], ['ENVOY_V'], ["O'BRIEN"], ['envoy']])
        self.assertEqual(self.query('SELECT CHARACTER_VALUE FROM DICTIONARY_SCHEMA.IMPLEMENTATION_INFO '
                                    'WHERE IMPLEMENTATION_INFO_ID = 47'), [['U1']])
        self.assertEqual([c.mName for c in self.mSession.prepare('SELECT * FROM "PUBLIC"."DESK" WHERE 1 = 0').mColumns],
                         ['DESKNO', 'TITLE', 'SITE'])
        self.mSession.execute('COMMIT', [])
        sRan = self.statements()
        self.assertIn('SELECT', sRan)
        self.assertEqual(set(sRan) - self._READS, set())
        with self.mConn.cursor() as sCursor:
            sCursor.execute("SELECT count(*) FROM pg_class WHERE relpersistence = 't'")
            self.assertEqual(sCursor.fetchone()[0], 0)

    def test_after_a_create_nothing_is_made_again(self):
        self.assertEqual(self.tables(), [])
        self.mSession.execute('CREATE TABLE CRATE (ID INTEGER PRIMARY KEY)', [])
        self.mark()
        self.assertEqual(self.tables(), ['CRATE'])
        self.assertEqual(self.query("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'CRATE'"),
                         [['ID']])
        self.mSession.execute('COMMIT', [])
        self.assertEqual(self.tables(), ['CRATE'])
        self.assertEqual(set(self.statements()) - self._READS, set())


if __name__ == '__main__':
    unittest.main()
