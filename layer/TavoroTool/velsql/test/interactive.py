#!/usr/bin/env python3
"""Terminal tests of velsql: the program runs on a pseudo-terminal of its own
so that the password prompts read the terminal and Ctrl-C reaches it as a
signal.

    interactive.py --velsql PATH
"""
import argparse
import json
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..'))
PEER = os.path.join(REPO, 'test', 'peer', 'peer.py')
SQLITE_DRIVER = '/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so'

VELSQL = None
WAIT = 30


class Terminal:
    """velsql on a pseudo-terminal: what it wrote so far, and keys to send."""

    def __init__(self, argv, env, cwd):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execve(argv[0], argv, env)
        self.output = b''
        self.status = None

    def expect(self, pattern, timeout=WAIT):
        """Reads until the output (since the start) matches; returns the match."""
        deadline = time.time() + timeout
        regex = re.compile(pattern.encode() if isinstance(pattern, str) else pattern)
        while True:
            match = regex.search(self.output)
            if match:
                return match
            left = deadline - time.time()
            if left <= 0 or not self._read(left):
                raise AssertionError('no %r in the output:\n%s' % (pattern, self.output.decode('utf-8', 'replace')))

    def _read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 4096)
        except OSError:
            return False
        if not data:
            return False
        self.output += data
        return True

    def send(self, text):
        os.write(self.fd, text.encode())

    def wait(self, timeout=WAIT):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self._read(0.1)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                while self._read(0.1):
                    pass
                self.status = os.waitstatus_to_exitcode(status)
                os.close(self.fd)
                return self.status
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        raise AssertionError('velsql did not end:\n%s' % self.output.decode('utf-8', 'replace'))

    def text(self):
        return self.output.decode('utf-8', 'replace').replace('\r\n', '\n')


def clean_env(extra):
    env = {k: v for k, v in os.environ.items() if not k.startswith('VELLUMBASE_')}
    env.update(extra)
    env['TERM'] = 'dumb'
    return env


class SqliteTerminalTest(unittest.TestCase):
    """Through the SQLite ODBC driver: no server needed."""

    def setUp(self):
        if not os.path.exists(SQLITE_DRIVER):
            self.skipTest('%s is not installed' % SQLITE_DRIVER)
        self.tmp = tempfile.mkdtemp(prefix='velsql-tty-')
        options = os.environ.get('ASAN_OPTIONS', '')
        # unixODBC's ini library, loaded with the driver, never frees its cache
        self.env = clean_env({'ASAN_OPTIONS': (options + ':' if options else '') + 'detect_leaks=0',
                              'ODBCSYSINI': self.tmp, 'ODBCINI': os.path.join(self.tmp, 'none.ini')})

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def start(self, words):
        return Terminal([VELSQL] + words + ['--driver', SQLITE_DRIVER, '--conn-string',
                                            'Database=%s' % os.path.join(self.tmp, 'tty.db')],
                        self.env, self.tmp)

    def test_ctrl_c_drops_the_command_and_its_open_quote(self):
        term = self.start(['u', 'p'])
        term.expect(r'velSQL> $')
        term.send("select 'an open quote\n")
        term.expect(r'\n      2 $')
        term.send('\x03')
        # the command goes at once: a fresh first prompt, no line to complete first
        term.expect(r'\n      2 [^\n]*\nvelSQL> $')
        term.send('select nonsense from after_the_interrupt;\n')
        term.expect(r'no such table: after_the_interrupt')
        term.expect(r'velSQL> $')
        term.send('\\quit\n')
        self.assertEqual(term.wait(), 0, term.text())
        self.assertNotIn('an open quote', term.text().split('after_the_interrupt')[1])

    def test_ctrl_c_at_a_continuation_prompt_keeps_the_next_line(self):
        term = self.start(['u', 'p'])
        term.expect(r'velSQL> $')
        for line, answer in (('create table tally (n integer);', 'Table created'),
                             ('commit;', 'Commit complete'),
                             ('insert into tally values (1);', '1 row created')):
            term.send(line + '\n')
            term.expect(re.escape(answer) + r'\.\r?\n\r?\nvelSQL> $')
        term.send('select n\n')
        term.expect(r'\n      2 $')
        term.send('\x03')
        term.expect(r'\n      2 [^\n]*\nvelSQL> $')
        # the line typed next runs: the insert is rolled back, not committed on leaving
        term.send('rollback;\n')
        term.expect(r'Rollback complete\.\r?\n\r?\nvelSQL> $')
        term.send('select count(*) as left_over from tally;\n')
        term.expect(r'left_over\r?\n-+\r?\n +0\r?\n')
        term.expect(r'velSQL> $')
        term.send('\\quit\n')
        self.assertEqual(term.wait(), 0, term.text())

    def test_ctrl_c_at_an_empty_prompt_gives_a_fresh_one_and_the_next_line_runs(self):
        term = self.start(['u', 'p'])
        term.expect(r'velSQL> $')
        term.send('\x03')
        term.expect(r'velSQL> [^\n]*\n[^\n]*velSQL> $')
        term.send('select nonsense from typed_after_the_interrupt;\n')
        term.expect(r'no such table: typed_after_the_interrupt')
        term.expect(r'velSQL> $')
        term.send('\\quit\n')
        self.assertEqual(term.wait(), 0, term.text())

    def test_missing_password_is_asked_without_echo_until_given(self):
        term = self.start(['u'])
        term.expect(r'Enter password: ')
        term.send('\n')
        term.expect(r'Enter password: [\s\S]*Enter password: ')
        term.send('quiet-secret\n')
        term.expect(r'Connected to VELLUMBASE Database\.')
        term.expect(r'velSQL> $')
        term.send('\\quit\n')
        self.assertEqual(term.wait(), 0, term.text())
        self.assertNotIn('quiet-secret', term.text())

    def test_process_listing_shows_blanks_for_the_credentials(self):
        term = self.start(['visible-user', 'visible-secret'])
        term.expect(r'velSQL> $')
        with open('/proc/%d/cmdline' % term.pid, 'rb') as f:
            cmdline = f.read()
        self.assertNotIn(b'visible-user', cmdline)
        self.assertNotIn(b'visible-secret', cmdline)
        term.send('\\quit\n')
        self.assertEqual(term.wait(), 0, term.text())

    def test_process_listing_shows_no_password_of_the_connection_string(self):
        db = os.path.join(self.tmp, 'tty.db')
        for words in (['--conn-string', 'Database=%s;PWD=conn-secret;Timeout=100' % db],
                      ['--conn-string=PWD={conn-secret};Database=%s' % db]):
            term = Terminal([VELSQL, 'u', 'p', '--driver', SQLITE_DRIVER] + words, self.env, self.tmp)
            term.expect(r'velSQL> $')
            with open('/proc/%d/cmdline' % term.pid, 'rb') as f:
                cmdline = f.read()
            self.assertNotIn(b'conn-secret', cmdline)
            self.assertIn(b'Database=', cmdline)
            term.send('\\quit\n')
            self.assertEqual(term.wait(), 0, term.text())


