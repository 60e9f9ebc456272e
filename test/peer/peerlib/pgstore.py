"""The store on PostgreSQL: one PostgreSQL session per peer session, every
statement of a user decided by PostgreSQL.

A statement is read once (pgsql) and runs as PostgreSQL's text; values come
back in the wire's types (pgtypes). Each statement inside a transaction runs
under a savepoint of its own, so that a failed one undoes only itself, as on
the server. XA branches are PostgreSQL's prepared transactions.
"""
import base64
import contextlib
import hashlib
import itertools
import math
import re
import struct
import sys
import threading
import time
import traceback
from decimal import Decimal

from . import images as im
from . import names
from . import params
from . import pgnames
from . import pgsql
from . import pgtypes
from . import plan
from . import psm
from . import sqltext
from . import sqltypes
from .pgrules import RULES_SCHEMA
from .store import (ERR_INTERNAL, ERR_NO_RELATION, ERR_ROLLED_BACK, ERR_SQL, ERR_VALUE, LOCK_WAIT, FUNCTION_CODES, Column,
                    Record, Reply, Row, StoreError, StoreLost, fail, functionCode, peerError, storeLost)

try:
    import psycopg
    import psycopg.adapt
    import psycopg.errors
    import psycopg.pq
    import psycopg.types.string
    from psycopg._queries import PostgresQuery
except ImportError:                  # an interpreter beside the system's, of the same version
    sys.path.append('/usr/lib/python3/dist-packages')
    try:
        import psycopg
        import psycopg.adapt
        import psycopg.errors
        import psycopg.pq
        import psycopg.types.string
        from psycopg._queries import PostgresQuery
    except ImportError:
        psycopg = None

# the schemas a session searches: the store's own objects (its domains, operators and functions, DUAL),
# then PostgreSQL's catalog; the user's objects (pgnames.USER_SCHEMA) are always named with their schema
SEARCH_PATH = '%s, pg_catalog' % RULES_SCHEMA
# the setting of a session's connection that names the peer's user, whose the dictionary's views read
DICTIONARY_USER = 'vel_dictionary.user'
# how long one statement may run before PostgreSQL cancels it (seconds)
STATEMENT_TIMEOUT = 300
# how long a session that lost its PostgreSQL waits for it to answer again (seconds)
RECONNECT_WAIT = 15
# what a session is told when PostgreSQL is lost under it, or cannot be reached
LOST = 'the connection to the store\'s PostgreSQL was lost'
LOST_WITH_TRANSACTION = LOST + ' and the open transaction with it'
UNREACHABLE = 'the store\'s PostgreSQL is not reachable'

# PostgreSQL's SQLSTATEs and what the server says instead: (SQLSTATE, code, message or None for PostgreSQL's)
_LOCK_STATES = ('55P03', '40P01')
_INTEGRITY_CLASS = '23'

Error = psycopg.Error if psycopg is not None else Exception


def available():
    return psycopg is not None


# ------------------------------------------------------------------ the codec
#
# One codec for every connection of the store: values go to PostgreSQL apart from the statement's text,
# as $1..$n parameters the server binds; nothing in the text is read by the client library.

_INT4 = (-2 ** 31, 2 ** 31 - 1)
_INT8 = (-2 ** 63, 2 ** 63 - 1)


def _codec():
    """The adapters of the store's connections, made once psycopg is there."""
    from psycopg.adapt import Dumper, Loader
    from psycopg.postgres import types as sTypes
    from psycopg.types import numeric

    class IntDumper(numeric.IntDumper):
        # an integer takes the type PostgreSQL gives the same literal: integer, bigint, else numeric
        def upgrade(self, aValue, aFormat):
            if _INT4[0] <= aValue <= _INT4[1]:
                return self._int4_dumper
            return self._int8_dumper if _INT8[0] <= aValue <= _INT8[1] else self._int_numeric_dumper

    class FloatDumper(Dumper):
        oid = sTypes['float8'].oid

        def dump(self, aValue):
            return b'NaN' if aValue != aValue else repr(float(aValue)).encode()

    class DecimalDumper(Dumper):
        oid = sTypes['numeric'].oid

        def dump(self, aValue):
            return str(aValue).encode()

    class TextLoader(Loader):
        # datetimes and intervals come as PostgreSQL's text (DateStyle ISO, IntervalStyle sql_standard)
        def load(self, aData):
            return bytes(aData).decode('utf-8')

    sMap = psycopg.adapt.AdaptersMap(psycopg.adapters)
    sMap.register_dumper(int, IntDumper)
    sMap.register_dumper(float, FloatDumper)
    sMap.register_dumper(Decimal, DecimalDumper)
    sMap.register_dumper(str, psycopg.types.string.StrDumperUnknown)
    for sOid in _TEXT_OIDS:
        sMap.register_loader(sOid, TextLoader)
    return sMap


_ADAPTERS = None
# datetime and interval values come as PostgreSQL's text, and their arrays as lists of texts
_TEXT_OIDS = (pgtypes.OID_DATE, pgtypes.OID_TIME, pgtypes.OID_TIMESTAMP, pgtypes.OID_TIMESTAMPTZ,
              pgtypes.OID_INTERVAL, pgtypes.OID_TIMETZ)


class _LiteralText(str):
    """A bound text PostgreSQL could read as a value of its own: bound as the store's literal text."""


class _NumberText(str):
    """A bound number's text compared with a value: bound as the store's number text, which meets a number
    by the system's rules (PostgreSQL would read it as the other side's type)."""


class _ComparedText(str):
    """Any other bound text compared with a value: bound as the store's compared text, which meets a datetime
    by the system's reading (PostgreSQL would read it by its own)."""


def _knowLiterals(aConn):
    """Teaches a connection to bind a _LiteralText as the store's literal text, a _NumberText as its number
    text and a _ComparedText as its compared text (each once the store has it), and a datetime parameter as the module's type."""
    sBound = ((_LiteralText, pgtypes.LITERAL_DOMAIN), (_NumberText, pgtypes.NUMBER_TEXT_DOMAIN),
              (_ComparedText, pgtypes.COMPARED_TEXT_DOMAIN)) + \
        tuple((c, pgtypes.moduleType(n)) for c, (n, _) in _DATETIME_TEXTS.items())
    # one round trip for all of them: every session's connection asks
    with aConn.cursor() as sCursor:
        sCursor.execute('SELECT to_regtype(n)::oid FROM unnest($1::text[]) WITH ORDINALITY AS t(n, k) ORDER BY k',
                        [[d for _, d in sBound]])
        sOids = [r[0] for r in sCursor.fetchall()]
    for (sClass, _), sOid in zip(sBound, sOids):
        if sOid is not None:
            aConn.adapters.register_dumper(sClass, _dumperOf(sClass, sOid))
    return aConn


# a datetime parameter's text (images' classes): the module's type it is bound as and its text in the type's
# default model
_DATETIME_TEXTS = {
    im.ZonedText: ('TIMESTAMP WITH TIME ZONE', pgtypes.zonedText),
    im.ZonedTimeText: ('TIME WITH TIME ZONE', lambda v: pgtypes.zonedText(v, True)),
    im.TimestampText: ('TIMESTAMP WITHOUT TIME ZONE', pgtypes.timestampText),
    im.DateText: ('DATE', lambda v: pgtypes.timestampText(v, True)),
    im.TimeText: ('TIME WITHOUT TIME ZONE', lambda v: im.formatTimeOfDay(im.parseTime(v)[0], True))}

# the dumper classes made, by (the class of the value, the oid it is bound as): one class for every
# connection of a database, since the client library keeps each dumper class it meets for ever
_DUMPERS = {}


def _dumperOf(aClass, aOid):
    sDumper = _DUMPERS.get((aClass, aOid))
    if sDumper is None:
        sMembers = {'oid': aOid}
        if aClass in _DATETIME_TEXTS:
            sText = _DATETIME_TEXTS[aClass][1]
            sMembers['dump'] = lambda self, aValue: sText(aValue).encode('utf-8')
        sDumper = _DUMPERS.setdefault((aClass, aOid), type(
            aClass.__name__.lstrip('_') + 'Dumper', (psycopg.types.string.StrDumperUnknown,), sMembers))
    return sDumper


if psycopg is not None:
    class _RawQuery(PostgresQuery):
        """A statement as written, its $k parameters apart: no placeholder of the client library's."""
        __slots__ = ()

        def convert(self, aQuery, aValues):
            self.query = aQuery.encode('utf-8') if isinstance(aQuery, str) else bytes(aQuery)
            self._want_formats = self._order = None
            self.dump(aValues)

        def dump(self, aValues):
            if aValues is None:
                self.params, self.types, self.formats = None, (), None
                return
            aValues = list(aValues)
            self.params = self._tx.dump_sequence(aValues, [psycopg.adapt.PyFormat.TEXT] * len(aValues))
            self.types = self._tx.types or ()
            self.formats = self._tx.formats

    class _Cursor(psycopg.Cursor):
        """A cursor whose statements carry PostgreSQL's own $k markers: with values it is one statement
        bound by the server (the extended protocol), without them PostgreSQL's text as it is (the simple
        protocol, which takes several statements in one round trip; the cursor then stands on the first
        one's result)."""

        def _convert_query(self, aQuery, aValues=None):
            sQuery = _RawQuery(self._tx)
            sQuery.convert(aQuery, aValues)
            return sQuery

        mStatement = ''              # the statement of the last _send, and its parameters' types
        mTypes = ()

        def _lostCheck(self):
            """Closes the connection, and says so, when libpq lost it."""
            sConn = self._pgconn
            if sConn.status == psycopg.pq.ConnStatus.BAD:
                self._conn.close()
                raise psycopg.OperationalError('the connection was lost: %s'
                                               % sConn.error_message.decode('utf-8', 'replace').strip())

        @contextlib.contextmanager
        def _sending(self):
            """The connection, held for one statement of this cursor's, the cursor's last result dropped."""
            if self.closed:
                raise psycopg.InterfaceError('the cursor is closed')
            with self._conn.lock:
                self._reset()
                self._tx = psycopg.adapt.Transformer(self)
                yield self._pgconn

        def run(self, aText, aValues, aSkip=0, aTailAt=None):
            """Runs aText (with aValues, one statement bound by the server; without, the texts as they are)
            by libpq's own wait, which costs the peer less than the client library's: the cursor stands on
            the result after the first aSkip ones. aTailAt: the results from there on are the store's own
            statements after the one the cursor stands on, whose failure alone is a TailFailed."""
            with self._sending() as sConn:
                if aValues:
                    sQuery = _RawQuery(self._tx)
                    sQuery.convert(aText, aValues)
                    sConn.send_query_params(sQuery.query, sQuery.params, sQuery.types, sQuery.formats)
                    self._query = sQuery
                else:
                    sConn.send_query(aText.encode('utf-8'))
                while sConn.flush():
                    pass
                sResults = []
                while True:
                    sResult = sConn.get_result()
                    if sResult is None:
                        break
                    sResults.append(sResult)
                self._lostCheck()
                if aTailAt is not None:
                    self._tailCheck(sResults[:aTailAt], sResults[aTailAt:], aSkip)
                self._check_results(sResults)
                self._results = sResults
                self._select_current_result(min(aSkip, len(sResults) - 1))

        def _tailCheck(self, aBefore, aTail, aMine):
            """A TailFailed when the statements before aTail ran and one of aTail failed; the cursor then
            stands on the result aMine of aBefore."""
            self._check_results(aBefore)
            for sResult in aTail:
                if sResult.status == psycopg.pq.ExecStatus.FATAL_ERROR:
                    self._results = aBefore
                    self._select_current_result(min(aMine, len(aBefore) - 1))
                    raise TailFailed(psycopg.errors.error_from_result(sResult))

        def runPiped(self, aHead, aText, aValues, aTail, aPrepared=False, aTailCommits=False):
            """Runs aText with aValues (bound by the server) between the store's own statements aHead and
            aTail in one round trip (libpq's pipeline): as run() with the head and tail each run on its own,
            a failed statement running nothing after it. The cursor stands on aText's result. aPrepared:
            the text is kept prepared on the connection for its next run with values of the same types.
            aTailCommits: a failure of aTail alone is a TailFailed."""
            with self._sending() as sConn:
                sQuery = _RawQuery(self._tx)
                sQuery.convert(aText, aValues)
                self._query = sQuery
                sKept = _preparedOf(self._conn)
                sKey = (sQuery.query, tuple(sQuery.types or ()))
                sName = sKept.get(sKey) if aPrepared and PREPARED else None
                sNew = None
                if aPrepared and PREPARED and sName is None:
                    if len(sKept) >= _KEPT_PREPARED:
                        _command(self._conn, 'DEALLOCATE ALL')
                        sKept.clear()
                    sNew = 'vel_kept_%d' % next(_PREPARED_NAMES)
                sConn.enter_pipeline_mode()
                try:
                    for sOwn in aHead:
                        sConn.send_query_params(sOwn.encode('utf-8'), None)
                    if sNew is not None:
                        sConn.send_prepare(sNew.encode('ascii'), sQuery.query, sQuery.types)
                        sName = sNew
                    if sName is not None:
                        sConn.send_query_prepared(sName.encode('ascii'), sQuery.params, sQuery.formats)
                    else:
                        sConn.send_query_params(sQuery.query, sQuery.params, sQuery.types, sQuery.formats)
                    for sOwn in aTail:
                        sConn.send_query_params(sOwn.encode('utf-8'), None)
                    sConn.pipeline_sync()
                    while sConn.flush():
                        pass
                    # each statement's results, then the sync's; a statement after a failed one is aborted
                    sResults = [[] for _ in range(len(aHead) + 1 + len(aTail) + (sNew is not None))]
                    sAt = 0
                    sEmpty = 0
                    while sConn.status != psycopg.pq.ConnStatus.BAD:
                        sResult = sConn.get_result()
                        if sResult is None:
                            sAt += 1
                            sEmpty += 1
                            if sEmpty > len(sResults) + 1:
                                break
                            continue
                        if sResult.status == psycopg.pq.ExecStatus.PIPELINE_SYNC:
                            break
                        if sAt < len(sResults):
                            sResults[sAt].append(sResult)
                finally:
                    if sConn.status != psycopg.pq.ConnStatus.BAD:
                        sConn.exit_pipeline_mode()
                self._lostCheck()
                if sNew is not None:
                    sMade = sResults.pop(len(aHead))
                    if sMade and sMade[0].status == psycopg.pq.ExecStatus.COMMAND_OK:
                        sKept[sKey] = sNew
                    elif sMade and sMade[0].status != psycopg.pq.ExecStatus.PIPELINE_ABORTED:
                        sResults[len(aHead)] = sMade      # PostgreSQL could not read it: the statement's failure
                sResults = [[r for r in sOwn if r.status != psycopg.pq.ExecStatus.PIPELINE_ABORTED]
                            for sOwn in sResults]
                if aTailCommits:
                    self._tailCheck([r for sOwn in sResults[:len(aHead) + 1] for r in sOwn],
                                    [r for sOwn in sResults[len(aHead) + 1:] for r in sOwn], len(aHead))
                for sOwn in sResults:
                    self._check_results(sOwn)
                sMine = sResults[len(aHead)]
                self._results = sMine
                self._select_current_result(0)

        def column(self, aIndex):
            """(table oid, column number, type modifier) of a result column, 0, 0, -1 where none."""
            sResult = self.pgresult
            if sResult is None:
                return 0, 0, -1
            return sResult.ftable(aIndex), sResult.ftablecol(aIndex), sResult.fmod(aIndex)


