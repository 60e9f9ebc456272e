"""The store's start: its objects installed once per version of what they are (pgstore.installVersion,
against a private cluster and its own catalog and statement log), and the grammar's tables read from the
build's file (sqlgrammar)."""
import os
import re
import shutil
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

import pgcluster  # noqa: E402
import pgserver  # noqa: E402
from peerlib import pgsql, pgstore, sqlgrammar  # noqa: E402

gServer = None
gTmp = None

ROLE = 'startrole'

# every object of the database made after initdb, and the version of its catalog row: a statement that
# makes, replaces, grants or drops one changes the list; the store's layout, put back at every start
# (pgcluster's), changes the schemas' and DUAL's rows alone, which are left out
_CATALOG = """
SELECT c, oid::text, xmin::text FROM (
  SELECT 'pg_proc' AS c, oid, xmin FROM pg_proc
  UNION ALL SELECT 'pg_class', oid, xmin FROM pg_class WHERE relname <> 'dual'
  UNION ALL SELECT 'pg_type', oid, xmin FROM pg_type
  UNION ALL SELECT 'pg_operator', oid, xmin FROM pg_operator
  UNION ALL SELECT 'pg_cast', oid, xmin FROM pg_cast
  UNION ALL SELECT 'pg_opclass', oid, xmin FROM pg_opclass
  UNION ALL SELECT 'pg_trigger', oid, xmin FROM pg_trigger
  UNION ALL SELECT 'pg_constraint', oid, xmin FROM pg_constraint
  UNION ALL SELECT 'pg_namespace', oid, NULL FROM pg_namespace) o
 WHERE oid >= 16384 ORDER BY 1, 2
"""


def setUpModule():
    global gServer, gTmp
    gTmp = tempfile.mkdtemp(prefix='velstart-')
    gServer = pgserver.PrivatePostgres(gTmp, 'startsetup', 'setup-secret-58', '5481')
    try:
        gServer.start()
    except pgserver.Absent as sErr:
        raise unittest.SkipTest(str(sErr))
    # every statement in the server's log, to see what a start sends
    gServer.psql("ALTER SYSTEM SET log_statement = 'all'; SELECT pg_reload_conf();")


def tearDownModule():
    if gServer is not None:
        gServer.stop()
    if gTmp is not None:
        shutil.rmtree(gTmp, ignore_errors=True)


def probe(aBody):
    """An installer of one more object of the store's, a function whose SQL text says aBody."""
    def install(aCursor, aRole):
        aCursor.execute('CREATE OR REPLACE FUNCTION vel_rules.start_probe() RETURNS text LANGUAGE sql '
                        'AS $$SELECT %s::text$$' % pgsql.quotedString(aBody))
    return install


