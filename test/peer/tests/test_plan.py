"""Plan texts: SQLite's query plan drawn as a tree, kept for a statement
run with autotrace on and read back as its plan attribute."""
import hashlib
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from miniclient import (Commands, Failure, MiniClient, PeerProcess, cmd,  # noqa: E402
                        readExecDirect, readFetch, sid, vi)
from peerlib import plan                                      # noqa: E402
from peerlib.store import SqliteSession, SqliteStore          # noqa: E402

DIGEST = hashlib.sha1(b'secret').hexdigest()


class Render(unittest.TestCase):
    def test_rows_are_drawn_as_a_tree(self):
        # (rows of id, parent, detail; the drawing under "QUERY PLAN")
        for sRows, sDrawing in (
                ([(2, 0, 'SCAN T')], ['`--SCAN T']),
                ([(2, 0, 'SCAN T'), (5, 0, 'USE TEMP B-TREE FOR ORDER BY')],
                 ['|--SCAN T', '`--USE TEMP B-TREE FOR ORDER BY']),
                ([(2, 0, 'MATERIALIZE V'), (3, 2, 'SCAN U'), (4, 2, 'SCAN W'), (9, 0, 'SCAN V')],
                 ['|--MATERIALIZE V', '|  |--SCAN U', '|  `--SCAN W', '`--SCAN V']),
                ([(2, 0, 'A'), (3, 2, 'B'), (4, 3, 'C')], ['`--A', '   `--B', '      `--C']),
                # a row that is its own parent is drawn once; one under no drawn row is not drawn
                ([(0, 0, 'SELF')], ['`--SELF']),
                ([(7, 3, 'ORPHAN')], [])):
            with self.subTest(rows=sRows):
                self.assertEqual(plan.render(sRows).split('\n'), ['QUERY PLAN'] + sDrawing)


class QueryPlan(unittest.TestCase):
    def setUp(self):
        self.mStore = SqliteStore(':memory:')
        self.addCleanup(self.mStore.close)
        self.mSession = SqliteSession(self.mStore)
        self.addCleanup(self.mSession.close)
        for sSql in ('CREATE TABLE HARBOR (ID INTEGER, NAME VARCHAR(20))',
                     'CREATE INDEX HARBOR_BY_ID ON HARBOR (ID)'):
            self.mSession.execute(sSql, [])

    def test_statements_with_and_without_a_plan(self):
        # (statement, the plan's lines, or None)
        for sSql, sLines in (
                ('SELECT NAME FROM HARBOR WHERE ID = :wanted',
                 ['QUERY PLAN', '`--SEARCH HARBOR USING INDEX HARBOR_BY_ID (ID=?)']),
                ('SELECT NAME INTO :found FROM HARBOR WHERE ID = :wanted',
                 ['QUERY PLAN', '`--SEARCH HARBOR USING INDEX HARBOR_BY_ID (ID=?)']),
                ('SELECT NAME FROM HARBOR ORDER BY NAME',
                 ['QUERY PLAN', '|--SCAN HARBOR', '`--USE TEMP B-TREE FOR ORDER BY']),
                ("UPDATE HARBOR SET NAME = 'x' WHERE ID = ?",
                 ['QUERY PLAN', '`--SEARCH HARBOR USING INDEX HARBOR_BY_ID (ID=?)']),
                ('SELECT 1 FROM DUAL;', ['QUERY PLAN', '`--SCAN DUAL']),
                ('CREATE TABLE OTHER (A INTEGER)', None),
                ('COMMIT', None),
                ('BEGIN NULL; END;', None),
                ('SELECT NOTHING FROM NOWHERE', None)):
            with self.subTest(sql=sSql):
                sPlan = self.mSession.plan(sSql)
                self.assertEqual(sPlan.split('\n') if sPlan is not None else None, sLines)


class AutotraceAttribute(unittest.TestCase):
    """Through the protocol: SetStmtAttr 6 turns plans on, GetStmtAttr 7 reads them."""

    def setUp(self):
        self.mPeer = PeerProcess('--user', 'U1=secret')
        self.addCleanup(self.mPeer.stop)
        self.c = MiniClient(self.mPeer.mPort)
        self.addCleanup(self.c.close)
        self.c.handshake()
        self.assertNotIsInstance(self.c.login('U1', DIGEST), Failure)
        self.k = Commands(self.c)

    def planText(self, aSid):
        self.c.send([cmd(18, 3, sid(aSid), vi(7), vi(4000))])
        self.c.header()
        self.assertEqual((self.c.rsid(), self.c.vi(), self.c.byte()), (aSid, 7, 1))
        sText = self.c.bs()
        self.assertEqual(self.c.vi(), len(sText))
        return sText.decode('utf-8')

    def test_the_plan_of_the_last_execution_while_autotrace_is_on(self):
        self.c.send([self.k.execDirect(sid(-1), 'CREATE TABLE QUAY (ID INTEGER)')])
        sSid = readExecDirect(self.c)['sid']
        # (autotrace level, statement, plan text)
        for sLevel, sSql, sPlan in ((0, 'SELECT ID FROM QUAY', ''),
                                    (1, 'SELECT ID FROM QUAY', 'QUERY PLAN\n`--SCAN QUAY'),
                                    (3, 'SELECT ID FROM QUAY ORDER BY ID',
                                     'QUERY PLAN\n|--SCAN QUAY\n`--USE TEMP B-TREE FOR ORDER BY'),
                                    (1, 'DELETE FROM QUAY WHERE ID > 2', 'QUERY PLAN\n`--SCAN QUAY'),
                                    (1, 'DROP TABLE QUAY', ''),
                                    (0, 'SELECT 1 FROM DUAL', '')):
            with self.subTest(level=sLevel, sql=sSql):
                self.c.send([cmd(19, 3, sid(sSid), vi(6), bytes([2]), vi(sLevel))])
                self.c.header()
                self.assertEqual(self.c.rsid(), sSid)
                self.c.send([self.k.execDirect(sid(sSid), sSql)])
                sExec = readExecDirect(self.c)
                self.assertNotIsInstance(sExec, Failure)
                if sExec['resultSet']:
                    self.c.send([self.k.fetch(sid(sSid))])
                    readFetch(self.c, 1)
                self.assertEqual(self.planText(sSid), sPlan)


if __name__ == '__main__':
    unittest.main()
