"""The live dictionary over PostgreSQL: what PostgreSQL's catalog of the store's schema says, as the dictionary says it.

The objects are made in a private PostgreSQL cluster by an unprivileged role owning its schema, with the
store's names (pgnames); each case reads them back and compares with what the CREATE statements said.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import types
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

import pgserver  # noqa: E402

from peerlib import dictionary, images as im, pgdict, pgnames, pgsql, pgstore, pgtypes, sqltext  # noqa: E402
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
    """Each test on the user's schema made anew, which its connections name first in their search path."""

    def setUp(self):
        self.mSchema = pgnames.USER_SCHEMA
        # the schema is the set-up role's: it drops it, and puts back the store's layout
        _gServer.psql('DROP SCHEMA IF EXISTS %s CASCADE;\n' % self.mSchema, 'shelves')
        _gServer.make_store('shelver', 'shelves')
        self.mConn = self.connect()

    def connect(self, aSchema=None):
        sConn = pgstore.connect(_gDsn, False, options='-c search_path=%s' % (aSchema or self.mSchema))
        self.addCleanup(sConn.close)
        return sConn

    def run_(self, aStatements, aConn=None, aCommit=True):
        sConn = aConn or self.mConn
        with sConn.cursor() as sCursor:
            for sSql in aStatements:
                sCursor.execute(pg(sSql))
        if aCommit:
            sConn.commit()

    def catalog(self, aConn=None):
        sConn = aConn or self.mConn
        with sConn.cursor() as sCursor:
            sObjects = pgdict.readCatalog(sCursor)
        sConn.rollback()
        return {o['name']: o for o in sObjects}


class TypesTest(_Schema):
    # the system's declaration -> what the dictionary reads back from the column the store makes of it
    # (pgtypes.pgType): PostgreSQL keeps no interval's leading precision, no FLOAT or DECIMAL apart from
    # NUMBER, no CLOB or BLOB apart from the long types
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
        ('INTERVAL DAY(5) TO HOUR', 'INTERVAL DAY(2) TO HOUR'),
    ]

    def test_declared_types_read_back_from_the_columns_the_store_makes(self):
        sDomains, sColumns = dict((n, (b, c)) for n, b, c in pgtypes.fixedDomains()), []
        for i, (sDecl, _) in enumerate(self.CASES):
            sType, sNeeded = pgtypes.pgType(sqltext.declaredType(sDecl))
            sDomains.update((n, (b, c)) for n, b, c in sNeeded)
            sColumns.append('{C%d} %s' % (i, sType))
        self.run_(['CREATE DOMAIN %s AS %s%s' % (n, b, ' CHECK (%s)' % c if c else '')
                   for n, (b, c) in sDomains.items()]
                  + ['CREATE TABLE {TYPED} (%s)' % ', '.join(sColumns)])
        sRead = self.catalog()['TYPED']['columns']
        for (sDecl, sExpected), sColumn in zip(self.CASES, sRead):
            with self.subTest(decl=sDecl):
                self.assertEqual(sColumn[1], sExpected)
                dictionary.describeType(sColumn[1])

    def test_a_column_of_a_type_the_system_has_no_name_for_leaves_its_table_out(self):
        self.run_(['CREATE TABLE {ODD} ({P} point)', 'CREATE TABLE {EVEN} ({N} integer)'])
        self.assertEqual(sorted(self.catalog()), ['EVEN'])


