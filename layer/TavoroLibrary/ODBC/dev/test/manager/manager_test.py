#!/usr/bin/env python3
"""The driver as a shared library under unixODBC: isql and pyodbc reach the
test peer through a private ODBCSYSINI that registers the built library, and
so do the README's recipe lines, run as written.

    manager_test.py --driver vidiradivirovid.so --peer peer.py [--readme README.md] [unittest options]

Nothing outside the temporary directory is read or written (no /etc, no
~/.odbc.ini); the peer listens on 127.0.0.1 only.  Exit code 77 when
unixODBC's isql or pyodbc is not installed.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SKIP = 77
ARGS = None
REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 6))
DSN = 'velpeer'
PYODBC_PYTHON = None     # an interpreter that has pyodbc (Debian's, when python3 on PATH is another)


def findPyodbcPython():
    for sPython in (sys.executable, '/usr/bin/python3'):
        if os.path.exists(sPython) and subprocess.run([sPython, '-c', 'import pyodbc'], stdout=subprocess.DEVNULL,
                                                      stderr=subprocess.DEVNULL).returncode == 0:
            return sPython
    return None


def sanitizerPreload(aLibrary):
    """The sanitizer runtimes the library needs, which a plain program must load first."""
    sOut = subprocess.run(['ldd', aLibrary], stdout=subprocess.PIPE, text=True, check=False).stdout
    return [m.group(1) for m in re.finditer(r'=>\s*(\S*lib(?:asan|ubsan)\.so[.\d]*)', sOut)]


class Environment:
    """A peer in dictionary mode and the two ini files that name it: by default a data source DSN for
    the user U1; aIniFiles(driver, port) gives the files' texts by name instead."""

    def __init__(self, aDictionary='--dictionary', aUser='U1=secret', aIniFiles=None, aStore='store.db',
                 aPeerOptions=(), aServers=()):
        self.mDir = tempfile.mkdtemp(prefix='velodbcdm-')
        sStore = os.path.join(self.mDir, aStore)
        os.makedirs(os.path.dirname(sStore), exist_ok=True)
        self.mLogPath = os.path.join(self.mDir, 'commands.log')
        # the client's protocol violations, one line each: any fails the test (_PeerCase)
        self.mViolationsPath = os.path.join(self.mDir, 'violations.log')
        open(self.mViolationsPath, 'w').close()
        self.mPeer = subprocess.Popen(
            [sys.executable, ARGS.peer, '--port', '0', '--user', aUser, aDictionary,
             '--db', sStore, '--log', self.mLogPath, '--log-messages', '--violations', self.mViolationsPath,
             *aPeerOptions] + [a for sServer in aServers for a in ('--server', sServer)],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE='1'))
        sPort = self.mPeer.stdout.readline().strip()
        if not sPort.isdigit():
            raise RuntimeError('the test peer did not start')
        self.mPort = sPort
        # the port of each --server listener, in order
        self.mServerPorts = [self.mPeer.stdout.readline().strip() for sServer in aServers]
        self._writeIni(aIniFiles)

    def _writeIni(self, aIniFiles):
        sPort = self.mPort
        sDriver = os.path.abspath(ARGS.driver)
        if aIniFiles is None:
            sIniFiles = {'odbcinst.ini': '[VELLUMBASE]\nDescription = the product driver under test\nDriver = %s\n'
                                         % sDriver,
                         'odbc.ini': '[%s]\nDriver = VELLUMBASE\nHOST = 127.0.0.1\nPORT = %s\n' % (DSN, sPort)}
        else:
            sIniFiles = aIniFiles(sDriver, sPort)
        for sName, sText in sIniFiles.items():
            with open(os.path.join(self.mDir, sName), 'w', encoding='utf-8') as f:
                f.write(sText)
        self.mEnv = {k: v for k, v in os.environ.items() if not k.startswith(('ODBC', 'VELLUMBASE_'))}
        sPreload = sanitizerPreload(ARGS.driver)
        if sPreload:
            self.mEnv['LD_PRELOAD'] = ' '.join(sPreload)
            # unixODBC keeps caches it never frees; the leak check belongs to the driver's own tests
            self.mEnv['ASAN_OPTIONS'] = 'detect_leaks=0:verify_asan_link_order=0'
        self.mEnv.update(ODBCSYSINI=self.mDir, ODBCINI=os.path.join(self.mDir, 'odbc.ini'), HOME=self.mDir,
                         PYTHONDONTWRITEBYTECODE='1')

    def violations(self):
        with open(self.mViolationsPath, encoding='utf-8') as f:
            return f.read().splitlines()

    def close(self):
        self.mPeer.stdout.close()
        self.mPeer.terminate()
        try:
            self.mPeer.wait(10)
        except subprocess.TimeoutExpired:
            self.mPeer.kill()
            self.mPeer.wait()
        shutil.rmtree(self.mDir, ignore_errors=True)


class DemoEnvironment(Environment):
    """./velsql-demo (its peer on its PostgreSQL store, as a user of the demo reaches it) and the two ini files
    aIniFiles(driver, port) gives; the demo runs the velsql of ARGS.velsql and keeps its store in a folder of
    its own."""

    def __init__(self, aIniFiles):
        self.mDir = tempfile.mkdtemp(prefix='velodbcdemo-')
        os.chmod(self.mDir, 0o755)        # as root PostgreSQL and the peer pass through to their folder
        sData = os.path.join(self.mDir, 'keep')
        self.mViolationsPath = os.path.join(sData, 'violations.log')
        sEnv = {k: v for k, v in os.environ.items() if not k.startswith(('ODBC', 'VELLUMBASE_'))}
        sEnv.pop('LD_PRELOAD', None)
        sEnv.update(VELSQL_DEMO_VELSQL=os.path.abspath(ARGS.velsql), VELSQL_DEMO_DATA=sData, VELSQL_DEMO_PORT='0',
                    PYTHONDONTWRITEBYTECODE='1',
                    ASAN_OPTIONS=(sEnv.get('ASAN_OPTIONS', '') + ':detect_leaks=0').lstrip(':'))
        self.mPeer = subprocess.Popen([os.path.join(REPO, 'velsql-demo'), '--no-prompt'], stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=sEnv,
                                      cwd=self.mDir)
        sSeen = ''
        while True:
            sLine = self.mPeer.stdout.readline()
            sSeen += sLine
            sPort = re.search(r'test peer on 127\.0\.0\.1:(\d+)', sLine)
            if sPort or not sLine:
                break
        if not sPort:
            self.close()
            raise RuntimeError('the demo did not start:\n' + sSeen)
        self.mPort = sPort.group(1)
        self.mServerPorts = []
        self._writeIni(aIniFiles)

    def close(self):
        try:
            self.mPeer.stdin.write('\\quit\n')
            self.mPeer.stdin.close()
        except (BrokenPipeError, ValueError):
            pass
        try:
            self.mPeer.wait(60)
        except subprocess.TimeoutExpired:
            self.mPeer.kill()
            self.mPeer.wait()
        self.mPeer.stdout.close()
        shutil.rmtree(self.mDir, ignore_errors=True)


def utf8Session(aConnectExtra=''):
    """The opening of a pyodbc script: a connection that sends and reads text as UTF-8, and its cursor k."""
    return ("import pyodbc\n"
            "c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret%s', autocommit=True)\n"
            "c.setdecoding(pyodbc.SQL_CHAR, encoding='utf-8')\n"
            "c.setencoding(encoding='utf-8')\n"
            "k = c.cursor()\n" % (DSN, aConnectExtra))


