"""Live dictionary over PostgreSQL: the dictionary schemas follow PostgreSQL's catalog.

The fixture of dictionary.py (users, grants, tablespaces, cluster members and
its sample tables) is kept as livedict keeps it; the store's tables, views,
columns, keys, checks, indexes and comments are read from PostgreSQL's catalog
of the store's schema, with the names mapped back (pgnames) and PostgreSQL's
types read back as the system's declared types.  Each peer session has its own
copy of the dictionary schemas in an SQLite connection of its own, rebuilt
from the catalog, read through the session's own PostgreSQL connection (so it
sees its own uncommitted DDL), whenever the catalog rows of the schema
changed.  Statements that read the dictionary, and the SELECT * ... WHERE 1 = 0
a client describes a table with, run on that copy.

The store session hands each statement to ownStatement first: besides the
dictionary's reads, the statements the DDL commands print are run without what
only the server keeps (serverText), and a view's query is kept in the system's
own text with the view (keepViewText), for DESC and the DDL commands to show.
"""
import re
import threading
import types
import weakref

from . import dictionary
from . import images as im
from . import livedict
from . import names
from . import pgnames
from . import pgsql
from . import pgstore
from . import pgtypes
from . import sqlgrammar
from . import sqltext
from . import store as st

# ------------------------------------------------------------ types read back

# PostgreSQL keeps no leading precision of an interval: the dictionary says the system's default
_INTERVAL_LEADING = 2


def systemType(aOid, aTypmod, aDomain=None):
    """The system's declared type of a store column of PostgreSQL's type aOid and modifier aTypmod
    (the base type's, for a domain) and of the store's domain aDomain, by the store's table of types;
    None for a type the system has no name for."""
    if aDomain is None and aOid in _LONG:
        return _LONG[aOid]          # no value decides: the column is declared long
    sColumn = pgtypes.resultColumn('', aOid, aTypmod, aDomain, [])
    if sColumn is None:
        return None
    sType, sPrecision, sScale, sUnit, sIndicator = sColumn
    if sType in (im.INTERVAL_YM, im.INTERVAL_DS):
        sPrecision = _INTERVAL_LEADING
    return st.declarationOf(st.Column('', sType, sPrecision, sScale, sUnit, sIndicator))


_LONG = {pgtypes.OID_TEXT: 'LONG VARCHAR', pgtypes.OID_BYTEA: 'LONG VARBINARY'}


# ------------------------------------------------------------ default clauses read back

# a cast PostgreSQL writes after a value: ::name, ::"name", ::character varying(40), ::integer[] ...
_CAST_RE = re.compile(r'::\s*(?:"(?:[^"]|"")*"|[a-z_][a-z0-9_]*(?:\s+(?:varying|precision))?)(?:\s*\([^()]*\))?'
                      r'(?:\s+with(?:out)?\s+time\s+zone)?(?:\[\])?', re.I)
_QUOTED_NUMBER_RE = re.compile(r"'([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)'::\s*"
                               r'(?:integer|bigint|smallint|numeric|real|double\s+precision)\b(?:\([^()]*\))?')


_PIECE_RE = re.compile(r"'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\"|[^'\"]+")


def defaultText(aExpression):
    """The system's text of a default PostgreSQL keeps as an expression: its casts left out (a number
    PostgreSQL quoted written as a number) and its quoted names mapped back."""
    if aExpression is None:
        return None
    sOut, sAt, sCast = [], 0, False
    while sAt < len(aExpression):
        sNumber = _QUOTED_NUMBER_RE.match(aExpression, sAt)
        if sNumber:
            sOut.append(sNumber.group(1))
            sAt = sNumber.end()
            continue
        sPiece = _PIECE_RE.match(aExpression, sAt).group(0)
        sAt += len(sPiece)
        if sPiece.startswith('"'):
            if not sCast:        # a cast to a type of a quoted name goes with its name
                sOut.append('"%s"' % pgnames.systemName(sPiece[1:-1].replace('""', '"')).replace('"', '""'))
        elif sPiece.startswith("'"):
            sOut.append(sPiece)
        else:
            sPiece = _CAST_RE.sub('', sPiece)
            sCast = sPiece.rstrip().endswith('::')
            sOut.append(sPiece.rstrip()[:-2] if sCast else sPiece)
            continue
        sCast = False
    sText = _unconverted(''.join(sOut).strip())
    # a number or a string the casts were around needs no parentheses of its own
    sInner = sText
    while sInner.startswith('(') and sInner.endswith(')') and sqltext.matchParen(sInner, 0) == len(sInner) - 1:
        sInner = sInner[1:-1].strip()
    return sInner if re.fullmatch(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?|'(?:[^']|'')*'", sInner) else sText


def _unconverted(aText):
    """A default's text without the store's conversion of it to its column's type (pgsql.CONVERSIONS, around
    the value as the user wrote it, its first argument)."""
    while True:
        sCall = re.match(r'(?:%s\.)?([a-z_]+)\(' % pgsql.RULES_SCHEMA, aText)
        if not sCall or sCall.group(1) not in pgsql.CONVERSIONS or \
                sqltext.matchParen(aText, sCall.end() - 1) != len(aText) - 1:
            return aText
        sDepth, sAt = 0, sCall.end()
        while sAt < len(aText) - 1:
            sPiece = _PIECE_RE.match(aText, sAt).group(0)
            if sPiece[0] not in '\'"':
                for j, c in enumerate(sPiece):
                    sDepth += {'(': 1, ')': -1}.get(c, 0)
                    if c == ',' and sDepth == 0:
                        sPiece = sPiece[:j]
                        break
                else:
                    sAt += len(sPiece)
                    continue
                sAt += len(sPiece)
                break
            sAt += len(sPiece)
        aText = aText[sCall.end():min(sAt, len(aText) - 1)].strip()


