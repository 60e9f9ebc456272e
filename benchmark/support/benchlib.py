"""What the Python benchmark programs share: building, a throwaway PostgreSQL
server, the test peer and its recording relay, GNU time runs and verdicts.

A program finds it with

    sys.path.insert(0, os.path.join(REPO, 'benchmark', 'support'))
    import benchlib
"""
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, '..', '..'))
PEER = os.path.join(REPO, 'test', 'peer', 'peer.py')
REPLAY = os.path.join(REPO, 'test', 'peer', 'replay.py')
sys.path.insert(0, os.path.dirname(REPLAY))
from replay import bench_row, make_store, read_recording, BASE_DATE, DATE_SPAN  # noqa: E402,F401
import pgcluster  # noqa: E402

ODBC_DIR = '/usr/lib/x86_64-linux-gnu/odbc'
PSQL_DRIVER = os.path.join(ODBC_DIR, 'psqlodbcw.so')
GNU_TIME = '/usr/bin/time'
MIB = 1024 * 1024

DB_USER = 'bench'
DB_PASSWORD = 'bench-pw'
PEER_USER = 'BENCH'
PEER_PASSWORD = 'bench-pw'
PG_PORT = '5432'           # only names the socket file in our own directory


class BenchError(Exception):
    pass


def log(text):
    print(text, flush=True)


def run_quiet(argv, **kw):
    proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)
    if proc.returncode != 0:
        raise BenchError('%s failed (%d):\n%s' % (' '.join(argv), proc.returncode, proc.stdout))
    return proc.stdout


def write_file(path, text, mode=0o600):
    with open(path, 'w') as f:
        f.write(text)
    os.chmod(path, mode)
    return path


def median(values):
    return statistics.median(values)


def verdict(label, value, limit, unit, fmt='%.2f'):
    """Prints a figure against its target; a missed target is a finding, not an error."""
    ok = value <= limit
    text = ('  %-44s ' + fmt + ' %s (target <= ' + fmt + ' %s): %s') % (
        label, value, unit, limit, unit, 'met' if ok else 'MISSED by %.0f%%' % ((value / limit - 1) * 100))
    log(text)
    return ok


# ---------------------------------------------------------------- build

def build_target(build_dir, target):
    """Builds TARGET in a Release directory without sanitizers; returns the directory."""
    build_dir = os.path.join(REPO, build_dir) if not os.path.isabs(build_dir) else build_dir
    log('== building %s in %s (Release, no sanitizers)' % (target, build_dir))
    # the same configuration as ./run-benchmarks, so that both share the directory
    run_quiet(['cmake', '-S', REPO, '-B', build_dir, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
               '-DVEL_SANITIZE=OFF', '-DVEL_BUILD_TESTS=OFF', '-DVEL_BUILD_BENCHMARKS=ON'])
    run_quiet(['cmake', '--build', build_dir, '--target', target])
    return build_dir


def build_velsql(build_dir):
    return os.path.join(build_target(build_dir, 'velsql'), 'layer', 'TavoroTool', 'velsql', 'velsql')


# ---------------------------------------------------------------- PostgreSQL

def pg_bin(name):
    try:
        return pgcluster.server_program(name)
    except pgcluster.Absent as e:
        raise BenchError('%s (package postgresql)' % e)


class Postgres:
    """A server of our own: data and socket in a temporary directory (test/peer/pgcluster.py's cluster)."""

    def __init__(self, tmp):
        self.cluster = pgcluster.Cluster(os.path.join(tmp, 'pg'), PG_PORT, durable=False)
        self.dir = self.cluster.dir
        self.data = self.cluster.data
        self.started = False

    def start(self):
        pg_bin('initdb')
        os.mkdir(self.dir, 0o700)
        try:
            self.cluster.initdb(DB_USER, DB_PASSWORD, 'local all all scram-sha-256\n')
            self.cluster.start()
        except pgcluster.Refused as e:
            raise BenchError(str(e))
        self.started = True

    def stop(self):
        if self.started:
            self.cluster.stop()
            self.started = False


def psql_env(tmp):
    passfile = os.path.join(tmp, 'pgpass')
    if not os.path.exists(passfile):
        with open(passfile, 'w') as f:
            f.write('*:*:*:%s:%s\n' % (DB_USER, DB_PASSWORD))
        os.chmod(passfile, 0o600)
    return dict(os.environ, PGPASSFILE=passfile, PGHOST=os.path.join(tmp, 'pg'), PGPORT=PG_PORT,
                PGUSER=DB_USER, PGDATABASE='postgres')


def run_psql(tmp, sql):
    return run_quiet(['psql', '-X', '-q', '-A', '-t', '-v', 'ON_ERROR_STOP=1'], input=sql, env=psql_env(tmp))


def load_postgres(tmp, rows):
    """The table BENCH of replay.make_store, of ROWS rows, in PostgreSQL."""
    run_psql(tmp, "CREATE TABLE bench (i integer, v varchar(32), d double precision, dt date);\n"
                  "INSERT INTO bench SELECT g, 'row ' || g || ' of the bench table', g * 1.25 + 0.1,"
                  " date '%s' + (g %% %d) FROM generate_series(1, %d) AS g;\n"
                  "VACUUM ANALYZE bench;\n" % (BASE_DATE.isoformat(), DATE_SPAN, rows))


def odbc_section(dsn, pg):
    """A data source of psqlODBC for the server PG."""
    return ('[%s]\nDriver=%s\nServername=%s\nPort=%s\nDatabase=postgres\n'
            % (dsn, PSQL_DRIVER, pg.dir, PG_PORT))


# ---------------------------------------------------------------- test peer

class Peer:
    """A script of the test peer's folder that prints its port on its first line. The peer itself
    writes its clients' protocol violations to a file of its own: check() fails on any line."""

    def __init__(self, tmp, name='peer'):
        self.tmp = tmp
        self.name = name
        self.proc = None
        self.violations_path = None

    def start(self, argv, pin=()):
        if argv and argv[0] == PEER:
            self.violations_path = os.path.join(self.tmp, self.name + '-violations.log')
            open(self.violations_path, 'w').close()
            argv = [argv[0], '--violations', self.violations_path] + list(argv[1:])
        self.proc = subprocess.Popen(
            list(pin) + [sys.executable] + argv,
            stdout=subprocess.PIPE, stderr=open(os.path.join(self.tmp, self.name + '.log'), 'w'), text=True,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE='1'))
        self.port = self.proc.stdout.readline().strip()
        if not self.port.isdigit():
            raise BenchError('%s did not start (see %s.log)' % (self.name, self.name))
        self.ini = os.path.join(self.tmp, self.name + '-odbc.ini')
        with open(self.ini, 'w') as f:
            f.write('[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%s\n' % self.port)
        return self

    def wait(self):
        """Waits for a script that ends by itself."""
        if self.proc.wait(600) != 0:
            raise BenchError('%s failed (see %s.log)' % (self.name, self.name))
        self.proc = None

    def stop(self):
        """Stops the script; the peer's violations, if any, are shown (check() fails on them)."""
        if self.proc is not None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
            self.proc = None
        for line in self.violations():
            print('%s: the test peer saw a protocol violation: %s' % (self.name, line), file=sys.stderr)

    def violations(self):
        if self.violations_path is None or not os.path.exists(self.violations_path):
            return []
        with open(self.violations_path) as f:
            return f.read().splitlines()

    def check(self):
        """Fails when a client broke a rule of the protocol: its figures would measure something else."""
        lines = self.violations()
        if lines:
            raise BenchError('the test peer saw %d protocol violation(s):\n  %s' % (len(lines), '\n  '.join(lines)))