# the statements whose translation is kept for their text's next run (False: none is, the road the kept
# ones are held to), and how many at most
TRANSLATIONS = True
_KEPT_VERBS = ('SELECT', 'INSERT', 'UPDATE', 'DELETE', 'WITH', 'VALUES')
_KEPT_TRANSLATIONS = 512

# a change with values is kept prepared on its connection for the next run of its text (False: none is, the
# road the prepared one is held to), at most so many on a connection
PREPARED = True
_KEPT_PREPARED = 256
_PREPARED_VERBS = ('INSERT', 'UPDATE', 'DELETE')
# the store's own savepoints (the statement's, a view's replacement, a table's drop) and the names of its helper
# relations: where no user's name can be, so that no savepoint of the user's is taken for one of them
_STATEMENT = pgnames.privateName('vel', 'statement')
_REPLACE = pgnames.privateName('vel', 'replace')
_DROP = pgnames.privateName('vel', 'drop')
_TYPED = pgnames.privateName('vel', 'typed')
_DESCRIBED = pgnames.privateName('vel', 'described')
_PREPARED_NAMES = itertools.count(1)


def _preparedOf(aConn):
    """{(a statement's text, its parameters' types): its name} of the statements kept prepared on aConn."""
    sKept = getattr(aConn, 'mKeptPrepared', None)
    if sKept is None:
        sKept = aConn.mKeptPrepared = {}
    return sKept


# a statement with values goes with the store's own statements before and after it in one round trip
# (False: each in a trip of its own, the road the piped one is held to)
PIPELINE = True


class TailFailed(Exception):
    """The statement ran and one of the store's own statements after it (its COMMIT) failed: mError."""

    def __init__(self, aError):
        super().__init__(str(aError))
        self.mError = aError


def _send(aCursor, aText, aRow, aHead=(), aTail=(), aPrepared=False, aTailCommits=False):
    """Runs PostgreSQL's statement aText with its values aRow, after the statements aHead and before those
    of aTail (texts of the store's own, without values), all in one round trip. The cursor stands on the
    statement's result; a failed statement runs nothing after it. aPrepared: a change whose text may be kept
    prepared. aTailCommits: aTail ends the transaction, and its failure alone is a TailFailed (the cursor on
    the statement's result)."""
    if aRow and (aHead or aTail) and PIPELINE:
        aCursor.runPiped(aHead, aText, aRow, aTail, aPrepared, aTailCommits)
        sTypes = aCursor._query.types
    elif aRow:
        if aHead:
            _command(aCursor.connection, '; '.join(aHead))
        aCursor.run(aText, aRow)
        sTypes = aCursor._query.types
        if aTail:
            try:
                _command(aCursor.connection, '; '.join(aTail))
            except Error as sErr:
                if not aTailCommits:
                    raise
                raise TailFailed(sErr) from sErr
    else:
        aCursor.run('; '.join(list(aHead) + [aText] + list(aTail)), None, len(aHead),
                    len(aHead) + 1 if aTailCommits else None)
        sTypes = ()
    aCursor.mStatement, aCursor.mTypes = aText, sTypes


def _command(aConn, aText):
    """Runs the store's own statements aText (no values, no result rows) in one round trip, by libpq
    itself: a statement's savepoint costs no more than its trip."""
    if aConn.closed:
        raise psycopg.OperationalError('the connection is closed')
    sResult = aConn.pgconn.exec_(aText.encode('utf-8'))
    if sResult.status != psycopg.pq.ExecStatus.COMMAND_OK:
        if aConn.pgconn.status == psycopg.pq.ConnStatus.BAD:
            aConn.close()
        raise psycopg.errors.error_from_result(sResult)


def _described(aConn, aText):
    """The count of the columns of PostgreSQL's query aText, its markers of no type told, as PostgreSQL
    describes it without planning or running it, by libpq itself."""
    return _description(aConn, aText).nfields


def _description(aConn, aText):
    """libpq's description of PostgreSQL's query aText (_described)."""
    if aConn.closed:
        raise psycopg.OperationalError('the connection is closed')
    for sAsk in (lambda c: c.prepare(b'', aText.encode('utf-8')), lambda c: c.describe_prepared(b'')):
        sResult = sAsk(aConn.pgconn)
        if sResult.status != psycopg.pq.ExecStatus.COMMAND_OK:
            if aConn.pgconn.status == psycopg.pq.ConnStatus.BAD:
                aConn.close()
            raise psycopg.errors.error_from_result(sResult)
    return sResult


def _lostStore(aMessage, aErr):
    """The lost store told in the peer's words; the client library's own go to the peer's log, for the one
    who runs it."""
    print('velpeer: %s%s' % (aMessage, '' if aErr is None else ' (%s)' % _firstLine(aErr)), file=sys.stderr,
          flush=True)
    return storeLost(aMessage)


def _answers(aConn):
    """Whether PostgreSQL still answers on an idle connection (an empty statement's round trip): one gone
    under it (killed, restarted) is seen by libpq only when it next reads."""
    if aConn.closed:
        return False
    sPg = aConn.pgconn
    with aConn.lock:
        try:
            sResult = sPg.exec_(b'')
        except (OSError, Error):
            return False
    return sPg.status != psycopg.pq.ConnStatus.BAD and sResult.status == psycopg.pq.ExecStatus.EMPTY_QUERY


def connect(aDsn, aAutocommit=True, **aOptions):
    """A connection of the store's codec, in autocommit unless told (the session opens its transactions
    itself); aOptions libpq's connection options."""
    global _ADAPTERS
    if _ADAPTERS is None:
        _ADAPTERS = _codec()
    return psycopg.Connection.connect(aDsn, autocommit=aAutocommit, prepare_threshold=None, cursor_factory=_Cursor,
                                      context=_ADAPTERS, **aOptions)


# ------------------------------------------------------------------ errors

def pgError(aErr):
    """The server's error for PostgreSQL's."""
    sState = getattr(aErr, 'sqlstate', None) or ''
    sDiag = getattr(aErr, 'diag', None)
    sMessage = (sDiag.message_primary if sDiag is not None and sDiag.message_primary else str(aErr)).strip()
    # a table's name in a query is the writer's (pgsql.rangeName): the user's name it stands for
    sMessage = pgnames.withoutPrivate(sMessage, pgsql.RANGE_KIND)
    if isinstance(aErr, StoreError):
        return aErr
    # the rules' own data errors (pgrules' fail) carry the layer's code as DETAIL, their text its own
    sCode = (sDiag.message_detail or '') if sDiag is not None else ''
    if sCode.isdigit() and sDiag.source_function == _MODULE_RAISE:
        # the module's: the layer's own error, its SQLSTATE, code and words
        return peerError(sState, int(sCode), sMessage)
    if sCode.isdigit() and sqltypes.DATA_ERRORS.get(int(sCode), ('',))[0] == sState:
        # and the words its text takes as HINT
        sArgs = sDiag.message_hint.split('\x1f') if sDiag.message_hint else []
        return sqltypes.dataError(int(sCode), *[int(a) if a.isdigit() else a for a in sArgs])
    if sState in _LOCK_STATES:
        return peerError('42000', ERR_SQL[0], 'database is locked', sMessage)
    if sState == '57014' and 'timeout' in sMessage:
        # the store's limit on one statement's time: the system's timeout
        return peerError('HYT00', 11039, 'Operation timed out', sMessage)
    if sState == '42P01':
        # the user's schema is no part of the system's names
        sMessage = sMessage.replace('"%s.' % pgnames.USER_SCHEMA, '"')
        sMatch = re.search(r'"(.*)" does not exist', sMessage) or re.search(r'"((?:[^"]|"")*)"', sMessage)
        sName = pgnames.systemName(sMatch.group(1)) if sMatch else ''
        return fail(ERR_NO_RELATION, 'table or view does not exist: %s' % sName)
    sDomain = re.match(r'value for domain (?:\S+\.)?(vel_\w+) violates', sMessage)
    if sState == '23514' and sDomain:
        # the length of a type the store keeps as a domain: the server's data error of that length
        return sqltypes.dataError(12002)
    if sState in ('42804', '42883') and (' text' in sMessage or pgtypes.LITERAL_DOMAIN in sMessage
                                         or pgtypes.NUMBER_TEXT_DOMAIN in sMessage):
        # a text PostgreSQL could have read as its own value (pgsql) meeting a number, datetime or interval:
        # the server's conversion error
        for sWords, sCode in _CONVERSIONS:
            if any(w in sMessage for w in sWords):
                return sqltypes.dataError(sCode)
    sCall = _NO_FUNCTION_RE.fullmatch(sMessage) if sState == '42883' else None
    if sCall:
        # no function of the name for such arguments: the system's function and its arguments' types
        sTypes = [_argumentType(t) for t in sCall.group(2).split(', ')] if sCall.group(2) else []
        return fail(ERR_SQL, 'function %s(%s) does not exist' % (_functionName(sCall.group(1)), ', '.join(sTypes)))
    sOperator = _NO_COMPARISON_RE.fullmatch(sMessage) if sState == '42883' else None
    if sOperator:
        # no comparison of the two types: a pair the rules compare not, refused in the layer's words, which name
        # each interval INTERVAL
        return sqltypes.dataError(12119, *(re.sub('^INTERVAL .*', 'INTERVAL', _argumentType(t))
                                           for t in sOperator.group(1, 3)))
    if sState == '42703':
        # PostgreSQL writes the name between quotes as it is, a quote in it single
        sMatch = re.search(r'column "(.*)" of relation ".*" does not exist', sMessage) or \
            re.search(r'column "(.*)" does not exist', sMessage) or re.search(r'column "((?:[^"]|"")*)"', sMessage) \
            or re.search(r'column (\S+) does not exist', sMessage)
        sName = pgnames.systemName(sMatch.group(1)) if sMatch else ''
        return fail(ERR_SQL, 'no such column: %s' % sName)
    if sState.startswith(_INTEGRITY_CLASS):
        return peerError('23000', ERR_SQL[0], _systemNames(sMessage))
    if sState == '22012':
        return sqltypes.dataError(12122)
    if sState == '22003':
        return sqltypes.dataError(12023)
    if sState == '22001':
        return sqltypes.dataError(12003)
    if sState in ('22007', '22008'):
        return sqltypes.dataError(12013 if sState == '22007' else 12040)
    if sState in ('22P02',):
        return sqltypes.dataError(12006)
    if sState.startswith('22'):
        return peerError(sState, ERR_SQL[0], _systemNames(sMessage))
    if sState == '42601':
        return fail(ERR_SQL, 'syntax error', _systemNames(sMessage))
    return fail(ERR_SQL, _systemNames(sMessage, sState))


# the module's function that raises the layer's errors (pglibrary)
_MODULE_RAISE = 'vpgRaise'
_CONVERSIONS = ((('interval',), 12019), (('timestamp', 'vel_date', 'time with', 'time without', ' date'), 12013),
                (('numeric', 'real', 'double precision', 'integer', 'smallint', 'bigint'), 12006))


_NO_FUNCTION_RE = re.compile(r'function (\S+)\((.*)\) does not exist')
_NO_COMPARISON_RE = re.compile(r'operator does not exist: (.+?) (=|<>|<|<=|>|>=) (.+)')


def _functionName(aName):
    """The system's name of a function PostgreSQL names (pgsql.functionName's text of it)."""
    sName = aName.split('.')[-1].strip('"')
    if aName.strip('"').startswith(RULES_SCHEMA + '.') and sName.startswith('text_'):
        sName = sName[len('text_'):]          # the store's function of one character value (pgrules.textFunction)
    return sName.upper()


