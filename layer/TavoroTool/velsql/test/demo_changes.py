#!/usr/bin/env python3
"""The demo's server as velsql uses it through schema changes and locks: a
change prepared again after the schema changed (in the same session or by
another session's committed DDL) leaves the server alive, at store paths of
several lengths, and DDL that meets another session's write lock gets the
lock error. Each test starts a test peer of its own in live-dictionary mode,
as ./velsql-demo does, with a short lock wait; any protocol violation it
records fails the test.

    demo_changes.py VELSQL [unittest's arguments]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, 'golden'))
import golden  # noqa: E402  (its peer starter)

VELSQL = None
WAIT = 60


class Server(golden.PeerBackend):
    """A test peer as ./velsql-demo starts it, whose store lies below a directory name of aLength
    characters, and velsql runs on it."""

    peer_options = ['--live-dictionary', '--lock-wait', '0.3']

    def __init__(self, aTest, aLength):
        sDir = tempfile.mkdtemp(prefix='velsql-changes-')
        aTest.addCleanup(shutil.rmtree, sDir, True)
        super().__init__(os.path.join(sDir, 's' * aLength))
        os.mkdir(self.tmp)
        self.start()
        aTest.addCleanup(self.stop)
        self.mEnv = {k: v for k, v in os.environ.items() if not k.startswith(('ODBC', 'VELLUMBASE_'))}
        self.mEnv.update(self.env(), ODBCSYSINI=self.tmp, HOME=self.tmp)

    def alive(self):
        return self.proc.poll() is None

    def velsql(self, aScript):
        """What one velsql session prints for the script."""
        sRun = subprocess.run([VELSQL, self.user, self.password, '--no-prompt'], input=aScript + '\\quit\n',
                              capture_output=True, text=True, env=self.mEnv, cwd=self.tmp, timeout=WAIT)
        return sRun.stdout + sRun.stderr


class Session:
    """A velsql session that stays open between the texts it is given (say)."""

    def __init__(self, aTest, aServer):
        self.mProc = subprocess.Popen([VELSQL, aServer.user, aServer.password, '--no-prompt'],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                      text=True, env=aServer.mEnv, cwd=aServer.tmp)
        aTest.addCleanup(self.close)
        self.mMarks = 0

    def say(self, aText):
        """What velsql prints for the text: read up to a host variable it prints after it, which needs
        no server."""
        self.mMarks += 1
        sMark = 'DONE_%d' % self.mMarks
        self.mProc.stdin.write('%s\n\\var %s integer\n\\print %s\n' % (aText, sMark, sMark))
        self.mProc.stdin.flush()
        sOut = []
        while True:
            sLine = self.mProc.stdout.readline()
            if not sLine:
                raise AssertionError('velsql ended: %s' % ''.join(sOut))
            if sLine.strip() == sMark:
                return ''.join(sOut)
            sOut.append(sLine)

    def close(self):
        if self.mProc.poll() is None:
            self.mProc.stdin.write('\\quit\n')
            self.mProc.stdin.close()
            try:
                self.mProc.wait(WAIT)
            except subprocess.TimeoutExpired:
                self.mProc.kill()
                self.mProc.wait()
        self.mProc.stdout.close()


SETUP = 'create table t (a integer, b integer);\ncreate table u (v integer);\ncommit;'
# each change prepared and run as velsql keeps it, then committed
CHANGES = ('\\prepare sql insert into t (a, b) values (1, 2);\n\\exec\n'
           '\\prepare sql update t set b = b + 1;\n\\exec\n'
           '\\prepare sql delete from t where a = 1;\n\\exec\n'
           'commit;')
CHANGED = ('1 row created.', '1 row updated.', '1 row deleted.')
# the schema changes after which the changes are prepared again
SCHEMA_CHANGES = (
    'drop table t;\ncreate table t (a integer, b integer);',
    'alter table u add column w integer;',
    'alter table u rename to u2;',
    'alter table t add column c integer;',
    'create index t_b on t (b);\ndrop table u;',
)


class SchemaChangeTest(unittest.TestCase):
    def check(self, aServer, aOut, aRounds=1):
        """Every change of every round was made, nothing failed, the server lives."""
        self.assertNotIn('ERR-', aOut)
        self.assertEqual([aOut.count(sText) for sText in CHANGED], [aRounds] * len(CHANGED), aOut)
        self.assertTrue(aServer.alive(), 'the server died:\n' + aOut)

    def test_changes_prepared_again_after_a_schema_change_in_the_same_session(self):
        for sLength in (1, 37, 101):
            for sSchemaChange in SCHEMA_CHANGES:
                with self.subTest(path=sLength, change=sSchemaChange):
                    sServer = Server(self, sLength)
                    self.check(sServer, sServer.velsql('\n'.join((SETUP, CHANGES, sSchemaChange, 'commit;',
                                                                  CHANGES)) + '\n'), 2)
                    self.assertEqual(sServer.violations(), [])

    def test_changes_prepared_again_after_another_session_committed_a_schema_change(self):
        for sLength in (2, 64):
            for sSchemaChange in SCHEMA_CHANGES:
                with self.subTest(path=sLength, change=sSchemaChange):
                    sServer = Server(self, sLength)
                    sFirst = Session(self, sServer)
                    self.check(sServer, sFirst.say(SETUP + '\n' + CHANGES))
                    self.assertNotIn('ERR-', sServer.velsql(sSchemaChange + '\ncommit;\n'))
                    self.check(sServer, sFirst.say(CHANGES))
                    sFirst.close()
                    self.assertEqual(sServer.violations(), [])


class LockTest(unittest.TestCase):
    def test_ddl_under_another_sessions_write_lock_gets_the_lock_error(self):
        sServer = Server(self, 12)
        sHolder = Session(self, sServer)
        sHolder.say('create table shelf (a integer);\ncreate view shelf_v as select a from shelf;\ncommit;')
        self.assertIn('1 row created.', sHolder.say('insert into shelf values (1);'))
        sOut = sServer.velsql('drop table shelf;\ndrop view shelf_v;\n'
                              "comment on table shelf is 'oak';\nselect count(*) from shelf;\n")
        self.assertEqual(sOut.count('ERR-42000(90001): database is locked'), 3, sOut)
        self.assertIn('1 row selected.', sOut)
        self.assertNotIn('internal error', sOut)
        sHolder.say('commit;')
        sOut = sServer.velsql('drop view shelf_v;\ndrop table shelf;\ncommit;\n')
        self.assertNotIn('ERR-', sOut)
        self.assertEqual(sServer.violations(), [])


if __name__ == '__main__':
    # demo_changes.py VELSQL [unittest's arguments]
    VELSQL = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
