"""Live dictionary: the dictionary schemas follow the SQLite store.

The fixture of dictionary.py (users, grants, tablespaces, cluster members and
its sample tables) is kept, and the store's own tables, views and indexes
are described beside it as they are when a statement reads the dictionary:
every session has its own copy of the dictionary schemas, rebuilt from the
fixture and the store's schema whenever the store's schema or its comments
changed.  The copy lives in the session's connection, so a session sees its
own uncommitted CREATE TABLE and a rollback takes the rebuild back with it.

The store's objects belong to the connected user's current schema (the first
of its schema path; a user the fixture does not know gets a schema of its
own name) and lie in the user's default tablespace.  Statements that only a
server takes (the DDL that velsql's DDL commands print: SET SESSION
AUTHORIZATION, physical clauses, ALTER TABLE ... SET ... NOT NULL, ADD
CONSTRAINT, COMMENT ON, CREATE OR REPLACE VIEW) are carried out on the store.
"""
import re
from .lazysqlite import sqlite3

from . import dictionary
from . import names
from . import sqltext
from . import sqltypes
from . import store as st

# Table names of the peer's own, never shown as the user's.
_HIDDEN = ('DUAL',)
COMMENTS_TABLE = 'VELPEER_COMMENTS'
_STATE = 'FIXED_TABLE_SCHEMA.VELPEER_LIVE'
_DEFAULT_TABLESPACE = 'RAM_DATA_VOL'


def _hidden(aName):
    return aName.upper() in _HIDDEN or aName.upper().startswith('VELPEER_')


def noObject(aName):
    return st.fail(st.ERR_NO_RELATION, 'table or view does not exist: %s' % aName)


# ------------------------------------------------------------ declared types

# lengths the store gives a type declared without one
_DEFAULT_LENGTH = {'VARCHAR': 4000, 'VARBINARY': 4000}


def declaredType(aDecl):
    """The declared type text of a store column as the dictionary describes it.

    The data types of the server keep their name, lengths, units, precisions
    and interval fields; synonyms take their type's name; anything else gets
    the type the store's values travel in (SQLite's affinity rules)."""
    sType = sqltext.declaredType(aDecl)
    if sType is not None:
        if sType.mName in _DEFAULT_LENGTH and not sType.mArgs:
            sType.mArgs = [_DEFAULT_LENGTH[sType.mName]]
        try:
            dictionary.describeType(sType.text())
            return sType.text()
        except ValueError:
            pass
    sText = ' '.join((aDecl or '').upper().replace('"', ' ').split())
    if 'INT' in sText:
        return 'NUMBER(38)'
    if any(w in sText for w in ('CHAR', 'CLOB', 'TEXT')) or not sText:
        return 'VARCHAR(4000)'
    if 'BLOB' in sText:
        return 'VARBINARY(4000)'
    if any(w in sText for w in ('REAL', 'FLOA', 'DOUB')):
        return 'NATIVE_DOUBLE'
    return 'NUMBER'


# ------------------------------------------------------------ SQL text

# a letter, "_" or any character beyond ASCII, then those, digits, "$" and "#": written as what they
# are not, and case-sensitive, so that re does not fold every character beyond ASCII (seconds at import)
_NAME = r'(?:"(?:[^"]|"")*"|(?-i:[^\x00-@\[-^`{-\x7f][^\x00-"%-/:-@\[-^`{-\x7f]*))'
_QNAME = r'%s(?:\s*\.\s*%s)*' % (_NAME, _NAME)


def unquote(aName):
    """A name as stored: a quoted one as written, an unquoted one in capitals."""
    sName = aName.strip()
    if sName.startswith('"') and sName.endswith('"') and len(sName) >= 2:
        return sName[1:-1].replace('""', '"')
    return sqltext.asciiUpper(sName)


quote = names.quote


def lastPart(aQualified):
    """The object's own name of a qualified name: "S"."T" -> T."""
    return unquote(re.findall(_NAME, aQualified)[-1])


def stripSchema(aSql, aSchema):
    """The text without the qualifier aSchema in front of names (the store has one schema)."""
    try:
        sTokens = sqltext.tokenize(aSql)
    except sqltext.ScanError:
        return aSql
    sOut, sAt = [], 0
    for i, t in enumerate(sTokens[:-2]):
        sDot, sNext = sTokens[i + 1], sTokens[i + 2]
        if t.mKind in ('word', 'qname') and sDot.mKind == 'op' and sDot.mText == '.' and \
                sNext.mKind in ('word', 'qname') and unquote(t.mText) == aSchema and \
                not (i > 0 and sTokens[i - 1].mKind == 'op' and sTokens[i - 1].mText == '.'):
            sOut.append(aSql[sAt:t.mStart])
            sAt = sNext.mStart
    sOut.append(aSql[sAt:])
    return ''.join(sOut)


