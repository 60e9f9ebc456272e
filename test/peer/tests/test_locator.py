"""The location-service stub, through a minimal locator client written from
the datagram layout (27-byte header, chunks of 32741 payload bytes)."""

import json
import os
import socket
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from miniclient import PeerProcess   # noqa: E402

CHUNK = 32741


def request(aType, aName, aSequence=1):
    sPayload = struct.pack('<h', len(aName)) + aName.encode()
    sWord = (1 << 63) | (1 << 48) | aSequence
    sData = b'\xff' + struct.pack('<hhhhhqQ', 1, 1, 1, aType, len(sPayload), 77, sWord) + sPayload
    return sData.ljust(32, b'\x00')


def header(aData):
    sOrder = '<' if aData[0] == 0xFF else '>'
    sFields = struct.unpack(sOrder + 'hhhhhqQ', aData[1:27])
    return sOrder, sFields[:3], sFields[3], sFields[4], sFields[6] >> 63, (sFields[6] >> 48) & 0x7FFF, \
        sFields[6] & 0xFFFFFFFFFFFF


class Reader:
    """Reads a reassembled payload by the chunk rule: an item that does not
    fit the rest of its chunk starts the next one."""

    def __init__(self, aPayload, aOrder):
        self.mPayload, self.mOrder, self.mPos = aPayload, aOrder, 0

    def _take(self, aSize):
        if CHUNK - self.mPos % CHUNK < aSize:
            self.mPos += CHUNK - self.mPos % CHUNK
        sOut = self.mPayload[self.mPos:self.mPos + aSize]
        self.mPos += aSize
        return sOut

    def int(self, aFmt):
        return struct.unpack(self.mOrder + aFmt, self._take(struct.calcsize(aFmt)))[0]

    def string(self):
        return self._take(self.int('h')).decode()

    def member(self):
        return (self.string(), self.string(), self.int('H'), self.string())


class LocatorStub(unittest.TestCase):
    def startPeer(self, *aArgs, aRules=None):
        sArgs = list(aArgs)
        if aRules:
            sPath = os.path.join(tempfile.mkdtemp(prefix='velpeer'), 'rules.json')
            with open(sPath, 'w') as sFile:
                json.dump(aRules, sFile)
            sArgs += ['--rules', sPath]
        self.mPeer = PeerProcess('--locator', '--lp-member', 'M1=127.0.0.1:40817:/db/m1',
                                 '--lp-member', 'M2=127.0.0.1:40818', '--lp-service', 'SVC=M1,M2',
                                 *sArgs, aLocator=True)
        self.addCleanup(self.mPeer.stop)
        self.mSock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.mSock.bind(('127.0.0.1', 0))
        self.mSock.settimeout(5)
        self.addCleanup(self.mSock.close)

    def ask(self, aType, aName, aSequence=1):
        self.mSock.sendto(request(aType, aName, aSequence), ('127.0.0.1', self.mPeer.mLocatorPort))

    def receive(self, aCount=None):
        """Datagrams of one reply: until the last-fragment bit, or aCount of them."""
        sDatagrams = []
        while True:
            sData, _ = self.mSock.recvfrom(65536)
            sDatagrams.append(sData)
            if (aCount is None and header(sData)[4]) or (aCount is not None and len(sDatagrams) == aCount):
                return sDatagrams

    def reassemble(self, aDatagrams):
        sPayload = bytearray()
        for sData in aDatagrams:
            sOrder, _, _, sLength, _, sFragment, _ = header(sData)
            sStart = (sFragment - 1) * CHUNK
            if len(sPayload) < sStart + sLength:
                sPayload.extend(b'\x00' * (sStart + sLength - len(sPayload)))
            sPayload[sStart:sStart + sLength] = sData[27:27 + sLength]
        return Reader(bytes(sPayload), sOrder)

    def test_get_service_and_member_location(self):
        self.startPeer()
        self.ask(13, 'SVC', 41)
        (sData,) = self.receive()
        self.assertEqual(header(sData)[1:3], ((1, 1, 1), 13))
        self.assertEqual(header(sData)[6], 42)
        sReader = self.reassemble([sData])
        self.assertEqual(sReader.int('q'), 2)
        self.assertEqual([sReader.member(), sReader.member()],
                         [('M1', '127.0.0.1', 40817, '/db/m1'), ('M2', '127.0.0.1', 40818, '')])
        self.ask(1, 'M1', 7)
        (sData,) = self.receive()
        self.assertEqual(header(sData)[6], 8)
        self.assertEqual(self.reassemble([sData]).member(), ('M1', '127.0.0.1', 40817, '/db/m1'))
        self.ask(13, 'NONE')
        self.assertEqual(self.reassemble(self.receive()).int('q'), 0)

    def test_a_large_service_takes_two_fragments_without_straddling(self):
        sMembers = {'M%02d' % i: {'host': 'h%d' % i, 'port': 1000 + i, 'home': '/' + 'd' * 999}
                    for i in range(40)}
        self.startPeer('--lp-byte-order', 'big',
                       aRules={'locator': {'members': sMembers, 'services': {'BIG': sorted(sMembers)}}})
        self.ask(13, 'BIG')
        sDatagrams = self.receive()
        self.assertEqual([header(d)[5] for d in sDatagrams], [1, 2])
        self.assertEqual([header(d)[4] for d in sDatagrams], [0, 1])
        self.assertTrue(all(d[0] == 0x00 and len(d) <= 32768 for d in sDatagrams))
        sReader = self.reassemble(sDatagrams)
        self.assertEqual(sReader.int('q'), 40)
        sRead = [sReader.member() for _ in range(40)]
        self.assertEqual(sRead[39], ('M39', 'h39', 1039, '/' + 'd' * 999))

    def test_fault_switches(self):
        for sFault, sCheck in (
                ('lp-fragment', lambda d: [(header(x)[5], header(x)[4], header(x)[3]) for x in d][1] == (2, 1, 0)),
                ('lp-wrong-sequence', lambda d: header(d[0])[6] == 1),
                ('lp-sequence=0', lambda d: header(d[0])[6] == 1),
                ('lp-sequence=7', lambda d: header(d[0])[6] == 8),
                ('lp-sequence=-3', lambda d: header(d[0])[6] == 0xFFFFFFFFFFFF - 1),
                ('lp-wrong-version', lambda d: header(d[0])[1] == (1, 1, 2))):
            self.startPeer('--fault', sFault)
            self.ask(1, 'M1')
            self.assertTrue(sCheck(self.receive()), sFault)
            self.mPeer.stop()
        self.startPeer('--fault', 'lp-fragment', '--fault', 'lp-reorder', '--fault', 'lp-duplicate')
        self.ask(1, 'M1')
        sDatagrams = self.receive(4)
        self.assertEqual([header(d)[5] for d in sDatagrams], [2, 2, 1, 1])
        self.assertEqual(self.reassemble(sDatagrams).member()[0], 'M1')
        self.mPeer.stop()
        self.startPeer('--fault', 'lp-silence')
        self.mSock.settimeout(0.5)
        self.ask(1, 'M1')
        with self.assertRaises(socket.timeout):
            self.receive()