# ------------------------------------------------------------ the catalog

_RELATIONS = """
SELECT c.oid, c.relname, c.relkind, obj_description(c.oid, 'pg_class')
  FROM pg_class c
 WHERE c.relnamespace = $1 AND c.relkind IN ('r', 'p', 'v', 'm')
 ORDER BY c.oid"""

# Nothing here opens a relation, which would wait for another session's lock on it: a default, which
# reads no column, is deparsed without its table, and PostgreSQL's text of a view only when the
# system's own is not kept.
_COLUMNS = """
SELECT a.attrelid, a.attname, a.attnotnull,
       CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END,
       CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END,
       CASE WHEN t.typtype = 'd' THEN t.typname END, pg_get_expr(d.adbin, 0),
       col_description(a.attrelid, a.attnum), a.attnum
  FROM pg_attribute a
  JOIN pg_class c ON c.oid = a.attrelid
  JOIN pg_type t ON t.oid = a.atttypid
  LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
 WHERE c.relnamespace = $1 AND c.relkind IN ('r', 'p', 'v', 'm') AND a.attnum > 0 AND NOT a.attisdropped
 ORDER BY a.attrelid, a.attnum"""

_CONSTRAINTS = """
SELECT con.oid, con.conrelid, con.conname, con.contype, con.conkey, con.confrelid, con.confkey,
       con.confupdtype, con.confdeltype, con.condeferrable, con.condeferred, con.conindid,
       obj_description(con.oid, 'pg_constraint')
  FROM pg_constraint con
  JOIN pg_class c ON c.oid = con.conrelid
 WHERE c.relnamespace = $1 AND con.contype IN ('p', 'u', 'f', 'c')
 ORDER BY con.oid"""

_INDEXES = """
SELECT i.indexrelid, i.indrelid, ic.relname, i.indisunique, i.indkey::int2[], i.indoption::int2[],
       i.indexprs IS NOT NULL OR i.indpred IS NOT NULL, i.indnkeyatts, obj_description(ic.oid, 'pg_class')
  FROM pg_index i
  JOIN pg_class ic ON ic.oid = i.indexrelid
 WHERE ic.relnamespace = $1
 ORDER BY ic.oid"""

# What the dictionary's copy depends on: every catalog row of the schema's objects, by its version
# (a changed row is a new row version: ctid and xmin together tell it from the one it replaced).
_FINGERPRINT = """
SELECT md5(coalesce(string_agg(v, ',' ORDER BY v), '')) FROM (
  SELECT 'c' || c.ctid || c.xmin FROM pg_class c WHERE c.relnamespace = $1
  UNION ALL SELECT 'a' || a.ctid || a.xmin FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
   WHERE c.relnamespace = $1 AND a.attnum > 0
  UNION ALL SELECT 'd' || d.ctid || d.xmin FROM pg_attrdef d JOIN pg_class c ON c.oid = d.adrelid
   WHERE c.relnamespace = $1
  UNION ALL SELECT 'k' || k.ctid || k.xmin FROM pg_constraint k WHERE k.connamespace = $1
  UNION ALL SELECT 'r' || r.ctid || r.xmin FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class
   WHERE c.relnamespace = $1
  UNION ALL SELECT 'o' || o.ctid || o.xmin FROM pg_description o
   WHERE o.objoid IN (SELECT oid FROM pg_class WHERE relnamespace = $1
                      UNION ALL SELECT oid FROM pg_constraint WHERE connamespace = $1
                      UNION ALL SELECT oid FROM pg_rewrite WHERE ev_class IN (
                                SELECT oid FROM pg_class WHERE relnamespace = $1))
) s(v)"""

_VIEW_TEXT = """
SELECT r.ev_class, obj_description(r.oid, 'pg_rewrite'),
       CASE WHEN obj_description(r.oid, 'pg_rewrite') IS NULL THEN pg_get_viewdef(r.ev_class) END
  FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class
 WHERE c.relnamespace = $1 AND c.relkind = 'v' AND r.rulename = '_RETURN'"""

_RULES = {'a': 'NO ACTION', 'r': 'RESTRICT', 'c': 'CASCADE', 'n': 'SET NULL', 'd': 'SET DEFAULT'}
_INDOPTION_DESC = 1
_INDOPTION_NULLS_FIRST = 2


def _schemaOid(aCursor):
    aCursor.execute('SELECT oid FROM pg_namespace WHERE nspname = $1', [pgnames.USER_SCHEMA])
    sRow = aCursor.fetchone()
    return sRow[0] if sRow else None


def fingerprint(aCursor):
    """A text that changes whenever a catalog row of the store's schema changes."""
    sSchema = _schemaOid(aCursor)
    if sSchema is None:
        return ''
    aCursor.execute(_FINGERPRINT, [sSchema])
    return aCursor.fetchone()[0]


