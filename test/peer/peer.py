#!/usr/bin/env python3
"""Test peer: the server side of the session protocol and a location-service
stub, on 127.0.0.1 only.

The first line of standard output is the session port; with --locator the
next line is the locator's UDP port; then one line per --server, its port. The peer stops on SIGTERM or SIGINT,
when its parent process ends, and with --stdin-eof when standard input ends.
"""

import argparse
import copy
import errno
import os
import select
import signal
import socket
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from peerlib.codec import BIG, LITTLE                      # noqa: E402
from peerlib.faults import FaultError, Faults              # noqa: E402
from peerlib.instance import attachInstances              # noqa: E402
from peerlib.locator import LocatorStub                    # noqa: E402
from peerlib.session import (CommandLog, PeerConfig, ServerState, Session,  # noqa: E402
                             passwordDigest)
from peerlib.dictionary import Dictionary                  # noqa: E402
from peerlib.livedict import LiveDictionary                # noqa: E402
from peerlib.store import LOCK_WAIT, Rules, SqliteStore    # noqa: E402

HOST = '127.0.0.1'
# the exit status when another process listens on the session port asked for
PORT_TAKEN = 3


_gParser = None


def argumentParser():
    """The options' parser, made once: a forked peer takes its forker's."""
    global _gParser
    if _gParser is None:
        _gParser = _makeParser()
    return _gParser


def _makeParser():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('--port', type=int, default=0, help='session port (0: any free port)')
    p.add_argument('--byte-order', choices=('little', 'big'), default='little',
                   help='byte order the PreHandshake answer names (little: 0xFF, the client\'s own)')
    p.add_argument('--packet-size', type=int, default=1024, help='packet size the Handshake answer names')
    p.add_argument('--db', default=':memory:', help='SQLite database file (default: in memory)')
    p.add_argument('--pg', default=None, metavar='DSN',
                   help='keep the data in PostgreSQL: a libpq connection string (host=<socket folder> port=<n> '
                        'dbname=<db> user=<role> passfile=<file>), or - for the first line of standard input, '
                        'read once all else is ready (a peer started beside its store); --db is then not used')
    p.add_argument('--lock-wait', type=float, default=LOCK_WAIT, metavar='SECONDS',
                   help="how long a session waits for another session's lock (default %(default)s)")
    p.add_argument('--dictionary', action='store_true',
                   help='serve the dictionary schemas from a fixture (extra objects: "dictionary" in the rules)')
    p.add_argument('--live-dictionary', action='store_true',
                   help='the dictionary fixture with the store\'s own tables, views and indexes added as they are '
                        'when a statement reads the dictionary')
    p.add_argument('--rules', help='rules file (JSON): users, statements, server, locator, faults')
    p.add_argument('--user', action='append', default=[], metavar='NAME=PASSWORD',
                   help='a user that may log in (repeatable)')
    p.add_argument('--log', help='command log file (one line per command)')
    p.add_argument('--violations', metavar='FILE',
                   help="append each client's protocol violation to FILE, one line each (for the test's check)")
    p.add_argument('--log-messages', action='store_true',
                   help='end each command log line with the number of the message that carried it')
    p.add_argument('--fault', action='append', default=[], metavar='NAME[=VALUE]',
                   help='fault switch (repeatable; see peerlib/faults.py)')
    p.add_argument('--state', default=None, help='instance status at start (OPEN, MOUNTED, DOWN, ...)')
    p.add_argument('--stmt-id-base', type=int, default=None, help='first statement id handed out')
    p.add_argument('--fetch-block-rows', type=int, default=None, help='rows per row block of a Fetch answer')
    p.add_argument('--close-cursor-at-end', action='store_true', help='close cursors when a Fetch reaches the end')
    p.add_argument('--db-charset', type=int, default=None, help='database character set id (default 1, UTF8)')
    p.add_argument('--locator', action='store_true', help='also run the location-service stub')
    p.add_argument('--locator-port', type=int, default=0)
    p.add_argument('--lp-byte-order', choices=('little', 'big'), default='little')
    p.add_argument('--lp-member', action='append', default=[], metavar='NAME=HOST:PORT[:DB_HOME]',
                   help='a member location; PORT @K names the port of listener K (0 the first, then each --server)')
    p.add_argument('--lp-service', action='append', default=[], metavar='NAME=MEMBER[,MEMBER...]')
    p.add_argument('--server', action='append', default=[], metavar='STATE[,FAULT[=VALUE]]...',
                   help='another session listener on a port of its own, with its own instance status and '
                        'fault switches (--fault is for the first listener); all listeners share users, rules, '
                        'store and log (repeatable)')
    p.add_argument('--stdin-eof', action='store_true', help='stop when standard input ends')
    p.add_argument('--parent-pid', type=int, default=None, help='stop when this process is gone')
    return p


def parseArgs(aArgv):
    p = argumentParser()
    sArgs = p.parse_args(aArgv)
    if sArgs.packet_size < 32 or sArgs.packet_size > (1 << 30):
        p.error('--packet-size must lie in 32..2^30')
    return sArgs