class InstalledFixtureTest(unittest.TestCase):
    """The dictionary's tables the set-up role makes in the store's database at every start."""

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
                    sCursor.execute('SELECT * FROM %s' % pgdict.tableText(pgdict.relationName(sSchema, sTable)))
                    self.assertEqual(sorted(sCursor.fetchall(), key=repr), sExpected)

    def test_the_store_role_reads_them_and_changes_nothing(self):
        sUsers = pgdict.tableText(pgdict.relationName('DEFINITION_SCHEMA', 'USERS'))
        for sChange in ('INSERT INTO %s (auth_id) VALUES (99)' % sUsers, 'DELETE FROM %s' % sUsers,
                        'UPDATE %s SET profile_id = 2' % sUsers, 'TRUNCATE %s' % sUsers,
                        'ALTER TABLE %s ADD COLUMN x int' % sUsers, 'DROP TABLE %s' % sUsers,
                        'CREATE TABLE %s.mine (a int)' % pgdict.SCHEMA, 'LOCK TABLE %s' % sUsers):
            with self.subTest(change=sChange):
                with self.mConn.transaction(force_rollback=True), self.mConn.cursor() as sCursor:
                    with self.assertRaises(pgstore.psycopg.errors.InsufficientPrivilege):
                        sCursor.execute(sChange)
        with self.mConn.cursor() as sCursor:
            sCursor.execute('SELECT count(*) FROM %s' % sUsers)
            self.assertEqual(sCursor.fetchone()[0], 5)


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
        ("vel_rules.char_padded(vel_rules.vel_text((('a,b'::text)::vel_text_literal), 6, true), 6, false)", "'a,b'"),
        ("number_value('7.5'::text)", "'7.5'"), ('number_digits(123.456789, 4)', '123.456789'),
        ("nvl(1, 2)", 'nvl(1, 2)'),
        # a cast to a type of a quoted name goes with the name; other quoted names are mapped back
        ("'x'::\"VARCHAR(4)\"", "'x'"), ('"lower"(\'ABC\'::text)', '"LOWER"(\'ABC\')'),
    ]

    def test_defaults_as_the_system_writes_them(self):
        for sPg, sExpected in self.CASES:
            with self.subTest(default=sPg):
                self.assertEqual(pgdict.defaultText(sPg), sExpected)
        self.assertIsNone(pgdict.defaultText(None))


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
                self.assertEqual(pgdict.serverText(sSql, 'ROAMER'), sExpected)


