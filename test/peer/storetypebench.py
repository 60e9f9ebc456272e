#!/usr/bin/env python3
"""What the store makes PostgreSQL do with each of the system's types, beside PostgreSQL's nearest own type, on
one cluster made as the demo makes its own: a table of --rows rows (100,000 by default) declared through the
store (its column of the type the store keeps), and the server's time of the store's own statements for ORDER
BY, GROUP BY, DISTINCT, MAX, a join, lookups of a key by a literal, a text and a bound parameter (as the store
binds them), a range of one key between two literals, CREATE INDEX (the store's statement, wall time) and a load
of 10,000 texts into the column's type.
PostgreSQL's side is pglibrarybench's. Run on demand (./run-benchmarks runs it), not among the tests:

    test/peer/storetypebench.py [--rows 100000] [--repeat 3] [--types NUMBER,DATE,...]

The store's types come from the module VEL_PG_LIBRARY names; Debian's python3 has the client library. Each line
gives both times in milliseconds and their ratio (the store's over PostgreSQL's own): the aim is 2 or less."""
import argparse
import os
import sys
import tempfile
import time
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pgcluster  # noqa: E402
import pglibrarybench as bench  # noqa: E402
from peerlib import pgstore  # noqa: E402

# (name, the system's declaration, PostgreSQL's nearest, the text of value i in SQL, the bound form of a text)
TYPES = (
    ('NUMBER', 'NUMBER(12,2)', 'numeric(12,2)', "(i % 50000)::text || '.25'", Decimal),
    ('NATIVE_DOUBLE', 'DOUBLE', 'float8', "((i % 50000) / 8.0)::text", float),
    ('CHARACTER', 'CHAR(12)', 'char(12)', "'c' || (i % 50000)::text", str),
    ('CHARACTER VARYING', 'VARCHAR(20)', 'varchar(20)', "'tag ' || (i % 50000)::text", str),
    ('BINARY VARYING', 'VARBINARY(8)', 'bytea', "decode(lpad(to_hex(i % 50000), 8, '0'), 'hex')", bytes),
    ('DATE', 'DATE', 'timestamp(0)',
     "to_char(timestamp '2000-01-01' + (i % 50000) * interval '1 hour', 'YYYY-MM-DD HH24:MI:SS')", str),
    ('TIMESTAMP', 'TIMESTAMP(6)', 'timestamp(6)',
     "to_char(timestamp '2000-01-01' + (i % 50000) * interval '1.5 second', 'YYYY-MM-DD HH24:MI:SS.US')", str),
    ('TIMESTAMP WITH TIME ZONE', 'TIMESTAMP(6) WITH TIME ZONE', 'timestamptz(6)',
     "to_char(timestamp '2000-01-01' + (i % 50000) * interval '1.5 second', 'YYYY-MM-DD HH24:MI:SS.US') || "
     "' +0' || (i % 9)::text || ':00'", str),
    ('TIME', 'TIME(6)', 'time(6)',
     "to_char(timestamp '2000-01-01' + (i % 50000) * interval '1.5 second', 'HH24:MI:SS.US')", str),
    ('INTERVAL DAY TO SECOND', 'INTERVAL DAY(6) TO SECOND(6)', 'interval day to second(6)',
     # div: the store's session divides integers as the system does, into a NUMBER
     "div(i % 50000, 100)::text || ' ' || to_char(timestamp '2000-01-01' + (i % 100) * interval '7 second', "
     "'HH24:MI:SS')", str),
)


def _literal(aKey):
    if isinstance(aKey, bytes):
        return "X'%s'" % aKey.hex().upper()
    return "'" + aKey.replace("'", "''") + "'"


class StoreSide:
    """The store's session, its connection, and its statements as PostgreSQL runs them."""

    def __init__(self, aSession):
        self.mSession = aSession
        self.mCur = aSession.mConn.cursor()

    def run(self, aSql):
        self.mSession.execute(aSql, [])
        self.mSession.commit()

    def text(self, aSql):
        """PostgreSQL's text of the store's statement aSql, and how its markers are bound."""
        sRun = self.mSession._translate(aSql)
        return sRun.mText, sRun

    def args(self, aRun, aValue):
        if isinstance(aValue, str) and 1 in aRun.mComparedMarks:
            return [pgstore._comparedText(aValue)]
        return [pgstore._boundValue(aValue)]

    def serverMs(self, aSql, aRepeat, aValue=None):
        sText, sRun = self.text(aSql)
        sArgs = self.args(sRun, aValue) if sRun.mMarks else None
        return bench.best(lambda: bench.serverMs(self.mCur, sText, sArgs), aRepeat)

    def lookupMs(self, aSql, aValue=None):
        sText, sRun = self.text(aSql)
        return bench.lookupMs(self.mCur, sText, self.args(sRun, aValue) if sRun.mMarks else None)