class VersionTest(unittest.TestCase):
    """Each test on a database of its own, installed by a first start."""

    _gCount = 0

    def setUp(self):
        VersionTest._gCount += 1
        self.mDatabase = 'startdb%d' % VersionTest._gCount
        self.mDsn = self.start()

    def start(self, aInstallers=None):
        """A start of the store (pgcluster's make_store), with other installers when given."""
        sInstallers = aInstallers if aInstallers is not None else pgcluster._installers()
        with mock.patch.object(pgcluster, '_installers', lambda: sInstallers):
            return gServer.make_store(ROLE, self.mDatabase)

    def catalog(self):
        return gServer.psql(_CATALOG, self.mDatabase)

    def sql(self, aSql):
        return gServer.psql(aSql, self.mDatabase)

    def stamp(self):
        return self.sql('SELECT stamp FROM %s' % pgstore.STAMP_TABLE).split()

    def logged(self, aRun):
        """The statements the server's log shows while aRun runs, each whole."""
        with open(gServer.cluster.log, encoding='utf-8', errors='replace') as f:
            f.seek(0, os.SEEK_END)
            aRun()
            self.sql("SELECT 'logged to here'")
            sText = f.read().split("'logged to here'")[0]
        # a line of the log starts with its time; a statement's own lines follow its first
        return [m.group(1) for m in re.finditer(r'LOG:  statement: (.*?)(?=\n\d{4}-\d\d-\d\d |\Z)', sText, re.S)]

    def test_a_start_of_an_unchanged_store_installs_nothing(self):
        sBefore, sStamp = self.catalog(), self.stamp()
        sSent = self.logged(self.start)
        self.assertEqual(self.catalog(), sBefore)
        self.assertEqual(self.stamp(), sStamp)
        # what was sent: the store's layout and role, and the stamp read; nothing of the store's objects
        self.assertTrue(any(pgstore.STAMP_TABLE in s for s in sSent), sSent)
        sInstalling = re.compile(r'(?i)\b(function|operator|domain|trigger|cast|create table (?!if not exists '
                                 r'(public|vel_rules)\.dual)|insert into (?!(public|vel_rules)\.dual))')
        self.assertEqual([s for s in sSent if sInstalling.search(s)], [])

    def test_the_layers_types_are_declared_for_the_stores_role(self):
        if not os.environ.get('VEL_PG_LIBRARY'):
            self.skipTest('the PostgreSQL module is not built (VEL_PG_LIBRARY)')
        sConn = pgstore.connect(self.mDsn)
        self.addCleanup(sConn.close)
        # the store's role reads, compares and casts the module's values (DETAIL: the layer's own code)
        sRow = sConn.execute("SELECT CAST('12.345' AS vel_rules.\"NUMBER\"(10,2))::text, "
                             "CAST('2.5' AS vel_rules.\"NUMBER\") OPERATOR(vel_rules.=) 2.50").fetchone()
        self.assertEqual(sRow, ('12.35', True))
        with self.assertRaises(pgstore.psycopg.errors.NumericValueOutOfRange) as sErr:
            sConn.execute("SELECT CAST('12345' AS vel_rules.\"NUMBER\"(3,0))")
        self.assertRegex(sErr.exception.diag.message_detail, r'^\d+$')
        # and a second start declares nothing again
        sBefore = self.catalog()
        self.start()
        self.assertEqual(self.catalog(), sBefore)

    def test_changed_objects_are_installed_again_and_the_users_rows_kept(self):
        # the user's table of the store's types, with the store's trigger, a view over it, and rows
        sStore = pgstore.PostgresStore(self.mDsn)
        self.addCleanup(sStore.close)
        sStore.install()
        sSession = sStore.openSession('KEEPER')
        self.addCleanup(sSession.close)
        for sSql in ('CREATE TABLE SHELF (ID INTEGER PRIMARY KEY, LABEL VARCHAR(12), AT DATE)',
                     "INSERT INTO SHELF VALUES (1, 'first', DATE '2026-02-03')",
                     "INSERT INTO SHELF VALUES (2, '', NULL)",
                     'CREATE VIEW SHELVES AS SELECT ID, LABEL FROM SHELF', 'COMMIT'):
            sSession.execute(sSql, [])
        sInstallers = pgcluster._installers()
        # (what the store's objects are, the probe's answer after the start, whether the start installs)
        cases = [(sInstallers + (probe('one'),), 'one', True),
                 (sInstallers + (probe('one'),), 'one', False),
                 (sInstallers + (probe('two'),), 'two', True)]
        for sWith, sAnswer, sInstalls in cases:
            with self.subTest(sAnswer, installs=sInstalls):
                sBefore, sStamp = self.catalog(), self.stamp()
                self.start(sWith)
                self.assertEqual(self.sql('SELECT vel_rules.start_probe()'), sAnswer + '\n')
                self.assertEqual(self.catalog() != sBefore, sInstalls)
                self.assertEqual(self.stamp() != sStamp, sInstalls)
                self.assertEqual(self.stamp(), [pgstore.installStamp(sWith, ROLE)])
        # the rows as they were, and the store's trigger and types at work on the table
        self.assertEqual(self.sql('SELECT * FROM vel_user.shelves ORDER BY 1'), '1\tfirst\n2\t\n')
        sSession.execute("INSERT INTO SHELF VALUES (3, '', DATE '2026-02-04')", [])
        sSession.execute('COMMIT', [])
        self.assertEqual(self.sql('SELECT id, label IS NULL, "at" FROM vel_user.shelf ORDER BY id'),
                         '1\tf\t2026-02-03 00:00:00\n2\tt\t\n3\tt\t2026-02-04 00:00:00\n')

    def test_a_store_with_a_column_of_a_retired_type_is_refused_and_kept(self):
        # a column of a type an earlier store made and this one no longer keeps (its zoned timestamps), then a new
        # version
        self.sql('CREATE DOMAIN vel_rules.vel_zoned_timestamp_6 AS text; '
                 'CREATE TABLE vel_user.crate (id int4, look vel_rules.vel_zoned_timestamp_6); '
                 "INSERT INTO vel_user.crate VALUES (1, 'kept');")
        sBefore, sStamp = self.catalog(), self.stamp()
        with self.assertRaisesRegex(RuntimeError, r'earlier demo: column CRATE\.LOOK is of its type vel_zoned_timestamp_6.*'
                                                  r'--fresh'):
            self.start(pgcluster._installers() + (probe('newer'),))
        self.assertEqual(self.catalog(), sBefore)
        self.assertEqual(self.stamp(), sStamp)
        self.assertEqual(self.sql('SELECT * FROM vel_user.crate'), '1\tkept\n')
        # and the types an earlier store kept datetimes and intervals in
        for sType in ('timestamp(3)', 'time(2)', 'interval day to second', 'vel_rules.vel_date'):
            with self.subTest(sType):
                self.sql('DROP TABLE IF EXISTS vel_user.crate; CREATE TABLE vel_user.crate (id int4, look %s)' % sType)
                with self.assertRaisesRegex(RuntimeError, r'earlier demo: column CRATE\.LOOK is of its type'):
                    self.start(pgcluster._installers() + (probe('newer'),))
        # an earlier store's CHAR or VARCHAR domain a view reads, which the install does not convert
        for sDomain, sBase in (('vel_varchar_3', 'varchar'), ('vel_char_4', 'text'), ('vel_long_varchar', 'varchar')):
            with self.subTest(sDomain):
                self.sql('DROP TABLE IF EXISTS vel_user.crate CASCADE; DROP DOMAIN IF EXISTS vel_rules.%s; '
                         'CREATE DOMAIN vel_rules.%s AS %s; CREATE TABLE vel_user.crate (id int4, look vel_rules.%s); '
                         'CREATE VIEW vel_user.crates AS SELECT look FROM vel_user.crate'
                         % (sDomain, sDomain, sBase, sDomain))
                with self.assertRaisesRegex(RuntimeError, r'earlier demo: column CRATE\.LOOK is of its type %s.*--fresh'
                                            % sDomain):
                    self.start(pgcluster._installers() + (probe('newer'),))
        self.sql('DROP TABLE vel_user.crate CASCADE; CREATE TABLE vel_user.crate (id int4)')
        # the store's own kept types, PostgreSQL's and the module's do not stop a start, nor a view's column of
        # any of PostgreSQL's types
        self.sql('DROP TABLE vel_user.crate; CREATE TABLE vel_user.case_ (at_ vel_rules."DATE", '
                 'n vel_rules."NUMBER"(4,1), i int4, d numeric(5,2)); '
                 "CREATE VIEW vel_user.spans AS SELECT now() - now() AS took, current_date AS day, "
                 "CAST(now() AS vel_rules.vel_date) AS at_ FROM vel_user.case_")
        self.start(pgcluster._installers() + (probe('newer'),))
        self.assertEqual(self.sql('SELECT vel_rules.start_probe()'), 'newer\n')

    def test_a_start_without_the_module_is_refused_and_changes_nothing(self):
        sBefore, sStamp = self.catalog(), self.stamp()
        for sModule in (None, os.path.join(gTmp, 'no-such-module.so')):
            with self.subTest(sModule), mock.patch.dict(os.environ):
                os.environ.pop('VEL_PG_LIBRARY', None)
                if sModule:
                    os.environ['VEL_PG_LIBRARY'] = sModule
                with self.assertRaisesRegex(RuntimeError, 'VEL_PG_LIBRARY names'):
                    self.start(pgcluster._installers() + (probe('unmoduled'),))
        self.assertEqual(self.catalog(), sBefore)
        self.assertEqual(self.stamp(), sStamp)

    def test_an_install_that_fails_changes_nothing(self):
        def broken(aCursor, aRole):
            if not isinstance(aCursor, pgstore.InstallScript):
                raise pgstore.psycopg.errors.DiskFull('no room left for the store')
        sBefore, sStamp = self.catalog(), self.stamp()
        with self.assertRaisesRegex(RuntimeError, 'no room left'):
            self.start(pgcluster._installers() + (probe('half'), broken))
        self.assertEqual(self.catalog(), sBefore)
        self.assertEqual(self.stamp(), sStamp)

    def test_the_stamp_is_of_the_statements_a_new_store_is_sent(self):
        # a database without the store's objects, installed by the set-up role: what the installers send it
        sDatabase = self.mDatabase + 'new'
        gServer.make_store(ROLE, sDatabase, install=False)
        # the module's types, which the store's objects are of, declared first as at every start
        with gServer.cluster._setup_connection(pgstore, gServer.user, gServer.passfile, sDatabase) as sConn:
            pgcluster._install_library(sConn)
        sSent = []

        class Seen:
            def __init__(self, aCursor):
                self.mCursor = aCursor

            def execute(self, aSql, aArgs=None):
                sSent.append((aSql, aArgs))
                return self.mCursor.execute(aSql, aArgs)

            def __getattr__(self, aName):
                return getattr(self.mCursor, aName)

        sBatched = pgstore._Batch.execute

        def batched(aBatch, aSql, aArgs=None):
            # what the batch sends together, seen one by one
            if aArgs is None and pgstore._LEADING_COMMENTS.sub('', aSql).lower().startswith(aBatch._DEFINES):
                sSent.append((aSql, aArgs))
            sBatched(aBatch, aSql, aArgs)
        sInstallers = pgcluster._installers()
        with gServer.cluster._setup_connection(pgstore, gServer.user, gServer.passfile, sDatabase) as sConn:
            pgcluster._install_library(sConn)     # the module's types, which the store's objects use
        with gServer.cluster._setup_connection(pgstore, gServer.user, gServer.passfile, sDatabase) as sConn, \
                pgstore.oneTransaction(sConn), sConn.cursor() as sCursor, \
                mock.patch.object(pgstore._Batch, 'execute', batched):
            for sInstall in sInstallers:
                pgstore._installPart(Seen(sCursor), sInstall, ROLE)
        sScript = pgstore.InstallScript()
        sScripted = []
        sRun = sScript.execute
        sScript.execute = lambda aSql, aArgs=None: (sScripted.append((aSql, aArgs)), sRun(aSql, aArgs))
        for sInstall in sInstallers:
            pgstore._installPart(sScript, sInstall, ROLE)
        self.assertGreater(len(sSent), 100)
        self.assertEqual(sScripted, sSent)
        self.assertEqual(sScript.stamp(), pgstore.installStamp(sInstallers, ROLE))
        self.assertEqual(self.stamp(), [sScript.stamp()])


