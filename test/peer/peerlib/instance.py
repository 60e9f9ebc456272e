"""Instance states and the instance and cluster dictionary a server answers.

An instance goes DOWN -> STARTED (a Startup command, the login's WITH
STARTUP) -> MOUNTED (ALTER SYSTEM MOUNT DATABASE) -> LOCAL OPEN (ALTER
SYSTEM OPEN LOCAL DATABASE on a cluster member; a server of its own goes
straight to OPEN) -> OPEN (ALTER SYSTEM OPEN GLOBAL DATABASE, which opens
every member of the cluster that is open locally).  ALTER DATABASE RECOVER
wants a mounted instance; ALTER SYSTEM CLOSE DATABASE <mode> [AT LOCAL]
brings a started, mounted or open instance DOWN.

One peer process serves the members of a cluster, one listener each; the
rules' "cluster" object describes them:

    {"cluster": {"members": [{"name": "M1", "group": 1, "id": 1, "listener": 0,
                              "scn": "10.4", "host": "127.0.0.1", "state": "OPEN"}, ...],
                 "topology": true}}

"listener" is K of the listener's port (0 the first, then each --server);
"state", when given, overrides that listener's instance status; "topology"
false makes the topology query answer no rows.  A listener that no member
names is a server of its own (IS_CLUSTER false).
"""

import re

from .store import ERR_STATE, Column, Reply, Row, fail

MODES = ('ABORT', 'OPERATIONAL', 'IMMEDIATE', 'TRANSACTIONAL', 'NORMAL')


def _squeeze(aSql):
    return ' '.join(aSql.replace('(', ' ( ').replace(')', ' ) ').split()).upper().rstrip(';').strip()


def _columns(*aSpecs):
    return [Column.fromJson(s) for s in aSpecs]


class Member:
    def __init__(self, aObj):
        self.mName = aObj['name']
        self.mGroup = int(aObj.get('group', 1))
        self.mId = int(aObj.get('id', 1))
        self.mListener = int(aObj.get('listener', 0))
        self.mHost = aObj.get('host', '127.0.0.1')
        self.mScn = [int(p) for p in str(aObj.get('scn', '0.0')).split('.', 1)] + [0]
        self.mState = None          # the ServerState of its listener


class Cluster:
    def __init__(self, aObj):
        aObj = aObj or {}
        self.mMembers = [Member(m) for m in aObj.get('members', [])]
        self.mTopology = bool(aObj.get('topology', True))
        self.mInitialStates = {m.mListener: m for m in self.mMembers}
        self.mRaw = {m['name']: m for m in aObj.get('members', [])}


