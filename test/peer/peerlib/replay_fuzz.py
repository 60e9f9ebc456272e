"""A hostile server made from a good one: a session between a client and
the peer is recorded through a relay, then played back to the client with
seeded damage to the server's bytes.

The recording is a list of connections, each a list of turns: the bytes the
client sent, then the bytes the server answered, until the client speaks
again.  Playback answers the K-th connection with the K-th recording.
"""

import random
import select
import socket
import struct
import threading

from . import images as im

# How long playback waits for the rest of a client message before it answers
# anyway, and for any client message before it closes the connection.
IDLE_ANSWER = 0.2
IDLE_CLOSE = 1.0

INTERESTING = (0x00, 0x01, 0x04, 0x7F, 0x80, 0x81, 0x82, 0x83, 0xFC, 0xFD, 0xFE, 0xFF)
VARINT_FORMS = (b'\x80' + b'\x7f' + b'\xff' * 7, b'\x80' + b'\x80' + b'\x00' * 7, b'\x81\x7f\xff\xff\xff',
                b'\x81\x80\x00\x00\x00', b'\x82\x7f\xff', b'\x82\x80\x00', b'\x83')
EXTREME_LENGTHS = (0, -1, 0x7FFFFFFF, -0x80000000, 0x10000, 7, 8, 9, 33)

# Counts and type bytes of results, found by their result type and a
# success status: NumResultCols (21) and NumParams (20) [type][0][count],
# TargetType (15) and TargetTypeWithName (39) [type][0][changed][count]
# [first entry's type], GetOutBindData (13) [type][0][value's type].
TARGET_RESULTS = ((b'\x0f\x00\x00', 3), (b'\x0f\x00\x01', 3), (b'\x27\x00\x00', 3), (b'\x27\x00\x01', 3))
COUNT_RESULTS = ((b'\x15\x00', 2), (b'\x14\x00', 2)) + TARGET_RESULTS
OUT_VALUE_RESULTS = ((b'\x0d\x00', 2),)
BAD_COUNTS = (-1, -2, 32767, 32768, 65535, 65536, 0x7FFFFFFF, -0x80000000)
BAD_TYPES = (25, 99, 0x7F, 0x80, 0xFF)
# Types whose values share one image.
TYPE_FAMILIES = ((im.CHARACTER, im.VARCHAR, im.LONGVARCHAR), (im.BINARY, im.VARBINARY, im.LONGVARBINARY))


class Turn:
    def __init__(self):
        self.mClient = bytearray()
        self.mServer = bytearray()


def _listen():
    sSock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sSock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sSock.bind(('127.0.0.1', 0))
    sSock.listen(8)
    return sSock


class Recorder:
    """A relay on 127.0.0.1 in front of the server at aPort that keeps the turns of every connection."""

    def __init__(self, aPort):
        self.mUpstream = aPort
        self.mListener = _listen()
        self.mPort = self.mListener.getsockname()[1]
        self.mConnections = []
        self.mThreads = []
        self.mStop = False
        self.mAcceptor = threading.Thread(target=self._accept, daemon=True)
        self.mAcceptor.start()

    def _accept(self):
        while not self.mStop:
            sReady, _, _ = select.select([self.mListener], [], [], 0.1)
            if not sReady:
                continue
            sClient, _ = self.mListener.accept()
            sTurns = []
            self.mConnections.append(sTurns)
            sThread = threading.Thread(target=self._relay, args=(sClient, sTurns), daemon=True)
            sThread.start()
            self.mThreads.append(sThread)

    def _relay(self, aClient, aTurns):
        sServer = socket.create_connection(('127.0.0.1', self.mUpstream))
        sOpen = {aClient: True, sServer: True}
        try:
            while sOpen[aClient] and sOpen[sServer]:
                sReady, _, _ = select.select([aClient, sServer], [], [], 0.1)
                for sSock in sReady:
                    sData = sSock.recv(65536)
                    if not sData:
                        sOpen[sSock] = False
                        continue
                    if sSock is aClient:
                        if not aTurns or aTurns[-1].mServer:
                            aTurns.append(Turn())
                        aTurns[-1].mClient += sData
                        sServer.sendall(sData)
                    else:
                        if not aTurns:
                            aTurns.append(Turn())
                        aTurns[-1].mServer += sData
                        aClient.sendall(sData)
        finally:
            aClient.close()
            sServer.close()

    def stop(self):
        """Ends the relay; returns the recorded connections."""
        for sThread in self.mThreads:
            sThread.join(10)
        self.mStop = True
        self.mAcceptor.join(10)
        self.mListener.close()
        return [[(bytes(t.mClient), bytes(t.mServer)) for t in sTurns] for sTurns in self.mConnections]


