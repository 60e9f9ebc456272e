#!/usr/bin/env python3
"""PostgreSQL clusters of our own: initdb into a private folder, a server
that listens only on a UNIX socket in that folder (mode 0700), started,
taken over when a killed run left it running, restarted when it left it
stale, and stopped. The tests' throw-away servers (test/pgserver.py) and the
demo's lasting one are both made here.

As a program it is the demo's keeper of its cluster:

    pgcluster.py keep FOLDER [--fresh] [--parent-pid PID] [--lock-fd N] [--ends PIDFILE]
    pgcluster.py stop FOLDER [--lock-fd N]

keep holds FOLDER/demo.lock (another keeper of the same folder is refused,
status 4; --lock-fd: the demo holds it already on descriptor N, and the
keeper holds it with the demo), prints "peer" when the peer may start (as
root after "account " and the account it runs as), starts the cluster in
FOLDER/pg (made on the first run, remade by --fresh), makes its store role
and database, prints "dsn " and the store's connection string, starts
PostgreSQL again when it
dies (waiting longer after each failed start), and stops the cluster on
SIGTERM or SIGHUP or when its parent, process PID, is gone. When it gives
up it prints "ended " and why, ends the process whose pid PIDFILE holds (a
child of PID; else PID itself), stops what is left of the cluster and exits
with status 5. stop stops the cluster of a demo whose keeper was killed.
"""
import argparse
import base64
import errno
import fcntl
import grp
import hashlib
import hmac
import os
import pwd
import secrets
import shlex
import shutil
import signal
import subprocess
import sys
import threading
import time

PG_ROOT = '/usr/lib/postgresql'
# the system user the server runs as when it is started by root
SERVER_ACCOUNT = 'velsqlpg'
# set-up only: initdb's superuser; the store connects as STORE_ROLE to STORE_DB
SETUP_ROLE = 'velsetup'
STORE_ROLE = 'velstore'
STORE_DB = 'velstore'
# the port only names the socket, which lives in the cluster's own folder
PORT = '5432'
# the keeper's status when another keeper holds the folder
HELD = 4
# and when it gave up PostgreSQL
GAVE_UP = 5
# how often within a minute the keeper starts a PostgreSQL that died again
RESTARTS = 5
# the waits before each try to start a PostgreSQL that died (seconds): the first at once, then longer, while
# what failed it may pass (a kill during its recovery, a disk full for a moment)
BACKOFF = (0, 0.5, 1, 2, 4, 8)


class Absent(Exception):
    """PostgreSQL's server programs are not on this machine."""


class Refused(Exception):
    """The cluster cannot be started as asked; the text says why."""


def server_program(name, version=None):
    """The program of version, or of the newest installed version."""
    if version is not None:
        path = os.path.join(PG_ROOT, version, 'bin', name)
        if os.path.exists(path):
            return path
        raise Absent('PostgreSQL %s, which made the cluster, is not installed' % version)
    versions = sorted(os.listdir(PG_ROOT), key=lambda v: int(v) if v.isdigit() else 0,
                      reverse=True) if os.path.isdir(PG_ROOT) else []
    for version in versions:
        path = os.path.join(PG_ROOT, version, 'bin', name)
        if os.path.exists(path):
            return path
    raise Absent('PostgreSQL server programs are not installed')


def server_account():
    """(user, group) the server runs as when started by root; None otherwise.

    initdb refuses root. A system user of our own, not nobody, so that what
    the cluster owns (and a folder opened for it) is open to no other daemon."""
    if os.geteuid() != 0:
        return None
    for _ in range(50):
        try:
            entry = pwd.getpwnam(SERVER_ACCOUNT)
            return entry.pw_name, grp.getgrgid(entry.pw_gid).gr_name
        except KeyError:
            pass
        # parallel tests may race to make it: the loser finds it on the next turn
        subprocess.run(['useradd', '--system', '--user-group', '--no-create-home', '--home-dir', '/nonexistent',
                        '--shell', '/usr/sbin/nologin', '--comment', 'velsql demo and test PostgreSQL', SERVER_ACCOUNT],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.1)
    raise Refused('cannot make the system user %s for PostgreSQL' % SERVER_ACCOUNT)