class DemoStartTest(unittest.TestCase):
    """The demo's start (DemoCluster.open), which reads the store's library and the stamp of what it installs
    while PostgreSQL is made or starts: the install it then makes or skips is the one the stamp's own road
    would."""

    def test_the_stamp_read_while_postgresql_starts_is_the_installs(self):
        if not os.environ.get('VEL_PG_LIBRARY'):
            self.skipTest('the PostgreSQL module is not built (VEL_PG_LIBRARY)')
        sCluster = pgcluster.DemoCluster(tempfile.mkdtemp(prefix='demo-', dir=gTmp))
        self.addCleanup(sCluster.stop)
        sSetup = (pgcluster.SETUP_ROLE, sCluster.passfile(pgcluster.SETUP_ROLE), pgcluster.STORE_DB)

        def catalog():
            return sCluster.psql(_CATALOG, *sSetup)
        sInstallers = pgcluster._installers()
        # (what the store's objects are, the probe's answer after the start, whether the start installs)
        cases = [(sInstallers + (probe('first'),), 'first', True),
                 (sInstallers + (probe('first'),), 'first', False),
                 (sInstallers + (probe('second'),), 'second', True)]
        for sWith, sAnswer, sInstalls in cases:
            with self.subTest(sAnswer, installs=sInstalls):
                sBefore = catalog() if sCluster.exists() else None
                sCluster.stop()
                with mock.patch.object(pgcluster, '_installers', lambda: sWith):
                    sCluster.open()
                self.assertEqual(sCluster.psql('SELECT vel_rules.start_probe()', *sSetup), sAnswer + '\n')
                self.assertEqual(catalog() != sBefore, sInstalls)
                self.assertEqual(sCluster.psql('SELECT stamp FROM %s' % pgstore.STAMP_TABLE, *sSetup).split(),
                                 [pgstore.installStamp(sWith, pgcluster.STORE_ROLE)])