class ObjectsTest(_Schema):
    def test_names_keep_their_case_and_characters(self):
        self.run_(['CREATE TABLE {CRATE} ({ID} integer, {Mixed} integer, {lower} integer, {Ünïcode} integer)',
                   'CREATE TABLE {crate} ({id} integer)', 'CREATE TABLE {O"BRIEN} ({X} integer)'])
        sObjects = self.catalog()
        self.assertEqual(list(sObjects), ['CRATE', 'crate', 'O"BRIEN'])
        self.assertEqual([c[0] for c in sObjects['CRATE']['columns']], ['ID', 'Mixed', 'lower', 'Ünïcode'])
        self.assertEqual([c[0] for c in sObjects['crate']['columns']], ['id'])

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
        sObjects = self.catalog()
        sCrate = sObjects['CRATE']
        self.assertEqual((sCrate['primary_key'], sCrate['primary_key_name']), (['ID'], 'CRATE_PK'))
        self.assertEqual([(u['name'], u['columns']) for u in sCrate['unique']],
                         [('CRATE_UK_1', ['CODE']), ('CRATE_LOT_UK', ['LOT', 'CODE']), ('CRATE_LOT_KEY', ['LOT'])])
        self.assertEqual(sorted((c['name'], tuple(c['columns'])) for c in sCrate['checks']),
                         [('CRATE_CK_1', ('Lid',)), ('CRATE_CK_3', ('CODE', 'LOT')), ('CRATE_ID_CK', ('ID',))])
        self.assertEqual([c[2] for c in sCrate['columns']], [False, False, True, True])
        sBin = sObjects['BIN']
        self.assertEqual((sBin['primary_key'], sBin['primary_key_name']), (['CODE'], 'BIN_KEY'))
        self.assertEqual(sorted(sBin['foreign_keys'], key=lambda k: k['name']), [
            {'name': 'BIN_FK_1', 'columns': ['SLOT'], 'references': 'CRATE', 'referenced_columns': ['ID'],
             'referenced_key': 'CRATE_PK', 'update_rule': 'NO ACTION', 'delete_rule': 'CASCADE',
             'deferrable': False, 'initially_deferred': False},
            {'name': 'bin_lot', 'columns': ['LOT', 'CODE'], 'references': 'CRATE',
             'referenced_columns': ['LOT', 'CODE'], 'referenced_key': 'CRATE_LOT_UK', 'update_rule': 'SET NULL',
             'delete_rule': 'SET DEFAULT', 'deferrable': True, 'initially_deferred': True}])
        self.assertNotIn('primary_key', sObjects['KEYLESS'])
        self.assertEqual(sObjects['KEYLESS']['columns'][0][2], False)

    def test_indexes_their_order_and_what_has_no_key_columns(self):
        self.run_(['CREATE TABLE {CRATE} ({ID} integer PRIMARY KEY, {LABEL} varchar(40), {KEPT} timestamp)',
                   'CREATE INDEX {CRATE_LABEL_IDX} ON {CRATE} ({LABEL} DESC NULLS LAST, {KEPT} NULLS FIRST)',
                   'CREATE UNIQUE INDEX {crate_kept} ON {CRATE} ({KEPT} DESC)',
                   'CREATE INDEX {CRATE_UPPER_IDX} ON {CRATE} (upper({LABEL}))',
                   'CREATE INDEX {CRATE_PART_IDX} ON {CRATE} ({ID}) WHERE {ID} > 0',
                   'CREATE INDEX {VELPEER_OWN} ON {CRATE} ({ID})'])
        sCrate = self.catalog()['CRATE']
        self.assertEqual(sCrate['indexes'], [
            {'name': 'CRATE_LABEL_IDX', 'columns': ['LABEL', 'KEPT'], 'unique': False, 'descending': ['LABEL'],
             'nulls_first': ['KEPT'], 'ascending': True, 'comment': None},
            {'name': 'crate_kept', 'columns': ['KEPT'], 'unique': True, 'descending': ['KEPT'],
             'nulls_first': ['KEPT'], 'ascending': True, 'comment': None}])
        self.assertEqual(sCrate['primary_key_index'], {'descending': [], 'nulls_first': []})

    def test_comments_defaults_and_the_peers_own_tables(self):
        self.run_(["CREATE TABLE {CRATE} ({ID} integer DEFAULT -5, {LABEL} varchar(40) DEFAULT 'it''s', "
                   '{KEPT} timestamp DEFAULT CURRENT_TIMESTAMP, {N} numeric(5,2))',
                   'CREATE INDEX {CRATE_IDX} ON {CRATE} ({LABEL})',
                   "COMMENT ON TABLE {CRATE} IS 'crates'' shelf'", "COMMENT ON COLUMN {CRATE}.{LABEL} IS 'lid'",
                   "COMMENT ON INDEX {CRATE_IDX} IS 'by lid'",
                   'CREATE TABLE {DUAL} ({DUMMY} varchar(1))', 'CREATE TABLE {VELPEER_NOTES} ({X} integer)'])
        sObjects = self.catalog()
        self.assertEqual(list(sObjects), ['CRATE'])
        sCrate = sObjects['CRATE']
        self.assertEqual(sCrate['comment'], "crates' shelf")
        self.assertEqual([(c[0], c[3], c[4]['comment']) for c in sCrate['columns']],
                         [('ID', 'DEFAULT -5', None), ('LABEL', "DEFAULT 'it''s'", 'lid'),
                          ('KEPT', 'DEFAULT CURRENT_TIMESTAMP', None), ('N', None, None)])
        self.assertEqual(sCrate['indexes'][0]['comment'], 'by lid')

    def test_views_keep_the_systems_text_of_their_query(self):
        self.run_(['CREATE TABLE {CRATE} ({ID} numeric(10,2) NOT NULL, {LABEL} varchar(40))',
                   'CREATE VIEW {CRATE_V} AS SELECT {ID}, {LABEL} AS {Lid} FROM {CRATE}',
                   'CREATE VIEW {BARE_V} AS SELECT {ID} FROM {CRATE}',
                   'CREATE VIEW {a "q" v} AS SELECT {ID} FROM {CRATE}'])
        with self.mConn.cursor() as sCursor:
            pgdict.keepViewText(sCursor, pgnames.pgName('CRATE_V'), 'select ID, LABEL as "Lid" from CRATE')
            pgdict.keepViewText(sCursor, pgnames.pgName('a "q" v'), "select ID from CRATE -- it's")
            # a table has no view's text to keep
            pgdict.keepViewText(sCursor, pgnames.pgName('CRATE'), 'select 1 from DUAL')
        self.mConn.commit()
        sObjects = self.catalog()
        self.assertEqual(sObjects['a "q" v']['definition'], "select ID from CRATE -- it's")
        self.assertNotIn('definition', sObjects['CRATE'])
        self.assertEqual(sObjects['CRATE_V']['type'], 'VIEW')
        self.assertEqual(sObjects['CRATE_V']['definition'], 'select ID, LABEL as "Lid" from CRATE')
        self.assertEqual([c[:3] for c in sObjects['CRATE_V']['columns']],
                         [['ID', 'NUMBER(10,2)', True], ['Lid', 'VARCHAR(40)', True]])
        # without the system's text, PostgreSQL's reading of the query
        self.assertIn('FROM', sObjects['BARE_V']['definition'])