# PostgreSQL's names of its types in its messages, by their oids; the store's types of a character or number
# literal those of the value the system takes it for
_ARGUMENT_OIDS = {
    'numeric': pgtypes.OID_NUMERIC, 'integer': pgtypes.OID_INT4, 'smallint': pgtypes.OID_INT2,
    'bigint': pgtypes.OID_INT8, 'real': pgtypes.OID_FLOAT4, 'double precision': pgtypes.OID_FLOAT8,
    'boolean': pgtypes.OID_BOOL, 'text': pgtypes.OID_TEXT, 'unknown': pgtypes.OID_UNKNOWN,
    'character varying': pgtypes.OID_VARCHAR, 'character': pgtypes.OID_BPCHAR, 'bpchar': pgtypes.OID_BPCHAR,
    'bytea': pgtypes.OID_BYTEA, 'date': pgtypes.OID_DATE, 'time without time zone': pgtypes.OID_TIME,
    'time with time zone': pgtypes.OID_TIMETZ, 'timestamp without time zone': pgtypes.OID_TIMESTAMP,
    'timestamp with time zone': pgtypes.OID_TIMESTAMPTZ, 'interval': pgtypes.OID_INTERVAL,
    pgtypes.LITERAL_DOMAIN: pgtypes.OID_UNKNOWN, pgtypes.NUMBER_TEXT_DOMAIN: pgtypes.OID_UNKNOWN,
    pgtypes.COMPARED_TEXT_DOMAIN: pgtypes.OID_UNKNOWN, pgtypes.INTEGER_LITERAL_DOMAIN: pgtypes.OID_NUMERIC}


def _argumentType(aType):
    """The system's name of PostgreSQL's type of an argument (its text in PostgreSQL's message), as the
    dictionary names a column's type (DATA_TYPE); a type of no such name in capitals, without its schema."""
    from . import dictionary, pgcatalog      # the dictionary reads the store
    sModule = pgtypes.moduleTypeName(aType)
    if sModule is not None:
        return dictionary.describeType(pgcatalog.systemType(None, -1, aModule=sModule))['DATA_TYPE']
    sName = aType.strip().split('.')[-1].strip('"')
    sOid = _ARGUMENT_OIDS.get(sName, pgtypes.OID_NUMERIC if sName.startswith('vel_float_') else None)
    sDomain = sName if sName.startswith('vel_') and sName not in _ARGUMENT_OIDS else None
    try:
        sDeclared = pgcatalog.systemType(sOid, -1, sDomain)
        return dictionary.describeType(sDeclared)['DATA_TYPE'] if sDeclared else sName.upper()
    except (KeyError, ValueError, TypeError):
        return sName.upper()


def _forceLeftOut(aSql):
    """CREATE [OR REPLACE] [NO] FORCE VIEW without its [NO] FORCE: over tables that are there, the view
    PostgreSQL makes is the one the server makes either way."""
    if pgsql.firstWord(aSql) != 'CREATE':
        return aSql                   # no statement of another verb is read for it
    try:
        sTokens = pgsql.tokens(aSql)[:7]
    except pgsql.Refused:
        return aSql                   # refused where the statement is read
    sWords = [t.mUpper if t.mKind == 'word' else '' for t in sTokens] + ['', '', '', '']
    i = 3 if sWords[1:3] == ['OR', 'REPLACE'] else 1
    j = i + 1 if sWords[i] == 'NO' else i
    if sWords[0] != 'CREATE' or sWords[j:j + 2] != ['FORCE', 'VIEW']:
        return aSql
    return aSql[:sTokens[i].mStart] + aSql[sTokens[j + 1].mStart:]


def _firstLine(aErr):
    return (str(aErr).strip().splitlines() or [type(aErr).__name__])[0]


def _systemNames(aMessage, aState=''):
    """PostgreSQL's message with the names it quotes as the system's, and those it writes unquoted after
    an object's kind in the messages that do so (objects depending on others, privileges)."""
    # the user's schema is no part of the system's names
    aMessage = aMessage.replace(pgnames.USER_SCHEMA + '.', '')
    sText = re.sub(r'"((?:[^"]|"")*)"', lambda m: '"%s"' % pgnames.systemName(m.group(1)), aMessage)
    if aState in _UNQUOTED_STATES:
        sText = _UNQUOTED_RE.sub(lambda m: m.group(1) + pgnames.systemName(m.group(2)), sText)
    return sText


# the messages PostgreSQL writes names unquoted in (dependent objects still exist; no privilege), and how
_UNQUOTED_STATES = ('2BP01', '42501')
_UNQUOTED_RE = re.compile(r'\b((?:table|view|index|sequence|constraint|relation|schema|function|type|column) )'
                          r'([^\s"]+)')


def _planNames(aPlan):
    """PostgreSQL's plan with each table's alias of the writer's (pgsql.rangeName) as the user's name, as
    PostgreSQL would write that name, and none where it is the table's own."""
    sTag = re.escape(pgsql.RANGE_KIND) + '""'

    def named(aMatch):
        sName = aMatch.group(1).replace('""', '"')
        return sName if re.fullmatch(r'[a-z_][a-z0-9_$]*', sName) else names.quote(sName)
    aPlan = re.sub('"%s((?:[^"]|"")*)"' % sTag, named, aPlan)
    sName = r'(?:"(?:[^"]|"")*"|[^\s"(]+)'
    # "Seq Scan on t t": the alias PostgreSQL writes after a table's name, where it is that name
    return re.sub(r'( on (?:%s\.)?(%s)) (%s)(?=\s|$)' % (sName, sName, sName),
                  lambda m: m.group(1) if m.group(2) == m.group(3) else m.group(0), aPlan)


def _refusal(aRefused):
    if aRefused.mState == '42S02':
        return fail(ERR_NO_RELATION, aRefused.mMessage)
    if aRefused.mState == 'HY000':
        return StoreError([Record('42000', 40000, 'syntax error', aRefused.mDetail),
                           Record('HY000', 11090, aRefused.mMessage)])
    return fail(ERR_SQL, aRefused.mMessage, aRefused.mDetail)


# ------------------------------------------------------------------ values

_BC_RE = re.compile(r'^(\d+)(.*) BC$')
_ZONE_RE = re.compile(r'([+-])(\d\d)(?::(\d\d))?(?::(\d\d))?$')


def _datetimeText(aText, aZoned):
    """PostgreSQL's ISO text of a datetime, or the module's, as the peer writes it (astronomical years, zone
    +HH:MM)."""
    aText = pgtypes.peerYear(aText)
    sMatch = _BC_RE.match(aText)
    if sMatch:
        aText = '-%04d%s' % (int(sMatch.group(1)) - 1, sMatch.group(2))
    if aZoned:
        sZone = _ZONE_RE.search(aText)
        if sZone:
            aText = aText[:sZone.start()] + '%s%s:%s' % (sZone.group(1), sZone.group(2), sZone.group(3) or '00')
    return aText


_DAY_MICROS = 86400 * 1000000
_YM_RE = re.compile(r'^([+-])?(\d+)-(\d+)$')


def _intervalText(aText, aYearMonth):
    """PostgreSQL's sql_standard text of an interval, or the module's ('+000001-06', '-000003 04:05:06.789000'),
    as the system's ('Y-M' or 'D HH:MM:SS.f')."""
    sText = aText.strip()
    if aYearMonth:
        sMatch = _YM_RE.match(sText)
        if sMatch:
            return ('-' if sMatch.group(1) == '-' else '') + '%d-%d' % (int(sMatch.group(2)), int(sMatch.group(3)))
        if re.fullmatch(r'[+-]?\d+', sText):
            return '%s-0' % int(sText) if int(sText) else '0-0'
        return sText
    # sql_standard gives one sign for all fields, or a sign to each field where their signs differ
    # ('+1 -0:00:01' is a day less a second): the day and the time summed, then split again with one sign
    sParts = [p for p in sText.split() if '-' not in p.lstrip('+-') or ':' in p]   # no year-month part
    sOwnSigns = any(p[0] in '+-' for p in sParts[1:])
    sTotal = 0
    for sPart in sParts:
        sNegative = sPart.startswith('-') if sOwnSigns or sPart is sParts[0] else sParts[0].startswith('-')
        sDigits = sPart.lstrip('+-')
        if ':' in sDigits:
            sFields = sDigits.split(':')
            sSeconds = Decimal(sFields[-1]) if len(sFields) == 3 else 0
            sMicros = ((int(sFields[0]) * 60 + int(sFields[1])) * 60) * 1000000 + int(sSeconds * 1000000)
        else:
            sMicros = int(sDigits) * _DAY_MICROS
        sTotal += -sMicros if sNegative else sMicros
    sDays, sMicros = divmod(abs(sTotal), _DAY_MICROS)
    sSeconds, sFraction = divmod(sMicros, 1000000)
    return '%s%d %02d:%02d:%02d%s' % ('-' if sTotal < 0 else '', sDays, sSeconds // 3600, sSeconds // 60 % 60,
                                      sSeconds % 60, ('.%06d' % sFraction).rstrip('0') if sFraction else '')


def _converter(aColumn):
    t = aColumn.mType
    if t == im.TIME:
        # the module's text of every fractional digit, or PostgreSQL's: the peer's form
        return lambda v: None if v is None else im.formatTimeOfDay(im.parseTime(v)[0])
    if t == im.TIMESTAMP:
        return lambda v: None if v is None else im.formatTimestamp(im.parseTimestamp(_datetimeText(v, False))[0])
    if t == im.DATE:
        return lambda v: None if v is None else _datetimeText(v, False)
    if t in (im.TIMESTAMP_TZ, im.TIME_TZ):
        # the module's text, or PostgreSQL's of its own timestamptz or timetz
        return lambda v: None if v is None else _datetimeText(v, True)
    if t in (im.INTERVAL_YM, im.INTERVAL_DS):
        sYearMonth = t == im.INTERVAL_YM
        return lambda v: None if v is None else _intervalText(v, sYearMonth)
    if t in (im.BINARY, im.VARBINARY, im.LONGVARBINARY):
        # the module's binary types come as their hexadecimal text, bytea as its octets
        return lambda v: None if v is None else bytes.fromhex(v) if isinstance(v, str) else bytes(v)
    if t == im.NATIVE_REAL:
        # the module's REAL comes as its exact text, PostgreSQL's float4 as a float
        return lambda v: None if v is None else sqltypes.singlePrecision(float(v)) if math.isfinite(float(v)) \
            else float(v)
    if t == im.NATIVE_DOUBLE:
        return lambda v: None if v is None else float(v)
    return lambda v: v


def _comparedText(aText, aIntegers=False):
    """A bound plain text compared with a value as the store's text of it: a number's, or any other; with
    integer columns alone (aIntegers) an integer's text is the integer, which their index finds."""
    if not pgsql.isNumberText(aText):
        return _ComparedText(aText)
    sInteger = pgsql.integralText(aText) if aIntegers else None
    return _NumberText(aText) if sInteger is None else int(sInteger)


def _boundValue(aValue):
    """A bound parameter's Python form as the client library takes it, worked out before anything runs."""
    if type(aValue) in _DATETIME_TEXTS:
        return aValue                 # bound as the module's type (_knowLiterals)
    if isinstance(aValue, str):
        if '\x00' in aValue:
            raise fail(ERR_VALUE, 'the store keeps no NUL character in a text')
        if pgsql.isSpecialText(aValue):
            # a text PostgreSQL could read as a value of its own goes as the store's literal text
            return _LiteralText(aValue)
        return aValue
    if isinstance(aValue, Decimal):
        # a NUMBER parameter is PostgreSQL's numeric, whatever digits it has (5 would be its integer)
        if not aValue.is_finite():
            raise sqltypes.dataError(12006)
        return aValue
    if isinstance(aValue, (bytearray, memoryview)):
        return bytes(aValue)
    if isinstance(aValue, params.IntoValue):
        return _boundValue(aValue.mValue)
    return aValue


# ------------------------------------------------------------------ the store

