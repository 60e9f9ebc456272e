#!/usr/bin/env python3
"""Golden-output tests of velsql: each case script is fed to the real program,
by --import and by standard input, and the output is compared with an
expected file.

    golden.py --velsql PATH --backend {peer,peer_library,peer_pg,postgres,sqlite} [--driver-library SO]
              [--case NAME] [--update]

A case is cases/NAME.sql with an optional cases/NAME.json:

    {"backends": ["peer", "sqlite"],      backends that run it (default: all)
     "modes": ["import", "stdin"],        how the script is fed (default: both;
                                          "pipe" feeds standard input through a pipe)
     "args": ["{USER}", "{PASSWORD}"],    words before the backend's options
     "options": ["--no-prompt"],          options after the backend's options
     "files": {"login.sql": {"text": "...", "mode": "0600"}},
     "env": {"VELLUMBASE_DATA": "{TMP}/data"},
     "timeout": 60,                       seconds a run may take (default 60)
     "peer_log": true,                    the statements the test peer received
                                          during the case follow the output
     "peer": {"servers": ["DOWN"],        a test peer of the case's own, started
              "rules": {...},             afresh for each mode: more listeners
              "args": [...],              (--server), rules merged over the
              "dictionary": {...}}}       shared ones, more options; the sample
                                          dictionary with these keys replaced

The expected output is cases/NAME.BACKEND.MODE.out, else cases/NAME.MODE.out.
Only what must vary is normalised: the temporary directory, the server's
port, elapsed times and the program's path.  The exit status is the last
line of the output.  Exit code 77 means the backend is not available here.
"""
import argparse
import difflib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, 'cases')
REPO = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..', '..'))
PEER = os.path.join(REPO, 'test', 'peer', 'peer.py')
sys.path.insert(0, os.path.join(REPO, 'test'))
sys.path.insert(0, os.path.join(REPO, 'test', 'peer'))
import pgserver  # noqa: E402
from pgdiff import pythonWith  # noqa: E402

ODBC_DIR = '/usr/lib/x86_64-linux-gnu/odbc'
SQLITE_DRIVER = os.path.join(ODBC_DIR, 'libsqlite3odbc.so')
PSQL_DRIVER = os.path.join(ODBC_DIR, 'psqlodbcw.so')

SKIP = 77
RUN_TIMEOUT = 60

# Every XA return code, and two no table knows.
XA_FORCED_CODES = list(range(100, 108)) + list(range(3, 10)) + list(range(-9, -1)) + [42, -42]

# Rules of the test peer: a user whose password has expired, a
# statement whose answer says the link to the server is lost, and day-time
# intervals with fractions of a second (the peer's tables hold none).
PEER_RULES = {
    "users": {"U2": {"password": "old", "expired": True}, "U3": {"password": "secret3"}},
    "statements": [{"match": "SELECT LOST_LINK FROM DUAL",
                    "error": [{"sqlstate": "08S01", "code": 1,
                               "message": "communication link failure"}]},
                   {"match": "SELECT INTERVAL_FRACTIONS FROM DUAL",
                    "columns": [{"name": "DS6", "type": "INTERVAL DAY TO SECOND", "interval": "DAY TO SECOND",
                                 "precision": 2, "scale": 6},
                                {"name": "DS1", "type": "INTERVAL DAY TO SECOND", "interval": "DAY TO SECOND",
                                 "precision": 2, "scale": 1},
                                {"name": "S3", "type": "INTERVAL DAY TO SECOND", "interval": "SECOND",
                                 "precision": 3, "scale": 3},
                                {"name": "HM", "type": "INTERVAL DAY TO SECOND", "interval": "HOUR TO MINUTE",
                                 "precision": 2}],
                    "rows": [["0 00:00:00.000123", "3 04:05:06.5", "0 00:02:05.25", "0 05:06:00"],
                             ["-1 02:03:04.999999", "-0 00:00:00.5", "0 00:00:00", "-0 23:59:00"]]}],
    # XA return codes on request: a branch command whose XID has format id
    # 1000 + code, or a recover asking for 1000 + code XIDs, answers that code;
    # U3's xa_close is refused.
    "xa": [{"format": 1000 + c, "code": c} for c in XA_FORCED_CODES] +
          [{"command": "recover", "count": 1000 + c, "code": c} for c in XA_FORCED_CODES] +
          [{"command": "close", "user": "U3", "code": -3}],
}


