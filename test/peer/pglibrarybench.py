#!/usr/bin/env python3
"""What the data-type layer's types cost inside PostgreSQL beside PostgreSQL's nearest own type, on one private
cluster: for each type a table of --rows rows (100,000 by default) of each, and the server's time of ORDER BY,
GROUP BY, DISTINCT, MAX, CREATE INDEX, a lookup of a key by a literal, a text and a bound parameter, a range of
one key between two literals, a join, and a load of 10,000 texts. Run on demand (./run-benchmarks runs it), not
among the tests:

    test/peer/pglibrarybench.py [--module PATH] [--rows 100000] [--types NUMBER,DATE,...]

The module is VEL_PG_LIBRARY's unless --module names one; Debian's python3 has the client library. Each line
gives both times in milliseconds and their ratio (the module's over PostgreSQL's own): the aim is 2 or less."""
import argparse
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import pgcluster  # noqa: E402
import pgserver  # noqa: E402
from peerlib import pglibrary  # noqa: E402
from peerlib import pgstore  # noqa: E402,F401  (puts Debian's psycopg on the path)

import psycopg  # noqa: E402

# each type beside PostgreSQL's nearest: (name, the module's type, PostgreSQL's, the text of value i in SQL)
TYPES = (
    ('NUMBER', 'vel_rules."NUMBER"(12,2)', 'numeric(12,2)', "(i % 50000)::text || '.25'"),
    ('NATIVE_DOUBLE', 'vel_rules."NATIVE_DOUBLE"', 'float8', "((i % 50000) / 7.0)::text"),
    ('CHARACTER', 'vel_rules."CHARACTER"(12)', 'char(12)', "'c' || (i % 50000)::text"),
    ('CHARACTER VARYING', 'vel_rules."CHARACTER VARYING"(20)', 'varchar(20)', "'tag ' || (i % 50000)::text"),
    ('BINARY VARYING', 'vel_rules."BINARY VARYING"(8)', 'bytea', "decode(lpad(to_hex(i % 50000), 8, '0'), 'hex')"),
    ('DATE', 'vel_rules."DATE"', 'timestamp(0)',
     "to_char(timestamp '2000-01-01' + (i % 50000) * interval '1 hour', 'YYYY-MM-DD HH24:MI:SS')"),
    ('TIMESTAMP', 'vel_rules."TIMESTAMP WITHOUT TIME ZONE"(6)', 'timestamp(6)',
     "to_char(timestamp '2000-01-01' + (i % 50000) * interval '1.5 second', 'YYYY-MM-DD HH24:MI:SS.US')"),
    ('TIMESTAMP WITH TIME ZONE', 'vel_rules."TIMESTAMP WITH TIME ZONE"(6)', 'timestamptz(6)',
     "to_char(timestamp '2000-01-01' + (i % 50000) * interval '1.5 second', 'YYYY-MM-DD HH24:MI:SS.US') || "
     "' +0' || (i % 9)::text || ':00'"),
    ('TIME', 'vel_rules."TIME WITHOUT TIME ZONE"(6)', 'time(6)',
     "to_char(timestamp '2000-01-01' + (i % 50000) * interval '1.5 second', 'HH24:MI:SS.US')"),
    ('INTERVAL DAY TO SECOND', 'vel_rules."INTERVAL DAY TO SECOND"(\'DAY TO SECOND\',6,6)',
     'interval day to second(6)',
     "((i % 50000) / 100)::text || ' ' || to_char(timestamp '2000-01-01' + (i % 100) * interval '7 second', "
     "'HH24:MI:SS')"),
)


def serverMs(aCur, aSql, aArgs=None):
    """The server's own time of a statement (EXPLAIN ANALYZE's execution time), in milliseconds."""
    aCur.execute('EXPLAIN (ANALYZE, TIMING OFF) ' + aSql, aArgs)
    sPlan = '\n'.join(r[0] for r in aCur.fetchall())
    return float(re.search(r'Execution Time: ([0-9.]+) ms', sPlan).group(1))


def best(aFunc, aRepeat):
    return min(aFunc() for _ in range(aRepeat))


def wallMs(aCur, aSql, aArgs=None):
    sStart = time.perf_counter()
    aCur.execute(aSql, aArgs)
    return (time.perf_counter() - sStart) * 1000


def lookupMs(aCur, aSql, aArgs, aCount=200, aBudget=10.0):
    """The median of aCount lookups' round trips, in milliseconds (fewer, at least three, where they take more
    than aBudget seconds in all: a lookup that scans the table)."""
    sTimes = []
    for _ in range(aCount):
        sStart = time.perf_counter()
        aCur.execute(aSql, aArgs)
        aCur.fetchall()
        sTimes.append(time.perf_counter() - sStart)
        if len(sTimes) >= 3 and sum(sTimes) > aBudget:
            break
    return statistics.median(sTimes) * 1000