class GrammarTablesTest(unittest.TestCase):
    STATEMENTS = ['SELECT A, B FROM T WHERE X = 1 ORDER BY 2',
                  "INSERT INTO T (A, B) VALUES (1, 'two')",
                  'UPDATE T SET A = A + 1 WHERE B IN (SELECT C FROM U)',
                  'SELECT COUNT(*) FROM T GROUP BY A HAVING COUNT(*) > 1']

    def setUp(self):
        self.mDir = tempfile.mkdtemp(prefix='velgrammar-')
        self.addCleanup(shutil.rmtree, self.mDir, True)
        self.mTables = os.path.join(self.mDir, 'sqlgrammar.tables')
        self.mKey = sqlgrammar._key(sqlgrammar._grammar())

    def write(self, aBytes):
        with open(self.mTables, 'wb') as f:
            f.write(aBytes)

    def fresh(self, aTables):
        """The module's parser read again, with aTables as the build's file and an empty user cache: which
        way it came (the build's file, else built)."""
        sBuilt = []
        sBuild = sqlgrammar._built
        with mock.patch.object(sqlgrammar, '_PARSER', None), \
                mock.patch.dict(os.environ, {sqlgrammar.TABLES_VARIABLE: aTables,
                                             'XDG_CACHE_HOME': os.path.join(self.mDir, 'cache')}), \
                mock.patch.object(sqlgrammar, '_built', lambda g: sBuilt.append(1) or sBuild(g)):
            sqlgrammar.load()
            sTrees = [sqlgrammar.parse(s, pgsql.tokens(s)) for s in self.STATEMENTS]
            sqlgrammar._TREES.clear()
        return ('built' if sBuilt else 'read'), sTrees

    def test_the_builds_tables_read_as_the_grammar_builds_them(self):
        sBuilt = sqlgrammar._built(sqlgrammar._grammar())
        sqlgrammar.writeTables(self.mTables, sBuilt, self.mKey)
        self.assertEqual(sqlgrammar._loaded(self.mTables, self.mKey).parser.parser._parse_table.states,
                         sBuilt.parser.parser._parse_table.states)
        # the build's own file, read where the peer reads it, and the trees of the parser built here
        sqlgrammar.writeTables(self.mTables)
        sHow, sTrees = self.fresh(self.mTables)
        self.assertEqual(sHow, 'read')
        self.assertEqual(sTrees, [sqlgrammar.parse(s, pgsql.tokens(s)) for s in self.STATEMENTS])

    def test_tables_not_of_this_grammar_are_not_read(self):
        sParser = sqlgrammar._built(sqlgrammar._grammar())
        sEdited = sqlgrammar._key(sqlgrammar._grammar() + '\n// an edit\n')
        # (what the build's file holds, how the parser comes)
        cases = [(lambda: sqlgrammar.writeTables(self.mTables, sParser, sEdited), 'built'),
                 (lambda: self.write(b'\xe3 not marshal'), 'built'),
                 (lambda: os.path.exists(self.mTables) and os.unlink(self.mTables), 'built'),
                 (lambda: sqlgrammar.writeTables(self.mTables, sParser, self.mKey), 'read')]
        for sMake, sHow in cases:
            with self.subTest(sHow):
                sMake()
                shutil.rmtree(os.path.join(self.mDir, 'cache'), ignore_errors=True)
                self.assertEqual(self.fresh(self.mTables)[0], sHow)


if __name__ == '__main__':
    unittest.main()