class Backend:
    """A database the cases run against, with what velsql needs to reach it."""

    user = ''
    password = ''
    port = ''
    command_log = None   # the test peer's log of the commands it received

    def __init__(self, tmp):
        self.tmp = tmp

    def start(self):
        pass

    def stop(self):
        pass

    def options(self):
        return []

    def env(self):
        return {}

    def case_peer(self, work, peer):
        """The test peer of a case's own."""
        return CasePeerBackend(work, peer)


class PeerBackend(Backend):
    """The linked driver against the test peer, by the default data source;
    the data source CLUSTER finds the same peer through its location
    service."""

    user = 'U1'
    password = 'secret'
    peer_options = []
    peer_rules = {}
    servers = []
    server_ports = []
    proc = None
    python = sys.executable

    def rules(self):
        return PEER_RULES

    def store_options(self):
        return ['--db', os.path.join(self.tmp, 'store.db')]

    def start(self):
        rules = os.path.join(self.tmp, 'rules.json')
        with open(rules, 'w') as f:
            json.dump(dict(self.rules(), **self.peer_rules), f)
        self.command_log = os.path.join(self.tmp, 'commands.log')
        # the client's protocol violations: any line fails the case that caused it
        self.violations_path = os.path.join(self.tmp, 'violations.log')
        open(self.violations_path, 'w').close()
        servers = [w for server in self.servers for w in ('--server', server)]
        self.proc = subprocess.Popen(
            [self.python, PEER, '--port', '0'] + self.store_options() + [
             '--user', 'U1=secret', '--rules', rules, '--log', self.command_log,
             '--violations', self.violations_path,
             '--locator', '--lp-member', 'M1=127.0.0.1:@0', '--lp-service', 'SVC=M1'] + servers +
            self.peer_options,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE='1'))
        line = self.proc.stdout.readline().strip()
        locator = self.proc.stdout.readline().strip()
        if not line.isdigit() or not locator.isdigit():
            raise RuntimeError('the test peer did not start')
        self.port = line
        self.locator_port = locator
        self.server_ports = [self.proc.stdout.readline().strip() for _ in self.servers]
        with open(os.path.join(self.tmp, 'odbc.ini'), 'w') as f:
            f.write('[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%s\n' % self.port)
            f.write('[LOCATOR]\nHOST=127.0.0.1\nPORT=%s\nSERVICE=SVC\n' % locator)
            f.write('[CLUSTER]\nLOCATOR_DSN=LOCATOR\n')

    def stop(self):
        if self.proc is None:
            return
        self.proc.stdout.close()
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()

    def env(self):
        return {'ODBCINI': os.path.join(self.tmp, 'odbc.ini')}

    def violations(self):
        with open(self.violations_path) as f:
            return f.read().splitlines()


def foreign_driver_env():
    # a loaded driver's ini library (unixODBC's) keeps a cache it never
    # frees; the leak check belongs to the runs of the linked driver
    options = os.environ.get('ASAN_OPTIONS', '')
    return {'ASAN_OPTIONS': (options + ':' if options else '') + 'detect_leaks=0'}


class CasePeerBackend(PeerBackend):
    """A test peer of one case's own: its own listeners, rules and options."""

    def __init__(self, tmp, peer):
        super().__init__(tmp)
        self.servers = list(peer.get('servers', []))
        self.peer_rules = peer.get('rules', {})
        self.peer_options = list(peer.get('args', []))
        if 'dictionary' in peer:
            # the sample dictionary with the case's keys in place of its own
            self.peer_rules = dict(self.peer_rules, dictionary=dict(DICTIONARY_OBJECTS, **peer['dictionary']))
            self.peer_options.append('--dictionary')