class PeerTerminalTest(unittest.TestCase):
    """Through the linked driver against the test peer: expired passwords."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix='velsql-tty-')
        rules = os.path.join(self.tmp, 'rules.json')
        with open(rules, 'w') as f:
            json.dump({'users': {'U2': {'password': 'old', 'expired': True}}}, f)
        # the tool's protocol violations, one a line: any fails the test
        self.violations = os.path.join(self.tmp, 'violations.log')
        self.peer = subprocess.Popen(
            [sys.executable, PEER, '--port', '0', '--db', os.path.join(self.tmp, 'store.db'),
             '--user', 'U1=secret', '--rules', rules, '--violations', self.violations],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE='1'))
        port = self.peer.stdout.readline().strip()
        self.assertTrue(port.isdigit(), 'the test peer did not start')
        ini = os.path.join(self.tmp, 'odbc.ini')
        with open(ini, 'w') as f:
            f.write('[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%s\n' % port)
        self.env = clean_env({'ODBCINI': ini, 'ODBCSYSINI': self.tmp})

    def tearDown(self):
        self.peer.terminate()
        self.peer.wait()
        self.peer.stdout.close()
        with open(self.violations) as f:
            lines = f.read()
        shutil.rmtree(self.tmp, ignore_errors=True)
        self.assertEqual(lines, '', 'the test peer saw protocol violations')

    def start(self, words):
        return Terminal([VELSQL] + words, self.env, self.tmp)

    def change(self, first, second):
        term = self.start(['U2', 'old'])
        term.expect(r'\n\r?\n\r?\nChanging password for U2\r?\n')
        term.expect(r'New password: ')
        term.send(first + '\n')
        term.expect(r'Retype new password: ')
        term.send(second + '\n')
        return term

    def test_mismatching_new_passwords_end_the_start_up(self):
        term = self.change('new-one', 'new-two')
        term.expect(r'ERR-HY000\(40053\): confirmation password mismatch')
        self.assertEqual(term.wait(), 1, term.text())
        self.assertNotIn('new-one', term.text())

    def test_expired_password_is_changed_and_the_new_one_works(self):
        term = self.change('fresh', 'fresh')
        term.expect(r'Connected to VELLUMBASE Database\.')
        term.expect(r'velSQL> $')
        term.send('\\quit\n')
        self.assertEqual(term.wait(), 0, term.text())
        self.assertNotIn('fresh', term.text())

        term = self.start(['U2', 'fresh'])
        term.expect(r'velSQL> $')
        self.assertNotIn('Changing password', term.text())
        term.send('\\quit\n')
        self.assertEqual(term.wait(), 0, term.text())


def main():
    global VELSQL
    parser = argparse.ArgumentParser()
    parser.add_argument('--velsql', required=True)
    args, rest = parser.parse_known_args()
    VELSQL = os.path.abspath(args.velsql)
    unittest.main(argv=[sys.argv[0], '-v'] + rest)


if __name__ == '__main__':
    main()