_PHYSICAL_RE = re.compile(r'^\s*(?:PCTFREE|PCTUSED|INITRANS|MAXTRANS|STORAGE|TABLESPACE|LOGGING|NOLOGGING|'
                          r'WITH\s+COLUMNAR|WITHOUT\s+GLOBAL|SHARDING|CLONED|AT\s+CLUSTER|INDEX\b)', re.I)
_CREATE_TABLE_RE = re.compile(r'^\s*CREATE\s+(?:GLOBAL\s+TEMPORARY\s+)?TABLE\s+', re.I)
_CREATE_INDEX_RE = re.compile(r'^\s*CREATE\s+(?:UNIQUE\s+)?INDEX\s+', re.I)


def acceptCreate(aSql):
    """CREATE TABLE and CREATE INDEX as SQLite takes them: the column definitions as sqltypes has
    them, the NULLS ordering of index keys and the physical clauses after the list left out."""
    sTable = _CREATE_TABLE_RE.match(aSql)
    sIndex = _CREATE_INDEX_RE.match(aSql)
    if not sTable and not sIndex:
        return aSql
    sOpen = sqltext.firstParen(aSql, (sTable or sIndex).end())
    if sOpen < 0:
        return aSql
    sHead = aSql[:sOpen]
    if sTable and re.search(r'\bAS\b', sHead[sTable.end():], re.I):
        return aSql
    sClose = sqltext.matchParen(aSql, sOpen)
    if sClose < 0:
        return aSql
    sInner = aSql[sOpen + 1:sClose]
    sTail = aSql[sClose + 1:]
    if sTail.strip().rstrip(';').strip() and not _PHYSICAL_RE.match(sTail):
        return aSql
    if sTable:
        return sqltypes.acceptColumns('%s(%s)' % (sHead, sInner))
    return '%s(%s)' % (sHead, re.sub(r'\bNULLS\s+(?:FIRST|LAST)\b', '', sInner, flags=re.I))


# ------------------------------------------------------------ the store's schema

serverName = names.serverName


def _namedConstraints(aSql):
    """Names given to PRIMARY KEY and UNIQUE constraints in a CREATE TABLE text: the key's name
    under 'PRIMARY KEY', the unique ones under their upper-cased column tuple."""
    sNames = {}
    for sItem in _tableItems(aSql):
        sMatch = re.match(r'\s*CONSTRAINT\s+(%s)\s+(PRIMARY\s+KEY|UNIQUE)\s*\((.*)\)\s*$' % _NAME, sItem, re.I | re.S)
        if not sMatch:
            continue
        sName = unquote(sMatch.group(1))
        if sMatch.group(2).upper().startswith('PRIMARY'):
            sNames['PRIMARY KEY'] = sName
        else:
            sColumns = tuple(unquote(sqltypes.columnName(c) or '').upper() for c in sqltext.splitTopLevel(sMatch.group(3)))
            sNames[sColumns] = sName
    return sNames


_RULE_RE = r'(CASCADE|SET\s+NULL|SET\s+DEFAULT|RESTRICT|NO\s+ACTION)'


def _tableItems(aSql):
    """The items of a CREATE TABLE text's list."""
    sOpen = sqltext.firstParen(aSql or '', 0)
    sClose = sqltext.matchParen(aSql, sOpen) if sOpen >= 0 else -1
    return sqltext.splitTopLevel(aSql[sOpen + 1:sClose]) if sClose >= 0 else []