# The sample dictionary of the DESC and DDL cases, beside the peer's own:
# identity, columnar, sharded and cloned tables, constraints of every type,
# indexes, names with quotes, and physical values that differ between the
# cluster members (the peer's third member is inactive).
DICTIONARY_OBJECTS = {
    'authorizations': [[7, 'U4', 'USER', False]],
    'schemas': [[5, 'HIDDEN', 'U2', False]],
    'tables': [
        {'schema': 'SALES', 'name': 'ITEMS', 'supplemental': True,
         'columns': [['ITEM_ID', 'NATIVE_BIGINT', False, None,
                      {'identity': {'generation': 'BY DEFAULT', 'cache': 20, 'restart': [41, 57]}}],
                     ['CODE', 'VARCHAR(20)', False], ['LABEL', 'VARCHAR(20 OCTETS)', True, "'none'   "],
                     ['PRICE', 'NUMBER(10,2)'], ['QTY', 'NUMBER'], ['RATIO', 'FLOAT(53)'], ['ADDED', 'DATE'],
                     ['SEEN', 'TIMESTAMP(3)'], ['TZ', 'TIME(2) WITH TIME ZONE'],
                     ['WAIT', 'INTERVAL HOUR(3) TO SECOND(2)'], ['SPAN', 'INTERVAL YEAR(4) TO MONTH'],
                     ['FLAG', 'CHAR(1)'], ['RAW', 'VARBINARY(16)'], ['OLD', 'NATIVE_INTEGER', True, None,
                                                                    {'unused': True}]],
         'physical': [{'pctfree': 10, 'initrans': 2, 'initial': 4}, {'pctfree': 15, 'initrans': 6, 'initial': 2}],
         'primary_key': ['ITEM_ID'], 'primary_key_comment': "it's the key",
         'primary_key_index': {'descending': ['ITEM_ID'], 'nulls_first': ['ITEM_ID']},
         'unique': [{'name': 'ITEMS_CODE_UK', 'columns': ['CODE'], 'deferrable': True}],
         'indexes': [{'name': 'ITEMS_LABEL_IDX', 'columns': ['LABEL', 'PRICE'], 'unique': True,
                      'descending': ['PRICE'], 'nulls_first': ['PRICE'], 'comment': "label's index",
                      'tablespace': 'USER_TBS', 'physical': [{'pctfree': 5, 'logging': False},
                                                             {'pctfree': 20, 'logging': False}]},
                     {'name': 'ITEMS_QTY_IDX', 'schema': 'PUBLIC', 'columns': ['QTY'], 'ascending': True}],
         'foreign_keys': [{'name': 'ITEMS_DESK_FK', 'columns': ['QTY'], 'references': 'DESK'}],
         'checks': [{'name': 'ITEMS_PRICE_CK', 'columns': ['PRICE']}]},
        {'schema': 'SALES', 'name': 'FACTS', 'columns': [['F_ID', 'NATIVE_INTEGER', False], ['REGION', 'VARCHAR(8)']],
         'physical': [{'table_type': 'HEAP_COLUMNAR'}], 'gsi': {'tablespace': 'USER_TBS'},
         'sharding': {'strategy': 'HASH SHARDING', 'placement': 'AT CLUSTER GROUP', 'count': 4,
                      'keys': ['F_ID', 'REGION'], 'groups': ['G1', 'G2']}},
        {'schema': 'SALES', 'name': 'ZONES', 'columns': [['ZONE', 'CHAR(2)'], ['NOTE', 'LONG VARCHAR']],
         'sharding': {'strategy': 'LIST SHARDING', 'placement': 'AT CLUSTER GROUP', 'keys': ['ZONE'],
                      'shards': [['Z_EAST', "( 'E', 'NE' )", 'G1'], ['Z_WEST', "( 'W' )", 'G2']]}},
        {'schema': 'SALES', 'name': 'CODES', 'columns': [['C', 'BOOLEAN'], ['R', 'ROWID']],
         'sharding': {'strategy': 'CLONED', 'placement': 'AT CLUSTER WIDE', 'groups': ['G1', 'G2']}},
        {'schema': 'SALES', 'name': 'BAD', 'columns': [['OK', 'NATIVE_SMALLINT'], ['AMOUNT', 'DECIMAL(5,2)']]},
        {'schema': 'SALES', 'name': 'QUOTED', 'columns': [['a"b', 'NATIVE_DOUBLE', False], ["it's", 'DATE']]},
        {'schema': 'SALES', 'name': 'T', 'columns': [['IN_SALES', 'NATIVE_REAL']]},
        {'schema': 'PUBLIC', 'name': 'T', 'columns': [['IN_PUBLIC', 'NATIVE_REAL']]},
        {'schema': 'PUBLIC', 'name': 'ONLY_PUBLIC', 'columns': [['P', 'BINARY(4)']]},
        {'schema': 'HIDDEN', 'name': 'SECRET', 'columns': [['S', 'NATIVE_INTEGER']],
         'indexes': [{'name': 'SECRET_IDX', 'columns': ['S'], 'ascending': True}]},
        {'schema': 'FIXED_TABLE_SCHEMA', 'name': 'X$TABLESPACE', 'builtin': True,
         'columns': [['ID', 'NATIVE_BIGINT'], ['EXTSIZE', 'NATIVE_BIGINT']]},
        {'schema': 'SALES', 'name': 'ITEM_V', 'type': 'VIEW', 'owner': 'U2', 'comment': "items' view",
         'columns': [['ITEM_ID', 'NATIVE_BIGINT'], ['CODE', 'VARCHAR(20)', True, None, {'comment': "it's the code"}],
                     ['SUM(QTY)', 'NUMBER', True, None, {'comment': 'quantity'}]],
         'view_columns': '( "ITEM_ID", "CODE", "SUM(QTY)" )',
         'definition': 'SELECT ITEM_ID, CODE, SUM( QTY ) FROM SALES.ITEMS GROUP BY ITEM_ID, CODE'},
        {'schema': 'SALES', 'name': 'NOLIST_V', 'type': 'VIEW', 'columns': [['X', 'NATIVE_INTEGER']],
         'view_columns': None, 'definition': 'SELECT 1 AS X FROM DUAL'},
        {'schema': 'SALES', 'name': 'LONG_NOTE', 'comment': "it's " + 'n' * 1200 + ' end',
         'columns': [['N', 'NATIVE_INTEGER', True, None, {'comment': 'c' * 1100 + ' end'}]]},
    ],
    'routines': [
        {'schema': 'SALES', 'name': 'BUMP', 'type': 'PROCEDURE', 'owner': 'U1', 'comment': "bumps an item's price",
         'definition': 'PROCEDURE "SALES"."BUMP"( P_ID IN NUMBER )\nIS\nBEGIN\n    NULL;\nEND;\n\n\n'},
        {'schema': 'SALES', 'name': 'TWICE', 'type': 'FUNCTION', 'comment': 'w' * 1100 + ' end',
         'definition': 'FUNCTION "SALES"."TWICE"( P IN NUMBER ) RETURN NUMBER\nIS\nBEGIN\n    RETURN P * 2;\nEND;'},
    ],
    'sequences': [
        {'schema': 'SALES', 'name': 'ITEM_SEQ', 'start': 100, 'increment': 5, 'max': 100000, 'min': 100,
         'cache': 2, 'restart': [41, 57], 'comment': "it's the item sequence"},
        {'schema': 'SALES', 'name': 'ONE_SEQ', 'cache': 1, 'cycle': True, 'min': -5, 'start': -5},
        {'schema': 'SALES', 'name': 'NEW_SEQ', 'restart': None, 'comment': 'fresh'},
    ],
    'synonyms': [
        {'schema': 'SALES', 'name': 'ITEM_SYN', 'object_schema': 'SALES', 'object': 'ITEMS'},
        {'schema': 'PUBLIC', 'name': 'o_syn', 'object_schema': 'SALES', 'object': 'a"b'},
    ],
}