def measure(aSide, aDecl, aRows, aText, aBound, aRepeat):
    """{operation: milliseconds} of the store's table BT, whose column V is declared aDecl."""
    sCur = aSide.mCur
    sOut = {}
    for sTable in ('BT', 'BT_B'):
        aSide.run('CREATE TABLE %s (ID INTEGER, V %s)' % (sTable, aDecl))
    sCur.execute("SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                 "WHERE attrelid = 'vel_user.bt'::regclass AND attname = 'v'")
    sType = sCur.fetchone()[0]
    sCur.execute('CREATE TEMPORARY TABLE bt_t (s %s)' % ('bytea' if 'decode' in aText else 'text'))
    sCur.execute('INSERT INTO bt_t SELECT %s FROM generate_series(1, 10000) i' % aText)
    sCur.execute('INSERT INTO vel_user.bt SELECT i, CAST(%s AS %s) FROM generate_series(1, %d) i'
                 % (aText, sType, aRows))
    sCur.execute('INSERT INTO vel_user.bt_b SELECT * FROM vel_user.bt')
    aSide.mSession.mConn.commit()
    sCur.execute('ANALYZE vel_user.bt')
    sCur.execute('ANALYZE vel_user.bt_b')
    sCur.execute("SET work_mem = '64MB'")
    sOut['ORDER BY'] = aSide.serverMs('SELECT V FROM BT ORDER BY V', aRepeat)
    sOut['GROUP BY'] = aSide.serverMs('SELECT V, COUNT(*) FROM BT GROUP BY V', aRepeat)
    sOut['DISTINCT'] = aSide.serverMs('SELECT DISTINCT V FROM BT', aRepeat)
    sOut['MAX'] = aSide.serverMs('SELECT MAX(V) FROM BT', aRepeat)
    sOut['join'] = aSide.serverMs('SELECT COUNT(*) FROM BT A JOIN BT_B B ON A.V = B.V AND A.ID = B.ID', aRepeat)

    def load():
        sCur.execute('TRUNCATE vel_user.bt_b')
        return bench.serverMs(sCur, 'INSERT INTO vel_user.bt_b (v) SELECT CAST(s AS %s) FROM bt_t' % sType)
    sOut['load 10000 texts'] = bench.best(load, aRepeat)

    def index():
        sStart = time.perf_counter()
        aSide.run('CREATE INDEX BT_V ON BT (V)')
        sMs = (time.perf_counter() - sStart) * 1000
        aSide.run('DROP INDEX BT_V')
        return sMs
    sOut['CREATE INDEX'] = bench.best(index, aRepeat)
    aSide.run('CREATE INDEX BT_V ON BT (V)')
    sCur.execute('ANALYZE vel_user.bt')
    sCur.execute('SELECT s FROM bt_t LIMIT 1 OFFSET 4321')
    sKey = sCur.fetchone()[0]
    sKey = bytes(sKey) if isinstance(sKey, (bytes, memoryview)) else sKey
    aSide.mSession.mConn.commit()
    sOut['lookup literal'] = aSide.lookupMs('SELECT ID FROM BT WHERE V = %s' % _literal(sKey))
    sOut['range literal'] = aSide.lookupMs('SELECT ID FROM BT WHERE V BETWEEN %s AND %s' % (_literal(sKey),
                                                                                          _literal(sKey)))
    if isinstance(sKey, str):
        sOut['lookup text'] = aSide.lookupMs('SELECT ID FROM BT WHERE V = ?', sKey)
    sOut['lookup parameter'] = aSide.lookupMs('SELECT ID FROM BT WHERE V = ?', aBound(sKey))
    sCur.execute('DROP TABLE bt_t')
    aSide.mSession.mConn.commit()
    aSide.run('DROP TABLE BT')
    aSide.run('DROP TABLE BT_B')
    return sOut


def main():
    sParser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sParser.add_argument('--rows', type=int, default=100000)
    sParser.add_argument('--repeat', type=int, default=3)
    sParser.add_argument('--types', default='')
    sArgs = sParser.parse_args()
    if not os.environ.get('VEL_PG_LIBRARY'):
        print('storetypebench: the module is not built (VEL_PG_LIBRARY)', file=sys.stderr)
        return 1
    sWanted = set(t.strip() for t in sArgs.types.split(',') if t.strip())
    with tempfile.TemporaryDirectory(prefix='velstoretypebench-') as sDir:
        os.chmod(sDir, 0o755)          # as root the cluster's system user passes through it
        sCluster = pgcluster.DemoCluster(sDir)
        sStore = pgstore.PostgresStore(sCluster.open()[1])
        try:
            sStore.install()
            sSession = sStore.openSession('BENCHHAND')
            sSide = StoreSide(sSession)
            # PostgreSQL's own statements parsed and planned each time, as the store's are (it prepares none)
            sOwn = pgstore.psycopg.connect(sStore.mDsn, autocommit=True, prepare_threshold=None,
                                           options='-c search_path=vel_user,vel_rules,pg_catalog')
            print('%-26s %-18s %10s %10s %7s' % ('type', 'operation', 'store ms', 'own ms', 'ratio'))
            sWorst = 0.0
            for sName, sDecl, sPg, sText, sBound in TYPES:
                if sWanted and sName not in sWanted:
                    continue
                try:
                    sMine = measure(sSide, sDecl, sArgs.rows, sText, sBound, sArgs.repeat)
                except (pgstore.Error, pgstore.StoreError) as sErr:
                    sSession.mConn.rollback()
                    print('%-26s %s' % (sName, str(sErr).strip().splitlines()[0]), flush=True)
                    for sTable in ('BT', 'BT_B'):
                        try:
                            sSide.run('DROP TABLE %s' % sTable)
                        except pgstore.StoreError:
                            pass
                    continue
                sTheirs = bench.measure(sOwn.cursor(), 'vel_user.bench_pg', sPg, sArgs.rows, sText, sArgs.repeat)
                sWorst = max(sWorst, bench.report(sName, sMine, sTheirs))
            print('worst ratio %.2f' % sWorst)
            sOwn.close()
            sSession.close()
        finally:
            sStore.close()
            sCluster.stop()
    return 0


if __name__ == '__main__':
    sys.exit(main())
