"""A throw-away PostgreSQL cluster for tests: initdb into a private
directory, a server that listens only on a UNIX socket there, and psql
against it.

    server = PrivatePostgres(tmp, user, password)
    server.start()            raises Absent when the programs are missing
    server.psql(sql)          standard output of one psql batch
    server.stop()
"""
import os
import shutil
import subprocess

PG_ROOT = '/usr/lib/postgresql'


class Absent(Exception):
    """PostgreSQL's server programs are not on this machine."""


def server_program(name):
    """The newest installed version's program."""
    versions = sorted(os.listdir(PG_ROOT), reverse=True) if os.path.isdir(PG_ROOT) else []
    for version in versions:
        path = os.path.join(PG_ROOT, version, 'bin', name)
        if os.path.exists(path):
            return path
    raise Absent('PostgreSQL server programs are not installed')


def as_server_user(argv):
    # initdb refuses root: the server runs as an unprivileged user
    if os.geteuid() == 0:
        return ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', '--'] + argv
    return argv


class PrivatePostgres:
    """A cluster under tmp/pg; the port only names the socket, which lives in
    that directory, so clusters of parallel tests never meet."""

    def __init__(self, tmp, user, password, port='5432'):
        self.tmp = tmp
        self.user = user
        self.password = password
        self.port = port
        self.dir = os.path.join(tmp, 'pg')
        self.data = os.path.join(self.dir, 'data')
        self.started = False

    def start(self):
        initdb = server_program('initdb')
        self.pg_ctl = server_program('pg_ctl')
        os.mkdir(self.dir)
        if os.geteuid() == 0:
            shutil.chown(self.dir, 'nobody', 'nogroup')
            os.chmod(self.tmp, 0o755)
        password_file = os.path.join(self.dir, 'password')
        with open(password_file, 'w') as f:
            f.write(self.password + '\n')
        if os.geteuid() == 0:
            shutil.chown(password_file, 'nobody', 'nogroup')
        subprocess.run(as_server_user(
            [initdb, '-D', self.data, '-U', self.user, '-A', 'scram-sha-256', '--pwfile', password_file,
             '--no-sync', '-E', 'UTF8', '--locale', 'C']),
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=self.dir)
        subprocess.run(as_server_user(
            [self.pg_ctl, '-D', self.data, '-w', '-t', '60', '-l', os.path.join(self.dir, 'server.log'),
             '-o', "-c listen_addresses='' -k %s -p %s -c fsync=off" % (self.dir, self.port), 'start']),
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=self.dir)
        self.started = True

    def stop(self):
        if self.started:
            subprocess.run(as_server_user([self.pg_ctl, '-D', self.data, '-m', 'immediate', 'stop']),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=self.dir)
            self.started = False

    def psql(self, sql, database='postgres'):
        """Runs sql as one batch that stops at the first error; returns its
        unaligned, tab-separated output."""
        psql = shutil.which('psql')
        if psql is None:
            raise Absent('psql is not installed')
        env = dict(os.environ, PGPASSWORD=self.password)
        proc = subprocess.run(
            [psql, '-X', '-q', '-A', '-t', '-F', '\t', '-v', 'ON_ERROR_STOP=1',
             '-h', self.dir, '-p', self.port, '-U', self.user, '-d', database],
            input=sql, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env, timeout=600)
        if proc.returncode != 0:
            raise RuntimeError('psql failed: %s' % proc.stderr.strip())
        return proc.stdout