def as_server_user(argv):
    account = server_account()
    if account is None:
        return argv
    return ['setpriv', '--reuid=%s' % account[0], '--regid=%s' % account[1], '--clear-groups', '--'] + argv


def server_owns(path):
    account = server_account()
    if account is not None:
        shutil.chown(path, *account)


def open_path_for_server(path):
    """Lets the server account pass through the folders above path (search only), where it cannot yet.
    Returns the folders opened."""
    account = server_account()
    if account is None:
        return []
    opened = []
    folder = os.path.dirname(os.path.abspath(path))
    chain = []
    while True:
        chain.append(folder)
        parent = os.path.dirname(folder)
        if parent == folder:
            break
        folder = parent
    for folder in reversed(chain):
        if subprocess.run(as_server_user(['test', '-x', folder])).returncode == 0:
            continue
        if shutil.which('setfacl') is None or subprocess.run(
                ['setfacl', '-m', 'u:%s:x' % account[0], folder], stderr=subprocess.DEVNULL).returncode != 0:
            raise Refused('PostgreSQL runs as the system user %s, which cannot pass through %s' % (account[0], folder))
        opened.append(folder)
    return opened


def dsn_value(text):
    """A value of a libpq connection string."""
    if text and not any(c in text for c in " '\\\t\n"):
        return text
    return "'" + text.replace('\\', '\\\\').replace("'", "\\'") + "'"


def write_private(path, text):
    """A file only its owner reads, written whole or not at all."""
    tmp = path + '.new'
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, 'w') as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


def scram_verifier(password):
    """The SCRAM-SHA-256 verifier PostgreSQL keeps for password: the role's password is set by it, so its
    text never reaches the server or its log."""
    salt = secrets.token_bytes(16)
    salted = hashlib.pbkdf2_hmac('sha256', password.encode(), salt, 4096)
    client = hmac.new(salted, b'Client Key', 'sha256').digest()
    server = hmac.new(salted, b'Server Key', 'sha256').digest()
    b64 = lambda b: base64.b64encode(b).decode()  # noqa: E731
    return 'SCRAM-SHA-256$4096:%s$%s:%s' % (b64(salt), b64(hashlib.sha256(client).digest()), b64(server))


def sql_text(text):
    return "'" + text.replace("'", "''") + "'"


def sql_name(name):
    return '"' + name.replace('"', '""') + '"'


