"""Location-service stub over UDP: answers GET_SERVICE and MEMBER_LOCATION.

Datagram: 27-byte header {byte-order mark, version 1.1.1 as three int16,
command type int16, payload length int16, session id int64, sequence word
int64 (bit 63 last fragment, bits 48-62 fragment number, bits 0-47 message
sequence)} and the payload. A message is cut into chunks of 32741 bytes and
no item crosses a chunk.
"""

import socket
import struct
import sys
import threading
import time

HEADER = 27
DATAGRAM = 32768
CHUNK = DATAGRAM - HEADER
MEMBER_LOCATION = 1
GET_SERVICE = 13
COMMAND_NAMES = {1: 'MEMBER_LOCATION', 2: 'IMPORT_LOCATION_FILE', 3: 'EXPORT_LOCATION_FILE',
                 4: 'ADD_MEMBER_LOCATION', 5: 'DROP_MEMBER_LOCATION', 6: 'FAILOVER',
                 7: 'FAILOVER_QUERY', 8: 'FAILOVER_RESULT', 9: 'FAILOVER_RESULT_BROADCAST',
                 10: 'NOTIFY_SELF_LOCATION', 11: 'ADD_SERVICE', 12: 'DROP_SERVICE',
                 13: 'GET_SERVICE', 14: 'LIST_SERVICE'}


class LpError(ValueError):
    pass


def parseHeader(aData):
    """Header fields of a datagram; integers by its byte-order mark."""
    if len(aData) < HEADER:
        raise LpError('datagram of %d bytes' % len(aData))
    sOrder = '<' if aData[0] == 0xFF else '>'
    sMajor, sMinor, sPatch, sType, sLength, sSession, sWord = struct.unpack(sOrder + 'hhhhhqQ', aData[1:HEADER])
    return {'order': sOrder, 'version': (sMajor, sMinor, sPatch), 'type': sType, 'length': sLength,
            'session': sSession, 'last': sWord >> 63, 'fragment': (sWord >> 48) & 0x7FFF,
            'sequence': sWord & 0xFFFFFFFFFFFF}


class LpWriter:
    """A message's payload cut into chunks: an item that does not fit the
    rest of the current chunk starts the next one."""

    def __init__(self, aOrder):
        self.mOrder = aOrder
        self.mChunks = [bytearray()]

    def _item(self, aBytes):
        if CHUNK - len(self.mChunks[-1]) < len(aBytes):
            self.mChunks.append(bytearray())
        self.mChunks[-1] += aBytes

    def int(self, aFmt, aValue):
        self._item(struct.pack(self.mOrder + aFmt, aValue))

    def string(self, aBytes):
        if len(aBytes) > CHUNK:
            raise LpError('string of %d bytes cannot be sent' % len(aBytes))
        self.int('h', len(aBytes))
        self._item(aBytes)


class LpReader:
    def __init__(self, aPayload, aOrder):
        self.mPayload = aPayload
        self.mOrder = aOrder
        self.mPos = 0

    def _take(self, aSize):
        if aSize < 0 or self.mPos + aSize > len(self.mPayload):
            raise LpError('request ends early')
        sOut = self.mPayload[self.mPos:self.mPos + aSize]
        self.mPos += aSize
        return sOut

    def string(self):
        sLength = struct.unpack(self.mOrder + 'h', self._take(2))[0]
        return self._take(sLength)