class LocatorFaults(LocatorStub):
    def test_fault_switches_for_a_clients_reassembly(self):
        """Each fault's datagrams, by (fragment, last, sequence offset to the request's + 1)."""
        for sFault, sExpected in (
                ('lp-stale', [(1, 1, 0), (1, 1, -1)]),
                ('lp-bad-fragment', [(32767, 1, 0), (0, 1, 0), (1, 1, 0)]),
                ('lp-drop-fragment', None)):
            self.startPeer('--fault', sFault)
            self.ask(13, 'SVC', 100)
            if sExpected is None:
                self.mSock.settimeout(0.5)
                with self.assertRaises(socket.timeout):
                    self.receive()
            else:
                sGot = [(header(d)[5], header(d)[4], header(d)[6] - 101) for d in self.receive(len(sExpected))]
                self.assertEqual(sGot, sExpected, sFault)
            self.mPeer.stop()

    def test_forged_reply_comes_from_another_port_first(self):
        self.startPeer('--fault', 'lp-other-port')
        self.ask(1, 'M1')
        sForged, sFrom1 = self.mSock.recvfrom(65536)
        sReal, sFrom2 = self.mSock.recvfrom(65536)
        self.assertNotEqual(sFrom1[1], self.mPeer.mLocatorPort)
        self.assertEqual(sFrom2[1], self.mPeer.mLocatorPort)
        self.assertEqual(self.reassemble([sForged]).member()[1], 'forged')
        self.assertEqual(self.reassemble([sReal]).member()[1], '127.0.0.1')

    def test_member_port_may_name_a_listener(self):
        self.startPeer('--server', 'OPEN', '--lp-member', 'L1=127.0.0.1:@1', '--lp-service', 'LS=L1')
        self.ask(13, 'LS')
        sReader = self.reassemble(self.receive())
        self.assertEqual(sReader.int('q'), 1)
        self.assertEqual(sReader.member()[2], self.mPeer.mServerPorts[0])

    def test_over_long_strings_bad_counts_and_unsigned_ports(self):
        self.startPeer('--fault', 'lp-long-string', '--fault', 'lp-bad-count',
                       '--lp-member', 'HIGH=127.0.0.1:65000', '--lp-service', 'HI=HIGH')
        self.ask(13, 'HI')
        sReader = self.reassemble(self.receive())
        self.assertEqual(sReader.int('q'), 1 << 40)
        self.assertEqual((sReader.string(), sReader.string(), sReader.int('H')), ('HIGH', 'h' * 128, 65000))


if __name__ == '__main__':
    unittest.main()
