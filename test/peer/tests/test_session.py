"""The peer's session protocol, driven by the minimal client of miniclient.py."""

import hashlib
import json
import os
import socket
import struct
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from miniclient import (REPEAT, Commands, Failure, MiniClient, PeerProcess, bs, cmd,  # noqa: E402
                        readExecDirect, readExecute, readFetch, readPrepare, readSimple,
                        readTargetType, sid, vi)
from peerlib.codec import DEFAULT_PACKET_SIZE, LITTLE                 # noqa: E402
from peerlib.faults import Faults                                     # noqa: E402
from peerlib.session import CommandLog, PeerConfig, ServerState, Session  # noqa: E402
from peerlib.store import Rules                                       # noqa: E402

DIGEST = hashlib.sha1(b'secret').hexdigest()
NA = -2**31
# how the peer answers a client's breach: it closes the connection, or refuses the command alone
CLOSED, REFUSED = 'closed', 'refused'


class PeerTest(unittest.TestCase):
    """Starts a peer per test; the command log is at self.mLogPath."""

    def startPeer(self, *aArgs, aRules=None):
        self.mDir = tempfile.mkdtemp(prefix='velpeer')
        self.mLogPath = os.path.join(self.mDir, 'commands.log')
        sArgs = ['--user', 'U1=secret', '--log', self.mLogPath] + list(aArgs)
        if aRules is not None:
            sRulesPath = os.path.join(self.mDir, 'rules.json')
            with open(sRulesPath, 'w') as sFile:
                json.dump(aRules, sFile)
            sArgs += ['--rules', sRulesPath]
        self.mPeer = PeerProcess(*sArgs)
        # every rule of what a client sends is on: a test that breaks one on purpose says so
        self.mExpectViolations = False
        sPeer = self.mPeer
        self.addCleanup(lambda: sPeer.stop(self.mExpectViolations))
        return self.mPeer

    def client(self, aLogin=True):
        sClient = MiniClient(self.mPeer.mPort)
        self.addCleanup(sClient.close)
        sClient.handshake()
        if aLogin:
            self.assertNotIsInstance(sClient.login('U1', DIGEST), Failure)
        return sClient, Commands(sClient)

    def logLines(self):
        with open(self.mLogPath) as sFile:
            return [l.rstrip('\n').split('\t') for l in sFile]