def readCatalog(aCursor):
    """The store's tables and views in PostgreSQL's current schema, described as the dictionary
    fixture describes its objects (without schema, owner and tablespace), in the order they were made."""
    sSchema = _schemaOid(aCursor)
    if sSchema is None:
        return []
    sArgs = [sSchema]
    aCursor.execute(_RELATIONS, sArgs)
    sRelations = aCursor.fetchall()
    aCursor.execute(_COLUMNS, sArgs)
    sColumns = {}
    for sRel, sName, sNotNull, sOid, sTypmod, sDomain, sDefault, sComment, sNumber in aCursor.fetchall():
        sColumns.setdefault(sRel, []).append((sNumber, pgnames.systemName(sName), sNotNull,
                                              systemType(sOid, sTypmod, sDomain), defaultText(sDefault), sComment))
    aCursor.execute(_CONSTRAINTS, sArgs)
    sConstraints = aCursor.fetchall()
    aCursor.execute(_INDEXES, sArgs)
    sIndexes = aCursor.fetchall()
    aCursor.execute(_VIEW_TEXT, sArgs)
    sViews = {r[0]: r[1] if r[1] is not None else r[2] for r in aCursor.fetchall()}

    sTables = {sOid: (sPgName, pgnames.systemName(sPgName)) for sOid, sPgName, _, _ in sRelations}
    # the system's names of the constraints (the store names those made without one, pgsql), and of the
    # key behind each index
    sNames, sKeyOfIndex = {}, {}
    for r in sConstraints:
        if r[1] not in sTables:
            continue
        sNames[r[0]] = pgnames.systemName(r[2])
        if r[3] in ('p', 'u'):
            sKeyOfIndex[r[11]] = sNames[r[0]]

    sObjects = []
    for sOid, sPgName, sKind, sComment in sRelations:
        sTable = sTables[sOid][1]
        if livedict._hidden(sTable):
            continue
        sOwn = sColumns.get(sOid, [])
        if any(c[3] is None for c in sOwn) or not sOwn:
            continue                  # a column of a type the system has no name for
        sByNumber = {c[0]: c[1] for c in sOwn}
        sObject = {'name': sTable, 'comment': sComment, 'columns': [
            [sName, sType, not sNotNull, None if sDefault is None else 'DEFAULT %s' % sDefault,
             {'comment': sColumnComment}]
            for _, sName, sNotNull, sType, sDefault, sColumnComment in sOwn]}
        if sKind == 'v':
            sObject['type'] = 'VIEW'
            sObject['definition'] = (sViews.get(sOid) or '').strip().rstrip(';').strip()
            for sColumn in sObject['columns']:
                sColumn[2] = True
            sObjects.append(sObject)
            continue
        sIndexKeys = {}
        for sIndex, sRel, sIndexName, sUnique, sKeys, sOptions, sPartial, sKeyCount, sIndexComment in sIndexes:
            if sRel != sOid:
                continue
            sKeys, sOptions = sKeys[:sKeyCount], sOptions[:sKeyCount]
            if sPartial or 0 in sKeys:
                continue              # a key on an expression, or on part of the rows: no key columns to list
            sIndexKeys[sIndex] = {'columns': [sByNumber[k] for k in sKeys],
                                  'descending': [sByNumber[k] for k, o in zip(sKeys, sOptions) if o & _INDOPTION_DESC],
                                  'nulls_first': [sByNumber[k] for k, o in zip(sKeys, sOptions)
                                                  if o & _INDOPTION_NULLS_FIRST]}
            if sIndex not in sKeyOfIndex:
                sName = pgnames.systemName(sIndexName)
                if not livedict._hidden(sName):
                    sObject.setdefault('indexes', []).append(dict(
                        sIndexKeys[sIndex], name=sName, unique=bool(sUnique), ascending=True, comment=sIndexComment))
        sObject['foreign_keys'], sObject['checks'], sObject['unique'] = [], [], []
        for (sId, sRel, _, sType, sKey, sReferenced, sReferencedKey, sUpdate, sDelete, sDeferrable, sDeferred,
             sIndex, _) in sConstraints:
            if sRel != sOid or livedict._hidden(sNames[sId]):
                continue
            sKeyColumns = [sByNumber[k] for k in sKey or []]
            if sType == 'p':
                sObject['primary_key'] = sKeyColumns
                sObject['primary_key_name'] = sNames[sId]
                sObject['primary_key_index'] = {k: v for k, v in sIndexKeys.get(sIndex, {}).items() if k != 'columns'}
            elif sType == 'u':
                sObject['unique'].append(dict({k: v for k, v in sIndexKeys.get(sIndex, {}).items()},
                                              name=sNames[sId], columns=sKeyColumns, deferrable=sDeferrable))
            elif sType == 'f':
                if sReferenced not in sTables:
                    continue          # a key to a table of another schema: none of the store's
                sParent = sColumns.get(sReferenced, [])
                sParentNames = {c[0]: c[1] for c in sParent}
                sObject['foreign_keys'].append({
                    'name': sNames[sId], 'columns': sKeyColumns, 'references': sTables[sReferenced][1],
                    'referenced_columns': [sParentNames[k] for k in sReferencedKey],
                    'referenced_key': sKeyOfIndex.get(sIndex, sTables[sReferenced][1] + '_PK'),
                    'update_rule': _RULES[sUpdate], 'delete_rule': _RULES[sDelete],
                    'deferrable': sDeferrable, 'initially_deferred': sDeferred})
            else:
                # the columns a check reads, in the table's order
                sObject['checks'].append({'name': sNames[sId], 'columns': [sByNumber[k] for k in sorted(sKey or [])]})
        sObjects.append(sObject)
    return sObjects


