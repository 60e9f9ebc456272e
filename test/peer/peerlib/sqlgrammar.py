"""One reading of a statement by the system's grammar (sqlgrammar.lark) over the tokens of the peer's
reader (sqltext, as pgsql.tokens gives them): the tree the store writes PostgreSQL's statement from, or
the server's syntax error at the first token no rule takes. A form of PostgreSQL's own has no rule here,
so it is refused before PostgreSQL sees anything.
"""
import collections
import hashlib
import marshal
import os
import sys
import threading

try:
    import lark
except ImportError:                  # an interpreter beside the system's: Debian's package serves it too
    sys.path.append('/usr/lib/python3/dist-packages')
    import lark
from lark.grammar import Rule
from lark.lexer import Lexer, TerminalDef
from lark.parsers.lalr_analysis import Reduce, Shift

from . import pgsql
from . import sqltext

_GRAMMAR = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'sqlgrammar.lark')
# the words of the system's functions: its category of function and type names less its types' words
# (a type is no function: INT4(x) is PostgreSQL's) and VERSION, which names no function of the system
FUNCTION_WORDS = pgsql.FUNCTIONS - {w for k in sqltext.TYPES for w in k.split()} - {
    'FLOAT4', 'FLOAT8', 'INT2', 'INT4', 'INT8', 'VERSION'}
_NUMBER_KINDS = (('APPROXNUM', set('eE')), ('EXACTNUM', {'.'}))


def _terminals(aTokens, aByText):
    """The grammar's terminal of each of the reader's tokens: a keyword the grammar names is its own
    terminal, any other word of the system's functions FUNC, any other word IDENT; a character the
    grammar has no terminal for stays one no rule takes."""
    sOut = []
    for t in aTokens:
        if t.mKind == 'word':
            sType = aByText.get(t.mUpper)
            if sType is None:
                sType = 'FUNC' if t.mUpper in FUNCTION_WORDS else 'IDENT'
        elif t.mKind == 'num':
            sType = next((k for k, c in _NUMBER_KINDS if c & set(t.mText)), 'INTNUM')
        elif t.mKind in _KINDS:
            sType = _KINDS[t.mKind]
        else:
            sType = aByText.get(t.mText, 'UNREAD')
        sOut.append(sType)
    return sOut


_KINDS = {'qname': 'QNAME', 'str': 'STRING', 'hex': 'HEX', 'mark': 'MARK'}


class _Feed(Lexer):
    """The reader's tokens, each with its terminal (_terminals), as the parser's tokens."""

    def __init__(self, aConf):
        pass

    def lex(self, aTyped):
        for i, (sType, t) in enumerate(aTyped):
            # its index among the reader's tokens rides as the line
            yield lark.Token(sType, t.mText, t.mStart, i, None, i, None, t.mEnd)


_PARSER = None
_LOCK = threading.Lock()


def _plain(aValue):
    """The parser's tables in Python's own types alone (a name is lark's Token, a str of its own)."""
    if isinstance(aValue, dict):
        return {_plain(k): _plain(v) for k, v in aValue.items()}
    if isinstance(aValue, (list, tuple, set, frozenset)):
        return type(aValue)(_plain(v) for v in aValue)
    if isinstance(aValue, str):
        return str(aValue)
    return aValue


# the tables the build made (test/peer/CMakeLists.txt), named by the environment
TABLES_VARIABLE = 'VEL_PEER_GRAMMAR_TABLES'


def _key(aGrammar):
    """What a parser's tables were made from: the grammar, this reader of it (which builds them), and the
    versions of lark and of marshal's format that read them (not Python's own: the build's interpreter may
    be another than the demo's)."""
    with open(os.path.abspath(__file__), encoding='utf-8') as f:
        sReader = f.read()
    return hashlib.sha256(('%s\0%s\0%s\0%s' % (aGrammar, sReader, lark.__version__, marshal.version)).encode(
        'utf-8')).hexdigest()


def _grammar():
    with open(_GRAMMAR, encoding='utf-8') as f:
        return f.read()


def _cachePath(aKey):
    """Where a peer started without the build's tables keeps them between runs: the user's cache."""
    sBase = os.environ.get('XDG_CACHE_HOME') or os.path.join(os.path.expanduser('~'), '.cache')
    return os.path.join(sBase, 'velsql-peer', 'sqlgrammar-%s.tables' % aKey[:24])


def _built(aGrammar):
    return lark.Lark(aGrammar, parser='lalr', lexer=_Feed, propagate_positions=False, maybe_placeholders=False)


def _kept(aParser, aKey):
    """The parser's tables as data alone (no code) for marshal: lark's own form, less the lexer (ours), and
    the parse table's actions apart, each state's a flat tuple of numbers (a token's index, then its
    action: a state to shift to times two, or a rule to reduce by, an index among the rules, times two plus
    one), which read back in a tenth of the time lark's own form of them takes."""
    sData, sMemo = aParser.memo_serialize([TerminalDef, Rule])
    sParser = sData['parser']
    sTable = sParser['parser']
    sRules = {r['@']: i for i, r in enumerate(sData['rules'])}
    sStates = {s: tuple(n for t, (a, v) in sActions.items() for n in (t, sRules[v['@']] * 2 + 1 if a else v * 2))
               for s, sActions in sTable['states'].items()}
    sData = dict(sData, options=dict(sData['options'], lexer=None), parser=dict(
        sParser, lexer_conf=dict(sParser['lexer_conf'], lexer_type=None), parser=dict(sTable, states={})))
    return _plain({'key': aKey, 'data': sData, 'memo': sMemo, 'states': sStates})


