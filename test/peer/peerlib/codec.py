"""Packets and field kinds of the session protocol, serving side.

The peer reads a whole message (packets up to the one with the last-packet
bit) and then decodes commands from it with MessageReader; answers are built
with MessageWriter, which applies the same room rules as the client's
writers so that no field but a byte string's content crosses a packet.
"""

import struct

HEADER_SIZE = 8
MIN_PACKET_ON_STREAM = 32
LAST_PACKET = 0x80
DEFAULT_PACKET_SIZE = 1024

# Wire byte orders as struct prefixes.
LITTLE = '<'
BIG = '>'

NOT_APPLICABLE = -2147483648


class ProtocolError(Exception):
    """The peer sent something the protocol does not define."""


class ConnectionClosed(Exception):
    """The other side closed the stream."""


# ---------------------------------------------------------------- var-ints

def varintEncode(aValue):
    """Shortest form: 1 byte for -125..127, then 0x82, 0x81, 0x80 forms."""
    if -125 <= aValue <= 127:
        return bytes([aValue & 0xFF])
    if -32768 <= aValue <= 32767:
        return b'\x82' + struct.pack('>h', aValue)
    if -2147483648 <= aValue <= 2147483647:
        return b'\x81' + struct.pack('>i', aValue)
    if -(1 << 63) <= aValue < (1 << 63):
        return b'\x80' + struct.pack('>q', aValue)
    raise ValueError('var-int out of range: %d' % aValue)


VARINT_EXTRA = {0x82: 2, 0x81: 4, 0x80: 8}
VARINT_ACCEPTED = {16: (0x82,), 32: (0x82, 0x81), 64: (0x82, 0x81, 0x80)}


def varintLength(aFirstByte):
    return 1 + VARINT_EXTRA.get(aFirstByte, 0)


def varintDecode(aBytes, aWidth):
    """Decode one var-int whose whole form is aBytes; aWidth is 16, 32 or 64."""
    sFirst = aBytes[0]
    if sFirst in VARINT_EXTRA:
        if sFirst not in VARINT_ACCEPTED[aWidth]:
            raise ProtocolError('var-int%d field with form 0x%02X' % (aWidth, sFirst))
        sFmt = {0x82: '>h', 0x81: '>i', 0x80: '>q'}[sFirst]
        return struct.unpack(sFmt, bytes(aBytes[1:1 + VARINT_EXTRA[sFirst]]))[0]
    return sFirst - 256 if sFirst >= 0x80 else sFirst


# ------------------------------------------------------------ statement ids

SID_NONE = -1
SID_REPEAT = object()   # the 0xFE marker


def sidEncode(aId, aAbbreviate=True):
    """High part, then low part; a command's -1 is the byte 0xFF, while a
    result spells every id out (aAbbreviate False)."""
    if aId == -1 and aAbbreviate:
        return b'\xff'
    sUnsigned = aId & 0xFFFFFFFFFFFFFFFF
    sHigh = sUnsigned >> 48
    sLow = sUnsigned & 0xFFFFFFFFFFFF
    sOut = bytes([sHigh]) if sHigh <= 0xFC else b'\xfd' + struct.pack('>H', sHigh)
    if sLow <= 0xFC:
        sOut += bytes([sLow])
    elif sLow <= 0xFFFF:
        sOut += b'\xfd' + struct.pack('>H', sLow)
    elif sLow <= 0xFFFFFFFF:
        sOut += b'\xfe' + struct.pack('>I', sLow)
    else:
        sOut += b'\xff' + sLow.to_bytes(6, 'big')
    return sOut


def toSigned64(aUnsigned):
    return aUnsigned - (1 << 64) if aUnsigned >= (1 << 63) else aUnsigned


# ------------------------------------------------------------ SQLSTATE packing

def packSqlState(aState):
    """Five characters, character i in bits 6i..6i+5 as (character - '0')."""
    if len(aState) != 5:
        raise ValueError('SQLSTATE must have five characters: %r' % aState)
    sValue = 0
    for i, sChar in enumerate(aState):
        sDigit = ord(sChar) - ord('0')
        if not 0 <= sDigit < 64:
            raise ValueError('bad SQLSTATE character in %r' % aState)
        sValue |= sDigit << (6 * i)
    return sValue


def unpackSqlState(aValue):
    if aValue == 10000:
        return ''
    return ''.join(chr(((aValue >> (6 * i)) & 0x3F) + ord('0')) for i in range(5))


# ---------------------------------------------------------------- framing

