"""Forced XA results: entries of the rules file's "xa" list answer an XA
command with a chosen XA return code instead of running it, so that a
client's handling of every code can be seen.

    "xa": [{"command": "commit", "format": 1100, "code": 100},
           {"command": "recover", "count": 993, "code": -7},
           {"command": "close", "user": "U3", "code": -3}]

"command" is start, end, prepare, commit, rollback, forget, recover or
close (absent: any of them). "format" matches the format id of the XID of
a branch command, "count" the number of XIDs a recover asks for, "user"
the user the connection logged in as; an absent key matches anything.
The first entry that matches wins. A negative code fails the command
(status 2 with one record), any other code succeeds carrying it; a forced
recover returns no XIDs. Forced answers leave the branch bookkeeping as
it was.
"""

COMMANDS = {'close': 27, 'commit': 28, 'rollback': 29, 'prepare': 30, 'start': 31,
            'end': 32, 'forget': 33, 'recover': 34}


class XaForcingError(ValueError):
    pass


class XaForced:
    def __init__(self, aObj):
        sCommand = aObj.get('command')
        if sCommand is not None and sCommand not in COMMANDS:
            raise XaForcingError('unknown XA command %r' % sCommand)
        if 'code' not in aObj:
            raise XaForcingError('an XA entry without a code')
        self.mCode = None if sCommand is None else COMMANDS[sCommand]
        self.mFormat = aObj.get('format')
        self.mCount = aObj.get('count')
        self.mUser = aObj.get('user')
        self.mResult = int(aObj['code'])

    def matches(self, aCode, aFields, aUser):
        if self.mCode is not None and self.mCode != aCode:
            return False
        if self.mUser is not None and self.mUser != aUser:
            return False
        if self.mFormat is not None:
            sXid = aFields.get('xid')
            if sXid is None or sXid[0] != self.mFormat:
                return False
        if self.mCount is not None and aFields.get('count') != self.mCount:
            return False
        return True


class XaForcing:
    def __init__(self, aList=()):
        self.mEntries = [XaForced(e) for e in aList]

    def find(self, aCode, aFields, aUser):
        """The forced XA return code for this command, or None."""
        for sEntry in self.mEntries:
            if sEntry.matches(aCode, aFields, aUser):
                return sEntry.mResult
        return None
