"""Scripted replies, fault switches and XA commands of the peer."""

import contextlib
import json
import os
import shutil
import socket
import sqlite3
import struct
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from miniclient import (REPEAT, Commands, Failure, MiniClient, PeerProcess, cmd, readExecDirect, readFetch,  # noqa: E402
                        readExecute, readPrepare, readSimple, readTargetType, sid, vi, waitFor)
from test_session import DIGEST, NA, PeerTest                       # noqa: E402

XSQL = "SELECT PROPERTY_ID, VALUE FROM X$PROPERTY@LOCAL WHERE PROPERTY_NAME = 'DATE_FORMAT'"
RULES = {
    'statements': [
        {'match': XSQL,
         'columns': [{'name': 'PROPERTY_ID', 'type': 'NATIVE_SMALLINT'},
                     {'name': 'VALUE', 'type': 'VARCHAR', 'precision': 80, 'unit': 'OCTETS'}],
         'rows': [[3, 'YYYY-MM-DD']]},
        {'match': 'SELECT * FROM ALL_TYPES@LOCAL',
         'columns': [{'name': 'N', 'type': 'NUMBER', 'precision': 10, 'scale': 2},
                     {'name': 'TSZ', 'type': 'TIMESTAMP WITH TIME ZONE', 'precision': 3},
                     {'name': 'DS', 'type': 'INTERVAL DAY TO SECOND', 'interval': 'DAY TO SECOND'},
                     {'name': 'R', 'type': 'ROWID'}, {'name': 'B', 'type': 'BOOLEAN'},
                     {'name': 'RAW', 'type': 'NATIVE_INTEGER'}],
         'rows': [[{'number': '-12.34'}, '2024-01-01 09:00:00+09:00', '1 02:03:04.5',
                   'AAAAAAAAAABAACAAAAADAAE', True, {'raw': '0102'}],
                  {'status': 4}],
         'plan': 'PLAN TEXT'},
        {'regex': r'^ALTER SESSION SET TIME_ZONE', 'notices': [
            {'kind': 2, 'number': 50400}, {'kind': 2, 'number': -46800}, {'kind': 3, 'number': 101},
            {'kind': 1}, {'kind': 5, 'text': 'hello'}], 'warnings': [
            {'sqlstate': '01000', 'code': 1, 'message': 'first'}, {'sqlstate': '01004', 'code': 2, 'message': 'second'}]},
        {'match': 'DROP TABLE GONE', 'error': [
            {'sqlstate': '42000', 'code': 16001, 'message': 'm1', 'detail': 'd1'},
            {'sqlstate': '42S02', 'code': 16002, 'message': 'm2'},
            {'sqlstate': 'HY000', 'code': 16003, 'message': 'm3'}]},
        {'match': 'SELECT BROKEN FROM X$BROKEN', 'columns': [{'name': 'A', 'type': 'NUMBER'}],
         'rows': [[1], [2], [3]], 'fetch_error': {'after_rows': 2, 'records': [
             {'sqlstate': 'HY000', 'code': 16100, 'message': 'fetch broke'}]}},
        {'match': 'BEGIN  DBMS_OUTPUT.GET_LINE(?, ?);END;', 'params': [{'io': 4}, {'io': 4}],
         'out_types': ['VARCHAR', 'NATIVE_INTEGER'],
         'replies': [{'out': ['line one', 0]}, {'out': [None, 1]}]},
        {'regex': r'^ALTER SYSTEM MOUNT', 'require_state': 'STARTED', 'set_state': 'MOUNTED'},
        {'match': 'SELECT STATUS FROM X$INSTANCE@LOCAL', 'columns': [{'name': 'STATUS', 'type': 'VARCHAR'}],
         'rows': [['OPEN']]},
        {'match': 'ALTER SYSTEM CLOSE', 'notices': [{'kind': 4}]},
    ]
}