class _Reader:
    """A peer session's reading of the dictionary through the PostgreSQL connection aConn: the
    dictionary's copy brought up to date (or a client's description answered) by the session's
    dictionary, then the statement written by the store's writer and run on aConn."""

    def __init__(self, aDictionary, aConn, aUser):
        self.mConn = aConn
        self.mUser = aUser
        self.mDictionary = pgdict.DictionarySession(aDictionary, self)

    def handles(self, aSql):
        return self.mDictionary.handles(aSql)

    def prepare(self, aSql):
        return self.mDictionary.describe(aSql, True)

    def schema(self):
        return self.mDictionary.schema()

    def execute(self, aSql, aParamRows):
        if self.handles(aSql):
            return self.mDictionary.describe(aSql, False)
        try:
            sRun = pgsql.translate(aSql, self.mUser)
        except pgsql.Refused as sRefused:
            raise pgstore._refusal(sRefused) from None
        try:
            with self.mConn.cursor() as sCursor:
                sCursor.execute(sRun.mText)
                sRows = sCursor.fetchall()
        except pgstore.Error as sErr:
            self.mConn.rollback()
            raise pgstore.pgError(sErr) from sErr
        return types.SimpleNamespace(mRows=[types.SimpleNamespace(mValues=list(r)) for r in sRows])

    def close(self):
        pass


class _DictionaryCase(_Schema):
    USER = 'U1'

    def setUp(self):
        super().setUp()
        self.mDictionary = pgdict.PgDictionary()
        self.addCleanup(self.mDictionary.close)
        self.mSession = self.open(self.mConn)

    def connect(self, aSchema=None):
        # the store's own objects (vel_rules), which the writer's text names, after the user's schema
        sConn = pgstore.connect(_gDsn, False, options='-c search_path=%s,%s,pg_catalog' % (
            aSchema or self.mSchema, pgstore.RULES_SCHEMA))
        self.addCleanup(sConn.close)
        return sConn

    def open(self, aConn, aUser=None):
        sSession = _Reader(self.mDictionary, aConn, aUser or self.USER)
        self.addCleanup(sSession.close)
        return sSession

    def query(self, aSql, aSession=None):
        sSession = aSession or self.mSession
        return [[int(v) if isinstance(v, float) and v.is_integer() else v for v in r.mValues]
                for r in sSession.execute(aSql, []).mRows]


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


class DictionaryTest(_DictionaryCase):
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
                self.assertTrue(self.mSession.handles(sSql))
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
        self.assertTrue(self.mSession.handles('SELECT * FROM "PUBLIC"."DESK"@LOCAL WHERE 1 = 0'))
        for sSql in ('SELECT * FROM "DUAL" WHERE 1 = 0', 'SELECT * FROM CRATE',
                     "SELECT 'INFORMATION_SCHEMA.TABLES' FROM CRATE"):
            with self.subTest(sql=sSql):
                self.assertFalse(self.mSession.handles(sSql))
        for sSql, sName in [('SELECT * FROM "SALES"."NOPE"@LOCAL WHERE 1 = 0', 'NOPE'),
                            ('SELECT * FROM "crate" WHERE 1 = 0', 'crate'),
                            ('SELECT * FROM "PUBLIC"."CRATE" WHERE 1 = 0', 'CRATE')]:
            with self.subTest(sql=sSql):
                with self.assertRaises(StoreError) as sCaught:
                    self.mSession.handles(sSql)
                sRecord = sCaught.exception.mRecords[0]
                self.assertEqual((sRecord.mSqlState, sRecord.mCode, sRecord.mMessage),
                                 ('42S02', 90020, 'table or view does not exist: %s' % sName))

    def test_a_user_the_fixture_does_not_know_has_a_schema_of_its_name(self):
        sSession = self.open(self.connect(), 'ROAMER')
        self.assertEqual(sSession.schema(), 'ROAMER')
        self.assertEqual(self.query("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = 'ROAMER' "
                                    'ORDER BY TABLE_NAME', sSession), [['BIN'], ['CRATE'], ['CRATE_V']])
        self.assertEqual(self.mSession.schema(), 'SALES')