def _loaded(aPath, aKey):
    """The parser from the tables kept in aPath for the grammar of aKey, or None."""
    try:
        with open(aPath, 'rb') as f:
            sKept = marshal.load(f)
        if sKept.get('key') != aKey:
            return None
        sStates = sKept.pop('states')
        sKept['data']['options']['lexer'] = _Feed
        sKept['data']['parser']['lexer_conf']['lexer_type'] = _Feed
        sParser = lark.Lark.__new__(lark.Lark)._load(sKept)
        sRules = sParser.rules
        sTokens = sKept['data']['parser']['parser']['tokens']
        sParser.parser.parser._parse_table.states = {
            s: {sTokens[a[i]]: (Reduce, sRules[a[i + 1] >> 1]) if a[i + 1] & 1 else (Shift, a[i + 1] >> 1)
                for i in range(0, len(a), 2)}
            for s, a in sStates.items()}
        return sParser
    except Exception:                # absent, of another grammar or version, damaged: not these
        return None


def writeTables(aPath, aParser=None, aKey=None):
    """The grammar's tables written to aPath, whole or not at all (the build's, and the user's cache)."""
    if aParser is None:
        sGrammar = _grammar()
        aParser, aKey = _built(sGrammar), _key(sGrammar)
    sTemporary = '%s.%d' % (aPath, os.getpid())
    try:
        with open(sTemporary, 'wb') as f:
            marshal.dump(_kept(aParser, aKey), f)
        os.replace(sTemporary, aPath)
    finally:
        if os.path.exists(sTemporary):
            os.unlink(sTemporary)


def _parser():
    """The grammar's LALR parser: its tables take seconds to build, so they are read from the build's
    (TABLES_VARIABLE) when they are this grammar's, else from the user's cache, else built and kept
    there."""
    global _PARSER
    with _LOCK:
        if _PARSER is None:
            sGrammar = _grammar()
            sKey = _key(sGrammar)
            sBuilds = os.environ.get(TABLES_VARIABLE)
            _PARSER = _loaded(sBuilds, sKey) if sBuilds else None
            if _PARSER is None:
                sPath = _cachePath(sKey)
                _PARSER = _loaded(sPath, sKey)
                if _PARSER is None:
                    _PARSER = _built(sGrammar)
                    try:
                        os.makedirs(os.path.dirname(sPath), mode=0o700, exist_ok=True)
                        writeTables(sPath, _PARSER, sKey)
                    except (OSError, ValueError):
                        pass
            sCallbacks = _PARSER.parser.parser.parser.callbacks
            for sRule, sBuild in list(sCallbacks.items()):
                sCallbacks[sRule] = _positioned(sBuild)
        return _PARSER


def load():
    """Reads the grammar's tables now, so that the first statement does not wait for them."""
    _parser()


def _positioned(aBuild):
    """A rule's builder that gives the node it builds the token indices it spans: mLine and mEnd its own
    first and last, mFirst and mLast those of the tokens it was read from, the parentheses around an
    expression it stands for included (lark's own positions, for less)."""
    Tree, Token = lark.Tree, lark.Token

    def build(aChildren):
        sNode = aBuild(aChildren)
        if type(sNode) is not Tree:
            return sNode
        sFirst = sLast = None
        if aChildren:
            c = aChildren[0]
            sFirst = c.line if type(c) is Token else c.mFirst
            c = aChildren[-1]
            sLast = c.end_line if type(c) is Token else c.mLast
            if sFirst is None or sLast is None:
                # a child of no token (an empty rule's) at an end
                sAt = [c.line if type(c) is Token else c.mFirst for c in aChildren]
                sAt = [i for i in sAt if i is not None]
                sFirst, sLast = (sAt[0], max(sAt)) if sAt else (None, None)
                sEnds = [c.end_line if type(c) is Token else c.mLast for c in aChildren]
                sEnds = [i for i in sEnds if i is not None]
                sLast = sEnds[-1] if sEnds else sLast
        d = sNode.__dict__
        if 'mLine' not in d:
            d['mLine'] = sFirst
            d['mEnd'] = sLast
        d['mFirst'] = sFirst
        d['mLast'] = sLast
        return sNode
    return build


# The trees of the statements read last, by their terminals: two statements whose terminals are the same
# (a literal INSERT's next text, a prepared statement's) have trees of one shape, which names each
# token by its index among the reader's tokens (its line); a tree's token texts are the first
# statement's, so a reader of the tree takes each token's text from its own statement by that index.
_TREES = collections.OrderedDict()
_TREES_KEPT = 256
_BY_TEXT = None


def parse(aSql, aTokens):
    """The tree of one statement (its tokens as pgsql.tokens gives them, a closing ";" left out); raises
    pgsql.Refused, the server's syntax error near the first token the grammar does not take."""
    global _BY_TEXT
    sParser = _parser()
    if _BY_TEXT is None:
        _BY_TEXT = {t.pattern.value: t.name for t in sParser.terminals if t.pattern.type == 'str'}
    sTypes = _terminals(aTokens, _BY_TEXT)
    sKey = tuple(sTypes)
    with _LOCK:
        sTree = _TREES.get(sKey)
        if sTree is not None:
            _TREES.move_to_end(sKey)
            return sTree
    try:
        sTree = sParser.parse(list(zip(sTypes, aTokens)))
        with _LOCK:
            _TREES[sKey] = sTree
            while len(_TREES) > _TREES_KEPT:
                _TREES.popitem(last=False)
        return sTree
    except lark.exceptions.UnexpectedToken as sErr:
        sAt = sErr.token.line if sErr.token.type != '$END' else None
        raise pgsql.syntaxError(aTokens[sAt] if isinstance(sAt, int) else None, aSql) from None
    except lark.exceptions.UnexpectedInput:
        raise pgsql.syntaxError(None, aSql) from None