def keepViewText(aCursor, aPgView, aText):
    """Keeps the system's text of a view's query with the view (PostgreSQL keeps only its own
    reading of it): as the comment of the view's rule, which goes with the view. The view is found
    by its name bound as a value; COMMENT names it as PostgreSQL quotes the name it keeps."""
    aCursor.execute('SELECT quote_ident(c.relname) FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class '
                    'WHERE c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = $1) '
                    "AND c.relname = $2 AND c.relkind = 'v' AND r.rulename = '_RETURN'", [pgnames.USER_SCHEMA, aPgView])
    sRow = aCursor.fetchone()
    if sRow is not None:
        aCursor.execute('COMMENT ON RULE "_RETURN" ON %s.%s IS %s' % (pgnames.USER_SCHEMA, sRow[0], pgsql.quotedString(aText)))


# ------------------------------------------------------------ the dictionary's tables in PostgreSQL

# the dictionary schemas' tables, the set-up role's, filled with the fixture; the store role reads them
SCHEMA = 'vel_dictionary'


def relationName(aSchema, aTable):
    """PostgreSQL's name (unquoted) of the dictionary table aSchema.aTable, the system's names: both
    names, each as the store keeps a name (pgnames), in one name of SCHEMA's."""
    return '%s.%s' % (pgnames.pgName(aSchema), pgnames.pgName(aTable))


def _columnType(aDeclared):
    """PostgreSQL's type of a dictionary column of the system's declared type: the type the store's
    results read back as that type."""
    sType = sqltext.declaredType(aDeclared)
    if sType.mName == 'VARCHAR':
        return 'varchar(%d)' % sType.mArgs[0]
    return pgtypes.pgType(sType)[0]


# the dictionary's own statements (dictionary.fill and its add* functions: SQLite's text with ? markers):
# a dictionary table's name, and the table a statement writes
_TABLE_RE = re.compile(r'\b(%s)\s*\.\s*(?:"([^"]+)"|([A-Za-z_][A-Za-z0-9_$]*))' % '|'.join(dictionary.SCHEMAS))
_WRITES_RE = re.compile(r'\s*(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+', re.I)


class DictionaryConn:
    """Runs the dictionary's own statements on a PostgreSQL cursor: each dictionary table's name made
    aRead(relation) where the statement reads it and aWrite(relation) where it writes it (relationName's
    name), its ? markers PostgreSQL's $k."""

    def __init__(self, aCursor, aRead, aWrite=None):
        self.mCursor = aCursor
        self.mRead = aRead
        self.mWrite = aWrite or aRead

    def execute(self, aSql, aValues=()):
        sWrites = _WRITES_RE.match(aSql)

        def table(aMatch):
            sName = aMatch.group(2) if aMatch.group(2) is not None else aMatch.group(3).upper()
            sWrite = sWrites is not None and aMatch.start() == sWrites.end()
            return (self.mWrite if sWrite else self.mRead)(relationName(aMatch.group(1).upper(), sName))
        sParts = _TABLE_RE.sub(table, aSql).split('?')
        sText = sParts[0] + ''.join('$%d%s' % (i, p) for i, p in enumerate(sParts[1:], 1))
        self.mCursor.execute(sText, list(aValues) or None)
        return self

    def fetchone(self):
        return self.mCursor.fetchone()

    def fetchall(self):
        return self.mCursor.fetchall()

    def __iter__(self):
        return iter(self.mCursor.fetchall())


def tableText(aRelation):
    """The fixture's table of a relationName, as PostgreSQL's text."""
    return '%s.%s' % (SCHEMA, names.quote(aRelation))


def install(aCursor, aRole, aObjects=None):
    """The dictionary's tables made anew in SCHEMA by the role of aCursor (the set-up role), filled with
    the fixture (and the described objects aObjects), readable by the store role aRole and by no other."""
    aCursor.execute('DROP SCHEMA IF EXISTS %s CASCADE' % SCHEMA)
    aCursor.execute('CREATE SCHEMA %s' % SCHEMA)
    aCursor.execute('REVOKE ALL ON SCHEMA %s FROM PUBLIC' % SCHEMA)
    for (sSchema, sTable), sColumns in dictionary.VIEWS.items():
        aCursor.execute('CREATE TABLE %s (%s)' % (tableText(relationName(sSchema, sTable)), ', '.join(
            '%s %s' % (names.quote(pgnames.pgName(c)), _columnType(t)) for c, t in sColumns)))
    dictionary.fill(DictionaryConn(aCursor, tableText), aObjects)
    aCursor.execute('GRANT USAGE ON SCHEMA %s TO %s' % (SCHEMA, aRole))
    aCursor.execute('GRANT SELECT ON ALL TABLES IN SCHEMA %s TO %s' % (SCHEMA, aRole))


def installOn(aConn, aRole):
    """install, by the set-up role of aConn (a connection to the store's database), in one transaction;
    aRole the store's role as PostgreSQL keeps its name."""
    with pgstore.oneTransaction(aConn), aConn.cursor() as sCursor:
        sCursor.execute("SET LOCAL client_min_messages = 'warning'")
        install(sCursor, '"%s"' % aRole.replace('"', '""'))