class _PeerCase(unittest.TestCase):
    """A peer of the test's own, served with DICTIONARY, and the programs that reach it."""
    DICTIONARY = '--dictionary'

    def setUp(self):
        self.mEnvironment = Environment(self.DICTIONARY)
        self.addCleanup(self.mEnvironment.close)
        sEnvironment = self.mEnvironment
        self.addCleanup(lambda: self.assertEqual(sEnvironment.violations(), []))

    def isql(self, aInput, *aOptions):
        return subprocess.run(['isql', '-v', *aOptions, DSN, 'U1', 'secret'], input=aInput,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              env=self.mEnvironment.mEnv, timeout=120)

    def pyodbc(self, aScript, aTimeout=120):
        """What the script prints; a script that has not ended within aTimeout seconds fails the test."""
        sProc = subprocess.run([PYODBC_PYTHON, '-c', aScript], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True, env=self.mEnvironment.mEnv, timeout=aTimeout)
        self.assertEqual(sProc.returncode, 0, sProc.stdout + sProc.stderr)
        return sProc.stdout


class ManagerTest(_PeerCase):
    def test_isql_connects_runs_a_query_and_prints_its_rows(self):
        sProc = self.isql("CREATE TABLE T1 (ID INTEGER, NAME VARCHAR(10))\n"
                          "INSERT INTO T1 VALUES (7, 'seven')\n"
                          "SELECT ID, NAME FROM T1\n", '-b')
        self.assertEqual(sProc.returncode, 0, sProc.stdout + sProc.stderr)
        sRows = [l for l in sProc.stdout.splitlines() if l.startswith('|')]
        self.assertEqual([re.sub(r'\s+', ' ', l) for l in sRows], ['| ID | NAME |', '| 7 | seven |'])
        self.assertIn('1 rows fetched', sProc.stdout)

    def test_isql_reports_the_servers_error(self):
        sProc = self.isql('SELECT NAME FROM NOWHERE\n', '-b')
        self.assertIn('[BRISKWARE][ODBC][VELLUMBASE]no such table: NOWHERE', sProc.stdout + sProc.stderr)
        self.assertIn('[ISQL]ERROR: Could not SQLPrepare', sProc.stdout + sProc.stderr)

    def test_pyodbc_fetches_and_browses_the_catalog(self):
        sOut = self.pyodbc(r'''
import pyodbc
c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret', autocommit=True)
k = c.cursor()
k.execute("SELECT DUMMY FROM DUAL")
print(k.fetchall())
print(sorted((r.table_schem, r.table_name, r.table_type) for r in k.tables(table='ENVOY%%')))
print([(r.column_name, r.data_type, r.column_size, r.nullable) for r in k.columns(table='DESK')])
print([r.type_name for r in k.getTypeInfo()])
print(c.getinfo(pyodbc.SQL_DRIVER_NAME), c.getinfo(pyodbc.SQL_DRIVER_ODBC_VER), c.getinfo(pyodbc.SQL_DBMS_NAME))
''' % DSN)
        self.assertEqual(sOut.splitlines(), [
            "[('X', )]",
            "[('PUBLIC', 'ENVOY', 'TABLE'), ('PUBLIC', 'ENVOY_V', 'VIEW')]",
            "[('DESKNO', 2, 2, 0), ('TITLE', 12, 14, 1), ('SITE', 1, 13, 1)]",
            "['BOOLEAN', 'NATIVE_SMALLINT', 'NATIVE_INTEGER', 'NATIVE_BIGINT', 'NATIVE_REAL', 'NATIVE_DOUBLE', "
            "'FLOAT', 'NUMBER', 'CHARACTER', 'CHARACTER VARYING', 'CHARACTER LONG VARYING', 'CHARACTER LARGE OBJECT', "
            "'BINARY', 'BINARY VARYING', 'BINARY LONG VARYING', 'BINARY LARGE OBJECT', 'DATE', 'TIME WITHOUT TIME ZONE', "
            "'TIMESTAMP WITHOUT TIME ZONE', 'TIME WITH TIME ZONE', 'TIMESTAMP WITH TIME ZONE', 'INTERVAL YEAR', "
            "'INTERVAL MONTH', 'INTERVAL DAY', 'INTERVAL HOUR', 'INTERVAL MINUTE', 'INTERVAL SECOND', "
            "'INTERVAL YEAR TO MONTH', 'INTERVAL DAY TO HOUR', 'INTERVAL DAY TO MINUTE', 'INTERVAL DAY TO SECOND', "
            "'INTERVAL HOUR TO MINUTE', 'INTERVAL HOUR TO SECOND', 'INTERVAL MINUTE TO SECOND', 'ROWID']",
            'rezerododovuvu.d 03.52 VELLUMBASE',
        ])

    def test_pyodbc_executes_with_parameters(self):
        # pyodbc binds a Python int as a C integer; a str it binds as SQL_WVARCHAR, a type the driver
        # does not take for parameters, so the text here stays a literal
        sOut = self.pyodbc(r'''
import pyodbc
c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret', autocommit=True)
k = c.cursor()
k.execute("CREATE TABLE P1 (ID INTEGER, NAME VARCHAR(10))")
k.execute("INSERT INTO P1 VALUES (?, 'three')", 3)
k.execute("INSERT INTO P1 VALUES (?, 'four')", 4)
print(k.execute("SELECT NAME FROM P1 WHERE ID > ? ORDER BY ID", 2).fetchall())
print(k.execute("SELECT ID FROM P1 WHERE ID = ?", 4).fetchone()[0])
''' % DSN)
        self.assertEqual(sOut.splitlines(), ["[('three', ), ('four', )]", '4'])

    def test_pyodbc_binds_every_python_type_and_reads_it_back(self):
        # str goes as UTF-8 narrow text after setencoding; long text and bytes need
        # setinputsizes for the LONG types; each INSERT is followed by a SELECT on
        # the same cursor, and the next INSERT prepares anew
        sOut = self.pyodbc(utf8Session() + r'''
import datetime, decimal
k.execute("CREATE TABLE RT1 (ID INTEGER, BIG BIGINT, SM SMALLINT, DBL DOUBLE, RL REAL, NUM NUMERIC(20,6), "
          "TXT VARCHAR(40), DT DATE, TS TIMESTAMP, BIN VARBINARY(20), FLAG INTEGER)")
sRows = [
    (1, 9223372036854775807, -32768, 0.1, 1.5, decimal.Decimal('123456789.012345'),
     'caf\u00e9 \ud55c\uae00 \U0001F600', datetime.date(2026, 12, 15),
     datetime.datetime(2026, 12, 15, 17, 30, 1, 123456), b'\x00\x01\xff', True),
    (2, -9223372036854775808, 32767, -1.7976931348623157e308, -3.4028234663852886e38, decimal.Decimal('-0.000001'),
     '', datetime.date(1, 1, 1), datetime.datetime(1999, 12, 31, 23, 59, 59, 999999), b'', False),
    (3, None, None, None, None, None, None, None, None, None, None),
]
sAll = "SELECT COUNT(*) FROM RT1"
for sRow in sRows:
    sBefore = k.execute(sAll).fetchone()[0]
    k.execute("INSERT INTO RT1 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", *sRow)
    sBack = k.execute("SELECT * FROM RT1 WHERE ID = ?", sRow[0]).fetchone()
    # an empty text or byte string is NULL to this server
    sWant = [None if v in ('', b'') else v for v in sRow[:10]] + [None if sRow[10] is None else int(sRow[10])]
    print(sRow[0], list(sBack) == sWant or (list(sBack), sWant), k.execute(sAll).fetchone()[0] - sBefore)

k.execute("CREATE TABLE RT2 (ID INTEGER, T LONG VARCHAR, B LONG VARBINARY)")
sSizes = [10, 8193, 70000, 9000, 8192]
for i, n in enumerate(sSizes):
    sText = ('\ud55cx' * n)[:n]
    sBytes = (bytes(range(256)) * (n // 256 + 1))[:n]
    k.setinputsizes([(pyodbc.SQL_INTEGER, 0, 0), (pyodbc.SQL_LONGVARCHAR, len(sText.encode()), 0),
                     (pyodbc.SQL_LONGVARBINARY, len(sBytes), 0)])
    k.execute("INSERT INTO RT2 VALUES (?, ?, ?)", i, sText, sBytes)
# executemany keeps one prepared statement, so the value blocks grow between executions
k.setinputsizes([(pyodbc.SQL_INTEGER, 0, 0), (pyodbc.SQL_LONGVARCHAR, 80000, 0), (pyodbc.SQL_LONGVARBINARY, 80000, 0)])
k.executemany("INSERT INTO RT2 VALUES (?, ?, ?)",
              [(10 + i, ('\ud55cx' * n)[:n], (bytes(range(256)) * (n // 256 + 1))[:n]) for i, n in enumerate(sSizes)])
for sId, sText, sBytes in k.execute("SELECT ID, T, B FROM RT2 ORDER BY ID").fetchall():
    n = sSizes[sId % 10]
    print(sId, sText == ('\ud55cx' * n)[:n], sBytes == (bytes(range(256)) * (n // 256 + 1))[:n])
''')
        self.assertEqual(sOut.splitlines(), ['1 True 1', '2 True 1', '3 True 1'] +
                         ['%d True True' % i for i in (0, 1, 2, 3, 4, 10, 11, 12, 13, 14)])

    def test_pyodbc_answers_agree_and_timestamps_keep_their_microseconds(self):
        # pyodbc sizes a datetime parameter by the catalogue's TIMESTAMP row: 26 characters, 6 fractional digits
        sOut = self.pyodbc(r'''
import datetime, pyodbc
c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret', autocommit=True)
k = c.cursor()
print(c.getinfo(pyodbc.SQL_USER_NAME), c.getinfo(pyodbc.SQL_MAX_IDENTIFIER_LEN), c.getinfo(pyodbc.SQL_MAX_COLUMN_NAME_LEN))
print(bool(c.getinfo(pyodbc.SQL_DEFAULT_TXN_ISOLATION) & c.getinfo(pyodbc.SQL_TXN_ISOLATION_OPTION)))
print([(r.type_name, r.column_size, r.minimum_scale, r.maximum_scale) for r in k.getTypeInfo(pyodbc.SQL_TYPE_TIMESTAMP)])
k.execute("CREATE TABLE TS1 (ID INTEGER, AT TIMESTAMP, ON_DAY DATE)")
sWhen = datetime.datetime(2026, 12, 16, 1, 2, 3, 456789)
for i, sAt in enumerate((sWhen, sWhen.replace(microsecond=1), sWhen.replace(microsecond=999999))):
    k.execute("INSERT INTO TS1 VALUES (?, ?, ?)", i, sAt, sAt.date())
print([tuple(r) for r in k.execute("SELECT AT, ON_DAY FROM TS1 WHERE AT = ?", sWhen)] == [(sWhen, sWhen.date())])
print([r.AT.microsecond for r in k.execute("SELECT AT FROM TS1 ORDER BY ID")])
print(k.execute("SELECT COUNT(*) FROM TS1 WHERE AT > TIMESTAMP '2026-12-16 01:02:03.456788'").fetchone()[0])
print([(r.index_name, r.column_name, r.asc_or_desc) for r in k.statistics('ENVOY') if r.index_name])
''' % DSN)
        self.assertEqual(sOut.splitlines(), [
            'U1 128 128',
            'True',
            "[('TIMESTAMP WITHOUT TIME ZONE', 26, 0, 6)]",
            'True',
            '[456789, 1, 999999]',
            '2',
            "[('ENVOY_PK', 'ENVOYNO', 'A'), ('ENVOY_EPITHET_IDX', 'EPITHET', 'A')]",
        ])

    def test_pyodbc_queries_again_on_the_cursor_of_a_parameterised_insert(self):
        sOut = self.pyodbc(r'''
import pyodbc
c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret', autocommit=True)
k = c.cursor()
k.execute("CREATE TABLE P2 (ID INTEGER, NAME VARCHAR(10))")
k.execute("INSERT INTO P2 VALUES (1, 'one')")
print(k.execute("SELECT ID, NAME FROM P2 ORDER BY ID").fetchall())
k.execute("INSERT INTO P2 VALUES (?, 'two')", 2)
print(k.execute("SELECT ID, NAME FROM P2 ORDER BY ID").fetchall())
''' % DSN)
        self.assertEqual(sOut.splitlines(), ["[(1, 'one')]", "[(1, 'one'), (2, 'two')]"])

    def test_pyodbc_a_failed_bind_leaves_the_cursor_usable(self):
        # without setencoding a str goes as SQL_WVARCHAR, which the driver refuses: the bind fails half-way
        # and pyodbc frees the buffers of the parameters bound before it, which stay bound; the statements
        # after it have no marker, or fewer, and must neither read those buffers nor send them
        sOut = self.pyodbc(r'''
import decimal, pyodbc
c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret', autocommit=True)
k = c.cursor()
k.execute("CREATE TABLE FB (ID INTEGER, AMOUNT NUMBER(12,3), NAME VARCHAR(20))")
for sColumns, sArgs in (("ID, NAME", (1, 'one')), ("ID, AMOUNT, NAME", (2, decimal.Decimal('2.5'), 'two'))):
    try:
        k.execute("INSERT INTO FB (" + sColumns + ") VALUES (" + ", ".join("?" * len(sArgs)) + ")", *sArgs)
        print('inserted')
    except pyodbc.Error as e:
        print(e.args[0])
    print(k.execute("SELECT COUNT(*) FROM FB").fetchone()[0], k.execute("SELECT DUMMY FROM DUAL").fetchall())
    k.execute("INSERT INTO FB (ID) VALUES (?)", 10 * sArgs[0])
print(sorted(r[0] for r in k.execute("SELECT ID FROM FB")))
''' % DSN)
        self.assertEqual(sOut.splitlines(), ['HYC00', "0 [('X', )]", 'HYC00', "1 [('X', )]", '[10, 20]'])

    def test_pyodbc_fast_executemany_keeps_every_digit_of_a_float(self):
        # the fast path binds a float as SQL_C_DOUBLE to a marker described as VARCHAR: its text must read
        # back as the very value, in a DOUBLE, a REAL (single-precision values) and a VARCHAR column alike,
        # with the digits of Python's repr; bytes go as hexadecimal text and read back as themselves
        sOut = self.pyodbc(r'''
import math, random, struct, pyodbc
c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret', autocommit=True)
k = c.cursor()
k.execute("CREATE TABLE FL (ID INTEGER, D DOUBLE, T VARCHAR(40), R REAL, B VARBINARY(8))")
random.seed(56)
sValues = [1 / 3, 0.1 + 0.2, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, -123456789012345678.0,
           1e16, 0.1, 2.0 ** -778, -0.0]
sValues += [random.uniform(-1, 1) * 10.0 ** random.randint(-300, 300) for i in range(1000)]
sValues += [struct.unpack('<d', struct.pack('<Q', random.getrandbits(64)))[0] for i in range(1000)]
sValues = [v for v in sValues if math.isfinite(v)]
sSingles = [struct.unpack('<f', struct.pack('<I', random.getrandbits(32)))[0] for v in sValues]
sSingles = [f if math.isfinite(f) else 3.4028234663852886e38 for f in sSingles]
sBytes = [bytes(random.getrandbits(8) for j in range(random.randint(1, 8))) for v in sValues]
sBytes[:3] = [b'\x10\xe5', b'\x00\x00\x01', b'\x99\x99']
k.fast_executemany = True
k.executemany("INSERT INTO FL VALUES (?, ?, ?, ?, ?)", [(i, v, v, sSingles[i], sBytes[i]) for i, v in enumerate(sValues)])
def digits(t):
    return t.upper().split('E')[0].replace('-', '').replace('.', '').strip('0')
def image(v):
    return struct.pack('<d', v)
sBad = [(repr(sValues[i]), d, t, r, b) for i, d, t, r, b in k.execute("SELECT ID, D, T, R, B FROM FL ORDER BY ID")
        if image(d) != image(sValues[i]) or float(t) != sValues[i] or digits(t) != digits(repr(sValues[i]))
        or image(r) != image(sSingles[i]) or b != sBytes[i]]
print(k.execute("SELECT COUNT(*) FROM FL").fetchone()[0] == len(sValues) > 2000, sBad[:3])
print([t for t, in k.execute("SELECT T FROM FL WHERE ID < 3 ORDER BY ID")])
''' % DSN)
        self.assertEqual(sOut.splitlines(), ['True []', "['0.3333333333333333', '0.30000000000000004', '5E-324']"])

        # the other way, as isql fetches every column: SQL_C_CHAR text of the DOUBLE values
        sProc = self.isql('SELECT D FROM FL WHERE ID < 2 ORDER BY ID\n', '-b')
        self.assertEqual(sProc.returncode, 0, sProc.stdout + sProc.stderr)
        self.assertEqual([l.strip('| ') for l in sProc.stdout.splitlines() if l.startswith('|')][1:],
                         ['.3333333333333333', '.30000000000000004'])

    def test_pyodbc_reads_and_queries_the_value_the_peer_stored(self):
        # what a query reads is what its WHERE compares: an empty string is NULL, a REAL too small for
        # single precision is 0, -0.0 keeps its sign, a REAL takes a double that rounds to its largest
        # value, and a DOUBLE refuses an infinity
        sOut = self.pyodbc(utf8Session() + r'''
import math
k.execute("CREATE TABLE EQ (ID INTEGER, V VARCHAR(8), R REAL, D DOUBLE)")
k.fast_executemany = True
k.executemany("INSERT INTO EQ (ID, R, D) VALUES (?, ?, ?)", [(1, 1e-50, -0.0), (2, -1e-50, 1e-50)])
k.fast_executemany = False
k.execute("INSERT INTO EQ (ID, V) VALUES (3, '')")
# the largest single, as a double above it that rounds to it
k.execute("INSERT INTO EQ (ID, R) VALUES (?, ?)", 4, 3.4028235e38)
k.fast_executemany = True
k.executemany("INSERT INTO EQ (ID, R) VALUES (?, ?)", [(5, 3.4028235e38), (6, -3.4028235e38)])
print([tuple(r) for r in k.execute("SELECT ID, R, D FROM EQ WHERE ID < 3 ORDER BY ID")])
print(k.execute("SELECT COUNT(*) FROM EQ WHERE R > 0 AND R < 1 OR R < 0 AND R > -1").fetchone()[0],
      [r[0] for r in k.execute("SELECT ID FROM EQ WHERE R = 0 ORDER BY ID")])
print([math.copysign(1, r[0]) for r in k.execute("SELECT D FROM EQ WHERE ID = 1")])
print([r[0] for r in k.execute("SELECT ID FROM EQ WHERE V IS NULL AND ID = 3")],
      k.execute("SELECT COUNT(*) FROM EQ WHERE V = ''").fetchone()[0])
print([r[0] for r in k.execute("SELECT R FROM EQ WHERE ID > 3 ORDER BY ID")])
try:
    k.execute("INSERT INTO EQ (ID, D) VALUES (?, ?)", 7, float('inf'))
except pyodbc.Error as e:
    print(e.args[0])
''')
        self.assertEqual(sOut.splitlines(), ['[(1, 0.0, -0.0), (2, -0.0, 1e-50)]', '0 [1, 2]', '[-1.0]',
                                             '[3] 0', '[3.4028234663852886e+38, 3.4028234663852886e+38, -3.4028234663852886e+38]', '22003'])

    def test_pyodbc_a_second_writer_waits_for_the_first(self):
        # one writer at a time: the second connection's INSERT waits until the first one commits
        sOut = self.pyodbc(r'''
import threading, time, pyodbc
sFirst = pyodbc.connect('DSN=%s;UID=U1;PWD=secret')
sSecond = pyodbc.connect('DSN=%s;UID=U1;PWD=secret')
sFirst.cursor().execute("CREATE TABLE TW (N INTEGER)")
sFirst.commit()
sFirst.cursor().execute("INSERT INTO TW VALUES (1)")
sOutcome = []
def write():
    try:
        sSecond.cursor().execute("INSERT INTO TW VALUES (2)")
        sSecond.commit()
        sOutcome.append('stored')
    except pyodbc.Error as e:
        sOutcome.append(e.args[0])
sThread = threading.Thread(target=write)
sThread.start()
time.sleep(1)
print(sOutcome)
sFirst.commit()
sThread.join()
print(sOutcome, sorted(r[0] for r in sFirst.cursor().execute("SELECT N FROM TW")))
''' % (DSN, DSN))
        self.assertEqual(sOut.splitlines(), ['[]', "['stored'] [1, 2]"])

    def test_pyodbc_decimal_on_the_fast_path_takes_the_sizes_the_application_gives(self):
        # SQLDescribeParam cannot know a marker's column: every marker reads as VARCHAR(4000) with no decimal
        # digits, and pyodbc's fast path refuses a Decimal with a fraction for that scale before the driver
        # sees it; with the marker's own sizes given, or row by row, the values arrive whole.  The fast path
        # packs its rows, so an indicator follows a 19-byte SQL_NUMERIC_STRUCT unaligned.
        sOut = self.pyodbc(r'''
import decimal, pyodbc
c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret', autocommit=True)
k = c.cursor()
k.execute("CREATE TABLE DC (ID INTEGER, AMOUNT NUMBER(12,3))")
sValues = [decimal.Decimal('2.5'), decimal.Decimal('-1234.125'), decimal.Decimal('7')]
k.fast_executemany = True
try:
    k.executemany("INSERT INTO DC VALUES (?, ?)", [(1, v) for v in sValues])
except pyodbc.ProgrammingError as e:
    print(e.args[0])
k.setinputsizes([(pyodbc.SQL_INTEGER, 0, 0), (pyodbc.SQL_NUMERIC, 12, 3)])
k.executemany("INSERT INTO DC VALUES (?, ?)", [(2, v) for v in sValues])
k.setinputsizes(None)
k.fast_executemany = False
k.executemany("INSERT INTO DC VALUES (?, ?)", [(3, v) for v in sValues])
print(sorted((r[0], str(r[1])) for r in k.execute("SELECT ID, AMOUNT FROM DC")))
''' % DSN)
        self.assertEqual(sOut.splitlines(), [
            'Converting decimal loses precision',
            "[(2, '-1234.125'), (2, '2.5'), (2, '7'), (3, '-1234.125'), (3, '2.5'), (3, '7')]",
        ])

    def test_pyodbc_negative_wide_numbers_keep_every_digit(self):
        # 29 to 38 digits of either sign, by every road pyodbc sends a Decimal: row by row (its own
        # binding) and on the fast path with the marker's sizes; then two balances apart only past the
        # 28th digit, of which the DELETE given one takes that one (the peer's SQLite store orders and
        # compares numbers as SQLite does: the rows are ordered here, and both balances are parameters)
        sOut = self.pyodbc(r'''
import decimal, pyodbc
decimal.getcontext().prec = 38
c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret', autocommit=True)
k = c.cursor()
k.execute("CREATE TABLE ACCT (ID INTEGER, BAL NUMBER(38))")
sValues = [decimal.Decimal(t) for t in ('-123456789012345678901234567890', '-99999999999999999999999999999999999999',
                                        '99999999999999999999999999999999999999', '-1234567890123456789012345678901234567')]
k.executemany("INSERT INTO ACCT VALUES (?, ?)", [(1, v) for v in sValues])
k.fast_executemany = True
k.setinputsizes([(pyodbc.SQL_INTEGER, 0, 0), (pyodbc.SQL_NUMERIC, 38, 0)])
k.executemany("INSERT INTO ACCT VALUES (?, ?)", [(2, v) for v in sValues])
k.setinputsizes(None)
k.fast_executemany = False
for sId in (1, 2):
    sRead = sorted((r[0] for r in k.execute("SELECT BAL FROM ACCT WHERE ID = ?", sId)), reverse=True)
    print([str(r) == str(v) for r, v in zip(sRead, sorted(sValues, reverse=True))])
k.execute("DELETE FROM ACCT")
k.execute("INSERT INTO ACCT VALUES (3, ?)", decimal.Decimal('-12345678901234567890123456784'))
k.execute("INSERT INTO ACCT VALUES (4, ?)", decimal.Decimal('-12345678901234567890123456780'))
print(k.execute("DELETE FROM ACCT WHERE BAL = ?", decimal.Decimal('-12345678901234567890123456784')).rowcount)
print([(r[0], str(r[1])) for r in k.execute("SELECT ID, BAL FROM ACCT")])
''' % DSN)
        self.assertEqual(sOut.splitlines(), [
            '[True, True, True, True]',
            '[True, True, True, True]',
            '1',
            "[(4, '-12345678901234567890123456780')]",
        ])

    def test_pyodbc_reads_long_multibyte_text_back_as_stored(self):
        # pyodbc reads a long text with SQLGetData in pieces and joins them: a piece that
        # stopped short of its buffer put a stray NUL into the text, one that held nothing
        # made pyodbc ask again without end (the timeout ends that)
        sOut = self.pyodbc(utf8Session() + r'''
k.execute("CREATE TABLE LK (ID INTEGER, T LONG VARCHAR)")
sTexts = ['ab' + '\ud55c' * 1365 + 'x' * 100, 'a' + '\ud55c' * 2000, '\U0001F600' * 3000 + 'z']
for i, sText in enumerate(sTexts):
    k.setinputsizes([(pyodbc.SQL_INTEGER, 0, 0), (pyodbc.SQL_LONGVARCHAR, len(sText.encode()), 0)])
    k.execute("INSERT INTO LK VALUES (?, ?)", i, sText)
for sId, sText in k.execute("SELECT ID, T FROM LK ORDER BY ID").fetchall():
    print(sId, len(sText.encode()), sText == sTexts[sId])
''', aTimeout=60)
        self.assertEqual(sOut.splitlines(), ['0 4197 True', '1 6001 True', '2 12001 True'])

    def test_pyodbc_reads_random_text_of_every_length_back_as_stored(self):
        # random text of 1, 2, 3 and 4-byte characters (fixed seeds), one value of every length
        # from 1 to 20,000 bytes; ten values a row keep the row-by-row INSERTs and the run short,
        # and a small prefetch keeps the cache of long values small
        sOut = self.pyodbc(utf8Session(';PREFETCH_ROWS=16') + r'''
import bisect, itertools, random
# a pool of characters of every UTF-8 width; a value is a stretch of it from a start of its own,
# ended by one character of the width that makes its length exact
WIDTHS = [(0x20, 0x7F), (0xA0, 0x800), (0x800, 0xD800), (0xE000, 0xFFFE), (0x10000, 0x10FFFF)]
r = random.Random(61)
POOL = ''.join(chr(r.randrange(*r.choice(WIDTHS))) for i in range(60000))
ENDS = [0] + list(itertools.accumulate(len(ch.encode()) for ch in POOL))
TAILS = {1: 'q', 2: '\u00e9', 3: '\ud55c'}
def text(aLength):
    sStart = random.Random(aLength).randrange(len(POOL) // 2)
    sEnd = bisect.bisect_right(ENDS, ENDS[sStart] + aLength) - 1
    return POOL[sStart:sEnd] + TAILS.get(aLength - (ENDS[sEnd] - ENDS[sStart]), '')
COLUMNS = 10
ROWS = 2000
k.execute("CREATE TABLE RT (ID INTEGER, " + ", ".join("T%d LONG VARCHAR" % i for i in range(COLUMNS)) + ")")
k.setinputsizes([(pyodbc.SQL_INTEGER, 0, 0)] + [(pyodbc.SQL_LONGVARCHAR, 20000, 0)] * COLUMNS)
sInsert = "INSERT INTO RT VALUES (?" + ", ?" * COLUMNS + ")"
for sFirst in range(0, ROWS, 100):
    k.executemany(sInsert, [[r] + [text(r * COLUMNS + i + 1) for i in range(COLUMNS)]
                            for r in range(sFirst, sFirst + 100)])
sRead = 0
sBad = []
for sRow in k.execute("SELECT * FROM RT ORDER BY ID"):
    for i in range(COLUMNS):
        sLength = sRow[0] * COLUMNS + i + 1
        sRead += 1
        if sRow[i + 1] != text(sLength):
            sBad.append(sLength)
print(sRead, sBad[:5])
''', aTimeout=240)
        self.assertEqual(sOut.splitlines(), ['20000 []'])

    def test_pyodbc_reports_a_client_set_whose_conversion_library_is_missing(self):
        # pyodbc calls the wide functions: with the client set's conversion library missing the
        # statement fails, and SQLGetDiagRecW must give the record SQLGetDiagRec holds (HY000,
        # "failed to open library"), not nothing ("The driver did not supply an error!")
        sEnvironment = self.mEnvironment.mEnv
        self.mEnvironment.mEnv = dict(sEnvironment, VELLUMBASE_HOME=os.path.join(self.mEnvironment.mDir, 'none'))
        try:
            sOut = self.pyodbc(r'''
import pyodbc
try:
    c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret;CHARSET=UHC', autocommit=True)
    c.cursor().execute("SELECT DUMMY FROM DUAL")
    print('no error')
except pyodbc.Error as e:
    print(e.args[0])
    print(e.args[1])
''' % DSN)
        finally:
            self.mEnvironment.mEnv = sEnvironment
        sLines = sOut.splitlines()
        self.assertEqual(sLines[0], 'HY000', sOut)
        self.assertIn('[BRISKWARE][ODBC][VELLUMBASE]failed to open library (%s/lib/libvellumbasecvtUHC_64.so)'
                      % os.path.join(self.mEnvironment.mDir, 'none'), sOut)

    def messages(self):
        """The peer's messages in order: (connection, number) and the command lines each carried."""
        sMessages = {}
        with open(self.mEnvironment.mLogPath, encoding='utf-8') as f:
            for sLine in f.read().splitlines():
                sFields = sLine.split('\t')
                sMessages.setdefault((sFields[0], int(sFields[7])), []).append(sFields)
        return [sMessages[k] for k in sorted(sMessages, key=lambda k: (int(k[0]), k[1]))]

    def test_pyodbc_executemany_row_by_row_is_one_message_a_row(self):
        # without fast_executemany every row is bound, executed, its parameters reset and
        # its cursor closed; only the execution waits for the server, the rest rides along
        sRows = 30
        sOut = self.pyodbc(r'''
import pyodbc
c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret', autocommit=True)
k = c.cursor()
k.execute("CREATE TABLE EM1 (ID INTEGER, N INTEGER)")
k.executemany("INSERT INTO EM1 VALUES (?, ?)", [(i, i * 7) for i in range(%d)])
print(*(int(v) for v in k.execute("SELECT COUNT(*), SUM(N) FROM EM1").fetchone()))
''' % (DSN, sRows))
        self.assertEqual(sOut.splitlines(), ['%d %d' % (sRows, 7 * sRows * (sRows - 1) // 2)])
        sMessages = self.messages()
        sRowMessages = [i for i, m in enumerate(sMessages) if any(l[2] == 'Execute' for l in m)]
        self.assertEqual(len(sRowMessages), sRows)
        # one message a row, nothing between them, and every row after the first resets the one before
        self.assertEqual(sRowMessages[-1] - sRowMessages[0] + 1, sRows)
        for i in sRowMessages[1:]:
            self.assertEqual([l[2] for l in sMessages[i] if l[2] in ('FreeStmt', 'CloseCursor')], ['FreeStmt'],
                             sMessages[i])
        # an INSERT opened no cursor: no row's close reaches the server
        self.assertFalse(any(l[2] == 'CloseCursor' for m in sMessages[sRowMessages[0]:sRowMessages[-1] + 2]
                             for l in m))


class CutAnswerTest(unittest.TestCase):
    """pyodbc's fast_executemany in autocommit, on a listener that cuts the array's answer, failing
    over to the sound one."""

    SCRIPT = r'''
import pyodbc
c = pyodbc.connect('DSN=%s;PORT=%s;UID=U1;PWD=secret;FAILOVER_TYPE=SESSION;CONNECTION_RETRY_COUNT=0;'
                   'CONNECTION_RETRY_DELAY=0;ALTERNATE_SERVERS=(HOST=127.0.0.1:PORT=%s)', autocommit=True)
k = c.cursor()
k.fast_executemany = True
try:
    k.executemany("INSERT INTO CUT VALUES (?)", [(i,) for i in range(1, 301)])
    print('array stored')
except pyodbc.Error as e:
    print('array', e.args[0])
k.fast_executemany = False
k.execute("INSERT INTO CUT VALUES (0)")
print('next stored')
print(*k.execute("SELECT COUNT(*), COUNT(DISTINCT A) FROM CUT").fetchone())
'''

    # autocommit off: a row, COMMIT, the row the cut takes, one more row, COMMIT
    MANUAL_SCRIPT = r'''
import pyodbc
c = pyodbc.connect('DSN=%s;PORT=%s;UID=U1;PWD=secret;FAILOVER_TYPE=SESSION;CONNECTION_RETRY_COUNT=0;'
                   'CONNECTION_RETRY_DELAY=0;ALTERNATE_SERVERS=(HOST=127.0.0.1:PORT=%s)', autocommit=False)
k = c.cursor()
for sRow in (1, 2, 3):
    try:
        k.execute("INSERT INTO CUT VALUES (%%d)" %% sRow)
        print(sRow, 'told stored')
    except pyodbc.Error as e:
        print(sRow, e.args[0])
    if sRow != 2:
        c.commit()
        print('committed')
print(*k.execute("SELECT COUNT(*), COUNT(DISTINCT A) FROM CUT").fetchone())
'''

    def session(self, aServer, aScript=None):
        # the script's output against a peer whose listener 1 is aServer, and that listener's log lines
        sEnvironment = Environment(aServers=[aServer])
        self.addCleanup(sEnvironment.close)
        self.addCleanup(lambda: self.assertEqual(sEnvironment.violations(), []))
        sCreate = subprocess.run(['isql', '-b', DSN, 'U1', 'secret'], input='CREATE TABLE CUT (A INTEGER)\n',
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                 env=sEnvironment.mEnv, timeout=120)
        self.assertEqual(sCreate.returncode, 0, sCreate.stdout + sCreate.stderr)
        sProc = subprocess.run([PYODBC_PYTHON, '-c', ( aScript or self.SCRIPT ) % (DSN, sEnvironment.mServerPorts[0],
                                                                                  sEnvironment.mPort)],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=sEnvironment.mEnv,
                               timeout=120)
        self.assertEqual(sProc.returncode, 0, sProc.stdout + sProc.stderr)
        with open(sEnvironment.mLogPath, encoding='utf-8') as f:
            sLines = [l.split('\t') for l in f.read().splitlines()]
        # each listener numbers its own connections
        return sProc.stdout.splitlines(), [l for l in sLines if l[6] == sEnvironment.mServerPorts[0]]

    def test_pyodbc_fast_executemany_cut_mid_answer_is_of_unknown_outcome_and_the_next_insert_runs(self):
        # uncut, the log tells the first command of the array's message: the first Execute's message
        sOut, sLines = self.session('OPEN')
        self.assertEqual(sOut, ['array stored', 'next stored', '301 301'])
        sExecute = next(l for l in sLines if l[2] == 'Execute')
        sCommands = [l for l in sLines if l[0] == sExecute[0]]
        sAt = next(i for i, l in enumerate(sCommands) if l[7] == sExecute[7]) + 1

        # cut halfway through that answer: every row ran, the commit too, so none may be told rolled
        # back; and no transaction outlives the autocommitted call
        sOut, sLines = self.session('OPEN,close-mid-result=%d' % sAt)
        self.assertEqual(sOut, ['array 40003', 'next stored', '301 301'])

    def test_pyodbc_fast_executemany_cut_in_a_message_without_its_commit_runs_once_more(self):
        # 1500 rows: the first message holds 1000 of them and no commit; its answer cut, nothing of it
        # was committed, so the array runs once more on the new session and is stored once
        sScript = self.SCRIPT.replace('range(1, 301)', 'range(1, 1501)')
        sOut, sLines = self.session('OPEN', sScript)
        self.assertEqual(sOut, ['array stored', 'next stored', '1501 1501'])
        sExecute = next(l for l in sLines if l[2] == 'Execute')
        sCommands = [l for l in sLines if l[0] == sExecute[0]]
        sAt = next(i for i, l in enumerate(sCommands) if l[7] == sExecute[7]) + 1

        sOut, sLines = self.session('OPEN,close-mid-result=%d' % sAt, sScript)
        self.assertEqual(sOut, ['array stored', 'next stored', '1501 1501'])

    def test_pyodbc_first_insert_of_a_transaction_cut_is_run_again_and_committed_with_it(self):
        # uncut, the log tells the command of the second row's INSERT
        sOut, sLines = self.session('OPEN', self.MANUAL_SCRIPT)
        self.assertEqual(sOut, ['1 told stored', 'committed', '2 told stored', '3 told stored', 'committed', '3 3'])
        sConnection = next(l for l in sLines if l[2] == 'ExecDirect')[0]
        sCommands = [l for l in sLines if l[0] == sConnection]
        sAt = next(i for i, l in enumerate(sCommands) if l[2] == 'ExecDirect' and '(2)' in l[5]) + 1

        # the row's message left, its answer never came: no commit left with it, so it went with the old
        # session and the COMMIT after row 3 may succeed only with it stored, once
        for sCut in ('close-after', 'close-after-run', 'close-mid-result'):
            with self.subTest(sCut):
                sOut, sLines = self.session('OPEN,%s=%d' % (sCut, sAt), self.MANUAL_SCRIPT)
                self.assertEqual(sOut, ['1 told stored', 'committed', '2 told stored', '3 told stored', 'committed',
                                        '3 3'])


class LiveCatalogTest(_PeerCase):
    """The catalog functions list the tables the application made, beside the fixture's."""
    DICTIONARY = '--live-dictionary'

    def test_pyodbc_catalog_functions_list_the_new_table(self):
        sOut = self.pyodbc(r'''
import pyodbc
c = pyodbc.connect('DSN=%s;UID=U1;PWD=secret', autocommit=True)
k = c.cursor()
k.execute("CREATE TABLE LANTERN (WICK NUMBER(6,1) NOT NULL PRIMARY KEY, HUE VARCHAR(12) DEFAULT 'amber', "
          "LIT TIMESTAMP, FUEL CHAR(4) NOT NULL, UNIQUE (FUEL))")
k.execute("CREATE INDEX LANTERN_HUE_IDX ON LANTERN (HUE DESC, LIT)")
k.execute("COMMENT ON TABLE LANTERN IS 'hangs by the door'")
print(sorted((r.table_schem, r.table_name, r.table_type, r.remarks) for r in k.tables(table='LANTERN')))
print([(r.column_name, r.data_type, r.type_name, r.column_size, r.decimal_digits, r.nullable, r.column_def)
       for r in k.columns(table='LANTERN')])
print([(r.column_name, r.key_seq, r.pk_name) for r in k.primaryKeys(table='LANTERN')])
print(sorted((r.index_name, r.non_unique, r.ordinal_position, r.column_name, r.asc_or_desc)
             for r in k.statistics(table='LANTERN') if r.index_name is not None))
k.execute("DROP TABLE LANTERN")
print(sorted(r.table_name for r in k.tables(table='LANTERN')))
''' % DSN)
        self.assertEqual(sOut.splitlines(), [
            "[('SALES', 'LANTERN', 'TABLE', 'hangs by the door')]",
            "[('WICK', 2, 'NUMBER', 6, 1, 0, None), ('HUE', 12, 'CHARACTER VARYING', 12, None, 1, \"'amber'\"), "
            "('LIT', 93, 'TIMESTAMP WITHOUT TIME ZONE', 26, 6, 1, None), ('FUEL', 1, 'CHARACTER', 4, None, 0, None)]",
            "[('WICK', 1, 'LANTERN_PK')]",
            "[('LANTERN_HUE_IDX', 1, 1, 'HUE', 'D'), ('LANTERN_HUE_IDX', 1, 2, 'LIT', 'A'), "
            "('LANTERN_PK', 0, 1, 'WICK', 'A'), ('LANTERN_UK_1', 0, 1, 'FUEL', 'A')]",
            "[]",
        ])



class DemoServerTest(_PeerCase):
    """The demo's server (the live dictionary) as pyodbc applications use it: through schema changes and
    beside other sessions' locks, with a short lock wait."""
    DICTIONARY = '--live-dictionary'

    def setUp(self):
        self.serve()

    def serve(self, aStore='store.db'):
        """A peer of its own for the store path given, the one the test's programs reach from now on."""
        sEnvironment = Environment(self.DICTIONARY, aStore=aStore, aPeerOptions=('--lock-wait', '0.3'))
        self.addCleanup(sEnvironment.close)
        self.addCleanup(lambda: self.assertEqual(sEnvironment.violations(), []))
        self.mEnvironment = sEnvironment

    def test_pyodbc_changes_prepared_again_after_a_schema_change(self):
        # each change prepared (it has parameters), run and committed; the schema changed by the same
        # connection or by another that commits; each change prepared and run again
        sScript = r'''
import pyodbc
SHAPES = (["DROP TABLE T", "CREATE TABLE T (A INTEGER, B INTEGER)"], ["ALTER TABLE U ADD COLUMN W INTEGER"],
          ["ALTER TABLE U RENAME TO U2"], ["ALTER TABLE T ADD COLUMN C INTEGER"],
          ["CREATE INDEX T_B ON T (B)", "DROP TABLE U"])
CHANGES = (("INSERT INTO T (A, B) VALUES (?, ?)", (1, 2)), ("UPDATE T SET B = B + ? WHERE A = ?", (1, 1)),
           ("DELETE FROM T WHERE A = ?", (1,)))
for sShape in SHAPES:
    for sBySecond in (False, True):
        sFirst = pyodbc.connect('DSN=%s;UID=U1;PWD=secret')
        sSecond = pyodbc.connect('DSN=%s;UID=U1;PWD=secret')
        k = sFirst.cursor()
        k.execute("CREATE TABLE T (A INTEGER, B INTEGER)")
        k.execute("CREATE TABLE U (V INTEGER)")
        sFirst.commit()
        sCounts = []
        for sRound in range(2):
            for sSql, sParams in CHANGES:
                sCounts.append(k.execute(sSql, *sParams).rowcount)
            sFirst.commit()
            if sRound == 0:
                sBy = sSecond if sBySecond else sFirst
                for sSql in sShape:
                    sBy.cursor().execute(sSql)
                sBy.commit()
        print(sShape[-1], sBySecond, sCounts)
        for sTable in ("T", "U", "U2"):
            try:
                k.execute("DROP TABLE " + sTable)
            except pyodbc.Error:
                pass
        sFirst.commit()
        sFirst.close()
        sSecond.close()
''' % (DSN, DSN)
        sWant = ['%s %s [1, 1, 1, 1, 1, 1]' % (s, b) for s in ('CREATE TABLE T (A INTEGER, B INTEGER)',
                                                              'ALTER TABLE U ADD COLUMN W INTEGER',
                                                              'ALTER TABLE U RENAME TO U2',
                                                              'ALTER TABLE T ADD COLUMN C INTEGER', 'DROP TABLE U')
                 for b in (False, True)]
        for sStore in ('store.db', 'd/store.db', os.path.join('s' * 60, 'store.db'), os.path.join('p' * 140, 'store.db')):
            with self.subTest(store=sStore):
                self.serve(sStore)
                self.assertEqual(self.pyodbc(sScript).splitlines(), sWant)

    def test_pyodbc_every_row_written_is_kept_by_its_columns_type_whatever_its_key(self):
        # rows keyed below the table's largest key (an INTEGER PRIMARY KEY is SQLite's row number), by
        # parameter arrays row by row and on the fast path, by INSERT ... SELECT and by UPDATE
        sScript = utf8Session() + r'''
from decimal import Decimal
k.execute("CREATE TABLE CRATE (ID INTEGER PRIMARY KEY, TAG VARCHAR(5), PRICE NUMBER(8,2))")
k.execute("INSERT INTO CRATE VALUES (100, 'oak', 1)")
def attempt(aWhat, aRun):
    try:
        aRun()
        print(aWhat, 'ok')
    except pyodbc.Error as e:
        print(aWhat, e.args[0])
# each row its own execution: the refused row is left out (the fast path reports it in the row's status only)
for sFast in (False, True):
    k.fast_executemany = sFast
    # the marker's sizes wider than the column's: the values reach the peer whole
    k.setinputsizes([(pyodbc.SQL_INTEGER, 0, 0), (pyodbc.SQL_NUMERIC, 12, 3)] if sFast else None)
    attempt('array ' + str(sFast), lambda: k.executemany("INSERT INTO CRATE (ID, PRICE) VALUES (?, ?)",
                                                         [(3 + sFast, Decimal('2.345')), (-1, Decimal('-1234567.000'))]))
k.fast_executemany = False
k.setinputsizes(None)
attempt('long', lambda: k.execute("INSERT INTO CRATE VALUES (?, ?, ?)", 5, 'flint and steel', 1))
attempt('wide', lambda: k.execute("INSERT INTO CRATE VALUES (?, ?, ?)", 5, 'elm', Decimal('123456789.999')))
attempt('rounded', lambda: k.execute("INSERT INTO CRATE VALUES (?, ?, ?)", 0, 'elm', Decimal('2.345')))
print(k.execute("SELECT COUNT(*) FROM CRATE WHERE ID = 0 AND PRICE = 2.35").fetchone()[0])
k.execute("DELETE FROM CRATE WHERE ID = 0")
attempt('select', lambda: k.execute("INSERT INTO CRATE SELECT ID - 50, TAG || ' and birch', PRICE FROM CRATE"))
attempt('update', lambda: k.execute("UPDATE CRATE SET PRICE = ? WHERE ID = ?", Decimal('7.777'), 100))
print(k.execute("SELECT ID, TAG, PRICE FROM CRATE ORDER BY ID").fetchall())
print(k.execute("SELECT COUNT(*) FROM CRATE WHERE PRICE = 7.78").fetchone()[0])
'''
        self.assertEqual(self.pyodbc(sScript).splitlines(), [
            'array False 22003', 'array True ok', 'long 22001', 'wide 22003', 'rounded ok', '1',
            'select 22001', 'update ok', "[(3, None, Decimal('2.35')), (4, None, Decimal('2.35')), (100, 'oak', Decimal('7.78'))]", '1'])

    def test_pyodbc_a_commit_refused_while_another_session_reads_leaves_nothing(self):
        # the reader began a transaction and read in it: the writer's commit cannot take the store and
        # is refused; it is rolled back, as 40000 says, and nobody waits for it any more
        sOut = self.pyodbc(r'''
import pyodbc
sWriter = pyodbc.connect('DSN=%s;UID=U1;PWD=secret')
sReader = pyodbc.connect('DSN=%s;UID=U1;PWD=secret')
w = sWriter.cursor()
w.execute("CREATE TABLE TILL (N INTEGER)")
sWriter.commit()
sReader.cursor().execute("BEGIN")
print(sReader.cursor().execute("SELECT COUNT(*) FROM TILL").fetchone()[0])
w.execute("INSERT INTO TILL VALUES (?)", 7)
try:
    sWriter.commit()
    print('committed')
except pyodbc.Error as e:
    print(e.args[0], 'database is locked' in e.args[1])
sNew = pyodbc.connect('DSN=%s;UID=U1;PWD=secret')
print(sNew.cursor().execute("SELECT COUNT(*) FROM TILL").fetchone()[0])
print(sReader.cursor().execute("SELECT COUNT(*) FROM TILL").fetchone()[0])
sReader.commit()
sWriter.commit()
print(sNew.cursor().execute("SELECT COUNT(*) FROM TILL").fetchone()[0])
w.execute("INSERT INTO TILL VALUES (?)", 7)
sWriter.commit()
print(sNew.cursor().execute("SELECT N FROM TILL").fetchall())
''' % (DSN, DSN, DSN))
        self.assertEqual(sOut.splitlines(), ['0', '40000 True', '0', '0', '0', '[(7, )]'])


def readmeRecipe():
    """The README's recipe for unixODBC as a reader copies it: its ini blocks by file name, its isql
    command line and its pyodbc block, each block without the indentation of its list item."""
    with open(ARGS.readme, encoding='utf-8') as f:
        sText = f.read()
    sIni = {}
    sPython = []
    for sIndent, sLanguage, sBody in re.findall(r'^( *)```(\w*)\n(.*?)^\1```$', sText, re.M | re.S):
        sBody = '\n'.join(l[len(sIndent):] for l in sBody.splitlines()) + '\n'
        sFile = re.match(r'# \$(ODBCSYSINI/odbcinst\.ini|ODBCINI)\b', sBody)
        if sLanguage == 'ini' and sFile:
            sIni['odbcinst.ini' if sFile.group(1).endswith('odbcinst.ini') else 'odbc.ini'] = sBody
        elif sLanguage == 'python' and 'pyodbc.connect(' in sBody:
            sPython.append(sBody)
    sIsql = re.findall(r'`(isql [^`]*)`', sText)
    return sIni, sIsql, sPython


def substituteOnce(aPattern, aValue, aText):
    """aText with the value of the one line aPattern matches replaced: the recipe must keep that line."""
    sText, sCount = re.subn(aPattern, lambda m: m.group(1) + aValue, aText, flags=re.M)
    if sCount != 1:
        raise AssertionError('the README recipe has %d lines like %r, not one' % (sCount, aPattern))
    return sText


class ReadmeRecipeTest(_PeerCase):
    """The README's ini files, isql line and pyodbc lines, as written but for the driver's path and the
    peer's port, against a peer with the demo's user and live dictionary."""

    def setUp(self):
        self.mIni, self.mIsql, self.mPython = readmeRecipe()
        self.assertEqual(sorted(self.mIni), ['odbc.ini', 'odbcinst.ini'])
        self.assertEqual(len(self.mIsql), 1, self.mIsql)
        self.assertEqual(len(self.mPython), 2)

        def iniFiles(aDriver, aPort):
            return {'odbcinst.ini': substituteOnce(r'^(Driver\s*=\s*).*vidiradivirovid\.so$', aDriver,
                                                   self.mIni['odbcinst.ini']),
                    'odbc.ini': substituteOnce(r'^(PORT\s*=\s*)40960$', aPort, self.mIni['odbc.ini'])}

        # ./velsql-demo's peer and store, as a user of the demo reaches them
        self.mEnvironment = DemoEnvironment(iniFiles)
        self.addCleanup(self.mEnvironment.close)
        sEnvironment = self.mEnvironment
        self.addCleanup(lambda: self.assertEqual(sEnvironment.violations(), []))

    def test_isql_line_runs_a_query(self):
        sProc = subprocess.run(self.mIsql[0].split(), input='SELECT DUMMY FROM DUAL\n', stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, env=self.mEnvironment.mEnv, timeout=120)
        self.assertEqual(sProc.returncode, 0, sProc.stdout + sProc.stderr)
        # the rows after isql's banner box, which ends at the first prompt
        sRows = [re.sub(r'\s+', ' ', l) for l in sProc.stdout.partition('SQL> ')[2].splitlines() if l.startswith('|')]
        self.assertEqual(sRows, ['| DUMMY|', '| X |'], sProc.stdout + sProc.stderr)

    def test_pyodbc_lines_print_what_their_comments_say(self):
        # each '# -> text' comment is what the block prints next, line by line
        sBlock = self.mPython[1]
        sWant = re.findall(r'# -> (.*)$', sBlock, re.M)
        self.assertGreater(len(sWant), 10)
        sProc = subprocess.run([PYODBC_PYTHON, '-c', sBlock], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True, env=self.mEnvironment.mEnv, timeout=120)
        self.assertEqual(sProc.returncode, 0, sProc.stdout + sProc.stderr)
        self.assertEqual(sProc.stdout.splitlines(), sWant)

    def test_pyodbc_lines_store_every_row_whole(self):
        # the fast path's rows arrive whole only without setencoding and with the NUMBER's own sizes
        sOut = self.pyodbc(self.mPython[0])
        self.assertEqual(sOut.splitlines(), [
            '3',
            "[(1, 'lamp oil', Decimal('2.5')), (2, '\uc2ec\uc9c0 wick', Decimal('0.25')), (3, 'flint', Decimal('7'))]",
        ])


def main():
    global ARGS, PYODBC_PYTHON
    sParser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sParser.add_argument('--driver', required=True)
    sParser.add_argument('--peer', required=True)
    sParser.add_argument('--velsql', required=True, help='the velsql ./velsql-demo runs (the README\'s recipes)')
    sParser.add_argument('--readme', default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                          *[os.pardir] * 6, 'README.md'))
    ARGS, sRest = sParser.parse_known_args()
    if shutil.which('isql') is None:
        print('skipped: unixODBC isql is not installed')
        return SKIP
    PYODBC_PYTHON = findPyodbcPython()
    if PYODBC_PYTHON is None:
        print('skipped: pyodbc is not installed')
        return SKIP
    sResult = unittest.main(argv=[sys.argv[0]] + sRest, exit=False, verbosity=2).result
    return 0 if sResult.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())