def tableNames(aTree):
    """The token indices of each name of a table, view, index or sequence the statement names where
    PostgreSQL looks it up by schema: [(first, last)] (last > first for a name with its schema), the name
    CREATE INDEX gives left out; a name a query reads may stand for a WITH query instead (Roles.mWithUses)."""
    return roles(aTree).mTables


def _first(aNode):
    """The index of a node's first token, parentheses around it included."""
    return aNode.mFirst


def _last(aNode):
    """The index of a node's last token, parentheses around it included."""
    return aNode.mLast


def _compared(aRoles, aValue, aSigned):
    """Notes a bare integer, exact number or string operand of a comparison (aSigned: a negated number too) as
    compared."""
    if aSigned and _bare(aValue, 'negative') and (_bare(aValue.children[0], 'integer') or
                                                  _bare(aValue.children[0], 'exact')):
        aValue = aValue.children[0]
    if _bare(aValue, 'integer') or _bare(aValue, 'string') or _bare(aValue, 'exact'):
        aRoles.mCompared.add(_leaf(aValue))


def _meets(aRoles, aValue, aOthers):
    """Notes a bare string or marker operand and the operands it is compared with: each a column's names
    (their token indices) where it is a column, in parentheses or not, else None."""
    if _bare(aValue, 'string') or _bare(aValue, 'marker'):
        aRoles.mMeets.setdefault(_leaf(aValue), []).extend(
            [n.mLine for n in o.children] if isinstance(o, lark.Tree) and o.data == 'column_ref' else None
            for o in aOthers)


def _bare(aNode, aData):
    """Whether a child is a node of the kind aData standing without parentheses of its own."""
    return isinstance(aNode, lark.Tree) and aNode.data == aData and _first(aNode) == aNode.mLine


def _leaf(aNode):
    """The token index of a literal's or a marker's one token."""
    return aNode.mLine


class Roles:
    """What each token of a statement is, read from its tree: the writer of PostgreSQL's text decides by
    these alone. Indices are those of the reader's tokens; a span is (first, index after its last)."""

    def __init__(self):
        self.mNames = set()          # a name (of a table, column, alias, constraint, savepoint ...)
        self.mColumns = set()        # a column named by one name alone
        self.mCalls = {}             # a function of the system's named: (its "(", its commas, its ")")
        self.mCases = {}             # a CASE's END: ([(first, last) of each result], the ELSE's (first, last) or
                                     # None)
        self.mPgCalls = set()        # COUNT, LEFT, RIGHT: PostgreSQL's functions called by their names
        self.mTypes = {}             # a type as written: first -> after
        self.mCasts = {}             # CAST's type's first token -> the first token of its value
        self.mTyped = {}             # a DATE, TIME, TIMESTAMP or INTERVAL literal: first -> after
        self.mPlain = set()          # an integer PostgreSQL takes as its integer (a count, a position)
        self.mCompared = set()       # an integer, exact number or character literal compared with a value
        self.mComparedMarks = set()  # a marker compared with a value
        self.mMeets = {}             # a string or marker compared (BETWEEN and IN too): its token -> what it
                                     # meets, each a column's name tokens or None (_meets)
        self.mTableUses = []         # a table a query, UPDATE or DELETE reads: (first, last, its alias's token)
        self.mRangeEnds = {}         # such a table without an alias: the token its name ends at (a member suffix
                                     # included) -> the token of its name's last part
        self.mDerivedAliases = set() # the alias of a query in a FROM
        self.mUnaliased = []         # the closing parenthesis of a query in a FROM without one
        self.mUseBlocks = {}         # a table use's first token -> the query block (a SELECT, UPDATE or DELETE)
                                     # it is read in (_blocks)
        self.mDerivedIn = {}         # a query block -> the queries in its FROM: (alias token or None, its
                                     # first SELECT's items as _selectItems gives them, or None)
        self.mRefNames = {}          # a column_ref's first token -> its names' tokens
        self.mRefBlocks = {}         # a column_ref's first token -> the blocks a name there resolves in, the
                                     # innermost first; 0 a place of no block's tables (ORDER BY of a query)
        self.mWithClauses = []       # each WITH clause: the name tokens of its queries
        self.mWithUses = {}          # a table a query reads by one name: its token -> the name tokens of the WITH
                                     # queries it may stand for, the innermost first
        self.mQualified = {}         # a column named with its table's name or alias, and table.* in a select list:
                                     # that name's token -> the token of the column's name (None for *)
        self.mQualified3 = {}        # schema.table.column: the schema's token -> (the table's, the column's)
        self.mReads = False          # a statement whose queries, UPDATE or DELETE read tables by name (no table's
                                     # CHECK, whose column may be named with its table's name)
        self.mLikes = set()          # the last token of the pattern of a LIKE without ESCAPE
        self.mDropClause = None      # DROP ... CASCADE [CONSTRAINTS] or RESTRICT: (its first token, its last, the
                                     # token of the column or constraint ALTER TABLE drops or None)
        self.mDroppedColumns = []    # ALTER TABLE's DROP [COLUMN] a or DROP (a, b): the tokens of the names
        self.mInto = []              # SELECT ... INTO markers: (INTO's token, the markers' tokens)
        self.mIntoTaken = None       # INTO's token where the statement's query takes it: the query's only SELECT
        self.mCommentText = set()    # the text COMMENT ON gives
        self.mInLists = {}           # IN (a, b, ...): ")" -> (first of the left, NOT or IN, "(", commas)
        self.mValueWords = set()     # USER, CURRENT_DATE, SYSDATE ...
        self.mItems = None           # the top query's select items: (first, last, the naming token or None)
        self.mItemCasts = {}         # a query's columns that are one CAST: position -> the type's first token
        self.mSetOperation = False   # the statement's query is a UNION, INTERSECT, EXCEPT or MINUS
        self.mAliased = False        # the select items are to name their columns themselves (a view's)
        self.mConstraints = []       # (kind, its first token, whether it is named) in order
        self.mTable = None           # the table CREATE/ALTER/DROP TABLE, INSERT or UPDATE names: (first, last)
        self.mMarksAllowed = None    # where markers may stand in a definition: (first, last), or None
        self.mDefinition = None      # 'view', 'definition' or None: a statement defining an object
        self.mSkipped = set()        # the parentheses of ALTER TABLE's ADD (...) and DROP (...)
        self.mSpelled = {}           # a token PostgreSQL spells otherwise: its index -> its text
        self.mDropPrimaryKey = None  # ALTER TABLE's DROP PRIMARY KEY: (first, last)
        self.mLocks = False          # FOR UPDATE
        self.mInsertNames = None     # INSERT's list of columns: the tokens of its names, or None
        self.mRows = None            # INSERT ... VALUES: per row, its items as (first, after, DEFAULT)
        self.mSelected = None        # INSERT ... SELECT of one SELECT: its items' values as (first, after)
        self.mInsertQuery = None     # INSERT's query: (its first token, its first SELECT's items as whether each
                                     # is a character literal alone, whether a set operation joins it to others)
        self.mAssigned = []          # UPDATE's SET: (the column's token, first, after, DEFAULT)
        self.mNumbers = set()        # a number that is a value (not a length, a count of a sequence's ...)
        self.mDefaults = []          # a column's DEFAULT: (its name's token, its type's first token or None,
                                     # the value's first token, the token after it)
        self.mRetyped = []           # ALTER TABLE's new type of a column: (its name's token, the type's first)
        self.mModified = None        # MODIFY: (MODIFY, its name's token, the type's first or None, options as
                                     # (kind, first token), the parentheses around it or None)
        self.mTables = []            # tableNames
        self.mMadeText = []          # an operand of || made text: (first, last), but a string, a marker or NULL
        self.mQueryWidth = None      # INSERT's query: the count of its columns where its items are expressions