# ------------------------------------------------------------ the dictionary

class PgDictionary:
    """The dictionary of the PostgreSQL store: the fixture's tables in SCHEMA (install), and per session
    its copy of the rows describing the store's objects, in temporary tables of the session's own
    connection (DictionarySession)."""

    def __init__(self, aObjects=None):
        # the rules' described objects join the fixture's rows in every session's copy
        sObjects = dict(aObjects or {})
        sObjects.pop('leave_out', None)
        sObjects['replace'] = list(sObjects)
        self.mObjects = sObjects if len(sObjects) > 1 else None
        self.mSessions = weakref.WeakKeyDictionary()     # a store session -> its DictionarySession
        self.mLock = threading.Lock()

    def ownStatement(self, aSession, aSql, aPrepare, aParamRows=None):
        """The reply to a statement of a store session that the dictionary answers (a client describing a
        table the dictionary has) or that the store is to run otherwise (serverText), or None. A statement
        reading the dictionary finds the session's copy up to date, and runs as any other."""
        sDictionary = self.sessionOf(aSession)
        if sDictionary.mBusy:
            return None              # the statement run in another's place
        if sDictionary.handles(aSql):
            return sDictionary.describe(aSql, aPrepare)
        sText = serverText(aSql, sDictionary.schema() if _mayNameSchema(aSql) else None)
        sView = _CREATE_VIEW_RE.match(sText if sText else aSql)
        if sText is None and (sView is None or aPrepare):
            return None
        if sText == '':
            sReply = st.Reply()
            sReply.mFunctionCode = st.functionCode(aSql)
            return sReply
        sDictionary.mBusy = True
        try:
            sRun = aSql if sText is None else sText
            if aPrepare:
                return aSession.prepare(sRun)
            sReply = aSession.execute(sRun, aParamRows)
            if sView is not None:
                with aSession.mConn.cursor() as sCursor:
                    keepViewText(sCursor, pgnames.pgName(livedict.lastPart(sView.group(1))), _viewQuery(sRun))
            return sReply
        finally:
            sDictionary.mBusy = False

    def sessionOf(self, aSession):
        """The dictionary of a store session (made at its first statement, gone with it)."""
        with self.mLock:
            sDictionary = self.mSessions.get(aSession)
            if sDictionary is None:
                sDictionary = self.mSessions[aSession] = DictionarySession(self, aSession)
            return sDictionary

    def close(self):
        pass


# the client's transaction states
_INTRANS = 2

# the session's own names: its copy of a dictionary table, of the rows describing the store's objects
# (a relationName's "live:" name), and what the copy was made from
_LIVE = 'live:%s'
_STATE = 'pg_temp."live:state"'


def sessionTable(aRelation):
    """The session's table of a relationName: the fixture's rows and the session's own."""
    return 'pg_temp.%s' % names.quote(aRelation)


def _liveTable(aRelation):
    return 'pg_temp.%s' % names.quote(_LIVE % aRelation)


def _sessionTables(aUser):
    """The statements making a session's copy: per dictionary table, a table of the session's rows and
    the table it reads (a view of the fixture's rows and those), and the state of the copy."""
    sOut = ['CREATE TEMPORARY TABLE %s (store_key text, schema_name text)' % _STATE,
            'INSERT INTO %s VALUES (NULL, NULL)' % _STATE]
    for (sSchema, sTable), sColumns in dictionary.VIEWS.items():
        sRelation = relationName(sSchema, sTable)
        sOut.append('CREATE TEMPORARY TABLE %s (LIKE %s)' % (_liveTable(sRelation), tableText(sRelation)))
        sColumns = ', '.join(names.quote(pgnames.pgName(c)) for c, _ in sColumns)
        if (sSchema, sTable) == ('DICTIONARY_SCHEMA', 'IMPLEMENTATION_INFO'):
            # the user name is the session's user
            sColumns = sColumns.replace('"character_value"', 'CASE "implementation_info_id" WHEN 47 THEN %s::varchar(1024) '
                                        'ELSE "character_value" END' % pgsql.quotedString(aUser))
        sOut.append('CREATE TEMPORARY VIEW %s AS SELECT %s FROM %s UNION ALL SELECT %s FROM %s' % (
            sessionTable(sRelation), sColumns, tableText(sRelation), sColumns, _liveTable(sRelation)))
    return sOut


