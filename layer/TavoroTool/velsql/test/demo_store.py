#!/usr/bin/env python3
"""The demo script's store: what one run of ./velsql-demo makes is there in
the next run, --fresh starts over, and a peer that dies leaves the store as
it was. The script runs a velsql already built (VELSQL_DEMO_VELSQL) on a
data directory of the test's own (VELSQL_DEMO_DATA).

    demo_store.py VELSQL [unittest's arguments]
"""
import os
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..'))
DEMO = os.path.join(REPO, 'velsql-demo')

VELSQL = None
WAIT = 60


class DemoStore(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix='velsql-demo-test')
        self.addCleanup(shutil.rmtree, self.tmp, True)
        self.data = os.path.join(self.tmp, 'keep')
        self.store = os.path.join(self.data, 'store.db')

    def env(self):
        # any free port: the demo's own may be taken by a demo someone runs
        env = dict(os.environ, VELSQL_DEMO_VELSQL=VELSQL, VELSQL_DEMO_DATA=self.data, VELSQL_DEMO_PORT='0',
                   PYTHONDONTWRITEBYTECODE='1')
        options = env.get('ASAN_OPTIONS', '')
        # the script's tail end is a velsql of the sanitized build: keep its exit clean
        env['ASAN_OPTIONS'] = (options + ':' if options else '') + 'detect_leaks=0'
        return env

    def demo(self, script, *args, env=None):
        proc = subprocess.run([DEMO, '--no-prompt'] + list(args), input=script, capture_output=True,
                              text=True, env=dict(self.env(), **(env or {})), cwd=self.tmp, timeout=WAIT * 3)
        self.status = proc.returncode
        if 'test peer on' in proc.stdout:
            self.assertNoViolations()
        return proc.stdout + proc.stderr

    def assertNoViolations(self):
        """The demo's peer writes the tool's protocol violations beside its log: none may be there."""
        with open(os.path.join(self.data, 'violations.log')) as f:
            self.assertEqual(f.read(), '', 'the test peer saw protocol violations')

    def test_the_port_is_the_one_named_and_a_taken_one_is_said(self):
        with socket.socket() as taken:
            taken.bind(('127.0.0.1', 0))
            port = taken.getsockname()[1]
            taken.close()
            out = self.demo('\\quit\n', env={'VELSQL_DEMO_PORT': str(port)})
            self.assertIn('test peer on 127.0.0.1:%d,' % port, out)
        with socket.socket() as taken:
            taken.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)   # the last run's may linger
            taken.bind(('127.0.0.1', port))
            taken.listen(1)
            out = self.demo('\\quit\n', env={'VELSQL_DEMO_PORT': str(port)})
        self.assertNotEqual(self.status, 0)
        self.assertIn('port %d on 127.0.0.1 is taken' % port, out)
        self.assertIn('VELSQL_DEMO_PORT=%d' % (port + 1), out)
        self.assertNotIn('test peer on', out)

    def test_runs_in_turn_keep_or_drop_the_tables(self):
        # (arguments, script, what the output holds, what it must not hold)
        cases = (
            ([], "create table garnet_shelf (id integer, label varchar(10));\n"
                 "insert into garnet_shelf values (7, 'quill');\ncommit;\n\\quit\n",
             ['store.db (kept for the next run', '1 row created.', 'Commit complete.'], []),
            ([], "select label from garnet_shelf;\n\\quit\n",
             ['with the tables of earlier runs', 'quill', '1 row selected.'], ['no such table']),
            (['--fresh'], "select label from garnet_shelf;\n\\quit\n",
             ['starting over', 'no such table: garnet_shelf'], ['quill']),
            ([], "select count(*) from garnet_shelf;\n\\quit\n",
             ['no such table: garnet_shelf'], []),
        )
        for args, script, present, absent in cases:
            with self.subTest(args=args, script=script):
                out = self.demo(script, *args)
                for text in present:
                    self.assertIn(text, out)
                for text in absent:
                    self.assertNotIn(text, out)
                self.assertIn(self.store, out)
                self.assertNotIn('velSQL>', out)        # --no-prompt went to velsql

    def demoStarted(self):
        """(the demo's process, reading its output and taking its input, and its peer's port) once the peer
        listens."""
        proc = subprocess.Popen([DEMO, '--no-prompt'], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, env=self.env(), cwd=self.tmp)
        self.addCleanup(proc.wait)
        self.addCleanup(proc.stdout.close)
        line = ''
        while 'test peer on' not in line:
            line = proc.stdout.readline()
            if not line:
                proc.kill()
                self.fail('the demo ended before its peer started')
        return proc, line.split('127.0.0.1:')[1].split(',')[0]

    def test_a_peer_that_dies_leaves_the_store(self):
        self.demo("create table amber_tray (n integer);\ninsert into amber_tray values (3);\n"
                  "commit;\n\\quit\n")
        proc = self.demoStarted()[0]
        try:
            peer = self.peerPid()
            self.assertIsNotNone(peer, 'no peer serves %s' % self.store)
            os.kill(peer, signal.SIGKILL)
            proc.stdin.write("select n from amber_tray;\n\\quit\n")
            proc.stdin.close()
            proc.wait(WAIT)
        finally:
            if proc.poll() is None:
                proc.kill()
        with sqlite3.connect(self.store) as conn:
            self.assertEqual(conn.execute('SELECT n FROM amber_tray').fetchall(), [(3,)])
        self.assertNoViolations()

    def test_a_write_that_changed_nothing_keeps_no_other_session_waiting(self):
        self.demo("create table warehouse (wh_id integer primary key, name varchar(10));\n"
                  "insert into warehouse values (1, 'north');\ncommit;\n\\quit\n")
        first, port = self.demoStarted()
        try:
            # a delete that finds no row, and one that is refused, at the first prompt; the session stays open
            first.stdin.write("delete from warehouse where wh_id = 999;\n"
                              "insert into warehouse values (1, 'again');\n")
            first.stdin.flush()
            seen = []
            while not any('ERR-' in l for l in seen):
                seen.append(first.stdout.readline())
                self.assertTrue(seen[-1], ''.join(seen))
            self.assertIn('no rows deleted.\n', seen)
            # a second session writes at once: the first holds no change
            ini = os.path.join(self.tmp, 'second.ini')
            with open(ini, 'w') as f:
                f.write('[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%s\n' % port)
            second = subprocess.run([VELSQL, 'WAYFARER', 'lantern', '--no-prompt'],
                                    input="insert into warehouse values (2, 'south');\ncommit;\n\\quit\n",
                                    capture_output=True, text=True, env=dict(self.env(), ODBCINI=ini), timeout=WAIT)
            self.assertIn('1 row created.', second.stdout)
            self.assertNotIn('locked', second.stdout + second.stderr)
            first.stdin.write("select name from warehouse order by wh_id;\n\\quit\n")
            first.stdin.close()
            rest = first.stdout.read()
            first.wait(WAIT)
        finally:
            if first.poll() is None:
                first.kill()
        self.assertIn('north', rest)
        self.assertIn('south', rest)
        self.assertNoViolations()

    def peerPid(self):
        """The peer the demo started on this test's store (its command line names it)."""
        deadline = time.time() + WAIT
        while time.time() < deadline:
            for entry in os.listdir('/proc'):
                if not entry.isdigit():
                    continue
                try:
                    with open('/proc/%s/cmdline' % entry, 'rb') as f:
                        argv = f.read().split(b'\0')
                except OSError:
                    continue
                if b'--db' in argv and self.store.encode() in argv:
                    return int(entry)
            time.sleep(0.1)
        return None


if __name__ == '__main__':
    # demo_store.py VELSQL [unittest's arguments]
    VELSQL = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