class EngineTest(_DictionaryCase):
    """The dictionary is read by queries alone: what only its copy's engine runs is refused, and no file is
    made."""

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
        self.assertTrue(self.query('SELECT AUTH_ID FROM DEFINITION_SCHEMA.USERS'))


_gOpened = []


def _seeOpened(aEvent, aArgs):
    if aEvent == 'sqlite3.connect':
        _gOpened.append(aArgs)


class NoSecondEngineTest(_Schema):
    """The PostgreSQL store's dictionary, its copy made, read and a table described, opens no SQLite
    database."""

    def test_no_sqlite_database_is_opened(self):
        sys.addaudithook(_seeOpened)
        del _gOpened[:]
        sDictionary = pgdict.PgDictionary()
        sReader = _Reader(sDictionary, self.connect('%s,%s,pg_catalog' % (self.mSchema, pgstore.RULES_SCHEMA)), 'U1')
        self.run_(['CREATE TABLE {CRATE} ({ID} integer)'])
        self.assertEqual(sReader.execute("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'CRATE'",
                                         []).mRows[0].mValues, ['CRATE'])
        self.assertEqual([c.mName for c in sReader.prepare('SELECT * FROM "PUBLIC"."DESK"@LOCAL WHERE 1 = 0').mColumns],
                         ['DESKNO', 'TITLE', 'SITE'])
        self.assertEqual(_gOpened, [])


