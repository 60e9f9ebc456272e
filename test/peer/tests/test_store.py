"""The SQLite store: statements the client runs keep their own meaning."""
import unittest

from peerlib.store import SqliteSession, SqliteStore


class SavepointTest(unittest.TestCase):
    def setUp(self):
        self.mStore = SqliteStore(':memory:')
        self.mSession = SqliteSession(self.mStore)

    def tearDown(self):
        self.mSession.close()
        self.mStore.close()

    def test_client_savepoints_outlive_the_statements_between(self):
        sSteps = [('CREATE TABLE S1 (A INTEGER)', None), ('SAVEPOINT SP1', None),
                  ('INSERT INTO S1 VALUES (1)', 1), ('RELEASE SAVEPOINT SP1', None),
                  ('SAVEPOINT SP2', None), ('INSERT INTO S1 VALUES (2)', 1), ('ROLLBACK TO SP2', None)]
        for sSql, sCount in sSteps:
            with self.subTest(sql=sSql):
                sReply = self.mSession.execute(sSql, [])
                if sCount is not None:
                    self.assertEqual(sReply.mRowCount, sCount)
        sRows = self.mSession.execute('SELECT A FROM S1', []).mRows
        self.assertEqual([r.mValues for r in sRows], [[1]])


if __name__ == '__main__':
    unittest.main()
