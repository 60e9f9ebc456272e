"""replay.py: a session recorded through the peer is served again byte for byte."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from replay import Framer  # noqa: E402
from peerlib import replay_fuzz  # noqa: E402
from tests.miniclient import MiniClient, PeerProcess  # noqa: E402

REPLAY = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'replay.py')


def packet(aPayload, aLast, aOrder='<'):
    sPacket = struct.pack(aOrder + 'i', len(aPayload)) + bytes([0x80 if aLast else 0, 0, 0, 0]) + aPayload
    return sPacket.ljust(32, b'\xa5')


class FramerTest(unittest.TestCase):
    def test_messages_are_counted_however_the_stream_is_cut(self):
        # the bare version, a short last packet, then a message of two packets
        for sOrder in ('<', '>'):
            sBig = sOrder == '>'
            sStream = (bytes(6) + packet(b'\x01', True, sOrder) + packet(b'x' * 100, False, sOrder)
                       + packet(b'y' * 3, True, sOrder))
            for sCut in range(len(sStream) + 1):
                sFramer = Framer(sBig)
                sCounts = [sFramer.feed(sStream[:sCut]), sFramer.feed(sStream[sCut:])]
                self.assertEqual(sum(sCounts), 3, (sOrder, sCut))
            sFramer = Framer(sBig)
            self.assertEqual([sFramer.feed(sStream[i:i + 1]) for i in range(len(sStream))].count(1), 3)


class RecordAndServeTest(unittest.TestCase):
    def start(self, aArgs):
        sProc = subprocess.Popen([sys.executable, REPLAY] + aArgs, stdout=subprocess.PIPE)
        self.addCleanup(self.stop, sProc)
        return sProc, int(sProc.stdout.readline())

    @staticmethod
    def stop(aProc):
        if aProc.poll() is None:
            aProc.terminate()
        aProc.wait(10)
        aProc.stdout.close()

    def session(self, aPort):
        """Logs in and runs one query; every packet the client received."""
        sClient = MiniClient(aPort)
        try:
            sClient.handshake()
            sClient.login('U1', 'bad digest')
            return sClient.mRaw
        finally:
            sClient.close()

    def test_the_served_session_gives_the_recorded_bytes(self):
        sPeer = PeerProcess('--port', '0', '--user', 'U1=secret')
        self.addCleanup(sPeer.stop)
        with tempfile.TemporaryDirectory() as sDir:
            sRecording = os.path.join(sDir, 'session.rec')
            sRecorder, sPort = self.start(['record', '--upstream', str(sPeer.mPort), '--out', sRecording])
            sRecorded = self.session(sPort)
            self.assertEqual(sRecorder.wait(10), 0)

            sServer, sPort = self.start(['serve', sRecording])
            # twice: every connection is answered from the start
            for _ in range(2):
                self.assertEqual(self.session(sPort), sRecorded)


class HostileEditsTest(unittest.TestCase):
    # a Prepare chain's answer: Prepare [type 29][0][...], NumResultCols [21][0][2], NumParams [20][0][1];
    # then TargetTypeWithName [39][0][changed 1][count 1][type 10][name][...] and GetOutBindData [13][0][type 2]
    PREPARE = bytes.fromhex('1d00' '05' '1f' '00' '01' '00' '00' '01') + bytes.fromhex('150002' '140001')
    TARGET = bytes.fromhex('2700' '01' '01' '0a' '01' '41' '0a' '00' '01' '00') + bytes.fromhex('0d00' '02' '01' '07')
    COUNT_AT = {PREPARE: (len(PREPARE) - 4, len(PREPARE) - 1), TARGET: (3,)}
    TYPE_AT = (4, len(TARGET) - 3)
    BAD_COUNT_FORMS = {replay_fuzz._varintBytes(v) for v in replay_fuzz.BAD_COUNTS}

    def edits(self, aAnswer):
        """Each seed's shaped edit of one answer: (the turn's bytes after it, where it changed them)."""
        for sSeed in range(300):
            sAnswers = [bytearray(aAnswer)]
            self.assertEqual(replay_fuzz._shapedEdit(sAnswers, [0], replay_fuzz.random.Random(sSeed)), 0)
            sData = sAnswers[0]
            yield sData, next((i for i in range(len(aAnswer)) if i >= len(sData) or sData[i] != aAnswer[i]), None)

    def test_shaped_edits_put_a_bad_count_or_type_where_one_stands(self):
        sCounts = set()
        sTypes = set()
        for sAnswer, sCountAt, sTypeAt in ((self.PREPARE, self.COUNT_AT[self.PREPARE], ()),
                                           (self.TARGET, self.COUNT_AT[self.TARGET], self.TYPE_AT)):
            for sData, sAt in self.edits(sAnswer):
                if sAt is None:
                    continue      # another type of the catalogue may be the one there already
                if sAt in sTypeAt:
                    self.assertEqual(len(sData), len(sAnswer))
                    sTypes.add(sData[sAt])
                    continue
                self.assertIn(sAt, sCountAt, sData.hex())
                sForm = next((f for f in self.BAD_COUNT_FORMS if sData[sAt:sAt + len(f)] == f), None)
                sMore = sData[sAt] - sAnswer[sAt] if sData[sAt] < 0x7F else None
                self.assertTrue(sForm is not None or sMore in (1, 2, 3), sData.hex())
                sCounts.add(sForm or sMore)
        # the counts of the crash and the hang: negative, past 16 bits, the largest; types outside the catalogue
        for sValue in (-1, 32768, 65536, 0x7FFFFFFF):
            self.assertIn(replay_fuzz._varintBytes(sValue), sCounts)
        self.assertTrue({25, 99, 0xFF} <= sTypes)

    def test_a_text_value_is_retyped_within_its_family(self):
        # a GetOutBindData answer holding a VARCHAR: the lie that keeps the answer framed
        sAnswer = bytes.fromhex('0d00' '0a' '03' '6f6e65')
        sTypes = []
        for sData, sAt in self.edits(sAnswer):
            if sAt == 2:
                self.assertEqual(len(sData), len(sAnswer))
                sTypes.append(sData[sAt])
        sFamily = [t for t in sTypes if t in (replay_fuzz.im.CHARACTER, replay_fuzz.im.LONGVARCHAR)]
        # not a rare accident of a random type: a good share of the edits
        self.assertGreater(len(sFamily) * 3, len(sTypes), sTypes)
        self.assertEqual(set(sFamily), {replay_fuzz.im.CHARACTER, replay_fuzz.im.LONGVARCHAR})

    def test_every_kind_of_field_is_edited(self):
        sAnswer = self.PREPARE + self.TARGET
        sPlaces = {sAt for _, sAt in self.edits(sAnswer)}
        sWanted = set(self.COUNT_AT[self.PREPARE]) | {len(self.PREPARE) + i for i in self.COUNT_AT[self.TARGET] +
                                                      self.TYPE_AT}
        self.assertEqual(sWanted - sPlaces, set())

    def test_a_seed_makes_the_same_damage_every_time(self):
        sConnections = [[(b'c1', self.PREPARE * 3), (b'c2', self.TARGET * 2), (b'c3', bytes(range(64)))]] * 2
        for sSeed in range(1, 60):
            sFirst = replay_fuzz.Plan(sConnections, sSeed)
            sSecond = replay_fuzz.Plan(sConnections, sSeed)
            self.assertEqual((sFirst.mConnections, sFirst.mCut), (sSecond.mConnections, sSecond.mCut))
        sUnharmed = replay_fuzz.Plan(sConnections, None)
        self.assertEqual(sUnharmed.mConnections, [([c for c, _ in t], [a for _, a in t]) for t in sConnections])


if __name__ == '__main__':
    unittest.main()