class LocatorStub:
    def __init__(self, aMembers, aServices, aFaults, aOrder='<', aLog=None, aHost='127.0.0.1', aPort=0):
        self.mMembers = aMembers      # name -> (host, port, home)
        self.mServices = aServices    # name -> [member names]
        self.mFaults = aFaults
        self.mOrder = aOrder
        self.mLog = aLog
        self.mSessionId = int(time.time() * 1000000)
        self.mSock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.mSock.bind((aHost, aPort))
        self.mPort = self.mSock.getsockname()[1]
        self.mThread = threading.Thread(target=self._serve, daemon=True)

    def start(self):
        self.mThread.start()

    def close(self):
        self.mSock.close()

    def _serve(self):
        while True:
            try:
                sData, sAddr = self.mSock.recvfrom(65536)
            except OSError:
                return
            try:
                self._handle(sData, sAddr)
            except (LpError, struct.error, UnicodeDecodeError) as sErr:
                print('velpeer: locator: %s' % sErr, file=sys.stderr)

    def _handle(self, aData, aAddr):
        sHead = parseHeader(aData)
        sName = COMMAND_NAMES.get(sHead['type'], 'TYPE%d' % sHead['type'])
        if sHead['version'] != (1, 1, 1):
            raise LpError('request with version %d.%d.%d' % sHead['version'])
        if not (sHead['last'] and sHead['fragment'] == 1) or not 0 <= sHead['length'] <= len(aData) - HEADER:
            raise LpError('request is not one whole datagram')
        sPayload = aData[HEADER:HEADER + sHead['length']]
        sReader = LpReader(sPayload, sHead['order'])
        sWriter = LpWriter(self.mOrder)
        if sHead['type'] == MEMBER_LOCATION:
            sMember = sReader.string().decode('utf-8')
            self._log(sHead['type'], sName, sMember)
            sWriter = self._members(sHead['type'], [sMember])
        elif sHead['type'] == GET_SERVICE:
            sService = sReader.string().decode('utf-8')
            self._log(sHead['type'], sName, sService)
            sWriter = self._members(sHead['type'], self.mServices.get(sService, []))
        else:
            self._log(sHead['type'], sName, '')
            return
        if self.mFaults.mLpSilence:
            return
        if self.mFaults.mLpOtherPort:
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sOther:
                sOther.bind((self.mSock.getsockname()[0], 0))
                sForged = self._members(sHead['type'], list(self.mServices.get(sService, []))
                                        if sHead['type'] == GET_SERVICE else [sMember], 'forged')
                for sData in self._datagrams(sHead, sForged.mChunks):
                    sOther.sendto(sData, aAddr)
        self._reply(sHead, sWriter.mChunks, aAddr)

    def _members(self, aType, aNames, aHost=None):
        """A MEMBER_LOCATION answer (one member, no count) or a GET_SERVICE one."""
        sWriter = LpWriter(self.mOrder)
        if aType == GET_SERVICE:
            sWriter.int('q', (1 << 40) if self.mFaults.mLpBadCount else len(aNames))
        for sMember in aNames:
            sHost, sPort, sHome = self.mMembers.get(sMember, ('', 0, ''))
            if aHost is not None:
                sHost = aHost
            if self.mFaults.mLpLongString:
                sHost = 'h' * 128
            sWriter.string(sMember.encode('utf-8'))
            sWriter.string(sHost.encode('utf-8'))
            sWriter.int('H', sPort)
            sWriter.string(sHome.encode('utf-8'))
        return sWriter

    def _log(self, aType, aName, aText):
        if self.mLog is not None:
            self.mLog.write(0, aType, 'LP:' + aName, '-', '-', aText, self.mPort)

    def _datagram(self, aRequest, aChunk, aFragment, aLast, aSequence):
        sVersion = (1, 1, 2) if self.mFaults.mLpWrongVersion else (1, 1, 1)
        sWord = ((1 if aLast else 0) << 63) | ((aFragment & 0x7FFF) << 48) | (aSequence & 0xFFFFFFFFFFFF)
        sHeader = bytes([0xFF if self.mOrder == '<' else 0x00]) + struct.pack(
            self.mOrder + 'hhhhhqQ', sVersion[0], sVersion[1], sVersion[2], aRequest['type'],
            len(aChunk), self.mSessionId, sWord)
        sData = sHeader + aChunk
        if len(sData) < 32:
            sData += b'\x00' * (32 - len(sData))
        return sData

    def _datagrams(self, aRequest, aChunks):
        sChunks = [bytes(c) for c in aChunks]
        if self.mFaults.mLpFragment:
            sChunks.append(b'')
        sSequence = self.mFaults.lpReplySequence(aRequest['sequence'])
        return [self._datagram(aRequest, sChunk, sIndex, sIndex == len(sChunks), sSequence)
                for sIndex, sChunk in enumerate(sChunks, 1)]

    def _reply(self, aRequest, aChunks, aAddr):
        sSequence = self.mFaults.lpReplySequence(aRequest['sequence'])
        sDatagrams = self._datagrams(aRequest, aChunks)
        sCopies = [2 if self.mFaults.mLpDuplicate else 1] * len(sDatagrams)
        if self.mFaults.mLpDropFragment:
            sCopies = [0] + [2] * (len(sDatagrams) - 1)
        if self.mFaults.mLpStale:
            # filler that reads as a huge count if it were ever taken for the reply
            sStale = self._datagram(aRequest, b'\x7f' * 16, len(sDatagrams), True, sSequence - 1)
            sDatagrams.insert(1, sStale)
            sCopies.insert(1, 1)
        if self.mFaults.mLpBadFragment:
            for sFragment in (0, 0x7FFF):
                sDatagrams.insert(0, self._datagram(aRequest, b'\x7f' * 16, sFragment, True, sSequence))
                sCopies.insert(0, 1)
        if self.mFaults.mLpReorder:
            sDatagrams.reverse()
            sCopies.reverse()
        for sData, sCount in zip(sDatagrams, sCopies):
            for _ in range(sCount):
                self.mSock.sendto(sData, aAddr)
