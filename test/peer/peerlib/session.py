"""One connection of the session protocol, serving side: version exchange,
PreHandshake, Handshake, then messages of commands, one result per command
in order."""

import hashlib
import hmac
import itertools
import struct
import sys
import threading
import traceback

from . import images as im
from . import params
from . import sqltext
from . import sqltypes
from .codec import (LITTLE, DEFAULT_PACKET_SIZE, NOT_APPLICABLE, SID_NONE, SID_REPEAT,
                    ConnectionClosed, MessageReader, MessageWriter, ProtocolError,
                    framePacket, recvExact, recvMessage, toSigned64)
from .faults import BAD_TYPE, LONG_VALUE
from .store import (ERR_CURSOR, ERR_DESCRIPTOR, ERR_INTERNAL, ERR_LOGIN, ERR_NOT_RUNNING,
                    ERR_PASSWORD_EXPIRED, ERR_ROLLED_BACK, ERR_ROW, ERR_STATE, ERR_STATEMENT, ERR_VALUE, ERR_XA,
                    Record, StoreError, StoreLost, fail, peerError, scanSql)

COMMAND_NAMES = {
    1: 'Handshake', 2: 'Connect', 3: 'Disconnect', 5: 'SetConnAttr', 6: 'FreeStmt',
    8: 'DescribeCol', 9: 'Transaction', 10: 'Prepare', 11: 'ExecDirect', 12: 'Execute',
    13: 'GetOutBindData', 14: 'Fetch', 15: 'TargetType', 16: 'BindType', 17: 'BindData',
    18: 'GetStmtAttr', 19: 'SetStmtAttr', 20: 'NumParams', 21: 'NumResultCols',
    22: 'GetCursorName', 23: 'SetCursorName', 24: 'SetPos', 25: 'CloseCursor', 26: 'Startup',
    27: 'XaClose', 28: 'XaCommit', 29: 'XaRollback', 30: 'XaPrepare', 31: 'XaStart',
    32: 'XaEnd', 33: 'XaForget', 34: 'XaRecover', 35: 'ParameterType', 38: 'PreHandshake',
    39: 'TargetTypeWithName',
}

# Commands whose id -1 makes a new statement when none was made earlier in
# the same message (their results carry the id).
CREATING_COMMANDS = (10, 11, 16, 17, 18, 19, 22, 23)
LOGIN_COMMANDS = (1, 2, 3, 26, 38)
XA_COMMANDS = range(27, 35)
# Commands that run in the store session of the branch a session works in
BRANCH_WORK_COMMANDS = (10, 11, 12, 14)
# Commands a client sends alone in their message (CLIENT_RULES).
ALONE_COMMANDS = (3,) + tuple(XA_COMMANDS)
CMD_DISCONNECT, CMD_FREE_STMT, CMD_TRANSACTION, CMD_PREPARE = 3, 6, 9, 10
CMD_EXEC_DIRECT, CMD_EXECUTE, CMD_BIND_TYPE, CMD_BIND_DATA = 11, 12, 16, 17
# Commands whose result hands the client the statement's id: from the first such result it delivers,
# the statement is the client's to free (FreeStmt), before its Disconnect at the latest.
ID_RESULT_COMMANDS = (10, 11, 16, 18, 19, 22, 23, 24)
FREE_DROP, FREE_RESET_PARAMS = 1, 3
PARAM_OUTPUT = 4              # a BindType's input/output type for a parameter that takes no value
# the commands that execute: an autocommit commit may close a message that holds one
EXECUTING_COMMANDS = (CMD_EXEC_DIRECT, CMD_EXECUTE)
# commands that only read a statement's answer (DescribeCol, GetOutBindData, Fetch, TargetType, GetStmtAttr,
# NumParams, NumResultCols, TargetTypeWithName): nothing of the store's transaction
ANSWER_READERS = (8, 13, 14, 15, 18, 20, 21, 39)

STMT_ATTR_AUTOTRACE = 6     # SetStmtAttr's autotrace level: not 0, each execution keeps its plan text

XA_OK, XA_RDONLY, XA_RETRY, XA_HEURRB, XA_RBROLLBACK, XA_RBCOMMFAIL = 0, 3, 4, 6, 100, 101
XAER_RMERR, XAER_NOTA, XAER_INVAL, XAER_PROTO, XAER_RMFAIL, XAER_DUPID, XAER_OUTSIDE = -3, -4, -5, -6, -7, -8, -9
TMJOIN, TMRESUME, TMSUSPEND, TMONEPHASE = 0x00200000, 0x08000000, 0x02000000, 0x40000000
TMSTARTRSCAN, TMENDRSCAN, TMSUCCESS, TMFAIL = 0x01000000, 0x00800000, 0x04000000, 0x20000000


def passwordDigest(aPassword):
    """The Connect command's form of a password: SHA-1 as lower-case hex."""
    return hashlib.sha1(aPassword.encode('utf-8')).hexdigest()


class CloseConnection(Exception):
    pass


class CommandLog:
    """One line per command: code, name, statement id as sent ('-1', '=' for
    the repeat marker, the number), the id it stands for, the SQL text or
    a short account of the fields, and the port of the listener that took
    it. Passwords and digests never appear."""

    def __init__(self, aPath, aWithMessages=False, aViolationsPath=None):
        self.mLock = threading.Lock()
        self.mFile = open(aPath, 'a', encoding='utf-8') if aPath else None
        # every protocol violation of a client, one line each, for the test that started the peer
        self.mViolations = open(aViolationsPath, 'a', encoding='utf-8') if aViolationsPath else None
        # with --log-messages each line ends with the number of the client
        # message (on its connection, from 1) that carried the command
        self.mWithMessages = aWithMessages

    def write(self, aConnection, aCode, aName, aWireSid, aSid, aText, aPort=0, aMessage=0):
        if self.mFile is None:
            return
        sText = aText.replace('\\', '\\\\').replace('\n', '\\n').replace('\r', '\\r').replace('\t', '\\t')
        sMessage = '\t%d' % aMessage if self.mWithMessages else ''
        with self.mLock:
            self.mFile.write('%d\t%d\t%s\t%s\t%s\t%s\t%d%s\n' % (aConnection, aCode, aName, aWireSid, aSid, sText,
                                                                  aPort, sMessage))
            self.mFile.flush()

    def violation(self, aConnection, aText, aPort=0):
        """A client's protocol violation: a ProtocolError line in the log and a line in the violations file."""
        self.write(aConnection, 0, 'ProtocolError', '-', '-', aText, aPort)
        if self.mViolations is not None:
            with self.mLock:
                self.mViolations.write('connection %d: %s\n' % (aConnection, aText.replace('\n', '\\n')))
                self.mViolations.flush()


class ServerState:
    """What all connections share: users, the instance status, XA branches."""

    def __init__(self, aUsers, aStatus='OPEN'):
        self.mLock = threading.Lock()
        self.mUsers = aUsers          # name -> {'digest': hex, 'expired': bool}
        self.mStatus = aStatus
        self.mBranches = {}           # xid key -> its Branch
        self.mSessionIds = itertools.count(1)
        self.mLogins = 0              # Connects taken, for the logins fault
        self.mConnectionIds = itertools.count(1)


class PeerConfig:
    def __init__(self, aOrder, aPacketSize, aStore, aRules, aFaults, aLog, aState, aStop,
                 aStmtIdBase=1, aFetchBlockRows=64, aCloseAtEnd=False, aDbCharset=1, aCharset2=1):
        self.mOrder = aOrder
        self.mPacketSize = aPacketSize
        self.mStore = aStore
        self.mRules = aRules
        self.mFaults = aFaults
        self.mLog = aLog
        self.mState = aState
        self.mStop = aStop
        self.mStmtIdBase = aStmtIdBase
        self.mFetchBlockRows = aFetchBlockRows
        self.mCloseAtEnd = aCloseAtEnd
        self.mDbCharset = aDbCharset
        self.mCharset2 = aCharset2
        self.mListenerPort = 0     # the port this configuration's listener took
        self.mInstance = None      # instance states and dictionary (peerlib/instance.py)


class Result:
    def __init__(self, aStatus=0, aRecords=(), aBody=None, aXaCode=None):
        self.mStatus = aStatus
        self.mRecords = list(aRecords)
        self.mBody = aBody
        self.mXaCode = aXaCode


class Statement:
    def __init__(self, aId):
        self.mId = aId
        self.mSql = None
        self.mRule = None
        self.mColumns = None
        self.mParamCount = 0
        self.mParamIo = {}            # number -> input/output type as the server describes mSql
        self.mBindTypes = {}          # number -> (io, type, arg1, arg2, unit, indicator)
        self.mParamRows = None        # rows of values by parameter the last execution ran with
        self.mWaitingRows = None      # rows of the BindData since the last execution, for the next one
        self.mOwed = False            # the client owes it a drop: a delivered result handed it the id,
                                      # and no FreeStmt 1 naming it came since
        self.mRows = None             # open cursor's rows, None when closed
        self.mDescribed = None
        self.mTargetSent = None
        self.mReply = None
        self.mAttrs = {}
        self.mCursorName = None
        self.mWithoutHold = 0

    def columnKeys(self):
        return None if self.mColumns is None else [c.key() for c in self.mColumns]


def _text(aBytes):
    return aBytes.decode('utf-8', 'replace')


def _xidText(aXid):
    sFormat, sGtrid, sBqual = aXid
    return '%d.%s.%s' % (sFormat, sGtrid.hex().upper(), sBqual.hex().upper())


