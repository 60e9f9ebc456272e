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
REPO = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..'))
PEER = os.path.join(REPO, 'test', 'peer', 'peer.py')

VELSQL = None
WAIT = 60
USER, PASSWORD = 'TINKER', 'copperkettle'


class Server:
    """A test peer whose store lies at a path of aLength characters' directory name."""

    def __init__(self, aTest, aLength):
        self.mDir = tempfile.mkdtemp(prefix='velsql-changes-')
        aTest.addCleanup(shutil.rmtree, self.mDir, True)
        sData = os.path.join(self.mDir, 's' * aLength)
        os.mkdir(sData)
        self.mViolations = os.path.join(self.mDir, 'violations.log')
        open(self.mViolations, 'w').close()
        self.mProc = subprocess.Popen(
            [sys.executable, PEER, '--port', '0', '--db', os.path.join(sData, 'store.db'), '--live-dictionary',
             '--user', '%s=%s' % (USER, PASSWORD), '--lock-wait', '0.3', '--violations', self.mViolations],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE='1'))
        aTest.addCleanup(self.stop)
        sPort = self.mProc.stdout.readline().strip()
        if not sPort.isdigit():
            raise RuntimeError('the test peer did not start')
        with open(os.path.join(self.mDir, 'odbc.ini'), 'w') as f:
            f.write('[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%s\n' % sPort)
        self.mEnv = {k: v for k, v in os.environ.items() if not k.startswith(('ODBC', 'VELLUMBASE_'))}
        self.mEnv.update(ODBCINI=os.path.join(self.mDir, 'odbc.ini'), ODBCSYSINI=self.mDir, HOME=self.mDir)

    def alive(self):
        return self.mProc.poll() is None

    def violations(self):
        with open(self.mViolations) as f:
            return f.read().splitlines()

    def stop(self):
        self.mProc.stdout.close()
        if self.mProc.poll() is None:
            self.mProc.terminate()
        try:
            self.mProc.wait(10)
        except subprocess.TimeoutExpired:
            self.mProc.kill()
            self.mProc.wait()

    def velsql(self, aScript):
        """What one velsql session prints for the script."""
        sRun = subprocess.run([VELSQL, USER, PASSWORD, '--no-prompt'], input=aScript + '\\quit\n',
                              capture_output=True, text=True, env=self.mEnv, cwd=self.mDir, timeout=WAIT)
        return sRun.stdout + sRun.stderr


class Session:
    """A velsql session that stays open between the texts it is given (say)."""

    def __init__(self, aTest, aServer):
        self.mProc = subprocess.Popen([VELSQL, USER, PASSWORD, '--no-prompt'], stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                      env=aServer.mEnv, cwd=aServer.mDir)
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