class DictionarySession:
    """The dictionary of one peer session: its copy of the dictionary tables kept up with PostgreSQL's
    catalog, in its own connection (so it sees its own uncommitted DDL, and a rollback takes the
    copy back with it), and what a client's description of a table asks (handles, describe)."""

    def __init__(self, aDictionary, aSession):
        self.mDictionary = aDictionary
        # not the session itself: the dictionary's map of sessions would keep every session for ever
        self.mSession = weakref.proxy(aSession)
        self.mBusy = False           # running a statement in another's place
        self.mSchema = None
        self.mOwnTransaction = False  # the copy is read in a transaction of its own (not the session's)

    def _read(self, aRead):
        """What aRead(cursor) reads and writes in the session's copy, leaving its transaction as it was:
        inside one, under a savepoint, so that a reading that fails (a lock it waited for too long)
        fails alone, with the server's error; outside, in a transaction of its own."""
        sPg = self.mSession.mConn
        try:
            self.mOwnTransaction = sPg.info.transaction_status != _INTRANS
            if self.mOwnTransaction:
                with sPg.transaction(), sPg.cursor() as sCursor:
                    return aRead(sCursor)
            with sPg.cursor() as sCursor:
                sCursor.execute('SAVEPOINT vel_dictionary')
                try:
                    sRead = aRead(sCursor)
                except BaseException:
                    sCursor.execute('ROLLBACK TO SAVEPOINT vel_dictionary')
                    sCursor.execute('RELEASE SAVEPOINT vel_dictionary')
                    raise
                sCursor.execute('RELEASE SAVEPOINT vel_dictionary')
                return sRead
        except pgstore.Error as sErr:
            raise pgstore.pgError(sErr) from sErr

    def _conn(self, aCursor):
        return DictionaryConn(aCursor, sessionTable, _liveTable)

    def refresh(self):
        """The session's copy made anew when PostgreSQL's catalog of the store's schema changed."""
        self._read(self._refresh)

    def _refresh(self, aCursor):
        aCursor.execute("SELECT to_regclass('%s') IS NOT NULL" % _STATE.replace("'", "''"))
        if not aCursor.fetchone()[0]:
            # made in the session's transaction: a rollback takes them back, and the next reading makes them.
            # In a transaction of its own, whose commit keeps nothing a crash would need, no wait for the disk
            pgstore._command(aCursor.connection, '; '.join(
                (['SET LOCAL synchronous_commit = off'] if self.mOwnTransaction else []) +
                _sessionTables(self.mSession.mUser)))
        sKey = fingerprint(aCursor)
        aCursor.execute('SELECT store_key, schema_name FROM %s' % _STATE)
        sKept, self.mSchema = aCursor.fetchone()
        if sKept == sKey:
            return
        # DELETE, not TRUNCATE: a temporary table's rows go without a change of the catalog, so the
        # transaction writes nothing durable and its commit waits for no disk
        pgstore._command(aCursor.connection, '; '.join(
            'DELETE FROM %s' % _liveTable(relationName(*k)) for k in dictionary.VIEWS))
        sConn = self._conn(aCursor)
        if self.mDictionary.mObjects:
            dictionary.fill(sConn, self.mDictionary.mObjects)
        sUser = self.mSession.mUser
        sSchema, sTablespace = livedict.userSchema(sConn, sUser)
        sFixtureTables = {r[0] for r in sConn.execute(
            'SELECT T.TABLE_NAME FROM DEFINITION_SCHEMA.TABLES T JOIN DEFINITION_SCHEMA.SCHEMATA S '
            'ON S.SCHEMA_ID = T.SCHEMA_ID WHERE S.SCHEMA_NAME = ?', (sSchema,))}
        for sObject in readCatalog(aCursor):
            if sObject['name'] in sFixtureTables:
                continue              # the fixture's own table of that name stays
            # an object the fixture's rows cannot describe is left out, not the session
            aCursor.execute('SAVEPOINT vel_dictionary_object')
            try:
                livedict.addLiveObject(sConn, dict(sObject, schema=sSchema, owner=sUser, tablespace=sTablespace))
            except (ValueError, KeyError, pgstore.Error):
                aCursor.execute('ROLLBACK TO SAVEPOINT vel_dictionary_object')
            aCursor.execute('RELEASE SAVEPOINT vel_dictionary_object')
        aCursor.execute('UPDATE %s SET store_key = $1, schema_name = $2' % _STATE, [sKey, sSchema])
        self.mSchema = sSchema

    def handles(self, aSql):
        """Whether the statement is a client's description of a table or view the dictionary describes
        (SELECT * FROM "S"."T" WHERE 1 = 0), after the session's copy was brought up to date for a
        statement reading the dictionary; asking for the columns of one that is neither there nor one of
        the peer's own is the server's error."""
        if readsDictionary(aSql):
            self.refresh()
            return False
        sRelation = self._relation(aSql)
        if sRelation is None:
            return False
        if sRelation[2] is not None:
            return True
        if not livedict._hidden(sRelation[1]):
            # neither the dictionary nor the store has it: the server's error
            raise livedict.noObject(sRelation[1])
        return False

    def _relation(self, aSql):
        """(schema or None, name, its columns as st.Column or None) of a SELECT * ... WHERE 1 = 0, or None."""
        sText = dictionary.stripMemberSuffixes(aSql)
        if not dictionary.RELATION_RE.match(sText):
            return None
        sMatch = dictionary.RELATION_RE.match(sText)
        sSchema = sMatch.group(1).replace('""', '"') if sMatch.group(1) is not None else None
        sName = sMatch.group(2).replace('""', '"')

        def describe(aCursor):
            self._refresh(aCursor)
            # the SQLite store's description of a dictionary's table, read from the session's copy
            sDescriber = types.SimpleNamespace(mConn=self._conn(aCursor), mUser=self.mSession.mUser,
                                               mDictionary=types.SimpleNamespace(describesStore=lambda aName: True))
            try:
                return st.SqliteSession._describeRelation(sDescriber, sText)
            except st.StoreError:
                return None
        return sSchema, sName, self._read(describe)

    def describe(self, aSql, aPrepare):
        """The reply to a client's description of a table: its columns, no row."""
        sReply = st.Reply()
        sReply.mFunctionCode = st.functionCode(aSql)
        sReply.mColumns = self._relation(aSql)[2]
        if not aPrepare:
            sReply.mRowCount = -1
        return sReply

    def schema(self):
        """The session's current schema, which names the store's objects (the user's, read once)."""
        if self.mSchema is None:
            self.refresh()
        return self.mSchema