def packetHeader(aLength, aFlags, aOrder):
    return struct.pack(aOrder + 'i', aLength) + bytes([aFlags, 0, 0, 0])


def framePacket(aPayload, aFlags, aOrder):
    """Header, payload and the filler that makes a packet take 32 bytes."""
    sData = packetHeader(len(aPayload), aFlags, aOrder) + aPayload
    if len(sData) < MIN_PACKET_ON_STREAM:
        sData += b'\x00' * (MIN_PACKET_ON_STREAM - len(sData))
    return sData


def recvExact(aSock, aCount):
    sChunks = []
    sGot = 0
    while sGot < aCount:
        sChunk = aSock.recv(aCount - sGot)
        if not sChunk:
            raise ConnectionClosed()
        sChunks.append(sChunk)
        sGot += len(sChunk)
    return b''.join(sChunks)


def recvPacket(aSock, aOrder, aPacketSize):
    """One packet: (payload, flags). A length outside 1..size-8 is refused
    before anything is read past the first 32 bytes."""
    sHead = recvExact(aSock, MIN_PACKET_ON_STREAM)
    sLength = struct.unpack(aOrder + 'i', sHead[:4])[0]
    sFlags = sHead[4]
    if sLength < 1 or sLength + HEADER_SIZE > aPacketSize:
        raise ProtocolError('packet payload length %d outside 1..%d'
                            % (sLength, aPacketSize - HEADER_SIZE))
    sTotal = sLength + HEADER_SIZE
    if sTotal > MIN_PACKET_ON_STREAM:
        sHead += recvExact(aSock, sTotal - MIN_PACKET_ON_STREAM)
    return sHead[HEADER_SIZE:sTotal], sFlags


def recvMessage(aSock, aOrder, aPacketSize):
    """Packets up to and including the one with the last-packet bit."""
    sPayloads = []
    while True:
        sPayload, sFlags = recvPacket(aSock, aOrder, aPacketSize)
        sPayloads.append(sPayload)
        if sFlags & LAST_PACKET:
            return sPayloads, sFlags & 0x7F


class MessageReader:
    """Cursor over the packets of one received message.

    Every item but a byte string's content must lie wholly in one packet:
    when the current packet is used up the next one is taken, and an item
    that starts in one packet and would continue in the next is a violation.
    """

    def __init__(self, aPayloads, aOrder):
        self.mPayloads = aPayloads
        self.mOrder = aOrder
        self.mIndex = 0
        self.mPos = 0
        self.mLastFullSid = None

    def atEnd(self):
        while self.mIndex < len(self.mPayloads) and self.mPos >= len(self.mPayloads[self.mIndex]):
            if self.mIndex + 1 >= len(self.mPayloads):
                return True
            self.mIndex += 1
            self.mPos = 0
        return self.mIndex >= len(self.mPayloads)

    def _item(self, aSize):
        sPacket = self.mPayloads[self.mIndex]
        if self.mPos >= len(sPacket):
            if self.mIndex + 1 >= len(self.mPayloads):
                raise ProtocolError('message ends inside a command')
            self.mIndex += 1
            self.mPos = 0
            sPacket = self.mPayloads[self.mIndex]
        if len(sPacket) - self.mPos < aSize:
            raise ProtocolError('a %d-byte field crosses a packet boundary' % aSize)
        sOut = sPacket[self.mPos:self.mPos + aSize]
        self.mPos += aSize
        return sOut

    def _peek(self):
        self._item(0)
        sPacket = self.mPayloads[self.mIndex]
        if self.mPos >= len(sPacket):
            raise ProtocolError('message ends inside a command')
        return sPacket[self.mPos]

    def byte(self):
        return self._item(1)[0]

    def sbyte(self):
        sValue = self.byte()
        return sValue - 256 if sValue >= 0x80 else sValue

    def varint(self, aWidth):
        sFirst = self._peek()
        return varintDecode(self._item(varintLength(sFirst)), aWidth)

    def fixed(self, aFmt):
        sSize = struct.calcsize('<' + aFmt)
        return struct.unpack(self.mOrder + aFmt, self._item(sSize))[0]

    def sid(self):
        """A command's statement id: -1, SID_REPEAT or a full id."""
        sFirst = self._peek()
        if sFirst == 0xFF:
            self._item(1)
            return SID_NONE
        if sFirst == 0xFE:
            self._item(1)
            return SID_REPEAT
        sPacket = self.mPayloads[self.mIndex]
        sStart = self.mPos
        sHighSize = 3 if sFirst == 0xFD else 1
        if len(sPacket) - sStart < sHighSize + 1:
            raise ProtocolError('statement id crosses a packet boundary')
        sLowFirst = sPacket[sStart + sHighSize]
        sLowSize = {0xFD: 3, 0xFE: 5, 0xFF: 7}.get(sLowFirst, 1)
        sRaw = self._item(sHighSize + sLowSize)
        sHigh = struct.unpack('>H', sRaw[1:3])[0] if sHighSize == 3 else sRaw[0]
        sLowRaw = sRaw[sHighSize:]
        sLow = int.from_bytes(sLowRaw[1:], 'big') if sLowSize > 1 else sLowRaw[0]
        sId = toSigned64((sHigh << 48) | sLow)
        self.mLastFullSid = sId
        return sId

    def bytestring(self):
        sFirst = self._peek()
        if sFirst == 0xFE:
            sLength = struct.unpack(self.mOrder + 'h', self._item(3)[1:])[0]
        elif sFirst == 0xFF:
            sLength = struct.unpack(self.mOrder + 'i', self._item(5)[1:])[0]
        else:
            sLength = self._item(1)[0]
        if sLength < 0:
            raise ProtocolError('negative byte-string length %d' % sLength)
        sParts = []
        sLeft = sLength
        while sLeft > 0:
            sPacket = self.mPayloads[self.mIndex]
            if self.mPos >= len(sPacket):
                if self.mIndex + 1 >= len(self.mPayloads):
                    raise ProtocolError('message ends inside a byte string')
                self.mIndex += 1
                self.mPos = 0
                continue
            sTake = min(sLeft, len(sPacket) - self.mPos)
            sParts.append(sPacket[self.mPos:self.mPos + sTake])
            self.mPos += sTake
            sLeft -= sTake
        return b''.join(sParts)