def buildUsers(aRules, aUserArgs):
    """Only digests are kept: the Connect command carries nothing else."""
    sUsers = {}
    for sName, sObj in aRules.mUsers.items():
        if 'digest' in sObj:
            sDigest = sObj['digest'].lower()
        else:
            sDigest = passwordDigest(sObj.get('password', '')) if sObj.get('password', '') else ''
        sUsers[sName] = {'digest': sDigest, 'expired': bool(sObj.get('expired', False))}
    for sSpec in aUserArgs:
        sName, sEq, sPassword = sSpec.partition('=')
        if not sEq or not sName:
            raise ValueError('--user wants NAME=PASSWORD')
        sUsers[sName] = {'digest': passwordDigest(sPassword) if sPassword else '', 'expired': False}
    return sUsers


def memberPort(aText, aListenerPorts):
    """A port number, or @K for the port of listener K (0 the first, then each --server)."""
    sText = str(aText)
    if sText.startswith('@'):
        return aListenerPorts[int(sText[1:])]
    return int(sText)


def buildLocator(aRules, aArgs, aListenerPorts):
    sMembers = {}
    for sName, sObj in aRules.mLocator.get('members', {}).items():
        sMembers[sName] = (sObj.get('host', ''), memberPort(sObj.get('port', 0), aListenerPorts), sObj.get('home', ''))
    for sSpec in aArgs.lp_member:
        sName, _, sRest = sSpec.partition('=')
        sParts = sRest.split(':', 2)
        sMembers[sName] = (sParts[0], memberPort(sParts[1], aListenerPorts), sParts[2] if len(sParts) > 2 else '')
    sServices = {k: list(v) for k, v in aRules.mLocator.get('services', {}).items()}
    for sSpec in aArgs.lp_service:
        sName, _, sRest = sSpec.partition('=')
        sServices[sName] = [m for m in sRest.split(',') if m]
    return sMembers, sServices


def openListener(aPort):
    sListener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sListener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sListener.bind((HOST, aPort))
    sListener.listen(16)
    sListener.settimeout(0.2)
    return sListener


def serverConfig(aConfig, aSpec, aRules, aArgs, aUsers, aPort):
    """A listener's own identity: its port, instance status, sessions and
    fault switches (the rules' and its own; --fault is the first listener's
    and the locator's); store, rules, users and log stay those of the first."""
    sParts = aSpec.split(',')
    sFaults = Faults()
    sFaults.addAll(aRules.mFaults)
    for sFault in sParts[1:]:
        sFaults.addSpec(sFault)
    sConfig = copy.copy(aConfig)
    sConfig.mState = ServerState(aUsers, (sParts[0] or 'OPEN').upper())
    # the listeners serve one database: a branch prepared through one is there to end through another
    sConfig.mState.mLock = aConfig.mState.mLock
    sConfig.mState.mBranches = aConfig.mState.mBranches
    # and one connection number each: a branch knows its sessions by it, whichever listener they came through
    sConfig.mState.mConnectionIds = aConfig.mState.mConnectionIds
    sConfig.mFaults = sFaults
    sConfig.mListenerPort = aPort
    return sConfig


def acceptLoop(aServer, aConfig):
    while not aConfig.mStop.is_set():
        try:
            sConn, _ = aServer.accept()
        except socket.timeout:
            continue
        except OSError:
            return
        sConn.settimeout(None)
        sConn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=Session(sConn, aConfig).run, daemon=True).start()


def openStore(aArgs, aRules, aDictionary):
    """The store the arguments name: PostgreSQL with --pg (its own objects made), else SQLite."""
    if aArgs.pg is None:
        return SqliteStore(aArgs.db, aDictionary, aArgs.lock_wait)
    from peerlib.pgstore import PostgresStore
    if aArgs.live_dictionary:
        # the live dictionary of the PostgreSQL store reads PostgreSQL's catalog
        try:
            from peerlib import pgcatalog
            aDictionary = pgcatalog.PgDictionary(aRules.mDictionary)
        except (ImportError, AttributeError):
            aDictionary = None
    # every statement is read by the grammar: its tables are read before the first one comes (and before the
    # store's connection string that may still be on its way)
    from peerlib import sqlgrammar
    sqlgrammar.load()
    sDsn = aArgs.pg
    if sDsn == '-':
        sDsn = sys.stdin.readline().strip()
        if not sDsn:
            raise OSError('no connection string on standard input')
    sStore = PostgresStore(sDsn, aDictionary, aArgs.lock_wait)
    sStore.install()
    return sStore