def readsDictionary(aSql):
    """Whether a statement's code (not its literals or comments) names a dictionary schema or USER_ID."""
    if not (dictionary.readsDictionary(aSql) or 'USER_ID' in aSql.upper()):
        return False
    sCode = ''.join(t if k in (sqltext.CODE, sqltext.NAME) else ' ' * len(t) for k, t in sqltext.pieces(aSql))
    return dictionary.readsDictionary(sCode) or re.search(r'\bUSER_ID\b', sCode, re.I) is not None


# ------------------------------------------------------------ the writer's names of the dictionary

_PER_MEMBER = {k for k, c in dictionary.VIEWS.items() if any(n == 'CLUSTER_MEMBER_ID' for n, _ in c)}
_MEMBERS = sessionTable(relationName('FIXED_TABLE_SCHEMA', 'X$CLUSTER_MEMBER'))
_READS = ('SELECT', 'WITH', 'VALUES', '(')


def writeDictionaryNames(aWriter, aTables):
    """The writer's text of the statement's dictionary tables (aTables: its tables' token spans,
    sqlgrammar.tableNames), of member suffixes and of USER_ID(): a dictionary table is the session's
    copy, which only a query reads; a member suffix (the store is a server of its own, the fixture's
    members its cluster) reads the local member's or every active member's rows of a table that has
    rows per member, and every active member's copy of another read @GLOBAL."""
    sReads = aWriter.up(0) in _READS
    sAliased = set()
    for sNode in aWriter.mTree.iter_subtrees():
        if sNode.data == 'table_use' and len([c for c in sNode.children if getattr(c, 'data', None) != 'member_suffix']) > 1:
            sAliased.add(sNode.children[0].mFirst)
    for sFirst, sLast in aTables:
        sSuffix = sLast + 1 if aWriter.tok(sLast + 1) is not None and aWriter.tok(sLast + 1).mText == '@' else None
        sDictionary = sFirst != sLast and aWriter._systemName(sFirst) in dictionary.SCHEMAS
        if not sDictionary:
            if sSuffix is not None:
                _blank(aWriter, sSuffix, _suffixEnd(aWriter, sSuffix))
            continue
        if not sReads:
            aWriter.refuse(sFirst)        # the dictionary is read only
        sKey = (aWriter._systemName(sFirst), aWriter._systemName(sLast))
        sTable = sessionTable(relationName(*sKey))
        sNext = aWriter.tok(sLast + 1)
        if sNext is not None and sNext.mText == '.':
            # schema.table.column: the table's name in the query
            aWriter.mSchemaAt[sFirst] = pgnames.pgQuoted(sKey[1])
            _blank(aWriter, sFirst + 1, sLast)
            continue
        sEnd = sLast
        if sSuffix is not None:
            sEnd = _suffixEnd(aWriter, sSuffix)
            sGlobal = aWriter.up(sSuffix + 1) == 'GLOBAL'
            if sKey in _PER_MEMBER:
                sTable = '(SELECT * FROM %s WHERE "cluster_member_id" IN (SELECT "member_id" FROM %s WHERE %s))' % (
                    sTable, _MEMBERS, '"is_active"' if sGlobal else '"is_local"')
            elif sGlobal:
                sTable = ('(SELECT vel_m."member_id" AS "cluster_member_id", vel_d.* FROM %s vel_d, %s vel_m '
                          'WHERE vel_m."is_active")' % (sTable, _MEMBERS))
        # the table's own name stands for it in the query, unless it has an alias
        if sFirst not in sAliased:
            sTable += ' AS %s' % pgnames.pgQuoted(sKey[1])
        aWriter.mSchemaAt[sFirst] = sTable
        _blank(aWriter, sFirst + 1, sEnd)
    i = 0
    while aWriter.tok(i + 2) is not None:
        if aWriter.tok(i).mKind == 'word' and aWriter.up(i) == 'USER_ID' and aWriter.up(i + 1) == '(' and \
                aWriter.up(i + 2) == ')' and (i == 0 or aWriter.up(i - 1) != '.'):
            aWriter.mSchemaAt[i] = '(SELECT "auth_id" FROM %s WHERE "authorization_name" = %s)' % (
                sessionTable(relationName('DEFINITION_SCHEMA', 'AUTHORIZATIONS')), pgsql.quotedString(aWriter.mUser))
            _blank(aWriter, i + 1, i + 2)
        elif aWriter.tok(i).mKind == 'word' and aWriter.up(i) == 'CURRENT_CATALOG' and aWriter.up(i + 1) == '(' and \
                aWriter.up(i + 2) == ')':
            aWriter.mSchemaAt[i] = pgsql.quotedString(dictionary.CATALOG)
            _blank(aWriter, i + 1, i + 2)
        i += 1


def _suffixEnd(aWriter, aAt):
    """The last token of the member suffix starting at aAt ("@")."""
    if aWriter.up(aAt + 2) == '[':
        j = aAt + 2
        while aWriter.up(j) != ']':
            j += 1
        return j
    return aAt + 1


