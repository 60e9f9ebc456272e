"""Fault switches, given as NAME[=VALUE] on the command line (--fault) or
as keys of the "faults" object of a rules file.

Session faults (commands are counted per connection from 1, PreHandshake
included):
  close-after=K        close the connection when command K has been read,
                       before anything of its message is answered
  close-after-run=K    run command K (a commit takes effect), then close the
                       connection before anything of its message is answered
  close-mid-result=K[:N]  send the first half of the bytes of the answer
                       that holds command K's result, then close; with N,
                       its first N bytes (all of it when it is shorter),
                       and the command log gets a line CutAnswer "N of
                       LENGTH bytes"
  stall=K[:SECONDS]    wait before answering command K (for ever when no
                       time is given; the peer's stop still ends the wait)
  refuse-login         every Connect fails
  logins=N             the listener takes N Connects; every later one fails
                       as with refuse-login
  malformed=KIND[@K]   KIND bad-type (data-type byte 99 in TargetType,
                       DescribeCol and GetOutBindData results), long-value
                       (fetched values, names and notice texts of 300 bytes
                       and more), long-packet (the answer holding command K's
                       result, by default the first after Connect, goes out
                       as one packet longer than the agreed size)
  warnings=N           executions and prepares succeed with N warnings
  errors=N             executions fail with N records
  notice=KIND:VALUE    add a notice to every execution result (VALUE a
                       number, or text when it is not one); repeatable
  split-results        every result goes out as a message of its own
  refuse=NAME          every command NAME (as the command log names it,
                       e.g. CloseCursor) fails with one record, HY000
                       90210; repeatable
  undefined-sid        statements are handed out the id -1, the marker of
                       a statement the server does not know
  unchanged-target=KIND  every TargetType answer says its columns are
                       unchanged; KIND list (the entries still follow) or
                       empty (none follow)
  bad-count=KIND:N     answer the count N (any integer, sent as a
                       var-int32) in place of the true one: KIND columns
                       (NumResultCols), params (NumParams) or target (the
                       column count of TargetType answers, whose entries
                       stay those of the true columns); repeatable
Value-length faults:
  announce-length=N    every non-NULL fetched value and output value of a
                       long varying type (LONG VARCHAR, LONG VARBINARY) goes
                       out with a 4-byte length prefix of N (any 32-bit
                       integer, negative too) and then its image as it is;
                       the stream cannot be framed after it, so the
                       connection closes once that answer is sent
  stmt-attr-answer=KIND  GetStmtAttr answers other-kind (an integer value
                       as text and text as an integer), other-attribute
                       (the attribute id after the one asked for) or
                       negative-length (a value length of -1)
  other-sid            GetStmtAttr, SetStmtAttr, GetCursorName,
                       SetCursorName and SetPos results name the statement
                       id after the one asked about
Locator faults:
  lp-fragment          replies end with an empty last fragment
  lp-reorder           fragments go out last first
  lp-duplicate         every fragment goes out twice
  lp-wrong-sequence    replies carry the request's sequence, not + 1
  lp-sequence=OFFSET   replies carry the request's sequence + OFFSET (any
                       integer, negative too; 0 is lp-wrong-sequence)
  lp-wrong-version     replies carry version 1.1.2
  lp-silence           no reply at all
  lp-other-port        a reply naming host "forged" goes out first from
                       another port, then the real one
  lp-stale             a datagram of the sequence before the reply's, with
                       filler bytes, goes out after the reply's first one
  lp-drop-fragment     the first fragment never goes out, the others twice
  lp-bad-fragment      datagrams with fragment numbers 0 and 32767 go out
                       before the reply
  lp-long-string       hosts in replies are 128 bytes long
  lp-bad-count         GET_SERVICE answers a count of 2^40 for its entries
"""

MALFORMED_KINDS = ('bad-type', 'long-value', 'long-packet')
LONG_VALUE = 300
BAD_TYPE = 99

UNCHANGED_TARGET_KINDS = ('list', 'empty')
BAD_COUNT_KINDS = ('columns', 'params', 'target')
STMT_ATTR_ANSWER_KINDS = ('other-kind', 'other-attribute', 'negative-length')

_FLAGS = {'refuse-login': 'mRefuseLogin', 'split-results': 'mSplitResults', 'undefined-sid': 'mUndefinedSid',
          'lp-fragment': 'mLpFragment', 'lp-reorder': 'mLpReorder',
          'lp-duplicate': 'mLpDuplicate', 'lp-wrong-sequence': 'mLpWrongSequence',
          'lp-wrong-version': 'mLpWrongVersion', 'lp-silence': 'mLpSilence',
          'lp-other-port': 'mLpOtherPort', 'lp-stale': 'mLpStale', 'lp-drop-fragment': 'mLpDropFragment',
          'lp-bad-fragment': 'mLpBadFragment', 'lp-long-string': 'mLpLongString', 'lp-bad-count': 'mLpBadCount',
          # value-length faults
          'other-sid': 'mOtherSid'}


class FaultError(ValueError):
    pass


def _flag(aValue):
    return aValue in (None, True, 1, 'true', '1', 'yes', 'on')