def main(aArgv=None):
    sArgs = parseArgs(aArgv)
    try:
        sRules = Rules.load(sArgs.rules) if sArgs.rules else Rules()
        sFaults = Faults()
        sFaults.addAll(sRules.mFaults)
        for sSpec in sArgs.fault:
            sFaults.addSpec(sSpec)
        sUsers = buildUsers(sRules, sArgs.user)
    except (OSError, ValueError, KeyError) as sErr:
        print('velpeer: %s' % sErr, file=sys.stderr)
        return 2
    sServer = sRules.mServer
    sStop = threading.Event()
    sState = ServerState(sUsers, (sArgs.state or sServer.get('state', 'OPEN')).upper())
    sLog = CommandLog(sArgs.log, sArgs.log_messages, sArgs.violations)
    if sArgs.live_dictionary and sArgs.pg is not None:
        sDictionary = None           # the PostgreSQL store's is PostgreSQL's (openStore)
    elif sArgs.live_dictionary:
        sDictionary = LiveDictionary(sRules.mDictionary)
    else:
        sDictionary = Dictionary(sRules.mDictionary) if sArgs.dictionary else None
    try:
        sStore = openStore(sArgs, sRules, sDictionary)
    except Exception as sErr:      # the client library's errors: no connection, a refused set-up
        print('velpeer: cannot open the store: %s' % str(sErr).strip(), file=sys.stderr)
        return 2
    sConfig = PeerConfig(
        LITTLE if sArgs.byte_order == 'little' else BIG, sArgs.packet_size, sStore, sRules, sFaults,
        sLog, sState, sStop,
        aStmtIdBase=sArgs.stmt_id_base if sArgs.stmt_id_base is not None else int(sServer.get('stmt_id_base', 1)),
        aFetchBlockRows=max(1, sArgs.fetch_block_rows or int(sServer.get('fetch_block_rows', 64))),
        aCloseAtEnd=sArgs.close_cursor_at_end or bool(sServer.get('close_cursor_at_end', False)),
        aDbCharset=sArgs.db_charset if sArgs.db_charset is not None else int(sServer.get('db_charset', 1)),
        aCharset2=int(sServer.get('charset2', 1)))

    try:
        sListener = openListener(sArgs.port)
    except OSError as sErr:
        print('velpeer: cannot listen on %s:%d: %s' % (HOST, sArgs.port, sErr.strerror or sErr), file=sys.stderr)
        return PORT_TAKEN if sErr.errno == errno.EADDRINUSE else 2
    sLines = [str(sListener.getsockname()[1])]

    sConfig.mListenerPort = sListener.getsockname()[1]
    sListeners = [(sListener, sConfig)]

    for sSpec in sArgs.server:
        sOther = openListener(0)
        sListeners.append((sOther, serverConfig(sConfig, sSpec, sRules, sArgs, sUsers, sOther.getsockname()[1])))

    attachInstances(sRules.mObj.get('cluster'), [c for _, c in sListeners])

    sLocator = None
    if sArgs.locator:
        sMembers, sServices = buildLocator(sRules, sArgs, [c.mListenerPort for _, c in sListeners])
        sLocator = LocatorStub(sMembers, sServices, sFaults, '<' if sArgs.lp_byte_order == 'little' else '>',
                               sLog, HOST, sArgs.locator_port)
        sLocator.start()
        sLines.append(str(sLocator.mPort))
    sLines += [str(c.mListenerPort) for _, c in sListeners[1:]]

    # A signal handler takes no lock: the signal may come while this thread holds the one it would
    # take (waiting on an Event holds its lock now and then), and the handler would wait forever.
    # It marks the stop and the wakeup descriptor ends the wait below at once.
    sWakeRead, sWakeWrite = os.pipe()
    os.set_blocking(sWakeRead, False)
    os.set_blocking(sWakeWrite, False)
    sAsked = []

    def stop(*_):
        sAsked.append(True)
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    signal.set_wakeup_fd(sWakeWrite)

    for sOne, sOneConfig in sListeners:
        threading.Thread(target=acceptLoop, args=(sOne, sOneConfig), daemon=True).start()
    if sArgs.stdin_eof:
        def watchStdin():
            while sys.stdin.buffer.read(4096):
                pass
            sStop.set()
            os.write(sWakeWrite, b'\0')
        threading.Thread(target=watchStdin, daemon=True).start()

    sys.stdout.write('\n'.join(sLines) + '\n')
    sys.stdout.flush()

    sParent = sArgs.parent_pid if sArgs.parent_pid is not None else os.getppid()
    while not sAsked and not sStop.is_set():
        select.select([sWakeRead], [], [], 0.25)
        try:
            while os.read(sWakeRead, 64):
                pass
        except BlockingIOError:
            pass
        if sAsked or sStop.is_set():
            break
        if sArgs.parent_pid is None and os.getppid() != sParent:
            break
        if sArgs.parent_pid is not None:
            try:
                os.kill(sParent, 0)
            except ProcessLookupError:
                break
            except PermissionError:
                pass
    sStop.set()
    signal.set_wakeup_fd(-1)
    os.close(sWakeRead)
    os.close(sWakeWrite)
    for sOne, _ in sListeners:
        sOne.close()
    if sLocator:
        sLocator.close()
    return 0


if __name__ == '__main__':
    try:
        sys.exit(main())
    except FaultError as sErr:
        print('velpeer: %s' % sErr, file=sys.stderr)
        sys.exit(2)