# Grants of the sample, in their own list: chains stored backwards (rows come
# ordered by the grantor's AUTH_ID, and U4 > U3 > U2), grants with and
# without grant option, column grants beside table grants, a grantor that no
# chain links to the owner, and the system's own grants (built in or not).
DICTIONARY_GRANTS = [
    {'on': 'ROUTINE', 'object': 'SALES.BUMP', 'privilege': 'EXECUTE', 'grantor': '_SYSTEM', 'grantee': 'U1',
     'grantable': True},
    {'on': 'ROUTINE', 'object': 'SALES.BUMP', 'privilege': 'EXECUTE', 'grantor': 'U4', 'grantee': 'U3',
     'grantable': True},
    {'on': 'ROUTINE', 'object': 'SALES.BUMP', 'privilege': 'EXECUTE', 'grantor': 'U3', 'grantee': 'U2'},
    {'on': 'ROUTINE', 'object': 'SALES.BUMP', 'privilege': 'EXECUTE', 'grantor': 'U1', 'grantee': 'U4',
     'grantable': True},
    {'on': 'ROUTINE', 'object': 'SALES.BUMP', 'privilege': 'EXECUTE', 'grantor': 'SYS', 'grantee': 'PUBLIC'},
    {'on': 'ROUTINE', 'object': 'SALES.BUMP', 'privilege': 'EXECUTE', 'grantor': 'U1', 'grantee': 'SYS'},
    {'on': 'TABLE', 'object': 'SALES.ITEMS', 'privilege': 'SELECT', 'grantor': 'U2', 'grantee': 'U3'},
    {'on': 'TABLE', 'object': 'SALES.ITEMS', 'privilege': 'SELECT', 'grantor': 'U1', 'grantee': 'U2',
     'grantable': True},
    {'on': 'TABLE', 'object': 'SALES.ITEMS', 'privilege': 'INSERT', 'grantor': 'U1', 'grantee': 'U3'},
    # U3 holds SELECT on the table from U2, not from U1: this column grant is its own
    {'on': 'COLUMN', 'object': 'SALES.ITEMS', 'column': 'LABEL', 'privilege': 'SELECT', 'grantor': 'U1',
     'grantee': 'U3'},
    # repeats U1's table grant to U2 exactly
    {'on': 'COLUMN', 'object': 'SALES.ITEMS', 'column': 'CODE', 'privilege': 'SELECT', 'grantor': 'U1',
     'grantee': 'U2', 'grantable': True},
    {'on': 'COLUMN', 'object': 'SALES.ITEMS', 'column': 'CODE', 'privilege': 'UPDATE', 'grantor': 'U1',
     'grantee': 'U2'},
    {'on': 'TABLE', 'object': 'SALES.ITEM_V', 'privilege': 'SELECT', 'grantor': 'U1', 'grantee': 'PUBLIC'},
    {'on': 'TABLE', 'object': 'SALES.ITEM_V', 'privilege': 'SELECT', 'grantor': 'U2', 'grantee': 'U1',
     'grantable': True},
    {'on': 'SEQUENCE', 'object': 'SALES.ITEM_SEQ', 'privilege': 'USAGE', 'grantor': 'U2', 'grantee': 'PUBLIC'},
    {'on': 'SEQUENCE', 'object': 'SALES.ITEM_SEQ', 'privilege': 'USAGE', 'grantor': 'U1', 'grantee': 'U2',
     'grantable': True},
    {'on': 'SCHEMA', 'object': 'SALES', 'privilege': 'CONTROL SCHEMA', 'grantor': 'U1', 'grantee': 'U3'},
    {'on': 'SCHEMA', 'object': 'SALES', 'privilege': 'CONTROL SCHEMA', 'grantor': '_SYSTEM', 'grantee': 'U1',
     'grantable': True, 'builtin': True},
    {'on': 'SCHEMA', 'object': 'SALES', 'privilege': 'CREATE TABLE', 'grantor': '_SYSTEM', 'grantee': 'U2'},
    {'on': 'TABLESPACE', 'object': 'USER_TBS', 'privilege': 'CREATE OBJECT', 'grantor': '_SYSTEM',
     'grantee': 'SYS', 'grantable': True},
    {'on': 'TABLESPACE', 'object': 'USER_TBS', 'privilege': 'CREATE OBJECT', 'grantor': 'U1', 'grantee': 'U2'},
    {'on': 'TABLESPACE', 'object': 'USER_TBS', 'privilege': 'CREATE OBJECT', 'grantor': '_SYSTEM',
     'grantee': 'U1', 'grantable': True},
    {'on': 'DATABASE', 'privilege': 'CREATE SESSION', 'grantor': 'U1', 'grantee': 'U2'},
    {'on': 'DATABASE', 'privilege': 'CREATE SESSION', 'grantor': 'SYS', 'grantee': 'U1', 'grantable': True},
    {'on': 'DATABASE', 'privilege': 'CREATE SESSION', 'grantor': '_SYSTEM', 'grantee': 'U3'},
    {'on': 'DATABASE', 'privilege': 'CREATE SESSION', 'grantor': '_SYSTEM', 'grantee': 'SYS', 'grantable': True,
     'builtin': True},
]
DICTIONARY_OBJECTS['grants'] = DICTIONARY_GRANTS