class Cluster:
    """A cluster in folder/data whose socket is in folder (0700). Durable: fsync on, as a store needs;
    otherwise initdb and the server skip syncing, as a throw-away test server can."""

    def __init__(self, folder, port=PORT, durable=True):
        self.dir = os.path.abspath(folder)
        self.data = os.path.join(self.dir, 'data')
        self.port = port
        self.durable = durable
        self.log = os.path.join(self.dir, 'server.log')

    def exists(self):
        return os.path.isfile(os.path.join(self.data, 'PG_VERSION'))

    def program(self, name):
        """The server program of the version that made the cluster: another major version cannot run it."""
        try:
            with open(os.path.join(self.data, 'PG_VERSION')) as f:
                return server_program(name, f.read().strip())
        except OSError:
            return server_program(name)

    def _run(self, argv, **kw):
        return subprocess.run(as_server_user(argv), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True, cwd=self.dir, **kw)

    def make_folder(self):
        os.makedirs(self.dir, exist_ok=True)
        os.chmod(self.dir, 0o700)
        server_owns(self.dir)

    def initdb(self, superuser, password, hba):
        """A new cluster whose superuser logs in by password, and hba its pg_hba.conf; made in a folder of its
        own and renamed, so a run killed half-way leaves no half cluster."""
        initdb = server_program('initdb')
        self.make_folder()
        fresh = self.data + '.new'
        shutil.rmtree(fresh, ignore_errors=True)
        secret = os.path.join(self.dir, 'initdb.pw')
        write_private(secret, password + '\n')
        server_owns(secret)
        try:
            argv = [initdb, '-D', fresh, '-U', superuser, '-A', 'scram-sha-256', '--pwfile', secret,
                    '-E', 'UTF8', '--locale', 'C']
            if not self.durable:
                argv.append('--no-sync')
            done = self._run(argv)
        finally:
            os.unlink(secret)
        if done.returncode != 0:
            raise Refused('initdb failed: %s' % done.stderr.strip())
        # the socket only, in this folder; every login by password
        with open(os.path.join(fresh, 'postgresql.conf'), 'a') as f:
            f.write("\n# velsql: a private cluster\nlisten_addresses = ''\nunix_socket_permissions = 0700\n"
                    "max_prepared_transactions = 64\nfsync = %s\n" % ('on' if self.durable else 'off'))
        with open(os.path.join(fresh, 'pg_hba.conf'), 'w') as f:
            f.write(hba)
        os.rename(fresh, self.data)

    def postmaster(self):
        """The pid of a postmaster running on this cluster's data, or None."""
        try:
            with open(os.path.join(self.data, 'postmaster.pid')) as f:
                pid = int(f.readline())
        except (OSError, ValueError):
            return None
        return pid if self._serves(pid) else None

    def _serves(self, pid):
        """Whether pid is a process of this cluster (a postgres working in its data folder)."""
        try:
            return (os.path.realpath('/proc/%d/cwd' % pid) == os.path.realpath(self.data)
                    and os.path.basename(os.readlink('/proc/%d/exe' % pid)).startswith('postgres'))
        except OSError:
            return False

    def orphans(self):
        """Server processes still working on this cluster's data."""
        found = []
        for entry in os.listdir('/proc'):
            if entry.isdigit() and int(entry) != os.getpid() and self._serves(int(entry)):
                found.append(int(entry))
        return found

    def ready(self):
        isready = self.program('pg_isready')
        return subprocess.run([isready, '-q', '-h', self.dir, '-p', self.port, '-t', '5'],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def start(self):
        """Starts the cluster, or takes over the one running on it. Returns 'started', 'taken' (over) or
        'restarted' (a stale or unanswering one cleared first)."""
        pg_ctl = self.program('pg_ctl')
        how = 'started'
        pid = self.postmaster()
        if pid is not None:
            if self.ready():
                return 'taken'
            self._run([pg_ctl, '-D', self.data, '-m', 'immediate', 'stop'])
            how = 'restarted'
        # a server killed with its postmaster leaves what says it runs: its pid file, the socket's lock,
        # backends that have not yet seen it die
        deadline = time.time() + 10
        while self.orphans() and time.time() < deadline:
            for pid in self.orphans():
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            time.sleep(0.05)
            how = 'restarted'
        for stale in (os.path.join(self.data, 'postmaster.pid'), os.path.join(self.dir, '.s.PGSQL.%s.lock' % self.port)):
            if os.path.exists(stale):
                os.unlink(stale)
                how = 'restarted'
        try:
            logged = os.path.getsize(self.log)
        except OSError:
            logged = 0
        done = self._run([pg_ctl, '-D', self.data, '-w', '-t', '60', '-l', self.log,
                          '-o', "-c listen_addresses='' -k %s -p %s" % (shlex.quote(self.dir), self.port), 'start'])
        if done.returncode != 0:
            raise Refused('PostgreSQL did not start: %s (its log: %s)' % (
                self._failure(logged) or ' '.join(done.stderr.split()), self.log))
        return how

    def _failure(self, since):
        """The server's last fatal message in its log after offset since (why it did not start), or None."""
        try:
            with open(self.log, 'rb') as f:
                f.seek(since)
                text = f.read(1 << 20).decode('utf-8', 'replace')
        except OSError:
            return None
        said = [line[line.index(w):] for line in text.splitlines() for w in ('FATAL:', 'PANIC:') if w in line]
        return ' '.join(said[-1].split()) if said else None

    def stop(self, mode='fast'):
        pg_ctl = self.program('pg_ctl')
        if not self.exists():
            return
        if self._run([pg_ctl, '-D', self.data, '-m', mode, '-w', '-t', '30', 'stop']).returncode != 0 \
                and mode != 'immediate' and self.postmaster() is not None:
            self._run([pg_ctl, '-D', self.data, '-m', 'immediate', '-w', 'stop'])

    def psql(self, sql, user, passfile, database='postgres'):
        """Runs sql as one batch that stops at the first error; returns its unaligned, tab-separated
        output."""
        psql = shutil.which('psql')
        if psql is None:
            raise Absent('psql is not installed')
        env = {k: v for k, v in os.environ.items() if not k.startswith('PG')}
        env['PGPASSFILE'] = passfile
        proc = subprocess.run(
            [psql, '-X', '-q', '-A', '-t', '-F', '\t', '-v', 'ON_ERROR_STOP=1',
             '-h', self.dir, '-p', self.port, '-U', user, '-d', database],
            input=sql, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env, timeout=600)
        if proc.returncode != 0:
            raise RuntimeError('psql failed: %s' % proc.stderr.strip())
        return proc.stdout

    def passfile(self, name):
        return os.path.join(self.dir, name + '.pass')

    def write_passfile(self, name, role, password):
        """libpq's password file of one role, readable by its owner alone."""
        path = self.passfile(name)
        write_private(path, '*:*:*:%s:%s\n' % (role, password))
        return path

    def make_store(self, superuser, setup_passfile, role=STORE_ROLE, database=STORE_DB, install=True, stamp=None):
        """The store's unprivileged role and its database, made when missing, and at every call put back as
        the set-up role made them: a new random password (in the passfile named after the role, readable by
        the account the peer runs as), no setting of the role's or the database's own, no attribute beyond
        LOGIN, DUAL's one row; returns the store's connection string. The role reads and writes no host file,
        makes no role or database, and changes nothing of the set-up role's (the public schema, the store's
        schemas, DUAL): it makes the user's objects in vel_user, reads DUAL and calls the store's objects,
        which the set-up role installs (install=False: a database without them; stamp: the install's stamp
        for role, when known)."""
        passfile = self.passfile(role)
        pgstore = _store_library()
        try:
            with self._setup_connection(pgstore, superuser, setup_passfile, 'postgres') as conn:
                found = [r[0] for r in conn.execute(
                    "SELECT 'role' FROM pg_roles WHERE rolname = $1 UNION ALL "
                    "SELECT 'db' FROM pg_database WHERE datname = $2", [role, database]).fetchall()]
                password = secrets.token_hex(24)
                # whatever the role set for itself (its settings, its password) is gone at every start
                conn.execute('%s ROLE %s LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS '
                             'NOINHERIT CONNECTION LIMIT -1 VALID UNTIL \'infinity\' PASSWORD %s'
                             % ('ALTER' if 'role' in found else 'CREATE', sql_name(role),
                                sql_text(scram_verifier(password))))
                conn.execute('ALTER ROLE %s RESET ALL' % sql_name(role))
                self.write_passfile(role, role, password)
                server_owns(passfile)
                if 'db' not in found:
                    conn.execute('CREATE DATABASE %s OWNER %s TEMPLATE template0 ENCODING \'UTF8\' LOCALE \'C\''
                                 % (sql_name(database), sql_name(role)))
                    conn.execute('REVOKE ALL ON DATABASE %s FROM PUBLIC' % sql_name(database))
            with self._setup_connection(pgstore, superuser, setup_passfile, database) as conn:
                # one round trip, one transaction
                conn.execute(_STORE_LAYOUT.format(role=sql_name(role), setup=sql_name(superuser),
                                                  database=sql_name(database)))
                if install:
                    _install_objects(pgstore, conn, role, stamp)
        except pgstore.Error as e:
            raise RuntimeError('the store was not set up: %s' % str(e).strip()) from e
        return 'host=%s port=%s dbname=%s user=%s passfile=%s' % (
            dsn_value(self.dir), self.port, dsn_value(database), dsn_value(role), dsn_value(passfile))

    def _setup_connection(self, pgstore, superuser, setup_passfile, database):
        """An autocommit connection of the set-up role to database."""
        return pgstore.connect('host=%s port=%s dbname=%s user=%s passfile=%s' % (
            dsn_value(self.dir), self.port, dsn_value(database), dsn_value(superuser), dsn_value(setup_passfile)))

    def install_store(self, superuser, setup_passfile, role, database):
        """The store's own objects made or updated by the set-up role (the store's role makes none)."""
        pgstore = _store_library()
        try:
            with self._setup_connection(pgstore, superuser, setup_passfile, database) as conn:
                _install_objects(pgstore, conn, role)
        except pgstore.Error as e:
            raise RuntimeError('the store\'s objects were not installed: %s' % str(e).strip()) from e


def _install_objects(pgstore, conn, role, stamp=None):
    """The data-type layer's types (the module VEL_PG_LIBRARY names, declared once per module file), then the
    store's own objects and the sample dictionary's tables, made or updated by the set-up role of conn, read
    and called by the store's role: once per version of what they are (pgstore.installVersion; stamp: its
    stamp for role, when known). Returns whether the store's objects were installed."""
    _install_library(conn)
    return pgstore.installVersion(conn, role, _installers(), stamp)


def _install_library(conn):
    """The module's types declared by the set-up role, a superuser (the store's role cannot declare C
    functions). The store keeps its values in them: a start without the module is refused, before anything
    of the store is changed."""
    module = os.environ.get('VEL_PG_LIBRARY')
    if not module or not os.path.isfile(module):
        raise RuntimeError('the store keeps its values in the data-type layer\'s PostgreSQL module, which '
                           'VEL_PG_LIBRARY names%s: build it (the target velpgtypes) and name it there'
                           % (' (%s is no file)' % module if module else ''))
    from peerlib import pglibrary, pgstore
    # the installer's statements carry the client library's own markers, not the store's
    with pgstore.oneTransaction(conn), pgstore.psycopg.Cursor(conn) as cursor:
        pglibrary.install(cursor, module)


def _installers():
    """What the set-up role installs in the store, in order: each a function of a cursor and the store's
    role."""
    from peerlib import pgstore
    return (pgstore.objectsOn, _dictionary_on)


def _dictionary_on(cursor, role):
    from peerlib import pgcatalog
    cursor.execute("SET LOCAL client_min_messages = 'warning'")
    pgcatalog.install(cursor, role)


def _store_library():
    """The peer's store module (the client library and the store's objects), or Absent."""
    here = os.path.dirname(os.path.abspath(__file__))
    if here not in sys.path:
        sys.path.insert(0, here)
    from peerlib import pgstore
    if not pgstore.available():
        raise Absent('the PostgreSQL client library (python3-psycopg) is not installed')
    return pgstore


class _StoreReading(threading.Thread):
    """The store's library read and the stamp of what it installs for role computed while PostgreSQL is
    made or starts, which takes as long: the start does not wait for both in turn. What fails here is left
    to the start's own reading, which says why."""

    def __init__(self, role):
        super().__init__(daemon=True)
        self.role = role
        self.stamp = None

    def run(self):
        try:
            self.stamp = _store_library().installStamp(_installers(), self.role)
        except Exception:
            pass


# What the set-up role keeps of the store's database, put back at every start: no setting of the database's
# or of the role's in it; the schemas the store's objects and the user's live in, the set-up role's (their
# owner could drop whatever is in them), the store role making the user's objects in vel_user and nothing
# anywhere else (a temporary table is the store's own way to learn a query's types); DUAL, one row, read
# only. The store's own objects in vel_rules follow (peerlib.pgstore.installObjects). Sent as one text: one
# transaction.
_STORE_LAYOUT = """
ALTER DATABASE {database} RESET ALL;
ALTER ROLE {role} IN DATABASE {database} RESET ALL;
ALTER DATABASE {database} OWNER TO {setup};
REVOKE ALL ON DATABASE {database} FROM PUBLIC, {role};
GRANT CONNECT, TEMPORARY ON DATABASE {database} TO {role};
ALTER SCHEMA public OWNER TO {setup};
REVOKE ALL ON SCHEMA public FROM PUBLIC, {role};
GRANT USAGE ON SCHEMA public TO {role};
CREATE SCHEMA IF NOT EXISTS vel_rules AUTHORIZATION {setup};
CREATE SCHEMA IF NOT EXISTS vel_user AUTHORIZATION {setup};
ALTER SCHEMA vel_rules OWNER TO {setup};
ALTER SCHEMA vel_user OWNER TO {setup};
REVOKE ALL ON SCHEMA vel_rules, vel_user FROM PUBLIC, {role};
GRANT USAGE ON SCHEMA vel_rules TO {role};
GRANT USAGE, CREATE ON SCHEMA vel_user TO {role};
CREATE TABLE IF NOT EXISTS public.dual (dummy varchar(1));
CREATE TABLE IF NOT EXISTS vel_rules.dual (dummy varchar(1));
ALTER TABLE public.dual OWNER TO {setup};
ALTER TABLE vel_rules.dual OWNER TO {setup};
REVOKE ALL ON public.dual, vel_rules.dual FROM PUBLIC, {role};
GRANT SELECT ON public.dual, vel_rules.dual TO {role};
DELETE FROM public.dual;
INSERT INTO public.dual VALUES ('X');
DELETE FROM vel_rules.dual;
INSERT INTO vel_rules.dual VALUES ('X');
"""


class DemoCluster(Cluster):
    """The demo's cluster, FOLDER/pg, kept from one run to the next; its superuser's random password in
    a passfile there."""

    def __init__(self, folder):
        super().__init__(os.path.join(os.path.abspath(folder), 'pg'))
        self.folder = os.path.abspath(folder)

    def lock(self, wait=3, held=None):
        """Holds FOLDER/demo.lock for this process's life; Refused when another process holds it. held: a
        descriptor on which this process holds it already (the demo's, inherited)."""
        os.makedirs(self.folder, exist_ok=True)
        if held is not None:
            try:
                same = os.path.samestat(os.fstat(held), os.stat(os.path.join(self.folder, 'demo.lock')))
                # the lock of this open file is this process's own: taking it again cannot fail
                fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except OSError:
                same = False
            if not same:
                raise Refused('descriptor %d holds no lock of the data folder %s' % (held, self.folder))
            os.set_inheritable(held, False)
            self.lock_fd = held
            return
        fd = os.open(os.path.join(self.folder, 'demo.lock'), os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o600)
        # a demo that just ended, or was killed, may still be stopping its cluster
        deadline = time.time() + wait
        while True:
            try:
                fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except OSError as e:
                if e.errno not in (errno.EWOULDBLOCK, errno.EAGAIN) or time.time() >= deadline:
                    os.close(fd)
                    if e.errno in (errno.EWOULDBLOCK, errno.EAGAIN):
                        raise Refused('another ./velsql-demo uses the data folder %s' % self.folder)
                    raise
                time.sleep(0.1)
        self.lock_fd = fd

    def open(self, fresh=False):
        """Starts the cluster (made first when missing or fresh) and its store; returns (what was done,
        the store's connection string)."""
        said = []
        reading = _StoreReading(STORE_ROLE)
        reading.start()
        try:
            if fresh and os.path.exists(self.dir):
                self.stop('immediate')
                for pid in self.orphans():
                    os.kill(pid, signal.SIGKILL)
                shutil.rmtree(self.dir)
            os.makedirs(self.folder, exist_ok=True)
            said += ['opened %s %s' % (server_account()[0], f) for f in open_path_for_server(self.dir)]
            if not self.exists():
                self.make_folder()
                password = secrets.token_hex(24)
                self.write_passfile(SETUP_ROLE, SETUP_ROLE, password)
                # the set-up role and the store's role, each in the store's database alone
                self.initdb(SETUP_ROLE, password, 'local all %s scram-sha-256\nlocal %s %s scram-sha-256\n'
                            % (SETUP_ROLE, STORE_DB, STORE_ROLE))
                said.append('made')
            said.append(self.start())
        finally:
            reading.join()
        return said, self.make_store(SETUP_ROLE, self.passfile(SETUP_ROLE), stamp=reading.stamp)


def _locked(args):
    """The demo's cluster of args.folder with its data folder's lock held (args.lock_fd: the demo's own
    descriptor of it), or None when another demo holds it (said on standard error)."""
    cluster = DemoCluster(args.folder)
    try:
        cluster.lock(held=args.lock_fd)
    except Refused as e:
        print(e, file=sys.stderr)
        return None
    return cluster


def keep(args):
    cluster = _locked(args)
    if cluster is None:
        return HELD
    stopping = []

    def asked(*_):
        stopping.append(True)
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, asked)
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    try:
        try:
            account = server_account()
            if account is not None:
                # as root the peer runs as the server's account too: it passes through to its own code
                for f in open_path_for_server(os.path.abspath(__file__)):
                    print('opened %s %s' % (account[0], f))
                print('account %s %s' % account)
            # the peer may start now, beside the cluster's start, and wait for the store's connection string
            print('peer', flush=True)
            said, dsn = cluster.open(args.fresh)
        except (Refused, Absent, RuntimeError) as e:
            print(e, file=sys.stderr)
            return 1
        for line in said:
            print(line)
        print('dsn ' + dsn, flush=True)

        def leaving():
            # the parent gone, even while nobody has reaped it: this process has a new parent
            return stopping or args.parent_pid is not None and os.getppid() != args.parent_pid
        deaths = []
        while not leaving():
            if cluster.postmaster() is None:
                # PostgreSQL died under the demo: started again (the peer's sessions connect again and say
                # what was lost), unless it keeps dying or does not start
                deaths = [t for t in deaths if t > time.time() - 60] + [time.time()]
                if len(deaths) > RESTARTS:
                    return give_up(args, cluster, 'PostgreSQL died %d times within a minute' % len(deaths))
                why = restart(cluster, leaving, len(deaths) - 1)
                if why is not None:
                    return give_up(args, cluster, why)
            time.sleep(0.2)
    finally:
        cluster.stop()
    return 0