def _constraints(aConn, aSql, aTable, aColumnNames):
    """The FOREIGN KEY and CHECK constraints of a CREATE TABLE text, as the fixture describes them; those
    without a name are called TABLE_FK_n and TABLE_CK_n."""
    sNames = {n.upper(): v for n, v in aColumnNames.items()}
    sForeign, sChecks = [], []
    for sItem in _tableItems(aSql):
        # literals and comments blanked; quoted names kept, a constraint's own among them
        sCode = ''.join(t if k in (sqltext.CODE, sqltext.NAME) else ' ' * len(t) for k, t in sqltext.pieces(sItem))
        sOwn = None if sqltypes.TABLE_CONSTRAINT_RE.match(sItem) else sqltypes.columnName(sItem)
        for sMatch in re.finditer(r'(?:\bCONSTRAINT\s+(%s)\s+)?(?:\bFOREIGN\s+KEY\s*\(([^)]*)\)\s*)?\bREFERENCES\s+'
                                  r'(%s)(?:\s*\.\s*(%s))?\s*(?:\(([^)]*)\))?' % (_NAME, _NAME, _NAME), sCode, re.I):
            sConstraint = sItem[sMatch.start(1):sMatch.end(1)] if sMatch.group(1) else None
            sFrom = sItem[sMatch.start(2):sMatch.end(2)] if sMatch.group(2) is not None else sOwn
            if sFrom is None:
                continue
            sReferenced = unquote(sItem[sMatch.start(4):sMatch.end(4)] if sMatch.group(4) else
                                  sItem[sMatch.start(3):sMatch.end(3)])
            sKey = {'name': unquote(sConstraint) if sConstraint else '%s_FK_%d' % (aTable, len(sForeign) + 1),
                    'columns': [sNames.get(unquote(c).upper(), unquote(c)) for c in sFrom.split(',')],
                    'references': sReferenced}
            if sMatch.group(5):
                sKey['referenced_columns'] = [unquote(c) for c in sItem[sMatch.start(5):sMatch.end(5)].split(',')]
            sRefSql = aConn.execute("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ? "
                                    'COLLATE NOCASE', (sReferenced,)).fetchone()
            sKey['referenced_key'] = _namedConstraints(sRefSql[0] if sRefSql else None).get(
                'PRIMARY KEY', sReferenced + '_PK')
            for sWhich in ('UPDATE', 'DELETE'):
                sRule = re.search(r'\bON\s+%s\s+%s' % (sWhich, _RULE_RE), sCode[sMatch.end():], re.I)
                sKey['%s_rule' % sWhich.lower()] = ' '.join(sRule.group(1).upper().split()) if sRule else 'NO ACTION'
            sForeign.append(sKey)
        for sMatch in re.finditer(r'(?:\bCONSTRAINT\s+(%s)\s+)?\bCHECK\s*\(' % _NAME, sCode, re.I):
            sClose = sqltext.matchParen(sItem, sMatch.end() - 1)
            sUsed = [sNames[n] for n in sorted(_namesIn(sItem[sMatch.end():sClose]) & set(sNames),
                                                key=list(sNames).index)]
            if not sUsed and sOwn is not None:
                sUsed = [sNames.get(unquote(sOwn).upper(), unquote(sOwn))]
            sChecks.append({'name': unquote(sItem[sMatch.start(1):sMatch.end(1)]) if sMatch.group(1)
                            else '%s_CK_%d' % (aTable, len(sChecks) + 1), 'columns': sUsed})
    return sForeign, sChecks


def _namesIn(aText):
    """The names a text uses: unquoted ones in capitals, quoted ones as written."""
    try:
        return {unquote(t.mText).upper() for t in sqltext.tokenize(aText) if t.mKind in ('word', 'qname')}
    except sqltext.ScanError:
        return set()


def _comments(aConn):
    """(kind, table, column) -> comment of the side table, {} without it."""
    try:
        return {(r[0], r[1], r[2] or ''): r[3] for r in aConn.execute(
            'SELECT OBJECT_KIND, TABLE_NAME, COLUMN_NAME, COMMENTS FROM main.%s' % COMMENTS_TABLE)}
    except sqlite3.Error:
        return {}


def _indexKeys(aConn, aIndex, aColumnNames):
    """The key columns of an index as (server column name, descending), or None for an expression key."""
    sKeys = []
    for r in aConn.execute('PRAGMA main.index_xinfo(%s)' % quote(aIndex)):
        if not r[5]:
            continue
        if r[1] is None or r[1] < 0 or r[2] not in aColumnNames:
            return None
        sKeys.append((aColumnNames[r[2]], bool(r[3])))
    return sKeys


def readStore(aConn):
    """The store's tables and views, described as the dictionary fixture describes its objects
    (without schema, owner and tablespace), in the order they were made."""
    sComments = _comments(aConn)
    sObjects = []
    for sType, sName, sSql in aConn.execute(
            "SELECT type, name, sql FROM main.sqlite_master WHERE type IN ('table', 'view') "
            "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid").fetchall():
        if _hidden(sName):
            continue
        try:
            sInfo = aConn.execute('PRAGMA main.table_info(%s)' % quote(sName)).fetchall()
        except sqlite3.Error:
            continue                     # a view whose tables are gone
        if not sInfo:
            continue
        sTable = serverName(sName, sSql)
        sColumnNames = {r[1]: serverName(r[1], sSql) for r in sInfo}
        sKey = [sColumnNames[r[1]] for r in sorted((r for r in sInfo if r[5]), key=lambda r: r[5])]
        sObject = {'name': sTable, 'columns': [], 'comment': sComments.get(('TABLE', sTable, ''))}
        for r in sInfo:
            sColumn = sColumnNames[r[1]]
            sNullable = not r[3] and sColumn not in sKey
            sDefault = None if r[4] is None else 'DEFAULT %s' % r[4]
            sObject['columns'].append([sColumn, declaredType(r[2]), sNullable, sDefault,
                                       {'comment': sComments.get(('COLUMN', sTable, sColumn))}])
        if sType == 'view':
            sObject['type'] = 'VIEW'
            sBody = re.search(r'\bAS\b\s*(.*)$', sSql or '', re.I | re.S)
            sObject['definition'] = sBody.group(1).strip() if sBody else ''
            for sColumn in sObject['columns']:
                sColumn[2] = True
            sObjects.append(sObject)
            continue
        sNamed = _namedConstraints(sSql)
        sUnique, sIndexes = [], []
        sKeyDescending = []
        for _, sIndex, sIsUnique, sOrigin, _ in aConn.execute('PRAGMA main.index_list(%s)' % quote(sName)).fetchall():
            sKeys = _indexKeys(aConn, sIndex, sColumnNames)
            if sKeys is None:
                continue
            sDescending = [c for c, d in sKeys if d]
            if sOrigin == 'pk':
                sKeyDescending = sDescending
            elif sOrigin == 'u':
                sColumns = [c for c, _ in sKeys]
                sUnique.append({'name': sNamed.get(tuple(c.upper() for c in sColumns),
                                                   '%s_UK_%d' % (sTable, len(sUnique) + 1)),
                                'columns': sColumns, 'descending': sDescending})
            else:
                sIndexSql = aConn.execute("SELECT sql FROM main.sqlite_master WHERE type = 'index' AND name = ?",
                                          (sIndex,)).fetchone()
                sIndexName = serverName(sIndex, sIndexSql[0] if sIndexSql else None)
                sIndexes.append({'name': sIndexName, 'columns': [c for c, _ in sKeys], 'unique': bool(sIsUnique),
                                 'descending': sDescending, 'ascending': True,
                                 'comment': sComments.get(('INDEX', sIndexName, ''))})
        if sKey:
            sObject['primary_key'] = sKey
            sObject['primary_key_name'] = sNamed.get('PRIMARY KEY', sTable + '_PK')
            sObject['primary_key_index'] = {'descending': sKeyDescending}
        sObject['foreign_keys'], sObject['checks'] = _constraints(aConn, sSql, sTable, sColumnNames)
        # sqlite lists the newest index first
        sObject['unique'] = list(reversed(sUnique))
        sObject['indexes'] = list(reversed(sIndexes))
        sObjects.append(sObject)
    return sObjects