class VersionAndHandshake(PeerTest):
    def test_prehandshake_answer_names_the_byte_order(self):
        for sOrder, sByte in (('little', 'ff'), ('big', '00')):
            self.startPeer('--byte-order', sOrder)
            with socket.create_connection(('127.0.0.1', self.mPeer.mPort), timeout=10) as sSock:
                sSock.sendall(bytes.fromhex('010003000200' '0600000080000000' '260303000000') + b'\x00' * 18)
                sAnswer = b''
                while len(sAnswer) < 32:
                    sAnswer += sSock.recv(32 - len(sAnswer))
            # header in the client's own order, sequence 0 with the last bit, then filler
            self.assertEqual(sAnswer[:11].hex(), '0300000080000000' '2600' + sByte)
            self.assertEqual(len(sAnswer), 32)
            self.mPeer.stop()

    def test_handshake_answer_carries_the_packet_size(self):
        for sSize, sHex in ((4096, '0100821000'), (65536, '01008100010000')):
            for sOrder in ('little', 'big'):
                self.startPeer('--packet-size', str(sSize), '--byte-order', sOrder)
                sClient = MiniClient(self.mPeer.mPort)
                self.assertEqual(sClient.handshake(), sSize)
                self.assertEqual(sClient.mRaw[-1][8:].hex(), sHex)
                sLength = sClient.mRaw[-1][:4]
                self.assertEqual(sLength, struct.pack('<i' if sOrder == 'little' else '>i', len(sHex) // 2))
                sClient.close()
                self.mPeer.stop()

    def test_role_text_takes_a_two_byte_prefix_in_the_named_order(self):
        self.startPeer('--byte-order', 'big')
        sClient = MiniClient(self.mPeer.mPort)
        self.addCleanup(sClient.close)
        sClient.handshake('R' * 300)
        self.assertEqual(self.logLines()[1][2:6], ['Handshake', '-', '-', 'role=' + 'R' * 300])
        self.assertEqual(self.logLines()[1][6], str(self.mPeer.mPort))


class Connect(PeerTest):
    EXAMPLE = ('0203' '02' + b'U1'.hex() + '28' + DIGEST.encode().hex() + '00' '00' '06' + b'velsql'.hex()
               + '%s' '01' '00' '00')

    def test_connect_of_the_example_logs_in_and_hides_the_password(self):
        for sOrder, sFields in (('little', '92100000' '0100' '907e0000'), ('big', '00001092' '0001' '00007e90')):
            self.startPeer('--byte-order', sOrder)
            sClient, _ = self.client(aLogin=False)
            sPayload = bytes.fromhex(self.EXAMPLE % sFields)
            sPacket = struct.pack(sClient.mOrder + 'i', len(sPayload)) + bytes([0x82, 0, 0, 0]) + sPayload
            sClient.sendRaw(sPacket)
            sHead = sClient.header()
            self.assertEqual(sHead[:2], (2, 0))
            sSessionId, sValue, sCharset, sCharset2, _ = (sClient.vi(), sClient.vi(), sClient.fixed('h'),
                                                          sClient.fixed('h'), sClient.fixed('i'))
            self.assertEqual((sSessionId, sCharset, sCharset2), (1, 1, 1))
            sLine = self.logLines()[2]
            self.assertEqual(sLine[5], 'user=U1 program=velsql pid=4242 charset=1 tz=32400 '
                                       'constant=1 failover=0 reconnect=0')
            with open(self.mLogPath) as sFile:
                sLog = sFile.read()
            self.assertNotIn(DIGEST, sLog)
            self.assertNotIn('secret', sLog)
            sClient.close()
            self.mPeer.stop()

    def test_wrong_password_unknown_user_and_refused_logins_fail(self):
        self.startPeer()
        for sUser, sDigest in (('U1', hashlib.sha1(b'wrong').hexdigest()), ('u1', DIGEST), ('NOBODY', DIGEST)):
            sClient, _ = self.client(aLogin=False)
            sAnswer = sClient.login(sUser, sDigest)
            self.assertIsInstance(sAnswer, Failure)
            self.assertEqual(sAnswer.mRecords[0][:2], ('28000', 90006))
        self.mPeer.stop()
        self.startPeer('--fault', 'refuse-login')
        sClient, _ = self.client(aLogin=False)
        self.assertIsInstance(sClient.login('U1', DIGEST), Failure)

    def test_expired_password_is_changed_by_a_connect_with_both_passwords(self):
        self.startPeer(aRules={'users': {'U2': {'password': 'old', 'expired': True}}})
        sClient, _ = self.client(aLogin=False)
        sAnswer = sClient.login('U2', hashlib.sha1(b'old').hexdigest())
        self.assertEqual(sAnswer.mRecords[0][1], 16312)
        sClient.send([sClient.connectCommand('U2', '', 'new', 'old')])
        self.assertEqual(sClient.header()[:2], (2, 0))
        sClient2, _ = self.client(aLogin=False)
        self.assertNotIsInstance(sClient2.login('U2', hashlib.sha1(b'new').hexdigest()), Failure)
        self.assertTrue(any(l[5].endswith('password-change') for l in self.logLines()))

    def test_a_stopped_server_takes_logins_only_after_startup(self):
        self.startPeer('--state', 'DOWN')
        sClient, _ = self.client(aLogin=False)
        self.assertEqual(sClient.login('U1', DIGEST).mRecords[0][1], 25001)
        sClient2 = MiniClient(self.mPeer.mPort)
        self.addCleanup(sClient2.close)
        sClient2.handshake('SYSDBA')
        sClient2.send([cmd(26, 3)])
        self.assertIsNone(readSimple(sClient2))
        self.assertNotIsInstance(sClient2.login('U1', DIGEST), Failure)

    def test_statement_commands_need_a_login(self):
        self.startPeer()
        sClient, c = self.client(aLogin=False)
        sClient.send([c.execDirect(sid(-1), 'SELECT 1 FROM DUAL')])
        self.assertEqual(readExecDirect(sClient).mRecords[0][0], '08003')


class SeveralServers(PeerTest):
    def test_each_listener_has_its_own_status_and_all_share_the_store(self):
        self.startPeer('--server', 'OPEN', '--server', 'DOWN', '--server', 'OPEN,refuse-login')
        sPorts = [self.mPeer.mPort] + self.mPeer.mServerPorts
        self.assertEqual(len(set(sPorts)), 4)
        for sPort, sLogsIn in zip(sPorts, (True, True, False, False)):
            sClient = MiniClient(sPort)
            self.addCleanup(sClient.close)
            sClient.handshake()
            self.assertEqual(not isinstance(sClient.login('U1', DIGEST), Failure), sLogsIn, sPort)
        sFirst = MiniClient(sPorts[0])
        self.addCleanup(sFirst.close)
        sFirst.handshake()
        sFirst.login('U1', DIGEST)
        c = Commands(sFirst)
        sFirst.send([c.execDirect(sid(-1), 'CREATE TABLE T (A INTEGER)')])
        readExecDirect(sFirst)
        sFirst.send([c.transaction(0)])
        self.assertIsNone(readSimple(sFirst))
        sSecond = MiniClient(sPorts[1])
        self.addCleanup(sSecond.close)
        sSecond.handshake()
        sSecond.login('U1', DIGEST)
        # the table made through the first listener is there for the second
        sSecond.send([Commands(sSecond).execDirect(sid(-1), 'INSERT INTO T VALUES (8)')])
        self.assertEqual(readExecDirect(sSecond)['rows'], 1)
        # every line names the listener that took its command
        sByPort = {}
        for sLine in self.logLines():
            sByPort.setdefault(int(sLine[6]), []).append(sLine[2])
        self.assertEqual(set(sByPort), set(sPorts))
        self.assertEqual(sByPort[sPorts[1]][-1], 'ExecDirect')
        self.assertEqual(sByPort[sPorts[2]], ['PreHandshake', 'Handshake', 'Connect'])


    def test_a_listener_with_a_login_limit_refuses_the_connects_after_it(self):
        self.startPeer('--fault', 'logins=2', '--server', 'OPEN,logins=0')
        for sPort, sLogsIn in ((self.mPeer.mPort, (True, True, False, False)),
                               (self.mPeer.mServerPorts[0], (False,))):
            for i, sExpected in enumerate(sLogsIn):
                sClient = MiniClient(sPort)
                self.addCleanup(sClient.close)
                sClient.handshake()
                self.assertEqual(not isinstance(sClient.login('U1', DIGEST), Failure), sExpected, (sPort, i))

    def test_fault_switches_of_the_command_line_are_the_first_listeners(self):
        self.startPeer('--fault', 'refuse-login', '--server', 'OPEN')
        for sPort, sLogsIn in ((self.mPeer.mPort, False), (self.mPeer.mServerPorts[0], True)):
            sClient = MiniClient(sPort)
            self.addCleanup(sClient.close)
            sClient.handshake()
            self.assertEqual(not isinstance(sClient.login('U1', DIGEST), Failure), sLogsIn, sPort)

    def test_refuse_fault_fails_the_named_commands_alone_and_the_log_numbers_messages(self):
        self.startPeer('--fault', 'refuse=CloseCursor', '--log-messages')
        sClient, c = self.client()
        sClient.send([c.execDirect(sid(-1), 'SELECT DUMMY FROM DUAL')])
        sId = readExecDirect(sClient)['sid']
        # three commands standing alone in one message: only the refused one fails
        sClient.send([c.sidOnly(25, sid(sId)), c.sidNumber(6, sid(sId), 0), c.sidOnly(25, sid(sId))])
        for sRefused in (True, False, True):
            sResult = readSimple(sClient)
            self.assertEqual(isinstance(sResult, Failure), sRefused)
            if sRefused:
                self.assertEqual(sResult.mRecords[0][:3], ('HY000', 90210, 'command CloseCursor refused by the peer'))
        sLines = self.logLines()
        self.assertTrue(all(len(l) == 8 for l in sLines))
        # PreHandshake, Handshake and Connect are messages 1 to 3
        self.assertEqual([(l[2], l[7]) for l in sLines[3:]],
                         [('ExecDirect', '4'), ('CloseCursor', '5'), ('FreeStmt', '5'), ('CloseCursor', '5')])


    def test_a_disconnect_or_xa_command_sharing_its_message_is_a_protocol_violation(self):
        self.startPeer()
        self.mExpectViolations = True
        sClient, c = self.client()
        sXid = c.xid(7, b'gt01bq01', 4, 4)
        for sName, sMessage in (('Disconnect', [c.transaction(0), cmd(3, 3)]),
                                ('XaStart', [c.xa(31, sXid), c.transaction(0)]),
                                ('XaEnd', [c.sidNumber(6, sid(5), 0), c.xa(32, sXid)])):
            sClient, c = self.client()
            sClient.send(sMessage)
            with self.assertRaises(Exception):
                sClient.header()
            self.assertIn(['ProtocolError', '%s shares its message with other commands' % sName],
                          [l[2:6:3] for l in self.logLines()])
        # alone they are served
        sClient, c = self.client()
        sClient.send([c.xa(31, sXid)])
        self.assertEqual(sClient.header(aXa=True)[0], 31)
        sClient.send([cmd(3, 3)])
        self.assertEqual(sClient.header()[0], 3)

    def test_a_session_in_an_xa_branch_ends_no_transaction_of_its_own(self):
        self.startPeer()
        self.mExpectViolations = True
        sClient, c = self.client()
        sXid = c.xid(7, b'gt02bq02', 4, 4)
        sClient.send([c.xa(31, sXid)])
        self.assertEqual(sClient.header(aXa=True)[3], 0)
        for sMessage in ([c.transaction(0)], [c.execDirect(sid(-1), 'SELECT 1 FROM DUAL', 1), c.transaction(1)]):
            sBefore = len(self.mPeer.violations())
            sClient.send(sMessage)
            if len(sMessage) > 1:
                self.assertNotIsInstance(readExecDirect(sClient), Failure)
            sEnd = sClient.header()
            self.assertIsInstance(sEnd, Failure)
            self.assertEqual([r[:2] for r in sEnd.mRecords], [('2D000', 90015)])
            self.assertIn('while the session is in an XA branch', ' '.join(self.mPeer.violations()[sBefore:]))
        # ended, the branch leaves the session free to end its own work
        sClient.send([c.xa(32, sXid, aFlags=0x04000000)])
        self.assertEqual(sClient.header(aXa=True)[3], 0)
        sBefore = len(self.mPeer.violations())
        sClient.send([c.transaction(0)])
        self.assertNotIsInstance(sClient.header(), Failure)
        self.assertEqual(self.mPeer.violations()[sBefore:], [])


class StatementIdsAndChains(PeerTest):
    def test_minus_one_names_the_statement_made_earlier_in_the_message(self):
        self.startPeer('--stmt-id-base', '70000')
        sClient, c = self.client()
        sClient.send([c.prepare(sid(-1), 'SELECT DUMMY FROM DUAL', 1), c.sidOnly(21, sid(-1), 0),
                      c.sidOnly(20, sid(-1), 2)])
        sPrepared = readPrepare(sClient)
        self.assertEqual(sPrepared['sid'], 70000)
        self.assertIn(bytes.fromhex('00fe00011170'), sClient.mRaw[-1])
        self.assertEqual(sPrepared['flags'], [0, 1, 0, 0, 1])
        sClient.header()
        self.assertEqual(sClient.vi(), 1)
        sClient.header()
        self.assertEqual(sClient.vi(), 0)
        # next message: the id in full once, then the repeat marker
        sClient.send([c.execute(sid(70000), 1), c.sidOnly(15, REPEAT, 0), c.fetch(REPEAT, aControl=2)])
        self.assertEqual(readExecute(sClient)['resultSet'], 1)
        self.assertEqual(readTargetType(sClient)['columns'], [(10, None, 1, NA, 1, 0)])
        self.assertEqual(readFetch(sClient, 1)['rows'], [(1, [b'X'])])
        sLines = self.logLines()
        self.assertEqual([l[2:4] for l in sLines[3:6]], [['Prepare', '-1'], ['NumResultCols', '-1'], ['NumParams', '-1']])
        self.assertEqual([l[3:5] for l in sLines[6:9]], [['70000', '70000'], ['=', '70000'], ['=', '70000']])

    def test_commands_after_a_failure_in_a_group_are_skipped(self):
        self.startPeer()
        sClient, c = self.client()
        sClient.send([c.execDirect(sid(-1), 'SELECT * FROM NO_SUCH_TABLE', 1), c.sidOnly(20, sid(-1), 0),
                      c.sidOnly(15, sid(-1), 0), c.fetch(sid(-1), aControl=2), c.transaction(0)])
        sFailure = readExecDirect(sClient)
        self.assertEqual((sFailure.mStatus, sFailure.mRecords[0][0]), (2, '42000'))
        for sCode in (20, 15, 14):
            sSkipped = sClient.header()
            self.assertEqual((sSkipped.mType, sSkipped.mStatus, sSkipped.mRecords), (sCode, 4, []))
        self.assertIsNone(readSimple(sClient))
        self.assertTrue(sClient.atMessageEnd())

    def test_repeat_marker_without_an_id_in_full_is_refused(self):
        self.startPeer()
        sClient, c = self.client()
        sClient.send([c.sidOnly(21, REPEAT)])
        self.assertEqual(sClient.header().mRecords[0][:2], ('HY000', 90002))

    def test_negative_ids_are_handed_out_in_full_and_minus_one_is_skipped(self):
        self.startPeer('--stmt-id-base', '-2')
        sClient, c = self.client()
        sIds = []
        for _ in range(2):
            sClient.send([c.prepare(sid(-1), 'SELECT DUMMY FROM DUAL', 1), c.sidOnly(21, sid(-1), 0),
                          c.sidOnly(20, sid(-1), 2)])
            sIds.append(readPrepare(sClient)['sid'])
            sClient.header()
            sClient.vi()
            sClient.header()
            sClient.vi()
        self.assertEqual(sIds, [2**64 - 2, 0])
        self.assertIn(bytes.fromhex('fdffffffffffffffff' 'fe'), sClient.mRaw[-2])

    def test_undefined_sid_fault_hands_out_minus_one_in_full(self):
        self.startPeer('--fault', 'undefined-sid')
        sClient, c = self.client()
        sClient.send([c.execDirect(sid(-1), 'SELECT DUMMY FROM DUAL')])
        self.assertEqual(readExecDirect(sClient)['sid'], 2**64 - 1)
        self.assertIn(bytes.fromhex('fdffffffffffffffffff'), sClient.mRaw[-1])

    def target_types(self, aClient, c, aId):
        aClient.send([c.execute(sid(aId), 1), c.sidOnly(15, REPEAT, 2)])
        self.assertEqual(readExecute(aClient)['resultSet'], 1)
        return readTargetType(aClient)

    def test_target_types_are_told_anew_after_every_prepare(self):
        self.startPeer()
        sClient, c = self.client()
        sClient.send([c.execDirect(sid(-1), 'SELECT DUMMY FROM DUAL', 1), c.sidOnly(15, sid(-1), 2)])
        sId = readExecDirect(sClient)['sid']
        self.assertEqual(readTargetType(sClient)['changed'], 1)
        for sSql in ("INSERT INTO DUAL VALUES ('Y')", 'SELECT DUMMY FROM DUAL'):
            sClient.send([c.prepare(sid(sId), sSql)])
            self.assertEqual(readPrepare(sClient)['sid'], sId)
        sChanged = [self.target_types(sClient, c, sId)['changed'] for _ in range(2)]
        self.assertEqual(sChanged, [1, 0])

    def test_unchanged_target_fault_says_unchanged_with_or_without_the_list(self):
        for sKind, sColumns in (('list', [(10, None, 1, NA, 1, 0)]), ('empty', [])):
            with self.subTest(sKind):
                self.startPeer('--fault', 'unchanged-target=' + sKind)
                sClient, c = self.client()
                sClient.send([c.prepare(sid(-1), 'SELECT DUMMY FROM DUAL')])
                sId = readPrepare(sClient)['sid']
                self.assertEqual(self.target_types(sClient, c, sId), {'changed': 0, 'columns': sColumns})

    def test_bad_count_fault_answers_the_count_asked_for_and_the_true_entries(self):
        for sKind, sCount in (('columns', -1), ('params', 32768), ('target', 2147483647), ('target', -2147483648)):
            with self.subTest(kind=sKind, count=sCount):
                self.startPeer('--fault', 'bad-count=%s:%d' % (sKind, sCount))
                sClient, c = self.client()
                sClient.send([c.prepare(sid(-1), 'SELECT DUMMY FROM DUAL', 1), c.sidOnly(21, sid(-1), 0),
                              c.sidOnly(20, sid(-1), 2)])
                sId = readPrepare(sClient)['sid']
                sClient.header()
                sColumns = sClient.vi()
                sClient.header()
                sParams = sClient.vi()
                self.assertEqual((sColumns, sParams), (sCount if sKind == 'columns' else 1,
                                                       sCount if sKind == 'params' else 0))
                sClient.send([c.execute(sid(sId), 1), c.sidOnly(15, REPEAT, 2)])
                readExecute(sClient)
                sClient.header()
                sChanged, sTarget = sClient.byte(), sClient.vi()
                self.assertEqual((sChanged, sTarget), (1, sCount if sKind == 'target' else 1))
                self.assertEqual((sClient.byte(), sClient.vi()), (10, 1))


class SqliteStore(PeerTest):
    def run_statement(self, aClient, c, aSql, aSections=None, aRows=1):
        sCommands = []
        if aSections:
            sCommands.append(c.bindData(sid(-1), aSections, aRows))
        sCommands.append(c.execDirect(sid(-1), aSql))
        aClient.send(sCommands)
        if aSections:
            self.assertIsNone(readSimple(aClient))
        return readExecDirect(aClient)

    def query(self, aClient, c, aSql, aColumns):
        aClient.send([c.execDirect(sid(-1), aSql, 1), c.sidOnly(15, sid(-1), 0), c.fetch(sid(-1), aControl=2)])
        sExec = readExecDirect(aClient)
        self.assertNotIsInstance(sExec, Failure, getattr(sExec, 'mRecords', None))
        return sExec, readTargetType(aClient), readFetch(aClient, aColumns)

    def test_create_insert_select_commit(self):
        for sOrder in ('little', 'big'):
            self.startPeer('--byte-order', sOrder)
            sClient, c = self.client()
            o = sClient.mOrder
            sCreate = self.run_statement(sClient, c, 'CREATE TABLE T (ID INTEGER, NAME VARCHAR(20), '
                                                     'AMOUNT NUMBER(10,2), D DATE)')
            self.assertEqual((sCreate['function'], sCreate['txnStarted']), (9, 1))
            sClient.send([c.transaction(0)])
            self.assertIsNone(readSimple(sClient))
            sInsert = self.run_statement(sClient, c, "INSERT INTO T VALUES (?, ?, ?, '2024-02-29')",
                                         [(2, [struct.pack(o + 'i', 7), struct.pack(o + 'i', 8)]),
                                          (10, [b'seven', b'']), (7, [bytes.fromhex('c10d33'), b'\x80'])], 2)
            self.assertEqual((sInsert['function'], sInsert['rows'], sInsert['txnStarted']), (25, 2, 1))
            sCommit = self.run_statement(sClient, c, 'COMMIT')
            self.assertEqual(sCommit['notices'], [(1, 0)])
            sExec, sTarget, sFetch = self.query(sClient, c, 'SELECT ID, NAME, AMOUNT, D FROM T ORDER BY ID', 4)
            self.assertEqual((sExec['function'], sExec['resultSet'], sExec['changed']), (27, 1, 1))
            self.assertEqual(sTarget['columns'], [(2, None, 31, 0, 0, 0), (10, None, 20, NA, 1, 0),
                                                  (7, None, 10, 2, 0, 0), (17, None, NA, NA, 0, 0)])
            sDate = struct.pack(o + 'q', (2460370 * 86400) * 1000000)
            self.assertEqual(sFetch['rows'], [(1, [struct.pack(o + 'i', 7), b'seven', bytes.fromhex('c10d33'), sDate]),
                                              (1, [struct.pack(o + 'i', 8), b'', b'\x80', sDate])])
            self.assertEqual((sFetch['first'], sFetch['last'], sFetch['closed']), (1, 2, 0))
            sClient.close()
            self.mPeer.stop()

    def test_rollback_discards_and_dual_answers(self):
        self.startPeer()
        sClient, c = self.client()
        self.run_statement(sClient, c, 'CREATE TABLE R (A INTEGER)')
        sClient.send([c.transaction(0)])
        readSimple(sClient)
        self.run_statement(sClient, c, 'INSERT INTO R VALUES (1)')
        sClient.send([c.transaction(1)])
        readSimple(sClient)
        _, _, sFetch = self.query(sClient, c, 'SELECT COUNT(*) FROM R', 1)
        self.assertEqual(sFetch['rows'], [(1, [b'\x80'])])
        _, sTarget, sFetch = self.query(sClient, c, 'SELECT DUMMY FROM DUAL', 1)
        self.assertEqual(sFetch['rows'], [(1, [b'X'])])

    def test_a_branch_keeps_its_work_apart_and_starts_over_no_local_work(self):
        self.startPeer()
        self.mExpectViolations = True
        sClient, c = self.client()
        sOther, d = self.client()
        o = sClient.mOrder
        sXid = c.xid(7, b'gt05bq05', 4, 4)
        self.run_statement(sClient, c, 'CREATE TABLE XB (A INTEGER)')
        sClient.send([c.transaction(0)])
        readSimple(sClient)
        # over local work no branch starts: the server says XAER_OUTSIDE and keeps the work
        self.run_statement(sClient, c, 'INSERT INTO XB VALUES (1)')
        sClient.send([c.xa(31, sXid)])
        sHead = sClient.header(aXa=True)
        self.assertIsInstance(sHead, Failure)
        self.assertEqual(sHead.mXaCode, -9)
        self.assertIn('XaStart while the session holds local work', ' '.join(self.mPeer.violations()))
        sClient.send([c.transaction(0)])
        readSimple(sClient)
        # the branch's row is another session's to commit; the session's own rollback does not take it
        sBefore = len(self.mPeer.violations())
        sClient.send([c.xa(31, sXid)])
        self.assertEqual(sClient.header(aXa=True)[3], 0)
        self.run_statement(sClient, c, 'INSERT INTO XB VALUES (2)')
        sClient.send([c.xa(32, sXid, aFlags=0x04000000)])
        self.assertEqual(sClient.header(aXa=True)[3], 0)
        sOther.send([d.xa(28, sXid, aFlags=0x40000000)])
        self.assertEqual(sOther.header(aXa=True)[3], 0)
        self.run_statement(sClient, c, 'INSERT INTO XB VALUES (3)')
        sClient.send([c.transaction(1)])
        readSimple(sClient)
        _, _, sFetch = self.query(sOther, d, 'SELECT A FROM XB ORDER BY A', 1)
        self.assertEqual(sFetch['rows'], [(1, [struct.pack(o + 'i', 1)]), (1, [struct.pack(o + 'i', 2)])])
        self.assertEqual(self.mPeer.violations()[sBefore:], [])

    def test_an_unclosed_hint_is_a_syntax_error_and_nothing_runs(self):
        self.startPeer('--live-dictionary')
        sClient, c = self.client()
        self.run_statement(sClient, c, 'CREATE TABLE UH (A INTEGER, B INTEGER)')
        sInt = (2, [b'\x05\x00\x00\x00'])
        sAnswer = self.run_statement(sClient, c, 'INSERT INTO UH VALUES (?, 2) /*+ note', [sInt])
        self.assertIsInstance(sAnswer, Failure)
        self.assertEqual(sAnswer.mRecords[0][:3], ('42000', 90001, 'near "/*+": syntax error'))
        sClient.send([c.prepare(sid(-1), 'SELECT /*+ FULL(UH) A FROM UH')])
        sAnswer = readPrepare(sClient)
        self.assertIsInstance(sAnswer, Failure)
        self.assertEqual(sAnswer.mRecords[0][:3], ('42000', 90001, 'near "/*+": syntax error'))
        _, _, sFetch = self.query(sClient, c, 'SELECT COUNT(*) FROM UH', 1)
        self.assertEqual(sFetch['rows'], [(1, [b'\x80'])])

    def test_ending_a_transaction_that_ran_no_sql_succeeds_without_opening_the_store(self):
        class Store:
            mDictionary = None

            def connect(self):
                raise AssertionError('the store was opened')
        sConfig = PeerConfig(LITTLE, DEFAULT_PACKET_SIZE, Store(), Rules(), Faults(), CommandLog(None),
                             ServerState({}), threading.Event())
        sSession = Session(None, sConfig)
        sSession.mConnected = True
        for sOp in (0, 1):          # commit, rollback
            self.assertEqual(sSession._execute(9, {'op': sOp}).mStatus, 0)
        self.assertIsNone(sSession.mSql)
        # through the wire as well, before and after the session's first statement
        self.startPeer()
        sClient, c = self.client()
        for sOp in (0, 1):
            sClient.send([c.transaction(sOp)])
            self.assertIsNone(readSimple(sClient))
        self.run_statement(sClient, c, 'CREATE TABLE W (A INTEGER)')
        self.run_statement(sClient, c, 'INSERT INTO W VALUES (1)')
        sClient.send([c.transaction(0)])
        self.assertIsNone(readSimple(sClient))
        _, _, sFetch = self.query(sClient, c, 'SELECT COUNT(*) FROM W', 1)
        self.assertEqual(sFetch['rows'], [(1, [b'\xc1\x02'])])

    def test_fetch_in_blocks_from_any_position_and_closing_at_the_end(self):
        self.startPeer('--fetch-block-rows', '2', '--close-cursor-at-end')
        sClient, c = self.client()
        self.run_statement(sClient, c, 'CREATE TABLE F (A INTEGER)')
        self.run_statement(sClient, c, 'INSERT INTO F VALUES (1), (2), (3), (4), (5)')
        sClient.send([c.prepare(sid(-1), 'SELECT A FROM F ORDER BY A')])
        sId = readPrepare(sClient)['sid']
        sClient.send([c.execute(sid(sId), 1), c.sidOnly(15, REPEAT, 0), c.fetch(REPEAT, 1, 3, 2)])
        readExecute(sClient)
        readTargetType(sClient)
        sFetch = readFetch(sClient, 1)
        self.assertEqual((sFetch['blocks'], sFetch['last'], sFetch['closed']), ([2, 1], -1, 0))
        sClient.send([c.fetch(sid(sId), -2, 10)])
        sFetch = readFetch(sClient, 1)
        self.assertEqual((sFetch['first'], sFetch['blocks'], sFetch['last'], sFetch['closed']), (4, [2], 5, 1))
        sClient.send([c.fetch(sid(sId), 1, 10)])
        self.assertEqual(readFetch(sClient, 1).mRecords[0][0], '24000')

    def test_description_and_cursor_commands(self):
        self.startPeer()
        sClient, c = self.client()
        self.run_statement(sClient, c, 'CREATE TABLE D (AMOUNT NUMBER(10,2), S CHAR(3))')
        self.run_statement(sClient, c, "INSERT INTO D VALUES (1.5, 'a')")
        sClient.send([c.execDirect(sid(-1), 'SELECT AMOUNT, S FROM D', 1), c.sidOnly(15, sid(-1), 0),
                      c.fetch(sid(-1), aControl=2)])
        sId = readExecDirect(sClient)['sid']
        readTargetType(sClient)
        self.assertEqual(readFetch(sClient, 2)['rows'], [(1, [bytes.fromhex('c10233'), b'a  '])])
        sClient.send([c.sidNumber(8, sid(sId), 1, 1), c.sidNumber(8, REPEAT, 2, 0), c.sidNumber(8, REPEAT, 3, 2)])
        sClient.header()
        sTexts = [sClient.bs() for _ in range(9)]
        self.assertEqual(sTexts[4:6], [b'AMOUNT', b'AMOUNT'])
        sFields = [sClient.byte(), sClient.vi(), sClient.vi(), sClient.vi(), sClient.vi(), sClient.byte(),
                   sClient.vi(), sClient.vi(), sClient.vi(), sClient.vi()] + [sClient.byte() for _ in range(9)]
        self.assertEqual(sFields[:10], [7, 0, 10, 0, 17, 0, 0, 7, 10, 2])
        sClient.header()
        [sClient.bs() for _ in range(9)]
        self.assertEqual(sClient.byte(), 9)
        [sClient.vi() for _ in range(4)], sClient.byte(), [sClient.vi() for _ in range(4)], [sClient.byte() for _ in range(9)]
        self.assertEqual(sClient.header().mRecords[0][0], '07009')
        sClient.send([cmd(23, 3, sid(sId), bs('C1', sClient.mOrder))])
        sClient.header()
        self.assertEqual(sClient.rsid(), sId)
        sClient.send([c.sidOnly(22, sid(sId))])
        sClient.header()
        self.assertEqual((sClient.rsid(), sClient.bs()), (sId, b'C1'))
        sClient.send([cmd(24, 3, sid(sId), vi(1), vi(0))])
        sClient.header()
        self.assertEqual(sClient.rsid(), sId)
        sClient.send([cmd(24, 3, sid(sId), vi(9), vi(0))])
        self.assertEqual(sClient.header().mRecords[0][0], 'HY107')
        sClient.send([c.sidOnly(25, sid(sId))])
        self.assertIsNone(readSimple(sClient))
        sClient.send([cmd(6, 3, sid(sId), vi(1)), c.sidOnly(21, sid(sId))])
        self.assertIsNone(readSimple(sClient))
        self.assertEqual(sClient.header().mRecords[0][1], 90002)

    def test_interval_columns_describe_leading_and_fractional_precisions_apart(self):
        # field 13 carries the leading precision, field 18 (SQL_DESC_PRECISION) the
        # fractional seconds precision, 0 for an interval without seconds
        sExpected = [('DS', 'DAY TO SECOND', 3, 2, 10, 2), ('HM', 'HOUR TO MINUTE', 4, None, 11, 0),
                     ('S', 'SECOND', 5, None, 6, 6), ('YM', 'YEAR TO MONTH', 2, None, 7, 0)]
        sColumns = []
        for sName, sFields, sLeading, sScale, _, _ in sExpected:
            sColumn = {'name': sName, 'type': 'INTERVAL ' + sFields, 'interval': sFields, 'precision': sLeading}
            if sScale is not None:
                sColumn['scale'] = sScale
            sColumns.append(sColumn)
        self.startPeer(aRules={'statements': [{'match': 'SELECT INTERVALS', 'columns': sColumns, 'rows': []}]})
        sClient, c = self.client()
        sClient.send([c.execDirect(sid(-1), 'SELECT INTERVALS', 1)])
        sExec = readExecDirect(sClient)
        self.assertNotIsInstance(sExec, Failure, getattr(sExec, 'mRecords', None))
        sClient.send([c.sidNumber(8, sid(sExec['sid']), 1, 1), c.sidNumber(8, REPEAT, 2, 0),
                      c.sidNumber(8, REPEAT, 3, 0), c.sidNumber(8, REPEAT, 4, 2)])
        for sName, _, sLeading, _, sIndicator, sFraction in sExpected:
            sClient.header()
            sTexts = [sClient.bs() for _ in range(9)]
            sFields = [sClient.byte(), sClient.vi(), sClient.vi(), sClient.vi(), sClient.vi(), sClient.byte(),
                       sClient.vi(), sClient.vi(), sClient.vi(), sClient.vi()] + [sClient.byte() for _ in range(9)]
            self.assertEqual(sTexts[4], sName.encode())
            self.assertEqual((sFields[1], sFields[3], sFields[8]), (sIndicator, sLeading, sFraction), sName)

    def test_statement_attributes(self):
        self.startPeer()
        sClient, c = self.client()
        sClient.send([cmd(19, 3, sid(-1), vi(9), b'\x02', vi(30))])
        self.assertEqual(sClient.mRaw[-1][:0], b'')
        sClient.header()
        sId = sClient.rsid()
        sClient.send([cmd(18, 3, sid(sId), vi(9), vi(0))])
        sClient.header()
        self.assertEqual((sClient.rsid(), sClient.vi(), sClient.byte(), sClient.vi(), sClient.vi()), (sId, 9, 2, 30, 4))
        sClient.send([cmd(18, 3, sid(sId), vi(12), vi(0))])
        self.assertEqual(sClient.header().mRecords[0][0], 'HY092')


class PacketSplitting(PeerTest):
    def test_small_packets_carry_long_texts_and_results(self):
        for sOrder in ('little', 'big'):
            self.startPeer('--packet-size', '64', '--byte-order', sOrder)
            sClient, c = self.client()
            sText = ''.join(chr(65 + i % 26) for i in range(300))
            sSql = "SELECT '%s' AS LONGTEXT, 1 AS ONE FROM DUAL" % sText
            sClient.send([c.execDirect(sid(-1), sSql, 1), c.sidOnly(39, sid(-1), 0), c.fetch(sid(-1), aControl=2)])
            self.assertEqual(readExecDirect(sClient)['resultSet'], 1)
            sTarget = readTargetType(sClient, True)
            self.assertEqual([e[:2] for e in sTarget['columns']], [(10, 'LONGTEXT'), (7, 'ONE')])
            sFetch = readFetch(sClient, 2)
            self.assertEqual(sFetch['rows'], [(1, [sText.encode(), b'\xc1\x02'])])
            self.assertTrue(all(len(p) <= 64 for p in sClient.mRaw))
            self.assertGreater(len(sClient.mRaw), 8)
            self.assertEqual(self.logLines()[3][5], sSql)
            sClient.close()
            self.mPeer.stop()

    def test_large_packets_carry_a_long_value_with_a_four_byte_prefix(self):
        self.startPeer('--packet-size', '65536', '--byte-order', 'big')
        sClient, c = self.client()
        sValue = b'v' * 40000
        sClient.send([c.bindData(sid(-1), [(11, [sValue])]), c.execDirect(sid(-1), 'SELECT ? FROM DUAL', 1),
                      c.sidOnly(15, sid(-1), 0), c.fetch(sid(-1), aControl=2)])
        readSimple(sClient)
        readExecDirect(sClient)
        readTargetType(sClient)
        self.assertEqual(readFetch(sClient, 1)['rows'], [(1, [sValue])])
        self.assertTrue(any(bytes.fromhex('ff00009c40') in p for p in sClient.mRaw))

    def test_a_client_packet_beyond_the_agreed_size_ends_the_connection(self):
        self.startPeer('--packet-size', '64')
        self.mExpectViolations = True
        sClient, c = self.client()
        sClient.mPacketSize = 128      # the client misbehaves
        sClient.send([c.execDirect(sid(-1), 'SELECT ' + '1' * 90 + ' FROM DUAL')])
        with self.assertRaises((EOFError, ConnectionError)):
            sClient.header()
        self.assertEqual(self.logLines()[-1][2], 'ProtocolError')



class ClientRules(PeerTest):
    """The peer refuses what the protocol forbids a client to send: each case is one message, served,
    closed with a ProtocolError that names the breach, or (values that do not match the text) answered
    as the server answers it, 07002 for the execution with the link kept (CLIENT_RULES in
    peerlib/session.py)."""

    INSERT = 'INSERT INTO CR VALUES (: v, :w)'

    def cases(self, c, aPrepared):
        sInt = (2, [b'\x05\x00\x00\x00'])
        p = sid(aPrepared)
        return [
            # (what, message, the breach's text or None when it is served, how a breach is answered)
            ('commit alone', [c.transaction(0)], None, None),
            ('commit closing an execution', [c.execDirect(sid(-1), 'SELECT 1 FROM DUAL', 1), c.transaction(0)],
             None, None),
            ('a close ahead of an execution', [c.sidOnly(25, p), c.execDirect(sid(-1), 'SELECT 1 FROM DUAL')],
             None, None),
            ('a close sharing an explicit commit', [c.sidOnly(25, p), c.transaction(0)],
             'Transaction does not stand alone: CloseCursor Transaction', CLOSED),
            ('a commit before an execution', [c.transaction(0), c.execDirect(sid(-1), 'SELECT 1 FROM DUAL')],
             'Transaction does not stand alone', CLOSED),
            ('a commit closing parameter types only', [c.bindType(sid(-1), 1, 1, 2), c.transaction(0)],
             'Transaction does not stand alone: BindType Transaction', CLOSED),
            ('types flag without BindType', [c.execDirect(sid(-1), 'SELECT 1 FROM DUAL', aParamTypes=1)],
             'ExecDirect says parameter types 1 with no BindType', CLOSED),
            ('types flag clear after BindType',
             [c.bindType(sid(-1), 1, 1, 2), c.bindType(sid(-1), 2, 1, 2), c.bindData(sid(-1), [sInt, sInt]),
              c.execDirect(sid(-1), self.INSERT)],
             'ExecDirect says parameter types 0 with a BindType', CLOSED),
            ('types flag with BindType',
             [c.bindType(sid(-1), 1, 1, 2), c.bindType(sid(-1), 2, 1, 2), c.bindData(sid(-1), [sInt, sInt]),
              c.execDirect(sid(-1), self.INSERT, aParamTypes=1)], None, None),
            ('a value short', [c.bindData(sid(-1), [sInt]), c.execDirect(sid(-1), self.INSERT)],
             'BindData with 1 parameters for a text of 2', REFUSED),
            ('an indicator is no parameter of its own',
             [c.bindData(sid(-1), [sInt, sInt]), c.execDirect(sid(-1), 'SELECT :a :i, :b INDICATOR :j FROM DUAL')],
             None, None),
            ('a value over', [c.bindData(sid(-1), [sInt, sInt]), c.execDirect(sid(-1), 'SELECT :a :i FROM DUAL')],
             'BindData with 2 parameters for a text of 1', REFUSED),
            ('a line comment hides no marker',
             [c.bindData(sid(-1), [sInt]), c.execDirect(sid(-1), "SELECT ?, // it's\n ? FROM DUAL")],
             'BindData with 1 parameters for a text of 2', REFUSED),
            ('the prepared text counts for an Execute', [c.bindData(p, [sInt]), c.execute(p)],
             'BindData with 1 parameters for a text of 0', REFUSED),
            ('no values at all', [c.execDirect(sid(-1), self.INSERT)],
             'ExecDirect of a text of 2 parameters with no value for 1, 2 (no BindData)', REFUSED),
            ('first Execute says 0', [c.execute(p, aFirst=0)],
             'Execute says first execution 0 with no Execute of its call before it', CLOSED),
            ('rows of one call', [c.execute(p, 1), c.execute(p, 3, 0)], None, None),
            ('a second first Execute', [c.execute(p, 1), c.execute(p, 3, 1)],
             'Execute says first execution 1 after an Execute of its statement', CLOSED),
        ]

    def prepared(self):
        """A new client and a statement on it that has a text to execute."""
        sClient, c = self.client()
        sClient.send([c.execDirect(sid(-1), 'SELECT 1 FROM DUAL')])
        sResult = readExecDirect(sClient)
        self.assertNotIsInstance(sResult, Failure)
        return sClient, c, sResult['sid']

    def test_each_rule_serves_what_keeps_it_and_answers_a_breach(self):
        self.startPeer()
        self.mExpectViolations = True
        sClient, c = self.client()
        sClient.send([c.execDirect(sid(-1), 'CREATE TABLE CR (A INTEGER, B INTEGER)', 1), c.transaction(0)])
        readExecDirect(sClient)
        readSimple(sClient)
        for i in range(len(self.cases(c, 1))):
            sClient, c, sStmt = self.prepared()
            sWhat, sMessage, sBreach, sAnswer = self.cases(c, sStmt)[i]
            with self.subTest(sWhat):
                sBefore = len(self.mPeer.violations())
                sClient.send(sMessage)
                if sBreach is None:
                    sClient.header()
                    self.assertEqual(self.mPeer.violations()[sBefore:], [])
                    continue
                if sAnswer is CLOSED:
                    with self.assertRaises(Exception):
                        sClient.header()
                else:
                    # the values' commands are served, the execution refused, and the session goes on
                    sResults = [sClient.header() for _ in sMessage]
                    self.assertTrue(all(not isinstance(r, Failure) for r in sResults[:-1]), sResults)
                    self.assertEqual((sResults[-1].mStatus, [r[:2] for r in sResults[-1].mRecords]),
                                     (2, [('07002', 16060)]))
                    sClient.send([c.execDirect(sid(-1), 'SELECT 1 FROM DUAL')])
                    self.assertNotIsInstance(readExecDirect(sClient), Failure)
                self.assertIn(sBreach, ' '.join(self.mPeer.violations()[sBefore:]))

    def test_a_call_split_in_row_chunks_goes_on_with_first_execution_0(self):
        self.startPeer('--log-messages')
        sClient, c, sStmt = self.prepared()
        sClient.send([c.execute(sid(sStmt), 1, 1), c.execute(sid(sStmt), 2, 0)])
        sClient.send([c.execute(sid(sStmt), 1, 0), c.execute(sid(sStmt), 2, 0), c.transaction(0)])
        # the commit closes the call: the peer read both messages whole
        for _ in range(500):
            if any(l[2] == 'Transaction' for l in self.logLines()):
                break
            time.sleep(0.01)
        self.assertEqual([(l[2], l[5], l[7]) for l in self.logLines()[-5:]],
                         [('Execute', 'first=1', '5'), ('Execute', 'first=0', '5'), ('Execute', 'first=0', '6'),
                          ('Execute', 'first=0', '6'), ('Transaction', 'commit', '6')])
        self.assertEqual(self.mPeer.violations(), [])



class ParameterValues(PeerTest):
    """An execution runs only with a value for every parameter of its text that is not for output
    only, sent for that execution: otherwise the server refuses it with 07002 (16060), runs nothing of
    it and keeps the session, and the breach is the client's."""

    TEXT = 'INSERT INTO PV VALUES (?, :w)'

    def setUp(self):
        self.startPeer()
        self.sClient, self.c = self.client()
        self.sClient.send([self.c.execDirect(sid(-1), 'CREATE TABLE PV (A INTEGER, B INTEGER)', 1),
                           self.c.transaction(0)])
        readExecDirect(self.sClient)
        readSimple(self.sClient)

    def value(self, aNumber):
        return (2, [struct.pack(self.sClient.mOrder + 'i', aNumber)])

    def rows(self):
        """The table's rows as (A, B) numbers, and no breach in reading them."""
        c, o = self.c, self.sClient.mOrder
        self.sClient.send([c.execDirect(sid(-1), 'SELECT A, B FROM PV ORDER BY A, B', 1), c.sidOnly(15, sid(-1), 0),
                           c.fetch(sid(-1), aControl=2)])
        readExecDirect(self.sClient)
        readTargetType(self.sClient)
        return [tuple(struct.unpack(o + 'i', v)[0] if v else None for v in r) for _, r in
                readFetch(self.sClient, 2)['rows']]

    def answers(self, aMessage):
        """Sends one message and reads a result header per command: (type, status, SQLSTATE and code of
        the first record); a command's fields are read only for the few the cases need none of."""
        self.sClient.send(aMessage)
        sOut = []
        for _ in aMessage:
            sHead = self.sClient.header()
            if isinstance(sHead, Failure):
                sOut.append((sHead.mType, sHead.mStatus) + (sHead.mRecords[0][:2] if sHead.mRecords else ()))
                continue
            sOut.append((sHead[0], sHead[1]))
            if sHead[0] == 11:                    # ExecDirect: the rest of its result
                self.sClient.rsid(), self.sClient.vi(), self.sClient.vi()
                [self.sClient.byte() for _ in range(6)]
                [self.sClient.vi() for _ in range(max(0, self.sClient.sbyte()))]
            elif sHead[0] == 20:                  # NumParams
                self.sClient.vi()
            elif sHead[0] == 16:                  # BindType
                self.sClient.rsid()
            elif sHead[0] == 13:                  # GetOutBindData
                self.sClient.byte(), self.sClient.bs()
        return sOut

    def test_an_execution_with_a_value_missing_is_refused_and_nothing_of_it_runs(self):
        c = self.c
        v = self.value
        sRefused = (11, 2, '07002', 16060)
        # (what, message, answers, rows stored by it, the violation's text or None)
        sCases = (
            ('no BindData', [c.execDirect(sid(-1), self.TEXT)], [sRefused], [],
             'ExecDirect of a text of 2 parameters with no value for 1, 2 (no BindData)'),
            ('a value fewer', [c.bindData(sid(-1), [v(1)]), c.execDirect(sid(-1), self.TEXT)],
             [(17, 0), sRefused], [], 'BindData with 1 parameters for a text of 2'),
            ('a section without input for a parameter bound for input',
             [c.bindType(sid(-1), 1, 1, 2), c.bindType(sid(-1), 2, 1, 2), c.bindData(sid(-1), [v(1), None]),
              c.execDirect(sid(-1), self.TEXT, aParamTypes=1)],
             [(16, 0), (16, 0), (17, 0), sRefused], [], 'with no value for 2: INSERT'),
            ('the second row of an array without its BindData',
             [c.bindData(sid(-1), [v(1), v(2)]), c.execDirect(sid(-1), self.TEXT, 1), c.sidOnly(20, sid(-1), 2),
              c.execDirect(sid(-1), self.TEXT, 1), c.sidOnly(20, sid(-1), 2), c.transaction(0)],
             [(17, 0), (11, 0), (20, 0), sRefused, (20, 4), (9, 0)], [(1, 2)],
             'with no value for 1, 2 (no BindData)'),
            ('every row with its values', [c.bindData(sid(-1), [v(3), v(4)]), c.execDirect(sid(-1), self.TEXT, 1),
                                           c.sidOnly(20, sid(-1), 2), c.bindData(sid(-1), [v(5), v(6)]),
                                           c.execDirect(sid(-1), self.TEXT, 1), c.sidOnly(20, sid(-1), 2)],
             [(17, 0), (11, 0), (20, 0), (17, 0), (11, 0), (20, 0)], [(3, 4), (5, 6)], None),
            ('one BindData for all rows of an atomic array',
             [c.bindData(sid(-1), [(2, v(7)[1] + v(9)[1]), (2, v(8)[1] + v(10)[1])], 2), c.execDirect(sid(-1), self.TEXT)],
             [(17, 0), (11, 0)], [(7, 8), (9, 10)], None),
            ('a text without parameters needs no BindData', [c.execDirect(sid(-1), 'DELETE FROM PV WHERE A < 0')],
             [(11, 0)], [], None),
        )
        for sWhat, sMessage, sAnswers, sStored, sBreach in sCases:
            with self.subTest(sWhat):
                self.mExpectViolations = self.mExpectViolations or sBreach is not None
                sBefore, sRowsBefore = len(self.mPeer.violations()), self.rows()
                self.assertEqual(self.answers(sMessage), sAnswers)
                self.assertEqual(self.rows(), sorted(sRowsBefore + sStored))
                sLines = self.mPeer.violations()[sBefore:]
                if sBreach is None:
                    self.assertEqual(sLines, [])
                else:
                    self.assertEqual(len(sLines), 1, sLines)
                    self.assertIn(sBreach, sLines[0])

    def executed(self, aFirst, aSecond):
        """A new statement that ran the text with two values: its id."""
        self.sClient.send([self.c.bindData(sid(-1), [self.value(aFirst), self.value(aSecond)]),
                           self.c.execDirect(sid(-1), self.TEXT)])
        self.assertIsNone(readSimple(self.sClient))
        return readExecDirect(self.sClient)['sid']

    def test_a_statement_never_runs_on_the_values_of_its_earlier_execution(self):
        c = self.c
        self.mExpectViolations = True
        sHeld = self.executed(1, 2)
        for sWhat, sMessage in (('again', [c.execDirect(sid(sHeld), self.TEXT)]),
                                ('after a reset', [c.sidNumber(6, sid(sHeld), 3), c.execDirect(sid(sHeld), self.TEXT)]),
                                ('executed as prepared', [c.execute(sid(sHeld))])):
            with self.subTest(sWhat):
                sBefore = len(self.mPeer.violations())
                self.assertEqual(self.answers(sMessage)[-1], (sMessage[-1][0][0], 2, '07002', 16060))
                self.assertEqual(len(self.mPeer.violations()[sBefore:]), 1)
        self.assertEqual(self.rows(), [(1, 2)])

    def test_values_the_server_could_not_take_are_none(self):
        # a value image of the wrong size fails its BindData: the execution it was for is refused, and the
        # statement's earlier values are not taken in its place (the client did send a value: no breach)
        sHeld = self.executed(1, 2)
        self.assertEqual(self.answers([self.c.bindData(sid(sHeld), [(2, [b'\x01\x02\x03']), self.value(4)]),
                                       self.c.execDirect(sid(sHeld), self.TEXT)]),
                         [(17, 2, '22018', 90010), (11, 2, '07002', 16060)])
        self.assertEqual(self.rows(), [(1, 2)])

    def test_parameters_for_output_only_take_no_value(self):
        c = self.c
        sInto = 'SELECT 1 + 1 INTO ? FROM DUAL WHERE 2 > ?'
        # (what, message, answers): served without a breach
        sCases = (
            ('bound for output, no BindData',
             [c.bindType(sid(-1), 1, 4, 2), c.bindType(sid(-1), 2, 4, 2), c.execDirect(sid(-1), sInto, 1, 1),
              c.sidNumber(13, sid(-1), 1, 2)],
             [(16, 0), (16, 0), (11, 0), (13, 0)]),
            ('a section without input for the output, a value for the input',
             [c.bindType(sid(-1), 1, 4, 2), c.bindType(sid(-1), 2, 1, 2), c.bindData(sid(-1), [None, self.value(1)]),
              c.execDirect(sid(-1), sInto, 1, 1), c.sidNumber(13, sid(-1), 1, 2)],
             [(16, 0), (16, 0), (17, 0), (11, 0), (13, 0)]),
        )
        for sWhat, sMessage, sAnswers in sCases:
            with self.subTest(sWhat):
                self.assertEqual(self.answers(sMessage), sAnswers)
        self.assertEqual(self.mPeer.violations(), [])


class HeldStatements(PeerTest):
    """A statement is the client's from the first delivered result that hands it its id until it drops
    it (FreeStmt 1): a Disconnect that finds one is the client's breach, and is served as the server
    serves it."""

    def disconnect(self, aClient):
        aClient.send([cmd(3, 3)])
        self.assertEqual(aClient.header()[:2], (3, 0))

    def test_a_disconnect_with_a_statement_held_is_a_breach(self):
        self.startPeer()
        self.mExpectViolations = True
        sInt = (2, [b'\x05\x00\x00\x00'])
        sQuery = lambda c, h: c.execDirect(sid(-1), 'SELECT 1 FROM DUAL')
        # (what, the messages before the Disconnect, each a list of commands made of the Commands and the
        # last statement id handed out, and the number of statements the breach names, 0 for none)
        sCases = (
            ('nothing made', [], 0),
            ('an executed statement', [[sQuery]], 1),
            ('an executed statement dropped', [[sQuery], [lambda c, h: c.sidNumber(6, sid(h), 1)]], 0),
            ('a statement whose parameters were reset', [[sQuery], [lambda c, h: c.sidNumber(6, sid(h), 3)]], 1),
            ('a statement whose cursor closed', [[sQuery], [lambda c, h: c.sidOnly(25, sid(h))]], 1),
            ('a failed Prepare on a new statement',
             [[lambda c, h: c.prepare(sid(-1), 'SELECT * FROM NO_SUCH_TABLE')]], 0),
            ('a failed ExecDirect on a new statement',
             [[lambda c, h: c.execDirect(sid(-1), 'SELECT * FROM NO_SUCH_TABLE')]], 0),
            ('a failed ExecDirect whose BindType named the statement',
             [[lambda c, h: c.bindType(sid(-1), 1, 1, 2), lambda c, h: c.bindData(sid(-1), [sInt]),
               lambda c, h: c.execDirect(sid(-1), 'SELECT * FROM NO_SUCH_TABLE WHERE A = ?', aParamTypes=1)]], 1),
            ('a statement only an attribute was set on',
             [[lambda c, h: cmd(19, 3, sid(-1), vi(9), b'\x02', vi(30))]], 1),
            ('two statements', [[sQuery], [sQuery]], 2),
        )
        for sWhat, sMessages, sHeld in sCases:
            with self.subTest(sWhat):
                sClient, c = self.client()
                sBefore = len(self.mPeer.violations())
                for sMessage in sMessages:
                    sClient.send([f(c, self.lastId()) for f in sMessage])
                    self.skipAnswer(sClient)
                sClient.send([cmd(3, 3)])
                self.assertEqual(sClient.header()[:2], (3, 0))
                sLines = self.mPeer.violations()[sBefore:]
                if not sHeld:
                    self.assertEqual(sLines, [])
                else:
                    self.assertEqual(len(sLines), 1, sLines)
                    self.assertIn('Disconnect while the server holds %d statements the client never freed' % sHeld,
                                  sLines[0])

    def test_a_drop_the_server_refused_leaves_the_client_nothing_to_free(self):
        self.startPeer('--fault', 'refuse=FreeStmt')
        sClient, c = self.client()
        sClient.send([c.execDirect(sid(-1), 'SELECT 1 FROM DUAL')])
        sHeld = readExecDirect(sClient)['sid']
        sClient.send([c.sidNumber(6, sid(sHeld), 1)])
        self.assertEqual(sClient.header().mRecords[0][:2], ('HY000', 90210))
        sClient.send([cmd(3, 3)])
        self.assertEqual(sClient.header()[:2], (3, 0))
        self.assertEqual(self.mPeer.violations(), [])

    def lastId(self):
        """The statement id the last command stood for, 0 before any."""
        return max([int(l[4]) for l in self.logLines() if l[4].isdigit()] or [0])

    @staticmethod
    def skipAnswer(aClient):
        """Reads the answer to one message whatever it carries."""
        while not aClient.recvPacket() & 0x80:
            pass
        aClient.mPos = len(aClient.mPayload)

if __name__ == '__main__':
    unittest.main()