class DictionaryPeerBackend(PeerBackend):
    """The test peer serving its dictionary schemas with the sample above; only
    the cases that name it run here."""

    peer_options = ['--dictionary']
    opt_in = True

    def rules(self):
        return dict(PEER_RULES, dictionary=DICTIONARY_OBJECTS)


class IdlePeerBackend(PeerBackend):
    """The test peer with its instance not started: only a privilege connects."""

    peer_options = ['--state', 'DOWN']


class LibraryPeerBackend(PeerBackend):
    """The product's own driver loaded as the shared library, against the test peer."""

    library = ''

    def start(self):
        if not self.library:
            raise SkipBackend('no --driver-library given')
        super().start()

    def options(self):
        return ['--driver', self.library]


class SqliteBackend(Backend):
    """Debian's SQLite ODBC driver loaded with --driver."""

    def env(self):
        return foreign_driver_env()

    user = 'u'
    password = 'p'

    def start(self):
        if not os.path.exists(SQLITE_DRIVER):
            raise SkipBackend('%s is not installed' % SQLITE_DRIVER)

    def options(self):
        return ['--driver', SQLITE_DRIVER,
                '--conn-string', 'Database=%s' % os.path.join(self.tmp, 'golden.db')]


class PostgresBackend(Backend):
    """Debian's PostgreSQL ODBC driver against a server of our own on a UNIX socket."""

    user = 'golden'
    password = 'golden'

    def start(self):
        if not os.path.exists(PSQL_DRIVER):
            raise SkipBackend('%s is not installed' % PSQL_DRIVER)
        self.server = pgserver.PrivatePostgres(self.tmp, self.user, self.password)
        self.dir = self.server.dir
        self.port = self.server.port
        try:
            self.server.start()
        except pgserver.Absent as e:
            raise SkipBackend(str(e))

    def stop(self):
        if getattr(self, 'server', None) is not None:
            self.server.stop()

    def env(self):
        return foreign_driver_env()

    def options(self):
        return ['--driver', PSQL_DRIVER,
                '--conn-string', 'Servername=%s;Port=%s;Database=postgres' % (self.dir, self.port)]