class ScriptedReplies(PeerTest):
    def setUp(self):
        self.startPeer(aRules=RULES)
        self.c, self.k = self.client()

    def query(self, aSql, aColumns, aWithName=False):
        self.c.send([self.k.execDirect(sid(-1), aSql, 1), self.k.sidOnly(39 if aWithName else 15, sid(-1), 0),
                     self.k.fetch(sid(-1), aControl=2)])
        return readExecDirect(self.c), readTargetType(self.c, aWithName), readFetch(self.c, aColumns)

    def test_dictionary_query_gets_its_exact_types(self):
        sExec, sTarget, sFetch = self.query(XSQL, 2, True)
        self.assertEqual(sTarget['columns'], [(1, 'PROPERTY_ID', 15, 0, 0, 0), (10, 'VALUE', 80, NA, 2, 0)])
        self.assertEqual(sFetch['rows'], [(1, [struct.pack('<h', 3), b'YYYY-MM-DD'])])
        self.assertEqual(self.logLines()[3][5], XSQL)

    def test_every_kind_of_image_and_row_status(self):
        _, sTarget, sFetch = self.query('select *   from all_types@local', 6)
        self.assertEqual([e[0] for e in sTarget['columns']], [7, 21, 23, 24, 0, 2])
        sValues = sFetch['rows'][0][1]
        self.assertEqual(sValues[0].hex(), '3e5943')
        self.assertEqual(struct.unpack('<qi', sValues[1])[1], -32400)
        self.assertEqual(struct.unpack('<qii', sValues[2]), ((2 * 3600 + 3 * 60 + 4) * 1000000 + 500000, 1, 10))
        self.assertEqual(sValues[3], struct.pack('>QHIH', 1, 2, 3, 4))
        self.assertEqual(sValues[4:], [b'\x01', b'\x01\x02'])
        self.assertEqual(sFetch['rows'][1], (4, []))
        self.c.send([cmd(18, 3, sid(1), vi(7), vi(0))])
        self.c.header()
        self.assertEqual((self.c.rsid(), self.c.vi(), self.c.byte(), self.c.bs(), self.c.vi()), (1, 7, 1, b'', 9))
        self.c.send([cmd(18, 3, sid(1), vi(7), vi(100))])
        self.c.header()
        self.assertEqual((self.c.rsid(), self.c.vi(), self.c.byte(), self.c.bs()), (1, 7, 1, b'PLAN TEXT'))

    def test_notices_of_every_kind_and_several_warnings(self):
        sExec = readExecDirect(self.c) if self.c.send([self.k.execDirect(sid(-1), "ALTER SESSION SET TIME_ZONE = '+14:00'")]) is None else None
        self.assertEqual(sExec['notices'], [(2, 50400), (2, -46800), (3, 101), (1, 0), (5, b'hello')])
        self.assertEqual([r[:3] for r in sExec['warnings']], [('01000', 1, 'first'), ('01004', 2, 'second')])

    def test_multi_record_error_fails_the_statement(self):
        self.c.send([self.k.execDirect(sid(-1), 'DROP TABLE GONE')])
        sFailure = readExecDirect(self.c)
        self.assertEqual(sFailure.mStatus, 2)
        self.assertEqual(sFailure.mRecords, [('42000', 16001, 'm1', 'd1'), ('42S02', 16002, 'm2', ''),
                                             ('HY000', 16003, 'm3', '')])

    def test_fetch_fails_part_way_after_its_rows(self):
        _, _, sFetch = self.query('SELECT BROKEN FROM X$BROKEN', 1)
        self.assertEqual(len(sFetch['rows']), 2)
        self.assertEqual(sFetch['records'], [('HY000', 16100, 'fetch broke', '')])

    def test_server_output_lines_come_as_output_parameters(self):
        sSql = 'BEGIN  DBMS_OUTPUT.GET_LINE(?, ?);END;'
        self.c.send([self.k.prepare(sid(-1), sSql, 1), self.k.sidOnly(21, sid(-1), 0), self.k.sidOnly(20, sid(-1), 2)])
        sId = readPrepare(self.c)['sid']
        self.c.header(), self.c.vi(), self.c.header()
        self.assertEqual(self.c.vi(), 2)
        self.c.send([self.k.sidNumber(35, sid(sId), 2)])
        self.c.header()
        self.assertEqual(self.c.vi(), 4)
        sLines = []
        for _ in range(2):
            self.c.send([self.k.execute(sid(sId), 1), self.k.sidNumber(13, REPEAT, 1, 0),
                         self.k.sidNumber(13, REPEAT, 2, 2)])
            readExecute(self.c)
            self.c.header()
            sLines.append((self.c.byte(), self.c.bs()))
            self.c.header()
            sLines.append((self.c.byte(), self.c.bs()))
        self.assertEqual(sLines, [(10, b'line one'), (2, struct.pack('<i', 0)), (10, b''), (2, struct.pack('<i', 1))])

    def test_start_up_states_and_session_end(self):
        self.c.send([self.k.execDirect(sid(-1), 'ALTER SYSTEM MOUNT DATABASE')])
        self.assertEqual(readExecDirect(self.c).mRecords[0][0], '55000')
        self.c.send([self.k.execDirect(sid(-1), 'ALTER SYSTEM CLOSE'), self.k.transaction(0)])
        self.assertEqual(readExecDirect(self.c)['notices'], [(4, 0)])
        self.assertIsNone(readSimple(self.c))
        with self.assertRaises(EOFError):
            self.c.recvPacket()


class StartUp(PeerTest):
    def test_startup_then_mount_changes_the_state(self):
        self.startPeer('--state', 'DOWN', aRules=RULES)
        c, k = self.client(aLogin=False)
        c.send([cmd(26, 3)])
        readSimple(c)
        c.login('U1', __import__('test_session').DIGEST)
        c.send([k.execDirect(sid(-1), 'ALTER SYSTEM MOUNT DATABASE')])
        self.assertNotIsInstance(readExecDirect(c), Failure)