class Faults:
    def __init__(self):
        self.mCloseAfter = None
        self.mCloseAfterRun = None
        self.mCloseMidResult = None
        self.mCloseMidBytes = None    # bytes of that answer sent, None: half of it
        self.mLogins = None           # Connects a listener takes, None: no limit
        self.mStall = None            # (command number, seconds or None)
        self.mMalformed = {}          # kind -> command number or None
        self.mWarnings = 0
        self.mErrors = 0
        self.mNotices = []
        self.mLpSequenceOffset = 1     # to the request's sequence
        self.mUnchangedTarget = None  # 'list' or 'empty'
        self.mBadCounts = {}          # kind -> the count answered instead
        self.mAnnounceLength = None   # length prefix of long values, None: their own
        self.mStmtAttrAnswer = None   # one of STMT_ATTR_ANSWER_KINDS
        self.mRefused = set()         # command names answered with an error
        for sAttr in _FLAGS.values():
            setattr(self, sAttr, False)

    def add(self, aName, aValue=None):
        sName = aName.strip().lower().replace('_', '-')
        try:
            if sName in _FLAGS:
                setattr(self, _FLAGS[sName], _flag(aValue))
            elif sName == 'close-after':
                self.mCloseAfter = int(aValue)
            elif sName == 'close-after-run':
                self.mCloseAfterRun = int(aValue)
            elif sName == 'logins':
                self.mLogins = int(aValue)
            elif sName == 'close-mid-result':
                sAt, sColon, sBytes = str(aValue).partition(':')
                self.mCloseMidResult = int(sAt)
                self.mCloseMidBytes = int(sBytes) if sColon else None
                if self.mCloseMidBytes is not None and self.mCloseMidBytes < 0:
                    raise FaultError('close-mid-result needs a byte count of 0 or more')
            elif sName == 'stall':
                sParts = str(aValue).split(':')
                self.mStall = (int(sParts[0]), float(sParts[1]) if len(sParts) > 1 and sParts[1] else None)
            elif sName == 'malformed':
                sKind, _, sAt = str(aValue).partition('@')
                if sKind not in MALFORMED_KINDS:
                    raise FaultError('unknown malformed kind %r' % sKind)
                self.mMalformed[sKind] = int(sAt) if sAt else None
            elif sName == 'lp-sequence':
                self.mLpSequenceOffset = int(aValue)
            elif sName == 'unchanged-target':
                if aValue not in UNCHANGED_TARGET_KINDS:
                    raise FaultError('unknown unchanged-target kind %r' % aValue)
                self.mUnchangedTarget = aValue
            elif sName == 'bad-count':
                for sOne in (aValue if isinstance(aValue, list) else [aValue]):
                    sKind, _, sCount = str(sOne).partition(':')
                    if sKind not in BAD_COUNT_KINDS:
                        raise FaultError('unknown bad-count kind %r' % sKind)
                    sNumber = int(sCount)
                    if not -2 ** 31 <= sNumber < 2 ** 31:
                        raise FaultError('bad-count %d is not a 32-bit number' % sNumber)
                    self.mBadCounts[sKind] = sNumber
            elif sName == 'refuse':
                for sOne in (aValue if isinstance(aValue, list) else [aValue]):
                    if not sOne:
                        raise FaultError('refuse needs a command name')
                    self.mRefused.add(str(sOne))
            elif sName == 'warnings':
                self.mWarnings = int(aValue)
            elif sName == 'errors':
                self.mErrors = int(aValue)
            elif sName == 'notice':
                for sOne in (aValue if isinstance(aValue, list) else [aValue]):
                    sKind, _, sText = str(sOne).partition(':')
                    try:
                        sValue = int(sText)
                    except ValueError:
                        sValue = sText.encode('utf-8')
                    self.mNotices.append((int(sKind), sValue))
            # value-length faults
            elif sName == 'announce-length':
                sLength = int(aValue)
                if not -2 ** 31 <= sLength < 2 ** 31:
                    raise FaultError('announce-length %d does not fit 32 bits' % sLength)
                self.mAnnounceLength = sLength
            elif sName == 'stmt-attr-answer':
                if aValue not in STMT_ATTR_ANSWER_KINDS:
                    raise FaultError('unknown stmt-attr-answer kind %r' % aValue)
                self.mStmtAttrAnswer = aValue
            else:
                raise FaultError('unknown fault %r' % aName)
        except FaultError:
            raise
        except (TypeError, ValueError) as sErr:
            raise FaultError('bad value %r for fault %s' % (aValue, aName)) from sErr

    def addSpec(self, aSpec):
        sName, sEq, sValue = aSpec.partition('=')
        self.add(sName, sValue if sEq else None)

    def addAll(self, aObj):
        for sName, sValue in (aObj or {}).items():
            self.add(sName, sValue)

    def lpReplySequence(self, aRequestSequence):
        """The 48-bit sequence a locator reply carries."""
        sOffset = 0 if self.mLpWrongSequence else self.mLpSequenceOffset
        return (aRequestSequence + sOffset) & 0xFFFFFFFFFFFF

    def count(self, aKind, aTrue):
        """The count a result of aKind answers: the bad one when asked for."""
        return self.mBadCounts.get(aKind, aTrue)

    def malformed(self, aKind):
        return aKind in self.mMalformed