# ------------------------------------------------------------ mutations

def _flip(aData, aRandom):
    sAt = aRandom.randrange(len(aData))
    aData[sAt] ^= 1 << aRandom.randrange(8)


def _interesting(aData, aRandom):
    aData[aRandom.randrange(len(aData))] = aRandom.choice(INTERESTING)


def _varint(aData, aRandom):
    sAt = aRandom.randrange(len(aData))
    sForm = aRandom.choice(VARINT_FORMS)
    aData[sAt:sAt + len(sForm)] = sForm


def _length(aData, aRandom):
    """An extreme length where a packet header or a byte-string prefix would be."""
    sValue = aRandom.choice(EXTREME_LENGTHS)
    if aRandom.random() < 0.5 and len(aData) >= 4:
        # packet headers start every turn; the order is either
        sOrder = aRandom.choice('<>')
        aData[0:4] = struct.pack(sOrder + 'i', sValue)
    else:
        sAt = aRandom.randrange(len(aData))
        aData[sAt:sAt + 5] = bytes([aRandom.choice((0xFE, 0xFF))]) + struct.pack('>i', sValue)


def _duplicate(aData, aRandom):
    sAt = aRandom.randrange(len(aData))
    sRun = aData[sAt:sAt + 1 + aRandom.randrange(16)]
    aData[sAt:sAt] = sRun


def _erase(aData, aRandom):
    sAt = aRandom.randrange(len(aData))
    del aData[sAt:sAt + 1 + aRandom.randrange(8)]


def _varintBytes(aValue):
    """The shortest var-int form, as the server writes it."""
    if -125 <= aValue <= 127:
        return struct.pack('>b', aValue)
    if -32768 <= aValue <= 32767:
        return b'\x82' + struct.pack('>h', aValue)
    return b'\x81' + struct.pack('>i', aValue)


def _spots(aData, aShapes):
    """Where the field after each result shape starts, in the order found."""
    sSpots = []
    for sShape, sOffset in aShapes:
        sAt = aData.find(sShape)
        while sAt >= 0:
            if sAt + sOffset < len(aData):
                sSpots.append(sAt + sOffset)
            sAt = aData.find(sShape, sAt + 1)
    return sorted(sSpots)


def _targetTypeSpots(aData):
    """The first entry's type byte of each target-type result with a one-byte count."""
    return [i + 1 for i in _spots(aData, TARGET_RESULTS) if 0 < aData[i] <= 0x7F and i + 1 < len(aData)]


def _count(aData, aRandom, aAt):
    """A column or parameter count out of range, or a few more than the entries that follow."""
    if aRandom.random() < 0.25 and aData[aAt] < 0x7F:
        sForm = bytes([aData[aAt] + 1 + aRandom.randrange(3)])
    else:
        sForm = _varintBytes(aRandom.choice(BAD_COUNTS))
    aData[aAt:aAt + len(sForm)] = sForm


def _type(aData, aRandom, aAt):
    """A value's or a column's type byte outside the catalogue, another type of it, or a type of the same
    family, whose values travel as the same bytes: the answer stays well framed and only the type lies."""
    sFamily = next((f for f in TYPE_FAMILIES if aData[aAt] in f), None)
    sRoll = aRandom.random()
    if sFamily is not None and sRoll < 0.5:
        aData[aAt] = aRandom.choice([t for t in sFamily if t != aData[aAt]])
    elif sRoll < 0.75:
        aData[aAt] = aRandom.choice(BAD_TYPES)
    else:
        aData[aAt] = aRandom.randrange(25)


# The fields a shaped edit goes for: where they stand in an answer, and the edit.
SHAPES = ((lambda d: _spots(d, COUNT_RESULTS[0:1]), _count),
          (lambda d: _spots(d, COUNT_RESULTS[1:2]), _count),
          (lambda d: _spots(d, TARGET_RESULTS), _count),
          (_targetTypeSpots, _type),
          (lambda d: _spots(d, OUT_VALUE_RESULTS), _type))


EDITS = (_flip, _interesting, _interesting, _varint, _length, _duplicate, _erase)