def storeKey(aConn):
    """What the live rows depend on: the store's schema and its comments."""
    sVersion = aConn.execute('PRAGMA main.schema_version').fetchone()[0]
    return '%d:%r' % (sVersion, sorted(_comments(aConn).items()))


# ------------------------------------------------------------ the dictionary

class LiveDictionary(dictionary.Dictionary):
    """The fixture's dictionary with the store's objects added, one copy per session."""

    def __init__(self, aObjects=None):
        super().__init__(aObjects)
        self.mFixture = []
        for (sSchema, sView) in dictionary.VIEWS:
            sRows = self.mKeeper.execute('SELECT * FROM %s."%s"' % (sSchema, sView)).fetchall()
            self.mFixture.append(('%s."%s"' % (sSchema, sView), sRows))

    def attach(self, aConn, aUser):
        for sSchema in dictionary.SCHEMAS:
            aConn.execute("ATTACH DATABASE ':memory:' AS %s" % sSchema)
        self.functions(aConn, aUser)
        dictionary._create(aConn)
        aConn.execute('CREATE TABLE %s (STORE_KEY TEXT, SCHEMA_NAME TEXT)' % _STATE)
        aConn.execute('INSERT INTO %s VALUES (NULL, NULL)' % _STATE)

    def refresh(self, aConn, aUser):
        """Rebuilds the session's dictionary when the store changed since the last rebuild."""
        sKey = self.storeKey(aConn)
        if aConn.execute('SELECT STORE_KEY FROM %s' % _STATE).fetchone()[0] == sKey:
            return
        aConn.execute('SAVEPOINT velpeer_live')
        try:
            for sTable, sRows in self.mFixture:
                aConn.execute('DELETE FROM %s' % sTable)
                if sRows:
                    aConn.executemany('INSERT INTO %s VALUES (%s)' % (sTable, ', '.join('?' * len(sRows[0]))),
                                      sRows)
            sSchema, sTablespace = userSchema(aConn, aUser)
            sFixtureTables = {r[0] for r in aConn.execute(
                'SELECT T.TABLE_NAME FROM DEFINITION_SCHEMA.TABLES T JOIN DEFINITION_SCHEMA.SCHEMATA S '
                'ON S.SCHEMA_ID = T.SCHEMA_ID WHERE S.SCHEMA_NAME = ?', (sSchema,))}
            for sObject in self.readStore(aConn):
                if sObject['name'] in sFixtureTables:
                    continue              # the fixture's own table of that name stays
                # an object the fixture's rows cannot describe is left out, not the session
                aConn.execute('SAVEPOINT velpeer_object')
                try:
                    addLiveObject(aConn, dict(sObject, schema=sSchema, owner=aUser, tablespace=sTablespace))
                except (ValueError, KeyError, sqlite3.Error):
                    aConn.execute('ROLLBACK TO velpeer_object')
                aConn.execute('RELEASE velpeer_object')
            aConn.execute('UPDATE %s SET STORE_KEY = ?, SCHEMA_NAME = ?' % _STATE, (sKey, sSchema))
        except BaseException:
            aConn.execute('ROLLBACK TO velpeer_live')
            aConn.execute('RELEASE velpeer_live')
            raise
        aConn.execute('RELEASE velpeer_live')

    def storeKey(self, aConn):
        return storeKey(aConn)

    def readStore(self, aConn):
        return readStore(aConn)

    def sessionText(self, aConn, aUser, aSql):
        sReadsDictionary = dictionary.readsDictionary(aSql)
        sText = dictionary.stripMemberSuffixes(aSql)
        if sReadsDictionary or dictionary.RELATION_RE.match(sText) or \
                aConn.execute('SELECT STORE_KEY FROM %s' % _STATE).fetchone()[0] is None:
            self.refresh(aConn, aUser)
        if sReadsDictionary:
            return dictionary.rewrite(aSql)
        sSchema = aConn.execute('SELECT SCHEMA_NAME FROM %s' % _STATE).fetchone()[0]
        return acceptCreate(stripSchema(sText, sSchema))

    def ownStatement(self, aSession, aSql, aPrepare, aParamRows=None):
        return ownStatement(aSession, aSql, aPrepare)

    def describesStore(self, aName):
        # names match exactly here, as on a server: "lower" is not LOWER
        return not _hidden(aName)