class PgPeerBackend(PeerBackend):
    """The test peer keeping its data in PostgreSQL, as the demo runs it: one private cluster a run, and
    a database of its own, owned by the store's role, for each peer started."""

    opt_in = True
    server = None
    stores = 0

    def start(self):
        self.server = pgserver.PrivatePostgres(self.tmp, 'goldkeeper', 'golden-keys')
        try:
            self.server.start()
        except pgserver.Absent as e:
            raise SkipBackend(str(e))
        # the plans \explain prints are estimated on tables no automatic ANALYZE has read
        self.server.psql('ALTER SYSTEM SET autovacuum = off;\nSELECT pg_reload_conf();\n')
        self.python = pythonWith('psycopg')
        if self.python is None:
            raise RuntimeError('no interpreter here imports psycopg, which the peer on PostgreSQL needs')
        super().start()

    def store_options(self):
        self.stores += 1
        return ['--pg', self.server.make_store('goldstore', 'goldstore%d' % self.stores)]

    def case_peer(self, work, peer):
        own = CasePeerBackend(work, peer)
        own.python = self.python
        own.store_options = self.store_options
        return own

    def stop(self):
        super().stop()
        if self.server is not None:
            self.server.stop()


class SkipBackend(Exception):
    pass


BACKENDS = {'peer': PeerBackend, 'peer_idle': IdlePeerBackend, 'peer_library': LibraryPeerBackend,
            'peer_dictionary': DictionaryPeerBackend, 'peer_pg': PgPeerBackend,
            'sqlite': SqliteBackend,
            'postgres': PostgresBackend}