class MessageWriter:
    """Builds the packets of outgoing messages.

    Room rules as on the client side: 9 bytes before a type or a var-int, 10
    before a statement id, 5 before a byte-string prefix, the width before a
    fixed-width integer, 1 before a single byte.
    """

    def __init__(self, aPacketSize, aOrder):
        self.mPacketSize = aPacketSize
        self.mOrder = aOrder
        self.mCurrent = bytearray()
        self.mPackets = []   # list of (payload, last flag)

    def room(self):
        return self.mPacketSize - HEADER_SIZE - len(self.mCurrent)

    def flush(self):
        if self.mCurrent:
            self.mPackets.append((bytes(self.mCurrent), False))
            self.mCurrent = bytearray()

    def endMessage(self):
        """Marks the current packet as the last of a message."""
        if self.mCurrent:
            self.mPackets.append((bytes(self.mCurrent), True))
            self.mCurrent = bytearray()
        elif self.mPackets and not self.mPackets[-1][1]:
            sPayload, _ = self.mPackets[-1]
            self.mPackets[-1] = (sPayload, True)

    def _need(self, aSize):
        if self.room() < aSize:
            self.flush()
        if self.room() < aSize:
            raise ValueError('packet size %d too small' % self.mPacketSize)

    def raw(self, aBytes, aRoom=None):
        self._need(len(aBytes) if aRoom is None else aRoom)
        self.mCurrent += aBytes

    def byte(self, aValue):
        self.raw(bytes([aValue & 0xFF]), 1)

    def type(self, aCode):
        self.raw(varintEncode(aCode), 9)

    def varint(self, aValue):
        self.raw(varintEncode(aValue), 9)

    def sid(self, aId):
        self.raw(sidEncode(aId, False), 10)

    def fixed(self, aFmt, aValue):
        sBytes = struct.pack(self.mOrder + aFmt, aValue)
        self.raw(sBytes, len(sBytes))

    def bytestring(self, aBytes):
        sLength = len(aBytes)
        if sLength <= 253:
            sPrefix = bytes([sLength])
        elif sLength <= 32767:
            sPrefix = b'\xfe' + struct.pack(self.mOrder + 'h', sLength)
        else:
            sPrefix = b'\xff' + struct.pack(self.mOrder + 'i', sLength)
        self.raw(sPrefix, 5)
        self.content(aBytes)

    def content(self, aBytes):
        """Bytes that may run on into further packets."""
        sView = memoryview(aBytes)
        while len(sView) > 0:
            if self.room() <= 0:
                self.flush()
            sTake = min(self.room(), len(sView))
            self.mCurrent += sView[:sTake]
            sView = sView[sTake:]

    def takePackets(self):
        sOut = self.mPackets
        self.mPackets = []
        return sOut
