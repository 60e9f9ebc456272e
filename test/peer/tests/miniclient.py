"""A deliberately small client of the session protocol for the peer's tests.

It shares no code with the peer: every encoding here is written out from the
protocol's byte examples, so that a misreading on one side shows up as a
disagreement with the other.
"""

import os
import socket
import struct
import subprocess
import tempfile
import sys
import time

PEER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'peer.py')


class PeerProcess:
    """peer.py started with the given arguments; ports from its first lines."""

    def __init__(self, *aArgs, aLocator=False):
        # the client's protocol violations, one line each (violations())
        sFd, self.mViolations = tempfile.mkstemp(prefix='velpeer-violations')
        os.close(sFd)
        self.mProc = subprocess.Popen([sys.executable, PEER, '--violations', self.mViolations] + list(aArgs),
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        sLine = self.mProc.stdout.readline()
        if not sLine:
            raise RuntimeError('peer did not start: %s' % self.mProc.stderr.read().decode())
        self.mPort = int(sLine)
        self.mLocatorPort = int(self.mProc.stdout.readline()) if aLocator else None
        # one more line per --server
        self.mServerPorts = [int(self.mProc.stdout.readline()) for a in aArgs if a == '--server']

    def stop(self, aAllowViolations=False):
        """Stops the peer; fails on a protocol violation it saw, unless the caller broke a rule on purpose."""
        if self.mProc.poll() is None:
            self.mProc.terminate()
        self.mProc.wait(10)
        self.mProc.stdout.close()
        self.mProc.stderr.close()
        sLines = self.violations()
        if sLines and not aAllowViolations:
            raise AssertionError('the test peer saw protocol violations:\n' + '\n'.join(sLines))

    def violations(self):
        """The protocol violations the peer saw so far."""
        with open(self.mViolations, encoding='utf-8') as sFile:
            return sFile.read().splitlines()


# ---------------------------------------------------------- encodings

def vi(aValue):
    """Shortest var-int: 83..7F one byte, then 82/81/80 with big-endian bytes."""
    if -125 <= aValue <= 127:
        return struct.pack('>b', aValue)
    if -32768 <= aValue <= 32767:
        return b'\x82' + struct.pack('>h', aValue)
    if -2**31 <= aValue < 2**31:
        return b'\x81' + struct.pack('>i', aValue)
    return b'\x80' + struct.pack('>q', aValue)


def sid(aValue):
    """Statement id: FF for -1; else high 16 bits then low 48 bits."""
    if aValue == -1:
        return b'\xff'
    sHigh, sLow = aValue >> 48, aValue & 0xFFFFFFFFFFFF
    sOut = bytes([sHigh]) if sHigh <= 0xFC else b'\xfd' + sHigh.to_bytes(2, 'big')
    for sLimit, sMark, sWidth in ((0xFC, None, 1), (0xFFFF, 0xFD, 2), (0xFFFFFFFF, 0xFE, 4)):
        if sLow <= sLimit:
            return sOut + (bytes([sLow]) if sMark is None else bytes([sMark]) + sLow.to_bytes(sWidth, 'big'))
    return sOut + b'\xff' + sLow.to_bytes(6, 'big')


REPEAT = b'\xfe'


def bs(aBytes, aOrder):
    if isinstance(aBytes, str):
        aBytes = aBytes.encode('utf-8')
    if len(aBytes) <= 253:
        return [bytes([len(aBytes)]), ('content', aBytes)]
    if len(aBytes) <= 32767:
        return [b'\xfe' + struct.pack(aOrder + 'h', len(aBytes)), ('content', aBytes)]
    return [b'\xff' + struct.pack(aOrder + 'i', len(aBytes)), ('content', aBytes)]


def sqlState(aPacked):
    return ''.join(chr(((aPacked >> (6 * i)) & 0x3F) + 48) for i in range(5))


class Failure:
    def __init__(self, aType, aStatus, aRecords, aXaCode=None):
        self.mType = aType
        self.mStatus = aStatus
        self.mRecords = aRecords
        self.mXaCode = aXaCode


class MiniClient:
    def __init__(self, aPort, aPacketSize=1024):
        self.mSock = socket.create_connection(('127.0.0.1', aPort), timeout=10)
        self.mOrder = '<'
        self.mPacketSize = aPacketSize
        self.mSeq = 0
        self.mPackets = []      # received packets not yet read: (payload, flags)
        self.mPayload = b''
        self.mPos = 0
        self.mRaw = []          # every packet as received, for checks

    def close(self):
        self.mSock.close()

    # ------------------------------------------------------------ send

    def sendRaw(self, aBytes):
        self.mSock.sendall(aBytes)

    def send(self, aCommands):
        """Commands are lists of items: bytes that must stay in one packet,
        or ('content', bytes) that may run on. Cut into packets here."""
        sPackets, sCurrent = [], b''
        sRoom = self.mPacketSize - 8
        for sCommand in aCommands:
            for sItem in sCommand:
                if isinstance(sItem, tuple):
                    sData = sItem[1]
                    while sData:
                        if len(sCurrent) == sRoom:
                            sPackets.append(sCurrent)
                            sCurrent = b''
                        sTake = sRoom - len(sCurrent)
                        sCurrent += sData[:sTake]
                        sData = sData[sTake:]
                    continue
                if len(sCurrent) + len(sItem) > sRoom:
                    sPackets.append(sCurrent)
                    sCurrent = b''
                sCurrent += sItem
        sPackets.append(sCurrent)
        sOut = b''
        for i, sPayload in enumerate(sPackets):
            sFlags = self.mSeq | (0x80 if i == len(sPackets) - 1 else 0)
            sPacket = struct.pack(self.mOrder + 'i', len(sPayload)) + bytes([sFlags, 0, 0, 0]) + sPayload
            sOut += sPacket.ljust(32, b'\x00')
        self.mSeq = (self.mSeq + 1) & 0x7F
        self.mSock.sendall(sOut)

    # ------------------------------------------------------------ receive

    def _recvExact(self, aCount):
        sData = b''
        while len(sData) < aCount:
            sChunk = self.mSock.recv(aCount - len(sData))
            if not sChunk:
                raise EOFError('peer closed the connection')
            sData += sChunk
        return sData

    def recvPacket(self):
        sHead = self._recvExact(32)
        sLength = struct.unpack(self.mOrder + 'i', sHead[:4])[0]
        if not 0 < sLength <= self.mPacketSize - 8:
            raise ValueError('packet of %d payload bytes with packet size %d' % (sLength, self.mPacketSize))
        sData = sHead + (self._recvExact(sLength + 8 - 32) if sLength + 8 > 32 else b'')
        self.mRaw.append(sData[:8 + sLength])
        self.mPayload = sData[8:8 + sLength]
        self.mPos = 0
        return sHead[4]

    def _room(self, aSize):
        """Fields never straddle packets: when the packet is used up, take the next."""
        if self.mPos >= len(self.mPayload):
            self.recvPacket()
        if len(self.mPayload) - self.mPos < aSize:
            raise ValueError('a %d-byte field crosses a packet boundary' % aSize)

    def take(self, aSize):
        self._room(aSize)
        sOut = self.mPayload[self.mPos:self.mPos + aSize]
        self.mPos += aSize
        return sOut

    def byte(self):
        return self.take(1)[0]

    def sbyte(self):
        return struct.unpack('b', self.take(1))[0]

    def vi(self):
        self._room(1)
        sFirst = self.mPayload[self.mPos]
        sExtra = {0x82: ('>h', 2), 0x81: ('>i', 4), 0x80: ('>q', 8)}.get(sFirst)
        if sExtra is None:
            return struct.unpack('b', self.take(1))[0]
        return struct.unpack(sExtra[0], self.take(1 + sExtra[1])[1:])[0]

    def fixed(self, aFmt):
        return struct.unpack(self.mOrder + aFmt, self.take(struct.calcsize('<' + aFmt)))[0]

    def rsid(self):
        sFirst = self.take(1)[0]
        sHigh = struct.unpack('>H', self.take(2))[0] if sFirst == 0xFD else sFirst
        sMark = self.take(1)[0]
        sWidth = {0xFD: 2, 0xFE: 4, 0xFF: 6}.get(sMark)
        sLow = sMark if sWidth is None else int.from_bytes(self.take(sWidth), 'big')
        return (sHigh << 48) | sLow

    def bs(self):
        self._room(1)
        sFirst = self.mPayload[self.mPos]
        if sFirst == 0xFE:
            sLength = struct.unpack(self.mOrder + 'h', self.take(3)[1:])[0]
        elif sFirst == 0xFF:
            sLength = struct.unpack(self.mOrder + 'i', self.take(5)[1:])[0]
        else:
            sLength = self.take(1)[0]
        sOut = b''
        while len(sOut) < sLength:
            if self.mPos >= len(self.mPayload):
                self.recvPacket()
            sTake = min(sLength - len(sOut), len(self.mPayload) - self.mPos)
            sOut += self.mPayload[self.mPos:self.mPos + sTake]
            self.mPos += sTake
        return sOut

    def records(self):
        return [(sqlState(self.fixed('i')), self.fixed('i'), self.bs().decode(), self.bs().decode())
                for _ in range(self.sbyte())]

    def header(self, aXa=False):
        """Type and error result. Returns a Failure for status 4 and failures,
        else (type, status, records)."""
        sType = self.vi()
        sStatus = self.sbyte()
        sXa = self.fixed('i') if aXa else None
        sRecords = self.records() if sStatus > 0 and sStatus != 4 else []
        if sStatus > 1:
            return Failure(sType, sStatus, sRecords, sXa)
        return sType, sStatus, sRecords, sXa

    def atMessageEnd(self):
        return self.mPos >= len(self.mPayload)

    # ----------------------------------------------------- exchanges

    def handshake(self, aRole=''):
        """Version, PreHandshake (mode 3) and Handshake; returns the packet size."""
        self.sendRaw(bytes.fromhex('010003000200') + bytes.fromhex('0600000080000000' '2603' '03000000').ljust(32, b'\x00'))
        self.mSeq = 1
        sHead = self.header()
        self.mOrderByte = self.byte()
        self.mOrder = '<' if self.mOrderByte == 0xFF else '>'
        self.send([[b'\x01\x03'] + bs(aRole, self.mOrder)])
        sHead = self.header()
        sSize = self.vi()
        self.mPacketSize = sSize
        return sSize

    def connectCommand(self, aUser, aDigest, aNew='', aCurrent='', aTz=32400):
        o = self.mOrder
        return ([b'\x02\x03'] + bs(aUser, o) + bs(aDigest, o) + bs(aNew, o) + bs(aCurrent, o) + bs('python', o)
                + [struct.pack(o + 'i', 4242), struct.pack(o + 'h', 1), struct.pack(o + 'i', aTz), b'\x01', b'\x00', b'\x00'])

    def login(self, aUser, aDigest):
        self.send([self.connectCommand(aUser, aDigest)])
        sHead = self.header()
        if isinstance(sHead, Failure):
            return sHead
        return (self.vi(), self.vi(), self.fixed('h'), self.fixed('h'), self.fixed('i'))


def waitFor(aPredicate, aTimeout=10.0):
    sEnd = time.time() + aTimeout
    while time.time() < sEnd:
        if aPredicate():
            return True
        time.sleep(0.05)
    return False


# ------------------------------------------------------- command builders
# Each returns the items of one command: code, control byte, fields.

def cmd(aCode, aControl, *aItems):
    sOut = [bytes([aCode, aControl])]
    for sItem in aItems:
        sOut.extend(sItem if isinstance(sItem, list) else [sItem])
    return sOut


class Commands:
    """Builders bound to a client's byte order."""

    def __init__(self, aClient):
        self.o = aClient.mOrder

    def execDirect(self, aSid, aSql, aControl=3, aParamTypes=0):
        return cmd(11, aControl, aSid, bytes([aParamTypes]), bs(aSql, self.o))

    def prepare(self, aSid, aSql, aControl=3):
        return cmd(10, aControl, aSid, bs(aSql, self.o))

    def execute(self, aSid, aControl=3, aFirst=1):
        return cmd(12, aControl, aSid, bytes([aFirst]))

    def fetch(self, aSid, aPos=1, aCount=1000, aControl=3):
        return cmd(14, aControl, aSid, vi(aPos), vi(aCount))

    def sidOnly(self, aCode, aSid, aControl=3):
        return cmd(aCode, aControl, aSid)

    def sidNumber(self, aCode, aSid, aNumber, aControl=3):
        return cmd(aCode, aControl, aSid, vi(aNumber))

    def bindType(self, aSid, aParam, aIo, aType, aArg1=-2**31, aArg2=-2**31, aUnit=0, aInd=0):
        return cmd(16, 3, aSid, vi(aParam), bytes([aIo, aType]), vi(aArg1), vi(aArg2), bytes([aUnit, aInd]))

    def bindData(self, aSid, aSections, aRows=1):
        """Sections: None for a parameter without input, else (type, [images])."""
        sItems = [aSid, vi(len(aSections)), vi(aRows)]
        for sSection in aSections:
            if sSection is None:
                sItems.append(b'\xff')
                continue
            sItems.append(bytes([sSection[0]]))
            for sImage in sSection[1]:
                sItems.extend(bs(sImage, self.o))
        return cmd(17, 3, *sItems)

    def transaction(self, aOp):
        return cmd(9, 3, vi(aOp))

    def xid(self, aFormat, aData, aGtridLen, aBqualLen):
        return [struct.pack(self.o + 'q', aFormat), struct.pack(self.o + 'q', aGtridLen),
                struct.pack(self.o + 'q', aBqualLen)] + bs(aData, self.o)

    def xa(self, aCode, aXid, aRmid=0, aFlags=0):
        return cmd(aCode, 3, aXid, struct.pack(self.o + 'i', aRmid), struct.pack(self.o + 'q', aFlags))


# -------------------------------------------------------- result readers

def readExecDirect(c):
    sHead = c.header()
    if isinstance(sHead, Failure):
        return sHead
    sOut = {'warnings': sHead[2], 'sid': c.rsid(), 'function': c.vi(), 'rows': c.vi()}
    for sName in ('changed', 'resultSet', 'withoutHold', 'updatable', 'sensitivity', 'txnStarted'):
        sOut[sName] = c.byte()
    sOut['notices'] = readNotices(c)
    return sOut


def readExecute(c):
    sHead = c.header()
    if isinstance(sHead, Failure):
        return sHead
    sOut = {'warnings': sHead[2], 'rows': c.vi(), 'changed': c.byte(), 'resultSet': c.byte(), 'txnStarted': c.byte()}
    sOut['notices'] = readNotices(c)
    return sOut


def readNotices(c):
    sNotices = []
    for _ in range(max(0, c.sbyte())):
        sKind = c.vi()
        sForm = c.byte()
        sNotices.append((sKind, c.vi() if sForm == 2 else c.bs()))
    return sNotices


def readPrepare(c):
    sHead = c.header()
    if isinstance(sHead, Failure):
        return sHead
    return {'warnings': sHead[2], 'sid': c.rsid(), 'function': c.vi(),
            'flags': [c.byte() for _ in range(5)]}


def readTargetType(c, aWithName=False):
    sHead = c.header()
    if isinstance(sHead, Failure):
        return sHead
    sChanged, sCount = c.byte(), c.vi()
    sEntries = []
    for _ in range(sCount):
        sType = c.byte()
        sName = c.bs().decode() if aWithName else None
        sEntries.append((sType, sName, c.vi(), c.vi(), c.byte(), c.byte()))
    return {'changed': sChanged, 'columns': sEntries}


def readFetch(c, aColumns):
    sHead = c.header()
    if isinstance(sHead, Failure):
        return sHead
    c.vi()
    sOut = {'first': c.vi(), 'blocks': [], 'rows': []}
    sCount = c.vi()
    while sCount > 0:
        sOut['blocks'].append(sCount)
        for _ in range(sCount):
            sStatus = c.byte()
            sOut['rows'].append((sStatus, [] if sStatus == 4 else [c.bs() for _ in range(aColumns)]))
        sCount = c.vi()
    if sCount < 0:
        sOut['records'] = c.records()
    else:
        sOut['last'] = c.vi()
        sOut['closed'] = c.byte()
    return sOut


def readSimple(c):
    """A result with no fields: None on success, else the Failure."""
    sHead = c.header()
    return sHead if isinstance(sHead, Failure) else None