def roles(aTree):
    """Roles of a tree, worked out once for its shape."""
    sKept = getattr(aTree, 'mRoles', None)
    if sKept is None:
        sKept = aTree.mRoles = _roles(aTree)
    return sKept


# the nodes of an expression whose type the writer can tell from the tree (pgsql's _exprType)
# the forms whose value is a BOOLEAN's, whatever their operands
PREDICATES = ('compare', 'compare_quantified', 'is_null', 'is_truth', 'between', 'in_list', 'in_query', 'like', 'exists',
              'or_', 'and_', 'not_')
_EXPRESSION_KINDS = frozenset(('column_ref', 'cast', 'integer', 'exact', 'approximate', 'string', 'null', 'true',
                               'false', 'bytes', 'marker', 'date_literal', 'time_literal', 'timestamp_literal',
                               'interval_literal', 'add', 'subtract', 'multiply', 'divide', 'concat', 'negative',
                               'positive', 'function', 'case', 'subquery', 'value_word', 'count', 'count_rows',
                               'function_left', 'function_right', 'extract', 'position', 'substring_from',
                               'trim_from', 'overlay', 'function_trim', 'function_substring', 'row_value') +
                              PREDICATES)


def expressions(aTree):
    """{(first token, last token): node} of the expressions of a tree, the parentheses around one included in
    its span; of two nodes of one span the inner. Worked out once for its shape."""
    sKept = getattr(aTree, 'mExpressions', None)
    if sKept is None:
        sKept = {}
        for sNode in aTree.iter_subtrees_topdown():
            if sNode.data in _EXPRESSION_KINDS:
                sKept[(sNode.mFirst, sNode.mLast)] = sNode
        aTree.mExpressions = sKept
    return sKept


def scalarItem(aSubquery):
    """(first, last) of the one item of a subquery of one SELECT of one expression, or None."""
    sQuery = aSubquery.children[0]
    sBody = sQuery.children[-1]
    if any(isinstance(c, lark.Tree) and c.data in _SET_OPERATIONS for c in sBody.children):
        return None
    sItems = _selectItems(sQuery, None)
    return sItems[0][:2] if sItems is not None and len(sItems) == 1 else None


def setOperations(aTree):
    """[(the last token of a set operation's last query, [each query's items as (first, last)])] of the set
    operations whose queries are each one SELECT of expressions alone, as many in each. Worked out once for
    its shape."""
    sKept = getattr(aTree, 'mSetOperations', None)
    if sKept is None:
        sKept = []
        for sNode in aTree.iter_subtrees_topdown():
            if sNode.data != 'query_body' or not any(isinstance(c, lark.Tree) and c.data in _SET_OPERATIONS
                                                     for c in sNode.children):
                continue
            sTerms = [c for c in sNode.children if isinstance(c, lark.Tree) and c.data not in _SET_OPERATIONS and
                      c.data not in ('order_by', 'row_limit')]
            if not all(_bare(t, 'select_core') for t in sTerms):
                continue
            sLists = [next(c for c in t.children if isinstance(c, lark.Tree) and c.data == 'select_list').children
                      for t in sTerms]
            if any(i.data != 'expr_item' for l in sLists for i in l) or len({len(l) for l in sLists}) != 1:
                continue
            sKept.append((_last(sTerms[-1]), [[(_first(i.children[0]), _last(i.children[0])) for i in l]
                                              for l in sLists]))
        aTree.mSetOperations = sKept
    return sKept