def userSchema(aConn, aUser):
    """The user's current schema and default tablespace, made for a user the fixture does not know."""
    sAuth = aConn.execute('SELECT AUTH_ID FROM DEFINITION_SCHEMA.AUTHORIZATIONS WHERE AUTHORIZATION_NAME = ?',
                          (aUser,)).fetchone()
    if sAuth is None:
        dictionary.addAuthorization(aConn, [dictionary._nextId(aConn, 'DEFINITION_SCHEMA.AUTHORIZATIONS', 'AUTH_ID'),
                                            aUser, 'USER', False])
    sRow = aConn.execute(
        'SELECT S.SCHEMA_NAME FROM DEFINITION_SCHEMA.USER_SCHEMA_PATH P JOIN DEFINITION_SCHEMA.SCHEMATA S '
        'ON S.SCHEMA_ID = P.SCHEMA_ID JOIN DEFINITION_SCHEMA.AUTHORIZATIONS A ON A.AUTH_ID = P.AUTH_ID '
        'WHERE A.AUTHORIZATION_NAME = ? ORDER BY P.SEARCH_ORDER', (aUser,)).fetchone()
    if sRow is None:
        if aConn.execute('SELECT 1 FROM DEFINITION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME = ?', (aUser,)).fetchone() is None:
            dictionary.addSchema(aConn, [dictionary._nextId(aConn, 'DEFINITION_SCHEMA.SCHEMATA', 'SCHEMA_ID'),
                                         aUser, aUser, False])
        dictionary.addSchemaPath(aConn, [aUser, [aUser]])
        sSchema = aUser
    else:
        sSchema = sRow[0]
    sSpace = aConn.execute(
        'SELECT S.TABLESPACE_NAME FROM DEFINITION_SCHEMA.USERS U JOIN DEFINITION_SCHEMA.AUTHORIZATIONS A '
        'ON A.AUTH_ID = U.AUTH_ID JOIN DEFINITION_SCHEMA.TABLESPACES S '
        'ON S.TABLESPACE_ID = U.DEFAULT_DATA_TABLESPACE_ID '
        'WHERE A.AUTHORIZATION_NAME = ?', (aUser,)).fetchone()
    return sSchema, sSpace[0] if sSpace else _DEFAULT_TABLESPACE


def addLiveObject(aConn, aObject):
    """The rows of one of the store's objects: the fixture's rows of a described table, with what the
    description cannot say (the default clause as written, unique keys and comments) set afterwards."""
    dictionary.addTable(aConn, aObject)
    sWhere = dict(TABLE_CATALOG=dictionary.CATALOG, TABLE_SCHEMA=aObject['schema'], TABLE_NAME=aObject['name'])
    for sName, _, _, sDefault, sExtra in aObject['columns']:
        # the definition schema keeps the clause, the information schema its value
        aConn.execute('UPDATE INFORMATION_SCHEMA.COLUMNS SET COLUMN_DEFAULT = ?, COMMENTS = ? WHERE TABLE_SCHEMA = ? '
                      'AND TABLE_NAME = ? AND COLUMN_NAME = ?',
                      (sDefault[len('DEFAULT '):] if sDefault else None, sExtra.get('comment'),
                       aObject['schema'], aObject['name'], sName))
    for sIndex in aObject.get('unique', []):
        for sPosition, sColumn in enumerate(sIndex['columns'], 1):
            dictionary._insert(aConn, 'INFORMATION_SCHEMA.STATISTICS', dict(
                sWhere, NON_UNIQUE=0, INDEX_SCHEMA=aObject['schema'], INDEX_NAME=sIndex['name'],
                STAT_TYPE='INDEX OTHER', ORDINAL_POSITION=sPosition, COLUMN_NAME=sColumn,
                IS_ASCENDING_ORDER=0 if sColumn in sIndex.get('descending', []) else 1, CARDINALITY=0, PAGES=1))


# ------------------------------------------------------------ statements only a server takes

