#!/usr/bin/env python3
"""What one statement costs the peer's store, by the size of its table: a single-row INSERT and
UPDATE of a table with checked columns (an INTEGER PRIMARY KEY, VARCHAR, NUMBER(p,s), TIMESTAMP(p)),
each committed. Run on demand, not among the tests:

    test/peer/storebench.py [--store sqlite|pg] [--sizes 1000,20000,100000] [--repeat 200] [--memory]

--store pg measures the PostgreSQL store on a durable private cluster made as the demo makes its
own (Debian's python3 has the client library: run it with /usr/bin/python3).

The cost of a change should not grow with the rows its table holds. Then a read of a view with
arithmetic (--view-rows rows, 1000 by default): the whole SELECT * of the view, its rows converted."""
import argparse
import os
import statistics
import sys
import tempfile
import time
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peerlib import livedict  # noqa: E402
from peerlib.store import SqliteSession, SqliteStore  # noqa: E402
import pgcluster  # noqa: E402


def measure(aSession, aSql, aRows, aRepeat):
    """Median microseconds of one execution and its commit."""
    sTimes = []
    for i in range(aRepeat):
        sStart = time.perf_counter()
        aSession.execute(aSql, [aRows(i)])
        aSession.commit()
        sTimes.append(time.perf_counter() - sStart)
    return statistics.median(sTimes) * 1e6


def opened(aArgs, aDir):
    """(a store, a session of it, a stop) of the kind asked for, its data in aDir."""
    if aArgs.store == 'sqlite':
        sStore = SqliteStore(':memory:' if aArgs.memory else os.path.join(aDir, 'store.db'), livedict.LiveDictionary())
        return sStore, SqliteSession(sStore, 'U1'), lambda: None
    from peerlib.pgstore import PostgresStore
    os.chmod(aDir, 0o755)          # as root the cluster's system user passes through it
    sCluster = pgcluster.DemoCluster(aDir)
    sStore = PostgresStore(sCluster.open()[1])
    sStore.install()
    return sStore, sStore.openSession('U1'), sCluster.stop


def fill(aSession, aRows):
    """CRATE of aRows rows, each statement doubling what is there."""
    aSession.execute("INSERT INTO CRATE VALUES (1, 'crate 1', 1.25, TIMESTAMP '2026-01-02 03:04:05.678')", [])
    sHave = 1
    while sHave < aRows:
        sStep = min(sHave, aRows - sHave)
        aSession.execute('INSERT INTO CRATE SELECT ID + %d, TAG, PRICE, SEEN FROM CRATE WHERE ID <= %d'
                         % (sHave, sStep), [])
        sHave += sStep
    aSession.commit()


def main():
    sParser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sParser.add_argument('--store', choices=('sqlite', 'pg'), default='sqlite')
    sParser.add_argument('--sizes', default='1000,20000,100000')
    sParser.add_argument('--repeat', type=int, default=200)
    sParser.add_argument('--memory', action='store_true', help='an in-memory SQLite store (no file to sync at commit)')
    sParser.add_argument('--view-rows', type=int, default=1000)
    sArgs = sParser.parse_args()
    print('%10s %12s %12s %12s' % ('rows', 'insert us', 'update us', 'update many'))
    for sSize in (int(s) for s in sArgs.sizes.split(',')):
        with tempfile.TemporaryDirectory(prefix='velstorebench-') as sDir:
            sStore, sSession, sStop = opened(sArgs, sDir)
            try:
                sSession.execute('CREATE TABLE CRATE (ID INTEGER PRIMARY KEY, TAG VARCHAR(20), '
                                 'PRICE NUMBER(10,2), SEEN TIMESTAMP(3))', [])
                sSession.commit()
                fill(sSession, sSize)
                sInsert = measure(sSession, 'INSERT INTO CRATE VALUES (?, ?, ?, ?)',
                                  lambda i: [-1 - i, 'new %d' % i, Decimal('1.005'), '2026-01-02 03:04:05.6789'],
                                  sArgs.repeat)
                sUpdate = measure(sSession, 'UPDATE CRATE SET PRICE = ?, TAG = ? WHERE ID = ?',
                                  lambda i: [Decimal('2.345'), 'moved', (i * 7919) % sSize + 1], sArgs.repeat)
                # ten rows a statement, for scale
                sMany = measure(sSession, 'UPDATE CRATE SET PRICE = ? WHERE ID BETWEEN ? AND ?',
                                lambda i: [Decimal('3.335'), i % sSize + 1, i % sSize + 10], sArgs.repeat)
                print('%10d %12.0f %12.0f %12.0f' % (sSize, sInsert, sUpdate, sMany))
                sSession.close()
                sStore.close()
            finally:
                sStop()
    with tempfile.TemporaryDirectory(prefix='velstorebench-') as sDir:
        sStore, sSession, sStop = opened(sArgs, sDir)
        try:
            sSession.execute('CREATE TABLE LOT (ID INTEGER PRIMARY KEY, TAG VARCHAR(20), PRICE NUMBER(10,2), '
                             'WEIGHT DOUBLE)', [])
            sSession.execute('INSERT INTO LOT VALUES (?, ?, ?, ?)',
                             [[i, 'lot %d' % i, Decimal('%d.25' % i), i / 7] for i in range(1, sArgs.view_rows + 1)])
            sSession.execute('CREATE VIEW PRICED AS SELECT ID, TAG, PRICE * 2 + 1 AS DOUBLED, PRICE - ID AS REST, '
                             'WEIGHT FROM LOT', [])
            sSession.commit()
            sRead = measure(sSession, 'SELECT * FROM PRICED', lambda i: [], max(10, sArgs.repeat // 10))
            print('%10s %12s' % ('view rows', 'read us'))
            print('%10d %12.0f' % (sArgs.view_rows, sRead))
            sSession.close()
            sStore.close()
        finally:
            sStop()


if __name__ == '__main__':
    main()