class Session:
    def __init__(self, aSock, aConfig):
        self.mSock = aSock
        self.mConfig = aConfig
        self.mFaults = aConfig.mFaults
        self.mState = aConfig.mState
        self.mId = next(self.mState.mConnectionIds)
        self.mOrder = LITTLE
        self.mPacketSize = DEFAULT_PACKET_SIZE
        self.mSendSeq = 0
        self.mPreHandshakeDone = False
        self.mConnected = False
        self.mRole = ''
        self.mStartupAsked = False
        self.mStatements = {}
        self.mNextStmtId = aConfig.mStmtIdBase
        self.mCommandCount = 0
        self.mMessageCount = 0
        self.mLoginCommand = 0
        self.mCloseAfterSend = False
        self.mSql = None
        self.mUserName = ''
        self.mConnAttrs = {}
        self.mRecoverPos = 0
        self.mWriter = MessageWriter(self.mPacketSize, LITTLE)
        self.mPending = []            # command numbers whose results the writer holds
        self.mExecutedBefore = set()  # statements the previous message executed, its call still open
        self.mCommitWith = None       # the place in the message of the execution its closing commit follows
        self.mCommitting = False      # the running execution is that one
        self.mXaActive = set()        # XA branches this session is associated with (started, not ended)
        self.mXaSuspended = set()     # XA branches this session suspended its work in
        self.mXaClosed = False        # an XaClose closed the session's XA work since its last XaStart
        self.mClosedCleanly = False   # and its Disconnect came: the client had the close's answer
        self.mLocalSql = None         # the session's own store session while its work goes to a branch's

    # ------------------------------------------------------------ main loop

    def run(self):
        try:
            sVersion = struct.unpack('<hhh', recvExact(self.mSock, 6))
            self.mVersion = sVersion
            while not self.mCloseAfterSend:
                sOrder = self.mOrder if self.mPreHandshakeDone else LITTLE
                sPayloads, _ = recvMessage(self.mSock, sOrder, self.mPacketSize)
                self._processMessage(sPayloads)
        except (ConnectionClosed, CloseConnection, OSError):
            pass
        except ProtocolError as sErr:
            self.mConfig.mLog.violation(self.mId, str(sErr), self.mConfig.mListenerPort)
            print('velpeer: connection %d: protocol error: %s' % (self.mId, sErr), file=sys.stderr)
        finally:
            self._cleanup()

    def _cleanup(self):
        with self.mState.mLock:
            sGone = []
            for sBranch in self.mState.mBranches.values():
                sWorked = self.mId in sBranch.mWorkers
                sBranch.mWorkers.discard(self.mId)
                sBranch.mActive.discard(self.mId)
                sBranch.mSuspended.discard(self.mId)
                if sWorked and not self.mClosedCleanly and sBranch.mState in (ACTIVE, IDLE, ROLLBACK_ONLY):
                    # A session that ends without closing its XA work (a lost link, a Disconnect alone) takes
                    # the branches it worked in and did not prepare: its client tells them rolled back, and
                    # none would end them, their locks kept for good. Those it closed outlive it.
                    sGone.append(sBranch.fail(XA_RBCOMMFAIL))
            self.mXaActive.clear()
            self.mXaSuspended.clear()
            self._leaveBranch()
            _forgetRolledBack(self.mState.mBranches)
        for sSql in sGone:
            _rollBack(sSql)
        if self.mSql is not None:
            self.mSql.close()
            self.mSql = None
        try:
            self.mSock.close()
        except OSError:
            pass

    def _processMessage(self, aPayloads):
        sOrder = self.mOrder if self.mPreHandshakeDone else LITTLE
        self.mMessageCount += 1
        sRefused, sParsed = self._checkMessage(aPayloads, sOrder)
        self.mCreatedSid = None
        sGroupFailed = False
        sIndex = -1                   # the command's place in the message, from 0
        # the commands as the check read them; a message it could not read is read again here, command by
        # command, so that each runs before the fault after it is met
        for sCode, sControl, sFields, sLastFullSid in sParsed if sParsed is not None else \
                _readCommands(aPayloads, sOrder, self._expectHandshake):
            sIndex += 1
            self.mCommandCount += 1
            sNumber = self.mCommandCount
            self._expectHandshake(sCode)
            self._resolveSid(sCode, sFields, sLastFullSid)
            self.mConfig.mLog.write(self.mId, sCode, COMMAND_NAMES[sCode], sFields.get('wire', '-'),
                                    sFields.get('sidText', '-'), sFields.get('text', ''),
                                    self.mConfig.mListenerPort, self.mMessageCount)
            if self.mFaults.mCloseAfter == sNumber:
                raise CloseConnection()
            if self.mFaults.mStall and self.mFaults.mStall[0] == sNumber:
                self.mConfig.mStop.wait(self.mFaults.mStall[1])
            if sControl & 1:
                sGroupFailed = False
            if sGroupFailed and sControl in (0, 2):
                sResult = Result(4)
            else:
                self.mCommitting = sIndex == self.mCommitWith
                try:
                    sResult = self._refuse(sFields, sRefused[sIndex]) if sIndex in sRefused else \
                        self._execute(sCode, sFields)
                finally:
                    self.mCommitting = False
                # 1 is success with diagnostics; only a failure skips the rest of the group
                if sResult.mStatus > 1 and sResult.mStatus != 4 and sControl != 3:
                    sGroupFailed = True
                self._owe(sCode, sFields, sResult)
            if self.mFaults.mCloseAfterRun == sNumber:
                raise CloseConnection()
            if sControl & 2:
                sGroupFailed = False
            self._writeResult(sCode, sResult)
            self.mPending.append(sNumber)
            if sCode == 38:
                self._sendPending()
                self.mPreHandshakeDone = True
                self.mOrder = self.mConfig.mOrder
                self.mWriter = MessageWriter(self.mPacketSize, self.mOrder)
            elif sCode == 1 and sResult.mStatus <= 1:
                self._sendPending()
                self.mPacketSize = self.mConfig.mPacketSize
                self.mWriter = MessageWriter(self.mPacketSize, self.mOrder)
            elif self.mFaults.mSplitResults:
                self._sendPending()
        self._sendPending()

    def _expectHandshake(self, aCode):
        if not self.mPreHandshakeDone and aCode != 38:
            raise ProtocolError('first command is %d, not PreHandshake' % aCode)

    def _checkMessage(self, aPayloads, aOrder):
        """Holds a client message to CLIENT_RULES before any of it runs. The first breach of a rule
        answered by closing is a ProtocolError; otherwise each breach is a violation, and its command
        is refused or served as its rule says. Returns the refused commands' results by their place
        in the message, and the message's commands as read (_readCommands), which the main loop runs.
        A message the parsers cannot read is left to the main loop (None), which reads it again and
        meets the fault at its place."""
        sCommands = []
        sParsed = []
        self.mCommitWith = None
        try:
            for sCode, sControl, sFields, sLastFullSid in _readCommands(aPayloads, aOrder):
                sWire = sFields.get('wire')
                sKey = sLastFullSid if sWire is SID_REPEAT else 'new' if sWire == SID_NONE else sWire
                sCommands.append(ClientCommand(sCode, sControl, sFields, sKey))
                sParsed.append((sCode, sControl, sFields, sLastFullSid))
        except ProtocolError:
            return {}, None
        sBreaches = [(sAnswer, sIndex, sText) for _, sCheck, sAnswer, _ in CLIENT_RULES
                     for sIndex, sText in sCheck(self, sCommands)]
        for sAnswer, _, sText in sBreaches:
            if sAnswer == CLOSE:
                raise ProtocolError(sText)
        sRefused = {}
        for sAnswer, sIndex, sText in sBreaches:
            self.mConfig.mLog.violation(self.mId, sText, self.mConfig.mListenerPort)
            if sAnswer != SERVE and sIndex not in sRefused:
                sRefused[sIndex] = sAnswer if isinstance(sAnswer, Result) else Result(2, [sAnswer])
        self.mCommitWith = self._commitWith(sCommands, sRefused)
        # a call's rows may go on in the next message until a commit closes the call
        sEnded = any(c.mCode == CMD_TRANSACTION for c in sCommands)
        self.mExecutedBefore = set() if sEnded else {c.mKey for c in sCommands if c.mCode == CMD_EXECUTE}
        return sRefused, sParsed

    def _commitWith(self, aCommands, aRefused):
        """The place of the execution that the message's closing commit (autocommit) follows with nothing
        between that touches the store: the commit stands alone (it runs whatever failed before it), the
        commands between only read answers, none of the two is refused, no XA branch, no
        fault armed that acts between commands. Else None."""
        sLast = len(aCommands) - 1
        if sLast < 1 or self.mXaActive or sLast in aRefused:
            return None
        sCommit = aCommands[sLast]
        if sCommit.mCode != CMD_TRANSACTION or sCommit.mFields.get('op') != 0 or sCommit.mControl != 3:
            return None
        sAt = sLast - 1
        while sAt >= 0 and aCommands[sAt].mCode in ANSWER_READERS:
            sAt -= 1
        if sAt < 0 or aCommands[sAt].mCode not in EXECUTING_COMMANDS or sAt in aRefused:
            return None
        sFaults = self.mFaults
        if sFaults.mCloseAfter is not None or sFaults.mCloseAfterRun is not None or sFaults.mStall is not None or \
                sFaults.mErrors or sFaults.mSplitResults or COMMAND_NAMES[CMD_TRANSACTION] in sFaults.mRefused:
            return None
        return sAt

    def _owe(self, aCode, aFields, aResult):
        """Keeps what the client owes each statement: a drop, from the first delivered result that
        hands it the id until it sends a FreeStmt 1 naming it (whatever the answer: it can do no more)."""
        sStmt = self.mStatements.get(aFields.get('sid'))
        if sStmt is None:
            return
        if aCode in ID_RESULT_COMMANDS and aResult.mStatus <= 1:
            sStmt.mOwed = True
        elif aCode == CMD_FREE_STMT and aFields['option'] == FREE_DROP:
            sStmt.mOwed = False

    def _refuse(self, aFields, aResult):
        """A command CLIENT_RULES refused: nothing of it runs, but an execution still takes the values
        sent for it, so that no later one runs with them."""
        sStmt = self.mStatements.get(aFields.get('sid'))
        if sStmt is not None:
            sStmt.mWaitingRows = None
        return aResult

    def _execute(self, aCode, aFields):
        try:
            if aCode not in LOGIN_COMMANDS and not self.mConnected:
                if aCode in XA_COMMANDS:
                    return self._xaResult(XAER_RMFAIL, 'connection does not exist')
                raise peerError('08003', 90013, 'connection does not exist')
            if aCode in XA_COMMANDS:
                sForced = self.mConfig.mRules.mXaForcing.find(aCode, aFields, self.mUserName)
                if sForced is not None:
                    return self._xaForced(aCode, sForced)
            elif aCode in BRANCH_WORK_COMMANDS and self._branchEndedElsewhere():
                raise peerError(ERR_ROLLED_BACK[1], ERR_ROLLED_BACK[0],
                                'the XA branch of the session was ended by another session')
            if COMMAND_NAMES[aCode] in self.mFaults.mRefused:
                raise peerError('HY000', 90210, 'command %s refused by the peer' % COMMAND_NAMES[aCode])
            return EXECUTORS[aCode](self, aFields)
        except StoreError as sErr:
            return Result(sErr.mStatus, sErr.mRecords)
        except (ConnectionClosed, CloseConnection, ProtocolError, OSError):
            raise
        except Exception as sErr:    # a fault of the peer fails the command, never the session
            print('velpeer: connection %d: %s failed:\n%s' % (self.mId, COMMAND_NAMES.get(aCode, aCode),
                                                            traceback.format_exc()), end='', file=sys.stderr)
            return Result(2, [Record(ERR_INTERNAL[1], ERR_INTERNAL[0], 'internal error of the peer: %s: %s' % (
                type(sErr).__name__, sErr))])

    # ---------------------------------------------------------- sending

    def _writeResult(self, aCode, aResult):
        w = self.mWriter
        w.type(aCode)
        sStatus = aResult.mStatus
        w.byte(sStatus)
        if aCode in XA_COMMANDS:
            w.fixed('i', aResult.mXaCode or 0)
        if sStatus > 0 and sStatus != 4:
            w.byte(len(aResult.mRecords))
            for sRecord in aResult.mRecords:
                w.fixed('i', sRecord.packed())
                w.fixed('i', sRecord.mCode)
                w.bytestring(sRecord.mMessage.encode('utf-8'))
                w.bytestring(sRecord.mDetail.encode('utf-8'))
        if sStatus <= 1 and aResult.mBody is not None:
            aResult.mBody(w)

    def _sendPending(self):
        self.mWriter.endMessage()
        sPackets = self.mWriter.takePackets()
        sNumbers, self.mPending = self.mPending, []
        if not sPackets:
            return
        sHeaderOrder = self.mOrder if self.mPreHandshakeDone else LITTLE
        sFlagsBase = self.mSendSeq
        self.mSendSeq = (self.mSendSeq + 1) & 0x7F
        sLongAt = self.mFaults.mMalformed.get('long-packet', -1)
        if self.mConnected and 'long-packet' in self.mFaults.mMalformed and \
                (sLongAt in sNumbers or (sLongAt is None and min(sNumbers) > self.mLoginCommand)):
            self.mFaults.mMalformed.pop('long-packet')
            sPayload = b''.join(p for p, _ in sPackets)
            sPayload += b'\x00' * max(0, self.mPacketSize + 16 - 8 - len(sPayload))
            sData = framePacket(sPayload, sFlagsBase | 0x80, sHeaderOrder)
        else:
            sData = b''.join(framePacket(p, sFlagsBase | (0x80 if sLast else 0), sHeaderOrder)
                             for p, sLast in sPackets)
        if self.mFaults.mCloseMidResult in sNumbers:
            sCut = self.mFaults.mCloseMidBytes
            if sCut is None:
                sCut = max(1, len(sData) // 2)
            else:
                self.mConfig.mLog.write(self.mId, 0, 'CutAnswer', '-', '-', '%d of %d bytes' % (sCut, len(sData)),
                                        self.mConfig.mListenerPort, self.mMessageCount)
            self.mSock.sendall(sData[:sCut])
            raise CloseConnection()
        self.mSock.sendall(sData)

    # --------------------------------------------------------- statements

    def _resolveSid(self, aCode, aFields, aLastFullSid):
        """The statement a command names: a repeated id is the last full id read before it in its message
        (aLastFullSid)."""
        if 'wire' not in aFields:
            return
        sWire = aFields['wire']
        if sWire is SID_REPEAT:
            aFields['wire'] = '='
            sId = aLastFullSid
        elif sWire == SID_NONE:
            aFields['wire'] = '-1'
            sId = self.mCreatedSid
            if sId is None and aCode in CREATING_COMMANDS and self.mConnected:
                sId = self._newStmtId()
                self.mStatements[sId] = Statement(sId)
                self.mCreatedSid = sId
        else:
            aFields['wire'] = str(sWire)
            sId = sWire
        aFields['sid'] = sId
        aFields['sidText'] = '-' if sId is None else str(sId)

    def _newStmtId(self):
        """The next id; -1 names a statement the server does not know yet, so it
        is handed out only by the undefined-sid fault."""
        if self.mFaults.mUndefinedSid:
            return -1
        if self.mNextStmtId == -1:
            self.mNextStmtId += 1
        sId = self.mNextStmtId
        self.mNextStmtId = toSigned64((sId + 1) & 0xFFFFFFFFFFFFFFFF)
        return sId

    def _stmt(self, aFields):
        sId = aFields.get('sid')
        if sId is None or sId not in self.mStatements:
            raise fail(ERR_STATEMENT, 'invalid statement identifier',
                       'statement id %s' % aFields.get('wire'))
        return self.mStatements[sId]

    def _sqlSession(self):
        if self.mSql is None:
            self.mSql = self.mConfig.mStore.openSession(self.mUserName)
        return self.mSql

    def _closeCursorsWithoutHold(self):
        for sStmt in self.mStatements.values():
            if sStmt.mWithoutHold:
                sStmt.mRows = None

    def _checkState(self, aRule):
        sNeeded = aRule.requiredState() if aRule else None
        if sNeeded is None:
            return
        sNeeded = [sNeeded] if isinstance(sNeeded, str) else sNeeded
        with self.mState.mLock:
            sStatus = self.mState.mStatus
        if sStatus not in sNeeded:
            raise fail(ERR_STATE, 'the instance is %s' % sStatus)

    def _warnings(self, aReply=None):
        sRecords = list(aReply.mWarnings) if aReply else []
        for i in range(self.mFaults.mWarnings):
            sRecords.append(Record('01000', 90100 + i, 'warning %d of the peer' % (i + 1)))
        return sRecords

    def _paramRows(self, aStmt):
        sCount = aStmt.mParamCount
        if not aStmt.mParamRows:
            return [[None] * sCount]
        return [(r + [None] * sCount)[:sCount] for r in aStmt.mParamRows]

    def _instanceReply(self, aStmt, aPrepare=False):
        sInstance = self.mConfig.mInstance
        return sInstance.reply(aStmt.mSql, aPrepare) if sInstance is not None else None

    def _run(self, aStmt):
        """Executes the statement's text; returns the reply and its warnings."""
        # an execution takes the values sent for it, never an earlier execution's
        sRows, aStmt.mWaitingRows = aStmt.mWaitingRows, None
        sIo = _ioByParam(aStmt.mParamIo, aStmt.mBindTypes)
        if sRows is None and _lackingValues(len(sqltext.references(aStmt.mSql)), sIo, None):
            raise StoreError([VALUES_MISSING])
        aStmt.mParamRows = sRows
        if self.mFaults.mErrors:
            raise StoreError([Record('HY000', 90200 + i, 'error %d of the peer' % (i + 1))
                              for i in range(self.mFaults.mErrors)])
        sInstance = self._instanceReply(aStmt) if aStmt.mRule is None else None
        if aStmt.mRule is not None:
            self._checkState(aStmt.mRule)
            sReply = aStmt.mRule.executeReply(self.mId)
        elif sInstance is not None:
            sReply = sInstance
        else:
            aStmt.mParamCount = len(scanSql(aStmt.mSql))
            sReply = self._sqlSession().execute(aStmt.mSql, self._paramRows(aStmt), self.mCommitting)
            sTrace = aStmt.mAttrs.get(STMT_ATTR_AUTOTRACE, 0)
            if sReply.mPlan is None and isinstance(sTrace, int) and sTrace != 0:
                sReply.mPlan = self._sqlSession().plan(aStmt.mSql)
        if sReply.mSetState:
            with self.mState.mLock:
                self.mState.mStatus = sReply.mSetState
        if sReply.mTxnEnded:
            self._closeCursorsWithoutHold()
        aStmt.mReply = sReply
        aStmt.mColumns = sReply.mColumns
        aStmt.mParamCount = sReply.mParamCount
        aStmt.mParamIo = sReply.mParamTypes
        aStmt.mWithoutHold = sReply.mWithoutHold
        aStmt.mRows = list(sReply.mRows) if sReply.mColumns is not None else None
        sKeys = aStmt.columnKeys()
        sChanged = 1 if sReply.mColumns is not None and sKeys != aStmt.mDescribed else 0
        aStmt.mDescribed = sKeys
        sNotices = list(sReply.mNotices) + list(self.mFaults.mNotices)
        if any(k == 4 for k, _ in sNotices):
            self.mCloseAfterSend = True
        if self.mFaults.malformed('long-value'):
            sNotices = [(k, v.ljust(LONG_VALUE, b'x') if isinstance(v, bytes) else v) for k, v in sNotices]
        return sReply, sChanged, sNotices, self._warnings(sReply)

    # ----------------------------------------------- connection commands

    def _preHandshake(self, aFields):
        sByte = 0xFF if self.mConfig.mOrder == LITTLE else 0x00
        return Result(0, (), lambda w: w.byte(sByte))

    def _handshake(self, aFields):
        self.mRole = aFields['role']
        sSize = self.mConfig.mPacketSize
        return Result(0, (), lambda w: w.varint(sSize))

    def _startup(self, aFields):
        self.mStartupAsked = True
        with self.mState.mLock:
            if self.mState.mStatus == 'DOWN':
                self.mState.mStatus = 'STARTED'
        return Result()

    def _connect(self, aFields):
        if self.mFaults.mRefuseLogin:
            raise fail(ERR_LOGIN, 'login refused')
        with self.mState.mLock:
            if self.mState.mStatus == 'DOWN':
                raise fail(ERR_NOT_RUNNING, 'the server is not running')
            if self.mFaults.mLogins is not None and self.mState.mLogins >= self.mFaults.mLogins:
                raise fail(ERR_LOGIN, 'login refused')
            sUser = self.mState.mUsers.get(aFields['user'])
            if sUser is None:
                raise fail(ERR_LOGIN, 'invalid user name or password')
            if aFields['new']:
                if not hmac.compare_digest(passwordDigest(aFields['current']), sUser['digest']):
                    raise fail(ERR_LOGIN, 'invalid user name or password')
                sUser['digest'] = passwordDigest(aFields['new'])
                sUser['expired'] = False
            else:
                if not hmac.compare_digest(aFields['digest'], sUser['digest']):
                    raise fail(ERR_LOGIN, 'invalid user name or password')
                if sUser.get('expired'):
                    raise fail(ERR_PASSWORD_EXPIRED, 'the password has expired')
            sSessionId = next(self.mState.mSessionIds)
            self.mState.mLogins += 1
        self.mConnected = True
        self.mUserName = aFields['user']
        self.mLoginCommand = self.mCommandCount
        self.mConnAttrs[2] = aFields['tz']
        sConfig = self.mConfig

        def body(w):
            w.varint(sSessionId)
            w.varint(sSessionId)
            w.fixed('h', sConfig.mDbCharset)
            w.fixed('h', sConfig.mCharset2)
            w.fixed('i', 0)
        return Result(0, (), body)

    def _disconnect(self, aFields):
        # the session's own work ends here; a branch's is the branch's
        sLocal = self.mSql if self.mLocalSql is None else None if self.mLocalSql is _NO_LOCAL else self.mLocalSql
        if sLocal is not None:
            try:
                sLocal.rollback()
            except StoreLost:
                pass                  # the transaction went with the store's server, as the disconnect asks
        self.mClosedCleanly = self.mXaClosed
        self.mCloseAfterSend = True
        return Result()

    def _setConnAttr(self, aFields):
        self.mConnAttrs[aFields['attr']] = aFields['value']
        return Result()

    def _transaction(self, aFields):
        # a session that ran no SQL has no transaction: ending it opens no store connection
        if self.mSql is not None:
            try:
                self.mSql.commit() if aFields['op'] == 0 else self.mSql.rollback()
            except StoreLost:
                raise                 # in the store's words, as at a statement
            except Exception as sErr:   # sqlite3.Error
                raise fail(ERR_ROLLED_BACK, str(sErr)) from sErr
        self._closeCursorsWithoutHold()
        return Result()

    # ---------------------------------------------------- execution

    def _prepare(self, aFields):
        sStmt = self._stmt(aFields)
        sStmt.mSql = aFields['sql']
        sStmt.mRule = self.mConfig.mRules.match(sStmt.mSql)
        sStmt.mRows = None
        sInstance = self._instanceReply(sStmt, True) if sStmt.mRule is None else None
        if sStmt.mRule is not None:
            self._checkState(sStmt.mRule)
            sReply = sStmt.mRule.prepareReply()
        elif sInstance is not None:
            sReply = sInstance
        else:
            sReply = self._sqlSession().prepare(sStmt.mSql)
        sStmt.mColumns = sReply.mColumns
        sStmt.mDescribed = sStmt.columnKeys()
        # a prepared statement is new to the client: its target types are told anew
        sStmt.mTargetSent = None
        sStmt.mParamCount = sReply.mParamCount
        sStmt.mParamIo = sReply.mParamTypes
        sStmt.mReply = sReply
        sWarnings = self._warnings()

        def body(w):
            w.sid(sStmt.mId)
            w.varint(sReply.mFunctionCode)
            for sByte in (0, 1 if sReply.mColumns is not None else 0, sReply.mWithoutHold,
                          sReply.mUpdatable, sReply.mSensitivity):
                w.byte(sByte)
        return Result(1 if sWarnings else 0, sWarnings, body)

    def _writeNotices(self, w, aNotices):
        w.byte(len(aNotices))
        for sKind, sValue in aNotices:
            w.varint(sKind)
            if isinstance(sValue, int):
                w.byte(2)
                w.varint(sValue)
            else:
                w.byte(1)
                w.bytestring(sValue)

    def _execDirect(self, aFields):
        sStmt = self._stmt(aFields)
        if aFields['sql'] != sStmt.mSql:
            sStmt.mParamIo = {}       # the server describes a new text as it runs it
        sStmt.mSql = aFields['sql']
        sStmt.mRule = self.mConfig.mRules.match(sStmt.mSql)
        sReply, sChanged, sNotices, sWarnings = self._run(sStmt)
        sResultSet = 1 if sReply.mColumns is not None else 0

        def body(w):
            w.sid(sStmt.mId)
            w.varint(sReply.mFunctionCode)
            w.varint(sReply.mRowCount)
            for sByte in (sChanged, sResultSet, sReply.mWithoutHold, sReply.mUpdatable,
                          sReply.mSensitivity, sReply.mTxnStarted):
                w.byte(sByte)
            self._writeNotices(w, sNotices)
        return Result(1 if sWarnings else 0, sWarnings, body)

    def _executeCmd(self, aFields):
        sStmt = self._stmt(aFields)
        if sStmt.mSql is None:
            raise fail(ERR_STATEMENT, 'statement not prepared')
        sReply, sChanged, sNotices, sWarnings = self._run(sStmt)
        sResultSet = 1 if sReply.mColumns is not None else 0

        def body(w):
            w.varint(sReply.mRowCount)
            for sByte in (sChanged, sResultSet, sReply.mTxnStarted):
                w.byte(sByte)
            self._writeNotices(w, sNotices)
        return Result(1 if sWarnings else 0, sWarnings, body)

    def _fetch(self, aFields):
        sStmt = self._stmt(aFields)
        if sStmt.mRows is None:
            raise fail(ERR_CURSOR, 'invalid cursor state')
        sTotal = len(sStmt.mRows)
        sPosition, sCount = aFields['position'], max(0, aFields['count'])
        sStart = sPosition if sPosition > 0 else max(1, sTotal + sPosition + 1)
        sEnd = min(sTotal, sStart + sCount - 1)      # last row delivered
        sFetchError = sStmt.mReply.mFetchError if sStmt.mReply else None
        sFailAt = None
        if sFetchError is not None and sEnd >= sFetchError[0] + 1:
            sFailAt = sFetchError[0]
            sEnd = max(sStart - 1, sFailAt)
        sImages = []
        sLong = self.mFaults.malformed('long-value')
        try:
            for sRow in sStmt.mRows[sStart - 1:sEnd]:
                if sRow.mStatus == 4:
                    sImages.append((4, None))
                    continue
                sValues = [c.encode(v, self.mOrder) for c, v in zip(sStmt.mColumns, sRow.mValues)]
                if sLong and sValues and sValues[0]:
                    sValues[0] = sValues[0].ljust(LONG_VALUE, b'\x00')
                sImages.append((sRow.mStatus, sValues))
        except ValueError as sErr:
            raise fail(ERR_VALUE, str(sErr)) from sErr
        sReachedEnd = sFailAt is None and sEnd >= sTotal
        sClose = sReachedEnd and (sStmt.mReply.mCloseAtEnd if sStmt.mReply and sStmt.mReply.mCloseAtEnd is not None
                                  else self.mConfig.mCloseAtEnd)
        if sClose:
            sStmt.mRows = None
        sBlock = self.mConfig.mFetchBlockRows

        def body(w):
            w.varint(0)
            w.varint(sStart)
            for i in range(0, len(sImages), sBlock):
                sChunk = sImages[i:i + sBlock]
                w.varint(len(sChunk))
                for sStatus, sValues in sChunk:
                    w.byte(sStatus)
                    for sColumn, sImage in zip(sStmt.mColumns or [], sValues or []):
                        self._writeValue(w, sColumn.mType, sImage)
            if sFailAt is not None:
                w.varint(-1)
                w.byte(len(sFetchError[1]))
                for sRecord in sFetchError[1]:
                    w.fixed('i', sRecord.packed())
                    w.fixed('i', sRecord.mCode)
                    w.bytestring(sRecord.mMessage.encode('utf-8'))
                    w.bytestring(sRecord.mDetail.encode('utf-8'))
                return
            w.varint(0)
            w.varint(sTotal if sReachedEnd else -1)
            w.byte(1 if sClose else 0)
        return Result(0, (), body)

    # ---------------------------------------------------- description

    def _columns(self, aStmt):
        return aStmt.mColumns or []

    def _describeCol(self, aFields):
        sStmt = self._stmt(aFields)
        sColumns = self._columns(sStmt)
        sNumber = aFields['col']
        if not 1 <= sNumber <= len(sColumns):
            raise fail(ERR_DESCRIPTOR, 'invalid descriptor index')
        sColumn = sColumns[sNumber - 1]
        d = sColumn.describe()
        sType = BAD_TYPE if self.mFaults.malformed('bad-type') and sNumber == 1 else sColumn.mType
        sName = sColumn.mName
        if self.mFaults.malformed('long-value'):
            sName = sName.ljust(LONG_VALUE, 'X')

        def body(w):
            for sText in (d['catalog'], d['schema'], d['table'], d['base_table'], sName,
                          d['label'] if not self.mFaults.malformed('long-value') else sName,
                          d['base_column'], d['literal_prefix'], d['literal_suffix']):
                w.bytestring(sText.encode('utf-8'))
            w.byte(sType)
            w.varint(sColumn.mIndicator)
            w.varint(d['radix'])
            w.varint(d['datetime_precision'])
            w.varint(d['display_size'])
            w.byte(sColumn.mUnit)
            w.varint(d['char_length'])
            w.varint(d['octet_length'])
            w.varint(d['desc_precision'])
            w.varint(d['desc_scale'])
            for sKey in ('nullable', 'unnamed', 'case_sensitive', 'unsigned', 'fixed',
                         'updatable', 'auto_unique', 'row_version', 'searchable'):
                w.byte(int(d[sKey]))
        return Result(0, (), body)

    def _numResultCols(self, aFields):
        sCount = self.mFaults.count('columns', len(self._columns(self._stmt(aFields))))
        return Result(0, (), lambda w: w.varint(sCount))

    def _numParams(self, aFields):
        sStmt = self._stmt(aFields)
        if sStmt.mRule is None and sStmt.mSql is not None:
            sStmt.mParamCount = len(scanSql(sStmt.mSql))
        sCount = self.mFaults.count('params', sStmt.mParamCount)
        return Result(0, (), lambda w: w.varint(sCount))

    def _parameterType(self, aFields):
        sStmt = self._stmt(aFields)
        sNumber = aFields['param']
        if not 1 <= sNumber <= sStmt.mParamCount:
            raise fail(ERR_DESCRIPTOR, 'invalid descriptor index')
        sIo = sStmt.mParamIo.get(sNumber) or sStmt.mBindTypes.get(sNumber, (1,))[0]
        return Result(0, (), lambda w: w.varint(sIo))

    # ------------------------------------------------------- binding

    def _bindType(self, aFields):
        sStmt = self._stmt(aFields)
        sStmt.mBindTypes[aFields['param']] = aFields['binding']
        return Result(0, (), lambda w: w.sid(sStmt.mId))

    def _bindData(self, aFields):
        sStmt = self._stmt(aFields)
        # values the server could not take are none: the execution they were for is refused
        sStmt.mWaitingRows = None
        sRows = [[None] * aFields['params'] for _ in range(aFields['rows'])]
        try:
            for sIndex, (sType, sImages) in enumerate(aFields['sections']):
                if sType is None:
                    continue
                for sRow, sImage in zip(sRows, sImages):
                    sRow[sIndex] = im.decodeValue(sType, sImage, self.mOrder)
        except ValueError as sErr:
            raise fail(ERR_VALUE, 'bad parameter value: %s' % sErr) from sErr
        sStmt.mWaitingRows = sRows
        return Result()

    def _getOutBindData(self, aFields):
        sStmt = self._stmt(aFields)
        sNumber = aFields['param']
        sBinding = sStmt.mBindTypes.get(sNumber)
        sBoundType = sBinding[1] if sBinding else im.VARCHAR
        sOut = sStmt.mReply.mOutValues if sStmt.mReply else {}
        if sNumber in sOut:
            sType, sValue = sOut[sNumber]
            sType = sBoundType if sType is None else sType
            if isinstance(sValue, params.IntoValue):
                sValue = sqltypes.outValue(sType, sValue.mValue, *((sBinding[2], sBinding[3], sBinding[4], sBinding[5])
                                                                   if sBinding else ()))
        else:
            sType = sBoundType
            sValue = None
            if sBinding and sBinding[0] == 2 and sStmt.mParamRows:
                sValue = sStmt.mParamRows[-1][sNumber - 1] if sNumber <= len(sStmt.mParamRows[-1]) else None
        try:
            sImage = im.encodeValue(sType, sValue, self.mOrder,
                                    sBinding[3] if sBinding else NOT_APPLICABLE,
                                    sBinding[5] if sBinding else 0)
        except (ValueError, KeyError) as sErr:
            raise fail(ERR_VALUE, str(sErr)) from sErr
        if self.mFaults.malformed('bad-type'):
            sType = BAD_TYPE

        sValueType = sType

        def body(w):
            w.byte(sType)
            self._writeValue(w, sValueType, sImage)
        return Result(0, (), body)

    def _writeValue(self, aWriter, aType, aImage):
        """A value's byte string; the announce-length fault lies about a long one's length."""
        sAnnounced = self.mFaults.mAnnounceLength
        if sAnnounced is None or not aImage or aType not in (im.LONGVARCHAR, im.LONGVARBINARY):
            aWriter.bytestring(aImage)
            return
        aWriter.raw(b'\xff' + struct.pack(aWriter.mOrder + 'i', sAnnounced), 5)
        aWriter.content(aImage)
        self.mCloseAfterSend = True

    def _targetType(self, aFields, aWithName=False):
        sStmt = self._stmt(aFields)
        sColumns = self._columns(sStmt)
        sKeys = [c.key() for c in sColumns]
        sChanged = 1 if sKeys != sStmt.mTargetSent else 0
        sStmt.mTargetSent = sKeys
        if self.mFaults.mUnchangedTarget is not None:
            sChanged = 0
            if self.mFaults.mUnchangedTarget == 'empty':
                sColumns = []
        sBad = self.mFaults.malformed('bad-type')
        sLong = self.mFaults.malformed('long-value')

        def body(w):
            w.byte(sChanged)
            w.varint(self.mFaults.count('target', len(sColumns)))
            for i, c in enumerate(sColumns):
                w.byte(BAD_TYPE if sBad and i == 0 else c.mType)
                if aWithName:
                    w.bytestring((c.mName.ljust(LONG_VALUE, 'X') if sLong else c.mName).encode('utf-8'))
                w.varint(c.mPrecision)
                w.varint(c.mScale)
                w.byte(c.mUnit)
                w.byte(c.mIndicator)
        return Result(0, (), body)

    # ------------------------------------------ attributes and cursors

    STMT_ATTR_DEFAULTS = {0: 1, 1: 1, 2: 1, 3: 1, 4: 1, 5: 0, 6: 0, 8: 1, 9: 0}

    def _getStmtAttr(self, aFields):
        sStmt = self._stmt(aFields)
        sAttr = aFields['attr']
        if not 0 <= sAttr <= 9:
            raise peerError('HY092', 90015, 'invalid attribute identifier')
        if sAttr == 7:
            sPlan = (sStmt.mReply.mPlan if sStmt.mReply and sStmt.mReply.mPlan else '').encode('utf-8')
            sValue = sPlan[:max(0, aFields['buflen'])]
            sLength = len(sPlan)
        else:
            sValue = sStmt.mAttrs.get(sAttr, self.STMT_ATTR_DEFAULTS[sAttr])
            sLength = 4 if isinstance(sValue, int) else len(sValue)
        sAnsweredAttr = sAttr
        sFault = self.mFaults.mStmtAttrAnswer
        if sFault == 'other-kind':
            sValue = b'9' if isinstance(sValue, int) else 9
        elif sFault == 'other-attribute':
            sAnsweredAttr = sAttr + 1
        elif sFault == 'negative-length':
            sLength = -1
        sSid = self._answeredSid(sStmt)

        def body(w):
            w.sid(sSid)
            w.varint(sAnsweredAttr)
            if isinstance(sValue, int):
                w.byte(2)
                w.varint(sValue)
            else:
                w.byte(1)
                w.bytestring(sValue)
            w.varint(sLength)
        return Result(0, (), body)

    def _answeredSid(self, aStmt):
        """The statement id a statement command's result names; other-sid names the next one."""
        return aStmt.mId + 1 if self.mFaults.mOtherSid else aStmt.mId

    def _setStmtAttr(self, aFields):
        sStmt = self._stmt(aFields)
        if not 0 <= aFields['attr'] <= 9 or aFields['attr'] == 7:
            raise peerError('HY092', 90015, 'invalid attribute identifier')
        sStmt.mAttrs[aFields['attr']] = aFields['value']
        return Result(0, (), lambda w: w.sid(self._answeredSid(sStmt)))

    def _getCursorName(self, aFields):
        sStmt = self._stmt(aFields)
        sName = sStmt.mCursorName or ('SQL_CUR%d' % sStmt.mId).encode('utf-8')
        if self.mFaults.malformed('long-value'):
            sName = sName.ljust(LONG_VALUE, b'X')

        def body(w):
            w.sid(self._answeredSid(sStmt))
            w.bytestring(sName)
        return Result(0, (), body)

    def _setCursorName(self, aFields):
        sStmt = self._stmt(aFields)
        sStmt.mCursorName = aFields['name']
        return Result(0, (), lambda w: w.sid(self._answeredSid(sStmt)))

    def _setPos(self, aFields):
        sStmt = self._stmt(aFields)
        if sStmt.mRows is None:
            raise fail(ERR_CURSOR, 'invalid cursor state')
        if aFields['op'] != 0:
            raise peerError('HYC00', 90016, 'optional feature not implemented')
        if not 1 <= aFields['row'] <= len(sStmt.mRows):
            raise fail(ERR_ROW, 'row value out of range')
        return Result(0, (), lambda w: w.sid(self._answeredSid(sStmt)))

    def _closeCursor(self, aFields):
        self._stmt(aFields).mRows = None
        return Result()

    def _freeStmt(self, aFields):
        sStmt = self._stmt(aFields)
        sOption = aFields['option']
        if sOption == FREE_DROP:
            del self.mStatements[sStmt.mId]
        elif sOption == 0:
            sStmt.mRows = None
        elif sOption == FREE_RESET_PARAMS:
            sStmt.mParamRows = None
            sStmt.mWaitingRows = None
            sStmt.mBindTypes = {}
        return Result()

    # ----------------------------------------------------------- XA

    def _xaResult(self, aCode, aMessage=''):
        if aCode < 0:
            return Result(2, [Record(ERR_XA[1], ERR_XA[0], aMessage or 'XA error %d' % aCode)],
                          None, aCode)
        return Result(0, (), None, aCode)

    def _xaForced(self, aCode, aXaCode):
        sResult = self._xaResult(aXaCode, 'forced XA result %d' % aXaCode)
        if aCode == 34 and aXaCode >= 0:
            sResult.mBody = lambda w: w.fixed('q', 0)
        return sResult

    def _xaClose(self, aFields):
        # X/Open closes the resource manager only for a thread that works in no branch
        if self.mXaActive or self.mXaSuspended:
            return self._xaResult(XAER_PROTO, 'the session is associated with an XA branch')
        # the transaction manager is done with the session, not with the branches it ended
        self.mXaClosed = True
        return self._xaResult(XA_OK)

    def _branchEndedElsewhere(self):
        """Whether a branch this session works in was ended (or started anew) by another session: its work
        went with it, and the session's statements have nowhere to run until its own end."""
        if not self.mXaActive:
            return False
        with self.mState.mLock:
            return any(self.mState.mBranches.get(x) is None or self.mId not in self.mState.mBranches[x].mActive
                       for x in self.mXaActive)

    def _enterBranch(self, aBranch):
        """The session's work goes to the branch's own store session until its end: a branch's work is
        no part of the session's local transaction, and any session may commit it."""
        if self.mLocalSql is None:
            self.mLocalSql = self.mSql or _NO_LOCAL
        if aBranch.mSql is None:
            self.mSql = None
            aBranch.mSql = self._sqlSession()
        self.mSql = aBranch.mSql

    def _leaveBranch(self):
        if self.mLocalSql is not None:
            self.mSql = None if self.mLocalSql is _NO_LOCAL else self.mLocalSql
            self.mLocalSql = None

    def _forgetEnded(self):
        """Drops this session's associations with branches another session ended (under the state lock)."""
        for sXid in list(self.mXaActive | self.mXaSuspended):
            sBranch = self.mState.mBranches.get(sXid)
            if sBranch is None or self.mId not in sBranch.mActive | sBranch.mSuspended:
                self._dissociate(sXid)

    def _dissociate(self, aXid):
        if aXid in self.mXaActive:
            self._leaveBranch()
        self.mXaActive.discard(aXid)
        self.mXaSuspended.discard(aXid)

    def _xaBranch(self, aFields):
        sCode, sXid, sFlags = aFields['code'], aFields['xid'], aFields['flags']
        if sXid is None:
            return self._xaResult(XAER_INVAL, 'invalid XID')
        if sCode == 31:
            return self._xaStart(sXid, sFlags)
        if sCode == 32:
            return self._xaEnd(sXid, sFlags)
        if sCode == 33:
            return self._xaForget(sXid)
        return self._xaFinish(sCode, sXid, sFlags)

    def _xaStart(self, aXid, aFlags):
        with self.mState.mLock:
            self._forgetEnded()
            sBranch = self.mState.mBranches.get(aXid)
            sResume = bool(aFlags & TMRESUME)
            sNew = not aFlags & (TMJOIN | TMRESUME)
            if sNew and sBranch is not None:
                return self._xaResult(XAER_DUPID, 'duplicate XID')
            # one association a session: a suspended one only resumes
            if self.mXaActive or self.mXaSuspended and not (sResume and aXid in self.mXaSuspended):
                return self._xaResult(XAER_PROTO, 'the session is associated with an XA branch')
            if sNew:
                self.mState.mBranches[aXid] = sBranch = Branch()
            elif sBranch is None:
                return self._xaResult(XAER_NOTA, 'unknown XID')
            elif sResume and self.mId not in sBranch.mSuspended:
                return self._xaResult(XAER_PROTO, 'the session suspended no work in the branch')
            elif sBranch.mState not in (ACTIVE, IDLE, ROLLBACK_ONLY):
                return self._xaResult(XAER_PROTO, 'branch is %s' % sBranch.mState)
            self._dissociate(aXid)
            sBranch.mSuspended.discard(self.mId)
            # no session works in a branch marked rollback-only: a suspended association ends
            sRolledBack = sBranch.release()
            if sBranch.mState != ROLLBACK_ONLY:
                sBranch.mState = ACTIVE
                sBranch.mActive.add(self.mId)
                sBranch.mWorkers.add(self.mId)
                self.mXaActive.add(aXid)
                self._enterBranch(sBranch)
                self.mXaClosed = False
        _rollBack(sRolledBack)
        return self._xaResult(sBranch.mReason if sBranch.mState == ROLLBACK_ONLY else XA_OK)

    def _xaEnd(self, aXid, aFlags):
        with self.mState.mLock:
            sBranch = self.mState.mBranches.get(aXid)
            if sBranch is None or self.mId not in sBranch.mActive | sBranch.mSuspended:
                # another session ended the branch under this one (or started one of the same XID anew): the
                # association ends all the same
                self._dissociate(aXid)
                if sBranch is None:
                    return self._xaResult(XAER_NOTA, 'unknown XID')
                return self._xaResult(XAER_PROTO, 'session is not associated with the branch')
            sWorking = self.mId in sBranch.mActive
            if aFlags & TMSUSPEND and not aFlags & TMFAIL and not sWorking:
                return self._xaResult(XAER_PROTO, 'the session suspended its work in the branch already')
            self._dissociate(aXid)
            sBranch.mActive.discard(self.mId)
            sBranch.mSuspended.discard(self.mId)
            sRolledBack = None
            sResult = self._xaResult(XA_OK)
            if sBranch.mState == ROLLBACK_ONLY:
                sRolledBack = sBranch.release()
                sResult = self._xaResult(sBranch.mReason)
            elif aFlags & TMFAIL:
                sRolledBack = sBranch.fail(XA_RBROLLBACK)
            elif aFlags & TMSUSPEND:
                sBranch.mSuspended.add(self.mId)
                self.mXaSuspended.add(aXid)
            elif not sBranch.mActive and not sBranch.mSuspended:
                # the branch is idle once every session that worked in it ended its part
                sBranch.mState = IDLE
        _rollBack(sRolledBack)
        return sResult

    def _xaForget(self, aXid):
        with self.mState.mLock:
            sBranch = self.mState.mBranches.get(aXid)
            if sBranch is None:
                if aXid not in self._lostPrepared():
                    return self._xaResult(XAER_NOTA, 'unknown XID')
            elif sBranch.mState != HEURISTIC:
                # only a heuristically completed branch waits to be forgotten
                return self._xaResult(XAER_PROTO, 'branch is %s' % sBranch.mState)
            else:
                del self.mState.mBranches[aXid]
        self._notePrepared(aXid, False)
        return self._xaResult(XA_OK)

    def _xaFinish(self, aCode, aXid, aFlags):
        """Prepare (30), commit (28) and rollback (29) of a branch, by X/Open's table of branch states."""
        sKeeper = self._keeper()
        sCommit = aCode == 28
        with self.mState.mLock:
            sBranch = self.mState.mBranches.get(aXid)
            sState = None if sBranch is None else sBranch.mState
            sAssociated = sBranch is not None and (sBranch.mActive or sBranch.mSuspended)
            if sBranch is None and aXid in self._lostPrepared():
                # prepared through an earlier peer on a store that could not keep it: its work is gone
                return self._xaResult(XAER_PROTO, 'branch is heuristically rolled back') if aCode == 30 else \
                    self._xaResult(XA_HEURRB)
            elif sBranch is None:
                # a branch prepared in the store by an earlier session or peer: the store knows it or not
                if sKeeper is None or aCode == 30:
                    return self._xaResult(XAER_NOTA, 'unknown XID')
            elif sState == ENDING:
                return self._xaResult(XAER_PROTO, 'another session ends the branch')
            elif sState == HEURISTIC:
                return self._xaResult(XAER_PROTO, 'branch is %s' % sState) if aCode == 30 else \
                    self._xaResult(XA_HEURRB)
            elif sState == PREPARED:
                if aCode == 30 or aFlags & TMONEPHASE:
                    return self._xaResult(XAER_PROTO, 'branch is prepared')
                # the record stays until the store settled the branch
                sBranch.mState = ENDING
            elif aCode != 29 and sAssociated:
                # X/Open has every association ended first; only a rollback takes the branch from under them
                return self._xaResult(XAER_PROTO, 'branch is %s' % sState)
            elif sState == ROLLBACK_ONLY and aCode != 29:
                # its work was rolled back when its last association ended: the branch is over, and a
                # commit in either phase is told so (a prepare the transaction manager never heard of may
                # have come before it)
                del self.mState.mBranches[aXid]
                return self._xaResult(sBranch.mReason)
            elif sCommit and not aFlags & TMONEPHASE:
                # only a prepared branch commits in two phases
                return self._xaResult(XAER_PROTO, 'branch is %s' % sState)
            elif aCode == 30:
                return self._xaPrepare(aXid, sBranch, sKeeper)
            else:
                # whichever session ends the branch ends the work done in it
                del self.mState.mBranches[aXid]
                self._dissociate(aXid)
        if sBranch is None or sBranch.mKept:
            return self._endKept(sKeeper, aXid, sCommit, sBranch)
        if sState == PREPARED:
            return self._settle(aXid, sBranch, sCommit)
        sWork, sBranch.mSql = sBranch.mSql, None
        if sWork is not None:
            try:
                sWork.commit() if sCommit else sWork.rollback()
            except Exception as sErr:     # the store's own errors: a commit it refused rolled the work back
                if sCommit:
                    return self._xaResult(XA_RBROLLBACK, str(sErr))
            finally:
                sWork.close()
        return self._xaResult(XA_OK)

    def _xaPrepare(self, aXid, aBranch, aKeeper):
        """Prepares an idle branch (under the state lock)."""
        if aKeeper is not None:
            # the store keeps the prepared branch: it outlives this session and the peer
            if aBranch.mSql is None:
                aBranch.mSql = self.mConfig.mStore.openSession(self.mUserName)
            try:
                aBranch.mSql.prepareBranch(aXid)
            except StoreError as sErr:
                del self.mState.mBranches[aXid]
                return self._xaResult(XAER_RMERR, sErr.mRecords[0].mMessage)
            finally:
                # the branch's work is the store's now, or gone with the failed prepare
                aBranch.mSql.close()
                aBranch.mSql = None
            aBranch.mKept = True
        else:
            # noted before its answer: a later peer on the store tells the branch's fate
            self._notePrepared(aXid, True)
        aBranch.mState = PREPARED
        return self._xaResult(XA_OK)

    def _settle(self, aXid, aBranch, aCommit):
        """Commits or rolls back a prepared branch whose work waits in its own store session. Its record, and
        the store's note of it, stay until the store settled the branch: a commit the store cannot make now
        leaves it prepared (XA_RETRY), one that lost the work leaves it heuristically rolled back."""
        sSql = aBranch.mSql
        try:
            if sSql is not None:
                sSql.commit(aKeep=True) if aCommit else sSql.rollback()
        except Exception as sErr:         # the store's own errors
            with self.mState.mLock:
                if sSql.inTransaction():
                    aBranch.mState = PREPARED
                    return self._xaResult(XA_RETRY) if aCommit else \
                        self._xaResult(XAER_RMFAIL, 'the store could not roll the branch back: %s' % sErr)
                if aCommit:
                    # its work went with the failed commit: told until forgotten, as the note keeps it
                    aBranch.mState = HEURISTIC
                    aBranch.mSql = None
                    sSql.close()
                    return self._xaResult(XA_HEURRB)
        if sSql is not None:
            sSql.close()
        self._notePrepared(aXid, False)
        with self.mState.mLock:
            del self.mState.mBranches[aXid]
        return self._xaResult(XA_OK)

    def _notePrepared(self, aXid, aPrepared):
        sStore = self.mConfig.mStore
        if hasattr(sStore, 'notePrepared'):
            sStore.notePrepared(aXid, aPrepared)

    def _lostPrepared(self):
        sStore = self.mConfig.mStore
        return sStore.lostPrepared() if hasattr(sStore, 'lostPrepared') else []

    def _keeper(self):
        """The store when it keeps prepared branches itself (PostgreSQL's prepared transactions), else None."""
        sStore = self.mConfig.mStore
        return sStore if hasattr(sStore, 'endPrepared') else None

    def _endKept(self, aKeeper, aXid, aCommit, aBranch):
        """Ends a branch the store keeps prepared; aBranch its record, None for one of an earlier peer."""
        try:
            sFound = aKeeper.endPrepared(aXid, aCommit)
        except StoreError as sErr:
            # the store's prepared branch stays, whatever the answer that did not come
            if aBranch is not None:
                with self.mState.mLock:
                    aBranch.mState = PREPARED
            return self._xaResult(XAER_RMFAIL, sErr.mRecords[0].mMessage)
        if aBranch is not None:
            with self.mState.mLock:
                del self.mState.mBranches[aXid]
        return self._xaResult(XA_OK) if sFound else self._xaResult(XAER_NOTA, 'unknown XID')

    def _xaRecover(self, aFields):
        if aFields['flags'] & TMSTARTRSCAN:
            self.mRecoverPos = 0
        with self.mState.mLock:
            sPrepared = [k for k, v in self.mState.mBranches.items() if v.mState in (PREPARED, ENDING, HEURISTIC)]
        # and those heuristically rolled back that an earlier peer prepared on a store that could not keep them
        sPrepared += [x for x in self._lostPrepared() if x not in sPrepared]
        sKeeper = self._keeper()
        if sKeeper is not None:
            # and those the store kept from earlier sessions and peers
            try:
                sPrepared += [x for x in sKeeper.preparedBranches() if x not in sPrepared]
            except StoreError as sErr:
                return self._xaResult(XAER_RMERR, sErr.mRecords[0].mMessage)
        sCount = max(0, aFields['count'])
        sOut = sPrepared[self.mRecoverPos:self.mRecoverPos + sCount]
        self.mRecoverPos += len(sOut)
        if aFields['flags'] & TMENDRSCAN:
            self.mRecoverPos = 0

        def body(w):
            w.fixed('q', len(sOut))
            for sFormat, sGtrid, sBqual in sOut:
                w.fixed('q', sFormat)
                w.fixed('q', len(sGtrid))
                w.fixed('q', len(sBqual))
                w.bytestring(sGtrid + sBqual)
        sResult = self._xaResult(XA_OK)
        sResult.mBody = body
        return sResult


# X/Open's states of a branch, and the peer's own while a session ends a prepared one in the store
ACTIVE, IDLE, PREPARED, ROLLBACK_ONLY, HEURISTIC, ENDING = (
    'active', 'idle', 'prepared', 'rollback-only', 'heuristically rolled back', 'being ended')


class Branch:
    """An XA branch the peer follows, shared by every session of the store's listeners."""

    def __init__(self):
        self.mState = ACTIVE
        self.mWorkers = set()         # the connections that worked in it and did not close since
        self.mSql = None              # the branch's own store session, its work
        self.mActive = set()          # the connections that work in it
        self.mSuspended = set()       # the connections that suspended their work in it
        self.mReason = None           # the XA_RB* code of a branch marked rollback-only
        self.mKept = False            # prepared in the store itself, which ends it (PostgreSQL)

    def fail(self, aReason):
        """Marks the branch rollback-only (under the state lock); the store session to roll back, if any."""
        if self.mState != ROLLBACK_ONLY:
            self.mState = ROLLBACK_ONLY
            self.mReason = aReason
        return self.release()

    def release(self):
        """A rollback-only branch's work goes once no session works in it (its locks with it): the store
        session to roll back, or None."""
        if self.mState != ROLLBACK_ONLY or self.mActive or self.mSuspended:
            return None
        sSql, self.mSql = self.mSql, None
        return sSql


# rollback-only branches no session works in are kept to tell their XA_RB* code, the newest so many: their
# client may tell their end itself and never ask
ROLLED_BACK_KEPT = 1000


def _forgetRolledBack(aBranches):
    """Forgets the oldest rollback-only branches beyond ROLLED_BACK_KEPT (under the state lock)."""
    sOver = [k for k, v in aBranches.items() if v.mState == ROLLBACK_ONLY and not v.mActive and not v.mSuspended]
    for sXid in sOver[:-ROLLED_BACK_KEPT]:
        del aBranches[sXid]


def _rollBack(aSql):
    """Rolls back and closes a branch's store session (outside the state lock), if there is one."""
    if aSql is not None:
        aSql.close()


# a session whose work went to a branch before it ran any SQL of its own
_NO_LOCAL = object()


# ---------------------------------------------------- what a client may send

class ClientCommand:
    def __init__(self, aCode, aControl, aFields, aKey):
        self.mCode = aCode
        self.mControl = aControl
        self.mFields = aFields
        self.mKey = aKey              # the statement: its id, 'new' for -1, None for none


def _name(aCode):
    return COMMAND_NAMES[aCode]


def _brief(aSql, aWidth=60):
    sText = ' '.join((aSql or '').split())
    return sText if len(sText) <= aWidth else sText[:aWidth - 3] + '...'


def _ioByParam(aDescribed, aBindTypes):
    """The input/output type of each parameter, by its number: as a BindType bound it (aBindTypes, the
    bindings by number), else as the statement's text itself makes it (aDescribed, the server's
    description: a procedure's OUT parameter, an INTO target)."""
    sIo = dict(aDescribed or {})
    sIo.update((n, b[0]) for n, b in aBindTypes.items())
    return sIo


def _lackingValues(aCount, aIo, aSections):
    """The parameters (from 1) of a text of aCount that an execution has no value for: neither a section
    of its BindData (aSections; None without one) carries one, nor is the parameter bound for output only
    (aIo, by number). A section without input (0xFF) says the parameter is for output, unless a BindType
    bound it for input."""
    sLacking = []
    for sNumber in range(1, aCount + 1):
        sSection = aSections[sNumber - 1] if aSections is not None and sNumber <= len(aSections) else None
        if sSection is not None and sSection[0] is not None:
            continue
        sIo = aIo.get(sNumber)
        if sIo == PARAM_OUTPUT or sSection is not None and sIo is None:
            continue
        sLacking.append(sNumber)
    return sLacking


def _executions(aSession, aCommands):
    """Each execution of the message with what it runs on: (its place, the command, its text, the
    parameters' input/output types, the fields of the BindData that serves it or None). Bindings and
    prepared texts are the session's as the message's earlier commands leave them; a BindData serves
    the next execution of its statement in the message."""
    sBound, sDescribed, sTexts, sWaiting = {}, {}, {}, {}
    for sIndex, sCommand in enumerate(aCommands):
        sKey, sCode = sCommand.mKey, sCommand.mCode
        if sKey is None:
            continue
        if sKey not in sBound:
            sHeld = aSession.mStatements.get(sKey)
            sBound[sKey] = dict(sHeld.mBindTypes) if sHeld is not None else {}
            sDescribed[sKey] = sHeld.mParamIo if sHeld is not None else None
            sTexts[sKey] = sHeld.mSql if sHeld is not None else None
        if sCode == CMD_BIND_TYPE:
            sBound[sKey][sCommand.mFields['param']] = sCommand.mFields['binding']
        elif sCode == CMD_FREE_STMT and sCommand.mFields['option'] in (FREE_DROP, FREE_RESET_PARAMS):
            sBound[sKey] = {}
            sWaiting.pop(sKey, None)
            if sCommand.mFields['option'] == FREE_DROP:
                sTexts[sKey] = None
        elif sCode == CMD_BIND_DATA:
            sWaiting[sKey] = sCommand.mFields
        elif sCode in (CMD_PREPARE, CMD_EXEC_DIRECT) and sCommand.mFields['sql'] != sTexts[sKey]:
            # another text: what the server described of the last one is no description of it
            sTexts[sKey], sDescribed[sKey] = sCommand.mFields['sql'], None
        if sCode in EXECUTING_COMMANDS and sTexts[sKey] is not None:
            yield (sIndex, sCommand, sTexts[sKey], _ioByParam(sDescribed[sKey], sBound[sKey]),
                   sWaiting.pop(sKey, None))


def _ruleAlone(aSession, aCommands):
    for sIndex, sCommand in enumerate(aCommands):
        if sCommand.mCode in ALONE_COMMANDS and len(aCommands) > 1:
            return [(sIndex, '%s shares its message with other commands' % _name(sCommand.mCode))]
    return []


def _ruleTransactionAlone(aSession, aCommands):
    sCodes = [c.mCode for c in aCommands]
    if CMD_TRANSACTION not in sCodes or len(sCodes) == 1:
        return []
    if sCodes.count(CMD_TRANSACTION) == 1 and sCodes[-1] == CMD_TRANSACTION and \
            any(c in EXECUTING_COMMANDS for c in sCodes):
        return []
    return [(sCodes.index(CMD_TRANSACTION), 'Transaction does not stand alone: %s' % ' '.join(_name(c) for c in sCodes))]


def _ruleBranchLocal(aSession, aCommands):
    if not aSession.mXaActive:
        return []
    return [(i, 'Transaction %s while the session is in an XA branch' % c.mFields.get('text', ''))
            for i, c in enumerate(aCommands) if c.mCode == CMD_TRANSACTION][:1]


def _ruleXaOutside(aSession, aCommands):
    if aSession.mXaActive or aSession.mSql is None or not aSession.mSql.inTransaction():
        return []
    return [(i, 'XaStart while the session holds local work no commit or rollback ended')
            for i, c in enumerate(aCommands) if c.mCode == 31][:1]


def _ruleTypesFlag(aSession, aCommands):
    sTypes = False
    for sIndex, sCommand in enumerate(aCommands):
        sTypes = sTypes or sCommand.mCode == CMD_BIND_TYPE
        if sCommand.mCode == CMD_EXEC_DIRECT and sCommand.mFields['paramTypes'] != (1 if sTypes else 0):
            return [(sIndex, 'ExecDirect says parameter types %d with %s BindType before it in its message' % (
                sCommand.mFields['paramTypes'], 'a' if sTypes else 'no'))]
    return []


def _ruleBindDataCount(aSession, aCommands):
    sBreaches = []
    for sIndex, _, sSql, _, sBind in _executions(aSession, aCommands):
        sCount = len(sqltext.references(sSql))
        if sBind is not None and sBind['params'] != sCount:
            sBreaches.append((sIndex, 'BindData with %d parameters for a text of %d: %s' % (
                sBind['params'], sCount, sSql)))
    return sBreaches


def _ruleValues(aSession, aCommands):
    sBreaches = []
    for sIndex, sCommand, sSql, sIo, sBind in _executions(aSession, aCommands):
        sCount = len(sqltext.references(sSql))
        if sBind is not None and sBind['params'] != sCount:
            continue                  # the count's own rule answers it
        sLacking = _lackingValues(sCount, sIo, sBind['sections'] if sBind is not None else None)
        if sLacking:
            sBreaches.append((sIndex, '%s of a text of %d parameters with no value for %s%s: %s' % (
                _name(sCommand.mCode), sCount, ', '.join(map(str, sLacking)),
                '' if sBind is not None else ' (no BindData)', sSql)))
    return sBreaches


def _ruleFirstExecution(aSession, aCommands):
    sSeen = set()
    for sIndex, sCommand in enumerate(aCommands):
        if sCommand.mCode != CMD_EXECUTE:
            continue
        sFirst = sCommand.mFields['first']
        if sCommand.mKey in sSeen and sFirst != 0:
            return [(sIndex, 'Execute says first execution %d after an Execute of its statement in its message' % sFirst)]
        if sCommand.mKey not in sSeen and sFirst not in (0, 1) or \
                sFirst == 0 and sCommand.mKey not in sSeen and sCommand.mKey not in aSession.mExecutedBefore:
            return [(sIndex, 'Execute says first execution %d with no Execute of its call before it' % sFirst)]
        sSeen.add(sCommand.mKey)
    return []


def _ruleHeldStatements(aSession, aCommands):
    sIndex = next((i for i, c in enumerate(aCommands) if c.mCode == CMD_DISCONNECT), None)
    sHeld = [s for s in aSession.mStatements.values() if s.mOwed]
    if sIndex is None or not sHeld:
        return []
    return [(sIndex, 'Disconnect while the server holds %d statements the client never freed: %s' % (
        len(sHeld), '; '.join('%d %s' % (s.mId, _brief(s.mSql) or '(no text)') for s in sHeld)))]


# How the peer answers a breach: by closing the connection, by serving the command as the server would
# (the breach is only recorded), or, for a Record, with that error for the command, nothing of it run.
CLOSE, SERVE = 'close', 'serve'
# the server's answer to an execution whose values do not match its text's parameters
ERR_PARAM_COUNT = (16060, '07002')
VALUES_MISSING = Record(ERR_PARAM_COUNT[1], ERR_PARAM_COUNT[0], 'not every parameter of the statement has a value')
VALUES_MISCOUNTED = Record(ERR_PARAM_COUNT[1], ERR_PARAM_COUNT[0],
                           'the values sent do not match the parameters of the statement')
# the server's answer to a local end of the transaction while the session works in an XA branch
BRANCH_LOCAL_END = Record('2D000', 90015, 'a Transaction cannot end work of an active XA branch')
# the server's answer to a branch started over local work
XA_OUTSIDE_START = Result(2, [Record(ERR_XA[1], ERR_XA[0], 'the session holds local work: no branch starts')],
                          None, XAER_OUTSIDE)

# Each rule of what a client sends: (name, check, answer, why). A check returns its breaches, each as
# (the place in the message of the command it lies in, the breach as text).
CLIENT_RULES = (
    ('alone', _ruleAlone, CLOSE,
     'a Disconnect frees the session and its statements, and the XA commands act on the session as a '
     'whole: each stands alone in its message'),
    ('transaction-alone', _ruleTransactionAlone, CLOSE,
     'a Transaction ends the whole transaction and is sent alone; only in autocommit does a commit close '
     'the message of an execution chain, as its last command, and only one that executes (an Execute or an '
     'ExecDirect): a message of parameter types alone changes nothing to commit'),
    ('branch-local', _ruleBranchLocal, BRANCH_LOCAL_END,
     'while a session is associated with an XA branch its work ends only with the branch\'s XA commands: '
     'a Transaction, alone or as the commit of an execution chain, would commit or roll back work of the '
     'global transaction outside it. The server refuses it (2D000) and keeps the session'),
    ('xa-outside', _ruleXaOutside, XA_OUTSIDE_START,
     'an XaStart (new, join or resume) takes the session into a branch only when it holds no local work: '
     'what the session changed outside a branch and did not end would be committed or rolled back with the '
     'branch, work of none. The server refuses it (XAER_OUTSIDE) and keeps the session and its work'),
    ('types-flag', _ruleTypesFlag, CLOSE,
     "an ExecDirect's parameter-types flag says BindType commands precede it in the same message: the "
     'server replaces the parameter types it holds only then'),
    ('bind-data-count', _ruleBindDataCount, VALUES_MISCOUNTED,
     'a BindData carries a section for every parameter of its text: each "?" and each host variable, an '
     'indicator with its variable; one fewer drops a value, one more sends a value no marker takes. The '
     'server refuses such an execution (07002) and keeps the session'),
    ('values', _ruleValues, VALUES_MISSING,
     'every execution of a text with input parameters follows a BindData of its own in its message, one per '
     'row of an array, and the BindData carries a value for each parameter not bound for output only: the '
     'server runs nothing with a value missing, nor with an earlier execution\'s values, and refuses it '
     '(07002); the driver finds the missing value itself'),
    ('first-execution', _ruleFirstExecution, CLOSE,
     "an Execute's first-execution flag is 1 on the first Execute of a call and 0 on the rest: within a "
     'message only the first Execute of a statement may say 1, and a 0 needs an Execute of the statement '
     'before it in its message or in the previous message of a call split in row chunks (one no commit '
     'closed). That a later chunk of a call says 1 the peer cannot tell from a new call'),
    ('held-statements', _ruleHeldStatements, SERVE,
     'a statement is the client\'s from the first result that hands it its id (Prepare, ExecDirect, '
     'BindType and the attribute, cursor-name and SetPos commands) until it drops it with FreeStmt, '
     'whatever the server answers: a Disconnect finds none left. A statement no delivered result named '
     '(a failed Prepare or ExecDirect that made it) the client cannot name, and is not its to free'),
)


# -------------------------------------------------------------- parsers

def _readCommands(aPayloads, aOrder, aBeforeFields=None):
    """The commands of a message as its reader gives them one by one: (code, control byte, fields, the
    last full statement id read so far in the message); a code no parser knows is a ProtocolError.
    aBeforeFields(code) is called before a command's fields are read."""
    sReader = MessageReader(aPayloads, aOrder)
    while not sReader.atEnd():
        sCode = sReader.varint(16)
        sControl = sReader.byte()
        if sCode not in PARSERS:
            raise ProtocolError('unknown command code %d' % sCode)
        if aBeforeFields is not None:
            aBeforeFields(sCode)
        sFields = PARSERS[sCode](sReader)
        yield sCode, sControl, sFields, sReader.mLastFullSid


def _parseSid(r, aFields=None):
    sFields = aFields if aFields is not None else {}
    sFields['wire'] = r.sid()
    return sFields


def _pPreHandshake(r):
    sMode = r.fixed('i')
    return {'mode': sMode, 'text': 'mode=%d' % sMode}


def _pHandshake(r):
    sRole = _text(r.bytestring())
    return {'role': sRole, 'text': 'role=%s' % sRole}


def _pConnect(r):
    sFields = {'user': _text(r.bytestring()), 'digest': _text(r.bytestring()),
               'new': _text(r.bytestring()), 'current': _text(r.bytestring()),
               'program': _text(r.bytestring()), 'pid': r.fixed('i'), 'charset': r.fixed('h'),
               'tz': r.fixed('i'), 'constant': r.byte(), 'failover': r.byte(), 'reconnect': r.byte()}
    sFields['text'] = 'user=%s program=%s pid=%d charset=%d tz=%d constant=%d failover=%d reconnect=%d%s' % (
        sFields['user'], sFields['program'], sFields['pid'], sFields['charset'], sFields['tz'],
        sFields['constant'], sFields['failover'], sFields['reconnect'],
        ' password-change' if sFields['new'] else '')
    return sFields


def _pNone(r):
    return {}


def _pSetConnAttr(r):
    sAttr = r.varint(32)
    sKind = r.byte()
    sValue = r.varint(32) if sKind == 2 else r.bytestring()
    return {'attr': sAttr, 'kind': sKind, 'value': sValue, 'text': 'attr=%d value=%s' % (sAttr, sValue)}


def _pTransaction(r):
    sOp = r.varint(16)
    return {'op': sOp, 'text': {0: 'commit', 1: 'rollback'}.get(sOp, 'op=%d' % sOp)}


def _pPrepare(r):
    sFields = _parseSid(r)
    sFields['sql'] = _text(r.bytestring())
    sFields['text'] = sFields['sql']
    return sFields


def _pExecDirect(r):
    sFields = _parseSid(r)
    sFields['paramTypes'] = r.byte()
    sFields['sql'] = _text(r.bytestring())
    sFields['text'] = sFields['sql']
    return sFields


def _pExecute(r):
    sFields = _parseSid(r)
    sFields['first'] = r.byte()
    sFields['text'] = 'first=%d' % sFields['first']
    return sFields


def _pFetch(r):
    sFields = _parseSid(r)
    sFields['position'] = r.varint(64)
    sFields['count'] = r.varint(32)
    sFields['text'] = 'position=%d count=%d' % (sFields['position'], sFields['count'])
    return sFields


def _pSidNumber(aKey):
    def parse(r):
        sFields = _parseSid(r)
        sFields[aKey] = r.varint(32)
        sFields['text'] = '%s=%d' % (aKey, sFields[aKey])
        return sFields
    return parse


def _pSidOnly(r):
    return _parseSid(r)


def _pBindType(r):
    sFields = _parseSid(r)
    sParam = r.varint(32)
    sBinding = (r.byte(), r.byte(), r.varint(64), r.varint(64), r.byte(), r.byte())
    sFields.update(param=sParam, binding=sBinding,
                   text='param=%d io=%d type=%d arg1=%d arg2=%d unit=%d interval=%d' % ((sParam,) + sBinding))
    return sFields


def _pBindData(r):
    sFields = _parseSid(r)
    sParams = r.varint(32)
    sRows = r.varint(64)
    sSize = sum(len(p) for p in r.mPayloads)
    if sParams < 0 or sRows < 0 or sParams * max(sRows, 1) > sSize:
        raise ProtocolError('BindData with %d parameters and %d rows' % (sParams, sRows))
    sSections = []
    for _ in range(sParams):
        sType = r.byte()
        if sType == 0xFF:
            sSections.append((None, None))
            continue
        sSections.append((sType, [r.bytestring() for _ in range(sRows)]))
    sFields.update(params=sParams, rows=sRows, sections=sSections,
                   text='params=%d rows=%d types=%s' % (sParams, sRows, ','.join(
                       '-' if t is None else str(t) for t, _ in sSections)))
    return sFields


def _pGetStmtAttr(r):
    sFields = _parseSid(r)
    sFields['attr'] = r.varint(32)
    sFields['buflen'] = r.varint(32)
    sFields['text'] = 'attr=%d buflen=%d' % (sFields['attr'], sFields['buflen'])
    return sFields


def _pSetStmtAttr(r):
    sFields = _parseSid(r)
    sFields['attr'] = r.varint(32)
    sKind = r.byte()
    sFields['value'] = r.varint(32) if sKind == 2 else r.bytestring()
    sFields['text'] = 'attr=%d value=%s' % (sFields['attr'], sFields['value'])
    return sFields


def _pSetCursorName(r):
    sFields = _parseSid(r)
    sFields['name'] = r.bytestring()
    sFields['text'] = 'name=%s' % _text(sFields['name'])
    return sFields


def _pSetPos(r):
    sFields = _parseSid(r)
    sFields['row'] = r.varint(64)
    sFields['op'] = r.varint(16)
    sFields['text'] = 'row=%d op=%d' % (sFields['row'], sFields['op'])
    return sFields


def _pFreeStmt(r):
    sFields = _parseSid(r)
    sFields['option'] = r.varint(16)
    sFields['text'] = 'option=%d' % sFields['option']
    return sFields


def _pXaBranch(aCode):
    def parse(r):
        sFormat, sGtridLen, sBqualLen = r.fixed('q'), r.fixed('q'), r.fixed('q')
        sData = r.bytestring()
        sRmid, sFlags = r.fixed('i'), r.fixed('q')
        sXid = None
        if 0 <= sGtridLen <= 64 and 0 <= sBqualLen <= 64 and sGtridLen + sBqualLen == len(sData):
            sXid = (sFormat, sData[:sGtridLen], sData[sGtridLen:])
        sText = (_xidText(sXid) if sXid else 'bad-xid') + ' rmid=%d flags=0x%X' % (sRmid, sFlags)
        return {'code': aCode, 'xid': sXid, 'rmid': sRmid, 'flags': sFlags, 'text': sText}
    return parse


def _pXaRecover(r):
    sCount, sRmid, sFlags = r.fixed('q'), r.fixed('i'), r.fixed('q')
    return {'count': sCount, 'rmid': sRmid, 'flags': sFlags,
            'text': 'count=%d rmid=%d flags=0x%X' % (sCount, sRmid, sFlags)}


PARSERS = {
    38: _pPreHandshake, 1: _pHandshake, 2: _pConnect, 3: _pNone, 26: _pNone,
    5: _pSetConnAttr, 9: _pTransaction, 10: _pPrepare, 11: _pExecDirect, 12: _pExecute,
    14: _pFetch, 8: _pSidNumber('col'), 21: _pSidOnly, 20: _pSidOnly,
    35: _pSidNumber('param'), 16: _pBindType, 17: _pBindData, 13: _pSidNumber('param'),
    15: _pSidOnly, 39: _pSidOnly, 18: _pGetStmtAttr, 19: _pSetStmtAttr, 22: _pSidOnly,
    23: _pSetCursorName, 24: _pSetPos, 25: _pSidOnly, 6: _pFreeStmt, 27: _pNone,
    28: _pXaBranch(28), 29: _pXaBranch(29), 30: _pXaBranch(30), 31: _pXaBranch(31),
    32: _pXaBranch(32), 33: _pXaBranch(33), 34: _pXaRecover,
}

EXECUTORS = {
    38: Session._preHandshake, 1: Session._handshake, 2: Session._connect,
    3: Session._disconnect, 26: Session._startup, 5: Session._setConnAttr,
    9: Session._transaction, 10: Session._prepare, 11: Session._execDirect,
    12: Session._executeCmd, 14: Session._fetch, 8: Session._describeCol,
    21: Session._numResultCols, 20: Session._numParams, 35: Session._parameterType,
    16: Session._bindType, 17: Session._bindData, 13: Session._getOutBindData,
    15: Session._targetType, 39: lambda s, f: s._targetType(f, True),
    18: Session._getStmtAttr, 19: Session._setStmtAttr, 22: Session._getCursorName,
    23: Session._setCursorName, 24: Session._setPos, 25: Session._closeCursor,
    6: Session._freeStmt, 27: Session._xaClose, 28: Session._xaBranch, 29: Session._xaBranch,
    30: Session._xaBranch, 31: Session._xaBranch, 32: Session._xaBranch,
    33: Session._xaBranch, 34: Session._xaRecover,
}