def _blank(aWriter, aFrom, aTo):
    for j in range(aFrom, aTo + 1):
        aWriter.mSchemaAt[j] = ''


# ------------------------------------------------------------ statements of the DDL commands

_QNAME = livedict._QNAME
_NOTHING_RE = re.compile(r'^\s*(?:SET\s+SESSION\s+AUTHORIZATION\b.*|ALTER\s+VIEW\s+%s\s+COMPILE\s*;?\s*)$' % _QNAME,
                         re.I | re.S)
_NOT_NULL_RE = re.compile(
    r'^(\s*ALTER\s+TABLE\s+%s\s+ALTER\s+COLUMN\s+%s\s+SET)\s+(?:CONSTRAINT\s+%s\s+)?(NOT\s+NULL)'
    r'(?:\s+NOT\s+DEFERRABLE)?(?:\s+INITIALLY\s+IMMEDIATE)?\s*;?\s*$' % (_QNAME, livedict._NAME, _QNAME), re.I | re.S)
_ADD_KEY_RE = re.compile(r'^\s*ALTER\s+TABLE\s+%s\s+ADD\s+(?:CONSTRAINT\s+%s\s+)?(?:PRIMARY\s+KEY|UNIQUE)\s*\('
                         % (_QNAME, _QNAME), re.I | re.S)
_KEY_TAIL_RE = re.compile(r'^\s*(?:INDEX\s+%s)?\s*(.*?)\s*((?:NOT\s+)?DEFERRABLE\b.*|INITIALLY\b.*)?;?\s*$'
                          % livedict._NAME, re.I | re.S)
_FORCE_VIEW_RE = re.compile(r'^(\s*CREATE\s+(?:OR\s+REPLACE\s+)?)(?:NO\s+)?FORCE\s+(?=VIEW\b)', re.I)
_PHYSICAL_TAIL_RE = re.compile(r'^(?:\s*(?:PCTFREE|PCTUSED|INITRANS|MAXTRANS)\s+\d+|\s*STORAGE\s*\([^()]*\)|'
                               r'\s*TABLESPACE\s+%s|\s*(?:NO)?LOGGING)*\s*;?\s*$' % livedict._NAME, re.I)


def _physicalCut(aSql, aOpen):
    """The text without the physical clauses after the list whose "(" is at aOpen, or None."""
    sClose = sqltext.matchParen(aSql, aOpen)
    if sClose < 0 or not _PHYSICAL_TAIL_RE.match(aSql[sClose + 1:]):
        return None
    return aSql[:sClose + 1]


_CREATE_VIEW_RE = re.compile(r'^\s*CREATE\s+(?:OR\s+REPLACE\s+)?VIEW\s+(%s)' % _QNAME, re.I)


def _mayNameSchema(aSql):
    """Whether the text holds a qualified name at all (the schema is looked up only then)."""
    return '.' in aSql


def _viewQuery(aSql):
    """The query of a CREATE VIEW text: what follows its first AS outside parentheses."""
    sDepth = 0
    for t in sqltext.tokenize(aSql):
        if t.mText == '(':
            sDepth += 1
        elif t.mText == ')':
            sDepth -= 1
        elif sDepth == 0 and t.mKind == 'word' and t.mText.upper() == 'AS':
            return aSql[t.mEnd:].strip().rstrip(';').strip()
    return ''


def serverText(aSql, aSchema):
    """The statement as the store is to run it, where the DDL commands print what only the server takes:
    '' for a statement with nothing to do in the store (SET SESSION AUTHORIZATION, ALTER VIEW ... COMPILE);
    else the text with the session's own schema qualifier and the physical clauses (PCTFREE ... STORAGE,
    TABLESPACE, LOGGING, an index's name and the key's order) left out, NOT NULL without the constraint
    name PostgreSQL does not keep, FORCE of a view left out; None when nothing of that is in it."""
    if _NOTHING_RE.match(aSql):
        return ''
    sText = livedict.stripSchema(aSql, aSchema) if aSchema and aSchema.upper() in aSql.upper() else aSql
    sNotNull = _NOT_NULL_RE.match(sText)
    if sNotNull:
        return '%s %s' % (sNotNull.group(1), sNotNull.group(2))
    sKey = _ADD_KEY_RE.match(sText)
    if sKey:
        sClose = sqltext.matchParen(sText, sKey.end() - 1)
        sTail = _KEY_TAIL_RE.match(sText[sClose + 1:]) if sClose >= 0 else None
        if sTail and _PHYSICAL_TAIL_RE.match(sTail.group(1)):
            sColumns = re.sub(r'\s+(?:ASC|DESC)\b|\s+NULLS\s+(?:FIRST|LAST)\b', '', sText[sKey.end():sClose],
                              flags=re.I)
            sText = '%s%s)%s' % (sText[:sKey.end()], sColumns, ' ' + sTail.group(2) if sTail.group(2) else '')
    sCreate = livedict._CREATE_TABLE_RE.match(sText) or livedict._CREATE_INDEX_RE.match(sText)
    if sCreate:
        sOpen = sqltext.firstParen(sText, sCreate.end())
        if sOpen >= 0 and not re.search(r'\bAS\b', sText[sCreate.end():sOpen], re.I):
            sText = _physicalCut(sText, sOpen) or sText
    sText = _FORCE_VIEW_RE.sub(r'\1', sText)
    return None if sText == aSql else sText