class PostgresStore:
    """The shared database: a PostgreSQL database reached by a libpq connection string."""

    def __init__(self, aDsn, aDictionary=None, aLockWait=LOCK_WAIT):
        if psycopg is None:
            raise OSError('the PostgreSQL client library (python3-psycopg) is not installed')
        self.mDsn = aDsn
        self.mDictionary = aDictionary
        self.mLockWait = aLockWait
        self.mCatalog = frozenset()
        self.mModuleTypes = {}            # the oid of each of the module's types in this database -> its name
        self.mColumnDomains = {}          # (table oid, column number) -> its domain or None, until a DDL
        self.mColumnTypes = {}            # a table's quoted name -> its columns' names and types, likewise
        self.mTranslations = {}           # (a statement's text, user) -> its pgsql.Translation, likewise
        self.mExpressionTypes = {}        # an expression of typed NULLs -> its type's text (pgsql's aTypeOf)
        self.mCombinations = {}           # two types' kinds -> the library's combination of them (pgsql's aCombined)
        self.mCatalogAge = 0              # how many times the above were forgotten
        self.mKeeperLock = threading.Lock()
        self.mKeeper = self.connect()

    def connect(self, aUser=None):
        """A connection of the store's settings; aUser: the user of the peer's session it serves, whose the
        dictionary's views read (pgcatalog), given as a setting of the connection's start."""
        sConn = connect(self.mDsn) if aUser is None else connect(self.mDsn, options='-c %s=%s' % (
            DICTIONARY_USER, re.sub(r'([\\\s])', r'\\\1', aUser)))
        # the settings in one round trip: every session's connection makes them
        _command(sConn, '; '.join([
            'SET search_path = %s' % SEARCH_PATH,
            "SET lock_timeout = '%dms'" % max(1, int(self.mLockWait * 1000)),
            "SET statement_timeout = '%ds'" % max(STATEMENT_TIMEOUT, int(self.mLockWait * 10)),
            "SET DateStyle = 'ISO, YMD'",
            "SET IntervalStyle = 'sql_standard'",
            "SET TimeZone = 'UTC'",
            'SET standard_conforming_strings = on',
            "SET client_min_messages = 'error'",
            # the module's DOUBLE and REAL results in every bit (pglibrary's setting; its text keeps 15 digits)
            'SET vel_rules.exact_floats = on']))
        return _knowLiterals(sConn)

    def install(self):
        """Reads what the store's own objects need from PostgreSQL: they are made by its set-up role
        (installObjects), never by the store's role, which cannot."""
        with self.mKeeper.cursor() as sCursor:
            sCursor.execute('SELECT to_regclass($1) IS NOT NULL', [STAMP_TABLE])
            if not sCursor.fetchone()[0]:
                raise OSError('the store\'s own objects are not installed: its set-up role installs them '
                              '(pgcluster.py, when the store starts)')
            sCursor.execute("SELECT relname FROM pg_class WHERE relnamespace = 'pg_catalog'::regnamespace")
            self.mCatalog = frozenset(r[0] for r in sCursor.fetchall())
            sCursor.execute("SELECT t.oid, t.typname FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n "
                            "ON n.oid = t.typnamespace WHERE n.nspname = $1 AND t.typtype = 'b'",
                            [pgtypes.MODULE_SCHEMA])
            self.mModuleTypes = {o: n for o, n in sCursor.fetchall() if n in pgtypes.MODULE_TYPES}

    def forgetTables(self):
        """Forgets what was read of the tables' definitions, one of which changes."""
        self.mCatalogAge += 1
        self.mColumnDomains.clear()
        self.mColumnTypes.clear()
        self.mTranslations.clear()

    def openSession(self, aUser):
        return PostgresSession(self, aUser)

    def connectWaiting(self, aUser=None):
        """A new connection (for aUser, as connect); PostgreSQL waited for a while when it does not answer (the
        demo's keeper starts it again after a crash), then told as out of reach."""
        sDeadline = time.monotonic() + RECONNECT_WAIT
        while True:
            try:
                return self.connect(aUser)
            except Error as sErr:
                if time.monotonic() >= sDeadline:
                    raise _lostStore(UNREACHABLE, sErr) from sErr
                time.sleep(0.25)

    def keeper(self):
        """The store's own connection, checked before each use: made again when PostgreSQL was lost under
        it (a restart), which nothing else would tell before a statement failed on it."""
        with self.mKeeperLock:
            if not _answers(self.mKeeper):
                self.mKeeper.close()
                self.mKeeper = self.connectWaiting()
            return self.mKeeper

    def _keeperLost(self, aErr):
        """The lost store's error when the store's own connection was lost in a statement, else None."""
        return _lostStore(LOST, aErr) if self.mKeeper.closed else None

    def close(self):
        self.mKeeper.close()

    # ---------------------------------------------------------- XA branches

    def preparedBranches(self):
        """The XIDs (format, gtrid, bqual) of the branches prepared in the store's database, oldest first."""
        try:
            with self.keeper().cursor() as sCursor:
                sCursor.execute('SELECT gid FROM pg_prepared_xacts WHERE database = current_database() '
                                'ORDER BY prepared')
                sXids = [xidOf(r[0]) for r in sCursor.fetchall()]
        except Error as sErr:
            raise self._keeperLost(sErr) or pgError(sErr) from sErr
        return [x for x in sXids if x is not None]

    def endPrepared(self, aXid, aCommit):
        """Commits or rolls back a prepared branch from any session; False when there is no such branch."""
        try:
            with self.keeper().cursor() as sCursor:
                sCursor.execute(('COMMIT PREPARED ' if aCommit else 'ROLLBACK PREPARED ') +
                                pgsql.quotedString(branchId(aXid)))
            return True
        except Error as sErr:
            if sErr.sqlstate == '42704':          # no such prepared transaction
                return False
            raise self._keeperLost(sErr) or pgError(sErr) from sErr


_GID_PREFIX = 'velxa:'


def branchId(aXid):
    """PostgreSQL's transaction id of an XA branch: its XID packed, in at most 200 characters."""
    sFormat, sGtrid, sBqual = aXid
    sPacked = struct.pack('>qB', sFormat, len(sGtrid)) + bytes(sGtrid) + bytes(sBqual)
    return _GID_PREFIX + base64.urlsafe_b64encode(sPacked).decode('ascii')


def xidOf(aGid):
    """The XID of a branch id (branchId), or None for a prepared transaction that is not one."""
    if not aGid.startswith(_GID_PREFIX):
        return None
    try:
        sPacked = base64.urlsafe_b64decode(aGid[len(_GID_PREFIX):])
        sFormat, sLength = struct.unpack('>qB', sPacked[:9])
    except (ValueError, struct.error):
        return None
    return sFormat, sPacked[9:9 + sLength], sPacked[9 + sLength:]


# An empty character value is NULL to the server: a row written with one keeps NULL, by the module's row
# trigger function (pglibrary declares it). A CHAR(n) value is blank-padded to n and a BINARY(n) one zero-padded
# by its type (the writer makes an empty value NULL before a CHAR's type pads it).
EMPTY_IS_NULL = 'vel_empty_is_null'
_EMPTY_IS_NULL_FUNCTION = '%s.vpg_empty_is_null' % RULES_SCHEMA
# a store made before kept a trigger function of its own: its tables' triggers run the module's
_TRIGGERS_MOVED = r'''
do $$
declare
    sRow record;
begin
    for sRow in select t.tgrelid::regclass as rel from pg_catalog.pg_trigger t
                 where t.tgname = '%(name)s' and t.tgfoid <> '%(function)s()'::pg_catalog.regprocedure loop
        execute pg_catalog.format('drop trigger %(name)s on %%s', sRow.rel);
        execute pg_catalog.format('create trigger %(name)s before insert or update on %%s for each row '
                                  'execute function %(function)s()', sRow.rel);
    end loop;
end $$''' % {'name': EMPTY_IS_NULL, 'function': _EMPTY_IS_NULL_FUNCTION}


# the user's tables, views and sequences (a column's own sequence aside) of a store made before
_OLD_USER_OBJECTS = """
SELECT c.relkind, quote_ident(c.relname) FROM pg_class c
 WHERE c.relnamespace = to_regnamespace('public') AND c.relkind IN ('r', 'v', 'S') AND c.relname <> 'dual'
   AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                      AND d.deptype IN ('a', 'i'))
 ORDER BY c.oid"""


# the binary columns of a store made before, domains of octets by their lengths (LONG VARBINARY octets
# themselves): (table, column, the module's type, its length or NULL), those no view reads (PostgreSQL keeps the
# view's text of the column's type)
_OLD_BINARY_COLUMNS = """
SELECT quote_ident(c.relname), quote_ident(a.attname),
       CASE WHEN t.typname ~ '^vel_binary_' THEN 'BINARY' WHEN t.typname ~ '^vel_varbinary_' THEN 'BINARY VARYING'
            ELSE 'BINARY LONG VARYING' END, substring(t.typname from '[0-9]+$')::int4
  FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid JOIN pg_type t ON t.oid = a.atttypid
 WHERE c.relnamespace = to_regnamespace('vel_user') AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped
   AND (a.atttypid = 'pg_catalog.bytea'::regtype OR t.typnamespace = to_regnamespace('vel_rules')
                                                    AND t.typname ~ '^vel_(var)?binary_[1-9][0-9]*$')
   AND NOT EXISTS (SELECT 1 FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid
                    WHERE d.classid = 'pg_rewrite'::regclass AND d.refobjid = c.oid AND r.ev_class <> c.oid)
 ORDER BY c.oid, a.attnum"""


# the character columns of a store made before, domains by their lengths (in characters or octets: CHAR of text
# or of PostgreSQL's char, VARCHAR of varchar) and LONG VARCHAR's: (table, column, the module's type, its length,
# whether in octets), those no view reads (as the binary ones)
_OLD_CHARACTER_COLUMNS = """
SELECT quote_ident(c.relname), quote_ident(a.attname),
       CASE WHEN t.typname = 'vel_long_varchar' THEN 'CHARACTER LONG VARYING'
            WHEN t.typname ~ '^vel_varchar_' THEN 'CHARACTER VARYING' ELSE 'CHARACTER' END,
       substring(t.typname from '[0-9]+$')::int4, t.typname ~ '^vel_(varchar|char)_(octets|bytes)_'
  FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid JOIN pg_type t ON t.oid = a.atttypid
 WHERE c.relnamespace = to_regnamespace('vel_user') AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped
   AND t.typnamespace = to_regnamespace('vel_rules')
   AND t.typname ~ '^(vel_long_varchar|vel_varchar_(octets_)?[1-9][0-9]*|vel_char_(octets_|bytes_)?[1-9][0-9]*)$'
   AND NOT EXISTS (SELECT 1 FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid
                    WHERE d.classid = 'pg_rewrite'::regclass AND d.refobjid = c.oid AND r.ev_class <> c.oid)
 ORDER BY c.oid, a.attnum"""

# The row trigger goes on a table with a column whose empty value is NULL (a character or binary one: of a
# domain over PostgreSQL's text types, or of the module's types) when it is made or a column is added or given a
# new type, and stays; a table of other columns alone has none to fire for each of its rows.
_KEPT_EMPTY_TYPES = ['pg_catalog.text', 'pg_catalog.varchar', 'pg_catalog.bpchar'] + [
    pgtypes.moduleType(n) for n, i in pgtypes.MODULE_TYPES.items()
    if i in (im.CHARACTER, im.VARCHAR, im.LONGVARCHAR, im.BINARY, im.VARBINARY, im.LONGVARBINARY)]
_KEEP_EMPTY_NULL = r'''
create or replace function %(schema)s.%(name)s_on(rel regclass) returns void language plpgsql
set search_path = pg_catalog as $$
begin
    if exists (select 1 from pg_attribute a join pg_type t on t.oid = a.atttypid
                where a.attrelid = rel and a.attnum > 0 and not a.attisdropped
                  and coalesce(nullif(t.typbasetype, 0), t.oid) in (
                      select to_regtype(n) from unnest(array[%(types)s]) n))
       and not exists (select 1 from pg_trigger where tgrelid = rel and tgname = '%(name)s') then
        execute format('create trigger %(name)s before insert or update on %%s for each row '
                       'execute function %(function)s()', rel);
    end if;
end $$'''


def emptyIsNullTrigger(aTable):
    """The statement that keeps a table's empty character values NULL (aTable: PostgreSQL's quoted name), made
    or changed by the statement before: its row trigger made where a column needs it."""
    return 'SELECT %s.%s_on(%s::regclass)' % (RULES_SCHEMA, EMPTY_IS_NULL, pgsql.quotedString(aTable))


# ------------------------------------------------------------------ the store's objects

# What a store made by an earlier version left of the store's role's own in the store's schema: its
# routines, operators, domains and types, and tables, made the set-up role's (routines of the invoker's
# rights, with no setting of their own, before that); the install then writes each of its own again.
_TAKE_OVER = r'''
do $$
declare
    sRow record;
begin
    for sRow in select p.oid::regprocedure as f from pg_catalog.pg_proc p
                 where p.pronamespace = '%(schema)s'::regnamespace and p.proowner = %(role)s::regrole loop
        if (select prokind from pg_catalog.pg_proc where oid = sRow.f) <> 'a' then
            execute pg_catalog.format('alter routine %%s security invoker reset all', sRow.f);
        end if;
        execute pg_catalog.format('alter routine %%s owner to current_user', sRow.f);
    end loop;
    for sRow in select o.oid::regoperator as o from pg_catalog.pg_operator o
                 where o.oprnamespace = '%(schema)s'::regnamespace and o.oprowner = %(role)s::regrole loop
        execute pg_catalog.format('alter operator %%s owner to current_user', sRow.o);
    end loop;
    for sRow in select t.oid::regtype as t, t.typtype from pg_catalog.pg_type t
                 where t.typnamespace = '%(schema)s'::regnamespace and t.typowner = %(role)s::regrole
                   and t.typrelid = 0 and t.typelem = 0 loop
        execute pg_catalog.format('alter %%s %%s owner to current_user',
                                  case when sRow.typtype = 'd' then 'domain' else 'type' end, sRow.t);
    end loop;
    for sRow in select c.oid::regclass as c, c.relkind from pg_catalog.pg_class c
                 where c.relnamespace = '%(schema)s'::regnamespace and c.relowner = %(role)s::regrole
                   and c.relkind in ('r', 'p', 'v', 'm', 'S', 'f') loop
        execute pg_catalog.format('alter %%s %%s owner to current_user',
                                  case sRow.relkind when 'v' then 'view' when 'm' then 'materialized view'
                                  when 'S' then 'sequence' when 'f' then 'foreign table' else 'table' end, sRow.c);
    end loop;
end $$'''


_LEADING_COMMENTS = re.compile(r'\A(?:\s+|--[^\n]*\n)*')


class _Batch:
    """A cursor for an install whose definitions (statements of no rows and no values) go to PostgreSQL
    together, in one round trip, before the next statement that has values or whose rows are read."""

    _DEFINES = ('create ', 'alter ', 'comment ', 'grant ', 'revoke ', 'drop ', 'do ')

    def __init__(self, aCursor):
        self.mCursor = aCursor
        self.mWaiting = []

    def execute(self, aSql, aArgs=None):
        if aArgs is None and _LEADING_COMMENTS.sub('', aSql).lower().startswith(self._DEFINES):
            self.mWaiting.append(aSql)
            return
        self.flush()
        self.mCursor.execute(aSql, aArgs)

    def flush(self):
        if self.mWaiting:
            _command(self.mCursor.connection, ';\n'.join(self.mWaiting))
            self.mWaiting = []

    def fetchone(self):
        self.flush()
        return self.mCursor.fetchone()

    def fetchall(self):
        self.flush()
        return self.mCursor.fetchall()


def installObjects(aConn, aRole):
    """Makes or updates the store's own objects (objectsOn) as the set-up role of aConn, in one transaction."""
    with oneTransaction(aConn), aConn.cursor() as sCursor:
        objectsOn(sCursor, aRole)