def restart(cluster, leaving, before=0):
    """Starts the cluster again, trying after each wait of BACKOFF, the first waits skipped for each of the
    deaths before this one within the minute (a PostgreSQL that keeps dying is started more slowly); None
    once it runs (or when the keeper is leaving), else why it did not start."""
    why = None
    waits = [BACKOFF[min(i, len(BACKOFF) - 1)] for i in range(before, before + len(BACKOFF))]
    for wait in waits:
        deadline = time.time() + wait
        while time.time() < deadline:
            if leaving():
                return None
            time.sleep(min(0.1, max(0, deadline - time.time())))
        try:
            cluster.start()
            return None
        except (Refused, Absent, OSError) as e:
            why = str(e)
    return '%s; %d tries in %g seconds' % (why, len(waits), sum(waits))


def give_up(args, cluster, why):
    """Says why the keeper gives up PostgreSQL, stops what is left of it, ends the demo that uses it (the
    program the pid file names, a child of the demo's; else the demo itself), and returns GAVE_UP."""
    why = ' '.join(why.split())
    print('ended ' + why, flush=True)
    print(why, file=sys.stderr, flush=True)
    cluster.stop('immediate')
    if args.parent_pid is None:
        return GAVE_UP
    victim = args.parent_pid
    try:
        with open(args.ends) as f:
            pid = int(f.read().strip() or 0)
        if pid and _parent_of(pid) == args.parent_pid:
            victim = pid
    except (OSError, TypeError, ValueError):
        pass
    try:
        os.kill(victim, signal.SIGTERM)
    except OSError:
        pass
    return GAVE_UP