class VisibilityTest(_DictionaryCase):
    """A session's dictionary is PostgreSQL's catalog as that session sees it."""

    def tables(self, aSession):
        return [r[0] for r in self.query("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = "
                                         "'SALES' AND TABLE_NAME <> 'ORDERS' ORDER BY TABLE_NAME", aSession)]

    def test_uncommitted_ddl_is_the_own_sessions_until_committed(self):
        sOther = self.open(self.connect())
        self.assertEqual(self.tables(self.mSession), [])
        self.run_(['CREATE TABLE {CRATE} ({ID} integer)'], aCommit=False)
        self.assertEqual((self.tables(self.mSession), self.tables(sOther)), (['CRATE'], []))
        self.mConn.commit()
        self.assertEqual((self.tables(self.mSession), self.tables(sOther)), (['CRATE'], ['CRATE']))
        self.run_(['DROP TABLE {CRATE}', 'CREATE TABLE {BOX} ({ID} integer)'], aCommit=False)
        self.assertEqual((self.tables(self.mSession), self.tables(sOther)), (['BOX'], ['CRATE']))
        self.mConn.rollback()
        self.assertEqual(self.tables(self.mSession), ['CRATE'])

    def test_every_change_of_one_transaction_is_seen(self):
        self.run_(['CREATE TABLE {CRATE} ({ID} integer, {CODE} char(3))'], aCommit=False)
        sColumns = ('SELECT COLUMN_NAME, IS_NULLABLE, COMMENTS FROM INFORMATION_SCHEMA.COLUMNS '
                    "WHERE TABLE_NAME = 'CRATE'")
        self.assertEqual(self.query(sColumns), [['ID', 'TRUE', None], ['CODE', 'TRUE', None]])
        # each change rewrites a catalog row the transaction itself made
        for sChange, sExpected in [
                ('ALTER TABLE {CRATE} ALTER COLUMN {ID} SET NOT NULL', [['ID', 'FALSE', None], ['CODE', 'TRUE', None]]),
                ("COMMENT ON COLUMN {CRATE}.{CODE} IS 'code'", [['ID', 'FALSE', None], ['CODE', 'TRUE', 'code']]),
                ("COMMENT ON COLUMN {CRATE}.{CODE} IS 'the code'",
                 [['ID', 'FALSE', None], ['CODE', 'TRUE', 'the code']])]:
            with self.subTest(change=sChange):
                self.run_([sChange], aCommit=False)
                self.assertEqual(self.query(sColumns), sExpected)
        self.run_(['ALTER TABLE {CRATE} ADD CONSTRAINT {CRATE_KEY} PRIMARY KEY ({CODE})'], aCommit=False)
        self.assertEqual(self.query("SELECT CONSTRAINT_NAME, COLUMN_NAME FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE "
                                    "WHERE TABLE_NAME = 'CRATE'"), [['CRATE_KEY', 'CODE']])
        self.run_(['CREATE OR REPLACE VIEW {CRATE_V} AS SELECT {ID} FROM {CRATE}'], aCommit=False)
        sViewColumns = "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'CRATE_V'"
        self.assertEqual(self.query(sViewColumns), [['ID']])
        self.run_(['CREATE OR REPLACE VIEW {CRATE_V} AS SELECT {ID}, {CODE} FROM {CRATE}'], aCommit=False)
        self.assertEqual(self.query(sViewColumns), [['ID'], ['CODE']])

    def test_another_sessions_uncommitted_ddl_does_not_hold_the_reading_up(self):
        self.run_(["CREATE TABLE {CRATE} ({ID} integer DEFAULT 5, {LABEL} varchar(4) DEFAULT 'x')",
                   'CREATE VIEW {CRATE_V} AS SELECT {ID} FROM {CRATE}'], aCommit=False)
        with self.mConn.cursor() as sCursor:
            pgdict.keepViewText(sCursor, pgnames.pgName('CRATE_V'), 'select ID from CRATE')
        self.mConn.commit()
        sOther = self.connect()
        # the other session's change holds its table's strongest lock until it ends
        self.run_(['ALTER TABLE {CRATE} ADD {KEPT} date', "COMMENT ON TABLE {CRATE} IS 'busy'"], sOther, False)
        with self.mConn.cursor() as sCursor:
            sCursor.execute("SET lock_timeout = '1s'")
        self.mConn.commit()
        self.assertEqual(self.query("SELECT TABLE_NAME, COLUMN_NAME, COLUMN_DEFAULT FROM INFORMATION_SCHEMA.COLUMNS "
                                    "WHERE TABLE_NAME LIKE 'CRATE%' ORDER BY TABLE_NAME, ORDINAL_POSITION"),
                         [['CRATE', 'ID', '5'], ['CRATE', 'LABEL', "'x'"], ['CRATE_V', 'ID', None]])
        sOther.rollback()

    def test_a_reading_that_fails_inside_a_transaction_fails_alone(self):
        self.run_(['CREATE TABLE {CRATE} ({ID} integer)', 'CREATE VIEW {CRATE_V} AS SELECT {ID} FROM {CRATE}'])
        sOther = self.connect()
        # PostgreSQL's own text of a view without the system's waits for the lock on its table
        self.run_(['ALTER TABLE {CRATE} ADD {KEPT} date'], sOther, False)
        with self.mConn.cursor() as sCursor:
            sCursor.execute("SET lock_timeout = '200ms'")
        self.mConn.commit()
        self.run_(['CREATE TABLE {BOX} ({ID} integer)', 'INSERT INTO {BOX} VALUES (7)'], aCommit=False)
        with self.assertRaises(StoreError) as sCaught:
            self.query('SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES')
        self.assertEqual(sCaught.exception.mRecords[0].mMessage, 'database is locked')
        # the session's own transaction goes on
        with self.mConn.cursor() as sCursor:
            sCursor.execute(pg('SELECT {ID} FROM {BOX}'))
            self.assertEqual(sCursor.fetchall(), [(7,)])
        sOther.rollback()
        self.assertEqual(self.tables(self.mSession), ['BOX', 'CRATE', 'CRATE_V'])
        self.mConn.commit()

    def test_reading_leaves_the_sessions_transaction_as_it_was(self):
        pe = types.SimpleNamespace(TRANSACTION_STATUS_IDLE=pgstore.psycopg.pq.TransactionStatus.IDLE,
                                   TRANSACTION_STATUS_INTRANS=pgstore.psycopg.pq.TransactionStatus.INTRANS)
        # the copy made and read up to date outside a transaction opens none
        self.assertFalse(self.mSession.handles('SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES'))
        self.assertEqual(self.mConn.info.transaction_status, pe.TRANSACTION_STATUS_IDLE)
        self.run_(['CREATE TABLE {CRATE} ({ID} integer)'], aCommit=False)
        self.query('SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES')
        self.assertEqual(self.mConn.info.transaction_status, pe.TRANSACTION_STATUS_INTRANS)
        self.mConn.rollback()
        self.mConn.autocommit = True
        self.assertEqual(self.tables(self.mSession), [])
        self.assertEqual(self.mConn.info.transaction_status, pe.TRANSACTION_STATUS_IDLE)