def args(aNode):
    """The expressions a call takes, in order."""
    return _args(aNode)


def _args(aNode):
    return [c for c in aNode.children if isinstance(c, lark.Tree) and c.data != 'set_quantifier']


def _selectItems(aQuery, aRoles):
    """The select items of a query's first SELECT (None when it has a WITH or opens with no SELECT, or
    selects *)."""
    if any(isinstance(c, lark.Tree) and c.data == 'with_clause' for c in aQuery.children):
        return None
    sBody = aQuery.children[-1]
    sCore = sBody.children[0]
    if not _bare(sCore, 'select_core'):
        return None
    sList = next(c for c in sCore.children if isinstance(c, lark.Tree) and c.data == 'select_list')
    sItems = []
    for sItem in sList.children:
        if sItem.data != 'expr_item':
            return None
        sExpr = sItem.children[0]
        if len(sItem.children) > 1:
            sNaming = sItem.children[1].mLine
        elif _bare(sExpr, 'column_ref'):
            sNaming = sExpr.mEnd
        else:
            sNaming = None
        sItems.append((_first(sExpr), _last(sExpr), sNaming))
    return sItems


def _queryWidth(aQuery):
    """The count of the columns of a query's first SELECT where its items are expressions alone, else None
    (PostgreSQL counts those of *, table.*, joins and the rest)."""
    while isinstance(aQuery, lark.Tree) and aQuery.data in ('query', 'query_body', 'paren_query'):
        aQuery = aQuery.children[-1] if aQuery.data == 'query' else aQuery.children[0]
    if not isinstance(aQuery, lark.Tree) or aQuery.data != 'select_core':
        return None
    sItems = next(c for c in aQuery.children if isinstance(c, lark.Tree) and c.data == 'select_list').children
    return len(sItems) if all(i.data == 'expr_item' for i in sItems) else None

def _insertQuery(aQuery):
    """Roles.mInsertQuery of INSERT's query, or None where it opens with no SELECT or selects *."""
    sJoined = False
    sQuery = aQuery
    while True:
        sTerms = sQuery.children[-1].children
        sJoined = sJoined or any(isinstance(c, lark.Tree) and c.data in _SET_OPERATIONS for c in sTerms)
        sHead = sTerms[0]
        if not (isinstance(sHead, lark.Tree) and sHead.data == 'paren_query'):
            break
        sQuery = sHead.children[0]
    if not (isinstance(sHead, lark.Tree) and sHead.data == 'select_core'):
        return None
    sList = next(c for c in sHead.children if isinstance(c, lark.Tree) and c.data == 'select_list')
    if any(c.data != 'expr_item' for c in sList.children):
        return None
    return _first(aQuery), [_bare(c.children[0], 'string') for c in sList.children], sJoined


_SET_OPERATIONS = ('union', 'union_distinct', 'except_', 'minus', 'intersect')


_CONSTRAINTS = {'primary_key': 'PK', 'unique': 'UK', 'foreign_key': 'FK', 'references': 'FK', 'check': 'CK'}
_DEFINITIONS = {'create_table', 'create_view', 'create_index', 'create_sequence', 'alter_table', 'alter_view',
                'alter_index', 'alter_sequence', 'create_table_as'}
# the nodes that give their tokens no role of their own (most of a tree)
_NO_ROLE = frozenset(('start', 'query_statement', 'query', 'query_body', 'select_core', 'select_list', 'expr_item',
                      'from_clause', 'where_clause', 'table_use', 'string', 'marker', 'add', 'subtract', 'multiply',
                      'divide', 'concat', 'negative', 'positive', 'null', 'and_', 'or_', 'not_', 'row', 'values_rows',
                      'insert', 'update', 'alias', 'name_list', 'join', 'join_condition', 'subquery'))
# the calls whose operands after the first stand after FROM or FOR: a position or a length
_FROM_FOR = {'substring_from': 1, 'overlay': 2, 'extract': 1}


def _withScopes(aStatement, aRoles):
    """Roles.mWithClauses and mWithUses: a WITH query is known to the queries of its clause after it and to its
    clause's query, in any subquery of theirs (none of its own name within itself: no WITH is recursive)."""
    sStack = [(aStatement, ())]
    while sStack:
        sNode, sScope = sStack.pop()
        sKids = [c for c in sNode.children if isinstance(c, lark.Tree)]
        if sNode.data == 'query' and sKids and sKids[0].data == 'with_clause':
            sQueries = [c for c in sKids[0].children if isinstance(c, lark.Tree) and c.data == 'cte']
            sNames = [c.children[0].mLine for c in sQueries]
            aRoles.mWithClauses.append(sNames)
            for k, sQuery in enumerate(sQueries):
                sStack += [(c, tuple(reversed(sNames[:k])) + sScope) for c in sQuery.children[1:]
                           if isinstance(c, lark.Tree)]
            sStack += [(c, tuple(reversed(sNames)) + sScope) for c in sKids[1:]]
            continue
        if sNode.data == 'table_use' and sScope and len(sKids[0].children) == 1:
            aRoles.mWithUses[sKids[0].mLine] = sScope
        sStack += [(c, sScope) for c in sKids]