def normalise(text, tmp, backend, velsql):
    text = text.replace(velsql, '<VELSQL>')
    text = text.replace(os.path.realpath(tmp), '<TMP>').replace(tmp, '<TMP>')
    text = text.replace(backend.tmp, '<BACKEND>')
    # a port number that happens to equal a native error code, printed as "(40035)", stays
    if backend.port:
        text = re.sub(r'(?<![0-9(])%s(?![0-9])' % re.escape(backend.port), '<PORT>', text)
    for index, port in enumerate(getattr(backend, 'server_ports', []), 1):
        text = re.sub(r'(?<![0-9(])%s(?![0-9])' % re.escape(port), '<PORT%d>' % index, text)
    text = re.sub(r'Elapsed time: [0-9.]+ ms', 'Elapsed time: <T> ms', text)
    text = re.sub(r'\[(PREPARE|EXECUTE|BIND   |FETCH  ) : [0-9.]+ ms\]', r'[\1 : <T> ms]', text)
    return text


def expand(words, values):
    return [w.format(**values) for w in words]


# Commands of the peer's log that carry a statement's text.
STATEMENT_COMMANDS = ('Prepare', 'ExecDirect')


def log_size(backend):
    if backend.command_log is None or not os.path.exists(backend.command_log):
        return 0
    return os.path.getsize(backend.command_log)


def statements_sent(backend, start, by_listener=False):
    """The statement texts the peer logged after byte start, one a line; by
    listener, each listener's in the order it took them, since the workers of
    a cluster command reach several listeners at once."""
    lines = []
    ports = {}
    if backend.command_log is not None and os.path.exists(backend.command_log):
        with open(backend.command_log, encoding='utf-8') as f:
            f.seek(start)
            for line in f.read().splitlines():
                # the text is escaped, so tabs only part the fields; the listener's port comes last
                fields = line.split('\t')
                if len(fields) >= 6 and fields[2] in STATEMENT_COMMANDS:
                    lines.append('%s %s\n' % (fields[2], fields[5]))
                    ports.setdefault(fields[-1], []).append(lines[-1])
    if not by_listener:
        return '[statements the peer received]\n' + ''.join(lines)
    listeners = [backend.port] + list(backend.server_ports)
    text = ''
    for index, port in enumerate(listeners):
        text += '[statements listener %d received]\n' % index + ''.join(ports.get(port, []))
    return text


def run_case(velsql, backend, name, mode, tmp):
    meta = {}
    meta_path = os.path.join(CASES, name + '.json')
    if os.path.exists(meta_path):
        with open(meta_path) as f:
            meta = json.load(f)

    work = tempfile.mkdtemp(prefix='case-', dir=tmp)
    if 'peer' in meta:
        own = backend.case_peer(work, meta['peer'])
        own.start()
        try:
            return run_case_on(velsql, own, name, mode, meta, work)
        finally:
            own.stop()
    return run_case_on(velsql, backend, name, mode, meta, work)


