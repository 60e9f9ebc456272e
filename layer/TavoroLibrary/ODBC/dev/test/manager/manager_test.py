#!/usr/bin/env python3
"""The driver as a shared library under unixODBC: isql and pyodbc reach the
test peer through a private ODBCSYSINI that registers the built library.

    manager_test.py --driver vidiradivirovid.so --peer peer.py [unittest options]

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
    """A peer in dictionary mode and the two ini files that name it."""

    def __init__(self):
        self.mDir = tempfile.mkdtemp(prefix='velodbcdm-')
        self.mPeer = subprocess.Popen(
            [sys.executable, ARGS.peer, '--port', '0', '--user', 'U1=secret', '--dictionary',
             '--db', os.path.join(self.mDir, 'store.db')],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE='1'))
        sPort = self.mPeer.stdout.readline().strip()
        if not sPort.isdigit():
            raise RuntimeError('the test peer did not start')
        with open(os.path.join(self.mDir, 'odbcinst.ini'), 'w') as f:
            f.write('[VELLUMBASE]\nDescription = the product driver under test\nDriver = %s\n'
                    % os.path.abspath(ARGS.driver))
        with open(os.path.join(self.mDir, 'odbc.ini'), 'w') as f:
            f.write('[%s]\nDriver = VELLUMBASE\nHOST = 127.0.0.1\nPORT = %s\n' % (DSN, sPort))
        self.mEnv = {k: v for k, v in os.environ.items() if not k.startswith(('ODBC', 'VELLUMBASE_'))}
        sPreload = sanitizerPreload(ARGS.driver)
        if sPreload:
            self.mEnv['LD_PRELOAD'] = ' '.join(sPreload)
            # unixODBC keeps caches it never frees; the leak check belongs to the driver's own tests
            self.mEnv['ASAN_OPTIONS'] = 'detect_leaks=0:verify_asan_link_order=0'
        self.mEnv.update(ODBCSYSINI=self.mDir, ODBCINI=os.path.join(self.mDir, 'odbc.ini'), HOME=self.mDir,
                         PYTHONDONTWRITEBYTECODE='1')

    def close(self):
        self.mPeer.stdout.close()
        self.mPeer.terminate()
        try:
            self.mPeer.wait(10)
        except subprocess.TimeoutExpired:
            self.mPeer.kill()
            self.mPeer.wait()
        shutil.rmtree(self.mDir, ignore_errors=True)


class ManagerTest(unittest.TestCase):
    def setUp(self):
        self.mEnvironment = Environment()
        self.addCleanup(self.mEnvironment.close)

    def isql(self, aInput, *aOptions):
        return subprocess.run(['isql', '-v', *aOptions, DSN, 'U1', 'secret'], input=aInput,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              env=self.mEnvironment.mEnv, timeout=120)

    def pyodbc(self, aScript):
        sProc = subprocess.run([PYODBC_PYTHON, '-c', aScript], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True, env=self.mEnvironment.mEnv, timeout=120)
        self.assertEqual(sProc.returncode, 0, sProc.stdout + sProc.stderr)
        return sProc.stdout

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
print(sorted((r.table_schem, r.table_name, r.table_type) for r in k.tables(table='EMP%%')))
print([(r.column_name, r.data_type, r.column_size, r.nullable) for r in k.columns(table='DEPT')])
print([r.type_name for r in k.getTypeInfo()])
print(c.getinfo(pyodbc.SQL_DRIVER_NAME), c.getinfo(pyodbc.SQL_DRIVER_ODBC_VER), c.getinfo(pyodbc.SQL_DBMS_NAME))
''' % DSN)
        self.assertEqual(sOut.splitlines(), [
            "[('X', )]",
            "[('PUBLIC', 'EMP', 'TABLE'), ('PUBLIC', 'EMP_V', 'VIEW')]",
            "[('DEPTNO', 2, 2, 0), ('DNAME', 12, 14, 1), ('LOC', 1, 13, 1)]",
            "['ROWID', 'NATIVE_INTEGER', 'CHARACTER VARYING', 'NUMBER', 'DATE']",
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


def main():
    global ARGS, PYODBC_PYTHON
    sParser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sParser.add_argument('--driver', required=True)
    sParser.add_argument('--peer', required=True)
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