def measure(aCur, aTable, aType, aRows, aText, aRepeat):
    """{operation: milliseconds} of one table, whose column v is of aType."""
    sOut = {}
    aCur.execute('DROP TABLE IF EXISTS %s, %s_b, %s_t' % (aTable, aTable, aTable))
    aCur.execute('CREATE TABLE %s (id int4, v %s)' % (aTable, aType))
    aCur.execute('CREATE TABLE %s_t (s %s)' % (aTable, 'bytea' if 'decode' in aText else 'text'))
    aCur.execute('INSERT INTO %s_t SELECT %s FROM generate_series(1, 10000) i' % (aTable, aText))
    aCur.execute('INSERT INTO %s SELECT i, CAST(%s AS %s) FROM generate_series(1, %d) i'
                 % (aTable, aText, aType, aRows))
    aCur.execute('CREATE TABLE %s_b AS SELECT * FROM %s' % (aTable, aTable))
    aCur.execute('VACUUM ANALYZE %s' % aTable)
    aCur.execute('VACUUM ANALYZE %s_b' % aTable)
    aCur.execute("SET work_mem = '64MB'")
    sOut['ORDER BY'] = best(lambda: serverMs(aCur, 'SELECT v FROM %s ORDER BY v' % aTable), aRepeat)
    sOut['GROUP BY'] = best(lambda: serverMs(aCur, 'SELECT v, count(*) FROM %s GROUP BY v' % aTable), aRepeat)
    sOut['DISTINCT'] = best(lambda: serverMs(aCur, 'SELECT DISTINCT v FROM %s' % aTable), aRepeat)
    sOut['MAX'] = best(lambda: serverMs(aCur, 'SELECT max(v) FROM %s' % aTable), aRepeat)
    sOut['join'] = best(lambda: serverMs(aCur, 'SELECT count(*) FROM %s a JOIN %s_b b ON a.v = b.v AND a.id = b.id'
                                         % (aTable, aTable)), aRepeat)

    def load():
        aCur.execute('TRUNCATE %s_b' % aTable)
        return serverMs(aCur, 'INSERT INTO %s_b (v) SELECT CAST(s AS %s) FROM %s_t' % (aTable, aType, aTable))
    sOut['load 10000 texts'] = best(load, aRepeat)

    def index():
        aCur.execute('DROP INDEX IF EXISTS %s_v' % aTable)
        return wallMs(aCur, 'CREATE INDEX %s_v ON %s (v)' % (aTable.split('.')[-1], aTable))
    sOut['CREATE INDEX'] = best(index, aRepeat)
    aCur.execute('ANALYZE %s' % aTable)
    aCur.execute('SELECT s FROM %s_t LIMIT 1 OFFSET 4321' % aTable)
    sKey = aCur.fetchone()[0]
    if isinstance(sKey, bytes):
        sKey = bytes(sKey)
        sLiteral = "'%s%s'" % ('\\x' if aType == 'bytea' else '', sKey.hex())
    else:
        sLiteral = "'" + sKey.replace("'", "''") + "'"
    sOut['lookup literal'] = lookupMs(aCur, 'SELECT id FROM %s WHERE v = %s' % (aTable, sLiteral), None)
    sOut['range literal'] = lookupMs(aCur, 'SELECT id FROM %s WHERE v BETWEEN %s AND %s'
                                     % (aTable, sLiteral, sLiteral), None)
    sOut['lookup text'] = lookupMs(aCur, 'SELECT id FROM %s WHERE v = CAST(%%s::%s AS %s)'
                                   % (aTable, 'bytea' if 'decode' in aText else 'text', aType), [sKey])
    sOut['lookup parameter'] = lookupMs(aCur, 'SELECT id FROM %s WHERE v = %%s' % aTable, [sKey])
    aCur.execute('DROP TABLE %s, %s_b, %s_t' % (aTable, aTable, aTable))
    return sOut


def report(aName, aMine, aTheirs):
    """Prints each operation's two times and their ratio; returns the worst ratio."""
    sWorst = 0.0
    for sOperation in aMine:
        sRatio = aMine[sOperation] / max(aTheirs[sOperation], 1e-3)
        sWorst = max(sWorst, sRatio)
        print('%-26s %-18s %10.2f %10.2f %7.2f' % (aName, sOperation, aMine[sOperation], aTheirs[sOperation],
                                                   sRatio), flush=True)
    return sWorst


def main():
    sParser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sParser.add_argument('--module', default=os.environ.get('VEL_PG_LIBRARY'))
    sParser.add_argument('--rows', type=int, default=100000)
    sParser.add_argument('--repeat', type=int, default=3)
    sParser.add_argument('--types', default='')
    sArgs = sParser.parse_args()
    if not sArgs.module or not os.path.exists(sArgs.module):
        print('pglibrarybench: the module is not built (VEL_PG_LIBRARY or --module)', file=sys.stderr)
        return 1
    sWanted = set(t.strip() for t in sArgs.types.split(',') if t.strip())
    sDir = tempfile.mkdtemp(prefix='velpglibbench-')
    sServer = pgserver.PrivatePostgres(sDir, 'benchwright', 'slow-and-steady-17', port='6244')
    try:
        sServer.start()
        sDsn = sServer.make_store('benchhand', 'benchyard', install=False)
        pgcluster.open_path_for_server(sArgs.module)
        with psycopg.connect('host=%s port=%s dbname=benchyard user=benchwright passfile=%s'
                             % (sServer.dir, sServer.port, sServer.passfile), autocommit=True) as sAdmin:
            pglibrary.install(sAdmin.cursor(), sArgs.module)
        with psycopg.connect(sDsn, autocommit=True, options='-c search_path=vel_user,vel_rules,pg_catalog') as sConn:
            sCur = sConn.cursor()
            print('%-26s %-18s %10s %10s %7s' % ('type', 'operation', 'module ms', 'own ms', 'ratio'))
            sWorst = 0.0
            for sName, sOwn, sPg, sText in TYPES:
                if sWanted and sName not in sWanted:
                    continue
                sMine = measure(sCur, 'vel_user.bench_own', sOwn, sArgs.rows, sText, sArgs.repeat)
                sTheirs = measure(sCur, 'vel_user.bench_pg', sPg, sArgs.rows, sText, sArgs.repeat)
                sWorst = max(sWorst, report(sName, sMine, sTheirs))
            print('worst ratio %.2f' % sWorst)
    finally:
        sServer.stop()
        shutil.rmtree(sDir, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