def run_case_on(velsql, backend, name, mode, meta, work):
    values = {'USER': backend.user, 'PASSWORD': backend.password, 'TMP': work, 'CASES': CASES}

    for file_name, file_spec in meta.get('files', {}).items():
        path = os.path.join(work, file_name.format(**values))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            f.write(file_spec['text'].format(**values))
        os.chmod(path, int(file_spec.get('mode', '0600'), 8))

    script = os.path.join(CASES, name + '.sql')
    argv = [velsql] + expand(meta.get('args', ['{USER}', '{PASSWORD}']), values)
    argv += backend.options() + expand(meta.get('options', []), values)

    env = {k: v for k, v in os.environ.items() if not k.startswith('VELLUMBASE_')}
    env.update(backend.env())
    env.update({k: v.format(**values) for k, v in meta.get('env', {}).items()})
    env['ODBCSYSINI'] = work

    log_start = log_size(backend)
    violations_start = len(backend.violations()) if hasattr(backend, 'violations') else 0
    piped = None
    if mode == 'import':
        argv += ['--import', script]
        stdin = subprocess.DEVNULL
    elif mode == 'pipe':
        stdin = None
        with open(script, 'rb') as f:
            piped = f.read()
    else:
        stdin = open(script)
    try:
        proc = subprocess.run(argv, stdin=stdin, input=piped, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              cwd=work, env=env, timeout=meta.get('timeout', RUN_TIMEOUT))
    finally:
        if stdin not in (None, subprocess.DEVNULL):
            stdin.close()

    out = proc.stdout.decode('utf-8', 'replace')
    out += '[exit status %d]\n' % proc.returncode
    if meta.get('peer_log'):
        out += statements_sent(backend, log_start, meta['peer_log'] == 'by_listener')
    err = proc.stderr.decode('utf-8', 'replace')
    if hasattr(backend, 'violations'):
        err += ''.join('the test peer saw a protocol violation: %s\n' % v
                       for v in backend.violations()[violations_start:])
    return normalise(out, work, backend, velsql), normalise(err, work, backend, velsql)


def case_names(selected):
    names = sorted(f[:-4] for f in os.listdir(CASES) if f.endswith('.sql'))
    if selected:
        names = [n for n in names if n in selected]
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--velsql', required=True)
    parser.add_argument('--backend', required=True, choices=sorted(BACKENDS))
    parser.add_argument('--case', action='append', default=[])
    parser.add_argument('--driver-library', default='', help="the product's driver as a shared library")
    parser.add_argument('--update', action='store_true', help='write the expected files from this run')
    args = parser.parse_args()

    velsql = os.path.abspath(args.velsql)
    tmp = tempfile.mkdtemp(prefix='velsql-golden-')
    backend = BACKENDS[args.backend](tmp)
    LibraryPeerBackend.library = os.path.abspath(args.driver_library) if args.driver_library else ''
    failures = 0
    ran = 0
    try:
        try:
            backend.start()
        except SkipBackend as e:
            print('skipped: %s' % e)
            return SKIP

        for name in case_names(args.case):
            meta_path = os.path.join(CASES, name + '.json')
            meta = json.load(open(meta_path)) if os.path.exists(meta_path) else {}
            every = [b for b in sorted(BACKENDS) if not getattr(BACKENDS[b], 'opt_in', False)]
            if args.backend not in meta.get('backends', every):
                continue
            for mode in meta.get('modes', ['import', 'stdin']):
                ran += 1
                out, err = run_case(velsql, backend, name, mode, tmp)
                own = os.path.join(CASES, '%s.%s.%s.out' % (name, args.backend, mode))
                shared = os.path.join(CASES, '%s.%s.out' % (name, mode))
                expected_path = own if os.path.exists(own) or not os.path.exists(shared) else shared
                if args.update:
                    if err:
                        print('standard error of %s [%s]:\n%s' % (name, mode, err))
                    target = expected_path if os.path.exists(expected_path) else own
                    with open(target, 'w') as f:
                        f.write(out)
                    print('wrote %s' % os.path.relpath(target, HERE))
                    continue
                label = '%s [%s, %s]' % (name, args.backend, mode)
                if err:
                    failures += 1
                    print('FAIL %s: standard error is not empty:\n%s' % (label, err))
                    continue
                if not os.path.exists(expected_path):
                    failures += 1
                    print('FAIL %s: no expected file %s' % (label, os.path.relpath(own, HERE)))
                    continue
                expected = open(expected_path).read()
                if out != expected:
                    failures += 1
                    print('FAIL %s:' % label)
                    sys.stdout.writelines(difflib.unified_diff(
                        expected.splitlines(True), out.splitlines(True), 'expected', 'actual'))
                else:
                    print('ok   %s' % label)
    finally:
        backend.stop()
        shutil.rmtree(tmp, ignore_errors=True)

    print('%d run, %d failed' % (ran, failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