def _blocks(aStatement, aRoles):
    """Roles.mUseBlocks, mDerivedIn and mRefBlocks: which query's tables a column's name is resolved among,
    the innermost query first, as the server resolves it."""
    sStack = [(aStatement, ())]
    sCount = 0
    while sStack:
        sNode, sChain = sStack.pop()
        d = sNode.data
        if d in ('select_core', 'update', 'delete'):
            sCount += 1
            sChain = (sCount,) + sChain
        elif d in ('order_by', 'row_limit'):
            sChain = (0,) + sChain    # a result's name or a set operation's column: no table's the writer knows
        if d in ('table_use', 'update', 'delete'):
            aRoles.mUseBlocks[sNode.children[0].mLine] = sChain[0]
        elif d == 'derived_table' and sChain:
            aRoles.mDerivedIn.setdefault(sChain[0], []).append((next(
                (c.mLine for c in sNode.children[1:] if isinstance(c, lark.Tree) and c.data == 'name'), None),
                _selectItems(sNode.children[0], aRoles)))
        elif d == 'column_ref':
            aRoles.mRefBlocks[sNode.children[0].mLine] = sChain
            aRoles.mRefNames[sNode.children[0].mLine] = [n.mLine for n in sNode.children]
        sStack += [(c, sChain) for c in sNode.children if isinstance(c, lark.Tree)]