class Instance:
    """What one listener's instance answers; None hands the statement on."""

    def __init__(self, aCluster, aMember, aState):
        self.mCluster = aCluster
        self.mMember = aMember
        self.mState = aState

    # ------------------------------------------------------------ states

    def _status(self):
        with self.mState.mLock:
            return self.mState.mStatus

    def _move(self, aFrom, aTo):
        with self.mState.mLock:
            if self.mState.mStatus not in aFrom:
                raise fail(ERR_STATE, 'the instance is %s' % self.mState.mStatus)
            self.mState.mStatus = aTo

    def _openGlobal(self):
        if self._status() not in ('LOCAL OPEN', 'OPEN'):
            raise fail(ERR_STATE, 'the instance is %s' % self._status())
        sStates = [m.mState for m in self.mCluster.mMembers if m.mState is not None] or [self.mState]
        for sState in sStates:
            with sState.mLock:
                if sState.mStatus == 'LOCAL OPEN':
                    sState.mStatus = 'OPEN'

    def _alter(self, aText):
        """The state transitions; True when the statement was one of them."""
        if aText == 'ALTER SYSTEM MOUNT DATABASE':
            self._move(('STARTED',), 'MOUNTED')
        elif aText == 'ALTER SYSTEM OPEN LOCAL DATABASE':
            self._move(('MOUNTED',), 'LOCAL OPEN' if self.mMember is not None else 'OPEN')
        elif aText == 'ALTER SYSTEM OPEN GLOBAL DATABASE':
            self._openGlobal()
        elif aText == 'ALTER DATABASE RECOVER':
            self._move(('MOUNTED',), 'MOUNTED')
        elif re.fullmatch(r'ALTER SYSTEM CLOSE DATABASE (%s)( AT LOCAL)?' % '|'.join(MODES), aText):
            self._move(('STARTED', 'MOUNTED', 'LOCAL OPEN', 'OPEN'), 'DOWN')
        else:
            return False
        return True

    # -------------------------------------------------------- dictionary

    def _query(self, aText):
        """Columns and rows of a dictionary query, or None."""
        sMember = self.mMember
        # a fixed table is found by its name alone as well
        if re.fullmatch(r'SELECT IS_CLUSTER FROM (?:FIXED_TABLE_SCHEMA\.)?X\$INSTANCE@LOCAL', aText):
            return _columns({'name': 'IS_CLUSTER', 'type': 'BOOLEAN'}), [[sMember is not None]]
        if re.fullmatch(r'SELECT STATUS FROM (?:FIXED_TABLE_SCHEMA\.)?X\$INSTANCE@LOCAL', aText):
            return _columns({'name': 'STATUS', 'type': 'VARCHAR', 'precision': 128}), [[self._status()]]
        if re.fullmatch(r'SELECT LOCAL_GROUP_ID \( \) , LOCAL_MEMBER_ID \( \) FROM DUAL', aText):
            return (_columns({'name': 'LOCAL_GROUP_ID()', 'type': 'NUMBER'},
                             {'name': 'LOCAL_MEMBER_ID()', 'type': 'NUMBER'}),
                    [[sMember.mGroup if sMember else 0, sMember.mId if sMember else 0]])
        if 'X$CONTROLFILE_CLUSTER_MEMBER@LOCAL' in aText and 'X$CLUSTER_LOCATION@LOCAL' in aText:
            sRows = []
            if self.mCluster.mTopology:
                sRows = [[m.mGroup, m.mId, m.mName, m.mHost] for m in self.mCluster.mMembers]
            return (_columns({'name': 'GROUP_ID', 'type': 'NUMBER'}, {'name': 'MEMBER_ID', 'type': 'NUMBER'},
                             {'name': 'MEMBER_NAME', 'type': 'VARCHAR', 'precision': 128},
                             {'name': 'HOST', 'type': 'VARCHAR', 'precision': 128, 'unit': 'OCTETS'}), sRows)
        if 'X$SM_SYSTEM_INFO@LOCAL' in aText and "NAME = 'LOCAL_SCN'" in aText:
            sScn = sMember.mScn if sMember else [0, 0]
            return (_columns({'name': 'SCN1', 'type': 'NUMBER'}, {'name': 'SCN2', 'type': 'NUMBER'}),
                    [[sScn[0], sScn[1]]])
        return None

    # ------------------------------------------------------------ entry

    def reply(self, aSql, aPrepare=False):
        """The reply to aSql, or None when the instance does not answer it."""
        sText = _squeeze(aSql)
        sQuery = self._query(sText)
        if sQuery is not None:
            sReply = Reply()
            sReply.mColumns, sRows = sQuery
            sReply.mRows = [] if aPrepare else [Row(r) for r in sRows]
            sReply.mRowCount = -1
            sReply.mFunctionCode = 27
            return sReply
        if aPrepare:
            return Reply() if self._isAlter(sText) else None
        if not self._alter(sText):
            return None
        return Reply()

    def _isAlter(self, aText):
        return aText.startswith('ALTER SYSTEM ') or aText == 'ALTER DATABASE RECOVER'


def attachInstances(aRulesCluster, aConfigs):
    """Gives each listener's configuration its instance (mInstance)."""
    sCluster = Cluster(aRulesCluster)
    for sIndex, sConfig in enumerate(aConfigs):
        sMember = sCluster.mInitialStates.get(sIndex)
        if sMember is not None:
            sMember.mState = sConfig.mState
            sState = sCluster.mRaw[sMember.mName].get('state')
            if sState:
                sConfig.mState.mStatus = sState.upper()
        sConfig.mInstance = Instance(sCluster, sMember, sConfig.mState)