def objectsOn(aCursor, aRole):
    """Makes or updates the store's own objects through aCursor, of the set-up role (which owns the store's
    schema and DUAL), idempotently, for the store's role aRole (its name as PostgreSQL keeps it), which may
    then read and call them and make none: the rules' operators and functions, the fixed domains, the trigger
    that keeps empty values NULL; a store made by an earlier version is taken over."""
    from . import pgrules
    sQuoted = '"%s"' % aRole.replace('"', '""')
    sRole = pgsql.quotedString(sQuoted)
    aCursor.execute('SET LOCAL search_path = %s' % SEARCH_PATH)
    aCursor.execute('SET LOCAL client_min_messages = warning')
    aCursor.execute(_TAKE_OVER % {'schema': RULES_SCHEMA, 'role': sRole})
    # a store made before the user's objects had a schema of their own kept them in public
    aCursor.execute(_OLD_USER_OBJECTS)
    for sKind, sName in aCursor.fetchall():
        aCursor.execute('ALTER %s public.%s SET SCHEMA %s' % (
            {'r': 'TABLE', 'v': 'VIEW', 'S': 'SEQUENCE'}[sKind], sName, pgnames.USER_SCHEMA))
    # and its binary columns as octets: of the module's binary types now, their values kept
    aCursor.execute(_OLD_BINARY_COLUMNS)
    for sTable, sColumn, sType, sLength in aCursor.fetchall():
        sNew = pgtypes.moduleType(sType, *([sLength] if sLength else []))
        aCursor.execute('ALTER TABLE %s.%s ALTER COLUMN %s TYPE %s USING %s::pg_catalog.bytea::%s' % (
            pgnames.USER_SCHEMA, sTable, sColumn, sNew, sColumn, sNew))
    # and its character columns as domains: of the module's character types now, their values kept
    aCursor.execute(_OLD_CHARACTER_COLUMNS)
    for sTable, sColumn, sType, sLength, sOctets in aCursor.fetchall():
        sNew = pgtypes.moduleType(sType, *([sLength] if sLength else []) + (['OCTETS'] if sOctets else []))
        aCursor.execute('ALTER TABLE %s.%s ALTER COLUMN %s TYPE %s USING %s::pg_catalog.text::%s' % (
            pgnames.USER_SCHEMA, sTable, sColumn, sNew, sColumn, sNew))
    sBatch = aCursor if isinstance(aCursor, InstallScript) else _Batch(aCursor)
    pgrules.install(sBatch)
    sBatch.execute(_TRIGGERS_MOVED)
    sBatch.execute('DROP FUNCTION IF EXISTS %s.%s()' % (RULES_SCHEMA, EMPTY_IS_NULL))
    sBatch.execute('DROP FUNCTION IF EXISTS %s.padded(jsonb, oid)' % RULES_SCHEMA)
    # a native number's comparisons with a NUMBER a literal gives, which took it as numeric before
    for sWord in ('equal', 'lt', 'le', 'gt', 'ge'):
        for sDigits in (6, 15):
            sBatch.execute('DROP FUNCTION IF EXISTS %s.native_%s_%d(float8, numeric)' % (RULES_SCHEMA, sWord, sDigits))
    # the native numbers' comparison with a NUMBER and their key, which the module's replace
    sBatch.execute('DROP FUNCTION IF EXISTS %s.native_cmp(float8, numeric, int4)' % RULES_SCHEMA)
    sBatch.execute('DROP FUNCTION IF EXISTS %s.native_key(float8, int4)' % RULES_SCHEMA)
    sBatch.execute('DROP FUNCTION IF EXISTS %s.decimal_exponent(numeric)' % RULES_SCHEMA)
    sBatch.execute(_KEEP_EMPTY_NULL % {'schema': RULES_SCHEMA, 'name': EMPTY_IS_NULL,
                                       'function': _EMPTY_IS_NULL_FUNCTION,
                                       'types': ', '.join(pgsql.quotedString(t) for t in _KEPT_EMPTY_TYPES)})
    # a store made before made a domain for each length it met: the maker is gone, its domains left to the
    # columns of a store made before (the start refuses one it keeps no more)
    sBatch.execute('DROP FUNCTION IF EXISTS %s.made_domain(int4, int4)' % RULES_SCHEMA)
    # a text read as BOOLEAN by the module's cast now
    sBatch.execute('DROP FUNCTION IF EXISTS %s.text_boolean(text)' % RULES_SCHEMA)
    # PostgreSQL's own datetimes and intervals made the module's from their fields, not through a text of them
    for sSignature in ('signed_year(timestamp)', 'stamp_text(timestamp)', 'time_text(time)',
                       'interval_text(interval, int4, int4, int4)', 'text_fits(text, int4)'):
        sBatch.execute('DROP FUNCTION IF EXISTS %s.%s' % (RULES_SCHEMA, sSignature))
    sBatch.execute('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %s TO %s' % (RULES_SCHEMA, sQuoted))
    sBatch.flush()


# ------------------------------------------------------------------ the store's version

# the stamp of what was installed, the set-up role's alone
STAMP_TABLE = '%s.store_version' % RULES_SCHEMA
# one install at a time per database (an arbitrary, fixed key)
_STAMP_LOCK_KEY = 0x76656c76
_MARKER_RE = re.compile(r'\$(\d+)')
_MADE_SCHEMA_RE = re.compile(r'create schema (?:if not exists )?([a-z_][a-z0-9_]*)\b')


class InstallScript:
    """A cursor that sends nothing to PostgreSQL: it keeps every statement an install hands it, text and
    values, and answers the install's reads as a database that has none of the store's objects would. The
    catalog has none of them, the schema is the store's; the rows an install reads back are those it wrote,
    kept in SQLite (what SQLite cannot run, PostgreSQL's own statements, writes nothing and reads no row)."""

    def __init__(self):
        import sqlite3                # the set-up's alone: the peer itself never loads the SQLite engine
        self.mError = sqlite3.Error
        self.mMirror = sqlite3.connect(':memory:')
        self.mAttached = set()
        self.mDigest = hashlib.sha256()
        self.mRows = []

    def execute(self, aSql, aArgs=None):
        self.mDigest.update(repr((aSql, aArgs)).encode('utf-8') + b'\0')
        self.mRows = []
        sLower = aSql.lstrip().lower()
        if sLower.startswith('select quote_ident(current_schema())'):
            self.mRows = [(RULES_SCHEMA,)]
        elif 'unnest($1::text[])' in sLower and '::regtype::oid' in sLower:
            # type oids (pgrules): only compared with operators, of which there are none
            self.mRows = [(n, 0) for n in aArgs[0]]
        elif _MADE_SCHEMA_RE.match(sLower):
            self._attach(_MADE_SCHEMA_RE.match(sLower).group(1))
        else:
            try:
                self.mRows = self.mMirror.execute(_MARKER_RE.sub(r'?\1', aSql), aArgs or ()).fetchall()
            except (self.mError, ValueError, OverflowError):
                pass

    def _attach(self, aSchema):
        """A schema made: a database of its own in the mirror (one dropped and made again starts empty)."""
        if aSchema in self.mAttached:
            self.mMirror.execute('DETACH DATABASE %s' % aSchema)
        self.mMirror.execute("ATTACH DATABASE ':memory:' AS %s" % aSchema)
        self.mAttached.add(aSchema)

    def fetchone(self):
        return self.mRows[0] if self.mRows else None

    def fetchall(self):
        return list(self.mRows)

    def flush(self):
        pass

    def stamp(self):
        return self.mDigest.hexdigest()


def installStamp(aInstallers, aRole):
    """The stamp of what aInstallers install for the store's role aRole: the digest of every statement they
    send, as they send them to a store that has none of their objects."""
    sScript = InstallScript()
    for sInstall in aInstallers:
        _installPart(sScript, sInstall, aRole)
    return sScript.stamp()


def _installPart(aCursor, aInstall, aRole):
    # each part starts from the connection's own settings, whatever the one before set for itself
    aCursor.execute('SET LOCAL search_path TO DEFAULT')
    aCursor.execute('SET LOCAL client_min_messages TO DEFAULT')
    aInstall(aCursor, aRole)


def installVersion(aConn, aRole, aInstallers, aStamp=None):
    """The store's objects installed by aInstallers (each a function of a cursor and the store's role as
    PostgreSQL keeps its name), as the set-up role of aConn, once per version: the store keeps the stamp of
    what was installed (installStamp); when it holds this one nothing is sent, otherwise every installer
    runs, in one transaction with the new stamp, and the user's objects stay as they are (aStamp: their
    installStamp, computed before). Returns whether it installed."""
    sStamp = aStamp or installStamp(aInstallers, aRole)
    with oneTransaction(aConn), aConn.cursor() as sCursor:
        sCursor.execute('SELECT pg_catalog.pg_advisory_xact_lock(%d)' % _STAMP_LOCK_KEY)
        sCursor.execute('SELECT pg_catalog.to_regclass($1) IS NOT NULL', [STAMP_TABLE])
        if sCursor.fetchone()[0]:
            sCursor.execute('SELECT stamp FROM %s' % STAMP_TABLE)
            if [r[0] for r in sCursor.fetchall()] == [sStamp]:
                return False
        for sInstall in aInstallers:
            _installPart(sCursor, sInstall, aRole)
        # after the installers, which convert the columns of the types they know how to; the rest undone
        _refuseRetiredTypes(sCursor)
        sCursor.execute('CREATE TABLE IF NOT EXISTS %s (stamp text NOT NULL)' % STAMP_TABLE)
        sCursor.execute('REVOKE ALL ON %s FROM PUBLIC' % STAMP_TABLE)
        sCursor.execute('DELETE FROM %s' % STAMP_TABLE)
        sCursor.execute('INSERT INTO %s VALUES ($1)' % STAMP_TABLE, [sStamp])
    return True


class RetiredType(RuntimeError):
    """A store made by an earlier demo keeps a user's column in a type of the store's that this one has not."""


# PostgreSQL's own types an earlier store kept the system's datetimes and intervals in, and the domain of its DATE:
# the store keeps them as the module's types now, whose values do not go into these
_RETIRED_OWN_TYPES = ('timestamp', 'timestamptz', 'time', 'timetz', 'interval', pgtypes.DATE_DOMAIN)


def _refuseRetiredTypes(aCursor):
    """Refuses a store whose user tables hold a column of a type the store no longer keeps columns in: a domain
    or row type of the store's own schema an earlier store made (which no installer converted), or one of
    PostgreSQL's own types an earlier store kept datetimes and intervals in. Its values would be read and
    written by no rule, and dropping the type would drop the column. Nothing is changed; the user starts
    afresh or keeps the earlier demo to take the rows out."""
    aCursor.execute(
        'SELECT c.relname, a.attname, t.typname, tn.nspname = $2 AND c.relkind IN (\'r\', \'p\') '
        'FROM pg_catalog.pg_attribute a '
        'JOIN pg_catalog.pg_class c ON c.oid = a.attrelid JOIN pg_catalog.pg_namespace cn ON cn.oid = c.relnamespace '
        'JOIN pg_catalog.pg_type t ON t.oid = a.atttypid JOIN pg_catalog.pg_namespace tn ON tn.oid = t.typnamespace '
        "WHERE cn.nspname = $1 AND (tn.nspname = $2 OR tn.nspname = 'pg_catalog' AND c.relkind IN ('r', 'p') "
        'AND t.typname = ANY($3)) AND c.relkind IN (\'r\', \'p\', \'v\', \'m\') AND a.attnum > 0 '
        'AND NOT a.attisdropped ORDER BY c.relname, a.attnum',
        [pgnames.USER_SCHEMA, RULES_SCHEMA, list(_RETIRED_OWN_TYPES)])
    sKept = {n for n, _, _ in pgtypes.fixedDomains()} - set(_RETIRED_OWN_TYPES)
    for sTable, sColumn, sType, sInTable in aCursor.fetchall():
        if sType in pgtypes.MODULE_TYPES or sType in sKept:
            continue
        if sType == pgtypes.DATE_DOMAIN and not sInTable:
            continue              # a view's DATE expression (TO_DATE) is of the domain still
        raise RetiredType(
            'the store was made by an earlier demo: column %s.%s is of its type %s, which this store keeps no '
            'more; start the demo with --fresh to make a new store (its tables are dropped), or take the rows '
            'out with the earlier demo first' % (pgnames.systemName(sTable), pgnames.systemName(sColumn), sType))


@contextlib.contextmanager
def oneTransaction(aConn):
    """The block's work on aConn as one transaction, committed at its end or rolled back by any exception;
    aConn's autocommit as it was after."""
    sWasAuto = aConn.autocommit
    aConn.autocommit = False
    try:
        yield
        aConn.commit()
    except BaseException:
        aConn.rollback()
        raise
    finally:
        aConn.autocommit = sWasAuto