_SET_AUTHORIZATION_RE = re.compile(r'^\s*SET\s+SESSION\s+AUTHORIZATION\b', re.I)
_RECOMPILE_RE = re.compile(r'^\s*ALTER\s+VIEW\s+%s\s+COMPILE\s*;?\s*$' % _QNAME, re.I)
_NOT_NULL_RE = re.compile(
    r'^\s*ALTER\s+TABLE\s+(%s)\s+ALTER\s+COLUMN\s+(%s)\s+SET\s+(?:CONSTRAINT\s+%s\s+)?NOT\s+NULL'
    r'(?:\s+NOT\s+DEFERRABLE)?(?:\s+INITIALLY\s+IMMEDIATE)?\s*;?\s*$' % (_QNAME, _NAME, _QNAME), re.I | re.S)
_ADD_KEY_RE = re.compile(r'^\s*ALTER\s+TABLE\s+(%s)\s+ADD\s+(?:CONSTRAINT\s+(%s)\s+)?(PRIMARY\s+KEY|UNIQUE)\s*\('
                         % (_QNAME, _QNAME), re.I | re.S)
_ADD_RULE_RE = re.compile(r'^\s*ALTER\s+TABLE\s+(%s)\s+ADD\s+(?:CONSTRAINT\s+(%s)\s+)?((?:FOREIGN\s+KEY|CHECK)\b.*?)\s*;?\s*$'
                          % (_QNAME, _QNAME), re.I | re.S)
_COMMENT_RE = re.compile(r'^\s*COMMENT\s+ON\s+(TABLE|COLUMN|INDEX)\s+(%s)\s+IS\s+(\'(?:[^\']|\'\')*\'|NULL)\s*;?\s*$'
                         % _QNAME, re.I | re.S)
_DROP_RE = re.compile(r'^\s*DROP\s+(TABLE|VIEW|INDEX)\s+(?:IF\s+EXISTS\s+)?(%s)\s*;?\s*$' % _QNAME, re.I | re.S)
_REPLACE_VIEW_RE = re.compile(r'^\s*CREATE\s+(OR\s+REPLACE\s+)?(?:NO\s+)?FORCE\s+VIEW\s+|'
                              r'^\s*CREATE\s+OR\s+REPLACE\s+VIEW\s+',
                              re.I)