def _shapedEdit(aAnswers, aCandidates, aRandom):
    """A count or a type byte: a kind of field first, so a rare one is hit as often as the others, then
    an answer that holds it; the turn edited, or None when no answer holds any."""
    sKinds = [(f, e) for f, e in SHAPES if any(f(aAnswers[i]) for i in aCandidates)]
    if not sKinds:
        return None
    sFind, sEdit = aRandom.choice(sKinds)
    sTurn = aRandom.choice([i for i in aCandidates if sFind(aAnswers[i])])
    sEdit(aAnswers[sTurn], aRandom, aRandom.choice(sFind(aAnswers[sTurn])))
    return sTurn


class Plan:
    """The server side of every turn for one seed (None: the recording unharmed): answers, and the
    turn after which the link is cut."""

    def __init__(self, aConnections, aSeed):
        sRandom = random.Random(aSeed)
        self.mConnections = []
        self.mCut = {}
        for sIndex, sTurns in enumerate(aConnections):
            sAnswers = [bytearray(s) for _, s in sTurns]
            sCandidates = [i for i, a in enumerate(sAnswers) if a]
            for _ in range(0 if aSeed is None else 1 + sRandom.randrange(4)):
                if not sCandidates:
                    break
                sTurn = sRandom.choice(sCandidates)
                sKind = sRandom.random()
                if sKind < 0.08 and len(sCandidates) > 1:
                    # swapped answers
                    sOther = sRandom.choice(sCandidates)
                    sAnswers[sTurn], sAnswers[sOther] = sAnswers[sOther], sAnswers[sTurn]
                elif sKind < 0.18:
                    # truncation: the answer stops part-way and the link goes
                    del sAnswers[sTurn][sRandom.randrange(len(sAnswers[sTurn]) + 1):]
                    self.mCut[sIndex] = min(self.mCut.get(sIndex, sTurn), sTurn)
                elif sKind < 0.45:
                    # a count or a type byte of a result, in whichever answer holds one
                    if _shapedEdit(sAnswers, sCandidates, sRandom) is None:
                        sRandom.choice(EDITS)(sAnswers[sTurn], sRandom)
                elif sAnswers[sTurn]:
                    sRandom.choice(EDITS)(sAnswers[sTurn], sRandom)
            self.mConnections.append(([c for c, _ in sTurns], [bytes(a) for a in sAnswers]))


class Player:
    """Plays a Plan to whoever connects to 127.0.0.1:mPort."""

    def __init__(self, aPlan):
        self.mPlan = aPlan
        self.mListener = _listen()
        self.mPort = self.mListener.getsockname()[1]
        self.mStop = False
        self.mThreads = []
        self.mAcceptor = threading.Thread(target=self._accept, daemon=True)
        self.mAcceptor.start()

    def _accept(self):
        sCount = 0
        while not self.mStop:
            sReady, _, _ = select.select([self.mListener], [], [], 0.1)
            if not sReady:
                continue
            sClient, _ = self.mListener.accept()
            sIndex = min(sCount, len(self.mPlan.mConnections) - 1)
            sCount += 1
            sThread = threading.Thread(target=self._play, args=(sClient, sIndex), daemon=True)
            sThread.start()
            self.mThreads.append(sThread)

    @staticmethod
    def _await(aSock, aCount):
        """Reads until aCount bytes came, the client paused after some, or it ended; False at its end."""
        sGot = 0
        while sGot < aCount:
            sReady, _, _ = select.select([aSock], [], [], IDLE_ANSWER if sGot else IDLE_CLOSE)
            if not sReady:
                return sGot > 0
            try:
                sData = aSock.recv(65536)
            except OSError:
                return False
            if not sData:
                return False
            sGot += len(sData)
        return True

    def _play(self, aSock, aIndex):
        sClientTurns, sAnswers = self.mPlan.mConnections[aIndex]
        sCut = self.mPlan.mCut.get(aIndex)
        try:
            for sTurn, sAnswer in enumerate(sAnswers):
                if self.mStop or not self._await(aSock, len(sClientTurns[sTurn])):
                    return
                aSock.sendall(sAnswer)
                if sCut == sTurn:
                    return
            # whatever the client still says goes unanswered until it ends or pauses
            while not self.mStop and self._await(aSock, 1 << 30):
                pass
        except OSError:
            pass
        finally:
            aSock.close()

    def stop(self):
        self.mStop = True
        self.mAcceptor.join(10)
        for sThread in self.mThreads:
            sThread.join(10)
        self.mListener.close()