class PostgresSession:
    """One peer session's PostgreSQL session."""

    def __init__(self, aStore, aUser=''):
        self.mStore = aStore
        self.mConn = aStore.connectWaiting(aUser)
        self.mUser = aUser
        self.mDictionary = aStore.mDictionary
        self.mServerOutput = None     # DBMS_OUTPUT's lines; None while it is disabled
        self.mInTransaction = False
        self.mChangesTables = False   # the open transaction changed a table's definition
        # the statements' savepoint stands at the open transaction's present point: set in a round trip of
        # its own, since a statement PostgreSQL cannot parse takes the rest of its trip along
        self.mStanding = False
        # a change that opened the transaction and was told a commit follows it at once (the autocommit
        # commit closing its message) takes the COMMIT along in its own round trip; a failure of that
        # COMMIT alone waits here for the commit that follows
        self.mCommitFailure = None

    # ---------------------------------------------------------- transactions

    def close(self):
        try:
            if self.mInTransaction:
                self.rollback()
        except (Error, StoreError):
            pass
        self.mConn.close()

    def inTransaction(self):
        return self.mInTransaction

    def _cursor(self):
        return self.mConn.cursor()

    def _run(self, aSql, aArgs=None):
        with self.mConn.cursor() as sCursor:
            sCursor.execute(aSql, aArgs)

    def begin(self):
        if not self.mInTransaction:
            self._run('BEGIN')
            self.mInTransaction = True
            return True
        return False

    def _ended(self):
        self.mInTransaction = False
        self.mStanding = False
        if self.mChangesTables:
            self.mChangesTables = False
            self.mStore.forgetTables()

    def commit(self):
        sFailure, self.mCommitFailure = self.mCommitFailure, None
        if sFailure is not None:
            raise self._lost(sFailure, True) or pgError(sFailure)
        if self.mInTransaction:
            self._ended()
            try:
                self._run('COMMIT')
            except Error as sErr:
                sLost = self._lost(sErr, True)
                if sLost is not None:
                    raise sLost from sErr
                try:
                    self._run('ROLLBACK')
                except Error:
                    pass
                raise pgError(sErr) from sErr

    def rollback(self):
        self.mCommitFailure = None
        if self.mInTransaction:
            self._ended()
            if not self.mConn.closed:     # else the transaction went with the connection
                try:
                    self._run('ROLLBACK')
                except Error as sErr:
                    raise self._lost(sErr, True) or pgError(sErr) from sErr

    def prepareBranch(self, aXid):
        """Prepares the open transaction as the XA branch aXid (PostgreSQL's prepared transaction): it
        outlives this session until a commit or rollback of the branch from any session."""
        self.begin()
        self._ended()
        try:
            self._run('PREPARE TRANSACTION ' + pgsql.quotedString(branchId(aXid)))
        except Error as sErr:
            raise pgError(sErr) from sErr

    # ---------------------------------------------------------- statements

    def _standing(self):
        """Sets the statements' savepoint at the open transaction's present point, unless it stands there."""
        if not self.mStanding:
            _command(self.mConn, 'SAVEPOINT ' + _STATEMENT)
            self.mStanding = True

    def _constraints(self, aTable):
        """The system's names of a table's constraints by kind (PK, UK, FK, CK); aTable PostgreSQL's quoted
        name of it."""
        try:
            with self.mConn.cursor() as sCursor:
                sCursor.execute("SELECT contype, conname FROM pg_constraint WHERE conrelid = to_regclass($1) "
                                "AND contype IN ('p', 'u', 'f', 'c')", [aTable])
                sRows = sCursor.fetchall()
        except Error as sErr:
            raise pgError(sErr) from sErr
        sNames = {}
        for sKind, sName in sRows:
            sNames.setdefault({'p': 'PK', 'u': 'UK', 'f': 'FK', 'c': 'CK'}[sKind], []).append(pgnames.systemName(sName))
        return sNames

    def _columnTypes(self, aTable):
        """A table's columns in order as (the system's name, PostgreSQL's text of its type); aTable
        PostgreSQL's quoted name of it; [] for no table."""
        sKnown = self.mStore.mColumnTypes
        if aTable in sKnown and not self.mChangesTables:
            return sKnown[aTable]
        try:
            with self.mConn.cursor() as sCursor:
                sCursor.execute('SELECT attname, format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = '
                                'to_regclass($1) AND attnum > 0 AND NOT attisdropped ORDER BY attnum', [aTable])
                sTypes = [(pgnames.systemName(n), t) for n, t in sCursor.fetchall()]
        except Error as sErr:
            raise pgError(sErr) from sErr
        # kept, as the columns' domains are, until a table's definition changes
        if not self.mInTransaction:
            sKnown[aTable] = sTypes
        return sTypes

    def _queryWidth(self, aText):
        """The count of the columns of PostgreSQL's query aText, as PostgreSQL describes it (translate's aWidth);
        a query PostgreSQL refuses is refused as it refuses it, the open transaction as it was."""
        try:
            if self.mInTransaction:
                self._standing()
            try:
                # in a FROM, a marker only a column's value would type is text
                return _described(self.mConn, 'SELECT * FROM (%s) AS %s' % (aText, _DESCRIBED))
            except Error:
                if self.mInTransaction:
                    _command(self.mConn, 'ROLLBACK TO SAVEPOINT ' + _STATEMENT)
                raise
        except Error as sErr:
            raise pgError(sErr) from sErr

    def _expressionType(self, aText):
        """PostgreSQL's text of the type, with its modifier, of an expression of typed NULLs (translate's
        aTypeOf), as PostgreSQL describes it without planning or running it; None where it refuses it, the
        open transaction as it was. Such an expression names types and the store's operators and functions
        alone, so its type is kept for every session."""
        sKnown = self.mStore.mExpressionTypes
        sType = sKnown.get(aText)
        if sType is not None:
            return sType

        def typeOf():
            sResult = _description(self.mConn, 'SELECT %s' % aText)
            return self._answer('SELECT pg_catalog.format_type($1, $2)',
                                [sResult.ftype(0), sResult.fmod(0) if sResult.fmod(0) >= 0 else None])
        sType = self._asked(typeOf)
        if sType is None:
            return None
        if len(sKnown) >= _KEPT_TRANSLATIONS:
            sKnown.clear()
        sKnown[aText] = sType
        return sType

    def _asked(self, aAsk):
        """What aAsk reads from PostgreSQL for the writer, inside the open transaction's statement savepoint;
        None where PostgreSQL refuses it, the open transaction as it was."""
        try:
            if self.mInTransaction:
                self._standing()
            try:
                return aAsk()
            except Error:
                if self.mInTransaction:
                    _command(self.mConn, 'ROLLBACK TO SAVEPOINT ' + _STATEMENT)
                return None
        except Error:
            return None

    def _answer(self, aSql, aArgs):
        """The first value of the first row PostgreSQL's aSql gives."""
        with self.mConn.cursor() as sCursor:
            sCursor.execute(aSql, aArgs)
            return sCursor.fetchone()[0]

    def _combination(self, aFirst, aSecond):
        """The kind (pgsql's _combinedKind's) the library combines two of one family into, translate's aCombined:
        ('NUMBER', p, s), the scale None where it has none (the module's vpg_number_combination), or
        ('CHARACTER', varying, length, octets) (vpg_character_combination); None where it cannot be asked, the
        open transaction as it was."""
        sKey = (aFirst, aSecond)
        sKnown = self.mStore.mCombinations
        if sKey in sKnown:
            return sKnown[sKey]
        if aFirst[0] == 'NUMBER':
            sAsk = 'SELECT %s.vpg_number_combination($1, $2, $3, $4)' % pgtypes.MODULE_SCHEMA
            sArgs = list(aFirst[1:] + aSecond[1:])
        else:
            sAsk = 'SELECT %s.vpg_character_combination($1, $2, $3, $4)' % pgtypes.MODULE_SCHEMA
            sArgs = [aFirst[1], aFirst[2] | (pgtypes.MODULE_OCTETS if aFirst[3] else 0),
                     aSecond[1], aSecond[2] | (pgtypes.MODULE_OCTETS if aSecond[3] else 0)]
        sText = self._asked(lambda: self._answer(sAsk, sArgs))
        if sText is None:
            return None
        sParts = sText.split(',')
        if aFirst[0] == 'NUMBER':
            sCombined = ('NUMBER', int(sParts[0]), int(sParts[1]) if len(sParts) > 1 else None)
        else:
            sCombined = ('CHARACTER', sParts[0] == 'CHARACTER VARYING', int(sParts[1]), len(sParts) > 2)
        if len(sKnown) >= _KEPT_TRANSLATIONS:
            sKnown.clear()
        sKnown[sKey] = sCombined
        return sCombined

    def _translate(self, aSql):
        """PostgreSQL's statement for the user's aSql: a query's or a change's kept by its text and user
        until a table's definition changes, as the columns' types it was written from are."""
        sStore = self.mStore
        sKey = (aSql, self.mUser)
        sKeeps = TRANSLATIONS and not self.mChangesTables
        if sKeeps:
            sKnown = sStore.mTranslations.get(sKey)
            if sKnown is not None:
                return sKnown
        sAge = sStore.mCatalogAge
        try:
            pgsql.refuseUnclosedHint(aSql)
            sRun = pgsql.translate(params.hostMarkers(_forceLeftOut(aSql)), self.mUser, sStore.mCatalog, self._constraints,
                                   self._columnTypes, self._queryWidth, self._expressionType,
                                   self._combination)
        except pgsql.Refused as sRefused:
            raise _refusal(sRefused) from None
        if sKeeps and sRun.mVerb in _KEPT_VERBS and sAge == sStore.mCatalogAge and not self.mChangesTables:
            if len(sStore.mTranslations) >= _KEPT_TRANSLATIONS:
                sStore.mTranslations.clear()
            sStore.mTranslations[sKey] = sRun
        return sRun

    def _own(self, aSql, aPrepare, aParamRows=None):
        """The reply of the live dictionary (pgcatalog) to a statement it answers or rewrites, or None; the
        fixture's dictionary alone answers nothing here."""
        if not hasattr(self.mDictionary, 'sessionOf'):
            return None
        return self.mDictionary.ownStatement(self, aSql, aPrepare, aParamRows)

    def plan(self, aSql):
        """The plan text of the statement for autotrace (PostgreSQL's EXPLAIN of what runs), or None."""
        if psm.isBlock(aSql):
            return None
        try:
            sRun = self._translate(aSql)
        except StoreError:
            return None
        if sRun.mVerb not in ('SELECT', 'INSERT', 'UPDATE', 'DELETE', 'WITH', 'VALUES'):
            return None
        sBegan = self.begin()
        try:
            with self.mConn.cursor() as sCursor:
                sPlan = plan.explain(sCursor, sRun.mText, sRun.mMarks)
        except Error:
            sPlan = None
        finally:
            if sBegan:
                self.rollback()
        return _systemNames(_planNames(sPlan)) if sPlan else None

    def prepare(self, aSql):
        """Checks the statement and describes it without running a change."""
        return self._guarded(self._prepare, aSql)

    def _prepare(self, aSql):
        sOwn = self._own(aSql, True)
        if sOwn is not None:
            return sOwn
        if psm.isBlock(aSql):
            return psm.describe(aSql, Reply())
        sReply = Reply()
        sReply.mFunctionCode = functionCode(aSql)
        sRun = self._translate(aSql)
        sReply.mParamCount = sRun.mMarks + len(sRun.mInto)
        if sRun.mInto:
            # SELECT ... INTO ?, ...: the INTO markers are output parameters, the others input ones
            sReply.mParamTypes = {o + 1: params.PARAM_OUTPUT for o in sRun.mInto}
            return sReply
        if sRun.mVerb in ('SELECT', 'WITH', 'VALUES'):
            # the columns of the query run for none of its rows
            sBegan = self.begin()
            try:
                if not sBegan:
                    self._standing()
                with self.mConn.cursor() as sCursor:
                    try:
                        _send(sCursor, 'SELECT * FROM (%s) AS %s LIMIT 0' % (sRun.mText, _DESCRIBED),
                              [None] * sRun.mMarks)
                        sReply.mColumns = self._columns(sCursor, [], sRun)
                    finally:
                        if not sBegan:
                            sCursor.execute('ROLLBACK TO SAVEPOINT ' + _STATEMENT)
            except Error as sErr:
                raise pgError(sErr) from sErr
            finally:
                if sBegan:
                    self.rollback()
        elif sRun.mVerb in ('INSERT', 'UPDATE', 'DELETE'):
            # a change's names are checked as PostgreSQL analyses it, without planning or running it
            sBegan = self.begin()
            try:
                if not sBegan:
                    self._standing()
                try:
                    _command(self.mConn, 'PREPARE vel_checked AS %s' % sRun.mText)
                    _command(self.mConn, 'DEALLOCATE vel_checked')
                except Error as sErr:
                    # a marker whose type only the values decide is no fault of the names
                    if getattr(sErr, 'sqlstate', None) not in ('42P18', '42P08'):
                        raise
                finally:
                    if not sBegan:
                        _command(self.mConn, 'ROLLBACK TO SAVEPOINT ' + _STATEMENT)
            except Error as sErr:
                raise pgError(sErr) from sErr
            finally:
                if sBegan:
                    self.rollback()
        return sReply

    def execute(self, aSql, aParamRows, aCommitting=False):
        """aCommitting: a commit follows this statement at once, with nothing between (the store may take it
        along with the statement)."""
        return self._guarded(self._execute, aSql, aParamRows, aCommitting)

    def _guarded(self, aRun, aSql, *aArgs):
        """aRun(aSql, *aArgs) with a lost PostgreSQL told as such, and a fault of the peer's own undoing the
        statement (the session goes on)."""
        self._reachable()
        sWasIn = self.mInTransaction
        try:
            return aRun(aSql, *aArgs)
        except StoreLost:
            raise
        except StoreError as sErr:
            sLost = self._lost(sErr, sWasIn)
            if sLost is not None:
                raise sLost from sErr
            raise
        except Error as sErr:
            raise self._lost(sErr, sWasIn) or pgError(sErr) from sErr
        except Exception as sErr:    # a fault of the peer's own: the statement undone, the session goes on
            print('velpeer: the store failed at %r:\n%s' % (aSql[:200], traceback.format_exc()), end='',
                  file=sys.stderr)
            raise self._undone(sWasIn, sErr) from sErr

    def _execute(self, aSql, aParamRows, aCommitting=False):
        sCompiled = self._compileView(aSql)
        if sCompiled is not None:
            return sCompiled
        sOwn = self._own(aSql, False, aParamRows)
        if sOwn is not None:
            return sOwn
        if psm.isBlock(aSql):
            return psm.run(self, aSql, aParamRows, Reply())
        sWord = pgsql.firstWord(aSql)
        sReply = Reply()
        sReply.mFunctionCode = functionCode(aSql)
        if sWord in ('COMMIT', 'ROLLBACK') and not self._endsTransaction(aSql) and not self._rollsBackTo(aSql):
            # COMMIT AND [NO] CHAIN and the like: refused before anything is committed
            sWords = [w for w in pgsql.words(aSql, 8) if w != ';']
            raise _refusal(pgsql.Refused('syntax error', 'near "%s", line 1' % (
                sWords[2] if sWords[1:2] == ['WORK'] and len(sWords) > 2 else sWords[1])))
        if sWord in ('COMMIT', 'ROLLBACK') and self._endsTransaction(aSql):
            if sWord == 'ROLLBACK':
                self.rollback()
            else:
                try:
                    self.commit()
                except StoreLost:
                    raise
                except StoreError as sErr:
                    raise fail(ERR_ROLLED_BACK, sErr.mRecords[0].mMessage) from sErr
            sReply.mTxnEnded = True
            sReply.mNotices.append((1, 0))
            return sReply
        sRun = self._translate(aSql)
        # SELECT ... INTO: the query runs without its INTO, whose markers are the output parameters
        sInto = sRun.mInto or None
        if sRun.mVerb in ('CREATE', 'ALTER', 'DROP'):
            # a column's type may change while its table keeps its oid: forgotten now and at the end of the
            # transaction, when the others see the change
            self.mStore.forgetTables()
            self.mChangesTables = True
        if sWord in ('SAVEPOINT', 'RELEASE', 'ROLLBACK'):
            # the application's savepoints: under no savepoint of the statement, which would take them along
            sReply.mTxnStarted = 1 if self.begin() else 0
            # they move or release the statements' savepoint with theirs
            self.mStanding = False
            try:
                self._run(sRun.mText, [])
            except Error as sErr:
                raise pgError(sErr) from sErr
            return sReply
        sReply.mParamCount = sRun.mMarks
        sRows = [[_boundValue(v) for v in sRow] for sRow in (aParamRows or [[]])]
        if sInto is not None:
            # the values of the input parameters alone, each where its marker is written
            sRows = [[sRow[o] if o < len(sRow) else None for o in sRun.mParams] for sRow in sRows]
        if sRun.mComparedMarks:
            sRows = [[_comparedText(v, k + 1 in sRun.mIntegerMarks) if k + 1 in sRun.mComparedMarks and
                      type(v) is str else v for k, v in enumerate(sRow)] for sRow in sRows]
        if sRun.mMarks == 0:
            sRows = [[]]
        sQuery = sRun.mVerb in ('SELECT', 'VALUES') or sRun.mVerb == 'WITH' and \
            pgsql.firstWord(sqltext.statementProper(aSql)) in ('SELECT', 'VALUES')
        if sQuery and sInto is None and not self.mInTransaction and not sRun.mLocks:
            return self._query(sRun, sRows[-1], sReply)
        sBegan = not self.mInTransaction
        sReply.mTxnStarted = 1 if sBegan else 0
        # the transaction's start goes with the statement, and so does the statements' savepoint set at the
        # point after it (one round trip for a statement without values); a failed statement that began the
        # transaction ends it, any other goes back to the savepoint standing before it
        sHead = ['BEGIN'] if sBegan else []
        sTail = ['SAVEPOINT ' + _STATEMENT] if sBegan else ['RELEASE SAVEPOINT ' + _STATEMENT,
                                                            'SAVEPOINT ' + _STATEMENT]
        sSimple = sRun.mReplaced is None and sRun.mDropped is None and sRun.mCreated is None and sRun.mView is None
        # a change that opens the transaction the following commit ends: its COMMIT goes with it
        sCommits = aCommitting and sBegan and sSimple and not sQuery and sInto is None and \
            sRun.mVerb in _PREPARED_VERBS
        if sCommits:
            sTail = ['COMMIT']
        sMoved = False
        try:
            if not sBegan:
                self._standing()
        except Error as sErr:
            raise pgError(sErr) from sErr
        self.mInTransaction = True
        try:
            with self.mConn.cursor() as sCursor:
                try:
                    if sQuery and sInto is None:
                        self._fetch(sCursor, sRun, sRows[-1], sReply, sHead, sTail)
                        sMoved = True
                    elif sInto is not None:
                        self._selectInto(sCursor, sRun, sRows[-1], sReply, sHead)
                    else:
                        if sRun.mColumnDrops is not None:
                            sHead = self._refuseUsedColumns(sCursor, sHead, sRun.mColumnDrops)
                        if sRun.mCascade is not None:
                            sHead = self._dropReferring(sCursor, sHead, sRun.mCascade)
                        sTotal = 0
                        for n, sRow in enumerate(sRows):
                            if sRun.mReplaced is not None:
                                self._replaceView(sCursor, sHead, sRun, sRow)
                                continue
                            if sRun.mDropped is not None:
                                self._dropTable(sCursor, sHead, sRun, sRow)
                                continue
                            sLast = sSimple and n == len(sRows) - 1
                            try:
                                _send(sCursor, sRun.mText, sRow, sHead if n == 0 else (), sTail if sLast else (),
                                      sRun.mVerb in _PREPARED_VERBS, sCommits and sLast)
                            except TailFailed as sFailed:
                                # the change ran; its commit failed: told by the commit that follows
                                self.mCommitFailure = sFailed.mError
                            sMoved = sLast
                            sTotal += max(0, sCursor.rowcount)
                        sReply.mRowCount = sTotal
                        if sRun.mView is not None:
                            # the server reads a view's query as it makes the view: a value of it that cannot
                            # be read refuses the view now (PostgreSQL's planning meets it), not at its reading
                            sCursor.execute('EXPLAIN SELECT * FROM %s' % sRun.mView)
                        if sRun.mCreated is not None:
                            sCursor.execute(emptyIsNullTrigger(sRun.mCreated))
                except BaseException:
                    if not sBegan:
                        try:
                            sCursor.execute('ROLLBACK TO SAVEPOINT ' + _STATEMENT)
                        except Error:
                            self.mStanding = False   # the statement's failure is the one to tell
                    raise
                if not sMoved:
                    # and it stands again here, for the next statement
                    _command(self.mConn, '; '.join(sTail))
                self.mStanding = True
            if sCommits:
                self._ended()
        except (Error, StoreError) as sErr:
            if sBegan:
                # a refused statement that opened the transaction leaves none, and no lock behind
                self.rollback()
            raise pgError(sErr) from sErr
        if sBegan and (sQuery and not sRun.mLocks or sInto is not None or
                       sReply.mFunctionCode in _CHANGES and sReply.mRowCount == 0):
            # a statement that changed nothing holds nothing: another session need not wait for it
            if not sCommits:
                self.rollback()
            sReply.mTxnStarted = 0
        return sReply

    def _replaceView(self, aCursor, aHead, aRun, aRow):
        """CREATE OR REPLACE VIEW: PostgreSQL's own where the view keeps its columns, else the view dropped
        and made anew, as the server replaces it."""
        try:
            _send(aCursor, aRun.mText, aRow, list(aHead) + ['SAVEPOINT ' + _REPLACE])
        except Error as sErr:
            if sErr.sqlstate != '42P16':          # the view's columns would change
                raise
            aCursor.execute('ROLLBACK TO SAVEPOINT %s; %s' % (_REPLACE, aRun.mReplaced))
        aCursor.execute('RELEASE SAVEPOINT ' + _REPLACE)

    def _dropReferring(self, aCursor, aHead, aCascade):
        """DROP ... CASCADE: the foreign keys that refer to what goes (pgsql's Translation.mCascade) dropped
        first, in the statement's transaction (aHead, what opens it, run now); no view goes with them.
        What is left of aHead."""
        if aHead:
            aCursor.execute('; '.join(aHead))
        aCursor.execute(_REFERRING, list(aCascade))
        sDrops = [r[0] for r in aCursor.fetchall()]
        if sDrops:
            aCursor.execute('; '.join(sDrops))
        return []

    def _refuseUsedColumns(self, aCursor, aHead, aDrops):
        """ALTER TABLE's DROP COLUMN of a column an index or a view uses refused, as the server refuses it
        (PostgreSQL would drop the index with it): the table locked first, as the ALTER would lock it, so that
        an index another session makes meanwhile is found too. What is left of aHead."""
        if aHead:
            aCursor.execute('; '.join(aHead))
        sTable, sColumns = aDrops
        aCursor.execute(_TABLE_KIND, [sTable])
        sKind = aCursor.fetchone()
        if sKind is None or sKind[0] != 'r':
            return []                 # PostgreSQL's ALTER says what it is
        aCursor.execute('LOCK TABLE %s IN ACCESS EXCLUSIVE MODE' % sTable)
        aCursor.execute(_COLUMN_USERS, [sTable, sColumns])
        sUser = aCursor.fetchone()
        if sUser is not None:
            raise fail(ERR_SQL, 'cannot drop column %s: %s %s uses it' % (
                pgnames.systemName(sUser[0]), sUser[1], pgnames.systemName(sUser[2])))
        return []

    def _compileView(self, aSql):
        """ALTER VIEW v COMPILE of a view DROP TABLE left invalid: the view made again from the system's
        text of its query, which the live dictionary kept (it fails, and the view stays invalid, while
        what it reads is still missing); None for any other statement or view."""
        if pgsql.firstWord(aSql) != 'ALTER':
            return None
        try:
            sTokens = pgsql.tokens(aSql)
        except pgsql.Refused:
            return None               # refused where the statement is read
        if sTokens and sTokens[-1].mText == ';':
            sTokens.pop()
        if len(sTokens) < 4 or [t.mUpper for t in sTokens[:2]] != ['ALTER', 'VIEW'] or \
                sTokens[-1].mUpper != 'COMPILE' or sTokens[-2].mKind not in ('word', 'qname'):
            return None
        sName = pgsql.quotedName(sTokens[-2].mText) if sTokens[-2].mKind == 'qname' else sTokens[-2].mUpper
        try:
            with self.mConn.cursor() as sCursor:
                sCursor.execute(_BROKEN_VIEW, [pgnames.pgName(sName)])
                sRow = sCursor.fetchone()
        except Error as sErr:
            raise pgError(sErr) from sErr
        if sRow is None or sRow[0] is None:
            return None
        return self.execute('CREATE OR REPLACE VIEW %s AS %s' % (names.quote(sName), sRow[0]), [[]])

    def _dropTable(self, aCursor, aHead, aRun, aRow):
        """DROP TABLE: PostgreSQL's own, or, where views read the table, the views (and views of them) left
        in place invalid, as on the server: each made again with its columns and texts over no table,
        reading it tells that the table does not exist."""
        try:
            _send(aCursor, aRun.mText, aRow, list(aHead) + ['SAVEPOINT ' + _DROP])
        except Error as sErr:
            if sErr.sqlstate != '2BP01':          # other objects depend on the table
                raise
            aCursor.execute('ROLLBACK TO SAVEPOINT ' + _DROP)
            aCursor.execute(_DEPENDENT_VIEWS, [aRun.mDropped])
            sViews = aCursor.fetchall()
            if not sViews:
                raise
            aCursor.execute('DROP VIEW %s CASCADE' % ', '.join(v[0] for v in sViews))
            _send(aCursor, aRun.mText, aRow)
            for sView, sTable, sColumns, sKept, sComment in sViews:
                aCursor.execute('CREATE VIEW %s AS SELECT %s FROM vel_rules.broken_view(%s)' % (
                    sView, ', '.join('CAST(NULL AS %s) AS %s' % (t, n) for n, t in sColumns),
                    pgsql.quotedString(sTable)))
                if sKept is not None:
                    aCursor.execute('COMMENT ON RULE "_RETURN" ON %s IS %s' % (sView, pgsql.quotedString(sKept)))
                if sComment is not None:
                    aCursor.execute('COMMENT ON VIEW %s IS %s' % (sView, pgsql.quotedString(sComment)))
        aCursor.execute('RELEASE SAVEPOINT ' + _DROP)

    def _rollsBackTo(self, aSql):
        """ROLLBACK [WORK] TO [SAVEPOINT] name."""
        sWords = [w for w in pgsql.words(aSql, 8) if w != ';']
        if sWords[1:2] == ['WORK']:
            del sWords[1]
        if sWords[2:3] == ['SAVEPOINT']:
            del sWords[2]
        return sWords[:2] == ['ROLLBACK', 'TO'] and len(sWords) == 3

    def _reachable(self):
        """A session whose PostgreSQL connection was lost connects again, in no transaction (its last one
        was lost with the connection, and said so); a PostgreSQL that does not answer is told as such."""
        if not self.mConn.closed:
            return
        sWasIn = self.mInTransaction
        self._ended()
        if sWasIn:
            # found lost where it could not be told: told now, before anything runs on a new connection
            raise _lostStore(LOST_WITH_TRANSACTION, None)
        self.mConn = self.mStore.connectWaiting(self.mUser)

    def _lost(self, aErr, aWasIn):
        """The server's error for a lost PostgreSQL connection (and for the transaction that was open, aWasIn,
        lost with it), or None while the connection stands."""
        if not self.mConn.closed:
            return None
        self._ended()
        return _lostStore(LOST_WITH_TRANSACTION if aWasIn else LOST, aErr)

    def _undone(self, aWasIn, aErr):
        """After a fault of the peer in a statement: the statement undone (the transaction it opened, or
        back to its savepoint in the one that was open) and the server's internal error saying so."""
        sWhat = 'the statement was undone'
        try:
            if not aWasIn or not self.mStanding:
                if self.mInTransaction or self.mConn.info.transaction_status != psycopg.pq.TransactionStatus.IDLE:
                    self.mInTransaction = True
                    self.rollback()
                    if aWasIn:
                        sWhat = 'the statement and its transaction were rolled back'
            else:
                self._run('ROLLBACK TO SAVEPOINT ' + _STATEMENT)
        except (Error, StoreError):
            self.mInTransaction = True
            try:
                self.rollback()
            except (Error, StoreError):
                pass
            sWhat = 'the statement and its transaction were rolled back'
        return fail(ERR_INTERNAL, 'internal error of the peer: %s: %s; %s' % (type(aErr).__name__, aErr, sWhat))

    def _endsTransaction(self, aSql):
        sWords = pgsql.words(aSql, 4)
        if sWords[:1] == ['ROLLBACK'] and 'TO' in sWords:
            return False
        sRest = [w for w in sWords[1:] if w != ';']
        return sRest in ([], ['WORK'])

    def _query(self, aRun, aRow, aReply):
        try:
            with self.mConn.cursor() as sCursor:
                self._fetch(sCursor, aRun, aRow, aReply)
        except Error as sErr:
            raise pgError(sErr) from sErr
        return aReply

    def _fetch(self, aCursor, aRun, aRow, aReply, aHead=(), aTail=()):
        _send(aCursor, aRun.mText, aRow, aHead, aTail)
        sData = aCursor.fetchall()
        aReply.mColumns = self._columns(aCursor, sData, aRun)
        sConverters = [_converter(c) for c in aReply.mColumns]
        aReply.mRows = [Row([f(v) for f, v in zip(sConverters, r)]) for r in sData]
        aReply.mRowCount = -1

    def _selectInto(self, aCursor, aRun, aRow, aReply, aHead=()):
        """SELECT ... INTO ?, ... FROM ...: the first row's values are the output parameters (aRow the values
        of the input ones)."""
        sCount = len(aRun.mInto)
        aReply.mParamCount = sCount + aRun.mMarks
        aReply.mParamTypes = {o + 1: params.PARAM_OUTPUT for o in aRun.mInto}
        _send(aCursor, aRun.mText, list(aRow), aHead)
        sRow = aCursor.fetchone()
        sColumns = self._columns(aCursor, [sRow] if sRow else [], aRun)
        if sRow is None:
            aReply.mRowCount = 0
            sRow = [None] * sCount
        else:
            aReply.mRowCount = 1
            sRow = [_converter(c)(v) for c, v in zip(sColumns, sRow)]
        for o, v in zip(aRun.mInto, sRow[:sCount]):
            aReply.mOutValues[o + 1] = (None, params.IntoValue(v))

    def _columns(self, aCursor, aRows, aRun):
        sDescription = aCursor.description or []
        sPlaces = [aCursor.column(i) for i in range(len(sDescription))]
        sDomains = self._domains([(o, c) for o, c, _ in sPlaces])
        sExpressions = None
        sColumns = []
        for i, d in enumerate(sDescription):
            sName = pgnames.systemName(d.name)
            if aRun.mNames is not None and len(aRun.mNames) == len(sDescription):
                sName = aRun.mNames[i]
            sTable, sNumber, sTypmod = sPlaces[i]
            sValues = [r[i] for r in aRows]
            sDomain = sDomains.get((sTable, sNumber))
            if sDomain is None and i in getattr(aRun, 'mCastTypes', {}) and not sTable:
                sDomain = aRun.mCastTypes[i]
            sOid = d.type_code
            sModule = self.mStore.mModuleTypes.get(d.type_code)
            if sModule is not None:
                sType = pgtypes.moduleColumn(sModule, sTypmod)
            else:
                sType = pgtypes.resultColumn(sName, sOid, sTypmod, sDomain, sValues)
            if sType is None:
                # a value of a type the system has not (a table's row, say): the server knows no such column
                raise fail(ERR_SQL, 'invalid identifier: %s' % sName)
            if d.type_code == pgtypes.OID_TIMESTAMP and sTypmod == 0 and not sTable and sExpressions is None:
                sExpressions = self._expressionDomains(aCursor)
            if d.type_code == pgtypes.OID_TIMESTAMP and sTypmod == 0 and not sTable and \
                    sExpressions[i] == pgtypes.DATE_DOMAIN:
                # PostgreSQL describes a domain's value by its base type: a DATE expression is told so here
                sType = pgtypes.resultColumn(sName, d.type_code, sTypmod, pgtypes.DATE_DOMAIN, sValues)
            t, p, s, u, ind = sType
            sColumns.append(Column(sName, t, p, s, u, ind).fillDefaults())
        return sColumns

    def _expressionDomains(self, aCursor):
        """The store's domain of each result column of the cursor's last statement (None where there is
        none), as PostgreSQL types a table made of it (prepared again with its parameters' types, run for
        no row), undone at once; all None where it cannot be."""
        sCount = len(aCursor.description)
        sText = aCursor.mStatement
        sTypes = aCursor.mTypes
        sIdle = self.mConn.info.transaction_status == psycopg.pq.TransactionStatus.IDLE
        sDomains = [None] * sCount
        with self.mConn.cursor() as sCursor:
            sCursor.execute('BEGIN' if sIdle else 'SAVEPOINT ' + _TYPED)
            try:
                if sTypes:
                    sCursor.execute('SELECT coalesce(format_type(nullif(t, 0), NULL), $2) FROM unnest($1::oid[]) '
                                    'WITH ORDINALITY u(t, n) ORDER BY n', [list(sTypes), 'unknown'])
                    sText = '(%s) AS %s' % (', '.join(r[0] for r in sCursor.fetchall()), sText)
                else:
                    sText = 'AS ' + sText
                sCursor.execute('PREPARE vel_typed ' + sText)
                # its own column names: the statement's may repeat
                sCursor.execute('CREATE TEMPORARY TABLE pg_temp.%s (%s) AS EXECUTE vel_typed%s WITH NO DATA' % (
                    _TYPED, ', '.join('c%d' % i for i in range(sCount)),
                    '(%s)' % ', '.join(['NULL'] * len(sTypes)) if sTypes else ''))
                sCursor.execute("SELECT CASE WHEN t.typtype = 'd' THEN t.typname END FROM pg_attribute a "
                                "JOIN pg_type t ON t.oid = a.atttypid WHERE a.attrelid = 'pg_temp.%s'::regclass "
                                "AND a.attnum > 0 ORDER BY a.attnum" % _TYPED)
                sFound = [r[0] for r in sCursor.fetchall()]
                if len(sFound) == sCount:
                    sDomains = sFound
            except Error:
                pass
            sCursor.execute('ROLLBACK' if sIdle else
                            'ROLLBACK TO SAVEPOINT %s; RELEASE SAVEPOINT %s' % (_TYPED, _TYPED))
            sCursor.execute('DEALLOCATE ALL')
            _preparedOf(self.mConn).clear()
        return sDomains

    def _domains(self, aColumns):
        """{(table oid, column number): the store's domain the column is of, or None} for result columns of
        tables, from the store's memory of them (which a change of a table's definition clears)."""
        sWanted = {(o, c) for o, c in aColumns if o and c}
        sKnown = self.mStore.mColumnDomains
        sMissing = sWanted - sKnown.keys()
        if sMissing:
            with self.mConn.cursor() as sCursor:
                sCursor.execute(
                    'SELECT a.attrelid, a.attnum, CASE WHEN t.typtype = $1 THEN t.typname END FROM pg_attribute a '
                    'JOIN pg_type t ON t.oid = a.atttypid WHERE (a.attrelid, a.attnum) IN '
                    '(SELECT * FROM unnest($2::oid[], $3::int2[]))',
                    ['d', [int(o) for o, c in sMissing], [int(c) for o, c in sMissing]])
                sFound = {(r[0], r[1]): r[2] for r in sCursor.fetchall()}
            # read in this session's view of the catalog: kept only outside a transaction that may change it
            if not self.mInTransaction:
                sKnown.update(sFound)
            return {k: sFound.get(k, sKnown.get(k)) for k in sWanted}
        return {k: sKnown[k] for k in sWanted}

    # ---------------------------------------------------------- PSM

    def control(self, aSql):
        """A transaction-control statement of a PSM block's run (BEGIN, SAVEPOINT, ROLLBACK TO ...)."""
        sWord = aSql.split()[0].upper()
        self.mStanding = False
        if sWord == 'BEGIN':
            self.begin()
        elif sWord == 'COMMIT':
            self.commit()
        elif sWord == 'ROLLBACK' and aSql.split()[1:2] != ['TO']:
            self.rollback()
        else:
            self._run(aSql.replace('ROLLBACK TO ', 'ROLLBACK TO SAVEPOINT '))

    @staticmethod
    def storeError(aErr):
        """The server's error for a failure of the store's client library, or None for another."""
        return pgError(aErr) if isinstance(aErr, Error) else None

    @staticmethod
    def storeValue(aValue):
        return _boundValue(aValue)

    def write(self, aSql, aValues):
        """A change of a PSM block: its row count."""
        sRun = self._translate(aSql)
        if sRun.mVerb in ('CREATE', 'ALTER', 'DROP'):
            self.mStore.forgetTables()
            self.mChangesTables = True
        with self.mConn.cursor() as sCursor:
            _send(sCursor, sRun.mText, [_boundValue(v) for v in aValues])
            return max(0, sCursor.rowcount)

    def evaluate(self, aExpression, aValues):
        """The value of an expression of a PSM block."""
        sRun = self._translate('SELECT %s FROM DUAL' % aExpression)
        with self.mConn.cursor() as sCursor:
            _send(sCursor, sRun.mText, [_boundValue(v) for v in aValues])
            sRow = sCursor.fetchone()
            sColumns = self._columns(sCursor, [sRow], sRun)
        return _converter(sColumns[0])(sRow[0])

    def selectRows(self, aSql, aValues, aCount):
        """The first aCount rows of a query of a PSM block."""
        sRun = self._translate(aSql)
        with self.mConn.cursor() as sCursor:
            _send(sCursor, sRun.mText, [_boundValue(v) for v in aValues])
            sRows = sCursor.fetchmany(aCount)
            sColumns = self._columns(sCursor, sRows, sRun)
        sConverters = [_converter(c) for c in sColumns]
        return [[f(v) for f, v in zip(sConverters, r)] for r in sRows]