def _table(aConn, aName):
    """(name, CREATE text) of the table whose true name is aName: SQLite's NOCASE finds names of any case."""
    sRow = aConn.execute("SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                         (aName,)).fetchone()
    if sRow is None or serverName(sRow[0], sRow[1]) != aName:
        raise noObject(aName)
    return sRow


def _refuseActedOn(aConn, aName):
    """Dropping a table deletes its rows first, which sets off the ON DELETE actions of the foreign keys
    that refer to it: a table other tables' rows refer to with one is not made again."""
    for (sChild,) in aConn.execute("SELECT name FROM main.sqlite_master WHERE type = 'table'").fetchall():
        sKeys = {}
        for sKey in aConn.execute('PRAGMA main.foreign_key_list(%s)' % quote(sChild)).fetchall():
            if sKey[2].upper() == aName.upper() and sKey[6] != 'NO ACTION':
                sKeys.setdefault(sKey[0], (sKey[6], []))[1].append(quote(sKey[3]))
        for sAction, sColumns in sKeys.values():
            if aConn.execute('SELECT 1 FROM main.%s WHERE %s LIMIT 1' % (
                    quote(sChild), ' AND '.join('%s IS NOT NULL' % c for c in sColumns))).fetchone():
                raise st.fail(st.ERR_SQL, 'the peer cannot alter %s while rows of %s refer to it ON DELETE %s'
                              % (aName, sChild, sAction))


def _rebuild(aConn, aName, aEdit):
    """Makes the table anew from its CREATE text changed by aEdit, with its rows and indexes
    (SQLite alters no constraint of a table it holds). Views naming the table are left as they are."""
    sName, sSql = _table(aConn, aName)
    sOpen = sqltext.firstParen(sSql, 0)
    sClose = sqltext.matchParen(sSql, sOpen)
    sItems = sqltext.splitTopLevel(sSql[sOpen + 1:sClose])
    sTable = 'main.%s' % quote(serverName(sName, sSql))
    sIndexes = [r[0] for r in aConn.execute(
        "SELECT sql FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL", (sName,))]
    _refuseActedOn(aConn, sName)
    # the rows wait aside while the table is made again under its own name, so that the rows of other
    # tables that refer to them find them again: until then their keys are counted, not refused
    aConn.execute('PRAGMA defer_foreign_keys = ON')
    try:
        aConn.execute('CREATE TEMP TABLE velpeer_rebuilt AS SELECT * FROM main.%s' % quote(sName))
        aConn.execute('DROP TABLE main.%s' % quote(sName))
        aConn.execute('CREATE TABLE %s (%s)' % (sTable, ','.join(aEdit(sItems))))
        aConn.execute('INSERT INTO %s SELECT * FROM temp.velpeer_rebuilt' % sTable)
        aConn.execute('DROP TABLE temp.velpeer_rebuilt')
        for sIndex in sIndexes:
            aConn.execute(sIndex)
        st.checkForeignKeys(aConn, sTable)
        # a key the rows break (one just added, or rows a store without checked keys took)
        if aConn.execute('PRAGMA main.foreign_key_check(%s)' % quote(serverName(sName, sSql))).fetchone():
            raise st.peerError('23000', st.ERR_SQL[0], 'FOREIGN KEY constraint failed')
    finally:
        aConn.execute('PRAGMA defer_foreign_keys = OFF')


def _setNotNull(aColumn):
    def edit(aItems):
        sOut, sFound = [], False
        for sItem in aItems:
            sName = sqltypes.columnName(sItem)
            if not sqltypes.TABLE_CONSTRAINT_RE.match(sItem) and sName and unquote(sName) == aColumn:
                sFound = True
                if not re.search(r'\bNOT\s+NULL\b', sItem, re.I):
                    sItem = sItem.rstrip() + ' NOT NULL'
            sOut.append(sItem)
        if not sFound:
            raise st.fail(st.ERR_SQL, 'no such column: %s' % aColumn)
        return sOut
    return edit


def _addKey(aConstraint, aKind, aColumns):
    return _addConstraint(aConstraint, '%s (%s)' % (aKind, aColumns))


def _addConstraint(aConstraint, aText):
    def edit(aItems):
        sName = 'CONSTRAINT %s ' % quote(aConstraint) if aConstraint else ''
        return aItems + [' %s%s' % (sName, aText)]
    return edit


def _storeComment(aConn, aKind, aQualified, aText):
    sParts = [unquote(p) for p in re.findall(_NAME, aQualified)]
    if aKind == 'COLUMN':
        if len(sParts) < 2:
            raise st.fail(st.ERR_SQL, 'a column comment names its table')
        sTable, sColumn = sParts[-2], sParts[-1]
    else:
        sTable, sColumn = sParts[-1], ''
    if aKind == 'INDEX':
        if aConn.execute("SELECT 1 FROM main.sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE",
                         (sTable,)).fetchone() is None:
            raise st.fail(st.ERR_NO_RELATION, 'index does not exist: %s' % sTable)
    else:
        sName, sSql = aConn.execute(
            "SELECT name, sql FROM main.sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE",
            (sTable,)).fetchone() or (None, None)
        if sName is None or serverName(sName, sSql) != sTable:
            raise noObject(sTable)
        sTable = serverName(sName, sSql)
        if aKind == 'COLUMN':
            sColumns = {serverName(r[1], sSql) for r in aConn.execute('PRAGMA main.table_info(%s)' % quote(sName))}
            sMatch = [c for c in sColumns if c == sColumn]
            if not sMatch:
                raise st.fail(st.ERR_SQL, 'no such column: %s' % sColumn)
            sColumn = sMatch[0]
    aConn.execute('CREATE TABLE IF NOT EXISTS main.%s (OBJECT_KIND TEXT, TABLE_NAME TEXT, COLUMN_NAME TEXT, '
                  'COMMENTS TEXT, PRIMARY KEY (OBJECT_KIND, TABLE_NAME, COLUMN_NAME))' % COMMENTS_TABLE)
    aConn.execute('DELETE FROM main.%s WHERE OBJECT_KIND = ? AND TABLE_NAME = ? AND COLUMN_NAME = ?'
                  % COMMENTS_TABLE, (aKind, sTable, sColumn))
    if aText.upper() != 'NULL':
        aConn.execute('INSERT INTO main.%s VALUES (?, ?, ?, ?)' % COMMENTS_TABLE,
                      (aKind, sTable, sColumn, aText[1:-1].replace("''", "'")))


def refuseDropReferenced(aConn, aName):
    """A table that another table's foreign key refers to is not dropped: SQLite would delete its rows
    first, which sets off that key's ON DELETE action on the other table's rows (or leaves them
    referring to no table at all). The refusal names the first such key."""
    sOwn = aConn.execute("SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                         (aName,)).fetchone()
    if sOwn is None or serverName(sOwn[0], sOwn[1]) != aName:
        return                  # no table of that true name: the DROP itself says so
    for sChild, sSql in aConn.execute("SELECT name, sql FROM main.sqlite_master WHERE type = 'table' "
                                      'AND name <> ? COLLATE NOCASE ORDER BY rowid', (aName,)).fetchall():
        if not any(k[2].upper() == aName.upper()
                   for k in aConn.execute('PRAGMA main.foreign_key_list(%s)' % quote(sChild))):
            continue
        sTable = serverName(sChild, sSql)
        sColumns = {r[1]: serverName(r[1], sSql) for r in aConn.execute('PRAGMA main.table_info(%s)' % quote(sChild))}
        sKeys = [k['name'] for k in _constraints(aConn, sSql, sTable, sColumns)[0]
                 if k['references'].upper() == aName.upper()] or ['%s_FK' % sTable]
        raise st.fail(st.ERR_SQL, 'cannot drop table %s: foreign key %s of %s refers to it'
                      % (aName.upper(), sKeys[0], sTable))


def _drop(aConn, aSql, aKind, aQualified):
    """Drops the object and the comments kept for it, so that a new one of that name has none."""
    sName = lastPart(aQualified)
    if aKind.upper() == 'TABLE':
        refuseDropReferenced(aConn, sName)
    sRow = aConn.execute('SELECT name, sql FROM main.sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE',
                         (aKind.lower(), sName)).fetchone()
    aConn.execute(aSql.strip().rstrip(';'))
    if sRow is None or aConn.execute("SELECT 1 FROM main.sqlite_master WHERE name = ?",
                                     (COMMENTS_TABLE,)).fetchone() is None:
        return
    sServer = serverName(sRow[0], sRow[1])
    sKinds = ('INDEX',) if aKind.upper() == 'INDEX' else ('TABLE', 'COLUMN')
    aConn.execute('DELETE FROM main.%s WHERE TABLE_NAME = ? AND OBJECT_KIND IN (%s)'
                  % (COMMENTS_TABLE, ', '.join('?' * len(sKinds))), (sServer,) + sKinds)


def _replaceView(aConn, aSql, aMatch):
    sRest = aSql[aMatch.end():]
    sName = re.match(r'\s*(%s)' % _QNAME, sRest)
    if not sName:
        raise st.fail(st.ERR_SQL, 'a view needs a name')
    if aMatch.group(0).upper().split()[1:2] == ['OR']:
        aConn.execute('DROP VIEW IF EXISTS %s' % sName.group(1))
    aConn.execute('CREATE VIEW ' + sRest.strip().rstrip(';'))


def ownStatement(aSession, aSql, aPrepare):
    """The reply to a statement the store cannot take as it is, or None."""
    sConn = aSession.mConn
    sAction = None
    if _SET_AUTHORIZATION_RE.match(aSql) or _RECOMPILE_RE.match(aSql):
        sAction = lambda: None
    elif _NOT_NULL_RE.match(aSql):
        sMatch = _NOT_NULL_RE.match(aSql)
        sAction = lambda: _rebuild(sConn, lastPart(sMatch.group(1)), _setNotNull(unquote(sMatch.group(2))))
    elif _ADD_KEY_RE.match(aSql):
        sMatch = _ADD_KEY_RE.match(aSql)
        sClose = sqltext.matchParen(aSql, sMatch.end() - 1)
        if sClose < 0 or (aSql[sClose + 1:].strip().rstrip(';').strip() and not _PHYSICAL_RE.match(aSql[sClose + 1:])):
            return None
        sColumns = re.sub(r'\bNULLS\s+(?:FIRST|LAST)\b', '', aSql[sMatch.end():sClose], flags=re.I)
        sName = lastPart(sMatch.group(2)) if sMatch.group(2) else None
        sKind = ' '.join(sMatch.group(3).upper().split())
        sAction = lambda: _rebuild(sConn, lastPart(sMatch.group(1)), _addKey(sName, sKind, sColumns))
    elif _ADD_RULE_RE.match(aSql):
        sMatch = _ADD_RULE_RE.match(aSql)
        sName = lastPart(sMatch.group(2)) if sMatch.group(2) else None
        sAction = lambda: _rebuild(sConn, lastPart(sMatch.group(1)), _addConstraint(sName, sMatch.group(3)))
    elif _COMMENT_RE.match(aSql):
        sMatch = _COMMENT_RE.match(aSql)
        sAction = lambda: _storeComment(sConn, sMatch.group(1).upper(), sMatch.group(2), sMatch.group(3))
    elif _DROP_RE.match(aSql):
        sMatch = _DROP_RE.match(aSql)
        sAction = lambda: _drop(sConn, aSql, sMatch.group(1).upper(), sMatch.group(2))
    elif _REPLACE_VIEW_RE.match(aSql):
        sMatch = _REPLACE_VIEW_RE.match(aSql)
        sAction = lambda: _replaceView(sConn, aSql, sMatch)
    if sAction is None:
        return None
    sReply = st.Reply()
    sReply.mFunctionCode = st.functionCode(aSql)
    if aPrepare:
        return sReply
    if not sConn.in_transaction:
        st.beginWriting(sConn)
        sReply.mTxnStarted = 1
    sConn.execute('SAVEPOINT velpeer_own')
    try:
        sAction()
    except sqlite3.Error as sErr:
        sConn.execute('ROLLBACK TO velpeer_own')
        sConn.execute('RELEASE velpeer_own')
        raise st.sqliteError(sErr) from sErr
    except st.StoreError:
        sConn.execute('ROLLBACK TO velpeer_own')
        sConn.execute('RELEASE velpeer_own')
        raise
    sConn.execute('RELEASE velpeer_own')
    return sReply