def _parent_of(pid):
    with open('/proc/%d/stat' % pid) as f:
        return int(f.read().rsplit(')', 1)[1].split()[1])


def stop(args):
    """Stops the cluster of a demo whose keeper is gone, holding the data folder's lock as keep does."""
    cluster = _locked(args)
    if cluster is None:
        return HELD
    cluster.stop()
    return 0


def main():
    parser = argparse.ArgumentParser(description='the demo\'s PostgreSQL cluster')
    sub = parser.add_subparsers(dest='command', required=True)
    k = sub.add_parser('keep', help='start the cluster in FOLDER/pg and keep it until told to stop')
    k.add_argument('folder')
    k.add_argument('--fresh', action='store_true', help='remove the cluster first and make a new one')
    k.add_argument('--parent-pid', type=int, default=None, help='stop when this process, the parent, is gone')
    k.add_argument('--ends', metavar='PIDFILE', default=None,
                   help='giving up, end the process whose pid this file holds (a child of PID), else PID')
    s = sub.add_parser('stop', help='stop the cluster in FOLDER/pg of a demo whose keeper is gone')
    s.add_argument('folder')
    for p in (k, s):
        p.add_argument('--lock-fd', type=int, default=None, metavar='N',
                       help='the data folder\'s lock, held already on this descriptor (the demo\'s)')
    args = parser.parse_args()
    return keep(args) if args.command == 'keep' else stop(args)


if __name__ == '__main__':
    sys.exit(main())
