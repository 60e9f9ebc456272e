#!/usr/bin/env python3
"""The demo script's store, a PostgreSQL cluster in its data folder: what one
run of ./velsql-demo makes is there in the next run, --fresh starts over, a
kill -9 of the demo, of the peer or of PostgreSQL during writes loses nothing
committed and the next run recovers, a cluster a killed demo left is taken
over, a second demo on the same folder is refused whatever process of the
first was killed, a PostgreSQL that does not start again ends the demo with
its reason said, the cluster is reached only through a socket in a 0700
folder, and the peer's role reads and writes no host file. The script runs a velsql already built (VELSQL_DEMO_VELSQL) on a
data directory of the test's own (VELSQL_DEMO_DATA).

    demo_store.py VELSQL [unittest's arguments]
"""
import contextlib
import os
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..'))
DEMO = os.path.join(REPO, 'velsql-demo')

VELSQL = None
WAIT = 60
# a version of the demo whose store's role made the store's objects itself
PREVIOUS = '62254bbc'


class DemoStore(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix='velsql-demo-test')
        self.addCleanup(shutil.rmtree, self.tmp, True)
        # as root PostgreSQL runs as a system user, which passes through this folder to its own
        os.chmod(self.tmp, 0o755)
        self.data = os.path.join(self.tmp, 'keep')
        self.pg = os.path.join(self.data, 'pg')
        self.addCleanup(self.noClusterLeft)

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

    def clusterProcesses(self):
        """The pids of the processes of the demo's cluster (postgres working in its data folder)."""
        data = os.path.realpath(os.path.join(self.pg, 'data'))
        found = []
        for entry in os.listdir('/proc'):
            try:
                if entry.isdigit() and os.path.realpath('/proc/%s/cwd' % entry) == data:
                    found.append(int(entry))
            except OSError:
                pass
        return found

    def noClusterLeft(self):
        """Each test ends with its cluster stopped: a demo stops what it started, however it ends (the last
        server process may still be on its way out as the demo ends)."""
        deadline = time.time() + 10
        while self.clusterProcesses() and time.time() < deadline:
            time.sleep(0.1)
        left = self.clusterProcesses()
        for pid in left:
            os.kill(pid, signal.SIGKILL)
        self.assertEqual(left, [], 'the demo left its cluster running')

    @contextlib.contextmanager
    def runningDemo(self, *args):
        """The demo's process (demoStarted) for the block, told to quit at its end; killed with its group when
        it still runs after."""
        proc = self.demoStarted(*args)[0]
        try:
            yield proc
            proc.stdin.write('\\quit\n')
            proc.stdin.close()
            proc.wait(WAIT)
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)

    def demoStarted(self, *args):
        """(the demo's process, reading its output and taking its input, and its peer's port) once the peer
        listens. The demo leads a process group of its own, as in a terminal."""
        proc = subprocess.Popen([DEMO, '--no-prompt'] + list(args), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, env=self.env(), cwd=self.tmp,
                                start_new_session=True)
        self.addCleanup(proc.wait)
        self.addCleanup(proc.stdout.close)
        self.addCleanup(self.closeQuietly, proc.stdin)
        line = ''
        while 'test peer on' not in line:
            line = proc.stdout.readline()
            if not line:
                proc.kill()
                self.fail('the demo ended before its peer started')
        return proc, line.split('127.0.0.1:')[1].split(',')[0]

    @staticmethod
    def closeQuietly(stream):
        try:
            stream.close()
        except BrokenPipeError:
            pass

    def processOf(self, *words):
        """The pid of the process whose command line holds each of words, waited for."""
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
                if all(any(w.encode() in a for a in argv) for w in words):
                    return int(entry)
            time.sleep(0.1)
        self.fail('no process runs %s' % ' '.join(words))

    def postmaster(self):
        with open(os.path.join(self.pg, 'data', 'postmaster.pid')) as f:
            return int(f.readline())

    def asStore(self, sql):
        """psql as the peer's role, through the connection the demo gives the peer: (status, output)."""
        dsn = 'host=%s port=5432 dbname=velstore user=velstore passfile=%s' % (
            self.pg, os.path.join(self.pg, 'velstore.pass'))
        proc = subprocess.run(['psql', '-X', '-q', '-A', '-t', '-v', 'ON_ERROR_STOP=1', dsn], input=sql,
                              capture_output=True, text=True, timeout=WAIT,
                              env={k: v for k, v in os.environ.items() if not k.startswith('PG')})
        return proc.returncode, proc.stdout + proc.stderr

    def test_the_port_is_the_one_named_and_a_taken_one_is_said(self):
        # a free port, named: another process may take it before the demo binds it, then another
        for _ in range(5):
            with socket.socket() as taken:
                taken.bind(('127.0.0.1', 0))
                port = taken.getsockname()[1]
            out = self.demo('\\quit\n', env={'VELSQL_DEMO_PORT': str(port)})
            if 'port %d on 127.0.0.1 is taken' % port not in out:
                break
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
             ['the demo\'s store, new: PostgreSQL in %s (kept for the next run' % self.pg,
              'PostgreSQL behind it', '1 row created.', 'Commit complete.'], ['earlier runs']),
            ([], "select label from garnet_shelf;\n\\quit\n",
             ['with the tables of earlier runs: PostgreSQL in %s' % self.pg, 'quill', '1 row selected.'],
             ['ERR-', 'new:']),
            (['--fresh'], "select label from garnet_shelf;\n\\quit\n",
             ['starting over', 'new: PostgreSQL in', 'ERR-42S02'], ['quill']),
            ([], "select count(*) from garnet_shelf;\n\\quit\n",
             ['with the tables of earlier runs', 'ERR-42S02'], []),
        )
        for args, script, present, absent in cases:
            with self.subTest(args=args, script=script):
                out = self.demo(script, *args)
                for text in present:
                    self.assertIn(text, out)
                for text in absent:
                    self.assertNotIn(text, out)
                self.assertNotIn('velSQL>', out)        # --no-prompt went to velsql
                self.noClusterLeft()

    def test_an_earlier_demos_sqlite_store_is_left_alone(self):
        os.makedirs(self.data)
        old = os.path.join(self.data, 'store.db')
        with open(old, 'wb') as f:
            f.write(b'an earlier store')
        out = self.demo('\\quit\n')
        self.assertIn('%s, an earlier demo\'s SQLite store, is no longer used' % old, out)
        with open(old, 'rb') as f:
            self.assertEqual(f.read(), b'an earlier store')

    def test_a_kill_during_writes_loses_nothing_committed(self):
        # whom a kill -9 ends while the demo commits one row at a time; what the next run says of the cluster
        # (PostgreSQL killed under a running demo is started again by the demo's keeper: the inserts that met
        # the loss are refused, the later ones run)
        cases = (
            ('the demo', None),
            ('the peer', None),
            ('PostgreSQL', None),
            ('the keeper', None),
        )
        for victim, said in cases:
            with self.subTest(victim=victim):
                self.demo('create table tally_roll (n integer primary key);\ncommit;\n\\quit\n', '--fresh')
                proc = self.demoStarted()[0]
                committed = 0
                try:
                    for n in range(1, 400):
                        proc.stdin.write('insert into tally_roll values (%d);\ncommit;\n' % n)
                    proc.stdin.flush()
                    counter = self.commitsCounted()
                    while committed < 30:
                        line = proc.stdout.readline()
                        self.assertTrue(line, 'the demo ended early')
                        committed += counter(line)
                    if victim == 'the demo':
                        os.killpg(proc.pid, signal.SIGKILL)
                    elif victim == 'the peer':
                        os.kill(self.processOf('--violations', os.path.join(self.data, 'violations.log')), signal.SIGKILL)
                    elif victim == 'the keeper':
                        os.kill(self.processOf('pgcluster.py', self.data), signal.SIGKILL)
                    else:
                        os.kill(self.postmaster(), signal.SIGKILL)
                    self.closeQuietly(proc.stdin)
                    # what was said as the kill struck was committed too
                    refused = 0
                    for line in proc.stdout:
                        committed += counter(line)
                        refused += line.startswith('ERR-')
                    proc.wait(WAIT)
                finally:
                    if proc.poll() is None:
                        os.killpg(proc.pid, signal.SIGKILL)
                # the demo's cluster stopped as it ended, whatever was killed
                self.noClusterLeft()
                out = self.demo('select count(*), min(n), max(n) from tally_roll;\n\\quit\n')
                if said:
                    self.assertIn(said, out)
                found = re.search(r'^\s*(\d+)\s+1\s+(\d+)\s*$', out, re.M)
                self.assertIsNotNone(found, out)
                count, top = int(found.group(1)), int(found.group(2))
                # no row lost below the last one committed but those whose insert was refused
                self.assertLessEqual(top - count, refused if victim == 'PostgreSQL' else 0,
                                     'rows lost below the last one committed')
                self.assertGreaterEqual(count, committed)

    @staticmethod
    def commitsCounted():
        """A reader of velsql's lines that gives 1 for each commit of a row created (a commit after a refused
        INSERT commits nothing)."""
        created = []

        def read(line):
            if line == '1 row created.\n':
                created.append(True)
            elif line.startswith('ERR-'):
                created.clear()
            elif line == 'Commit complete.\n' and created:
                created.clear()
                return 1
            return 0
        return read

    def test_a_cluster_a_killed_demo_left_is_taken_over_or_restarted(self):
        # what is killed with the demo and its cluster's keeper; what the next run says
        cases = (
            ('nothing more', 'PostgreSQL was still running, left by a demo that was killed: taken over'),
            ('PostgreSQL', 'PostgreSQL was left stale by a kill: restarted'),
        )
        self.demo("create table amber_tray (n integer);\ninsert into amber_tray values (3);\ncommit;\n\\quit\n")
        for i, (more, said) in enumerate(cases):
            with self.subTest(more=more):
                proc = self.demoStarted()[0]
                os.kill(self.processOf('pgcluster.py', self.data), signal.SIGKILL)
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait(WAIT)
                self.assertNotEqual(self.clusterProcesses(), [])
                if more == 'PostgreSQL':
                    for pid in self.clusterProcesses():
                        os.kill(pid, signal.SIGKILL)
                    self.assertTrue(os.path.exists(os.path.join(self.pg, 'data', 'postmaster.pid')))
                out = self.demo("insert into amber_tray values (4);\ncommit;\n"
                                "select sum(n) from amber_tray;\n\\quit\n")
                self.assertIn(said, out)
                self.assertIn('Commit complete.', out)
                self.assertRegex(out, r'(?m)^\s*%d\s*$' % (3 + 4 * (i + 1)))

    def test_a_second_demo_on_the_folder_is_refused(self):
        self.demo("create table jade_box (n integer);\ninsert into jade_box values (11);\ncommit;\n\\quit\n")
        # what of the first demo was killed before the second starts
        for killed in (None, 'the keeper'):
            with self.subTest(killed=killed):
                first = self.demoStarted()[0]
                try:
                    if killed == 'the keeper':
                        keeper = self.processOf('pgcluster.py', self.data)
                        os.kill(keeper, signal.SIGKILL)
                        deadline = time.time() + WAIT
                        while os.path.exists('/proc/%d' % keeper) and time.time() < deadline:
                            time.sleep(0.05)
                    postmaster = self.postmaster()
                    # --fresh too: the store in use is not deleted under the first demo
                    for args in ([], ['--fresh']):
                        out = self.demo('select 1 from dual;\n\\quit\n', *args)
                        self.assertNotEqual(self.status, 0)
                        self.assertIn('another ./velsql-demo is running on the data folder %s' % self.data, out)
                        self.assertNotIn('test peer on', out)
                        self.assertNotIn('starting over', out)
                    # nor is its PostgreSQL stopped
                    self.assertEqual(self.postmaster(), postmaster)
                    self.assertIn(postmaster, self.clusterProcesses())
                    first.stdin.write('select n + 6 from jade_box;\n\\quit\n')
                    first.stdin.close()
                    self.assertIn('17', first.stdout.read())
                finally:
                    if first.poll() is None:
                        first.wait(WAIT)
                self.assertEqual(first.returncode, 0)
                self.noClusterLeft()

    def test_the_cluster_is_private_and_the_peers_role_unprivileged(self):
        with self.runningDemo():
            self.assertEqual(stat.S_IMODE(os.stat(self.pg).st_mode), 0o700)
            self.assertEqual(stat.S_IMODE(os.stat(os.path.join(self.pg, 'velstore.pass')).st_mode), 0o600)
            self.assertEqual(self.listeningOnTcp(self.clusterProcesses()), [])
            # the user who started the demo, or when that is root an unprivileged one
            owner = os.stat('/proc/%d' % self.postmaster()).st_uid
            self.assertEqual(owner, os.geteuid() or owner)
            self.assertNotEqual(owner, 0)
            self.assertTrue(os.path.exists(os.path.join(self.pg, '.s.PGSQL.5432')))
            # and so does the peer, which serves the port
            self.assertEqual(os.stat('/proc/%d' % self.processOf('peer.py', self.data)).st_uid, owner)
            probe = os.path.join(self.tmp, 'written-by-the-store')
            # (statement as the peer's role, what its output holds; None: refused)
            cases = (
                ("select rolsuper, rolcreatedb, rolcreaterole from pg_roles where rolname = current_user;",
                 'f|f|f'),
                ("select pg_has_role(current_user, 'pg_read_server_files', 'MEMBER'), "
                 "pg_has_role(current_user, 'pg_write_server_files', 'MEMBER'), "
                 "pg_has_role(current_user, 'pg_execute_server_program', 'MEMBER');", 'f|f|f'),
                ("copy (select 1) to '%s';" % probe, None),
                ("copy (select 1) to program 'touch %s';" % probe, None),
                ("select pg_read_file('/etc/passwd');", None),
                ("select lo_export(lo_from_bytea(0, 'x'), '%s');" % probe, None),
                ("create table spill (t text); copy spill from '/etc/passwd';", None),
                ("create role gatecrasher;", None),
                ("create database sidecar;", None),
                # the store's objects are the set-up role's, and the peer's role makes none beside them
                ("create function vel_rules.lure() returns int language sql as $$select 1$$;", None),
                ("create function public.lure() returns int language sql as $$select 1$$;", None),
                ("create operator vel_rules.=== (function = int4eq, leftarg = int4, rightarg = int4);", None),
                ("create operator public.=== (function = int4eq, leftarg = int4, rightarg = int4);", None),
                ("create type vel_rules.lure as (a int);", None),
                ("create domain vel_rules.vel_varchar_4321 as text;", None),
                ("create table vel_rules.lure (a int);", None),
                ("create table public.lure (a int);", None),
                ("create schema lure;", None),
                ("alter function vel_rules.to_number(text) security definer;", None),
                ("select vel_rules.made_domain(9, 12);", None),
                ("select count(*) from pg_proc where pronamespace = 'vel_rules'::regnamespace "
                 "and proowner = current_user::regrole;", '0'),
            )
            for sql, holds in cases:
                with self.subTest(sql=sql):
                    status, out = self.asStore(sql)
                    if holds is None:
                        self.assertNotEqual(status, 0, out)
                        self.assertIn('ERROR', out)
                    else:
                        self.assertEqual(status, 0, out)
                        self.assertIn(holds, out)
            self.assertFalse(os.path.exists(probe))
            # the superuser is for set-up: the peer's role logs in to no other database
            status, out = self.asStore('\\c postgres\n')
            self.assertNotEqual(status, 0, out)

    def test_a_type_of_a_length_works_in_a_fresh_store(self):
        # each kind of domain a length needs, new to the store, made as the table is created
        out = self.demo("create table amber_lengths (a varchar(613), b varchar(9 octets), c char(6 octets), "
                        "d binary(2), e varbinary(611));\n"
                        "insert into amber_lengths values ('%s', 'abc', 'ab', X'0102', X'01');\n"
                        "insert into amber_lengths (a) values ('%s');\n"
                        "insert into amber_lengths (b) values ('\u00e9\u00e9\u00e9\u00e9\u00e9');\n"
                        "select length(a), b, c, e from amber_lengths;\ncommit;\n\\quit\n"
                        % ('x' * 613, 'x' * 614), '--fresh')
        self.assertIn('Table created.', out)
        self.assertEqual(out.count('1 row created.'), 1, out)
        self.assertEqual(out.count('ERR-'), 2, out)
        self.assertRegex(out, r'(?m)^\s*613 abc +ab +01\s*$')
        with self.runningDemo():
            # a character type's length is the module's modifier: no domain of it
            status, out = self.asStore("select count(*) from pg_type where typname in ('vel_varchar_613', "
                                       "'vel_varchar_octets_9', 'vel_char_bytes_6');")
            self.assertEqual((status, out.strip()), (0, '0'))

    def test_a_demo_made_by_the_previous_version_still_starts(self):
        # the demo of a version whose store's role made the store's objects itself, from git
        old = os.path.join(self.tmp, 'previous')
        os.mkdir(old)
        os.chmod(old, 0o755)
        archive = subprocess.run(['git', '-C', REPO, 'archive', PREVIOUS, 'velsql-demo', 'test/peer', 'scripts'],
                                 capture_output=True, timeout=WAIT)
        if archive.returncode != 0:
            self.skipTest('the previous version is not in this clone: %s' % archive.stderr.decode().strip())
        subprocess.run(['tar', '-x', '-C', old], input=archive.stdout, check=True, timeout=WAIT)
        proc = subprocess.run([os.path.join(old, 'velsql-demo'), '--no-prompt'], capture_output=True, text=True,
                              input="create table opal_old (id integer, label varchar(55));\n"
                                    "insert into opal_old values (1, 'kept');\ncommit;\n\\quit\n",
                              env=self.env(), cwd=self.tmp, timeout=WAIT * 3)
        self.assertIn('1 row created.', proc.stdout, proc.stdout + proc.stderr)
        self.noClusterLeft()
        out = self.demo("select label from opal_old;\n"
                        "insert into opal_old values (2, '%s');\n"
                        "create table opal_new (label varchar(56));\n"
                        "insert into opal_new values ('%s');\ncommit;\n\\quit\n" % ('y' * 56, 'z' * 56))
        self.assertIn('with the tables of earlier runs', out)
        self.assertIn('kept', out)
        self.assertEqual(out.count('ERR-'), 1, out)       # 56 characters in a VARCHAR(55)
        self.assertIn('1 row created.', out)
        with self.runningDemo() as proc:
            # what the earlier store's role owned of the store's is the set-up role's now, and it makes none
            status, out = self.asStore("select count(*) from pg_proc where pronamespace = 'vel_rules'::regnamespace "
                                       "and proowner = current_user::regrole;")
            self.assertEqual((status, out.strip()), (0, '0'))
            status, out = self.asStore("select count(*) from pg_type where typnamespace = 'vel_rules'::regnamespace "
                                       "and typowner = current_user::regrole;")
            self.assertEqual((status, out.strip()), (0, '0'))
            status, out = self.asStore("create function vel_rules.lure() returns int language sql as $$select 1$$;")
            self.assertNotEqual(status, 0, out)

    def test_what_the_role_set_for_itself_is_gone_at_the_next_start(self):
        self.demo('create table t (v integer);\ninsert into t values (null);\ncommit;\n\\quit\n')
        with self.runningDemo():
            # what slipped through once, as the peer's role: its settings and a password of its choosing
            status, out = self.asStore("alter role velstore set transform_null_equals = on;\n"
                                       "alter role velstore password 'gate-4471';\n")
            self.assertEqual(status, 0, out)
        out = self.demo('select count(*) from t where v = null;\n\\quit\n')
        self.assertIn('test peer on', out)
        self.assertRegex(out, r'(?m)^\s*0\s*$')

    def test_a_postgresql_that_dies_is_told_and_started_again(self):
        proc = self.demoStarted()[0]
        try:
            proc.stdin.write('create table t (v integer);\ninsert into t values (1);\ncommit;\n')
            proc.stdin.flush()
            seen = ''
            while 'ommit' not in seen:
                line = proc.stdout.readline()
                self.assertTrue(line, seen)
                seen += line
            first = self.postmaster()
            os.kill(first, signal.SIGKILL)
            deadline = time.time() + WAIT
            while time.time() < deadline:
                try:
                    if self.postmaster() != first:
                        break
                except (OSError, ValueError):
                    pass
                time.sleep(0.2)
            else:
                self.fail('PostgreSQL was not started again')
            # the session's statement says what was lost, in the store's words; the next ones run on the
            # PostgreSQL started again, one of them on the store's own connection (a length's new domain)
            proc.stdin.write('insert into t values (2);\ninsert into t values (3);\ncommit;\n'
                             'create table t_after (v varchar(1234));\nselect count(*) from t;\n\\quit\n')
            proc.stdin.close()
            out = proc.stdout.read()
            proc.wait(WAIT)
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)
        self.assertEqual(re.findall(r'(?m)^ERR-.*$', out),
                         ["ERR-HY000(90098): the connection to the store's PostgreSQL was lost"])
        self.assertIn('Table created.', out)
        self.assertRegex(out, r'(?m)^\s*2\s*$')

    def test_a_postgresql_that_does_not_start_again_is_tried_again_then_ends_the_demo(self):
        # how many of the keeper's starts fail after PostgreSQL is killed (a setting it refuses stands for a
        # full disk): one, and the demo goes on with what was committed; every one, and the demo ends, saying
        # why, with nothing of it left running
        conf = os.path.join(self.pg, 'data', 'postgresql.auto.conf')
        log = os.path.join(self.pg, 'server.log')
        for fails in ('one', 'every one'):
            with self.subTest(fails=fails):
                proc = self.demoStarted()[0]
                try:
                    proc.stdin.write('create table sable_%s (v integer);\ninsert into sable_%s values (5);\ncommit;\n'
                                     % ((fails[0],) * 2))
                    proc.stdin.flush()
                    seen = ''
                    while 'Commit complete.' not in seen:
                        line = proc.stdout.readline()
                        self.assertTrue(line, seen)
                        seen += line
                    with open(conf) as f:
                        kept = f.read()
                    self.addCleanup(self.putBack, conf, kept)
                    with open(log) as f:
                        logged = len(f.read())
                    with open(conf, 'a') as f:
                        f.write("shared_buffers = 'heaps'\n")
                    os.kill(self.postmaster(), signal.SIGKILL)
                    if fails == 'one':
                        deadline = time.time() + WAIT
                        while time.time() < deadline:
                            with open(log) as f:
                                if 'contains errors' in f.read()[logged:]:
                                    break
                            time.sleep(0.05)
                        self.putBack(conf, kept)
                        proc.stdin.write('select v from sable_o;\nselect v + 1 from sable_o;\n\\quit\n')
                        proc.stdin.close()
                    # else the demo ends by itself, its input still open; killed if it does not
                    timer = threading.Timer(WAIT, os.killpg, (proc.pid, signal.SIGKILL))
                    timer.start()
                    try:
                        out = proc.stdout.read()
                        proc.wait(WAIT)
                    finally:
                        timer.cancel()
                finally:
                    if proc.poll() is None:
                        os.killpg(proc.pid, signal.SIGKILL)
                if fails == 'one':
                    self.assertEqual(proc.returncode, 0, out)
                    self.assertIn("ERR-HY000(90098): the connection to the store's PostgreSQL was lost", out)
                    self.assertRegex(out, r'(?m)^\s*6\s*$')
                else:
                    self.assertEqual(proc.returncode, 1, out)
                    self.assertIn('the demo ends: its PostgreSQL died and its keeper gave up: PostgreSQL did not start: '
                                  'FATAL: configuration file "%s" contains errors' % conf, out)
                self.noClusterLeft()
                self.assertEqual(self.demoProcesses(), [])
                self.putBack(conf, kept)
                out = self.demo('select v from sable_%s;\n\\quit\n' % fails[0])
                self.assertRegex(out, r'(?m)^\s*5\s*$')

    def test_the_keeper_gives_up_a_postgresql_that_keeps_dying(self):
        # the keeper on its own, PostgreSQL killed each time it is ready: started again more slowly each time,
        # up to five times a minute; then the keeper says why it gives up, and stops what is left of it
        keeper = subprocess.Popen([sys.executable, os.path.join(REPO, 'test', 'peer', 'pgcluster.py'), 'keep',
                                   self.data], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                  env=self.env(), start_new_session=True)
        try:
            line = ''
            while not line.startswith('dsn '):
                line = keeper.stdout.readline()
                self.assertTrue(line, 'the keeper did not start its cluster')
            killed = []
            deadline = time.time() + WAIT * 2
            while keeper.poll() is None and time.time() < deadline:
                pid, status = self.postmasterStatus()
                if pid not in killed and status == 'ready' and os.path.exists('/proc/%d' % pid):
                    os.kill(pid, signal.SIGKILL)
                    killed.append(pid)
                time.sleep(0.01)
            self.assertEqual(keeper.wait(WAIT), 5)
            self.assertEqual(keeper.stdout.read(), 'ended PostgreSQL died 6 times within a minute\n')
            self.assertEqual(len(killed), 6)
        finally:
            if keeper.poll() is None:
                keeper.terminate()            # it stops its cluster
                keeper.wait(WAIT)
            keeper.stdout.close()

    def postmasterStatus(self):
        """(pid, status) of postmaster.pid, status 'ready' once PostgreSQL takes connections; (None, None)
        when there is none."""
        try:
            with open(os.path.join(self.pg, 'data', 'postmaster.pid')) as f:
                lines = f.read().splitlines()
            return int(lines[0]), lines[7].strip() if len(lines) > 7 else 'starting'
        except (OSError, ValueError, IndexError):
            return None, None

    @staticmethod
    def putBack(path, text):
        with open(path, 'w') as f:
            f.write(text)

    def demoProcesses(self):
        """The pids of the peer and keeper of a demo on this data folder."""
        found = []
        for entry in os.listdir('/proc'):
            try:
                with open('/proc/%s/cmdline' % entry, 'rb') as f:
                    argv = f.read().split(b'\0')
            except OSError:
                continue
            if any(self.data.encode() in a for a in argv) and any(w in a for a in argv for w in (b'peer.py', b'pgcluster.py')):
                found.append(int(entry))
        return found

    def listeningOnTcp(self, pids):
        """The TCP sockets of pids that listen."""
        inodes = set()
        for pid in pids:
            try:
                for fd in os.listdir('/proc/%d/fd' % pid):
                    target = os.readlink('/proc/%d/fd/%s' % (pid, fd))
                    if target.startswith('socket:['):
                        inodes.add(target[8:-1])
            except OSError:
                pass
        listening = []
        for table in ('/proc/net/tcp', '/proc/net/tcp6'):
            with open(table) as f:
                for row in list(f)[1:]:
                    fields = row.split()
                    if fields[3] == '0A' and fields[9] in inodes:
                        listening.append(fields[1])
        return listening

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


if __name__ == '__main__':
    # demo_store.py VELSQL [unittest's arguments]
    VELSQL = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