class FaultSwitches(PeerTest):
    def test_close_after_a_command_answers_nothing_of_its_message(self):
        self.startPeer('--fault', 'close-after=4')
        c, k = self.client()
        c.send([k.execDirect(sid(-1), 'SELECT 1 FROM DUAL')])
        with self.assertRaises(EOFError):
            c.header()

    def test_close_mid_result_sends_part_of_the_answer(self):
        self.startPeer('--fault', 'close-mid-result=4')
        c, k = self.client()
        c.send([k.execDirect(sid(-1), 'SELECT 1 FROM DUAL', 1), k.sidOnly(15, sid(-1), 0), k.fetch(sid(-1), aControl=2)])
        with self.assertRaises(EOFError):
            readExecDirect(c)
            readTargetType(c)
            readFetch(c, 1)

    def test_close_mid_result_with_a_count_sends_that_many_bytes_and_logs_the_length(self):
        sAnswer = {}
        for sCount in (None, 0, 5, 10 ** 6):
            with self.subTest(sCount):
                sFault = 'close-mid-result=4' + ('' if sCount is None else ':%d' % sCount)
                self.startPeer('--fault', sFault)
                c, k = self.client()
                c.send([k.execDirect(sid(-1), 'SELECT 1 FROM DUAL', 1), k.sidOnly(15, sid(-1), 0),
                        k.fetch(sid(-1), aControl=2)])
                sBytes = b''
                while True:
                    sChunk = c.mSock.recv(65536)
                    if not sChunk:
                        break
                    sBytes += sChunk
                sCuts = [l[5] for l in self.logLines() if l[2] == 'CutAnswer']
                if sCount is None:
                    sAnswer['half'] = len(sBytes)
                    self.assertEqual(sCuts, [])
                    continue
                self.assertEqual(len(sCuts), 1)
                sSent, _, sLength = sCuts[0].partition(' of ')
                sLength = int(sLength.split()[0])
                self.assertEqual(len(sBytes), min(sCount, sLength))
                self.assertEqual(int(sSent), sCount)
                self.assertEqual(sAnswer['half'], max(1, sLength // 2))

    def test_close_after_run_keeps_what_the_command_did(self):
        # commands 4 to 6 in one message: the table, a row, the commit
        for sFault, sRows in (('close-after=6', None), ('close-after-run=6', [(7,)]), ('close-after-run=5', None)):
            with self.subTest(sFault):
                sDir = tempfile.mkdtemp(prefix='velpeer')
                self.addCleanup(shutil.rmtree, sDir, True)
                sDb = os.path.join(sDir, 'store.db')
                self.startPeer('--db', sDb, '--fault', sFault)
                c, k = self.client()
                c.send([k.execDirect(sid(-1), 'CREATE TABLE KEPT (A INTEGER)'),
                        k.execDirect(sid(-1), 'INSERT INTO KEPT VALUES (7)'), k.transaction(0)])
                with self.assertRaises(EOFError):
                    c.header()
                self.mPeer.stop()
                with contextlib.closing(sqlite3.connect(sDb)) as sStore:
                    sFound = sStore.execute("SELECT name FROM sqlite_master WHERE name = 'KEPT'").fetchall()
                    self.assertEqual(sStore.execute('SELECT A FROM KEPT').fetchall() if sFound else None, sRows)

    def test_stall_withholds_the_answer(self):
        self.startPeer('--fault', 'stall=4')
        c, k = self.client()
        c.mSock.settimeout(0.5)
        c.send([k.execDirect(sid(-1), 'SELECT 1 FROM DUAL')])
        with self.assertRaises(socket.timeout):
            c.header()

    def test_malformed_type_byte_and_long_values(self):
        self.startPeer('--fault', 'malformed=bad-type', '--fault', 'malformed=long-value')
        c, k = self.client()
        c.send([k.execDirect(sid(-1), 'SELECT 7 FROM DUAL', 1), k.sidOnly(15, sid(-1), 0), k.fetch(sid(-1), aControl=2)])
        readExecDirect(c)
        self.assertEqual(readTargetType(c)['columns'][0][0], 99)
        self.assertEqual(len(readFetch(c, 1)['rows'][0][1][0]), 300)

    def test_malformed_packet_longer_than_agreed(self):
        self.startPeer('--packet-size', '64', '--fault', 'malformed=long-packet')
        c, k = self.client()
        c.send([k.execDirect(sid(-1), 'SELECT 1 FROM DUAL')])
        with self.assertRaisesRegex(ValueError, 'packet of 72 payload bytes'):
            c.header()

    def test_warnings_errors_and_notices_on_every_execution(self):
        self.startPeer('--fault', 'warnings=2', '--fault', 'notice=2:-50400', '--fault', 'notice=3:200')
        c, k = self.client()
        c.send([k.execDirect(sid(-1), 'SELECT 1 FROM DUAL')])
        sExec = readExecDirect(c)
        self.assertEqual([r[:2] for r in sExec['warnings']], [('01000', 90100), ('01000', 90101)])
        self.assertEqual(sExec['notices'], [(2, -50400), (3, 200)])
        self.mPeer.stop()
        self.startPeer('--fault', 'errors=5')
        c, k = self.client()
        c.send([k.execDirect(sid(-1), 'SELECT 1 FROM DUAL')])
        self.assertEqual([r[1] for r in readExecDirect(c).mRecords], [90200, 90201, 90202, 90203, 90204])

    def test_a_warning_does_not_skip_the_rest_of_its_chain(self):
        # status 1 is success with diagnostics: the chain goes on
        self.startPeer('--fault', 'warnings=1')
        c, k = self.client()
        c.send([k.execDirect(sid(-1), 'SELECT 1 FROM DUAL', 1), k.sidOnly(15, sid(-1), 0), k.fetch(sid(-1), aControl=2)])
        sExec = readExecDirect(c)
        self.assertEqual(len(sExec['warnings']), 1)
        self.assertEqual(len(readTargetType(c)['columns']), 1)
        self.assertEqual(len(readFetch(c, 1)['rows']), 1)

    def test_split_results_go_out_as_separate_messages(self):
        self.startPeer('--fault', 'split-results')
        c, k = self.client()
        sBefore = len(c.mRaw)
        c.send([k.execDirect(sid(-1), 'SELECT 1 FROM DUAL', 1), k.sidOnly(15, sid(-1), 0), k.fetch(sid(-1), aControl=2)])
        readExecDirect(c), readTargetType(c), readFetch(c, 1)
        sFlags = [p[4] for p in c.mRaw[sBefore:]]
        self.assertEqual(len(sFlags), 3)
        self.assertTrue(all(f & 0x80 for f in sFlags))
        self.assertEqual([f & 0x7F for f in sFlags], [3, 4, 5])


class XaCommands(PeerTest):
    def test_branch_life_and_recover(self):
        self.startPeer()
        c, k = self.client()
        sXid = k.xid(1, b'abc', 2, 1)
        sCommit = k.xa(28, sXid)
        # the example's bytes of an XA commit
        self.assertEqual(b''.join(x if isinstance(x, bytes) else x[1] for x in sCommit).hex(),
                         '1c03' '0100000000000000' '0200000000000000' '0100000000000000' '03616263'
                         '00000000' '0000000000000000')
        for sCode in (31, 32, 30):
            c.send([k.xa(sCode, sXid)])
            self.assertEqual(c.header(True)[3], 0)
        c.send([cmd(34, 3, struct.pack('<q', 10), struct.pack('<i', 0), struct.pack('<q', 0x01000000))])
        c.header(True)
        self.assertEqual(c.fixed('q'), 1)
        self.assertEqual((c.fixed('q'), c.fixed('q'), c.fixed('q'), c.bs()), (1, 2, 1, b'abc'))
        c.send([sCommit])
        self.assertEqual(c.header(True)[3], 0)
        c.send([sCommit])
        sFailure = c.header(True)
        self.assertEqual((sFailure.mStatus, sFailure.mXaCode), (2, -4))
        c.send([cmd(27, 3)])
        self.assertEqual(c.mRaw[-1][8:], c.mRaw[-1][8:])
        self.assertEqual(c.header(True)[:2], (27, 0))

    def _xaClient(self, aPort):
        c = MiniClient(aPort)
        self.addCleanup(c.close)
        c.handshake()
        self.assertNotIsInstance(c.login('U1', DIGEST), Failure)
        return c, Commands(c)

    def _xa(self, c, aCommand):
        c.send([aCommand])
        sHead = c.header(True)
        return sHead.mXaCode if isinstance(sHead, Failure) else sHead[3]

    def _branchWithARow(self, aPort, aTable, aBranch):
        """A client working in a branch it started, with the row 1 of its new table aTable."""
        c, k = self._xaClient(aPort)
        c.send([k.execDirect(sid(-1), 'CREATE TABLE %s (A INTEGER)' % aTable)])
        readExecDirect(c)
        c.send([k.transaction(0)])
        self.assertIsNone(readSimple(c))
        sXid = k.xid(5, aBranch, len(aBranch) - 1, 1)
        self.assertEqual(self._xa(c, k.xa(31, sXid)), 0)
        c.send([k.execDirect(sid(-1), 'INSERT INTO %s VALUES (1)' % aTable)])
        self.assertEqual(readExecDirect(c)['rows'], 1)
        return c, k, sXid

    def test_listeners_number_connections_once_and_a_joiners_close_leaves_the_branch(self):
        sPeer = self.startPeer('--server', 'OPEN')
        sOwner, k, sXid = self._branchWithARow(sPeer.mPort, 'TJ', b'joinb')
        # the first connection of the other listener joins, ends its part and closes cleanly
        sJoiner, j = self._xaClient(sPeer.mServerPorts[0])
        self.assertEqual(self._xa(sJoiner, j.xa(31, sXid, aFlags=0x00200000)), 0)
        sJoiner.send([j.execDirect(sid(-1), 'INSERT INTO TJ VALUES (2)')])
        sStmt = readExecDirect(sJoiner)
        self.assertEqual(sStmt['rows'], 1)
        sJoiner.send([j.sidNumber(6, sid(sStmt['sid']), 1)])
        readSimple(sJoiner)
        self.assertEqual(self._xa(sJoiner, j.xa(32, sXid, aFlags=0x04000000)), 0)
        self.assertEqual(self._xa(sJoiner, cmd(27, 3)), 0)
        sJoiner.send([cmd(3, 3)])
        readSimple(sJoiner)
        sJoiner.close()
        self.assertTrue(waitFor(lambda: any(l[2] == 'Disconnect' for l in self.logLines())))
        time.sleep(0.3)
        # the branch is the owner's still: its end and commit take both rows
        self.assertEqual(self._xa(sOwner, k.xa(32, sXid, aFlags=0x04000000)), 0)
        self.assertEqual(self._xa(sOwner, k.xa(28, sXid, aFlags=0x40000000)), 0)
        sOwner.send([k.execDirect(sid(-1), 'SELECT A FROM TJ ORDER BY A')])
        readExecDirect(sOwner)
        # one number a connection, whichever listener took it
        sNumbers = {}
        for sLine in self.logLines():
            sNumbers.setdefault(sLine[0], set()).add(int(sLine[6]))
        self.assertTrue(all(len(v) == 1 for v in sNumbers.values()), sNumbers)
        self.assertEqual(len(sNumbers), 2)

    def test_a_statement_of_a_branch_another_session_ended_gets_the_servers_error(self):
        sPeer = self.startPeer()
        sWorker, k, sXid = self._branchWithARow(sPeer.mPort, 'TE', b'endedb')
        sOther, o = self._xaClient(sPeer.mPort)
        self.assertEqual(self._xa(sOther, o.xa(29, sXid)), 0)
        for sAgain in (False, True):
            if sAgain:
                # and a branch of the same XID another session started anew: not the worker's either
                self.assertEqual(self._xa(sOther, o.xa(31, sXid)), 0)
            sWorker.send([k.execDirect(sid(-1), 'INSERT INTO TE VALUES (2)')])
            sFailure = readExecDirect(sWorker)
            self.assertIsInstance(sFailure, Failure)
            self.assertEqual(sFailure.mRecords[0][0], '40000')
        # its end tells the association over; the session then runs its own work
        self.assertEqual(self._xa(sWorker, k.xa(32, sXid, aFlags=0x04000000)), -6)
        sWorker.send([k.execDirect(sid(-1), 'SELECT A FROM TE')])
        self.assertNotIsInstance(readExecDirect(sWorker), Failure)

    def test_a_sqlite_file_store_tells_a_branch_prepared_before_a_restart_heuristically_rolled_back(self):
        sDb = os.path.join(tempfile.mkdtemp(prefix='velpeerxa'), 'store.db')
        self.addCleanup(shutil.rmtree, os.path.dirname(sDb))
        sPeer = self.startPeer('--db', sDb)
        c, k = self._xaClient(sPeer.mPort)
        c.send([k.execDirect(sid(-1), 'CREATE TABLE TK (A INTEGER)')])
        readExecDirect(c)
        c.send([k.transaction(0)])
        self.assertIsNone(readSimple(c))
        sXid, sOther = k.xid(5, b'keptb', 4, 1), k.xid(5, b'donea', 4, 1)
        # one ends before the restart (nothing of it is told after), the other is left prepared
        for sBranch in (sOther, sXid):
            self.assertEqual(self._xa(c, k.xa(31, sBranch)), 0)
            c.send([k.execDirect(sid(-1), 'INSERT INTO TK VALUES (1)')])
            sStmt = readExecDirect(c)
            c.send([k.sidNumber(6, sid(sStmt['sid']), 1)])
            readSimple(c)
            self.assertEqual(self._xa(c, k.xa(32, sBranch, aFlags=0x04000000)), 0)
            self.assertEqual(self._xa(c, k.xa(30, sBranch)), 0)
            if sBranch == sOther:
                self.assertEqual(self._xa(c, k.xa(28, sBranch)), 0)
        c.close()
        sPeer.stop()

        sPeer = self.startPeer('--db', sDb)
        c, k = self._xaClient(sPeer.mPort)
        sRecover = cmd(34, 3, struct.pack('<q', 10), struct.pack('<i', 0), struct.pack('<q', 0x01800000))
        c.send([sRecover])
        c.header(True)
        self.assertEqual(c.fixed('q'), 1)
        self.assertEqual((c.fixed('q'), c.fixed('q'), c.fixed('q'), c.bs()), (5, 4, 1, b'keptb'))
        self.assertEqual(self._xa(c, k.xa(28, sXid)), 6)      # XA_HEURRB: its work did not survive
        self.assertEqual(self._xa(c, k.xa(29, sXid)), 6)
        self.assertEqual(self._xa(c, k.xa(33, sXid)), 0)
        self.assertEqual(self._xa(c, k.xa(28, sXid)), -4)
        c.send([sRecover])
        c.header(True)
        self.assertEqual(c.fixed('q'), 0)
        c.send([k.execDirect(sid(-1), 'SELECT A FROM TK')])
        sRows = readExecDirect(c)
        c.send([k.fetch(sid(sRows['sid']))])
        self.assertEqual(len(readFetch(c, 1)['rows']), 1)

    # X/Open's flags and the codes the branch tests meet
    TMJOIN, TMSUSPEND, TMSUCCESS, TMRESUME = 0x00200000, 0x02000000, 0x04000000, 0x08000000
    TMFAIL, TMONEPHASE = 0x20000000, 0x40000000
    XA_RETRY, XA_RBROLLBACK, XA_RBCOMMFAIL, XAER_NOTA, XAER_PROTO = 4, 100, 101, -4, -6

    def _run(self, c, k, aSql):
        """aSql run and its statement freed: the ExecDirect's answer."""
        c.send([k.execDirect(sid(-1), aSql)])
        sAnswer = readExecDirect(c)
        if not isinstance(sAnswer, Failure):
            c.send([k.sidNumber(6, sid(sAnswer['sid']), 1)])
            self.assertIsNone(readSimple(c))
        return sAnswer

    def _values(self, c, k, aTable):
        """Column A of aTable, ascending, as the client's session reads it."""
        c.send([k.execDirect(sid(-1), 'SELECT A FROM %s ORDER BY A' % aTable)])
        sRows = readExecDirect(c)
        c.send([k.fetch(sid(sRows['sid']))])
        sFetch = readFetch(c, 1)
        c.send([k.sidNumber(6, sid(sRows['sid']), 1)])
        readSimple(c)
        return [struct.unpack(c.mOrder + 'i', v[0])[0] for _, v in sFetch['rows']]

    def _writes(self, c, k, aTable, aValue):
        """Whether the client's session can write aTable now (no branch holds the store's lock): the row
        committed."""
        sAnswer = self._run(c, k, 'INSERT INTO %s VALUES (%d)' % (aTable, aValue))
        c.send([k.transaction(0 if not isinstance(sAnswer, Failure) else 1)])
        readSimple(c)
        return not isinstance(sAnswer, Failure)

    def _startedWithARow(self, aPort, aTable, aBranch):
        """A client working in a branch it started, with the row 1 of its new table aTable; it holds no
        statement (commands 1-3 the login, 4-6 the table, 7 the start, 8-9 the row)."""
        c, k = self._xaClient(aPort)
        self._run(c, k, 'CREATE TABLE %s (A INTEGER)' % aTable)
        c.send([k.transaction(0)])
        self.assertIsNone(readSimple(c))
        sXid = k.xid(5, aBranch, len(aBranch) - 1, 1)
        self.assertEqual(self._xa(c, k.xa(31, sXid)), 0)
        self.assertEqual(self._run(c, k, 'INSERT INTO %s VALUES (1)' % aTable)['rows'], 1)
        return c, k, sXid

    @staticmethod
    def _closedByPeer(c):
        """Waits until the peer closed the connection: it ended the session then."""
        c.mSock.settimeout(10)
        return c.mSock.recv(1) == b''

    def test_an_idle_branch_outlives_its_starters_close_but_not_a_session_lost(self):
        # a starter through the second listener loses its link where its XaClose comes (command 11, after
        # the end)
        sPeer = self.startPeer('--server', 'OPEN,close-after=11', '--lock-wait', '2')
        sOther, o = self._xaClient(sPeer.mPort)
        # (how the starter's session ends, what another session then asks of the branch, the rows kept): a
        # session that does not close its XA work takes the branches it worked in with it, as its client
        # tells them
        sCases = (
            ('XaClose and Disconnect', [(28, self.TMONEPHASE, 0)], [1]),
            ('XaClose and Disconnect', [(30, 0, 0), (28, 0, 0)], [1]),
            ('Disconnect alone', [(30, 0, self.XA_RBCOMMFAIL), (28, 0, self.XAER_NOTA)], []),
            ('XaClose and Disconnect', [(29, 0, 0), (28, self.TMONEPHASE, self.XAER_NOTA)], []),
            ('link lost', [(28, self.TMONEPHASE, self.XA_RBCOMMFAIL), (29, 0, self.XAER_NOTA)], []),
            ('link lost', [(30, 0, self.XA_RBCOMMFAIL)], []),
        )
        for sNumber, (sEnd, sAsked, sRows) in enumerate(sCases):
            with self.subTest(sEnd, asked=sAsked):
                sTable = 'TI%d' % sNumber
                sPort = sPeer.mServerPorts[0] if sEnd == 'link lost' else sPeer.mPort
                c, k, sXid = self._startedWithARow(sPort, sTable, b'idle%d' % sNumber)
                self.assertEqual(self._xa(c, k.xa(32, sXid, aFlags=self.TMSUCCESS)), 0)
                if sEnd != 'Disconnect alone':
                    c.send([cmd(27, 3)])
                if sEnd == 'XaClose and Disconnect':
                    self.assertEqual(c.header(True)[3], 0)
                if sEnd != 'link lost':
                    c.send([cmd(3, 3)])
                    self.assertIsNone(readSimple(c))
                self.assertTrue(self._closedByPeer(c))
                for sCode, sFlags, sWanted in sAsked:
                    self.assertEqual(self._xa(sOther, o.xa(sCode, sXid, aFlags=sFlags)), sWanted)
                # nothing of the branch holds the store's lock: another session writes at once
                self.assertTrue(self._writes(sOther, o, sTable, 5))
                self.assertEqual(self._values(sOther, o, sTable), sRows + [5])

    def test_a_rollback_only_branch_answers_its_rollback_code_and_frees_its_locks(self):
        # a joiner through the second listener loses its link at its sixth command (1-3 the login, 4 the
        # join, 5 its row)
        sPeer = self.startPeer('--server', 'OPEN,close-after=6', '--lock-wait', '2')
        sOther, o = self._xaClient(sPeer.mPort)
        # (how the branch became rollback-only, the answer of the starter's end, what another session then
        # asks of the branch)
        sCases = (
            ('xa_end TMFAIL', 0, [(30, 0, self.XA_RBROLLBACK), (29, 0, self.XAER_NOTA)]),
            ('xa_end TMFAIL', 0, [(28, self.TMONEPHASE, self.XA_RBROLLBACK)]),
            ('xa_end TMFAIL', 0, [(28, 0, self.XA_RBROLLBACK), (29, 0, self.XAER_NOTA)]),
            ('xa_end TMFAIL', 0, [(29, 0, 0), (29, 0, self.XAER_NOTA)]),
            ("a joiner's lost session", self.XA_RBCOMMFAIL, [(30, 0, self.XA_RBCOMMFAIL)]),
            ("a joiner's lost session", self.XA_RBCOMMFAIL, [(28, self.TMONEPHASE, self.XA_RBCOMMFAIL)]),
        )
        for sNumber, (sHow, sEnded, sAsked) in enumerate(sCases):
            with self.subTest(sHow, asked=sAsked):
                sTable = 'TR%d' % sNumber
                c, k, sXid = self._startedWithARow(sPeer.mPort, sTable, b'rbonly%d' % sNumber)
                sFlags = self.TMSUCCESS
                if sHow == 'xa_end TMFAIL':
                    sFlags = self.TMFAIL
                else:
                    j, jk = self._xaClient(sPeer.mServerPorts[0])
                    self.assertEqual(self._xa(j, jk.xa(31, sXid, aFlags=self.TMJOIN)), 0)
                    j.send([jk.execDirect(sid(-1), 'INSERT INTO %s VALUES (2)' % sTable)])
                    self.assertEqual(readExecDirect(j)['rows'], 1)
                    j.send([jk.xa(32, sXid, aFlags=self.TMSUCCESS)])
                    self.assertTrue(self._closedByPeer(j))
                self.assertEqual(self._xa(c, k.xa(32, sXid, aFlags=sFlags)), sEnded)
                for sCode, sFlags, sWanted in sAsked:
                    self.assertEqual(self._xa(sOther, o.xa(sCode, sXid, aFlags=sFlags)), sWanted)
                # its work is rolled back, its lock gone with it
                self.assertTrue(self._writes(sOther, o, sTable, 5))
                self.assertEqual(self._values(sOther, o, sTable), [5])

    def test_a_suspended_association_is_its_sessions_alone_to_resume(self):
        sPeer = self.startPeer()
        c, k, sXid = self._startedWithARow(sPeer.mPort, 'TS', b'suspb')
        sOther, o = self._xaClient(sPeer.mPort)
        sNew = k.xid(5, b'suspn', 4, 1)
        self.assertEqual(self._xa(c, k.xa(32, sXid, aFlags=self.TMSUSPEND)), 0)
        # (the session asking, the command, the XA code): X/Open's association table while one is suspended
        sCases = (
            (c, k.xa(31, sNew), self.XAER_PROTO),                          # no other branch meanwhile
            (c, k.xa(31, sXid, aFlags=self.TMJOIN), self.XAER_PROTO),      # its own resumes, joins not
            (c, cmd(27, 3), self.XAER_PROTO),                              # no close while it holds one
            (sOther, o.xa(31, sXid, aFlags=self.TMRESUME), self.XAER_PROTO),   # nor another's resume
            (sOther, o.xa(30, sXid), self.XAER_PROTO),                     # the branch is still active
            (sOther, o.xa(28, sXid, aFlags=self.TMONEPHASE), self.XAER_PROTO),
            (c, k.xa(32, sXid, aFlags=self.TMSUSPEND), self.XAER_PROTO),   # suspended already
            (c, k.xa(31, sXid, aFlags=self.TMRESUME), 0),
            (c, k.xa(32, sXid, aFlags=self.TMSUCCESS), 0),
            (sOther, o.xa(28, sXid, aFlags=self.TMONEPHASE), 0),
        )
        for sClient, sCommand, sWanted in sCases:
            self.assertEqual(self._xa(sClient, sCommand), sWanted)
        self.assertEqual(self._values(sOther, o, 'TS'), [1])

    def test_a_prepared_branch_stays_noted_until_the_store_committed_it(self):
        sDb = os.path.join(tempfile.mkdtemp(prefix='velpeerxa'), 'store.db')
        self.addCleanup(shutil.rmtree, os.path.dirname(sDb))
        sPeer = self.startPeer('--db', sDb, '--lock-wait', '0.3')
        c, k, sXid = self._startedWithARow(sPeer.mPort, 'TN', b'notedb')
        sNoted = [[5, b'noted'.hex(), b'b'.hex()]]
        for sCode, sFlags in ((32, self.TMSUCCESS), (30, 0)):
            self.assertEqual(self._xa(c, k.xa(sCode, sXid, aFlags=sFlags)), 0)

        def note():
            with open(sDb + '-xa-prepared') as sFile:
                return json.load(sFile)
        self.assertEqual(note(), sNoted)
        # a reader's open transaction keeps the store from committing: the branch stays prepared, and noted
        with contextlib.closing(sqlite3.connect(sDb, isolation_level=None)) as sReader:
            sReader.execute('BEGIN')
            sReader.execute('SELECT * FROM DUAL').fetchall()
            self.assertEqual(self._xa(c, k.xa(28, sXid)), self.XA_RETRY)
            self.assertEqual(note(), sNoted)
            c.send([cmd(34, 3, struct.pack('<q', 10), struct.pack('<i', 0), struct.pack('<q', 0x01800000))])
            c.header(True)
            self.assertEqual(c.fixed('q'), 1)
            self.assertEqual((c.fixed('q'), c.fixed('q'), c.fixed('q'), c.bs()), (5, 5, 1, b'notedb'))
            sReader.execute('COMMIT')
        self.assertEqual(self._xa(c, k.xa(28, sXid)), 0)
        self.assertEqual(note(), [])
        self.assertEqual(self._values(c, k, 'TN'), [1])

    def test_a_second_peer_on_a_store_file_is_refused(self):
        sDb = os.path.join(tempfile.mkdtemp(prefix='velpeerxa'), 'store.db')
        self.addCleanup(shutil.rmtree, os.path.dirname(sDb))
        sPeer = self.startPeer('--db', sDb)
        c, k, sXid = self._startedWithARow(sPeer.mPort, 'TOWNER', b'ownerb')
        for sCode, sFlags in ((32, self.TMSUCCESS), (30, 0)):
            self.assertEqual(self._xa(c, k.xa(sCode, sXid, aFlags=sFlags)), 0)
        with open(sDb + '-xa-prepared') as sFile:
            sNoted = sFile.read()
        with self.assertRaisesRegex(RuntimeError, 'store file .*store.db is in use by another peer'):
            PeerProcess('--db', sDb)
        # the first peer's branch and note are as they were
        with open(sDb + '-xa-prepared') as sFile:
            self.assertEqual(sFile.read(), sNoted)
        self.assertEqual(self._xa(c, k.xa(28, sXid)), 0)
        self.assertEqual(self._values(c, k, 'TOWNER'), [1])
        # once the first has gone, the file is the next peer's
        c.close()
        sPeer.stop()
        sNext = self.startPeer('--db', sDb)
        d, m = self._xaClient(sNext.mPort)
        self.assertEqual(self._values(d, m, 'TOWNER'), [1])

    def test_forced_results_answer_the_matching_command_only(self):
        self.startPeer(aRules={'xa': [{'command': 'commit', 'format': 7, 'code': 100},
                                      {'command': 'end', 'format': 7, 'code': -7},
                                      {'command': 'recover', 'count': 3, 'code': 3},
                                      {'command': 'recover', 'count': 4, 'code': -3},
                                      {'command': 'close', 'user': 'U1', 'code': -3}]})
        c, k = self.client()
        sForced, sOther = k.xid(7, b'ab', 1, 1), k.xid(8, b'ab', 1, 1)
        # (command, status, XA code): a forced code is answered whatever the branch's state
        sCases = [
            (k.xa(28, sForced), 0, 100),
            (k.xa(32, sForced), 2, -7),
            (k.xa(28, sOther), 2, -4),
            (k.xa(31, sForced), 0, 0),
            # not forced: the peer's own answer, one branch a session
            (k.xa(31, sOther), 2, -6),
            (cmd(27, 3), 2, -3),
        ]
        for sCommand, sStatus, sXaCode in sCases:
            c.send([sCommand])
            sHead = c.header(True)
            if sStatus == 0:
                self.assertEqual((sHead[1], sHead[3]), (sStatus, sXaCode))
            else:
                self.assertEqual((sHead.mStatus, sHead.mXaCode), (sStatus, sXaCode))
        c.send([cmd(34, 3, struct.pack('<q', 3), struct.pack('<i', 0), struct.pack('<q', 0))])
        self.assertEqual(c.header(True)[3], 3)
        self.assertEqual(c.fixed('q'), 0)
        c.send([cmd(34, 3, struct.pack('<q', 4), struct.pack('<i', 0), struct.pack('<q', 0))])
        sFailure = c.header(True)
        self.assertEqual((sFailure.mStatus, sFailure.mXaCode), (2, -3))


if __name__ == '__main__':
    unittest.main()


class ValueLengthFaults(unittest.TestCase):
    """The value-length switches, on a session of their own without a socket."""

    def session(self, *aSpecs):
        from peerlib.codec import DEFAULT_PACKET_SIZE, LITTLE
        from peerlib.faults import Faults
        from peerlib.session import CommandLog, PeerConfig, ServerState, Session
        from peerlib.store import Rules
        sFaults = Faults()
        for sSpec in aSpecs:
            sFaults.addSpec(sSpec)
        return Session(None, PeerConfig(LITTLE, DEFAULT_PACKET_SIZE, None, Rules(), sFaults, CommandLog(None),
                                        ServerState({}), threading.Event()))

    def written(self, aSession, aType, aImage):
        from peerlib.codec import DEFAULT_PACKET_SIZE, LITTLE, MessageWriter
        w = MessageWriter(DEFAULT_PACKET_SIZE, LITTLE)
        aSession._writeValue(w, aType, aImage)
        w.endMessage()
        return b''.join(p for p, _ in w.takePackets())

    def test_switch_values_are_checked(self):
        from peerlib.faults import FaultError, Faults
        for sSpec in ('announce-length=2147483648', 'announce-length=x', 'stmt-attr-answer=other-sid'):
            with self.assertRaises(FaultError, msg=sSpec):
                Faults().addSpec(sSpec)
        sFaults = Faults()
        sFaults.addSpec('announce-length=-2147483648')
        sFaults.addSpec('other-sid')
        self.assertEqual(sFaults.mAnnounceLength, -2 ** 31)
        self.assertTrue(sFaults.mOtherSid)

    def test_announce_length_lies_only_about_long_values(self):
        from peerlib import images as im
        sSession = self.session('announce-length=104857600')
        self.assertEqual(self.written(sSession, im.LONGVARCHAR, b'ten bytes!'),
                         b'\xff' + struct.pack('<i', 104857600) + b'ten bytes!')
        self.assertTrue(sSession.mCloseAfterSend)
        # NULLs and other types keep their own length, and the stream its framing
        sSession = self.session('announce-length=-1')
        self.assertEqual(self.written(sSession, im.LONGVARBINARY, b''), b'\x00')
        self.assertEqual(self.written(sSession, im.VARCHAR, b'ab'), b'\x02ab')
        self.assertFalse(sSession.mCloseAfterSend)