# the system's text of the query of a view DROP TABLE left invalid (one over vel_rules.broken_view), by
# its name as PostgreSQL keeps it
_BROKEN_VIEW = '''
SELECT obj_description(r.oid, 'pg_rewrite') FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class
 WHERE c.relname = $1 AND c.relnamespace = '%s'::regnamespace AND c.relkind = 'v'
   AND r.rulename = '_RETURN' AND EXISTS (
       SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_rewrite'::regclass AND d.objid = r.oid
          AND d.refclassid = 'pg_proc'::regclass AND d.refobjid = 'vel_rules.broken_view(text)'::regprocedure)''' % \
    pgnames.USER_SCHEMA

# the foreign keys that refer to what DROP ... CASCADE drops ($1 its kind, $2 the relation, $3 the column's or
# constraint's name), each as the statement that drops it: a table's from other tables, a column's or a
# PRIMARY KEY's or UNIQUE's, an index's that rely on it
_REFERRING = '''
SELECT format('ALTER TABLE %s DROP CONSTRAINT %I', f.conrelid::regclass, f.conname)
  FROM pg_constraint f
 WHERE f.contype = 'f' AND (
       $1 = 'table' AND f.confrelid = to_regclass($2) AND f.conrelid <> f.confrelid
    OR $1 = 'column' AND f.confrelid = to_regclass($2) AND (
           SELECT a.attnum FROM pg_attribute a WHERE a.attrelid = f.confrelid AND a.attname = $3) = ANY (f.confkey)
    OR $1 = 'constraint' AND f.confrelid = to_regclass($2) AND f.conindid = (
           SELECT k.conindid FROM pg_constraint k
            WHERE k.conrelid = f.confrelid AND k.conname = $3 AND k.contype IN ('p', 'u'))
    OR $1 = 'index' AND f.conindid = to_regclass($2))
 ORDER BY f.oid'''

