"""replay.py: a session recorded through the peer is served again byte for byte."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from replay import Framer  # noqa: E402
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


if __name__ == '__main__':
    unittest.main()