def _roles(aTree):
    r = Roles()
    sStatement = aTree.children[0]
    sKind = sStatement.data
    if sKind == 'create_view':
        r.mDefinition = 'view'
    elif sKind in _DEFINITIONS:
        r.mDefinition = 'definition'
    sIndexName = None
    sCastSpans = {}                  # a CAST's (first, last) token -> its type's first
    sNamesOnly = set()               # the column_refs that name a column and read none
    _withScopes(sStatement, r)
    _blocks(sStatement, r)
    for sNode in aTree.iter_subtrees_topdown():
        d = sNode.data
        if d == 'concat':
            r.mMadeText += [(_first(c), _last(c)) for c in sNode.children if isinstance(c, lark.Tree) and not any(
                _bare(c, k) for k in ('string', 'marker', 'null'))]
        if d in ('table_use', 'update', 'delete'):
            sTable = sNode.children[0]
            sAlias = next((c.mLine for c in sNode.children[1:] if isinstance(c, lark.Tree) and c.data == 'name'), None)
            r.mTableUses.append((sTable.mLine, sTable.mEnd, sAlias))
            if sAlias is None:
                r.mRangeEnds[sNode.mLast if d == 'table_use' else sTable.mEnd] = sTable.mEnd
        elif d in ('assignment', 'for_update'):
            # the column SET assigns and those FOR UPDATE OF locks are names alone
            sNamesOnly.update(id(c) for c in sNode.children[:1 if d == 'assignment' else None])
        if d in _NO_ROLE:
            continue
        sKids = sNode.children
        if d == 'table_name':
            if sNode.mLine != sIndexName:
                r.mTables.append((sNode.mLine, sNode.mEnd))
        elif d == 'create_index':
            sIndexName = sKids[0].mLine
        elif d == 'column_target':
            # COLUMN [schema.]table.column
            r.mTables.append((sKids[0].mLine, sKids[-2].mLine))
        if d == 'name':
            r.mNames.add(sNode.mLine)
        elif d == 'column_ref':
            if len(sKids) == 1:
                r.mColumns.add(sNode.mLine)
            elif len(sKids) == 3:
                # schema.table.column
                r.mTables.append((sKids[0].mLine, sKids[1].mLine))
                if id(sNode) not in sNamesOnly:
                    r.mQualified3[sKids[0].mLine] = (sKids[1].mLine, sKids[2].mLine)
            if len(sKids) == 2 and id(sNode) not in sNamesOnly:
                r.mQualified[sKids[0].mLine] = sKids[1].mLine
        elif d == 'table_columns':
            r.mQualified[sKids[0].mLine] = None
        elif d == 'derived_table':
            sAliases = [c.mLine for c in sKids if isinstance(c, lark.Tree) and c.data == 'name']
            r.mDerivedAliases.update(sAliases)
            if not sAliases:
                r.mUnaliased.append(sNode.mEnd)
        elif d == 'function':
            sArgs = _args(sNode)
            r.mCalls[sNode.mLine] = (sNode.mLine + 1, [_last(a) + 1 for a in sArgs[:-1]], sNode.mEnd)
            r.mPlain.update(_leaf(a) for a in sArgs[1:] if _bare(a, 'integer'))
            sName = sKids[0].value.upper() if isinstance(sKids[0], lark.Token) else ''
            # DECODE's searches and NULLIF's second operand meet the first as a comparison's operands do
            sSearches = sArgs[1:len(sArgs) - (len(sArgs) % 2 == 0):2] if sName == 'DECODE' else \
                sArgs[1:2] if sName == 'NULLIF' and len(sArgs) == 2 else []
            for sSearch in sSearches:
                r.mPlain.discard(_leaf(sSearch))
                r.mComparedMarks.update(_leaf(a) for a in (sArgs[0], sSearch) if _bare(a, 'marker'))
                _compared(r, sArgs[0], False)
                _compared(r, sSearch, True)
                _meets(r, sArgs[0], [sSearch])
                _meets(r, sSearch, [sArgs[0]])
        elif d in ('function_substring', 'function_trim'):
            r.mPlain.update(_leaf(a) for a in _args(sNode)[1:] if _bare(a, 'integer'))
        elif d in ('count', 'count_rows', 'function_left', 'function_right'):
            r.mPgCalls.add(sNode.mLine)
        elif d in _FROM_FOR:
            sArgs = [c for c in sKids if isinstance(c, lark.Tree) and c.data != 'field']
            r.mPlain.update(_leaf(a) for a in sArgs[_FROM_FOR[d] if d != 'extract' else 0:] if _bare(a, 'integer'))
        elif d == 'trim_from':
            if _bare(sKids[-1], 'integer'):
                r.mPlain.add(_leaf(sKids[-1]))
        elif d == 'data_type':
            r.mTypes[sNode.mLine] = sNode.mEnd + 1
        elif d == 'case':
            sWhens = [c for c in sKids if isinstance(c, lark.Tree) and c.data == 'case_when']
            sAfter = sKids[sKids.index(sWhens[-1]) + 1:]
            r.mCases[sNode.mEnd] = ([(_first(w.children[1]), _last(w.children[1])) for w in sWhens],
                                    (_first(sAfter[0]), _last(sAfter[0])) if sAfter else None)
            # a simple CASE's values meet its operand as a comparison's operands do
            sOperand = [c for c in sKids[:sKids.index(sWhens[0])] if isinstance(c, lark.Tree)]
            for sWhen in (w.children[0] for w in sWhens) if sOperand else ():
                _meets(r, sOperand[0], [sWhen])
                _meets(r, sWhen, [sOperand[0]])
        elif d == 'cast':
            r.mCasts[sKids[1].mLine] = sNode.mLine + 2
            sCastSpans[(sNode.mLine, sNode.mEnd)] = sKids[1].mLine
        elif d in ('date_literal', 'time_literal', 'timestamp_literal', 'interval_literal'):
            r.mTyped[sNode.mLine] = sNode.mEnd + 1
        elif d in ('row_limit', 'fetch_first'):
            r.mPlain.update(_leaf(a) for a in sKids if _bare(a, 'integer'))
        elif d == 'sort_key' or d == 'group_by':
            r.mPlain.update(_leaf(a) for a in sKids if _bare(a, 'integer'))
        elif d == 'value_word':
            r.mValueWords.add(sNode.mLine)
            # a fractional seconds' precision
            r.mPlain.update(t.line for t in sKids if isinstance(t, lark.Token))
        elif d in ('integer', 'exact', 'approximate'):
            r.mNumbers.add(sNode.mLine)
        elif d in ('compare', 'compare_quantified'):
            r.mComparedMarks.update(_leaf(a) for a in sKids[:3:2] if _bare(a, 'marker'))
            _compared(r, sKids[0], False)
            if d == 'compare':
                _compared(r, sKids[2], True)
                _meets(r, sKids[0], [sKids[2]])
                _meets(r, sKids[2], [sKids[0]])
        elif d == 'between':
            sLeft, sLow, sHigh = [c for c in sKids if isinstance(c, lark.Tree)]
            _meets(r, sLeft, [sLow, sHigh])
            _meets(r, sLow, [sLeft])
            _meets(r, sHigh, [sLeft])
        elif d == 'in_list':
            sLeft, sItems = sKids[0], [c for c in sKids[1:] if isinstance(c, lark.Tree)]
            _meets(r, sLeft, sItems)
            for sItem in sItems:
                _meets(r, sItem, [sLeft])
            r.mCompared.update(_leaf(a) for a in sItems if _bare(a, 'integer') or _bare(a, 'string') or
                               _bare(a, 'exact'))
            if len(sItems) > 1:
                r.mInLists[sNode.mEnd] = (_first(sLeft), _last(sLeft) + 1, _first(sItems[0]) - 1,
                                                   [_last(a) + 1 for a in sItems[:-1]])
        elif d == 'comment':
            r.mCommentText.update(t.line for t in sKids if isinstance(t, lark.Token))
        elif d in _CONSTRAINTS:
            pass
        elif d == 'column_option' or d == 'table_constraint':
            sBody = next(c for c in sKids if isinstance(c, lark.Tree) and c.data in _CONSTRAINTS)
            sNamed = any(isinstance(c, lark.Tree) and c.data == 'constraint_name' for c in sKids)
            r.mConstraints.append((_CONSTRAINTS[sBody.data], sBody.mLine, sNamed))
        elif d in ('column_definition', 'modify_column'):
            sName = sKids[0].mLine
            sType = next((c.mLine for c in sKids[1:2] if isinstance(c, lark.Tree) and c.data == 'data_type'), None)
            sOptions = [c for c in sKids if isinstance(c, lark.Tree) and c.data in (
                'column_default', 'not_null', 'nullable', 'column_option')]
            r.mDefaults += [(sName, sType, _first(c.children[0]), _last(c.children[0]) + 1)
                            for c in sOptions if c.data == 'column_default']
            if d == 'modify_column':
                if sType is not None:
                    r.mRetyped.append((sName, sType))
                # MODIFY ( ... ): a closing parenthesis after its last part
                sParens = (sNode.mLine + 1, sNode.mEnd) if sNode.mEnd > _last(sKids[-1]) else None
                r.mModified = (sNode.mLine, sName, sType, [(c.data, c.mLine) for c in sOptions], sParens)
        elif d == 'alter_column':
            sChange = sKids[1]
            if sChange.data == 'set_default':
                r.mDefaults.append((sKids[0].mLine, None, _first(sChange.children[0]), _last(sChange.children[0]) + 1))
            elif sChange.data == 'set_type':
                r.mRetyped.append((sKids[0].mLine, sChange.children[0].mLine))
        elif d == 'for_update':
            r.mLocks = True
        elif d == 'like':
            sOperands = [c for c in sKids if isinstance(c, lark.Tree)]
            if len(sOperands) == 2:
                r.mLikes.add(_last(sOperands[1]))
        elif d == 'into_list':
            sMarks = [t.line for t in sKids]
            r.mInto.append((sNode.mLine, sMarks))
        elif d == 'add_columns':
            # PostgreSQL adds one column a clause
            r.mSkipped.update((sNode.mLine + 1, sNode.mEnd))
            r.mSpelled.update((_last(c) + 1, ', add') for c in sKids[:-1])
        elif d == 'drop_columns':
            # and drops one a clause
            sNames = sKids[0].children
            r.mDroppedColumns = [c.mLine for c in sNames]
            r.mSkipped.update((sNode.mLine + 1, sNode.mEnd))
            r.mSpelled[sNode.mLine] = 'drop column'
            r.mSpelled.update((_last(c) + 1, ', drop column') for c in sNames[:-1])
        elif d in ('drop', 'drop_column', 'drop_constraint'):
            sName = next(c for c in sKids if isinstance(c, lark.Tree) and c.data in ('table_name', 'name'))
            if d == 'drop_column':
                r.mDroppedColumns = [sName.mLine]
            if sNode.mEnd > sName.mEnd:
                r.mDropClause = (sName.mEnd + 1, sNode.mEnd, sName.mLine if d != 'drop' else None)
        elif d == 'drop_primary_key':
            r.mDropPrimaryKey = (sNode.mLine, sNode.mEnd)
        elif d == 'delete' and sKids[0].mLine == sNode.mLine + 1:
            # DELETE t: PostgreSQL's FROM is not left out
            r.mSpelled[sNode.mLine] = 'delete from'
    r.mReads = sKind in ('query_statement', 'insert', 'update', 'delete', 'create_view', 'create_table_as')
    if sKind in ('create_table', 'create_table_as', 'alter_table', 'drop', 'insert', 'update'):
        sTable = sStatement.children[0]
        if sKind == 'drop':
            sTable = next(c for c in sStatement.children if isinstance(c, lark.Tree) and c.data == 'table_name')
        r.mTable = (sTable.mLine, sTable.mEnd)
    if sKind == 'create_table_as':
        sQuery = sStatement.children[-1]
        r.mMarksAllowed = (_first(sQuery), _last(sQuery))
        if not any(isinstance(c, lark.Tree) and c.data == 'name_list' for c in sStatement.children):
            r.mItems = _selectItems(sQuery, r)
            r.mAliased = True
    elif sKind == 'create_view':
        r.mItems = _selectItems(sStatement.children[-1], r)
        r.mAliased = True
    elif sKind == 'query_statement':
        sBody = sStatement.children[0].children[-1]
        sCore = sBody.children[0]
        if _bare(sCore, 'select_core') and not any(isinstance(c, lark.Tree) and c.data in _SET_OPERATIONS
                                                   for c in sBody.children):
            sInto = next((c for c in sCore.children if isinstance(c, lark.Tree) and c.data == 'into_list'), None)
            r.mIntoTaken = sInto.mLine if sInto is not None else None
        r.mItems = _selectItems(sStatement.children[0], r)
        sBody = sStatement.children[0].children[-1]
        r.mSetOperation = any(isinstance(c, lark.Tree) and c.data in _SET_OPERATIONS for c in sBody.children)
        if r.mItems is not None and not r.mSetOperation:
            # a column that is a CAST is of the CAST's type
            r.mItemCasts = {p: sCastSpans[(f, l)] for p, (f, l, _) in enumerate(r.mItems) if (f, l) in sCastSpans}
    if sKind == 'create_table':
        # constraints named from the table, in their order
        r.mConstraints.sort(key=lambda c: c[1])
    elif sKind == 'alter_table' and sStatement.children[1].data in ('add_column', 'add_columns', 'add_constraint'):
        r.mConstraints.sort(key=lambda c: c[1])
    else:
        r.mConstraints = []
    if sKind == 'insert':
        sNames = next((c for c in sStatement.children if isinstance(c, lark.Tree) and c.data == 'name_list'), None)
        if sNames is not None:
            r.mInsertNames = [n.mLine for n in sNames.children]
        sQuery = sStatement.children[-1]
        r.mQueryWidth = _queryWidth(sQuery)
        if sQuery.data == 'query' and len(sQuery.children) == 1:
            sBody = sQuery.children[0]
            if len(sBody.children) == 1 and _bare(sBody.children[0], 'values_rows'):
                r.mRows = [[(_first(i), _last(i) + 1, _bare(i, 'default')) for i in sRow.children]
                           for sRow in sBody.children[0].children]
            elif len(sBody.children) == 1:
                # the values one SELECT writes, each converted to its column (pgsql's _writtenValues)
                sItems = _selectItems(sQuery, r)
                r.mSelected = sItems and [(f, l + 1) for f, l, _ in sItems]
        if sQuery.data == 'query' and r.mRows is None:
            r.mInsertQuery = _insertQuery(sQuery)
    elif sKind == 'update':
        for sSet in sStatement.children:
            if isinstance(sSet, lark.Tree) and sSet.data == 'assignment' and len(sSet.children[0].children) == 1:
                sValue = sSet.children[1]
                r.mAssigned.append((sSet.children[0].mLine, _first(sValue), _last(sValue) + 1,
                                    _bare(sValue, 'default')))
    return r


if __name__ == '__main__':
    # python3 -m peerlib.sqlgrammar TABLES: the build writes the grammar's tables
    writeTables(sys.argv[1])