# the kind of a relation ($1 its name as a statement writes it)
_TABLE_KIND = 'SELECT relkind FROM pg_class WHERE oid = to_regclass($1)'

# the first index or view that uses a column ALTER TABLE drops ($1 the table, $2 the columns' names as
# PostgreSQL keeps them), in the order of the columns, an index before a view: (the column, 'index' or 'view',
# its name); a constraint's index goes with its column
_COLUMN_USERS = '''
SELECT a.attname, CASE c.relkind WHEN 'i' THEN 'index' ELSE 'view' END, c.relname
  FROM pg_attribute a
  JOIN pg_depend d ON d.refclassid = 'pg_class'::regclass AND d.refobjid = a.attrelid AND d.refobjsubid = a.attnum
  LEFT JOIN pg_rewrite r ON d.classid = 'pg_rewrite'::regclass AND r.oid = d.objid
  JOIN pg_class c ON c.oid = CASE WHEN d.classid = 'pg_class'::regclass THEN d.objid ELSE r.ev_class END
 WHERE a.attrelid = to_regclass($1) AND a.attname = ANY ($2::text[]) AND NOT a.attisdropped
   AND (c.relkind = 'i' AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = c.oid
                                         AND k.contype IN ('p', 'u', 'x'))
        OR c.relkind = 'v' AND c.oid <> a.attrelid)
 ORDER BY array_position($2::text[], a.attname::text), c.relkind, c.oid
 LIMIT 1'''

# the views that read a table, directly or through other views: (quoted name, the table's name as
# PostgreSQL keeps it, [(quoted column, its type)], the rule's comment, the view's comment)
_DEPENDENT_VIEWS = '''
WITH RECURSIVE vel_views (oid) AS (
    SELECT r.ev_class FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid
     WHERE d.classid = 'pg_rewrite'::regclass AND d.refobjid = to_regclass($1) AND r.ev_class <> d.refobjid
    UNION
    SELECT r.ev_class FROM vel_views v JOIN pg_depend d ON d.refobjid = v.oid
      JOIN pg_rewrite r ON r.oid = d.objid
     WHERE d.classid = 'pg_rewrite'::regclass AND r.ev_class <> d.refobjid)
SELECT quote_ident(n.nspname) || '.' || quote_ident(c.relname),
       (SELECT relname FROM pg_class WHERE oid = to_regclass($1)),
       ARRAY(SELECT ARRAY[quote_ident(a.attname), format_type(a.atttypid, a.atttypmod)] FROM pg_attribute a
              WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum),
       obj_description(r.oid, 'pg_rewrite'), obj_description(c.oid, 'pg_class')
  FROM vel_views v JOIN pg_class c ON c.oid = v.oid AND c.relkind = 'v'
  JOIN pg_namespace n ON n.oid = c.relnamespace
  JOIN pg_rewrite r ON r.ev_class = c.oid AND r.rulename = '_RETURN'
 ORDER BY c.oid'''

_CHANGES = (FUNCTION_CODES[('DELETE',)], FUNCTION_CODES[('INSERT',)], FUNCTION_CODES[('UPDATE',)])

