"""Seeds of the protocol_results target: the replies of a session with the
test peer, recorded byte for byte as they came off the socket, each with
the selectors of the readers the client would run on it.

The client is the peer tests' own minimal client (test/peer/tests), so the
bytes are the peer's answers to well-formed commands.
"""

import hashlib
import json
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'test/peer/tests'))

import miniclient  # noqa: E402
from miniclient import Commands, MiniClient, PeerProcess, sid  # noqa: E402

# Reader selectors of targets/protocol_results.cpp.
CONNECT, EXEC_DIRECT, NUM_PARAMS, TARGET_TYPE_NAMED, TARGET_TYPE, FETCH = 0, 1, 2, 3, 4, 5
NUM_RESULT_COLS = NUM_PARAMS | 0x10
TRANSACTION, DESCRIBE_COL, EXECUTE, PREPARE = 7, 8, 14, 15

PACKET_SIZES = {64: 0, 256: 1, 1024: 2, 4096: 3}
DIGEST = hashlib.sha1(b'secret').hexdigest()

# The statements the peer answers with typed columns, shared with the hostile-server test.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'session-rules.json')) as sFile:
    RULES = json.load(sFile)


class Tee:
    """The client's socket, keeping every byte it receives."""

    def __init__(self, aSock):
        self.mSock = aSock
        self.mReceived = bytearray()

    def recv(self, aCount):
        sData = self.mSock.recv(aCount)
        self.mReceived += sData
        return sData

    def __getattr__(self, aName):
        return getattr(self.mSock, aName)


def exchange(aClient, aTee, aCommands, aRead):
    """Sends one message, reads its reply with the client's readers, returns the raw reply."""
    del aTee.mReceived[:]
    aClient.send(aCommands)
    aRead()
    return bytes(aTee.mReceived)


def session(aPort, aPacketSize, aBig):
    sClient = MiniClient(aPort)
    sTee = Tee(sClient.mSock)
    sClient.mSock = sTee
    sClient.handshake()
    sClient.login('U1', DIGEST)
    c = Commands(sClient)
    sOut = []

    def record(aSelectors, aCommands, aRead):
        sReply = exchange(sClient, sTee, aCommands, aRead)
        sFlags = (1 if aBig else 0) | (PACKET_SIZES[aPacketSize] << 1)
        sOut.append(bytes([sFlags, len(aSelectors) - 1]) + bytes(aSelectors) + sReply)

    sColumns = len(RULES['statements'][0]['columns'])
    sMessages = [
        ([EXEC_DIRECT, TARGET_TYPE_NAMED, FETCH],
         [c.execDirect(sid(-1), 'select * from typed', 1), c.sidOnly(39, sid(-1), 0), c.fetch(sid(-1), aControl=2)]),
        ([PREPARE, EXECUTE, TARGET_TYPE, FETCH],
         [c.prepare(sid(-1), 'select * from typed', 1), c.execute(sid(-1), 1), c.sidOnly(15, sid(-1), 0),
          c.fetch(sid(-1), 1, 2, 2)]),
        ([EXEC_DIRECT, TARGET_TYPE_NAMED, FETCH],
         [c.execDirect(sid(-1), 'select * from failing', 1), c.sidOnly(39, sid(-1), 0),
          c.fetch(sid(-1), aControl=2)]),
        ([PREPARE, NUM_RESULT_COLS, NUM_PARAMS],
         [c.prepare(sid(-1), 'select * from typed', 1), c.sidOnly(21, sid(-1), 0), c.sidOnly(20, sid(-1), 2)]),
        ([EXEC_DIRECT], [c.execDirect(sid(-1), 'select * from no_such_table')]),
        ([TRANSACTION], [c.transaction(0)]),
    ]
    for sColumn in range(1, sColumns + 1, 2):
        sMessages.append(([EXEC_DIRECT, DESCRIBE_COL],
                          [c.execDirect(sid(-1), 'select * from typed', 1), c.sidNumber(8, sid(-1), sColumn, 2)]))
    for sSelectors, sCommands in sMessages:
        record(sSelectors, sCommands, lambda: drain(sClient))
    sClient.close()
    return sOut


def drain(aClient):
    """Reads the packets of one reply message whatever it holds."""
    while not aClient.recvPacket() & 0x80:
        pass


def seeds():
    sDir = tempfile.mkdtemp(prefix='velseeds')
    sRules = os.path.join(sDir, 'rules.json')
    with open(sRules, 'w') as sFile:
        json.dump(RULES, sFile)
    sOut = []
    for sOrder in ('little', 'big'):
        for sSize in (64, 1024):
            sPeer = PeerProcess('--user', 'U1=secret', '--rules', sRules, '--byte-order', sOrder,
                                '--packet-size', str(sSize), '--db', os.path.join(sDir, 'store.db'))
            try:
                sOut += session(sPeer.mPort, sSize, sOrder == 'big')
            except BaseException:
                sPeer.stop(aAllowViolations=True)     # the session's own failure is the one to tell
                raise
            # a seed of the peer's answers to what the protocol forbids would teach the fuzzer nothing true
            sPeer.stop()
    return sOut
